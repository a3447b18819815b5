#include "platform/servicios_qt.h"

#include "platform/qt1252.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <vector>

namespace {

QWidget* Padre() { return QApplication::activeWindow(); }

const QString kTitulo = QStringLiteral("Cartabel");

struct OpcionLetra {
    char letra;
    std::string texto;
};

// "z:Cancelar;t:Serie Temporal;" -> (z, Cancelar), (t, Serie Temporal).
std::vector<OpcionLetra> LeerOpciones(const std::string& items) {
    std::vector<OpcionLetra> r;
    std::size_t i = 0;
    while (i < items.size()) {
        std::size_t fin = items.find(';', i);
        if (fin == std::string::npos) fin = items.size();
        std::string item = items.substr(i, fin - i);
        i = fin + 1;
        if (item.empty()) continue;
        std::size_t dos = item.find(':');
        if (dos == 1)
            r.push_back({item[0], item.substr(2)});
        else
            r.push_back({item[0], item.size() > 1 ? item.substr(1) : item});
    }
    return r;
}

int ResultadoDeBoton(QMessageBox::StandardButton b) {
    switch (b) {
        case QMessageBox::Ok: return mrOk;
        case QMessageBox::Cancel: return mrCancel;
        case QMessageBox::Yes: return mrYes;
        case QMessageBox::No: return mrNo;
        case QMessageBox::Abort: return mrAbort;
        case QMessageBox::Retry: return mrRetry;
        case QMessageBox::Ignore: return mrIgnore;
        default: return mrCancel;
    }
}

}  // namespace

ServiciosQt::ServiciosQt() { reloj_.start(); }

int ServiciosQt::Mensaje(const std::string& texto, TipoMensaje tipo, int botones) {
    QMessageBox::StandardButtons b;
    if (botones & mbOK) b |= QMessageBox::Ok;
    if (botones & mbYes) b |= QMessageBox::Yes;
    if (botones & mbNo) b |= QMessageBox::No;
    if (botones & mbCancel) b |= QMessageBox::Cancel;
    if (botones & mbAbort) b |= QMessageBox::Abort;
    if (botones & mbRetry) b |= QMessageBox::Retry;
    if (botones & mbIgnore) b |= QMessageBox::Ignore;
    if (b == QMessageBox::NoButton) b = QMessageBox::Ok;
    QMessageBox::Icon icono = QMessageBox::Information;
    switch (tipo) {
        case TipoMensaje::Informacion: icono = QMessageBox::Information; break;
        case TipoMensaje::Aviso: icono = QMessageBox::Warning; break;
        case TipoMensaje::Error: icono = QMessageBox::Critical; break;
        case TipoMensaje::Confirmacion: icono = QMessageBox::Question; break;
    }
    QMessageBox caja(icono, kTitulo, AQString(texto), b, Padre());
    int r = caja.exec();
    return ResultadoDeBoton(static_cast<QMessageBox::StandardButton>(r));
}

bool ServiciosQt::PedirTexto(const std::string& titulo, const std::string& pregunta, std::string& valor) {
    bool ok = false;
    QString r = QInputDialog::getText(Padre(), AQString(titulo), AQString(pregunta), QLineEdit::Normal,
                                      AQString(valor), &ok);
    if (!ok) return false;
    valor = DeQString(r);
    return true;
}

char ServiciosQt::Elegir(const std::string& asunto, const std::string& items) {
    std::vector<OpcionLetra> opciones = LeerOpciones(items);
    if (opciones.empty()) return 0;
    QDialog dialogo(Padre());
    dialogo.setWindowTitle(AQString("Seleccione " + asunto));
    auto* caja = new QVBoxLayout(&dialogo);
    auto* grupo = new QButtonGroup(&dialogo);
    auto* lista = new QWidget;
    auto* columna = new QVBoxLayout(lista);
    for (std::size_t i = 0; i < opciones.size(); ++i) {
        auto* boton = new QRadioButton(AQString(opciones[i].texto), lista);
        grupo->addButton(boton, int(i));
        columna->addWidget(boton);
    }
    grupo->button(0)->setChecked(true);
    auto* desplazable = new QScrollArea;
    desplazable->setWidget(lista);
    desplazable->setWidgetResizable(true);
    caja->addWidget(desplazable);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(botones, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    caja->addWidget(botones);
    if (dialogo.exec() != QDialog::Accepted) return 0;
    int elegido = grupo->checkedId();
    return elegido < 0 ? 0 : opciones[std::size_t(elegido)].letra;
}

QString ServiciosQt::FiltroQt(const std::string& filtro1252) {
    QStringList partes = AQString(filtro1252).split(QLatin1Char('|'));
    QStringList filtros;
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        QString descripcion = partes[i].trimmed();
        QStringList patrones;
        for (const QString& p : partes[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            QString t = p.trimmed();
            if (t == QLatin1String("*.*")) t = QStringLiteral("*");
            if (!patrones.contains(t)) patrones << t;
            for (const QString& otra : {t.toUpper(), t.toLower()})
                if (!patrones.contains(otra)) patrones << otra;
        }
        if (patrones.isEmpty()) patrones << QStringLiteral("*");
        filtros << descripcion + QStringLiteral(" (") + patrones.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filtros.join(QStringLiteral(";;"));
}

bool ServiciosQt::DialogoAbrir(const std::string& titulo, const std::string& filtro, std::string& nombre) {
    QString r = QFileDialog::getOpenFileName(Padre(), AQString(titulo), AQString(nombre), FiltroQt(filtro));
    if (r.isEmpty()) return false;
    nombre = DeQString(r);
    return true;
}

bool ServiciosQt::DialogoGuardar(const std::string& titulo, const std::string& filtro, std::string& nombre) {
    QString r = QFileDialog::getSaveFileName(Padre(), AQString(titulo), AQString(nombre), FiltroQt(filtro));
    if (r.isEmpty()) return false;
    nombre = DeQString(r);
    return true;
}

OpcionesImpresion ServiciosQt::DialogoImprimir(const OpcionesImpresion& inicial) {
    OpcionesImpresion r = inicial;
    r.Aceptado = false;
    auto pedirPDF = [&]() {
        std::string archivo = r.ArchivoPDF.empty() ? std::string("pagina.pdf") : r.ArchivoPDF;
        if (!DialogoGuardar("Imprimir en archivo PDF", "Documento PDF|*.pdf", archivo)) return false;
        r.ArchivoPDF = archivo;
        r.AArchivoPDF = true;
        r.Aceptado = true;
        return true;
    };
    // Without printers the document can only go to a PDF file.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        pedirPDF();
        return r;
    }
    QPrinter impresora(QPrinter::HighResolution);
    if (!inicial.AArchivoPDF && !inicial.Impresora.empty())
        impresora.setPrinterName(AQString(inicial.Impresora));
    impresora.setCopyCount(inicial.Copias < 1 ? 1 : inicial.Copias);
    impresora.setPageOrientation(inicial.Paisaje ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialogo(&impresora, Padre());
    if (dialogo.exec() != QDialog::Accepted) return r;
    r.Copias = impresora.copyCount();
    r.Paisaje = impresora.pageLayout().orientation() == QPageLayout::Landscape;
    if (impresora.outputFormat() == QPrinter::PdfFormat) {
        r.ArchivoPDF = DeQString(impresora.outputFileName());
        if (r.ArchivoPDF.empty()) {
            pedirPDF();
            return r;
        }
        r.AArchivoPDF = true;
    } else {
        r.AArchivoPDF = false;
        r.Impresora = DeQString(impresora.printerName());
    }
    r.Aceptado = true;
    return r;
}

bool ServiciosQt::DialogoConfigurarImpresora(OpcionesImpresion& opciones) {
    QPrinter impresora(QPrinter::HighResolution);
    if (!opciones.AArchivoPDF && !opciones.Impresora.empty())
        impresora.setPrinterName(AQString(opciones.Impresora));
    if (opciones.AArchivoPDF) impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setPageOrientation(opciones.Paisaje ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPageSetupDialog dialogo(&impresora, Padre());
    if (dialogo.exec() != QDialog::Accepted) return false;
    opciones.Paisaje = impresora.pageLayout().orientation() == QPageLayout::Landscape;
    if (impresora.outputFormat() == QPrinter::NativeFormat) {
        opciones.AArchivoPDF = false;
        opciones.Impresora = DeQString(impresora.printerName());
    }
    opciones.Aceptado = true;
    return true;
}

void ServiciosQt::Pitido() { QApplication::beep(); }

void ServiciosQt::CursorOcupado(bool ocupado) {
    if (ocupado) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++cursoresOcupados_;
    } else if (cursoresOcupados_ > 0) {
        QApplication::restoreOverrideCursor();
        --cursoresOcupados_;
    }
}

void ServiciosQt::ProcesarEventos() { QCoreApplication::processEvents(); }

std::uint32_t ServiciosQt::Ticks() { return static_cast<std::uint32_t>(reloj_.elapsed()); }

std::time_t ServiciosQt::AhoraUTC() { return static_cast<std::time_t>(QDateTime::currentSecsSinceEpoch()); }

double ServiciosQt::DiferenciaHorariaLocal(std::time_t instante) {
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(instante)).offsetFromUtc() / 3600.0;
}

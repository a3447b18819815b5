/*
 * Puts two kinds of kept canvas on Qt, a bitmap and a paged document. Each creator makes sure Qt's
 * application exists, sets up the device, starts a painter on it and only then builds the LienzoQt
 * that draws through that painter; a step found to fail gives nullptr. Drawing calls reach the
 * LienzoQt through Destino. A bitmap keeps its painter active and can be saved repeatedly, while a
 * document ends once: a LienzoNulo takes the place of its LienzoQt, and its presence tells the
 * other methods that the document is over.
 */
#include "platform/mapabits_qt.h"

#include <clocale>

#include "platform/archivos.h"
#include "platform/coloresescala.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_qt.h"
#include "platform/texto1252.h"

#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>

#include <cmath>
#include <cstdint>

void AsegurarAplicacionQt() {
    if (QCoreApplication::instance()) return;
    // With neither a display nor a platform chosen, Qt would end the process when the application
    // is built; the offscreen platform needs no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY") &&
        !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char nombre[] = "cartabel";
    static char* argv[] = {nombre, nullptr};
    new QApplication(argc, argv);  // lives as long as the process
    // Qt adopts the user's locale; the program's files always use "." for decimals.
    std::setlocale(LC_NUMERIC, "C");
}

namespace {

// Stands in for a document that has ended: draws nothing.
class LienzoNulo : public Lienzo {
public:
    LienzoNulo(int pppX, int pppY, int ancho, int alto) : pppX_(pppX), pppY_(pppY), ancho_(ancho), alto_(alto) {}
    void LineTo(int x, int y) override { pos_ = {x, y}; }
    void TextOut(int, int, const std::string&) override {}
    int TextWidth(const std::string&) override { return 0; }
    int TextHeight(const std::string&) override { return 0; }
    void Polyline(const std::vector<TPunto>&) override {}
    void Polygon(const std::vector<TPunto>&) override {}
    void Rectangle(int, int, int, int) override {}
    void FillRect(const TRect&) override {}
    void Ellipse(int, int, int, int) override {}
    void Arc(int, int, int, int, int, int, int, int) override {}
    void Pie(int, int, int, int, int, int, int, int) override {}
    void SetPixel(int, int, TColor) override {}
    TColor GetPixel(int, int) override { return 0xFFFFFFFF; }
    int PuntosPulgadaX() const override { return pppX_; }
    int PuntosPulgadaY() const override { return pppY_; }
    int Ancho() const override { return ancho_; }
    int Alto() const override { return alto_; }

private:
    int pppX_, pppY_, ancho_, alto_;
};

// An inch is 0.0254 m: 96 per inch gives 3779.5, rounded to 3780.
int PuntosPorMetro(int ppp) { return int(std::lround(ppp / 0.0254)); }

void Poner16(std::string& s, std::size_t at, std::uint16_t v) {
    s[at] = char(v & 0xFF);
    s[at + 1] = char(v >> 8);
}
void Poner32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

// A BMP file of the image: bottom-up rows, 24-bit or 1-bit with a black and
// white palette (the picture reduced by ReducirABlancoYNegro, with the
// bitmap's scale colours).
std::string ArchivoBMP(const QImage& img, bool monocromo, int ppp, const TColoresDeEscala& escala) {
    const int w = img.width(), h = img.height();
    std::vector<std::uint8_t> blanco;
    if (monocromo) {
        std::vector<TColor> pixeles(std::size_t(w) * std::size_t(h));
        for (int y = 0; y < h; ++y) {
            // Reading a row as QRgb needs 32-bit pixels, which the Format_RGB32 of
            // CrearLienzoImagen gives.
            const QRgb* fila = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < w; ++x)
                pixeles[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                    RGB(qRed(fila[x]), qGreen(fila[x]), qBlue(fila[x]));
        }
        blanco = ReducirABlancoYNegro(pixeles, w, h, escala);
    }
    const int bits = monocromo ? 1 : 24;
    // Rows are padded to whole groups of 4 bytes: 10 pixels take 240 bits in colour, so 32 bytes,
    // and 10 bits in black and white, so 4 bytes.
    const std::size_t fila = ((std::size_t(w) * bits + 31) / 32) * 4;
    const std::size_t paleta = monocromo ? 8 : 0;
    const std::size_t cabecera = 14 + 40 + paleta;
    // The zero filling matters: the row padding and the black pixels of a 1-bit file are never
    // written below.
    std::string s(cabecera + fila * std::size_t(h), '\0');
    s[0] = 'B';
    s[1] = 'M';
    Poner32(s, 2, std::uint32_t(s.size()));
    Poner32(s, 10, std::uint32_t(cabecera));
    Poner32(s, 14, 40);
    Poner32(s, 18, std::uint32_t(w));
    Poner32(s, 22, std::uint32_t(h));
    Poner16(s, 26, 1);
    Poner16(s, 28, std::uint16_t(bits));
    Poner32(s, 30, 0);  // no compression
    Poner32(s, 34, std::uint32_t(fila * std::size_t(h)));
    Poner32(s, 38, std::uint32_t(PuntosPorMetro(ppp)));
    Poner32(s, 42, std::uint32_t(PuntosPorMetro(ppp)));
    if (monocromo) {
        Poner32(s, 46, 2);
        Poner32(s, 50, 2);
        Poner32(s, 54, 0x000000);  // index 0 black
        Poner32(s, 58, 0xFFFFFF);  // index 1 white
    }
    for (int y = 0; y < h; ++y) {
        const QRgb* origen = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        // A positive height in the header means that the bottom row comes first, so row 0 of the
        // image goes last.
        char* destino = s.data() + cabecera + fila * std::size_t(h - 1 - y);
        if (monocromo) {
            const std::uint8_t* linea = blanco.data() + std::size_t(y) * std::size_t(w);
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
            for (int x = 0; x < w; ++x)
                if (linea[x]) destino[x / 8] = char(destino[x / 8] | (0x80 >> (x % 8)));
        } else {
            for (int x = 0; x < w; ++x) {
                QRgb c = origen[x];
                destino[3 * x] = char(qBlue(c));
                destino[3 * x + 1] = char(qGreen(c));
                destino[3 * x + 2] = char(qRed(c));
            }
        }
    }
    return s;
}

}  // namespace

// ---- bitmap ----

namespace {

// The bitmap canvas: a QImage with its painter.
class ImagenQt final : public LienzoImagen {
public:
    // Members are destroyed from last to first, so the canvas and then the painter go before the
    // image they draw on; keep this order.
    QImage imagen;
    QPainter pintor;
    std::unique_ptr<LienzoQt> lienzo;
    int ppp = 96;  // written into the BMP header

    void Limpiar(TColor color) override;
    bool GuardarBMP(const std::string& ruta, bool monocromo) override;
    bool GuardarPNG(const std::string& ruta) override;

protected:
    Lienzo& Destino() override { return *lienzo; }
    const Lienzo& Destino() const override { return *lienzo; }
};

}  // namespace

std::unique_ptr<LienzoImagen> CrearLienzoImagen(int ancho, int alto, int ppp, TColor fondo) {
    // Beyond these a bitmap would take more memory than a page ever needs.
    constexpr long long kLadoMaximo = 32767, kPixelesMaximos = 300LL * 1000 * 1000;
    // Both limits count: 32767 x 32767 passes the side test but has over 1000 million pixels,
    // while 20000 x 15000 just fits.
    if (ancho <= 0 || alto <= 0 || ancho > kLadoMaximo || alto > kLadoMaximo ||
        static_cast<long long>(ancho) * alto > kPixelesMaximos)
        return nullptr;
    if (ppp <= 0) ppp = 96;
    AsegurarAplicacionQt();
    auto l = std::make_unique<ImagenQt>();
    auto& d = *l;
    d.imagen = QImage(ancho, alto, QImage::Format_RGB32);
    if (d.imagen.isNull()) return nullptr;
    // GuardarPNG takes its resolution from these values, which FijarResolucionArchivo leaves
    // alone.
    d.imagen.setDotsPerMeterX(PuntosPorMetro(ppp));
    d.imagen.setDotsPerMeterY(PuntosPorMetro(ppp));
    d.imagen.fill(QColor(RojoDe(fondo), VerdeDe(fondo), AzulDe(fondo)));
    d.ppp = ppp;
    // The painter keeps the address of the image, so the object is built in its final place on the
    // heap and only the pointer to it moves.
    if (!d.pintor.begin(&d.imagen)) return nullptr;
    d.lienzo = std::make_unique<LienzoQt>(d.pintor, ppp, ppp);
    return std::unique_ptr<LienzoImagen>(std::move(l));
}

void ImagenQt::Limpiar(TColor color) {
    // The scale colours kept for this canvas go with the old picture, so that a later 1-bit save
    // does not reduce the new one by them.
    OlvidarColoresDeEscala(*this);
    pintor.fillRect(QRect(0, 0, imagen.width(), imagen.height()),
                        QColor(RojoDe(color), VerdeDe(color), AzulDe(color)));
}

bool ImagenQt::GuardarBMP(const std::string& ruta, bool monocromo) {
    return EscribirArchivoSeguro(RutaDe1252(ruta), ArchivoBMP(imagen, monocromo, ppp, ColoresDeEscala(*this)));
}

bool ImagenQt::GuardarPNG(const std::string& ruta) {
    QByteArray datos;
    QBuffer buffer(&datos);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter escritor(&buffer, "png");
    // The picture is encoded in memory first, so an encoding failure leaves the file on disk
    // untouched.
    if (!escritor.write(imagen)) return false;
    if (!EscribirArchivoSeguro(RutaDe1252(ruta), std::string_view(datos.constData(), std::size_t(datos.size()))))
        return false;
    AvisarPNGGuardado(ruta);
    return true;
}

// Every bitmap canvas is made by CrearLienzoImagen.
const QImage& ImagenDe(const LienzoImagen& lienzo) { return static_cast<const ImagenQt&>(lienzo).imagen; }

QPainter& PintorDe(LienzoImagen& lienzo) { return static_cast<ImagenQt&>(lienzo).pintor; }

void FijarResolucionArchivo(LienzoImagen& lienzo, int ppp) {
    if (ppp > 0) static_cast<ImagenQt&>(lienzo).ppp = ppp;
}

// "a.b/mapa" becomes "a.b/mapa.pdf" because its dot stands before the name, "mapa." becomes
// "mapa.pdf", ".mapa" becomes ".mapa.pdf", and "mapa.txt" stays as it is.
std::string ArchivoPDFConExtension(const std::string& ruta) {
    const auto barra = ruta.find_last_of("/\\");
    const std::size_t inicioNombre = barra == std::string::npos ? 0 : barra + 1;
    // This also catches an empty path, on which back() below would be undefined.
    if (inicioNombre == ruta.size()) return ruta;  // no file name at all
    const auto punto = ruta.find_last_of('.');
    // A dot that begins the name starts no extension; one that ends it awaits one.
    if (punto != std::string::npos && punto > inicioNombre && punto + 1 < ruta.size()) return ruta;
    return ruta.back() == '.' ? ruta + "pdf" : ruta + ".pdf";
}

// ---- documents ----

namespace {

// The document canvas: a PDF written into memory (saved on Terminar) or a printer.
struct DatosDocumento {
    // The PDF writer writes into the buffer and the painter draws on the writer or the printer, so
    // each is declared after what it needs and destroyed before it.
    std::unique_ptr<QBuffer> buffer;
    std::unique_ptr<QPdfWriter> pdf;
    std::string ruta;
    // A printer, owned or the caller's.
    std::unique_ptr<QPrinter> impresoraPropia;
    QPrinter* impresora = nullptr;

    QPainter pintor;
    std::unique_ptr<LienzoQt> lienzo;
    std::unique_ptr<LienzoNulo> nulo;
    bool paisaje = false;
    // Turns false when a new page fails and stays so, for Terminar to report.
    bool ok = true;

    QPagedPaintDevice* Dispositivo() {
        return pdf ? static_cast<QPagedPaintDevice*>(pdf.get()) : static_cast<QPagedPaintDevice*>(impresora);
    }
    Lienzo& Actual() { return nulo ? static_cast<Lienzo&>(*nulo) : static_cast<Lienzo&>(*lienzo); }
    // The LienzoNulo copies its figures from the LienzoQt, so it is made before that one is
    // released; from then on Actual gives the silent canvas.
    void Cerrar() {
        nulo = std::make_unique<LienzoNulo>(lienzo->PuntosPulgadaX(), lienzo->PuntosPulgadaY(),
                                            lienzo->Ancho(), lienzo->Alto());
        lienzo.reset();
    }
};

class DocumentoQt final : public LienzoDocumento {
public:
    explicit DocumentoQt(std::unique_ptr<DatosDocumento> d) : d_(std::move(d)) {}
    ~DocumentoQt() override {
        // Abortar sets nulo too, so an aborted document is not written here.
        if (!d_->nulo) Terminar();
    }

    bool NuevaPagina() override;
    bool Terminar() override;
    void Abortar() override;
    bool Paisaje() const override { return d_->paisaje; }

protected:
    Lienzo& Destino() override { return d_->Actual(); }
    const Lienzo& Destino() const override { return d_->Actual(); }

private:
    std::unique_ptr<DatosDocumento> d_;
};

// `d` must have its PDF writer or printer set. If the painter cannot start, `d` is destroyed here
// with all it owns, and no DocumentoQt exists that could save a file.
std::unique_ptr<LienzoDocumento> CrearDocumento(std::unique_ptr<DatosDocumento> d, int ppp) {
    if (!d->pintor.begin(d->Dispositivo())) return nullptr;
    d->lienzo = std::make_unique<LienzoQt>(d->pintor, ppp, ppp);
    return std::make_unique<DocumentoQt>(std::move(d));
}

bool DocumentoQt::NuevaPagina() {
    if (d_->nulo) return false;
    bool ok = d_->Dispositivo()->newPage();
    d_->ok = d_->ok && ok;
    return ok;
}

bool DocumentoQt::Terminar() {
    if (d_->nulo) return false;
    d_->Cerrar();
    // end() stands first so that the painter is closed even when an earlier page failed.
    bool ok = d_->pintor.end() && d_->ok;
    if (d_->pdf) {
        d_->pdf.reset();  // flushes the document into the buffer
        const QByteArray& datos = d_->buffer->data();
        // A failed page or an empty result stops the chain before the write, so the file at `ruta`
        // is not replaced.
        ok = ok && !datos.isEmpty() &&
             EscribirArchivoSeguro(RutaDe1252(d_->ruta),
                                   std::string_view(datos.constData(), std::size_t(datos.size())));
    }
    return ok;
}

void DocumentoQt::Abortar() {
    if (d_->nulo) return;
    d_->Cerrar();
    // The abort comes before end(), which would otherwise finish the job and let it print.
    if (d_->impresora) d_->impresora->abort();
    d_->pintor.end();
    d_->pdf.reset();
}

}  // namespace

std::unique_ptr<LienzoDocumento> CrearLienzoPDF(const std::string& ruta, bool paisaje, int ppp) {
    if (ppp <= 0) ppp = 300;
    AsegurarAplicacionQt();
    auto d = std::make_unique<DatosDocumento>();
    d->ruta = ruta;
    d->paisaje = paisaje;
    d->buffer = std::make_unique<QBuffer>();
    d->buffer->open(QIODevice::WriteOnly);
    d->pdf = std::make_unique<QPdfWriter>(d->buffer.get());
    d->pdf->setCreator(QStringLiteral("Cartabel"));
    d->pdf->setResolution(ppp);
    // With no margins the drawable area is the whole sheet, about 2480 x 3508 pixels upright at
    // 300 per inch.
    d->pdf->setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                      paisaje ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
    return CrearDocumento(std::move(d), ppp);
}

std::unique_ptr<LienzoDocumento> CrearLienzoImpresora(QPrinter& impresora) {
    AsegurarAplicacionQt();
    if (!impresora.isValid()) return nullptr;
    auto d = std::make_unique<DatosDocumento>();
    d->impresora = &impresora;
    d->paisaje = impresora.pageLayout().orientation() == QPageLayout::Landscape;
    int ppp = impresora.resolution();
    return CrearDocumento(std::move(d), ppp);
}

std::unique_ptr<LienzoDocumento> CrearLienzoImpresion(const OpcionesImpresion& o) {
    if (o.AArchivoPDF) return CrearLienzoPDF(ArchivoPDFConExtension(o.ArchivoPDF), o.Paisaje, 300);
    AsegurarAplicacionQt();
    auto propia = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // fromStdString expects UTF-8, hence the conversion from Windows-1252.
    propia->setPrinterName(QString::fromStdString(A1252Utf8(o.Impresora)));
    propia->setCopyCount(o.Copias < 1 ? 1 : o.Copias);
    propia->setPageOrientation(o.Paisaje ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!propia->isValid()) return nullptr;
    auto d = std::make_unique<DatosDocumento>();
    // The plain pointer is taken before the move, which leaves `propia` empty.
    d->impresora = propia.get();
    d->impresoraPropia = std::move(propia);
    d->paisaje = o.Paisaje;
    int ppp = d->impresora->resolution();
    return CrearDocumento(std::move(d), ppp);
}

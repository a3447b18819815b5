// The real main window, driven headless: its controls, the start-up with the
// marker files and the font notice, typing and "&Calcular", the display modes,
// the model lists and leaving with unsaved natal data.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "astronomy/carta.h"
#include "entorno_shell.h"
#include "foundations/dispositivo.h"
#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "foundations/registronatal.h"
#include "foundations/calendario.h"
#include "platform/qt1252.h"
#include "platform/texto1252.h"
#include "foundations/vistas.h"
#include "nataldata/conversion.h"
#include "platform/mapabits_qt.h"
#include "shell/disenos.h"
#include "shell/fichaseditadas.h"
#include "shell/navegadornatal.h"
#include "shell/interprete.h"
#include "shell/recalculo.h"
#include "shell/ventanas/TForm1.h"
#include "shell/ventanas/TForm2.h"
#include "shell/ventanas/TListaWS.h"
#include "nataldata/ventanas/TGeode.h"
#include "platform/servicios_qt.h"

using namespace prueba_shell;

namespace {

QString Q(const char* t) { return AQString(t); }

void Teclear(QLineEdit* campo, const QString& texto) {
    campo->setFocus();
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_Delete);
    // Key by key, as typed; letters outside ASCII go as text events.
    for (QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClicks(campo, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// While it lives, closes every place picker that opens (counting them) and
// every message box: a picker opened by mistake fails the test instead of
// hanging it.
class CerrarSelectores {
public:
    CerrarSelectores() {
        temporizador_.setInterval(10);
        QObject::connect(&temporizador_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (auto* g = dynamic_cast<TGeode*>(w)) {
                ++abiertos;
                g->Cancelar->click();
            } else if (auto* m = qobject_cast<QMessageBox*>(w)) {
                m->reject();
            }
        });
        temporizador_.start();
    }
    int abiertos = 0;

private:
    QTimer temporizador_;
};

// A one-element page whose chart wheel is drawn by `dibujar`.
void PaginaDeUnaCarta(std::function<void(TContextoElemento&)> dibujar) {
    DisenoActual = {"carta"};
    GanchosPagina().DibujarElementoEnCelda = [dibujar](const std::string&, const std::string&, const std::string&,
                                                       TContextoElemento& c) { dibujar(c); };
}

}  // namespace

class VentanaPrincipal : public EntornoShell {
protected:
    void TearDown() override {
        ventana.reset();
        EntornoShell::TearDown();
    }

    TForm1* Crear() {
        ventana = std::make_unique<TForm1>();
        ventana->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
        return ventana.get();
    }

    std::unique_ptr<TForm1> ventana;
};

// Tab goes through the record's fields in the order a user fills them (name,
// date, time, zone, place, latitude, longitude), then the other settings and
// "&Calcular"; the buttons beside the fields come after. A date typed after
// Tab from the name lands in the date field, not in the "&N" button.
TEST_F(VentanaPrincipal, ElTabuladorSigueLosCamposDeLaFicha) {
    TForm1* f = Crear();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    const std::vector<QWidget*> esperado = {f->Nombre,   f->Fecha,     f->Hora,       f->DifHGMT,  f->Lugar,
                                            f->Latitud,  f->Longitud,  f->Zodiaco,    f->Aspectos, f->Armonico,
                                            f->OndaArm,  f->EdadActual, f->DurCiclo,  f->Calcular};
    f->Nombre->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), f->Nombre);
    for (std::size_t k = 1; k < esperado.size(); ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), esperado[k])
            << k << ": " << (QApplication::focusWidget() ? QApplication::focusWidget()->toolTip().toStdString() : "");
    }
    // Shift+Tab walks back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), f->DurCiclo);

    // Typed as a user types: the name, Tab, the date, Tab, the time.
    f->Nombre->setFocus();
    f->Nombre->selectAll();
    QTest::keyClicks(f->Nombre, "Ana");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f->Fecha);
    f->Fecha->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), "3/4/1980");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    f->Hora->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), "8:15");
    EXPECT_EQ(f->Fecha->text().toStdString(), "3/4/1980");
    EXPECT_EQ(f->Hora->text().toStdString(), "8:15");
}

TEST_F(VentanaPrincipal, ControlesConSusTitulosYPistas) {
    TForm1* f = Crear();
    EXPECT_EQ(f->windowTitle(), "Cartabel");
    struct Caso {
        QWidget* control;
        const char* titulo;
        const char* pista;
    };
    const Caso casos[] = {
        {f->AbrirLista, "&N", "Abrir la lista de cartas en memoria"},
        {f->UpDownBy, "+/-", "Incremento +/-"},
        {f->Ahora, "&+", "Añadir una ficha nueva con la fecha y la hora de ahora (la ficha que se muestra queda en la lista)"_cp},
        {f->Buscar, "&Buscar", "Buscar fichas en un archivo natal («Todos» las carga todas en la lista)"_cp},
        {f->ListaLugares, "&L", "Lista de localidades y coordenadas"},
        {f->RSLugar, "&1", "Lugar para Cumpleaños"_cp},
        {f->flipper, "F", "Alternar Cartas"},
        {f->UseHelio, "&Helio", "Cambiar Coordenadas"},
        {f->UseSider, "&Sider", "Cambiar Zodiaco"},
        {f->UseAR, "A. &Recta", ""},
        {f->UseACIMUT, "Ac&imut", ""},
        {f->UseDOM, "D&omal", ""},
        {f->casas, "PLAC", "Sistema de Casas"},
        {f->EstiloProg, "s", "Estilo de Progresión (Ninguno,Truncado,Redondeo,Simbólico,eXacto)"_cp},
        {f->sinonoff, "S", "Sinastr\xED" "a"},
        {f->Calcular, "&Calcular", "... con los datos que se muestran"},
        {f->FineSelector, "&D", "Diseño de Página"_cp},
        {f->MenuRapido, "&M", "Diseño de Página"_cp},
        {f->DHGoHarm, "OK Calcular", "Iniciar Trazado"},
        {f->DHMOtro, "Otro", "Cargar otro Modelo del disco"},
        {f->DHMSave, "Salvar", "Guardar este Modelo en disco"},
        {f->InsCol, "InsCol", ""},
        {f->SupCol, "SupCol", ""},
        {f->Nombre, nullptr, "Nombre"},
        {f->Fecha, nullptr, "Fecha de Nacimiento"},
        {f->Hora, nullptr, "Hora de Nacimiento"},
        {f->DifHGMT, "-1:00:00", "Diferencia con el Meridiano de GreenWhich"},
        {f->Lugar, nullptr, "Lugar de Nacimiento"},
        {f->Latitud, nullptr, "Latitud Geográfica"_cp},
        {f->Longitud, nullptr, "Longitud Geográfica"_cp},
        {f->Armonico, "1", "Armónico Global"_cp},
        {f->OndaArm, "1", "Subarmónico en banda 'h'"_cp},
        {f->EdadActual, "0.0000000", "Edad para Direcciones o fecha (dd-mm-aaaa)"},
        {f->DurCiclo, "12", "Duración de Ciclos para Profecciones"_cp},
        {f->Zodiaco, "5,2,3/M,1", "Diseño de la Rueda"_cp},
        {f->Aspectos, "clasico", "Modelo de Aspectos"},
        {f->SBDia, nullptr, "Mover el Día"_cp},
        {f->SBSeg, nullptr, "Avanzar/Retroceder según Incremento"_cp},
        {f->SpinLat, nullptr, "Variar la Latitud"},
        {f->SpinButton1, nullptr, "Aumentar/Disminuir el Armónico"_cp},
        {f->SpinButton4, nullptr, "Incremento por meses lunares"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pista);
        ASSERT_NE(c.control, nullptr);
        EXPECT_EQ(c.control->toolTip(), Q(c.pista));
        if (!c.titulo) continue;
        QString texto;
        if (auto* b = qobject_cast<QAbstractButton*>(c.control)) texto = b->text();
        if (auto* e = qobject_cast<QLineEdit*>(c.control)) texto = e->text();
        if (auto* x = qobject_cast<QComboBox*>(c.control)) texto = x->currentText();
        EXPECT_EQ(texto, Q(c.titulo));
    }
    // The record count of a list with its first record only.
    EXPECT_EQ(f->DatosNatales->title(), "Datos Natales /1");
    EXPECT_EQ(f->DatosHarmo->title(), Q("Dinámica Armónica"_cp));
    EXPECT_FALSE(f->DatosHarmo->isVisible());
    EXPECT_FALSE(f->Estilos->isVisible());
    EXPECT_TRUE(f->Imagen->isVisible());
    // The harmogram grid: 16 x 16 with two fixed columns.
    EXPECT_EQ(f->DHWhat->columnCount(), 16);
    EXPECT_EQ(f->DHWhat->rowCount(), 16);
    EXPECT_FALSE(f->DHWhat->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(f->DHWhat->item(0, 2)->flags() & Qt::ItemIsEditable);
}

TEST_F(VentanaPrincipal, MenusEnSuOrdenConLosValoresEnElTitulo) {
    TForm1* f = Crear();
    const QList<QAction*> menus = f->menuBar()->actions();
    ASSERT_EQ(menus.size(), 4);
    const char* titulos[] = {"&Archivo", "Con&Figurar", "&Gráficos"_cp, "A&utor"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(menus[i]->text(), Q(titulos[i]));
    QStringList archivo;
    for (QAction* a : menus[0]->menu()->actions())
        if (!a->isSeparator()) archivo << a->text();
    EXPECT_EQ(archivo, (QStringList{"Im&primir", "&Impresora", Q("&Márgenes de Página y Otros"_cp),
                                    "Partes Definidos", "S&uite Bergamasque", "&Restringir",
                                    Q("Imprimir/Archivar Au&tomático"_cp), "&Archivar Dibujo", "&Salir"}));
    QStringList graficos;
    for (QAction* a : menus[2]->menu()->actions()) graficos << a->text();
    EXPECT_EQ(graficos, (QStringList{Q("&Diseño de Página: "_cp), Q("&Sinastría"_cp), "&Alternar Cartas",
                                     "Carta &Radical", "&Harmogramas", "&Estrellas (experimento)",
                                     Q("&Otros Gráficos  (experimento)"_cp)}));
    struct Caso {
        QAction* item;
        const char* titulo;
    };
    const Caso casos[] = {
        {f->Fuenteparadibujo1, "Fuente para dibu&jo: Astro"},
        {f->PlanetasqueseDibujan1, "Planetas que se &Dibujan: lhvtemîyYjNSsunpQ/"_cp},
        {f->PlanetasqueseAspectan1, "Planetas que &Reciben Aspectos: lhvtemjsunp"},
        {f->DinmicaArmnica1, "Dominios &Armónicos: elhvmjs"_cp},
        {f->ComposicindelaRueda1, "&Composición de la Rueda: chrndzq"_cp},
        {f->ElNegroes1, "El Negro es (R,G,&B):   0,  0, 64"},
        {f->ArmnicosActivos1, "Armónicos Acti&vos: 1-5"_cp},
        {f->PeriododeTiempoparatrnsitos1, "Periodo de &Tiempo para tránsitos: hoy-31:1:62:hvemjNsunp"_cp},
        {f->NodosPlanetarios1, "Nodos &Planetarios: "},
        {f->DiseodePgina1, "Di&seño de Página: "_cp},
    };
    for (const Caso& c : casos) EXPECT_EQ(c.item->text(), Q(c.titulo));
    // Check marks at start: chart page mode, screen colour not chosen yet.
    EXPECT_TRUE(f->CartaRadical1->isChecked());
    EXPECT_FALSE(f->Harmogramas1->isChecked());
    EXPECT_FALSE(f->PantallaenColor1->isChecked());
}

TEST_F(VentanaPrincipal, EnSuTamanoMinimoMuestraLosCamposYDesplazaLaPagina) {
    TForm1* f = Crear();
    f->showMaximized();
    QTest::qWait(30);
    ASSERT_NE(f->LienzoImagen(), nullptr);  // a page drawn at full size keeps its square
    f->showNormal();
    f->resize(200, 100);  // what a restore without a minimum gave
    QTest::qWait(30);
    EXPECT_GE(f->width(), f->minimumWidth());
    EXPECT_EQ(f->size(), f->minimumSize());
    // The whole field column is in view...
    EXPECT_GE(f->centralWidget()->height(), f->DatosNatales->sizeHint().height() - 2);
    EXPECT_GE(f->centralWidget()->width(), f->DatosNatales->width());
    EXPECT_TRUE(f->DatosNatales->isVisible());
    // ...and the page beside it scrolls instead of being cut.
    auto* panel = qobject_cast<QScrollArea*>(f->SoportaImagen);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_LE(panel->geometry().right(), f->centralWidget()->width());
    EXPECT_LT(panel->viewport()->width(), f->Imagen->width());
    EXPECT_GT(panel->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(panel->verticalScrollBar()->maximum(), 0);
    panel->verticalScrollBar()->setValue(panel->verticalScrollBar()->maximum());
    EXPECT_LT(f->Imagen->y(), 0);
    EXPECT_TRUE(f->grab().save(QString::fromStdString((CarpetaConstruccion() / "ventana_minima.png").string())));
}

TEST_F(VentanaPrincipal, RetratoDeLaVentana) {
    Escribir(datos / "Harmonic.txt", "3\n11530 7\n20000 8\n51200 9\n");
    TForm1* f = Crear();
    f->showMaximized();
    QTest::qWait(50);
    // The square bitmap is the panel's page; the panel fits the window.
    EXPECT_EQ(LadoPantalla, f->Imagen->width());
    EXPECT_EQ(f->Imagen->width(), f->Imagen->height());
    EXPECT_LE(f->SoportaImagen->width(), LadoPantalla);
    EXPECT_GE(f->SoportaImagen->x(), f->DatosNatales->width());
    EXPECT_LE(f->SoportaImagen->geometry().bottom(), f->centralWidget()->height());
    EXPECT_LE(f->SoportaImagen->geometry().right(), f->centralWidget()->width());
    EXPECT_EQ(NumPuntosHarmonic, 3);
    const fs::path ruta = CarpetaConstruccion() / "ventana_principal.png";
    EXPECT_TRUE(f->grab().save(QString::fromStdString(ruta.string())));
    Escribir(trabajo / "modelo.DHQ", "");
    servicios.RespuestasArchivo = {(trabajo / "modelo.DHQ").string()};
    f->Harmogramas1->trigger();
    QTest::qWait(20);
    EXPECT_TRUE(f->DatosHarmo->isVisible());
    EXPECT_TRUE(f->grab().save(QString::fromStdString((CarpetaConstruccion() / "ventana_harmogramas.png").string())));
}

TEST_F(VentanaPrincipal, LoTecleadoLlegaALaFichaAlCalcular) {
    TForm1* f = Crear();
    Teclear(f->Nombre, "Rosalía de Castro");
    Teclear(f->Fecha, "24/2/1837");
    Teclear(f->Hora, "5:30");
    Teclear(f->DifHGMT, "0:34");
    Teclear(f->Lugar, "Santiago de Compostela");
    Teclear(f->Latitud, "42:53 N");
    Teclear(f->Longitud, "8:33 W");
    int dibujos = 0;
    PaginaDeUnaCarta([&](TContextoElemento&) { ++dibujos; });
    QTest::mouseClick(f->Calcular, Qt::LeftButton);
    ASSERT_NE(RegistroActual, nullptr);
    const TRegistroNatal& r = *RegistroActual;
    EXPECT_EQ(r.Nombre, "Rosalía de Castro"_cp);
    EXPECT_EQ(r.Fecha, "24/2/1837");
    EXPECT_EQ(r.Hora, "5:30");
    EXPECT_EQ(r.DifGMT, "0:34");
    EXPECT_EQ(r.Lugar(1).Lugar, "Santiago de Compostela");
    EXPECT_EQ(r.Lugar(1).Latitud, "42:53 N");
    EXPECT_EQ(r.Lugar(1).Longitud, "8:33 W");
    EXPECT_TRUE(DatosModificados);
    EXPECT_EQ(r.Marca, 1);
    EXPECT_EQ(dibujos, 1);
    // The first recalculation turns the screen to colour.
    EXPECT_EQ(ModoColorPantalla, 2);
    EXPECT_TRUE(f->PantallaenColor1->isChecked());
    // The screen page: the square bitmap at 69 dots per inch against 96.
    EXPECT_EQ(DispositivoActual.EsPantalla, 1);
    EXPECT_EQ(DispositivoActual.Ancho, LadoPantalla);
    EXPECT_EQ(DispositivoActual.PuntosPulgadaX, 69);
    EXPECT_EQ(DispositivoActual.ReferenciaX, 96);
    EXPECT_EQ(DispositivoActual.ModoColor, 2);
}

TEST_F(VentanaPrincipal, LeerElFormularioConservaLosNumerosDeArchivo) {
    TForm1* f = Crear();
    // A record filed with its own moment and place (1851, Cartagena): typing in
    // the form and reading it keep them, so the browser's data block shows them
    // and not the clock with the default place.
    TRegistroNatal& r = *RegistroActual;
    r.Nombre = "Isaac Peral";
    r.DiaJuliano = FechaANumeroDia(1851, 6, 1, 12, 0, 0);
    r.ZonaNum = 0.0f;
    r.LatitudNum = 37.6f;
    r.LongitudNum = -0.98f;
    Teclear(f->Fecha, "1/6/1851");
    LeerFichaDeFormulario(r);
    EXPECT_EQ(r.Fecha, "1/6/1851");
    EXPECT_DOUBLE_EQ(r.DiaJuliano, FechaANumeroDia(1851, 6, 1, 12, 0, 0));
    EXPECT_FLOAT_EQ(r.LatitudNum, 37.6f);
    EXPECT_FLOAT_EQ(r.LongitudNum, -0.98f);
    EXPECT_EQ(LineasSujeto(r)[3], " Ficha hecha el 1/6/1851 a las 12:00:00, en lat. 37.60 long. -0.98");
    // A record never filed gets the moment it is first read.
    TRegistroNatal nueva;
    LeerFichaDeFormulario(nueva);
    EXPECT_NE(nueva.DiaJuliano, 0.0);
}

TEST_F(VentanaPrincipal, TeclearMarcaLaFichaPeroNoDibuja) {
    TForm1* f = Crear();
    int dibujos = 0;
    PaginaDeUnaCarta([&](TContextoElemento&) { ++dibujos; });
    struct Caso {
        const char* nombre;
        int marca;
    };
    // The "now" record is never marked as edited; any other is.
    for (const Caso& c : {Caso{"ahora", 0}, Caso{"Otro", 1}}) {
        RegistroActual->Nombre = c.nombre;
        RegistroActual->Marca = 0;
        f->Nombre->setText(c.nombre);
        DatosModificados = false;
        Teclear(f->Fecha, "3/5/1948");
        EXPECT_TRUE(DatosModificados);
        EXPECT_EQ(RegistroActual->Fecha, "3/5/1948");
        EXPECT_EQ(RegistroActual->Marca, c.marca);
    }
    // A new name is an edit too: a "now" record renamed by the user is the
    // user's record, and leaving saves it.
    RegistroActual->Nombre = "ahora";
    RegistroActual->Marca = 0;
    f->Nombre->setText("ahora");
    DatosModificados = false;
    Teclear(f->Nombre, "Marta");
    EXPECT_TRUE(DatosModificados);
    EXPECT_EQ(RegistroActual->Nombre, "Marta");
    EXPECT_EQ(RegistroActual->Marca, 1);
    EXPECT_EQ(dibujos, 0);
}

TEST_F(VentanaPrincipal, SinastriaSoloDuranteElDibujo) {
    TForm1* f = Crear();
    std::string visto;
    PaginaDeUnaCarta([&](TContextoElemento& c) { visto = c.DisenoRueda; });
    f->Sinastra1->setChecked(true);
    for (bool domal : {true, false}) {
        f->UseDOM->setChecked(domal);
        Recalcular();
        EXPECT_EQ(visto, domal ? DisenoSinastriaDomal : DisenoSinastria);
        EXPECT_EQ(f->Zodiaco->currentText(), "5,2,3/M,1");
        EXPECT_EQ(DisenoRueda, "5,2,3/M,1");
    }
}

// "&+" after a record, then the arrow up, then "Sinastría": the arrows do
// not change the remembered record, so chart 2 is chart 1 and both wheels
// would show one person without a word. The drawing says so once for that
// record (not at every redraw), and again once the pair has been two records.
TEST_F(VentanaPrincipal, SinastriaDeUnaFichaConsigoMismaLoDice) {
    TForm1* f = Crear();
    int dibujos = 0;
    PaginaDeUnaCarta([&](TContextoElemento&) { ++dibujos; });
    Teclear(f->Nombre, "Ana Ruiz");
    Teclear(f->Fecha, "3/4/1950");
    f->Calcular->click();
    TRegistroNatal* ana = RegistroActual;
    f->Ahora->click();
    TRegistroNatal* nueva = RegistroActual;
    ASSERT_NE(nueva, ana);
    EXPECT_EQ(RegistroRecordado, ana);
    f->Nombre->setFocus();
    QTest::keyClick(f->Nombre, Qt::Key_Up);
    EXPECT_EQ(RegistroActual, ana);
    EXPECT_EQ(RegistroRecordado, ana);  // the arrows remember nothing
    servicios.Registro.clear();
    f->Calcular->click();
    EXPECT_TRUE(servicios.Registro.empty()) << "no synastry, no word";

    dibujos = 0;
    f->Sinastra1->trigger();
    ASSERT_TRUE(f->Sinastra1->isChecked());
    EXPECT_EQ(dibujos, 1);
    ASSERT_EQ(servicios.Registro.size(), 1u);
    EXPECT_EQ(servicios.Registro[0], "mensaje: " + TextoSinastriaConsigoMisma(*ana));
    EXPECT_NE(servicios.Registro[0].find("Sinastría de «Ana Ruiz» consigo misma"_cp), std::string::npos);
    f->Calcular->click();
    EXPECT_EQ(servicios.Registro.size(), 1u) << "told once";
    // Two records: nothing to say; back on the one record, said again.
    servicios.Registro.clear();
    RegistroRecordado = nueva;
    f->Calcular->click();
    EXPECT_TRUE(servicios.Registro.empty());
    RegistroRecordado = ana;
    f->Calcular->click();
    EXPECT_EQ(servicios.Registro.size(), 1u);
    // Synastry off: no word.
    f->Sinastra1->trigger();
    servicios.Registro.clear();
    f->Calcular->click();
    EXPECT_TRUE(servicios.Registro.empty());
}

TEST_F(VentanaPrincipal, DisenoDeLaPaginaNoSobreviveYSuModeloDeAspectosSi) {
    TForm1* f = Crear();
    DisenoActual = {"estiloZ=9,9,9/1; estiloA=moderno", "conservar"};
    Recalcular();
    EXPECT_EQ(f->Zodiaco->currentText(), "5,2,3/M,1");
    EXPECT_EQ(DisenoRueda, "5,2,3/M,1");
    EXPECT_EQ(f->Aspectos->currentText(), "moderno");
    EXPECT_EQ(ModeloAspectos, "moderno");
}

TEST_F(VentanaPrincipal, ModosDeDibujo) {
    TForm1* f = Crear();
    int pagina = 0, telescopio = 0;
    std::vector<double> valores;
    PaginaDeUnaCarta([&](TContextoElemento& c) {
        ++pagina;
        c.Dispositivo->Lienzo->Brush.Color = RGB(255, 0, 0);
        c.Dispositivo->Lienzo->FillRect({0, 0, 10, 10});
    });
    GanchosPrincipal().DibujarCartaTelescopio = [&](TDispositivo& d, double a, double b, double c, double e,
                                                     double g, double h) {
        ++telescopio;
        EXPECT_EQ(&d, &DispositivoActual);
        valores = {a, b, c, e, g, h};
    };
    struct Caso {
        QAction* item;
        int modo, pagina, telescopio;
    };
    const Caso casos[] = {{f->CartaRadical1, 0, 1, 0}, {f->Estrellas1, 1, 1, 1}, {f->CartaRadical1, 0, 2, 1}};
    for (const Caso& c : casos) {
        c.item->trigger();
        EXPECT_EQ(ModoPantalla, c.modo);
        EXPECT_TRUE(c.item->isChecked());
        EXPECT_EQ(pagina, c.pagina);
        EXPECT_EQ(telescopio, c.telescopio);
    }
    EXPECT_EQ(valores, (std::vector<double>{720, 360, -1, -1, -32, -6}));
    // "Harmogramas" with its model dialog cancelled leaves the window as it was.
    servicios.RespuestasArchivo = {""};
    f->Harmogramas1->trigger();
    EXPECT_EQ(ModoPantalla, 0);
    EXPECT_TRUE(f->CartaRadical1->isChecked());
    EXPECT_FALSE(f->Harmogramas1->isChecked());
    EXPECT_FALSE(f->DatosHarmo->isVisible());
    EXPECT_TRUE(f->DatosNatales->isVisible());
    EXPECT_TRUE(f->Imagen->isVisible());
    // With a model it shows the panel; a recalculation then leaves an empty white page.
    Escribir(trabajo / "modelo.DHQ", "");
    servicios.RespuestasArchivo = {(trabajo / "modelo.DHQ").string()};
    f->Harmogramas1->trigger();
    EXPECT_EQ(f->DHModelo->text(), "modelo.DHQ");
    EXPECT_TRUE(f->DatosHarmo->isVisible());
    EXPECT_FALSE(f->DatosNatales->isVisible());
    Recalcular();
    EXPECT_EQ(pagina, 2);
    EXPECT_EQ(telescopio, 1);
    EXPECT_FALSE(f->DatosHarmo->isVisible());
    EXPECT_TRUE(f->DatosNatales->isVisible());
    EXPECT_TRUE(f->Harmogramas1->isChecked());
    const QImage imagen = f->Imagen->grab().toImage();
    EXPECT_EQ(imagen.pixelColor(5, 5), QColor(Qt::white));
}

TEST_F(VentanaPrincipal, HarmogramaDelPanel) {
    TForm1* f = Crear();
    f->Cuadrado->setChecked(true);
    f->EdadActual->setText("2");
    Recalcular();
    struct Visto {
        int llamadas = 0;
        bool cuadrado = false;
        double factorUnidad = 0, edad = 0, dirigido = 0, natal = 0;
    } visto;
    GanchosPrincipal().CalcularDibujarArmonograma = [&](bool cuadrado, TCarta& natal, TCarta&, TDispositivo&,
                                                        TRejillaTextos& rejilla, double, double unidad, double edad,
                                                        double dirigido) {
        ++visto.llamadas;
        visto.cuadrado = cuadrado;
        visto.factorUnidad = unidad;
        visto.edad = edad;
        visto.dirigido = dirigido;
        visto.natal = natal.Dia;
        EXPECT_EQ(rejilla.Columnas(), 16);
        throw std::runtime_error("sin datos");
    };
    servicios.RespuestasMensaje = {mrOk};
    QTest::mouseClick(f->DHGoHarm, Qt::LeftButton);
    EXPECT_EQ(visto.llamadas, 1);
    EXPECT_TRUE(visto.cuadrado);
    EXPECT_EQ(visto.factorUnidad, EscalaPlanetas);
    EXPECT_EQ(visto.edad, 2.0);
    EXPECT_NEAR(visto.dirigido, visto.natal + 2 * 365.2422, 1e-9);
    EXPECT_EQ(ModoPantalla, 2);
    // A failing harmogram is reported and the program goes on.
    ASSERT_EQ(servicios.Registro.size(), 1u);
    EXPECT_NE(servicios.Registro[0].find("sin datos"), std::string::npos);
}

TEST_F(VentanaPrincipal, ListasDeModelos) {
    TForm1* f = Crear();
    // Without "zmodels.txt" the box holds its default item only.
    EXPECT_EQ(f->Zodiaco->count(), 1);
    EXPECT_EQ(f->Zodiaco->itemText(0), "5,2,3/M,1");
    EXPECT_EQ(f->Aspectos->count(), 1);
    EXPECT_EQ(f->Aspectos->itemText(0), "clasico");

    f->Zodiaco->setFocus();
    f->Zodiaco->lineEdit()->selectAll();
    QTest::keyClicks(f->Zodiaco->lineEdit(), "4, 6,3");
    // Typing follows the box but adds nothing yet.
    EXPECT_EQ(DisenoRueda, "4, 6,3");
    EXPECT_FALSE(fs::exists(trabajo / "zmodels.txt"));
    EXPECT_EQ(f->Zodiaco->count(), 1);
    QTest::keyClick(f->Zodiaco->lineEdit(), Qt::Key_Return);
    // The user's lists go to the working folder, never into the program's.
    EXPECT_EQ(LeerTodo(trabajo / "zmodels.txt"), "5,2,3/M,1\r\n4,6,3\r\n");
    EXPECT_FALSE(fs::exists(datos / "zmodels.txt"));
    EXPECT_EQ(f->Zodiaco->count(), 2);

    f->Aspectos->lineEdit()->setText("x5,x7");
    QFocusEvent salida(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(f->Aspectos->lineEdit(), &salida);
    QApplication::sendEvent(f->Aspectos->lineEdit(), &salida);
    EXPECT_EQ(LeerTodo(trabajo / "amodels.txt"), "clasico\r\nx5,x7\r\n");
    EXPECT_EQ(ModeloAspectos, "x5,x7");
}

TEST_F(VentanaPrincipal, ModoDeInvestigacionFijo) {
    struct Caso {
        std::vector<const char*> marcas;
        bool alumnos;
    };
    for (const Caso& c : {Caso{{"zelkbar.kin"}, false}, Caso{{"zelkbar.kin", "alumnos.alu"}, true}}) {
        for (const char* m : c.marcas) Escribir(trabajo / m, "");
        TForm1* f = Crear();
        EXPECT_TRUE(ModoBarkin);
        EXPECT_EQ(ModoAlumnos, c.alumnos);
        EXPECT_EQ(RegistroActual->Nombre, "hotspots.txb");
        EXPECT_EQ(f->Nombre->text(), "hotspots.txb");
        EXPECT_EQ(f->EdadActual->text(), "2.0000000");
        EXPECT_EQ(EdadDirecciones, 2.0);
        ventana.reset();
        IniciarUnidades();
    }
}

TEST_F(VentanaPrincipal, SinAmarilloPorSuMarca) {
    Escribir(trabajo / "noyell.nyl", "");
    Crear();
    EXPECT_TRUE(SinAmarillo);
    EXPECT_FALSE(ModoAlumnos);
    EXPECT_FALSE(ModoBarkin);
}

TEST_F(VentanaPrincipal, OpcionesDeLasCasillasAlCrear) {
    // The check boxes start unchecked: geocentric, tropical, ecliptic.
    Crear();
    EXPECT_EQ(OpcionesCarta.Helio, 0);
    EXPECT_EQ(OpcionesCarta.Sideral, 0);
    EXPECT_EQ(OpcionesCarta.Modo, ModoEcliptica);
    EXPECT_EQ(CarpetaScript, CarpetaDatosArranque);
    EXPECT_EQ(ArchivoNatalPrincipal, "mgf.dat");
    EXPECT_EQ(ParametrosPagina.size(), LineasParametrosPorDefecto().size());
    EXPECT_EQ(RegistroActual->Nombre, DeQString(ventana->Nombre->text()));
    EXPECT_FALSE(DatosModificados);
}

// ---- The windows made at start and the font notice ------------------------------------

TEST_F(VentanaPrincipal, TreceVentanasEnOrdenYAvisoDeFuenteUnaVez) {
    int avisos = 0;
    auto responder = [&](bool aceptar) {
        CuandoAparezcaModal([&avisos, aceptar](QDialog* d) {
            ++avisos;
            auto* f2 = dynamic_cast<TForm2*>(d);
            ASSERT_NE(f2, nullptr);
            EXPECT_TRUE(f2->Memo1->isVisible());
            EXPECT_EQ(f2->windowTitle(), QString::fromUtf8("Fuente de Símbolos"));
            EXPECT_FALSE(f2->Insertar->isVisible());
            EXPECT_FALSE(f2->Borrar->isVisible());
            // The notice names the fonts the symbols are drawn with, installed with
            // the program; it asks for no font from a disk.
            const QString texto = f2->Memo1->toPlainText();
            EXPECT_TRUE(texto.startsWith(QString::fromUtf8(" Los símbolos de los planetas y de los signos")));
            EXPECT_TRUE(texto.contains(QStringLiteral("DejaVu Sans")));
            EXPECT_TRUE(texto.contains(QStringLiteral("junto con el programa")));
            EXPECT_FALSE(texto.contains(QStringLiteral("disco"), Qt::CaseInsensitive));
            EXPECT_FALSE(texto.contains(QStringLiteral("disk"), Qt::CaseInsensitive));
            EXPECT_FALSE(texto.contains(QStringLiteral("ASTRO")));
            EXPECT_TRUE(texto.endsWith(QStringLiteral(" Press <CANCELAR> to see it at the next start")));
            f2->grab().save(QString::fromStdString((CarpetaConstruccion() / "aviso_fuente.png").string()));
            (aceptar ? f2->OK : f2->Cancelar)->click();
        });
    };
    // Cancel: no file, the notice returns next time; OK writes the file.
    responder(false);
    CrearVentanas();
    EXPECT_EQ(avisos, 1);
    EXPECT_FALSE(fs::exists(trabajo / "ta_chan.zil"));
    EXPECT_EQ(NombresVentanasCreadas(),
              (std::vector<QString>{"Form1", "Progreso", "MisGraph", "MLista", "GPSelector", "Geode", "Entretener",
                                    "AboutBox", "ListaWS", "Form2", "Form3", "Form4", "AuxMenu"}));
    // The memo is hidden again and the buttons and the caption back.
    EXPECT_FALSE(Form2->Memo1->isVisibleTo(Form2));
    EXPECT_EQ(Form2->windowTitle(), QStringLiteral("Editor de Desplazamientos"));
    EXPECT_TRUE(Form2->Insertar->isVisibleTo(Form2));
    DestruirVentanas();

    IniciarUnidades();
    responder(true);
    CrearVentanas();
    EXPECT_EQ(avisos, 2);
    EXPECT_EQ(LeerTodo(trabajo / "ta_chan.zil"), "installed\r\n");
    EXPECT_FALSE(Form2->AvisoFuenteAstro());
    DestruirVentanas();
}

TEST_F(VentanaPrincipal, SinAvisoDeFuenteEnModoAlumnos) {
    Escribir(trabajo / "alumnos.alu", "");
    CrearVentanas();
    EXPECT_FALSE(Form2->AvisoFuenteAstro());
    EXPECT_FALSE(fs::exists(trabajo / "ta_chan.zil"));
}

// ---- Leaving ---------------------------------------------------------------------------

TEST_F(VentanaPrincipal, SalirConDatosModificadosPreguntaPorMenuYPorLaBarra) {
    struct Caso {
        const char* como;
        int respuesta;
        bool cierra;
    };
    const Caso casos[] = {
        {"menu", mrCancel, false},
        {"barra", mrCancel, false},
        {"barra", mrNo, true},
        {"menu", mrNo, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.como) + " " + std::to_string(c.respuesta));
        TForm1* f = ventana ? ventana.get() : Crear();
        Teclear(f->Lugar, "Vigo");
        ASSERT_TRUE(DatosModificados);
        servicios.Registro.clear();
        servicios.RespuestasMensaje = {c.respuesta};
        if (std::string(c.como) == "menu")
            f->Salir1->trigger();
        else
            f->close();
        ASSERT_EQ(servicios.Registro.size(), 1u);
        EXPECT_NE(servicios.Registro[0].find("Hay datos natales modificados"), std::string::npos);
        EXPECT_EQ(f->isVisible(), !c.cierra);
        // Staying keeps the data; leaving releases them.
        EXPECT_EQ(RegistroActual == nullptr, c.cierra);
        if (!c.cierra) {
            EXPECT_EQ(RegistroActual->Lugar(1).Lugar, "Vigo");
        }
        if (c.cierra) {
            ventana.reset();
            IniciarUnidades();
        }
    }
}

// The File menu's printing items reach the print and printer dialogs; cancelled
// dialogs print nothing.
TEST_F(VentanaPrincipal, MenuDeImpresionLlegaASusDialogos) {
    TForm1* f = Crear();
    servicios.Registro.clear();
    servicios.RespuestasMensaje = {mrYes};  // "¿Desea el Dibujo en Color?"
    f->Imprimir1->trigger();
    f->Impresora1->trigger();
    bool imprimir = false, configurar = false;
    for (const std::string& r : servicios.Registro) {
        imprimir = imprimir || r == "imprimir";
        configurar = configurar || r == "configurar impresora";
    }
    EXPECT_TRUE(imprimir);
    EXPECT_TRUE(configurar);
}

TEST_F(VentanaPrincipal, SalirSinCambiosNoPregunta) {
    TForm1* f = Crear();
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(servicios.Registro.empty());
    EXPECT_EQ(RegistroActual, nullptr);
}

// ---- Choosing the page design -------------------------------------------------------------

TEST_F(VentanaPrincipal, DisenoDePaginaDesdeElMenu) {
    TForm1* f = Crear();
    Escribir(datos / "dibujos.scr", "==Carta natal\r\ncarta\r\n==Carta natal doble\r\ncarta;carta\r\n");
    struct Selector : TVistaSelector {
        bool Mostrar(const std::string&, std::vector<std::string>& lineas, int& seleccion) override {
            PulsarElementoSelector(lineas, 0);
            seleccion = 0;
            return true;
        }
    } selector;
    VistaSelector = &selector;
    int dibujos = 0;
    GanchosPagina().DibujarElementoEnCelda = [&](const std::string&, const std::string&, const std::string&,
                                                 TContextoElemento&) { ++dibujos; };
    servicios.RespuestasTexto = {"natal"};
    f->DiseodePgina2->trigger();
    VistaSelector = nullptr;
    EXPECT_EQ(ClaveDiseno, "natal");
    EXPECT_EQ(TituloDisenoActual, "Carta natal");
    EXPECT_EQ(f->DiseodePgina1->text(), Q("Di&seño de Página: Carta natal"_cp));
    EXPECT_EQ(dibujos, 1);
}

// ---- Cancel ends the command -------------------------------------------------------------

// A cancel in the design commands ("&D", "&M": key, menu, selector) leaves the
// page as it is: nothing is drawn again, the design stays.
TEST_F(VentanaPrincipal, CancelarAlElegirDisenoNoVuelveADibujar) {
    TForm1* f = Crear();
    Escribir(datos / "dibujos.scr", "==Carta natal\r\ncarta\r\n==Carta natal doble\r\ncarta;carta\r\n");
    Escribir(trabajo / "rapido.men", "Mis cartas\r\nNatal @ natal\r\nOtra @ nada\r\n");
    struct Selector : TVistaSelector {
        bool aceptar = false;
        int mostrado = 0;
        bool Mostrar(const std::string&, std::vector<std::string>&, int& seleccion) override {
            ++mostrado;
            seleccion = 0;
            return aceptar;
        }
    } selector;
    VistaSelector = &selector;
    int dibujos = 0;
    GanchosPagina().DibujarElementoEnCelda = [&](const std::string&, const std::string&, const std::string&,
                                                 TContextoElemento&) { ++dibujos; };
    struct Caso {
        const char* que;
        std::deque<std::string> textos;
        int menu;  // entry the quick menu answers; -1 "Esc"
        QPushButton* boton;
        int selectores;
    };
    const Caso casos[] = {
        {"clave cancelada", {"\x1b"}, 0, f->FineSelector, 0},
        {"selector cancelado", {"natal"}, 0, f->FineSelector, 1},
        {"menu rapido con Esc", {}, -1, f->MenuRapido, 0},
        {"selector del menu rapido cancelado", {}, 0, f->MenuRapido, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        DisenoActual = {"carta"};
        TituloDisenoActual = "antes";
        selector.mostrado = 0;
        servicios.RespuestasTexto = c.textos;
        GanchoMostrarMenu = [&c](const std::string&, const std::vector<std::string>&, bool) {
            MenuCancelado = c.menu < 0;
            return c.menu;
        };
        c.boton->click();
        EXPECT_EQ(selector.mostrado, c.selectores);
        EXPECT_EQ(dibujos, 0);
        EXPECT_EQ(TituloDisenoActual, "antes");
        EXPECT_EQ(DisenoActual, std::vector<std::string>{"carta"});
    }
    // Taken, the design is drawn once.
    selector.aceptar = true;
    servicios.RespuestasTexto = {"natal"};
    f->FineSelector->click();
    EXPECT_EQ(TituloDisenoActual, "Carta natal");
    EXPECT_EQ(dibujos, 1);
    GanchoMostrarMenu = nullptr;
    VistaSelector = nullptr;
}

// "Cancelar" on the star map's sheet: the mode, the menu's check mark and the
// page stay as they were; a later cancel in the star-map mode leaves it for
// the page mode, its page drawn again.
TEST_F(VentanaPrincipal, EstrellasCanceladaDejaLaVentanaComoEstaba) {
    TForm1* f = Crear();
    // The star map covers more than the page: what it leaves shows.
    auto pintar = [](TDispositivo& d, TColor color, int lado = 10) {
        d.Lienzo->Brush.Color = color;
        d.Lienzo->Brush.Estilo = EstiloBrocha::Solida;
        d.Lienzo->FillRect({0, 0, lado, lado});
    };
    PaginaDeUnaCarta([&](TContextoElemento& c) { pintar(*c.Dispositivo, RGB(255, 0, 0)); });
    Recalcular();
    bool aceptar = false;
    int hojas = 0;
    GanchoEditorLista = [&] { return aceptar ? int(mrOk) : int(mrCancel); };
    GanchosPrincipal().DibujarCartaTelescopio = [&](TDispositivo& d, double, double, double, double, double, double) {
        ++hojas;
        if (EditarHojaParametros("Ajustes de la carta del cielo", 2)) pintar(d, RGB(0, 0, 255), 20);
    };
    auto pixel = [&](int x = 5) { return ImagenDe(*f->Imagen->Mapa()).pixelColor(x, x); };
    ASSERT_EQ(pixel(), QColor(Qt::red));

    f->Estrellas1->trigger();
    EXPECT_EQ(hojas, 1);
    EXPECT_EQ(ModoPantalla, 0);
    EXPECT_TRUE(f->CartaRadical1->isChecked());
    EXPECT_FALSE(f->Estrellas1->isChecked());
    EXPECT_EQ(pixel(), QColor(Qt::red));
    EXPECT_TRUE(f->DatosNatales->isVisible());

    aceptar = true;
    f->Estrellas1->trigger();
    EXPECT_EQ(ModoPantalla, 1);
    EXPECT_EQ(pixel(), QColor(Qt::blue));
    // "F" (or any change) asks the sheet again: cancelled, the page comes back.
    aceptar = false;
    f->flipper->click();
    EXPECT_EQ(hojas, 3);
    EXPECT_EQ(ModoPantalla, 0);
    EXPECT_TRUE(f->CartaRadical1->isChecked());
    EXPECT_FALSE(f->Estrellas1->isChecked());
    EXPECT_EQ(pixel(), QColor(Qt::red));
    EXPECT_EQ(pixel(15), QColor(Qt::white));  // on a clean page, not over the star map
    // The checked item chosen again shows the sheet: "Cancelar" leaves too.
    aceptar = true;
    f->Estrellas1->trigger();
    ASSERT_EQ(ModoPantalla, 1);
    EXPECT_TRUE(f->Estrellas1->isChecked());
    aceptar = false;
    f->Estrellas1->trigger();
    EXPECT_EQ(hojas, 5);
    EXPECT_EQ(ModoPantalla, 0);
    EXPECT_TRUE(f->CartaRadical1->isChecked());
    EXPECT_FALSE(f->Estrellas1->isChecked());
    EXPECT_EQ(pixel(), QColor(Qt::red));
    EXPECT_TRUE(f->DatosNatales->isVisible());
    GanchoEditorLista = nullptr;
    HojaParametros.reset();
}

// "&Buscar" then "Cancelar" on the file dialog: no search window, no record.
TEST_F(VentanaPrincipal, BuscarCanceladoNoAbreLaBusqueda) {
    TForm1* f = Crear();
    int busquedas = 0;
    EnlacesNatales().BuscarPorTexto = [&](const std::string&, const std::string&, std::string&) {
        ++busquedas;
        return int(mrCancel);
    };
    const int registros = NumRegistros;
    servicios.Registro.clear();
    servicios.RespuestasArchivo = {""};
    f->Buscar->click();
    EXPECT_EQ(busquedas, 0);
    EXPECT_EQ(NumRegistros, registros);
    ASSERT_EQ(servicios.Registro.size(), 1u);
    EXPECT_EQ(servicios.Registro[0].rfind("abrir:", 0), 0u);
    RestablecerEnlacesNatales();
}

// ---- A new person typed over a record -----------------------------------------------------

// Over a record the user typed and never saved, a new name is asked about
// when the name field is left: another person gets a record of its own and
// the old one keeps its data; a correction renames; Cancel puts the name back.
TEST_F(VentanaPrincipal, OtraPersonaSobreUnaFichaSinGuardar) {
    struct Caso {
        int respuesta;
        int registros;
        const char* actual;
    };
    for (const Caso& c : {Caso{mrYes, 2, "Luis Mora"}, Caso{mrNo, 1, "Luis Mora"}, Caso{mrCancel, 1, "Ana Ruiz"}}) {
        SCOPED_TRACE(c.respuesta);
        TForm1* f = Crear();
        // The sample record of the start is not the user's: typing over it asks nothing.
        Teclear(f->Nombre, "Ana Ruiz");
        Teclear(f->Fecha, "3/4/1950");
        Teclear(f->Lugar, "Vigo");
        Teclear(f->Latitud, "42:14 N");  // the place's own coordinates: nothing to look up
        f->Calcular->click();
        EXPECT_EQ(servicios.Registro.size(), 0u);
        ASSERT_EQ(NumRegistros - 1, 1);
        TRegistroNatal* ana = RegistroActual;

        servicios.RespuestasMensaje = {c.respuesta};
        Teclear(f->Nombre, "Luis Mora");
        Teclear(f->Fecha, "9/9/1960");  // leaves the name field
        ASSERT_EQ(servicios.Registro.size(), 1u);
        EXPECT_NE(servicios.Registro[0].find("¿Es «Luis Mora» otra persona?"_cp), std::string::npos);
        EXPECT_NE(servicios.Registro[0].find("«Ana Ruiz»"_cp), std::string::npos);
        EXPECT_EQ(NumRegistros - 1, c.registros);
        EXPECT_EQ(RegistroActual->Nombre, c.actual);
        EXPECT_EQ(DeQString(f->Nombre->text()), c.actual);
        // What is typed now belongs to the record shown.
        EXPECT_EQ(RegistroActual->Fecha, "9/9/1960");
        if (c.respuesta == mrYes) {
            // Ana stays as she was, right before Luis, and is chart 2.
            EXPECT_NE(RegistroActual, ana);
            EXPECT_EQ(RegistroActual->Anterior, ana);
            EXPECT_EQ(RegistroRecordado, ana);
            EXPECT_EQ(ana->Nombre, "Ana Ruiz");
            EXPECT_EQ(ana->Fecha, "3/4/1950");
            EXPECT_EQ(ana->Lugar(1).Lugar, "Vigo");
            EXPECT_EQ(f->DatosNatales->title(), "Datos Natales /2");
        }
        // The question comes once for one change of name.
        f->Calcular->click();
        EXPECT_EQ(servicios.Registro.size(), 1u);
        servicios.Registro.clear();
        ventana.reset();
        IniciarUnidades();
    }
}

// A record that is in a file loses nothing when renamed: no question.
TEST_F(VentanaPrincipal, RenombrarUnaFichaArchivadaNoPregunta) {
    TForm1* f = Crear();
    Teclear(f->Nombre, "Ana Ruiz");
    Teclear(f->Fecha, "3/4/1950");
    f->Calcular->click();
    // A cycle command typed in the name field is no person either.
    Teclear(f->Nombre, "e=j");
    Teclear(f->Fecha, "3/4/1950");
    EXPECT_TRUE(servicios.Registro.empty());
    Teclear(f->Nombre, "Ana Ruiz");
    Teclear(f->Fecha, "3/4/1950");
    AnotarFichaArchivada(RegistroActual);
    Teclear(f->Nombre, "Ana Ruiz Gil");
    Teclear(f->Fecha, "3/4/1950");
    EXPECT_TRUE(servicios.Registro.empty());
    EXPECT_EQ(NumRegistros - 1, 1);
    EXPECT_EQ(RegistroActual->Nombre, "Ana Ruiz Gil");
}

// ---- What the left column says -------------------------------------------------------------

// The number boxes carry a caption beside them, inside the column and clear of the box.
TEST_F(VentanaPrincipal, LasCajasDeNumerosLlevanRotulo) {
    TForm1* f = Crear();
    f->showMaximized();
    QTest::qWait(30);
    struct Caso {
        QLineEdit* caja;
        const char* rotulo;
    };
    for (const Caso& c : {Caso{f->Armonico, "Armónico"_cp}, Caso{f->OndaArm, "Subarm."},
                          Caso{f->EdadActual, "Edad"}, Caso{f->DurCiclo, "Ciclo"}}) {
        SCOPED_TRACE(c.rotulo);
        QLabel* rotulo = nullptr;
        for (QLabel* l : f->DatosNatales->findChildren<QLabel*>())
            if (l->buddy() == c.caja) rotulo = l;
        ASSERT_NE(rotulo, nullptr);
        EXPECT_EQ(rotulo->text(), Q(c.rotulo));
        EXPECT_TRUE(rotulo->isVisible());
        EXPECT_GE(rotulo->width(), rotulo->sizeHint().width());  // the caption is not cut
        EXPECT_LE(rotulo->geometry().right(), c.caja->geometry().left());
        EXPECT_LE(rotulo->geometry().right(), f->DatosNatales->contentsRect().right());
        // The box still shows its value whole.
        EXPECT_GE(c.caja->width(), QFontMetrics(c.caja->font()).horizontalAdvance(c.caja->text()));
    }
}

// "«Xyzzyville»" is not in the place database: the picker offers nothing, and
// leaving it with "Cancelar" says that the chart uses the coordinates shown.
TEST_F(VentanaPrincipal, UnLugarDesconocidoSeDiceAlVolverDelSelector) {
    Escribir(datos / "geo.dat", "40:25N 3:42W Madrid [ES/-1]\r\n41:23N 2:11E Barcelona [ES/-1]\r\n");
    TForm1* f = Crear();
    Teclear(f->Lugar, "Xyzzyville");
    Teclear(f->Latitud, "37:36 N");
    servicios.Registro.clear();
    servicios.RespuestasMensaje = {mrOk};
    CuandoAparezcaModal([](QDialog* d) {
        auto* g = dynamic_cast<TGeode*>(d);
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(g->LugarDesconocido);
        EXPECT_FALSE(g->Ok->isEnabled());
        g->Cancelar->click();
    });
    f->ListaLugares->click();
    ASSERT_EQ(servicios.Registro.size(), 1u);
    EXPECT_NE(servicios.Registro[0].find("«Xyzzyville» no está en el archivo de lugares"_cp), std::string::npos);
    EXPECT_NE(servicios.Registro[0].find("37:36 N"), std::string::npos);
    EXPECT_EQ(f->Lugar->text(), "Xyzzyville");
    // A place that is there, cancelled, is no news.
    Teclear(f->Lugar, "Madrid");
    servicios.Registro.clear();
    CuandoAparezcaModal([](QDialog* d) { dynamic_cast<TGeode*>(d)->Cancelar->click(); });
    f->ListaLugares->click();
    EXPECT_TRUE(servicios.Registro.empty());
    delete Geode;
}

// ---- The place picker and "&Calcular" --------------------------------------------------------

const char* const LugaresDePrueba = "40:25N 3:42W Madrid [ES/-1]\r\n41:23N 2:11E Barcelona [ES/-1]\r\n";

// Enter in the place field opens the picker; Enter there takes the place and
// closes it. The release of that Enter lands in the main window (in "Lugar"
// or where the focus went) and opens nothing: typing goes on in "Latitud".
TEST_F(VentanaPrincipal, IntroEnElSelectorEligeYCierraUnaVez) {
    Escribir(datos / "geo.dat", LugaresDePrueba);
    TForm1* f = Crear();
    Teclear(f->Lugar, "Barcelona");
    int vistas = 0;
    CuandoAparezcaModal([&](QDialog* d) {
        auto* g = dynamic_cast<TGeode*>(d);
        ASSERT_NE(g, nullptr);
        ++vistas;
        EXPECT_FALSE(g->LugarDesconocido);
        QTest::keyPress(g->Leader, Qt::Key_Return);
    });
    QTest::keyPress(f->Lugar, Qt::Key_Return);
    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(f->Lugar->text(), "Barcelona");
    EXPECT_TRUE(f->Latitud->text().startsWith(QStringLiteral("41:23")));
    EXPECT_TRUE(f->Longitud->text().startsWith(QStringLiteral("2:11")));
    EXPECT_EQ(RegistroActual->Lugar(1).Lugar, "Barcelona");
    // The main window's keyboard focus, once it is active again.
    EXPECT_EQ(f->focusWidget(), f->Latitud);
    {
        CerrarSelectores guardia;
        QTest::keyRelease(f->Lugar, Qt::Key_Return);
        QTest::keyRelease(f->focusWidget(), Qt::Key_Return);
        QTest::qWait(30);
        EXPECT_EQ(guardia.abiertos, 0);
    }
    delete Geode;
}

// An unknown place: the picker has nothing to take; Escape leaves it and the
// warning says the fields' coordinates are used. Enter on the warning's
// "Aceptar" closes the warning and nothing else opens.
TEST_F(VentanaPrincipal, IntroEnElAvisoDeLugarDesconocidoSoloLoCierra) {
    Escribir(datos / "geo.dat", LugaresDePrueba);
    TForm1* f = Crear();
    ServiciosQt qt;
    Servicios* guionados = InstalarServicios(&qt);
    Teclear(f->Lugar, "Xyzzyville");
    int selectores = 0, avisos = 0;
    QString aviso;
    CuandoAparezcaModal([&](QDialog* d) {
        auto* g = dynamic_cast<TGeode*>(d);
        ASSERT_NE(g, nullptr);
        ++selectores;
        EXPECT_TRUE(g->LugarDesconocido);
        QTest::keyPress(g->Leader, Qt::Key_Return);  // "Ok" is off: nothing happens
        EXPECT_TRUE(g->isVisible());
        CuandoAparezcaModal([&](QDialog* m) {
            auto* caja = qobject_cast<QMessageBox*>(m);
            ASSERT_NE(caja, nullptr);
            ++avisos;
            aviso = caja->text();
            QTest::keyPress(caja, Qt::Key_Return);
        });
        QTest::keyClick(g->Leader, Qt::Key_Escape);
    });
    QTest::keyPress(f->Lugar, Qt::Key_Return);
    {
        CerrarSelectores guardia;
        QTest::keyRelease(f->focusWidget(), Qt::Key_Return);
        QTest::keyRelease(f->Lugar, Qt::Key_Return);
        QTest::qWait(30);
        EXPECT_EQ(guardia.abiertos, 0);
    }
    InstalarServicios(guionados);
    EXPECT_EQ(selectores, 1);
    EXPECT_EQ(avisos, 1);
    EXPECT_TRUE(aviso.contains(QString::fromUtf8("«Xyzzyville» no está en el archivo de lugares")));
    EXPECT_EQ(f->Lugar->text(), "Xyzzyville");
    EXPECT_EQ(f->focusWidget(), f->Latitud);
    delete Geode;
}

// "&Calcular" never draws silently at another place's coordinates: a place
// name typed and not looked up is looked up first, as "L" does.
TEST_F(VentanaPrincipal, CalcularBuscaElLugarTecleado) {
    Escribir(datos / "geo.dat", LugaresDePrueba);
    TForm1* f = Crear();
    std::vector<std::string> lugares;
    PaginaDeUnaCarta([&](TContextoElemento&) {
        lugares.push_back(RegistroActual->Lugar(1).Lugar + " " + RegistroActual->Lugar(1).Latitud);
    });
    int selectores = 0;
    const auto responder = [&](bool elegir) {
        CuandoAparezcaModal([&selectores, elegir](QDialog* d) {
            auto* g = dynamic_cast<TGeode*>(d);
            ASSERT_NE(g, nullptr);
            ++selectores;
            (elegir ? g->Ok : g->Cancelar)->click();
        });
    };

    // An unknown name typed over "Cartagena": the picker, then the warning
    // that the fields' coordinates (still Cartagena's) are used.
    Teclear(f->Lugar, "Xyzzyville");
    responder(false);
    servicios.Registro.clear();
    f->Calcular->click();
    EXPECT_EQ(selectores, 1);
    ASSERT_EQ(servicios.Registro.size(), 1u);
    EXPECT_NE(servicios.Registro[0].find("«Xyzzyville» no está en el archivo de lugares"_cp), std::string::npos);
    EXPECT_NE(servicios.Registro[0].find("37:36 N"), std::string::npos);
    ASSERT_EQ(lugares.size(), 1u);
    // Said once: the next "&Calcular" draws without asking again.
    f->Calcular->click();
    EXPECT_EQ(selectores, 1);
    EXPECT_EQ(lugares.size(), 2u);

    // A known place typed: picked in the picker, its coordinates are drawn.
    Teclear(f->Lugar, "Barcelona");
    responder(true);
    f->Calcular->click();
    EXPECT_EQ(selectores, 2);
    ASSERT_EQ(lugares.size(), 3u);
    EXPECT_EQ(lugares.back().rfind("Barcelona 41:23", 0), 0u) << lugares.back();

    // A known place typed and not picked: said, with the coordinates used.
    Teclear(f->Lugar, "Madrid");
    responder(false);
    servicios.Registro.clear();
    f->Calcular->click();
    EXPECT_EQ(selectores, 3);
    ASSERT_EQ(servicios.Registro.size(), 1u);
    EXPECT_NE(servicios.Registro[0].find("No se ha elegido «Madrid»"_cp), std::string::npos);
    EXPECT_NE(servicios.Registro[0].find("41:23"), std::string::npos);

    // A place typed with its coordinates typed after it is the user's own.
    Teclear(f->Lugar, "Vigo");
    Teclear(f->Latitud, "42:14 N");
    Teclear(f->Longitud, "8:43 W");
    servicios.Registro.clear();
    {
        CerrarSelectores guardia;
        f->Calcular->click();
        EXPECT_EQ(guardia.abiertos, 0);
    }
    EXPECT_TRUE(servicios.Registro.empty());
    EXPECT_EQ(lugares.back(), "Vigo 42:14 N");
    delete Geode;
}

// An empty name is drawn (a page may have none) but said.
TEST_F(VentanaPrincipal, CalcularSinNombreLoDice) {
    TForm1* f = Crear();
    int dibujos = 0;
    PaginaDeUnaCarta([&](TContextoElemento&) { ++dibujos; });
    Teclear(f->Nombre, "");
    servicios.Registro.clear();
    f->Calcular->click();
    EXPECT_EQ(dibujos, 1);
    ASSERT_EQ(servicios.Registro.size(), 1u);
    EXPECT_NE(servicios.Registro[0].find("La ficha no tiene nombre"), std::string::npos);
    Teclear(f->Nombre, "Ana");
    servicios.Registro.clear();
    f->Calcular->click();
    EXPECT_TRUE(servicios.Registro.empty());
}

// "&Borrar" in the list window deletes the records between the two clicked
// (Pedro, then Ana) only after "Sí", naming them; the main window's title
// then counts the records left.
TEST_F(VentanaPrincipal, BorrarEnLaListaPreguntaYLaCuentaSigue) {
    TForm1* f = Crear();
    for (const char* n : {"Pedro", "Ana", "Luis"}) {
        TRegistroNatal* r = NuevoRegistroNatal(RegistroActual, RegistroActual->Siguiente, 0, 1, 0, "archivo");
        LimpiarRegistroNatal(*r);
        r->Nombre = n;
        InsertarRegistroNatal(r);
    }
    MostrarCuentaFichas();
    EXPECT_EQ(f->DatosNatales->title(), "Datos Natales /4");
    IniciarNavegador();
    Navegador.ModoMiniatura = ' ';
    GanchosPrincipal().AbrirListaNatal = [](const std::string& titulo) {
        TListaWS w;
        w.AbrirListaNatal(titulo);
    };
    int quedan[2] = {0, 0};
    CuandoAparezcaModal([&](QDialog* d) {
        auto* w = dynamic_cast<TListaWS*>(d);
        ASSERT_NE(w, nullptr);
        const auto fila = [](const std::string& nombre) {
            for (int i = 1; i <= Navegador.FilasVisibles; ++i)
                if (Navegador.Filas[i].Registro && Navegador.Filas[i].Registro->Nombre == nombre)
                    return QPoint(200, Navegador.Filas[i].Arriba + 2);
            ADD_FAILURE() << nombre << " no se ve en la lista";
            return QPoint();
        };
        QTest::mouseClick(w->IBrowser, Qt::LeftButton, {}, fila("Pedro"));
        QTest::mouseClick(w->IBrowser, Qt::LeftButton, {}, fila("Ana"));
        servicios.RespuestasMensaje = {mrNo};
        QTest::mouseClick(w->Borrar, Qt::LeftButton);
        quedan[0] = ContarRegistrosLista();
        servicios.RespuestasMensaje = {mrYes};
        QTest::mouseClick(w->Borrar, Qt::LeftButton);
        quedan[1] = ContarRegistrosLista();
        QTest::mouseClick(w->Regresar, Qt::LeftButton);
    });
    servicios.Registro.clear();
    QTest::mouseClick(f->AbrirLista, Qt::LeftButton);
    EXPECT_EQ(quedan[0], 4);
    EXPECT_EQ(quedan[1], 2);
    ASSERT_EQ(servicios.Registro.size(), 2u);
    for (const std::string& q : servicios.Registro)
        EXPECT_EQ(q.rfind("mensaje: ¿Borrar 2 fichas, de «Pedro» a «Ana»?"_cp, 0), 0u) << q;
    EXPECT_EQ(f->DatosNatales->title(), "Datos Natales /2");
    for (const TRegistroNatal* r = PrimerRegistro; r; r = r->Siguiente) {
        EXPECT_NE(r->Nombre, "Pedro");
        EXPECT_NE(r->Nombre, "Ana");
    }
}

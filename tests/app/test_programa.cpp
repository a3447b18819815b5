// The program from the user's side: a birth record typed into the main
// window, "&Calcular", the design picked from the quick menu; then the page of
// that design drawn on a recording canvas and checked against the chart
// computed from the same record, and saved as BMP and PNG for a person to see.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "astronomy/carga.h"
#include "astronomy/carta.h"
#include "chartdrawing/disenorueda.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/pintorcarta.h"
#include "entorno_programa.h"
#include "foundations/dispositivo.h"
#include "foundations/mapaglifos.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "foundations/utilidades.h"
#include "foundations/ventanas/TAuxMenu.h"
#include "nataldata/conversion.h"
#include "nataldata/ventanas/TGeode.h"
#include "shell/archivobmp.h"
#include "shell/impresion.h"
#include "platform/lienzo_grabador.h"
#include "platform/qt1252.h"
#include "shell/interprete.h"
#include "shell/recalculo.h"
#include "shell/ventanas/TGPSelector.h"

using namespace prueba_programa;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Sun to Pluto by body letter, with the name used in messages.
struct Planeta {
    char letra;
    const char* nombre;
};
constexpr Planeta kPlanetas[] = {{'e', "Sol"},     {'l', "Luna"},    {'h', "Mercurio"}, {'v', "Venus"},
                                 {'m', "Marte"},   {'j', "Jupiter"}, {'s', "Saturno"},  {'u', "Urano"},
                                 {'n', "Neptuno"}, {'p', "Pluton"}};

double Normalizar(double grados) {
    double g = std::fmod(grados, 360.0);
    return g < 0 ? g + 360.0 : g;
}
// a - b folded into -180..180.
double Diferencia(double a, double b) {
    const double d = Normalizar(a - b);
    return d > 180.0 ? d - 360.0 : d;
}

// Reads the figure as the program's painter lays it out: a longitude stands
// at the screen angle 180 + longitude - rotation, counter-clockwise, around
// the wheel's centre.
struct Rueda {
    double cx = 0, cy = 0, rotacion = 0;

    double Radio(double x, double y) const { return std::hypot(x - cx, y - cy); }
    double Longitud(double x, double y) const {
        const double angulo = std::atan2(-(y - cy), x - cx) * 180.0 / kPi;
        return Normalizar(angulo - 180.0 + rotacion);
    }
    // Point at a longitude and radius.
    std::pair<double, double> Punto(double longitud, double r) const {
        const double t = (180.0 + longitud - rotacion) * kPi / 180.0;
        return {cx + r * std::cos(t), cy - r * std::sin(t)};
    }
};

// Centre of a recorded text, with the recording canvas's fixed metrics.
std::pair<double, double> CentroTexto(const LlamadaLienzo& t, const LienzoGrabador& l) {
    const int h = l.AlturaFuente(t.Font);
    const int w = (6 * h * int(t.Texto.size()) + 5) / 10;
    return {t.Args[0] + w / 2.0, t.Args[1] + h / 2.0};
}

// Distance from (px, py) to the segment (ax, ay)-(bx, by).
double DistanciaASegmento(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

struct Segmento {
    double x1, y1, x2, y2;
    int ancho;
};
std::vector<Segmento> Segmentos(const LienzoGrabador& l) {
    std::vector<Segmento> s;
    for (const LlamadaLienzo* op : l.Buscar("LineTo"))
        s.push_back({double(op->Desde.x), double(op->Desde.y), double(op->Args[0]), double(op->Args[1]), op->Pen.Ancho});
    return s;
}


}  // namespace

class Programa : public EntornoPrograma {
protected:
    // The birth record typed field by field, then "&Calcular". With no page
    // design chosen yet the program asks for one: the quick menu first, then
    // the design selector with the designs the menu entry names, confirmed
    // with OK on the row it opens with.
    void CalcularCartaDePrueba() {
        TForm1* f = ventana;
        Teclear(f->Nombre, "Prueba");
        Teclear(f->Fecha, "15/6/1980");
        Teclear(f->Hora, "14:30");
        // Summer time in Madrid: UT is local time less two hours.
        Teclear(f->DifHGMT, "-2:00");
        Teclear(f->Lugar, "Madrid");
        Teclear(f->Latitud, "40:25 N");
        Teclear(f->Longitud, "3:42 W");
        Responder<TAuxMenu>([this](TAuxMenu* m) {
            std::vector<std::string> items;
            for (QRadioButton* b : m->Items()) items.push_back(DeQString(b->text()));
            menuRapido = items;
            ASSERT_FALSE(m->Items().empty());
            QRadioButton* natal = m->Items().front();
            // On the button's mark, where the user clicks.
            QTest::mouseClick(natal, Qt::LeftButton, {}, QPoint(8, natal->height() / 2));
        });
        Responder<TGPSelector>([this](TGPSelector* s) {
            for (int i = 0; i < s->ListBox1->count(); ++i) selector.push_back(DeQString(s->ListBox1->item(i)->text()));
            ASSERT_GT(s->ListBox1->count(), 0);
            // The one design is highlighted: the user presses OK without clicking a row.
            EXPECT_EQ(s->ListBox1->currentRow(), 0);
            QTest::mouseClick(s->BitBtn1, Qt::LeftButton);
        });
        QTest::mouseClick(f->Calcular, Qt::LeftButton);
    }

    // The chart of the current record, computed apart from the page.
    void CargarCartaEsperada() {
        ASSERT_NE(RegistroActual, nullptr);
        std::string error;
        ASSERT_TRUE(CargarCartaDeRegistro(*RegistroActual, carta, &error)) << error;
        for (const Planeta& p : kPlanetas) {
            TPosicion pos;
            ASSERT_TRUE(carta.PosicionPorCodigo(OpcionesCarta, std::string(1, p.letra), pos)) << p.nombre;
            longitudes[p.letra] = pos.Longitud;
        }
        for (int i = 1; i <= 12; ++i) cuspides.push_back(carta.Cuspide(i));
    }

    std::vector<std::string> menuRapido, selector;
    TCarta carta;
    std::map<char, double> longitudes;
    std::vector<double> cuspides;
};

// ---- The record and the chart --------------------------------------------------------------

// Picture programa_ventana.png: the main window with the typed record drawn by the quick menu's first design.
TEST_F(Programa, LaFichaTecleadaSeCalculaConElDisenoDelMenuRapido) {
    CalcularCartaDePrueba();

    // The quick menu of the working folder, then the one design its first entry names.
    // The three chart designs and the research pages' sub-menu.
    ASSERT_EQ(menuRapido.size(), 4u);
    EXPECT_EQ(menuRapido[0], "Carta natal");
    EXPECT_EQ(selector, std::vector<std::string>{" *Carta natal"});
    EXPECT_EQ(TituloDisenoActual, "*Carta natal");
    EXPECT_FALSE(DisenoActual.empty());

    ASSERT_NE(RegistroActual, nullptr);
    const TRegistroNatal& r = *RegistroActual;
    EXPECT_EQ(r.Nombre, "Prueba");
    EXPECT_EQ(r.Fecha, "15/6/1980");
    EXPECT_EQ(r.Hora, "14:30");
    EXPECT_EQ(r.DifGMT, "-2:00");
    EXPECT_EQ(r.Lugar(1).Lugar, "Madrid");
    EXPECT_EQ(r.Lugar(1).Latitud, "40:25 N");
    EXPECT_EQ(r.Lugar(1).Longitud, "3:42 W");
    EXPECT_TRUE(DatosModificados);

    // The chart of the record: 12:30 UT at 40°25' N, 3°42' W. Reference values
    // worked out apart with the low-precision solar formula and the mean
    // sidereal time; a zone read with the wrong sign moves the Sun by 0.16°
    // and the axes by 60°, a west longitude read as east the axes by 7°.
    CargarCartaEsperada();
    EXPECT_NEAR(carta.HusoHorario, -2.0, 1e-9);
    EXPECT_NEAR(carta.Latitud, 40.0 + 25.0 / 60, 1e-9);
    EXPECT_NEAR(carta.Longitud, -(3.0 + 42.0 / 60), 1e-9);
    EXPECT_NEAR(longitudes['e'], 84.543, 0.03);
    EXPECT_NEAR(cuspides[9], 87.931, 0.05);   // midheaven
    EXPECT_NEAR(cuspides[0], 178.205, 0.05);  // ascendant
    EXPECT_TRUE(guionados.Registro.empty()) << guionados.Registro.front();

    // The page reached the screen image.
    const QImage pantalla = ventana->Imagen->grab().toImage().convertToFormat(QImage::Format_RGB32);
    long long tinta = 0;
    for (int y = 0; y < pantalla.height(); ++y)
        for (int x = 0; x < pantalla.width(); ++x)
            if (pantalla.pixel(x, y) != qRgb(255, 255, 255)) ++tinta;
    EXPECT_GT(tinta, pantalla.width() * pantalla.height() / 100);
    EXPECT_TRUE(ventana->grab().save(QString::fromStdString((CarpetaConstruccion() / "programa_ventana.png").string())));

    // The design stays chosen: another "&Calcular" asks nothing, follows the
    // fields and draws anew (the axes move two hours' worth).
    Teclear(ventana->Hora, "16:30");
    QTest::mouseClick(ventana->Calcular, Qt::LeftButton);
    EXPECT_EQ(RegistroActual->Hora, "16:30");
    EXPECT_NE(ventana->Imagen->grab().toImage().convertToFormat(QImage::Format_RGB32), pantalla);
    EXPECT_EQ(TituloDisenoActual, "*Carta natal");
    EXPECT_TRUE(guionados.Registro.empty());
}

// The chart's square takes the room beside the fields, whatever the window's
// size when first shown: no scroll bar while it fits, no empty band below the
// panel, and the chart drawn afterwards fills the same square.
TEST_F(Programa, LaCartaOcupaElSitioDeLaVentana) {
    auto* panel = qobject_cast<QScrollArea*>(ventana->SoportaImagen);
    ASSERT_NE(panel, nullptr);
    const struct {
        const char* caso;
        QSize ventana;  // empty: maximised
    } casos[] = {{"maximised", {}}, {"small", {640, 520}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (!c.ventana.isEmpty()) {
            ventana->showNormal();
            ventana->resize(c.ventana);
            ASSERT_EQ(ventana->size(), c.ventana);
        }
        const QWidget* centro = ventana->centralWidget();
        QCoreApplication::processEvents();  // the scroll bars follow a posted layout
        const QRect sitio = panel->geometry();
        EXPECT_EQ(sitio.right(), centro->width() - 1);
        EXPECT_EQ(sitio.bottom(), centro->height() - 1);
        EXPECT_EQ(ventana->Imagen->width(), std::min(sitio.width(), sitio.height()));
        EXPECT_EQ(ventana->Imagen->height(), ventana->Imagen->width());
        EXPECT_FALSE(panel->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(panel->verticalScrollBar()->isVisible());
    }

    CalcularCartaDePrueba();
    QCoreApplication::processEvents();
    EXPECT_EQ(ventana->Imagen->Mapa()->Ancho(), ventana->Imagen->width());
    EXPECT_FALSE(panel->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(panel->verticalScrollBar()->isVisible());
}

// The shipped natal page draws the wheel the main window asks for: the
// design typed in the wheel-design box, and the synastry wheel when "S" is
// pressed.
TEST_F(Programa, LaPaginaNatalSigueAlCuadroDeDisenoYALaSinastria) {
    CalcularCartaDePrueba();
    ASSERT_EQ(TituloDisenoActual, "*Carta natal");
    auto tipos = [] {
        std::string t;
        for (int i = 1; i <= NumAnillos; ++i) t += AnillosRueda[i].Tipo;
        return t;
    };
    // The box's first design: aspects, zodiac, planets.
    EXPECT_EQ(tipos(), "azp");

    Teclear(ventana->Zodiaco->lineEdit(), "5,3p,2z");
    QTest::keyClick(ventana->Zodiaco->lineEdit(), Qt::Key_Return);
    QTest::mouseClick(ventana->Calcular, Qt::LeftButton);
    EXPECT_EQ(tipos(), "apz");

    // Synastry: the remembered chart in a second planet ring outside the zodiac.
    // Here chart 2 is chart 1 itself, which the drawing says, once.
    RegistroRecordado = RegistroActual;
    QTest::mouseClick(ventana->sinonoff, Qt::LeftButton);
    ASSERT_TRUE(ventana->Sinastra1->isChecked());
    EXPECT_EQ(tipos(), "azpp");
    EXPECT_EQ(AnillosRueda[4].Carta1, 2);
    EXPECT_EQ(guionados.Registro, std::vector<std::string>{"mensaje: " + TextoSinastriaConsigoMisma(*RegistroActual)});
}

// ---- The page, as drawn -------------------------------------------------------------------------

class PaginaGrabada : public Programa {
protected:
    void SetUp() override {
        Programa::SetUp();
        if (HasFatalFailure()) return;
        CalcularCartaDePrueba();
        CargarCartaEsperada();
        DibujarPagina(lienzo, 800);
        rueda = {double(GeometriaFigura.CentroX), double(GeometriaFigura.CentroY), GeometriaFigura.Rotacion};
        segmentos = Segmentos(lienzo);
    }

    // The first text of the face drawn with exactly this text.
    const LlamadaLienzo* Texto(const std::string& cara, const std::string& texto) const {
        for (const LlamadaLienzo* t : lienzo.Buscar("TextOut"))
            if (t->Font.Nombre == cara && t->Texto == texto) return t;
        return nullptr;
    }

    // The part of the middle of the chord between two longitudes at radius r
    // covered by drawn segments lying along it (dashes and dots count by their length).
    double CoberturaCuerda(double l1, double l2, double r) const {
        const auto [ax, ay] = rueda.Punto(l1, r);
        const auto [bx, by] = rueda.Punto(l2, r);
        const double dx = bx - ax, dy = by - ay, largo2 = dx * dx + dy * dy;
        double cubierto = 0;
        for (const Segmento& g : segmentos) {
            if (DistanciaASegmento(g.x1, g.y1, ax, ay, bx, by) > 1.5 ||
                DistanciaASegmento(g.x2, g.y2, ax, ay, bx, by) > 1.5)
                continue;
            double t1 = ((g.x1 - ax) * dx + (g.y1 - ay) * dy) / largo2;
            double t2 = ((g.x2 - ax) * dx + (g.y2 - ay) * dy) / largo2;
            if (t1 > t2) std::swap(t1, t2);
            cubierto += std::max(0.0, std::min(t2, 0.8) - std::max(t1, 0.2));
        }
        return cubierto / 0.6;
    }

    // Radius of the aspect lines' ends: where the segment ends meet the planets' longitudes inside the zodiac ring.
    double RadioAspectos() const {
        std::vector<double> radios;
        for (const Segmento& g : segmentos)
            for (auto [x, y] : {std::pair{g.x1, g.y1}, std::pair{g.x2, g.y2}}) {
                const double r = rueda.Radio(x, y);
                if (r < 20 || r >= GeometriaFigura.RadioInterior) continue;
                for (auto [letra, l] : longitudes)
                    if (std::fabs(Diferencia(rueda.Longitud(x, y), l)) < 0.4) radios.push_back(r);
            }
        if (radios.empty()) return 0;
        std::nth_element(radios.begin(), radios.begin() + radios.size() / 2, radios.end());
        return radios[radios.size() / 2];
    }

    LienzoGrabador lienzo{800, 800, 96};
    Rueda rueda;
    std::vector<Segmento> segmentos;
};

TEST_F(PaginaGrabada, LosDiezPlanetasEnSusLongitudes) {
    // The wheel turns so that the ascendant lies to the left of the centre.
    EXPECT_NEAR(rueda.rotacion, cuspides[0], 1e-6);
    EXPECT_NEAR(rueda.cx, 400, 2);
    EXPECT_NEAR(rueda.cy, 400, 20);
    for (const Planeta& p : kPlanetas) {
        SCOPED_TRACE(p.nombre);
        const LlamadaLienzo* glifo = Texto(FuenteSimbolosActual(), GlifoDeLetra(p.letra));
        ASSERT_NE(glifo, nullptr) << "no glyph drawn";
        const auto [x, y] = CentroTexto(*glifo, lienzo);
        // On the ray of its longitude, or (moved off a cusp's line or a
        // crowd) joined to it by a leader line in its colour from there.
        if (std::fabs(Diferencia(rueda.Longitud(x, y), longitudes[p.letra])) > 1.0) {
            bool guia = false;
            for (const LlamadaLienzo* c : lienzo.Buscar("LineTo"))
                guia = guia || ((c->Pen.Color & 0xFFFFFF) == (glifo->Font.Color & 0xFFFFFF) &&
                                std::fabs(Diferencia(rueda.Longitud(c->Desde.x, c->Desde.y), longitudes[p.letra])) < 0.5);
            EXPECT_TRUE(guia) << "off its longitude by " << Diferencia(rueda.Longitud(x, y), longitudes[p.letra])
                              << " degrees, with no leader line";
        }
        // In the planet ring, outside the zodiac ring, on the page.
        EXPECT_GT(rueda.Radio(x, y), GeometriaFigura.RadioExterior);
        EXPECT_LT(rueda.Radio(x, y), 400);
    }
}

TEST_F(PaginaGrabada, DoceCuspidesCruzanElAnilloDePlanetas) {
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE("cusp " + std::to_string(i + 1));
        bool dibujada = false;
        for (const Segmento& g : segmentos) {
            const double r1 = rueda.Radio(g.x1, g.y1), r2 = rueda.Radio(g.x2, g.y2);
            if (std::fabs(Diferencia(rueda.Longitud(g.x1, g.y1), cuspides[i])) < 0.5 &&
                std::fabs(Diferencia(rueda.Longitud(g.x2, g.y2), cuspides[i])) < 0.5 &&
                std::min(r1, r2) >= GeometriaFigura.RadioExterior - 3 && std::fabs(r2 - r1) > 50)
                dibujada = true;
        }
        EXPECT_TRUE(dibujada);
    }
    // The ascendant at nine o'clock.
    const auto [x, y] = rueda.Punto(cuspides[0], 300);
    EXPECT_NEAR(y, rueda.cy, 0.5);
    EXPECT_LT(x, rueda.cx);
}

TEST_F(PaginaGrabada, AnilloZodiacalConSusDoceSignos) {
    const std::string signos = "^_`abcdefghi";  // the zodiac stamps, Aries first
    const int interior = GeometriaFigura.RadioInterior, exterior = GeometriaFigura.RadioExterior;
    ASSERT_LT(interior, exterior);
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE("sign " + std::to_string(k + 1));
        const LlamadaLienzo* signo = Texto("Wingdings", std::string(1, signos[k]));
        ASSERT_NE(signo, nullptr);
        const auto [x, y] = CentroTexto(*signo, lienzo);
        EXPECT_NEAR(Diferencia(rueda.Longitud(x, y), 30.0 * k + 15.0), 0.0, 1.5);
        EXPECT_GT(rueda.Radio(x, y), interior);
        EXPECT_LT(rueda.Radio(x, y), exterior);
        // The sign's first boundary runs across the ring.
        bool limite = false;
        for (const Segmento& g : segmentos)
            if (std::fabs(Diferencia(rueda.Longitud(g.x1, g.y1), 30.0 * k)) < 0.3 &&
                std::fabs(Diferencia(rueda.Longitud(g.x2, g.y2), 30.0 * k)) < 0.3 &&
                std::fabs(rueda.Radio(g.x2, g.y2) - rueda.Radio(g.x1, g.y1)) > (exterior - interior) / 4.0)
                limite = true;
        EXPECT_TRUE(limite);
    }
}

TEST_F(PaginaGrabada, LineasDeAspectoSoloEntreAspectos) {
    const double ra = RadioAspectos();
    ASSERT_GT(ra, 0.5 * GeometriaFigura.RadioInterior);
    // The classic model shown in the main window: angles and orbs. Tight
    // sextiles, squares, trines and oppositions are drawn whatever the line
    // style; pairs more than a degree outside every orb are not.
    struct Aspecto {
        double angulo, orbe;
    };
    const Aspecto clasico[] = {{0, 10}, {30, 2}, {45, 3}, {60, 5}, {90, 8}, {120, 8}, {135, 3}, {150, 2}, {180, 10}};
    int conLinea = 0, sinLinea = 0;
    for (auto [a, la] : longitudes)
        for (auto [b, lb] : longitudes) {
            if (a >= b) continue;
            const double separacion = std::fabs(Diferencia(la, lb));
            bool mayor = false, ninguno = true;
            for (const Aspecto& x : clasico) {
                const double d = std::fabs(separacion - x.angulo);
                if (x.angulo >= 60 && x.angulo != 135 && x.angulo != 150 && d <= 2.0) mayor = true;
                if (d <= x.orbe + 1.0) ninguno = false;
            }
            if (!mayor && !ninguno) continue;
            SCOPED_TRACE(std::string(1, a) + b + " apart " + std::to_string(separacion));
            const double cobertura = CoberturaCuerda(la, lb, ra);
            if (mayor) {
                ++conLinea;
                EXPECT_GT(cobertura, 0.4);
            } else {
                ++sinLinea;
                EXPECT_LT(cobertura, 0.25);
            }
        }
    // This chart has both kinds (Mercury and Pluto square within 0.1°, Saturn and Neptune within 0.5°).
    EXPECT_GE(conLinea, 2);
    EXPECT_GE(sinLinea, 5);
}

TEST_F(PaginaGrabada, DatosDelSujetoEnLaPagina) {
    const std::vector<std::string> textos = lienzo.Textos();
    auto contiene = [&](const std::string& buscado) {
        return std::any_of(textos.begin(), textos.end(),
                           [&](const std::string& t) { return t.find(buscado) != std::string::npos; });
    };
    for (const char* t : {"Prueba", "15/6/1980", "14:30", "(-2:00)", "Madrid", "40:25 N", "3:42 W"})
        EXPECT_TRUE(contiene(t)) << t;
    // The axes in the figure's text column, read from the same chart.
    EXPECT_TRUE(contiene("As Vir")) << "ascendant " << cuspides[0];
    EXPECT_TRUE(contiene("MC Gem")) << "midheaven " << cuspides[9];
    // Everything on the page.
    for (const LlamadaLienzo* t : lienzo.Buscar("TextOut")) {
        if (t->Texto.find_first_not_of(' ') == std::string::npos) continue;
        if (t->Font.Nombre == "Arial" && t->Args[1] < 0) continue;  // the time stamp lives in the top margin
        EXPECT_GE(t->Args[0], 0) << t->Texto;
        EXPECT_LT(t->Args[0], 800) << t->Texto;
        EXPECT_GE(t->Args[1], 0) << t->Texto;
        EXPECT_LT(t->Args[1], 800) << t->Texto;
    }
}

// ---- The page as files --------------------------------------------------------------------------

// Picture programa_carta_natal.png: the natal page of the test record in colour, 800 pixels a side.
TEST_F(PaginaGrabada, PaginaGuardadaComoBMPyPNG) {
    auto mapa = CrearLienzoImagen(800, 800, 96);
    ASSERT_NE(mapa, nullptr);
    // In colour, as when the archive question is answered so.
    const auto modo = ModoColorArchivo;
    ModoColorArchivo = 2;
    DibujarPagina(*mapa, 800);
    ModoColorArchivo = modo;
    const fs::path bmp = CarpetaConstruccion() / "programa_carta_natal.bmp";
    const fs::path png = CarpetaConstruccion() / "programa_carta_natal.png";
    ASSERT_TRUE(mapa->GuardarBMP(bmp.string(), false));
    ASSERT_TRUE(mapa->GuardarPNG(png.string()));
    // 24-bit rows of 2400 bytes after the 54-byte headers.
    EXPECT_EQ(fs::file_size(bmp), 54u + 800u * 800u * 3u);

    for (const fs::path& ruta : {bmp, png}) {
        SCOPED_TRACE(ruta.filename().string());
        QImage imagen;
        ASSERT_TRUE(imagen.load(QString::fromStdString(ruta.string())));
        EXPECT_EQ(imagen.size(), QSize(800, 800));
        imagen = imagen.convertToFormat(QImage::Format_RGB32);
        auto entintado = [&](double cx, double cy, int lado) {
            for (int y = int(cy) - lado; y <= int(cy) + lado; ++y)
                for (int x = int(cx) - lado; x <= int(cx) + lado; ++x)
                    if (imagen.valid(x, y) && qGray(imagen.pixel(x, y)) < 235) return true;
            return false;
        };
        // Each planet glyph on its longitude's ray in the planet ring (how far
        // out a crowded one goes depends on the metrics of the real fonts).
        for (const Planeta& p : kPlanetas) {
            bool tinta = false;
            for (int r = GeometriaFigura.RadioExterior + 6; r < 396 && !tinta; ++r) {
                const auto [x, y] = rueda.Punto(longitudes[p.letra], r);
                tinta = entintado(x, y, 3);
            }
            EXPECT_TRUE(tinta) << p.nombre;
        }
        // The bottom right corner of the page stays empty.
        EXPECT_FALSE(entintado(790, 790, 5));
    }
}

// ---- Line weights on every target ---------------------------------------------------------------

// Aspect lines weigh the same against the wheel on screen, on paper and in an
// archived bitmap: the heaviest chord inside the zodiac ring, as a part of the
// ring's inner radius.
TEST_F(PaginaGrabada, LineasDeAspectoPesanLoMismoEnPantallaPapelYArchivo) {
    struct Destino {
        const char* que;
        int ancho, alto, ppp;
        int tipo;  // 0 screen, 1 printer, 2 bitmap
    };
    const Destino destinos[] = {
        {"pantalla", 900, 900, 96, 0},
        {"papel A4 a 1200 ppp", 9917, 14033, 1200, 1},
        {"archivo 1500x1500 a 150 ppp", 1500, 1500, 150, 2},
    };
    std::vector<double> pesos;
    for (const Destino& d : destinos) {
        LienzoGrabador l(d.ancho, d.alto, d.ppp);
        TDispositivo dispositivo;
        if (d.tipo == 0) PrepararDispositivoPantalla(dispositivo, l, d.ancho);
        else if (d.tipo == 1) PrepararImpresora(dispositivo, l, false);
        else PrepararDispositivoMapaBits(dispositivo, l, d.ancho, d.alto, d.ppp);
        const TDispositivo antes = DispositivoActual;
        DispositivoActual = dispositivo;
        DibujarPaginaActual();
        DispositivoActual = antes;
        const Rueda r{double(GeometriaFigura.CentroX), double(GeometriaFigura.CentroY), GeometriaFigura.Rotacion};
        const double interior = GeometriaFigura.RadioInterior;
        int mas = 0;
        for (const Segmento& s : Segmentos(l))
            if (r.Radio(s.x1, s.y1) < 0.95 * interior && r.Radio(s.x2, s.y2) < 0.95 * interior)
                mas = std::max(mas, s.ancho);
        ASSERT_GT(mas, 0) << d.que;
        pesos.push_back(mas / interior);
    }
    // On paper they came out 2.3 times heavier than on screen (24 pixels at 1200 dots per inch).
    // Screen and bitmap keep whole pixels (2 here), so some rounding remains; the
    // printer's finer pen draws them a little lighter.
    for (std::size_t i = 1; i < pesos.size(); ++i) {
        EXPECT_LT(pesos[i], 2.0 * pesos[0]) << destinos[i].que;
        EXPECT_GT(pesos[i], 0.4 * pesos[0]) << destinos[i].que;
    }
}

// ---- Where the program writes -------------------------------------------------------------------

// Picture programa_archivo_1500.png: the natal page archived as a 1500-pixel black-and-white BMP (the start
// colour mode), lines and texts black, fills as dot densities.
// A system-wide install: the program's folder is only read. The place tree,
// the model lists, the printed page and the archived bitmap all end up in the
// working folder, and the archived and printed pages carry no stray stamp.
TEST_F(Programa, TodoLoEscritoVaALaCarpetaDeTrabajo) {
    CalcularCartaDePrueba();
    std::set<std::string> antes;
    for (const auto& e : fs::directory_iterator(datos)) antes.insert(e.path().filename().string());
    fs::permissions(datos, fs::perms::owner_read | fs::perms::owner_exec);

    // The place picker builds its tree on first use.
    ASSERT_NE(Geode, nullptr);
    Geode->Preparar("Madrid");
    EXPECT_TRUE(fs::is_regular_file(trabajo / "geo.tre"));
    EXPECT_TRUE(fs::is_regular_file(trabajo / "geo.pai"));

    // A wheel design typed into its box is added to the user's list.
    ventana->Zodiaco->setEditText("4,1,2/1");
    ConfirmarModeloLista(ControlPrincipal::Zodiaco);
    std::string lista;
    ASSERT_TRUE(LeerArchivo(trabajo / "zmodels.txt", lista));
    EXPECT_NE(lista.find("4,1,2/1"), std::string::npos);

    // The page archived as a 1500 x 1500 bitmap and printed to PDF.
    const fs::path bmp = trabajo / "pagina.bmp";
    ArchivarDibujoBMP(bmp.string(), 1500, 1500, 150);
    OpcionesImpresora.AArchivoPDF = true;
    OpcionesImpresora.ArchivoPDF = (trabajo / "pagina.pdf").string();
    ImprimirPagina();
    EXPECT_GT(fs::file_size(trabajo / "pagina.pdf"), 1000u);

    fs::permissions(datos, fs::perms::owner_all);
    std::set<std::string> despues;
    for (const auto& e : fs::directory_iterator(datos)) despues.insert(e.path().filename().string());
    EXPECT_EQ(despues, antes) << "something was written into the program's folder";

    // No green stamp in the top-left corner of the archived page (it read "22", cut by the edge).
    QImage imagen;
    ASSERT_TRUE(imagen.load(QString::fromStdString(bmp.string())));
    imagen.save(QString::fromStdString((CarpetaConstruccion() / "programa_archivo_1500.png").string()));
    int verdes = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            const QRgb p = imagen.pixel(x, y);
            if (qGreen(p) > 100 && qRed(p) < 100 && qBlue(p) < 100) ++verdes;
        }
    EXPECT_EQ(verdes, 0);
    fs::copy_file(trabajo / "pagina.pdf", CarpetaConstruccion() / "programa_pagina.pdf",
                  fs::copy_options::overwrite_existing);
}

// The start-up's listings and batch files with nothing in them are not
// written (they would only clutter the folder the user opens files from), and
// those an earlier run left, empty or with its old lines, are removed: the
// folder holds them before the program starts, and nothing is there to list.
class ProgramaConListadosViejos : public Programa {
protected:
    static constexpr const char* Rehechos[] = {"gmoun.bat", "packer.bat", "unpacker.bat", "zil.ssn"};
    void PrepararTrabajo() override {
        bool vacio = true;
        for (const char* nombre : Rehechos) {
            ASSERT_TRUE(EscribirArchivoSeguro(trabajo / nombre, vacio ? "" : "listado viejo\r\n"));
            vacio = !vacio;
        }
    }
};

TEST_F(ProgramaConListadosViejos, ElArranqueNoDejaListadosVacios) {
    for (const char* nombre : Rehechos) EXPECT_FALSE(fs::exists(trabajo / nombre)) << nombre;
    // Written by no step of the start: never left there empty.
    EXPECT_FALSE(fs::exists(trabajo / "mondo.sta") && fs::file_size(trabajo / "mondo.sta") == 0);
}

// The ".dat" files a new working folder holds after the start (shipped and
// written by it) are left out of the natal-data dialogs exactly when no line
// of them is a natal record: the two-body table and the sunspot series go,
// the earthquakes the start turns into natal records stay.
TEST_F(Programa, LosDialogosNatalesDejanFueraLosDatDelProgramaSinFichas) {
    std::set<std::string> ocultos;
    for (const std::string& n : ArchivosNoNatales()) ocultos.insert(MayusculasSinAcentos(n));
    std::map<std::string, bool> vistos;  // name -> left out
    for (const auto& e : fs::directory_iterator(trabajo)) {
        const std::string nombre = e.path().filename().string();
        if (!e.is_regular_file() || MayusculasSinAcentos(e.path().extension().string()) != ".DAT") continue;
        bool fichas = false;
        for (const std::string& linea : LineasDe(e.path())) fichas |= linea.rfind("\\A>", 0) == 0;
        const bool fuera = ocultos.count(MayusculasSinAcentos(nombre)) > 0;
        EXPECT_EQ(fuera, !fichas) << nombre;
        vistos[nombre] = fuera;
    }
    EXPECT_EQ(vistos, (std::map<std::string, bool>{{"JupTie.dat", true}, {"dayssn2.dat", true}, {"qANSS6p5.dat", false}}));
}

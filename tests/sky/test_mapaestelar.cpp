// The star map of the chart wheel: the projection, the star discs and their
// colours, the mansion table, the grid, the planets, and the shipped star
// model drawn into the ring of a wheel (radii 300 to 380 pixels).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>

#include "astronomy/carta.h"
#include "astronomy/esfera.h"
#include "astronomy/estrellas.h"
#include "astronomy/mansiones.h"
#include "chartdrawing/anillospuntos.h"
#include "chartdrawing/enlaces.h"
#include "entorno_cielo.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "foundations/textoopciones.h"
#include "foundations/vectores.h"
#include "platform/lienzo_grabador.h"
#include "platform/fabricalienzos.h"
#include "sky/mapaestelar.h"
#include "tests/comun/textoslegibles.h"

using namespace pruebas_cielo;

namespace {

constexpr double kGrado = std::numbers::pi / 180.0;
// The sidereal offset at which P = 0: catalogue longitudes are drawn as they stand.
constexpr double kSinPrecesion = 23.8767;

// Right ascension and declination of an ecliptic point at the star readers' obliquity.
std::pair<double, double> Ecuatoriales(double lambda, double beta) {
    const double antes = OblicuidadVigente;
    OblicuidadVigente = OblicuidadEstrellas;
    double a = 0, d = 0;
    EclipticasAEcuatoriales(a, d, lambda, beta);
    OblicuidadVigente = antes;
    return {a, d};
}

// A star-model line at an ecliptic position, in the "r" form the model uses.
std::string LineaModelo(const std::string& id, const std::string& nombre, double lambda, double beta,
                        double magnitud) {
    const auto [a, d] = Ecuatoriales(lambda, beta);
    const double h = a / 15.0;
    const int hh = int(h), mm = int((h - hh) * 60);
    const double ss = ((h - hh) * 60 - mm) * 60;
    const double ad = std::fabs(d);
    const int dg = int(ad), dm = int((ad - dg) * 60);
    const int ds = int(std::lround(((ad - dg) * 60 - dm) * 60));
    char buf[200];
    std::snprintf(buf, sizeof buf, "*%s;%s;%02d:%02d:%04.1f;r%s%02d:%02d:%02d;A0|V;%.2f;1;<0,1,1>;;2000", id.c_str(),
                  nombre.c_str(), hh, mm, ss, d < 0 ? "-" : "", dg, dm, ds, magnitud);
    return buf;
}

struct Disco {
    int x, y, r;
    TColor relleno, borde;
};
std::vector<Disco> Discos(const LienzoGrabador& l) {
    std::vector<Disco> v;
    for (const LlamadaLienzo* e : l.Buscar("Ellipse"))
        if (e->Brush.Estilo != EstiloBrocha::Clara)  // the open circles are the ecliptic band's edges
            v.push_back({(e->Args[0] + e->Args[2]) / 2, (e->Args[1] + e->Args[3]) / 2, (e->Args[2] - e->Args[0]) / 2,
                     e->Brush.Color, e->Pen.Color});
    return v;
}
std::vector<Disco> DiscosEn(const LienzoGrabador& l, int x, int y, double tolerancia) {
    std::vector<Disco> v;
    for (const Disco& d : Discos(l))
        if (std::hypot(d.x - x, d.y - y) <= tolerancia) v.push_back(d);
    return v;
}

}  // namespace

class MapaEstelar : public EntornoCielo {
protected:
    void SetUp() override {
        EntornoCielo::SetUp();
        dispositivoAntes_ = DispositivoActual;
        Preparar(1000, 300);
        carta.FijarFechaNumeros(2000, 1, 1, 12, 0, 0, 0.0);
        carta.FijarLugar(0.0, 40.0 + 25.0 / 60.0, -(3.0 + 42.0 / 60.0));
    }
    void TearDown() override {
        DispositivoActual = dispositivoAntes_;
        EntornoCielo::TearDown();
    }

    void Preparar(int lado, int ppp) {
        lienzo = LienzoGrabador(lado, lado, ppp);
        d = TDispositivo{};
        d.Lienzo = &lienzo;
        d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = ppp;
        d.Ancho = d.Alto = lado;
        d.ModoColor = 2;
        DispositivoActual = d;
    }

    void Dibujar(double referencia = 0.0) {
        DibujarMapaEstelar(d, carta, referencia, cx, cy, ri, re, carta.Dia, kSinPrecesion, LimiteLatitudEstrellas,
                           LimiteMagnitudEstrellas, IndiceMaximoConstelacion, LetrasZodiaco);
    }
    TProyeccionEstelar Proyeccion(double referencia = 0.0) const {
        return PrepararProyeccionEstelar(referencia, cx, cy, ri, re, kSinPrecesion);
    }
    TPuntoEstelar En(const TProyeccionEstelar& p, double lambda, double beta) const {
        const auto [a, dd] = Ecuatoriales(lambda, beta);
        OblicuidadVigente = OblicuidadEstrellas;
        return ProyectarEstelar(p, a, dd);
    }

    LienzoGrabador lienzo;
    TDispositivo d;
    TCarta carta;
    double cx = 500, cy = 500, ri = 300, re = 460;

private:
    TDispositivo dispositivoAntes_;
};

// ---- The projection ----------------------------------------------------------------------------

TEST_F(MapaEstelar, ProyeccionEnElAnillo) {
    const TProyeccionEstelar p = Proyeccion();
    // Latitude "SBN" (-5) lies on the circle through the middle of the ring.
    for (double lambda : {0.0, 77.0, 200.0}) EXPECT_NEAR(En(p, lambda, -5.0).Radio, 380.0, 1e-6) << lambda;

    // The reference longitude lies left of the centre; longitudes grow counter-clockwise.
    const TPuntoEstelar izquierda = En(p, 0, 0), abajo = En(p, 90, 0), derecha = En(p, 180, 0);
    EXPECT_LT(izquierda.X, 500);
    EXPECT_EQ(izquierda.Y, 500);
    EXPECT_EQ(abajo.X, 500);
    EXPECT_GT(abajo.Y, 500);
    EXPECT_GT(derecha.X, 500);
    EXPECT_TRUE(izquierda.Visible);

    // The south pole at the centre; the north pole at infinity: not visible,
    // and no overflow when it is rounded to pixels. (The ecliptic poles lie at
    // right ascension 90 and 270, declination -+(90 - obliquity).)
    const double e = OblicuidadEstrellas;
    auto polo = [&](const TProyeccionEstelar& q, bool norte) {
        OblicuidadVigente = e;
        return norte ? ProyectarEstelar(q, 270, 90 - e) : ProyectarEstelar(q, 90, e - 90);
    };
    EXPECT_NEAR(polo(p, false).Radio, 0.0, 1e-5);
    EXPECT_FALSE(polo(p, true).Visible);
    EXPECT_FALSE(polo(p, true).Finito);

    AnadirLineaParametro("1", "FlipNorth");
    const TProyeccionEstelar girada = Proyeccion();
    EXPECT_NEAR(polo(girada, true).Radio, 0.0, 1e-5);
    EXPECT_FALSE(polo(girada, false).Finito);
    EXPECT_NEAR(En(girada, 40, 5.0).Radio, 380.0, 1e-6);

    AnadirLineaParametro("1", "zoom=2");
    EXPECT_NEAR(En(Proyeccion(), 40, -5.0).Radio, 760.0, 1e-6);
}

TEST_F(MapaEstelar, AscendenteYSemidiametro) {
    struct Caso {
        const char* opcion;
        double izquierda;  // the longitude drawn left of the centre
    } casos[] = {{"", 0.0}, {"ascendente=CycleLen", 12.0}, {"ascendente=30", 0.0}, {"ascendente=CycleLen2", 0.0}};
    for (const Caso& c : casos) {
        VaciarParametros();
        if (*c.opcion) AnadirLineaParametro("1", c.opcion);
        const TPuntoEstelar q = En(Proyeccion(), c.izquierda, 0);
        EXPECT_EQ(q.Y, 500) << c.opcion;
        EXPECT_LT(q.X, 500) << c.opcion;
    }

    // An "SBN" of +-90 has no finite scale: the default -5 is taken.
    const double escala = Proyeccion().Escala;
    for (double sbn : {90.0, -90.0}) {
        SemidiametroZodiaco = sbn;
        EXPECT_DOUBLE_EQ(Proyeccion().Escala, escala) << sbn;
        EXPECT_NEAR(En(Proyeccion(), 10, -5).Radio, 380.0, 1e-6);
    }
    SemidiametroZodiaco = 0.0;
    EXPECT_NEAR(En(Proyeccion(), 10, 0).Radio, 380.0, 1e-6);
}

// ---- Stars ---------------------------------------------------------------------------------------

TEST_F(MapaEstelar, DiscosDeEstrellasConLosValoresPorDefecto) {
    // "CON" "/z/b/s4.0", "SDI" 1.25, "BST" 6, 300 pixels per inch.
    ASSERT_EQ(SeleccionEstrellas, "/z/b/s4.0");
    Escribir("starsNEW.mod", Lineas({
                                 LineaModelo("Leo 1", "Lejos", 130, -8, 1.0),       // off the latitude limit
                                 LineaModelo("Leo 2", "Cerca", 145, -3, 3.0),       // near the ecliptic
                                 LineaModelo("Vir 3", "Debil", 190, 1, 8.5),        // fainter than 8
                                 LineaModelo("Ori 4", "Fuera", 85, -10, 1.0),       // not in the list
                                 LineaModelo("Leo 5", "Exterior", 150, 30, 1.0),    // outside the ring
                             }));
    const double antes = 21.5;
    OblicuidadVigente = antes;
    Dibujar();
    EXPECT_EQ(OblicuidadVigente, antes);

    const TProyeccionEstelar p = Proyeccion();
    const TColor base = ColorDeDispositivo(ColorHsb(240, 1, 0.25));
    const TColor leo = ColorDeDispositivo(ColorHsb(120, 0.5, 1));  // k = 5, odd, halved saturation

    const TPuntoEstelar lejos = En(p, 130, -8);
    const auto a = DiscosEn(lienzo, lejos.X, lejos.Y, 1.5);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].r, 8);
    EXPECT_EQ(a[0].relleno, base);
    EXPECT_EQ(a[0].borde, base);
    EXPECT_EQ(a[1].r, 30);
    EXPECT_EQ(a[1].relleno, leo);
    EXPECT_EQ(a[1].borde, ColorDeDispositivo(0));  // black outline with "/b"

    // Within the latitude limit the base disc grows by one magnitude: (8 - 3) x 1.25.
    const TPuntoEstelar cerca = En(p, 145, -3);
    const auto b = DiscosEn(lienzo, cerca.X, cerca.Y, 1.5);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].r, 6);
    EXPECT_EQ(b[1].r, 20);

    // Radius 0: nothing drawn.
    const TPuntoEstelar debil = En(p, 190, 1);
    EXPECT_TRUE(debil.Visible);
    EXPECT_TRUE(DiscosEn(lienzo, debil.X, debil.Y, 3).empty());

    const TPuntoEstelar ori = En(p, 85, -10);
    const auto c = DiscosEn(lienzo, ori.X, ori.Y, 1.5);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].r, 8);

    EXPECT_FALSE(En(p, 150, 30).Visible);
    EXPECT_EQ(Discos(lienzo).size(), 5u);
    // The brush is left white.
    EXPECT_EQ(lienzo.Brush.Color, 0xFFFFFFu);
}

TEST_F(MapaEstelar, ColoresDeConstelacionYDeMansion) {
    Escribir("starsNEW.mod", Lineas({
                                 LineaModelo("Gem 9", "Gemelo", 100, -8, 1.0),  // k = 3
                                 LineaModelo("Cnc 9", "Cangrejo", 120, -8, 1.0),  // k = 4
                                 LineaModelo("Vir 1", "Espiga", 200, -8, 1.0),  // mansion 11
                                 LineaModelo("Tau 7", "Pleyade", 60, -8, 1.0),  // mansion 28
                                 LineaModelo("Leo 5", "Leon", 140, -8, 1.0),    // mansion 6
                             }));
    const TProyeccionEstelar p = Proyeccion();
    auto coloreado = [&](double lambda) {
        const TPuntoEstelar q = En(p, lambda, -8);
        const auto v = DiscosEn(lienzo, q.X, q.Y, 1.5);
        return v.size() == 2 ? v[1] : Disco{0, 0, -1, 0, 0};
    };

    // Full saturation without "/b", "/3" for the size; k = 3 keeps a black outline.
    SeleccionEstrellas = "/z/3";
    Dibujar();
    EXPECT_EQ(coloreado(100).relleno, ColorDeDispositivo(ColorHsb(60, 1, 1)));
    EXPECT_EQ(coloreado(100).borde, ColorDeDispositivo(0));
    EXPECT_EQ(coloreado(100).r, 22);  // 1.25 x 3 x 6 = 22.5, halves to even
    EXPECT_EQ(coloreado(120).relleno, ColorDeDispositivo(ColorHsb(270, 1, 1)));
    EXPECT_EQ(coloreado(120).borde, coloreado(120).relleno);

    // A constellation written in "CON" itself is k = 13.
    lienzo.Limpiar();
    SeleccionEstrellas = "/zx/Gem";
    Dibujar();
    EXPECT_EQ(coloreado(100).relleno, ColorDeDispositivo(ColorHsb(0, 1, 1)));
    EXPECT_EQ(coloreado(100).r, 15);  // "/zx": size factor 2

    // Without "/z" the lunar mansions of the table mark their stars.
    lienzo.Limpiar();
    SeleccionEstrellas = "";
    Dibujar();
    EXPECT_EQ(coloreado(200).relleno, ColorDeDispositivo(ColorHsb(120, 1, 1)));
    EXPECT_EQ(coloreado(200).r, 14);  // 1.25 x 11
    EXPECT_EQ(coloreado(60).relleno, ColorDeDispositivo(ColorHsb(300, 1, 1)));
    EXPECT_EQ(coloreado(140).relleno, ColorDeDispositivo(ColorHsb(210, 1, 1)));
    EXPECT_EQ(coloreado(100).r, -1);  // Gem 9 is in no mansion
}

TEST_F(MapaEstelar, ColoresDeLasMansionesLunares) {
    // "/zmb": the Arabic mansions with their starting longitudes. A star a
    // mansion lists takes that mansion's colour; any other star the colour
    // of its degree, alternating from mansion to mansion.
    const auto porLongitud = MansionesPorLongitud;
    const auto numero = NumMansionesLongitud;
    const double ayanamsa = AyanamsaMansiones;
    CarpetaDatos = std::string(CARTABEL_DATA_DIR) + "/";
    CargarCatalogoPrincipal();
    ASSERT_EQ(NumMansionesLongitud, 28);
    TBuferConjunto mansiones;
    GenerarPuntosGenericos(mansiones, 'b', kSinPrecesion);
    auto mitad = [&](int j) {  // the middle of mansion j (1..28)
        const double a = mansiones.Puntos[std::size_t(j - 1)].Longitud, b = mansiones.Puntos[std::size_t(j)].Longitud;
        return NormalizarGrados(a + NormalizarGrados(b - a) / 2);
    };
    const double l1 = mitad(1), l2 = mitad(2);
    Escribir("starsNEW.mod", Lineas({
                                 LineaModelo("Vir 67", "Spica", 203.8414, -2.0543, 1.0),
                                 LineaModelo("Leo 99", "Nadie", l1, -8, 1.0),
                                 LineaModelo("Leo 98", "Nadie", l2, -8, 1.0),
                             }));
    SeleccionEstrellas = "/z/zmb";
    Dibujar();
    MansionesPorLongitud = porLongitud;
    NumMansionesLongitud = numero;
    AyanamsaMansiones = ayanamsa;

    const TProyeccionEstelar p = Proyeccion();
    auto coloreado = [&](double lambda, double beta) {
        const TPuntoEstelar q = En(p, lambda, beta);
        const auto v = DiscosEn(lienzo, q.X, q.Y, 1.5);
        return v.size() == 2 ? v[1] : Disco{0, 0, -1, 0, 0};
    };
    // Spica, principal star of al-Simak, the 14th (even) mansion.
    const Disco spica = coloreado(203.8414, -2.0543);
    EXPECT_EQ(spica.relleno, ColorDeDispositivo(ColorHsb(240, 1, 1)));
    EXPECT_EQ(spica.borde, ColorDeDispositivo(0));
    EXPECT_EQ(spica.r, 15);
    EXPECT_EQ(coloreado(l1, -8).relleno, ColorDeDispositivo(ColorHsb(60, 0.4, 1)));
    EXPECT_EQ(coloreado(l2, -8).relleno, ColorDeDispositivo(ColorHsb(180, 0.2, 1)));
    EXPECT_EQ(coloreado(l2, -8).borde, ColorDeDispositivo(0));
}

TEST(TablaMansiones, MansionPorConstelacionYNumero) {
    const TTablaMansionesConstelacion& t = TablaMansionesConstelacion();
    EXPECT_EQ(t.Entradas.size(), 30u);
    EXPECT_EQ(t.Codigos, " TAU ORI GEM CNC LEO VIR LIB SCO SGR CAP AQR PSC ARI ");
    struct Caso {
        const char* constelacion;
        int numero, mansion;
    } casos[] = {{"Tau", 1, 1},  {"TAU", 7, 28}, {"Ori", 21, 2}, {"Cnc", 5, 5},  {"Cnc", 6, 0},  {"Leo", 5, 6},
                 {"Cap", 11, 21}, {"Aqr", 14, 21}, {"Ari", 6, 27}, {"Vir", 104, 0}, {"Vir", -1, 0}, {"Ori", 0, 0},
                 {"Hya", 1, 0},  {"", 1, 0}};
    for (const Caso& c : casos) {
        TEstrellaYale e;
        e.Constelacion = c.constelacion;
        e.NumeroEnConstelacion = c.numero;
        EXPECT_EQ(MansionDeEstrella(e), c.mansion) << c.constelacion << " " << c.numero;
    }
    EXPECT_DOUBLE_EQ(NumeroTrasClave("/z/b/s4.0", 7, 1.0), 4.0);
    EXPECT_DOUBLE_EQ(NumeroTrasClave("/z/s/b", 5, 1.0), 1.0);
    EXPECT_DOUBLE_EQ(NumeroTrasClave("/s2.5e1x", 3, 1.0), 25.0);
    EXPECT_DOUBLE_EQ(NumeroTrasClave("/s", 3, 7.0), 7.0);
}

// ---- Grid, band and planets ---------------------------------------------------------------------

TEST_F(MapaEstelar, RejillaEcuatorialDeDoceCirculosHorarios) {
    // Projected in right ascension and declination, the hour circles are rays
    // from the centre and the equator a circle of radius 2R.
    OpcionesCarta.Modo = 1;
    SeleccionEstrellas = "/e";
    ri = 0;
    re = 440;
    Preparar(1000, 96);
    Dibujar();
    const double ecuador = 2 * Proyeccion().Escala;
    const TColor rojo = ColorDeDispositivo(ColorHsb(0, 1, 1));
    std::map<int, int> porRayo;
    int enEcuador = 0, otros = 0;
    for (const LlamadaLienzo* s : lienzo.Buscar("LineTo")) {
        ASSERT_EQ(s->Pen.Color, rojo);
        const double x1 = s->Desde.x - cx, y1 = cy - s->Desde.y, x2 = s->Args[0] - cx, y2 = cy - s->Args[1];
        const double r1 = std::hypot(x1, y1), r2 = std::hypot(x2, y2);
        EXPECT_LE(std::abs(x2 - x1) + std::abs(y2 - y1), 60);
        if (std::fabs(r1 - ecuador) < 1.5 && std::fabs(r2 - ecuador) < 1.5) {
            ++enEcuador;
            continue;
        }
        if (std::min(r1, r2) < 100) continue;  // nearer the centre pixels blur the angle
        // The ray of right ascension a is drawn at the screen angle a + 180.
        const double angulo = std::fmod(std::atan2(y1, x1) / kGrado + 180.0 + 360.0, 360.0);
        const int rayo = int(std::lround(angulo / 30.0)) % 12;
        const double fuera = std::fabs(std::remainder(angulo - rayo * 30.0, 360.0));
        if (fuera < 0.5)
            ++porRayo[rayo];
        else
            ++otros;
    }
    EXPECT_EQ(otros, 0);
    EXPECT_EQ(porRayo.size(), 12u);
    for (auto [rayo, n] : porRayo) EXPECT_GT(n, 20) << rayo;
    EXPECT_GT(enEcuador, 600);

    // The ecliptic band shares the zodiac ring with the sign glyphs and degrees: only its two edges are
    // drawn, open circles about the centre inside the ring, and nothing filled hides the ring.
    EXPECT_EQ(lienzo.Contar("Polygon"), 0);
    int bordes = 0;
    for (const LlamadaLienzo* e : lienzo.Buscar("Ellipse")) {
        if (e->Brush.Estilo != EstiloBrocha::Clara) continue;
        if ((e->Args[0] + e->Args[2]) / 2 != cx || (e->Args[1] + e->Args[3]) / 2 != cy) continue;
        const double r = (e->Args[2] - e->Args[0]) / 2.0;
        EXPECT_GE(r, ri - 1);
        EXPECT_LE(r, re + 1);
        ++bordes;
    }
    EXPECT_EQ(bordes, 2);
}

TEST_F(MapaEstelar, SemicirculosPorLosPolosDelHorizonte) {
    SeleccionEstrellas = "";
    CicloProfecciones = 4;
    Preparar(1000, 96);
    Dibujar();
    // Four half great circles, each at most 361 points: segments drawn, all short.
    const auto segmentos = lienzo.Buscar("LineTo");
    EXPECT_GT(segmentos.size(), 50u);
    EXPECT_LE(segmentos.size(), 4u * 360u);
    for (const LlamadaLienzo* s : segmentos) {
        EXPECT_LE(std::abs(s->Args[0] - s->Desde.x) + std::abs(s->Args[1] - s->Desde.y), 60);
        for (auto [x, y] : {std::pair{s->Desde.x, s->Desde.y}, std::pair{s->Args[0], s->Args[1]}}) {
            const double r = std::hypot(x - cx, y - cy);
            EXPECT_GE(r, ri - 1);
            EXPECT_LE(r, re + 1);
        }
    }
}

TEST_F(MapaEstelar, PlanetasConSusGlifos) {
    Fondos = "medioP";
    DominiosArmonicos = "elhvmjs";
    Dibujar();
    const int r = DecimasMmAPixeles(9);
    int blancos = 0;
    for (const Disco& x : Discos(lienzo))
        if (x.relleno == ColorDeDispositivo(0xFFFFFF) && x.r == r) ++blancos;
    EXPECT_EQ(blancos, 7);
    int glifos = 0;
    for (const LlamadaLienzo* t : lienzo.Buscar("TextOut"))
        if (t->Font.Nombre == FuenteSimbolosActual() && t->Font.Negrita && t->Fondo == ModoFondo::Transparente) ++glifos;
    EXPECT_EQ(glifos, 7);

    // The Sun's disc where its longitude projects (P = 0 here).
    TPosicion sol;
    ASSERT_TRUE(carta.PosicionConCodigo(OpcionesCarta, "e", sol));
    const TPuntoEstelar q = En(Proyeccion(), sol.Longitud, sol.Latitud);
    EXPECT_EQ(DiscosEn(lienzo, q.X, q.Y, 1.5).size(), 1u);

    // A wheel without a zodiac ring: nothing at all, not even at the centre.
    lienzo.Limpiar();
    ri = 999999;
    re = -999999;
    Dibujar();
    EXPECT_TRUE(lienzo.Llamadas.empty());
    ri = 300;
    re = 460;

    // "p" alone: the discs without glyphs.
    lienzo.Limpiar();
    Fondos = "medio p";
    Dibujar();
    int glifosSinP = 0;
    for (const auto* t : lienzo.Buscar("TextOut")) glifosSinP += t->Font.Nombre == FuenteSimbolosActual();
    EXPECT_EQ(glifosSinP, 0);
    // The key says what is drawn, and names no planet glyphs when none is drawn.
    EXPECT_NE(lienzo.BuscarTexto("Mapa estelar del anillo del zodiaco"), nullptr);
    EXPECT_EQ(lienzo.BuscarTexto("glifos grises: los planetas"), nullptr);
    EXPECT_EQ(Discos(lienzo).size(), 7u);
}

TEST_F(MapaEstelar, OblicuidadRestauradaTambienTrasUnError) {
    // "yale.dis" cannot be written (a folder stands in its place): the
    // catalogue pass fails with a Spanish message, and the shared obliquity
    // is put back all the same.
    CopiarEnviado("yalestar.nov", "yalestar.nov");
    fs::create_directories(carpeta_ / "yale.dis");
    OblicuidadVigente = 22.0;
    try {
        Dibujar();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("yale.dis"), std::string::npos);
    }
    EXPECT_EQ(OblicuidadVigente, 22.0);
    EXPECT_FALSE(CatalogoEstelarAbierto());
}

// ---- The shipped star model ---------------------------------------------------------------------

TEST_F(MapaEstelar, ModeloEnviadoEnElAnilloDeUnaRueda) {
    CopiarEnviado("starsNEW.mod", "starsNEW.mod");
    CopiarEnviado("yalestar.nov", "yalestar.nov");
    Preparar(800, 96);
    cx = 400;
    cy = 400;
    ri = 300;
    re = 380;
    OblicuidadVigente = 23.0;
    Dibujar();
    EXPECT_EQ(OblicuidadVigente, 23.0);

    // Every star disc inside the ring and on the page.
    const auto discos = Discos(lienzo);
    ASSERT_GT(discos.size(), 30u);
    for (const Disco& x : discos) {
        const double r = std::hypot(x.x - cx, x.y - cy);
        EXPECT_GE(r, ri - 0.71);
        EXPECT_LE(r, re + 0.71);
        EXPECT_TRUE(x.x >= 0 && x.x <= 800 && x.y >= 0 && x.y <= 800);
    }

    // Published J2000 ecliptic positions (Hipparcos, ESA 1997, IAU 1976
    // obliquity): each star's disc lies within one pixel of them.
    const struct {
        const char* nombre;
        double lambda, beta;
    } publicadas[] = {{"Regulus", 149.8291, 0.4648}, {"Spica", 203.8414, -2.0543}, {"Aldebaran", 69.7892, -5.4675}};
    const TProyeccionEstelar p = Proyeccion();
    const double R = p.Escala;
    for (const auto& s : publicadas) {
        SCOPED_TRACE(s.nombre);
        const double r = 2 * R * std::cos(s.beta * kGrado) / (1 - std::sin(s.beta * kGrado));
        const double t = s.lambda * kGrado + std::numbers::pi;
        const double x = cx + r * std::cos(t), y = cy - r * std::sin(t);
        bool hallada = false;
        for (const Disco& dd : discos)
            if (std::fabs(dd.x - x) <= 1.0 && std::fabs(dd.y - y) <= 1.0) hallada = true;
        EXPECT_TRUE(hallada) << x << "," << y;
    }

    // The model's pass wrote "yale.zil" last; no line disagreed, so there
    // is no "yale.dis".
    EXPECT_FALSE(Existe("yale.dis"));
    EXPECT_EQ(DividirLineas(Trabajo("yale.zil")).size(), 142u);

    // A PNG of the map alone, for a person to look at: the star ring of a
    // wheel (radii 300 to 380) with the ecliptic band, the red grid of the
    // horizon and its turns, the planets, and the map's key at the lower
    // right; the page is large enough for the band's outer edge.
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(1000, 1000, 96);
    ASSERT_NE(imagen, nullptr);
    TDispositivo bitmap;
    PrepararDispositivoMapaBits(bitmap, *imagen, 1000, 1000, 96);
    LienzoGrabadorCopia copia(*imagen);
    bitmap.Lienzo = &copia;
    bitmap.ModoColor = 2;
    DispositivoActual = bitmap;
    Fondos = "medioP";
    DibujarMapaEstelar(bitmap, carta, 0, 500, 500, ri, re, carta.Dia, kSinPrecesion, LimiteLatitudEstrellas,
                       LimiteMagnitudEstrellas, IndiceMaximoConstelacion, LetrasZodiaco);
    EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, copia.Ancho(), copia.Alto()}));
    EXPECT_TRUE(imagen->GuardarPNG((fs::path(CarpetaEjecutable()).parent_path().parent_path() / "mapa_estelar.png").string()));
}

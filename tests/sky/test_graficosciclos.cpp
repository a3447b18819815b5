// The cycle plots of the "estac" element.
//
// Independent checks: the mean synodic month 29.530589 days and the
// vernal-equinox year 365.2424 days (J. Meeus, "Astronomical Algorithms",
// ch. 49 and 27); true new moons stray up to about 14 hours from the mean
// ones, so 407 of them give the mean within 0.005 day. The sunrise azimuth
// swings over 2 asin(sin(eps) / cos(phi)) in a year.
#include <gtest/gtest.h>

#include <set>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <string>
#include <vector>

#include "astronomy/busquedas.h"
#include "astronomy/carta.h"
#include "astronomy/codigospunto.h"
#include "entorno_visibilidad.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "platform/aleatorio.h"
#include "platform/texto1252.h"
#include "sky/graficosciclos.h"

using namespace pruebas_cielo;

namespace {

class Ciclos : public EntornoVisibilidad {
protected:
    void SetUp() override {
        EntornoVisibilidad::SetUp();
        armonico_ = ArmonicoActual;
        sub_ = Subarmonico;
        edad_ = EdadDirecciones;
        escala_ = EscalaOndas;
        informe_ = InformeVsopCiclos;
        FijarCarta(carta, 2001, 3, 1, 12, 0, 40.0, -3.7);
    }
    void TearDown() override {
        ArmonicoActual = armonico_;
        Subarmonico = sub_;
        EdadDirecciones = edad_;
        EscalaOndas = escala_;
        InformeVsopCiclos = informe_;
        PosicionInstalada = Posicion_;
        ValorDePuntoInstalado = Valor_;
        EntornoVisibilidad::TearDown();
    }
    void Dibujar(double H) {
        lienzo.Limpiar();
        ArmonicoActual = H;
        DibujarCiclos(d, registro, carta, 50, 50, 800, 600);
        ArmonicoActual = armonico_;
    }
    bool Texto(const std::string& t) const { return lienzo.BuscarTexto(t) != nullptr; }

    TCarta carta;
    TRegistroNatal registro;
    double armonico_ = 1, sub_ = 1, edad_ = 0;
    std::string escala_;
    TInformeVsop informe_;
    TFuncionPosicion Posicion_ = PosicionInstalada;
    TFuncionValorDePunto Valor_ = ValorDePuntoInstalado;
};

// Mean interval of the revolutions of a plot: X hours beyond D days.
double Media(const TCiclo& c, int dias) {
    double s = 0;
    for (int i = 1; i <= c.N; ++i) s += c.Serie[i].X / 24.0 + dias;
    return s / c.N;
}

TEST_F(Ciclos, MesSinodicoYAnioTropico) {
    auto c = std::make_unique<TCiclo>();
    ArmonicoActual = 2;  // the harmonic that chose the mode does not enter the search
    PrepararCiclo(carta, 2, *c);
    EXPECT_EQ(ArmonicoActual, 2);
    ASSERT_EQ(c->N, 406);
    EXPECT_EQ(c->Titulo, "Revoluci\xF3n sin\xF3" "dica de la Luna (29 d\xED" "as + X horas)");
    EXPECT_EQ(c->Ejes.X, "X: horas sobre 29 d\xED" "as");
    EXPECT_EQ(c->Ejes.Y, "fecha de comienzo");
    EXPECT_TRUE(c->Kern.UnirPuntos);
    EXPECT_TRUE(c->Kern.EjeY.Temporal);
    EXPECT_NEAR(Media(*c, 29), 29.530589, 0.005);
    // Lunations run from about 29.2 to 29.9 days.
    for (int i = 1; i <= c->N; ++i) {
        ASSERT_GT(c->Serie[i].X, 0.1 * 24) << i;
        ASSERT_LT(c->Serie[i].X, 0.95 * 24) << i;
    }

    c = std::make_unique<TCiclo>();
    ArmonicoActual = 6;
    PrepararCiclo(carta, 6, *c);
    ASSERT_EQ(c->N, 406);
    EXPECT_NEAR(Media(*c, 365), 365.2424, 0.002);
}

// A return that is never met ends the series where it failed: no point is
// made of a search's last trial date.
TEST_F(Ciclos, RevolucionSinConvergencia) {
    ValorDePuntoInstalado = [](TEfemerides&, const std::string& c) { return c == "l" ? 100.0 : 0.0; };
    auto c = std::make_unique<TCiclo>();
    PrepararCiclo(carta, 2, *c);
    ValorDePuntoInstalado = Valor_;
    EXPECT_EQ(c->N, 0);
}

TEST_F(Ciclos, OtrosMesesDeLaLuna) {
    struct Caso {
        int modo, dias;
        double media;
    } casos[] = {{3, 27, 27.321582}, {4, 27, 27.554550}, {5, 27, 27.212221}};
    for (const Caso& k : casos) {
        auto c = std::make_unique<TCiclo>();
        PrepararCiclo(carta, k.modo, *c);
        ASSERT_EQ(c->N, 406) << k.modo;
        EXPECT_NEAR(Media(*c, k.dias), k.media, 0.01) << k.modo;
    }
}

TEST_F(Ciclos, AcimutDelOrto) {
    auto c = std::make_unique<TCiclo>();
    OpcionesCarta.Modo = ModoEcliptica;
    PrepararCiclo(carta, 1, *c);
    EXPECT_EQ(OpcionesCarta.Modo, ModoEcliptica);
    ASSERT_EQ(c->N, 406);
    EXPECT_EQ(c->Titulo, "Orto del Sol: grados al norte (+) o sur (-) del este. Latitud  40.00");
    EXPECT_EQ(c->Ejes.X, "acimut del orto: grados al norte (+) o al sur (-) del este");
    EXPECT_EQ(c->Ejes.Y, "fecha del orto");
    float lo = 1e9f, hi = -1e9f;
    double diaMayor = 0;
    for (int i = 1; i <= c->N; ++i) {
        lo = std::min(lo, c->Serie[i].X);
        if (c->Serie[i].X > hi) diaMayor = c->Serie[i].Y;
        hi = std::max(hi, c->Serie[i].X);
        // One sunrise a day, in order.
        ASSERT_NEAR(c->Serie[i].Y - c->Serie[i - 1].Y, 1.0, 0.01) << i;
    }
    const double e = 23.44 * 3.14159265358979 / 180, phi = 40.0 * 3.14159265358979 / 180;
    // Due east is 0: the year's swing is one unbroken band around it.
    EXPECT_LT(hi, 35);
    EXPECT_GT(lo, -35);
    EXPECT_NEAR(hi - lo, 2 * std::asin(std::sin(e) / std::cos(phi)) * 180 / 3.14159265358979, 1.5);
    // As the title says, north of east is positive: the farthest north sunrise is the June solstice's.
    std::int32_t a, m, d, hh, mm, ss;
    NumeroDiaAFecha(diaMayor, a, m, d, hh, mm, ss);
    EXPECT_EQ(m, 6);
}

TEST_F(Ciclos, CicloLocalCierraLaTraza) {
    for (int modo : {7, 8}) {
        auto c = std::make_unique<TCiclo>();
        OpcionesCarta.Modo = ModoDomal;
        PrepararCiclo(carta, modo, *c);
        EXPECT_EQ(OpcionesCarta.Modo, ModoDomal);
        EXPECT_EQ(TrazaPosiciones, nullptr);
        EXPECT_EQ(c->N, modo == 7 ? 3001 : 2171);
        EXPECT_EQ(c->Kern.Modos, "nx");
        ASSERT_TRUE(Existe("traza.zil"));
        EXPECT_EQ(Trabajo("traza.zil").rfind("Ciclo Local. Latitud   40.00\r\n", 0), 0u);
        // Zenith at the centre: every point within 180 of it, the Sun's
        // daytime samples within 90.
        int dentro = 0;
        for (int i = 0; i <= c->N; ++i) {
            const double r = std::hypot(c->Serie[i].X, c->Serie[i].Y);
            ASSERT_LE(r, 180.001);
            dentro += r < 90;
        }
        EXPECT_GT(dentro, c->N / 4);
        EXPECT_LT(dentro, 3 * c->N / 4);
    }
    // The axes as named: at latitude 40 N the Sun culminates south of the zenith (y < 0), and it
    // climbs in the east (x < 0) and sinks in the west (x > 0).
    {
        auto c = std::make_unique<TCiclo>();
        PrepararCiclo(carta, 7, *c);
        int alto = 0;
        for (int i = 1; i <= 1500; ++i)
            if (std::hypot(c->Serie[i].X, c->Serie[i].Y) < std::hypot(c->Serie[alto].X, c->Serie[alto].Y)) alto = i;
        EXPECT_LT(c->Serie[alto].Y, 0) << alto;
        auto r = [&](int i) { return std::hypot(c->Serie[i].X, c->Serie[i].Y); };
        int subiendo = 0, bajando = 0, orden = 0;
        for (int i = 1; i < 1500; ++i) {
            if (r(i) > 89 || r(i) < 60) continue;
            ++orden;
            if (r(i + 1) < r(i)) subiendo += c->Serie[i].X < 0;
            else bajando += c->Serie[i].X > 0;
        }
        EXPECT_GT(subiendo + bajando, 9 * orden / 10);
    }
    // Mode 8: the first sign beginning, "%G" with bytes 0 and 12, lies 30
    // degrees behind the first point of Aries: two different paths.
    auto c = std::make_unique<TCiclo>();
    PrepararCiclo(carta, 8, *c);
    EXPECT_NE(c->Serie[0].X, c->Serie[181].X);
}

// Any error inside mode 7 still puts the mode back and closes the trace.
TEST_F(Ciclos, ErrorEnCicloLocal) {
    PosicionInstalada = [](TEfemerides&, const std::string&, double&, double&) -> double {
        throw std::runtime_error("fallo");
    };
    OpcionesCarta.Modo = ModoEcliptica;
    auto c = std::make_unique<TCiclo>();
    EXPECT_THROW(PrepararCiclo(carta, 7, *c), std::runtime_error);
    EXPECT_EQ(OpcionesCarta.Modo, ModoEcliptica);
    EXPECT_EQ(TrazaPosiciones, nullptr);
}

TEST_F(Ciclos, VidaRepetible) {
    const TRejillaVida a = GeneracionesVida(carta.Dia, 0), b = GeneracionesVida(carta.Dia, 0);
    EXPECT_EQ(a, b);
    // The start grid is the generator's draws from the moment's seed.
    const long long semilla = 100 * static_cast<long long>(carta.Dia) +
                              static_cast<long long>(100 * (carta.Dia - std::trunc(carta.Dia)));
    FijarSemilla(static_cast<std::uint32_t>(semilla));
    EXPECT_EQ(a[0][0], static_cast<unsigned char>(2 * Random()));
    EXPECT_EQ(a[0][1], static_cast<unsigned char>(2 * Random()));
    const TRejillaVida g = GeneracionesVida(carta.Dia, 4);
    EXPECT_NE(g, a);
    EXPECT_EQ(g, GeneracionesVida(carta.Dia, 4));
    EXPECT_NE(GeneracionesVida(carta.Dia + 1, 0), a);
}

TEST_F(Ciclos, VidaConDemasiadasGeneracionesSeRehusa) {
    Subarmonico = 1e9;  // nine hours of generations
    LienzoGrabador l{800, 800, 96};
    try {
        CicloVida(l, carta.Dia, 0, 0, 720, 720);
        ADD_FAILURE() << "no rehusado";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "ciclos (modo 9): \"ondaarm=\" vale 1000000000; el m\xE1ximo es 200001.");
    }
    EXPECT_EQ(l.Contar("Rectangle"), 0);
    Subarmonico = 1;
}

TEST_F(Ciclos, NotasDeLosArmonicos) {
    struct Caso {
        int n;
        const char* linea;
    } casos[] = {
        {1, "  1    0.000   1  DO    C"},
        {2, "  2   12.000   1  DO    C"},
        {3, "  3   19.020   8  SOL   G"},
        {5, "  5   27.863   5  MI    E"},
        {7, "  7   33.688  11  LA#   A#"},
    };
    for (const Caso& c : casos) EXPECT_EQ(LineaArmonicoNota(c.n), c.linea);
}

// The mode by the rounded harmonic: what is plotted and what is titled.
TEST_F(Ciclos, ModosYTitulos) {
    std::vector<std::tuple<std::string, int, double, double, double>> informes;
    InformeVsopCiclos = [&](const std::string& nombre, int indice, TOpcionesCarta&, double umbral, double paso,
                            double pasos, TEfemerides& c) {
        EXPECT_EQ(&c, &carta);
        informes.emplace_back(nombre, indice, umbral, paso, pasos);
    };
    EdadDirecciones = 3;
    Subarmonico = 5;
    EscalaOndas = "7";

    Dibujar(9.4);  // automaton, no series plot, a caption and the key of its two colours
    EXPECT_EQ(lienzo.Contar("Rectangle"), 72 * 72);
    EXPECT_FALSE(Texto("NO HAY DATOS"));
    EXPECT_TRUE(Texto("celda viva"));
    EXPECT_TRUE(Texto("celda muerta"));
    std::set<TColor> muestras;
    for (const auto* f : lienzo.Buscar("FillRect")) muestras.insert(f->Brush.Color);
    EXPECT_TRUE(muestras.count(ColorDeDispositivo(RGB(0, 128, 0))) && muestras.count(ColorDeDispositivo(RGB(255, 0, 0))));
    // Row j = 0 is the bottom row inside the box (cell size 600 / 72 = 8).
    int masBajo = 0, pie = 0;
    for (const auto* r : lienzo.Buscar("Rectangle")) masBajo = std::max(masBajo, r->Args[1]), pie = std::max(pie, r->Args[3]);
    EXPECT_EQ(masBajo, 50 + 600 - 8);
    EXPECT_EQ(pie, 50 + 600);

    Dibujar(9.6);  // note table under its column headings, no series plot
    EXPECT_TRUE(Texto(LineaArmonicoNota(1)));
    EXPECT_TRUE(Texto("  n semitonos   k  nota (es, en)"));
    EXPECT_FALSE(Texto("NO HAY DATOS"));

    Dibujar(10.6);  // mode 11: the report for Mercury, an empty plot with its title
    EXPECT_TRUE(Texto("NO HAY DATOS"));
    EXPECT_TRUE(Texto("VSOP MERCURY"));
    Dibujar(13);
    EXPECT_TRUE(Texto("VSOP EARTH"));
    EscalaOndas = "no";
    Dibujar(20);
    ASSERT_EQ(informes.size(), 3u);
    EXPECT_EQ(informes[0], std::make_tuple(std::string("MERCURY"), 1, 3.0, 5.0, 7.0));
    EXPECT_EQ(informes[1], std::make_tuple(std::string("EARTH"), 3, 3.0, 5.0, 7.0));
    EXPECT_EQ(informes[2], std::make_tuple(std::string("EMB"), 10, 3.0, 5.0, 1.0));

    for (double h : {0.0, 20.6}) {
        Dibujar(h);
        EXPECT_TRUE(Texto("NO HAY DATOS")) << h;
        for (const std::string& t : lienzo.Textos()) EXPECT_TRUE(t.empty() || t == "NO HAY DATOS") << t;  // no title
    }
    EXPECT_EQ(informes.size(), 3u);
}

// The plot names its axes: the sunrise's place on x, its date on y.
TEST_F(Ciclos, ElOrtoNombraSusEjes) {
    Dibujar(1);
    EXPECT_TRUE(Texto("acimut del orto: grados al norte (+) o al sur (-) del este"));
    EXPECT_TRUE(Texto("fecha del orto"));
}

TEST_F(Ciclos, TituloEnRojoSobreBlanco) {
    Dibujar(7);
    // The title says what the points and their colours are; the axes are named.
    const auto* t = lienzo.BuscarTexto(
        "Ciclo local, latitud 40.00: el Sol (de naranja a verde) y la Luna (de cian a magenta) cada 0.01 día "
        "durante 15 días"_cp);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(Texto("hacia el oeste (+) o el este (-): grados desde el cenit"));
    EXPECT_TRUE(Texto("hacia el norte (+) o el sur (-): grados desde el cenit"));
    EXPECT_EQ(t->Font.Color & 0xFFFFFF, RGB(255, 0, 0));
    EXPECT_EQ(t->Brush.Color & 0xFFFFFF, RGB(255, 255, 255));
    EXPECT_EQ(t->Fondo, ModoFondo::Opaco);
    EXPECT_EQ(t->Args[1], 50);
}

}  // namespace

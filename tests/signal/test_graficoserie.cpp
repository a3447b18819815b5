// The series plot on the recording canvas: geometry from the fake text
// metrics, ticks, markers, the band test, the fits, "drop.out" and the modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <set>

#include "entorno_serie.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/minimoscuadrados.h"
#include "foundations/recorte.h"
#include "signal/graficoserie.h"
#include "tests/comun/textoslegibles.h"

using namespace entorno_serie;

namespace {

// Box (100, 200, 600, 400) at 96 dots per inch, F = 1: the fonts are 10
// points, 13 pixels high, 8 pixels a character ("99" 16). 18 tenths of a mm
// are 7 pixels and G (6 tenths) 2, so T = 200 + 2 x 13 + 7 = 233,
// L = 100 + 8 x 8 + 5 x 2 = 174, H = 400 - (13 + 33 + 14) = 340,
// W = 600 - (16 + 74) = 510.
constexpr int X0 = 100, Y0 = 200, Ancho = 600, Alto = 400;
constexpr int T = 233, L = 174, H = 340, W = 510;

class Grafico : public EntornoSerie {
protected:
    void Punto(int i, double x, double y, double tono = 0, bool visible = true) {
        TPuntoSerie& p = (*serie_)[i];
        p.X = static_cast<float>(x);
        p.Y = static_cast<float>(y);
        p.Visible = visible;
        p.CodigoAngulo = CodificarAngulo(tono);
    }
    void Dibujar(int n, int lineasX = 0, int lineasY = 0, int x = X0, int y = Y0, int ancho = Ancho,
                 int alto = Alto) {
        lienzo_.Limpiar();
        DibujarSerie(kern_, *serie_, n, n, lineasX, lineasY, x, y, ancho, alto, lienzo_);
    }
    // Filled markers centred at (x, y): their radii.
    std::vector<int> Radios(int x, int y) const {
        std::vector<int> r;
        for (const LlamadaLienzo* l : lienzo_.Buscar("Ellipse"))
            if ((l->Args[0] + l->Args[2]) / 2 == x && (l->Args[1] + l->Args[3]) / 2 == y)
                r.push_back((l->Args[2] - l->Args[0]) / 2);
        return r;
    }
    const LlamadaLienzo* Marca(int x, int y) const {
        for (const LlamadaLienzo* l : lienzo_.Buscar("Ellipse"))
            if ((l->Args[0] + l->Args[2]) / 2 == x && (l->Args[1] + l->Args[3]) / 2 == y) return l;
        return nullptr;
    }
    bool Linea(int x1, int y1, int x2, int y2) const {
        for (const LlamadaLienzo* l : lienzo_.Buscar("LineTo"))
            if (l->Desde == TPunto{x1, y1} && l->Args[0] == x2 && l->Args[1] == y2) return true;
        return false;
    }
    std::vector<std::string> Textos() const { return lienzo_.Textos(); }
    bool Hay(const std::string& t) const { return lienzo_.BuscarTexto(t) != nullptr; }
};

// The shared clipper the plot's fitted curve (and the star atlas' lines) go
// through: a segment keeps only its part inside the box, in its own direction.
TEST(RecorteDeSegmentos, LaParteDentroDeLaCaja) {
    struct Caso {
        double x1, y1, x2, y2;
        bool dentro;
        double e1, f1, e2, f2;  // the part kept
    };
    // Box [10, 110] x [20, 70].
    const Caso casos[] = {
        {30, 30, 60, 50, true, 30, 30, 60, 50},       // wholly inside: untouched
        {0, 45, 120, 45, true, 10, 45, 110, 45},      // across both sides
        {120, 45, 0, 45, true, 110, 45, 10, 45},      // the same, drawn backwards
        {60, 0, 60, 100, true, 60, 20, 60, 70},       // top to bottom
        {0, 20, 100, 120, true, 10, 30, 50, 70},      // enters the left edge, leaves the bottom
        {0, 0, 5, 100, false, 0, 0, 5, 100},          // left of the box
        {0, 80, 120, 80, false, 0, 80, 120, 80},      // parallel below it
        {0, 0, 30, 10, false, 0, 0, 30, 10},          // passes the corner outside
        {50, 50, 50, 50, true, 50, 50, 50, 50},       // a point inside
        {10, 20, 110, 20, true, 10, 20, 110, 20},     // along the top edge
    };
    for (const Caso& c : casos) {
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        ASSERT_EQ(RecortarSegmento(x1, y1, x2, y2, 10, 20, 110, 70), c.dentro) << c.x1 << "," << c.y1;
        EXPECT_NEAR(x1, c.e1, 1e-9) << c.x1 << "," << c.y1;
        EXPECT_NEAR(y1, c.f1, 1e-9) << c.x1 << "," << c.y1;
        EXPECT_NEAR(x2, c.e2, 1e-9) << c.x1 << "," << c.y1;
        EXPECT_NEAR(y2, c.f2, 1e-9) << c.x1 << "," << c.y1;
    }
}

TEST_F(Grafico, GeometriaDeLaCajaYMarcasDeLosPuntos) {
    kern_.Titulo = "Titulo";
    kern_.Subtitulo = "Sub";
    Punto(1, 0, 0, 0);
    Punto(2, 10, 5, 120);
    Dibujar(2);
    ASSERT_NE(lienzo_.BuscarTexto("Titulo"), nullptr);
    EXPECT_EQ(lienzo_.BuscarTexto("Titulo")->Args, (std::vector<int>{X0, Y0}));
    EXPECT_EQ(lienzo_.BuscarTexto("Sub")->Args, (std::vector<int>{X0, Y0 + 13}));
    // The corners of the plot area; markers of 6 tenths of a mm (2 pixels),
    // but 3 at the least on a screen.
    EXPECT_EQ(Radios(L, T + H), std::vector<int>{3});
    EXPECT_EQ(Radios(L + W, T), std::vector<int>{3});
    EXPECT_EQ(Rgb(Marca(L, T + H)->Brush.Color), Rgb(ColorHsb(0, 1, 1)));
    EXPECT_EQ(Rgb(Marca(L + W, T)->Brush.Color), Rgb(ColorHsb(120, 1, 1)));

    // X axis 0..10: step 0.25, a label every 10 steps with the one decimal that
    // step needs, dots at T + H + 3G, labels from T + H + 7G, centred.
    const int pyT = T + H + 6;
    EXPECT_EQ(Radios(L + 64, pyT).size(), 1u);  // tick 5 at 1.25: 510 x 1.25 / 10 = 63.75
    for (const char* t : {"0.0", "2.5", "5.0", "7.5", "10.0"}) EXPECT_TRUE(Hay(t)) << t;
    EXPECT_FALSE(Hay("1.25"));
    EXPECT_FALSE(Hay("2.50"));
    const LlamadaLienzo* etiqueta = lienzo_.BuscarTexto("2.5");
    ASSERT_NE(etiqueta, nullptr);
    EXPECT_EQ(etiqueta->Args, (std::vector<int>{L + 128 - 23 / 2, pyT + 8}));  // 127.5 rounds to 128
    // Y axis 0..5: step 0.1, labels every unit (so no decimals), right-aligned
    // one blank before L - 3G - 2G, vertically centred on the tick.
    const LlamadaLienzo* uno = lienzo_.BuscarTexto("1");
    ASSERT_NE(uno, nullptr);
    EXPECT_FALSE(Hay("1.0"));
    EXPECT_EQ(uno->Args[0] + 8 + 8, L - 10);
    EXPECT_EQ(uno->Args[1], T + H - 68 - 6);
    EXPECT_EQ(Radios(L - 6, T + H - 68).size(), 1u);
}

TEST_F(Grafico, RadiosDeLasMarcasA96YA600Ppp) {
    struct Caso {
        int ppp;
        bool pequenas;
        int normal, sector;
    };
    // 6 and 9 tenths of a mm; 4 and 6 with the small markers; on a screen at
    // least half a pixel a tenth, so that a dot is not a speck.
    const Caso casos[] = {{96, false, 3, 4}, {96, true, 2, 3}, {600, false, 14, 21}, {600, true, 9, 14}};
    for (const Caso& c : casos) {
        Dispositivo(c.ppp);
        kern_.Modos = "s";
        kern_.MarcasPequenas = c.pequenas;
        Punto(1, 0, 0, 20);   // twelvefold 240
        Punto(2, 1, 0, 28);   // 336
        Punto(3, 2, 0, 32);   // 384 -> 24: a new sector
        Dibujar(3, 0, 0, 0, 0, 3000, 2000);
        std::vector<int> radios;  // the three points come first
        for (const LlamadaLienzo* l : lienzo_.Buscar("Ellipse"))
            if (radios.size() < 3) radios.push_back((l->Args[2] - l->Args[0]) / 2);
        EXPECT_EQ(radios, (std::vector<int>{c.normal, c.normal, c.sector})) << c.ppp;
    }
}

// Moves and lines ending above 40 or below 9900 pixels are not made, and the
// point whose joining line was refused takes the faded curve colour.
TEST_F(Grafico, PruebaDeBandaVertical) {
    struct Caso {
        int y, alto;
        bool hecha;
    };
    // The top point lies at y + 33, the bottom one at y + alto - 27.
    const Caso casos[] = {{6, 400, false}, {7, 400, true}, {7, 9920, true}, {7, 9921, false}};
    kern_.UnirPuntos = true;
    for (const Caso& c : casos) {
        Punto(1, 0, 1, 0);
        Punto(2, 1, 0, 0);
        Dibujar(2, 0, 0, 0, c.y, 600, c.alto);
        const int arriba = c.y + 33, abajo = c.y + c.alto - 27;
        const LlamadaLienzo* marca = Marca(L - X0 + W, abajo);
        ASSERT_NE(marca, nullptr) << c.y << " " << c.alto;
        EXPECT_EQ(Linea(L - X0, arriba, L - X0 + W, abajo), c.hecha) << c.y << " " << c.alto;
        EXPECT_EQ(Rgb(marca->Brush.Color), Rgb(c.hecha ? ColorHsb(0, 1, 1) : ColorHsb(300, 0.5, 1)))
            << c.y << " " << c.alto;
    }
}

// A curve that leaves the band and comes back is not joined across the gap,
// nor to the point where the last text ended.
TEST_F(Grafico, TrasUnTrazoRechazadoNoHayLineaDesdeElPuntoViejo) {
    kern_.UnirPuntos = true;
    Punto(1, 0, 0, 0);
    Punto(2, 1, 1, 0);   // the top of the plot: y = 6 + 33 = 39, out of the band
    Punto(3, 2, 0.5, 0);
    Punto(4, 3, 0, 0);
    Dibujar(4, 0, 0, 0, 6, 600, 400);
    const int abajo = 6 + 400 - 27, medio = (6 + 33 + abajo + 1) / 2;
    const int x3 = L - X0 + 2 * W / 3, x4 = L - X0 + W;
    for (const LlamadaLienzo* l : lienzo_.Buscar("LineTo"))
        EXPECT_FALSE(l->Args[0] == x3 && l->Args[1] == medio)
            << l->Desde.x << "," << l->Desde.y << " -> " << l->Args[0] << "," << l->Args[1];
    EXPECT_TRUE(Linea(x3, medio, x4, abajo));
}

TEST_F(Grafico, SinDatos) {
    kern_.Titulo = "A";
    kern_.Subtitulo = "B";
    Dibujar(0);
    EXPECT_EQ(Textos(), (std::vector<std::string>{"A", "B", "NO HAY DATOS"}));
    const LlamadaLienzo* aviso = lienzo_.BuscarTexto("NO HAY DATOS");
    EXPECT_EQ(aviso->Args, (std::vector<int>{X0 + (600 - 94) / 2, Y0 + (400 - 13) / 2}));
    EXPECT_EQ(Rgb(aviso->Font.Color), 0x0000FFu);

    AnadirLineaParametro("+", "unfur");
    Dibujar(0);
    EXPECT_EQ(Textos(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(lienzo_.Contar("Ellipse"), 0);

    // Points announced but none visible: no range to divide by, so no data.
    VaciarParametros();
    Punto(1, 3, 4, 0, false);
    Punto(2, 5, 6, 0, false);
    Dibujar(2);
    EXPECT_EQ(Textos(), (std::vector<std::string>{"A", "B", "NO HAY DATOS"}));
}

TEST_F(Grafico, TodasLasXIgualesDanUnaUnidadDeAncho) {
    for (int i = 1; i <= 3; ++i) Punto(i, 3, i, 0);
    Dibujar(3);
    // 3 .. 4: step 0.01, labels every 0.1, so one decimal.
    EXPECT_TRUE(Hay("3.0"));
    EXPECT_TRUE(Hay("4.0"));
    EXPECT_FALSE(Hay("4.1"));
    EXPECT_FALSE(Hay("3.00"));
    EXPECT_FALSE(Radios(L, T).empty());
}

TEST_F(Grafico, EjeDeCalendarioEnDias) {
    UnidadSerie = 1.0;
    OrigenSerieX = FechaANumeroDia(2024, 1, 1, 0, 0, 0);
    for (int i = 1; i <= 200; ++i) Punto(i, i - 1, std::sin(i / 10.0), 0);
    kern_.EjeX.Temporal = true;
    Dibujar(200);
    const int pyT = T + H + 6;
    int verdes = 0;
    for (const LlamadaLienzo* l : lienzo_.Buscar("Ellipse"))
        if ((l->Args[1] + l->Args[3]) / 2 == pyT && Rgb(l->Brush.Color) == Rgb(ColorHsb(120, 1, 1))) ++verdes;
    EXPECT_EQ(verdes, 200);
    std::vector<std::string> fechas;
    for (const std::string& t : Textos())
        if (t.size() == 8 && t[2] == '-') fechas.push_back(t);
    EXPECT_EQ(fechas, (std::vector<std::string>{" 1- 1-24", " 1- 3-24", " 1- 5-24", " 1- 7-24"}));
    // Grid lines to the top of the plot at the four labelled ticks.
    const auto Rejilla = [&] {
        int n = 0;
        for (const LlamadaLienzo* l : lienzo_.Buscar("LineTo"))
            if (l->Desde.y == T && l->Args[1] == pyT - 4 && l->Desde.x == l->Args[0]) ++n;
        return n;
    };
    EXPECT_EQ(Rejilla(), 4);
    kern_.Superposicion = "x=";
    Dibujar(200);
    EXPECT_EQ(Rejilla(), 0);
    EXPECT_TRUE(Hay(" 1- 3-24"));
}

TEST_F(Grafico, EjeDeCalendarioEnMeses) {
    UnidadSerie = 30.43685;
    OrigenSerieX = FechaANumeroDia(2020, 1, 1, 0, 0, 0);
    for (int i = 1; i <= 37; ++i) Punto(i, i - 1, i % 5, 0);
    kern_.EjeX.Temporal = true;
    Dibujar(37);
    // Major ticks at 2020-01-01 and at 31 December of 2020, 2021 and 2022,
    // which count for the next year.
    std::vector<std::string> anios;
    for (const std::string& t : Textos())
        if (t.size() == 2 && std::isdigit(static_cast<unsigned char>(t[0])) && t[0] == '2') anios.push_back(t);
    EXPECT_EQ(anios, (std::vector<std::string>{"20", "21", "22", "23"}));
}

class GraficoAngular : public Grafico {
protected:
    void SetUp() override {
        Grafico::SetUp();
        kern_.SinAjuste = false;
        kern_.EjeX.Angular = true;
        kern_.ColumnasFourier = 2;
        kern_.FilasFourier = 3;
    }
    // One point at the centre of every degree.
    void Circulo(double (*f)(double)) {
        for (int j = 0; j < 360; ++j) Punto(j + 1, j + 0.5, f(j + 0.5), j + 0.5);
    }
    static double Rad(double g) { return g * std::numbers::pi / 180.0; }
};

TEST_F(GraficoAngular, TicksPorGradoEtiquetasCada30TablaYArchivo) {
    Circulo([](double a) { return 2.0 + std::cos(Rad(a - 40)); });
    Dibujar(360);
    const int pyT = T + H + 6;
    int ticks = 0;
    for (const LlamadaLienzo* l : lienzo_.Buscar("Ellipse"))
        if ((l->Args[1] + l->Args[3]) / 2 == pyT) ++ticks;
    EXPECT_EQ(ticks, 361);  // 0 .. 360
    const LlamadaLienzo* tick120 = Marca(L + static_cast<int>(std::nearbyint((120 - 0.5) * W / 359.0)), pyT);
    ASSERT_NE(tick120, nullptr);
    EXPECT_EQ(Rgb(tick120->Brush.Color), Rgb(ColorHsb(120, 1, 1)));
    for (int g = 30; g <= 330; g += 30) EXPECT_TRUE(Hay(std::to_string(g))) << g;
    EXPECT_FALSE(Hay("45"));
    EXPECT_TRUE(Hay("   1   1.00000  40")) << lienzo_.Volcado();
    bool sexto = false;
    for (const std::string& t : Textos()) sexto = sexto || t.rfind("   6   0.00000 ", 0) == 0;
    EXPECT_TRUE(sexto);
    LeerCoeficientes("fourier.coe");
    ASSERT_EQ(NumCoeficientes, 6);
    EXPECT_NEAR(CoefA[1], 1.0, 1e-5);
    EXPECT_NEAR(CoefB[1], 40.0, 1e-3);
    // Two columns, harmonics 4..6 in the right one, below the coefficients.
    const LlamadaLienzo* primero = lienzo_.BuscarTexto("   1   1.00000  40");
    const LlamadaLienzo* cuarto = nullptr;
    for (const LlamadaLienzo* l : lienzo_.Buscar("TextOut"))
        if (l->Texto.rfind("   4 ", 0) == 0) cuarto = l;
    ASSERT_NE(cuarto, nullptr);
    EXPECT_EQ(cuarto->Args[1], primero->Args[1]);
    EXPECT_GT(cuarto->Args[0], primero->Args[0]);
}

TEST_F(GraficoAngular, GradoNegativoDescribeLosResiduosDeLaCuadratica) {
    // A pure quadratic in the fit abscissa: its residuals are nothing.
    Circulo([](double a) {
        const double u = (a - 180) / 360;
        return 1 + 3 * u + 8 * u * u;
    });
    GradoAjuste = 2;
    Dibujar(360);
    LeerCoeficientes("fourier.coe");
    EXPECT_GT(CoefA[1], 0.5);
    GradoAjuste = -2;
    Dibujar(360);
    LeerCoeficientes("fourier.coe");
    for (int k = 1; k <= 6; ++k) EXPECT_LT(CoefA[k], 1e-5) << k;

    // With a wave of harmonic 3 on top, the residuals keep the wave.
    Circulo([](double a) {
        const double u = (a - 180) / 360;
        return 1 + 3 * u + 8 * u * u + 0.8 * std::cos(Rad(3 * a - 10));
    });
    Dibujar(360);
    LeerCoeficientes("fourier.coe");
    EXPECT_NEAR(CoefA[3], 0.8, 0.05);
    EXPECT_NEAR(CoefB[3], 10.0, 2.0);
}

TEST_F(GraficoAngular, PorcentajesConTerminoConstanteNuloYUnSoloPunto) {
    // Half the circle at +1, half at -1: the constant term is exactly 0.
    Circulo([](double a) { return a < 180 ? 1.0 : -1.0; });
    GradoAjuste = 0;
    kern_.Porcentajes = true;
    Dibujar(360);
    bool tabla = false;
    for (const std::string& t : Textos()) {
        EXPECT_EQ(t.find("inf"), std::string::npos) << t;
        EXPECT_EQ(t.find("nan"), std::string::npos) << t;
        if (t.rfind("   1   1.27", 0) == 0) tabla = true;  // 4 / pi, as a plain amplitude
    }
    EXPECT_TRUE(tabla) << lienzo_.Volcado();

    // One point: no polynomial, so the table starts at the top line, its heading there too (above it or,
    // where the band puts the coefficient column beside the table, left of its first row).
    LimpiarSerie(*serie_);
    Punto(1, 90.5, 2.0, 90);
    Dibujar(1);
    const LlamadaLienzo* primero = nullptr;
    for (const LlamadaLienzo* l : lienzo_.Buscar("TextOut"))
        if (l->Texto.rfind("   1 ", 0) == 0) primero = l;
    ASSERT_NE(primero, nullptr);
    const LlamadaLienzo* cabecera = lienzo_.BuscarTexto("   k  amplitud fase");
    ASSERT_NE(cabecera, nullptr);
    EXPECT_EQ(cabecera->Args[1], T);
    EXPECT_LE(primero->Args[1], T + lienzo_.AlturaFuente(cabecera->Font));
    EXPECT_LT(cabecera->Args[0], primero->Args[0] + 1);
    EXPECT_EQ(primero->Texto.size(), std::string("   1   0.00000   0").size());
}

TEST_F(Grafico, CuadraticaDevuelta) {
    // y = 2 - 3u + 0.5u^2 at u = 0..49 (values exact in single precision).
    for (int i = 1; i <= 50; ++i) {
        const double u = i - 1;
        Punto(i, u, 2 - 3 * u + 0.5 * u * u, 0);
    }
    TEjeSerie eje;
    eje.OrigenAjuste = 0;
    eje.EscalaAjuste = 1;
    TVectorNormal coef{};
    AjustarPolinomioSerie(*serie_, 50, eje, 2, coef);
    EXPECT_NEAR(coef[0], 2.0, 1e-9);
    EXPECT_NEAR(coef[1], -3.0, 1e-9);
    EXPECT_NEAR(coef[2], 0.5, 1e-9);

    // In the plot: the column shows the polynomial's variable, then c0..c2.
    kern_.SinAjuste = false;
    kern_.EjeX.Calculado = true;  // the fit abscissa is X itself
    kern_.EjeX.OrigenAjuste = 0;
    kern_.EjeX.EscalaAjuste = 1;
    GradoAjuste = 2;
    OrigenSerieX = 1234.5;
    Dibujar(50);
    // Each number named, under a heading.
    for (const char* t : {"ajuste (verde):", "u = (x - 0)/1", "c0 2.0000000", "c1 -3.0000000", "c2 0.5000000"})
        EXPECT_TRUE(Hay(t)) << t;
}

// The key of the fit is what a reader rebuilds the green curve from: the variable u it names, in the x
// axis' own unit (degrees about 180 on an angle axis, days from a date on a calendar axis, the axis value
// otherwise), and the printed coefficients, evaluated at three abscissas, land on the drawn curve within
// a pixel. The fit's own abscissa stays (U x - OrigenAjuste) / EscalaAjuste, which stored results rely on.
TEST_F(Grafico, LaClaveDelAjusteDaLaCurvaDibujada) {
    struct Caso {
        const char* nombre;
        bool angular, temporal;
        double unidad, origenDias;
        double desde, hasta;  // the abscissas of the points, 120 of them
        double (*y)(double);
    };
    const Caso casos[] = {
        {"angulo", true, false, 1.0, 0.0, 1.5, 358.5,
         [](double a) { return 2 + std::cos((a - 40) * std::numbers::pi / 180) + a / 500; }},
        {"calendario en dias", false, true, 1.0, FechaANumeroDia(2024, 1, 1, 6, 30, 0), 0, 700,
         [](double d) { return std::sin(d / 150) + d / 400; }},
        {"calendario en meses", false, true, 30.43685, FechaANumeroDia(2019, 3, 1, 0, 0, 0), 0, 60,
         [](double m) { return 5 + std::cos(m / 9); }},
        {"llana", false, false, 1.0, 0.0, -12.5, 30.0, [](double x) { return 40 + x * x / 20 - x * 0.7; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        IniciarKern(kern_);
        LimpiarSerie(*serie_);
        kern_.SinAjuste = false;
        kern_.EjeX.Angular = c.angular;
        kern_.EjeX.Temporal = c.temporal;
        UnidadSerie = c.unidad;
        OrigenSerieX = c.origenDias;
        GradoAjuste = 3;
        constexpr int n = 120;
        for (int i = 1; i <= n; ++i) {
            const double x = c.desde + (c.hasta - c.desde) * (i - 1) / (n - 1);
            Punto(i, x, c.y(x), 0);
        }
        Dibujar(n);

        // The key: the variable u, and c0 + c1 u + c2 u² + c3 u³.
        std::string variable, dias;
        double coef[4] = {};
        int leidos = 0;
        for (const std::string& t : Textos()) {
            if (t.rfind("u = ", 0) == 0) variable = t;
            if (t.rfind("d: ", 0) == 0) dias = t;
            int k;
            double v;
            if (std::sscanf(t.c_str(), "c%d %lf", &k, &v) == 2 && k >= 0 && k <= 3) coef[k] = v, ++leidos;
        }
        ASSERT_EQ(leidos, 4);
        ASSERT_FALSE(variable.empty());
        // u of a point, as the key's words say.
        std::function<double(double)> u;
        if (c.temporal) {
            // "u = d/365.2422" and "d: días desde 1-1-2024 6:30".
            const std::size_t desde = dias.find("desde ");
            ASSERT_NE(desde, std::string::npos) << dias;
            double escala = 0;
            ASSERT_EQ(std::sscanf(variable.c_str(), "u = d/%lf", &escala), 1) << variable;
            int d = 0, m = 0, a = 0, h = 0, mi = 0;
            const int campos = std::sscanf(dias.c_str() + desde + 6, "%d-%d-%d %d:%d", &d, &m, &a, &h, &mi);
            ASSERT_TRUE(campos == 3 || campos == 5) << dias;
            const double origen = FechaANumeroDia(a, m, d, h, mi, 0);
            // The date of a point is the series' origin plus U days a unit of x.
            u = [=](double x) { return (c.origenDias + c.unidad * x - origen) / escala; };
        } else {
            const std::string angulo = "u = (ángulo "_cp;
            const std::string nombre = c.angular ? angulo : "u = (x ";
            ASSERT_EQ(variable.rfind(nombre, 0), 0u) << variable;
            char signo = 0;
            double origen = 0, escala = 0;
            ASSERT_EQ(std::sscanf(variable.c_str() + nombre.size(), "%c %lf", &signo, &origen), 2) << variable;
            const std::size_t barra = variable.find(")/");
            ASSERT_NE(barra, std::string::npos);
            escala = std::atof(variable.c_str() + barra + 2);
            if (c.angular) EXPECT_NE(variable.find("°)/"_cp), std::string::npos) << variable;
            if (signo == '+') origen = -origen;
            u = [=](double x) { return (x - origen) / escala; };
        }

        // The pixel map from the markers (the points are drawn first, in order): x from the first and
        // last, y from the lowest and highest.
        const auto marcas = lienzo_.Buscar("Ellipse");
        ASSERT_GE(marcas.size(), std::size_t(n));
        auto centro = [&](int i) {
            const LlamadaLienzo* l = marcas[std::size_t(i - 1)];
            return std::pair<double, double>{(l->Args[0] + l->Args[2]) / 2.0, (l->Args[1] + l->Args[3]) / 2.0};
        };
        int bajo = 1, alto = 1;
        for (int i = 1; i <= n; ++i) {
            if ((*serie_)[i].Y < (*serie_)[bajo].Y) bajo = i;
            if ((*serie_)[i].Y > (*serie_)[alto].Y) alto = i;
        }
        const double yBajo = (*serie_)[bajo].Y, yAlto = (*serie_)[alto].Y;
        auto py = [&](double v) {
            return centro(bajo).second + (v - yBajo) * (centro(alto).second - centro(bajo).second) / (yAlto - yBajo);
        };
        const TColor verde = Rgb(ColorDeDispositivo(RGB(0, 128, 0)));
        auto ajuste = [&](int i) {
            const double uu = u((*serie_)[i].X);
            return coef[0] + uu * (coef[1] + uu * (coef[2] + uu * coef[3]));
        };
        for (int i : {n / 6, n / 2, 5 * n / 6}) {
            const double px = centro(i).first;
            // The curve's vertex at the point's abscissa: the green segment ending nearest it.
            const LlamadaLienzo* vertice = nullptr;
            for (const LlamadaLienzo* l : lienzo_.Buscar("LineTo"))
                if (Rgb(l->Pen.Color) == verde && std::fabs(l->Args[0] - px) <= 1 &&
                    (!vertice || std::fabs(l->Args[0] - px) < std::fabs(vertice->Args[0] - px)))
                    vertice = l;
            ASSERT_NE(vertice, nullptr) << i;
            EXPECT_NEAR(vertice->Args[1], py(ajuste(i)), 1.0)
                << "point " << i << " x " << (*serie_)[i].X << ": " << variable << " " << dias;
        }
        // The key says the curve is cut exactly when the printed polynomial leaves the points' range.
        bool fuera = false;
        const double holgura = 1e-5 * (yAlto - yBajo);
        for (int i = 1; i <= n; ++i) fuera = fuera || ajuste(i) < yBajo - holgura || ajuste(i) > yAlto + holgura;
        EXPECT_EQ(Hay("recortado al marco"), fuera);
    }
}

// A fit that leaves the frame is cut at its edge, and the key says so.
TEST_F(Grafico, AjusteFueraDelMarcoSeDice) {
    // Nothing but one high point at the right end: the fitted line runs below the lowest point on the left.
    for (int i = 1; i <= 21; ++i) Punto(i, i - 1, i == 21 ? 100 : 0, 0);
    kern_.SinAjuste = false;
    GradoAjuste = 1;
    Dibujar(21);
    EXPECT_TRUE(Hay("recortado al marco")) << lienzo_.Volcado();
    for (const LlamadaLienzo* l : lienzo_.Buscar("LineTo"))
        if (Rgb(l->Pen.Color) == Rgb(ColorDeDispositivo(RGB(0, 128, 0)))) EXPECT_LE(l->Args[1], T + H);
}

// Two points fit a line exactly (c0 = 2, c1 = -3), so the file can be
// compared with one written by hand from its layout.
TEST_F(Grafico, DropOutByteAByte) {
    Punto(1, 0, 2, 0);
    Punto(2, 1, -1, 0);
    kern_.SinAjuste = false;
    kern_.EjeX.Calculado = true;
    kern_.EjeX.OrigenAjuste = 0;
    kern_.EjeX.EscalaAjuste = 1;
    GradoAjuste = 1;
    OrigenSerieX = 1234.5;
    Dibujar(2);
    const std::string esperado =
        "ajusta=flat,1234.500,2.000/-30000.000\r\n"
        "\r\n"
        "    1234.500\r\n"
        "       2.000000\r\n"
        "   -3.000000000000000000000   1\r\n";
    EXPECT_EQ(LeerTodo("drop.out"), esperado);
}

TEST_F(Grafico, GradoPorEncimaDelResolutorSeRecortaYSeDice) {
    for (int i = 1; i <= 60; ++i) Punto(i, i, std::sin(i * 0.1), 0);
    kern_.SinAjuste = false;
    GradoAjuste = 40;
    Dibujar(60);
    const int maximo = GradoMaximoAjuste();
    EXPECT_EQ(maximo, kTerminosBase - 1);
    EXPECT_TRUE(Hay("grado " + std::to_string(maximo) + " (pedido 40)")) << lienzo_.Volcado();
    const std::string drop = LeerTodo("drop.out");
    EXPECT_EQ(std::count(drop.begin(), drop.end(), '/'), maximo);
    const std::string ultimo = std::to_string(maximo);
    EXPECT_NE(drop.find(std::string(4 - ultimo.size(), ' ') + ultimo + "\r\n"), std::string::npos);
}

// Equal scales: a square plot (side H, the smaller of W and H) and one unit as
// long on both axes, the smaller range widened about its centre so that every
// point stays on the plot, whichever range is the larger.
TEST_F(Grafico, ModoEscalasIguales) {
    kern_.Modos = "nx";
    struct Caso {
        double x[3], y[3];
    };
    for (const Caso& c : {Caso{{0, 5, 10}, {0, 5, 0}}, Caso{{0, 1, 2}, {0, 20, 0}}, Caso{{-3, 0, 3}, {100, 106, 100}}}) {
        for (int i = 0; i < 3; ++i) Punto(i + 1, c.x[i], c.y[i], 0);
        Dibujar(3);
        std::vector<TPunto> centros;
        for (const LlamadaLienzo* l : lienzo_.Buscar("Ellipse"))  // the points come first, then the axis dots
            if (centros.size() < 3) centros.push_back({(l->Args[0] + l->Args[2]) / 2, (l->Args[1] + l->Args[3]) / 2});
        ASSERT_GE(centros.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(centros[i].x, L - 1) << c.x[i];
            EXPECT_LE(centros[i].x, L + H + 1) << c.x[i];
            EXPECT_GE(centros[i].y, T - 1) << c.y[i];
            EXPECT_LE(centros[i].y, T + H + 1) << c.y[i];
        }
        // From the first point to the second: pixels per unit alike on both axes.
        const double sx = (centros[1].x - centros[0].x) / (c.x[1] - c.x[0]);
        const double sy = (centros[0].y - centros[1].y) / (c.y[1] - c.y[0]);
        EXPECT_NEAR(sx, sy, 0.02 * sx + 1.0 / (c.x[1] - c.x[0]));
        // The larger range fills the side.
        const double rango = std::max(c.x[2] - c.x[0], c.y[1] - c.y[0]);
        EXPECT_NEAR(sx * rango, H, 2);
    }
}

// A short time axis upright (a year of sunrises) labels its ticks as dates,
// not as day numbers.
TEST_F(Grafico, EjeVerticalDeFechasCorto) {
    kern_.EjeY.Temporal = true;
    const double d0 = FechaANumeroDia(2001, 1, 1, 0, 0, 0);
    Punto(1, 0, d0, 0);
    Punto(2, 1, d0 + 400, 0);
    Dibujar(2);
    int fechas = 0;
    for (const std::string& t : Textos()) {
        EXPECT_FALSE(t.size() >= 6 && t.find_first_not_of("0123456789") == std::string::npos) << t;
        int d = 0, m = 0, a = 0;
        if (std::sscanf(t.c_str(), "%d-%d-%d", &d, &m, &a) == 3 && d >= 1 && d <= 31 && m >= 1 && m <= 12 &&
            (a == 1 || a == 2))
            ++fechas;
    }
    EXPECT_GE(fechas, 3);
}

// A range fixed by the caller reaches the plot: points 10..11 on an axis
// that starts at 0 sit in the top tenth of the plot.
TEST_F(Grafico, RangoFijoDelLlamador) {
    kern_.EjeY.Minimo = 0;
    kern_.EjeY.Maximo = 11;
    kern_.EjeY.Fijo = true;
    Punto(1, 0, 10, 0);
    Punto(2, 1, 11, 0);
    Dibujar(2);
    ASSERT_FALSE(Radios(L, T + H - static_cast<int>(std::lround(10.0 * H / 11))).empty()) << lienzo_.Volcado();
    EXPECT_FALSE(Radios(L + W, T).empty());
    // Without the mark the plotter fits the data: the lower point sits on the bottom.
    kern_.EjeY.Fijo = false;
    Dibujar(2);
    EXPECT_FALSE(Radios(L, T + H).empty());
}

TEST_F(Grafico, ModoPolarConTresCirculosYRadios) {
    kern_.Modos = "nno";
    Punto(1, -2, -2, 0);
    Punto(2, 2, 2, 0);
    (*serie_)[-1].X = 2;    // data radius
    (*serie_)[-1].Y = 0;    // radial marker at 0 degrees (drawn toward 180)
    (*serie_)[-1].CodigoAngulo = CodificarAngulo(240);
    Dibujar(2, 1, 1);
    // (0, 0) lies at the middle of the plot; R = round(510 x 2 / 4) = 255.
    const int cx = L + W / 2, cy = T + H / 2;
    std::vector<int> huecos;
    for (const LlamadaLienzo* l : lienzo_.Buscar("Ellipse"))
        if (l->Brush.Estilo == EstiloBrocha::Clara && (l->Args[0] + l->Args[2]) / 2 == cx &&
            (l->Args[1] + l->Args[3]) / 2 == cy)
            huecos.push_back((l->Args[2] - l->Args[0]) / 2);
    EXPECT_EQ(huecos, (std::vector<int>{255, 138, 1}));
    // The radial line, and no vertical or horizontal marker line.
    EXPECT_TRUE(Linea(cx, cy, L, cy)) << lienzo_.Volcado();
    EXPECT_FALSE(Linea(L, cy, L + W, cy));
}


// Tick labels carry the decimals their step needs, so that ranges about zero
// read as short distinct numbers, and never spill left of the element's box.
TEST_F(Grafico, EtiquetasConLasCifrasDelPasoDentroDeLaCaja) {
    struct Caso {
        double y0, y1;
        std::vector<std::string> hay;
    };
    const Caso casos[] = {
        {-10, 10, {"-10.0", "-5.0", "0.0", "5.0"}},     // labels every 2.5
        {-0.73, 0.81, {"-0.50", "0.00", "0.50"}},       // every 0.25
        {-3e-10, 2.7e-10, {"-4e-08", "0", "4e-08"}},    // rounding noise: the least range, 1e-7, about it
        {40490, 40515, {"40490.0", "40500.0", "40510.0"}},
    };
    for (const Caso& c : casos) {
        for (int i = 1; i <= 20; ++i) Punto(i, i, c.y0 + (c.y1 - c.y0) * (i - 1) / 19.0, 0);
        Dibujar(20);
        std::set<std::string> vistos;
        for (const LlamadaLienzo* l : lienzo_.Buscar("TextOut")) {
            if (l->Args[0] > L || l->Args[1] < T - 7) continue;  // the y labels, left of the plot
            EXPECT_GE(l->Args[0], X0) << l->Texto;
            EXPECT_LE(l->Texto.size(), 8u) << l->Texto;
            EXPECT_TRUE(vistos.insert(l->Texto).second) << "twice: " << l->Texto;
        }
        for (const std::string& t : c.hay) EXPECT_TRUE(vistos.count(t)) << c.y0 << ": " << t << "\n" << lienzo_.Volcado();
        EXPECT_TRUE(ComprobarTextosLegibles(lienzo_, {X0, Y0, X0 + Ancho, Y0 + Alto})) << c.y0;
    }
}

// In a narrow panel the labels of every 30 degrees would run together: every
// k-th one is written, evenly, the ticks stay.
TEST_F(Grafico, EtiquetasDeXSeSaltanHastaCaberSeparadas) {
    kern_.EjeX.Angular = true;
    for (int j = 0; j < 360; ++j) Punto(j + 1, j + 0.5, std::sin(j * 0.1), j + 0.5);
    Dibujar(360, 0, 0, X0, Y0, 200, 200);
    int abajo = 0;  // the x labels: the lowest texts
    for (const LlamadaLienzo* l : lienzo_.Buscar("TextOut")) abajo = std::max(abajo, l->Args[1]);
    std::vector<int> grados;
    for (const LlamadaLienzo* l : lienzo_.Buscar("TextOut"))
        if (l->Args[1] == abajo) grados.push_back(std::stoi(l->Texto));
    ASSERT_GE(grados.size(), 3u);
    EXPECT_LT(grados.size(), 7u);
    EXPECT_EQ(grados[0], 0);
    for (std::size_t i = 1; i < grados.size(); ++i) EXPECT_EQ(grados[i] - grados[i - 1], grados[1]) << i;
    EXPECT_EQ(grados[1] % 30, 0);
    EXPECT_TRUE(ComprobarTextosLegibles(lienzo_, {X0, Y0, X0 + 200, Y0 + 200}));
    // A wide plot labels every 30 degrees.
    Dibujar(360);
    EXPECT_TRUE(Hay("30"));
    EXPECT_TRUE(Hay("330"));
}

// Whether the plot keeps its texts in a column at the right (a narrow table)
// or in a band above (a wide one), no text lies over a point or a marker line,
// and the fitted curve of a spike, which dips below every point, stays inside
// the plot. A table wider than the box fits neither way as asked: it is laid
// out in fewer, longer columns, every term still shown.
TEST_F(GraficoAngular, TablaYCoeficientesEnSuSitioYAjusteDentro) {
    enum Sitio { Columna, Banda, Cualquiera };
    struct Caso {
        int columnas, filas;
        Sitio sitio;  // the texts right of every point, above them, or either
    };
    for (const Caso& c : {Caso{1, 9, Columna}, Caso{3, 3, Banda}, Caso{8, 6, Cualquiera}}) {
        kern_.ColumnasFourier = c.columnas;
        kern_.FilasFourier = c.filas;
        GradoAjuste = 2;
        Circulo([](double a) { return a < 6 || a > 354 ? 90.0 : 0.0; });
        Dibujar(360, 2);
        (*serie_)[-1].X = 90;
        (*serie_)[-2].X = 270;
        Dibujar(360, 2);
        int xMin = 1 << 30, xMax = -(1 << 30), yMin = 1 << 30, yMax = -(1 << 30);
        const auto elipses = lienzo_.Buscar("Ellipse");
        ASSERT_GE(elipses.size(), 360u);
        for (std::size_t i = 0; i < 360; ++i)  // the points come first
            if (const LlamadaLienzo* l = elipses[i]) {
                xMin = std::min(xMin, l->Args[0]), xMax = std::max(xMax, l->Args[2]);
                yMin = std::min(yMin, l->Args[1]), yMax = std::max(yMax, l->Args[3]);
            }
        const int h = lienzo_.AlturaFuente(lienzo_.Font);
        int textos = 0;
        for (const LlamadaLienzo* l : lienzo_.Buscar("TextOut")) {
            if (l->Texto.find_first_of("0123456789") == std::string::npos || l->Args[1] >= yMax) continue;
            if (l->Args[0] < xMin) continue;  // y labels
            ++textos;
            const int derecha = l->Args[0] + lienzo_.AlturaFuente(l->Font) * 6 * static_cast<int>(l->Texto.size()) / 10;
            if (c.sitio == Columna)
                EXPECT_GT(l->Args[0], xMax) << l->Texto;
            else if (c.sitio == Banda)
                EXPECT_LE(l->Args[1] + h, yMin) << l->Texto;
            else
                EXPECT_TRUE(l->Args[0] > xMax || l->Args[1] + h <= yMin) << l->Texto;
            EXPECT_GT(derecha, l->Args[0]);
        }
        EXPECT_GE(textos, 4 + c.columnas * c.filas);
        for (const LlamadaLienzo* l : lienzo_.Buscar("LineTo")) {
            if (Rgb(l->Pen.Color) != Rgb(ColorDeDispositivo(RGB(0, 128, 0)))) continue;  // the fitted curve
            for (int yy : {l->Desde.y, l->Args[1]}) {
                EXPECT_GE(yy, yMin - 1);
                EXPECT_LE(yy, yMax + 1);
            }
        }
        EXPECT_TRUE(ComprobarTextosLegibles(lienzo_, {X0, Y0, X0 + Ancho, Y0 + Alto})) << c.columnas;
    }
}

// In a box too small for the fit and the table beside or above the plot, the texts are printed
// over the points; a plot asked to keep its data clear sheds the table's terms instead, until what
// is left stands beside or above every point, the fit's heading with it.
TEST_F(GraficoAngular, BloqueFueraNuncaSobreLosPuntos) {
    kern_.ColumnasFourier = 1;
    kern_.FilasFourier = 6;
    GradoAjuste = 2;
    Circulo([](double a) { return 2.0 + std::cos(Rad(a - 40)); });
    for (const bool fuera : {false, true}) {
        SCOPED_TRACE(fuera);
        kern_.BloqueFuera = fuera;
        Dibujar(360, 0, 0, X0, Y0, 300, 190);
        int xMin = 1 << 30, xMax = -(1 << 30), yMin = 1 << 30, yMax = -(1 << 30);
        const auto elipses = lienzo_.Buscar("Ellipse");
        ASSERT_GE(elipses.size(), 360u);
        for (std::size_t i = 0; i < 360; ++i) {
            const LlamadaLienzo* l = elipses[i];
            xMin = std::min(xMin, l->Args[0]), xMax = std::max(xMax, l->Args[2]);
            yMin = std::min(yMin, l->Args[1]), yMax = std::max(yMax, l->Args[3]);
        }
        int sobre = 0, terminos = 0;
        bool cabecera = false;
        for (const LlamadaLienzo* l : lienzo_.Buscar("TextOut")) {
            if (l->Font.Nombre != "Courier New") continue;
            cabecera |= l->Texto == "ajuste (verde):";
            terminos += l->Texto.rfind("   ", 0) == 0 && std::isdigit(static_cast<unsigned char>(l->Texto[3]));
            const int h = lienzo_.AlturaFuente(l->Font);
            const int derecha = l->Args[0] + h * 6 * static_cast<int>(l->Texto.size()) / 10;
            sobre += derecha > xMin && l->Args[0] < xMax && l->Args[1] + h > yMin && l->Args[1] < yMax;
        }
        if (!fuera) {
            EXPECT_GT(sobre, 0);
            EXPECT_EQ(terminos, 6);
        } else {
            EXPECT_EQ(sobre, 0);
            EXPECT_TRUE(cabecera);
            EXPECT_LT(terminos, 6);
        }
    }
}

}  // namespace

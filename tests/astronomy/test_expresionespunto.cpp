// Point-code expressions: each operator against the resultant worked out
// here from the bracketed points' longitudes, the edges of the bracket
// syntax, the shared values they leave, and malformed expressions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "astronomy/busquedas.h"
#include "astronomy/codigospunto.h"
#include "astronomy/expresionespunto.h"
#include "astronomy/formas.h"
#include "astronomy/vsop87.h"
#include "foundations/vectores.h"
#include "test_busquedas_entorno.h"
#include "test_codigospunto_referencia.h"

using namespace referencia;

namespace {

struct Resultante {
    double fase, longitud;  // phase in degrees; length of the summed unit vectors
};

Resultante Sumar(const std::vector<double>& v, double h) {
    long double c = 0, s = 0;
    for (double x : v) {
        c += std::cos(h * x * Rad);
        s += std::sin(h * x * Rad);
    }
    return {Norm(static_cast<double>(std::atan2(s, c) / Rad)), static_cast<double>(std::sqrt(c * c + s * s))};
}

double Expresion(TEfemerides& c, const std::string& texto) {
    double lat = -1, dist = -1;
    const double v = Posicion(c, texto, lat, dist);
    EXPECT_EQ(lat, 0.0) << texto;
    EXPECT_EQ(dist, 1.0) << texto;
    return v;
}

// The points' longitudes times m, held in single precision as the
// expressions hold them.
std::vector<double> Longitudes(TEfemerides& c, const std::string& letras, double m = 1.0) {
    std::vector<double> v;
    for (char l : letras) v.push_back(static_cast<float>(Norm(ValorDePunto(c, std::string(1, l)) * m)));
    return v;
}

}  // namespace

TEST(ExpresionesPunto, DireccionFuerzaYLongitud) {
    CartaReferencia r;
    TCarta& c = r.carta;
    const std::vector<double> v = Longitudes(c, "lhv"), triple = Longitudes(c, "lhv", 3.0);
    const Resultante r1 = Sumar(v, 1.0), r3 = Sumar(triple, 1.0);
    const double asc = ValorDePunto(c, "a");
    const double fuerza1 = static_cast<double>(std::cos(-r1.fase * Rad) * r1.longitud + 3.0);
    const double fuerza3 = static_cast<double>((std::cos((3.0 * asc - r3.fase) * Rad) * r3.longitud / 3.0 + 1.0) * 3.0);
    struct Caso {
        const char* texto;
        double esperado;
    };
    const Caso casos[] = {
        {"@[lhv]", r1.fase},
        {"@3[lhv]", r3.fase},
        {"R[lhv]", r1.longitud},
        {"R3[lhv]", r3.longitud},
        {"P[lhv]", fuerza1},
        // The third-harmonic resultant against three times the ascendant.
        {"P3/a[lhv]", fuerza3},
        // A reference turns "@" and "R" into "P".
        {"@3/a[lhv]", fuerza3},
        {"R3/a[lhv]", fuerza3},
        // The bracket ends at "]", holds at most ten points and may stay open.
        {"R[lhv]mjs", r1.longitud},
        {"R[lhv", r1.longitud},
        {"X[e]", 360.0},
        // No points: nothing to sum.
        {"@[]", 0.0},
        {"R[]", 0.0},
        {"P3/a[]", 0.0},
        {"X[]", 0.0},
        {"M[]", 0.0},
        // No operator or an unknown one.
        {"[lhv]", 0.0},
        {"Z[lhv]", 0.0},
    };
    for (const Caso& k : casos) EXPECT_NEAR(Expresion(c, k.texto), k.esperado, 1e-5) << k.texto;
    EXPECT_EQ(Expresion(c, "R[lhvemjsunpNSQ]"), Expresion(c, "R[lhvemjsunp]"));
    // A point that cannot be computed counts as longitude 0.
    EXPECT_NEAR(Expresion(c, "R[xx]"), 2.0, 1e-6);
    EXPECT_EQ(UltimoNumeroDePuntos, 2.0f);
}

TEST(ExpresionesPunto, ArmonicoDominante) {
    CartaReferencia r;
    TCarta& c = r.carta;
    const std::vector<double> v = Longitudes(c, "lhvemjs");
    // Harmonics 1..12 by decreasing strength, the earlier of equals first.
    std::vector<std::pair<double, int>> orden;
    for (int h = 1; h <= 12; ++h) orden.push_back({Sumar(v, h).longitud, h});
    std::stable_sort(orden.begin(), orden.end(), [](auto a, auto b) { return a.first > b.first; });
    EXPECT_EQ(Expresion(c, "D1-12[lhvemjs]"), orden[0].second);
    EXPECT_EQ(Expresion(c, "D1-12/2[lhvemjs]"), orden[1].second);
    EXPECT_EQ(Expresion(c, "D1-12/12[lhvemjs]"), orden[11].second);
    EXPECT_EQ(UltimoArmonicoD, 12);
    // The list stops at the first harmonic above 24.
    EXPECT_GE(Expresion(c, "D20-30[lhvemjs]"), 20.0);
    EXPECT_EQ(UltimoArmonicoD, 24);
    // Harmonic 0 sums unit vectors that all point one way.
    EXPECT_EQ(Expresion(c, "D0,5[lhvemjs]"), 0.0);
}

TEST(ExpresionesPunto, SerieArmonicaPonderada) {
    CartaReferencia r;
    TCarta& c = r.carta;
    const std::vector<double> v = Longitudes(c, "lhvemjs");
    auto serie = [&](int m, int e) {
        const long double sigma = 24.0L / m * Rad;
        long double suma = 0;
        for (int j = 0; j <= 24; ++j) {
            const int h = e + j * m;
            const long double peso = (h == 0 ? 0.5L : 1.0L) * sigma / std::sqrt(2.0L * 3.14159265358979323846L) *
                                     std::exp(-(h * sigma) * (h * sigma) / 8.0L);
            const double largo = Sumar(v, h).longitud;
            suma += peso * largo * largo;
        }
        return static_cast<double>(m * suma);
    };
    EXPECT_NEAR(Expresion(c, "H3[lhvemjs]"), serie(3, 0), 1e-6);
    EXPECT_NEAR(Expresion(c, "H4/1[lhvemjs]"), serie(4, 1), 1e-6);
    EXPECT_NEAR(Expresion(c, "H4/5[lhvemjs]"), serie(4, 1), 1e-6);  // the offset is taken modulo m
    EXPECT_NEAR(Expresion(c, "H[lhvemjs]"), serie(1, 0), 1e-6);
}

TEST(ExpresionesPunto, FiguraYHuecos) {
    CartaReferencia r;
    TCarta& c = r.carta;
    // The shape class always ends in .1, telling it apart from a longitude.
    const double figura = Expresion(c, "J[lhvemjsunp]");
    EXPECT_NEAR(std::fmod(figura, 45.0), 0.1, 1e-9);
    std::vector<float> valores;
    for (double x : Longitudes(c, "lhvemjsunp")) valores.push_back(static_cast<float>(x));
    std::string guia, asa, nombre;
    EXPECT_EQ(figura, AnguloDeFigura(ClasificarFiguraLongitudes(valores, "lhvemjsunp", 10, guia, asa, nombre)));
    // Gaps between neighbours around the circle.
    std::vector<double> v = Longitudes(c, "lhvemjs");
    std::sort(v.begin(), v.end());
    std::vector<double> huecos;
    for (std::size_t i = 0; i < v.size(); ++i) huecos.push_back((i + 1 < v.size() ? v[i + 1] : v[0] + 360.0) - v[i]);
    std::vector<double> ordenados = huecos;
    std::sort(ordenados.begin(), ordenados.end());
    EXPECT_NEAR(Expresion(c, "X[lhvemjs]"), ordenados.back(), 1e-4);
    EXPECT_NEAR(Expresion(c, "M[lhvemjs]"), ordenados[0], 1e-4);
    EXPECT_NEAR(Expresion(c, "M/3[lhvemjs]"), ordenados[2], 1e-4);
    // Ranks beyond the last gap find only gaps already taken.
    EXPECT_EQ(Expresion(c, "M/8[lhvemjs]"), 720.0);
    EXPECT_EQ(Expresion(c, "M/2000000000[lh]"), 720.0);
    // Two points: the smaller of the two arcs between them.
    const double el = Norm(ValorDePunto(c, "l") - ValorDePunto(c, "e"));
    EXPECT_NEAR(Expresion(c, "M[el]"), std::min(el, 360.0 - el), 1e-4);
}

// Expressions come from page designs, the search grid and model files: a
// malformed one answers 0 instead of stopping or dividing by zero.
TEST(ExpresionesPunto, ExpresionesMalformadas) {
    CartaReferencia r;
    TCarta& c = r.carta;
    for (const char* texto : {"H0[lhv]", "H0/3[lhv]", "D0-24[lhvemjs]", "D1-12/0[lhvemjs]", "D1-12/25[lhvemjs]",
                              "D1-3/4[lhvemjs]", "M/0[lhv]", "M/-3[lhv]"}) {
        double valor = -1;
        EXPECT_NO_THROW(valor = Expresion(c, texto)) << texto;
        EXPECT_EQ(valor, 0.0) << texto;
    }
}

TEST(ExpresionesPunto, CodigosSinCorchetes) {
    CartaReferencia r;
    TCarta& c = r.carta;
    OpcionesCarta.Modo = ModoAscensionRecta;
    TPosicion p;
    ASSERT_TRUE(PosicionPorCodigo(c, OpcionesCarta, "l", p));
    double lat, dist, vl, vb, vd;
    EXPECT_EQ(EvaluarExpresion(c, "l", lat, dist, vl, vb, vd), p.Longitud);
    EXPECT_EQ(lat, p.Latitud);
    EXPECT_EQ(dist, p.Distancia);
    EXPECT_EQ(vl, p.VelLongitud);
    EXPECT_EQ(vb, p.VelLatitud);
    EXPECT_EQ(vd, p.VelDistancia);
    EXPECT_EQ(EvaluarExpresion(c, "x", lat, dist, vl, vb, vd), 0.0);
    EXPECT_EQ(lat, 0.0);
    EXPECT_EQ(dist, 1.0);
    EXPECT_EQ(vl, 0.0);
}

TEST(ExpresionesPunto, Lista) {
    CartaReferencia r;
    TCarta& c = r.carta;
    double lat, ay, dia, dist;
    std::string codigo;
    EXPECT_EQ(EvaluarLista(c, "R[lhv]", lat, codigo, ay, dia, dist), Expresion(c, "R[lhv]"));
    EXPECT_EQ(codigo, "@");
    EXPECT_EQ(dia, c.Dia);
    EXPECT_EQ(ay, c.AyanamsaSerie());
    EXPECT_EQ(lat, 0.0);
    EXPECT_EQ(dist, 1.0);
    // This evaluator has no "D".
    EXPECT_EQ(EvaluarLista(c, "D1-12[lhvemjs]", lat, codigo, ay, dia, dist), 0.0);
    TPosicion p;
    ASSERT_TRUE(PosicionPorCodigo(c, OpcionesCarta, "/ael", p));
    EXPECT_EQ(EvaluarLista(c, "/ael", lat, codigo, ay, dia, dist), p.Longitud);
    EXPECT_EQ(codigo, "/ael");
    EXPECT_EQ(ay, c.Ayanamsa());
    EXPECT_EQ(dia, c.Dia);
    EXPECT_EQ(dist, p.Distancia);
    // A heliocentric planet without the series file in the working folder
    // comes from the chart theory.
    OpcionesCarta.Helio = 1;
    ASSERT_TRUE(PosicionPorCodigo(c, OpcionesCarta, "m", p));
    if (!CargarVsop()) {
        EXPECT_EQ(EvaluarLista(c, "m", lat, codigo, ay, dia, dist), p.Longitud);
        EXPECT_EQ(codigo, "m");
    }
}

// With the heliocentric option and the series file in the working folder, a
// planet's letter is read from the VSOP87 series: at JD 2451545.0 (day number
// 36160.5) the check file of the VSOP87 distribution gives Jupiter L
// 0.6334614186 rad (36.294666 degrees), B -0.0205001039 rad (-1.174569), R
// 4.9653813154 AU, and the Earth L 1.7519238681 rad (100.377844), R
// 0.9833276819 AU. The shipped table is truncated to about an arc second.
TEST(ExpresionesPunto, ListaHeliocentricaDeLaSerieVsop) {
    entorno::CarpetaPropia carpeta;
    std::filesystem::copy_file(entorno_busquedas::SerieTruncada(), carpeta.Ruta() / "vsop.olq");
    LiberarVsop();
    const TOpcionesCarta antes = OpcionesCarta;
    OpcionesCarta.Helio = 1;
    OpcionesCarta.Sideral = 0;
    TCarta c;
    c.FijarFecha(36160.5);
    double lat = 9, ay = 9, dia = 9, dist = 9;
    std::string codigo;
    const double jupiter = EvaluarLista(c, "j", lat, codigo, ay, dia, dist);
    EXPECT_NEAR(jupiter, 36.294666, 1e-3);
    EXPECT_NEAR(lat, -1.174569, 1e-3);
    EXPECT_NEAR(dist / 149597870.7, 4.9653813, 1e-5);
    EXPECT_EQ(codigo, "j");
    EXPECT_EQ(dia, 36160.5);
    const double tierra = EvaluarLista(c, "t", lat, codigo, ay, dia, dist);
    EXPECT_NEAR(tierra, 100.377844, 1e-3);
    EXPECT_EQ(lat, 0.0);  // the Earth and the Sun lie on the ecliptic here
    EXPECT_NEAR(dist / 149597870.7, 0.9833277, 1e-5);
    // The sidereal option takes the series' own offset off the longitude.
    OpcionesCarta.Sideral = 1;
    EXPECT_NEAR(EvaluarLista(c, "j", lat, codigo, ay, dia, dist), NormalizarGrados(jupiter - ay), 1e-12);
    EXPECT_EQ(ay, AyanamsaSerieDeDia(36160.5));
    OpcionesCarta = antes;
    LiberarVsop();
}

// The moment searches read their points through hooks that this evaluator fills.
TEST(ExpresionesPunto, GanchosDeLasBusquedas) {
    CartaReferencia r;
    double lat1, dist1, lat2, dist2;
    EXPECT_EQ(PosicionDeTexto(r.carta, "R[lhv]", lat1, dist1), Posicion(r.carta, "R[lhv]", lat2, dist2));
    EXPECT_EQ(ValorDePuntoDe(r.carta, "$lve"), ValorDePunto(r.carta, "$lve"));
    EXPECT_NE(ValorDePuntoDe(r.carta, "$lve"), 0.0);
}

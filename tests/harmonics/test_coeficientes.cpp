#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <numbers>

#include "chartdrawing/enlaces.h"
#include "chartdrawing/sumasarmonicas.h"
#include "harmonics/coeficientes.h"
#include "platform/archivos.h"
#include "tests/comun/entorno.h"

namespace {

struct FiltroGuardado : ::testing::Test {
    TFiltroTerminos antes = FiltroDeTerminos;
    std::string activos = ArmonicosActivosDibujo;
    ~FiltroGuardado() override {
        FiltroDeTerminos = antes;
        ArmonicosActivosDibujo = activos;
    }
};

using Coeficientes = FiltroGuardado;

TEST(LecturaCoeficientes, FormatoLibreSaltaLineasMalasYTerminosFuera) {
    TCoeficientesEsfericos t;
    LeerCoeficientesDeTexto(t,
                            "2 1 0 0 1.5 -0.5\r\n"
                            "esto no es una linea de terminos\n"
                            "3 1 0 0 2.0\n"            // too short
                            "3 2 x 0 7 7\n"            // a field that is no number
                            "1 2 0 0 9 9\n"            // m > n
                            "49 0 0 0 9 9\n"           // beyond 48
                            "\n"
                            "4 4 9 9 0.25 0.75 resto de la linea\n",
                            "");
    EXPECT_EQ(t.G(4), 1.5L);
    EXPECT_EQ(t.H(4), -0.5L);
    EXPECT_EQ(t.G(IndiceDeTermino(4, 4)), 0.25L);
    EXPECT_EQ(t.H(IndiceDeTermino(4, 4)), 0.75L);
    EXPECT_EQ(t.G(IndiceDeTermino(3, 2)), 0.0L);
    EXPECT_EQ(t.GradoMayor(), 4);
}

// Fixed columns: m (1-2), n (3-4), g (5-12), h (13-20); the model name
// after them marks the block.
TEST(LecturaCoeficientes, CampoDeReferenciaPorColumnas) {
    const std::string texto =
        "cabecera\n"
        " 0 1-29682.0     0.0 IGRF95 titulo\n"  // the first line with the name is a heading
        " 1 1 -1789.0  5318.0 IGRF95\n"
        " 0 2 -2197.0     xx  IGRF95\n"
        " 0 3  1329.0     0.0 DGRF90\n"
        " 1 3   999.0   999.0 IGRF95\n";
    TCoeficientesEsfericos t;
    LeerCoeficientesDeTexto(t, texto, "IGRF95");
    EXPECT_EQ(t.G(IndiceDeTermino(1, 0)), 0.0L);  // lost with the heading
    EXPECT_EQ(t.G(IndiceDeTermino(1, 1)), -1789.0L);
    EXPECT_EQ(t.H(IndiceDeTermino(1, 1)), 5318.0L);
    EXPECT_EQ(t.G(IndiceDeTermino(2, 0)), -2197.0L);
    EXPECT_EQ(t.H(IndiceDeTermino(2, 0)), 0.0L);  // no number counts 0
    EXPECT_EQ(t.G(IndiceDeTermino(3, 1)), 0.0L);  // after the block ended
    EXPECT_EQ(t.GradoMayor(), 2);
    LeerCoeficientesDeTexto(t, texto, "DGRF90");
    EXPECT_EQ(t.GradoMayor(), 0);  // its only line was the heading
}

TEST(LecturaCoeficientes, DesdeArchivoPorNombreYModelo) {
    const entorno::CarpetaPropia propia;
    const fs::path carpeta = propia.Ruta();
    const fs::path archivo = carpeta / "campo.dat";
    ASSERT_TRUE(EscribirArchivoSeguro(archivo, "x IGRF00\n 0 1    -5.0     0.0 IGRF00\n 1 1     2.0     3.0 IGRF00\n"));
    TCoeficientesEsfericos t;
    t.G(3) = 7;
    LeerCoeficientesEsfericos(t, "CAMPO.DAT|IGRF00");
    EXPECT_EQ(t.G(IndiceDeTermino(1, 1)), 2.0L);
    EXPECT_EQ(t.H(IndiceDeTermino(1, 1)), 3.0L);
    // "IGRF" with no "|" names the file "?", even when a file "IGRF" exists.
    ASSERT_TRUE(EscribirArchivoSeguro(carpeta / "IGRF", "x IGRF95\n 0 1    -5.0     0.0 IGRF95\n"));
    LeerCoeficientesEsfericos(t, "IGRF");
    EXPECT_EQ(t.GradoMayor(), 0);
    for (long double v : t.V) ASSERT_EQ(v, 0.0L);
    ASSERT_TRUE(EscribirArchivoSeguro(archivo, "2 1 0 0 1.5 -0.5\n"));
    LeerCoeficientesEsfericos(t, "campo.dat");
    EXPECT_EQ(t.G(4), 1.5L);
}

TEST(LecturaCoeficientes, NombresDePaginaSonNombresDesnudosEnLaCarpetaDeTrabajo) {
    // A file beside the working folder and one inside it with the same bare
    // name: a page may only ever reach the one inside.
    const entorno::CarpetaPropia propia({.datos = true});
    const fs::path base = propia.Raiz(), trabajo = propia.Ruta();
    ASSERT_TRUE(EscribirArchivoSeguro(base / "secreto.txt", "2 1 0 0 9 9\n"));
    ASSERT_TRUE(EscribirArchivoSeguro(trabajo / "SECRETO.TXT", "2 1 0 0 1 1\n"));
    struct Caso {
        std::string nombre;
        std::string esperado;  // file name reached, empty for none
    } casos[] = {
        {"secreto.txt", "SECRETO.TXT"},
        {"../secreto.txt", "SECRETO.TXT"},
        {(base / "secreto.txt").string(), "SECRETO.TXT"},
        {"..\\secreto.txt", "SECRETO.TXT"},
        {"C:\\datos\\secreto.txt", "SECRETO.TXT"},
        {"..", ""},
        {"/", ""},
        {"", ""},
    };
    for (const Caso& c : casos) {
        const fs::path r = RutaDeLectura(c.nombre);
        if (c.esperado.empty()) {
            EXPECT_TRUE(r.empty()) << c.nombre << " -> " << r;
            continue;
        }
        EXPECT_EQ(fs::canonical(r), fs::canonical(trabajo / c.esperado)) << c.nombre;
        TCoeficientesEsfericos t;
        LeerCoeficientesEsfericos(t, c.nombre);
        EXPECT_EQ(t.G(4), 1.0L) << c.nombre;
    }
}

TEST_F(Coeficientes, DescripcionDeLaSeleccion) {
    TCoeficientesEsfericos t;
    t.FijarGradoMayor(2);
    FiltroDeTerminos.Letra = 'a';
    EXPECT_EQ(DescribirSeleccionTerminos(t), "[0..2;0],[1..2;1],[2;2]");
    FiltroDeTerminos.Letra = 'h';
    FiltroDeTerminos.K = 2;
    EXPECT_EQ(DescribirSeleccionTerminos(t), "[2;0..2]");
    FiltroDeTerminos.Letra = 'i';
    FiltroDeTerminos.I1 = 2;
    FiltroDeTerminos.I2 = 1;
    EXPECT_EQ(DescribirSeleccionTerminos(t), "[2;1]");
    // A term beyond the table's largest degree has no by-order group, and
    // the empty description is the shorter one.
    FiltroDeTerminos.I1 = 40;
    EXPECT_EQ(DescribirSeleccionTerminos(t), "NINGUNO");
}

TEST_F(Coeficientes, UnPuntoSePotenciaYSeSintetiza) {
    TCoeficientesEsfericos t;
    CoeficientesDeCarta(t, 6, 0.0, 35.0);
    EXPECT_EQ(t.GradoMayor(), 6);
    for (int i = 0; i <= IndiceDeTermino(6, 6); ++i) EXPECT_EQ(t.H(i), 0.0L);
    CoeficientesDeCarta(t, 6, 50.0, 35.0);
    FiltroDeTerminos.Letra = 'a';
    // Addition theorem (Schmidt form): with these norms the squared terms of
    // degree n > 0 add up to (2n + 1)/(2 pi) at any point.
    long double grado3 = 0;
    for (int m = 0; m <= 3; ++m) {
        const int i = IndiceDeTermino(3, m);
        grado3 += t.G(i) * t.G(i) + t.H(i) * t.H(i);
    }
    EXPECT_NEAR((double)grado3, 7 / (2 * std::numbers::pi), 1e-14);

    // Synthesis of one point's expansion at the point itself adds every
    // term's squared value: degree 0 stores 1 and sums it with its norm
    // 1/sqrt(2 pi); then (2n + 1)/(2 pi) per degree.
    TTablaLegendre polinomios;
    ASSERT_TRUE(PrepararTablaLegendre(t, polinomios, 6));
    std::array<long double, GradoMaximoLegendre + 1> sumas{};
    int N = -1;
    const long double total = SintetizarCampoEsferico(t, polinomios, sumas, 35.0, 50.0, N);
    EXPECT_EQ(N, 6);
    EXPECT_NEAR((double)sumas[0], 1 / std::sqrt(2 * std::numbers::pi), 1e-14);
    EXPECT_NEAR((double)sumas[3], 7 / (2 * std::numbers::pi), 1e-13);
    long double grados = 0;
    for (int n = 1; n <= 6; ++n) grados += (2 * n + 1) / (2 * std::numbers::pi_v<long double>);
    EXPECT_NEAR((double)total, (double)(grados + sumas[0]), 1e-12);
    EXPECT_NEAR((double)PotenciaSeleccionada(t), (double)(grados + 1), 1e-12);
    ArmonicosActivosDibujo = "1-5";
    FiltroDeTerminos.Letra = 'A';
    EXPECT_NEAR((double)PotenciaSeleccionada(t), (double)(grados - 13 / (2 * std::numbers::pi_v<long double>)), 1e-12);
    VolcarTablaLegendre(t, polinomios, 6, 0);
    for (const auto& p : polinomios) ASSERT_EQ(p, nullptr);
}

TEST_F(Coeficientes, ProyeccionYMezcla) {
    TCoeficientesEsfericos t;
    TTablaLegendre polinomios;
    t.FijarGradoMayor(2);
    ASSERT_TRUE(PrepararTablaLegendre(t, polinomios, 2));
    t.G(IndiceDeTermino(2, 1)) = 2;
    t.H(IndiceDeTermino(2, 1)) = 3;
    TCoeficientesEsfericos p = t;
    ProyectarCoeficientesEnPunto(p, polinomios, 30.0, 99.0);
    const long double f = EvaluarLegendreNormalizado(2, 1, 30.0L);
    EXPECT_NEAR((double)p.G(IndiceDeTermino(2, 1)), 2 * (double)f, 1e-15);
    EXPECT_NEAR((double)p.H(IndiceDeTermino(2, 1)), 3 * (double)f, 1e-15);

    TListaPuntosEsfera puntos;
    puntos.Cuenta = 1;
    puntos.Latitud[0] = 30.0f;
    puntos.Longitud[0] = 40.0f;
    const TTerminoEsferico e = EvaluarTerminoEsferico(2, 1, 30.0L, 40.0L);
    const double C = (double)e.Coseno, S = (double)e.Seno;
    struct Caso {
        const char* modo;
        double g, h;
    } casos[] = {{"1", 3.1622 * 2 + C + 2 * C + 3 * S, 3.1622 * 3 + S - 2 * S + 3 * C},
                 {"2", 3.1622 * 2 + C + 2 * C + 3 * S, 3.1622 * 3 - S - 2 * S + 3 * C},
                 {"3", 3.1622 * 2 + C + 2 * C + 3 * S, 3.1622 * 3 + S + 2 * S - 3 * C},
                 {"", 2 * C + 3 * S, 3 * C - 2 * S}};
    for (const Caso& c : casos) {
        TCoeficientesEsfericos m = t;
        MezclarCoeficientesConPuntos(m, polinomios, puntos, c.modo);
        EXPECT_NEAR((double)m.G(IndiceDeTermino(2, 1)), c.g, 1e-6) << c.modo;
        EXPECT_NEAR((double)m.H(IndiceDeTermino(2, 1)), c.h, 1e-6) << c.modo;
    }
    const std::string texto = TextoTablaLegendre(t, polinomios, 2);
    EXPECT_EQ(std::count(texto.begin(), texto.end(), '\n'), 6);
    EXPECT_NE(texto.find("   -0.50    0.00    1.50"), std::string::npos) << texto;
}

TEST(DominanteLugar, ArmonicoDeUnConjuntoSimetrico) {
    // Three points 120 degrees apart on the equator: harmonic 3 dominates.
    const TListaEquatorial antes = ListaEquatorial;
    ListaEquatorial.Cuenta = 3;
    for (int k = 0; k < 3; ++k) {
        ListaEquatorial.Ascension[k] = 10 + 120 * k;
        ListaEquatorial.Declinacion[k] = 0;
    }
    // At the equator the houses of equator points are equal arcs.
    const TResultadoDominante r = DominanteDeLugar(1, 6, "", true, false, false, 0.0, 100.0, 0.0);
    EXPECT_EQ(r.Dominante, 3);
    EXPECT_NEAR(r.Fuerza, 1.0, 1e-9);
    EXPECT_EQ(DominanteDeLugar(1, 6, "", true, false, false, 70.0, 100.0, 0.0).Fuerza, 0.0);
    ListaEquatorial = antes;
}

}  // namespace

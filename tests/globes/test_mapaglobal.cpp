// Harmonic world map: grid sizes, term filter and label, cell values against
// closed forms and hand-written sums, power of a normalised term, the
// extrema file, and the Legendre curves.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "tests/comun/textoslegibles.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/sumasarmonicas.h"
#include "entorno_mapaglobal.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "globes/curvaslegendre.h"
#include "globes/mapaglobal.h"
#include "harmonics/legendre.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "signal/fourierfases.h"

using namespace pruebas_globos;

namespace {

constexpr double Pi = 3.14159265358979323846;

class MapaGlobal : public EntornoMapaGlobal {
protected:
    TEntradaMapaGlobal Entrada(const std::string& orden, const std::string& archivo = "",
                               const std::string& lugar = "") {
        TEntradaMapaGlobal e;
        e.Orden = orden;
        e.Archivo = archivo;
        e.Lugar = lugar;
        e.Caja = {0, 0, 1440, 720};
        e.LatitudCarta = 40;
        e.MeridianoInferior = 200;
        e.Dispositivo = &d_;
        return e;
    }
    std::unique_ptr<TMapaGlobal> Calcular(const std::string& orden, const std::string& archivo = "",
                                          const std::string& lugar = "") {
        auto m = LeerOrdenMapaGlobal(Entrada(orden, archivo, lugar));
        CalcularMapaGlobal(*m);
        return m;
    }
};

// ---- Grid size ---------------------------------------------------------------------------

TEST_F(MapaGlobal, AnchoYAltoDeLaRejilla) {
    struct Caso {
        const char* orden;
        const char* lugar;
        double edad;
        int W, H, d;
    } casos[] = {
        {"9|h-1/9/-360", "", 0, 360, 180, -1},
        {"9|h-1/9/-360", "", -3.5, 1080, 540, -1},
        {"9|h-1/9/-360", "", -5, 1440, 720, -1},
        {"4|h-1/2/-2000", "Madrid /B", 0, 1440, 720, 60},
        {"4|h-1/2/-50", "Madrid /B", 0, 48, 24, 2},
        {"4|h-1/2/-10", "/b", 0, 48, 24, 2},  // place text is upper-cased
        {"4|h-1/2/-7", "", 0, 7, 4, -1},
    };
    for (const Caso& c : casos) {
        EdadDirecciones = c.edad;
        VaciarParametros();
        auto m = Calcular(c.orden, "", c.lugar);
        SCOPED_TRACE(c.orden);
        EXPECT_EQ(m->Columnas, c.W);
        EXPECT_EQ(m->Filas, c.H);
        if (c.d > 0) {
            EXPECT_EQ(m->PasoRejilla, c.d);
            EXPECT_TRUE(BuscarParametro("waskugel"));
        }
        EXPECT_FALSE(BuscarParametro("noEarth"));  // no point file: a map of the Earth
        EXPECT_TRUE(m->Capas);
        LiberarMapaGlobal(*m);
    }
}

// ---- Term filter, N and label ----------------------------------------------------------------

TEST_F(MapaGlobal, FiltroNyRotulo) {
    struct Caso {
        const char* orden;
        const char* opcion;
        double h, w;
        int N;
        char letra;
        int K;
        const char* rotulo;  // nullptr: not checked
    } casos[] = {
        {"-1|u-1", "", 5, 3, 5, 'u', 5, "5u5"},
        {"-1|v-1|ab|cd", "", 2, 7, 7, 'v', 2, "7v2abcd"},
        {"9|d3", "sectorial", 7, 4, 4, 'd', 4, "4d4"},
        {"9|d3", "sectorial", 2, 6, 6, 'd', 2, "6d2"},
        {"9|h-1", "", 4, 1, 9, 'h', 4, "9h4"},
        {"0|h2", "", 6, 1, 6, 'h', 2, nullptr},
        {"9|x2", "dominartis", 1, 2, 5, 'A', 5, "5A5"},
        {"60|h3", "", 1, 1, 48, 'h', 3, "48h3"},  // the toolkit's largest degree
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.orden);
        VaciarParametros();
        if (*c.opcion) AnadirLineaParametro("+", c.opcion);
        ArmonicoActual = c.h;
        Subarmonico = c.w;
        auto m = LeerOrdenMapaGlobal(Entrada(std::string(c.orden) + "/1/-36"));
        AjustarFiltroMapa(*m);
        EXPECT_EQ(m->N, c.N);
        EXPECT_EQ(FiltroDeTerminos.Letra, c.letra);
        EXPECT_EQ(FiltroDeTerminos.K, c.K);
        if (c.rotulo) {
            EXPECT_EQ(m->Rotulo, c.rotulo);
        }
    }
}

TEST_F(MapaGlobal, EstrellaFijaElTerminoUnico) {
    Subarmonico = 3;
    ArmonicoActual = 5;
    auto m = LeerOrdenMapaGlobal(Entrada("*|*/1/-36"));
    EXPECT_EQ(m->N, 36);
    AjustarFiltroMapa(*m);
    EXPECT_EQ(FiltroDeTerminos.Letra, 'i');
    EXPECT_EQ(FiltroDeTerminos.I1, 3);
    EXPECT_EQ(FiltroDeTerminos.I2, 3);  // order limited to the degree
    AnadirLineaParametro("+", "nozero");
    AjustarFiltroMapa(*m);
    EXPECT_FALSE(FiltroDeTerminos.Z);
}

TEST_F(MapaGlobal, TitulosDeModo) {
    struct Caso {
        const char* opcion;
        std::uint8_t modo;
        const char* titulo;
    } casos[] = {
        {"serendip", ModoHorizontal, "ACIMUTAL compensado en distancia"},
        {"paprika", ModoHorizontal, "ACIMUTAL compensado en altura"},
        {"sapristi", ModoHorizontal, "ACIMUTAL"},
        {"dominartis oldpotentia", ModoEcliptica, "(OP) DOMINANTE VIBRATORIA"},
        {"EspecialOblatas", ModoEcliptica, ""},
    };
    for (const Caso& c : casos) {
        VaciarParametros();
        AnadirLineaParametro("+", c.opcion);
        OpcionesCarta.Modo = c.modo;
        auto m = LeerOrdenMapaGlobal(Entrada("9|h1/1/-36"));
        LeerModosMapa(*m);
        EXPECT_EQ(m->TituloModo, c.titulo) << c.opcion;
    }
    VaciarParametros();
    AnadirLineaParametro("+", "paprika");
    OpcionesCarta.Modo = ModoDomal;
    auto m = LeerOrdenMapaGlobal(Entrada("9|h1/1/-36"));
    LeerModosMapa(*m);
    EXPECT_EQ(m->TituloModo.rfind("domal ", 0), 0u);
    EXPECT_EQ(m->TituloModo.substr(m->TituloModo.size() - 5), " /ASC");
}

// ---- Single term ---------------------------------------------------------------------------

// Row 1 samples x = -1 + 1/H, or with "c" x = cos(pi / (2H)); the value is
// profile(column) x profile(row).
TEST_F(MapaGlobal, PrimeraFilaDelTerminoUnico) {
    for (const char* estilo : {"", "c"}) {
        for (auto [n, mm] : {std::pair{9, 9}, std::pair{4, 1}}) {
            VaciarParametros();
            const std::string orden = std::to_string(n) + "|h-1/" + std::to_string(mm) + "/-360";
            auto m = Calcular(orden, estilo);
            ASSERT_EQ(m->Filas, 180);
            const double x = *estilo ? std::cos(Pi / 360.0) : -1.0 + 1.0 / 180.0;
            const double escala = 1.0 / std::sqrt((double)NormaLegendre(n, mm));
            const double perfil = (double)EvaluarLegendre(ConstruirLegendre(n, mm), x) * escala;
            for (int i : {1, 7, 200}) {
                const double esperado = perfil * std::cos(mm * (i - 0.5) * 2 * Pi / 360.0);
                EXPECT_NEAR(m->Valor[m->Celda(1, i)], esperado, 1e-6 * std::max(1.0, std::fabs(esperado)))
                    << orden << " " << estilo << " column " << i;
            }
            EXPECT_DOUBLE_EQ(m->Latitud[0], 89.5);
            EXPECT_DOUBLE_EQ(m->Longitud[0], 0.5);
            LiberarMapaGlobal(*m);
        }
    }
}

// A normalised term squared integrates to 2 over the sphere; sampled evenly
// in colatitude the map's power is then 1.
TEST_F(MapaGlobal, PotenciaDeUnTerminoNormalizado) {
    for (auto [n, mm] : {std::pair{0, 0}, {1, 0}, {1, 1}, {3, 2}, {6, 0}, {7, 5}, {9, 9}, {12, 3}, {12, 12}}) {
        auto m = Calcular(std::to_string(n) + "|h-1/" + std::to_string(mm) + "/-360", "c");
        EXPECT_NEAR(m->Potencia, 1.0, 1e-3) << n << "," << mm;
        LiberarMapaGlobal(*m);
    }
    auto m = Calcular("12|h-1/0/-360", "");
    EXPECT_GT(std::fabs(m->Potencia - 1.0), 0.01);
}

TEST_F(MapaGlobal, ExtremosDelTerminoNueveNueve) {
    auto m = Calcular("9|h-1/9/-360");
    const std::string texto = LeerTodo("kugel.lex");
    std::istringstream in(texto);
    std::string linea;
    std::set<int> maximos;
    int lineas = 0;
    while (std::getline(in, linea)) {
        ++lineas;
        ASSERT_GE(linea.size(), 34u);
        const double lon = std::stod(linea.substr(0, 9)), lat = std::stod(linea.substr(9, 9));
        const double v = std::stod(linea.substr(18, 11));
        EXPECT_LT(std::fabs(lat), 1.0) << linea;
        const double k = std::round(lon / 40.0);
        EXPECT_LT(std::fabs(lon - 40.0 * k), 1.0) << linea;
        EXPECT_NEAR(v, m->Maximo, 1e-3 * m->Maximo);
        maximos.insert(int(k) % 9);
    }
    EXPECT_EQ(maximos.size(), 9u);
    EXPECT_GE(lineas, 9);  // each maximum is a 2 x 2 block of (nearly) equal cells
    EXPECT_LE(lineas, 36);
    EXPECT_TRUE(fs::exists("klex.pol"));  // 100 lines or fewer: analysed as a polyhedron
}

// ---- Coefficient maps ----------------------------------------------------------------------

// The dipole alone of a reference-field block: rows at the negated latitude,
// g(1,0) P(1,0)(sin latitude) / sqrt(N(1,0)).
TEST_F(MapaGlobal, DipoloDelCampoDeReferencia) {
    Escribir("igrf.dat", " IGRF95 1995.0 fixture: dipole term only\r\n"
                         " 0 1-29682.0     0.0 IGRF95\r\n");
    auto m = Calcular("1|a0/1/-36", "m/igrf.dat|IGRF95");
    ASSERT_TRUE(m->Igrf);
    EXPECT_TRUE(m->Capas);  // reference-field maps get their Earth layers back
    const double escala = 1.0 / std::sqrt((double)NormaLegendre(1, 0));
    for (int j = 1; j <= m->Filas; ++j)
        for (int i : {1, 13, 36}) {
            const double x = std::cos((90.0 - m->Latitud[j - 1]) * Pi / 180.0);
            EXPECT_NEAR(m->Valor[m->Celda(j, i)], -29682.0 * x * escala, 1e-6 * 29682.0 * escala + 1e-9) << j << " " << i;
        }
    LiberarMapaGlobal(*m);
}

// Degree 1-2 main-field coefficients of the 1995 reference field (IGRF-7,
// epoch 1995.0, nT, as published by IAGA Division V Working Group 8), in the
// free layout n m x x g h, against the sum written out with the textbook
// polynomials (no Condon-Shortley phase) at x = cos(latitude + 90).
TEST_F(MapaGlobal, MapaDeGradoDosContraSumaEscrita) {
    Escribir("igrf95.txt", "1 0 0 0 -29682.0 0.0\r\n"
                           "1 1 0 0 -1789.0 5318.0\r\n"
                           "2 0 0 0 -2197.0 0.0\r\n"
                           "2 1 0 0 3074.0 -2356.0\r\n"
                           "2 2 0 0 1685.0 -425.0\r\n");
    ArchivoEntradaAjusta = "igrf95.txt";  // the "ajusta" input name is the default file
    auto m = Calcular("2|a0/2/-72", "m");
    ASSERT_FALSE(m->Igrf);
    auto norma = [](int n, int mm) {
        double f = 1;
        for (int k = n - mm + 1; k <= n + mm; ++k) f *= k;
        return 2 * Pi / (2 * n + 1) * f / (mm > 0 ? 2 : 1);
    };
    for (int j : {1, 9, 18, 30, 36})
        for (int i : {1, 17, 50, 72}) {
            const double x = std::cos((m->Latitud[j - 1] + 90.0) * Pi / 180.0), s = std::sqrt(1 - x * x);
            const double l = m->Longitud[i - 1] * Pi / 180.0;
            const double suma = -29682.0 * x / std::sqrt(norma(1, 0)) +
                                (-1789.0 * std::cos(l) + 5318.0 * std::sin(l)) * s / std::sqrt(norma(1, 1)) +
                                -2197.0 * (3 * x * x - 1) / 2 / std::sqrt(norma(2, 0)) +
                                (3074.0 * std::cos(l) - 2356.0 * std::sin(l)) * 3 * x * s / std::sqrt(norma(2, 1)) +
                                (1685.0 * std::cos(2 * l) - 425.0 * std::sin(2 * l)) * 3 * (1 - x * x) /
                                    std::sqrt(norma(2, 2));
            // The grid holds singles: compare within their precision, and the sum itself to 1e-9.
            EXPECT_NEAR(m->Valor[m->Celda(j, i)], suma, 1e-6 * std::fabs(suma) + 1e-3);
            std::array<long double, GradoMaximoLegendre + 1> porGrado{};
            int cuenta = 0;
            const double v = (double)SintetizarCampoEsferico(*m->Coeficientes, *m->TablaLegendre, porGrado,
                                                             m->Latitud[j - 1], m->Longitud[i - 1], cuenta);
            EXPECT_NEAR(v, suma, 1e-9 * std::max(1.0, std::fabs(suma)));
        }
    // Dominant degree per cell: the degree sums over sqrt(2n + 1).
    LiberarMapaGlobal(*m);
}

// The grid takes the synthesis apart into row and column tables: every cell,
// its degree sums and its dominant degree must agree with the toolkit's own
// sum at the cell, under filters that renumber terms and with the dominant mode.
TEST_F(MapaGlobal, RejillaIgualALaSintesisDelJuego) {
    std::string t;
    char linea[80];
    for (int n = 0; n <= 6; ++n)
        for (int m = 0; m <= n; ++m) {
            std::snprintf(linea, sizeof linea, "%d %d 0 0 %.2f %.2f\r\n", n, m, 10.0 * std::sin(n + 3.0 * m),
                          5.0 * std::cos(2.0 * n - m));
            t += linea;
        }
    Escribir("seis.dat", t);
    struct Caso {
        const char* orden;
        const char* opcion;
    } casos[] = {{"6|a0/1/-40", ""}, {"6|D2/1/-40", ""}, {"6|P2/1/-40", "nozero"}, {"6|a0/1/-40", "dominartis"},
                 {"6|s1/1/-40", "dominartis oldpotentia"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.orden) + " " + c.opcion);
        VaciarParametros();
        if (*c.opcion) AnadirLineaParametro("+", c.opcion);
        auto m = Calcular(c.orden, "m/seis.dat");
        ASSERT_EQ(m->Columnas, 40);
        for (int j = 1; j <= m->Filas; ++j)
            for (int i = 1; i <= m->Columnas; ++i) {
                std::array<long double, GradoMaximoLegendre + 1> porGrado{};
                int cuenta = 0;
                const double v = (double)SintetizarCampoEsferico(*m->Coeficientes, *m->TablaLegendre, porGrado,
                                                                 m->Latitud[j - 1], m->Longitud[i - 1], cuenta);
                if (!m->Dominante) {
                    ASSERT_NEAR(m->Valor[m->Celda(j, i)], v, 1e-6 * std::fabs(v) + 1e-9) << j << " " << i;
                    continue;
                }
                TMapaGlobal otro;
                otro.Vieja = m->Vieja;
                otro.CuentaGrados = cuenta;
                otro.SumasGrado = porGrado;
                int clase = 0;
                const double d = GradoDominante(otro, clase);
                ASSERT_NEAR(m->Valor[m->Celda(j, i)], d, 1e-6 * std::fabs(d) + 1e-9) << j << " " << i;
                ASSERT_EQ(m->Clase[m->Celda(j, i)], clase);
            }
        LiberarMapaGlobal(*m);
    }
}

TEST_F(MapaGlobal, CampoConstanteAbreElRango) {
    auto m = Calcular("4|a0/1/-36", "m/noexiste.dat");  // a missing file: the field is 0
    EXPECT_DOUBLE_EQ(m->Minimo, -1.0);
    EXPECT_DOUBLE_EQ(m->Maximo, 1.0);
    EXPECT_EQ(LeerTodo("kugel.lex"), "");
    EXPECT_TRUE(fs::exists("kugelD.lex"));  // the empty extrema file is analysed all the same
    LiberarMapaGlobal(*m);
    Escribir("uno.dat", "0 0 0 0 3.5 0\r\n");
    m = Calcular("4|a0/1/-36", "m/uno.dat");
    const double c = 3.5 / std::sqrt(2 * Pi);  // g(0,0) / sqrt(N(0,0)), N(0,0) = 2 pi
    EXPECT_NEAR(m->Minimo, c - 1, 1e-6);
    EXPECT_NEAR(m->Maximo, c + 1, 1e-6);
}

TEST_F(MapaGlobal, DominanteDeGrado) {
    TMapaGlobal m;
    m.CuentaGrados = 3;
    m.SumasGrado = {};
    m.SumasGrado[1] = 1.0;
    m.SumasGrado[2] = 2.0;  // 2 / sqrt 5 = 0.894: above 1 / sqrt 3 and 2.2 / sqrt 7 = 0.832
    m.SumasGrado[3] = 2.2;
    int clase = 0;
    EXPECT_NEAR(GradoDominante(m, clase), 2 / std::sqrt(5.0), 1e-12);
    EXPECT_EQ(clase, 2);
    m.Vieja = true;  // raw sums
    EXPECT_NEAR(GradoDominante(m, clase), 2.2, 1e-12);
    EXPECT_EQ(clase, 3);
    m.SumasGrado[3] = 2.0;  // a tie keeps the lower degree
    EXPECT_NEAR(GradoDominante(m, clase), 2.0, 1e-12);
    EXPECT_EQ(clase, 2);
}

// House modes: with every chart point at one place the harmonic's points
// share one phase, so each cell is 1 with that harmonic as class; the domal
// modes leave the polar caps at 0.
TEST_F(MapaGlobal, ModoDomalConPuntosJuntos) {
    const TListaEquatorial guardada = ListaEquatorial;
    ListaEquatorial.Cuenta = 3;
    for (int k = 0; k < 3; ++k) {
        ListaEquatorial.Ascension[k] = 100.0;
        ListaEquatorial.Declinacion[k] = 10.0;
    }
    OpcionesCarta.Modo = ModoDomal;
    AnadirLineaParametro("+", "sapristi");
    Subarmonico = 2;
    ArmonicoActual = 2;
    auto m = Calcular("3|h1/1/-36");
    ListaEquatorial = guardada;
    EXPECT_EQ(m->TituloModo.rfind("domal ", 0), 0u);
    for (int j = 1; j <= m->Filas; ++j)
        for (int i : {1, 20}) {
            const bool casquete = std::fabs(m->Latitud[j - 1]) > 66.55;
            EXPECT_NEAR(m->Valor[m->Celda(j, i)], casquete ? 0.0 : 1.0, 1e-9) << m->Latitud[j - 1];
            EXPECT_EQ(m->Clase[m->Celda(j, i)], casquete ? 0.0f : 2.0f);
        }
}

// "/P=AUTO" loads the extrema of the previous run as the polyhedral grid.
TEST_F(MapaGlobal, RejillaAutomaticaDeLaCorridaAnterior) {
    auto primera = Calcular("9|h-1/9/-360");
    LiberarMapaGlobal(*primera);
    ASSERT_FALSE(LeerTodo("kugel.lex").empty());
    auto m = Calcular("2|h-1/1/-48", "", "Lugar /P=AUTO");
    ASSERT_TRUE(m->Rejilla);
    EXPECT_GT(m->Rejilla->NumCaras, 0);
    EXPECT_TRUE(m->Globo);
    bool cara = false;
    for (std::size_t k = 0; k < m->Cara.size(); ++k) cara = cara || m->Cara[k] > 0;
    EXPECT_TRUE(cara);  // the cells see the grid's faces
}

// ---- Faults ------------------------------------------------------------------------------------

// "/F" with no grid named: every cell sees an empty grid.
TEST_F(MapaGlobal, CarasSinRejillaCargada) {
    auto m = Calcular("3|h-1/1/-36", "", "Lugar /F");
    ASSERT_FALSE(m->Rejilla);
    for (std::size_t k = 0; k < m->Relieve.size(); ++k) {
        EXPECT_EQ(m->Relieve[k], 1.0f);
        EXPECT_EQ(m->Cara[k], 0.0f);
    }
}

// Rows above the page are neither computed nor extrema, and hold zeros.
TEST_F(MapaGlobal, FilasFueraDeLaPagina) {
    auto e = Entrada("1|h-1/0/-36");
    e.Caja = {0, -200, 720, 360};  // rows of 20 px: the upper ten lie above the page
    auto m = LeerOrdenMapaGlobal(e);
    CalcularMapaGlobal(*m);
    ASSERT_EQ(m->Filas, 18);
    int saltadas = 0;
    for (int j = 1; j <= m->Filas; ++j) {
        if (m->FilaY[j - 1] >= 0) {
            EXPECT_TRUE(m->FilaCalculada[j - 1]);
            continue;
        }
        ++saltadas;
        EXPECT_FALSE(m->FilaCalculada[j - 1]);
        for (int i = 1; i <= m->Columnas; ++i) EXPECT_EQ(m->Valor[m->Celda(j, i)], 0.0f);
    }
    EXPECT_EQ(saltadas, 10);
    // P(1,0) at x = cos(latitude + 90) is negative all over the north: zeros
    // read from skipped rows would pass for maxima. Only the southern row is one.
    std::istringstream in(LeerTodo("kugel.lex"));
    std::string linea;
    int lineas = 0;
    while (std::getline(in, linea)) {
        ++lineas;
        EXPECT_DOUBLE_EQ(std::stod(linea.substr(9, 9)), m->Latitud[m->Filas - 1]) << linea;
    }
    EXPECT_EQ(lineas, 36);
}

// The run record is released and the degree weights reset on every path.
TEST_F(MapaGlobal, LiberaEnTodosLosCaminos) {
    Escribir("dos.dat", "2 1 0 0 1.0 0.5\r\n");
    PesosGrado[2] = 7.0;
    DibujarMapaGlobal("2|a0/1/-36", "md/dos.dat", "", {0, 0, 720, 360}, 0, 0, 40, 0, 23.44, d_);
    EXPECT_EQ(PesosGrado[2], 1.0);
    EXPECT_FALSE(LeerTodo("legend.bas").empty());
    EXPECT_FALSE(LeerTodo("kugel.lex").empty());
    PesosGrado[2] = 7.0;
    EXPECT_THROW(DibujarMapaGlobal("9|h1/60/-36", "", "", {0, 0, 720, 360}, 0, 0, 40, 0, 23.44, d_),
                 std::out_of_range);
    EXPECT_EQ(PesosGrado[2], 1.0);
}

// ---- Legendre curves ---------------------------------------------------------------------

TEST(MuestrasLegendre, SimetriaYMuestreo) {
    std::vector<double> s;
    double mx = 5, mn = 5;
    MuestrearLegendre(ConstruirLegendre(2, 0), 4, s, mx, mn, 1.0, 1.0, -1.0, false);
    ASSERT_EQ(s.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const double x = -1 + 2 * (i + 0.5) / 4;
        EXPECT_NEAR(s[i], (3 * x * x - 1) / 2, 1e-12);
    }
    EXPECT_NEAR(mx, 0.34375, 1e-12);
    EXPECT_NEAR(mn, -0.40625, 1e-12);
    SimetrizarRangos(mx, mn);
    EXPECT_NEAR(mx, 0.40625, 1e-12);
    EXPECT_NEAR(mn, -0.40625, 1e-12);
    MuestrearLegendre(ConstruirLegendre(1, 1), 3, s, mx, mn, 1.0, 1.0, -1.0, false);
    EXPECT_DOUBLE_EQ(mn, 0.0);  // the range always holds 0
}

class CurvasLegendre : public ::testing::Test {
protected:
    // Pen colours of the line runs, in the order they first appear.
    std::vector<TColor> Colores() const {
        std::vector<TColor> c;
        for (const auto* l : lienzo_.Buscar("LineTo"))
            if (c.empty() || c.back() != l->Pen.Color) c.push_back(l->Pen.Color);
        return c;
    }
    LienzoGrabador lienzo_{800, 600};
    TCajaMapa caja_{10, 10, 600, 400};
};

TEST_F(CurvasLegendre, CincoOrdenesConSusTonos) {
    DibujarCurvasLegendre(4, 0, 4, 1440, false, false, caja_, lienzo_);
    std::vector<TColor> esperado;
    for (int k = 0; k <= 4; ++k) esperado.push_back(ColorDeDispositivo(ColorOrdenLegendre(k)));
    EXPECT_EQ(Colores(), esperado);
    EXPECT_EQ(lienzo_.Contar("MoveTo"), 5);
    EXPECT_EQ(lienzo_.Contar("LineTo"), 5 * 1439);
    for (const auto* l : lienzo_.Buscar("LineTo")) {  // the common symmetric scale keeps every curve in the box
        EXPECT_GE(l->Args[1], caja_.Y);
        EXPECT_LE(l->Args[1], caja_.Y + caja_.Alto);
    }
}

// A reader needs the key of the orders (in their curves' hues), the common
// scale and, on the Cartesian form, the zero line and the abscissa; all of it
// inside the box and nothing over anything else.
TEST_F(CurvasLegendre, ClaveEscalaYEjeDentroDeLaCaja) {
    for (const bool polar : {false, true}) {
        lienzo_.Limpiar();
        DibujarCurvasLegendre(4, 0, 4, 1440, false, polar, caja_, lienzo_);
        for (int k = 0; k <= 4; ++k) {
            const auto* t = lienzo_.BuscarTexto("P grado 4 orden " + std::to_string(k));
            ASSERT_NE(t, nullptr) << k;
            EXPECT_EQ(t->Font.Color, ColorDeDispositivo(ColorOrdenLegendre(k))) << k;
        }
        bool escala = false;
        for (const auto& t : lienzo_.Textos()) escala |= t.rfind("escala com", 0) == 0;
        EXPECT_TRUE(escala);
        // The Cartesian curves and their zero line keep below the key's last line.
        const auto* ultima = lienzo_.BuscarTexto("P grado 4 orden 4");
        const int bajoClave = ultima->Args[1] + lienzo_.AlturaFuente(ultima->Font);
        bool cero = false;
        for (const auto* p : lienzo_.Buscar("Polyline"))
            if (p->Args.size() == 4 && p->Args[0] == caja_.X && p->Args[2] == caja_.X + caja_.Ancho &&
                p->Args[1] == p->Args[3]) {
                cero = true;
                EXPECT_GT(p->Args[1], bajoClave);
            }
        EXPECT_EQ(cero, !polar);
        if (!polar)
            for (const auto* l : lienzo_.Buscar("LineTo")) EXPECT_GE(l->Args[1], bajoClave);
        EXPECT_EQ(lienzo_.BuscarTexto("+1") != nullptr, !polar);
        EXPECT_TRUE(ComprobarTextosLegibles(lienzo_, {caja_.X, caja_.Y, caja_.X + caja_.Ancho, caja_.Y + caja_.Alto}))
            << (polar ? "polar" : "cartesiana");
    }
}

// The ten orders of degree 9 can be told apart: any two orders up to three
// apart differ by 40 degrees of hue or by a third of brightness.
TEST_F(CurvasLegendre, OrdenesVecinosDeColoresDistintos) {
    for (int a = 0; a <= 9; ++a)
        for (int b = a + 1; b <= std::min(9, a + 3); ++b) {
            double ta = 0, sa = 0, va = 0, tb = 0, sb = 0, vb = 0;
            ColorAHsb(ColorOrdenLegendre(a) & 0xFFFFFF, ta, sa, va);
            ColorAHsb(ColorOrdenLegendre(b) & 0xFFFFFF, tb, sb, vb);
            const double dt = std::min(std::fabs(ta - tb), 360 - std::fabs(ta - tb));
            EXPECT_TRUE(dt >= 40 || std::fabs(va - vb) >= 0.3) << a << " y " << b;
        }
}

TEST_F(CurvasLegendre, CasosSinCurva) {
    struct Caso {
        int n, q, m, s;
        bool polar;
        int elipses;  // the polar reference ring
    } casos[] = {
        {4, 0, 4, 0, false, 0},  // no samples
        {4, 3, 2, 100, true, 0},  // Q above M
        {4, 5, 6, 100, false, 0},  // orders above the degree: every sample 0
        {4, 5, 6, 100, true, 2},
    };
    for (const Caso& c : casos) {
        lienzo_.Limpiar();
        DibujarCurvasLegendre(c.n, c.q, c.m, c.s, false, c.polar, caja_, lienzo_);
        EXPECT_EQ(lienzo_.Contar("LineTo"), 0) << c.q << ".." << c.m;
        EXPECT_EQ(lienzo_.Contar("MoveTo"), 0);
        EXPECT_EQ(lienzo_.Contar("Ellipse"), c.elipses);
    }
    EXPECT_THROW(DibujarCurvasLegendre(30, 0, 25, 100, false, false, caja_, lienzo_), std::out_of_range);
}

TEST_F(CurvasLegendre, PolarEmpiezaArribaYCeroEnElAnillo) {
    DibujarCurvasLegendre(3, 1, 1, 360, false, true, caja_, lienzo_);
    const auto* mv = lienzo_.Primera("MoveTo");
    ASSERT_NE(mv, nullptr);
    const int cx = caja_.X + caja_.Ancho / 2, cy = caja_.Y + caja_.Alto / 2, r0 = 400;
    EXPECT_NEAR(mv->Args[0], cx, 1);  // first sample straight above the centre
    EXPECT_LT(mv->Args[1], cy);
    // Distance r0 (s / R / 6 + 1/3): zero on the reference ring r0/3, the range within r0/6 of it.
    EXPECT_GE(cy - mv->Args[1], r0 / 6 - 1);
    EXPECT_LE(cy - mv->Args[1], r0 / 2 + 1);
    EXPECT_EQ(lienzo_.Contar("Ellipse"), 1);
    for (const auto* l : lienzo_.Buscar("LineTo")) EXPECT_GE(l->Args[0], cx - 1);  // the right half only
}

// Order 0 peaks at the poles, where the polar form turns straight up and down:
// every curve keeps its pen inside the box and off the scale texts of the top
// corner, whatever the box's shape.
TEST_F(CurvasLegendre, PolarDentroDeSuCajaYFueraDeLosRotulos) {
    for (const TCajaMapa caja : {TCajaMapa{20, 20, 760, 560}, TCajaMapa{10, 10, 300, 300}, TCajaMapa{0, 0, 200, 500}}) {
        SCOPED_TRACE(std::to_string(caja.Ancho) + "x" + std::to_string(caja.Alto));
        lienzo_.Limpiar();
        DibujarCurvasLegendre(6, 0, 6, 720, false, true, caja, lienzo_);
        std::vector<TRect> rotulos;
        for (const auto& l : lienzo_.Llamadas)
            if (l.Op == "TextOut" && (l.Texto.rfind("escala com", 0) == 0 || l.Texto.rfind("c\xEDrculo", 0) == 0))
                rotulos.push_back({l.Args[0], l.Args[1], l.Args[0] + lienzo_.TextWidth(l.Texto),
                                   l.Args[1] + lienzo_.AlturaFuente(l.Font)});
        ASSERT_EQ(rotulos.size(), 2u);
        int curvas = 0, arriba = caja.Y + caja.Alto;
        for (const auto& l : lienzo_.Llamadas) {
            if (l.Op != "LineTo" && l.Op != "MoveTo") continue;
            ++curvas;
            const int x = l.Args[0], y = l.Args[1], media = std::max(1, l.Pen.Ancho) / 2;
            arriba = std::min(arriba, y);
            EXPECT_TRUE(x - media >= caja.X && x + media <= caja.X + caja.Ancho && y - media >= caja.Y &&
                        y + media <= caja.Y + caja.Alto)
                << l.Op << " (" << x << "," << y << ")";
            for (const TRect& r : rotulos)
                EXPECT_FALSE(x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom)
                    << "(" << x << "," << y << ") sobre un rotulo";
        }
        EXPECT_GT(curvas, 7 * 700);
        EXPECT_GT(arriba, rotulos[1].Bottom);  // the pole sits below the scale's two lines
    }
}

TEST(ImagenesMapaGlobal, CurvasParaMirar) {
    AsegurarAplicacionQt();
    for (bool polar : {false, true}) {
        auto imagen = CrearLienzoImagen(800, 600, 96);
        ASSERT_NE(imagen, nullptr);
        LienzoGrabadorCopia copia(*imagen);
        DibujarCurvasLegendre(6, 0, 6, 720, false, polar, {20, 20, 760, 560}, copia);
        // No slack: the curves keep their pen inside the box.
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {20, 20, 780, 580}, Holguras{{}, {}, 0}))
            << (polar ? "polar" : "cartesiana");
        EXPECT_TRUE(imagen->GuardarPNG((fs::path(CarpetaEjecutable()).parent_path().parent_path() /
                                        (polar ? "legendre_polar.png" : "legendre_cartesiana.png"))
                                           .string()));
    }
}

}  // namespace

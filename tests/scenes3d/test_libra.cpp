// The harmonic balance and fan: coins, tilt and turn of the plate measured on
// the written vertices, the resultant's options and limits, the fan's counts
// and colours, and the dispatch by option word.
#include <cmath>
#include <cstdio>

#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/vistas.h"
#include "foundations/textoopciones.h"
#include "platform/texto1252.h"
#include "scenes3d/models/libra.h"
#include "scenes3d/patches/visorkino.h"
#include "entorno_escenas.h"

using namespace pruebas_escenas;
using namespace std::string_literals;

namespace {

// Patch counts of the blocks of a file (count line then six lines a patch).
std::vector<std::vector<TParche>> Bloques(const std::string& texto) {
    std::vector<std::vector<TParche>> v;
    std::size_t i = 0;
    while (i < texto.size()) {
        const std::size_t fin = texto.find("\r\n", i);
        const long n = std::stol(texto.substr(i, fin - i));
        std::size_t j = fin + 2;
        for (long k = 0; k < 6 * n; ++k) j = texto.find("\r\n", j) + 2;
        v.push_back(Leer(texto.substr(i, j - i)));
        i = j;
    }
    return v;
}

TVector3 Resta(const TVector3& a, const TVector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Unit normal of the plate rim (block 2, radius 1): three corners 120 degrees apart.
TVector3 NormalMedida(const std::vector<TParche>& rim) {
    const TVector3 a = rim[0].V[0], b = rim[240].V[0], c = rim[480].V[0];
    TVector3 n;
    ProductoVectorial(Resta(b, a), Resta(c, a), n);
    NormalizarVector(n);
    return n;
}

TValoresLibra Valores(double h = 1, double w = 1, double edad = 30, const std::string& opciones = "") {
    TValoresLibra v;
    v.H = h;
    v.W = w;
    v.Edad = edad;
    v.Puntos = "elhvmjs";
    v.Escala = "1";
    v.Opciones = opciones;
    return v;
}

TEntradaLibra Entrada(const std::vector<std::pair<std::string, double>>& puntos) {
    TEntradaLibra e;
    for (const auto& [c, l] : puntos) e.Puntos.push_back({c, l, 0, 1});
    return e;
}

class Libra : public EntornoEscenas {
protected:
    void TearDown() override {
        GanchosLibra() = TGanchosLibra{};
        EntornoEscenas::TearDown();
    }
};

constexpr std::size_t BloquesFijos = 7 + 1 + 3 + 21;  // plate, needle, frame, bands

}  // namespace

TEST_F(Libra, MonedasApiladasDentroDeCincoGrados) {
    // Harmonic longitudes 14, 100, 10, 12 (and one code not taking part):
    // sorted 10, 12, 14 stack on levels 0, 1, 2; 100 starts a new stack.
    const auto notas = GenerarSuperficiesLibra(
        Entrada({{"s", 14}, {"j", 100}, {"u", 50}, {"l", 10}, {"v", 12}}), Valores());
    EXPECT_TRUE(notas.empty());
    const auto b = Bloques(LeerTodo(carpeta_ / "surf.ptc"));
    ASSERT_EQ(b.size(), BloquesFijos + 2 * 4);
    const TVector3 z = NormalMedida(b[1]);
    const double niveles[4] = {0, 1, 2, 0};
    for (int i = 0; i < 4; ++i) {
        const auto& tapa = b[7 + 2 * i + 1];
        ASSERT_EQ(tapa.size(), 48u);
        // The cap's corners lie (level + 0.025) x 0.05 above the plate, along its normal.
        EXPECT_NEAR(ProductoEscalar(tapa[0].V[0], z), (niveles[i] + 0.025) * 0.05, 2e-4) << i;
    }
    // The needle is plain once a coin was written.
    EXPECT_EQ(b[15][0].Color1[3], 0);
}

TEST_F(Libra, PlatoInclinadoYGiradoSegunAmplitudYFase) {
    struct Caso {
        double amplitud, fase, inclinacion;
    };
    const Caso casos[] = {{0, 0, 0}, {0, 75, 0}, {10, 0, 36.458333}, {10, 200, 36.458333}, {2.5, 123, 9.114583}};
    for (const auto& c : casos) {
        EscribirBalanzaPtc({}, c.amplitud, c.fase);
        const auto b = Bloques(LeerTodo(carpeta_ / "surf.ptc"));
        ASSERT_EQ(b.size(), BloquesFijos);
        const TVector3 n = NormalMedida(b[1]);
        EXPECT_NEAR(std::acos(n.z) * 180 / M_PI, c.inclinacion, 0.01) << c.amplitud;
        // Tilted within the vertical plane through (sin phase, -cos phase, 0).
        const double f = c.fase * M_PI / 180, s = std::sin(c.inclinacion * M_PI / 180);
        EXPECT_NEAR(n.x, s * std::sin(f), 1e-4) << c.fase;
        EXPECT_NEAR(n.y, -s * std::cos(f), 1e-4) << c.fase;
        // The needle, with no coin, keeps the ticks' unshaded flags.
        EXPECT_EQ(b[7][0].Color1[3], 1);
    }
}

TEST_F(Libra, NormalDelPlatoDeUnaListaDePuntos) {
    // Sun at 0 and Moon at 60 at harmonic 1, scale 1: C = 1.5, S = sqrt(3)/2,
    // A = sqrt(3), phase 30; the plate tilts A x 175/48 degrees.
    const auto e = Entrada({{"s", 0}, {"l", 60}});
    const TResultanteLibra r = CalcularResultanteLibra(e.Puntos, Valores());
    EXPECT_NEAR(r.Amplitud, std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(r.Fase, 30, 1e-9);
    GenerarSuperficiesLibra(e, Valores());
    const TVector3 n = NormalMedida(Bloques(LeerTodo(carpeta_ / "surf.ptc"))[1]);
    const double beta = std::sqrt(3.0) * 175 / 48 * M_PI / 180, fi = M_PI / 6;
    EXPECT_NEAR(n.x, std::sin(beta) * std::sin(fi), 1e-4);
    EXPECT_NEAR(n.y, -std::sin(beta) * std::cos(fi), 1e-4);
    EXPECT_NEAR(n.z, std::cos(beta), 1e-4);
}

TEST_F(Libra, ResultanteOpcionesYLimites) {
    struct Caso {
        const char* opciones;
        double h;
        std::string escala;
        std::vector<double> valores;
        bool escalaNula;
    };
    const Caso casos[] = {
        {"", 2, "1", {20, 220}, false},
        {"fakearm=3", 2, "1", {30, 330}, false},  // harmonic 3 whatever H is
        {"fakearm", 2, "1", {10, 110}, false},    // no value: harmonic 1
        {"", 1, "0", {10, 110}, true},            // scale 0: flat balance
    };
    for (const auto& c : casos) {
        TValoresLibra v = Valores(c.h, 1, 30, c.opciones);
        v.Escala = c.escala;
        const auto r = CalcularResultanteLibra(Entrada({{"s", 10}, {"u", 40}, {"m", 110}}).Puntos, v);
        ASSERT_EQ(r.Valores.size(), c.valores.size()) << c.opciones;
        for (std::size_t i = 0; i < c.valores.size(); ++i) EXPECT_NEAR(r.Valores[i], c.valores[i], 1e-9);
        EXPECT_EQ(r.EscalaNula, c.escalaNula);
        EXPECT_TRUE(std::isfinite(r.Amplitud));
        if (c.escalaNula) {
            EXPECT_EQ(r.Amplitud, 0);
            // The key says the scale made the amplitude 0, not that the points have none.
            EXPECT_NE(ClaveBalanzaPesar(v, r).find("con \"armescala\" 0: se toma 0"), std::string::npos);
        }
    }
    // More than ten taking-part points all count.
    std::vector<std::pair<std::string, double>> muchos;
    for (int i = 0; i < 14; ++i) muchos.push_back({"elhvmjs"s.substr(i % 7, 1), 10.0 * i});
    const auto notas = GenerarSuperficiesLibra(Entrada(muchos), Valores());
    EXPECT_TRUE(notas.empty());
    EXPECT_EQ(Bloques(LeerTodo(carpeta_ / "surf.ptc")).size(), BloquesFijos + 2 * 14);
}

TEST_F(Libra, AbanicoCuentasColoresYCasosSinAbanico) {
    struct Caso {
        const char* opciones;
        double h, w;
        std::vector<std::size_t> bloques;  // triangles per fan block
    };
    const Caso casos[] = {
        {"", 1, 1, {12 * 2 * 5 * 10}},
        {"extrafine", 1, 1, {12 * 2 * 10 * 20}},
        {"especen", 1, 1, {12 * 2 * 5 * 15}},
        {"truearm cenefa", 3, 1, {1200, 1200, 1200}},
    };
    for (const auto& c : casos) {
        const auto notas = GenerarSuperficiesLibra(Entrada({{"s", 10}, {"l", 20}}), Valores(c.h, c.w, 30, c.opciones));
        EXPECT_TRUE(notas.empty()) << c.opciones;
        const std::string t = LeerTodo(carpeta_ / "paipai.ptc");
        const auto b = Bloques(t);
        ASSERT_EQ(b.size(), c.bloques.size()) << c.opciones;
        for (std::size_t i = 0; i < b.size(); ++i) EXPECT_EQ(b[i].size(), c.bloques[i]) << c.opciones;
        EXPECT_EQ(Leer(t).size(), c.bloques[0] * c.bloques.size());  // the viewer reads it too
    }
    // Amplitude 0 leaves the fan white. A large one colours (hue 60) the ribs
    // where the wave is positive: the first rib (angles 0..30) but not the
    // seventh (180..210); each rib is 10 bands of 5 cells, two triangles a cell.
    ASSERT_EQ(EscribirAbanicosLibra(2, 0, 0, Valores()), "");
    for (const auto& p : Leer(LeerTodo(carpeta_ / "paipai.ptc")))
        ASSERT_EQ(p.Color1, (std::array<std::uint8_t, 4>{255, 255, 255, 0}));
    ASSERT_EQ(EscribirAbanicosLibra(2, 0, 100, Valores()), "");
    const auto abanico = Leer(LeerTodo(carpeta_ / "paipai.ptc"));
    for (std::size_t i = 0; i < 100; ++i) {
        EXPECT_EQ(abanico[i].Color1, (std::array<std::uint8_t, 4>{255, 255, 0, 0})) << i;
        EXPECT_EQ(abanico[600 + i].Color1, (std::array<std::uint8_t, 4>{255, 255, 255, 0})) << i;
    }
    ASSERT_EQ(EscribirAbanicosLibra(2, 0, 100, Valores(3, 1, 30, "truecolor")), "");
    std::array<std::uint8_t, 4> verde{};
    HsbACuaternaRgb(verde, 130, 1, 1);
    EXPECT_EQ(Leer(LeerTodo(carpeta_ / "paipai.ptc"))[0].Color1, verde);

    // No taking-part point: the balance without coins and a note, no fan.
    std::filesystem::remove(carpeta_ / "paipai.ptc");
    const auto notas = GenerarSuperficiesLibra(Entrada({{"u", 10}}), Valores());
    ASSERT_EQ(notas.size(), 1u);
    EXPECT_EQ(notas[0], "No se escribe paipai.ptc: ningún punto toma parte en el abanico"_cp);
    EXPECT_FALSE(std::filesystem::exists(carpeta_ / "paipai.ptc"));
    EXPECT_EQ(Bloques(LeerTodo(carpeta_ / "surf.ptc")).size(), BloquesFijos);
}

// 0.5, the least W and H of the fan's range, is drawn as 1: the fan of
// "ondaarm=0.5" has its 12 ribs (0.5 rounded to the even 0 gave a file of
// its count line alone), the fans of "armonico=0.5" with "truearm" one.
TEST_F(Libra, MedioEsElMenorValorYSeDibujaComoUno) {
    for (const char* opciones : {"", "truearm", "truearm truesigma extrafine"}) {
        SCOPED_TRACE(opciones);
        auto abanico = [&](double h, double w) {
            EXPECT_EQ(RehusoAbanico(Valores(h, w, 30, opciones)), "");
            EXPECT_TRUE(EscribirAbanicosLibra(2, 0, 1, Valores(h, w, 30, opciones)).empty());
            return LeerTodo(carpeta_ / "paipai.ptc");
        };
        const std::string uno = abanico(1, 1);
        EXPECT_GT(Leer(uno).size(), 0u);
        EXPECT_EQ(abanico(1, 0.5), uno);
        EXPECT_EQ(abanico(0.5, 1), uno);
        EXPECT_EQ(TriangulosAbanicos(0.5, 0.5, opciones), TriangulosAbanicos(1, 1, opciones));
    }
}

// W and H outside the fan's range are refused naming the option, the value as
// typed and the range, or the largest value the other one and the options
// allow, also where 12 x W overflows a 64-bit count (W = 1e19 used to wrap
// into "fewer than one rib"). A fan costs 1200 W^2 triangles (x H with
// "truearm", x 4 with "extrafine"): W = 27 is the largest of 900 000.
TEST_F(Libra, WYArmonicoFueraDeRangoSeRehusanPorNombre) {
    ASSERT_EQ(TriangulosMaximosAbanico, 900000);
    auto limite = [](const std::string& opcion, const std::string& valor, const std::string& maximo) {
        return "pesar: \"" + opcion + "\" vale " + valor + "; el m\xE1ximo es " + maximo + ".";
    };
    auto rango = [](const std::string& opcion, const std::string& valor, const std::string& maximo) {
        return "pesar: \"" + opcion + "\" vale " + valor + "; ha de estar entre 0.5 y " + maximo + ".";
    };
    struct Caso {
        double h, w;
        const char* opciones;
        std::string mensaje;
    } const casos[] = {
        {1, 28, "", limite("ondaarm=", "28", "27")},
        {1, 40, "", limite("ondaarm=", "40", "27")},
        {1, 1001, "", limite("ondaarm=", "1001", "27")},
        {1, 1e10, "", limite("ondaarm=", "1e+10", "27")},
        {1, 1e19, "", limite("ondaarm=", "1e+19", "27")},
        {1, 14, "extrafine", limite("ondaarm=", "14", "13")},
        // "truearm": one fan per harmonic; W = 10 makes 120 000 triangles a fan.
        {8, 10, "truearm", limite("armonico=", "8", "7")},
        {2, 28, "truearm", limite("ondaarm=", "28", "27")},
        {1e19, 1, "", limite("armonico=", "1e+19", "1000")},
        // Fewer than one rib, no number, a harmonic below 1: the range.
        {1, -5, "", rango("ondaarm=", "-5", "27")},
        {1, 0.2, "extrafine", rango("ondaarm=", "0.2", "13")},
        {1, -1e19, "", rango("ondaarm=", "-1e+19", "27")},
        {1, std::nan(""), "", rango("ondaarm=", "nan", "27")},
        {0.3, 1, "", rango("armonico=", "0.3", "1000")},
        {std::nan(""), 1, "", rango("armonico=", "nan", "1000")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.h) + " " + std::to_string(c.w) + " " + c.opciones);
        EXPECT_EQ(RehusoAbanico(Valores(c.h, c.w, 30, c.opciones)), c.mensaje);
        EXPECT_EQ(EscribirAbanicosLibra(2, 0, 1, Valores(c.h, c.w, 30, c.opciones)),
                  "No se escribe paipai.ptc: " + c.mensaje);
        EXPECT_FALSE(std::filesystem::exists(carpeta_ / "paipai.ptc"));
    }
    // The largest values named are within the bound.
    EXPECT_LE(TriangulosAbanicos(27, 1, ""), 9e5);
    EXPECT_LE(TriangulosAbanicos(10, 7, "truearm"), 9e5);
    EXPECT_LE(TriangulosAbanicos(13, 1, "extrafine"), 9e5);
    EXPECT_EQ(TriangulosAbanicos(3, 1, ""), 3.0 * 12 * 2 * 5 * 30);
}

namespace {
// Old files of both names, none of the program's temporaries: what a refused
// or cancelled run must leave.
void EsperarArchivosAnteriores(const std::filesystem::path& carpeta, const std::string& balanza,
                               const std::string& abanico) {
    EXPECT_EQ(LeerTodo(carpeta / "surf.ptc"), balanza);
    EXPECT_EQ(LeerTodo(carpeta / "paipai.ptc"), abanico);
    for (const auto& f : std::filesystem::directory_iterator(carpeta))
        EXPECT_EQ(f.path().filename().string().find(".cartabel-tmp"), std::string::npos) << f.path();
}
const std::string BalanzaAnterior = "1\r\n\r\n   2   2   2   0\r\n   2   2   2   0\r\n0 0 0\r\n1 0 0\r\n0 1 0\r\n";
const std::string AbanicoAnterior = "1\r\n\r\n   1   1   1   0\r\n   1   1   1   0\r\n0 0 0\r\n1 0 0\r\n0 1 0\r\n";
}  // namespace

// A run with a value the fan refuses writes no file at all: the balance is
// not written first and left beside the old fan.
TEST_F(Libra, RunRehusadoNoEscribeNingunArchivo) {
    Escribir("surf.ptc", BalanzaAnterior);
    Escribir("paipai.ptc", AbanicoAnterior);
    struct Caso {
        double h, w;
        const char* opciones;
    } const casos[] = {{1, 28, ""}, {1, -5, ""}, {1, std::nan(""), ""}, {0.3, 1, ""}, {8, 10, "truearm"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.h) + " " + std::to_string(c.w) + " " + c.opciones);
        TProgresoSustituto progreso;
        const TValoresLibra v = Valores(c.h, c.w, 30, c.opciones);
        try {
            GenerarSuperficiesLibra(Entrada({{"s", 10}, {"l", 20}}), v);
            ADD_FAILURE() << "sin rechazo";
        } catch (const ErrorLimite& e) {
            EXPECT_EQ(std::string(e.what()), "No se escriben surf.ptc ni paipai.ptc: " + RehusoAbanico(v));
        }
        EXPECT_TRUE(progreso.Titulos.empty());
        EsperarArchivosAnteriores(carpeta_, BalanzaAnterior, AbanicoAnterior);
    }
}

// The fan goes to its file in pieces under the progress window; both files
// replace the old ones only when whole: "Cancelar", half way or at the last
// piece, keeps both old files and leaves no temporary behind.
TEST_F(Libra, AbanicoSeEscribeATrozosYCancelarGuardaLosAnteriores) {
    Escribir("surf.ptc", BalanzaAnterior);
    Escribir("paipai.ptc", AbanicoAnterior);
    const TEntradaLibra e = Entrada({{"s", 10}, {"l", 20}});
    for (const int en : {50, 100}) {
        SCOPED_TRACE(en);
        TProgresoSustituto progreso(en);
        EXPECT_THROW(GenerarSuperficiesLibra(e, Valores(1, 8)), ErrorCancelado);
        EXPECT_GE(progreso.UltimaPosicion, en);
        ASSERT_FALSE(progreso.Titulos.empty());
        EXPECT_NE(progreso.Titulos.back().find("paipai.ptc"), std::string::npos);
        EsperarArchivosAnteriores(carpeta_, BalanzaAnterior, AbanicoAnterior);
    }
    // The fan alone, cancelled, keeps its old file too.
    {
        TProgresoSustituto progreso(50);
        EXPECT_THROW(EscribirAbanicosLibra(2, 0, 1, Valores(1, 8)), ErrorCancelado);
        EsperarArchivosAnteriores(carpeta_, BalanzaAnterior, AbanicoAnterior);
    }

    // Not cancelled: the whole fan (W = 8: 96 ribs of 80 bands of 5 cells,
    // far more than one piece), its gauge at the end, and the new balance.
    TProgresoSustituto progreso;
    EXPECT_TRUE(GenerarSuperficiesLibra(e, Valores(1, 8)).empty());
    EXPECT_EQ(progreso.UltimaPosicion, 100);
    const std::string t = LeerTodo(carpeta_ / "paipai.ptc");
    EXPECT_GT(t.size(), std::size_t(1) << 20);
    const auto b = Bloques(t);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].size(), 96u * 2 * 5 * 80);
    EXPECT_EQ(Bloques(LeerTodo(carpeta_ / "surf.ptc")).size(), BloquesFijos + 2 * 2);
}

TEST_F(Libra, PalabraLibraSoloEscribeLaBalanza) {
    GenerarSuperficieLibra(10, 90);
    EXPECT_TRUE(std::filesystem::exists(carpeta_ / "surf.ptc"));
    EXPECT_FALSE(std::filesystem::exists(carpeta_ / "paipai.ptc"));
    const auto b = Bloques(LeerTodo(carpeta_ / "surf.ptc"));
    ASSERT_EQ(b.size(), BloquesFijos);
    const TVector3 n = NormalMedida(b[1]);
    EXPECT_NEAR(n.x, std::sin(36.458333 * M_PI / 180), 1e-4);  // turned by 90 degrees
    EXPECT_NEAR(n.y, 0, 1e-4);
}

TEST_F(Libra, PalabrasDeOpcionEligenLaHerramienta) {
    std::vector<std::string> llamadas;
    GanchosLibra().FourierCruzado = [&](const TEntradaLibra&, const TValoresLibra&) { llamadas.push_back("cruzado"); };
    GanchosLibra().Vaivenes = [&](const TEntradaLibra&, const TValoresLibra&) { llamadas.push_back("vaivenes"); };
    GenerarSuperficiesLibra(Entrada({{"s", 1}}), Valores(1, 1, 30, "vaivenes CrossFire"));
    GenerarSuperficiesLibra(Entrada({{"s", 1}}), Valores(1, 1, 30, "vaivenes"));
    EXPECT_EQ(llamadas, (std::vector<std::string>{"cruzado", "vaivenes"}));
    EXPECT_FALSE(std::filesystem::exists(carpeta_ / "surf.ptc"));
    // A tool not installed is an error, not a silent balance.
    EXPECT_THROW(GenerarSuperficiesLibra(Entrada({{"s", 1}}), Valores(1, 1, 30, "magneticos")), std::runtime_error);
}

TEST_F(Libra, LasPalabrasDeOpcionSeLeenDeLaTablaDeOpciones) {
    // The page's option table, not the "guante" text, holds the tool's words
    // and values: a word set there reaches the dispatch, one in "guante" does not.
    const std::string guante = TextoGuante;
    VaciarParametros();
    AnadirLineaParametro("+", "r0=2.5");
    AnadirLineaParametro("+", "vaivenes fakearm=3");
    TextoGuante = "CrossFire";
    const TValoresLibra v = ValoresLibraDePagina();
    TextoGuante = guante;
    VaciarParametros();
    std::vector<std::string> llamadas;
    GanchosLibra().FourierCruzado = [&](const TEntradaLibra&, const TValoresLibra&) { llamadas.push_back("cruzado"); };
    GanchosLibra().Vaivenes = [&](const TEntradaLibra&, const TValoresLibra&) { llamadas.push_back("vaivenes"); };
    GenerarSuperficiesLibra(Entrada({{"s", 1}}), v);
    EXPECT_EQ(llamadas, (std::vector<std::string>{"vaivenes"}));
    EXPECT_NE(v.Opciones.find("r0=2.5"), std::string::npos);
}

TEST_F(Libra, TonosPorArmonicoYColoresDePlaneta) {
    const std::pair<int, double> tonos[] = {{2, 40}, {3, 130}, {4, 10}, {5, 180}, {6, 100},
                                            {7, 50}, {8, 350}, {9, 240}, {1, 60}, {12, 60}};
    for (const auto& [h, t] : tonos) EXPECT_EQ(TonoPorArmonico(h), t) << h;
    struct Caso {
        const char* codigo;
        double tono, saturacion, valor;
    };
    const Caso casos[] = {{"e", 50, 1, 1}, {"j", 180, 1, 1}, {"l", 210, 0.35, 1}, {"s", 60, 1, 0.85}, {"m", 60, 1, 1}};
    for (const auto& c : casos) {
        double t, s, v;
        ColorDePlaneta(c.codigo, t, s, v);
        EXPECT_EQ(t, c.tono) << c.codigo;
        EXPECT_EQ(s, c.saturacion) << c.codigo;
        EXPECT_EQ(v, c.valor) << c.codigo;
    }
}

// Each scene the viewer draws says which it is and what its parts mean: the balance and the fan of the
// element, and the keyword's balance, each with the values of its run.
TEST_F(Libra, CadaEscenaDiceQueEsYQueSignificanSusPartes) {
    auto leyenda = [&](const std::string& archivo) {
        lienzo.Limpiar();
        DibujarKino(archivo, "", 0, 0, 600, 500, d, -90, 90, 0.0, 1.0, 1.0, 1.0, 1.0);
        std::string t;
        for (const auto* l : lienzo.Buscar("TextOut")) t += l->Texto + " ";
        return t;
    };
    const TEntradaLibra e = Entrada({{"s", 10}, {"l", 20}, {"u", 99}});
    TValoresLibra v = Valores(5, 1);
    v.Escala = "0.7";
    ASSERT_TRUE(GenerarSuperficiesLibra(e, v).empty());
    // The resultant from the bodies themselves: harmonic 5 of 10 and 20
    // degrees (Uranus takes no part), its length 2 cos 25 = 1.81, the tilt
    // that length over the scale, 3.65 degrees a unit.
    const double modulo = std::hypot(std::cos(50 * M_PI / 180) + std::cos(100 * M_PI / 180),
                                     std::sin(50 * M_PI / 180) + std::sin(100 * M_PI / 180));
    // Each key names the length, the points it is out of, the scale and what
    // the scale made of it, every number true to the data.
    auto comprobarAmplitud = [&](const std::string& t) {
        const auto p = t.find("amplitud ");
        ASSERT_NE(p, std::string::npos) << t;
        double leido = 0, escala = 0, escalado = 0;
        int posibles = 0;
        ASSERT_EQ(std::sscanf(t.c_str() + p, "amplitud %lf (de %d posibles) \xF7 \"armescala\" %lf = %lf", &leido,
                              &posibles, &escala, &escalado),
                  4)
            << t;
        EXPECT_NEAR(leido, modulo, 0.005) << t;
        EXPECT_EQ(posibles, 2) << t;
        EXPECT_EQ(escala, 0.7) << t;
        EXPECT_NEAR(escalado, modulo / 0.7, 0.005) << t;
    };
    const std::string balanza = leyenda("surf.ptc");
    EXPECT_NE(balanza.find("pesar: balanza de la resultante del armónico 5 de los puntos elhvmjs (\"armpln\")"_cp), std::string::npos)
        << balanza;
    comprobarAmplitud(balanza);
    char inclinacion[48];
    std::snprintf(inclinacion, sizeof inclinacion, "inclinación %.1f°", modulo / 0.7 * 175 / 48);
    EXPECT_NE(balanza.find(Utf8A1252(inclinacion)), std::string::npos) << balanza;
    EXPECT_NE(balanza.find("moneda"), std::string::npos) << balanza;
    EXPECT_NE(balanza.find("aguja"), std::string::npos) << balanza;
    const std::string abanico = leyenda("paipai.ptc");
    EXPECT_NE(abanico.find("pesar: abanico de 12 varillas"), std::string::npos) << abanico;
    comprobarAmplitud(abanico);
    // The light greys the white part where it falls slant, and the key says so;
    // each of the viewer's numbers (corners, view, polygons) follows its word.
    EXPECT_NE(abanico.find("el resto es blanco (gris en la sombra)"), std::string::npos) << abanico;
    for (const std::string& t : {balanza, abanico})
        for (const char* palabra : {".ptc mín.", "vista 90:00 N 90:00 W máx.", "polígonos "})
            EXPECT_NE(t.find(Utf8A1252(palabra)), std::string::npos) << palabra << " in " << t;

    GenerarSuperficieLibra(6, 90);
    const std::string libra = leyenda("surf.ptc");
    EXPECT_NE(libra.find("libra: balanza sin monedas"), std::string::npos) << libra;
    EXPECT_NE(libra.find("(6.00)"), std::string::npos) << libra;
    EXPECT_NE(libra.find("21.9"), std::string::npos) << libra;  // 6 x 3.65 degrees
    EXPECT_EQ(libra.find("pesar"), std::string::npos) << libra;
}

// The solar-system scene: positions a body by time mode, levels of the
// patch spheres, the rising helix, the cone's owner by centre, the planet
// table against published values, and the files read back by the patch
// and scene readers.
#include <cmath>
#include <map>
#include <sstream>

#include "astronomy/carta.h"
#include "astronomy/cuerpos.h"
#include "foundations/registronatal.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/vistas.h"
#include "scenes3d/raytracer/escenasolar.h"
#include "scenes3d/raytracer/poliedros.h"
#include "scenes3d/raytracer/rayos.h"
#include "entorno_escenas.h"

using namespace pruebas_escenas;

namespace {

std::vector<std::string> LineasDe(const std::string& t) {
    std::vector<std::string> v;
    std::istringstream s(t);
    std::string l;
    while (std::getline(s, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        v.push_back(l);
    }
    return v;
}

// The sphere lines of "solaris.ryt" in order: x, y, z, radius, hue.
struct TEsferaRyt {
    double x, y, z, r, tono;
};
std::vector<TEsferaRyt> Esferas(const std::string& ryt) {
    const auto l = LineasDe(ryt);
    std::vector<TEsferaRyt> v;
    for (std::size_t i = 0; i + 1 < l.size(); ++i)
        if (l[i] == "b fantome" || l[i] == "b reflex") {
            std::istringstream s(l[i + 1]);
            TEsferaRyt e{};
            s >> e.x >> e.y >> e.z >> e.r >> e.tono;
            v.push_back(e);
        }
    return v;
}

// Every file of a folder with its bytes, temporaries included.
std::map<std::string, std::string> Contenido(const fs::path& carpeta) {
    std::map<std::string, std::string> m;
    for (const auto& e : fs::directory_iterator(carpeta)) m[e.path().filename().string()] = LeerTodo(e.path());
    return m;
}

int Contar(const std::string& texto, const std::string& linea) {
    int n = 0;
    for (const auto& l : LineasDe(texto)) n += l == linea;
    return n;
}

class EscenaSolar : public EntornoEscenas {
protected:
    void SetUp() override {
        EntornoEscenas::SetUp();
        periodo_ = PeriodoTransitos;
        opciones_ = OpcionesCarta;
        edad_ = EdadDirecciones;
        guante_ = TextoGuante;
        GenerarPoliedrosInicio();
    }
    void TearDown() override {
        PeriodoTransitos = periodo_;
        OpcionesCarta = opciones_;
        EdadDirecciones = edad_;
        TextoGuante = guante_;
        EntornoEscenas::TearDown();
    }
    void Correr(const std::string& opciones, double edad = 0, double latitud = 40) {
        Opciones(opciones);
        EdadDirecciones = edad;
        EscribirEscenaSolar(latitud, FechaANumeroDiaPrueba());
        ryt_ = LeerTodo(carpeta_ / "solaris.ryt");
        ptc_ = LeerTodo(carpeta_ / "surf.ptc");
    }
    static double FechaANumeroDiaPrueba() { return 0; }
    std::string periodo_, guante_, ryt_, ptc_;
    TOpcionesCarta opciones_;
    double edad_ = 0;
};

}  // namespace

TEST_F(EscenaSolar, RangoPorDefectoSesentaYTresPosiciones) {
    PeriodoTransitos = "hoy-31:1:62:hvemjNsunp";
    Correr("");
    const auto e = Esferas(ryt_);
    // "N" is removed: nine bodies in mode "u", 63 positions each.
    ASSERT_EQ(e.size(), 9u * 63);
    std::map<double, int> porTono;
    for (const auto& x : e) ++porTono[x.tono];
    for (char L : std::string("hvemjsunp")) EXPECT_EQ(porTono[ElementosDeCuerpo(L).Tono], 63) << L;
    EXPECT_EQ(Contar(ptc_, " :ball"), 9 * 63);
    EXPECT_EQ(LineasDe(ryt_).back(), "fin");
    // The Sun in geocentric mode carries the cone, one a position.
    EXPECT_EQ(Contar(ryt_, "c fantome"), 63);
    // The scene parses with the scene reader; the patches with the patch reader.
    TContextoRayos ctx;
    EXPECT_NO_THROW(LeerEscenaDeTexto(ryt_, "solaris.ryt", ctx));
    EXPECT_GE(ctx.NumObjetos, 9 * 63);
    EXPECT_EQ(Leer(ptc_).size(), 9u * 63 + 720);
}

TEST_F(EscenaSolar, VelrelCadaCuerpoSuParteDeOrbita) {
    // Mode "s" ("velrel", or a range holding both "h" and "s") scales step and
    // span by the period: each body still takes n + 1 positions, over its own
    // share of orbit.
    PeriodoTransitos = "1/1/2000:10:10:mj";
    Correr("");
    const auto u = Esferas(ryt_);
    Correr("velrel");
    const auto s = Esferas(ryt_);
    ASSERT_EQ(u.size(), 22u);
    ASSERT_EQ(s.size(), 22u);
    EXPECT_NEAR(u[11].x, s[11].x, 1e-3);  // Jupiter's first positions agree
    EXPECT_GT(std::hypot(s[21].x - u[21].x, s[21].y - u[21].y), 0.1);
    PeriodoTransitos = "1/1/2000:10:10:hs";
    Correr("");
    EXPECT_EQ(Esferas(ryt_).size(), 22u);
}

TEST_F(EscenaSolar, NivelesDeLasEsferas) {
    PeriodoTransitos = "1/1/2000:1:2:j";
    const struct {
        double edad;
        int triangulos, bolas;
    } casos[] = {{0, 0, 3}, {1, 3 * 20, 0}, {2, 3 * 80, 0}, {3, 3 * 320, 0}, {7, 3 * 1280, 0}};
    for (const auto& c : casos) {
        Correr("", c.edad);
        EXPECT_EQ(Contar(ptc_, " :ball"), c.bolas) << c.edad;
        EXPECT_EQ(int(Leer(ptc_).size()) - 720 - c.bolas, c.triangulos) << c.edad;
    }
}

TEST_F(EscenaSolar, TranslateSubeUnaUnidadPorAnio) {
    PeriodoTransitos = "1/1/2000:30:12:j";
    Correr("");
    const auto plano = Esferas(ryt_);
    Correr("translate");
    const auto helice = Esferas(ryt_);
    ASSERT_EQ(plano.size(), 13u);
    ASSERT_EQ(helice.size(), 13u);
    for (std::size_t i = 0; i < 13; ++i) {
        EXPECT_NEAR(helice[i].z - plano[i].z, 30.0 * i / 365.2422, 2e-4) << i;
        EXPECT_NEAR(helice[i].x, plano[i].x, 2e-4);
    }
    // Fields 2 and 3 move sideways, field 4 sets the rise.
    Opciones("translate|0.5|0|0.01");
    EscribirEscenaSolar(40, 0);
    const auto lado = Esferas(LeerTodo(carpeta_ / "solaris.ryt"));
    EXPECT_NEAR(lado[12].x - plano[12].x, 0.5 * 360, 2e-3);
    EXPECT_NEAR(lado[12].z - plano[12].z, 0.01 * 360, 2e-3);
}

TEST_F(EscenaSolar, ConoEnLaTierraEnModoHeliocentrico) {
    PeriodoTransitos = "1/1/2000:5:4:etm";
    const struct {
        int helio;
        int conos, esferas;
    } casos[] = {
        {0, 5, 5 + 1 + 5},  // geocentric: the Earth once, the Sun carries the cones
        {1, 5, 1 + 5 + 5},  // heliocentric: the Sun once, the Earth carries them
    };
    for (const auto& c : casos) {
        OpcionesCarta.Helio = std::uint8_t(c.helio);
        Correr("");
        EXPECT_EQ(Contar(ryt_, "c fantome"), c.conos) << c.helio;
        EXPECT_EQ(Esferas(ryt_).size(), std::size_t(c.esferas)) << c.helio;
        Correr("NoCones");
        EXPECT_EQ(Contar(ryt_, "c fantome"), 0);
    }
    // The geocentric cone's apex is the Earth at the origin; its half-angle is the
    // Sun's declination: near 360 - 23 on 1 January.
    OpcionesCarta.Helio = 0;
    Correr("");
    const auto l = LineasDe(ryt_);
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i] == "c fantome") {
            std::istringstream s(l[i + 1]);
            double x, y, z, semi;
            s >> x >> y >> z >> semi;
            EXPECT_EQ(x, 0);
            EXPECT_NEAR(semi, 360 - 23, 1.5);
            break;
        }
}

TEST_F(EscenaSolar, TablaDePlanetasContraValoresPublicados) {
    EscribirTablaPlanetas("tabla.zil");
    const auto l = LineasDe(LeerTodo(carpeta_ / "tabla.zil"));
    ASSERT_EQ(l.size(), 14u);
    // Ratios to the Earth from the NASA planetary fact sheet (sidereal period,
    // semi-major axis, mean radius, mass), to 0.5 %.
    const struct {
        double periodo, semieje, radio, masa;
    } hoja[] = {
        {0.2408, 0.387, 0.3829, 0.0553},  // Mercury
        {0.6152, 0.723, 0.9499, 0.815},   // Venus
        {1.0, 1.0, 1.0, 1.0},             // Earth
        {1.8809, 1.524, 0.5320, 0.107},   // Mars
        {11.862, 5.203, 10.97, 317.8},    // Jupiter
        {29.457, 9.537, 9.140, 95.2},     // Saturn
        {84.011, 19.19, 3.981, 14.5},     // Uranus
        {164.79, 30.07, 3.865, 17.1},     // Neptune
        {247.94, 39.48, 0.1868, 0.00218},  // Pluto: 0.01303e24 kg / 5.9722e24 kg
    };
    const std::string letras = "hvtmjsunp";
    for (int i = 0; i < 9; ++i) {
        const std::string& f = l[i + 1];
        const char L = letras[i];
        std::istringstream s(f.substr(11));
        double p, a, r, m;
        s >> p >> a >> r >> m;
        // The row holds the body tables' ratios to the written digits.
        EXPECT_NEAR(p, PeriodoSidereo(L) / PeriodoSidereo('t'), 1e-7) << f;
        EXPECT_NEAR(r, RadioDeCuerpo(L) / RadioDeCuerpo('t'), 1e-7) << f;
        EXPECT_NEAR(m, MasaDeCuerpo(L) / MasaDeCuerpo('t'), 1e-7) << f;
        // Against the fact sheet. The period table is older than it: Neptune's
        // period is 0.7 % short. The masses are today's, to 1 %.
        EXPECT_NEAR(p / hoja[i].periodo, 1, 0.01) << f;
        EXPECT_NEAR(a / hoja[i].semieje, 1, 0.005) << f;
        EXPECT_NEAR(r / hoja[i].radio, 1, 0.01) << f;
        EXPECT_NEAR(m / hoja[i].masa, 1, 0.01) << f;
    }
    EXPECT_EQ(l[11], "UA       149597870.7");
}

TEST_F(EscenaSolar, SinBuckyEsUnError) {
    fs::remove(carpeta_ / "bucky.ptc");
    PeriodoTransitos = "1/1/2000:1:2:j";
    EXPECT_THROW(EscribirEscenaSolar(40, 0), std::runtime_error);
}

TEST_F(EscenaSolar, CintasDesdeLaTierra) {
    // Two "23=" patches a position of each body; the Sun only with "linksun".
    PeriodoTransitos = "1/1/2000:1:2:ej";
    const struct {
        const char* opciones;
        int cintas;
    } casos[] = {{"", 0}, {"linkearth", 2 * 3}, {"linkearth linksun", 2 * 3 + 2 * 3}};
    for (const auto& c : casos) {
        Correr(c.opciones);
        const auto p = Leer(ptc_);
        EXPECT_EQ(int(p.size()), 6 + 720 + c.cintas) << c.opciones;
    }
}

TEST_F(EscenaSolar, RangoPasadoDeLosLimitesSeRechazaSinEscribir) {
    // Refused by the count typed and the largest the bodies and the age take;
    // the scenes of an earlier run stay as they were, and nothing new appears.
    Escribir(carpeta_ / "solaris.ryt", "escena anterior\r\n");
    Escribir(carpeta_ / "surf.ptc", "parches anteriores\r\n");
    const auto antes = Contenido(carpeta_);
    const struct {
        const char* periodo;
        double edad;
        const char* mensaje;
    } casos[] = {
        // One body at a ten-thousandth of a day: 1 000 001 dates, 1 000 000 at most.
        {"1/1/2000:0.0001:1000000:j", 0,
         "solaris: \"transitos= (cuenta de fechas, 1 cuerpo, hasta 1000000 posiciones)\" vale 1000000; "
         "el m\xE1ximo es 999999."},
        // A count past what any drawer of dates takes is refused where the
        // period is read, by the count typed, before the scene weighs it.
        {"1/1/2000:1:2147483647:j", 0,
         "\"transitos=\" vale \"1/1/2000:1:2147483647:j\": la cuenta de fechas (tercer campo) vale 2147483647; "
         "escriba un n\xFAmero entero entre -1000000 y 1000000."},
        // Three bodies of 400 001 dates each; 333 333 dates each at most.
        {"1/1/2000:1:400000:jms", 0,
         "solaris: \"transitos= (cuenta de fechas, 3 cuerpos, hasta 1000000 posiciones)\" vale 400000; "
         "el m\xE1ximo es 333332."},
        // 2000 dates of 1280 triangles (age 4) and the ring's 720 patches; 923 dates at most
        // within the 200 000 000 bytes the viewer reads.
        {"1/1/2000:1:1999:j", 4,
         "solaris: \"transitos= (cuenta de fechas, 1 cuerpo con edad= 4, hasta 1183431 parches en surf.ptc, los que "
         "lee kino)\" vale 1999; el m\xE1ximo es 922."},
        {"1/1/2000:1:-2147483648:j", 0,
         "\"transitos=\" vale \"1/1/2000:1:-2147483648:j\": la cuenta de fechas (tercer campo) vale -2147483648; "
         "escriba un n\xFAmero entero entre -1000000 y 1000000."},
        // A count below 0 visits no date: nothing to write.
        {"1/1/2000:1:-1:jms", 0, "solaris: \"transitos= (cuenta de fechas)\" vale -1; el m\xEDnimo es 0."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.periodo);
        PeriodoTransitos = c.periodo;
        EdadDirecciones = c.edad;
        try {
            EscribirEscenaSolar(40, 0);
            ADD_FAILURE() << "sin rechazo";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.mensaje);
        }
        EXPECT_EQ(Contenido(carpeta_), antes);
    }
}

TEST_F(EscenaSolar, CancelarDejaEnteraLaEscenaAnterior) {
    Escribir(carpeta_ / "solaris.ryt", "escena anterior\r\n");
    Escribir(carpeta_ / "surf.ptc", "parches anteriores\r\n");
    const auto antes = Contenido(carpeta_);
    PeriodoTransitos = "1/1/2000:1:99:jm";
    TProgresoSustituto progreso(/*cancelarEn=*/50);
    try {
        EscribirEscenaSolar(40, 0);
        ADD_FAILURE() << "sin cancelar";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "solaris: c\xE1lculo cancelado; quedan completos los archivos escritos hasta ahora.");
    }
    EXPECT_EQ(progreso.UltimaPosicion, 50);  // stopped at the first position past the mark
    EXPECT_EQ(Contenido(carpeta_), antes);
    EXPECT_FALSE(ProgresoCancelado());
    // The next run is not cancelled by the last one and writes both scenes whole.
    progreso.CancelarEn = -1;
    Correr("");
    EXPECT_EQ(Esferas(ryt_).size(), 200u);
    EXPECT_EQ(LineasDe(ryt_).back(), "fin");
    EXPECT_EQ(Leer(ptc_).size(), 200u + 720);
}

// Spring nets: loading and merging (sphere levels, merge groups, tables
// larger than the old capacities), visibility, mask and decimation, the
// carried settings, the page values, the schedule of frames and steps,
// relaxation on the sphere, the dynamic run against an independent
// Runge-Kutta integration and its momentum, "ikos.str" and "ffields.zil",
// and the frames (strain and displacement colours, bound, shrink, "cine=si").
#include <algorithm>
#include <cmath>
#include <set>

#include "foundations/colores.h"
#include "foundations/limites.h"
#include "foundations/vistas.h"
#include "platform/fabricalienzos.h"
#include "scenes3d/models/constructoresred.h"
#include "scenes3d/models/redelastica.h"
#include "scenes3d/raytracer/poliedros.h"
#include "entorno_escenas.h"

using namespace pruebas_escenas;

namespace {

struct V {
    double x = 0, y = 0, z = 0;
};
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V operator*(double s, V a) { return {s * a.x, s * a.y, s * a.z}; }
double Dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Len(V a) { return std::sqrt(Dot(a, a)); }
V DeF(const TVector3& t) { return {t.x, t.y, t.z}; }

class RedElastica : public EntornoEscenas {
protected:
    void SetUp() override {
        EntornoEscenas::SetUp();
        AjustesRed() = TAjustesRed{};
        Escribir("bucky.ptc", TextoBuckyPtc(ConstruirIcosaedro(1.0)));
    }
    void TearDown() override {
        AjustesRed() = TAjustesRed{};
        EntornoEscenas::TearDown();
    }
    std::string Archivo(const std::string& n) { return LeerTodo(carpeta_ / n); }
    bool Existe(const std::string& n) { return fs::exists(carpeta_ / n); }
    // The net of a sphere level as loaded under the given options.
    TRedElastica Esfera(int nivel, const std::string& opciones) {
        Opciones(opciones);
        ConstruirRedIcosaedrica(nivel);
        TAjustesRed a;
        LeerAjustesRed(a);
        return CargarRed(Archivo("ikos.ptc"), "ikos.ptc", a);
    }
    TRedElastica Correr(const std::string& opciones, long long s, int nivel, long long p, long long f, int dD = 0,
                        int d0 = 1, double rho = 0.1, const std::string& lugar = "") {
        Opciones(opciones);
        return SimularRedElastica(lugar, s, nivel, p, f, dD, d0, rho);
    }
    std::vector<std::string> Fotogramas() {
        std::vector<std::string> v;
        for (const auto& n : ListarArchivos(carpeta_, "surf*.ptc")) v.push_back(n);
        return v;
    }
};

TEST_F(RedElastica, EsferaSeFundeEnVerticesDeRadioUno) {
    for (int nivel = 1; nivel <= 5; ++nivel) {
        const TRedElastica r = Esfera(nivel, "");
        const std::size_t cuatro = std::size_t(1) << (2 * (nivel - 1));
        EXPECT_EQ(r.Tri.size(), 20 * cuatro) << nivel;
        EXPECT_EQ(r.Pos.size(), 10 * cuatro + 2) << nivel;
        double peor = 0;
        for (const TVector3& p : r.Pos) peor = std::max(peor, std::fabs(Len(DeF(p)) - 1));
        // Seven decimals in the file and singles in the table: a few 1e-8 each.
        EXPECT_LT(peor, 1.5e-7) << nivel;
    }
}

TEST_F(RedElastica, GruposDeFusion) {
    struct Caso {
        int nivel;
        const char* opciones;
        std::size_t vertices;
    } casos[] = {
        {1, "", 12},         {1, "unidos=1", 60}, {1, "unidos=0", 60},  // a group of 0 counts as 1
        {1, "unidos=20", 12}, {2, "unidos=4", 120},                      // each face on its own: 6 points
    };
    for (const Caso& c : casos) EXPECT_EQ(Esfera(c.nivel, c.opciones).Pos.size(), c.vertices) << c.opciones;
    // With "unidos=1" no vertex belongs to two triangles.
    const TRedElastica r = Esfera(2, "unidos=1");
    std::set<int> vistos;
    for (const auto& t : r.Tri)
        for (int v : t.V) EXPECT_TRUE(vistos.insert(v).second);
}

TEST_F(RedElastica, RedMayorQueLasCapacidadesAntiguasNoPierdeNada) {
    // 100 x 330 grid points: 33000 vertices and 66000 triangles.
    Opciones("torsion=0 RG=0.825 rp=0.25");
    ConstruirRedToro(25);
    Opciones("usarviejo");
    const TRedElastica r = SimularRedElastica("", 0, 1, 0, 0, 0, 1, 0.1);
    EXPECT_EQ(r.Tri.size(), 66000u);
    EXPECT_EQ(r.Pos.size(), 33000u);
    const auto l = DividirLineas(Archivo("ikos.str"));
    ASSERT_GT(l.size(), 33002u);
    EXPECT_EQ(l[0], "33000");
    EXPECT_EQ(l[33001], "66000");
}

TEST_F(RedElastica, CodigosDeVisibilidad) {
    struct Caso {
        int codigo;
        bool x, y, z;  // which tests apply
    } casos[] = {
        {0, true, true, true},     {1, true, true, false},  {10, true, false, true}, {100, false, true, true},
        {11, true, false, false},  {110, false, false, true}, {111, false, false, false}, {7, true, true, true},
    };
    for (const Caso& c : casos) {
        const TRedElastica r = Esfera(2, "ver_parte=" + std::to_string(c.codigo) + " diezmo=1 cifra=1");
        std::size_t visibles = 0;
        for (const auto& t : r.Tri) {
            bool x = false, y = false, z = false;
            for (int v : t.V) {
                x = x || r.Pos[v - 1].x > 0;
                y = y || r.Pos[v - 1].y > 0;
                z = z || r.Pos[v - 1].z > 0;
            }
            const bool ve = (x || !c.x) && (y || !c.y) && (z || !c.z);
            EXPECT_EQ(!t.Oculto, ve) << c.codigo;
            visibles += !t.Oculto;
        }
        if (c.codigo == 111) {
            EXPECT_EQ(visibles, r.Tri.size());
        }
        if (c.codigo == 0) {
            EXPECT_LT(visibles, r.Tri.size() / 4);
        }
    }
}

TEST_F(RedElastica, MascaraYDiezmo) {
    auto visibles = [](const TRedElastica& r) {
        std::vector<int> v;
        for (std::size_t i = 0; i < r.Tri.size(); ++i)
            if (!r.Tri[i].Oculto) v.push_back(int(i) + 1);
        return v;
    };
    // First values: only triangle 1.
    EXPECT_EQ(visibles(Esfera(2, "")), std::vector<int>{1});
    // Decimation 1: the first twentieth, the triangles of the first face.
    EXPECT_EQ(visibles(Esfera(2, "diezmo=1")), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(visibles(Esfera(2, "diezmo=0")), (std::vector<int>{1, 2, 3, 4}));
    // Three groups of 27, 27, 26 keep 26 each where the mask says "1".
    const auto tres = visibles(Esfera(2, "diezmo=1 cifra=1a1"));
    ASSERT_EQ(tres.size(), 52u);
    EXPECT_EQ(tres[25], 26);
    EXPECT_EQ(tres[26], 55);
    // An empty mask counts as "1": one group.
    EXPECT_EQ(visibles(Esfera(2, "diezmo=1 cifra=")).size(), 80u);
    EXPECT_EQ(visibles(Esfera(2, "cifra=")), std::vector<int>{1});
}

TEST_F(RedElastica, AjustesQueSeConservanEntreCorridas) {
    TAjustesRed a;
    Opciones("unidos=3 ver_parte=0 b1p5=2 hooke=2 deltat=0.5 epsilon=0.2 retardo=3 diezmo=5 tonos=2 omega=0.5 "
             "masa=1 mx=1 gravitate cine=si cifra=11");
    LeerAjustesRed(a);
    EXPECT_EQ(a.Cifra, "11");
    Opciones("");
    LeerAjustesRed(a);
    EXPECT_EQ(a.Unidos, 3);
    EXPECT_EQ(a.VerParte, 0);
    EXPECT_EQ(a.B1p5, 2);
    EXPECT_EQ(a.Hooke, 2);
    EXPECT_EQ(a.DeltaT, 0.5);
    EXPECT_EQ(a.Epsilon, 0.2);
    EXPECT_EQ(a.Retardo, 3);
    EXPECT_EQ(a.Diezmo, 5);
    EXPECT_EQ(a.Cifra, "11");
    const TAjustesRed d;
    EXPECT_EQ(a.Tonos, d.Tonos);
    EXPECT_EQ(a.Omega, d.Omega);
    EXPECT_EQ(a.Masa, d.Masa);
    EXPECT_EQ(a.Mx, d.Mx);
    EXPECT_FALSE(a.Gravitate);
    EXPECT_FALSE(a.Cine);
}

TEST_F(RedElastica, ValoresDeLaPagina) {
    struct Caso {
        const char* escala;
        double h, w, edad;
        long long s, p, f;
        int nivel, dD, d0;
        double rho;
    } casos[] = {
        {"0.7", 3.009, 1.0, 1.0, 0, 9, 3, 1, 0, 1, 0.0},
        {"12.9", 1.0, 2.15, 2.5, 12, 0, 1, 2, 15, 2, 0.5},
        {"auto", 0.5, 0.3, -1.25, 0, 500, 0, -1, 30, 0, -0.25},
    };
    for (const Caso& c : casos) {
        const TValoresRed v = ValoresRedDePagina(c.escala, c.h, c.w, c.edad);
        EXPECT_EQ(v.S, c.s) << c.escala;
        EXPECT_EQ(v.P, c.p) << c.escala;
        EXPECT_EQ(v.F, c.f) << c.escala;
        EXPECT_EQ(v.Nivel, c.nivel) << c.escala;
        EXPECT_EQ(v.DeltaD, c.dD) << c.escala;
        EXPECT_EQ(v.D0, c.d0) << c.escala;
        EXPECT_NEAR(v.Rho, c.rho, 1e-12) << c.escala;
    }
    // The factor as the run takes it: 0 becomes 0.1, tiny and large sizes are
    // bounded with their sign.
    struct Rho {
        double dado, usado;
    } rhos[] = {{0, 0.1}, {1e-9, 1e-6}, {-1e-9, -1e-6}, {-3, -2}, {0.4, 0.4}};
    for (const Rho& r : rhos) EXPECT_DOUBLE_EQ(Correr("", 0, 1, 0, 0, 0, 1, r.dado).Rho, r.usado) << r.dado;
}

TEST_F(RedElastica, PlanDeFotogramasYPasos) {
    struct Caso {
        long long s, p, f;
        int dD, d0;
        std::vector<std::string> archivos;
        long long pasos;
    } casos[] = {
        {7, 9, 0, 0, 1, {"surf0.ptc", "surf.ptc"}, 7},                               // F = 0: S steps only
        {0, 9, 3, 0, 1, {"surf0.ptc", "surf1.ptc", "surf2.ptc", "surf.ptc"}, 30},   // H = 3.009
        {5, 9, 3, 2, 1, {"surf0.ptc", "surf1.ptc", "surf2.ptc", "surf.ptc"}, 95},   // groups of 1, 3, 5
        {0, 0, 1, 0, 4, {"surf0.ptc", "surf.ptc"}, 4},
    };
    for (const Caso& c : casos) {
        for (const auto& n : Fotogramas()) fs::remove(carpeta_ / n);
        const TRedElastica r = Correr("gravitate", c.s, 1, c.p, c.f, c.dD, c.d0);
        EXPECT_EQ(r.Archivos, c.archivos) << c.s << " " << c.f;
        EXPECT_EQ(r.Pasos, c.pasos) << c.s << " " << c.f;
        EXPECT_EQ(Fotogramas().size(), c.archivos.size());
    }
}

TEST_F(RedElastica, VentanaDeProgresoSoloParaRedesGrandes) {
    struct Vista : TVistaProgreso {
        std::vector<std::string> llamadas;
        void Mostrar(const std::string& t) override { llamadas.push_back(t); }
        void Posicion(int p) override { llamadas.push_back(std::to_string(p)); }
        void Ocultar() override { llamadas.push_back("ocultar"); }
    } vista;
    TVistaProgreso* antes = VistaProgreso;
    VistaProgreso = &vista;
    Correr("", 2, 1, 1, 2);  // 12 vertices, 20 triangles
    EXPECT_TRUE(vista.llamadas.empty());
    Correr("", 2, 3, 1, 2);  // 162 vertices, 320 triangles
    VistaProgreso = antes;
    // Up before the net is built (a large one takes seconds), kept while it is read.
    EXPECT_EQ(vista.llamadas,
              (std::vector<std::string>{"slast: preparando la red ...", "0", "Saltando 2 iteraciones ...", "0", "50",
                                        "100", "Calculando 1 de 1 iteraciones ...", "50", "100",
                                        "Calculando 2 de 2 iteraciones ...", "50", "100", "ocultar", "ocultar"}));
}

// "Cancelar" pressed while a large net is built (level 5: 5120 triangles)
// stops the build: the old "ikos.ptc" stays and no frame is written.
TEST_F(RedElastica, CancelarMientrasSeConstruyeLaRed) {
    Escribir("ikos.ptc", "999999\r\n");
    TProgresoSustituto progreso(/*cancelarEn=*/0);
    try {
        Correr("", 2, 5, 1, 2);
        ADD_FAILURE() << "no cancelado";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "slast: c\xE1lculo cancelado; quedan completos los archivos escritos hasta ahora.");
    }
    ASSERT_FALSE(progreso.Titulos.empty());
    EXPECT_EQ(progreso.Titulos[0], "slast: preparando la red ...");
    EXPECT_EQ(Archivo("ikos.ptc"), "999999\r\n");
    EXPECT_TRUE(Fotogramas().empty());
}

// "Cancelar" pressed as soon as a file of the run is whole is heard at the
// window's next consultation, before the next stage writes anything: after
// the net "ikos.ptc" (whose reading back and structure took seconds on a
// torus of 400 000 triangles without a word to the window), after
// "ikos.str", after the first frame.
TEST_F(RedElastica, CancelarJustoDespuesDeCadaArchivo) {
    struct Vista : TVistaProgreso {
        fs::path archivo;
        int consultas = 0;
        void Mostrar(const std::string&) override { Mirar(); }
        void Posicion(int) override { Mirar(); }
        void Atender() override { Mirar(); }
        void Ocultar() override {}
        void Mirar() {
            if (!fs::exists(archivo)) return;
            ++consultas;
            PedirCancelacion();
        }
    };
    const struct {
        const char* archivo;
        std::vector<std::string> escritos;
    } casos[] = {
        {"ikos.ptc", {"ikos.ptc"}},
        {"ikos.str", {"ffields.zil", "ikos.ptc", "ikos.str"}},
        {"surf0.ptc", {"ffields.zil", "ikos.ptc", "ikos.str", "surf0.ptc"}},
    };
    for (const auto& c : casos) {
        for (const char* n : {"ikos.ptc", "ikos.str", "ffields.zil", "surf0.ptc", "surf.ptc"}) fs::remove(carpeta_ / n);
        AjustesRed() = TAjustesRed{};
        Vista vista;
        vista.archivo = carpeta_ / c.archivo;
        TVistaProgreso* antes = VistaProgreso;
        VistaProgreso = &vista;
        try {
            Correr("", 2, 3, 1, 2);  // 320 triangles: under the progress window
            ADD_FAILURE() << "no cancelado: " << c.archivo;
        } catch (const ErrorCancelado& e) {
            EXPECT_EQ(std::string(e.what()),
                      "slast: c\xE1lculo cancelado; quedan completos los archivos escritos hasta ahora.");
        }
        VistaProgreso = antes;
        EXPECT_EQ(vista.consultas, 1) << c.archivo;
        std::vector<std::string> escritos;
        for (const auto& e : fs::directory_iterator(carpeta_)) {
            const std::string n = e.path().filename().string();
            if (n != "bucky.ptc" && n != "Xtal.Xtl" && n != "ANOVA.PAD") escritos.push_back(n);
        }
        std::sort(escritos.begin(), escritos.end());
        EXPECT_EQ(escritos, c.escritos) << c.archivo;
    }
}

TEST_F(RedElastica, RelajacionSobreLaEsfera) {
    // Rest length the mean edge: relaxing evens the edges out, a negative
    // factor spreads them; every vertex stays on the unit sphere.
    auto dispersion = [](const TRedElastica& r) {
        double s = 0;
        for (const auto& t : r.Tri)
            for (int e = 0; e < 3; ++e) {
                const double l = Len(DeF(r.Pos[t.V[(e + 1) % 3] - 1]) - DeF(r.Pos[t.V[e] - 1]));
                s += (l - r.Longitud) * (l - r.Longitud);
            }
        return std::sqrt(s / (3.0 * double(r.Tri.size())));
    };
    const double inicial = dispersion(Esfera(3, ""));
    // (Factors much above 0.15 overshoot: each vertex feels a dozen half springs.)
    for (double rho : {0.1, -0.1}) {
        const TRedElastica r = Correr("", 0, 3, 49, 1, 0, 1, rho);
        for (const TVector3& p : r.Pos) EXPECT_NEAR(Len(DeF(p)), 1.0, 1e-6);
        if (rho > 0)
            EXPECT_LT(dispersion(r), 0.85 * inicial);
        else
            EXPECT_GT(dispersion(r), 1.15 * inicial);
    }
}

// A net file of the given triangles (corners in order).
std::string RedDeTriangulos(const std::vector<std::array<V, 3>>& tri) {
    std::string s = "999999\r\n";
    for (const auto& t : tri) {
        s += "\r\n255 255 255 0\r\n255 255 255 0\r\n";
        for (const V& v : t)
            s += FormatearReal("14.7", v.x) + " " + FormatearReal("14.7", v.y) + " " + FormatearReal("14.7", v.z) +
                 " 0\r\n";
    }
    return s;
}

TEST_F(RedElastica, DinamicaConservaElMomentoSinGravitacion) {
    // A level-2 sphere moved off the axis, spinning: its total momentum is
    // not zero, and springs and dampers act in equal and opposite pairs.
    Opciones("");
    ConstruirRedIcosaedrica(2);
    std::vector<std::array<V, 3>> tri;
    for (const TParche& p : Leer(Archivo("ikos.ptc")))
        tri.push_back({DeF(p.V[0]) + V{1, 0, 0}, DeF(p.V[1]) + V{1, 0, 0}, DeF(p.V[2]) + V{1, 0, 0}});
    Escribir("ikos.ptc", RedDeTriangulos(tri));
    const TRedElastica r = Correr("usarviejo gravitate masa=0 omega=0.3 hooke=4", 200, 1, 0, 0);
    ASSERT_EQ(r.Pos.size(), 42u);
    TAjustesRed a;
    const TRedElastica inicio = CargarRed(Archivo("ikos.ptc"), "ikos.ptc", a);
    V antes, despues;
    double cambio = 0;
    for (std::size_t i = 0; i < r.Pos.size(); ++i) {
        const V p = DeF(inicio.Pos[i]);
        const V v0{-0.3 * p.y, 0.3 * p.x, 0};
        antes = antes + v0;
        despues = despues + DeF(r.Vel[i]);
        cambio = std::max(cambio, Len(DeF(r.Vel[i]) - v0));
    }
    EXPECT_GT(Len(antes), 10.0);
    EXPECT_GT(cambio, 0.01);  // the springs did act
    EXPECT_LT(Len(despues - antes), 1e-4);
}

// The same spring-and-damper equations for unit masses, integrated with
// classical Runge-Kutta: each triangle edge carries half a spring of
// constant k and half a damper of constant c acting on the rate of length.
struct TSistema {
    std::vector<std::array<int, 2>> aristas;
    std::vector<double> reposo;
    double k = 1, c = 2;
    std::vector<V> Aceleracion(const std::vector<V>& p, const std::vector<V>& v) const {
        std::vector<V> a(p.size());
        for (std::size_t e = 0; e < aristas.size(); ++e) {
            const int i = aristas[e][0], j = aristas[e][1];
            const V u = p[j] - p[i];
            const double l = Len(u);
            const double ritmo = Dot(u, v[j] - v[i]) / l;
            const double f = -k * (l - reposo[e]) / 2 - c * ritmo / 2;
            a[i] = a[i] - (f / l) * u;
            a[j] = a[j] + (f / l) * u;
        }
        return a;
    }
    void Avanzar(std::vector<V>& p, std::vector<V>& v, double h) const {
        const std::size_t n = p.size();
        auto mas = [n](const std::vector<V>& x, const std::vector<V>& d, double s) {
            std::vector<V> r(n);
            for (std::size_t i = 0; i < n; ++i) r[i] = x[i] + s * d[i];
            return r;
        };
        const auto k1v = Aceleracion(p, v), k1p = v;
        const auto p2 = mas(p, k1p, h / 2), v2 = mas(v, k1v, h / 2);
        const auto k2v = Aceleracion(p2, v2), k2p = v2;
        const auto p3 = mas(p, k2p, h / 2), v3 = mas(v, k2v, h / 2);
        const auto k3v = Aceleracion(p3, v3), k3p = v3;
        const auto p4 = mas(p, k3p, h), v4 = mas(v, k3v, h);
        const auto k4v = Aceleracion(p4, v4), k4p = v4;
        for (std::size_t i = 0; i < n; ++i) {
            p[i] = p[i] + (h / 6) * (k1p[i] + 2.0 * k2p[i] + 2.0 * k3p[i] + k4p[i]);
            v[i] = v[i] + (h / 6) * (k1v[i] + 2.0 * k2v[i] + 2.0 * k3v[i] + k4v[i]);
        }
    }
};

TEST_F(RedElastica, DosTriangulosSiguenARungeKutta) {
    const std::vector<V> puntos = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    const std::vector<std::array<int, 3>> tri = {{0, 1, 2}, {2, 1, 3}};
    Escribir("ikos.ptc", RedDeTriangulos({{puntos[0], puntos[1], puntos[2]}, {puntos[2], puntos[1], puntos[3]}}));
    TSistema sis;
    for (const auto& t : tri)
        for (int e = 0; e < 3; ++e) {
            sis.aristas.push_back({t[e], t[(e + 1) % 3]});
            sis.reposo.push_back(Len(puntos[t[(e + 1) % 3]] - puntos[t[e]]));
        }
    // Started spinning at the rest lengths, so the springs stretch from rest.
    std::vector<V> p = puntos, v;
    for (const V& q : p) v.push_back({-q.y, q.x, 0});
    const double tiempo = 2;
    for (int i = 0; i < 20000; ++i) sis.Avanzar(p, v, tiempo / 20000);

    std::vector<double> errores;
    for (double dt : {0.01, 0.005}) {
        AjustesRed() = TAjustesRed{};
        const TRedElastica r = Correr("usarviejo gravitate masa=0 tenso=no omega=1 deltat=" + FormatearReal("8.4", dt),
                                      Round(tiempo / dt), 1, 0, 0);
        ASSERT_EQ(r.Pos.size(), 4u);
        double peor = 0;
        for (int i = 0; i < 4; ++i) peor = std::max({peor, Len(DeF(r.Pos[i]) - p[i]), Len(DeF(r.Vel[i]) - v[i])});
        errores.push_back(peor);
    }
    EXPECT_GT(Len(p[3] - puntos[3]), 0.5);  // it did move
    EXPECT_LT(errores[0], 0.05);
    // First order: halving the step about halves the difference.
    EXPECT_GT(errores[0] / errores[1], 1.6);
    EXPECT_LT(errores[0] / errores[1], 2.5);
}

TEST_F(RedElastica, EstructuraYTraza) {
    const TRedElastica r = Correr("gravitate", 2, 1, 0, 0);
    const auto l = DividirLineas(Archivo("ikos.str"));
    ASSERT_GE(l.size(), 1u + 12 + 1 + 20 + 1 + 30);
    EXPECT_EQ(l[0], "12");
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(l[i].size(), 33u) << l[i];
    EXPECT_EQ(l[13], "20");
    for (int i = 14; i < 34; ++i) EXPECT_EQ(l[i].size(), 15u) << l[i];
    EXPECT_EQ(l[34].size(), 16u);
    EXPECT_NEAR(std::stod(l[34]), 1.0514622, 1e-6);  // the icosahedron's edge at radius 1
    std::set<std::pair<int, int>> aristas;
    for (std::size_t i = 35; i < l.size(); ++i) {
        if (l[i].empty()) continue;
        ASSERT_EQ(l[i].size(), 10u);
        const int a = std::stoi(l[i].substr(0, 5)), b = std::stoi(l[i].substr(5));
        EXPECT_LT(a, b);
        aristas.insert({a, b});
    }
    EXPECT_EQ(aristas.size(), 30u);  // every geometric edge once

    const auto t = DividirLineas(Archivo("ffields.zil"));
    ASSERT_GE(t.size(), 13u);
    EXPECT_EQ(t[0], "       1.000     2.00000");
    for (int paso = 0; paso < 2; ++paso) {
        for (int e = 0; e < 3; ++e) {
            const std::string& s = t[1 + 6 * paso + e];
            EXPECT_EQ(s.substr(0, 3), "  " + std::to_string(e + 1));
            EXPECT_EQ(s.substr(35, 5), " vab ");
            EXPECT_NE(s.find(" ffa "), std::string::npos);
            EXPECT_NE(s.find("   a "), std::string::npos);
        }
        for (int k = 3; k < 6; ++k) {
            const std::string& s = t[1 + 6 * paso + k];
            EXPECT_EQ(s.substr(0, 12), std::string(12, ' '));
            EXPECT_EQ(s.substr(17, 5), " ffi ");
            EXPECT_NE(s.find(" poi "), std::string::npos);
        }
    }
    // Relaxation leaves the first line alone.
    Correr("", 2, 1, 0, 0);
    EXPECT_EQ(DividirLineas(Archivo("ffields.zil")).front(), "       1.000     2.00000");
    EXPECT_LE(DividirLineas(Archivo("ffields.zil")).size(), 2u);
    (void)r;
}

TEST_F(RedElastica, EntradasQueNoDebenDarNumerosInvalidos) {
    // A triangle with two corners at one point has an edge of rest length 0
    // under "tenso=no": no strain and no spring direction there.
    const V a{1, 0, 0}, b{0, 1, 0}, c{0, 0, 1};
    Escribir("ikos.ptc", RedDeTriangulos({{a, b, c}, {a, a, b}}));
    for (const char* modo : {"usarviejo tenso=no", "usarviejo tenso=no gravitate"}) {
        AjustesRed() = TAjustesRed{};
        const TRedElastica r = Correr(modo, 5, 1, 2, 2);
        for (const TVector3& p : r.Pos) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_EQ(Archivo("surf.ptc").find("nan"), std::string::npos) << modo;
    }
    // A negative spring constant gets no damping rather than the root of a negative number.
    AjustesRed() = TAjustesRed{};
    Correr("usarviejo hooke=-1", 0, 1, 0, 0);
    EXPECT_EQ(DividirLineas(Archivo("ffields.zil")).front(), "      -1.000     0.00000");
}

// A net is of unit size: a coordinate past 1e4 (or no number at all) in
// "ikos.ptc" or "bucky.ptc" is refused with the file and the line, before a
// frame is written. 3.1e38 used to be read, and the frames made of it were
// then refused by the program's own patch reader.
TEST_F(RedElastica, CoordenadasFueraDeUnaRedSeRehusanConArchivoYLinea) {
    const V a{1, 0, 0}, b{0, 1, 0}, c{0, 0, 1};
    const std::string cabeza = "999999\r\n\r\n255 255 255 0\r\n255 255 255 0\r\n1 0 0\r\n0 1 0\r\n";
    const struct {
        const char* coordenada;
        const char* mensaje;
    } casos[] = {
        {"3.1e38", "ikos.ptc, l\xEDnea 7: coordenada 3.1e+38 fuera de -10000..10000"},
        {"-2e4", "ikos.ptc, l\xEDnea 7: coordenada -20000 fuera de -10000..10000"},
        {"10000.5", "ikos.ptc, l\xEDnea 7: coordenada 10000.5 fuera de -10000..10000"},
        {"3.1e40", "ikos.ptc, l\xEDnea 7: coordenada 3.1e+40 fuera de -10000..10000"},
        {"nan", "ikos.ptc, l\xEDnea 7: \"nan\" no es un n\xFAmero v\xE1lido"},
    };
    for (const auto& caso : casos) {
        AjustesRed() = TAjustesRed{};
        Escribir("ikos.ptc", cabeza + "0 0 " + caso.coordenada + "\r\n");
        try {
            Correr("usarviejo", 0, 1, 0, 0);
            ADD_FAILURE() << "sin error: " << caso.coordenada;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, std::string(caso.mensaje).size()), caso.mensaje);
        }
        EXPECT_TRUE(Fotogramas().empty()) << caso.coordenada;
        EXPECT_FALSE(Existe("ikos.str")) << caso.coordenada;
    }
    // At the bound the net runs, and its frame reads back.
    AjustesRed() = TAjustesRed{};
    Escribir("ikos.ptc", RedDeTriangulos({{a, b, V{0, 0, 1e4}}, {a, b, c}}));
    Correr("usarviejo diezmo=1 cifra=1", 0, 1, 0, 0);
    EXPECT_EQ(Leer(Archivo("surf.ptc")).size(), 6u);
    // "bucky.ptc" likewise: its faces are refused, and the sphere is built
    // from the icosahedron the start-up writes there.
    std::string bucky = Archivo("bucky.ptc");
    EXPECT_EQ(LeerCarasBucky(bucky, "bucky.ptc").size(), 20u);
    const auto fin = bucky.find("\r\n", bucky.find("\r\n", bucky.find("\r\n") + 2) + 2) + 2;
    bucky.insert(fin, "3.1e38 0 0 ");
    try {
        LeerCarasBucky(bucky, "bucky.ptc");
        ADD_FAILURE() << "sin error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("bucky.ptc, l\xEDnea 4: coordenada 3.1e+38", 0), 0u) << e.what();
    }
    Escribir("bucky.ptc", bucky);
    AjustesRed() = TAjustesRed{};
    const TRedElastica r = Correr("", 0, 2, 0, 0);
    EXPECT_EQ(r.Tri.size(), 80u);
    for (const TVector3& p : r.Pos) EXPECT_NEAR(Len(DeF(p)), 1.0, 1e-5);
}

// The torus builder is held to radii whose net reads back: "RG=" or "rp="
// past 1000 is refused by name before "ikos.ptc" is touched.
TEST_F(RedElastica, RadiosDelToroPasadosDelMaximoSeRehusan) {
    Escribir("ikos.ptc", "999999\r\n");
    const struct {
        const char* opciones;
        const char* mensaje;
    } casos[] = {
        {"donut RG=2000", "slast: \"RG=\" vale 2000; el m\xE1ximo es 1000."},
        {"donut rp=-1e30", "slast: \"rp=\" vale -1e+30; el m\xEDnimo es -1000."},
    };
    for (const auto& c : casos) {
        try {
            Correr(c.opciones, 0, 1, 0, 0);
            ADD_FAILURE() << "sin rechazo: " << c.opciones;
        } catch (const ErrorLimite& e) {
            EXPECT_EQ(std::string(e.what()), c.mensaje);
        }
        EXPECT_EQ(Archivo("ikos.ptc"), "999999\r\n");
        EXPECT_TRUE(Fotogramas().empty());
    }
    // The largest radii build a net that reads back.
    const TRedElastica r = Correr("donut RG=1000 rp=1000 panal=1", 0, 1, 0, 0);
    EXPECT_FALSE(r.Tri.empty());
}

TEST_F(RedElastica, SinRedViejaNoHaceNada) {
    const TRedElastica r = Correr("usarviejo", 0, 1, 0, 3);
    EXPECT_TRUE(r.Tri.empty());
    EXPECT_TRUE(r.Archivos.empty());
    EXPECT_FALSE(Existe("ikos.str"));
    EXPECT_FALSE(Existe("surf.ptc"));
}

// ---- Frames ---------------------------------------------------------------------

// One triangle with edges 1.1, 0.9 and 1.0 long against rest lengths of 1.
TRedElastica TrianguloTenso() {
    TRedElastica r;
    r.A.Epsilon = 0;
    const double x = 1.4 / 2.2;
    r.Pos = {TVector3{0, 0, 0}, TVector3{1.1f, 0, 0}, TVector3{float(x), float(std::sqrt(1 - x * x)), 0}};
    r.Vel = r.Fuerza = r.Previa = std::vector<TVector3>(3);
    TTrianguloRed t;
    t.V = {1, 2, 3};
    t.Reposo = {1, 1, 1};
    r.Tri = {t};
    return r;
}

std::array<int, 3> Color(double tono, double sat) {
    std::array<int, 3> c;
    HsbARgb(tono, sat, 1, c[0], c[1], c[2]);
    return c;
}
std::array<int, 3> Canales(const std::array<std::uint8_t, 4>& c) { return {c[0], c[1], c[2]}; }

TEST_F(RedElastica, TonosDeLaDeformacion) {
    const std::pair<double, double> casos[] = {{0.1, 240}, {-0.1, -60}, {0, 60},  {0.05, 150},
                                               {1, 240},   {-0.02, 36}, {-5, -60}};
    for (const auto& [e, tono] : casos) EXPECT_NEAR(TonoDeformacion(e), tono, 1e-9) << e;

    TRedElastica r = TrianguloTenso();
    const std::string texto = TextoFotogramaRed(r);
    const auto p = Leer("999999\r\n" + texto);
    ASSERT_EQ(p.size(), 3u);
    const double tonos[3] = {240, -60, 60};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(p[k].Nombre, "13");
        const auto c = Color(tonos[k], 0.5);
        EXPECT_EQ(Canales(p[k].Color1), c) << k;
        EXPECT_EQ(Canales(p[k].Color2), (std::array<int, 3>{255 - (255 - c[0]) / 2, 255 - (255 - c[1]) / 2,
                                                            255 - (255 - c[2]) / 2}));
    }
    // (p1, Z, p2): the centroid in the middle.
    EXPECT_NEAR(p[0].V[1].x, (1.1 + 1.4 / 2.2) / 3, 1e-6);
    EXPECT_FLOAT_EQ(p[0].V[2].x, 1.1f);
    // Shrink halfway to the patch centroid.
    r.A.Epsilon = 0.5;
    const auto q = Leer("999999\r\n" + TextoFotogramaRed(r));
    const double gx = (0 + (1.1 + 1.4 / 2.2) / 3 + 1.1) / 3;
    EXPECT_NEAR(q[0].V[0].x, 0.5 * gx, 1e-6);
}

TEST_F(RedElastica, ColoresDelDesplazamiento) {
    // Unit-sphere triangle near the equator, then turned 1 degree east.
    TRedElastica r;
    r.A.Epsilon = 0;
    r.Modo = "Alfa";
    for (double lon : {0.0, 10.0}) r.Pos.push_back({float(std::cos(lon * M_PI / 180)), float(std::sin(lon * M_PI / 180)), 0});
    r.Pos.push_back({0.98f, 0.05f, 0.19f});
    r.Vel = r.Fuerza = std::vector<TVector3>(3);
    r.Previa = r.Pos;
    TTrianguloRed t;
    t.V = {1, 2, 3};
    t.Reposo = {1, 1, 1};
    r.Tri = {t, t};
    r.Tri[1].Oculto = true;
    // First frame: nothing moved, white, M = 1e-7.
    auto l = DividirLineas(TextoFotogramaRed(r));
    ASSERT_EQ(l.size(), 6u);  // the hidden triangle writes nothing
    EXPECT_EQ(l[1], "255 255 255 0   0.0000   0.0000   0.0000");
    EXPECT_DOUBLE_EQ(r.MaximoDesplazamiento, 1e-7);
    const double a = M_PI / 180;
    for (TVector3& p : r.Pos) {
        const double x = p.x * std::cos(a) - p.y * std::sin(a), y = p.x * std::sin(a) + p.y * std::cos(a);
        p = {float(x), float(y), p.z};
    }
    const auto q = Leer("999999\r\n" + TextoFotogramaRed(r));
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(Canales(q[0].Color1), Color(0, 1));  // east: hue 0, full saturation
    EXPECT_NEAR(r.Tri[0].Desplazamiento, 1.0, 0.02);
    // "tonos=1": hue by triangle number.
    r.A.Tonos = 1;
    r.Modo.clear();
    const auto u = Leer("999999\r\n" + TextoFotogramaRed(r));
    ASSERT_EQ(u.size(), 1u);
    EXPECT_EQ(Canales(u[0].Color1), Color(180, 1));
}

TEST_F(RedElastica, CotaB1p5YNotasDinamicas) {
    // A patch with a corner beyond the bound in x or y writes nothing: in
    // strain mode the two patches touching corner 2 (x = 1.1), in
    // displacement mode the whole triangle.
    struct Caso {
        const char* modo;
        double cota;
        std::size_t parches;
    } casos[] = {{"", 1.05, 1}, {"", 0.7, 0}, {"", 1.2, 3}, {"A", 1.05, 0}, {"A", 1.2, 1}};
    for (const Caso& c : casos) {
        TRedElastica r = TrianguloTenso();
        r.Modo = c.modo;
        r.A.B1p5 = c.cota;
        EXPECT_EQ(Leer("999999\r\n" + TextoFotogramaRed(r)).size(), c.parches) << c.modo << c.cota;
    }
    TRedElastica r = TrianguloTenso();
    r.Dinamico = true;
    r.Vel[0] = {1, 2, 3};
    r.Fuerza[0] = {-1, 0, 0.5};
    const auto l = DividirLineas(TextoFotogramaRed(r));
    ASSERT_EQ(l.size(), 18u);
    const std::string nota = " V   1.000   2.000   3.000 F  -1.000   0.000   0.500";
    EXPECT_EQ(l[3].substr(l[3].size() - nota.size()), nota);
    EXPECT_NE(l[4].find(" V "), std::string::npos);
    // Only the first of the three patches carries the notes.
    EXPECT_EQ(l[9].find(" V "), std::string::npos);
}

TEST_F(RedElastica, CineJuntaTodosLosFotogramas) {
    const TRedElastica r = Correr("cine=si stretch", 0, 1, 0, 0);
    EXPECT_EQ(r.Archivos, (std::vector<std::string>{"surf0.ptc", "surf.ptc", "surf0.ptc", "surf.ptc"}));
    EXPECT_EQ(Fotogramas(), std::vector<std::string>{"surf.ptc"});
    const std::string texto = Archivo("surf.ptc");
    // One header, whose title says what the edge colours are.
    EXPECT_EQ(texto.substr(0, texto.find("\r\n") + 2), CabeceraFotogramaRed(r));
    EXPECT_EQ(texto.rfind("999999 Red el\xe1stica: arista amarilla sin cambio; hacia azul estirada", 0), 0u);
    // The viewer keeps the whole title: it fits the title line.
    TCabeceraParches cab;
    Leer(texto, &cab);
    EXPECT_EQ(cab.Titulo + "\r\n", CabeceraFotogramaRed(r).substr(7));
    EXPECT_EQ(texto.find("999999", 1), std::string::npos);
    EXPECT_EQ(Leer(texto).size(), 4u * 3u);  // triangle 1 alone, three patches a frame
}

// ---- Pictures ---------------------------------------------------------------------

TEST_F(RedElastica, ImagenesDeRedes) {
    auto pintar = [&](const std::string& png) {
        const TFigura f = Figura(png, 700, 700, {20, 20, 680, 680}, [](TDispositivo& b) {
            DibujarKino("surf.ptc", "", 20, 20, 660, 660, b, 30, 35, 45000.0, 1.0, 1.0, 1.0, 1.0);
        });
        EXPECT_GT(f.Pintados({0, 0, 700, 700}, 4), 2000) << png;
    };
    // A sphere pulled toward the point (0, 2, 0), strain colours.
    Correr("gravitate diezmo=1 masa=0.5 retardo=0 deltat=0.05 cifra=1", 0, 3, 19, 2);
    pintar("red_esfera_tension.png");
    // A spinning torus, coloured by the direction it moved.
    AjustesRed() = TAjustesRed{};
    Correr("donut turbo torsion=0 diezmo=1 omega=2 gravitate masa=0 cifra=1", 0, 3, 4, 2, 0, 1, 0.1, "A");
    pintar("red_toro_desplazamiento.png");
}

TEST_F(RedElastica, ValoresPasadosDelMaximoSeRehusanAntesDeEscribir) {
    // Level 1: 20 triangles; level 5: 5120. A torus of level 5 with a thin
    // tube has 20 x 10 000 ring steps, 400 000 triangles, eight patches a
    // cell with "panal=1" and both faces.
    struct Caso {
        const char* opciones;
        long long s, p, f;
        int nivel, dD, d0;
        const char* mensaje;
    } casos[] = {
        {"", 1000001, 0, 1, 1, 0, 1, "slast: \"armescala=\" vale 1000001; el m\xE1ximo es 1000000."},
        {"", 3907, 0, 1, 5, 0, 1, "slast: \"armescala=\" vale 3907; el m\xE1ximo es 3906."},
        {"", 0, 0, 1001, 1, 0, 1, "slast: \"armonico= (fotogramas)\" vale 1001; el m\xE1ximo es 1000."},
        // 76 frames of 5120 triangles, 516 bytes each at most, pass the
        // 200 000 000 bytes the viewer reads.
        {"cine=si", 0, 0, 75, 5, 0, 1,
         "slast: \"armonico= (fotogramas en surf.ptc)\" vale 75; el m\xE1ximo es 74."},
        {"cine=si stretch", 0, 0, 73, 5, 0, 1,
         "slast: \"armonico= (fotogramas en surf.ptc)\" vale 73; el m\xE1ximo es 72."},
        {"gravitate", 0, 999, 100, 1, 99, 1,
         "slast: \"armonico= y ondaarm= (pasos)\" vale 490150000; el m\xE1ximo es 1000000."},
        {"", 0, 1000000, 1, 1, 0, 1, "slast: \"armonico= y ondaarm= (pasos)\" vale 1000001; el m\xE1ximo es 1000000."},
        {"donut rp=0.001 panal=1 inner=si outer=si", 0, 0, 1, 5, 0, 1,
         "slast: \"tri\xE1ngulos de la red\" vale 3200000; el m\xE1ximo es 387596."},
    };
    for (const Caso& c : casos) {
        try {
            Correr(c.opciones, c.s, c.nivel, c.p, c.f, c.dD, c.d0);
            ADD_FAILURE() << c.mensaje;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.mensaje);
        }
        // Nothing written, the net itself included.
        for (const char* n : {"ikos.ptc", "ikos.str", "ffields.zil", "surf0.ptc", "surf.ptc"})
            EXPECT_FALSE(Existe(n)) << n << ": " << c.mensaje;
    }
}

// Each maximum the manual gives holds by itself: the skip steps at their
// maximum leave the frames their own budget, and the other way round.
TEST_F(RedElastica, LosMaximosDelManualSeAceptan) {
    struct Caso {
        std::size_t triangulos;
        bool dinamico;
        long long s, p, f;
        int dD, d0;
        bool desplazamiento = false;
    } casos[] = {
        {20, false, 1000000, 0, 1, 0, 1},       // level 1
        {5120, false, 3906, 0, 1, 0, 1},        // level 5
        {20, false, 1000000, 999999, 1, 0, 1},  // and the frames' steps at theirs
        {5120, true, 3906, 0, 1, 0, 3906},
        {20, false, 0, 0, 1000, 0, 1},          // frames
        {500000, false, 40, 0, 1, 0, 1, true},  // the largest net, coloured by displacement
        {387596, false, 51, 0, 1, 0, 1},        // and by strain (three patches a triangle)
        {297618, true, 67, 0, 1, 0, 1},         // with velocities and forces
    };
    for (const Caso& c : casos)
        EXPECT_EQ(LimitesRed(c.triangulos, c.dinamico, false, c.s, c.p, c.f, c.dD, c.d0, false, c.desplazamiento), "")
            << c.triangulos;
}

TEST_F(RedElastica, RedQueSeDesbocaSeDetieneConservandoLosFotogramas) {
    // A step far too long for stiff springs: the net used to write "-nan"
    // vertices and "inf" forces.
    try {
        Correr("gravitate deltat=50 hooke=1000", 0, 2, 3, 4);
        ADD_FAILURE() << "no aviso";
    } catch (const std::runtime_error& e) {
        const std::string m = e.what();
        EXPECT_EQ(m.rfind("slast: la red se ha vuelto inestable en el paso 1 (hooke=1000 deltat=50 masa=0.1 omega=0.1 "
                          "gravitate)", 0),
                  0u)
            << m;
    }
    EXPECT_EQ(Fotogramas(), (std::vector<std::string>{"surf0.ptc"}));
    for (const char* n : {"surf0.ptc", "ffields.zil"}) {
        std::string t = Archivo(n);
        for (auto& ch : t) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(t.find("nan"), std::string::npos) << n;
        EXPECT_EQ(t.find("inf"), std::string::npos) << n;
    }
    EXPECT_FALSE(Leer(Archivo("surf0.ptc")).empty());
}

TEST_F(RedElastica, CancelarDejaLosFotogramasCompletos) {
    TProgresoSustituto progreso(/*cancelarEn=*/60);
    // Level 3 (320 triangles) shows the progress window; 4 frames of 10 groups.
    try {
        Correr("", 0, 3, 9, 4);
        ADD_FAILURE() << "no cancelado";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "slast: c\xE1lculo cancelado; quedan completos los archivos escritos hasta ahora.");
    }
    EXPECT_EQ(Fotogramas(), (std::vector<std::string>{"surf0.ptc"}));
    EXPECT_FALSE(Leer(Archivo("surf0.ptc")).empty());
    EXPECT_TRUE(Existe("ikos.str"));
}

// One long group (5000 dynamic steps on 320 triangles) hears "Cancelar"
// within it, not only when it ends.
TEST_F(RedElastica, CancelarDentroDeUnGrupoLargo) {
    TProgresoSustituto progreso(/*cancelarEn=*/100);
    try {
        Correr("gravitate", 0, 3, 0, 1, 0, 5000);
        ADD_FAILURE() << "no cancelado";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "slast: c\xE1lculo cancelado; quedan completos los archivos escritos hasta ahora.");
    }
    // The trace has six lines a step after its heading: the group stopped
    // after a few hundred steps.
    const std::size_t pasos = (DividirLineas(Archivo("ffields.zil")).size() - 1) / 6;
    EXPECT_GT(pasos, 0u);
    EXPECT_LT(pasos, 1000u);
    EXPECT_EQ(Fotogramas(), (std::vector<std::string>{"surf0.ptc"}));
}

}  // namespace

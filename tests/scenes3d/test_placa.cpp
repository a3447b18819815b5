// Annular plate bending: the difference operators on a quartic they treat
// exactly, the supports of the ring and of one sector, the files of the
// blocks and their titles, the stop of an unstable run and the approach to
// the closed-form deflection of a clamped annular plate.
#include <cmath>
#include <fstream>

#include "foundations/limites.h"
#include "foundations/vistas.h"
#include "scenes3d/models/placa.h"
#include "entorno_escenas.h"

using namespace pruebas_escenas;

namespace {

class Placa : public EntornoEscenas {
protected:
    TPlaca Correr(const std::string& opciones, const std::string& nombre, const std::string& lugar, double w,
                  double h, double edad = 0) {
        Opciones(opciones);
        return EjecutarPlaca(AjustesPlacaDeOpciones(nombre, lugar, w, h, edad));
    }
    std::string Archivo(const std::string& n) { return LeerTodo(carpeta_ / n); }
    static std::string PrimeraLinea(const std::string& t) { return t.substr(0, t.find("\r\n")); }
    static std::size_t Parches(const std::string& t) { return Leer(t).size(); }
};

// The closed-form deflection of an annular plate clamped on both circles
// under a uniform load q: w = A + B ln r + C r^2 + E r^2 ln r + q r^4 / (64 D).
struct TPlacaExacta {
    double c[4]{};
    double q = 0, d = 1;
    TPlacaExacta(double a, double b, double q_, double d_) : q(q_), d(d_) {
        auto fila = [&](double r, double* m, double& rhs, bool derivada) {
            if (!derivada) {
                m[0] = 1, m[1] = std::log(r), m[2] = r * r, m[3] = r * r * std::log(r);
                rhs = -q * std::pow(r, 4) / (64 * d);
            } else {
                m[0] = 0, m[1] = 1 / r, m[2] = 2 * r, m[3] = 2 * r * std::log(r) + r;
                rhs = -q * std::pow(r, 3) / (16 * d);
            }
        };
        double m[4][5];
        fila(a, m[0], m[0][4], false);
        fila(b, m[1], m[1][4], false);
        fila(a, m[2], m[2][4], true);
        fila(b, m[3], m[3][4], true);
        for (int k = 0; k < 4; ++k) {
            int piv = k;
            for (int r = k + 1; r < 4; ++r)
                if (std::fabs(m[r][k]) > std::fabs(m[piv][k])) piv = r;
            for (int c2 = 0; c2 < 5; ++c2) std::swap(m[k][c2], m[piv][c2]);
            for (int r = 0; r < 4; ++r) {
                if (r == k) continue;
                const double f = m[r][k] / m[k][k];
                for (int c2 = 0; c2 < 5; ++c2) m[r][c2] -= f * m[k][c2];
            }
        }
        for (int k = 0; k < 4; ++k) c[k] = m[k][4] / m[k][k];
    }
    double operator()(double r) const {
        return c[0] + c[1] * std::log(r) + c[2] * r * r + c[3] * r * r * std::log(r) + q * std::pow(r, 4) / (64 * d);
    }
};

TEST_F(Placa, CuarticaDaLap2ExactoLejosDeLosBordes) {
    // The central differences are exact for (x^2 + y^2)^2 / 10; the zero
    // ghost rows spoil only the rows next to the circles.
    const TPlaca p = Correr("prueba r0=1 r1=3 nsecr=4", "", "a", 20, 6);
    ASSERT_EQ(p.LetraPrueba, 'a');
    ASSERT_EQ(p.Nr, 21);
    int vistos = 0;
    for (int j = 4; j <= p.Nr - 3; ++j)
        for (int i = 1; i <= p.Nt; ++i, ++vistos) EXPECT_NEAR(p.Lap2(j, i), 6.4, 1e-9) << j << "," << i;
    EXPECT_GT(vistos, 0);
    EXPECT_GT(std::fabs(p.Lap2(2, 1) - 6.4), 1e-3);  // the edge rows do differ
    // Letter "a" writes no surface, and so no file.
    EXPECT_FALSE(fs::exists(carpeta_ / "surf.ptc"));
}

TEST_F(Placa, LetraYSuperficieDelModoPrueba) {
    struct Caso {
        const char* lugar;
        char letra;
        std::size_t parches;  // per cell 2
    } casos[] = {
        {"a", 'a', 0}, {"o", 'o', 0}, {"xyz", 'o', 0}, {"LAP2", 'o', 2}, {"Z", 'o', 2}, {"HRES", 'o', 2},
        {"aLAP2", 'a', 0},
    };
    for (const Caso& c : casos) {
        fs::remove(carpeta_ / "surf.ptc");
        const TPlaca p = Correr("prueba nsecr=2", "", c.lugar, 4, 3);
        EXPECT_EQ(p.LetraPrueba, c.letra) << c.lugar;
        const std::size_t celdas = std::size_t(p.Nr - 1) * std::size_t(p.Nt - 1);
        if (c.parches == 0)
            EXPECT_FALSE(fs::exists(carpeta_ / "surf.ptc")) << c.lugar;  // no surface, no file
        else
            EXPECT_EQ(Parches(Archivo("surf.ptc")), c.parches * celdas) << c.lugar;
    }
}

// A run of N blocks writes "surf.ptc" to "surf<N-1>.ptc", each with its
// surfaces: no file holding a title alone takes the place of the good file
// an earlier run left under that name (a 5-block run used to replace the
// example page's "surf5.ptc" by its 47-byte title).
TEST_F(Placa, CadaBloqueSuArchivoYNingunoConSoloElTitulo) {
    const std::string bueno = "999999 C1  ZZ 1x12|8  i=18  t=0.54  x3.0\r\n123\r\n";
    Escribir(carpeta_ / "surf1.ptc", bueno);
    Escribir(carpeta_ / "surf2.ptc", bueno);
    const TPlaca p = Correr("iter=1 inner=2 nsecr=3", "", "todo", 4, 2);
    EXPECT_EQ(p.Archivos, (std::vector<std::string>{"surf.ptc"}));
    const std::string s0 = Archivo("surf.ptc");
    EXPECT_EQ(PrimeraLinea(s0), "999999 C1   3x2|4  i=2  t=0.2  x1.0");
    EXPECT_EQ(Parches(s0), std::size_t(2 * (p.Nr - 1) * (p.Nt - 1)));
    EXPECT_EQ(Archivo("surf1.ptc"), bueno);
    // Two blocks: the second file carries the code and the steps of the first.
    const TPlaca q = Correr("iter=2 inner=2 nsecr=3", "", "todo", 4, 2);
    EXPECT_EQ(q.Archivos, (std::vector<std::string>{"surf.ptc", "surf1.ptc"}));
    const std::string s1 = Archivo("surf1.ptc");
    EXPECT_EQ(PrimeraLinea(s1), "999999 C1  ZZ 3x2|4  i=4  t=0.4  x1.0");
    EXPECT_EQ(Parches(s1), Parches(s0));
    EXPECT_EQ(Archivo("surf2.ptc"), bueno);
    // The test mode with no surface to write leaves the last "surf.ptc" alone.
    Correr("prueba nsecr=2", "", "a", 4, 3);
    EXPECT_EQ(Archivo("surf.ptc"), s0);
    // The patch names outline the grid lines, never the diagonal.
    const auto v = Leer(s0);
    EXPECT_EQ(v[0].Nombre, "123");
    EXPECT_EQ(v[1].Nombre, "2313");
}

TEST_F(Placa, ApoyosDelAnilloYDelSector) {
    struct Caso {
        const char* nombre;
        const char* lugar;
        bool apoyosInteriores;  // support lines inside the ring hold W = 0
    } casos[] = {{"", "todo", true}, {"NORAD", "total", false}, {"", "", true}};
    for (const Caso& c : casos) {
        const TPlaca p = Correr("iter=2 inner=20 nsecr=4", c.nombre, c.lugar, 6, 4);
        const int centro = p.Nr / 2 + 1;
        EXPECT_EQ(p.Anillo, std::string(c.lugar) != "") << c.lugar;
        // The circles stay put.
        for (int i = 1; i <= p.Nt; ++i) {
            EXPECT_EQ(p.W(1, i), 0.0);
            EXPECT_EQ(p.W(p.Nr, i), 0.0);
        }
        for (int col : p.Apoyos) {
            if (c.apoyosInteriores)
                EXPECT_EQ(p.W(centro, col), 0.0) << c.nombre << " " << col;
            else
                EXPECT_NE(p.W(centro, col), 0.0) << c.nombre << " " << col;
        }
        // Between the supports the plate sags under the (negative) load.
        EXPECT_LT(p.W(centro, 3), 0.0) << c.lugar;
    }
    // One sector: its two edges are the supports and the angle wraps over it.
    const TPlaca s = Correr("iter=1 inner=1 nsecr=6", "", "", 6, 4);
    EXPECT_EQ(s.Sectores, 1);
    EXPECT_EQ(s.Apoyos, (std::vector<int>{1, s.Nt}));
    EXPECT_NEAR(s.Th[1], -M_PI / 6, 1e-12);
    EXPECT_NEAR(s.Th[s.Nt], M_PI / 6, 1e-12);
}

TEST_F(Placa, SectorAcotaElNumeroDeColumnas) {
    struct Caso {
        double h;
        int nt;
    } casos[] = {{0, 2}, {-5, 2}, {1, 2}, {4, 5}, {720, 721}};
    for (const Caso& c : casos) {
        const TPlaca p = Correr("iter=1 inner=1 deltat=1e-9", "", "", 4, c.h);
        EXPECT_EQ(p.Nt, c.nt) << c.h;
        EXPECT_TRUE(p.Mensaje.empty()) << c.h << p.Mensaje;
    }
}

TEST_F(Placa, ValoresPasadosDelMaximoSeRehusanSinEscribir) {
    struct Caso {
        const char* opciones;
        const char* nombre;
        const char* lugar;
        double w, h;
        const char* mensaje;
    } casos[] = {
        {"", "", "", 91, 4, "placa: \"ondaarm=\" vale 91; el m\xE1ximo es 90."},
        {"", "", "", 4, 721, "placa: \"armonico=\" vale 721; el m\xE1ximo es 720."},
        {"nsecr=12", "", "todo", 4, 61, "placa: \"armonico=\" vale 61; el m\xE1ximo es 60."},
        {"iter=100000", "", "", 4, 4, "placa: \"iter=\" vale 100000; el m\xE1ximo es 500."},
        // The largest grid: the patches of 6 files pass the bound of one run,
        // and so do those of 3 blocks of two surfaces each.
        {"iter=6 nsecr=1", "", "todo", 90, 720, "placa: \"iter=\" vale 6; el m\xE1ximo es 5."},
        {"iter=3 nsecr=1", "HMX ZRES", "todo", 90, 720, "placa: \"iter=\" vale 3; el m\xE1ximo es 2."},
        {"iter=7 inner=100001", "", "", 4, 4, "placa: \"inner=\" vale 100001; el m\xE1ximo es 100000."},
        // Node-steps: 2e8 over 5 blocks of 91 x 721 nodes.
        {"iter=5 inner=610 nsecr=1", "", "todo", 90, 720, "placa: \"inner=\" vale 610; el m\xE1ximo es 609."},
        // The page sets no "iter=" (nor "inner="): the refusal says the value is the default.
        {"nsecr=1", "", "todo", 90, 720,
         "placa: \"iter=\" vale 7; el m\xE1ximo es 5. El 7 es el valor por defecto: la p\xE1gina no da \"iter=\"."},
    };
    for (const Caso& c : casos) {
        const TPlaca p = Correr(c.opciones, c.nombre, c.lugar, c.w, c.h);
        EXPECT_EQ(p.Mensaje, c.mensaje) << c.opciones;
        EXPECT_TRUE(p.Archivos.empty()) << c.opciones;
        EXPECT_EQ(p.PasosHechos, 0);
        EXPECT_FALSE(fs::exists(carpeta_ / "surf.ptc")) << c.opciones;
    }
}

// The keyword tells its ends apart for the page: a refusal is a limit, a
// cancel a cancel; a run that goes through returns no notice.
TEST_F(Placa, LaOrdenDistingueLimiteYCancelacion) {
    Opciones("");
    EXPECT_THROW(CalcularPlaca("", "", 91, 4, 0), ErrorLimite);
    EXPECT_FALSE(fs::exists(carpeta_ / "surf.ptc"));
    {
        TProgresoSustituto progreso(/*cancelarEn=*/50);
        Opciones("iter=10 inner=4 nsecr=3");
        EXPECT_THROW(CalcularPlaca("", "todo", 8, 4, 0), ErrorCancelado);
    }
    Opciones("iter=1 inner=1 nsecr=3");
    EXPECT_EQ(CalcularPlaca("", "todo", 8, 4, 0), "");
}

TEST_F(Placa, DosCodigosEnUnArchivoMomentoPrimero) {
    const TPlaca p = Correr("iter=2 inner=3 nsecr=2", "zres hmx", "todo", 4, 3, 2.0);
    const std::size_t celdas = std::size_t(p.Nr - 1) * std::size_t(p.Nt - 1);
    // The second block's file holds the run's final state.
    const auto v = Leer(Archivo("surf1.ptc"));
    ASSERT_EQ(v.size(), 4 * celdas);
    EXPECT_EQ(Leer(Archivo("surf.ptc")).size(), 4 * celdas);
    // The first surface is the moment Mx (scaled by the age), the second the deflection.
    EXPECT_NEAR(v[0].V[0].z, 2.0 * p.Mx(1, 1), 1e-6 * std::max(1.0, std::fabs(p.Mx(1, 1))));
    EXPECT_NEAR(v[2 * celdas + 1].V[1].z, 2.0 * p.W(2, 2), 1e-6);
    EXPECT_EQ(PrimeraLinea(Archivo("surf1.ptc")).substr(0, 16), "999999 C1  ZRES ");
}

// No "nan" nor "inf" in any file written, and every file opens with its title.
void SinNumerosIndefinidos(const TPlaca& p, const std::string& inicio, const fs::path& carpeta) {
    for (const auto& n : p.Archivos) {
        std::string t = LeerTodo(carpeta / n);
        EXPECT_EQ(t.rfind(inicio, 0), 0u) << n;
        for (auto& ch : t) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(t.find("nan"), std::string::npos) << n;
        EXPECT_EQ(t.find("inf"), std::string::npos) << n;
    }
}

TEST_F(Placa, PasoPorEncimaDelLimiteSeAcortaYLaFlechaQuedaAcotada) {
    // The page values of a usual run with the default options: the step 0.1
    // is three times the stability limit of this grid and used to reach
    // deflections of 1e22 without a word.
    const TPlaca p = Correr("", "", "todo", 20, 10);
    EXPECT_NE(p.Mensaje.find("l\xEDmite de estabilidad"), std::string::npos) << p.Mensaje;
    EXPECT_GT(p.PasoLimite, 0.0);
    EXPECT_NEAR(p.Paso, 0.9 * p.PasoLimite, 1e-12);
    EXPECT_EQ(p.Archivos.size(), 7u);
    // Bounded by twice the static deflection of the plate clamped on its
    // circles (the supports along the radii only lower it).
    const TPlacaExacta exacta(800, 1600, -0.06, p.D);
    double estatica = 0;
    for (int k = 0; k <= 100; ++k) estatica = std::max(estatica, std::fabs(exacta(800 + 8.0 * k)));
    for (double w : p.W.V) EXPECT_LE(std::fabs(w), 2 * estatica);
    SinNumerosIndefinidos(p, "999999 C1  ", carpeta_);
    // A step within the limit is left as it is.
    const TPlaca q = Correr("deltat=0.01", "", "todo", 20, 10);
    EXPECT_TRUE(q.Mensaje.empty()) << q.Mensaje;
    EXPECT_DOUBLE_EQ(q.Paso, 0.01);
}

// The notice's numbers read back as the step, the limit and the step used,
// also on a stiff plate whose limit is far below a millionth (printed with
// six decimals it read "(0.0); se ha usado 0.0").
TEST_F(Placa, AvisoDelPasoDiceLosValoresConSusCifras) {
    for (const char* opciones : {"iter=1 inner=1", "h=1.7e6 iter=1 inner=1"}) {
        SCOPED_TRACE(opciones);
        const TPlaca p = Correr(opciones, "", "todo", 20, 10);
        double paso = 0, limite = 0, usado = 0;
        const auto i = p.Mensaje.find("= ");
        ASSERT_NE(i, std::string::npos) << p.Mensaje;
        ASSERT_EQ(std::sscanf(p.Mensaje.c_str() + i,
                              "= %lf pasa del l\xEDmite de estabilidad de esta malla (%lf); se ha usado %lf.", &paso,
                              &limite, &usado),
                  3)
            << p.Mensaje;
        EXPECT_NEAR(paso, 0.1, 1e-6);
        EXPECT_GT(limite, 0.0);
        EXPECT_NEAR(limite / p.PasoLimite, 1.0, 1e-5) << p.Mensaje;
        EXPECT_NEAR(usado / p.Paso, 1.0, 1e-5) << p.Mensaje;
    }
    const TPlaca rigida = Correr("h=1.7e6 iter=1 inner=1", "", "todo", 20, 10);
    EXPECT_LT(rigida.PasoLimite, 1e-6);
}

// A very flexible plate ("h=1e-9") has a stability limit near 2 / resist:
// it runs with its own step and no notice (the limit came out as 0, printed
// "(0)", and the run went on with a step of 0). A plate whose stiffness is no
// finite number has no stable step: refused by its values, nothing written.
TEST_F(Placa, PlacaMuyFlexibleUsaSuPasoYSinPasoEstableSeRehusa) {
    const TPlaca flexible = Correr("h=1e-9 iter=2 inner=3", "", "todo", 20, 10);
    EXPECT_TRUE(flexible.Mensaje.empty()) << flexible.Mensaje;
    EXPECT_DOUBLE_EQ(flexible.Paso, 0.1);
    EXPECT_NEAR(flexible.PasoLimite, 2 / 0.1, 1e-6);
    double mayor = 0;
    for (double w : flexible.W.V) mayor = std::max(mayor, std::fabs(w));
    EXPECT_GT(mayor, 0.0);
    EXPECT_EQ(flexible.Archivos.size(), 2u);
    struct Caso {
        const char* opciones;
        const char* valores;
    } const casos[] = {
        {"h=1e200", "\"h=\" 1e+200 y \"nu=\" 0.166667"},
        {"nu=1", "\"h=\" 17 y \"nu=\" 1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.opciones);
        Escribir("surf.ptc", "viejo\r\n");
        const TPlaca p = Correr(c.opciones, "", "todo", 20, 10);
        EXPECT_TRUE(p.Rehusado);
        EXPECT_EQ(p.Mensaje.rfind("placa: con \"E=\" ", 0), 0u) << p.Mensaje;
        EXPECT_NE(p.Mensaje.find(c.valores), std::string::npos) << p.Mensaje;
        EXPECT_NE(p.Mensaje.find("no deja ning\xFAn paso estable"), std::string::npos) << p.Mensaje;
        EXPECT_TRUE(p.Archivos.empty());
        EXPECT_EQ(Archivo("surf.ptc"), "viejo\r\n");
    }
}

TEST_F(Placa, UnaCorridaQueDivergeSeDetieneConservandoLosBloquesHechos) {
    struct Caso {
        const char* opciones;
        const char* palabra;
        std::size_t archivosMinimos;
    } casos[] = {
        // Negative damping feeds the motion: the deflection grows without bound.
        {"iter=40 inner=200 nsecr=2 resist=-0.5 file=malla", "crece sin l\xEDmite", 1},
        // A plate that reaches the centre divides by r = 0 at once.
        {"iter=6 inner=5 nsecr=2 r0=0 file=malla", "inestable", 0},
    };
    for (const Caso& c : casos) {
        const TPlaca p = Correr(c.opciones, "HMX ZVEL", "todo", 10, 3);
        EXPECT_NE(p.Mensaje.find(c.palabra), std::string::npos) << p.Mensaje;
        SinNumerosIndefinidos(p, "999999 malla  ", carpeta_);
        EXPECT_GE(p.Archivos.size(), c.archivosMinimos) << c.opciones;
        // The file of the block that went wrong is not written.
        EXPECT_LT(p.Archivos.size(), 40u);
        EXPECT_FALSE(fs::exists(carpeta_ / ("surf" + std::to_string(p.Archivos.size()) + ".ptc"))) << c.opciones;
    }
}

// "Cancelar" pressed while a block's surfaces are being written (here the
// third time the window hears of the run: the step, then two rows of the
// first surface) drops that block's file whole and writes nothing after it.
TEST_F(Placa, CancelarMientrasSeEscribeUnBloque) {
    struct Vista : TVistaProgreso {
        int posiciones = 0;
        void Mostrar(const std::string&) override {}
        void Posicion(int) override {
            if (++posiciones == 3) PedirCancelacion();
        }
        void Ocultar() override {}
    } vista;
    TVistaProgreso* antes = VistaProgreso;
    VistaProgreso = &vista;
    const TPlaca p = Correr("iter=2 inner=1 nsecr=3", "HMX ZRES", "todo", 8, 4);
    VistaProgreso = antes;
    EXPECT_TRUE(p.Cancelado);
    EXPECT_EQ(p.Mensaje, "placa: c\xE1lculo cancelado; quedan completos los archivos escritos hasta ahora.");
    EXPECT_EQ(p.PasosHechos, 1);
    EXPECT_EQ(vista.posiciones, 3);
    EXPECT_TRUE(p.Archivos.empty());
    for (const auto& e : fs::directory_iterator(carpeta_)) {
        const std::string n = e.path().filename().string();
        EXPECT_TRUE(n.rfind("surf", 0) != 0 && n.front() != '.') << n;
    }
}

TEST_F(Placa, CancelarDejaLosArchivosCompletos) {
    TProgresoSustituto progreso(/*cancelarEn=*/50);
    const TPlaca p = Correr("iter=10 inner=4 nsecr=3", "", "todo", 8, 4);
    EXPECT_TRUE(p.Cancelado);
    EXPECT_EQ(p.Mensaje, "placa: c\xE1lculo cancelado; quedan completos los archivos escritos hasta ahora.");
    EXPECT_EQ(p.PasosHechos, 20);
    ASSERT_EQ(p.Archivos, (std::vector<std::string>{"surf.ptc", "surf1.ptc", "surf2.ptc", "surf3.ptc"}));
    for (const auto& n : p.Archivos)
        EXPECT_EQ(Parches(Archivo(n)), std::size_t(2 * (p.Nr - 1) * (p.Nt - 1))) << n;
    EXPECT_FALSE(fs::exists(carpeta_ / "surf4.ptc"));
    // Nothing left of the unfinished file's temporary.
    for (const auto& e : fs::directory_iterator(carpeta_))
        EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
}

TEST_F(Placa, AnilloEmpotradoSeAcercaALaSolucionCerradaConOrdenDos) {
    // A soft plate (D = 500) so that the damped relaxation settles in a few
    // thousand steps; the circles are clamped (W = 0, zero slope through the
    // ghost rows) to second order, so the error falls as the square of the spacing.
    const double nu = 1.0 / 6.0, d = 500.0, carga = -0.06;
    const double e = d * 12 * (1 - nu * nu);
    const TPlacaExacta exacta(800, 1600, carga, d);
    double errores[3];
    const int nrs[3] = {21, 41, 81};
    for (int k = 0; k < 3; ++k) {
        const double dr = 800.0 / (nrs[k] - 1);
        const double paso = 0.35 * dr * dr / std::sqrt(16 * d);
        const double lmin = d * 500 / std::pow(800, 4);
        const std::string o = "E=" + std::to_string(e) + " h=1 nsecr=1 iter=2 inner=" +
                              std::to_string(int(25 / (std::sqrt(lmin) * paso))) +
                              " resist=" + std::to_string(2 * std::sqrt(lmin)) + " deltat=" + std::to_string(paso);
        const TPlaca p = Correr(o, "NORAD", "todo", nrs[k] - 1, 4);
        ASSERT_TRUE(p.Mensaje.empty()) << p.Mensaje;
        double err = 0, mayor = 0;
        for (int j = 1; j <= p.Nr; ++j) {
            err = std::max(err, std::fabs(p.W(j, 1) - exacta(p.R[j])));
            mayor = std::max(mayor, std::fabs(exacta(p.R[j])));
        }
        errores[k] = err / mayor;
    }
    // 20 radial intervals: within 2 % of the closed form.
    EXPECT_LT(errores[0], 0.02);
    for (int k = 0; k < 2; ++k) {
        const double orden = std::log2(errores[k] / errores[k + 1]);
        // At least second order (the edge rows do better than that here).
        EXPECT_GT(orden, 1.8) << k << " " << errores[0] << " " << errores[1] << " " << errores[2];
    }
}

}  // namespace

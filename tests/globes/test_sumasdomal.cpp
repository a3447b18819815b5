// Term sums of chart points ("s" and "gauquelin"), the domal diagram and
// the chart series "generar".
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "astronomy/carga.h"
#include "astronomy/carta.h"
#include "astronomy/esfera.h"
#include "entorno_globos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/registronatal.h"
#include "globes/diagramadomal.h"
#include "globes/sumasterminos.h"
#include "harmonics/legendre.h"
#include "nataldata/archivonatal.h"
#include "nataldata/conversion.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "signal/fourierfases.h"
#include "tests/comun/textoslegibles.h"

using namespace pruebas_globos;

namespace {

class SumasDomal : public EntornoGlobos {
protected:
    void SetUp() override {
        EntornoGlobos::SetUp();
        dominios_ = DominiosArmonicos;
        salida_ = ArchivoSalidaAjusta;
        fuente_ = ArchivoFuenteRegistros;
        carpetaFuente_ = CarpetaFuenteNatal;
        rotulo_ = RotuloSumas;
        DominiosArmonicos = "elhvmjs";
        ArchivoSalidaAjusta.clear();
        CarpetaFuenteNatal.clear();
        ArchivoFuenteRegistros = "cartas.dat";
        d_.Lienzo = &lienzo_;
        d_.Ancho = d_.Alto = 2000;
        d_.PuntosPulgadaX = d_.PuntosPulgadaY = 96;
        d_.ModoColor = 2;
    }
    void TearDown() override {
        DominiosArmonicos = dominios_;
        ArchivoSalidaAjusta = salida_;
        ArchivoFuenteRegistros = fuente_;
        CarpetaFuenteNatal = carpetaFuente_;
        RotuloSumas = rotulo_;
        EntornoGlobos::TearDown();
    }
    std::string dominios_, salida_, fuente_, carpetaFuente_, rotulo_;
    LienzoGrabador lienzo_{2000, 2000};
    TDispositivo d_;
};

struct Fila {
    int n, m;
    double amplitud, fase, c, s;
};

std::vector<Fila> Filas(const std::string& texto) {
    std::vector<Fila> r;
    std::istringstream in(texto);
    Fila f{};
    while (in >> f.n >> f.m >> f.amplitud >> f.fase >> f.c >> f.s) r.push_back(f);
    return r;
}

TTablaPuntos Tabla() {
    return {{"e", 10, 0}, {"l", 100, 5}, {"h", 200, -3}, {"e", 300, 1}, {"*Reg", 150, 0.4}, {"m", 40, -1}};
}

TRegistroNatal Registro(const std::string& zona) {
    TRegistroNatal r;
    LimpiarRegistroNatal(r);
    r.Nombre = "Serie";
    r.Fecha = "15/3/1990";
    r.Hora = "14:30";
    r.DifGMT = zona;
    r.DifGMT2 = zona;
    r.Lugar(1).Lugar = "Madrid";
    r.Lugar(1).Latitud = "40:25 N";
    r.Lugar(1).Longitud = "3:42 W";
    r.Comentario = "generado";
    return r;
}

}  // namespace

// ---- Term sums -----------------------------------------------------------------------------------

TEST_F(SumasDomal, GradoDosEscribeSeisFilasEnOrden) {
    const auto filas = Filas(DibujarSumasDeTerminos(false, false, 2, 6, Tabla(), 40, 100));
    ASSERT_EQ(filas.size(), 6u);
    const int esperado[6][2] = {{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {2, 2}};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(filas[k].n, esperado[k][0]);
        EXPECT_EQ(filas[k].m, esperado[k][1]);
    }
    // The default file when no "ajusta" output name is set.
    EXPECT_EQ(LeerTodo("sumas.ory").substr(0, 14), "  0  0   5.000");  // e, l, h, e, m: not the star
    EXPECT_EQ(RotuloSumas, "elhvmjs");
    // Fixed widths: 3, 3, 8.3, 7.2, 12.6, 12.6.
    const std::string texto = LeerTodo("sumas.ory");
    EXPECT_EQ(texto.find("\r\n"), 3u + 3 + 8 + 7 + 12 + 12);
}

TEST_F(SumasDomal, SoloElSolCuentaSusEntradas) {
    DominiosArmonicos = "e";
    const auto filas = Filas(DibujarSumasDeTerminos(false, false, 3, 6, Tabla(), 40, 100));
    ASSERT_EQ(filas.size(), 10u);
    EXPECT_NEAR(filas[0].c, 2.0, 1e-6);  // two Sun entries
    EXPECT_NEAR(filas[0].s, 0.0, 1e-6);
    EXPECT_NEAR(filas[0].fase, 0.0, 1e-6);
    // Only the Sun's entries: the count limits which are summed.
    const auto uno = Filas(DibujarSumasDeTerminos(false, false, 0, 3, Tabla(), 40, 100));
    EXPECT_NEAR(uno[0].c, 1.0, 1e-6);
    // Degrees above 48 are cut to 48.
    const auto muchas = Filas(DibujarSumasDeTerminos(false, false, 90, 6, Tabla(), 40, 100));
    EXPECT_EQ(muchas.size(), 49u * 50u / 2u);
    EXPECT_EQ(muchas.back().n, 48);
}

TEST_F(SumasDomal, VelocidadMultiplicaPorMil) {
    DominiosArmonicos = "e";
    const auto lentas = Filas(DibujarSumasDeTerminos(false, false, 2, 6, Tabla(), 40, 100));
    const auto rapidas = Filas(DibujarSumasDeTerminos(false, true, 2, 6, Tabla(), 40, 100));
    // Order 0 does not change along a parallel: its difference is 0.
    EXPECT_NEAR(rapidas[0].c, 0.0, 1e-6);
    // Order 1: 1000 (f(l) - f(l + 0.1 cos b)), about -1000 x 0.1 deg x the derivative.
    EXPECT_GT(std::fabs(rapidas[2].c) + std::fabs(rapidas[2].s), 0.5);
    EXPECT_LT(std::fabs(rapidas[2].c), 1000 * std::fabs(lentas[2].c));
}

TEST_F(SumasDomal, UnPuntoEsElCenitEnEsaqui) {
    DominiosArmonicos = "elh";
    DibujarSumasDeTerminos(true, false, 1, 6, Tabla(), 40, 100);
    const auto filas = Filas(LeerTodo("esaqui.ory"));
    ASSERT_EQ(filas.size(), 3u);
    EXPECT_NEAR(filas[0].c, 1.0, 1e-6);  // one point: the zenith
    EXPECT_FALSE(fs::exists("sumas.ory"));
    // Its sums are those of a table holding only the zenith.
    const auto cenit = Filas(DibujarSumasDeTerminos(false, false, 1, 1, {{"e", 100, 40}}, 0, 0));
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(filas[k].c, cenit[k].c, 1e-6);
        EXPECT_NEAR(filas[k].s, cenit[k].s, 1e-6);
    }
    // A first entry whose letter is not in the set gives zero sums.
    DominiosArmonicos = "lh";
    const auto cero = Filas(DibujarSumasDeTerminos(true, false, 1, 6, Tabla(), 40, 100));
    for (const Fila& f : cero) EXPECT_NEAR(std::fabs(f.c) + std::fabs(f.s), 0.0, 1e-9);
}

TEST_F(SumasDomal, NombreDeSalidaReducidoAUnNombreSuelto) {
    struct Caso {
        const char* dado;
        const char* archivo;
    } casos[] = {{"", "sumas.ory"}, {"coefs.ory", "coefs.ory"}, {"../../x.ory", "x.ory"},
                 {"C:\\datos\\abc.ory", "abc.ory"}, {"nombremuylargo.ory", "nombremuylar"}, {"a/b/nombremuylargo.ory", "nombremuylar"}};
    for (const Caso& c : casos) {
        ArchivoSalidaAjusta = c.dado;
        EXPECT_EQ(ArchivoSumasTerminos(), c.archivo) << c.dado;
    }
    ArchivoSalidaAjusta = "../fuera.ory";
    DibujarSumasDeTerminos(false, false, 1, 6, Tabla(), 40, 100);
    EXPECT_TRUE(fs::exists("fuera.ory"));
    EXPECT_FALSE(fs::exists(carpeta_.parent_path() / "fuera.ory"));
}

TEST_F(SumasDomal, GauquelinSumaLasTresCartas) {
    ArchivoSalidaAjusta = "gauq.ory";
    const TTablaPuntos cartas[3] = {Tabla(), {{"e", 33, 2}, {"m", 80, 1}}, {{"l", 250, -4}, {"x", 1, 1}}};
    const double tsl[3] = {10, 200, 315};
    TBloqueCoeficientes bloque;
    for (int k = 0; k < 3; ++k) {
        const std::string t = CoeficientesEsfericosCarta(k == 0, k == 2, 3, static_cast<int>(cartas[k].size()),
                                                         cartas[k], bloque, 40, tsl[k]);
        EXPECT_EQ(t.empty(), k < 2);
        EXPECT_EQ(fs::exists("gauq.ory"), k == 2);
    }
    const auto total = Filas(LeerTodo("gauq.ory"));
    ASSERT_EQ(total.size(), 10u);
    // Each chart alone, its longitudes turned by 180 - local sidereal time.
    std::vector<Fila> suma(10, Fila{});
    for (int k = 0; k < 3; ++k) {
        TTablaPuntos girada = cartas[k];
        for (auto& p : girada) p.Longitud += 180 - tsl[k];
        const auto f = Filas(DibujarSumasDeTerminos(false, false, 3, static_cast<int>(girada.size()), girada, 0, 0));
        for (int i = 0; i < 10; ++i) {
            suma[i].c += f[i].c;
            suma[i].s += f[i].s;
        }
    }
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(total[i].c, suma[i].c, 2e-6) << i;
        EXPECT_NEAR(total[i].s, suma[i].s, 2e-6) << i;
        EXPECT_NEAR(total[i].amplitud, std::hypot(suma[i].c, suma[i].s), 1e-4) << i;
    }
    EXPECT_NEAR(total[0].c, 5 + 2 + 1, 1e-9);  // the entries whose letter is in the set, over the three
}

// ---- Domal diagram -------------------------------------------------------------------------------

TEST_F(SumasDomal, SolEnElEcuadorDaDeltaCero) {
    ArmonicoActual = 1;
    const TResumenDomal r = DibujarDiagramaDomalSol(100, 200, d_, 0.0, 0.0, 40, 410, 410);
    EXPECT_EQ(r.Lineas, 361);
    EXPECT_EQ(r.Mejor, 0.0);
    // The strokes are the green lines; under them, in grey, the circle of the houses the key names, a
    // tick at each of the 12 cusps and house 1 numbered left of the centre.
    std::vector<const LlamadaLienzo*> trazos, marcas;
    for (const auto* c : lienzo_.Buscar("LineTo"))
        ((c->Pen.Color & 0xFFFFFF) == (ColorDeDispositivo(RGB(0, 128, 0)) & 0xFFFFFF) ? trazos : marcas).push_back(c);
    EXPECT_EQ(trazos.size(), 361u);
    EXPECT_EQ(marcas.size(), 12u);
    // The summary line heads the box; every line ends on the outer circle,
    // which fills the room below it.
    const auto textos = lienzo_.Textos();
    ASSERT_EQ(textos.size(), 2u);
    EXPECT_EQ(textos[0], "1");
    const auto* linea = lienzo_.Buscar("TextOut").at(1);
    EXPECT_EQ(linea->Args[0], 100);
    EXPECT_EQ(linea->Args[1], 200);
    const int renglon = lienzo_.AlturaFuente(linea->Font);
    ASSERT_GT(renglon, 0);
    const double R = (410 - renglon) / 2.05;
    const double cx = 100 + 205, cy = 200 + renglon + (410 - renglon) / 2.0;
    for (const auto* c : trazos) {
        const double dx = c->Args[0] - cx, dy = c->Args[1] - cy;
        ASSERT_NEAR(std::hypot(dx, dy), R, 1.5);
        ASSERT_GE(c->Args[1], 200 + renglon);
    }
    const auto circulos = lienzo_.Buscar("Ellipse");
    ASSERT_EQ(circulos.size(), 1u);
    EXPECT_NEAR((circulos[0]->Args[2] - circulos[0]->Args[0]) / 2.0, R, 1.5);
    EXPECT_NEAR((circulos[0]->Args[0] + circulos[0]->Args[2]) / 2.0, cx, 1.5);
    EXPECT_LT(lienzo_.Buscar("TextOut").at(0)->Args[0], cx);  // house 1 at the left
    EXPECT_NE(textos[1].find("delta=  0.00"), std::string::npos) << textos[1];
    EXPECT_EQ(textos[1], "z=  0.00  d= 0.000  delta=  0.00  H=  1");
}

// A box too narrow for the summary line at its size takes smaller letters,
// but never under 9 pixels.
TEST_F(SumasDomal, ResumenEnCajaEstrechaSigueLegible) {
    ArmonicoActual = 5;
    for (int ancho : {410, 240, 160}) {
        lienzo_.Limpiar();
        DibujarDiagramaDomalSol(0, 0, d_, 84.5, 0.0, 40, ancho, ancho);
        const auto* linea = lienzo_.Primera("TextOut");
        ASSERT_NE(linea, nullptr);
        EXPECT_GE(lienzo_.AlturaFuente(linea->Font), 9) << "box " << ancho;
    }
}

// On a page larger than 1000 pixels (an archived bitmap: the device's
// resolution above its reference, the canvas's the same) the summary line is
// the 1000-pixel page's grown with it, and still within its box where it fits
// there. Fitted anew on the larger page a whole point at a time, down to a
// floor that did not grow, a narrow box's line came out at 11 pixels at 1500
// where the 1000-pixel page's 9 scale to 13.5.
TEST_F(SumasDomal, ResumenEnPaginaMayorEsElDeMilPixelesAEscala) {
    ArmonicoActual = 5;
    const auto linea = [&](int ancho, int resolucion) {
        lienzo_.Limpiar();
        d_.ReferenciaX = d_.ReferenciaY = 68;
        d_.PuntosPulgadaX = d_.PuntosPulgadaY = resolucion;
        DibujarDiagramaDomalSol(0, 0, d_, 84.5, 0.0, 40, ancho, ancho);
        const auto* t = lienzo_.Primera("TextOut");
        EXPECT_NE(t, nullptr);
        return t ? std::pair{lienzo_.AlturaFuente(t->Font), int((6 * lienzo_.AlturaFuente(t->Font) * t->Texto.size() + 5) / 10)}
                 : std::pair{0, 0};
    };
    struct Caso {
        int Ancho, Lado, Resolucion;  // box on the 1000-pixel page; page side and resolution
    };
    for (const Caso& c : {Caso{250, 1500, 102}, Caso{183, 1500, 102}, Caso{300, 1500, 102}, Caso{250, 1200, 81},
                          Caso{230, 1200, 81}}) {
        const auto [mil, anchoMil] = linea(c.Ancho, 68);
        const int ancho = c.Ancho * c.Lado / 1000;
        const auto [alto, anchoTexto] = linea(ancho, c.Resolucion);
        const double esperado = mil * c.Lado / 1000.0;
        EXPECT_NEAR(alto, esperado, 0.15 * esperado) << "box " << c.Ancho << ", page " << c.Lado;
        // A line that fits on the 1000-pixel page fits on the larger one (one at the 9-pixel floor may not).
        if (anchoMil <= c.Ancho) {
            EXPECT_LE(anchoTexto, ancho) << "box " << c.Ancho << ", page " << c.Lado;
        }
    }
}

TEST_F(SumasDomal, SolFueraDelEcuadorSeApartaConElArmonico) {
    ArmonicoActual = 1;
    OblicuidadVigente = 23.44;
    const TResumenDomal uno = DibujarDiagramaDomalSol(0, 100, d_, 80.0, 0.0, 50, 400, 400);
    EXPECT_GT(std::fabs(uno.Mejor), 1.0);
    ArmonicoActual = 3;
    const TResumenDomal tres = DibujarDiagramaDomalSol(0, 100, d_, 80.0, 0.0, 50, 400, 400);
    EXPECT_GE(std::fabs(tres.Mejor), std::fabs(uno.Mejor));
    EXPECT_LE(std::fabs(tres.Mejor), 180.0);
    EXPECT_EQ(tres.Lineas, 361);
}

TEST_F(SumasDomal, DiagramaDomalDeMuestra) {
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(500, 520, 96);
    ASSERT_NE(imagen, nullptr);
    TDispositivo bitmap;
    PrepararDispositivoMapaBits(bitmap, *imagen, 500, 520, 96);
    LienzoGrabadorCopia copia(*imagen);
    bitmap.Lienzo = &copia;
    bitmap.ModoColor = 2;
    TRegistroNatal r = Registro("-1:00");
    r.Fecha = "21/6/1990";  // the Sun far from the equator
    TCarta carta;
    ASSERT_TRUE(CargarCartaDeRegistro(r, carta));
    ArmonicoActual = 12;
    const TResumenDomal res = DibujarDiagramaDomal(40, 60, bitmap, carta, 420, 420);
    EXPECT_EQ(res.Lineas, 361);
    EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, copia.Ancho(), copia.Alto()}));
    EXPECT_TRUE(imagen->GuardarPNG((fs::path(CarpetaEjecutable()).parent_path().parent_path() / "domal.png").string()));
}

// ---- Chart series ---------------------------------------------------------------------------------

TEST_F(SumasDomal, GenerarEscribeRegistrosEnLaZonaDelRegistro) {
    for (const char* zona : {"-1:00", "0:00", "5:00"}) {
        SCOPED_TRACE(zona);
        const TRegistroNatal r = Registro(zona);
        EXPECT_EQ(GenerarSerieCartas(r, 3, 7), 3);
        EXPECT_EQ(ArchivoFuenteRegistros, "cartas.dat");
        ArchivoFuenteRegistros = "fechas.dat";
        ASSERT_TRUE(AbrirFuenteRegistros(""));
        TFichaNatal archivo, principal;
        std::int64_t posicion = 0;
        std::string descripcion, valor, linea;
        std::vector<double> dias;
        while (LeerSiguienteRegistro(archivo, principal, "", posicion, descripcion, valor, linea)) {
            TRegistroNatal leido;
            LimpiarRegistroNatal(leido);
            FichasARegistroNatal(principal, archivo, descripcion, leido);
            dias.push_back(FechaDeRegistro(leido));
        }
        ArchivoFuenteRegistros = "cartas.dat";
        ASSERT_EQ(dias.size(), 3u);
        EXPECT_NEAR(dias[0], FechaDeRegistro(r), 1.0 / 86400);  // the first at the record's moment
        EXPECT_NEAR(dias[1] - dias[0], 7, 1.0 / 86400);
        EXPECT_NEAR(dias[2] - dias[1], 7, 1.0 / 86400);
    }
    // A count of 0 writes an empty file.
    EXPECT_EQ(GenerarSerieCartas(Registro("0:00"), 0, 7), 0);
    EXPECT_TRUE(LeerTodo("fechas.dat").empty());
}

TEST_F(SumasDomal, GenerarFueraDeRangoSeRehusaNombrandoLaOpcion) {
    const struct {
        double cuenta, paso;
        const char* mensaje;
    } casos[] = {
        {3e9, 1, "generar: \"edad=\" vale 3000000000; el m\xE1ximo es 2000000000."},
        {-5e9, 1, "generar: \"edad=\" vale -5000000000; el m\xEDnimo es -2000000000."},
    };
    for (const auto& c : casos) {
        try {
            GenerarSerieCartas(Registro("0:00"), c.cuenta, c.paso);
            ADD_FAILURE() << "no rehusado: " << c.cuenta;
        } catch (const ErrorLimite& e) {
            EXPECT_EQ(std::string(e.what()), c.mensaje);
        }
        EXPECT_FALSE(fs::exists("fechas.dat"));
        EXPECT_EQ(ArchivoFuenteRegistros, "cartas.dat");
    }
}

TEST_F(SumasDomal, GenerarDevuelveElNombreDelArchivoTrasUnError) {
    // A folder where the file should go makes the write fail.
    fs::create_directories("fechas.dat");
    fs::create_directories("fechas.dat/dentro");
    EXPECT_ANY_THROW(GenerarSerieCartas(Registro("0:00"), 3, 1));
    EXPECT_EQ(ArchivoFuenteRegistros, "cartas.dat");
    // An unreadable record stops before anything is switched.
    TRegistroNatal malo = Registro("0:00");
    malo.Fecha = "nada";
    EXPECT_THROW(GenerarSerieCartas(malo, 3, 1), std::runtime_error);
    EXPECT_EQ(ArchivoFuenteRegistros, "cartas.dat");
}

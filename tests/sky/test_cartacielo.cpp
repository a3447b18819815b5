// The sky chart: its projection, the settings sheet and its answers, the
// framing of constellations, the grid, the catalogue overlays, the shared
// values it must put back, and pictures of a few charts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>

#include "astronomy/carta.h"
#include "astronomy/esfera.h"
#include "astronomy/estrellas.h"
#include "chartdrawing/listapuntos.h"
#include "entorno_carta_cielo.h"
#include "foundations/colores.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"
#include "platform/fabricalienzos.h"
#include "platform/texto1252.h"
#include "sky/trayectorias.h"
#include "tests/comun/textoslegibles.h"

using namespace pruebas_cielo;

namespace {

// The scripted services, keeping the kind of every message too.
struct ServiciosConTipos : ServiciosGuionados {
    std::vector<TipoMensaje> TiposMensaje;
    int Mensaje(const std::string& texto, TipoMensaje tipo, int botones) override {
        TiposMensaje.push_back(tipo);
        return ServiciosGuionados::Mensaje(texto, tipo, botones);
    }
};

// The field of a chart, as the drawing sets it.
void FijarCampo(double centroAR, double centroDec, double rangoAR, double rangoDec, int ancho, int alto) {
    auto& e = EstadoCartaCielo;
    e.RangoAR = rangoAR;
    e.RangoDec = rangoDec;
    e.AR0 = centroAR - rangoAR / 2.0;
    e.D0 = centroDec - rangoDec / 2.0;
    e.Ancho = ancho;
    e.Alto = alto;
}

std::string Carpeta() { return fs::path(CarpetaEjecutable()).parent_path().parent_path().string(); }

// Centres of the ellipses drawn with a fill colour.
std::vector<TPunto> CentrosElipses(const LienzoGrabador& l, TColor relleno) {
    std::vector<TPunto> v;
    for (const LlamadaLienzo* c : l.Buscar("Ellipse"))
        if ((c->Brush.Color & 0xFFFFFF) == (relleno & 0xFFFFFF))
            v.push_back({(c->Args[0] + c->Args[2]) / 2, (c->Args[1] + c->Args[3]) / 2});
    return v;
}

}  // namespace

class CartaCielo : public EntornoCartaCielo {};

// ---- Geometry -------------------------------------------------------------------------------------

TEST(CartaCieloGeometria, DiferenciaAngularPlegada) {
    const struct {
        double a, b, d;
    } casos[] = {
        {0, 10, 10}, {10, 0, -10}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180},
        {180, 0, 180},  // exactly half a turn folds to +180, never -180
        {0, 540, 180}, {-720, 30, 30}, {0, 360, 0}, {1e9, 1e9 + 5, 5},
    };
    for (const auto& c : casos) EXPECT_NEAR(DiferenciaAngularCarta(c.a, c.b), c.d, 1e-6) << c.a << " " << c.b;
}

TEST_F(CartaCielo, ProyeccionDeLaOrillaYDelCentro) {
    FijarCampo(90, 0, 40, 30, 800, 600);
    // Right ascension grows to the left: the field's lowest RA at the right edge.
    EXPECT_EQ(ProyectarCarta(70, -15), (TPunto{10 + 740, 10 + 540}));
    EXPECT_EQ(ProyectarCarta(110, 15), (TPunto{10, 10}));
    EXPECT_EQ(ProyectarCarta(90, 0), (TPunto{380, 280}));
    // Across 0h the difference is taken the short way.
    FijarCampo(0, 0, 40, 40, 800, 800);
    EXPECT_EQ(ProyectarCarta(350, 0).x, 10 + static_cast<int>(Round((1 - 10.0 / 40) * 740)));
    EXPECT_LT(ProyectarCarta(10, 0).x, ProyectarCarta(350, 0).x);
}

// What lies off the sheet is not drawn: segments are cut at its edge, boxes
// that leave it or cover a text already on it are refused.
TEST_F(CartaCielo, SoloLoQueCaeEnLaHoja) {
    FijarCampo(90, 0, 40, 40, 700, 500);
    const struct {
        TPunto p, q;
        bool dibujada;
        TPunto desde, hasta;
    } casos[] = {
        {{10, 10}, {600, 400}, true, {10, 10}, {600, 400}},      // inside: as given
        {{-100, 250}, {800, 250}, true, {0, 250}, {700, 250}},   // across: cut at both sides
        {{350, -50}, {350, 50}, true, {350, 0}, {350, 50}},      // from above
        {{2713, 10}, {2600, 20}, false, {}, {}},                 // wholly to the right
        {{-10, -10}, {-20, 600}, false, {}, {}},
    };
    for (const auto& c : casos) {
        LienzoGrabador l;
        LineaEnCarta(l, c.p, c.q);
        const LlamadaLienzo* t = l.Primera("LineTo");
        ASSERT_EQ(t != nullptr, c.dibujada) << c.p.x << "," << c.p.y;
        if (!t) continue;
        EXPECT_EQ((TPunto{t->Desde.x, t->Desde.y}), c.desde);
        EXPECT_EQ((TPunto{t->Args[0], t->Args[1]}), c.hasta);
    }
    EstadoCartaCielo.Ocupados.clear();
    EXPECT_TRUE(LibreEnCarta({600, 100, 700, 112}, true));
    EXPECT_FALSE(LibreEnCarta({650, 105, 701, 117}, true));  // past the right edge
    EXPECT_FALSE(LibreEnCarta({550, 105, 610, 117}, true));  // over the first
    EXPECT_TRUE(LibreEnCarta({550, 112, 610, 124}, false));  // just under it
    EXPECT_EQ(EstadoCartaCielo.Ocupados.size(), 1u);
}

// ---- The sheet ------------------------------------------------------------------------------------

TEST_F(CartaCielo, PrimerUsoOfreceValoresQueDibujan) {
    LienzoGrabador l;
    TDispositivo d;
    PrepararDispositivoPantalla(d, l, 600);
    l.Limpiar();
    guion = {{{}, true}};
    DibujarCartaTelescopio(d, 720, 360, -1, -1, -32, -6);
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(titulos[0], "Ajustes de la carta del cielo");
    // Every entry has a row to type in; the numbers a chart needs hold what
    // the chart takes when left empty, so "Vale" as it opens draws.
    const std::map<int, std::string> ofrecidos = {{1, "40.00"}, {2, "180.00"}, {3, "0.00"}, {4, "40.00"},
                                                  {6, "8.00"},  {7, "6.00"},   {16, "2.00"}};
    for (int k = 1; k <= 16; ++k) {
        const auto v = Valor(vistas[0], std::to_string(k));
        ASSERT_TRUE(v) << k;
        EXPECT_EQ(Recortar(*v), ofrecidos.count(k) ? ofrecidos.at(k) : "") << k;
    }
    // Cancelled: nothing drawn, nothing saved.
    EXPECT_TRUE(l.Llamadas.empty());
    EXPECT_FALSE(Existe(ArchivoHojaCarta));

    // Accepted as it opens: drawn, with no word.
    ServiciosGuionados servicios;
    Servicios* anteriores = InstalarServicios(&servicios);
    EscribirCatalogos();
    TDispositivo b = Dispositivo(l, 800, 600);
    guion = {{{}}};
    DibujarCartaTelescopio(b, 720, 360, -1, -1, -32, -6);
    InstalarServicios(anteriores);
    EXPECT_EQ(vistas.size(), 2u);
    EXPECT_TRUE(servicios.Registro.empty());
    EXPECT_FALSE(l.Llamadas.empty());
    EXPECT_DOUBLE_EQ(EstadoCartaCielo.AR0, 160.0);
    EXPECT_TRUE(Existe(ArchivoHojaCarta));
}

// Every row of the sheet has a caption of its own: the faintest labelled
// stars (row 6) and deep-sky objects (row 15) are told apart, also in a sheet
// saved when both were captioned alike, whose answers stay.
TEST_F(CartaCielo, CadaFilaDeLaHojaConSuRotulo) {
    const std::string rotulo = " Máxima magnitud que se rotula; "_cp;
    Escribir(ArchivoHojaCarta, Lineas({rotulo + "6=7.5", rotulo + "15=9.5"}));
    LienzoGrabador l;
    TDispositivo d;
    PrepararDispositivoPantalla(d, l, 600);
    guion = {{{}, true}};
    DibujarCartaTelescopio(d, 720, 360, -1, -1, -32, -6);
    ASSERT_EQ(vistas.size(), 1u);
    std::set<std::string> rotulos;
    for (const auto& fila : vistas[0]) EXPECT_TRUE(rotulos.insert(Recortar(fila[1])).second) << fila[1];
    EXPECT_EQ(rotulos.size(), 16u);
    EXPECT_EQ(rotulos.count("Máxima magnitud que se rotula (estrellas)"_cp), 1u);
    EXPECT_EQ(rotulos.count("Máxima magnitud que se rotula (cielo profundo)"_cp), 1u);
    EXPECT_EQ(Recortar(Valor(vistas[0], "6").value_or("")), "7.5");
    EXPECT_EQ(Recortar(Valor(vistas[0], "15").value_or("")), "9.5");
}

// A value the chart cannot use is named in a warning (field and what it
// takes) and the sheet comes back as the user left it; nothing is drawn.
TEST_F(CartaCielo, ValorQueNoSirveSeNombraYLaHojaVuelve) {
    EscribirCatalogos();
    struct Caso {
        const char* clave;
        const char* valor;
        std::string aviso;
    };
    const Caso casos[] = {
        {"7", "99999999999", "\"Tamaño de letra\" vale 99999999999: escriba un número entre 1 y 72."_cp},
        {"7", "2e", "\"Tamaño de letra\" \"2e\" no es un número: escriba un número entre 1 y 72."_cp},
        {"12", "1e12", "\"Número de Cálculos\" vale 1e12: escriba un número entero entre 1 y 1000000."_cp},
        {"12", "0", "\"Número de Cálculos\" vale 0: escriba un número entero entre 1 y 1000000."_cp},
        {"4", "0", "\"Rango de Ascensión Recta\" vale 0: escriba un número entre 0.001 y 360."_cp},
        {"3", "95", "\"Declinación del centro\" vale 95: escriba un número entre -90 y 90."_cp},
        {"2", "12h", "\"A. R. del centro\" \"12h\" no es un número: escriba un número entre -360 y 360."_cp},
        {"2", "", "\"A. R. del centro\" está vacío: escriba la ascensión recta del centro en grados (entre -360 y "
                  "360) o el nombre de un objeto de DuCielDS.txt."_cp},
        {"2", "M43", "\"A. R. del centro\" vale \"M43\", que no es un objeto de DuCielDS.txt: escriba la "
                     "ascensión recta del centro en grados (entre -360 y 360) o el nombre de un objeto de "
                     "DuCielDS.txt."_cp},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.clave) + " = " + c.valor);
        ServiciosConTipos servicios;
        Servicios* anteriores = InstalarServicios(&servicios);
        LienzoGrabador l;
        TDispositivo d = Dispositivo(l, 600, 600);
        vistas.clear();
        guion = {{{{c.clave, c.valor}, {"14", "NC"}}}, {{}, true}};
        DibujarCartaTelescopio(d, 720, 360, -1, -1, -32, -6);
        InstalarServicios(anteriores);
        ASSERT_EQ(vistas.size(), 2u);
        ASSERT_EQ(servicios.Registro.size(), 1u);
        EXPECT_EQ(servicios.Registro[0], "mensaje: " + c.aviso);
        EXPECT_EQ(servicios.TiposMensaje[0], TipoMensaje::Aviso);
        // The sheet came back as it was left (an emptied entry offered again
        // with what the chart takes for it).
        EXPECT_EQ(*Valor(vistas[1], c.clave), *c.valor ? std::string(c.valor) : std::string("180.00"));
        EXPECT_EQ(*Valor(vistas[1], "14"), "NC");
        EXPECT_TRUE(l.Llamadas.empty());
        EXPECT_FALSE(Existe(ArchivoHojaCarta));
    }
}

TEST_F(CartaCielo, RespuestasDeLaHoja) {
    Escribir(ArchivoCieloProfundo, Lineas(LineasCieloProfundo()));
    struct Caso {
        const char* nombre;
        std::map<int, std::string> respuestas;
        ResultadoHojaCarta resultado;
        double ar, dec, rangoAR, rangoDec, magnitud, letra, apertura;
    };
    const double r43 = 40.0 * 600 / 800;
    const Caso casos[] = {
        {"ceros", {{1, "0"}, {2, "0"}}, ResultadoHojaCarta::Dibujar, 0, 0, 40, r43, 8, 6, 0},
        {"rangos vacios", {{1, "1"}, {2, "10"}, {3, "-5"}, {4, ""}, {5, " "}}, ResultadoHojaCarta::Dibujar, 10, -5, 40,
         r43, 8, 6, 1},
        {"rango propio", {{1, "+2"}, {2, "-1"}, {4, "20"}, {6, "5.5"}, {7, "9"}}, ResultadoHojaCarta::Dibujar, -1, 0,
         20, 15, 5.5, 9, 2},
        {"objeto", {{1, "3"}, {2, "m42"}, {4, "10"}, {5, "8"}}, ResultadoHojaCarta::Dibujar, 83.82, -5.39, 10, 8, 8, 6,
         3},
        {"objeto ausente", {{1, "3"}, {2, "M43"}}, ResultadoHojaCarta::ObjetoNoHallado, 0, 0, 0, 0, 0, 0, 3},
        {"respuesta 2 vacia", {{1, "3"}}, ResultadoHojaCarta::ObjetoNoHallado, 0, 0, 0, 0, 0, 0, 3},
        {"lista", {{1, "Ori,Tau"}, {2, "0"}}, ResultadoHojaCarta::Encuadrar, 0, 0, 40, r43, 8, 6, 40},
        {"lista vacia", {{2, "0"}}, ResultadoHojaCarta::Encuadrar, 0, 0, 40, r43, 8, 6, 40},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        HojaParametros.emplace();
        for (const auto& [k, t] : c.respuestas) HojaParametros->push_back(" x; " + std::to_string(k) + "=" + t);
        // Key 16 after key 6 must not answer for it.
        HojaParametros->push_back(" Zoom; 16=3.5");
        TValoresCarta v{0, 0, 0, 0, 0, 0};
        TRespuestasCarta r;
        ASSERT_EQ(LeerHojaCarta(v, r, 2.0, 800, 600), c.resultado);
        EXPECT_DOUBLE_EQ(r.Apertura, c.apertura);
        if (c.resultado == ResultadoHojaCarta::ObjetoNoHallado) continue;
        EXPECT_NEAR(v.CentroAR, c.ar, 1e-9);
        EXPECT_NEAR(v.CentroDec, c.dec, 1e-9);
        EXPECT_DOUBLE_EQ(v.RangoAR, c.rangoAR);
        EXPECT_DOUBLE_EQ(v.RangoDec, c.rangoDec);
        EXPECT_DOUBLE_EQ(v.MagnitudRotulo, c.magnitud);
        EXPECT_DOUBLE_EQ(v.TamanoLetra, c.letra);
        EXPECT_DOUBLE_EQ(r.Zoom, 3.5);
        EXPECT_DOUBLE_EQ(r.LimiteCieloProfundo, c.magnitud + 1);
    }
}

TEST_F(CartaCielo, TextosDeLaHojaConSusLimites) {
    HojaParametros.emplace();
    // Step and count (11, 12) are numbers the sheet checks.
    for (int k : {8, 9, 10, 13, 14}) HojaParametros->push_back(" x; " + std::to_string(k) + "=" + std::string(40, 'a' + k));
    HojaParametros->push_back(" x; 1=1");
    HojaParametros->push_back(" x; 2=1");
    HojaParametros->push_back(" x; 15=3");
    TValoresCarta v;
    TRespuestasCarta r;
    ASSERT_EQ(LeerHojaCarta(v, r, 7.0, 800, 600), ResultadoHojaCarta::Dibujar);
    EXPECT_EQ(r.Precision, std::string(24, 'i'));
    EXPECT_EQ(r.Puntos, std::string(24, 'n'));
    EXPECT_EQ(r.SeleccionCieloProfundo, std::string(19, 'o'));
    EXPECT_DOUBLE_EQ(r.Zoom, 7.0);  // no answer 16: the previous zoom
    EXPECT_DOUBLE_EQ(r.LimiteCieloProfundo, 3.0);
}

TEST_F(CartaCielo, RespuestasCeroDibujanElCampoPorDefectoYGuardanLaHoja) {
    EscribirCatalogos();
    LienzoGrabador l;
    TDispositivo d = Dispositivo(l, 800, 600);
    guion = {{{{"1", "0"}, {"2", "0"}}}};
    DibujarCartaTelescopio(d, 720, 360, -1, -1, -32, -6);
    ASSERT_EQ(vistas.size(), 1u);
    const auto& e = EstadoCartaCielo;
    EXPECT_DOUBLE_EQ(e.Apertura, 0.0);
    EXPECT_DOUBLE_EQ(e.RangoAR, 40.0);
    EXPECT_DOUBLE_EQ(e.RangoDec, 30.0);
    EXPECT_DOUBLE_EQ(e.AR0, -20.0);
    EXPECT_DOUBLE_EQ(e.D0, -15.0);
    EXPECT_DOUBLE_EQ(e.Zoom, 2.0);
    // Magnitude 8 is labelled, 8.1 is not; the letters, 6 * 800/640 * 0.825 = 6
    // pixels high, are held at the readable 8.
    const LlamadaLienzo* brillante = l.BuscarTexto(" Brillante");
    ASSERT_NE(brillante, nullptr);
    EXPECT_EQ(brillante->Font.Height, -8);
    EXPECT_EQ(l.BuscarTexto(" Apagada"), nullptr);
    // The title box: centre and range of both axes.
    EXPECT_NE(l.BuscarTexto("0.000    40.000"), nullptr);
    EXPECT_NE(l.BuscarTexto("0.000    30.000"), nullptr);
    // The sheet went back to its file, with the answers as given.
    CargarHojaParametros(ArchivoHojaCarta);
    EXPECT_EQ(LeerRespuestaHojaLimpia("2"), "0");
    EXPECT_EQ(LeerRespuestaHojaLimpia("16"), "2.00");
    HojaParametros.reset();

    // The next call offers the stored answers and the values in range.
    guion = {{{}, true}};
    DibujarCartaTelescopio(d, 30, -10, 40, 40, 6, 6);
    ASSERT_EQ(vistas.size(), 2u);
    EXPECT_EQ(Recortar(*Valor(vistas[1], "2")), "30.00");
    EXPECT_EQ(Recortar(*Valor(vistas[1], "3")), "-10.00");
    EXPECT_EQ(Recortar(*Valor(vistas[1], "6")), "6.00");
    // An aperture of 0 is not offered: the stored answer stays.
    EXPECT_EQ(Recortar(*Valor(vistas[1], "1")), "0");
}

TEST_F(CartaCielo, NombreNoHalladoVuelveALaHojaConLoEscrito) {
    EscribirCatalogos();
    LienzoGrabador l;
    TDispositivo d = Dispositivo(l, 600, 600);
    guion = {{{{"1", "12"}, {"2", ""}, {"14", "NC"}}}, {{}, true}};
    DibujarCartaTelescopio(d, 720, 360, -1, -1, -32, -6);
    ASSERT_EQ(vistas.size(), 2u);
    // The empty answer 2 was looked up as a name; the sheet came back as it was left.
    EXPECT_EQ(*Valor(vistas[1], "1"), "12");
    EXPECT_EQ(*Valor(vistas[1], "14"), "NC");
    EXPECT_TRUE(l.Llamadas.empty());
    EXPECT_FALSE(Existe(ArchivoHojaCarta));
}

// ---- Framing ----------------------------------------------------------------------------------------

TEST(CartaCieloEncuadre, ListaLimpia) {
    const std::pair<const char*, const char*> casos[] = {
        {"Ori,Tau", ",Ori,Tau,"}, {" ,, Ori , ,Tau,,", ",Ori,Tau,"}, {"", ",Peg,"}, {",,,", ",Peg,"},
        {"Or", ",Peg,"},  // ",Or," is shorter than 5
        {"Ori", ",Ori,"},
    };
    for (const auto& [lista, limpia] : casos) EXPECT_EQ(LimpiarListaConstelaciones(lista), limpia) << lista;
    // Past 255 characters the list is cut before the item the cut would split.
    std::string larga;
    for (int i = 0; i < 70; ++i) larga += "Ori,";
    const std::string l = LimpiarListaConstelaciones(larga);
    EXPECT_EQ(l.size(), 253u);
    EXPECT_EQ(l.back(), ',');
}

TEST_F(CartaCielo, OrionYTauroEnmarcadosEnElCentro) {
    CopiarEnviado("yalestar.nov", "yalestar.nov");
    CopiarEnviado("starsNEW.mod", "starsNEW.mod");
    LienzoGrabador l;
    TDispositivo d = Dispositivo(l, 800, 800);
    guion = {{{{"1", "Ori, Tau"}, {"2", "0"}}}, {{}}};
    DibujarCartaTelescopio(d, 720, 360, -1, -1, -32, -6);
    ASSERT_EQ(vistas.size(), 2u);
    const auto& e = EstadoCartaCielo;
    // The sheet came back with the framed values; the aperture is the larger range.
    const double ar = std::stod(*Valor(vistas[1], "2")), rA = std::stod(*Valor(vistas[1], "4"));
    const double rD = std::stod(*Valor(vistas[1], "5"));
    EXPECT_DOUBLE_EQ(std::stod(*Valor(vistas[1], "1")), static_cast<double>(Round(std::max(rA, rD))));
    EXPECT_DOUBLE_EQ(e.Apertura, static_cast<double>(Round(std::max(rA, rD))));
    EXPECT_NEAR(e.RangoAR, rA, 0.006);
    EXPECT_GT(ar, 60);
    EXPECT_LT(ar, 90);
    EXPECT_EQ(e.FiltroEtiquetas, ",Ori,Tau,");

    // Every star of both constellations lies inside the field, and the box
    // stands in the middle: the margins left and right are equal.
    ASSERT_TRUE(AbrirCatalogoEstelar("", "yalestar.nov"));
    int n = 0, xmin = 1 << 30, xmax = -(1 << 30), ymin = 1 << 30, ymax = -(1 << 30);
    TEstrellaYale s;
    while (LeerRegistroYale(s)) {
        if (s.Constelacion != "Ori" && s.Constelacion != "Tau") continue;
        ++n;
        const TPunto p = ProyectarCarta(s.AscensionRecta, s.Declinacion);
        xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
    }
    CerrarCatalogoEstelar(true);
    EXPECT_GT(n, 200);
    EXPECT_GE(xmin, 10);
    EXPECT_LE(xmax, 750);
    EXPECT_GE(ymin, 9);
    EXPECT_LE(ymax, 751);
    EXPECT_NEAR(xmin - 10, 750 - xmax, 2);
    EXPECT_NEAR(ymin - 10, 750 - ymax, 2);
    // Only stars of the framed constellations are labelled: Cursa (Eri) lies in the field.
    EXPECT_NE(l.BuscarTexto(" Betelgeuse"), nullptr);
    EXPECT_NE(l.BuscarTexto(" Aldebaran"), nullptr);
    EXPECT_EQ(l.BuscarTexto(" Cursa"), nullptr);
}

TEST_F(CartaCielo, RespuestaUnoVaciaEnmarcaPegaso) {
    CopiarEnviado("yalestar.nov", "yalestar.nov");
    LienzoGrabador l;
    TDispositivo d = Dispositivo(l, 800, 800);
    guion = {{{{"1", ""}, {"2", "0"}}}, {{}, true}};
    DibujarCartaTelescopio(d, 720, 360, -1, -1, -32, -6);
    ASSERT_EQ(vistas.size(), 2u);
    EXPECT_EQ(EstadoCartaCielo.FiltroEtiquetas, ",Peg,");
    // Pegasus lies around RA 330-360 and Dec +5..+35.
    const double ar = std::stod(*Valor(vistas[1], "2")), dec = std::stod(*Valor(vistas[1], "3"));
    EXPECT_GT(ar, 320);
    EXPECT_LT(ar, 360);
    EXPECT_GT(dec, 5);
    EXPECT_LT(dec, 30);
    EXPECT_TRUE(l.Llamadas.empty());
}

// ---- The grid -------------------------------------------------------------------------------------

TEST_F(CartaCielo, RejillaSegunModoYCampo) {
    struct Caso {
        std::uint8_t modo;
        double rango;
        bool horas, cuartos, impares;
    };
    for (const Caso& c : {Caso{ModoAscensionRecta, 40, true, false, false}, Caso{ModoAscensionRecta, 30, true, true, true},
                          Caso{ModoEcliptica, 30, false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.modo) + " " + std::to_string(c.rango));
        LienzoGrabador l;
        TDispositivo d = Dispositivo(l, 800, 800);
        DispositivoActual = d;
        OpcionesCarta.Modo = c.modo;
        OblicuidadVigente = 23.4393;
        FijarCampo(90, 10, c.rango, c.rango, 800, 800);
        DibujarRejillaCarta(d);
        bool horas = false, cuartos = false, impares = false, pares = false;
        for (const std::string& t : l.Textos()) {
            if (t.find(':') != std::string::npos) cuartos = true;
            else if (t.back() == 'h') horas = true;
            if (t == "5° "_cp || t == "15° "_cp || t == "25° "_cp) impares = true;
            if (t == "10° "_cp || t == "20° "_cp) pares = true;
        }
        EXPECT_EQ(horas, c.horas);
        if (c.horas) {
            // The hours within RA 90 +- 15 at least, each under its own line.
            for (const char* h : {"5h", "6h", "7h"}) {
                const LlamadaLienzo* t = l.BuscarTexto(h);
                ASSERT_NE(t, nullptr) << h;
                l.Font = t->Font;
                const int x = ProyectarCarta(15.0 * (h[0] - '0'), 0).x;
                EXPECT_EQ(t->Args[0] + l.TextWidth(h) / 2, x) << h;
            }
        }
        EXPECT_EQ(cuartos, c.cuartos);
        EXPECT_EQ(impares, c.impares);
        EXPECT_EQ(pares, c.horas);
        // The ecliptic: the segments cross the field from side to side.
        const TColor ecliptica = ColorHsb(180, 0.7, 1) & 0xFFFFFF;
        int segmentos = 0;
        for (const LlamadaLienzo* s : l.Buscar("LineTo"))
            if ((s->Pen.Color & 0xFFFFFF) == ecliptica) ++segmentos;
        EXPECT_GT(segmentos, 100);
        if (c.modo == ModoEcliptica) EXPECT_EQ(segmentos, l.Contar("LineTo"));
    }
}

TEST_F(CartaCielo, PlumaGruesaEnImpresoraFina) {
    for (const auto& [impresora, ppp, ancho] : {std::tuple{true, 300, 5}, std::tuple{false, 300, 3}, std::tuple{true, 200, 3}}) {
        LienzoGrabador l;
        TDispositivo d = Dispositivo(l, 800, 800, ppp);
        d.EsImpresora = impresora;
        DispositivoActual = d;
        OblicuidadVigente = 23.4393;
        FijarCampo(90, 10, 40, 40, 800, 800);
        DibujarRejillaCarta(d);
        int mayor = 0;
        for (const LlamadaLienzo* s : l.Buscar("LineTo")) mayor = std::max(mayor, s->Pen.Ancho);
        EXPECT_EQ(mayor, ancho) << impresora << " " << ppp;
    }
}

// ---- Catalogues -----------------------------------------------------------------------------------

TEST_F(CartaCielo, DiscosSegunMagnitud) {
    LienzoGrabador l;
    TDispositivo d = Dispositivo(l, 800, 800, 300);
    DispositivoActual = d;
    FijarCampo(0, 0, 40, 40, 800, 800);
    EstadoCartaCielo.Zoom = 2.0;
    // d = round(80/40 * 1.5 * 2 * (11 - m) * 300/300) = 6 (11 - m).
    DibujarDiscoCarta(l, 100, 100, 10, false, 300);
    DibujarDiscoCarta(l, 200, 200, 11, false, 300);
    DibujarDiscoCarta(l, 300, 300, 12.5, true, 300);
    DibujarDiscoCarta(l, 400, 400, 9, true, 300);
    const auto elipses = l.Buscar("Ellipse");
    ASSERT_EQ(elipses.size(), 2u);
    EXPECT_EQ(elipses[0]->Args, (std::vector<int>{97, 97, 103, 103}));
    EXPECT_EQ(elipses[0]->Brush.Estilo, EstiloBrocha::Solida);
    EXPECT_EQ(elipses[1]->Args, (std::vector<int>{394, 394, 406, 406}));
    EXPECT_EQ(elipses[1]->Brush.Estilo, EstiloBrocha::Clara);
    EXPECT_EQ(elipses[1]->Pen.Color & 0xFFFFFF, ColorHsb(0, 1, 1) & 0xFFFFFF);
    // Magnitude 11 and fainter: one pixel.
    const auto pixeles = l.Buscar("SetPixel");
    ASSERT_EQ(pixeles.size(), 2u);
    EXPECT_EQ(pixeles[0]->Args[0], 200);
    EXPECT_EQ(pixeles[1]->Args[0], 300);
}

TEST_F(CartaCielo, M42EnSuPixelConColoresYEtiquetas) {
    EscribirCatalogos();
    LienzoGrabador l;
    TDispositivo d = Dispositivo(l, 800, 600);
    guion = {{{{"1", "20"}, {"2", "80"}, {"3", "-3"}, {"4", "20"}, {"14", "NCDBGOPK"}, {"15", "10"}}}};
    DibujarCartaTelescopio(d, 720, 360, -1, -1, -32, -6);
    // The published position through the projection: RA0 = 70, D0 = -10.5, range 20 x 15.
    const int x = static_cast<int>(Round((1 - (83.82 - 70) / 20) * 740)) + 10;
    const int y = static_cast<int>(Round((1 - (-5.39 + 10.5) / 15) * 540)) + 10;
    const auto nebulosas = CentrosElipses(l, ColorHsb(180, 0.2, 0.8));
    ASSERT_FALSE(nebulosas.empty());
    EXPECT_NE(std::find(nebulosas.begin(), nebulosas.end(), TPunto{x, y}), nebulosas.end());
    // rx = round(740 * 0.5 * (85/60) / 20) = 26: its label, with the description
    // (rx >= aperture 20), ends left of the ellipse.
    const LlamadaLienzo* m42 = l.BuscarTexto("M 42 | Orion Nebula");
    ASSERT_NE(m42, nullptr);
    l.Font = m42->Font;
    EXPECT_EQ(m42->Args[0] + l.TextWidth("M 42 | Orion Nebula "), x - 26 - 1);
    EXPECT_EQ(m42->Font.Color & 0xFFFFFF, ColorHsb(180, 1, 1) & 0xFFFFFF);
    // Smaller than the aperture: no description. Fainter than the limit: no label.
    EXPECT_NE(l.BuscarTexto("NGC 2024"), nullptr);
    EXPECT_EQ(l.BuscarTexto("B 33"), nullptr);
    // Right ascension grows to the left: the Flame nebula (RA 85.4) left of M42.
    const auto llama = std::find_if(nebulosas.begin(), nebulosas.end(), [&](const TPunto& p) { return p.y < y - 40; });
    ASSERT_NE(llama, nebulosas.end());
    EXPECT_LT(llama->x, x);
    // Kind P has four strokes out of its ellipse; NGC 1535 lies outside this field.
    // The kind statistics went to "yale.zil" of the named stars' pass; the deep-sky
    // pass counted N, D, C, B, P, G, O before it.
    EXPECT_NE(l.BuscarTexto(" Rigel"), nullptr);
    EXPECT_NE(l.BuscarTexto(" 44 ORI"), nullptr);
    // Named stars over no faint-star field are solid discs.
    for (const LlamadaLienzo* c : l.Buscar("Ellipse"))
        EXPECT_NE(c->Brush.Estilo, EstiloBrocha::Clara);
}

TEST_F(CartaCielo, EstadisticaDeTiposYNebulosaPlanetaria) {
    EscribirCatalogos();
    TDispositivo d;
    LienzoGrabador l;
    d = Dispositivo(l, 800, 800);
    DispositivoActual = d;
    FijarCampo(64, -12.7, 10, 10, 800, 800);  // NGC 1535 in the middle
    EstadoCartaCielo.SeleccionCieloProfundo = "P";
    EstadoCartaCielo.Apertura = 40;
    EstadisticaCatalogo = TEstadisticaCatalogo{};
    TObjetoCielo o;
    for (const std::string& linea : LineasCieloProfundo())
        if (LeerLineaObjetoCielo(linea, o)) DibujarObjetoCielo(d, o, 6, 20);
    EXPECT_EQ(EstadisticaCatalogo.LetrasTipo, "NDCBPGO");
    EXPECT_EQ(EstadisticaCatalogo.CuentasTipo[0], 2);
    ASSERT_EQ(l.Contar("Ellipse"), 1);
    const LlamadaLienzo* e = l.Primera("Ellipse");
    const int cx = (e->Args[0] + e->Args[2]) / 2, rx = (e->Args[2] - e->Args[0]) / 2;
    EXPECT_EQ(e->Pen.Color & 0xFFFFFF, ColorHsb(330, 1, 1) & 0xFFFFFF);
    // Four strokes from the ellipse outward, to twice its radii.
    const auto trazos = l.Buscar("LineTo");
    ASSERT_EQ(trazos.size(), 4u);
    EXPECT_EQ(trazos[0]->Desde.x, cx - rx);
    EXPECT_EQ(trazos[0]->Args[0], cx - 2 * rx);
    // A small object keeps a radius of at least a third of the letter height.
    EXPECT_GE(rx, 2);
    EXPECT_NE(l.BuscarTexto("NGC 1535"), nullptr);
}

TEST_F(CartaCielo, EstrellasDebilesYAnillosRojos) {
    EscribirCatalogos();
    LienzoGrabador l;
    TDispositivo d = Dispositivo(l, 800, 800);
    guion = {{{{"1", "40"}, {"2", "0"}, {"3", "-10"}, {"4", "40"}, {"5", "40"}, {"14", "*"}}}};
    DibujarCartaTelescopio(d, 720, 360, -1, -1, -32, -6);
    // Four faint stars around the centre (one of them a single pixel), and the
    // two named stars there as red rings.
    DispositivoActual = d;
    const TColor negro = ColorDeFondo(0) & 0xFFFFFF;
    int solidos = 0, anillos = 0;
    for (const LlamadaLienzo* c : l.Buscar("Ellipse")) {
        if (c->Brush.Estilo == EstiloBrocha::Clara && (c->Pen.Color & 0xFFFFFF) == (ColorHsb(0, 1, 1) & 0xFFFFFF))
            ++anillos;
        else if ((c->Brush.Color & 0xFFFFFF) == negro)
            ++solidos;
    }
    EXPECT_EQ(solidos, 3);
    EXPECT_EQ(anillos, 2);
    EXPECT_EQ(l.Contar("SetPixel"), 1);
}

// ---- Shared values put back ----------------------------------------------------------------------

TEST_F(CartaCielo, ListaDePuntosOpcionesYOblicuidadVuelven) {
    EscribirCatalogos();
    EditarListaPuntos(' ', "j");
    EditarListaPuntos('+', "s");
    const auto lista = ListaSeleccionPuntos;
    const int cuenta = NumPuntosSeleccion;
    ASSERT_EQ(cuenta, 2);
    OpcionesCarta = OpcionesCartaPorDefecto();
    const TOpcionesCarta opciones = OpcionesCarta;
    OblicuidadVigente = 21.0;

    struct Caso {
        const char* nombre;
        bool bloquear;
        std::string puntos;
    };
    for (const Caso& c : {Caso{"normal", false, "/"}, Caso{"lista propia", false, "//mv"}, Caso{"sin prts.zil", true, "//m"}}) {
        SCOPED_TRACE(c.nombre);
        if (c.bloquear) {
            // A folder of that name: the file cannot be written.
            fs::remove(carpeta_ / ArchivoListaPuntosCarta);
            fs::create_directories(carpeta_ / ArchivoListaPuntosCarta);
        }
        LienzoGrabador l;
        TDispositivo d = Dispositivo(l, 600, 600);
        guion = {{{{"1", "40"}, {"2", "30"}, {"10", "1/1/2000"}, {"12", "3"}, {"13", c.puntos}}}};
        if (c.bloquear) {
            EXPECT_THROW(DibujarCartaTelescopio(d, 720, 360, -1, -1, -32, -6), std::runtime_error);
        } else {
            DibujarCartaTelescopio(d, 720, 360, -1, -1, -32, -6);
            EXPECT_EQ(DividirLineas(Trabajo(ArchivoListaPuntosCarta)), (std::vector<std::string>{"/j", "/s"}));
            // No moment was searched: the trace leaves no empty file.
            EXPECT_FALSE(Existe("auxefem.zil"));
        }
        EXPECT_EQ(NumPuntosSeleccion, cuenta);
        EXPECT_EQ(ListaSeleccionPuntos, lista);
        EXPECT_EQ(OpcionesCarta, opciones);
        EXPECT_DOUBLE_EQ(OblicuidadVigente, 21.0);
    }
}

// ---- The atlas sheet and pictures -----------------------------------------------------------------

// The title box names what its numbers are: the tracks' start, step, count
// and points, the field's centre and width in right ascension and its centre
// and height in declination, in degrees. Each word stands on its value's line
// at the box's left, the value right-aligned, neither over the other, all
// inside the box.
TEST(CartaCieloTitulo, CadaNumeroConSuPalabra) {
    LienzoGrabador g(800, 600, 96);
    TDispositivo d;
    d.Lienzo = &g;
    d.Ancho = 800;
    d.Alto = 600;
    d.ModoColor = 2;
    g.Font.Nombre = "Arial";
    g.Font.FijarSize(8);
    const TValoresCarta v{83.74, 4.88, 30.31, 30.83, 8, 6};
    DibujarTituloCarta(d, "1/1/2000:4:30:j", v);
    const struct {
        const char* clave;
        const char* valor;
    } lineas[] = {{"trayectorias (fecha:días:n.º:puntos):"_cp, "1/1/2000:4:30:j"},
                  {"A. R. centro y ancho (°):"_cp, "83.740    30.310"},
                  {"Dec. centro y alto (°):"_cp, "4.880    30.830"}};
    const auto* caja = g.Buscar("Rectangle").front();
    for (const auto& l : lineas) {
        SCOPED_TRACE(l.valor);
        const auto* c = g.BuscarTexto(l.clave);
        const auto* n = g.BuscarTexto(l.valor);
        ASSERT_NE(c, nullptr);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(c->Args[1], n->Args[1]);
        EXPECT_LT(c->Args[0] + g.TextWidth(c->Texto), n->Args[0]);
        EXPECT_GT(c->Args[0], caja->Args[0]);
        EXPECT_LT(n->Args[0] + g.TextWidth(n->Texto), caja->Args[2]);
    }
}

TEST_F(CartaCielo, ImagenesParaMirar) {
    AsegurarAplicacionQt();
    EscribirCatalogos();
    CopiarEnviado("yalestar.nov", "yalestar.nov");
    Escribir("StarsNew.mod", Trabajo("StarsNew.mod") + LeerTodo(fs::path(CARTABEL_DATA_DIR) / "trabajo" / "starsNEW.mod"));

    // Atlas sheet 0 on the screen device, its values as the atlas passes them.
    {
        auto imagen = CrearLienzoImagen(700, 700, 96);
        ASSERT_NE(imagen, nullptr);
        TDispositivo d;
        PrepararDispositivoPantalla(d, *imagen, 700);
        LienzoGrabadorCopia copia(*imagen);
        d.Lienzo = &copia;
        d.ModoColor = 2;
        FijarAperturaCartaCielo(40);
        OpcionesCarta.Modo = ModoAscensionRecta;
        guion = {{{{"14", "*NCDBGOPK"}}}};
        DibujarCartaTelescopio(d, 0, -10, 40, 40, 6, 6);
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, copia.Ancho(), copia.Alto()}));
        EXPECT_TRUE(imagen->GuardarPNG(Carpeta() + "/carta_cielo_hoja0.png"));
    }
    // Orion framed, with the deep-sky objects.
    {
        auto imagen = CrearLienzoImagen(900, 900, 96);
        TDispositivo d;
        PrepararDispositivoMapaBits(d, *imagen, 900, 900, 96);
        LienzoGrabadorCopia copia(*imagen);
        d.Lienzo = &copia;
        d.ModoColor = 2;
        OpcionesCarta.Modo = ModoAscensionRecta;
        guion = {{{{"1", "Ori"}, {"2", "0"}, {"14", "NCDBGOPK"}, {"15", "12"}}}, {{}}};
        DibujarCartaTelescopio(d, 720, 360, -1, -1, -32, -6);
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, copia.Ancho(), copia.Alto()}));
        // The model lists Betelgeuse twice (shipped and working copies): one label.
        int betelgeuse = 0;
        for (const std::string& t : copia.Textos()) betelgeuse += Recortar(t) == "Betelgeuse";
        EXPECT_EQ(betelgeuse, 1);
        EXPECT_TRUE(imagen->GuardarPNG(Carpeta() + "/carta_cielo_orion.png"));
    }
    // Jupiter's geocentric track over 120 days of 2000 through Aries.
    {
        auto imagen = CrearLienzoImagen(900, 900, 96);
        TDispositivo d;
        PrepararDispositivoMapaBits(d, *imagen, 900, 900, 96);
        LienzoGrabadorCopia copia(*imagen);
        d.Lienzo = &copia;
        d.ModoColor = 2;
        OpcionesCarta.Modo = ModoEcliptica;
        guion = {{{{"1", "40"}, {"2", "30"}, {"3", "12"}, {"4", "40"}, {"9", "g"}, {"10", "1/1/2000"}, {"11", "4"},
                   {"12", "30"}, {"13", "j"}}}};
        DibujarCartaTelescopio(d, 720, 360, -1, -1, -32, -6);
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, copia.Ancho(), copia.Alto()}));
        // The ecliptic grid is the sheet's scale: its latitudes and longitudes are written on it.
        for (const char* t : {"0\xBA lat.", "+5\xBA lat.", "-5\xBA lat.", "30\xBA", "35\xBA"})
            EXPECT_NE(copia.BuscarTexto(t), nullptr) << t;
        EXPECT_TRUE(imagen->GuardarPNG(Carpeta() + "/carta_cielo_jupiter.png"));
    }
}

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "astronomy/carta.h"
#include "astronomy/esfera.h"
#include "chartdrawing/disenorueda.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "entorno_globos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "foundations/textoopciones.h"
#include "foundations/vistas.h"
#include "globes/esfera.h"
#include "globes/lecturamapa.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"
#include "tests/comun/cajas.h"
#include "tests/comun/textoslegibles.h"

using pruebas_cajas::SegmentoEnCaja;
using pruebas_cajas::Solapan;

using namespace pruebas_globos;

namespace {

class Esfera : public EntornoGlobos {
protected:
    void SetUp() override {
        EntornoGlobos::SetUp();
        FijarValoresIniciales();
        FijarOpcionesPorDefecto();
        VaciarParametros();
        anteriores_ = InstalarServicios(&servicios_);
        divisiones_ = DivisionesCirculo;
        lectura_ = LecturaMapa;
        carta_ = std::make_unique<TCarta>();
        carta_->FijarLugar(0, 40.4, -3.7);
        carta_->FijarFechaNumeros(2000, 3, 21, 12, 0, 0, 0);
        registro_.Lugares[0].Latitud = "40:24 N";
        registro_.Lugares[0].Longitud = "3:42 W";
        registro_.Hora = "12:00";
        registro_.Fecha = "21/3/2000";
        dispositivo_.Lienzo = &grabador_;
        dispositivo_.PuntosPulgadaX = dispositivo_.PuntosPulgadaY = 96;
        dispositivo_.ReferenciaX = dispositivo_.ReferenciaY = 96;
    }
    void TearDown() override {
        InstalarServicios(anteriores_);
        DivisionesCirculo = divisiones_;
        LecturaMapa = lectura_;
        VaciarParametros();
        FijarValoresIniciales();
        FijarOpcionesPorDefecto();
        EntornoGlobos::TearDown();
    }
    // A box of 360 x 180 pixels at the origin: one pixel per degree in the plain views.
    TEntradaEsfera Entrada(const std::string& opciones, int ancho = 360, int alto = 180) {
        TEntradaEsfera e;
        e.Opciones = opciones;
        e.Dispositivo = &dispositivo_;
        e.Ancho = ancho;
        e.Alto = alto;
        e.XMax = ancho;
        e.YMax = alto;
        e.Registro = &registro_;
        e.Carta = carta_.get();
        return e;
    }
    std::vector<const LlamadaLienzo*> Lineas() const { return grabador_.Buscar("LineTo"); }

    ServiciosGuionados servicios_;
    Servicios* anteriores_ = nullptr;
    double divisiones_ = 12;
    TLecturaMapa lectura_;
    std::unique_ptr<TCarta> carta_;
    TRegistroNatal registro_;
    LienzoGrabador grabador_{800, 600};
    TDispositivo dispositivo_;
};

std::vector<std::string> LineasDe(const std::string& texto) {
    std::vector<std::string> r;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (!l.empty()) r.push_back(l);
    }
    return r;
}

}  // namespace

TEST_F(Esfera, AjusteDelMarcoALaCaja) {
    struct Caso {
        const char* nombre;
        bool horizonte;
        int ancho, alto, x0, y0, anchoSal, altoSal;
    };
    const Caso casos[] = {
        {"llano cuadrado: mitad de alto, bajado 75", false, 300, 300, 0, 75, 300, 150},
        {"llano ancho: doble del alto, a la derecha", false, 600, 100, 200, 0, 200, 100},
        {"horizonte ancho: cabe el circulo del horizonte", true, 400, 100, 100, 0, 200, 100},
        {"horizonte alto: el circulo cabe a lo ancho", true, 100, 300, -50, 100, 200, 100},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        int x0 = 0, y0 = 0, w = c.ancho, h = c.alto;
        AjustarCajaEsfera(c.horizonte, x0, y0, w, h);
        EXPECT_EQ(x0, c.x0);
        EXPECT_EQ(y0, c.y0);
        EXPECT_EQ(w, c.anchoSal);
        EXPECT_EQ(h, c.altoSal);
    }
}

TEST_F(Esfera, ProyeccionLlanaEcliptica) {
    struct Caso {
        const char* nombre;
        std::uint8_t modo;
        std::string opciones;
        double lon, lat;  // right ascension and declination handed in
        int x, y;
    };
    double ra = 0, dec = 0;
    EclipticasAEcuatoriales(ra, dec, 90, 10);  // an ecliptic point (90, 10)
    const std::vector<Caso> casos = {
        {"ascension recta", ModoAscensionRecta, "", 90, 0, 270, 90},
        {"invertida con V", ModoAscensionRecta, "V", 90, 0, 90, 90},
        {"ecliptica", ModoEcliptica, "", ra, dec, 270, 80},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        OpcionesCarta.Modo = c.modo;
        TEntradaEsfera e = Entrada(c.opciones);
        const TEsfera s = PrepararEsfera(e);
        int x = 0, y = 0;
        bool fuera = true;
        ProyectarEnEsfera(s, c.lon, c.lat, x, y, fuera);
        EXPECT_FALSE(fuera);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    OpcionesCarta.Modo = ModoAscensionRecta;
    TEntradaEsfera e = Entrada("");
    e.XMax = 100;  // the frame is wider than the box: only the box test fails
    const TEsfera s = PrepararEsfera(e);
    double x, y;
    bool fuera, soloCaja;
    ProyectarEnEsferaReal(s, 90, 0, x, y, fuera, soloCaja);
    EXPECT_TRUE(fuera);
    EXPECT_TRUE(soloCaja);
    EXPECT_DOUBLE_EQ(x, 270.0);
    ProyectarEnEsferaReal(s, 90, 89.995, x, y, fuera, soloCaja);
    EXPECT_TRUE(fuera);
    EXPECT_FALSE(soloCaja);
}

TEST_F(Esfera, CapasDeBordesPorDivisiones) {
    struct Caso {
        double d;
        std::vector<std::string> mascaras;
    };
    const Caso casos[] = {
        {12, {"X*.ggr"}},           {0, {"X*.ggr", "W*.ggr"}}, {-7, {"W*.ggr"}},
        {-12, {"W*.ggr", "Z*.ggr"}}, {-17, {"Z*.ggr"}},         {-25, {"X*.ggr", "Z*.ggr"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.d);
        std::vector<std::string> m;
        for (const auto& capa : CapasBordesEsfera(c.d, 0.75)) m.push_back(capa.Mascara);
        EXPECT_EQ(m, c.mascaras);
    }
    EXPECT_DOUBLE_EQ(CapasBordesEsfera(-12, 0.75)[0].Tono, 300);

    // Each kind of file lies on its own parallel: which ones show is which layers drew.
    Escribir("XA.GGR", "10 20\n10 25\n");
    Escribir("WA.GGR", "20 20\n25 20\n");
    Escribir("ZA.GGR", "cab\ncab\n0 0\n20 30\n25 30\nEND\n");
    CarpetaDatos = fs::current_path().string();
    PuntosDibujados = "";
    OpcionesCarta.Modo = ModoAscensionRecta;
    carta_->FijarFechaNumeros(2000, 3, 21, 0, 0, 0, 0);
    auto filas = [&](double d) {
        DivisionesCirculo = d;
        grabador_.Llamadas.clear();
        TEntradaEsfera e = Entrada("G");
        DibujarEsfera(e);
        std::set<int> r;
        for (const auto* l : Lineas())
            if (l->Desde.y == l->Args[1]) r.insert(90 - l->Args[1]);
        return r;
    };
    EXPECT_EQ(filas(12), (std::set<int>{10}));
    EXPECT_EQ(filas(-12), (std::set<int>{20, 30}));
}

// The frame's own coordinates are labelled where its lines meet the frame's
// edge, in room the frame leaves inside the box: each meridian's label below
// it, each parallel's at both sides on its line, and a title over the frame
// naming them. A grid that lies straight in the frame runs through the labels;
// with one that curves the labels are the frame's (the title says which).
// The horizon view (labelled by its own graticule) gets none.
TEST_F(Esfera, RotulosDeLaRejillaEnElBordeDelMarco) {
    struct Caso {
        const char* nombre;
        std::uint8_t modo;
        const char* opciones;
        const char* meridiano;  // the label of the line at 90 degrees; "" for no labels
        bool recta;             // the grid drawn lies straight in the frame
        const char* titulo;     // the title's beginning
    };
    const Caso casos[] = {
        {"ascension recta", ModoAscensionRecta, "U", "6h", true, "Cielo de la carta: ascensión recta"},
        {"ascension recta invertida", ModoAscensionRecta, "UV", "6h", true, "Cielo de la carta: ascensión recta"},
        {"ecliptica", ModoEcliptica, "z", "90\xB0", true, "Cielo de la carta: longitud eclíptica"},
        {"ecliptica curva en ascension recta", ModoAscensionRecta, "z", "6h", false, "Cielo de la carta: ascensión recta"},
        {"ecuador curvo en la ecliptica", ModoEcliptica, "U", "90\xB0", false, "Cielo de la carta: longitud eclíptica"},
        {"horizonte", ModoHorizontal, "U", "", false, ""},
    };
    PuntosDibujados = "";  // the grid alone
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        OpcionesCarta.Modo = c.modo;
        grabador_.Llamadas.clear();
        TEntradaEsfera e = Entrada(c.opciones, 760, 420);
        const TEsfera s = PrepararEsfera(e);
        DibujarEsfera(e);
        const auto* rotulo = grabador_.BuscarTexto(c.meridiano);
        if (std::string(c.meridiano).empty()) {
            EXPECT_FALSE(s.RotulosRejilla);
            EXPECT_EQ(grabador_.BuscarTexto("+15\xB0"), nullptr);
            continue;
        }
        ASSERT_TRUE(s.RotulosRejilla);
        // The frame keeps its 2:1 shape and leaves room at both sides and below.
        EXPECT_EQ(s.Ancho, 2 * s.Alto);
        EXPECT_GT(s.X0, 0);
        EXPECT_LT(s.X0 + s.Ancho, 760);
        EXPECT_LT(s.Y0 + s.Alto, 420);
        ASSERT_NE(rotulo, nullptr);
        // Below the frame, centred on the meridian of 90 degrees.
        const int medio = rotulo->Args[0] + grabador_.TextWidth(c.meridiano) / 2;
        const int x90 = s.X0 + (c.opciones[1] == 'V' ? s.Ancho / 4 : 3 * s.Ancho / 4);
        EXPECT_NEAR(medio, x90, 2);
        EXPECT_GE(rotulo->Args[1], s.Y0 + s.Alto);
        bool linea = false;
        for (const auto* l : Lineas()) linea |= l->Desde.x == l->Args[0] && std::abs(l->Args[0] - x90) <= 1;
        if (c.recta) EXPECT_TRUE(linea);
        const LlamadaLienzo* titulo = nullptr;
        for (const auto& l : grabador_.Llamadas)
            if (l.Op == "TextOut" && l.Texto.rfind(Utf8A1252(c.titulo), 0) == 0) titulo = &l;
        ASSERT_NE(titulo, nullptr);
        EXPECT_LE(titulo->Args[1] + grabador_.AlturaFuente(titulo->Font), s.Y0);
        EXPECT_GE(titulo->Args[1], 0);
        // The parallel of +30 labelled left and right of the frame, on its line.
        int lados = 0;
        for (const auto& l : grabador_.Llamadas) {
            if (l.Op != "TextOut" || l.Texto != "+30\xB0") continue;
            ++lados;
            const int y = l.Args[1] + grabador_.AlturaFuente(l.Font) / 2;
            EXPECT_NEAR(y, s.Y0 + s.Alto / 3, 2);
            EXPECT_TRUE(l.Args[0] + grabador_.TextWidth(l.Texto) <= s.X0 || l.Args[0] >= s.X0 + s.Ancho);
        }
        EXPECT_EQ(lados, 2);
        EXPECT_TRUE(ComprobarTextosLegibles(grabador_, {0, 0, 760, 420}));
    }
    // Too small a box for labels: the frame fills it as before.
    OpcionesCarta.Modo = ModoAscensionRecta;
    TEntradaEsfera e = Entrada("U", 60, 30);
    const TEsfera s = PrepararEsfera(e);
    EXPECT_FALSE(s.RotulosRejilla);
    EXPECT_EQ(s.Ancho, 60);
}

TEST_F(Esfera, WaskugelNoDibujaYModosDeLectura) {
    AnadirLineaParametro("+", "waskugel");
    TEntradaEsfera e = Entrada("GUZ*");
    DibujarEsfera(e);
    EXPECT_TRUE(grabador_.Llamadas.empty());
    EXPECT_EQ(e.ModoRaton, "");
    VaciarParametros();

    struct Caso {
        std::uint8_t modo;
        const char* lectura;
    };
    for (const Caso& c : {Caso{ModoAscensionRecta, "ge"}, Caso{ModoEcliptica, "gz"}, Caso{ModoHorizontal, "gg"}}) {
        SCOPED_TRACE(c.lectura);
        OpcionesCarta = OpcionesCartaPorDefecto();
        OpcionesCarta.Modo = c.modo;
        OpcionesCarta.Sideral = 1;
        const TOpcionesCarta antes = OpcionesCarta;
        TEntradaEsfera e2 = Entrada("U");
        DibujarEsfera(e2);
        EXPECT_EQ(e2.ModoRaton, c.lectura);
        EXPECT_EQ(OpcionesCarta, antes);  // the option record is put back
    }
}

TEST_F(Esfera, RadioDelGloboSinImagenAun) {
    dispositivo_.EsPantalla = 1;
    OpcionesCarta.Modo = ModoAscensionRecta;
    ArmonicoActual = 1;
    struct Caso {
        int altoImagen;
        double radio;
    };
    for (const Caso& c : {Caso{0, 90.0}, Caso{450, 0.2}}) {
        SCOPED_TRACE(c.altoImagen);
        TEntradaEsfera e = Entrada("");
        e.AltoImagen = c.altoImagen;
        DibujarEsfera(e);
        EXPECT_TRUE(std::isfinite(LecturaMapa.RadioGlobo));
        EXPECT_DOUBLE_EQ(LecturaMapa.RadioGlobo, c.radio);
        EXPECT_DOUBLE_EQ(LecturaMapa.CentroGloboX, 180);
        EXPECT_DOUBLE_EQ(LecturaMapa.CentroGloboY, 90);
    }
}

// Values 7 and 1 are the western and eastern horizons: hour angle +H0 and -H0
// with cos H0 = -tan(latitude) tan(declination).
TEST_F(Esfera, CurvasHorariasEnElHorizonte) {
    OpcionesCarta.Modo = ModoAscensionRecta;
    TEntradaEsfera e = Entrada("");
    TEsfera s = PrepararEsfera(e);
    const double phi = carta_->Latitud * M_PI / 180, tsl = carta_->TiempoSidereoLocal();
    for (double k : {1.0, 7.0}) {
        grabador_.Llamadas.clear();
        DibujarCurvasHorarias(s, 0, 2, true, k);
        const auto discos = grabador_.Buscar("Ellipse");
        // One per declination -70..70: nearer the pole the curve would sweep along the map's edge.
        ASSERT_EQ(discos.size(), 141u);
        for (double dec : {-30.0, 0.0, 45.0}) {
            SCOPED_TRACE(k * 100 + dec);
            const double h0 = std::acos(-std::tan(phi) * std::tan(dec * M_PI / 180)) * 180 / M_PI;
            const double ar = NormalizarGrados(k == 7 ? tsl - h0 : tsl + h0);
            const auto* d = discos[std::size_t(dec + 70)];
            const double cx = (d->Args[0] + d->Args[2] - 1) / 2.0, cy = (d->Args[1] + d->Args[3] - 1) / 2.0;
            EXPECT_NEAR(cy, 90 - dec, 1.0);
            EXPECT_NEAR(cx, 360 - ar, 1.0);
        }
    }
}

TEST_F(Esfera, MarcadoresEnNegroConN) {
    OpcionesCarta.Modo = ModoAscensionRecta;
    PuntosDibujados = "elhvmjs";
    for (const char* opciones : {"", "n"}) {
        SCOPED_TRACE(opciones);
        grabador_.Llamadas.clear();
        TEntradaEsfera e = Entrada(opciones);
        DibujarEsfera(e);
        std::set<TColor> rellenos, glifos;
        for (const auto* c : grabador_.Buscar("Ellipse"))
            if ((c->Brush.Color & 0xFFFFFF) != 0xFFFFFF) rellenos.insert(c->Brush.Color);
        for (const auto* c : grabador_.Buscar("TextOut")) glifos.insert(c->Font.Color);
        ASSERT_FALSE(rellenos.empty());
        ASSERT_FALSE(glifos.empty());
        const std::set<TColor> negro{ColorDeDispositivo(0)};
        if (std::string(opciones) == "n") {
            EXPECT_EQ(rellenos, negro);
            EXPECT_EQ(glifos, negro);
        } else {
            EXPECT_GT(rellenos.size(), 3u);
        }
    }
}

TEST_F(Esfera, PoliedroConAristaSinQuinto) {
    // An octahedron: vertices on the axes, twelve edges; edge 3 has fifth integer 0.
    std::string pol = "6 OCTAEDRO\n90 0 1\n270 0 1\n0 0 1\n180 0 1\n0 90 1\n0 -90 1\n12\n";
    const int aristas[12][2] = {{1, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 3}, {2, 4},
                                {2, 5}, {2, 6}, {3, 5}, {3, 6}, {4, 5}, {4, 6}};
    for (int i = 0; i < 12; ++i)
        pol += std::to_string(aristas[i][0]) + " " + std::to_string(aristas[i][1]) + " 0 0 " + (i == 2 ? "0" : "1") +
               "\n";
    pol += "0\n";
    Escribir("octal7.pol", pol);
    OpcionesCarta.Modo = ModoAscensionRecta;
    // One body: no glyph steps aside with a leader, so every line drawn is the polyhedron's.
    PuntosDibujados = "e";
    const TColor azul = RGB(0, 0, 255), naranja = ColorDeDispositivo(ColorHsb(10, 1, 1));
    for (const char* lugar : {"Madrid", "Madrid /P1"}) {
        SCOPED_TRACE(lugar);
        grabador_.Llamadas.clear();
        registro_.Lugares[0].Lugar = lugar;
        TEntradaEsfera e = Entrada("");
        DibujarEsfera(e);
        std::set<TColor> colores;
        for (const auto* l : Lineas()) colores.insert(l->Pen.Color);
        if (std::string(lugar) == "Madrid")
            EXPECT_TRUE(Lineas().empty());
        else
            EXPECT_EQ(colores, (std::set<TColor>{ColorDeDispositivo(azul), naranja}));
    }
    // The orange edge runs from (90, 0) to the north pole: a vertical line at ecliptic longitude 90.
    TEntradaEsfera e = Entrada("");
    TEsfera s = PrepararEsfera(e);
    grabador_.Llamadas.clear();
    DibujarPoliedro(s, "no_esta.pol", azul, 0);
    EXPECT_TRUE(grabador_.Llamadas.empty());
    // The grid file is found whatever the case of its name.
    fs::rename("octal7.pol", "OCTAL7.POL");
    fs::remove("zil.pol");
    DibujarPoliedro(s, "octal7.pol", azul, 0);
    EXPECT_FALSE(Lineas().empty());
    EXPECT_FALSE(fs::exists("zil.pol"));  // read as the grid it is, not converted as a point list
}

// The shipped polyhedra ("/P1" is octal7.pol), drawn on the equatorial and on
// the ecliptic globe: every drawn piece lies on one edge's great circle,
// between its ends, within a degree. The edges are taken from the files' own
// equatorial vertices (turned by the obliquity for the ecliptic map), so no
// conversion of the program enters the reference. A vertex at a pole used to
// turn 180 degrees in the ecliptic round trip and bend the edges into
// S-curves; a piece laid across the map's seam lies on no edge either.
TEST_F(Esfera, AristasDeLosPoliedrosSobreSusCirculosMaximos) {
    using V3 = std::array<double, 3>;
    const double r = M_PI / 180;
    auto vector = [r](double ra, double dec) {
        return V3{std::cos(dec * r) * std::cos(ra * r), std::cos(dec * r) * std::sin(ra * r), std::sin(dec * r)};
    };
    auto punto = [](const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    auto cruz = [](const V3& a, const V3& b) {
        return V3{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    };
    auto angulo = [&](const V3& a, const V3& b) {
        const V3 c = cruz(a, b);
        return std::atan2(std::sqrt(punto(c, c)), punto(a, b)) / r;
    };
    const double e = OblicuidadVigente * r;
    auto aEcliptica = [e](const V3& v) {
        return V3{v[0], v[1] * std::cos(e) + v[2] * std::sin(e), v[2] * std::cos(e) - v[1] * std::sin(e)};
    };
    for (const bool ecliptica : {false, true})
    for (const char* archivo : {"octal7.pol", "cubo7.pol", "tetra7.pol"}) {
        SCOPED_TRACE(std::string(archivo) + (ecliptica ? " en el mapa ecliptico" : " en el mapa ecuatorial"));
        OpcionesCarta.Modo = ecliptica ? ModoEcliptica : ModoAscensionRecta;
        fs::copy_file(fs::path(CARTABEL_DATA_DIR) / "trabajo" / archivo, fs::current_path() / archivo,
                      fs::copy_options::overwrite_existing);
        std::istringstream f(LeerTodo(archivo));
        int n = 0, aristas = 0;
        std::string titulo, linea;
        f >> n;
        std::getline(f, titulo);
        ASSERT_NE(titulo.find("ecuatorial"), std::string::npos);
        std::vector<V3> vertices(n + 1);
        for (int i = 1; i <= n; ++i) {
            double ra, dec, radio;
            f >> ra >> dec >> radio;
            vertices[i] = ecliptica ? aEcliptica(vector(ra, dec)) : vector(ra, dec);
        }
        f >> aristas;
        std::vector<std::pair<V3, V3>> arcos;
        for (int i = 0; i < aristas; ++i) {
            int a, b, c, d, e;
            f >> a >> b >> c >> d >> e;
            arcos.push_back({vertices[a], vertices[b]});
        }
        ASSERT_GT(aristas, 0);

        TEntradaEsfera e = Entrada("", 720, 360);  // two pixels a degree
        TEsfera s = PrepararEsfera(e);
        grabador_.Llamadas.clear();
        DibujarPoliedro(s, archivo, RGB(0, 0, 255), 0);
        auto enEsfera = [&](int x, int y) {
            return vector(360.0 - (x - s.X0) * 360.0 / s.Ancho, 90.0 - (y - s.Y0) * 180.0 / s.Alto);
        };
        // Distance (degrees) of p from the arc a-b: off its circle, or past an end.
        auto distancia = [&](const V3& p, const std::pair<V3, V3>& arco) {
            V3 normal = cruz(arco.first, arco.second);
            const double m = std::sqrt(punto(normal, normal));
            const double fuera = std::asin(std::min(1.0, std::fabs(punto(p, normal)) / m)) / r;
            const double exceso = angulo(p, arco.first) + angulo(p, arco.second) - angulo(arco.first, arco.second);
            return std::max(fuera, exceso / 2);
        };
        std::vector<int> piezas(arcos.size(), 0);
        int malas = 0;
        double peor = 0;
        for (const auto* l : Lineas()) {
            const V3 a = enEsfera(l->Desde.x, l->Desde.y), b = enEsfera(l->Args[0], l->Args[1]);
            const V3 medio = enEsfera((l->Desde.x + l->Args[0]) / 2, (l->Desde.y + l->Args[1]) / 2);
            double mejor = 1e9;
            std::size_t cual = 0;
            for (std::size_t k = 0; k < arcos.size(); ++k) {
                const double d = std::max({distancia(a, arcos[k]), distancia(b, arcos[k]), distancia(medio, arcos[k])});
                if (d < mejor) {
                    mejor = d;
                    cual = k;
                }
            }
            peor = std::max(peor, mejor);
            if (mejor > 1.0 && ++malas <= 5)
                ADD_FAILURE() << "tramo (" << l->Desde.x << ", " << l->Desde.y << ") - (" << l->Args[0] << ", "
                              << l->Args[1] << ") a " << mejor << " grados de toda arista";
            ++piezas[cual];
        }
        EXPECT_EQ(malas, 0) << "peor " << peor;
        std::printf("%s: peor alejamiento %.3g grados en %zu tramos\n", archivo, peor, Lineas().size());
        // Every edge was drawn along most of its length (a degree a piece).
        for (std::size_t k = 0; k < arcos.size(); ++k)
            EXPECT_GT(piezas[k], 0.8 * angulo(arcos[k].first, arcos[k].second) - 4) << "arista " << k + 1;
    }
}

TEST_F(Esfera, TrayectoriasUnaLineaPorCuerpoYFecha) {
    OpcionesCarta.Modo = ModoAscensionRecta;
    PeriodoTransitos = "1/1/2000:1:62:hvemjNsunp";
    int calculables = 0;
    {
        TCarta c;
        c.FijarFechaNumeros(2000, 1, 1, 0, 0, 0, 0);
        for (char letra : std::string("hvemjNsunp")) {
            TPosicion p;
            if (c.PosicionConCodigo(OpcionesCartaPorDefecto(), std::string(1, letra), p)) ++calculables;
        }
    }
    ASSERT_GE(calculables, 9);
    TEntradaEsfera e = Entrada("Et");
    DibujarEsfera(e);
    const auto lineas = LineasDe(LeerTodo("zil.zil"));
    EXPECT_EQ(lineas.size(), std::size_t(63 * calculables));  // 62 steps: 63 dates
    std::set<std::string> dias;
    for (const auto& l : lineas) dias.insert(l.substr(0, 12));
    EXPECT_EQ(dias.size(), 63u);
    EXPECT_FALSE(Lineas().empty());  // joining lines every tenth date
}

TEST_F(Esfera, TrayectoriasConPasoNoPositivoSeRechazan) {
    OpcionesCarta.Modo = ModoAscensionRecta;
    for (const char* periodo : {"1/1/2000:0:62:hv", "1/1/2000:-1:62:hv"}) {
        SCOPED_TRACE(periodo);
        PeriodoTransitos = periodo;
        servicios_.Registro.clear();
        grabador_.Llamadas.clear();
        TEntradaEsfera e = Entrada("");
        TEsfera s = PrepararEsfera(e);
        EXPECT_FALSE(CalcularEfemeridesEsfera(s));
        EXPECT_EQ(servicios_.Registro.size(), 1u);
        EXPECT_TRUE(grabador_.Llamadas.empty());
        EXPECT_FALSE(fs::exists("zil.zil"));
    }
}

// Every file of the working folder with its bytes, temporaries included.
std::map<std::string, std::string> ContenidoCarpeta() {
    std::map<std::string, std::string> m;
    for (const auto& e : fs::directory_iterator(fs::current_path())) m[e.path().filename().string()] = LeerTodo(e.path());
    return m;
}

TEST_F(Esfera, TrayectoriasPasadasDelLimiteSeRechazanAntesDeDibujar) {
    OpcionesCarta.Modo = ModoAscensionRecta;
    Escribir("zil.zil", "lista anterior\r\n");
    const auto antes = ContenidoCarpeta();
    const struct {
        const char* periodo;
        const char* valor;
    } casos[] = {
        {"1/1/2000:0.0078125:524288:hv", "1048576"},  // 4096 days at 1/128 day, two bodies
        {"1/1/2000:1:199999:hvemjs", "1199994"},      // 199 999 steps of six bodies
        // A count that is not after the start spans one day: 2^20 steps of 2^-20 day.
        {"1/1/2000:0.00000095367431640625:-5:G", "1048576"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.periodo);
        PeriodoTransitos = c.periodo;
        grabador_.Llamadas.clear();
        TEntradaEsfera e = Entrada("*Et");
        try {
            DibujarEsfera(e);
            ADD_FAILURE() << "sin rechazo";
        } catch (const std::runtime_error& x) {
            EXPECT_EQ(std::string(x.what()), std::string("esfera: \"transitos= (n\xFAmero x cuerpos)\" vale ") + c.valor +
                                                 "; el m\xE1ximo es 1000000.");
        }
        EXPECT_TRUE(grabador_.Llamadas.empty());
        EXPECT_EQ(ContenidoCarpeta(), antes);  // neither "stars.zil" nor a new "zil.zil"
    }
}

// The bound counts the count as typed, not the dates drawn (one more).
TEST_F(Esfera, ElLimiteDeTrayectoriasCuentaLoEscrito) {
    const double inicio = 2451545.0;
    const struct {
        const char* periodo;
        bool rehusado;
    } casos[] = {
        {"1/1/1000:1:1000000:p", false},
        {"1/1/1000:1:333334:hvm", true},
        {"1/1/2000:1:500000:hv", false},
        {"1/1/2000:1:500001:hv", true},
        {"1/1/2000:0.000001:-1:G", false},  // one day of 10^6 steps
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.periodo);
        PeriodoTransitos = c.periodo;
        EXPECT_EQ(!RechazoTrayectoriasEsfera(inicio).empty(), c.rehusado) << RechazoTrayectoriasEsfera(inicio);
    }
    PeriodoTransitos = "1/1/1000:1:500001:hv";
    EXPECT_EQ(RechazoTrayectoriasEsfera(inicio),
              "esfera: \"transitos= (n\xFAmero x cuerpos)\" vale 1000002; el m\xE1ximo es 1000000.");
}

TEST_F(Esfera, CancelarTrayectoriasDejaEnteraLaListaAnterior) {
    OpcionesCarta.Modo = ModoAscensionRecta;
    PeriodoTransitos = "1/1/2000:1:99:hv";
    Escribir("zil.zil", "lista anterior\r\n");
    const auto antes = ContenidoCarpeta();
    TProgresoSustituto progreso(/*cancelarEn=*/50);
    TEntradaEsfera e = Entrada("");
    TEsfera s = PrepararEsfera(e);
    EXPECT_FALSE(CalcularEfemeridesEsfera(s));
    EXPECT_EQ(progreso.UltimaPosicion, 50);  // stopped at the date that reached the mark
    ASSERT_EQ(servicios_.Registro.size(), 1u);
    EXPECT_EQ(servicios_.Registro[0],
              "mensaje: esfera: c\xE1lculo cancelado; quedan completos los archivos escritos hasta ahora.");
    EXPECT_EQ(ContenidoCarpeta(), antes);
    // Half the discs were drawn: two bodies on each of the 50 dates reached.
    EXPECT_EQ(grabador_.Buscar("Ellipse").size(), 100u);
    // Not cancelled, the same run replaces the list whole.
    progreso.CancelarEn = -1;
    EXPECT_TRUE(CalcularEfemeridesEsfera(s));
    EXPECT_EQ(LineasDe(LeerTodo("zil.zil")).size(), 200u);
}

TEST_F(Esfera, EstrellasZilNombradasOBrillantes) {
    fs::copy_file(fs::path(CARTABEL_DATA_DIR) / "trabajo" / "yalestar.nov", fs::current_path() / "yalestar.nov");
    // Counted from the catalogue's columns: radians in 1-8 and 9-17, magnitude
    // in hundredths in 18-22, name in 104-119.
    std::size_t esperadas = 0;
    for (const std::string& l : LineasDe(LeerTodo("yalestar.nov"))) {
        auto col = [&](std::size_t a, std::size_t b) { return l.size() >= a ? l.substr(a - 1, b - a + 1) : ""; };
        char* fin = nullptr;
        const std::string a = col(1, 8), d = col(9, 17);
        std::strtod(a.c_str(), &fin);
        if (fin == a.c_str()) continue;
        std::strtod(d.c_str(), &fin);
        if (fin == d.c_str()) continue;
        const double mag = std::atoi(col(18, 22).c_str()) / 100.0;
        const std::string nombre = col(104, 119);
        const bool conNombre = nombre.find_first_not_of(' ') != std::string::npos;
        if (conNombre || mag <= 2.5) ++esperadas;
    }
    ASSERT_GT(esperadas, 20u);
    OpcionesCarta.Modo = ModoAscensionRecta;
    TEntradaEsfera e = Entrada("*");
    DibujarEsfera(e);
    const auto lineas = LineasDe(LeerTodo("stars.zil"));
    EXPECT_EQ(lineas.size(), esperadas);
    EXPECT_GT(grabador_.Buscar("Ellipse").size(), 1000u);
    for (const auto& l : lineas) EXPECT_EQ(l.substr(l.size() - 5), ";2000");

    // No catalogue: no stars and an empty list.
    fs::remove("yalestar.nov");
    TEntradaEsfera e2 = Entrada("*");
    DibujarEsfera(e2);
    EXPECT_TRUE(LineasDe(LeerTodo("stars.zil")).empty());
}

// A harmonic in the millions must not multiply the work without bound.
TEST_F(Esfera, ArmonicoEnormeTermina) {
    PuntosDibujados = "e";
    AnadirLineaParametro("+", "OldPlanetStyle rotular");
    struct Caso {
        const char* nombre;
        std::uint8_t modo;
        std::string opciones;
        std::size_t maximo;  // drawing calls allowed
    };
    const Caso casos[] = {
        // 300 circles of 240 pieces, a move and a line each.
        {"circulos aleatorios", ModoAscensionRecta, "R", 2 * 300 * 240 + 10000},
        // Four circles of 360 degrees at 300 steps a degree.
        {"pasos por grado en el horizonte", ModoHorizontal, "AY", 4 * 2 * 360 * 300 + 10000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        OpcionesCarta.Modo = c.modo;
        ArmonicoActual = 5e7;
        grabador_.Llamadas.clear();
        TEntradaEsfera e = Entrada(c.opciones, 400, 200);
        DibujarEsfera(e);
        EXPECT_LT(grabador_.Llamadas.size(), c.maximo);
        // Three labelled circles, 300 labels each, a glyph and a text per label.
        EXPECT_LT(grabador_.Buscar("TextOut").size(), 3u * 300u * 3u + 50u);
    }
}

// The globe in its three views, for a person to look at.
TEST_F(Esfera, ImagenesDeLasTresVistas) {
    // The shipped octahedron ("/P1"), whose vertices are equatorial.
    for (const char* n : {"XCOSTAS.GGR", "XFRONTER.GGR", "yalestar.nov", "octal7.pol"})
        fs::copy_file(fs::path(CARTABEL_DATA_DIR) / "trabajo" / n, fs::current_path() / n);
    registro_.Lugares[0].Lugar = "Madrid /P1";
    CarpetaDatos = fs::current_path().string();
    PuntosDibujados = "elhvmjs";
    PeriodoTransitos = "1/1/2000:1:62:hvemjNsunp";
    DivisionesCirculo = 12;
    AsegurarAplicacionQt();
    struct Vista {
        const char* archivo;
        std::uint8_t modo;
        const char* opciones;
        double armonico;
        int ancho = 1000, alto = 520;  // the picture; the box leaves 10 pixels round it
    };
    // The star map in a larger picture: the stars' discs keep their size on the
    // paper, so at 1000 pixels they cover the coasts.
    const Vista vistas[] = {
        {"esfera_ascension.png", ModoAscensionRecta, "GUZ*A", 1.0, 1600, 840},
        {"esfera_ascension_trayectorias.png", ModoAscensionRecta, "GUEtCm", 1.0},
        {"esfera_ecliptica.png", ModoEcliptica, "GzZ*EN", 1.0, 1600, 840},
        {"esfera_horizonte.png", ModoHorizontal, "GU*AY", 2.0},
    };
    for (const Vista& v : vistas) {
        SCOPED_TRACE(v.archivo);
        auto imagen = CrearLienzoImagen(v.ancho, v.alto, 96);
        ASSERT_NE(imagen, nullptr);
        TDispositivo bitmap;
        PrepararDispositivoMapaBits(bitmap, *imagen, v.ancho, v.alto, 96);
        LienzoGrabadorCopia copia(*imagen);
        bitmap.Lienzo = &copia;
        bitmap.ModoColor = 2;
        OpcionesCarta.Modo = v.modo;
        ArmonicoActual = v.armonico;
        TEntradaEsfera e = Entrada(v.opciones, v.ancho - 20, v.alto - 20);
        e.X0 = e.Y0 = 10;
        e.XMin = e.YMin = 10;
        e.XMax = v.ancho - 10;
        e.YMax = v.alto - 10;
        e.Dispositivo = &bitmap;
        DibujarEsfera(e);
        // Still open, allowed by name: the glyph rows' font boxes at the right edge,
        // a marker circle 2 px past the left edge of the ecliptic map, and on the
        // horizon view graticule labels turned along their lines past the edge.
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {10, 10, v.ancho - 10, v.alto - 10},
                                            Holguras{{"Q", "S", "T", " 45:00 W", " 0:00 E", " 30:00 E"}, {"Ellipse"}}));
        if (v.modo == ModoHorizontal) {
            // The graticule labels are turned along their lines (which the check
            // above does not compare); no body glyph may sit on one.
            std::vector<std::pair<TRect, std::string>> rotulos, glifos;
            for (std::size_t i = 0; i < copia.Llamadas.size(); ++i) {
                const LlamadaLienzo& l = copia.Llamadas[i];
                if (l.Op != "TextOut" || !copia.Medidas.count(i)) continue;
                const auto& md = copia.Medidas.at(i);
                const double a = l.Font.Escapamiento * M_PI / 1800.0, ca = std::cos(a), sa = std::sin(a);
                TRect c{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
                for (const auto& [dx, dy] : {std::pair{md.Izquierda, 0}, {md.Izquierda + md.Ancho, 0},
                                             {md.Izquierda, md.Alto}, {md.Izquierda + md.Ancho, md.Alto}}) {
                    const int x = l.Args[0] + int(std::lround(dx * ca + dy * sa));
                    const int y = l.Args[1] + int(std::lround(-dx * sa + dy * ca));
                    c = {std::min(c.Left, x), std::min(c.Top, y), std::max(c.Right, x), std::max(c.Bottom, y)};
                }
                const bool rotulo = l.Texto.find(':') != std::string::npos && l.Texto.size() > 4 &&
                                    std::string("NSEW").find(l.Texto[l.Texto.size() - 2]) != std::string::npos;
                if (rotulo)
                    rotulos.push_back({c, l.Texto});
                else if (l.Font.Nombre == FuenteSimbolosActual())
                    glifos.push_back({c, l.Texto});
            }
            EXPECT_GT(rotulos.size(), 5u);
            EXPECT_GT(glifos.size(), 5u);
            for (const auto& [r, t] : rotulos)
                for (const auto& [g, glifo] : glifos)
                    EXPECT_FALSE(std::min(r.Right, g.Right) - std::max(r.Left, g.Left) > 1 &&
                                 std::min(r.Bottom, g.Bottom) - std::max(r.Top, g.Top) > 1)
                        << "glifo \"" << glifo << "\" en (" << g.Left << "," << g.Top << ") sobre el rotulo \"" << t
                        << "\"";
        }
        EXPECT_TRUE(
            imagen->GuardarPNG((fs::path(CarpetaEjecutable()).parent_path().parent_path() / v.archivo).string()));
    }
}

// Principal points (those of the secondary set) get circles and glyph copies;
// other points only their markers and glyphs.
TEST_F(Esfera, SoloLosPuntosPrincipalesLlevanCirculos) {
    OpcionesCarta.Modo = ModoAscensionRecta;
    DominiosArmonicos = "elhvmjs";
    struct Caso {
        const char* puntos;
        bool circulos;
    };
    for (const Caso& c : {Caso{"un", false}, Caso{"jm", true}}) {
        SCOPED_TRACE(c.puntos);
        PuntosDibujados = c.puntos;
        grabador_.Llamadas.clear();
        TEntradaEsfera e = Entrada("AY");
        DibujarEsfera(e);
        const auto glifos = grabador_.Buscar("TextOut").size();
        if (c.circulos) {
            EXPECT_GT(Lineas().size(), 100u);
            EXPECT_GE(glifos, 6u);  // each glyph at the point, the top edge and the bottom edge
        } else {
            EXPECT_TRUE(Lineas().empty());
            EXPECT_EQ(glifos, 2u);
            EXPECT_EQ(grabador_.Buscar("Ellipse").size(), 4u);  // a white and a coloured disc each
        }
    }
}

// No track runs along the map's top or bottom edge: hour curves stop 70
// degrees from the frame's pole, and no piece of a grid line (the meridians
// of right ascension 90 and 270 pass through the ecliptic pole) sweeps across
// within 10 degrees of it, in the ecliptic view and in the plain view.
TEST_F(Esfera, CurvasHorariasNoCorrenPorElBorde) {
    PuntosDibujados = "elhvmjs";
    DominiosArmonicos = "elhvmjs";
    for (std::uint8_t modo : {ModoEcliptica, ModoAscensionRecta}) {
        SCOPED_TRACE(int(modo));
        OpcionesCarta.Modo = modo;
        grabador_.Llamadas.clear();
        TEntradaEsfera e = Entrada("HUz", 360, 180);
        DibujarEsfera(e);
        const int borde = 10;  // pixels: 10 degrees of latitude at one pixel a degree
        int trazos = 0;
        for (const auto* l : Lineas()) {
            ++trazos;
            const bool cerca = std::min(l->Desde.y, l->Args[1]) < borde || std::max(l->Desde.y, l->Args[1]) > 180 - borde;
            EXPECT_FALSE(cerca && std::abs(l->Args[0] - l->Desde.x) > std::abs(l->Args[1] - l->Desde.y))
                << l->Desde.x << "," << l->Desde.y << " - " << l->Args[0] << "," << l->Args[1];
        }
        EXPECT_GT(trazos, 100);
        for (const auto* d : grabador_.Buscar("Ellipse")) {
            const int y = (d->Args[1] + d->Args[3]) / 2;
            EXPECT_GE(y, borde - 1);
            EXPECT_LE(y, 180 - borde + 1);
        }
    }
}

// The flat map's key names what each colour of its lines is, as the options
// draw them: under the longitude labels, inside the box, its words legible and
// clear of every other text, each after a stretch of its line in its colour
// (the bodies' house curves after dots). The horizon disc and a box too small
// for it go without; on a page twice as large it takes twice the room.
TEST_F(Esfera, LaClaveNombraLosColoresDeLasLineas) {
    const std::string ecuador = "eclíptica y ecuador"_cp, banda = "banda zodiacal (±15°, cada 5°)"_cp,
                      ecuatorial = "ascensión recta y declinación (cada 15°)"_cp,
                      ecliptica = "longitud y latitud eclípticas (cada 15°)"_cp,
                      angulos = "horizonte y meridiano (cúspides 1, 4, 7, 10)"_cp, bajo = "cúspides 2, 3, 5, 6"_cp,
                      sobre = "cúspides 8, 9, 11, 12"_cp, cuerpos = "casa de cada cuerpo (color de su glifo)"_cp,
                      soloEcliptica = "eclíptica"_cp;
    struct Caso {
        const char* nombre;
        std::uint8_t modo;
        const char* opciones;
        std::vector<std::string> clave;
        std::vector<TColor> colores;  // each entry's line; 0xFFFFFFFF for dots
    };
    const TColor puntos = 0xFFFFFFFF;
    const Caso casos[] = {
        {"pagina del globo", ModoEcliptica, "ZUh", {ecuador, banda, ecuatorial, angulos, bajo, sobre, cuerpos},
         {0, ColorHsb(240, 0.8, 1), ColorHsb(180, 0, 0.7), 0, ColorHsb(240, 1, 1), ColorHsb(300, 1, 1), puntos}},
        {"ascension recta", ModoAscensionRecta, "zZ", {ecuador, banda, ecliptica},
         {0, ColorHsb(180, 1, 1), ColorHsb(180, 1, 1)}},
        {"sin ecuador", ModoAscensionRecta, "UZQ", {soloEcliptica, banda}, {0, ColorHsb(240, 0.8, 1)}},
        {"rejilla propia", ModoEcliptica, "z", {}, {}},
        {"horizonte", ModoHorizontal, "ZUh", {}, {}},
    };
    PuntosDibujados = "elhvmjs";
    DominiosArmonicos = "elhvmjs";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        OpcionesCarta.Modo = c.modo;
        grabador_.Llamadas.clear();
        TEntradaEsfera e = Entrada(c.opciones, 900, 480);
        const TEsfera s = PrepararEsfera(e);
        DibujarEsfera(e);
        std::vector<std::string> vistas;
        for (const std::string& t : {ecuador, soloEcliptica, banda, ecuatorial, ecliptica, angulos, bajo, sobre, cuerpos})
            if (grabador_.BuscarTexto(t)) vistas.push_back(t);
        std::vector<std::string> esperadas = c.clave;
        std::sort(esperadas.begin(), esperadas.end());
        std::sort(vistas.begin(), vistas.end());
        EXPECT_EQ(vistas, esperadas);
        EXPECT_EQ(int(ClaveEsfera(s).size()), c.modo == ModoHorizontal ? 0 : int(c.clave.size()));
        if (c.clave.empty()) continue;
        const auto* rotulo = grabador_.BuscarTexto("0\xB0");
        ASSERT_NE(rotulo, nullptr);
        for (std::size_t k = 0; k < c.clave.size(); ++k) {
            SCOPED_TRACE(A1252Utf8(c.clave[k]));
            const LlamadaLienzo* t = grabador_.BuscarTexto(c.clave[k]);
            ASSERT_NE(t, nullptr);
            EXPECT_GE(t->Args[1], rotulo->Args[1] + grabador_.AlturaFuente(rotulo->Font));
            EXPECT_LE(t->Args[1] + grabador_.AlturaFuente(t->Font), 480);
            // Its sample just before it, on its line, in its colour.
            const std::size_t i = std::size_t(t - grabador_.Llamadas.data());
            ASSERT_GT(i, 0u);
            const LlamadaLienzo& antes = grabador_.Llamadas[i - 1];
            EXPECT_LT(antes.Args[0], t->Args[0]);
            EXPECT_GT(antes.Args[1], t->Args[1]);
            EXPECT_LT(antes.Args[1], t->Args[1] + grabador_.AlturaFuente(t->Font));
            if (c.colores[k] == puntos) {
                EXPECT_EQ(antes.Op, "Ellipse");
            } else {
                EXPECT_EQ(antes.Op, "LineTo");
                EXPECT_EQ(antes.Pen.Color & 0xFFFFFF, ColorDeDispositivo(c.colores[k]) & 0xFFFFFF);
            }
        }
        EXPECT_TRUE(ComprobarTextosLegibles(grabador_, {0, 0, 900, 480}));
    }

    // Twice the page, twice the key's line step.
    auto paso = [&](int lado) {
        OpcionesCarta.Modo = ModoEcliptica;
        dispositivo_.Ancho = dispositivo_.Alto = lado;
        dispositivo_.PuntosPulgadaX = dispositivo_.PuntosPulgadaY = 96 * lado / 1000;
        DispositivoActual = dispositivo_;
        TEntradaEsfera e = Entrada("ZUh", 900 * lado / 1000, 480 * lado / 1000);
        return PrepararEsfera(e).PasoClave;
    };
    const int mil = paso(1000), dosMil = paso(2000);
    EXPECT_GT(mil, 0);
    EXPECT_NEAR(dosMil, 2 * mil, 1);
    // Too small a box: the labels without the key.
    dispositivo_.Ancho = dispositivo_.Alto = 0;
    dispositivo_.PuntosPulgadaX = dispositivo_.PuntosPulgadaY = 96;
    DispositivoActual = dispositivo_;
    TEntradaEsfera e = Entrada("ZUh", 360, 180);
    const TEsfera s = PrepararEsfera(e);
    EXPECT_EQ(s.ColumnasClave, 0);
}

// The key names every kind of line the options and the record draw, in the lines' own colours: the
// record's polyhedron in blue (its edges drawn under the ecliptic and the equator, which the key
// shows black), the planets' orbit circles and the trails in the colours of the bodies' glyphs, as
// its words say: one stroke or dot per body, each in the colour its glyph has on the map (Mercury's
// orbit was orange beside a crimson glyph, Saturn's olive beside a navy one). A record with no
// polyhedron gets no key for one.
TEST_F(Esfera, LaClaveNombraElPoliedroLasOrbitasYLasTrayectorias) {
    fs::copy_file(fs::path(CARTABEL_DATA_DIR) / "trabajo" / "octal7.pol", fs::current_path() / "octal7.pol",
                  fs::copy_options::overwrite_existing);
    OpcionesCarta.Modo = ModoEcliptica;
    PuntosDibujados = DominiosArmonicos = "elhvmjs";
    PeriodoTransitos = "1/1/2000:10:5:hv";
    const std::string poliedro = "aristas del poliedro octal7.pol", orbitas = "órbita de cada planeta"_cp,
                      trayectorias = "trayectoria de cada cuerpo"_cp;
    auto texto = [&](const std::string& comienzo) -> const LlamadaLienzo* {
        for (const auto* t : grabador_.Buscar("TextOut"))
            if (t->Texto.rfind(comienzo, 0) == 0) return t;
        return nullptr;
    };
    for (const char* lugar : {"Madrid", "Madrid /P1"}) {
        SCOPED_TRACE(lugar);
        const bool conPoliedro = std::string(lugar) != "Madrid";
        registro_.Lugares[0].Lugar = lugar;
        grabador_.Llamadas.clear();
        TEntradaEsfera e = Entrada("ZNE", 900, 480);
        DibujarEsfera(e);
        // Each entry after its sample: one stroke (orbits) or dot (trails) per body, in the order of
        // the bodies it names, each in the colour of that body's glyph on the map.
        for (const std::string& t : {orbitas, trayectorias}) {
            const LlamadaLienzo* c = texto(t);
            ASSERT_NE(c, nullptr) << A1252Utf8(t);
        }
        const auto& ll = grabador_.Llamadas;
        const std::size_t io = std::size_t(texto(orbitas) - ll.data()), it = std::size_t(texto(trayectorias) - ll.data());
        auto colorDelGlifo = [&](char letra) -> std::optional<TColor> {
            LienzoGrabador g;
            g.Font.Nombre = FuenteSimbolosActual();
            int sa = 0, sh = 0;
            DibujarGlifos(std::string(1, letra), 0, 0, 0, -1, sa, sh, g);
            std::string glifo;
            for (const auto* t : g.Buscar("TextOut"))
                if (t->Texto != " ") glifo = t->Texto;
            for (std::size_t k = 0; k < ll.size(); ++k)  // the key writes no glyph
                if (ll[k].Op == "TextOut" && ll[k].Font.Nombre == FuenteSimbolosActual() && ll[k].Texto == glifo)
                    return ll[k].Font.Color & 0xFFFFFF;
            return std::nullopt;
        };
        auto muestra = [&](std::size_t i, const char* op, const std::string& cuerpos) {
            std::vector<TColor> colores;  // the sample's calls just before its words, in drawing order
            for (std::size_t k = i; k-- > 0 && (ll[k].Op == op || ll[k].Op == "MoveTo");)
                if (ll[k].Op == op) colores.insert(colores.begin(), ll[k].Pen.Color & 0xFFFFFF);
            ASSERT_GE(colores.size(), cuerpos.size()) << op;
            for (std::size_t n = 0; n < colores.size(); ++n) {
                const char letra = cuerpos[n % cuerpos.size()];
                const auto glifo = colorDelGlifo(letra);
                ASSERT_TRUE(glifo) << "no glyph of " << letra << " on the map";
                EXPECT_EQ(colores[n], *glifo) << op << " " << n << " of the sample, body " << letra;
            }
        };
        muestra(io, "LineTo", "hvmjs");
        muestra(it, "Ellipse", "hvemj");
        const LlamadaLienzo* p = texto(poliedro);
        EXPECT_EQ(p != nullptr, conPoliedro);
        if (!p) continue;
        const std::size_t ip = std::size_t(p - grabador_.Llamadas.data());
        const TColor azul = ColorDeDispositivo(RGB(0, 0, 255)) & 0xFFFFFF;
        EXPECT_EQ(grabador_.Llamadas[ip - 1].Op, "LineTo");
        EXPECT_EQ(grabador_.Llamadas[ip - 1].Pen.Color & 0xFFFFFF, azul);
        // The blue edges come before the black ecliptic and equator, which lie over them.
        std::size_t ultimaAzul = 0, primeraNegra = grabador_.Llamadas.size();
        for (std::size_t k = 0; k < grabador_.Llamadas.size(); ++k) {
            const LlamadaLienzo& c = grabador_.Llamadas[k];
            if (c.Op != "LineTo" || c.Args[1] > p->Args[1] - 20) continue;  // the map's strokes, not the key's
            if ((c.Pen.Color & 0xFFFFFF) == azul) ultimaAzul = k;
            if ((c.Pen.Color & 0xFFFFFF) == 0) primeraNegra = std::min(primeraNegra, k);
        }
        EXPECT_GT(ultimaAzul, 0u);
        EXPECT_LT(ultimaAzul, primeraNegra);
    }
}

// The glyphs of points close together step clear of one another, at the
// points and in the copies along the frame's edges: no two glyph texts
// overlap (spring 2000: Saturn and Jupiter 6 degrees apart, the Sun, Mercury
// and Venus within 20 degrees), on a map of three quarters of a degree a pixel.
TEST_F(Esfera, GlifosDePuntosCercanosNoSeMontan) {
    OpcionesCarta.Modo = ModoAscensionRecta;
    PuntosDibujados = "elhvmjsunp";
    DominiosArmonicos = "elhvmjsunp";
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(500, 260, 96);
    ASSERT_NE(imagen, nullptr);
    LienzoGrabadorCopia copia(*imagen);
    TDispositivo bitmap;
    PrepararDispositivoMapaBits(bitmap, *imagen, 500, 260, 96);
    bitmap.Lienzo = &copia;
    bitmap.ReferenciaX = bitmap.ReferenciaY = 96;
    TEntradaEsfera e = Entrada("", 480, 240);
    e.X0 = e.Y0 = e.XMin = e.YMin = 10;
    e.XMax = 490;
    e.YMax = 250;
    e.Dispositivo = &bitmap;
    DibujarEsfera(e);
    std::vector<std::pair<TRect, std::string>> glifos;
    for (std::size_t i = 0; i < copia.Llamadas.size(); ++i) {
        const LlamadaLienzo& l = copia.Llamadas[i];
        if (l.Op != "TextOut" || !copia.Medidas.count(i) || l.Font.Nombre != FuenteSimbolosActual()) continue;
        const auto& md = copia.Medidas.at(i);
        glifos.push_back({{l.Args[0] + md.Izquierda, l.Args[1], l.Args[0] + md.Izquierda + md.Ancho, l.Args[1] + md.Alto},
                          l.Texto});
    }
    ASSERT_EQ(glifos.size(), 30u);  // ten points, each at its place and at the top and bottom edges
    for (std::size_t a = 0; a < glifos.size(); ++a)
        for (std::size_t b = a + 1; b < glifos.size(); ++b) {
            const TRect& p = glifos[a].first;
            const TRect& q = glifos[b].first;
            const int ancho = std::min(p.Right, q.Right) - std::max(p.Left, q.Left);
            const int alto = std::min(p.Bottom, q.Bottom) - std::max(p.Top, q.Top);
            EXPECT_FALSE(ancho > 1 && alto > 1) << glifos[a].second << " y " << glifos[b].second;
        }
}

// Whatever the moment, no body's glyph covers a label of the grid round the frame: a glyph at the
// frame's side hid the "+" of "+15°". Seeded moments from 1700 to 2100, the plain and the ecliptic map.
TEST_F(Esfera, GlifosLibresDeLosRotulosConCualquierMomento) {
    PuntosDibujados = "elhvmjsunp";
    DominiosArmonicos = "elhvmjsunp";
    AsegurarAplicacionQt();
    std::uint64_t x = 20261217;
    auto azar = [&x](int a, int b) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        return a + int(x % std::uint64_t(b - a + 1));
    };
    for (int n = 0; n < 60; ++n) {
        const int anio = azar(1700, 2100), mes = azar(1, 12), dia = azar(1, 28), hora = azar(0, 23);
        OpcionesCarta.Modo = n % 2 ? ModoEcliptica : ModoAscensionRecta;
        SCOPED_TRACE(testing::Message() << dia << "/" << mes << "/" << anio << " " << hora << " h, mode "
                                        << OpcionesCarta.Modo);
        carta_->FijarFechaNumeros(anio, mes, dia, hora, 0, 0, 0);
        auto imagen = CrearLienzoImagen(600, 340, 96);
        ASSERT_NE(imagen, nullptr);
        LienzoGrabadorCopia copia(*imagen);
        TDispositivo bitmap;
        PrepararDispositivoMapaBits(bitmap, *imagen, 600, 340, 96);
        bitmap.Lienzo = &copia;
        bitmap.ReferenciaX = bitmap.ReferenciaY = 96;
        TEntradaEsfera e = Entrada("ZU", 580, 320);
        e.X0 = e.Y0 = e.XMin = e.YMin = 10;
        e.XMax = 590;
        e.YMax = 330;
        e.Dispositivo = &bitmap;
        DibujarEsfera(e);
        std::vector<std::pair<TRect, std::string>> glifos, rotulos;
        for (std::size_t i = 0; i < copia.Llamadas.size(); ++i) {
            const LlamadaLienzo& l = copia.Llamadas[i];
            if (l.Op != "TextOut" || !copia.Medidas.count(i) || l.Font.Escapamiento != 0) continue;
            const auto& md = copia.Medidas.at(i);
            if (md.Ancho == 0) continue;
            const TRect r{l.Args[0] + md.Izquierda, l.Args[1], l.Args[0] + md.Izquierda + md.Ancho, l.Args[1] + md.Alto};
            (l.Font.Nombre == FuenteSimbolosActual() ? glifos : rotulos).push_back({r, l.Texto});
        }
        ASSERT_FALSE(glifos.empty());
        ASSERT_GE(rotulos.size(), 10u);
        for (const auto& [g, cg] : glifos)
            for (const auto& [r, cr] : rotulos) {
                const int ancho = std::min(g.Right, r.Right) - std::max(g.Left, r.Left);
                const int alto = std::min(g.Bottom, r.Bottom) - std::max(g.Top, r.Top);
                EXPECT_FALSE(ancho > 1 && alto > 1) << "glyph " << cg << " over \"" << A1252Utf8(cr) << "\"";
            }
    }
}

// "prim" in field 5: an arrow from each point to its directed place.
TEST_F(Esfera, FlechasDeDireccionesPrimarias) {
    OpcionesCarta.Modo = ModoAscensionRecta;
    PuntosDibujados = "un";
    for (const char* campo5 : {"", "prim"}) {
        SCOPED_TRACE(campo5);
        grabador_.Llamadas.clear();
        TEntradaEsfera e = Entrada("");
        e.Campo5 = campo5;
        e.Edad = 20;
        DibujarEsfera(e);
        if (std::string(campo5).empty())
            EXPECT_TRUE(Lineas().empty());
        else
            EXPECT_FALSE(Lineas().empty());
    }
}

// A piece of an hour curve or border that crosses the 0/360 seam is halved
// down to short pieces; none of them may be laid across the whole map.
TEST_F(Esfera, TramoQueCruzaLaCosturaNoAtraviesaElMapa) {
    OpcionesCarta.Modo = ModoAscensionRecta;
    TEntradaEsfera e = Entrada("");
    TEsfera s = PrepararEsfera(e);
    TrazarTramoEsfera(s, 350, 0, 10, 0);
    TrazarTramoEsfera(s, 100, 0, 120, 10);
    ASSERT_FALSE(Lineas().empty());
    for (const auto* l : Lineas()) EXPECT_LE(std::abs(l->Args[0] - l->Desde.x), 30) << l->Desde.x;
}

// Drawn from the program's start size factors (glyphs and texts at 0.75 x 0.75) the element's texts
// and glyphs still read, at 9 pixels or more on a 96-dot page; the sign glyphs stand over every track
// and circle, and each body's glyph on a white ground of its own, so no line strikes either.
TEST_F(Esfera, GlifosLegiblesYSobreLosTrazos) {
    OpcionesCarta.Modo = ModoEcliptica;
    PuntosDibujados = "elhvmjsYy";  // with two points written as letters, at 0.6 of the glyph font
    DominiosArmonicos = "elhvmjs";
    TEntradaEsfera e = Entrada("ZUh", 760, 420);
    e.EscalaGlifos = e.EscalaTexto = 0.5625;
    DibujarEsfera(e);
    std::size_t ultimaLinea = 0, primerSigno = grabador_.Llamadas.size();
    int cuerpos = 0;
    for (std::size_t i = 0; i < grabador_.Llamadas.size(); ++i) {
        const LlamadaLienzo& l = grabador_.Llamadas[i];
        if (l.Op == "LineTo") ultimaLinea = i;
        if (l.Op != "TextOut") continue;
        EXPECT_GE(grabador_.AlturaFuente(l.Font), 9) << l.Texto;
        if (l.Font.Nombre == "Wingdings") primerSigno = std::min(primerSigno, i);
        if (l.Font.Nombre == "Wingdings" || l.Font.Nombre == "Arial") continue;
        // A body's glyph: a white ground of its own was laid before it, round the text's place, and
        // after that ground only the other grounds, the leaders and the glyphs.
        ++cuerpos;
        const LlamadaLienzo* fondo = nullptr;
        std::size_t k = i;
        while (k-- > 0 && !fondo) {
            const LlamadaLienzo& c = grabador_.Llamadas[k];
            if (c.Op == "FillRect" && c.Args[0] <= l.Args[0] + grabador_.TextWidth(l.Texto) && c.Args[2] >= l.Args[0] &&
                c.Args[1] <= l.Args[1] + grabador_.TextHeight(l.Texto) && c.Args[3] >= l.Args[1])
                fondo = &c;
        }
        ASSERT_NE(fondo, nullptr) << l.Texto;
        EXPECT_EQ(fondo->Brush.Color & 0xFFFFFF, 0xFFFFFFu);
        for (std::size_t j = k + 1; j < i; ++j) {
            const std::string& op = grabador_.Llamadas[j].Op;
            EXPECT_TRUE(op == "FillRect" || op == "TextOut" || op == "MoveTo" || op == "LineTo") << op << " over " << l.Texto;
        }
    }
    EXPECT_GE(cuerpos, 7);
    EXPECT_NE(grabador_.BuscarTexto("Pr"), nullptr);
    ASSERT_LT(primerSigno, grabador_.Llamadas.size());
    EXPECT_LT(ultimaLinea, primerSigno) << "a track drawn over the sign glyphs";
}

namespace {

// The box a recorded call inks, by the recorder's metrics; none for the pen's moves.
bool CajaDe(const LienzoGrabador& g, const LlamadaLienzo& c, TRect& r) {
    const auto& a = c.Args;
    if (c.Op == "TextOut") {
        const int h = g.AlturaFuente(c.Font);
        r = {a[0], a[1], a[0] + (6 * h * int(c.Texto.size()) + 5) / 10, a[1] + h};
    } else if (c.Op == "Ellipse" || c.Op == "Rectangle" || c.Op == "FillRect") {
        r = {std::min(a[0], a[2]), std::min(a[1], a[3]), std::max(a[0], a[2]), std::max(a[1], a[3])};
    } else if (c.Op == "Polyline" || c.Op == "Polygon") {
        r = {a[0], a[1], a[0] + 1, a[1] + 1};
        for (std::size_t i = 0; i + 1 < a.size(); i += 2)
            r = {std::min(r.Left, a[i]), std::min(r.Top, a[i + 1]), std::max(r.Right, a[i] + 1),
                 std::max(r.Bottom, a[i + 1] + 1)};
    } else {
        return false;
    }
    return true;
}

}  // namespace

// The bodies' glyphs go on last, after the hour tracks, the zodiac band and the trails ("E", drawn
// after the markers): each on a white ground laid just before it that covers its box, and nothing
// drawn after it reaches into that box. Spring 2000 crowds Saturn, Jupiter, the Sun, Mercury and
// Venus, so glyphs step off their places: every one that does is joined to its body's marker by a
// line in its colour from the marker's rim to the glyph's edge.
TEST_F(Esfera, GlifosDeCuerposSobreLasTrayectoriasYUnidosASuMarca) {
    OpcionesCarta.Modo = ModoAscensionRecta;
    PuntosDibujados = "elhvmjsunp";
    DominiosArmonicos = "elhvmjsunp";
    PeriodoTransitos = "1/3/2000:1:40:lhvemjsun";
    TEntradaEsfera e = Entrada("hE", 480, 240);
    e.X0 = e.Y0 = e.XMin = e.YMin = 10;
    e.XMax = 490;
    e.YMax = 250;
    DibujarEsfera(e);
    const auto& ll = grabador_.Llamadas;

    // The markers: a white disc and the body's coloured disc on it.
    struct Marca {
        int x, y, r;
        TColor color;
    };
    std::vector<Marca> marcas;
    for (std::size_t i = 1; i < ll.size(); ++i)
        if (ll[i].Op == "Ellipse" && ll[i - 1].Op == "Ellipse" && ll[i - 1].Brush.Color == ColorDeDispositivo(0xFFFFFF) &&
            ll[i].Brush.Color != ll[i - 1].Brush.Color &&
            ll[i].Args[0] + ll[i].Args[2] == ll[i - 1].Args[0] + ll[i - 1].Args[2] &&
            ll[i].Args[1] + ll[i].Args[3] == ll[i - 1].Args[1] + ll[i - 1].Args[3])
            marcas.push_back({(ll[i].Args[0] + ll[i].Args[2]) / 2, (ll[i].Args[1] + ll[i].Args[3]) / 2,
                              (ll[i - 1].Args[2] - ll[i - 1].Args[0]) / 2, ll[i].Brush.Color});
    ASSERT_GE(marcas.size(), 8u);

    struct Glifo {
        std::size_t i;
        TRect caja;
    };
    std::vector<Glifo> glifos;
    for (std::size_t i = 0; i < ll.size(); ++i)
        if (ll[i].Op == "TextOut" && ll[i].Font.Nombre == FuenteSimbolosActual() && ll[i].Texto != " ") {
            TRect r;
            CajaDe(grabador_, ll[i], r);
            glifos.push_back({i, r});
        }
    ASSERT_GE(glifos.size(), marcas.size());
    // Last of all: from the first body glyph on, only the glyphs and their white grounds.
    for (std::size_t k = glifos.front().i; k < ll.size(); ++k)
        EXPECT_TRUE(ll[k].Op == "TextOut" || ll[k].Op == "FillRect") << ll[k].Op << ", call " << k;
    for (const Glifo& g : glifos) {
        SCOPED_TRACE(ll[g.i].Texto);
        const LlamadaLienzo* fondo = nullptr;
        for (std::size_t k = g.i; k-- > 0 && !fondo;)
            if (ll[k].Op == "FillRect") fondo = &ll[k];
        ASSERT_NE(fondo, nullptr);
        EXPECT_EQ(fondo->Brush.Color & 0xFFFFFF, 0xFFFFFFu);
        for (std::size_t k = g.i + 1; k < ll.size(); ++k) {
            const LlamadaLienzo& c = ll[k];
            TRect r;
            if (c.Op == "LineTo")
                EXPECT_FALSE(SegmentoEnCaja(c.Desde, {c.Args[0], c.Args[1]}, g.caja)) << "a line after it, call " << k;
            else if (c.Op != "FillRect" && c.Op != "TextOut" && CajaDe(grabador_, c, r))
                EXPECT_FALSE(Solapan(r, g.caja)) << c.Op << " after it, call " << k;
        }
    }

    // Each body's glyph is the one of its colour nearest its marker; one stepped off the place right
    // above the marker has its leader, drawn before every glyph's strokes but after every ground, so
    // that no other glyph's ground hides it.
    int apartados = 0;
    for (const Marca& m : marcas) {
        const Glifo* suyo = nullptr;
        double cerca = 1e9;
        for (const Glifo& g : glifos) {
            if (ll[g.i].Font.Color != m.color) continue;
            const double d = std::hypot((g.caja.Left + g.caja.Right) / 2.0 - m.x, (g.caja.Top + g.caja.Bottom) / 2.0 - m.y);
            if (d < cerca) {
                cerca = d;
                suyo = &g;
            }
        }
        ASSERT_NE(suyo, nullptr) << m.x << "," << m.y;
        const TRect& c = suyo->caja;
        const int alto = c.Bottom - c.Top;
        // Its own place: centred over the marker, its bottom within a glyph's height above it.
        const bool enSuSitio = c.Left <= m.x && m.x <= c.Right && c.Bottom <= m.y && c.Bottom >= m.y - alto;
        if (enSuSitio) continue;
        ++apartados;
        bool guia = false;
        for (std::size_t k = 0; k < suyo->i; ++k) {
            const LlamadaLienzo& l = ll[k];
            if (l.Op != "LineTo" || l.Pen.Color != m.color) continue;
            const bool desdeMarca = std::abs(std::hypot(l.Desde.x - m.x, l.Desde.y - m.y) - m.r) <= 1.5;
            const int x = l.Args[0], y = l.Args[1];
            const bool alBorde = x >= c.Left - 1 && x <= c.Right + 1 && y >= c.Top - 1 && y <= c.Bottom + 1;
            // Thick enough to follow across the map: a one-pixel line was lost among the tracks.
            if (desdeMarca && alBorde && l.Pen.Ancho >= 2) {
                guia = true;
                for (std::size_t j = k + 1; j < ll.size(); ++j)
                    EXPECT_NE(ll[j].Op, "FillRect") << "a ground over the leader of " << ll[suyo->i].Texto;
            }
        }
        EXPECT_TRUE(guia) << "glyph " << ll[suyo->i].Texto << " off its marker at " << m.x << "," << m.y;
    }
    EXPECT_GE(apartados, 1);
}

// A body's glyph goes on a white ground of its own, and a crowded map has few free places near the
// bodies: no ground may cover a sign's disc, a body's marker or another glyph's ground. The sky of
// 15 June 1980 at 6:00 on the ecliptic map of a page cell (Pluto's place above its marker is
// taken, the free places beside and below it half cover the disc of Libra), and spring 2000 in
// right ascension with the copies along the frame's edges.
TEST_F(Esfera, GlifosNoTapanSignosMarcasNiOtrosGlifos) {
    struct Caso {
        const char* que;
        std::uint8_t modo;
        int anio, mes, dia, hora;
        const char* puntos;  // "" the program's start set
        int ancho, alto;
    };
    const Caso casos[] = {
        {"15/6/1980, ecliptic", ModoEcliptica, 1980, 6, 15, 6, "", 340, 170},
        {"21/3/2000, right ascension", ModoAscensionRecta, 2000, 3, 21, 12, "elhvmjsunp", 480, 240},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        FijarValoresIniciales();
        if (*c.puntos) PuntosDibujados = DominiosArmonicos = c.puntos;
        OpcionesCarta.Modo = c.modo;
        carta_->FijarFechaNumeros(c.anio, c.mes, c.dia, c.hora, 0, 0, 0);
        grabador_.Llamadas.clear();
        TEntradaEsfera e = Entrada("ZUh", c.ancho, c.alto);
        e.X0 = e.Y0 = e.XMin = e.YMin = 10;
        e.XMax = 10 + c.ancho;
        e.YMax = 10 + c.alto;
        DibujarEsfera(e);
        const auto& ll = grabador_.Llamadas;
        auto caja = [](const LlamadaLienzo& l) {
            return TRect{std::min(l.Args[0], l.Args[2]), std::min(l.Args[1], l.Args[3]),
                         std::max(l.Args[0], l.Args[2]), std::max(l.Args[1], l.Args[3])};
        };
        // The signs' discs (each with its glyph next), the bodies' markers (a white disc and the
        // body's on it) and, after the last disc, the glyphs' white grounds.
        std::vector<std::pair<TRect, std::string>> marcas;
        std::size_t ultimoDisco = 0;
        for (std::size_t i = 0; i < ll.size(); ++i) {
            if (ll[i].Op != "Ellipse") continue;
            ultimoDisco = i;
            if (i + 1 < ll.size() && ll[i + 1].Op == "TextOut" && ll[i + 1].Font.Nombre == "Wingdings")
                marcas.push_back({caja(ll[i]), "the disc of sign " + ll[i + 1].Texto});
            else if (i + 1 < ll.size() && ll[i + 1].Op == "Ellipse" && ll[i].Brush.Color == ColorDeDispositivo(0xFFFFFF))
                marcas.push_back({caja(ll[i]), "a marker"});
        }
        std::vector<TRect> fondos;
        for (std::size_t i = ultimoDisco; i < ll.size(); ++i)
            if (ll[i].Op == "FillRect" && (ll[i].Brush.Color & 0xFFFFFF) == 0xFFFFFF) fondos.push_back(caja(ll[i]));
        EXPECT_GE(std::count_if(marcas.begin(), marcas.end(), [](const auto& m) { return m.second[4] == 'd'; }), 12);
        ASSERT_GE(fondos.size(), 10u);
        for (std::size_t a = 0; a < fondos.size(); ++a) {
            const TRect& f = fondos[a];
            for (const auto& [m, que] : marcas)
                EXPECT_FALSE(Solapan(f, m)) << "the ground at " << f.Left << "," << f.Top << " covers " << que
                                            << " at " << m.Left << "," << m.Top;
            for (std::size_t b = a + 1; b < fondos.size(); ++b)
                EXPECT_FALSE(Solapan(f, fondos[b])) << "grounds at " << f.Left << "," << f.Top << " and "
                                                    << fondos[b].Left << "," << fondos[b].Top;
        }
    }
}

// Texts and glyphs stay at 9 pixels or more per 1000 pixels of the page's side, whatever the
// resolution the page is drawn at: a large page or one drawn at few dots per inch does not shrink them.
TEST_F(Esfera, LetrasPorElLadoDeLaPaginaNoPorLaResolucion) {
    OpcionesCarta.Modo = ModoEcliptica;
    PuntosDibujados = "elhvmjsYy";
    DominiosArmonicos = "elhvmjs";
    const struct {
        int lado, ppp;
    } casos[] = {{640, 96}, {1000, 48}, {2000, 96}, {1000, 300}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.lado << " px a " << c.ppp << " ppp");
        LienzoGrabador g(c.lado, c.lado, c.ppp);
        TDispositivo d = dispositivo_;
        d.Lienzo = &g;
        d.PuntosPulgadaX = d.PuntosPulgadaY = c.ppp;
        d.Ancho = d.Alto = c.lado;
        TEntradaEsfera e = Entrada("ZUh", c.lado * 9 / 10, c.lado / 2);
        e.Dispositivo = &d;
        DibujarEsfera(e);
        const int minimo = int(std::ceil(9.0 * c.lado / 1000.0));
        int textos = 0;
        for (const LlamadaLienzo* t : g.Buscar("TextOut")) {
            if (t->Texto.find_first_not_of(' ') == std::string::npos) continue;
            ++textos;
            EXPECT_GE(g.AlturaFuente(t->Font), minimo) << t->Texto;
        }
        EXPECT_GT(textos, 20);
    }
}

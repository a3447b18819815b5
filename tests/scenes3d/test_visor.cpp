// The patch viewer: view rotation, spool, depth bins, painter's order, light
// and the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

#include "entorno_escenas.h"
#include "foundations/colores.h"
#include "foundations/limites.h"
#include "foundations/vistas.h"
#include "platform/texto1252.h"
#include "scenes3d/models/placa.h"
#include "scenes3d/patches/superficies.h"

namespace pruebas_escenas {
namespace {

// A flat (unshaded) triangle at height z over the unit square's corner.
std::string Plano(const std::string& nombre, int r, int g, int b, double z, double x0 = 0, double lado = 1) {
    char v[3][96];
    std::snprintf(v[0], 96, "%g %g %g", x0, 0.0, z);
    std::snprintf(v[1], 96, "%g %g %g", x0 + lado, 0.0, z);
    std::snprintf(v[2], 96, "%g %g %g", x0, lado, z);
    const std::string c = std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) + " 1";
    return TextoParche(nombre, c, c, v[0], v[1], v[2]);
}

// Counts polygons without keeping them (for scenes of many patches).
class LienzoContador : public LienzoGrabador {
public:
    using LienzoGrabador::LienzoGrabador;
    void Polygon(const std::vector<TPunto>&) override { ++poligonos; }
    long long poligonos = 0;
};

class Visor : public EntornoEscenas {
protected:
    // Draws the scene file from latitude 90, longitude -90: the view is the model as it stands.
    void Dibujar(const std::string& escena, double lat = 90, double lon = -90, const std::string& lugar = "") {
        DibujarKino(escena, lugar, 100, 200, 400, 300, d, lon, lat, 0.0, 1.0, 1.0, 1.0, 1.0);
    }
    // A white lado x lado bitmap made the current device (`mapa`).
    LienzoImagen& MapaDeBits(int lado) {
        AsegurarAplicacionQt();
        imagen_ = CrearLienzoImagen(lado, lado, 96);
        EXPECT_NE(imagen_, nullptr);
        PrepararDispositivoMapaBits(mapa, *imagen_, lado, lado, 96);
        mapa.ModoColor = 2;
        DispositivoActual = mapa;
        return *imagen_;
    }
    // Its pixels, every `paso`-th row and column.
    std::vector<TColor> Pixeles(int paso = 1) const {
        std::vector<TColor> v;
        for (int y = 0; y < imagen_->Alto(); y += paso)
            for (int x = 0; x < imagen_->Ancho(); x += paso) v.push_back(imagen_->GetPixel(x, y));
        return v;
    }
    TDispositivo mapa;
    std::unique_ptr<LienzoImagen> imagen_;
    std::vector<TColor> ColoresPoligonos() const {
        std::vector<TColor> v;
        for (const auto* p : Poligonos()) v.push_back(p->Brush.Color);
        return v;
    }
};

TEST(VistaKino, OrientacionesDeLaVista) {
    struct Caso {
        double lat, lon;
        TVector3 modelo, vista;
    };
    const Caso casos[] = {
        // Latitude 90: straight down the model's z axis; x right, y up.
        {90, -90, {1, 0, 0}, {1, 0, 0}},
        {90, -90, {0, 0, 1}, {0, 0, 1}},
        // Latitude 0, longitude 0: the model's y to the right, z upwards, x towards the viewer.
        {0, 0, {0, 1, 0}, {1, 0, 0}},
        {0, 0, {0, 0, 1}, {0, 1, 0}},
        {0, 0, {1, 0, 0}, {0, 0, 1}},
        // The view direction itself always comes out as +z.
        {30, 200, {float(std::cos(30 * M_PI / 180) * std::cos(200 * M_PI / 180)),
                   float(std::cos(30 * M_PI / 180) * std::sin(200 * M_PI / 180)), float(std::sin(30 * M_PI / 180))},
         {0, 0, 1}},
    };
    for (const Caso& c : casos) {
        TVistaKino v;
        GirarVista(v, c.lon, c.lat);
        const double x = c.modelo.x, y = c.modelo.y, z = c.modelo.z;
        EXPECT_NEAR(v.M[0][0] * x + v.M[0][1] * y + v.M[0][2] * z, c.vista.x, 1e-6) << c.lat << " " << c.lon;
        EXPECT_NEAR(v.M[1][0] * x + v.M[1][1] * y + v.M[1][2] * z, c.vista.y, 1e-6) << c.lat << " " << c.lon;
        EXPECT_NEAR(v.M[2][0] * x + v.M[2][1] * y + v.M[2][2] * z, c.vista.z, 1e-6) << c.lat << " " << c.lon;
    }
}

TEST(VistaKino, OrdenDeSeleccionConClavesIguales) {
    struct Caso {
        std::vector<float> claves;
        std::vector<int> orden;
    };
    const Caso casos[] = {
        {{3, 1, 2}, {1, 2, 0}},
        {{1, 1, 1}, {0, 1, 2}},
        // The earlier of equal minima is taken, and the swap moves entry 0
        // behind entry 1: equal keys are not kept in file order.
        {{1, 1, 0}, {2, 1, 0}},
        {{2, 1, 1}, {1, 2, 0}},
        {{}, {}},
        {{5}, {0}},
    };
    for (const Caso& c : casos) {
        std::vector<int> orden(c.claves.size());
        for (std::size_t i = 0; i < orden.size(); ++i) orden[i] = int(i);
        OrdenarCubeta(c.claves, orden);
        EXPECT_EQ(orden, c.orden);
    }
}

TEST(VistaKino, NumeroDeOnda) {
    EXPECT_DOUBLE_EQ(NumeroDeOnda("0.7"), 1.0);
    EXPECT_DOUBLE_EQ(NumeroDeOnda("2.5"), 2.5);
    EXPECT_DOUBLE_EQ(NumeroDeOnda(" 3 "), 3.0);
    EXPECT_DOUBLE_EQ(NumeroDeOnda("dos"), 1.0);
}

TEST(VistaKino, ColorIluminadoSiempreEnCeroA255) {
    struct Caso {
        double ambiente, sombra;
        std::array<std::uint8_t, 4> color;
        TColor esperado;
    };
    const Caso casos[] = {
        {1.0, 0.0, {200, 100, 50, 0}, RGB(200, 100, 50)},   // L = 1: the plain colour
        {1.0, -3.0, {200, 100, 50, 0}, RGB(200, 100, 50)},
        {0.0, 0.0, {200, 100, 50, 0}, RGB(0, 0, 0)},        // L = 0 and no light: black
        {0.5, 1.0, {200, 100, 50, 0}, RGB(200, 100, 50)},
        {0.5, 0.0, {200, 101, 50, 0}, RGB(100, 50, 25)},    // 50.5 rounds to even
        {0.5, 2.5, {200, 100, 40, 0}, RGB(255, 175, 70)},   // brighter than full, capped
        {0.5, -1.0, {10, 20, 30, 0}, RGB(10, 20, 30)},      // |shade|
        {-0.5, 0.0, {200, 100, 50, 0}, RGB(0, 0, 0)},       // negative ambient share kept at 0
        {-2.0, 0.5, {200, 100, 50, 0}, RGB(0, 0, 0)},
    };
    for (const Caso& c : casos) {
        EstadoKino().Ambiente = c.ambiente;
        EXPECT_EQ(ColorIluminado(c.color, c.sombra), c.esperado) << c.ambiente << " " << c.sombra;
    }
    EstadoKino().Ambiente = LuzAmbientePorDefecto;
}

TEST_F(Visor, PintaDeLejosACercaYAjustaLaCajaAlRecuadro) {
    // Near blue first in the file, far red second: red is painted first.
    Escribir("dos.ptc", "999999 Dos planos\r\n" + Plano("", 0, 0, 255, 1.0) + Plano("", 255, 0, 0, 0.0));
    Dibujar("dos.ptc");
    ASSERT_EQ(Poligonos().size(), 2u);
    EXPECT_EQ(ColoresPoligonos(),
              (std::vector<TColor>{ColorDeDispositivo(RGB(255, 0, 0)), ColorDeDispositivo(RGB(0, 0, 255))}));
    // Scale min(400 / 1, (300 - captions) / 1); y runs up from the box's bottom;
    // the scene centred across the 400 pixels.
    const int s = 300 - (EstadoKino().Arriba - 200);
    const int x = 100 + (400 - s) / 2;
    const auto& a = Poligonos()[0]->Args;
    EXPECT_EQ(a, (std::vector<int>{x, 500, x + s, 500, x, 500 - s}));
    EXPECT_EQ(Poligonos()[0]->Pen.Color, Poligonos()[0]->Brush.Color);
    // Captions: the block title and the patch count.
    EXPECT_NE(lienzo.BuscarTexto("Dos planos"), nullptr);
    const auto* cuenta = lienzo.BuscarTexto("pol\xEDgonos 2");
    ASSERT_NE(cuenta, nullptr);
    EXPECT_EQ(cuenta->Font.Nombre, "Courier New");
    EXPECT_EQ(fs::file_size(carpeta_ / "v.zil"), 2u * 76u);
}

TEST_F(Visor, ClavesIgualesEnUnaCubetaSiguenElOrdenDeSeleccion) {
    // Keys 0.001, 0.001 and 0 share bin 0 (the range is 0..1); the far patch
    // at depth 1 goes to bin 511.
    Escribir("iguales.ptc", "999999 T\r\n" + Plano("", 10, 0, 0, 0.001) + Plano("", 20, 0, 0, 0.001) +
                                Plano("", 30, 0, 0, 0.0) + Plano("", 40, 0, 0, 1.0));
    Dibujar("iguales.ptc");
    std::vector<TColor> esperado;
    for (int r : {30, 20, 10, 40}) esperado.push_back(ColorDeDispositivo(RGB(r, 0, 0)));
    EXPECT_EQ(ColoresPoligonos(), esperado);
}

TEST_F(Visor, TodasLasProfundidadesIgualesDesbordanLaCubetaCero) {
    std::string t = "999999 Plano\r\n";
    for (int i = 0; i < 5000; ++i) t += Plano("", 1, 2, 3, 0.0, i * 0.001, 0.5);
    Escribir("llano.ptc", t);
    Dibujar("llano.ptc");
    EXPECT_EQ(Poligonos().size(), 4096u);
    EXPECT_EQ(fs::file_size(carpeta_ / "v.zil"), 5000u * 76u);
    const auto lineas = DividirLineas(LeerTodo(carpeta_ / "view.zil"));
    ASSERT_EQ(lineas.size(), 519u);
    EXPECT_EQ(lineas[0], "");
    EXPECT_EQ(lineas[1], "   1  4096  XXX");
    EXPECT_EQ(lineas[2], "   2     0  ");
    EXPECT_EQ(lineas[512], " 512     0  ");
    // Mean 4096 / 512 = 8; deviation sqrt(4096^2 / 512 - 64) = sqrt(32704).
    EXPECT_EQ(lineas[514], "       8.000     180.842     4096");
    EXPECT_EQ(lineas[516], "Indexes memory =   25165824");
    EXPECT_EQ(lineas[517], "Patches memory =     380000");
    EXPECT_EQ(lineas[518], "Z extremes      0.00000     1.00000");
}

TEST_F(Visor, UnArchivoDeMasDe265000ParchesSeDibujaEntero) {
    std::string t = "999999 Muchos\r\n";
    const int n = 270000;
    t.reserve(std::size_t(n) * 48);
    for (int i = 0; i < n; ++i) {
        const std::string z = std::to_string(i % 1000);
        t += "\r\n1 1 1 0\r\n1 1 1 0\r\n0 0 " + z + "\r\n1 0 " + z + "\r\n0 1 " + z + "\r\n";
    }
    Escribir("muchos.ptc", t);
    LienzoContador contador(1000, 1000, 96);
    d.Lienzo = &contador;
    Dibujar("muchos.ptc");
    EXPECT_EQ(contador.poligonos, n);
    EXPECT_EQ(fs::file_size(carpeta_ / "v.zil"), std::uintmax_t(n) * 76u);
}

TEST_F(Visor, LuzCercanaMasBrillanteQueElColorYTopeEn255) {
    Opciones("lightat LLat=90 LLon=0 LDis=500");
    // Vertices at z = 200: the reference point (half the vertex sum) is at
    // z = 300, 200 from the light: shade 2.5, f = 0.5 + 2.5 x 0.5 = 1.75.
    Escribir("luz.ptc", "1 T\r\n" +
                            TextoParche("", "200 100 40 0", "0 0 0 0", "0 0 200", "0.001 0 200", "0 0.001 200"));
    Dibujar("luz.ptc");
    ASSERT_EQ(Poligonos().size(), 1u);
    EXPECT_EQ(Poligonos()[0]->Brush.Color, ColorDeDispositivo(RGB(255, 175, 70)));
}

TEST_F(Visor, ConAmbienteCeroLaCaraSinLuzEsNegra) {
    // The light below the scene (LLat=-90), the patch facing the viewer.
    Opciones("lightat LLat=-90");
    Escribir("sombra.ptc", "1 @L0 T\r\n" + TextoParche("", "200 100 40 0", "9 9 9 0", "0 0 0", "1 0 0", "0 1 0"));
    Dibujar("sombra.ptc");
    ASSERT_EQ(Poligonos().size(), 1u);
    EXPECT_EQ(Poligonos()[0]->Brush.Color, ColorDeDispositivo(RGB(0, 0, 0)));
    // With @L1 the plain colour.
    lienzo.Llamadas.clear();
    Escribir("sombra.ptc", "1 @L1 T\r\n" + TextoParche("", "200 100 40 0", "9 9 9 0", "0 0 0", "1 0 0", "0 1 0"));
    Dibujar("sombra.ptc");
    ASSERT_EQ(Poligonos().size(), 1u);
    EXPECT_EQ(Poligonos()[0]->Brush.Color, ColorDeDispositivo(RGB(200, 100, 40)));
}

TEST_F(Visor, CaraTraseraConSuColorYBordesPorLetras) {
    ComposicionRueda = "h";
    // Vertex order clockwise seen from above: the back colour, edges 1-2 and 2-3 outlined in black.
    Escribir("dorso.ptc", "1 T\r\n" + TextoParche("1223", "200 0 0 1", "0 200 0 1", "0 0 0", "0 1 0", "1 0 0"));
    Dibujar("dorso.ptc");
    ASSERT_EQ(Poligonos().size(), 1u);
    EXPECT_EQ(Poligonos()[0]->Brush.Color, ColorDeDispositivo(RGB(0, 200, 0)));
    const auto lineas = lienzo.Buscar("LineTo");
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(lineas[0]->Pen.Color, ColorHsb(60, 1, 0));
    // "//" skips unnamed triangles; "=" keeps the outline in the patch colour.
    lienzo.Llamadas.clear();
    ComposicionRueda = "h//";
    Escribir("dorso.ptc", "2 T\r\n" + TextoParche("", "200 0 0 1", "0 200 0 1", "0 0 0", "1 0 0", "0 1 0") +
                              TextoParche("13=", "200 0 0 1", "0 200 0 1", "0 0 0", "1 0 0", "0 1 0"));
    Dibujar("dorso.ptc");
    ASSERT_EQ(Poligonos().size(), 1u);
    ASSERT_EQ(lienzo.Buscar("LineTo").size(), 1u);
    EXPECT_EQ(lienzo.Buscar("LineTo")[0]->Pen.Color, ColorDeDispositivo(RGB(200, 0, 0)));
}

TEST_F(Visor, EsferasYEtiquetas) {
    Escribir("bola.ptc", "3 T\r\n" + TextoParche(":ball", "0 0 200 0", "0 0 0 0", "0 0 0", "0.5 0.25 0", "0 0 0") +
                             TextoParche("Hola::2", "0 0 0 0", "0 0 0 0", "1 1 0", "0 0 0", "0 0 0") +
                             TextoParche("", "1 1 1 1", "1 1 1 1", "-1 -1 0", "-0.9 -1 0", "-1 -0.9 0"));
    Dibujar("bola.ptc");
    const auto elipses = lienzo.Buscar("Ellipse");
    ASSERT_EQ(elipses.size(), 1u);
    // The four caption lines take a band at the top of the box (100, 200,
    // 400 x 300); extents -1..1 (the ball's corners count) fit below it:
    // scale min(400 / 2, (300 - band) / 2), centred across: centre pixel
    // (300, 200 + 300 - s); radii 0.5 s and 0.25 s.
    const int banda = 4 * lienzo.AlturaFuente(lienzo.Buscar("TextOut").back()->Font);
    EXPECT_EQ(EstadoKino().Arriba, 200 + banda);
    const int s = (300 - banda) / 2;
    const auto& e = elipses[0]->Args;
    EXPECT_NEAR((e[0] + e[2]) / 2, 300, 1);
    EXPECT_NEAR((e[1] + e[3]) / 2, 500 - s, 1);
    EXPECT_NEAR(e[2] - e[0], s, 1);
    EXPECT_NEAR(e[3] - e[1], s / 2, 1);
    // The captions sit inside the box, in the band above the scene.
    for (const auto* t : lienzo.Buscar("TextOut"))
        if (t->Texto != "Hola") {
            EXPECT_GE(t->Args[1], 200) << t->Texto;
            EXPECT_LE(t->Args[1] + lienzo.AlturaFuente(t->Font), 200 + banda) << t->Texto;
        }
    EXPECT_EQ(elipses[0]->Brush.Color, ColorDeDispositivo(RGB(0, 0, 200)));
    const auto* hola = lienzo.BuscarTexto("Hola");
    ASSERT_NE(hola, nullptr);
    EXPECT_EQ(hola->Font.Size, int(EscalarAPixeles(2.0)));
    EXPECT_EQ(hola->Font.Nombre, "Arial");
}

// On a page the drawing units are finer than the canvas' pixels, so the
// captions' 8 points shrank to 1-2 and their minus signs to dots: they keep a
// legible height, and the negative corner reads with its signs.
TEST_F(Visor, LeyendaLegibleEnUnaPaginaDeUnidadesFinas) {
    d.ReferenciaX = d.ReferenciaY = 600;
    DispositivoActual = d;
    Escribir("neg.ptc", "1 Negativo\r\n" + Plano("", 1, 1, 1, -1.0, -1.0, 2.0));
    for (const auto& [ancho, lat] : {std::pair{400, 90.0}, std::pair{90, 90.0}}) {
        lienzo.Llamadas.clear();
        DibujarKino("neg.ptc", "", 100, 200, ancho, 300, d, -90, lat, 0.0, 1.0, 1.0, 1.0, 1.0);
        std::string todo;
        for (const auto* t : lienzo.Buscar("TextOut")) {
            EXPECT_GE(lienzo.AlturaFuente(t->Font), 9) << ancho << " \"" << t->Texto << "\"";
            const int w = (6 * lienzo.AlturaFuente(t->Font) * int(t->Texto.size()) + 5) / 10;
            // Clear of the box's right edge: a scene in the next cell starts its own captions there.
            EXPECT_LE(t->Args[0] + w, 100 + ancho - 4) << ancho << " " << t->Texto;
            todo += t->Texto + " ";
        }
        EXPECT_NE(todo.find("-1.000"), std::string::npos) << todo;
    }
}

TEST_F(Visor, UnArchivoQueFaltaTerminaConUnMensajeQueLoNombra) {
    Escribir("ok.ptc", "1 T\r\n" + Plano("", 1, 1, 1, 0));
    struct Caso {
        std::string quitar, escena, lugar, nombre;
    };
    const Caso casos[] = {
        {"", "falta.ptc", "", "falta.ptc"},
        {"Xtal.Xtl", "ok.ptc", "", "Xtal.Xtl"},
        {"", "ok.ptc", "otro.xtl", "otro.xtl"},
        {"ANOVA.PAD", "ok.ptc", "", "ANOVA.PAD"},
        {"", "sinDescripcion", "", "sinDescripcion"},
    };
    for (const Caso& c : casos) {
        if (!c.quitar.empty()) fs::remove(carpeta_ / c.quitar);
        try {
            Dibujar(c.escena, 90, -90, c.lugar);
            ADD_FAILURE() << c.nombre;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.nombre), std::string::npos) << e.what();
        }
        // The viewer was closed: the log is written and a new drawing starts clean.
        EXPECT_TRUE(fs::exists(carpeta_ / "view.zil") || c.quitar.size()) << c.nombre;
        EXPECT_EQ(EstadoKino().Spool, nullptr);
        Escribir("Xtal.Xtl", CristalSimple);
        Escribir("ANOVA.PAD", PadEsfera);
    }
    // The pad file named in the option text.
    Opciones("pad=otro.PAD");
    try {
        Dibujar("ok.ptc");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("pad=otro.PAD"), std::string::npos) << e.what();
    }
}

// The plate's face colours and its title's numbers had no key on the page: a
// run notes a line for every file it wrote, saying what the title's words are
// and what the colours mean, which the viewer shows under the file's title
// (whose words are values and stay as they are); a file written over since
// gets none.
TEST_F(Visor, ClaveDeColoresDeLaPlaca) {
    struct Caso {
        const char* nombre;
        std::string clave;
    };
    const Caso casos[] = {
        {"", "Color de las caras por la flecha W, de la menor a la mayor: rojo, magenta, azul, cian, verde, "
             "amarillo, rojo"},
        {"ZRES", "Color de las caras (ZRES): 0 amarillo; positivo hacia rojo y magenta (el mayor), negativo hacia "
                 "verde, cian y azul (el menor)"},
    };
    auto leyenda = [&] {
        std::string t;
        for (const auto* l : lienzo.Buscar("TextOut")) t += l->Texto + " ";
        return t;
    };
    // Three sectors of two columns, four rings ("todo": the whole ring).
    const std::string titulo = Utf8A1252(
        "Título: C1 (el cálculo y, desde el segundo archivo, su campo), 3x2|4 (sectores x columnas | anillos de la "
        "malla), i= pasos de relajación, t= i x deltat, x factor de la altura de las caras (la edad).");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Opciones("iter=2 inner=2 nsecr=3");
        ASSERT_EQ(CalcularPlaca(c.nombre, "todo", 4, 2, 0), "");
        for (const char* archivo : {"surf.ptc", "surf1.ptc"}) {
            lienzo.Limpiar();
            Dibujar(archivo);
            const auto textos = lienzo.Buscar("TextOut");
            ASSERT_GE(textos.size(), 2u);
            EXPECT_EQ(textos[0]->Texto.rfind("C1  ", 0), 0u) << textos[0]->Texto;
            EXPECT_NE(textos[0]->Texto.find(" 3x2|4  i="), std::string::npos) << textos[0]->Texto;
            // The key right under the title, broken at blanks where the box is narrow.
            std::string clave;
            for (std::size_t k = 1; k < textos.size() && clave.size() < titulo.size() + 1 + c.clave.size(); ++k)
                clave += (clave.empty() ? "" : " ") + textos[k]->Texto;
            EXPECT_EQ(clave, titulo + " " + Utf8A1252(c.clave)) << archivo;
        }
    }
    // The deflection's scheme as the key tells it: the hue turns from red at
    // the highest face through yellow, green, cyan and blue as the faces go
    // down (a face takes the mean of its corners, so on this coarse grid
    // none reaches the red of the lowest node).
    Opciones("iter=1 inner=2 nsecr=3");
    ASSERT_EQ(CalcularPlaca("", "todo", 4, 2, 0), "");
    auto parches = Leer(LeerTodo(carpeta_ / "surf.ptc"));
    ASSERT_FALSE(parches.empty());
    auto altura = [](const TParche& p) { return (p.V[0].z + p.V[1].z + p.V[2].z) / 3; };
    auto tono = [](const TParche& p) {
        const double r = p.Color1[0], g = p.Color1[1], b = p.Color1[2];
        const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
        if (mx == mn) return 0.0;
        double h = mx == r ? 60 * (g - b) / (mx - mn) : mx == g ? 120 + 60 * (b - r) / (mx - mn)
                                                               : 240 + 60 * (r - g) / (mx - mn);
        return h < 0 ? h + 360 : h;
    };
    std::sort(parches.begin(), parches.end(), [&](const TParche& a, const TParche& b) { return altura(a) > altura(b); });
    ASSERT_LT(altura(parches.back()), altura(parches.front()));
    EXPECT_LT(tono(parches.front()), 2.0);  // the highest face red
    EXPECT_GT(tono(parches.back()), 200.0);  // the lowest past cyan
    for (std::size_t k = 1; k < parches.size(); ++k)
        EXPECT_GE(tono(parches[k]) + 2.0, tono(parches[k - 1])) << altura(parches[k]);

    // Written over by something else: no key.
    Escribir("surf.ptc", "1 Otra escena\r\n" + Plano("", 1, 1, 1, 0));
    lienzo.Limpiar();
    Dibujar("surf.ptc");
    EXPECT_EQ(leyenda().find("Color de las caras"), std::string::npos) << leyenda();
}


// A progress window that presses "Cancelar" once the gauge of a caption
// beginning with `fase` has moved.
struct CancelarEnFase : TVistaProgreso {
    explicit CancelarEnFase(std::string f) : fase(std::move(f)), antes(VistaProgreso) { VistaProgreso = this; }
    ~CancelarEnFase() override { VistaProgreso = antes; }
    void Mostrar(const std::string& t) override { titulo = t; }
    void Posicion(int p) override {
        if (p > 0 && titulo.rfind(fase, 0) == 0 && !pedida) {
            pedida = true;
            PedirCancelacion();
        }
    }
    void Ocultar() override {}
    std::string fase, titulo;
    bool pedida = false;
    TVistaProgreso* antes;
};

// "Cancelar" is heard while the scene file is parsed, while the spool is read
// back and while the polygons are painted: the run stops with the cancel
// notice, the box of the page is as it was before, and the log of the last
// whole run stays.
TEST_F(Visor, CancelarDejaLaPaginaYElRegistroComoEstaban) {
    std::string t = "999999 Muchos\r\n";
    const int n = 30000;
    for (int i = 0; i < n; ++i) t += Plano("", 200, 40 + i % 200, 40, (i % 997) * 0.001, (i % 100) * 0.01, 0.05);
    Escribir("muchos.ptc", t);
    ASSERT_GE(t.size(), 360000u);
    Escribir("view.zil", "registro anterior\r\n");
    Escribir("v.zil", "volcado anterior");
    Escribir("anova.ryt", "escena del usuario\r\n");
    LienzoImagen& imagen = MapaDeBits(600);
    TDispositivo& b = mapa;
    imagen.Brush.Color = RGB(10, 120, 30);
    imagen.FillRect({150, 250, 350, 450});
    auto pixeles = [&] { return Pixeles(); };
    const auto antes = pixeles();
    for (const char* fase : {"Leyendo muchos.ptc", "Leyendo 30000", "Dibujando"}) {
        SCOPED_TRACE(fase);
        CancelarEnFase vista(fase);
        try {
            DibujarKino("muchos.ptc", "", 100, 200, 400, 300, b, -90, 90, 0.0, 1.0, 1.0, 1.0, 1.0);
            ADD_FAILURE() << "no se oy\xF3 Cancelar";
        } catch (const ErrorCancelado& e) {
            EXPECT_EQ(std::string(e.what()), MensajeCancelado("kino"));
        }
        EXPECT_TRUE(vista.pedida);
        EXPECT_TRUE(pixeles() == antes);
        EXPECT_EQ(LeerTodo(carpeta_ / "view.zil"), "registro anterior\r\n");
        EXPECT_EQ(LeerTodo(carpeta_ / "v.zil"), "volcado anterior");
        EXPECT_EQ(LeerTodo(carpeta_ / "anova.ryt"), "escena del usuario\r\n");
        EXPECT_EQ(EstadoKino().Spool, nullptr);
        for (const auto& a : fs::directory_iterator(carpeta_))
            EXPECT_FALSE(a.path().filename().string().starts_with(".cartabel-tmp.")) << a.path();
    }
    // Not cancelled, the scene is painted and the log written.
    DibujarKino("muchos.ptc", "", 100, 200, 400, 300, b, -90, 90, 0.0, 1.0, 1.0, 1.0, 1.0);
    EXPECT_FALSE(pixeles() == antes);
    EXPECT_NE(LeerTodo(carpeta_ / "view.zil"), "registro anterior\r\n");
    EXPECT_EQ(fs::file_size(carpeta_ / "v.zil"), std::uintmax_t(n) * 76u);
    EXPECT_EQ(LeerTodo(carpeta_ / "anova.ryt").rfind("n Fine ANOIVE\r\n", 0), 0u);
}

// A patch file past the viewer's limit is refused by its name, its size and
// the limit before a byte of it is read; the last spool and log stay. (The
// file is sparse: it takes no room.)
// The name is the record's, in whatever letter case: the file is found and
// held to the limit as a patch file ("ENORME.PTC" went to the surface
// reader, which read all of it).
TEST_F(Visor, UnArchivoDeParchesMayorQueElLimiteSeRehusaPorSuNombre) {
    Escribir("view.zil", "registro anterior\r\n");
    Escribir("v.zil", "volcado anterior");
    Escribir("anova.ryt", "escena del usuario\r\n");
    for (std::uintmax_t tamano : {LimiteArchivoParches + 1, std::uintmax_t(790000000)})
        for (const char* nombre : {"enorme.ptc", "ENORME.PTC", "Enorme.Ptc"}) {
            SCOPED_TRACE(nombre);
            Escribir("enorme.ptc", "999999 T\r\n");
            fs::resize_file(carpeta_ / "enorme.ptc", tamano);
            try {
                Dibujar(nombre);
                ADD_FAILURE() << "sin rechazo";
            } catch (const ErrorLimite& e) {
                EXPECT_EQ(std::string(e.what()), "kino: el archivo de parches " + std::string(nombre) + " tiene " +
                                                     std::to_string(tamano) + " bytes; el m\xE1ximo es 200000000 bytes.");
            }
            EXPECT_EQ(LeerTodo(carpeta_ / "v.zil"), "volcado anterior");
            EXPECT_EQ(LeerTodo(carpeta_ / "view.zil"), "registro anterior\r\n");
            EXPECT_EQ(LeerTodo(carpeta_ / "anova.ryt"), "escena del usuario\r\n");
        }
    // Within the limit a name in capitals is read as the patch file it is.
    Escribir("dos.ptc", "999999 Dos\r\n" + Plano("", 0, 0, 255, 1.0) + Plano("", 255, 0, 0, 0.0));
    Dibujar("DOS.PTC");
    EXPECT_EQ(Poligonos().size(), 2u);
}

// Each bin's order is the selection sort's, equal keys included, for bins
// of any size: seeded random keys, few distinct values (many ties) or many.
TEST(VistaKino, OrdenDeCubetaComoLaSeleccionEnCubetasCualesquiera) {
    auto seleccion = [](const std::vector<float>& claves, std::vector<int>& orden) {
        for (std::size_t i = 0; i + 1 < orden.size(); ++i) {
            std::size_t m = i;
            for (std::size_t j = i + 1; j < orden.size(); ++j)
                if (claves[orden[j]] < claves[orden[m]]) m = j;
            std::swap(orden[i], orden[m]);
        }
    };
    std::mt19937 azar(7);
    for (int caso = 0; caso < 60; ++caso) {
        const int n = std::uniform_int_distribution<int>(0, caso < 50 ? 300 : 4096)(azar);
        const int distintos = std::uniform_int_distribution<int>(1, caso % 3 == 0 ? 4 : 100000)(azar);
        std::vector<float> claves(std::size_t(n) + 5);
        for (float& c : claves) c = float(std::uniform_int_distribution<int>(0, distintos - 1)(azar)) * 0.25f - 3;
        // The bin's entries point into the keys in an order of their own.
        std::vector<int> orden(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) orden[std::size_t(i)] = i + 5;
        std::shuffle(orden.begin(), orden.end(), azar);
        std::vector<int> esperado = orden;
        seleccion(claves, esperado);
        OrdenarCubeta(claves, orden);
        ASSERT_EQ(orden, esperado) << "caso " << caso << ", " << n << " entradas, " << distintos << " claves";
    }
}

// A scene whose polygons would paint more pixels than the bound on a
// bitmap is refused before a pixel changes, naming the pixels and the
// bound; the files of the last drawing stay. The same scene is recorded on
// a canvas that keeps polygons, not pixels; a scene within the bound is
// painted.
TEST_F(Visor, EscenaQuePintaDemasiadosPixelesSeRehusaEnUnMapaDeBits) {
    // Triangles over half the box, each a little higher than the one before.
    auto escena = [](int n) {
        std::string t = "999999 Grandes\r\n";
        for (int i = 0; i < n; ++i) t += Plano("", 200, 40 + i % 200, 40, i * 0.001);
        return t;
    };
    MapaDeBits(600);
    TDispositivo& b = mapa;
    auto pixeles = [&] { return Pixeles(3); };
    auto dibujar = [&](TDispositivo& d) { DibujarKino("grandes.ptc", "", 100, 200, 400, 300, d, -90, 90, 0.0, 1, 1, 1, 1); };
    Escribir("grandes.ptc", escena(12000));
    Escribir("v.zil", "volcado anterior");
    Escribir("anova.ryt", "escena del usuario\r\n");
    const auto antes = pixeles();
    try {
        dibujar(b);
        ADD_FAILURE() << "sin rechazo";
    } catch (const ErrorLimite& e) {
        const std::string m = e.what();
        EXPECT_EQ(m.rfind("kino: \"p\xEDxeles que pintan los pol\xEDgonos de grandes.ptc en su caja de ", 0), 0u) << m;
        EXPECT_NE(m.find("; el m\xE1ximo es 300000000."), std::string::npos) << m;
    }
    EXPECT_GT(EstadoKino().Pixeles, LimitePixelesKino);
    EXPECT_TRUE(pixeles() == antes);
    EXPECT_EQ(LeerTodo(carpeta_ / "v.zil"), "volcado anterior");
    EXPECT_EQ(LeerTodo(carpeta_ / "anova.ryt"), "escena del usuario\r\n");
    // Recorded, not painted: drawn whole.
    DibujarKino("grandes.ptc", "", 100, 200, 400, 300, d, -90, 90, 0.0, 1, 1, 1, 1);
    EXPECT_EQ(Poligonos().size(), 12000u);
    // Within the bound on the bitmap.
    Escribir("grandes.ptc", escena(3000));
    dibujar(b);
    EXPECT_LE(EstadoKino().Pixeles, LimitePixelesKino);
    EXPECT_FALSE(pixeles() == antes);
}

// What the bound weighs is what painting costs: for triangles of any shape
// and size (seeded), the pixels a bitmap changes when one is painted are
// within the estimate, and the estimate not far above them.
TEST_F(Visor, PixelesEstimadosSonLosQueSePintan) {
    LienzoImagen& imagen = MapaDeBits(500);
    std::mt19937 azar(11);
    std::uniform_real_distribution<double> u(0, 1);
    for (int caso = 0; caso < 25; ++caso) {
        SCOPED_TRACE(caso);
        // A frame of two far corners fixes the scale; the triangle inside it.
        char v[3][64];
        for (auto& x : v) std::snprintf(x, sizeof x, "%.4f %.4f 0.5", u(azar), u(azar));
        Escribir("uno.ptc", "999999 T\r\n" + TextoParche("1", "1 1 1 1", "1 1 1 1", "0 0 0", "0 0 0", "0 0 0") +
                                TextoParche("1", "1 1 1 1", "1 1 1 1", "1 1 0", "1 1 0", "1 1 0") +
                                TextoParche("", "200 30 30 1", "200 30 30 1", v[0], v[1], v[2]));
        imagen.Brush.Color = RGB(255, 255, 255);
        imagen.FillRect({0, 0, 500, 500});
        DibujarKino("uno.ptc", "", 0, 0, 500, 500, mapa, -90, 90, 0.0, 1, 1, 1, 1);
        long long pintados = 0;
        for (TColor c : Pixeles()) pintados += c == RGB(200, 30, 30);
        // The two corners weigh a pixel each.
        const double estimado = EstadoKino().Pixeles - 2;
        EXPECT_GE(estimado, double(pintados));
        EXPECT_LE(estimado, 1.2 * double(pintados) + 200);
    }
}

// A surface description is refused past its size before it is read, and
// past the cells of its surfaces (p8 x W, p9 x H, p10 x age, summed over the
// lines) before a cell is computed, by name and bound; the files of the last
// drawing stay. The bound holds for any description (seeded lines and page
// values): refused when the cells pass it, else every cell computed.
TEST_F(Visor, DescripcionDeSuperficiesConSusLimites) {
    Escribir("v.zil", "volcado anterior");
    Escribir("anova.ryt", "escena del usuario\r\n");
    auto guardados = [&] {
        EXPECT_EQ(LeerTodo(carpeta_ / "v.zil"), "volcado anterior");
        EXPECT_EQ(LeerTodo(carpeta_ / "anova.ryt"), "escena del usuario\r\n");
    };
    Escribir("grande.txt", "1 1 0.5 T\r\n");
    fs::resize_file(carpeta_ / "grande.txt", LimiteArchivoDescripcion + 1);
    for (const char* nombre : {"grande.txt", "GRANDE.TXT"}) {
        try {
            Dibujar(nombre);
            ADD_FAILURE() << "sin rechazo";
        } catch (const ErrorLimite& e) {
            EXPECT_EQ(std::string(e.what()), "kino: el archivo de escena " + std::string(nombre) + " tiene 1000001 "
                                             "bytes; el m\xE1ximo es 1000000 bytes.");
        }
        guardados();
    }
    // 1000 x 1000 x 1000 cells of a level never reached: would run for hours.
    Escribir("celdas.txt", "1 1 0.5 T\r\n\r\nC 0 0 0 0 -1 1 -1 1 -1 1 9 1000 1000 1000 0 1 0 1\r\n");
    try {
        Dibujar("celdas.txt");
        ADD_FAILURE() << "sin rechazo";
    } catch (const ErrorLimite& e) {
        EXPECT_EQ(std::string(e.what()), "kino: \"celdas de las superficies de celdas.txt (p8 x ondaarm=, p9 x "
                                         "armonico=, p10 x edad=, sumadas)\" vale 1000000000; el m\xE1ximo es 2500000.");
    }
    EXPECT_EQ(EstadoKino().Celdas, 0);
    guardados();

    std::mt19937 azar(5);
    auto numero = [&azar](double a, double b) { return std::uniform_real_distribution<double>(a, b)(azar); };
    for (int caso = 0; caso < 40; ++caso) {
        const double w = numero(-1, 4), h = numero(-1, 4), edad = numero(-1, 4);
        std::string texto = "1 1 0.5 T\r\n\r\n";
        double celdas = 0;
        const int lineas = std::uniform_int_distribution<int>(1, 4)(azar);
        for (int k = 0; k < lineas; ++k) {
            double p[15] = {0, -1, 1, -1, 1, -1, 1, 9, numero(-2, 12), numero(-2, 12), numero(-2, 12), 0, 1, 0, 1};
            char linea[256];
            std::snprintf(linea, sizeof linea, "C 0 0 0 0 -1 1 -1 1 -1 1 9 %.3f %.3f %.3f 0 1 0 1\r\n", p[8], p[9],
                          p[10]);
            for (int i = 8; i <= 10; ++i) p[i] = std::round(p[i] * 1000) / 1000;
            texto += linea;
            celdas += CeldasDeLinea(p, edad, h, w);
        }
        SCOPED_TRACE(texto);
        PrepararVistaKino("Xtal.Xtl", "ANOVA.PAD");
        const double limite = 2000;
        bool rehusado = false;
        try {
            LeerDescripcionDeTexto(texto, "d.txt", edad, h, w, limite);
        } catch (const ErrorLimite&) {
            rehusado = true;
        }
        CerrarKino(false);
        EXPECT_EQ(rehusado, celdas > limite) << celdas;
        EXPECT_EQ(EstadoKino().Celdas, rehusado ? 0 : (long long)celdas);
    }
}

// "Cancelar" of the progress window stops a surface being computed within a
// few dozen cells: the run ends with the cancel notice and the files of the
// last drawing stay.
TEST_F(Visor, CancelarMientrasSeCalculaUnaSuperficie) {
    Escribir("v.zil", "volcado anterior");
    Escribir("view.zil", "registro anterior\r\n");
    Escribir("anova.ryt", "escena del usuario\r\n");
    // 10 x 10 columns of 200 cells; the gauge moves after the first column.
    Escribir("lenta.txt", "1 1 0.5 Lenta\r\n\r\nC 0 0 0 0 -1 1 -1 1 -1 1 9 10 10 200 0 1 0 1\r\n");
    CancelarEnFase vista("Calculando Superficie 1 Lenta");
    try {
        Dibujar("lenta.txt");
        ADD_FAILURE() << "no se oy\xF3 Cancelar";
    } catch (const ErrorCancelado& e) {
        EXPECT_EQ(std::string(e.what()), MensajeCancelado("kino"));
    }
    EXPECT_TRUE(vista.pedida);
    EXPECT_GE(EstadoKino().Celdas, 200);
    EXPECT_LE(EstadoKino().Celdas, 200 + 64);
    EXPECT_EQ(LeerTodo(carpeta_ / "v.zil"), "volcado anterior");
    EXPECT_EQ(LeerTodo(carpeta_ / "view.zil"), "registro anterior\r\n");
    EXPECT_EQ(LeerTodo(carpeta_ / "anova.ryt"), "escena del usuario\r\n");
}

}  // namespace
}  // namespace pruebas_escenas

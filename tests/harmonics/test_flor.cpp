#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <unistd.h>

#include "tests/comun/escala.h"
#include "tests/comun/textoslegibles.h"
#include "astronomy/carta.h"
#include "astronomy/esfera.h"
#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/enlaces.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "foundations/textoopciones.h"
#include "foundations/vectores.h"
#include "harmonics/coeficientes.h"
#include "harmonics/flor.h"
#include "harmonics/potencia.h"
#include "platform/archivos.h"
#include "platform/lienzo_grabador.h"
#include "platform/fabricalienzos.h"
#include "tests/comun/entorno.h"

namespace {

using entorno::CarpetaConstruccion;

// A chart of 1990-03-21 10:30 (zone -1) at Madrid, drawn in a working folder
// of its own so that the listings land there; the shared values the element
// reads are put back afterwards.
struct Flor : ::testing::Test {
    TCarta carta;
    TCarta* cartas[1] = {&carta};
    LienzoGrabador lienzo{1000, 1000, 96};
    TDispositivo d;
    entorno::CarpetaPropia propia;
    fs::path carpeta = propia.Ruta();
    double armonico = ArmonicoActual;
    std::string activos = ArmonicosActivosDibujo;

    Flor() {
        FijarValoresIniciales();
        ParametrosPorDefecto();
        AplicarParametrosPagina();
        carta.FijarFechaNumeros(1990, 3, 21, 10, 30, 0, -1.0);
        carta.FijarLugar(-1.0, 40.0 + 25.0 / 60.0, -(3.0 + 42.0 / 60.0));
        d.Lienzo = &lienzo;
        d.PuntosPulgadaX = d.PuntosPulgadaY = 96;
        d.ReferenciaX = d.ReferenciaY = 96;
        d.Ancho = d.Alto = 1000;
        d.ModoColor = 2;
        DispositivoActual = d;
    }
    ~Flor() override {
        ArmonicoActual = armonico;
        ArmonicosActivosDibujo = activos;
        VaciarParametros();
        DispositivoActual = TDispositivo{};
    }
    void Dibujar(std::string_view opciones, std::string_view puntos, std::string_view proyeccion, Lienzo& l,
                 int lado = 800) {
        d.Lienzo = &l;
        DispositivoActual = d;
        DibujarCampoPotencia(opciones, puntos, proyeccion, 1, cartas, d, 100, 100, lado, lado + 50);
    }
    std::vector<std::string> Lineas(const char* archivo) {
        std::string s;
        if (!LeerArchivo(carpeta / archivo, s)) return {};
        return DividirLineas(s);
    }
    double Longitud(const char* codigo) {
        TPosicion p;
        EXPECT_TRUE(carta.PosicionConCodigo(OpcionesCarta, codigo, p));
        return p.Longitud;
    }
};

TEST(FlorFunciones, ArmonicoYFraccion) {
    EXPECT_EQ(ArmonicoDeMayorCoseno(1, 12, 120.0), 3);
    EXPECT_EQ(ArmonicoDeMayorCoseno(1, 12, 0.0), 1);  // ties keep the first
    EXPECT_EQ(ArmonicoDeMayorCoseno(5, 4, 90.0), 5);  // empty range
    int p = 0, k = 0;
    FraccionDeCirculo(1, 12, 240.0, p, k);
    EXPECT_EQ(k, 3);
    EXPECT_EQ(p, 2);
    FraccionDeCirculo(1, 12, 2.0, p, k);  // rounds to 0: p becomes k
    EXPECT_EQ(k, 1);
    EXPECT_EQ(p, 1);
}

// The hand runs counter-clockwise from the left: 90 degrees points down.
TEST(FlorFunciones, ManoDelDial) {
    LienzoGrabador l;
    const int x = 200, y = 200;
    DibujarDialCelda(l, x, y, 0x0000FF, 90.0, 93.0, "");
    const int r = 40;  // round(93 / 2.325)
    bool punta = false;
    for (const LlamadaLienzo& c : l.Llamadas)
        for (size_t i = 0; i + 1 < c.Args.size(); i += 2)
            if (c.Op == "Polygon" && std::abs(c.Args[i] - x) <= 1 && std::abs(c.Args[i + 1] - (y + r)) <= 1) punta = true;
    EXPECT_TRUE(punta) << l.Volcado();
    EXPECT_EQ(l.Contar("Ellipse") >= 1, true);
    LienzoGrabador sin;
    DibujarDialCelda(sin, x, y, 0x0000FF, 90.0, 93.0, "CA");
    EXPECT_LT(sin.Llamadas.size(), l.Llamadas.size());
}

TEST_F(Flor, TablaDeDosPuntosConTextoYFracciones) {
    ArmonicoActual = 1;
    Dibujar("texto/", "el", "", lienzo);
    EXPECT_NE(lienzo.BuscarTexto("H1 (1-5)"), nullptr);
    const double S = NormalizarGrados(Longitud("e") - Longitud("l"));
    // Cell (1, 2): above the diagonal, a fraction of the circle for 360 - S.
    int p = 0, k = 0;
    FraccionDeCirculo(1, 12, 360 - S, p, k);
    EXPECT_NE(lienzo.BuscarTexto(std::to_string(k)), nullptr);
    // Cell (2, 1) and the reference row: the angle in degrees, trimmed.
    char b[16];
    std::snprintf(b, sizeof b, "%.0f", NormalizarGrados(Longitud("l") - Longitud("e")));
    EXPECT_NE(lienzo.BuscarTexto(b), nullptr) << lienzo.Volcado();
    std::snprintf(b, sizeof b, "%.0f", S);
    EXPECT_EQ(lienzo.BuscarTexto(b), nullptr);  // shown as a fraction instead
    EXPECT_EQ(OblicuidadVigente, 23.43929);  // the element put it back
}

// The colours of the table carry a key under it, inside the box: the
// harmonics 1-12 by their colours (hands, discs, the numbers of "texto"),
// or with "RPB" the hue strip of the phases from 0 to 360 degrees; and a
// line says what the corner's two numbers are. Seven points against five
// harmonics ("RPB") once drew a point's group line beyond the box.
TEST_F(Flor, LaTablaLlevaLaClaveDeSusColores) {
    ArmonicoActual = 5;
    for (const char* opciones : {"", "texto/", "RPB"}) {
        SCOPED_TRACE(opciones);
        LienzoGrabador l;
        Dibujar(opciones, "lhvemjs", "", l);
        EXPECT_TRUE(ComprobarTextosLegibles(l, {100, 100, 900, 900}));
        bool titulo = false, esquina = false;
        for (const std::string& t : l.Textos()) {
            titulo = titulo || t.rfind("Color: ", 0) == 0;
            esquina = esquina || t.find("Esquina: |suma de los puntos|\xB2 y peso de orbe de H5") != std::string::npos;
        }
        EXPECT_TRUE(titulo);
        EXPECT_TRUE(esquina);
        std::set<TColor> muestras;
        for (const auto* r : l.Buscar("Rectangle")) muestras.insert(r->Brush.Color & 0xFFFFFF);
        if (std::string_view(opciones) == "RPB") {
            EXPECT_EQ(muestras.size(), 72u);
            for (const char* g : {"0", "90", "180", "270", "360"}) EXPECT_NE(l.BuscarTexto(g), nullptr) << g;
            continue;
        }
        for (int k = 1; k <= 12; ++k) EXPECT_TRUE(muestras.count(ColorArmonico(k, 12) & 0xFFFFFF)) << k;
        // Every colour a cell's number is written in is one of them, darkened to read on white.
        std::set<TColor> legibles;
        for (TColor m : muestras) legibles.insert(ColorLegibleSobre(m) & 0xFFFFFF);
        if (std::string_view(opciones) == "texto/")
            for (const auto* t : l.Buscar("TextOut"))
                if (t->Font.Nombre == "Courier New" && t->Font.Color != ColorDeDispositivo(0)) {
                    EXPECT_TRUE(legibles.count(t->Font.Color & 0xFFFFFF)) << t->Texto;
                }
    }
}

TEST_F(Flor, LaOblicuidadCompartidaVuelveTrasCadaDibujo) {
    const double antes = OblicuidadVigente;
    for (const char* proyeccion : {"AR", "3D", "3DAR", ""}) {
        LienzoGrabador l;
        ArmonicoActual = 2;
        Dibujar("", "elm", proyeccion, l, 360);
        EXPECT_EQ(OblicuidadVigente, antes) << proyeccion;
        if (std::string_view(proyeccion).find("AR") != std::string_view::npos) {
            EXPECT_NE(l.BuscarTexto("Oblicuidad 23.45"), nullptr) << proyeccion;  // "AR" wins over "3D"
            // Both axes carry degrees and a name, and the hues a key.
            EXPECT_NE(l.BuscarTexto("270"), nullptr) << proyeccion;
            EXPECT_NE(l.BuscarTexto("longitud ecl\xEDptica del primer punto (\xB0)"), nullptr) << proyeccion;
            const auto* eje = l.BuscarTexto("arco de longitud hasta el segundo (\xB0)");
            ASSERT_NE(eje, nullptr) << proyeccion;
            EXPECT_EQ(eje->Font.Escapamiento, 900);
            EXPECT_NE(l.BuscarTexto("+5"), nullptr) << proyeccion;
            EXPECT_NE(l.BuscarTexto("-5"), nullptr) << proyeccion;
        }
    }
}

TEST_F(Flor, TrianguloDeGradoUnoYSusListados) {
    ArmonicoActual = 1;
    Dibujar("", "elhvm", "3D", lienzo);
    // Three terms: (0,0), (1,0), (1,1).
    const auto socorro = Lineas("socorro0.zil");
    ASSERT_EQ(socorro.size(), 3u);
    const auto mwt = Lineas("socorro.mwt");
    ASSERT_EQ(mwt.size(), 2u);
    EXPECT_EQ(mwt[0].substr(0, 6), ",[  0,");
    EXPECT_EQ(mwt[0].back(), ']');
    // Degree 0 sums 1 per point: power 25 over five points.
    EXPECT_EQ(mwt[0], ",[  0,25.000000000]");
    // "lastpwf.zil" reads back as a coefficient table with g = C and h = S.
    std::string texto;
    ASSERT_TRUE(LeerArchivo(carpeta / "lastpwf.zil", texto));
    TCoeficientesEsfericos t;
    LeerCoeficientesDeTexto(t, texto, "");
    EXPECT_EQ(t.GradoMayor(), 1);
    EXPECT_NEAR((double)t.G(0), 5.0, 1e-6);
    double C = 0;
    for (const char* c : {"e", "l", "h", "v", "m"}) {
        TPosicion p;
        ASSERT_TRUE(carta.PosicionConCodigo(OpcionesCarta, c, p));
        C += (double)EvaluarTerminoEsferico(1, 1, p.Latitud, p.Longitud).Coseno;
    }
    EXPECT_NEAR((double)t.G(2), C, 1e-6);
    // Row labels 0 and 1 and five glyphs; discs of the three terms (pass 0).
    EXPECT_NE(lienzo.BuscarTexto(" 0"), nullptr);
    EXPECT_NE(lienzo.BuscarTexto(" 1"), nullptr);
}

// The triangle in a page cell's size, degree 8 over ten bodies: each row's
// power is written whole at the element's letter, clear of every disc (the
// strong ones are wider than their cell), and a title and key under the
// column numbers say what rows, columns, discs and hands are.
TEST_F(Flor, TrianguloConPotenciasLibresYClave) {
    ArmonicoActual = 8;
    const int lado = 460;
    Dibujar("", "lhvemjsunp", "3D", lienzo, lado);
    std::vector<TRect> discos;
    const double cw = lado / 12.0;
    for (const auto* e : lienzo.Buscar("Ellipse")) {
        discos.push_back({e->Args[0], e->Args[1], e->Args[2], e->Args[3]});
        // A disc wider than its cell is a strong term: red to magenta, never
        // the blues and cyans of the weak ones (the hue must not come round).
        if (e->Args[2] - e->Args[0] > 1.2 * cw && e->Brush.Color != 0)
            EXPECT_GE(e->Brush.Color & 0xFF, 0xC0u) << std::hex << e->Brush.Color;
    }
    int potencias = 0, alturaPotencias = 0;
    for (const auto* t : lienzo.Buscar("TextOut")) {
        if (t->Texto.size() < 5 || t->Texto.find('.') == std::string::npos ||
            t->Texto.find_first_not_of("0123456789.") != std::string::npos)
            continue;
        ++potencias;
        const int alto = lienzo.AlturaFuente(t->Font);
        if (alturaPotencias == 0) alturaPotencias = alto;
        EXPECT_EQ(alto, alturaPotencias) << t->Texto;  // none set smaller to squeeze in
        const TRect r{t->Args[0], t->Args[1], t->Args[0] + lienzo.TextWidth(t->Texto), t->Args[1] + alto};
        for (const TRect& d : discos)
            EXPECT_FALSE(std::min(r.Right, d.Right) - std::max(r.Left, d.Left) > 1 &&
                         std::min(r.Bottom, d.Bottom) - std::max(r.Top, d.Top) > 1)
                << t->Texto << " under a disc at " << d.Left << "," << d.Top;
    }
    EXPECT_EQ(potencias, 9);
    // The key's lines, broken where the box is narrow.
    std::string todo;
    for (const std::string& t : lienzo.Textos()) todo += t + " ";
    for (const char* t : {"Tri\xE1ngulo de potencia de los arm\xF3nicos esf\xE9ricos, grados 0 a 8",
                          "fila n: grado; columna m: orden; a la derecha: potencia del grado n", " m ",
                          "disco: magnitud", "d\xE9" "bil", "fuerte"})
        EXPECT_NE(todo.find(t), std::string::npos) << t << " in " << todo;
    EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {100, 100, 100 + lado, 100 + lado + 50}, {.AlturaMinima = 9}));
}

// On the screen's page of 1461 pixels (and of 1200) the flower's table and
// the power triangle are the 1000-pixel page's grown: every text as high and
// where it is there, times the scale. Sized up to whole points on the larger
// page's own side, the table's glyphs stood 2.5 pixels short of the scale at
// 1461 and the triangle's key a size large, its last line running into the
// ramp after it at 1200.
TEST_F(Flor, EnPantallaMayorEsLaDeMilAEscala) {
    struct Caso {
        const char *opciones, *puntos, *proyeccion;
        double armonico;
    };
    const Caso casos[] = {{"", "lhvemjs", "", 1}, {"texto", "lhvemjs", "", 1}, {"", "lhvemjsunp", "3D", 8}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.opciones) + " " + c.proyeccion);
        ArmonicoActual = c.armonico;
        auto dibujar = [&](int lado) {
            const double f = lado / 1000.0;
            auto a = [f](int v) { return static_cast<int>(std::lround(v * f)); };
            LienzoGrabador pantalla{lado, lado, 96};
            PrepararDispositivoPantalla(d, pantalla, lado);
            DispositivoActual = d;
            pantalla.Limpiar();
            DibujarCampoPotencia(c.opciones, c.puntos, c.proyeccion, 1, cartas, d, a(5), a(40), a(478), a(478));
            std::vector<TextoEscrito> textos;
            for (const auto* t : pantalla.Buscar("TextOut"))
                textos.push_back({t->Texto, pantalla.AlturaFuente(t->Font), t->Args[0], t->Args[1]});
            return textos;
        };
        const std::vector<TextoEscrito> mil = dibujar(1000);
        ASSERT_FALSE(mil.empty());
        for (const int lado : {1461, 1200}) {
            SCOPED_TRACE(lado);
            EsperarComoEnPaginaDeMil(mil, dibujar(lado), lado / 1000.0);
        }
    }
}

TEST_F(Flor, TrianguloLatitSinPotenciaNiGlifos) {
    ArmonicoActual = 2;
    Dibujar("", "elhvm", "3Dlatit", lienzo);
    EXPECT_TRUE(Lineas("socorro0.zil").empty());
    for (const std::string& l : Lineas("socorro.mwt")) EXPECT_NE(l.find("0.000000000]"), std::string::npos) << l;
    EXPECT_NE(lienzo.BuscarTexto("0.000"), nullptr);
    bool titulo = false;
    for (const std::string& s : lienzo.Textos()) titulo = titulo || s.rfind("Latitud", 0) == 0;
    EXPECT_TRUE(titulo);
}

TEST_F(Flor, TrianguloSinPuntosNiGradoNoFalla) {
    ArmonicoActual = 3;
    Dibujar("", "", "3D", lienzo);  // no point: a scale of sqrt(0) is not divided by
    for (const LlamadaLienzo* c : lienzo.Buscar("Ellipse"))
        for (int a : c->Args) ASSERT_LT(std::abs(a), 100000);
    EXPECT_EQ(Lineas("socorro.mwt").size(), 4u);
    LienzoGrabador l;
    ArmonicoActual = -5;
    Dibujar("", "el", "3D", l);
    EXPECT_TRUE(fs::exists(carpeta / "socorro1.zil"));
    EXPECT_TRUE(Lineas("socorro.mwt").empty());
    EXPECT_TRUE(Lineas("lastpwf.zil").empty());
}

TEST_F(Flor, TrianguloLeidoDeArchivo) {
    ArmonicoActual = 2;
    // Default layout: n, m, value, phase, g, h; a bad line is skipped.
    ASSERT_TRUE(EscribirArchivoSeguro(carpeta / "tres.ory", "0 0 9 0 0 0\n1 0 16 90 1 0\nno es una linea\n1 1 4 45 0 1\n"));
    AnadirLineaParametro("1", "leerlo=tres.ory");
    Dibujar("", "el", "3D", lienzo);
    EXPECT_NE(lienzo.BuscarTexto("tres.ory"), nullptr);
    // Three terms read, the fourth cell (2, 0) onwards left empty: three dials per pass 1.
    const auto mwt = Lineas("socorro.mwt");
    ASSERT_EQ(mwt.size(), 3u);
    EXPECT_EQ(mwt[1], ",[  1,272.000000000]");
    EXPECT_EQ(mwt[2], ",[  2, 0.000000000]");
    // A missing file: nothing drawn but its name.
    LienzoGrabador l;
    AnadirLineaParametro("1", "leerlo=falta.ory");
    Dibujar("", "el", "3D", l);
    EXPECT_NE(l.BuscarTexto("falta.ory"), nullptr);
    EXPECT_EQ(l.Contar("Ellipse"), 0);
}

TEST(FlorLectura, TerminosDeLaPotenciaEnCadena) {
    const auto d = LeerTerminosPotencia("1 0 2.5 30 0 0\nbasura\n1 1 3\n", false);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].Valor, 2.5);
    EXPECT_EQ(d[0].Fase, 30.0);
    const auto l = LeerTerminosPotencia("1 0 2.5 7 0 0 60\n", true);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].Fase, 60.0);
    EXPECT_EQ(MayorValorTerminos("0 0 99 0 0 0\n1 0 4 0 0 0\n2 1 7 0 0 0\n"), 7.0);
}

TEST(FlorSuma, SumaDeTerminoPorLetras) {
    const TPuntoLetra p[] = {{'a', 10, 20}, {'b', 50, -10}, {'c', 0, 0}};
    const TSumaTermino s = SumarTerminoPuntos("ab", p, 2, 1, 5, false);
    // A plain sum against the closed form of the term (2, 1): with x = -sin(lat),
    // P(2, 1) = 3 x sqrt(1 - x^2), N(2, 1) = 2 pi / 5 * 6 / 2; no scale factor.
    auto termino = [](double lat, double lon, double& c, double& s) {
        const double r = M_PI / 180, x = -std::sin(lat * r);
        const double v = 3 * x * std::sqrt(1 - x * x) / std::sqrt(2 * M_PI / 5 * 3);
        c += v * std::cos(lon * r);
        s += v * std::sin(lon * r);
    };
    double c = 0, sn = 0;
    termino(20, 15, c, sn);
    termino(-10, 55, c, sn);
    EXPECT_NEAR(s.C, c, 1e-12);
    EXPECT_NEAR(s.S, sn, 1e-12);
    EXPECT_NEAR(s.Magnitud, std::hypot(c, sn), 1e-12);
    EXPECT_NEAR(s.Fase, std::atan2(sn, c) * 180 / M_PI + (std::atan2(sn, c) < 0 ? 360 : 0), 1e-9);
    const TSumaTermino dif = SumarTerminoPuntos("a", p, 2, 1, 0, true);
    const auto a1 = EvaluarTerminoEsferico(2, 1, 20, 10), a2 = EvaluarTerminoEsferico(2, 1, 20, 10 + 0.1 * std::cos(20 * M_PI / 180));
    EXPECT_NEAR(dif.C, 1000 * (double)(a1.Coseno - a2.Coseno), 1e-9);
}

// The flower's pictures: the dial table, the text and fraction table and the RPB phase table with their colour keys (also at a page cell's 400 px), the obliquity diagram and the power triangle.
TEST_F(Flor, ImagenesEnPNG) {
    AsegurarAplicacionQt();
    struct Caso {
        const char* archivo;
        const char* opciones;
        const char* puntos;
        const char* proyeccion;
        double H;
        int lado = 800;
    } casos[] = {
        {"flor_tabla.png", "", "lhvemjsunp", "", 5},
        {"flor_texto.png", "texto/", "lhvemjs", "", 1},
        {"flor_rpb.png", "RPB", "lhvemjs", "", 1},
        {"flor_rpb_celda.png", "RPB", "lhvemjs", "", 1, 400},
        {"flor_texto_celda.png", "texto/", "lhvemjs", "", 1, 400},
        {"flor_oblicuidad.png", "", "", "AR", 1},
        // The size of a research page's cell: the key no longer fits one line.
        {"flor_oblicuidad_celda.png", "", "", "AR", 1, 400},
        {"flor_tabla_celda.png", "", "lhvemjs", "", 1, 400},
        {"flor_triangulo.png", "", "lhvemjsunp", "3D", 8},
        {"flor_triangulo_local.png", "", "lhvemjsunp", "3DlocalPr", 12},
    };
    ArmonicosActivosDibujo = "1-7";
    for (const Caso& c : casos) {
        // A cell's picture is the cell and a margin, not a corner of a large page.
        auto imagen = CrearLienzoImagen(std::min(1000, c.lado + 200), std::min(1000, c.lado + 250), 96);
        ASSERT_NE(imagen, nullptr);
        ArmonicoActual = c.H;
        LienzoGrabadorCopia copia(*imagen);
        Dibujar(c.opciones, c.puntos, c.proyeccion, copia, c.lado);
        // The tables, the obliquity diagram and the triangle keep their
        // titles, keys, axis names and glyph column in the element's box (a
        // title above it sat on the page's header), the glyphs a row apart;
        // the local triangle's title stands over the box.
        const TRect caja{100, 100, 100 + c.lado, 100 + c.lado + 50};
        EXPECT_TRUE(ComprobarTextosLegibles(copia, caja, Holguras{{"Local"}})) << c.archivo;
        const fs::path ruta = CarpetaConstruccion() / c.archivo;
        ASSERT_TRUE(imagen->GuardarPNG(ruta.string()));
    }
}

}  // namespace

/*
 * Pins down the exact results of the colour library with tables of inputs and expected values:
 * conversion between hue, saturation, brightness and RGB, reading and writing colours as text, and
 * choosing colours for symbols, stars and legible text. Much of that code talks through globals.
 * Some are inputs, such as SinAmarillo, GlifosEnNegro and DispositivoActual, and must be set
 * before the call they affect. Others are by-products, such as UltimoTono or TonoEstrella, and
 * have to be read before another call overwrites them. The fixture resets the three inputs around
 * each test; the star table is created and released inside the one test that fills it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/tablascompartidas.h"
#include "platform/texto1252.h"

namespace {

class Colores : public ::testing::Test {
protected:
    void SetUp() override {
        SinAmarillo = false;
        GlifosEnNegro = false;
        DispositivoActual = TDispositivo{};
    }
    // Resetting on the way out as well keeps a flag set by a test from leaking into other suites
    // of the same process.
    void TearDown() override { SetUp(); }
};

// Inputs may lie outside their ranges on purpose: h is in degrees and may be negative or above
// 360, s and v may leave 0..1.
struct CasoHsb {
    double h, s, v;
    int r, g, b;
};

TEST_F(Colores, HsbARgbPorSectoresYGrises) {
    // Hue wraps, so -120 equals 240, while s and v are clamped: {10, 2, -1} has brightness 0 and
    // is black, {10, -1, 2} has saturation 0 and brightness 1 and is white. Halves round up here:
    // hue 30 puts green at 127.5, which must become 128.
    const CasoHsb casos[] = {
        {0, 1, 1, 255, 0, 0},       {120, 1, 1, 0, 255, 0},    {-120, 1, 1, 0, 0, 255},
        {240, 1, 1, 0, 0, 255},     {60, 1, 1, 255, 255, 0},   {300, 1, 1, 255, 0, 255},
        {360, 1, 1, 255, 0, 0},     {30, 1, 1, 255, 128, 0},   {180, 0.5, 1, 128, 255, 255},
        {720, 0, 0.5, 128, 128, 128}, {10, 2, -1, 0, 0, 0},    {10, -1, 2, 255, 255, 255},
    };
    for (const auto& c : casos) {
        int r, g, b;
        HsbARgb(c.h, c.s, c.v, r, g, b);
        EXPECT_EQ(r, c.r) << c.h << " " << c.s << " " << c.v;
        EXPECT_EQ(g, c.g) << c.h;
        EXPECT_EQ(b, c.b) << c.h;
        EXPECT_EQ(ColorHsb(c.h, c.s, c.v), RGB(c.r, c.g, c.b)) << c.h;
    }
}

TEST_F(Colores, ColorHsbRecuerdaTonoReducidoYLoDemasComoVino) {
    ColorHsb(720, 0, 0.5);
    EXPECT_EQ(UltimoTono, 0.0);
    ColorHsb(-30, 1.5, 0.25);
    EXPECT_DOUBLE_EQ(UltimoTono, 330.0);
    EXPECT_DOUBLE_EQ(UltimaSaturacion, 1.5);  // as passed, not clamped
    EXPECT_DOUBLE_EQ(UltimoBrillo, 0.25);
    // The variant that does not save must leave the remembered hue at 330, not 100.
    ColorHsbSinGuardar(100, 0.3, 0.3);
    EXPECT_DOUBLE_EQ(UltimoTono, 330.0);
    // A hue a hair below 0 is red, not the magenta of sector 6.
    EXPECT_EQ(ColorHsb(-1e-14, 1, 1), RGB(255, 0, 0));
    // Doubles just below 360 are about 5.7e-14 apart, so -1e-14 + 360 rounds to exactly 360.0. The
    // reduction has to catch that case for the saved hue to stay under 360.
    EXPECT_LT(UltimoTono, 360.0);

    // Filled with 9s so that a byte left unwritten shows up; the fourth byte must come back as 0.
    std::array<std::uint8_t, 4> q{9, 9, 9, 9};
    HsbACuaternaRgb(q, 240, 1, 1);
    EXPECT_EQ(q, (std::array<std::uint8_t, 4>{0, 0, 255, 0}));
}

TEST_F(Colores, SinAmarilloApartaLosTonosDelAmarillo) {
    // Expected colours are computed while SinAmarillo is still false, otherwise they would be
    // shifted too. Hue 45 is 15 degrees from yellow, half of the 30-degree band; the root of 0.5
    // widens that to 21.21 degrees, giving 38.79.
    const TColor sinWarp = ColorHsb(60.0 - 30.0 * std::sqrt(0.5), 1, 1);  // 38.7868...
    const TColor en75 = ColorHsb(60.0 + 30.0 * std::sqrt(0.5), 1, 1);     // 81.2132...
    // Hues that must not move: the centre 60, the band edges 30 and 90, and some outside. The
    // order must match sinCambio below, since the loop pairs them by index.
    const TColor tonos[] = {ColorHsb(0, 1, 1), ColorHsb(29, 1, 1), ColorHsb(30, 1, 1), ColorHsb(60, 1, 1),
                            ColorHsb(90, 1, 1), ColorHsb(91, 1, 1), ColorHsb(200, 1, 1)};
    SinAmarillo = true;
    EXPECT_EQ(ColorHsb(45, 1, 1), sinWarp);
    EXPECT_EQ(ColorHsb(75, 1, 1), en75);
    const double sinCambio[] = {0, 29, 30, 60, 90, 91, 200};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(ColorHsb(sinCambio[i], 1, 1), tonos[i]) << sinCambio[i];
}

TEST_F(Colores, RgbAHsb) {
    struct Caso {
        int r, g, b;
        double h, s, v;
    };
    // Greys have no hue and report -360 instead. For {255, 0, 128} the hue falls short of 360 by
    // 128/255 of a 60-degree sector, about 30.12, which gives 329.88.
    const Caso casos[] = {
        {0, 0, 0, -360, 0, 0},
        {128, 128, 128, -360, 0, 128 / 255.0},
        {255, 0, 0, 0, 1, 1},
        {0, 0, 128, 240, 128 / 255.0, 128 / 255.0},
        {255, 0, 128, 360 - 128 / 255.0 * 60, 1, 1},
        {400, 255, 0, 60, 1, 1},  // above 255 counts as 255: yellow
        {0, 255, 255, 180, 1, 1},
    };
    for (const auto& c : casos) {
        double h, s, v;
        RgbAHsb(c.r, c.g, c.b, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-9) << c.r << "," << c.g << "," << c.b;
        EXPECT_NEAR(s, c.s, 1e-9) << c.r << "," << c.g << "," << c.b;
        EXPECT_NEAR(v, c.v, 1e-9) << c.r << "," << c.g << "," << c.b;
    }
    // Saturation is the spread, not the spread over the maximum.
    double h, s, v;
    // The spread is 50 of 255, about 0.196; divided by the maximum of 100 it would be 0.5.
    ColorAHsb(RGB(100, 50, 50), h, s, v);
    EXPECT_NEAR(s, 50 / 255.0, 1e-12);
}

TEST_F(Colores, MezclasYComparaciones) {
    const TColor c = RGB(100, 200, 50);
    EXPECT_EQ(AclararColor(c, 0), c);
    EXPECT_EQ(AclararColor(c, 255), RGB(255, 255, 255));
    EXPECT_EQ(AclararColor(c, 400), RGB(255, 255, 255));
    // Lightening goes towards white in 255ths: 0 + 255 * 64 / 255 = 64. Darkening scales towards
    // black the same way, so 100 * 128 / 255 = 50.2 becomes 50 below.
    EXPECT_EQ(AclararColor(RGB(0, 0, 0), 64), RGB(64, 64, 64));
    EXPECT_EQ(OscurecerColor(c, 255), c);
    EXPECT_EQ(OscurecerColor(c, -5), 0u);
    EXPECT_EQ(OscurecerColor(RGB(255, 100, 0), 128), RGB(128, 50, 0));
    EXPECT_EQ(ColorInverso(255, 0, 64), RGB(0, 255, 191));
    // Sum of absolute differences per component: 10 + 10 + 5 = 25.
    EXPECT_EQ(DistanciaDeColor(RGB(10, 20, 30), RGB(20, 10, 35)), 25);
    // A component less than 16 away from the reference 128 is replaced by 64 before inverting,
    // because inverting a middle value barely changes it. Here 120 and 143 are 8 and 15 away and
    // are replaced; in the next case 112 and 144 are exactly 16 away and are inverted as they
    // stand.
    EXPECT_EQ(ColorDeContraste(128, RGB(120, 200, 143)), RGB(255 - 64, 255 - 200, 255 - 64));
    EXPECT_EQ(ColorDeContraste(128, RGB(112, 200, 144)), RGB(255 - 112, 255 - 200, 255 - 144));
    EXPECT_EQ(ColorDeReales(-4, 127.5, 300), RGB(0, 128, 255));
    // The low byte is red, so 0x400000 is blue 64. Components are padded to three characters.
    EXPECT_EQ(ColorATexto(0x400000), "  0,  0, 64");
    EXPECT_NEAR(LuminanciaDeColor(RGB(255, 255, 255)), 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(IntensidadCoseno(90, 90, 0.5, 2), 1.0);
    EXPECT_DOUBLE_EQ(IntensidadCoseno(270, 90, 0.5, 2), 0.0);
    int r, g, b;
    EXPECT_EQ(SepararRgb(RGB(1, 2, 3), r, g, b), 3);
    EXPECT_EQ(r * 100 + g * 10 + b, 123);

    EXPECT_TRUE(DiferenciaDeTono(RGB(255, 0, 0), RGB(0, 255, 0)));
    // Green 20 of 255 is only about 4.7 degrees away from pure red.
    EXPECT_FALSE(DiferenciaDeTono(RGB(255, 0, 0), RGB(255, 20, 0)));
    // Near hue 150 the threshold is widest: 30 degrees apart is not enough there.
    EXPECT_FALSE(DiferenciaDeTono(ColorHsb(135, 1, 1), ColorHsb(165, 1, 1)));
}

TEST_F(Colores, CuantizarAngulo) {
    struct Caso {
        int modo;
        double x, esperado;
    };
    // Mode 0 results lie on multiples of 60, and 345 goes up to 360, reported as 0. Mode 2 results
    // lie on multiples of 120, so 75 goes to 120. Mode 1 follows no single step in these cases,
    // and its 89.9999 is an exact expected value, not a rounded 90.
    const Caso casos[] = {
        {1, 75, 89.9999}, {0, 345, 0}, {0, 10, 0},   {0, 45, 60},   {1, 45, 30},  {2, 45, 0},
        {0, 75, 60},      {2, 75, 120}, {0, 100, 120}, {1, 200, 180}, {0, 250, 240}, {0, 300, 300},
    };
    for (const auto& c : casos) EXPECT_DOUBLE_EQ(CuantizarAngulo(c.modo, c.x), c.esperado) << c.modo << " " << c.x;
}

TEST_F(Colores, LeerColorEnSuOrden) {
    struct Caso {
        std::string texto;
        TColor esperado;
    };
    // Missing RGB components default to 64, so a bare "128" gives (128, 64, 64), while "<240>"
    // takes saturation and brightness as 1. Components wrap instead of clamping: 300 - 256 = 44.
    // The name Negro is a dark tone, not 0.
    const Caso casos[] = {
        {"0", 0},
        {"000000000", 0},
        {"0000000000", RGB(0, 64, 64)},  // ten zeros: read as the red component
        {"", 7},
        {"  lim\xF3n ", RGB(128, 255, 0)},
        {"(300,10,10)", RGB(44, 10, 10)},
        {"<240>", RGB(0, 0, 255)},
        {"<0,0,0.5>", RGB(128, 128, 128)},
        {"128", RGB(128, 64, 64)},
        {"(1,2)", RGB(1, 2, 64)},
        {"Negro", RGB(24, 48, 48)},
        {"no es un color", 7},
        {"(a,b,c)", 7},
    };
    // The fallback 7 equals no valid result in the table, so a failed reading cannot pass for
    // black.
    for (const auto& c : casos) EXPECT_EQ(LeerColor(c.texto, 7), c.esperado) << "[" << c.texto << "]";
}

TEST_F(Colores, LectoresDeTernas) {
    double h, s, v;
    EXPECT_FALSE(LeerHsbDeTexto("120,1,1", h, s, v));
    ASSERT_TRUE(LeerHsbDeTexto("<120>", h, s, v));
    EXPECT_EQ(h, 120);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(v, 1);
    // A missing field keeps the verdict of the one before it; an empty field fails.
    EXPECT_TRUE(LeerHsbDeTexto("<30,0.5>", h, s, v));
    EXPECT_FALSE(LeerHsbDeTexto("<30,>", h, s, v));
    EXPECT_FALSE(LeerHsbDeTexto("<>", h, s, v));
    EXPECT_TRUE(LeerHsbDeTexto("<x,0.5,0.5>", h, s, v));  // the last field decides
    // The unreadable hue became 0 although the call returned true, so a true result does not prove
    // that all three fields were read.
    EXPECT_EQ(h, 0);

    int r, g, b;
    EXPECT_TRUE(LeerRgbDeTexto("10,20,30", r, g, b));
    EXPECT_EQ(r + g + b, 60);
    EXPECT_FALSE(LeerRgbDeTexto("", r, g, b));

    double a, bb, c;
    EXPECT_TRUE(LeerTernaReales("1;2;3", ";", a, bb, c));
    EXPECT_EQ(a + bb + c, 6);
    // Stricter than the bracketed reader: a missing or unreadable field fails wherever it stands.
    EXPECT_FALSE(LeerTernaReales("1;2", ";", a, bb, c));
    EXPECT_FALSE(LeerTernaReales("1;x;3", ";", a, bb, c));
}

// Every colour name reads as its colour, typed in capitals or as Spanish
// writes it; and every colour written as a text reads back as itself.
TEST_F(Colores, LosVeintiseisNombresEnLosDosSentidos) {
    const std::pair<const char*, TColor> escritos[] = {
        {"magenta", RGB(255, 0, 255)},  {"Púrpura", RGB(128, 0, 255)}, {"rojo", RGB(255, 0, 0)},
        {"negro", RGB(24, 48, 48)},     {"naranja", RGB(255, 128, 0)}, {"Marengo", RGB(64, 64, 64)},
        {"amarillo", RGB(255, 215, 0)}, {"grismar", RGB(108, 108, 108)}, {"Limón", RGB(128, 255, 0)},
        {"gris", RGB(128, 128, 128)},   {"verde", RGB(0, 255, 0)},     {"gris34", RGB(160, 160, 160)},
        {"botella", RGB(0, 215, 0)},    {"grismedio", RGB(192, 192, 192)}, {"cian", RGB(0, 255, 255)},
        {"grisclaro", RGB(224, 224, 224)}, {"azul", RGB(0, 64, 255)},  {"humo", RGB(239, 239, 239)},
        {"naval", RGB(0, 128, 255)},    {"tostado", RGB(215, 0, 0)},   {"morado", RGB(0, 0, 255)},
        {"siena", RGB(200, 0, 0)},      {"azafata", RGB(0, 200, 215)}, {"Marrón", RGB(200, 200, 0)},
        {"violeta", RGB(64, 0, 255)},   {"ocre", RGB(225, 200, 0)},
    };
    // Ties this list to the library's table: a name added there needs a row here.
    ASSERT_EQ(std::size(escritos), NombresColores.size());
    for (const auto& [utf8, color] : escritos) {
        // LeerColor expects single-byte Windows-1252 text, whereas the literals are UTF-8, where
        // an accented letter takes two bytes.
        const std::string nombre = Utf8A1252(utf8);
        EXPECT_EQ(LeerColor(nombre, 7), color) << utf8;
        EXPECT_EQ(LeerColor(" " + nombre + " ", 7), color) << utf8;
        bool enTabla = false;
        for (const auto& nc : NombresColores) enTabla |= (nc.Color == color && LeerColor(nc.Nombre, 7) == color);
        EXPECT_TRUE(enTabla) << utf8;
        // Colour to text and back.
        EXPECT_EQ(LeerColor("(" + ColorATexto(color) + ")", 7), color) << utf8;
        // Also without parentheses, and with the padding blanks ColorATexto puts before short
        // numbers.
        EXPECT_EQ(LeerColor(ColorATexto(color), 7), color) << utf8;
    }
}

TEST_F(Colores, ColorDeSimbolo) {
    // The device is consulted at the time of the call, so the flag has to be set before each
    // lookup.
    DispositivoActual.EsPantalla = 1;
    const TColor lunaPantalla = ColorDeSimbolo("b", "l");
    DispositivoActual.EsPantalla = 0;
    const TColor lunaPapel = ColorDeSimbolo("b", "l");
    EXPECT_LT(LuminanciaDeColor(lunaPantalla), LuminanciaDeColor(lunaPapel));
    EXPECT_EQ(lunaPapel, ColorHsb(180, 0.5, 0.8));

    // The first argument selects the colour set: "e" has hue 45 under "b" and 0 under "t".
    EXPECT_EQ(ColorDeSimbolo("b", "e"), ColorHsb(45, 1, 1));
    EXPECT_EQ(ColorDeSimbolo("b", "m1"), ColorHsb(0, 1, 1));  // the first character decides
    EXPECT_EQ(ColorDeSimbolo("b", "\xEE"), ColorHsb(285, 1, 0.8));
    EXPECT_EQ(ColorDeSimbolo("b", "s"), ColorHsb(60, 1, 0.5));
    EXPECT_EQ(ColorDeSimbolo("t", "s"), 0u);
    EXPECT_EQ(ColorDeSimbolo("t", "e"), ColorHsb(0, 1, 1));
    EXPECT_EQ(ColorDeSimbolo("t", "N"), ColorHsb(240, 1, 0.75));
    EXPECT_EQ(ColorDeSimbolo("t", "j"), ColorHsb(180, 1, 1));  // not recoloured
    EXPECT_EQ(ColorDeSimbolo("b", "x"), 0u);
    EXPECT_EQ(ColorDeSimbolo("b", ""), 0u);

    GlifosEnNegro = true;
    for (const char* c : {"e", "l", "m", "W"}) EXPECT_EQ(ColorDeSimbolo("b", c), 0u) << c;
}

TEST_F(Colores, ColorDeSimboloDeEstrella) {
    // The table must exist before its entries are written.
    IniciarTablasCompartidas();
    TablaEstrellas[1].ColorPrincipal = 0x808080;
    TablaEstrellas[1].ColorSecundario = 0;
    TablaEstrellas[2].ColorPrincipal = 0x808080;
    // A secondary colour other than 0 wins over the primary one; star 1, with 0 there, falls back
    // to its primary.
    TablaEstrellas[2].ColorSecundario = 0x0000FF;
    NumeroEstrellas = 2;
    // After the asterisk comes the star index in two bytes, low byte first, so 01 01 is 257. The
    // explicit length 3 is needed because the text holds a zero byte, where a plain C string would
    // end.
    EXPECT_EQ(ColorDeSimbolo("b", std::string("*\x01\x00", 3)), 0x808080u);
    EXPECT_EQ(ColorDeSimbolo("b", std::string("*\x02\x00", 3)), 0x0000FFu);
    EXPECT_EQ(ColorDeSimbolo("b", std::string("*\x03\x00", 3)), 0u);  // past the stars in use
    EXPECT_EQ(ColorDeSimbolo("b", std::string("*\x01\x01", 3)), 0u);  // index 257
    LiberarTablasCompartidas();
    EXPECT_EQ(ColorDeSimbolo("b", std::string("*\x01\x00", 3)), 0u);  // no table at all
}

TEST_F(Colores, ColorDeAspecto) {
    struct Caso {
        int n;
        TColor esperado;
    };
    // Several numbers may share a colour; 0, negatives and 19 give 0.
    const Caso casos[] = {
        {1, RGB(51, 51, 51)},  {13, RGB(51, 51, 51)}, {37, RGB(51, 51, 51)}, {2, RGB(255, 0, 0)},
        {16, RGB(255, 0, 0)},  {3, RGB(0, 255, 0)},   {10, RGB(0, 255, 255)}, {21, ColorHsb(30, 1, 1)},
        {27, ColorHsb(250, 1, 1)}, {33, ColorHsb(295, 1, 1)}, {19, 0}, {0, 0}, {-3, 0},
    };
    for (const auto& c : casos) EXPECT_EQ(ColorDeAspecto(c.n), c.esperado) << c.n;
}

TEST_F(Colores, ClasesEspectrales) {
    struct Caso {
        const char* clase;
        double tono;
        int marca;
        double s, b;
    };
    const Caso casos[] = {
        {"G2", 56, 1, 0.66, 1}, {"K5", 20, 0, 1, 1},   {"B", 215, 0, 1, 1},     {"F5", 90, 2, 0.3, 1},
        {"A0", 210, 0, 0.66, 1}, {"C5", 345, 0, 0.5, 0.65}, {"M", 0, 0, 1, 0.75}, {"W0", 330, 0, 1, 1},
    };
    for (const auto& c : casos) {
        // Starts at a value no case expects, to show that the call writes it.
        TColor marca = 1;
        const TColor color = ColorDeClaseEspectral(c.clase, marca, 99);
        EXPECT_NEAR(TonoEstrella, c.tono, 1e-9) << c.clase;
        EXPECT_EQ(MarcaEstrella, c.marca) << c.clase;
        EXPECT_DOUBLE_EQ(SaturacionEstrella, c.s) << c.clase;
        EXPECT_DOUBLE_EQ(BrilloEstrella, c.b) << c.clase;
        EXPECT_EQ(color, ColorHsbSinGuardar(c.tono, c.s, c.b)) << c.clase;
        // Mark 1 is red and mark 2 cyan; with mark 0 the output repeats the star's own colour.
        const TColor marcaEsperada = c.marca == 1 ? RGB(255, 0, 0) : c.marca == 2 ? RGB(0, 255, 255) : color;
        EXPECT_EQ(marca, marcaEsperada) << c.clase;
    }
    EXPECT_EQ(LongitudDeClaseEspectral("X5", 77), 77);
    EXPECT_EQ(LongitudDeClaseEspectral("", 77), 77);
    EXPECT_EQ(LongitudDeClaseEspectral("g2", 77), 77);  // case matters
}

}  // namespace

// A text colour made legible keeps its hue and changes no more than it must: pure cyan on white
// (1.25:1) becomes a dark cyan at 3:1, black on white and a colour already 3:1 stay, a pale colour on
// black is lightened, the palette marker stays. The rule holds for seeded colours on seeded
// backgrounds, light and dark.
TEST_F(Colores, ColorLegibleSobreFondoGuardaElTono) {
    // The ratio is (1 + 0.05) / (0 + 0.05) = 21, lighter over darker luminance.
    EXPECT_NEAR(RazonDeContraste(RGB(0, 0, 0), RGB(255, 255, 255)), 21.0, 1e-9);
    EXPECT_NEAR(RazonDeContraste(RGB(0, 255, 255), RGB(255, 255, 255)), 1.25, 0.01);
    EXPECT_EQ(ColorLegibleSobre(RGB(0, 0, 0)), RGB(0, 0, 0));
    EXPECT_EQ(ColorLegibleSobre(RGB(0, 128, 0)), RGB(0, 128, 0));  // 5.1:1 already
    const TColor cian = ColorLegibleSobre(RGB(0, 255, 255));
    EXPECT_EQ(RojoDe(cian), 0);
    EXPECT_EQ(VerdeDe(cian), AzulDe(cian));
    EXPECT_GE(RazonDeContraste(cian, RGB(255, 255, 255)), 3.0);
    // Checks that the change is minimal: two steps brighter already falls below 3:1.
    EXPECT_LT(RazonDeContraste(RGB(0, VerdeDe(cian) + 2, AzulDe(cian) + 2), RGB(255, 255, 255)), 3.0);
    EXPECT_EQ(ColorLegibleSobre(RGB(0, 255, 255) | MarcaColorPaleta) & 0xFF000000u, MarcaColorPaleta);
    // On black only lightening helps, and full blue reaches just 2.44:1, so the result needs some
    // red and green too.
    const TColor sobreNegro = ColorLegibleSobre(RGB(0, 0, 128), RGB(0, 0, 0));
    EXPECT_GE(RazonDeContraste(sobreNegro, RGB(0, 0, 0)), 3.0);

    // A fixed seed repeats the same sequence on each run. It must not be 0, since shifts and xors
    // would then yield 0 forever.
    std::uint64_t x = 20261217;
    auto azar = [&x] {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        return int(x % 256);
    };
    for (int i = 0; i < 3000; ++i) {
        const TColor c = RGB(azar(), azar(), azar()), fondo = RGB(azar(), azar(), azar());
        SCOPED_TRACE(ColorATexto(c) + " on " + ColorATexto(fondo));
        const TColor l = ColorLegibleSobre(c, fondo);
        // 3:1 can be reached on any background: black fails only below luminance 0.1 and white
        // only above 0.3, never both.
        ASSERT_GE(RazonDeContraste(l, fondo), 3.0 - 1e-9);
        if (RazonDeContraste(c, fondo) >= 3.0) {
            EXPECT_EQ(l, c);
            continue;
        }
        double h1, s1, v1, h2, s2, v2;
        ColorAHsb(c, h1, s1, v1);
        ColorAHsb(l, h2, s2, v2);
        // The hue, where the colour has one that rounding to whole components can keep.
        const double diferencia = std::fabs(std::remainder(h1 - h2, 360.0));
        // Saturation above 0.05 means a spread of at least 13 units, where half a unit of rounding
        // turns the hue by about 2.3 degrees.
        if (s1 > 0.3 && v1 > 0.3 && v2 > 0.3 && s2 > 0.05) EXPECT_LE(diferencia, 3.0);
    }
}

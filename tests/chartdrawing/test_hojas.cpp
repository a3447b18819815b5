// Sheets of every primitive and glyph, written as PNG into the build folder so
// that a person can look at them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "chartdrawing/listapuntos.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "platform/fabricalienzos.h"
#include "platform/texto1252.h"

namespace {

// Fixture for the two sheets. A test draws on a canvas it owns while the global DispositivoActual
// points at that same canvas, so both must be set up together, which Hoja does. The saved device
// and the symbol face go back after each test, whether or not an assertion ended it early.
class Hojas : public ::testing::Test {
protected:
    void SetUp() override { guardado = DispositivoActual; }
    void TearDown() override {
        // By now the test body's canvas has been destroyed, so this also drops the raw pointer to
        // it that the global still held.
        DispositivoActual = guardado;
        // The face returns to a fixed name, not to a saved one; the glyph test ends with
        // "Astrology" set.
        FuenteSimbolosDibujo = "Astro";
    }
    // The caller owns the canvas and the global keeps only a raw pointer, so the result must stay
    // alive while anything is drawn. A failed creation comes back as null, and both tests assert
    // on that before they dereference it.
    std::unique_ptr<LienzoImagen> Hoja(int ancho, int alto) {
        auto l = CrearLienzoImagen(ancho, alto, 150);
        // Starting from an empty device keeps fields not named below from carrying over from an
        // earlier test.
        DispositivoActual = TDispositivo{};
        DispositivoActual.Lienzo = l.get();
        // The same 150 is passed to CrearLienzoImagen above; change both together.
        DispositivoActual.PuntosPulgadaX = DispositivoActual.PuntosPulgadaY = 150;
        DispositivoActual.ReferenciaX = DispositivoActual.ReferenciaY = 96;
        DispositivoActual.Ancho = ancho;
        DispositivoActual.Alto = alto;
        DispositivoActual.ModoColor = 2;
        DispositivoActual.EsMapaBits = 1;
        return l;
    }
    // Leaves Arial and a transparent background set on the canvas, so code that draws glyphs after
    // a label has to choose its font again.
    static void Rotulo(Lienzo& l, int x, int y, const std::string& texto) {
        l.Font = TFuente{};
        l.Font.Nombre = "Arial";
        l.Font.FijarHeight(-14);
        l.Font.Color = 0;
        l.Fondo = ModoFondo::Transparente;
        l.TextOut(x, y, texto);
    }
    // Counts over a half-open rectangle: x2 and y2 are excluded, so 1000..1200 by 50..250 reads
    // 200 x 200 = 40000 pixels. The mask ignores the top byte, and a pixel even slightly off white
    // counts, as do labels inside the rectangle.
    static int PixelesNoBlancos(Lienzo& l, int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                if ((l.GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++n;
        return n;
    }
    TDispositivo guardado;
};

TEST_F(Hojas, PrimitivesSheet) {
    auto hoja = Hoja(1400, 1000);
    ASSERT_NE(hoja, nullptr);
    Lienzo& l = *hoja;
    const double pi = std::numbers::pi;

    // Patterns, each on a fresh state over one straight line.
    const std::vector<const char*> patrones = {"AA", "AA:4", "Aa", "Cb", "AAa", "Ea", "EaAa", "Jcacac", "Cb:3", "ab"};
    // Ten rows 28 apart run from 30 to 282, which leaves room for the circles, whose top is at 430
    // - 90 = 340.
    int y = 30;
    for (const char* p : patrones) {
        Rotulo(l, 20, y - 8, p);
        l.Pen = TPluma{ColorDeDispositivo(RGB(0, 0, 160)), 1, EstiloPluma::Solida};
        TEstadoPatron estado;
        TrazarLineaPatron(110, y, 560, y, p, estado, DecimasMmAPixeles(4), l);
        y += 28;
    }
    // One pattern carried round a circle of 360 segments, and refitted per segment.
    for (int k = 0; k < 2; ++k) {
        // Centres at 170 and 450 with radius 90 keep the two circles apart: 80..260 and 360..540.
        const int cx = 170 + 280 * k, cy = 430;
        Rotulo(l, cx - 70, cy - 120, k == 0 ? "Cb continuo" : "Cb por segmento");
        l.Pen = TPluma{ColorDeDispositivo(RGB(160, 0, 0)), 2, EstiloPluma::Solida};
        TEstadoPatron estado;
        // Steps of 3 degrees give 120 chords. Each ends at the angle where the next begins, so the
        // circle closes at 360.
        for (int g = 0; g < 360; g += 3) {
            const TPunto a = PuntoPolar(cx, cy, g, 90), b = PuntoPolar(cx, cy, g + 3, 90);
            // Clearing the state makes every chord start the pattern afresh; with k = 0 one state
            // passes through all the calls and the pattern runs on across the joints.
            if (k == 1) estado = {};
            TrazarLineaPatron(a.x, a.y, b.x, b.y, "Cb", estado, DecimasMmAPixeles(5), l);
        }
    }
    // Arrows with head parts and guides.
    const std::vector<const char*> estilos = {"<>AA", "<150:015>AA:3", "<>\\Ea", "<200:060>Cb/", "<>Aa:2"};
    y = 590;
    for (const char* e : estilos) {
        Rotulo(l, 20, y - 8, e);
        l.Pen = TPluma{ColorDeDispositivo(RGB(0, 128, 0)), 1, EstiloPluma::Solida};
        TEstadoPatron estado;
        TrazarLineaConFlechas(300, 150, y, 540, y, e, estado, DecimasMmAPixeles(4), l);
        y += 34;
    }
    // Curved arcs with positive, zero and negative bulge.
    for (int k = 0; k < 3; ++k) {
        // Apart from the pattern, its state and the pen colour, the three calls differ only in
        // this last argument, so the arcs can be compared directly.
        const double curva[] = {1.0, 0.0, -0.8};
        l.Pen = TPluma{ColorDeDispositivo(ColorHsb(240 + 40 * k, 1, 0.8)), 2, EstiloPluma::Solida};
        TEstadoPatron estado;
        DibujarArcoCurvo(k == 1 ? "Ca" : k == 0 ? "<>AA" : "AA", estado, 2.0, l, 300, 870, 100, 0.15 * pi, 100, 0.85 * pi, 25,
                         curva[k]);
    }
    Rotulo(l, 200, 950, "arcos curvos: 1, 0, -0.8");

    // Medallions of every kind.
    const char tipos[] = {'B', 'M', 'm', 'N', 'b', 'x'};
    // The bound 6 must match the length of tipos. Rows run from y = 40 to 340, above the lettered
    // medallions at 400 and 470.
    for (int k = 0; k < 6; ++k) {
        const int x = 640, yy = 40 + 60 * k;
        Rotulo(l, 610, yy - 8, std::string(1, tipos[k]));
        DibujarMedalla(tipos[k], ColorHsb(60 * k, 1, 0.8), x, yy, x + 200, yy, 200, l);
    }
    DibujarMedallaLetra('j', 'M', ColorHsb(200, 1, 0.8), 640, 400, 900, 400, 260, l);
    DibujarMedallaLetra('v', 'B', ColorHsb(120, 1, 0.7), 640, 470, 900, 470, 260, l);

    // Circles, sectors of a ring, filled ellipses.
    DibujarCirculo(l, 1100, 150, 110, 0, RGB(0, 0, 0), 2);
    // Twelve sectors of pi/6 share their edges and close the full turn, with the hue moving 30
    // degrees each time.
    for (int k = 0; k < 12; ++k)
        DibujarSectorAnillo(ColorHsb(30 * k, 1, 1), l, 1100, 150, 60, 105, k * pi / 6, (k + 1) * pi / 6);
    DibujarSectorAnillo(0xFFFFFF, l, 1100, 150, 0, 50, 0, pi);  // white: nothing
    DibujarElipseLlena(l, 1100, 150, 40, 20, RGB(255, 200, 0), RGB(120, 60, 0), 2);
    DibujarCirculoSegmentos(l, 1100, 150, RGB(0, 0, 200), 1, 55);

    // Polygons and stars.
    struct Pol {
        int modo, n, vueltas;
        double giro, inicio;
    };
    const std::vector<Pol> poligonos = {{-1, 3, 1, 0, 90}, {0, 4, 1, 0, 45}, {-1, 2, 3, 60, 0},
                                        {0, 5, 1, 0, 90},  {-3, 2, 1, 0, 45}, {-1, 5, 2, 36, 90},
                                        {-2, 6, 1, 0, 0},  {0, 3, 2, 60, 90}};
    for (std::size_t k = 0; k < poligonos.size(); ++k) {
        const auto& p = poligonos[k];
        // Four to a row: k = 5 falls in column 1 of row 1, at x = 1090, y = 450.
        const int x = 980 + 110 * int(k % 4), yy = 340 + 110 * int(k / 4);
        // The call takes giro before vueltas, while the struct lists vueltas first; keep this in
        // mind when adding rows to the table.
        DibujarPoligonoRegular(l, x, yy, 2, p.modo, ColorHsb(45 * k, 1, 0.7), p.n, p.giro, p.vueltas, p.inicio, 40);
    }
    // Icons.
    const std::string iconos = ".cmuoqstx";
    for (std::size_t k = 0; k < iconos.size(); ++k) {
        const int x = 990 + 45 * int(k), yy = 600;
        DibujarIcono(l, std::string(1, iconos[k]), x, yy, 15);
        Rotulo(l, x - 4, yy + 24, std::string(1, iconos[k]));
    }
    // Star discs by spectral class.
    const std::vector<std::string> clases = {"O5", "B2", "A0", "F5", "G2", "K5", "M2", "C5"};
    for (std::size_t k = 0; k < clases.size(); ++k) {
        const int x = 990 + 50 * int(k), yy = 700;
        // The first field falls by a tenth per disc, from 1.0 for "O5" to 0.3 for "C5", so size
        // and class vary together along the row.
        DibujarDiscoEstrella(x, yy, TEntradaEstrella{1.0 - k / 10.0, clases[k]}, 18, 4, l);
        Rotulo(l, x - 9, yy + 24, clases[k]);
    }
    // Radial lines.
    for (int g = 0; g < 360; g += 30)
        TrazarRadio(l, 1100, 880, 20, 95, g, g, 1, 0.9, g % 60 ? "Ca" : "AA:2", 1);

    const std::string archivo = "chartdrawing_primitivas.png";
    ASSERT_TRUE(hoja->GuardarPNG(archivo));
    EXPECT_TRUE(std::filesystem::exists(archivo));
    // A ring between radii 60 and 105 covers about 23300 pixels, so 5000 leaves a wide margin for
    // drawing differences yet fails if the ring is missing.
    EXPECT_GT(PixelesNoBlancos(l, 1000, 50, 1200, 250), 5000);  // the coloured ring
}

// A running y stacks the blocks. Each face takes 45 + 90 + 70 + 170 = 375, so the zodiac begins at
// 820 and the aspect numbers at 975, inside the height of 1100. Only the single bodies and the
// plain signs are checked for ink; the other rows are there to be looked at.
TEST_F(Hojas, GlyphSheetInBothFaces) {
    auto hoja = Hoja(1500, 1100);
    ASSERT_NE(hoja, nullptr);
    Lienzo& l = *hoja;
    const std::string cuerpos = "lhvtemjsunpNSQCPJVHERM";
    int y = 20;
    for (const char* cara : {"Astro", "Astrology"}) {
        FuenteSimbolosDibujo = cara;
        Rotulo(l, 20, y, std::string("Cara ") + cara);
        y += 45;
        for (std::size_t k = 0; k < cuerpos.size(); ++k) {
            const int x = 60 + 60 * int(k);
            // Needed on every pass, because the label drawn after the previous glyph left its own
            // font behind.
            l.Font = TFuente{};
            l.Font.Nombre = cara;
            l.Font.FijarHeight(-30);
            int sa = 0, sh = 0;
            DibujarGlifos(std::string(1, cuerpos[k]), x, y + 20, 0.0, -1, sa, sh, l);
            // Placed at y + 48, below the counted window that ends at y + 45, so that the label
            // cannot pass for the glyph's ink.
            Rotulo(l, x - 4, y + 48, std::string(1, cuerpos[k]));
            // Each glyph puts ink around its anchor.
            EXPECT_GT(PixelesNoBlancos(l, x - 25, y - 5, x + 25, y + 45), 10) << cara << " " << cuerpos[k];
        }
        y += 90;
        // Abbreviations, the red triangle and the points without a symbol.
        const std::vector<std::string> abreviaturas = {"a", "c", "d", "f", "+", "-", "<", ">", "F", "Y", "y",
                                                       "\xEE", "\xA1", "(", ")", "/", "G"};
        for (std::size_t k = 0; k < abreviaturas.size(); ++k) {
            const int x = 60 + 60 * int(k);
            l.Font = TFuente{};
            l.Font.Nombre = cara;
            l.Font.FijarHeight(-30);
            int sa = 0, sh = 0;
            DibujarGlifos(abreviaturas[k], x, y + 20, 0.0, -1, sa, sh, l);
        }
        y += 70;
        // Composite codes, left to right and upward.
        const std::vector<std::string> compuestos = {"/ael", "/e|l", std::string("=l\x03\x0c"),
                                                     std::string("%s\x01\x05"), std::string(".lh\x7A"),
                                                     "^al", CodigoGrado("g123.5"), CodigoGrado("g359.75")};
        for (std::size_t k = 0; k < compuestos.size(); ++k) {
            const int x = 100 + 170 * int(k);
            l.Font = TFuente{};
            l.Font.Nombre = cara;
            l.Font.FijarHeight(-40);
            int sa = 0, sh = 0;
            // Each code is drawn twice, nearly level and then 85 pixels lower at -pi/6, a slope of
            // 30 degrees.
            DibujarGlifos(compuestos[k], x, y + 25, -0.0001, -1, sa, sh, l);
            DibujarGlifos(compuestos[k], x, y + 110, -std::numbers::pi / 6, RGB(0, 0, 0), sa, sh, l);
        }
        y += 170;
    }
    // The zodiac in the stamp face, plain and bold.
    Rotulo(l, 20, y, "Signos (Wingdings), normales y gruesos");
    y += 50;
    for (int signo = 1; signo <= 12; ++signo) {
        const int x = 60 + 60 * (signo - 1);
        EstamparSimbolo(signo, x, y, 40, ColorHsb(30 * (signo - 1), 1, 0.8), l);
        // The bold row sits 60 lower, outside the window of 25 around y, so the check below
        // measures the plain stamp alone.
        EstamparSimboloGrueso(signo, x, y + 60, 40, 1, 1, ColorHsb(30 * (signo - 1), 1, 0.8), l);
        EXPECT_GT(PixelesNoBlancos(l, x - 25, y - 25, x + 25, y + 25), 30) << signo;
    }
    y += 110;
    // Aspect numbers in their colours.
    Rotulo(l, 20, y, "Armónicos de aspecto"_cp);
    y += 45;
    for (int n = 1; n <= 24; ++n) {
        const int x = 40 + 55 * (n - 1);
        l.Font = TFuente{};
        l.Font.Nombre = "Astro";
        l.Font.FijarHeight(-36);
        int sa = 0, sh = 0;
        // The number travels as a raw byte after '#', not as digits: n = 12 gives two characters,
        // the second with value 12.
        DibujarGlifos(std::string{'#', char(n)}, x, y, 0.0, -1, sa, sh, l);
    }
    const std::string archivo = "chartdrawing_glifos.png";
    ASSERT_TRUE(hoja->GuardarPNG(archivo));
    EXPECT_TRUE(std::filesystem::exists(archivo));
}

}  // namespace

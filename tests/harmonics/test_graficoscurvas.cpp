/*
 * Draws spectra, value axes, curve dials and model cells onto a recording canvas and checks the
 * recorded calls: pixel positions, pen widths and colours, and texts. The fixture points the
 * shared current device at its recorder and sets the shared label settings before each test. Bars
 * are picked out by pen width, in drawing order, so an index into them is the harmonic number.
 * Screen y grows downward, so a taller bar ends at a smaller y. Calls pile up in the recorder, so
 * a test that draws a second subject clears it first. The last test has no fixture: it paints real
 * images through a copying recorder, checks that the texts are legible and saves PNG files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/utilidades.h"
#include "harmonics/curvasorbe.h"
#include "harmonics/graficoscurvas.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"
#include "tests/comun/textoslegibles.h"

namespace {

namespace fs = std::filesystem;

// A 96-dpi colour target at the reference resolution, and the label settings,
// put back afterwards.
struct GraficosCurvas : ::testing::Test {
    // The member initialisers run before SetUp, so these copies hold the shared values as they
    // were before the test changed them.
    TDispositivo antes = DispositivoActual;
    int pasoRotulos = PasoRotulosEspectro, pasoNumeros = PasoNumerosEspectro, desfase = DesfaseRotulos;
    LienzoGrabador l{1200, 1000, 96};
    void SetUp() override {
        DispositivoActual = {};
        DispositivoActual.Lienzo = &l;
        DispositivoActual.PuntosPulgadaX = DispositivoActual.PuntosPulgadaY = 96;
        DispositivoActual.ReferenciaX = DispositivoActual.ReferenciaY = 96;
        DispositivoActual.ModoColor = 2;
        PasoRotulosEspectro = 1;
        PasoNumerosEspectro = 1;
        DesfaseRotulos = 0;
    }
    // This runs even when an ASSERT has ended the test body early. The shared device points at l,
    // a member that dies with the fixture, so it must be put back here.
    void TearDown() override {
        DispositivoActual = antes;
        PasoRotulosEspectro = pasoRotulos;
        PasoNumerosEspectro = pasoNumeros;
        DesfaseRotulos = desfase;
    }
    // The LineTo calls drawn with a given pen width.
    std::vector<const LlamadaLienzo*> LineasDeAncho(int ancho) const {
        // The width tells bars from axes and ticks: the plain, curve and model spectra draw bars 5
        // wide, the aspect spectrum 10 wide. The order of drawing is kept, which lets the tests
        // index by harmonic.
        std::vector<const LlamadaLienzo*> r;
        for (const auto* c : l.Buscar("LineTo"))
            if (c->Pen.Ancho == ancho) r.push_back(c);
        return r;
    }
};

TEST_F(GraficosCurvas, EjeDeValoresConSuPasoOElSegundo) {
    struct Caso {
        int alto;
        double primero, ultimo;
        int marcas;
    };
    // With 12-pixel text, 21 labels need 19 x 12 = 228 pixels: a taller axis
    // keeps the step of 0.02, a shorter one falls back to 0.05.
    for (const Caso c : {Caso{400, -0.10, 0.32, 22}, Caso{200, -0.10, 0.30, 9}}) {
        l.Limpiar();
        l.Font.FijarHeight(12);
        // An output argument: it starts at 0 so that the check for 500 shows the call itself wrote
        // the baseline.
        int base = 0;
        DibujarEjeValores(l, 100, 500, c.alto, "5.2f", base, 0.05, 0.02, 0.3, -0.1, 0.4);
        EXPECT_EQ(base, 500);
        const auto textos = l.Textos();
        ASSERT_EQ(static_cast<int>(textos.size()), c.marcas) << c.alto;
        EXPECT_EQ(textos.front(), "-0.10");
        // The format "5.2f" pads to five characters, so 0.32 is written with a leading blank;
        // "-0.10" already fills the width.
        EXPECT_EQ(Recortar(textos.back()), c.ultimo > 0.31 ? "0.32" : "0.30");
        const auto eje = l.Buscar("LineTo").front();
        // The value 0 stands at y = 500 and the height covers a range of 0.4. For 400 pixels the
        // line starts at 500 + 400 x 0.1 / 0.4 = 600 and ends at 500 - 400 x 0.32 / 0.4 = 180.
        EXPECT_EQ(eje->Desde.y, 500 + static_cast<int>(Round(c.alto * 0.1 / 0.4)));
        EXPECT_EQ(eje->Args[1], 500 - static_cast<int>(Round(c.alto * c.ultimo / 0.4)));
    }
    // Ticks stay in the room the element gave the scale: 1.2 would stand above
    // the full height (rango 1) and -0.2 below the lowest value (-0.1).
    l.Limpiar();
    l.Font.FijarHeight(12);
    int base = 0;
    DibujarEjeValores(l, 100, 500, 300, "4.1f", base, 0.5, 0.2, 1.0, -0.1, 1.0);
    EXPECT_EQ(l.Textos(), (std::vector<std::string>{" 0.0", " 0.2", " 0.4", " 0.6", " 0.8", " 1.0"}));
    // Six pixels are half of the 12-pixel text, so this compares the middle of each label, where
    // its tick is, with the top of the scale at y = 200.
    for (const auto* t : l.Buscar("TextOut")) EXPECT_GE(t->Args[1] + 6, 500 - 300);
    l.Limpiar();
    DibujarEjeValores(l, 0, 0, 100, "5.2f", base, 0.05, 0.0, 1, 0, 1);  // no step: nothing
    DibujarEjeValores(l, 0, 0, 100, "5.2f", base, 0.05, 0.02, 1, 0, 0);  // no range: nothing
    EXPECT_TRUE(l.Llamadas.empty());
}

// A bar's signed height is its amplitude times the cosine of its phase, over the scale S: 0.004 /
// 0.01 gives 0.4 of H upward, and 0.003 at 180 degrees gives 0.3 of H downward.
TEST_F(GraficosCurvas, BarrasConSignoDeFaseYEscalaMinima) {
    std::vector<double> A(11, 0.0), F(11, 0.0);
    A[1] = 0.004;
    F[1] = 0;
    A[2] = 0.003;
    F[2] = 180;  // points down
    A[3] = 0.002;
    F[3] = 90;  // no height
    const int alto = 500, base = 800;
    DibujarBarrasEspectro(l, A, F, 10, alto, 1000, base, 100);
    const auto barras = LineasDeAncho(5);
    // Harmonics 0 to 10 make eleven bars; those with zero amplitude are recorded too, which keeps
    // the index equal to the harmonic.
    ASSERT_EQ(barras.size(), 11u);
    // A fifth of the height is kept below the baseline for negative bars, here 100 pixels, so the
    // baseline is y = 700. Two text lines are kept free above the tallest bar.
    const int ybase = base - alto / 5;
    const int H = alto - alto / 5 - 2 * l.AlturaFuente(l.Font);
    // All below 0.01: S = 0.01.
    EXPECT_EQ(barras[1]->Args[1], ybase - static_cast<int>(Round(H * 0.4)));
    EXPECT_EQ(barras[2]->Args[1], ybase + static_cast<int>(Round(H * 0.3)));
    EXPECT_EQ(barras[3]->Args[1], ybase);
    // The last harmonic stands at the left edge plus the full width, 100 + 1000.
    EXPECT_EQ(barras[10]->Args[0], 1100);
    EXPECT_EQ(barras[1]->Pen.Color, ColorDeDispositivo(ColorHsb(0, 1, 1)));
    EXPECT_EQ(barras[2]->Pen.Color, ColorDeDispositivo(ColorHsb(27.5, 1, 1)));
    EXPECT_NE(l.BuscarTexto("40"), nullptr);  // 10000 A_1
}

// With a label step of 5, harmonics 0, 5 and 10 are labelled. Harmonic 7 falls between steps and
// is labelled only because it is the largest; the others, at 1 % of it, stay bare.
TEST_F(GraficosCurvas, RotulosDeAmplitudCadaPasoYLosGrandes) {
    std::vector<double> A(13, 0.01), F(13, 0.0);
    A[7] = 1.0;  // above 95 % of S
    PasoRotulosEspectro = 5;
    DibujarBarrasEspectro(l, A, F, 12, 500, 1000, 800, 100);
    // Amplitude texts: 10000 A_k (100 and 10000), and the axis labels come after.
    const auto textos = l.Textos();
    // The first eight texts are four pairs, each a harmonic number followed by its amplitude times
    // 10000.
    const std::vector<std::string> barras(textos.begin(), textos.begin() + 8);
    EXPECT_EQ(barras, (std::vector<std::string>{"0", "100", "5", "100", "7", "10000", "10", "100"}));
}

// The bar of harmonic k > 0 is as high as cos(2 pi k / 7), so multiples of 7 reach the full height
// H. The colour depends on the signs of the cosine and the sine.
TEST_F(GraficosCurvas, EspectroDeAspectoUnSeptimo) {
    const int tamano = 400, base = 700, ancho = 900, izquierda = 50, n = 26;
    DibujarEspectroAspecto(l, "1/7  ", "Espectro", "Armónico"_cp, tamano, base, ancho, izquierda, n, 7, 1, 0);
    const auto barras = LineasDeAncho(10);
    ASSERT_EQ(barras.size(), static_cast<std::size_t>(n + 1));
    // Half of the height goes below the baseline here, not a fifth, because the negative cosines
    // come close to -1: at k = 3 and k = 4 the value is about -0.90.
    const int f = tamano / 2;
    const int b = base - f;
    const int H = tamano - f - 2 * l.AlturaFuente(barras[0]->Font);
    EXPECT_EQ(barras[0]->Args[1], b);  // A_0 = 0
    for (int k : {7, 14, 21}) {
        EXPECT_EQ(barras[k]->Args[1], b - H) << k;
        EXPECT_EQ(barras[k]->Pen.Color, ColorDeDispositivo(ColorHsb(60, 1, 1))) << k;
    }
    EXPECT_EQ(barras[1]->Args[1], b - static_cast<int>(Round(H * std::cos(2 * M_PI / 7))));
    EXPECT_EQ(barras[1]->Pen.Color, ColorDeDispositivo(ColorHsb(120, 1, 1)));  // cos > 0, sin > 0
    EXPECT_EQ(barras[6]->Pen.Color, ColorDeDispositivo(ColorHsb(15, 1, 1)));   // cos > 0, sin < 0
    // For k = 3 the cosine is negative and the sine positive; for k = 4 both are negative. Bars
    // that point down also have the lower saturation of 0.85.
    EXPECT_EQ(barras[3]->Pen.Color, ColorDeDispositivo(ColorHsb(180, 0.85, 1)));
    EXPECT_EQ(barras[4]->Pen.Color, ColorDeDispositivo(ColorHsb(285, 0.85, 1)));
    // The shared label settings must read as SetUp left them once the aspect spectrum is drawn.
    EXPECT_EQ(DesfaseRotulos, 0);
    EXPECT_EQ(PasoNumerosEspectro, 1);
    // Every bar numbered above, the titles on one line.
    EXPECT_NE(l.BuscarTexto("26"), nullptr);
    // The first title ends in two blanks and the joining adds a third. The text is compared in
    // Windows-1252, where the accented o is the single byte F3.
    EXPECT_NE(l.BuscarTexto(std::string("1/7   Espectro Arm\xF3nico")), nullptr);
    l.Limpiar();
    // A denominator of 0 has no angle 2 pi k / 0 to draw, so the call must leave the canvas
    // untouched.
    DibujarEspectroAspecto(l, "", "", "", tamano, base, ancho, izquierda, n, 0, 1, 0);
    EXPECT_TRUE(l.Llamadas.empty());
}

TEST_F(GraficosCurvas, EspectrosDeCurvaYDeTabla) {
    CurvaOrbe c;
    CurvaCosenos(c, UltimoIndiceCurva);
    DibujarEspectroCurva(l, "a", "b", "c", 400, 700, 900, 50, 40, UltimoIndiceCurva, c, 600);
    // Unlike the aspect spectrum, this call leaves the shared number step changed, so a later
    // drawing in the same test starts from 5.
    EXPECT_EQ(PasoNumerosEspectro, 5);
    const auto barras = LineasDeAncho(5);
    // Harmonics 0 to 40 need 41 bars. Other lines of the same width may follow, so only the first
    // 41 are examined.
    ASSERT_GE(barras.size(), 41u);
    // The highest bar is the mean 2.7/7 (S is the largest amplitude), then harmonic 4.
    const int b = 700 - 400 / 5;
    // The smallest end y marks the highest bar, which has to be harmonic 0.
    EXPECT_EQ(std::min_element(barras.begin(), barras.begin() + 41,
                               [](auto* x, auto* y) { return x->Args[1] < y->Args[1]; }) -
                  barras.begin(),
              0);
    EXPECT_LT(barras[4]->Args[1], b);
    // The curve has no fifth harmonic, so that bar ends exactly on the baseline.
    EXPECT_EQ(barras[5]->Args[1], b);
    // Amplitude labels 1000 A_k above 15 % of S: the mean is 386.
    EXPECT_NE(l.BuscarTexto("386"), nullptr);
    // Three title lines centred at the title x.
    const auto* t = l.BuscarTexto("c");
    ASSERT_NE(t, nullptr);
    // Adds half the width of the one-letter title to its left edge to get its centre. The width is
    // taken as 0.6 of the text height, rounded: for a height of 20, (120 + 5) / 10 = 12, so the
    // text starts 6 pixels left of 600.
    EXPECT_EQ(t->Args[0] + (6 * l.AlturaFuente(t->Font) + 5) / 10 / 2, 600);

    l.Limpiar();
    const std::vector<double> tabla = {1, 0.5, 0.9, 0.2, 0.1, 0.7};
    // The last argument is 0 here, and the three titles go on one line; the 600 passed above
    // stacked them centred on that x.
    DibujarEspectroTabla(l, "x", "y", "z", 400, 700, 900, 50, 5, tabla, 0);
    // Numbers below with ticks and a second baseline; a one-line title.
    EXPECT_NE(l.BuscarTexto("x y z"), nullptr);
    EXPECT_NE(l.BuscarTexto("5"), nullptr);
    EXPECT_EQ(l.BuscarTexto("3"), nullptr);
    EXPECT_NE(l.BuscarTexto("90"), nullptr);  // 100 * 0.9 > 0.65 S
    EXPECT_EQ(l.BuscarTexto("50"), nullptr);  // 0.5 < 0.65 S
}

// With every sample at zero each spike has no length, so its start and end points coincide. The
// spikes are found by their pure red, which the ring's ticks do not share.
TEST_F(GraficosCurvas, DialDeCurvaNulaSoloAnillo) {
    CurvaOrbe cero{};
    DibujarDialCurva(l, "uno", "dos", "tres", 500, 300, 500, 1.0, UltimoIndiceCurva, cero);
    int espigas = 0;
    for (const auto* c : l.Buscar("LineTo"))
        if (c->Pen.Color == ColorDeDispositivo(ColorHsb(0, 1, 1))) {
            ++espigas;
            EXPECT_EQ(c->Desde.x, c->Args[0]);
            EXPECT_EQ(c->Desde.y, c->Args[1]);
        }
    EXPECT_EQ(espigas, UltimoIndiceCurva + 1);
    // Degree ring: 360 ticks; 0 on the left of the centre.
    EXPECT_EQ(l.Contar("LineTo"), UltimoIndiceCurva + 1 + 360);
    const auto* cero_ = l.BuscarTexto("0");
    ASSERT_NE(cero_, nullptr);
    EXPECT_LT(cero_->Args[0], 500 - 100);
    const auto* noventa = l.BuscarTexto("90");
    ASSERT_NE(noventa, nullptr);
    EXPECT_GT(noventa->Args[1], 500 + 100);  // counter-clockwise from the left: 90 below
    const auto* uno = l.BuscarTexto("uno");
    const auto* tres = l.BuscarTexto("tres");
    ASSERT_TRUE(uno && tres);
    // Consecutive title lines are one text height apart, so the third is two heights below the
    // first.
    EXPECT_EQ(tres->Args[1] - uno->Args[1], 2 * l.AlturaFuente(uno->Font));
}

TEST_F(GraficosCurvas, CeldaModeloPolarYLineal) {
    CurvasModelo m;
    PrepararCurvasModelo(m);
    DibujarCeldaModelo(l, "V&T", "Orb=12", 300, 400, 900, 50, 53, UltimoIndiceCurva, m.Curvas[1], 12);
    const auto* polar = l.Primera("Polyline");
    ASSERT_NE(polar, nullptr);
    // Args holds x and y in turn for each sample, hence twice the number of samples.
    EXPECT_EQ(polar->Args.size(), 2u * (UltimoIndiceCurva + 1));
    // Sample 0 (value 0) lies left of the centre at 2/3 of the radius unit.
    const int d = 300, e = 150, c = static_cast<int>(Round(0.9 * (d / 2)));
    // With d = 300, c is 0.9 x 150 = 135 and the offset is 2 x 135 / 3 = 90, so sample 0 lies at x
    // = 50 + 150 - 90 = 110, level with the centre at y = 250.
    EXPECT_EQ(polar->Args[0], 50 + d / 2 - static_cast<int>(Round(2.0 * c / 3)));
    EXPECT_EQ(polar->Args[1], 400 - e);
    EXPECT_EQ(LineasDeAncho(5).size(), 54u);
    EXPECT_NE(l.BuscarTexto("Orb=12"), nullptr);

    l.Limpiar();
    DibujarCeldaModelo(l, "Triangular Wave", "Harmogram Orb=180", 300, 400, 900, 50, 15, UltimoIndiceCurva,
                       m.Curvas[8], 16);
    const auto* lineal = l.Primera("Polyline");
    ASSERT_NE(lineal, nullptr);
    EXPECT_EQ(lineal->Pen.Ancho, 4);
    // Shifted by half a turn: the middle of the plot holds sample 0 (value 1).
    const int medio = UltimoIndiceCurva / 2;
    const int base = lineal->Args[1];  // sample 720 has value 0: the baseline
    EXPECT_LT(lineal->Args[2 * medio + 1], base);
    for (const char* t : {"-180", "0", "180"}) EXPECT_NE(l.BuscarTexto(t), nullptr) << t;
}

// Pictures to look at: the polar dial, the two model cells and three spectra.
TEST(GraficosCurvasImagenes, EscribePng) {
    // The image canvases are painted with Qt, whose text drawing needs an application object
    // first.
    AsegurarAplicacionQt();
    const TDispositivo antes = DispositivoActual;
    const int pasoRotulos = PasoRotulosEspectro;
    CurvasModelo m;
    PrepararCurvasModelo(m);
    // The aspect-intensity curve needs the aspect file; build one here.
    {
        // Apart from 0 and 180, each angle comes with its mirror (60 and 300, 90 and 270, 120 and
        // 240) at equal values, so the lobes lie evenly on both sides of 0.
        const std::vector<TDefinicionAspecto> defs = LeerDefinicionesAspectos(
            "0 6 1 CONJ\n60 4 0.5 SEX\n300 4 0.5 SEX\n90 5 0.7 CUAD\n270 5 0.7 CUAD\n120 6 0.8 TRIG\n"
            "240 6 0.8 TRIG\n180 7 0.9 OPOS\n");
        CurvaOrbe trabajo;
        // Clears what the curve held before, so that the spectrum drawn from it further down shows
        // these lobes alone.
        m.Curvas[7].fill(0);
        const double cero[] = {0.0};
        SumarLobulosAspectos(defs, cero, trabajo, m.Curvas[7]);
    }
    const fs::path carpeta = CarpetaEjecutable().parent_path().parent_path();
    // Each picture is drawn through a recording copy, checked, then written.
    std::unique_ptr<LienzoGrabadorCopia> copia;
    // The caller keeps the returned image while the recorder, which refers to it, lives in copia
    // outside the lambda. Each call replaces the recorder and points the shared device at the new
    // one, so drawing has to finish while the block's image still exists.
    auto Lienzo_ = [&](int w, int h) {
        auto imagen = CrearLienzoImagen(w, h, 96);
        copia = std::make_unique<LienzoGrabadorCopia>(*imagen);
        DispositivoActual = {};
        DispositivoActual.Lienzo = copia.get();
        DispositivoActual.PuntosPulgadaX = DispositivoActual.PuntosPulgadaY = 96;
        DispositivoActual.ReferenciaX = DispositivoActual.ReferenciaY = 96;
        DispositivoActual.ModoColor = 2;
        return imagen;
    };
    {
        auto im = Lienzo_(800, 800);
        DibujarDialCurva(*copia, "Orbe", "Gauss", "H5", 400, 360, 400, 1.0, UltimoIndiceCurva, m.Curvas[2]);
        // The box is the whole canvas. A failed legibility check does not stop the test, so the
        // picture is still written and can be looked at; a failed save does.
        EXPECT_TRUE(ComprobarTextosLegibles(*copia, {0, 0, copia->Ancho(), copia->Alto()})) << "curva_dial.png";
        ASSERT_TRUE(im->GuardarPNG((carpeta / "curva_dial.png").string()));
    }
    {
        auto im = Lienzo_(1000, 500);
        // With 54 bars in this cell, only every fifth gets its amplitude label, apart from
        // outstanding ones.
        PasoRotulosEspectro = 5;
        DibujarCeldaModelo(*copia, "V&T", "Orb=12", 380, 440, 820, 20, 53, UltimoIndiceCurva, m.Curvas[1], 12);
        EXPECT_TRUE(ComprobarTextosLegibles(*copia, {0, 0, copia->Ancho(), copia->Alto()})) << "curva_celda_polar.png";
        ASSERT_TRUE(im->GuardarPNG((carpeta / "curva_celda_polar.png").string()));
    }
    {
        auto im = Lienzo_(1000, 600);
        PasoRotulosEspectro = 2;
        DesfaseRotulos = 1;
        DibujarCeldaModelo(*copia, "Triangular Wave", "Harmogram Orb=180", 560, 580, 820, 20, 15, UltimoIndiceCurva,
                           m.Curvas[8], 16);
        // The offset is meant for this picture alone; it is cleared before the next ones are
        // drawn.
        DesfaseRotulos = 0;
        EXPECT_TRUE(ComprobarTextosLegibles(*copia, {0, 0, copia->Ancho(), copia->Alto()})) << "curva_celda_lineal.png";
        ASSERT_TRUE(im->GuardarPNG((carpeta / "curva_celda_lineal.png").string()));
    }
    {
        auto im = Lienzo_(1000, 600);
        PasoRotulosEspectro = 1;
        // The plot runs from x = 30 to 790, so titles centred on 880 stand in the free strip to
        // its right.
        DibujarEspectroCurva(*copia, "R.Talvo", "Astrodyne", "Function", 560, 580, 760, 30, 53, UltimoIndiceCurva,
                             m.Curvas[7], 880);
        EXPECT_TRUE(ComprobarTextosLegibles(*copia, {0, 0, copia->Ancho(), copia->Alto()})) << "curva_espectro.png";
        ASSERT_TRUE(im->GuardarPNG((carpeta / "curva_espectro.png").string()));
    }
    {
        auto im = Lienzo_(1000, 600);
        DibujarEspectroAspecto(*copia, "1/7  ", "Espectro", "Armónico"_cp, 560, 580, 860, 30, 26, 7, 1, 0);
        EXPECT_TRUE(ComprobarTextosLegibles(*copia, {0, 0, copia->Ancho(), copia->Alto()})) << "curva_aspecto.png";
        ASSERT_TRUE(im->GuardarPNG((carpeta / "curva_aspecto.png").string()));
    }
    {
        auto im = Lienzo_(1000, 600);
        std::vector<double> tabla(16);
        // Takes every fourth weight, from index 0 to 60, to fill the sixteen entries for harmonics
        // 0 to 15.
        for (int k = 0; k <= 15; ++k) tabla[k] = m.TablaB.Pesos[k * 4];
        DibujarEspectroTabla(*copia, "Tabla", "de", "orbes", 480, 560, 860, 30, 15, tabla, 0);
        EXPECT_TRUE(ComprobarTextosLegibles(*copia, {0, 0, copia->Ancho(), copia->Alto()})) << "curva_tabla.png";
        ASSERT_TRUE(im->GuardarPNG((carpeta / "curva_tabla.png").string()));
    }
    PasoRotulosEspectro = pasoRotulos;
    // The shared device still points at the recorder in copia, which is destroyed on leaving the
    // test.
    DispositivoActual = antes;
}

}  // namespace

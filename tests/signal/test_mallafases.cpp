// The phase grid map: clearing, smoothing, margins, statistics and drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>

#include "tests/comun/textoslegibles.h"
#include "entorno_serie.h"
#include "foundations/colores.h"
#include "platform/fabricalienzos.h"
#include "signal/mallafases.h"
#include "tests/comun/figuras.h"

using namespace entorno_serie;

namespace {

// Checks the phase grid code from its sums up to its drawing. Tests load two parallel grids
// through Poner, which adds v times n to A and n to B, so a cell's value is A divided by B. They
// then run ProcesarMalla or DibujarMalla and look at the cells, the returned statistics or the
// calls recorded by lienzo. SetUp clears both grids beforehand because Poner only adds to what is
// there.
class Malla : public EntornoSerie {
protected:
    void SetUp() override {
        EntornoSerie::SetUp();
        for (auto& f : *A) f.fill(-5.0f);  // index 0 must survive the clearing
        for (auto& f : *B) f.fill(-5.0f);
        LimpiarMalla(*A, *B);
    }
    // Cell (a, b) holds n points of value v.
    void Poner(int a, int b, double v, double n = 1) {
        (*A)[a][b] += static_cast<float>(v * n);
        (*B)[a][b] += static_cast<float>(n);
    }
    // Indices 1 to 72 are the smoothed cells and 73 is the 360 degree edge. Index 0 holds the
    // margins after processing: (*A)[0][b] is the mean over a, (*A)[a][0] the mean over b, with
    // their summed weights in B.
    std::unique_ptr<TMalla> A = std::make_unique<TMalla>(), B = std::make_unique<TMalla>();
    LienzoGrabador lienzo{1000, 1000, 96};
    // Static, so the folder is taken once at start-up and a later change of the current directory
    // doesn't move the output.
    inline static const fs::path carpetaSalida_ = fs::current_path();  // the build folder
};

TEST_F(Malla, LimpiarDejaElIndiceCero) {
    EXPECT_EQ((*A)[0][5], -5.0f);
    EXPECT_EQ((*B)[7][0], -5.0f);
    EXPECT_EQ((*A)[73][73], 0.0f);
}

TEST_F(Malla, UnaCeldaSuavizadaUnaVezCruzandoLaVuelta) {
    Poner(1, 1, 10);
    // The pass spreads the single weight of 1 as 14/110 to the cell itself and to its side
    // neighbours and 10/110 to the diagonal ones; 5 * 14 + 4 * 10 = 110, so no weight is lost. The
    // value stays 10 because empty cells carry no weight. Below index 1 the neighbour is 72, not 0
    // or 73.
    ProcesarMalla(1, *A, *B);  // no pass before, one after
    EXPECT_FLOAT_EQ((*A)[1][1], 10);
    EXPECT_FLOAT_EQ((*B)[1][1], 14.0f / 110);
    struct Vecino {
        int a, b;
        float peso;
    };
    for (const Vecino v : {Vecino{72, 72, 10.0f / 110}, {72, 1, 14.0f / 110}, {1, 72, 14.0f / 110},
                           {2, 2, 10.0f / 110}, {2, 72, 10.0f / 110}, {2, 1, 14.0f / 110}}) {
        EXPECT_FLOAT_EQ((*A)[v.a][v.b], 10) << v.a << "," << v.b;
        EXPECT_FLOAT_EQ((*B)[v.a][v.b], v.peso) << v.a << "," << v.b;
    }
    EXPECT_FLOAT_EQ((*B)[3][3], 0);
    EXPECT_FLOAT_EQ((*B)[73][1], 0);  // index 73 (360 degrees) is never smoothed
}

TEST_F(Malla, ElIndice73CuentaEnLosMargenesPeroNoSeSuaviza) {
    Poner(73, 5, 4, 2);
    Poner(10, 5, 1, 2);
    const TEstadisticaMalla e = ProcesarMalla(0, *A, *B);
    EXPECT_FLOAT_EQ((*A)[0][5], 2.5f);  // row mean of 4 and 1 with weights 2 and 2
    EXPECT_FLOAT_EQ((*B)[0][5], 4);
    EXPECT_FLOAT_EQ((*A)[73][0], 4);
    EXPECT_DOUBLE_EQ(e.Minimo, 1);
    EXPECT_DOUBLE_EQ(e.Maximo, 4);
    EXPECT_DOUBLE_EQ(e.Media, 2.5);
    (*A)[73][5] = 4, (*B)[73][5] = 2;
    // The cell was just reloaded as a sum of 4 with weight 2, because the first call had already
    // turned its sum into a mean.
    ProcesarMalla(3, *A, *B);
    EXPECT_FLOAT_EQ((*A)[73][5], 4.0f / 2);  // divided once by its count, never smoothed
}

TEST_F(Malla, MediasDeFilaQuitadasConSNegativo) {
    // The 72 steps of 5 degrees make one full turn, so the sine and cosine add up to zero and the
    // row means are 100 and 50.
    for (int a = 1; a <= 72; ++a) {
        Poner(a, 10, 100 + std::sin(a * std::numbers::pi / 36));
        Poner(a, 20, 50 + std::cos(a * std::numbers::pi / 36));
    }
    ProcesarMalla(-1, *A, *B);
    // Before the one pass after the margins, each row lost its mean; the pass mixes
    // rows 10 and 20 with their empty neighbours only through the weights.
    EXPECT_NEAR((*A)[18][10], 1.0, 0.02);
    // Column 1 is at 5 degrees, where the cosine is 0.996; the tolerance also covers the slight
    // flattening by the pass.
    EXPECT_NEAR((*A)[1][20], 1.0, 0.02);
    EXPECT_NEAR((*A)[0][10], 25.0, 1e-4);  // 100 less the weighted mean 75
    EXPECT_NEAR((*A)[0][20], -25.0, 1e-4);
}

TEST_F(Malla, TonosYUnaMallaPlana) {
    const TEstadisticaMalla e{0, 10, 4};
    // The hue is pinned at three points: the mean 4 gives 60, the maximum 10 gives 330 and the
    // minimum 0 gives 240.
    EXPECT_DOUBLE_EQ(TonoMalla(4, e), 60);
    EXPECT_DOUBLE_EQ(TonoMalla(10, e), 330);
    EXPECT_DOUBLE_EQ(TonoMalla(0, e), 240);
    // All values equal: the hue rule would divide by zero.
    for (int a = 1; a <= 72; a += 7) Poner(a, 3, 7.5);
    kern_.Suavizado = 0;
    DibujarMalla(kern_, *A, *B, 11, 0, 0, 800, 800, lienzo);
    const auto celdas = lienzo.Buscar("FillRect");
    ASSERT_FALSE(celdas.empty());
    // Minimum, maximum and mean are all 7.5 here, so each cell takes the mean's hue, 60.
    for (const auto* c : celdas) EXPECT_EQ(Rgb(c->Brush.Color), Rgb(ColorHsb(60, 0.65, 1)));
}

TEST_F(Malla, MarcasDeFilaSoloConMasDeTresPasadasDespues) {
    for (int a = 1; a <= 72; ++a)
        for (int b = 1; b <= 72; ++b) Poner(a, b, std::sin(a * std::numbers::pi / 18) + 0.3 * std::cos(b * std::numbers::pi / 36));
    struct Caso {
        int s;
        bool marcas;
    };
    for (const Caso c : {Caso{0, false}, {205, true}, {-1, false}}) {
        // Fresh copies for each case, so nothing that drawing does to the grids carries over to
        // the next one.
        auto a = std::make_unique<TMalla>(*A);
        auto b = std::make_unique<TMalla>(*B);
        // Without this, the marks recorded for 205 would still be counted in the case of -1.
        lienzo.Limpiar();
        kern_.Suavizado = c.s;
        DibujarMalla(kern_, *a, *b, 5184, 0, 0, 900, 900, lienzo);
        // A mark is recognised as a vertical line, one that ends at the x where it began, in a
        // colour other than pure blue.
        int marcas = 0;
        for (const auto* l : lienzo.Buscar("LineTo"))
            if (Rgb(l->Pen.Color) != RGB(0, 0, 255) && l->Desde.x == l->Args[0]) ++marcas;
        EXPECT_EQ(marcas > 0, c.marcas) << c.s;
        const auto textos = lienzo.Textos();
        bool cabecera = false;
        // The blanks after the number keep a longer number with the same first digits from
        // matching.
        for (const auto& t : textos) cabecera |= t.find(" s=" + std::to_string(c.s) + "   ") != std::string::npos;
        EXPECT_TRUE(cabecera) << c.s;
    }
}

// A full grid is a map, not a barcode: in every row each cell begins where
// its west neighbour ends, as each row begins where the one below ends.
TEST_F(Malla, LasCeldasSeTocan) {
    for (int a = 1; a <= 72; ++a)
        for (int b = 1; b <= 72; ++b) Poner(a, b, a + b);
    kern_.Suavizado = 0;
    DibujarMalla(kern_, *A, *B, 5184, 0, 0, 900, 900, lienzo);
    // The map keeps its keys sorted, so the loop below visits the rows from the top of the canvas
    // down and can compare each top with the bottom before it.
    std::map<int, std::vector<TRect>> filas;  // by top
    for (const auto* f : lienzo.Buscar("FillRect"))
        filas[f->Args[1]].push_back({f->Args[0], f->Args[1], f->Args[2], f->Args[3]});
    ASSERT_GE(filas.size(), 72u);  // the wrapped margins may add a row
    int anterior = -1;
    for (auto& [arriba, celdas] : filas) {
        ASSERT_GE(celdas.size(), 72u) << arriba;
        std::sort(celdas.begin(), celdas.end(), [](const TRect& x, const TRect& y) { return x.Left < y.Left; });
        for (std::size_t i = 1; i < celdas.size(); ++i) EXPECT_EQ(celdas[i].Left, celdas[i - 1].Right) << arriba << " " << i;
        const int ancho = celdas[0].Right - celdas[0].Left, alto = celdas[0].Bottom - celdas[0].Top;
        EXPECT_NEAR(ancho, alto, 1);
        if (anterior >= 0) {
            EXPECT_EQ(arriba, anterior) << "rows abut";
        }
        anterior = celdas[0].Bottom;
    }
}

TEST_F(Malla, SinPesosSoloCabeceraYEscalas) {
    kern_.Nombre = "vacia";
    DibujarMalla(kern_, *A, *B, 0, 0, 0, 800, 800, lienzo);
    EXPECT_TRUE(lienzo.Buscar("FillRect").empty());
    bool extremos = false;
    // With no weighted cell there are no real extremes to print, and a huge number stands in the
    // scale. A match at position 0 means the text starts with these digits; either form is
    // accepted.
    for (const auto& t : lienzo.Textos()) extremos |= t.rfind("99999999", 0) == 0 || t.rfind("10000000", 0) == 0;
    EXPECT_TRUE(extremos);
}

TEST_F(Malla, HojaEnPng) {
    const fs::path salida = carpetaSalida_;
    AsegurarAplicacionQt();
    auto hoja = CrearLienzoImagen(900, 900, 96);
    TDispositivo d = DispositivoActual;
    d.Lienzo = hoja.get();
    DispositivoActual = d;
    // About one cell in five stays empty, and the others hold one to three points, so the sheet
    // shows gaps and uneven weights.
    for (int a = 1; a <= 72; ++a)
        for (int b = 1; b <= 72; ++b)
            if ((a * 7 + b * 3) % 5 != 0)
                Poner(a, b, 20 * std::sin(a * std::numbers::pi / 18 + b * std::numbers::pi / 36) + (a * b % 7), 1 + (a + b) % 3);
    kern_.Suavizado = 105;
    kern_.Nombre = "Kp";
    kern_.Rotulo = "Sol-Luna";
    kern_.Descripcion = "prueba";
    RotuloMagnitud = "nT";
    RotuloLinea1 = "x: Sol y: Luna";
    // Records the calls while passing them on to the sheet, so the texts checked below are the
    // ones in the saved image.
    LienzoGrabadorCopia copia(*hoja);
    DibujarMalla(kern_, *A, *B, 4321, 10, 10, 880, 880, copia);
    EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, 900, 900}));
    // These labels are globals and would otherwise show up in the drawings of later tests.
    RotuloMagnitud.clear();
    RotuloLinea1.clear();
    DescribirFigura("Phase grid map of a smoothed 72 x 72 test grid, Sun across and Moon down (0-360°): hue by cell "
                    "value, short marks in the rows at maxima, minima and mean crossings");
    ASSERT_TRUE(hoja->GuardarPNG(RutaA1252(salida / "signal_malla.png")));
}

}  // namespace

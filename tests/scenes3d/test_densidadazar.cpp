// The density map of random charts: the orb test, the resultant and score of
// one chart, the smoothing kernel, the chart count and the chart left as it
// was, and the drawing's caption and cells.
#include <cmath>
#include <numeric>
#include <set>
#include <stdexcept>
#include <utility>

#include "astronomy/carta.h"
#include "astronomy/codigospunto.h"
#include "foundations/vistas.h"
#include "platform/aleatorio.h"
#include "platform/texto1252.h"
#include "scenes3d/raytracer/densidadazar.h"
#include "entorno_escenas.h"

using namespace pruebas_escenas;

namespace {

class DensidadAzar : public EntornoEscenas {};

TEST(DentroDeOrbe, SeparacionReducidaYOrbe) {
    const struct {
        double a, b, sep;
        bool dentro;
    } casos[] = {{10, 30, 20, true}, {30, 10, 20, true}, {350, 10, 20, true}, {0, 180, 180, false},
                 {0, 200, 160, false}, {100, 124, 24, true}, {100, 124.01, 24.01, false}, {-5, 715, 0, true}};
    for (const auto& c : casos) {
        double s = -1;
        EXPECT_EQ(DentroDeOrbe(s, 24, c.a, c.b), c.dentro) << c.a << " " << c.b;
        EXPECT_NEAR(s, c.sep, 1e-9) << c.a << " " << c.b;
    }
}

TEST(CartaDensidad, ResultanteYPuntuacion) {
    const struct {
        std::array<double, 10> angulos;
        double r, s;
        int fila, columna;
    } casos[] = {
        // Ten bodies in one place.
        {{42, 42, 42, 42, 42, 42, 42, 42, 42, 42}, 1.0, 45.0, 150, 150},
        // Five and five in opposition: no resultant, 20 pairs in conjunction.
        {{0, 0, 0, 0, 0, 180, 180, 180, 180, 180}, 0.0, 20.0, 0, 106},
        // Evenly spread every 36 degrees: nothing within 24.
        {{0, 36, 72, 108, 144, 180, 216, 252, 288, 324}, 0.0, 0.0, 0, 47},
    };
    for (const auto& c : casos) {
        TDensidadAzar d;
        double r = 0, s = 0;
        AnadirCartaDensidad(d, c.angulos, r, s);
        EXPECT_NEAR(r, c.r, 1e-9);
        EXPECT_NEAR(s, c.s, 1e-9);
        EXPECT_EQ(d.En(c.fila, c.columna), 10);
        EXPECT_EQ(d.FilaMayor, c.fila);
        EXPECT_EQ(d.ColumnaMenor, c.columna);
        EXPECT_EQ(d.ColumnaMayor, c.columna);
    }
}

TEST(CartaDensidad, SuavizadoUnoDosUno) {
    TDensidadAzar d;
    d.En(50, 60) = 160;
    d.FilaMayor = 50, d.ColumnaMayor = 60, d.ColumnaMenor = 60;
    SuavizarDensidad(d);
    EXPECT_EQ(d.En(50, 60), 40);
    EXPECT_EQ(d.En(49, 60), 20);
    EXPECT_EQ(d.En(50, 61), 20);
    EXPECT_EQ(d.En(51, 59), 10);
    EXPECT_EQ(d.En(52, 60), 0);
    EXPECT_EQ(d.CuentaMayor, 40);
    EXPECT_EQ(std::accumulate(d.Celdas.begin(), d.Celdas.end(), 0), 160);
}

TEST_F(DensidadAzar, NumeroDeCartasYCartaIntacta) {
    FijarSemilla(7);
    TCarta carta;
    carta.FijarFecha(12345.5);
    const double antes = ValorDePunto(carta, "m");
    const struct {
        double w;
        int n;
    } casos[] = {{1.0, 1000}, {0.05, 100}, {0.0, 100}, {0.25, 250}};
    for (const auto& c : casos) {
        const TDensidadAzar d = CalcularDensidadAzar(carta, c.w, 1.0);
        EXPECT_EQ(d.Cartas, c.n) << c.w;
        EXPECT_GT(d.CuentaMayor, 0);
        EXPECT_GE(d.ColumnaMenor, 47);
        EXPECT_LE(d.ColumnaMayor, 150);
    }
    EXPECT_DOUBLE_EQ(carta.Dia, 12345.5);
    EXPECT_DOUBLE_EQ(ValorDePunto(carta, "m"), antes);
}

// Past its chart limit (or with no number) "ondaarm=" is refused, naming the
// option, the value and the maximum, before a chart is cast or anything drawn.
TEST_F(DensidadAzar, OndaArmPasadaDelLimiteSeRehusaSinDibujar) {
    TCarta carta;
    const auto entradas = std::distance(fs::directory_iterator("."), fs::directory_iterator());
    const struct {
        double w;
        const char* mensaje;
    } casos[] = {
        {500.5, "WAVESTATS: \"ondaarm=\" vale 500.5; el m\xE1ximo es 500."},
        {2.2e6, "WAVESTATS: \"ondaarm=\" vale 2200000; el m\xE1ximo es 500."},  // 1000 w past an int
        {1e300, "WAVESTATS: \"ondaarm=\" vale 1e+300; el m\xE1ximo es 500."},
        {std::nan(""), "WAVESTATS: \"ondaarm=\" vale nan; el m\xE1ximo es 500."},
    };
    for (const auto& c : casos) {
        lienzo.Limpiar();
        TProgresoSustituto progreso;
        try {
            DibujarDensidadCartasAzar("WAVESTATS", d, carta, c.w, 1.0, 600, 500, 100, 150);
            ADD_FAILURE() << "no rehusado: " << c.w;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.mensaje);
        }
        EXPECT_TRUE(lienzo.Llamadas.empty()) << c.w;
        EXPECT_TRUE(progreso.Titulos.empty()) << "no chart was to be cast";
    }
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), entradas) << "a file was written";
}

// "Cancelar" stops the charts within ten of the press, hides the window and
// draws nothing; the page hears why.
TEST_F(DensidadAzar, CancelarParaSinDibujar) {
    FijarSemilla(3);
    TCarta carta;
    TProgresoSustituto progreso(/*cancelarEn=*/20);
    try {
        DibujarDensidadCartasAzar("WAVESTATS", d, carta, 1.0, 1.0, 600, 500, 100, 150);
        ADD_FAILURE() << "no cancelado";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "WAVESTATS: c\xE1lculo cancelado; quedan completos los archivos escritos hasta ahora.");
    }
    EXPECT_EQ(progreso.UltimaPosicion, 20);  // stopped at the first check past 20 %
    EXPECT_FALSE(ProgresoCancelado());       // the window was hidden
    EXPECT_TRUE(lienzo.Llamadas.empty());
}

TEST_F(DensidadAzar, DibujoConTituloEjesYCeldas) {
    FijarSemilla(11);
    TCarta carta;
    DibujarDensidadCartasAzar("WAVESTATS", d, carta, 0.3, 1.0, 600, 500, 100, 150);
    EXPECT_NE(lienzo.BuscarTexto("300 cartas   Armónico 1"_cp), nullptr);
    // Both axes say what they count, and a key gives the colours' scale.
    EXPECT_NE(lienzo.BuscarTexto("Resultante armónica R × 10"_cp), nullptr);
    const auto* s = lienzo.BuscarTexto("Puntuación de aspectos S"_cp);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Font.Escapamiento, 900);
    // The score lines crowd upwards: the square-root scale is said.
    EXPECT_NE(lienzo.BuscarTexto("S en escala de raíz cuadrada (de 2·S + 10)"_cp), nullptr);
    EXPECT_NE(lienzo.BuscarTexto("densidad"), nullptr);
    EXPECT_NE(lienzo.BuscarTexto("100 %"), nullptr);
    // The key, from 100 % at the top down to 0 %, grows lighter step by step
    // (before, pink, red, peach, orange and yellow took turns), in six bands.
    const auto llenos = lienzo.Buscar("FillRect");
    ASSERT_GE(llenos.size(), 30u);
    auto luz = [](TColor c) { return 299 * RojoDe(c) + 587 * VerdeDe(c) + 114 * AzulDe(c); };
    std::set<TColor> bandas;
    for (std::size_t k = 0; k < 30; ++k) {
        bandas.insert(llenos[k]->Brush.Color & 0xFFFFFF);
        if (k > 0) {
            EXPECT_GE(luz(llenos[k]->Brush.Color), luz(llenos[k - 1]->Brush.Color)) << k;
        }
    }
    EXPECT_EQ(bandas.size(), 6u);
    EXPECT_LT(luz(llenos[0]->Brush.Color), luz(llenos[29]->Brush.Color) / 2);
    const auto celdas = lienzo.Buscar("FillRect");
    ASSERT_GT(celdas.size(), 30u);
    for (const auto* c : celdas) {
        EXPECT_GE(c->Args[0], 150);
        EXPECT_LE(c->Args[2], 150 + 600);
        EXPECT_GE(c->Args[1], 100);
        EXPECT_LE(c->Args[3], 100 + 500);
    }
    EXPECT_NE(lienzo.BuscarTexto("0"), nullptr);  // axis labels
    // Titles, numbers, names and key stay in the element's box.
    EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {150, 100, 750, 600}));
}

// In a small box the score lines of the square-root scale lie closer than a line of text: their
// labels must not run into one another (some are left out), the lowest is kept.
TEST_F(DensidadAzar, EnUnaCajaPequenaLasEtiquetasNoSeTocan) {
    for (const auto& [ancho, alto] : {std::pair{600, 500}, std::pair{330, 280}}) {
        SCOPED_TRACE(ancho);
        FijarSemilla(11);
        lienzo.Limpiar();
        TCarta carta;
        DibujarDensidadCartasAzar("WAVESTATS", d, carta, 0.3, 1.0, ancho, alto, 100, 150);
        EXPECT_NE(lienzo.BuscarTexto("0"), nullptr);
        EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {150, 100, 150 + ancho, 100 + alto}));
    }
}

}  // namespace

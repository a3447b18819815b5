/*
 * Draws whole chart wheels from design strings and checks the result through the drawing calls
 * that were recorded, looked up by name and compared by count, colour and pen width. The drawers
 * are reached through a global table and read global settings, so the fixture installs and resets
 * these before each test and restores them afterwards. The last test draws on a real image
 * instead, checks its texts and saves it.
 */
#include "astronomy/carta.h"
#include "chartdrawing/auxiliares.h"
#include "chartdrawing/dibujantesanillos.h"
#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/efemeridesradial.h"
#include "chartdrawing/itemsfiguras.h"
#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "platform/fabricalienzos.h"
#include "test_anillos_comun.h"
#include "tests/chartdrawing/figura_comun.h"
#include "tests/comun/textoslegibles.h"

namespace {

// Lives outside the fixture because the callback that sets it is a lambda without captures.
bool edadAvisada = false;

// The painter with the ring drawers and the figure items installed, on the
// reference chart.
class ItemsFiguras : public LienzoAnillos {
protected:
    void SetUp() override {
        LienzoAnillos::SetUp();
        // Saved before the two install calls, so that TearDown can put the earlier table back.
        instalados = DibujantesItems;
        InstalarDibujantesAnillos();
        InstalarDibujantesFiguras();
        FijarMadrid2000(carta);
        // The chart goes into slot 1, the one Dibujar reads the point count from; slot 0 stays
        // empty.
        cartas[1] = CartaFiguraDe(carta);
        periodo = PeriodoTransitos;
        armonico = ArmonicoActual;
        subarmonico = Subarmonico;
        ArmonicoActual = Subarmonico = 1;
        ComposicionRueda = "";
        PuntosDibujados = "elhvmjsunp";
        edadAvisada = false;
        AvisoEdadEfemerides = [] { edadAvisada = true; };
    }
    void TearDown() override {
        AvisoEdadEfemerides = nullptr;
        DibujantesItems = instalados;
        PeriodoTransitos = periodo;
        ArmonicoActual = armonico;
        Subarmonico = subarmonico;
        LienzoAnillos::TearDown();
    }
    void Dibujar(const std::string& diseno, TDispositivo& d, int lado = 800) {
        DibujarFiguraCarta(diseno, "clasicos", cartas, int(cartas[1].Puntos.size()), 0.0, 1, 1, lado, lado, 0, 0, d);
    }
    TCarta carta;
    std::array<TCartaFigura, MaxCartasFigura + 1> cartas{};
    std::array<DibujanteItem, 256> instalados{};
    std::string periodo;
    double armonico = 1, subarmonico = 1;
};

TEST_F(ItemsFiguras, HarmonicItemsDrawTheirFlowers) {
    Dibujar("5,3p,2z/O3,O5", dispositivo);
    // Lobes of harmonics 3 and 5: 121-point polygons in their colours.
    int tres = 0, cinco = 0;
    for (const auto* p : g.Buscar("Polygon")) {
        // 121 points with two coordinates each make 242 arguments, which separates the lobes from
        // other polygons.
        if (p->Args.size() != 242) continue;
        tres += (p->Brush.Color & 0xFFFFFF) == (ColorDeDispositivo(ColorArmonico(3, 12)) & 0xFFFFFF);
        cinco += (p->Brush.Color & 0xFFFFFF) == (ColorDeDispositivo(ColorArmonico(5, 12)) & 0xFFFFFF);
    }
    // A harmonic n is expected to give n lobes.
    EXPECT_EQ(tres, 3);
    EXPECT_EQ(cinco, 5);
}

TEST_F(ItemsFiguras, SubHarmonicItemShadesItsSectors) {
    Subarmonico = 3;
    Dibujar("5,3p,2z/1", dispositivo);
    // Baseline with the same subharmonic but without the item "w". Clearing the record afterwards
    // keeps the first wheel out of the second count, which must exceed this one by at least 4.
    const int sin = g.Contar("Polygon");
    g.Limpiar();
    Dibujar("5,3p,2z/1,w", dispositivo);
    EXPECT_GT(g.Contar("Polygon"), sin + 3);
}

TEST_F(ItemsFiguras, EphemerisItemPutsTheChartDateIntoThePeriod) {
    PeriodoTransitos = "*:1:30:m";
    Dibujar("5,3p,2z/1,E", dispositivo);
    // Drawing rewrites the global period itself: the asterisk becomes the chart's date and the
    // rest stays.
    EXPECT_EQ(PeriodoTransitos, "1/1/2000:1:30:m");
    EXPECT_TRUE(edadAvisada);
    const TColor marte = ColorDeDispositivo(ColorDeSimbolo("t", "m")) & 0xFFFFFF;
    int tramos = 0;
    for (const auto* l : g.Buscar("LineTo"))
        tramos += (l->Pen.Color & 0xFFFFFF) == marte && l->Pen.Ancho == DecimasMmAPixeles(2.54);
    EXPECT_GE(tramos, 30);  // the track, besides the dashed line of Mars's place
}

TEST_F(ItemsFiguras, ResultantAndOrbitVariantsDrawWithoutFault) {
    for (const char* p : {"@*:1:20:elhv", "S*:5:40:hvm", "!*:1:10:elhv"}) {
        SCOPED_TRACE(p);
        PeriodoTransitos = p;
        // Cleared per period, so each must produce its own lines.
        g.Limpiar();
        Dibujar("5,3p,2z/1,E", dispositivo);
        EXPECT_GT(g.Contar("LineTo"), 20);
    }
}

TEST_F(ItemsFiguras, PictureOfAWheelWithFlowersAndEphemeris) {
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(900, 900, 96);
    ASSERT_TRUE(imagen);
    TDispositivo d;
    PrepararDispositivoMapaBits(d, *imagen, 900, 900, 96);
    LienzoGrabadorCopia copia(*imagen);
    d.Lienzo = &copia;
    d.ModoColor = 2;
    // Copied only once d is complete, so the global device also points at the recording canvas and
    // has the same colour mode.
    DispositivoActual = d;
    PeriodoTransitos = "*:1:30:mv";
    Dibujar("5,3p,2z/O3,O5,1,E", d, 900);
    EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, 900, 900}));
    EXPECT_TRUE(imagen->GuardarPNG("rueda_flores_efemerides.png"));
}

}  // namespace

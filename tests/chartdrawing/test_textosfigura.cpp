#include "chartdrawing/textosfigura.h"
#include "astronomy/mansiones.h"
#include "chartdrawing/anillospuntos.h"
#include "foundations/colores.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "platform/texto1252.h"
#include "test_anillos_comun.h"

namespace {

// A figure box of 600 x 400 at the top-left of the page, text size 10 points
// (13 pixels on the recording canvas at 96 dots per inch).
class TextosFigura : public LienzoAnillos {
protected:
    void SetUp() override {
        LienzoAnillos::SetUp();
        ReiniciarContadores();
        MensajeFigura.clear();
        ArmonicoActual = 1;
        Subarmonico = 1;
        ComposicionRueda = "c";
        PuntosDibujados = "lhvemjs";
        cartas[1].Nombre = "Ana";
        cartas[1].Cuspides[0] = 102.5;
        cartas[1].Cuspides[9] = 10;
        figura.Lienzo = &g;
        figura.Dispositivo = &dispositivo;
        figura.Cartas = &cartas;
        figura.Ancho = 600;
        figura.Alto = 400;
        figura.TamanoTexto = 10;
    }
    void TearDown() override {
        ArmonicoActual = 1;
        Subarmonico = 1;
        OpcionesCarta = OpcionesCartaPorDefecto();
        ReiniciarContadores();
        LienzoAnillos::TearDown();
    }
    const LlamadaLienzo* Texto(const std::string& t) const { return g.BuscarTexto(t); }
    // Right end of a drawn text.
    int Derecha(const LlamadaLienzo* t) const {
        const int h = g.AlturaFuente(t->Font);
        return t->Args[0] + int((6LL * h * t->Texto.size() + 5) / 10);
    }

    std::array<TCartaFigura, MaxCartasFigura + 1> cartas{};
    TFiguraCarta figura;
};

TEST_F(TextosFigura, RightColumnAtHarmonicOne) {
    DibujarTextosFigura(figura);
    // Name, ascendant, midheaven and house system, one line each, right-aligned
    // one "M" from the box's right edge.
    const char* lineas[] = {"Ana", "As Can  12:30:00", "MC Ari  10:00:00", "PLACIDUS"};
    for (int k = 0; k < 4; ++k) {
        const auto* t = Texto(lineas[k]);
        ASSERT_NE(t, nullptr) << lineas[k];
        EXPECT_EQ(t->Args[1], 13 * k) << lineas[k];
        EXPECT_EQ(Derecha(t), 600 - 8) << lineas[k];
        EXPECT_EQ(Rgb(t->Font.Color), ColorLegibleSobre(ColorHsbSinGuardar(120, 1, 0.75)));
        EXPECT_EQ(t->Fondo, ModoFondo::Opaco);
    }
    // No harmonic text, but its line still comes before the data block.
    for (const std::string& t : g.Textos()) EXPECT_EQ(t.find("H "), std::string::npos) << t;
    const auto* puntos = Texto("elhvmjs");
    ASSERT_NE(puntos, nullptr);
    EXPECT_EQ(puntos->Args[1], 13 * 5);
    EXPECT_GT(SiguienteYDerecha, 13 * 5);
}

TEST_F(TextosFigura, FractionalHarmonicInTheRightColumn) {
    ArmonicoActual = 2.5;
    DibujarTextosFigura(figura);
    const auto* t = Texto("H 2.5");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Args[1], 13 * 4);
    EXPECT_EQ(Rgb(t->Font.Color), ColorDeAspecto(2));  // 2.5 rounds to the even 2
    // The design's sub-harmonic shows even when it is 1.
    g.Limpiar();
    DisenoUsaSubarmonico = true;
    EXPECT_EQ(TextoArmonico(false), "H 2.5  W 1");
    EXPECT_EQ(TextoArmonico(true), "H 2  W 1");
}

TEST_F(TextosFigura, LargeHarmonicLabelAtTheBottomRight) {
    ArmonicoActual = 5;
    ComposicionRueda = "cB";
    DibujarTextosFigura(figura);
    const auto* t = Texto("H 5");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Rgb(t->Font.Color), ColorLegibleSobre(ColorDeAspecto(5)));
    EXPECT_EQ(t->Font.Size, 15);
    // The bottom y is the box's bottom less 1.5 "M" at twice the text size (27 pixels).
    EXPECT_EQ(t->Args[1], 400 - 27 * 3 / 2);
    EXPECT_EQ(Derecha(t), 600 - 16 / 2);
    // The data block grows upward from above it, at 1.25 times the text size.
    const auto* puntos = Texto("elhvmjs");
    ASSERT_NE(puntos, nullptr);
    EXPECT_LT(puntos->Args[1], t->Args[1]);
    EXPECT_EQ(puntos->Font.Size, 12);  // 12.5 rounds to the even 12
    // "BBB" makes it larger.
    g.Limpiar();
    ComposicionRueda = "cBBB";
    DibujarTextosFigura(figura);
    EXPECT_EQ(Texto("H 5")->Font.Size, 32);
}

TEST_F(TextosFigura, LayersContinueUnderThePreviousFigure) {
    CapaTextos = 1;
    DibujarTextosFigura(figura);
    const int siguiente = SiguienteYDerecha;
    ASSERT_GT(siguiente, 0);
    g.Limpiar();
    cartas[1].Nombre = "Luis";
    figura.Arriba = 0;
    DibujarTextosFigura(figura);
    ASSERT_NE(Texto("Luis"), nullptr);
    EXPECT_EQ(Texto("Luis")->Args[1], siguiente);
}

TEST_F(TextosFigura, CompositionXHidesTheColumnsOnly) {
    ArmonicoActual = 3;
    ComposicionRueda = "cxFB";
    MensajeFigura = "aviso";
    TRegistroNatal r;
    r.Nombre = "Ana";
    r.Fecha = "3/5/1948";
    r.Hora = "17:10";
    TRegistroNatal* actual = RegistroActual;
    RegistroActual = &r;
    DibujarTextosFigura(figura);
    RegistroActual = actual;
    EXPECT_EQ(Texto("PLACIDUS"), nullptr);
    EXPECT_EQ(Texto("Ana"), nullptr);
    const auto* mensaje = Texto("aviso");
    ASSERT_NE(mensaje, nullptr);
    EXPECT_EQ(Rgb(mensaje->Font.Color), 0xFF0000u);
    ASSERT_NE(Texto("3/5/48"), nullptr);  // the record's date, cleaned
    ASSERT_NE(Texto("H 3"), nullptr);
}

TEST_F(TextosFigura, LeftColumnWithDesignModeAndPointListing) {
    ComposicionRueda = "cz";
    PuntosDibujados = "e/";
    OpcionesCarta.DesplazarAR = 1;
    TPuntoFigura p;
    for (const char* codigo : {"e", "^abc", "/>xx", "/exy"}) {
        p.Codigo = codigo;
        p.Longitud += 12.5;
        cartas[1].Puntos.push_back(p);
    }
    figura.NumPuntos = 4;
    DibujarTextosFigura(figura);
    const auto* modo = Texto("Primaria");
    ASSERT_NE(modo, nullptr);
    EXPECT_EQ(modo->Args[0], 0);
    EXPECT_EQ(modo->Args[1], 13);  // under the design text
    const auto* a = Texto("abc  25.00");
    const auto* b = Texto("exy  50.00");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->Font.Nombre, "Courier New");
    EXPECT_EQ(b->Args[1], a->Args[1] + 13);
    EXPECT_EQ(Texto(">xx  37.50"), nullptr);  // a "<>+-" code needs the letter "D"
    EXPECT_EQ(SiguienteYIzquierda, 13 * 4);
}

TEST_F(TextosFigura, HouseModeLabels) {
    EXPECT_EQ(EtiquetaModoCasas(), "");
    OpcionesCarta.DesplazarAR = 1;
    EXPECT_EQ(EtiquetaModoCasas(), "Primaria");
    OpcionesCarta.ProyectarCasas = 1;
    EXPECT_EQ(EtiquetaModoCasas(), "Equidomal");
    OpcionesCarta.DesplazarDivisiones = 1;
    EXPECT_EQ(EtiquetaModoCasas(), "Profeccion 12  12.175 d/g");
}

TEST_F(TextosFigura, NoTextsWithoutTheirLetters) {
    ComposicionRueda = "hrnd";
    PuntosDibujados = "lhv";
    DibujarTextosFigura(figura);
    EXPECT_TRUE(g.Textos().empty());
}

}  // namespace

// The left column names the design of the figure being drawn (a synastry page
// draws its own design, not the shared default one).
TEST_F(TextosFigura, LeftColumnNamesTheFiguresOwnDesign) {
    ComposicionRueda = "cz";
    DisenoRueda = "5,2,3/M,1";
    figura.Diseno = "47a1x2,13z1,25p1,25p2/1";
    DibujarTextosFigura(figura);
    EXPECT_NE(Texto(TextoDisenoRueda("47a1x2,13z1,25p1,25p2/1")), nullptr);
    EXPECT_EQ(Texto(TextoDisenoRueda("5,2,3/M,1")), nullptr);
    ReiniciarContadores();
    figura.Diseno.clear();
    DibujarTextosFigura(figura);
    EXPECT_NE(Texto(TextoDisenoRueda("5,2,3/M,1")), nullptr);
    // The code says what it is: the name of the main window's box that holds it.
    const std::string palabra = "diseño de la rueda 5,2,3/M,1"_cp;
    EXPECT_EQ(TextoDisenoRueda("5,2,3/M,1"), palabra);
}

// A lunar-mansion ring's numbers are named under the design line, with the
// mansions' system; no such line where no mansion ring is drawn (another
// harmonic, no zodiac ring for the item, an empty table, another set).
TEST_F(TextosFigura, LeftColumnNamesTheLunarMansionRing) {
    struct Caso {
        const char* diseno;
        double armonico;
        int mansiones;  // the longitude table's count
        const char* clave;  // the line drawn, or none
        int omitidos = -1;  // what the ring did with its numbers
    };
    // Where the ring left its numbers out (or, while the painter measures its
    // texts, may yet) the key says so and names no range.
    const Caso casos[] = {
        {"5,2,3/M,1", 1, 28, "anillo 1-28: mansiones lunares por longitud"},
        {"5,2,3/Xc,1", 1, 28, "anillo 1-28: mansiones lunares chinas"},
        {"5,2,3/M,1", 1, 20, "anillo 1-20: mansiones lunares por longitud"},
        {"5,2,3/M,1", 1, 28, "anillo 1-28: mansiones lunares por longitud", 0},
        {"5,2,3/M,1", 1, 28, "anillo: mansiones lunares por longitud, sin n\xFAmeros", 1},
        {"5,2,3/Xc,1", 1, 28, "anillo: mansiones lunares chinas, sin n\xFAmeros", -2},
        {"5,2,3/M,1", 1, 0, nullptr},
        {"5,2,3/M,1", 2, 28, nullptr},
        {"5a,3p/M,1", 1, 28, nullptr},
        {"5,2,3/XG,1", 1, 28, nullptr},
    };
    const int numLongitud = NumMansionesLongitud;
    ComposicionRueda = "cz";
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.diseno) + " H" + std::to_string(c.armonico) + " " + std::to_string(c.mansiones));
        g.Limpiar();
        ReiniciarContadores();
        ArmonicoActual = c.armonico;
        NumMansionesLongitud = c.mansiones;
        NumerosMansionesOmitidos = c.omitidos;
        LeerEstiloDibujo(c.diseno);
        figura.Diseno = c.diseno;
        DibujarTextosFigura(figura);
        for (const std::string& t : g.Textos())
            if (!c.clave) EXPECT_EQ(t.find("mansiones"), std::string::npos) << t;
        if (!c.clave) continue;
        const auto* diseno = Texto(TextoDisenoRueda(c.diseno));
        const auto* clave = Texto(c.clave);
        ASSERT_NE(diseno, nullptr);
        ASSERT_NE(clave, nullptr);
        EXPECT_EQ(clave->Args[0], diseno->Args[0]);
        EXPECT_EQ(clave->Args[1], diseno->Args[1] + 13);  // the line under the design
    }
    NumerosMansionesOmitidos = -1;
    NumMansionesLongitud = numLongitud;
}

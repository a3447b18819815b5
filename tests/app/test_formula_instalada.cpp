// The "F=" element's wave graph and bar spectrum reach the page through the
// formula hooks the program installs: one page element drawn end to end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/instalar.h"
#include "foundations/dispositivo.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "shell/despachador.h"
#include "foundations/estadoinicial.h"
#include "tests/comun/textoslegibles.h"

namespace {

namespace fs = std::filesystem;

struct FormulaInstalada : ::testing::Test {
    std::string espectroAntes = EspectroArmonico;
    std::string escalaAntes = EscalaOndas;
    void SetUp() override {
        if (!DibujantesFormula().DibujarProyeccion) InstalarSubsistemas();
        // A square wave of three odd harmonics and a plain term.
        EspectroArmonico = "SQR:3:1:0:1,2:20:0.5";
        EscalaOndas = "2";
    }
    void TearDown() override {
        EspectroArmonico = espectroAntes;
        EscalaOndas = escalaAntes;
    }
    static void Dibujar(const std::string& nombre, Lienzo& l, TDispositivo& d) {
        PrepararDispositivoMapaBits(d, l, l.Ancho(), l.Alto(), 96);
        d.ModoColor = 2;
        TElementoDibujo e;
        e.Tipo = "w";
        e.Nombre = nombre;
        e.Dispositivo = &d;
        e.Izquierda = 10;
        e.Arriba = 10;
        e.Ancho = l.Ancho() - 20;
        e.Alto = l.Alto() - 20;
        DibujarFormula(e);
    }
};

TEST_F(FormulaInstalada, OndaYEspectroLleganAlLienzo) {
    ASSERT_TRUE(DibujantesFormula().DibujarOndaArmonica);
    ASSERT_TRUE(DibujantesFormula().DibujarEspectroArmonico);
    LienzoGrabador l(900, 600, 96);
    TDispositivo d;
    Dibujar("F=xwt", l, d);
    EXPECT_NE(l.BuscarTexto("Amplitud"), nullptr);
    EXPECT_NE(l.BuscarTexto("420"), nullptr);
    l.Limpiar();
    Dibujar("F=xe", l, d);
    // Bars at harmonics 1, 2 and 3 (the 5th of the square wave too), labels
    // every 5, both axes named, and no phase annotation.
    EXPECT_NE(l.BuscarTexto("15"), nullptr);
    EXPECT_NE(l.BuscarTexto("Amplitud"), nullptr);
    EXPECT_NE(l.BuscarTexto("Arm\xF3nico"), nullptr);
    EXPECT_EQ(l.BuscarTexto(" Fase "), nullptr);
    // The component waves, each in its colour with a key entry, on a scale
    // named by what they are drawn as (0.5 + 0.5 A cos), not as amplitudes.
    l.Limpiar();
    Dibujar("F=xdom", l, d);
    for (const char* clave : {"H1", "H3", "H5", "H2"}) EXPECT_NE(l.BuscarTexto(clave), nullptr) << clave;
    EXPECT_EQ(l.BuscarTexto("Amplitud"), nullptr);
}

// Pictures elemento_wt.png, elemento_e.png, elemento_dom.png: the formula elements on 900 x 600, the wave
// with its phase and amplitude marks, the bar spectrum and the component waves with their key.
// Each picture reads: its texts inside the element's box, apart and at least 9 pixels high, and the
// names each kind must carry.
TEST_F(FormulaInstalada, EscribePng) {
    AsegurarAplicacionQt();
    const fs::path carpeta = CarpetaEjecutable().parent_path().parent_path();
    struct Caso {
        const char* nombre;
        std::vector<std::string> textos;
    };
    const Caso casos[] = {
        {"F=xwt", {"Amplitud", " Fase ", "grados", "0", "420"}},
        {"F=xe", {"Amplitud", "Arm\xF3nico", "0", "5", "15"}},
        {"F=xdom", {"0.5 + 0.5\xB7" "A\xB7" "cos", "H1", "H2", "H3", "H5", "grados", "420"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto imagen = CrearLienzoImagen(900, 600, 96);
        ASSERT_NE(imagen, nullptr);
        LienzoGrabadorCopia copia(*imagen);
        TDispositivo d;
        Dibujar(c.nombre, copia, d);
        for (const std::string& t : c.textos) EXPECT_NE(copia.BuscarTexto(t), nullptr) << t;
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, 900, 600}, {.AlturaMinima = 9}));
        std::string archivo = std::string("elemento_") + (c.nombre + 3) + ".png";
        ASSERT_TRUE(imagen->GuardarPNG((carpeta / archivo).string()));
    }
}

}  // namespace

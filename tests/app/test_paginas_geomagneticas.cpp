// The shipped research pages of the observatory, the weather station and
// the sunspot groups, drawn as a user opens them: each shows its subject
// (a map that fills its area, panels that fill the element), not a strip or
// a pile of labels. Saved as disenos_geo/<n>.png under the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "entorno_programa.h"
#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "foundations/textoopciones.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"
#include "shell/disenos.h"
#include "tests/comun/textoslegibles.h"

using namespace prueba_programa;

namespace {

constexpr int kLado = 1000;

class PaginasGeomagneticas : public EntornoPrograma {
protected:
    void SetUp() override {
        EntornoPrograma::SetUp();
        if (HasFatalFailure()) return;
        FichaDePrueba();
    }

    // The page of the research file with this title, drawn in colour on a picture through a recording
    // canvas (kept in `pagina`) and saved.
    void Dibujar(const std::string& titulo, const std::string& png) {
        std::string cargado;
        std::vector<std::string> lineas;
        ASSERT_TRUE(CargarDisenoScript(999999, titulo, CarpetaDatos + "investigacion.scr", 255, cargado, lineas))
            << titulo;
        const auto modo = ModoColorArchivo;
        ModoColorArchivo = 2;
        imagen = CrearLienzoImagen(kLado, kLado, 96);
        ASSERT_NE(imagen, nullptr);
        pagina = std::make_unique<LienzoGrabadorCopia>(*imagen);
        guionados.Registro.clear();
        VaciarParametros();
        LeerFichaDeFormulario(*RegistroActual);
        DisenoActual = lineas;
        TituloDisenoActual = cargado;
        DibujarPagina(*pagina, kLado, kLado);
        ModoColorArchivo = modo;
        EXPECT_TRUE(guionados.Registro.empty()) << guionados.Registro.front();
        const fs::path carpeta = CarpetaConstruccion() / "disenos_geo";
        fs::create_directories(carpeta);
        ASSERT_TRUE(imagen->GuardarPNG((carpeta / png).string()));
    }

    std::unique_ptr<LienzoImagen> imagen;
    std::unique_ptr<LienzoGrabadorCopia> pagina;
};

// Solid cells of one colour filled with their own pen, as the map drawers paint them.
std::vector<const LlamadaLienzo*> Celdas(const LienzoGrabador& l) {
    std::vector<const LlamadaLienzo*> c;
    for (const LlamadaLienzo& r : l.Llamadas)
        if ((r.Op == "Rectangle" || r.Op == "FillRect") && r.Brush.Estilo == EstiloBrocha::Solida &&
            r.Args.size() == 4)
            c.push_back(&r);
    return c;
}

}  // namespace

// The observatory page: the daily variation and its three hodographs fill
// the element; the panels' frames reach its lower part.
TEST_F(PaginasGeomagneticas, ObservatorioLlenaSuElemento) {
    Dibujar("*Observatorio magnético (muestra sintética)"_cp, "observatorio.png");
    const LienzoGrabador& l = *pagina;
    EXPECT_EQ(l.BuscarTexto("(ningún día completo en los archivos de la estación)"_cp), nullptr);
    int pie = 0, marcos = 0;
    for (const auto* r : l.Buscar("Rectangle")) {
        if (r->Brush.Estilo != EstiloBrocha::Solida || r->Args[3] - r->Args[1] < 200) continue;
        ++marcos;
        pie = std::max(pie, r->Args[3]);
    }
    EXPECT_EQ(marcos, 3);
    EXPECT_GT(pie, kLado * 85 / 100);
    // Only the months with data add to the period: January 1999 to the start of March 2003.
    EXPECT_NE(l.BuscarTexto("SIN????.txt  1/1/1999->4/3/2003"), nullptr) << l.Textos().front();
}

// The phase map page fills many rows of its map, not one.
TEST_F(PaginasGeomagneticas, MapaDeFasesConFilas) {
    Dibujar("*Mapa de fases geomagnético (muestra sintética)"_cp, "mapa_fases.png");
    const LienzoGrabador& l = *pagina;
    std::set<int> filas, columnas;
    for (const auto* c : Celdas(l))
        if (c->Op == "Rectangle" && c->Pen.Color == c->Brush.Color && c->Args[2] - c->Args[0] < 40) {
            filas.insert(c->Args[1]);
            columnas.insert(c->Args[0]);
        }
    EXPECT_GE(filas.size(), 20u);
    EXPECT_GE(columnas.size(), 40u);
}

// The weather page (estacion_meteorologica): a year of readings fills the day-by-hour map, so most
// of its cells carry a colour of the scale, not the empty cells' white (outlined, keyed "sin lecturas").
TEST_F(PaginasGeomagneticas, EstacionMeteorologicaLlenaElMapa) {
    Dibujar("*Estación meteorológica (muestra sintética)"_cp, "estacion_meteorologica.png");
    const LienzoGrabador& l = *pagina;
    std::map<TColor, int> colores;
    int celdas = 0;
    for (const auto* c : Celdas(l)) {
        const int w = c->Args[2] - c->Args[0], h = c->Args[3] - c->Args[1];
        if (w < 3 || w > 12 || h < 3 || h > 12) continue;
        ++celdas;
        ++colores[c->Brush.Color];
    }
    ASSERT_GT(celdas, 100 * 100);
    int masComun = 0;
    for (const auto& [color, n] : colores) masComun = std::max(masComun, n);
    EXPECT_LT(masComun, celdas / 4) << "one colour fills the map";
    EXPECT_GE(colores.size(), 20u);
    // The Fourier table under the map says what it holds and numbers its rows and columns; the key
    // names the outlined cells without readings.
    bool titulo = false;
    for (const std::string& t : l.Textos()) titulo |= t.rfind("Tabla de Fourier del mapa, amplitud x10", 0) == 0;
    EXPECT_TRUE(titulo);
    EXPECT_NE(l.BuscarTexto("  q\\i"), nullptr);
    EXPECT_NE(l.BuscarTexto("sin lecturas"), nullptr);
}

// The sunspot groups page: the disk's labels over a month of daily steps
// stand clear of one another.
TEST_F(PaginasGeomagneticas, GruposDeManchasSinRotulosEncima) {
    Dibujar("*Grupos de manchas (muestra sintética)"_cp, "grupos_manchas.png");
    // Only the texts are checked here: planet glyphs mark where the bodies stand and may meet.
    const Holguras soloTextos{{"T", "U", "V", "W", "Q", "R", "S", "X", "Y", "Z", "|"},
                              {"LineTo", "Polyline", "Polygon", "Rectangle", "FillRect", "Ellipse", "Arc", "Pie",
                               "SetPixel"},
                              1,
                              true};
    EXPECT_TRUE(ComprobarTextosLegibles(*pagina, {0, 0, kLado, kLado}, soloTextos));
}

// The station page names the axes of its curve: the angle in degrees, the component in nanotesla.
TEST_F(PaginasGeomagneticas, EstacionNombraSusEjes) {
    Dibujar("*Análisis de una estación (muestra sintética)"_cp, "analisis_estacion.png");
    EXPECT_NE(pagina->BuscarTexto("ángulo (grados)"_cp), nullptr);
    EXPECT_NE(pagina->BuscarTexto("X (nT)"), nullptr);
}

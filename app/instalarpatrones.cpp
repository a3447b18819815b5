// The pattern window: made third at start, shown by the main-menu item
// "&Otros Gráficos  (experimento)"; the spiral's glyph bitmaps are drawn by Qt.
#include <QPointer>

#include "app/instalar.h"
#include "experiments/espiral.h"
#include "experiments/ventanas/TMisGraph.h"
#include "platform/fabricalienzos.h"
#include "shell/ventanas/TForm1.h"
#include "shell/ventanas/arranque.h"

void InstalarPatrones() {
    static QPointer<TMisGraph> ventana;
    FabricaVentanaPatrones = [] {
        auto* w = new TMisGraph(nullptr);
        ventana = w;
        return static_cast<QWidget*>(w);
    };
    MostrarOtrosGraficos = [] {
        if (!ventana) return;
        ventana->show();
        ventana->raise();
        ventana->activateWindow();
    };
    FabricaMapaGlifo = [](int ancho, int alto) { return CrearLienzoImagen(ancho, alto, 96); };
}

// The chart tables of the page: the house-variables table ("zd" elements),
// the firdaria ("firdar" elements), the aspect grid, planet table and colour
// block of the keywords "cuadroA", "tablaPl" and "blob", and the calendar
// constants of "ajusta" with "trevane".
#include <vector>

#include "app/instalar.h"
#include "astronomy/carta.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "shell/despachador.h"
#include "shell/elementosinvestigacion.h"
#include "sky/firdaria.h"
#include "sky/tablascarta.h"
#include "sky/tablavaris.h"

namespace {

// Gives null both for an empty list and for a list whose first slot is null, so callers need a
// single test.
TCarta* PrimeraCarta(std::span<TCarta* const> cartas) { return cartas.empty() ? nullptr : cartas[0]; }

// A request may carry fewer numbers than a tool reads: a missing one counts as 0, and Texto below
// likewise gives an empty text.
double Numero(const TPeticionInvestigacion& p, std::size_t k) { return k < p.Numeros.size() ? p.Numeros[k] : 0.0; }
std::string Texto(const TPeticionInvestigacion& p, std::size_t k) {
    return k < p.Textos.size() ? p.Textos[k] : std::string();
}

}  // namespace

void InstalarTablasCarta() {
    // Form and sort column from the profection cycle, the page shown from the
    // sub-harmonic: both as the main window last set them.
    DibujantesElemento()["DibujarTablaVaris"] = [](TElementoDibujo& e) {
        if (!e.Dispositivo) return;
        // The chart only supplies the latitude here, so the table is still drawn without one, at
        // latitude 0; the firdaria below needs its chart and draws nothing when it is missing.
        const TCarta* c = PrimeraCarta(e.Cartas);
        std::vector<TPuntoVaris> puntos;
        puntos.reserve(e.Tablas[1].Puntos.size());
        for (const TPuntoElemento& p : e.Tablas[1].Puntos) puntos.push_back({p.Codigo, p.Longitud, p.Latitud});
        DibujarTablaVaris(*e.Dispositivo, e.Izquierda, e.Arriba, e.Ancho, e.Alto, e.TiempoSidereoLocal,
                          e.Oblicuidad, c ? c->Latitud : 0.0, puntos, CicloProfecciones, Subarmonico);
    };
    DibujantesElemento()["DibujarFirdaria"] = [](TElementoDibujo& e) {
        TCarta* c = PrimeraCarta(e.Cartas);
        if (!e.Dispositivo || !c) return;
        DibujarFirdaria(*e.Dispositivo, *c, e.Texto, e.Alto, e.Ancho, e.Arriba, e.Izquierda);
    };

    auto& g = GanchosInvestigacion();
    // The numbers reach the drawing in reverse order, 2, 1, 0, each cut to an integer, and the
    // text is the request's second one, index 1. A missing number passes as 0 instead of stopping
    // the drawing.
    g["DibujarCuadroA"] = [](TPeticionInvestigacion& p) {
        TCarta* c = PrimeraCarta(p.Cartas);
        if (!p.Dispositivo || !c) return;
        DibujarCuadroA(Texto(p, 1), *p.Dispositivo, *c, static_cast<int>(Numero(p, 2)),
                       static_cast<int>(Numero(p, 1)), static_cast<int>(Numero(p, 0)));
    };
    // Builds both planet-table hooks from one body. The flag is captured by value because the
    // returned hook outlives this call, and the two drawing functions must keep the same signature
    // for the conditional to choose between them. They take the box as height, width, top, left.
    auto tabla = [](bool angulos) {
        return [angulos](TPeticionInvestigacion& p) {
            TCarta* c = PrimeraCarta(p.Cartas);
            if (!p.Dispositivo || !c) return;
            const TRect& b = p.Caja;
            (angulos ? DibujarTablaPlanetasAngulos : DibujarTablaPlanetas)(
                *p.Dispositivo, b.Bottom - b.Top, b.Right - b.Left, b.Top, b.Left, *c);
        };
    };
    g["DibujarTablaPlanetas"] = tabla(false);
    g["DibujarTablaPlanetasAngulos"] = tabla(true);
    // DibujarBlob receives only the canvas, not the device, so the canvas is checked as well. The
    // guard object lives to the end of the hook and so spans the whole drawing.
    g["DibujarBlob"] = [](TPeticionInvestigacion& p) {
        if (!p.Dispositivo || !p.Dispositivo->Lienzo) return;
        ConservarDispositivo vigente(*p.Dispositivo);
        const TRect& b = p.Caja;
        DibujarBlob(b.Left, b.Top, b.Right - b.Left, *p.Dispositivo->Lienzo,
                    ColorHsb(Numero(p, 0), Numero(p, 1), Numero(p, 2)), b.Bottom - b.Top);
    };
    // No chart is needed: the three texts and the box are all that is passed, and absent texts
    // arrive empty.
    g["DibujarTablaCalendario"] = [](TPeticionInvestigacion& p) {
        if (!p.Dispositivo) return;
        const TRect& b = p.Caja;
        DibujarTablaCalendario(Texto(p, 0), Texto(p, 1), Texto(p, 2), *p.Dispositivo, b.Bottom - b.Top,
                               b.Right - b.Left, b.Top, b.Left);
    };
}

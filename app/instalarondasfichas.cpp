// The harmonic wave strip of the "ondine" element, the listing "chart.zil"
// written after every cell element, and the figures of "ajusta" with "pi",
// "chroma", "neptun" and "pluton".
#include <vector>

#include "app/instalar.h"
#include "astronomy/carta.h"
#include "foundations/registronatal.h"
#include "shell/despachador.h"
#include "shell/elementosinvestigacion.h"
#include "sky/ondaarmonica.h"
#include "sky/ruedasfiguras.h"
#include "sky/seriepluton.h"

namespace {

std::string Texto(const TPeticionInvestigacion& p, std::size_t k) {
    return k < p.Textos.size() ? p.Textos[k] : std::string();
}

// The figures of "ajusta" take their box as left, top, height, width.
template <class F>
TGanchoInvestigacion Figura(F dibujar) {
    return [dibujar](TPeticionInvestigacion& p) {
        if (!p.Dispositivo) return;
        const TRect& b = p.Caja;
        dibujar(Texto(p, 0), b.Left, b.Top, *p.Dispositivo, b.Bottom - b.Top, b.Right - b.Left);
    };
}

}  // namespace

void InstalarOndasYFichas() {
    DibujantesElemento()["DibujarTubo"] = [](TElementoDibujo& e) {
        if (!e.Dispositivo || e.Cartas.empty() || !e.Cartas[0]) return;
        std::vector<TPuntoOnda> puntos;
        puntos.reserve(e.Tablas[1].Puntos.size());
        for (const TPuntoElemento& p : e.Tablas[1].Puntos) puntos.push_back({p.Codigo, p.Longitud});
        DibujarTubo(puntos, e.FactorTexto, e.FactorGlifos, e.Alto, e.Ancho, e.Arriba, e.Izquierda, *e.Cartas[0],
                    *e.Dispositivo);
    };
    DibujantesElemento()["EscribirPosicionesHeliocentricas"] = [](TElementoDibujo& e) {
        if (!RegistroActual || e.Cartas.empty() || !e.Cartas[0]) return;
        EscribirPosicionesHeliocentricas(*RegistroActual, *e.Cartas[0]);
    };

    auto& g = GanchosInvestigacion();
    g["DibujarRuedaPi"] = Figura(DibujarRuedaPi);
    g["DibujarRuedaCroma"] = Figura([](const std::string& t, int x, int y, TDispositivo& d, int alto, int ancho) {
        DibujarRuedaCroma(t, x, y, d, alto, ancho);
        EscribirClaveRuedaCroma(x, y, d, alto, ancho);
    });
    g["DibujarPlutonNeptuno"] = Figura(DibujarPlutonNeptuno);
    g["AjustarSeriePluton"] = Figura(AjustarSeriePluton);
}

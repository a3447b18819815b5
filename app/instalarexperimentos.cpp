// The side tools of the experiments library on the page: the line drawings
// and built-in figures of "dibujo", the fern of "wheat" with "fern", the
// biography builder of "enrueda=flup" and the elements named "hipercu...".
#include "app/instalar.h"
#include "astronomy/carta.h"
#include "experiments/biografias.h"
#include "experiments/dibujo.h"
#include "experiments/helecho.h"
#include "experiments/hipercubo.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "shell/despachador.h"
#include "shell/elementosinvestigacion.h"
#include "shell/interprete.h"

void InstalarExperimentos() {
    auto& g = GanchosInvestigacion();
    g["InterpretarDibujo"] = [](TPeticionInvestigacion& p) {
        if (!p.Dispositivo || p.Textos.empty()) return;
        InterpretarDibujo(*p.Dispositivo, p.Textos[0], p.Caja.Left, p.Caja.Top, p.Caja.Right - p.Caja.Left,
                          p.Caja.Bottom - p.Caja.Top);
    };
    g["DibujarHelecho"] = [](TPeticionInvestigacion& p) {
        if (!p.Dispositivo) return;
        if (DibujarHelecho(*p.Dispositivo, p.Caja.Bottom - p.Caja.Top, ArmonicoActual, Subarmonico) > 0)
            EscribirLeyendaHelecho(*p.Dispositivo, p.Caja.Left, p.Caja.Bottom,
                                   LeyendaHelecho(ArmonicoActual, Subarmonico));
    };
    // The pages come from "biografias/" under the working folder, created when missing.
    GanchosPagina().GenerarBiografias = [] { GenerarBiografias(CarpetaFija(CarpetaBiografias, true)); };
    // The four-dimensional viewpoint is typed into the current record's name field.
    DibujantesElemento()["DibujarHipercubo"] = [](TElementoDibujo& e) {
        if (!e.Dispositivo) return;
        const TCarta* c = e.Cartas.empty() ? nullptr : e.Cartas[0];
        DibujarHipercubo(RegistroActual ? RegistroActual->Nombre : std::string(), e.Izquierda, e.Arriba,
                         *e.Dispositivo, e.Alto, e.Ancho, c ? c->Longitud : 0.0, c ? c->Latitud : 0.0, Subarmonico);
    };
}

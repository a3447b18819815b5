// The sunspot-group element ("sundial"): the element's chart, box and device
// and the current natal record go to the run of the solar-terrestrial
// library; the window's span in days comes from the age (see SpanDeEdad).
#include <cmath>

#include "app/instalar.h"
#include "astronomy/carta.h"
#include "astronomy/servicioscarta.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "shell/despachador.h"
#include "shell/principal.h"
#include "solarterrestrial/gruposmanchas.h"

void InstalarGruposManchas() {
    DibujantesElemento()["AnalizarGruposManchas"] = [](TElementoDibujo& e) {
        if (!e.Dispositivo || e.Cartas.empty() || !e.Cartas[0]) return;
        const TRegistroNatal vacio;
        const TRegistroNatal& r = RegistroActual ? *RegistroActual : vacio;
        // A date in the age field counts as a date only while the age in use
        // is the one it gave (a page keyword may have set another since).
        double span = EdadDirecciones;
        const std::string texto = VistaPrincipal ? VistaPrincipal->Texto(ControlPrincipal::EdadActual) : std::string();
        if (!texto.empty() && std::fabs(LeerFechaOValor(r, texto, NAN) - EdadDirecciones) < 1e-9)
            span = SpanDeEdad(texto, EdadDirecciones, e.Cartas[0]->Dia);
        AnalizarGruposManchas(*e.Dispositivo, r, *e.Cartas[0], e.Izquierda, e.Arriba, e.Ancho, e.Alto, span);
    };
}

// The rise and set tables, the sun rays over the observatory and the cycle
// and verification elements of the sky library: "placa" with a value writes
// the weekly table of the current record's place, the main window's creation
// writes the start-up hour table, "vosk" draws the rays, "estac..." the cycle
// plots and "Verify..." the verification table.
#include "app/instalar.h"

#include "astronomy/carta.h"
#include "foundations/registronatal.h"
#include "shell/despachador.h"
#include "shell/elementosinvestigacion.h"
#include "shell/ganchos.h"
#include "shell/interprete.h"
#include "shell/valores.h"
#include "sky/graficosciclos.h"
#include "sky/rayossombra.h"
#include "sky/tablaortos.h"
#include "sky/verificacion.h"

void InstalarOrtosCiclos() {
    auto& m = ManejadoresOrden();
    // Without a value "placa" belongs to the plate bending: keep whatever
    // handler is there for that case.
    TManejadorOrden previo = m["placa"];
    m["placa"] = [previo](const std::string& orden, TContextoElemento& c) {
        if (ValorDeOrden(orden).empty()) {
            if (previo) previo(orden, c);
            return;
        }
        const TRegistroNatal vacio;
        const TRegistroNatal& r = RegistroActual ? *RegistroActual : vacio;
        TablaOrtosOcasos(r.LugarEnUso().Latitud, r.LugarEnUso().Longitud);
    };
    GanchosPrincipal().TablaHoras = [] { TablaHoras(); };
    GanchosInvestigacion()["DibujarRayosSombra"] = [](TPeticionInvestigacion& p) {
        if (!p.Dispositivo || p.Cartas.empty() || !p.Cartas[0]) return;
        DibujarRayosSombra(p.Caja.Left, p.Caja.Top, p.Caja.Right - p.Caja.Left, *p.Dispositivo, *p.Cartas[0],
                           p.Caja.Bottom - p.Caja.Top);
    };
    DibujantesElemento()["DibujarCiclos"] = [](TElementoDibujo& e) {
        if (!e.Dispositivo || e.Cartas.empty() || !e.Cartas[0]) return;
        const TRegistroNatal vacio;
        DibujarCiclos(*e.Dispositivo, RegistroActual ? *RegistroActual : vacio, *e.Cartas[0], e.Izquierda,
                      e.Arriba, e.Ancho, e.Alto);
    };
    DibujantesElemento()["DibujarVerificacion"] = [](TElementoDibujo& e) {
        if (!e.Dispositivo || e.Cartas.empty() || !e.Cartas[0]) return;
        const TRegistroNatal vacio;
        DibujarVerificacion(RegistroActual ? *RegistroActual : vacio, *e.Cartas[0], e.EdadRedondeada,
                            *e.Dispositivo);
    };
}

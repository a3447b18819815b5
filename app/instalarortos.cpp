// The rise and set tables, the sun rays over the observatory and the cycle
// and verification elements of the sky library: "placa" with a value writes
// the weekly table of the current record's place, the main window's creation
// writes the start-up hour table, "vosk" draws the rays, "estac..." the cycle
// plots and "Verify..." the verification table.
#include "app/instalar.h"

#include <algorithm>

#include "astronomy/carta.h"
#include "foundations/dispositivo.h"
#include "foundations/letrapagina.h"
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
        // The table writes 9-point lines down from the page's corner: where its
        // 76 lines would run past the page, it is written at a smaller scale.
        // A larger page takes the scale the 1000-pixel page takes and grows
        // it: fitted in its own hinted letters, whose heights do not grow in
        // step, it kept a point more and its rows ran down the page.
        TDispositivo d = *e.Dispositivo;
        if (d.Lienzo) {
            Lienzo& l = *d.Lienzo;
            int altoPagina = l.Alto();
            if (d.Alto > 0) altoPagina = std::min(altoPagina, int(d.Alto));
            const TFuente letra = l.Font;
            ConservarDispositivo actual(d);
            altoPagina = PixelesEnPaginaDeMil(altoPagina);
            ComoPaginaDeMil mil;
            auto altoLineas = [&] {
                l.Font.Nombre = "Courier New";
                l.Font.Negrita = true;
                l.Font.FijarSize(int(EscalarAPixeles(9)));
                return 76 * l.TextHeight("M");
            };
            int referencia = DispositivoActual.ReferenciaX > 0 ? DispositivoActual.ReferenciaX
                                                                : std::max(1, int(DispositivoActual.PuntosPulgadaX));
            while (altoLineas() > altoPagina && EscalarAPixeles(9) > 6) {
                referencia += std::max(1, referencia / 20);
                DispositivoActual.ReferenciaX = d.ReferenciaX = referencia;
            }
            l.Font = letra;
        }
        ConservarDispositivo vigente(d);
        DibujarVerificacion(RegistroActual ? *RegistroActual : vacio, *e.Cartas[0], e.EdadRedondeada, d);
    };
}

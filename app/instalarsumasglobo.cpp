// The chart elements of the globes library: the term sums of the chart
// style "s" and of "gauquelin", the body diagram "Dori", the domal diagram
// of "ajusta" "domalis" and the chart series "generar". The term-sum
// caption starts empty.
#include "app/instalar.h"

#include <cmath>
#include <memory>

#include "astronomy/carta.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "globes/diagramacuerpos.h"
#include "globes/diagramadomal.h"
#include "globes/sumasterminos.h"
#include "shell/despachador.h"
#include "shell/elementosinvestigacion.h"
#include "shell/ganchos.h"
#include "shell/interprete.h"

namespace {

TTablaPuntos TablaDe(const TTablaElemento& t) {
    TTablaPuntos r;
    r.reserve(t.Puntos.size());
    for (const TPuntoElemento& p : t.Puntos) r.push_back({p.Codigo, p.Longitud, p.Latitud});
    return r;
}

}  // namespace

void InstalarSumasGlobo() {
    DibujantesElemento()["DibujarSumasDeTerminos"] = [](TElementoDibujo& e) {
        const TTablaElemento& t = e.Tablas[1];
        const double latitud = !e.Cartas.empty() && e.Cartas[0] ? e.Cartas[0]->Latitud : 0.0;
        DibujarSumasDeTerminos(e.ConS, e.Velocidad, e.Terminos, t.Cuenta(), TablaDe(t), latitud,
                               e.TiempoSidereoLocal);
    };
    DibujantesElemento()["DibujarDiagramaCuerpos"] = [](TElementoDibujo& e) {
        if (!e.Dispositivo) return;
        const TTablaElemento& t = e.Tablas[1];
        TCarta* carta = e.Cartas.empty() ? nullptr : e.Cartas[0];
        DibujarDiagramaCuerpos(e.Nombre, e.Izquierda, e.Arriba, *e.Dispositivo, carta, t.Cuenta(), TablaDe(t),
                               e.Ancho, e.Alto);
    };
    GanchosInvestigacion()["CoeficientesEsfericosCarta"] = [](TPeticionInvestigacion& p) {
        // One block per selection: made with its first chart, written after its last.
        static std::unique_ptr<TBloqueCoeficientes> bloque;
        if (!p.Tabla || p.Numeros.size() < 7) return;
        const bool primera = p.Numeros[0] != 0.0, ultima = p.Numeros[1] != 0.0;
        if (primera || !bloque) bloque = std::make_unique<TBloqueCoeficientes>();
        const int grado = static_cast<int>(std::llround(p.Numeros[2]));
        CoeficientesEsfericosCarta(primera, ultima, grado, static_cast<int>(p.Numeros[3]), TablaDe(*p.Tabla),
                                   *bloque, p.Numeros[4], p.Numeros[6]);
        if (ultima) bloque.reset();
    };
    GanchosInvestigacion()["DibujarDiagramaDomal"] = [](TPeticionInvestigacion& p) {
        if (!p.Dispositivo || p.Cartas.empty() || !p.Cartas[0]) return;
        // In a box much taller than wide the diagram keeps a square at the top
        // (its summary line right over the circle) and its key goes under it.
        const int ancho = p.Caja.Right - p.Caja.Left, alto = p.Caja.Bottom - p.Caja.Top;
        const int altoDiagrama = alto > ancho + ancho / 2 ? ancho + ancho / 10 : alto;
        DibujarDiagramaDomal(p.Caja.Left, p.Caja.Top, *p.Dispositivo, *p.Cartas[0], ancho, altoDiagrama);
        if (altoDiagrama < alto && p.Dispositivo->Lienzo)
            EscribirClaveDiagramaDomal(*p.Dispositivo->Lienzo, p.Caja.Left, p.Caja.Top + altoDiagrama, ancho,
                                       alto - altoDiagrama);
    };
    auto& ordenes = ManejadoresOrden();
    if (!ordenes.count("generar"))
        ordenes["generar"] = [](const std::string&, TContextoElemento&) {
            if (!RegistroActual) return;
            GenerarSerieCartas(*RegistroActual, EdadDirecciones, ArmonicoActual);
        };
    PasosDeArranque().push_back([] { LimpiarRotuloSumas(); });
}

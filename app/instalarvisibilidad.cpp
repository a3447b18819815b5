// The calendar and visibility elements: the month calendar ("CLRS",
// keyword "colores") and the visibility element ("VISI", keyword
// "visibles") with its rise/set chart, star statistics, visibility diagram
// and elevation tile.
#include <vector>

#include "app/instalar.h"
#include "astronomy/carta.h"
#include "foundations/registronatal.h"
#include "shell/despachador.h"
#include "sky/calendariomensual.h"
#include "sky/cuadrovisibles.h"

void InstalarVisibilidad() {
    DibujantesElemento()["DibujarCalendarioMensual"] = [](TElementoDibujo& e) {
        TCarta* c = e.Cartas.empty() ? nullptr : e.Cartas[0];
        if (!e.Dispositivo || !c) return;
        DibujarCalendarioMensual(*e.Dispositivo, *c, e.Nombre, e.Izquierda, e.Arriba, e.Ancho, e.Alto);
    };
    DibujantesElemento()["DibujarCuadroVisibles"] = [](TElementoDibujo& e) {
        TCarta* c = e.Cartas.empty() ? nullptr : e.Cartas[0];
        if (!e.Dispositivo || !c) return;
        // The element's points are chart 1's table.
        std::vector<TPuntoVisible> puntos;
        puntos.reserve(e.Tablas[1].Puntos.size());
        for (const TPuntoElemento& p : e.Tablas[1].Puntos) puntos.push_back({p.Codigo, p.Longitud, p.Latitud});
        const std::string nombre = RegistroActual ? RegistroActual->Nombre : std::string();
        const std::string lugar = RegistroActual ? RegistroActual->LugarEnUso().Lugar : std::string();
        DibujarCuadroVisibles(*e.Dispositivo, *c, puntos, nombre, lugar, e.Izquierda, e.Arriba, e.Ancho, e.Alto);
    };
}

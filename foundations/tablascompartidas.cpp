/*
 * Defines the shared tables and resets them; both functions blank every selection code and zero
 * the counters.
 */
#include "foundations/tablascompartidas.h"

std::array<TCodigoPunto, MaxPuntosSeleccion + 1> ListaSeleccionPuntos;
int NumPuntosSeleccion = 0;

std::vector<TEstrellaFija> TablaEstrellas;
int NumeroEstrellas = 0;

void IniciarTablasCompartidas() {
    for (auto& c : ListaSeleccionPuntos) c.clear();
    NumPuntosSeleccion = 0;
    TablaEstrellas.assign(MaxEstrellas + 1, TEstrellaFija{});
    NumeroEstrellas = 0;
}

void LiberarTablasCompartidas() {
    for (auto& c : ListaSeleccionPuntos) c.clear();
    NumPuntosSeleccion = 0;
    // Swapping with an empty temporary also gives up the capacity, which clear() would keep.
    std::vector<TEstrellaFija>().swap(TablaEstrellas);
    NumeroEstrellas = 0;
}

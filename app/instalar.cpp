#include "app/instalar.h"

#include <algorithm>

#include "astronomy/busquedacondiciones.h"
#include "astronomy/catalogos.h"
#include "astronomy/disenosmarcados.h"
#include "astronomy/estadisticas.h"
#include "astronomy/expresionespunto.h"
#include "astronomy/mansiones.h"
#include "chartdrawing/anillospuntos.h"
#include "chartdrawing/auxiliares.h"
#include "chartdrawing/dibujantesanillos.h"
#include "nataldata/conversion.h"
#include "shell/ganchos.h"
#include "shell/interprete.h"
#include "shell/principal.h"
#include "shell/rejillapagina.h"
#include "sky/tablaestrellas.h"

namespace {

// The "h" point sets read the harmonic points the main window loads from "Harmonic.txt".
int LeerPuntosHarmonic(double* longitudes, int* etiquetas, int capacidad) {
    const int n = std::min({NumPuntosHarmonic, capacidad, MaxPuntosHarmonic});
    for (int i = 0; i < n; ++i) {
        longitudes[i] = TablaHarmonic[i + 1].Longitud;
        etiquetas[i] = TablaHarmonic[i + 1].Etiqueta;
    }
    return std::max(n, 0);
}

}  // namespace

void InstalarSubsistemas() {
    // Ring drawers for the chart painter.
    InstalarDibujantesAnillos();
    FuentePuntosHarmonic = LeerPuntosHarmonic;

    // The page language: grid and layout keywords, cell elements, the time stamp.
    InstalarOrdenesRejilla();
    GanchosPagina().MarcarTiempo = [](int tamano, int fila, std::uint32_t inicio, int x, int y,
                                      TDispositivo& d) { MarcarTiempo(tamano, fila, inicio, x, y, d); };

    // Statistics and the condition search behind the natal-data batch reads.
    auto& e = EnlacesNatales();
    e.IniciarEstadistica = [] { IniciarEstadistica(); };
    e.TerminarEstadistica = [] {
        NormalizarEstadistica();
        EscribirEstadistica();
    };
    e.AnotarBusqueda = [](const std::string& archivo, const std::string& texto) {
        ArchivoBuscado = archivo;
        TextoBuscado = texto;
    };
    e.BuscarCiclos = [](TRegistroNatal& r) { return BuscarCiclos(r); };
    e.FijarTrazaBusqueda = [](EscritorTexto* t) { TrazaBusquedaCiclos = t; };

    // Catalogues the main window loads when it is created.
    auto& g = GanchosPrincipal();
    g.CargarCatalogoPrincipal = [] { CargarCatalogoPrincipal(); };
    g.LeerCatalogoMansiones = [](const std::string& archivo) {
        LeerCatalogoMansiones(archivo, MansionesChinas.data(), NumMansionesChinas);
    };
    g.CargarTablaEstrellas = [](const std::string& archivo, Lienzo*) { CargarTablaEstrellas(archivo); };

    // Start-up steps that run once the unit values are set.
    PasosDeArranque().push_back([] {
        IniciarCatalogosEstrellas();
        IniciarDisenosMarcados();
    });
}

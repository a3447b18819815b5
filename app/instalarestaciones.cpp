// The single-station analysis of the geomagnetic toolkit: the stored
// five-day medians read at the start of a run and the station page drawn at
// its end.
#include "app/instalar.h"
#include "geomagnetic/analisisestacion.h"
#include "geomagnetic/medianasestacion.h"
#include "geomagnetic/paginaestacion.h"

void InstalarPaginaEstacion() {
    GanchoMedianasEstacion() = [](TAnalisisEstacion& r) { LeerMedianasEstacion(r.Codigo, r); };
    GanchoPaginaEstacion() = [](TAnalisisEstacion& r, int componente) { DibujarEstacion(componente, r); };
}

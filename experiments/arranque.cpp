/*
 * Runs the diet job and then two team-list jobs, each wrapped separately so that a std::exception
 * in one leaves the later ones to run.
 */
#include "experiments/arranque.h"

#include "experiments/archivosexp.h"
#include "experiments/dieta.h"
#include "experiments/equipos.h"

void ArranqueDietaYEquipos() {
    EjecutarTrabajoArranque("dieta.txt", [] { CalcularDieta("", "Dietas\\", MarcaInicioDieta, MarcaFinDieta); });
    EjecutarTrabajoArranque("EQUIPOS1.asc", [] { GenerarFichasEquipos("futbol\\", "EQUIPOS1.asc", "EQUIPOS1.dat", "x9"); });
    EjecutarTrabajoArranque("EQUIPOS2.asc", [] { GenerarFichasEquipos("futbol\\", "EQUIPOS2.asc", "EQUIPOS2.dat", "x9"); });
}

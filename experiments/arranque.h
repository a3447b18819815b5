// The experiments' start-up job, run once before any window exists: the diet
// calculator on "dieta.txt" of the working folder (food tables in "Dietas\",
// counting window "01/02/2006" to "03/01/3006"), then the team lists
// "futbol\EQUIPOS1.asc" and "futbol\EQUIPOS2.asc". Each of the three runs on
// its own: a failure is noted and reported (EjecutarTrabajoArranque) and the
// next one runs.
#pragma once

void ArranqueDietaYEquipos();

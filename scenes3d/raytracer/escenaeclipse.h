// The eclipse scene: the rows of an eclipse geometry table ("eclipse.srt")
// become a ray-tracer scene ("eclipse.ryt") with the Earth at the origin and,
// for every sixth row, translucent spheres for the bodies and a cylinder for
// the shadow, scaled to the tracer's default view.
#pragma once

#include <string>

#include "foundations/vectores.h"

// The switches of the "guante" text: "earth", "fixed", "caram".
struct TOpcionesEclipse {
    bool Tierra = false, Fija = false, Caramelo = false;
};
TOpcionesEclipse OpcionesEclipse(const std::string& guante);

// One sphere: the point of P towards Q where |X| = |Q| / k, found by the
// iteration whose steps are written as "n" note lines; `posicion` receives
// the scaled position.
void EscribirBolaFantasma(TVector3 p, TVector3 q, TVector3& posicion, const std::string& clave, double saturacion,
                          double tono, double radioKm, double k, double rot, const TOpcionesEclipse& o,
                          std::string& salida);
// One cylinder from P towards Q (both scaled in place).
void EscribirCilindroFantasma(TVector3& p, TVector3& q, double divisor, std::string& salida);

// The scene text of a table's text (every sixth row from the first).
std::string EscenaEclipseDeTexto(const std::string& tabla, const TOpcionesEclipse& o);
// Reads "eclipse.srt" of the working folder and rewrites "eclipse.ryt";
// without the table nothing is written. Returns true when written.
bool EscribirEscenaEclipse(const std::string& guante);

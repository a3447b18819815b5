// The event search: when does the angle between two points reach a given
// value (in the current harmonic), or when does a point rise. Above it, the
// short cycle commands ("lm^12<1/4"), the commands typed as a natal record's
// name ("A=e", "C=lm^12", "S=clave") and the fictitious cycle of the "F" point.
//
// A search query is  condition [ "->" start ]  with the condition
// k1 ":" c1 "/" k2 ":" c2 [ "=" angle ]: kinds k ("t" transiting, read from
// EfemeridesTransitos at the trial date; any other kind from the radix chart;
// "r"/"R" counts as not moving, "s"/"S" as moving at 1/365.2422 of its
// speed) and one-character point codes c. The start is a day number.
//
// Day numbers of UT; angles in degrees.
#pragma once

#include <string>

#include "astronomy/carta.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"

// ">try" while a search runs (and after a direct search that did not
// converge), "O.K." when a search converged, "VSL" while the stepping search
// runs, "k>.." when it gave up. "O.K." at start.
extern std::string EstadoBusqueda;

// Mean daily motion of a point of the given kind: 360 / its period, 0 for
// kind "r"/"R", divided by 365.2422 for kind "s"/"S".
double VelocidadMediaPunto(char tipo, char codigo);
// Largest daily motion of a point letter (degrees per day) with the same
// rules for the kind.
double VelocidadMaximaPunto(char tipo, char codigo);
// Synodic period in days of the pair of a one- or two-letter code taken as
// transiting points (a missing second letter is "G"); 1e32 for a pair that
// never separates.
double PeriodoArmonicoDePar(const std::string& codigo);

// Degrees per day at which the search of BuscarEvento closes on the next
// event of the transiting pair c1/c2 under the current harmonic and the
// given coordinates: the pace of the pair's events (about one per 360 / pace
// days; up to three with retrograde loops). 0 when the search returns at its
// start date: a pair with no relative motion (a point with itself, two fixed
// points), a harmonic of 0 or below, points no method searches.
double RitmoEventosDePar(char c1, char c2, bool helio);

// Day number at which the query is met, searched under a copy of `opciones`
// (OpcionesCarta and DeltaCache are restored after). Mode words: "angular" at
// the start (rising time of the point in the query; "z"/"Z" takes its
// latitude as 0), "siguiente" (forward), "proximo" (no first jump; exactly
// "proximo": the stepping search picks its direction), anything else
// backward. 0 for an empty mode or query or a condition shorter than 7
// characters; the start date when no method applies. `convergio`, when given,
// tells whether the search reached its tolerance (false also when no method
// applied); a search that did not converge returns its last trial date.
double BuscarEvento(const std::string& modo, const std::string& consulta, const TOpcionesCarta& opciones,
                    TEfemerides& radix, bool* convergio = nullptr);

// A cycle command: pair letters, optional "^" and a cycle number or "&" and a
// date, optional "<" and a target phase (a fraction "1/4" or degrees).
// `segundo` may carry the part from "^" or from "<". Result as BuscarEvento.
double EvaluarCondicionCiclo(const std::string& orden, const std::string& segundo, const TOpcionesCarta& opciones,
                             TEfemerides& carta, bool* convergio = nullptr);

// Runs the command typed as the record's name (first letter "A", "C" or "S",
// either case) and writes the moment found into Fecha, Hora and DifGMT
// ("0:00", universal time). True when the name was a command. When the
// command cannot be carried out (unreadable record, key missing from
// "solar.cyc", a search that did not converge) the record is left untouched
// and the user is told why.
bool ProcesarOrdenCiclos(const TOpcionesCarta& opciones, TRegistroNatal& registro);

// Sets InicioCiclo and FinCiclo from the fields of `argumento` (comma
// separated): kind "f" start, end and number of divisions; any other kind
// start and length in days.
void FijarCicloFicticio(char tipo, const std::string& argumento);

// The condition search over natal records: each statistics row (an option
// line "A | B | C | min | max | classes | circle | required") pairs the
// points of list A with those of list B in one record's chart, tests every
// pair's angle against the conditions of list C and counts the matches. The
// record passes when every row's count lies in min..max. Every evaluation
// (one per replication of the birth moment, displaced and perturbed by the
// search settings) feeds the chart statistics.
#pragma once

#include <functional>
#include <string>

#include "astronomy/carta.h"
#include "foundations/registronatal.h"
#include "platform/archivos.h"

// Trace target of the search ("zil.trc" while a batch read runs); null when none.
extern EscritorTexto* TrazaBusquedaCiclos;

// How a list item (a point code or an expression) is evaluated: its
// longitude in degrees and its daily speed in longitude (0 when it has none).
// By default the point-code expressions under OpcionesCarta; tests replace it.
using TEvaluadorPunto = std::function<double(TEfemerides& carta, const std::string& codigo, double& velocidad)>;
extern TEvaluadorPunto EvaluadorCondiciones;
// The default evaluator.
double EvaluarPuntoCondicion(TEfemerides& carta, const std::string& codigo, double& velocidad);

// Evaluates the statistics rows for the record's chart under every
// replication and feeds the statistics. True when, in the first
// replication, the record was not rejected by a required row and every row
// reached its minimum..maximum. Lists of more than 30 items, or more than 10
// rows, throw ErrorEstadistica before anything is evaluated. A record whose
// chart cannot be loaded is not evaluated: FichasIlegibles is raised and the
// result is false.
bool BuscarCiclos(const TRegistroNatal& registro);

// One condition for the angle x (degrees) in the chart: alternatives
// separated by "," (the first that holds wins, at most 25 levels), a house
// condition "C1".."C9", "CC", "CO", "CD", otherwise a range tested against x
// times the current harmonic.
bool CumpleCondicion(int profundidad, const std::string& condicion, double x, TEfemerides& carta);
// Range texts: empty (always), a sign "AR".."PI", "a+b" (a - b .. a + b),
// "a-b", a lone "a" (a .. a + 30); a and b reals or fractions p/q of the
// circle; ends included, ranges may cross 0. A text that does not begin with
// a digit never holds.
bool AnguloEnRango(const std::string& rango, double x);
// The number of the text, or p / q x circle for "p/q"; the default when unreadable.
double LeerValorOFraccion(const std::string& texto, double defecto, double circulo);
// True for a house condition; `casa` receives 1..12.
bool EsCondicionDeCasa(const std::string& texto, int& casa);
// "%8.3f- %8.3f".
std::string TextoDeRango(double a, double b);

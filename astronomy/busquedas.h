// Moments defined by the bodies' motion: the n-th conjunction of two bodies
// counted from a date, the last passage of a body through the ecliptic and
// the last extreme of its distance. Each search returns the body's position
// at the moment found, with that moment as its day number.
//
// Also here: the point reader these searches and the event search use. The
// full point-code language installs its evaluator into the two hooks below at
// start; until then a reader of body letters, cusps, "G" and two-letter
// differences stands in.
//
// Day numbers of UT (1901-01-01 0h = 1.0); angles in degrees; distances in km.
#pragma once

#include <string>

#include "astronomy/carta.h"

// ---- Point reader -------------------------------------------------------------------

// TEfemerides.Posicion: longitude of a point code or expression on the chart
// under OpcionesCarta; latitude and distance in the outputs. 0 (latitude 0,
// distance 1) when the text cannot be computed.
using TFuncionPosicion = double (*)(TEfemerides& carta, const std::string& texto, double& latitud,
                                    double& distancia);
// TEfemerides.ValorDePunto: longitude of a code; a prefix "H:" (or "h:")
// selects OpcionesHelio, any other letter and ":" OpcionesAlternas, none
// OpcionesCarta. 0 when the code cannot be computed.
using TFuncionValorDePunto = double (*)(TEfemerides& carta, const std::string& codigo);

// The point reader of the searches: Posicion (expresionespunto.h) and
// ValorDePunto (codigospunto.h) from the start; tests put stand-ins here.
extern TFuncionPosicion PosicionInstalada;
extern TFuncionValorDePunto ValorDePuntoInstalado;

// Calls through the hooks.
double PosicionDeTexto(TEfemerides& carta, const std::string& texto, double& latitud, double& distancia);
double ValorDePuntoDe(TEfemerides& carta, const std::string& codigo);

// Keeps OpcionesCarta (and DeltaCache when asked) and puts them back on every
// way out of the scope.
class GuardaOpciones {
public:
    explicit GuardaOpciones(bool conDelta = false) : opciones_(OpcionesCarta), delta_(DeltaCache), conDelta_(conDelta) {}
    ~GuardaOpciones() {
        OpcionesCarta = opciones_;
        if (conDelta_) DeltaCache = delta_;
    }
    GuardaOpciones(const GuardaOpciones&) = delete;
    GuardaOpciones& operator=(const GuardaOpciones&) = delete;

    // The options kept.
    const TOpcionesCarta& Guardadas() const { return opciones_; }

private:
    TOpcionesCarta opciones_;
    double delta_;
    bool conDelta_;
};

// ---- Shared state ----------------------------------------------------------------------

// High-precision switch of the moment searches: the node and distance searches
// then read the VSOP87 series. Off at start; the page keyword "HyPrecc" and
// the ephemeris writer's option "HighPrecission" set it.
extern bool AltaPrecision;
// Set by the distance search when the moment it found is not an extreme
// (the distance grows or shrinks through it); cleared at the start of each
// distance search.
extern bool FalloExtremo;

// Bodies from fast to slow, after the cusps.
inline constexpr const char* OrdenCuerpos = "12345678codalhvetmjNSsunp";

// ---- Searches ---------------------------------------------------------------------------

// Moment of the n-th conjunction of the bodies `a` and `b` counted from day
// `dia` (n = 1 the next one, 0 the last one before, -1 as 0, -2 the one
// before the last). `p` receives the position of `b` then (its longitude
// speed from one day on; sidereal offset of the series). False (and `p`
// cleared) for an equal pair, a cusp as the slower point, the Earth with the
// Sun, a faster point other than the Sun, the Moon or a cusp outside
// heliocentric mode, or when the bodies end more than 1 degree apart.
// OpcionesCarta is restored on every path.
bool MomentoDeConjuncion(char a, char b, int ciclo, TPosicion& p, double dia);

// One secant step: the zero of the separation of `b` from `a` (longitudes)
// interpolated between t - h and t + h, at most 3.5 h away; `limitado`
// tells whether the step was clamped. Complete or truncated positions.
double PasoSecante(bool completa, bool& limitado, char a, double h, double t, char b);

// Orbital events of a body before day `dia`: code "/<" + letter the last
// ascending-node passage, "/>" the last descending one, "/+" the last least
// distance, "/-" the last greatest (within about one period). Only for
// letters in "lhvemjsunp" (other letters leave the default result: distance
// 1 AU, speeds 1e-7, sidereal offset 23.45); every body but the Moon is
// searched heliocentrically, and OpcionesCarta and DeltaCache are restored
// after. `dia` in: the start date; out: the day found (0 when none). False
// when no crossing was bracketed or the distance found is no extreme
// (FalloExtremo). EfemeridesAuxiliar is left at the last date tried. A code
// shorter than three characters throws std::out_of_range.
bool BuscarExtremo(double& dia, const std::string& codigo, TPosicion& p);

// Vertex abscissa of the parabola through (1, a), (0, b), (-1, c); 0 when the
// three are on a line.
double VerticeParabola(double a, double b, double c);

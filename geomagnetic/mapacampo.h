// Field maps: the entry ("STATS_Y.GHO"), the field grids with their contour
// lines and spherical-harmonic (Legendre) tables, the drawing of one map or
// four, and the daily-wave map.
//
// Harmonic index m of a map: 0 the daily level, 1..12 the daily harmonics,
// -1 and -2 the variation at the map's moment (-1 from the stations' own
// harmonics, -2 interpolated over the globe).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "geomagnetic/estacionescampo.h"

class Lienzo;
struct TDispositivo;

// ---- Field grids ------------------------------------------------------------------------------

// Rows -90..90, columns 0..360, all 0 when made.
class TRejillaCampo {
public:
    TRejillaCampo() : v_(181 * 361, 0.0f) {}
    float& operator()(int fila, int columna) { return v_[Indice(fila, columna)]; }
    float operator()(int fila, int columna) const { return v_[Indice(fila, columna)]; }

private:
    static std::size_t Indice(int fila, int columna);
    std::vector<float> v_;
};

std::unique_ptr<TRejillaCampo> ReservarRejillaCampo();
void LiberarRejillaCampo(std::unique_ptr<TRejillaCampo>& rejilla);

// Up to 20 ascending levels, each with a hue (degrees); entries 1..Cuenta.
struct TNivelesCampo {
    int Cuenta = 0;
    std::array<double, 21> Valor{}, Tono{};
};
// b levels lo + (hi - lo)(k - 0.5) / b with hues 240 + 180 (k - 1) / (b - 1).
TNivelesCampo NivelesCampo(double lo, double hi, int b);

struct TSegmentoNivel {
    double xa = 0, ya = 0, xb = 0, yb = 0;
    int Nivel = 0;
};
using TSegmentosTriangulo = std::array<TSegmentoNivel, 20>;

// The contour segments of one triangle (corners x, y, values z); returns how many.
int CortarTriangulo(const double x[3], const double y[3], const double z[3], const TNivelesCampo& niveles,
                    TSegmentosTriangulo& segmentos);
void TrazarTriangulo(Lienzo& lienzo, const TSegmentosTriangulo& segmentos, int cuenta, const TNivelesCampo& niveles,
                     double saturacion);
// Contours of rows -N..N and columns 0..K over the box, two triangles per cell.
void TrazarCurvasNivel(const TRejillaCampo& rejilla, int N, int K, const TNivelesCampo& niveles, int izquierda,
                       int arriba, int ancho, int alto, int pluma, double saturacion, bool progreso,
                       TDispositivo& dispositivo);

// The synthetic field of the option "inventar".
void InventarCampo(int K, int N, TRejillaCampo& rejilla);

// Cosine and sine coefficients of the term (n, m) of the signed field
// (amplitude, negated where the phase is 180). 0 and 0 for m > n or n > 48.
void CalcularCoeficienteLegendre(const TRejillaCampo& amplitud, const TRejillaCampo& fase, int K, int N, int n, int m,
                                 double& g, double& h);
// "legendre." + the first three characters of component + hour (two digits) of the day number.
std::string NombreTablaLegendre(const std::string& componente, double dia);
std::string TextoTablaLegendre(const TRejillaCampo& amplitud, const TRejillaCampo& fase, int N, int L, double X);
// Writes the table of the map just drawn (working folder) when the options hold "legendre".
void EscribirTablaLegendre(const TMapaCampo& m, const TRejillaCampo& amplitud, const TRejillaCampo& fase, double X);

// Averaging sums over the hourly tables, indexed by n and m (0..48).
struct TTablasLegendre {
    std::array<std::array<double, 49>, 49> SumaCos{}, SumaSen{}, Cuenta{};
    int Omitidas = 0;  // lines whose n or m lay beyond 48
};
std::unique_ptr<TTablasLegendre> ReservarTablasLegendre();
// Adds the lines of one table's text; lines with n or m of 49 or more, or
// negative, are skipped and counted.
void AcumularTextoTablaLegendre(TTablasLegendre& t, std::string_view texto);
// A missing file adds nothing.
void AcumularTablaLegendre(TTablasLegendre& t, const std::string& nombre);
std::string TextoMediaLegendre(const TTablasLegendre& t);
void EscribirMediaLegendre(const TTablasLegendre& t, const std::string& nombre);
// Averages "legendre." + letra + "00".."23" into "legendre." + letra + "tt";
// returns the number of lines skipped.
int PromediarTablasLegendre(char letra);

// ---- Selected harmonics and the instantaneous maps ----------------------------------------------

struct TSeleccionArmonicos {
    std::array<bool, 16> En{};
    int Menor = 256, Mayor = 0;
    std::string Texto;  // the expanded text
};
// From the active-harmonics text of the drawing.
void FijarArmonicosSeleccionados(TSeleccionArmonicos& s);
// Sum over the selected h = 1..12 of amplitude_h cos(h tau - phase_h) (degrees).
double SintetizarArmonicos(const TSeleccionArmonicos& s, const TArmonicosCampo& amplitud, const TArmonicosCampo& fase,
                           double tau);
double SintetizarEstacion(const TSeleccionArmonicos& s, const TEstacionCampo& e, double tau);
// Entry -1 of every station: the variation at the map's moment.
void ValorInstantaneoEstaciones(TMapaCampo& m, TSeleccionArmonicos& s);

// ---- Drawing ----------------------------------------------------------------------------------

// One map or four (option "unosolo") in the run's box.
void DibujarCamposArmonicos(TMapaCampo& m);
// One map of index m in the box.
void DibujarCampo(TMapaCampo& m, int indice, int izquierda, int arriba, int ancho, int alto);
// The box of a map: the width follows twice the height or the height half the width, then 2.5% margins.
void AjustarCajaCampo(int& x0, int& y0, int& W, int& H);
// The legend font: Arial 8, dark green on white, opaque.
void FijarFuenteLeyenda(Lienzo& l);
void DibujarReticulaCampo(Lienzo& l, int izquierda, int arriba, int ancho, int alto);
// "wavelets.ptc": per station with days a box of phases +- sizes of harmonics 1..3, and three axes.
void EscribirCajasOndas(const TMapaCampo& m);
// The contour levels of a map: 10 over the amplitudes lo..hi, or 11 over the
// phases 15..345 ("wlevels"); an instantaneous map with harmonic 1 selected
// uses 5..105 (2.5..52.5 for Z).
TNivelesCampo NivelesDeMapa(bool fase, const TSeleccionArmonicos& sel, int indice, const std::string& componente,
                            double lo, double hi);
// A station code in the case of its class (Anos / 4, at most 3).
std::string CodigoEnPasada(const std::string& codigo, int pasada);

// ---- Daily-wave map ---------------------------------------------------------------------------

// 49 half-hourly samples of the selected harmonics 1..12; returns 48 (intervals).
int CurvaDiariaEstacion(const TSeleccionArmonicos& s, const TArmonicosCampo& sumaCos, const TArmonicosCampo& sumaSen,
                        const TArmonicosCampo& cuenta, std::array<double, 49>& muestras);
// Hue of a sample (scale 20).
double TonoOnda(double v);
void DibujarOndaDiaria(TMapaCampo& m, const std::string& componente, const std::string& tabla, int izquierda,
                       int arriba, int ancho, int alto);

// ---- Entry ------------------------------------------------------------------------------------

// The run's options ("proximidad=", "riemann=", the mode, "finura=", "rango=",
// "Left=", "Right=") and the window heading; returns the mode: 's' field
// maps, 'c' tables only ("elcampo"), 'w' daily wave ("laonda").
char LeerOpcionesCampo(TMapaCampo& m, const std::string& proximidadNatal);
// The component letter of a text: its first character upper-cased when X, Y or Z, else Z.
char LetraComponenteCampo(const std::string& texto);
// The map date on the run's chart: Sun longitude, right ascension, declination, GST and time text.
void FijarFechaCampo(TMapaCampo& m, double dia);

void DibujarCampoGeomagnetico(const std::string& componente, const std::string& proximidad, int izquierda, double dia,
                              int arriba, int ancho, int alto, TDispositivo& dispositivo);

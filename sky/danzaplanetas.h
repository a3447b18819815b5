// The planetary dance: for a series of dates (the events of a cycle, a
// regular series or the dates of a data file) one point per date, placed by
// an X quantity (angle or abscissa) and a Y quantity (radius or ordinate)
// and coloured by a third; the points can be linked to the sample a fixed
// number of steps earlier, gathered into a density map and its 2-D
// spectrum, and the mean spacing of the events is reported as a period.
//
// Files of the working folder: the sheet "dance.mod" (or the one named by
// the option "danza="), the samples "__Dance.dat", the regular dates
// "zil.dan", the spectrum tables "waltz.fur" and the harmonic listing
// "dance.fur" (option "furwaltz").
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "astronomy/estadisticas.h"
#include "platform/lienzo.h"

struct TDispositivo;
class TTablaFourier2D;
struct TRejillaCompleja;

// ---- Settings and dates -----------------------------------------------------------------

// The label of the style line of the sheet.
inline constexpr const char* EtiquetaEstiloDanza = "Estilo UWr|-tbgzZ|r[+]";

// Cycles code after the defaults: "" -> "eG"; one letter -> letter + "G";
// one of "+-<>" -> "/" + it + "h"; "s" + "b" or "b" + "s" (s one of
// "+-<>") -> "/" + s + b. Longer codes are kept.
std::string NormalizarCodigoCiclos(std::string codigo);
// Style after the defaults: "" -> "U", then "b" added to one character and
// "r" to two (so "Ubr").
std::string NormalizarEstiloDanza(std::string estilo);
// The last date from answer 8 (trimmed): "+n" D1 + n days, "+an" D1 + n
// years of 365.2422 days, "-n" / "-an" the span ending at D1 (then d1
// moves back); otherwise a date (36600.0 when it is none). A lone sign is
// one unit.
double FechaFinalDanza(const std::string& respuesta, double& d1);

// A regular series "=date+step xcount": the date "d/m/a" or "d-m-a" (a
// time "h:m:s/" may go before it), the step in days (1 by default) and the
// count (10 by default, at least 2; a count past any integer is kept as
// asked, for the bound below to refuse). A date that is none, a step that is
// no number of days above 0 and a count that is no whole number are refused
// (ErrorLimite naming "Ciclos de", what is wrong and the form).
struct TSerieRegular {
    double Inicio = 0.0;
    double Paso = 1.0;
    long long Cuenta = 10;
};
TSerieRegular LeerSerieRegular(const std::string& codigo);
// The samples of the last whole run, one line each.
inline constexpr const char* ArchivoMuestrasDanza = "__Dance.dat";
// A series holds at most this many dates (about 13 MB of "zil.dan"; with
// three quantities sampled at each, about 7 s and 70 MB);
// past it the element is refused before "zil.dan" or "__Dance.dat" is
// written. A file of dates ("@") is bounded alike.
inline constexpr long long LimiteDanzaSerie = 600000;
// The refusal (Spanish, naming the sheet's "Ciclos de") of a series past
// the bound, or whose last date falls past the calendar; empty when within.
std::string RechazoSerieRegular(const TSerieRegular& s);
// The computed date modes (conjunctions, "cG" daily, orbital events) take at
// most this many positions: sample dates x the quantities computed at each
// (X, and Y and colour unless "T"); 500 000 days with two quantities take
// about 5 s and 32 MB. Past it the element is refused before anything is
// drawn or written.
inline constexpr long long LimiteDanzaPosiciones = 1000000;
// The sample dates a computed mode takes from D1 to D2: every day of "cG"
// (at most the loop's M = round((D2 - D1) 1.25 / |dt|)), M orbital events,
// and for conjunctions M or, where the search moves the pair (its pace,
// RitmoEventosDePar, under the current harmonic and the calculation
// coordinates: `helio`), three per turn of the pair's angle, whichever is
// fewer. A pair the search cannot move ("ss", "GG", harmonic 0) takes a date
// every dt: M. 0 for the series and file modes ("=", "@"), bounded by their
// own limits.
long long FechasCalculadasDanza(const std::string& codigo, double d1, double d2, double dt, bool helio = true);
// An orbital event ("/" + sign + body) is a search, which costs as much as
// this many positions besides the quantities computed at its date: the
// extremes of distance ("+", "-") sample the body's distance round each
// guess, the passages of latitude ("<", ">") step back and refine; the cost
// of each position depends on the body and, with `alta` (the page's
// "HyPrecc"), on the complete series. Other modes cost nothing besides their
// quantities.
int PesoBusquedaDanza(const std::string& codigo, bool alta = false);
// A conjunction of a pair that moves apart is a search too: each date it
// counts (three a turn of the pair, where one meeting is found) weighs this
// many positions besides its quantities, so that a run that finds a meeting
// at every date it counts (far from the present, where the series lose
// their hold) stays near 10 s. The sampling never takes more dates than
// FechasCalculadasDanza counted.
inline constexpr int PesoConjuncionDanza = 40;
// The records (lines, a blank one too) of the file of a file mode ("@name",
// a kind TipoArchivoDanza knows); 0 for another code or a file that cannot
// be read (its reading says why).
long long RegistrosArchivoDanza(const std::string& codigo);
// The refusal past LimiteDanzaPosiciones of dates x (quantities + the
// search's weight): naming the sheet's dates and "Mínimo dt", and saying so
// when the pair does not move apart; for the orbital events naming the dates
// and the search (and "HyPrecc" when the page turned it on: the searches'
// AltaPrecision), with the most dates these quantities allow. A file mode
// is refused past LimiteDanzaSerie records, naming the file and its records.
// Empty when within.
std::string RechazoFechasDanza(const std::string& codigo, double d1, double d2, double dt, int cantidades,
                               bool helio = true);

// The refusal of a computed mode that can give no date at all: an orbital
// search of a body it does not take ("/<e": the Earth has no passage of
// the ecliptic), or a span ("Ultima Fecha" as typed, `ultima`, against the
// first date) of no more than 0.4 dt, where the sampling computes no date;
// empty when it can give one. The series and file modes give their own
// dates and are not refused here.
std::string RechazoCicloSinFechasDanza(const std::string& codigo, const std::string& ultima, double d1, double d2,
                                       double dt);

// The lines of "zil.dan": year, month, day, hour, minute, second of each
// date, widths 5, 3, 3, 3, 3, 3.
std::string TextoFechasRegulares(const TSerieRegular& s);
// Writes them to `salida` (the temporary of "zil.dan") as they are made,
// under the progress window, and makes it whole on the disk without putting
// it in place; returns the text written. Throws std::runtime_error (Spanish)
// when it cannot be written, when the series is past the bound (nothing
// written) and when "Cancelar" stops it.
class EscritorArchivoSeguro;
std::string EscribirFechasRegulares(const TSerieRegular& s, EscritorArchivoSeguro& salida);

// ---- Input files --------------------------------------------------------------------------

// The daily sunspot file the dance reads (kind 3 below).
inline constexpr const char* ArchivoManchasDanza = "DAYSSNK.DAT";
// 1 "MAXMIN.TXT", 2 "AA_DAYS.TXT", 3 "DAYSSNK.DAT", 4 "ZIL.DAN" (case and
// accents folded), 0 any other.
int TipoArchivoDanza(const std::string& nombre);

// One record of a file kind from its line. `fecha` keeps the previous date
// when the line gives none (a blank year field of kinds 2 and 3, a blank
// line), and the value is then -2. Kind 0 reads nothing and returns false.
// A line that cannot be read throws std::runtime_error (Spanish message).
bool LeerMuestraDanza(int tipo, std::string_view linea, double& fecha, double& valor);

struct TMuestraDanza {
    double Fecha = 0.0;
    double Valor = -2.0;
};
// All records of a file's text (a last empty line after the final line
// break is no record). Kind 0 gives none.
// `avance`, when given, is called every few thousand lines with the part
// read so far (0..1); it may throw to stop the reading (a cancel).
std::vector<TMuestraDanza> LeerArchivoDanza(int tipo, std::string_view texto,
                                            const std::function<void(double)>& avance = {});

// ---- Links --------------------------------------------------------------------------------

inline constexpr int CapacidadEnlacesDanza = 4000;

// x - int(x / 2 pi) 2 pi brought into 0..2 pi; a value within 0.0005818 of
// 2 pi becomes slightly negative.
double Normalizar2Pi(double x);

struct TEntradaEnlace {
    int x = 0, y = 0;
    float Angulo = 0, Radio = 0;
    double Fecha = 0;
};

// The link history, newest first, and its counters.
struct TEnlacesDanza {
    std::vector<TEntradaEnlace> Historia = std::vector<TEntradaEnlace>(CapacidadEnlacesDanza);
    int n = 0;        // samples linked so far
    int Pares = 0;    // consecutive pairs
    double T = 0.0;   // sum of the date differences of the pairs
};
void IniciarEnlaces(TEnlacesDanza& e);

// ---- Density tables and spectrum ----------------------------------------------------------

inline constexpr int PicosDanza = 30;
struct TPicoDanza {
    int ky = 0, kx = 0;
    float Amplitud = 0, Fase = 0;
};
using TListaPicos = std::array<TPicoDanza, PicosDanza>;
// Takes the first place whose amplitude is smaller; the rest move down and
// the last is lost (an equal amplitude goes behind).
void InsertarPico(TListaPicos& lista, int ky, int kx, double amplitud, double fase);
// " %4d %3d %8.1f %7.1f" of an entry, cut to 36 characters.
std::string LineaPico(const TPicoDanza& p);

// Grid number and spectrum limits of a style and the X setting's number g.
struct TLimitesDanza {
    int n = 64;
    int Ky = 31, Kx = 63;
};
TLimitesDanza LimitesDanza(char marcador, int g);

// The cell tables: S sums of the values, K counts; row (Y) first.
struct TCeldasDanza {
    TTablaPares S, K;
    double Total = 0.0;
    void Limpiar();
    // Adds a sample of quantities X, Y (degrees) and value v to its cell.
    void Anadir(int n, double x, double y, double v);
};

// Cells of rows and columns 0..n-1 as the density map: each visited cell's
// mean replaces its sum; filled rectangles coloured by hue around the
// overall mean (row 0 at the bottom of the square at left, top, side).
void DibujarMapaDensidad(TCeldasDanza& c, int n, int izquierda, int arriba, int lado, Lienzo& lienzo);
// Hue of a mean v for the overall mean m and the smallest and largest means
// (90 at the mean, also when a ratio would be 0 / 0).
double TonoCeldaDanza(double v, double m, double menor, double mayor);

// Table to grid (visited cells first become round(100 S / K)) and back (K = 1, S = round(re / 100)).
void TablaARejilla(TCeldasDanza& c, int n, TRejillaCompleja& rejilla);
void RejillaATabla(const TRejillaCompleja& rejilla, int n, TCeldasDanza& c);
// The peaks of a transformed grid for ky = -Ky..Ky, kx = 0..Kx without (0, 0).
TListaPicos PicosDeRejilla(const TRejillaCompleja& rejilla, const TLimitesDanza& l);
// Circles of the spectrum and the peak list in the lower half of the box.
void DibujarEspectroDanza(const TRejillaCompleja& rejilla, const TLimitesDanza& l, int izquierda, int y0,
                          int ancho, int alto2, Lienzo& lienzo);

// The text of "dance.fur" from the amplitude table (ky first, -40..40; kx 0..40).
std::string TextoListadoFurDanza(const TTablaFourier2D& amplitudes);
// Analyses S over n x n cells and writes "dance.fur" in the working folder.
void EscribirListadoFurDanza(const TCeldasDanza& c, int n);

// ---- The element --------------------------------------------------------------------------

// What a drawing found (for the result texts and for callers).
struct TResultadoDanza {
    bool Dibujado = false;     // false on Cancel
    int Muestras = 0;          // samples inside the date range
    double D1 = 0, D2 = 0, Dt = 0;
    std::string Ciclos, Estilo, CodigoX, CodigoY, CodigoColor;
    int Enlace = 0;            // the link span |L|
    int g = 128;
    double Pendiente = 0;      // of the straight-line fit
    double PeriodoLineal = 0;  // 0 when the fit has no slope
    double IntervaloMedio = 0, Desviacion = 0;
    double PeriodoEnlaces = 0;  // T / p
    std::vector<std::string> TextosResultado;
    // Samples left out because the chart's theory gives no position of one
    // of their points (far from the present, the slow bodies' series give
    // no number), and those points' codes.
    int SinPosicion = 0;
    std::vector<std::string> CodigosSinPosicion;
    // Samples left out because a search of a passage of the ecliptic found
    // none within its reach.
    int BusquedasSinFecha = 0;
    // The notes under the figure (the theory of the searches, the samples
    // left out) or over it (no sample at all).
    std::vector<std::string> Notas;
};

// Multiplier of the dance's fonts and markers (the sheet's setting 10).
double& FactorLetras();

// The element of "ajusta" with "waltz": F2 cycles text, F3 style, F4 and F5
// the dates, F6 the minimum step (< 0 none); the box in pixels. The
// sampling runs under the progress window; its "Cancelar" stops it with
// std::runtime_error, leaving "__Dance.dat" and "zil.dan" of the last whole run.
TResultadoDanza DibujarDanzaPlanetas(const std::string& ciclos, const std::string& estilo,
                                     const std::string& primera, const std::string& ultima, double pasoMinimo,
                                     int izquierda, int arriba, int ancho, int alto, TDispositivo& d,
                                     bool pantalla);

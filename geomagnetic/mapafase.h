// Phase maps ("magneticw"): a grid of cells indexed by two angles (phases of
// bodies, time or the sunspot number) in which one harmonic of the daily
// variation of an observatory's field component is averaged.
//
// The map is described by the natal record's name: code (three characters), then
// up to "@" the component letter, the kind letter and options ("/W" wave mode,
// "/D" + letter yearly panels), then "@" and the letters of the horizontal and
// vertical angle. The day records come from Carpeta36f (code + "*.fur", else
// code + "*.gmf"); the sunspot table from "PkedSSN.ssn" (manchasanuales.h).
//
// All state of one call lives in one TMapaFase, made at the start and
// released at the end; only the files written survive. Result files, in the
// working folder: "MagneMWS.mwt", code + component part + "_" + angle letters
// + ".mwt" (a bare name), "MagneFit.txt" and "zodcorrb.zil"/"zodcorrc.zil".
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "geomagnetic/manchasanuales.h"
#include "geomagnetic/observatorios.h"

struct TDispositivo;
class TCarta;

inline constexpr int MaxColumnasFase = 128, MaxFilasFase = 100;
inline constexpr int MaxArmonicoFase = 6;

struct TCeldaFase {
    double Coseno = 0, Seno = 0;
    float Cuenta = 0;
};

// Columns 0..128 x rows 0..100; column NX and row NY hold the marginals.
// Every access is checked: an index outside the grid is a range error.
class TRejillaFase {
public:
    TRejillaFase() : celdas_((MaxColumnasFase + 1) * (MaxFilasFase + 1)) {}
    TCeldaFase& operator()(int columna, int fila);
    const TCeldaFase& operator()(int columna, int fila) const;
    void Vaciar();

private:
    std::vector<TCeldaFase> celdas_;
};

struct TFiltroDias {
    std::int32_t PrimeraFecha = 19000101, UltimaFecha = 20001231;  // yyyymmdd
    std::int32_t DiasSaltar = 0;
    std::int64_t UltimoIndice = 123456789;  // the last day read that may be accepted
    std::int64_t DiasVistos = 0, DiasAceptados = 0;
    std::int32_t PrimeraAceptada = -1, UltimaAceptada = 0;
};

struct TExtremos {
    int ColumnaMin = MaxColumnasFase, ColumnaMax = 0, FilaMin = MaxFilasFase, FilaMax = 0;
    void Ampliar(int columna, int fila);
};

// One straight-line fit of the row profile against the vertical coordinate.
struct TAjusteFase {
    bool Hecho = false;
    double Pendiente = 0, Intercepto = 0, R = 0;
    int N = 0;
};

// The wave tables of the wave mode: per column and component X, Y, Z a mean daily curve.
inline constexpr int PuntosOnda = 145;
struct TOndasFase {
    // [column][component 0..2][point]
    std::vector<std::array<std::array<double, PuntosOnda>, 3>> Curvas;
    std::vector<std::array<int, 3>> Cuentas;
    std::array<double, 3> Minimo{}, Maximo{}, Centro{};
};

struct TMapaFase {
    // What the name asks for.
    std::string Codigo;            // three characters
    std::string ParteComponente;   // component letter, kind letter, options (at most 64)
    std::string ParteAngulos;      // "@" and the two angle letters (at most 12)
    std::string Nombre;            // the name given to the map set-up ("magne", "WOLFF", "SSG")
    char Componente = 'x';
    int NumComponente = 1;         // 1..5 in "XYZUV"
    char ClaseValor = ' ';
    char LetraX = 'e', LetraY = 't', ModoX = 'z', ModoY = 't';
    double LimiteL = 0;            // lower limit of mode "L" (-45 for "SSG")
    double RitmoT = 9;             // "SSG": degrees a day of the "T" angle (360 / "rango_temporal=", 40 days)
    int NX = 64, NY = 100;
    int DerrameX = 1, DerrameY = 1;
    int Armonico = 1;
    // Shared values read at the start of the call.
    double Onda = 1, ArmonicoReal = 1, Edad = 0;

    std::array<TRejillaFase, 2 * MaxArmonicoFase + 1> Rejilla;  // harmonic i at index i + 6
    TRejillaFase& RejillaDe(int armonico);
    TExtremos ExtremosCasilla;
    std::int32_t FechaMinima = 30001231, FechaMaxima = 0;
    TFiltroDias Filtro;
    std::unique_ptr<TSerieAnual> SerieAnual;

    // Sunspot table and, per time row, the yearly mean K and its count G.
    TTablaManchas Manchas;
    bool ManchasPresentes = false;
    std::array<double, MaxFilasFase + 1> MediaManchasFila{};
    std::array<int, MaxFilasFase + 1> CuentaManchasFila{};

    // The day being read, the previous day and the day handed to the grids.
    TDiaArmonico Dia, DiaAnterior, Diferencia;
    bool DiaCompleto = false, AnteriorCompleto = false;
    // When the progress caption last showed a day (it is shown at most ten times a second).
    std::chrono::steady_clock::time_point UltimoRotulo{};
    // Days whose angle fell outside the bins of a linear axis: left out and counted; among them
    // those after the last time row (the rows are the years 1900 to 1899 + NY).
    int FueraDeRejilla = 0;
    int DespuesDeRejilla = 0;
    // Days that needed a sunspot number and had none (angle "R" or component
    // "R"): left out and counted, never binned as spotless.
    int DiasSinManchas = 0;

    std::string Etiqueta;                           // at most 180
    std::string TextoComponente, TextoNX, TextoNY;  // at most 64 each
    int AnnoInicial = 1900, AnnoFinal = 1999;
    bool ModoOndas = false, PanelesAnuales = false, Derivada = false, ArchivosGmf = false;
    char LetraPaneles = 'a';

    // Cells (celdasfase.cpp).
    std::array<bool, MaxColumnasFase + 1> ColumnaValida{};
    std::array<bool, MaxFilasFase + 1> FilaValida{};
    std::array<double, MaxFilasFase + 1> FraccionFila{};
    TExtremos Extension;
    double MinValor = 1e31, MaxValor = -1e31, MediaValor = 0;
    double MinMediaX = 1e31, MaxMediaX = -1e31, MediaMediaX = 0;
    double MinMediaY = 1e31, MaxMediaY = -1e31, MediaMediaY = 0;
    std::string TextoValores, TextoMediasX, TextoMediasY;
    TAjusteFase AjusteValidas, AjusteConDatos;

    // Sunspot sources and the daily sunspot listing (manchasfase.cpp).
    std::string TextoFuente;       // the sixth label line under the map (at most 64)
    // What the reading left out of the grids (days outside the rows, days without a sunspot
    // number), said on the picture; empty when nothing was left out.
    std::string TextoOmitidos;
    double DiaCarta = 0;           // the page chart's day number, origin of the "T" angle
    bool ListadoAbierto = false;
    std::string ListadoManchas;    // "ssnwaves.txt" as it grows
    double MinimoDiaListado = 999999;
    // Years of day records with no sunspot data: left out of the listing.
    std::vector<int> AnnosSinManchas;

    // Wave mode (ondasfase.cpp).
    std::unique_ptr<TOndasFase> Ondas;

    // Drawing target, when there is one.
    TDispositivo* Dispositivo = nullptr;

};

// ---- Name and set-up -----------------------------------------------------------

// The kind word of the label for a kind letter ("cos ", "fase", "mod ", "sin ",
// "... "); for "SSG" "Lat ", "CrL ", "cmd ", "... ".
std::string PalabraClase(char clase, bool grupos);
// The angle mode of a letter: 'L', 'R' ("R" or "r"), 't', else 'z'.
char ModoDeLetra(char letra);
// AnnoMinimoCiclo(c): the first year of solar cycle c.
int AnnoMinimoCiclo(int ciclo);

// Splits the name into code, component part and angle part and reads the
// option flags ("/W", "/D", "Derivative", "rango_temporal=", "anno_inicial=").
void DecodificarNombreMapa(TMapaFase& m, const std::string& especificacion);

// The angle part of the day-record road: empty or "@" alone becomes "@et",
// "@" and one letter gets "t" appended.
void CompletarAngulosDias(TMapaFase& m);

// The grids, the yearly table and the day filter from the age.
void PrepararTablasFase(TMapaFase& m);
// Letters, modes, sizes, spills, labels and the sunspot rows; `nombre` names the map.
void PrepararMapaFase(TMapaFase& m, const std::string& nombre);

// Bin of an angle value v among n bins in `modo` ('L', 'R', 't', 'z'; 1 otherwise).
int IndiceCasilla(const TMapaFase& m, double v, int n, char modo);
// Day number of 1900-01-01.
double DiaBase1900();
// The x (eje 'x') or y angle of a day.
double AnguloDelDia(const TMapaFase& m, char letra, bool ejeX, double dia, const TDiaArmonico& r);

// ---- Days --------------------------------------------------------------------------------

// One day-record line into d: date, Sun's longitude and angle, the three means
// and valid counts, the harmonic count and up to six harmonics; harmonic 0
// and U, V filled, the counts times 60. Harmonics not on the line keep what d
// held. False (d untouched) for a line that does not read so.
bool LeerLineaDiaFase(std::string_view linea, TDiaArmonico& d);
// Reads a line into m.Dia and does the day's steps: caption, date range,
// yearly table, completeness (n > 4319) and "Derivative"; m.Diferencia is the
// day the grids receive. `primeroDelArchivo`: the previous day counts as
// incomplete. False when the line does not read.
bool LeerDiaFase(TMapaFase& m, std::string_view linea, bool primeroDelArchivo);
void AgregarDiaAnual(TMapaFase& m, const TDiaArmonico& d);
// Adds the day to the 13 grids with spill and wrap.
void AcumularDiaFase(TMapaFase& m, const TDiaArmonico& d);

// ---- Cells, result files and fits (celdasfase.cpp) --------------------------------------

// Marginals, validity, cell means, the result files, the values by kind, the
// ranges and the two line fits.
void CalcularCeldasFase(TMapaFase& m);
// The result file name code + component part + "_" + letters + ".mwt", a bare
// name of at most 24 characters.
std::string NombreResultadoFase(const TMapaFase& m);
// Per-column fits against the vertical coordinate: "zodcorr" + letra + ".zil"
// and the scatter plot of slope against intercept ('b') or r ('c') in the box.
// The caller leaves the width of MargenRotulosZodiacal free left of the box for
// the value labels. A plot with no fitted column says why inside its frame.
inline constexpr const char* MargenRotulosZodiacal = "   0.99 ";
void TablaCorrelacionZodiacal(TMapaFase& m, int izquierda, int ancho, int arriba, int alto, char letra);

// ---- Sunspot sources and the daily listing (manchasfase.cpp) ---------------------------

// Decimal year and packed date (yyyymmdd plus the fraction of the day) of a day number.
void AnnoDecimal(double dia, double& anno, double& fechaEmpaquetada);

// One month of "montssn.txt".
struct TMesManchas {
    int Anno = 0, Mes = 0;
    double Valor = 0;
};
// The months of the text: lines that do not read, years before 1749 and
// months outside 1-12 are skipped.
std::vector<TMesManchas> LeerMesesManchas(std::string_view texto);
// The refusal of a map whose "armonico=" has no grid (outside
// -MaxArmonicoFase..MaxArmonicoFase): MensajeLimite or MensajeMinimo with the
// value typed; empty when the harmonic is allowed. The entry and every
// source check it (thrown as ErrorLimite) before they read or write anything.
std::string RechazoArmonicoFase(const TMapaFase& m);

// The "SSN"/"WOL" source: spreads each month of `archivo` over the path of the
// chosen bodies; writes "plnssn.txt" and "mthssnws.txt" (streamed, under the
// progress window; "Cancelar" keeps the old files). A missing file adds
// nothing. Throws the refusal of RechazoArmonicoFase (ErrorLimite) before reading.
void ExpandirManchasMensuales(TMapaFase& m, const std::string& archivo);

// One group of a "grp" file: the block was read; `Ajustado` when it has a fit.
struct TGrupoManchas {
    std::string Titulo;
    bool Ajustado = false;
    double FechaMedia = 0;          // mean of the observation day numbers
    int Observaciones = 0;
    double RitmoLatitud = 0, Latitud = 0, RitmoCarrington = 0, MeridianoCentral = 0;
};
// The blocks of one group file, up to a line beginning with ">" or the first
// block that does not read.
std::vector<TGrupoManchas> LeerBloquesGrupos(std::string_view texto);
// The "SSG" source over every file of the working folder matching `patron`.
void LeerGruposManchas(TMapaFase& m, const std::string& patron);
// Adds the groups of one file; returns the blocks read (for the label line).
struct TCuentaGrupos {
    int Leidos = 0, Usados = 0;
    double Primera = 1e31, Ultima = -1e31;
};
void AgregarGruposManchas(TMapaFase& m, const std::vector<TGrupoManchas>& grupos, TCuentaGrupos& cuenta);

// "ssnwaves.txt": each day's harmonic against the day's sunspot number.
void AbrirListadoManchasDiarias(TMapaFase& m);
void EscribirManchaDiaria(TMapaFase& m, const TDiaArmonico& d);
void CerrarListadoManchasDiarias(TMapaFase& m);

// ---- Drawing (dibujomapafase.cpp) ----------------------------------------------------------

inline constexpr double MarcaSinDatos = 999999;  // values of 999998 or more are missing
// "Estación  " + code + the observatory position.
std::string EtiquetaEstacion(const std::string& codigo);
// The header line saying what the map's margins hold (the column means on top, the row means at
// the right) and the range each is coloured on, and the one saying how many of the rows shown
// stand blank for want of data and, for a year map drawn from its first row with data, which of
// the grid's years are drawn ("" when there is nothing to say).
std::string NotaMargenesMapaFase(const TMapaFase& m);
std::string NotaFilasVaciasMapaFase(const TMapaFase& m);
// The words beside the set-up's bare figures: on the first axis line what the axis lines' letters,
// counts and spills are (a year map's NY the grid's years), on the second
// what the three numbers of the range lines under it are, and beside the last range line what the row
// fits' a, b, r and n are. Each is "" when the header has none of the lines it keys.
std::string ClaveEjeMapaFase(const TMapaFase& m);
std::string ClaveRangosMapaFase(const TMapaFase& m);
std::string ClaveAjustesMapaFase(const TMapaFase& m);
// One line of the harmonic table of the column profile.
struct TTerminoPerfil {
    int K = 0;
    double Amplitud = 0, Fase = 0;
};
// Harmonics 0..min(NX div 2, 12) of the column profile over NX columns. With
// every column present, the discrete series; with columns missing, a least-
// squares fit over the present columns only (a zero fill would halve the mean
// and make up a first harmonic), as many harmonics as the present columns
// determine (k < NX / 2, 2k + 1 <= present columns), and none when not even
// the mean is determined. `nota` (may be null) says which: empty for the
// full series, else "ajuste MC: p de n columnas" or "sin armónicos: p de n columnas".
std::vector<TTerminoPerfil> ArmonicosPerfil(const std::vector<double>& perfil, int nx, std::string* nota = nullptr);
// The map resampled on 128 x 128 points and transformed forward; the result
// holds the complex coefficients [ky row][kx column] (negative wave numbers wrap).
struct TRejillaCompleja;
void EspectroDelMapa(const TMapaFase& m, TRejillaCompleja& rejilla);
// Whether the term kx/ky is excluded from the spectrum panel.
bool TerminoExcluido(const std::string& parteAngulos, int kx, int ky);
void DibujarMapaFase(TMapaFase& m, int x, int y, int ancho, int alto);
// The 8 x 8 brush pattern of a grey: `oscuro` 0 white .. 1 black, as a share of dots set.
std::array<std::uint8_t, 8> PatronGris(double oscuro);

// ---- Wave mode and yearly panels (ondasfase.cpp) ----------------------------------------------

void PrepararOndas(TMapaFase& m);
void LiberarOndas(TMapaFase& m);
void AcumularOndasDia(TMapaFase& m, const TDiaArmonico& d);
void EscribirOndas(TMapaFase& m);
void DibujarOndas(TMapaFase& m, int x, int y, int ancho, int alto);

// The tick step of a range v and the number of lines.
double PasoDeEscala(double v, int& lineas);
void DibujarPanelesAnuales(TMapaFase& m, char letra, int x, int y, int ancho, int alto);
// One panel; minimo/maximo are the shared range (in and out).
void DibujarPanelMagnetico(int primerArmonico, int ultimoArmonico, int componente, int altoPanel, int anchoPanel,
                           int arriba, int izquierda, TDispositivo& dispositivo, double& minimo, double& maximo,
                           bool reiniciar, const std::array<double, EntradasSerieAnual + 1>& abscisas,
                           const TSerieAnual& serie, const std::string& textoEje, const std::string& titulo);

// ---- Entry --------------------------------------------------------------------------------

// The line under the map's set-up saying which days the reading left out of the grids and why
// ("Omitidos: ..."), empty when none was.
std::string TextoDiasOmitidos(const TMapaFase& m);
void DibujarMapaArmonicoGeofisico(const std::string& especificacion, const std::string& fechaTexto,
                                  const std::string& cuerpo, TDispositivo& dispositivo, int x, int y, int ancho,
                                  int alto, int columnas, TCarta& carta);

// Sunspot groups: yearly files of daily group observations ("g" + year +
// ".txt", one observation a line in fixed columns) are read for a time window;
// every observation is kept with the longitudes of the Earth ("t"), the solar
// rotation point ("E") and eleven bodies at its moment, each group is followed
// from day to day in its history, the square roots of the areas are summed by
// 15-degree sector against the bodies and against a pair of bodies, and the
// drift of every group in latitude, Carrington longitude and central-meridian
// distance is fitted and written to the log "GRP" + yy + yy + ".zil".
//
// Columns of a line (from 1): year 1-4, month 5-6, day with its fraction
// 7-12, group number 13-20, group kind 21 and 22, type 23-24, three areas
// 25-29, 30-34, 35-39 (the last is the core), whole-group area 40-44,
// distance from the disk centre 46-50 (disk radii), position angle 52-56,
// Carrington longitude 58-62, latitude 64-68, central-meridian distance 70-74
// (degrees). A line shorter than 72 characters (trimmed) is skipped.
//
// All state of a run lives in one TEstadoGrupos; nothing survives a run.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundations/registronatal.h"

struct TDispositivo;
class TEfemerides;

// One observation of a group.
struct TObservacionGrupo {
    std::uint8_t Marca1 = 0, Marca2 = 0;  // set by the disk plot
    double Dia = 0;                       // day number
    std::int32_t Grupo = 0;
    std::int32_t Area1 = 0, Area2 = 0, Area3 = 0;  // columns 25-29, 30-34, 35-39 (core)
    std::int32_t Area = 0;                          // columns 40-44, or the area mode's
    float Distancia = 0, AnguloPosicion = 0, LongitudCarrington = 0, Latitud = 0, DistanciaMeridiano = 0;
    float LongitudTierra = 0;  // "t" at the observation
    float LongitudMancha = 0;  // Normalizar360("t" + central-meridian distance)
    float LongitudE = 0;       // "E" at the observation
    float LongitudReferencia = 0;
    char LetraReferencia = 'G';
    char Tipo1 = ' ', Tipo2 = ' ';  // columns 21 and 22
    std::string TipoGrupo;          // columns 23-24
    std::string FechaTexto;         // columns 1-8, blanks as "0"
};

inline constexpr int MaxObservacionesHistoria = 20;
inline constexpr int HistoriasPorPagina = 10;
inline constexpr int MaxPaginasHistorias = 10000;
inline constexpr int MaxHistorias = HistoriasPorPagina * MaxPaginasHistorias;

// The history of one group.
struct THistoriaGrupo {
    std::uint8_t Envuelta = 0;  // Carrington longitude jumped by more than 90 degrees
    std::int32_t N = 0;
    std::int32_t Nacimiento = 0, Muerte = 0;
    std::int32_t AreaMayor = 0, AreaMenor = 0;
    float AreaMedia = 0;
    std::string Clave;  // 9
    std::vector<TObservacionGrupo> Obs;  // Obs[i - 1] is observation i, at most 20
    const TObservacionGrupo& O(int i) const { return Obs[std::size_t(i - 1)]; }
};

// The store of histories: pages of 10, allocated when first needed, at most
// 100,000 histories numbered from 1.
struct THistorias {
    std::vector<std::unique_ptr<std::array<THistoriaGrupo, HistoriasPorPagina>>> Paginas;
    int Cuenta = 0;
    int PaginasEnUso = 0;
    std::unordered_map<std::string, int> Ultima;  // key -> newest history with it
};

// A grid of counts over an x and a y range (columns 0..97, rows 0..86).
struct TRejillaGrupos {
    double XMenor = 0, XMayor = 1, YMenor = 0, YMayor = 1;
    std::array<std::array<std::int32_t, 87>, 98> Celdas{};  // [column][row]
};

inline constexpr int NumCuerposSector = 11;
inline constexpr const char* CuerposSector = "hvtmjsunpGE";
inline constexpr int NumSectores = 25;  // 15 degrees each; sector 24 holds only 360 exactly
inline constexpr int CapacidadBuffer = 400;

struct TCeldaSector {
    double Suma = 0;  // sum of square roots of areas; the mean after CalcularEscalasGrupos
    double Cuenta = 0;
};

// Everything a run gathers and the plots read.
struct TEstadoGrupos {
    // Settings taken from the natal record.
    TRegistroNatal Registro;
    std::string Pareja = "js";  // first two body letters of the name
    char Clase = '\0';          // first character of the place field ('\0' when empty)
    char ModoArea = '\0';       // second character: 'c' synthetic cycle, 'f' constant 100
    std::string Lugar;          // the whole place field
    double Span = 0;            // S: days of the window after the chart's day

    TEfemerides* Carta = nullptr;
    TDispositivo* Dispositivo = nullptr;
    int Izquierda = 0, Arriba = 0, Ancho = 0, Alto = 0;

    // Observation buffer: entries 1..Cuenta in reading order, entry 0 a copy
    // of entry 1 a day earlier.
    std::array<TObservacionGrupo, CapacidadBuffer + 1> Buffer{};
    int Cuenta = 0;
    std::vector<int> OrdenArea;  // buffer indexes 1..Cuenta, smallest area first

    THistorias Historias;
    std::set<std::string> SinHistoria;  // keys of groups that found no room

    std::array<std::array<TCeldaSector, NumSectores>, NumCuerposSector + 1> Sectores{};  // [body 1..11][sector]
    std::array<std::array<TCeldaSector, NumSectores>, NumSectores> Parejas{};           // [a][b]

    TRejillaGrupos Movimiento, Deriva, Inclinacion;

    double SelloMenor = 1e35, SelloMayor = -1e35;
    double DiaMenor = 1e35, DiaMayor = -1e35;
    std::string TextoInicio = "sin datos", TextoFin = "sin datos";
    std::string NombreRegistro;  // the log file

    // Statistics of CalcularEscalasGrupos.
    double SectorMenor = 1e35, SectorMayor = -1e35, SectorMedia = 0, SectorDesvio = 1;
    double RangoInferior = 0, RangoSuperior = 0;  // M - 2s, M + 2s
    double ParejaMenor = 1e35, ParejaMayor = -1e35;

    // Counts of the log.
    int Contados = 0, Contabilizados = 0, Analizados = 0;
};

// ---- Reading ---------------------------------------------------------------------

// One line into an observation (positions and longitudes left 0) and its date
// stamp; false when the trimmed line is shorter than 72 characters. Blanks
// in columns 5-8 read as "0".
bool LeerLineaGrupo(std::string_view linea, TObservacionGrupo& o, double& sello);
// The area the mode gives an observation of day D ('c' the synthetic cycle,
// 'f' 100, else the file's).
std::int32_t AreaSegunModo(char modo, double dia, std::int32_t areaArchivo);
// Sector (0..24) of a longitude against a body's: trunc(Normalizar360(l - p) * 24 / 360).
int SectorDe(double longitud, double cuerpo);
// Sectors of a spot longitude against the two pair letters, at the chart.
void SectoresDePareja(TEfemerides& carta, const std::string& pareja, double longitudMancha, int& a, int& b);

// Reads the lines of one yearly file's text (the chart's day T, the span S of
// the state). Returns false when a line after T + S ended the reading.
bool LeerTextoGrupos(TEstadoGrupos& e, std::string_view texto);
// Reads one yearly file of the working folder; a missing file is skipped.
// Throws std::runtime_error when it exists and cannot be read.
void LeerArchivoGrupos(TEstadoGrupos& e, const std::string& nombre);
// Years Y0 (the chart's local year) to Y0 + 1 + trunc(S / 365.25), with the
// progress window; sets the log name.
void LeerAnosGrupos(TEstadoGrupos& e, const std::string& prefijo, const std::string& extension);
// The log name for the first and last year: "GRP" + yy + yy + ".zil".
std::string NombreRegistroGrupos(int y0, int yn);

// ---- Histories -------------------------------------------------------------------

void IniciarHistorias(THistorias& h);
void LiberarHistorias(THistorias& h);
// False (page and slot 1) when no history has the key.
bool BuscarHistoriaGrupo(const THistorias& h, const std::string& clave, int& pagina, int& ranura);
// Adds an empty history with the key; false (nothing added) once 100,000 exist.
bool CrearHistoriaGrupo(THistorias& h, const std::string& clave, int& pagina, int& ranura);
// Appends a copy while the history holds fewer than 20 observations.
void AnadirObservacion(const TObservacionGrupo& o, THistoriaGrupo& historia);
THistoriaGrupo& HistoriaGrupo(THistorias& h, int numero);
const THistoriaGrupo& HistoriaGrupo(const THistorias& h, int numero);
THistoriaGrupo& HistoriaEn(THistorias& h, int pagina, int ranura);
// Largest, smallest and mean area, birth and death marks and the wrap flag,
// for the run's smallest and largest day numbers.
void ResumirHistoria(THistoriaGrupo& historia, double diaMenor, double diaMayor);

// ---- Tables, fits and grids -------------------------------------------------------

void IniciarTablasGrupos(TEstadoGrupos& e);

// Result of a polynomial fit of one group.
struct TAjusteGrupo {
    double Total = 0;          // n x mean fitted residual
    double MayorExcluido = 0;  // largest residual among the excluded observations
    double MayorAjustado = 0;  // largest residual among the fitted ones
    double Medio = 0;          // polynomial at half the span
    int Grado = 0;
    std::array<double, 3> Coef{};  // constant first
    int Excluido = 0;          // AjustarSinPeorPunto: the observation left out
};
// `cantidad`: "car" Carrington longitude, "cmd" central-meridian distance,
// anything else latitude; x is the day less that of observation 1.
TAjusteGrupo AjustarPolinomioGrupo(const std::bitset<256>& excluidos, const THistoriaGrupo& g, int n, int grado,
                                   const std::string& cantidad);
// The fit with one observation left out whose excluded residual is largest.
TAjusteGrupo AjustarSinPeorPunto(const THistoriaGrupo& g, int n, int grado, const std::string& cantidad);

void IniciarRejilla(TRejillaGrupos& r, double yMenor, double yMayor, double xMenor, double xMayor);
void EstamparRejilla(TRejillaGrupos& r, double y, double x, double peso);
// The grid as text: ">" and 85 rows (CR LF after each line).
std::string VolcarRejilla(const TRejillaGrupos& r);

// The log text (also counts and stamps the grids of the state).
std::string TextoRegistroGrupos(TEstadoGrupos& e);
void EscribirRegistroGrupos(TEstadoGrupos& e, const std::string& nombre);
// Writes the log, then the means and display ranges of both tables.
void CalcularEscalasGrupos(TEstadoGrupos& e);

// ---- Entry -------------------------------------------------------------------------

// The span S in days from the age: a date typed into the age field (its text
// `textoEdad`, with two or three "-" or "/") counts the days from the chart's
// date to it; any other age value is taken as days.
double SpanDeEdad(const std::string& textoEdad, double edad, double diaCarta);

// Settings of the natal record: pair letters, analysis kind, area mode.
void TomarAjustesGrupos(TEstadoGrupos& e, const TRegistroNatal& r);
// Reads, logs and draws: the whole run for an element's box. The chart is put
// back to its moment at the end.
void AnalizarGruposManchas(TDispositivo& dispositivo, const TRegistroNatal& registro, TEfemerides& carta,
                           int izquierda, int arriba, int ancho, int alto, double span);
// The same without drawing; the state stays for the caller (tests, plots).
void PrepararGruposManchas(TEstadoGrupos& e, const TRegistroNatal& registro, TEfemerides& carta, double span);

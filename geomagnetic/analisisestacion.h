// Single-station analysis of the geomagnetic toolkit and the toolkit's entry.
//
// The entry ("ajusta" "soho" with ".GHO" in its parameter text) picks the
// station inventory ("STATS.GHO"), the field maps ("STATS_Y.GHO") or the
// analysis of one station: the hourly values of one field component are read
// year by year from the station year files (code + year + ".GHO", WDC hourly
// records of 120 columns, working folder), every day is referred to the hour
// angle of a chosen body and to the longitude of a second point, the daily
// harmonics are listed (code + "_" + component + ".foo", "zil360.fou"), or,
// under "QRXSpecial", every valid hour is exported to "QRXWDC.txt".
//
// Parameter text, fields separated by "^": 1 tool, 2-3 start date and time,
// 4-5 end date and time, 6 "passes|degree", 7 station text (its first three
// characters are the code; "<L>" takes it from the natal place), 8 unused,
// 9-10 integer plot settings, 11 flags ("!", "!!", "e...").
//
// All run state lives in one TAnalisisEstacion made at the entry and released
// on every way out; only the files written survive a run.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "astronomy/carta.h"
#include "signal/serie.h"

class EscritorTexto;
struct TDispositivo;

// The seven component letters; index 1..7 in this order.
inline constexpr const char* LetrasComponentes = "XYZHDIF";
inline constexpr int ComponenteX = 1, ComponenteY = 2, ComponenteH = 4, ComponenteD = 5, ComponenteI = 6;
// Index 1..7 of a letter (exact case), 0 for any other character.
int IndiceComponente(char letra);
// A component's axis title, its letter and unit: "X (nT)", the angles D and I
// in degrees ("D (grados)"); empty for an index outside 1..7.
std::string TituloEjeComponente(int componente);

// The toolkit's "gho" folder texts (the subfolder "gho" of the working
// folder), set while a toolkit call runs and empty otherwise.
extern std::filesystem::path CarpetaGhoEntrada;
extern std::filesystem::path CarpetaGhoSalida;
void CrearCarpetasGho();
void LiberarCarpetasGho();

// ---- Day table ---------------------------------------------------------------------------

struct TBloqueComponente {
    std::uint8_t Presente = 0;
    float Valores[25] = {};          // hours 1..24 (00-01 UT first), then the daily mean
    std::uint8_t Validos[25] = {};   // 1 valid, 0 missing
    double Media = 0, PesoMedia = 0;  // filled by FijarMediaDiaria
};

struct TDiaEstacion {
    double Dia = 0;                // 0 h UT
    double LongitudSegundo = 0;    // ecliptic longitude of the second point at 0 h
    double AscensionRecta = 0;     // of the body, degrees
    double Declinacion = 0;
    double TiempoSidereo = 0;      // local sidereal angle at the station, degrees
    double AscensionSol = 0, DeclinacionSol = 0;  // only with field 11 beginning "e"
    std::array<TBloqueComponente, 8> Bloques{};   // [1..7] in "XYZHDIF" order
    std::uint8_t ConDatos = 0;
};

// Per-component accumulators (allocated only for the listed components).
struct TAcumuladoComponente {
    static constexpr int LadoMapa = 362;  // row and column indices 0..361
    std::vector<double> SumasFase = std::vector<double>(361), PesosFase = std::vector<double>(361);
    std::vector<double> Mapa = std::vector<double>(LadoMapa * LadoMapa);
    std::vector<double> PesosMapa = std::vector<double>(LadoMapa * LadoMapa);
    // Five-day bins of the run's period: entry k is the bin of day numbers
    // 5 (PrimerBinCincoDias + k) to 5 (PrimerBinCincoDias + k) + 5.
    std::vector<double> CincoDias, PesosCincoDias;
    // The baseline's lowest and highest bin (absolute bin numbers); none while
    // the lowest is above the highest.
    long long BinBajoBase = 1, BinAltoBase = 0;
    double& CeldaMapa(int fila, int columna) { return Mapa[std::size_t(fila) * LadoMapa + std::size_t(columna)]; }
    double& PesoMapa(int fila, int columna) { return PesosMapa[std::size_t(fila) * LadoMapa + std::size_t(columna)]; }
};

inline constexpr int ArmonicosDia = 13;  // harmonics 0..12
inline constexpr int BinsLongitud = 361;  // 0..360

struct TAnalisisEstacion {
    TAnalisisEstacion();
    ~TAnalisisEstacion();
    TAnalisisEstacion(const TAnalisisEstacion&) = delete;
    TAnalisisEstacion& operator=(const TAnalisisEstacion&) = delete;

    // Texts of the run.
    std::string Codigo;          // three characters, no separators
    std::string TextoEstacion;   // field 7, at most 79 characters
    std::string TextoCuerpo;     // the command's second field
    std::string Selector;        // the local-magnetic selector
    std::string NombreNatal, LugarNatal;
    std::string Componentes;     // the component list, letters of "XYZHDIF"
    char Componente = 'Z';       // the selector's component character, upper-cased
    std::string ArchivoCoeficientes;
    std::string Banderas;        // field 11 with a blank appended

    // Period and the year being loaded.
    double Inicio = 0, Fin = 0;
    int Ano = 0;
    double DiaEnero = 0, DiaEneroSiguiente = 0;

    double Latitud = 0, Longitud = 0;          // station, north and east positive
    double LatitudCarta = 0, LongitudCarta = 0;  // of the chart handed to the entry

    int Pasadas = 0;             // field 6 sub-field 1
    int AjusteSerie1 = 0, AjusteSerie2 = 1;  // fields 9 and 10

    // Options.
    bool PulsoNegativo = false;
    int HighFlower = 0;
    std::string PrefijoFoo;
    double F90 = 90;
    int CompX = 1, CompY = 4, Suavizar24H = 0;
    int GFFT = 128, XFFT = 128, YFFT = 12;
    int Y360 = 36;
    bool Exportar = false;       // "QRXSpecial"
    bool FastFour = false;
    int FastPol = 3;
    bool Mediar = false, Redondo = false, Seccion = false;
    std::vector<std::string> NotasOpciones;  // values changed to keep the run sound

    // Boxes.
    int Izquierda = 0, Arriba = 0, Ancho = 0, Alto = 0;
    int AltoPrincipal = 0;
    int SeccionArriba = 0, SeccionAlto = 0;  // 0 high: no section box

    // Day table [month 1..12][slot 1..32] (index 0 unused).
    std::vector<std::array<TDiaEstacion, 33>> Dias = std::vector<std::array<TDiaEstacion, 33>>(13);
    TDiaEstacion& DiaTabla(int mes, int dia) { return Dias[std::size_t(mes)][std::size_t(dia)]; }

    // Export.
    std::unique_ptr<EscritorTexto> Exportacion;

    // Daily harmonic listing.
    double TablaCos[ArmonicosDia][24] = {}, TablaSen[ArmonicosDia][24] = {};
    std::vector<std::array<double, ArmonicosDia>> A, B, W;  // 361 bins each
    std::array<double, ArmonicosDia> SumaC{}, SumaS{}, DiaC{}, DiaS{};
    int DiasCompletos = 0;
    std::unique_ptr<EscritorTexto> Listado;
    std::string NombreListado;

    // Samples binned by hour angle.
    int MuestrasDia = 360, MuestrasHora = 15;
    std::array<std::unique_ptr<TAcumuladoComponente>, 8> Acumulados;
    long long MuestrasValidas = 0;
    std::array<double, 8> SumaMedias{}, PesoMedias{};
    double PrimerDia = 1e31, UltimoDia = -1e31;
    long long PrimerBinCincoDias = 0;
    long long DiasSinMediana = 0;
    long long LineasSaltadas = 0;  // year-file lines that are no record of the station (damaged, other code)  // days left out of the phase bins: outside the baseline
    std::vector<double> Valores, Pesos, Angulos1, Angulos2, AngulosSol, CorreccionSol, CurvaSol;

    // The plotter's series and settings; KernActual points here during the run.
    std::unique_ptr<TSerie> Serie;
    std::unique_ptr<TCKern> Kern;
    TCKern* KernAnterior = nullptr;
    std::vector<double> RejillaComun;

    double MediaDeclinacion = 720, MediaInclinacion = 720;  // 720: not computed
    std::string PrefijoTitulo;
    std::string CodigoLapso;   // "y" + the years of data, for the day-spectrum file names
    double MapaMaximo = -1e31, MapaMinimo = 1e31;  // of the prepared map, for the surface colours

    TCarta Carta;  // positions of the body and the second point
    TDispositivo* Dispositivo = nullptr;
    double FactorTexto = 1.0;
    bool Preparado = false;
};

// ---- Hooks filled by the tools that draw -------------------------------------------------

// The field maps ("STATS_Y.GHO"): natal name, place, box, device and the map's day number.
using TGanchoCampoGeomagnetico = std::function<void(const std::string& nombre, const std::string& lugar, int izquierda,
                                                    int arriba, int ancho, int alto, TDispositivo& dispositivo,
                                                    double dia)>;
TGanchoCampoGeomagnetico& GanchoCampoGeomagnetico();
// The stored five-day medians of the station (read unless "mediar").
std::function<void(TAnalisisEstacion&)>& GanchoMedianasEstacion();
// The station page, for the component index given.
std::function<void(TAnalisisEstacion&, int)>& GanchoPaginaEstacion();

// ---- Entry and loading ---------------------------------------------------------------------

// The toolkit's entry. `carta` lends its day number (default start) and
// `latitud`, `longitud` (station position when the observatory list lacks the
// code); `factorTexto` is the page's text size factor. Errors reach the caller
// as exceptions with a Spanish message; the run state is released first.
void AnalizarDatosGeomagneticos(const std::string& subOrden, const std::string& textoCuerpo,
                                const std::string& parametros, const std::string& nombreNatal,
                                const std::string& lugarNatal, int izquierda, int arriba, int ancho, int alto,
                                TEfemerides& carta, double oblicuidad, double latitud, double longitud,
                                double sidereo1, double sidereo2, TDispositivo& dispositivo,
                                const std::string& selector, double factorTexto = 1.0);

// Steps 2-7 of the analysis: the component list, fields 2-11, the code.
void LeerParametrosEstacion(TAnalisisEstacion& r, const std::string& parametros, double diaCarta);
// A station code reduced to at most three characters without separators.
std::string CodigoEstacionSeguro(const std::string& codigo);

// The first and last year of the station's year files (code + four digits +
// ".GHO", any letter case) in the working folder; false when there are none.
bool AnosArchivosEstacion(const std::string& codigo, int& primero, int& ultimo);
// The period cut to the years those files hold, so that a run without an end
// date (age x 365 days) or with a far one reads and probes no year beyond
// them; a period that holds no file is cut to its start.
void AcotarPeriodoEstacion(TAnalisisEstacion& r);

void CargarAnoEstacion(const std::string& archivo, TAnalisisEstacion& r);
void LimpiarTablaDias(TAnalisisEstacion& r);
void LeerArchivoAnualEstacion(const std::string& archivo, TAnalisisEstacion& r);
// The same on the file's text; `anio` the loaded year, `codigo` columns 1-3.
void LeerTextoAnualEstacion(std::string_view texto, const std::string& codigo, int anio, TAnalisisEstacion& r);
// One year-file line as the loader takes it: false when skipped.
bool LineaAnualValida(std::string_view linea, const std::string& codigo, int anio, int& mes, int& dia, char& letra);
void LeerRegistroHorarioEstacion(std::string_view registro, char letra, float valores[25], std::uint8_t validos[25]);
void DerivarComponenteHorizontal(std::array<TBloqueComponente, 8>& bloques, int componente);
void FijarMediaDiaria(int componente, std::array<TBloqueComponente, 8>& bloques);
bool BuscarPosicionEstacion(const std::string& codigo, TAnalisisEstacion& r);
void FijarPosicionEstacion(const std::string& codigo, TAnalisisEstacion& r);
void FijarCajasDibujo(TAnalisisEstacion& r);
// Days in a month by the loader's rule (February 29 when the year divides by 4).
int DiasMesEstacion(int anio, int mes);

// ---- Options, export and harmonic analysis -------------------------------------------------

void PrepararAnalisisEstacion(TAnalisisEstacion& r);
void LiberarAnalisisEstacion(TAnalisisEstacion& r);
void AbrirExportacionQRX(TAnalisisEstacion& r);
void EscribirExportacionQRX(TAnalisisEstacion& r, int componente);
void CerrarExportacionQRX(TAnalisisEstacion& r);
void AbrirListadoArmonicos(TAnalisisEstacion& r, int n = 24);
// One day (24 hourly values): listed and binned by the second point's longitude
// when all 24 hours are valid; returns whether the day was used.
bool AnalizarDiaArmonicos(TAnalisisEstacion& r, int anio, int mes, int dia, const std::uint8_t validos[25],
                          const float valores[25], double longitudSegundo, double anguloHorario0);
void CerrarListadoArmonicos(TAnalisisEstacion& r, int n = 24);
void AnalizarFastFour(TAnalisisEstacion& r, int n = 24);

// ---- Samples binned by hour angle ----------------------------------------------------------

void AcumularFasesAno(char componente, const std::string& textoCuerpo, TAnalisisEstacion& r);
void AcumularMedianasAno(int componente, TAnalisisEstacion& r);
void ExpandirHorasMuestras(const float valores[25], const std::uint8_t validos[25], std::vector<double>& muestras,
                           std::vector<double>& pesos, const TAnalisisEstacion& r);
void SintetizarCurvaSolar(std::vector<double>& curva, int n);
void InterpolarAngulosHorarios(std::vector<double>& salida, double ascension, double cambioAscension,
                               double sidereo, double cambioSidereo, int n);
void InterpolarLongitudes(std::vector<double>& salida, double longitud, double cambio, int n);
void AcumularMuestrasFase(const std::vector<double>& valores, const std::vector<double>& pesos,
                          const std::vector<double>& angulos1, int componente, int n,
                          const std::vector<double>& angulos2, TAnalisisEstacion& r);
void AcumularMuestrasCincoDias(const std::vector<double>& valores, const std::vector<double>& pesos,
                               const std::vector<double>& tiempos, int componente, int n, TAnalisisEstacion& r);
// Index into the five-day arrays of a day number; -1 outside them.
long long IndiceCincoDias(const TAnalisisEstacion& r, double dia);

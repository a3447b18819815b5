// Weather-station series: the readings of automatic stations (one line every
// few minutes) kept by year and month for one variable, and the plots that
// set them against chart quantities of the reading's moment: the phase map
// (with its two-dimensional Fourier table "bifour.zil"), the period folding
// "twister", the day map "helice", the radiation curves "radiac" and the
// synthesis of a map from "bifour.zil" ("synthe").
//
// Everything lives for one "wheat" command; the page's option text chooses
// the plot and its switches. The chart quantities come from the third shared
// chart (EfemeridesAuxiliar), whose place the station sets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TDispositivo;
class TEfemerides;

// One stored reading.
struct TLecturaMeteo {
    double Dia = 0;       // day number of UT (clock time less the station correction)
    float Valor = 0;
    std::uint8_t Marca = 0;
    std::int8_t DiaMes = 0, Hora = 0, Minuto = 0;
};

constexpr int kPrimerAnoMeteo = 88;   // two-digit years, 2000 is 100
constexpr int kAnosMeteo = 13;        // 88..100
constexpr int kLecturasMesMeteo = 1600;

// A month's block: readings 1..Cuenta live in Lecturas[0..Cuenta-1].
struct TMesMeteo {
    int Cuenta = 0;
    std::vector<TLecturaMeteo> Lecturas;
};

struct TRejillasMeteo;    // the plot grids (meteomapas.cpp, meteodias.cpp)

struct TEstadoMeteo {
    TEstadoMeteo();
    ~TEstadoMeteo();
    std::vector<TMesMeteo> Meses;  // 13 x 12; see Mes()
    TMesMeteo& Mes(int ano, int mes) { return Meses[std::size_t((ano - kPrimerAnoMeteo) * 12 + mes - 1)]; }
    const TMesMeteo& Mes(int ano, int mes) const {
        return Meses[std::size_t((ano - kPrimerAnoMeteo) * 12 + mes - 1)];
    }

    int Estacion = 0;                  // 0..3
    int AnoInferior = 88, AnoSuperior = 88;
    int AnoMenor = 100;                // smallest year stored
    long Leidas = 0;                   // readings stored
    bool Corregido = false;            // a station time correction was applied
    double Primera = 1e31, Ultima = -1e31;  // reading dates over all files
    int Listado = 1;                   // number of the last listing written
    std::string Variable = "tleCe";    // at least five characters
    std::string Archivo;               // the current file name

    TDispositivo* Dispositivo = nullptr;
    int Izquierda = 0, Arriba = 0, Ancho = 0, Alto = 0;

    std::unique_ptr<TRejillasMeteo> Rejillas;
};

// The name of a variable letter ("nosesabe" for a letter not in the table).
std::string NombreVariableMeteo(char letra);

// Sets both year bounds from a path ("88", "89", "90", "1998", "1999", "2000",
// "2001", the last match winning; 88 when none).
void AnoDeNombreArchivo(const std::string& ruta, TEstadoMeteo& e);

// The station index of a path (upper-cased): "AMPO" 1, "BOTA" 2, "SUER" 3, else 0.
int EstacionDeRuta(const std::string& ruta);

struct TEstacionMeteo {
    double Latitud, Longitud, Huso;  // longitude east positive; UT = clock + Huso
    int Submuestras;                 // n: the default map spreads a reading over 2n + 1 moments
    double FactorRadiacion;
};
const TEstacionMeteo& DatosEstacionMeteo(int indice);

// Puts the station's place into the third shared chart (when it exists) and
// returns n; `pico` gets the peak of the synthetic radiation (900).
int FijarEstacionMeteo(int indice, double& pico);

// The value of the variable on one line, as the reader takes it; false when
// a needed field does not convert. "?" draws a random number.
bool ValorLineaMeteo(char letra, std::string_view linea, double& valor);

// Fills the month buffers from the text of one file (the path names the
// station and the "88V" exception). Throws std::out_of_range for a year
// that passes the bounds but lies outside 88..100 (what was stored stays).
void LeerTextoMeteo(char letra, const std::string& ruta, std::string_view texto, TEstadoMeteo& e);
// As LeerTextoMeteo for a file; throws std::runtime_error when unreadable.
void LeerArchivoMeteo(char letra, const std::string& ruta, TEstadoMeteo& e);

// First (segunda false) or second difference at reading c (from 1) of a month.
bool DerivadaMeteo(const TEstadoMeteo& e, bool segunda, int ano, int mes, int c, double& valor);

// The value of reading c of a month by the value mode (character 4 of the
// variable text); false when the mode asks for a difference that does not exist.
bool ValorModoMeteo(const TEstadoMeteo& e, int ano, int mes, int c, double& valor);

// Sun's altitude in degrees at the chart's moment and place.
double AlturaSolMeteo(TEfemerides& carta);

// The four flags: the first call clears the grids, Acum adds the buffers,
// Show draws, Nomo releases.
void DibujarMeteo(bool zero, bool acum, bool show, bool nomo, TEstadoMeteo& e);
// The head of every listing: the four flag lines.
std::string CabeceraFlagsMeteo(bool zero, bool acum, bool show, bool nomo);

// The whole "wheat" command (without "fern").
void AnalizarMeteo(const std::string& variable, const std::string& archivo, TDispositivo& d, int izquierda,
                   int arriba, int ancho, int alto);

// ---- Phase map and period folding ----------------------------------------------------------

// Amplitude and phase (degrees 0..360) of frequency b along the second
// index and c along the first of an n x n grid (row-major, v[d * n + e]).
void CoeficienteFourier2D(const std::vector<double>& v, int n, int b, int c, double& amplitud, double& fase);
// The same over the grid's cosines tabulated once (fast for many pairs).
class TablaFourier2D {
public:
    TablaFourier2D(const std::vector<double>& v, int n);
    void Coeficiente(int b, int c, double& amplitud, double& fase) const;

private:
    int n_;
    std::vector<double> v_, cos_, sin_;
};

void AjustarArmonico(int k, const double* v, int n, double& amplitud, double& fase);
void RellenarHuecosCirculares(double* v, double* cuenta, int n);
// The values a weather map's Fourier table is taken over: a cell without readings (`llenas` false)
// takes the mean of the cells with readings, so that the holes do not enter the transform as a
// pattern of zeros (which would scale the centre term by the filled share and print the holes'
// shape over every wave). Returns how many cells were filled so: none when no cell has readings
// (the values are left as they are).
int LlenarHuecosConMedia(std::vector<double>& valores, const std::vector<bool>& llenas);

// The trial periods of "twister" from the age value.
void PeriodosTorsion(double edad, double& pmin, double& pmax);

void DibujarMapaMeteo(bool zero, bool acum, bool show, bool nomo, TEstadoMeteo& e);
void DibujarTorsionMeteo(bool zero, bool acum, bool show, bool nomo, TEstadoMeteo& e);

// The amplitude text of the Fourier table ("   .  " below 0.5, else "%6.1f").
std::string TextoAmplitudMeteo(double a);
double TonoAmplitudMeteo(double a);

// ---- Day maps, radiation curves, synthesis ----------------------------------------------

void DibujarHeliceMeteo(bool zero, bool acum, bool show, bool nomo, TEstadoMeteo& e);
void DibujarRadiacionMeteo(bool zero, bool acum, bool show, bool nomo, TEstadoMeteo& e);

struct TEscalaRadiacion {
    double Escala;
    const char* Etiqueta;
    int Paso;
};
// The scale of a letter; a letter without one takes the scale of "r".
const TEscalaRadiacion& EscalaRadiacionMeteo(char letra);

struct TTerminoBifour {
    int A = 0, B = 0;
    double Amplitud = 0, Fase = 0;
};
// Reads "bifour.zil" text: the two title lines and the terms (lines that do
// not hold four numbers are skipped).
void LeerBifour(std::string_view texto, std::string& titulo1, std::string& titulo2, std::vector<TTerminoBifour>& t);
// The "truesynth" passes over the terms; returns the kept ones and the last
// threshold. More than 690 kept throws std::out_of_range.
std::vector<TTerminoBifour> SeleccionarTerminosBifour(const std::vector<TTerminoBifour>& t, double umbral,
                                                      int pasadas, double& umbralFinal);
// "synthe truesynth": the map rebuilt from the strongest terms of
// "bifour.zil" after round("ondaarm=") selection passes. The passes settle
// after a few hundred at most (each keeps no more terms than the one
// before, and the first at most 690), so more than LimiteBifourPasadas are
// refused with
// std::runtime_error; passes past the settling point are skipped, as they
// would repeat it. The progress window's "Cancelar" stops the run
// (std::runtime_error) before the map is drawn.
inline constexpr int LimiteBifourPasadas = 1000;
void SintetizarBifour(TDispositivo& d, int izquierda, int arriba, int ancho, int alto);
void DibujarEspectroBifour(const std::string& archivo, TDispositivo& d, int izquierda, int arriba, int ancho,
                           int alto);
void TrazarMarcaEspectro(TDispositivo& d, int tipo, int x1, int y1, int x2, int y2);

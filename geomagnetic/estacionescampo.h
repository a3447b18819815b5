// Field maps: the station table and the files that fill it.
//
// A field map shows, over the whole Earth, how the daily variation of one
// magnetic component behaves around one date of the year. Its raw material is
// the station list "stats_y.gmo" (written by the station inventory) and, per
// observatory, the daily harmonic listing code + "_" + component + ".foo" of
// the single-station analysis, found in the "gho" folder (or, when not there, in the working
// folder, where that analysis writes them). Only the days whose
// Sun longitude lies in a window around the map's Sun longitude count, in any
// year. The mean harmonics per station are cached as tables
// "wdc" + Sun longitude (three digits) + ".tb" + component, reused by any
// later map whose Sun longitude lies within 10 degrees, and listed as natal
// text in "wdc" + component + ".zil".
//
// Every reader of these files also works on a string (Leer...Texto).
// Indices into the fixed tables are tested: stations 1..239, harmonic entries
// -1..12, months 1..12; an index out of range throws std::out_of_range with a
// Spanish message, and a file that cannot be read or written throws
// std::runtime_error; the map's page element catches both.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "astronomy/carta.h"
#include "foundations/vectores.h"

class EscritorTexto;
struct TDispositivo;

inline constexpr int MaxEstacionesCampo = 239;
inline constexpr int PrimerArmonicoCampo = -1;  // entry -1: the instantaneous maps
inline constexpr int UltimoArmonicoCampo = 12;  // 0 the daily level, 1..12 the daily harmonics

// Per-harmonic singles, entries -1..12.
class TArmonicosCampo {
public:
    float& operator[](int h) { return v_[Indice(h)]; }
    float operator[](int h) const { return v_[Indice(h)]; }
    void Limpiar() { v_.fill(0.0f); }

private:
    static std::size_t Indice(int h);
    std::array<float, 14> v_{};
};

// One observatory of the table.
struct TEstacionCampo {
    float Latitud = 0, Longitud = 0;  // geographic, degrees, as the list gives them
    // In the geomagnetic frame, kept in double: the maps place stations by them.
    double LatitudGeomagnetica = 0;
    double LongitudGeomagnetica = 0;  // 0..360
    TVector3 Vector;                  // unit vector of (Latitud, Longitud)
    TVector3 VectorGeomagnetico;      // the same direction in the geomagnetic frame
    float Marca = 0;                  // sector interpolation: station already summed
    float Distancia = 0;              // to the current interpolation point
    float Media = 0, Desviacion = 0;  // daily level over the days read
    float MediaSalto = 0, DesviacionSalto = 0;  // its change from one day line to the next
    float PesoVecinos = 0;            // weight of the neighbours when this station is left out
    int Dias = 0;                     // day lines read from the station's file
    int PrimerAno = 0;                // first year marked "D" in the list (0 when none)
    int Anos = 0;                     // size class source: year marks, or days / 20 from a table
    std::uint8_t Leida = 0;           // a harmonic file of this station was found
    std::string Codigo;               // at most 3 characters
    TArmonicosCampo SumaCos, SumaSen, Cuenta;  // per harmonic: sums of a cos(phase), a sin(phase), days
};

// The run state of one field-map call. The entry fills the date, the Sun,
// the options and the texts; the readers below fill the station table.
struct TMapaCampo {
    TMapaCampo();
    ~TMapaCampo();
    TMapaCampo(const TMapaCampo&) = delete;
    TMapaCampo& operator=(const TMapaCampo&) = delete;

    std::string Componente = "Z";  // the component text; one letter "X", "Y" or "Z" while drawing
    int Izquierda = 0, Arriba = 0, Ancho = 0, Alto = 0;  // the element's box, pixels
    TDispositivo* Dispositivo = nullptr;
    double Fecha = 0;  // the map's day number (UT)
    int Tipo = 1;      // 1 geographic, 2 geomagnetic

    // Trace of the interpolations, open only with the option "traza".
    std::unique_ptr<EscritorTexto> Traza;
    std::string NombreTraza;

    // Stations 1..Cuenta (slots up to 239).
    std::vector<TEstacionCampo> Estaciones = std::vector<TEstacionCampo>(MaxEstacionesCampo);
    int Cuenta = 0;
    TEstacionCampo& Estacion(int i);
    const TEstacionCampo& Estacion(int i) const;

    std::array<float, 12> Meses{};  // Sun longitude on the first of each month
    float Mes(int mes) const;       // mes 1..12

    double Lambda = 0;  // ecliptic longitude of the Sun at the map date
    double AscensionRecta = 0, Declinacion = 0;  // of the Sun, degrees
    double TiempoSidereo = 0;  // Greenwich, hours
    std::string TextoHora;
    // The window of Sun longitudes around Lambda: [VentanaIzquierda, VentanaDerecha],
    // stored as -Left and Right.
    double VentanaIzquierda = -10, VentanaDerecha = 10;
    std::string EncabezadoVentana;

    std::string Proximidad = "s";  // proximity rule, at most 6 characters
    double Riemann = 2;            // latitude factor R
    double Rango = 60;             // range of the kernel "s", degrees
    int Finura = 9;                // grid resolution N
    std::string NombreTabla;
    std::string Descripcion;       // of the last interpolation, at most 64 characters
    std::string CodigosUsados;     // codes of the last interpolation, each + "-", at most 255

    // The chart whose Sun gives the exact window test; the run's own when none is lent.
    TEfemerides* Carta = nullptr;
    TEfemerides& CartaSol();

private:
    std::unique_ptr<TCarta> cartaPropia_;
};

// Opens the trace as `nombre` in the working folder (an open one is closed first).
void AbrirTrazaCampo(TMapaCampo& m, const std::string& nombre);
// Closes the trace, when open; std::runtime_error when it could not be written.
void CerrarTrazaCampo(TMapaCampo& m);

// The month table (January .. December).
void FijarLongitudesMes(TMapaCampo& m);

// The geometry of a station from its latitude and longitude: both vectors
// (the geomagnetic frame has its pole at 78.5 N, 69 W) and the geomagnetic
// latitude and longitude.
void FijarGeometriaEstacion(TEstacionCampo& e);

// The station list (working folder), replacing the table. Each line: up to 3
// characters of code, latitude, longitude, then the year marks " <...>"
// (first mark the year 1900). PrimerAno = 1898 + the position of the first
// "D" in the text after the longitude; Anos = the non-blank characters from
// its second to its next-to-last position. Blank lines and lines without two
// numbers are skipped. A missing file: std::runtime_error.
void LeerEstacionesCampo(TMapaCampo& m, const std::string& archivo);
void LeerTextoEstacionesCampo(TMapaCampo& m, std::string_view texto);

// The first station whose code begins `texto`; false when none.
bool BuscarEstacionCampo(const TMapaCampo& m, std::string_view texto, int& indice);

// The folder of the harmonic files ("gho" under the working folder).
std::filesystem::path CarpetaArmonicosCampo();
// Every "???_" + letra + ".foo" of that folder, numbered in the order found.
void LeerArmonicosComponente(TMapaCampo& m, char letra);
// One harmonic file: its station (by the first three characters of the
// name) is marked read and, when the file exists, its days are summed.
void LeerArmonicosEstacion(TMapaCampo& m, int numero, const std::string& nombre);
// The days of a harmonic listing's text into station `e`: level statistics
// over every day line, sums of the days inside the window.
void LeerTextoArmonicosEstacion(TMapaCampo& m, TEstacionCampo& e, std::string_view texto,
                                const std::string& rotulo = {});

// Mean and deviation from a count, a sum and a sum of squares (0 and 0 for a count below 0.01).
void MediaYDesviacion(double cuenta, double suma, double cuadrados, double& media, double& desviacion);

// The table name of a Sun longitude: "wdc" + round(lambda), three digits, + ".tb" + letra.
std::string NombreTablaArmonicos(double lambda, char letra);
// Fills the harmonic sums of the component: from the table `nombreTabla` or
// the nearest one within 10 degrees (the name then becomes that table's),
// else from the harmonic files, writing the table and, with `listado`, the
// listing "wdc" + letra + ".zil".
void PrepararArmonicosComponente(TMapaCampo& m, std::string& nombreTabla, char letra, bool listado);
// `nombre` itself when it exists, else the table of the component nearest to
// lambda closer than `tolerancia` (the name becomes it); false when none.
bool BuscarTablaCercana(char letra, std::string& nombre, double tolerancia, double lambda);
// The signed distance (-180..180] of a table's Sun longitude (characters 4
// to 7 of its name) from lambda; true when closer than `tolerancia`. A name
// without a number there: false and 180.
bool DistanciaTabla(const std::string& nombre, double tolerancia, double lambda, double& distancia);

// The table of mean harmonics: one line per station with days.
std::string TextoTablaArmonicos(const TMapaCampo& m);
void EscribirTablaArmonicos(const TMapaCampo& m, const std::string& nombre);
// Reads a table into slots 1..lines; the fields a table does not hold keep
// what the slots held.
void LeerTablaArmonicos(TMapaCampo& m, const std::string& nombre);
void LeerTextoTablaArmonicos(TMapaCampo& m, std::string_view texto);

// The station listing as natal-data text: stations without file and without
// years, stations pending ("pendiente") and stations read ("procesado").
std::string TextoEstacionesZil(const TMapaCampo& m);
void EscribirEstacionesZil(const TMapaCampo& m, const std::string& nombre);

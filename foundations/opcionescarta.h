// The chart-option record and the shared option state beside it.
//
// A TOpcionesCarta says how a chart is measured: heliocentric or geocentric,
// in which coordinates, tropical or sidereal, and whether a direction method
// shifts the positions. `OpcionesCarta` is the current state every point
// evaluation takes by default; the three copies serve special uses. Records
// are plain values: copy, change the copy, pass it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Coordinate modes of TOpcionesCarta::Modo.
enum : std::uint8_t {
    ModoGeomagnetico = 0,
    ModoAscensionRecta = 1,
    ModoEcliptica = 2,
    ModoHorizontal = 3,
    ModoDomal = 4,
};

// Daily rate of the right-ascension shift, degrees per unit of Desplazamiento.
inline constexpr double TasaDesplazamientoPorDefecto = 0.9856473320990838;
inline constexpr double OblicuidadPorDefecto = 23.439;

struct TOpcionesCarta {
    std::uint8_t Helio = 0;                // heliocentric positions
    std::uint8_t Modo = ModoEcliptica;     // 0 geomagnetic, 1 RA, 2 ecliptic, 3 horizontal, 4 domal
    std::uint8_t Sideral = 0;              // subtract the sidereal offset from ecliptic longitudes
    std::uint8_t DesplazarAR = 0;          // lower the RA by Desplazamiento x Tasa
    std::uint8_t DesplazarDivisiones = 0;  // raise the longitude by Desplazamiento x 360 / Divisiones
    std::uint8_t ProyectarCasas = 0;       // carry the RA-shifted point back through the houses
    double Divisiones = 12.0;
    double Desplazamiento = 0.0;
    double Tasa = TasaDesplazamientoPorDefecto;
    double LatitudCarta = 0.0;     // degrees, filled by the direction set-up
    double SideralCarta = 0.0;     // local sidereal angle, degrees
    double AscendenteCarta = 0.0;  // first cusp, degrees
    double Oblicuidad = OblicuidadPorDefecto;

    bool operator==(const TOpcionesCarta&) const = default;
};

// The default record (geocentric, ecliptic, tropical, no shifts).
TOpcionesCarta OpcionesCartaPorDefecto();

// The current option state and its shared copies. The copies are filled at
// start-up (IniciarMemoria): OpcionesHelio with Helio = 1 is chosen by the
// point-code prefix "H:", OpcionesAlternas by any other one-letter prefix,
// OpcionesCargadas is taken by the page after loading each chart.
extern TOpcionesCarta OpcionesCarta;
extern TOpcionesCarta OpcionesCargadas;
extern TOpcionesCarta OpcionesHelio;
extern TOpcionesCarta OpcionesAlternas;

// Sets OpcionesCarta to the defaults and fills the three copies from it
// (OpcionesHelio.Helio = 1).
void FijarOpcionesPorDefecto();

// Shared values read beside the option record.
extern double ArmonicoActual;       // current harmonic H (1.0)
extern double Subarmonico;          // sub-harmonic W (1.0)
extern bool SubarmonicoUsado;       // the page replaced "@" or "/@" by W (false)
extern double CicloProfecciones;    // divisions of the profection cycle (12.0)
extern double EdadDirecciones;      // age in years (or arc) for directions (0.0)
extern int EstiloProgresion;        // 0..4 (3)
extern std::uint8_t SistemaCasas;         // as the house button cycles it (0)
extern std::uint8_t SistemaCasasVigente;  // read by the house routines (0)

// House-system names by code 0..10; the house button shows the first four letters.
inline constexpr int NumSistemasCasas = 11;
extern const std::array<const char*, NumSistemasCasas> NombresSistemasCasas;

// Sets the shared values of this header to their start values.
void FijarValoresOpcionesIniciales();

// Short readable prefix of a record: "H:", then "AR:" / "CI:" / "DM:" for
// modes 1 / 3 / 4, "*:" sidereal, "p:" RA shift, "f<n>:" division offset
// (n = Divisiones rounded half to even), "z:" house projection. The default
// record gives "". Written for headings only; nothing parses it back.
std::string PrefijoDeOpciones(const TOpcionesCarta& r);

// "(G" or "(H" by OpcionesCarta.Helio, "q" when OpcionesCarta.Modo is 1, ")".
std::string EtiquetaModo();

// Sets a yes/no byte flag from a word of the page language: the empty word
// toggles; "SI"/"NO" (case and accents folded) set 1/0; other words leave it.
void LeerSiNo(const std::string& palabra, std::uint8_t& bandera);

// Page keyword "A.R.": empty toggles Modo between 1 and 2 (1 gives 2, any
// other gives 1), "SI" sets 1, "NO" sets 2, other words leave it; then
// Sideral is cleared unless Modo is 1.
void LeerSiNoOpcion(const std::string& palabra, TOpcionesCarta& r);

// Page keyword "ejes": the folded word beginning "ECL" gives mode 2, "AR" or
// "ECU" 1, "DOM" 4, "ACI" or "AZI" 3; any other word leaves Modo. Then
// Sideral is cleared unless Modo is 2.
void LeerModoCoordenadas(const std::string& palabra, TOpcionesCarta& r);

// Harmonic positions and sums for the chart painter: positions multiplied by
// the harmonic (or mapped by the drekkana and dwadasamsa divisions), the
// shared tables that the data block and the glyph rings read, the harmonic
// vector sum of a set of longitudes with its heliocentric and geocentric
// variants, the totals listing "holo.zil", the painter's length scale and its
// list of occupied radial bands, and the two label lists of the glyph rings.
//
// Longitudes in degrees. A longitude of -1 marks an absent point or a free slot.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

// The painter's record of one point of a ring, as far as these steps read it.
struct TPosicionItem {
    std::string Codigo;    // point code
    double Longitud = 0.0;
    double Latitud = 0.0;
};

inline constexpr int MaxPosicionesItems = 4573;
inline constexpr int MaxLongitudesExtra = 12;
inline constexpr int MaxListaEquatorial = 1024;
inline constexpr int MaxBandasOcupadas = 20;

// ---- Shared tables ---------------------------------------------------------------------------

// One slot per character of CuerposPatron ("lehvmjsunptGac"); -1 when absent.
extern std::array<double, 14> PosicionesArmonicas;

// Longitudes (single precision) and 4-character codes of the sum point set,
// slots 0..Cuenta-1 in use, the rest -1.
struct TListaPosiciones {
    int Cuenta = 0;
    std::array<float, MaxPosicionesItems> Longitudes;
    std::array<std::string, MaxPosicionesItems> Codigos;
};
extern TListaPosiciones ListaPosiciones;

// Number of longitudes used by the last vector sum.
extern int CuentaSuma;

// Right ascensions and declinations (degrees) of the sum point set of the
// last totals listing, entries 0..Cuenta-1.
struct TListaEquatorial {
    int Cuenta = 0;
    std::array<double, MaxListaEquatorial> Ascension{};
    std::array<double, MaxListaEquatorial> Declinacion{};
};
extern TListaEquatorial ListaEquatorial;

// Horizontal resolution / 96 of the figure being drawn (1.0 at start).
extern double EscalaPintor;

struct TBandaRadial {
    double Exterior = 0.0;
    double Interior = 0.0;
};
extern std::array<TBandaRadial, MaxBandasOcupadas> BandasOcupadas;
extern int NumBandasOcupadas;

// The four mark sizes of the page keyword "marcas".
extern std::array<double, 4> TamanosMarca;

// Ring state of the painter: the kind letter and two counters of the ring
// being drawn.
struct TEstadoAnillos {
    char Tipo = ' ';
    int Contador1 = 0;
    int Contador2 = 0;
};
extern TEstadoAnillos EstadoAnillos;

// ---- Multiplied positions ----------------------------------------------------------------------

// Drekkana mapping: decan k (1..36) of the longitude goes to the sign of the
// drekkana table, the position in the decan scaled by 3.
double Drekkana(double longitud);
// Dwadasamsa mapping: each 2.5-degree part, scaled by 12, moved on by its
// sign and part number.
double Dwadasamsa(double longitud);

// Multiplies the longitudes of the items and the extra longitudes in place by
// x (reduced to 0..360), or maps them by the drekkana (x = 3) or dwadasamsa
// (x = 12) when the wheel design asks for it; x = 1 changes nothing. Fills
// PosicionesArmonicas, and appends the items of the sum point set
// (DominiosArmonicos) to ListaPosiciones, emptied first with `reiniciar`.
// More than 4573 items or 12 extra longitudes are refused (nothing is done);
// entries past the list's 4573 slots are dropped. False in either case.
bool MultiplicarPosiciones(bool reiniciar, std::span<TPosicionItem> items, double x, std::span<double> extras);

// ---- Vector sums ----------------------------------------------------------------------------

// Adds the vector of length L at angle alfa to (amplitud, fase); angles in degrees.
void SumarVector(double& amplitud, double& fase, double alfa, double L);

// Mean of the unit vectors at x times each longitude other than -1: amplitude
// 0..1 and phase 0..360; both 0 for no longitude. Sets CuentaSuma.
void SumarVectoresArmonicos(std::span<const float> longitudes, double x, double& amplitud, double& fase);

// The sum above, then by the words of TextoGuante: with "HELIO" or "GEO" the
// component along the Earth's direction (the Sun's opposite when the Earth
// is absent) of the sum without Sun, Earth and Moon, with the Moon added back
// unless "GEO" (needs the Moon "l" and the Sun "e" or the Earth "t" among the
// codes); otherwise "neg" turns the phase by 180 and "qad" squares the
// amplitude with phase 0.
void SumaVectorialArmonica(std::span<const float> longitudes, std::span<const std::string> codigos, double x,
                           double& amplitud, double& fase);

// ---- Totals listing ------------------------------------------------------------------------

inline constexpr const char* ArchivoTotales = "holo.zil";

// Rewrites the listing in the working folder: per item of the sum point set
// its body name, sign text, longitude, cosine and sine, then "TOTAL" with
// their sums; fills ListaEquatorial with their equatorial positions under
// `oblicuidad` (degrees). The shared obliquity is left as it was. Entries past
// 1024 are left out of the list. False when the file could not be written or
// entries were left out.
bool ListarTotales(const std::string& archivo, std::span<const TPosicionItem> items, double oblicuidad);

// ---- Lengths and bands -------------------------------------------------------------------------

double EscalarRadio(double largo);
int EscalarRadioEntero(double largo);
void VaciarCajas();
// Appends a band; ignored when 20 are held.
void ReservarCaja(double exterior, double interior);
// Shrinks the radii of two labels at positions a and b so that neither takes
// more than 0.335 of the distance between them (scaled by EscalaPintor);
// resets TamanosMarca to 1, 3, 5, 3 first.
void AjustarRadios(double a, double b, double& radio1, double& radio2);
TEstadoAnillos LeerEstadoAnillos();

// DivisionesCirculo when the name is "CycleLen", else the value.
double ValorCiclo(const std::string& nombre, double valor);

// The codes joined into one text of at most 255 characters, leaving out
// codes that begin with "/" or "*".
std::string UnirNombresItems(std::span<const TPosicionItem> items);

// ---- Label lists ------------------------------------------------------------------------------

inline constexpr std::size_t LargoNombreLista = 61;
extern std::array<std::string, 72> NombresGenios;
extern bool NombresGeniosCargados;
extern std::array<std::string, 12> NombresDoce;
extern bool NombresDoceCargados;

// "A1".."A72", replaced by the first 72 lines of "genios.txt" (working folder)
// without their first three characters; once per run.
void CargarNombresGenios();
// "PS1".."PS12", replaced by the first 12 lines of "tazu.mod", trimmed; once per run.
void CargarNombresDoce();

// The station inventory ("STATS.GHO"): which observatories exist, for which
// years hourly data are known, which are converted and analysed. It reads
// the observatory list "gmostat.txt" and the holdings catalogue
// "wdchour3.txt", looks at the toolkit folders, writes "r2002.gmo",
// "stats_" + mode + ".gmo" and "wdc.noh", draws a polar station map with an
// inventory table below the element's box and writes the patch file
// "estereo.ptc" (station columns of yearly boxes on a graticule).
//
// Holdings catalogue "wdchour3.txt": blocks of a heading line holding the
// code as "(ABC)", optional empty lines, lines starting with a year, and an
// empty line that ends the block; a line holding "--" ends the catalogue.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "geomagnetic/escritorptc.h"

struct TDispositivo;
class Lienzo;

inline constexpr int MaxEstacionesInventario = 500;
// Year characters run from 1900: character k (1..) is the year 1899 + k. An
// inventory spans at least 1900-2000 and grows to the last year it marks.
inline constexpr int PrimerAnioInventario = 1900;
inline constexpr int AniosInventario = 101;
// The station list's line (" <", one character per year, ">") must stay
// within the 255 characters the field-map reader takes after the longitude.
inline constexpr int UltimoAnioInventario = 2099;

struct TEstacionInventario {
    float Latitud = 0, Longitud = 0;  // degrees, north and east positive, as the list gives them
    std::string Codigo = "   ";
    char Archivo = ' ';  // ' ', '+' or '0'..'4': the archives found in CarpetaWdc
    // ' ' nothing known, 'p' a period of observation, 'x' the year before the
    // list's period, 'D' a station-year file in CarpetaWdcTxt.
    std::string Anios = std::string(AniosInventario, ' ');
    // 1900..UltimoAnioInventario (std::out_of_range outside); the text grows to reach the year.
    char& Anio(int anio);
};

// True for a year the inventory can mark.
constexpr bool AnioInventariable(int anio) { return anio >= PrimerAnioInventario && anio <= UltimoAnioInventario; }

// Sorted by longitude (mode 'x', longitudes reduced to 0..360) or latitude (mode 'y').
struct TInventario {
    std::vector<TEstacionInventario> Entradas = std::vector<TEstacionInventario>(MaxEstacionesInventario);
    int Cuenta = 0;
    char Modo = 'x';
};

// The year characters every row of the inventory shows: 101 (1900-2000) or up
// to the last year any station has marked.
int AniosCubiertos(const TInventario& inv);

// Longitude reduced to 0 <= l < 360, so that lists written west-negative
// (or past 360) land on the map, in the sectors and in the patch columns.
double LongitudEste(double longitud);

// The names in a folder, listed once, compared regardless of letter case.
class TArchivosCarpeta {
public:
    TArchivosCarpeta() = default;
    explicit TArchivosCarpeta(const std::filesystem::path& carpeta);
    explicit TArchivosCarpeta(std::vector<std::string> nombres);
    bool Existe(std::string_view nombre) const;
    // The names (as listed) that begin with `prefijo` and end with `sufijo`, sorted.
    std::vector<std::string> Con(std::string_view prefijo, std::string_view sufijo) const;
    bool Hay(std::string_view prefijo, std::string_view sufijo) const { return !Con(prefijo, sufijo).empty(); }
    const std::vector<std::string>& Nombres() const { return nombres_; }

private:
    std::vector<std::string> nombres_, mayusculas_;
};

// One line of the observatory list as the inventory takes it.
struct TLineaEstacion {
    std::string Codigo;
    double Latitud = 0, Longitud = 0;
    int Inicio = 9999, Fin = -999;  // period years (9999 / -999 when no number)
};
// False when the line is skipped: blank, a code not written in capitals, a
// latitude below 0.1 in size (or past 90), a longitude that is no number.
// `fin` becomes true at the line "fin".
bool LeerLineaEstacion(std::string_view linea, TLineaEstacion& e, bool& fin);

// Adds a station (the first line of a code counts; later ones change nothing):
// the period marks 'p' and 'x' and the archive mark from `archivosWdc`.
// Returns false for a code already there. std::out_of_range past 500 stations.
bool RegistrarEstacion(TInventario& inv, const TLineaEstacion& e, const TArchivosCarpeta& archivosWdc);

// The holdings-catalogue pass on the catalogue's text: 'p' for the years of
// stations in the inventory; returns the text of "wdc.noh" (one line per
// block of a station not in the inventory: its year count, 3 wide, a blank
// and the heading).
std::string PasarCatalogoWdc(std::string_view catalogo, TInventario& inv);

// 'D' for every station-year file "<code><year 1900..2099>*.TXT".
void MarcarArchivosAnio(TInventario& inv, const TArchivosCarpeta& archivosTxt);

// Non-blank year characters.
int AniosConocidos(const TEstacionInventario& e);
// min(3, AniosConocidos / 4).
int NivelEstacion(const TEstacionInventario& e);
// The code lower-cased after its first `nivel` characters ("Abc" for level 1).
std::string EtiquetaNivel(const std::string& codigo, int nivel);

// "stats_" + mode + ".gmo": code, latitude, longitude, " <" years ">"; every
// row holds AniosCubiertos characters, so older lists (101) read the same way.
std::string TextoListaEstaciones(const TInventario& inv);
// "r2002.gmo": the stations as tagged natal-data event records in four
// sections (with files pending, with files analysed, the analysed ones as a
// compact list, without files). `archivos36f` tells which are analysed.
std::string TextoRegistrosEstaciones(const TInventario& inv, const TArchivosCarpeta& archivos36f);

// Keeps part W of H of the inventory ("ondaarm" and "armonico", rounded).
void SeleccionarParteInventario(TInventario& inv, double ondaarm, double armonico);

// ---- Drawing and the patch file ----------------------------------------------------------

// The state of one inventory drawing.
struct TEstadisticaEstaciones {
    TDispositivo* Dispositivo = nullptr;
    Lienzo* L = nullptr;
    int Izquierda = 0, Arriba = 0, Ancho = 0, Alto = 0;
    // Where the table goes when the page has no room for it below the box: the box's lower part (the
    // map then takes the upper part); 0 when it goes below the box.
    int TablaArriba = 0, TablaAlto = 0;
    int CentroX = 0, CentroY = 0;
    double Radio = 0;
    double FactorTexto = 1.0;
    double Ondaarm = 1.0;  // > 0: south pole at the centre
    double Edad = 0.0;
    bool BloquesPequenos = false;  // "smallblocks"
    bool SinPerspectiva = false;   // "nopersp"
    TEscritorPtc Ptc;
    std::unique_ptr<TInventario> Inventario;
    std::set<std::string> CodigosDibujados;
    std::array<int, 13> Sectores{};  // one per 30 degrees of longitude
    TArchivosCarpeta ArchivosTxt, ArchivosWdc, Archivos36f;
};

void PrepararLienzoEstaciones(TEstadisticaEstaciones& s);
void ProyectarPolar(const TEstadisticaEstaciones& s, double latitud, double longitud, int& x, int& y);
void DibujarRejillaEstaciones(TEstadisticaEstaciones& s);
// A station of the observatory list drawn for the first time: its rim label
// and, when it has station-year files, its patch column.
void DibujarEstacionLista(TEstadisticaEstaciones& s, const std::string& codigo, double latitud, double longitud);
// The inventory stations in four passes by level.
void DibujarEstacionesInventario(TEstadisticaEstaciones& s);
// Marks the station-year files, writes "r2002.gmo" and the station list, keeps
// the part of the inventory shown and draws the table below the box.
void DibujarTablaInventario(TEstadisticaEstaciones& s);
void EscribirAniosEstacionPtc(TEstadisticaEstaciones& s, const std::string& codigo, double longitud,
                              double latitud);
// The graticule boxes; closes the patch file.
void EscribirRejillaPtc(TEstadisticaEstaciones& s);

// The entry ("ajusta" "soho" with "STATS.GHO"): the element's box in pixels and
// the device; `factorTexto` is the page's "fontfact" text factor. Nothing
// happens without "gmostat.txt" in the working folder.
void DibujarEstadisticaEstaciones(int izquierda, int arriba, int ancho, int alto, TDispositivo& dispositivo,
                                  double factorTexto = 1.0);

// The house-system variables table of a page element: one row per point of
// the element's chart, sorted by a chosen column, drawn a page at a time in
// the element's box and written whole to "varis.txt" and "varis.zil".
//
// House form: longitude, declination, latitude, right ascension, meridian
// and horizon distances, the two semi-arcs, domal position and semi-arc
// ratio. Star form: longitude, latitude and declination and the ecliptic
// degrees that culminate, rise and set with the point, with the catalogue
// data of fixed stars.
#pragma once

#include <span>
#include <string>
#include <vector>

struct TDispositivo;

inline constexpr int MaxFilasVaris = 450;

struct TPuntoVaris {
    std::string Codigo;   // body letter, longer code, or "*" and the star index bytes
    double Longitud = 0;  // ecliptic, degrees
    double Latitud = 0;
};

struct TFilaVaris {
    std::string Linea;  // drawn and written to "varis.txt" (at most 120)
    std::string Datos;  // written to "varis.zil" (at most 120)
    std::string Extra;  // appended in "varis.txt" (at most 24)
    std::string Clave;  // sort key (at most 24)
};

// Column texts of a point, padded with blanks and cut to `ancho`. A star
// point ("*" and its index) takes its fields from the star table (an index
// outside it is a range error); any other point shows its code (the name
// column gives a body letter's Spanish name instead).
std::string TextoNombrePunto(const std::string& codigo, int ancho);
std::string TextoConstelacionPunto(const std::string& codigo, int ancho);
std::string TextoBayerPunto(const std::string& codigo, int ancho);
std::string TextoClasePunto(const std::string& codigo, int ancho);
std::string TextoMagnitudPunto(const std::string& codigo, int ancho);
std::string TextoClaveMagnitud(const std::string& codigo, int ancho);
std::string TextoMansionPunto(const std::string& codigo, int ancho);

// The sphere variables of an ecliptic point (degrees; casa is the house
// position from 1): both forms' columns. Uses OblicuidadVigente for the
// conversions.
struct TVariablesVaris {
    double Alfa = 0, Delta = 0;                  // right ascension, declination
    double Sad = 0, San = 0;                     // diurnal and nocturnal semi-arcs
    double Casa = 1, Razon = 0, Md = 0, Hd = 0, Dom = 0;
    double Mc = 0, Asc = 0, Dsc = 0;             // degrees culminating, rising, setting with it
};
TVariablesVaris VariablesVaris(double lambda, double beta, double theta, double epsilon, double phi);

// The row of one point. ciclo < 0 gives the house form, else the star form;
// the key is that of column round(|ciclo|) mod 12. Uses OblicuidadVigente.
TFilaVaris FilaVaris(const TPuntoVaris& p, double ciclo, double theta, double epsilon, double phi);

// Row numbers 1..N sorted by key, by exchange selection in byte order.
std::vector<int> OrdenarFilasVaris(const std::vector<TFilaVaris>& filas);

// The table: box in pixels; local sidereal time, obliquity and latitude in
// degrees; `ciclo` the profection cycle (form and sort column) and
// `subarmonico` W (page shown: round(max(1, W))). Writes both files in the
// working folder (an input/output error stops it). The shared obliquity is
// put back on return.
void DibujarTablaVaris(TDispositivo& d, int izquierda, int arriba, int ancho, int alto, double theta,
                       double epsilon, double phi, std::span<const TPuntoVaris> puntos, double ciclo,
                       double subarmonico);

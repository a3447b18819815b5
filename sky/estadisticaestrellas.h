// The fixed-star statistics sheet of the "visibles" element with "robson":
// every star of a ";"-separated catalogue whose planetary nature matches the
// selection is plotted by two chosen properties, with its covariance
// ellipses; the plotted stars are listed in "robson.obs" and "robson.txb",
// and a table of star counts by nature pair and spectral class is drawn over
// the plot unless the age value is negative. Also the numeric-table reader
// and ellipse axes other drawers share.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TDispositivo;
class TCarta;
struct TEstrellaTexto;

// ---- Shared numeric helpers ----------------------------------------------------------

// Fields of one line: -1 for an empty delimiter; runs of the delimiter
// collapsed to one when `colapsar`, leading delimiters dropped when
// `quitarIniciales`; the count of delimiters left plus one (a trailing
// delimiter counts one more field).
int ContarCamposTexto(const std::string& delimitador, bool colapsar, bool quitarIniciales, std::string linea);
// The same for the first line (at most 255 characters) of a file of the
// working folder; 0 when the file does not exist, -1 for an empty delimiter.
int ContarCamposLinea(const std::string& delimitador, bool colapsar, bool quitarIniciales, const std::string& archivo);

inline constexpr int MaxColumnasTabla = 10;
// Row count, column count, column means and covariance (divisor N - 1, or 1
// when N <= 1) of a table of blank-separated reals.
struct TTablaNumerica {
    int Filas = 0;
    int Columnas = 0;
    std::array<float, MaxColumnasTabla> Medias{};
    std::array<std::array<float, MaxColumnasTabla>, MaxColumnasTabla> Covarianza{};
};
// The column count is that of the first line (blanks collapsed, at most 10);
// each non-blank line gives that many reals in order (a missing or unreadable
// field reads 0, fields past the count are not read).
TTablaNumerica LeerTablaNumericaDeTexto(const std::string& contenido);
// The same from a file of the working folder; a missing file gives an empty table.
TTablaNumerica LeerTablaNumerica(const std::string& archivo);

// Centre and semi-axis vectors (lengths the square roots of the covariance's
// eigenvalues, u the larger) of a two-column table; all zero otherwise.
struct TEjesElipse {
    double Cx = 0, Cy = 0;
    double Ux = 0, Uy = 0;
    double Vx = 0, Vy = 0;
};
TEjesElipse CalcularEjesElipse(const TTablaNumerica& tabla);

// ---- Options, selection and counts ---------------------------------------------------

// Axis letters and switches from the option text (the natal record's name).
struct TOpcionesEstadistica {
    char EjeX = 'm', EjeY = 'd';
    std::string Texto;  // lower-cased, with "/b" and "/q" appended as they apply
};
TOpcionesEstadistica LeerOpcionesEstadistica(const std::string& nombre);

struct TEjeEstadistica {
    double Minimo, Maximo, Paso;
    std::string Titulo;
};
TEjeEstadistica EjeDeLetra(char letra);
double ValorDeEje(char letra, const TEstrellaTexto& e);

// The selection list of a point-set text: the text itself split at "," when
// it holds a comma, else "c*" and "*c" for every letter c; at most 64 entries.
std::vector<std::string> ListaSeleccionEstrellas(const std::string& conjunto);
// True when no candidate of the nature letters is in the list.
bool EstrellaFueraDeSeleccion(const std::string& letras, const std::vector<std::string>& lista);

// Counters of one byte (they wrap past 255), 1-based: first nature letter
// 1..7 and second 1..8 by position in " lhvmjs" (8 holds totals), spectral
// class 1..8 by position in "OBAFGKM" (8 any other).
using TTablaNaturalezas = std::array<std::array<std::array<std::uint8_t, 9>, 9>, 8>;
void AnotarEstrellaTabla(TTablaNaturalezas& tabla, const std::string& textoNaturaleza, const std::string& clase);
// The totals row, column and corner filled in.
void SumarTablaNaturalezas(TTablaNaturalezas& tabla);

// The count table over the box (the caller's table is not changed).
void DibujarTablaNaturalezas(const TTablaNaturalezas& tabla, TDispositivo& dispositivo, int izquierda, int arriba,
                             int ancho, int alto);

// The whole sheet. `prefijo` + `archivo` is the catalogue in the working
// folder; nothing is drawn or written when it is missing. Throws
// std::runtime_error when a listing cannot be written.
void DibujarEstadisticaEstrellas(const std::string& prefijo, const std::string& archivo, TDispositivo& dispositivo,
                                 const TCarta* carta, int izquierda, int arriba, int ancho, int alto,
                                 const std::string& opciones);

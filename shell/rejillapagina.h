// The layout of a page: the grid of equal cells that "tabla" lays over the
// page under a header block, the placement of elements in cells, the generic
// cell element, the header texts along the top of the page ("ahora",
// "laedad", "sujeto", "texto") with their font fitting and colour field, and
// the small option keywords that belong to the layout ("fontfact", "marcas",
// "numerar", "aspectar").
//
// Lengths are pixels of the page's device record; its margins bound the grid.
// Fields of a value are comma-separated (a comma inside "(...)" does not
// split); an absent or unreadable field takes its default, silently.
#pragma once

#include <string>

#include "foundations/limites.h"
#include "foundations/parametros.h"  // FactorSeries, the third factor
#include "platform/lienzo.h"

struct TDispositivo;
struct TContextoElemento;

// ---- The page grid ---------------------------------------------------------------------------

// Replaced by each "tabla" and kept across pages; all 0 until the first one.
struct TRejillaPagina {
    float Columnas = 0.0f;      // at least 1 once set
    float Filas = 0.0f;
    float AnchoRejilla = 0.0f;  // pixels
    float AltoRejilla = 0.0f;
    float AnchoCelda = 0.0f;    // grid width / columns
    float AltoCelda = 0.0f;     // grid height / rows
    int OrigenX = 0;            // top-left corner of the cell at row 1, column 1
    int OrigenY = 0;
    float AltoCabecera = 0.0f;  // header block above the grid, pixels
    float Aspecto = 0.0f;       // grid width / grid height
    int AnchoPagina = 0;        // the page the grid was laid over, pixels
    int AltoPagina = 0;
};
extern TRejillaPagina RejillaPagina;

// Size factors ("fontfact"): glyphs 0.75, texts 0.75, series 1.0 at start.
// They last for the page that sets them: the page driver puts back the values
// the page began with (unless "conservar"), so a page draws the same whatever
// page came before. Elements get the page parameters "PFR" and "TFR"
// multiplied by the first two.
extern double FactorGlifos;
extern double FactorTexto;

// Puts the start values above back (grid all 0, page scale 1, factors 0.75, 0.75, 1.0).
void IniciarRejillaPagina();

// The most columns and rows of a grid (cells of 10 pixels on a 1000-pixel
// page) and the range of its scale: the largest is the scale of the largest
// grid, the square root of 100 x 100.
inline constexpr double MaximoCeldasTabla = 100.0;
inline constexpr double MinimaEscalaPagina = 0.05;
inline constexpr double MaximaEscalaPagina = 100.0;
// The range of the grid's aspect ratio: past it the grid is a sliver a
// hundredth of the page across, its cells too thin to draw anything in.
inline constexpr double MinimoAspectoTabla = 0.01;
inline constexpr double MaximoAspectoTabla = 100.0;

// "tabla": columns, rows, title and alignment (both read, no effect), header
// font "lines:face:size" ("2:Arial:8"), scale (at most 6 characters) and
// aspect ratio (default: that of the usable page, 1 when it has no height).
// The grid is the largest box of that aspect that fits below the header,
// centred. The page scale (EscalaPagina) becomes the scale given, else the
// square root of columns x rows, at least 0.05; the device's target and
// reference resolutions are divided by it so that texts and glyphs keep their
// size relative to the cell (the page driver restores them after the page,
// and the next page starts from scale 1). Columns or rows past
// MaximoCeldasTabla, a scale past MaximaEscalaPagina, a positive aspect
// outside MinimoAspectoTabla..MaximoAspectoTabla, or any of them written
// as a number no double holds ("inf", "1e400") are refused (ErrorLimite, by
// name with the range) before anything changes, and the page stops; fields
// that are no number take their defaults, counts below 1 are 1.
void DefinirTabla(TDispositivo& dispositivo, const std::string& valor);

// Pixel coordinate of a (fractional) row and column of the grid: axis "x"
// gives the column's left edge, any other axis the row's top edge.
int CeldaAPixel(const std::string& eje, double fila, double columna);

// Width, height, row and column in cells from the comma fields k+1 to k+4 of
// the value; an absent or unreadable field reads as 1. A field written as a
// number no double holds ("nan", "inf", "1e400") is refused
// (ColocacionFueraDePagina, naming the field, the text and the range the
// page takes) before anything is drawn.
void LeerColocacion(int k, const std::string& valor, double& ancho, double& alto, double& fila, double& columna);

// A placement past the page: a width or height larger than the page (a
// pixel of slack), or a row or column that starts the element more than a
// page's size away from it. Such an element shows nothing, would only keep
// the program drawing, and its pixels would not fit an int. The text names
// the field, the value typed and the largest (or smallest) the page takes;
// the page interpreter puts the keyword in front (Texto).
class ColocacionFueraDePagina : public ErrorLimite {
public:
    // campo with its article ("el ancho", "la fila"); unidad after the value ("" or " celdas").
    ColocacionFueraDePagina(const std::string& campo, const std::string& unidad, double valor, double limite,
                            bool maximo);
    // A field written as a number no double holds: "<campo> vale nan, que no
    // es un número; en esta página ha de estar entre <mínimo> y <máximo>."
    // (without a grid, rango false: no range to tell).
    ColocacionFueraDePagina(const std::string& campo, const std::string& unidad, const std::string& texto,
                            double minimo, double maximo, bool rango);
    // "<elemento>: el alto vale 1e+300 celdas; el máximo en esta página es 2.22."
    std::string Texto(const std::string& elemento) const;

private:
    std::string Resto;
};

// The box in pixels of a placement read by LeerColocacion; a placement past
// the page the grid was laid over is refused (ColocacionFueraDePagina) before
// any of it becomes an integer. Before the first "tabla" every box is empty.
TRect CajaDeColocacion(double ancho, double alto, double fila, double columna);
// The same refusal against the page of the device d (the page being drawn).
void ComprobarColocacion(const TDispositivo& d, double ancho, double alto, double fila, double columna);

// The generic cell element behind "carta" and most element keywords: the
// placement from fields 1-4 of the value, field 5 (at most 36 characters)
// appended to the element name, the element drawn (DibujarElemento), the
// heliocentric listing of the current record written, and the caption
// written just above the box (a caption of several lines, "\n" between
// them, upward from there).
void DibujarElementoEnCelda(const std::string& nombre, const std::string& leyenda, const std::string& valor,
                            TContextoElemento& contexto);

// ---- Header texts ------------------------------------------------------------------------------

// Sample header texts the font is fitted to: a time with its zone and a date
// (29 characters), and the same with a name (43 characters).
inline constexpr const char* MuestraCabeceraCorta = "23:59:59(-1:00:00) 31/12/1999";
inline constexpr const char* MuestraCabeceraLarga = "23:59:59(-1:00:00) 31/12/1999 Carmen Zapata";

// Sets the character height of the device's canvas font to the largest that
// keeps the short sample within (size/8) x 18/95 and the long one within
// (size/8) x 3/10 of the page's smaller side (at least 2 pixels).
void AjustarFuenteCabecera(TDispositivo& dispositivo, double tamano);
// Sets the header font from "lines:face:size" and returns the header height:
// 5 tenths of a millimetre plus `lines` text heights of "M".
double AlturaCabecera(TDispositivo& dispositivo, const std::string& fuente);
// A colour from "hue:saturation:value" (defaults 0, 1, 1); a negative hue
// gives the default colour. ok is false when a field was not a number.
TColor LeerColorHsb(const std::string& texto, TColor defecto, bool& ok);

// "ahora" (mode 1: the present moment) and "laedad" (mode 2: chart 1's moment
// plus the age in years): size, colour field, face. The moment's header text
// is written at the left margin, one line below the previous header line.
void LineaCabecera(int modo, const std::string& campos, TContextoElemento& contexto);
// "sujeto": size, colour, face, alignment ("right", else centred). The header
// text and the option text of the current record at the top margin.
void TextoSujeto(const std::string& campos, TContextoElemento& contexto);
// "texto": size (not fitted), colour, face, text; right-aligned at the top margin.
void TextoDerecha(const std::string& campos, TContextoElemento& contexto);

// ---- Layout options -------------------------------------------------------------------------------

// "fontfact": the glyph, text and series factors (each 1 when absent).
void FijarFactoresFuente(const std::string& campos);
// "marcas": the four graduation values of the chart painter (1, 3, 5, 3).
void FijarMarcas(const std::string& campos);
// "numerar": the points numbered; "NO" empties them.
void FijarPuntosNumerados(const std::string& campos);
// "aspectar": points receiving aspects, then points emitting them (the
// receiving ones when absent); "NO" empties either.
void FijarPuntosAspectos(const std::string& campos);

// Registers the keywords of this file with the page interpreter and the cell
// element as its element drawer. Calling it again does no harm.
void InstalarOrdenesRejilla();

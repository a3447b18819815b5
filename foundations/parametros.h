// Page parameters and parameter sheets: short lists of editable text lines
// "description;key=value" looked up by key. The page parameters hold the
// printed margins, glyph and letter size factors and the star display limits;
// the parameter sheets hold the settings a research drawing asks for and
// keeps in a small text file between runs. Both are edited in the list
// editor window; what that window shows is kept here (EditorLista), so the
// window stays a thin view and everything else works without it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Ordered text lines "description;key=value" (the editor writes them back as
// " description; key=value"; both forms are found by key).
using TListaParametros = std::vector<std::string>;

// The page parameters (the 15 default lines at start of the main window).
extern TListaParametros ParametrosPagina;

// Shared drawing values copied from the page parameters by AplicarParametrosPagina.
extern double EscalaLetrasHarmograma;    // FS10 x 10: letter size of harmograms
// Third "fontfact" factor: letter size of series plots (1.0 at start; the page grid sets it).
extern double FactorSeries;
extern double EscalaPlanetas;            // PFR: size factor of planet glyphs
extern double EscalaLetrasCarta;         // TFR: letter size factor in chart figures
extern double EscalaLetrasPagina;        // PF8: letter size factor on the page
extern double LimiteLatitudEstrellas;    // BST: stars of larger |latitude| are not shown
extern double LimiteMagnitudEstrellas;   // XST: fainter stars are not shown
extern double IndiceMaximoConstelacion;  // IMC: highest star index shown per constellation
extern double TamanoZodiaco;             // SDI: size factor of the zodiac star strip
extern double LetrasZodiaco;             // ZF7: letter size in the zodiac strip
extern double SemidiametroZodiaco;       // SBN: semidiameter of the zodiac strip
extern std::string SeleccionEstrellas;   // CON: which stars may be shown, and switches

// Clears ParametrosPagina and adds the 15 default lines.
void ParametrosPorDefecto();
// The 15 default lines, in order.
TListaParametros LineasParametrosPorDefecto();
// Copies the values of ParametrosPagina into the shared drawing values
// (a missing or unreadable number counts as 1; a missing CON as empty).
void AplicarParametrosPagina();

// Index of the first line holding "; key=" or "key=" (-1 when none) and its
// value: the line after that "=" (at most 255 characters). The key is trimmed;
// the search is a plain, case-sensitive substring search.
int BuscarEnListaParametros(const TListaParametros& lista, const std::string& clave, std::string& valor);
// The value as a real ("." decimal point, leading blanks allowed, nothing
// after the number); the default when the key is absent or no number follows.
double LeerRealDeListaParametros(const TListaParametros& lista, const std::string& clave, double defecto);
// Replaces the first line holding "; key=" (in its first 120 characters) by
// " description; key=value", or appends that line.
void CambiarEnListaParametros(TListaParametros& lista, const std::string& descripcion,
                              const std::string& clave, const std::string& valor);
// Sets the value in every line of ParametrosPagina whose key begins with
// `clave` (";" or "; " right before it); lines are never added.
void AsignarEnListaParametros(const std::string& clave, const std::string& valor);

// ---- The list editor's content ----------------------------------------------------------

// What the list editor shows: 0 page parameters, 1 part definitions, 2 a parameter sheet.
extern std::uint8_t ModoEditorLista;

struct TEditorLista {
    std::string Titulo;
    std::vector<int> Anchos;                      // column widths in pixels
    int ColumnasFijas = 2;                        // the first columns are not editable
    std::vector<std::vector<std::string>> Celdas;  // [row][column]; at least one row
    std::string TextoInsertar = "Insertar";      // "Restaurar" for page parameters
    bool InsertarVisible = true;
    bool InsertarHabilitado = true;
    bool BorrarHabilitado = true;
    // The rows were refilled with the default page parameters ("Restaurar");
    // reading them back starts from the default list.
    bool Restaurado = false;

    int Columnas() const { return static_cast<int>(Anchos.size()); }
};
extern TEditorLista EditorLista;

// Fills the editor with a page-parameter list (mode 0): key, description, value.
void EditarListaParametros(const std::string& titulo, const TListaParametros& lista);
// Writes the editor's rows back into the list: the line of each row's key is
// replaced by "description;key=value" as the cells stand, or appended.
// Rows without a key are skipped. After "Restaurar" the list is first reset
// to the default lines.
void LeerGrillaParametros(TListaParametros& lista);
// Fills the editor with part definitions (mode 1): code and text of "partes.mod" lines.
void DefinirPartes(const std::string& titulo, const TListaParametros& lista);
// Replaces the list by the part-definition rows ("code   ' text"), without
// the empty lines at the end.
void LeerGrillaPartes(TListaParametros& lista);

// Button actions on the editor's content (the window calls them).
// "Restaurar" (mode 0): the rows become the default page parameters; the
// list itself changes only when the editor is accepted.
void RestaurarEditorLista();
// "Insertar" (modes 1 and 2): a blank row before the cursor row when the
// cursor is in row 0 and one of the columns 0..2, otherwise after it.
void InsertarFilaEditor(int fila, int columna);
// "Borrar": the cursor row goes; the only row is emptied instead.
void BorrarFilaEditor(int fila);
// Adjusts the columns to the mode (a parameter sheet: 28, 260 and 220 pixels,
// no insert button), as the window does when it is shown.
void AjustarEditorAlModo();

// Button geometry of the editor window for its client size: the left edges of
// "Vale", "Insertar", "Borrar", "Cancelar", their common top, width and height,
// and the height of the grid.
struct TDisposicionEditor {
    int Izquierdas[4] = {0, 0, 0, 0};
    int Arriba = 0, AnchoBoton = 89, AltoBoton = 26;
    int AltoGrilla = 0;
};
TDisposicionEditor DisponerEditorLista(int anchoCliente, int altoCliente, int altoFila);

// Shows the list editor modally on EditorLista; returns the modal result
// (mrOk when accepted). Installed by the editor window; without it nothing is
// shown and the result is mrCancel.
int MostrarEditorLista();
extern std::function<int()> GanchoEditorLista;

// ---- Parameter sheets ---------------------------------------------------------------

// The one sheet in use, from CargarHojaParametros to GuardarHojaParametros.
extern std::optional<TListaParametros> HojaParametros;
// Letter size that the planet dance asks for and keeps (1.0 at start).
extern double EscalaLetrasHoja;

// A new sheet with the non-empty lines of the file (each cut to 80
// characters) when it exists in the working folder. Throws
// std::runtime_error when an existing file cannot be read.
void CargarHojaParametros(const std::string& archivo);
// With a non-empty default, the line of the key becomes " label; key=default"
// (or is appended); an empty default keeps what the file gave.
void AnadirPreguntaHoja(const std::string& etiqueta, const std::string& clave, const std::string& defecto);
// Shows the sheet in the list editor (mode 2 for both users); true when
// accepted, after the answers were written into the sheet.
bool EditarHojaParametros(const std::string& titulo, std::uint8_t modo);
// Set when a sheet was closed without accepting it, cleared when one was
// accepted. A command that reaches a sheet through a drawer clears it first
// and reads it afterwards, so that a cancelled sheet ends the whole command.
extern bool HojaParametrosCancelada;
// The value text of the key, untrimmed; empty when the key is absent.
std::string LeerRespuestaHoja(const std::string& clave);
std::string LeerRespuestaHojaLimpia(const std::string& clave);
// Rewrites the file with the sheet's lines and frees the sheet. Throws
// std::runtime_error when the file cannot be written (the old one stays).
void GuardarHojaParametros(const std::string& archivo);

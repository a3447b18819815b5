// What the rest of the program asks of the small shared windows, without
// seeing Qt: the lettered choice and the quick menu (TAuxMenu), the progress
// window (TProgreso), the picture viewer with its print loop (TForm4) and the
// search dialog (TForm3). The windows plug themselves in here when they are
// created; until then (and in tests of other parts) the choices go to the
// platform's services, the progress calls do nothing and the dialogs answer
// "cancel".
//
// The state the windows show (the search text, the condition rows and the
// three search settings) is kept here as plain values, so computations read
// them without touching a widget.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundations/dispositivo.h"

struct TRegistroNatal;

// ---- Choice window -------------------------------------------------------------------

// Set when the last showing of the choice window was left through "Esc" or
// the Esc key.
extern bool MenuCancelado;
// Set when the last ElegirOpcion ended without a choice (its result then
// counts as the first item).
extern bool OpcionCancelada;

// The pieces of a choices text before each separator, trimmed; text after the
// last separator is ignored ("z:Cancelar;t:Serie Temporal;" gives two).
std::vector<std::string> PartirOpciones(char separador, const std::string& opciones);

// Asks under "Seleccione " + subject for one of the items; returns its
// 1-based number and its first character in `letra`. Nothing chosen counts as
// the first item (OpcionCancelada tells the two apart).
int ElegirOpcion(char separador, const std::string& asunto, const std::string& opciones, char& letra);

// The choice window: shows `items` (texts as shown, "&" marks the accelerator)
// under `pregunta`, with the "Esc" button when asked; the 0-based index chosen
// or -1. Installed by TAuxMenu.
using TFuncionMostrarMenu =
    std::function<int(const std::string& pregunta, const std::vector<std::string>& items, bool mostrarEsc)>;
extern TFuncionMostrarMenu GanchoMostrarMenu;

// The harmonic chooser of the search dialog: the 24 harmonics with the orb
// field; returns the harmonic (1..24, 0 when none) and the orb text typed.
// Installed by TAuxMenu.
extern std::function<int(std::string& orbe)> GanchoElegirArmonico;

// ---- Quick menu ----------------------------------------------------------------------

// Reads a menu file of the working folder: entry lines (holding "@") are
// stored as " " + trimmed line; any other line (an empty one too) sets the
// title, which starts as the file name. A missing file gives no entries.
void LeerMenu(const std::string& archivo, std::string& titulo, std::size_t maxTitulo,
              std::vector<std::string>& lista);
// Shows the entries' labels; true when one was chosen and the window was not
// cancelled; `destino` is the text after the entry's first "@".
bool ElegirDeMenu(const std::string& titulo, const std::vector<std::string>& lista, bool mostrarEsc,
                  std::size_t maxLargo, std::string& destino);
// One menu file: the chosen target, trimmed, or "archivo de menú vacío" when
// the file has fewer than two entries.
void MostrarMenuArchivo(const std::string& archivo, bool mostrarEsc, bool& cancelado, std::string& resultado);
// The quick menu from "rapido.men" through its "<file" sub-menus: on success
// the design file ("dibujos.scr" unless the target names one as "file:title")
// and the design title.
void MenuRapido(std::string& archivoDiseno, std::size_t maxLargo, bool mostrarEsc, std::string& titulo,
                bool& cancelado);

// ---- Progress window -----------------------------------------------------------------

// Set when the user clicks the progress window; cleared when it is shown,
// activated or hidden. Long computations may read it to stop early.
extern bool ProgresoPulsado;

class TVistaProgreso {
public:
    virtual ~TVistaProgreso() = default;
    virtual void Mostrar(const std::string& titulo) = 0;
    virtual void Posicion(int porcentaje) = 0;
    virtual void Ocultar() = 0;
};
extern TVistaProgreso* VistaProgreso;  // the progress window, when it exists

// Shows the progress window (not modally) with this caption.
void MostrarProgreso(const std::string& titulo);
// Moves the gauge (0..100) and lets the window repaint while the caller keeps
// computing.
void AvanzarProgreso(int porcentaje);
void OcultarProgreso();

// ---- Picture viewer ------------------------------------------------------------------

// False after the viewer was closed with "<<", true after "Pr".
extern bool ImprimirVisor;

class TVistaVisor {
public:
    virtual ~TVistaVisor() = default;
    // The canvas of the viewer's picture (a white bitmap as large as the screen).
    virtual Lienzo* LienzoDibujo() = 0;
    // Shows the picture modally; sets ImprimirVisor.
    virtual int MostrarModal() = 0;
};
extern TVistaVisor* VistaVisor;  // the picture viewer, when it exists

// The viewer's canvas, or nullptr without a viewer.
Lienzo* LienzoVisor();
// Draws a page with `dibujar` on the screen record `pantalla` (usually on
// LienzoVisor()), shows it in the viewer and, each time the viewer is left
// with "Pr", asks the print dialog and draws the page again on the printer
// record; ends when the viewer is left with "<<". The page is drawn with its
// record as DispositivoActual, which is restored afterwards.
void MostrarEnVisor(const TDispositivo& pantalla, const std::function<void(TDispositivo&)>& dibujar);

// ---- Search dialog -------------------------------------------------------------------

// The three numbers the condition search and the statistics read: days added
// to every birth moment, the amplitude of a random change in days ("i" in
// front asks for whole days), the number of replications.
struct TAjustesBusqueda {
    std::string Desplazamiento = "0";
    std::string Perturbacion = "0";
    std::string Repeticiones = "1";
};
extern TAjustesBusqueda AjustesBusqueda;

inline constexpr int ColumnasCondicion = 6;
inline constexpr int FilasCondicion = 6;
using TFilaCondicion = std::array<std::string, ColumnasCondicion>;

// What the search dialog keeps from one search to the next.
extern bool BusquedaIniciada;
extern std::string TextoBusqueda;                     // ":P:" at the first set-up
extern std::vector<TFilaCondicion> CondicionesBusqueda;  // the condition rows (grid rows 1..)
extern const std::array<const char*, ColumnasCondicion> TitulosCondicion;

// First-time set-up: the text ":P:", six empty condition rows.
void IniciarBusqueda();
// The six trimmed cells joined by " |" ("e |m |0/4+3 | | |").
std::string LineaCondicion(const TFilaCondicion& fila);
// Stores the non-empty rows as option lines after the lines in use and sets
// FilaInicial and FilaFinal to them. The line count covers them, so a later
// "+" append goes after them; the rows a previous call stored at the end are
// replaced. Rows that do not fit in the 60 lines are refused with a message.
void GuardarCondiciones(const std::vector<TFilaCondicion>& filas);
// Column widths of the condition grid for its width: weights 4, 4, 6, 1, 1, 1 of 17.
std::array<int, ColumnasCondicion> AnchoColumnasBusqueda(int ancho);
// Name, time, date, place and comment of a record joined by " | " (at most 218).
std::string TextoRegistroEncontrado(const TRegistroNatal& r);

class TVistaBusqueda {
public:
    virtual ~TVistaBusqueda() = default;
    // Shows the dialog for a new search (text and conditions); the modal result.
    virtual int PorTexto(const std::string& archivo, const std::string& titulo) = 0;
    // Shows one found record; the modal result (mrOk, mrNo next, mrYes all, mrCancel).
    virtual int PorCondiciones(const std::string& registro, const std::string& archivo,
                               const std::string& titulo) = 0;
};
extern TVistaBusqueda* VistaBusqueda;  // the search dialog, when it exists

// A new search: shows the dialog; the search text (trimmed, at most 80
// characters) comes back in `texto`; the condition rows are stored as option
// lines whatever the result. Without the dialog: mrCancel.
int BuscarPorTexto(const std::string& archivo, const std::string& titulo, std::string& texto);
// One found record: OK this one, No the next, Yes all of them, Cancel stop.
int BuscarPorCondiciones(const TRegistroNatal& r, const std::string& archivo, const std::string& titulo);

// Help menus of the search dialog (double-clicks). Each returns false and
// changes nothing when the question was cancelled.
// Point help for a cell of column 0 or 1 of condition row `fila` (1-based);
// the harmonic-domain choice also sets the classes cell.
bool AyudaPunto(int columna, int fila, std::string& celda, std::string& celdaClases);
// Range help for a cell of column 2.
bool AyudaRango(std::string& celda);
// Text help: a generated date-series query in place of the search text.
bool AyudaTexto(std::string& texto);
// The harmonic chooser: mode 0 the harmonic number, mode 1 the aspect ranges
// "k/n+orb" for k = 0..n-1. Empty when nothing was picked.
std::string ElegirArmonico(int modo);
std::string TextoArmonico(int modo, int armonico, const std::string& orbe);

// The state the search dialog (TForm3) shows, kept as plain values so that
// computations read it without touching a widget: the search text, the
// condition rows and the three search settings. The dialog plugs itself in
// when it is created; until then it answers "cancel".
#pragma once

#include <array>
#include <string>
#include <vector>

struct TRegistroNatal;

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

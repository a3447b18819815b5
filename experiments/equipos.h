// Football-team lists to natal-data files and page designs. A team list is a
// text of group lines (a team) and member lines ("given name; second name;
// dd/mm/yyyy; place; detail of the place"), its first line a heading. Each
// member becomes one tagged natal-data line and one harmogram cell of a page
// design ("DUDA<variant><grid>.scr"), nine or six to a page; a summary lists
// each group's members by number.
//
// The conversion works on texts (TListaEquipos), so the list reader can be fed
// a string; GenerarFichasEquipos moves the texts to and from the files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline constexpr int MaxGruposEquipos = 200;
inline constexpr std::size_t LargoNombreEquipo = 64;
inline constexpr std::size_t LargoNombreCelda = 22;
inline constexpr const char* ModeloEquipos = "Pomu02.dhq";

struct TRejillaEquipos {
    int Columnas = 2, Filas = 4;
    std::string Celda = "0.95,1.10";
    std::string Letra;  // font-factor line; empty: no page heading
};
TRejillaEquipos RejillaEquipos(const std::string& nombre);

struct TGrupoEquipo {
    std::string Nombre;
    int Inicio = 0;  // members written before it
    int Fin = 0;     // members written up to its end
};

class TListaEquipos {
public:
    // `variante` "1" or "2"; `rejilla` the grid name ("x9", "x6" or other).
    TListaEquipos(std::string variante, std::string rejilla);

    // The fixed pieces of a sample record's natal line.
    void PrepararPlantillaNatal();
    // The whole list text.
    void Convertir(std::string_view lista);
    void EscribirFichaEquipo(const std::string& fecha, const std::string& nombre, const std::string& lugar);
    void EscribirCabeceraDiseno(const std::string& grupo, const std::string& pagina);
    void EscribirElementoDiseno(const std::string& fecha, const std::string& nombre, int posicion);
    std::string TextoResumen();

    std::string Variante;
    TRejillaEquipos Rejilla;
    std::string TextoNatal, TextoDiseno;
    std::vector<TGrupoEquipo> Grupos;
    int Miembros = 0;
    int GruposDeMas = 0;  // group lines past the table, joined to its last group

    // Template pieces: the filing block (from "\A>" on) and the main block's
    // tail (latitude, longitude and last field).
    std::string BloqueArchivo, ColaPrincipal;
};

// A member's date as the lines take it apart (dd/mm/yyyy by position): a
// readable date with a short day, month or year ("1/4/81") is written out in
// full; any other text is returned as it is.
std::string FechaDeMiembro(const std::string& fecha);

// The variant of a list's file name: "2" when it holds "2.", else "1".
std::string VarianteDeLista(const std::string& nombre);
// The design file's name: "DUDA" + variant + grid + ".scr".
std::string NombreDisenoEquipos(const std::string& variante, const std::string& rejilla);

// One list of `carpeta` (under the working folder, "futbol\"). Nothing when
// the list is missing, and nothing either when its natal-data file is newer
// than the list (the user may have edited it). Writes the natal-data file and
// the summary in `carpeta`, the design in the working folder. True when it
// wrote. An input/output error raises std::runtime_error.
bool GenerarFichasEquipos(const std::string& carpeta, const std::string& lista, const std::string& natal,
                          const std::string& rejilla);

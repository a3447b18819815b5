// The diet calculator: a food diary "dieta.txt" of the working folder, with
// food and recipe definitions between braces and dated intake lines, is read
// at every start; recipes are expanded into their ingredients (three levels
// deep) and every food seen is totalled. It writes the definition listing
// "dieta.def", the expanded diary "dieta.sim", the totals "dieta.tot", the
// alias list "dieta.eqi" (which the next run reads back) and the nutrient
// report "dietazil.zil" built from the composition tables of the food-table
// folder (one table per food, named by its alias, and "TablaVac.txt", which
// fixes the list and order of nutrients).
//
// The whole run works on texts (TDieta), so every reader can be fed a string;
// CalcularDieta only moves the texts to and from the files.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int MaxAlimentosDieta = 1024;
inline constexpr int MaxLineasDefinicion = 950;
// Recipe lines expanded for one diary: nested recipes multiply at every
// level, so past this the rest count as foods (and the report says so).
inline constexpr int MaxLineasRecetaDieta = 1000000;
inline constexpr std::size_t LargoLineaDefinicion = 120;
inline constexpr std::size_t LargoAliasDieta = 18;
inline constexpr std::size_t LargoNombreAlimento = 64;
inline constexpr int MaxNutrientes = 180;
inline constexpr std::size_t LargoLineaDieta = 255;

inline constexpr const char* MarcaInicioDieta = "01/02/2006";
inline constexpr const char* MarcaFinDieta = "03/01/3006";

struct TAlimentoDieta {
    std::string Alias;       // empty for foods met only in the diary
    std::string Nombre;      // recipes carry a leading "@"
    std::int32_t Cuenta = 0; // diary lines that named the food
    double Cantidad = 0;     // sum of the line counts
    double Ponderada = 0;    // sum of count x amount x factor
};

struct TNutriente {
    std::string Nombre;
    std::string Unidad;
    double Cantidad = 0;
};

// ---- Small text readers of the diary ---------------------------------------------------

// The integer of the text's leading characters from "-0123456789"; 1 when none.
int EnteroInicial(std::string_view texto);
// The real of the leading characters from "-0123456789."; 1 when none.
double RealInicial(std::string_view texto);
// The text without its leading run of digits, minus signs and blanks, double
// blanks reduced to one, trimmed.
std::string NombreTrasCantidad(std::string_view texto);

// ---- One run ---------------------------------------------------------------------------

class TDieta {
public:
    // Food-table lookup: the text of the composition table of an alias (a bare
    // file name), or nothing when there is no such table.
    using TBuscarTabla = std::function<std::optional<std::string>(const std::string& alias)>;

    TDieta(std::string inicio = MarcaInicioDieta, std::string fin = MarcaFinDieta);

    // Food count 0, day count -1, no definition lines.
    void IniciarDieta();
    // Reads the alias list text into the food table.
    void LeerEquivalencias(std::string_view texto);
    // Reads a whole diary text (definitions, intake lines, markers).
    void LeerDiario(std::string_view texto);
    // One diary or recipe line at level `nivel` with factor `factor`.
    void LeerLineaDieta(int nivel, std::string_view linea, double factor);
    void AcumularAlimento(bool receta, std::string nombre, double n, double peso);
    // One definition line: written to "dieta.def", held while there is room.
    void GuardarLineaDefinicion(std::string_view texto);
    // The held lines of the recipe, empty when there is none.
    std::vector<std::string> BuscarReceta(std::string_view nombre) const;

    // "dieta.tot" and "dieta.eqi".
    std::string TextoTotales() const;
    std::string TextoEquivalencias() const;
    // False when rewriting "dieta.eqi" would lose lines of the user's list (the
    // table was full, or a name or an alias had to be cut).
    bool EquivalenciasReescribibles() const { return !TablaLlena && !NombreCortado; }

    // The nutrient report. `carpeta` is the folder text shown in the report
    // ("Dietas\"). The empty table is required: without it (nothing from the
    // lookup for "TablaVac.txt") a std::runtime_error is raised.
    std::string TextoNutrientes(const std::string& carpeta, const TBuscarTabla& buscar);
    // One composition table into the report text and the nutrient totals.
    void SumarTablaNutrientes(std::string_view tabla, const std::string& ruta, const std::string& titulo,
                              double cantidad, double base, double dias, std::string& informe);
    void AcumularNutriente(const std::string& nombre, const std::string& unidad, double cantidad,
                           std::string& informe);

    int Dias() const { return CuentaDias < 1 ? 1 : CuentaDias; }

    std::vector<TAlimentoDieta> Alimentos;
    std::int32_t CuentaDias = -1;
    bool Contando = false;
    std::vector<std::string> LineasDefinicion;  // held, at most 950
    std::string TextoDef, TextoSim;             // the two listings being written
    std::vector<TNutriente> Nutrientes;
    bool TablaLlena = false;     // an alias line or an intake found no room
    bool NombreCortado = false;  // an alias or a name was stored cut
    bool RecetasCortadas = false;  // more than MaxLineasRecetaDieta recipe lines to expand
    int LineasExpandidas = 0;      // recipe lines expanded for the diary being read

private:
    std::string inicio_, fin_;
    // Recipes being expanded: one met again inside itself counts as a food.
    std::vector<std::string> abiertas_;
};

// The whole run in the working folder: nothing when "dieta.txt" is missing.
// `carpetaDiario` empty is the working folder; `carpetaTablas` is the
// food-table folder under it ("Dietas\"), found regardless of letter case.
// An input/output error raises std::runtime_error with a Spanish message.
void CalcularDieta(const std::string& carpetaDiario, const std::string& carpetaTablas,
                   const std::string& inicio, const std::string& fin);

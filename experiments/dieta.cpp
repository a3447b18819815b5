/*
 * Turns a food diary text into totals per food and per nutrient. Each diary line is expanded
 * recursively through the recipes held so far, and every food or recipe it names lands in one
 * shared table, Alimentos, which the output texts are built from. The alias list has to be loaded
 * before the diary, because its entries supply the table names that the nutrient report looks up.
 * The totals, the alias list and the nutrient report are valid only after the diary has been read,
 * as they use its weights, day count and cut flags.
 */
#include "experiments/dieta.h"

#include <algorithm>

#include <stdexcept>

#include "experiments/archivosexp.h"
#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

namespace {

// Gives the longest prefix made only of characters of `conjunto`, empty when the first character
// is already outside it.
std::string Inicial(std::string_view texto, std::string_view conjunto) {
    std::size_t k = 0;
    while (k < texto.size() && conjunto.find(texto[k]) != std::string_view::npos) ++k;
    return std::string(texto.substr(0, k));
}

// An empty `parte` matches nothing, so an empty start or end marker never switches the counting.
bool Contiene(std::string_view texto, std::string_view parte) {
    return !parte.empty() && texto.find(parte) != std::string_view::npos;
}

// Padded with blanks or cut to exactly `ancho` characters.
std::string Ajustar(std::string_view texto, std::size_t ancho) {
    std::string t(texto.substr(0, ancho));
    t.resize(ancho, ' ');
    return t;
}

std::string Linea(std::string_view texto) { return std::string(texto.substr(0, LargoLineaDieta)); }

}  // namespace

int EnteroInicial(std::string_view texto) { return TextoAEntero(Inicial(texto, "-0123456789"), 1); }

double RealInicial(std::string_view texto) { return TextoAReal(Inicial(texto, "-0123456789."), 1); }

// Each pass removes one blank of a pair and searches again from the start, so a run of any length
// shrinks to one: "2  pan   blanco" gives "pan blanco".
std::string NombreTrasCantidad(std::string_view texto) {
    std::string t(texto.substr(Inicial(texto, "-0123456789 ").size()));
    std::size_t p;
    while ((p = t.find("  ")) != std::string::npos) t.erase(p, 1);
    return Recortar(t);
}

TDieta::TDieta(std::string inicio, std::string fin) : inicio_(std::move(inicio)), fin_(std::move(fin)) {}

// The listings, the nutrients and the cut flags are not reset here, so a new run needs a new
// object.
void TDieta::IniciarDieta() {
    Alimentos.clear();
    // Day separators bound the days, so the first one counted only brings this to 0: 8 counted
    // separators give 7 days.
    CuentaDias = -1;
    LineasDefinicion.clear();
}

// A line reads "alias <nombre>". Lines without both brackets in that order, or without an alias,
// are skipped; foods written back with a blank alias therefore return only if the diary names them
// again.
void TDieta::LeerEquivalencias(std::string_view texto) {
    for (const std::string& completa : DividirLineas(texto)) {
        const std::string linea = Linea(completa);
        const std::size_t p = linea.find('<'), q = linea.find('>');
        if (p == std::string::npos || q == std::string::npos || p >= q) continue;
        const std::string alias = Recortar(linea.substr(0, p));
        const std::string nombre = Recortar(linea.substr(p + 1, q - p - 1));
        if (alias.empty()) continue;
        if (int(Alimentos.size()) >= MaxAlimentosDieta) {
            TablaLlena = true;
            continue;
        }
        if (alias.size() > LargoAliasDieta || nombre.size() > LargoNombreAlimento) NombreCortado = true;
        // Trimmed again after the cut, so that the list written back reads the same.
        Alimentos.push_back({Recortar(CortarTexto(alias, LargoAliasDieta)),
                             Recortar(CortarTexto(nombre, LargoNombreAlimento)), 0, 0, 0});
    }
}

// The listing takes every line whole, while the searchable copy stops at its limit; a recipe past
// that point is listed but not found by BuscarReceta.
void TDieta::GuardarLineaDefinicion(std::string_view texto) {
    TextoDef.append(texto).append("\r\n");
    if (int(LineasDefinicion.size()) < MaxLineasDefinicion)
        LineasDefinicion.push_back(CortarTexto(texto, LargoLineaDefinicion));
}

// The first definition whose line holds "<nombre>" wins. Definitions are stored as the diary is
// read, so a recipe is found only by lines that come after its block or open it.
std::vector<std::string> TDieta::BuscarReceta(std::string_view nombre) const {
    const std::string clave = "<" + std::string(nombre) + ">";
    std::vector<std::string> lineas;
    std::size_t k = 0;
    while (k < LineasDefinicion.size() && !Contiene(LineasDefinicion[k], clave)) ++k;
    // Starts after the heading, which itself contains "==" and would end the loop at once. When no
    // heading was found, k is already past the end and the result stays empty.
    for (++k; k < LineasDefinicion.size() && !Contiene(LineasDefinicion[k], "=="); ++k)
        lineas.push_back(LineasDefinicion[k]);
    return lineas;
}

// Reads "n nombre (amount)"; a missing amount counts as 1. With factor 1, "2 tortilla (0.5)" has
// the value 2 x 0.5 = 1 and passes that on as the factor of its ingredients, so "3 huevos (60)"
// below it adds 3 x 60 x 1 = 180.
void TDieta::LeerLineaDieta(int nivel, std::string_view linea, double factor) {
    std::string_view cabeza = linea, cantidad;
    const std::size_t abre = linea.find('(');
    if (abre != std::string_view::npos) {
        cabeza = linea.substr(0, abre);
        const std::size_t cierra = linea.find(')');
        if (cierra == std::string_view::npos)
            cantidad = linea.substr(abre + 1);
        else if (cierra > abre)
            cantidad = linea.substr(abre + 1, cierra - abre - 1);
    }
    const int n = EnteroInicial(cabeza);
    const std::string nombre = NombreTrasCantidad(cabeza);
    const double a = RealInicial(cantidad);
    const double v = a * n * factor;
    // Written before any expansion, so that a recipe stands above its ingredients in the listing;
    // the count's field widens by 3 for each level.
    TextoSim += CampoEntero(n, 3 * nivel) + " " + nombre + " (" + std::string(cantidad) + ")" + CampoReal(v, 8, 2) +
                "\r\n";
    const bool abierta = std::find(abiertas_.begin(), abiertas_.end(), nombre) != abiertas_.end();
    // Levels 1 to 3 may expand; at level 4 a recipe name is totalled as a plain food. The check on
    // open recipes stops a recipe that contains itself from recursing.
    if (nivel < 4 && !RecetasCortadas && !abierta) {
        const std::vector<std::string> receta = BuscarReceta(nombre);
        if (!receta.empty()) {
            // The recipe gets its own entry besides those of its ingredients.
            AcumularAlimento(true, Recortar(nombre), n, a * factor);
            abiertas_.push_back(nombre);
            for (const std::string& l : receta) {
                // Once the flag is set, the loops of the enclosing recipes also stop at their next
                // line, and no later recipe is opened.
                if (RecetasCortadas || ++LineasExpandidas > MaxLineasRecetaDieta) {
                    RecetasCortadas = true;
                    break;
                }
                LeerLineaDieta(nivel + 1, l, n * factor * a);
            }
            abiertas_.pop_back();
            return;
        }
    }
    AcumularAlimento(false, Recortar(nombre), n, a * factor);
}

void TDieta::AcumularAlimento(bool receta, std::string nombre, double n, double peso) {
    // A separator line is no food: it only advances the day count, and only inside the counted
    // period.
    if (nombre.rfind("===", 0) == 0) {
        if (Contando) ++CuentaDias;
        return;
    }
    // Spoon words are dropped so that "2 cucharadas de aceite" and "1 aceite" share one entry. The
    // recipe search has already been made with the full name.
    if (nombre.rfind("cucharadas de ", 0) == 0) nombre.erase(0, 14);
    if (nombre.rfind("cucharada de ", 0) == 0) nombre.erase(0, 13);
    if (receta) nombre.insert(0, "@");
    // Remembers the first entry with a greater name as the insertion point, but scans on to the
    // end: the alias list may arrive unsorted, so an equal name can still follow.
    std::size_t lugar = Alimentos.size();
    for (std::size_t k = 0; k < Alimentos.size(); ++k) {
        TAlimentoDieta& e = Alimentos[k];
        if (e.Nombre == nombre) {
            e.Cuenta += 1;
            e.Cantidad += n;
            e.Ponderada += n * peso;
            return;
        }
        if (lugar == Alimentos.size() && e.Nombre > nombre) lugar = k;
    }
    // Tested only after the search, so a full table still adds to the foods it already holds.
    if (int(Alimentos.size()) >= MaxAlimentosDieta) {
        TablaLlena = true;
        return;
    }
    if (nombre.size() > LargoNombreAlimento) NombreCortado = true;
    Alimentos.insert(Alimentos.begin() + std::ptrdiff_t(lugar),
                     TAlimentoDieta{"", CortarTexto(nombre, LargoNombreAlimento), 1, n, n * peso});
}

void TDieta::LeerDiario(std::string_view texto) {
    const std::vector<std::string> lineas = DividirLineas(texto);
    Contando = false;
    LineasExpandidas = 0;
    RecetasCortadas = false;
    abiertas_.clear();
    for (std::size_t k = 0; k < lineas.size(); ++k) {
        std::string linea = Linea(lineas[k]);
        // The markers are tested before the line is used: a separator carrying the start marker is
        // counted as a day boundary, one carrying the end marker is not. A line with both leaves
        // counting off.
        if (Contiene(linea, inicio_)) Contando = true;
        if (Contiene(linea, fin_)) Contando = false;
        const std::size_t llave = linea.find('{');
        if (llave != std::string::npos) {
            linea.erase(llave);
            // The block: its lines up to the closing brace (or the end of the diary).
            std::string cabeza = linea.substr(0, linea.find('('));
            // "1 tortilla (200) {" is stored under the heading "=====<tortilla>=====", the form
            // BuscarReceta looks for.
            GuardarLineaDefinicion("=====<" + Recortar(NombreTrasCantidad(cabeza)) + ">=====");
            // Advances the outer loop's index, so the lines of the block are not read again as
            // intakes.
            while (++k < lineas.size()) {
                const std::string interior = Linea(lineas[k]);
                const std::size_t cierre = interior.find('}');
                if (cierre == std::string::npos) {
                    // Trimmed because EnteroInicial does not skip blanks: an indented count would
                    // otherwise be read as 1.
                    GuardarLineaDefinicion(Recortar(interior));
                    continue;
                }
                const std::string ultima = Recortar(interior.substr(0, cierre));
                if (!ultima.empty()) GuardarLineaDefinicion(ultima);
                break;
            }
        }
        // The line that opened a block is also read as an intake, and by now its recipe can be
        // found. Outside the counted period the factor 0 still lists the line and enters its
        // foods, but with no weight.
        LeerLineaDieta(1, linea, Contando ? 1.0 : 0.0);
    }
}

// Foods seen only outside the counted period have weight 0 and are left out. The last figure is
// the daily mean: 700 over 7 days gives 100. "*" marks a food that has an alias.
std::string TDieta::TextoTotales() const {
    const double dias = Dias();
    std::string t;
    for (const TAlimentoDieta& e : Alimentos) {
        if (!(e.Ponderada > 0)) continue;
        t += CampoEntero(e.Cuenta, 5) + " " + CampoReal(e.Ponderada, 8, 1) + " " + CampoReal(e.Ponderada / dias, 8, 3) +
             " " + (e.Alias.empty() ? " " : "*") + " " + e.Nombre + "\r\n";
    }
    return t;
}

std::string TDieta::TextoEquivalencias() const {
    std::string t;
    for (const TAlimentoDieta& e : Alimentos) t += Ajustar(e.Alias, LargoAliasDieta) + "<" + e.Nombre + ">\r\n";
    return t;
}

// Entries are matched by name alone. A differing unit is reported, but the quantity is added
// unconverted and the newer unit is kept. New names are dropped once the list is full.
void TDieta::AcumularNutriente(const std::string& nombre, const std::string& unidad, double cantidad,
                               std::string& informe) {
    for (TNutriente& n : Nutrientes) {
        if (n.Nombre != nombre) continue;
        // Units are held cut to 12 characters: compare them so.
        const std::string u = CortarTexto(unidad, 12);
        if (u != n.Unidad) informe += "****** Different units in " + nombre + " " + unidad + "<>" + n.Unidad + "\r\n";
        n.Nombre = CortarTexto(nombre, LargoNombreAlimento);
        n.Unidad = u;
        n.Cantidad += cantidad;
        return;
    }
    if (int(Nutrientes.size()) < MaxNutrientes)
        Nutrientes.push_back({CortarTexto(nombre, LargoNombreAlimento), CortarTexto(unidad, 12), cantidad});
}

// `base` is the amount of food the table's values refer to. A value of 250 per 100, with 700 eaten
// over 7 days, gives 250 x 700 / 100 = 1750 in all and 250 a day.
void TDieta::SumarTablaNutrientes(std::string_view tabla, const std::string& ruta, const std::string& titulo,
                                  double cantidad, double base, double dias, std::string& informe) {
    informe += CampoReal(cantidad, 11, 2) + CampoReal(dias, 6, 0) + CampoReal(cantidad / dias, 9, 3) +
               CampoReal(base, 9, 3) + " " + ruta + " --> " + titulo + "\r\n";
    std::string corto = ruta;
    const std::size_t barra = corto.find_last_of('\\');
    if (barra != std::string::npos) corto.erase(0, barra + 1);
    corto = CortarTexto(corto, 64);
    for (const std::string& completa : DividirLineas(tabla)) {
        std::string linea = Linea(completa);
        if (Recortar(linea).empty()) continue;
        for (char& c : linea) {
            if (c == '(') c = '[';
            if (c == ')') c = ']';
        }
        const std::string nombre = CortarTexto(Recortar(ExtraerCampo(";", linea, "---", 1)), 64);
        const std::string unidad = CortarTexto(Recortar(ExtraerCampo(";", linea, "---", 2)), 21);
        const std::string valorTexto = CortarTexto(ExtraerCampo(";", linea, "0.0", 3), 21);
        const double valor = TextoAReal(valorTexto, 0);
        const double c = valor * cantidad / base;
        // Energy in kj is left out because totals are matched by name only, and it would be summed
        // with an "Energy" row in another unit.
        if (nombre == "Energy" && unidad == "kj") continue;
        // A zero value prints no line but still reaches the totals below, so its nutrient gets an
        // entry.
        if (valor != 0)
            informe += CampoReal(c, 13, 2) + CampoReal(c / dias, 12, 4) + " " + Ajustar(unidad, 7) +
                       Ajustar(valorTexto, 9) + " " + Ajustar(nombre, 34) + " " + CampoReal(cantidad, 6, 0) + " " +
                       corto + "\r\n";
        AcumularNutriente(nombre, unidad, c, informe);
    }
}

std::string TDieta::TextoNutrientes(const std::string& carpeta, const TBuscarTabla& buscar) {
    Nutrientes.clear();
    std::string informe;
    if (!EquivalenciasReescribibles())
        informe += std::string("****** dieta.eqi se ha dejado como estaba: ") +
                   (TablaLlena ? "la tabla de alimentos está llena (1024)"_cp : "un nombre o un alias no cabe") + "\r\n";
    if (RecetasCortadas)
        informe += "****** recetas cortadas: más de "_cp + std::to_string(MaxLineasRecetaDieta) +
                   " líneas de recetas anidadas; las demás cuentan como alimentos\r\n"_cp;
    const std::optional<std::string> vacia = buscar("TablaVac.txt");
    if (!vacia) throw std::runtime_error("No se ha podido leer el archivo " + carpeta + "TablaVac.txt");
    // With quantity 0 every contribution is 0, yet each nutrient is entered in the order of this
    // table; the foods' tables then add to those entries. It must run before them.
    SumarTablaNutrientes(*vacia, carpeta + "TablaVac.txt", "Tabla Vacía"_cp, 0, 100, 1, informe);
    const double dias = Dias();
    for (const TAlimentoDieta& e : Alimentos) {
        // A food without an alias has no table to look up, and one without weight would add
        // nothing.
        if (e.Ponderada == 0 || e.Alias.empty()) continue;
        const std::optional<std::string> tabla = buscar(e.Alias);
        if (!tabla) continue;
        SumarTablaNutrientes(*tabla, carpeta + e.Alias, carpeta + e.Nombre, e.Ponderada, 100, dias, informe);
    }
    informe += "\r\n" + std::string(59, '-') + "\r\n\r\n";
    for (const TNutriente& n : Nutrientes)
        informe += CampoReal(n.Cantidad, 13, 2) + CampoReal(n.Cantidad / dias, 12, 4) + " " + Ajustar(n.Unidad, 7) + " " +
                   n.Nombre + "\r\n";
    return informe;
}

void CalcularDieta(const std::string& carpetaDiario, const std::string& carpetaTablas, const std::string& inicio,
                   const std::string& fin) {
    const fs::path carpeta = experimentos::CarpetaBajoTrabajo(carpetaDiario);
    if (!experimentos::ExisteArchivoEn(carpeta, "dieta.txt")) return;
    TDieta d(inicio, fin);
    d.IniciarDieta();
    if (experimentos::ExisteArchivoEn(carpeta, "dieta.eqi")) d.LeerEquivalencias(experimentos::LeerEn(carpeta, "dieta.eqi"));
    d.LeerDiario(experimentos::LeerEn(carpeta, "dieta.txt"));
    // These files are saved before the nutrient report is built, so they remain if a missing
    // "TablaVac.txt" raises the error there.
    experimentos::GuardarEn(carpeta, "dieta.def", d.TextoDef);
    experimentos::GuardarEn(carpeta, "dieta.sim", d.TextoSim);
    experimentos::GuardarEn(carpeta, "dieta.tot", d.TextoTotales());
    // The alias list is the user's: a rewrite that would lose lines is skipped
    // (and the report says so).
    if (d.EquivalenciasReescribibles()) experimentos::GuardarEn(carpeta, "dieta.eqi", d.TextoEquivalencias());

    const fs::path tablas = experimentos::CarpetaBajoTrabajo(carpetaTablas);
    std::string mostrada = carpetaTablas;
    // Aliases and names are appended directly to this text, so it needs a closing separator; an
    // empty folder stays empty.
    if (!mostrada.empty() && mostrada.back() != '\\' && mostrada.back() != '/') mostrada += '\\';
    const std::string informe = d.TextoNutrientes(mostrada, [&](const std::string& alias) -> std::optional<std::string> {
        // An alias names a file of the table folder, nothing above it.
        const std::string nombre = NombreSeguro(alias);
        // The same answer serves every table: TextoNutrientes skips a food whose table is missing,
        // but raises an error for "TablaVac.txt".
        if (nombre.empty() || !experimentos::ExisteArchivoEn(tablas, nombre)) return std::nullopt;
        return experimentos::LeerEn(tablas, nombre);
    });
    experimentos::GuardarEn(carpeta, "dietazil.zil", informe);
}

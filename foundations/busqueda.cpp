/*
 * Keeps the search text and condition rows between searches and passes requests to the dialog
 * through VistaBusqueda. The first search of either kind fills in the starting values. After a
 * text search the rows are written into TablaParametros, the table of option lines, where
 * FilaInicial and FilaFinal mark them; the block stored last is remembered so that the next call
 * can replace it.
 */
#include "foundations/busqueda.h"

#include <algorithm>

#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"

TAjustesBusqueda AjustesBusqueda;
bool BusquedaIniciada = false;
std::string TextoBusqueda;
std::vector<TFilaCondicion> CondicionesBusqueda;
const std::array<const char*, ColumnasCondicion> TitulosCondicion = {
    " Desde (planeta) ", " Hasta (planeta) ", " Rango (grados) ", " Mn ", " Mx ", " Dv "};
// Not owned: nothing here deletes it, and both search functions test it for null before use.
TVistaBusqueda* VistaBusqueda = nullptr;

void IniciarBusqueda() {
    TextoBusqueda = ":P:";
    CondicionesBusqueda.assign(FilasCondicion, TFilaCondicion{});
    BusquedaIniciada = true;
}

std::string LineaCondicion(const TFilaCondicion& fila) {
    std::string linea;
    for (int c = 0; c < ColumnasCondicion; ++c) {
        if (c > 0) linea += " |";
        linea += Recortar(fila[c]);
    }
    return linea;
}

namespace {

// The block of condition lines the last call stored, to replace it next time
// when it is still the end of the table.
int bloqueInicio = 0;
std::vector<std::string> bloqueLineas;

}  // namespace

void GuardarCondiciones(const std::vector<TFilaCondicion>& filas) {
    const int finBloque = bloqueInicio + static_cast<int>(bloqueLineas.size()) - 1;
    if (!bloqueLineas.empty() && bloqueInicio >= 1 && finBloque == NumLineasParametros) {
        // An equal line count does not prove the lines are still the stored ones, so each is
        // compared before any is cleared.
        bool intacto = true;
        for (int i = 0; i < static_cast<int>(bloqueLineas.size()); ++i)
            intacto = intacto && TablaParametros[bloqueInicio + i] == bloqueLineas[i];
        if (intacto) {
            for (int i = bloqueInicio; i <= finBloque; ++i) TablaParametros[i].clear();
            NumLineasParametros = bloqueInicio - 1;
        }
    }
    bloqueLineas.clear();

    const int n = NumLineasParametros;
    FilaInicial = n + 1;
    FilaFinal = n;
    int rechazadas = 0;
    for (const auto& fila : filas) {
        const bool vacia = std::all_of(fila.begin(), fila.end(), [](const std::string& c) { return Recortar(c).empty(); });
        if (vacia) continue;
        if (FilaFinal >= MaxLineasParametros) {
            ++rechazadas;
            continue;
        }
        ++FilaFinal;
        TablaParametros[FilaFinal] = CortarTexto(LineaCondicion(fila), LargoLineaParametro);
        // The copy is taken from the table, after the cut to LargoLineaParametro; an uncut copy of
        // a long row would never match later.
        bloqueLineas.push_back(TablaParametros[FilaFinal]);
    }
    bloqueInicio = FilaInicial;
    // The count covers the condition lines, so nothing appended later lands on them.
    NumLineasParametros = std::max(NumLineasParametros, FilaFinal);
    if (rechazadas > 0) {
        Plataforma().Mensaje("No hay sitio en las 60 líneas de opciones para "_cp + std::to_string(rechazadas) +
                                 (rechazadas == 1 ? " condición de búsqueda: no se guarda."_cp
                                                  : " condiciones de búsqueda: no se guardan."_cp),
                             TipoMensaje::Aviso);
    }
}

std::array<int, ColumnasCondicion> AnchoColumnasBusqueda(int ancho) {
    static const int pesos[ColumnasCondicion] = {4, 4, 6, 1, 1, 1};
    std::array<int, ColumnasCondicion> r{};
    // A width of 340 gives 79, 79, 119, 19, 19 and 19: each share of 17 is rounded, then loses one
    // pixel.
    for (int c = 0; c < ColumnasCondicion; ++c)
        r[c] = static_cast<int>(Round(pesos[c] / 17.0 * ancho)) - 1;
    return r;
}

std::string TextoRegistroEncontrado(const TRegistroNatal& r) {
    return CortarTexto(r.Nombre + " | " + r.Hora + " | " + r.Fecha + " | " + r.LugarEnUso().Lugar + " | " + r.Comentario, 218);
}

int BuscarPorTexto(const std::string& archivo, const std::string& titulo, std::string& texto) {
    if (!BusquedaIniciada) IniciarBusqueda();
    const int r = VistaBusqueda ? VistaBusqueda->PorTexto(archivo, titulo) : mrCancel;
    // Runs after a cancel too, so `texto` receives the kept search text whatever the result;
    // callers must look at the returned value.
    texto = CortarTexto(Recortar(TextoBusqueda), 80);
    GuardarCondiciones(CondicionesBusqueda);
    return r;
}

int BuscarPorCondiciones(const TRegistroNatal& r, const std::string& archivo, const std::string& titulo) {
    if (!BusquedaIniciada) IniciarBusqueda();
    if (!VistaBusqueda) return mrCancel;
    return VistaBusqueda->PorCondiciones(TextoRegistroEncontrado(r), archivo, titulo);
}

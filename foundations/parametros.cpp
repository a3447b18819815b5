/*
 * Keeps settings as text lines of the form "description;key=value" and carries them between the
 * page, an editing grid and sheet files. The page lines take effect when AplicarParametrosPagina
 * copies them into the global values. An editing session fills the shared EditorLista, shows it
 * through a hook and merges the rows back by key. A sheet is loaded, given its prompts, edited,
 * read for answers and then saved; saving discards it, so the answers must be read first.
 */
#include "foundations/parametros.h"

#include <algorithm>
#include <stdexcept>

#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"

TListaParametros ParametrosPagina;

double EscalaLetrasHarmograma = 10.0;
double FactorSeries = 1.0;
double EscalaPlanetas = 1.0;
double EscalaLetrasCarta = 1.0;
double EscalaLetrasPagina = 1.0;
double LimiteLatitudEstrellas = 7.0;
double LimiteMagnitudEstrellas = 6.5;
double IndiceMaximoConstelacion = 3.0;
double TamanoZodiaco = 1.25;
double LetrasZodiaco = 7.0;
double SemidiametroZodiaco = -5.0;
std::string SeleccionEstrellas;

std::uint8_t ModoEditorLista = 0;
TEditorLista EditorLista;
std::function<int()> GanchoEditorLista;

// No value means that no sheet is in progress. Loading, adding a prompt or editing creates it, and
// GuardarHojaParametros resets it.
std::optional<TListaParametros> HojaParametros;
double EscalaLetrasHoja = 1.0;

namespace {

constexpr std::size_t LargoLinea = 255;


}  // namespace

// ---- Page parameters --------------------------------------------------------------------

TListaParametros LineasParametrosPorDefecto() {
    // AplicarParametrosPagina looks up the keys from PFR to SBN by name. A key renamed here alone
    // would leave its setting at the fallback value.
    return {
        "Margen Superior;sup=1.00",
        "Margen Inferior;inf=0.10",
        "Margen Izquierdo;izq=0.50",
        "Margen Derecho;der=0.50",
        "Tamaño de Planetas (x);PFR=1.00"_cp,
        "Letras (en cartas);TFR=1.00",
        "Letras (en Harmogramas);FS10=1.00",
        "Letras (en página);PF8=1.00"_cp,
        "Constelación;CON=/z/b/s4.0"_cp,
        "Latitud de Estrellas;BST=6.00",
        "Magnitud Máxima;XST=3.50"_cp,
        "Índice Máximo en Constelación;IMC=3"_cp,
        "Tamaño en Zodiaco;SDI=1.25"_cp,
        "Letras (en Zodiaco);ZF7=7.00",
        "Semidiámetro en Zodiaco;SBN=-05.0"_cp,
    };
}

void ParametrosPorDefecto() { ParametrosPagina = LineasParametrosPorDefecto(); }

void AplicarParametrosPagina() {
    const auto& p = ParametrosPagina;
    // FS10 is a factor on a base size of 10, so 1.50 gives 15.0. The fallback 1.0 is used for a
    // missing or unreadable line and can differ from the default line: without BST the limit is
    // 1.0, not 6.00.
    EscalaLetrasHarmograma = LeerRealDeListaParametros(p, "FS10", 1.0) * 10.0;
    EscalaPlanetas = LeerRealDeListaParametros(p, "PFR", 1.0);
    EscalaLetrasCarta = LeerRealDeListaParametros(p, "TFR", 1.0);
    EscalaLetrasPagina = LeerRealDeListaParametros(p, "PF8", 1.0);
    LimiteLatitudEstrellas = LeerRealDeListaParametros(p, "BST", 1.0);
    LimiteMagnitudEstrellas = LeerRealDeListaParametros(p, "XST", 1.0);
    IndiceMaximoConstelacion = LeerRealDeListaParametros(p, "IMC", 1.0);
    TamanoZodiaco = LeerRealDeListaParametros(p, "SDI", 1.0);
    LetrasZodiaco = LeerRealDeListaParametros(p, "ZF7", 1.0);
    SemidiametroZodiaco = LeerRealDeListaParametros(p, "SBN", 1.0);
    std::string valor;
    // A page without a CON line ends with an empty selection instead of keeping the previous one.
    if (BuscarEnListaParametros(p, "CON", valor) < 0) valor.clear();
    SeleccionEstrellas = valor;
}

// Returns the index of the first line with the key, so later duplicates are ignored. The value is
// everything after the "=", blanks and further ";" or "=" included, which is why callers trim it
// when they need to.
int BuscarEnListaParametros(const TListaParametros& lista, const std::string& clave, std::string& valor) {
    const std::string k = Recortar(clave);
    const std::string conBlanco = "; " + k + "=";
    const std::string sinBlanco = k + "=";
    for (std::size_t i = 0; i < lista.size(); ++i) {
        const std::string linea = CortarTexto(lista[i], LargoLinea);
        std::size_t fin = std::string::npos;
        auto p = linea.find(conBlanco);
        if (p != std::string::npos) {
            fin = p + conBlanco.size();
        } else {
            // "k=" counts only where a key begins (after ";" or at the start of
            // the line, blanks allowed): key "6" is not found inside "16=".
            for (p = linea.find(sinBlanco); p != std::string::npos; p = linea.find(sinBlanco, p + 1)) {
                // Steps back over blanks to the character before the key: in "a;  b=2" it lands on
                // the ";" and b is accepted. Finding nothing but blanks means the key opens the
                // line.
                const std::size_t antes = linea.find_last_not_of(' ', p == 0 ? std::string::npos : p - 1);
                if (p == 0 || antes == std::string::npos || linea[antes] == ';') {
                    fin = p + sinBlanco.size();
                    break;
                }
            }
        }
        if (fin != std::string::npos) {
            valor = CortarTexto(linea.substr(fin), LargoLinea);
            return static_cast<int>(i);
        }
    }
    valor.clear();
    return -1;
}

double LeerRealDeListaParametros(const TListaParametros& lista, const std::string& clave, double defecto) {
    std::string valor;
    if (BuscarEnListaParametros(lista, clave, valor) < 0) return defecto;
    const auto inicio = valor.find_first_not_of(' ');
    // Leading blanks are skipped, but a trailing one makes the value count as unreadable: "1.5 "
    // returns defecto. The first test also covers the empty text, for which back() would not be
    // allowed.
    if (inicio == std::string::npos || valor.back() == ' ') return defecto;
    bool ok = false;
    const double x = TextoAReal(valor.substr(inicio), defecto, ok);
    return ok ? x : defecto;
}

// Replaces the whole line, description included, or appends a new one when no line matches.
// Description "Edad", key "3" and value "40" give " Edad; 3=40".
void CambiarEnListaParametros(TListaParametros& lista, const std::string& descripcion, const std::string& clave,
                              const std::string& valor) {
    const std::string k = Recortar(clave);
    const std::string buscado = "; " + k + "=";
    const std::string linea = " " + Recortar(descripcion) + "; " + k + "=" + Recortar(valor);
    for (auto& l : lista) {
        if (CortarTexto(l, 120).find(buscado) != std::string::npos) {
            l = linea;
            return;
        }
    }
    lista.push_back(linea);
}

void AsignarEnListaParametros(const std::string& clave, const std::string& valor) {
    const std::string k = Recortar(clave);
    const std::string v = Recortar(valor);
    if (k.empty()) return;  // an empty key would rewrite every line
    for (auto& linea : ParametrosPagina) {
        // Lines rewritten by the editor carry a blank after the ";"; both forms
        // must take page commands, as the lookup finds both.
        std::size_t fin = std::string::npos;
        auto p = linea.find(";" + k);
        if (p != std::string::npos) {
            fin = p + 1 + k.size();
        } else if ((p = linea.find("; " + k)) != std::string::npos) {
            fin = p + 2 + k.size();
        }
        // Keeps the text up to the end of the key and replaces the rest: "Margen
        // Superior;sup=1.00" set to 2 becomes "Margen Superior;sup=2". The loop goes on to later
        // lines and adds none, so an unknown key changes nothing.
        if (fin != std::string::npos) linea = linea.substr(0, fin) + "=" + v;
    }
}

// ---- The list editor's content ----------------------------------------------------------

namespace {

// Discards the former contents and makes at least one row, so an empty list still shows a line to
// work on.
void PrepararFilas(std::size_t filas, int columnas) {
    EditorLista.Celdas.assign(std::max<std::size_t>(filas, 1), std::vector<std::string>(columnas));
}

// Widens a short row on demand. The reference is valid only until that row or the grid changes
// size, so use it at once.
std::string& Celda(std::size_t fila, int columna) {
    auto& f = EditorLista.Celdas[fila];
    if (static_cast<int>(f.size()) <= columna) f.resize(columna + 1);
    return f[columna];
}

// Reads a column that a short row lacks as empty text, without widening the row as Celda does.
std::string CeldaLeida(const std::vector<std::string>& fila, int columna) {
    return columna < static_cast<int>(fila.size()) ? fila[columna] : std::string();
}

}  // namespace

// Splits each line into key, description and value, in columns 0 to 2. The shared editor state is
// overwritten completely for this use, including the mode, which goes back to 0.
void EditarListaParametros(const std::string& titulo, const TListaParametros& lista) {
    EditorLista.Titulo = titulo;
    EditorLista.TextoInsertar = "Restaurar";
    EditorLista.InsertarVisible = true;
    EditorLista.InsertarHabilitado = true;
    EditorLista.BorrarHabilitado = false;
    EditorLista.Restaurado = false;
    ModoEditorLista = 0;
    EditorLista.Anchos = {60, 180, 180};
    EditorLista.ColumnasFijas = 2;
    PrepararFilas(lista.size(), 3);
    for (std::size_t i = 0; i < lista.size(); ++i) {
        const std::string linea = CortarTexto(lista[i], LargoLinea);
        const std::size_t e = std::min(linea.find('='), linea.size());
        std::size_t c = linea.find(';');
        // A ";" that is missing or lies inside the value does not mark a key, so the text before
        // "=" becomes the description and the key stays empty. In "Letras;PF8=1", c = 6 and e = 10
        // give the key PF8 and the value 1.
        if (c == std::string::npos || e < c) c = e;
        const std::size_t desdeClave = std::min(c + 1, e);
        Celda(i, 0) = " " + Recortar(linea.substr(desdeClave, e - desdeClave));
        Celda(i, 1) = " " + Recortar(linea.substr(0, c));
        Celda(i, 2) = e < linea.size() ? linea.substr(e + 1) : std::string();
    }
}

void LeerGrillaParametros(TListaParametros& lista) {
    // After a restore the grid holds the default lines, so the list restarts from them; otherwise
    // old lines with other keys would survive the merge.
    if (EditorLista.Restaurado) lista = LineasParametrosPorDefecto();
    for (const auto& fila : EditorLista.Celdas) {
        const std::string clave = CeldaLeida(fila, 0);
        if (Recortar(clave).empty()) continue;  // nothing to find it by
        // EditarListaParametros fills the key cell with a leading blank, so the rebuilt line reads
        // "; PFR=", the form that CambiarEnListaParametros searches for.
        const std::string linea = CeldaLeida(fila, 1) + ";" + clave + "=" + CeldaLeida(fila, 2);
        std::string valor;
        const int i = BuscarEnListaParametros(lista, clave, valor);
        // Merging by key keeps lines that have no row in the grid, and the replaced lines keep
        // their place in the list.
        if (i >= 0)
            lista[i] = linea;
        else
            lista.push_back(linea);
    }
}

// Here a line is a code and a text parted by the first apostrophe. They go to columns 2 and 3; the
// two narrow fixed columns before them stay empty.
void DefinirPartes(const std::string& titulo, const TListaParametros& lista) {
    EditorLista.Titulo = titulo;
    EditorLista.TextoInsertar = "Insertar";
    EditorLista.InsertarVisible = true;
    EditorLista.InsertarHabilitado = true;
    EditorLista.BorrarHabilitado = true;
    EditorLista.Restaurado = false;
    ModoEditorLista = 1;
    EditorLista.Anchos = {3, 3, 200, 400};
    EditorLista.ColumnasFijas = 2;
    PrepararFilas(lista.size(), 4);
    for (std::size_t i = 0; i < lista.size(); ++i) {
        const std::string linea = CortarTexto(lista[i], LargoLinea);
        const std::size_t a = std::min(linea.find('\''), linea.size());
        Celda(i, 2) = " " + Recortar(linea.substr(0, a));
        Celda(i, 3) = a < linea.size() ? linea.substr(a + 1) : std::string();
    }
}

void LeerGrillaPartes(TListaParametros& lista) {
    lista.clear();
    for (const auto& fila : EditorLista.Celdas) {
        std::string codigo = Recortar(CeldaLeida(fila, 2));
        const std::string texto = Recortar(CeldaLeida(fila, 3));
        // A blank row between others is kept as an empty line, so the rows after it hold their
        // positions. Blank rows at the end are dropped after the loop.
        if (codigo.empty() && texto.empty()) {
            lista.emplace_back();
            continue;
        }
        // Padding lines up the apostrophes: "AB" gets three blanks, and with the two added below
        // the apostrophe stands at index 7. A code longer than five characters is kept whole and
        // pushes it right.
        if (codigo.size() < 5) codigo.resize(5, ' ');
        lista.push_back(codigo + "  ' " + texto);
    }
    while (!lista.empty() && lista.back().empty()) lista.pop_back();
}

void RestaurarEditorLista() {
    EditarListaParametros("Márgenes de Página"_cp, LineasParametrosPorDefecto());
    // Must follow the call above, which clears the flag. LeerGrillaParametros later reads it to
    // start from the default lines.
    EditorLista.Restaurado = true;
}

void InsertarFilaEditor(int fila, int columna) {
    auto& celdas = EditorLista.Celdas;
    if (celdas.empty()) celdas.emplace_back(EditorLista.Columnas());
    const std::size_t r = static_cast<std::size_t>(std::clamp(fila, 0, static_cast<int>(celdas.size()) - 1));
    // The new row begins as a copy of the current one, so columns 0 and 1 carry over; columns 2
    // and 3 are then emptied in one of the two.
    celdas.insert(celdas.begin() + r + 1, celdas[r]);
    // On the first row with the cursor in columns 0 to 2 the upper copy is emptied, which puts the
    // new row in front. Elsewhere the lower copy is emptied and the new row comes after.
    const std::size_t blanca = (r == 0 && columna >= 0 && columna <= 2) ? r : r + 1;
    Celda(blanca, 2).clear();
    Celda(blanca, 3).clear();
}

void BorrarFilaEditor(int fila) {
    auto& celdas = EditorLista.Celdas;
    if (celdas.empty()) return;
    const std::size_t r = static_cast<std::size_t>(std::clamp(fila, 0, static_cast<int>(celdas.size()) - 1));
    // The last remaining row is emptied instead of removed, so the grid keeps a row to type in.
    if (celdas.size() == 1) {
        for (auto& c : celdas[0]) c.clear();
        return;
    }
    celdas.erase(celdas.begin() + r);
}

// Changes the set-up for mode 2 alone, where rows cannot be inserted; the other modes keep what
// their filling function chose.
void AjustarEditorAlModo() {
    if (ModoEditorLista != 2) return;
    EditorLista.InsertarHabilitado = false;
    EditorLista.InsertarVisible = false;
    EditorLista.Anchos = {28, 260, 220};
    EditorLista.ColumnasFijas = 2;
}

TDisposicionEditor DisponerEditorLista(int anchoCliente, int altoCliente, int altoFila) {
    TDisposicionEditor d;
    d.AltoGrilla = std::max(0, altoCliente - 2 * altoFila);
    d.Arriba = altoCliente - 34;
    // The free width is shared out as gaps around four buttons: a client width of 456 gives g =
    // 100 and left edges 20, 40 + w, 60 + 2w and 80 + 3w. Below 359 g stays at 3, so the edges do
    // not turn negative.
    const int g = anchoCliente < 359 ? 3 : anchoCliente - 356;
    const int w = d.AnchoBoton;
    d.Izquierdas[0] = g / 5;
    d.Izquierdas[1] = 2 * g / 5 + w;
    d.Izquierdas[2] = 3 * g / 5 + 2 * w;
    d.Izquierdas[3] = 4 * g / 5 + 3 * w;
    return d;
}

// Without a hook to show the window the answer is a cancel, so callers leave their list unchanged.
int MostrarEditorLista() { return GanchoEditorLista ? GanchoEditorLista() : mrCancel; }

// ---- Parameter sheets ---------------------------------------------------------------

namespace {

// Sheet files live in the working folder; a name from an option line is
// reduced to a bare name there.
fs::path RutaHoja(const std::string& archivo) { return BuscarArchivo(CarpetaTrabajo(), NombreSeguro(archivo)); }

}  // namespace

void CargarHojaParametros(const std::string& archivo) {
    // The former sheet is dropped first, so an empty name or an absent file gives an empty sheet
    // and not the answers of the previous one.
    HojaParametros.emplace();
    const std::string nombre = NombreSeguro(archivo);
    if (nombre.empty()) return;
    const fs::path ruta = RutaHoja(archivo);
    // With an error code the test does not throw: a path that cannot be examined counts as absent,
    // while a file that is there but cannot be read is an error.
    std::error_code ec;
    if (!fs::is_regular_file(ruta, ec)) return;
    std::string contenido;
    if (!LeerArchivo(ruta, contenido)) throw std::runtime_error("No se pudo leer el archivo " + nombre);
    for (const auto& linea : DividirLineas(contenido)) {
        std::string l = CortarTexto(linea, 80);
        if (!l.empty()) HojaParametros->push_back(std::move(l));
    }
}

void AnadirPreguntaHoja(const std::string& etiqueta, const std::string& clave, const std::string& defecto) {
    if (!HojaParametros) HojaParametros.emplace();
    // A default given with the prompt takes precedence over the value loaded from the file and
    // also refreshes the description.
    if (!defecto.empty()) {
        CambiarEnListaParametros(*HojaParametros, etiqueta, clave, defecto);
        return;
    }
    // An empty default keeps the file's value; a prompt the file lacks still
    // gets its (empty) row, so the sheet numbers every prompt it asks.
    std::string valor;
    if (BuscarEnListaParametros(*HojaParametros, clave, valor) < 0)
        CambiarEnListaParametros(*HojaParametros, etiqueta, clave, "");
}

bool HojaParametrosCancelada = false;

bool EditarHojaParametros(const std::string& titulo, std::uint8_t modo) {
    if (!HojaParametros) HojaParametros.emplace();
    EditarListaParametros(titulo, *HojaParametros);
    // The order matters: filling the editor sets mode 0, so the requested mode is stored after it
    // and before the adjustment that reads it.
    ModoEditorLista = modo;
    AjustarEditorAlModo();
    // The flag is shared, so the outcome can still be read after this function returns. On a
    // cancel the grid is not read back and the sheet keeps the values it had.
    HojaParametrosCancelada = MostrarEditorLista() != mrOk;
    if (HojaParametrosCancelada) return false;
    LeerGrillaParametros(*HojaParametros);
    return true;
}

// A missing sheet, a missing key and an empty answer all give empty text, so a caller cannot tell
// them apart. Blanks around the value are kept.
std::string LeerRespuestaHoja(const std::string& clave) {
    if (!HojaParametros) return {};
    std::string valor;
    if (BuscarEnListaParametros(*HojaParametros, clave, valor) < 0) return {};
    return valor;
}

std::string LeerRespuestaHojaLimpia(const std::string& clave) { return Recortar(LeerRespuestaHoja(clave)); }

void GuardarHojaParametros(const std::string& archivo) {
    // The lines are taken out and the sheet is reset before anything can throw, so a bad name or a
    // failed write does not leave an old sheet behind. With no sheet in progress the file is
    // written without lines.
    TListaParametros lineas = HojaParametros ? std::move(*HojaParametros) : TListaParametros{};
    HojaParametros.reset();
    const std::string nombre = NombreSeguro(archivo);
    if (nombre.empty()) throw std::runtime_error("Nombre de archivo no válido: "_cp + archivo);
    EscritorTexto escritor(RutaHoja(archivo));
    for (const auto& l : lineas) escritor.EscribirLinea(l);
    // Closing reports whether the writing succeeded, so its result has to be checked before the
    // sheet counts as saved.
    if (!escritor.Cerrar()) throw std::runtime_error("No se pudo escribir el archivo " + nombre);
}

/*
 * Keeps a model as a table of text cells, reads and writes it as fixed-width records, and places
 * the samples of a curve in pixels. Rows are found by a three-letter key in column 0, column 1
 * holds the row labels, and line n of the model lives in column n + 1. Access by key goes through
 * LeerCeldaModelo and FijarCeldaModelo, so column 0 must be filled first, by
 * IniciarModeloArmonograma or from a file. ComentarioDelModelo is shared state: reading a model
 * sets it and SufijoDeComentario uses it. THLine stands apart from the table.
 */
#include "harmonics/modelo.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

// Entry f here and in RotulosModelo describes row f, so a new row needs both at the same index.
// Too few entries would still compile and leave null pointers at the end, from which
// IniciarModeloArmonograma would build strings.
const std::array<const char*, FilasModelo> ClavesModelo = {"FCH", "NDY", "NDP", "QBN", "RTL", "LCL", "LES", "AOH",
                                                           "PRE", "PEM", "ZDT", "MDY", "WAV", "RES", "FES", "RNG"};
const std::array<const char*, FilasModelo> RotulosModelo = {
    " Fecha", " Número de Días"_cp, " Nº de partes/día"_cp, " Banda", " Rótulo"_cp, " Color", " Estilo:Grosor",
    " Armónico:Orbe"_cp, " Receptores", " Emisores", " Zodiaco", " Forma", " Onda", " Resonancia",
    " Factor de escala", " Rango"};

// Set by LeerTextoDeModelo and emptied by LeerModeloArmonograma before it looks for the file.
// Saving a model does not change it.
std::string ComentarioDelModelo;

namespace {

// Celda returns a reference, so a read outside the table needs an empty string that outlives the
// call.
const std::string Vacio;

std::string Cortar(std::string_view t, std::size_t n) { return std::string(t.substr(0, std::min(t.size(), n))); }

int NumeroDeLinea(std::string_view linea) {
    bool ok = false;
    const int n = TextoAEntero(RecortarCelda(linea), 0, ok);
    return ok ? n : 0;
}

}  // namespace

// ---- Table ------------------------------------------------------------------------------

const std::string& TTablaModelo::Celda(int columna, int fila) const {
    // Column ColumnasModelo itself is accepted: it is a spare one past the saved columns, used
    // when columns are shifted.
    if (columna < 0 || columna > ColumnasModelo || fila < 0 || fila >= FilasModelo) return Vacio;
    return celdas_[columna][fila];
}

void TTablaModelo::FijarCelda(int columna, int fila, std::string texto) {
    if (columna < 0 || columna > ColumnasModelo || fila < 0 || fila >= FilasModelo) return;
    celdas_[columna][fila] = std::move(texto);
}

void TTablaModelo::Vaciar() {
    for (auto& c : celdas_)
        for (auto& s : c) s.clear();
}

// Only spaces are trimmed; tabs stay. A text of nothing but spaces gives an empty string.
std::string RecortarCelda(std::string_view texto) {
    const std::size_t a = texto.find_first_not_of(' ');
    if (a == std::string_view::npos) return std::string();
    const std::size_t b = texto.find_last_not_of(' ');
    return std::string(texto.substr(a, b - a + 1));
}

// Searches the table's own column 0, not ClavesModelo, so a loaded file may hold its rows in
// another order. A key shorter than three characters takes the first row that begins with it, and
// an empty one matches row 0. -1 means no match, as for "FCH" after Vaciar.
int FilaDeClave(const TTablaModelo& t, std::string_view clave) {
    const std::string_view k = clave.substr(0, std::min<std::size_t>(clave.size(), 3));
    for (int f = 0; f < FilasModelo; ++f)
        if (RecortarCelda(t.Celda(0, f)).starts_with(k)) return f;
    return -1;
}

std::string ModeloDeEjemplo(TTablaModelo& t) {
    auto fijar = [&](int linea, const char* clave, const std::string& texto) { FijarCeldaModelo(t, linea, clave, texto); };
    fijar(1, "FCH", "16/09/1996");
    fijar(1, "NDY", "7");
    fijar(1, "NDP", "24");
    fijar(1, "QBN", "1");
    fijar(1, "RTL", "Endorfina");
    fijar(1, "LCL", "Azul");
    fijar(1, "LES", "AA:3");
    fijar(1, "AOH", "9:27.69231");
    fijar(1, "PRE", "R:lhvemjsunp");
    fijar(1, "PEM", "T:lhvemjsunp");
    fijar(1, "ZDT", "trópico"_cp);
    fijar(1, "MDY", "picos");
    fijar(1, "WAV", "suave");
    fijar(1, "RES", "No");
    fijar(1, "FES", "1.0");
    fijar(1, "RNG", "12");
    struct Linea {
        int n;
        const char *color, *rotulo, *armonico, *estilo;
    };
    for (const Linea& l : {Linea{2, "Rojo", "Adrenalina", "8", "\\Cc:6"},
                           Linea{3, "Amarillo", "Serotonina", "7", "/Abc:16"}}) {
        fijar(l.n, "LCL", l.color);
        fijar(l.n, "RTL", l.rotulo);
        fijar(l.n, "QBN", "1");
        fijar(l.n, "AOH", l.armonico);
        fijar(l.n, "LES", l.estilo);
        for (const char* k : {"PRE", "PEM", "ZDT", "MDY", "WAV", "RES", "FES", "RNG"}) fijar(l.n, k, "");
    }
    return "Ejemplo con los armónicos 9,8, y 7"_cp;
}

std::string IniciarModeloArmonograma(TTablaModelo& t) {
    for (int f = 0; f < FilasModelo; ++f) {
        t.FijarCelda(0, f, ClavesModelo[f]);
        t.FijarCelda(1, f, RotulosModelo[f]);
    }
    return ModeloDeEjemplo(t);
}

std::string LeerCeldaModelo(const TTablaModelo& t, std::string_view clave, std::string_view linea) {
    const int f = FilaDeClave(t, clave);
    if (f < 0) return std::string();
    return RecortarCelda(t.Celda(NumeroDeLinea(linea) + 1, f));
}

// Read as a real and rounded, so "7.6" gives 8 and not the default. The limits are tested before
// the cast because converting a double outside the range of int is undefined.
int LeerEnteroModelo(const TTablaModelo& t, std::string_view clave, std::string_view linea, int defecto) {
    bool ok = false;
    const double v = TextoAReal(LeerCeldaModelo(t, clave, linea), 0.0, ok);
    if (!ok || v > 2147483647.0 || v < -2147483648.0) return defecto;
    return static_cast<int>(Round(v));
}

double LeerRealModelo(const TTablaModelo& t, std::string_view clave, std::string_view linea, double defecto) {
    return TextoAReal(LeerCeldaModelo(t, clave, linea), defecto);
}

void FijarCeldaModelo(TTablaModelo& t, int linea, std::string_view clave, const std::string& texto) {
    const int f = FilaDeClave(t, clave);
    if (f >= 0) t.FijarCelda(linea + 1, f, texto);
}

void ListarCeldasModelo(const TTablaModelo& t, std::string_view clave, std::vector<std::string>& lineas,
                        std::vector<std::string>& textos) {
    lineas.clear();
    textos.clear();
    for (int n = 1; n <= MaxLineasArmonograma; ++n) {
        std::string c = LeerCeldaModelo(t, clave, std::to_string(n));
        if (c.empty()) continue;
        lineas.push_back(std::to_string(n));
        textos.push_back(std::move(c));
    }
}

std::vector<std::string> LineasDelModelo(const TTablaModelo& t) {
    std::vector<std::string> lineas, textos;
    ListarCeldasModelo(t, "RTL", lineas, textos);
    return lineas;
}

// Starts from 0, so a table without bands, or with only negative or unreadable ones, gives 0.
int MayorBanda(const TTablaModelo& t) {
    std::vector<std::string> lineas, textos;
    ListarCeldasModelo(t, "QBN", lineas, textos);
    int mayor = 0;
    for (std::size_t i = 0; i < lineas.size(); ++i) mayor = std::max(mayor, LeerEnteroModelo(t, "QBN", lineas[i], 0));
    return mayor;
}

// ---- ".dhq" ------------------------------------------------------------------------------

std::string TextoDeModelo(const std::string& comentario, const TTablaModelo& t) {
    std::string s;
    auto registro = [&](int columna, int fila, const std::string& texto) {
        char cabeza[32];
        std::snprintf(cabeza, sizeof cabeza, "%3d%3d%3d", columna, fila, static_cast<int>(texto.size()));
        s += cabeza;
        s += texto;
        s += "\r\n";
    };
    // Column -1 marks the comment; the reader tells it from a cell by the sign.
    registro(-1, 0, comentario);
    for (int c = 0; c < ColumnasModelo; ++c)
        for (int f = 0; f < FilasModelo; ++f) {
            // The cut at 255 keeps a cell's length within its three digits. Blank cells are not
            // written; the reader empties the table first, so they come back blank.
            const std::string texto = Cortar(RecortarCelda(t.Celda(c, f)), 255);
            if (!texto.empty()) registro(c, f, texto);
        }
    return s;
}

// Keys and labels are wiped too and are not restored from ClavesModelo, so a text without column 0
// records leaves a table in which no key is found. Records for cells outside the table are
// ignored, and the last comment record wins.
std::string LeerTextoDeModelo(TTablaModelo& t, std::string_view texto) {
    std::string comentario = "sin comentarios";
    t.Vaciar();
    for (const std::string& entera : DividirLineas(texto)) {
        // An empty line is no record (read as one it would blank the first key).
        if (entera.empty()) continue;
        const std::string linea = Cortar(entera, 255);
        // Column and row must both be numbers: a line of blanks or of text
        // read as cell (0, 0) would erase the first key of the table.
        bool valida = true;
        // Both calls share valida, so one bad field drops the whole line. The bound of 1e6 keeps
        // the cast within int.
        auto campo = [&](std::size_t desde) {
            bool ok = false;
            const double v = TextoAReal(RecortarCelda(linea.size() > desde ? linea.substr(desde, 3) : ""), 0.0, ok);
            if (ok && v > -1e6 && v < 1e6) return static_cast<int>(Round(v));
            valida = false;
            return 0;
        };
        const int columna = campo(0);
        const int fila = campo(3);
        if (!valida) continue;
        // The length in characters 6 to 8 is not read; the text is whatever follows the nine
        // header characters.
        std::string valor = linea.size() > 9 ? linea.substr(9) : std::string();
        // Saving trimmed the cell, so the key FCH comes back as " FCH". FilaDeClave trims before
        // it compares and still finds it.
        if (columna == 0) valor.insert(0, " ");
        if (columna < 0)
            comentario = valor;
        else if (columna < ColumnasModelo && fila >= 0 && fila < FilasModelo)
            t.FijarCelda(columna, fila, std::move(valor));
    }
    ComentarioDelModelo = Cortar(comentario, 255);
    return comentario;
}

void GuardarModeloArmonograma(const std::string& comentario, const TTablaModelo& t, const std::string& archivo) {
    if (!EscribirArchivoSeguro(RutaDe1252(archivo), TextoDeModelo(comentario, t)))
        throw std::runtime_error("no se pudo escribir " + archivo);
}

// A missing file is told by the returned text, an unreadable one by an exception. In both cases
// the table keeps its cells, as it is emptied only once the contents have been read, but
// ComentarioDelModelo is already blank.
std::string LeerModeloArmonograma(TTablaModelo& t, const std::string& archivo) {
    ComentarioDelModelo.clear();
    const fs::path ruta = RutaDe1252(archivo);
    std::error_code ec;
    if (!fs::is_regular_file(ruta, ec)) return "***No existe este Modelo***";
    std::string contenido;
    if (!LeerArchivo(ruta, contenido)) throw std::runtime_error("no se pudo leer " + archivo);
    return LeerTextoDeModelo(t, contenido);
}

// ---- Columns -----------------------------------------------------------------------------

void InsertarColumnaModelo(TTablaModelo& t, int columna) {
    if (columna < 0 || columna >= ColumnasModelo) return;
    // Runs from right to left so that each column is copied before it is overwritten. Column
    // columna is not emptied: it stays as a copy of what now stands at columna + 1. The last
    // regular column moves into the spare one.
    for (int c = ColumnasModelo; c > columna; --c)
        for (int f = 0; f < FilasModelo; ++f) t.FijarCelda(c, f, t.Celda(c - 1, f));
}

void SuprimirColumnaModelo(TTablaModelo& t, int columna) {
    if (columna < 0 || columna >= ColumnasModelo) return;
    int ultima = ColumnasModelo - 1;
    for (int c = ColumnasModelo - 1; c >= 0; --c) {
        bool llena = false;
        for (int f = 0; f < FilasModelo && !llena; ++f) llena = !RecortarCelda(t.Celda(c, f)).empty();
        if (llena) {
            ultima = c;
            break;
        }
    }
    if (columna == 2)
        for (int f = 0; f < FilasModelo; ++f)
            if (RecortarCelda(t.Celda(3, f)).empty()) t.FijarCelda(3, f, t.Celda(2, f));
    for (int c = columna; c < ColumnasModelo; ++c)
        for (int f = 0; f < FilasModelo; ++f) t.FijarCelda(c, f, t.Celda(c + 1, f));
    for (int f = 0; f < FilasModelo; ++f) t.FijarCelda(ultima, f, "");
}

// Only the part before the first backslash counts: abc\def gives " abc". Without a backslash the
// result is empty, not the whole comment.
std::string SufijoDeComentario() {
    const std::size_t p = ComentarioDelModelo.find('\\');
    if (p == std::string::npos) return std::string();
    return " " + ComentarioDelModelo.substr(0, p);
}

// ---- THLine ------------------------------------------------------------------------------

void THLine::Vaciar() {
    // Old values stay in Muestras; Cuenta alone says how many are valid.
    Cuenta = 0;
    Lista = false;
}

// Sets Lista, without which both point methods return a default point. Agregar does not test it,
// so after Vaciar the samples and the placement may come in either order.
void THLine::Colocar(double escala, double izquierda, double ancho, double base, double alto) {
    Escala = escala;
    Izquierda = static_cast<std::int32_t>(Round(izquierda));
    AnchoTotal = ancho;
    Base = static_cast<std::int32_t>(Round(base));
    AltoTotal = alto;
    Lista = true;
}

// Samples are kept in thousandths: 2.5 is stored as 2500 and finer detail is lost. Values beyond
// about 2147483 either way are held at the limit so that they fit 32 bits. Once the array is full,
// further samples are dropped without notice.
void THLine::Agregar(double valor) {
    if (Cuenta >= MaxMuestrasLinea) return;
    const double v = std::clamp(1000.0 * valor, -2147483647.0, 2147483647.0);
    Muestras[Cuenta++] = static_cast<std::int32_t>(Round(v));
}

// i counts from 1, and the samples spread evenly over AnchoTotal: with Cuenta = 5 and a width of
// 400, sample 2 lies 100 right of Izquierda. Since Cuenta sets the spacing, a later Agregar moves
// the earlier points. A single sample sits at the left end, and an Escala of 0 puts each point on
// Base.
TPunto THLine::PuntoDeValor(int i, double valor) const {
    if (!Lista || i < 1 || i > Cuenta) return {};
    const double fraccion = Cuenta > 1 ? double(i - 1) / (Cuenta - 1) : 0.0;
    const double y = Escala != 0.0 ? AltoTotal * valor / Escala : 0.0;
    return {Izquierda + static_cast<int>(Round(fraccion * AnchoTotal)), Base + static_cast<int>(Round(y))};
}

TPunto THLine::PuntoDeMuestra(int i) const {
    if (!Lista || i < 1 || i > Cuenta) return {};
    return PuntoDeValor(i, Muestras[i - 1] / 1000.0);
}

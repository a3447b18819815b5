/*
 * Keeps the list of places in a file of fixed-size records that is both a binary search tree
 * (Menor, Mayor, Padre) and a doubly linked list in sort order (Anterior, Siguiente). Record 0 is
 * a header whose Menor heads the list of freed records; record 1 is the root sentinel, and places
 * hang on its greater side. TArbolGeo reads from a copy in memory and writes to file and copy
 * alike. Source lines are parsed into records, inserted, and counted per country in a table.
 * PrepararArbolGeo decides whether the tree must be rebuilt from the source.
 */
#include "nataldata/lugares.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <system_error>

#include "foundations/utilidades.h"
#include "nataldata/bitacora.h"
#include "platform/archivos.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"

namespace {

// Stored as the first byte of the data half and of the link half when the matching flag is set.
// HayQueReconstruir looks for both in record 1 before it accepts a tree file.
constexpr unsigned char kMarca = 0xC5;
constexpr const char* kNombreCabecera = "ARBOL BINARIO GEOGRAFICO";
constexpr const char* kPrefijoBorrado = "[BORRADO] ";

// Writes the lowest byte first whatever the machine's own byte order, so the file stays portable:
// 258 is stored as 02 01 00 00. The unsigned copy keeps the shifts well defined for negative
// values.
void PonerEntero(unsigned char* p, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}
std::int32_t TomarEntero(const unsigned char* p) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= std::uint32_t(p[i]) << (8 * i);
    return static_cast<std::int32_t>(u);
}
void PonerReal(unsigned char* p, float v) { PonerEntero(p, std::bit_cast<std::int32_t>(v)); }
float TomarReal(const unsigned char* p) { return std::bit_cast<float>(TomarEntero(p)); }

// A short string: a length byte and room for `capacidad` characters.
void PonerCorto(unsigned char* p, const std::string& s, std::size_t capacidad) {
    const std::size_t n = std::min(s.size(), capacidad);
    p[0] = static_cast<unsigned char>(n);
    std::memcpy(p + 1, s.data(), n);
}
std::string TomarCorto(const unsigned char* p, std::size_t capacidad) {
    // A length byte above the capacity is clamped, so a damaged record cannot make the read run
    // past its field.
    const std::size_t n = std::min<std::size_t>(p[0], capacidad);
    return std::string(reinterpret_cast<const char*>(p + 1), n);
}

std::string Mayusculas(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Runs of blanks reduced to one, then trimmed.
std::string ColapsarBlancos(const std::string& s) {
    std::string r;
    for (char c : s) {
        if (c == ' ' && (r.empty() || r.back() == ' ')) continue;
        r += c;
    }
    if (!r.empty() && r.back() == ' ') r.pop_back();
    return r;
}

std::string TextoRuta(const fs::path& p) { return Utf8A1252(p.string()); }

std::string NombreParaBitacora(const std::string& nombre850) { return Cp850A1252(nombre850); }

void ErrorES(const std::string& que, const fs::path& ruta) {
    throw ErrorArchivoGeo(que + " [" + TextoRuta(ruta) + "]");
}

// The last record read on a search path and how the search left it.
struct Recorrido {
    TNodoGeo ultimo;
    bool encontrado = false;
    bool hacia_menor = false;
    std::int32_t leidos = 0;
};

// Descends from the root sentinel until a record compares equal or the link to follow is 0. In the
// second case `ultimo` is the record a new place would hang from, `hacia_menor` tells on which
// side, and `leidos` is the depth the new place would have. BuscarNodoGeo builds its insertion on
// these three.
Recorrido Recorrer(TArbolGeo& arbol, const TNodoGeo& lugar) {
    Recorrido r;
    const std::int32_t limite = arbol.Registros();
    std::int32_t actual = 1;
    for (;;) {
        r.ultimo = arbol.Leer(actual);
        ++r.leidos;
        const int c = CompararNodosGeo(r.ultimo, lugar);
        if (c == 0) {
            r.encontrado = true;
            return r;
        }
        // A positive comparison means the record read sorts after the wanted place, so the search
        // goes on among the smaller ones.
        r.hacia_menor = c > 0;
        const std::int32_t siguiente = r.hacia_menor ? r.ultimo.Menor : r.ultimo.Mayor;
        if (siguiente == 0) return r;
        // A path longer than the file, or a link to the header, is a damaged tree.
        if (r.leidos > limite || siguiente < 1) ErrorES("Archivo geográfico dañado"_cp, arbol.Ruta());
        actual = siguiente;
    }
}

// Redirects whichever link of `padre` pointed at `viejo`; a parent of 0 means there is none. The
// record is read afresh and written at once, so a caller that holds an older copy of it must not
// write that copy back afterwards.
void CambiarHijo(TArbolGeo& arbol, std::int32_t padre, std::int32_t viejo, std::int32_t nuevo) {
    if (padre == 0) return;
    TNodoGeo p = arbol.Leer(padre);
    if (p.Menor == viejo) p.Menor = nuevo;
    else if (p.Mayor == viejo) p.Mayor = nuevo;
    arbol.Escribir(p);
}

void CambiarPadre(TArbolGeo& arbol, std::int32_t hijo, std::int32_t padre) {
    if (hijo == 0) return;
    TNodoGeo h = arbol.Leer(hijo);
    h.Padre = padre;
    arbol.Escribir(h);
}

TNodoGeo NodoVacio(std::int32_t numero) {
    TNodoGeo n;
    n.Numero = numero;
    return n;
}

}  // namespace

// ---- Records --------------------------------------------------------------------------------

std::array<unsigned char, TamanoNodoGeo> NodoGeoABytes(const TNodoGeo& nodo) {
    // Zero-filled, so the gaps between fields and the unused room of the texts have a fixed
    // content. The data sit below byte 80 and the links from there on, which lets the rebuild
    // store the data part alone. BytesANodoGeo must use the same offsets.
    std::array<unsigned char, TamanoNodoGeo> b{};
    b[0] = nodo.MarcaDatos ? kMarca : 0;
    PonerCorto(&b[1], nodo.Pais, LargoPaisGeo);
    PonerReal(&b[12], nodo.Latitud);
    PonerReal(&b[16], nodo.Longitud);
    PonerReal(&b[20], nodo.Huso);
    PonerEntero(&b[24], 0);
    PonerCorto(&b[28], nodo.Clave, LargoClaveGeo);
    PonerCorto(&b[35], nodo.Nombre, LargoNombreGeo);
    b[80] = nodo.MarcaEnlaces ? kMarca : 0;
    PonerEntero(&b[84], nodo.Menor);
    PonerEntero(&b[88], nodo.Mayor);
    PonerEntero(&b[92], nodo.Anterior);
    PonerEntero(&b[96], nodo.Siguiente);
    PonerEntero(&b[100], nodo.Numero);
    PonerEntero(&b[104], nodo.Padre);
    PonerEntero(&b[108], nodo.Profundidad);
    return b;
}

TNodoGeo BytesANodoGeo(const unsigned char* b) {
    TNodoGeo n;
    n.MarcaDatos = b[0] == kMarca;
    n.Pais = TomarCorto(&b[1], LargoPaisGeo);
    n.Latitud = TomarReal(&b[12]);
    n.Longitud = TomarReal(&b[16]);
    n.Huso = TomarReal(&b[20]);
    n.Clave = TomarCorto(&b[28], LargoClaveGeo);
    n.Nombre = TomarCorto(&b[35], LargoNombreGeo);
    n.MarcaEnlaces = b[80] == kMarca;
    n.Menor = TomarEntero(&b[84]);
    n.Mayor = TomarEntero(&b[88]);
    n.Anterior = TomarEntero(&b[92]);
    n.Siguiente = TomarEntero(&b[96]);
    n.Numero = TomarEntero(&b[100]);
    n.Padre = TomarEntero(&b[104]);
    n.Profundidad = TomarEntero(&b[108]);
    return n;
}

// Gives the form in which names are compared. The bytes are code page 850: accented vowels become
// plain capitals, and ñ becomes N followed by 0xFF, the highest byte, so it sorts after N with any
// other letter. "caña" folds to C A N 0xFF A and comes after "CANTO". Each ñ makes the result one
// byte longer than the name.
std::string PlegarNombreGeo(const std::string& nombre) {
    std::string r;
    r.reserve(nombre.size() + 2);
    for (char ch : nombre) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case 0x81: case 0x96: case 0x97: case 0xA3: r += 'U'; break;  // ü û ù ú
            case 0x82: case 0x88: case 0x89: case 0x8A: r += 'E'; break;  // é ê ë è
            case 0x83: case 0x84: case 0x85: case 0xA0: r += 'A'; break;  // â ä à á
            case 0x8B: case 0x8C: case 0x8D: case 0xA1: r += 'I'; break;  // ï î ì í
            case 0x93: case 0x94: case 0x95: case 0xA2: r += 'O'; break;  // ô ö ò ó
            case 0xA4: case 0xA5: r += 'N'; r += '\xFF'; break;          // ñ Ñ
            default: r += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : ch;
        }
    }
    return r;
}

std::string ClaveGeo(const std::string& nombre) {
    // Folds before cutting, because an ñ takes two places in the key. Short names are padded with
    // blanks, so all keys have the same length.
    std::string k = PlegarNombreGeo(nombre).substr(0, LargoClaveGeo);
    k.resize(LargoClaveGeo, ' ');
    return k;
}

// Orders by key and then by the whole folded name, which separates places whose first letters
// agree. Zero means the same place to the tree: names that differ only in case or vowel accents
// are equal, and coordinates and country play no part. Both keys must be filled in beforehand.
int CompararNodosGeo(const TNodoGeo& a, const TNodoGeo& b) {
    if (int c = a.Clave.compare(b.Clave); c != 0) return c < 0 ? -1 : 1;
    const int c = PlegarNombreGeo(a.Nombre).compare(PlegarNombreGeo(b.Nombre));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

TNodoGeo NuevoLugarGeo(const std::string& nombre, double latitud, double longitud, const std::string& pais,
                       float huso) {
    TNodoGeo n;
    n.Nombre = nombre.substr(0, LargoNombreGeo);
    n.Clave = ClaveGeo(n.Nombre);
    n.Latitud = static_cast<float>(latitud);
    n.Longitud = static_cast<float>(longitud);
    n.Pais = pais.substr(0, LargoPaisGeo);
    n.Huso = huso;
    return n;
}

// ---- The tree file ----------------------------------------------------------------------------

TArbolGeo::~TArbolGeo() { Cerrar(); }

// Loads the whole file into `copia_`, from which Leer answers; a partial record at the end is left
// out. False means the file could not be opened, while a failed read throws. With `crear` an
// existing file is emptied. After the read-only fallback searches work, but Escribir will throw.
bool TArbolGeo::Abrir(const fs::path& ruta, bool crear) {
    Cerrar();
    archivo_ = std::fopen(ruta.c_str(), crear ? "w+b" : "r+b");
    // A tree in a folder the user may not write to can still be searched.
    if (!archivo_ && !crear) archivo_ = std::fopen(ruta.c_str(), "rb");
    if (!archivo_) return false;
    ruta_ = ruta;
    if (std::fseek(archivo_, 0, SEEK_END) != 0) ErrorES("Error de lectura", ruta_);
    const long largo = std::ftell(archivo_);
    if (largo < 0) ErrorES("Error de lectura", ruta_);
    copia_.resize(std::size_t(largo / TamanoNodoGeo) * TamanoNodoGeo);
    if (std::fseek(archivo_, 0, SEEK_SET) != 0 ||
        std::fread(copia_.data(), 1, copia_.size(), archivo_) != copia_.size())
        ErrorES("Error de lectura en el archivo geográfico"_cp, ruta_);
    return true;
}

bool TArbolGeo::Cerrar() {
    // fclose flushes what is still buffered, so its result is the last word on whether the writes
    // reached the file. Closing when nothing is open counts as success.
    const bool ok = !archivo_ || std::fclose(archivo_) == 0;
    archivo_ = nullptr;
    copia_.clear();
    return ok;
}

std::int32_t TArbolGeo::Registros() {
    return static_cast<std::int32_t>(
        std::min<std::size_t>(copia_.size() / TamanoNodoGeo, std::numeric_limits<std::int32_t>::max()));
}

TNodoGeo TArbolGeo::Leer(std::int32_t numero) {
    if (!archivo_ || numero < 0 || numero >= Registros())
        ErrorES("Error de lectura en el archivo geográfico"_cp, ruta_);
    return BytesANodoGeo(&copia_[std::size_t(numero) * TamanoNodoGeo]);
}

void TArbolGeo::Escribir(const TNodoGeo& nodo) {
    const auto b = NodoGeoABytes(nodo);
    // A number equal to Registros() appends a record. Anything higher is refused, as it would
    // leave a hole of undefined records in the file.
    if (!archivo_ || nodo.Numero < 0 || nodo.Numero > Registros() ||
        std::fseek(archivo_, long(nodo.Numero) * TamanoNodoGeo, SEEK_SET) != 0 ||
        std::fwrite(b.data(), 1, b.size(), archivo_) != b.size())
        ErrorES("Error de escritura en el archivo geográfico"_cp, ruta_);
    // The copy in memory changes only after the file has accepted the write, so a failure does not
    // leave it ahead of the file.
    const std::size_t desde = std::size_t(nodo.Numero) * TamanoNodoGeo;
    if (desde + TamanoNodoGeo > copia_.size()) copia_.resize(desde + TamanoNodoGeo);
    std::memcpy(&copia_[desde], b.data(), b.size());
}

void TArbolGeo::AsegurarCabecera() {
    // A file with both fixed records is left as it is. Otherwise the header must be written before
    // the root, because Escribir accepts record 1 only once record 0 exists.
    if (Registros() >= 2) return;
    TNodoGeo cabecera = NodoVacio(0);
    cabecera.Nombre = kNombreCabecera;
    TNodoGeo raiz = NodoVacio(1);
    raiz.Nombre.clear();
    Escribir(cabecera);
    Escribir(raiz);
}

// ---- Lookup, insertion and deletion ---------------------------------------------------------------

void BuscarNodoGeo(bool insertar, int modo_bitacora, TArbolGeo& arbol, bool& encontrado, TNodoGeo& lugar) {
    // The comparison looks at the key first, so it is always derived from the name here and a
    // caller need only set the name.
    lugar.Clave = ClaveGeo(lugar.Nombre);
    arbol.AsegurarCabecera();
    Recorrido r = Recorrer(arbol, lugar);
    encontrado = r.encontrado;

    if (!insertar) {
        // The caller's record is overwritten even when nothing matched: it then holds the last
        // record on the search path, possibly the root sentinel. `encontrado` must be checked
        // before its contents are used.
        lugar = r.ultimo;
        return;
    }
    // Only places after the root sentinel belong in the tree (the sentinel
    // itself, with no name, must not be overwritten).
    if (r.ultimo.Numero == 1 && (r.encontrado || r.hacia_menor)) {
        encontrado = false;
        return;
    }
    if (r.encontrado) {
        // An existing place is updated in its own record, with its links kept. An empty country or
        // unknown zone in the new data takes the stored value. The new spelling can replace the
        // old one without moving the record, because the two names compare equal.
        TNodoGeo nodo = r.ultimo;
        if (lugar.Pais.empty()) lugar.Pais = nodo.Pais;
        if (lugar.Huso == HusoDesconocido) lugar.Huso = nodo.Huso;
        nodo.MarcaDatos = true;
        nodo.Pais = lugar.Pais;
        nodo.Latitud = lugar.Latitud;
        nodo.Longitud = lugar.Longitud;
        nodo.Huso = lugar.Huso;
        nodo.Clave = lugar.Clave;
        nodo.Nombre = lugar.Nombre;
        arbol.Escribir(nodo);
        lugar = nodo;
        if (modo_bitacora == 2) {
            char t[32];
            std::snprintf(t, sizeof t, "%6d %3d -==-", nodo.Numero, r.leidos);
            AvisarGeo(t);
        }
        return;
    }

    TNodoGeo& ultimo = r.ultimo;
    // Reserving may rewrite the header and a freed record, but not the record in `ultimo`, so that
    // copy is still current when it is written back below.
    TNodoGeo nuevo = NodoVacio(ReservarNodoGeo(arbol));
    nuevo.Pais = lugar.Pais;
    nuevo.Latitud = lugar.Latitud;
    nuevo.Longitud = lugar.Longitud;
    nuevo.Huso = lugar.Huso;
    nuevo.Clave = lugar.Clave;
    nuevo.Nombre = lugar.Nombre;
    nuevo.Padre = ultimo.Numero;
    nuevo.Profundidad = r.leidos;
    if (r.hacia_menor) {
        ultimo.Menor = nuevo.Numero;
        // `ultimo` had no smaller child, so the new record comes directly before it in sort order
        // and takes over its old predecessor. Putting B under C, with A before C, gives A, B, C: B
        // gets A as Anterior and C as Siguiente, and A's Siguiente becomes B. The other branch
        // mirrors this after `ultimo`.
        nuevo.Anterior = ultimo.Anterior;
        nuevo.Siguiente = ultimo.Numero;
        if (ultimo.Anterior != 0) {
            TNodoGeo a = arbol.Leer(ultimo.Anterior);
            a.Siguiente = nuevo.Numero;
            arbol.Escribir(a);
        }
        ultimo.Anterior = nuevo.Numero;
    } else {
        ultimo.Mayor = nuevo.Numero;
        nuevo.Anterior = ultimo.Numero;
        nuevo.Siguiente = ultimo.Siguiente;
        if (ultimo.Siguiente != 0) {
            TNodoGeo s = arbol.Leer(ultimo.Siguiente);
            s.Anterior = nuevo.Numero;
            arbol.Escribir(s);
        }
        ultimo.Siguiente = nuevo.Numero;
    }
    // The new record goes first, so the parent never gets a link to a record whose write was
    // refused.
    arbol.Escribir(nuevo);
    arbol.Escribir(ultimo);
    lugar = nuevo;
    encontrado = true;
    if (modo_bitacora == 2) {
        std::string m = NombreParaBitacora(nuevo.Nombre);
        if (m.size() < 30) m.resize(30, ' ');
        // Record numbers pass 9999 in the shipped list: a blank keeps them apart.
        for (const std::int32_t n : {nuevo.Anterior, nuevo.Siguiente, nuevo.Numero}) m += " " + RealATexto(5, 0, n);
        AvisarGeo(m);
    }
}

// Takes the first record off the free list, which hangs from the header and is chained by Menor
// forwards and Padre backwards. With an empty list it returns the number just past the end: a file
// with records 0 to 4 gives 5. Nothing is written at that place here, so the caller must write the
// record before reserving again or it will get the same number.
std::int32_t ReservarNodoGeo(TArbolGeo& arbol) {
    TNodoGeo cabecera = arbol.Leer(0);
    const std::int32_t cabeza = cabecera.Menor;
    const std::int32_t registros = arbol.Registros();
    if (cabeza == 0) return registros;
    // Records 0 and 1 are never freed, so a head below 2 or past the end can only come from a
    // damaged file.
    if (cabeza < 2 || cabeza >= registros) ErrorES("Archivo geográfico dañado"_cp, arbol.Ruta());
    const TNodoGeo libre = arbol.Leer(cabeza);
    cabecera.Menor = libre.Menor;
    arbol.Escribir(cabecera);
    if (libre.Menor != 0) CambiarPadre(arbol, libre.Menor, 0);
    return cabeza;
}

void BorrarNodoGeo(TArbolGeo& arbol, std::int32_t numero) {
    if (numero < 2) return;
    const TNodoGeo n = arbol.Leer(numero);

    // With at most one child, that child moves up into the record's place. Without children `hijo`
    // is 0, which clears the parent's link and makes CambiarPadre do nothing.
    if (n.Menor == 0 || n.Mayor == 0) {
        const std::int32_t hijo = n.Menor != 0 ? n.Menor : n.Mayor;
        CambiarHijo(arbol, n.Padre, numero, hijo);
        CambiarPadre(arbol, hijo, n.Padre);
    } else {
        // The leftmost record of the greater subtree adopts the smaller subtree;
        // the greater child takes N's place.
        std::int32_t s = n.Mayor;
        // No sound path has more steps than the file has records, so this bound stops a loop of
        // damaged links.
        const std::int32_t limite = arbol.Registros();
        for (std::int32_t pasos = 0;; ++pasos) {
            const TNodoGeo r = arbol.Leer(s);
            if (r.Menor == 0) break;
            if (pasos > limite) ErrorES("Archivo geográfico dañado"_cp, arbol.Ruta());
            s = r.Menor;
        }
        // The leftmost record has its smaller link free, and everything in the smaller subtree
        // sorts before it, so the order holds. Deleting 50 with children 30 and 70, where 70 has
        // 60 as its smaller child, hangs 30 under 60 and puts 70 where 50 was.
        TNodoGeo sucesor = arbol.Leer(s);
        sucesor.Menor = n.Menor;
        arbol.Escribir(sucesor);
        CambiarPadre(arbol, n.Menor, s);
        CambiarHijo(arbol, n.Padre, numero, n.Mayor);
        // When the greater child is itself the leftmost record, it was already changed above.
        // CambiarPadre reads it again, so its new smaller link is kept.
        CambiarPadre(arbol, n.Mayor, n.Padre);
    }

    // Takes the record out of the sorted list. Moving the subtrees did not touch Anterior or
    // Siguiente, so the neighbours in the old copy `n` are still right, but the neighbours
    // themselves must be read again because their tree links may have changed.
    if (n.Siguiente != 0) {
        TNodoGeo s = arbol.Leer(n.Siguiente);
        s.Anterior = n.Anterior;
        arbol.Escribir(s);
    }
    if (n.Anterior != 0) {
        TNodoGeo a = arbol.Leer(n.Anterior);
        a.Siguiente = n.Siguiente;
        arbol.Escribir(a);
    }

    // The record stays in the file as the new head of the free list: its Menor points to the
    // former head, whose Padre points back to it. ReservarNodoGeo relies on this chain when it
    // hands the number out again.
    TNodoGeo borrado = NodoVacio(numero);
    borrado.Nombre = (kPrefijoBorrado + n.Nombre).substr(0, LargoNombreGeo);
    TNodoGeo cabecera = arbol.Leer(0);
    if (cabecera.Menor != 0) CambiarPadre(arbol, cabecera.Menor, numero);
    borrado.Menor = cabecera.Menor;
    cabecera.Menor = numero;
    arbol.Escribir(borrado);
    arbol.Escribir(cabecera);
}

// ---- Countries ----------------------------------------------------------------------------------

void AnadirPais(TTablaPaises& tabla, const std::string& codigo, float& huso, int cuenta, bool imponer) {
    const std::string c = Mayusculas(Recortar(codigo).substr(0, LargoPaisGeo));
    if (c.empty()) return;
    auto donde = tabla.Entradas.begin();
    for (; donde != tabla.Entradas.end(); ++donde) {
        if (donde->Codigo == c) {
            donde->Cuenta += cuenta;
            // `huso` works in both directions: with `imponer` the caller's zone replaces the
            // stored one, otherwise the caller receives the stored zone. If a country is stored
            // with 1 and comes again with 2, the second caller without `imponer` gets 1 back.
            if (imponer) donde->Huso = huso;
            else huso = donde->Huso;
            return;
        }
        // Entries are kept sorted by code, so the first greater code ends the search and marks
        // where the new entry goes.
        if (donde->Codigo > c) break;
    }
    if (static_cast<int>(tabla.Entradas.size()) >= MaxPaises) {
        AvisarGeo("TOO MANY COUNTRIES");
        return;
    }
    tabla.Entradas.insert(donde, TEntradaPais{huso, cuenta, c});
}

// Counts stop at zero and the entry remains even then, so the country's zone is not lost. An
// unknown code changes nothing.
void DescontarPais(TTablaPaises& tabla, const std::string& codigo, int cuenta) {
    const std::string c = Mayusculas(Recortar(codigo).substr(0, LargoPaisGeo));
    for (TEntradaPais& e : tabla.Entradas)
        if (e.Codigo == c) e.Cuenta = std::max(0, e.Cuenta - cuenta);
}

void CargarPaises(TTablaPaises& tabla) {
    if (tabla.Cargada) return;
    // Set before the file is looked at, so a missing or unreadable table is not tried again on
    // each place.
    tabla.Cargada = true;
    std::string contenido;
    if (tabla.Archivo.empty() || !fs::exists(tabla.Archivo) || !LeerArchivo(tabla.Archivo, contenido)) return;
    // Each line holds a count, a zone and a code, separated by blanks, as GuardarPaises writes
    // them. A line without a code is dropped by AnadirPais, and an unreadable zone becomes
    // HusoDesconocido. If a code is repeated, its counts add up and the first zone stands.
    for (const std::string& bruta : DividirLineas(contenido)) {
        std::string linea = Recortar(bruta);
        if (linea.empty()) continue;
        std::size_t p = linea.find(' ');
        const std::string cuenta = linea.substr(0, p);
        linea = p == std::string::npos ? "" : Recortar(linea.substr(p + 1));
        p = linea.find(' ');
        const std::string huso = linea.substr(0, p);
        const std::string codigo = p == std::string::npos ? "" : Recortar(linea.substr(p + 1));
        float h = static_cast<float>(TextoAReal(huso, HusoDesconocido));
        AnadirPais(tabla, codigo, h, TextoAEntero(cuenta, 0), false);
    }
}

// For a rebuild, which counts the places anew but still needs the zones known from the earlier
// table.
void CargarPaisesSinCuentas(TTablaPaises& tabla) {
    CargarPaises(tabla);
    for (TEntradaPais& e : tabla.Entradas) e.Cuenta = 0;
}

void GuardarPaises(const TTablaPaises& tabla) {
    EscritorTexto salida(tabla.Archivo);
    for (const TEntradaPais& e : tabla.Entradas) {
        char t[48];
        std::snprintf(t, sizeof t, "%5u%8.3f ", unsigned(e.Cuenta) & 0xFFFFu, double(e.Huso));
        salida.EscribirLinea(t + e.Codigo);
    }
    if (!salida.Cerrar()) ErrorES("Error de escritura", tabla.Archivo);
}

// ---- Place lines --------------------------------------------------------------------------------------

bool LeerCoordenadaGeo(const std::string& texto, double& valor) {
    valor = 0.0;
    std::string partes[3];
    int n = 0;
    std::size_t desde = 0;
    for (;;) {
        const std::size_t p = texto.find(':', desde);
        if (n == 3) return false;
        partes[n++] = Recortar(texto.substr(desde, p == std::string::npos ? std::string::npos : p - desde));
        if (p == std::string::npos) break;
        desde = p + 1;
    }
    const std::string& grados = partes[0];
    // Degrees take digits only, with no sign, since the direction letter decides that in
    // LeerLineaGeo. At most nine digits keeps std::stoi within the range of int.
    if (grados.empty() || grados.size() > 9 || !std::all_of(grados.begin(), grados.end(),
                                                            [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    double minutos = 0.0, segundos = 0.0;
    bool ok = true;
    if (n >= 2) minutos = TextoAReal(partes[1], 0.0, ok);
    if (!ok) return false;
    if (n >= 3) segundos = TextoAReal(partes[2], 0.0, ok);
    if (!ok) return false;
    // Seconds are first turned into minutes: "40:24:36" gives 40 + (24 + 0.6) / 60 = 40.41.
    valor = std::stoi(grados) + (minutos + segundos / 60.0) / 60.0;
    return true;
}

// Splits a line such as "40:24 N 3:30 W Madrid [XX/1] # note" into latitude 40.4, longitude -3.5,
// name, bracket and comment; south and west are negative. On failure the coordinates stay 0 and
// the name empty, but comment and bracket may already be filled. `motivo` may be null.
bool LeerLineaGeo(const std::string& linea, double& latitud, std::string& comentario, std::string& corchete,
                  std::string& nombre, double& longitud, std::string* motivo) {
    latitud = longitud = 0.0;
    comentario.clear();
    corchete.clear();
    nombre.clear();
    auto falla = [&](const char* m) {
        if (motivo) *motivo = m;
        return false;
    };

    std::string s = linea;
    // The comment is removed before anything else, so a bracket or direction letter inside it is
    // not taken for part of the place.
    if (const std::size_t p = s.find('#'); p != std::string::npos) {
        comentario = Recortar(s.substr(p + 1)).substr(0, LargoNombreGeo);
        s.erase(p);
    }
    if (const std::size_t p = s.find('['); p != std::string::npos) {
        corchete = Recortar(s.substr(p));
        s.erase(p);
    }
    s = ColapsarBlancos(s);

    const char* letras = "NSEWnsew";
    // Coordinates contain none of these letters, so the first two found must be the directions.
    // Such letters in the name do no harm, because the name starts after the second one.
    const std::size_t a = s.find_first_of(letras);
    if (a == std::string::npos) return falla("No Stop1");
    const std::size_t b = s.find_first_of(letras, a + 1);
    if (b == std::string::npos) return falla("No Stop2");
    double v1 = 0.0, v2 = 0.0;
    if (!LeerCoordenadaGeo(s.substr(0, a), v1)) return falla("Bad 1");
    if (!LeerCoordenadaGeo(s.substr(a + 1, b - a - 1), v2)) return falla("Bad 2");
    char l1 = s[a], l2 = s[b];
    // Longitude may come first, as in "3:30 W 40:24 N"; after the swap the first pair is the
    // latitude. Two letters of the same axis, such as N and S or E and W, fail one of the two
    // checks that follow.
    if (std::strchr("EeWw", l1)) {
        std::swap(v1, v2);
        std::swap(l1, l2);
    }
    if (!std::strchr("NnSs", l1)) return falla("err_in_geo NS");
    if (!std::strchr("EeWw", l2)) return falla("err_in_geo EW");
    latitud = (l1 == 'S' || l1 == 's') ? -v1 : v1;
    longitud = (l2 == 'W' || l2 == 'w') ? -v2 : v2;
    nombre = Recortar(s.substr(b + 1)).substr(0, LargoNombreGeo);
    if (motivo) motivo->clear();
    return true;
}

// The minus sign is taken out first and applied to the finished sum, so that it covers minutes and
// seconds too: "-3:30" gives -(3 + 0.5) = -3.5. Empty text, a part that is not a number or more
// than three parts gives HusoDesconocido.
float LeerHusoTexto(const std::string& texto) {
    std::string t;
    bool negativo = false;
    for (char c : texto) {
        if (c == '-') negativo = true;
        else if (c != ' ') t += c;
    }
    if (t.empty()) return HusoDesconocido;
    double partes[3] = {0.0, 0.0, 0.0};
    int n = 0;
    std::size_t desde = 0;
    for (;;) {
        const std::size_t p = t.find(':', desde);
        if (n == 3) return HusoDesconocido;
        bool ok = false;
        partes[n++] = TextoAReal(t.substr(desde, p == std::string::npos ? std::string::npos : p - desde), 0.0, ok);
        if (!ok) return HusoDesconocido;
        if (p == std::string::npos) break;
        desde = p + 1;
    }
    const double h = partes[0] + (partes[1] + partes[2] / 60.0) / 60.0;
    return static_cast<float>(negativo ? -h : h);
}

namespace {
// The country and zone texts of a bracket part; false when it has no "/".
bool PartirCorchete(const std::string& corchete, std::string& pais, std::string& huso) {
    std::string t;
    for (char c : corchete)
        if (c != '[' && c != ']') t += c;
    t = Recortar(t);
    const std::size_t p = t.find('/');
    if (p == std::string::npos) return false;
    pais = Recortar(t.substr(0, p));
    huso = t.substr(p + 1);
    return true;
}
}  // namespace

// Besides reading the bracket, this counts one more place for the country, so each call must go
// with one place stored. The table is loaded first, so a country already known there replaces the
// bracket's zone with its own. Without a "/" the country is empty and nothing is counted.
void LeerPaisYHuso(TTablaPaises& tabla, const std::string& corchete, std::string& pais, float& huso) {
    pais.clear();
    huso = HusoDesconocido;
    std::string texto_pais, texto_huso;
    if (PartirCorchete(corchete, texto_pais, texto_huso)) {
        huso = LeerHusoTexto(texto_huso);
        pais = Mayusculas(texto_pais).substr(0, LargoPaisGeo);
    }
    CargarPaises(tabla);
    AnadirPais(tabla, pais, huso, 1, false);
}

double LeerHusoGeo(const std::string& corchete) {
    std::string pais, texto_huso;
    if (!PartirCorchete(corchete, pais, texto_huso)) return 3.0;
    const float h = LeerHusoTexto(texto_huso);
    // An unreadable zone gets the same default as a bracket without "/". The country table is
    // neither read nor changed by this function.
    return h == HusoDesconocido ? 3.0 : h;
}

// ---- Changes with country bookkeeping ----------------------------------------------------------------

void ReemplazarLugar(TTablaPaises& tabla, TArbolGeo& arbol, TNodoGeo& lugar) {
    // Searches with a copy, because a lookup overwrites its argument. The caller has already
    // counted the new place through LeerPaisYHuso, so the replaced one is discounted: a name
    // listed twice with the same country is counted twice and discounted once, which leaves 1.
    TNodoGeo existente = lugar;
    bool encontrado = false;
    BuscarNodoGeo(false, 0, arbol, encontrado, existente);
    // A place without a country keeps the existing one's, and its count with it.
    if (encontrado && !lugar.Pais.empty()) DescontarPais(tabla, existente.Pais, 1);
    BuscarNodoGeo(true, 2, arbol, encontrado, lugar);
}

bool BorrarLugar(TTablaPaises& tabla, TArbolGeo& arbol, TNodoGeo& lugar) {
    TNodoGeo existente = lugar;
    bool encontrado = false;
    BuscarNodoGeo(false, 0, arbol, encontrado, existente);
    // The number check protects the header and root sentinel. When nothing is deleted `lugar`
    // keeps what the caller passed; after a deletion it receives the old record, so its data can
    // still be shown or used.
    if (!encontrado || existente.Numero < 2) return false;
    DescontarPais(tabla, existente.Pais, 1);
    BorrarNodoGeo(arbol, existente.Numero);
    lugar = existente;
    return true;
}

// ---- Files and rebuild -------------------------------------------------------------------------------------

TArchivosGeo ArchivosGeo(const fs::path& carpeta_lugares, const fs::path& carpeta_trabajo, const std::string& fuente,
                         const std::string& arbol) {
    TArchivosGeo a;
    // What the program writes lives in the working folder (the program's own
    // folder may not be writable); a source the user keeps there comes first,
    // the shipped one otherwise.
    auto leido = [&](const std::string& nombre) {
        return ExisteArchivo(carpeta_trabajo, nombre) ? BuscarArchivo(carpeta_trabajo, nombre)
                                                      : BuscarArchivo(carpeta_lugares, nombre);
    };
    a.Fuente = leido(fuente);
    a.Arbol = BuscarArchivo(carpeta_trabajo, arbol);
    a.Paises = BuscarArchivo(carpeta_trabajo, "geo.pai");
    a.Actualizaciones = leido("geo.upd");
    a.Temporal = BuscarArchivo(carpeta_trabajo, "geo.zil");
    return a;
}

EstadoFuenteGeo HayQueReconstruir(const TArchivosGeo& archivos) {
    std::error_code ec;
    if (!fs::is_regular_file(archivos.Fuente, ec)) return EstadoFuenteGeo::FaltaFuente;
    if (!fs::is_regular_file(archivos.Arbol, ec) || !fs::is_regular_file(archivos.Paises, ec))
        return EstadoFuenteGeo::HayQueReconstruir;
    const auto t_fuente = fs::last_write_time(archivos.Fuente, ec);
    const auto t_arbol = fs::last_write_time(archivos.Arbol, ec);
    // The tree must be strictly newer than its source. Equal times also lead to a rebuild, since
    // the source may have been saved within the same clock step.
    if (ec || !(t_fuente < t_arbol)) return EstadoFuenteGeo::HayQueReconstruir;
    std::string contenido;
    std::FILE* f = std::fopen(archivos.Arbol.c_str(), "rb");
    if (!f) return EstadoFuenteGeo::HayQueReconstruir;
    unsigned char b[2 * TamanoNodoGeo];
    const std::size_t leidos = std::fread(b, 1, sizeof b, f);
    std::fclose(f);
    // Reads the header and root and wants both marks of the root in place, so an empty or cut-off
    // file is rebuilt even when its date is recent.
    if (leidos != sizeof b || b[TamanoNodoGeo] != kMarca || b[TamanoNodoGeo + TamanoDatosGeo] != kMarca)
        return EstadoFuenteGeo::HayQueReconstruir;
    return EstadoFuenteGeo::Vigente;
}

// Held in a variable so that another measure can be put in its place. If the system cannot tell
// the free space, the largest number is returned, so the rebuild is not held back.
std::function<std::uintmax_t(const fs::path&)> EspacioLibreGeo = [](const fs::path& carpeta) -> std::uintmax_t {
    std::error_code ec;
    const fs::space_info s = fs::space(carpeta.empty() ? fs::path(".") : carpeta, ec);
    return ec ? std::numeric_limits<std::uintmax_t>::max() : s.available;
};

bool FaltaEspacio(const TArchivosGeo& archivos) {
    std::error_code ec;
    const std::uintmax_t tamano = fs::file_size(archivos.Fuente, ec);
    if (ec) return false;
    const std::uintmax_t libre = EspacioLibreGeo(archivos.Arbol.parent_path());
    // Asks for free space of at least seven times the source size. Dividing instead of multiplying
    // avoids overflow: a source of 1,000,000 bytes needs 7,000,000 free, and 6,999,999 / 7 gives
    // 999,999, which is too little.
    return tamano > libre / 7;
}

void AplicarActualizaciones(TTablaPaises& tabla, TArbolGeo& arbol, const fs::path& actualizaciones) {
    std::error_code ec;
    if (actualizaciones.empty() || !fs::is_regular_file(actualizaciones, ec)) return;
    std::string contenido;
    if (!LeerArchivo(actualizaciones, contenido)) ErrorES("Error de lectura", actualizaciones);
    for (std::string linea : DividirLineas(contenido)) {
        if (linea.empty()) continue;
        const char orden = linea[0];
        // The first character is the order: a blank adds or replaces, 'b' deletes, and other
        // orders have no effect. A letter has to be removed, since it would spoil the degrees or
        // pass for a direction. Deletion finds the place by name, but the line must still have
        // readable coordinates.
        if (orden != ' ') linea.erase(0, 1);
        double lat = 0, lon = 0;
        std::string comentario, corchete, nombre;
        if (!LeerLineaGeo(linea, lat, comentario, corchete, nombre, lon)) continue;
        TNodoGeo lugar = NuevoLugarGeo(nombre, lat, lon);
        if (orden == ' ') {
            LeerPaisYHuso(tabla, corchete, lugar.Pais, lugar.Huso);
            ReemplazarLugar(tabla, arbol, lugar);
        } else if (orden == 'b') {
            BorrarLugar(tabla, arbol, lugar);
        }
    }
}

namespace {
// Hides the log when the rebuild ends, however it ends.
struct OcultarBitacora {
    ~OcultarBitacora() { BitacoraCompartida().Mostrar(false); }
};

// For a source in sort order this gives a balanced tree: seven places go in as 4, 2, 1, 3, 6, 5,
// 7, so no search passes more than three of them. In another order the tree is still correct, but
// its shape is left to chance. With no places the bounds are 1 and 0 and nothing happens.
void InsertarMediana(TTablaPaises& tabla, TArbolGeo& arbol, const std::vector<TNodoGeo>& lugares, std::size_t desde,
                     std::size_t hasta) {
    // 1-based bounds, inclusive: the median first, then each half.
    if (desde > hasta) return;
    const std::size_t medio = (desde + hasta) / 2;
    TNodoGeo lugar = lugares[medio - 1];
    ReemplazarLugar(tabla, arbol, lugar);
    if (medio > desde) InsertarMediana(tabla, arbol, lugares, desde, medio - 1);
    InsertarMediana(tabla, arbol, lugares, medio + 1, hasta);
}
}  // namespace

// Parses the source, inserts the places, applies the updates, swaps the new tree in and then saves
// the countries. Any failure on the way is thrown as an error. The result counts the source lines
// that could be read, so repeated names are included and updates are not.
int ReconstruirArbolGeo(const TArchivosGeo& archivos, TTablaPaises& tabla) {
    TBitacora& bitacora = BitacoraCompartida();
    IniciarBitacora(bitacora, 5, 15, "Reconstruyendo Archivo Geográfico"_cp);
    bitacora.Mostrar(true);
    OcultarBitacora ocultar;

    tabla.Archivo = archivos.Paises;
    CargarPaisesSinCuentas(tabla);

    std::string contenido;
    if (!LeerArchivo(archivos.Fuente, contenido)) ErrorES("Error de lectura", archivos.Fuente);

    // The parsed source goes through the temporary file, one 80-byte data part per place.
    std::FILE* temporal = std::fopen(archivos.Temporal.c_str(), "w+b");
    if (!temporal) ErrorES("No se puede crear el archivo temporal", archivos.Temporal);
    struct Cierre {
        std::FILE*& f;
        // `f` refers to the variable `temporal` itself, so setting that to null after the normal
        // close keeps the file from being closed twice.
        ~Cierre() {
            if (f) std::fclose(f);
        }
    } cierre{temporal};

    std::size_t n = 0;
    for (const std::string& linea : DividirLineas(contenido)) {
        double lat = 0, lon = 0;
        std::string comentario, corchete, nombre;
        const bool ok = LeerLineaGeo(linea, lat, comentario, corchete, nombre, lon);
        AvisarGeo(RealATexto(8, 3, lat) + RealATexto(8, 3, lon) + " " + NombreParaBitacora(nombre));
        if (!ok) continue;
        TNodoGeo lugar = NuevoLugarGeo(nombre, lat, lon);
        LeerPaisYHuso(tabla, corchete, lugar.Pais, lugar.Huso);
        const auto b = NodoGeoABytes(lugar);
        if (std::fwrite(b.data(), 1, TamanoDatosGeo, temporal) != std::size_t(TamanoDatosGeo))
            ErrorES("Error de escritura", archivos.Temporal);
        ++n;
    }

    std::vector<TNodoGeo> lugares;
    lugares.reserve(n);
    {
        std::vector<unsigned char> datos(n * TamanoDatosGeo);
        if (std::fflush(temporal) != 0 || std::fseek(temporal, 0, SEEK_SET) != 0 ||
            std::fread(datos.data(), 1, datos.size(), temporal) != datos.size())
            ErrorES("Error de lectura", archivos.Temporal);
        // Only the data part is copied in for each place. The link part stays zero, so the records
        // start without links until the insertion gives them theirs.
        unsigned char registro[TamanoNodoGeo] = {};
        for (std::size_t i = 0; i < n; ++i) {
            std::memcpy(registro, &datos[i * TamanoDatosGeo], TamanoDatosGeo);
            lugares.push_back(BytesANodoGeo(registro));
        }
    }

    // The new tree is built beside the old one and replaces it only when complete.
    fs::path nuevo = archivos.Arbol;
    nuevo += ".nuevo";
    {
        TArbolGeo arbol;
        if (!arbol.Abrir(nuevo, true)) ErrorES("No se puede crear el archivo geográfico"_cp, nuevo);
        arbol.AsegurarCabecera();
        InsertarMediana(tabla, arbol, lugares, 1, n);
        AplicarActualizaciones(tabla, arbol, archivos.Actualizaciones);
        // Closed explicitly because the destructor would ignore a failed flush, and an incomplete
        // tree must not replace the old one.
        if (!arbol.Cerrar()) ErrorES("Error de escritura en el archivo geográfico"_cp, nuevo);
    }
    // The temporary has served; nothing reads it again, so it does not stay.
    std::fclose(temporal);
    temporal = nullptr;
    std::error_code ec;
    fs::remove(archivos.Temporal, ec);
    // Overwrites `ec`, so a temporary file that could not be removed does not count as an error.
    // Up to this point the old tree is untouched.
    fs::rename(nuevo, archivos.Arbol, ec);
    if (ec) {
        fs::remove(nuevo, ec);
        ErrorES("No se puede reemplazar el archivo geográfico"_cp, archivos.Arbol);
    }
    bitacora.Mostrar(false);
    GuardarPaises(tabla);
    return static_cast<int>(n);
}

ResultadoPreparacionGeo PrepararArbolGeo(const TArchivosGeo& archivos, TTablaPaises& tabla) {
    // Starts from an empty table. When the tree is current nothing is loaded here, and the
    // countries are read from this path on their first use.
    tabla.Vaciar();
    tabla.Archivo = archivos.Paises;
    switch (HayQueReconstruir(archivos)) {
        case EstadoFuenteGeo::Vigente:
            return ResultadoPreparacionGeo::ArbolVigente;
        case EstadoFuenteGeo::FaltaFuente:
            // Not fatal: the user keeps the natal data; the picker opens with
            // whatever tree there is.
            AvisarGeo(" No existe el archivo geográfico ["_cp + TextoRuta(archivos.Fuente) + "]");
            Plataforma().Mensaje("No existe el archivo geográfico ["_cp + TextoRuta(archivos.Fuente) +
                                     "]: no se puede preparar la lista de lugares."_cp,
                                 TipoMensaje::Aviso);
            return ResultadoPreparacionGeo::SinFuente;
        case EstadoFuenteGeo::HayQueReconstruir:
            break;
    }
    if (FaltaEspacio(archivos)) {
        AvisarGeo(" Falta espacio para reconstruir ["_cp + TextoRuta(archivos.Arbol) + "]");
        Plataforma().Mensaje("No hay espacio libre en el disco para reconstruir el archivo geográfico ["_cp +
                                 TextoRuta(archivos.Arbol) + "] a partir de ["_cp + TextoRuta(archivos.Fuente) +
                                 "]. La lista de lugares puede no estar al día."_cp,
                             TipoMensaje::Aviso);
        return ResultadoPreparacionGeo::SinEspacio;
    }
    try {
        // The exceptions thrown during the rebuild end here as a message and a result code, so
        // callers need not catch them.
        ReconstruirArbolGeo(archivos, tabla);
    } catch (const std::exception& e) {
        Plataforma().Mensaje("No se pudo reconstruir el archivo geográfico: "_cp + std::string(e.what()),
                             TipoMensaje::Error);
        return ResultadoPreparacionGeo::Fallo;
    }
    return ResultadoPreparacionGeo::Reconstruido;
}

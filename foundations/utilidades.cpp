/*
 * Provides the text, number and angle helpers that other code builds on: trimming and folding,
 * searching and field splitting, reading and writing numbers, angle parsing and small numeric
 * routines. Text readers mostly pass through Recortar and then LeerNumero, which alone decides
 * what counts as a number, and fall back to the caller's default. The angle parsers turn their
 * separators into blanks and share LeerSexagesimal or the CortarCampo walk. Writers format in
 * extended precision and then tidy the result. The functions share no mutable state, so they can
 * be called in any order.
 */
#include "foundations/utilidades.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "foundations/vectores.h"
#include "platform/archivos.h"

namespace {

using Real = long double;

constexpr std::size_t npos = std::string_view::npos;

// First occurrence of `sub` in `texto`; an empty `sub` is never found.
std::size_t Buscar(std::string_view texto, std::string_view sub, std::size_t desde = 0) {
    // The standard search finds an empty text at once, at the starting position. Answering npos
    // here makes an empty key or marker count as absent in the helpers that search through this
    // function, so they neither insert at the front nor loop without advancing.
    if (sub.empty()) return npos;
    return texto.find(sub, desde);
}

bool EsDigito(char c) { return c >= '0' && c <= '9'; }

// Rough decimal order of magnitude of a number already checked for syntax
// (digits, optional point and fraction, optional exponent): enough to tell an
// overflow from an underflow.
long long OrdenDeMagnitud(std::string_view s) {
    std::size_t e = s.find_first_of("eE");
    std::string_view mantisa = s.substr(0, e);
    long long exponente = 0;
    if (e != npos) {
        std::string_view x = s.substr(e + 1);
        bool neg = !x.empty() && x[0] == '-';
        if (!x.empty() && (x[0] == '+' || x[0] == '-')) x.remove_prefix(1);
        // The cap keeps the accumulator from overflowing on an absurdly long exponent, while
        // leaving it large enough to decide the question.
        for (char c : x) exponente = std::min(exponente * 10 + (c - '0'), 1000000000LL);
        if (neg) exponente = -exponente;
    }
    std::size_t punto = mantisa.find('.');
    std::string_view entera = mantisa.substr(0, punto);
    std::size_t primero = entera.find_first_not_of('0');
    // Counts the integer digits from the first non-zero one: "1e400" gives 400 + 1 = 401, and
    // "123.4" gives 3.
    if (primero != npos) return exponente + (long long)(entera.size() - primero);
    std::string_view fraccion = punto == npos ? std::string_view() : mantisa.substr(punto + 1);
    std::size_t cifra = fraccion.find_first_not_of('0');
    if (cifra == npos) return -1000000000LL;  // zero
    // Leading zeros of the fraction lower the order: "0.002e-400" gives -400 - 2 = -402.
    return exponente - (long long)cifra;
}

// Reads the whole of `s` as a number of the program's syntax.
bool LeerNumero(std::string_view s, double& valor) {
    // The syntax is checked by hand before conversion because from_chars would also take "inf" and
    // "nan". Accepted are an optional sign, digits with an optional point and an optional exponent
    // that has digits: ".5" and "5." pass, "1e" and "." do not. `valor` is written only on
    // success.
    std::size_t i = 0, n = s.size();
    bool negativo = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negativo = s[i++] == '-';
    std::size_t inicio = i;
    std::size_t digitos = 0;
    while (i < n && EsDigito(s[i])) ++i, ++digitos;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && EsDigito(s[i])) ++i, ++digitos;
    }
    if (digitos == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exp = 0;
        while (i < n && EsDigito(s[i])) ++i, ++exp;
        if (exp == 0) return false;
    }
    if (i != n) return false;
    // from_chars takes no leading "+": the sign was read above.
    double v = 0.0;
    auto r = std::from_chars(s.data() + inicio, s.data() + n, v, std::chars_format::general);
    // from_chars reports overflow and underflow with the same code and leaves `v` alone, so the
    // order of magnitude tells them apart: "1e400" is refused, "1e-400" reads as 0.
    if (r.ec == std::errc::result_out_of_range) {
        // Underflow to zero is still a number; overflow is not.
        if (OrdenDeMagnitud(s.substr(inicio)) > 0) return false;
        v = 0.0;
    } else if (r.ec != std::errc() || r.ptr != s.data() + n) {
        return false;
    }
    if (!std::isfinite(v)) return false;
    valor = negativo ? -v : v;
    return true;
}

std::string Reemplazar(std::string_view texto, char de, char a) {
    std::string r(texto);
    std::replace(r.begin(), r.end(), de, a);
    return r;
}

// Runs of blanks reduced to one.
std::string ColapsarBlancos(std::string_view texto) {
    std::string r;
    r.reserve(texto.size());
    for (char c : texto) {
        if (c == ' ' && !r.empty() && r.back() == ' ') continue;
        r.push_back(c);
    }
    return r;
}

// The next blank-delimited field: up to the first blank (or the end), which is consumed.
std::string CortarCampo(std::string& resto) {
    // Cuts the field out of `resto` itself, so successive calls walk through the text. A leading
    // blank gives an empty field, which is why callers trim and collapse blanks first.
    std::size_t p = resto.find(' ');
    std::string campo = p == std::string::npos ? resto : resto.substr(0, p);
    resto.erase(0, p == std::string::npos ? resto.size() : p + 1);
    return campo;
}

// Degrees (or hours), minutes and seconds from a text whose separators have
// already become blanks: the shared core of the catalogue angle parsers.
double LeerSexagesimal(std::string texto, bool colapsarAntes) {
    // Recortar looks at no more than 254 characters, so the order matters for long texts:
    // collapsing first keeps runs of blanks from using up that limit.
    if (colapsarAntes) texto = Recortar(ColapsarBlancos(texto));
    else texto = ColapsarBlancos(Recortar(texto));
    // The sign is taken off before the degrees are read and applied to the whole sum at the end.
    // Otherwise "-0 30 0" would lose it, since the integer 0 has no sign; here it gives -0.5.
    bool negativo = false;
    if (!texto.empty() && texto[0] == '-') {
        negativo = true;
        texto.erase(0, 1);
    }
    std::string primero = CortarCampo(texto).substr(0, 12);
    // The minutes are what lies before the next blank; with no blank left the
    // minutes are empty and the rest is read as the seconds ("12:30": 30 s).
    std::string minutos;
    std::size_t p = texto.find(' ');
    if (p != std::string::npos) {
        minutos = texto.substr(0, p);
        texto.erase(0, p + 1);
    }
    minutos = minutos.substr(0, 12);
    std::string segundos = texto.substr(0, std::min(texto.find(' '), texto.size())).substr(0, 12);
    // Fields that cannot be read count 0, and a fraction in the first field is rounded away. "40
    // 24 30" gives 40 + (24 + 30/60)/60, about 40.40833.
    Real v = Real(TextoAEntero(primero, 0)) +
             (Real(TextoAReal(minutos, 0.0)) + Real(TextoAReal(segundos, 0.0)) / 60) / 60;
    return static_cast<double>(negativo ? -v : v);
}

// Trailing zeros after the decimal point removed (and the point itself unless
// one digit is to stay).
void QuitarCerosFinales(std::string& s, bool dejarUnDigito) {
    // Without a point the zeros are part of the integer, so "100" must stay as it is. With one,
    // "3.000" becomes "3.0" or "3", depending on `dejarUnDigito`.
    if (s.find('.') == std::string::npos) return;
    // An exponent ends in digits that are not decimals: leave it alone.
    if (s.find_first_of("eE") != std::string::npos) return;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') {
        if (dejarUnDigito) s.push_back('0');
        else s.pop_back();
    }
}

// printf of one extended real with width and precision, sized to fit whatever
// the value (a long double can need thousands of digits in fixed notation).
std::string Formatear(const char* formato, int ancho, int precision, Real x) {
    // snprintf returns the length it needed even when the buffer was too small, so a long result
    // is formatted a second time into a string of that size. The format must take exactly a width,
    // a precision and a long double.
    char buf[128];
    int n = std::snprintf(buf, sizeof buf, formato, ancho, precision, x);
    if (n < 0) return std::string();
    if (std::size_t(n) < sizeof buf) return std::string(buf, std::size_t(n));
    std::string r(std::size_t(n) + 1, '\0');
    std::snprintf(r.data(), r.size(), formato, ancho, precision, x);
    r.resize(std::size_t(n));
    return r;
}

}  // namespace

// ---- Trimming, case and single-character rewriting ------------------------------

std::string Recortar(std::string_view texto) {
    // The length limit is applied before trimming, so leading blanks count towards the 254
    // characters. Only the blank character is trimmed; tabs and line ends stay.
    texto = texto.substr(0, std::min<std::size_t>(texto.size(), 254));
    std::size_t a = texto.find_first_not_of(' ');
    if (a == npos) return std::string();
    std::size_t b = texto.find_last_not_of(' ');
    return std::string(texto.substr(a, b - a + 1));
}

std::string CortarTexto(std::string_view texto, std::size_t capacidad) {
    return std::string(texto.substr(0, std::min(capacidad, texto.size())));
}

namespace {

// Each Windows-1252 byte folded: a-z upper-cased, the accented lower-case
// vowels to their bare capitals, n-tilde to its capital.
constexpr std::array<unsigned char, 256> TablaPliegue() {
    std::array<unsigned char, 256> t{};
    // Starting from the identity leaves every byte not listed below unchanged, accented capitals
    // included. The n-tilde keeps a capital of its own, so it never compares equal to a plain N.
    for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
    for (int i = 'a'; i <= 'z'; ++i) t[i] = static_cast<unsigned char>(i - 32);
    for (int i : {0xE0, 0xE1, 0xE2, 0xE4}) t[i] = 'A';
    for (int i : {0xE8, 0xE9, 0xEA, 0xEB}) t[i] = 'E';
    for (int i : {0xEC, 0xED, 0xEE, 0xEF}) t[i] = 'I';
    t[0xF1] = 0xD1;
    for (int i : {0xF2, 0xF3, 0xF4, 0xF6}) t[i] = 'O';
    for (int i : {0xF9, 0xFA, 0xFB, 0xFC}) t[i] = 'U';
    return t;
}
constexpr std::array<unsigned char, 256> kPliegue = TablaPliegue();

}  // namespace

void MayusculasSinAcentosEn(std::string_view texto, std::string& salida) {
    // Each byte maps to exactly one byte, so a position found in the folded text is valid in the
    // original too. The caller's string is reused, which saves an allocation on repeated calls.
    salida.resize(texto.size());
    for (std::size_t i = 0; i < texto.size(); ++i)
        salida[i] = static_cast<char>(kPliegue[static_cast<unsigned char>(texto[i])]);
}

std::string MayusculasSinAcentos(std::string_view texto) {
    std::string r;
    MayusculasSinAcentosEn(texto, r);
    return r;
}

std::string PasarAMinusculas(std::string_view texto) {
    std::string r(texto);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

std::string InvertirTexto(std::string_view texto) { return std::string(texto.rbegin(), texto.rend()); }

std::string QuitarRepetidas(std::string_view texto) {
    std::bitset<256> visto;
    std::string r;
    for (char c : texto) {
        // The cast is needed because plain char may be signed, and an accented letter would then
        // index the set with a negative number. The first occurrence stays in place: "abca" gives
        // "abc".
        unsigned char u = static_cast<unsigned char>(c);
        if (visto[u]) continue;
        visto[u] = true;
        r.push_back(c);
    }
    return r;
}

std::string BlancosACeros(std::string_view texto) { return Reemplazar(texto, ' ', '0'); }
std::string BlancosACircunflejo(std::string_view texto) { return Reemplazar(texto, ' ', '^'); }

std::string RellenarConBlancos(int ancho, std::string_view texto) {
    // The width is a minimum, capped at 255; a longer text is returned whole.
    ancho = std::min(ancho, 255);
    std::string r(texto);
    if (ancho > 0 && r.size() < std::size_t(ancho)) r.insert(0, std::size_t(ancho) - r.size(), ' ');
    return r;
}

std::string EnteroConCeros(long long n, int ancho) {
    std::string r = std::to_string(n);
    // At most 17 zeros are added, so 7 with a width of 30 comes out 18 characters long.
    if (ancho > 0 && r.size() < std::size_t(ancho))
        r.insert(0, std::min<std::size_t>(17, std::size_t(ancho) - r.size()), '0');
    return r;
}

// ---- Character sets ---------------------------------------------------------------------

int ContarLetras(std::string_view conjunto, std::string_view texto) {
    // Counts characters of `texto`, repeats included: the set "ab" and the text "aabc" give 3.
    int n = 0;
    for (char c : texto)
        if (conjunto.find(c) != npos) ++n;
    return n;
}

bool ContieneAlMenos(std::string_view texto, std::string_view conjunto, int n) {
    return ContarLetras(conjunto, texto) >= n;
}

std::string QuitarLetras(std::string_view texto, std::string_view conjunto) {
    std::string r;
    for (char c : texto)
        if (conjunto.find(c) == npos) r.push_back(c);
    return r;
}

std::string DejarLetras(std::string_view texto, std::string_view conjunto) {
    std::string r;
    for (char c : texto)
        if (conjunto.find(c) != npos) r.push_back(c);
    return r;
}

// ---- Substrings, keys and markers ------------------------------------------------

std::string QuitarSubtexto(std::string_view subtexto, std::string_view texto) {
    return ReemplazarTexto(texto, subtexto, "");
}

std::string ReemplazarTexto(std::string_view texto, std::string_view viejo, std::string_view nuevo) {
    std::string r(texto);
    // Only the first occurrence is replaced. When `viejo` is empty or absent, the text comes back
    // unchanged.
    std::size_t p = Buscar(texto, viejo);
    if (p != npos) r.replace(p, viejo.size(), nuevo);
    return r;
}

std::string CambiarTerminacion(std::string_view marca, std::string_view medio,
                               std::string_view texto, std::string_view cola) {
    std::size_t p = Buscar(texto, marca);
    // Everything from the mark on is dropped and rebuilt: mark "=", middle "5", text "x=3" and
    // tail ";" give "x=5;". Without the mark, the three pieces are appended to the whole text.
    std::string r(texto.substr(0, p == npos ? texto.size() : p));
    r.append(marca).append(medio).append(cola);
    return r;
}

std::string CambiarExtension(std::string_view nombre, std::string_view extension) {
    // The cut is at the first point, not the last: "a.b.txt" with "piz" becomes "a.piz". The
    // extension is passed without its point.
    std::size_t p = nombre.find('.');
    std::string r(nombre.substr(0, p == npos ? nombre.size() : p));
    r.append(".").append(extension);
    return r;
}

std::string BorrarInicio(std::string_view texto, int n) {
    if (n <= 0) return std::string(texto);
    return std::string(texto.substr(std::min<std::size_t>(std::size_t(n), texto.size())));
}

std::string BorrarHastaSeparador(std::string_view texto, std::string_view separador, int n) {
    for (int i = 0; i < n; ++i) {
        std::size_t p = Buscar(texto, separador);
        // With fewer than n separators the loop stops early and keeps what follows the last one
        // found: "a,b" with n = 5 gives "b".
        if (p == npos) break;
        texto.remove_prefix(p + separador.size());
    }
    return std::string(texto);
}

std::string BorrarCamposComa(std::string_view texto, int n) { return BorrarHastaSeparador(texto, ",", n); }

std::string TextoEntreMarcas(std::string_view inicio, std::string_view fin,
                             std::string_view texto, std::string_view defecto) {
    std::size_t p = Buscar(texto, inicio);
    if (p == npos) return std::string(defecto);
    std::string_view resto = texto.substr(p + inicio.size());
    std::size_t q = Buscar(resto, fin);
    // A missing or empty end mark takes the rest of the text. Two marks with nothing between them
    // give an empty text, not the default, which is for a missing start mark.
    return std::string(resto.substr(0, q == npos ? resto.size() : q));
}

std::string LeerTextoTrasClave(std::string_view texto, std::string_view clave, std::string_view fin) {
    return TextoEntreMarcas(clave, fin, texto, "0");
}

int LeerEnteroTrasClave(std::string_view texto, std::string_view clave, std::string_view fin, int defecto) {
    if (Buscar(texto, clave) == npos) return defecto;
    return TextoAEntero(TextoEntreMarcas(clave, fin, texto, ""), defecto);
}

double LeerRealTrasClave(std::string_view texto, std::string_view clave, std::string_view /*fin*/,
                         double defecto) {
    std::size_t p = Buscar(texto, clave);
    if (p == npos) return defecto;
    std::string_view resto = texto.substr(p + clave.size());
    std::size_t a = resto.find_first_not_of(' ');
    if (a == npos) return defecto;
    resto.remove_prefix(a);
    // The end mark plays no part: the number stops by itself at the first character outside this
    // set. A capital E is outside it, so "1.5E3" is read as 1.5.
    std::size_t b = resto.find_first_not_of("0123456789.+-e");
    return TextoAReal(resto.substr(0, b == npos ? resto.size() : b), defecto);
}

std::string LeerValorDeArchivo(const std::string& archivo, std::string_view clave, std::string_view fin) {
    fs::path ruta(archivo);
    // A bare file name has no parent folder, so the lookup is then made in the working folder.
    fs::path carpeta = ruta.has_parent_path() ? ruta.parent_path() : fs::path(".");
    fs::path real = BuscarArchivo(carpeta, ruta.filename().string());
    std::error_code ec;
    if (!fs::exists(real, ec) || fs::is_directory(real, ec)) return std::string();
    std::string contenido;
    if (!LeerArchivo(real, contenido))
        throw std::runtime_error("Error de lectura del archivo " + archivo);
    std::string valor;
    // There is no early exit, so the last line holding the key wins. Only the first 255 bytes of
    // each line are examined.
    for (const std::string& linea : DividirLineas(contenido)) {
        std::string_view l = std::string_view(linea).substr(0, 255);
        if (Buscar(l, clave) != npos) valor = TextoEntreMarcas(clave, fin, l, "");
    }
    return valor;
}

bool CoincidePatronEntre(std::string_view texto, std::string_view patron, int minimo, int maximo) {
    // Items are separated by "^" and tested in order, and one that fails ends the test with false.
    // A leading "!" requires the text to be absent, and an empty item counts as met, so an empty
    // pattern matches everything.
    int satisfechos = 0;
    std::size_t desde = 0;
    while (true) {
        std::size_t p = patron.find('^', desde);
        std::string_view item = patron.substr(desde, p == npos ? npos : p - desde);
        bool ok;
        if (item.empty()) ok = true;
        else if (item[0] == '!') ok = Buscar(texto, item.substr(1)) == npos;
        else ok = Buscar(texto, item) != npos;
        if (!ok) return false;
        ++satisfechos;
        // Success can come before the pattern ends: with the limits 2 and 5, "a^b^c" is accepted
        // once "a" and "b" are found, and "c" is never tested.
        if (satisfechos >= minimo && satisfechos <= maximo) return true;
        if (p == npos) break;
        desde = p + 1;
    }
    // Reached when all items were met without the count entering the limits, for instance because
    // the pattern has fewer items than `minimo`.
    return true;
}

bool CoincidePatron(std::string_view texto, std::string_view patron) {
    // No count can be at most -1, so the early exit never applies and every item has to be met.
    return CoincidePatronEntre(texto, patron, 0, -1);
}

// ---- Fields ---------------------------------------------------------------------

void PartirTexto(std::string_view texto, std::string_view separador, int n,
                 std::span<std::string> campos, int& cuenta) {
    const std::size_t capacidad = campos.size();
    // The size of n says how many fields to clear beforehand, and a negative n also asks for
    // trimmed fields. It is widened before the sign change because the lowest int has no positive
    // counterpart.
    std::size_t vaciar = std::min<std::size_t>(capacidad, std::size_t(n < 0 ? -(long long)n : n));
    for (std::size_t i = 0; i < vaciar; ++i) campos[i].clear();
    auto guardar = [&](std::string_view campo, std::size_t k) {
        std::string c(campo.substr(0, LargoCampoTexto));
        if (n < 0) c = Recortar(c);
        campos[k] = std::move(c);
    };
    cuenta = 0;
    // An empty separator cannot split anything, so the whole text becomes the single field.
    if (separador.empty()) {
        if (capacidad > 0) {
            guardar(texto, 0);
            cuenta = 1;
        }
        return;
    }
    // The separator appended at the end closes the last field.
    std::string resto(texto);
    // As a result an empty text gives one empty field, and "a," gives "a" and an empty one.
    resto.append(separador);
    std::string_view v = resto;
    std::size_t p;
    // The number of fields stored is bounded by the capacity of `campos`, not by n; fields beyond
    // it are dropped.
    while (std::size_t(cuenta) < capacidad && (p = v.find(separador)) != npos) {
        guardar(v.substr(0, p), std::size_t(cuenta++));
        v.remove_prefix(p + separador.size());
    }
}

int CerrarParentesis(std::string_view texto, int posicion) {
    // `posicion` is the position, counted from 1, of a "(" already seen, so the nesting starts at
    // 1. For "(a(b)c)x" and position 1 the answer is 7, also counted from 1. An unclosed group
    // returns the text length.
    int nivel = 1;
    int largo = int(std::min<std::size_t>(texto.size(), 0x7fffffff));
    for (int i = std::max(posicion, 0) + 1; i <= largo; ++i) {
        char c = texto[std::size_t(i - 1)];
        if (c == '(') ++nivel;
        else if (c == ')' && --nivel == 0) return i;
    }
    return largo;
}

namespace {

// One step of the field walk: removes the first field and its separator (or
// up to and including the ")" of a group that comes before the separator).
// False when no separator is left.
bool SaltarCampo(std::string_view separador, std::string_view& texto) {
    std::size_t s = Buscar(texto, separador);
    if (s == npos) return false;
    std::size_t par = texto.find('(');
    if (par != npos && par < s) {
        int cierre = CerrarParentesis(texto, int(par + 1));
        texto.remove_prefix(std::min<std::size_t>(std::size_t(cierre), texto.size()));
    } else {
        texto.remove_prefix(s + separador.size());
    }
    return true;
}

}  // namespace

std::string ExtraerCampo(std::string_view separador, std::string_view texto,
                         std::string_view defecto, int n) {
    // Fields are numbered from 1, and any n below 2 gives the first one. Running out of separators
    // on the way gives the default.
    for (int i = 1; i < n; ++i)
        if (!SaltarCampo(separador, texto)) return std::string(defecto);
    std::size_t s = Buscar(texto, separador);
    std::string_view campo = texto;
    if (s != npos) {
        // A group opened before the separator shields the separators inside it: in "f(a,b),c" the
        // comma is at index 3 and the "(" at index 1, so the field runs to the ")" and is
        // "f(a,b)".
        std::size_t par = texto.find('(');
        if (par != npos && par < s) {
            int cierre = CerrarParentesis(texto, int(par + 1));
            campo = texto.substr(0, std::size_t(cierre));
        } else {
            campo = texto.substr(0, s);
        }
    }
    // A field that exists but is empty is treated like a missing one.
    if (campo.empty()) return std::string(defecto);
    return std::string(campo);
}

std::string ExtraerCampoComa(std::string_view texto, std::string_view defecto, int n) {
    return ExtraerCampo(",", texto, defecto, n);
}

int ContarCampos(std::string_view separador, std::string_view texto) {
    // When the separator is a blank, trimming would remove separators and change the count, so the
    // text is then left untouched. Otherwise it is trimmed again after each step.
    const bool recortar = separador != " ";
    std::string actual = recortar ? Recortar(texto) : std::string(texto);
    int cuenta = 1;
    while (true) {
        std::string_view v = actual;
        if (!SaltarCampo(separador, v)) break;
        ++cuenta;
        actual = recortar ? Recortar(v) : std::string(v);
    }
    return cuenta;
}

// ---- Text to number --------------------------------------------------------------

double TextoAReal(std::string_view texto, double defecto, bool& ok) {
    double v;
    // `v` is set only when LeerNumero succeeds, so it must not be read before `ok` is checked.
    ok = LeerNumero(Recortar(texto), v);
    return ok ? v : defecto;
}

double TextoAReal(std::string_view texto, double defecto) {
    bool ok;
    return TextoAReal(texto, defecto, ok);
}

int TextoAEntero(std::string_view texto, int defecto, bool& ok) {
    double v;
    ok = LeerNumero(Recortar(texto), v);
    if (ok) {
        // Halves go to the even neighbour in the default rounding mode: "2.5" gives 2 and "3.5"
        // gives 4. The range is tested before the cast because converting an out-of-range double
        // to int is undefined; "3e9" therefore gives the default.
        double r = std::nearbyint(v);
        if (r >= -2147483648.0 && r <= 2147483647.0) return static_cast<int>(r);
        ok = false;
    }
    return defecto;
}

int TextoAEntero(std::string_view texto, int defecto) {
    bool ok;
    return TextoAEntero(texto, defecto, ok);
}

double LeerFraccion(std::string_view texto, double defecto, bool& ok) {
    std::string t(texto);
    std::size_t p = t.find('/');
    // A text without "/" is read as a denominator, so "4" means 1/4 = 0.25, while "3/4" gives
    // 0.75.
    if (p == std::string::npos) {
        t.insert(0, "1/");
        p = 1;
    }
    bool okNum, okDen;
    double num = TextoAReal(Recortar(std::string_view(t).substr(0, p)), 0.0, okNum);
    double den = TextoAReal(Recortar(std::string_view(t).substr(p + 1)), 0.0, okDen);
    ok = okNum && okDen && den != 0.0;
    if (!ok) return defecto;
    double r = num / den;
    // Two finite numbers can still have an infinite quotient, such as 1e300/1e-300; it is refused
    // like a zero denominator.
    if (!std::isfinite(r)) {
        ok = false;
        return defecto;
    }
    return r;
}

double LeerFraccion(std::string_view texto, double defecto) {
    bool ok;
    return LeerFraccion(texto, defecto, ok);
}

bool EsNumero(std::string_view texto) {
    std::string t(texto);
    // This is a looser test of shape than LeerNumero: the empty text passes, while blanks and
    // exponents do not.
    if (!t.empty() && t[0] == '-') t.erase(0, 1);
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    std::size_t p = t.find('.');
    if (p != std::string::npos) t.erase(p, 1);
    return std::all_of(t.begin(), t.end(), EsDigito);
}

bool EsSi(std::string_view texto) {
    std::string t = Recortar(texto);
    return !t.empty() && (t[0] == 'S' || t[0] == 's' || t[0] == 'Y' || t[0] == 'y');
}

void AnadirRango(std::string_view item, TConjuntoCodigos& conjunto) {
    // The first "-" splits the item, and an end that cannot be read counts as 1, so "-5" means 1
    // to 5. Single codes outside 0..255 are ignored.
    std::size_t p = item.find('-');
    if (p == npos) {
        int c = TextoAEntero(item, 1);
        if (c >= 0 && c <= 255) conjunto.set(std::size_t(c));
        return;
    }
    int a = TextoAEntero(item.substr(0, p), 1);
    int b = TextoAEntero(item.substr(p + 1), 1);
    // Only the part of the range inside 0..255 can be stored.
    for (long long c = std::max(a, 0); c <= std::min(b, 255); ++c) conjunto.set(std::size_t(c));
}

TConjuntoCodigos LeerRangos(std::string_view texto) {
    std::string t = Recortar(texto);
    TConjuntoCodigos r;
    // A run of twelve zeros anywhere in the text selects every code except 0 and overrides the
    // rest of the list.
    if (t.find("000000000000") != std::string::npos) {
        r.set();
        r.reset(0);
        return r;
    }
    // The added comma closes the last item: "1-3,7" gives 1, 2, 3 and 7. An empty text becomes one
    // empty item, which AnadirRango reads as code 1.
    t.push_back(',');
    std::size_t desde = 0, p;
    while ((p = t.find(',', desde)) != std::string::npos) {
        AnadirRango(std::string_view(t).substr(desde, p - desde), r);
        desde = p + 1;
    }
    return r;
}

std::string ConjuntoATexto(const TConjuntoCodigos& conjunto) {
    std::string r;
    // The result is in ascending order whatever the order of the list: "67,65-66" gives "ABC". If
    // code 0 is in the set, the string begins with a zero byte.
    for (std::size_t c = 0; c < 256; ++c)
        if (conjunto[c]) r.push_back(static_cast<char>(c));
    return r;
}

std::string ExpandirRangos(std::string_view texto) { return ConjuntoATexto(LeerRangos(texto)); }

// ---- Number to text --------------------------------------------------------------

namespace {

// [width][.precision] with both parts plain digits; the values are capped at 255.
bool LeerEspecificacion(std::string_view medidas, int& ancho, int& precision) {
    // "8.3" gives 8 and 3, "8." gives precision 0, and without a point the precision stays 6. The
    // outputs are written even when false is returned, so callers must reset or discard them.
    ancho = 0;
    precision = 6;
    std::size_t i = 0;
    long v = 0;
    while (i < medidas.size() && EsDigito(medidas[i])) v = std::min(v * 10 + (medidas[i++] - '0'), 255L);
    ancho = int(v);
    if (i < medidas.size() && medidas[i] == '.') {
        ++i;
        v = 0;
        while (i < medidas.size() && EsDigito(medidas[i])) v = std::min(v * 10 + (medidas[i++] - '0'), 255L);
        precision = int(v);
    }
    return i == medidas.size();
}

}  // namespace

std::string FormatearReal(std::string_view medidas, double x) {
    int ancho, precision;
    if (!LeerEspecificacion(medidas, ancho, precision)) {
        ancho = 0;
        precision = 6;
    }
    // Trimming removes the padding again, so the width has no lasting effect: "8.3" turns 2.5 into
    // "2.500" and then "2.5", and 3 into "3.0".
    std::string r = Recortar(Formatear("%*.*Lf", ancho, precision, x));
    QuitarCerosFinales(r, true);
    return r;
}

std::string FormatearRealCon(std::string_view formato, double x) {
    // Only one real conversion is ever handed to the C formatter, so no
    // format text can make it read an argument that is not there.
    formato = formato.substr(0, std::min<std::size_t>(formato.size(), 255));
    std::string prefijo, sufijo;
    std::string conv;
    int cuantas = 0;
    bool valido = true;
    for (std::size_t i = 0; i < formato.size() && valido;) {
        char c = formato[i];
        if (c != '%') {
            (cuantas ? sufijo : prefijo).push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < formato.size() && formato[i + 1] == '%') {
            (cuantas ? sufijo : prefijo).push_back('%');
            i += 2;
            continue;
        }
        std::size_t j = i + 1;
        std::string flags;
        while (j < formato.size() && std::string_view("-+ 0#").find(formato[j]) != npos) flags.push_back(formato[j++]);
        std::size_t k = j;
        while (k < formato.size() && (EsDigito(formato[k]) || formato[k] == '.')) ++k;
        int ancho, precision;
        // Anything but plain measures followed by a letter for a real is refused, so "*", "%s" or
        // "%n" never reach the C formatter.
        if (!LeerEspecificacion(formato.substr(j, k - j), ancho, precision) || k >= formato.size() ||
            std::string_view("fFeEgG").find(formato[k]) == npos) {
            valido = false;
            break;
        }
        bool conPrecision = formato.substr(j, k - j).find('.') != npos;
        // The conversion is rebuilt from the parsed parts, with the capped numbers and an "L" to
        // match the long double argument. A precision is written only if the format had one, so
        // "%f" keeps the standard six decimals.
        conv = "%" + flags + std::to_string(ancho) + (conPrecision ? "." + std::to_string(precision) : "") +
               "L" + formato[k];
        ++cuantas;
        i = k + 1;
    }
    // With no conversion, more than one or an invalid one, the text around it is discarded as well
    // and the bare number is written.
    if (!valido || cuantas != 1) {
        prefijo.clear();
        sufijo.clear();
        conv = "%Lg";
    }
    std::string numero;
    int n = std::snprintf(nullptr, 0, conv.c_str(), static_cast<Real>(x));
    if (n > 0) {
        numero.assign(std::size_t(n) + 1, '\0');
        std::snprintf(numero.data(), numero.size(), conv.c_str(), static_cast<Real>(x));
        numero.resize(std::size_t(n));
    }
    std::string r = prefijo + numero + sufijo;
    r = Recortar(r.substr(0, 255));
    // Zeros are removed from the end of the whole text, so a suffix normally protects the
    // decimals: "%.2f" writes 2.5 as "2.5", but "%.2f km" writes "2.50 km".
    QuitarCerosFinales(r, false);
    return r;
}

std::string RealATexto(int ancho, int decimales, double x) {
    std::string r = CampoReal(x, ancho, decimales);
    if (r.size() > 40) r.resize(40);
    return r;
}

std::string GradosATexto(double x) {
    if (!std::isfinite(x)) return Formatear("%*.*Lg", 0, 6, x);
    Real a = std::fabs(Real(x));
    Real d = std::trunc(a);
    // Rounding to whole seconds comes before the split into degrees and minutes, so a carry
    // reaches every part: 9.99999 has 3599.964 seconds, rounded to 3600, and comes out as 10:00:00
    // instead of showing 60 seconds.
    Real s = std::nearbyint((a - d) * 3600);
    // The extra 0.1666 s keeps a whole number of seconds from coming out as 59.99... minutes.
    Real g = d + (s + 0.1666L) / 3600;
    Real D = std::trunc(g);
    Real fm = (g - D) * 60;
    Real M = std::trunc(fm);
    Real S = std::nearbyint((fm - M) * 60);
    char grados[64], ms[16];
    std::snprintf(grados, sizeof grados, "%4.0Lf", D);
    std::snprintf(ms, sizeof ms, "%2.0Lf:%2.0Lf", M, S);
    std::string campo = grados, resto = BlancosACeros(ms);
    char signo = x < 0 ? '-' : ' ';
    // The sign replaces the blank next to the digits, so the column width is kept: -40.4 gives "
    // -40:24:00".
    std::size_t blanco = campo.find_last_of(' ');
    if (blanco != std::string::npos) campo[blanco] = signo;
    else campo.insert(0, 1, signo);  // four-digit degrees: the field widens
    return campo + ":" + resto;
}

std::string GradosATextoCorto(double x) {
    // Adds 1/72 of a second before the rounding. Seconds are then shown only when they are not
    // zero: 40.4 ends as "40:24", 40.405 as "40:24:18".
    std::string r = GradosATexto(x + 1.0 / 259200.0);
    if (r.size() >= 3 && r.compare(r.size() - 3, 3, ":00") == 0) r.resize(r.size() - 3);
    return r;
}

std::string EnteroABinario(std::string_view digitos, long long n, int ancho) {
    const char cero = digitos.size() > 0 ? digitos[0] : '0';
    const char uno = digitos.size() > 1 ? digitos[1] : '1';
    std::string r;
    if (ancho > 0) {
        ancho = std::min(ancho, 255);
        for (int i = 0; i < ancho; ++i) {
            // The remainder of a negative number is -1, hence the test against 0; the digits
            // written are those of its absolute value. With a fixed width the higher digits are
            // lost: 5 in two places gives "01".
            r.insert(r.begin(), n % 2 != 0 ? uno : cero);
            n /= 2;
        }
        return r;
    }
    for (int i = 0; i < 64; ++i) {
        r.insert(r.begin(), n % 2 != 0 ? uno : cero);
        n /= 2;
        // Testing after the insertion makes 0 come out as one digit, not as an empty text.
        if (n == 0) break;
    }
    return r;
}

std::string EnteroABits(long long n, int unidades) {
    // Four digits per unit. The comparison avoids a large product, and EnteroABinario cuts the
    // result to 255 digits.
    int ancho = unidades > 64 ? 256 : 4 * unidades;
    return EnteroABinario("01", n, ancho);
}

std::string NumeroRomano(long long n) {
    static const char* const kRomanos[28] = {
        "I",     "II",     "III",   "IV",   "V",    "VI",    "VII",    "VIII",  "IX",   "X",
        "XI",    "XII",    "XIII",  "XIV",  "XV",   "XVI",   "XVII",   "XVIII", "XIX",  "XX",
        "XXI",   "XXII",   "XXIII", "XXIV", "XXV",  "XXVI",  "XXVII",  "XXVIII"};
    // Numbers run in a cycle of 28: 29 gives "I" again and 0 gives "XXVIII". The correction below
    // is needed because the remainder of a negative number is negative.
    long long k = (n - 1) % 28;
    if (k < 0) k += 28;
    return kRomanos[k];
}

// ---- Fixed-field writers ------------------------------------------------------------

std::string CampoEntero(long long n, int ancho) {
    char buf[300];
    std::snprintf(buf, sizeof buf, "%*lld", std::clamp(ancho, 0, 255), n);
    return buf;
}

std::string CampoReal(long double x, int ancho, int decimales) {
    if (decimales < 0) return CampoCientifico(x, ancho);
    // Not printf: a desktop locale with a decimal comma must not reach the files.
    std::string s(128, '\0');
    for (;;) {
        const auto r = std::to_chars(s.data(), s.data() + s.size(), x, std::chars_format::fixed, std::min(decimales, 60));
        if (r.ec == std::errc()) {
            s.resize(std::size_t(r.ptr - s.data()));
            break;
        }
        // The text did not fit, so the buffer grows eightfold and the conversion is repeated; very
        // large values need thousands of digits in fixed notation.
        s.resize(s.size() * 8);
    }
    const std::size_t minimo = std::size_t(std::clamp(ancho, 0, 255));
    if (s.size() < minimo) s.insert(0, minimo - s.size(), ' ');
    return s;
}

std::string CampoCientifico(long double x, int ancho) {
    ancho = std::clamp(ancho, 0, 255);
    // Eight places are kept for the sign, the point and the six characters of an exponent such as
    // "E+0003". A width of 14 leaves 6 digits, so 1234.5 becomes "1.23450E+0003" with one blank in
    // front.
    int digitos = std::max(2, std::min(18, ancho - 8));
    std::string r;
    if (!std::isfinite(x)) {
        r = Formatear("%*.*Lg", 0, 6, x);
    } else {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*Le", digitos - 1, x);
        std::string m = buf;
        std::size_t e = m.find('e');
        int exp = std::atoi(m.c_str() + e + 1);
        char cola[16];
        std::snprintf(cola, sizeof cola, "E%c%04d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
        r = m.substr(0, e) + cola;
    }
    if (r.size() < std::size_t(ancho)) r.insert(0, std::size_t(ancho) - r.size(), ' ');
    return r;
}

// ---- Catalogue field parsers ----------------------------------------------------

int NumeroDeSigno(std::string_view texto) {
    std::string t = MayusculasSinAcentos(texto);
    if (t.empty()) return 0;
    std::string_view tres = std::string_view(t).substr(0, 3);
    // These names must be tested before the initial, which would otherwise choose the other sign
    // with the same letter: L stands for 5, C for 4, A for 1 and S for 9.
    if (tres == "LIB") return 7;
    if (tres == "CAP") return 10;
    if (tres == "ACU" || tres == "AQU") return 11;
    if (tres == "SCO" || tres == "ESC") return 8;
    // The "|" only hold the places of the signs named above; they are not letters.
    static constexpr std::string_view kIniciales = "ATGCLV||S||P";
    if (t[0] == '|') return 0;
    std::size_t p = kIniciales.find(t[0]);
    return p == npos ? 0 : int(p) + 1;
}

double LeerLongitudSigno(std::string_view texto) {
    std::string t = ColapsarBlancos(Recortar(texto));
    int grados = TextoAEntero(CortarCampo(t), 0);
    int signo = NumeroDeSigno(CortarCampo(t));
    double minutos = TextoAReal(t, 0.0);
    // "15 Leo 30" gives 15 + 30 * (5 - 1) + 30/60 = 135.5. The minutes are whatever follows the
    // sign and must be a bare number, or they count 0.
    return grados + 30.0 * (signo - 1) + minutos / 60.0;
}

double LeerGradosConSigno(std::string_view texto) {
    return LeerSexagesimal(Reemplazar(texto, ':', ' '), false);
}

double LeerLatitudNS(std::string_view texto) {
    std::string t = ColapsarBlancos(Recortar(texto));
    int grados = TextoAEntero(CortarCampo(t), 0);
    std::string hemisferio = CortarCampo(t);
    double minutos = TextoAReal(t, 0.0);
    double v = grados + minutos / 60.0;
    // The sign is applied after the minutes are added, so "40 S 24" gives -40.4. A missing or
    // different letter leaves the value positive.
    if (!hemisferio.empty() && (hemisferio[0] == 'S' || hemisferio[0] == 's')) v = -v;
    return v;
}

double LeerAscensionRecta(std::string_view texto) {
    std::string t(texto);
    for (char& c : t)
        if (c == 'h' || c == 'm' || c == 's' || c == ':') c = ' ';
    // The text is in hours, and one hour is 15 degrees: "6h30m0s" reads as 6.5 and gives 97.5. The
    // unit letters are recognised in lower case only.
    return LeerSexagesimal(t, false) * 15.0;
}

double LeerGradosMinutosSegundos(std::string_view texto) {
    std::string t(texto);
    for (char& c : t)
        if (static_cast<unsigned char>(c) == 176 || c == '\'' || c == '"' || c == ':') c = ' ';
    return LeerSexagesimal(t, true);
}

std::string LimpiarTextoFecha(std::string_view texto) {
    std::size_t barra = texto.find('|');
    // Drops a time written before the bar, so "17:10:00 | 3/5/1948" continues as the date alone.
    if (barra != npos) texto.remove_prefix(barra + 1);
    std::string t;
    for (char c : texto)
        if (c != ' ') t.push_back(c);
    std::size_t n = t.size();
    // Shortens a year of the form 19xx to two digits: "3/5/1948" becomes "3/5/48". The character
    // before it must not be a digit, so a longer number such as 21948 is left whole, and the
    // length test keeps that index valid.
    if (n >= 5 && t[n - 4] == '1' && t[n - 3] == '9' && !EsDigito(t[n - 5])) t.erase(n - 4, 2);
    return Recortar(t);
}

// ---- Numeric helpers ---------------------------------------------------------------

double Potencia(int n, double x) {
    double r = 1.0;
    if (n <= 0) return r;
    // Powers of 1 and -1 never reach the early exit below, so without this line a large n would
    // run through all its steps.
    if (std::fabs(x) == 1.0) return (x < 0 && n % 2 != 0) ? -1.0 : 1.0;
    for (int i = 1; i <= n; ++i) {
        r *= x;
        // Once zero, infinite or NaN the product no longer changes but for its
        // sign, so a large n costs nothing.
        if (r == 0.0 || !std::isfinite(r)) {
            // The factors left over can still change the sign: for -1e200 cubed the second step
            // gives +infinity, one factor remains, and the result is -infinity.
            if (x < 0 && (n - i) % 2 != 0) r = -r;
            break;
        }
    }
    return r;
}

long long MaximoComunDivisor(long long a, long long b) {
    // Negating in unsigned arithmetic gives the right magnitude even for the lowest long long,
    // whose positive value does not fit the signed type.
    unsigned long long x = a < 0 ? 0ULL - static_cast<unsigned long long>(a) : static_cast<unsigned long long>(a);
    unsigned long long y = b < 0 ? 0ULL - static_cast<unsigned long long>(b) : static_cast<unsigned long long>(b);
    if (x == 0 || y == 0) return 0;
    while (y != 0) {
        unsigned long long t = x % y;
        x = y;
        y = t;
    }
    // The one result that does not fit is 2^63, which arises when both arguments are the lowest
    // long long; it is returned as the largest value.
    return x > 9223372036854775807ULL ? std::numeric_limits<long long>::max() : static_cast<long long>(x);
}

namespace {

std::span<const double> Tramo(std::span<const double> valores, int ultimo) {
    if (ultimo < 0) return {};
    // `ultimo` is the index of the last element, inclusive and counted from 0; it is cut to the
    // length of the span. An empty stretch makes the minimum and maximum 0.0.
    return valores.first(std::min<std::size_t>(valores.size(), std::size_t(ultimo) + 1));
}

}  // namespace

double MinimoDeReales(std::span<const double> valores, int ultimo) {
    auto t = Tramo(valores, ultimo);
    return t.empty() ? 0.0 : *std::min_element(t.begin(), t.end());
}

double MaximoDeReales(std::span<const double> valores, int ultimo) {
    auto t = Tramo(valores, ultimo);
    return t.empty() ? 0.0 : *std::max_element(t.begin(), t.end());
}

long long MinimoRedondeado(std::span<const double> valores, int ultimo) {
    return Round(MinimoDeReales(valores, ultimo));
}

long long MaximoRedondeado(std::span<const double> valores, int ultimo) {
    return Round(MaximoDeReales(valores, ultimo));
}

void IntercambiarReales(double& a, double& b) { std::swap(a, b); }

double DistanciaAngular(double a, double b) {
    double c = NormalizarGrados(a - b);
    return c > 180.0 ? 360.0 - c : c;
}

double PuntoMedio(double a, double b) {
    if (a > b) std::swap(a, b);
    double m = (a + b) / 2.0;
    // When the direct stretch is the longer way round, the midpoint lies opposite: 340 and 40
    // average 190, differ by 300, and give 370, that is 10. At exactly 180 degrees apart the plain
    // mean is kept.
    if (NormalizarGrados(b - a) > 180.0) return NormalizarGrados(m + 180.0);
    return m;
}

void OrdenarPorValor(std::span<const double> valores, int n, std::span<int> orden) {
    // Elements are used from index 1 and entry 0 is left alone, so the highest usable index is one
    // less than the shorter span.
    long long limite = std::min<long long>(std::ssize(valores), std::ssize(orden)) - 1;
    if (n > limite) n = int(std::max<long long>(limite, 0));
    for (int i = 1; i <= n; ++i) orden[std::size_t(i)] = i;
    // Selection sort on the indices; `valores` is not moved. Larger absolute values come first,
    // and values closer than 0.001 are ordered by index: 2, -5 and 2.0005 give the order 2, 1, 3.
    for (int i = 1; i < n; ++i) {
        int mejor = i;
        for (int j = i + 1; j <= n; ++j) {
            double vj = valores[std::size_t(orden[std::size_t(j)])];
            double vm = valores[std::size_t(orden[std::size_t(mejor)])];
            bool gana;
            if (std::fabs(vj - vm) < 0.001) gana = orden[std::size_t(j)] < orden[std::size_t(mejor)];
            else gana = std::fabs(vj) > std::fabs(vm);
            if (gana) mejor = j;
        }
        std::swap(orden[std::size_t(i)], orden[std::size_t(mejor)]);
    }
}

void VectorArmonicoPonderado(std::span<const double> longitudes, std::span<const double> pesos, int n,
                             double armonico, double& fase, double& amplitud, double& sumaPesos) {
    long long limite = std::min<long long>(std::ssize(longitudes), std::ssize(pesos)) - 1;
    if (n > limite) n = int(std::max<long long>(limite, 0));
    Real c = 0, s = 0, w = 0;
    for (int i = 1; i <= n; ++i) {
        // The angle is reduced in degrees before the conversion to radians, which keeps the
        // argument of the cosine and sine small for high harmonics.
        Real ang = NormalizarGrados(armonico * longitudes[std::size_t(i)]) * (PiExtendido / 180);
        Real p = pesos[std::size_t(i)];
        c += p * std::cos(ang);
        s += p * std::sin(ang);
        w += p;
    }
    sumaPesos = static_cast<double>(w);
    // Weights that are missing or cancel out would make the division below meaningless.
    // `sumaPesos` has already been set, so the caller can still see the total.
    if (std::fabs(w) < 0.001L) {
        fase = 0.0;
        amplitud = 0.0;
        return;
    }
    fase = RadianesAGrados(ArcoTangenteCompleta(static_cast<double>(s), static_cast<double>(c)));
    // The length of the vector sum over the total weight: longitudes 0 and 90 with weights 1 and
    // harmonic 1 give phase 45 and amplitude 0.7071. The phase belongs to the multiplied angles
    // and is not divided by `armonico`.
    amplitud = static_cast<double>(std::sqrt(c * c + s * s) / w);
}

void VectorArmonico(std::span<const double> longitudes, int n, double armonico,
                    double& fase, double& amplitud) {
    if (n > std::ssize(longitudes) - 1) n = int(std::max<std::ptrdiff_t>(std::ssize(longitudes) - 1, 0));
    // Without elements there is no direction, and the division by n below would be by zero.
    if (n <= 0) {
        fase = 0.0;
        amplitud = 0.0;
        return;
    }
    Real c = 0, s = 0;
    for (int i = 1; i <= n; ++i) {
        Real ang = NormalizarGrados(armonico * longitudes[std::size_t(i)]) * (PiExtendido / 180);
        c += std::cos(ang);
        s += std::sin(ang);
    }
    fase = RadianesAGrados(ArcoTangenteCompleta(static_cast<double>(s), static_cast<double>(c)));
    // Equal weights make n the total: longitudes 0 and 180 cancel in harmonic 1 but coincide in
    // harmonic 2, where the amplitude is 1.
    amplitud = static_cast<double>(std::sqrt(c * c + s * s) / n);
}

bool InvertirMatriz3(const TMatriz3& a, TMatriz3& out) {
    auto cof = [&](int i, int j) {
        int r0 = (i + 1) % 3, r1 = (i + 2) % 3, c0 = (j + 1) % 3, c1 = (j + 2) % 3;
        // Cyclic order of the remaining rows and columns carries the cofactor's sign.
        return Real(a[r0][c0]) * a[r1][c1] - Real(a[r0][c1]) * a[r1][c0];
    };
    Real det = Real(a[0][0]) * cof(0, 0) + Real(a[0][1]) * cof(0, 1) + Real(a[0][2]) * cof(0, 2);
    // Written as a negated comparison so that a NaN determinant is refused too. On false, `out`
    // keeps its previous contents.
    if (!(std::fabs(det) >= 1e-5L)) return false;
    TMatriz3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = static_cast<double>(cof(i, j) / det);
    // The result is built in `r` and copied last because `cof` reads `a` throughout the loops; the
    // caller may therefore pass the same matrix as input and output.
    out = r;
    return true;
}

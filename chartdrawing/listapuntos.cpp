/*
 * Turns short point expressions into stored codes and edits the global list that holds them. An
 * expression is split at commas, then its sets, harmonics and series are replaced one at a time,
 * each replacement going back through ExpandirPuntos until plain text is left for
 * NormalizarCodigoPunto. Nested calls share one budget, set up by the outermost call. List entries
 * run from 1 to NumPuntosSeleccion; removing codes clears the slots that become free, while
 * emptying the list only resets the count.
 */
#include "chartdrawing/listapuntos.h"

#include <algorithm>
#include <cmath>

#include "chartdrawing/enlaces.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"

namespace {

constexpr std::string_view kClases = "/$%|=^g.";
// Letters of the "D" and "T" sets that may stand in a part.
constexpr std::string_view kLetrasDeParte = "etlhvmjsunpacG";
// Parts are built from pieces of at most this length.
constexpr std::size_t kLargoPieza = 12;

// Expansions one top-level expression may make. Sets multiply ("DDD" is every
// triple), and joins that add no code never fill the list, so without a bound
// a few set letters would take hours; no usable expression comes near it.
constexpr long kMaxExpansiones = 4000;
long expansionesRestantes = 0;
// Above 0 while an expression is being expanded; it tells nested calls from the outermost one,
// which alone refills the budget.
int nivelExpansion = 0;

bool EsClase(char c) { return kClases.find(c) != std::string_view::npos; }

std::string_view Cortar(std::string_view s, std::size_t n) { return s.substr(0, std::min(n, s.size())); }

// Values out of range stick to the limits, so a division number of 300 is stored as 255.
char Byte(int v) { return static_cast<char>(static_cast<unsigned char>(std::clamp(v, 0, 255))); }

// Slot 0 stays unused: the count is raised first and then serves as the index.
bool AnadirCodigo(const TCodigoPunto& codigo) {
    if (NumPuntosSeleccion >= MaxPuntosSeleccion) return false;
    ++NumPuntosSeleccion;
    ListaSeleccionPuntos[NumPuntosSeleccion] = codigo;
    return true;
}

// Joins the text before and after the first `marca` around each usable letter of the set.
bool ExpandirConjunto(std::string_view e, std::size_t pos, std::string_view conjunto) {
    const std::string antes(Cortar(e.substr(0, pos), kLargoPieza));
    const std::string despues(Cortar(e.substr(pos + 1), kLargoPieza));
    bool algo = false;
    for (char c : conjunto) {
        // Once the list is full every further join would fail too.
        if (NumPuntosSeleccion >= MaxPuntosSeleccion) break;
        // The filter also ends the recursion: neither 'D' nor 'T' is a usable letter, so each join
        // has one set mark fewer.
        if (kLetrasDeParte.find(c) == std::string_view::npos) continue;
        if (ExpandirPuntos(antes + c + despues)) algo = true;
    }
    return algo;
}

}  // namespace

bool PrimoConAnterior(int k, int n) {
    if (k <= 1) return false;
    // With n = 6 and k up to 6 only k = 2 and k = 6 pass, since 1 and 5 share no divisor with 6.
    return MaximoComunDivisor(k - 1, n) == 1;
}

void VaciarListaPuntos() { NumPuntosSeleccion = 0; }

TCodigoPunto CodigoGrado(std::string_view texto) {
    double grados = TextoAReal(texto.empty() ? texto : texto.substr(1), 0.0);
    grados = NormalizarGrados(grados);
    // Cut to whole seconds, at most 1295999, so the top digit stays below 128. For "g10" the 36000
    // seconds give the digits 2, 25 and 32, stored as 130, 153 and 160.
    long long s = Trunc(static_cast<long double>(grados) * 3600.0L);
    TCodigoPunto c = "g";
    c += Byte(128 + int((s / 16384) % 128));
    c += Byte(128 + int((s / 128) % 128));
    c += Byte(128 + int(s % 128));
    return c;
}

std::string TextoCodigoGrado(std::string_view codigo) {
    if (codigo.size() < 4) return "g";
    auto b = [&](int i) { return int(static_cast<unsigned char>(codigo[i])) - 128; };
    const long long s = (static_cast<long long>(b(1)) * 128 + b(2)) * 128 + b(3);
    // Half a second more puts the value in the middle of its second, so the truncations below do
    // not lose a unit to rounding.
    const double lambda = NormalizarGrados(double(s) / 3600.0 + 0.5 / 3600.0);
    const int z = int(Trunc(lambda / 30.0)) + 1;
    double resto = lambda - (z - 1) * 30.0;
    const int d = int(Trunc(resto));
    resto = (resto - d) * 60.0;
    const int m = int(Trunc(resto));
    const int t = int(Trunc((resto - m) * 60.0));
    std::string r = "g";
    r += Byte(z);
    r += Byte(d);
    if (m != 0) r += Byte(m);
    if (t != 0) r += Byte(t);
    return r;
}

TCodigoPunto NormalizarCodigoPunto(std::string_view expresion) {
    const std::string e = Recortar(expresion);
    if (e.empty()) return "/";
    const char clase = e[0];
    if (!EsClase(clase)) return std::string(Cortar("/" + e, 4));
    switch (clase) {
        case '.': {
            std::string c(Cortar(e, 3));
            // Without a number the offset is -1, stored as byte 127; ".lh3" ends in byte 131.
            const int desplazamiento = e.size() > 3 ? TextoAEntero(e.substr(3), -1) : -1;
            c += Byte(std::clamp(desplazamiento, -128, 127) + 128);
            return c;
        }
        case '%':
        case '|':
        case '=': {
            std::string c(Cortar(e, 2));
            if (c.size() < 2) c += ' ';
            const std::string resto = e.size() > 2 ? e.substr(2) : std::string();
            // "%l3/7" gives k = 3 and n = 7; without a slash the number is n, so "%l7" gives k = 1
            // and n = 7.
            int k = 1, n = 5;
            const auto barra = resto.find('/');
            if (barra != std::string::npos) {
                k = TextoAEntero(resto.substr(0, barra), 1);
                n = TextoAEntero(resto.substr(barra + 1), 5);
            } else {
                n = TextoAEntero(resto, 5);
            }
            c += Byte(k);
            c += Byte(n);
            return c;
        }
        case 'g':
            return CodigoGrado(e);
        default:  // "/", "$", "^": as written
            return std::string(Cortar(e, 4));
    }
}

namespace {
bool ExpandirPuntosDentro(std::string_view expresion);
}

bool ExpandirPuntos(std::string_view expresion) {
    if (nivelExpansion > 0) return ExpandirPuntosDentro(expresion);
    expansionesRestantes = kMaxExpansiones;
    ++nivelExpansion;
    // The destructor lowers the level on every way out, an exception included; otherwise later
    // calls would count as nested and run on a spent budget.
    struct Salida {
        ~Salida() { --nivelExpansion; }
    } salida;
    const bool algo = ExpandirPuntosDentro(expresion);
    // Codes added before the budget ran out stay in the list even though the result is false.
    return algo && expansionesRestantes >= 0;
}

namespace {

bool ExpandirPuntosDentro(std::string_view expresion) {
    // Past the bound the expression is refused as a whole.
    if (--expansionesRestantes < 0) return false;
    std::string_view e = expresion;
    if (auto p = e.find('\''); p != std::string_view::npos) e = e.substr(0, p);

    if (auto p = e.find(','); p != std::string_view::npos) {
        // Both sides are expanded before the results are joined, so a failing first part does not
        // stop the second.
        const bool a = ExpandirPuntos(e.substr(0, p));
        const bool b = ExpandirPuntos(e.substr(p + 1));
        return a || b;
    }
    // The first 'D' anywhere in the text is replaced before 'T' and "/A" are looked at; the
    // recursion takes care of those that remain.
    if (auto p = e.find('D'); p != std::string_view::npos) return ExpandirConjunto(e, p, DominiosArmonicos);
    if (auto p = e.find('T'); p != std::string_view::npos) return ExpandirConjunto(e, p, PuntosEmisores);
    if (auto p = e.find("/A"); p != std::string_view::npos) {
        const std::string base(Cortar(e.substr(0, p + 1), kLargoPieza));
        bool algo = false;
        for (unsigned char n : ExpandirRangos(TextoArmonicosActivos())) {
            if (NumPuntosSeleccion >= MaxPuntosSeleccion) break;
            if (ExpandirPuntos(base + std::to_string(int(n)))) algo = true;
        }
        return algo;
    }

    const std::string t = Recortar(e);
    if (t.empty()) return false;

    if (t[0] == '.') {
        if (auto estrella = t.find('*'); estrella != std::string::npos) {
            const std::string base = t.substr(0, estrella);
            // Thirteen codes, from ".lh-6" to ".lh7" without 0; the first that fails ends the
            // series and leaves the earlier ones in place.
            for (int d = -6; d <= 7; ++d) {
                if (d == 0) continue;
                if (!ExpandirPuntos(base + std::to_string(d))) return false;
            }
            return true;
        }
    }
    if (std::string_view("%|=^g").find(t[0]) != std::string_view::npos) {
        auto p = t.find("*/");
        const bool coprimos = p == std::string::npos && (p = t.find("x/")) != std::string::npos;
        if (p != std::string::npos) {
            const int n = TextoAEntero(t.substr(p + 2), 1);
            for (int k = 1; k <= n; ++k) {
                if (coprimos && !PrimoConAnterior(k, n)) continue;
                std::string parte = t;
                parte.replace(p, 1, std::to_string(k));
                if (!ExpandirPuntos(parte)) return false;
            }
            return true;
        }
    }
    return AnadirCodigo(NormalizarCodigoPunto(t));
}

}  // namespace

void QuitarPunto(std::string_view expresion) {
    const std::string e = Recortar(expresion);
    if (e.empty()) return;
    // Compared as stored, so that division, midpoint and degree codes can be
    // removed by the expression that made them.
    const TCodigoPunto buscado = NormalizarCodigoPunto(e);
    for (int i = 1; i <= NumPuntosSeleccion; ++i) {
        const TCodigoPunto& c = ListaSeleccionPuntos[i];
        if (c == buscado || Recortar(c) == Recortar(buscado)) {
            ListaSeleccionPuntos[i] = ListaSeleccionPuntos[NumPuntosSeleccion];
            ListaSeleccionPuntos[NumPuntosSeleccion].clear();
            --NumPuntosSeleccion;
            return;
        }
    }
}

void EditarListaPuntos(char operacion, std::string_view expresion) {
    if (operacion == '!') {
        QuitarPunto(expresion);
        return;
    }
    if (operacion != '+') VaciarListaPuntos();
    ExpandirPuntos(expresion);
}

void CargarListaPuntos(const std::string& archivo) {
    VaciarListaPuntos();
    std::string contenido;
    const fs::path ruta = BuscarArchivo(fs::current_path(), archivo);
    if (!LeerArchivo(ruta, contenido)) return;
    for (const std::string& linea : DividirLineas(contenido))
        if (!ExpandirPuntos(linea)) break;
}

void QuitarPuntosClase(std::string_view letras) {
    // The kept codes move down in place; j never passes i, so nothing is overwritten before it is
    // read. Codes shorter than two characters are kept.
    int j = 0;
    for (int i = 1; i <= NumPuntosSeleccion; ++i) {
        const TCodigoPunto& c = ListaSeleccionPuntos[i];
        if (c.size() >= 2 && letras.find(c[1]) != std::string_view::npos) continue;
        ++j;
        if (j != i) ListaSeleccionPuntos[j] = c;
    }
    for (int i = j + 1; i <= NumPuntosSeleccion; ++i) ListaSeleccionPuntos[i].clear();
    NumPuntosSeleccion = j;
}

std::string UnirCodigosClase(std::string_view clases) {
    std::string r;
    for (int i = 1; i <= NumPuntosSeleccion; ++i) {
        const TCodigoPunto& c = ListaSeleccionPuntos[i];
        // No separator is added, and the raw bytes of the codes come along unchanged.
        if (!c.empty() && clases.find(c[0]) != std::string_view::npos) r += c;
    }
    return r;
}

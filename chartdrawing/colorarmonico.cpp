/*
 * Gives harmonics their colour, hue and line style, and adds dash-pattern comparison, a Gaussian
 * orb weight and a colour palette. A lookup asks the shared table first, then the fixed rows for 1
 * to 12, then a hue rule, so an empty table is a valid state and a reload changes later answers.
 * Aspect-model entries search the shared style list before any of that. The palette takes its last
 * shades from the same hue lookup, so the table has to be loaded before the palette is built for
 * its colours to show there.
 */
#include "chartdrawing/colorarmonico.h"

#include <algorithm>
#include <cmath>

#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"

TTablaColoresArmonicos TablaColoresArmonicos;
std::vector<std::string> ListaEstilos;
std::vector<TColor> PaletaLogica;

bool LeerLineasDeTrabajo(const std::string& archivo, std::vector<std::string>& lineas) {
    // Cleared before the first test, so a failed read leaves the caller with an empty list and not
    // with old lines.
    lineas.clear();
    if (Recortar(archivo).empty()) return false;
    std::string contenido;
    if (!LeerArchivo(BuscarArchivo(CarpetaTrabajo(), archivo), contenido)) return false;
    lineas = DividirLineas(contenido);
    return true;
}

namespace {

// Row k - 1 belongs to harmonic k, so the order of the rows below is part of their meaning.
struct TFijoArmonico {
    TColor Color;
    const char* Estilo;
};

// Harmonics 1..12.
const std::array<TFijoArmonico, 12> kFijos = {{
    {RGB(255, 128, 0), "AA:5"},
    {RGB(255, 64, 0), "Cb:5"},
    {RGB(0, 255, 0), "AA:5"},
    {RGB(255, 32, 0), "Cb:5"},
    {RGB(0, 255, 255), "AA:2"},
    {RGB(64, 255, 0), "AA:5"},
    {RGB(255, 191, 0), "AA:2"},
    {RGB(255, 0, 0), "Aa:2"},
    {RGB(0, 0, 255), "AA:2"},
    {RGB(0, 191, 255), "Bb:2"},
    {RGB(255, 0, 255), "AA:2"},
    {RGB(128, 255, 0), "Ac:5"},
}};

// Both hue tables are indexed by (k - 1) % 12. They differ for classes 2, 4, 6, 7, 8 and 12; for
// class 8 the values 360 and 0 are the same hue.
constexpr std::array<double, 12> kTonosClase = {60, 30, 120, 10, 180, 60, 60, 360, 230, 165, 295, 75};
constexpr std::array<double, 12> kTonosClase2 = {60, 40, 120, 15, 180, 95, 55, 0, 230, 165, 295, 70};

const TEntradaColorArmonico* EntradaDeTabla(int k) {
    // The count is a plain public field, so it is held to the array's size before it bounds the
    // search. With duplicate harmonics the first entry wins.
    const int n = std::clamp<int>(TablaColoresArmonicos.Cuenta, 0, MaxColoresArmonicos);
    for (int i = 0; i < n; ++i)
        if (TablaColoresArmonicos.Entradas[i].Armonico == k) return &TablaColoresArmonicos.Entradas[i];
    return nullptr;
}

double TonoDeRegla(int k, int n) {
    if (n <= 0) return 0.0;
    // The half step puts the hue in the middle of division k: k = 1 of 12 gives 30 * 0.5 = 15
    // degrees, and k = 13 gives 375 before NormalizarGrados.
    return NormalizarGrados(360.0 / n * (k - 0.5));
}

// Words separated by runs of blanks.
std::vector<std::string> Palabras(std::string_view linea) {
    std::vector<std::string> palabras;
    std::size_t i = 0;
    while (i < linea.size()) {
        while (i < linea.size() && linea[i] == ' ') ++i;
        std::size_t j = i;
        while (j < linea.size() && linea[j] != ' ') ++j;
        // Trailing blanks leave j equal to i, and no empty word is added for them. Only the space
        // separates; a tab stays inside its word.
        if (j > i) palabras.emplace_back(linea.substr(i, j - i));
        i = j;
    }
    return palabras;
}

}  // namespace

// ---- Harmonic colour table ----------------------------------------------------------------

bool LeerTablaColoresArmonicos(const std::string& archivo, TTablaColoresArmonicos& tabla) {
    std::vector<std::string> lineas;
    if (!LeerLineasDeTrabajo(archivo, lineas)) return false;
    // Reset only once the file has been read, which is what keeps the old table on failure.
    // Entries past the new count stay in the array but EntradaDeTabla does not reach them.
    tabla.Cuenta = 0;
    for (const std::string& bruta : lineas) {
        const std::vector<std::string> w = Palabras(Recortar(bruta));
        if (w.empty()) continue;
        TEntradaColorArmonico e;
        e.Armonico = TextoAEntero(w[0], 1);
        e.Color = w.size() > 1 ? LeerColor(w[1].substr(0, 24), 0) : 0;
        e.Estilo = w.size() > 2 ? w[2].substr(0, 12) : std::string();
        e.Reserva = w.size() > 3 ? TextoAEntero(w[3], 1) : 1;
        if (tabla.Cuenta < MaxColoresArmonicos) ++tabla.Cuenta;
        tabla.Entradas[tabla.Cuenta - 1] = e;
    }
    return true;
}

// ---- Colours and styles by harmonic ------------------------------------------------------

TColor ColorArmonico(int k, int n) {
    if (const auto* e = EntradaDeTabla(k)) return e->Color;
    if (k >= 1 && k <= 12) return kFijos[k - 1].Color;
    return ColorHsbSinGuardar(TonoDeRegla(k, n), 1.0, 1.0);
}

double TonoArmonico(int k, int n) {
    // The same case split as in ColorArmonico, and it must stay in step with it. A hue from the
    // rule is returned directly, without the rounding of a trip through an RGB colour.
    if (EntradaDeTabla(k) == nullptr && (k < 1 || k > 12)) return TonoDeRegla(k, n);
    double h, s, v;
    ColorAHsb(ColorArmonico(k, n), h, s, v);
    return h;
}

std::string EstiloArmonico(int k) {
    if (const auto* e = EntradaDeTabla(k)) return e->Estilo;
    if (k >= 1 && k <= 12) return kFijos[k - 1].Estilo;
    return "AA:1";
}

// The test for k < 1 also protects the index, since (k - 1) % 12 is negative there. k = 13 wraps
// to index 0, hue 60.
double TonoClaseArmonica(int k) { return k < 1 ? 0.0 : kTonosClase[(k - 1) % 12]; }
double TonoClaseArmonica2(int k) { return k < 1 ? 0.0 : kTonosClase2[(k - 1) % 12]; }

void ColorYEstiloDeEntrada(int k, std::string_view tipo, TColor& color, std::string& estilo) {
    const std::string digitos = std::to_string(k);
    for (const std::string& item : ListaEstilos) {
        const std::string t = Recortar(item);
        // rfind from position 0 matches only at the start of the item. The digits include the
        // sign, so an item beginning with "-19998" overrides the ruler style below.
        if (t.rfind(digitos, 0) != 0) continue;
        color = LeerColor(TextoEntreMarcas("c(", ")", t, "Negro"), 0);
        estilo = TextoEntreMarcas("l(", ")", t, "AA:3").substr(0, LargoEstiloLinea);
        return;
    }
    if (k == -19998) {
        color = 0;
        estilo = tipo == "caldeos" ? "<150:015>AA:3" : "<150:015>Aa:3";
        return;
    }
    color = ColorArmonico(k, 12);
    estilo = EstiloArmonico(k).substr(0, LargoEstiloLinea);
}

// ---- Line styles -------------------------------------------------------------------------

void LeerEstiloLinea(std::string_view estilo, std::string& patron, int& ancho) {
    std::string resto(estilo);
    std::string flecha;
    // The arrowhead is cut out first because it has a colon of its own. "<150:015>AA:3" leaves
    // "AA:3", whose colon then gives width 3 and pattern "AA". Without a closing ">" everything
    // from "<" on counts as arrowhead.
    const std::size_t a = resto.find('<');
    if (a != std::string::npos) {
        std::size_t b = resto.find('>', a);
        b = b == std::string::npos ? resto.size() : b + 1;
        flecha = resto.substr(a, b - a);
        resto.erase(a, b - a);
    }
    ancho = 1;
    const std::size_t dos = resto.find(':');
    if (dos != std::string::npos) {
        ancho = TextoAEntero(resto.substr(dos + 1), 1);
        resto.erase(dos);
    }
    // Compared after the width is removed, so "Rayas:3" is recognised as well.
    if (resto == "Rayas") resto = "Dd";
    else if (resto == "Puntos") resto = "Aa";
    patron = (flecha + resto).substr(0, LargoEstiloLinea);
}

std::string ExpandirPatron(std::string_view patron) {
    std::string r;
    for (char c : patron) {
        // Digits, colons and angle brackets add nothing, so whole style texts can be compared
        // without stripping arrowhead or width: "<150:015>AA:3" expands to "AA".
        if (c >= 'A' && c <= 'Z') r.append(static_cast<std::size_t>(c - 'A' + 1), 'A');
        else if (c >= 'a' && c <= 'z') r.append(static_cast<std::size_t>(c - 'a' + 1), 'a');
    }
    return r;
}

namespace {

// `corto` repeated until at least as long as `largo`, then doubled.
std::string Repetido(const std::string& corto, std::size_t largo) {
    // `corto` must not be empty, or the loop would not end. Doubling lets `largo` be found from
    // any starting offset: "aAa" is not at the start of "AaAa" repeated, but it is inside.
    std::string r;
    while (r.size() < largo) r += corto;
    return r + r;
}

}  // namespace

bool PatronNuevo(std::string_view candidato, std::span<const std::string> conjunto) {
    const std::string c = ExpandirPatron(candidato);
    // A blank candidate is refused, and blank styles in the set are skipped, which also keeps
    // empty text away from Repetido.
    if (c.empty()) return false;
    for (const std::string& estilo : conjunto) {
        const std::string e = ExpandirPatron(estilo);
        if (e.empty()) continue;
        const std::string& corto = c.size() <= e.size() ? c : e;
        const std::string& largo = c.size() <= e.size() ? e : c;
        if (Repetido(corto, largo.size()).find(largo) != std::string::npos) return false;
        // A dash pattern read from the other end of the line looks reversed, so the mirror image
        // counts as taken too.
        if (Repetido(InvertirTexto(corto), largo.size()).find(largo) != std::string::npos) return false;
    }
    return true;
}

std::string NombrarAspecto(std::string_view estilo, std::span<const std::string> conjunto) {
    const std::size_t dos = estilo.find(':');
    const std::string_view patron = estilo.substr(0, dos);
    const std::string_view sufijo = dos == std::string_view::npos ? std::string_view() : estilo.substr(dos);
    if (!Recortar(patron).empty()) return std::string(estilo);
    for (int numero = 1; numero <= 1000; ++numero) {
        // Binary digits written as "a" for 0 and "A" for 1. With "AA:5" in the set, ":2" tries
        // "A", which repeats into "AA" and is refused, then gets "Aa:2". If no number up to 1000
        // fits, the style comes back unchanged.
        const std::string candidato = EnteroABinario("aA", numero, 0);
        if ((candidato + candidato).find("aaa") != std::string::npos) continue;
        if (PatronNuevo(candidato, conjunto)) return candidato + std::string(sufijo);
    }
    return std::string(estilo);
}

// ---- Gaussian orb weight -----------------------------------------------------------------

double ExpGaussOrbe(double a, double b, double c) {
    const double x = (a * a - (b * c) * (b * c)) * 4.934802201;
    // The limits lie at about ln(1e34) = 78.29, so the result hardly jumps where the cap takes
    // over, and exp is not called with extreme exponents.
    if (x > 78.28) return 1e34;
    if (x < -78.28) return 1e-34;
    return std::exp(x);
}

// With a = 0 the exponent cannot be positive, so only the lower cap matters. For w = 36 and n = 10
// it is -4.93, and the weight is 0.0072 * 0.1 * 2.5068, about 0.0018.
double PesoOrbeGauss(double w, double n) { return ExpGaussOrbe(0.0, w / 360.0, n) * (w / 360.0) * 2.5068; }

// ---- Logical palette ----------------------------------------------------------------------

bool LeerLineaPaleta(std::string_view linea, int& rojo, int& verde, int& azul) {
    const std::vector<std::string> w = Palabras(linea);
    if (w.size() < 3) return false;
    bool ok1 = false, ok2 = false, ok3 = false;
    const auto entero = [](const std::string& s, bool& ok) {
        ok = !s.empty() && s.find_first_not_of("+-0123456789") == std::string::npos;
        return ok ? TextoAEntero(s, 0, ok) : 0;
    };
    const int r = entero(w[0], ok1), g = entero(w[1], ok2), b = entero(w[2], ok3);
    if (!(ok1 && ok2 && ok3)) return false;
    // Written only after all three words have passed, so a refused line leaves the caller's values
    // alone.
    rojo = r;
    verde = g;
    azul = b;
    return true;
}

TColor ColorDePaleta(int i) {
    return i >= 0 && static_cast<std::size_t>(i) < PaletaLogica.size() ? PaletaLogica[static_cast<std::size_t>(i)] : 0;
}

void BorrarPaleta() { PaletaLogica.clear(); }

int CrearPaleta(const std::string& archivo) {
    // File colours go in first and the built-in ones fill the rest. The built-in ones number 16 +
    // 1 + 72 * 3 = 233, so one file colour fits; with three, the last two shades of harmonic 12
    // are dropped.
    PaletaLogica.clear();
    const auto anadir = [](TColor c) {
        if (PaletaLogica.size() < static_cast<std::size_t>(MaxEntradasPaleta)) PaletaLogica.push_back(c);
    };
    std::vector<std::string> lineas;
    if (LeerLineasDeTrabajo(archivo, lineas)) {
        for (const std::string& l : lineas) {
            int r, g, b;
            if (LeerLineaPaleta(l, r, g, b)) anadir(RGB(r, g, b));
        }
    }
    // The greys run from 0 to 240; white is added apart because a further step would give 256,
    // beyond a colour byte.
    for (int i = 0; i < 16; ++i) anadir(RGB(i * 16, i * 16, i * 16));
    anadir(RGB(255, 255, 255));
    for (int i = 0; i < 72; ++i) anadir(ColorHsbSinGuardar(i * 5.0, 1.0, 1.0));
    for (int i = 0; i < 72; ++i) anadir(AclararColor(ColorHsbSinGuardar(i * 5.0, 1.0, 1.0), 64));
    for (int k = 1; k <= 12; ++k)
        for (int j = 0; j < 6; ++j) anadir(ColorHsbSinGuardar(TonoArmonico(k, 12), 1.0, 0.9 - 0.1 * j));
    return static_cast<int>(PaletaLogica.size());
}

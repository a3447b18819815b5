/*
 * Turns point codes into marks on a canvas. Glifos looks at the first character and the length of
 * a code and hands it to one routine: star, number, composite row, abbreviation, triangle or
 * single symbol letter. A composite is cut into pieces that go back through Glifos, so one row can
 * mix glyphs, letters and numbers. The canvas font carries the size from step to step: the
 * routines scale it as they need and Glifos puts it back at the end. The medallion and the zodiac
 * stamps pick their own font size from a wanted height and save the font themselves.
 */
#include "chartdrawing/glifos.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>

#include "chartdrawing/enlaces.h"
#include "chartdrawing/listapuntos.h"
#include "chartdrawing/trazos.h"
#include "foundations/letrapagina.h"
#include "foundations/tablascompartidas.h"
#include "foundations/utilidades.h"

bool EstrellasGrandes = false;
bool EjesOcultos = false;

namespace {

constexpr TColor kBlanco = 0xFFFFFF;
constexpr unsigned char kBarraAlta = 0xA1;  // stands for "/" between the parts of a culmination code
constexpr unsigned char kLilithMedia = 0xEE;

int R(double x) { return int(Round(x)); }

// Pixel height of the canvas font, negative for a character height as the
// font record keeps it.
int AlturaFuente(const Lienzo& l) {
    // A nonzero Height wins over Size. Its sign is passed on, so callers that need a length take
    // the absolute value. From Size, 12 points at 96 pixels per inch give -16.
    if (l.Font.Height != 0) return l.Font.Height;
    return -R(l.Font.Size * l.PuntosPulgadaY() / 72.0);
}

// Scales the font by the factor, in whichever unit it is held.
void EscalarFuente(Lienzo& l, double factor) {
    if (l.Font.Height != 0) l.Font.FijarHeight(R(l.Font.Height * factor));
    else l.Font.FijarSize(R(l.Font.Size * factor));
}

// Scales the font down by the factor, but not under 9 pixels (on a page of
// 1000; as much more on a larger page): the letters and small glyphs beside a
// ring's glyphs stay readable where the ring's glyphs are; a font already
// under that (a thumbnail's) keeps its size. The grown floor is taken up to
// a whole pixel: rounded to the nearest, with the factor a page grid's cell
// gives (its resolutions whole numbers, 23 over 20 on a page of 1200), the
// letters came out at 10 pixels where the 1000-pixel page's 10 scale to 12.
void ReducirFuente(Lienzo& l, double factor) {
    // The 1e-9 keeps a product that lands a hair above a whole number from being taken up one
    // pixel too far.
    const int legible = static_cast<int>(std::ceil(9 * FactorLetraLegible() - 1e-9));
    const int h = std::abs(AlturaFuente(l));
    // With a floor of 9, a 12-pixel font at factor 0.6 would be 7 and is held at 9, while a
    // 7-pixel font stays at 7. The result is set as a negative height even if the font was held in
    // points.
    l.Font.FijarHeight(-std::max(R(h * factor), std::min(legible, h)));
}

bool EsCaraAstro() { return FuenteSimbolosActual() == "Astro"; }

// Text of the abbreviation of a one-character code; null when the character
// has none.
const char* Abreviatura(unsigned char c) {
    // The code comes as unsigned char because 0xEE and 0xA1 would be negative in a signed char and
    // miss their cases. A new case here also changes the routing in Glifos and the factor in
    // EscalaLetraGlifo, which both test for null.
    switch (c) {
        case '(': return "(";
        case ')': return ")";
        case '/': return "/";
        case '+': return "P";
        case '-': return "A";
        case '<': return "N";
        case '>': return "S";
        case 'F': return "fi";
        case 'Y': return "Pr";
        case 'y': return "Li";
        case kLilithMedia: return "mL";
        case kBarraAlta: return "/";
        case 'a': return "As";
        case 'c': return "Mc";
        case 'd': return "Ds";
        case 'f': return "Fc";
        default: return nullptr;
    }
}

// Centred text cell.
void TextoCentrado(Lienzo& l, int x, int y, const std::string& texto) {
    const int w = l.TextWidth(texto), h = l.TextHeight(texto);
    l.TextOut(x - w / 2, y - h / 2, texto);
}

// Declared ahead because Compuesto and Glifos call each other.
void Glifos(std::string_view texto, int x, int y, double direccion, long long color, int& semiAncho,
            int& semiAlto, Lienzo& lienzo, int desplazamiento);

void Estrella(std::string_view texto, int x, int y, int& semiAncho, int& semiAlto, Lienzo& lienzo) {
    const int alto = AlturaFuente(lienzo);
    // The star's number is held in two bytes, low byte first: 44 and 1 give 300. Glifos has
    // already checked that the text has three characters.
    const int indice = int(static_cast<unsigned char>(texto[1])) + 256 * int(static_cast<unsigned char>(texto[2]));
    if (indice < 1 || indice > NumeroEstrellas || indice >= int(TablaEstrellas.size())) {
        // No such star in the loaded table: nothing to show.
        semiAncho = semiAlto = 0;
        return;
    }
    const TEstrellaFija& e = TablaEstrellas[indice];
    double F = FactorMagnitud(e.Magnitud) * 0.7;
    if (EstrellasGrandes) F *= 2;
    // A star with a second colour is a two-coloured disc. At height 40 and magnitude 1.5, F is
    // 0.85 * 0.7 = 0.595 and the radius 6; the other stars are a Wingdings character scaled by the
    // same F.
    if (e.ColorSecundario != 0) {
        const int r = R(std::abs(alto) * F / 4);
        DibujarElipseLlena(lienzo, x, y, r, r, TColor(e.ColorPrincipal), TColor(e.ColorSecundario),
                           DecimasMmAPixeles(2));
        semiAncho = semiAlto = r;
    } else {
        lienzo.Font.Nombre = "Wingdings";
        lienzo.Font.FijarHeight(R(alto * F));
        lienzo.Font.Color = ColorDeDispositivo(TColor(e.ColorPrincipal));
        TextoCentrado(lienzo, x, y, std::string(1, char(0xAD)));
        semiAncho = semiAlto = std::abs(alto) / 2;
    }
}

void Numero(std::string_view texto, int x, int y, int& semiAncho, int& semiAlto, Lienzo& lienzo,
            int desplazamiento) {
    const int n = static_cast<unsigned char>(texto[1]);
    lienzo.Font.Nombre = "Arial";
    lienzo.Font.FijarHeight(R(AlturaFuente(lienzo) * 0.75));
    // The aspect's hue, dark enough for a digit to read on white.
    lienzo.Font.Color = ColorDeDispositivo(ColorLegibleSobre(ColorDeAspecto(n)));
    TextoCentrado(lienzo, x, y, std::to_string(n - desplazamiento));
    semiAncho = semiAlto = 0;
}

void Compuesto(std::string_view codigo, int x, int y, double direccion, long long color, int& semiAncho,
               int& semiAlto, Lienzo& lienzo) {
    double factor = 0.55;
    if (ComposicionRueda.find('$') != std::string::npos) factor *= 0.7;
    lienzo.Font.FijarHeight(R(AlturaFuente(lienzo) * factor));
    // The step is measured after the font has shrunk: a height of 40 becomes 22, and the
    // characters stand about 17 pixels apart.
    const double paso = 0.77 * std::abs(AlturaFuente(lienzo));

    std::string t(codigo);
    // The drawing loop skips the first character, which only tells the kind of row. The blank put
    // in front here fills that place, so "^ac" draws as "/", "As", "Mc".
    if (t[0] == '^') {
        // A culmination code reads as "/ axis point".
        std::string r = " ";
        r += char(kBarraAlta);
        r += t.substr(1);
        t = r;
    } else if (t[0] == 'g') {
        t = TextoCodigoGrado(t);
    } else if (t.size() == 4 && t[0] == '/' && t[2] == '|') {
        t.erase(2, 1);
    }
    const int L = int(t.size());
    const double a = std::abs(direccion);
    const double c = std::cos(a), s = std::sin(a);
    // A negative direction centres the row on the anchor: the row starts
    // (L - 1.5) / 2 steps back and runs on from there. Otherwise the characters
    // stand at (i - L div 2 - 1) steps from it.
    const bool centrada = direccion < 0;
    // Each piece is one character, or a digit mark and one character, so Glifos never sends it
    // back here and the recursion stops at one level. Glifos also restores the font after each
    // piece, so the pieces all start from the same reduced size.
    for (int i = 2; i <= L; ++i) {
        std::string pieza;
        int desplazamiento = 0;
        // The mark decides which characters are numbers: after '%', '|' or '=' the first is a
        // glyph and the rest numbers; after '.' two glyphs come first, then numbers stored with
        // 128 added.
        switch (t[0]) {
            case 'g': pieza = i == 2 ? "Z" : "#"; break;
            case '%':
            case '|':
            case '=':
                if (i > 2) pieza = "#";
                break;
            case '.':
                if (i > 3) {
                    pieza = "#";
                    desplazamiento = 128;
                }
                break;
            default: break;
        }
        pieza += t[i - 1];
        // For three characters the drawn two stand at 0 and 1 steps, or at -0.75 and 0.25 when
        // centred. The y term is subtracted because canvas rows grow downwards.
        const double pos = (centrada ? i - 2 - (L - 1.5) / 2 : i - L / 2 - 1) * paso;
        int sa = 0, sh = 0;
        Glifos(pieza, R(x + pos * c), R(y - pos * s), 0.0, color, sa, sh, lienzo, desplazamiento);
    }
    semiAncho = R((L - 1) * paso * c);
    semiAlto = R((L - 1) * paso * s);
}

void Abreviar(unsigned char c, int x, int y, int& semiAncho, int& semiAlto, Lienzo& lienzo) {
    lienzo.Font.Nombre = "Arial";
    lienzo.Font.Negrita = true;
    ReducirFuente(lienzo, 0.6);
    const int alto = std::abs(AlturaFuente(lienzo));
    // Set before the axis test, so a hidden axis code still reports its room.
    semiAncho = semiAlto = alto;
    const bool eje = c == 'a' || c == 'c' || c == 'd' || c == 'f';
    if (eje && EjesOcultos) return;
    const TColor color = (c == 'a' || c == 'c') ? TColor(0) : ColorDeSimbolo("b", std::string(1, char(c)));
    lienzo.Font.Color = ColorDeDispositivo(color);
    TextoCentrado(lienzo, x, y, Abreviatura(c));
}

void Triangulo(int x, int y, Lienzo& lienzo) {
    // Glifos restores only the font, so the pen is kept here. At font height 20 the apex is 6
    // pixels above y, the base 4 below, and the base reaches 4 to each side.
    const TPluma pluma = lienzo.Pen;
    const int alto = std::abs(AlturaFuente(lienzo));
    const int k = (alto + 1) / 2;
    const int yb = y + (alto + 1) / 5;
    const int b = R(k / 2.5);
    lienzo.Pen.Estilo = EstiloPluma::Solida;
    lienzo.Pen.Ancho = 1;
    lienzo.Pen.Color = ColorDeDispositivo(ColorHsb(0, 1, 1));
    lienzo.Polyline({{x, yb - k}, {x + b, yb}, {x - b, yb}, {x, yb - k}});
    lienzo.Pen = pluma;
}

void Glifo(char letra, int x, int y, long long color, int& semiAncho, int& semiAlto, Lienzo& lienzo) {
    // The scaling must come before the text is measured below. EscalaLetraGlifo repeats these
    // factors for callers, so the two lists have to change together.
    if (EsCaraAstro()) {
        switch (letra) {
            case 'C': case 'J': case 'P': case 'Q': case 'V': ReducirFuente(lienzo, 0.7); break;
            case 'H': ReducirFuente(lienzo, 0.6); break;
            case 't': break;
            default: EscalarFuente(lienzo, 1.31); break;
        }
    }
    const std::string glifo = GlifoDeLetraActual(letra);
    const TColor c = color == -1 ? ColorDeSimbolo("b", std::string(1, letra)) : TColor(color);
    lienzo.Font.Color = ColorDeDispositivo(c);
    const auto [fx, fy] = FactoresGlifo(letra);
    const bool girada = letra == 'S' && FuenteSimbolosActual() == "Astrology";
    if (girada) lienzo.Font.Escapamiento = 1800;
    int w = R(lienzo.TextWidth(glifo) * fx);
    int h = R(lienzo.TextHeight(glifo) * fy);
    // Text turned by 1800 tenths of a degree runs left and up from its origin, so the offsets
    // change sign to keep the glyph on the anchor. The reported half-extents are then negative
    // too.
    if (girada) {
        w = -w;
        h = -h;
    }
    lienzo.TextOut(x - w, y - h, glifo);
    if (girada) lienzo.Font.Escapamiento = 0;
    semiAncho = w;
    semiAlto = h;
}

void Glifos(std::string_view texto, int x, int y, double direccion, long long color, int& semiAncho,
            int& semiAlto, Lienzo& lienzo, int desplazamiento) {
    // An empty code leaves the canvas and both extents untouched.
    if (texto.empty()) return;
    const TFuente fuente = lienzo.Font;
    lienzo.Fondo = ModoFondo::Transparente;
    const unsigned char c0 = static_cast<unsigned char>(texto[0]);
    const bool simple = texto.size() == 1;
    // The order of the tests matters: a lone "/" is an abbreviation, but with more characters it
    // opens a composite row. A longer code that no test claims draws only its first character, as
    // a symbol.
    if (c0 == '*' && texto.size() >= 3) {
        Estrella(texto, x, y, semiAncho, semiAlto, lienzo);
    } else if ((c0 == '#' || c0 == 'Z') && texto.size() >= 2) {
        Numero(texto, x, y, semiAncho, semiAlto, lienzo, desplazamiento);
    } else if (!simple && std::string_view("/$%|=^g.").find(char(c0)) != std::string_view::npos) {
        Compuesto(texto, x, y, direccion, color, semiAncho, semiAlto, lienzo);
    } else if (simple && Abreviatura(c0) != nullptr) {
        Abreviar(c0, x, y, semiAncho, semiAlto, lienzo);
    } else if (simple && c0 == 'G') {
        Triangulo(x, y, lienzo);
    } else {
        Glifo(char(c0), x, y, color, semiAncho, semiAlto, lienzo);
    }
    lienzo.Font = fuente;
    lienzo.Fondo = ModoFondo::Opaco;
}

}  // namespace

// The fractions are the part of the cell left of and above the anchor: an "N" cell 87 pixels wide
// starts 35 pixels left of x.
std::pair<double, double> FactoresGlifo(char letra) {
    if (FuenteSimbolosActual() == "Astrology") {
        switch (letra) {
            case 'N':
            case 'S': return {35.0 / 87.0, 0.6235};
            case 'h': return {0.39, 0.6235};
            case 'l': return {0.4, 0.6235};
            case 'n': return {29.0 / 68.0, 0.6235};
            case 't': return {37.0 / 93.0, 52.0 / 85.0};
            case 'u': return {5.0 / 11.0, 0.6235};
            case 'v': return {5.0 / 13.0, 0.6235};
            default: return {0.35, 0.6235};
        }
    }
    switch (letra) {
        case 'C': case 'H': case 'J': case 'P': case 'Q': case 'V': return {0.5, 0.5};
        default: return {0.5, 118.0 / 213.0};
    }
}

double EscalaLetraGlifo(char letra) {
    const unsigned char c = static_cast<unsigned char>(letra);
    // Abbreviations are tested before the face, as in Glifos, since they are drawn in Arial
    // whichever symbol face is current. The legibility floor of ReducirFuente is not counted in
    // the factor.
    if (Abreviatura(c) != nullptr) return 0.6;  // Abreviar
    if (c == 'G' || !EsCaraAstro()) return 1.0;
    switch (letra) {  // Glifo
        case 'C': case 'J': case 'P': case 'Q': case 'V': return 0.7;
        case 'H': return 0.6;
        case 't': return 1.0;
        default: return 1.31;
    }
}

int TamanoGlifosCrecido(std::string_view letras, int tamanoMil, double escala, int grande) {
    if (grande <= 0) grande = std::max(1, R(tamanoMil * escala));
    // Sums how far the enlarged, rounded glyphs fall from the 1000-pixel page's glyphs grown. For
    // a 1.31 letter at 8 points and scale 1.461 the target is 14.61: 12 points give 16, 11 give
    // 14, so 11 is chosen over the grown 12.
    auto desvio = [&](int tamano) {
        double d = 0;
        for (char letra : letras) {
            const double k = EscalaLetraGlifo(letra);
            if (k > 1) d += std::fabs(R(tamano * k) - R(tamanoMil * k) * escala);
        }
        return d;
    };
    int mejor = grande;
    double menor = desvio(grande);
    for (const int tamano : {grande - 1, grande + 1}) {
        if (tamano < 1) continue;
        if (const double d = desvio(tamano); d < menor - 1e-9) mejor = tamano, menor = d;
    }
    return mejor;
}

double FactorMagnitud(double m) {
    // A lower magnitude is a brighter star. Each limit belongs to the fainter class: 0.5 gives 1.0
    // and 3 gives 0.55.
    if (m < 0.5) return 1.15;
    if (m < 1) return 1.0;
    if (m < 2) return 0.85;
    if (m < 3) return 0.7;
    return 0.55;
}

void DibujarGlifos(std::string_view texto, int x, int y, double direccion, long long color, int& semiAncho,
                   int& semiAlto, Lienzo& lienzo) {
    Glifos(texto, x, y, direccion, color, semiAncho, semiAlto, lienzo, 0);
}

void MedirGlifos(std::string_view texto, int& ancho, int& alto, Lienzo& lienzo) {
    ancho = 1;
    alto = 1;
    const TFuente fuente = lienzo.Font;
    for (char letra : texto) {
        // Both size fields go back before each letter, or the factors would pile up along the
        // text. They go together because a nonzero Height decides which of them counts.
        lienzo.Font.Size = fuente.Size;
        lienzo.Font.Height = fuente.Height;
        if (EsCaraAstro()) {
            if (letra == 'A') EscalarFuente(lienzo, 0.7);
            else if (letra != 't') EscalarFuente(lienzo, 1.31);
        }
        const std::string glifo = GlifoDeLetraActual(letra);
        ancho = std::max(ancho, lienzo.TextWidth(glifo));
        alto = std::max(alto, lienzo.TextHeight(glifo));
    }
    lienzo.Font.Size = fuente.Size;
    lienzo.Font.Height = fuente.Height;
}

void DibujarMedallaLetra(char letra, char tipo, TColor color, int x1, int y1, int x2, int y2, double tamano,
                         Lienzo& lienzo, double donde) {
    DibujarMedalla(tipo, color, x1, y1, x2, y2, tamano, lienzo);
    const TFuente fuente = lienzo.Font;
    const std::string cara = FuenteSimbolosActual();
    const int puntos = TamanoDeLetraParaAltura(cara, tamano / 15.0);
    lienzo.Font.Nombre = cara;
    lienzo.Font.FijarSize(puntos);
    // The default midpoint uses whole-number division, so 10 and 15 give 12; other fractions are
    // rounded.
    const int mx = donde == 0.5 ? (x1 + x2) / 2 : R(x1 + donde * (x2 - x1));
    const int my = donde == 0.5 ? (y1 + y2) / 2 : R(y1 + donde * (y2 - y1));
    const int r = R(0.68 * std::abs(AlturaFuente(lienzo)));
    // The disc goes over the medallion and under the glyph, so the order of the three drawings
    // matters. Its radius comes from the font just set: height 25 gives 17.
    DibujarElipseLlena(lienzo, mx, my, r, r, kBlanco, color, std::max(1, lienzo.Pen.Ancho / 2));
    int sa = 0, sh = 0;
    DibujarGlifos(std::string(1, letra), mx, my, 0.0, -1, sa, sh, lienzo);
    lienzo.Font = fuente;
}

void EstamparSimboloGrueso(int signo, int x, int y, double tamano, int nx, int ny, TColor color, Lienzo& lienzo) {
    if (signo < 1 || signo > 12) return;
    const TFuente fuente = lienzo.Font;
    const int puntos = TamanoDeLetraParaAltura("Wingdings", tamano);
    lienzo.Font.Nombre = "Wingdings";
    lienzo.Font.FijarSize(puntos);
    lienzo.Font.Color = ColorDeDispositivo(color);
    lienzo.Fondo = ModoFondo::Transparente;
    // The twelve signs are consecutive characters of the face, from 0x5E for sign 1 to 0x69 for
    // sign 12, hence the range check at the top.
    const std::string signoTexto(1, char(0x5E + signo - 1));
    const int w = R(0.5 * lienzo.TextWidth(signoTexto));
    const int h = R(0.5 * lienzo.TextHeight(signoTexto));
    // With nx and ny at 1 the sign is stamped nine times. The transparent background keeps each
    // stamp's cell from wiping out the ones before it.
    for (int dx = -nx; dx <= nx; ++dx)
        for (int dy = -ny; dy <= ny; ++dy) lienzo.TextOut(x + dx - w, y + dy - h, signoTexto);
    lienzo.Font.Nombre = fuente.Nombre;
    lienzo.Font.Size = fuente.Size;
    lienzo.Font.Height = fuente.Height;
    lienzo.Font.Color = fuente.Color;
}

void EstamparSimbolo(int signo, int x, int y, double tamano, TColor color, Lienzo& lienzo) {
    EstamparSimboloGrueso(signo, x, y, tamano, 0, 0, color, lienzo);
}

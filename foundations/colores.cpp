/*
 * Turns hue, saturation and brightness into RGB and back, and builds the program's colour
 * comparisons, mixtures, text readers and fixed colour tables on that arithmetic. ColorHsb reduces
 * the hue, stores its inputs in the shared Ultimo values and passes them to HsbARgb, which does
 * the conversion. The readers and tables for points, aspects and spectral classes go through
 * ColorHsb, so each of them may overwrite those shared values; code that needs them must read them
 * before the next such call. ColorDeClaseEspectral also leaves its own results in the Estrella
 * variables.
 */
#include "foundations/colores.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundations/dispositivo.h"
#include "foundations/tablascompartidas.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/texto1252.h"

bool SinAmarillo = false;
double UltimoTono = 0.0;
double UltimaSaturacion = 1.0;
double UltimoBrillo = 1.0;
std::string ArchivoPaleta = "paleta.txt";
double TonoEstrella = 0.0;
double SaturacionEstrella = 0.0;
double BrilloEstrella = 0.0;
std::uint8_t MarcaEstrella = 0;

// Ten hues serve nine class letters because LongitudDeClaseEspectral interpolates between an entry
// and the next one; the last entry exists only as the far end of class C.
const std::array<double, 10> ClaseEspectralTonos = {330, 270, 220, 210, 120, 60, 40, 0, 0, -30};

namespace {

int Redondear(double x) { return static_cast<int>(Round(x)); }

double Limitar01(double x) {
    if (x > 1.0) return 1.0;
    if (x < 0.0) return 0.0;
    return x;
}

// Whole turns removed, then 0 <= h < 360 (the reduction ColorHsb applies).
double ReducirTono(double h) {
    if (!std::isfinite(h)) return 0.0;
    // 725 loses two turns and becomes 5; -30 loses none here and becomes 330 in the loop below.
    h = h - 360.0 * std::trunc(h / 360.0);
    // For a huge hue that subtraction loses the remainder to rounding; fmod is
    // exact and never leaves billions of turns to walk off one at a time.
    if (h >= 360.0 || h < -360.0) h = std::fmod(h, 360.0);
    while (h >= 360.0) h -= 360.0;
    while (h < 0.0) h += 360.0;
    // A hue a hair below 0 rounds up to 360 when 360 is added; it is hue 0.
    return h >= 360.0 ? 0.0 : h;
}

TColor Componer(int r, int g, int b) { return RGB(r, g, b); }

}  // namespace

// ---- Hue, saturation, brightness ------------------------------------------------------

void HsbARgb(double h, double s, double v, int& rojo, int& verde, int& azul) {
    v = Limitar01(v);
    s = Limitar01(s);
    // Grey needs no hue, so this returns before the hue is looked at.
    if (s == 0.0) {
        rojo = verde = azul = Redondear(255.0 * v);
        return;
    }
    // fmod of an infinite hue would give NaN, which has no sector to select below; such hues count
    // as 0.
    if (!std::isfinite(h)) h = 0.0;
    // fmod is exact: for a huge hue the subtraction above left a remainder of
    // billions of turns, walked off one turn at a time.
    h = std::fmod(h, 360.0);
    // fmod keeps the sign of its argument, so -30 arrives here as -30 and becomes 330.
    if (h < 0.0) h += 360.0;
    if (SinAmarillo) {
        // Yellow is hard to see on white paper: hues from 30 to 90 are pushed
        // away from 60 (30, 60 and 90 stay where they are).
        if (h >= 30.0 && h <= 60.0) h = 60.0 - 30.0 * std::sqrt(2.0 - h / 30.0);
        // The line above never yields more than 60, so a hue is moved at most once. 45 becomes
        // about 38.8 and 75 becomes about 81.2.
        if (h > 60.0 && h <= 90.0) h = 60.0 + 30.0 * std::sqrt(h / 30.0 - 2.0);
    }
    // The circle is cut into six sectors of 60 degrees: i is the sector and f the position inside
    // it. Hue 84 at full saturation and brightness, without the warp, gives 1.4, so i is 1, f is
    // 0.4 and q is 0.6, which makes 153, 255, 0.
    h = h / 60.0;
    const long long i = Trunc(h);
    const double f = h - static_cast<double>(i);
    // p is the lowest component throughout a sector, q falls from v to p as f grows, and t rises
    // from p to v; the switch only decides which component takes which role.
    const double p = v * (1.0 - s);
    const double q = v * (1.0 - s * f);
    const double t = v * (1.0 - (1.0 - f) * s);
    double r, g, b;
    switch (i) {
        case 0: r = v; g = t; b = p; break;
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = t; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = t; g = p; b = v; break;
        case 5:
        case 6: r = v; g = p; b = q; break;
        default: r = g = b = 0.65; break;
    }
    rojo = Redondear(255.0 * r);
    verde = Redondear(255.0 * g);
    azul = Redondear(255.0 * b);
}

TColor ColorHsbSinGuardar(double tono, double saturacion, double brillo) {
    int r, g, b;
    HsbARgb(ReducirTono(tono), saturacion, brillo, r, g, b);
    return Componer(r, g, b);
}

TColor ColorHsb(double tono, double saturacion, double brillo) {
    const double h = ReducirTono(tono);
    // This is the hue before the SinAmarillo warp, which HsbARgb applies to its own copy. Drawers
    // that derive shades from it can pass it to ColorHsb again without warping it twice.
    UltimoTono = h;
    UltimaSaturacion = saturacion;
    UltimoBrillo = brillo;
    int r, g, b;
    HsbARgb(h, saturacion, brillo, r, g, b);
    return Componer(r, g, b);
}

void HsbACuaternaRgb(std::array<std::uint8_t, 4>& cuaterna, double tono, double saturacion, double brillo) {
    int r, g, b;
    HsbARgb(tono, saturacion, brillo, r, g, b);
    cuaterna = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 0};
}

// Saturation and brightness share the divisor 255, so 128, 0, 0 gives about 0.502 for both. The
// hue -360 marks a colour that has none, and callers must expect it.
void RgbAHsb(int r, int g, int b, double& tono, double& saturacion, double& brillo) {
    r = std::min(r, 255);
    g = std::min(g, 255);
    b = std::min(b, 255);
    const int M = std::max({r, g, b});
    const int m = std::min({r, g, b});
    brillo = M / 255.0;
    // Black leaves early with saturation 0 and no hue.
    if (M == 0) {
        saturacion = 0.0;
        tono = -360.0;
        return;
    }
    saturacion = (M - m) / 255.0;
    const double d = M - m;
    // Without this exit a grey would divide by zero below.
    if (d == 0.0) {
        tono = -360.0;
        return;
    }
    double h = 0.0;
    // When two components share the maximum, the later test overwrites the earlier one with an
    // equivalent hue. For 255, 255, 0 both the red and the green formula give 1, which is 60
    // degrees.
    if (r == M) h = (g - b) / d;
    if (g == M) h = (b - r) / d + 2.0;
    if (b == M) h = (r - g) / d + 4.0;
    h *= 60.0;
    // Only a red maximum with more blue than green gets here negative: 255, 0, 128 gives about
    // -30.1 and becomes 329.9.
    if (h < 0.0) h += 360.0;
    tono = h;
}

void ColorAHsb(TColor c, double& tono, double& saturacion, double& brillo) {
    RgbAHsb(RojoDe(c), VerdeDe(c), AzulDe(c), tono, saturacion, brillo);
}

// ---- Components, comparisons and mixtures -----------------------------------------------

int SepararRgb(TColor c, int& rojo, int& verde, int& azul) {
    rojo = RojoDe(c);
    verde = VerdeDe(c);
    azul = AzulDe(c);
    return azul;
}

int DistanciaDeColor(TColor a, TColor b) {
    return std::abs(RojoDe(a) - RojoDe(b)) + std::abs(VerdeDe(a) - VerdeDe(b)) +
           std::abs(AzulDe(a) - AzulDe(b));
}

// The threshold is the mean of two cosine terms, one for each hue, so it depends on both colours.
// Pure red and pure green, hues 0 and 120, give a threshold of 45 and a difference of 120, hence
// true. Greys, white and black carry hue -360, so the difference with them is 0 or at least 360
// and the result is false.
bool DiferenciaDeTono(TColor a, TColor b) {
    double h1, s1, v1, h2, s2, v2;
    ColorAHsb(a, h1, s1, v1);
    ColorAHsb(b, h2, s2, v2);
    const double rad = 3.14159265358979323846 / 180.0;
    const double umbral = ((std::cos((h1 + 210.0) * rad) + 1.0) + (std::cos((h2 + 210.0) * rad) + 1.0)) * 45.0 / 2.0;
    const double d = std::fabs(h1 - h2);
    // The upper bound applies the same threshold the other way round the circle. Hues 350 and 10
    // differ by 340 here but lie 20 degrees apart; their threshold is about 6.6, and 340 stays
    // below 353.4, so they count as different.
    return umbral <= d && d <= 360.0 - umbral;
}

// A plain complement fails near the middle of the range, where 128 turns into 127. With k at 128,
// a component of 120 is first replaced by 64 and comes out as 191.
TColor ColorDeContraste(int k, TColor c) {
    int comp[3] = {RojoDe(c), VerdeDe(c), AzulDe(c)};
    for (int& x : comp)
        if (std::abs(x - k) < 16) x = k / 2;
    return Componer(255 - comp[0], 255 - comp[1], 255 - comp[2]);
}

TColor AclararColor(TColor c, double a) {
    // Beyond this range the mix would produce components outside 0 to 255.
    a = std::clamp(a, 0.0, 255.0);
    // Component 0 maps to a, and 255 stays 255. With a at 51, a component of 100 becomes 51 + 80 =
    // 131.
    auto f = [a](int x) { return Redondear(a + (255.0 - a) * x / 255.0); };
    return Componer(f(RojoDe(c)), f(VerdeDe(c)), f(AzulDe(c)));
}

TColor OscurecerColor(TColor c, double a) {
    a = std::clamp(a, 0.0, 255.0);
    // With a at 51, a component of 100 becomes 20.
    auto f = [a](int x) { return Redondear(a * x / 255.0); };
    return Componer(f(RojoDe(c)), f(VerdeDe(c)), f(AzulDe(c)));
}

TColor ColorInverso(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return Componer(255 - r, 255 - g, 255 - b); }

// Weights the components as stored, without undoing their sRGB coding, so its results cannot stand
// in for LuminanciaRelativa in a contrast ratio.
double LuminanciaRgb(int r, int g, int b) { return 0.299 * r / 255.0 + 0.587 * g / 255.0 + 0.114 * b / 255.0; }

double LuminanciaDeColor(TColor c) { return LuminanciaRgb(RojoDe(c), VerdeDe(c), AzulDe(c)); }

double LuminanciaRelativa(TColor c) {
    auto lineal = [](int x) {
        const double v = std::clamp(x, 0, 255) / 255.0;
        // Components up to 10 take the linear piece (10 / 255 is about 0.039); from 11 on the
        // power curve applies.
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lineal(RojoDe(c)) + 0.7152 * lineal(VerdeDe(c)) + 0.0722 * lineal(AzulDe(c));
}

double RazonDeContraste(TColor a, TColor b) {
    const double la = LuminanciaRelativa(a), lb = LuminanciaRelativa(b);
    // Taking the larger and the smaller makes the order of the arguments irrelevant, and the 0.05
    // keeps the divisor above zero for black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TColor ColorLegibleSobre(TColor c, TColor fondo, double razon) {
    // The high byte is split off so that the mixing works on the colour alone; it is put back on
    // the result at the end.
    const TColor rgb = c & 0xFFFFFF, marca = c & 0xFF000000u;
    if (RazonDeContraste(rgb, fondo) >= razon) return c;
    // Darkening scales the components toward 0, lightening mixes them toward
    // 255: either way the hue stays. The least change that reaches the ratio,
    // by halving; black or white, at the end, always reaches 3 to 1 against a
    // background that is lighter or darker than the middle grey.
    const bool oscurecer = LuminanciaRelativa(fondo) >= 0.18;
    // With t at 0.2 a component of 100 becomes 80 when darkening and 131 when lightening.
    auto tono = [&](double t) {  // t from 0 (the colour) to 1 (black or white)
        auto f = [&](int x) {
            return Redondear(oscurecer ? x * (1 - t) : x + (255 - x) * t);
        };
        return Componer(f(RojoDe(rgb)), f(VerdeDe(rgb)), f(AzulDe(rgb)));
    };
    // bajo is always a mix that falls short, starting with the colour itself, which has just
    // failed the test. alto is a mix that reaches the ratio, or still the untested 1.
    double bajo = 0, alto = 1;
    // Thirty halvings narrow the gap to about one part in a billion, far finer than one step of a
    // component.
    for (int i = 0; i < 30; ++i) {
        const double t = (bajo + alto) / 2;
        (RazonDeContraste(tono(t), fondo) >= razon ? alto : bajo) = t;
    }
    // alto is used rather than bajo because only its side met the ratio. If no tested mix did,
    // alto is still 1 and the result is pure black or white.
    return tono(alto) | marca;
}

double IntensidadCoseno(double angulo, double fase, double base, double amplitud) {
    const double rad = 3.14159265358979323846 / 180.0;
    // Sums beyond the range are flattened: amplitude 1 on base 0.5 would peak at 1.5 and is held
    // at 1 around the phase angle.
    return Limitar01(amplitud * std::cos((angulo - fase) * rad) + base);
}

TColor ColorDeReales(double r, double g, double b) {
    auto f = [](double x) {
        if (std::isnan(x)) return 0;
        // The limits are applied in long long before narrowing to int, so 1e10 gives 255 instead
        // of wrapping.
        return static_cast<int>(std::clamp<long long>(Round(x), 0, 255));
    };
    return Componer(f(r), f(g), f(b));
}

std::string ColorATexto(TColor c) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%3d,%3d,%3d", RojoDe(c), VerdeDe(c), AzulDe(c));
    return buf;
}

// Expects a hue already reduced to 0 up to 360, since anything below 30 or from 330 upward falls
// into hue 0. The tests run in rising order and each relies on the ones before it.
double CuantizarAngulo(int modo, double x) {
    if (x >= 330.0 || x < 30.0) return 0.0;
    if (x < 60.0) return modo == 0 ? 60.0 : (modo == 1 ? 30.0 : 0.0);
    // In mode 1 the value stays just under 90 so that it maps to itself when quantized again; 90
    // would fall into the next range and become 120. Modes other than 0 and 1 skip yellow
    // altogether, sending 30 to 60 to red and 60 to 90 to green.
    if (x < 90.0) return modo == 0 ? 60.0 : (modo == 1 ? 89.9999 : 120.0);
    if (x < 150.0) return 120.0;
    if (x < 210.0) return 180.0;
    if (x < 270.0) return 240.0;
    return 300.0;
}

// ---- Colours read from texts ------------------------------------------------------------

bool LeerTernaReales(const std::string& texto, const std::string& separador, double& a, double& b, double& c) {
    TCamposTexto campos;
    int n = 0;
    PartirTexto(texto, separador, 3, campos, n);
    bool ok1 = false, ok2 = false, ok3 = false;
    a = TextoAReal(campos[0], 0.0, ok1);
    b = TextoAReal(campos[1], 1.0, ok2);
    c = TextoAReal(campos[2], 1.0, ok3);
    // The three outputs have been written by now even when the verdict is false.
    return n >= 3 && ok1 && ok2 && ok3;
}

namespace {

// Drops the listed characters wherever they stand, so "<120,1,1>" becomes "120,1,1". strchr also
// finds the terminator of the list, so a zero byte in the text is dropped too.
std::string SinCaracteres(const std::string& texto, const char* quitar) {
    std::string r;
    for (char ch : texto)
        if (!std::strchr(quitar, ch)) r += ch;
    return r;
}

}  // namespace

bool LeerHsbDeTexto(const std::string& texto, double& tono, double& saturacion, double& brillo) {
    // On this exit the outputs are left untouched. LeerColor passes uninitialised variables and
    // may use them only after a true result.
    if (texto.find('<') == std::string::npos) return false;
    tono = 0.0;
    saturacion = 1.0;
    brillo = 1.0;
    TCamposTexto campos;
    int n = 0;
    PartirTexto(SinCaracteres(texto, "<>"), ",", 3, campos, n);
    bool ok = false;
    if (n >= 1) tono = TextoAReal(campos[0], 0.0, ok);
    if (n >= 2) saturacion = TextoAReal(campos[1], 1.0, ok);
    if (n >= 3) brillo = TextoAReal(campos[2], 1.0, ok);
    return ok;
}

bool LeerRgbDeTexto(const std::string& texto, int& rojo, int& verde, int& azul) {
    // Set before parsing, so fields that are missing from the text keep 64.
    rojo = verde = azul = 64;
    TCamposTexto campos;
    int n = 0;
    PartirTexto(SinCaracteres(texto, "()"), ",", 3, campos, n);
    bool ok = false;
    if (n >= 1) rojo = TextoAEntero(campos[0], 64, ok);
    if (n >= 2) verde = TextoAEntero(campos[1], 64, ok);
    if (n >= 3) azul = TextoAEntero(campos[2], 64, ok);
    return ok;
}

// Several names do not carry the plain colour: NEGRO is 24, 48, 48, AZUL is 0, 64, 255 and MORADO
// is pure blue. New names must be in capitals without accents, because LeerColor folds only the
// text it is given.
const std::array<TNombreColor, 26> NombresColores = {{
    {"MAGENTA", RGB(255, 0, 255)},   {"ROJO", RGB(255, 0, 0)},
    {"NARANJA", RGB(255, 128, 0)},   {"AMARILLO", RGB(255, 215, 0)},
    {"LIMON", RGB(128, 255, 0)},     {"VERDE", RGB(0, 255, 0)},
    {"BOTELLA", RGB(0, 215, 0)},     {"CIAN", RGB(0, 255, 255)},
    {"AZUL", RGB(0, 64, 255)},       {"NAVAL", RGB(0, 128, 255)},
    {"MORADO", RGB(0, 0, 255)},      {"AZAFATA", RGB(0, 200, 215)},
    {"VIOLETA", RGB(64, 0, 255)},    {"PURPURA", RGB(128, 0, 255)},
    {"NEGRO", RGB(24, 48, 48)},      {"MARENGO", RGB(64, 64, 64)},
    {"GRISMAR", RGB(108, 108, 108)}, {"GRIS", RGB(128, 128, 128)},
    {"GRIS34", RGB(160, 160, 160)},  {"GRISMEDIO", RGB(192, 192, 192)},
    {"GRISCLARO", RGB(224, 224, 224)}, {"HUMO", RGB(239, 239, 239)},
    {"TOSTADO", RGB(215, 0, 0)},     {"SIENA", RGB(200, 0, 0)},
    {"MARRON", RGB(200, 200, 0)},    {"OCRE", RGB(225, 200, 0)},
}};

TColor LeerColor(const std::string& texto, TColor defecto) {
    // Must come before the RGB reading, which would take "0" as red 0 with green and blue at the
    // default 64.
    if (!texto.empty() && texto.size() <= 9 && texto.find_first_not_of('0') == std::string::npos) return 0;
    double h, s, v;
    // Only this form goes through ColorHsb and so changes the Ultimo values; RGB texts and names
    // leave them alone.
    if (LeerHsbDeTexto(texto, h, s, v)) return ColorHsb(h, s, v);
    int r, g, b;
    if (LeerRgbDeTexto(texto, r, g, b)) return Componer(r & 0xFF, g & 0xFF, b & 0xFF);
    const std::string nombre = MayusculasSinAcentos(Recortar(texto));
    for (const auto& nc : NombresColores)
        if (nombre == nc.Nombre) return nc.Color;
    return defecto;
}

// ---- Fixed colours ----------------------------------------------------------------------

namespace {

struct TColorPunto {
    char Codigo;
    double Tono, Saturacion, Brillo;  // a negative brightness is the screen-dependent b
};

// A marker, not a brightness; ColorDeSimbolo compares it for exact equality and replaces it before
// calling ColorHsb.
constexpr double BrilloVariable = -1.0;

// Codes are case sensitive: 's' and 'S' are separate entries with different colours. The search
// stops at the first match.
const TColorPunto ColoresPuntos[] = {
    {'e', 45, 1, 1},       {'l', 180, 0.5, BrilloVariable}, {'h', 35, 1, 1},
    {'v', 120, 1, 1},      {'t', 60, 0.75, 0.65},           {'m', 0, 1, 1},
    {'j', 180, 1, 1},      {'s', 60, 1, 0.5},               {'u', 240, 1, 1},
    {'n', 330, 1, 1},      {'p', 350, 1, 0.75},             {'N', 180, 0.35, BrilloVariable},
    {'S', 0, 0.35, BrilloVariable}, {'\xEE', 285, 1, 0.8},  {'y', 285, 0.85, 1},
    {'Y', 285, 1, 1},      {'Q', 270, 1, 0.75},             {'C', 210, 0.75, 0.8},
    {'P', 30, 0.85, 0.8},  {'J', 300, 0.75, 0.8},           {'V', 120, 0.75, 0.8},
    {'H', 300, 0.85, 1},   {'E', 30, 1, 1},                 {'R', 120, 1, 1},
    {'F', 100, 1, 1},      {'M', 240, 1, 1},                {'W', 270, 1, 1},
};

// The second set recolours a few codes; Saturn has no colour there.
const TColorPunto ColoresPuntosT[] = {
    {'h', 345, 1, 1}, {'e', 0, 1, 1}, {'t', 144, 1, 1}, {'l', 200, 1, 1},
    {'N', 240, 1, 0.75}, {'S', 0, 1, 0.75},
};

}  // namespace

TColor ColorDeSimbolo(const std::string& conjunto, const std::string& codigo) {
    if (GlifosEnNegro) return 0;
    if (codigo.empty()) return 0;
    if (codigo[0] == '*' && codigo.size() >= 3) {
        // The casts keep bytes from 128 upward positive. Bytes 44 and 1 give 44 + 256 = 300.
        const int indice = static_cast<unsigned char>(codigo[1]) + 256 * static_cast<unsigned char>(codigo[2]);
        // Stars are numbered from 1, and the index must fit both the star count and the real size
        // of the table before it is used.
        if (indice < 1 || indice > NumeroEstrellas || indice >= static_cast<int>(TablaEstrellas.size())) return 0;
        const TEstrellaFija& e = TablaEstrellas[indice];
        return static_cast<TColor>(e.ColorSecundario != 0 ? e.ColorSecundario : e.ColorPrincipal);
    }
    const char c = codigo[0];
    TColor resultado = 0;
    for (const auto& cp : ColoresPuntos) {
        if (cp.Codigo != c) continue;
        double b = cp.Brillo;
        if (b == BrilloVariable) b = DispositivoActual.EsPantalla ? 0.5 : 0.8;
        resultado = ColorHsb(cp.Tono, cp.Saturacion, b);
        break;
    }
    // The second set is laid over the first: a code absent from ColoresPuntosT, such as 'm', keeps
    // the usual colour found above. A code present in it calls ColorHsb again, so the Ultimo
    // values then describe the replacement, hue 345 for 'h'.
    if (!conjunto.empty() && conjunto[0] == 't') {
        if (c == 's') return 0;
        for (const auto& cp : ColoresPuntosT)
            if (cp.Codigo == c) return ColorHsb(cp.Tono, cp.Saturacion, cp.Brillo);
    }
    return resultado;
}

TColor ColorDeAspecto(int n) {
    double tono;
    switch (n) {
        // Saturation 0 makes the hue irrelevant; this is the dark grey 51, 51, 51.
        case 1: case 13: case 37: return ColorHsb(180, 0, 0.2);
        case 2: case 4: case 8: case 16: tono = 0; break;
        case 3: case 6: case 12: tono = 120; break;
        case 5: case 10: case 15: tono = 180; break;
        case 7: case 14: case 21: tono = 30; break;
        case 9: case 18: case 27: tono = 250; break;
        case 11: case 22: case 33: tono = 295; break;
        // Leaves without calling ColorHsb, so the Ultimo values still describe an earlier colour.
        default: return 0;
    }
    return ColorHsb(tono, 1, 1);
}

double LongitudDeClaseEspectral(const std::string& clase, double defecto) {
    static const std::string clases = "WOBAFGKMC";
    if (clase.empty()) return defecto;
    const auto p = clases.find(clase[0]);
    if (p == std::string::npos) return defecto;
    // A class without a digit counts as the middle of its range, so "G" gives hue 50. Only the
    // first digit is read.
    double f = 0.5;
    if (clase.size() >= 2 && clase[1] >= '0' && clase[1] <= '9') f = (clase[1] - '0') / 10.0;
    // "G2" mixes 0.8 of 60 with 0.2 of 40 and gives 56. Every M class gives 0, because its two
    // ends are equal, and class C runs from 0 into negative hues, which NormalizarGrados receives.
    const double tono = (1.0 - f) * ClaseEspectralTonos[p] + f * ClaseEspectralTonos[p + 1];
    return NormalizarGrados(tono);
}

TColor ColorDeClaseEspectral(const std::string& clase, TColor& marca, double defecto) {
    TonoEstrella = LongitudDeClaseEspectral(clase, defecto);
    double s = 1.0, b = 1.0;
    switch (clase.empty() ? ' ' : clase[0]) {
        case 'A': case 'G': s = 0.66; b = 1.0; break;
        case 'F': s = 0.3; b = 1.0; break;
        case 'M': s = 1.0; b = 0.75; break;
        case 'C': s = 0.5; b = 0.65; break;
        default: break;
    }
    SaturacionEstrella = s;
    BrilloEstrella = b;
    const TColor resultado = ColorHsb(TonoEstrella, s, b);
    marca = resultado;
    MarcaEstrella = 0;
    // G0 to K2 fall in this range, since K2 gives 32 and K3 already 28; F5 to F9 fall in the next.
    // The marker call to ColorHsb replaces the Ultimo values with those of the marker, so the
    // star's own hue must be taken from TonoEstrella.
    if (TonoEstrella >= 30.0 && TonoEstrella <= 60.0) {
        marca = ColorHsb(0, 1, 1);
        MarcaEstrella = 1;
    } else if (TonoEstrella > 60.0 && TonoEstrella <= 90.0) {
        marca = ColorHsb(180, 1, 1);
        MarcaEstrella = 2;
    }
    return resultado;
}

void ProbarColor(const std::string&) {}

/*
 * Turns a text of harmonic terms into a curve around the zodiac and draws it as a filled band
 * between two radii. Each text line gives a point, a harmonic, an amplitude and a phase; wildcards
 * expand it into several terms, and each term is resolved to an angle from the given points. The
 * cosines of the terms are then summed at whole degrees, scaled to the ring and drawn against the
 * zero radius. Angles and phases are held in radians inside the terms and in degrees in the text
 * and the listing. The result or a failure is reported through MensajeFigura.
 */
#include "chartdrawing/sintesisarmonica.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "chartdrawing/enlaces.h"
#include "chartdrawing/pintorcarta.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"

namespace {

constexpr double kPi = std::numbers::pi;

double Normalizar2Pi(double x) {
    x = std::fmod(x, 2 * kPi);
    // std::fmod keeps the sign of its argument, so a negative angle needs one more turn.
    if (x < 0) x += 2 * kPi;
    return x;
}

// Trims, takes tabs for blanks and reduces every run of blanks to one.
std::string Compactar(std::string_view texto) {
    std::string r;
    bool blanco = false;
    for (char c : texto) {
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
        if (c == ' ') {
            blanco = true;
            continue;
        }
        if (blanco && !r.empty()) r += ' ';
        blanco = false;
        r += c;
    }
    return r;
}

// Once the list is full, a new term replaces the last one, so the size stays within
// MaxTerminosSintesis.
void Anadir(TSintesis& s, TTerminoSintesis t) {
    if (int(s.Terminos.size()) < MaxTerminosSintesis) s.Terminos.push_back(std::move(t));
    else s.Terminos.back() = std::move(t);
}

// Position the next term takes in the list (1-based).
int Lugar(const TSintesis& s) { return std::min<int>(int(s.Terminos.size()) + 1, MaxTerminosSintesis); }

// Adds one term, or none when the point has no angle. If any of the three numbers cannot be read,
// the whole term is replaced, point included: at place 3 it becomes point "e", harmonic 3,
// amplitude 0.577 and phase 270 degrees. That default is also dropped when "e" is not among the
// points.
void TerminoSimple(std::string_view codigo, std::string_view textoArmonico, std::string_view textoAmplitud,
                   std::string_view textoFase, const TPuntosSintesis& p, TSintesis& s) {
    TTerminoSintesis t;
    t.Punto = std::string(codigo.substr(0, 4));
    bool ok = LeerArmonicoTermino(textoArmonico, t.Armonico);
    ok = ok && LeerAmplitudTermino(textoAmplitud, t.Armonico, t.Amplitud);
    bool okFase = false;
    const double fase = TextoAReal(textoFase, 0.0, okFase);
    if (!ok || !okFase || !std::isfinite(fase)) {
        const int k = Lugar(s);
        t.Punto = "e";
        t.Armonico = k;
        t.Amplitud = 1.0 / std::sqrt(double(k));
        t.Fase = Normalizar2Pi(k * 90.0 * kPi / 180.0);
    } else {
        // Reduced first, so that a huge phase cannot overflow to infinity.
        t.Fase = std::fmod(fase, 360.0) * kPi / 180.0;
    }
    if (!AnguloDePunto(t.Punto, p, t.Angulo)) return;
    Anadir(s, std::move(t));
}

}  // namespace

// An exact code match comes first, so a point with a two-letter code wins over the pair reading.
// Otherwise two letters mean the distance from the first point to the second: 350 and 10 give
// -340, normalised to 20 degrees. On failure `angulo` is left untouched.
bool AnguloDePunto(std::string_view codigo, const TPuntosSintesis& puntos, double& angulo) {
    const std::size_t n = std::min(puntos.Longitudes.size(), puntos.Codigos.size());
    auto buscar = [&](std::string_view c, double& grados) {
        for (std::size_t i = 0; i < n; ++i)
            if (puntos.Codigos[i] == c) {
                grados = puntos.Longitudes[i];
                return true;
            }
        return false;
    };
    double g = 0;
    if (codigo.empty()) return false;
    if (buscar(codigo, g)) {
        angulo = g * kPi / 180.0;
        return true;
    }
    if (codigo.size() == 2) {
        double a = 0, b = 0;
        if (!buscar(codigo.substr(0, 1), a) || !buscar(codigo.substr(1, 1), b)) return false;
        angulo = Normalizar2Pi((b - a) * kPi / 180.0);
        return true;
    }
    return false;
}

bool LeerArmonicoTermino(std::string_view texto, double& armonico) {
    bool ok = false;
    if (!texto.empty() && (texto[0] == 'w' || texto[0] == 'W')) {
        const double a = TextoAReal(texto.substr(1), 0.0, ok);
        // The whole part of Subarmonico multiplies the number and its two decimals are added: with
        // 7.03, "w2" gives 7 * 2 + 3 = 17.
        const double w = Subarmonico;
        armonico = double(Trunc(w)) * a + double(Round(100.0 * (w - double(Trunc(w)))));
    } else {
        armonico = TextoAReal(texto, 0.0, ok);
    }
    return ok && std::isfinite(armonico);
}

bool LeerAmplitudTermino(std::string_view texto, double armonico, double& amplitud) {
    bool ok = false;
    if (!texto.empty() && (texto[0] == 'o' || texto[0] == 'O')) {
        const double a = TextoAReal(texto.substr(1), 0.0, ok);
        // The "o" form is a bell curve over the number taken in degrees, narrower as the harmonic
        // rises. Harmonic 36 with "o10" gives c = 1 and an amplitude of exp(-0.5), about 0.607.
        // Exponents below -10, or not finite, count as 0.
        const double c = armonico * a / 360.0;
        const double e = -c * c / 2.0;
        amplitud = e < -10.0 || !std::isfinite(e) ? 0.0 : std::exp(e);
    } else {
        amplitud = TextoAReal(texto, 0.0, ok);
    }
    return ok && std::isfinite(amplitud);
}

// Point wildcards are resolved first by recursion, so a "*" harmonic is then expanded for each
// resulting point. "**" takes ordered pairs, so both "ab" and "ba" arise, as do pairs of a letter
// with itself.
void ExpandirTermino(std::string_view puntos, std::string_view armonico, std::string_view amplitud,
                     std::string_view fase, const TPuntosSintesis& p, TSintesis& s) {
    if (puntos == "**") {
        for (char a : DominiosArmonicos)
            for (char b : DominiosArmonicos) {
                const std::string par{a, b};
                ExpandirTermino(par, armonico, amplitud, fase, p, s);
            }
        return;
    }
    if (puntos == "*") {
        for (char a : DominiosArmonicos) ExpandirTermino(std::string(1, a), armonico, amplitud, fase, p, s);
        return;
    }
    if (!armonico.empty() && armonico[0] == '*') {
        // The text after the asterisk goes in front of each active harmonic: with 5 active, "*"
        // reads as "5" and "*w" as "w5".
        const std::string resto(armonico.substr(1));
        // One level only: a second "*" is read as part of the number (no
        // number, the default term) rather than multiplying the expansion.
        for (unsigned char v : ExpandirRangos(TextoArmonicosActivos()))
            TerminoSimple(puntos, resto + std::to_string(int(v)), amplitud, fase, p, s);
        return;
    }
    TerminoSimple(puntos, armonico, amplitud, fase, p, s);
}

TSintesis LeerTextoSintesis(std::string_view texto, const TPuntosSintesis& puntos) {
    TSintesis s;
    for (const std::string& bruta : DividirLineas(texto)) {
        const std::string linea = Compactar(bruta);
        // A line starting with "=" sets options and adds no term; when there are several, the last
        // one decides Bandas.
        if (!linea.empty() && linea[0] == '=') {
            s.Bandas = linea.find("bandas") != std::string::npos;
            continue;
        }
        // An apostrophe starts a comment. A line left empty, even one holding only a comment, ends
        // the reading, and later lines are ignored.
        const std::size_t comilla = linea.find('\'');
        const std::string limpia = Compactar(linea.substr(0, comilla));
        if (limpia.empty()) break;
        // Missing fields keep these placeholders, and "x" is no number, so a line with fewer than
        // four fields ends up as the default term. Fields beyond the fourth are ignored.
        std::array<std::string, 4> campos = {"e", "x", "x", "x"};
        std::size_t inicio = 0;
        for (int k = 0; k < 4 && inicio <= limpia.size(); ++k) {
            const std::size_t fin = limpia.find(' ', inicio);
            campos[k] = limpia.substr(inicio, fin == std::string::npos ? std::string::npos : fin - inicio);
            if (fin == std::string::npos) break;
            inicio = fin + 1;
        }
        ExpandirTermino(campos[0], campos[1], campos[2], campos[3], puntos, s);
    }
    return s;
}

std::string TextoTerminos(const TSintesis& s) {
    std::string r;
    for (const TTerminoSintesis& t : s.Terminos) {
        std::string codigo = t.Punto.substr(0, 4);
        codigo.resize(4, ' ');
        r += codigo + CampoReal(t.Amplitud, 9, 5) + CampoReal(t.Armonico, 7, 1) +
             CampoReal(t.Fase * 180.0 / kPi, 9, 1) + CampoReal(t.Angulo * 180.0 / kPi, 9, 1) + "\r\n";
    }
    return r;
}

// A term peaks where (x - angle) * harmonic equals the phase: angle 10, harmonic 4 and phase 40
// degrees give crests at 20, 110, 200 and 290. Index 360 repeats the direction of index 0 so that
// the drawing can close the circle.
std::array<double, 361> SumarSintesis(const TSintesis& s) {
    std::array<double, 361> S{};
    for (int l = 0; l <= 360; ++l) {
        const double x = l * kPi / 180.0;
        double suma = 0;
        for (const TTerminoSintesis& t : s.Terminos) suma += t.Amplitud * std::cos((x - t.Angulo) * t.Armonico - t.Fase);
        S[l] = suma;
    }
    return S;
}

namespace {

struct TCirculoBanda {
    double Radio;
    double Tono;
};

}  // namespace

bool DibujarBandas(const std::string& archivo, const TPuntosSintesis& puntos, TDispositivo& dispositivo, int R,
                   int r, int cy, int cx, double rotacion) {
    const std::string nombre = NombreSeguro(archivo);
    std::string contenido;
    bool leido = false;
    if (!nombre.empty()) {
        // The work folder has precedence over the data folder, so a file there hides one of the
        // same name in the latter.
        leido = LeerArchivo(BuscarArchivo(CarpetaTrabajo(), nombre), contenido);
        if (!leido && !CarpetaDatos.empty()) leido = LeerArchivo(RutaDatos(nombre), contenido);
    }
    if (!leido) {
        MensajeFigura = CortarTexto("no existe " + (nombre.empty() ? archivo : nombre), 36);
        return false;
    }
    if (!dispositivo.Lienzo) return false;
    Lienzo& l = *dispositivo.Lienzo;

    const TSintesis s = LeerTextoSintesis(contenido, puntos);
    // The listing is rewritten at each successful reading and shows the terms after expansion and
    // defaults.
    EscribirArchivoSeguro(BuscarArchivo(CarpetaTrabajo(), ArchivoTerminosSintesis), TextoTerminos(s));

    const bool colores = TextoGuante.find("nocolor") == std::string::npos;
    const int pluma = DecimasMmAPixeles(1);
    l.Pen.Ancho = pluma;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Brush.Estilo = EstiloBrocha::Solida;

    std::array<double, 361> S = SumarSintesis(s);
    // Terms so large that their sum overflows leave those degrees at zero
    // rather than carrying infinities into the radii.
    for (double& v : S)
        if (!std::isfinite(v)) v = 0.0;
    double M = *std::max_element(S.begin(), S.end());
    double m = *std::min_element(S.begin(), S.end());
    // The true extremes are kept for the message, since m and M are adjusted below for scaling.
    const double minimo = m, maximo = M;
    // M and m divide in the hue formula and their difference divides in radioDe, so neither may be
    // 0 and they must differ. A constant curve of 2, as harmonic 0 can give, gets M = 3.
    if (M == 0) M = 0.001;
    if (m == 0) m = -0.001;
    if (M <= m) M = m + 1;
    // Bands need a fixed scale, so that a given value stands at the same radius whatever the
    // curve's own extremes are.
    if (s.Bandas) {
        m = -0.001;
        M = 30;
    }
    const double rMax = r + 0.99 * (R - r);
    auto radioDe = [&](double v) { return r + (rMax - r) * (v - m) / (M - m); };
    auto angulo = [&](double lambda) { return lambda - rotacion + 180.0; };

    if (s.Bandas) {
        struct Banda {
            double Bajo, Alto, Tono;
        };
        static constexpr Banda bandas[] = {{0, 10, 120}, {10, 20, 60}, {20, 30, 0}, {30, 40, 290}, {40, 99, 270}};
        // Edge circles are collected and drawn after all the fills, so that the fill of the next
        // band cannot cover them. Each lies one pixel inside its band, which keeps the two hues at
        // a shared border apart.
        std::vector<TCirculoBanda> circulos;
        for (const Banda& b : bandas) {
            if (b.Bajo > M || b.Alto < m) continue;
            const double bajo = std::max(b.Bajo, m), alto = std::min(b.Alto, M);
            const double r1 = radioDe(bajo), r2 = radioDe(alto);
            DibujarSectorAnillo(ColorHsb(b.Tono, 0.2, 1), l, cx, cy, r1, r2, 0.0, 2 * kPi);
            circulos.push_back({r1 + 1, b.Tono});
            circulos.push_back({r2 - 1, b.Tono});
        }
        for (const TCirculoBanda& c : circulos)
            DibujarCirculoSegmentos(l, cx, cy, ColorDeDispositivo(ColorHsb(c.Tono, 1, 1)), DecimasMmAPixeles(2),
                                    c.Radio);
        l.Pen.Ancho = DecimasMmAPixeles(2);
        l.Pen.Color = ColorDeDispositivo(ColorHsb(180, 0, 0.8));
        for (int k = 0; k < 12; ++k) {
            const TPunto a = PuntoPolar(cx, cy, angulo(30.0 * k), r), b = PuntoPolar(cx, cy, angulo(30.0 * k), R);
            l.MoveTo(a.x, a.y);
            l.LineTo(b.x, b.y);
        }
        // The spokes used a wider pen; the curve below needs the thin one back.
        l.Pen.Ancho = pluma;
    }

    const TColor rojo = ColorDeDispositivo(RGB(255, 0, 0));
    l.Pen.Color = rojo;
    l.Brush.Color = rojo;
    const double rCero = radioDe(0.0);
    TPunto cero0{}, valor0{};
    for (int lambda = 0; lambda <= 360; ++lambda) {
        if (colores) {
            // Positive values run from hue 60 at zero to 0 at M, so half of M gives 30. On the
            // curve's own scale, negative values run from 90 near zero to 210 at m.
            const double tono = S[lambda] >= 0 ? 60.0 - 60.0 * S[lambda] / M : 90.0 + 120.0 * S[lambda] / m;
            const TColor c = ColorDeDispositivo(ColorHsb(tono, 1, 1));
            l.Pen.Color = c;
            l.Brush.Color = c;
        }
        const TPunto cero = PuntoPolar(cx, cy, angulo(lambda), rCero);
        const TPunto valor = PuntoPolar(cx, cy, angulo(lambda), radioDe(S[lambda]));
        l.MoveTo(cero.x, cero.y);
        l.LineTo(valor.x, valor.y);
        // Each step fills the four-sided piece between the previous degree and this one. At degree
        // 0 there is no previous pair yet, so only the radial line is drawn.
        if (lambda >= 1) l.Polygon({cero0, valor0, valor, cero});
        cero0 = cero;
        valor0 = valor;
    }

    std::string rango = FormatearReal("12.2", minimo) + " -> " + FormatearReal("12.2", maximo);
    rango = CortarTexto(rango, 36);
    // For this file name the active harmonics are put before the range, and the text is cut again
    // to keep within 36 characters.
    if (MayusculasSinAcentos(nombre) == "ARMDIRAC.SYN")
        rango = CortarTexto("(" + TextoArmonicosActivos() + ")  " + rango, 36);
    MensajeFigura = rango;
    return true;
}

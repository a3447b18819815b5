#include "sky/ondaarmonica.h"

#include "foundations/limites.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <future>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <stdexcept>

#include "astronomy/carta.h"
#include "astronomy/codigospunto.h"
#include "astronomy/cuerpos.h"
#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "foundations/vistas.h"
#include "platform/bloquesparches.h"
#include "platform/archivos.h"
#include "platform/lienzo_medidor.h"
#include "platform/texto1252.h"

namespace {

constexpr double kPi = std::numbers::pi;

int R(double x) { return static_cast<int>(Round(x)); }

std::string Formato(const char* f, double x) {
    char b[64];
    std::snprintf(b, sizeof b, f, x);
    return b;
}

// The selected bodies of the strip or the tube: code and harmonic longitude.
struct TCuerpoOnda {
    std::string Codigo;
    double Longitud = 0.0;
};

std::vector<double> Longitudes(const std::vector<TCuerpoOnda>& cuerpos) {
    std::vector<double> v;
    v.reserve(cuerpos.size());
    for (const auto& c : cuerpos) v.push_back(c.Longitud);
    return v;
}

// A code occurs in a set of letters (plain substring search, as the sets are searched).
bool EnConjunto(const std::string& codigo, const std::string& conjunto) {
    return !codigo.empty() && conjunto.find(codigo) != std::string::npos;
}

// Longitude, latitude and distance (km) of a letter under the chart options.
TPosicion PosicionDe(TCarta& carta, char letra) {
    TPosicion p;
    carta.PosicionConCodigo(OpcionesCarta, std::string(1, letra), p);
    return p;
}

struct TVectorD {
    double x = 0, y = 0, z = 0;
};
TVectorD Cartesianas(const TPosicion& p) {
    const double l = GradosARadianes(p.Longitud), b = GradosARadianes(p.Latitud);
    return {p.Distancia * std::cos(b) * std::cos(l), p.Distancia * std::cos(b) * std::sin(l),
            p.Distancia * std::sin(b)};
}
double Modulo(const TVectorD& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Position vector of a letter from the Sun: the Earth's "t" is already
// heliocentric, every other letter is its geocentric vector less the Sun's.
TVectorD VectorHeliocentrico(TCarta& carta, char letra) {
    const TVectorD p = Cartesianas(PosicionDe(carta, letra));
    if (letra == 't') return p;
    const TVectorD s = Cartesianas(PosicionDe(carta, 'e'));
    return {p.x - s.x, p.y - s.y, p.z - s.z};
}

// Measures like LienzoMedidor, and takes a text turned upside down (the
// Mercury of one symbol face) as lying left of and above its anchor.
class MedidorGlifos : public LienzoMedidor {
public:
    using LienzoMedidor::LienzoMedidor;
    void TextOut(int x, int y, const std::string& t) override {
        if (Font.Escapamiento != 1800) return LienzoMedidor::TextOut(x, y, t);
        Textos.push_back({x - TextWidth(t), y - TextHeight(t), x, y});
    }
};

// The box the glyphs of a code take when drawn at (x, y) in the canvas' font.
TRect CajaGlifos(const std::string& codigo, int x, int y, Lienzo& l) {
    MedidorGlifos m(l);
    int sx = 0, sy = 0;
    DibujarGlifos(codigo, x, y, kPi / 2, -1, sx, sy, m);
    return m.Textos.empty() ? TRect{x, y, x + 1, y + 1} : m.CajaTextos();
}

TRect Desplazada(const TRect& c, int dx, int dy) { return {c.Left + dx, c.Top + dy, c.Right + dx, c.Bottom + dy}; }
TRect Ampliada(const TRect& c, int m) { return {c.Left - m, c.Top - m, c.Right + m, c.Bottom + m}; }

long long Solape(const TRect& a, const TRect& b) {
    const long long w = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const long long h = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
    return w > 0 && h > 0 ? w * h : 0;
}

// Whether the segment a-b runs through the inside of the box (clipped by
// Liang and Barsky's rule; touching an edge does not count).
bool CruzaCaja(TPunto a, TPunto b, const TRect& c) {
    if (c.Right <= c.Left || c.Bottom <= c.Top) return false;
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    auto recorta = [&](double p, double q) {
        if (p == 0) return q > 0;
        const double t = q / p;
        if (p < 0) {
            if (t >= t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t <= t0) return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    return recorta(-dx, a.x - c.Left) && recorta(dx, c.Right - a.x) && recorta(-dy, a.y - c.Top) &&
           recorta(dy, c.Bottom - a.y) && t0 < t1;
}

struct TSegmento {
    TPunto A, B;
};

// Whether two segments meet (touching counts).
bool SeCortan(const TSegmento& s, const TSegmento& t) {
    auto giro = [](TPunto a, TPunto b, TPunto c) {
        const long long v = 1LL * (b.x - a.x) * (c.y - a.y) - 1LL * (b.y - a.y) * (c.x - a.x);
        return v > 0 ? 1 : v < 0 ? -1 : 0;
    };
    auto sobre = [](TPunto a, TPunto b, TPunto c) {
        return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
               c.y <= std::max(a.y, b.y);
    };
    const int d1 = giro(t.A, t.B, s.A), d2 = giro(t.A, t.B, s.B), d3 = giro(s.A, s.B, t.A), d4 = giro(s.A, s.B, t.B);
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    return (d1 == 0 && sobre(t.A, t.B, s.A)) || (d2 == 0 && sobre(t.A, t.B, s.B)) ||
           (d3 == 0 && sobre(s.A, s.B, t.A)) || (d4 == 0 && sobre(s.A, s.B, t.B));
}

// A leader from a body's point p on the wave to its glyph's box: it ends
// `corto` pixels short of the box so that it never touches the glyph; none
// when the box lies next to the point anyway.
std::optional<TSegmento> Guia(TPunto p, const TRect& caja, int corto, int cerca) {
    const TPunto q{std::clamp(p.x, caja.Left, caja.Right - 1), std::clamp(p.y, caja.Top, caja.Bottom - 1)};
    const double largo = std::hypot(q.x - p.x, q.y - p.y);
    if (largo <= cerca) return std::nullopt;
    const double f = (largo - corto) / largo;
    return TSegmento{p, {p.x + R(f * (q.x - p.x)), p.y + R(f * (q.y - p.y))}};
}

}  // namespace

void VectorArmonicoPosiciones(std::span<const double> longitudes, double& R, double& fase, double k) {
    double c = 0, s = 0;
    for (double t : longitudes) {
        const double a = GradosARadianes(Normalizar360(k * t));
        c += std::cos(a);
        s += std::sin(a);
    }
    const auto n = longitudes.size();
    R = n == 0 ? 0.0 : std::sqrt(c * c + s * s) / static_cast<double>(n);
    fase = RadianesAGrados(ArcoTangenteCompleta(s, c));
}

namespace {

// The bodies of the wave: those of the harmonic set, at most MaxCuerposOnda,
// with the harmonic ascendant (< 0 when the chart gives none).
struct TCuerposTubo {
    std::vector<TCuerpoOnda> Cuerpos;
    double A = -1.0;
    int Descartados = 0;
};

TCuerposTubo ElegirCuerposTubo(std::span<const TPuntoOnda> puntos, double H) {
    TCuerposTubo s;
    for (const TPuntoOnda& p : puntos) {
        if (p.Codigo == "a") s.A = Normalizar360(H * p.Longitud);
        if (!EnConjunto(p.Codigo, DominiosArmonicos)) continue;
        // The set may name up to 36 points; the wave takes the first ten.
        if (static_cast<int>(s.Cuerpos.size()) >= MaxCuerposOnda) {
            ++s.Descartados;
            continue;
        }
        s.Cuerpos.push_back({p.Codigo, Normalizar360(H * p.Longitud)});
    }
    return s;
}

// What the tube's steps share: the strip, the wave's shape and place, and
// what is already drawn on the strip, which the bodies' glyphs keep clear of.
struct TTubo {
    Lienzo* L = nullptr;
    int x0 = 0, y0 = 0, Ancho = 0;
    int E = 0;  // the strip's height above the key
    double K = 0, Fase = 0, Rv = 0, A = -1.0;
    int PlumaOnda = 0, Hueco = 0;
    int TamanoSignos = 0, TamanoCuerpos = 0;
    // On a larger page the bodies' letters are the 1000-pixel page's grown
    // to whole pixels, not points: a glyph's own scale (1.31 for most of the
    // symbol face) rounds its points once more, and from 15 points the
    // glyphs came out 2 pixels over the scale on the screen's page of 1461.
    int AlturaCuerpos = 0;
    void LetraCuerpos() const {
        L->Font.FijarSize(TamanoCuerpos);
        if (AlturaCuerpos > 0) L->Font.FijarHeight(-AlturaCuerpos);
    }
    int Yb = 0, ArribaSignos = 0, ArribaOnda = 0, Franja = 0;
    double Sigma = 1.0, Escala = 0.0, Tope = 1.0;
    std::vector<TPunto> Onda;
    std::vector<TSegmento> LineasDibujadas;  // every line but the wave
    std::vector<TRect> Ocupados;

    int yDe(double lambda) const {
        const double v = Tope * Escala * Rv * std::cos(2 * kPi * (K * lambda / 360 - Fase / 360));
        return ArribaOnda + R((Sigma * v + 1) * Franja / 2);
    }
    int xDe(double lambda) const { return x0 + R(Ancho * lambda / 360); }
    // The wave's pieces whose x reach [xa, xb] (the samples run left to right).
    std::pair<int, int> PiezasOnda(int xa, int xb) const {
        const int desde = std::clamp(static_cast<int>(std::floor((xa - x0) * 720.0 / std::max(Ancho, 1))) - 2, 0, 720);
        const int hasta = std::clamp(static_cast<int>(std::ceil((xb - x0) * 720.0 / std::max(Ancho, 1))) + 2, 0, 720);
        return std::pair{desde, hasta};
    }
};

// A font size of `x` drawing units as the 1000-pixel page takes it, and
// on a larger page that size grown by the page's scale: the larger page's
// own resolution, rounded to whole dots per inch through the grid, grows a
// little apart from its side.
int TamanoEnPaginaDeMil(double x) {
    if (EscalaSobrePaginaDeMil() <= 1) return static_cast<int>(EscalarAPixeles(x));
    ComoPaginaDeMil pagina;
    return static_cast<int>(EscalarAPixeles(x));
}
int TamanoComoEnPaginaDeMil(double x) {
    const double f = EscalaSobrePaginaDeMil();
    return f <= 1 ? TamanoEnPaginaDeMil(x) : std::max(1, static_cast<int>(std::lround(TamanoEnPaginaDeMil(x) * f)));
}

// The wave's pen and the key's face. With the page's default factors (0.75)
// the sizes would be 2 to 5 points: each is held at a size that can still be read.
void PlumaYLetraTubo(TTubo& t, double factorTexto) {
    Lienzo& l = *t.L;
    l.Pen.Ancho = DecimasMmAPixeles(4);
    l.Pen.Color = ColorArmonico(static_cast<int>(Round(t.K)), 12);
    l.Pen.Estilo = EstiloPluma::Solida;
    t.PlumaOnda = l.Pen.Ancho;
    l.Font.Nombre = "Arial";
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
    l.Font.FijarSize(TamanoComoEnPaginaDeMil(std::max(factorTexto * 6, TamanoMinimoEtiquetaOnda)));
    l.Font.Color = ColorDeDispositivo(RGB(0, 128, 0));
    l.Fondo = ModoFondo::Transparente;
}

// The key under the strip names every number it gives: the chart's
// harmonic, the wave's cycles, the length and angle of the sum of the
// bodies' unit vectors in the wave harmonic, and the first crest
// (phase / W); then the dots, when drawn. Its phrases fill lines as wide
// as the strip.
std::vector<std::string> LineasClaveTubo(const TTubo& t, double H, int n, int descartados) {
    char b[160];
    std::vector<std::string> frases;
    std::snprintf(b, sizeof b, "H %lld = arm\xf3nico de la carta", Round(H));
    frases.push_back(b);
    std::snprintf(b, sizeof b, "W %lld = ciclos de la onda en 360\xb0", Round(t.K));
    frases.push_back(b);
    std::snprintf(b, sizeof b, "R %.2f = largo de la suma de %d vectores (uno por cuerpo)", n * t.Rv, n);
    frases.push_back(b);
    if (descartados > 0)
        frases.push_back("(" + std::to_string(MaxCuerposOnda) + " de " + std::to_string(MaxCuerposOnda + descartados) +
                         " cuerpos)");
    std::snprintf(b, sizeof b, "fase %.1f\xb0 = su \xe1ngulo", t.Fase);
    frases.push_back(b);
    std::snprintf(b, sizeof b, "fase/W %.1f\xb0 = longitud del primer m\xe1ximo", t.K != 0 ? t.Fase / t.K : 0.0);
    frases.push_back(b);
    if (t.A >= 0) frases.push_back("punto rojo = ascendente, cian = descendente");
    std::vector<std::string> lineas;
    for (const std::string& f : frases) {
        if (!lineas.empty() && t.L->TextWidth(lineas.back() + " \xb7 " + f) <= t.Ancho)
            lineas.back() += " \xb7 " + f;
        else
            lineas.push_back(f);
    }
    return lineas;
}

// The key's lines at the foot of the box, right-aligned; the strip above
// them takes the rest of the square's side.
void EscribirClaveTubo(TTubo& t, const std::vector<std::string>& lineas, int alto) {
    Lienzo& l = *t.L;
    int altoEtiqueta = 0;
    for (const std::string& s : lineas) altoEtiqueta += l.TextHeight(s);
    t.E = std::min(alto, t.Ancho) - altoEtiqueta;
    for (int k = 0, y = t.y0 + t.E; k < static_cast<int>(lineas.size()); y += l.TextHeight(lineas[k]), ++k) {
        const int x = t.x0 + t.Ancho - l.TextWidth(lineas[k]);
        l.TextOut(x, y, lineas[k]);
        t.Ocupados.push_back({x, y, t.x0 + t.Ancho, y + l.TextHeight(lineas[k])});
    }
}

// The glyph sizes, known before the wave so that it leaves them room.
// The zodiac glyphs of the sign face fill less of their cell than the
// bodies': they get the larger size. Gives the heights of a sign and of
// the tallest body.
std::pair<int, int> MedirGlifosTubo(TTubo& t, const std::vector<TCuerpoOnda>& cuerpos, double factorGlifos) {
    Lienzo& l = *t.L;
    t.TamanoSignos = TamanoComoEnPaginaDeMil(std::max(factorGlifos * 2.5, TamanoMinimoSignoOnda));
    const double puntosCuerpos = std::max(factorGlifos * 3, TamanoMinimoGlifoOnda);
    t.TamanoCuerpos = TamanoComoEnPaginaDeMil(puntosCuerpos);
    if (const double f = EscalaSobrePaginaDeMil(); f > 1)
        t.AlturaCuerpos = static_cast<int>(std::lround(TamanoEnPaginaDeMil(puntosCuerpos) * l.PuntosPulgadaY() / 72.0 * f));
    const TFuente fuenteEtiqueta = l.Font;
    l.Font.Nombre = "Wingdings";
    l.Font.FijarSize(t.TamanoSignos);
    const int altoSigno = l.TextHeight("^");
    l.Font.Nombre = FuenteSimbolosActual();
    t.LetraCuerpos();
    int altoCuerpos = 1;
    for (const TCuerpoOnda& c : cuerpos) {
        int an = 0, al = 0;
        MedirGlifos(c.Codigo, an, al, l);
        altoCuerpos = std::max(altoCuerpos, al);
    }
    l.Font = fuenteEtiqueta;
    return {altoSigno, altoCuerpos};
}

// The rows of the strip and the wave's scale. The baseline lies at the top
// for an odd age of directions, else at the foot; the row of sign glyphs
// stands on the wave's side of it, off the line; the wave keeps to the far
// side of it and leaves room beyond its crests for two rows of the bodies'
// glyphs.
void DisponerTubo(TTubo& t, int altoSigno, int altoCuerpos, int n) {
    const int y0 = t.y0, E = t.E;
    t.Hueco = std::max(2, t.PlumaOnda);
    const int hueco = t.Hueco;
    const long long edad = Round(EdadDirecciones);
    const bool baseArriba = std::llabs(edad) % 2 == 1;
    t.Yb = std::clamp(y0 + R((baseArriba ? 0.05 : 0.95) * E), y0 + hueco, std::max(y0 + hueco, y0 + E - hueco));
    t.ArribaSignos = baseArriba ? t.Yb + hueco : t.Yb - hueco - altoSigno;
    const int reserva = 2 * altoCuerpos + 3 * hueco;
    t.ArribaOnda = baseArriba ? t.ArribaSignos + altoSigno + 2 * hueco : y0 + reserva;
    const int abajoOnda = baseArriba ? y0 + E - reserva : t.ArribaSignos - 2 * hueco;
    t.Sigma = EdadDirecciones < 0 ? 1.0 : -1.0;
    t.Escala = TextoAReal(EscalaOndas, std::sqrt(double(n)));
    // A scale that would lift the wave past the strip ("armescala" is also the
    // height factor of the formula graphs) is cut so that the highest crest
    // reaches the strip's edge: the wave keeps its shape and stays in the box.
    t.Tope = std::abs(t.Escala * t.Rv) > 1 ? 1 / std::abs(t.Escala * t.Rv) : 1.0;
    t.Franja = std::max(0, abajoOnda - t.ArribaOnda);
}

// The wave, in 720 pieces.
void DibujarOndaTubo(TTubo& t) {
    t.Onda.reserve(721);
    for (int J = 0; J <= 720; ++J) t.Onda.push_back({t.xDe(J / 2.0), t.yDe(J / 2.0)});
    t.L->Polyline(t.Onda);
}

// The baseline and the marks from it to the wave every 30 degrees.
void DibujarBaseTubo(TTubo& t) {
    Lienzo& l = *t.L;
    l.Pen.Ancho = DecimasMmAPixeles(2);
    l.MoveTo(t.x0, t.Yb);
    l.LineTo(t.x0 + t.Ancho, t.Yb);
    t.LineasDibujadas.push_back({{t.x0, t.Yb}, {t.x0 + t.Ancho, t.Yb}});
    for (int L = 0; L <= 12; ++L) {
        const double lambda = 30.0 * L;
        l.MoveTo(t.xDe(lambda), t.Yb);
        l.LineTo(t.xDe(lambda), t.yDe(lambda));
        t.LineasDibujadas.push_back({{t.xDe(lambda), t.Yb}, {t.xDe(lambda), t.yDe(lambda)}});
    }
}

// The signs in the middle of their 30 degrees, between the marks.
void DibujarSignosTubo(TTubo& t) {
    Lienzo& l = *t.L;
    l.Font.Nombre = "Wingdings";
    l.Font.FijarSize(t.TamanoSignos);
    l.Font.Color = ColorDeDispositivo(RGB(64, 64, 64));
    static constexpr const char* signos = "^_`abcdefghi";
    for (int O = 1; O <= 12; ++O) {
        const std::string s(1, signos[O - 1]);
        const int xs = t.x0 + R(t.Ancho * (O - 0.5) / 12) - l.TextWidth(s) / 2;
        l.TextOut(xs, t.ArribaSignos, s);
        t.Ocupados.push_back({xs, t.ArribaSignos, xs + l.TextWidth(s), t.ArribaSignos + l.TextHeight(s)});
    }
}

// The ascendant and descendant dots, on the wave; the descendant reduced
// to the circle, so that it lies on the strip.
void DibujarAscendenteTubo(TTubo& t) {
    if (t.A < 0) return;
    const int r = DecimasMmAPixeles(8);
    const double angulos[2] = {t.A, Normalizar360(t.A + 180)};
    const TColor colores[2] = {ColorHsb(0, 1, 1), ColorHsb(180, 1, 1)};
    for (int k = 0; k < 2; ++k) {
        const int cx = t.x0 + R(angulos[k] / 360 * t.Ancho), cy = t.yDe(angulos[k]);
        DibujarElipseLlena(*t.L, cx, cy, r, r, colores[k], colores[k], 1);
        t.Ocupados.push_back({cx - r - 1, cy - r - 1, cx + r + 2, cy + r + 2});
    }
}

// How far a glyph's place and its leader from p strike what is drawn: the
// wave, the other lines, the texts and glyphs placed; a leader that crosses
// the wave after leaving it also counts.
struct TGuiaTubo {
    int Margen = 0, Corto = 2, Cerca = 0;
};

long long GolpesTubo(const TTubo& t, const TGuiaTubo& gu, TPunto p, const TRect& r) {
    long long g = 0;
    const int margen = gu.Margen;
    const TRect amplia = Ampliada(r, margen);
    const auto [j0, j1] = t.PiezasOnda(amplia.Left, amplia.Right);
    for (int J = j0; J < j1; ++J)
        if (CruzaCaja(t.Onda[J], t.Onda[J + 1], amplia)) ++g;
    for (const TSegmento& s : t.LineasDibujadas)
        if (CruzaCaja(s.A, s.B, amplia)) ++g;
    // Over another glyph or text is worse than across a line: a crowd's glyph took a place on its
    // neighbour's glyph where crossing two lines was the other choice.
    for (const TRect& o : t.Ocupados)
        if (Solape(r, o) > 0) g += 100;
        else if (Solape(amplia, o) > 0) ++g;
    if (const auto guia = Guia(p, r, gu.Corto, gu.Cerca)) {
        for (const TRect& o : t.Ocupados)
            if (CruzaCaja(guia->A, guia->B, Ampliada(o, 1))) ++g;
        // The leader leaves the wave at its point, and does not cross it after.
        const double largo = std::hypot(guia->B.x - p.x, guia->B.y - p.y);
        if (largo > 2 * margen + 1) {
            const double f = (2.0 * margen + 1) / largo;
            const TPunto desde{p.x + R(f * (guia->B.x - p.x)), p.y + R(f * (guia->B.y - p.y))};
            const auto [g0, g1] = t.PiezasOnda(std::min(desde.x, guia->B.x), std::max(desde.x, guia->B.x));
            for (int J = g0; J < g1; ++J)
                if (SeCortan({desde, guia->B}, {t.Onda[J], t.Onda[J + 1]})) ++g;
        }
    }
    return g;
}

// The place for a glyph whose box at its point is caja0: the one that
// strikes least, the nearest among equals; rows and columns of places
// within the strip, a column a glyph's width (and a gap) apart.
TRect SitioGlifoTubo(const TTubo& t, const TGuiaTubo& gu, TPunto p, const TRect& caja0) {
    const int paso = caja0.Right - caja0.Left + t.Hueco;
    const int arribaFranja = t.y0, abajoFranja = t.y0 + t.E;
    TRect mejor = caja0;
    long long menosGolpes = -1, menosLejos = 0;
    for (int k = -3; k <= 3; ++k) {
        int dx = k * paso;
        // Within the strip's sides: a body at 0 or 360 degrees does not hang out of the box.
        const TRect enFila = Desplazada(caja0, dx, 0);
        if (enFila.Left < t.x0) dx += t.x0 - enFila.Left;
        if (enFila.Right > t.x0 + t.Ancho) dx -= enFila.Right - (t.x0 + t.Ancho);
        for (int dy = arribaFranja - caja0.Top; caja0.Bottom + dy <= abajoFranja; dy += 2) {
            const TRect r = Desplazada(caja0, dx, dy);
            const long long lejos = std::llabs(dy) + 2LL * std::llabs(dx);
            if (menosGolpes == 0 && lejos >= menosLejos) continue;
            const long long g = GolpesTubo(t, gu, p, r);
            if (menosGolpes < 0 || g < menosGolpes || (g == menosGolpes && lejos < menosLejos)) {
                menosGolpes = g;
                menosLejos = lejos;
                mejor = r;
            }
        }
    }
    return mejor;
}

// Each body's glyph stands clear of every line and text: taken in order
// of x, it goes to the nearest free place (beyond the wave, above its
// point or beside it, or further out for a crowded group), and a thin
// leader that stops short of it ties it to its point on the wave. With
// no free place left, the one that strikes least. With `sitios` given,
// each body's glyph goes where they move it from its point (one a body, in
// the order of `cuerpos`) instead. Answers how far each glyph moved.
std::vector<TPunto> DibujarGlifosTubo(TTubo& t, const std::vector<TCuerpoOnda>& cuerpos,
                                      const std::vector<TPunto>* sitios) {
    Lienzo& l = *t.L;
    l.Font.Nombre = FuenteSimbolosActual();
    t.LetraCuerpos();
    std::vector<std::size_t> enOrden;
    for (std::size_t i = 0; i < cuerpos.size(); ++i) enOrden.push_back(i);
    std::stable_sort(enOrden.begin(), enOrden.end(), [&](std::size_t p, std::size_t q) {
        return t.xDe(cuerpos[p].Longitud) < t.xDe(cuerpos[q].Longitud);
    });
    const TGuiaTubo gu{(t.PlumaOnda + 1) / 2 + 1, 2, t.Hueco + 2};
    std::vector<TPunto> movidos(cuerpos.size());
    for (const std::size_t i : enOrden) {
        const TCuerpoOnda* c = &cuerpos[i];
        const TPunto p{t.xDe(c->Longitud), t.yDe(c->Longitud)};
        const TRect caja0 = CajaGlifos(c->Codigo, p.x, p.y, l);
        const TRect mejor = sitios && i < sitios->size()
                                ? Desplazada(caja0, (*sitios)[i].x, (*sitios)[i].y)
                                : SitioGlifoTubo(t, gu, p, caja0);
        movidos[i] = {mejor.Left - caja0.Left, mejor.Top - caja0.Top};
        t.Ocupados.push_back(mejor);
        const long long color = static_cast<long long>(ColorDeDispositivo(ColorDeSimbolo("b", c->Codigo)));
        if (const auto guia = Guia(p, mejor, gu.Corto, gu.Cerca)) {
            l.Pen.Ancho = 1;
            l.Pen.Color = static_cast<TColor>(color);
            l.MoveTo(guia->A.x, guia->A.y);
            l.LineTo(guia->B.x, guia->B.y);
            t.LineasDibujadas.push_back(*guia);
        }
        int sx = 0, sy = 0;
        DibujarGlifos(c->Codigo, p.x + mejor.Left - caja0.Left, p.y + mejor.Top - caja0.Top, kPi / 2, color, sx, sy,
                      l);
    }
    return movidos;
}

// The strip, its key and its glyphs in the box (x0, y0, ancho, alto) of
// t.L; `sitios` as for DibujarGlifosTubo. Answers how far each glyph moved.
std::vector<TPunto> TrazarTubo(TTubo t, const TCuerposTubo& s, double factorTexto, double factorGlifos, int alto,
                               double H, const std::vector<TPunto>* sitios) {
    const int n = static_cast<int>(s.Cuerpos.size());
    PlumaYLetraTubo(t, factorTexto);
    EscribirClaveTubo(t, LineasClaveTubo(t, H, n, s.Descartados), alto);
    const auto [altoSigno, altoCuerpos] = MedirGlifosTubo(t, s.Cuerpos, factorGlifos);
    DisponerTubo(t, altoSigno, altoCuerpos, n);
    DibujarOndaTubo(t);
    DibujarBaseTubo(t);
    DibujarSignosTubo(t);
    DibujarAscendenteTubo(t);
    return DibujarGlifosTubo(t, s.Cuerpos, sitios);
}

}  // namespace

void DibujarTubo(std::span<const TPuntoOnda> puntos, double factorTexto, double factorGlifos, int alto, int ancho,
                 int y0, int x0, TCarta& carta, TDispositivo& d) {
    if (BuscarParametro("armtube")) {
        DibujarTuboArmonico(carta, puntos);
        return;
    }
    if (!d.Lienzo) return;
    const double H = ArmonicoActual, K = Subarmonico;
    const TCuerposTubo s = ElegirCuerposTubo(puntos, H);
    if (s.Cuerpos.empty()) return;
    TTubo t;
    t.x0 = x0;
    t.y0 = y0;
    t.Ancho = ancho;
    t.K = K;
    t.A = s.A;
    VectorArmonicoPosiciones(Longitudes(s.Cuerpos), t.Rv, t.Fase, K);

    ConservarDispositivo vigente(d);
    t.L = d.Lienzo;
    // On a larger page each glyph takes the place the 1000-pixel page finds
    // for it, in that page's box and letters, grown: found among the larger
    // page's own hinted glyphs and rounded rows, two glyphs of a crowded
    // group swapped rows on the screen's page of 1200 pixels.
    std::vector<TPunto> sitios;
    const double f = EscalaSobrePaginaDeMil();
    if (f > 1) {
        TTubo m = t;
        int altoMil = 0;
        CajaEnPaginaDeMil(x0, y0, ancho, alto, m.x0, m.y0, m.Ancho, altoMil);
        ComoPaginaDeMil mil;
        MedidorGlifos medidor(*d.Lienzo);
        m.L = &medidor;
        sitios = TrazarTubo(m, s, factorTexto, factorGlifos, altoMil, H, nullptr);
        for (TPunto& p : sitios) p = {R(p.x * f), R(p.y * f)};
    }
    TrazarTubo(t, s, factorTexto, factorGlifos, alto, H, f > 1 ? &sitios : nullptr);
}

void DibujarTuboArmonico(TCarta& carta, std::span<const TPuntoOnda> puntos) {
    double D0 = carta.Dia;
    const TRango rango = LeerRangoFechas(PeriodoTransitos, D0);
    const std::string letras = CortarTexto(rango.Resto, 12);
    std::vector<std::string> codigos;
    for (const TPuntoOnda& p : puntos)
        if (EnConjunto(p.Codigo, letras) && static_cast<int>(codigos.size()) < MaxCuerposOnda)
            codigos.push_back(p.Codigo);
    if (codigos.empty()) return;
    // A count below 0 would visit no date and leave a file of its header alone.
    if (rango.Cuenta < 0)
        throw ErrorLimite(MensajeRango("armtube", "transitos (fechas)", rango.Cuenta, 0, LimiteTuboFechas));
    if (rango.Cuenta > LimiteTuboFechas)
        throw ErrorLimite(MensajeLimite("armtube", "transitos (fechas)", rango.Cuenta, LimiteTuboFechas));

    const double H = ArmonicoActual, K = Subarmonico, edad = EdadDirecciones;
    TCarta propia;
    propia.FijarLugar(carta.HusoHorario, carta.Latitud, carta.Longitud);
    // Streamed into a temporary under the progress window: one date's ring at
    // a time, never the whole file; the old "surf.ptc" is replaced only when
    // the new one is whole, so "Cancelar" leaves it as it was.
    EscritorArchivoSeguro salida(CarpetaTrabajo() / "surf.ptc");
    struct TVentana {
        explicit TVentana(int fechas) {
            MostrarProgreso("armtube: escribiendo surf.ptc (" + std::to_string(fechas) + " fechas) ...");
        }
        ~TVentana() { OcultarProgreso(); }
    } ventana(rango.Cuenta);
    const auto oirCancelar = [] {
        if (ProgresoCancelado()) throw ErrorCancelado(MensajeCancelado("armtube"));
    };
    // 720 patches a date pass a block's 999 999 after 1389 dates: the
    // header is repeated there, so that the whole file reads back.
    struct TLineas {
        EscritorArchivoSeguro& s;
        TBloquesParches bloques{"", " "};
        void EscribirLinea(const std::string& t) {
            const auto escribir = [this](std::string_view trozo) { s.Escribir(trozo); };
            bloques.Pasar(t, escribir);
            bloques.Pasar("\r\n", escribir);
        }
    } ptc{salida};
    salida.Escribir(ptc.bloques.Cabecera());

    using TPerfil = std::array<std::pair<float, float>, 721>;
    TPerfil anterior{}, actual{};
    auto vertice = [](double a, double b, double c) {
        char t[64];
        std::snprintf(t, sizeof t, "%9.3f%9.3f%9.3f", a, b, c);
        return std::string(t);
    };
    for (int k = 0; k <= rango.Cuenta; ++k) {
        // A date's ring takes a few milliseconds: each one hears "Cancelar".
        AvanzarProgreso(int(100.0 * k / std::max(rango.Cuenta, 1)));
        oirCancelar();
        const double dia = D0 + k * rango.Paso;
        propia.FijarFecha(dia);
        const bool semana = Trunc(dia) % 7 == 0;
        std::vector<double> longitudes;
        for (const std::string& c : codigos) longitudes.push_back(Normalizar360(H * ValorDePunto(propia, c)));
        double Rv = 0, fase = 0;
        VectorArmonicoPosiciones(longitudes, Rv, fase, K);
        for (int J = 0; J <= 720; ++J) {
            const double w = std::cos(2 * kPi * (J * K / 720 - fase / 360));
            if (edad >= 0) {
                const double rho = std::max(0.0, Rv * w + edad);
                const double theta = 2 * kPi * J / 720 + kPi;
                actual[J] = {float(rho * std::cos(theta)), float(rho * std::sin(theta))};
            } else {
                actual[J] = {float(-kPi * J / 720), float(Rv * w)};
            }
        }
        if (k >= 1) {
            const double s0 = k / 30.0, s1 = (k + 1) / 30.0;
            for (int J = 0; J < 720; ++J) {
                ptc.EscribirLinea(semana ? " 12" : " ");
                int r = 0, g = 0, b = 0;
                HsbARgb(J / 2.0, 0.35 * (1 - Frac(J / 60.0)), 1, r, g, b);
                char c[64];
                std::snprintf(c, sizeof c, "%4d%4d%4d 0", r, g, b);
                ptc.EscribirLinea(c);
                ptc.EscribirLinea(J % 60 == 0 ? " 192 192 192 0" : " 255 255 255 0");
                ptc.EscribirLinea(vertice(s0, anterior[J].first, anterior[J].second));
                ptc.EscribirLinea(vertice(s0, anterior[J + 1].first, anterior[J + 1].second));
                ptc.EscribirLinea(vertice(s1, actual[J + 1].first, actual[J + 1].second));
            }
        }
        anterior = actual;
    }
    // Flushing the file to the disk can take a second: the progress window
    // is asked meanwhile, and a press then still keeps the old file.
    auto preparado = std::async(std::launch::async, [&salida] { return salida.Preparar(); });
    while (preparado.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) ProgresoCancelado();
    if (!preparado.get()) throw std::runtime_error("No se pudo escribir la superficie \"surf.ptc\".");
    oirCancelar();
    if (!salida.Cerrar()) throw std::runtime_error("No se pudo escribir la superficie \"surf.ptc\".");
}

void EscribirPosicionesHeliocentricas(const TRegistroNatal& registro, TCarta& carta) {
    TCarta siguiente;
    siguiente.FijarLugar(carta.HusoHorario, carta.Latitud, carta.Longitud);
    siguiente.FijarFecha(carta.Dia + 1.0);

    EscritorTexto zil(CarpetaTrabajo() / "chart.zil");
    zil.EscribirLinea(registro.Nombre + "  " + registro.Hora + " / " + registro.Fecha);
    const TLugarNatal& lugar = registro.Lugar(1);
    zil.EscribirLinea(lugar.Lugar + "  " + lugar.Latitud + "  " + lugar.Longitud);
    std::string linea;
    for (char c : std::string("lhvetmjsunpac")) linea += Formato("%9.4f", ValorDePunto(carta, std::string(1, c))) + ",";
    zil.EscribirLinea(linea);
    zil.EscribirLinea("");
    zil.EscribirLinea("Posiciones heliocéntricas"_cp);
    zil.EscribirLinea("");

    const double S = Modulo(Cartesianas(PosicionDe(carta, 'e')));
    const double masaTierra = MasaDeCuerpo('t');
    for (char c : std::string("lhvtmjsunp")) {
        const TVectorD D = VectorHeliocentrico(carta, c);
        const TVectorD D2 = VectorHeliocentrico(siguiente, c);
        const TVectorD V{(D2.x - D.x) / 86400, (D2.y - D.y) / 86400, (D2.z - D.z) / 86400};
        std::string t(1, c);
        t += "   <" + Formato("%14.1f", D.x) + " " + Formato("%15.1f", D.y) + " " + Formato("%15.1f", D.z) +
             " > p  ";
        t += "   <" + Formato("%14.9f", V.x) + " " + Formato("%15.9f", V.y) + " " + Formato("%15.9f", V.z) + " > v";
        t += Formato("%15.9f", masaTierra != 0 ? MasaDeCuerpo(c) / masaTierra : 0.0) + " m";
        t += Formato("%15.1f", Modulo(D)) + " r";
        t += Formato("%15.9f", Modulo(V)) + " v";
        t += Formato("%15.9f", S != 0 ? Modulo(D) / S : 0.0) + " rUA  " + std::string(1, c);
        zil.EscribirLinea(t);
    }
    zil.EscribirLinea("");
    zil.EscribirLinea("Masa de la Tierra " + Formato("%20.4e", 5.9742e24) + " Kg.  Otras unidades: Km y Km/s");
    zil.EscribirLinea("");
    zil.EscribirLinea("Posiciones Zodiacales (Lat,Long)");
    for (char c : std::string("lhvemjsunp")) {
        const TPosicion p = PosicionDe(carta, c);
        zil.EscribirLinea(Formato("%8.3f", p.Latitud) + Formato("%8.3f", p.Longitud));
    }
    if (!zil.Cerrar()) throw std::runtime_error("No se pudo escribir el listado \"chart.zil\".");
}

#include "solarterrestrial/graficosgrupos.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "astronomy/carta.h"
#include "astronomy/codigospunto.h"
#include "astronomy/expresionespunto.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "platform/renglones.h"
#include "platform/texto1252.h"
#include "solarterrestrial/archivosst.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGrado = kPi / 180.0;
constexpr TColor kGris = RGB(128, 128, 128);
constexpr TColor kAzul = RGB(0, 0, 255);
constexpr TColor kBlanco = RGB(255, 255, 255);
constexpr TColor kNegro = RGB(0, 0, 0);
constexpr TColor kRojo = RGB(255, 0, 0);

int px(double n) { return DecimasMmAPixeles(n); }
int fsz(double n) { return static_cast<int>(EscalarAPixeles(n)); }
int R(double x) { return EnteroEnRango(x); }
TColor Dev(TColor c) { return ColorDeDispositivo(c); }
TColor Hsb(double h, double s, double v) { return Dev(ColorHsb(h, s, v)); }
bool Letra(char c) { return ComposicionRueda.find(c) != std::string::npos; }
std::string Limpio(const std::string& s) { return Recortar(s); }

void Pluma(Lienzo& l, TColor c, int ancho) {
    l.Pen.Color = c;
    l.Pen.Ancho = ancho;
    l.Pen.Estilo = EstiloPluma::Solida;
}

void Linea(Lienzo& l, int x1, int y1, int x2, int y2) {
    l.MoveTo(x1, y1);
    l.LineTo(x2, y2);
}

// Rectangle filled and outlined in one colour.
void Celda(Lienzo& l, int x1, int y1, int x2, int y2, TColor c) {
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = c;
    l.Pen.Color = c;
    l.Rectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1);
}

void FuenteTexto(Lienzo& l, int tamano, TColor color) {
    l.Font.Nombre = "Courier New";
    l.Font.FijarSize(std::max(1, fsz(tamano)));
    l.Font.Color = Dev(color);
    l.Font.Negrita = false;
}

void FuenteGlifos(Lienzo& l, int tamano) {
    l.Font.Nombre = FuenteSimbolosActual();
    l.Font.FijarSize(std::max(1, fsz(tamano)));
}

// The point "E" (the Sun's rotation) has no symbol in the glyph faces, which would print the byte
// as a digit "1": it is marked by its letter, in bold, in the face of the texts.
void FuenteMarcaE(Lienzo& l) {
    l.Font.Nombre = "Arial";
    l.Font.Negrita = true;
}

// The text cell of a body's glyph centred on (x, y) in the canvas' symbol font.
TRect CajaGlifo(Lienzo& l, char letra, int x, int y) {
    if (letra == 'E') {
        const TFuente f = l.Font;
        FuenteMarcaE(l);
        const int w = l.TextWidth("E"), h = l.TextHeight("E");
        l.Font = f;
        return TRect{x - w / 2, y - h / 2, x - w / 2 + w, y - h / 2 + h};
    }
    int w = 1, h = 1;
    MedirGlifos(std::string(1, letra), w, h, l);
    const auto [fx, fy] = FactoresGlifo(letra);
    const int x1 = x - int(std::lround(fx * w)), y1 = y - int(std::lround(fy * h));
    return TRect{x1, y1, x1 + w, y1 + h};
}

// The size in points fsz gives on a page of 1000 pixels, from which a larger page's letters grow.
int PuntosMil(double n) { return FactorLetraLegible() > 1 ? std::max(1, R(n)) : std::max(1, fsz(n)); }

// The size in points for body c's glyph in the symbol face of FuenteGlifos(tamano): on a larger page
// the one whose glyph, scaled by the face for that body, comes nearest the 1000-pixel page's glyph
// grown (TamanoGlifosCrecido). Rounded to whole points before the face scales it, the key's glyphs
// came out a point and a half over the scale on the 1461-pixel screen page.
int PuntosGlifo(char c, int tamano) {
    const int propio = std::max(1, fsz(tamano));
    const double f = EscalaSobrePaginaDeMil();
    if (f <= 1) return propio;
    return TamanoGlifosCrecido(std::string_view(&c, 1), PuntosMil(tamano), f, propio);
}

// A text's width and the letters' height in the Courier of FuenteTexto(tamano) as the 1000-pixel page
// measures them.
TPunto MedidaMil(Lienzo& l, int tamano, const std::string& t) {
    const TFuente f = l.Font;
    FuenteTexto(l, tamano, kNegro);
    l.Font.FijarSize(PuntosMil(tamano));
    const TPunto m{l.TextWidth(t), l.TextHeight("M")};
    l.Font = f;
    return m;
}

// Draws a body's glyph centred on (x, y); returns the cell it covers.
TRect Glifo(Lienzo& l, char letra, int x, int y, TColor color) {
    const TRect caja = CajaGlifo(l, letra, x, y);
    if (letra == 'E') {
        const TFuente f = l.Font;
        const ModoFondo fondo = l.Fondo;
        FuenteMarcaE(l);
        l.Font.Color = static_cast<TColor>(color);
        l.Fondo = ModoFondo::Transparente;
        l.TextOut(caja.Left, caja.Top, "E");
        l.Font = f;
        l.Fondo = fondo;
        return caja;
    }
    int sa = 0, sh = 0;
    DibujarGlifos(std::string(1, letra), x, y, -1.0, static_cast<long long>(color), sa, sh, l);
    return caja;
}

// Vertical radius of a spot at distance d from the disk centre; d above 1
// (a position off the disk) counts as the limb.
double Aplanado(double d) {
    const double a = std::min(std::fabs(d), 1.0);
    return std::sqrt(1.0 - a * a);
}

double Raiz(double area) { return std::sqrt(std::max(area, 0.0)); }

}  // namespace

void PrepararLienzoGrupos(Lienzo& l, int anchoPluma, int tamanoLetra) {
    Pluma(l, Dev(kGris), px(anchoPluma));
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = kBlanco;
    FuenteTexto(l, tamanoLetra, kNegro);
}

void DibujarGraficoGrupos(TEstadoGrupos& e) {
    if (!e.Dispositivo || !e.Dispositivo->Lienzo) return;
    ConservarDispositivo conservar(*e.Dispositivo);
    switch (e.Clase) {
        case 'G':
        case 'Z':
        case 'g': DibujarHistoriasGrupos(e); break;
        case 'b': DibujarSectoresCuerpos(e); break;
        case 't': DibujarMatrizPareja(e); break;
        case 'z': DibujarFranjaLongitudes(e); break;
        default: DibujarDiscoGrupos(e); break;
    }
}

// ---- Solar frame ----------------------------------------------------------------------

double FaseRotacionSolar(double dia) {
    return Normalizar360(360.0 * Frac(dia / 25.379990898902598) + 183.47826086956521739);
}

void DibujarCirculoPunteado(Lienzo& l, const TGeometriaDisco& g, const TVector3& u, const TVector3& v, TColor color) {
    const int d = std::max(1, px(2) / 2);
    for (int k = 0; k <= 360; ++k) {
        const double a = k * 359.99 / 360.0 * kGrado;
        const double x = std::cos(a) * u.x + std::sin(a) * v.x;
        if (x <= 0) continue;
        const double y = std::cos(a) * u.y + std::sin(a) * v.y;
        const double z = std::cos(a) * u.z + std::sin(a) * v.z;
        DibujarElipseLlena(l, g.cx + R(g.r * y), g.cy - R(g.r * z), d, d, color, color, 1);
    }
}

void DibujarTriedroSolar(Lienzo& l, const TGeometriaDisco& g, const TVector3& radial, const TVector3& este,
                         const TVector3& norte, bool colorO) {
    const int ancho = l.Pen.Ancho;
    l.Pen.Ancho = PixelesLimitados(2);
    DibujarCirculoPunteado(l, g, radial, este, kGris);
    DibujarCirculoPunteado(l, g, radial, norte, RGB(0, 128, 0));
    DibujarCirculoPunteado(l, g, este, norte, colorO ? kRojo : kGris);
    l.Pen.Ancho = ancho;
}

void DibujarMarcoSolar(Lienzo& l, const TGeometriaDisco& g, double dia, double tierra, bool colorO) {
    // The plane frame of the solar equator (node 75.55, inclination 7.25)
    // seen from the Earth: its pole is the axis the equator turns about.
    TVector3 radial, este, norte;
    CalcularBaseLocal(radial, este, norte, 75.55 - tierra, 7.25);
    const double f = (FaseRotacionSolar(dia) - 75.55) * kGrado;
    TVector3 e2, n2;
    CombinarVectores(este, norte, e2, std::cos(f), std::sin(f));
    CombinarVectores(este, norte, n2, -std::sin(f), std::cos(f));
    DibujarTriedroSolar(l, g, radial, e2, n2, colorO);
}

// ---- Motion grid map ---------------------------------------------------------------------

namespace {

// What the motion grid shows, around it: a title above, the daily motion (5 to 24 degrees a day) under
// it, the latitude (-50 to 50) at its left, and under the motion's name the key of its colours (per
// row, from none to the row's own scale) and of its marker lines.
void EscalasRejillaMovimiento(Lienzo& l, int izquierda, int G, int arriba) {
    const TFuente fuente = l.Font;
    const ModoFondo fondo = l.Fondo;
    const TBrocha brocha = l.Brush;
    FuenteTexto(l, 7, kNegro);
    l.Fondo = ModoFondo::Transparente;
    l.Brush.Estilo = EstiloBrocha::Clara;
    const int th = l.TextHeight("M"), blanco = l.TextWidth(" ");
    auto centrado = [&](int y, const std::string& t) { l.TextOut(izquierda + (G - l.TextWidth(t)) / 2, y, t); };
    centrado(arriba - th - 2, "deriva de las manchas");
    for (const int v : {5, 10, 15, 20, 24}) {
        const std::string t = std::to_string(v);
        const int x = izquierda + R(G * (v - 5) / 19.0);
        l.TextOut(std::clamp(x - l.TextWidth(t) / 2, izquierda, izquierda + G - l.TextWidth(t)), arriba + G + 2, t);
    }
    centrado(arriba + G + 2 + th, "longitud, °/día"_cp);
    for (const int lat : {-50, 0, 50}) {
        const std::string t = lat == 0 ? "0°"_cp : std::to_string(std::abs(lat)) + (lat > 0 ? "°N"_cp : "°S"_cp);
        const int y = arriba + G - R(G * (lat + 50) / 100.0);
        l.TextOut(izquierda - blanco - l.TextWidth(t), std::clamp(y - th / 2, arriba, arriba + G - th), t);
    }
    int y = arriba + G + 2 + 2 * th + th / 2;
    // The bar a third of the grid's width, shorter where the key's words would pass its right edge.
    const int barra =
        std::max(2 * blanco, std::min(G / 3, G - l.TextWidth("por fila: 0 ") - blanco - l.TextWidth("máx."_cp)));
    l.TextOut(izquierda, y, "por fila: 0");
    int x = izquierda + l.TextWidth("por fila: 0 ");
    l.Brush.Estilo = EstiloBrocha::Solida;
    const int pasos = 16;
    for (int q = 0; q < pasos; ++q)
        Celda(l, x + barra * q / pasos, y + th / 5, x + barra * (q + 1) / pasos - 1, y + 4 * th / 5,
              Hsb(240 - 240 * (q + 0.5) / pasos, 1, 1));
    l.Brush.Estilo = EstiloBrocha::Clara;
    l.TextOut(x + barra + blanco, y, "máx."_cp);
    y += th;
    auto entrada = [&](TColor color, const std::string& t) {
        Pluma(l, color, px(2));
        Linea(l, izquierda, y + th / 2, izquierda + 2 * blanco, y + th / 2);
        l.TextOut(izquierda + 3 * blanco, y, t);
        y += th;
    };
    entrada(Dev(kRojo), "pico de la fila");
    entrada(Hsb(110, 1, 1), "media de la fila");
    entrada(Dev(kGris), "media ± desviación"_cp);
    l.Font = fuente;
    l.Fondo = fondo;
    l.Brush = brocha;
}

}  // namespace

void DibujarRejillaMovimiento(Lienzo& l, const TRejillaGrupos& r, int /*izquierdaMarco*/, int izquierda, int G,
                              int arriba) {
    if (!Letra('r') || G <= 0) return;
    double g = 0;
    for (int c = 1; c <= 96; ++c)
        for (int f = 1; f <= 85; ++f) g = std::max(g, double(r.Celdas[std::size_t(c)][std::size_t(f)]));
    Pluma(l, Dev(kGris), px(2));
    l.Brush.Estilo = EstiloBrocha::Clara;
    l.Rectangle(izquierda, arriba, izquierda + G, arriba + G);
    Linea(l, izquierda + G / 2, arriba, izquierda + G / 2, arriba + G);
    Linea(l, izquierda, arriba + G / 2, izquierda + G, arriba + G / 2);
    EscalasRejillaMovimiento(l, izquierda, G, arriba);
    l.Brush.Estilo = EstiloBrocha::Solida;
    if (g <= 0) return;
    const bool S = Letra('S');
    for (int f = 1; f <= 85; ++f) {
        const int yAbajo = arriba + G - R((f - 1) * double(G) / 85);
        const int yArriba = arriba + G - R(f * double(G) / 85);
        double D = -1, sv = 0, siv = 0, si2v = 0;
        int E = 0;
        for (int i = 0; i < 96; ++i) {
            const double v = r.Celdas[std::size_t(i + 1)][std::size_t(f)];
            if (v > D) {
                D = v;
                E = i;
            }
            sv += v;
            siv += i * v;
            si2v += double(i) * i * v;
        }
        double t = 47, s = 0;
        if (sv != 0) {
            t = siv / sv;
            s = std::sqrt(std::max(0.0, si2v / sv - t * t));
        }
        const double L = std::pow(std::pow(0.01 * g + 0.99 * D, 3) * g, 0.25);
        for (int i = 0; i < 96; ++i) {
            const double v = r.Celdas[std::size_t(i + 1)][std::size_t(f)];
            const double o = L > 0 ? v / L : 0;
            Celda(l, izquierda + R(i * G / 96.0), yArriba, izquierda + R((i + 1) * G / 96.0) - 1, yAbajo - 1,
                  Hsb(240 - 240 * o, S ? 0.95 * o + 0.05 : 1.0, 1));
        }
        auto marca = [&](double c, TColor color) {
            Pluma(l, color, px(2));
            const int x = izquierda + R(G * (c + 0.5) / 96);
            Linea(l, x, yAbajo, x, yArriba);
        };
        // A row without any stamp has no peak, mean or spread: no marker stands on it (at column 0
        // and the middle they would read as data).
        if (sv == 0) continue;
        marca(E, Dev(kRojo));
        marca(t, Hsb(110, 1, 1));
        marca(t - s, Dev(kGris));
        marca(t + s, Dev(kGris));
    }
}

// ---- Disk view -------------------------------------------------------------------------------

namespace {

// A spot's label waiting to be placed, in the 1000-pixel page's pixels from the disk's centre.
struct TRotuloPendiente {
    int X = 0, Y = 0;
    std::string Texto;
};

// What the steps of the disk view share: the disk's place on this page and its size on the 1000-pixel
// page, the motion grid's side, and what the glyphs, spots and labels have taken so far.
struct TDiscoGrupos {
    bool Pantalla = false, X = false, O = false;
    int Lado = 0;  // the square the disk stands in
    int G = 0;     // the motion grid's side
    int M = 1;     // the spots' least radius
    int TamanoRotulo = 8;
    TGeometriaDisco g;
    double Crece = 1, RMil = 1;
    std::vector<TRect> GlifosMil;
    std::string Dibujados;  // the bodies whose glyph stands on the disk, for the key
    int Grupos = 0;
    // Labels already placed: over a month a group's daily steps lie closer than a label is wide, so a
    // label that would print over one placed before, or over a body's glyph, is left out (the first day
    // of each group keeps its own unless a glyph stands there).
    std::vector<TRect> Rotulos, Manchas;
    // The labels are placed after every track and spot is drawn, on white, so that no track line strikes
    // them; they keep clear of the spots.
    std::vector<TRotuloPendiente> Pendientes;
    double SumaArea = 0, UltimoDia = -1e300;
    int Dias = 0;
    TPunto EnPagina(int xMil, int yMil) const { return TPunto{g.cx + R(Crece * xMil), g.cy + R(Crece * yMil)}; }
};

// The disk in a square as large as the box's shorter side, and the disk drawn.
TDiscoGrupos MarcoDisco(Lienzo& l, const TEstadoGrupos& e) {
    TDiscoGrupos d;
    d.Pantalla = e.Dispositivo->EsPantalla != 0;
    d.X = Letra('x');
    int ancho = e.Ancho, alto = e.Alto;
    TGeometriaDisco& g = d.g;
    g.cx = e.Izquierda + ancho / 2;
    ancho = alto = std::min(ancho, alto);
    d.Lado = alto;
    g.cy = e.Arriba + alto / 2;
    g.r = ancho * 0.9 / 2;
    // The motion grid's panel stands in the box's top right corner. Where the box is not wide enough for
    // the disk and the panel side by side, the disk moves left and takes the width left of the panel.
    d.G = d.X ? R(4.0 * ancho / 9) : ancho / 4;
    if (Letra('r')) {
        FuenteTexto(l, 7, kNegro);
        const int panel = d.G + l.TextWidth("50°S "_cp) + px(2);
        const int libre = e.Ancho - panel;
        if (g.cx + g.r > e.Izquierda + libre) {
            const int lado = std::max(1, std::min(e.Alto, libre));
            g.cx = e.Izquierda + lado / 2;
            g.r = lado * 0.9 / 2;
        }
    }
    d.M = d.Pantalla ? 1 : 2;
    Pluma(l, Dev(kGris), 1);
    DibujarElipseLlena(l, g.cx, g.cy, R(g.r), R(g.r), ColorHsb(60, 0.125, 1), kGris, 1);
    d.O = e.Lugar.size() >= 1 && e.Lugar[0] == 'O';
    d.TamanoRotulo = d.Pantalla ? 12 : 8;
    d.Crece = EscalaSobrePaginaDeMil();
    d.RMil = g.r / d.Crece;
    if (d.Crece > 1) {
        // The disk's radius as the 1000-pixel page has it, in the box that
        // page's grid gives it: shrunk from this page's box, which the grid
        // rounds apart from the scale, it came out a pixel or more over, and
        // a group label that just cleared its neighbour there no longer did.
        int xMil = 0, yMil = 0, anchoMil = 0, altoMil = 0;
        CajaEnPaginaDeMil(e.Izquierda, e.Arriba, e.Ancho, e.Alto, xMil, yMil, anchoMil, altoMil);
        const int lado = std::min(anchoMil, altoMil);
        double r = lado * 0.9 / 2;
        if (Letra('r')) {
            const TFuente letra = l.Font;
            ComoPaginaDeMil mil;
            FuenteTexto(l, 7, kNegro);
            const int panel = (d.X ? R(4.0 * lado / 9) : lado / 4) + l.TextWidth("50°S "_cp) + px(2);
            const int libre = anchoMil - panel;
            if (xMil + anchoMil / 2 + r > xMil + libre) r = std::max(1, std::min(altoMil, libre)) * 0.9 / 2;
            l.Font = letra;
        }
        d.RMil = r;
    }
    return d;
}

// The glyphs as laid out on the 1000-pixel page: the letter sizes, each body's glyph box there, where
// each body's glyph was last placed from and where it was drawn.
struct TGlifosDisco {
    int Puntos = 1, PuntosMil = 1, Paso = 1;
    double FondoMil = 0;
    std::map<char, TRect> CajasMil;  // each body's glyph box about (0, 0) on the 1000-pixel page
    std::map<char, TPunto> Ultimo;
    std::map<char, std::vector<TPunto>> Puestos;  // where each body's glyph was drawn
};

TRect CajaGlifoMil(Lienzo& l, TGlifosDisco& s, char c, TPunto p) {
    auto it = s.CajasMil.find(c);
    if (it == s.CajasMil.end()) {
        l.Font.FijarSize(s.PuntosMil);
        it = s.CajasMil.emplace(c, CajaGlifo(l, c, 0, 0)).first;
        l.Font.FijarSize(s.Puntos);
    }
    const TRect& b = it->second;
    return TRect{p.x + b.Left, p.y + b.Top, p.x + b.Right, p.y + b.Bottom};
}

bool TapaGlifos(const std::vector<TRect>& glifos, const TRect& r) {
    return std::any_of(glifos.begin(), glifos.end(), [&](const TRect& q) {
        return r.Left < q.Right && q.Left < r.Right && r.Top < q.Bottom && q.Top < r.Bottom;
    });
}

// Body c's glyph on the chart's day (t: the Sun's rotation), grey and mirrored when it stands behind the
// Sun. A body's glyph is drawn again only where it has moved by its own height: over a month a slow body
// would otherwise print one blot of glyphs. A later glyph that would print over one drawn before (another
// body's path crossing) is left out; on the first day every body is shown, moved down clear of the glyphs
// before it where two stand together.
void GlifoCuerpoDisco(Lienzo& l, TDiscoGrupos& d, TGlifosDisco& s, TEfemerides& carta, char c, double t) {
    const TGeometriaDisco& g = d.g;
    double lat = 0, dist = 0;
    const double lon = Posicion(carta, std::string(1, c), lat, dist);
    double w = Normalizar360(lon - t);
    if (w > 180) w -= 360;
    TColor color;
    if (std::fabs(w) >= 90) {
        color = Dev(kGris);
        w += 180;
        lat = -lat;
    } else {
        color = ColorDeSimbolo("b", std::string(1, c));
    }
    const TPunto q{g.cx + R(std::sin(w * kGrado) * g.r), g.cy - R(std::sin(lat * kGrado) * g.r)};
    const TPunto qMil{R(std::sin(w * kGrado) * d.RMil), -R(std::sin(lat * kGrado) * d.RMil)};
    const auto it = s.Ultimo.find(c);
    const TRect propia = CajaGlifoMil(l, s, c, {0, 0});
    const int lado = std::max({s.Paso, propia.Right - propia.Left, propia.Bottom - propia.Top}) + 1;
    const auto cerca = [&](TPunto p) {
        const auto& v = s.Puestos[c];
        return std::any_of(v.begin(), v.end(),
                           [&](const TPunto& r) { return std::abs(r.x - p.x) < lado && std::abs(r.y - p.y) < lado; });
    };
    if (cerca(qMil)) return;
    TPunto en = qMil;
    if (TapaGlifos(d.GlifosMil, CajaGlifoMil(l, s, c, en))) {
        if (it != s.Ultimo.end()) return;
        for (int k = 0; k < 12 && TapaGlifos(d.GlifosMil, CajaGlifoMil(l, s, c, en)) && en.y + 2 * s.Paso < s.FondoMil;
             ++k)
            en.y += s.Paso;
    }
    if (cerca(en)) return;
    s.Ultimo[c] = qMil;
    s.Puestos[c].push_back(en);
    d.GlifosMil.push_back(CajaGlifoMil(l, s, c, en));
    // Drawn at its place on this page, moved down as far as on the 1000-pixel page, grown.
    const TPunto aqui{q.x, q.y + R(d.Crece * (en.y - qMil.y))};
    Glifo(l, c, aqui.x, aqui.y, color);
    if (d.Dibujados.find(c) == std::string::npos) d.Dibujados += c;
}

// The bodies' glyphs, which the groups' labels keep clear of, and the solar frame of the window's first
// days. The disk's glyphs and labels are laid out as the 1000-pixel page has the disk: places in its whole
// pixels from the centre, boxes in its letters. Laid out on a larger page itself, whose letters grow by
// whole points a little less or more than the page, and whose places round otherwise, it drew other
// glyphs and labels than that page.
void GlifosCuerposDisco(Lienzo& l, TEstadoGrupos& e, TDiscoGrupos& d) {
    std::string cuerpos;
    for (char c : DominiosArmonicos)
        if (std::string_view("hvmjsunpE").find(c) != std::string_view::npos && cuerpos.size() < 12) cuerpos += c;
    const double F = 1000.0 * Frac(e.Span);
    TEfemerides* carta = e.Carta;
    if (e.Cuenta <= 0 || !carta) return;
    const double dia0 = carta->Dia;
    FuenteGlifos(l, 7);
    Pluma(l, Dev(kGris), px(1));
    l.Font.FijarSize(std::max(1, fsz(d.Pantalla ? 12 : 7)));
    TGlifosDisco s;
    s.Puntos = l.Font.Size, s.PuntosMil = PuntosMil(d.Pantalla ? 12 : 7);
    l.Font.FijarSize(s.PuntosMil);
    s.Paso = std::max(1, l.TextHeight("M"));
    l.Font.FijarSize(s.Puntos);
    s.FondoMil = (e.Arriba + d.Lado - d.g.cy) / d.Crece;
    for (int j = 1; j <= e.Cuenta; ++j) {
        const TObservacionGrupo& o = e.Buffer[std::size_t(j)];
        if (o.Dia == e.Buffer[std::size_t(j - 1)].Dia) continue;
        carta->FijarFecha(o.Dia);
        const double t = ValorDePunto(*carta, "t");
        if (o.Dia - e.Buffer[1].Dia < F) DibujarMarcoSolar(l, d.g, o.Dia, t, d.O);
        for (char c : cuerpos) GlifoCuerpoDisco(l, d, s, *carta, c, t);
        if (d.X) break;
    }
    carta->FijarFecha(dia0);
}

// Groups: the first observation of each group number starts one. The marks start clear, so that drawing
// the run again draws the same.
int ContarGruposDisco(TEstadoGrupos& e) {
    for (int j = 0; j <= e.Cuenta; ++j) e.Buffer[std::size_t(j)].Marca1 = e.Buffer[std::size_t(j)].Marca2 = 0;
    int grupos = 0;
    for (int j = 1; j <= e.Cuenta; ++j) {
        if (e.Buffer[std::size_t(j)].Marca2 != 0) continue;
        ++grupos;
        for (int k = j; k <= e.Cuenta; ++k)
            if (e.Buffer[std::size_t(k)].Grupo == e.Buffer[std::size_t(j)].Grupo) e.Buffer[std::size_t(k)].Marca2 = 1;
    }
    return grupos;
}

// A label at (xr, yr) in the 1000-pixel page's pixels from the disk's centre, kept on the disk, a blank
// clear of the limb: a label near it moves in along its line to stay inside the circle, or is left out
// where the chord is too short for it, or where it would print over a label or mark placed before.
void RotularMancha(Lienzo& l, TDiscoGrupos& d, int xr, int yr, const std::string& t) {
    const TPunto medida = MedidaMil(l, d.TamanoRotulo, t);
    const int w = medida.x, th = medida.y, blanco = MedidaMil(l, d.TamanoRotulo, " ").x;
    const double dentro = d.RMil - blanco;
    const double dy = std::max(std::fabs(yr), std::fabs(yr + th));
    if (dy >= dentro) return;
    const double cuerda = std::sqrt(dentro * dentro - dy * dy);
    const int xmin = -int(cuerda), xmax = int(cuerda) - w;
    if (xmin > xmax) return;
    xr = std::clamp(xr, xmin, xmax);
    // Two labels keep half a blank between them, so that neighbouring numbers do not read as one.
    const TRect caja{xr, yr, xr + w, yr + th};
    const int hueco = std::max(1, blanco / 2);
    if (std::any_of(d.Rotulos.begin(), d.Rotulos.end(), [&](const TRect& q) {
            return caja.Left < q.Right + hueco && q.Left < caja.Right + hueco && caja.Top < q.Bottom &&
                   q.Top < caja.Bottom;
        }))
        return;
    d.Rotulos.push_back(caja);
    const TPunto en = d.EnPagina(xr, yr);
    l.TextOut(en.x, en.y, t);
}

// One group's track as it is drawn: the colours of its spots and cores, and the spot before.
struct TTrazaGrupo {
    TColor Mancha = 0, Nucleo = 0;
    bool Primero = true;
    TPunto Anterior;
};

// A spot's three labels (the value above it; under it the longitude less E's and that value, and the
// group with its type), kept to be placed after every spot is drawn.
void RotulosDeMancha(Lienzo& l, TDiscoGrupos& d, const TObservacionGrupo& o, TPunto pMil, int RvMil) {
    const int th = MedidaMil(l, d.TamanoRotulo, "M").y;
    const auto mitad = [&](const std::string& t) { return MedidaMil(l, d.TamanoRotulo, t).x / 2; };
    l.Brush.Estilo = EstiloBrocha::Clara;
    l.Fondo = ModoFondo::Transparente;
    const double valor = d.O ? double(o.LongitudCarrington) : double(o.Area);
    const std::string arriba = Limpio(st::Fmt("%6.0f", valor));
    const std::string abajo = Limpio(st::Fmt("%6.1f", Normalizar360(double(o.LongitudMancha) - o.LongitudE) - valor));
    const std::string grupo = Limpio(st::Fmt("%6d", o.Grupo)) + std::string(1, o.Tipo1);
    d.Pendientes.push_back({pMil.x - mitad(arriba), pMil.y - RvMil - th, arriba});
    d.Pendientes.push_back({pMil.x - mitad(abajo), pMil.y + RvMil, abajo});
    d.Pendientes.push_back({pMil.x - mitad(grupo), pMil.y + RvMil + th, grupo});
    l.Brush.Estilo = EstiloBrocha::Solida;
}

// One observation of a group: the track from the one before, the spot (flattened toward the limb) and
// its core, each sized by the harmonic H; the spot's box on the 1000-pixel page for the labels.
void ManchaObservacion(Lienzo& l, TDiscoGrupos& d, TObservacionGrupo& o, TTrazaGrupo& traza, double H) {
    const TGeometriaDisco& g = d.g;
    const int m = d.M;
    const double rMil = d.RMil;
    const double lat = o.Latitud * kGrado, L = (double(o.LongitudMancha) - 75.55) * kGrado;
    const double X0 = std::cos(L) * std::cos(lat), Y0 = std::sin(L) * std::cos(lat), Z0 = std::sin(lat);
    const double i = 7.25 * kGrado;
    const double Y1 = Y0 * std::cos(i) - Z0 * std::sin(i), Z1 = Y0 * std::sin(i) + Z0 * std::cos(i);
    const double A = (75.55 - double(o.LongitudTierra)) * kGrado;
    const double Y2 = X0 * std::sin(A) + Y1 * std::cos(A);
    const TPunto p{g.cx + R(g.r * Y2), g.cy - R(g.r * Z1)};
    TColor mancha = d.O ? ColorHsb(double(o.LongitudCarrington) + 60, 1, 1) : traza.Mancha;
    if (!traza.Primero) {
        Pluma(l, Dev(mancha), 1);
        Linea(l, traza.Anterior.x, traza.Anterior.y, p.x, p.y);
    }
    traza.Primero = false;
    traza.Anterior = p;
    // The harmonic scales the spots; none is drawn larger than the disc.
    const double tope = std::max<double>(g.r, m);
    const double Rm = std::min<double>(std::max<double>(Raiz(o.Area) * H * g.r / 2000.0, m), tope);
    const double Rv = std::max<double>(Aplanado(o.Distancia) * Rm, m);
    DibujarElipseLlena(l, p.x, p.y, R(Rm), R(Rv), mancha, mancha, 1);
    const TPunto pMil{R(rMil * Y2), -R(rMil * Z1)};
    const double RmMil =
        std::min<double>(std::max<double>(Raiz(o.Area) * H * rMil / 2000.0, m), std::max<double>(rMil, m));
    const int RvMil = R(std::max<double>(Aplanado(o.Distancia) * RmMil, m));
    d.Manchas.push_back({pMil.x - R(RmMil), pMil.y - RvMil, pMil.x + R(RmMil), pMil.y + RvMil});
    const double Rn = std::clamp<double>(Raiz(o.Area3) * H * g.r / 2000.0, -tope, tope);
    DibujarElipseLlena(l, p.x, p.y, R(Rn), R(Aplanado(o.Distancia) * Rn), traza.Nucleo, traza.Nucleo, 1);
    if (Letra('n')) RotulosDeMancha(l, d, o, pMil, RvMil);
    d.SumaArea += o.Area;
    if (std::fabs(o.Dia - d.UltimoDia) > 0.001) {
        ++d.Dias;
        d.UltimoDia = o.Dia;
    }
    o.Marca1 = 1;
}

// Every group's track and spots, a colour a group over a window of more than a day.
void ManchasDisco(Lienzo& l, TEstadoGrupos& e, TDiscoGrupos& d) {
    TColor colorMancha = ColorHsb(0, 0, 0.8), colorNucleo = ColorHsb(0, 0, 0.6);
    const double H = ArmonicoActual;
    int c = 0;
    FuenteTexto(l, d.TamanoRotulo, kNegro);
    for (int j = 1; j <= e.Cuenta; ++j) {
        if (d.X && j > 1) break;
        if (e.Buffer[std::size_t(j)].Marca1 != 0) continue;
        if (e.Span > 1 && d.Grupos > 0) {
            colorMancha = ColorHsb(240.0 * c / d.Grupos, 0.333, 1);
            colorNucleo = ColorHsb(240.0 * c / d.Grupos, 1, 1);
        }
        ++c;
        const std::int32_t numero = e.Buffer[std::size_t(j)].Grupo;
        const char tipo = e.Buffer[std::size_t(j)].Tipo1;
        TTrazaGrupo traza;
        traza.Mancha = colorMancha, traza.Nucleo = colorNucleo;
        for (int k = j; k <= e.Cuenta; ++k) {
            TObservacionGrupo& o = e.Buffer[std::size_t(k)];
            if (o.Grupo != numero || o.Tipo1 != tipo) continue;
            ManchaObservacion(l, d, o, traza, H);
        }
    }
}

// The key of the bodies' glyphs at the box's top left: each glyph drawn with its name.
void ClaveCuerposDisco(Lienzo& l, const TEstadoGrupos& e, TDiscoGrupos& d) {
    if (d.Dibujados.empty()) return;
    FuenteTexto(l, 8, kNegro);
    l.Fondo = ModoFondo::Transparente;
    l.Brush.Estilo = EstiloBrocha::Clara;
    const int t8 = l.TextHeight("M");
    // Laid out along the line as on the 1000-pixel page, in its widths, and grown: by the larger
    // page's own letters and glyphs, which grow by whole points, the names drifted off their places.
    const int blancoMil = MedidaMil(l, 8, " ").x;
    int xMil = 0, xk = e.Izquierda, abajo = e.Arriba + t8;
    auto avanzar = [&](int anchoMil) {
        xMil += anchoMil;
        xk = e.Izquierda + R(d.Crece * xMil);
    };
    const std::string inicio = "cuerpos:";
    l.TextOut(xk, e.Arriba, inicio);
    avanzar(MedidaMil(l, 8, inicio).x + blancoMil);
    for (char c : d.Dibujados) {
        const std::string nombre = c == 'E' ? std::string("rotación solar (E)"_cp) : NombreDeCuerpo(std::string(1, c));
        FuenteGlifos(l, 8);
        l.Font.FijarSize(PuntosMil(8));
        const TRect cajaMil = CajaGlifo(l, c, 0, 0);
        l.Font.FijarSize(PuntosGlifo(c, 8));
        const TRect caja = CajaGlifo(l, c, 0, 0);
        const int yc = e.Arriba + std::max(t8 / 2, -caja.Top);
        Glifo(l, c, xk - caja.Left, yc, ColorDeSimbolo("b", std::string(1, c)));
        abajo = std::max(abajo, yc + caja.Bottom);
        avanzar(cajaMil.Right - cajaMil.Left + blancoMil / 2);
        FuenteTexto(l, 8, kNegro);
        l.TextOut(xk, e.Arriba, nombre);
        avanzar(MedidaMil(l, 8, nombre).x + blancoMil);
    }
    const std::string gris = "en gris: detrás del Sol"_cp;
    l.TextOut(e.Izquierda, abajo + 1, gris);
    // The spots' labels keep clear of the key.
    const auto aMil = [&](int v, int centro) { return (v - centro) / d.Crece; };
    d.Rotulos.push_back({int(std::floor(aMil(e.Izquierda, d.g.cx))), int(std::floor(aMil(e.Arriba, d.g.cy))),
                         int(std::ceil(aMil(std::max(xk, e.Izquierda + l.TextWidth(gris)), d.g.cx))),
                         int(std::ceil(aMil(abajo + 1 + t8, d.g.cy)))});
}

// The spots' labels, on white, clear of the spots, the glyphs, the key and each other.
void RotulosManchasDisco(Lienzo& l, TDiscoGrupos& d) {
    if (d.Pendientes.empty()) return;
    d.Rotulos.insert(d.Rotulos.end(), d.Manchas.begin(), d.Manchas.end());
    FuenteTexto(l, d.TamanoRotulo, kNegro);
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = kBlanco;
    l.Fondo = ModoFondo::Opaco;
    for (const TRotuloPendiente& r : d.Pendientes) RotularMancha(l, d, r.X, r.Y, r.Texto);
}

// The counts at the box's lower left, and with the spots' labels their key at its lower right.
void ResumenDisco(Lienzo& l, const TEstadoGrupos& e, const TDiscoGrupos& d) {
    FuenteTexto(l, 10, kAzul);
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = kBlanco;
    l.Fondo = ModoFondo::Opaco;
    const int th = l.TextHeight("M");
    const int base = e.Arriba + d.Lado;
    // Each number after the name of what it counts.
    l.TextOut(e.Izquierda, base - 4 * th,
              "observaciones, grupos:" + st::Fmt("%6d %5d", e.Cuenta, d.Grupos) + (e.Cuenta >= CapacidadBuffer ? " *" : ""));
    l.TextOut(e.Izquierda, base - 3 * th,
              "área media por día: "_cp + Limpio(st::Fmt("%12.2f", d.Dias > 0 ? d.SumaArea / d.Dias : 0.0)));
    l.TextOut(e.Izquierda, base - 2 * th, "desde " + Limpio(st::Fmt("%12.2f", e.Cuenta > 0 ? e.SelloMenor : 0.0)));
    l.TextOut(e.Izquierda, base - th, "hasta " + Limpio(st::Fmt("%12.2f", e.Cuenta > 0 ? e.SelloMayor : 0.0)));
    if (Letra('n') && e.Cuenta > 0) {
        // The key of the three lines around each spot, at the box's lower right.
        FuenteTexto(l, 8, kNegro);
        l.Fondo = ModoFondo::Transparente;
        const int t8 = l.TextHeight("M");
        const std::string lineas[3] = {d.O ? "sobre la mancha: longitud de Carrington" : "sobre la mancha: área"_cp,
                                       "debajo: longitud - longitud de E - el valor de arriba",
                                       "y el número del grupo con su tipo"_cp};
        for (int k = 0; k < 3; ++k)
            l.TextOut(e.Izquierda + e.Ancho - l.TextWidth(lineas[k]), base - (3 - k) * t8, lineas[k]);
    }
}

// A window without any group leaves the disk blank: it says so, with the window's days.
void AvisoSinGruposDisco(Lienzo& l, const TEstadoGrupos& e, const TDiscoGrupos& d) {
    if (e.Cuenta != 0) return;
    FuenteTexto(l, 10, kNegro);
    l.Fondo = ModoFondo::Transparente;
    l.Brush.Estilo = EstiloBrocha::Clara;
    const double dia = e.Carta ? e.Carta->Dia : 0.0;
    const std::string desde = FechaATexto(dia), hasta = FechaATexto(dia + std::max(0.0, e.Span));
    const std::string lineas[2] = {"No hay grupos de manchas",
                                   desde == hasta ? "el " + desde : "del " + desde + " al " + hasta};
    const int th = l.TextHeight("M");
    for (int k = 0; k < 2; ++k) l.TextOut(d.g.cx - l.TextWidth(lineas[k]) / 2, d.g.cy - th + k * th, lineas[k]);
}

}  // namespace

void DibujarDiscoGrupos(TEstadoGrupos& e) {
    Lienzo& l = *e.Dispositivo->Lienzo;
    const TBrocha brocha = l.Brush;
    const TFuente fuente = l.Font;
    TDiscoGrupos d = MarcoDisco(l, e);
    GlifosCuerposDisco(l, e, d);
    d.Grupos = ContarGruposDisco(e);
    d.Rotulos = d.GlifosMil;
    ManchasDisco(l, e, d);
    ClaveCuerposDisco(l, e, d);
    RotulosManchasDisco(l, d);
    ResumenDisco(l, e, d);
    AvisoSinGruposDisco(l, e, d);
    // The motion grid in the box's top right corner, clear of the disk (see MarcoDisco); a line lower,
    // under its title.
    FuenteTexto(l, 7, kNegro);
    const int t7 = l.TextHeight("M");
    DibujarRejillaMovimiento(l, e.Movimiento, e.Izquierda, e.Izquierda + e.Ancho - d.G, d.G, e.Arriba + t7 + 2);
    l.Brush = brocha;
    l.Font = fuente;
}

// ---- Longitude strip -------------------------------------------------------------------------

namespace {

// The strip's scales and key: at its left the spots' north-south place on the disk (the position
// angle's cosine times the distance from the centre, south at the top), the longitude's name under
// its numbers, and above the strip what the body marks are. Returns the strip's box.
TRect EscalasFranja(Lienzo& l, const TEstadoGrupos& e) {
    // The strip's box as on the 1000-pixel page, grown: measured in the larger page's own hinted
    // letters its margins came out narrower and every mark stood off its grown place.
    FuenteTexto(l, 8, kNegro);
    const int t8 = AltoComoEnPaginaDeMil(l, "M"), blanco = AnchoComoEnPaginaDeMil(l, " ");
    const int margen = AnchoComoEnPaginaDeMil(l, "norte 1.0 ") + t8 + blanco;
    FuenteTexto(l, 12, kAzul);
    const int t12 = AltoComoEnPaginaDeMil(l, "0");
    const TRect caja{e.Izquierda + margen, e.Arriba + t8 + t8 / 2,
                     e.Izquierda + e.Ancho - AnchoComoEnPaginaDeMil(l, "360") / 2, e.Arriba + e.Alto - t8};
    FuenteTexto(l, 8, kNegro);
    const int y0 = caja.Top + (caja.Bottom - caja.Top - t12) / 2, h = (caja.Bottom - caja.Top - t12) / 2;
    // The scale in radii of the disk from its centre, a tick at every half radius.
    const std::pair<double, const char*> marcas[] = {
        {-1, "sur 1.0"}, {-0.5, "0.5"}, {0, "centro 0"}, {0.5, "0.5"}, {1, "norte 1.0"}};
    Pluma(l, kNegro, 1);
    for (const auto& [v, t] : marcas) {
        const int y = y0 + R(v * h);
        Linea(l, caja.Left - blanco / 2, y, caja.Left, y);
        l.TextOut(caja.Left - blanco - l.TextWidth(t), std::clamp(y - t8 / 2, caja.Top, y0 + h - t8), t);
    }
    const std::string eje = "posición norte-sur en el disco (radios)"_cp;
    if (l.TextWidth(eje) <= 2 * h) {
        const int escape = l.Font.Escapamiento;
        l.Font.Escapamiento = 900;
        l.TextOut(e.Izquierda, y0 + l.TextWidth(eje) / 2, eje);
        l.Font.Escapamiento = escape;
    }
    const std::string x = "longitud de la mancha (°)"_cp;
    l.TextOut(caja.Left + (caja.Right - caja.Left - l.TextWidth(x)) / 2, caja.Bottom, x);
    // The key line starts over the strip, further left where it would run past the box.
    const int anchoClave = l.TextWidth("marcas: Júpiter y Saturno en su longitud y latitud (60° en los bordes); "
                                       "Tierra en su longitud, en la línea media"_cp);
    int xc = std::max(e.Izquierda, std::min(caja.Left, e.Izquierda + e.Ancho - anchoClave));
    auto palabra = [&](const std::string& t, TColor color) {
        l.Font.Color = Dev(color);
        l.TextOut(xc, e.Arriba, t);
        xc += l.TextWidth(t);
    };
    palabra("marcas: ", kNegro);
    palabra("Júpiter"_cp, kAzul);
    palabra(" y ", kNegro);
    palabra("Saturno", RGB(128, 0, 0));
    palabra(" en su longitud y latitud (60° en los bordes); "_cp, kNegro);
    palabra("Tierra", RGB(128, 128, 0));
    palabra(" en su longitud, en la línea media"_cp, kNegro);
    return TRect{caja.Left, caja.Top, caja.Right, caja.Bottom};
}

}  // namespace

void DibujarFranjaLongitudes(TEstadoGrupos& e) {
    Lienzo& l = *e.Dispositivo->Lienzo;
    const bool pantalla = e.Dispositivo->EsPantalla != 0;
    l.Fondo = ModoFondo::Transparente;
    l.Brush.Estilo = EstiloBrocha::Clara;
    const TRect caja = EscalasFranja(l, e);
    const int izquierda = caja.Left, ancho = caja.Right - caja.Left, arriba = caja.Top, alto = caja.Bottom - caja.Top;
    Pluma(l, Dev(kGris), px(1));
    FuenteTexto(l, 12, kAzul);
    // The longitude labels under the strip stay inside the box: the strip is a line shorter.
    const int y0 = arriba + (alto - AltoComoEnPaginaDeMil(l, "0")) / 2;
    const double h = (alto - AltoComoEnPaginaDeMil(l, "0")) / 2.0;
    for (int i = 0; i <= 12; ++i) {
        const int xi = izquierda + R(i * ancho / 12.0);
        Linea(l, xi, y0 - R(h), xi, y0 + R(h));
        const std::string t = std::to_string(i * 30);
        l.TextOut(xi - l.TextWidth(t) / 2, y0 + R(h), t);
    }
    const double H = ArmonicoActual;
    const int minimo = pantalla ? 1 : 2;
    TEfemerides* carta = e.Carta;
    const double dia0 = carta ? carta->Dia : 0;
    // A body's glyph is drawn only where it stands clear of its own marks already drawn: a track of
    // marks instead of the same glyph printed over itself (the observations come in order of area,
    // not of time, so a new mark is checked against all of them).
    std::map<char, std::vector<TPunto>> marcas;
    // Whether a mark stands clear is judged by the 1000-pixel page's letters, grown: by the larger
    // page's own hinted letters the Earth drew another mark than there on the 1461-pixel screen page.
    auto MarcaCuerpo = [&](char letra, int x, int y, TColor color) {
        const int paso = std::max(1, AltoComoEnPaginaDeMil(l, "M")),
                  pasoX = std::max(paso, AnchoComoEnPaginaDeMil(l, std::string(1, letra)));
        std::vector<TPunto>& hechas = marcas[letra];
        if (std::any_of(hechas.begin(), hechas.end(),
                        [&](const TPunto& q) { return std::abs(q.x - x) < pasoX && std::abs(q.y - y) < paso; }))
            return;
        hechas.push_back({x, y});
        Glifo(l, letra, x, y, color);
    };
    // Area labels already placed: a label that would print over one of them is left out. The Earth's
    // marks run along the middle line: labels keep clear of that row.
    std::vector<TRect> rotulos;
    {
        FuenteGlifos(l, 7);
        const TRect t = CajaGlifo(l, 't', izquierda, y0);
        rotulos.push_back({izquierda - ancho, t.Top - 1, izquierda + 2 * ancho, t.Bottom + 1});
    }
    auto libre = [&](const TRect& r) {
        return std::none_of(rotulos.begin(), rotulos.end(), [&](const TRect& q) {
            return r.Left < q.Right && q.Left < r.Right && r.Top < q.Bottom && q.Top < r.Bottom;
        });
    };
    for (int idx : e.OrdenArea) {
        const TObservacionGrupo& o = e.Buffer[std::size_t(idx)];
        const int xs = izquierda + R(ancho * double(o.LongitudMancha) / 360.0);
        const double d = std::min(std::fabs(double(o.Distancia)), 1.0);
        // The disk's north-south position spans the strip's height: at the limb a group reaches its edge,
        // not half as far again beyond it.
        const int ys = y0 + R(std::cos(double(o.AnguloPosicion) * kGrado) * h * d);
        // The harmonic scales the spots; none is drawn taller than the strip.
        const double tope = std::max<double>(h, minimo);
        const double Rm = std::min<double>(std::max<double>(Raiz(o.Area) * H * h / 2000.0, minimo), tope);
        const double Rv = std::max<double>(Aplanado(d) * Rm, minimo);
        DibujarElipseLlena(l, xs, ys, R(Rm), R(Rv), kGris, kGris, 1);
        const double Rn = std::clamp<double>(Raiz(o.Area3) * H * h / 2000.0, -tope, tope);
        DibujarElipseLlena(l, xs, ys, R(Rn), R(Aplanado(d) * Rn), kNegro, kNegro, 1);
        FuenteTexto(l, 7, kNegro);
        const std::string a = Limpio(st::Fmt("%6.0f", double(o.Area)));
        const int wa = l.TextWidth(a), ha = l.TextHeight("M");
        int xa = std::clamp(xs - wa / 2, izquierda, std::max(izquierda, izquierda + ancho - wa));
        // Above the mark, or below it where above would leave the strip or meet another label.
        for (const int ya : {ys - R(Rv) - ha, ys + R(Rv)}) {
            const TRect caja{xa, ya, xa + wa, ya + ha};
            if (ya < y0 - R(h) || ya + ha > y0 + R(h) || !libre(caja)) continue;
            rotulos.push_back(caja);
            l.TextOut(xa, ya, a);
            break;
        }
        if (!carta) continue;
        carta->FijarFecha(o.Dia);
        FuenteGlifos(l, 7);
        for (const auto& [letra, color] : {std::pair{'j', kAzul}, std::pair{'s', RGB(128, 0, 0)}}) {
            double lat = 0, dist = 0;
            const double lon = Posicion(*carta, std::string(1, letra), lat, dist);
            MarcaCuerpo(letra, izquierda + R(ancho * Normalizar360(lon) / 360.0), y0 - R(h * 1.5 * lat / 90.0),
                        Dev(color));
        }
        MarcaCuerpo('t', izquierda + R(ancho * double(o.LongitudTierra) / 360.0), y0, Dev(RGB(128, 128, 0)));
    }
    if (carta) carta->FijarFecha(dia0);
}

// ---- Sector bars -------------------------------------------------------------------------------

void ComponenteFourier(const double* v, int n, int k, double& amplitud, double& fase) {
    double C = 0, S = 0;
    for (int m = 0; m < n; ++m) {
        const double a = k * 2.0 * kPi * (m + 0.5) / n;
        C += v[m] * std::cos(a);
        S += v[m] * std::sin(a);
    }
    amplitud = n > 0 ? 2.0 * std::sqrt(C * C + S * S) / n : 0.0;
    fase = ArcoTangenteCompleta(S, C) / kGrado;
}

namespace {

// The name of a row of the sector table: the body, or what the two points that are no body stand for.
std::string NombreFilaSector(char letra) {
    if (letra == 'G') return "0° Aries"_cp;
    if (letra == 'E') return "rotación solar"_cp;
    const std::string nombre = NombreDeCuerpo(std::string(1, letra));
    return nombre.empty() ? std::string(1, letra) : nombre;
}

// The date of a window text ("0:00:00 | 1/1/1970" gives "1/1/1970").
std::string FechaVentana(const std::string& t) {
    const std::size_t barra = t.find("| ");
    return barra == std::string::npos ? t : t.substr(barra + 2);
}

// "del 1/1/1970 al 2/3/1970", or "sin datos" before any window was read.
std::string TextoVentana(const TEstadoGrupos& e) {
    if (e.TextoInicio == "sin datos") return "sin datos";
    return "del " + FechaVentana(e.TextoInicio) + " al " + FechaVentana(e.TextoFin);
}

// Lines of at most `ancho` pixels from the words of `texto`.
std::vector<std::string> PartirEnLineas(Lienzo& l, const std::string& texto, int ancho) {
    return RenglonesComoEnPaginaDeMil(l, texto, std::max(1, ancho));
}

}  // namespace

void DibujarSectoresCuerpos(TEstadoGrupos& e) {
    Lienzo& l = *e.Dispositivo->Lienzo;
    PrepararLienzoGrupos(l, 2, 7);
    l.Fondo = ModoFondo::Transparente;
    const int th = l.TextHeight("M");
    const int t9 = l.TextHeight("9");
    // Room: the key lines at the top, the rows' names at the left, the Fourier column at the right and the
    // sector scale with its name under the last row.
    int nombres = 0;
    for (int i = 1; i <= NumCuerposSector; ++i)
        nombres = std::max(nombres, l.TextWidth(NombreFilaSector(CuerposSector[i - 1]) + " "));
    const int columna = l.TextWidth("9999 99999 999");
    const int izquierda = e.Izquierda + nombres;
    const int P = std::max(1, e.Ancho - nombres - columna - px(2));
    // The pieces named first: clang 14 crashes on this sum of "..."_cp literals.
    const std::string sectores = "Sectores de 15° de la longitud de las manchas contra cada cuerpo, "_cp;
    const std::string barra = ". Barra: media de la raíz del área en el sector, de "_cp;
    const std::string resto = " (media + 2 desviaciones); debajo, esa media y el número de observaciones (donde "
                              "caben). A la derecha de cada fila con sus 24 sectores llenos: armónico k, amplitud y "
                              "fase (°)."_cp;
    std::string clave = sectores + TextoVentana(e);
    clave += barra;
    clave += Limpio(st::Fmt("%8.2f", e.RangoInferior));
    clave += " (media - 2 desviaciones) a ";
    clave += Limpio(st::Fmt("%8.2f", e.RangoSuperior));
    clave += resto;
    l.Font.Color = Dev(kNegro);
    const std::vector<std::string> lineasClave = PartirEnLineas(l, clave, e.Ancho);
    for (std::size_t k = 0; k < lineasClave.size(); ++k) l.TextOut(e.Izquierda, e.Arriba + int(k) * th, lineasClave[k]);
    const int arriba = e.Arriba + int(lineasClave.size()) * th + th / 2;
    const int alto = std::max(1, e.Alto - (arriba - e.Arriba) - 2 * th - th / 2);
    const double M2 = e.RangoInferior, s4 = e.RangoSuperior - e.RangoInferior;
    const int anchoNumero = l.TextWidth("99.99");
    for (int i = 1; i <= NumCuerposSector; ++i) {
        const int y1 = arriba + R((i - 1) * alto / 11.0);
        const int y2 = arriba + R(i * alto / 11.0);
        const int b = y2 - 5 * th / 2;
        l.Font.Color = ColorDeSimbolo("b", std::string(1, CuerposSector[i - 1]));
        // The row's body at its left, clear of the bars, so that the reader knows which row is which.
        l.TextOut(e.Izquierda, (y1 + b - th) / 2, NombreFilaSector(CuerposSector[i - 1]));
        Pluma(l, Dev(kGris), px(2));
        int llenos = 0;
        for (int j = 0; j < NumSectores; ++j) {
            const TCeldaSector& c = e.Sectores[std::size_t(i)][std::size_t(j)];
            if (c.Cuenta == 0) continue;
            ++llenos;
            const int x1 = izquierda + R(j * P / 24.0), x2 = izquierda + R((j + 1) * P / 24.0);
            const double o = s4 > 0 ? (c.Suma - M2) / s4 : 0.5;
            int tope = b - R((b - y1) * o);
            bool limitado = false;
            if (tope < y1) {
                tope = y1;
                limitado = true;
            } else if (tope > b) {
                tope = b;
                limitado = true;
            }
            Linea(l, x1, b, x1, tope);
            if (!limitado) Linea(l, x1, tope, x2, tope);
            Linea(l, x2, tope, x2, b);
            if (x2 - x1 < anchoNumero) continue;
            const std::string media = Limpio(st::Fmt("%12.2f", c.Suma));
            const std::string cuenta = Limpio(st::Fmt("%12.0f", c.Cuenta));
            l.TextOut((x1 + x2) / 2 - l.TextWidth(media) / 2, y2 - 2 * th, media);
            l.TextOut((x1 + x2) / 2 - l.TextWidth(cuenta) / 2, y2 - th, cuenta);
        }
        if (llenos == 24) {
            double v[24];
            for (int j = 0; j < 24; ++j) v[j] = e.Sectores[std::size_t(i)][std::size_t(j)].Suma;
            for (int k = 1; k <= 6; ++k) {
                double a = 0, f = 0;
                ComponenteFourier(v, 24, k, a, f);
                l.TextOut(izquierda + P + px(2), y1 + (k - 1) * t9, st::Fmt("%4d %5.3f %3.0f", k, a, f));
            }
        }
    }
    // The sectors' scale under the last row: the sector's start from the body, every 90 degrees.
    l.Font.Color = Dev(kNegro);
    const int yEscala = arriba + alto;
    Pluma(l, Dev(kNegro), 1);
    for (int g = 0; g <= 360; g += 90) {
        const int x = izquierda + R(g * P / 360.0);
        const std::string t = std::to_string(g);
        Linea(l, x, yEscala - th / 3, x, yEscala);
        l.TextOut(std::clamp(x - l.TextWidth(t) / 2, izquierda, izquierda + P), yEscala, t);
    }
    const std::string eje = "sector: longitud de la mancha - longitud del cuerpo (°)"_cp;
    l.TextOut(izquierda + std::max(0, (P - l.TextWidth(eje)) / 2), yEscala + th, eje);
}

// ---- Pair matrix -------------------------------------------------------------------------------

namespace {

// The name of body i (0 or 1) of the pair.
std::string NombreCuerpoPareja(const TEstadoGrupos& e, std::size_t i) {
    const std::string letra = e.Pareja.size() > i ? e.Pareja.substr(i, 1) : std::string("?");
    const std::string n = NombreDeCuerpo(letra);
    return n.empty() ? letra : n;
}

}  // namespace

// The matrix's axes: the sector of the spot from the pair's second body across
// (labels under the columns), from the first body up (labels right of the
// rows, the name turned beside them), each named by its body.
void RotularMatrizPareja(Lienzo& l, const TEstadoGrupos& e, int arriba, int Q) {
    if (Q <= 0) return;
    l.Font.Color = Dev(kNegro);
    const int t9 = l.TextHeight("9"), margen = px(2);
    auto nombre = [&](std::size_t i) { return "sector desde " + NombreCuerpoPareja(e, i) + " (°)"_cp; };
    int derecha = e.Izquierda;
    for (int b = 0; b <= 24; b += 6) {
        const std::string t = std::to_string(15 * b);
        const int x = std::max(derecha, e.Izquierda + R(b * Q / 24.0) - l.TextWidth(t) / 2);
        l.TextOut(x, arriba + Q + margen, t);
        derecha = x + l.TextWidth(t + " ");
    }
    const std::string columnas = nombre(1);
    l.TextOut(e.Izquierda + std::max(0, (Q - l.TextWidth(columnas)) / 2), arriba + Q + margen + t9, columnas);
    // Row labels right of the rows (the row 0 shares its corner with the column labels' line), and the rows'
    // name turned up beside them.
    const int xFilas = e.Izquierda + Q + margen;
    for (int a = 6; a <= 24; a += 6) {
        const std::string t = std::to_string(15 * a);
        l.TextOut(xFilas, arriba + Q - R(a * Q / 24.0) - t9 / 2, t);
    }
    const std::string filas = nombre(0);
    const int escape = l.Font.Escapamiento;
    l.Font.Escapamiento = 900;
    l.TextOut(xFilas + l.TextWidth("360 "), arriba + (Q + l.TextWidth(filas)) / 2, filas);
    l.Font.Escapamiento = escape;
}

void DibujarMatrizPareja(TEstadoGrupos& e) {
    Lienzo& l = *e.Dispositivo->Lienzo;
    PrepararLienzoGrupos(l, 1, 7);
    l.Pen.Ancho = 1;
    l.Fondo = ModoFondo::Transparente;
    const int t9 = l.TextHeight("9");
    const int th = l.TextHeight("M");
    const double rango = e.ParejaMayor - e.ParejaMenor;
    const bool hayCeldas = e.ParejaMenor <= e.ParejaMayor;
    // The key at the top: the pair and the window, what a cell's colour and number are.
    const std::string antes = "Pareja " + NombreCuerpoPareja(e, 0) + " y " + NombreCuerpoPareja(e, 1) + ", " + TextoVentana(e) +
                              ". Color: media de la raíz del área en la celda,"_cp;
    const std::string desde = hayCeldas ? Limpio(st::Fmt("%10.2f", e.ParejaMenor)) : std::string("-");
    const std::string hasta = hayCeldas ? Limpio(st::Fmt("%10.2f", e.ParejaMayor)) : std::string("-");
    const std::string despues = "; número: observaciones en la celda."_cp;
    const int barra = 8 * l.TextWidth("9");
    l.Font.Color = Dev(kNegro);
    std::vector<std::string> lineas = PartirEnLineas(l, antes, e.Ancho);
    int y = e.Arriba;
    for (std::size_t k = 0; k + 1 < lineas.size(); ++k, y += th) l.TextOut(e.Izquierda, y, lineas[k]);
    {
        // The last words, then the bar of the colours from the smallest mean to the largest, then the rest.
        std::string ultima = lineas.empty() ? std::string() : lineas.back();
        int x = e.Izquierda;
        const int ancho = l.TextWidth(ultima + " " + desde + " ") + barra + l.TextWidth(" " + hasta + despues);
        if (ancho > e.Ancho) {
            l.TextOut(x, y, ultima);
            y += th;
            ultima.clear();
        }
        const std::string inicio = (ultima.empty() ? "" : ultima + " ") + desde + " ";
        l.TextOut(x, y, inicio);
        x += l.TextWidth(inicio);
        for (int q = 0; q < 21; ++q)
            Celda(l, x + barra * q / 21, y + th / 5, x + barra * (q + 1) / 21 - 1, y + 4 * th / 5,
                  Hsb(210 - 210 * (q + 0.5) / 21, 1, 1));
        x += barra;
        l.Brush.Estilo = EstiloBrocha::Clara;
        l.TextOut(x, y, " " + hasta + despues);
        y += th;
    }
    const int arriba = y + th;
    const int ancho = e.Ancho - l.TextWidth("360 ") - th - px(4);
    const int alto = e.Arriba + e.Alto - arriba - 2 * t9 - px(2);
    const int Q = std::max(0, std::min(ancho, alto));
    for (int a = 0; a < NumSectores; ++a) {
        const int ya = arriba + Q - R(a * Q / 24.0), yb = arriba + Q - R((a + 1) * Q / 24.0);
        for (int b = 0; b < NumSectores; ++b) {
            const TCeldaSector& c = e.Parejas[std::size_t(a)][std::size_t(b)];
            if (c.Cuenta == 0) continue;
            const int xa = e.Izquierda + R(b * Q / 24.0), xb = e.Izquierda + R((b + 1) * Q / 24.0);
            // Equal means everywhere: one colour rather than a division by zero.
            const double o = rango > 0 ? (c.Suma - e.ParejaMenor) / rango : 0.0;
            const TColor color = Hsb(210 - 210 * o, 1, 1);
            l.Brush.Estilo = EstiloBrocha::Solida;
            l.Brush.Color = color;
            l.Pen.Color = color;
            l.Rectangle(xa, yb, xb, ya);
            const std::string n = Limpio(st::Fmt("%12.0f", c.Cuenta));
            l.TextOut((xa + xb) / 2 - l.TextWidth(n) / 2, (ya + yb) / 2 - t9 / 2, n);
        }
    }
    l.Brush.Color = kBlanco;
    RotularMatrizPareja(l, e, arriba, Q);
}

// ---- Histograms ---------------------------------------------------------------------------------

void LimpiarHistogramas(THistogramaGrupos& n, THistogramaGrupos& m) {
    n = THistogramaGrupos{};
    m = THistogramaGrupos{};
}

void ContarEnHistograma(THistogramaGrupos& h, int indice, char letra) {
    if (indice < 0 || indice > 360) return;
    h.Cuenta[std::size_t(indice)] += 1;
    ++h.Entradas;
    h.Mayor = std::max(h.Mayor, h.Cuenta[std::size_t(indice)]);
    h.Letra = letra;
}

void SuavizarHistograma(THistogramaGrupos& h) {
    std::array<double, 360> s{};
    for (int l = 0; l < 360; ++l)
        for (int d = -5; d <= 5; ++d) s[std::size_t(l)] += h.Cuenta[std::size_t((l + d + 360) % 360)];
    double menor = 1e300, mayor = -1e300;
    for (int l = 0; l < 360; ++l) {
        h.Cuenta[std::size_t(l)] = s[std::size_t(l)];
        menor = std::min(menor, s[std::size_t(l)]);
        mayor = std::max(mayor, s[std::size_t(l)]);
    }
    if (mayor < menor) {
        menor = -1;
        mayor = 1;
    } else if (mayor == menor) {
        mayor = menor + 1;
    }
    h.Menor = menor;
    h.MayorSuave = mayor;
}

void DibujarHistogramaCircular(Lienzo& l, THistogramaGrupos& h, double base, double paso, int x, int arriba, int ancho,
                               int alto, int cx, int cy, int radio) {
    for (int k = 0; k < 3; ++k) SuavizarHistograma(h);
    const int plumaAncho = l.Pen.Ancho;
    const double mn = h.Menor, mx = h.MayorSuave;
    for (int b = 0; b < 360; ++b) {
        const double v = h.Cuenta[std::size_t(b)];
        const double o = (v - mn) / (mx - mn);
        l.Pen.Ancho = 1;
        Celda(l, x, arriba + R((360 - b) * alto / 360.0), x + ancho - 1, arriba + R((359 - b) * alto / 360.0),
              Hsb(base + paso * o, o * o * 0.7 + 0.3, 1));
    }
    // A mark every 30 degrees, over the cells (the next degree's cell would cover it).
    Pluma(l, Dev(kNegro), px(1));
    for (int b = 30; b < 360; b += 30) {
        const int y = arriba + R((360 - b) * alto / 360.0);
        Linea(l, x, y, x + ancho, y);
    }
    if (Letra('r') && radio > 0) {
        Pluma(l, Dev(kGris), px(1));
        l.Brush.Estilo = EstiloBrocha::Solida;
        l.Brush.Color = kBlanco;
        l.Ellipse(cx - radio, cy - radio, cx + radio, cy + radio);
        l.Ellipse(cx - radio / 2, cy - radio / 2, cx + radio / 2, cy + radio / 2);
        const double mayor = mx != 0 ? mx : 1;
        for (int b = 0; b < 360; ++b) {
            const double t = (b + 0.5 + 180) * kGrado;
            if (b % 30 == 0) {
                Pluma(l, Dev(kGris), px(1));
                Linea(l, cx, cy, cx + R(radio * std::cos(t)), cy - R(radio * std::sin(t)));
            }
            Pluma(l, Hsb(base + paso, 0.667, 1), std::max(1, R(0.025 * radio)));
            const double r1 = radio * mn / mayor, r2 = radio * h.Cuenta[std::size_t(b)] / mayor;
            Linea(l, cx + R(r1 * std::cos(t)), cy - R(r1 * std::sin(t)), cx + R(r2 * std::cos(t)),
                  cy - R(r2 * std::sin(t)));
        }
    }
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = kBlanco;
    l.Pen.Ancho = plumaAncho;
}

// ---- Time plot ------------------------------------------------------------------------------------

namespace {

// The colour scales of the birth and death strips in one line at (x, y): each strip's colours from its
// least to its most, with the smoothed counts they stand for (groups per degree: each smoothing pass sums
// 11 degrees, three passes 1331 in all).
void EscalasFranjas(Lienzo& l, int x, int y, const THistogramaGrupos& nac, const THistogramaGrupos& mue) {
    FuenteTexto(l, 8, kNegro);
    const int th8 = l.TextHeight("M"), paso = std::max(2, l.TextWidth("M") / 2);
    l.TextOut(x, y, "franjas, grupos por grado (media de 11°, tres veces):"_cp);
    x += l.TextWidth("franjas, grupos por grado (media de 11°, tres veces): "_cp);
    const struct {
        const char* nombre;
        const THistogramaGrupos& h;
        double base, paso;
    } escalas[] = {{"nacimientos", nac, 60, -60}, {"muertes", mue, 60, 60}};
    for (const auto& e : escalas) {
        const std::string desde = st::Fmt("%s %.2f ", e.nombre, e.h.Menor / 1331),
                          hasta = st::Fmt(" %.2f  ", e.h.MayorSuave / 1331);
        l.TextOut(x, y, desde);
        x += l.TextWidth(desde);
        for (int k = 0; k < 10; ++k) {
            const double o = k / 9.0;
            Celda(l, x, y + th8 / 6, x + paso - 1, y + th8 - th8 / 6 - 1, Hsb(e.base + e.paso * o, o * o * 0.7 + 0.3, 1));
            x += paso;
        }
        l.Brush.Estilo = EstiloBrocha::Clara;
        l.TextOut(x, y, hasta);
        x += l.TextWidth(hasta);
    }
}

// What the time plot shows in one sub-mode (the place field's third character): its axes' names and
// ends, and what its dots' colours stand for.
struct TEjesHistorias {
    std::string X, Y;          // names; empty X: the dots fall outside the plot (sub-mode "0")
    bool XFechas = false;      // across: the window's days
    double X0 = 0, X1 = 0;     // otherwise the values at the left and right ends
    double Y0 = 0, Y1 = 0;     // the values at the bottom and top
    std::string Color;         // the dots' colours
};

TEjesHistorias EjesHistorias(char sub, double W) {
    TEjesHistorias a;
    a.XFechas = true;
    a.X = "fecha";
    a.Color = "puntos: al nacer, color por la raíz del área; después naranja si el área crece, verde si mengua"_cp;
    const double w = W != 0 ? W : 1;
    switch (sub) {
        case '0': a.X.clear(); break;
        case 'C':
            a.Y = "longitud de Carrington (°)"_cp, a.Y0 = 0, a.Y1 = 360;
            a.Color = "color: latitud (amarillo en 0°; rectas: ajuste de la longitud de Carrington)"_cp;
            break;
        case 'H':
        case 'h':
            a.XFechas = false;
            a.X = "longitud de Carrington (°)"_cp, a.X0 = 0, a.X1 = 360;
            a.Y = "latitud (°)"_cp, a.Y0 = -90 / w, a.Y1 = 90 / w;
            a.Color = sub == 'h' ? "color: fecha de la observación (rojo al principio, azul al final)"_cp
                                 : "color: media rotación solar del nacimiento del grupo"_cp;
            break;
        case 'a':
            a.XFechas = false;
            a.X = "distancia al meridiano central (°)"_cp, a.X0 = -90, a.X1 = 90;
            a.Y = "raíz del área / raíz del área mayor"_cp, a.Y0 = 0, a.Y1 = 1;
            a.Color = "color: fecha de la observación (rojo al principio, azul al final)"_cp;
            break;
        case 'l': a.Y = "latitud (°)"_cp, a.Y0 = -90 / w, a.Y1 = 90 / w; break;
        case 'p':
            a.Y = "raíz del área relativa (norte arriba, sur abajo)"_cp, a.Y0 = -1, a.Y1 = 1;
            a.Color = "color: |latitud| frente a su media (desviaciones)"_cp;
            break;
        case 'z': a.Y = "longitud de la mancha (°)"_cp, a.Y0 = 0, a.Y1 = 360; break;
        default: a.Y = "distancia al meridiano central (°)"_cp, a.Y0 = -90, a.Y1 = 90; break;
    }
    return a;
}

// What the steps of the time plot share: the plot's and the strips' places, what the sub-mode shows,
// the statistics the dots are scaled by and the counts of births and deaths.
struct THistoriasDibujo {
    int U = 0, XNac = 0, XMue = 0;  // the strips' width and places
    char Sub = '\0', Primera = '\0';
    bool Menos = false, Mas = false;
    double H = 0, W = 0;
    TEjesHistorias Ejes;
    int Th8 = 1, Blanco = 1;
    int Izq = 0, Ancho = 0, Arriba = 0, Alto = 0;
    std::string Ventana;
    int LineasCabecera = 1;
    std::vector<std::string> Claves;
    double A = 0, Mu = 0, Sigma = 1;
    double DiaMenor = 0, RangoDias = 0;
    int Nacidos = 0, Muertos = 0;
    TPunto Ultimo;
    int X(double dia) const { return RangoDias > 0 ? Izq + R((dia - DiaMenor) * Ancho / RangoDias) : Izq; }
};

// The key's lines over the plot: what the dots' colours, the circles, the roses and the strips are.
std::vector<std::string> ClavesHistorias(Lienzo& l, const TEstadoGrupos& e, const THistoriasDibujo& m) {
    const std::string circulos = Letra('n') ? "; círculo rojo: nacimiento, azul: muerte"_cp : "";
    const bool conRosas = Letra('r') && e.Alto / (m.Sub == '0' ? 2 : 6) > 0;
    const std::string franjas =
        std::string(conRosas ? "rosas: nacimientos (izquierda) y muertes (derecha) por longitud de Carrington; "_cp
                             : "") +
        "franjas a la derecha: nacimientos (izquierda) y muertes (derecha) por longitud de Carrington, 0° abajo y "
        "360° arriba, una raya cada 30°; su color, según la escala de abajo"_cp;
    FuenteTexto(l, 8, kNegro);
    std::vector<std::string> claves = PartirEnLineas(l, m.Ejes.Color + circulos, e.Ancho);
    for (const std::string& t : PartirEnLineas(l, franjas, e.Ancho)) claves.push_back(t);
    return claves;
}

// Room: the header and the key over the plot, the y scale and its name at the left, the x scale and its
// name under it, and the two strips of the birth and death counts at the right.
THistoriasDibujo MarcoHistorias(Lienzo& l, const TEstadoGrupos& e) {
    THistoriasDibujo m;
    PrepararLienzoGrupos(l, 1, 7);
    m.U = R(e.Ancho / 100.0);
    m.XNac = e.Izquierda + e.Ancho - 2 * m.U, m.XMue = e.Izquierda + e.Ancho - m.U;
    // The strips' degree numbers stand left of them, in a column of their own.
    FuenteTexto(l, 8, kNegro);
    const int anchoGrados = l.TextWidth("360 ");
    m.Sub = e.Lugar.size() >= 3 ? e.Lugar[2] : '\0';
    m.H = ArmonicoActual, m.W = Subarmonico;
    m.Ejes = EjesHistorias(m.Sub, m.W);
    FuenteTexto(l, 8, kAzul);
    m.Th8 = l.TextHeight("M"), m.Blanco = l.TextWidth(" ");
    const int margen = m.Ejes.Y.empty() ? 0 : l.TextWidth("-180.0 ") + m.Th8;
    m.Izq = e.Izquierda + margen;
    m.Ancho = e.Ancho - 3 * m.U - margen - anchoGrados;
    m.Claves = ClavesHistorias(l, e, m);
    FuenteTexto(l, 8, kAzul);
    m.Ventana = "Historias de los grupos, " + TextoVentana(e);
    m.LineasCabecera = l.TextWidth(m.Ventana + "  ") + l.TextWidth(std::string(90, '0')) > e.Ancho ? 2 : 1;
    // The strips' colour scales take the line under the key.
    const int lineasArriba = m.LineasCabecera + int(m.Claves.size()) + 1;
    m.Arriba = e.Arriba + lineasArriba * m.Th8 + m.Th8 / 2;
    m.Alto = e.Alto - (m.Arriba - e.Arriba) - 2 * m.Th8 - m.Th8 / 2;
    PrepararLienzoGrupos(l, 1, 7);
    l.Font.Negrita = true;
    m.Primera = e.Clase;
    m.Menos = e.Lugar.find('-') != std::string::npos, m.Mas = e.Lugar.find('+') != std::string::npos;
    return m;
}

// Each history summed over the window: the largest area, and the mean and spread of |latitude| over
// every observation.
void EstadisticaHistorias(TEstadoGrupos& e, THistoriasDibujo& m) {
    THistorias& hs = e.Historias;
    double A = 0, s1 = 0, s2 = 0;
    long long cuenta = 0;
    for (int h = 1; h <= hs.Cuenta; ++h) {
        THistoriaGrupo& g = HistoriaGrupo(hs, h);
        ResumirHistoria(g, e.DiaMenor, e.DiaMayor);
        if (g.N > 0) A = std::max(A, double(g.AreaMayor));
        for (int i = 1; i <= g.N; ++i) {
            s1 += std::fabs(double(g.O(i).Latitud));
            s2 += double(g.O(i).Latitud) * g.O(i).Latitud;
            ++cuenta;
        }
    }
    double mu = 0, sigma = 1;
    if (cuenta > 0) {
        mu = s1 / cuenta;
        sigma = std::sqrt(std::max(0.0, s2 / cuenta - mu * mu));
    }
    m.A = A, m.Mu = mu, m.Sigma = sigma;
    m.DiaMenor = e.DiaMenor;
    m.RangoDias = e.DiaMayor - e.DiaMenor;
}

// Sub-mode "C": the line of a group's fitted Carrington longitude, 6.5 days past its ends. False when the
// group is left out (too few observations for a fit, with "x").
bool RectaCarringtonGrupo(Lienzo& l, const THistoriaGrupo& g, const THistoriasDibujo& m, double lat1) {
    if (g.N > 4 && !g.Envuelta) {
        const TAjusteGrupo a = AjustarSinPeorPunto(g, g.N, 1, "car");
        const double d1 = g.O(1).Dia, dn = g.O(g.N).Dia;
        auto valor = [&](double dia) { return a.Coef[0] + a.Coef[1] * (dia - d1); };
        auto Y = [&](double v) { return m.Arriba + R((360 - v) * m.Alto / 360.0); };
        Pluma(l, Hsb(60 - 3 * lat1, 0.5, 1), px(3));
        Linea(l, m.X(d1 - 6.5), Y(valor(d1 - 6.5)), m.X(dn + 6.5), Y(valor(dn + 6.5)));
    } else if (Letra('x')) {
        return false;
    }
    return true;
}

// Where the sub-mode puts observation j of a group, and its dot's colour.
TColor PuntoHistoria(const THistoriaGrupo& g, int j, const THistoriasDibujo& m, double lat1, int& x, int& y) {
    const TObservacionGrupo& o = g.O(j);
    const int izq = m.Izq, ancho = m.Ancho, arriba = m.Arriba, alto = m.Alto;
    const double A = m.A, W = m.W, rangoDias = m.RangoDias;
    x = m.X(o.Dia);
    y = arriba;
    TColor color = Hsb(Raiz(o.Area), 1, 1);
    if (j >= 2) color = Hsb(o.Area > g.O(j - 1).Area ? 30 : 90, 1, 1);
    if (m.Sub == 'C') color = Hsb(60 - 3 * double(o.Latitud), 1, 1);
    switch (m.Sub) {
        case '0': x = izq - ancho; y = arriba; break;
        case 'C': y = arriba + R((360 - double(o.LongitudCarrington)) * alto / 360.0); break;
        case 'H':
        case 'h':
            x = izq + R(double(o.LongitudCarrington) * ancho / 360.0);
            y = arriba + R((90 - W * o.Latitud) * alto / 180.0);
            if (m.Sub == 'h')
                color = Hsb(rangoDias > 0 ? (o.Dia - m.DiaMenor) * 240 / rangoDias : 0, 1, 1);
            else
                color = Hsb(30.0 * double(Trunc((g.O(1).Dia - m.DiaMenor) * 2 / 27.2753)), 1, 1);
            break;
        case 'a':
            x = izq + R((double(o.DistanciaMeridiano) + 90) * alto / 180.0);
            y = arriba + alto - R(std::sqrt(A > 0 ? std::max(0.0, o.Area / A) : 0.0) * alto);
            color = Hsb(rangoDias > 0 ? (o.Dia - m.DiaMenor) * 210 / rangoDias : 0, 1, 1);
            break;
        case 'l': y = arriba + R((90 - W * o.Latitud) * alto / 180.0); break;
        case 'p': {
            const int mitad = R(std::sqrt(A > 0 ? std::max(0.0, o.Area / A) : 0.0) * alto * 0.5);
            y = arriba + alto / 2 + (lat1 > 0 ? -mitad : mitad);
            color = Hsb(60 * (std::fabs(double(o.Latitud)) - m.Mu) / (m.Sigma > 0 ? m.Sigma : 1), 1, 1);
            break;
        }
        case 'z': y = arriba + R((360 - double(o.LongitudMancha)) * alto / 360.0); break;
        default: y = arriba + R((90 - double(o.DistanciaMeridiano)) * alto / 180.0); break;
    }
    return color;
}

// A group's dots: at its birth and death (circled in red and blue with "n"), or at every observation
// with the class "g" (joined with "h"); in sub-mode "p" the |latitude| at its ends.
void PuntosGrupoHistoria(Lienzo& l, const THistoriaGrupo& g, THistoriasDibujo& m, double lat1) {
    for (int j = 1; j <= g.N; ++j) {
        const TObservacionGrupo& o = g.O(j);
        l.MoveTo(m.Ultimo.x, m.Ultimo.y);
        int x = 0, y = 0;
        const TColor color = PuntoHistoria(g, j, m, lat1, x, y);
        const double q = std::clamp(Raiz(o.Area) * (m.Ancho / kPi * m.H) / 2000.0, 1.0, std::max(1.0, double(m.Ancho)));
        const bool nace = j == 1 && g.Nacimiento > 0, muere = j == g.N && g.Muerte > 0;
        if (Letra('n') && (nace || muere)) {
            Pluma(l, Dev(nace ? kRojo : kAzul), px(3));
            DibujarCirculo(l, x, y, px(7) + q, -1, -1, -1);
        }
        if (nace || muere || m.Primera == 'g') {
            if (Letra('h') && m.Primera == 'g' && j >= 2 && !g.Envuelta) {
                Pluma(l, color, 1);
                l.LineTo(x, y);
            }
            DibujarElipseLlena(l, x, y, R(q), R(q), color, color, 1);
            if (m.Sub == 'p' && (j == 1 || j == g.N)) {
                l.Font.Color = color;
                l.Fondo = ModoFondo::Transparente;
                l.TextOut(x - R(q), y + R(1.2 * q), st::Fmt("%4.1f", std::fabs(double(o.Latitud))));
            }
        }
        m.Ultimo = {x, y};
    }
}

// A group's birth and death, counted by their Carrington longitude (from the reference's with the class "Z").
void ContarNacimientoYMuerte(const THistoriaGrupo& g, THistoriasDibujo& m, THistogramaGrupos& nac,
                             THistogramaGrupos& mue) {
    auto indice = [&](const TObservacionGrupo& o) {
        const double v = m.Primera == 'Z' ? Normalizar360(double(o.LongitudCarrington) - o.LongitudReferencia)
                                          : double(o.LongitudCarrington);
        return static_cast<int>(Trunc(v));
    };
    if (g.Nacimiento > 0) {
        ++m.Nacidos;
        ContarEnHistograma(nac, indice(g.O(1)), g.O(1).LetraReferencia);
    }
    if (g.Muerte > 0) {
        ++m.Muertos;
        ContarEnHistograma(mue, indice(g.O(g.N)), g.O(g.N).LetraReferencia);
    }
}

// Every group of the hemisphere asked for ("-" south, "+" north): its line, its dots and its counts.
void PuntosHistorias(Lienzo& l, TEstadoGrupos& e, THistoriasDibujo& m, THistogramaGrupos& nac,
                     THistogramaGrupos& mue) {
    THistorias& hs = e.Historias;
    m.Ultimo = {m.Izq, m.Arriba};
    for (int h = 1; h <= hs.Cuenta; ++h) {
        THistoriaGrupo& g = HistoriaGrupo(hs, h);
        if (g.N <= 0) continue;
        const double lat1 = g.O(1).Latitud;
        if ((m.Menos && lat1 > 0) || (m.Mas && lat1 < 0)) continue;
        if (m.Sub == 'C' && !RectaCarringtonGrupo(l, g, m, lat1)) continue;
        PuntosGrupoHistoria(l, g, m, lat1);
        ContarNacimientoYMuerte(g, m, nac, mue);
    }
}

// The plot's frame and the x scale at every quarter, with its name.
void EjeXHistorias(Lienzo& l, const TEstadoGrupos& e, const THistoriasDibujo& m) {
    const TEjesHistorias& ejes = m.Ejes;
    const int izq = m.Izq, ancho = m.Ancho, arriba = m.Arriba, alto = m.Alto, th8 = m.Th8;
    Pluma(l, Dev(kGris), 1);
    l.Rectangle(izq, arriba, izq + ancho, arriba + alto + 1);
    for (int k = 0; k <= 4; ++k) {
        const int xk = izq + R(k * ancho / 4.0);
        std::string t;
        if (ejes.XFechas) {
            if (!(m.RangoDias > 0) && k > 0) break;
            t = FechaATexto(e.DiaMenor + m.RangoDias * k / 4.0);
        } else {
            const double v = ejes.X0 + (ejes.X1 - ejes.X0) * k / 4.0;
            t = Limpio(st::Fmt("%8.0f", v));
        }
        // The "a" sub-mode puts the distance across on the plot's height in pixels.
        const int xt = m.Sub == 'a' ? izq + R(k * alto / 4.0) : xk;
        Linea(l, xt, arriba + alto, xt, arriba + alto + th8 / 3);
        l.TextOut(std::clamp(xt - l.TextWidth(t) / 2, e.Izquierda, izq + ancho - l.TextWidth(t)), arriba + alto + th8 / 3,
                  t);
    }
    l.TextOut(izq + std::max(0, (ancho - l.TextWidth(ejes.X)) / 2), arriba + alto + th8 / 3 + th8, ejes.X);
}

// The y scale at every quarter, and its name up the left side where it fits.
void EjeYHistorias(Lienzo& l, const TEstadoGrupos& e, const THistoriasDibujo& m) {
    const TEjesHistorias& ejes = m.Ejes;
    const int izq = m.Izq, arriba = m.Arriba, alto = m.Alto, th8 = m.Th8;
    for (int k = 0; k <= 4; ++k) {
        const int yk = arriba + alto - R(k * alto / 4.0);
        const double v = ejes.Y0 + (ejes.Y1 - ejes.Y0) * k / 4.0;
        const std::string t = Limpio(st::Fmt(std::fabs(ejes.Y1 - ejes.Y0) < 10 ? "%8.2f" : "%8.0f", v));
        Linea(l, izq - th8 / 3, yk, izq, yk);
        l.TextOut(izq - th8 / 3 - m.Blanco / 2 - l.TextWidth(t), std::clamp(yk - th8 / 2, arriba, arriba + alto - th8), t);
    }
    if (l.TextWidth(ejes.Y) <= alto) {
        const int escape = l.Font.Escapamiento;
        l.Font.Escapamiento = 900;
        l.TextOut(e.Izquierda, arriba + (alto + l.TextWidth(ejes.Y)) / 2, ejes.Y);
        l.Font.Escapamiento = escape;
    }
}

// Header and key over the plot: the window and the counts, what the dots, circles, roses and strips are;
// the strips' degrees every 90, and with the class "Z" the letters of the references.
void CabeceraHistorias(Lienzo& l, TEstadoGrupos& e, const THistoriasDibujo& m, const THistogramaGrupos& nac,
                       const THistogramaGrupos& mue) {
    const int th8 = m.Th8;
    FuenteTexto(l, 8, kAzul);
    const std::string resumen =
        st::Fmt("nacen %d, mueren %d, grupos %d, área mayor %d, |latitud| media %.2f° (desv. %.2f°)"_cp, m.Nacidos,
                m.Muertos, e.Historias.Cuenta, int(m.A), m.Mu, m.Sigma);
    l.TextOut(e.Izquierda, e.Arriba, m.Ventana);
    l.TextOut(e.Izquierda + e.Ancho - l.TextWidth(resumen), e.Arriba + (m.LineasCabecera - 1) * th8, resumen);
    FuenteTexto(l, 8, kNegro);
    for (std::size_t k = 0; k < m.Claves.size(); ++k)
        l.TextOut(e.Izquierda, e.Arriba + (m.LineasCabecera + int(k)) * th8, m.Claves[k]);
    EscalasFranjas(l, e.Izquierda, e.Arriba + (m.LineasCabecera + int(m.Claves.size())) * th8, nac, mue);
    FuenteTexto(l, 8, kNegro);
    for (int g = 0; g <= 360; g += 90) {
        const std::string t = std::to_string(g);
        l.TextOut(m.XNac - m.Blanco / 2 - l.TextWidth(t),
                  std::clamp(m.Arriba + R((360 - g) * m.Alto / 360.0) - th8 / 2, m.Arriba - th8 / 2,
                             m.Arriba + m.Alto - th8 / 2),
                  t);
    }
    if (m.Primera == 'Z') {
        FuenteTexto(l, 8, kAzul);
        l.TextOut(m.XNac, m.Arriba - th8, std::string(1, nac.Letra) + std::string(1, mue.Letra));
    }
}

}  // namespace

void DibujarHistoriasGrupos(TEstadoGrupos& e) {
    Lienzo& l = *e.Dispositivo->Lienzo;
    THistoriasDibujo m = MarcoHistorias(l, e);
    THistogramaGrupos nac, mue;
    LimpiarHistogramas(nac, mue);
    EstadisticaHistorias(e, m);
    PuntosHistorias(l, e, m, nac, mue);
    // The roses of the births and deaths in the plot's top corners, and their strips at the right.
    const int Rd = m.Sub == '0' ? 2 : 6;
    const int radio = m.Alto / Rd;
    DibujarHistogramaCircular(l, nac, 60, -60, m.XNac, m.Arriba, m.U, m.Alto, m.Izq + m.Alto / Rd, m.Arriba + m.Alto / Rd,
                              radio);
    DibujarHistogramaCircular(l, mue, 60, 60, m.XMue, m.Arriba, m.U, m.Alto, m.Izq + m.Ancho - m.Alto / Rd,
                              m.Arriba + m.Alto / Rd, radio);
    // The axes: the plot's frame, the scales at every quarter and their names.
    FuenteTexto(l, 8, kNegro);
    l.Fondo = ModoFondo::Transparente;
    l.Brush.Estilo = EstiloBrocha::Clara;
    if (!m.Ejes.X.empty()) EjeXHistorias(l, e, m);
    if (!m.Ejes.Y.empty()) EjeYHistorias(l, e, m);
    CabeceraHistorias(l, e, m, nac, mue);
}

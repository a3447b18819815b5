/*
 * Draws a table of the chart's points with their positions, a triangular grid of the aspects
 * between bodies, and a plain filled rectangle. Both table entry points share one routine, which
 * first finds the largest lettering that fits the box and then places each row's glyph and text.
 * The grid likewise settles its letter size before drawing, and takes its cell pitch from it.
 * Harmonic, body letters and chart options come from shared page state, so they must be set before
 * a call.
 */
#include "sky/tablascarta.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "astronomy/carta.h"
#include "astronomy/codigospunto.h"
#include "astronomy/esfera.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "chartdrawing/modeloasp.h"
#include "chartdrawing/trazos.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/mapaglifos.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/texto1252.h"
#include "sky/letralegible.h"

namespace {

// The result is cut at 63 characters if it would be longer.
std::string Formato(const char* f, double x) {
    char b[64];
    std::snprintf(b, sizeof b, f, x);
    return b;
}

// Pads to three characters so that columns line up; a longer number is written whole and widens
// its line.
std::string Entero3(long long v) {
    char b[32];
    std::snprintf(b, sizeof b, "%3lld", v);
    return b;
}

int R(double x) { return static_cast<int>(Round(x)); }

// The shared obliquity is the chart's while the table converts, and comes
// back however the drawing ends.
class GuardarOblicuidad {
public:
    GuardarOblicuidad() : guardada_(OblicuidadVigente) {}
    ~GuardarOblicuidad() { OblicuidadVigente = guardada_; }
    // Copying is barred because a copy would put the old value back a second time, at the end of
    // its own life.
    GuardarOblicuidad(const GuardarOblicuidad&) = delete;
    GuardarOblicuidad& operator=(const GuardarOblicuidad&) = delete;

private:
    // The value of OblicuidadVigente at construction, written back by the destructor.
    double guardada_;
};

constexpr const char* AbreviaturasSignos[12] = {"Ar", "Ta", "Ge", "Cn", "Le", "Vi",
                                                "Li", "Es", "Sa", "Cp", "Ac", "Pi"};

// The icon of an exact aspect angle; empty for angles without one.
std::string IconoDeAngulo(long long a) {
    switch (a) {
    case 0:
    case 360: return ".";
    case 30: return "s";
    case 45: return "m";
    case 60: return "x";
    case 90: return "c";
    case 120: return "t";
    case 135: return "u";
    case 150: return "q";
    case 180: return "o";
    default: return {};
    }
}

// Draws one row per point, in one column with three extra angle fields or in two columns without
// them. Returns without drawing when there are no points or no canvas.
void TablaPlanetas(TDispositivo& d, int alto, int ancho, int y0, int x0, TCarta& carta, bool unaColumna) {
    const int n = ContarPuntos();
    if (n <= 0 || !d.Lienzo) return;
    ConservarDispositivo vigente(d);
    GuardarOblicuidad obl;
    Lienzo& l = *d.Lienzo;
    const double H = ArmonicoActual;
    const double K = Subarmonico;
    // An odd count leaves the longer half on the left: 13 points give 7 rows, 7 points on the left
    // and 6 on the right.
    const int filas = unaColumna ? n + 1 : (n + 1) / 2;

    // Only the length of this sample matters, as the font is monospaced: 9 + 8 + 6 + 1 + 8 = 32
    // characters, or 53 with the 21 blanks that stand for the three extra fields.
    const std::string muestra = TextoPosicionSigno(359.59) + (unaColumna ? std::string(21, ' ') : std::string()) +
                                TextoLatitud(5.65) + Formato("%6.2f", 15.35) + " " + TextoLatitud(23.45);
    l.Font.Nombre = "Courier New";
    l.Font.Negrita = true;
    l.Font.Escapamiento = 0;
    // The largest size whose rows and columns fit `alto` by `ancho` pixels.
    auto elegirBase = [&](int alto, int ancho) {
        // Sizes are tried upward and the search stops at the first that does not fit, so a box too
        // small even for size 2 still gets 1.
        int base = 1;
        for (int f = 2; f <= 320; ++f) {
            l.Font.FijarSize(R(0.9 * f));
            const double h = 1.33 * l.TextHeight("M");
            const double c = 0.9 * l.TextWidth("MM");
            const double w = l.TextWidth("   ") + l.TextWidth(muestra);
            // The height has to hold the rows plus 2.09 more for the heading and the margins. Each
            // column needs its text, three blanks for the glyph and the margin c.
            const bool cabe = alto >= (filas + 2.09) * h && (unaColumna ? ancho >= w + c : ancho >= 2 * w + 2 * c);
            if (!cabe) break;
            base = f;
        }
        return base;
    };
    // The glyphs' size; a point without a glyph is written as its
    // abbreviation at 0.6 of this font's height: the font is large enough for
    // that to be read.
    auto puntosGlifo = [&](int base) { return PuntosLegibles(l, R(1.2 * base), (5 * kAlturaLetraLegible + 2) / 3); };
    // On a larger page the sizes and the columns' places are taken as on the
    // 1000-pixel page and grown: fitted in the larger page's own hinted
    // letters, the text came out a size larger and the glyphs a size smaller
    // than the scaled ones, and the right column stood 45 pixels left.
    const double escala = EscalaSobrePaginaDeMil();
    int base = 0, puntosTexto = 0, puntosSimbolos = 0;
    double c = 0, anchoM = 0;
    // On an enlarged page the width is measured at the unscaled size and then multiplied, in step
    // with c and anchoM. The drawing size is set again before returning, so a caller can write at
    // once.
    auto anchoTexto = [&](const std::string& t) {
        l.Font.FijarSize(escala > 1 ? R(0.9 * base) : puntosTexto);
        const double w = l.TextWidth(t) * (escala > 1 ? escala : 1.0);
        l.Font.FijarSize(puntosTexto);
        return w;
    };
    if (escala > 1) {
        {
            // Lives only in this block: the fit is made on the box divided by the scale, and the
            // sizes found are multiplied back.
            ComoPaginaDeMil mil;
            base = elegirBase(static_cast<int>(std::lround(alto / escala)),
                              static_cast<int>(std::lround(ancho / escala)));
            puntosSimbolos = R(puntosGlifo(base) * escala);
        }
        // The 1000-pixel page's text size grown: grown from the base before
        // that page rounds it (0.9 of 8 points, 7.2, is 7 there), it came out
        // a point larger than the scaled one at 1461 pixels.
        puntosTexto = R(R(0.9 * base) * escala);
        // The margin and the glyph room are also measured at the unscaled sizes and then
        // multiplied, which keeps the proportions of the smaller page.
        l.Font.FijarSize(base);
        c = 0.9 * l.TextWidth("MM") * escala;
        l.Font.FijarSize(R(0.9 * base));
        anchoM = l.TextWidth("M") * escala;
    } else {
        base = elegirBase(alto, ancho);
        puntosTexto = R(0.9 * base);
        puntosSimbolos = puntosGlifo(base);
        l.Font.FijarSize(base);
        c = 0.9 * l.TextWidth("MM");
        l.Font.FijarSize(puntosTexto);
        anchoM = l.TextWidth("M");
    }
    // The rows spread over the whole height instead of following the letter height: 7 rows in 909
    // pixels give a pitch of 909 / 9.09 = 100.
    const double h = alto / (filas + 2.09);

    // Text and glyphs share the canvas's one font, so this has to run again after each glyph and
    // before any text is measured or written.
    auto fuenteTexto = [&] {
        l.Font.Nombre = "Courier New";
        l.Font.Negrita = true;
        l.Font.FijarSize(puntosTexto);
        l.Font.Color = ColorDeDispositivo(0);
    };
    fuenteTexto();
    // Regular lines of 32 or 53 characters stay below these limits; the cut only meets lines
    // widened by oversized numbers.
    const std::size_t corte = unaColumna ? 80 : 48;
    l.Fondo = ModoFondo::Transparente;

    for (int i = 1; i <= n; ++i) {
        const std::string p = PuntoEnPosicion(i);
        TPosicion pos;
        PosicionConCodigo(carta, OpcionesCarta, p, pos);
        // The conversion below takes no obliquity argument and relies on this shared value, so it
        // is set before each one.
        OblicuidadVigente = carta.Oblicuidad();
        double alfa = 0, delta = 0;
        EclipticasAEcuatoriales(alfa, delta, pos.Longitud, pos.Latitud);
        // Only the longitude and its speed are multiplied by the harmonic; latitude and
        // declination stay those of the real position. With H = 4, a longitude of 100 becomes 400
        // and is shown as 40.
        const double L = Normalizar360(H * pos.Longitud);
        std::string linea = TextoPosicionSigno(L);
        // The extra fields are L in plain degrees, L times the subharmonic without reduction, and
        // the full product reduced to one turn. With H = 2, K = 3 and longitude 350 they are 340,
        // 1020 and 300.
        if (unaColumna)
            linea += Formato("%7.1f", L) + Formato("%7.1f", L * K) + Formato("%7.1f", Normalizar360(K * H * pos.Longitud));
        linea += TextoLatitud(pos.Latitud) + Formato("%6.2f", H * pos.VelLongitud) + " " + TextoLatitud(delta);
        if (linea.size() > corte) linea.resize(corte);

        fuenteTexto();
        int y = y0 + R((i + 1) * h);
        int x = x0 + R(c);
        // The right column starts again at the top: with 7 rows, point 8 gets the height of point
        // 1. Its x is counted back from the right edge by the width of the text, the glyph room
        // and the margin.
        if (!unaColumna && i > filas) {
            y = y0 + R(h * (i + 1 - filas));
            x = x0 + ancho - R(1.2 * anchoM + anchoTexto(linea) + c);
        }
        l.Font.Nombre = FuenteSimbolosActual();
        l.Font.Negrita = false;
        l.Font.FijarSize(puntosSimbolos);
        l.Font.Color = ColorDeDispositivo(0);
        int semiAncho = 0, semiAlto = 0;
        DibujarGlifos(p, x, y, -1.0, -1, semiAncho, semiAlto, l);
        l.Fondo = ModoFondo::Transparente;
        fuenteTexto();
        // y is the middle of the row, so the text is raised by half its height to sit level with
        // the glyph.
        l.TextOut(x + R(1.2 * anchoM), y - l.TextHeight(linea) / 2, linea);
    }

    fuenteTexto();
    // The one-column heading starts 20 characters further right to pass the three extra angle
    // fields.
    const std::string cabecera = std::string(unaColumna ? 33 : 13, ' ') + "Latit   Vel    Decl ";
    const int yc = y0 + R(h) - l.TextHeight(cabecera) / 2;
    l.TextOut(x0 + R(c) + R(1.2 * anchoM), yc, cabecera);
    if (!unaColumna)
        l.TextOut(x0 + ancho - R(1.2 * anchoM + anchoTexto(cabecera) + c) + R(1.2 * anchoM), yc, cabecera);
}

}  // namespace

std::string TextoPosicionSigno(double lambda) {
    // A product H * lambda may round to 360.0 after its reduction; the sign is
    // taken of the longitude within one turn.
    double x = std::isfinite(lambda) ? std::fmod(lambda, 360.0) : 0.0;
    // fmod keeps the sign of its argument, so -10 becomes 350 here. A tiny negative value can
    // round to exactly 360 in this sum, which is why the next line folds it to 0.
    if (x < 0) x += 360.0;
    if (x >= 360.0) x = 0.0;
    // For 135.5 the sign is Trunc(4.52) + 1 = 5, leaving 15.5 degrees in it, and the text is " 15
    // Le 30".
    const long long s = Trunc(x / 30.0) + 1;
    const int signo = static_cast<int>(std::clamp<long long>(s, 1, 12));
    const double g = x - 30.0 * (signo - 1);
    const double fr = g - std::trunc(g);
    return Entero3(Trunc(g)) + " " + AbreviaturasSignos[signo - 1] + Entero3(Round(fr * 60.0));
}

// Whole degrees, hemisphere and minutes, always from the absolute value: -5.65 gives "  5 S 39".
// Zero counts as north.
std::string TextoLatitud(double beta) {
    const double a = std::fabs(beta);
    return Entero3(Trunc(a)) + " " + (beta >= 0 ? "N" : "S") + Entero3(Round((a - std::trunc(a)) * 60.0));
}

// Draws the lower triangle of a square table, one cell for each pair of bodies j < i, with an icon
// or a number where the model finds an aspect and a dash where it does not.
void DibujarCuadroA(const std::string& modeloAspectos, TDispositivo& d, TCarta& carta, int x0, int abajo, int lado) {
    if (!d.Lienzo) return;
    ConservarDispositivo vigente(d);
    Lienzo& l = *d.Lienzo;
    LetrasAspecto1 = PuntosReceptores.substr(0, 36);
    LetrasAspecto2 = PuntosEmisores.substr(0, 36);
    TModeloAspectos modelo;
    LeerModeloAspectos(modeloAspectos, modelo);
    const std::string letras = DominiosArmonicos;
    const int total = static_cast<int>(letras.size());
    // The grid has room for MaxCuerposCuadro bodies; the rest are named under it.
    const int n = std::min(total, MaxCuerposCuadro);
    const double H = ArmonicoActual;

    l.Font.Escapamiento = 0;
    l.Font.Negrita = false;
    int s = TamanoDeLetraParaAltura("Arial", lado / 48.0);
    int r = 0, c = 0;
    auto medir = [&] {
        l.Font.Nombre = "Arial";
        l.Font.FijarSize(s);
        r = R(1.25 * l.TextHeight("M"));
        c = R(0.9 * l.TextWidth("MM"));
    };
    // The size is raised before each test, so the loop ends on the first one that fails and the
    // step back below returns to the last that fitted. The starting estimate is never undercut.
    for (int vueltas = 0; vueltas < 300; ++vueltas) {
        ++s;
        medir();
        if (!(lado >= (n + 0.75) * c && lado >= (n + 1.75) * r)) break;
    }
    s = std::max(1, s - 1);
    // r and c still hold the pitch of the size that failed, so they are measured again.
    medir();

    // The bodies' glyphs keep to the grid's pitch: no taller than a row, no wider than a column.
    l.Font.Nombre = FuenteSimbolosActual();
    int sg = R(1.3 * s);
    auto glifoCabe = [&] {
        l.Font.FijarSize(sg);
        for (int i = 0; i < n; ++i) {
            const std::string g = GlifoDeLetra(letras[static_cast<std::size_t>(i)]).substr(0, 7);
            if (l.TextHeight(g) > r - 1 || l.TextWidth(g) > c - 1) return false;
        }
        return true;
    };
    while (sg > 1 && !glifoCabe()) --sg;

    const int u = x0 + (3 * c) / 4;
    const int yh = abajo - R(0.75 * r);
    // 1-based like the loops. Entry i is filled before its row is drawn, so the columns j < i
    // always find their value ready.
    std::vector<double> lambdas(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        const char letra = letras[static_cast<std::size_t>(i - 1)];
        // The last body's row lies 1.75 pitches above the bottom and the first is highest: with 10
        // bodies, row 1 is 10.75 pitches up.
        const int yi = abajo - R((n - i + 1.75) * r);
        const std::string g = GlifoDeLetra(letra).substr(0, 7);
        l.Font.Nombre = FuenteSimbolosActual();
        l.Font.FijarSize(sg);
        l.Font.Color = ColorDeDispositivo(0);
        l.Fondo = ModoFondo::Transparente;
        const int ag = l.TextWidth(g), hg = l.TextHeight(g);
        // No pair has the last body as its column or the first as its row, so those two labels are
        // left out.
        if (i < n) l.TextOut(u + i * c - ag / 2, yh - hg, g);
        if (i > 1) l.TextOut(u - ag / 2, yi - R(0.9 * hg), g);

        l.Font.Nombre = "Arial";
        l.Font.FijarSize(s);
        const int e = R(s / 4.0);
        const double q = R(0.45 * std::abs(l.TextHeight("M")));
        lambdas[static_cast<std::size_t>(i)] = Normalizar360(ValorDePunto(carta, std::string(1, letra)) * H);
        for (int j = 1; j < i; ++j) {
            const char otra = letras[static_cast<std::size_t>(j - 1)];
            const int x = u + j * c;
            TResultadoAspecto res;
            BuscarAspecto(std::string(1, letra), std::string(1, otra), modelo, 1.0,
                          lambdas[static_cast<std::size_t>(j)], lambdas[static_cast<std::size_t>(i)], res);
            if (res.Encontrado) {
                TEntradaAspecto par;
                const std::int32_t m = carta.ArmonicoDeAspecto(OpcionesCarta, letra, otra, H, par);
                // This number is written only when the aspect angle has no icon; "N" stands for a
                // result that is not positive.
                const std::string texto = m > 0 ? std::to_string(m) : "N";
                const int th = l.TextHeight(texto);
                l.Font.Color = ColorDeDispositivo(res.Color);
                // Taking the deviation from the separation gives back the exact angle of the
                // aspect: 92.3 less 2.3 is 90 and gets an icon, while 72 has none and falls to the
                // number.
                const std::string icono = IconoDeAngulo(Round(res.Separacion - res.Desviacion));
                if (!icono.empty()) {
                    l.Pen.Color = ColorDeDispositivo(res.Color);
                    l.Brush.Color = ColorDeDispositivo(res.Color);
                    DibujarIcono(l, icono, x, yi - th / 2, q);
                } else {
                    l.TextOut(x - l.TextWidth(texto) / 2, yi - th, texto);
                }
            } else {
                // The dash sits half a letter height above yi, the same height at which the icons
                // are centred.
                const int th = l.TextHeight("M");
                l.Pen.Color = ColorDeDispositivo(0);
                l.Pen.Estilo = EstiloPluma::Solida;
                l.Pen.Ancho = DecimasMmAPixeles(4);
                l.MoveTo(x - e, yi - th / 2);
                l.LineTo(x + e, yi - th / 2);
            }
        }
    }
    if (total > n) {
        l.Font.Nombre = "Arial";
        l.Font.FijarSize(s);
        l.Font.Color = ColorDeDispositivo(0);
        l.Fondo = ModoFondo::Transparente;
        // The 24 is typed into the message, so it has to change together with MaxCuerposCuadro.
        l.TextOut(x0, abajo, "Sólo se muestran los primeros 24 de los "_cp + std::to_string(total) + " cuerpos.");
    }
}

// The two-column form, without the extra angle fields.
void DibujarTablaPlanetas(TDispositivo& d, int alto, int ancho, int y0, int x0, TCarta& carta) {
    TablaPlanetas(d, alto, ancho, y0, x0, carta, false);
}

// The one-column form, with the three extra angle fields.
void DibujarTablaPlanetasAngulos(TDispositivo& d, int alto, int ancho, int y0, int x0, TCarta& carta) {
    TablaPlanetas(d, alto, ancho, y0, x0, carta, true);
}

// Outline and filling take the same colour, so the rectangle shows no border. The canvas keeps
// these pen and brush settings afterwards.
void DibujarBlob(int x0, int y0, int ancho, Lienzo& lienzo, TColor color, int alto) {
    lienzo.Pen.Ancho = 1;
    lienzo.Pen.Estilo = EstiloPluma::Solida;
    lienzo.Pen.Color = ColorDeDispositivo(color);
    lienzo.Brush.Color = ColorDeDispositivo(color);
    lienzo.Brush.Estilo = EstiloBrocha::Solida;
    lienzo.Rectangle(x0, y0, x0 + ancho, y0 + alto);
}

// The dance's cell tables, density map, 2-D spectrum and "dance.fur".
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "astronomy/graficosestadistica2d.h"
#include "astronomy/menuestadistica.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"
#include "signal/rejilla.h"
#include "sky/danzaplanetas.h"

namespace {
int R(double x) { return static_cast<int>(Round(x)); }
}  // namespace

// The list stays ordered from largest amplitude to smallest. Empty places hold amplitude 0 and the
// test is strict, so an amplitude of 0 never enters.
void InsertarPico(TListaPicos& lista, int ky, int kx, double amplitud, double fase) {
    for (int i = 0; i < PicosDanza; ++i) {
        if (lista[i].Amplitud < amplitud) {
            // Moving from the last place down to i + 1 copies each entry before it is overwritten;
            // the other direction would repeat entry i to the end.
            for (int k = PicosDanza - 1; k > i; --k) lista[k] = lista[k - 1];
            lista[i] = {ky, kx, static_cast<float>(amplitud), static_cast<float>(fase)};
            return;
        }
    }
}

std::string LineaPico(const TPicoDanza& p) {
    char b[96];
    // The widths add up to 26 characters, so the cut at 36 only acts when a number overflows its
    // field.
    std::snprintf(b, sizeof b, " %4d %3d %8.1f %7.1f", p.ky, p.kx, double(p.Amplitud), double(p.Fase));
    return std::string(b).substr(0, 36);
}

// For example '/' with g = 200 gives n = 124, Ky = 61, Kx = 123; another marker with g = 10 gives
// n = 64, Ky = 10, Kx = 21.
TLimitesDanza LimitesDanza(char marcador, int g) {
    TLimitesDanza l;
    l.n = marcador == '/' ? std::clamp(g, 1, 124) : 64;
    // Ky stays at or below (n - 1) / 2, so that row n + ky of a negative ky never falls on the row
    // of a positive one.
    l.Ky = 2 * g >= l.n ? (l.n - 1) / 2 : g;
    l.Kx = 2 * g + 1 >= l.n ? l.n - 1 : 2 * g + 1;
    // A negative g would otherwise leave negative limits.
    l.Ky = std::max(l.Ky, 0);
    l.Kx = std::max(l.Kx, 0);
    return l;
}

void TCeldasDanza::Limpiar() { LimpiarTablaPares(S, K, Total); }

// Y goes first because rows are Y; the degrees become fractions of a turn, and the sample counts
// with weight 1.
void TCeldasDanza::Anadir(int n, double x, double y, double v) {
    std::int32_t clases = n;
    ClasificarEnRejilla(S, K, clases, y / 360.0, x / 360.0, v, 1.0, Total);
}

// The smallest mean gets hue 180 and the largest 0. The square root spreads the values close to m:
// with m = 10 and menor = 2, v = 8 gives sqrt(0.25) = 0.5 and hue 135.
double TonoCeldaDanza(double v, double m, double menor, double mayor) {
    if (v <= m) {
        if (menor == m) return 90.0;
        return 90.0 + 90.0 * std::sqrt(std::fabs((v - m) / (menor - m)));
    }
    if (mayor == m) return 90.0;
    return 90.0 - 90.0 * std::sqrt(std::fabs((v - m) / (mayor - m)));
}

// Afterwards S holds means while K keeps its counts, so a second call, or TablaARejilla on the
// same table, would divide by K again.
void DibujarMapaDensidad(TCeldasDanza& c, int n, int izquierda, int arriba, int lado, Lienzo& lienzo) {
    double menor = 1e31, mayor = -1e31, cuenta = 0, suma = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const std::int32_t k = c.K(i, j);
            if (k == 0) continue;
            cuenta += k;
            // Added before S is overwritten, so m weighs each sample alike: sums 10 and 0 with
            // counts 1 and 3 give 2.5, not the 5 of averaging the cells.
            suma += c.S(i, j);
            c.S(i, j) = static_cast<std::int32_t>(Round(double(c.S(i, j)) / k));
            menor = std::min(menor, double(c.S(i, j)));
            mayor = std::max(mayor, double(c.S(i, j)));
        }
    const double m = cuenta != 0 ? suma / cuenta : 0.0;
    const double cw = double(lado) / n, ch = double(lado) / n;
    const TPluma pluma = lienzo.Pen;
    const TBrocha brocha = lienzo.Brush;
    lienzo.Pen.Ancho = 1;
    lienzo.Brush.Estilo = EstiloBrocha::Solida;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (c.K(i, j) == 0) continue;
            const TColor k = ColorDeDispositivo(ColorHsb(TonoCeldaDanza(c.S(i, j), m, menor, mayor), 1, 1));
            lienzo.Pen.Color = k;
            lienzo.Brush.Color = k;
            // Positions are rounded from the index, not by adding widths, so the error does not
            // build up: with lado = 300 and n = 64, column 63 starts at 295, where steps of 5
            // would reach 315.
            const int x = izquierda + R(cw * j);
            const int y = arriba + lado - R(ch * i);
            lienzo.Rectangle(x, y - R(ch - 1), x + R(cw) - 1, y);
        }
    lienzo.Pen = pluma;
    lienzo.Brush = brocha;
}

void TablaARejilla(TCeldasDanza& c, int n, TRejillaCompleja& rejilla) {
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // The factor 100 keeps two decimals of the mean in an integer: sum 10 over count 3
            // becomes 333.
            if (c.K(i, j) != 0)
                c.S(i, j) = static_cast<std::int32_t>(Round(double(c.S(i, j)) * 100.0 / c.K(i, j)));
            rejilla(i, j) = TComplejo{float(c.S(i, j)), 0.0f};
        }
}

void RejillaATabla(const TRejillaCompleja& rejilla, int n, TCeldasDanza& c) {
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // With K = 1 the value in S is its own mean, so DibujarMapaDensidad can draw the
            // table; cells no sample visited now count as visited too.
            c.K(i, j) = 1;
            c.S(i, j) = static_cast<std::int32_t>(Round(double(rejilla(i, j).Re) / 100.0));
        }
}

namespace {

// Calls f with the amplitude and the phase in degrees of each term. Negative ky are read from the
// end of the grid: with n = 64, ky = -3 is row 61. The term (0, 0) is the constant part, which
// would hide the others.
template <class F>
void RecorrerEspectro(const TRejillaCompleja& rejilla, const TLimitesDanza& l, F f) {
    for (int ky = -l.Ky; ky <= l.Ky; ++ky)
        for (int kx = 0; kx <= l.Kx; ++kx) {
            if (ky == 0 && kx == 0) continue;
            const TComplejo& v = rejilla(ky >= 0 ? ky : l.n + ky, kx);
            const double a = std::sqrt(double(v.Re) * v.Re + double(v.Im) * v.Im);
            const double fase = RadianesAGrados(ArcoTangenteCompleta(v.Im, v.Re));
            f(ky, kx, a, fase);
        }
}

}  // namespace

TListaPicos PicosDeRejilla(const TRejillaCompleja& rejilla, const TLimitesDanza& l) {
    TListaPicos picos{};
    RecorrerEspectro(rejilla, l, [&](int ky, int kx, double a, double f) { InsertarPico(picos, ky, kx, a, f); });
    return picos;
}

// Walks the spectrum twice: the largest amplitude must be known before any circle can be scaled.
void DibujarEspectroDanza(const TRejillaCompleja& rejilla, const TLimitesDanza& l, int izquierda, int y0,
                          int ancho, int alto2, Lienzo& lienzo) {
    double menor = 1e31, mayor = -1e31;
    TListaPicos picos{};
    RecorrerEspectro(rejilla, l, [&](int ky, int kx, double a, double f) {
        menor = std::min(menor, a);
        mayor = std::max(mayor, a);
        InsertarPico(picos, ky, kx, a, f);
    });
    // When Ky and Kx are both 0 the walk visits nothing and the bounds stay crossed.
    if (mayor < menor) mayor = menor + 1;
    // A caption row over the circles and a row of kx values under them; ky
    // values at the circles' right, the peak list beyond them.
    const TFuente fuente = lienzo.Font;
    lienzo.Font.Nombre = "Arial";
    lienzo.Font.Negrita = false;
    lienzo.Font.Escapamiento = 0;
    lienzo.Font.Color = 0;
    lienzo.Font.FijarSize(static_cast<int>(EscalarAPixeles(7)));
    const int th = lienzo.TextHeight("M");
    const int anchoKy = lienzo.TextWidth("-00") + th / 2;
    // The side of a term's square cell, the smaller of what width and height allow: 640 pixels for
    // 64 columns and 504 for 63 rows give min(10, 8) = 8.
    const double c = std::max(1.0, std::min(double(ancho - anchoKy) / (l.Kx + 1), double(alto2 - 2 * th) / (2 * l.Ky + 1)));
    const int yCentro = y0 + th + (alto2 - 2 * th) / 2;
    const std::string titulo = "Espectro del mapa: kx hacia la derecha, ky hacia arriba; radio: amplitud, color: fase";
    lienzo.TextOut(izquierda, y0, titulo);
    const int derecha = izquierda + R((l.Kx + 1) * c);
    for (int kx = 0; kx <= l.Kx; kx += 10) {
        const std::string t = std::to_string(kx);
        lienzo.TextOut(izquierda + R(kx * c + c / 2) - lienzo.TextWidth(t) / 2, yCentro + R((l.Ky + 0.5) * c) + 1, t);
    }
    for (int ky : {-l.Ky, -l.Ky / 2, 0, l.Ky / 2, l.Ky}) {
        const std::string t = std::to_string(ky);
        lienzo.TextOut(derecha + th / 4, yCentro - R(ky * c) - th / 2, t);
    }
    lienzo.Font = fuente;
    // The root makes a circle's area follow its amplitude: a quarter of the largest gets half the
    // radius.
    RecorrerEspectro(rejilla, l, [&](int ky, int kx, double a, double f) {
        const int x = izquierda + R(kx * c);
        // Rows -Ky..Ky centred between the caption and the kx values.
        const int y = yCentro - R(ky * c);
        // No sample in the grid leaves every amplitude 0: no circle then.
        const double rho = mayor > 0 ? std::sqrt(a / mayor) * 0.5 * c : 0.0;
        const TColor k = ColorDeDispositivo(ColorHsb(f, 1, 1));
        const int cx = R(x + c / 2), r = R(rho);
        DibujarElipseLlena(lienzo, cx, y, r, r, k, k, 1);
    });
    // The peak list to the right of the ky values, under its headings.
    lienzo.Font.Nombre = "Courier New";
    lienzo.Font.Negrita = false;
    lienzo.Font.Color = 0;
    lienzo.Font.FijarSize(static_cast<int>(EscalarAPixeles(7)));
    const int x = derecha + anchoKy;
    const int paso = R(1.2 * lienzo.TextHeight("M"));
    // The headings match the field widths of LineaPico, which line up because the font has a fixed
    // pitch.
    lienzo.TextOut(x, y0 + paso / 4, "   ky  kx amplitud    fase");
    for (int i = 1; i <= PicosDanza; ++i) lienzo.TextOut(x, y0 + i * paso + paso / 4, LineaPico(picos[i - 1]));
    lienzo.Font = fuente;
}

std::string TextoListadoFurDanza(const TTablaFourier2D& amplitudes) {
    // Rows past the table (ky + 33 > 40) hold nothing: 0 there.
    auto amplitud = [&](int ky, int kx) {
        return ky >= -MaxTerminosFourier2D && ky <= MaxTerminosFourier2D ? amplitudes(ky, kx) : 0.0;
    };
    auto real = [](double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%5.1E", v);
        return std::string(" ") + b;
    };
    std::string t = "\r\nSemiplano Y>0\r\n";
    char b[32];
    // Each ky prints two lines of 33 values, rows ky and ky + 33; from ky = 8 on the second passes
    // row 40 and is zeros.
    for (int ky = 0; ky <= 32; ++ky) {
        t += "\r\n\r\n";
        std::snprintf(b, sizeof b, "%5d", ky);
        t += b;
        for (int kx = 0; kx <= 32; ++kx) t += real(amplitud(ky, kx));
        t += "\r\n     ";
        for (int kx = 0; kx <= 32; ++kx) t += real(amplitud(ky + 33, kx));
        t += "\r\n";
    }
    t += "\r\n";
    // A working copy, since the search below clears each maximum it takes while the table must
    // stay intact.
    std::array<std::array<double, 33>, 33> a{};
    for (int ky = 0; ky <= 32; ++ky)
        for (int kx = 0; kx <= 32; ++kx) a[ky][kx] = amplitud(ky, kx);
    // Each pass takes the largest value left, (0, 0) included; on a tie the lowest ky, then the
    // lowest kx, wins. Once only zeros remain, the line for 0 0 repeats.
    for (int p = 0; p < 20; ++p) {
        int by = 0, bx = 0;
        for (int ky = 0; ky <= 32; ++ky)
            for (int kx = 0; kx <= 32; ++kx)
                if (a[ky][kx] > a[by][bx]) by = ky, bx = kx;
        std::snprintf(b, sizeof b, "%4d%4d", by, bx);
        t += b + real(a[by][bx]) + real(amplitud(by + 33, bx)) + "\r\n";
        a[by][bx] = 0;
    }
    return t;
}

// Only S is analysed, not the counts, so the listing depends on whether S holds sums or means at
// the time of the call.
void EscribirListadoFurDanza(const TCeldasDanza& c, int n) {
    TTablaFourier2D amplitudes, fases;
    AnalizarArmonicosDeCartas(c.S, amplitudes, fases, n - 1, n - 1, 32, 32);
    if (!EscribirArchivoSeguro("dance.fur", TextoListadoFurDanza(amplitudes)))
        throw std::runtime_error("No se pudo escribir \"dance.fur\"");
}

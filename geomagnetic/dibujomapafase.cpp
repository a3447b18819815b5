// Drawing of a computed phase map: texts, scales, cells, marginal profiles and
// the lower quarter (harmonic table, 2-D spectrum, per-column fits).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <initializer_list>
#include <string_view>

#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/letrapagina.h"
#include "foundations/utilidades.h"
#include "geomagnetic/mapafase.h"
#include "geomagnetic/redondeo.h"
#include "platform/archivos.h"
#include "platform/lienzo.h"
#include "platform/texto1252.h"
#include "signal/informes2d.h"
#include "signal/rejilla.h"

namespace {

template <class... A>
std::string Formato(const char* f, A... v) {
    char b[256];
    std::snprintf(b, sizeof b, f, v...);
    return b;
}

bool Falta(double v) { return v >= 999998; }

TColor Tono(double tono, double s = 1, double b = 1) { return ColorDeDispositivo(ColorHsb(tono, s, b)); }

void Pluma(Lienzo& l, TColor c, int decimas) {
    l.Pen.Color = c;
    l.Pen.Ancho = decimas > 0 ? std::max(1, DecimasMmAPixeles(decimas)) : 1;
    l.Pen.Estilo = EstiloPluma::Solida;
}

void Linea(Lienzo& l, int x1, int y1, int x2, int y2) {
    l.MoveTo(x1, y1);
    l.LineTo(x2, y2);
}

// The scale line colours: light, grey, dark.
TColor Claro() { return Tono(60, 0.75, 1); }
TColor Gris() { return Tono(0, 0, 0.75); }
TColor Oscuro() { return Tono(0, 0, 0.55); }

void Marco(Lienzo& l, int x1, int y1, int x2, int y2) {
    const int d = DecimasMmAPixeles(4);
    Pluma(l, Tono(0, 0, 0.8), 2);
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = ColorDeFondo(ColorHsb(0, 0, 0.95));  // white on black-and-white devices
    l.Rectangle(x1 - d, y1 - d, x2 + d, y2 + d);
    l.Brush.Estilo = EstiloBrocha::Clara;
}

double Tamizar(double v, double lo, double hi) { return hi > lo ? (v - lo) / (hi - lo) : 0.5; }

// Values equal up to rounding: a flat range, not noise to stretch over the whole scale.
bool RangoPlano(double lo, double hi) { return hi - lo <= 1e-9 * std::max(1.0, std::fabs(hi)); }

}  // namespace

std::array<std::uint8_t, 8> PatronGris(double oscuro) {
    // An ordered 4 x 4 dither: 0 to 16 of every 16 dots set, evenly spread.
    static constexpr int orden[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const int puntos = int(std::lround(16 * std::clamp(oscuro, 0.0, 1.0)));
    std::array<std::uint8_t, 8> filas{};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (orden[y % 4][x % 4] < puntos) filas[std::size_t(y)] = std::uint8_t(filas[std::size_t(y)] | (0x80u >> x));
    return filas;
}

namespace {

// A cell's fill of hue `tono` on a scale whose far end is `tonoFinal`. A black-and-white device
// turns every hue to black: there the cell gets a dot density instead, dark at hue 0 (the high
// values) and white at the scale's far end, and no outline.
void LlenarCelda(Lienzo& l, double tono, double tonoFinal) {
    if (DispositivoEnColor()) {
        const TColor c = Tono(tono);
        Pluma(l, c, 0);
        l.Brush.Estilo = EstiloBrocha::Solida;
        l.Brush.Color = c;
        return;
    }
    l.Pen.Estilo = EstiloPluma::Clara;
    l.Brush.Estilo = EstiloBrocha::Patron;
    l.Brush.Color = 0;
    l.Brush.Patron = PatronGris(1 - std::fmod(std::max(tono, 0.0), 360.0) / tonoFinal);
}

// Hue of a cell of value v (marginals by their own ranges).
double TonoCelda(const TMapaFase& m, int i, int j, double v) {
    switch (m.ClaseValor) {
    case 'F': case 'W': case 'f': case 'w': return v;
    default: break;
    }
    const double med = m.MediaValor;
    auto raiz = [](double x) { return std::sqrt(std::clamp(x, 0.0, 1.0)); };
    auto lineal = [](double x) { return std::clamp(x, 0.0, 1.0); };
    auto parte = [](double num, double den) { return den > 0 ? num / den : 0.0; };
    // A margin whose means are all equal takes the mean's hue, not the end of the scale that
    // rounding pushes it to.
    if (j == m.NY) {
        if (RangoPlano(m.MinMediaX, m.MaxMediaX)) return 60;
        return v >= med ? 60 - 60 * lineal(parte(v - med, m.MaxMediaX - med))
                        : 60 + 120 * lineal(parte(med - v, med - m.MinMediaX));
    }
    if (i == m.NX) {
        if (RangoPlano(m.MinMediaY, m.MaxMediaY)) return 60;
        return v >= med ? 60 - 60 * lineal(parte(v - med, m.MaxMediaY - med))
                        : 60 + 120 * lineal(parte(med - v, med - m.MinMediaY));
    }
    return v >= med ? 60 - 60 * raiz(parte(v - med, m.MaxValor - med))
                    : 60 + 120 * raiz(parte(med - v, med - m.MinValor));
}

struct TGeometria {
    int X0, Y0, Wm, Hm, yB, primera;
    int NX, NY;
    int ColIzq(int i) const { return X0 + Redondo(double(i) * Wm / (NX + 1)); }
    int ColDer(int i) const { return X0 + Redondo(double(i + 1) * Wm / (NX + 1)) - 1; }
    int FilaArriba(int j) const { return Y0 + Redondo(double(NY - j) * Hm / (NY + 1)) + 1; }
    int FilaAbajo(int j) const { return Y0 + Redondo(double(NY - j + 1) * Hm / (NY + 1)); }
};

void EscalaHorizontal(Lienzo& l, const TGeometria& g, int h) {
    const int N = Redondo(double(g.NX) / (g.NX + 1) * g.Wm);
    for (int i = 0; i <= 36; ++i) {
        const int x = g.X0 + Redondo(double(N) * i / 36);
        if (i % 9 == 0) Pluma(l, Oscuro(), 3);
        else if (i % 3 == 0) Pluma(l, Gris(), 2);
        else Pluma(l, Claro(), 2);
        const int arriba = g.Y0 - 2 * h / 5;
        Linea(l, x, arriba, x, g.yB + 2 * h / 5);
        if (i % 3 == 0) {
            const std::string t = std::to_string(i * 10);
            l.TextOut(x - l.TextWidth(t) / 2, arriba - 7 * h / 5, t);
        }
    }
}

void EscalaVertical(Lienzo& l, const TMapaFase& m, const TGeometria& g, int h) {
    const int x1 = g.X0 - 2 * h / 5, x2 = g.X0 + g.Wm + 2 * h / 5;
    auto rotulo = [&](int y, const std::string& t) { l.TextOut(x2 + 3 * h / 5, y - h / 2, t); };
    if (m.ModoY == 't') {
        for (int k = 0; k <= 20; ++k) {
            const int y = g.Y0 + Redondo(double(g.Hm) * (g.NY + 1 - 5 * k) / (g.NY + 1));
            if (y > g.yB) continue;
            Pluma(l, k % 2 == 0 ? Oscuro() : Gris(), k % 2 == 0 ? 3 : 2);
            Linea(l, x1, y, x2, y);
            rotulo(y, std::to_string(1900 + 5 * k));
        }
    } else if (m.ModoY == 'L' || m.ModoY == 'R') {
        const double inicio = m.ModoY == 'L' ? m.LimiteL : 0, rango = m.ModoY == 'L' ? 90 : 250,
                     paso = m.ModoY == 'L' ? 5 : 10;
        const int lineas = int(rango / paso);
        // Every line labelled in degrees, every other in sunspots; fewer where a short map would
        // print the labels over one another.
        int cada = m.ModoY == 'L' ? 1 : 2;
        while (cada < lineas && double(g.Hm) * (g.NY - 1) / (g.NY + 1) * cada * paso / rango < h + 1) cada *= 2;
        for (int k = 0; k <= lineas; ++k) {
            const double v = inicio + k * paso;
            const int y = g.Y0 + g.Hm -
                          Redondo(double(g.NY - 1) / (g.NY + 1) * g.Hm * (v - inicio) / rango +
                                  double(g.Hm) / (g.NY + 1) / 2);
            Pluma(l, k % 2 == 0 ? Gris() : Claro(), k % 9 == 0 ? 3 : 2);
            Linea(l, x1, y, x2, y);
            if (k % cada == 0) rotulo(y, Formato("%.0f", v));
        }
    } else {
        // The degrees run over the data rows only, as the horizontal scale runs over the data columns:
        // the marginal row of column means on top is no angle.
        const int N = Redondo(double(g.NY) / (g.NY + 1) * g.Hm);
        for (int i = 0; i <= 36; ++i) {
            const int y = g.Y0 + g.Hm - Redondo(double(N) * i / 36);
            if (y > g.yB) continue;
            if (i % 9 == 0) Pluma(l, Oscuro(), 3);
            else if (i % 3 == 0) Pluma(l, Gris(), 2);
            else Pluma(l, Claro(), 2);
            Linea(l, x1, y, x2, y);
            if (i % 3 == 0) rotulo(y, std::to_string(i * 10));
        }
    }
}

void Extremos(const std::vector<double>& v, double& lo, double& hi) {
    lo = 1e31, hi = -1e31;
    for (double x : v)
        if (!Falta(x)) lo = std::min(lo, x), hi = std::max(hi, x);
}

// The table of the column profile at the right edge, headed by what it holds, its lines closer
// together where the box is short and, when even so they do not all fit above `abajo`, the count
// of those left out on the last line; returns its width.
int TablaArmonicos(Lienzo& l, const TMapaFase& m, const std::vector<double>& perfil, int derecha, int arriba,
                   int abajo, int h) {
    std::string nota;
    const auto terminos = ArmonicosPerfil(perfil, m.NX, &nota);
    // Named first: clang 14 crashes on this literal inside a braced list.
    const std::string columnas = "     k ampl.  fase°"_cp;
    std::vector<std::string> lineas = {"perfil de columnas", columnas};
    // Which fit the table holds, when columns are missing.
    if (!nota.empty()) lineas.push_back(nota);
    const std::size_t cabecera = lineas.size();
    for (const TTerminoPerfil& t : terminos) lineas.push_back(Formato("    %2d %5.2f %6.1f", t.K, t.Amplitud, t.Fase));
    const int n = int(lineas.size());
    const int paso = std::clamp((abajo - arriba) / std::max(1, n), h, 4 * h / 3);
    const int caben = std::max(0, (abajo - arriba) / paso);
    if (caben < n && caben > int(cabecera)) {
        const int fuera = n - caben + 1;
        lineas.resize(std::size_t(caben - 1));
        lineas.push_back("(+" + std::to_string(fuera) + " términos)"_cp);
    } else if (caben < n) {
        lineas.resize(std::size_t(caben));
    }
    // The room it takes as on the 1000-pixel page, grown: in a larger page's
    // own hinted letters the table ran wider and the plots beside it lost
    // the room their keys take.
    int ancho = 0;
    for (const std::string& t : lineas) ancho = std::max(ancho, AnchoComoEnPaginaDeMil(l, t));
    int y = arriba;
    for (const std::string& t : lineas) {
        l.TextOut(derecha - l.TextWidth(t), y, t);
        y += paso;
    }
    return ancho;
}

// A key under a panel: the lowest value, the hues of the scale up to `tonoFinal` (hue 0 the highest
// value, as the panel paints them) and the highest value, centred in the width.
// Its bar and gaps are the 1000-pixel page's, grown: measured in the larger page's own hinted
// letters the bar ran longer than the scale and pushed the highest value 20 pixels right.
void ClavePanel(Lienzo& l, int x, int ancho, int y, double lo, double hi, double tonoFinal) {
    const std::string izq = Formato("%.3g", lo), der = Formato("%.3g", hi);
    const int blanco = AnchoComoEnPaginaDeMil(l, " "), h = l.TextHeight("M"), eme = AnchoComoEnPaginaDeMil(l, "M");
    const int anchoIzq = AnchoComoEnPaginaDeMil(l, izq), anchoDer = AnchoComoEnPaginaDeMil(l, der);
    const int barra = std::min(8 * eme, ancho - AnchoComoEnPaginaDeMil(l, izq + der) - 2 * blanco);
    if (barra < 2 * eme) return;
    int xb = x + (ancho - (anchoIzq + blanco + barra + blanco + anchoDer)) / 2;
    l.TextOut(xb, y, izq);
    xb += anchoIzq + blanco;
    const int pasos = 24;
    for (int q = 0; q < pasos; ++q) {
        LlenarCelda(l, tonoFinal * (1 - (q + 0.5) / pasos), tonoFinal);
        l.FillRect({xb + barra * q / pasos, y + h / 5, xb + barra * (q + 1) / pasos, y + 4 * h / 5});
    }
    l.Brush.Estilo = EstiloBrocha::Clara;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.TextOut(xb + barra + blanco, y, der);
}

// A title centred over a panel, shortened to the first of its forms that fits.
// The form is the one that fits `anchoMil`, the panel's width on the
// 1000-pixel page, in that page's letters: a larger page, whose panel and
// letters round otherwise, writes the same caption grown.
void TituloPanel(Lienzo& l, int x, int ancho, int anchoMil, int y, std::initializer_list<const char*> formas) {
    for (const char* f : formas) {
        const std::string t = f;
        if (AnchoEnPaginaDeMil(l, t) <= anchoMil) {
            l.TextOut(x + (ancho - l.TextWidth(t)) / 2, y, t);
            return;
        }
    }
}

// The 2-D spectrum (left) and the map filtered to its low harmonics (right), each with its title
// above and the key of its colours below.
void PanelEspectro(TMapaFase& m, Lienzo& l, int x, int ancho, int arriba, int alto) {
    const int hTexto = l.TextHeight("M");
    const int yTitulo = arriba, yClave = arriba + alto - hTexto;
    arriba += hTexto + hTexto / 4;
    alto -= 2 * hTexto + hTexto / 2;
    if (ancho < 8 || alto < 8) return;
    TRejillaCompleja r;
    EspectroDelMapa(m, r);
    const int N = 128;
    auto valor = [&](int kx, int ky) {
        const TComplejo& c = r((ky + N) % N, (kx + N) % N);
        return std::sqrt(std::hypot(double(c.Re), double(c.Im)));
    };
    double lo = 1e31, hi = -1e31;
    for (int ky = 0; ky <= 20; ++ky)
        for (int kx = -20; kx <= 20; ++kx) {
            if (TerminoExcluido(m.ParteAngulos, kx, ky)) continue;
            const double v = valor(kx, ky);
            lo = std::min(lo, v), hi = std::max(hi, v);
        }
    // Its columns are the 1000-pixel page's whole pixels, grown: taken whole on the larger page the
    // panel ran 41 pixels wider than the scale at 1200 pixels, and its key 20 pixels right.
    const int x0 = x + ancho / 3, w = ancho / 3;
    const double f = EscalaSobrePaginaDeMil();
    const int cwMil = std::max(2, static_cast<int>(std::lround(ancho / f)) / 3 / 41);
    const double cw = cwMil * f;
    const int ch = std::max(2, alto / 21);
    auto columna = [&](int k) { return x0 + Redondo(k * cw); };
    l.Brush.Estilo = EstiloBrocha::Solida;
    for (int ky = 0; ky <= 20; ++ky)
        for (int kx = -20; kx <= 20; ++kx) {
            if (TerminoExcluido(m.ParteAngulos, kx, ky)) continue;
            LlenarCelda(l, 180 * (1 - Tamizar(valor(kx, ky), lo, hi)), 180);
            const int cy = arriba + (20 - ky) * ch;
            l.FillRect({columna(kx + 20), cy, columna(kx + 21), cy + ch});
        }
    Pluma(l, Gris(), 0);
    for (int k = 0; k <= 40; k += 5) Linea(l, columna(k), arriba, columna(k), arriba + 21 * ch);
    for (int k = 1; k <= 21; k += 5) Linea(l, x0, arriba + (21 - k) * ch, columna(41), arriba + (21 - k) * ch);
    // The caption is chosen for the panel's width on the 1000-pixel page.
    const int anchoMil = 41 * cwMil, anchoPanel = columna(41) - x0;
    TituloPanel(l, x0, anchoPanel, anchoMil, yTitulo,
                {"espectro 2-D: kx -20..20, ky 0..20", "espectro kx -20..20, ky 0..20", "espectro 2-D"});
    if (lo <= hi) ClavePanel(l, x0, anchoPanel, yClave, lo, hi, 180);

    const std::string titulo = " " + m.Codigo + " " + m.ParteComponente + " " + m.ParteAngulos;
    // The code comes from the map's name: the table stays in the working folder.
    std::string archivo = NombreSeguro(m.Codigo + "2x2.fur");
    if (archivo.empty()) archivo = "2x2.fur";
    FiltrarEspectro2D(r, N, N, 5, 5, false, archivo, titulo);
    TransformarFourier2D(r, N, N, -1);
    double flo = 1e31, fhi = -1e31;
    for (int b = 0; b < N; ++b)
        for (int a = 0; a < N; ++a) flo = std::min(flo, double(r(b, a).Re)), fhi = std::max(fhi, double(r(b, a).Re));
    const int x1 = x + 2 * ancho / 3;
    const double lado = std::min(double(w), double(alto)) / N;
    for (int b = 0; b < N; ++b)
        for (int a = 0; a < N; ++a) {
            LlenarCelda(l, 240 * (1 - Tamizar(r(b, a).Re, flo, fhi)), 240);
            const int cx = x1 + Redondo(a * lado), cy = arriba + Redondo((N - 1 - b) * lado);
            l.FillRect({cx, cy, x1 + Redondo((a + 1) * lado), arriba + Redondo((N - b) * lado)});
        }
    Pluma(l, Gris(), 0);
    for (int k = 0; k <= N; k += 16) {
        Linea(l, x1 + Redondo(k * lado), arriba, x1 + Redondo(k * lado), arriba + Redondo(N * lado));
        Linea(l, x1, arriba + Redondo(k * lado), x1 + Redondo(N * lado), arriba + Redondo(k * lado));
    }
    l.Brush.Estilo = EstiloBrocha::Clara;
    const int anchoFiltrado = std::max(Redondo(N * lado), ancho - 2 * ancho / 3);
    TituloPanel(l, x1, anchoFiltrado, PixelesEnPaginaDeMil(anchoFiltrado), yTitulo, {"mapa filtrado: |kx|, |ky| <= 5", "filtrado |k| <= 5", "filtrado"});
    if (flo <= fhi) ClavePanel(l, x1, anchoFiltrado, yClave, flo, fhi, 240);
}

}  // namespace

std::string EtiquetaEstacion(const std::string& codigo) {
    double latitud = 0, longitud = 0;
    // A series that is no observatory of the list (sunspot numbers, an index) has no place to show: the
    // fallback position would read as its own.
    if (!LeerPosicionObservatorio(codigo, latitud, longitud))
        return "Serie  "_cp + codigo + "  (no es un observatorio de gmostat.txt: sin posición)"_cp;
    return "Estación  "_cp + codigo + Formato("  %8.3f Lat %8.3f Long ", latitud, longitud);
}

namespace {

// Least squares of a0 + sum (a_k cos k x + b_k sin k x), k = 1..K, over the
// present columns; false when the normal equations are singular.
bool AjustePerfil(const std::vector<double>& perfil, int nx, int K, std::vector<TTerminoPerfil>& t) {
    const int n = 2 * K + 1;
    std::vector<std::vector<double>> A(std::size_t(n), std::vector<double>(std::size_t(n) + 1, 0.0));
    std::vector<double> f(static_cast<std::size_t>(n));
    for (int i = 0; i < nx && i < int(perfil.size()); ++i) {
        const double v = perfil[std::size_t(i)];
        if (Falta(v)) continue;
        const double x = (i + 0.5) * 2 * std::numbers::pi / nx;
        f[0] = 1;
        for (int k = 1; k <= K; ++k) {
            f[std::size_t(2 * k - 1)] = std::cos(k * x);
            f[std::size_t(2 * k)] = std::sin(k * x);
        }
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) A[std::size_t(r)][std::size_t(c)] += f[std::size_t(r)] * f[std::size_t(c)];
            A[std::size_t(r)][std::size_t(n)] += f[std::size_t(r)] * v;
        }
    }
    // Gaussian elimination with partial pivoting; a pivot far below the
    // diagonal's scale means the present columns do not determine the terms.
    double escala = 0;
    for (int r = 0; r < n; ++r) escala = std::max(escala, std::fabs(A[std::size_t(r)][std::size_t(r)]));
    for (int c = 0; c < n; ++c) {
        int p = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(A[std::size_t(r)][std::size_t(c)]) > std::fabs(A[std::size_t(p)][std::size_t(c)])) p = r;
        if (!(std::fabs(A[std::size_t(p)][std::size_t(c)]) > 1e-6 * escala)) return false;
        std::swap(A[std::size_t(p)], A[std::size_t(c)]);
        for (int r = 0; r < n; ++r) {
            if (r == c) continue;
            const double g = A[std::size_t(r)][std::size_t(c)] / A[std::size_t(c)][std::size_t(c)];
            for (int q = c; q <= n; ++q) A[std::size_t(r)][std::size_t(q)] -= g * A[std::size_t(c)][std::size_t(q)];
        }
    }
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) x[std::size_t(r)] = A[std::size_t(r)][std::size_t(n)] / A[std::size_t(r)][std::size_t(r)];
    t.clear();
    for (int k = 0; k <= K; ++k) {
        TTerminoPerfil p;
        p.K = k;
        const double a = k == 0 ? x[0] : x[std::size_t(2 * k - 1)], b = k == 0 ? 0.0 : x[std::size_t(2 * k)];
        p.Amplitud = std::hypot(a, b);
        p.Fase = std::atan2(b, a) * 180 / std::numbers::pi;
        if (p.Fase < 0) p.Fase += 360;
        t.push_back(p);
    }
    return true;
}

}  // namespace

std::vector<TTerminoPerfil> ArmonicosPerfil(const std::vector<double>& perfil, int nx, std::string* nota) {
    std::vector<TTerminoPerfil> t;
    if (nota) nota->clear();
    if (nx < 1) return t;
    int presentes = 0;
    for (int i = 0; i < nx && i < int(perfil.size()); ++i)
        if (!Falta(perfil[std::size_t(i)])) ++presentes;
    if (presentes < nx) {
        const std::string cuenta = std::to_string(presentes) + " de " + std::to_string(nx) + " columnas";
        // Below the Nyquist term: with columns missing its cosine alone cannot be told apart.
        for (int K = std::min({12, (nx - 1) / 2, (presentes - 1) / 2}); K >= 0 && presentes > 0; --K)
            if (AjustePerfil(perfil, nx, K, t)) {
                if (nota) *nota = "ajuste MC: " + cuenta;
                return t;
            }
        t.clear();
        if (nota) *nota = "sin armónicos: "_cp + cuenta;
        return t;
    }
    for (int k = 0; k <= std::min(nx / 2, 12); ++k) {
        double C = 0, S = 0;
        for (int i = 0; i < nx && i < int(perfil.size()); ++i) {
            const double v = perfil[std::size_t(i)];
            if (Falta(v)) continue;  // a column without data adds nothing, not its marker
            const double a = k * (i + 0.5) * 2 * std::numbers::pi / nx;
            C += v * std::cos(a);
            S += v * std::sin(a);
        }
        TTerminoPerfil p;
        p.K = k;
        p.Amplitud = std::hypot(C, S) / nx * (k > 0 ? 2 : 1);
        p.Fase = std::atan2(S, C) * 180 / std::numbers::pi;
        if (p.Fase < 0) p.Fase += 360;
        t.push_back(p);
    }
    return t;
}

bool TerminoExcluido(const std::string& parteAngulos, int kx, int ky) {
    std::string excluidos = " 0/0 ";
    if (parteAngulos.rfind("@ev", 0) == 0) excluidos += "-13/8 ";
    if (parteAngulos.rfind("@ej", 0) == 0) excluidos += "-1/11 -1/12 -1/13 ";
    return excluidos.find(" " + std::to_string(kx) + "/" + std::to_string(ky) + " ") != std::string::npos;
}

void EspectroDelMapa(const TMapaFase& m, TRejillaCompleja& r) {
    ReservarRejillaCompleja(r);
    const TRejillaFase& g = const_cast<TMapaFase&>(m).RejillaDe(m.Armonico);
    for (int b = 0; b < 128; ++b)
        for (int a = 0; a < 128; ++a) {
            const TCeldaFase& c = g(a * m.NX / 128, b * m.NY / 128);
            r(b, a) = TComplejo{float(c.Cuenta != 0 ? c.Coseno : 0.0), 0.0f};
        }
    TransformarFourier2D(r, 128, 128, 1);
}

namespace {

// The name of an angle axis with its unit. The sunspot sources bin their circular angles
// multiplied by the harmonic; the day records bin them as they are.
std::string NombreEjeFase(const TMapaFase& m, char letra, bool ejeX) {
    const bool porArmonico = (m.Codigo == "SSN" || m.Codigo == "WOL" || m.Codigo == "SSG") && m.Armonico != 1;
    const std::string factor = porArmonico ? " x " + std::to_string(m.Armonico) : "";
    switch (letra) {
    case 'h': return "longitud de Mercurio" + factor + " (°)"_cp;
    case 'v': return "longitud de Venus" + factor + " (°)"_cp;
    case 'm': return "longitud de Marte" + factor + " (°)"_cp;
    case 'j': return "longitud de Júpiter"_cp + factor + " (°)"_cp;
    case 's': return "longitud de Saturno" + factor + " (°)"_cp;
    case 'l': return "longitud de la Luna" + factor + " (°)"_cp;
    case 't': return ejeX ? "años desde 1900"_cp : "año"_cp;
    case 'T': return "giro desde la fecha de la carta" + factor + " (°)"_cp;
    case 'R': case 'r': return "número de manchas"_cp;
    case 'L': return "latitud (°)"_cp;
    default: return ejeX ? "longitud del Sol" + factor + " (°)"_cp : "años desde 1900"_cp;
    }
}

// What the cells' colours stand for, with its unit.
std::string NombreValorFase(const TMapaFase& m) {
    if (m.Codigo == "SSG") {
        switch (m.ClaseValor) {
        case 'L': return "deriva en latitud x 60";
        case 'R': return "deriva en longitud de Carrington x 60";
        case 'M': return "meridiano central";
        default: return "valor";
        }
    }
    if (m.Componente == 'R') return "número de manchas"_cp;
    const std::string componente(1, char(std::toupper(static_cast<unsigned char>(m.Componente))));
    const std::string cambio = m.Derivada ? "cambio diario de " : "";
    switch (m.ClaseValor) {
    case 'F': case 'W': case 'f': case 'w': return "fase de " + componente + " (°)"_cp;
    case 'C': case 'c': return cambio + componente + " coseno (nT)";
    case 'S': case 's': return cambio + componente + " seno (nT)";
    default: return cambio + componente + " amplitud (nT)";
    }
}

bool EsFase(const TMapaFase& m) { return std::string_view("FWfw").find(m.ClaseValor) != std::string_view::npos; }

// The key of the cells' colours on one line from (x, y): the value's name, the lowest value, a bar of
// the hues from the lowest to the highest value (yellow at the mean), the highest value. Returns its
// width; draws only when `dibujar`. No key for a map without cells.
// The bar and the blanks round it take their room as on the 1000-pixel page, grown: in a larger page's
// own hinted letters they ran wider and the key's first words stood left of the scaled place.
int ClaveColoresMapaFase(Lienzo& l, const TMapaFase& m, int x, int y, bool dibujar) {
    const bool fase = EsFase(m);
    if (!fase && !(m.MinValor <= m.MaxValor)) return 0;
    const double lo = fase ? 0 : m.MinValor, hi = fase ? 360 : m.MaxValor;
    const std::string nombre = NombreValorFase(m) + ": ";
    const std::string izq = fase ? "0°"_cp : Formato("%.2f", lo), der = fase ? "360°"_cp : Formato("%.2f", hi);
    const int h = l.TextHeight("M"), blanco = AnchoComoEnPaginaDeMil(l, " "),
              barra = 12 * AnchoComoEnPaginaDeMil(l, "M");
    const int ancho = l.TextWidth(nombre + izq) + blanco + barra + blanco + l.TextWidth(der);
    if (!dibujar) return ancho;
    l.TextOut(x, y, nombre + izq);
    int xb = x + l.TextWidth(nombre + izq) + blanco;
    const int pasos = 36;
    for (int q = 0; q < pasos; ++q) {
        const double v = lo + (hi - lo) * (q + 0.5) / pasos;
        LlenarCelda(l, fase ? v : TonoCelda(m, 0, 0, v), fase ? 360 : 180);
        l.FillRect({xb + barra * q / pasos, y + h / 5, xb + barra * (q + 1) / pasos, y + 4 * h / 5});
    }
    l.Brush.Estilo = EstiloBrocha::Clara;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.TextOut(xb + barra + blanco, y, der);
    return ancho;
}

// The same key's width on the 1000-pixel page, in its letters: where the key fits is settled there.
int AnchoClaveColoresEnPaginaDeMil(Lienzo& l, const TMapaFase& m) {
    const bool fase = EsFase(m);
    if (!fase && !(m.MinValor <= m.MaxValor)) return 0;
    const double lo = fase ? 0 : m.MinValor, hi = fase ? 360 : m.MaxValor;
    const std::string izq = fase ? "0°"_cp : Formato("%.2f", lo), der = fase ? "360°"_cp : Formato("%.2f", hi);
    return AnchoEnPaginaDeMil(l, NombreValorFase(m) + ": " + izq) + 2 * AnchoEnPaginaDeMil(l, " ") +
           12 * AnchoEnPaginaDeMil(l, "M") + AnchoEnPaginaDeMil(l, der);
}

// The first row a time map shows: the first with data (records of a few years on rows of a century).
int PrimeraFilaMapaFase(const TMapaFase& m) {
    return m.ModoY == 't' && m.Extension.FilaMin < m.NY ? m.Extension.FilaMin : 0;
}

}  // namespace

std::string NotaMargenesMapaFase(const TMapaFase& m) {
    // The margins are coloured on their own ranges, not on the key of the cells: each line says which.
    if (EsFase(m)) return "arriba: media por columna; derecha: media por fila";
    auto rango = [](double lo, double hi) {
        if (!(lo <= hi)) return std::string();
        if (RangoPlano(lo, hi)) return Formato(", todas %.2f", lo);
        return Formato(", colores de %.2f a %.2f", lo, hi);
    };
    return "arriba: media por columna" + rango(m.MinMediaX, m.MaxMediaX) + "; derecha: media por fila" +
           rango(m.MinMediaY, m.MaxMediaY);
}

std::string ClaveEjeMapaFase(const TMapaFase& m) {
    // Only the axis lines the header has are keyed.
    const bool lineaX = !m.TextoNX.empty(), lineaY = !m.TextoNY.empty();
    if (!lineaX && !lineaY) return "";
    auto modo = [](char c) -> std::string {
        if (c == 'L') return "lineal";
        if (c == 'R') return "por manchas";
        if (c == 't') return "por años"_cp;
        return "circular";
    };
    std::string modos;
    if (!lineaY || !lineaX) modos = modo(lineaX ? m.ModoX : m.ModoY);
    else modos = m.ModoX == m.ModoY ? modo(m.ModoX) : modo(m.ModoX) + " y " + modo(m.ModoY);
    std::string cuentas = lineaX ? "NX columnas" : "";
    if (lineaY) {
        // A year map's NY counts the grid's rows, a year each from 1900; which of them are drawn
        // is said on the line about the rows.
        cuentas += std::string(lineaX ? ", " : "") + (m.ModoY == 't' ? "NY años"_cp : "NY filas");
    }
    return "(letra y modo " + std::string(lineaX && lineaY ? "de cada eje" : "del eje") + ": " + modos + "; " +
           cuentas + "; spill: casillas por valor)";
}

std::string ClaveRangosMapaFase(const TMapaFase& m) {
    if (m.TextoValores.empty() && m.TextoMediasX.empty() && m.TextoMediasY.empty()) return "";
    return "(abajo, rangos: mín., media de todos los valores, máx.; X: medias de arriba; Y: de la derecha)"_cp;
}

std::string ClaveAjustesMapaFase(const TMapaFase& m) {
    if (!m.AjusteValidas.Hecho && !m.AjusteConDatos.Hecho) return "";
    return "(a, b, r, n: fila = a x manchas + b, correlación, filas; 1.ª llenas en 2/3, 2.ª todas)"_cp;
}

std::string NotaFilasVaciasMapaFase(const TMapaFase& m) {
    const TRejillaFase& rej = const_cast<TMapaFase&>(m).RejillaDe(m.Armonico);
    const int primera = PrimeraFilaMapaFase(m);
    int vacias = 0;
    for (int j = primera; j < m.NY; ++j) {
        bool alguna = false;
        for (int i = 0; i < m.NX && !alguna; ++i) alguna = rej(i, j).Cuenta != 0;
        vacias += !alguna;
    }
    const std::string blanco =
        vacias == 0 ? "" : "en blanco: sin datos (" + std::to_string(vacias) + " de " + std::to_string(m.NY - primera) + " filas)";
    // A year map drawn from its first row with data shows fewer rows than the grid's NY.
    if (primera == 0) return blanco;
    const std::string filas = "filas: años desde 1900, dibujadas las "_cp + std::to_string(m.NY - primera) + " de " +
                              std::to_string(1900 + primera) + " a " + std::to_string(1900 + m.NY - 1);
    return blanco.empty() ? filas : filas + "; " + blanco;
}

namespace {

// The station line and the lines of the map's set-up, from the box's top down: component, axes, the ranges
// with their fits (a fit that would run past the box gets a line of its own), the source, what the
// reading left out, the axis names and the colour key. Returns the number of lines.
int CabeceraMapaFase(Lienzo& l, const TMapaFase& m, int X, int Y, int W, int& h) {
    l.Font.Nombre = "Courier New";
    l.Font.FijarSize(int(EscalarAPixeles(9)));
    l.Font.Negrita = false;
    l.Font.Color = ColorDeDispositivo(0);
    l.Fondo = ModoFondo::Transparente;
    l.Brush.Estilo = EstiloBrocha::Clara;
    // The line step, which lays out the whole map below the lines too, is the 1000-pixel page's,
    // grown: the larger page's own hinted letters run lower than the scale, and twelve lines of them
    // set the map 17 pixels high on the 1461-pixel screen page.
    h = std::max(1, AltoComoEnPaginaDeMil(l, "M"));
    std::vector<std::string> lineas{EtiquetaEstacion(m.Codigo)};
    // Where a line fits (a key beside its figures or on lines of its own, broken after its clauses
    // where it is wider than the box; a fit or a note on one line or two) is settled in the letters of
    // the 1000-pixel page, so that a larger page breaks its lines as that page does.
    const int anchoEnMil = PixelesEnPaginaDeMil(W);
    auto cabe = [&](const std::string& t) { return AnchoEnPaginaDeMil(l, t) <= anchoEnMil; };
    auto partir = [&](const std::string& t) {
        const std::size_t ajuste = t.find("       a=");
        if (ajuste == std::string::npos || cabe(t)) {
            lineas.push_back(t);
            return;
        }
        lineas.push_back(t.substr(0, ajuste));
        lineas.push_back("  " + Recortar(t.substr(ajuste)));
    };
    auto conClave = [&](const std::string& t, const std::string& clave) {
        if (clave.empty()) {
            lineas.push_back(t);
            return;
        }
        if (!t.empty() && cabe(t + "   " + clave)) {
            lineas.push_back(t + "   " + clave);
            return;
        }
        if (!t.empty()) lineas.push_back(t);
        std::string resto = clave;
        while (!cabe("  " + resto)) {
            std::size_t corte = std::string::npos;
            for (std::size_t p = resto.find("; "); p != std::string::npos; p = resto.find("; ", p + 1)) {
                if (!cabe("  " + resto.substr(0, p + 1))) break;
                corte = p;
            }
            std::size_t salto = 2;
            if (corte == std::string::npos) {  // a clause wider than the box breaks between words
                for (std::size_t p = resto.find(' '); p != std::string::npos; p = resto.find(' ', p + 1)) {
                    if (!cabe("  " + resto.substr(0, p))) break;
                    corte = p;
                }
                if (corte == std::string::npos) break;
                salto = 1;
            }
            lineas.push_back("  " + resto.substr(0, corte + (salto == 2 ? 1 : 0)));
            resto = resto.substr(corte + salto);
        }
        lineas.push_back("  " + resto);
    };
    lineas.push_back(m.TextoComponente);
    conClave(m.TextoNX, ClaveEjeMapaFase(m));
    conClave(m.TextoNY, ClaveRangosMapaFase(m));
    partir(m.TextoValores);
    partir(m.TextoMediasX);
    conClave(m.TextoMediasY, ClaveAjustesMapaFase(m));
    if (!m.TextoFuente.empty() || m.TextoOmitidos.empty()) lineas.push_back(m.TextoFuente);
    if (!m.TextoOmitidos.empty()) {
        const std::size_t punto = m.TextoOmitidos.find("; ");
        if (cabe(m.TextoOmitidos) || punto == std::string::npos) {
            lineas.push_back(m.TextoOmitidos);
        } else {
            lineas.push_back(m.TextoOmitidos.substr(0, punto));
            lineas.push_back("  " + m.TextoOmitidos.substr(punto + 2));
        }
    }
    // What the map's margins hold and why rows stand blank: neither is data at an angle.
    for (const std::string& t : {NotaMargenesMapaFase(m), NotaFilasVaciasMapaFase(m)}) {
        if (t.empty()) continue;
        const std::size_t punto = t.find("; ");
        if (cabe(t) || punto == std::string::npos) {
            lineas.push_back(t);
        } else {
            lineas.push_back(t.substr(0, punto + 1));
            lineas.push_back("  " + t.substr(punto + 2));
        }
    }
    for (std::size_t k = 0; k < lineas.size(); ++k) l.TextOut(X, Y + int(k) * h, lineas[k]);
    int n = int(lineas.size());

    const std::string columnas = "columnas: " + NombreEjeFase(m, m.LetraX, true);
    const std::string filas = "filas: " + NombreEjeFase(m, m.LetraY, false);
    const std::string ejes = columnas + "   " + filas;
    const int clave = ClaveColoresMapaFase(l, m, 0, 0, false);
    if (AnchoEnPaginaDeMil(l, ejes + "   ") + AnchoClaveColoresEnPaginaDeMil(l, m) <= anchoEnMil) {
        l.TextOut(X, Y + n * h, ejes);
        if (clave > 0) ClaveColoresMapaFase(l, m, X + W - clave, Y + n * h, true);
        return n + 1;
    }
    if (cabe(ejes)) {
        l.TextOut(X, Y + n++ * h, ejes);
    } else {
        l.TextOut(X, Y + n++ * h, columnas);
        l.TextOut(X, Y + n++ * h, filas);
    }
    if (clave > 0) ClaveColoresMapaFase(l, m, X, Y + n++ * h, true);
    return n;
}

// Where the map goes: under the set-up lines, in the upper three quarters,
// a tenth of its width left for the row profile; square when both axes are
// of one kind. A time axis whose first row in use comes late (records of a
// few years on rows of a century) is stretched so that its rows fill the
// height, rather than leaving the years without data blank.
TGeometria GeometriaMapaFase(Lienzo& l, const TMapaFase& m, int X, int Y, int W, int H, int h, int lineas) {
    TGeometria g{};
    g.NX = m.NX, g.NY = m.NY;
    const int cabecera = std::max(10, lineas + 2) * h;
    g.Y0 = Y + cabecera;
    g.Hm = 3 * H / 4 - cabecera;
    g.Wm = W - AnchoComoEnPaginaDeMil(l, "1999") - h - 1;  // the scale's labels at the right start a line's height out
    g.primera = PrimeraFilaMapaFase(m);
    if (double(g.primera) / m.NY < 0.12) g.Hm = Redondo(g.Hm / (double(m.NY - g.primera) / m.NY + 0.1));
    else g.Hm = Redondo(g.Hm / 1.1 * (m.NY + 1) / (m.NY - g.primera + 1));  // the rows in use: as a full map
    g.X0 = X + g.Wm / 10;
    g.Wm -= g.Wm / 10;
    if (m.ModoX == m.ModoY) g.Hm = g.Wm = std::min(g.Hm, g.Wm);
    g.yB = g.Y0 + Redondo(double(m.NY - g.primera + 1) * g.Hm / (m.NY + 1));
    return g;
}

// The profiles gathered while the cells are drawn: the last row across the
// columns, the last column up the rows (rows with a third of their days).
struct TPerfilesMapaFase {
    std::vector<double> X, Y;
    int FilaMin = 0, FilaMax = -1;
};

TPerfilesMapaFase CeldasMapaFase(Lienzo& l, TMapaFase& m, const TGeometria& g) {
    const int NX = m.NX, NY = m.NY;
    TPerfilesMapaFase p;
    p.X.assign(std::size_t(NX), MarcaSinDatos);
    p.Y.assign(std::size_t(NY), MarcaSinDatos);
    p.FilaMin = NY;
    TRejillaFase& rej = m.RejillaDe(m.Armonico);
    l.Brush.Estilo = EstiloBrocha::Solida;
    for (int i = 0; i <= NX; ++i)
        for (int j = 0; j <= NY; ++j) {
            const TCeldaFase& c = rej(i, j);
            if (c.Cuenta == 0) continue;
            const double v = c.Coseno;
            const bool fase = std::string_view("FWfw").find(m.ClaseValor) != std::string_view::npos;
            LlenarCelda(l, TonoCelda(m, i, j, v), fase ? 360 : 180);
            l.Rectangle(g.ColIzq(i), g.FilaArriba(j), g.ColDer(i) + 1, g.FilaAbajo(j) + 1);
            if (j == NY && i < NX) p.X[std::size_t(i)] = v;
            if (i == NX && j < NY) {
                p.FilaMin = std::min(p.FilaMin, j), p.FilaMax = std::max(p.FilaMax, j);
                if (m.FraccionFila[std::size_t(j)] > 0.33333) p.Y[std::size_t(j)] = v;
            }
        }
    l.Brush.Estilo = EstiloBrocha::Clara;
    // A white rule sets the marginal row (top) and column (right) apart from the cells at an angle.
    Pluma(l, ColorDeFondo(RGB(255, 255, 255)), 4);
    const int yMargen = g.FilaAbajo(NY) + 1, xMargen = g.ColIzq(NX);
    Linea(l, g.X0, yMargen, g.ColDer(NX) + 1, yMargen);
    Linea(l, xMargen, g.FilaArriba(NY), xMargen, g.FilaAbajo(g.primera) + 1);
    return p;
}

// Column profile below the map, with the mean line and, for a zodiac x axis,
// the hue dots of the columns.
void PerfilColumnasMapaFase(Lienzo& l, const TMapaFase& m, const TGeometria& g, const std::vector<double>& perfilX,
                            int h) {
    const int NX = m.NX;
    const int xa = g.X0, xb = g.ColIzq(NX) - 1, ya = g.yB + h, yb = g.yB + (g.yB - g.Y0) / 10;
    Marco(l, xa, ya, xb, yb);
    double lo, hi;
    Extremos(perfilX, lo, hi);
    if (lo > hi) lo = m.MediaValor - 1, hi = m.MediaValor + 1;
    if (hi - lo <= 1e-9 * std::max(1.0, std::fabs(hi))) hi = lo;
    if (lo >= hi) lo = std::min(lo, m.MediaValor - 1), hi = std::max(hi, m.MediaValor + 1);
    auto py = [&](double v) { return yb - Redondo((yb - ya) * Tamizar(v, lo, hi)); };
    const int ym = std::clamp(py(m.MediaValor), ya, yb);
    Pluma(l, Tono(240, 0.33, 0.8), 0);
    Linea(l, xa, ym, xb, ym);
    Pluma(l, Tono(240), 0);
    bool anterior = false;
    for (int i = 0; i < NX; ++i) {
        const double v = perfilX[std::size_t(i)];
        const int xc = (g.ColIzq(i) + g.ColDer(i)) / 2;
        if (!Falta(v)) {
            const int y = py(v);
            if (anterior) l.LineTo(xc, y);
            else l.MoveTo(xc, y);
            anterior = true;
        } else {
            anterior = false;
        }
    }
    if (m.ModoX == 'z') {
        const int radio = std::max(1, DecimasMmAPixeles(9));
        for (int i = 0; i < NX; ++i) {
            const TColor c = Tono(360.0 * i / NX);
            DibujarElipseLlena(l, (g.ColIzq(i) + g.ColDer(i)) / 2, ym, radio, radio, c, c, 1);
        }
    }
    // What the strip plots, at its top left on its own ground, where it has room for a line.
    const std::string titulo = "media por columna";
    const int hTexto = l.TextHeight("M");
    if (yb - ya >= 2 * hTexto && l.TextWidth(titulo) < (xb - xa) / 2) {
        const ModoFondo fondo = l.Fondo;
        const TBrocha brocha = l.Brush;
        l.Fondo = ModoFondo::Opaco;
        l.Brush.Estilo = EstiloBrocha::Solida;
        l.Brush.Color = ColorDeFondo(ColorHsb(0, 0, 0.95));
        l.TextOut(xa + hTexto / 4, ya, titulo);
        l.Fondo = fondo;
        l.Brush = brocha;
    }
}

// Row profile left of the map, with the mean line and, on a time axis with
// sunspot numbers, their curve.
void PerfilFilasMapaFase(Lienzo& l, const TMapaFase& m, const TGeometria& g, const TPerfilesMapaFase& p, int X,
                         int h) {
    if (p.FilaMax < p.FilaMin) return;
    const int NY = m.NY, filaMin = p.FilaMin, filaMax = p.FilaMax;
    // The frame stands out of its area by a little: the area starts that much in from the box's edge.
    const int xa = X + DecimasMmAPixeles(4) + 1, xb = g.X0 - h, yb = g.yB, ya = g.FilaArriba(filaMax);
    if (xb <= xa || yb <= ya) return;
    Marco(l, xa, ya, xb, yb);
    const int n = filaMax - filaMin + 1;
    auto yDe = [&](int j) { return yb - Redondo((j - filaMin + 0.5) * (yb - ya) / n); };
    auto curva = [&](const std::vector<double>& v, const std::vector<bool>& une, TColor color, bool marcas, bool media) {
        double lo, hi;
        Extremos(v, lo, hi);
        if (lo > hi) return;
        // Equal values up to rounding are a flat profile, not noise to magnify.
        if (hi - lo <= 1e-9 * std::max(1.0, std::fabs(hi))) hi = lo;
        if (lo >= hi) lo = std::min(lo, m.MediaValor - 1), hi = std::max(hi, m.MediaValor + 1);
        auto px = [&](double x) { return xb - Redondo((xb - xa) * Tamizar(x, lo, hi)); };
        if (media) {
            Pluma(l, Tono(240, 0.33, 0.8), 0);
            const int x = std::clamp(px(m.MediaValor), xa, xb);
            Linea(l, x, ya, x, yb);
        }
        Pluma(l, color, 0);
        bool anterior = false;
        const int radio = std::max(1, DecimasMmAPixeles(3));
        for (int j = filaMin; j <= filaMax; ++j) {
            const double x = v[std::size_t(j)];
            if (Falta(x)) {
                anterior = false;
                continue;
            }
            const int px1 = px(x), py1 = yDe(j);
            if (anterior && une[std::size_t(j)]) l.LineTo(px1, py1);
            else l.MoveTo(px1, py1);
            anterior = true;
            if (marcas) {
                DibujarElipseLlena(l, px1, py1, radio, radio, color, color, 1);
                l.MoveTo(px1, py1);
            }
        }
    };
    std::vector<bool> une(std::size_t(NY), false);
    for (int j = 0; j < NY; ++j) une[std::size_t(j)] = m.FilaValida[std::size_t(j)];
    curva(p.Y, une, Tono(240), true, true);
    const bool conManchas = m.ModoY == 't' && m.ManchasPresentes;
    // The key of the profile's curves under its frame: the rows' mean and, on a time axis, the
    // yearly sunspot means, each by a sample of its line.
    {
        const int hTexto = l.TextHeight("M"), muestra = 2 * l.TextWidth("M");
        int y = yb + hTexto / 2;
        auto entrada = [&](TColor color, const std::string& texto) {
            if (xa + muestra + l.TextWidth(" " + texto) > xb + h) return;
            Pluma(l, color, 0);
            Linea(l, xa, y + hTexto / 2, xa + muestra, y + hTexto / 2);
            l.TextOut(xa + muestra + l.TextWidth(" "), y, texto);
            y += hTexto;
        };
        if (std::any_of(p.Y.begin(), p.Y.end(), [](double v) { return !Falta(v); })) entrada(Tono(240), "por fila");
        if (conManchas) entrada(Tono(0), "manchas");
    }
    // Rows with data but none spread over a third of the columns leave the profile empty: the
    // frame says so, up its height, rather than standing blank.
    if (std::none_of(p.Y.begin(), p.Y.end(), [](double v) { return !Falta(v); })) {
        const std::string nota = "ninguna fila con datos en 1/3 de las columnas";
        const std::string corta = "filas con pocas columnas";
        // Which form, and where it starts, as on the 1000-pixel page: centred by the larger page's
        // own hinted width the note stood a line low. It never runs past the frame's top.
        const int alto = yb - ya, altoMil = PixelesEnPaginaDeMil(alto);
        const std::string& t = AnchoEnPaginaDeMil(l, nota) <= altoMil ? nota : corta;
        if (AnchoEnPaginaDeMil(l, t) <= altoMil && l.TextHeight("M") <= xb - xa) {
            const int escape = l.Font.Escapamiento;
            l.Font.Escapamiento = 900;
            const int inicio =
                std::min(yb, std::max(yb - (alto - AnchoComoEnPaginaDeMil(l, t)) / 2, ya + l.TextWidth(t)));
            l.TextOut((xa + xb - l.TextHeight("M")) / 2, inicio, t);
            l.Font.Escapamiento = escape;
        }
    }
    if (conManchas) {
        std::vector<double> manchas(std::size_t(NY), MarcaSinDatos);
        for (int j = filaMin; j <= filaMax; ++j)
            if (m.CuentaManchasFila[std::size_t(j)] > 0) manchas[std::size_t(j)] = m.MediaManchasFila[std::size_t(j)];
        std::vector<bool> todas(std::size_t(NY), true);
        curva(manchas, todas, Tono(0), false, false);
    }
}

// Lower quarter: the harmonic table of the column profile, the spectrum of a
// zodiac map, the two scatter plots of a time or sunspot map.
void CuartoInferiorMapaFase(Lienzo& l, TMapaFase& m, const std::vector<double>& perfilX, int X, int Y, int W, int H,
                            int h) {
    const int arriba = Y + h + 3 * H / 4, alto = H / 4 - 2 * h;
    int anchoTabla = 0;
    l.Font.Color = ColorDeDispositivo(0);
    if (m.ModoX == 'z') anchoTabla = TablaArmonicos(l, m, perfilX, X + W, arriba, Y + H, h);
    if (m.ModoX == 'z' && m.ModoY == 'z' && alto > 0) PanelEspectro(m, l, X, W - anchoTabla, arriba, alto);
    if ((m.ModoY == 'R' || m.ModoY == 't') && alto > 0) {
        // Laid out as on the 1000-pixel page and grown: in a larger page's
        // own hinted letters the margin ran narrower and the plots' keys took
        // their short forms.
        const int w8 = AnchoComoEnPaginaDeMil(l, MargenRotulosZodiacal);
        const int p = (W - anchoTabla - 2 * w8) / 2;
        if (p > 0) {
            TablaCorrelacionZodiacal(m, X + w8, p, arriba, alto, 'b');
            TablaCorrelacionZodiacal(m, X + 2 * w8 + p, p, arriba, alto, 'c');
        }
    }
}

}  // namespace

void DibujarMapaFase(TMapaFase& m, int X, int Y, int W, int H) {
    if (!m.Dispositivo || !m.Dispositivo->Lienzo) return;
    ConservarDispositivo vigente(*m.Dispositivo);
    Lienzo& l = *m.Dispositivo->Lienzo;
    int h = 1;
    const int lineas = CabeceraMapaFase(l, m, X, Y, W, h);
    const TGeometria g = GeometriaMapaFase(l, m, X, Y, W, H, h, lineas);
    if (g.Hm < 1 || g.Wm < 1) return;
    EscalaHorizontal(l, g, h);
    EscalaVertical(l, m, g, h);
    const TPerfilesMapaFase perfiles = CeldasMapaFase(l, m, g);
    PerfilColumnasMapaFase(l, m, g, perfiles.X, h);
    PerfilFilasMapaFase(l, m, g, perfiles, X, h);
    CuartoInferiorMapaFase(l, m, perfiles.X, X, Y, W, H, h);
}

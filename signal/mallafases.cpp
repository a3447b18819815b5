/*
 * Turns two 74 x 74 grids of sums and weights into smoothed weighted means and paints them as a
 * coloured map. DibujarMalla drives the work: ProcesarMalla rewrites both grids in place and
 * returns the minimum, maximum and mean, which then clamp the cell values, choose the hues through
 * TonoMalla and label the key. Because the sums become means in place, the grids have to be filled
 * again before another call, or the division by the weights would be done twice. A weight of 0
 * means a cell without data, which is left unpainted. The header takes its texts from the Rotulo
 * globals, so callers set those first.
 */
#include "signal/mallafases.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "foundations/vectores.h"

TMalla* MallaValores = nullptr;
TMalla* MallaPesos = nullptr;
std::string RotuloMagnitud;
std::string RotuloLinea1;
std::string RotuloLinea2a;
std::string RotuloLinea2b;

namespace {

// The nine weights add up to 110 (five of 14, four of 10). SuavizarMalla divides by the sum it
// gathers, so just their ratios matter.
constexpr int PesosSuavizado[3][3] = {{10, 14, 10}, {14, 14, 14}, {10, 14, 10}};

// Rounds halves to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int Redondear(double x) { return static_cast<int>(std::nearbyint(x)); }

// Formats and drops the left padding: "%12.1f" with 3.14 gives "3.1". A text of blanks alone gives
// an empty string instead of an out-of-range substr.
std::string Recortado(const char* formato, double x) {
    char b[64];
    std::snprintf(b, sizeof b, formato, x);
    std::string s = b;
    const auto i = s.find_first_not_of(' ');
    return i == std::string::npos ? std::string() : s.substr(i);
}

}  // namespace

void LimpiarMalla(TMalla& valores, TMalla& pesos) {
    // The margins at index 0 may keep old numbers, because ProcesarMalla writes each of them
    // again.
    for (int a = 1; a < LadoMalla; ++a)
        for (int b = 1; b < LadoMalla; ++b) valores[a][b] = pesos[a][b] = 0.0f;
}

// Each cell becomes the mean of its 3 x 3 block, weighted by the smoothing weight times the data
// weight, so a cell with many points pulls more than one with few. A lone cell of mean 6 and
// weight 11 gives its side neighbour the value 6 and the weight 14 * 11 / 110 = 1.4.
void SuavizarMalla(TMalla& A, TMalla& B, TMalla& A2, TMalla& B2) {
    // The sums read from the copies; reading the grids being written would mix smoothed neighbours
    // into the cells that follow.
    A2 = A;
    B2 = B;
    // Index 1 with -1 gives 72, and 72 with +1 gives 1. The added 72 keeps the operand from going
    // negative, where % would return a negative remainder.
    auto vecino = [](int i, int k) { return ((i - 1 + k + 72) % 72) + 1; };
    for (int a = 1; a <= 72; ++a)
        for (int b = 1; b <= 72; ++b) {
            double sw = 0, sb = 0, sab = 0;
            for (int ka = -1; ka <= 1; ++ka)
                for (int kb = -1; kb <= 1; ++kb) {
                    const double w = PesosSuavizado[ka + 1][kb + 1];
                    const int na = vecino(a, ka), nb = vecino(b, kb);
                    sw += w;
                    sb += w * B2[na][nb];
                    sab += w * B2[na][nb] * A2[na][nb];
                }
            // With no weight in the block sab is 0 too, so the second branch stores 0 and merely
            // avoids dividing by zero.
            A[a][b] = static_cast<float>(sb != 0 ? sab / sb : sab / sw);
            B[a][b] = static_cast<float>(sb / sw);
        }
}

// The order of the steps decides the result: the margins see the passes made before them and not
// those made after, and the column margins are taken once the row means have been removed.
TEstadisticaMalla ProcesarMalla(int s, TMalla& A, TMalla& B) {
    // The one number s packs three settings: -205 asks for 2 passes before the margins, 5 after
    // them, and, by its sign, the removal of the row means.
    const int pAntes = std::abs(s) / 100;
    const int pDespues = std::abs(s) % 100;
    for (int a = 1; a <= 73; ++a)
        for (int b = 1; b <= 73; ++b)
            if (B[a][b] != 0) A[a][b] = A[a][b] / B[a][b];

    // The two copies are made once per call, not per pass.
    auto copiaA = std::make_unique<TMalla>();
    auto copiaB = std::make_unique<TMalla>();
    for (int p = 0; p < pAntes; ++p) SuavizarMalla(A, B, *copiaA, *copiaB);

    A[0][0] = 0;
    B[0][0] = 0;
    // Weighted mean over a for each ordinate b, kept at [0][b] with the total weight, so that the
    // margin can be drawn as one more column of cells.
    for (int b = 1; b <= 73; ++b) {
        double w = 0, sum = 0;
        for (int a = 1; a <= 73; ++a) {
            w += B[a][b];
            sum += static_cast<double>(B[a][b]) * A[a][b];
        }
        A[0][b] = static_cast<float>(w != 0 ? sum / w : sum / 72);
        B[0][b] = static_cast<float>(w);
    }
    // Takes each row's own mean out of its cells, leaving deviations. Rows and cells without
    // weight are passed over, since they hold no mean to correct.
    if (s < 0) {
        double wt = 0, st = 0;
        for (int b = 1; b <= 72; ++b) {
            if (B[0][b] == 0) continue;
            wt += B[0][b];
            st += static_cast<double>(B[0][b]) * A[0][b];
            for (int a = 1; a <= 72; ++a)
                if (B[a][b] != 0) A[a][b] -= A[0][b];
        }
        // The row margins become deviations from their weighted mean. Margins 4 and 8 with weights
        // 1 and 3 have the mean 28 / 4 = 7 and turn into -3 and 1.
        if (wt != 0)
            for (int b = 1; b <= 72; ++b) A[0][b] = static_cast<float>(A[0][b] - st / wt);
    }
    for (int a = 1; a <= 73; ++a) {
        double w = 0, sum = 0;
        for (int b = 1; b <= 73; ++b) {
            w += B[a][b];
            sum += static_cast<double>(B[a][b]) * A[a][b];
        }
        A[a][0] = static_cast<float>(w != 0 ? sum / w : sum / 72);
        B[a][0] = static_cast<float>(w);
    }
    // SuavizarMalla writes indices 1 to 72, so the margins at index 0 stay as computed above.
    for (int p = 0; p < pDespues; ++p) SuavizarMalla(A, B, *copiaA, *copiaB);

    // The extremes leave out the margins. If no cell has weight, Minimo stays above Maximo, which
    // DibujarMalla tests before drawing the key.
    TEstadisticaMalla e;
    double sw = 0, swa = 0;
    for (int a = 1; a <= 73; ++a)
        for (int b = 1; b <= 73; ++b) {
            if (B[a][b] == 0) continue;
            e.Minimo = std::min(e.Minimo, static_cast<double>(A[a][b]));
            e.Maximo = std::max(e.Maximo, static_cast<double>(A[a][b]));
            sw += B[a][b];
            swa += static_cast<double>(B[a][b]) * A[a][b];
        }
    e.Media = sw != 0 ? swa / sw : 0.0;
    return e;
}

// Each side of the mean has its own scale, as the mean is seldom midway. With minimum 0, mean 10
// and maximum 30, the value 20 gives 60 - 10 * 90 / 20 = 15 and the value 5 gives 60 + 5 * 180 /
// 10 = 150.
double TonoMalla(double u, const TEstadisticaMalla& e) {
    if (u >= e.Media) {
        if (e.Maximo == e.Media) return 60.0;  // a flat grid: every cell in the mean's hue
        return Normalizar360(60 - (u - e.Media) * 90 / (e.Maximo - e.Media));
    }
    if (e.Minimo == e.Media) return 60.0;
    return Normalizar360(60 + (u - e.Media) * 180 / (e.Minimo - e.Media));
}

void DibujarMalla(const TCKern& kern, TMalla& A, TMalla& B, int total, int x, int y, int ancho, int alto,
                  Lienzo& lienzo, const TTitulosMalla* titulos) {
    const int s = kern.Suavizado;
    const int pDespues = std::abs(s) % 100;
    const TEstadisticaMalla e = ProcesarMalla(s, A, B);

    const TColor azul = ColorDeDispositivo(RGB(0, 0, 255));
    // The font comes before the layout because the margins, scales and key are measured in its
    // letter heights and widths.
    lienzo.Font.Nombre = "Arial";
    lienzo.Font.FijarSize(static_cast<int>(EscalarAPixeles(8 * FactorSeries)));
    lienzo.Font.Color = azul;
    const int h = lienzo.TextHeight("M");
    const int w8 = lienzo.TextWidth("8");
    // With titles: a turned line for the row angle's name at the left, a line for the column angle's
    // name under its labels, and at the right the key's bar and values.
    const int margenY = titulos ? h + h / 2 : 0;
    const int clave = titulos ? h + h / 2 + lienzo.TextWidth("-00000.0 (media)") : 0;
    const int X0 = x + 5 * w8 + margenY;
    const int Y0 = y + 2 * h + (titulos ? h : 0);
    int Wm = ancho - 5 * w8 - margenY - clave;
    int Hm = alto - Redondear(4.5 * h) - (titulos ? 2 * h : 0);
    // The map is square: the shorter side rules and the rest of the box stays empty.
    Wm = Hm = std::min(Wm, Hm);
    // About half a cell, since a cell is Wm / 74 wide. With Wm = 740 a cell takes 10 pixels and d
    // is 5.
    const int d = Wm / 147;

    // Degree scales every 30 degrees.
    lienzo.Pen.Ancho = DecimasMmAPixeles(2);
    lienzo.Pen.Color = azul;
    lienzo.Pen.Estilo = EstiloPluma::Solida;
    lienzo.Fondo = ModoFondo::Transparente;
    // A step is 5 degrees, so i = 0, 6, 12 and so on to 72 get a tick. The tick stands at the
    // cell's lower or left edge, where its angle begins: with Hm = 740, i = 0 lies 10 pixels above
    // the foot.
    for (int i = -1; i <= 72; ++i) {
        const int n = Redondear(i * 360.0 / 72);
        if (n % 30 != 0) continue;
        const std::string t = std::to_string(n);
        const int yi = Y0 + Hm + d - Redondear(Hm * (i + 1.5) / 74);
        lienzo.MoveTo(X0, yi);
        lienzo.LineTo(X0 - w8, yi);
        lienzo.TextOut(X0 - 2 * w8 - lienzo.TextWidth(t), yi - h / 2, t);
        const int xi = X0 + Redondear(Wm * (i + 1.5) / 74) - d;
        lienzo.MoveTo(xi, Y0 + Hm);
        lienzo.LineTo(xi, Y0 + Hm + h / 2);
        lienzo.TextOut(xi - lienzo.TextWidth(t) / 2, Y0 + Hm + h, t);
    }

    char totalTexto[32];
    std::snprintf(totalTexto, sizeof totalTexto, "%8d", total);
    std::string t = totalTexto;
    t.erase(0, t.find_first_not_of(' '));
    lienzo.TextOut(x, y,
                   PrefijoDeOpciones(OpcionesCarta) + " " + kern.Superposicion + " " + kern.Descripcion + "  " + t +
                       "  " + kern.Nombre + "  mag" + RotuloMagnitud.substr(0, 12) + "  " + kern.Rotulo + " " +
                       RotuloLinea1.substr(0, 15));
    lienzo.TextOut(x, y + h,
                   Recortado("%12.1f", e.Minimo) + "  " + Recortado("%12.1f", e.Media) + "  " +
                       Recortado("%12.1f", e.Maximo) + "  " + " s=" + std::to_string(s) + "   " +
                       RotuloLinea2a.substr(0, 80) + RotuloLinea2b.substr(0, 80));

    // The margins took no part in the extremes and may lie outside them, so they are held to the
    // range the hues cover.
    auto valor = [&](int a, int b) { return std::clamp(static_cast<double>(A[a][b]), e.Minimo, e.Maximo); };
    const int pluma3 = DecimasMmAPixeles(3);
    // Starts at -1 to include index 0: the first row and the first column drawn are the marginal
    // means.
    for (int o = -1; o <= 72; ++o) {
        const int b = o + 1;
        // The bottom of one row is the top of the row below it. With Hm = 740, row 0 fills 721 to
        // 731 and row 1 fills 711 to 721, counted from Y0.
        const int arriba = Y0 + Hm - Redondear(Hm * (o + 1.5) / 74) - d + 1;
        const int abajo = Y0 + Hm - Redondear(Hm * (o + 0.5) / 74) - d;
        for (int n = -1; n <= 72; ++n) {
            const int a = n + 1;
            if (B[a][b] == 0) continue;
            lienzo.Brush.Color = ColorDeFondo(ColorHsb(TonoMalla(valor(a, b), e), 0.65, 1));
            lienzo.Brush.Estilo = EstiloBrocha::Solida;
            // Columns are shifted by d like the rows, so neighbouring cells abut.
            lienzo.FillRect(TRect{X0 + Redondear(Wm * (n + 1.5) / 74) - d, arriba,
                                  X0 + Redondear(Wm * (n + 2.5) / 74) - d, abajo + 1});
        }
        // Row marks at the maxima, minima and mean crossings of a well-smoothed row.
        double sw = 0, swu = 0;
        double rmax = -1e300, rmin = 1e300;
        for (int a = 1; a <= 73; ++a) {
            if (B[a][b] == 0) continue;
            sw += B[a][b];
            swu += B[a][b] * valor(a, b);
            rmax = std::max(rmax, valor(a, b));
            rmin = std::min(rmin, valor(a, b));
        }
        if (!(sw > 0) || pDespues <= 3) continue;
        const double m = swu / sw;
        // A cell counts as an extreme within the last 0.5 % of the way from the mean: with mean 10
        // and maximum 30 the limit is 29.9, so near ties are marked too.
        const double hi = m + 0.995 * (rmax - m);
        const double lo = m - 0.995 * (m - rmin);
        // A cell without data stands at the row's mean and so cannot pass for a minimum.
        auto u = [&](int a) { return B[a][b] != 0 ? valor(a, b) : m; };
        auto raya = [&](int xr, TColor c) {
            lienzo.Pen.Ancho = pluma3;
            lienzo.Pen.Color = ColorDeDispositivo(c);
            lienzo.MoveTo(xr, arriba);
            lienzo.LineTo(xr, abajo);
        };
        for (int j = 0; j <= 71; ++j) {
            const int a = j + 1;
            // The neighbour of cell 72 is cell 1, as the angle closes on itself.
            const int siguiente = j + 2 == 73 ? 1 : j + 2;
            const int xr = X0 + Redondear(Wm * (j + 1.5) / 74);
            if (B[a][b] != 0 && u(a) > hi) raya(xr, ColorHsb(210, 1, 0.75));
            if (u(a) < lo) raya(xr, ColorHsb(45, 1, lo >= e.Media ? 0.75 : 1.0));
            if (B[a][b] != 0 && B[siguiente][b] != 0 && (u(a) - m) * (u(siguiente) - m) <= 0)
                raya(X0 + Redondear(Wm * (j + 2.5) / 74) - d, ColorHsb(300, 1, 0.75));
        }
    }
    if (titulos) {
        lienzo.Font.Color = azul;
        lienzo.TextOut(X0 + (Wm - lienzo.TextWidth(titulos->X)) / 2, Y0 + Hm + 2 * h, titulos->X);
        const int escape = lienzo.Font.Escapamiento;
        // The escapement counts tenths of a degree, so 900 turns the text upright. It runs upwards
        // from its anchor, hence the start half a text width below the middle.
        lienzo.Font.Escapamiento = 900;
        lienzo.TextOut(x, Y0 + (Hm + lienzo.TextWidth(titulos->Y)) / 2, titulos->Y);
        lienzo.Font.Escapamiento = escape;
        // The key: the cells' hues as the cells take them, from the least value (bottom) to the mean
        // (half way up) and from the mean to the greatest (top), and the white of the cells without data.
        const int xb = X0 + Wm + h / 2, barra = std::max(4, h / 2 + h / 4);
        const double lo = e.Minimo <= e.Maximo ? e.Minimo : 0, hi = e.Minimo <= e.Maximo ? e.Maximo : 1;
        const double media = std::clamp(e.Media, lo, hi);
        const int pasos = 48;
        lienzo.Brush.Estilo = EstiloBrocha::Solida;
        for (int k = 0; k < pasos; ++k) {
            const double f = (k + 0.5) / pasos;
            // Each half of the bar covers one side of the mean: with 0, 10 and 30, f = 0.25 stands
            // for 5 and f = 0.75 for 20.
            const double v = f < 0.5 ? lo + (media - lo) * 2 * f : media + (hi - media) * (2 * f - 1);
            lienzo.Brush.Color = ColorDeFondo(ColorHsb(TonoMalla(v, e), 0.65, 1));
            lienzo.FillRect(TRect{xb, Y0 + Hm - Hm * (k + 1) / pasos, xb + barra, Y0 + Hm - Hm * k / pasos});
        }
        const int xt = xb + barra + w8 / 2;
        lienzo.TextOut(xt, Y0, Recortado("%12.1f", hi));
        lienzo.TextOut(xt, Y0 + Hm / 2 - h / 2, Recortado("%12.1f", media) + " (media)");
        lienzo.TextOut(xt, Y0 + Hm - h, Recortado("%12.1f", lo));
        const std::string nombre = titulos->Valor.empty() ? "valor" : titulos->Valor;
        lienzo.TextOut(std::max(x, x + ancho - lienzo.TextWidth(nombre)), Y0 - h - h / 4, nombre);
        const std::string vacio = "blanco: sin datos";
        lienzo.TextOut(std::max(x, x + ancho - lienzo.TextWidth(vacio)), Y0 + Hm + 2 * h, vacio);
    }
    lienzo.Font.Negrita = lienzo.Font.Cursiva = lienzo.Font.Subrayado = false;
    lienzo.Brush.Color = ColorDeFondo(RGB(255, 255, 255));
}

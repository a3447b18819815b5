/*
 * Draws the concentric rings of divisions on the chart wheel, ring i being cut into i times the
 * base count, with bars, dignity letters, dividing lines and labels. DibujarAnilloGlifos first
 * copies the label settings into variables of this file; IndiceDivision and ColorDivision work
 * from that copy, so their results follow the last one taken. It then goes from the outer ring
 * inwards and paints each division's bars before its marks, line and label, since later strokes
 * cover earlier ones. The diamonds wait until all rings are done.
 */
#include "chartdrawing/anillodivisiones.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <tuple>

#include "chartdrawing/disenorueda.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/etiquetasdivision.h"
#include "chartdrawing/glifos.h"
#include "chartdrawing/ornamentos.h"
#include "chartdrawing/pintorcarta.h"
#include "chartdrawing/sumasarmonicas.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "foundations/utilidades.h"

// Rows follow the index of PosicionesArmonicas and columns the twelve signs counted from 0; a dot
// means no dignity. Row 0 has "e" in column 1 and "d" in column 3. Reordering the rows alone would
// give one point the letters of another.
const char* const TablaDignidades[10] = {
    ".e.d...c.x..",  // l
    "e...d.c...x.",  // e
    "..d..d..x..x",  // h
    "xd...cdx...e",  // v
    "dx.c..xd.e..",  // m
    "..xe.x..dc.d",  // j
    "c..xx.e..dd.",  // s
    "....x.....d.",  // u
    ".....x.....d",  // n
    ".x.....d....",  // p
};

namespace {

constexpr double kPi = std::numbers::pi;

// The copy taken by TomarEtiquetasAnillo. Before its first call the class is 'W', with twelve
// labels and no shift from ring to ring.
char claseAnillo = 'W';
int cuentaAnillo = 12;
int pasoAnillo = 0;

int R(double x) { return int(Round(x)); }

// Angles grow anticlockwise from the right while y grows down the page, hence the minus before the
// sine.
TPunto Polar(int cx, int cy, double angulo, double radio) {
    return {cx + R(radio * std::cos(angulo)), cy - R(radio * std::sin(angulo))};
}

double Reducir360(double x) {
    x = std::fmod(x, 360.0);
    // fmod keeps the sign of its argument: -30 stays -30 and is lifted to 330 here.
    if (x < 0) x += 360.0;
    return x;
}

void Linea(Lienzo& lienzo, TPunto p, TPunto q) {
    lienzo.MoveTo(p.x, p.y);
    lienzo.LineTo(q.x, q.y);
}

}  // namespace

// ---- Label settings ---------------------------------------------------------------------------

void TomarEtiquetasAnillo() {
    claseAnillo = ClaseEtiquetas ? ClaseEtiquetas : 'W';
    // A count of 0 would leave every label index undefined (and divide by 0).
    cuentaAnillo = std::max(1, CuentaEtiquetas);
    pasoAnillo = PasoEtiquetas;
}

char ClaseEtiquetasAnillo() { return claseAnillo; }
int CuentaEtiquetasAnillo() { return cuentaAnillo; }
int PasoEtiquetasAnillo() { return pasoAnillo; }

// Label index, from 1 to the label count, of division P on ring i; the labels shift by the step
// with each ring. With 12 labels and a step of 5, division 3 of ring 2 gives (3 + 10) % 12 + 1 =
// 2. The sum is made in 64 bits so that a large step cannot overflow, and a negative remainder is
// lifted: -2 becomes 10, so index 11.
int IndiceDivision(int P, int i) {
    const long long N = std::max(1, cuentaAnillo);
    long long v = (static_cast<long long>(P) + static_cast<long long>(i) * pasoAnillo) % N;
    if (v < 0) v += N;
    return int(v) + 1;
}

// ---- Small angle functions ------------------------------------------------------------------

int ContarCercanos(std::span<const TPuntoFigura> puntos, int k, double x, double h) {
    if (k < 0 || k >= int(puntos.size())) return 0;
    const double lk = Reducir360(puntos[k].Longitud * h);
    int cuenta = 0;
    // Only the points before k are compared, so the first of a cluster gets 0 and later ones count
    // their earlier neighbours. Both longitudes are multiplied by h before reduction: 100 degrees
    // at h = 4 is 400, that is 40.
    for (int j = 0; j < k; ++j) {
        const double lj = Reducir360(puntos[j].Longitud * h);
        if (std::abs(DiferenciaLongitudes(lk, lj)) <= x) ++cuenta;
    }
    return cuenta;
}

// ---- Dignities and rulers ---------------------------------------------------------------------

std::string TextoRegentesDivisiones(std::span<const int> divisiones, int c, double d) {
    std::string marcas;
    if (c < 1) return marcas;
    for (int v : divisiones) {
        // PosicionesRegentes marks a missing sign with -1, which is passed over here.
        if (v < 0) continue;
        // The division's sign is its place within the base count c, while the point's sign comes
        // from its position multiplied by d. On ring 3 with base 12, division 14 has sign 3, and a
        // point at 25 degrees goes to 75, also sign 3, so the two match. With a base above 12 the
        // places past the twelfth have no sign.
        const int s = v % c + 1;
        if (s > 12) continue;
        for (int k = 0; k < 10; ++k) {
            const double lambda = PosicionesArmonicas[k];
            if (lambda == -1) continue;
            const int signo = int(Reducir360(d * lambda) / 30) + 1;
            if (signo != s) continue;
            const char dignidad = TablaDignidades[k][s - 1];
            if (std::strchr("dexc", dignidad)) marcas += dignidad;
        }
    }
    return marcas;
}

// Gives two sign indices from 0, one from each rulership table, with -1 where the letter is not
// found. The null character must be turned away first, because strchr would find the terminator of
// the table and return an index past its letters.
std::vector<int> PosicionesRegentes(char letra) {
    std::vector<int> signos{-1, -1};
    if (letra == '.' || letra == '\0') return signos;
    const char* p1 = std::strchr(RegenciasPrimeras, letra);
    const char* p2 = std::strchr(RegenciasSegundas, letra);
    if (p1) signos[0] = int(p1 - RegenciasPrimeras);
    if (p2) signos[1] = int(p2 - RegenciasSegundas);
    return signos;
}

// ---- Colours and bars ---------------------------------------------------------------------------

TColor ColorDivision(int a, double x) {
    if (!DispositivoEnColor()) return 0;
    const double N = std::max(1, cuentaAnillo);
    // The hue circle is shared out among the labels, starting at -60 degrees; x is the place
    // within a division's share. With 12 labels, division 1 at x = 0.5 gives 0 - 60 + 15 = -45,
    // reduced to hue 315.
    return ColorHsb(Reducir360((a - 1) * 360.0 / N - 60 + x * 360.0 / N), 1, 1);
}

// Paints a division as 3 flat bars, or 6 when Fondos holds "X", each with the hue of its own
// middle: the first of 3 is taken at 1/6 of the division's share. The caller's brush and pen are
// put back at the end.
void DibujarBarrasFuerza(int P, int i, bool blancas, Lienzo& lienzo, double fin, double inicio, double exterior,
                         double interior, int cx, int cy) {
    const int cuenta = Fondos.find('X') != std::string::npos ? 6 : 3;
    const TBrocha brocha = lienzo.Brush;
    const TPluma pluma = lienzo.Pen;
    lienzo.Brush.Estilo = EstiloBrocha::Solida;
    lienzo.Pen.Estilo = EstiloPluma::Solida;
    lienzo.Pen.Ancho = 1;
    // Half a pixel of arc at the inner radius, added on both sides so that neighbouring bars
    // overlap and leave no gap from rounding. An inner radius of 0 gets no widening, which also
    // avoids the division.
    const double delta = interior > 0 ? 0.5 / interior : 0.0;
    for (int k = 0; k < cuenta; ++k) {
        TColor color = 0xFFFFFF;
        if (!blancas) {
            color = ColorDivision(IndiceDivision(P, i), (k + 0.5) / cuenta);
            if (Fondos.find("debil") != std::string::npos) color = AclararColor(color, 128);
            if (Fondos.find("medio") != std::string::npos) color = AclararColor(color, 64);
        }
        const TColor c = ColorDeFondo(color);
        lienzo.Brush.Color = c;
        lienzo.Pen.Color = c;
        const double t0 = inicio + (fin - inicio) * k / cuenta - delta;
        const double t1 = inicio + (fin - inicio) * (k + 1) / cuenta + delta;
        lienzo.Polygon({Polar(cx, cy, t0, interior), Polar(cx, cy, t0, exterior), Polar(cx, cy, t1, exterior),
                        Polar(cx, cy, t1, interior)});
    }
    lienzo.Brush = brocha;
    lienzo.Pen = pluma;
}

TGrosorDivision GrosorDivision(int i, int j) {
    TGrosorDivision g;
    g.Regla = ItemActivo('r') || ItemActivo('R');
    // "d" rules every division; "D" rules all of ring 1 and, on other rings, only the divisions
    // whose label index is 1. The "r" and "R" items replace the plain lines altogether.
    g.Linea = !g.Regla && (ItemActivo('d') || (ItemActivo('D') && (i == 1 || IndiceDivision(j, i) == 1)));
    g.Ancho = AnchosFigura.Grueso;
    return g;
}

// ---- The ring -------------------------------------------------------------------------------------

namespace {

// The dignity letters of division P of ring i: for the Chaldean ring those of
// the division's ruler in every sign, otherwise those of the division itself;
// detriments and falls ("x", "c") only when all marks are asked for.
std::string MarcasDeDignidad(char K, int P, int i, int base, bool todas) {
    std::string marcas;
    if (K == 'K') {
        const int x = IndiceDivision(P, i);
        // An index above 7 has no entry in the order of rulers; the dot then yields two missing
        // signs and so no marks.
        const char regente = x >= 1 && x <= 7 ? OrdenCaldeo[x - 1] : '.';
        const std::vector<int> signos = PosicionesRegentes(regente);
        marcas = TextoRegentesDivisiones(signos, 12, 1);
    } else {
        const int v[1] = {P};
        marcas = TextoRegentesDivisiones(v, base, i);
    }
    return todas ? marcas : QuitarLetras(marcas, "xc");
}

// One division of a ring: centre, inner and outer radius, the radius of its
// labels, the number of divisions u, its index j and number P on ring i, and
// the ring's turn (phi in radians, rho in degrees).
struct TDivisionAnillo {
    int cx, cy, c, m, G, u, j, P, i;
    double phi, rho;
};

// The division's label (its ruler's glyph or its number) in the division's
// colour: as an ornament, turned along the ring, or upright.
void RotularDivision(Lienzo& lienzo, const TDivisionAnillo& d, char K, const std::string& nombre) {
    // Middle of the division. The added half turn puts the start of division 0 at the left of the
    // wheel when the ring is not turned.
    const double theta = 2 * kPi * (d.j + 0.5) / d.u + d.phi + kPi;
    const TPunto Q = Polar(d.cx, d.cy, theta, d.G);
    const std::string texto = DibujarRegentes(K, d.P, d.i);
    if (texto.empty()) return;
    TColor relleno;
    double fx = 0.5, fy = 0.5;
    if (K == 'D') {
        relleno = ColorDivision(3 * SignoDeDecanato(d.P % 36 + 1), 0.5);
    } else if (K == 'K') {
        const int x = IndiceDivision(d.P, d.i);
        const char regente = x >= 1 && x <= 7 ? OrdenCaldeo[x - 1] : ' ';
        relleno = ColorDeSimbolo("b", std::string(1, regente));
        std::tie(fx, fy) = FactoresGlifo(regente);
    } else {
        relleno = ColorDivision(IndiceDivision(d.P, d.i), 0.5);
    }
    // A number or letter in a pale division colour is darkened to read on white; a glyph keeps its colour.
    lienzo.Font.Color = ColorDeDispositivo(lienzo.Font.Nombre == FuenteSimbolosActual() ? relleno : ColorLegibleSobre(relleno));
    // Without a transparent background the text's box would blank out the bars already painted
    // beneath it.
    const ModoFondo fondo = lienzo.Fondo;
    lienzo.Fondo = ModoFondo::Transparente;
    if (EtiquetasOrnamento) {
        DibujarOrnamentoAnillo(d.cx, d.cy, std::abs(lienzo.Font.Height), lienzo, nombre, texto,
                               IndiceDivision(d.P, d.i), 2 * kPi / d.u, theta, d.m, d.c);
    } else if (EtiquetasGiradas) {
        const double paso = (d.j + 0.5) * 360.0 / d.u;
        // The angle goes to the font in tenths of a degree, reduced first so that it is not
        // negative.
        lienzo.Font.Escapamiento = R(10 * Reducir360(DesfaseEtiquetas - d.rho + paso));
        const int w = lienzo.TextWidth(texto), h = lienzo.TextHeight(texto);
        // The half turn in A reverses the offset, so the text's corner is moved back from Q along
        // the turned baseline by w * fx and along the turned height by h * fy. At a text angle of
        // 0 this gives Q.x - w * fx and Q.y - h * fy, the same place as the upright branch.
        const double A = (180 - d.rho + DesfaseEtiquetas + paso) * kPi / 180;
        lienzo.TextOut(Q.x + R(std::cos(A) * w * fx + std::sin(A) * h * fy),
                       Q.y + R(-std::sin(A) * w * fx + std::cos(A) * h * fy), texto);
        lienzo.Font.Escapamiento = 0;
        // Turned, the label takes at most its longer side each way from its place.
        if (GeometriaFigura.MapaEstelar) {
            // Using s - s / 2 on the far side keeps the full width for odd sizes: 7 runs from -3
            // to +4.
            const int s = std::max(w, h);
            GeometriaFigura.RotulosAnillos.push_back({Q.x - s / 2, Q.y - s / 2, Q.x + s - s / 2, Q.y + s - s / 2});
        }
    } else {
        const int w = lienzo.TextWidth(texto), h = lienzo.TextHeight(texto);
        lienzo.TextOut(Q.x - R(w * fx), Q.y - R(h * fy), texto);
        if (GeometriaFigura.MapaEstelar)
            GeometriaFigura.RotulosAnillos.push_back({Q.x - R(w * fx), Q.y - R(h * fy), Q.x - R(w * fx) + w,
                                                      Q.y - R(h * fy) + h});
    }
    lienzo.Fondo = fondo;
}

struct TSegmento {
    TPunto p, q;
};

// The red diamonds on the ring's base divisions.
void DibujarRombos(const std::vector<TSegmento>& segmentos, Lienzo& lienzo) {
    const TBrocha brocha = lienzo.Brush;
    const TPluma pluma = lienzo.Pen;
    lienzo.Brush.Estilo = EstiloBrocha::Solida;
    lienzo.Brush.Color = ColorDeFondo(255);
    lienzo.Pen.Color = ColorDeDispositivo(255);
    lienzo.Pen.Ancho = 1;
    for (const TSegmento& s : segmentos) {
        DibujarRombo(s.p.x, s.p.y, s.q.x, s.q.y, 1.5, 0.1667, lienzo);
        DibujarRombo(s.p.x, s.p.y, s.q.x, s.q.y, 0.5, 0.1667, lienzo);
    }
    lienzo.Brush = brocha;
    lienzo.Pen = pluma;
}

}  // namespace

void DibujarAnilloGlifos(int cx, int cy, int a, TDispositivo& /*dispositivo*/, Lienzo& lienzo, int F, int L, double rho,
                         int b) {
    // Has to come before anything else here: the class and count read next, and the indices and
    // colours worked out later, all rest on this copy.
    TomarEtiquetasAnillo();
    const char K = claseAnillo;
    const int N = cuentaAnillo;
    AmpliarBandaAspectos(a, b);
    // The minus makes a positive rho turn the ring clockwise on the page.
    const double phi = -rho * kPi / 180;
    lienzo.Brush.Estilo = EstiloBrocha::Clara;
    bool rotulado = false;

    const std::string composicion = ComposicionRueda;
    const bool marcasDignidad = composicion.find_first_of("gG") != std::string::npos;
    const bool marcasTodas = composicion.find('G') != std::string::npos;
    const bool rombos = composicion.find('0') != std::string::npos;
    const std::string nombre = RegistroActual ? RegistroActual->Nombre : std::string();
    const int base = BaseRecordada;

    std::vector<TSegmento> segmentos;  // diamonds, at most 30
    const auto anotarRombo = [&](TPunto p, TPunto q) {
        // Once 30 are held, each new segment overwrites the last one, so the list stops growing.
        if (segmentos.size() < 30) segmentos.push_back({p, q});
        else segmentos.back() = {p, q};
    };

    const int f = std::abs(F), l = std::abs(L);
    const int C = f - l + 1;
    for (int i = f; C > 0 && i >= l; --i) {
        // The band from a to b is shared equally among the C rings, with ring l innermost. For a =
        // 100, b = 160 and rings 3 to 1, ring 3 runs from 140 to 160 with its labels at radius
        // 150. Neighbouring rings round the same expression, so they meet without a gap.
        const int c = a + R(double(i - l) * (b - a) / C);
        const int m = a + R(double(i - l + 1) * (b - a) / C);
        const int G = a + R(double(b - a) * (i - l + 0.5) / C);
        // Ring 0 has no divisions, but its share of the band stays empty instead of going to the
        // others.
        if (i == 0) continue;
        rotulado = true;
        const long long u64 = static_cast<long long>(i) * base;
        // A ring of no divisions has nothing to draw (the base must be at least
        // 1); a design asking for more divisions than pixels round any page
        // is refused rather than drawn for minutes.
        if (u64 <= 0 || u64 > MaxDivisionesAnillo) continue;
        const int u = int(u64);

        // The label size starts from the chord of one division at the middle radius, limited by
        // the ring's width: at G = 150 with 36 divisions the chord is about 26, so a ring 20 wide
        // allows 21.
        double H = 2.0 * G * std::sin(kPi / u);
        H = std::min(H, double(m - c + 1));
        const TFuenteGlifo fg = FuenteDeGlifo(K, N);
        lienzo.Font.Nombre = fg.Cara;
        lienzo.Font.Negrita = DispositivoEnColor() && K != 'D' && i == 1;
        // Past 360 the size grows only with the square root: H = 1440 gives k = 0.375 and a height
        // of 540 before the glyph factor. The height is stored negative, so later reads take its
        // absolute value.
        const double k = H > 360 ? 0.75 / std::sqrt(H / 360) : 1.0;
        lienzo.Font.Height = -R(k * H / (fg.Factor > 0 ? fg.Factor : 1.0));
        // A glyph's measured box is taller than its nominal size: shrink the
        // labels until the box of each of the first few, where it stands,
        // spans no more than the ring's width along the radius (turned labels:
        // in any direction), so none reaches into the neighbouring ring.
        if (ItemActivo('g') && !EtiquetasOrnamento && u <= 1200) {
            const int ancho = m - c;
            for (int intento = 0; intento < 20 && std::abs(lienzo.Font.Height) > 2; ++intento) {
                double mayor = 0;
                for (int j = 0; j < std::min(u, 12); ++j) {
                    const std::string texto = DibujarRegentes(K, j, i);
                    if (texto.empty()) continue;
                    const double w = lienzo.TextWidth(texto), h = lienzo.TextHeight(texto);
                    const double theta = 2 * kPi * (j + 0.5) / u + phi + kPi;
                    mayor = std::max(mayor, EtiquetasGiradas ? std::sqrt(w * w + h * h)
                                                             : w * std::fabs(std::cos(theta)) +
                                                                   h * std::fabs(std::sin(theta)));
                }
                if (mayor <= ancho) break;
                // Scales by the excess, so a box of 25 in a ring of 20 takes height 30 to 24. One
                // step at most halves the height and never goes below 2; since measured boxes need
                // not shrink in proportion, the loop measures again, up to 20 times.
                lienzo.Font.Height = -std::max(2, R(std::abs(lienzo.Font.Height) * std::max(0.5, ancho / mayor)));
            }
        }

        int P = 0;
        bool hayPrimera = false;
        TPunto primera0, primera1;
        for (int j = 0; j < u; ++j) {
            const double Nj = 2 * kPi * j / u + phi + kPi;
            const double Oj = 2 * kPi * (j + 1) / u + phi + kPi;
            // With NumerarDivisiones one number is left out after every twelve divisions: j = 11
            // has P = 11, j = 12 has 13 and j = 24 has 26. Angles still follow j, so only labels,
            // colours and marks see the gap.
            if (NumerarDivisiones && j > 0) P += (j % 12 == 0) ? 2 : 1;
            else P = j;

            if (ItemActivo('b')) DibujarBarrasFuerza(P, i, false, lienzo, Oj, Nj, m, c, cx, cy);
            else if (ItemActivo('0')) DibujarBarrasFuerza(P, i, true, lienzo, Oj, Nj, m, c, cx, cy);

            if (marcasDignidad) {
                const std::string marcas = MarcasDeDignidad(K, P, i, base, marcasTodas);
                if (!marcas.empty()) DibujarGraduacion(marcas, 0xFFFFFF, lienzo, cx, cy, c, m, Nj, Oj);
            }

            const TGrosorDivision g = GrosorDivision(i, j);
            const TPunto p0 = Polar(cx, cy, Nj, c), p1 = Polar(cx, cy, Nj, m);
            if (g.Linea) {
                lienzo.Pen.Estilo = EstiloPluma::Solida;
                lienzo.Pen.Color = ColorDeDispositivo(0);
                lienzo.Pen.Ancho = g.Ancho;
                Linea(lienzo, p0, p1);
                // The remainder is defined because a ring with base 0 was skipped above. On ring 3
                // with base 12 the diamonds fall on j = 0, 12 and 24.
                if (rombos && j % base == 0) anotarRombo(p0, p1);
                if (j == 0) {
                    hayPrimera = true;
                    primera0 = p0;
                    primera1 = p1;
                }
            }
            if (g.Regla) {
                lienzo.Pen.Estilo = EstiloPluma::Solida;
                lienzo.Pen.Color = ColorDeDispositivo(0);
                lienzo.Pen.Ancho = AnchosFigura.Fino;
                DibujarCartela(cx, cy, c, lienzo, Nj, Oj, ItemActivo('R') ? 'R' : 'r', m);
            }

            // Bars, marks and lines go on past this point; only the labels stop after division
            // 1200.
            if (j > 1200 || !ItemActivo('g')) continue;
            RotularDivision(lienzo, TDivisionAnillo{cx, cy, c, m, G, u, j, P, i, phi, rho}, K, nombre);
        }

        if (ItemActivo('o')) {
            DibujarCirculo(lienzo, cx, cy, m, -1, 0, AnchosFigura.Grueso);
            CierreBandas = true;
        }
        if (ItemActivo('i')) {
            DibujarCirculo(lienzo, cx, cy, c, -1, 0, AnchosFigura.Grueso);
            CierreBandas = true;
        }
        // The line of division 0 is drawn again because the last division's bars, widened by half
        // a pixel, and the circles may have covered part of it.
        if (hayPrimera) {
            lienzo.Pen.Color = ColorDeDispositivo(0);
            lienzo.Pen.Ancho = AnchosFigura.Grueso;
            Linea(lienzo, primera0, primera1);
        }
    }
    lienzo.Font.Negrita = false;

    if (!segmentos.empty()) DibujarRombos(segmentos, lienzo);

    // Space round the outer radius is reserved once any ring other than 0 was reached, even if its
    // division count made it be skipped.
    if (rotulado) {
        double r1 = 3, r2 = 5;
        AjustarRadios(a, b, r1, r2);
        ReservarCaja(b + EscalarRadio(r2), b - EscalarRadio(r1));
    }
}

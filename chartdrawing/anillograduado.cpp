/*
 * Draws two scale rings. The plain one puts ticks at fixed angles around a circle and gives the
 * caller's pen back. The time scale turns its unit and amount into a period in days, divided by
 * the current harmonic, gets calendar ticks as fractions of that period, and lays them round the
 * circle from a given longitude. Both place points through one polar helper, so rounding agrees.
 */
#include "chartdrawing/anillograduado.h"

#include <cmath>
#include <numbers>

#include "chartdrawing/pintorcarta.h"
#include "chartdrawing/sumasarmonicas.h"
#include "chartdrawing/trazos.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kAno = 365.2422;

int R(double x) { return int(Round(x)); }

// Angles run counterclockwise from the right; the sine is subtracted because y grows downward on
// the canvas.
TPunto Polar(int cx, int cy, double grados, double radio) {
    const double a = grados * kPi / 180;
    return {cx + R(radio * std::cos(a)), cy - R(radio * std::sin(a))};
}

void Marca(Lienzo& lienzo, int cx, int cy, double grados, double r1, double r2, int ancho) {
    lienzo.Pen.Ancho = ancho;
    const TPunto p = Polar(cx, cy, grados, r1), q = Polar(cx, cy, grados, r2);
    lienzo.MoveTo(p.x, p.y);
    lienzo.LineTo(q.x, q.y);
}

}  // namespace

double EpocaTablaCinco() { return FechaANumeroDia(1899, 12, 31, 23, 59, 59); }

void DibujarAnilloMarcas(int cx, int cy, char tipo, Lienzo& lienzo, double L10, double L5, double L1, double r,
                         double rho) {
    if (r < 0) return;
    ReservarCaja(r + EscalarRadio(TamanosMarca[0]), r - EscalarRadio(TamanosMarca[2]));
    const TAnchosLinea& an = AnchosFigura;
    const TPluma pluma = lienzo.Pen;
    lienzo.Pen.Estilo = EstiloPluma::Solida;
    lienzo.Pen.Color = ColorDeDispositivo(0);
    DibujarCirculo(lienzo, cx, cy, R(r), -1, 0, an.Medio);
    const int fino = r >= 360 ? an.Medio : an.Fino;
    if (tipo == 's') {
        for (int k = 0; k <= 108; ++k) Marca(lienzo, cx, cy, 180 - rho + k * (360.0 / 108), r, r + L10, fino);
    } else {
        for (int k = 0; k <= 360; ++k) {
            // At r = 120 neighbouring degrees stand only about 2.1 pixels apart, so up to that
            // radius just multiples of 5 are marked.
            if (k % 5 != 0 && r <= 120) continue;
            double largo = L1;
            int ancho = fino;
            // The tests go from coarse to fine, since 30 also divides by 10 and 5: k = 30 gets L10
            // heavy, 40 L10 medium, 45 L5.
            if (k % 30 == 0) {
                largo = L10;
                ancho = an.Grueso;
            } else if (k % 10 == 0) {
                largo = L10;
                ancho = an.Medio;
            } else if (k % 5 == 0) {
                largo = L5;
                ancho = an.Medio;
            }
            Marca(lienzo, cx, cy, 180 - rho + k, r, r + largo, ancho);
        }
    }
    lienzo.Pen = pluma;
}

// Unit 'a' with P = 1 and harmonic 4 gives 365.2422 / 4, about 91.31 days. The unit '*' ignores P.
double PeriodoTablaCinco(char unidad, double P, double armonico) {
    double dias;
    switch (unidad) {
        case 'a':
        case 'e': dias = P * kAno; break;
        case 'l': dias = P * 27.32158213; break;
        case '*': dias = CicloProfecciones * kAno; break;
        default: dias = P; break;
    }
    // A harmonic of 0 would give an endless turn; it is taken as 1.
    return armonico != 0 ? dias / armonico : dias;
}

void DibujarTablaCinco(std::string_view unidad, int cx, int cy, TDispositivo& dispositivo, double lambda0,
                       double rho, double P, int vuelta, double diaCarta, double R_, double r) {
    if (!dispositivo.Lienzo) return;
    Lienzo& lienzo = *dispositivo.Lienzo;
    const char u = unidad.empty() ? ' ' : unidad[0];
    const double periodo = PeriodoTablaCinco(u, P, ArmonicoActual);
    // The negated comparison turns away NaN together with zero and negative periods; infinity
    // needs its own test.
    if (!(periodo > 0) || !std::isfinite(periodo)) return;

    const bool cincos = TextoGuante.find("fives") != std::string::npos;
    lienzo.Font.Nombre = "Arial";
    lienzo.Font.Negrita = false;
    const double divisor = (dispositivo.EsPantalla || cincos) ? 2.0 : 2.5;
    lienzo.Font.Height = -std::max(1, R(std::abs(R_ - r) / divisor));
    lienzo.Brush.Estilo = EstiloBrocha::Solida;
    lienzo.Brush.Color = 0xFFFFFF;
    lienzo.Font.Color = ColorDeDispositivo(0);

    static TMarcasCalendario marcas;
    const double inicio = vuelta * periodo + (u == 'e' ? EpocaTablaCinco() : diaCarta);
    // The font must be set before this, because the height of "M" is measured with it. The length
    // passed is the circle midway between the radii, 2π(R + r)/2. The loop below includes the last
    // index, hence the cap.
    const int ultima =
        std::min(MarcasDeCalendario(marcas, lienzo.TextHeight("M"), kPi * (R_ + r), periodo, inicio),
                 MaxMarcasCalendario - 1);

    lienzo.Pen.Estilo = EstiloPluma::Solida;
    lienzo.Pen.Color = ColorDeDispositivo(0);
    DibujarCirculo(lienzo, cx, cy, r, -1, 0, DecimasMmAPixeles(1));
    const double theta0 = 180 + lambda0 - rho;

    double cos0 = 0, sin0 = 0;
    const ModoFondo fondo = lienzo.Fondo;
    for (int k = 0; k <= ultima; ++k) {
        const TMarcaCalendario& m = marcas[k];
        const double angulo = theta0 + 360 * m.Posicion;
        const double largo = m.Largo;
        lienzo.Pen.Color = ColorDeDispositivo(0);
        lienzo.Pen.Ancho = DecimasMmAPixeles(1);
        const TPunto p = Polar(cx, cy, angulo, r), q = Polar(cx, cy, angulo, r + largo);
        lienzo.MoveTo(p.x, p.y);
        lienzo.LineTo(q.x, q.y);
        if (k == 0) {
            // Half the marker's base as an angle: 0.57735 is tan 30°, so the triangle is about
            // equilateral. A tick of 10 at r = 100 gives 3.3 degrees to each side; r = 0 would
            // divide by zero.
            const double d = r > 0 ? 0.57735 * largo / r * 180 / kPi : 0.0;
            lienzo.Brush.Color = ColorDeFondo(255);
            lienzo.Pen.Color = ColorDeDispositivo(255);
            lienzo.Polygon({Polar(cx, cy, theta0 - d, r), Polar(cx, cy, theta0, r + largo), Polar(cx, cy, theta0 + d, r),
                            Polar(cx, cy, theta0, r)});
            lienzo.Brush.Color = 0xFFFFFF;
            lienzo.Pen.Color = ColorDeDispositivo(0);
        }

        const double ca = std::cos(angulo * kPi / 180), sa = std::sin(angulo * kPi / 180);
        if (k == 0) {
            cos0 = ca;
            sin0 = sa;
        }
        if (m.Etiqueta.empty()) continue;
        if (cincos && k % 5 != 0) continue;
        // A mark that closes the turn points the same way as mark 0, so its label, within about
        // half a degree, would overprint the first.
        if (k > 0 && std::abs(ca - cos0) + std::abs(sa - sin0) < 0.01) continue;
        lienzo.Font.Color = ColorDeDispositivo(ColorHsb(m.Tono, m.Saturacion / 1000.0, m.Brillo / 1000.0));
        lienzo.Fondo = ModoFondo::Transparente;
        // Centres the label between the middle of its tick and the outer radius: r = 100, tick 10
        // and R = 130 give 117.5.
        const TPunto c = Polar(cx, cy, angulo, (r + 0.5 * largo + R_) / 2);
        lienzo.TextOut(c.x - lienzo.TextWidth(m.Etiqueta) / 2, c.y - lienzo.TextHeight(m.Etiqueta) / 2, m.Etiqueta);
        lienzo.Fondo = fondo;
    }
    lienzo.Font.Color = ColorDeDispositivo(0);
}

/*
 * Draws two harmonic figures inside a band of the wheel: rings of numbered medallions, where a
 * medallion can show the points' vector sum at its own harmonic, and concentric rings with one
 * projection per point of the sum set. The medallion layout is computed first as plain geometry
 * without touching the canvas; the drawing routine then goes through the result in order. Both
 * figures reserve their space before drawing and take divisions, widths and colours from the
 * shared chart settings.
 */
#include "chartdrawing/dialesarmonicos.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/disenorueda.h"
#include "chartdrawing/figuraarmonica.h"
#include "chartdrawing/pintorcarta.h"
#include "chartdrawing/sumasarmonicas.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"

namespace {

constexpr double kPi = std::numbers::pi;

int R(double x) { return int(Round(x)); }

// Past the end of a label the answer is a blank, so a short or empty label simply has the later
// options off.
char Caracter(const std::string& s, std::size_t i) { return i < s.size() ? s[i] : ' '; }

// a and b are copies, so whatever AjustarRadios does to them affects the reservation and not the
// radii the caller draws with.
void Reservar(int a, int b) {
    AjustarRadios(a, b, TamanosMarca[1], TamanosMarca[2]);
    ReservarCaja(b + EscalarRadio(TamanosMarca[2]), b - EscalarRadio(TamanosMarca[1]));
    AmpliarBandaAspectos(std::min(a, b), std::max(a, b));
}

}  // namespace

std::vector<TMedallon> DisponerMedallones(int cx, int cy, int R0, int N, int t, double rotacion, double m,
                                          const std::string& etiqueta, double& radioFinal, int rInterior) {
    std::vector<TMedallon> v;
    N = std::max(N, 1);
    // N circles of radius b, centred at R - b, touch when (R - b) sin(pi / N) = b, hence b = R s /
    // (s + 1). For N = 12 and R = 100, s is 0.259, b is 20.6 and the next ring starts at 58.9.
    const double s = std::sin(kPi / N);
    const bool espiral = Caracter(etiqueta, 1) == 'y';
    const bool multiplos = Caracter(etiqueta, 2) == 'o';
    const long long mult = Round(m);
    const double sigma = s / (s + 1);
    // The innermost reach of the t rings when every medallion is scaled by c.
    auto alcance = [&](double c) {
        // Follows the same radius steps as the placing loop further down; a change to one must be
        // made in the other. In a spiral the ring's last medallion, j = N - 1, reaches farthest
        // in.
        double Ranillo = R0, minimo = R0;
        for (int k = 1; k <= t; ++k) {
            const double b = c * sigma * Ranillo;
            const double Rj = espiral ? Ranillo - 2 * b * (N - 1) / N : Ranillo;
            minimo = std::min(minimo, Rj - 2 * c * sigma * Rj);
            Ranillo -= 2 * b;
        }
        return minimo;
    };
    // Touching medallions take s/(s + 1) of their ring's radius each; when t
    // such rings would run past the band's inner edge (into the zodiac ring
    // and its glyphs), every medallion is shrunk by one factor so the rings
    // end on that edge.
    double encoger = 1.0;
    // Bisection on the common factor: a larger factor reaches farther in, `bajo` is kept at a
    // value that fits and `alto` at one that does not. With N = 12, three rings from 100 would end
    // at 20.4; for an inner edge of 50 the factor becomes about 0.50. Taking `bajo` keeps the
    // rings on the right side of the edge.
    if (t > 0 && rInterior > 0 && rInterior < R0 && alcance(1.0) < rInterior) {
        double bajo = 0.0, alto = 1.0;
        for (int i = 0; i < 40; ++i) {
            const double medio = (bajo + alto) / 2;
            (alcance(medio) >= rInterior ? bajo : alto) = medio;
        }
        encoger = bajo;
    }
    double Ranillo = R0;
    for (int k = 1; k <= t; ++k) {
        const double b = encoger * sigma * Ranillo;
        for (int j = 0; j < N; ++j) {
            double bj = b, u = Ranillo - b;
            if (espiral) {
                // The radius shrinks by 2b / N per medallion, so after N of them it has reached
                // the start of the next ring and the spiral runs on without a step.
                const double Rj = Ranillo - 2 * b * j / N;
                bj = encoger * sigma * Rj;
                u = Rj - bj;
            }
            // Medallions sit in the middle of their division, counted anticlockwise from the left.
            // With no rotation and N = 12 the first is at 195 degrees, just below the left point,
            // since screen y grows downward.
            const double ang = (180.0 - rotacion + (j + 0.5) * 360.0 / N) * kPi / 180.0;
            TMedallon md;
            md.Numero = j + N * (k - 1) + 1;
            md.X = cx + u * std::cos(ang);
            md.Y = cy - u * std::sin(ang);
            md.Radio = bj;
            if (multiplos) {
                // Zero is tested first because a remainder by zero is undefined. Numbers that are
                // not multiples keep the defaults of TMedallon.
                if (mult != 0 && md.Numero % mult == 0) {
                    md.ArmonicoFigura = 1;
                    md.ArmonicoSuma = md.Numero;
                }
            } else {
                md.ArmonicoFigura = m;
                // The sum uses a whole harmonic while the figure keeps the fractional m: m = 1.2
                // and number 4 give 4.8, so 5.
                md.ArmonicoSuma = double(Round(m * md.Numero));
            }
            v.push_back(md);
        }
        Ranillo -= 2 * b;
    }
    // With no rings this is still R0, and the division lines drawn to it have no length.
    radioFinal = Ranillo;
    return v;
}

void DibujarDialArmonicos(int cx, int cy, int rInterior, Lienzo& lienzo, int cuenta,
                          std::span<const TPuntoFigura> puntos, double rotacion, double m,
                          const std::string& etiqueta, int anillos, int R0) {
    Reservar(rInterior, R0);
    // A division count typed far beyond any readable dial is held to 1000
    // medallions a ring, so the figure still finishes.
    const int N = int(std::clamp<double>(Round(DivisionesCirculo), 1, 1000));
    anillos = std::clamp(anillos, 0, 23);
    lienzo.Font.Nombre = "Arial";
    lienzo.Font.Color = 0;
    lienzo.Font.FijarSize(int(EscalarAPixeles(8)));
    lienzo.Fondo = ModoFondo::Transparente;
    const int grueso = AnchosFigura.Grueso;
    if (ItemActivo('o')) {
        DibujarCirculo(lienzo, cx, cy, R0, -1, ColorDeDispositivo(0), grueso);
        CierreBandas = true;
    }

    // Held to the span's size, so a larger count cannot read past the points. The two lists filled
    // below run in parallel: the same index means the same point.
    cuenta = std::clamp<int>(cuenta, 0, int(puntos.size()));
    std::vector<float> longitudes;
    std::vector<std::string> codigos;
    for (int i = 0; i < cuenta; ++i) {
        longitudes.push_back(float(puntos[i].Longitud));
        codigos.push_back(puntos[i].Codigo);
    }
    const std::string tipo(1, Caracter(etiqueta, 0));
    const bool centrado = Caracter(etiqueta, 0) == 'i';
    double radioFinal = R0;
    const std::vector<TMedallon> medallones =
        DisponerMedallones(cx, cy, R0, N, anillos, rotacion, m, etiqueta, radioFinal, rInterior);
    for (const TMedallon& md : medallones) {
        const int x = R(md.X), y = R(md.Y), b = R(md.Radio);
        if (md.ArmonicoFigura != 0) {
            double amplitud = 0, fase = 0;
            // The sum's phase turns the projection and its amplitude sizes or weights it only
            // through DibujarProyeccion; the hue comes from the medallion's number among N
            // divisions, not from the harmonic summed.
            SumaVectorialArmonica(longitudes, codigos, md.ArmonicoSuma, amplitud, fase);
            DibujarProyeccion(true, x, y, lienzo, md.ArmonicoFigura, fase, 0.0, 1.0, TonoArmonico(md.Numero, N),
                              amplitud, tipo, b, b, R(md.Radio / 3));
        }
        DibujarCirculo(lienzo, x, y, b, -1, ColorDeDispositivo(0), grueso);

        // The number, over the figure.
        double f = md.Numero <= 99 ? 1.25 : 1.0;
        if (PuntosDibujados.empty() && centrado) f *= 2;
        lienzo.Font.Nombre = "Arial";
        lienzo.Font.Color = 0;
        // The size must be set before the text is measured below. A radius of 30 with a number up
        // to 99 asks for a height of 12.5, or 25 when centred with no points drawn.
        lienzo.Font.FijarSize(TamanoDeLetraParaAltura("Arial", f * md.Radio / 3));
        const std::string texto = std::to_string(md.Numero);
        const int ancho = lienzo.TextWidth(texto), alto = lienzo.TextHeight(texto);
        if (centrado) {
            lienzo.Fondo = ModoFondo::Transparente;
            lienzo.TextOut(x - ancho / 2, y - alto / 2, texto);
        } else {
            // An opaque background keeps the number readable over the figure. The mode outlasts
            // the loop, so it is set back to transparent afterwards.
            lienzo.Fondo = ModoFondo::Opaco;
            lienzo.Brush.Estilo = EstiloBrocha::Solida;
            lienzo.Brush.Color = ColorDeFondo(0xFFFFFF);
            lienzo.TextOut(x - ancho / 2, y - R(0.93 * md.Radio), texto);
        }
    }
    lienzo.Fondo = ModoFondo::Transparente;

    if (ItemActivo('d')) {
        lienzo.Pen.Ancho = grueso;
        lienzo.Pen.Color = ColorDeDispositivo(0);
        lienzo.Pen.Estilo = EstiloPluma::Solida;
        for (int i = 0; i < N; ++i) {
            // No half step here, unlike the medallions' angles, so the lines fall between
            // neighbouring medallions.
            const double ang = 180.0 - rotacion + i * 360.0 / N;
            const TPunto p = PuntoPolar(cx, cy, ang, R0), q = PuntoPolar(cx, cy, ang, radioFinal);
            lienzo.MoveTo(p.x, p.y);
            lienzo.LineTo(q.x, q.y);
        }
    }
}

void DibujarAnillosDominio(int cx, int cy, int c, Lienzo& lienzo, int cuenta, std::span<const TPuntoFigura> puntos,
                           double rotacion, int e) {
    Reservar(c, e);
    lienzo.Fondo = ModoFondo::Opaco;
    const int grueso = AnchosFigura.Grueso;
    DibujarCirculo(lienzo, cx, cy, e, -1, ColorDeDispositivo(0), grueso);
    cuenta = std::clamp<int>(cuenta, 0, int(puntos.size()));
    // The pointers refer into `puntos`. Empty codes are excluded explicitly because find on an
    // empty text succeeds at position 0.
    std::vector<const TPuntoFigura*> suma;
    for (int i = 0; i < cuenta; ++i)
        if (!puntos[i].Codigo.empty() && DominiosArmonicos.find(puntos[i].Codigo) != std::string::npos)
            suma.push_back(&puntos[i]);
    const int n = int(suma.size());
    for (int l = 0; l < n; ++l) {
        // Both edges are computed from the ring's index and not by adding widths, so rounding does
        // not pile up and neighbours share an edge: c = 100, e = 200 and n = 3 give 100, 133, 167,
        // 200. With n = 0 the loop, and its division, is not entered.
        const int interior = c + R(double(l) * (e - c) / n);
        const int exterior = c + R(double(l + 1) * (e - c) / n);
        double tono = 0, saturacion = 0, valor = 0;
        ColorAHsb(ColorDeSimbolo("t", suma[l]->Codigo), tono, saturacion, valor);
        DibujarProyeccion(true, cx, cy, lienzo, Subarmonico, suma[l]->Longitud, rotacion, valor, tono, 1.0, "m", e,
                          exterior, interior);
    }
    // Drawn again because the last ring extends exactly to e and can cover the first outline.
    DibujarCirculo(lienzo, cx, cy, e, -1, ColorDeDispositivo(0), grueso);
}

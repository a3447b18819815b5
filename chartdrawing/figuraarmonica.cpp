/*
 * Draws one harmonic either as a cosine wave bent round a centre or as shapes set at its division
 * angles. DibujarProyeccion is the general way in: it rejects unusable values, settles the sign of
 * the amplitude and the phase, then picks a routine by the first two letters of the kind text. The
 * flower and the rose share Lobulos for the curve and AnguloBase for its orientation. TextoGuante
 * changes the shapes from outside, and the dial of octaves adds to the running total
 * SumaCuadradosAmplitud. Pen, brush and font settings are not restored, so a caller must set its
 * own afterwards.
 */
#include "chartdrawing/figuraarmonica.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/disenorueda.h"
#include "chartdrawing/pintorcarta.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"

namespace {

constexpr double kGrado = std::numbers::pi / 180.0;
constexpr TColor kBlanco = 0xFFFFFF;

bool Tiene(const std::string& texto, char c) { return texto.find(c) != std::string::npos; }

int Redondo(double x) { return static_cast<int>(Round(x)); }

// The screen angle of figure angle 0 (the first peak).
double AnguloBase(double H, double fase, double rotacion) {
    // H = 0 has no peaks and would divide by zero below. Otherwise the phase is spread over H
    // waves: H = 4, phase 80 and rotation 0 put the first peak at 180 + 20 = 200 degrees.
    if (H == 0.0) return 180.0 - rotacion;
    if (TextoGuante.find("proyect") != std::string::npos)
        return NormalizarGrados(NormalizarGrados(304.47 * H) - fase) / H + 180.0;
    return 180.0 - rotacion + fase / H;
}

// Odd part of n (n halved while even); 1 for powers of two and for n < 1.
int ParteImpar(int n) {
    if (n < 1) return 1;
    while (n % 2 == 0) n /= 2;
    return n;
}

// Fill, outline and ribs of a flower (or the pen of a rose line) on a
// black-and-white device: powers of two black, the rest white.
struct ReglaBlancoNegro {
    bool Negro = false;
    bool Costillas = false;
};
ReglaBlancoNegro ReglaDeArmonico(int n) {
    const int m = ParteImpar(n);
    ReglaBlancoNegro r;
    // 1 counts as odd here and is white, although its odd part is 1. So 8 is black, 5 plain white,
    // and 6 and 9 are white with ribs.
    if (n % 2 != 0 || m > 1) {
        r.Negro = false;
        r.Costillas = (n % 2 == 0 && m > 1) || (n > 0 && n % 9 == 0);
    } else {
        r.Negro = true;
    }
    return r;
}

// The wave round the centre (cx, cy), with angles in degrees. The radius swings about rBase by the
// share A of the distance to rPleno and is held at rMin from below, so deep troughs flatten into
// an arc instead of crossing the centre.
struct Lobulos {
    int cx, cy;
    double H, base, A;
    int rMin, rPleno, rBase;
    bool cubo;

    double Radio(double alfa) const {
        double c = std::cos(H * alfa * kGrado);
        // The odd power keeps the sign of the cosine while narrowing the peaks: 0.5 drops to about
        // 0.002.
        if (cubo) c = std::pow(c, 9);
        return std::max<double>(rMin, rBase + (rPleno - rBase) * A * c);
    }
    TPunto Punto(double alfa) const { return PuntoPolar(cx, cy, base + alfa, Radio(alfa)); }
    // One wave spans 360 / H degrees. With H = 4 and n = 120, lobe 0 starts at -22.5 degrees,
    // peaks at i = 30 and is back at the middle radius at i = 60.
    TPunto Suelo(double alfa) const { return PuntoPolar(cx, cy, base + alfa, rMin); }
    // Figure angle of step i of n in lobe k, the wave starting a quarter before the peak.
    double Alfa(int k, int i, int n) const { return (360.0 / H) * (double(i) / n + k - 0.25); }
};

void DibujarFlor(int cx, int cy, Lienzo& l, double H, double base, double A, int rMin, int rPleno, int rBase) {
    // The lobe count is rounded but their spacing keeps the exact H: 4.3 gives 4 lobes of about
    // 83.7 degrees, which do not quite close the circle.
    const int n = Redondo(H);
    if (n < 1) return;
    const bool color = DispositivoEnColor();
    TColor relleno = n == 1 ? RGB(255, 255, 0) : ColorArmonico(n, 12);
    TColor contorno = RGB(255, 0, 0);
    int anchoContorno = DecimasMmAPixeles(3);
    bool costillas = false;
    if (!color) {
        const ReglaBlancoNegro r = ReglaDeArmonico(n);
        relleno = r.Negro ? 0 : kBlanco;
        contorno = r.Negro ? kBlanco : 0;
        anchoContorno = DecimasMmAPixeles(1.5);
        costillas = r.Costillas;
    }
    const TColor rellenoDispositivo = ColorDeDispositivo(relleno);
    l.Pen.Ancho = 1;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Color = rellenoDispositivo;
    l.Brush.Color = rellenoDispositivo;
    l.Brush.Estilo = EstiloBrocha::Solida;

    const Lobulos lob{cx, cy, H, base, A, rMin, rPleno, rBase, TextoGuante.find("qube") != std::string::npos};
    const bool nueve = n % 9 == 0;
    for (int k = 0; k < n; ++k) {
        std::vector<TPunto> poligono;
        poligono.reserve(121);
        // Only the first half of the wave, where the cosine is not negative, is filled. Points 0
        // to 59 run along the outer edge and 60 to 120 come back along rMin, so point 120 - j lies
        // on the same ray as outer point j; the ribs below depend on this numbering.
        for (int i = 0; i < 60; ++i) poligono.push_back(lob.Punto(lob.Alfa(k, i, 120)));
        for (int i = 60; i >= 0; --i) poligono.push_back(lob.Suelo(lob.Alfa(k, i, 120)));
        l.Polygon(poligono);
        if (costillas) {
            // Starting at 120 pairs an outer point with the floor point under it, so the ribs of
            // multiples of 9 run radially. Starting at 60 pairs outer points at equal distance on
            // both sides of the peak, so the other ribs run across the lobe.
            if (nueve) DibujarBandaLobulo(l, poligono, 2, 120, 1);
            else DibujarBandaLobulo(l, poligono, 1, 60, rPleno > 300 ? 2 : 1);
            // DibujarBandaLobulo leaves its own pen and white brush behind, so the fill colours
            // must be set again before the next lobe.
            l.Pen.Color = rellenoDispositivo;
            l.Brush.Color = rellenoDispositivo;
            l.Pen.Ancho = 1;
        }
    }

    if (n == 1 || !color) {
        // Fewer steps per lobe as the lobes multiply: H = 9 gives 360 / 3 = 120 steps, H = 16
        // gives 90.
        const int pasos = H > 1 ? 360 / std::max(1, Redondo(std::sqrt(H))) : 360;
        l.Pen.Color = ColorDeDispositivo(contorno);
        l.Pen.Ancho = std::max(2, anchoContorno);
        // The outline goes in a second pass, after all the fills, so that no lobe covers its
        // neighbour's line. Unlike the fill it follows the whole wave, troughs included.
        for (int k = 0; k < n; ++k) {
            std::vector<TPunto> linea;
            linea.reserve(pasos + 1);
            for (int i = 0; i <= pasos; ++i) linea.push_back(lob.Punto(lob.Alfa(k, i, pasos)));
            l.Polyline(linea);
        }
        l.Pen.Ancho = 1;
        l.Pen.Color = rellenoDispositivo;
    }
}

void DibujarRosa(int cx, int cy, Lienzo& l, double H, double base, double V, double tono, double A,
                 const std::string& tipo, int rMin, int rPleno) {
    const int n = Redondo(H);
    TColor c = ColorHsb(tono, 1, V);
    if (!DispositivoEnColor()) c = ReglaDeArmonico(n).Negro ? 0 : kBlanco;
    // The rose swings about the middle of the two radii, rounded up, and not about the base radius
    // given to DibujarProyeccion.
    const int rBase = (rPleno + rMin + 1) / 2;
    l.Pen.Color = ColorDeDispositivo(c);
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Ancho = std::max(2, DecimasMmAPixeles(Tiene(tipo, 'g') ? 6 : 3));
    if (H == 0.0) {
        // A dashed circle: every second of 144 arcs of 2.5 degrees.
        for (int j = 0; j < 144; j += 2) {
            const TPunto a = PuntoPolar(cx, cy, j * 2.5, rBase);
            const TPunto b = PuntoPolar(cx, cy, (j + 1) * 2.5, rBase);
            l.MoveTo(a.x, a.y);
            l.LineTo(b.x, b.y);
        }
        return;
    }
    const Lobulos lob{cx, cy, H, base, A, rMin, rPleno, rBase, TextoGuante.find("qube") != std::string::npos};
    for (int k = 0; k < n; ++k) {
        std::vector<TPunto> linea;
        linea.reserve(121);
        // Step 120 of one lobe is step 0 of the next, so the separate polylines join into one
        // line.
        for (int i = 0; i <= 120; ++i) linea.push_back(lob.Punto(lob.Alfa(k, i, 120)));
        l.Polyline(linea);
    }
}

void DibujarDisco(int cx, int cy, Lienzo& l, double fase, double V, double tono, double A, int rPleno) {
    const TColor c = ColorDeDispositivo(ColorHsb(tono, 1, V));
    l.Pen.Color = c;
    l.Pen.Ancho = 1;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Brush.Color = c;
    l.Brush.Estilo = EstiloBrocha::Solida;
    // Only the disc follows the amplitude; the pointer always ends at rPleno, so the phase stays
    // readable when the disc is small.
    const int r = Redondo(rPleno * A);
    l.Ellipse(cx - r, cy - r, cx + r + 1, cy + r + 1);
    const double angulo = fase + 180.0;
    const TPunto p1 = PuntoPolar(cx, cy, angulo, 0.85 * rPleno);
    const TPunto p2 = PuntoPolar(cx, cy, angulo, rPleno);
    DibujarPuntaFlecha(p1.x, p1.y, p2.x, p2.y, 0.15 * rPleno, 0.3, 1, 1, l);
}

void DibujarSectores(int cx, int cy, Lienzo& l, double H, double fase, double rotacion, double V, double tono,
                     double A, const std::string& tipo, int rMin, int rPleno, int rBase) {
    const int n = Redondo(H);
    if (n < 1) return;
    const char letra = tipo.empty() ? ' ' : tipo[0];
    double ancho = 0.0;
    // For "I" and "i" the sector width carries the amplitude, A = 1 filling the whole division.
    // For "m" the width is fixed at half a division and the amplitude goes into the colour
    // instead.
    if (letra == 'I' || letra == 'i') ancho = (360.0 / H) * A;
    else if (letra == 'm') ancho = (360.0 / H) * 0.5;
    const int cuarto = Redondo(4 * H);
    // N is always odd, so one strip is centred on the division and mitad strips lie on each side.
    // With rMin = 200 and H = 4, 200 / 16 gives 12 and N = 25; small rings still get 5 strips.
    const int N = std::max(5, 2 * (cuarto > 0 ? rMin / cuarto : 0) + 1);
    const int mitad = N / 2;
    const bool blanco = Tiene(tipo, 'u');
    for (int d = 1; d <= n; ++d) {
        const double w = NormalizarGrados(180.0 - rotacion + fase + 360.0 * d / H);
        for (int s = -mitad; s <= mitad; ++s) {
            // t is 1 in the central strip and 0 in the two outermost, and drives the shading
            // across the sector.
            const double t = double(mitad - std::abs(s)) / mitad;
            double S = 0.0, valor = V;
            switch (letra) {
                case 'I':
                    S = std::sqrt(std::sqrt(A)) * t;
                    valor = 0.2 * S + 0.8;
                    break;
                case 'i':
                    S = 1.0;
                    valor = 0.4 * std::sqrt(t) + 0.6 * V;
                    break;
                case 'm':
                    // Saturation and value move together, so the sector fades towards white at its
                    // edges: with V = 0.5 and A = 1 the centre has S = 1 and value 0.5, the edge S
                    // = 0.25 and value 0.875.
                    S = 0.75 * A * t + 0.25;
                    valor = V * S + (1.0 - S);
                    break;
                default:
                    break;
            }
            // A negative hue asks for grey, so hue and saturation are dropped and only the value
            // remains.
            TColor c = tono < 0 ? ColorHsb(0, 0, valor) : ColorHsb(tono, S, valor);
            if (blanco) c = kBlanco;
            const double a1 = w + (s - 0.5) * ancho / N;
            const double a2 = w + (s + 0.5) * ancho / N;
            // DibujarSectorAnillo is given radians, whereas PuntoPolar is given degrees.
            DibujarSectorAnillo(c, l, cx, cy, rBase, rPleno, a1 * kGrado, a2 * kGrado);
        }
    }
}

}  // namespace

void DibujarCuadrilateroSector(Lienzo& l, int cx, int cy, double a1, double a2, double r1, double r2) {
    // The corners go round the shape, so the sides do not cross. The inner and outer sides are
    // straight chords, which is why callers build wide wedges from several narrow pieces.
    l.Polygon({PuntoPolar(cx, cy, a1, r1), PuntoPolar(cx, cy, a1, r2), PuntoPolar(cx, cy, a2, r2),
               PuntoPolar(cx, cy, a2, r1)});
}

void DibujarBandaLobulo(Lienzo& l, const std::vector<TPunto>& p, int paso, int inicio, int anchoPluma) {
    // A step below 1 would never bring a and b together and the loop would not end.
    if (paso < 1 || p.empty()) return;
    const int ultimo = int(p.size()) - 1;
    l.Pen.Color = ColorDeDispositivo(0);
    l.Pen.Ancho = anchoPluma;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Brush.Color = kBlanco;
    l.Brush.Estilo = EstiloBrocha::Solida;
    // With 121 points, step 2 and start 120, the first rib joins points 0, 2, 118 and 120, and the
    // loop stops when both reach 60, after 30 ribs.
    for (int a = 0, b = inicio; a < b; a += paso, b -= paso) {
        const int a2 = std::min(a + paso, ultimo), b1 = std::min(b, ultimo), b2 = std::max(0, b - paso);
        l.Polygon({p[a], p[a2], p[b2], p[b1]});
    }
}

void DibujarDientesArmonicos(int cx, int cy, Lienzo& l, double H, double fase, double rotacion, double A,
                             const std::string& tipo, int rMin, int rPleno) {
    const int n = Redondo(H);
    if (n < 1) return;
    const TColor c = ColorDeDispositivo(ColorArmonico(n, 12));
    l.Pen.Color = c;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Brush.Color = c;
    l.Brush.Estilo = EstiloBrocha::Solida;
    const double base = AnguloBase(H, fase, rotacion);
    // Half the foot of a spike in degrees. At H = 72 the peaks stand 5 degrees apart, just the
    // width of two halves of 2.5, so higher harmonics get narrower spikes.
    const double medio = H > 72 ? 1.25 : 2.5;
    const bool abanicos = tipo.size() >= 3 && tipo[2] != 'x';
    if (abanicos) {
        const double r = rMin + Redondo(0.175 * (rPleno - rMin));
        std::vector<TPunto> circulo;
        for (int i = 0; i <= 72; ++i) circulo.push_back(PuntoPolar(cx, cy, 5.0 * i, r));
        l.Pen.Ancho = DecimasMmAPixeles(1.45);
        l.Polyline(circulo);
    }
    // Half the angular width that the amplitude takes of one division. It shapes only the fans;
    // the spikes reach rPleno whatever the amplitude.
    const double W = (360.0 / H) * A / 2.0;
    for (int k = 1; k <= n; ++k) {
        const double theta = base + 360.0 * k / H;
        if (abanicos) {
            l.Pen.Ancho = 1;
            const double r1 = rMin + Redondo(0.35 * (rPleno - rMin));
            // Each side of a fan has 17 strips of W / 32 degrees, so it reaches a little past half
            // of W: H = 4 and A = 1 give W = 45 and about 23.9 degrees.
            const double lado = (17.0 / 32.0) * W;
            for (int j = 0; j < 17; ++j) {
                DibujarCuadrilateroSector(l, cx, cy, theta + lado * j / 17, theta + lado * (j + 1) / 17, r1, rPleno);
                DibujarCuadrilateroSector(l, cx, cy, theta - lado * (j + 1) / 17, theta - lado * j / 17, r1, rPleno);
            }
        }
        l.Pen.Ancho = 1;
        l.Polygon({PuntoPolar(cx, cy, theta, rPleno), PuntoPolar(cx, cy, theta - medio, rMin),
                   PuntoPolar(cx, cy, theta + medio, rMin)});
    }
}

void DibujarOctavasArmonicas(bool primera, int cx, int cy, Lienzo& l, double H, double A, const std::string& tipo,
                             int rMin, int rPleno, int rBase) {
    const int n = Redondo(H);
    const int N = Redondo(DivisionesCirculo);
    if (tipo.size() < 3 || n < 1 || N < 1) return;
    // k is the place on the dial and o the octave, both from 0. With N = 12, harmonic 14 has k = 1
    // and o = 1, sharing its place with harmonic 2.
    const int k = (n - 1) % N;
    const int o = (n - 1) / N;
    const double sigma = 1.0 / (13.0 * std::sqrt(2.0));
    if (tipo[2] == 'x') {
        A *= std::sqrt(ExpGaussOrbe(sigma, sigma, H));
        // The weight curve is the same for the whole dial, so it is drawn only with the first
        // harmonic. For N = 12 it meets the middle of each first-octave wedge at that wedge's own
        // harmonic: i = 5 is 195 degrees and gives 12 x 30 / 360 = 1.
        if (primera) {
            l.Pen.Ancho = 1;
            l.Pen.Estilo = EstiloPluma::Solida;
            l.Pen.Color = ColorDeDispositivo(ColorHsb(300, 1, 1));
            std::vector<TPunto> espiral;
            for (int i = 5; i <= 120; ++i)
                espiral.push_back(PuntoPolar(
                    cx, cy, 3.0 * i + 180.0,
                    rBase + (rPleno - rBase) * std::sqrt(ExpGaussOrbe(sigma, sigma, N * (3.0 * i + 15) / 360.0))));
            l.Polyline(espiral);
        }
    }
    const TColor c = ColorDeDispositivo(ColorArmonico(n, 12));
    l.Pen.Color = c;
    l.Pen.Ancho = 1;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Brush.Color = c;
    l.Brush.Estilo = EstiloBrocha::Solida;
    // Higher octaves get narrower wedges and smaller labels, so that the lower ones at the same
    // place stay visible beside them.
    const double v = std::pow(0.6666, o);
    const double factor = std::pow(0.5678, o);
    // The amplitude is added after any Gaussian weighting. The total is never reset here, so it
    // keeps growing from call to call.
    SumaCuadradosAmplitud += A * A;

    l.Font.Nombre = "Arial";
    l.Font.Color = ColorDeDispositivo(n == 9 ? RGB(255, 0, 0) : 0);
    l.Fondo = ModoFondo::Transparente;
    l.Font.FijarSize(TamanoDeLetraParaAltura("Arial", rPleno / 4.0));
    // The digit is measured at the full size of octave 0, before the font shrinks, so that labels
    // of successive octaves step inwards by the same unit.
    const int w2 = l.TextWidth("2");
    const double radioEtiqueta = rPleno - Redondo(w2 * (1.55 * o + 1));
    l.Font.FijarSize(TamanoDeLetraParaAltura("Arial", rPleno * factor / 4.0));

    const double R = std::max<double>(rMin, rBase + (rPleno - rBase) * A);
    double angulos[5];
    // Wedges of one place share their starting edge: with N = 12, harmonic 14 runs from 210 to
    // about 230 degrees, harmonic 2 from 210 to 240. Entry 2 is the middle, where the label goes.
    for (int i = 0; i <= 4; ++i) angulos[i] = (i * v / 4.0 + k) * 360.0 / N + 180.0;
    for (int i = 0; i < 4; ++i) DibujarCuadrilateroSector(l, cx, cy, angulos[i], angulos[i + 1], rMin, R);
    const std::string texto = std::to_string(n).substr(0, 6);
    const TPunto p = PuntoPolar(cx, cy, angulos[2], radioEtiqueta);
    l.TextOut(p.x - l.TextWidth(texto) / 2, p.y - l.TextHeight(texto) / 2, texto);
}

void DibujarProyeccion(bool primera, int cx, int cy, Lienzo& l, double H, double fase, double rotacion, double V,
                       double tono, double A, const std::string& tipo, int rMin, int rPleno, int rBase) {
    // Values that are not finite must stop here, because the routines round H to a count and turn
    // the radii into pixels.
    if (tipo == "DfuS" || A == 0.0 || !std::isfinite(A) || !std::isfinite(H)) return;
    // Turning the phase by half a wave swaps peaks and troughs, so the figure stays the same while
    // the routines see only positive amplitudes.
    if (A < 0) {
        A = -A;
        fase += 180.0;
    }
    const char primero = tipo.empty() ? ' ' : tipo[0];
    const char segundo = tipo.size() > 1 ? tipo[1] : ' ';
    // This comes after the sign change and overwrites the phase, so with "q" a negative amplitude
    // draws the same figure as a positive one.
    if (primero == 'D' && tipo.size() > 2 && tipo[2] == 'q') {
        A *= A;
        fase = 0.0;
    }
    if (primero == 'D') {
        // The flower and the rose get a finished base angle; the spikes compute it themselves from
        // phase and rotation, and the dial uses neither.
        if (segundo == 'i') DibujarRosa(cx, cy, l, H, AnguloBase(H, fase, rotacion), V, tono, A, tipo, rMin, rPleno);
        else if (segundo == 'T') DibujarDientesArmonicos(cx, cy, l, H, fase, rotacion, A, tipo, rMin, rPleno);
        else if (segundo == 'V') DibujarOctavasArmonicas(primera, cx, cy, l, H, A, tipo, rMin, rPleno, rBase);
        else DibujarFlor(cx, cy, l, H, AnguloBase(H, fase, rotacion), A, rMin, rPleno, rBase);
    } else if (primero == 'b') {
        DibujarDisco(cx, cy, l, fase, V, tono, A, rPleno);
    } else {
        DibujarSectores(cx, cy, l, H, fase, rotacion, V, tono, A, tipo, rMin, rPleno, rBase);
    }
}

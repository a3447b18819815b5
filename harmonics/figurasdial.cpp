#include "harmonics/figurasdial.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "harmonics/ayudadibujo.h"
#include "harmonics/dialesarmonicos.h"

using namespace ayuda;

namespace {

constexpr std::array<int, 36> Cuentas36 = {15, 15, 11, 19, 15, 12, 18, 20, 21, 9,  13, 13,
                                           16, 10, 12, 16, 19, 18, 15, 10, 13, 9,  19, 12,
                                           20, 20, 21, 22, 19, 11, 20, 15, 11, 23, 27, 15};
constexpr std::array<int, 12> Cuentas12 = {41, 46, 59, 35, 38, 53, 38, 40, 61, 52, 46, 65};

constexpr std::array<double, 4> FasesP4 = {16.9, 107.05, 250.9, 304.16};
constexpr std::array<int, 4> TiposP4 = {1, 0, 2, 0};
constexpr std::array<double, 9> LongitudesNueve = {16.9, 245.36, 251.86, 284.3, 107.05, 43.4, 203.4, 304.16, 143.4};

void FijarArial(Lienzo& l, double tamano) {
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(std::max<int>(1, static_cast<int>(std::min<long long>(EscalarAPixeles(tamano), 2000))));
}

// The wave layout of the phase diagrams: left edge, width, half-height, axis.
struct TOndas {
    int Izquierda, Ancho, Medio, Eje;
};
// The left room is at least what the value numbers take at the diagram's
// own letter (a height of a 48th of its width) with their ticks, so that a
// "-1.00" is never cut at the page's edge, whatever the page's resolution.
TOndas DisposicionOndas(Lienzo& l, const TDispositivo& d) {
    int w0 = l.TextWidth(" -000.25  ");
    const TFuente letra = l.Font;
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        const int P = d.Ancho - Px(1.3 * w0) - d.MargenIzquierdo - d.MargenDerecho;
        LetraParaAltura(l, P / 48.0);
        const int necesario = l.TextWidth("-0.00 ") + Px(2.0 * P / 81) + Px(P / 81.0) + 2;
        if (necesario <= w0) break;
        w0 = necesario;
    }
    l.Font = letra;
    const int P = d.Ancho - Px(1.3 * w0) - d.MargenIzquierdo - d.MargenDerecho;
    const int S = P / 4;
    return {d.MargenIzquierdo + w0, P, S, d.MargenSuperior + Px(1.5 * S)};
}

void Fases(Lienzo& l, const TOndas& o, const std::string& titulo, std::vector<double> k, double f, double g,
           std::vector<std::string> rotulos, std::vector<double> pa, std::vector<double> A, std::vector<double> fi) {
    DibujarDiagramaFases(l, titulo, k, o.Medio, o.Ancho, o.Eje, o.Izquierda, f, g, rotulos, pa, A, fi);
}

// The cobweb of x -> 3x mod 1 as a figure a reader can follow: a title, the
// square of x(n) across and x(n+1) up with their numbers and names, the
// diagonal and the map's three teeth in grey under the orbit, and under the
// square a key of the step colours and of the two kinds of dot.
void DibujarLaminaOrbita(Lienzo& l, int izquierda, int arriba, int ancho, int alto, int pasos, double pasoTono) {
    FijarArial(l, 12);
    const int h = l.TextHeight("M");
    const int margenIzquierdo = l.TextWidth("0.25") + 2 * h;
    const int lado = std::max(10, std::min(ancho - margenIzquierdo - h, alto - 2 * h - 2 * h - 4 * h));
    const int x0 = izquierda + margenIzquierdo + (ancho - margenIzquierdo - lado) / 2, y0 = arriba + 2 * h + lado;
    l.Fondo = ModoFondo::Transparente;
    l.Font.Color = ColorDeDispositivo(0);
    const std::string titulo = "\xD3rbita de x(n+1) = 3 x(n) mod 1: " + std::to_string(pasos) + " pasos";
    TextoCentradoX(l, x0 + lado / 2, arriba, titulo);

    // The map's teeth and the diagonal, thin and grey.
    l.Pen.Color = ColorDeDispositivo(0xB0B0B0);
    l.Pen.Ancho = 1;
    Linea(l, x0, y0, x0 + lado, y0 - lado);
    for (int k = 0; k < 3; ++k) Linea(l, x0 + Px(lado * k / 3.0), y0, x0 + Px(lado * (k + 1) / 3.0), y0 - lado);
    l.Brush.Estilo = EstiloBrocha::Clara;
    l.Pen.Color = ColorDeDispositivo(0);
    l.Rectangle(x0, y0 - lado, x0 + lado + 1, y0 + 1);
    l.Brush.Estilo = EstiloBrocha::Solida;
    DibujarOrbitaTriplicacion(l, pasos, 4, x0, lado, lado, y0, pasoTono);

    // Numbers and names of the axes.
    l.Pen.Color = ColorDeDispositivo(0);
    l.Pen.Ancho = 1;
    FijarArial(l, 12);
    for (int k = 0; k <= 4; ++k) {
        const std::string t = Formato("%.2f", k / 4.0);
        const int xk = x0 + Px(lado * k / 4.0), yk = y0 - Px(lado * k / 4.0);
        Linea(l, xk, y0, xk, y0 + h / 3);
        TextoCentradoX(l, xk, y0 + h / 3, t);
        Linea(l, x0 - h / 3, yk, x0, yk);
        if (k > 0) l.TextOut(x0 - h / 3 - 2 - l.TextWidth(t), yk - h / 2, t);  // the corner's 0 is written once
    }
    TextoCentradoX(l, x0 + lado / 2, y0 + h / 3 + h, "x(n)");
    l.Font.Escapamiento = 900;
    l.TextOut(x0 - h / 3 - 4 - l.TextWidth("0.25") - h, y0 - lado / 2 + l.TextWidth("x(n+1)") / 2, "x(n+1)");
    l.Font.Escapamiento = 0;

    // The key: the hue of the step numbers over one turn of the hues, and the dots.
    int y = y0 + h / 3 + 2 * h + h / 2;
    const int vuelta = pasoTono > 0 ? std::max(1, Px(360.0 / pasoTono)) : pasos;
    const std::string clave = "Color: paso n (el tono da la vuelta cada " + std::to_string(vuelta) + " pasos)";
    l.TextOut(x0, y, clave);
    const int xTira = x0 + l.TextWidth(clave + "  "), largo = std::max(10, x0 + lado - xTira - l.TextWidth("00"));
    for (int k = 0; k < 60; ++k) {
        const TColor c = ColorHsb(360.0 * (k + 0.5) / 60, 1, 1);
        l.Brush.Color = ColorDeFondo(c);
        l.Pen.Color = ColorDeDispositivo(c);
        l.Rectangle(xTira + largo * k / 60, y + h / 6, xTira + largo * (k + 1) / 60 + 1, y + h - h / 6);
    }
    l.Font.Color = ColorDeDispositivo(0);
    y += h + h / 4;
    l.TextOut(xTira - l.TextWidth("0") / 2, y, "0");
    l.TextOut(xTira + largo - l.TextWidth(std::to_string(vuelta)) / 2, y, std::to_string(vuelta));
    y += h + h / 4;
    l.TextOut(x0, y, "Punto peque\xF1o: x(n) en la diagonal; punto grande: x(n+1) en la gr\xE1" "fica de la funci\xF3n");
    l.Fondo = ModoFondo::Opaco;
}

}  // namespace

TTablasDial PrepararTablasDial() {
    TTablasDial t;
    for (int c : Cuentas36) t.A.push_back(c / 15.944);
    t.B.resize(36);
    for (int i = 0; i < 9; ++i) {
        const double m = (t.A[i] + t.A[i + 9] + t.A[i + 18] + t.A[i + 27]) / 4;
        for (int r = 0; r < 4; ++r) t.B[i + 9 * r] = m;
    }
    for (int j = 1; j <= 180; ++j) t.C.push_back(1 + 0.19 * std::cos(2 * Pi * (4.0 * j / 180 - 38.0 / 45)));
    for (int j = 1; j <= 180; ++j) t.E.push_back(Cuentas12[static_cast<int>(12 * (j - 1) / 180)] / 47.833);
    t.F = t.A;
    return t;
}

void DibujarFiguraDial(TDispositivo& d, const std::string& texto) {
    if (!d.Lienzo) return;
    ConservarDispositivo vigente(d);
    Lienzo& l = *d.Lienzo;
    const std::string id = ExtraerCampo("^", texto, "", 1);
    const std::string variante = ExtraerCampo("^", texto, "", 2).substr(0, 24);
    const int W = d.Ancho, H = d.Alto;
    const int left = d.MargenIzquierdo, right = d.MargenDerecho, top = d.MargenSuperior, bottom = d.MargenInferior;

    if (id == "cometa") {
        DibujarGlifosCometa(l, W, H);
        return;
    }
    if (id == "trevane1") {
        DibujarOndasSeno(l, 1440, 2 * (1 + std::sqrt(2.0)), 1, W, H);
        return;
    }

    // The caption room s is measured, not marked: the page's corner is the
    // page's own, and a mark or a white square there erased its header.
    EstadoDiales.LetraPequena = 7;
    FijarArial(l, 18);
    int s = l.TextHeight("M");
    FijarArial(l, 7);
    s += 2 * l.TextHeight("9");
    l.Pen.Color = 0xFFFFFF;
    l.Pen.Ancho = 1;
    l.Brush.Color = 0xFFFFFF;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Fondo = ModoFondo::Opaco;
    const TTablasDial tablas = PrepararTablasDial();

    const int UW = W - left - right, UH = H - top - bottom;
    const int c0 = std::min((UH - 6 * s) / 6, UW / 4);
    const int b = UW / 4;
    const int R = Px(0.85 * c0);
    const int c = c0 + s / 2;

    if (id == "cuatro") {
        struct Dial {
            const char* titulo;
            int x, y;
            double multiplo;
            const std::vector<double>* tabla;
        };
        const Dial diales[] = {{"a", left + b, top + c, 1, &tablas.A},
                               {"b", left + 3 * b, top + c, 1, &tablas.E},
                               {"c", left + b, top + 3 * c + s, 4, &tablas.F},
                               {"d", left + 3 * b, top + 3 * c + s, 4, &tablas.B},
                               {"e", left + b, top + 5 * c + 2 * s, 1, &tablas.B},
                               {"f", left + 3 * b, top + 5 * c + 2 * s, 1, &tablas.C}};
        for (const Dial& x : diales) DibujarCurvaDial(l, x.titulo, 6, x.multiplo, c, x.y, R, x.x, *x.tabla);
        return;
    }
    if (id == "H4") {
        // Two dials one over the other fill the page (sized as for three rows
        // they stood small at its top): each takes half the height, its
        // caption included, and at most the page's width.
        const int c04 = std::max(1, std::min((UH - 4 * s) / 4, UW / 2));
        const int c4 = c04 + s / 2, R4 = Px(0.85 * c04);
        DibujarCurvaDial(l, "Fig. 2", 6, 1, c4, top + c4, R4, left + UW / 2, tablas.B);
        DibujarDialPoligonos(l, "Fig. 4", 1, 5, c4, top + 3 * c4 + s, R4, left + UW / 2, TiposP4, FasesP4);
        return;
    }

    EstadoDiales.LetraPequena = 14;
    FijarArial(l, 14);
    const int s2 = s + 2 * l.TextHeight("9");
    const int t0 = std::min((UH - 2 * s2) / 2, UW / 2);
    const int u = UW / 2;
    const int v = Px(0.85 * t0);
    const int t = t0 + s2 / 2;

    if (id == "estrella") {
        const int te = UH / 2, ue = UW / 2, ve = Px(0.85 * std::min(te, ue));
        DibujarDialPoligonos(l, "", 1, 5, te, top + te, ve, left + ue, TiposP4, FasesP4);
    } else if (id == "dominios") {
        const int t1 = Px(t / 0.9);
        const int armonicos[] = {12, 6, 4, 3, 2, 1};
        DibujarDominiosOrbe(l, "Fig. IV.4", armonicos, t1, top + t1, Px(v / 0.8), left + u);
    } else if (id == "cosmobio5" || id == "cosmobio4") {
        DibujarZodiacoArmonico(l, id == "cosmobio5" ? "Fig. I.6a" : "Fig. I.6b", "luhm", t, top + t, Px(v / 0.9),
                               left + u, FasesP4, id == "cosmobio5" ? 5 : 4);
    } else if (id == "cosmobio3") {
        const int m = std::min(UH, UW) / 2;
        DibujarZodiacoArmonico(l, "         ", "lehvujsmp", m, top + UH / 2, Px(m / 1.25), left + UW / 2,
                               LongitudesNueve, 3);
    } else if (id == "auxiliar") {
        // The blank dial stands in the middle of the box at the size of the other
        // single dials, its caption under it, so none of it falls off the page.
        DibujarCurvaDial(l, "auxiliar", 6, 1, v + s2, top + t, v, left + u, {});
    } else if (id.starts_with("S97I") || id == "ondina") {
        EstadoDiales.LetraGrande = 14;
        FijarArial(l, 14);
        if (id == "S97I2b") {
            const int h = UH - 2 * l.TextHeight("M");
            const int r = std::min(h, UW) / 2;
            const double unos[] = {1, 1, 1};
            const char letras[] = {'s', 'u', 'j'};
            const double angulos[] = {203.4, 108.1, 53.3};
            DibujarSumaVectores(l, "Fig. I.2b", unos, r, r, top + h / 2, left + UW / 2, true,
                                letras, unos, angulos);
            return;
        }
        const TOndas o = DisposicionOndas(l, d);
        if (id == "S97I1") {
            if (variante == "3")
                Fases(l, o, "", {1, 3}, 5, 1, {"A", "-"}, {1, 0}, {1, 1}, {245.37, NormalizarGrados(736.11)});
            else
                Fases(l, o, "Fig. I.1", {1, 5}, 5, 1, {"A", "A"}, {1, 0.5}, {1, 1}, {136.8, NormalizarGrados(684)});
        } else if (id == "S97I2a") {
            if (variante == "v")
                Fases(l, o, "", {1, 1, 1, 1, 1}, 5, 1, {"J", "U", "S", "E", "L"}, {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1},
                      {53.3, 108.1, 203.4, 245.37, 16.86});
            else
                Fases(l, o, "Fig. I.2a", {1, 1, 1}, 5, 1, {"J", "U", "S"}, {0, 0, 0}, {1, 1, 1},
                      {53.3, 108.1, 203.4});
        } else if (id == "S97I2c") {
            const double angulos[] = {0, 53.3, 108.1, 203.4};
            double fase = 0, A = 0;
            VectorArmonico(angulos, 3, 1, fase, A);
            Fases(l, o, "Fig. I.2c", {1, 1, 1, 1}, 5, 1.6, {"Res", "J", "-U", "S"}, {0, 0, 0, 0}, {3 * A, 1, 1, 1},
                  {fase, 53.3, 108.1, 203.4});
        } else if (id == "ondina") {
            Fases(l, o, "Fig. I.5", {1, 4}, 20, 0.25, {"A", "A"}, {1, 1}, {0.24, 0.129}, {208, 304});
        }
    } else if (id == "orbiter") {
        DibujarLaminaOrbita(l, left, top, UW, UH, 180, 4);
    } else if (id == "bosones" || id == "fermiones") {
        RotularCirculoDoce(l, id.substr(0, 1), W / 2, H / 2, H / 2.0, W / 2.0, 18, id[0] == 'b' ? 0.93 : 0.87);
    }
}

#include "scenes3d/patches/mascara.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "foundations/vistas.h"
#include "platform/lienzo.h"
#include "platform/texto1252.h"
#include "signal/letraslegibles.h"

namespace {

constexpr double Pi = std::numbers::pi;

int Redondear(double x) { return static_cast<int>(std::lround(x)); }

void Color(Lienzo& l, TColor c) {
    l.Pen.Color = ColorDeDispositivo(c);
    l.Brush.Color = ColorDeFondo(l.Pen.Color);
    l.Brush.Estilo = EstiloBrocha::Solida;
}

// One frequency's mark at (x, y).
void DibujarFrecuencia(Lienzo& l, const TModoHolograma& m, int x, int y, int cw, int ch, double re, double im,
                       double n) {
    const double t = std::hypot(re, im);
    const double fase = NormalizarGrados(ArcoTangenteCompleta(im, re) * 180 / Pi);
    double u = 0;
    if (m.Estilo == 'a')
        u = std::atan(20 * t / n) * 0.5 * cw / (Pi / 2);
    else if (m.Estilo == 'm' || m.Estilo == 'r')
        u = cw - 2;
    else
        u = 0.5 * cw * std::sqrt(t / n);
    double s = m.Saturacion;
    if (m.Estilo != 'r' && m.Estilo != 'g') s *= std::pow(t / n, 0.25);
    Color(l, ColorHsb(fase, s, 1));
    if (m.Estilo == 'm' || m.Estilo == 'r') {
        l.Rectangle(x, y, x + cw - 2, y + ch - 2);
    } else {
        const int radio = Redondear(u);
        l.Ellipse(x - radio, y - radio, x + radio, y + radio);
    }
    if (std::tolower(static_cast<unsigned char>(m.Mascara)) == 'p') {
        // The phase as a radius, thick and darker than the disc so it shows at any size.
        const int ancho = l.Pen.Ancho;
        l.Pen.Color = ColorDeDispositivo(ColorHsb(NormalizarGrados(fase + 120), 1, 0.6));
        l.Pen.Ancho = std::max(2, DecimasMmAPixeles(4));
        l.MoveTo(x, y);
        if (t <= 0.001)
            l.LineTo(x, y);
        else
            l.LineTo(x + Redondear(u * re / t), y + Redondear(u * im / t));
        l.Pen.Ancho = ancho;
    }
}

}  // namespace

TMascara GenerarMascara(char letra) {
    TMascara m{};
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(letra)));
    for (int i = 0; i <= 40; ++i)
        for (int j = 0; j <= 40; ++j) {
            const int f = (21 - i) * (21 - i) + (22 - j) * (22 - j);
            bool abierta = false;
            if (c == 'A')
                abierta = f >= 81 && f <= 144;
            else if (c == 'D')
                abierta = f <= 144;
            else if (c == 'P')
                abierta = i == 22 && j == 23;
            else
                abierta = i >= 26 && i <= 40 && j >= 31 && j <= 40;
            m[std::size_t(i)][std::size_t(j)] = abierta ? 1 : 0;
        }
    return m;
}

TTransformadaMascara::TTransformadaMascara(const TMascara& m) {
    for (int i = 0; i <= 40; ++i)
        for (int j = 0; j <= 40; ++j)
            if (m[std::size_t(i)][std::size_t(j)]) celdas_[std::size_t(abiertas_++)] = {i, j};
}

void TTransformadaMascara::Calcular(int q, int r, double& re, double& im) const {
    std::array<double, 41> ca{}, sa{}, cb{}, sb{};
    for (int k = 0; k <= 40; ++k) {
        const double a = 2 * Pi * q * (k - 20) / 100, b = 2 * Pi * r * (k - 20) / 100;
        ca[std::size_t(k)] = std::cos(a), sa[std::size_t(k)] = std::sin(a);
        cb[std::size_t(k)] = std::cos(b), sb[std::size_t(k)] = std::sin(b);
    }
    re = im = 0;
    for (int k = 0; k < abiertas_; ++k) {
        const auto [i, j] = celdas_[std::size_t(k)];
        // cos(a + b) and sin(a + b) from the tables.
        re += ca[std::size_t(i)] * cb[std::size_t(j)] - sa[std::size_t(i)] * sb[std::size_t(j)];
        im += sa[std::size_t(i)] * cb[std::size_t(j)] + ca[std::size_t(i)] * sb[std::size_t(j)];
    }
}

void TransformadaMascara(const TMascara& m, int q, int r, double& re, double& im) {
    TTransformadaMascara(m).Calcular(q, r, re, im);
}

TModoHolograma LeerModoHolograma(const std::string& modo) {
    TModoHolograma m;
    m.Mascara = modo.size() > 0 ? modo[0] : ' ';
    m.Saturacion = modo.size() > 1 && (modo[1] == 'I' || modo[1] == 'i') ? 1.0 : 0.667;
    m.Estilo = modo.size() > 2 ? modo[2] : ' ';
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(m.Mascara)));
    const int defecto = c == 'A' || c == 'D' ? 48 : 24;
    bool ok = false;
    const int d = modo.size() > 3 ? TextoAEntero(Recortar(modo.substr(3)), defecto, ok) : defecto;
    // A negative count has no frequencies; a huge one is no picture either.
    m.D = ok && d >= 0 && d <= 1000 ? d : defecto;
    return m;
}

namespace {

std::string NombreMascara(char letra) {
    switch (std::toupper(static_cast<unsigned char>(letra))) {
        case 'A': return "anillo";
        case 'D': return "disco";
        case 'P': return "punto";
        default: return "rectángulo"_cp;
    }
}

// The first of the texts that fits the width (the last when none does).
std::string ElQueCabe(Lienzo& l, const std::vector<std::string>& textos, int ancho) {
    for (const std::string& t : textos)
        if (l.TextWidth(t) <= ancho) return t;
    return textos.back();
}

// What the marks mean, over the grid: the mask, then what hue and size say;
// each line with shorter forms for a narrow box.
std::vector<std::vector<std::string>> TitulosHolograma(const TModoHolograma& m) {
    std::string tamano;
    if (m.Estilo == 'm' || m.Estilo == 'r')
        tamano = "cuadros iguales";
    else if (m.Estilo == 'a')
        tamano = "radio: arcotangente de la amplitud";
    else
        tamano = "radio: raíz de la amplitud"_cp;
    std::string raya;
    if (std::tolower(static_cast<unsigned char>(m.Mascara)) == 'p') raya = "; la raya apunta a la fase";
    const std::string mascara = NombreMascara(m.Mascara);
    return {{"Transformada de Fourier de la máscara ("_cp + mascara + ", arriba a la izquierda)",
             "Transformada de la máscara ("_cp + mascara + ")", "Máscara: "_cp + mascara},
            {"color: fase; " + tamano + raya, "color: fase; " + tamano, "color: fase"}};
}

// Every how many frequencies a number stands, so that numbers of `ancho`
// pixels stay apart at `paso` pixels a frequency.
int PasoNumeros(int paso, int ancho) {
    for (int n : {1, 2, 4, 5, 8, 10, 12, 16, 20, 24, 25, 40, 50, 100, 200, 500})
        if (n * paso >= ancho + 4) return n;
    return 1000;
}

// Room round the grid for what a reader needs to read it: the titles
// above, the frequency numbers and names left and below, the phase key
// on the right; measured in the canvas's letter.
struct MargenesHolograma {
    int Th, AnchoNumero, Marca, Izq, Arriba, Abajo, Der;
};

MargenesHolograma MedirMargenesHolograma(Lienzo& l, const std::string& numeroMayor) {
    MargenesHolograma g;
    g.Th = l.TextHeight("M");
    g.AnchoNumero = l.TextWidth(numeroMayor);
    g.Marca = std::max(2, g.Th / 3);
    g.Izq = g.Th + 2 + g.AnchoNumero + g.Marca + 2;
    g.Arriba = 2 * g.Th + 2;
    g.Abajo = g.Marca + 2 * g.Th + 2;
    g.Der = 4 + g.Th + 3 + l.TextWidth("360°"_cp) + 2;
    return g;
}

// Whole pixels a mark, rounded down so the grid stays in the box.
int MarcasEnLado(int dd, int lado) { return int(std::floor(lado / (2 * dd + 1.8))); }

// The hologram's box and its grid: margins, a mark's size and step, how
// many numbers stand on each axis, and where the grid and its first mark are.
struct RejillaHolograma {
    int Izquierda, Arriba, Ancho, Alto;
    int Dd, Th, Marca;
    int MargenIzq, MargenArriba, MargenAbajo, MargenDer;
    int Cw, Ch;
    double PasoQ, PasoR;
    int CadaQ, CadaR;
    int RejillaX = 0, RejillaY = 0, RejillaAncho = 0, RejillaAlto = 0;
    int X0 = 0, Y0 = 0;
    int EnQ(int q) const { return int(std::lround((q + Dd) * PasoQ)); }
    int EnR(int r) const { return int(std::lround((r + Dd) * PasoR)); }
};

void LetraHolograma(Lienzo& l) {
    l.Font.Nombre = "Arial";
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
    l.Font.FijarSize(PuntosLegibles(l, int(EscalarAPixeles(8))));
    l.Font.Color = ColorDeDispositivo(0);
    l.Fondo = ModoFondo::Transparente;
}

// On a larger page the margins, the marks' step and how many numbers
// stand are taken as on the 1000-pixel page and grown: rounded to whole
// pixels there, the marks stepped 9 pixels at 1200 where 8.4 were due,
// the grid outgrew the scaled one and its numbers stood 30 pixels off.
// The box is the one that page's grid gives: shrunk from this page's
// box and rounded down, it came out a pixel narrower on the screen's
// page of 1200 pixels, the marks stepped 7 pixels there where that page
// steps 8, and the numbers stood up to 60 pixels off.
void DisponerComoPaginaDeMil(Lienzo& l, RejillaHolograma& g, const std::string& numeroMayor) {
    const double f = EscalaSobrePaginaDeMil();
    if (f <= 1) return;
    int xMil = 0, yMil = 0, anchoMil = 0, altoMil = 0;
    CajaEnPaginaDeMil(g.Izquierda, g.Arriba, g.Ancho, g.Alto, xMil, yMil, anchoMil, altoMil);
    const TFuente letra = l.Font;
    {
        ComoPaginaDeMil mil;
        l.Font.FijarSize(PuntosLegibles(l, int(EscalarAPixeles(8))));
        const MargenesHolograma m = MedirMargenesHolograma(l, numeroMayor);
        const int cwMil = MarcasEnLado(g.Dd, anchoMil - m.Izq - m.Der);
        const int chMil = MarcasEnLado(g.Dd, altoMil - m.Arriba - m.Abajo);
        g.CadaQ = PasoNumeros(cwMil, m.AnchoNumero);
        g.CadaR = PasoNumeros(chMil, m.Th);
        if (cwMil > 0 && chMil > 0) {
            auto crecido = [f](int v) { return int(std::lround(v * f)); };
            g.MargenIzq = crecido(m.Izq), g.MargenDer = crecido(m.Der);
            g.MargenArriba = crecido(m.Arriba), g.MargenAbajo = crecido(m.Abajo);
            g.PasoQ = cwMil * f, g.PasoR = chMil * f;
            g.Cw = std::max(1, int(std::lround(g.PasoQ))), g.Ch = std::max(1, int(std::lround(g.PasoR)));
        }
    }
    l.Font = letra;
}

RejillaHolograma DisponerHolograma(Lienzo& l, int dd, int izquierda, int alto, int ancho, int arriba) {
    const std::string numeroMayor = "-" + std::to_string(dd);
    const MargenesHolograma m = MedirMargenesHolograma(l, numeroMayor);
    RejillaHolograma g{izquierda, arriba, ancho, alto, dd, m.Th, m.Marca, m.Izq, m.Arriba, m.Abajo, m.Der,
                       0, 0, 0, 0, 0, 0};
    g.Cw = MarcasEnLado(dd, ancho - g.MargenIzq - g.MargenDer), g.Ch = MarcasEnLado(dd, alto - g.MargenArriba - g.MargenAbajo);
    // A mark's step; how many numbers stand on each axis.
    g.PasoQ = g.Cw, g.PasoR = g.Ch;
    g.CadaQ = PasoNumeros(g.Cw, m.AnchoNumero), g.CadaR = PasoNumeros(g.Ch, m.Th);
    DisponerComoPaginaDeMil(l, g, numeroMayor);
    g.RejillaX = izquierda + g.MargenIzq, g.RejillaY = arriba + g.MargenArriba;
    g.RejillaAncho = ancho - g.MargenIzq - g.MargenDer, g.RejillaAlto = alto - g.MargenArriba - g.MargenAbajo;
    g.X0 = g.RejillaX + Redondear(0.7 * g.PasoQ), g.Y0 = g.RejillaY + Redondear(0.7 * g.PasoR);
    return g;
}

// Every frequency's mark, scaled by the transform at the origin.
void DibujarFrecuencias(Lienzo& l, const TModoHolograma& m, const TMascara& mascara, const RejillaHolograma& g) {
    const int dd = g.Dd;
    const TTransformadaMascara tr(mascara);
    double re0 = 0, im0 = 0;
    tr.Calcular(0, 0, re0, im0);
    const double n = std::max(std::hypot(re0, im0), 1e-12);
    MostrarProgreso("Calculando Holograma");
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Ancho = DecimasMmAPixeles(1.5);
    for (int r = -dd; r <= dd; ++r) {
        AvanzarProgreso(Redondear((r + dd) * 100.0 / (2 * dd + 1)));
        for (int q = -dd; q <= dd; ++q) {
            double re = 0, im = 0;
            tr.Calcular(q, r, re, im);
            DibujarFrecuencia(l, m, g.X0 + g.EnQ(q), g.Y0 + g.EnR(r), g.Cw, g.Ch, re, im, n);
        }
    }
    OcultarProgreso();
}

// The mask, small, in the grid's corner; no larger than the grid.
void DibujarMascaraEnEsquina(Lienzo& l, const TMascara& mascara, const RejillaHolograma& g) {
    const int x0 = g.X0, y0 = g.Y0;
    const int mm = std::max(1, std::min(DecimasMmAPixeles(6), std::min(g.RejillaAncho, g.RejillaAlto) / 41));
    Color(l, ColorHsb(60, 0.5, 1));
    l.Rectangle(x0, y0, x0 + 40 * mm, y0 + 40 * mm);
    l.Pen.Color = l.Brush.Color = 0x808080;
    for (int i = 0; i <= 40; ++i)
        for (int j = 0; j <= 40; ++j)
            if (mascara[std::size_t(i)][std::size_t(j)])
                l.Rectangle(x0 + mm * i - mm / 2, y0 + mm * j - mm / 2, x0 + mm * i - mm / 2 + mm,
                            y0 + mm * j - mm / 2 + mm);
    l.Pen.Color = ColorDeDispositivo(ColorHsb(180, 0.75, 1));
    l.MoveTo(x0, y0 + Redondear(20.0 * mm));
    l.LineTo(x0 + 40 * mm, y0 + Redondear(20.0 * mm));
    l.MoveTo(x0 + Redondear(20.0 * mm), y0);
    l.LineTo(x0 + Redondear(20.0 * mm), y0 + 40 * mm);
}

void EscribirTitulosHolograma(Lienzo& l, const TModoHolograma& m, const RejillaHolograma& g) {
    l.Pen.Color = ColorDeDispositivo(0);
    l.Pen.Ancho = 1;
    l.Font.Color = ColorDeDispositivo(0);
    const auto titulos = TitulosHolograma(m);
    for (std::size_t k = 0; k < titulos.size(); ++k)
        l.TextOut(g.Izquierda, g.Arriba + int(k) * g.Th, ElQueCabe(l, titulos[k], g.Ancho));
}

// The horizontal frequencies under the grid, and their name.
void EscribirEjeQ(Lienzo& l, const RejillaHolograma& g) {
    const int dd = g.Dd, marca = g.Marca, th = g.Th;
    l.Font.FijarSize(PuntosLegibles(l, int(EscalarAPixeles(8))));
    const int abajo = g.Y0 + g.EnR(dd) + Redondear(0.7 * g.PasoR);
    for (int q = -dd; q <= dd; ++q) {
        if (q % g.CadaQ != 0) continue;
        const int x = g.X0 + g.EnQ(q);
        l.MoveTo(x, abajo);
        l.LineTo(x, abajo + marca);
        const std::string t = std::to_string(q);
        l.TextOut(x - l.TextWidth(t) / 2, abajo + marca, t);
    }
    const std::string nombreQ = ElQueCabe(
        l, {"q: ondas por 100 celdas de la máscara, en horizontal"_cp, "q: ondas por 100 celdas", "q"}, g.Ancho);
    l.TextOut(std::max(g.Izquierda, g.RejillaX + (g.RejillaAncho - l.TextWidth(nombreQ)) / 2), abajo + marca + th,
              nombreQ);
}

// The vertical frequencies left of the grid, and their name standing up.
void EscribirEjeR(Lienzo& l, const RejillaHolograma& g) {
    const int dd = g.Dd, marca = g.Marca, th = g.Th;
    const int izquierdaRejilla = g.X0 - Redondear(0.7 * g.PasoQ);
    for (int r = -dd; r <= dd; ++r) {
        if (r % g.CadaR != 0) continue;
        const int y = g.Y0 + g.EnR(r);
        l.MoveTo(izquierdaRejilla - marca, y);
        l.LineTo(izquierdaRejilla, y);
        const std::string t = std::to_string(r);
        l.TextOut(izquierdaRejilla - marca - 2 - l.TextWidth(t), y - th / 2, t);
    }
    const std::string nombreR =
        ElQueCabe(l, {"r: ondas por 100 celdas, en vertical", "r: ondas por 100 celdas", "r"}, g.RejillaAlto);
    const int largo = l.TextWidth(nombreR);
    if (largo <= g.RejillaAlto) {
        l.Font.Escapamiento = 900;
        l.TextOut(g.Izquierda, g.RejillaY + (g.RejillaAlto + largo) / 2, nombreR);
        l.Font.Escapamiento = 0;
    }
}

// The key: the hues of the phases 0..360 degrees, down a bar on the right,
// at full amplitude (smaller amplitudes are paler).
void DibujarClaveFase(Lienzo& l, const TModoHolograma& m, const RejillaHolograma& g) {
    const int th = g.Th;
    const int xk = g.Izquierda + g.Ancho - g.MargenDer + 4, yk = g.RejillaY + th + th / 2;
    const int hk = std::max(th, std::min(g.RejillaAlto - 2 * th - th / 2, 12 * th));
    l.TextOut(xk, g.RejillaY, "fase");
    l.Brush.Estilo = EstiloBrocha::Solida;
    for (int k = 0; k < 36; ++k) {
        l.Brush.Color = ColorDeFondo(ColorDeDispositivo(ColorHsb(10.0 * k + 5, m.Saturacion, 1)));
        l.FillRect(TRect{xk, yk + hk * k / 36, xk + th, yk + hk * (k + 1) / 36});
    }
    for (int gr = 0; gr <= 360; gr += 90) {
        const std::string t = std::to_string(gr) + "°"_cp;
        l.TextOut(xk + th + 3, yk + hk * gr / 360 - th / 2, t);
    }
}

}  // namespace

bool DibujarHolograma(TDispositivo& d, const std::string& modo, int izquierda, int alto, int ancho, int arriba) {
    if (!d.Lienzo) return false;
    Lienzo& l = *d.Lienzo;
    ConservarDispositivo vigente(d);
    const TModoHolograma m = LeerModoHolograma(modo);
    const TMascara mascara = GenerarMascara(m.Mascara);
    LetraHolograma(l);
    const RejillaHolograma g = DisponerHolograma(l, m.D, izquierda, alto, ancho, arriba);
    if (g.Cw <= 0 || g.Ch <= 0) {
        // Every mark would fall on one point: say so instead.
        l.Font.FijarSize(PuntosLegibles(l, 8));
        l.TextOut(izquierda, arriba, "holo: caja demasiado pequeña"_cp);
        return false;
    }
    DibujarFrecuencias(l, m, mascara, g);
    DibujarMascaraEnEsquina(l, mascara, g);
    // Titles, frequency axes and the phase key.
    EscribirTitulosHolograma(l, m, g);
    EscribirEjeQ(l, g);
    EscribirEjeR(l, g);
    DibujarClaveFase(l, m, g);
    l.Pen.Color = l.Brush.Color = 0xFFFFFF;
    return true;
}

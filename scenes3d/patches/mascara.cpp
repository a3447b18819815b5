#include "scenes3d/patches/mascara.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "foundations/vistas.h"
#include "platform/lienzo.h"
#include "platform/texto1252.h"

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

bool DibujarHolograma(TDispositivo& d, const std::string& modo, int izquierda, int alto, int ancho, int arriba) {
    if (!d.Lienzo) return false;
    Lienzo& l = *d.Lienzo;
    ConservarDispositivo vigente(d);
    const TModoHolograma m = LeerModoHolograma(modo);
    const TMascara mascara = GenerarMascara(m.Mascara);
    const int dd = m.D;
    // Whole pixels a mark, rounded down so the grid stays in the box.
    const int cw = int(std::floor(ancho / (2 * dd + 1.8))), ch = int(std::floor(alto / (2 * dd + 1.8)));
    if (cw <= 0 || ch <= 0) {
        // Every mark would fall on one point: say so instead.
        l.Font.Nombre = "Arial";
        l.Font.FijarSize(8);
        l.Font.Color = 0;
        l.TextOut(izquierda, arriba, "holo: caja demasiado pequeña"_cp);
        return false;
    }
    const int x0 = izquierda + Redondear(0.7 * cw), y0 = arriba + Redondear(0.7 * ch);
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
            DibujarFrecuencia(l, m, x0 + (q + dd) * cw, y0 + (r + dd) * ch, cw, ch, re, im, n);
        }
    }
    OcultarProgreso();
    const int mm = DecimasMmAPixeles(6);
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
    l.Pen.Color = l.Brush.Color = 0xFFFFFF;
    return true;
}

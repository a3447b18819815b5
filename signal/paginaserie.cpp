// The page of the series spectra: step portraits with their text for an
// algebra system, the step histogram and the spectrum plots.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/opcionescarta.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/formato.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "signal/analisisserie.h"
#include "signal/lectorestexto.h"

namespace {


Lienzo& L(TContextoEspectros& c) { return *c.Dispositivo->Lienzo; }
int Th(TContextoEspectros& c) { return L(c).TextHeight("M"); }
int Ri(double x) { return static_cast<int>(Round(x)); }
TColor Verde() { return ColorDeDispositivo(RGB(0, 128, 0)); }
TColor Rojo() { return ColorDeDispositivo(RGB(255, 0, 0)); }

void Pluma(TContextoEspectros& c, TColor color, double decimas) {
    L(c).Pen.Color = color;
    L(c).Pen.Ancho = DecimasMmAPixeles(decimas);
    L(c).Pen.Estilo = EstiloPluma::Solida;
}

void Linea(TContextoEspectros& c, int xa, int ya, int xb, int yb) {
    L(c).MoveTo(xa, ya);
    L(c).LineTo(xb, yb);
}

void TextoDerecha(TContextoEspectros& c, int xFin, int y, const std::string& t) {
    L(c).TextOut(xFin - L(c).TextWidth(t), y, t);
}

void TextoTransparente(TContextoEspectros& c, int x, int y, const std::string& t) {
    const ModoFondo antes = L(c).Fondo;
    L(c).Fondo = ModoFondo::Transparente;
    L(c).TextOut(x, y, t);
    L(c).Fondo = antes;
}

void Borrar(TContextoEspectros& c, int x1, int y1, int x2, int y2) {
    if (x2 <= x1 || y2 <= y1) return;
    const TBrocha b = L(c).Brush;
    L(c).Brush.Color = ColorDeFondo(RGB(255, 255, 255));
    L(c).Brush.Estilo = EstiloBrocha::Solida;
    L(c).FillRect(TRect{x1, y1, x2, y2});
    L(c).Brush = b;
}

std::string Fecha(double t) { return FechaATextoCompleto(JulianoReducidoADia(t)); }

std::string TituloModo(const TContextoEspectros& c, const std::string& cola) {
    if (c.Modo == 'm') return " Espectro Muestral: " + cola;
    if (c.Modo == 's') return " Simulado (ps=" + FormatearReal("12.3", c.Periodo) + "): " + cola;
    return " Datos C#" + std::to_string(c.Columna) + ": " + cola;
}

double Amplitud(const TContextoEspectros& c, int k, double lnK) {
    return std::log(PotenciaRejilla(c, k)) / 2.0 - lnK;
}

// A label of a logarithmic axis: four decimals where they show the value,
// otherwise the power of ten (0.0000 on a log axis would read as zero).
std::string EtiquetaLog(double valor) {
    if (valor >= 0.001) return FormatearReal("12.4", valor);
    return Fmt("%.0e", valor);
}

// The grid of the log-period spectrum: light grey lines between the
// decades and pale red ones at them, so that the curve stands out.
TColor GrisDeRejilla() { return ColorDeDispositivo(ColorHsb(0, 0, 0.9)); }
TColor RojoDeRejilla() { return ColorDeDispositivo(ColorHsb(0, 0.35, 1)); }

// What the four panels show, on the line at y from x: the axes and the key
// of the dots' colours (the harmonic's phase).
void ClaveDePaneles(TContextoEspectros& c, int x, int y) {
    Lienzo& l = L(c);
    const std::string t = "amplitud (escala logarítmica) contra periodo (días) de cada armónico; fase:"_cp;
    TextoTransparente(c, x, y, t);
    x += l.TextWidth(t + " ");
    const int th = Th(c);
    const TBrocha brocha = l.Brush;
    for (int fase : {0, 90, 180, 270}) {
        const TColor color = ColorDeFondo(ColorHsb(fase, 1, 1));
        DibujarElipseLlena(l, x + th / 2, y + th / 2, th / 3, th / 3, color, color, 1);
        x += th;
        const std::string g = std::to_string(fase) + "°"_cp;
        TextoTransparente(c, x, y, g);
        x += l.TextWidth(g + "  ");
    }
    l.Brush = brocha;
}

// The page's mode ("m" sampling, "s" simulated cosine, "d" data) and the
// simulated period, from the switches and the record's place.
void ModoEspectros(TContextoEspectros& c) {
    c.Modo = 'm';
    if (BuscarParametro("simulado")) c.Modo = 's';
    if (BuscarParametro("losdatos")) c.Modo = 'd';
    c.Periodo = LeerParametroReal("periodo=", 13.6605);
    if (c.Lugar.find("simulado") != std::string::npos || c.Lugar.find("periodo=") != std::string::npos) {
        c.Modo = 's';
        bool ok = false;
        c.Periodo = LeerRealTrasClaveEnTexto("periodo=", c.Lugar, c.Periodo, ok);
    }
    if (c.Lugar.find("muestral") != std::string::npos) c.Modo = 'm';
    c.MuyEspectral = BuscarParametro("veryespe");
}

// What the page's steps share: the box, the sections' heights (portraits
// to h1, histogram to h2, spectrum to a), the label margin, the gap limit
// in days, and the portraits' centre and scales.
struct TPaginaEspectros {
    int a = 0, w = 0, y0 = 0, x0 = 0;
    int h1 = 0, h2 = 0, th = 0, ml = 0, x0p = 0;
    double D = 0.01;
    double Xm = 0, Ym = 0, W = 1.0;
    int xc = 0, yc = 0;
    bool Escalas = false;
    double ex = 0, ey = 0;
};

// The sections' heights and the label margin. The four panels alone keep
// three lines at the top of the box for the data line and the names of the
// axes: with no room the data line and the first panel's top stood above the box.
void SeccionesEspectros(TContextoEspectros& c, TPaginaEspectros& p) {
    const int a = p.a;
    p.h1 = c.Modo == 'm' ? Ri(0.3 * a) : Ri(0.33 * a);
    p.h2 = c.Modo == 'm' ? Ri(0.55 * a) : Ri(0.66 * a);
    p.th = Th(c);
    if (c.MuyEspectral) p.h1 = p.h2 = 3 * p.th;
    p.ml = 9 * L(c).TextWidth("M");
    p.x0p = p.x0 + p.ml;
}

// The gap limit in days: ten times the harmonic's fraction.
double LimiteSaltos() {
    const double H = ArmonicoActual;
    double D = 10.0 * (H - std::trunc(H));
    if (!(D > 0)) D = 0.01;
    return D;
}

// The points shown, P1 to P2: a block of the step times the length, else 1000.
void PuntosMostrados(TContextoEspectros& c) {
    const long long S = c.Paso * c.Largo;
    long long p2 = S <= 1 ? 1000 : S;
    p2 = std::min<long long>(p2, c.NumPuntos - 1);
    long long p1 = 1;
    if (p1 >= p2) p1 = p2 - 99;
    p1 = std::max(1LL, p1);
    c.P1 = static_cast<int>(p1);
    c.P2 = static_cast<int>(std::max(0LL, p2));
}

double Tj(const TContextoEspectros& c, int n) { return ValorDePuntoSerie(c, "tj", n); }
double Dt(const TContextoEspectros& c, int n) { return ValorDePuntoSerie(c, "dt", n); }
double Dv(const TContextoEspectros& c, int n) { return ValorDePuntoSerie(c, "dv", n); }

// The portraits' scales from the five-point windows no longer than 10 days.
// Without a qualifying window the scales are undefined, and without room
// (the four-panel page gives the portraits none): the portraits are not
// drawn then, their text still is.
void EscalasRetratos(const TContextoEspectros& c, TPaginaEspectros& p) {
    for (int v = 3; v <= c.NumPuntos - 2; ++v) {
        double sdt = 0, sdv = 0;
        for (int k = v - 2; k <= v + 2; ++k) sdt += Dt(c, k), sdv += Dv(c, k);
        if (sdt <= 10.0) {
            p.Xm = std::max(p.Xm, sdt);
            p.Ym = std::max(p.Ym, std::fabs(sdv));
        }
    }
    p.W = Subarmonico == 0 ? 1.0 : std::fabs(Subarmonico);
    p.xc = p.x0 + p.w / 2;
    p.yc = p.y0 + p.h1 / 2 - p.w / 20;
    // A window's steps reach Ym either way from the centre: scaled to the room the centre leaves in its section,
    // under the two lines of the portraits' title and key.
    const int cabecera = c.MuyEspectral ? 0 : 2 * p.th;
    const int sitio = std::max(0, std::min(p.yc - p.y0 - cabecera, p.y0 + p.h1 - p.yc));
    p.Escalas = p.Xm > 0 && p.Ym > 0 && sitio > 0;
    // The portraits' partial sums can reach beyond the five-point window's
    // net step: the scales also hold the farthest point actually drawn.
    double Xlejos = 0, Ylejos = 0;
    for (int i = c.P1 + 2; i <= c.P2 - 3; ++i) {
        if (!(Dt(c, i) <= p.D)) continue;
        double X = -(Dt(c, i - 2) + Dt(c, i - 1)), Y = -(Dv(c, i - 2) + Dv(c, i - 1));
        for (int j = 1; j <= 6; ++j) {
            Xlejos = std::max(Xlejos, std::fabs(X));
            Ylejos = std::max(Ylejos, std::fabs(Y));
            X += Dt(c, i - 3 + j);
            Y += Dv(c, i - 3 + j);
        }
    }
    const int sitioX = std::max(0, std::min(p.xc - p.x0p, p.x0 + p.w - p.xc));
    p.ex = p.Escalas ? std::min(p.w / p.Xm, Xlejos > 0 ? sitioX / Xlejos : p.w / p.Xm) : 0.0;
    p.ey = p.Escalas ? p.W * sitio / std::max(p.Ym, Ylejos) : 0.0;
}

// The portraits of the steps shorter than the gap limit, six readings each
// with the one before the step at the centre, and their text for an
// algebra system in "maple<c>.zil".
void RetratosYTextoMaple(TContextoEspectros& c, const TPaginaEspectros& p) {
    Lienzo& l = L(c);
    std::string maple;
    Pluma(c, ColorDeDispositivo(ColorHsb(180, 1, 1)), 1.5);
    for (int i = c.P1 + 2; i <= c.P2 - 3; ++i) {
        if (!(Dt(c, i) <= p.D)) continue;
        maple += "#tj:=" + Fmt("%9.3f", Tj(c, i)) + ": DJ:=`" + Fecha(Tj(c, i)) + "`:\n";
        double X = -(Dt(c, i - 2) + Dt(c, i - 1)), Y = -(Dv(c, i - 2) + Dv(c, i - 1));
        for (int j = 1; j <= 6; ++j) {
            maple += "T[" + std::to_string(j) + "]:=" + Fmt("%9.4f", X - Dt(c, i) / 2) + ": V[" + std::to_string(j) +
                     "]:=" + Fmt("%9.4f", Y) + ": W[" + std::to_string(j) + "]:=evalf(exp(-(T[" + std::to_string(j) +
                     "]/sigma)^2/2)): \n";
            const TPunto q{p.xc + Ri(p.ex * X), p.yc - Ri(p.ey * Y)};
            if (p.Escalas) {
                l.Pen.Color = ColorDeDispositivo(ColorHsb(180 - 45 * (j - 1), 1, 1));
                if (j == 1) l.MoveTo(q.x, q.y);
                else l.LineTo(q.x, q.y);
            }
            X += Dt(c, i - 3 + j);
            Y += Dv(c, i - 3 + j);
        }
        maple += "\n";
    }
    const std::string nombreMaple = "maple" + std::to_string(c.Columna) + ".zil";
    if (!EscribirArchivoSeguro(fs::current_path() / nombreMaple, maple))
        throw std::runtime_error("No se pudo escribir el archivo "_cp + nombreMaple);
}

// The area under the portraits cleared, and the portraits' axes (or, with
// no scales, the margin cleared too).
void EjesRetratos(TContextoEspectros& c, const TPaginaEspectros& p) {
    Lienzo& l = L(c);
    const int x0 = p.x0, y0 = p.y0, w = p.w, h1 = p.h1, th = p.th;
    const int borde = std::max(y0, y0 + h1 - th - p.ml);
    Borrar(c, x0, borde, x0 + w, y0 + p.a);
    l.Font.Nombre = "Courier New";
    l.Font.Color = Verde();
    if (p.Escalas) {
        DibujarEjeVertical(c, x0, p.x0p, y0, borde, p.yc, p.ey, p.Ym / p.W, th);
        if (!c.MuyEspectral)
            DibujarEjeHorizontal(c, p.x0p, x0 + w, borde, y0 + h1 - Ri(3.5 * th) - borde, p.xc, p.ex, p.Xm);
    } else {
        Borrar(c, x0, y0, p.x0p, borde);
    }
}

// What the portraits are: the title, the axes' quantities and the key of
// the five steps' colours.
void ClaveRetratos(TContextoEspectros& c, const TPaginaEspectros& p) {
    Lienzo& l = L(c);
    const int th = p.th;
    const std::string columna = "C#" + std::to_string(c.Columna);
    l.Font.Color = ColorDeDispositivo(0);
    TextoTransparente(c, p.x0p, p.y0,
                      "Retratos de los saltos: seis lecturas seguidas de " + columna +
                          ", la de antes del salto en (0, 0); x: d\xed" "as, y: cambio de " + columna);
    int x = p.x0p;
    const int y = p.y0 + th;
    const std::string inicio = "tramos en orden: ";
    TextoTransparente(c, x, y, inicio);
    x += l.TextWidth(inicio);
    for (int j = 2; j <= 6; ++j) {
        Pluma(c, ColorDeDispositivo(ColorHsb(180 - 45 * (j - 1), 1, 1)), 8);
        Linea(c, x, y + th / 2, x + 2 * th, y + th / 2);
        x += 2 * th + l.TextWidth(" ");
        const std::string n = std::to_string(j - 1) + (j == 4 ? " (el salto)  " : "  ");
        TextoTransparente(c, x, y, n);
        x += l.TextWidth(n);
    }
    l.Font.Color = Verde();
}

// The step text and the data line at the foot of the portraits' section
// (the four panels' key beside the data line).
void TextosSaltos(TContextoEspectros& c, const TPaginaEspectros& p) {
    const int x0 = p.x0, w = p.w, y0 = p.y0, h1 = p.h1, th = p.th;
    if (!c.MuyEspectral)
        TextoDerecha(c, x0 + w, y0 + h1 - Ri(3.5 * th),
                     "Saltos de C#" + std::to_string(c.Columna) + " en menos de " + FormatearReal("11.4", 24 * p.D) +
                         " horas");
    const bool hayPuntos = c.P2 >= c.P1 && c.P2 >= 1;
    std::string datos = std::to_string(hayPuntos ? c.P2 - c.P1 + 1 : 0) + " datos ";
    if (hayPuntos) datos += Fecha(Tj(c, c.P1)) + "  -> " + Fecha(Tj(c, c.P2));
    TextoDerecha(c, x0 + w, y0 + h1 - Ri(2.5 * th), datos);
    if (c.MuyEspectral) ClaveDePaneles(c, x0, y0 + h1 - Ri(2.5 * th));
}

}  // namespace

void DibujarPaginaEspectros(TContextoEspectros& c, int a, int w, int y0, int x0) {
    TPaginaEspectros p;
    p.a = a;
    p.w = w;
    p.y0 = y0;
    p.x0 = x0;
    ModoEspectros(c);
    SeccionesEspectros(c, p);
    p.D = LimiteSaltos();
    PuntosMostrados(c);
    EscalasRetratos(c, p);
    RetratosYTextoMaple(c, p);
    EjesRetratos(c, p);
    if (p.Escalas && !c.MuyEspectral) ClaveRetratos(c, p);
    TextosSaltos(c, p);

    // The step histogram and the spectrum.
    const int th = p.th;
    DibujarHistogramaSaltos(c, p.x0p, x0 + w, y0 + p.h1, y0 + p.h2 - 3 * th);
    CalcularEspectroPuntos(c, p.x0p, x0 + w, y0 + p.h2, 2 * th, y0 + a - 5 * th);
    if (c.SinDatos) TextoDerecha(c, x0 + w, y0 + p.h2 + th, "sin datos suficientes");
}

void DibujarEjeVertical(TContextoEspectros& c, int xIzq, int x0p, int y0, int borde, int yc, double escala,
                        double rango, int th) {
    Borrar(c, xIzq, y0, x0p, borde);
    if (!(rango > 0) || !(escala > 0)) return;
    double q = std::pow(10.0, static_cast<double>(Trunc(std::log10(rango))) - 1);
    // Steps of 1, 2, 5 times a power of ten, until the labels are a line apart.
    for (int k = 0; k < 30 && Round(escala * q) < th; ++k) q *= (k % 3 == 1) ? 2.5 : 2.0;
    Pluma(c, Verde(), 1);
    for (int i = -30; i <= 30; ++i) {
        const int y = yc - Ri(escala * i * q);
        if (y < y0 + th || y > borde - th) continue;
        const int xa = x0p - Ri(x0p / 27.0), xb = x0p - Ri(x0p / 7.0);
        Linea(c, xa, y, xb, y);
        const std::string t = FormatearReal("11.4", i * q).substr(0, 12);
        TextoTransparente(c, std::min(xa, xb) - L(c).TextWidth(t), y - th / 2, t);
    }
}

void DibujarEjeHorizontal(TContextoEspectros& c, int x0p, int x1, int arriba, int alto, int xc, double escala,
                          double rango) {
    if (alto <= 0 || !(rango > 0) || !(escala > 0)) return;
    Borrar(c, x0p, arriba, x1, arriba + alto);
    const double q = std::pow(10.0, static_cast<double>(Trunc(std::log10(rango))) - 1);
    Pluma(c, Verde(), 1);
    // Every tick is drawn; labels only as often as they fit side by side.
    int ancho = 0;
    for (int i = -30; i <= 30; ++i) ancho = std::max(ancho, L(c).TextWidth(FormatearReal("11.4", i * q) + " "));
    const double sep = escala * q;
    const int cada = sep > 0 ? std::max(1, static_cast<int>(std::ceil(ancho / sep))) : 1;
    for (int i = -30; i <= 30; ++i) {
        const int x = xc + Ri(escala * i * q);
        if (x < x0p || x > x1) continue;
        const int ya = arriba + alto / 27, yb = arriba + alto / 7;
        Linea(c, x, ya, x, yb);
        if (i % cada != 0) continue;
        const std::string t = FormatearReal("11.4", i * q);
        TextoTransparente(c, x - L(c).TextWidth(t) / 2, yb, t);
    }
}

void DibujarHistogramaSaltos(TContextoEspectros& c, int x0p, int x1, int arriba, int abajo) {
    if (c.MuyEspectral || abajo <= arriba) return;
    Lienzo& l = L(c);
    const int th = Th(c);
    std::array<long long, 242> cuenta{};
    std::array<double, 242> tiempo{};
    for (int n = c.P1 + 1; n <= c.P2; ++n) {
        const double d = ValorDePuntoSerie(c, "dt", n);
        const long long k = std::clamp<long long>(Trunc(24.0 * d), 0, 241);
        ++cuenta[k];
        tiempo[k] += d;
    }
    std::array<long long, 242> cumCuenta{};
    std::array<double, 242> cumTiempo{};
    long long mayor = 0;
    for (int k = 0; k <= 241; ++k) {
        cumCuenta[k] = cuenta[k] + (k ? cumCuenta[k - 1] : 0);
        cumTiempo[k] = tiempo[k] + (k ? cumTiempo[k - 1] : 0);
        mayor = std::max(mayor, cuenta[k]);
    }
    const long long mayorCum = cumCuenta[241];
    const double mayorTiempo = cumTiempo[241];
    const int alto = abajo - arriba, ancho = x1 - x0p;

    // The hours shown: from the shortest step to the longest, widened to
    // whole label steps, so that the bars spread over the axis rather than
    // crowd into a corner of ten days.
    int primera = 241, ultima = 0;
    for (int k = 0; k <= 241; ++k)
        if (cuenta[k] > 0) primera = std::min(primera, k), ultima = std::max(ultima, k);
    if (primera > ultima) primera = 0, ultima = 239;
    int paso = 1;
    for (int p : {1, 2, 3, 6, 12, 24, 48}) {
        paso = p;
        if ((ultima + 1 - primera) / p <= 10) break;
    }
    const int h0 = primera / paso * paso;
    const int h1 = std::min(242, std::max(h0 + 4 * paso, (ultima + paso) / paso * paso));
    auto X = [&](double horas) { return x0p + Ri((horas - h0) * ancho / double(h1 - h0)); };

    Pluma(c, ColorDeDispositivo(ColorHsb(180, 1, 1)), 1.5);
    for (int k = 0; k <= 4; ++k) {
        const int y = abajo - Ri(k * alto / 4.0);
        Linea(c, x0p, y, x1, y);
    }
    TextoDerecha(c, x0p, arriba - th / 2, "Nx " + std::to_string(mayor));
    TextoDerecha(c, x0p, arriba + th / 2, "At " + std::to_string(mayorCum));
    TextoDerecha(c, x0p, arriba + Ri(1.5 * th), "Tt " + std::to_string(Round(mayorTiempo)));

    const TBrocha brocha = l.Brush;
    const int marca = std::max(2, std::min(6, X(h0 + 1) - X(h0)));
    for (int i = h0; i < h1; ++i) {
        const int xa = X(i);
        const int xb = X(i + 0.75);
        if (cuenta[i] > 0 && mayor > 0) {
            l.Brush.Color = ColorDeFondo(ColorHsb(0, 0, 0.75));
            l.Brush.Estilo = EstiloBrocha::Solida;
            l.FillRect(TRect{xa, abajo - Ri(alto * static_cast<double>(cuenta[i]) / mayor), std::max(xb, xa + 1),
                             abajo});
        }
        if (mayorCum > 0) {
            Pluma(c, ColorDeDispositivo(ColorHsb(0, 1, 0.75)), 1);
            const int y = abajo - Ri(alto * static_cast<double>(cumCuenta[i]) / mayorCum);
            Linea(c, xa, y, xa + marca, y);
        }
        if (mayorTiempo > 0) {
            Pluma(c, ColorDeDispositivo(ColorHsb(120, 1, 0.75)), 1);
            const int y = abajo - Ri(alto * cumTiempo[i] / mayorTiempo);
            Linea(c, xa, y, xa + marca, y);
        }
    }
    l.Brush = brocha;
    Pluma(c, Verde(), 1);
    Linea(c, x0p, abajo, x1, abajo);
    for (int h = h0; h <= h1; h += paso) {
        const int x = X(h);
        Linea(c, x, abajo, x, abajo + th / 2);
        // The last class holds the steps of ten days and longer.
        const std::string t = h >= 241 ? ">240" : std::to_string(h);
        TextoTransparente(c, std::clamp(x - l.TextWidth(t) / 2, x0p, x1 - l.TextWidth(t)), abajo + th / 2, t);
    }
    // What the axis, the bars and the marks are.
    TextoDerecha(c, x0p - l.TextWidth(" "), abajo + th / 2, "horas");
    TextoTransparente(c, x0p, arriba - Ri(1.5 * th),
                      "salto entre datos (horas): barras grises, saltos por hora (Nx la mayor); marcas rojas, saltos "
                      "acumulados (At); verdes, tiempo acumulado (Tt días)"_cp);
}

void DibujarEspectroLogPeriodo(TContextoEspectros& c, int x0p, int x1, int arriba, int abajo) {
    Lienzo& l = L(c);
    const int th = Th(c);
    const int anchoAntes = l.Pen.Ancho;
    const double lnK = std::log(std::max<long long>(1, c.Introducidos));
    double ymin = 1e300, ymax = -1e300;
    for (int k = 1; k <= c.N; ++k)
        if (PotenciaRejilla(c, k) >= 0.01) {
            const double y = Amplitud(c, k, lnK);
            ymin = std::min(ymin, y);
            ymax = std::max(ymax, y);
        }
    double minper = 0.05, maxper = c.Total;
    if (BuscarParametro("minper")) {
        minper = LeerParametroReal("minper=", minper);
        maxper = LeerParametroReal("maxper=", maxper);
    }
    const int yb = abajo - Ri(1.5 * th);
    const int yt = yb + 3 * th;
    const double ln10 = std::log(10.0);
    // Equal amplitudes or an empty period range leave the scales undefined:
    // the frame and the texts are drawn without grid and curve.
    const bool hayY = ymax > ymin && yb > arriba;
    const bool hayX = minper > 0 && maxper > minper && x1 > x0p;
    auto Y = [&](double nivel) { return yb - Ri((nivel - ymin) / (ymax - ymin) * (yb - arriba)); };
    auto X = [&](double lnp) {
        return x0p + Ri((lnp - std::log(minper)) / (std::log(maxper) - std::log(minper)) * (x1 - x0p));
    };
    if (hayY) {
        for (long long k = Trunc(ymin / ln10); k <= Trunc(ymax / ln10); ++k)
            for (int i = 1; i <= 9; ++i) {
                const double valor = i * std::pow(10.0, static_cast<double>(k));
                const int y = Y(std::log(valor));
                if (!(y > arriba && y < yb)) continue;
                Pluma(c, i == 1 ? RojoDeRejilla() : GrisDeRejilla(), 1);
                Linea(c, x0p, y, x1, y);
                if (i == 1) TextoDerecha(c, x0p, y - th / 2, Fmt("%6.1f", valor));
            }
    }
    if (hayX) {
        for (long long k = Trunc(std::log10(minper)) - 1; k <= Trunc(std::log10(maxper)) + 1; ++k)
            for (int i = 1; i <= 9; ++i) {
                const double p = i * std::pow(10.0, static_cast<double>(k));
                const int x = X(std::log(p));
                if (!(x > x0p && x < x1)) continue;
                Pluma(c, i == 1 ? RojoDeRejilla() : GrisDeRejilla(), 1);
                Linea(c, x, arriba, x, yb);
                if (i == 1 || i == 2 || i == 5) {
                    Pluma(c, Verde(), 1);
                    Linea(c, x, yb, x, yb + th / 2);
                    const std::string t = FormatearReal(p >= 1 ? "11.0" : "11.4", p);
                    TextoTransparente(c, x - l.TextWidth(t) / 2, yb + th / 2, t);
                }
            }
    }
    if (hayX && hayY) {
        Pluma(c, ColorDeDispositivo(ColorHsb(240, 0.5, 0.75)), 2.25);
        bool primero = true;
        for (int e = 1; e <= c.N / 2; ++e) {
            const double periodo = c.Total / e;
            if (periodo < minper || periodo > maxper || PotenciaRejilla(c, e + 1) < 0.1) continue;
            const int x = X(std::log(periodo)), y = Y(Amplitud(c, e + 1, lnK));
            if (primero) l.MoveTo(x, y);
            else l.LineTo(x, y);
            primero = false;
        }
    }
    Pluma(c, Verde(), 1);
    Linea(c, x0p, yb, x1, yb);
    // The axes' names in the label margin: the amplitude at the top, the period by its labels.
    TextoDerecha(c, x0p - l.TextWidth(" "), arriba, "amplitud");
    TextoDerecha(c, x0p - l.TextWidth(" "), yb + th / 2, "P (días)"_cp);
    std::string titulo = c.Archivo + " " + TituloModo(c, "Log(A)/Log(P) ");
    if (c.G > 1) titulo += "[x" + std::to_string(c.G) + "] ";
    TextoDerecha(c, x1, yt, titulo);
    TextoTransparente(c, x0p, yt,
                      "D=" + FormatearReal("11.2", c.Lapso) + " T=" + FormatearReal("11.2", c.Total) +
                          " F=" + std::to_string(c.N) + " dt=" + FormatearReal("11.4", 1.0 / c.Ritmo));
    l.Pen.Ancho = anchoAntes;
}

void DibujarEspectroPaneles(TContextoEspectros& c, int x0p, int x1, int arriba, int abajo) {
    if (BuscarParametro("logper")) {
        DibujarEspectroLogPeriodo(c, x0p, x1, arriba, abajo);
        return;
    }
    const double W = Subarmonico;
    long long e = Trunc(W);
    if (e == 0) e = 1;
    long long f = Round((W - std::trunc(W)) * 10000.0);
    if (f == 0) f = 100;
    f = std::llabs(f);
    const int base = f < 20 ? 1 : f < 100 ? 5 : f < 200 ? 10 : f < 400 ? 20 : f < 800 ? 40 : f < 1600 ? 80 : 160;
    const int dfdiv = std::max(1, LeerParametroEntero("dfdiv=", 1));
    const int paso = std::max<long long>(1, static_cast<long long>(base) * c.Paso / dfdiv);
    const long long largo = std::max<long long>(1, f * c.Paso / dfdiv);
    const int alto = (abajo - arriba) / 4;
    for (int v = 0; v <= 3; ++v) {
        const long long primera = largo * v + c.Paso * (e - 1) + 1;
        DibujarEspectroFrecuencia(c, x0p, x1, arriba + v * alto, v == 3, paso,
                                  static_cast<int>(std::min<long long>(primera + largo - 1, c.N)),
                                  static_cast<int>(std::min<long long>(primera, c.N)), arriba + (v + 1) * alto);
    }
}

void DibujarEspectroFrecuencia(TContextoEspectros& c, int x0p, int x1, int arriba, bool titulos, int pasoEtiqueta,
                               int ultima, int primera, int abajo) {
    Lienzo& l = L(c);
    const int th = Th(c);
    const int anchoAntes = l.Pen.Ancho;
    const int radio = DecimasMmAPixeles(LeerParametroReal("rdots=", 6));
    const double lnK = std::log(std::max<long long>(1, c.Introducidos));
    const double ln10 = std::log(10.0), ln3 = std::log(3.0);
    double ymin = 1e300, ymax = -1e300;
    for (int k = primera; k <= ultima; ++k)
        if (PotenciaRejilla(c, k) >= 0.0001) {
            const double y = Amplitud(c, k, lnK);
            ymin = std::min(ymin, y);
            ymax = std::max(ymax, y);
        }
    const bool hayY = ymax >= ymin;
    if (hayY && ymax - ymin < ln10) {
        if (ymax - ymin < ln3) ymin = ymax - ln3;
        ymax += ln3;
    }
    const int yb = abajo - Ri(2.5 * th);
    const int yt = yb + 3 * th;
    // The largest amplitude's dot stays whole under the panel's top.
    const int techo = arriba + radio + 1;
    auto Y = [&](double nivel) { return yb - Ri((nivel - ymin) / (ymax - ymin) * (yb - techo)); };
    auto X = [&](int i) {
        return ultima > primera ? x0p + Ri(static_cast<double>(i - primera) / (ultima - primera) * (x1 - x0p))
                                : (x0p + x1) / 2;
    };
    if (hayY && yb > arriba) {
        for (long long k = static_cast<long long>(std::floor(ymin / ln10)) - 1;
             k <= static_cast<long long>(std::floor(ymax / ln10)) + 1; ++k)
            for (int i : {1, 3}) {
                const double valor = i * std::pow(10.0, static_cast<double>(k));
                const int y = Y(std::log(valor));
                if (!(y > arriba && y < yb)) continue;
                Pluma(c, Rojo(), 1);
                Linea(c, x0p, y, x1, y);
                const TColor antes = l.Font.Color;
                l.Font.Color = ColorDeDispositivo(ColorHsb(300, 1, 1));
                TextoDerecha(c, x0p, y - th / 2, EtiquetaLog(valor));
                l.Font.Color = antes;
            }
    }
    for (int i = primera; i <= ultima && ultima >= 1; ++i) {
        if (pasoEtiqueta >= 2 && i % pasoEtiqueta != 1) continue;
        const int x = X(i);
        Pluma(c, Rojo(), 1);
        Linea(c, x, arriba, x, yb);
        if (i != 1) {
            const double div = (i - 1 > c.N / 2) ? (i - 1.0 - c.N) : (i - 1.0);
            const std::string t = FormatearReal("11.4", c.Total / div);
            Pluma(c, Verde(), 1);
            Linea(c, x, yb, x, yb + th / 2);
            TextoTransparente(c, x - l.TextWidth(t) / 2, yb + th / 2, t);
        }
    }
    if (hayY && yb > arriba) {
        Pluma(c, ColorDeDispositivo(ColorHsb(240, 0.5, 0.75)), 2.25);
        bool primero = true;
        std::vector<TPunto> puntos;
        for (int i = primera; i <= ultima; ++i) {
            if (PotenciaRejilla(c, i) < 0.0001) continue;
            const TPunto p{X(i), Y(Amplitud(c, i, lnK))};
            if (primero) l.MoveTo(p.x, p.y);
            else l.LineTo(p.x, p.y);
            primero = false;
            puntos.push_back(p);
        }
        int k = 0;
        for (int i = primera; i <= ultima; ++i) {
            if (PotenciaRejilla(c, i) < 0.0001) continue;
            const TColor color = ColorDeFondo(ColorHsb(FaseRejilla(c, i), 1, 1));
            DibujarElipseLlena(l, puntos[k].x, puntos[k].y, radio, radio, color, color, 1);
            ++k;
        }
    }
    Pluma(c, Verde(), 1);
    Linea(c, x0p, yb, x1, yb);
    if (titulos) {
        std::string t = c.Archivo + " " + TituloModo(c, "Log(A " + c.Unidad + ")/Frec ");
        if (c.G > 1) t += "[x" + std::to_string(c.G) + "] ";
        t += c.Etiqueta;
        TextoDerecha(c, x1, yt, t);
        TextoTransparente(c, x0p, yt,
                          "D=" + FormatearReal("11.2", c.Lapso) + " T=" + FormatearReal("11.2", c.Total) + " F=" +
                              std::to_string(c.N) + " dt=" + FormatearReal("11.6", 1.0 / c.Ritmo) +
                              (c.Interpolar ? " Smooth" : " Not Sm"));
    }
    l.Pen.Ancho = anchoAntes;
}

void DibujarAutocorrelacion(TContextoEspectros& c, int x0p, int x1, int arriba, int base) {
    if (c.MuyEspectral || base <= arriba || !(c.Ritmo > 0)) return;
    Lienzo& l = L(c);
    const int th = Th(c);
    const int ancho = x1 - x0p;
    // The band holds its own lag axis (0 to 10 days) under the bars and a
    // value scale at its left, the largest value being 1.
    const int eje = base - 2 * th;
    const int tope = arriba + th / 2;
    if (eje - tope < 2 * th) return;
    const TBrocha brocha = l.Brush;
    l.Brush.Color = ColorDeFondo(ColorHsb(300, 0.7, 0.75));
    l.Brush.Estilo = EstiloBrocha::Solida;
    for (int i = 0; i < c.N; ++i) {
        const double h = 24.0 * i / c.Ritmo;
        const int xa = x0p + Ri((h - 0.35) * ancho / 240.0), xb = x0p + Ri((h + 0.35) * ancho / 240.0);
        if (xa > x1) break;
        const double re = PotenciaRejilla(c, i + 1);
        if (!(c.MayorCorrelacion > 0) || re <= 0) continue;
        l.FillRect(TRect{std::max(xa, x0p), eje - Ri((eje - tope) * re / c.MayorCorrelacion),
                         std::max(std::min(xb, x1), std::max(xa, x0p) + 1), eje});
    }
    l.Brush = brocha;
    Pluma(c, Verde(), 1);
    Linea(c, x0p, eje, x1, eje);
    Linea(c, x0p, tope, x0p, eje);
    for (int d = 0; d <= 10; ++d) {
        const int x = x0p + Ri(d * ancho / 10.0);
        Linea(c, x, eje, x, eje + th / 2);
        const std::string t = std::to_string(d);
        TextoTransparente(c, std::min(x - l.TextWidth(t) / 2, x1 - l.TextWidth(t)), eje + th / 2, t);
    }
    for (int k = 0; k <= 2; ++k) {
        const int y = eje - Ri((eje - tope) * k / 2.0);
        Linea(c, x0p - th / 2, y, x0p, y);
        TextoDerecha(c, x0p - th / 2 - l.TextWidth(" "), y - th / 2, FormatearReal("3.1", k / 2.0));
    }
    TextoDerecha(c, x0p - l.TextWidth(" "), eje + th / 2, "desfase");
    TextoDerecha(c, x1, tope, "AutoCorrelación (la mayor = 1.0) contra el desfase en días"_cp);
}

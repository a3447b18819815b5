#include "astronomy/graficosestadistica.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "astronomy/serietemporal.h"
#include "foundations/colores.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "foundations/busqueda.h"
#include "platform/archivos.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"

double& TTablaFourier2D::operator()(int j, int l) {
    if (j < -MaxTerminosFourier2D || j > MaxTerminosFourier2D || l < 0 || l > MaxTerminosFourier2D)
        throw std::out_of_range("tabla de Fourier: índice fuera de rango"_cp);
    return v_[std::size_t(j + MaxTerminosFourier2D) * (MaxTerminosFourier2D + 1) + std::size_t(l)];
}

double TTablaFourier2D::operator()(int j, int l) const {
    if (j < -MaxTerminosFourier2D || j > MaxTerminosFourier2D || l < 0 || l > MaxTerminosFourier2D)
        throw std::out_of_range("tabla de Fourier: índice fuera de rango"_cp);
    return v_[std::size_t(j + MaxTerminosFourier2D) * (MaxTerminosFourier2D + 1) + std::size_t(l)];
}

namespace {

constexpr double Pi = std::numbers::pi;

struct DispositivoVigente {
    TDispositivo anterior;
    explicit DispositivoVigente(const TDispositivo& d) : anterior(DispositivoActual) { DispositivoActual = d; }
    ~DispositivoVigente() { DispositivoActual = anterior; }
};

int R(double x) { return int(Round(x)); }
int Px(double decimas) { return DecimasMmAPixeles(decimas); }
TColor Oscuro() { return ColorDeDispositivo(ColorNegro); }
TColor Gris() { return ColorHsb(0, 0, 0.85); }

std::string Formato(const std::string& formato, double x) {
    char buf[128];
    std::snprintf(buf, sizeof buf, formato.c_str(), x);
    return buf;
}

std::string Cortar(std::string t, std::size_t n) {
    if (t.size() > n) t.resize(n);
    return t;
}

// The measures of a page.
struct TPagina {
    int izq = 0, ancho = 0, arriba = 0, alto = 0, abajo = 0;
    int hM = 1, wM = 1;
};

void FuenteDePagina(Lienzo& l, int puntos) {
    l.Font.Nombre = "Courier New";
    l.Font.FijarSize(int(EscalarAPixeles(puntos)));
}

// Clears the page to white and measures it.
TPagina LimpiarPagina(Lienzo& l) {
    const TDispositivo& d = DispositivoActual;
    FuenteDePagina(l, 8);
    l.Font.Negrita = false;
    l.Font.Color = Oscuro();
    l.Fondo = ModoFondo::Transparente;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = 0xFFFFFF;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Color = 0xFFFFFF;
    l.Pen.Ancho = 1;
    l.Rectangle(0, 0, d.Ancho, d.Alto);
    TPagina p;
    p.izq = d.MargenIzquierdo;
    p.ancho = d.Ancho - p.izq - d.MargenDerecho;
    p.alto = d.Alto - d.MargenSuperior - d.MargenInferior;
    p.arriba = d.MargenSuperior;
    p.abajo = d.MargenSuperior + p.alto;
    p.hM = std::max(1, l.TextHeight("M"));
    p.wM = std::max(1, l.TextWidth("M"));
    return p;
}

void TextoDerecha(Lienzo& l, int xFin, int y, const std::string& t) { l.TextOut(xFin - l.TextWidth(t), y, t); }
void TextoCentrado(Lienzo& l, int xMedio, int y, const std::string& t) {
    l.TextOut(xMedio - l.TextWidth(t) / 2, y, t);
}

int PeriodoEtiquetasClases(int n) { return n > 50 ? 5 : (n > 12 ? 2 : 1); }
bool ConDatos(const std::string& marcas, int c) { return c >= 0 && std::size_t(c) < marcas.size() && marcas[c] == '.'; }

// The line of options and search settings under a page's titles.
std::string LineaLeyenda() {
    int repl = std::max(1, Replicaciones);
    return Cortar(PrefijoDeOpciones(OpcionesCarta) + "  " + AjustesBusqueda.Desplazamiento + "  " +
                      AjustesBusqueda.Perturbacion + "  n " + std::to_string(CartasContadas / repl) + " x " +
                      AjustesBusqueda.Repeticiones,
                  48) +
           (FichasIlegibles > 0 ? "  " + TextoFichasIlegibles() : std::string());
}

// ---- One-row page pieces -------------------------------------------------------------

struct TEstadisticasFila {
    double maxBin = 1, sumaClases = 1, media360 = 0, nivel = 0, referencia = 1;
};

TEstadisticasFila EstadisticasDeFila(const TTablaClases& t, int tope, const TDistribucion360& d) {
    TEstadisticasFila e;
    e.maxBin = 0;
    e.sumaClases = 0;
    for (int c = 0; c <= tope; ++c) {
        e.maxBin = std::max(e.maxBin, t.Bins[c]);
        e.sumaClases += t.Bins[c];
    }
    e.media360 = d.N / 360.0;
    int vacias = 0;
    double sumaLlenas = 0, suma1a359 = 0;
    for (int i = 0; i < 360; ++i) {
        if (d.Bins[i] == 0) ++vacias;
        else sumaLlenas += d.Bins[i];
        if (i >= 1) suma1a359 += d.Bins[i];
    }
    e.nivel = e.media360;
    if (vacias > 180 && vacias < 360) e.nivel = sumaLlenas / (360 - vacias);
    if (10 * e.nivel < d.Bins[0]) e.nivel = suma1a359 / 359.0;
    e.referencia = e.nivel;
    if (!(e.referencia > 0)) e.referencia = 1;  // no angles: a flat line on empty axes
    if (e.maxBin < 1) e.maxBin = 1;
    if (e.sumaClases < 1) e.sumaClases = 1;
    return e;
}

void FranjasDeFondo(Lienzo& l, int x1, int yBase, int x2, int n, int yTop) {
    TPluma pluma = l.Pen;
    TBrocha brocha = l.Brush;
    l.Pen.Color = 0xFFFFFF;
    l.Pen.Ancho = Px(1);
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = ColorDeFondo(Gris());
    for (int i = 0; i < n; ++i) {
        int y1 = R(double(i) / n * (yTop - yBase) + yBase);
        int y2 = R(yBase + double(yTop - yBase) * (i + 1) / n) - Px(1);
        l.Rectangle(x1, y2, x2, y1);
    }
    l.Pen = pluma;
    l.Brush = brocha;
}

void HistogramaDeClases(Lienzo& l, const TPagina& p, int x, int base, int ancho, int alto, const TTablaClases& t,
                        int rangoX, int tope, const TEstadisticasFila& e) {
    double repl = std::max(1, Replicaciones);
    TEscalaRedonda esc = EscalaRedonda(e.maxBin / repl, 0);
    esc.Inicio *= repl;
    esc.Paso *= repl;
    double topeEscala = esc.Cuenta * esc.Paso + esc.Inicio;
    if (!(topeEscala > 0)) topeEscala = 1;
    int x0 = x + 6 * p.wM;
    int pw = ancho - 6 * p.wM;
    int ph = alto - 2 * p.hM;
    base -= 2 * p.hM;
    EjeDeValores(x0, base, ph, l, esc.Formato, topeEscala - esc.Inicio, esc.Inicio, esc.Paso, esc.Inicio, esc.Periodo,
                 esc.Cuenta, repl);

    TPluma pluma = l.Pen;
    TBrocha brocha = l.Brush;
    int mitad = std::max(1, int(Trunc(0.5 * pw / (rangoX + 1))));
    int hueco = Px(1);
    for (int c = 0; c <= tope; ++c) {
        double v = t.Bins[c] / topeEscala;
        int xc = R((c + 0.5) / (rangoX + 1) * pw + x0);
        FranjasDeFondo(l, xc - mitad, base, xc + mitad, esc.Cuenta, base - ph);
        l.Brush.Estilo = EstiloBrocha::Solida;
        l.Brush.Color = 0xFFFFFF;
        l.Pen.Color = ColorDeDispositivo(RGB(255, 0, 0));
        l.Pen.Ancho = Px(3);
        l.Rectangle(xc - mitad + hueco, R(base - ph * v), xc + mitad - hueco, base);
        if (t.Bins[c] != 0) {
            TextoCentrado(l, xc, base + p.hM / 2, std::to_string(c));
            TextoCentrado(l, xc, base + p.hM / 2 + p.hM, Recortar(Formato("%12.0f", t.Bins[c] / repl)));
        }
    }
    l.Pen = pluma;
    l.Brush = brocha;
}

void CurvaCircular(Lienzo& l, const TPagina& p, bool primera, const TDistribucion360& buffer, int x, double divisor,
                   TColor color, int mitadAlto, int ancho, int yMedio, const TEstadisticasFila& e) {
    double repl = std::max(1, Replicaciones);
    l.Pen.Ancho = Px(2);
    l.Pen.Color = ColorDeDispositivo(RGB(128, 128, 128));
    int x0 = x + 6 * p.wM;
    int w = ancho - 6 * p.wM;
    auto yDe = [&](double v) { return yMedio - R(mitadAlto * (v - e.nivel) / e.referencia); };
    l.MoveTo(x0, yDe(e.media360));
    l.LineTo(x0 + w, yDe(e.media360));
    if (primera) {
        EjeAngularHorizontal(x0, yMedio + mitadAlto, w, l, 360, 1);
        TEscalaRedonda esc = EscalaRedonda((e.nivel + e.referencia) / repl, (e.nivel - e.referencia) / repl);
        EjeDeValores(x0, yMedio + mitadAlto, 2 * mitadAlto, l, esc.Formato, 2 * e.referencia, e.nivel - e.referencia,
                     esc.Paso * repl, esc.Inicio * repl, esc.Periodo, esc.Cuenta, repl);
        l.Pen.Ancho = Px(2);
    }
    l.Pen.Color = ColorDeDispositivo(color);
    std::vector<TPunto> puntos;
    puntos.reserve(360);
    for (int i = 0; i < 360; ++i) puntos.push_back({x0 + R(w * (i + 0.5) / 360), yDe(buffer.Bins[i] / divisor)});
    l.Polyline(puntos);
}

void CurvasSuavizadas(Lienzo& l, const TPagina& p, int x, int y, int ancho, int alto, TDistribucion360& buffer,
                      const TEstadisticasFila& e) {
    TDistribucion360 auxiliar;
    int mitadAlto = (alto - 2 * p.hM) / 2;
    int yMedio = y + mitadAlto;
    double divisor = 1;
    for (int i = 1; i <= 3; ++i) {
        CurvaCircular(l, p, i == 1, buffer, x, divisor, ColorHsb(90.0 * i - 45, 1, 1), mitadAlto, ancho, yMedio, e);
        int w = 0;
        SuavizarCirculo(buffer, auxiliar, 3 * i, w);
        divisor *= (6 * i + 1);
    }
}

void PotenciaDeFourier(Lienzo& l, const TPagina& p, const TDistribucion360& d, int derecha, int arriba, int alto) {
    int siguiente = arriba;
    for (int h = 0; h <= 45; ++h) LineaDeFourier(d, h, 15, derecha, arriba, l, siguiente);
    double factor = std::sqrt(double(std::max(0, CartasContadas)));
    double potencia = PotenciaOrbe(d);
    char buf[128];
    std::snprintf(buf, sizeof buf, "Orbe %5.1f   Potencia (x%9.3f) %7.3f", 12.0, factor, factor * potencia);
    TColor antes = l.Font.Color;
    l.Font.Color = ColorDeDispositivo(RGB(255, 0, 0));
    TextoDerecha(l, derecha, std::min(siguiente, arriba + alto - p.hM), buf);
    l.Font.Color = antes;
}

void LeyendaEstadistica(Lienzo& l, const TPagina& p, int x, int y, int ancho, const std::string& textoFila,
                        const std::string& archivo) {
    ModoFondo fondo = l.Fondo;
    TBrocha brocha = l.Brush;
    TColor color = l.Font.Color;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = 0xFFFFFF;
    l.Fondo = ModoFondo::Opaco;
    int xFin = x + ancho;
    int y0 = y - p.hM / 2;
    TextoDerecha(l, xFin, y0, textoFila);
    int y1 = y0 + p.hM;
    TextoDerecha(l, xFin, y1, archivo);
    std::string busqueda = Cortar(" " + TextoBusqueda + " ", 48);
    l.Brush.Color = ColorDeFondo(Gris());
    l.Font.Color = ColorDeDispositivo(RGB(255, 0, 0));
    TextoDerecha(l, xFin - l.TextWidth(archivo), y1, busqueda);
    l.Brush.Color = 0xFFFFFF;
    l.Font.Color = Oscuro();
    TextoDerecha(l, xFin, y1 + p.hM, LineaLeyenda());
    l.Fondo = fondo;
    l.Brush = brocha;
    l.Font.Color = color;
}

// ---- Two-dimensional page pieces -----------------------------------------------------

struct TMedidas2D {
    int izq = 0, W = 0, arriba = 0, altoPlot = 0, G = 0;
};

TMedidas2D Medidas2D(Lienzo& l, const TPagina& p) {
    const TDispositivo& d = DispositivoActual;
    TMedidas2D m;
    int margen = Px(24);
    int ancho360 = l.TextWidth("360 ");
    m.izq = margen + d.MargenIzquierdo + ancho360;
    m.W = d.Ancho - margen - d.MargenIzquierdo - ancho360 - d.MargenDerecho;
    m.arriba = 4 * p.hM + d.MargenSuperior;
    m.altoPlot = d.Alto - m.arriba - d.MargenInferior;
    m.G = m.altoPlot - 2 * p.hM - margen;
    return m;
}

void Titulos2D(Lienzo& l, const TPagina& p, const TMedidas2D& m, const std::string& textoX, const std::string& textoY,
               const std::string& titulo) {
    l.Font.Negrita = false;
    l.Font.Color = Oscuro();
    int y = m.arriba - 4 * p.hM - p.hM / 2;
    int xFin = m.izq + m.W;
    for (const std::string& t : {textoX, textoY, titulo, LineaLeyenda()}) {
        TextoDerecha(l, xFin, y, t);
        y += p.hM;
    }
}

void Celda(Lienzo& l, int px, int py, double cw, double ch, TColor color) {
    if (cw >= 3 && ch >= 3) {
        l.Brush.Estilo = EstiloBrocha::Solida;
        l.Brush.Color = ColorDeFondo(color);
        l.Pen.Color = 0xFFFFFF;
        l.Rectangle(px, py, px + R(cw), py + R(ch));
    } else {
        l.SetPixel(px, py, ColorDeFondo(color));
    }
}

// Mean and deviation of a set of values; a zero deviation counts as 1.
void MediaYDesviacion(const std::vector<double>& v, double& media, double& desviacion) {
    long double s = 0, s2 = 0;
    for (double x : v) {
        s += x;
        s2 += static_cast<long double>(x) * x;
    }
    double n = v.empty() ? 1.0 : double(v.size());
    media = double(s / n);
    desviacion = std::sqrt(std::fabs(double(s2 / n) - media * media));
    if (desviacion == 0) desviacion = 1;
}

constexpr std::array<const char*, 9> NombresFiguras = {"nada",  "SALPICADURA", "LOCOMOTORA", "TAZA",   "PESA",
                                                       "nada",  "CESTA",       "COLUMPIO",   "TRIPODE"};
constexpr std::array<int, 13> FiguraDeClase = {1, 2, 0, 3, 4, 0, 5, 6, 0, 7, 8, 0, 0};

void EscribirBloqueAnova(EscritorTexto& f, int clase, double tono, int cuenta, int m,
                         const std::array<float, MaxVariables + 1>& medias, const TMatrizCovarianza& cov) {
    f.EscribirLinea("");
    f.EscribirLinea(CampoEntero(clase, 4) + CampoReal(tono, 6, 1) + CampoEntero(cuenta, 7));
    f.EscribirLinea(CampoEntero(m, 4));
    for (int j = 1; j <= m; ++j) {
        std::string linea = CampoReal(medias[j], 9, 2);
        for (int k = 1; k <= m; ++k) linea += CampoReal(cov[j][k], 9, 2);
        f.EscribirLinea(linea);
    }
}

}  // namespace

// ---- Axes and scales -----------------------------------------------------------------

void EjeDeClasesVertical(int x, int yBase, int alto, const std::string& marcas, int n, Lienzo& l) {
    l.Pen.Color = Oscuro();
    l.Pen.Ancho = Px(1);
    int periodo = PeriodoEtiquetasClases(n);
    int marca = Px(16);
    for (int c = 0; c <= n; ++c) {
        int y = yBase - R(double(alto) * (c + 0.5) / (n + 1));
        l.MoveTo(x - marca, y);
        l.LineTo(x, y);
        if (c % periodo == 0 && ConDatos(marcas, c)) {
            std::string t = Cortar(std::to_string(c) + " ", 6);
            l.TextOut(x - marca - l.TextWidth(t), y - l.TextHeight(t) / 2, t);
        }
    }
}

void EjeDeClasesHorizontal(int x0, int y, int ancho, const std::string& marcas, int n, Lienzo& l) {
    l.Pen.Color = Oscuro();
    l.Pen.Ancho = Px(1);
    int periodo = PeriodoEtiquetasClases(n);
    for (int c = 0; c <= n; ++c) {
        int x = x0 + R(double(ancho) * (c + 0.5) / (n + 1));
        bool etiqueta = c % periodo == 0;
        l.MoveTo(x, y);
        l.LineTo(x, y + Px(etiqueta ? 16 : 10));
        if (etiqueta && ConDatos(marcas, c)) TextoCentrado(l, x, y + Px(24), std::to_string(c));
    }
}

int EjeAngularVertical(int x, int yBase, int alto, Lienzo& l, double factor) {
    l.Pen.Color = Oscuro();
    l.Pen.Ancho = Px(1);
    for (int g = 0; g <= 360; ++g) {
        int y = yBase - R(double(alto) * g / 360);
        double largo = g % 30 == 0 ? 24 : g % 10 == 0 ? 18 : g % 5 == 0 ? 12 : 6;
        int fin = x - Px(largo * factor);
        l.MoveTo(fin, y);
        l.LineTo(x, y);
        if (g % 30 == 0) {
            std::string t = Cortar(std::to_string(g) + " ", 4);
            l.TextOut(fin - l.TextWidth(t), y - l.TextHeight(t) / 2, t);
        }
    }
    return x - Px(24 * factor);
}

int EjeAngularHorizontal(int x0, int y, int ancho, Lienzo& l, double circulo, double factor) {
    l.Pen.Color = Oscuro();
    l.Pen.Ancho = Px(1);
    for (int g = 0; g <= 360; ++g) {
        int x = x0 + R(double(ancho) * g / 360);
        double largo = g % 30 == 0 ? 24 : g % 10 == 0 ? 18 : g % 5 == 0 ? 12 : 5;
        l.MoveTo(x, y);
        l.LineTo(x, y + Px(largo * factor));
        if (g % 30 == 0)
            TextoCentrado(l, x, y + Px(24 * factor), Cortar(Recortar(Formato("%5.0f", g * circulo / 360)), 3));
    }
    return y + Px(24 * factor);
}

TEscalaRedonda EscalaRedonda(double maximo, double minimo) {
    TEscalaRedonda e;
    e.Cuenta = 6;
    e.Inicio = minimo;
    double alto = maximo > minimo ? maximo : minimo + 1;
    e.Paso = (alto - minimo) / 6;
    int ex = 0;
    if (alto - minimo != 0) {
        double l = std::log10(alto - minimo);
        ex = int(std::floor(l));
        double m = std::pow(10.0, l - ex);
        double divisor;
        if (m >= 5) e.Periodo = 4, divisor = 1;
        else if (m >= 2) e.Periodo = 5, divisor = 2;
        else e.Periodo = 2, divisor = 5;
        e.Paso = std::pow(10.0, ex) / divisor / e.Periodo;
        if (minimo != 0) e.Inicio = std::ceil(minimo / e.Paso - 1e-9) * e.Paso;
        e.Cuenta = int(std::clamp<long long>(Trunc((alto - e.Inicio) / e.Paso) + 1, 0, 10000));
    }
    e.Formato = ex > 0 ? "%6.0f" : "%6.1f";
    return e;
}

void EjeDeValores(int x, int yBase, int alto, Lienzo& l, const std::string& formato, double rango, double fondo,
                  double paso, double inicio, int periodo, int cuenta, double divisor) {
    TPluma pluma = l.Pen;
    l.Pen.Color = Oscuro();
    l.Pen.Ancho = Px(2);
    if (rango == 0) rango = 1;
    if (divisor == 0) divisor = 1;
    if (periodo < 1) periodo = 1;
    int blanco = l.TextWidth(" ");
    for (int k = 0; k <= cuenta; ++k) {
        double v = k * paso + inicio;
        int y = yBase - R((v - fondo) * alto / rango);
        bool etiqueta = k % periodo == 0;
        int largo = etiqueta ? blanco : blanco * 3 / 5;
        l.MoveTo(x - largo, y);
        l.LineTo(x, y);
        if (etiqueta) {
            std::string t = Cortar(Formato(formato, v / divisor), 12) + "  ";
            l.TextOut(x - l.TextWidth(t), y - l.TextHeight(t) / 2, t);
        }
    }
    l.Pen = pluma;
}

void SuavizarCirculo(TDistribucion360& d, TDistribucion360& aux, int k, int& ancho) {
    aux = d;
    for (int i = 0; i < 360; ++i) {
        double s = 0;
        for (int j = -k; j <= k; ++j) s += aux.Bins[((i + j) % 360 + 360) % 360];
        d.Bins[i] = s;
    }
    ancho = 2 * k + 1;
}

TArmonicoDistribucion ArmonicoDeDistribucion(const TDistribucion360& d, int h) {
    TArmonicoDistribucion a;
    for (int i = 0; i < 360; ++i) {
        double ang = Pi * h * (i + 0.5) / 180.0;
        a.C += d.Bins[i] * std::cos(ang);
        a.S += d.Bins[i] * std::sin(ang);
        a.N += d.Bins[i];
    }
    a.Amplitud = std::sqrt(a.C * a.C + a.S * a.S);
    a.Fase = RadianesAGrados(ArcoTangenteCompleta(a.S, a.C));
    if (a.N != 0) {
        a.Relativa = a.Amplitud * (h > 0 ? 2 : 1) / a.N;
        double L = -a.Amplitud * a.Amplitud / a.N;
        a.Inversa = L < -11.512925 ? 100000.0 : std::exp(-L);
    }
    return a;
}

double LineaDeFourier(const TDistribucion360& d, int h, int lineasColumna, int derecha, int arriba, Lienzo& l,
                      int& siguienteY) {
    TArmonicoDistribucion a = ArmonicoDeDistribucion(d, h);
    char buf[128];
    int columna = 0, linea = 0;
    if (h > 0) {
        std::snprintf(buf, sizeof buf, "%3.0f %8.1f %6.2f %4.0f", double(h), a.Inversa,
                      a.N != 0 ? 100 * a.Amplitud / a.N : 0.0, a.Fase);
        columna = (h - 1) / lineasColumna;
        linea = (h - 1) % lineasColumna + 1;
    } else {
        std::snprintf(buf, sizeof buf, "%3.0f %12.4f", 0.0, a.N / 360.0 / std::max(1, Replicaciones));
    }
    std::string t = buf;
    int wT = l.TextWidth("MMM" + t);
    int x = derecha - (2 - columna) * wT - l.TextWidth(t);
    int y = arriba + l.TextHeight("M") * linea;
    l.TextOut(x, y, t);
    siguienteY = y + l.TextHeight(t);
    return a.Relativa;
}

double PotenciaOrbe(const TDistribucion360& d) {
    double potencia = 0;
    for (int h = 1; h <= 45; ++h) {
        TArmonicoDistribucion a = ArmonicoDeDistribucion(d, h);
        if (a.N == 0) return 0;
        double r = a.Amplitud / a.N;
        potencia += r * r * std::exp(-std::pow(Pi * h / 60.0, 2));
    }
    return potencia;
}

// ---- "TS.mod" ------------------------------------------------------------------------

void LeerModeloSerieTemporal(double& inicial, double& final, double& paso, std::string& modo) {
    inicial = 5.0;
    final = 35.0;
    paso = 0.025;
    modo.clear();
    fs::path ruta = BuscarArchivo(".", "TS.mod");
    if (!fs::exists(ruta)) return;
    std::string contenido;
    if (!LeerArchivo(ruta, contenido)) throw std::runtime_error("No se puede leer TS.mod");
    std::vector<std::string> lineas = DividirLineas(contenido);
    if (lineas.empty()) return;
    std::string l = lineas[0];
    double* destinos[3] = {&inicial, &final, &paso};
    std::size_t pos = 0;
    for (double* d : destinos) {
        while (pos < l.size() && l[pos] == ' ') ++pos;
        std::size_t fin = l.find(' ', pos);
        if (fin == std::string::npos) fin = l.size();
        *d = TextoAReal(l.substr(pos, fin - pos), *d);
        pos = fin;
    }
    modo = pos < l.size() ? Recortar(l.substr(pos)) : std::string();
}

void GuardarModeloSerieTemporal(double inicial, double final, double paso, const std::string& modo) {
    std::string linea = CampoReal(inicial, 13, 8) + " " + CampoReal(final, 13, 8) + " " + CampoReal(paso, 13, 8) + " " +
                        modo;
    if (!EscribirArchivoSeguro(BuscarArchivo(".", "TS.mod"), linea + "\r\n"))
        throw std::runtime_error("No se ha podido escribir TS.mod");
}

bool PedirParametrosSerieTemporal(double& inicial, double& final, double& paso, std::string& modo) {
    LeerModeloSerieTemporal(inicial, final, paso, modo);
    char buf[128];
    std::snprintf(buf, sizeof buf, "%13.8f,%13.8f,%13.8f", inicial, final, paso);
    std::string valor = std::string(buf) + "," + modo;
    if (!Plataforma().PedirTexto("Análisis de la Serie Temporal"_cp, "Periodo inicial, final, incremento, {r|t}",
                                 valor))
        return false;
    inicial = TextoAReal(Recortar(ExtraerCampo(",", valor, "0.0", 1)), 0.0);
    final = TextoAReal(Recortar(ExtraerCampo(",", valor, "1.0", 2)), 1.0);
    paso = TextoAReal(Recortar(ExtraerCampo(",", valor, "0.1", 3)), 0.1);
    modo = Recortar(ExtraerCampo(",", valor, "", 4));
    GuardarModeloSerieTemporal(inicial, final, paso, modo);
    return true;
}

void DibujarPaginaSerieTemporal(const std::string& archivo, const std::string& textoFila, TDispositivo& dispositivo,
                                bool conSerie, double inicial, double final, double paso, const std::string& modo) {
    if (!dispositivo.Lienzo) return;
    DispositivoVigente vigente(dispositivo);
    Lienzo& l = *dispositivo.Lienzo;
    TPagina p = LimpiarPagina(l);
    if (!conSerie) return;
    AnalizarSerieTemporal(p.izq, p.abajo, p.ancho, p.alto - 4 * p.hM, inicial, final, paso, modo, dispositivo);
    FuenteDePagina(l, 8);
    l.Font.Color = Oscuro();
    LeyendaEstadistica(l, p, p.izq, p.arriba + p.hM, p.ancho, textoFila, archivo);
}

// ---- One-row page --------------------------------------------------------------------

void DibujarPaginaEstadistica(char letra, const std::string& archivo, const std::string& textoFila,
                              TDispositivo& dispositivo, const TTablaClases* clases, int rangoX, int tope, int peso,
                              const TDistribucion360* distribucion) {
    (void)peso;  // the histogram scales by its largest class
    if (!dispositivo.Lienzo) return;
    if (letra == 't') {
        double inicial = 0, final = 0, paso = 0;
        std::string modo;
        bool conSerie = PedirParametrosSerieTemporal(inicial, final, paso, modo);
        DibujarPaginaSerieTemporal(archivo, textoFila, dispositivo, conSerie, inicial, final, paso, modo);
        return;
    }
    if (tope < 0 || tope > MaxClaseTabla)
        throw ErrorEstadistica("La clase " + std::to_string(tope) + " queda fuera de la tabla de clases (0..60)."_cp);
    if (rangoX < 0)
        throw ErrorEstadistica("El rango de las X no puede ser negativo."_cp);
    TTablaClases vaciaClases;
    TDistribucion360 vaciaDistribucion;
    const TTablaClases& t = clases ? *clases : vaciaClases;
    const TDistribucion360& d = distribucion ? *distribucion : vaciaDistribucion;

    DispositivoVigente vigente(dispositivo);
    Lienzo& l = *dispositivo.Lienzo;
    TPagina p = LimpiarPagina(l);
    TEstadisticasFila e = EstadisticasDeFila(t, tope, d);
    TDistribucion360 buffer = d;

    HistogramaDeClases(l, p, p.izq, p.abajo, p.ancho / 2, p.alto / 2, t, rangoX, tope, e);
    l.Font.Color = Oscuro();
    CurvasSuavizadas(l, p, p.izq, p.arriba, p.ancho, p.alto / 2, buffer, e);
    l.Font.Color = Oscuro();
    PotenciaDeFourier(l, p, d, p.izq + p.ancho, p.arriba + p.alto / 2, p.alto / 2);
    LeyendaEstadistica(l, p, p.izq, p.arriba + p.hM, p.ancho, textoFila, archivo);
}

// ---- Two-dimensional pages -----------------------------------------------------------

void AcumularEnX(TTablaPares& t, int maxX, int maxY) {
    for (int y = -1; y <= maxY; ++y) {
        std::int64_t s = 0;
        for (int x = 0; x <= maxX; ++x) {
            s += t(x, y);
            t(x, y) = std::int32_t(s);
        }
    }
}

void SuavizarTablaPares(TTablaPares& t, int maxX, int maxY, int pasadas) {
    if (maxX < 0 || maxY < 0) return;
    for (int p = 0; p < pasadas; ++p) {
        TTablaPares copia = t;
        for (int x = 0; x <= maxX; ++x)
            for (int y = 0; y <= maxY; ++y) {
                std::int64_t s = 0;
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) {
                        int xx = x + dx, yy = y + dy;
                        if (xx < 0) xx = maxX;
                        if (xx > maxX) xx = 0;
                        if (yy < 0) yy = maxY;
                        if (yy > maxY) yy = 0;
                        s += copia(xx, yy);
                    }
                t(x, y) = std::int32_t(std::clamp<std::int64_t>(s, INT32_MIN, INT32_MAX));
            }
    }
}

double InterpolarCuartil(const TTablaPares& t, int clase, int claseY, double fraccion, int maxX) {
    double total = t(maxX, claseY);
    double antes = clase >= 0 ? t(clase, claseY) : 0.0;
    double despues = t(clase + 1, claseY);
    double diferencia = despues - antes;
    return diferencia == 0 ? 0.0 : (total * fraccion - antes) / diferencia;
}

std::string NombreFiguraDeClase(int clase) {
    if (clase < 0 || clase > 12) return {};
    return NombresFiguras[FiguraDeClase[clase]];
}

void DibujarDistribucion2D(const std::string& titulo, const std::string& textoXIn, const std::string& textoYIn,
                           int maxY, int maxX, const TTablaPares& tabla, TDispositivo& dispositivo, char modo,
                           int suavizado, bool cuadrado, bool anguloY, bool anguloX) {
    if (maxX < -1 || maxX > MaxIndicePares || maxY < -1 || maxY > MaxIndicePares)
        throw ErrorEstadistica("El rango pedido (" + std::to_string(maxX + 1) + " x " + std::to_string(maxY + 1) +
                               " clases) no cabe en la tabla de pares (125 clases)."_cp);
    bool figuras = textoYIn.find('[') != std::string::npos && !textoYIn.empty() && textoYIn[0] == 'J';
    if (figuras && maxY > 12)
        throw ErrorEstadistica("Las figuras de carta tienen 13 clases; la fila Y pide "_cp + std::to_string(maxY + 1) +
                               ".");
    if (!dispositivo.Lienzo) return;

    TTablaPares t = tabla;
    if (modo == 'a') AcumularEnX(t, maxX, maxY);
    if (suavizado > 0) SuavizarTablaPares(t, maxX, maxY, suavizado);
    std::string textoX = textoXIn + "  X", textoY = textoYIn + "  Y";

    DispositivoVigente vigente(dispositivo);
    Lienzo& l = *dispositivo.Lienzo;
    TPagina p = LimpiarPagina(l);
    TMedidas2D m = Medidas2D(l, p);
    int W = m.W, G = m.G;
    if (cuadrado || (anguloX && anguloY)) W = G = std::min(W, G);
    double cw = double(W) / (maxX + 2), ch = double(G) / (maxY + 2);
    if (!cuadrado && !(anguloX && anguloY)) cw = ch = std::min(cw, ch);

    // Statistics of the copy.
    std::string marcasY, marcasX;
    std::vector<double> margX, margY, celdas;
    for (int y = 0; y <= maxY; ++y) {
        marcasY += t(-1, y) != 0 ? '.' : ' ';
        margY.push_back(t(-1, y));
    }
    for (int x = 0; x <= maxX; ++x) {
        marcasX += t(x, -1) != 0 ? '.' : ' ';
        margX.push_back(t(x, -1));
        for (int y = 0; y <= maxY; ++y) celdas.push_back(t(x, y));
    }
    double mediaX, desvX, mediaC, desvC, mediaY, desvY;
    MediaYDesviacion(margX, mediaX, desvX);
    MediaYDesviacion(celdas, mediaC, desvC);
    MediaYDesviacion(margY, mediaY, desvY);
    int menor = modo == 'i' ? 0 : -1;
    double mayor = 0;
    for (int x = menor; x <= maxX; ++x)
        for (int y = menor; y <= maxY; ++y) mayor = std::max(mayor, std::fabs(double(t(x, y))));

    // Axes.
    int yEjeX = m.arriba + R((maxY + 1.1 - menor) * ch);
    if (anguloX)
        EjeAngularHorizontal(m.izq + R(cw), yEjeX, R((maxX + 1) * cw), l, LongitudDeCirculo(FilaInicial), 1);
    else
        EjeDeClasesHorizontal(m.izq + R(cw), yEjeX, R((maxX + 1) * cw), marcasX, maxX, l);
    if (anguloY)
        EjeAngularVertical(m.izq, m.arriba + R((maxY + 1) * ch), R((maxY + 1) * ch), l, 1);
    else
        EjeDeClasesVertical(m.izq, m.arriba + R((maxY + 1) * ch), R((maxY + 1) * ch), marcasY, maxY, l);

    // Cells.
    l.Font.Negrita = true;
    int repl = std::max(1, Replicaciones);
    const char* formato = Replicaciones < 2 ? "%12.0f" : "%12.1f";
    bool numeros = p.hM < ch && l.TextWidth(std::to_string((long long)mayor)) < cw;
    l.Pen.Ancho = 1;
    for (int x = menor; x <= maxX; ++x)
        for (int y = maxY; y >= menor; --y) {
            int px = m.izq + R((x + 1) * cw);
            int py = m.arriba + R((maxY - y) * ch);
            double valor = t(x, y);
            double media = mediaC, desv = desvC;
            if (x == -1) media = mediaY, desv = desvY;
            if (y == -1) media = mediaX, desv = desvX;
            bool marginal = x == -1 || y == -1;
            double tono, saturacion;
            bool blanco;
            if (modo != 'a') {
                double z = std::clamp((valor - media) / desv, -5.0, 5.0);
                tono = z > 0 ? 60 - z * 20 : 60 - z * 40;
                saturacion = std::min(1.0, 0.2 + 0.8 * std::fabs(z));
                blanco = std::fabs(z) >= 0.75 && !marginal;
            } else {
                double total = t(maxX, y);
                double f = total < 1 ? 0 : valor / total;
                tono = 120 - (f - 0.5) * 240;
                saturacion = 0.5;
                blanco = tono <= 40 || tono >= 70;
            }
            Celda(l, px, py, cw, ch, valor != 0 ? ColorHsb(tono, saturacion, 1) : Gris());
            if (valor != 0 && numeros) {
                l.Font.Negrita = blanco;
                l.Font.Color = blanco ? TColor(0xFFFFFF) : Oscuro();
                TextoDerecha(l, px + R(cw) - 3, py + 1, Recortar(Formato(formato, valor / repl)));
            }
        }
    l.Font.Negrita = false;
    l.Font.Color = Oscuro();
    l.Brush.Color = 0xFFFFFF;
    char resumen[96];
    std::snprintf(resumen, sizeof resumen, "%9.2f %9.2f %7.0f", mediaC, desvC, double(celdas.size()));
    l.TextOut(m.izq, m.arriba - 2 * p.hM, resumen);

    // Row listings.
    int filasListadas = maxY - menor + 1;
    for (int y = maxY; y >= menor; --y) {
        FuenteDePagina(l, 10);
        int yc = m.arriba + R((maxY - y + 0.5) * ch);
        std::string texto;
        int xTexto = 0;
        if (modo == 'a') {
            double total = t(maxX, y);
            if (total != 0) {
                double pos[3];
                const double cuartiles[3] = {0.25, 0.5, 0.75};
                for (int k = 0; k < 3; ++k) {
                    // The last class still below the fraction; -1 when class 0
                    // alone reaches it, so the quartile falls inside class 0.
                    int ultima = -1;
                    for (int c = 0; c <= maxX; ++c)
                        if (t(c, y) / total < cuartiles[k]) ultima = c;
                    pos[k] = ultima + InterpolarCuartil(t, ultima, y, cuartiles[k], maxX);
                }
                char buf[128];
                std::snprintf(buf, sizeof buf, "%6.1f %6.2f %6.2f %6.2f", total / repl, pos[0], pos[1], pos[2]);
                texto = buf;
                xTexto = m.izq + R((maxX + 1.5) * cw) + p.wM + 4;
            }
        } else if (filasListadas <= 25) {
            double s0 = 0, s1 = 0, s2 = 0;
            for (int x = 0; x <= maxX; ++x) {
                double v = t(x, y);
                s0 += v;
                s1 += v * (x + 0.5);
                s2 += v * (x + 0.5) * (x + 0.5);
            }
            if (s0 != 0) {
                char buf[128];
                std::snprintf(buf, sizeof buf, "%6.1f %6.2f %6.2f", s0 / repl, s1 / s0,
                              std::sqrt(std::fabs(s2 / s0 - (s1 / s0) * (s1 / s0))));
                texto = buf;
                xTexto = m.izq + R((maxX + 2) * cw) + p.wM;
            }
        }
        if (!texto.empty()) {
            if (figuras && y >= 0) texto += "  " + NombreFiguraDeClase(y);
            l.TextOut(xTexto, yc - l.TextHeight(texto) / 2, texto);
        }
        FuenteDePagina(l, 8);
    }

    Titulos2D(l, p, m, textoX, textoY, titulo);
    if (modo == 'c')
        ContornosNormales(1, 2, 0.1, 1e34, 90, 30, dispositivo, m.izq + R(cw), W - R(cw), m.arriba, G - R(ch), Medias,
                          Covarianza);
}

void ContornosNormales(int vx, int vy, double tolerancia, double distanciaMaxima, double tonoInicial,
                       double tonoPorUnidad, TDispositivo& dispositivo, int x0, int ancho, int arriba, int alto,
                       const std::array<float, MaxVariables + 1>& medias, const TMatrizCovarianza& cov) {
    if (!dispositivo.Lienzo || vx < 1 || vx > MaxVariables || vy < 1 || vy > MaxVariables) return;
    if (ancho <= 0 || alto <= 0) return;
    Lienzo& l = *dispositivo.Lienzo;
    int s = ancho > 600 ? std::max(1, R(ancho / 600.0)) : 1;
    double mX = medias[vx], mY = medias[vy];
    double sXX = cov[vx][vx], sXY = cov[vx][vy], sYX = cov[vy][vx], sYY = cov[vy][vy];
    double det = sXX * sYY - sXY * sYX;
    if (det == 0) return;
    double iXX = sYY / det, iXY = -sXY / det, iYX = -sYX / det, iYY = sXX / det;
    TPluma pluma = l.Pen;
    l.Pen.Ancho = 1;
    for (int px = x0; px <= x0 + ancho; ++px) {
        if (px % s != 0) continue;
        double xv = ClasesVariable[vx] * double(px - x0) / ancho;
        double dx = xv - mX;
        for (int py = arriba; py <= arriba + alto; ++py) {
            double yv = ClasesVariable[vy] * double(arriba + alto - py) / alto;
            double dy = yv - mY;
            double d = std::sqrt(std::fabs(iXX * dx * dx + iYY * dy * dy + (iXY + iYX) * dx * dy));
            if (d > distanciaMaxima) continue;
            bool anillo = (d >= 0.1 && d < 0.1 + tolerancia) || (d >= 1 && d - std::floor(d) < tolerancia);
            if (!anillo) continue;
            TColor color = ColorHsb(tonoInicial + tonoPorUnidad * d, 1, 1);
            if (s == 1) {
                l.SetPixel(px, py, color);
            } else {
                l.Pen.Color = ColorDeDispositivo(color);
                l.MoveTo(px, py);
                l.LineTo(px + s, py);
            }
        }
    }
    l.Pen = pluma;
}

void DibujarCoeficientesFourier2D(const std::string& titulo, const std::string& textoXIn,
                                  const std::string& textoYIn, int replicaciones, int maxY, int maxX,
                                  const TTablaFourier2D& fases, const TTablaFourier2D& amplitudes,
                                  TDispositivo& dispositivo) {
    if (maxX < 0 || maxX > MaxTerminosFourier2D || maxY < 0 || maxY > MaxTerminosFourier2D)
        throw ErrorEstadistica("Los términos de Fourier pedidos no caben en la tabla (0..40)."_cp);
    if (!dispositivo.Lienzo) return;
    double repl = std::max(1, replicaciones);
    std::string textoX = textoXIn + "  X", textoY = textoYIn + "  Y";
    DispositivoVigente vigente(dispositivo);
    Lienzo& l = *dispositivo.Lienzo;
    TPagina p = LimpiarPagina(l);
    TMedidas2D m = Medidas2D(l, p);
    double cw = double(m.W) / (2 * maxX + 1), ch = double(m.G) / (maxY + 1);
    cw = ch = std::min(cw, ch);

    double aMax = 0;
    for (int j = -maxX; j <= maxX; ++j)
        for (int k = 0; k <= maxY; ++k) aMax = std::max(aMax, amplitudes(j, k));
    l.Font.Negrita = true;
    bool numeros = !(l.TextWidth(Formato("%9.0f", aMax / repl)) > cw || l.TextWidth("359") > cw || 1.5 * p.hM > ch);

    // Y axis.
    l.Pen.Color = ColorDeDispositivo(0);
    l.Pen.Ancho = Px(1);
    l.Font.Color = ColorDeDispositivo(0);
    l.Brush.Color = 0xFFFFFF;
    for (int k = maxY; k >= 0; --k) {
        int y = m.arriba + R((maxY - k + 0.5) * ch);
        l.MoveTo(m.izq - p.wM, y);
        l.LineTo(m.izq, y);
        std::string t = std::to_string(k);
        l.TextOut(m.izq - p.wM - l.TextWidth(t), y - l.TextHeight(t) / 2, t);
    }
    int base = m.arriba + R((maxY + 1) * ch);
    for (int j = -maxX; j <= maxX; ++j) {
        int x = m.izq + R((maxX + j) * cw);
        int xm = m.izq + R((maxX + j + 0.5) * cw);
        l.Pen.Color = ColorDeDispositivo(0);
        l.MoveTo(xm, base);
        l.LineTo(xm, base + p.wM);
        l.Font.Negrita = false;
        l.Font.Color = ColorDeDispositivo(0);
        TextoCentrado(l, xm, base + 2 * p.wM, std::to_string(j));
        for (int k = maxY; k >= 0; --k) {
            int y = m.arriba + R((maxY - k) * ch);
            double K = amplitudes(j, k);
            double f = aMax > 0 ? K / aMax : 0;
            double tono = (1 - f) * 180;
            Celda(l, x, y, cw, ch, K != 0 ? ColorHsb(tono, 0.2 + 0.8 * f, 1) : Gris());
            if (K != 0) {
                bool blanco = tono <= 40 || tono >= 70;
                l.Font.Negrita = blanco;
                l.Font.Color = blanco ? TColor(0xFFFFFF) : Oscuro();
                if (numeros) {
                    TextoDerecha(l, x + R(cw) - 3, y + 1, Formato("%9.0f", K / repl));
                    TextoDerecha(l, x + R(cw) - 3, y + p.hM + 1, Formato("%9.0f", fases(j, k)));
                }
            }
        }
    }
    l.Brush.Color = 0xFFFFFF;
    Titulos2D(l, p, m, textoX, textoY, titulo);
}

void DibujarCurvasDispersion(int vx, int vy, int filtro, TDispositivo& dispositivo) {
    if (filtro < 1 || filtro > MaxVariables || vx < 1 || vx > MaxVariables || vy < 1 || vy > MaxVariables)
        throw ErrorEstadistica("Las curvas de dispersión piden una variable que no existe."_cp);
    if (!dispositivo.Lienzo) return;
    EscritorTexto anova(RutaDe1252("ANOVA.QAD"));
    DispositivoVigente vigente(dispositivo);
    Lienzo& l = *dispositivo.Lienzo;
    TPagina p = LimpiarPagina(l);
    TMedidas2D m = Medidas2D(l, p);
    const TDispositivo& d = DispositivoActual;
    int altoPlot = d.Alto - m.arriba - d.MargenInferior - 2 * p.hM - Px(24);
    int lado = std::min(m.W, altoPlot);

    double tono = 0;
    int mVars = std::clamp(NumVariables - 1, 0, MaxVariables);
    for (int k = 0; k <= ClasesVariable[filtro]; ++k) {
        std::int32_t cuenta = 0;
        std::array<float, MaxVariables + 1> medias{};
        TMatrizCovarianza cov{};
        Covarianzas(filtro, cuenta, medias, k - 0.1, k + 0.1, cov);
        if (cuenta <= 1) continue;
        EscribirBloqueAnova(anova, k, tono, cuenta, mVars, medias, cov);
        ContornosNormales(vx, vy, 0.05, 1.5, tono, 10, dispositivo, m.izq, lado, m.arriba, lado, medias, cov);
        tono += 45;
    }
    if (!anova.Cerrar()) throw std::runtime_error("No se ha podido escribir ANOVA.QAD");
}

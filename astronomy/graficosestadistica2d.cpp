#include "astronomy/graficosestadistica2d.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "astronomy/graficosestadistica.h"
#include "astronomy/marcopaginaestadistica.h"
#include "foundations/colores.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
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

using namespace marcopagina;

struct TMedidas2D {
    int izq = 0, W = 0, arriba = 0, altoPlot = 0, G = 0;
    int lineas = 0;  // of the header
};

// Lines of the header above the grid: at the right the X and Y texts, the
// title and the legend line; at the left the page's title, its keys, the
// summary and the Y axis' name. One line under the X axis' labels holds
// that axis' name.
constexpr int LineasCabecera2D = 7;

// `extra`: header lines a page needs besides the usual ones.
TMedidas2D Medidas2D(Lienzo& l, const TPagina& p, int extra = 0) {
    const TDispositivo& d = DispositivoActual;
    TMedidas2D m;
    m.lineas = LineasCabecera2D + extra;
    int margen = Px(24);
    int ancho360 = l.TextWidth("360 ");
    m.izq = margen + d.MargenIzquierdo + ancho360;
    m.W = d.Ancho - margen - d.MargenIzquierdo - ancho360 - d.MargenDerecho;
    m.arriba = m.lineas * p.hM + d.MargenSuperior;
    m.altoPlot = d.Alto - m.arriba - d.MargenInferior;
    m.G = m.altoPlot - 3 * p.hM - margen;
    return m;
}

// The top of header line k (0 the first, at half a line from the margin).
int LineaCabecera(const TPagina& p, const TMedidas2D& m, int k) {
    return m.arriba - m.lineas * p.hM + p.hM / 2 + k * p.hM;
}

// The four right-aligned lines; returns where the widest starts.
int Titulos2D(Lienzo& l, const TPagina& p, const TMedidas2D& m, const std::string& textoX, const std::string& textoY,
              const std::string& titulo) {
    l.Font.Negrita = false;
    l.Font.Color = Oscuro();
    int y = LineaCabecera(p, m, 0);
    const int xFin = m.izq + m.W;
    int xMin = xFin;
    for (const std::string& t : {textoX, textoY, titulo, LineaLeyenda()}) {
        TextoDerecha(l, xFin, y, t);
        xMin = std::min(xMin, xFin - l.TextWidth(Recortar(t)));
        y += p.hM;
    }
    return xMin;
}

// The page's own title at the left of the first header line, short of the
// right-aligned titles.
void TituloPagina2D(Lienzo& l, const TPagina& p, const TMedidas2D& m, int xLimite, const std::string& titulo) {
    TituloHasta(l, DispositivoActual.MargenIzquierdo, LineaCabecera(p, m, 0), xLimite - 2 * p.wM, titulo);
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

using namespace marcopagina;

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

namespace {

// What the cells' colours are measured against: the mean and spread of the
// inner cells and of each margin, the tick marks of the classes with counts,
// and the largest count shown.
struct TResumen2D {
    std::string marcasX, marcasY;
    double mediaX = 0, desvX = 0, mediaC = 0, desvC = 0, mediaY = 0, desvY = 0;
    std::size_t celdas = 0;
    double mayor = 0;
};

TResumen2D ResumenDeTabla(const TTablaPares& t, int maxX, int maxY, int menor) {
    TResumen2D r;
    std::vector<double> margX, margY, celdas;
    for (int y = 0; y <= maxY; ++y) {
        r.marcasY += t(-1, y) != 0 ? '.' : ' ';
        margY.push_back(t(-1, y));
    }
    for (int x = 0; x <= maxX; ++x) {
        r.marcasX += t(x, -1) != 0 ? '.' : ' ';
        margX.push_back(t(x, -1));
        for (int y = 0; y <= maxY; ++y) celdas.push_back(t(x, y));
    }
    MediaYDesviacion(margX, r.mediaX, r.desvX);
    MediaYDesviacion(celdas, r.mediaC, r.desvC);
    MediaYDesviacion(margY, r.mediaY, r.desvY);
    r.celdas = celdas.size();
    for (int x = menor; x <= maxX; ++x)
        for (int y = menor; y <= maxY; ++y) r.mayor = std::max(r.mayor, std::fabs(double(t(x, y))));
    return r;
}

// The plot's geometry: the page's measures and the cell size.
struct TRejilla2D {
    TMedidas2D m;
    int maxX = 0, maxY = 0, menor = -1;
    double cw = 0, ch = 0;
};

// A cell's colour: for the accumulated table by its share of the row's
// total, otherwise by how many deviations it lies from its mean.
TColor ColorPorDesviacion(double z) {
    z = std::clamp(z, -5.0, 5.0);
    const double tono = z > 0 ? 60 - z * 20 : 60 - z * 40;
    return ColorHsb(tono, std::min(1.0, 0.2 + 0.8 * std::fabs(z)), 1);
}
TColor ColorPorParte(double f) { return ColorHsb(120 - (f - 0.5) * 240, 0.5, 1); }

enum class Pasada { Fondos, Numeros };

// The numbers written in cells: Arial, as large as `lineas` lines of the
// widest number fit a cell of cw by ch pixels (a line at most two fifths of
// the cell's height, so that its colour still shows, and 12 points), never
// under a size a reader can make out: 7 points at the canvas' resolution and
// 11 pixels at least. False (the font unchanged) when that does not fit.
bool FuenteDeCeldas(Lienzo& l, double cw, double ch, int lineas, const std::string& masAncho) {
    const TFuente antes = l.Font;
    const int minima = std::max(11, R(7.0 * l.PuntosPulgadaY() / 72));
    const int maxima = R(12.0 * l.PuntosPulgadaY() / 72);
    l.Font.Nombre = "Arial";
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
    for (int h = std::min(maxima, int(std::min(ch * 0.4, ch * 0.8 / lineas))); h >= minima; --h) {
        l.Font.FijarHeight(h);
        if (l.TextWidth(masAncho) <= cw - 6 && lineas * l.TextHeight("0") <= ch - 2) return true;
    }
    l.Font = antes;
    return false;
}

// A number right-aligned at xFin, its top at y, in dark type; on a dark
// fill, or where lines may run under it (`fondo`), on a white backing at
// least `anchoFondo` wide (the lines of one cell share one width).
void NumeroDeCelda(Lienzo& l, int xFin, int y, const std::string& t, TColor relleno, bool fondo,
                   int anchoFondo = 0) {
    const int w = l.TextWidth(t), h = l.TextHeight(t);
    if (fondo || TextoSobre(relleno) == TColor(0xFFFFFF)) {
        const TBrocha brocha = l.Brush;
        l.Brush.Estilo = EstiloBrocha::Solida;
        l.Brush.Color = 0xFFFFFF;
        l.FillRect(TRect{xFin - std::max(w, anchoFondo) - 2, y, xFin + 2, y + h});
        l.Brush = brocha;
    }
    l.Font.Color = Oscuro();
    l.TextOut(xFin - w, y, t);
}

// The cells, coloured by how far each count lies from its mean (or, for the
// accumulated table, by its share of the row); in a second pass the counts,
// written in when they fit, dark on the cell or on a white backing, so that
// what is drawn between the passes (the rings) does not hide them.
void DibujarCeldas(Lienzo& l, const TRejilla2D& g, const TTablaPares& t, const TResumen2D& r,
                   char modo, Pasada pasada) {
    const int repl = std::max(1, Replicaciones);
    const char* formato = Replicaciones < 2 ? "%12.0f" : "%12.1f";
    const TFuente fuente = l.Font;
    const bool numeros = pasada == Pasada::Numeros &&
                         FuenteDeCeldas(l, g.cw, g.ch, 1, Recortar(Formato(formato, r.mayor / repl)));
    if (pasada == Pasada::Numeros && !numeros) return;
    l.Pen.Ancho = 1;
    for (int x = g.menor; x <= g.maxX; ++x)
        for (int y = g.maxY; y >= g.menor; --y) {
            const int px = g.m.izq + R((x + 1) * g.cw);
            const int py = g.m.arriba + R((g.maxY - y) * g.ch);
            const double valor = t(x, y);
            double media = r.mediaC, desv = r.desvC;
            if (x == -1) media = r.mediaY, desv = r.desvY;
            if (y == -1) media = r.mediaX, desv = r.desvX;
            TColor color;
            if (modo != 'a') {
                color = ColorPorDesviacion((valor - media) / desv);
            } else {
                const double total = t(g.maxX, y);
                color = ColorPorParte(total < 1 ? 0 : valor / total);
            }
            if (valor == 0) color = Gris();
            if (pasada == Pasada::Fondos) {
                Celda(l, px, py, g.cw, g.ch, color);
            } else if (valor != 0) {
                const std::string texto = Recortar(Formato(formato, valor / repl));
                NumeroDeCelda(l, px + R(g.cw) - 3, py + R((g.ch - l.TextHeight(texto)) / 2), texto,
                              ColorDeFondo(color), modo == 'c');
            }
        }
    l.Font = fuente;
    l.Font.Negrita = false;
    l.Font.Color = Oscuro();
    l.Brush.Color = 0xFFFFFF;
}

// The header lines of the distribution page under its colour key: what a cell holds, what the marginal
// column and row hold, what the "total" column sums, and (mode "c") the rings; the summary and the Y
// axis' name follow them.
int LineasClaveDistribucion(char modo) { return modo == 'c' ? 5 : 4; }

// Whether the rows get the listing of their totals beside the grid: the accumulated page always (its
// quartiles), the others when at most 25 rows are shown.
bool HayColumnaTotales(char modo, int filas) { return modo == 'a' || filas <= 25; }

// How many times a chart counts in the cells after `suavizado` 3 x 3 sums.
long long VecesQueCuentaUnaCarta(int suavizado) {
    long long veces = 1;
    for (int k = 0; k < suavizado && veces < 1000000000; ++k) veces *= 9;
    return veces;
}

std::string TextoCeldas(char modo, int suavizado) {
    std::string t = suavizado == 0 ? "celda: cartas de esa clase de X y esa clase de Y"
                    : suavizado == 1
                        ? "celda: suma de las cartas de la celda y de sus 8 vecinas (3 x 3, con vuelta por los bordes)"
                        : "celda: suma de las cartas de la celda y de sus 8 vecinas (3 x 3, con vuelta por los bordes), "
                          "repetida " + std::to_string(suavizado) + " veces";
    if (modo == 'a') t += suavizado > 0 ? ", luego acumulada a lo largo de X" : ", acumuladas a lo largo de X";
    return t;
}

// What the marginal column and row hold; empty where the page draws no margins.
std::string TextoMargenes(char modo, int suavizado) {
    if (modo == 'i') return {};
    const std::string vecinas = suavizado > 0 ? ", sin sumar vecinas" : "";
    if (modo == 'a')
        return "columna izquierda: cartas por clase de Y (X cualquiera); fila de abajo: acumulada en X (Y cualquiera)" +
               vecinas;
    return "columna de la izquierda: cartas por clase de Y (X cualquiera); fila de abajo: por clase de X "
           "(Y cualquiera)" +
           vecinas;
}

// How many times a chart counts in one row's total after `suavizado` 3 x 3 sums over `filas` rows
// (with wrap-around), by how many rows the chart's own row lies from it, 0 to filas / 2. Along its row a
// sum triples the total; across the rows it spreads it over the row and its two neighbours, so a row
// holds 3 of a chart's 9 per sum, not 9: only the whole column of totals counts each chart 9 times a sum.
std::vector<long long> VecesEnElTotalDeUnaFila(int suavizado, int filas) {
    filas = std::max(filas, 1);
    std::vector<long long> fila(std::size_t(filas), 0);
    fila[0] = 1;
    long long columna = 1;  // as VecesQueCuentaUnaCarta, so that the row and the column agree
    for (int k = 0; k < suavizado && columna < 1000000000; ++k, columna *= 9) {
        std::vector<long long> siguiente(fila.size(), 0);
        for (int y = 0; y < filas; ++y)
            for (int dy = -1; dy <= 1; ++dy) siguiente[std::size_t((y + dy + filas) % filas)] += 3 * fila[std::size_t(y)];
        fila = std::move(siguiente);
    }
    fila.resize(std::size_t(filas / 2 + 1));
    return fila;
}

// How a row's total counts the charts, by the distance of their rows from it, as a clause of the "total"
// line: one number for the row and its two neighbours (the page smoothed once), else the counts and the
// distances they hold at, equal counts of neighbouring distances joined ("27 o 18 veces una carta a 0 o
// 1-2 filas de ella"), else (more distances, or longer) the range: the line stays on the printed page.
std::string CuentaDeUnaFila(int suavizado, int filas) {
    const std::vector<long long> veces = VecesEnElTotalDeUnaFila(suavizado, filas);
    struct Tramo {
        int desde, hasta;
        long long veces;
    };
    std::vector<Tramo> tramos;
    for (int d = 0; d < int(veces.size()); ++d) {
        if (veces[std::size_t(d)] == 0) continue;
        if (!tramos.empty() && tramos.back().hasta == d - 1 && tramos.back().veces == veces[std::size_t(d)])
            tramos.back().hasta = d;
        else
            tramos.push_back({d, d, veces[std::size_t(d)]});
    }
    const std::string n = std::to_string(tramos.front().veces);
    if (tramos.size() == 1 && tramos.front().hasta == 0) return "que cuenta cada carta " + n + " veces";
    if (tramos.size() == 1 && tramos.front().hasta == 1 && filas >= 3)
        return "que cuenta " + n + " veces cada carta de esa fila y de sus dos vecinas";
    std::string cuentas, distancias;
    for (std::size_t k = 0; k < tramos.size(); ++k) {
        const Tramo& r = tramos[k];
        const std::string separador = k == 0 ? "" : k + 1 == tramos.size() ? " o " : ", ";
        cuentas += separador + std::to_string(r.veces);
        distancias += separador + std::to_string(r.desde);
        if (r.hasta > r.desde) distancias += "-" + std::to_string(r.hasta);
    }
    const std::string lista = "que cuenta " + cuentas + " veces una carta a " + distancias + " filas de ella";
    if (tramos.size() <= 3 && lista.size() <= 64) return lista;
    long long menor = tramos.front().veces, mayor = menor;
    for (const Tramo& t : tramos) menor = std::min(menor, t.veces), mayor = std::max(mayor, t.veces);
    return "que cuenta de " + std::to_string(menor) + " a " + std::to_string(mayor) + " veces una carta, según su fila"_cp;
}

// What the "total" column beside the rows and the total at its foot hold; with no such column, how many
// times a chart counts in the cells (what their mean above is taken over), or nothing. `filas`: the rows
// of the grid that are smoothed (classes 0 to maxY).
std::string TextoTotales(char modo, int suavizado, bool columnaTotales, int filas) {
    const std::string columna = std::to_string(VecesQueCuentaUnaCarta(suavizado));
    if (!columnaTotales) return suavizado > 0 ? "en las celdas cada carta cuenta " + columna + " veces" : std::string();
    std::string cuenta;
    if (suavizado > 0) {
        cuenta = ", " + CuentaDeUnaFila(suavizado, filas);
        if (filas > 1) cuenta += " (" + columna + " en toda la columna)";
    }
    if (modo == 'a') return "total: la última celda de su fila"_cp + cuenta + "; al pie, la última de la fila de abajo"_cp;
    std::string t = "total: la suma de las celdas de su fila" + cuenta;
    if (modo != 'i') t += "; al pie, la suma de la fila de abajo";
    return t;
}

// The keys over the grid: what the cell colours mean, what a cell, the marginal column and row and
// the totals hold, and (mode "c") the rings.
// `anillos`: the largest whole distance of a ring drawn; `filas`: the rows smoothed (classes 0 to maxY).
void ClavesDistribucion(Lienzo& l, const TPagina& p, const TMedidas2D& m, char modo, int suavizado, int anillos,
                        bool columnaTotales, int filas) {
    int x = DispositivoActual.MargenIzquierdo;
    int y = LineaCabecera(p, m, 1);
    if (modo == 'a') {
        l.TextOut(x, y, "parte del total de su fila hasta la celda:");
        x += l.TextWidth("parte del total de su fila hasta la celda: ");
        for (int k = 0; k <= 4; ++k) x = EntradaClaveColor(l, x, y, ColorPorParte(k / 4.0), std::to_string(25 * k) + "%");
    } else {
        l.TextOut(x, y, "celda frente a la media, en desviaciones:");
        x += l.TextWidth("celda frente a la media, en desviaciones: ");
        for (int z : {-2, -1, 0, 1, 2, 4})
            x = EntradaClaveColor(l, x, y, ColorPorDesviacion(z), (z > 0 ? "+" : "") + std::to_string(z));
    }
    EntradaClaveColor(l, x, y, Gris(), "vacía"_cp);
    x = DispositivoActual.MargenIzquierdo;
    y += p.hM;
    l.TextOut(x, y, TextoCeldas(modo, suavizado));
    y += p.hM;
    // The margins count each chart once, wherever its other class falls (past the grid too).
    const std::string margenes = TextoMargenes(modo, suavizado);
    if (!margenes.empty()) l.TextOut(x, y, margenes);
    y += p.hM;
    const std::string totales = TextoTotales(modo, suavizado, columnaTotales, filas);
    if (!totales.empty()) l.TextOut(x, y, totales);
    if (modo == 'c') {
        y += p.hM;
        l.TextOut(x, y, "anillos de la distancia de Mahalanobis de los individuos:");
        x += l.TextWidth("anillos de la distancia de Mahalanobis de los individuos: ");
        std::vector<double> distancias;
        if (anillos >= 0) distancias.push_back(0.1);
        for (int k = 1; k <= anillos; ++k) distancias.push_back(k);
        for (double d : distancias)
            x = EntradaClaveLinea(l, x, y, ColorDeDispositivo(ColorHsb(90 + 30 * d, 1, 1)), 2,
                                  Recortar(Formato("%4.1f", d)));
    }
}

// The listing beside row y: for the accumulated table its total and
// quartiles, otherwise (when at most 25 rows are shown) its total, mean class
// and spread. Empty when the row has nothing; `x` receives where it goes.
std::string ListadoDeFila(const TPagina& p, const TRejilla2D& g, const TTablaPares& t, int y, char modo, int& x) {
    const int repl = std::max(1, Replicaciones);
    const int maxX = g.maxX;
    char buf[128];
    if (modo == 'a') {
        const double total = t(maxX, y);
        if (total == 0) return {};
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
        std::snprintf(buf, sizeof buf, "%6.1f %6.2f %6.2f %6.2f", total / repl, pos[0], pos[1], pos[2]);
        x = g.m.izq + R((maxX + 1.5) * g.cw) + p.wM + 4;
        return buf;
    }
    if (!HayColumnaTotales(modo, g.maxY - g.menor + 1)) return {};
    double s0 = 0, s1 = 0, s2 = 0;
    for (int c = 0; c <= maxX; ++c) {
        const double v = t(c, y);
        s0 += v;
        s1 += v * (c + 0.5);
        s2 += v * (c + 0.5) * (c + 0.5);
    }
    if (s0 == 0) return {};
    std::snprintf(buf, sizeof buf, "%6.1f %6.2f %6.2f", s0 / repl, s1 / s0,
                  std::sqrt(std::fabs(s2 / s0 - (s1 / s0) * (s1 / s0))));
    x = g.m.izq + R((maxX + 2) * g.cw) + p.wM;
    return buf;
}

}  // namespace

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
    // The counts are smoothed before they are summed along X: a smoothing that
    // wraps round the row would carry a running sum's end into class 0 and
    // zeros into the last class, so the row would neither grow nor end at its total.
    if (suavizado > 0) SuavizarTablaPares(t, maxX, maxY, suavizado);
    if (modo == 'a') AcumularEnX(t, maxX, maxY);
    std::string textoX = textoXIn + "  X", textoY = textoYIn + "  Y";

    ConservarDispositivo vigente(dispositivo);
    Lienzo& l = *dispositivo.Lienzo;
    TPagina p = LimpiarPagina(l);
    TRejilla2D g;
    const int lineaResumen = 1 + LineasClaveDistribucion(modo);
    g.m = Medidas2D(l, p, lineaResumen - 4);
    const TMedidas2D& m = g.m;
    int W = m.W, G = m.G;
    if (cuadrado || (anguloX && anguloY)) W = G = std::min(W, G);
    g.maxX = maxX;
    g.maxY = maxY;
    g.cw = double(W) / (maxX + 2);
    g.ch = double(G) / (maxY + 2);
    if (!cuadrado && !(anguloX && anguloY)) g.cw = g.ch = std::min(g.cw, g.ch);
    const double cw = g.cw, ch = g.ch;
    g.menor = modo == 'i' ? 0 : -1;
    const TResumen2D r = ResumenDeTabla(t, maxX, maxY, g.menor);

    // The header: the right-aligned titles, the page's own title, the keys
    // and the summary of the cells.
    const int xTitulos = Titulos2D(l, p, m, textoX, textoY, titulo);
    // What a cell holds is said in the key's lines under the title.
    std::string propio = "Distribución 2D: clase de X (fila 1) contra clase de Y (fila 2)"_cp;
    if (modo == 'i') propio += ", sin los márgenes"_cp;
    TituloPagina2D(l, p, m, xTitulos, propio);
    char resumen[128];
    std::snprintf(resumen, sizeof resumen, "celdas: media %.2f, desviación %.2f, número %.0f"_cp, r.mediaC, r.desvC,
                  double(r.celdas));
    l.TextOut(DispositivoActual.MargenIzquierdo, LineaCabecera(p, m, lineaResumen), resumen);

    // Axes and their names.
    int yEjeX = m.arriba + R((maxY + 1.1 - g.menor) * ch);
    if (anguloX)
        EjeAngularHorizontal(m.izq + R(cw), yEjeX, R((maxX + 1) * cw), l, LongitudDeCirculo(FilaInicial), 1);
    else
        EjeDeClasesHorizontal(m.izq + R(cw), yEjeX, R((maxX + 1) * cw), r.marcasX, maxX, l);
    if (anguloY)
        EjeAngularVertical(m.izq, m.arriba + R((maxY + 1) * ch), R((maxY + 1) * ch), l, 1);
    else
        EjeDeClasesVertical(m.izq, m.arriba + R((maxY + 1) * ch), R((maxY + 1) * ch), r.marcasY, maxY, l);
    TextoDerecha(l, m.izq + R((maxX + 2) * cw), yEjeX + Px(24) + p.hM, anguloX ? "X: ángulo (°)"_cp : "X: clase");
    l.TextOut(DispositivoActual.MargenIzquierdo, LineaCabecera(p, m, lineaResumen + 1),
              anguloY ? "Y: ángulo (°)"_cp : "Y: clase");

    // The cells, the rings over them, the counts over both.
    DibujarCeldas(l, g, t, r, modo, Pasada::Fondos);
    int anillos = -1;
    if (modo == 'c')
        anillos = ContornosNormales(1, 2, 0.1, 1e34, 90, 30, dispositivo, m.izq + R(cw), W - R(cw), m.arriba,
                                    G - R(ch), Medias, Covarianza);
    // The keys once the rings are known, so that the key names every ring drawn.
    ClavesDistribucion(l, p, m, modo, suavizado, anillos, HayColumnaTotales(modo, maxY - g.menor + 1), maxY + 1);
    DibujarCeldas(l, g, t, r, modo, Pasada::Numeros);

    // The listings beside the rows, under their column headings.
    bool listado = false;
    int xListado = 0;
    for (int y = maxY; y >= g.menor; --y) {
        FuenteDePagina(l, 10);
        int xTexto = 0;
        std::string texto = ListadoDeFila(p, g, t, y, modo, xTexto);
        if (!texto.empty()) {
            if (figuras && y >= 0) texto += "  " + NombreFiguraDeClase(y);
            const int yc = m.arriba + R((maxY - y + 0.5) * ch);
            l.TextOut(xTexto, yc - l.TextHeight(texto) / 2, texto);
            listado = true;
            xListado = xTexto;
        }
        FuenteDePagina(l, 8);
    }
    if (listado) {
        FuenteDePagina(l, 10);
        char cabecera[64];
        if (modo == 'a')
            std::snprintf(cabecera, sizeof cabecera, "%6s %6s %6s %6s", "total", "Q1", "Q2", "Q3");
        else
            std::snprintf(cabecera, sizeof cabecera, "%6s %6s %6s", "total", "media", "desv.");
        l.TextOut(xListado, m.arriba - l.TextHeight("M") - p.hM / 4, cabecera);
        FuenteDePagina(l, 8);
        l.TextOut(xListado, LineaCabecera(p, m, lineaResumen),
                  modo == 'a' ? "por fila: total y cuartiles de X (clases)" : "por fila: total, clase media y desviación"_cp);
    }
}

int ContornosNormales(int vx, int vy, double tolerancia, double distanciaMaxima, double tonoInicial,
                      double tonoPorUnidad, TDispositivo& dispositivo, int x0, int ancho, int arriba, int alto,
                      const std::array<float, MaxVariables + 1>& medias, const TMatrizCovarianza& cov) {
    if (!dispositivo.Lienzo || vx < 1 || vx > MaxVariables || vy < 1 || vy > MaxVariables) return -1;
    if (ancho <= 0 || alto <= 0) return -1;
    Lienzo& l = *dispositivo.Lienzo;
    int s = ancho > 600 ? std::max(1, R(ancho / 600.0)) : 1;
    double mX = medias[vx], mY = medias[vy];
    double sXX = cov[vx][vx], sXY = cov[vx][vy], sYX = cov[vy][vx], sYY = cov[vy][vy];
    double det = sXX * sYY - sXY * sYX;
    if (det == 0) return -1;
    double iXX = sYY / det, iXY = -sXY / det, iYX = -sYX / det, iYY = sXX / det;
    // The distance at every pixel evaluated: column i is pixel primera + i s
    // (the multiples of s from x0 on), row j is pixel arriba + j.
    const int primera = (x0 + s - 1) / s * s;
    const int columnas = primera > x0 + ancho ? 0 : (x0 + ancho - primera) / s + 1;
    const int filas = alto + 1;
    std::vector<double> distancia(std::size_t(columnas) * filas);
    for (int i = 0; i < columnas; ++i) {
        const double dx = ClasesVariable[vx] * double(primera + i * s - x0) / ancho - mX;
        for (int j = 0; j < filas; ++j) {
            const double dy = ClasesVariable[vy] * double(alto - j) / alto - mY;
            distancia[std::size_t(i) * filas + j] = std::sqrt(std::fabs(iXX * dx * dx + iYY * dy * dy + (iXY + iYX) * dx * dy));
        }
    }
    // Which ring a distance falls in: 0 the one at 0.1, k the one at k, -1 none.
    auto anillo = [&](double d) {
        if (d > distanciaMaxima) return -1;
        if (d >= 0.1 && d < 0.1 + tolerancia) return 0;
        if (d >= 1 && d - std::floor(d) < tolerancia) return int(std::floor(d));
        return -1;
    };
    // Only a ring's inner edge is painted (a pixel of the ring next to one
    // nearer the centre that is not in it): where the distance grows slowly a
    // whole band would be several pixels wide and hide the cells under it.
    auto d = [&](int i, int j) { return distancia[std::size_t(i) * filas + j]; };
    TPluma pluma = l.Pen;
    l.Pen.Ancho = 1;
    int mayor = -1;
    for (int i = 0; i < columnas; ++i)
        for (int j = 0; j < filas; ++j) {
            const double dij = d(i, j);
            const int a = anillo(dij);
            if (a < 0) continue;
            bool borde = false;
            for (const auto& [di, dj] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                const int ii = i + di, jj = j + dj;
                if (ii < 0 || ii >= columnas || jj < 0 || jj >= filas) continue;
                const double dv = d(ii, jj);
                if (dv < dij && anillo(dv) != a) borde = true;
            }
            if (!borde) continue;
            mayor = std::max(mayor, a);
            const int px = primera + i * s, py = arriba + j;
            TColor color = ColorHsb(tonoInicial + tonoPorUnidad * dij, 1, 1);
            if (s == 1) {
                l.SetPixel(px, py, color);
            } else {
                l.Pen.Color = ColorDeDispositivo(color);
                l.MoveTo(px, py);
                l.LineTo(px + s, py);
            }
        }
    l.Pen = pluma;
    return mayor;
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
    ConservarDispositivo vigente(dispositivo);
    Lienzo& l = *dispositivo.Lienzo;
    TPagina p = LimpiarPagina(l);
    TMedidas2D m = Medidas2D(l, p);
    // The cells take the whole plot, square or not: a few rows of waves
    // would otherwise leave most of the page blank.
    const double cw = double(m.W) / (2 * maxX + 1), ch = double(m.G) / (maxY + 1);

    double aMax = 0;
    for (int j = -maxX; j <= maxX; ++j)
        for (int k = 0; k <= maxY; ++k) aMax = std::max(aMax, amplitudes(j, k));
    auto colorDe = [&](double K) {
        const double f = aMax > 0 ? K / aMax : 0;
        return K != 0 ? ColorHsb((1 - f) * 180, 0.2 + 0.8 * f, 1) : Gris();
    };

    // The header: titles, what the page is, the key of the colours.
    const int xTitulos = Titulos2D(l, p, m, textoX, textoY, titulo);
    TituloPagina2D(l, p, m, xTitulos,
                   "Coeficientes de Fourier 2D de la distribución: amplitud (arriba) y fase en grados (abajo)"_cp);
    int xClave = DispositivoActual.MargenIzquierdo;
    const int yClave = LineaCabecera(p, m, 1);
    l.TextOut(xClave, yClave, "amplitud frente a la mayor:");
    xClave += l.TextWidth("amplitud frente a la mayor: ");
    for (int k = 1; k <= 4; ++k)
        xClave = EntradaClaveColor(l, xClave, yClave, colorDe(aMax * k / 4),
                                   Recortar(Formato("%9.0f", aMax * k / 4 / repl)));
    EntradaClaveColor(l, xClave, yClave, Gris(), "0");
    l.TextOut(DispositivoActual.MargenIzquierdo, LineaCabecera(p, m, 2),
              "una onda de j ciclos a lo largo de X y l a lo largo de Y; (0, 0) no se calcula");

    const TFuente fuentePagina = l.Font;
    std::string masAncho = Recortar(Formato("%9.0f", aMax / repl));
    if (masAncho.size() < 3) masAncho = "359";
    const bool numeros = FuenteDeCeldas(l, cw, ch, 2, masAncho);
    const TFuente fuenteNumeros = l.Font;
    l.Font = fuentePagina;
    l.Font.Negrita = true;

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
    l.Font.Negrita = false;
    l.TextOut(DispositivoActual.MargenIzquierdo, LineaCabecera(p, m, 5), "l: ondas a lo largo de Y");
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
            const TColor color = colorDe(K);
            Celda(l, x, y, cw, ch, color);
            if (K != 0 && numeros) {
                const TFuente f = l.Font;
                l.Font = fuenteNumeros;
                const int h = l.TextHeight("0");
                const int y0 = y + R((ch - 2 * h) / 2);
                const std::string a = Recortar(Formato("%9.0f", K / repl)), fase = Recortar(Formato("%9.0f", fases(j, k)));
                const int ancho = std::max(l.TextWidth(a), l.TextWidth(fase));
                NumeroDeCelda(l, x + R(cw) - 3, y0, a, ColorDeFondo(color), false, ancho);
                NumeroDeCelda(l, x + R(cw) - 3, y0 + h, fase, ColorDeFondo(color), false, ancho);
                l.Font = f;
            }
        }
    }
    l.Font.Negrita = false;
    l.Font.Color = Oscuro();
    TextoDerecha(l, m.izq + R((2 * maxX + 1) * cw), base + 2 * p.wM + p.hM, "j: ondas a lo largo de X");
    l.Brush.Color = 0xFFFFFF;
}

namespace {

// A value axis of classes 0..clases along `largo` pixels, from (x0, y)
// rightward or upward; ticks at every class, numbers at every first,
// second or fifth as the class axes have them.
void EjeContinuo(Lienzo& l, int x0, int y0, int largo, int clases, bool vertical) {
    l.Pen.Color = Oscuro();
    l.Pen.Ancho = Px(1);
    const int periodo = PeriodoEtiquetasClases(clases);
    const int marca = Px(16);
    for (int c = 0; c <= clases; ++c) {
        const int d = clases > 0 ? R(double(largo) * c / clases) : 0;
        const bool etiqueta = c % periodo == 0;
        const int lm = etiqueta ? marca : marca * 5 / 8;
        const std::string t = std::to_string(c);
        if (vertical) {
            l.MoveTo(x0 - lm, y0 - d);
            l.LineTo(x0, y0 - d);
            if (etiqueta) l.TextOut(x0 - marca - l.TextWidth(t + " "), y0 - d - l.TextHeight(t) / 2, t);
        } else {
            l.MoveTo(x0 + d, y0);
            l.LineTo(x0 + d, y0 + lm);
            if (etiqueta) TextoCentrado(l, x0 + d, y0 + marca, t);
        }
    }
}

std::string TextoDeVariable(int v) {
    const int fila = FilaInicial + v - 1;
    return fila >= 1 && fila <= MaxLineasParametros ? TablaParametros[fila] : std::string();
}

}  // namespace

void DibujarCurvasDispersion(int vx, int vy, int filtro, TDispositivo& dispositivo) {
    if (filtro < 1 || filtro > MaxVariables || vx < 1 || vx > MaxVariables || vy < 1 || vy > MaxVariables)
        throw ErrorEstadistica("Las curvas de dispersión piden una variable que no existe."_cp);
    if (!dispositivo.Lienzo) return;
    EscritorTexto anova(RutaDe1252("ANOVA.QAD"));
    ConservarDispositivo vigente(dispositivo);
    Lienzo& l = *dispositivo.Lienzo;
    TPagina p = LimpiarPagina(l);
    TMedidas2D m = Medidas2D(l, p);
    const TDispositivo& d = DispositivoActual;
    int altoPlot = d.Alto - m.arriba - d.MargenInferior - 3 * p.hM - Px(24);
    int lado = std::max(1, std::min(m.W, altoPlot));

    // What the page is: its titles, the axes of both variables and their names.
    const std::string sv = std::to_string(vx), sy = std::to_string(vy), sf = std::to_string(filtro);
    const int xTitulos = Titulos2D(l, p, m, TextoDeVariable(vx) + "  X", TextoDeVariable(vy) + "  Y",
                                   TextoDeVariable(filtro) + "  clases");
    TituloPagina2D(l, p, m, xTitulos,
                   "Curvas de dispersión de los individuos: variable "_cp + sv + " contra variable " + sy +
                       ", una por clase de la variable " + sf);
    l.TextOut(d.MargenIzquierdo, LineaCabecera(p, m, 1),
              "anillos interior y exterior: distancia de Mahalanobis 0.1 y 1 de la media de la clase");
    EjeContinuo(l, m.izq, m.arriba + lado, lado, ClasesVariable[vx], false);
    EjeContinuo(l, m.izq, m.arriba + lado, lado, ClasesVariable[vy], true);
    TextoDerecha(l, m.izq + lado, m.arriba + lado + Px(16) + p.hM, "X: clase de la variable " + sv);
    l.TextOut(d.MargenIzquierdo, LineaCabecera(p, m, 5), "Y: clase de la variable " + sy);

    // One key line per class drawn, in a column beside the square.
    const int xClave = m.izq + lado + 4 * p.wM;
    int yClave = m.arriba;
    l.TextOut(xClave, yClave, "clase de la variable " + sf + ":");
    yClave += p.hM;
    int sinSitio = 0;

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
        if (yClave + 2 * p.hM <= m.arriba + lado) {
            EntradaClaveLinea(l, xClave, yClave, ColorDeDispositivo(ColorHsb(tono + 10, 1, 1)), Px(3),
                              std::to_string(k) + ": " + std::to_string(cuenta) + " individuos");
            yClave += p.hM;
        } else {
            ++sinSitio;
        }
        tono += 45;
    }
    if (sinSitio > 0) l.TextOut(xClave, yClave, "y " + std::to_string(sinSitio) + " clases más (ANOVA.QAD)"_cp);
    if (!anova.Cerrar()) throw std::runtime_error("No se ha podido escribir ANOVA.QAD");
}

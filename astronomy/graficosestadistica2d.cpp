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

// The cells, coloured by how far each count lies from its mean (or, for the
// accumulated table, by its share of the row), with the counts written in
// when they fit.
void DibujarCeldas(Lienzo& l, const TPagina& p, const TRejilla2D& g, const TTablaPares& t, const TResumen2D& r,
                   char modo) {
    l.Font.Negrita = true;
    const int repl = std::max(1, Replicaciones);
    const char* formato = Replicaciones < 2 ? "%12.0f" : "%12.1f";
    const bool numeros = p.hM < g.ch && l.TextWidth(std::to_string((long long)r.mayor)) < g.cw;
    l.Pen.Ancho = 1;
    for (int x = g.menor; x <= g.maxX; ++x)
        for (int y = g.maxY; y >= g.menor; --y) {
            const int px = g.m.izq + R((x + 1) * g.cw);
            const int py = g.m.arriba + R((g.maxY - y) * g.ch);
            const double valor = t(x, y);
            double media = r.mediaC, desv = r.desvC;
            if (x == -1) media = r.mediaY, desv = r.desvY;
            if (y == -1) media = r.mediaX, desv = r.desvX;
            const bool marginal = x == -1 || y == -1;
            double tono, saturacion;
            bool blanco;
            if (modo != 'a') {
                const double z = std::clamp((valor - media) / desv, -5.0, 5.0);
                tono = z > 0 ? 60 - z * 20 : 60 - z * 40;
                saturacion = std::min(1.0, 0.2 + 0.8 * std::fabs(z));
                blanco = std::fabs(z) >= 0.75 && !marginal;
            } else {
                const double total = t(g.maxX, y);
                const double f = total < 1 ? 0 : valor / total;
                tono = 120 - (f - 0.5) * 240;
                saturacion = 0.5;
                blanco = tono <= 40 || tono >= 70;
            }
            Celda(l, px, py, g.cw, g.ch, valor != 0 ? ColorHsb(tono, saturacion, 1) : Gris());
            if (valor != 0 && numeros) {
                l.Font.Negrita = blanco;
                l.Font.Color = blanco ? TColor(0xFFFFFF) : Oscuro();
                TextoDerecha(l, px + R(g.cw) - 3, py + 1, Recortar(Formato(formato, valor / repl)));
            }
        }
    l.Font.Negrita = false;
    l.Font.Color = Oscuro();
    l.Brush.Color = 0xFFFFFF;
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
    if (g.maxY - g.menor + 1 > 25) return {};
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
    if (modo == 'a') AcumularEnX(t, maxX, maxY);
    if (suavizado > 0) SuavizarTablaPares(t, maxX, maxY, suavizado);
    std::string textoX = textoXIn + "  X", textoY = textoYIn + "  Y";

    ConservarDispositivo vigente(dispositivo);
    Lienzo& l = *dispositivo.Lienzo;
    TPagina p = LimpiarPagina(l);
    TRejilla2D g;
    g.m = Medidas2D(l, p);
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

    // Axes.
    int yEjeX = m.arriba + R((maxY + 1.1 - g.menor) * ch);
    if (anguloX)
        EjeAngularHorizontal(m.izq + R(cw), yEjeX, R((maxX + 1) * cw), l, LongitudDeCirculo(FilaInicial), 1);
    else
        EjeDeClasesHorizontal(m.izq + R(cw), yEjeX, R((maxX + 1) * cw), r.marcasX, maxX, l);
    if (anguloY)
        EjeAngularVertical(m.izq, m.arriba + R((maxY + 1) * ch), R((maxY + 1) * ch), l, 1);
    else
        EjeDeClasesVertical(m.izq, m.arriba + R((maxY + 1) * ch), R((maxY + 1) * ch), r.marcasY, maxY, l);

    DibujarCeldas(l, p, g, t, r, modo);
    char resumen[96];
    std::snprintf(resumen, sizeof resumen, "%9.2f %9.2f %7.0f", r.mediaC, r.desvC, double(r.celdas));
    l.TextOut(m.izq, m.arriba - 2 * p.hM, resumen);

    for (int y = maxY; y >= g.menor; --y) {
        FuenteDePagina(l, 10);
        int xTexto = 0;
        std::string texto = ListadoDeFila(p, g, t, y, modo, xTexto);
        if (!texto.empty()) {
            if (figuras && y >= 0) texto += "  " + NombreFiguraDeClase(y);
            const int yc = m.arriba + R((maxY - y + 0.5) * ch);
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
    ConservarDispositivo vigente(dispositivo);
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
    ConservarDispositivo vigente(dispositivo);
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

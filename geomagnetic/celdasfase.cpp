// Cell values, result files and line fits of the phase maps.
#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "geomagnetic/mapafase.h"
#include "geomagnetic/redondeo.h"
#include "platform/archivos.h"
#include "platform/lienzo.h"
#include "platform/texto1252.h"

namespace {

template <class... A>
std::string Formato(const char* f, A... v) {
    char b[256];
    std::snprintf(b, sizeof b, f, v...);
    return b;
}

void EscribirResultado(const std::string& nombre, const std::string& texto) {
    if (!EscribirArchivoSeguro(CarpetaTrabajo() / RutaDe1252(nombre), texto))
        throw std::runtime_error("No se pudo escribir el archivo " + nombre);
}

// The abscissa of row k against which the fits run.
double AbscisaFila(const TMapaFase& m, int k) {
    if (m.ModoY == 'R') return 250.0 / (m.NY - 1) * (k + 0.5);
    if (m.ModoY == 't') return m.MediaManchasFila.at(std::size_t(k));
    return k + 0.5;
}

// Marginals, validity and means of one grid (steps run for each harmonic).
void MarginalesYMedias(TMapaFase& m, TRejillaFase& g) {
    const int NX = m.NX, NY = m.NY;
    double sumaCuentas = 0;
    int conCuenta = 0;
    for (int i = 0; i < NX; ++i) {
        TCeldaFase s;
        for (int j = 0; j < NY; ++j) {
            const TCeldaFase& c = g(i, j);
            if (c.Cuenta == 0) continue;
            s.Coseno += c.Coseno;
            s.Seno += c.Seno;
            s.Cuenta += c.Cuenta;
        }
        g(i, NY) = s;
        if (s.Cuenta != 0) sumaCuentas += s.Cuenta, ++conCuenta;
    }
    const double tc = conCuenta ? 0.3333 * sumaCuentas / conCuenta : 1e31;
    m.ColumnaValida.fill(false);
    for (int i = 0; i < NX; ++i) m.ColumnaValida[std::size_t(i)] = g(i, NY).Cuenta >= tc;

    sumaCuentas = 0;
    conCuenta = 0;
    m.FraccionFila.fill(0);
    for (int j = 0; j < NY; ++j) {
        TCeldaFase s;
        int columnas = 0;
        for (int i = 0; i < NX; ++i) {
            const TCeldaFase& c = g(i, j);
            if (c.Cuenta == 0) continue;
            s.Coseno += c.Coseno;
            s.Seno += c.Seno;
            s.Cuenta += c.Cuenta;
            if (c.Cuenta > 0) ++columnas;
        }
        g(NX, j) = s;
        m.FraccionFila[std::size_t(j)] = double(columnas) / NX;
        if (s.Cuenta != 0) sumaCuentas += s.Cuenta, ++conCuenta;
    }
    const double tr = conCuenta ? 0.66666 * sumaCuentas / conCuenta : 1e31;
    m.FilaValida.fill(false);
    for (int j = 0; j < NY; ++j) {
        bool valida = g(NX, j).Cuenta >= tr && m.FraccionFila[std::size_t(j)] >= 0.66666;
        if (m.ModoY == 't' && m.CuentaManchasFila[std::size_t(j)] == 0) valida = false;
        m.FilaValida[std::size_t(j)] = valida;
    }

    m.Extension = TExtremos{};
    for (int i = 0; i <= NX; ++i)
        for (int j = 0; j <= NY; ++j) {
            TCeldaFase& c = g(i, j);
            if (c.Cuenta == 0) continue;
            if (i < NX) {
                m.Extension.ColumnaMin = std::min(m.Extension.ColumnaMin, i);
                m.Extension.ColumnaMax = std::max(m.Extension.ColumnaMax, i);
            }
            if (j < NY) {
                m.Extension.FilaMin = std::min(m.Extension.FilaMin, j);
                m.Extension.FilaMax = std::max(m.Extension.FilaMax, j);
            }
            c.Coseno /= c.Cuenta;
            c.Seno /= c.Cuenta;
        }
}

void EscribirArchivosResultado(TMapaFase& m, TRejillaFase& g) {
    const TExtremos& e = m.Extension;
    int columnas = 0, filas = 0;
    for (int i = 0; i < m.NX; ++i) columnas += m.ColumnaValida[std::size_t(i)];
    for (int j = 0; j < m.NY; ++j) filas += m.FilaValida[std::size_t(j)];
    std::string mwt = std::to_string(columnas) + " " + std::to_string(filas) + " " + m.Etiqueta + "\r\n";
    for (int i = e.ColumnaMin; i <= e.ColumnaMax; ++i) {
        if (!m.ColumnaValida[std::size_t(i)]) continue;
        for (int j = e.FilaMin; j <= e.FilaMax; ++j) {
            if (!m.FilaValida[std::size_t(j)]) continue;
            const TCeldaFase& c = g(i, j);
            mwt += Formato("%3d %3d %9.2f %9.2f %6.1f %9.2f %4d\r\n", i, j, c.Coseno, c.Seno, double(c.Cuenta),
                           m.MediaManchasFila[std::size_t(j)], m.CuentaManchasFila[std::size_t(j)]);
        }
    }
    EscribirResultado("MagneMWS.mwt", mwt);
    EscribirResultado(NombreResultadoFase(m), mwt);

    std::string lineas;
    int celdas = 0;
    for (int i = e.ColumnaMin; i <= e.ColumnaMax; ++i)
        for (int j = e.FilaMin; j <= e.FilaMax; ++j) {
            const TCeldaFase& c = g(i, j);
            if (c.Cuenta == 0) continue;
            ++celdas;
            lineas += Formato("%3d %3d %9.2f %9.2f %6.1f\r\n", i, j, c.Coseno, c.Seno, double(c.Cuenta));
        }
    EscribirResultado("MagneFit.txt", std::to_string(celdas) + " " + m.Etiqueta + "\r\n" + lineas);
}

double ValorDeClase(char clase, double c, double s) {
    switch (clase) {
    case 'C': case 'c': return c;
    case 'F': case 'W': case 'f': case 'w': return ArcoTangenteCompleta(s, c) * 180.0 / std::numbers::pi;
    case 'S': case 's': return s;
    default: return std::sqrt(c * c + s * s);
    }
}

struct TRango {
    double Min = 1e31, Max = -1e31, Suma = 0, Pesos = 0;
    void Agregar(double v, double peso) {
        Min = std::min(Min, v);
        Max = std::max(Max, v);
        Suma += v * peso;
        Pesos += peso;
    }
    double Media() const { return Pesos != 0 ? Suma / Pesos : 0.0; }
};

void ValoresYRangos(TMapaFase& m, TRejillaFase& g) {
    const int NX = m.NX, NY = m.NY;
    TRango todo, mediasX, mediasY;
    for (int i = 0; i <= NX; ++i)
        for (int j = 0; j <= NY; ++j) {
            TCeldaFase& c = g(i, j);
            if (c.Cuenta == 0) continue;
            c.Coseno = ValorDeClase(m.ClaseValor, c.Coseno, c.Seno);
            if (m.ClaseValor != 'C' && m.ClaseValor != 'c') c.Seno = 0;
            if (i == NX && j == NY) continue;
            todo.Agregar(c.Coseno, c.Cuenta);
            if (j == NY && i < NX) mediasX.Agregar(c.Coseno, c.Cuenta);
            if (i == NX && j < NY) mediasY.Agregar(c.Coseno, c.Cuenta);
        }
    m.MinValor = todo.Min, m.MaxValor = todo.Max, m.MediaValor = todo.Media();
    m.MinMediaX = mediasX.Min, m.MaxMediaX = mediasX.Max, m.MediaMediaX = mediasX.Media();
    m.MinMediaY = mediasY.Min, m.MaxMediaY = mediasY.Max, m.MediaMediaY = mediasY.Media();
    m.TextoValores = CortarTexto(Formato("Rango de valores  %7.2f %7.2f %7.2f", m.MinValor, m.MediaValor, m.MaxValor), 240);
    m.TextoMediasX =
        CortarTexto(Formato("Rango de medias X %7.2f %7.2f %7.2f", m.MinMediaX, m.MediaMediaX, m.MaxMediaX), 240);
    m.TextoMediasY =
        CortarTexto(Formato("Rango de medias Y %7.2f %7.2f %7.2f", m.MinMediaY, m.MediaMediaY, m.MaxMediaY), 64);
}

TAjusteFase AjustarFilas(const TMapaFase& m, const TRejillaFase& g, bool soloValidas) {
    double x[MaxPuntosRecta], y[MaxPuntosRecta];
    int n = 0;
    for (int k = m.Extension.FilaMin; k <= m.Extension.FilaMax && n < MaxPuntosRecta; ++k) {
        // The yearly sunspot count belongs to the time rows; the rows of a sunspot-number axis are
        // bins of the number itself and stand on their own.
        if (m.ModoY == 't' && m.CuentaManchasFila[std::size_t(k)] <= 0) continue;
        if (soloValidas ? !m.FilaValida[std::size_t(k)] : !(g(m.NX, k).Cuenta > 0)) continue;
        x[n] = AbscisaFila(m, k);
        y[n] = g(m.NX, k).Coseno;
        ++n;
    }
    TAjusteFase a;
    a.Hecho = true;
    a.N = n;
    AjustarRecta(x, y, n, a.Pendiente, a.Intercepto, a.R);
    return a;
}

std::string TextoAjuste(const TAjusteFase& a) {
    return Formato("       a=%9.5f b=%8.3f r=%9.6f   n=%d", a.Pendiente, a.Intercepto, a.R, a.N);
}

// The slope's name and unit (the rows stand for sunspot numbers in modes "R" and "t") at the left of
// the line at y, and at its right the key of the point hues, the column's centre angle from 0 to 360
// degrees. A narrow line drops the key's word, then shortens the unit; one too narrow for both keeps
// the name.
void NombreEjeXClaveColumnas(Lienzo& l, int izquierda, int ancho, int y, bool porManchas) {
    const std::string largo = porManchas ? "pendiente (valor / n.º de manchas)"_cp : "pendiente (valor / fila)";
    const std::string medio = porManchas ? "pendiente (por mancha)" : "pendiente (por fila)";
    const std::string despues = "360°"_cp;
    // The strip and the blanks round it take their room as on the 1000-pixel page, grown.
    const int tira = 4 * AnchoComoEnPaginaDeMil(l, "M"), blanco = AnchoComoEnPaginaDeMil(l, " ");
    auto anchoClave = [&](const std::string& antes) {
        return l.TextWidth(antes) + tira + l.TextWidth(despues) + 2 * blanco;
    };
    const std::string conPalabra = "columna 0°"_cp, sinPalabra = "0°"_cp;
    struct Forma {
        const std::string& nombre;
        const std::string& clave;
    };
    const std::string corto = "pendiente";
    const Forma formas[] = {{largo, conPalabra}, {largo, sinPalabra}, {medio, conPalabra},
                            {medio, sinPalabra}, {corto, conPalabra}, {corto, sinPalabra}};
    // The form is chosen as the 1000-pixel page chooses it: in a larger
    // page's own hinted letters the key took its short form at 1500 pixels.
    const int tiraMil = 4 * AnchoEnPaginaDeMil(l, "M"), huecoMil = AnchoEnPaginaDeMil(l, "  ");
    const int anchoMil = PixelesEnPaginaDeMil(ancho);
    auto anchoClaveMil = [&](const std::string& antes) {
        return AnchoEnPaginaDeMil(l, antes) + tiraMil + AnchoEnPaginaDeMil(l, despues) + 2 * AnchoEnPaginaDeMil(l, " ");
    };
    std::string nombre = largo, antes;
    for (const Forma& f : formas)
        if (AnchoEnPaginaDeMil(l, f.nombre) + huecoMil + anchoClaveMil(f.clave) <= anchoMil) {
            nombre = f.nombre, antes = f.clave;
            break;
        }
    // A larger page's letters, rounded a size up, run a little wider than that page's grown: the name
    // keeps a blank before the key by standing left of the plot's edge, into the free margin under
    // the value labels, by at most a letter's height; short of that room the line takes the first
    // form that fits in its own letters.
    const int h = l.TextHeight("M");
    int xNombre = izquierda;
    auto falta = [&](const std::string& n, const std::string& a) {
        return l.TextWidth(n) + l.TextWidth(" ") + anchoClave(a) - ancho;
    };
    if (!antes.empty() && falta(nombre, antes) > h) {
        nombre = largo, antes.clear();
        for (const Forma& f : formas)
            if (falta(f.nombre, f.clave) <= 0) {
                nombre = f.nombre, antes = f.clave;
                break;
            }
    }
    if (!antes.empty()) xNombre -= std::max(0, falta(nombre, antes));
    if (l.TextWidth(nombre) > ancho) nombre = "pendiente";
    if (l.TextWidth(nombre) > ancho) return;
    l.TextOut(xNombre, y, nombre);
    if (antes.empty()) return;
    int x = izquierda + ancho - anchoClave(antes);
    l.TextOut(x, y, antes);
    x += l.TextWidth(antes + " ") - l.TextWidth(" ") + blanco;
    const int pasos = 12;
    const EstiloBrocha estilo = l.Brush.Estilo;
    l.Brush.Estilo = EstiloBrocha::Solida;
    for (int q = 0; q < pasos; ++q) {
        l.Brush.Color = ColorDeDispositivo(ColorHsb((q + 0.5) * 360.0 / pasos, 1, 1));
        l.FillRect({x + tira * q / pasos, y + h / 4, x + tira * (q + 1) / pasos, y + 3 * h / 4});
    }
    l.Brush.Estilo = estilo;
    l.TextOut(x + tira + blanco, y, despues);
}

// The plot's title, shortened by words (never cut inside one) to the width.
std::string TituloZodiacal(Lienzo& l, char letra, int ancho) {
    const char* const b[] = {"ordenada contra pendiente, por columna", "ordenada contra pendiente",
                             "ordenada / pendiente", "ordenada"};
    const char* const c[] = {"r contra pendiente, por columna", "r contra pendiente", "r / pendiente", "r"};
    const char* const* formas = letra == 'b' ? b : c;
    for (int k = 0; k < 3; ++k)
        if (l.TextWidth(formas[k]) <= ancho) return formas[k];
    return formas[3];
}

// The plots' black letter over a clear ground and its line height h; the height left for the plot: a
// title line above it and, under the slope labels, a line with the slope's name and unit and the key
// of the column hues. 0 where the box holds no plot.
int AltoPlotZodiacal(Lienzo& l, int ancho, int alto, int& h) {
    l.Font.Color = ColorDeDispositivo(0);
    l.Fondo = ModoFondo::Transparente;
    h = l.TextHeight("M");
    const int altoPlot = alto - 4 * h;
    return altoPlot < 1 || ancho < 1 ? 0 : altoPlot;
}

// The plot's title and under it its frame, grey on a light grey ground (white on black-and-white
// devices); returns the frame's top.
int TituloYMarcoZodiacal(Lienzo& l, int izquierda, int ancho, int arriba, int altoPlot, char letra) {
    l.TextOut(izquierda, arriba, TituloZodiacal(l, letra, ancho));
    arriba += l.TextHeight("M");
    l.Pen.Color = ColorDeDispositivo(ColorHsb(0, 0, 0.8));
    l.Pen.Ancho = DecimasMmAPixeles(2);
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = ColorDeFondo(ColorHsb(0, 0, 0.95));
    l.Rectangle(izquierda, arriba, izquierda + ancho, arriba + altoPlot);
    l.Brush.Estilo = EstiloBrocha::Clara;
    return arriba;
}

// A plot with no fitted column: its title and frame, and inside the frame why it is empty.
void SinAjustesZodiacales(TMapaFase& m, int izquierda, int ancho, int arriba, int alto, char letra) {
    ConservarDispositivo vigente(*m.Dispositivo);
    Lienzo& l = *m.Dispositivo->Lienzo;
    int h = 1;
    const int altoPlot = AltoPlotZodiacal(l, ancho, alto, h);
    if (altoPlot < 1) return;
    arriba = TituloYMarcoZodiacal(l, izquierda, ancho, arriba, altoPlot, letra);
    const bool sinManchas = m.ModoY == 't' && !m.ManchasPresentes;
    const std::string lineas[2] = {"sin ajuste por columna:",
                                   sinManchas ? "faltan las medias anuales de manchas"
                                              : "ninguna columna con tres filas"};
    std::string texto = lineas[0] + " " + lineas[1];
    if (l.TextWidth(texto) <= ancho - 2 * h) {
        l.TextOut(izquierda + (ancho - l.TextWidth(texto)) / 2, arriba + altoPlot / 2 - h / 2, texto);
        return;
    }
    for (int k = 0; k < 2; ++k)
        l.TextOut(izquierda + std::max(h / 2, (ancho - l.TextWidth(lineas[k])) / 2), arriba + altoPlot / 2 - h + k * h,
                  lineas[k]);
}

// A column's line fit for the correlation plot: its slope and the value set against it (the intercept,
// or r).
struct TPuntoColumna {
    bool Hecho = false;
    double Pendiente = 0, U = 0;
};

// The correlation plot as its steps share it: the columns' fits, the ranges of slope and value, and the
// plot's box and scales once laid out.
struct TPlotZodiacal {
    std::vector<TPuntoColumna> Puntos;
    TRango Pendientes, Us;
    double SMin = 0, SMax = 1, UMin = 0, UMax = 1;
    int Izquierda = 0, Ancho = 0, Arriba = 0, AltoPlot = 1, H = 1, Margen = 0, DecimalesU = 2;
    TColor Gris = 0;
    int Px(double s) const { return Izquierda + Redondo((s - SMin) * Ancho / (SMax - SMin)); }
    int Py(double u) const { return Arriba + AltoPlot - Redondo((u - UMin) * AltoPlot / (UMax - UMin)); }
};

// Each column's line through its rows (the value against the row's abscissa), listed in "zodcorr" +
// letter + ".zil".
void AjustarColumnasZodiacal(TMapaFase& m, TPlotZodiacal& z, char letra) {
    TRejillaFase& g = m.RejillaDe(m.Armonico);
    z.Puntos.assign(std::size_t(m.NX), TPuntoColumna{});
    std::string tabla;
    for (int j = 0; j < m.NX; ++j) {
        double x[MaxPuntosRecta], y[MaxPuntosRecta];
        int n = 0;
        for (int k = 0; k < m.NY && n < MaxPuntosRecta; ++k) {
            const TCeldaFase& c = g(j, k);
            if (c.Cuenta == 0) continue;
            x[n] = AbscisaFila(m, k);
            y[n] = c.Coseno;
            ++n;
        }
        // Abscissas that do not spread (a time axis without yearly sunspot means has them all 0)
        // determine no line: such a column has no fit, as one of fewer than three rows.
        if (n <= 2 || *std::min_element(x, x + n) == *std::max_element(x, x + n)) continue;
        double a, b, r;
        AjustarRecta(x, y, n, a, b, r);
        tabla += m.Codigo + Formato("%4d%7.2f%10.5f%7.2f%10.5f\r\n", j, (j + 0.5) * 360.0 / m.NX, a, b, r);
        TPuntoColumna& p = z.Puntos[std::size_t(j)];
        p.Hecho = true;
        p.Pendiente = a;
        p.U = letra == 'b' ? b : r;
        z.Pendientes.Agregar(a, 1);
        z.Us.Agregar(p.U, 1);
    }
    EscribirResultado(std::string("zodcorr") + letra + ".zil", tabla);
}

// A range within the cells' float precision is rounding, not a spread to magnify: it opens like an
// empty one.
void AbrirRangoZodiacal(double& lo, double& hi) {
    if (hi - lo <= 1e-6 * std::max({1.0, std::fabs(lo), std::fabs(hi)})) {
        const double medio = (lo + hi) / 2;
        lo = medio - 1;
        hi = medio + 1;
    }
}

// The plot's place in the box (narrowed where the value labels are wider than the room left for them),
// its title and frame.
void MarcoZodiacal(Lienzo& l, TPlotZodiacal& z, int izquierda, int ancho, int arriba, char letra) {
    z.Gris = ColorDeDispositivo(ColorHsb(0, 0, 0.8));
    l.Pen.Estilo = EstiloPluma::Solida;
    z.Margen = Redondo(2.0 * AnchoComoEnPaginaDeMil(l, " ") / 3.0);
    // As many decimals as tell the five labels apart (a range of r close to 1 is not five "1.00").
    z.DecimalesU = std::clamp(int(std::ceil(-std::log10((z.UMax - z.UMin) / 4))) + 1, 2, 6);
    // The caller leaves the width of "   0.99 " free left of the box for these labels; wider ones
    // take the rest from the plot, so that they never reach the panel on their left.
    int anchoRotulos = 0;
    for (int q = 0; q <= 4; ++q)
        anchoRotulos = std::max(
            anchoRotulos, AnchoComoEnPaginaDeMil(
                              l, Recortar(Formato("%12.*f", z.DecimalesU, z.UMin + (z.UMax - z.UMin) * q / 4.0)) + " "));
    const int exceso = anchoRotulos + z.Margen + 2 * AnchoComoEnPaginaDeMil(l, " ") -
                       AnchoComoEnPaginaDeMil(l, MargenRotulosZodiacal);
    if (exceso > 0 && exceso < ancho / 2) {
        izquierda += exceso;
        ancho -= exceso;
    }
    z.Izquierda = izquierda, z.Ancho = ancho;
    z.Arriba = TituloYMarcoZodiacal(l, izquierda, ancho, arriba, z.AltoPlot, letra);
    l.Brush.Color = 0xFFFFFF;
}

// The value's scale: five lines across the plot, each labelled at its left.
void EscalaValoresZodiacal(Lienzo& l, const TPlotZodiacal& z) {
    l.Pen.Ancho = 1;
    std::string anteriorU;
    for (int q = 0; q <= 4; ++q) {
        const double u = z.UMin + (z.UMax - z.UMin) * q / 4.0;
        const int y = z.Py(u);
        l.Pen.Color = z.Gris;
        l.MoveTo(z.Izquierda - z.Margen, y);
        l.LineTo(z.Izquierda + z.Ancho + z.Margen, y);
        const std::string t = Recortar(Formato("%12.*f", z.DecimalesU, u)) + " ";
        if (t == anteriorU) continue;  // a range finer than the decimals shown: the value once
        anteriorU = t;
        l.TextOut(z.Izquierda - z.Margen - l.TextWidth(t), y - z.H / 2, t);
    }
}

// Five slope lines across the range, labelled with the decimals that tell them apart (one that would
// run into the label before it is left out), and the line of slope 0 where the range holds it; under
// them the slope's name and the key of the column hues.
void EscalaPendientesZodiacal(Lienzo& l, const TMapaFase& m, const TPlotZodiacal& z) {
    const int arriba = z.Arriba, altoPlot = z.AltoPlot, h = z.H;
    if (z.SMin <= 0 && 0 <= z.SMax) {
        l.Pen.Color = ColorDeDispositivo(ColorHsb(0, 0, 0.2));
        l.MoveTo(z.Px(0), arriba);
        l.LineTo(z.Px(0), arriba + altoPlot);
    }
    const int decimalesX = std::clamp(int(std::ceil(-std::log10((z.SMax - z.SMin) / 4))) + 1, 2, 6);
    int derecha = std::numeric_limits<int>::min();
    std::string anterior;
    for (int q = 0; q <= 4; ++q) {
        const double s = z.SMin + (z.SMax - z.SMin) * q / 4.0;
        const int x = z.Px(s);
        l.Pen.Color = z.Gris;
        l.MoveTo(x, arriba);
        l.LineTo(x, arriba + altoPlot + h / 2);
        const std::string t = Recortar(Formato("%12.*f", decimalesX, s));
        const int xt = std::min(x - l.TextWidth(t) / 2, z.Izquierda + z.Ancho - l.TextWidth(t));
        if (xt < derecha || t == anterior) continue;
        l.TextOut(xt, arriba + altoPlot + h / 2, t);
        derecha = xt + l.TextWidth(t + " ");
        anterior = t;
    }
    NombreEjeXClaveColumnas(l, z.Izquierda, z.Ancho, arriba + altoPlot + h / 2 + h, m.ModoY == 'R' || m.ModoY == 't');
}

// The points joined in order of slope, so that the line reads as a curve along the axis (column
// order would cross the plot back and forth); the hues tell the columns apart.
void PuntosZodiacal(Lienzo& l, const TMapaFase& m, const TPlotZodiacal& z) {
    const std::vector<TPuntoColumna>& puntos = z.Puntos;
    std::vector<int> orden;
    for (int j = 0; j < m.NX; ++j)
        if (puntos[std::size_t(j)].Hecho) orden.push_back(j);
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
        return puntos[std::size_t(a)].Pendiente < puntos[std::size_t(b)].Pendiente;
    });
    if (orden.size() > 1) {
        std::vector<TPunto> curva;
        for (int j : orden) curva.push_back({z.Px(puntos[std::size_t(j)].Pendiente), z.Py(puntos[std::size_t(j)].U)});
        l.Pen.Color = ColorDeDispositivo(ColorHsb(0, 0, 0.6));
        l.Pen.Ancho = 1;
        l.Polyline(curva);
    }
    const int radio = std::max(1, DecimasMmAPixeles(9));
    for (int j : orden) {
        const TPuntoColumna& p = puntos[std::size_t(j)];
        const TColor color = ColorDeDispositivo(ColorHsb(double(j) / m.NX * 360.0, 1, 1));
        DibujarElipseLlena(l, z.Px(p.Pendiente), z.Py(p.U), radio, radio, color, color, 1);
    }
}

}  // namespace

std::string NombreResultadoFase(const TMapaFase& m) {
    std::string nombre = m.Codigo + m.ParteComponente + "_" + std::string{m.LetraX, m.LetraY} + ".mwt";
    // The component part may hold "/W" or "/D": the name stays in the working folder.
    for (char& c : nombre)
        if (c == '/' || c == '\\' || c == ':' || c == '\0') c = '_';
    return CortarTexto(nombre, 24);
}

void CalcularCeldasFase(TMapaFase& m) {
    // Every grid gets its marginals and means; the validity flags and the extent kept for the files,
    // the fits and the drawing are those of the harmonic shown, so its grid goes last (another
    // harmonic may hold no day at all, and its empty flags would blank the shown one).
    for (int i = -MaxArmonicoFase; i <= MaxArmonicoFase; ++i)
        if (i != m.Armonico) MarginalesYMedias(m, m.RejillaDe(i));
    TRejillaFase& g = m.RejillaDe(m.Armonico);
    MarginalesYMedias(m, g);
    EscribirArchivosResultado(m, g);
    ValoresYRangos(m, g);
    m.AjusteValidas = m.AjusteConDatos = TAjusteFase{};
    if (m.ModoY == 'R' || m.ModoY == 't') {
        m.AjusteValidas = AjustarFilas(m, g, true);
        m.AjusteConDatos = AjustarFilas(m, g, false);
        m.TextoValores = CortarTexto(m.TextoValores + TextoAjuste(m.AjusteValidas), 240);
        m.TextoMediasX = CortarTexto(m.TextoMediasX + TextoAjuste(m.AjusteConDatos), 240);
    }
}

void TablaCorrelacionZodiacal(TMapaFase& m, int izquierda, int ancho, int arriba, int alto, char letra) {
    if (letra != 'b') letra = 'c';
    TPlotZodiacal z;
    AjustarColumnasZodiacal(m, z, letra);

    if (!m.Dispositivo || !m.Dispositivo->Lienzo) return;
    if (z.Pendientes.Pesos == 0) {
        SinAjustesZodiacales(m, izquierda, ancho, arriba, alto, letra);
        return;
    }
    z.SMin = z.Pendientes.Min, z.SMax = z.Pendientes.Max, z.UMin = z.Us.Min, z.UMax = z.Us.Max;
    AbrirRangoZodiacal(z.SMin, z.SMax);
    AbrirRangoZodiacal(z.UMin, z.UMax);

    ConservarDispositivo vigente(*m.Dispositivo);
    Lienzo& l = *m.Dispositivo->Lienzo;
    z.AltoPlot = AltoPlotZodiacal(l, ancho, alto, z.H);
    if (z.AltoPlot < 1) return;
    MarcoZodiacal(l, z, izquierda, ancho, arriba, letra);
    EscalaValoresZodiacal(l, z);
    EscalaPendientesZodiacal(l, m, z);
    PuntosZodiacal(l, m, z);
}

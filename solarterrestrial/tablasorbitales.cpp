/*
 * Compares a table of a body's positions with the program's own ephemeris. EjecutarTablaOrbital
 * reads the rows into a TTablaOrbital, adds the program's position to each row and picks the
 * output by the command word: a listing, a fit of nodes or perihelia, an orbit plot or a plot of
 * discrepancies. The listing, the fits and the orbit plot call CalcularNodosYPerihelios
 * themselves, and the KNT text is built from the events it leaves, so it has to come after them.
 * The ephemeris is one shared object whose date moves with the lookups, so a date must be set
 * before a position is asked for.
 */
#include "solarterrestrial/tablasorbitales.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "astronomy/carta.h"
#include "astronomy/expresionespunto.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/letrapagina.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "foundations/registronatal.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"
#include "platform/lienzo.h"
#include "platform/texto1252.h"
#include "signal/graficoserie.h"
#include "signal/serie.h"
#include "solarterrestrial/archivosst.h"

using st::Fmt;

namespace {

constexpr double Precision = 0.01;  // days

// Brings an angle difference to the range above -180 up to 180, so that 190 becomes -170 while 180
// stays. Differences of longitudes go through here so that a pair on either side of 0° gives a
// small number.
double Entre180(double x) {
    x = Normalizar360(x);
    return x > 180 ? x - 360 : x;
}

bool LeerNumero(const std::string& t, double& x) { return st::RealDeCampo(t, x); }

// "2000-Jan-01" (with or without blanks and a time): false when unreadable.
bool DiaDeFechaInglesa(const std::string& fecha, double& dia) {
    std::string t = Recortar(fecha);
    // A date such as 2000-Jan-01 has 11 characters, so the cut drops a time that follows it.
    if (t.size() > 11) t = t.substr(0, 11);
    const std::string n = NormalizarTextoFecha(t, "ingles,d");
    std::int32_t a, m, d;
    if (!LeerFecha(n, a, m, d) || m < 1 || m > 12 || d < 1 || d > 31) return false;
    dia = FechaANumeroDia(a, m, d, 0, 0, 0);
    return std::isfinite(dia);
}

// A listing line on the page; the lines past the page's foot are in the
// listing file only, not printed over whatever lies below the page.
void Texto(TPaginaOrbital* p, int x, const std::string& s, TColor color) {
    // A null page or one without a canvas means that nothing is drawn, which lets the calculations
    // run without a page. An Alto of 0 or less switches the foot test off.
    if (!p || !p->Canvas) return;
    if (p->Alto > 0 && p->Linea + p->Canvas->TextHeight("M") > p->Alto) return;
    p->Canvas->Font.Color = ColorDeDispositivo(color);
    p->Canvas->TextOut(p->X + x, p->Y + p->Linea, s);
}

// The minimum of 1 matters because ListarTablaOrbital divides by this height. Without a canvas a
// nominal 12 keeps the line position advancing.
int AltoM(TPaginaOrbital* p) { return p && p->Canvas ? std::max(1, p->Canvas->TextHeight("M")) : 12; }

// Takes fractions of a line as well: a quarter line with letters 16 pixels high moves down 4
// pixels.
void Bajar(TPaginaOrbital* p, double lineas) {
    if (p) p->Linea += int(std::lround(lineas * AltoM(p)));
}

// The value is printed relative to menos, so the event tables show a small offset in days instead
// of a full day number. A search without a result prints words in its place.
std::string OHallado(const std::optional<double>& x, const char* formato, double menos) {
    return x ? Fmt(formato, *x - menos) : std::string(" no hallado");
}

void Dibujar(TCKern& kern, TSerie& serie, int n, int lineasX, int lineasY, TPaginaOrbital& p,
             const TTitulosEjesSerie& titulos = {}) {
    if (!p.Canvas) return;
    DibujarSerie(kern, serie, n, n, lineasX, lineasY, p.X, p.Y, p.Ancho, p.Alto, *p.Canvas, titulos);
}

// The key under a plot, in lines of entries: an entry is its words after a swatch of one hue, or,
// with Hasta set, after a bar of the hues from Tono to Hasta between the words Desde and Hasta's text.
struct TEntradaClave {
    std::string Texto;
    // The marker is a negative number because hue 0 is a real hue (red); the tests are therefore
    // for >= 0, here and for Hasta.
    double Tono = -1;  // below 0: words only
    std::string Desde, HastaTexto;
    double Hasta = -1;
};
using TLineaClave = std::vector<TEntradaClave>;

// Replaces the whole font and the background mode, so the callers save the font first and put it
// back afterwards.
void FuenteClave(Lienzo& l) {
    l.Font = TFuente{};
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(static_cast<int>(std::max<std::int64_t>(7, EscalarAPixeles(9 * FactorSeries))));
    l.Font.Color = ColorDeDispositivo(RGB(0, 0, 0));
    l.Fondo = ModoFondo::Transparente;
}

// The width of an entry in the key's font.
int AnchoEntrada(Lienzo& l, const TEntradaClave& e) {
    // These widths have to agree with the steps DibujarClave takes, or lines fitted here would
    // overrun the box there. With h = 10 and a blank of 4, a swatch adds 12 before the words and a
    // bar takes 60 plus a blank.
    const int h = l.TextHeight("M"), blanco = l.TextWidth(" ");
    if (e.Hasta >= 0) return l.TextWidth(e.Texto + " " + e.Desde + " ") + 6 * h + blanco + l.TextWidth(e.HastaTexto);
    return (e.Tono >= 0 ? h + blanco / 2 : 0) + l.TextWidth(e.Texto);
}

// The key's lines re-flowed to the box's width: an entry that does not fit after the ones before it
// starts a new line; words too long for a line are split at blanks.
// On a larger page the lines break where the 1000-pixel page breaks them:
// measured in the larger page's own hinted letters, the key broke its lines
// at other words.
std::vector<TLineaClave> AjustarClave(TPaginaOrbital& p, const std::vector<TLineaClave>& lineas) {
    if (!p.Canvas) return lineas;
    Lienzo& l = *p.Canvas;
    const TFuente f = l.Font;
    const int anchoCaja = PixelesEnPaginaDeMil(p.Ancho);
    // From here to the end of the function, measuring is done as on the 1000-pixel page. The key's
    // font is set after this object exists so that its size belongs to the same scale.
    ComoPaginaDeMil mil;
    FuenteClave(l);
    const int blanco = l.TextWidth(" ");
    std::vector<TLineaClave> r;
    for (const TLineaClave& linea : lineas) {
        // An input line opens an output line even when it has no entries, so an empty line still
        // takes its height in the key.
        r.emplace_back();
        int x = 0;
        for (const TEntradaClave& e : linea) {
            std::vector<TEntradaClave> partes{e};
            if (e.Hasta < 0 && AnchoEntrada(l, e) > anchoCaja - 2 * blanco) {
                // Words only (after the swatch, if any): as many pieces as the width needs.
                partes.clear();
                TEntradaClave actual = e;
                actual.Texto.clear();
                std::size_t i = 0;
                while (i < e.Texto.size()) {
                    std::size_t j = e.Texto.find(' ', i);
                    if (j == std::string::npos) j = e.Texto.size();
                    const std::string palabra = e.Texto.substr(i, j - i);
                    TEntradaClave prueba = actual;
                    prueba.Texto += (prueba.Texto.empty() ? "" : " ") + palabra;
                    // The test for a non-empty piece lets a single word wider than the box stand
                    // alone; without it an empty piece would be stored ahead of that word.
                    if (!actual.Texto.empty() && AnchoEntrada(l, prueba) > anchoCaja - 2 * blanco) {
                        partes.push_back(actual);
                        // A continuation piece is made from the word alone, so it has no hue and
                        // the swatch is drawn just once, before the first piece.
                        actual = TEntradaClave{palabra};
                    } else {
                        actual = prueba;
                    }
                    i = j + 1;
                }
                if (!actual.Texto.empty()) partes.push_back(actual);
            }
            for (const TEntradaClave& parte : partes) {
                const int w = AnchoEntrada(l, parte);
                // With x at 0 the entry is placed whatever its width, so an entry that is too wide
                // does not leave an empty line above itself.
                if (x > 0 && x + w > anchoCaja - 2 * blanco) {
                    r.emplace_back();
                    x = 0;
                }
                r.back().push_back(parte);
                x += w + blanco;
            }
        }
    }
    l.Font = f;
    return r;
}

// The key is laid out as on the 1000-pixel page (its letters, widths and line
// step measured there) and grown by the page's scale: stepped by the larger
// page's own hinted widths, an entry after a swatch stood 20 pixels off the
// scaled place.
struct TMedidaClave {
    double Escala = 1;
    int H = 0, Blanco = 0;  // the line step and a blank, on the 1000-pixel page
};
TMedidaClave MedidaClave(Lienzo& l) {
    TMedidaClave m;
    // Read while the real page's scale is still in force, because mil below switches the measuring
    // to the 1000-pixel page.
    m.Escala = EscalaSobrePaginaDeMil();
    const TFuente f = l.Font;
    ComoPaginaDeMil mil;
    FuenteClave(l);
    m.H = l.TextHeight("M");
    m.Blanco = l.TextWidth(" ");
    l.Font = f;
    return m;
}

// A text's width in the key's letters on the 1000-pixel page.
int AnchoClaveEnMil(Lienzo& l, const std::string& texto) {
    const TFuente f = l.Font;
    ComoPaginaDeMil mil;
    FuenteClave(l);
    const int w = l.TextWidth(texto);
    l.Font = f;
    return w;
}

// The height the key's lines take (none without a canvas).
int AltoClave(TPaginaOrbital& p, std::size_t lineas) {
    if (!p.Canvas || lineas == 0) return 0;
    const TMedidaClave m = MedidaClave(*p.Canvas);
    // The extra half line is the gap DibujarClave leaves above its first line. Three lines with H
    // = 14 at scale 2 take (42 + 7) * 2 = 98 pixels.
    return static_cast<int>(std::lround((int(lineas) * m.H + m.H / 2) * m.Escala));
}

// Draws the key's lines (already fitted to the width) from `arriba` down.
void DibujarClave(TPaginaOrbital& p, const std::vector<TLineaClave>& lineas, int arriba) {
    if (!p.Canvas || lineas.empty()) return;
    Lienzo& l = *p.Canvas;
    const TFuente fuente = l.Font;
    const TBrocha brocha = l.Brush;
    const TPluma pluma = l.Pen;
    const TMedidaClave m = MedidaClave(l);
    FuenteClave(l);
    // Places below are counted on the 1000-pixel page and grown on the page.
    auto X = [&](int x) { return p.X + static_cast<int>(std::lround(x * m.Escala)); };
    auto Y = [&](int y) { return arriba + static_cast<int>(std::lround(y * m.Escala)); };
    const int h = m.H, blanco = m.Blanco;
    int y = h / 2;
    // Fills a swatch on the current line, as y is captured by reference and moves on with the loop
    // below. It covers the part from one fifth to four fifths of the line height: with h = 15,
    // from 3 to 12.
    auto muestra = [&](int x, int ancho, double tono) {
        const TColor c = ColorDeDispositivo(ColorHsbSinGuardar(tono, 1, 1));
        l.Brush.Estilo = EstiloBrocha::Solida;
        l.Brush.Color = c;
        l.Pen.Color = c;
        l.Pen.Ancho = 1;
        l.Pen.Estilo = EstiloPluma::Solida;
        l.Rectangle(X(x), Y(y + h / 5), X(x + ancho), Y(y + 4 * h / 5));
    };
    for (const TLineaClave& linea : lineas) {
        int x = 0;
        for (const TEntradaClave& e : linea) {
            if (e.Hasta >= 0) {
                const std::string antes = e.Texto + " " + e.Desde + " ";
                l.TextOut(X(x), Y(y), antes);
                x += AnchoClaveEnMil(l, antes);
                const int barra = 6 * h, pasos = 24;
                // The bar is built from 24 pieces, each a unit wider than its share so that
                // rounding leaves no gaps: with h = 14 the bar is 84 wide, pieces start at 0, 3,
                // 7, 10 and are 4 wide. Each takes the hue at its middle, so a bar from 0 to 360
                // starts at 7.5.
                for (int k = 0; k < pasos; ++k)
                    muestra(x + barra * k / pasos, barra / pasos + 1, e.Tono + (e.Hasta - e.Tono) * (k + 0.5) / pasos);
                x += barra + blanco;
                l.TextOut(X(x), Y(y), e.HastaTexto);
                x += AnchoClaveEnMil(l, e.HastaTexto);
            } else {
                if (e.Tono >= 0) {
                    muestra(x, h, e.Tono);
                    x += h + blanco / 2;
                }
                l.TextOut(X(x), Y(y), e.Texto);
                x += AnchoClaveEnMil(l, e.Texto);
            }
            x += blanco;
        }
        y += h;
    }
    // The canvas goes back to the caller with its own font, brush and pen, since drawing the key
    // changed all three.
    l.Font = fuente;
    l.Brush = brocha;
    l.Pen = pluma;
}

// What the captions of the titles stand for.
std::string LeyendaTitulos() {
    return "títulos: años de la tabla, & paso medio entre filas (días), V movimiento medio (°/día); "
           "d = filas leídas"_cp;
}

// A point code's name for the axes ("Marte", "Ceres"), the code itself in quotes when it has none.
std::string NombrePunto(char codigo) {
    const std::string n = NombreDeCuerpo(std::string(1, codigo));
    return n.empty() ? "\"" + std::string(1, codigo) + "\"" : n;
}

TCKern KernTabla(const std::string& titulo, const std::string& parametros, int n, const std::string& modos) {
    TCKern k;
    IniciarKern(k);
    k.Titulo = CortarTexto(titulo, 80);
    // The row count stands at the end, so parameters long enough to reach the 80-character cut
    // push it out of the subtitle.
    k.Subtitulo = CortarTexto(parametros + " d=" + std::to_string(n), 80);
    k.Modos = modos;
    return k;
}

// Stores one point in single precision with weight 1. The index may be negative: DibujarOrbita and
// DibujarDiscrepancias keep their reference lines at -1, -2 and so on, apart from the data that
// starts at 1.
void Punto(TSerie& s, int i, double x, double y, double tono, bool visible = true) {
    TPuntoSerie& p = s[i];
    p.X = float(x);
    p.Y = float(y);
    p.Peso = 1;
    p.Visible = visible ? 1 : 0;
    p.CodigoAngulo = CodificarAngulo(tono);
}

}  // namespace

TCuerpoPropio CuerpoDeEfemerides(TEfemerides& carta, const std::string& codigo) {
    // The function keeps a reference to carta and a copy of the code, so carta has to outlive it.
    // Calling it moves carta to the day asked for and leaves it there.
    return [&carta, codigo](double dia) {
        carta.FijarFecha(dia);
        TPuntoCuerpo p;
        p.Longitud = Posicion(carta, codigo, p.Latitud, p.Distancia);
        return p;
    };
}

// Signed way from a to b by the shorter side: from 350 to 10 it is 20, from 10 to 350 it is -20.
double DiferenciaAngular(double a, double b) { return Entre180(b - a); }

double InterpolarCruce(double t1, double y1, double t2, double y2) {
    // Equal values have no crossing to solve for and would divide by zero, so the first moment is
    // returned. Otherwise the straight line is solved for y = 0: from (10, -2) to (14, 6) it gives
    // 10 + 4 * 2 / 8 = 11.
    if (y2 == y1) return t1;
    return t1 + (t2 - t1) * (-y1) / (y2 - y1);
}

namespace {

// Bisection on a sign change of f around t, the half-width growing by
// paso(k) until the ends differ in sign or the limit is passed.
template <class F, class P>
std::optional<double> BuscarCambioDeSigno(F f, double t, P paso) {
    // The window is centred on t and grows on both sides at once. The first step is 0 for both
    // callers, so the first real test comes with k = 1; steps of k * k give half-widths 1, 5, 14,
    // 30 and steps of k give 1, 3, 6, 10.
    double s = 0;
    for (int k = 0;; ++k) {
        s += paso(k);
        // The limit bounds the number of ephemeris lookups when no change of sign lies near t; the
        // caller then gets an empty result.
        if (s > LimiteBusquedaOrbital) return std::nullopt;
        if (f(t - s) * f(t + s) < 0) break;
    }
    double lo = t - s, hi = t + s, flo = f(lo);
    // The value at lo is kept in flo, so a halving costs one new lookup. A window of 2 days takes
    // 8 halvings to fall below 0.01, and the midpoint returned is then within 0.005 day of either
    // end.
    while (hi - lo >= Precision) {
        const double m = (lo + hi) / 2, fm = f(m);
        if (flo * fm < 0) {
            hi = m;
        } else {
            lo = m;
            flo = fm;
        }
    }
    return (lo + hi) / 2;
}

}  // namespace

std::optional<double> BuscarNodo(const TCuerpoPropio& cuerpo, double t, double& longitud) {
    auto r = BuscarCambioDeSigno([&](double x) { return cuerpo(x).Latitud; }, t, [](int k) { return double(k) * k; });
    // longitud is written just when a node was found, so the caller has to give it a starting
    // value.
    if (r) longitud = cuerpo(*r).Longitud;
    return r;
}

std::optional<double> BuscarPasoPorLongitud(const TCuerpoPropio& cuerpo, double longitud, double t) {
    // The body's distance from the wanted longitude is taken as a signed angle, which changes sign
    // as the body passes it; that turns the search into the same one used for nodes.
    return BuscarCambioDeSigno([&](double x) { return DiferenciaAngular(longitud, cuerpo(x).Longitud); }, t,
                               [](int k) { return double(k); });
}

std::optional<double> BuscarExtremoDistancia(const TCuerpoPropio& cuerpo, char etiqueta, double t, double& longitud,
                                             double& distanciaUA) {
    // The window is wide enough once both ends are farther than the distance at t, or both nearer,
    // since a turning point then lies between them. The half-widths are 1, 5, 14, 30 days and so
    // on, up to the search limit.
    const double d0 = cuerpo(t).Distancia;
    double s = 0;
    for (int k = 0;; ++k) {
        s += double(k) * k;
        if (s > LimiteBusquedaOrbital) return std::nullopt;
        if ((cuerpo(t - s).Distancia - d0) * (cuerpo(t + s).Distancia - d0) > 0) break;
    }
    const bool peri = etiqueta == 'P';
    double lo = t - s, hi = t + s, de = 0, df = 0;
    while (hi - lo >= Precision) {
        // Search by thirds: with lo = 0 and hi = 9 the probes fall at 3 and 6. For a perihelion
        // the side of the larger distance is dropped, for any other label the side of the smaller
        // one.
        const double e = (2 * lo + hi) / 3, f = (lo + 2 * hi) / 3;
        de = cuerpo(e).Distancia;
        const TPuntoCuerpo pf = cuerpo(f);
        df = pf.Distancia;
        longitud = pf.Longitud;
        if (df == de)
            lo = (4 * e + lo) / 5;
        else if ((df > de) == peri)
            hi = f;
        else
            lo = e;
    }
    // The two distances are in km and the divisor is twice the length of the astronomical unit, so
    // this is their mean in AU. When the search gives up, neither output argument has been
    // touched.
    distanciaUA = (de + df) / 2.99197e8;
    return (lo + hi) / 2;
}

// ---- Reading ----------------------------------------------------------------------------------

void PartirParametrosTabla(const std::string& parametros, int& k, std::string& nombre) {
    // Splits at the first slash: "5/marte.txt" gives k = 5 and the name marte.txt, and a text
    // without a slash is all name with k = 1. A count that is unreadable or out of range also
    // leaves k at 1; the upper bound keeps the conversion to int in range.
    k = 1;
    nombre = parametros;
    const auto barra = parametros.find('/');
    if (barra == std::string::npos) return;
    nombre = parametros.substr(barra + 1);
    const std::string n = Recortar(parametros.substr(0, barra));
    double x = 0;
    if (LeerNumero(n, x) && x >= 1 && x < 1e6) k = int(x);
}

namespace {

// What a row may hold: angles of the sky, distances of the solar system, a
// rate whose sign is all that counts; past them a value no longer fits the
// single-precision store and the mean motion and plots come out non-finite.
struct TRangoCampoTabla {
    const char* Nombre;
    double Minimo, Maximo;
};
// The order has to match the four values LeerTablaVectores reads from a row, because the same
// index picks the value, its limits and its name in the error text.
constexpr TRangoCampoTabla RangosCamposTabla[4] = {
    {"la longitud", -360.0, 360.0},
    {"la latitud", -90.0, 90.0},
    {"la distancia", 0.0, 1e6},
    {"la velocidad radial", -1e30, 1e30},
};

}  // namespace

void LeerTablaVectores(std::string_view texto, int k, TTablaOrbital& t, int maximo, bool finEoe,
                       const std::string& nombre) {
    t = TTablaOrbital{};
    // Keeps the remainder by k further down from dividing by zero.
    if (k < 1) k = 1;
    const std::vector<std::string> lineas = DividirLineas(texto);
    std::size_t i = 0;
    for (; i < lineas.size(); ++i) {
        if (lineas[i].find("$$SOE") != std::string::npos) break;
        // The heading before the $$SOE mark tells whether the table has a radial velocity; without
        // it CalcularNodosYPerihelios looks for no apsides.
        if (lineas[i].find("rdot") != std::string::npos) t.ConVelocidad = true;
    }
    // Without a start mark no row is read either: the index is already past the end, so the table
    // comes back empty.
    if (i == lineas.size()) t.ConVelocidad = false;
    long long leidas = 0;
    for (++i; i < lineas.size(); ++i) {
        const std::string l = lineas[i].substr(0, std::min<std::size_t>(lineas[i].size(), 120));
        if (finEoe && l.find("$$EOE") != std::string::npos) break;
        std::vector<std::string> campos;
        // The first 22 characters hold the date and are left out of the splitting, since a date
        // with a time would otherwise count as fields of its own.
        for (std::size_t p = std::min<std::size_t>(22, l.size()); p < l.size();) {
            while (p < l.size() && (l[p] == ' ' || l[p] == '\t')) ++p;
            std::size_t q = p;
            while (q < l.size() && l[q] != ' ' && l[q] != '\t') ++q;
            if (q > p && campos.size() < 20) campos.push_back(l.substr(p, q - p));
            p = q;
        }
        double v[4];
        if (campos.size() < 8) break;
        bool numeros = true;
        // The values are fields 6 to 9 counted from 0, so a row needs ten fields in effect. The
        // index test comes before the access, and v is used further on just when all four were
        // read.
        for (int c = 0; c < 4; ++c) numeros = numeros && 6 + c < int(campos.size()) && LeerNumero(campos[6 + c], v[c]);
        if (!numeros) break;
        // The date is checked on every row, skipped or kept: the table ends at
        // the same row whatever the step.
        TFilaOrbital f;
        if (!DiaDeFechaInglesa(l.substr(0, std::min<std::size_t>(22, l.size())), f.Dia)) break;
        for (int c = 0; c < 4; ++c)
            if (!(v[c] >= RangosCamposTabla[c].Minimo && v[c] <= RangosCamposTabla[c].Maximo)) {
                // The table is emptied before the throw, so a caller that catches the error does
                // not hold the rows read up to there.
                t = TTablaOrbital{};
                throw std::runtime_error(nombre + ", línea "_cp + std::to_string(i + 1) + ": " +
                                         RangosCamposTabla[c].Nombre + " \"" + campos[6 + c].substr(0, 40) +
                                         "\" está fuera de "_cp + Recortar(Fmt("%g", RangosCamposTabla[c].Minimo)) +
                                         " a " + Recortar(Fmt("%g", RangosCamposTabla[c].Maximo)) + ".");
            }
        // Keeps the first row and then one in k: with k = 3, rows 0, 3, 6. The size limit is
        // tested after this, so it counts kept rows and not read ones.
        if (leidas++ % k != 0) continue;
        if (int(t.Filas.size()) >= maximo) break;
        f.Fecha = l.substr(0, std::min<std::size_t>(12, l.size()));
        f.Longitud = float(v[0]);
        f.Latitud = float(v[1]);
        f.Distancia = float(v[2]);
        f.VelDistancia = float(v[3]);
        t.Filas.push_back(f);
    }
    const int n = int(t.Filas.size());
    if (n == 0) return;
    // First and last are the least and greatest day, so they hold even when the rows are not in
    // order of date.
    t.Primero = t.Ultimo = t.Filas[0].Dia;
    for (const auto& f : t.Filas) {
        t.Primero = std::min(t.Primero, f.Dia);
        t.Ultimo = std::max(t.Ultimo, f.Dia);
    }
    // One row would give a division by zero; the minimum of 1 makes its mean step 0.
    t.PasoMedio = (t.Ultimo - t.Primero) / std::max(1, n - 1);
    if (n >= 2) {
        // Whole turns up to the last return to the first row's longitude.
        auto d = [&](int j) { return Entre180(double(t.Filas[j].Longitud) - t.Filas[0].Longitud); };
        // Searching from the end finds the last step in which the longitude passes the first row's
        // value going up. Ending there leaves whole turns, so uneven speed along the orbit does
        // not tilt the mean motion.
        int cruce = -1;
        for (int j = n - 1; j >= 1 && cruce < 0; --j)
            if (d(j - 1) < 0 && d(j) >= 0) cruce = j;
        double tiempo = 0, avance = 0;
        const int hasta = cruce < 0 ? n : cruce;
        for (int j = 1; j < hasta; ++j) {
            const double dt = t.Filas[j].Dia - t.Filas[j - 1].Dia;
            // A row's advance is known just up to whole turns, so a long gap could hide some;
            // steps of 183 days or more count neither in time nor in angle.
            if (std::fabs(dt) >= 183) continue;
            tiempo += dt;
            avance += Normalizar360(double(t.Filas[j].Longitud) - t.Filas[j - 1].Longitud);
        }
        if (cruce > 0) {
            const double dt = t.Filas[cruce].Dia - t.Filas[cruce - 1].Dia;
            if (std::fabs(dt) < 183) {
                // Share of the last step up to the return itself: if the difference goes from -5
                // to 3, h is 5 / 8 = 0.625, and that part of the days and of the advance is added.
                const double h = -d(cruce - 1) / (d(cruce) - d(cruce - 1));
                tiempo += h * dt;
                avance += h * Normalizar360(double(t.Filas[cruce].Longitud) - t.Filas[cruce - 1].Longitud);
            }
        }
        // With no time summed the mean motion stays unset, and its label below shows a dash.
        if (tiempo != 0) t.MovimientoMedio = avance / tiempo;
    }
    t.RotuloFechas = std::to_string(AnoMasCercano(t.Primero)) + "/" + std::to_string(AnoMasCercano(t.Ultimo)) +
                     " &" + Recortar(Fmt("%12.2f", t.PasoMedio));
    t.RotuloMovimiento = " V=" + (t.MovimientoMedio ? Recortar(Fmt("%24.12f", *t.MovimientoMedio)) : std::string("-"));
}

void CalcularPosicionesTabla(TEfemerides& carta, const std::string& cuerpo, const std::string& palabra,
                             TTablaOrbital& t) {
    // The last letter of the command word names the reference point, so "tabla" takes "a", which
    // also stands in when the word is empty.
    const std::string referencia = palabra.empty() ? std::string("a") : palabra.substr(palabra.size() - 1);
    for (TFilaOrbital& f : t.Filas) {
        carta.FijarFecha(f.Dia);
        double lat = 0, dist = 0;
        f.LongitudPropia = float(Posicion(carta, cuerpo, lat, dist));
        f.LatitudPropia = float(lat);
        // This distance is in km while the table's is in AU; ListarTablaOrbital divides by KmPorUA
        // before it prints them side by side.
        f.DistanciaPropia = float(dist);
        double lr = 0, dr = 0;
        f.LongitudReferencia = float(Posicion(carta, referencia, lr, dr));
    }
}

// ---- Events -----------------------------------------------------------------------------------

namespace {

// A day number as the table writes its dates (" 2000-Mar-25"): an event's own date, not its row's.
std::string FechaTabla(double dia) {
    static const char* const meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::int32_t a, m, d, h, mi, s;
    // The month is held to 1..12 so that the lookup of its name stays inside the array.
    NumeroDiaAFecha(dia, a, m, d, h, mi, s);
    return Fmt(" %04d-%s-%02d", a, meses[std::clamp(m, 1, 12) - 1], d);
}

// The heading and key lines over a block of event lines, in the listing's navy; a line wider than the
// page goes on in the next, broken at a blank.
void CabeceraEventos(TPaginaOrbital* p, const std::vector<std::string>& lineas) {
    if (!p || !p->Canvas) return;
    // Text starts 10 pixels in, and as many are left free on the right. A page of 20 pixels or
    // less, such as one with no width set, gets no wrapping.
    const int ancho = p->Ancho > 20 ? p->Ancho - 20 : 1 << 30;
    for (const std::string& t : lineas) {
        std::string resto = t;
        while (!resto.empty()) {
            std::size_t corte = resto.size();
            while (p->Canvas->TextWidth(resto.substr(0, corte)) > ancho) {
                // Looks for a blank ahead of the present cut, so the piece gets shorter each round
                // until it fits. A first word too wide for the page has no such blank and is drawn
                // whole, which ends the loop.
                const std::size_t blanco = resto.rfind(' ', corte - 1);
                if (blanco == std::string::npos || blanco == 0) break;
                corte = blanco;
            }
            Texto(p, 10, resto.substr(0, corte), RGB(0, 0, 128));
            Bajar(p, 1);
            resto = corte < resto.size() ? resto.substr(corte + 1) : std::string();
        }
    }
}

}  // namespace

void CalcularNodosYPerihelios(const TCuerpoPropio& cuerpo, TTablaOrbital& t, TPaginaOrbital* p) {
    // Both lists are rebuilt on each call, so the function may run again on the same table without
    // doubling events.
    t.Nodos.clear();
    t.Apsides.clear();
    const int n = int(t.Filas.size());
    bool hubo = false;
    for (int i = 0; i + 1 < n; ++i) {
        const TFilaOrbital &a = t.Filas[i], &b = t.Filas[i + 1];
        const double B0 = a.Latitud, B1 = b.Latitud;
        // The latitude keeps its sign between the two rows, so there is no node here; a product of
        // 0 is let through as a crossing.
        if (B0 * B1 > 0) continue;
        if (int(t.Nodos.size()) >= MaxEventosOrbitales) break;
        TEventoOrbital e;
        e.Fila = i;
        const double den = std::fabs(B0 - B1);
        // Share of the step at which the latitude reaches 0 on a straight line: from -1 to 3 it is
        // 1 / 4, so the node falls a quarter of the way from row a to row b.
        const double h = den > 0 ? std::fabs(B0) / den : 0;  // two zero latitudes: the node is at the first row
        e.Fraccion = h;
        e.TTabla = h * b.Dia + (1 - h) * a.Dia;
        // The step in longitude is normalized before it is shared out, so a passage through 0°
        // works: from 359 to 3 the step is 4, and a quarter of it gives 360, that is 0.
        e.LongitudTabla = Normalizar360(h * Normalizar360(double(b.Longitud) - a.Longitud) + a.Longitud);
        // A node with falling latitude is turned by half a circle, so that both kinds give the
        // longitude of the ascending node and can be compared in one plot.
        if (B0 > 0) e.LongitudTabla = Normalizar360(e.LongitudTabla + 180);
        double lp = 0;
        e.TPropio = BuscarNodo(cuerpo, e.TTabla, lp);
        e.LongitudPropia = B0 >= 0 ? Normalizar360(lp + 180) : lp;
        // Looks for the moment when the program's body stands at row a's longitude, starting from
        // the node; the page shows it as days from row a.
        e.TPasoLongitud = BuscarPasoPorLongitud(cuerpo, a.Longitud, e.TTabla);
        e.Etiqueta = B0 >= 0 ? 'S' : 'N';
        t.Nodos.push_back(e);
        if (p && p->Canvas) {
            if (!hubo)
                CabeceraEventos(p, {Fmt("%-7s%-12s%8s %8s %10s %9s %9s %10s %10s", "nodo", " fecha", "h", "d-fila",
                                        "d\xED" "a", "propia", "paso L", "L propia", "L tabla"),
                                    "nodos: N ascendente (L tabla en rojo), S descendente (en magenta), cada uno en la "
                                    "fecha de su cruce; h: fracci\xF3n del paso entre filas; d-fila: d\xED" "as desde la "
                                    "fila anterior;",
                                    "d\xED" "a: el del cruce; propia: d\xED" "a del cruce en las efem\xE9rides del programa "
                                    "- d\xED" "a; paso L: d\xED" "a en que el programa pasa por la L de la fila - fila; L: "
                                    "longitud del nodo ascendente (\xB0)"});
            if (e.Etiqueta == 'N') Bajar(p, 0.25);
            const std::string izquierda = std::string("Nodo ") + e.Etiqueta + " " + FechaTabla(e.TTabla) +
                                          Fmt("%8.5f %8.4f %10.2f", h, e.TTabla - a.Dia, e.TTabla) +
                                          " " + OHallado(e.TPropio, "%9.5f", e.TTabla) + " " +
                                          OHallado(e.TPasoLongitud, "%9.5f", a.Dia) + Fmt(" %10.4f", e.LongitudPropia);
            Texto(p, 10, izquierda, RGB(0, 0, 0));
            p->Canvas->Font.Color = ColorDeDispositivo(e.Etiqueta == 'N' ? RGB(255, 0, 0) : RGB(255, 0, 255));
            p->Canvas->TextOut(p->X + 10 + p->Canvas->TextWidth(izquierda), p->Y + p->Linea,
                               Fmt(" %10.4f", e.LongitudTabla));
            p->Canvas->Font.Color = ColorDeDispositivo(RGB(0, 0, 0));
            Bajar(p, 1);
            hubo = true;
        }
    }
    if (hubo) Bajar(p, 0.25);
    if (!t.ConVelocidad) return;
    for (int i = 0; i + 1 < n; ++i) {
        const TFilaOrbital &a = t.Filas[i], &b = t.Filas[i + 1];
        const double R0 = a.VelDistancia, R1 = b.VelDistancia;
        if (R0 * R1 > 0) continue;
        if (int(t.Apsides.size()) >= MaxEventosOrbitales) break;
        TEventoOrbital e;
        e.Fila = i;
        // Share of the step at which the radial velocity reaches 0: from 2 to -6 it is 2 / 8 =
        // 0.25. Equal velocities get this far just when both are 0, and the event is then put at
        // row a.
        const double f = R1 != R0 ? -R0 / (R1 - R0) : 0;
        e.Fraccion = f;
        e.DistanciaTabla = (1 - f) * a.Distancia + f * b.Distancia;
        e.TTabla = (1 - f) * a.Dia + f * b.Dia;
        e.LongitudTabla = Normalizar360(f * Normalizar360(double(b.Longitud) - a.Longitud) + a.Longitud);
        // A body that was moving away before the turn has reached its farthest point, hence A; one
        // that was approaching has reached its nearest, P.
        e.Etiqueta = R0 >= 0 ? 'A' : 'P';
        double lp = 0, dp = 0;
        e.TPropio = BuscarExtremoDistancia(cuerpo, e.Etiqueta, e.TTabla, lp, dp);
        // The program's longitude of an aphelion is stored turned by 180°, as the direction of the
        // perihelion, while LongitudTabla stays that of the event itself. Code that compares the
        // two has to turn the table's value, as AjustarPerihelio does.
        e.LongitudPropia = e.Etiqueta == 'A' ? Normalizar360(lp + 180) : lp;
        e.DistanciaPropia = dp;
        t.Apsides.push_back(e);
        if (p && p->Canvas) {
            if (t.Apsides.size() == 1)
                CabeceraEventos(p, {Fmt("%-7s%-12s%9s %14s %10s %12s %12s", "\xE1psid.", " fecha", "f", "d\xED" "a",
                                        "d-fila", "L tabla", "r tabla"),
                                    "\xE1psides: Peri perihelio, Afe afelio, cada uno en la fecha de su instante; f: "
                                    "fracci\xF3n del paso entre filas; d\xED" "a: el del \xE1pside; d-fila: d\xED" "as "
                                    "desde la fila anterior;",
                                    "L tabla, r tabla (en azul): longitud (\xB0) y distancia (UA) de la tabla en "
                                    "\xE9l"});
            if (e.Etiqueta == 'P') Bajar(p, 0.25);
            const std::string izquierda = std::string(e.Etiqueta == 'P' ? "Peri   " : "Afe    ") +
                                          FechaTabla(e.TTabla) +
                                          Fmt("%9.5f %14.5f %10.5f", f, e.TTabla, e.TTabla - a.Dia);
            Texto(p, 10, izquierda, RGB(0, 0, 0));
            p->Canvas->Font.Color = ColorDeDispositivo(RGB(0, 0, 255));
            p->Canvas->TextOut(p->X + 10 + p->Canvas->TextWidth(izquierda), p->Y + p->Linea,
                               Fmt(" %12.6f %12.9f", e.LongitudTabla, e.DistanciaTabla));
            p->Canvas->Font.Color = ColorDeDispositivo(RGB(0, 0, 0));
            Bajar(p, 1);
        }
    }
}

// ---- Outputs ----------------------------------------------------------------------------------

std::string ListarTablaOrbital(const TCuerpoPropio& cuerpo, TTablaOrbital& t, const std::string& parametros,
                               TPaginaOrbital& p) {
    // Goes first because it also prints the event lines and moves p.Linea down; the rows printed
    // below start from there, and the space left for them is worked out from it.
    CalcularNodosYPerihelios(cuerpo, t, &p);
    const int n = int(t.Filas.size());
    // The column names ("tabla" takes the ascendant, "a", as its reference point). The rows shown: every
    // m-th, m large enough for them to fit under the column names and above the
    // closing line (and for at most 70 of them).
    int m = std::max(1, n / 70);
    if (p.Canvas) {
        Texto(&p, 10, Fmt("%-11s%8s %8s %8s %7s %8s %7s %7s %7s %9s %9s", "fecha", "día"_cp, "L tabla", "L propia",
                          "dL", "L-asc", "B tabla", "B prop.", "dB", "r tabla", "r propia"),
              RGB(0, 0, 128));
        Bajar(&p, 1);
        // Lines left down to the foot, less two for the closing notes. With 700 rows the starting
        // m is 10; if 30 lines fit, it rises to 729 / 30 = 24.
        const int caben = p.Alto > 0 ? (p.Alto - p.Linea) / AltoM(&p) - 2 : n;
        if (caben > 0) m = std::max(m, (n + caben - 1) / caben);
    }
    // The extremes start at the opposite ends of their ranges, so the first row replaces them.
    double dLmin = 180, dLmax = -180, dBmin = 90, dBmax = -90;
    std::string listado;
    int mostradas = 0;
    for (int i = 1; i <= n; ++i) {
        const TFilaOrbital& f = t.Filas[i - 1];
        // Here dL is the program's value minus the table's. DibujarDiscrepancias uses the opposite
        // sign, table minus program, and labels its axis and key that way.
        const double dL = Entre180(double(f.LongitudPropia) - f.Longitud);
        const double dB = double(f.LatitudPropia) - f.Latitud;
        dLmin = std::min(dLmin, dL);
        dLmax = std::max(dLmax, dL);
        dBmin = std::min(dBmin, dB);
        dBmax = std::max(dBmax, dB);
        // The date without the table's leading blank, so that its 11 characters keep the day's two digits.
        const std::string linea =
            CortarTexto(Recortar(f.Fecha), 11) + Fmt("%8.1f", f.Dia) +
            Fmt(">%8.2f %8.2f %7.2f %8.2f", f.Longitud, f.LongitudPropia, dL,
                Normalizar360(double(f.LongitudPropia) - f.LongitudReferencia)) +
            Fmt(">%7.2f %7.2f %7.3f", f.Latitud, f.LatitudPropia, dB) +
            Fmt(">%9.5f %9.5f", f.Distancia, f.DistanciaPropia / KmPorUA);
        // The returned listing takes all the rows, while the page takes one in m.
        listado += linea + "\r\n";
        if ((i - 1) % m == 0 && i / m < 71 && p.Canvas) {
            Texto(&p, 10, linea, RGB(0, 0, 0));
            Bajar(&p, 1);
            ++mostradas;
        }
    }
    if (p.Canvas && n > 0) {
        // What the columns hold, and which rows the page shows of how many.
        const std::string archivo = p.Listado.empty() ? std::string("el listado") : p.Listado;
        Texto(&p, 10,
              "L, B: longitud y latitud (°), r: distancia (UA); propia: efemérides del programa; dL, dB: propia - tabla; "
              "L-asc: propia - ascendente"_cp,
              RGB(0, 0, 128));
        Bajar(&p, 1);
        Texto(&p, 10,
              (mostradas < n ? Fmt("%d de las %d filas (una de cada %d); todas en ", mostradas, n, m)
                             : Fmt("las %d filas; también en "_cp, n)) +
                  archivo,
              RGB(0, 0, 128));
    }
    if (p.Canvas) {
        Lienzo& l = *p.Canvas;
        const int alto = AltoM(&p);
        l.Font.Color = ColorDeDispositivo(RGB(0, 0, 0));
        const std::string cabecera = parametros + "  " + "Observaciones " + Fmt("%4d", n);
        // This heading goes at the top of the page, in the space EjecutarTablaOrbital keeps free
        // by starting p.Linea three lines and 10 pixels down.
        l.TextOut(p.X + 10, p.Y + alto / 3 + 10, cabecera);
        const int debajo = p.Y + alto / 3 + 10 + l.TextHeight(cabecera);  // the next line starts under it
        l.Font.FijarSize(int(std::max<std::int64_t>(1, EscalarAPixeles(12))));
        l.TextOut(p.X + 10, debajo, "dL y dB (°), mín. y máx.: "_cp + Fmt("%9.5f %9.5f %9.5f %9.5f", dLmin, dLmax, dBmin, dBmax));
    }
    return listado;
}

int AjustarNodos(const TCuerpoPropio& cuerpo, TTablaOrbital& t, const std::string& parametros, TSerie& serie,
                 TPaginaOrbital& p) {
    CalcularNodosYPerihelios(cuerpo, t, nullptr);
    LimpiarSerie(serie);
    const int k = int(t.Nodos.size());
    for (int i = 0; i < k; ++i) {
        const TEventoOrbital& e = t.Nodos[i];
        // Points 1 to k are the table's nodes and k + 1 to 2k the program's, in the same order, so
        // a pair lies k places apart. When the search found no node, the program's point takes the
        // table's date.
        Punto(serie, i + 1, e.TTabla, e.LongitudTabla, 0, true);
        Punto(serie, k + i + 1, e.TPropio.value_or(e.TTabla), e.LongitudPropia, 180, false);
    }
    TCKern kern = KernTabla("Ajuste de los Nodos " + t.RotuloFechas + t.RotuloMovimiento, parametros, int(t.Filas.size()), "n");
    Dibujar(kern, serie, 2 * k, 0, 0, p, {"fecha (número de día)"_cp, "longitud del nodo (grados)"});
    return 2 * k;
}

int AjustarPerihelio(const TCuerpoPropio& cuerpo, TTablaOrbital& t, const std::string& parametros, TSerie& serie,
                     TPaginaOrbital& p) {
    CalcularNodosYPerihelios(cuerpo, t, nullptr);
    LimpiarSerie(serie);
    const int k = int(t.Apsides.size());
    for (int i = 0; i < k; ++i) {
        const TEventoOrbital& e = t.Apsides[i];
        // Turns the table's aphelia by 180° to match LongitudPropia, which was stored turned;
        // without it the two sets would lie half a circle apart.
        const double l = e.Etiqueta == 'A' ? Normalizar360(e.LongitudTabla + 180) : e.LongitudTabla;
        Punto(serie, i + 1, e.TTabla, l, 0, true);
        Punto(serie, k + i + 1, e.TPropio.value_or(e.TTabla), e.LongitudPropia, 180, false);
    }
    TCKern kern =
        KernTabla("Ajuste del Perihelio " + t.RotuloFechas + t.RotuloMovimiento, parametros, int(t.Filas.size()), "n");
    Dibujar(kern, serie, 2 * k, 0, 0, p, {"fecha (número de día)"_cp, "longitud del perihelio (grados)"});
    return 2 * k;
}

int DibujarOrbita(const TCuerpoPropio& cuerpo, TTablaOrbital& t, const std::string& parametros, TSerie& serie,
                  TPaginaOrbital& p) {
    CalcularNodosYPerihelios(cuerpo, t, nullptr);
    LimpiarSerie(serie);
    // Four places are kept free at the end of the series for the axis points added below.
    const int n = std::min<int>(int(t.Filas.size()), TSerie::Ultimo - 4);
    double suma = 0;
    for (int i = 0; i < n; ++i) suma += t.Filas[i].Distancia;
    // An empty table gives a mean of 0 instead of a division by zero.
    const double media = n > 0 ? suma / n : 0;
    for (int i = 0; i < n; ++i) {
        const TFilaOrbital& f = t.Filas[i];
        const double a = (double(f.Longitud) + 180) * M_PI / 180;
        // The hue tells the four cases of latitude and radial velocity apart, and the key further
        // down names the same four numbers, so both have to change together. A latitude or
        // velocity of exactly 0 goes with the negative ones.
        const double tono = f.Latitud > 0 ? (f.VelDistancia > 0 ? 300 : 30) : (f.VelDistancia > 0 ? 210 : 90);
        Punto(serie, i + 1, std::cos(a) * f.Distancia, std::sin(a) * f.Distancia, tono);
    }
    // Markers: the node longitudes, then the apsis longitudes, as y values.
    int marcas = 0;
    auto marca = [&](double y, double tono) {
        // Markers fill the indices from -1 down to -64 and further ones are dropped; nodes are
        // placed first, so the apsides get what is left. The first marker also carries the mean
        // distance in its X.
        if (marcas >= 64) return;
        ++marcas;
        Punto(serie, -marcas, marcas == 1 ? media : 0, y, tono);
    };
    for (std::size_t i = 0; i < t.Nodos.size(); ++i) marca(t.Nodos[i].LongitudTabla, 240 + double(i) + 1);
    for (std::size_t i = 0; i < t.Apsides.size(); ++i) marca(t.Apsides[i].LongitudTabla, 30 + double(i) + 1);
    const double ejes[4][2] = {{media, 0}, {0, media}, {-media, 0}, {0, -media}};
    for (int j = 0; j < 4; ++j) Punto(serie, n + j + 1, ejes[j][0], ejes[j][1], 60);
    // "d=" counts the table's rows read, not the four axis points added to the series.
    TCKern kern = KernTabla("Órbita "_cp + t.RotuloFechas + t.RotuloMovimiento, parametros, int(t.Filas.size()), "nxo");
    // The key: the four hues of the rows, what the radii, circles and yellow dots are.
    const std::vector<TLineaClave> clave = AjustarClave(p, {
        {{"color de cada fila (L, B, r de la tabla):"}, {"B > 0 y r crece,", 300}, {"B > 0 y r decrece,", 30},
         {"B < 0 y r crece,", 210}, {"B < 0 y r decrece", 90}},
        {{"radios:"}, {"nodos,", 240}, {"perihelio y afelio;", 30},
         {Fmt("círculos negros: distancia media %.3f UA y su 1/1.85; puntos amarillos: la media en los ejes"_cp,
              media)}},
        {{LeyendaTitulos()}}});
    // The plot is square (equal scales): its box is no taller than the square and its titles need, and the
    // key follows right under it.
    TPaginaOrbital plot = p;
    plot.Alto = std::max(1, p.Alto - AltoClave(p, clave.size()));
    if (p.Canvas) {
        const TFuente f = p.Canvas->Font;
        p.Canvas->Font.Nombre = "Arial";
        p.Canvas->Font.FijarSize(static_cast<int>(EscalarAPixeles(10 * FactorSeries)));
        // The page's width plus six lines of text is enough for a square plot with its titles. The
        // font is set just to measure that line height and is put back at once.
        plot.Alto = std::min(plot.Alto, p.Ancho + 6 * p.Canvas->TextHeight("M"));
        p.Canvas->Font = f;
    }
    Dibujar(kern, serie, n + 4, marcas > 0 ? 1 : 0, marcas, plot,
            {"r cos(L + 180°) (UA)"_cp, "r sen(L + 180°) (UA), L longitud y r distancia de la tabla"_cp});
    // Starts at the plot's final height, so the key moves up with it when the box was made
    // shorter.
    DibujarClave(p, clave, plot.Y + plot.Alto);
    return n + 4;
}

int DibujarDiscrepancias(TEfemerides& carta, const std::string& palabraPedida, const std::string& texto,
                         TTablaOrbital& t, const std::string& parametros, TSerie& serie, TPaginaOrbital& p) {
    // A word without a slash is read as if "#/" stood before it. What follows the slash is read
    // letter by letter: a first point, an operation and a second point. The prefix decides what
    // runs along x: "#" gives the difference dL, anything else the table's longitude.
    const std::string palabra =
        palabraPedida.find('/') == std::string::npos ? "#/" + palabraPedida : palabraPedida;
    const auto barra = palabra.find('/');
    const std::string prefijo = palabra.substr(0, barra), tras = palabra.substr(barra + 1);
    auto letra = [&](std::size_t i) { return i < tras.size() ? tras[i] : ' '; };
    const char a = letra(0), c = letra(1), b = letra(2);
    const bool contraDiferencia = prefijo == "#";
    LimpiarSerie(serie);
    const int n = std::min<int>(int(t.Filas.size()), TSerie::Ultimo);
    // With a single date the span would be 0; the 1 keeps the hue formula below from dividing by
    // zero.
    const double rango = t.Ultimo > t.Primero ? t.Ultimo - t.Primero : 1;
    for (int i = 0; i < n; ++i) {
        const TFilaOrbital& f = t.Filas[i];
        const double dL = Entre180(double(f.Longitud) - f.LongitudPropia);
        const double x = contraDiferencia ? dL : f.Longitud;
        double y = f.LongitudReferencia;
        // The second letter picks what goes up the y axis: "-" the program's longitude minus the
        // reference, ">" the distance between two points in AU, "T" the day number. With anything
        // else it is the reference longitude itself.
        if (c == '-') {
            y = Entre180(double(f.LongitudPropia) - f.LongitudReferencia);
        } else if (c == '>') {
            // The two points are not among the row's stored positions, so the ephemeris is set to
            // the row's day before their coordinates are asked for.
            carta.FijarFecha(f.Dia);
            double xa, ya, za, xb, yb, zb;
            carta.CartesianasDePunto(std::string(1, a), KmPorUA, xa, ya, za);
            carta.CartesianasDePunto(std::string(1, b), KmPorUA, xb, yb, zb);
            y = std::sqrt((xa - xb) * (xa - xb) + (ya - yb) * (ya - yb) + (za - zb) * (za - zb));
        } else if (c == 'T') {
            y = f.Dia;
        }
        // Dates spread over hues 0 to 180, so a row midway in time gets 90. In the other mode the
        // hue follows the difference: a dL of 0.5° gives 110.
        double tono = contraDiferencia ? (f.Dia - t.Primero) * 180 / rango : dL * 100 + 60;
        if (c == 'T') tono = f.Longitud;
        Punto(serie, i + 1, x, y, tono);
    }
    int lineasX = 0, lineasY = 0;
    static const struct {
        const char* Clave;
        double A, B;
    } referencias[] = {{"C", 80.7, 149.7}, {"P", 172.8, 127.7}, {"J", 170.7, 54.9}, {"V", 103.6, 215.9}};
    for (const auto& r : referencias)
        if (tras == r.Clave) {
            Punto(serie, -1, r.A, 0, 180);
            Punto(serie, -2, r.B, 0, 0);
            lineasX = 2;
        }
    if (prefijo.find('#') == std::string::npos) {
        // The same two points also carry the horizontal lines. Y is set by itself so that an X
        // stored just above is kept.
        serie[-1].Y = 172.8f;
        serie[-2].Y = 127.5f;
        serie[-1].CodigoAngulo = CodificarAngulo(180);
        serie[-2].CodigoAngulo = CodificarAngulo(0);
        lineasY = 2;
    }
    TCKern kern = KernTabla(CortarTexto("Discrepancias de " + texto + std::string(" en función de "_cp) + palabraPedida + " " +
                                            t.RotuloFechas + t.RotuloMovimiento,
                                        80),
                            parametros, int(t.Filas.size()), "n");
    // The axes name what the word asked for; the key says what the hues and the reference lines are.
    const std::string cuerpo = texto.empty() ? std::string("?") : NombrePunto(texto[0]);
    const char referencia = palabra.empty() ? 'a' : palabra.back();
    // The reference body is the word's last letter: the axis that shows it
    // says so, and whether its longitude is heliocentric or geocentric.
    const std::string centro = OpcionesCarta.Helio ? " heliocéntrica"_cp : " geocéntrica"_cp;
    const std::string porLetra =
        ", por la \"" + std::string(1, referencia) + "\" final de \"" + palabraPedida + "\"";
    TTitulosEjesSerie ejes;
    ejes.X = contraDiferencia ? "dL de " + cuerpo + ": longitud de la tabla - propia (°)"_cp
                              : "longitud de " + cuerpo + " en la tabla (°)"_cp;
    if (c == '-')
        ejes.Y = "longitud propia de " + cuerpo + " - longitud"_cp + centro + " de " + NombrePunto(referencia) +
                 " (°)"_cp + porLetra;
    else if (c == '>')
        ejes.Y = "distancia de " + NombrePunto(a) + " a " + NombrePunto(b) + " (UA)";
    else if (c == 'T')
        ejes.Y = "fecha (número de día)"_cp;
    else
        ejes.Y = "longitud"_cp + centro + " de " + NombrePunto(referencia) + " (°)"_cp + porLetra;
    // The range of x decides which vertical lines the key names, and that of dL the ends of the
    // colour bar. With no rows the limits stay inverted and no vertical line is named.
    double xMenor = 1e300, xMayor = -1e300, dLMenor = 1e300, dLMayor = -1e300;
    for (int i = 0; i < n; ++i) {
        const TFilaOrbital& f = t.Filas[i];
        const double dL = Entre180(double(f.Longitud) - f.LongitudPropia);
        dLMenor = std::min(dLMenor, dL), dLMayor = std::max(dLMayor, dL);
        const double x = contraDiferencia ? dL : f.Longitud;
        xMenor = std::min(xMenor, x), xMayor = std::max(xMayor, x);
    }
    TLineaClave colores;
    if (c == 'T') {
        colores.push_back({"color: longitud de la tabla", 0, "0°"_cp, "360°"_cp, 360});
    } else if (contraDiferencia) {
        colores.push_back({"color: fecha de la fila", 0, std::to_string(AnoMasCercano(t.Primero)),
                           std::to_string(AnoMasCercano(t.Ultimo)), 180});
    } else if (n > 0) {
        colores.push_back({"color: dL (tono 60 + 100 x dL)", dLMenor * 100 + 60, Fmt("%.3g°"_cp, dLMenor),
                           Fmt("%.3g°"_cp, dLMayor), dLMayor * 100 + 60});
    }
    // The hues 180 and 0 repeat those given to points -1 and -2, so a key entry has the colour of
    // its line.
    for (int k = 1; k <= lineasX; ++k)
        if (serie[-k].X >= xMenor && serie[-k].X <= xMayor)
            colores.push_back({Fmt("línea en x = %.1f"_cp, serie[-k].X), k == 1 ? 180.0 : 0.0});
    for (int k = 1; k <= lineasY; ++k) colores.push_back({Fmt("línea en y = %.1f"_cp, serie[-k].Y), k == 1 ? 180.0 : 0.0});
    // What the word asked for, in words.
    std::string abajo = contraDiferencia ? "dL (tabla - propia)" : "la longitud de la tabla";
    const std::string deLaFila = ", en la fecha de cada fila; la \"" + std::string(1, referencia) +
                                 "\" final de la palabra elige " + NombrePunto(referencia);
    std::string arriba = c == '-'   ? "la longitud propia menos la"_cp + centro + " de " + NombrePunto(referencia) + deLaFila
                         : c == '>' ? "la distancia de " + NombrePunto(a) + " a " + NombrePunto(b)
                         : c == 'T' ? std::string("la fecha")
                                    : "la longitud"_cp + centro + " de " + NombrePunto(referencia) + deLaFila;
    const std::string palabraEnClaro =
        "\"" + palabraPedida + "\": " + cuerpo + ", a lo ancho " + abajo + " y a lo alto " + arriba;
    const std::vector<TLineaClave> clave = AjustarClave(p, {colores, {{palabraEnClaro}}, {{LeyendaTitulos()}}});
    TPaginaOrbital plot = p;
    // The key's height is taken off the page first and the plot gets the rest, at least one pixel.
    plot.Alto = std::max(1, p.Alto - AltoClave(p, clave.size()));
    Dibujar(kern, serie, n, lineasX, lineasY, plot, ejes);
    DibujarClave(p, clave, plot.Y + plot.Alto);
    return n;
}

std::string TextoKNT(const TTablaOrbital& t) {
    std::string r;
    const std::string blancos(8, ' ');
    for (std::size_t i = 0; i < t.Nodos.size(); ++i) {
        const TEventoOrbital& e = t.Nodos[i];
        int paso = 2, tono = 165;
        if (i >= 2) {
            // Compared with the event two places back, because ascending and descending nodes
            // alternate and that one is of the same kind. A change of 0.05° gives round(4.95) + 1
            // = 6. The first two events have nothing to compare with and keep the starting values.
            const double cambio = e.LongitudTabla - t.Nodos[i - 2].LongitudTabla;
            tono = cambio > 0 ? 120 : 210;
            paso = int(std::lround(std::fabs(cambio) * 99)) + 1;
        }
        const bool n = e.Etiqueta == 'N';
        // The blanks go before the longitude for N and after it for the other kind, which puts the
        // two kinds in separate columns while the rest of the line keeps its place.
        r += std::string(1, e.Etiqueta) + Fmt("%12.3f", e.TTabla) + (n ? blancos : "") + Fmt("%8.3f", e.LongitudTabla) +
             (n ? "" : blancos) + " " + (n ? "DD:" : "Bb:") + std::to_string(paso) + Fmt("%4d", tono) +
             (e.TPropio ? "" : " no hallado") + "\r\n";
    }
    for (std::size_t i = 0; i < t.Apsides.size(); ++i) {
        const TEventoOrbital& e = t.Apsides[i];
        // Aphelia are turned by 180° so that the steps between events and the printed value all
        // refer to the direction of the perihelion.
        auto longitud = [&](std::size_t j) {
            const TEventoOrbital& x = t.Apsides[j];
            return x.Etiqueta == 'A' ? Normalizar360(x.LongitudTabla + 180) : x.LongitudTabla;
        };
        int paso = 2, tono = 345;
        if (i >= 2) {
            const double cambio = longitud(i) - longitud(i - 2);
            tono = cambio > 0 ? 30 : 304;
            paso = int(std::lround(std::fabs(cambio) * 6)) + 1;
        }
        // The neighbouring apsis: the next one, for the last event the one before, and the event
        // itself when it is alone. A perihelion and an aphelion distance added together give the
        // long axis of the orbit, as 1.38 + 1.67 = 3.05 AU.
        const std::size_t otro = i + 1 < t.Apsides.size() ? i + 1 : (i > 0 ? i - 1 : i);
        const bool pe = e.Etiqueta == 'P';
        r += std::string(1, e.Etiqueta) + Fmt("%12.3f", e.TTabla) + (pe ? blancos : "") + Fmt("%8.3f", longitud(i)) +
             (pe ? "" : blancos) + " " + (pe ? "DD:" : "Bb:") + std::to_string(paso) + Fmt("%4d", tono) + " " +
             Fmt("%8.5f%12.8f", e.DistanciaTabla, e.DistanciaTabla + t.Apsides[otro].DistanciaTabla) +
             (e.TPropio ? "" : " no hallado") + "\r\n";
    }
    return r;
}

// ---- Runs -------------------------------------------------------------------------------------

void LeerTablaAbInitio(const std::string& parametros, TTablaOrbital& t) {
    int k = 1;
    std::string nombre;
    PartirParametrosTabla(parametros, k, nombre);
    nombre = NombreSeguro(nombre);
    // Emptied before the file is looked for, so a missing name or file leaves an empty table and
    // not the rows of an earlier one.
    t = TTablaOrbital{};
    if (nombre.empty() || !st::ExisteEnTrabajo(nombre)) return;
    LeerTablaVectores(st::LeerTrabajo(nombre), k, t, MaxFilasAbInitio, false, nombre);
}

void EjecutarTablaOrbital(TEfemerides& carta, const std::string& palabra, const std::string& cuerpo,
                          const std::string& parametros, TPaginaOrbital& p) {
    int k = 1;
    std::string nombre;
    PartirParametrosTabla(parametros, k, nombre);
    // The table is read from, and the listing and KNT file written to, the working folder.
    nombre = NombreSeguro(nombre);
    if (nombre.empty()) return;
    // Without a folder the table is taken from the working folder; the outputs go to the working
    // folder in either case.
    const fs::path ruta = p.Carpeta.empty() ? st::RutaTrabajo(nombre) : BuscarArchivo(RutaDe1252(p.Carpeta), nombre);
    std::string texto;
    std::error_code ec;
    // A table that is missing or cannot be read ends the run here, before any earlier output is
    // touched.
    if (!fs::is_regular_file(ruta, ec) || !LeerArchivo(ruta, texto)) return;
    // The listing keeps its ".zil" when the name is cut to 12 characters.
    const std::string listado = CortarTexto(nombre.substr(0, nombre.find('.')), 8) + ".zil";
    const std::string knt = NombreSeguro(CambiarExtension(nombre, "KNT"));
    const bool salida = palabra == "tabla" || palabra == "nodos" || palabra == "perih" || palabra == "orbita";
    // A table named like its own listing or KNT file would be emptied or
    // replaced by its own run.
    ExigirSalidaDistinta(ruta, st::RutaTrabajo(listado));
    if (salida) ExigirSalidaDistinta(ruta, st::RutaTrabajo(knt));
    // A table refused for its numbers leaves the listing as it was.
    auto t = std::make_unique<TTablaOrbital>();
    LeerTablaVectores(texto, k, *t, MaxFilasTablaOrbital, true, nombre);
    // Only "tabla" lists rows; the listing an earlier run left no longer
    // says what this one found, and no empty one is made in its place.
    {
        std::error_code borrado;
        // The form with an error code does not throw, so a listing that is not there does not stop
        // the run.
        fs::remove(st::RutaTrabajo(listado), borrado);
    }
    auto serie = std::make_unique<TSerie>();
    LimpiarSerie(*serie);
    if (p.Canvas) {
        p.Canvas->Font.Nombre = "Courier New";
        p.Canvas->Font.FijarSize(int(std::max<std::int64_t>(1, EscalarAPixeles(10))));
        p.Canvas->Font.Color = ColorDeDispositivo(RGB(0, 0, 0));
    }
    // Leaves three lines and 10 pixels free for the heading that ListarTablaOrbital writes at the
    // top once its rows are done.
    p.Linea = 3 * AltoM(&p) + 10;
    p.Listado = listado;
    // Has to run before the outputs: the listing and the discrepancy plot read the program's
    // positions and the reference longitude from the rows.
    CalcularPosicionesTabla(carta, cuerpo, palabra, *t);
    const TCuerpoPropio propio = CuerpoDeEfemerides(carta, cuerpo);
    if (palabra == "tabla")
        st::GuardarTrabajo(listado, ListarTablaOrbital(propio, *t, parametros, p));
    else if (palabra == "nodos")
        AjustarNodos(propio, *t, parametros, *serie, p);
    else if (palabra == "perih")
        AjustarPerihelio(propio, *t, parametros, *serie, p);
    else if (palabra == "orbita")
        DibujarOrbita(propio, *t, parametros, *serie, p);
    else
        DibujarDiscrepancias(carta, palabra, cuerpo, *t, parametros, *serie, p);
    // Written last because the events come from the output function just run. DibujarDiscrepancias
    // does not look for events, which is why its words are left out of salida and write no KNT
    // file.
    if (salida) st::GuardarTrabajo(knt, TextoKNT(*t));
}

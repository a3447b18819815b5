/*
 * Plots catalogue stars by two chosen properties, with covariance ellipses, and draws a count
 * table by nature pair and spectral class. DibujarEstadisticaEstrellas drives it: the option text
 * fixes the axis letters, the catalogue is read and filtered, the axes are widened to the stars
 * found, and the resulting TMarco converts values to pixels for everything drawn afterwards. The
 * ellipses take their data from robson.obs, so that listing must be closed before it is read back.
 * Drawing routines share the canvas font, pen and brush, so each sets what it needs again before
 * writing.
 */
#include "sky/estadisticaestrellas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <stdexcept>

#include "astronomy/catalogos.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

namespace {

// Positions in these two strings are the indices of TTablaNaturalezas, so their order must not
// change alone. The leading blank takes position 1, which leaves the six nature letters at 2 to 7.
constexpr const char* kLetrasNaturaleza = " lhvmjs";
constexpr const char* kClases = "OBAFGKM";

// The format must consume exactly one double; a result longer than 63 characters is cut.
std::string Formato(const char* f, double x) {
    char b[64];
    std::snprintf(b, sizeof b, f, x);
    return b;
}

// Cuts as well as pads: a text longer than the width loses its tail, which keeps the columns after
// it aligned.
std::string Ajustar(std::string t, std::size_t ancho) {
    t.resize(ancho, ' ');
    return t;
}

// Position counted from 1, with 0 for a character not in the set.
int Posicion(const char* conjunto, char c) {
    // strchr also finds the terminating null, so without this test a null character would count as
    // one place past the last letter.
    if (c == '\0') return 0;
    const char* p = std::strchr(conjunto, c);
    return p ? static_cast<int>(p - conjunto) + 1 : 0;
}

bool En(const char* conjunto, char c) { return Posicion(conjunto, c) != 0; }

fs::path Trabajo(const std::string& nombre) { return BuscarArchivo(CarpetaTrabajo(), nombre); }

// The plot frame and its axes.
struct TMarco {
    // Left edge, width, top edge and height in pixels. Both conversions divide by the axis range,
    // so Maximo must differ from Minimo.
    int X0 = 0, W = 1, Y0 = 0, H = 1;
    TEjeEstadistica Ex, Ey;
    // With an axis from -1 to 6 and W = 700, the value 2.5 lands 3.5 * 700 / 7 = 350 pixels right
    // of X0.
    int Px(double v) const { return X0 + static_cast<int>(Round((v - Ex.Minimo) * W / (Ex.Maximo - Ex.Minimo))); }
    // Pixel rows grow downwards, so the offset is taken from the bottom edge and larger values
    // come out higher.
    int Py(double v) const { return Y0 + H - static_cast<int>(Round((v - Ey.Minimo) * H / (Ey.Maximo - Ey.Minimo))); }
    // The border itself counts as inside, so a point at an axis limit is still drawn.
    bool Dentro(int x, int y) const { return x >= X0 && x <= X0 + W && y >= Y0 && y <= Y0 + H; }
};

void Linea(Lienzo& l, int xa, int ya, int xb, int yb) {
    l.MoveTo(xa, ya);
    l.LineTo(xb, yb);
}

// Half text heights over the frame for the title and the two key lines.
constexpr int kBandaTitulo = 7;

// Sets every property that the rotated titles, glyphs or table text may have changed, except the
// colour, which stays with the caller.
void FuenteEjes(Lienzo& l) {
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(static_cast<int>(EscalarAPixeles(10)));
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
}

// Lays out the frame in the box, draws titles, grid and labels, and returns the frame that later
// drawing must use. Margins are measured in h, half a text height: 9h at the left for the labels
// and the turned title, 7h above, and 8h below.
TMarco EjesEstadistica(TDispositivo& d, const TOpcionesEstadistica& o, const TEjeEstadistica& ex,
                       const TEjeEstadistica& ey, int izquierda, int arriba, int ancho, int alto) {
    Lienzo& l = *d.Lienzo;
    FuenteEjes(l);
    const TColor gris = ColorDeDispositivo(ColorHsb(0, 0, 0.7));
    // The texts a shade darker than the lines, so that they read on white.
    l.Font.Color = ColorDeDispositivo(ColorHsb(0, 0, 0.4));
    l.Pen.Color = gris;
    l.Pen.Ancho = DecimasMmAPixeles(2);
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Fondo = ModoFondo::Transparente;
    const int h = l.TextHeight("M") / 2;

    TMarco m;
    m.Ex = ex;
    m.Ey = ey;
    m.X0 = izquierda + 9 * h;
    m.W = ancho - 9 * h;
    // The title and the key take three lines over the plot.
    m.Y0 = arriba + kBandaTitulo * h;
    m.H = alto - 8 * h - kBandaTitulo * h;
    // "/q" makes the plot twice as wide as high and centres it in the space lost. A 1000 by 800
    // area becomes 1000 by 500, moved down 150; a 1000 by 400 area becomes 800 by 400, moved right
    // 100.
    if (o.Texto.find("/q") != std::string::npos) {
        if (m.W < 2 * m.H) {
            const int antes = m.H;
            m.H = m.W / 2;
            m.Y0 += (antes - m.H) / 2;
        } else {
            const int antes = m.W;
            m.W = 2 * m.H;
            m.X0 += (antes - m.W) / 2;
        }
    }
    if (m.W == 0) m.W = 1;
    if (m.H == 0) m.H = 1;

    l.TextOut(m.X0 + (m.W - l.TextWidth(m.Ex.Titulo)) / 2, m.Y0 + m.H + 5 * h, m.Ex.Titulo);
    CrearLetraGirada(d, 90);
    // Text turned 90 degrees runs upwards from its starting point, so it starts half its width
    // below the middle of the frame.
    l.TextOut(m.X0 - 9 * h, m.Y0 + (l.TextWidth(m.Ey.Titulo) + m.H) / 2, m.Ey.Titulo);
    // The letter must be turned back here, before the tick labels are written.
    CrearLetraGirada(d, 0);

    // Counts both ends of the axis. The 0.01 keeps a quotient that falls just short of a whole
    // number from losing the last mark: -1 to 6 by 1 gives Trunc(7.01) + 1 = 8.
    auto marcas = [](const TEjeEstadistica& e) {
        return static_cast<int>(Trunc((e.Maximo - e.Minimo) / e.Paso + 0.01)) + 1;
    };
    for (int i = 0, n = marcas(m.Ex); i < n; ++i) {
        const double v = m.Ex.Minimo + i * m.Ex.Paso;
        const int x = m.Px(v);
        // Grid lines run the full frame and overshoot it by h at the label side, which makes the
        // ticks.
        Linea(l, x, m.Y0, x, m.Y0 + m.H + h);
        const std::string t = Recortar(Formato("%7.1f", v));
        l.TextOut(x - l.TextWidth(t) / 2, m.Y0 + m.H + 2 * h, t);
    }
    for (int i = 0, n = marcas(m.Ey); i < n; ++i) {
        const double v = m.Ey.Minimo + i * m.Ey.Paso;
        const int y = m.Py(v);
        Linea(l, m.X0 - h, y, m.X0 + m.W, y);
        const std::string t = Recortar(Formato("%7.1f", v));
        l.TextOut(m.X0 - 2 * h - l.TextWidth(t), y - l.TextHeight(t) / 2, t);
    }
    return m;
}

// Traces each ellipse in one-degree steps as centre + f * (u cos g + v sin g), going to 360
// inclusive so that the curve closes.
void DibujarElipsesCovarianza(Lienzo& l, const TMarco& m, const TEjesElipse& e) {
    constexpr double kGrado = std::numbers::pi / 180.0;
    // The factor 0.01 shrinks the ellipse to a speck that marks the mean; the others are one, two
    // and three standard deviations.
    for (double f : {0.01, 1.0, 2.0, 3.0}) {
        int xa = 0, ya = 0;
        bool anterior = false;
        for (int g = 0; g <= 360; ++g) {
            const double c = std::cos(g * kGrado), s = std::sin(g * kGrado);
            const int x = m.Px(e.Cx + f * (e.Ux * c + e.Vx * s));
            const int y = m.Py(e.Cy + f * (e.Uy * c + e.Vy * s));
            const bool dentro = m.Dentro(x, y);
            // A segment is drawn only when both its ends are inside, so a curve that leaves the
            // frame breaks off and resumes where it comes back.
            if (dentro && anterior) Linea(l, xa, ya, x, y);
            xa = x;
            ya = y;
            anterior = dentro;
        }
    }
}

// An axis widened by whole steps, at either end, to take in the values from
// `menor` to `mayor`: no star falls outside the frame.
TEjeEstadistica EjeQueAbarca(TEjeEstadistica e, double menor, double mayor) {
    // With no stars plotted the caller passes infinite limits, and the axis stays as it was. The
    // negated comparison also turns away a step that is not a number.
    if (!(e.Paso > 0) || !std::isfinite(menor) || !std::isfinite(mayor)) return e;
    // Whole steps keep the marks on the same values. For the magnitude axis, -1.46 moves the
    // minimum from -1 to -2, and 8.2 moves the maximum from 6 to 9. The 1e-9 stops rounding from
    // adding a step when the value already lies on one.
    if (menor < e.Minimo) e.Minimo -= std::ceil((e.Minimo - menor) / e.Paso - 1e-9) * e.Paso;
    if (mayor > e.Maximo) e.Maximo += std::ceil((mayor - e.Maximo) / e.Paso - 1e-9) * e.Paso;
    return e;
}

// Over the frame: what is plotted, then what the letters and the colours
// mean (each class letter drawn as a star of that class is).
void TituloYClaveEstadistica(Lienzo& l, const TMarco& m, const std::string& archivo, bool letras, int izquierda,
                             int ancho) {
    FuenteEjes(l);
    l.Fondo = ModoFondo::Transparente;
    const int t = l.TextHeight("M");
    // Mirrors the band EjesEstadistica reserved, with the same font and the same halved height.
    // Measuring from Y0 keeps the title next to the frame when "/q" has moved it down.
    const int y0 = m.Y0 - (kBandaTitulo * (t / 2));
    const TColor texto = ColorDeDispositivo(ColorHsb(0, 0, 0.25));
    l.Font.Color = texto;
    auto cabe = [&](const std::string& s) { return l.TextWidth(s) <= ancho; };
    std::string titulo = "Estrellas de " + archivo + ": " + m.Ex.Titulo + " contra " + m.Ey.Titulo +
                         "; elipses de 1, 2 y 3 desviaciones t\xEDpicas";
    // The short wording is used when the full one is wider than the box; it leaves out the
    // catalogue name.
    if (!cabe(titulo)) titulo = m.Ex.Titulo + " contra " + m.Ey.Titulo + "; elipses de 1, 2 y 3 desv.";
    l.TextOut(izquierda, y0, titulo);
    int y = y0 + t;
    if (letras) {
        std::string clave = "letras: naturaleza planetaria (l Luna, h Mercurio, v Venus, m Marte, j J\xFApiter, "
                            "s Saturno)";
        if (!cabe(clave)) clave = "letras: naturaleza (l Luna h Mercurio v Venus m Marte j J\xFApiter s Saturno)";
        l.TextOut(izquierda, y, clave);
        // The line moves down only when the letter key was written, so the colour key follows the
        // title directly in a plot without letters.
        y += t;
    }
    const std::string rotulo = letras ? "color de la letra: clase espectral " : "color del punto: clase espectral ";
    l.Font.Color = texto;
    l.TextOut(izquierda, y, rotulo);
    int x = izquierda + l.TextWidth(rotulo);
    // The hue runs on within a class: K0 is still drawn on its colour, K5 is not.
    const int w = l.TextWidth("MM");
    for (const char* clase : {"O5", "B5", "A5", "F5", "G5", "K0", "K5", "M5"}) {
        const double tono = LongitudDeClaseEspectral(clase, 359);
        // Yellow hues are hard to read on white, so those classes are written in grey on a filled
        // backing. The star labels use the same limits, and the two must agree for the key to be
        // true.
        const bool amarillo = tono >= 40 && tono <= 80;
        const TColor color = ColorDeDispositivo(ColorHsb(tono, 1, 1));
        if (amarillo) {
            l.Brush.Estilo = EstiloBrocha::Solida;
            l.Brush.Color = ColorDeFondo(color);
            l.FillRect({x, y, x + w, y + t});
        }
        l.Font.Color = amarillo ? ColorDeDispositivo(RGB(128, 128, 128)) : color;
        l.TextOut(x + (w - l.TextWidth(clase)) / 2, y, clase);
        x += w + w / 3;
    }
    l.Font.Color = texto;
}

}  // namespace

// ---- Shared numeric helpers ----------------------------------------------------------

int ContarCamposTexto(const std::string& delimitador, bool colapsar, bool quitarIniciales, std::string linea) {
    if (delimitador.empty()) return -1;
    if (colapsar) {
        const std::string doble = delimitador + delimitador;
        // Removes one delimiter of a pair and searches again from the start, so longer runs also
        // shrink to one: "a;;;b", then "a;;b", then "a;b".
        for (std::size_t p; (p = linea.find(doble)) != std::string::npos;) linea.erase(p, delimitador.size());
    }
    if (quitarIniciales)
        while (linea.compare(0, delimitador.size(), delimitador) == 0) linea.erase(0, delimitador.size());
    int n = 1;
    for (std::size_t p = 0; (p = linea.find(delimitador, p)) != std::string::npos; p += delimitador.size()) ++n;
    return n;
}

int ContarCamposLinea(const std::string& delimitador, bool colapsar, bool quitarIniciales, const std::string& archivo) {
    if (delimitador.empty()) return -1;
    std::string contenido;
    const fs::path ruta = Trabajo(archivo);
    if (!fs::exists(ruta)) return 0;
    // An existing file that cannot be read throws, unlike a missing one, which counts 0.
    if (!LeerArchivo(ruta, contenido)) throw std::runtime_error("No se pudo leer " + archivo);
    const std::vector<std::string> lineas = DividirLineas(contenido);
    const std::string primera = lineas.empty() ? std::string() : lineas[0].substr(0, 255);
    return ContarCamposTexto(delimitador, colapsar, quitarIniciales, primera);
}

// Works in two passes, means first and then deviations from them, so the rows are held in memory.
// An empty text gives one column and no rows, and its means and covariance stay zero.
TTablaNumerica LeerTablaNumericaDeTexto(const std::string& contenido) {
    TTablaNumerica t;
    const std::vector<std::string> lineas = DividirLineas(contenido);
    const std::string primera = lineas.empty() ? std::string() : lineas[0].substr(0, 255);
    // The cap keeps later indexing inside the fixed arrays. A trailing blank on the first line
    // adds a column, which matters to CalcularEjesElipse since it accepts exactly two.
    t.Columnas = std::min(ContarCamposTexto(" ", true, true, primera), MaxColumnasTabla);
    const int k = t.Columnas;
    if (k <= 0) return t;

    std::vector<std::array<double, MaxColumnasTabla>> filas;
    for (const std::string& linea : lineas) {
        // Blank lines are left out of N, so a final newline does not pull the means towards zero.
        if (Recortar(linea).empty()) continue;
        // Starts at zero, so a line that ends early leaves its remaining fields at 0.
        std::array<double, MaxColumnasTabla> fila{};
        std::size_t p = 0;
        for (int j = 0; j < k; ++j) {
            p = linea.find_first_not_of(" \t", p);
            if (p == std::string::npos) break;
            const std::size_t fin = linea.find_first_of(" \t", p);
            const double v = TextoAReal(linea.substr(p, fin == std::string::npos ? std::string::npos : fin - p), 0.0);
            // One infinite or undefined value would spoil every sum of its column, so it is stored
            // as 0.
            fila[j] = std::isfinite(v) ? v : 0.0;
            p = fin;
            if (p == std::string::npos) break;
        }
        filas.push_back(fila);
    }
    t.Filas = static_cast<int>(filas.size());
    std::array<double, MaxColumnasTabla> suma{};
    for (const auto& f : filas)
        for (int j = 0; j < k; ++j) suma[j] += f[j];
    std::array<double, MaxColumnasTabla> media{};
    for (int j = 0; j < k; ++j) {
        // The means stay in double for the covariance pass; only the stored copies are narrowed to
        // float.
        media[j] = t.Filas >= 1 ? suma[j] / t.Filas : 0.0;
        t.Medias[j] = static_cast<float>(media[j]);
    }
    // For the values 1, 2, 3 the squared deviations add up to 2 and the divisor 2 gives a variance
    // of 1. A single row divides by 1, giving 0 instead of 0 / 0.
    const double divisor = t.Filas - 1 <= 0 ? 1.0 : t.Filas - 1.0;
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) {
            double c = 0;
            for (const auto& f : filas) c += (f[i] - media[i]) * (f[j] - media[j]);
            t.Covarianza[i][j] = static_cast<float>(c / divisor);
        }
    return t;
}

TTablaNumerica LeerTablaNumerica(const std::string& archivo) {
    const fs::path ruta = Trabajo(archivo);
    if (!fs::exists(ruta)) return {};
    std::string contenido;
    if (!LeerArchivo(ruta, contenido)) throw std::runtime_error("No se pudo leer " + archivo);
    return LeerTablaNumericaDeTexto(contenido);
}

// Solves the 2 by 2 symmetric eigenproblem in closed form. Variances 4 and 1 without correlation
// give d = 3 and eigenvalues 4 and 1, so u = (2, 0) and v = (0, -1). The sign of an axis has no
// effect on the ellipse drawn.
TEjesElipse CalcularEjesElipse(const TTablaNumerica& t) {
    TEjesElipse e;
    if (t.Columnas != 2) return e;
    e.Cx = t.Medias[0];
    e.Cy = t.Medias[1];
    const double a = t.Covarianza[0][0], b = t.Covarianza[1][1], c = t.Covarianza[0][1];
    const double d = std::sqrt((a - b) * (a - b) + 4 * c * c);
    const double l1 = (a + b + d) / 2, l2 = (a + b - d) / 2;
    // Eigenvectors as (lambda - b, c); with no correlation and the larger
    // spread on y that form vanishes, and (c, lambda - a) holds instead.
    auto eje = [&](double lambda, double& x, double& y, bool primero) {
        x = lambda - b;
        y = c;
        // The tolerance grows with the eigenvalue, so a vector that is only rounding noise counts
        // as vanished at large scales too.
        if (std::hypot(x, y) <= 1e-12 * std::max(1.0, std::fabs(lambda))) {
            x = c;
            y = lambda - a;
        }
        double n = std::hypot(x, y);
        if (n <= 1e-12 * std::max(1.0, std::fabs(lambda))) {
            // A round cloud: any two perpendicular directions.
            x = primero ? 1 : 0;
            y = primero ? 0 : 1;
            n = 1;
        }
        // Rounding can leave the smaller eigenvalue slightly below zero when the points lie on a
        // line; clamping it keeps the square root defined.
        const double r = std::sqrt(std::max(0.0, lambda));
        x *= r / n;
        y *= r / n;
    };
    eje(l1, e.Ux, e.Uy, true);
    eje(l2, e.Vx, e.Vy, false);
    return e;
}

// ---- Options, selection and counts ---------------------------------------------------

TOpcionesEstadistica LeerOpcionesEstadistica(const std::string& nombre) {
    TOpcionesEstadistica o;
    o.Texto = PasarAMinusculas(nombre);
    const std::string letras = DejarLetras(o.Texto, "msdzlbae");
    if (letras.size() >= 2 && letras[0] != letras[1]) {
        o.EjeX = letras[0];
        o.EjeY = letras[1];
    }
    // Dots are the default only for a text without any switch; "/t" alone therefore gives letters
    // without dots. This test has to come before "/q" is appended, since that would add a slash.
    if (o.Texto.find('/') == std::string::npos) o.Texto += "/b";
    // Puts the 0 to 360 coordinate across and the -90 to 90 one upwards: "dz" becomes X = z, Y =
    // d. The next line then gives such a sky map its 2 to 1 shape unless "/w" is present.
    if (En("zae", o.EjeY) && En("bdl", o.EjeX)) std::swap(o.EjeX, o.EjeY);
    if (En("zae", o.EjeX) && En("bdl", o.EjeY) && o.Texto.find("/w") == std::string::npos) o.Texto += "/q";
    return o;
}

// The cases here must match those of ValorDeEje, otherwise a property would be plotted on the
// scale of another. Letters without a case fall to the longitude in both.
TEjeEstadistica EjeDeLetra(char letra) {
    switch (letra) {
    case 'a':
    case 'e': return {0, 360, 30, "Ascensión Recta (2000)"_cp};
    case 'b':
    case 'l': return {-90, 90, 30, "Latitud Eclíptica"_cp};
    case 'd': return {-90, 90, 15, "Declinación (2000)"_cp};
    case 'm': return {-1, 6, 1, "Magnitud"};
    case 's': return {1, 9, 1, "Clase Espectral"};
    default: return {0, 360, 30, "Longitud Eclíptica (2000)"_cp};
    }
}

double ValorDeEje(char letra, const TEstrellaTexto& e) {
    switch (letra) {
    case 'a':
    case 'e': return e.AscensionRecta;
    case 'b':
    case 'l': return e.Latitud;
    case 'd': return e.Declinacion;
    case 'm': return e.Magnitud;
    // The class text becomes a number here, so that it can be plotted and enter the covariance
    // like the other properties.
    case 's': return IndiceClaseEspectral(e.Campo3);
    default: return e.Longitud;
    }
}

std::vector<std::string> ListaSeleccionEstrellas(const std::string& conjunto) {
    std::string texto;
    if (conjunto.find(',') != std::string::npos) {
        texto = conjunto;
    } else {
        // Each letter adds two patterns with a comma before each, and the first comma is then
        // erased: "lh" gives "l*,*l,h*,*h".
        for (char c : conjunto) texto += std::string(",") + c + "*,*" + c;
        if (!texto.empty()) texto.erase(0, 1);
    }
    TCamposTexto campos;
    int n = 0;
    PartirTexto(texto, ",", MaxCamposTexto, campos, n);
    // The clamp keeps the end of the range inside the fixed array whatever count comes back.
    return {campos.begin(), campos.begin() + std::clamp(n, 0, MaxCamposTexto)};
}

// The asterisk is not expanded: the possible spellings of the nature are built and compared as
// plain text. "jm" looks for "jm", "j*" and "*m"; a single "j" looks for "j", "jj", "j*" and "*j".
// Natures of no letters or more than two have no candidates and are left out.
bool EstrellaFueraDeSeleccion(const std::string& letras, const std::vector<std::string>& lista) {
    std::vector<std::string> candidatos;
    if (letras.size() == 1) {
        const char x = letras[0];
        candidatos = {std::string(1, x), std::string(2, x), std::string(1, x) + "*", std::string("*") + x};
    } else if (letras.size() == 2) {
        candidatos = {letras, std::string(1, letras[0]) + "*", std::string("*") + letras[1]};
    }
    for (const std::string& c : candidatos)
        if (std::find(lista.begin(), lista.end(), c) != lista.end()) return false;
    return true;
}

// A nature "jm" of class "K0" increments tabla[6][5][6].
void AnotarEstrellaTabla(TTablaNaturalezas& tabla, const std::string& textoNaturaleza, const std::string& clase) {
    std::string letras =
        EdadDirecciones > 1 ? NaturalezaPlanetariaLetras(textoNaturaleza) : NaturalezaPlanetaria(textoNaturaleza);
    // A single nature gets a blank as its second letter, which puts it in row 1, the one for stars
    // of one nature.
    if (letras.size() == 1) letras += ' ';
    if (letras.size() != 2) return;
    const int i = Posicion(kLetrasNaturaleza, letras[0]), j = Posicion(kLetrasNaturaleza, letras[1]);
    if (i == 0 || j == 0) return;
    int s = clase.empty() ? 0 : Posicion(kClases, clase[0]);
    if (s == 0) s = 8;
    ++tabla[i][j][s];
}

// Order matters: the column totals t[i][8] must exist before the corner t[1][8] is added up from
// them. The first loop also writes that corner, but the last one replaces it. Totals are bytes
// like the counters, so 200 + 60 shows as 4.
void SumarTablaNaturalezas(TTablaNaturalezas& t) {
    for (int j = 1; j <= 8; ++j)
        for (int s = 1; s <= 8; ++s) {
            std::uint8_t suma = 0;
            for (int i = 2; i <= 7; ++i) suma = static_cast<std::uint8_t>(suma + t[i][j][s]);
            t[1][j][s] = suma;
        }
    for (int i = 2; i <= 7; ++i)
        for (int s = 1; s <= 8; ++s) {
            std::uint8_t suma = 0;
            for (int j = 1; j <= 7; ++j) suma = static_cast<std::uint8_t>(suma + t[i][j][s]);
            t[i][8][s] = suma;
        }
    for (int s = 1; s <= 8; ++s) {
        std::uint8_t suma = 0;
        for (int i = 2; i <= 7; ++i) suma = static_cast<std::uint8_t>(suma + t[i][8][s]);
        t[1][8][s] = suma;
    }
}

namespace {

// The table's title and headings, in the white margin round it: over each
// column its first nature's glyph ("total" over the column of all first
// natures), left of each row its second nature's glyph ("sola" for the stars
// of one nature, "total" for the row of all second natures).
void RotularTablaNaturalezas(Lienzo& l, int izquierda, int arriba, int ancho, int alto, int cw, int ch) {
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(static_cast<int>(EscalarAPixeles(8)));
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
    l.Font.Color = ColorDeDispositivo(0);
    l.Fondo = ModoFondo::Transparente;
    const int th = l.TextHeight("M");
    // A quarter of the cell height, held between one and two text heights so that glyphs stay
    // legible in low cells.
    const int alturaGlifo = std::max(th, std::min(2 * th, ch / 4));
    l.TextOut(izquierda, arriba - 2 * alturaGlifo - th,
              "Estrellas por naturaleza planetaria: columna la primera, fila la segunda; "
              "en cada celda, cuántas de cada clase espectral"_cp);
    // Writes one label centred on x: the word for a blank letter, the glyph otherwise. The glyph
    // branch puts the previous font back after use.
    auto rotulo = [&](char letra, const char* palabra, int x, int y) {
        if (letra == ' ') {
            l.Font.Nombre = "Arial";
            l.Font.FijarSize(static_cast<int>(EscalarAPixeles(8)));
            l.Font.Color = ColorDeDispositivo(0);
            l.TextOut(x - l.TextWidth(palabra) / 2, y - th / 2, palabra);
            return;
        }
        const TFuente fuente = l.Font;
        l.Font.Nombre = FuenteSimbolosActual();
        l.Font.FijarHeight(alturaGlifo);
        int sa = 0, sh = 0;
        DibujarGlifos(std::string(1, letra), x, y, -1, ColorDeDispositivo(0), sa, sh, l);
        l.Font = fuente;
    };
    static constexpr const char* columnas = " lhvmjs";
    // Blank at both ends: the first stands for the row of one-nature stars, the last for the
    // totals row.
    static constexpr const char* filas = " lhvmjs ";
    for (int a = 1; a <= 7; ++a)
        rotulo(columnas[a - 1], "total", izquierda + static_cast<int>(Round((a - 1) * ancho / 7.0)) + cw / 2,
               arriba - alturaGlifo / 2 - 2);
    for (int b = 1; b <= 8; ++b) {
        const int y = arriba + static_cast<int>(Round((b - 1) * alto / 8.0)) + ch / 2;
        rotulo(filas[b - 1], b == 1 ? "sola" : "total", izquierda - 30, y);
    }
}

}  // namespace

void DibujarTablaNaturalezas(const TTablaNaturalezas& original, TDispositivo& d, int izquierda, int arriba, int ancho,
                             int alto) {
    if (!d.Lienzo) return;
    Lienzo& l = *d.Lienzo;
    // The totals are added to a copy, and the cell loops below read that copy.
    TTablaNaturalezas t = original;
    SumarTablaNaturalezas(t);

    l.Brush.Color = RGB(255, 255, 255);
    l.Brush.Estilo = EstiloBrocha::Solida;
    // The margin of 60 clears what was drawn under the headings at the left and the top.
    l.FillRect({izquierda - 60, arriba - 60, izquierda + ancho + 60, arriba + alto});

    // Cells take 97% of their pitch and the rest is the gap: a width of 700 gives a pitch of 100
    // and cells of 97.
    const int cw = static_cast<int>(Round(ancho * 0.97 / 7)), ch = static_cast<int>(Round(alto * 0.97 / 8));
    const TColor gris = ColorDeDispositivo(ColorHsb(0, 0, 0.7));
    l.Pen.Color = gris;
    l.Pen.Ancho = DecimasMmAPixeles(2);
    l.Pen.Estilo = EstiloPluma::Solida;
    // A cell's counts are listed one class a line, from the top: the lines
    // share the cell's height among as many as the cell holds (room for four
    // at least), so that a low cell with few classes still reads.
    int lineas = 4;
    // Captures the line count by reference, so it must be called again whenever that count
    // changes. With ch = 160, up to four classes get a height of 38, and eight get 19.
    auto fuenteCuentas = [&] {
        l.Font.Nombre = "Courier New";
        l.Font.FijarHeight(std::max(1, static_cast<int>(Trunc(ch * 0.95 / std::max(4, lineas)))));
        l.Font.Negrita = d.EsImpresora != 0;
        l.Font.Escapamiento = 0;
    };
    fuenteCuentas();
    // Measured while the count font is selected; the headings drawn next change the font.
    const int medioBlanco = l.TextWidth(" ") / 2;
    static constexpr const char* columnas = " lhvmjs";
    static constexpr const char* filas = " lhvmjs ";
    RotularTablaNaturalezas(l, izquierda, arriba, ancho, alto, cw, ch);

    for (int a = 1; a <= 7; ++a)
        for (int b = 1; b <= 8; ++b) {
            const int cx = izquierda + static_cast<int>(Round((a - 1) * ancho / 7.0));
            const int cy = arriba + static_cast<int>(Round((b - 1) * alto / 8.0));
            l.Brush.Color = RGB(255, 255, 255);
            l.Brush.Estilo = EstiloBrocha::Solida;
            l.Pen.Color = gris;
            l.Rectangle(cx, cy, cx + cw, cy + ch);
            // The corner (total, sola) is the one-nature stars' total: written like
            // every other total, so that the totals add up to their rows.
            int suma = 0;
            lineas = 0;
            for (int s = 1; s <= 8; ++s) lineas += t[a][b][s] != 0;
            fuenteCuentas();
            const double paso = ch * 0.95 / std::max(4, lineas);
            int linea = 0;
            l.Fondo = ModoFondo::Transparente;
            for (int s = 1; s <= 8; ++s) {
                const int n = t[a][b][s];
                // Absent classes take no line, since the line number advances only when a count is
                // written.
                if (n == 0) continue;
                suma += n;
                // Index 8 is the blank at the end, so stars of any other class show a count
                // without a letter.
                const char letra = " OBAFGKM "[s];
                const double tono = LongitudDeClaseEspectral(std::string(1, letra) + "5", 359);
                // Yellow hues are darkened to 0.8 to stay readable on the white cell.
                l.Font.Color = ColorDeDispositivo(ColorHsb(tono, 1, tono > 40 && tono < 80 ? 0.8 : 1));
                char texto[16];
                std::snprintf(texto, sizeof texto, "%2d %c", n, letra);
                l.TextOut(cx + static_cast<int>(Round(0.15 * cw)) - medioBlanco,
                          cy + static_cast<int>(Round((linea++ + 0.08) * paso)), texto);
            }
            // An empty cell keeps its frame but gets no nature glyphs.
            if (suma <= 0) continue;
            const char etiquetas[2] = {columnas[a - 1], filas[b - 1]};
            for (int i = 1; i <= 2; ++i) {
                // A blank label means a total or a single nature, which has no glyph. The two
                // positions are fixed, so the second glyph stays low even when the first is
                // skipped.
                if (etiquetas[i - 1] == ' ') continue;
                l.Font.Nombre = FuenteSimbolosActual();
                l.Font.FijarHeight(std::max(1, static_cast<int>(Round(ch / 6.0))));
                l.Font.Negrita = false;
                int sa = 0, sh = 0;
                DibujarGlifos(std::string(1, etiquetas[i - 1]),
                              cx + static_cast<int>(Round(0.69 * cw)) + medioBlanco,
                              cy + static_cast<int>(Round(i * 0.95 * ch / 3)), -1, ColorDeDispositivo(gris), sa, sh,
                              l);
            }
        }
}

// ---- The sheet ----------------------------------------------------------------------

void DibujarEstadisticaEstrellas(const std::string& prefijo, const std::string& archivo, TDispositivo& d,
                                 const TCarta*, int izquierda, int arriba, int ancho, int alto,
                                 const std::string& opciones) {
    if (!d.Lienzo) return;
    const fs::path catalogo = Trabajo(prefijo + archivo);
    std::string contenido;
    // These checks come before the writers are created, so a missing or unreadable catalogue
    // leaves the listings alone.
    if (!fs::exists(catalogo)) return;
    if (!LeerArchivo(catalogo, contenido)) throw std::runtime_error("No se pudo leer " + prefijo + archivo);
    Lienzo& l = *d.Lienzo;
    ConservarDispositivo vigente(d);

    const TOpcionesEstadistica o = LeerOpcionesEstadistica(opciones);
    const bool puntos = o.Texto.find("/b") != std::string::npos;
    const bool letras = o.Texto.find("/t") != std::string::npos;
    const std::vector<std::string> lista = ListaSeleccionEstrellas(DominiosArmonicos);

    EscritorTexto obs(Trabajo("robson.obs"));
    EscritorTexto txb(Trabajo("robson.txb"));
    TTablaNaturalezas tabla{};

    // The stars plotted, first, so that the axes take them all in.
    std::vector<TEstrellaTexto> estrellas;
    // Reversed infinities: the first finite value replaces both limits, and with no stars they
    // stay infinite, which EjeQueAbarca takes as no change.
    double xMenor = HUGE_VAL, xMayor = -HUGE_VAL, yMenor = HUGE_VAL, yMayor = -HUGE_VAL;
    for (const std::string& linea : DividirLineas(contenido)) {
        TEstrellaTexto e;
        if (!LeerLineaEstrella(linea, e)) continue;
        if (EstrellaFueraDeSeleccion(NaturalezaPlanetaria(e.Texto), lista)) continue;
        const double xv = ValorDeEje(o.EjeX, e), yv = ValorDeEje(o.EjeY, e);
        // Values that are not finite are kept out of the limits, so they cannot stretch the axis.
        if (std::isfinite(xv)) xMenor = std::min(xMenor, xv), xMayor = std::max(xMayor, xv);
        if (std::isfinite(yv)) yMenor = std::min(yMenor, yv), yMayor = std::max(yMayor, yv);
        estrellas.push_back(std::move(e));
    }
    const TMarco m = EjesEstadistica(d, o, EjeQueAbarca(EjeDeLetra(o.EjeX), xMenor, xMayor),
                                     EjeQueAbarca(EjeDeLetra(o.EjeY), yMenor, yMayor), izquierda, arriba, ancho, alto);
    // The count table, when it is drawn, covers the plot and its key.
    if (EdadDirecciones < 0) TituloYClaveEstadistica(l, m, prefijo + archivo, letras, izquierda, ancho);
    FuenteEjes(l);
    const int anchoM = l.TextWidth("M");
    const int radio = anchoM / 3;
    // The boxes of the nature labels already written: a label whose white backing would cover one of
    // them moves up or down by whole lines until it is clear.
    std::vector<TRect> rotulos;
    // Strict comparisons let boxes touch, so a label moved by exactly one line clears a neighbour
    // at the same height.
    auto seCruzan = [](const TRect& a, const TRect& b) {
        return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
    };

    for (const TEstrellaTexto& e : estrellas) {
        const double xv = ValorDeEje(o.EjeX, e), yv = ValorDeEje(o.EjeY, e);
        const int px = m.Px(xv), py = m.Py(yv);
        const double tono = LongitudDeClaseEspectral(e.Campo3, 359);
        const std::string naturaleza = NaturalezaPlanetaria(e.Texto);

        txb.EscribirLinea(Ajustar(ColumnasEstrella(e), 39) + ";" + Formato("%7.2f", e.Latitud) + ";" +
                          Formato("%7.2f", e.Longitud) + ";" + Formato("%6.2f", e.Magnitud) + ";" + e.Campo3);
        AnotarEstrellaTabla(tabla, e.Texto, e.Campo3);
        // Two columns of width 9, which even at 360.000 leave a blank between them for the reader
        // to split at. The ellipses therefore rest on values rounded to three decimals.
        obs.EscribirLinea(Formato("%9.3f", xv) + Formato("%9.3f", yv));

        const int n = static_cast<int>(naturaleza.size());
        const bool amarillo = tono >= 40 && tono <= 80;
        // Spreads the letters around the star one M apart: two letters start half an M to each
        // side of px, a single one starts at px.
        auto xLetra = [&](int k) { return px + static_cast<int>(Round((k - (n + 1) / 2.0) * anchoM)); };
        int dy = 0;
        if (letras && n > 0) {
            FuenteEjes(l);
            const int h = l.TextHeight("M");
            TRect caja{xLetra(1), py, xLetra(n) + l.TextWidth(std::string(1, naturaleza[n - 1])), py + h};
            auto libre = [&](int d) {
                const TRect c{caja.Left, caja.Top + d, caja.Right, caja.Bottom + d};
                return std::none_of(rotulos.begin(), rotulos.end(), [&](const TRect& r) { return seCruzan(c, r); });
            };
            // Tries +h, -h, +2h, -2h and so on to -4h. If none of the eight is free the label
            // stays at -4h. The dot is not moved, only the letters.
            for (int paso = 1; !libre(dy) && paso <= 8; ++paso) dy = (paso % 2 ? 1 : -1) * ((paso + 1) / 2) * h;
            // The final place is recorded, since later labels must avoid where this one ended up.
            rotulos.push_back({caja.Left, caja.Top + dy, caja.Right, caja.Bottom + dy});
        }
        for (int k = 1; k <= n; ++k) {
            if (puntos) {
                // Yellow hues get a stronger tint and a darker shade, so that the dot stands out
                // on white.
                const double v = amarillo ? 0.8 : 1.0, s = amarillo ? 0.6 : 0.2;
                DibujarElipseLlena(l, px, py, radio, radio, ColorHsb(tono, s, 1), ColorHsb(tono, 1, v),
                                   DecimasMmAPixeles(2));
            }
            if (letras) {
                FuenteEjes(l);
                const TColor color = ColorDeDispositivo(ColorHsb(tono, 1, 1));
                // The opaque backing hides the grid behind a letter; it would also hide other
                // labels, hence the search for a free place above.
                l.Fondo = ModoFondo::Opaco;
                l.Brush.Estilo = EstiloBrocha::Solida;
                l.Brush.Color = amarillo ? ColorDeFondo(color) : RGB(255, 255, 255);
                l.Font.Color = amarillo ? ColorDeDispositivo(RGB(128, 128, 128)) : color;
                l.TextOut(xLetra(k), py + dy, std::string(1, naturaleza[k - 1]));
            }
        }
    }
    // Closing must come before the ellipses, which read this file again; a failed write stops the
    // sheet here.
    if (!obs.Cerrar()) throw std::runtime_error("No se pudo escribir robson.obs");

    l.Pen.Color = ColorDeDispositivo(ColorHsb(0, 0, 0.7));
    l.Pen.Ancho = DecimasMmAPixeles(2);
    l.Pen.Estilo = EstiloPluma::Solida;
    DibujarElipsesCovarianza(l, m, CalcularEjesElipse(LeerTablaNumerica("robson.obs")));

    if (!txb.Cerrar()) throw std::runtime_error("No se pudo escribir robson.txb");
    // Drawn last because it paints over the plot.
    if (EdadDirecciones >= 0) DibujarTablaNaturalezas(tabla, d, izquierda, arriba, ancho, alto);
}

// The station page: titles, curve, dial, sections and the map surfaces.
#include "geomagnetic/paginaestacion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "astronomy/esfera.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/parametros.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "geomagnetic/dialfourier.h"
#include "geomagnetic/medianasestacion.h"
#include "platform/archivos.h"
#include "platform/lienzo.h"
#include "platform/texto1252.h"
#include "signal/graficoserie.h"

namespace {

constexpr double kGrados = 180.0 / std::numbers::pi;

std::string Fijo(const char* formato, double x) {
    char t[64];
    std::snprintf(t, sizeof t, formato, x);
    return Recortar(t);
}

// Returns null for a component outside 1 to 7 and for one whose slot is empty, so callers test the
// result before use. Passing that test also shows that componente - 1 is a usable index.
TAcumuladoComponente* Acumulado(TAnalisisEstacion& r, int c) {
    return c >= 1 && c <= 7 ? r.Acumulados[std::size_t(c)].get() : nullptr;
}

// Triangle records of a surface file.
class Superficie {
public:
    // The file opens with its fixed first line, ahead of any triangle.
    explicit Superficie(const std::string& archivo)
        : nombre_(archivo), salida_(CarpetaTrabajo() / RutaDe1252(archivo)) {
        salida_.EscribirLinea("999999");
    }
    // A record has six lines: the name, which may be empty, the colour twice, and the three
    // corners. The fourth colour number is written as 0 whatever c[3] holds.
    void Triangulo(const std::string& nombre, const std::array<std::uint8_t, 4>& c, const TVector3& a,
                   const TVector3& b, const TVector3& d) {
        salida_.EscribirLinea(nombre);
        const std::string color = CampoEntero(c[0], 4) + CampoEntero(c[1], 4) + CampoEntero(c[2], 4) + CampoEntero(0, 4);
        salida_.EscribirLinea(color);
        salida_.EscribirLinea(color);
        for (const TVector3* v : {&a, &b, &d})
            salida_.EscribirLinea(FormatearReal("12.4", v->x) + " " + FormatearReal("12.4", v->y) + " " +
                                  FormatearReal("12.4", v->z));
    }
    // Write errors are reported here, by an exception, so whoever fills a surface must call this
    // at the end.
    void Cerrar() {
        if (!salida_.Cerrar()) throw std::runtime_error("Error de escritura en el archivo " + nombre_);
    }

private:
    std::string nombre_;
    EscritorTexto salida_;
};

std::array<std::uint8_t, 4> Cuaterna(double tono, double saturacion, double brillo) {
    std::array<std::uint8_t, 4> c{};
    HsbACuaternaRgb(c, tono, saturacion, brillo);
    return c;
}

// Rows where the declination of the ecliptic point at the row's longitude
// passes the station latitude (hue 300) or its opposite (210): a raised
// band of quads over every second column.
template <class Celda>
void MarcarLatitudesPerfectas(Superficie& s, Celda& G, int filas, int columnas, double sr, double sc, double alza,
                              double latitud, double oblicuidad) {
    // Set before the conversions below, and it keeps this value after the function returns.
    OblicuidadVigente = oblicuidad;
    // One value more than there are rows, because a crossing is found by comparing the two edges
    // of a row.
    std::vector<double> delta(std::size_t(filas) + 1);
    for (int i = 0; i <= filas; ++i) {
        double alfa = 0;
        EclipticasAEcuatoriales(alfa, delta[std::size_t(i)], double(i) / filas * 360.0, 0.0);
    }
    auto V = [](double x, double y, double z) { return TVector3{float(x), float(y), float(z)}; };
    auto marca = [&](int i, double tono) {
        const auto c = Cuaterna(tono, 1, 1);
        // Leaving out alternate columns makes the band a dashed one, so the surface below stays
        // visible. The grid counts from 1, so the quad at i, k reads up to G(i + 2, k + 2); at the
        // last row and column that is the closing copy at filas + 1 and columnas + 1, which must
        // be filled beforehand.
        for (int k = 0; k < columnas; k += 2) {
            const TVector3 p00 = V(i / sr, k / sc, G(i + 1, k + 1) + alza);
            const TVector3 p01 = V(i / sr, (k + 1) / sc, G(i + 1, k + 2) + alza);
            const TVector3 p10 = V((i + 1) / sr, k / sc, G(i + 2, k + 1) + alza);
            const TVector3 p11 = V((i + 1) / sr, (k + 1) / sc, G(i + 2, k + 2) + alza);
            s.Triangulo("", c, p00, p01, p10);
            s.Triangulo("", c, p11, p10, p01);
        }
    };
    auto cruza = [&](int i, double x) {
        const double d0 = delta[std::size_t(i)], d1 = delta[std::size_t(i) + 1];
        // Each row takes in the value at its start and leaves out the one at its end, whether the
        // declination rises or falls. A value exactly on the edge of two rows is therefore marked
        // once, not twice. For x = 10, edges of 9.8 and 10.2 mark the row.
        return (d0 <= x && x < d1) || (d0 >= x && x > d1);
    };
    for (int i = 0; i < filas; ++i) {
        if (cruza(i, latitud)) marca(i, 300);
        // At latitude 0 both tests pick the same rows and both bands are written in the same
        // place.
        if (cruza(i, -latitud)) marca(i, 210);
    }
}

}  // namespace

// Both scales are 1 unless the letter sets one: 'D' changes the value scale, while 'H', 'X', 'Y'
// and 'Z' change the height scale. Capitals and small letters count alike.
void EscalasComponente(char letra, double& escalaValor, double& escalaAltura) {
    escalaValor = 1.0;
    escalaAltura = 1.0;
    switch (letra) {
        case 'D': case 'd': escalaValor = 1000.0; break;
        case 'H': case 'h': escalaAltura = 0.004; break;
        case 'X': case 'Y': case 'Z': case 'x': case 'y': case 'z': escalaAltura = 0.002; break;
        default: break;
    }
}

// Puts the fixed empty surface in place of whatever the file held, so a page without data does not
// leave an earlier surface standing. A failed write throws.
void EscribirSuperficieVacia(const std::string& archivo) {
    if (!EscribirArchivoSeguro(CarpetaTrabajo() / RutaDe1252(archivo), TextoSuperficieVacia))
        throw std::runtime_error("Error de escritura en el archivo " + archivo);
}

// ---- Page -------------------------------------------------------------------------------------

void FijarMediasAngulares(TAnalisisEstacion& r) {
    // Returns false and leaves m alone when the component has no weight, so a missing mean is not
    // taken for a measured 0.
    auto media = [&](int c, double& m) {
        if (!(r.PesoMedias[std::size_t(c)] > 0)) return false;
        m = r.SumaMedias[std::size_t(c)] / r.PesoMedias[std::size_t(c)];
        return true;
    };
    double x = 0, y = 0, z = 0, h = 0, d = 0;
    const bool hx = media(ComponenteX, x), hy = media(ComponenteY, y), hz = media(3, z), hh = media(ComponenteH, h);
    // 720 means not computed. It lies outside the angles used here, and the title prints it as it
    // is.
    r.MediaDeclinacion = r.MediaInclinacion = 720;
    // A measured mean declination comes before one worked out from X and Y. Inclination likewise
    // uses H where it has data and otherwise the length of the X, Y vector.
    if (media(ComponenteD, d))
        r.MediaDeclinacion = d;
    else if (hx && hy)
        r.MediaDeclinacion = ArcoTangenteCompleta(y, x) * kGrados;
    if (hz && hh)
        r.MediaInclinacion = ArcoTangenteCompleta(z, h) * kGrados;
    else if (hx && hy && hz)
        r.MediaInclinacion = ArcoTangenteCompleta(z, std::hypot(x, y)) * kGrados;
    // Brings angles above half a turn to their negative equal, so 300 becomes -60. The marker 720
    // has to be excluded, or it would turn into 360.
    if (r.MediaInclinacion != 720 && r.MediaInclinacion > 180) r.MediaInclinacion -= 360;
    r.PrefijoTitulo = ("D " + Fijo("%12.2f", r.MediaDeclinacion) + "  I " + Fijo("%12.2f", r.MediaInclinacion) + "  ")
                          .substr(0, 26);
}

// DibujarEstacion looks for "; debajo" in this text to break it in two, so a change of wording
// here must keep that piece or the key will stay on one line.
std::string ClaveTitulosEstacion() {
    return "arriba: D e I, declinación e inclinación medias (°, 720 sin calcular); s=, pasadas de suavizado; "
           "la última cifra, la altura de la curva (máx. - mín.); debajo: latitud, longitud, estación, "
           "primer y último día, días entre ellos / días con datos"_cp;
}

// The curve's plot keeps a band under it for its x labels and the x axis'
// title: the dial sharing the box ends above it, so the labels stay readable.
static int BandaCurva(Lienzo& l) {
    // The font is changed only to measure with it and is put back, so the caller's drawing is not
    // affected.
    const TFuente guardada = l.Font;
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(int(EscalarAPixeles(10 * FactorSeries)));
    const int banda = l.TextHeight("9") + l.TextHeight("M") + DecimasMmAPixeles(7 * 6);
    l.Font = guardada;
    return banda;
}

// Runs the whole page for one component: mean angles, the phase curve with its titles and dial,
// then the two surface files. Only the drawing depends on a canvas; without one the means, maps
// and files are still made. The accumulated sums are turned into means in place along the way, so
// a second run needs them accumulated afresh.
void DibujarEstacion(int componente, TAnalisisEstacion& r) {
    if (r.Exportar) return;
    TAcumuladoComponente* a = Acumulado(r, componente);
    if (!a) return;
    FijarMediasAngulares(r);
    Lienzo* lienzo = r.Dispositivo ? r.Dispositivo->Lienzo : nullptr;
    if (lienzo && BuscarParametro("LeftMark")) {
        // The parameter counts text lines from the foot of the box: 1 puts the text right under
        // it, and 0, the default, one line higher, inside it.
        const double k = LeerParametroReal("LeftMark=", 0) - 1;
        lienzo->Font.Nombre = "Arial";
        lienzo->Font.Color = ColorDeDispositivo(0x008000);
        lienzo->Font.FijarSize(int(EscalarAPixeles(9 * r.FactorTexto)));
        lienzo->Brush.Estilo = EstiloBrocha::Clara;
        const std::string texto =
            r.Codigo + " " + Fijo("%7.2f", r.Latitud) + "  " + Fijo("%7.2f", r.Longitud);
        // Worked out in 64 bits and clamped before the narrowing, so a huge parameter value cannot
        // overflow the coordinate.
        const long long y = r.Arriba + r.Alto + Round(k * lienzo->TextHeight("M"));
        lienzo->TextOut(r.Izquierda, int(std::clamp<long long>(y, -1000000, 1000000)), texto);
    }
    // Without samples both surfaces are still written, as empty ones, and this comes before
    // anything reads the curve.
    if (r.MuestrasValidas <= 0) {
        EscribirSuperficieVacia("surf.ptc");
        EscribirSuperficieVacia("surfs.ptc");
        return;
    }
    // In this mode the median output takes the place of the curve, the dial and the surfaces.
    if (r.Mediar) {
        EscribirMedianaEstacion(componente, r);
        return;
    }
    for (int i = 0; i <= 360; ++i) {
        const double w = a->PesosFase[std::size_t(i)];
        // Divides the sum of each degree by its weight; a degree without weight becomes 0. The
        // weights stay, so running this loop again would divide the means once more.
        a->SumasFase[std::size_t(i)] = w != 0 ? a->SumasFase[std::size_t(i)] / w : 0.0;
    }
    const double rango = PrepararCurvaFase(componente, r);
    TitulosCurvaFase(*r.Kern, rango, r);
    if (lienzo) {
        // The sample count is 64 bits wide and the drawing takes an int, so it is capped at the
        // largest int.
        const int cuenta = int(std::min<long long>(r.MuestrasValidas, std::numeric_limits<int>::max()));
        // "nocross" leaves out the curve but not the dial, which then has the box to itself and
        // keeps its own titles.
        const bool curva = !BuscarParametro("nocross");
        // With the dial in the same box, its harmonic table takes the box's left column and the curve
        // the rest: drawn in the curve's own plot it would lie over the curve.
        const int tabla = curva && r.Redondo ? ColumnaTablaDial(*lienzo, r.Ancho) : 0;
        int claveAlto = 0;  // the lines naming the title's figures, under the curve
        if (curva) {
            // The value axis runs a twentieth of the curve's range past its ends: a flat stretch at the
            // curve's highest or lowest value then reads as data, not as a curve cut at the plot's edge.
            TCKern kern = *r.Kern;
            double menor = 1e300, mayor = -1e300;
            // Hidden points are not drawn, so they must not stretch the axis.
            for (int i = 0; i <= 360; ++i)
                if ((*r.Serie)[i].Visible) {
                    menor = std::min(menor, double((*r.Serie)[i].Y));
                    mayor = std::max(mayor, double((*r.Serie)[i].Y));
                }
            // A curve without any rise, or with no visible point, keeps the axis it came with.
            // From 10 to 30 the margin is 1 and the axis runs from 9 to 31. The change is made on
            // a copy, so the dial still starts from the page's own settings.
            if (menor < mayor) {
                const double holgura = (mayor - menor) / 20;
                kern.EjeY.Minimo = menor - holgura;
                kern.EjeY.Maximo = mayor + holgura;
                kern.EjeY.Fijo = true;
            }
            // A key line under the curve: the fitted line and its coefficient column, the marker lines.
            // Under it, what the title's bare figures are, broken in two where the box is narrow.
            std::string clave;
            int alto = r.AltoPrincipal;
            std::vector<std::string> claveTitulo;
            {
                const TFuente fuente = lienzo->Font;
                lienzo->Font = TFuente{};
                lienzo->Font.Nombre = "Arial";
                lienzo->Font.FijarSize(int(EscalarAPixeles(8)));
                const std::string entera = ClaveTitulosEstacion();
                // The first line keeps the semicolon, and the second starts after the blank that
                // follows it. If the piece is not found the text stays whole, even if it is too
                // wide.
                const std::size_t corte = entera.find("; debajo");
                if (lienzo->TextWidth(entera) <= r.Ancho - tabla || corte == std::string::npos)
                    claveTitulo = {entera};
                else
                    claveTitulo = {entera.substr(0, corte + 1), entera.substr(corte + 2)};
                // These lines are taken off the curve's height here and off the dial's further
                // down, so neither is drawn over the key.
                claveAlto = int(claveTitulo.size()) * (lienzo->TextHeight("M") + 2);
                alto -= claveAlto;
                lienzo->Font = fuente;
            }
            // The line about the fit appears only when a fit was asked for and there is more than
            // one sample.
            if (!kern.SinAjuste && cuenta > 1) {
                const TFuente fuente = lienzo->Font;
                lienzo->Font = TFuente{};
                lienzo->Font.Nombre = "Arial";
                lienzo->Font.FijarSize(int(EscalarAPixeles(8)));
                // The degree's sign is dropped and its size capped, and this is the number the key
                // shows.
                const int grado = int(std::min<long long>(std::llabs((long long)GradoAjuste), GradoMaximoAjuste()));
                clave = "línea verde: ajuste polinómico de grado "_cp + std::to_string(grado) +
                        "; cifras de arriba a la derecha: su variable u y sus coeficientes; verticales en 90°, 180° y 270°"_cp;
                if (lienzo->TextWidth(clave) > r.Ancho - tabla) clave = "verde: ajuste de grado " + std::to_string(grado) + " (arriba, sus coeficientes)";
                alto -= lienzo->TextHeight("M") + 2;
                lienzo->Font = fuente;
            }
            DibujarSerie(kern, *r.Serie, cuenta, 360, 3, 0, r.Izquierda + tabla, r.Arriba, r.Ancho - tabla, alto,
                         *lienzo, {"ángulo (grados)"_cp, TituloEjeComponente(componente)});
            {
                const TFuente fuente = lienzo->Font;
                lienzo->Font = TFuente{};
                lienzo->Font.Nombre = "Arial";
                lienzo->Font.FijarSize(int(EscalarAPixeles(8)));
                lienzo->Font.Color = ColorDeDispositivo(RGB(0, 128, 0));
                lienzo->Fondo = ModoFondo::Transparente;
                const int paso = lienzo->TextHeight("M") + 2;
                // Starts just below the shortened curve and moves by the same line height that was
                // taken off it, so the key lines fill the reserved space.
                int y = r.Arriba + alto + 2;
                if (!clave.empty()) lienzo->TextOut(r.Izquierda + tabla, y, clave), y += paso;
                for (const std::string& t : claveTitulo) lienzo->TextOut(r.Izquierda + tabla, y, t), y += paso;
                lienzo->Font = fuente;
            }
        }
        if (r.Redondo) {
            // The dial shares the curve's box: its titles would be written over the curve's own.
            TCKern kern = *r.Kern;
            int banda = 0;
            if (curva) {
                kern.Titulo = kern.Subtitulo = "";
                banda = BandaCurva(*lienzo);
            }
            DibujarDialFourier(kern, *r.Serie, 360, 69, r.Longitud, *lienzo, r.Izquierda, r.Arriba, r.Ancho,
                               r.AltoPrincipal - banda - claveAlto, 0);
        }
    }
    if (r.Seccion) AjustarSecciones(componente, r.Y360, r);
    // The cells still hold sums here, so they are divided by their weights and smoothed.
    // PrepararMapa also sets the range that DibujarSuperficiesEstacion colours by, so the two
    // calls belong together and in this order.
    PrepararMapa(componente, r.Y360, false, true, r);
    DibujarSuperficiesEstacion(componente, "surf.ptc", r.Y360, r.CompY, r.CompX, r);
    // The transform comes after "surf.ptc" is written. The second map is prepared with yaMedias
    // true, because its cells are finished values and must not be divided by weights, and it is
    // not smoothed.
    const int m = CalcularFourier2DDias(componente, r.GFFT, r.GFFT, r.Y360, r);
    PrepararMapa(componente, m, true, false, r);
    DibujarSuperficiesEstacion(componente, "surfs.ptc", m, r.CompY, r.CompX, r);
}

// ---- Map --------------------------------------------------------------------------------------

void PrepararMapa(int componente, int n, bool yaMedias, bool suavizar, TAnalisisEstacion& r) {
    TAcumuladoComponente* a = Acumulado(r, componente);
    if (!a) return;
    // The map uses cells 1 to n plus a border at 0 and n + 1, so n may be at most two less than
    // the side.
    n = std::min(n, TAcumuladoComponente::LadoMapa - 2);
    r.MapaMaximo = -1e31;
    r.MapaMinimo = 1e31;
    // An empty map still gets a valid range, from -1 to 1, in place of the inverted starting
    // values.
    if (n < 1) {
        r.MapaMaximo = 1.0;
        r.MapaMinimo = -1.0;
        return;
    }
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            double v = a->CeldaMapa(i, j);
            if (!yaMedias) {
                const double w = a->PesoMapa(i, j);
                v = w != 0 ? v / w : 0.0;
                // Values larger than 180 in size are drawn in slightly, 200 becoming 199.998, and
                // it is the reduced value that is stored and enters the range.
                if (std::fabs(v) > 180) v *= 0.99999;
                a->CeldaMapa(i, j) = v;
            }
            // The range is taken before smoothing, so the colour scale spans the unsmoothed means.
            r.MapaMaximo = std::max(r.MapaMaximo, v);
            r.MapaMinimo = std::min(r.MapaMinimo, v);
        }
    if (suavizar) {
        // One number holds two settings: the thousands are extra passes and the rest is the half
        // width. 2003 means three passes of three cells to each side; 0 means one pass of half
        // width 0, which leaves the means as they are.
        const int c = std::max(0, r.Suavizar24H);
        // Past a few dozen passes or a whole row the map no longer changes much: the limits keep the page responsive.
        const int veces = std::min(c / 1000 + 1, 50);
        const int semiancho = std::min(c % 1000, n);
        for (int k = 0; k < veces; ++k) SuavizarMapaHoras(semiancho, componente, n, yaMedias, r);
    }
    // Closes the map so that a surface can join its last cells to its first. Columns go first: the
    // row copy below then takes in column n + 1, and the corner at n + 1, n + 1 gets the value of
    // cell 1, 1.
    for (int i = 1; i <= n; ++i) {
        a->CeldaMapa(i, n + 1) = a->CeldaMapa(i, 1);
        a->PesoMapa(i, n + 1) = a->PesoMapa(i, 1);
    }
    for (int j = 0; j < TAcumuladoComponente::LadoMapa; ++j) {
        a->CeldaMapa(n + 1, j) = a->CeldaMapa(1, j);
        a->PesoMapa(n + 1, j) = a->PesoMapa(1, j);
    }
}

void SuavizarMapaHoras(int semiancho, int componente, int n, bool sinPesos, TAnalisisEstacion& r) {
    TAcumuladoComponente* a = Acumulado(r, componente);
    n = std::min(n, TAcumuladoComponente::LadoMapa - 2);
    if (!a || n < 1) return;
    semiancho = std::max(0, semiancho);
    const double ventana = 2.0 * semiancho + 1;
    // Each row is copied out first, so that cells already smoothed do not enter the averages of
    // the cells after them. Rows do not mix.
    std::vector<double> v(std::size_t(n) + 1), w(std::size_t(n) + 1);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            v[std::size_t(j)] = a->CeldaMapa(i, j);
            w[std::size_t(j)] = sinPesos ? 1.0 : a->PesoMapa(i, j);
        }
        for (int j = 1; j <= n; ++j) {
            double sw = 0, swv = 0;
            for (int d = -semiancho; d <= semiancho; ++d) {
                // The row is a circle: with n = 24, the cell before j = 1 is 24. The second
                // remainder is needed because % gives a negative result for a negative number in
                // C++.
                const std::size_t k = std::size_t(((j - 1 + d) % n + n) % n + 1);
                sw += w[k];
                swv += w[k] * v[k];
            }
            a->CeldaMapa(i, j) = sw != 0 ? swv / sw : 0.0;
            // The mean weight of the window is stored, so the next pass weighs the smoothed cells
            // by the data behind them. With sinPesos the weights on the map are replaced by 1.
            a->PesoMapa(i, j) = sw / ventana;
        }
    }
}

// ---- Surfaces ---------------------------------------------------------------------------------

void DibujarSuperficiesEstacion(int componente, const std::string& archivo, int n, int compY, int compX,
                                TAnalisisEstacion& r) {
    TAcumuladoComponente* a = Acumulado(r, componente);
    if (!a) return;
    double escalaValor = 1, escalaAltura = 1;
    // Safe to index only after the test above, which rules out components outside 1 to 7.
    EscalasComponente(LetrasComponentes[componente - 1], escalaValor, escalaAltura);
    // The pieces tell the page's two files apart: "surfs.ptc" contains "fs.p" but not "f.p", and
    // "surf.ptc" the reverse. So "nosurf1" empties the first surface and "nosurf2" the transformed
    // one.
    if ((BuscarParametro("nosurf2") && archivo.find("fs.p") != std::string::npos) ||
        (BuscarParametro("nosurf1") && archivo.find("f.p") != std::string::npos)) {
        EscribirSuperficieVacia(archivo);
        return;
    }
    if (n <= 0) return;
    constexpr int L = TAcumuladoComponente::LadoMapa;
    n = std::min(n, L - 2);
    compX = std::max(1, compX);
    compY = std::max(1, compY);
    // A work grid held in r and refilled on each call, so nothing may rely on its contents from
    // one surface to the next.
    std::vector<double>& g = r.RejillaComun;
    g.assign(std::size_t(L) * L, 0.0);
    auto G = [&](int i, int j) -> double& { return g[std::size_t(i) * L + std::size_t(j)]; };
    for (int i = 1; i <= n + 1; ++i)
        for (int j = 0; j < L; ++j) G(i, j) = a->CeldaMapa(i, j);
    int filas = n, columnas = n;
    // Averages blocks of compX rows by compY columns. Rows and columns left over at the end are
    // dropped: with n = 365 and compX = 10 there are 36 rows and the last five go unused. The
    // closing row and column are made again, because those copied above sit at n + 1 and not at
    // the smaller size.
    if (compX + compY > 2) {
        filas = n / compX;
        columnas = n / compY;
        for (int i = 1; i <= filas; ++i)
            for (int j = 1; j <= columnas; ++j) {
                double s = 0;
                for (int p = 0; p < compX; ++p)
                    for (int q = 0; q < compY; ++q) s += a->CeldaMapa((i - 1) * compX + 1 + p, (j - 1) * compY + 1 + q);
                G(i, j) = s / (compX * compY);
            }
        for (int i = 1; i <= filas; ++i) G(i, columnas + 1) = G(i, 1);
        for (int j = 0; j <= columnas + 1; ++j) G(filas + 1, j) = G(1, j);
    }
    // The label steps divide by a quarter of the size: a smaller surface has nothing to show.
    if (filas < 4 || columnas < 4) {
        EscribirSuperficieVacia(archivo);
        return;
    }
    // Column 0 feeds the coloured edge band drawn at k = -1, which thus has the height of the
    // first column.
    for (int i = 0; i <= filas + 1; ++i) G(i, 0) = G(i, 1);
    for (int j = 0; j <= columnas + 1; ++j) G(0, j) = G(1, j);

    // Dividing by these makes the surface's extent independent of the number of cells: it is 0.1 /
    // escalaAltura, so 0.1 at scale 1, 25 at 0.004 and 50 at 0.002.
    const double sr = escalaAltura * 360.0 * filas / 36.0, sc = escalaAltura * 360.0 * columnas / 36.0;
    // At least 1, since smaller surfaces have already returned; the remainders below would
    // otherwise divide by zero.
    const int pasoFilas = filas / 4, pasoColumnas = columnas / 4;
    const double mayor = r.MapaMaximo, menor = r.MapaMinimo;
    const double rango = mayor > menor ? mayor - menor : 0.0;
    auto V = [&](double x, double y, double z) { return TVector3{float(x), float(y), float(z)}; };

    Superficie s(archivo);
    for (int j = 0; j < filas; ++j)
        for (int k = -1; k < columnas; ++k) {
            const TVector3 p00 = V(j / sr, k / sc, G(j + 1, k + 1));
            const TVector3 p01 = V(j / sr, (k + 1) / sc, G(j + 1, k + 2));
            const TVector3 p10 = V((j + 1) / sr, k / sc, G(j + 2, k + 1));
            const TVector3 p11 = V((j + 1) / sr, (k + 1) / sc, G(j + 2, k + 2));
            if (k == -1) {
                // The edge band runs once round the hues along the rows. With 36 rows the first
                // gives -5, which is brought to 355, and the second gives 5.
                double tono = (j - 0.5) / filas * 360.0;
                if (tono < 0) tono += 360;
                const auto c = Cuaterna(tono, 1, 1);
                // The two triangles share the diagonal from p01 to p10, and their corners are
                // listed so that both turn the same way.
                s.Triangulo("", c, p00, p01, p10);
                s.Triangulo("", c, p11, p10, p01);
                continue;
            }
            auto color = [&](const TVector3& u, const TVector3& v, const TVector3& w) {
                const double z = (double(u.z) + v.z + w.z) / 3.0;
                // The mean height of the corners sets the hue, from 240 at the map's minimum to 0
                // at its maximum; a flat map is all 240. Saturation follows it, 0.99 at both ends
                // and 0.33 at the middle value.
                const double tono = 240 - (rango > 0 ? (z - menor) / rango : 0.0) * 240;
                return Cuaterna(tono, std::fabs(tono - 120) * 0.66 / 120 + 0.33, 1);
            };
            // Names go on the first triangles of rows at quarter steps and on the second triangles
            // of columns at quarter steps. With 36 rows those are rows 0, 9, 18 and 27.
            s.Triangulo(j % pasoFilas == 0 ? "12" : "", color(p00, p01, p10), p00, p01, p10);
            s.Triangulo(k % pasoColumnas == 0 ? "23" : "", color(p11, p10, p01), p11, p10, p01);
        }

    const double oblicuidad = r.Carta.Oblicuidad();
    // The declination of a point on the ecliptic does not exceed the obliquity, so a station
    // beyond it has no crossing to mark. The bands are raised by a twentieth of the map's range to
    // stand clear of the surface.
    if (!BuscarParametro("noPerfLatit") && std::fabs(r.Latitud) <= oblicuidad)
        MarcarLatitudesPerfectas(s, G, filas, columnas, sr, sc, rango / 20, r.Latitud, oblicuidad);
    // Closed explicitly so that a failed write is reported as an exception.
    s.Cerrar();
}

/*
 * Turns the "CMYh" lines of the parameter table into layers of coloured interference and draws
 * them as one sheet. DibujarHologramaColor reserves a white image, and each line that
 * LeerLineaHolograma accepts becomes a layer, computed from the wave sources in a file or, for a
 * "natal" name, from a built-in formula. Each layer subtracts its inks, scaled by the intensity at
 * the cell, from that shared image, so the image must be reserved before the first layer. The
 * sheet is then drawn flat with a key below it, or obliquely. The row loops report progress and
 * leave by exception on "Cancelar".
 */
#include "scenes3d/raytracer/holograma.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "scenes3d/patches/lectortexto.h"
#include "signal/letraslegibles.h"

// Fills the whole square with white, because RestarTinta can only darken what is there; calling it
// again between layers would wipe the earlier ones.
void ReservarImagenHolograma(TImagenHolograma& img) {
    img.Pixeles.assign(std::size_t(LadoHolograma) * LadoHolograma, {255, 255, 255});
}

// Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
void LiberarImagenHolograma(TImagenHolograma& img) { std::vector<std::array<std::uint8_t, 3>>().swap(img.Pixeles); }

namespace {
// Splits at runs of spaces and tabs. Trailing blanks leave i equal to j, and the test before
// push_back keeps that empty word out.
std::vector<std::string> Palabras(const std::string& t) {
    std::vector<std::string> v;
    std::size_t i = 0;
    while (i < t.size()) {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
        const std::size_t j = i;
        while (i < t.size() && t[i] != ' ' && t[i] != '\t') ++i;
        if (i > j) v.push_back(t.substr(j, i - j));
    }
    return v;
}

bool EmpiezaNatal(const std::string& n) { return n.rfind("natal", 0) == 0; }

// The phase as a fraction of a turn in [0, 1).
double Fraccion(double f) { return f - std::floor(f); }
}  // namespace

// Returns false for a line without the "CMYh" prefix, for an unusable file name and for a file
// that does not exist; "natal" names need no file. The outputs may already be changed when it
// returns false. Words go by position, so a file name counts only as the fourth word after the
// prefix.
bool LeerLineaHolograma(const std::string& linea, double& r, double& g, double& b, std::string& archivo) {
    const std::string t = RecortarEscena(linea);
    if (t.rfind("CMYh", 0) != 0) return false;
    const std::vector<std::string> w = Palabras(RecortarEscena(t.substr(4)));
    // A missing or unreadable number takes its default instead of refusing the line. With the
    // defaults 255, 0, 0 a cell at full intensity goes from white to (0, 255, 255).
    auto numero = [&](std::size_t i, double defecto) {
        double x = 0.0;
        return i < w.size() && RealCompleto(w[i], x) ? x : defecto;
    };
    r = numero(0, 255.0);
    g = numero(1, 0.0);
    b = numero(2, 0.0);
    archivo = w.size() > 3 ? NombreSeguro(w[3]) : std::string("angl45a.hol");
    if (archivo.empty()) return false;
    return EmpiezaNatal(archivo) || ExisteArchivo(CarpetaTrabajo(), archivo);
}

// The lines are read in a fixed order: width and Xc, height and Yc, K, M, A0, the number of
// sources, then one line of three numbers for each source. A missing line or a bad number throws,
// and the layer may then be partly filled.
void LeerHologramaDeTexto(std::string_view texto, const std::string& nombre, double s1, TCapaHolograma& capa) {
    const std::vector<std::string> lineas = DividirLineas(texto);
    std::size_t l = 0;
    // The first numbers of the next line; anything after them is ignored.
    auto linea = [&](int cuantos) {
        if (l >= lineas.size())
            throw std::runtime_error("Faltan líneas en el archivo de holograma "_cp + nombre);
        const std::vector<std::string> w = Palabras(lineas[l]);
        // Advanced before the numbers are checked, so that the error message counts lines from 1.
        ++l;
        std::vector<double> v;
        for (int i = 0; i < cuantos; ++i) {
            double x = 0.0;
            if (std::size_t(i) >= w.size() || !RealCompleto(w[std::size_t(i)], x))
                throw std::runtime_error("Número no válido en la línea "_cp + std::to_string(l) +
                                         " del archivo de holograma " + nombre);
            v.push_back(x);
        }
        return v;
    };
    // Drops the fraction and bounds the value, so the later conversions to int cannot overflow.
    auto entero = [](double x) { return double(std::clamp<long long>(Trunc(x), -1000000, 1000000)); };
    std::vector<double> v = linea(2);
    double w = entero(v[0]);
    capa.Xc = v[1];
    v = linea(2);
    double h = entero(v[0]);
    capa.Yc = v[1];
    v = linea(3);
    std::copy(v.begin(), v.end(), capa.K);
    v = linea(3);
    std::copy(v.begin(), v.end(), capa.M);
    capa.A0 = linea(1)[0];
    capa.A0Cuadrado = capa.A0 * capa.A0;
    // The count is at least 1, so a file that gives 0 must still hold one source line.
    capa.NumFuentes = int(std::clamp(entero(linea(1)[0]), 1.0, double(MaxFuentesHolograma)));
    capa.Fuentes.clear();
    for (int i = 0; i < capa.NumFuentes; ++i) {
        v = linea(3);
        capa.Fuentes.push_back({v[0], v[1], v[2]});
    }
    // Sizes and centres in units of the harmonic; a harmonic that rounds to 0
    // divides by 1.
    const double divisor = double(std::max<long long>(1, Round(s1)));
    // Sizes divide by the rounded harmonic but centres by the exact one: at 2.4 a width of 200
    // becomes 100, while an Xc of 120 becomes 50.
    w = std::trunc(w / divisor);
    h = std::trunc(h / divisor);
    if (s1 != 0 && std::isfinite(s1)) {
        capa.Xc /= s1;
        capa.Yc /= s1;
    }
    // The bounds keep the cells of the layer inside the square that ReservarImagenHolograma fills,
    // and keep the sizes from being 0, since the drawing code divides by them.
    capa.Ancho = int(std::clamp(w, 1.0, double(LadoHolograma)));
    capa.Alto = int(std::clamp(h, 1.0, double(LadoHolograma)));
    // Scales a direction to length 1; a zero vector stays zero and then adds no phase.
    auto unidad = [](double* k) {
        const double n = std::sqrt(k[0] * k[0] + k[1] * k[1] + k[2] * k[2]);
        if (n > 0)
            for (int i = 0; i < 3; ++i) k[i] /= n;
    };
    unidad(capa.K);
    unidad(capa.M);
}

// An empty name, a missing file and a failed read all end in the same exception.
void LeerArchivoHolograma(const std::string& archivo, double s1, TCapaHolograma& capa) {
    const std::string nombre = NombreSeguro(archivo);
    std::string texto;
    if (nombre.empty() || !ExisteArchivo(CarpetaTrabajo(), nombre) ||
        !LeerArchivo(BuscarArchivo(CarpetaTrabajo(), nombre), texto))
        throw std::runtime_error("No se encuentra el archivo de holograma " + nombre);
    LeerHologramaDeTexto(texto, nombre, s1, capa);
}

// Compares a plane wave along K with the summed waves of the sources at point (x, y, 0). Phases
// are in turns, so a distance of 1 is one full cycle. For one source of weight 1 the result is (1
// + cos of the phase difference) / 2: 1 in phase, 0 half a turn apart.
double IntensidadHolograma(const TCapaHolograma& capa, double x, double y) {
    const double f = Fraccion(x * capa.K[0] + y * capa.K[1]);
    const double R = std::cos(2 * M_PI * f), Q = std::sin(2 * M_PI * f);
    double sc = 0, ss = 0;
    for (const auto& s : capa.Fuentes) {
        // The phase each source starts with is that of a plane wave along M at the place of the
        // source.
        const double g = Fraccion(capa.M[0] * s[0] + capa.M[1] * s[1] + capa.M[2] * s[2]);
        const double d = std::sqrt((x - s[0]) * (x - s[0]) + (y - s[1]) * (y - s[1]) + s[2] * s[2]);
        // An A0 near 0 switches off the weakening with distance. Otherwise A0 = 50 at distance 200
        // weighs 0.25, and a point right on a source takes 1 to avoid dividing by zero. Weights
        // above 1 can push the result out of 0 to 1.
        const double w = std::fabs(capa.A0) < 0.1 ? 1.0 : (d > 0 ? capa.A0 / d : 1.0);
        const double hh = Fraccion(g + d);
        sc += w * std::cos(2 * M_PI * hh);
        ss += w * std::sin(2 * M_PI * hh);
    }
    const double n = std::max<std::size_t>(1, capa.Fuentes.size());
    return (R * sc / n + 1 + Q * ss / n) / 2;
}

void RestarTinta(TImagenHolograma& img, const TCapaHolograma& capa, int c, int r, double i) {
    // Written as a negated comparison so that NaN is caught too: NaN leaves the pixel as it is,
    // and anything above 1 counts as 1.
    if (!(i <= 1)) i = std::isnan(i) ? 0.0 : 1.0;
    auto& p = img.En(c, r);
    const double tintas[3] = {capa.TintaR, capa.TintaG, capa.TintaB};
    for (int k = 0; k < 3; ++k) {
        // Starting at 255, an ink of 200 at intensity 0.5 leaves 155, and a second layer with ink
        // 100 at intensity 1 leaves 55. The clamp stops the byte from wrapping round.
        const long long v = Round(p[std::size_t(k)] - tintas[k] * i);
        p[std::size_t(k)] = std::uint8_t(std::clamp<long long>(v, 0, 255));
    }
}

namespace {
// Every row of a layer or of its drawing hears "Cancelar": a row takes a few
// hundredths of a second even at the largest supersampling.
void ComprobarCancelacion() {
    if (ProgresoCancelado()) throw ErrorCancelado(MensajeCancelado("holograma"));
}

// A layer from a file supersamples by "ondaarm=": one past the limit is refused, not run at the limit while
// the page still shows the value typed.
void ComprobarSubmuestras() {
    // The half matches the rounding in CalcularCapaHolograma: a value 0.4 over the limit still
    // rounds to the limit and passes. The negated test also refuses NaN.
    if (!(Subarmonico < MaxSubmuestrasHolograma + 0.5))
        throw ErrorLimite(MensajeLimite("holograma", "ondaarm=", Subarmonico, MaxSubmuestrasHolograma));
}
}  // namespace

// The inks must be set in the layer before the call, as the image is changed while the cells are
// computed. The rest of the layer is filled in here or in CapaNatal.
void CalcularCapaHolograma(TImagenHolograma& img, TCapaHolograma& capa, const std::string& archivo) {
    if (EmpiezaNatal(archivo)) {
        CapaNatal(archivo, capa, img);
        return;
    }
    ComprobarSubmuestras();
    LeerArchivoHolograma(archivo, ArmonicoActual, capa);
    // Distance between neighbouring cells in the units of the sources. A value near 0 becomes 1,
    // otherwise all the cells would sample almost the same point.
    const double p = std::fabs(EdadDirecciones) <= 0.01 ? 1.0 : EdadDirecciones;
    capa.PasoX = capa.PasoY = p;
    const long long q = std::clamp<long long>(Round(Subarmonico), 1, MaxSubmuestrasHolograma);
    MostrarProgreso("Calculando Holograma " + archivo + " ...");
    // The destructor closes the progress display on every way out, including the exception thrown
    // by ComprobarCancelacion.
    struct Ocultar {
        ~Ocultar() { OcultarProgreso(); }
    } ocultar;
    for (int r = 1; r <= capa.Alto; ++r) {
        AvanzarProgreso(int(Round(double(r) / capa.Alto * 100)));
        ComprobarCancelacion();
        for (int c = 1; c <= capa.Ancho; ++c) {
            double i = 0.0;
            if (q > 1) {
                // Averages q x q points centred in equal parts of the cell. With q = 2 the offsets
                // are -0.25 and +0.25, so for c - Xc = 6 and a step of 2 the samples lie at 11.5
                // and 12.5.
                for (long long a = 1; a <= q; ++a)
                    for (long long b = 1; b <= q; ++b)
                        i += IntensidadHolograma(capa, (c - capa.Xc + (a - 0.5) / q - 0.5) * p,
                                                 (r - capa.Yc + (b - 0.5) / q - 0.5) * p);
                i /= double(q * q);
            } else {
                i = IntensidadHolograma(capa, (c - capa.Xc) * p, (r - capa.Yc) * p);
            }
            RestarTinta(img, capa, c, r, i);
        }
    }
}

// Fills a 360 x 360 layer by formula, with columns one degree apart and rows four hours apart, 60
// days in all. The inks set by the caller are kept.
void CapaNatal(const std::string& nombre, TCapaHolograma& capa, TImagenHolograma& img) {
    // The added "l" makes sure there is a first letter to switch on: plain "natal" gives "l",
    // while "natalj" gives "jl" and picks 'j'.
    const std::string resto = RecortarEscena(nombre.size() > 5 ? nombre.substr(5) : std::string()) + "l";
    double tasa;
    switch (resto[0]) {
        case 'j': tasa = 0.08309117640949178; break;
        case 'l': tasa = 13.176677281212255; break;
        case 'm': tasa = 0.5240327229322542; break;
        default: tasa = 0.9856473320990838; break;
    }
    capa.Ancho = capa.Alto = 360;
    capa.NumFuentes = 0;
    // Without sources the flat sheet gets no crosses and its key no line for them.
    capa.Fuentes.clear();
    capa.Xc = capa.Yc = 0;
    capa.PasoX = capa.PasoY = 1;
    MostrarProgreso("Calculando Holograma " + resto.substr(0, resto.size() - 1) + " ...");
    struct Ocultar {
        ~Ocultar() { OcultarProgreso(); }
    } ocultar;
    for (int r = 1; r <= 360; ++r) {
        AvanzarProgreso(int(Round(r / 360.0 * 100)));
        ComprobarCancelacion();
        // Middle of the row in hours, from 2 in row 1 to 1438 in row 360; below, 15 turns hours
        // into degrees and 24 turns them into days.
        const double t0 = (r - 0.5) * 4;
        for (int c = 1; c <= 360; ++c) {
            const double l0 = c - 0.5;
            double s = 0;
            for (int a = 1; a <= 3; ++a)
                for (int b = 1; b <= 3; ++b) {
                    // Three times by three longitudes, a third of a cell apart, smooth the
                    // pattern; 4/3 of an hour already shifts the angle by 20 degrees.
                    const double t = t0 + 4 * ((b - 0.5) / 3 - 0.5);
                    const double l = l0 + ((a - 0.5) / 3 - 0.5);
                    s += std::cos((NormalizarGrados(15 * t) - (tasa * t0 / 24 + l)) * M_PI / 180) / 2 + 0.5;
                }
            RestarTinta(img, capa, c, r, std::min(1.0, s / 9));
        }
    }
}

namespace {
TColor ColorPixel(const TImagenHolograma& img, int c, int r) {
    const auto& p = img.En(c, r);
    return ColorDeDispositivo(RGB(p[0], p[1], p[2]));
}
}  // namespace

// Fits the layer into a square as wide as the shorter side of the area, at its top left. Columns
// and rows scale separately: 200 x 100 cells on 600 pixels are 3 wide and 6 high.
void DibujarHologramaPlano(const TImagenHolograma& img, const TCapaHolograma& capa, int izquierda, int arriba,
                           int ancho, int alto, TDispositivo& dev) {
    ConservarDispositivo conservar(dev);
    Lienzo& lz = *dev.Lienzo;
    MostrarProgreso("Dibujando Holograma ...");
    struct Ocultar {
        ~Ocultar() { OcultarProgreso(); }
    } ocultar;
    lz.Pen.Ancho = DecimasMmAPixeles(1);
    lz.Pen.Estilo = EstiloPluma::Solida;
    lz.Brush.Estilo = EstiloBrocha::Solida;
    const double S = std::min(ancho, alto);
    const double e = S / capa.Alto, f = S / capa.Ancho;
    for (int r = 1; r <= capa.Alto; ++r) {
        AvanzarProgreso(int(Round(double(r) / capa.Alto * 100)));
        ComprobarCancelacion();
        for (int c = 1; c <= capa.Ancho; ++c) {
            const TColor col = ColorPixel(img, c, r);
            // Cell (c, r) covers [c - 1, c) x [r - 1, r) of the square.
            const int x = int(Round(izquierda + (c - 1) * f)), y = int(Round(arriba + (r - 1) * e));
            // Both edges of a filled cell are rounded from the same formula as those of its
            // neighbours, so no gaps open between them. At a pixel or less per column, several
            // cells may share a pixel and the last one stays.
            if (f > 1) {
                lz.Pen.Color = lz.Brush.Color = col;
                lz.FillRect(TRect{x, y, int(Round(izquierda + c * f)), int(Round(arriba + r * e))});
            } else {
                lz.SetPixel(x, y, col);
            }
        }
    }
    // The sources over the square: black crosses on a white outline, so they
    // show on any colour, cut at the square's sides. Sources beyond the
    // square are not marked: a cross there would fall on the page around.
    const int m = DecimasMmAPixeles(30);
    const int pluma = std::max(2, DecimasMmAPixeles(4));
    const int x1 = izquierda, y1 = arriba, x2 = int(Round(izquierda + S)), y2 = int(Round(arriba + S));
    for (const auto& s : capa.Fuentes) {
        // Undoes the step and centre used when the cells were computed: a source at 20 with step 2
        // and Xc 50 belongs to column 60, whose left edge is 59 cells in.
        const double fx = izquierda + f * (s[0] / capa.PasoX + capa.Xc - 1);
        const double fy = arriba + e * (s[1] / capa.PasoY + capa.Yc - 1);
        // Tested before rounding and negated, so a position that is not a number is skipped too.
        if (!(fx >= x1 && fx <= x2 && fy >= y1 && fy <= y2)) continue;
        const int x = int(Round(fx)), y = int(Round(fy));
        // Half the width of the white pen, so that the thick ends of the strokes stay inside the
        // square.
        const int margen = (pluma + 4) / 2;
        // White must come first: the narrower black cross goes over it and leaves two pixels of
        // outline on each side.
        for (const auto& [color, ancho] : {std::pair{TColor(0xFFFFFF), pluma + 4}, std::pair{TColor(0), pluma}}) {
            lz.Pen.Color = color;
            lz.Pen.Ancho = ancho;
            lz.MoveTo(std::max(x - m, x1 + margen), y);
            lz.LineTo(std::min(x + m, x2 - margen), y);
            lz.MoveTo(x, std::max(y - m, y1 + margen));
            lz.LineTo(x, std::min(y + m, y2 - margen));
        }
    }
}

// A step along a goes right and down, a step along b left and down. With s = 3 the point (10, 4)
// lands 6 pixels right of and 28 below (x0, y0).
TPunto ProyectarOblicuo(double a, double b, int x0, int y0, double s) {
    a *= s;
    b *= s;
    return TPunto{int(Round(x0 + 0.333 * a - 0.333 * b)), int(Round(y0 + 0.666 * a + 0.666 * b))};
}

void DibujarHologramaOblicuo(const TImagenHolograma& img, const TCapaHolograma& capa, int izquierda, int arriba,
                             int ancho, int alto, TDispositivo& dev) {
    ConservarDispositivo conservar(dev);
    Lienzo& lz = *dev.Lienzo;
    MostrarProgreso("Dibujando Holograma...");
    struct Ocultar {
        ~Ocultar() { OcultarProgreso(); }
    } ocultar;
    lz.Pen.Ancho = DecimasMmAPixeles(1);
    lz.Pen.Estilo = EstiloPluma::Solida;
    lz.Brush.Estilo = EstiloBrocha::Solida;
    // Across the sheet spans 0.333 (W + H) cells, down 0.666 (W + H + 2) from (x0, y0).
    const double lados = capa.Ancho + capa.Alto;
    // The smallest limit wins: one from the device resolution, one from the width and one from the
    // height. The outer max keeps the scale from going negative in an area without room.
    const double s = std::max(0.0, std::min({dev.PuntosPulgadaX / 69.0, (ancho - 1) / (0.333 * lados),
                                             (alto - 1) / (0.666 * (lados + 2))}));
    // Centres the sheet across: its leftmost corner, (1, Alto + 1), lies 0.333 * Alto * s to the
    // left of x0.
    const int x0 = int(Round(izquierda + (ancho - 0.333 * lados * s) / 2 + 0.333 * capa.Alto * s));
    // The first corner is (1, 1), which projects 1.332 * s below y0; taking that off puts it at
    // the top of the area.
    const int y0 = int(Round(arriba - 1.332 * s));
    for (int r = 1; r <= capa.Alto; ++r) {
        AvanzarProgreso(int(Round(double(r) / capa.Alto * 100)));
        ComprobarCancelacion();
        for (int c = 1; c <= capa.Ancho; ++c) {
            const TColor col = ColorPixel(img, c, r);
            lz.Pen.Color = lz.Brush.Color = col;
            lz.Polygon({ProyectarOblicuo(c, r, x0, y0, s), ProyectarOblicuo(c + 1, r, x0, y0, s),
                        ProyectarOblicuo(c + 1, r + 1, x0, y0, s), ProyectarOblicuo(c, r + 1, x0, y0, s)});
        }
    }
}

namespace {

// One line of the key: the file name of a layer and the inks it subtracts.
struct TClaveCapa {
    std::string Archivo;
    double R = 0, G = 0, B = 0;
};

// Under the flat sheet, what its colours and crosses are: for each layer a
// ramp from white (no interference) to the colour its inks leave at full
// intensity, named by its file; then the crosses.
void DibujarClaveHolograma(const std::vector<TClaveCapa>& capas, bool cruces, const std::string& ultima,
                           int izquierda, int arriba, int ancho, Lienzo& lz) {
    lz.Font.Nombre = "Arial";
    lz.Font.Negrita = false;
    lz.Font.Escapamiento = 0;
    lz.Font.FijarSize(PuntosLegibles(lz, int(EscalarAPixeles(8))));
    lz.Font.Color = ColorDeDispositivo(0);
    lz.Fondo = ModoFondo::Transparente;
    const int th = lz.TextHeight("M");
    // A step is at most a letter high and the six together take about a quarter of the width, but
    // never less than 2 pixels each.
    const int pasos = 6, paso = std::max(2, std::min(th, ancho / 4 / pasos));
    int y = arriba + th / 4;
    for (const TClaveCapa& c : capas) {
        lz.Brush.Estilo = EstiloBrocha::Solida;
        for (int k = 0; k < pasos; ++k) {
            // Runs from 0 to 1 in fifths. An ink of 200 gives 255, 215, 175, 135, 95 and 55, the
            // same subtraction as RestarTinta makes on a white pixel.
            const double f = double(k) / (pasos - 1);
            auto canal = [&](double tinta) { return std::clamp(int(std::lround(255 - tinta * f)), 0, 255); };
            lz.Brush.Color = ColorDeFondo(ColorDeDispositivo(RGB(canal(c.R), canal(c.G), canal(c.B))));
            lz.FillRect(TRect{izquierda + k * paso, y, izquierda + (k + 1) * paso, y + th - 1});
        }
        lz.Pen.Color = ColorDeDispositivo(0x808080);
        lz.Pen.Ancho = 1;
        // The hollow brush lets the frame go round the ramp without painting over it; the frame
        // also bounds the white first step.
        lz.Brush.Estilo = EstiloBrocha::Clara;
        lz.Rectangle(izquierda, y, izquierda + pasos * paso, y + th - 1);
        const int sitio = ancho - pasos * paso;
        std::string t = " capa " + c.Archivo + ": intensidad de la interferencia de 0 (blanco) a 1";
        // Shorter wordings are tried in turn; the last is drawn even if it is still too wide.
        if (lz.TextWidth(t) > sitio) t = " " + c.Archivo + ": intensidad 0 a 1";
        if (lz.TextWidth(t) > sitio) t = " intensidad 0 a 1";
        lz.TextOut(izquierda + pasos * paso, y, t);
        y += th + th / 4;
    }
    if (!cruces) return;
    const int m = th / 2, cx = izquierda + m + 1, cy = y + th / 2;
    lz.Pen.Color = ColorDeDispositivo(0);
    lz.Pen.Ancho = std::max(2, DecimasMmAPixeles(4));
    lz.MoveTo(cx - m, cy);
    lz.LineTo(cx + m, cy);
    lz.MoveTo(cx, cy - m);
    lz.LineTo(cx, cy + m);
    std::string t = "fuentes de la capa " + ultima;
    if (lz.TextWidth(t) > ancho - 2 * m - 4) t = "fuentes";
    lz.TextOut(izquierda + 2 * m + 4, y, t);
}

}  // namespace

// With "miconos" the whole job goes to TrazarRayos. Otherwise the table is read twice, first to
// check the limit and then to compute and draw.
void DibujarHologramaColor(const TEntradaTrazado& e) {
    if (BuscarParametro("miconos")) {
        TrazarRayos(e);
        return;
    }
    if (!e.Dispositivo || !e.Dispositivo->Lienzo) return;
    TImagenHolograma img;
    ReservarImagenHolograma(img);
    // The last layer read gives the sources marked; the sheet drawn spans
    // every layer made, so a smaller last layer does not crop the others.
    TCapaHolograma capa;
    int ancho = 0, alto = 0;
    bool alguna = false;
    std::vector<TClaveCapa> claves;
    std::string ultima;
    // Refused before any layer is made.
    for (int l = 1; l <= NumLineasParametros && l < int(TablaParametros.size()); ++l) {
        double r = 0, g = 0, b = 0;
        std::string archivo;
        // "natal" layers are exempt because their sampling is fixed at 3 x 3.
        if (LeerLineaHolograma(TablaParametros[std::size_t(l)], r, g, b, archivo) && !EmpiezaNatal(archivo))
            ComprobarSubmuestras();
    }
    for (int l = 1; l <= NumLineasParametros && l < int(TablaParametros.size()); ++l) {
        double r = 0, g = 0, b = 0;
        std::string archivo;
        if (!LeerLineaHolograma(TablaParametros[std::size_t(l)], r, g, b, archivo)) continue;
        TCapaHolograma nueva;
        nueva.TintaR = r;
        nueva.TintaG = g;
        nueva.TintaB = b;
        CalcularCapaHolograma(img, nueva, archivo);
        claves.push_back({archivo, r, g, b});
        ultima = archivo;
        ancho = std::max(ancho, nueva.Ancho);
        alto = std::max(alto, nueva.Alto);
        // Moved only after its sizes have been read; each new layer replaces the one before,
        // sources and steps included.
        capa = std::move(nueva);
        alguna = true;
    }
    // Layers of 200 x 100 and 150 x 300 give a sheet of 200 x 300.
    capa.Ancho = ancho;
    capa.Alto = alto;
    // With no layer both sizes are 0 and the drawing functions would divide by them.
    if (alguna) {
        if (BuscarParametro("plano")) {
            // The key takes a line a layer and one for the crosses under the sheet.
            Lienzo& lz = *e.Dispositivo->Lienzo;
            ConservarDispositivo conservar(*e.Dispositivo);
            // Set before measuring, since the line height depends on the font size.
            lz.Font.FijarSize(PuntosLegibles(lz, int(EscalarAPixeles(8))));
            const int linea = lz.TextHeight("M") + lz.TextHeight("M") / 4;
            // Two layers with lines of 20 pixels ask for 20 * 3 + 10 = 70; the key never takes
            // more than a third of the height from the sheet.
            const int banda = std::min(e.Alto / 3, linea * (int(claves.size()) + 1) + linea / 2);
            DibujarHologramaPlano(img, capa, e.Izquierda, e.Arriba, e.Ancho, e.Alto - banda, *e.Dispositivo);
            const int lado = std::min(e.Ancho, e.Alto - banda);
            DibujarClaveHolograma(claves, !capa.Fuentes.empty(), ultima, e.Izquierda, e.Arriba + lado, e.Ancho, lz);
        } else
            DibujarHologramaOblicuo(img, capa, e.Izquierda, e.Arriba, e.Ancho, e.Alto, *e.Dispositivo);
    }
    LiberarImagenHolograma(img);
}

/*
 * Builds the text of triangle-patch scenes (height grid, ring of fins, tube tree, nested cubes,
 * grid of coloured cubes, cluster of spheres) and paints one pattern straight onto a canvas. A
 * triangle is a name line, two colour lines and three vertex lines, closed by CR LF. Apart from
 * the tree, the scenes are finished as one string before EscribirTextoEscena touches the file; the
 * tree writes tube by tube, its root rewriting the file and the others appending. FuncionRejilla
 * feeds both the height grid and the canvas pattern and reads its crystal from EstadoKino(). The
 * tree and the nested cubes draw from Random(), so the number and order of draws shape their
 * result.
 */
#include "scenes3d/patches/generadores.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <stdexcept>

#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "platform/aleatorio.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "scenes3d/patches/lectortexto.h"
#include "scenes3d/patches/parches.h"
#include "scenes3d/patches/tubos.h"
#include "scenes3d/patches/visorkino.h"

namespace {

constexpr double DosPi = 2.0 * M_PI;

using TCuaterna = std::array<std::uint8_t, 4>;

bool Tiene(std::string_view texto, std::string_view clave) { return texto.find(clave) != std::string_view::npos; }

// Each component takes four columns, so a value of 255 still keeps a blank before it and the line
// is 16 characters long.
std::string LineaColor(const TCuaterna& c) {
    char b[32];
    std::snprintf(b, sizeof b, "%4d%4d%4d%4d", c[0], c[1], c[2], c[3]);
    return b;
}

TCuaterna Hsb(double tono, double saturacion, double brillo) {
    TCuaterna c{};
    HsbACuaternaRgb(c, tono, saturacion, brillo);
    return c;
}

std::string Terna124(double x, double y, double z) {
    return FormatearReal("12.4", x) + " " + FormatearReal("12.4", y) + " " + FormatearReal("12.4", z) + "\r\n";
}

// The fields have no separator of their own. A blank stays between two numbers only while the
// second is above -100 and below 1000, since 1000.00000 already fills the ten columns.
std::string Terna105(const TVector3& v) {
    char b[64];
    std::snprintf(b, sizeof b, "%10.5f%10.5f%10.5f\r\n", v.x, v.y, v.z);
    return b;
}

// The coordinate of index i of n points spread over [a, b]; one point lies at the middle.
double Reparto(double a, double b, int i, int n) { return n > 1 ? a + (b - a) * (i - 1.0) / (n - 1.0) : 0.5 * (a + b); }

// Keeps the sign of x, so callers that want a fraction from 0 to 1 pass the absolute value, as
// EscribirCajaKubic does.
double Frac(double x) { return x - double(Trunc(x)); }

}  // namespace

// Only the mode "a" appends; every other value replaces the file. The name goes through
// NombreSeguro first, and an empty result or a failed write becomes an exception, so callers need
// not test a return value.
void EscribirTextoEscena(const std::string& modo, const std::string& archivo, const std::string& texto) {
    const std::string nombre = NombreSeguro(archivo);
    if (nombre.empty()) throw std::runtime_error("Falta el nombre del archivo de parches");
    const auto ruta = CarpetaTrabajo() / nombre;
    const bool bien = modo == "a" ? AnadirAArchivo(ruta, texto) : EscribirArchivoSeguro(ruta, texto);
    if (!bien) throw std::runtime_error("No se puede escribir " + nombre + " en la carpeta de trabajo");
}

// ---- Height function -------------------------------------------------------------

double FuncionRejilla(int codigo, double x, double y, double& clase, double k, std::string_view guante) {
    // The code is a bit mask and the chosen terms add up. With code 7 and k = 1 at the origin, bit
    // 1 gives 1 and bits 2 and 4 give sin(2 pi x 2.236) / 2.236 = 0.4455 each, about 1.891 in
    // total. Without a crystal bit the class stays 0.
    double valor = 0.0;
    clase = 0.0;
    const double r = std::sqrt(x * x + y * y);
    if (codigo & 1) valor += std::exp(-(x * x + y * y) / 2) * std::cos(DosPi * k * r);
    if (codigo & 2) {
        // A wave from a point above (0, 1), at distance 2 from the plane. The 4 under the root is
        // that distance squared, which keeps the divisor at 2 or more. Bit 4 is the mirror image
        // at (0, -1), so both bits together interfere.
        const double e1 = std::max(std::sqrt(x * x + (y - 1) * (y - 1) + 4), 0.001);
        valor += std::sin(DosPi * k * e1) / e1;
    }
    if (codigo & 4) {
        const double e2 = std::max(std::sqrt(x * x + (y + 1) * (y + 1) + 4), 0.001);
        valor += std::sin(DosPi * k * e2) / e2;
    }
    if (codigo & (8 | 16 | 32)) {
        // The crystal product at (y, x, 0.5): its factors' signs give the classes.
        double producto = 1.0;
        // The product gives the height while the signs of the factors give the class. A factor of
        // exactly 0 counts as not positive.
        int positivos = 0;
        long long signos = 0;
        for (const auto& [d, fase] : EstadoKino().Cristal) {
            const double f = std::cos(DosPi * (k * (d.x * y + d.y * x + d.z * 0.5) - fase));
            producto *= f;
            const bool positivo = f > 0;
            positivos += positivo;
            // Packs the signs as binary digits, the first factor highest, and shifts once more
            // after the last. Signs + - + run 2, 4, 10, so bit 32 then gives class 50.
            signos = (signos + (positivo ? 1 : 0)) * 2;
        }
        // Each crystal bit adds the same product again, so codes 8 and 16 together double it. The
        // class is overwritten instead: the highest of the three bits that is set decides it.
        if (codigo & 8) {
            valor += producto;
            clase = positivos;
        }
        if (codigo & 16) {
            valor += producto;
            // These classes are already hues in degrees for EscribirCeldaRejillaPtc: steps of 72
            // with "full", otherwise 0 for an even and 60 for an odd number of positive factors.
            clase = Tiene(guante, "full") ? positivos * 72.0 : (positivos % 2) * 60.0;
        }
        if (codigo & 32) {
            valor += producto;
            clase = 5.0 * double(signos);
        }
    }
    return valor;
}

// ---- Height fields ------------------------------------------------------------------

void LlenarRejillaAlturas(TRejillaCompleja& rejilla, int codigo, int filas, int columnas, double edad, double k,
                          std::string_view guante) {
    // Samples the square from -2 to 2 on both axes, ends included. The real part holds the height
    // times `edad`, and the imaginary part the unscaled class, so a height of zero still keeps its
    // colour.
    for (int i = 1; i <= filas; ++i) {
        const double y = Reparto(-2, 2, i, filas);
        for (int j = 0; j < columnas; ++j) {
            const double x = Reparto(-2, 2, j + 1, columnas);
            double clase = 0;
            const double v = edad * FuncionRejilla(codigo, x, y, clase, k, guante);
            rejilla(i - 1, j) = TComplejo{float(v), float(clase)};
        }
    }
}

void EscribirTrianguloRejilla(std::string& salida, const std::string& nombre, const TCuaterna& c1,
                              const TCuaterna& c2, const std::array<std::array<double, 3>, 3>& v) {
    // The first two coordinates are whole grid steps counted from the centre and are written
    // without decimals; only the height needs the finer format.
    salida += nombre + "\r\n" + LineaColor(c1) + "\r\n" + LineaColor(c2) + "\r\n";
    for (const auto& p : v)
        salida += FormatearReal("05.0", p[0]) + " " + FormatearReal("05.0", p[1]) + " " + FormatearReal("12.4", p[2]) +
                  "\r\n";
}

void EscribirCeldaRejillaPtc(std::string& salida, const TRejillaCompleja& rejilla, int g, int j, int pasoColumnas,
                             int pasoFilas, int centroColumna, int centroFila, bool penrose) {
    // Rows and columns count from 1 here and from 0 in the grid. A cell reads its neighbours g + 1
    // and j + 1, so g and j must stay below the last row and column.
    auto esquina = [&](int fila, int columna) -> std::array<double, 3> {
        return {double(columna - centroColumna), double(fila - centroFila), rejilla(fila - 1, columna - 1).Re};
    };
    TCuaterna c1{255, 255, 255, 0}, c2{255, 250, 160, 0};
    if (penrose) {
        // The whole cell takes the class of its corner (g, j), so both triangles share one hue;
        // the second colour is the same hue, paler and darker.
        const double clase = rejilla(g - 1, j - 1).Im;
        c1 = Hsb(clase, 1, 1);
        c2 = Hsb(clase, 0.75, 0.75);
    }
    const int sc = std::max(pasoColumnas, 1), sf = std::max(pasoFilas, 1);
    // A cell is marked when its row or column lies a multiple of the step from the centre, on
    // either side. With centre 3 and step 2, columns 1, 3 and 5 qualify. A step below 1 counts as
    // 1 and marks every cell, which also avoids a remainder by zero.
    const bool enLinea = (g - centroFila) % sf == 0 || (j - centroColumna) % sc == 0;
    // The two triangles share the diagonal from (g, j + 1) to (g + 1, j) and together cover the
    // cell.
    EscribirTrianguloRejilla(salida, enLinea ? "12" : "", c1, c2, {esquina(g, j), esquina(g, j + 1), esquina(g + 1, j)});
    EscribirTrianguloRejilla(salida, enLinea ? "13" : "", c1, c2,
                             {esquina(g, j + 1), esquina(g + 1, j + 1), esquina(g + 1, j)});
}

std::string TextoRejillaPtc(const TRejillaCompleja& rejilla, int pasoColumnas, int pasoFilas, int centroColumna,
                            int centroFila, int columnas, int filas, bool penrose) {
    const int nf = std::max(filas, 1), nc = std::max(columnas, 1);
    // The count must match the loops below: two triangles for each cell between neighbouring
    // points. Three rows by four columns give 2 x 2 x 3 = 12, and a single row or column gives a
    // block of 0.
    std::string s = std::to_string(2 * (nf - 1) * (nc - 1)) + "\r\n";
    for (int g = 1; g < nf; ++g)
        for (int j = 1; j < nc; ++j)
            EscribirCeldaRejillaPtc(s, rejilla, g, j, pasoColumnas, pasoFilas, centroColumna, centroFila, penrose);
    return s;
}

void EscribirRejillaPtc(const std::string& modo, const std::string& archivo, const TRejillaCompleja& rejilla,
                        int pasoColumnas, int pasoFilas, int centroColumna, int centroFila, int columnas, int filas,
                        bool penrose) {
    EscribirTextoEscena(modo, archivo,
                        TextoRejillaPtc(rejilla, pasoColumnas, pasoFilas, centroColumna, centroFila, columnas, filas,
                                        penrose));
}

// ---- Pixel pattern --------------------------------------------------------------------

TColor ColorPatron(double clase, char esquema) {
    // Scheme '1' colours every class, '2' only the odd ones, and any other scheme paints odd
    // classes white; even classes get the dull colour in the last two. In the vivid colour the
    // second argument swings between 0.5 and 1: class 3 has hue 216 and 0.75 - 0.25 cos(-24) =
    // 0.52.
    const TColor apagado = ColorHsbSinGuardar(0, 0.7, 0.7);
    const bool impar = Round(clase) % 2 != 0;
    const TColor vivo =
        ColorHsbSinGuardar(72 * clase, 0.75 - 0.25 * std::cos(GradosARadianes(72 * clase - 240)), 1);
    switch (esquema) {
        case '1': return vivo;
        case '2': return impar ? vivo : apagado;
        default: return impar ? TColor(0xFFFFFF) : apagado;
    }
}

bool PintarPatronPixeles(Lienzo& lienzo, int izquierda, int arriba, int ancho, int alto, int columnas, int filas,
                         double longitud, double latitud, int codigo, char esquema, double k,
                         std::string_view guante) {
    // The pattern is a window of 2 to each side of (longitud, latitud). Screen columns run along y
    // and rows along x, with the smallest x at the bottom. Only the class is used; the height
    // returned by FuncionRejilla is dropped.
    const int nc = std::max(columnas, 1), nr = std::max(filas, 1);
    bool unColor = true;
    TColor primero = 0;
    // Cells are square, so the tighter direction decides: 400 by 300 pixels with 50 by 50 cells
    // gives min(8, 6) = 6. The floor of 1 means that more cells than pixels run past the requested
    // area.
    const int s = std::max(std::min(ancho / nc, alto / nr), 1);
    for (int i = 0; i < nc; ++i) {
        const double y = Reparto(latitud - 2, latitud + 2, i + 1, nc);
        for (int j = 0; j < nr; ++j) {
            const double x = Reparto(longitud - 2, longitud + 2, j + 1, nr);
            double clase = 0;
            FuncionRejilla(codigo, x, y, clase, k, guante);
            const TColor c = ColorPatron(clase, esquema);
            if (i == 0 && j == 0) primero = c;
            // Compares with the first cell painted, so the result is true only when the whole
            // pattern came out in one colour.
            unColor = unColor && c == primero;
            if (s == 1) {
                lienzo.SetPixel(izquierda + i + 1, arriba + nr - j - 1, c);
                continue;
            }
            // Pen and brush take the same colour so that the outline of a cell does not show as a
            // grid line.
            lienzo.Pen.Color = c;
            lienzo.Pen.Ancho = 1;
            lienzo.Pen.Estilo = EstiloPluma::Solida;
            lienzo.Brush.Color = c;
            lienzo.Brush.Estilo = EstiloBrocha::Solida;
            const int x0 = izquierda + s * i, y1 = arriba + nr * s - s * j;
            lienzo.Rectangle(x0, y1 - s, x0 + s, y1);
        }
    }
    return unColor;
}

// ---- Ring of fins ---------------------------------------------------------------------

std::string TextoAnilloPtc(int aletas, bool plano, int vueltas, std::string_view guante) {
    const int n = std::max(aletas, 1);
    // Refuses before any text is built. There is one triangle for each fin, so the number of fins
    // is also the count line.
    if (n > TriangulosMaximosEscena)
        throw std::runtime_error(std::string("El anillo pedido tendría "_cp) + std::to_string(n) + " aletas; el límite es "_cp +
                                 std::to_string(TriangulosMaximosEscena));
    std::string s = std::to_string(n) + "\r\n";
    // The keys are looked for anywhere in the text, so "fhue" switches on both "fhu" and "hue".
    const bool fhu = Tiene(guante, "fhu"), hue = Tiene(guante, "hue"), sym = Tiene(guante, "sym");
    for (int i = 1; i <= n; ++i) {
        const double t = DosPi * i / n;
        // With 12 fins and one turn, fin 3 has hue 90 on the second colour under "hue" and the
        // opposite 270 on the first under "fhu". Without these keys the colours are fixed.
        const TCuaterna c1 = fhu ? Hsb(360.0 * i * vueltas / n + 180, 1, 1) : Hsb(0, 1, 1);
        TCuaterna c2 = hue ? Hsb(360.0 * i * vueltas / n, 1, 1) : Hsb(210, 0.75, 1);
        // Has to come after both colours are chosen, because it lets the first override whatever
        // "hue" put in the second.
        if (sym) c2 = c1;
        s += std::string(plano ? "1213." : "1213") + "\r\n" + LineaColor(c1) + "\r\n" + LineaColor(c2) + "\r\n";
        // Each fin stands upright along a radius: its outer edge rises from 0 to 0.25 at radius 1
        // and its third corner lies at radius 0.75 on the floor.
        s += Terna124(std::cos(t), std::sin(t), 0) + Terna124(std::cos(t), std::sin(t), 0.25) +
             Terna124(0.75 * std::cos(t), 0.75 * std::sin(t), 0);
    }
    return s;
}

void EscribirAnilloPtc(const std::string& modo, const std::string& archivo, int aletas, bool plano, int vueltas,
                       std::string_view guante) {
    EscribirTextoEscena(modo, archivo, TextoAnilloPtc(aletas, plano, vueltas, guante));
}

// ---- Tree of tubes ---------------------------------------------------------------------

namespace {

// Of each pair of factors, the first of BFrac/B2 (length) and DFrac/D2 (radius) serves the "r"
// child and the second the "l" child. WFrac and W2 are split differently: they shrink the right
// and the left turn, and both children inherit both turns.
struct TOpcionesArbol {
    double Azar, BFrac, B2, DFrac, D2, WFrac, W2;
    bool Formula, Infijo, Justo, Bdr, Bdl;
};

// Profundidad counts the levels still to draw, this one included: 1 is a leaf and 0 draws nothing.
// Modo is "o" for the root alone, since a later "o" would wipe the tubes already written.
struct TNodoArbol {
    std::string Modo, Etiqueta;
    TVector3 P;
    int Profundidad;
    double Radio, Largo, Angulo, GiroDerecha, GiroIzquierda;
};

// Writes its own tube, then the whole "r" subtree, then the "l" subtree. `hojas` is shared by the
// whole recursion, so leaves are numbered in that order and the first label goes to the leaf
// reached by "r" turns alone.
void Nodo(const std::string& archivo, const TArbolTubos& a, const TOpcionesArbol& o, TNodoArbol n, int& hojas) {
    if (n.Profundidad <= 0) return;
    TRama r;
    r.Origen = n.P;
    // The axis stays in the plane x = 0, with the angle measured from y towards z; 90 degrees
    // points straight along z.
    r.Eje = {0.0f, float(std::cos(GradosARadianes(n.Angulo))), float(std::sin(GradosARadianes(n.Angulo)))};
    // A random helper until the cross product is long enough.
    TVector3 s{}, t;
    // With a zero helper the cross product is zero, so the loop below runs at least once. It ends
    // when normalising has brought the vector to length 1, and repeats if the helper happened to
    // be parallel to the axis.
    ProductoVectorial(r.Eje, s, t);
    while (ProductoEscalar(t, t) <= 0.5) {
        AsignarVector(s, Random(), Random(), Random());
        ProductoVectorial(r.Eje, s, t);
        NormalizarVectorSimple(t);
    }
    r.Traves1 = t;
    ProductoVectorial(r.Eje, r.Traves1, r.Traves2);
    NormalizarVectorSimple(r.Traves2);
    r.Inicio = 0;
    r.Fin = n.Largo;
    r.Tono = 15.0 * n.Profundidad;
    r.Saturacion = 0.5;
    r.Brillo = 1;
    r.RadioInicio = n.Radio;
    // With "justo" the tube ends at the thicker child's starting radius. Otherwise it tapers less:
    // radius 0.125 with both factors 0.5 ends at 0.125 x 0.25^0.25 = 0.088 instead of 0.0625.
    r.RadioFin = o.Justo ? std::max(n.Radio * o.DFrac, n.Radio * o.D2)
                         : n.Radio * std::pow(std::fabs(o.DFrac * o.D2), 0.25);
    double largo = n.Largo;
    if (o.Formula) {
        // Stretches an "r" branch by a power of two, 4 times at depth 3 and not at all at a leaf.
        // The children start at the stretched end and take their length from it too.
        if (o.Infijo && n.Etiqueta == "r") largo *= std::pow(2.0, n.Profundidad - 1);
        // Only the middle half of the branch is drawn, which leaves a gap at both ends.
        r.Inicio = 0.25 * largo;
        r.Fin = 0.75 * largo;
        if (n.Profundidad == 1) {
            ++hojas;
            // Leaves take the characters of PrimeraLinea one by one, and those beyond its end get
            // an empty label. Inner nodes alternate between "*" at odd and "+" at even depth.
            r.Etiqueta = hojas <= int(a.PrimeraLinea.size()) ? a.PrimeraLinea.substr(hojas - 1, 1) : "";
        } else {
            r.Etiqueta = n.Profundidad % 2 ? "*" : "+";
        }
    }
    EscribirTuboPtc(n.Modo, archivo, r, 1, 1, a.Lados, a.Anillos, 0, o.Formula);
    TVector3 p;
    CombinarVectores(n.P, r.Eje, p, 1.0, largo);

    // Scatters the child's length around its nominal value: with Random() between 0 and 1,
    // "rand=0.2" keeps the factor between 0.9 and 1.1. The number is drawn even when Azar is 0, so
    // the sequence does not depend on it.
    double rho = (Random() - 0.5) * o.Azar + 1;
    double angulo = n.Angulo + n.GiroDerecha;
    if (o.Bdr && angulo < 0) angulo = 0;
    Nodo(archivo, a, o,
         {"a", "r", p, n.Profundidad - 1, n.Radio * o.DFrac, largo * o.BFrac * rho, angulo,
          n.GiroDerecha * o.WFrac, n.GiroIzquierda * o.W2},
         hojas);
    rho = (Random() - 0.5) * o.Azar + 1;
    angulo = n.Angulo + n.GiroIzquierda;
    if (o.Bdl && angulo > 60) angulo = 60;
    Nodo(archivo, a, o,
         {"a", "l", p, n.Profundidad - 1, n.Radio * o.D2, largo * o.B2 * rho, angulo, n.GiroDerecha * o.WFrac,
          n.GiroIzquierda * o.W2},
         hojas);
}

}  // namespace

void GenerarArbol(const std::string& archivo, int profundidad, const TArbolTubos& a) {
    const std::string_view g = a.Guante;
    auto clave = [&](const char* c, double defecto) { return LeerRealTrasClave(g, c, " ", defecto); };
    TOpcionesArbol o{};
    o.Azar = clave("rand=", 0);
    o.BFrac = clave("bfrac=", 0.5);
    // The second factor of a pair defaults to the first, so it must be read after it; giving only
    // "bfrac=" yields equal branches.
    o.B2 = clave("b2=", o.BFrac);
    o.DFrac = clave("dfrac=", 0.5);
    o.D2 = clave("d2=", o.DFrac);
    o.WFrac = clave("wfrac=", 0.5);
    o.W2 = clave("w2=", o.WFrac);
    o.Formula = Tiene(g, "formula");
    o.Infijo = Tiene(g, "INFIX");
    o.Justo = Tiene(g, "justo");
    o.Bdr = Tiene(g, "bdr");
    o.Bdl = Tiene(g, "bdl");
    int hojas = 0;
    const int b = std::clamp(profundidad, 1, ProfundidadMaximaArbol);
    const long long porTubo = 2LL * std::max(a.Lados, 3) * std::max(a.Anillos, 1) + (o.Formula ? 1 : 0);
    // A full binary tree of depth b has 2^b - 1 tubes. Depth 5 with 6 sides and 2 rings makes 31 x
    // 24 = 744 triangles, plus one for each tube with "formula". The check has to precede Nodo,
    // whose first tube already replaces the file.
    if (((1LL << b) - 1) * porTubo > TriangulosMaximosEscena)
        throw std::runtime_error(std::string("El árbol pedido tendría "_cp) + std::to_string(((1LL << b) - 1) * porTubo) +
                                 " triángulos; el límite es "_cp + std::to_string(TriangulosMaximosEscena) +
                                 ": baje la edad, W o H");
    Nodo(archivo, a, o, {"o", "t", TVector3{}, b, 0.125, 1.0, clave("WI=", 90), a.Latitud, a.Longitud}, hojas);
}

// ---- Boxes, faces and balls ----------------------------------------------------------

void EscribirCaraPtc(std::string& salida, const std::string& nombre, const std::array<TVector3, 4>& e,
                     const TCuaterna& color) {
    // Splits the face along the diagonal e[0] to e[2]. Both triangles are ordered so that this
    // diagonal runs from their third vertex back to their first, which lets one name suit both.
    const std::string cabeza = nombre + "\r\n" + LineaColor(color) + "\r\n" + LineaColor(color) + "\r\n";
    salida += cabeza + Terna105(e[0]) + Terna105(e[1]) + Terna105(e[2]);
    salida += cabeza + Terna105(e[2]) + Terna105(e[3]) + Terna105(e[0]);
}

// The first vertex is the centre; the other two are opposite corners of the cube with half side r
// around it.
void EscribirBolaPtc(std::string& salida, const TVector3& c, double r, const TCuaterna& color) {
    const float s = float(r);
    salida += ":ball\r\n" + LineaColor(color) + "\r\n" + LineaColor(color) + "\r\n";
    salida += Terna105(c) + Terna105({c.x - s, c.y - s, c.z + s}) + Terna105({c.x + s, c.y + s, c.z - s});
}

void EscribirCajaKubic(std::string& salida, const TVector3& a, const TVector3& b, double valorColor, bool seis) {
    const float x0 = a.x, y0 = a.y, z0 = a.z, x1 = b.x, y1 = b.y, z1 = b.z;
    const std::string nombre = valorColor > 1 ? "" : "1223";
    auto color = [&](double tono) {
        // A negative value packs hue and saturation into one number: -120.999 means hue 120.999
        // with saturation 0.999, so a whole number would lose its colour. Zero gives white faces
        // and a positive value one hue for each pair of opposite faces.
        if (valorColor < 0) return Hsb(std::fabs(valorColor), Frac(std::fabs(valorColor)), 1);
        return Hsb(tono, valorColor == 0 ? 0.0 : 1.0, 1);
    };
    TCuaterna c = color(0);
    c[3] = 0;
    EscribirCaraPtc(salida, nombre, {{{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}}, c);
    c = color(60);
    c[3] = 0;
    EscribirCaraPtc(salida, nombre, {{{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}}, c);
    c = color(240);
    c[3] = 0;
    EscribirCaraPtc(salida, nombre, {{{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}}, c);
    // Without `seis` only the faces at y0, x1 and z1 exist, half the triangles for a box seen from
    // that side.
    if (!seis) return;
    c = color(60);
    EscribirCaraPtc(salida, nombre, {{{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}}, c);
    c = color(0);
    EscribirCaraPtc(salida, nombre, {{{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}}}, c);
    c = color(240);
    EscribirCaraPtc(salida, nombre, {{{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}}, c);
}

// ---- Cubic lattice ---------------------------------------------------------------------

std::string PatronKubic(int patron, const std::string& lineaKubic) {
    // A given line wins over the numbered patterns and is cut or padded with '.' to 27 characters,
    // one for each sub-cube. Character 9i + 3j + l belongs to the cell at (i, j, l).
    if (!lineaKubic.empty()) {
        std::string p = lineaKubic.substr(0, 27);
        p.resize(27, '.');
        return p;
    }
    switch (patron) {
        case 1: return "****.*****.*...*.*****.****";
        case 2: return "*.*...*.*....Q....Q.*QQ.*.*";
        case 3: return "S.S.S.S.s.*.*.*.*.G.G.G.G.G";
        default: return "*.*...*.*....Q....*.*...*.*";
    }
}

namespace {

void Cubo(std::string& s, const TKubic& k, TVector3 a, TVector3 b, int profundidad) {
    // The size is taken before either corner moves, so both ends shrink by the same amount. With
    // Encogido 0.1 a unit box becomes 0.1 to 0.9, and this repeats at every level.
    const TVector3 d{b.x - a.x, b.y - a.y, b.z - a.z};
    const double f = k.Encogido;
    a = {float(a.x + f * d.x), float(a.y + f * d.y), float(a.z + f * d.z)};
    b = {float(b.x - f * d.x), float(b.y - f * d.y), float(b.z - f * d.z)};
    if (profundidad <= 0) {
        EscribirCajaKubic(s, a, b, k.ValorColor, false);
        return;
    }
    const double tx = (b.x - a.x) / 3, ty = (b.y - a.y) / 3, tz = (b.z - a.z) / 3;
    int n = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int l = 0; l < 3; ++l) {
                const char c = k.Patron[n++];
                // Both numbers are drawn before the character is looked at, so each cell uses up
                // two, even an empty one. Drawing them inside the cases would change every later
                // random choice.
                const double r1 = Random(), r2 = Random();
                const TVector3 p{float(a.x + i * tx), float(a.y + j * ty), float(a.z + l * tz)};
                const TVector3 q{float(p.x + tx), float(p.y + ty), float(p.z + tz)};
                // 'G' is kept only when its draw is within UmbralG, otherwise the cell stays
                // empty. 'Q' becomes an undivided box, and 'S' does so when its draw exceeds
                // UmbralS. Any other character, 's' included, is divided further.
                switch (c) {
                    case '.': break;
                    case 'G':
                        if (r1 <= k.UmbralG) Cubo(s, k, p, q, profundidad - 1);
                        break;
                    case 'Q': Cubo(s, k, p, q, 0); break;
                    case 'S': Cubo(s, k, p, q, r2 > k.UmbralS ? 0 : profundidad - 1); break;
                    default: Cubo(s, k, p, q, profundidad - 1);
                }
            }
}

}  // namespace

std::string TextoKubic(const TKubic& k) {
    std::string s = "999999\r\n";
    TKubic c = k;
    // Cubo indexes 27 characters without a check, so a shorter pattern has to be padded here. The
    // depth limit matters because a full pattern multiplies the boxes by 27 at each level: depth 3
    // gives 19683 boxes of six triangles.
    c.Patron.resize(27, '.');
    Cubo(s, c, {0, 0, 0}, {1, 1, 1}, std::clamp(k.Profundidad, 0, ProfundidadMaximaKubic));
    return s;
}

void GenerarKubic(const std::string& archivo, const TKubic& k) { EscribirTextoEscena("o", archivo, TextoKubic(k)); }

// ---- Grid of coloured cubes -------------------------------------------------------------

std::string TextoCuboColor(int nx, int ny, int nz, bool modoColor) {
    const int n[3] = {std::clamp(nx, 1, PuntosMaximosCubo), std::clamp(ny, 1, PuntosMaximosCubo),
                      std::clamp(nz, 1, PuntosMaximosCubo)};
    // Each axis has n + 1 points from -0.666 to 0.666, so a limit of n on all three gives (n +
    // 1)^3 cubes.
    auto coord = [&](int i, int eje) { return i * 1.332 / n[eje] - 0.666; };
    auto valor = [&](int i, int j, int l) {
        const double x = coord(i, 0), y = coord(j, 1), z = coord(l, 2);
        return std::atan(32 * (x + y)) * std::atan(32 * z) *
                   std::exp(-3 * ((x + y) * (x + y) + (x - y) * (x - y) + z * z)) +
               1;
    };
    double menor = 1e300, mayor = -1e300;
    for (int i = 0; i <= n[0]; ++i)
        for (int j = 0; j <= n[1]; ++j)
            for (int l = 0; l <= n[2]; ++l) {
                // The first pass must measure the same quantity that the second one scales: the
                // signed value for colour, the absolute value for size. Otherwise hues or sides
                // would leave their range.
                const double v = modoColor ? valor(i, j, l) : std::fabs(valor(i, j, l));
                menor = std::min(menor, v);
                mayor = std::max(mayor, v);
            }
    // A constant field would make the range zero; 1 keeps the divisions below defined.
    const double rango = mayor > menor ? mayor - menor : 1.0;
    const double paso = 1.332 / std::max({n[0], n[1], n[2]});
    const TCuaterna blanco{255, 255, 255, 0};
    std::string s = "999999\r\n";
    for (int i = 0; i <= n[0]; ++i)
        for (int j = 0; j <= n[1]; ++j)
            for (int l = 0; l <= n[2]; ++l) {
                const double v = valor(i, j, l);
                double lado, h;
                if (modoColor) {
                    lado = 0.2 * paso;
                    // The smallest value gets hue 240 and the largest hue 0; halfway gives
                    // 120.999. Truncating and adding 0.999 fixes the fraction, which
                    // EscribirCajaKubic reads as saturation.
                    h = double(Trunc(Normalizar360((1 - (v - menor) / rango) * 240))) + 0.999;
                } else {
                    // The side grows from zero at the smallest magnitude to a third of the point
                    // spacing at the largest, so neighbouring cubes never touch.
                    lado = paso * 0.333 * (std::fabs(v) - menor) / rango;
                    h = 1.999;
                }
                const TVector3 c{float(coord(i, 0)), float(coord(j, 1)), float(coord(l, 2))};
                const float m = float(lado / 2);
                EscribirCajaKubic(s, {c.x - m, c.y - m, c.z - m}, {c.x + m, c.y + m, c.z + m}, -h, true);
                EscribirBolaPtc(s, c, m, blanco);
            }
    return s;
}

void GenerarCuboColor(const std::string& archivo, int nx, int ny, int nz, bool modoColor) {
    EscribirTextoEscena("o", archivo, TextoCuboColor(nx, ny, nz, modoColor));
}

// ---- Cluster of spheres -------------------------------------------------------------------

std::vector<TTrianguloIco> LeerIcosaedroDeTexto(std::string_view texto, const std::string& nombre) {
    // Reading starts at a triangle's name line, with no count line before it: three lines are
    // skipped, then one vertex is read from each of the next three. A triangle cut short ends the
    // reading and is dropped without an error.
    LectorTextoEscena l(texto, nombre);
    std::vector<TTrianguloIco> caras;
    while (!l.Fin()) {
        for (int i = 0; i < 3; ++i) l.SaltarLinea();
        TTrianguloIco t;
        bool completo = true;
        for (auto& v : t) {
            double x = 0, y = 0, z = 0;
            if (!l.Real(x) || !l.Real(y) || !l.Real(z)) {
                completo = false;
                break;
            }
            // The vertex is kept in single precision: a larger number would become infinite.
            constexpr double mayor = std::numeric_limits<float>::max();
            // Written as a negated comparison so that a value that is not a number is refused too.
            if (!(std::fabs(x) <= mayor && std::fabs(y) <= mayor && std::fabs(z) <= mayor))
                throw std::runtime_error(nombre + ", " + "línea"_cp + " " + std::to_string(l.Linea()) +
                                         ": coordenada demasiado grande");
            l.SaltarLinea();
            AsignarVector(v, x, y, z);
        }
        if (!completo) break;
        caras.push_back(t);
    }
    return caras;
}

std::vector<TTrianguloIco> LeerIcosaedroPtc() {
    std::string texto;
    if (!LeerArchivo(BuscarArchivo(CarpetaTrabajo(), "bucky.ptc"), texto))
        throw std::runtime_error("No se puede leer bucky.ptc de la carpeta de trabajo");
    auto caras = LeerIcosaedroDeTexto(texto, "bucky.ptc");
    if (caras.empty()) throw std::runtime_error("bucky.ptc no tiene ningún triángulo"_cp);
    return caras;
}

namespace {

// Draws one body and then its ring of children, each with one level less, so two levels give one
// body, `hijos` bodies and `hijos` squared balls. The context is shared by all calls, so the
// drawing fields are set again before each body.
void Esfera(TContextoEscritorParches& ctx, const std::vector<TTrianguloIco>& ico, const TVector3& c, double s,
            double tono, int hijos, int niveles, double factor) {
    const TCuaterna k = Hsb(tono, 1, 1);
    ctx.Frente = {k[0], k[1], k[2]};
    if (niveles < 1) {
        ctx.Nombre = ":ball";
        ctx.Dorso = ctx.Frente;
        ctx.Escala = 1;
        // The ball's corners are already absolute, so the scale and origin left by a parent body
        // must be reset or the ball would be moved twice.
        ctx.OrigenX = ctx.OrigenY = ctx.OrigenZ = 0;
        const float f = float(s);
        EscribirParche(false, 0, c, {c.x - f, c.y - f, c.z + f}, {c.x + f, c.y + f, c.z - f}, ctx);
    } else {
        ctx.Nombre = "121323";
        // Halving and adding 128 gives a lighter shade that cannot pass 255.
        ctx.Dorso = {k[0] / 2 + 128, k[1] / 2 + 128, k[2] / 2 + 128};
        ctx.Escala = s;
        ctx.OrigenX = c.x;
        ctx.OrigenY = c.y;
        ctx.OrigenZ = c.z;
        ctx.TrianguloMedio = true;
        // Bodies nearer the root are divided more finely: three levels give 2 to the root and 1 to
        // its children.
        const int sub = niveles >= 2 ? niveles - 1 : 0;
        for (const auto& t : ico) EscribirParche(false, sub, t[0], t[1], t[2], ctx);
    }
    if (niveles < 1) return;
    for (int i = 0; i < hijos; ++i) {
        const double a = DosPi * i / hijos;
        // With radius 1, factor 0.5 and four children, the ring has radius 0.5 at height 1.5 and
        // each child has radius 0.25. Their hues lie 45, 135, 225 and 315 degrees beyond the
        // parent's.
        const TVector3 p{float(c.x + std::cos(a) * s * factor), float(c.y + std::sin(a) * s * factor),
                         float(c.z + s * (factor + 1))};
        Esfera(ctx, ico, p, s * factor * 0.5, Normalizar360((i + 0.5) / hijos * 360 + tono), hijos, niveles - 1,
               factor);
    }
}

}  // namespace

std::string TextoRacimo(const std::vector<TTrianguloIco>& ico, int hijos, int niveles, double factor) {
    // Twelve children over five levels come to some 870 000 patches on the
    // 20 faces of "bucky.ptc"; a finer "bucky.ptc" passes a block's count.
    TContextoEscritorParches ctx;
    ctx.Bloques.emplace();
    // The block header has to open the text before Esfera adds the first patch.
    ctx.Salida = ctx.Bloques->Cabecera();
    Esfera(ctx, ico, TVector3{}, 1.0, 0.0, std::clamp(hijos, 0, HijosMaximosRacimo), std::clamp(niveles, 0, NivelesMaximosRacimo), factor);
    return ctx.Salida;
}

void GenerarRacimo(const std::string& archivo, const std::vector<TTrianguloIco>& ico, int hijos, int niveles,
                   double factor) {
    EscribirTextoEscena("o", archivo, TextoRacimo(ico, hijos, niveles, factor));
}

/*
 * Solves the bending of a thin plate, a ring or one sector of it, on a polar grid by damped
 * relaxation, and writes the result as coloured triangles to "surf.ptc" and its numbered
 * successors. CalcularPlaca reads the options, EjecutarPlaca runs them, and the flags left in
 * TPlaca are turned into exceptions at the end. Fields are indexed (row, column) from 1, with one
 * ghost row or column on each side that has to be refilled before a field is differenced. Preparar
 * must come first, since it sizes the grid, the load and the stiffness that the later steps read.
 * Each relaxation step takes the Laplacian twice, forms the residual and moves velocity and then
 * deflection.
 */
#include "scenes3d/models/placa.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "scenes3d/patches/visorkino.h"

namespace {

constexpr double Pi = std::numbers::pi;

bool Tiene(const std::string& texto, const char* palabra) { return texto.find(palabra) != std::string::npos; }

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int Redondear(double x) { return static_cast<int>(std::lround(x)); }

// LAP = D2R + D1R / r + D2W / r^2 at the nodes.
void Laplaciano(const TPlaca& p, const TCampoPlaca& rr, const TCampoPlaca& r1, const TCampoPlaca& tt,
                TCampoPlaca& out) {
    // With r0 = 0 the first row has R = 0 and comes out non-finite here; EjecutarPlaca finds that
    // through Finito and stops before writing the block.
    for (int j = 1; j <= p.Nr; ++j)
        for (int i = 1; i <= p.Nt; ++i)
            out(j, i) = rr(j, i) + r1(j, i) / p.R[j] + tt(j, i) / (p.R[j] * p.R[j]);
}

// Steps 1 and 3 to 5 of a relaxation step: LAP1, LAP2 and the residual.
void Residuo(TPlaca& p) {
    // The choice only changes the ghost rows beyond the two edges; the wrapped ghost columns are
    // the same in both cases.
    if (p.Empotrado)
        RellenarFantasmasEmpotrado(p, p.W);
    else
        RellenarFantasmas(p, p.W);
    D2R(p, p.W, p.Wrr);
    D1R(p, p.W, p.Wr);
    D2W(p, p.W, p.Wtt);
    Laplaciano(p, p.Wrr, p.Wr, p.Wtt, p.Lap1);
    // D2R, D1R and D2W read ghosts of Lap1 in Residuo2, and Esfuerzos reads them in its centred
    // gradient, so they are filled here, before either runs. Ghost rows are 0, not extrapolated.
    RellenarFantasmas(p, p.Lap1);
}

// Needs Lap1 and its ghosts from Residuo on the same W. The residual is load minus D times the
// double Laplacian, which is 0 at every free node once the plate is in balance.
void Residuo2(TPlaca& p, bool limpiarApoyos) {
    D2R(p, p.Lap1, p.Lrr);
    D1R(p, p.Lap1, p.Lr);
    D2W(p, p.Lap1, p.Ltt);
    Laplaciano(p, p.Lrr, p.Lr, p.Ltt, p.Lap2);
    for (int j = 1; j <= p.Nr; ++j)
        for (int i = 1; i <= p.Nt; ++i) p.Res(j, i) = p.Q(j, i) - p.D * p.Lap2(j, i);
    // The edge rows are held and are also the ones whose second Laplacian reads the zero ghost
    // rows of Lap1, so their residual carries no meaning and is cleared.
    for (int i = 1; i <= p.Nt; ++i) p.Res(1, i) = p.Res(p.Nr, i) = 0.0;
    // A support is a whole column from inner to outer edge. With no residual its nodes get no
    // push, so the spoke stays where it is; "NORAD" in the name leaves the spokes free.
    if (limpiarApoyos)
        for (int col : p.Apoyos)
            for (int j = 1; j <= p.Nr; ++j) p.Res(j, col) = 0.0;
}

// Cartesian curvatures, the gradient of LAP1, moments and shears.
void Esfuerzos(TPlaca& p) {
    // Relies on Residuo having just filled the ghosts of W and computed Wr, Wrr and Wtt; it must
    // also run before Relajar moves W, or the derivatives would mix two states.
    D1W(p, p.W, p.Wt);
    // The mixed derivative needs the angular ghosts of the radial slope, which D1R does not
    // produce; they are filled on a copy so that Wr itself is not touched.
    TCampoPlaca wr = p.Wr;
    RellenarFantasmas(p, wr);
    D1W(p, wr, p.Wrt);
    const double nu = p.A.Nu;
    for (int j = 1; j <= p.Nr; ++j) {
        const double r = p.R[j];
        for (int i = 1; i <= p.Nt; ++i) {
            const double c = p.Cos[i], s = p.Sin[i];
            const double wrr = p.Wrr(j, i), w1 = p.Wr(j, i), wrt = p.Wrt(j, i), wt = p.Wt(j, i),
                         wtt = p.Wtt(j, i);
            // Chain rule from polar to Cartesian second derivatives. At angle 0 (c = 1, s = 0) the
            // three reduce to Wxx = Wrr, Wyy = Wr / r + Wtt / r^2 and Wxy = Wrt / r - Wt / r^2. At
            // any angle Wxx + Wyy equals the polar Laplacian, a handy check after a change.
            p.Wxx(j, i) = c * c * wrr + (s * s * w1 - 2 * s * c * wrt) / r + (s * s * wtt + 2 * s * c * wt) / (r * r);
            p.Wyy(j, i) = s * s * wrr + (2 * s * c * wrt + c * c * w1) / r + (c * c * wtt - 2 * s * c * wt) / (r * r);
            p.Wxy(j, i) = s * c * wrr + ((c * c - s * s) * wrt - s * c * w1) / r +
                          ((s * s - c * c) * wt - s * c * wtt) / (r * r);
            // Centred differences over two intervals, then turned from the radial and angular
            // directions to x and y. The angular part is divided by r because lt is a slope per
            // radian.
            const double lr = (p.Lap1(j + 1, i) - p.Lap1(j - 1, i)) / (p.R[j + 1] - p.R[j - 1]);
            const double lt = (p.Lap1(j, i + 1) - p.Lap1(j, i - 1)) / (p.Th[i + 1] - p.Th[i - 1]);
            p.Gx(j, i) = c * lr - s * lt / r;
            p.Gy(j, i) = s * lr + c * lt / r;
            // Moments follow from the curvatures with Poisson's coupling, and the shears from the
            // gradient of the Laplacian, all with the sign that makes a positive curvature a
            // negative moment.
            p.Mx(j, i) = -p.D * (p.Wxx(j, i) + nu * p.Wyy(j, i));
            p.My(j, i) = -p.D * (p.Wyy(j, i) + nu * p.Wxx(j, i));
            p.Mxy(j, i) = -(1 - nu) * p.D * p.Wxy(j, i);
            p.Qx(j, i) = -p.D * p.Gx(j, i);
            p.Qy(j, i) = -p.D * p.Gy(j, i);
        }
    }
}

// One step of the run. On the last step of a block Esfuerzos runs between the two halves, so
// slopes, curvatures, moments and shears belong to the deflection before this step's move, while W
// and V are written after it.
void Relajar(TPlaca& p, bool ultimo) {
    Residuo(p);
    if (ultimo) Esfuerzos(p);
    Residuo2(p, !p.Norad);
    const double d = p.Paso;
    for (int j = 2; j <= p.Nr - 1; ++j)
        for (int i = 1; i <= p.Nt; ++i) {
            // Velocity is updated first and the deflection moves with the new value; the stability
            // limit in AjustarPasoEstable holds for this order only. The residual was finished for
            // the whole grid beforehand, so the order in which nodes are visited does not matter.
            double& v = p.V(j, i);
            v += d * (p.Res(j, i) - p.A.Resistencia * v);
            p.W(j, i) += d * v;
        }
    ++p.PasosHechos;
}

std::string Entero3(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%3d", v);
    return b;
}

// Hue of the signed scheme: yellow at 0, towards blue for the largest
// positive value and towards red/magenta for the most negative one.
double TonoConSigno(double v, double mn, double mx) {
    // The largest value gets hue 60 - 120 = -60, half of it gets 0, and the most negative gets 60
    // + 180 = 240. The two sides are scaled separately, so equal hue distances from yellow do not
    // mean equal sizes.
    if (v > 0) return 60 - 120 * v / (mx > 0 ? mx : 1.0);
    const double m = -mn > 0 ? -mn : 1.0;
    return 60 + 180 * std::fabs(v / m);
}

struct TSuperficie {
    const TCampoPlaca* Alto;
    const TCampoPlaca* Color;
    bool Rango;  // range scheme ("ZZ")
};

// Streams the surface row by row: a large grid is never held as one text.
// With a gauge (0..100) the progress window hears of the run after every row
// and false is returned once "Cancelar" was pressed (the file is then left
// unfinished for the caller to drop).
bool EscribirSuperficie(const TPlaca& p, const TSuperficie& sup, EscritorArchivoSeguro& salida, int gauge = -1) {
    std::string texto;
    int a = 1, b = 0;
    // A negative age in a test drops the outermost rows and columns from both the drawing and the
    // colour scale; there the differences read ghost values that do not follow the trial function.
    if (p.A.Prueba && p.A.Edad < 0) a = 2, b = 1;
    const int jFin = p.Nr - b - 1;
    int iFin = p.Nt - b - 1;
    // A negative age draws only a wedge of the ring. With 49 columns, 49 / 10 rounds to 5 and the
    // last cell is 5 + 1 = 6 instead of 48.
    if (p.Anillo && p.A.Edad < 0) iFin = std::min(iFin, Redondear(p.Nt / 10.0) + a);
    double mn = std::numeric_limits<double>::infinity(), mx = -mn;
    bool visto = false;
    // The extremes are taken beyond the wedge, over the whole ring, so a wedge has the same
    // colours as the full drawing.
    for (int j = a; j <= p.Nr - b; ++j)
        for (int i = a; i <= p.Nt - b; ++i) {
            const double v = (*sup.Color)(j, i);
            mn = std::min(mn, v);
            mx = std::max(mx, v);
            visto = true;
        }
    // Two rows in a reduced test leave no node to scan and would keep the infinite start values.
    if (!visto) mn = -1, mx = 1;
    // A flat field has no range to divide by; lowering the minimum by 1 makes the divisor 1, and
    // every face gets hue 0.
    if (sup.Rango && mn >= mx) mn = mx - 1;
    const std::string n1 = p.Nog ? " " : "123", n2 = p.Nog ? " " : "2313";
    auto vertice = [&](int j, int i) {
        return FormatearReal("14.7", p.X(j, i)) + " " + FormatearReal("14.7", p.Y(j, i)) + " " +
               FormatearReal("14.7", p.Escala * (*sup.Alto)(j, i)) + "\r\n";
    };
    auto parche = [&](const std::string& nombre, int j1, int i1, int j2, int i2, int j3, int i3) {
        // A face has one colour, from the mean of its three corners.
        const double v = ((*sup.Color)(j1, i1) + (*sup.Color)(j2, i2) + (*sup.Color)(j3, i3)) / 3;
        // In the range scheme the lowest value gets hue 360, the middle 180 and the highest 0.
        const double tono = sup.Rango ? 360 - (v - mn) * 360 / (mx - mn) : TonoConSigno(v, mn, mx);
        int r = 0, g = 0, bl = 0;
        HsbARgb(tono, 0.5, 1, r, g, bl);
        texto += nombre + "\r\n";
        texto += Entero3(r) + " " + Entero3(g) + " " + Entero3(bl) + " 0\r\n";
        // The second colour line is halfway from the first to white: a component of 55 becomes 255
        // - 200 / 2 = 155.
        texto += Entero3(255 - (255 - r) / 2) + " " + Entero3(255 - (255 - g) / 2) + " " +
                 Entero3(255 - (255 - bl) / 2) + " 0\r\n";
        texto += vertice(j1, i1) + vertice(j2, i2) + vertice(j3, i3);
    };
    for (int j = a; j <= jFin; ++j) {
        for (int i = a; i <= iFin; ++i) {
            // The two triangles share the diagonal from (j, i) to (j + 1, i + 1) and go round in
            // the same direction.
            parche(n1, j, i, j + 1, i, j + 1, i + 1);
            parche(n2, j, i, j + 1, i + 1, j, i + 1);
        }
        salida.Escribir(texto);
        texto.clear();
        if (gauge >= 0) {
            AvanzarProgreso(gauge);
            if (ProgresoCancelado()) return false;
        }
    }
    return true;
}

// Patches one surface writes (two per grid cell drawn).
long long ParchesSuperficie(const TPlaca& p) {
    // These bounds have to stay equal to those in EscribirSuperficie, because LimitesPlaca judges
    // the size of the files by this count. For 9 rows and 49 columns the full ring gives 2 x 8 x
    // 48 = 768 patches, and the wedge 2 x 8 x 6 = 96.
    int a = 1, b = 0;
    if (p.A.Prueba && p.A.Edad < 0) a = 2, b = 1;
    const int jFin = p.Nr - b - 1;
    int iFin = p.Nt - b - 1;
    if (p.Anillo && p.A.Edad < 0) iFin = std::min(iFin, Redondear(p.Nt / 10.0) + a);
    return 2LL * std::max(jFin - a + 1, 0) * std::max(iFin - a + 1, 0);
}

std::string Titulo(const TPlaca& p, const std::string& codigo, int pasos) {
    std::string palabra = p.A.Archivo + "  ";
    // The grid is given in intervals, hence Nr - 1. The time is steps times "deltat=" alone; "UT="
    // is not part of it.
    return "999999 " + palabra + codigo + " " + std::to_string(p.Sectores) + "x" + std::to_string(p.H) + "|" +
           std::to_string(p.Nr - 1) + "  i=" + std::to_string(pasos) + "  t=" +
           FormatearReal("15.8", pasos * p.A.DeltaT) + "  x" + FormatearReal("15.7", p.Escala) + "\r\n";
}

bool Finito(const TPlaca& p, const TCampoPlaca& f) {
    for (int j = 1; j <= p.Nr; ++j)
        for (int i = 1; i <= p.Nt; ++i)
            if (!std::isfinite(f(j, i))) return false;
    return true;
}

void Cerrar(TPlaca& p, const std::string& nombre, EscritorArchivoSeguro& salida) {
    // A name enters Archivos only after its file closed well; AnotarClavesPlaca works from that
    // list.
    if (salida.Cerrar())
        p.Archivos.push_back(nombre);
    else if (p.Mensaje.empty()) {
        p.FalloArchivo = true;
        p.Mensaje = "placa: no se puede escribir " + nombre + " en la carpeta de trabajo.";
    }
}

void Preparar(TPlaca& p) {
    const TAjustesPlaca& a = p.A;
    p.Norad = Tiene(a.Nombre, "NORAD");
    p.Nog = a.Prueba ? Tiene(a.Lugar, "NOG") : Tiene(a.Nombre, "NOG");
    p.Anillo = a.Prueba || Tiene(a.Lugar, "gaus") || Tiene(a.Lugar, "todo") || Tiene(a.Lugar, "total");
    // Rows are radial intervals plus one. The clamp comes before LimitesPlaca, which therefore
    // tests the unclamped values in A; a test run skips those limits and has only this clamp to
    // bound its grid.
    p.Nr = std::clamp(Redondear(a.W) + 1, 2, 91);
    p.H = Redondear(a.H);
    p.Sectores = std::max(a.Sectores, 1);
    if (p.Anillo) {
        p.Span = 2 * Pi;
        p.Inicio = 0;
        // The last column lies on the same spoke as the first, one full turn later. With 12
        // sectors of 4 intervals there are 49 columns, 7.5 degrees apart.
        p.Nt = std::clamp(p.Sectores * p.H + 1, 2, 721);
    } else {
        // Span and start need the real number of sectors, so they are computed before it is set to
        // 1. Twelve sectors give a piece from -15 to 15 degrees.
        p.Span = 2 * Pi / p.Sectores;
        p.Inicio = -Pi / p.Sectores;
        p.Sectores = 1;
        // Clamped as the ring is: 0 intervals would divide by zero and a
        // large count would run past the tables.
        p.Nt = std::clamp(p.H + 1, 2, 721);
    }
    // An age of practically 0 would flatten the drawing, so the height factor becomes 1. The sign
    // is dropped here and read from A.Edad where the drawn part is chosen.
    double s = a.Edad;
    if (std::fabs(s) < 0.001) s = 1;
    p.Escala = std::fabs(s);
    // Without "E=" the modulus is Ep times the cube root of fcd. The defaults give 52000 x 7.368 =
    // about 383139, and with h = 17 and nu = 1/6 a stiffness of about 1.61e8.
    p.D = (a.EDado ? a.E : a.Ep * std::cbrt(a.Fcd)) * a.Grosor * a.Grosor * a.Grosor / (12 * (1 - a.Nu * a.Nu));
    p.Paso = a.UT * a.DeltaT;
    p.R.resize(std::size_t(p.Nr) + 2);
    // The same formula gives the ghost radii. From 800 to 1600 with 9 rows the spacing is 100,
    // R[1] is 800, R[9] is 1600, and the ghosts lie at 700 and 1700.
    for (int j = 0; j <= p.Nr + 1; ++j) p.R[j] = a.R0 + (a.R1 - a.R0) * (j - 1) / (p.Nr - 1);
    p.Th.resize(std::size_t(p.Nt) + 2);
    p.Cos.resize(p.Th.size());
    p.Sin.resize(p.Th.size());
    for (int i = 0; i <= p.Nt + 1; ++i) {
        p.Th[i] = p.Inicio + p.Span * (i - 1) / (p.Nt - 1);
        p.Cos[i] = std::cos(p.Th[i]);
        p.Sin[i] = std::sin(p.Th[i]);
    }
    for (TCampoPlaca* f : {&p.X, &p.Y, &p.W, &p.V, &p.Q, &p.Res, &p.Wr, &p.Wrr, &p.Wt, &p.Wtt, &p.Lap1, &p.Lap2,
                           &p.Lr, &p.Lrr, &p.Ltt, &p.Wrt, &p.Wxx, &p.Wyy, &p.Wxy, &p.Gx, &p.Gy, &p.Mx, &p.My,
                           &p.Mxy, &p.Qx, &p.Qy})
        f->Dimensionar(p.Nr, p.Nt);
    for (int j = 0; j <= p.Nr + 1; ++j)
        for (int i = 0; i <= p.Nt + 1; ++i) {
            p.X(j, i) = p.R[j] * p.Cos[i];
            p.Y(j, i) = p.R[j] * p.Sin[i];
        }
    const bool gaus = Tiene(a.Lugar, "gaus");
    for (int j = 1; j <= p.Nr; ++j)
        for (int i = 1; i <= p.Nt; ++i) {
            const double x = p.X(j, i), y = p.Y(j, i);
            double q = a.Carga;
            // The bell load replaces "carga=" altogether. With "wload=" 1 it is -2/72 at its
            // centre and falls to -1/72 far away; "extra=" still multiplies it.
            if (gaus)
                q = -(1 + a.WCarga * std::exp(-((x - a.XCarga) * (x - a.XCarga) + (y - a.YCarga) * (y - a.YCarga)) /
                                              (2 * a.SCarga * a.SCarga))) / 72;
            p.Q(j, i) = q * a.Extra;
        }
    // In the ring the supports are the sector borders, for 12 sectors of 4 intervals columns 1, 5,
    // 9 up to 49, first and last being the same spoke. A single sector has its two sides. The
    // range test is needed because Nt may have been clamped below the last border.
    for (int k = 0; k <= p.Sectores; ++k) {
        const int col = p.Anillo ? k * p.H + 1 : (k == 0 ? 1 : p.Nt);
        if (col >= 1 && col <= p.Nt) p.Apoyos.push_back(col);
    }
}

void Prueba(TPlaca& p) {
    // Any place text that does not begin with "a" or "o" gets the cosine trial.
    p.LetraPrueba = (!p.A.Lugar.empty() && (p.A.Lugar[0] == 'o' || p.A.Lugar[0] == 'a')) ? p.A.Lugar[0] : 'o';
    for (int j = 0; j <= p.Nr + 1; ++j)
        for (int i = 0; i <= p.Nt + 1; ++i) {
            const double x = p.X(j, i), y = p.Y(j, i);
            const bool nodo = j >= 1 && j <= p.Nr && i >= 1 && i <= p.Nt;
            if (p.LetraPrueba == 'a') {
                // This is r^4 / 10, whose double Laplacian is 64 / 10 = 6.4 everywhere, so Lap2
                // can be compared directly with the constant put in Q.
                p.W(j, i) = (x * x + y * y) * (x * x + y * y) / 10;
                if (nodo) p.Q(j, i) = 6.4;
            } else {
                // Each Laplacian of cos(x + y) multiplies it by -2, so two of them give the factor
                // 4 used for Q.
                p.W(j, i) = std::cos(x + y);
                if (nodo) p.Q(j, i) = 4 * std::cos(x + y);
            }
        }
    // One evaluation and no relaxation: W stays the trial function inside the grid, and the
    // supports are not cleared, so the residual can be seen on the spokes as well.
    Residuo(p);
    Residuo2(p, false);
    struct TCodigo {
        const char* Codigo;
        const TCampoPlaca* Alto;
        const TCampoPlaca* Color;
    };
    const TCodigo codigos[] = {
        {"HLAP", &p.Lap2, &p.Lap2}, {"HLOA", &p.Q, &p.Q},       {"HRES", &p.Res, &p.Res},
        {"Z", &p.W, &p.W},          {"D2R", &p.W, &p.Wrr},      {"D2W", &p.W, &p.Wtt},
        {"D1R", &p.W, &p.Wr},       {"LAP1", &p.W, &p.Lap1},    {"LAP2", &p.W, &p.Lap2},
        {"LOA", &p.W, &p.Q},        {"RES", &p.W, &p.Res},
    };
    // Without a code there is no surface: no title-only file replaces the last one.
    for (const TCodigo& c : codigos)
        if (p.A.Lugar.rfind(c.Codigo, 0) == 0) {
            // The place text must begin with the code, and the first match ends the search, so a
            // test writes at most one surface.
            EscritorArchivoSeguro salida(CarpetaTrabajo() / "surf.ptc");
            salida.Escribir(Titulo(p, "", p.A.Pasos));
            EscribirSuperficie(p, {c.Alto, c.Color, false}, salida);
            Cerrar(p, "surf.ptc", salida);
            break;
        }
}

// The sentence a refusal adds when the page did not set the option: the
// value refused is the option's default.
std::string PorDefecto(const char* opcion, int valor) {
    return " El " + std::to_string(valor) + std::string(" es el valor por defecto: la página no da \""_cp) + opcion +
           "\".";
}

// The refusals of values past the documented limits (see the README): the
// grid, the blocks (one file each), the steps and the patches written.
bool LimitesPlaca(TPlaca& p) {
    const TAjustesPlaca& a = p.A;
    auto rehusar = [&](const char* opcion, double valor, double maximo) {
        p.Mensaje = MensajeLimite("placa", opcion, valor, maximo);
        return false;
    };
    if (Redondear(a.W) + 1 > LimitePlacaFilas) return rehusar("ondaarm=", Redondear(a.W), LimitePlacaFilas - 1);
    // One column is taken off before dividing because the closing spoke is shared; in a ring the
    // rest is divided among the sectors.
    const int hMax = (LimitePlacaColumnas - 1) / (p.Anillo ? std::max(a.Sectores, 1) : 1);
    if (Redondear(a.H) > hMax) return rehusar("armonico=", Redondear(a.H), hMax);
    if (a.UT * a.DeltaT < 0) {
        p.Mensaje = MensajeMinimo("placa", "UT= x deltat=", a.UT * a.DeltaT, 0);
        return false;
    }
    // The codes are the ones in the table of EjecutarPlaca, and each one found adds a surface to
    // every block's file. A code added there has to be added here too, or its patches go
    // uncounted.
    int codigos = 0;
    for (const char* c : {"HD1R", "HD2R", "HD1W", "HD2W", "HD1X", "HD2X", "HLAP", "HVX", "HVY", "HMX", "HMY", "HTXY",
                          "ZVEL", "HVEL", "ZRES", "HRES"})
        codigos += Tiene(a.Nombre, c) ? 1 : 0;
    // A name without codes still writes the deflection, so at least one surface is counted. The
    // outer minimum of 1 protects the division that follows.
    const long long porBloque = std::max<long long>(ParchesSuperficie(p) * std::max(codigos, 1), 1);
    // The lower bound of 1 means that a single block is never refused for its number of patches.
    const long long bloquesMax =
        std::clamp<long long>(LimitePlacaParches / porBloque, 1, LimitePlacaBloques);
    if (a.Bloques > bloquesMax) {
        rehusar("iter=", a.Bloques, double(bloquesMax));
        if (!a.BloquesDados) p.Mensaje += PorDefecto("iter=", a.Bloques);
        return false;
    }
    const long long nodos = (long long)(p.Nr) * p.Nt;
    // Work is nodes x blocks x steps: 9 x 49 nodes and 7 blocks cost 3087 node updates for each
    // inner step. The division relies on Bloques being at least 1, which AjustesPlacaDeOpciones
    // ensures.
    const long long pasosMax =
        std::clamp<long long>(LimitePlacaTrabajo / (nodos * a.Bloques), 1, LimitePlacaPasos);
    if (a.Pasos > pasosMax) {
        rehusar("inner=", a.Pasos, double(pasosMax));
        if (!a.PasosDados) p.Mensaje += PorDefecto("inner=", a.Pasos);
        return false;
    }
    return true;
}

// The explicit step is stable while dt^2 D rho^2 + 2 c dt < 4 (c the damping,
// rho a bound on the discrete Laplacian's eigenvalues by Gershgorin's
// discs). A longer step is cut to 90 % of that limit, with a notice. A plate
// so stiff that no step is stable (or whose stiffness is no finite number)
// is refused: false, with the notice naming the values that make it.
bool AjustarPasoEstable(TPlaca& p) {
    auto cifras = [](double x) {
        char b[40];
        std::snprintf(b, sizeof b, "%.6g", x);
        return std::string(b);
    };
    auto rehusar = [&] {
        p.Mensaje = "placa: con \"E=\" " + cifras(p.A.EDado ? p.A.E : p.A.Ep * std::cbrt(p.A.Fcd)) +
                    ", \"h=\" " + cifras(p.A.Grosor) + " y \"nu=\" " + cifras(p.A.Nu) +
                    std::string(" la rigidez de la placa, E h³ / (12 (1 - nu²)) = "_cp) + cifras(p.D) +
                    std::string(", no deja ningún paso estable en esta malla: dé a \"h=\" o a \"E=\" un valor "
                                "menor, o a \"nu=\" uno lejos de 1."_cp);
        return false;
    };
    // With nu = 1 the stiffness divides by zero, and this test catches the infinity before it
    // reaches the square root.
    if (!std::isfinite(p.D)) return rehusar();
    double rho = 0;
    for (int j = 1; j <= p.Nr; ++j) {
        const double r = p.R[j];
        if (!(r > 0)) continue;  // the centre: caught as non-finite by the run
        const double dr = p.R[j] - p.R[j - 1];
        double dth = p.Th[2] - p.Th[1];
        // The weights of the discrete Laplacian: ar for the radial second difference, at for the
        // angular one, and b for the first derivative over r, which adds to one radial neighbour
        // and takes from the other.
        const double ar = 1 / (dr * dr), at = 1 / (r * r * dth * dth), b = 1 / (2 * r * dr);
        rho = std::max(rho, 2 * ar + 2 * at + std::fabs(ar - b) + std::fabs(ar + b) + 2 * at);
    }
    // For 9 rows from 800 to 1600, 7.5 degree columns and the default material, rho is about
    // 7.65e-4 at the inner row and this product about 94. With damping 0.1 the limit is then about
    // 0.205, so the default step of 0.1 stays below 90 % of it and is kept.
    const double a = p.D * rho * rho, c = p.A.Resistencia;
    if (!(a > 0)) return true;
    // The root of a dt^2 + 2 c dt - 4 written without the difference of two
    // near numbers: on a very flexible plate (a far below c^2) that difference
    // came to 0, and the run went on with a step of 0.
    const double limite = 4 / (c + std::sqrt(c * c + 4 * a));
    // A product that overflowed to infinity gives a limit of 0, and a step of 0 would never move
    // the plate.
    if (!(limite > 0)) return rehusar();
    p.PasoLimite = limite;
    if (p.Paso > 0.9 * limite) {
        const double nuevo = 0.9 * limite;
        // Six significant digits: a fine or stiff mesh's limit can be far
        // below a millionth, which six decimals would print as 0.0.
        p.Mensaje = std::string("placa: el paso \"UT=\" x \"deltat=\" = "_cp) + cifras(p.Paso) +
                    std::string(" pasa del límite de estabilidad de esta malla ("_cp) + cifras(limite) +
                    "); se ha usado " + cifras(nuevo) + ".";
        p.Paso = nuevo;
    }
    return true;
}

}  // namespace

void RellenarFantasmasEmpotrado(const TPlaca& p, TCampoPlaca& f) {
    // The plain fill runs first for the wrapped columns; its zero rows are then replaced.
    RellenarFantasmas(p, f);
    // Zero deflection and slope at both edges to second order: with W = 0 on
    // the edge row, the ghost 3 W(2) - W(3) / 2 makes the centred slope there
    // O(h^2) and the second difference the one-sided (8 W(2) - W(3)) / 2h^2,
    // so the edge moment carries no first-order error into the rows inside.
    for (int i = 1; i <= p.Nt; ++i) {
        // For the clamped profile s^2 with unit spacing, W is 0, 1, 4 on the first three rows and
        // the ghost is 3 x 1 - 4 / 2 = 1, the exact value at s = -1: slope 0 and second difference
        // 2.
        f(0, i) = 3 * f(2, i) - f(3, i) / 2;
        f(p.Nr + 1, i) = 3 * f(p.Nr - 1, i) - f(p.Nr - 2, i) / 2;
    }
}

void RellenarFantasmas(const TPlaca& p, TCampoPlaca& f) {
    for (int i = 1; i <= p.Nt; ++i) f(0, i) = f(p.Nr + 1, i) = 0.0;
    for (int j = 1; j <= p.Nr; ++j) {
        // Column Nt repeats column 1, so the neighbour before the first is Nt - 1 and the one
        // after the last is 2. Using Nt and 1 instead would count the shared spoke twice. The
        // corner ghosts are not set, as none of the differences read them.
        f(j, 0) = f(j, p.Nt - 1);
        f(j, p.Nt + 1) = f(j, 2);
    }
}

// As in the other three differences, the ghosts of f must be filled beforehand and out must be
// another field, because neighbours of f are still read after a node of out is written. Dividing
// by the inner spacing alone is right because Preparar spaces the rows evenly.
void D2R(const TPlaca& p, const TCampoPlaca& f, TCampoPlaca& out) {
    for (int j = 1; j <= p.Nr; ++j) {
        const double d = p.R[j] - p.R[j - 1];
        for (int i = 1; i <= p.Nt; ++i) out(j, i) = (f(j - 1, i) - 2 * f(j, i) + f(j + 1, i)) / (d * d);
    }
}

void D2W(const TPlaca& p, const TCampoPlaca& f, TCampoPlaca& out) {
    for (int j = 1; j <= p.Nr; ++j)
        for (int i = 1; i <= p.Nt; ++i) {
            const double d = p.Th[i] - p.Th[i - 1];
            out(j, i) = (f(j, i - 1) - 2 * f(j, i) + f(j, i + 1)) / (d * d);
        }
}

void D1R(const TPlaca& p, const TCampoPlaca& f, TCampoPlaca& out) {
    for (int j = 1; j <= p.Nr; ++j)
        for (int i = 1; i <= p.Nt; ++i)
            out(j, i) = ((f(j + 1, i) - f(j, i)) / (p.R[j + 1] - p.R[j]) +
                         (f(j, i) - f(j - 1, i)) / (p.R[j] - p.R[j - 1])) / 2;
}

void D1W(const TPlaca& p, const TCampoPlaca& f, TCampoPlaca& out) {
    for (int j = 1; j <= p.Nr; ++j)
        for (int i = 1; i <= p.Nt; ++i)
            out(j, i) = ((f(j, i + 1) - f(j, i)) / (p.Th[i + 1] - p.Th[i]) +
                         (f(j, i) - f(j, i - 1)) / (p.Th[i] - p.Th[i - 1])) / 2;
}

TAjustesPlaca AjustesPlacaDeOpciones(const std::string& nombre, const std::string& lugar, double w, double h,
                                     double edad) {
    TAjustesPlaca a;
    // Capitals without accents let the field codes be typed in any case.
    a.Nombre = MayusculasSinAcentos(nombre);
    a.Lugar = lugar;
    a.W = w;
    a.H = h;
    a.Edad = edad;
    a.Fcd = LeerParametroReal("fcd=", 400);
    a.Ep = LeerParametroReal("Ep=", 52000);
    bool ok = false;
    a.E = LeerParametroReal("E=", 0, ok);
    // Whether "E=" was given is kept apart from its value, since its absence makes Preparar derive
    // the modulus.
    a.EDado = ok;
    a.Nu = LeerParametroReal("nu=", 1.0 / 6.0);
    a.Grosor = LeerParametroReal("h=", 17);
    a.Carga = LeerParametroReal("carga=", -0.06);
    a.UT = LeerParametroReal("UT=", 1);
    std::string archivo = LeerParametroTexto("file=", "C1", ok);
    // Only a typed name is trimmed: leading blanks go and the first word is kept, so "  A1 viejo"
    // becomes "A1" and a name of blanks becomes empty.
    if (ok) {
        const auto inicio = archivo.find_first_not_of(' ');
        archivo = inicio == std::string::npos ? "" : archivo.substr(inicio);
        archivo = archivo.substr(0, archivo.find(' '));
    }
    a.Archivo = archivo.substr(0, 36);
    a.R0 = std::max(LeerParametroReal("r0=", 800), 0.0);
    a.R1 = LeerParametroReal("r1=", 1600);
    // Written as a negation so that an outer radius that is not a number is replaced too. The 0.1
    // keeps the row spacing above zero.
    if (!(a.R1 > a.R0)) a.R1 = a.R0 + 0.1;
    a.Sectores = std::max(LeerParametroEntero("nsecr=", 12), 1);
    a.Prueba = BuscarParametro("prueba");
    // At least one block and one step: LimitesPlaca divides by the blocks, and Esfuerzos runs only
    // on a block's last step.
    a.Bloques = std::max(LeerParametroEntero("iter=", 7, a.BloquesDados), 1);
    a.Pasos = std::max(LeerParametroEntero("inner=", 3, a.PasosDados), 1);
    a.Resistencia = LeerParametroReal("resist=", 0.1);
    a.DeltaT = LeerParametroReal("deltat=", 0.1);
    a.Extra = LeerParametroReal("extra=", 1);
    a.XCarga = LeerParametroReal("xload=", 1);
    a.YCarga = LeerParametroReal("yload=", 1);
    a.SCarga = LeerParametroReal("sload=", 1);
    a.WCarga = LeerParametroReal("wload=", 1);
    return a;
}

TPlaca EjecutarPlaca(const TAjustesPlaca& ajustes) {
    TPlaca p;
    p.A = ajustes;
    if (p.A.Prueba) p.A.Extra = 1;
    Preparar(p);
    if (p.A.Prueba) {
        Prueba(p);
        return p;
    }
    struct TCodigo {
        const char* Codigo;
        const TCampoPlaca* Alto;
        const TCampoPlaca* Color;
    };
    // The table holds addresses of fields in p, so each block writes the values of that moment.
    // Its order is the order of the surfaces in a file, whatever the order of the codes in the
    // name.
    const TCodigo codigos[] = {
        {"HD1R", &p.Wr, &p.Wr},     {"HD2R", &p.Wrr, &p.Wrr}, {"HD1W", &p.Wt, &p.Wt},   {"HD2W", &p.Wtt, &p.Wtt},
        {"HD1X", &p.Gx, &p.Gx},     {"HD2X", &p.Wxx, &p.Wxx}, {"HLAP", &p.Lap1, &p.Lap1}, {"HVX", &p.Qx, &p.Qx},
        {"HVY", &p.Qy, &p.Qy},      {"HMX", &p.Mx, &p.Mx},    {"HMY", &p.My, &p.My},     {"HTXY", &p.Mxy, &p.Mxy},
        {"ZVEL", &p.W, &p.V},       {"HVEL", &p.V, &p.V},     {"ZRES", &p.W, &p.Res},    {"HRES", &p.Res, &p.Res},
    };
    if (!LimitesPlaca(p)) {
        p.Rehusado = true;
        return p;
    }
    // Must be set before the first step, because Residuo chooses the ghost rows by it.
    p.Empotrado = true;
    if (!AjustarPasoEstable(p)) {
        p.Rehusado = true;
        return p;
    }
    const int total = p.A.Pasos * p.A.Bloques;
    // A block's file is opened only when its surfaces are ready, so the run
    // never leaves a file holding its title alone (after the last block, or
    // over a good file of an earlier run).
    std::string nombre = "surf.ptc";
    std::string titulo = Titulo(p, "", p.A.Pasos);
    // A stable step keeps the deflection near the static one, q L^4 / D;
    // far past it the run has run away.
    double qMax = 0;
    for (double q : p.Q.V) qMax = std::max(qMax, std::fabs(q));
    const double luz = p.A.R1 - p.A.R0;
    // With the default load 0.06, a width of 800 and a stiffness of 1.61e8, q L^4 / D is about
    // 152, so the run is stopped only past about 1.5e8.
    const double cota = 1e6 * (qMax * luz * luz * luz * luz / p.D + 1e-30);
    MostrarProgreso("Relajando (" + std::to_string(total) + " iteraciones) ...");
    for (int k = 1; k <= p.A.Bloques; ++k) {
        for (int n = 1; n <= p.A.Pasos && !ProgresoCancelado(); ++n) {
            Relajar(p, n == p.A.Pasos);
            AvanzarProgreso(Redondear(100.0 * p.PasosHechos / total));
        }
        // Tested again because the inner loop also ends on "Cancelar"; the half-relaxed block is
        // then not written.
        if (ProgresoCancelado()) {
            p.Cancelado = true;
            p.Mensaje = MensajeCancelado("placa");
            break;
        }
        // This test has to come before the search for the largest deflection: std::max would pass
        // over a value that is not a number and the block would look sound.
        bool sano = true;
        for (const TCampoPlaca* f : {&p.W, &p.V, &p.Res, &p.Lap1, &p.Wr, &p.Wrr, &p.Wt, &p.Wtt, &p.Wxx, &p.Gx,
                                     &p.Qx, &p.Qy, &p.Mx, &p.My, &p.Mxy})
            sano = sano && Finito(p, *f);
        if (!sano) {
            p.Mensaje = std::string("placa: el cálculo se ha vuelto inestable en el bloque "_cp) + std::to_string(k) +
                        std::string(" (valores no finitos); reduzca \"deltat=\" o \"UT=\", o dé a \"r0=\" un radio "
                                    "mayor que 0. Quedan los archivos escritos hasta ahora"_cp);
            break;
        }
        double wMax = 0;
        for (int j = 1; j <= p.Nr; ++j)
            for (int i = 1; i <= p.Nt; ++i) wMax = std::max(wMax, std::fabs(p.W(j, i)));
        if (wMax > cota) {
            p.Mensaje = std::string("placa: la flecha crece sin límite en el bloque "_cp) + std::to_string(k) +
                        " (|W| = " + FormatearReal("12.4", wMax) +
                        std::string("); reduzca \"deltat=\" o \"UT=\" o aumente \"resist=\". Quedan los archivos "
                                    "escritos hasta ahora"_cp);
            break;
        }
        std::string ultimo;
        const int gauge = Redondear(100.0 * p.PasosHechos / total);
        bool seguir = true;
        EscritorArchivoSeguro salida(CarpetaTrabajo() / nombre);
        salida.Escribir(titulo);
        for (const TCodigo& c : codigos)
            if (seguir && Tiene(p.A.Nombre, c.Codigo)) {
                seguir = EscribirSuperficie(p, {c.Alto, c.Color, false}, salida, gauge);
                ultimo = c.Codigo;
            }
        // No code in the name: the deflection is drawn by itself in the range scheme, and the next
        // title carries "ZZ".
        if (seguir && ultimo.empty()) {
            seguir = EscribirSuperficie(p, {&p.W, &p.W, true}, salida, gauge);
            ultimo = "ZZ";
        }
        if (!seguir) {
            // Cancelled while writing: this block's file is dropped whole.
            p.Cancelado = true;
            p.Mensaje = MensajeCancelado("placa");
            break;
        }
        Cerrar(p, nombre, salida);
        // Names run one behind the blocks: block 1 writes "surf.ptc", block 2 "surf1.ptc", and
        // seven blocks end at "surf6.ptc". The title prepared here is for the next block, so with
        // 3 inner steps the second file says i=6, along with the last code written in this one.
        nombre = "surf" + std::to_string(k) + ".ptc";
        titulo = Titulo(p, ultimo, (k + 1) * p.A.Pasos);
    }
    OcultarProgreso();
    return p;
}

std::string ClaveColoresPlaca(const TPlaca& p) {
    // The codes of the field surfaces; a name with none of them gets "ZZ".
    static constexpr const char* codigos[] = {"HD1R", "HD2R", "HD1W", "HD2W", "HD1X", "HD2X", "HLAP", "HVX",
                                              "HVY",  "HMX",  "HMY",  "HTXY", "ZVEL", "HVEL", "ZRES", "HRES"};
    std::string vistos;
    // A test ignores the codes in the name and is always drawn in the signed scheme, so it falls
    // through to the second text.
    if (!p.A.Prueba)
        for (const char* c : codigos)
            if (Tiene(p.A.Nombre, c)) vistos += (vistos.empty() ? "" : " ") + std::string(c);
    if (!p.A.Prueba && vistos.empty())
        return "Color de las caras por la flecha W, de la menor a la mayor: rojo, magenta, azul, cian, verde, "
               "amarillo, rojo";
    return "Color de las caras" + (vistos.empty() ? std::string() : " (" + vistos + ")") +
           ": 0 amarillo; positivo hacia rojo y magenta (el mayor), negativo hacia verde, cian y azul (el menor)";
}

std::string ClaveTituloPlaca(const TPlaca& p) {
    static const std::string titulo = "Título: "_cp;
    static const std::string nombre = " (el cálculo y, desde el segundo archivo, su campo), "_cp;
    static const std::string malla = " (sectores x columnas | anillos de la malla), i= pasos de relajación, "
                                     "t= i x deltat, x factor de la altura de las caras (la edad)."_cp;
    return titulo + p.A.Archivo + nombre + std::to_string(p.Sectores) + "x" + std::to_string(p.H) + "|" +
           std::to_string(p.Nr - 1) + malla;
}

void AnotarClavesPlaca(const TPlaca& p) {
    const std::string clave = ClaveTituloPlaca(p) + " " + ClaveColoresPlaca(p);
    for (const std::string& archivo : p.Archivos) AnotarClaveColores(archivo, clave);
}

std::string CalcularPlaca(const std::string& nombre, const std::string& lugar, double w, double h, double edad) {
    const TPlaca p = EjecutarPlaca(AjustesPlacaDeOpciones(nombre, lugar, w, h, edad));
    // The keys are noted before anything is thrown, so files finished before a cancel or a failed
    // write still get theirs.
    AnotarClavesPlaca(p);
    if (p.Rehusado) throw ErrorLimite(p.Mensaje);
    if (p.Cancelado) throw ErrorCancelado(p.Mensaje);
    if (p.FalloArchivo) throw std::runtime_error(p.Mensaje);
    // A shortened step or an unstable run is no exception: its notice is returned, and it is empty
    // when there was nothing to say.
    return p.Mensaje;
}

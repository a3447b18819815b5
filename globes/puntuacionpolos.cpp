/*
 * Scores a candidate pole against a list of points on the sphere, indexed from 1; several scores
 * also write their labels into the analysis state. The symmetry pairs, the flower resultant and
 * the folded spectrum work on latitudes and longitudes, while the concentration and nearest-point
 * scores use the points' vectors. PrecalcularTerminosEspectrales has to run before the two
 * spectral scores, with the same points and the same ArmonicoActual, because they read its tables
 * from the state. In the same way EspectroPlegado leaves its transform in the state for
 * AmplitudPliegue to read.
 */
#include "globes/puntuacionpolos.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "harmonics/legendre.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

// PuntuarConcentracion works on these through references, so the values it corrects stay corrected
// for later calls.
int OrdenConcentracionN = 7;
int OrdenConcentracionM = 0;

namespace {

constexpr double Rad = M_PI / 180.0;

// fmod keeps the sign of x, hence the added turn: -30 gives 330 and 725 gives 5. A tiny negative x
// can round to exactly 360, which the binning in EspectroPlegado allows for.
double Reducir360(double x) {
    x = std::fmod(x, 360.0);
    if (x < 0) x += 360.0;
    return x;
}

std::string Corto(std::string t) {
    if (t.size() > 24) t.resize(24);
    return t;
}

}  // namespace

TCuentasSimetria PuntuarSimetrias(int cuenta, const TListaPuntos& lista, double tolerancia, double banda,
                                  TAnalisisEsfera& a) {
    // A tolerance of 0 would make the divisions by t below meaningless.
    const double t = tolerancia == 0 ? 0.01 : tolerancia;
    // With the tent a hit weighs 1 when exact and falls linearly to 0 at the tolerance; without it
    // every hit weighs 1.
    const double tienda = a.PesoTienda ? 1.0 : 0.0;
    const double arriba = 90.0 - banda, abajo = banda - 90.0;
    TCuentasSimetria c;
    // The points' coordinates once, so the pair loop reads plain arrays.
    struct TPar {
        float Lat, Lon;
        double Cos;
        int Indice;
    };
    // One buffer per thread, kept between calls to save allocations; it still holds the last
    // candidate's points, so it must be cleared first.
    thread_local std::vector<TPar> dentro;
    dentro.clear();
    for (int i = 1; i <= cuenta; ++i) {
        const TPuntoEsfera& p = lista[i];
        if (!a.TES && (p.Latitud > arriba || p.Latitud < abajo)) continue;
        // The position in lista is kept because skipped points make the two numberings differ, and
        // drawing needs the original one.
        dentro.push_back({p.Latitud, p.Longitud, a.PesoCoseno ? std::cos(p.Latitud * Rad) : 1.0, i});
    }
    const std::size_t n = dentro.size();
    // Slightly above t: a pair near the border is settled by the exact test below.
    const float tf = static_cast<float>(t) * 1.001f + 1e-4f;
    for (std::size_t ii = 0; ii < n; ++ii) {
        const TPar& p = dentro[ii];
        const int i = p.Indice;
        const double lati = p.Lat;
        // Counted per point, without the cosine weight and without entering Total. With t = 2 and
        // the tent, latitude 0.5 adds 0.75.
        if (std::fabs(lati) < t) c.Ecuador += 1.0 - tienda * std::fabs(lati) / t;
        // Mode 'e' needs the equator count alone, so the costly pair loop is left out.
        if (a.ModoAnalisis == 'e') continue;
        const double cosi = p.Cos;
        for (std::size_t jj = ii + 1; jj < n; ++jj) {
            const TPar& q = dentro[jj];
            const int j = q.Indice;
            // Longitudes lie in 0..360, so one fold gives 0..180.
            float df = std::fabs(q.Lon - p.Lon);
            if (df > 180.0f) df = 360.0f - df;
            // Each measure is below 1 only within the tolerance: tested first without dividing.
            const float sumaF = std::fabs(p.Lat + q.Lat), difF = std::fabs(p.Lat - q.Lat);
            // Drops a pair only when all four measures miss, in cheap float arithmetic. The slack
            // in tf means rounding can let a useless pair through but not lose a good one.
            if (df > tf && df < 180.0f - tf && difF >= tf && sumaF >= tf) continue;
            // B, C, E and F are distances from the exact symmetry in units of the tolerance:
            // mirrored latitudes, equal latitudes, opposite meridians and the same meridian.
            const double B = std::fabs(lati + double(q.Lat)) / t;
            const double C = std::fabs(lati - double(q.Lat)) / t;
            double d2 = std::fabs(double(q.Lon) - double(p.Lon));
            if (d2 > 180.0) d2 = 360.0 - d2;
            // The 2.0 just means "no hit". For longitudes 10 and 191 with t = 2, d2 is 179 and E
            // is 0.5, so the tent halves the weight.
            const double E = d2 <= 180.0 - t ? 2.0 : std::fabs(d2 - 180.0) / t;
            const double F = d2 / t;
            const double g = cosi * q.Cos;
            // The four tests are independent: one pair may score in several classes, and each
            // class enters Total through its own flag. Opposite meridians go with "he" and FlagHi,
            // the same meridian with "h" and FlagHe.
            if (E < 1) {
                DibujarParSimetrico("he", lista, i, j, a);
                const double s = g * (1 - tienda * E);
                c.Opuestos += s;
                c.Total += s * a.FlagHi;
            }
            if (F < 1) {
                DibujarParSimetrico("h", lista, i, j, a);
                const double s = g * (1 - tienda * F);
                c.Meridiano += s;
                c.Total += s * a.FlagHe;
            }
            if (C < 1) {
                DibujarParSimetrico("v", lista, i, j, a);
                const double s = g * (1 - tienda * C);
                c.Paralelo += s;
                c.Total += s * a.FlagV;
            }
            if (B < 1) {
                DibujarParSimetrico("r", lista, i, j, a);
                const double s = g * (1 - tienda * B);
                c.Reflejados += s;
                c.Total += s * a.FlagR;
            }
        }
    }
    return c;
}

void DibujarParSimetrico(const std::string& tipo, const TListaPuntos& lista, int i, int j, const TAnalisisEsfera& a) {
    // Called for each hit of the pair loop, so the quiet case leaves before any drawing work.
    if (a.Callado || !a.Dispositivo || !a.Dispositivo->Lienzo) return;
    if (a.TiposDePar.find(tipo) == std::string::npos) return;
    Lienzo& l = *a.Dispositivo->Lienzo;
    // Plate map: longitude 0 at the left edge and 360 at the right, latitude 90 at the top and -90
    // at the bottom.
    auto x = [&](double lon) { return static_cast<int>(Round(a.Izquierda + a.AnchoMapa * lon / 360.0)); };
    auto y = [&](double lat) { return static_cast<int>(Round(a.Arriba + a.AltoMapa * (90.0 - lat) / 180.0)); };
    const TPuntoEsfera& p = lista[i];
    const TPuntoEsfera& q = lista[j];
    double lon2 = q.Longitud;
    // The second point is moved half a turn, so the line of an opposite pair runs nearly upright
    // instead of across the map.
    if (tipo == "he") lon2 = Reducir360(lon2 + 180.0);
    l.Pen.Color = ColorDeDispositivo(8421504);
    l.Pen.Ancho = DecimasMmAPixeles(1);
    l.Pen.Estilo = EstiloPluma::Solida;
    const int x1 = x(p.Longitud), y1 = y(p.Latitud), x2 = x(lon2), y2 = y(q.Latitud);
    l.MoveTo(x1, y1);
    l.LineTo(x2, y2);
    if (tipo == "r") {
        const int r = std::max(1, DecimasMmAPixeles(a.HotSpots) / 2);
        const TColor verde = ColorDeDispositivo(ColorHsb(120, 1, 0.85));
        l.Brush.Color = verde;
        l.Pen.Color = verde;
        // The latitudes of a mirrored pair nearly cancel, so the middle of its line falls close to
        // the equator; the green dot marks that spot.
        const int xm = (x1 + x2) / 2, ym = (y1 + y2) / 2;
        l.Ellipse(xm - r, ym - r, xm + r + 1, ym + r + 1);
    }
}

void MultiplicarLongitudes(int cuenta, TListaPuntos& lista, int factor, TAnalisisEsfera& a) {
    // Leaves before the labels are set, so they keep whatever they held.
    if (factor == 1) return;
    a.EtiquetaModo = std::string(1, a.ModoBase);
    a.EtiquetaArmonico = Corto(":A" + std::to_string(factor) + ":");
    // Only Longitud changes: with factor 3, 130 becomes 390 and then 30. Vector is not recomputed,
    // so scores that read it do not see the multiplied longitudes.
    for (int i = 1; i <= cuenta; ++i)
        lista[i].Longitud = static_cast<float>(Reducir360(double(factor) * lista[i].Longitud));
}

double PuntuarVoronoi(int cuenta, const TListaPuntos& lista, double longitud, double latitud) {
    if (cuenta <= 0) return 0;
    TVector3 c;
    EsfericasACartesianas(c, longitud, latitud, 1.0);
    // Below any cosine, so the first point is taken at once; the strict comparison then keeps the
    // earliest of equals. The largest dot product of unit vectors is the smallest angle.
    double mejor = -3;
    int k = 1;
    for (int i = 1; i <= cuenta; ++i) {
        const TVector3& v = lista[i].Vector;
        const double p = c.x * v.x + c.y * v.y + c.z * v.z;
        if (p > mejor) {
            mejor = p;
            k = i;
        }
    }
    // Consecutive k land in different thirds of 1..3*cuenta, and k can still be recovered. With 10
    // points, k = 5 gives 5 + 10 * 2 = 25.
    return k + double(cuenta) * (k % 3);
}

double PuntuarConcentracion(int cuenta, const TListaPuntos& lista, double longitud, double latitud,
                            TAnalisisEsfera& a, double& marca) {
    marca = -1.0;
    int& n = OrdenConcentracionN;
    int& m = OrdenConcentracionM;
    // The order must not exceed the degree; an unusable pair is mended here, in the globals
    // themselves, before the labels are built from it.
    if (n <= 0) n = 1;
    if (n < m) m = 0;
    const char modo = a.ModoAnalisis;
    const std::string sn = std::to_string(n), sm = std::to_string(m);
    a.EtiquetaModo = Corto(modo == '1'   ? "(BR:" + sn + ")"
                           : modo == '3' ? "(Sn:" + sn + "|m:" + sm + ")"
                           : modo == '4' ? "(CL:" + sn + ")"
                                         : "(Zn:" + sn + "|D[m:" + sm + "])");
    TVector3 c;
    EsfericasACartesianas(c, longitud, latitud, 1.0);
    // Axes across the candidate direction, used by mode '3' alone. Near a pole the cross product
    // below shrinks towards zero length and could not be normalised, so the fixed x and y axes
    // serve.
    TVector3 ex{1, 0, 0}, ey{0, 1, 0};
    if (std::fabs(c.z) <= 0.999999) {
        // x = c x (0, 0, 1), normalised; y = x x c.
        ex = {c.y, -c.x, 0};
        const double r = std::hypot(ex.x, ex.y);
        ex.x /= r;
        ex.y /= r;
        // Already of unit length, since ex and c are perpendicular unit vectors. For c = (0.6, 0,
        // 0.8), ex is (0, -1, 0) and ey is (-0.8, 0, 0.6).
        ey = {ex.y * c.z - ex.z * c.y, ex.z * c.x - ex.x * c.z, ex.x * c.y - ex.y * c.x};
    }
    double suma = 0, sc = 0, ss = 0;
    for (int i = 1; i <= cuenta; ++i) {
        const TVector3& p = lista[i].Vector;
        const double e = c.x * p.x + c.y * p.y + c.z * p.z;
        switch (modo) {
            // 1 - e * e is the squared sine of the angle to the candidate: 1 for points 90 degrees
            // away, 0 at the candidate and its antipode. The max keeps rounding from giving a
            // negative base.
            case '1': suma += std::pow(std::max(0.0, 1 - e * e), n); break;
            // Runs from 1 at the candidate to 0 at its antipode; a larger n narrows the peak.
            case '4': suma += std::pow((e + 1) / 2, n); break;
            case '3': {
                const double px = p.x * ey.x + p.y * ey.y + p.z * ey.z;
                const double py = p.x * ex.x + p.y * ex.y + p.z * ex.z;
                const TTerminoEsferico t = EvaluarTerminoCartesiano(n, m, -e, px, py);
                sc += double(t.Coseno);
                ss += double(t.Seno);
                break;
            }
            default: suma += double(EvaluarLegendreEnX(n, m, -e)); break;
        }
    }
    // Mode '3' keeps only the length of the (cosine, sine) sum. Neither result is divided by
    // cuenta, so scores compare only between candidates judged on the same list.
    return modo == '3' ? std::hypot(sc, ss) : suma;
}

void PrecalcularTerminosEspectrales(int cuenta, const TListaPuntos& lista, TAnalisisEsfera& a) {
    const long long h = Round(ArmonicoActual);
    // Capped at 1000 before narrowing to int, so a huge harmonic still reaches the range check
    // below as a value that fails it.
    const int n = static_cast<int>(std::min<long long>(std::llabs(h), 1000));
    if (n > 48) throw std::out_of_range(std::string("Orden armónico fuera de rango (máximo 48)"_cp));
    if (a.ModoAnalisis == 'K') a.EtiquetaModo = Corto("(" + std::to_string(h) + ")");
    // 49 rows, one for each m from 0 to 48, whatever n is; rows above n stay zero. Point j of row
    // m sits at m * MaxPuntosEsfera + j - 1.
    a.TablaCoseno.assign(49 * std::size_t(MaxPuntosEsfera), 0.0);
    a.TablaSeno.assign(49 * std::size_t(MaxPuntosEsfera), 0.0);
    for (int m = 0; m <= n; ++m)
        for (int j = 1; j <= cuenta; ++j) {
            const TTerminoEsferico t = EvaluarTerminoEsferico(n, m, lista[j].Latitud, lista[j].Longitud);
            a.TablaCoseno[std::size_t(m) * MaxPuntosEsfera + j - 1] = double(t.Coseno);
            a.TablaSeno[std::size_t(m) * MaxPuntosEsfera + j - 1] = double(t.Seno);
        }
}

namespace {

int OrdenEspectral(const TAnalisisEsfera& a) {
    const int n = static_cast<int>(std::min<long long>(std::llabs(Round(ArmonicoActual)), 1000));
    // Catches tables that were not built. It cannot tell tables built for another harmonic, so
    // ArmonicoActual must not change between filling and scoring.
    if (n > 48 || a.TablaCoseno.size() < 49 * std::size_t(MaxPuntosEsfera))
        throw std::out_of_range(std::string("Orden armónico fuera de rango (máximo 48)"_cp));
    return n;
}

}  // namespace

double PuntuarMetricaEspectral(int cuenta, double longitud, double latitud, TAnalisisEsfera& a) {
    const int n = OrdenEspectral(a);
    double total = 0;
    for (int m = 0; m <= n; ++m) {
        const TTerminoEsferico t = EvaluarTerminoEsferico(n, m, latitud, longitud);
        // The sums start from the candidate's own term, so it counts as one more point beside the
        // list. The squares are taken after adding over the points, which lets their terms
        // reinforce or cancel.
        double A = double(t.Coseno), B = double(t.Seno);
        const double* fc = &a.TablaCoseno[std::size_t(m) * MaxPuntosEsfera];
        const double* fs = &a.TablaSeno[std::size_t(m) * MaxPuntosEsfera];
        for (int j = 0; j < cuenta; ++j) {
            A += fc[j];
            B += fs[j];
        }
        total += A * A + B * B;
    }
    return std::sqrt(total);
}

double PuntuarVoronoiEspectral(int cuenta, double longitud, double latitud, TAnalisisEsfera& a) {
    const int n = OrdenEspectral(a);
    // The candidate's terms do not depend on the point, so they are evaluated once, outside the
    // loop over j.
    std::vector<double> am(std::size_t(n) + 1), bm(std::size_t(n) + 1);
    for (int m = 0; m <= n; ++m) {
        const TTerminoEsferico t = EvaluarTerminoEsferico(n, m, latitud, longitud);
        am[m] = double(t.Coseno);
        bm[m] = double(t.Seno);
    }
    double mejor = 0;
    int k = 1;
    for (int j = 1; j <= cuenta; ++j) {
        // Unlike PuntuarMetricaEspectral, each point is joined with the candidate alone, and the
        // pair with the greatest power wins.
        double s = 0;
        for (int m = 0; m <= n; ++m) {
            const double c = am[m] + a.TablaCoseno[std::size_t(m) * MaxPuntosEsfera + j - 1];
            const double d = bm[m] + a.TablaSeno[std::size_t(m) * MaxPuntosEsfera + j - 1];
            s += c * c + d * d;
        }
        if (s > mejor) {
            mejor = s;
            k = j;
        }
    }
    // The sign of the harmonic picks the result: negative gives the winning strength, otherwise
    // the winner's number in the coding of PuntuarVoronoi.
    if (ArmonicoActual < 0) return std::sqrt(mejor);
    return k + double(cuenta) * (k % 3);
}

// Spreads the chosen coordinate over a full circle. 'V' folds the hemispheres together, 'v' keeps
// them apart: latitudes -30 and 30 both give 120 under 'V', but 120 and 240 under 'v'.
double VariablePliegue(char modoBase, const TPuntoEsfera& p) {
    switch (modoBase) {
        case 'H':
        case 'h': return p.Longitud;
        case 'V': return 4.0 * std::fabs(p.Latitud);
        case 'v': return 2.0 * (p.Latitud + 90.0);
        default: return 0.0;
    }
}

namespace {

// The cosine weight applies to longitude folding only; latitude modes count each point as 1.
double PesoPliegue(const TAnalisisEsfera& a, const TPuntoEsfera& p) {
    if ((a.ModoBase == 'H' || a.ModoBase == 'h') && a.PesoCoseno) return std::cos(p.Latitud * Rad);
    return 1.0;
}

}  // namespace

void PuntuarFlor(int n, int cuenta, const TListaPuntos& lista, TAnalisisEsfera& a, double& direccion,
                 double& longitud) {
    a.EtiquetaModo = std::string(1, a.ModoBase);
    a.EtiquetaArmonico = Corto(":A" + std::to_string(n) + "[single]:");
    double C = 0, S = 0;
    for (int i = 1; i <= cuenta; ++i) {
        const TPuntoEsfera& p = lista[i];
        const double ang = Reducir360(n * VariablePliegue(a.ModoBase, p)) * Rad;
        const double w = PesoPliegue(a, p);
        // Adds one weighted vector per point. With n = 4, longitudes 10 and 100 both turn to 40
        // degrees, giving length 2 and direction 40.
        C += w * std::cos(ang);
        S += w * std::sin(ang);
    }
    // Here longitud is the length of the resultant, not a longitude; it is not divided by the
    // count, and an empty list gives 0.
    longitud = std::hypot(C, S);
    direccion = Reducir360(std::atan2(S, C) / Rad);
}

double EspectroPlegado(bool listado, int tamano, int n, const TListaPuntos& lista, int cuenta, double ancho,
                       TAnalisisEsfera& a) {
    // The bit test admits powers of two only: 8 & 7 is 0, while 6 & 5 is 4.
    if (tamano < 1 || tamano > MaxParesPliegue || (tamano & (tamano - 1)) != 0)
        throw std::out_of_range(std::string("Tamaño de transformada fuera de rango: "_cp) + std::to_string(tamano));
    a.EtiquetaModo = Corto(std::string(1, a.ModoBase) + "[" + FormatearReal("12.1", ancho) + "/" +
                           std::to_string(tamano) + "]");
    a.EtiquetaArmonico = Corto(":A" + std::to_string(n) + ":");
    if (!a.Transformada) {
        a.Transformada = std::make_unique<TVectorPaginado>();
        CrearVectorPaginado(*a.Transformada);
    }
    TVectorPaginado& t = *a.Transformada;
    const std::int32_t desplazamiento = DesplazamientoPaginado;
    DesplazamientoPaginado = 0;
    // The offset is a global, zero while this function works on the vector; the destructor puts it
    // back on every way out, exceptions included.
    struct Restaurar {
        std::int32_t v;
        ~Restaurar() { DesplazamientoPaginado = v; }
    } restaurar{desplazamiento};
    // The vector is reused between calls and still holds the last transform. Values lie in pairs,
    // real at 2b - 1 and imaginary at 2b.
    for (int k = 1; k <= 2 * tamano; ++k) PonerValorPaginado(t, k, 0.0);
    for (int i = 1; i <= cuenta; ++i) {
        const TPuntoEsfera& p = lista[i];
        const double x = Reducir360(n * VariablePliegue(a.ModoBase, p));
        // Bins count from 1: with 8 bins, 100 degrees gives 2.22, so bin 3 and position 5. An
        // angle rounded up to exactly 360 lands one past the end and is wrapped to bin 1.
        long long b = static_cast<long long>(std::trunc(x * tamano / 360.0)) + 1;
        if (b > tamano) b -= tamano;
        if (b < 1 || b > tamano) throw std::out_of_range(std::string("Índice de la transformada fuera de rango"_cp));
        const int pos = static_cast<int>(2 * b - 1);
        // Dividing by cuenta makes the bins add up to 1 when the points weigh 1, so lists of
        // different sizes compare.
        PonerValorPaginado(t, pos, TomarValorPaginado(t, pos) + PesoPliegue(a, p) / cuenta);
    }
    TransformarFourierPaginado(t, tamano, 1);
    const int mitad = tamano / 2;
    double energia = 0;
    if (listado) {
        std::string texto;
        for (int i = 0; i <= mitad + 1 && i < tamano; ++i) {
            const double amp = AmplitudPliegue(a, i);
            const double re = TomarValorPaginado(t, 2 * i + 1), im = TomarValorPaginado(t, 2 * i + 2);
            double fase = std::atan2(im, re) / Rad;
            if (fase < 0) fase += 360.0;
            if (fase >= 360.0) fase -= 360.0;
            texto += RealATexto(6, 0, i) + RealATexto(9, 3, i == 0 ? 0.0 : 360.0 / i) + RealATexto(9, 4, amp) +
                     RealATexto(7, 1, fase) + "\r\n";
            // The listing shows up to two harmonics more than it sums; its energy is plain, and
            // ancho does not weight it.
            if (i < mitad) energia += amp * amp;
        }
        texto += "\r\n" + std::string(" Energía ("_cp) + a.ModoBase + ") " + RealATexto(12, 4, energia) + "\r\n";
        const std::string nombre = NombreBasePuntos(a.Base) + ".fft";
        if (!EscribirArchivoSeguro(BuscarArchivo(CarpetaTrabajo(), nombre), texto))
            throw std::runtime_error("No se pudo escribir el archivo " + nombre);
    } else {
        for (int i = 0; i < mitad; ++i) {
            const double r = ancho * i / double(mitad);
            // The 2 stands for the mirrored negative frequency of a real signal, which harmonic 0
            // lacks. The Gaussian damps high harmonics: ancho 3 at half of mitad gives r = 1.5 and
            // w about 0.65.
            const double w = i == 0 ? 1.0 : 2.0 * std::exp(-r * r / 2.0);
            const double re = TomarValorPaginado(t, 2 * i + 1), im = TomarValorPaginado(t, 2 * i + 2);
            energia += w * (re * re + im * im);
            // The weight only falls as i grows, so once it is this small the remaining harmonics
            // can be dropped.
            if (w < 0.001) break;
        }
    }
    return energia;
}

// Harmonic i is the pair at 2i + 1 and 2i + 2, counting from 0. Before the first transform the
// amplitude reads 0.
double AmplitudPliegue(const TAnalisisEsfera& a, int i) {
    if (!a.Transformada) return 0;
    const double re = TomarValorPaginado(*a.Transformada, 2 * i + 1);
    const double im = TomarValorPaginado(*a.Transformada, 2 * i + 2);
    return std::hypot(re, im);
}

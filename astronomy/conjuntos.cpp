/*
 * Evaluates lists of point letters for one chart, as parallel arrays, as a weighted harmonic
 * vector, or as a table of transits, radix, progressions and directions. The directed mode first
 * fills an option record with the chart's sidereal time, ascendant, obliquity and latitude; the
 * mundane projection later reads its angles from such a record. The table works on the two shared
 * charts and leaves their place and date changed. The projection and the domal position also write
 * global settings that outlive the call. The remaining functions are plain arithmetic on angles:
 * sign rulers, azimuth and altitude, orb curves.
 */
#include "astronomy/conjuntos.h"

#include <cmath>
#include <stdexcept>

#include "astronomy/casas.h"
#include "astronomy/cuerpos.h"
#include "astronomy/esfera.h"
#include "astronomy/motor.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"

namespace {

constexpr long double Pi = PiExtendido;
constexpr long double Rad = Pi / 180.0L;


}  // namespace

int TEfemerides::PosicionesDeCodigos(const TOpcionesCarta& opciones, const std::string& letras,
                                     std::vector<double>& longitudes, std::vector<double>& distancias,
                                     std::string& letrasSal) {
    longitudes.clear();
    distancias.clear();
    letrasSal.clear();
    for (char letra : letras) {
        // Each letter gets a fresh copy of the record, so nothing done to it for one letter
        // reaches the next.
        TOpcionesCarta copia = opciones;
        TPosicion p;
        // A letter that cannot be evaluated is left out of all three outputs, so index k means the
        // same point in each of them, but not necessarily the k-th input letter.
        if (!PosicionPorCodigo(copia, std::string(1, letra), p)) continue;
        letrasSal += letra;
        longitudes.push_back(p.Longitud);
        distancias.push_back(p.Distancia);
    }
    return static_cast<int>(letrasSal.size());
}

void TEfemerides::CalcularArmonicoConjunto(const TOpcionesCarta& opciones, const std::string& codigosDados,
                                           double& amplitud, double& fase, double& sumaPesos, bool ponderado,
                                           double armonico) {
    std::string codigos = codigosDados;
    if (!codigos.empty() && codigos[0] == '@') codigos.erase(0, 1);
    std::vector<double> longitudes, distancias;
    std::string letras;
    int n = PosicionesDeCodigos(opciones, codigos, longitudes, distancias, letras);
    // The cut counts evaluated letters: failed ones use up none of the 12 places, and later ones
    // are ignored.
    if (n > 12) n = 12;
    // Both arrays are filled from index 1, hence the extra element; without weighting every weight
    // stays 1.
    std::vector<double> L(n + 1, 0.0), W(n + 1, 1.0);
    for (int k = 1; k <= n; ++k) {
        L[k] = longitudes[k - 1];
        if (ponderado) {
            double d = distancias[k - 1] / UnidadAstronomicaKm;
            // Mass over the cube of the distance in astronomical units: a body at 2 units weighs
            // an eighth of what it would at 1.
            W[k] = MasaDeCuerpo(letras[k - 1]) / (d * d * d);
        }
    }
    VectorArmonicoPonderado(L, W, n, armonico, fase, amplitud, sumaPesos);
    fase = NormalizarGrados(fase);
}

// The three flags may be combined, but they share the same fields, so the later block wins: d
// overrides p, and p overrides r. With none set, only the chart data are refreshed and v is
// unused.
void PrepararOpcionesCuspide(bool r, bool p, bool d, double v, TEfemerides& carta, TOpcionesCarta& o) {
    auto datosDeCarta = [&]() {
        o.SideralCarta = carta.TiempoSidereoLocal();
        o.AscendenteCarta = carta.Cuspide(1);
        o.Oblicuidad = carta.Oblicuidad();
        o.LatitudCarta = carta.Latitud;
    };
    datosDeCarta();
    if (r) {
        o.DesplazarDivisiones = 0;
        o.DesplazarAR = 0;
        // Read again with both shifts off: if o is the record the chart itself uses for its cusps,
        // an earlier shift would otherwise be contained in the ascendant.
        o.AscendenteCarta = carta.Cuspide(1);
        o.DesplazarAR = 1;
        o.Desplazamiento = v;
    }
    if (p) {
        datosDeCarta();
        o.DesplazarDivisiones = 0;
        o.DesplazarAR = 1;
        o.Desplazamiento = v;
        o.ProyectarCasas = 1;
    }
    if (d) {
        datosDeCarta();
        o.Divisiones = CicloProfecciones;
        o.DesplazarAR = 0;
        o.DesplazarDivisiones = 1;
        o.Desplazamiento = v;
        o.ProyectarCasas = 0;
    }
}

void TablaDePosiciones(TEfemerides& carta, const TOpcionesCarta& opciones, const std::string& lista,
                       std::vector<TEntradaTabla>& tabla, double fecha) {
    tabla.clear();
    if (!EfemeridesTransitos || !EfemeridesProgresiones)
        throw std::logic_error("TablaDePosiciones: faltan las cartas compartidas");
    TEfemerides& transitos = *EfemeridesTransitos;
    TEfemerides& progresiones = *EfemeridesProgresiones;
    transitos.Latitud = progresiones.Latitud = carta.Latitud;
    transitos.Longitud = progresiones.Longitud = carta.Longitud;
    // Through the date setter, so positions cached for another date are dropped.
    progresiones.FijarFecha(carta.Dia);

    auto anotar = [&](char modo, TEfemerides& fuente, const TOpcionesCarta& o, const std::string& letras) {
        // The table keeps positions only: no later time set for speeds.
        struct Solo {
            TEfemerides& c;
            bool antes;
            explicit Solo(TEfemerides& carta) : c(carta), antes(carta.SoloPosiciones) { c.SoloPosiciones = true; }
            ~Solo() { c.SoloPosiciones = antes; }
        } solo(fuente);
        for (char letra : letras) {
            TPosicion p;
            if (fuente.PosicionPorCodigo(o, std::string(1, letra), p))
                tabla.push_back({modo, letra, p.Longitud, p.Distancia});
        }
    };

    std::size_t inicio = 0;
    // The last item moves the start to size + 1, which ends the loop. For "T:su,R:m" (8
    // characters) the starts are 0, 5 and 9; an empty list gives one empty item, which is skipped.
    while (inicio <= lista.size()) {
        std::size_t fin = lista.find(',', inicio);
        std::string item = lista.substr(inicio, fin == std::string::npos ? std::string::npos : fin - inicio);
        inicio = fin == std::string::npos ? lista.size() + 1 : fin + 1;
        if (item.empty()) continue;
        std::string modos = "T", letras = item;
        if (std::size_t dos = item.find(':'); dos != std::string::npos) {
            modos = item.substr(0, dos).substr(0, 4);
            letras = item.substr(dos + 1);
        }
        for (char modo : modos) {
            const double anos = (fecha - carta.Dia) / 365.2422;
            switch (modo) {
            case 'T':
            case 't':
                // Lower case turns the place west by the elapsed fraction of a day: 10.25 days
                // after the chart date the longitude is 90 degrees less.
                transitos.Longitud = modo == 't' ? carta.Longitud - Frac(fecha - carta.Dia) * 360.0 : carta.Longitud;
                transitos.FijarFecha(fecha);
                anotar(modo, transitos, opciones, letras);
                break;
            case 'R':
            case 'r':
                anotar(modo, carta, opciones, letras);
                break;
            case 'S':
            case 's':
                progresiones.Longitud = modo == 's' ? carta.Longitud - Frac(anos) * 360.0 : carta.Longitud;
                // One day of motion stands for one year of 365.2422 days: a date 3652.422 days on
                // gives the positions of day Dia + 10.
                progresiones.FijarFecha(carta.Dia + anos);
                anotar(modo, progresiones, opciones, letras);
                break;
            case '1': {
                progresiones.Longitud = carta.Longitud;
                progresiones.FijarFecha(carta.Dia);
                TOpcionesCarta direcciones = opciones;
                // The elapsed years become the right-ascension shift. Place and date must be set
                // first, because the sidereal time and ascendant are read from this chart here.
                PrepararOpcionesCuspide(true, false, false, anos, progresiones, direcciones);
                anotar(modo, progresiones, direcciones, letras);
                break;
            }
            default:
                break;
            }
        }
    }
}

double ProyeccionMundana(double latitud, double sideral, double alfa, double delta, double oblicuidad) {
    const long double te = std::tan(oblicuidad * Rad);
    auto declinacionEcliptica = [te](double a) { return static_cast<double>(std::atan(te * std::sin(a * Rad)) / Rad); };
    const double m0 = PosicionEnCasas(sideral, SemiarcoDiurno(delta, latitud), latitud, alfa, delta);
    double a = alfa;
    for (int ronda = 0; ronda <= 30; ++ronda) {
        double d = declinacionEcliptica(a);
        double m = PosicionEnCasas(sideral, SemiarcoDiurno(d, latitud), latitud, a, d);
        double f = NormalizarGrados((m - m0) * 30.0);
        // Takes the short way round the circle: house positions 12.9 and 1.1 differ by 354
        // degrees, which becomes -6, so the right ascension moves forward by 6.
        if (f > 180.0) f -= 360.0;
        a = NormalizarGrados(a - f);
        if (std::fabs(f) < 0.001) break;
    }
    // The conversion below takes no obliquity argument, so the global is set before it; it keeps
    // this value after the return.
    OblicuidadVigente = oblicuidad;
    double lambda, beta;
    EcuatorialesAEclipticas(lambda, beta, a, declinacionEcliptica(a));
    return lambda;
}

void AplicarProyeccionMundana(const TOpcionesCarta& o, double& longitud, double& latitud, double alfa,
                              double delta) {
    longitud = ProyeccionMundana(o.LatitudCarta, o.SideralCarta, alfa, delta, o.Oblicuidad);
    latitud = 0.0;
}

// Only 'R' selects the modern table; any other character gives the traditional one. Longitude 215
// falls in sign index 7: 'p' modern, 'm' traditional.
char RegenteDeSigno(char tabla, double longitud) {
    int signo = static_cast<int>(std::floor(NormalizarGrados(longitud) / 30.0));
    if (signo > 11) signo = 0;  // 360 is the start of Aries
    static const char modernos[] = "mvhlehvpjsun";
    static const char tradicionales[] = "mvhlehvmjssj";
    return tabla == 'R' ? modernos[signo] : tradicionales[signo];
}

double AzimutYAltura(double& altura, double phi, double a, double delta, double b) {
    long double H = (static_cast<long double>(a) - b) * Rad;
    // The three nudges of 1e-6 radian, about 0.2 arc seconds, keep the tangents and the division
    // by sin(fl) finite.
    if (std::fabs(std::cos(H)) < 1e-6L) H += 1e-6L;
    long double d = delta * Rad;
    if (std::fabs(std::cos(d)) < 1e-6L) d += 1e-6L;
    long double L = ArcoTangenteCompleta(static_cast<double>(std::tan(d)), static_cast<double>(std::cos(H)));
    long double fl = phi * Rad - L;
    if (std::fabs(std::sin(fl)) < 1e-6L) fl += 1e-6L;
    long double r = ArcoTangenteCompleta(static_cast<double>(std::cos(L) * std::tan(H)),
                                         static_cast<double>(std::sin(fl)));
    // Worked case: phi 50, delta 20 and a equal to b give L = 20, fl = 30 and r = 0, so the
    // altitude is 60 and the returned azimuth 180.
    altura = static_cast<double>(std::atan(std::cos(r) * std::cos(fl) / std::sin(fl)) / Rad);
    return NormalizarGrados(static_cast<double>(180.0L - r / Rad));
}

double AzimutMas90(double& altura, double phi, double a, double delta, double b) {
    return NormalizarGrados(AzimutYAltura(altura, phi, a, delta, b) + 90.0);
}

double PosicionDomal(double& latitud, double phi, double sideral, double a, double b) {
    SistemaCasasVigente = SistemaCasas;
    double p = PosicionEnCasas(sideral, SemiarcoDiurno(b, phi), phi, a, b);
    latitud = 0.0;
    // House position 1.0 is 0 degrees and each house spans 30, so 4.5 gives 105.
    return NormalizarGrados((p - 1.0) * 30.0);
}

double CurvaDeOrbe(double x, double h) {
    long double exponente = -std::pow((Pi / 2.0L) * h * x / 360.0L, 2.0L);
    // Below this exponent the exponential is replaced by 1e-34, about its value at the limit, so
    // the curve keeps a tiny nonzero factor.
    long double w = exponente < -78.28L ? 1e-34L : std::exp(exponente);
    if (h > 0) w *= 2.0L;
    return static_cast<double>((x / 30.0L) * 0.07385224378L * w);
}

// The exponent is twice that of CurvaDeOrbe for the same x and h, so this curve falls off sooner:
// for h = 1 it peaks near 115 degrees instead of 162. With h = 0 it is a straight line at half
// slope.
double CurvaDeOrbeGauss(double x, double h) {
    long double xr = x * Rad;
    long double g = xr / std::sqrt(2.0L * Pi);
    if (h == 0.0) g /= 2.0L;
    long double exponente = -(h * xr) * (h * xr) / 8.0L;
    long double w = exponente < -78.28L ? 1e-34L : std::exp(exponente);
    return static_cast<double>(g * w);
}

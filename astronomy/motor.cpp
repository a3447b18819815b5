/*
 * Computes the positions of the chart's points and keeps them in a cache for two moments one hour
 * apart, k = 0 and k = 1. PrepararTiempo fills what several points share at a moment (nutation,
 * Sun, planetary elements) the first time a point needs it. On top of it, points can be computed
 * one at a time, as one body at both moments, or as a batch of planets. All these routes end in
 * GuardarPunto, which stores the values and marks the slot as done, so a later request skips it.
 * Point letters are case sensitive: "p" and "P", or "s" and "S", are different points.
 */
#include "astronomy/motor.h"

#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "astronomy/carta.h"
#include "astronomy/cuerpos.h"
#include "astronomy/planetas.h"
#include "astronomy/pluton.h"
#include "astronomy/solluna.h"
#include "foundations/sideral.h"
#include "foundations/sideraltrig.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"

namespace {

// Degrees times Rad give radians; dividing by it converts back.
constexpr double Rad = static_cast<double>(PiExtendido) / 180.0;


// Full-circle arctangent in degrees.
double Atan2Grados(double y, double x) { return AnguloCompletoGrados(y, x); }

// Latitude from the full-circle arctangent, brought into -180..180.
double LatitudGrados(double z, double horizontal) {
    // The arctangent covers the full circle, so a point below the plane comes out near 360: 350
    // becomes -10. With a horizontal part that is a square root, the result stays within -90..90.
    double b = Atan2Grados(z, horizontal);
    return b > 180.0 ? b - 360.0 : b;
}

// The points computed without the Sun of their moment (the Moon, its mean
// nodes, the Lilith points and the perigee)...
bool SinSol(char letra) {
    switch (letra) {
    // For these letters PrepararTiempo leaves nutation, Sun and elements uncomputed, so their code
    // must not read those fields.
    case 'N': case 'S': case 'Y': case 'l': case 'y': case '\xEE': return true;
    default: return false;
    }
}

// ...and those computed without the planets' mean elements (those above, the
// Sun and the Earth).
bool SinElementos(char letra) { return SinSol(letra) || letra == 'e' || letra == 't'; }

// The orbit records of the built-in minor bodies, prepared once: they depend
// on the fixed elements alone.
const TElementosOrbita& ElementosMenorPreparados(char letra) {
    // Built on the first call and kept from then on. The index goes through unsigned char because
    // a plain char may be negative. Entries of letters outside the list stay zeroed, so the letter
    // must be one that EsMenor accepts.
    static const auto preparados = [] {
        std::array<TElementosOrbita, 256> r{};
        for (char c : {'C', 'P', 'J', 'V', 'Q', 'H'})
            PrepararElementosMenor(*ElementosMenorDeLetra(c), r[static_cast<unsigned char>(c)]);
        return r;
    }();
    return preparados[static_cast<unsigned char>(letra)];
}

// These six letters must agree with the list in ElementosMenorPreparados and with the minor body
// case of CalcularPunto.
bool EsMenor(char letra) {
    switch (letra) {
    case 'C': case 'P': case 'J': case 'V': case 'Q': case 'H': return true;
    default: return false;
    }
}

// A body of heliocentric X, Y, Z seen from the simple Sun (xs, ys): its
// geocentric longitude, latitude and distance and heliocentric ones.
struct ValoresOrbita {
    // Angles are in degrees and distances in kilometres. The heliocentric longitude is left as
    // computed, since GuardarPunto normalizes it.
    double lon, lat, dist, hlon, hlat, hdist;
};

ValoresOrbita ValoresPluton(double xs, double ys, double X, double Y, double Z) {
    ValoresOrbita v;
    // Adding the Sun's geocentric vector to the body's heliocentric one moves the origin to the
    // Earth. The Sun is taken to lie in the ecliptic, so Z is unchanged: a body at X = 5 with the
    // Sun at xs = 1 is 6 units away.
    double gx = X + xs, gy = Y + ys, gz = Z;
    v.lon = NormalizarGrados(Atan2Grados(gy, gx));
    v.lat = LatitudGrados(gz, std::sqrt(gx * gx + gy * gy));
    v.dist = std::sqrt(gx * gx + gy * gy + gz * gz) * UnidadAstronomicaKm;
    v.hlon = Atan2Grados(Y, X);
    v.hlat = LatitudGrados(Z, std::sqrt(X * X + Y * Y));
    v.hdist = std::sqrt(X * X + Y * Y + Z * Z) * UnidadAstronomicaKm;
    return v;
}

// The same for a minor body, whose longitude and latitude come from its orbit
// routine.
ValoresOrbita ValoresMenor(double lon, double lat, double xs, double ys, double X, double Y, double Z) {
    ValoresOrbita v;
    v.lon = lon;
    v.lat = lat;
    double gx = X + xs, gy = Y + ys;
    // Only the distance needs the shift to the Earth here; the direction is taken over from the
    // arguments.
    v.dist = std::sqrt(gx * gx + gy * gy + Z * Z) * UnidadAstronomicaKm;
    v.hlon = Atan2Grados(Y, X);
    v.hlat = LatitudGrados(Z, std::sqrt(X * X + Y * Y));
    v.hdist = std::sqrt(X * X + Y * Y + Z * Z) * UnidadAstronomicaKm;
    return v;
}

}  // namespace

double NodoEcuadorSolar(double& inclinacion, double dia) {
    inclinacion = -7.25;
    // The node advances 0.014 degrees per year of 365.2422 days, counted from day -364.5. Day 0
    // gives about 74.381.
    return ((dia + 364.5) / 365.2422) * 0.014 + 74.36666666666667;
}

double CorregirPorEcuadorSolar(double a, double b) {
    double inc;
    double nodo = NodoEcuadorSolar(inc, 0.0);
    // Subtracts the ecliptic latitude of the solar equator at longitude b, using the node of day
    // 0. At the node nothing is taken off; 90 degrees further on it is the full 7.25.
    return static_cast<double>(a - std::atan(std::tan(7.25 * Rad) * std::sin((b - nodo) * Rad)) / Rad);
}

double RotacionSolarSiderea(double dia) {
    // Only the fraction of a turn matters, so whole rotations are dropped before scaling. Half a
    // period after day 0 the sum is 363.478, which normalizes to 3.478.
    return NormalizarGrados(Frac(dia / 25.379990898902598) * 360.0 + 183.47826086956522);
}

// The minus sign makes this longitude decrease with time; day 0 gives -84.8, that is 275.2.
double RotacionSolarSinodica(double dia) { return NormalizarGrados(-84.8 - Frac(dia / 27.2753) * 360.0); }

TConjuntoTiempo& TEfemerides::PrepararTiempo(char letra, int k, double T) {
    // The flags in this record say what is ready, and T is not compared with the moment they were
    // set for. Calls for one k must therefore pass the same T until the flags are reset.
    TConjuntoTiempo& tiempo = Tiempos[k];
    if (!SinSol(letra)) {
        if (!tiempo.NutacionCalculada) {
            // Nutation has to come first, because the apparent longitude of the Sun below takes it
            // as input.
            tiempo.NutacionLongitud = CalcularNutacion(T, tiempo.NutacionOblicuidad);
            tiempo.NutacionCalculada = true;
        }
        if (!tiempo.SolCalculado) {
            tiempo.LongitudSol = LongitudSolAparente(T, tiempo.NutacionLongitud, tiempo.AnomaliaSol,
                                                     tiempo.RadioSol, tiempo.LongitudTierra);
            const int ss = SlotDeLetra('e'), st = SlotDeLetra('t');
            // Sun and Earth are written straight into their slots as a by-product, without marking
            // them as calculated. CalcularPunto later reads them back for "e" and "t" and
            // completes them. The Earth is the opposite point: a Sun at 200 puts it at 20.
            TValorPunto& sol = Valores[k][ss];
            sol.Valor[1] = tiempo.LongitudSol;
            sol.Valor[3] = 0;
            sol.Valor[5] = DistanciaSol;
            sol.Letra = 'e';
            TValorPunto& tierra = Valores[k][st];
            tierra.Valor[1] = NormalizarGrados(tiempo.LongitudSol + 180.0);
            tierra.Valor[3] = 0;
            tierra.Valor[5] = DistanciaSol;
            tierra.Letra = 't';
            tiempo.SolCalculado = true;
        }
    }
    if (!SinElementos(letra) && !tiempo.ElementosCalculados) {
        ElementosPlanetarios(tiempo.Elementos, T);
        tiempo.ElementosCalculados = true;
    }
    return tiempo;
}

void TEfemerides::GuardarPunto(int k, int s, char letra, double lon, double lat, double dist, double hlon,
                               double hlat, double hdist) {
    // Odd indices hold the geocentric longitude, latitude and distance, even ones the
    // heliocentric. Only the heliocentric longitude is normalized here; the geocentric one is
    // stored as given.
    Calculado[k][s] = true;
    TValorPunto& v = Valores[k][s];
    v.Valor[1] = lon;
    v.Valor[3] = lat;
    v.Valor[5] = dist;
    v.Valor[2] = NormalizarGrados(hlon);
    v.Valor[4] = hlat;
    v.Valor[6] = hdist;
    v.Letra = letra;
}

void TEfemerides::CalcularPlanetaEnDosMomentos(char letra, int s, double dia) {
    const char* p = std::strchr(LetrasPlanetas, letra);
    // The null letter needs its own test because strchr finds the string's terminator. If either
    // moment is already stored the call does nothing, leaving the other moment to the single-point
    // route.
    if (letra == '\0' || p == nullptr || s < 1 || s > NumeroSlots || Calculado[0][s] || Calculado[1][s]) return;
    CacheUsada = true;
    CacheNueva = false;
    const int indice = static_cast<int>(p - LetrasPlanetas) + 1;
    MomentoPlaneta m[2];
    for (int k = 0; k < 2; ++k) {
        const double T = dia + k / 24.0 + 364.5;
        const TConjuntoTiempo& tiempo = PrepararTiempo(letra, k, T);
        m[k].x = T;
        // This is a pointer into the shared record, not a copy, so the elements must stay in place
        // until the position routine has run.
        m[k].el = &tiempo.Elementos;
        m[k].LE = tiempo.LongitudTierra;
        m[k].R = tiempo.RadioSol;
        m[k].Msol = tiempo.AnomaliaSol;
    }
    PosicionPlanetaDosMomentos(indice, m);
    for (int k = 0; k < 2; ++k)
        GuardarPunto(k, s, letra, m[k].lambda, m[k].beta, m[k].Delta * UnidadAstronomicaKm, m[k].longitudHelio,
                     m[k].latitudHelio, m[k].r * UnidadAstronomicaKm);
}

void TEfemerides::CalcularOrbitaEnDosMomentos(char letra, int s, double dia) {
    if ((letra != 'p' && !EsMenor(letra)) || s < 1 || s > NumeroSlots || Calculado[0][s] || Calculado[1][s]) return;
    CacheUsada = true;
    CacheNueva = false;
    double d[2], xs[2], ys[2];
    for (int k = 0; k < 2; ++k) {
        d[k] = dia + k / 24.0;
        TConjuntoTiempo& tiempo = PrepararTiempo(letra, k, d[k] + 364.5);
        // The simple Sun is kept per moment, and Pluto and the minor bodies share it.
        if (!tiempo.SolSimpleCalculado) {
            double M;
            PosicionSolSimple(d[k], M, tiempo.SolSimpleX, tiempo.SolSimpleY);
            tiempo.SolSimpleCalculado = true;
        }
        xs[k] = tiempo.SolSimpleX;
        ys[k] = tiempo.SolSimpleY;
    }
    double X[2], Y[2], Z[2];
    ValoresOrbita v[2];
    if (letra == 'p') {
        PosicionesPlutonConSol(d, xs, ys, X, Y, Z);
        for (int k = 0; k < 2; ++k) v[k] = ValoresPluton(xs[k], ys[k], X[k], Y[k], Z[k]);
    } else {
        const double ceros[2] = {0.0, 0.0};
        double lat[2], lon[2];
        // The Sun's Y comes before its X in this call, as in the single-moment one. Both arrays
        // have the same type, so the compiler would not notice a swap.
        PosicionesOrbitales(ElementosMenorDeLetra(letra)->Precesar, ElementosMenorPreparados(letra), ceros, ys, xs, d,
                            X, Y, Z, lat, lon);
        for (int k = 0; k < 2; ++k) v[k] = ValoresMenor(lon[k], lat[k], xs[k], ys[k], X[k], Y[k], Z[k]);
    }
    for (int k = 0; k < 2; ++k) GuardarPunto(k, s, letra, v[k].lon, v[k].lat, v[k].dist, v[k].hlon, v[k].hlat, v[k].hdist);
}

void TEfemerides::CalcularPlanetas(const std::string& letras) {
    // Both cache moments, or the first alone where PosicionDeCache reads no
    // speeds.
    const int momentos = SoloPosiciones && DiasDesdeCache == 0.0 ? 1 : 2;
    // Goes back from the chart's day to the first moment of the cache, which the stored values
    // belong to.
    const double dia = Dia - DiasDesdeCache;
    MomentoPlaneta m[MaximoLanesPlanetas];
    int slots[MaximoLanesPlanetas], n = 0;
    for (int indice = 1; indice <= 7; ++indice) {
        const char letra = LetrasPlanetas[indice - 1];
        if (letras.find(letra) == std::string::npos) continue;
        const int s = SlotDeLetra(letra);
        for (int k = 0; k < momentos; ++k) {
            // Moments already stored take no lane, so a lane's number does not reveal its planet
            // or moment. Seven planets at two moments need up to 14 lanes, which
            // MaximoLanesPlanetas must allow.
            if (Calculado[k][s]) continue;
            const double T = dia + k / 24.0 + 364.5;
            const TConjuntoTiempo& tiempo = PrepararTiempo(letra, k, T);
            m[n] = MomentoPlaneta{T, &tiempo.Elementos, tiempo.LongitudTierra, tiempo.RadioSol, tiempo.AnomaliaSol,
                                  indice};
            // Packs slot and moment into one number: slot 5 at moment 1 becomes 11, and 11 / 2 and
            // 11 % 2 give back 5 and 1.
            slots[n++] = s * 2 + k;
        }
    }
    if (n == 0) return;
    CacheUsada = true;
    CacheNueva = false;
    PosicionesPlanetas(m, n);
    for (int l = 0; l < n; ++l)
        GuardarPunto(slots[l] % 2, slots[l] / 2, LetrasPlanetas[m[l].planeta - 1], m[l].lambda, m[l].beta,
                     m[l].Delta * UnidadAstronomicaKm, m[l].longitudHelio, m[l].latitudHelio,
                     m[l].r * UnidadAstronomicaKm);
}

void TEfemerides::CalcularPunto(char letra, int k, int s, double dia) {
    CacheUsada = true;
    CacheNueva = false;
    // Unlike the two-moment routes, which return silently, a slot or moment out of range throws
    // here.
    if (s < 1 || s > NumeroSlots || k < 0 || k > 1)
        throw std::out_of_range("CalcularPunto: punto o momento fuera de rango");
    if (Calculado[k][s]) return;

    const double T = dia + 364.5;
    TConjuntoTiempo& tiempo = PrepararTiempo(letra, k, T);

    auto solSimple = [&tiempo, dia](double& xs, double& ys) {
        if (!tiempo.SolSimpleCalculado) {
            double M;
            PosicionSolSimple(dia, M, tiempo.SolSimpleX, tiempo.SolSimpleY);
            tiempo.SolSimpleCalculado = true;
        }
        xs = tiempo.SolSimpleX;
        ys = tiempo.SolSimpleY;
    };

    double lon = 0, lat = 0, dist = 0, hlon = 0, hlat = 0, hdist = 0;
    bool helioPropia = false;
    bool hecho = true;
    switch (letra) {
    case 'e':
    case 't':
        // PrepararTiempo has just placed these values, provided s is the slot that SlotDeLetra
        // gives for the letter.
        lon = Valores[k][s].Valor[1];
        lat = Valores[k][s].Valor[3];
        dist = Valores[k][s].Valor[5];
        break;
    case 'l': {
        double nodo, paralaje;
        lon = PosicionLuna(T, nodo, lat, paralaje);
        dist = DistanciaLuna;
        break;
    }
    case 'h': case 'v': case 'm': case 'j': case 's': case 'u': case 'n': {
        // The search has no end test, so each letter of this case must occur in LetrasPlanetas.
        int indice = 1;
        while (LetrasPlanetas[indice - 1] != letra) ++indice;
        lon = PosicionPlaneta(indice, T, tiempo.Elementos, tiempo.LongitudTierra, tiempo.RadioSol,
                              tiempo.AnomaliaSol, lat, hlon, hlat);
        // Distance and radius come from variables outside this class and belong to the last planet
        // computed, so they must be read right after the call.
        dist = DistanciaPlaneta * UnidadAstronomicaKm;
        hdist = RadioPlaneta * UnidadAstronomicaKm;
        helioPropia = true;
        break;
    }
    case 'p': {
        double xs, ys, X, Y, Z;
        solSimple(xs, ys);
        PosicionPlutonConSol(dia, xs, ys, X, Y, Z);
        const ValoresOrbita v = ValoresPluton(xs, ys, X, Y, Z);
        // Pluto brings its own heliocentric values, so it is stored here and skips the common
        // ending.
        GuardarPunto(k, s, letra, v.lon, v.lat, v.dist, v.hlon, v.hlat, v.hdist);
        return;
    }
    case 'N':
        lon = NodoLunarMedio(dia);
        dist = 384402;
        break;
    case 'S':
        lon = NormalizarGrados(NodoLunarMedio(dia) + 180.0);
        dist = 384402;
        break;
    case '\xEE':
    case 'y':
    case 'Y': {
        // The three points come from one computation, done once per moment. The perigee must be
        // copied after LongitudLilith has run and before anything else changes PerigeoLunar.
        if (!tiempo.LilithCalculada) {
            tiempo.LilithCorregida = LongitudLilith(dia, tiempo.LilithMedia);
            tiempo.Perigeo = PerigeoLunar;
            tiempo.NodoMedio = NodoLunarMedio(dia);
            tiempo.LilithCalculada = true;
        }
        // Left as a computation of the points would leave it.
        PerigeoLunar = tiempo.Perigeo;
        lon = letra == '\xEE' ? tiempo.LilithMedia : letra == 'y' ? tiempo.LilithCorregida : tiempo.Perigeo;
        // Latitude on a plane tilted 5.1529 degrees to the ecliptic: zero at the node, 5.1529 when
        // the point is 90 degrees past it.
        lat = ArcoTangenteRapida(std::tan(5.1529 * Rad) * SenoRapido((lon - tiempo.NodoMedio) * Rad)) / Rad;
        dist = 384402;
        break;
    }
    case 'E': {
        double inc;
        lon = RotacionSolarSiderea(dia);
        // Places the point on the solar equator, with the node taken for its own day rather than
        // day 0.
        lat = static_cast<double>(
            std::atan(std::tan(7.25 * Rad) * std::sin((lon - NodoEcuadorSolar(inc, dia)) * Rad)) / Rad);
        dist = hdist = 674000;
        // The offset routine fills the chart's cached value, so the point does
        // not depend on whether anything asked for the offset before.
        hlon = lon + Ayanamsa() - AyanamsaReferenciaE;
        hlat = lat;
        helioPropia = true;
        break;
    }
    case 'R':
        lon = RotacionSolarSinodica(dia);
        dist = 674000;
        break;
    case 'C': case 'P': case 'J': case 'V': case 'Q': case 'H': {
        double xs, ys, X, Y, Z;
        solSimple(xs, ys);
        lon = PosicionOrbital(ElementosMenorDeLetra(letra)->Precesar, ElementosMenorPreparados(letra), 0.0, ys, xs,
                              dia, X, Y, Z, lat);
        const ValoresOrbita v = ValoresMenor(lon, lat, xs, ys, X, Y, Z);
        GuardarPunto(k, s, letra, v.lon, v.lat, v.dist, v.hlon, v.hlat, v.hdist);
        return;
    }
    default:
        hecho = false;
        break;
    }
    // An unknown letter stores nothing and its slot stays unmarked, although the shared values of
    // the moment have been prepared.
    if (!hecho) return;
    // Points without heliocentric values of their own repeat the geocentric ones, so all six
    // stored values are filled.
    if (!helioPropia) {
        hlon = lon;
        hlat = lat;
        hdist = dist;
    }
    GuardarPunto(k, s, letra, lon, lat, dist, hlon, hlat, hdist);
}

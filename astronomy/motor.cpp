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
#include "foundations/utilidades.h"
#include "foundations/vectores.h"

namespace {

constexpr double Rad = static_cast<double>(PiExtendido) / 180.0;


// Full-circle arctangent in degrees.
double Atan2Grados(double y, double x) { return AnguloCompletoGrados(y, x); }

// Latitude from the full-circle arctangent, brought into -180..180.
double LatitudGrados(double z, double horizontal) {
    double b = Atan2Grados(z, horizontal);
    return b > 180.0 ? b - 360.0 : b;
}

// The points computed without the Sun of their moment (the Moon, its mean
// nodes, the Lilith points and the perigee)...
bool SinSol(char letra) {
    switch (letra) {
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
    static const auto preparados = [] {
        std::array<TElementosOrbita, 256> r{};
        for (char c : {'C', 'P', 'J', 'V', 'Q', 'H'})
            PrepararElementosMenor(*ElementosMenorDeLetra(c), r[static_cast<unsigned char>(c)]);
        return r;
    }();
    return preparados[static_cast<unsigned char>(letra)];
}

}  // namespace

double NodoEcuadorSolar(double& inclinacion, double dia) {
    inclinacion = -7.25;
    return ((dia + 364.5) / 365.2422) * 0.014 + 74.36666666666667;
}

double CorregirPorEcuadorSolar(double a, double b) {
    double inc;
    double nodo = NodoEcuadorSolar(inc, 0.0);
    return static_cast<double>(a - std::atan(std::tan(7.25 * Rad) * std::sin((b - nodo) * Rad)) / Rad);
}

double RotacionSolarSiderea(double dia) {
    return NormalizarGrados(Frac(dia / 25.379990898902598) * 360.0 + 183.47826086956522);
}

double RotacionSolarSinodica(double dia) { return NormalizarGrados(-84.8 - Frac(dia / 27.2753) * 360.0); }

TConjuntoTiempo& TEfemerides::PrepararTiempo(char letra, int k, double T) {
    TConjuntoTiempo& tiempo = Tiempos[k];
    if (!SinSol(letra)) {
        if (!tiempo.NutacionCalculada) {
            tiempo.NutacionLongitud = CalcularNutacion(T, tiempo.NutacionOblicuidad);
            tiempo.NutacionCalculada = true;
        }
        if (!tiempo.SolCalculado) {
            tiempo.LongitudSol = LongitudSolAparente(T, tiempo.NutacionLongitud, tiempo.AnomaliaSol,
                                                     tiempo.RadioSol, tiempo.LongitudTierra);
            const int ss = SlotDeLetra('e'), st = SlotDeLetra('t');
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
    if (letra == '\0' || p == nullptr || s < 1 || s > NumeroSlots || Calculado[0][s] || Calculado[1][s]) return;
    CacheUsada = true;
    CacheNueva = false;
    const int indice = static_cast<int>(p - LetrasPlanetas) + 1;
    MomentoPlaneta m[2];
    for (int k = 0; k < 2; ++k) {
        const double T = dia + k / 24.0 + 364.5;
        const TConjuntoTiempo& tiempo = PrepararTiempo(letra, k, T);
        m[k].x = T;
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

void TEfemerides::CalcularPlanetas(const std::string& letras) {
    // Both cache moments, or the first alone where PosicionDeCache reads no
    // speeds.
    const int momentos = SoloPosiciones && DiasDesdeCache == 0.0 ? 1 : 2;
    const double dia = Dia - DiasDesdeCache;
    MomentoPlaneta m[MaximoLanesPlanetas];
    int slots[MaximoLanesPlanetas], n = 0;
    for (int indice = 1; indice <= 7; ++indice) {
        const char letra = LetrasPlanetas[indice - 1];
        if (letras.find(letra) == std::string::npos) continue;
        const int s = SlotDeLetra(letra);
        for (int k = 0; k < momentos; ++k) {
            if (Calculado[k][s]) continue;
            const double T = dia + k / 24.0 + 364.5;
            const TConjuntoTiempo& tiempo = PrepararTiempo(letra, k, T);
            m[n] = MomentoPlaneta{T, &tiempo.Elementos, tiempo.LongitudTierra, tiempo.RadioSol, tiempo.AnomaliaSol,
                                  indice};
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
        int indice = 1;
        while (LetrasPlanetas[indice - 1] != letra) ++indice;
        lon = PosicionPlaneta(indice, T, tiempo.Elementos, tiempo.LongitudTierra, tiempo.RadioSol,
                              tiempo.AnomaliaSol, lat, hlon, hlat);
        dist = DistanciaPlaneta * UnidadAstronomicaKm;
        hdist = RadioPlaneta * UnidadAstronomicaKm;
        helioPropia = true;
        break;
    }
    case 'p': {
        double xs, ys, X, Y, Z;
        solSimple(xs, ys);
        PosicionPlutonConSol(dia, xs, ys, X, Y, Z);
        double gx = X + xs, gy = Y + ys, gz = Z;
        lon = NormalizarGrados(Atan2Grados(gy, gx));
        lat = LatitudGrados(gz, std::sqrt(gx * gx + gy * gy));
        dist = std::sqrt(gx * gx + gy * gy + gz * gz) * UnidadAstronomicaKm;
        hlon = Atan2Grados(Y, X);
        hlat = LatitudGrados(Z, std::sqrt(X * X + Y * Y));
        hdist = std::sqrt(X * X + Y * Y + Z * Z) * UnidadAstronomicaKm;
        helioPropia = true;
        break;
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
        if (!tiempo.LilithCalculada) {
            tiempo.LilithCorregida = LongitudLilith(dia, tiempo.LilithMedia);
            tiempo.Perigeo = PerigeoLunar;
            tiempo.NodoMedio = NodoLunarMedio(dia);
            tiempo.LilithCalculada = true;
        }
        // Left as a computation of the points would leave it.
        PerigeoLunar = tiempo.Perigeo;
        lon = letra == '\xEE' ? tiempo.LilithMedia : letra == 'y' ? tiempo.LilithCorregida : tiempo.Perigeo;
        lat = std::atan(std::tan(5.1529 * Rad) * std::sin((lon - tiempo.NodoMedio) * Rad)) / Rad;
        dist = 384402;
        break;
    }
    case 'E': {
        double inc;
        lon = RotacionSolarSiderea(dia);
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
        const TElementosMenor* m = ElementosMenorDeLetra(letra);
        const TElementosOrbita& el = ElementosMenorPreparados(letra);
        double xs, ys, X, Y, Z;
        solSimple(xs, ys);
        lon = PosicionOrbital(m->Precesar, el, 0.0, ys, xs, dia, X, Y, Z, lat);
        double gx = X + xs, gy = Y + ys;
        dist = std::sqrt(gx * gx + gy * gy + Z * Z) * UnidadAstronomicaKm;
        hlon = Atan2Grados(Y, X);
        hlat = LatitudGrados(Z, std::sqrt(X * X + Y * Y));
        hdist = std::sqrt(X * X + Y * Y + Z * Z) * UnidadAstronomicaKm;
        helioPropia = true;
        break;
    }
    default:
        hecho = false;
        break;
    }
    if (!hecho) return;
    if (!helioPropia) {
        hlon = lon;
        hlat = lat;
        hdist = dist;
    }
    GuardarPunto(k, s, letra, lon, lat, dist, hlon, hlat, hdist);
}

// Kepler's equation for several orbits at once, each lane taking exactly the
// rounds it would take alone: the chains of rounds are independent, so the
// processor overlaps them. AnomaliaVerdadera (solluna.h) is the one-lane case.
// Only the first n lanes (n <= N) are read and written.
#pragma once

#include <cmath>

#include "astronomy/solluna.h"
#include "foundations/sideraltrig.h"

// The eccentric anomalies E with their sines and cosines, which give the
// true anomaly and the radius without further sines: the planets take them so.
template <int N>
void AnomaliasExcentricas(const double (&anomaliaMedia)[N], const double (&e)[N], double (&E)[N], double (&sE)[N],
                          double (&cE)[N], int n = N) {
    constexpr double Vuelta = static_cast<double>(VueltaTeoria);
    double M[N];
    bool sigue[N];
    for (int l = 0; l < n; ++l) {
        M[l] = anomaliaMedia[l] - Vuelta * std::trunc(anomaliaMedia[l] / Vuelta);
        E[l] = M[l];
        SenoCoseno(E[l], sE[l], cE[l]);
        sigue[l] = true;
    }
    // The eccentricities used converge in a handful of rounds; the bound only
    // keeps a non-finite argument from hanging the caller.
    for (int ronda = 0, quedan = n; ronda < 200 && quedan > 0; ++ronda) {
        for (int l = 0; l < n; ++l) {
            if (!sigue[l]) continue;
            const double d = E[l] - e[l] * sE[l] - M[l];
            if (std::fabs(d) < 1e-6) {
                sigue[l] = false;
                --quedan;
                continue;
            }
            const double paso = -d / (1.0 - e[l] * cE[l]);
            E[l] = E[l] + paso;
            if (std::fabs(paso) < 1e-2) {
                // A small step turns the sine and cosine by its own, from
                // their series (the first neglected terms are below 1e-17).
                const double p2 = paso * paso;
                const double sp = paso * (1.0 - p2 / 6.0 * (1.0 - p2 / 20.0 * (1.0 - p2 / 42.0)));
                const double cp = 1.0 - p2 / 2.0 * (1.0 - p2 / 12.0 * (1.0 - p2 / 30.0 * (1.0 - p2 / 56.0)));
                const double s = sE[l] * cp + cE[l] * sp;
                cE[l] = cE[l] * cp - sE[l] * sp;
                sE[l] = s;
            } else {
                SenoCoseno(E[l], sE[l], cE[l]);
            }
        }
    }
}

template <int N>
void AnomaliasVerdaderas(const double (&anomaliaMedia)[N], const double (&e)[N], double (&v)[N], double (&E)[N],
                         int n = N) {
    double sE[N], cE[N];
    AnomaliasExcentricas(anomaliaMedia, e, E, sE, cE, n);
    // The true anomaly of the half-angle formula, -pi..pi, from the sine and
    // cosine at hand.
    for (int l = 0; l < n; ++l) v[l] = ArcoTangente2Rapida(std::sqrt(1.0 - e[l] * e[l]) * sE[l], cE[l] - e[l]);
}

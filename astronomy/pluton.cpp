/*
 * Computes Pluto's place by two independent routes and mixes them by date. PesoOrbitaPluton gives
 * the weight, PosicionCometa supplies the fitted orbit, and PosicionPlutonPolinomica solves an
 * ellipse from mean elements and hands it to RotarOrbita; Mezclar then joins both results. The Sun
 * position passed in must belong to the same day as dia.
 */
#include "astronomy/pluton.h"

#include <cmath>

#include "foundations/sideral.h"
#include "foundations/sideraltrig.h"
#include "foundations/vectores.h"

namespace {
constexpr double Rad = static_cast<double>(PiExtendido) / 180.0;
constexpr double SemiejePluton = 39.539;
}  // namespace

void PolarDeRectangular(double& radio, double& angulo, double ordenada, double abscisa) {
    if (ordenada == 0.0) ordenada = 1.7e-9;
    radio = std::sqrt(abscisa * abscisa + ordenada * ordenada);
    angulo = AnguloCompletoGrados(ordenada, abscisa) * Rad;
}

void RectangularDePolar(double& abscisa, double& ordenada, double angulo, double radio) {
    if (angulo == 0.0) angulo = 1.7e-9;
    abscisa = radio * CosenoRapido(angulo);
    ordenada = radio * SenoRapido(angulo);
}

double ElementoPluton(int k, double T) {
    // Value at T = 0 and change per century: 145.1781 degrees a century makes one turn of M in
    // about 248 years. Row 0 is filler so that k indexes directly.
    static constexpr double c[6][2] = {
        {0, 0}, {229.781, 145.1781}, {0.24797, 0.002898}, {113.5366, 0.2086}, {108.944, 1.3739}, {17.1514, -0.0161},
    };
    if (k < 1 || k > 5) return 0.0;
    return c[k][0] + c[k][1] * T;
}

void RotarOrbita(double& X, double& Y, double& Z, double xp, double yp, double omega, double i, double nodo) {
    double r, v;
    PolarDeRectangular(r, v, yp, xp);
    double u = v + omega;
    double p, q;
    RectangularDePolar(p, q, u, r);
    double s, g;
    // With ordinate 0, g only carries the sign of q (about 0 or 180 degrees) and s its size, so
    // adding i gives Z = q sin i and q2 = q cos i, to within the 1.7e-9.
    PolarDeRectangular(s, g, 0.0, q);
    Z = s * SenoRapido(g + i);
    double q2 = s * CosenoRapido(g + i);
    double rho, lambda;
    PolarDeRectangular(rho, lambda, q2, p);
    lambda += nodo;
    if (lambda < 0) lambda += 2 * PiExtendido;
    X = rho * CosenoRapido(lambda);
    Y = rho * SenoRapido(lambda);
}

void PosicionPlutonPolinomica(double& X, double& Y, double& Z, double T) {
    double M = Normalizar360(ElementoPluton(1, T)) * Rad;
    double e = ElementoPluton(2, T);
    double E = M;
    // Fixed-point rounds of Kepler's equation: each shrinks the error by a factor of e or better,
    // so with e near 0.248 five rounds leave at most about 0.00023 radians.
    for (int k = 0; k < 5; ++k) E = M + e * SenoRapido(E);
    double xp = static_cast<double>(SemiejePluton * (CosenoRapido(E) - e));
    double yp = static_cast<double>(SemiejePluton * SenoRapido(E) * std::sqrt(1.0 - e * e));
    RotarOrbita(X, Y, Z, xp, yp, static_cast<double>(ElementoPluton(3, T) * Rad),
                static_cast<double>(ElementoPluton(5, T) * Rad), static_cast<double>(ElementoPluton(4, T) * Rad));
}

// Both ramps last 3650 days and meet the flat part without a jump: day -2189 gives 1825 / 3650 =
// 0.5, and so does day 37985.
double PesoOrbitaPluton(double dia) {
    if (dia <= -4014.0) return 0.0;
    if (dia <= -364.0) return (dia + 4014.0) / 3650.0;
    if (dia <= 36160.0) return 1.0;
    if (dia <= 39810.0) return 1.0 - (dia - 36160.0) / 3650.0;
    return 0.0;
}

void PosicionPluton(double dia, double& xSol, double& ySol, double& X, double& Y, double& Z) {
    double M;
    PosicionSolSimple(dia, M, xSol, ySol);
    PosicionPlutonConSol(dia, xSol, ySol, X, Y, Z);
}

namespace {

// The blend of the fitted orbit's coordinates (weight w) with the polynomial
// orbit's, the latter computed only where its weight is not 0.
void Mezclar(double dia, double w, double Xo, double Yo, double Zo, double& X, double& Y, double& Z) {
    double Xp = 0, Yp = 0, Zp = 0;
    if (w != 1.0) PosicionPlutonPolinomica(Xp, Yp, Zp, (dia + 364.5) / 36525.0);
    X = w * Xo + (1 - w) * Xp;
    Y = w * Yo + (1 - w) * Yp;
    Z = w * Zo + (1 - w) * Zp;
}

}  // namespace

void PosicionPlutonConSol(double dia, double xSol, double ySol, double& X, double& Y, double& Z) {
    // Outside the blend years one orbit has weight 0 and is not computed: its
    // finite coordinates times 0 leave the other's unchanged.
    const double w = PesoOrbitaPluton(dia);
    double Xo = 0, Yo = 0, Zo = 0, beta;
    if (w != 0.0) PosicionCometa(SlotPluton, dia, xSol, ySol, Xo, Yo, Zo, beta);
    Mezclar(dia, w, Xo, Yo, Zo, X, Y, Z);
}

void PosicionesPlutonConSol(const double (&dia)[2], const double (&xSol)[2], const double (&ySol)[2], double (&X)[2],
                            double (&Y)[2], double (&Z)[2]) {
    const double w[2] = {PesoOrbitaPluton(dia[0]), PesoOrbitaPluton(dia[1])};
    // The paired solver serves only when both moments need the fitted orbit; otherwise single
    // calls skip it for a moment of weight 0.
    if (w[0] == 0.0 || w[1] == 0.0) {
        for (int l = 0; l < 2; ++l) PosicionPlutonConSol(dia[l], xSol[l], ySol[l], X[l], Y[l], Z[l]);
        return;
    }
    double Xo[2], Yo[2], Zo[2], beta[2], longitud[2];
    PosicionesCometa(SlotPluton, dia, xSol, ySol, Xo, Yo, Zo, beta, longitud);
    for (int l = 0; l < 2; ++l) Mezclar(dia[l], w[l], Xo[l], Yo[l], Zo[l], X[l], Y[l], Z[l]);
}

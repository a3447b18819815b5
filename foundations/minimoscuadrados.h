// Linear least squares with typed basis terms, Gaussian elimination, Horner
// evaluation, one segment of a uniform cubic B-spline and a running-mean filter
// over a column file.
#pragma once

#include <array>
#include <string>

// Normal matrix of 17 rows with a row stride of 18, indexed from 0 by callers.
using TMatrizNormal = std::array<std::array<long double, 18>, 18>;
using TVectorNormal = std::array<long double, 18>;

// One basis term of a typed fit: kind 'p' power x^k, 'c' cos(2 pi f x / (c x + d)),
// 's' sin(...), any other letter x itself.
struct TTerminoBase {
    char Tipo = 'p';
    double Frecuencia = 1.0;
    long double D = 1.0L;
    long double C = 0.0L;
};

constexpr int kTerminosBase = 17;
extern std::array<TTerminoBase, kTerminosBase> TerminosBase;

// Clears M (17 x 17) and R and resets TerminosBase to ('p', 1, 1, 0).
void LimpiarEcuacionesNormales(TMatrizNormal& M, TVectorNormal& R);
// Adds the observation (x, y) to the normal equations of a polynomial of degree n (0..16).
void SumarPuntoPolinomio(TMatrizNormal& M, TVectorNormal& R, int n, long double x, long double y);
// Value of basis term k (0..16) at x.
long double EvaluarFuncionBase(int k, long double x);
// Adds (x, y) using the terms 0..n of TerminosBase.
void SumarPuntoBase(TMatrizNormal& M, TVectorNormal& R, int n, long double x, long double y);
// Solves the n + 1 normal equations (n <= 16: 17 unknowns); coef[0..n] receives the
// coefficients and M is overwritten. With n = 0: R[0] / M[0][0], or 0 when M[0][0] = 0.
void ResolverEcuacionesNormales(TMatrizNormal& M, TVectorNormal& R, int n, TVectorNormal& coef);
// Solves A x = b for m unknowns held at indices 1..m (m <= 17) by elimination with
// partial pivoting; x[1..m] receives the solution, A is overwritten. The last
// pivot divides only when above 1e-16 in size; false when another pivot is zero
// (a singular system: x is then left as far as it got).
bool EliminarGauss(TMatrizNormal& A, const TVectorNormal& b, int m, TVectorNormal& x);
// Horner value of c0 + c1 x + ... + cn x^n, n <= 17.
double EvaluarPolinomio(const TVectorNormal& coef, int n, long double x);

struct TCubica { double a3 = 0, a2 = 0, a1 = 0, a0 = 0; };
// Cubic coefficients (in t in [0, 1]) of the uniform B-spline segment between P1 and P2.
TCubica CoeficientesBSpline(double P0, double P1, double P2, double P3);
// ((a3 t + a2) t + a1) t + a0, rounded to the nearest integer (halves to even).
long long EvaluarCubica(const TCubica& c, double t);

// Running mean over a text column file: window `ventana` lines (text, 1..720);
// the value of a line is columns 19-22. Each full window, including the one
// ending at the last line, writes the middle line's first 18 characters, its
// deviation from the mean and the mean ("%4d %6.1f"). Windows holding "?" write
// nothing. Returns false with a Spanish message in `error` on a bad window
// length or a file that cannot be read or written.
bool FiltrarMediaMovil(const std::string& ventana, const std::string& entrada,
                       const std::string& salida, std::string* error = nullptr);

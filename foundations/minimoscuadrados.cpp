/*
 * Fits curves by linear least squares, evaluates them, and smooths column files with a running
 * mean. A fit clears the normal equations, adds the observations one by one and then solves.
 * Clearing also resets the shared TerminosBase, so the terms of a typed fit must be set after it
 * and before the first observation. The solver moves the system from indices starting at 0 to the
 * layout starting at 1 that the elimination works on. The spline and the file filter do not touch
 * the fit's state.
 */
#include "foundations/minimoscuadrados.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <numbers>

#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

std::array<TTerminoBase, kTerminosBase> TerminosBase{};

void LimpiarEcuacionesNormales(TMatrizNormal& M, TVectorNormal& R) {
    for (int i = 0; i < kTerminosBase; ++i) {
        for (int j = 0; j < kTerminosBase; ++j) M[i][j] = 0.0L;
        R[i] = 0.0L;
        TerminosBase[i] = TTerminoBase{};
    }
}

// Adds x^(i+j) to M[i][j] and y x^i to R[i], building the powers by repeated multiplication: for x
// = 2, row 1 adds 2, 4, 8. A degree outside 0..16 leaves the sums unchanged.
void SumarPuntoPolinomio(TMatrizNormal& M, TVectorNormal& R, int n, long double x, long double y) {
    if (n < 0 || n >= kTerminosBase) return;
    long double xi = 1.0L;
    for (int i = 0; i <= n; ++i) {
        long double xij = xi;
        for (int j = 0; j <= n; ++j) {
            M[i][j] += xij;
            xij *= x;
        }
        R[i] += y * xi;
        xi *= x;
    }
}

// With C = 0 and D = 1 the cosine and sine have the fixed period 1 / Frecuencia; a nonzero C makes
// the period change along x. Term 0 of kind 'p' is the constant 1, as its loop does not run.
long double EvaluarFuncionBase(int k, long double x) {
    if (k < 0 || k >= kTerminosBase) return 0.0L;
    const TTerminoBase& t = TerminosBase[k];
    switch (t.Tipo) {
    case 'c':
        return std::cos(2.0L * std::numbers::pi_v<long double> * t.Frecuencia * x / (t.C * x + t.D));
    case 's':
        return std::sin(2.0L * std::numbers::pi_v<long double> * t.Frecuencia * x / (t.C * x + t.D));
    case 'p': {
        long double v = 1.0L;
        for (int i = 0; i < k; ++i) v *= x;
        return v;
    }
    default:
        return x;
    }
}

void SumarPuntoBase(TMatrizNormal& M, TVectorNormal& R, int n, long double x, long double y) {
    if (n < 0 || n >= kTerminosBase) return;
    long double phi[kTerminosBase];
    // Each term is evaluated once per point and then used in all the products below. With the
    // default terms these are the powers of x, so the sums match those of SumarPuntoPolinomio.
    for (int j = 0; j <= n; ++j) phi[j] = EvaluarFuncionBase(j, x);
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= n; ++j) M[i][j] += phi[i] * phi[j];
        R[i] += phi[i] * y;
    }
}

void ResolverEcuacionesNormales(TMatrizNormal& M, TVectorNormal& R, int n, TVectorNormal& coef) {
    // This is the whole answer for a constant fit. For larger n the last loop overwrites it.
    coef[0] = (M[0][0] != 0.0L) ? R[0] / M[0][0] : 0.0L;
    if (n <= 0) return;
    // The move by one row and column fits 17 unknowns in the 18 x 18 storage.
    if (n > kTerminosBase - 1) n = kTerminosBase - 1;
    TVectorNormal b{};
    for (int i = 0; i <= n; ++i) b[i + 1] = R[i];
    // Copying from the high end down keeps cells from being overwritten before they are moved:
    // M[1][1] goes to M[2][2] before M[0][0] lands on it.
    for (int i = n; i >= 0; --i)
        for (int j = n; j >= 0; --j) M[i + 1][j + 1] = M[i][j];
    for (int k = 0; k < 18; ++k) {
        M[0][k] = 0.0L;
        M[k][0] = 0.0L;
    }
    TVectorNormal x{};
    EliminarGauss(M, b, n + 1, x);
    for (int i = 0; i <= n; ++i) coef[i] = x[i + 1];
}

bool EliminarGauss(TMatrizNormal& A, const TVectorNormal& b, int m, TVectorNormal& x) {
    if (m < 1 || m > 17) return false;
    for (int i = 1; i <= m; ++i) x[i] = b[i];
    for (int i = 1; i <= m - 1; ++i) {
        int p = i;
        // Taking the largest entry of the column as pivot keeps the multipliers at 1 or less in
        // size, which limits rounding growth.
        for (int r = i + 1; r <= m; ++r)
            if (std::fabs(A[r][i]) > std::fabs(A[p][i])) p = r;
        if (p != i) {
            for (int j = 1; j <= m; ++j) std::swap(A[i][j], A[p][j]);
            std::swap(x[i], x[p]);
        }
        for (int r = i + 1; r <= m; ++r) {
            // This skip also guards the division: when the chosen pivot is zero, the entries below
            // it are zero too, so the quotient is not reached.
            if (A[r][i] == 0.0L) continue;
            long double q = -A[r][i] / A[i][i];
            A[r][i] = 0.0L;
            for (int j = i + 1; j <= m; ++j) A[r][j] += q * A[i][j];
            x[r] += q * x[i];
        }
    }
    if (std::fabs(A[m][m]) > 1e-16L) x[m] /= A[m][m];
    // Back substitution runs upwards because row k needs the finished values x[k+1..m].
    for (int k = m - 1; k >= 1; --k) {
        // A zero pivot here means a singular system: stop instead of dividing by it.
        if (A[k][k] == 0.0L) return false;
        long double s = x[k];
        for (int j = k + 1; j <= m; ++j) s -= A[k][j] * x[j];
        x[k] = s / A[k][k];
    }
    return true;
}

double EvaluarPolinomio(const TVectorNormal& coef, int n, long double x) {
    if (n < 0) return 0.0;
    if (n > 17) n = 17;
    // Starts at the highest coefficient: for 1 + 2x + 3x^2 at x = 2, v goes 3, 8, 17. The clamp
    // above keeps n inside the 18 stored coefficients.
    long double v = coef[n];
    for (int k = n - 1; k >= 0; --k) v = x * v + coef[k];
    return static_cast<double>(v);
}

// The curve is drawn towards its control points without having to pass through them: with P0 = 0,
// P1 = 6 and P2 = 0 the segment starts at a0 = 4.
TCubica CoeficientesBSpline(double P0, double P1, double P2, double P3) {
    return {(-P0 + 3 * P1 - 3 * P2 + P3) / 6.0, (3 * P0 - 6 * P1 + 3 * P2) / 6.0,
            (-3 * P0 + 3 * P2) / 6.0, (P0 + 4 * P1 + P2) / 6.0};
}

long long EvaluarCubica(const TCubica& c, double t) {
    return Round(((c.a3 * t + c.a2) * t + c.a1) * t + c.a0);
}

bool FiltrarMediaMovil(const std::string& ventana, const std::string& entrada,
                       const std::string& salida, std::string* error) {
    auto fallo = [&](const std::string& m) {
        if (error) *error = m;
        return false;
    };
    bool ok = false;
    // The sign is dropped, so -5 asks for a window of 5 lines.
    int n = std::abs(TextoAEntero(ventana, 0, ok));
    if (!ok || n < 1 || n > 720)
        return fallo("La ventana de la media móvil debe estar entre 1 y 720 líneas"_cp);
    std::string contenido;
    if (!LeerArchivo(entrada, contenido))
        return fallo("No se puede leer el archivo "_cp + entrada);
    // Middle line counted from 1: 3 for a window of 5, and 2 for a window of 4, the earlier of its
    // two central lines.
    const int h = (n + 1) / 2;
    std::deque<std::string> ventanaLineas;
    EscritorTexto out(salida);
    auto procesar = [&]() {
        long long suma = 0;
        // One "?" anywhere in a line silences every window that line belongs to, not just its own
        // output.
        for (const auto& l : ventanaLineas)
            if (l.find('?') != std::string::npos) return;
        // A line of 18 characters or fewer has no value column; it adds 0 to the sum but still
        // counts in the divisor n.
        for (const auto& l : ventanaLineas)
            suma += TextoAEntero(l.size() > 18 ? l.substr(18, 4) : std::string(), 0);
        double media = double(suma) / n;
        const std::string& medio = ventanaLineas[h - 1];
        int v = TextoAEntero(medio.size() > 18 ? medio.substr(18, 4) : std::string(), 0);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%4lld %6.1f", Round(v - media), media);
        out.EscribirLinea(medio.substr(0, 18) + buf);
    };
    for (std::string linea : DividirLineas(contenido)) {
        if (linea.size() > 120) linea.resize(120);
        if (Recortar(linea).empty()) continue;
        // A full window is written when the next line arrives, and then its oldest line leaves.
        // Ten lines with n = 3 make 8 windows, the last handled after the loop.
        if (int(ventanaLineas.size()) == n) {
            procesar();
            ventanaLineas.pop_front();
        }
        if (linea.size() > 60) linea.resize(60);
        ventanaLineas.push_back(linea);
    }
    // The window that ends at the last line counts too.
    if (int(ventanaLineas.size()) == n) procesar();
    if (!out.Cerrar()) return fallo("No se puede escribir el archivo "_cp + salida);
    return true;
}

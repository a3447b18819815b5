/*
 * Keeps a daily length-of-day table in memory and answers for any moment inside it with a value
 * and two derivatives. Text lines become rows, AjustarPolinomiosEOP gives the rows their degree-7
 * coefficients, and InterpolarEOP evaluates the polynomial of the row whose day holds the moment.
 * LeerArchivoEOP drives this chain and then samples its own result to fill the global
 * EstadisticaEOP, which FraccionMuestra and EsperadoCuadrantes scale to a smaller sample. ValorEOP
 * loads the table on demand, while InterpolarEOP fails until a table is held.
 */
#include "solarterrestrial/orientaciontierra.h"

#include <algorithm>
#include <cmath>

#include "foundations/calendario.h"
#include "foundations/utilidades.h"
#include "solarterrestrial/archivosst.h"

using st::Columnas;
using st::Fmt;

// Refilled by LeerArchivoEOP; OlvidarTablaEOP clears the table but leaves these counts as they
// are.
TEstadisticaEOP EstadisticaEOP;

namespace {

std::vector<TFilaEOP> tabla;
// Kept apart from tabla.empty(): a file without data rows still counts as loaded, so ValorEOP does
// not read it again at each call.
bool tablaCargada = false;

constexpr const char* kArchivoEOP = "C04_EOPk.txt";
constexpr const char* kListado = "C04Int.zil";

bool CuatroCifras(std::string_view s) {
    if (s.size() != 4) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Coefficients of the degree-7 polynomial through x = -3..4: c = M y. The
// nodes are the same for every row, so M (the Lagrange basis in powers of x)
// is built once.
using TMatriz8 = std::array<std::array<double, 8>, 8>;
const TMatriz8& BaseLagrange() {
    static const TMatriz8 m = [] {
        TMatriz8 r{};
        for (int k = 0; k < 8; ++k) {
            const double xk = k - 3;
            // Product of (x - xj) over j != k, coefficients by power.
            std::array<double, 9> p{};
            p[0] = 1.0;
            double den = 1.0;
            int grado = 0;
            for (int j = 0; j < 8; ++j) {
                if (j == k) continue;
                const double xj = j - 3;
                // Multiplies the polynomial by (x - xj) in place. Going down from the highest
                // power keeps p[i - 1] at its old value until it has been used.
                for (int i = grado + 1; i >= 1; --i) p[i] = p[i - 1] - xj * p[i];
                p[0] = -xj * p[0];
                ++grado;
                // For k = 3 (x = 0) the factors 3, 2, 1, -1, -2, -3, -4 give den = 144.
                den *= xk - xj;
            }
            for (int i = 0; i < 8; ++i) r[i][k] = p[i] / den;
        }
        return r;
    }();
    return m;
}

}  // namespace

bool LeerLineaEOP(std::string_view texto, TFilaEOP& fila) {
    std::string linea(texto);
    linea += "  ";
    if (!CuatroCifras(Columnas(linea, 3, 4))) return false;
    // The replacement has the same length, so the columns hold; the search resumes on the point
    // just written.
    for (std::size_t p = linea.find("-0."); p != std::string::npos; p = linea.find("-0.", p + 2))
        linea.replace(p, 3, " -.");
    static const char* const meses[12] = {" JAN ", " FEB ", " MAR ", " APR ", " MAY ", " JUN ",
                                          " JUL ", " AUG ", " SEP ", " OCT ", " NOV ", " DEC "};
    for (int m = 0; m < 12; ++m) {
        const std::size_t p = linea.find(meses[m]);
        // Five characters become four, which moves the rest of the line one column left. The day
        // and LOD columns read below count on that shift.
        if (p != std::string::npos) linea.replace(p, 5, Fmt(" %02d ", m + 1));
    }
    bool okA = false, okM = false, okD = false, okL = false;
    const int anio = TextoAEntero(Columnas(linea, 3, 4), 0, okA);
    const int mes = TextoAEntero(Columnas(linea, 9, 2), 0, okM);
    const int dia = TextoAEntero(Columnas(linea, 13, 2), 0, okD);
    const double lod = TextoAReal(Columnas(linea, 50, 12), 0.0, okL);
    if (!okA || !okM || !okD || !okL) return false;
    // Clears coefficients left from an earlier line, since LeerFilasEOP reuses one row. A rejected
    // line leaves fila untouched.
    fila = TFilaEOP{};
    fila.Anio = anio;
    fila.Mes = static_cast<std::int8_t>(mes);
    fila.Dia = static_cast<std::int8_t>(dia);
    fila.DiaNumero = FechaANumeroDia(anio, mes, dia, 0, 0, 0);
    fila.LOD = lod;
    return true;
}

std::vector<TFilaEOP> LeerFilasEOP(std::string_view texto) {
    std::vector<TFilaEOP> filas;
    TFilaEOP f;
    for (const std::string& linea : DividirLineas(texto))
        if (LeerLineaEOP(linea, f)) filas.push_back(f);
    return filas;
}

void AjustarPolinomiosEOP(std::vector<TFilaEOP>& filas) {
    const int n = static_cast<int>(filas.size());
    if (n < 8) return;  // no row has its eight neighbours
    const TMatriz8& m = BaseLagrange();
    // Rows counted from 1 (row i is filas[i - 1]): row i is fitted over rows i - 3 .. i + 4.
    for (int i = 4; i <= n - 4; ++i) {
        auto& c = filas[std::size_t(i - 1)].C;
        for (int p = 0; p < 8; ++p) {
            double s = 0;
            // Index i - 4 + k is the row at x = k - 3, so k = 3 is row i itself. The nodes count
            // rows, which makes x a time in days only on a daily series.
            for (int k = 0; k < 8; ++k) s += m[p][k] * filas[std::size_t(i - 4 + k)].LOD;
            c[p] = s;
        }
        c[0] = filas[std::size_t(i - 1)].LOD;  // exactly the row's own value
    }
    // These copies stay centred on the date of the row they came from; InterpolarEOP refuses
    // moments in these rows.
    for (int i = 1; i <= 3; ++i) filas[std::size_t(i - 1)].C = filas[3].C;
    for (int i = n - 3; i <= n; ++i) filas[std::size_t(i - 1)].C = filas[std::size_t(n - 5)].C;
}

const std::vector<TFilaEOP>& TablaEOP() { return tabla; }

void OlvidarTablaEOP() {
    tabla.clear();
    tabla.shrink_to_fit();
    tablaCargada = false;
}

void LeerArchivoEOP(const std::string& nombre) {
    if (!st::ExisteEnTrabajo(nombre)) return;
    // Read before the old table is dropped, so a read that throws leaves the old table in place.
    std::vector<TFilaEOP> filas = LeerFilasEOP(st::LeerTrabajo(nombre));
    OlvidarTablaEOP();
    // Two rows of the same day make the local polynomials meaningless.
    for (std::size_t i = 1; i < filas.size(); ++i)
        if (std::fabs(filas[i].DiaNumero - filas[i - 1].DiaNumero) < 1e-4) return;
    AjustarPolinomiosEOP(filas);
    tabla = std::move(filas);
    // Must be set before the sampling below, because InterpolarEOP refuses to answer without it.
    tablaCargada = true;

    TEstadisticaEOP& e = EstadisticaEOP;
    IniciarHistograma(e.L);
    IniciarHistograma(e.DL);
    IniciarHistograma(e.SL);
    IniciarCuadrantes(e.Cuadrantes);
    e.Muestras = 0;
    EscritorTexto listado(st::RutaTrabajo(kListado));
    if (!tabla.empty()) {
        const double d1 = tabla.front().DiaNumero, dn = tabla.back().DiaNumero;
        for (long long k = 0;; ++k) {
            // Multiplying the counter avoids the rounding error that repeated additions of 0.1
            // would pile up.
            const double t = d1 + 0.1 * double(k);
            if (!(t < dn)) break;
            double v, d, s;
            // Skips the edge days. With eight daily rows just the fourth day yields samples, about
            // ten.
            if (!InterpolarEOP("", t, v, d, s)) continue;
            // The date is that of the moment plus half a second, so that a
            // sample a hair before midnight is written on the right day.
            const double x = t + 0.5 / 86400.0;
            const double dia0 = std::floor(x);
            std::int32_t an, me, di, ho, mi, se;
            // Converting the middle of the day keeps the date clear of rounding at either
            // midnight.
            NumeroDiaAFecha(dia0 + 0.5, an, me, di, ho, mi, se);
            listado.EscribirLinea(Fmt("%5d%3d%3d%6.2f%11.6f%12.7f%12.7f", an, me, di, x - dia0, v, d, s));
            // Counted together with the three histograms and the quadrants, so the bins of each
            // add up to Muestras, the divisor in FraccionMuestra.
            ++e.Muestras;
            ContarHistograma(e.L, v, RangoL.Menor, RangoL.Mayor);
            ContarHistograma(e.DL, d, RangoDL.Menor, RangoDL.Mayor);
            ContarHistograma(e.SL, s, RangoSL.Menor, RangoSL.Mayor);
            ContarCuadrante(e.Cuadrantes, d, s);
        }
    }
    st::CerrarOFallar(listado, kListado);
}

bool InterpolarEOP(const std::string&, double t, double& valor, double& derivada, double& segunda) {
    if (!tablaCargada || tabla.size() < 2 || !std::isfinite(t)) return false;
    const int n = static_cast<int>(tabla.size());
    const double d1 = tabla.front().DiaNumero, dn = tabla.back().DiaNumero;
    if (t < d1 || t > dn || !(dn > d1)) return false;
    // First guess by proportion: with 101 daily rows and t 50.25 days after the first, f = 51 and
    // g = 0.25. The step below corrects a guess that is one row off.
    int f = static_cast<int>(Trunc((t - d1) / (dn - d1) * (n - 1))) + 1;
    f = std::clamp(f, 1, n);
    double g = t - tabla[std::size_t(f - 1)].DiaNumero;
    // One step to the row whose day holds t (0 <= g < 1 on a daily series).
    if (g < 0 && f > 1)
        --f;
    else if (g >= 1 && f < n)
        ++f;
    g = t - tabla[std::size_t(f - 1)].DiaNumero;
    // With fewer than eight rows no f passes this test, so unfitted coefficients are never
    // evaluated.
    if (f <= 3 || f > n - 4) return false;
    const auto& c = tabla[std::size_t(f - 1)].C;
    // Horner's scheme for the polynomial and both derivatives; 7 and 42 = 7 x 6 are the factors
    // that differentiating x^7 brings down.
    double p = c[7], p1 = 7 * c[7], p2 = 42 * c[7];
    for (int i = 6; i >= 0; --i) p = p * g + c[std::size_t(i)];
    for (int i = 6; i >= 1; --i) p1 = p1 * g + i * c[std::size_t(i)];
    for (int i = 6; i >= 2; --i) p2 = p2 * g + i * (i - 1) * c[std::size_t(i)];
    valor = p;
    derivada = p1;
    segunda = p2;
    return true;
}

bool ValorEOP(const std::string& serie, double t, double& valor, double& derivada, double& segunda) {
    // While the file is absent the flag stays false, so each call looks for it again.
    if (!tablaCargada) LeerArchivoEOP(kArchivoEOP);
    return InterpolarEOP(serie, t, valor, derivada, segunda);
}

void IniciarHistograma(THistogramaEOP& h) { h.fill(0.0); }

int ContarHistograma(THistogramaEOP& h, double v, double menor, double mayor) {
    long long b = 1;
    // With RangoL, v = 0.001825 gives 0.003025 x 120 / 0.006 = 60.5, hence bin 60. A non-finite v
    // or an empty range falls in bin 1.
    if (mayor != menor && std::isfinite(v)) b = Trunc((v - menor) * 120.0 / (mayor - menor));
    const int bin = static_cast<int>(std::clamp<long long>(b, 1, 120));
    h[std::size_t(bin)] += 1.0;
    return bin;
}

void IniciarCuadrantes(TCuadrantesEOP& c) {
    for (auto& f : c) f.fill(0.0);
}

void ContarCuadrante(TCuadrantesEOP& c, double x, double y) { c[x >= 0 ? 1 : 0][y >= 0 ? 1 : 0] += 1.0; }

void EsperadoCuadrantes(TCuadrantesEOP& esperado, double n) {
    const double f = FraccionMuestra(n);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) esperado[i][j] = f * EstadisticaEOP.Cuadrantes[i][j];
}

double FraccionMuestra(double n) {
    return EstadisticaEOP.Muestras > 0 ? n / double(EstadisticaEOP.Muestras) : 0.0;
}

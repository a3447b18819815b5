/*
 * Runs an in-place radix-2 transform on two kinds of storage through one template that sees just
 * 1-based positions, re at odd and im at even ones. Spectrum arrays reach it through Posicion,
 * paged doubles through DireccionPaginada, which adds the global DesplazamientoPaginado to the
 * position asked for. The other functions rework the same data in place into powers, amplitudes,
 * phases or frequencies, so call order matters: FrecuenciaDeFase needs the degrees that
 * ConvertirEspectroPolar leaves in Im. The offset and the two amplitude statistics are globals
 * shared by whatever tables and arrays are in use.
 */
#include "signal/fourier1d.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "foundations/vectores.h"
#include "platform/texto1252.h"

std::int32_t DesplazamientoPaginado = 0;
double MediaAmplitudes = 0.0;
double DesviacionAmplitudes = 0.0;

namespace {

constexpr double RadianesAGradosF = 180.0 / std::numbers::pi;

[[noreturn]] void FueraDeRango(int posicion) {
    throw std::out_of_range("Posición de espectro fuera de 1..8192: "_cp + std::to_string(posicion));
}

// A power of two has a single bit set and n & (n - 1) clears it: 8 & 7 is 0, but 12 & 11 leaves 8.
bool EsPotenciaDeDos(long n) { return n > 0 && (n & (n - 1)) == 0; }

void ComprobarPuntos(int n, int maximo) {
    // Zero is accepted as an empty request, so the callers must test for it themselves before
    // transforming.
    if (n == 0) return;
    if (n < 0 || n > maximo || !EsPotenciaDeDos(n))
        throw std::out_of_range("Transformada de Fourier: el número de puntos ("_cp + std::to_string(n) +
                                ") debe ser una potencia de 2 hasta "_cp + std::to_string(maximo));
}

// The radix-2 transform on 1-based positions 1..2n reached through `d`
// (a reference to the value at a position). T is the data type (float or
// double); the recurrence and butterfly temporaries are doubles.
template <class T, class Acceso>
void Transformar(Acceso&& d, int n, int signo) {
    const int m = 2 * n;
    int j = 1;
    // Bit reversal: i walks the re positions in order while j follows in reversed-bit order. For n
    // = 4, j runs 1, 5, 3, 7, so the points at positions 3 and 5 change places.
    for (int i = 1; i < m; i += 2) {
        // Swapping just when i < j exchanges a pair once; a second swap on meeting its partner
        // would undo it.
        if (i < j) {
            std::swap(d(i), d(j));
            std::swap(d(i + 1), d(j + 1));
        }
        int k = m / 2;
        // Adds one to j from the top bit downwards: a bit already set is cleared and the carry
        // moves to the next lower one.
        while (k >= 2 && j > k) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
    const long double dosPi = 2.0L * std::numbers::pi_v<long double>;
    int mmax = 2;
    while (m > mmax) {
        const int paso = 2 * mmax;
        // The sign of the exponent enters here alone, through theta; mmax is the distance between
        // the two halves of a butterfly, counted in positions.
        const long double theta = dosPi / static_cast<long double>(signo * mmax);
        const double wtemp = static_cast<double>(std::sin(theta / 2.0L));
        // Equals cos(theta) - 1, written with the half angle because the direct subtraction loses
        // digits when theta is small.
        const double wpr = -2.0 * wtemp * wtemp;
        const double wpi = mmax == 2 ? 0.0 : static_cast<double>(std::sin(theta));
        double wr = 1.0;
        double wi = 0.0;
        for (int q = 1; q < mmax; q += 2) {
            for (int i = q; i <= m; i += paso) {
                const int jj = i + mmax;
                // Both products are taken before either half is written, and d(jj) is written
                // before d(i), since it still needs the old d(i).
                const double tr = wr * d(jj) - wi * d(jj + 1);
                const double ti = wr * d(jj + 1) + wi * d(jj);
                d(jj) = static_cast<T>(d(i) - tr);
                d(jj + 1) = static_cast<T>(d(i + 1) - ti);
                d(i) = static_cast<T>(d(i) + tr);
                d(i + 1) = static_cast<T>(d(i + 1) + ti);
            }
            // The old wr must be kept: the next line overwrites it and wi is computed from the
            // value before the step.
            const double wt = wr;
            wr = wr + wr * wpr - wi * wpi;
            wi = wi + wi * wpr + wt * wpi;
        }
        mmax = paso;
    }
}

// Unchecked position in an array whose range the caller has checked.
inline float& Posicion(TEspectro& a, int p) {
    // Position 5 is a[2].Re and position 6 is a[2].Im.
    return (p & 1) ? a[static_cast<std::size_t>((p - 1) / 2)].Re : a[static_cast<std::size_t>(p / 2 - 1)].Im;
}

void ComprobarN(int n) {
    // Reports the last position that n would need, so n = 4097 is named as 8194. A negative n
    // passes, and the callers' loops then do nothing.
    if (n > MaxPuntosEspectro) FueraDeRango(2 * n);
}

}  // namespace

float& ValorEspectro(TEspectro& a, int posicion) {
    if (posicion < 1 || posicion > 2 * MaxPuntosEspectro) FueraDeRango(posicion);
    return Posicion(a, posicion);
}

float ValorEspectro(const TEspectro& a, int posicion) {
    // Dropping const is sound here because the other overload just locates the element and its
    // value is returned as a copy.
    return ValorEspectro(const_cast<TEspectro&>(a), posicion);
}

void TransformarFourier(TEspectro& datos, int n, int signo) {
    ComprobarPuntos(n, MaxPuntosEspectro);
    if (n == 0) return;
    Transformar<float>([&datos](int p) -> float& { return Posicion(datos, p); }, n, signo);
}

// ---- Paged vector ------------------------------------------------------------------------

void CrearVectorPaginado(TVectorPaginado& tabla) {
    // The offset belongs to no table, so one left by earlier work would shift the positions of the
    // new vector.
    DesplazamientoPaginado = 0;
    tabla.Paginas.clear();
    tabla.Paginas.reserve(PaginasVector);
    for (int p = 0; p < PaginasVector; ++p) tabla.Paginas.emplace_back(new double[ValoresPagina]);
}

void LiberarVectorPaginado(TVectorPaginado& tabla) {
    while (!tabla.Paginas.empty()) tabla.Paginas.pop_back();
    tabla.Paginas.shrink_to_fit();
}

void LimpiarVectorPaginado(TVectorPaginado& tabla) {
    for (auto& pagina : tabla.Paginas)
        for (int i = 0; i < ValoresPagina; ++i) pagina[i] = 0.0;
}

namespace {
// Turns a position into an address, or null where there is no storage. With offset 0, position
// 1025 falls on page 1, index 0. The position is tested before the offset is added, so a positive
// offset cannot bring 0 or less into range.
double* DireccionPaginada(const TVectorPaginado& tabla, int posicion) {
    if (posicion < 1) return nullptr;
    const long k = static_cast<long>(posicion) + DesplazamientoPaginado;
    if (k < 1) return nullptr;
    const long pagina = (k - 1) / ValoresPagina;
    if (pagina >= static_cast<long>(tabla.Paginas.size())) return nullptr;
    return &tabla.Paginas[static_cast<std::size_t>(pagina)][k - 1 - ValoresPagina * pagina];
}
}  // namespace

void PonerValorPaginado(TVectorPaginado& tabla, int posicion, double valor) {
    if (double* p = DireccionPaginada(tabla, posicion)) *p = valor;
}

double TomarValorPaginado(const TVectorPaginado& tabla, int posicion) {
    const double* p = DireccionPaginada(tabla, posicion);
    return p ? *p : 0.0;
}

void TransformarFourierPaginado(TVectorPaginado& tabla, int n, int signo) {
    // The limit ignores the offset; with one set, the tail can pass the last page, which is what
    // the sink below absorbs.
    ComprobarPuntos(n, ValoresVectorPaginado / 2);
    if (n == 0) return;
    // Positions past the last page read as 0 and take no writes.
    double sumidero = 0.0;
    Transformar<double>(
        [&tabla, &sumidero](int p) -> double& {
            double* d = DireccionPaginada(tabla, p);
            if (d) return *d;
            // Cleared at each use, so that a value written to one missing position is not read
            // back from another.
            sumidero = 0.0;
            return sumidero;
        },
        n, signo);
}

void PotenciaYFase(TVectorPaginado& tabla, int n) {
    for (int k = 1; k <= n; ++k) {
        // Both parts are read first because the power overwrites re while the phase still needs
        // it.
        const double re = TomarValorPaginado(tabla, 2 * k - 1);
        const double im = TomarValorPaginado(tabla, 2 * k);
        PonerValorPaginado(tabla, 2 * k - 1, re * re + im * im);
        double fase = ArcoTangenteCompleta(im, re) * RadianesAGradosF;
        if (fase >= 360.0) fase -= 360.0;
        PonerValorPaginado(tabla, 2 * k, fase);
    }
}

void LimpiarImaginariosPaginado(TVectorPaginado& tabla, int n) {
    for (int k = 1; k <= n; ++k) PonerValorPaginado(tabla, 2 * k, 0.0);
}

void EspectroPorSegmentos(TVectorPaginado& tabla, int longitud, int segmentos) {
    for (int s = 0; s < segmentos; ++s) {
        // Makes position 1 the start of segment s: with longitud 1024 and s = 2 the offset is
        // 4096. PotenciaYFase must run under the same offset.
        DesplazamientoPaginado = 2 * longitud * s;
        try {
            TransformarFourierPaginado(tabla, longitud, 1);
        } catch (...) {
            // The offset is global, so leaving it set after an exception would shift later
            // accesses to the vector.
            DesplazamientoPaginado = 0;
            throw;
        }
        PotenciaYFase(tabla, longitud);
    }
    DesplazamientoPaginado = 0;
    for (int i = 0; i < longitud; ++i) {
        double suma = 0.0;
        // The offset is 0 again, so segments are reached by absolute position: longitud 8 and i =
        // 1 read 3, 19, 35 and so on. Segment 0 is read before its own bin is replaced.
        for (int s = 0; s < segmentos; ++s) suma += TomarValorPaginado(tabla, 2 * i + 1 + 2 * longitud * s);
        PonerValorPaginado(tabla, 2 * i + 1, suma);
        PonerValorPaginado(tabla, 2 * i + 2, 0.0);
    }
}

// ---- Spectrum-array operations -------------------------------------------------------------

void BorrarImaginarios(TEspectro& a, int n) {
    ComprobarN(n);
    for (int k = 0; k < n; ++k) a[k].Im = 0.0f;
}

void BorrarReales(TEspectro& a, int n) {
    ComprobarN(n);
    for (int k = 0; k < n; ++k) a[k].Re = 0.0f;
}

void BorrarEspectro(TEspectro& a, int n) {
    ComprobarN(n);
    for (int k = 0; k < n; ++k) a[k] = TComplejo{};
}

void EscalarEspectro(TEspectro& a, int n) {
    ComprobarN(n);
    for (int k = 0; k < n; ++k) {
        a[k].Re = static_cast<float>(a[k].Re / static_cast<double>(n));
        a[k].Im = static_cast<float>(a[k].Im / static_cast<double>(n));
    }
}

void PotenciaEspectro(TEspectro& a, int n) {
    ComprobarN(n);
    for (int k = 0; k < n; ++k) {
        // Dividing by n before squaring scales the power by 1/n².
        const double re = a[k].Re / static_cast<double>(n);
        const double im = a[k].Im / static_cast<double>(n);
        a[k].Re = static_cast<float>(re * re + im * im);
        a[k].Im = 0.0f;
    }
}

void SumarEspectros(TEspectro& a, const TEspectro& b, int n) {
    ComprobarN(n);
    for (int k = 0; k < n; ++k) {
        a[k].Re += b[k].Re;
        a[k].Im += b[k].Im;
    }
}

void ConvertirEspectroPolar(TEspectro& a, int n) {
    ComprobarN(n);
    double suma = 0.0;
    double suma2 = 0.0;
    for (int k = 0; k < n; ++k) {
        const double re = a[k].Re;
        const double im = a[k].Im;
        const double r = std::sqrt(re * re + im * im);
        double fase = ArcoTangenteCompleta(im, re) * RadianesAGradosF;
        if (fase >= 360.0) fase -= 360.0;
        a[k].Re = static_cast<float>(r);
        a[k].Im = static_cast<float>(fase);
        suma += r;
        suma2 += r * r;
    }
    if (n >= 1) {
        MediaAmplitudes = suma / n;
        // Rounding can make the difference slightly negative when the amplitudes are nearly equal,
        // hence fabs before the root. Amplitudes 1 and 3 give mean 2 and deviation sqrt(5 - 4) =
        // 1.
        DesviacionAmplitudes = std::sqrt(std::fabs(suma2 / n - MediaAmplitudes * MediaAmplitudes));
    }
}

void FrecuenciaDeFase(TEspectro& a, int n, double factor, double umbral) {
    ComprobarN(n);
    if (n < 1) return;
    // The phases are copied because the loop overwrites Im, while point k + 1 still needs the old
    // phase of point k.
    std::vector<double> fases(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) fases[k] = a[k].Im;
    for (int k = 1; k + 1 < n; ++k) {
        // Reducing the steps keeps a turn from looking like a jump: phases 350, 10, 30 give steps
        // of 20 and 20, so with factor 1 the result is 20.
        double f = factor * (Normalizar180(fases[k] - fases[k - 1]) + Normalizar180(fases[k + 1] - fases[k])) / 2.0;
        if (a[k].Re < umbral) f = 0.0;
        a[k].Im = static_cast<float>(f);
    }
    if (n >= 2) {
        a[0].Im = a[1].Im;
        a[n - 1].Im = a[n - 2].Im;
    }
}

void SenalAnalitica(TEspectro& a, int n) {
    ComprobarN(n);
    // For n = 8 this clears positions 11..16 (points 6 to 8) and the next loop doubles 3..10
    // (points 2 to 5).
    for (int p = n + 3; p <= 2 * n; ++p) ValorEspectro(a, p) = 0.0f;
    for (int p = 3; p <= n + 2; ++p) ValorEspectro(a, p) *= 2.0f;
}

// One-dimensional Fourier toolkit: an in-place radix-2 complex FFT on
// single-precision spectrum arrays of up to 4096 points, the same transform on
// a paged vector of doubles (up to 2^18 points) with segment-summed power
// spectra, and the small operations that turn a transformed array into
// amplitudes, phases, powers, instantaneous frequencies or an analytic signal.
//
// A spectrum array is addressed as singles at 1-based positions 1..8192:
// point k (1..4096) holds re at 2k - 1 and im at 2k. A position outside
// 1..8192 throws std::out_of_range.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct TComplejo {
    float Re = 0.0f;
    float Im = 0.0f;
};

inline constexpr int MaxPuntosEspectro = 4096;
using TEspectro = std::array<TComplejo, MaxPuntosEspectro>;

// The single at 1-based position `posicion` (1..8192) of the array.
float& ValorEspectro(TEspectro& a, int posicion);
float ValorEspectro(const TEspectro& a, int posicion);

// In-place transform of n complex points (n a power of 2, 1..4096; 0 does
// nothing). signo = 1 gives X_j = sum_k x_k exp(+2 pi i j k / n), signo = -1
// the opposite exponent; neither divides by n. Any other n throws
// std::out_of_range: the bit reversal would scramble it.
void TransformarFourier(TEspectro& datos, int n, int signo);

// ---- Paged vector ------------------------------------------------------------------------

inline constexpr int PaginasVector = 512;
inline constexpr int ValoresPagina = 1024;
inline constexpr int ValoresVectorPaginado = PaginasVector * ValoresPagina;  // 524,288

struct TVectorPaginado {
    std::vector<std::unique_ptr<double[]>> Paginas;  // 512 pages once created
};

// Added to every 1-based position of the paged accessors.
extern std::int32_t DesplazamientoPaginado;

// Offset := 0; the table and its 512 pages (contents undefined).
void CrearVectorPaginado(TVectorPaginado& tabla);
// Frees the pages, last first, and the table.
void LiberarVectorPaginado(TVectorPaginado& tabla);
// Every value := 0.
void LimpiarVectorPaginado(TVectorPaginado& tabla);
// Value at posicion + offset; positions below 1, past the last page or in a
// vector not created are dropped on writing and read as 0.
void PonerValorPaginado(TVectorPaginado& tabla, int posicion, double valor);
double TomarValorPaginado(const TVectorPaginado& tabla, int posicion);
// The FFT above on n complex points of the vector at the current offset (n a
// power of 2 up to 262,144, else std::out_of_range).
void TransformarFourierPaginado(TVectorPaginado& tabla, int n, int signo);
// Per point: re := re^2 + im^2, im := phase in degrees [0, 360).
void PotenciaYFase(TVectorPaginado& tabla, int n);
// im := 0 for the first n points.
void LimpiarImaginariosPaginado(TVectorPaginado& tabla, int n);
// Power spectra of `segmentos` consecutive segments of `longitud` points,
// summed (not averaged) into the first segment with zero imaginary parts.
void EspectroPorSegmentos(TVectorPaginado& tabla, int longitud, int segmentos);

// ---- Spectrum-array operations (n points) ------------------------------------------------

// Set by ConvertirEspectroPolar: mean amplitude and its standard deviation.
extern double MediaAmplitudes;
extern double DesviacionAmplitudes;

void BorrarImaginarios(TEspectro& a, int n);
void BorrarReales(TEspectro& a, int n);
void BorrarEspectro(TEspectro& a, int n);
// re, im divided by n.
void EscalarEspectro(TEspectro& a, int n);
// re := (re/n)^2 + (im/n)^2, im := 0.
void PotenciaEspectro(TEspectro& a, int n);
// a += b, point by point.
void SumarEspectros(TEspectro& a, const TEspectro& b, int n);
// re := amplitude, im := phase in degrees [0, 360); sets MediaAmplitudes and
// DesviacionAmplitudes (n >= 1).
void ConvertirEspectroPolar(TEspectro& a, int n);
// Instantaneous frequency from the phases (degrees) held in im: for k in
// 2..n-1 factor times the mean of the two neighbouring phase steps, each
// reduced to (-180, 180]; 0 where re < umbral; the ends copy their neighbour.
void FrecuenciaDeFase(TEspectro& a, int n, double factor, double umbral);
// Analytic signal of a transformed real series: positions 3..n+2 doubled,
// n+3..2n cleared, the zero frequency (positions 1, 2) unchanged.
// Two departures from the textbook form, kept because the wave figures and
// their phase readings are built on them:
// - the Nyquist point (point n/2 + 1) is doubled with the others, where the
//   textbook keeps it once; a component at exactly half the sampling rate
//   comes back at twice its amplitude;
// - the callers transform forward with signo = +1, so the kept half holds the
//   negative frequencies of the usual convention and the result, transformed
//   back with signo = -1 and divided by n, is the complex conjugate of the
//   textbook analytic signal, x - i H[x]: cos(w t) gives exp(-i w t), and
//   phases run clockwise.
void SenalAnalitica(TEspectro& a, int n);

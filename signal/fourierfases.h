// Harmonic fit over the circle for series whose abscissa is an angle: values
// are summed in one-degree bins, empty bins are filled from their neighbours,
// and each harmonic k gives an amplitude and a phase, written to the
// coefficient file "fourier.coe". Coefficient files are read back into a small
// table that the geomagnetic and solar-terrestrial tools share.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Bin j holds angles j <= a < j + 1; bin 360 is merged into bin 0 before filling.
using TSumasFase = std::array<double, 361>;
using TCuentasFase = std::array<std::int32_t, 361>;

// ---- Coefficient table (entries 1..NumCoeficientes; entry 0 never written) --------------------

inline constexpr int MaxCoeficientes = 24;
extern std::int32_t NumCoeficientes;
extern std::array<std::int32_t, MaxCoeficientes + 1> ArmonicoCoef;
extern std::array<float, MaxCoeficientes + 1> CoefA;  // amplitude for files written here
extern std::array<float, MaxCoeficientes + 1> CoefB;  // phase in degrees

// Input and output names the "ajusta" file command stores; empty = no redirection.
extern std::string ArchivoEntradaAjusta;
extern std::string ArchivoSalidaAjusta;

// The default name, or the stored redirection for selector "in" or "ou". A
// stored name is reduced to a bare name in the working folder; when nothing is
// left of it, the default stands.
void ResolverArchivoES(const std::string& selector, const std::string& porDefecto, std::string& nombre);

// Reads a coefficient file (working folder): the count on the first line (at
// most 24 taken; a negative count reads nothing), then per line an integer
// harmonic and two reals. A missing file leaves NumCoeficientes = 0. A file
// that ends early or holds no number where one is due throws std::runtime_error.
void LeerCoeficientes(const std::string& archivo);
// The same on text already in memory.
void LeerCoeficientesDeTexto(const std::string& texto);

// Opens the output (ResolverArchivoES("ou", "fourier.coe")), writes n on its
// own line and clears every bin.
void AbrirCoeficientesFourier(TSumasFase& sumas, TCuentasFase& cuentas, int n);
// Adds a value to the bin of the angle (degrees).
void AcumularFase(TSumasFase& sumas, TCuentasFase& cuentas, double angulo, double valor);
// Merges bins 0 and 360, then fills every empty bin 0..359 with the pooled
// mean of its two non-empty neighbours (around the circle for the run that
// wraps); bin 360 is left empty.
void RellenarFases(TSumasFase& sumas, TCuentasFase& cuentas);
// Harmonic k of the bin means (bin centres at j + 0.5 degrees): amplitude and
// phase (degrees, 0..360) of A cos(k a - fase). Writes the harmonic's line
// when the coefficient file is open.
void CalcularTerminoFourier(const TSumasFase& sumas, const TCuentasFase& cuentas, double k, double& amplitud,
                            double& fase);
// Commits the coefficient file; throws std::runtime_error when it cannot be written.
void CerrarCoeficientesFourier();

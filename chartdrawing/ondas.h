// The reader of waveform terms: a comma-separated list of waves, each a
// plain term "f:t:a" (frequency, time offset, amplitude) or a series of
// harmonics: "DIRAC:n:f:t:a" (n equal teeth), "SQR:n:f:t:a" (square wave,
// odd multiples) and "SAW:n:f:t:a" (saw tooth). The kind is found upper-cased
// with accents folded; n is an integer (default 1).
#pragma once

#include <array>
#include <string>

inline constexpr int MaxOndas = 96;

// Entries 1 .. Cuenta (entry 0 is 0); phases in degrees 0..360.
struct TListaOndas {
    std::array<double, MaxOndas + 1> Frecuencias{};
    std::array<double, MaxOndas + 1> Amplitudes{};
    std::array<double, MaxOndas + 1> Fases{};
    int Cuenta = 0;
    double MayorAmplitud = 0.01;  // largest |amplitude| of the entries, at least 0.01
};

// Reads every term of the text into a fresh list. Terms whose three reals do
// not read add nothing; past 96 entries the 96th is overwritten.
void LeerOndas(const std::string& texto, TListaOndas& ondas);
// Adds the entries of one term.
void LeerOnda(const std::string& termino, TListaOndas& ondas);

// The chart as sound: the harmonic spectrum of the longitudes of a point set
// becomes the partials of a tone on 143 Hz, in one of five voices chosen by
// the integer part of the sub-harmonic W (plain, Gaussian, octaves, vowel,
// melody). The output is a 16-bit mono WAV file in the working folder whose
// 48-byte header takes the template's rate and sample count; "wave.zil" logs
// the header and the template's first samples. Every file is written whole
// through a temporary, so an old longer file leaves no tail behind.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "astronomy/carta.h"
#include "foundations/registronatal.h"
#include "platform/archivos.h"
#include "signal/cabecerawav.h"

inline constexpr int MaxArmonicosSonido = 96;
inline constexpr int MaxEntradasVocal = 601;

// Harmonics 1..n of the chart, strongest first (entry 0 unused).
struct TEspectroCarta {
    int n = 0;
    std::array<float, MaxArmonicosSonido + 1> A{};     // amplitude
    std::array<float, MaxArmonicosSonido + 1> Fase{};  // radians
    std::array<float, MaxArmonicosSonido + 1> M{};     // harmonic number times H
    double SA = 0;                                      // sum of the amplitudes
};

// Partials of a vowel: amplitude, phase (radians) and harmonic number.
struct TEspectroVocal {
    std::vector<double> A, Fase, K;
    int Cuenta() const { return static_cast<int>(A.size()); }
};

// Twelve semitone ratios and the note longitudes L[1..c] (degrees).
struct TTablaNotas {
    std::array<float, 12> Q{};
    int c = 0;
    std::array<float, 13> L{};
};

// One synthesis: the spectra, the notes and the values of the current sample.
struct TSintesis {
    TEspectroCarta Espectro;
    TEspectroVocal Vocal;
    TTablaNotas Notas;
    double H = 1;     // global harmonic
    double Edad = 0;  // age: semitones of the melody
    double R = 8000;  // samples per second
    long long N = 0;  // samples
    long long i = 0;  // current sample, 1..N
    double p = 0, e = 1, f0 = 143, w = 0, v = 0;
};

// The spectrum of harmonics f*H, f = 1..n, of the points of "lhvemjsunp" found
// in DominiosArmonicos (weight 1 each), sorted by amplitude, largest first
// (the earlier entry wins a tie).
void EspectroArmonicoCarta(TEfemerides& carta, double H, int n, TEspectroCarta& s);
// A vowel spectrum file (lines "k amplitude phase-in-degrees"): the entries
// with amplitude >= menor and k <= mayor, at most 601. A missing file leaves
// it empty; a line that is not numbers throws std::runtime_error.
void LeerEspectroFur(const std::string& nombre, int mayor, double menor, TEspectroVocal& v);
void LeerEspectroFurTexto(const std::string& texto, int mayor, double menor, TEspectroVocal& v);
// Up to twelve note longitudes: the points of DominiosArmonicos found in
// "lhvemjsunpac", times H, in 0..360.
void TablaNotasCarta(TEfemerides& carta, double H, TTablaNotas& t);

// The voices: each sets v (and some e and f0) for sample s.i.
void SintesisArmonica(TSintesis& s);
void SintesisGaussiana(TSintesis& s);
void SintesisOctavas(TSintesis& s);
void SintesisVocal(TSintesis& s);
void MelodiaCarta(TSintesis& s);
// A wave in [-1, 1] rising over the fraction (0.9 a^2 + 0.1) / 2 of its
// period (a at least 1/60), falling over the rest; b is the phase in radians.
double OndaTriangular(double a, double b);
// Count of harmonics for W: Round(Frac(W) 100), 18 when 0, kept in 1..96.
int ArmonicosDeSubarmonico(double W);

// The output name: the record's name reduced to letters, digits and "_",
// cut to 8 characters ("letra_a" .. "letra_u" for 3 <= W < 8), + ".WAV".
std::string NombreSonidoArmonico(const std::string& nombreRegistro, double W);
// True for a name that would overwrite the template or a voice sample the
// wave analysis reads (letter case ignored).
bool NombreSonidoReservado(const std::string& archivo, const std::string& plantilla);

// The "wave.zil" log.
std::unique_ptr<EscritorTexto> AbrirRegistroOnda();
void RegistrarCabeceraWav(EscritorTexto& log, const TCabeceraWav& c);
void CerrarRegistroOnda(EscritorTexto& log);

// The sound element: the magnetic chorus when the parameter table holds
// "MagneticChorus", else SonidoArmonico. `sonido` is not used (the output is
// named after the record). Failures throw std::runtime_error (Spanish).
void GenerarSonidoArmonico(const std::string& plantilla, const std::string& sonido, const TRegistroNatal& registro,
                           TEfemerides* carta);
void SonidoArmonico(const std::string& plantilla, const TRegistroNatal& registro, TEfemerides& carta);

// Magnetic chorus: twelve seconds of sound from a time series of harmonic
// spectra. Every 120 samples the next record of the chorus spectrum file
// enters a moving average of 15 spectra; the samples between are one period
// of a wave of harmonics 1..6 of block 1 of that average. The spectra live in
// the folder "36f" under the working folder, named after the natal record;
// "wave.zil" and "wavtest.zil" log the header, the first samples and every
// spectrum taken.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>

#include "foundations/registronatal.h"
#include "platform/archivos.h"
#include "signal/lectornumeros.h"

inline constexpr int ArmonicosCoro = 12;
inline constexpr int VentanaCoro = 15;

// Cosine and sine coefficients for blocks 1..3 and harmonics 1..12 (index 0 unused).
struct TEspectroCoro {
    std::array<std::array<double, ArmonicosCoro + 1>, 4> a{};
    std::array<std::array<double, ArmonicosCoro + 1>, 4> b{};
};

// The working state of one chorus.
struct TCoro {
    std::deque<TEspectroCoro> Ventana;  // oldest first
    TEspectroCoro Medias;               // also the read buffer
    int t1 = 0, t2 = 0, t3 = 0;
    LectorNumeros Archivo;
    std::unique_ptr<EscritorTexto> Prueba;  // "wavtest.zil"
};

// The first three characters of the trimmed name followed by "HER".
std::string BaseCoro(const std::string& nombreRegistro);

// The chorus of the record: nothing at all when its spectrum file is missing.
// Failures throw std::runtime_error with a Spanish message.
void CoroMagnetico(const TRegistroNatal& registro, const std::string& plantilla);

// Opens the spectrum text (already read), creates "wavtest.zil", takes the
// first 15 records into the window and averages them.
void AbrirCoro(TCoro& coro, std::string texto);
void CerrarCoro(TCoro& coro);
// One record into `destino`: entries 1..m of every block are overwritten
// (m at most 12; the rest of a longer record is skipped). Numbers past the
// end of the text read as 0; text that is no number throws.
void LeerRegistroCoro(TCoro& coro, TEspectroCoro& destino);
void EmpujarVentanaCoro(TCoro& coro);
void PromediarVentanaCoro(TCoro& coro);
double AmplitudTotalCoro(int bloque, const TEspectroCoro& s);
void AvanzarCoro(TCoro& coro, int bloque);
// scale * sum over k = 1..6 of a_k cos(2 pi k t) + b_k sin(2 pi k t) of the
// means of the block, limited to -32000..32000.
double MuestraCoro(const TCoro& coro, int bloque, double t, double escala);

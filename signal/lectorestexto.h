// Sources of the wave analysis that read text files of precomputed series
// ("haroscil.txt", "psi_cos2.txt", Earth-orientation and nine-column error
// files named after the natal record), a sound file, and the impulse series
// of the moments bodies cross the axes of the place. Each works on the context
// of the load in progress (ContextoOndas) and sets the module state of
// fuentesondas.h. No source writes past the buffer's capacity: a longer file
// is cut there and the context marks the series as cut.
#pragma once

#include <cstdint>
#include <string>

#include "astronomy/carta.h"

// Day number of a reduced Julian date (JD - 2400000): day(2000-01-01) + 0.5 +
// (JD - 2451545).
double JulianoReducidoADia(double x);

// File sources. `archivo` is reduced to a bare name and looked for in the
// working folder; a missing file gives no samples. `muestras` receives the
// delivered count. The Leer* forms take the file's text already in memory
// (`archivo` then only names the series). Text that is no number where a
// number is due throws std::runtime_error with a Spanish message.
void CargarSerieHaroscil(const std::string& archivo, int& muestras);
void CargarSeriePsiCos2(const std::string& archivo, int& muestras);
void CargarSerieIers(const std::string& archivo, int& muestras);
void CargarSerieErrores(const std::string& archivo, int& muestras);
void LeerSerieHaroscil(const std::string& texto, int& muestras);
void LeerSeriePsiCos2(const std::string& texto, int& muestras);
void LeerSerieIers(const std::string& archivo, const std::string& texto, int& muestras);
void LeerSerieErrores(const std::string& archivo, const std::string& texto, int& muestras);

// The sound file named by TituloSerie (a bare name in the working folder),
// at most `pedidas` samples after skipping the age in seconds. A missing file
// or one that is not 16-bit mono PCM throws std::runtime_error. With a global
// harmonic above 100 the crossing series of the context's chart is built instead.
void CargarSerieVoz(int pedidas);
// The same on the sound file's bytes.
void LeerSerieVoz(const std::string& bytes, int pedidas);

// Impulses at the moments the bodies of DominiosArmonicos cross the axes the
// letters of TextoGuante choose, `porDia` samples a day from `primerDia` to
// `ultimoDia`; lists them in "rises.zil". The chart's date is put back.
void CargarSerieOrtos(TEfemerides& carta, int porDia, double primerDia, double ultimoDia);
// Spreads an impulse of (re, im) over the samples around position x.
void RepartirImpulso(double re, double im, double x);

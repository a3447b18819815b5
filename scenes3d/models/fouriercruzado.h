// Planet cross spectra: how the daily (domal) motions of a set of bodies are
// coupled at the chart's place. Over a period from the chart's date, for
// every harmonic n = 0..24 and ordered pair of bodies (A, B), cos(n x A's
// position) is averaged in 192 bins of B's position and the profile's
// Fourier coefficients (0..24) are written to "banner.fur", with a
// computer-algebra text ("cross.mws", or "dross.mws" past 1.01 years) and
// the interaction matrices ("crossii.fur" / "drossii.fur").
#pragma once

#include <string>

// "Glhvemjs"; with "espeluna" "Gel", with "espejupi" "Gej" (the later wins).
std::string CuerposCruzados();

// The run: s samples a day, the place, the span in years and the start day.
// Throws std::runtime_error (Spanish) when a file cannot be written.
void CalcularFourierCruzado(double porDia, double longitud, double latitud, double anios, double inicio);

// The value of one harmogram line at one instant: either a figure of the
// mean resultant of all its points at the line's harmonic (formula letters
// C, V, E, F, M, H) or, for any other letter, the weighted sum over every
// emitter-receiver pair of the intensity of each harmonic aspect of the
// line's aspect model. Degrees throughout; distances in km.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "astronomy/carta.h"
#include "astronomy/conjuntos.h"
#include "chartdrawing/modeloasp.h"
#include "foundations/opcionescarta.h"

// Points of a table that take part in one value.
inline constexpr int MaxPuntosLinea = 36;

// Pair factors x 128, indexed by the slot of a body letter in the cache order
// (0 for a letter without a slot).
using TTablaParejas = std::array<std::array<std::uint8_t, NumeroSlots + 1>, NumeroSlots + 1>;

// 128 everywhere when the receivers and the emitters come from different
// chart objects; otherwise 128 / (how often each pair of characters of the
// two texts meets), so that a line whose emitters are its receivers counts
// each unordered pair once.
void TablaDeParejas(const TEfemerides* cartaReceptores, const TEfemerides* cartaEmisores, const std::string& pre,
                    const std::string& pem, TTablaParejas& tabla);

// What a line brings to each of its values, fixed for a whole harmogram.
struct TParametrosLinea {
    bool Resonancia = false;  // RES begins with R, S, r or s
    bool Marea = false;       // RES is "marea"
    bool Inercia = false;     // RES is "inercia"
    bool Cdg = false;         // RES is "cdg"
    bool PemDistinto = false; // the emitters' text differs from the receivers'
    const TModeloAspectos* Modelo = nullptr;
    const TTablaParejas* Parejas = nullptr;
    std::string Onda;         // WAV: its first letter chooses the formula
};

// Sets the four RES switches from a completed RES text.
void LeerResonancia(const std::string& res, TParametrosLinea& p);

// exp(-4x^2) down to |x| = 30/36, then a straight fall to 0 at |x| = 1
// (interpolated in a table of 38 values); 0 beyond.
double FormaOnda(double x);

// Mean resultant at harmonic h of weighted longitudes held in single
// precision: length sqrt(C^2 + S^2) / W (0 when |W| <= 0.001), direction
// 0..360 degrees, and the sum of weights W.
void ResultanteMedia(const std::vector<float>& longitudes, const std::vector<float>& pesos, int cuenta,
                     double armonico, double& largo, double& direccion, double& sumaPesos);

// Weight and reference weight of a body by the mass mode: 1 and 1 without one.
void PesosDeCuerpos(const TParametrosLinea& p, char letra, double distanciaKm, double& peso, double& referencia);

// The value of a line. `receptores` and `emisores` are the position tables of
// the line's PRE and PEM texts (only their first 36 points count); the
// receivers' chart answers the reference point of H and the resonance
// harmonic of a pair. Zero denominators give 0.
double CalcularValorLinea(const TOpcionesCarta& opciones, TEfemerides& cartaReceptores, const TParametrosLinea& p,
                          const std::vector<TEntradaTabla>& receptores, const std::vector<TEntradaTabla>& emisores);

// ---- Lunisolar periods ---------------------------------------------------------------------

// Lengths in days, at `fecha`, of the revolution of the lunar nodes, the year,
// the synodic month and the month (tropical or, with `sideral`, sidereal year
// and month), as polynomials in T = (fecha - epoca) / 36525 Julian centuries.
void CalcularPeriodosLunisolares(bool sideral, long double fecha, long double epoca, long double& t,
                                 long double& nodos, long double& anio, long double& mesSinodico,
                                 long double& mes);

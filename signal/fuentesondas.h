// Series sources of the wave analysis: the sample buffer, the state a load
// leaves for the analysis (sample interval, frequency unit, title, axis marks,
// analysis limits, switches), the load driver that picks a source by the
// switch words of TextoGuante, and the post-processing shared by the sources
// (smoothing, high-pass filter, edge trimming, modulated noise, count means).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "astronomy/carta.h"
#include "foundations/registronatal.h"

// Samples 1..n of a series; index 0 and n + 1 are padding written by SuavizarSerie.
inline constexpr int CapacidadOndas = 32006;
using TSerieOndas = std::array<std::int32_t, CapacidadOndas + 1>;

inline constexpr int MaxMarcasSerie = 270;
struct TMarcasSerie {
    std::int32_t Cuenta = 0;
    std::array<std::string, MaxMarcasSerie + 1> Etiquetas;  // 1..Cuenta, at most 36 characters
    std::array<std::int32_t, MaxMarcasSerie + 1> Posiciones{};
};

// The working context of one load, shared by the source routines.
struct TContextoCarga {
    TSerieOndas* Principal = nullptr;  // real part (borrowed)
    TSerieOndas* Segundo = nullptr;    // imaginary part (borrowed)
    std::unique_ptr<TSerieOndas> Cuentas;  // contributions per index
    TRegistroNatal Registro;
    TEfemerides* Carta = nullptr;
    double DiaInicio = 0;   // in: wanted first day; out: as the source sets it
    double DiaFin = 0;
    std::int32_t NumMuestras = 0;
    std::int32_t EscalaSuavizado = 1;
    std::uint32_t Horas = 0;  // hours 0..31 that close an index sample
    std::int32_t HoraEtiqueta = 0;
    std::array<float, 24> Acumuladores{};
    std::array<std::uint8_t, 48> CabeceraWav{};
    bool Recortada = false;   // the request or a file went past the capacity
};

// The context of the load in progress (null outside CargarSerieOndas unless a
// caller sets one up to call the source routines directly).
extern TContextoCarga* ContextoOndas;

// ---- Module state read by the wave analysis ---------------------------------------------------

extern std::int32_t MuestrasOndas;
extern std::int32_t DecimacionOndas;  // 1 at start
extern double IntervaloMuestra;       // days per sample
extern double UnidadFrecuencia;       // samples per unit of the frequency axis
extern double FactorEscalaOndas;
extern double DiasAnioOndas;
extern bool EjeEnTiempo;
extern bool SerieSuavizada;
extern bool OndasComplejas;  // "cmplx"
extern bool OndasGauss;      // "gauss"
extern bool OndasVoz;        // "voice"
extern bool OndasRuido;      // "noise"
extern bool OndasPorosas;    // "porous"
extern bool RuidoGrueso;     // "coarsenoise"
extern bool SoloRuido;       // "noiseonly"
extern bool MarcarHuecosBZ9; // "BZ9"
extern double LimiteOndas1, LimiteOndas2;
extern double LimiteOndas1Guardado, LimiteOndas2Guardado;
extern std::int32_t ModoLimitesOndas;
extern std::string TituloSerie;  // at most 36 characters
extern TMarcasSerie MarcasSerie;

// A limit side that none is asked for (a zero fractional part of the global
// harmonic or sub-harmonic): the analysis' own floor or cap then applies.
inline constexpr double SinLimiteOndas = 1e30;

// ---- Operations -------------------------------------------------------------------------------

// Loads one series into `principal` (and `segundo` for complex sources).
// A missing fixed data file throws std::runtime_error with a Spanish message.
void CargarSerieOndas(const TRegistroNatal& registro, TEfemerides& carta, TSerieOndas& principal, double diaInicio,
                      TSerieOndas& segundo, std::int32_t& numMuestras, double& diaInicioSal, double& diaFinSal);

// Running mean over `ventana` samples, `pasadas` times, on samples scaled by
// `escala` (integer product) and brought back by factor / escala; padding at 0 and n + 1.
void SuavizarSerie(TSerieOndas& b, int n, int ventana, int pasadas, int escala, double factor);
// b := b - smoothed b (the context's smoothing scale, factor 1).
void FiltrarPasoAlto(TSerieOndas& b, int n, int ventana, int pasadas);
// Drops h samples at both ends of both buffers; marks, start and end day follow.
void RecortarBordesSerie(int h, std::int32_t& n);
// Random sign-and-size modulation by the smoothed magnitude ("RNv".."RNy").
void AnadirRuidoModulado(TSerieOndas& b, int n);
// main[i] := Round(10 main[i] / count[i]), 0 where no count.
void PromediarPorCuentas();
// Adds an axis mark (the last one is overwritten once 270 are held).
void AnadirMarcaSerie(const std::string& etiqueta, std::int32_t posicion);
// The number after "clave=" in the first parameter line holding it: the whole
// rest of the line, trimmed; the default when it is not one number.
double LeerValorRealParametro(const std::string& clave, double defecto);
int LeerValorEnteroParametro(const std::string& clave, int defecto);
// Empties the buffers and resets what a load starts from.
void IniciarFuenteOndas();
// A sample index checked against the buffer; outside 0..32006 throws std::out_of_range.
std::int32_t& MuestraOndas(TSerieOndas& b, long long i);

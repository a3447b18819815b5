// The wave-analysis element: up to twenty series slots loaded one after the
// other from their own start days, then handed to the FFT views of slot 1 or
// to the time-frequency analysis; or, with "QRXSpecial" in the parameter
// table, the spectra of the record's series text file instead of any load.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "astronomy/carta.h"
#include "foundations/dispositivo.h"
#include "foundations/registronatal.h"
#include "signal/fourier1d.h"
#include "signal/fuentesondas.h"

// The keyword of the FFT view that draws the spectrum as bars (with "flat",
// "circ", "true" and "nowig" among the element's words).
inline constexpr const char* PalabraVistaBarras = "s" "pec";

inline constexpr int MaxSlotsOndas = 20;

struct TSlotOndas {
    std::unique_ptr<TSerieOndas> Principal;  // real part
    std::unique_ptr<TSerieOndas> Segundo;    // imaginary part
};

// What every consumer of the slots receives.
struct TElementoOndas {
    TDispositivo* Dispositivo = nullptr;
    TRegistroNatal Registro;
    TEfemerides* Carta = nullptr;
    int Izquierda = 0, Arriba = 0, Ancho = 0, Alto = 0;
    std::vector<TSlotOndas> Slots;
    std::int32_t N = 0;  // samples of the last load (after padding)
    double T0 = 0, T1 = 0;
};

// The loader of one slot (CargarSerieOndas unless a test puts another).
using TCargadorOndas = std::function<void(const TRegistroNatal&, TEfemerides&, TSerieOndas&, double, TSerieOndas&,
                                          std::int32_t&, double&, double&)>;
TCargadorOndas& CargadorOndas();

// The time-frequency analysis of the slots (window code, slots loaded); set by
// the library that provides it. Empty: nothing is drawn.
using TAnalisisOndas = std::function<void(TElementoOndas&, int ventana, int slots)>;
TAnalisisOndas& AnalisisTiempoFrecuencia();

// The element. Buffers and mark arrays are released on every way out.
void AnalizarOndas(const std::string& serie, const std::string& sonido, TDispositivo& dispositivo,
                   const TRegistroNatal& registro, TEfemerides& carta, int izquierda, int arriba, int ancho,
                   int alto);

// Loads the slots as the element does (the start days used, one per slot, go to `inicios` when given).
void CargarSlotsOndas(TElementoOndas& e, std::vector<double>* inicios = nullptr);

// ---- FFT views of slot 1 ----------------------------------------------------------------------

void GraficosEspectroOndas(TElementoOndas& e);
// Bars of the power summed over 15 half-overlapping segments of 2048 samples;
// only for a 16,384-sample series.
void EspectroPromediado(TElementoOndas& e);
// The record of n complex points the "flat" views start from: the 3 and 13
// cycle test signal, or slot 1 with "true".
void SenalFlatOndas(const TElementoOndas& e, TEspectro& z, int n, bool verdadera);
// Forward transform, analytic signal, inverse transform: z becomes the
// analytic signal of the record.
void AnaliticaOndas(TEspectro& z, int n);
void CurvasSenal(TElementoOndas& e, const TEspectro& z, bool puntos, int primero, int ultimo, TColor a, TColor b,
                 double c, double d);
void BarrasEspectro(TElementoOndas& e, const TEspectro& z, bool raiz, int izquierda, int arriba, TColor color,
                    int ultimo, int primero, double escala, int N, int altoDibujo, int anchoDibujo);
void CurvaComplejaPlano(TElementoOndas& e, const TEspectro& z, int primero, int ultimo, int n);

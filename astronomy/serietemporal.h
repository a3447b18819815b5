// Time-series analysis of event dates: every event of "ts.zil" (day number,
// latitude, longitude, value) is folded over each trial period and summed as
// a vector on the phase circle; the page plots the amplitude (or its
// significance) against the period and the run lists every period in
// "ts.coe" and the local maxima, with the date of the phase peak, in
// "tx.coe". Option letters turn the run into a histogram of the dates, a
// latitude x longitude map of the events, a test on synthetic or randomly
// moved dates, or a display of a stored spectrum.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundations/dispositivo.h"

inline constexpr int MaxPeriodosSerie = 8190;

struct TOpcionesSerie {
    bool H = false;    // local time: + longitude / 360 of a day
    bool G = false;    // event map page
    bool GX = false;   // the map covers every longitude
    bool GY = false;   // the map covers every latitude
    bool R = false;    // random series
    bool T = false;    // histogram of the dates
    bool L = false;    // stored spectrum "TsEq45c.coe"
    bool A = false;    // amplitudes instead of significance
    bool W = false;    // synthetic waves
    bool U = false;    // unweighted
};

// The option letters of a mode text (capitals, accents folded, anywhere in it).
TOpcionesSerie LeerOpcionesSerie(const std::string& texto);

// Counts of events per whole-degree cell, latitudes -90..90 and longitudes
// 0..359, with the marginals per longitude and per latitude.
struct TMapaEventos {
    std::vector<std::int32_t> Celdas;       // (lat + 90) * 360 + lon
    std::array<std::int32_t, 360> PorLongitud{};
    std::array<std::int32_t, 181> PorLatitud{};
    std::int32_t MaximoCelda = 0, MaximoLongitud = 0, MaximoLatitud = 0;
    TMapaEventos() : Celdas(181 * 360, 0) {}
    std::int32_t Celda(int lat, int lon) const { return Celdas[std::size_t(lat + 90) * 360 + std::size_t(lon)]; }
};
void IniciarMapaEventos(TMapaEventos& mapa);
// Row trunc(lat) (one less for a negative latitude), column trunc(lon)
// (360 added to a negative longitude); points outside the table are not counted.
void AnotarEventoMapa(TMapaEventos& mapa, double latitud, double longitud);

// Everything one run works with. Arrays are indexed 0..8190.
struct TSerieTemporal {
    TOpcionesSerie Opciones;
    std::string TextoOpciones;
    std::vector<double> Periodos, SumasCos, SumasSen, Amplitudes, Fases, Histograma;
    TMapaEventos Mapa;
    std::int32_t n = 0;          // event lines
    double t0 = 0, tmin = 0, tmax = 0;
    std::int32_t N = 0;          // periods
    std::int32_t nb = 0;         // histogram bins
    double PeriodoInicial = 0, PeriodoFinal = 0, Paso = 0;
    double Hmax = 0, Amax = 0, q = 1;
    bool Ponderado = false;
    TSerieTemporal();
};

// Periods Ps..Pe by the step (a first period <= 0 becomes the step): N =
// round((Pe - Ps) / step) + 1 within 2..8190, 0 under T or G; and the
// number of histogram bins for the span of the dates.
void PrepararPeriodos(TSerieTemporal& s, double inicial, double final, double paso);
// Reads "ts.zil" twice: the span of the dates, then (after PrepararPeriodos
// with these periods) the sums, the histogram and the event map. A missing
// file throws std::runtime_error.
void LeerSerieTemporal(TSerieTemporal& s, double inicial, double final, double paso);
// Amplitudes and phases of every period, then the coefficient file: every
// period, or only the local maxima. Throws std::runtime_error when the file
// cannot be written.
void EscribirCoeficientes(TSerieTemporal& s, const std::string& archivo, bool todas);
// Reads "TsEq45c.coe" when it exists (a two-period default otherwise); the
// amplitudes and their largest value are both divided by sqrt(n).
void CargarEspectro(TSerieTemporal& s);

// Axis ticks over start..start + range: first tick, step, count, label
// every `periodo` ticks, decimals of the labels.
struct TEscalaEje {
    double Primero = 0, Paso = 1;
    int Cuenta = 2, Periodo = 1, Decimales = 2;
};
TEscalaEje EscalaEje(bool anios, double inicio, double rango);

// Draws one page on the device (x, y the left and bottom edges of the box,
// in pixels) and writes "ts.coe", "tx.coe" and, for the map, "zil.sit".
void AnalizarSerieTemporal(int x, int y, int ancho, int alto, double periodoInicial, double periodoFinal,
                           double paso, const std::string& opciones, TDispositivo& dispositivo);

// The drawing steps, on the current device (DispositivoActual).
struct TMarcoSerie {
    int Izquierda = 0, Abajo = 0, Ancho = 0, Alto = 0, w = 1, h = 1;
};
TMarcoSerie MarcoSerieTemporal(Lienzo& lienzo, int x, int y, int ancho, int alto);
void DibujarEspectro(TSerieTemporal& s, Lienzo& lienzo, const TMarcoSerie& marco);
void DibujarMapaEventos(TSerieTemporal& s, Lienzo& lienzo, const TMarcoSerie& marco);

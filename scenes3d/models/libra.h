// The harmonic balance and fan: the harmonic resultant of the chart points
// that take part becomes "surf.ptc", a balance whose plate is tilted by the
// amplitude and turned by the phase, with the points as stacked coins, a
// needle and a graduated frame, and "paipai.ptc", a pleated fan painted with
// the resultant wave. Both are patch files for the viewer; nothing is drawn.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "foundations/vectores.h"

// One point of the first chart ring as the element hands it over.
struct TPuntoAnillo {
    std::string Codigo;
    double Longitud = 0.0, Latitud = 0.0, Movimiento = 0.0;
};

// What one run reads of the page: H, W, the age, the taking-part point set,
// the harmonic-scale text and the option text.
struct TValoresLibra {
    double H = 1.0, W = 1.0, Edad = 0.0;
    std::string Puntos = "elhvmjs";
    std::string Escala = "0.7";
    std::string Opciones;
};
// The page's current values (ArmonicoActual, Subarmonico, EdadDirecciones,
// DominiosArmonicos, EscalaOndas, the lines of TablaParametros).
TValoresLibra ValoresLibraDePagina();

// The tools of the same family the element reaches by option word; the
// library that builds each fills its entry. The element call's name text,
// points, cusps, chart longitude, latitude and day number go along.
struct TEntradaLibra {
    std::string Nombre;
    std::vector<TPuntoAnillo> Puntos;
    std::array<double, 12> Cuspides{};
    double Longitud = 0.0, Latitud = 0.0, Dia = 0.0;
};
struct TGanchosLibra {
    std::function<void(const TEntradaLibra&, const TValoresLibra&)> FourierCruzado;   // "CrossFire"
    std::function<void(const TEntradaLibra&, const TValoresLibra&)> FourierMagnetico; // "magneticos"
    std::function<void(const TEntradaLibra&, const TValoresLibra&)> Vaivenes;         // "vaivenes"
};
TGanchosLibra& GanchosLibra();

// The element: "CrossFire", "magneticos" or "vaivenes" in the option text
// (tested in that order) hand the call to that tool (a tool not installed
// throws std::runtime_error); otherwise the resultant is written to both
// files. A value past its limit (RehusoAbanico) throws ErrorLimite before any
// file is written. Returns the notes of the run (a fan with no point; a tilt
// that could not be made), also written to the error stream. Both files are made whole in temporaries and
// only then put in place: "Cancelar" (ErrorCancelado) or a failure leaves
// both old files as they were.
std::vector<std::string> GenerarSuperficiesLibra(const TEntradaLibra& entrada, const TValoresLibra& v);

// The resultant: harmonic longitudes NormalizarGrados(H' x longitude) of the
// points whose code occurs in the point set (H' = "fakearm=" when the option
// text holds "fakearm", default 1), amplitude |sum of unit vectors| / scale,
// phase in degrees 0..360. A scale of 0 gives amplitude 0 and `escalaNula`.
// `Modulo` is the unscaled length of the sum (at most the count of points)
// and `Escala` the scale it was divided by, which the keys print beside it.
struct TResultanteLibra {
    std::vector<double> Valores;
    double Amplitud = 0.0, Fase = 0.0;
    double Modulo = 0.0, Escala = 1.0;
    bool EscalaNula = false;
};
TResultanteLibra CalcularResultanteLibra(const std::vector<TPuntoAnillo>& puntos, const TValoresLibra& v);

// The keyword "libra": "surf.ptc" only, no coins, amplitude = the age, phase = W.
void GenerarSuperficieLibra(double amplitud, double fase);

// The lines the viewer shows under each scene's title, saying what its parts mean: the balance of the
// keyword "libra", the balance and the fan of the element (their values as the run found them).
std::string ClaveBalanzaLibra(double amplitud, double fase);
std::string ClaveBalanzaPesar(const TValoresLibra& v, const TResultanteLibra& r);
std::string ClaveAbanicoPesar(const TValoresLibra& v, const TResultanteLibra& r);

// "surf.ptc" with the base directions (0, -1, 0), (1, 0, 0), (0, 0, 1),
// needle 2.25 long and 0.025 thick, plate 0.75, frame 1.0.
void EscribirBalanzaPtc(std::vector<double> valores, double amplitud, double fase);
// The balance text: the 16 kinds of tube blocks (values sorted in place).
std::string TextoBalanza(std::vector<double>& valores, double amplitud, double fase, const TVector3& d0,
                         const TVector3& x0, const TVector3& z0, double aguja, double grosor, double plato,
                         double marco);
void EscribirBalanza(const std::string& modo, const std::string& archivo, std::vector<double>& valores,
                     double amplitud, double fase, const TVector3& d0, const TVector3& x0, const TVector3& z0,
                     double aguja, double grosor, double plato, double marco);
// Plate normal for an amplitude and phase: the vertical tilted by
// amplitude x 175/48 degrees.
TVector3 NormalPlatoLibra(double amplitud, double fase);

// A fan's cost, in time and in bytes of "paipai.ptc", is its triangles: a run
// past this many is refused. The fan and the viewer that draws it each take
// time in proportion: the example page of the balance and fan at the largest
// W this allows (27) stays within about 10 s of CPU, writing and drawing
// included (bench/app/bench_pagina.cpp, bench/scenes3d/bench_limites.cpp).
inline constexpr long long TriangulosMaximosAbanico = 900000;
// A harmonic past this is refused whatever the options.
inline constexpr long long ArmonicoMaximoAbanico = 1000;

// The triangles "paipai.ptc" takes for W, H and the option text (0 when no
// fan is made); a real, so that a W or H past any integer is counted, not
// wrapped.
double TriangulosAbanicos(double w, double h, const std::string& opciones);

// Why a fan of these values cannot be made (empty when it can), naming the
// option ("ondaarm=", "armonico="), the value typed and its range or maximum:
// a W that rounds to no rib or is no number (W under 0.5, NaN), a harmonic
// that rounds below 1, a harmonic past ArmonicoMaximoAbanico or more than
// TriangulosMaximosAbanico triangles. The element checks it before it
// touches any file.
std::string RehusoAbanico(const TValoresLibra& v);

// "paipai.ptc" for n taking-part points, streamed into a temporary under the
// progress window and put in place of the old file only when whole. With no
// point or values RehusoAbanico refuses, no fan is written and the reason is
// returned (empty when written). "Cancelar" throws ErrorCancelado and a failed
// write std::runtime_error; either way the old file stays as it was.
std::string EscribirAbanicosLibra(int n, double fase, double amplitud, const TValoresLibra& v);
struct TAbanico {
    std::string Patron = "  ";
    TVector3 Eje{0, 0, 1}, E1{1, 0, 0}, E2{0, -1, 0};
    int N = 1;
    double J = 1.0, Alfa = 0.01, Sigma = 1.0;
    int Hn = 1, Costillas = 12;
    double Fase = 0.0, Amplitud = 0.0;
};
// One fan block (count line and triangles) appended to `salida`.
void EscribirAbanico(std::string& salida, const TAbanico& a, const std::string& opciones);
// The same, handing `salida` to `volcar` with the triangles it holds whenever
// it grows past a few hundred KB and once at the end (`volcar` empties it).
void EscribirAbanico(const TAbanico& a, const std::string& opciones, std::string& salida,
                     const std::function<void(std::string&, long long)>& volcar);

// Hue of a harmonic number: 2 40, 3 130, 4 10, 5 180, 6 100, 7 50, 8 350, 9 240, other 60.
double TonoPorArmonico(int armonico);
// Hue, saturation, value of a point code: "e" 50; "j" 180; "l" 210 with
// saturation 0.35; "s" 60 with value 0.85; other 60 (1, 1 unless stated).
void ColorDePlaneta(const std::string& codigo, double& tono, double& saturacion, double& valor);

// The plot grids of the weather command and the drawing helpers its plots
// share (meteomapas.cpp, meteodias.cpp).
#pragma once

#include <string>
#include <vector>

#include "foundations/colores.h"
#include "solarterrestrial/meteo.h"

class Lienzo;

struct TRejillasMeteo {
    // Map grids indexed -1..120 in both directions (stored from 0).
    static constexpr int kLado = 122;
    std::vector<double> Suma, Cuenta;
    double& S(int i, int j) { return Suma[std::size_t((i + 1) * kLado + j + 1)]; }
    double& C(int i, int j) { return Cuenta[std::size_t((i + 1) * kLado + j + 1)]; }
    // The drawing area (fixed by the first call) and the map in it.
    int Lado = 0, CentroX = 0, CentroY = 0, Medio = 0;
    // Moments put on the default map, and those of them without a value (a difference without
    // neighbours close enough): a map left empty says which.
    long long Momentos = 0, SinValor = 0;

    // "helice": sectors 0..48 x days 0..365, harmonics 0..24 x days.
    std::vector<double> SumaDia, CuentaDia;
    std::vector<bool> Completo;
    std::vector<double> Amplitud, Fase;
    std::string Zara;

    // "radiac"
    int DiasDistintos = 0;
    double Menor = 0, Mayor = 0;
    bool HayPunto = false;
    int UltimoX = 0, UltimoY = 0;
};

namespace meteo {

// Opens (rewrites) the listing of the next number and returns its name.
std::string NombreListado(TEstadoMeteo& e);
void AreaDeDibujo(TEstadoMeteo& e, TRejillasMeteo& r);
void Titulo(Lienzo& l, TRejillasMeteo& r, int linea, const std::string& texto, TColor color);
void TextoIzquierda(Lienzo& l, TRejillasMeteo& r, int linea, const std::string& texto, TColor color);
void Celda(Lienzo& l, int x1, int y1, int x2, int y2, TColor relleno, TColor pluma);
// The plots' letter size: `puntos` on a page of 1000 pixels, as much more as
// the current page is larger (fixed, the letters stayed behind on a larger
// archived bitmap while the maps and tables round them grew).
int PuntosLetra(int puntos);
TColor Hsb(double h, double s, double v);
int Px(double decimas);
double Dia0(int ano);  // 1 January of a two-digit year
std::string NombreSistemaActual();
std::vector<int> ArmonicosTorsion(std::string& etiqueta);

// The months of a common year, for the month scales under the yearly plots and maps.
inline constexpr const char* kMesesCortos[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                               "jul", "ago", "sep", "oct", "nov", "dic"};
inline constexpr int kDiasMes[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace meteo

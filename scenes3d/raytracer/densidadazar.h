// The density map of random charts: many charts at random dates, each placed
// in a grid by its harmonic resultant (across) and its harmonic aspect score
// (up), the grid smoothed and painted in bands with labelled axes.
#pragma once

#include <array>
#include <string>
#include <vector>

struct TDispositivo;
class TCarta;

// True when the separation of b from a, reduced to 0..180, is at most the orb.
bool DentroDeOrbe(double& separacion, double orbe, double a, double b);

struct TDensidadAzar {
    static constexpr int Primero = -3, Ultimo = 153, Lado = Ultimo - Primero + 1;
    std::vector<int> Celdas = std::vector<int>(std::size_t(Lado) * Lado, 0);
    int& En(int fila, int columna) {
        return Celdas[std::size_t(fila - Primero) * Lado + std::size_t(columna - Primero)];
    }
    int En(int fila, int columna) const {
        return Celdas[std::size_t(fila - Primero) * Lado + std::size_t(columna - Primero)];
    }
    int Cartas = 0;
    int FilaMayor = 0, ColumnaMayor = 0, ColumnaMenor = 151;
    double RMayor = 0, SMayor = 0;
    int CuentaMayor = 0;
};

// The resultant R and the aspect score S of ten harmonic angles, and the
// cell they add 10 to.
void AnadirCartaDensidad(TDensidadAzar& d, const std::array<double, 10>& angulos, double& r, double& s);
// One pass of the 1-2-1 smoothing over the used rows and columns.
void SuavizarDensidad(TDensidadAzar& d);
// The largest "ondaarm=" (w) of one map: 1000 w charts, each an ephemeris
// of ten bodies, so the largest map takes some seconds and no more.
constexpr double LimiteDensidadOndaArm = 500;

// The grid of rint(1000 w) charts (at least 100) at random dates for harmonic
// h, computed on a copy of `carta`, smoothed four times. A w past
// LimiteDensidadOndaArm (or not a number) throws std::runtime_error naming
// "ondaarm=" before anything is computed; "Cancelar" of the progress window
// (looked at every ten charts) throws the cancel notice. `elemento` names the
// element in those messages.
TDensidadAzar CalcularDensidadAzar(const TCarta& carta, double w, double h,
                                   const std::string& cuerpos = "elhvmjsunp",
                                   const std::string& elemento = "WAV");

// The element: computes and draws in the square of side min(ancho, alto) at
// (izquierda, arriba). The chart is left as it was. A refused or cancelled
// run throws before anything is drawn.
void DibujarDensidadCartasAzar(const std::string& nombre, TDispositivo& dispositivo, const TCarta& carta,
                               double w, double h, int ancho, int alto, int arriba, int izquierda);

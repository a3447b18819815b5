// The series reader: one geophysical series file between two dates, every
// sample set against one planetary angle (1-D bins of the plotter's point
// array) or two (a 72 x 72 grid of five-degree cells), with the angle
// evaluation, the angular window, the value corrections and the station look-up.
//
// The angle text holds up to five "|" fields: x angle, y angle (2-D mode
// when not empty), window angle, window start ("0"), window end ("359.9999").
#pragma once

#include <string>

#include "signal/mallafases.h"
#include "signal/serie.h"
#include "solarterrestrial/seriesgeofisicas.h"

class TEfemerides;

// Run-wide state, reset by each run before its first file. The day-number
// origin of the "T" and "@" fields is OrigenSerie and the period of "T"
// PeriodoSerieT (signal/serie.h).
struct TEstadoSerieGeofisica {
    bool OrigenFijado = false;
    bool OrigenMovido = false;  // the origin moved again after it was set
    double Primero = 54788.0, Ultimo = -54788.0;  // earliest and latest accepted time
    long long RechazosVelocidad = 0;  // samples with a negative speed
    long long RechazosOtros = 0;
    bool Retardo = true;  // shift samples by the solar-wind travel time
    bool Modo2D = false;
    TMalla* Malla1 = nullptr;  // sums of values (caller-owned)
    TMalla* Malla2 = nullptr;  // sums of weights
    int FilaMaxima = 0, ColumnaMaxima = 0;
    std::string RotuloFechas;    // 36 characters
    std::string RotuloEstacion;  // 15 characters
    std::string RotuloFase;      // 80 characters
    double UltimoFactor = 1.0;   // factor of the last angle evaluated
    // The last angle evaluated, kept for fields that name no angle.
    double XPrevio = 0;
    int BinPrevio = 0;
};
extern TEstadoSerieGeofisica EstadoSerie;

// Resets the run-wide state as a run does before its first file.
void ReiniciarEstadoSerie(double origen);

// Angle of a field at time t on the chart; `factor` and `linea` (the harmonic
// baseline) are outputs.
struct TAnguloSerie {
    double X = 0;
    int Bin = 0;
};
TAnguloSerie EvaluarAnguloSerie(TEfemerides& carta, const std::string& campo, double t, double& factor,
                                double& linea);
double AnguloLocalDePunto(TEfemerides& carta, bool conLinea, const std::string& campo, double& linea, double c,
                          double t);
bool DentroDeVentanaAngular(double angulo, double inicio, double fin);
// Corrected value of v at time t under PolinomioCorreccion (leak test or polynomial).
double CorregirValor(TEfemerides& carta, double v, double t);
bool ArchivoFueraDeFechas(const std::string& nombre, double inicio, double fin);
// Sets the chart place from "gmostat.txt" of the working folder (latitude 0,
// longitude 0 when no code matches); throws std::runtime_error when the list is missing.
void BuscarEstacionGmostat(TEfemerides& carta, const std::string& nombre);
// The same on the list text.
void BuscarEstacionEnTexto(TEfemerides& carta, const std::string& nombre, std::string_view lista);

// The two dates (day numbers) of the fictitious cycle whose phase the point
// code "F" gives: its start and its end.
void FechasFaseCiclo(double& inicio, double& fin);
// The caption of the cycle phase: the start date and the cycle's length.
std::string RotuloFaseCiclo();

// Solar-wind travel time from the Sun to the Earth, days (negative), 0 when
// the speed is not above 0.
double RetardoViaje(double velocidad);

// Reads file `nombre` (a path, or a bare name of the working folder) into
// the bins; `cuenta` and `binMaximo` are running totals. Throws
// std::runtime_error when the file cannot be read.
void LeerSerieGeofisica(TEfemerides& carta, int numero, const std::string& nombre, const std::string& angulos,
                        const std::string& cantidad, double inicio, double fin, int submuestras, TSerie& serie,
                        double& cuenta, double& binMaximo);
// The same over the file's text.
void LeerSerieDeTexto(TEfemerides& carta, int numero, const std::string& nombre, std::string_view texto,
                      const std::string& angulos, const std::string& cantidad, double inicio, double fin,
                      int submuestras, TSerie& serie, double& cuenta, double& binMaximo);

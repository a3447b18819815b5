// A geophysical quantity against a planetary angle: every file of a mask is
// read into angle bins (or a 72 x 72 grid), the bins are smoothed and listed
// ("zil.zil" per file, "cros<101 + run>.zil" per run) and drawn through the
// series plotter; and the comparison of two solar-wind data sets.
#pragma once

#include <string>

#include "signal/graficoserie.h"
#include "signal/serie.h"

class Lienzo;
class TEfemerides;

// Runs so far (the "cros" listings are numbered 101 + this).
extern int ContadorCros;

struct TCajaSerie {
    Lienzo* Canvas = nullptr;  // nothing is drawn without one
    int X = 0, Y = 0, Ancho = 0, Alto = 0;
};

// What the steps of a run share.
struct TRunSerie {
    std::string Mascara, Angulos, Cantidad;
    int Pasadas = 0;
    double Cuenta = 0;
    double BinMaximo = 360;
    bool Angular = true;
    bool Componente = false;
    int BinsADibujar = 0;
    int Marcas = 0;
    double Inicio = 0, Fin = 0;
    double YMinimo = 0, YMaximo = 0;  // the vertical range asked of the plot
};

void AnalizarSerieContraAngulo(TEfemerides& carta, const std::string& mascara, const std::string& angulos,
                               const std::string& cantidad, const std::string& fechaInicio,
                               const std::string& horaInicio, const std::string& fechaFin, const std::string& horaFin,
                               const std::string& opciones, const std::string& ajuste9, const std::string& ajuste10,
                               const TCajaSerie& caja);

void CompararVientoSolar(TEfemerides& carta, const std::string& mascara, const std::string& archivo,
                         const std::string& angulos, double inicio, double fin, const std::string& cantidad,
                         const TCajaSerie& caja);

// Steps 4 and 5 of the comparison: bins 0 .. trunc(binMaximo) + 1 (at most
// 4400) of `a` become single set-against-set points, the first bin with both
// sets moved to bin 1; returns the number of points to draw.
int CompararBins(TSerie& a, TSerie& b, double binMaximo);

// Steps of a run.
void SuavizarYListarBins(TRunSerie& r, TSerie& serie);
void ColorearPorPeso(const TRunSerie& r, TSerie& serie);
void RangoVerticalSerie(TRunSerie& r, const TSerie& serie, TCKern& kern);
void PrepararTituloSerie(const TRunSerie& r, double lincolor, const std::string& ajuste9, const std::string& ajuste10,
                         TCKern& kern);
void DibujarResultadoSerie(const TRunSerie& r, const TCKern& kern, TSerie& serie, const TCajaSerie& caja);
// The line under a plotted run naming the title's figures: the smoothing passes, the days of the
// readings and the number of readings taken.
std::string ClaveTitulosSerie();
// The axes' titles of a run: the angle letters in degrees across, the
// quantity and its unit up ("número de manchas", "campo (nT)"); an axis
// whose quantity the run does not know is left untitled.
TTitulosEjesSerie TitulosEjesRun(const TRunSerie& r);

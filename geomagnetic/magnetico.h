// The "magnetico" element: the mean daily variation of X, Y and Z of one
// observatory, gathered from its bin files (".360") over a selection of
// months, drawn as a clock dial and three hodographs with their phasors.
// A batch file of field-model command lines (one per month used) is written
// to "magIGRF/igrf_wdc.bat" under the working folder; it is never run.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct TDispositivo;
class Lienzo;

struct TAcumulado360 {
    bool Aceptado = false;
    double PrimerDia = 1e35, UltimoDia = -1e35;
    double InicioPeriodo = 0, FinPeriodo = 1e35;
    long long Total = 0;
    std::array<double, 3> Suma{};
    std::array<double, 3> Maximo{-999999, -999999, -999999}, Minimo{999999, 999999, 999999};
    std::vector<long long> CuentaBin = std::vector<long long>(360);
    std::vector<std::array<double, 3>> SumaBin = std::vector<std::array<double, 3>>(360);
    std::array<std::string, 5> Cabecera;
    double Latitud = 0, Longitud = 0;
    char Redireccion = ' ';
    std::string Codigo, Anno2, Mes2;
    std::string Lote;  // the batch file's text so far
    TAcumulado360();
};

bool EsAnnoMaximoSolar(int anno);
bool EsAnnoMinimoSolar(int anno);

// One batch line (without line end) for the two-digit year yy (AnoDeDosCifras), month mm.
std::string LineaLoteIgrf(int yy, int mm, double latitud, double longitud, char redireccion);

// Adds the bin file `nombre` of Carpeta360; false when it does not exist or
// lies outside the accepted period.
bool AgregarArchivo360(TAcumulado360& a, const std::string& nombre);
// Reads the text of a bin file into the state: header lines 1-5, the means
// and sample count of line 6, then the 360 bins (number, X, Y, Z, count).
void LeerTexto360(TAcumulado360& a, std::string_view contenido);
// Averages the accepted files into bin means (in SumaBin) and extremes; false
// when the total sample count is 0.
bool PromediarAcumulado360(TAcumulado360& a, std::array<double, 3>& medias);

// The month-selection pattern (code, year, month, body, ".360") before the
// fallback to "NGK"; `filtro` gets 'X', 'N' or blank.
std::string PatronMeses(const std::string& especificacion, const std::string& fechaTexto, const std::string& cuerpo,
                        char& filtro);

// The scale of the dial and hodographs: the largest absolute extreme, 1 when 0.
double EscalaMagnetica(const TAcumulado360& a);
// The 256-point transform (exponent +) of the curve (component ca, component
// cb) sampled from the bins; amplitude (modulus / 256) and phase (degrees
// 0..360) of harmonics -6..6 at index i + 6.
struct TFasores {
    std::array<double, 13> Amplitud{}, Fase{};
};
TFasores FasoresHodograma(const TAcumulado360& a, int ca, int cb);
void DibujarPolarMagnetico(Lienzo& l, const TAcumulado360& a, int izquierda, int ancho, int arriba, int alto);
void DibujarHodograma(Lienzo& l, const TAcumulado360& a, int izquierda, int ancho, int arriba, int alto, int ca, int cb);

void ProcesarMagnetico(const std::string& especificacion, const std::string& fechaTexto, const std::string& cuerpo,
                       TDispositivo& dispositivo, int x, int y, int ancho, int alto, int columnas);

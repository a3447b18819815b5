// Spectra of one column of an irregularly sampled series text file named
// after the natal record: the points are stored, consecutive pairs are
// counted by the size of their time and value steps ("deltas<c>.zil"), and a
// spectrum is computed on a regular grid of the data, of a cosine sampled at
// the data's times, or of the sampling pattern alone ("qrxfur.zil",
// "qrxcor.zil"). The page shows step portraits (also written as text for a
// computer-algebra system, "maple<c>.zil", never run here), a histogram of
// the time steps and the spectrum.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "foundations/dispositivo.h"
#include "foundations/registronatal.h"
#include "signal/fourier1d.h"
#include "signal/lectornumeros.h"

inline constexpr int MaxPuntosSerieTexto = 262144;
inline constexpr int ClasesSaltos = 63;  // classes -31..31

struct TContextoEspectros {
    TDispositivo* Dispositivo = nullptr;
    std::string Archivo;        // the file name; for WDC files the title line
    std::string Lugar;          // the record's first place name: per-record switches
    bool EsEopc03 = false, EsEop04 = false, EsWWN = false, EsSSN = false, EsWDC = false;
    std::string Unidad = "mcsa";
    int Columna = 1;            // c, 1..8
    int Paso = 1;               // s
    long long Bloque = 0;       // b
    long long Largo = 1024;     // L
    long long Salto = 0;        // records skipped before the first stored point
    double PrimerDia = 0, UltimoDia = 0;
    int P1 = 1, P2 = 0;         // first and last point shown

    // The point store: t and dt in Tiempos, dv and v in Valores (2n - 1, 2n).
    TVectorPaginado Tiempos, Valores;
    int NumPuntos = 0;

    // Step table: [row + 31][column + 31].
    std::array<std::array<std::int32_t, ClasesSaltos>, ClasesSaltos> Saltos{};
    std::array<bool, ClasesSaltos> FilaUsada{};
    int ColumnaMinima = 30, ColumnaMaxima = -30;

    char Modo = 'm';            // "m" sampling, "s" simulated cosine, "d" data
    double Periodo = 13.6605;
    bool MuyEspectral = false;  // "veryespe"
    bool Interpolar = true;
    std::string Etiqueta;       // smoothing label
    long long Introducidos = 0; // K
    double Suma = 0;            // sum of the values entered
    int N = 0;                  // grid length
    int G = 1;                  // segments summed with "periodograma"
    double Ritmo = 0;           // R, slots per day
    double Total = 0;           // T, days
    double Lapso = 0;           // the span before "totper"
    TVectorPaginado Rejilla;
    double MayorCorrelacion = 0;
    bool SinDatos = false;      // no finite grid rate: no spectrum listing
};

// The whole tool for a page box (device pixels). A missing file draws and writes nothing.
void CalcularEspectrosSerie(TDispositivo& dispositivo, int alto, int ancho, int arriba, int izquierda,
                            const TRegistroNatal& registro);
// The same on the file's text already in memory (`archivo` names it).
void CalcularEspectrosSerieTexto(TDispositivo& dispositivo, int alto, int ancho, int arriba, int izquierda,
                                 const TRegistroNatal& registro, const std::string& archivo,
                                 const std::string& texto);

// Kind switches and unit label from the file name; the WDC title line and the
// three header lines of "eopc03" files are consumed; the reader is left at the first record.
LectorNumeros AbrirArchivoSerie(TContextoEspectros& c, const std::string& archivo, const std::string& texto);
// One record: the time and eight values (unused ones 0). False at the end
// of the text; text that is no number throws std::runtime_error.
bool LeerRegistroSerie(const TContextoEspectros& c, LectorNumeros& lector, double& t, std::array<double, 9>& v);
// Block, column and step from the age and the global harmonic (EdadDirecciones, ArmonicoActual).
void FijarBloqueSerie(TContextoEspectros& c, double edad, double armonico);
// Reads the records of the block into the store and the step table; the page follows.
void AnalizarArchivoSerie(TContextoEspectros& c, LectorNumeros& lector, int alto, int ancho, int arriba,
                          int izquierda);

void IniciarPuntosSerie(TContextoEspectros& c);
void LiberarPuntosSerie(TContextoEspectros& c);
void AnadirPuntoSerie(TContextoEspectros& c, double v, double t, double dv, double dt);
// "tj" t, "dt" dt, "dv" dv, "ep" v of point n; 0 outside the store.
double ValorDePuntoSerie(const TContextoEspectros& c, const std::string& nombre, int n);

void IniciarTablaSaltos(TContextoEspectros& c);
void ContarSalto(TContextoEspectros& c, double dv, double dt);
// "deltas" + c + ".zil" in the working folder.
void EscribirTablaSaltos(const TContextoEspectros& c);
std::string TextoTablaSaltos(const TContextoEspectros& c);

double ValorParaEspectro(const TContextoEspectros& c, double v, double t);
void SuavizarEspectro(TContextoEspectros& c);
// Spectrum of points P1..P2 between x0 and x1; the area runs from `arriba`
// to `inferior` + `alto`. Writes "qrxfur.zil" (and "qrxcor.zil" in mode "m").
void CalcularEspectroPuntos(TContextoEspectros& c, int x0, int x1, int arriba, int alto, int inferior);

// The page (Part of the drawing in paginaserie.cpp).
void DibujarPaginaEspectros(TContextoEspectros& c, int a, int w, int y0, int x0);
void DibujarEjeVertical(TContextoEspectros& c, int xIzq, int x0p, int y0, int borde, int yc, double escala,
                        double rango, int th);
void DibujarEjeHorizontal(TContextoEspectros& c, int x0p, int x1, int arriba, int alto, int xc, double escala,
                          double rango);
void DibujarHistogramaSaltos(TContextoEspectros& c, int x0p, int x1, int arriba, int abajo);
void DibujarEspectroLogPeriodo(TContextoEspectros& c, int x0p, int x1, int arriba, int abajo);
void DibujarEspectroPaneles(TContextoEspectros& c, int x0p, int x1, int arriba, int abajo);
void DibujarEspectroFrecuencia(TContextoEspectros& c, int x0p, int x1, int arriba, bool titulos, int pasoEtiqueta,
                               int ultima, int primera, int abajo);
void DibujarAutocorrelacion(TContextoEspectros& c, int x0p, int x1, int arriba, int base);

// Power and phase of grid slot k (1-based).
double PotenciaRejilla(const TContextoEspectros& c, int k);
double FaseRejilla(const TContextoEspectros& c, int k);

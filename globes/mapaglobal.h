// The harmonic world map: one run reads the "legend" command's fields and
// switches, fixes the degree and the shared term filter, computes a value
// per longitude/latitude cell (a single Legendre term, a coefficient table,
// or the dominant harmonic of the chart seen from each place) and writes the
// local extrema to "kugel.lex". A run keeps everything in one TMapaGlobal
// made at its start and released at its end. With Q >= 0 the same command
// draws the Legendre functions themselves as curves (curvaslegendre.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundations/dispositivo.h"
#include "foundations/vectores.h"
#include "globes/rejillapoliedro.h"
#include "harmonics/coeficientes.h"
#include "harmonics/legendre.h"

inline constexpr int MaxColumnasMapa = 1440;
inline constexpr int MaxFilasMapa = 720;
inline constexpr int BufferDominante = 1024;

// The element's box in pixels.
struct TCajaMapa {
    int X = 0, Y = 0, Ancho = 0, Alto = 0;
};

// Everything the "ajusta" dispatcher hands over.
struct TEntradaMapaGlobal {
    std::string Orden;    // field 2: label/M/Q/samples/relief
    std::string Archivo;  // field 3: style/coefficient file
    std::string Lugar;    // place name of the current record
    TCajaMapa Caja;
    double SideralGreenwich = 0;   // degrees
    double MeridianoInferior = 0;  // right ascension of the lower meridian, degrees
    double LatitudCarta = 0, LongitudCarta = 0, Oblicuidad = 23.44;
    TDispositivo* Dispositivo = nullptr;
};

struct TMapaGlobal {
    // Command as read.
    std::string Rotulo = "9|h-1";  // label text, at most 16 characters
    std::string Terminos = "h-1";
    std::string Estilo;            // style letters
    std::string ArchivoCoeficientes;
    std::string Lugar;             // place text upper-cased, accents folded
    int N = 9, M = 9, Q = 0, Muestras = 1440;
    double FactorRelieve = 0;

    int Columnas = 0, Filas = 0;  // W, H
    int PasoRejilla = 2;
    int CentroX = 0, CentroY = 0, AnchoMapa = 0, AltoMapa = 0;
    int OffsetGlobo = 0;
    double EscalaGlobo = 1.0;
    int AnchoCelda = 1, AltoCelda = 1;

    // Grids of Filas x Columnas, row-major from the north-west; all zero when made.
    std::vector<float> Valor, Relieve, Clase, Cara;
    std::vector<std::uint8_t> FilaCalculada;  // 0 for rows off the page
    std::vector<int> FilaY, ColumnaX;
    std::vector<double> Latitud, Longitud, CosLatitud, PerfilLatitud, PerfilLongitud;
    double Minimo = 1e31, Maximo = -1e31, Potencia = 0;

    std::unique_ptr<TCoeficientesEsfericos> Coeficientes;
    std::unique_ptr<TTablaLegendre> TablaLegendre;
    std::array<long double, GradoMaximoLegendre + 1> SumasGrado{};
    int CuentaGrados = 0;
    // The synthesis split into a row part and a column part: the terms the
    // filter passes (fixed for a run), their Legendre factors for the current
    // row and the order's cosine and sine per column.
    struct TTerminoActivo {
        int N = 0, M = 0;  // degree and order used
        long double G = 0, H = 0;
    };
    std::vector<TTerminoActivo> TerminosActivos;
    bool TerminosListos = false;
    std::vector<long double> LegendreFila;
    double LatitudFila = 1e300;
    std::vector<long double> CosenosColumna, SenosColumna;  // [column * 49 + order]
    std::unique_ptr<TRejillaPoliedro> Rejilla;
    TOpcionesPoliedro OpcionesPoliedro;
    TPuntosCirculo Horizonte;
    std::vector<double> PesosDominante, AngulosDominante;  // work buffers of the house modes

    // Switches.
    bool Globo = false, Anillos = false, RelievePoliedro = false, CarasPoliedro = false;
    bool Ecuatorial = false, Capas = true, Lemb = false, Volteado = false, NoCarta = false;
    bool ConCoeficientes = false, ProyectarLatitud = false, MezclarHorizonte = false, VolcarLegendre = false;
    bool Colatitud = false, GloboDoble = false, Polares = false, Igrf = false;
    bool Oblatas = false, Serendip = false, Paprika = false, Casa = false, Dominante = false, Vieja = false;
    std::string TituloModo;
    std::string TextoArmonicos;  // allowed-harmonics text, one character per harmonic

    // The picture: the two-sided colour scale (negative side first) and the
    // globe view, whose direction is also the light's.
    struct TLadoEscala {
        double TonoBase = 0, TonoPendiente = 0, SatBase = 0, SatPendiente = 0, BrilloBase = 1, BrilloPendiente = 0;
    };
    std::array<TLadoEscala, 2> EscalaColor{};
    double LonVista = 0, LatVista = 0, SenLonVista = 0, CosLonVista = 1, SenLatVista = 0, CosLatVista = 1;
    TVector3 Vista;
    bool Frente = true;  // cleared by a projection behind the globe

    // Chart and view.
    double SideralGreenwich = 0, SideralLocal = 0, MeridianoInferior = 0;
    double LatitudCarta = 0, LongitudCarta = 0, Oblicuidad = 23.44, GiroGlobo = 0;
    TCajaMapa Caja;
    TDispositivo* Dispositivo = nullptr;

    std::size_t Celda(int fila, int columna) const {  // rows and columns from 1
        return std::size_t(fila - 1) * std::size_t(Columnas) + std::size_t(columna - 1);
    }
};

// Grid width factor of the age of directions.
double FactorEdadMapa(double edad);

// Grid width W, height H and graticule step d from Q, the age of directions
// and the globe view; W at most 1440 and H at most 720.
void DimensionesRejillaMapa(int q, double edad, bool globo, int& columnas, int& filas, int& paso);

// Reads the command, file and place texts and the option words into a new
// run record (nothing computed yet).
std::unique_ptr<TMapaGlobal> LeerOrdenMapaGlobal(const TEntradaMapaGlobal& e);

// The "legend" command: the map for Q < 0, the Legendre curves otherwise.
// The run's record is released on every path; errors reach the caller.
// True when it drew a plain world map on the screen and left it for the
// mouse read-out (the caller then makes the read-out a flat map).
bool DibujarMapaGlobal(const std::string& orden, const std::string& archivo, const std::string& lugar,
                       const TCajaMapa& caja, double sideralGreenwich, double meridianoInferior, double latitud,
                       double longitud, double oblicuidad, TDispositivo& dispositivo);

// One map run up to the extrema file; the record keeps its grids for the
// caller, who releases it with LiberarMapaGlobal.
void CalcularMapaGlobal(TMapaGlobal& mapa);
// Frees the grids, tables and polyhedral grid (writing "legend.bas" with "m"
// and "d") and resets the degree weights.
void LiberarMapaGlobal(TMapaGlobal& mapa);

// ---- Steps, open for the tests -------------------------------------------------------

// Label N, filter letter and number, then the old label's third and fourth "|" fields.
void RotuloTerminos(TMapaGlobal& mapa);
void FiltroArmonicosActivos(TMapaGlobal& mapa);
// The term filter and N adjustments, then the modes.
void AjustarFiltroMapa(TMapaGlobal& mapa);
void LeerModosMapa(TMapaGlobal& mapa);
// Coefficient table or single-term profiles.
void PrepararFuenteMapa(TMapaGlobal& mapa);
void RectanguloMapa(TMapaGlobal& mapa);
// Fills the grids (the "Calculando Mapa" pass), the range and the power.
void CalcularRejillaMapa(TMapaGlobal& mapa);

struct TValorCelda {
    double Valor = 0, Relieve = 0;
    int Clase = 1, Cara = 1;
};
// SintetizarCampoEsferico at a cell of the grid, from the row and column tables.
long double SintetizarCelda(TMapaGlobal& mapa, int columna, double longitud, double latitud);
TValorCelda ValorDeMapa(TMapaGlobal& mapa, int fila, int columna, double longitud, double latitud);
// The degree whose sum (over sqrt(2n + 1) unless "oldpotentia") is largest; lowest on ties.
double GradoDominante(const TMapaGlobal& mapa, int& clase);

// The text of "kugel.lex" and its writer (working folder); returns the line count.
std::string TextoExtremosMapa(const TMapaGlobal& mapa);
int EscribirExtremosMapa(const TMapaGlobal& mapa);

// The sphere point analysis "barkin": a point set is loaded, and each cell
// of a latitude-longitude grid of candidate poles is scored by how well the
// set fits that pole (symmetric pairs, girdle or cap concentration, nearest
// points, harmonic terms, a flower resultant or a folding transform; the
// scores are in globes/puntuacionpolos.h). Every cell goes to the
// exploration listing base + ".xpl". Without "scan" in the option text the
// folding analysis runs instead; a few words hand the set to the latitude
// scan, the coefficient files or the connectivity analysis.
//
// One run is one call of AnalizarPuntosEsfera; its state TAnalisisEsfera is
// made at the start and released on every path. The four point lists stay
// from run to run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "globes/puntosesfera.h"
#include "signal/fourier1d.h"

struct TDispositivo;

// ListaPuntos (the loaded points), ListaCopia (copy for the folding path),
// ListaGirada (scratch: the set turned into a candidate frame), and
// ListaComprobacion (made only by the inversion check).
extern std::unique_ptr<TListaPuntos> ListaPuntos, ListaCopia, ListaGirada, ListaComprobacion;

// The pole search scores every cell of the grid against the point set, a
// work of cells x points^2 at most: past LimiteBarkinTrabajo (about 10 s) the
// run is refused before it starts, naming the least "scan=" that fits, or
// the point count when not even one row per quadrant does. Empty when it fits.
inline constexpr long long LimiteBarkinTrabajo = 1500000000;
long long CeldasBusqueda(int filasPorCuadrante, bool esferaEntera, bool flat);
struct TAnalisisEsfera;
std::string LimiteBusqueda(int cuenta, double scan, double subarmonico, const TAnalisisEsfera& a);
// The "scan oryx" path writes spherical-harmonic coefficients up to the
// degree max("profundidad=", round|H|): past the Legendre tables (degree 48)
// the refusal names the option that asked for it; empty when it fits.
std::string LimiteGradoOryx();

// The refusal of a Legendre curve past 0 <= "MLegge=" <= "NLegge=" <= 48
// (rounded), naming the option and its value as typed, or "" when the pair
// fits. Where the order was not typed (`ordenEscrito` false) and the degree
// falls short of it, the degree is named with its range.
std::string LimiteLegendreBarkin(double n, double m, bool ordenEscrito);

// Start-up: no lists, an empty legend.
void IniciarConjuntosPuntos();

// Buffer of the folding transform: room for the largest transform size (8192
// complex pairs), re at 2k - 1 and im at 2k of the paged vector.
inline constexpr int MaxParesPliegue = 8192;

// The score grid: rows -181..180, columns 0..721 (cell j at column j + 1;
// columns 0 and cells + 1 are guards filled by wrap-around).
class TRejillaPuntuacion {
public:
    TRejillaPuntuacion() : celdas_(362 * 722, 0.0f) {}
    float& operator()(int fila, int columna);
    float operator()(int fila, int columna) const;

private:
    std::vector<float> celdas_;
};

struct TAnalisisEsfera {
    std::string Archivo, Base;
    std::string Lugar, NombreNatal;
    double LatitudLugar = 0, LongitudLugar = 0;
    int Izquierda = 0, Arriba = 0, Ancho = 0, Alto = 0;
    TDispositivo* Dispositivo = nullptr;
    int AnchoMapa = 0, AltoMapa = 0;

    char ModoAnalisis = ' ', ModoBase = ' ';
    std::string EtiquetaModo, EtiquetaArmonico;  // at most 24 characters each
    std::string TiposDePar = "hihevr";
    double FlagHe = 1, FlagHi = 1, FlagV = 1, FlagR = 1;  // 0 or 1
    double RadioCono = 0;

    int HotSpots = 6, GeoPenW = 2, NMAX = MaxPuntosEsfera, NLegge = 3, MLegge = 3;
    double Tsider = 0, LitLat = 63.3, OldNode = 266.6;

    std::string LetraCuerpo = "l";
    bool TES = false, Flat = false, FlatX = false, ArmonicoGrande = false;
    bool CirculosPolo = false, PesoCoseno = false, PesoTienda = false, MapaVacio = false;
    bool Tres3D = false, T3D = false, Volteado = false, Extrafino = false;
    bool Callado = false;
    bool LimitesFijos = false;
    double LimiteInferior = 0, LimiteSuperior = 0;
    std::string TextoInversion, TextoInclinacion, TextoArco;

    double PasoLatitud = 2.5;
    int FilasPorCuadrante = 36, PrimeraFila = 0;
    double Minimo = 1e7, Maximo = -1e7;
    double DM = 0, Sd = 0;

    // The folding transform: size, width (fixed by the start of a run).
    int TamanoPliegue = 64;
    double AnchoPliegue = 3;

    std::unique_ptr<TRejillaPuntuacion> Rejilla;
    std::vector<int> CeldasPorFila;     // rows -721..720 at [fila + 721]
    std::vector<float> AnchoCelda;      // idem, degrees
    std::unique_ptr<TVectorPaginado> Transformada;
    std::vector<double> TablaCoseno, TablaSeno;  // 49 x 6400, row m at [m * 6400 + j - 1]

    std::string Exploracion;  // the text of ArchivoExploracion, written when closed
    int LineaExploracion = 0;

    // The map and its statistics (set by DibujarMapaAnalisis).
    double MinimoLeyenda = 0, MaximoLeyenda = 0;  // the search's range before the colours widened it
    double VentanaLat = 0, VentanaDLat = 0.0001, VentanaLon = 0, VentanaDLon = 0.0001;  // maximum window
    double MejorValor = 0;                        // score of the best cell
    double Tono = 0, Saturacion = 0, Brillo = 1;  // colour of the current cell (land and sea alike)
    bool Negro = false;                           // a black strip of the patch file

    // "barkin.ptc": the text written on closing and the triangles so far.
    std::string Parches;
    long long Triangulos = 0;

    int& Celdas(int fila);
    float& AnchoDeCelda(int fila);
};

// Frees what a run made; the point lists stay.
void LiberarAnalisis(TAnalisisEsfera& a);

// The pair kinds: "hihevr", or the place text before " solo" (at most 24
// characters); flag he for "he", hi for "hi", both for "H", v for "v", r for "r".
void LeerTiposDePar(const std::string& lugar, TAnalisisEsfera& a);

// The mode letter of an option text (modes looked up in their order, the last
// present winning, "flor", "foldin" and "donoth" overriding); `base` gets the
// letter before the override. A blank when no word is present.
char ElegirModo(const std::string& opciones, char& base);
// The same on the shared option text.
char ElegirModoParametros(char& base);

// Row geometry of the search for a latitude step factor and W: step at most
// 45, rows per quadrant round(90 / step) (at most 180), step = 90 / rows.
// A zero step throws std::runtime_error (Spanish message).
void GeometriaBusqueda(double factorPaso, double subarmonico, TAnalisisEsfera& a);
// The cells of a row centred at latitude phi (degrees): round(4 rows cos phi
// + 0.5) made even, 4 rows with FLAT, at most 720.
int CeldasDeFila(double phi, int filasPorCuadrante, bool flat);

// The pole search over the grid: scores every cell, keeps minimum and
// maximum, and fills a.Exploracion. The points of `lista` need their vectors.
void ExplorarLatitudes(int cuenta, TListaPuntos& lista, TAnalisisEsfera& a);

// The path without "scan": symmetry counts (drawing the pair lines) or the
// folding transform (".fft" with "folding"), and the ".ilu" export.
void AnalizarPliegue(bool volteado, int cuenta, TListaPuntos& copia, TListaPuntos& lista, TAnalisisEsfera& a);

// "zil.zil": the loaded, inverted and re-turned coordinates of every point.
void EscribirComprobacionInversion(int cuenta, TAnalisisEsfera& a);

// The whole command. Errors reach the caller as exceptions (Spanish text).
void AnalizarPuntosEsfera(const std::string& archivo, const std::string& nombreNatal, const std::string& lugar,
                          double latitudLugar, double longitudLugar, int izquierda, int arriba, int ancho, int alto,
                          TDispositivo* dispositivo);

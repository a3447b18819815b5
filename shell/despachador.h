// The element dispatcher: draws one page element into a box of the page.
// First it computes, for every chart the element's wheel design names, the
// positions and daily motions of the active point set and the twelve house
// cusps (the element's tables); then it picks the drawer by the element's
// name and draws the chart wheel when no other drawer claims the element.
// Also the formula graph of the "F=" elements: harmonic waves, their
// spectrum or harmonic dials, from an explicit list of waves or from the
// harmonic vector sums of chart 1.
//
// Most drawers belong to subsystems above this one. They reach the
// dispatcher through DibujantesElemento, a table of hooks by drawer name
// that each subsystem fills in at start; a drawer not installed yet draws
// nothing.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chartdrawing/pintorcarta.h"
#include "platform/lienzo.h"

struct TDispositivo;
class TCarta;

inline constexpr int MaxPuntosElemento = 4573;
inline constexpr int MaxCartasElemento = 5;
inline constexpr int NumCuspidesElemento = 12;

// One entry of an element's point table: code (at most 4 characters),
// longitude and latitude in degrees, daily motion in degrees per day
// (-180..180; -1 when the next day's position could not be computed).
struct TPuntoElemento {
    std::string Codigo;
    double Longitud = 0.0;
    double Latitud = 0.0;
    double Movimiento = -1.0;
};

// The tables of one chart. Points the chart cannot compute are left out, so
// each chart has its own count.
struct TTablaElemento {
    std::vector<TPuntoElemento> Puntos;  // entry k (from 1) is Puntos[k - 1]; at most 4573
    std::array<double, NumCuspidesElemento> Cuspides{};  // degrees, cusp 1 first
    int Cuenta() const { return static_cast<int>(Puntos.size()); }
};

// Everything one element call hands its drawer.
struct TElementoDibujo {
    std::string Tipo;      // only the first character counts: "s" is the helical strip
    std::string Nombre;    // the element name
    std::string Diseno;    // the page's wheel design
    std::string Aspectos;  // the page's aspect model text
    TDispositivo* Dispositivo = nullptr;
    int Izquierda = 0, Arriba = 0, Ancho = 0, Alto = 0;  // the box, pixels
    double FactorGlifos = 1.0;
    double FactorTexto = 1.0;
    std::span<TCarta* const> Cartas;  // the page charts, chart 1 first
    int NumCartas = 0;                // charts the wheel design needs (1..5)
    // Tables of charts 1..NumCartas (entry 0 unused).
    std::array<TTablaElemento, MaxCartasElemento + 1> Tablas;
    // Chart 1: first sidereal offset, obliquity and local sidereal time (degrees).
    double Ayanamsa = 0.0;
    double Oblicuidad = 0.0;
    double TiempoSidereoLocal = 0.0;
    // What some routes add: the files of the sound and sunspot drawers, the
    // text of the firdaria, the age rounded, the term number of the
    // harmonic sums with its two switches.
    std::string Archivo;
    std::string ArchivoSalida;
    std::string Texto;
    int EdadRedondeada = 0;
    int Terminos = 0;
    bool ConS = false;       // composition letters hold "S"
    bool Velocidad = false;  // active harmonics text holds "speed"
};

using TDibujanteElemento = std::function<void(TElementoDibujo&)>;

// The hooks by drawer name. Drawer names the dispatcher calls:
//   GenerarSuperficiesLibra, DibujarHipercubo, DibujarKinoSurf,
//   AnalizarImagenFourier, DibujarKino, DibujarCiclos, AnalizarGruposManchas,
//   AnalizarOndas, GenerarSonidoArmonico, DibujarHologramaColor,
//   DibujarDensidadCartasAzar, DibujarTubo, DibujarTablaVaris, DibujarFirdaria,
//   DibujarCalendarioMensual, DibujarCuadroVisibles, DibujarDiagramaCuerpos,
//   DibujarSumasDeTerminos, DibujarEclipses, DibujarVerificacion,
//   DibujarEspiralZodiacal;
// after a chart wheel, DibujarMapaEstelar (the box is then the star-map
// circle the painter asked for); and after every cell element,
// EscribirPosicionesHeliocentricas.
std::map<std::string, TDibujanteElemento, std::less<>>& DibujantesElemento();

// Names of the two drawers this file draws itself.
inline constexpr const char* RutaFormula = "DibujarFormula";
inline constexpr const char* RutaRueda = "DibujarFiguraCarta";

// The drawers of an element, in the order they draw: the first test that
// holds (names are compared exactly, case included) gives one drawer, except
// that harmonic sums (composition letter "s") are followed by the next
// drawer that applies unless the composition letters also hold "X".
std::vector<std::string> ElegirDibujantes(std::string_view tipo, std::string_view nombre,
                                          std::string_view composicion);

// The voice sample of the wave analysis for a harmonic: "vocal_" and the
// letter trunc(h) of "aeiout", replaced by the highest threshold sample from
// harmonic 7 on ("mynameis" ... "noise2"); at most 12 characters, then ".WAV".
std::string MuestraDeVoz(double armonico);

// Mouse read-out mode of the last drawing ("c" after a chart wheel).
extern std::string ModoLecturaRaton;

// Draws one element (the element call): kind, element name, wheel design,
// aspect model text, device, box, glyph and text size factors, page charts
// (chart 1 first; the names printed by the wheel are NombresCartas of the
// page). The tables are built for the charts the wheel design needs under
// the shared chart options, the page's direction method and the age; the
// active point set is put back afterwards. Whatever a drawer throws passes
// through, after the tables and the point set are released.
void DibujarElemento(const std::string& tipo, const std::string& nombre, const std::string& diseno,
                     const std::string& aspectos, TDispositivo& dispositivo, int izquierda, int arriba, int ancho,
                     int alto, double factorGlifos, double factorTexto, std::span<TCarta* const> cartas);

// The tables of one chart for the active point set under the shared chart
// options; `siguiente` is a scratch chart moved to the next day for the
// daily motions.
void LlenarTablaElemento(TCarta& carta, TCarta& siguiente, TTablaElemento& tabla);

// The charts of a chart wheel from the element's tables: names of the page,
// cusps, and each chart's own points. Returns the count the painter may read
// from every chart: that of the chart with the fewest points.
int CartasDeFigura(const TElementoDibujo& elemento, std::array<TCartaFigura, MaxCartasFigura + 1>& cartas);

// ---- Formula graph ---------------------------------------------------------------------

inline constexpr int MaxOndasFormula = 96;

// Waves of the formula graph, entries 1..Cuenta (entry 0 unused).
struct TOndasFormula {
    std::array<double, MaxOndasFormula + 1> Armonicos{};
    std::array<double, MaxOndasFormula + 1> Amplitudes{};
    std::array<double, MaxOndasFormula + 1> Fases{};  // degrees
    int Cuenta = 0;
    double MayorAmplitud = 0.01;
};

// The figure drawers of the formula graph, installed by their subsystems.
struct TDibujantesFormula {
    // A list of waveform terms into the waves (at most 96).
    std::function<void(const std::string& texto, TOndasFormula& ondas)> LeerOndas;
    // The star of a harmonic: option letters, count, cx, canvas, pen width,
    // size, cy, rotation, phase, amplitude, label number, harmonic.
    std::function<void(const std::string&, int, int, Lienzo&, double, double, int, double, double, double, double,
                       double)>
        DibujarEscalaArmonica;
    // One harmonic as a figure: first flag, cx, cy, canvas, harmonic, phase,
    // rotation, value, hue, amplitude, kind, floor, full and base radii.
    std::function<void(bool, int, int, Lienzo&, double, double, double, double, double, double, const std::string&,
                       int, int, int)>
        DibujarProyeccion;
    // Bar spectrum: waves, canvas, box, highest harmonic shown, scale.
    std::function<void(const TOndasFormula&, Lienzo&, int, int, int, int, int, double)> DibujarEspectroArmonico;
    // Wave graph: waves, canvas, box, option text, scale.
    std::function<void(const TOndasFormula&, Lienzo&, int, int, int, int, const std::string&, double)>
        DibujarOndaArmonica;
};
TDibujantesFormula& DibujantesFormula();

// The "F=" elements: "F=" + mode character + selector, optionally ":" and a
// scale. Mode "x" reads the spectrum text as waveform terms, any other mode
// as a range of harmonics of chart 1. Selectors "d1", "d3", "d4" draw one
// figure per wave; "e..." the spectrum, "w..." the wave graph, "dom" the
// wave graph component by component.
void DibujarFormula(TElementoDibujo& elemento);

// The harmonic vector sums of chart 1 over the range "a-b" before the first
// "," of the spectrum text (a text without "-" is 1 to its number): chart
// 1's longitudes are multiplied by the current harmonic into the shared
// harmonic buffer, then each harmonic k gives an amplitude and a phase. At
// most 96 harmonics are taken; b < a gives none. The largest amplitude is at
// least 0.01.
void SumasArmonicasRango(const std::string& espectro, TOndasFormula& ondas, const TTablaElemento& tablaCarta1);

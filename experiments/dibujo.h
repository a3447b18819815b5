// Line drawings of the page keyword "dibujo": a small command file (".dib"
// by custom) drawn into the element's cell, or one of the built-in figures
// "rejilla", "desarrollo" and "reticulo" (figurasdibujo.h).
//
// The file describes the drawing in a user box of 70 x 70 units, y growing
// upwards, mapped onto the largest square centred in the cell. One command a
// line; text from "'" on is a comment; a line "fin" (any case) ends it:
//   l=x,y;x,y;...      polyline (every point ended by ";")
//   cir=cx,cy,x2,y2[,a0,a1[,k]];   circle or elliptic arc ("C" too)
//   sec=cx,cy,x2,y2,a0,a1[,k];     filled ring sector ("q" too)
//   t=start;step;...   turtle path drawn; s=... the same path only moved
//   m=n / v=n          point register n (1..12) := current point / back
//   p=w                pen in tenths of a millimetre; c=colour; Y=x red guide
//   T=text             text at the current point; F Times and centred texts
//   a                  keep the user box's proportions; i the whole cell again
// A point is "x,y"; a leading "i" makes it relative to the current point,
// "xn" / "yn" take a coordinate of register n.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lienzo.h"

struct TDispositivo;

inline constexpr const char* DibujoPorDefecto = "m94_01.dib";
// Steps a turtle path may take in all (repeats included) before it is cut:
// nested repeats of a short file could otherwise ask for billions.
inline constexpr long long MaxPasosRuta = 1000000;

// The drawing state of one call.
struct TEstadoDibujo {
    TDispositivo* Dispositivo = nullptr;
    int X0 = 0, Y0 = 0, AnchoCelda = 0, AltoCelda = 0;  // the cell, pixels
    int Izquierda = 0, Arriba = 0, Ancho = 0, Alto = 0;  // the drawing rectangle, pixels
    double XMin = 0, YMin = 0, AnchoUsuario = 70, AltoUsuario = 70;
    double X = 0, Y = 0;  // current point, user units
    double Rumbo = 0;     // heading, degrees
    std::array<double, 13> RegX{}, RegY{};  // registers 1..12
    double Pluma = 3;     // pen value, tenths of a millimetre
    bool Times = false;   // "F": Times New Roman, texts centred on their point
    long long Pasos = 0;  // turtle steps taken by the current path
    std::vector<std::string> Notas;  // what was cut short
};

// Sets up the state for a cell: pen 0.3 mm solid black, user box 0..70, the
// drawing rectangle the centred square of the cell. Makes `d` current.
TEstadoDibujo PrepararDibujo(TDispositivo& d, int x0, int y0, int ancho, int alto);

// User point to pixels, and user lengths to pixel lengths.
TPunto PixelDeUsuario(const TEstadoDibujo& e, double x, double y);
int LargoHorizontal(const TEstadoDibujo& e, double u);
int LargoVertical(const TEstadoDibujo& e, double u);

// "a": the drawing rectangle keeps the user box's proportions, centred.
void AplicarProporcion(TEstadoDibujo& e);

// Reads a point ("x,y", "i" in front for a relative one, "xn"/"yn" for a
// register's coordinate), makes it the current point and gives its pixel.
// False, with nothing changed, when the text is no point.
bool LeerPuntoDib(TEstadoDibujo& e, std::string_view texto, TPunto& pixel);

// Runs one line of a drawing file. False when the line ends the file ("fin").
bool EjecutarLineaDibujo(TEstadoDibujo& e, std::string_view linea);

// Runs a whole drawing text (the file's bytes) in a prepared state.
void EjecutarTextoDibujo(TEstadoDibujo& e, std::string_view texto);

// The page keyword: `nombre` is a built-in figure or a file of the working
// folder (a bare name; a missing file draws nothing). The cell in pixels.
void InterpretarDibujo(TDispositivo& d, const std::string& nombre, int x0, int y0, int ancho, int alto);

// The spiral scale of the pattern bench: cylindrical bands ("bars") carrying
// a degree scale, the zodiac glyphs and planet glyphs, seen from an eye point
// through the image plane z = 0, or laid flat as rings in that plane. The
// geometry of the bars goes to "rosca.zil" in the working folder.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundations/vectores.h"
#include "platform/lienzo.h"
#include "platform/mapabits.h"

inline constexpr int MaxBarras = 11;
inline constexpr int MaxBandas = 4;

struct TBandaPlaneta {
    double Centro = 0, Ancho = 0, Inicio = 0;
    int Glifo = 0;  // 1..9; negative samples the glyph reversed
};

struct TImpactoBarra {
    double Giro = -1, Axial = -1, Profundidad = 1e32, t = 0;
    bool Trasera = false, EnGlifo = false, BordeGlifo = false, Valido = false;
};

struct TBarra {
    TVector3 B, A, U, V;
    double Radio = 0, Fase = 0;
    double TMin = 0, TMax = 1, AMin = 0, AMax = 0;
    double L = 1;
    bool MarcaInterior = false, GlifosEspejo = false;
    // Planet zone: disc row, axial bounds, degrees per axial unit, disc radius.
    double FilaDisco = -1, ZonaBaja = 0, ZonaAlta = 0, EscalaAngular = 1e6, RadioDisco = 0, RadioDisco2 = -1;
    int NumBandas = 0;
    std::array<TBandaPlaneta, MaxBandas> Bandas{};
    std::array<TImpactoBarra, 2> Impactos{};  // front, back
};

// One glyph: black where inked, and its ink box.
struct TGlifoMono {
    int Ancho = 0, Alto = 0;
    std::vector<std::uint8_t> Tinta;
    int Izquierda = 0, Derecha = -1, Arriba = 0, Abajo = -1;
    bool EnTinta(int col, int fila) const {
        return col >= 0 && fila >= 0 && col < Ancho && fila < Alto && Tinta[std::size_t(fila) * Ancho + col];
    }
};

struct TEscenaEspiral {
    char Tipo = '0';
    TVector3 Ojo;
    double S = 1;
    bool Plano = false, Sombreado = false, MedioSombreado = false;
    int NumBarras = 0;
    std::array<TBarra, MaxBarras + 1> Barras{};  // from 1
    TVector3 P, D;                               // the current ray
    std::array<TGlifoMono, 22> Glifos{};         // from 1: 1..12 signs, 13..21 planets
    bool GlifosHechos = false, GlifosUsables = false;
    std::string Rosca;                           // text of "rosca.zil" while it is built
};
extern TEscenaEspiral EscenaEspiral;

// Makes the monochrome bitmaps of the glyphs (a white bitmap of the size
// asked); the program and tests install it. Without it the glyphs are left out.
extern std::function<std::unique_ptr<LienzoImagen>(int ancho, int alto)> FabricaMapaGlifo;

// Builds the scene of the type chosen with ElegirOpcion ("Tipo de Espiral";
// no choice gives "a") and writes "rosca.zil" (std::runtime_error when it
// cannot be written).
void GenerarEspiral();
// The scene of one type letter, "rosca.zil" text kept in EscenaEspiral.Rosca.
void ConstruirEscena(char tipo);

void AnadirBarra(int n, const std::array<double, 15>& v);
void BaseDeBarra(TBarra& b);
void AnadirBanda(int n, int glifo, double centro, double ancho, double fila, double baja, double alta,
                 double extension);
void EscribirBarra(const std::string& titulo, const TBarra& b);

// The width (kx) and height (ky) of the image plane the picture of a type
// spans; a picture of the same proportion keeps its rings round.
void VentanaEspiral(char tipo, double& kx, double& ky);
void RayoDePixel(double x, double y);
void IntersectarBarra(TBarra& b);
void ValidarImpacto(const TBarra& b, TImpactoBarra& i, bool contarBordes);
void GlifoEnBanda(const TBarra& b, double a, double g, bool& enGlifo, bool& borde);
TColor ColorDeImpacto(bool contarBordes, bool& cercaMarca);
TColor ColorDeEscala(TColor c, const TBarra& b, double razon, double t, double giro, bool& cercaMarca);
TColor ColorEspiral(bool suavizar, double x, double y, int& rojo, int& verde, int& azul);

void PrepararGlifos();
void LiberarGlifos();
// Ink at axial fraction t and angle a (0..30) of sign glyph |k|; `enCaja`
// when inside its ink box.
bool GlifoSigno(int k, double t, double a, bool& enCaja);
// Ink at fractions u (rows) and v (columns) of the ink box of planet glyph |k|.
bool GlifoPlaneta(int k, double u, double v, bool& enCaja, bool& enDisco);

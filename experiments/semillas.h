// The seed-based generators of the pattern bench: Voronoi cells, harmonic
// cells, the lobed ring and the light test. They work on RegistroPatron and
// EstadoPatron (patrones.h); y grows downwards.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/lienzo.h"

// ---- Coordinates -------------------------------------------------------------------------

// 'c' as is; 'i' rectangle to disc (seeds); 'p' polar (pixels).
void TransformarPunto(char estilo, double x, double y, double& X, double& Y);
// Every seed mapped by style 'i', rounded.
void TransformarSemillas();

// ---- Seed sets -----------------------------------------------------------------------------

// 18 seeds from the shared generator, each labelled "p" on `lienzo` (when given).
void SemillasAleatorias(Lienzo* lienzo);
// The seeds of harmonics 1..12 down twelve columns, labelled with their number.
void SemillasArmonicas(Lienzo* lienzo);
void SemillasClavicula();
void SemillasLuz();

// ---- Nearest seed --------------------------------------------------------------------------

struct TDistanciaSemilla {
    double dX = 0, dY = 0, d = 0;
};
TDistanciaSemilla DistanciaASemilla(int i, double X, double Y);
// The nearest seed of pixel (x, y): its index from 1, 0 without seeds, -1 on
// a border between two cells; (X, Y) the transformed point.
int SemillaMasCercana(int x, int y, double& X, double& Y);
bool EsFrontera(int x, int y, int n, double dn, int m);

// Hue of a harmonic number (0 for numbers without one).
double TonoDeArmonico(int numero);
// The Voronoi ('v') and harmonic ('a') colour of pixel (x, y); black on a border.
TColor ColorCeldas(int x, int y);

// ---- Ring pattern --------------------------------------------------------------------------

struct TCapaAnillo {
    int Anillo = 0;
    std::uint8_t Delgada = 0;
    double s = 0, g = 0, h = 0;
};
void CoordenadasPolares(double x, double y, double& r, double& phi);
void PerfilAnillo(int marca, int n, double w, double phi, double r, double& h, double& s, bool& delgada);
// Fewer than 24 layers: `capa` goes before the first of strictly larger h.
void InsertarCapa(std::vector<TCapaAnillo>& capas, const TCapaAnillo& capa);
// The layers of the rings the point lies in; `borde` when it lies within a
// pixel outside one, `dentro` when inside one.
void CapasDeAnillos(double r, double phi, std::vector<TCapaAnillo>& capas, bool& borde, bool& dentro);
TColor ColorDeCapaAnillo(const TCapaAnillo& capa);
TColor ColorClavicula(double x, double y, bool suavizar);

// Weighted mean of colours; no colours give the grey 192.
TColor MezclarColores(const std::vector<TColor>& colores, const std::vector<double>& pesos);

// ---- Light test ------------------------------------------------------------------------------

void DistanciasLuz(double x, double y, double& e1, double& e2);
int LuzInversa(bool escala, int base, int fuerza, int tope, double e);
TColor ColorLuz(int x, int y, int& rojo, int& verde, int& azul);

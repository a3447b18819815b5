// Colour hologram layers: each option line "CMYh red green blue file" adds
// the interference pattern of a hologram description file (or a synthetic
// "natal" pattern) to a white picture by removing ink; the picture is drawn
// flat or as an oblique sheet. With "miconos" the element renders the scene
// file through the ray tracer instead.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "scenes3d/raytracer/rayos.h"

inline constexpr int LadoHolograma = 400;
inline constexpr int MaxFuentesHolograma = 100;
// A layer read from a file supersamples each pixel "ondaarm=" x "ondaarm="
// times, "ondaarm=" rounded, 1 at the least; one that rounds past
// MaxSubmuestrasHolograma is refused (ErrorLimite naming option, value and
// maximum) before any layer is made: the largest
// layer of 400 x 400 pixels and four sources takes about 7 s there (64, the
// old bound, took 24 s and more).
inline constexpr int MaxSubmuestrasHolograma = 32;

// 400 x 400 pixels of red, green, blue; pixel (c, r) for c, r in 1..400.
struct TImagenHolograma {
    std::vector<std::array<std::uint8_t, 3>> Pixeles;
    std::array<std::uint8_t, 3>& En(int c, int r) {
        return Pixeles[std::size_t(r - 1) * LadoHolograma + std::size_t(c - 1)];
    }
    const std::array<std::uint8_t, 3>& En(int c, int r) const {
        return Pixeles[std::size_t(r - 1) * LadoHolograma + std::size_t(c - 1)];
    }
};

struct TCapaHolograma {
    double TintaR = 255, TintaG = 0, TintaB = 0;
    int Ancho = 0, Alto = 0;
    double Xc = 0, Yc = 0;
    double PasoX = 1, PasoY = 1;
    double K[3] = {0, 0, 1};
    double M[3] = {0, 0, 1};
    double A0 = 0, A0Cuadrado = 0;
    int NumFuentes = 0;
    std::vector<std::array<double, 3>> Fuentes;
};

void ReservarImagenHolograma(TImagenHolograma& img);
void LiberarImagenHolograma(TImagenHolograma& img);
// Whether the option line makes a layer: inks and the file name out.
bool LeerLineaHolograma(const std::string& linea, double& r, double& g, double& b, std::string& archivo);
// Parses a hologram description text; s1 is the harmonic that divides the
// sizes and centres. W and H end in 1..400. Throws std::runtime_error
// (Spanish) when a value is missing.
void LeerHologramaDeTexto(std::string_view texto, const std::string& nombre, double s1, TCapaHolograma& capa);
void LeerArchivoHolograma(const std::string& archivo, double s1, TCapaHolograma& capa);
double IntensidadHolograma(const TCapaHolograma& capa, double x, double y);
// The layer into the picture: from the file, or the synthetic pattern.
void CalcularCapaHolograma(TImagenHolograma& img, TCapaHolograma& capa, const std::string& archivo);
void CapaNatal(const std::string& nombre, TCapaHolograma& capa, TImagenHolograma& img);
// Subtracts ink x intensity from pixel (c, r), keeping every channel in 0..255.
void RestarTinta(TImagenHolograma& img, const TCapaHolograma& capa, int c, int r, double intensidad);

// The layer seen from above in the square of side min(ancho, alto), the
// sources marked by crosses.
void DibujarHologramaPlano(const TImagenHolograma& img, const TCapaHolograma& capa, int izquierda, int arriba,
                           int ancho, int alto, TDispositivo& dev);
// Point (a, b) of the sheet in the oblique view from the corner (x0, y0), s pixels a cell.
TPunto ProyectarOblicuo(double a, double b, int x0, int y0, double s);
// The sheet in oblique view: 1/69 inch a cell, smaller when the sheet would
// not fit the box; centred across, from the box's top.
void DibujarHologramaOblicuo(const TImagenHolograma& img, const TCapaHolograma& capa, int izquierda, int arriba,
                             int ancho, int alto, TDispositivo& dev);
void DibujarHologramaColor(const TEntradaTrazado& e);

// Colour arithmetic of the whole program: hue, saturation and brightness to
// RGB and back (with the optional warp that moves hues away from yellow),
// comparisons and mixtures, colours read from texts ("<h,s,v>", "(r,g,b)" or
// one of 26 Spanish names), and the fixed colours of bodies and point codes,
// of aspects by harmonic number and of star spectral classes.
//
// Colour values are 0x00BBGGRR (red in the low byte), as TColor of the canvas.
// Hues are degrees; saturation and brightness run from 0 to 1. How a colour
// is then shown on the current target (black and white, the colour used for
// black) is dispositivo.h's business.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/lienzo.h"  // TColor, RGB, RojoDe, VerdeDe, AzulDe

// ---- Shared values -----------------------------------------------------------------

// Hue warp of HsbARgb; the main window sets it at start when the marker file
// "noyell.nyl" is in the working folder.
extern bool SinAmarillo;
// Inputs of the last ColorHsb call (hue reduced to 0..360, the others as
// passed); drawers read them right after the call to derive related shades.
extern double UltimoTono;
extern double UltimaSaturacion;
extern double UltimoBrillo;
// Palette file that the chart drawing loads into its logical palette.
extern std::string ArchivoPaleta;  // "paleta.txt"
// Results of the last ColorDeClaseEspectral call.
extern double TonoEstrella;
extern double SaturacionEstrella;
extern double BrilloEstrella;
extern std::uint8_t MarcaEstrella;  // 0 none, 1 red marker, 2 cyan marker

// Hues of the spectral classes W, O, B, A, F, G, K, M, C and one step past C.
extern const std::array<double, 10> ClaseEspectralTonos;

// Marker file that switches SinAmarillo on.
inline constexpr const char* ArchivoSinAmarillo = "noyell.nyl";

// ---- Hue, saturation, brightness ------------------------------------------------------

// RGB components 0..255 of a hue (degrees, any size), saturation and
// brightness (clamped to 0..1). Saturation 0 gives grey.
void HsbARgb(double tono, double saturacion, double brillo, int& rojo, int& verde, int& azul);
// Colour value of HsbARgb after the hue is reduced to 0 <= h < 360;
// remembers the reduced hue, the saturation and brightness in UltimoTono...
TColor ColorHsb(double tono, double saturacion, double brillo);
// As ColorHsb, remembering nothing.
TColor ColorHsbSinGuardar(double tono, double saturacion, double brillo);
// HsbARgb of the unreduced hue written as bytes red, green, blue, 0.
void HsbACuaternaRgb(std::array<std::uint8_t, 4>& cuaterna, double tono, double saturacion, double brillo);
// Hue (degrees 0..360; -360 for greys, white and black), saturation as the
// spread (max - min) / 255 and brightness max / 255. Components above 255
// count as 255.
void RgbAHsb(int rojo, int verde, int azul, double& tono, double& saturacion, double& brillo);
void ColorAHsb(TColor c, double& tono, double& saturacion, double& brillo);

// ---- Components, comparisons and mixtures -----------------------------------------------

// The three components; returns blue.
int SepararRgb(TColor c, int& rojo, int& verde, int& azul);
// |r1 - r2| + |g1 - g2| + |b1 - b2|.
int DistanciaDeColor(TColor a, TColor b);
// True when the hues of two colours are far enough apart to be told apart
// (the threshold lies between 0 and 90 degrees, largest near hue 150).
bool DiferenciaDeTono(TColor a, TColor b);
// Components within 15 of k become k div 2; the result is the complement.
TColor ColorDeContraste(int k, TColor c);
// Mixed toward white by `cantidad` (0 keeps the colour, 255 gives white).
TColor AclararColor(TColor c, double cantidad);
// Scaled toward black (255 keeps the colour, 0 gives black).
TColor OscurecerColor(TColor c, double cantidad);
TColor ColorInverso(std::uint8_t rojo, std::uint8_t verde, std::uint8_t azul);
// 0.299 r + 0.587 g + 0.114 b, each over 255.
double LuminanciaRgb(int rojo, int verde, int azul);
double LuminanciaDeColor(TColor c);
// The light a screen gives off for a colour, 0 (black) to 1 (white): the
// components taken back from their sRGB coding and weighted 0.2126 red,
// 0.7152 green, 0.0722 blue (the bits above the low 24 are ignored).
double LuminanciaRelativa(TColor c);
// How far apart two colours stand to the eye: (lighter + 0.05) / (darker +
// 0.05), from 1 (the same) to 21 (black on white).
double RazonDeContraste(TColor a, TColor b);
// A text colour that reads on `fondo`: the colour itself when it stands at
// least `razon` to 1 against it, otherwise the same hue and saturation taken
// as far toward black (on a light background) or toward white (on a dark
// one) as that needs. Pale yellows, greens and cyans on white become their
// darker shades; the bits above the low 24 (a palette marker) are kept.
TColor ColorLegibleSobre(TColor c, TColor fondo = 0xFFFFFF, double razon = 3.0);
// amplitud * cos(angulo - fase) + base, clamped to 0..1 (angles in degrees).
double IntensidadCoseno(double angulo, double fase, double base, double amplitud);
// Each component rounded and clamped to 0..255.
TColor ColorDeReales(double rojo, double verde, double azul);
// "%3d,%3d,%3d" of red, green and blue ("  0,  0, 64").
std::string ColorATexto(TColor c);
// A hue snapped to the nearest of a few fixed hues; the table depends on the mode.
double CuantizarAngulo(int modo, double tono);

// ---- Colours read from texts ------------------------------------------------------------

// Three reals separated by `separador` (defaults 0, 1, 1); true when all
// three exist and are numbers.
bool LeerTernaReales(const std::string& texto, const std::string& separador, double& a, double& b, double& c);
// "<h,s,v>": false without "<"; missing fields keep 0, 1, 1 and the verdict
// of the field before them ("<120>" is valid).
bool LeerHsbDeTexto(const std::string& texto, double& tono, double& saturacion, double& brillo);
// "(r,g,b)" with the parentheses optional; missing fields are 64 ("128" is valid).
bool LeerRgbDeTexto(const std::string& texto, int& rojo, int& verde, int& azul);
// "0" to "000000000" give 0; then "<h,s,v>", "(r,g,b)" (components modulo
// 256) or one of the 26 colour names (accents and case folded); otherwise
// the default.
TColor LeerColor(const std::string& texto, TColor defecto);

// The 26 colour names, as LeerColor compares them, with their colours.
struct TNombreColor {
    const char* Nombre;
    TColor Color;
};
extern const std::array<TNombreColor, 26> NombresColores;

// ---- Fixed colours ----------------------------------------------------------------------

// Colour of a point code. `conjunto` "b" is the usual set, "t" the other one.
// 0 for every code while GlifosEnNegro is set; a star code ("*" and two
// index bytes, low first) takes its table record's colour; unknown codes give 0.
TColor ColorDeSimbolo(const std::string& conjunto, const std::string& codigo);
// Aspect colour of a harmonic number; 0 for numbers without one.
TColor ColorDeAspecto(int armonico);
// Hue of a spectral class ("G2" gives 56); the default when the first letter
// is not one of "WOBAFGKMC".
double LongitudDeClaseEspectral(const std::string& clase, double defecto);
// Colour of a spectral class, with a marker colour: red for hues 30..60,
// cyan for hues above 60 up to 90, else the colour itself (MarcaEstrella
// 1, 2 or 0). Fills TonoEstrella, SaturacionEstrella and BrilloEstrella.
TColor ColorDeClaseEspectral(const std::string& clase, TColor& marca, double defecto);

// Called once when the main window builds its screen bitmap; does nothing.
void ProbarColor(const std::string& texto);

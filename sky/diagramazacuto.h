// The star visibility diagram of the "visibles" element with "zacuto": right
// ascension against declination for the chart's place, with the meridian of a
// reference midheaven degree and the curves of the declinations that rise
// with the reference ascendant and set with the reference descendant, and the
// element's points (stars and bodies) at several epochs around the chart.
#pragma once

#include <span>
#include <string>

#include "platform/lienzo.h"

struct TDispositivo;
class TCarta;

// The six values of a reference file.
struct TReferenciaZacuto {
    std::string Titulo = "Kitalpa (la cabeza del caballo)";
    double Declinacion = 4;
    double Latitud = 39;  // read and not used: the chart's latitude stands
    double MedioCielo = 311, Ascendente = 287, Descendente = 327;
};

// Reads the six lines of a reference file's text (title cut to 120
// characters, then five numbers). Throws std::runtime_error with a Spanish
// message when any of the five numeric lines is missing or not a number.
TReferenciaZacuto LeerReferenciaZacuto(const std::string& contenido);

// One point of the element: code, ecliptic longitude and latitude (degrees).
struct TPuntoVisible {
    std::string Codigo;
    double Longitud = 0;
    double Latitud = 0;
};

// Colours and magnitude of a point: a star of the star table gets the hue of
// its spectral class and its magnitude, anything else a grey outline, a
// white fill and magnitude 6.
void ColoresDeEstrella(const std::string& codigo, TColor& contorno, TColor& relleno, double& magnitud);
// The star's constellation and designation joined by a blank (or the code),
// padded or cut to `ancho`.
std::string DesignacionEstrella(const std::string& codigo, int ancho);
// The star's name (its designation when it has none), the Spanish name of a
// one-letter body, or the code; cut to `ancho` and trimmed.
std::string NombreEtiquetaEstrella(const std::string& codigo, int ancho);

// Right ascension of declination `delta` rising together with the point
// (alfaA, deltaA) at latitude phi, and setting together with (alfaD, deltaD).
double AscensionCoOrto(double alfaA, double deltaA, double delta, double phi);
double AscensionCoOcaso(double alfaD, double deltaD, double delta, double phi);

// The window of the diagram: right-ascension and declination limits in steps
// (A..B, C..D) and the step in degrees.
struct TVentanaZacuto {
    double Paso = 5;
    long long A = 0, B = 1, C = 0, D = 1;
};
// From the midheaven's right ascension and the reference declination, under
// CicloProfecciones, EdadDirecciones and the wave harmonic (taken as 1 when
// not positive).
TVentanaZacuto VentanaZacuto(double alfaMedioCielo, double declinacion, double armonicoOnda);

// Draws the diagram into the box. The reference file is `prefijo` + the bare
// name of `archivo` in the working folder (the defaults when missing). The
// shared obliquity is the chart's while drawing and is put back after.
void DibujarTablaZacuto(const std::string& prefijo, const std::string& archivo, TDispositivo& dispositivo,
                        TCarta& carta, int izquierda, int arriba, int ancho, int alto, const std::string& lugar,
                        std::span<const TPuntoVisible> puntos);

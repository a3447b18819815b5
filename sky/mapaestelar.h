// The star map in the zodiac ring of a chart wheel (composition letter "*"):
// a polar stereographic projection centred on the wheel that lays the stars
// of the star model, a band along the ecliptic, a grid of circles and
// optionally the planets over the wheel. The south pole of the projected
// system lies at the centre (the north pole with "FlipNorth"); the circle of
// latitude "SBN" falls in the middle of the zodiac ring; the reference
// longitude lies left of the centre and longitudes grow counter-clockwise.
//
// Settings read: the page parameters CON (SeleccionEstrellas), SDI
// (TamanoZodiaco), SBN (SemidiametroZodiaco), PFR (EscalaPlanetas); the
// option text ("zoom=", "FlipNorth", "ascendente="); the chart options'
// coordinate mode; CicloProfecciones, DominiosArmonicos and Fondos.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/lienzo.h"
#include "sky/catalogoestelar.h"

struct TDispositivo;
class TEfemerides;

// ---- The constellation-mansion table --------------------------------------------------------

// One entry: a constellation code, a lunar mansion and the numbers (0..103)
// of its stars within the constellation.
struct TEntradaMansionConstelacion {
    std::string Codigo;  // three letters, "TAU"
    std::int32_t Mansion = 0;
    std::array<bool, 104> Estrellas{};
};
struct TTablaMansionesConstelacion {
    std::vector<TEntradaMansionConstelacion> Entradas;  // at most 36
    // The codes that occur, in order of first occurrence: " TAU ORI ... ARI ".
    std::string Codigos;
};
// The 28 mansions by constellation and star number, built on first use.
const TTablaMansionesConstelacion& TablaMansionesConstelacion();

// The mansion (1..28) of a star by its constellation (any case) and number
// within it; 0 when the table has none.
int MansionDeEstrella(const TEstrellaYale& e);

// The number that starts at `posicion` (from 1) of the text, made of the
// characters "1234567890.+-e"; the default when there is none.
double NumeroTrasClave(const std::string& texto, int posicion, double defecto);

// ---- The projection ----------------------------------------------------------------------------

// What the projection of one map needs.
struct TProyeccionEstelar {
    double CentroX = 0, CentroY = 0;
    double RadioInterior = 999999, RadioExterior = -999999;  // the zodiac ring
    double Zoom = 1.0;
    bool NorteArriba = false;       // "FlipNorth": the north pole at the centre
    double Precesion = 0.0;         // P = 23.8767 - sidereal offset, degrees
    double Rotacion = 0.0;          // -reference longitude, radians
    double Escala = 0.0;            // R
    bool Ecliptica = true;          // project ecliptic coordinates (else equatorial)
};

// The settings of a map: zoom, "FlipNorth", the reference longitude (or
// CicloProfecciones with "ascendente=CycleLen"), P and R. An "SBN" of +-90
// (no finite scale) is taken as the default -5.
TProyeccionEstelar PrepararProyeccionEstelar(double longitudReferencia, double centroX, double centroY,
                                             double radioInterior, double radioExterior, double ayanamsa);

// One projected point: ecliptic longitude (less P) and latitude, radius and
// pixel. Not visible outside the zodiac ring, and never at the projection's
// far pole (an infinite radius: X and Y are then meaningless).
struct TPuntoEstelar {
    double Longitud = 0, Latitud = 0, Radio = 0;
    int X = 0, Y = 0;
    bool Visible = false;
    bool Finito = false;  // the radius is a number
};
// Right ascension and declination (degrees) through the shared obliquity.
TPuntoEstelar ProyectarEstelar(const TProyeccionEstelar& p, double ascension, double declinacion);

// ---- The map --------------------------------------------------------------------------------------

// Where the map's key stands in the page's lower right corner at its largest
// (every optional line), measured on the device's canvas with the page's
// letters: the planet ring keeps its glyphs and labels clear of it.
TRect CajaMayorClaveMapaEstelar(const TDispositivo& dispositivo);

// Draws the map over the wheel on the device's canvas. Pixel values arrive
// as doubles; the magnitude limit, index limit and letter factor are for
// star labels this map does not write. The shared obliquity is put back on
// every way out. A missing "yalestar.nov" or "StarsNew.mod" skips its step.
// A design without a zodiac ring (inner radius above the outer) draws nothing.
// `rotulos`: boxes of what the wheel wrote in the ring (its sign glyphs), which
// the planets' glyphs keep clear of as they keep clear of the map's stars.
void DibujarMapaEstelar(TDispositivo& dispositivo, TEfemerides& carta, double longitudReferencia, double centroX,
                        double centroY, double radioInterior, double radioExterior, double dia, double ayanamsa,
                        double limiteLatitud, double limiteMagnitud, double limiteIndice, double factorLetras,
                        const std::vector<TRect>& rotulos = {});

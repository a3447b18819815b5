// The four-dimensional cube of the page elements whose name begins with
// "hipercu": its 16 vertices projected centrally from a viewpoint in four
// dimensions onto a space of three, then centrally again from a viewpoint
// that follows the element's chart onto the page; the 32 edges coloured by
// the axis they run along.
#pragma once

#include <array>
#include <string>

#include "platform/lienzo.h"

struct TDispositivo;

using TVector3f = std::array<float, 3>;
using TVector4d = std::array<double, 4>;

struct TVistaHipercubo {
    // Three dimensions: viewpoint, direction, screen axes.
    TVector3f V{}, D{}, U{}, Vv{};
    // Four dimensions: viewpoint, direction, the axes of the image space.
    TVector4d E{}, D4{}, A4{}, B4{}, C4{};
};

// The box the figure is drawn in, pixels; a unit of the image space is a
// quarter of its side times `Escala`.
struct TCajaHipercubo {
    int Izquierda = 0, Arriba = 0, Ancho = 0, Alto = 0;
    double Escala = 1;
};

// Fields 1 to 4 of the text ("," between them) replace the components of
// `punto` they give as numbers of at most `MayorComponenteVista` in size;
// the others are left alone.
inline constexpr double MayorComponenteVista = 1e12;
void LeerVista4D(const std::string& texto, TVector4d& punto);

// Both views: the three-dimensional one at distance `onda` (W) in the
// direction of the chart's longitude and latitude (degrees), the
// four-dimensional one at 1.01 times (9, 9, 9, 9) with the components typed
// in `nombre`. A viewpoint at the origin keeps the default one; where an axis
// of the image space degenerates the next unit axis is taken instead.
TVistaHipercubo PrepararVistaHipercubo(const std::string& nombre, double longitud, double latitud, double onda);

// A vertex name of four "0"/"1" characters to its coordinates (-1 / +1).
TVector4d VerticeDeTexto(const std::string& nombre);
// A point of the cube to the three-dimensional image space.
TVector3f Proyectar4D(const TVistaHipercubo& v, const TVector4d& x);
// A point of the image space to a pixel of the box; false when the point has
// no finite image (it lies in the viewer's plane).
bool ProyectarEnCaja(const TVistaHipercubo& v, const TCajaHipercubo& caja, const TVector3f& q, TPunto& pixel);

// The edge between two vertices along axis p (0..3), 0.3 mm wide in hue 90 p.
void DibujarAristaHipercubo(Lienzo& lienzo, const TVistaHipercubo& v, const TCajaHipercubo& caja,
                            const std::string& vertice1, const std::string& vertice2, int eje);

// The figure: `nombre` the current natal record's name field. A view that
// would reach past the box's edges is drawn smaller, about the box's centre,
// until every edge stays inside.
void DibujarHipercubo(const std::string& nombre, int izquierda, int arriba, TDispositivo& d, int alto, int ancho,
                      double longitud, double latitud, double onda);

// Solar eclipses: the search of the next 40 from a chart's moment (new moon
// to new moon near the lunar nodes), the Moon's shadow axis against the
// Earth, and the world map of one eclipse with its shadow path.
//
// Geometry is geocentric, in km, in the equatorial frame of date; the Earth
// is a sphere of radius 6378.14 km. Positions come from the chart engine on
// EfemeridesAuxiliar, which runs on UT (no Delta T). Two listings go to the
// working folder: "eclipse.lpt" (the search log) and "eclipse.dts" (one
// numeric line per central shadow geometry).
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/lienzo.h"

struct TDispositivo;
struct TRegistroNatal;
class TCarta;
class EscritorTexto;

inline constexpr double RadioTierraEclipse = 6378.14;   // km
inline constexpr double LimiteEclipse = 9851.34;        // km: axis distance of a grazing penumbra
inline constexpr double DistanciaEjeInicial = 63781.4;  // ten Earth radii, which no recording accepts
inline constexpr int MaxEclipses = 40;
// Lunations the search may examine before it gives up (a position the
// engine cannot compute would otherwise keep it going for ever).
inline constexpr int MaxLunacionesBusqueda = 1000;

using TVec3 = std::array<double, 3>;

// One found eclipse.
struct TEclipse {
    double Momento = 0;            // day number of the refined moment (UT)
    double DistanciaSol = 0;       // km
    double DistanciaLunaSombra = 0;  // km, Moon to shadow point
    float DistanciaEje = 0;        // km, axis to the Earth's centre
    float LongitudSol = 0;
    float LongitudNodo = 0;
    float LongitudLilith = 0;
    float LongitudPriapo = 0;
    float LatitudSombra = 0;
    float LongitudSombra = 0;      // east positive
};

// A line against the Earth sphere.
struct TCorteTierra {
    bool Toca = false;     // the line meets the sphere
    double Distancia = 0;  // of the line from the Earth's centre, km
    TVec3 Pie{};           // the line's point nearest to the centre
    TVec3 Punto{};         // entry point on B's side, or the sphere's point nearest to the line
    double AscensionRecta = 0, Latitud = 0, Longitud = 0;  // of Punto, degrees; longitude east (-180, 180]
};

// Foot of the perpendicular from the Earth's centre on the line through
// C = 0.99 A + 0.01 B and B; returns its distance from the centre.
double DistanciaPuntoARecta(const TVec3& a, const TVec3& b, TVec3& pie);
// Right ascension [0, 360) and latitude of a vector, degrees.
void VectorALongitudLatitud(const TVec3& v, double& ascension, double& latitud);
TCorteTierra CortarRectaConTierra(const TVec3& a, const TVec3& b, double t);
// Apparent sizes in arc minutes, first the Moon, second the Sun: the full
// discs, which the map labels DLuna and DSol.
std::pair<double, double> RadiosAparentes(double distanciaLuna, double distanciaSol);
// Compact time text, "/", compact date text of a day number.
std::string MomentoATexto(double t);
// The step of the axis-distance vertex, days (the weighting the search uses).
double VerticeParabolico(double a, double b, double c);

// ---- Map frame -------------------------------------------------------------------------

struct TMapaEclipse {
    int AnchoCaracter = 1, AltoLinea = 1;
    TColor ColorPrimera = 0, ColorAdelante = 0, ColorAtras = 0, ColorCosta = 0;
    int MediaMarca = 1;      // half-size of the square markers, pixels
    int Ancho = 0, Alto = 0;  // map, pixels
    double Escala = 1;       // pixels per degree
    int X0 = 0, Y0 = 0;      // top-left of the map
    double Desplazamiento = 0;  // longitude shift, degrees
};

// Text lines under the map: the four of the texts, a blank one and the five of the key.
inline constexpr int LineasBajoMapaEclipse = 11;

// Sets the device's canvas up for the map (pen, brush, font) and measures
// the frame for a box of `ancho` x `alto` pixels whose top-left is (x, y):
// the map leaves two text lines over it and LineasBajoMapaEclipse under it.
TMapaEclipse PrepararMapaEclipse(TDispositivo& d, int x, int y, int ancho, int alto);
TPunto ProyectarEnMapa(const TMapaEclipse& m, double longitud, double latitud);

// ---- Border files ----------------------------------------------------------------------

// The polylines of a border file's text: a line left empty after trimming
// ends a polyline; otherwise "latitude longitude [ignored...]". Lines are
// read up to 128 characters; a line with fewer than two fields, or fields
// that are no numbers, has no point and is skipped.
std::vector<std::vector<std::pair<double, double>>> LeerPolilineasGGR(const std::string& texto);
// Whether two points of a polyline are joined on a map with this shift: not
// when they are more than 30 degrees apart in shifted longitude or latitude.
bool SegmentoDeCosta(double desplazamiento, double lat1, double lon1, double lat2, double lon2);

// ---- The element ----------------------------------------------------------------------

// Everything one eclipse element holds while it runs. Public so that the
// steps can be checked one by one.
class TBuscadorEclipses {
public:
    // Geometry of the last evaluation.
    TVec3 S{}, M{};                // Sun and Moon, km
    TCorteTierra Eje;              // axis against the Earth
    double DistanciaSolKm = 0, DistanciaLunaKm = 0;
    double LongitudSol = 0, LongitudLuna = 0, LongitudNodo = 0, LatitudLuna = 0;
    double Elongacion = 0, DistanciaNodo = 0;
    std::vector<TEclipse> Lista;
    int Lunaciones = 0;            // new moons examined
    bool Agotada = false;          // the search stopped at MaxLunacionesBusqueda

    // The listings (null: not written).
    EscritorTexto* Log = nullptr;
    EscritorTexto* Datos = nullptr;

    double AjustarLunaNueva(double t);
    // Returns the refined moment (t itself when the Sun is far from both nodes).
    double EvaluarLunaNueva(double t);
    void CalcularEjeDeSombra(double t);
    void RegistrarEclipse(double t);
    // The whole search from t until 40 eclipses or the lunation bound.
    void Buscar(double t);

    // The map of entry `numero` (zero-based, clamped) over the box.
    void DibujarPanelEclipse(int numero, TDispositivo& d, const TMapaEclipse& marco, TRegistroNatal& registroEclipse,
                             TCarta& carta);
    // The record of an eclipse: a copy of `base` whose texts and numbers
    // agree (moment in UT with zone "0:00", the shadow point's place).
    static TRegistroNatal RegistroDeEclipse(const TRegistroNatal& base, const TEclipse& e);
    void PintarTrayectoriaSombra(double t0, double paso, double mitad);
    bool MuestraDeSombra(bool completa, double t, TColor color);

    TMapaEclipse Marco;
    TDispositivo* Disp = nullptr;

private:
    double Posicion(char letra, double t, double& latitud, double& distancia);
    void DibujarMapaEclipse(const TEclipse& e, int k, double dSol, double dLuna);
    // The key of the path's colours and of the texts' short names, from y down.
    void ClaveMapaEclipse(int y);
    void DibujarReticulaMapa();
    void DibujarCostas();
    void DibujarArchivoGGR(const std::string& nombre, TColor color);
    void ArcoDeLimbo(TColor color, double lon1, double lat1, double lon2, double lat2);
    void MarcaCuadrada(int x, int y, TColor color);
    void TextoSobreBlanco(int x, int y, const std::string& texto);
    void LineaEnMapa(double lon1, double lat1, double lon2, double lat2);
};

// The page element: searches from the chart's moment, draws eclipse
// `numero` + 1 (clamped to the list) over the box and loads the element's
// chart from the eclipse's record. The current record is left as it was.
// The box defaults to the device's page.
void DibujarEclipses(const TRegistroNatal& registro, TCarta& carta, int numero, TDispositivo& dispositivo,
                     int x = 0, int y = 0, int ancho = -1, int alto = -1);

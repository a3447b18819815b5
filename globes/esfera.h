// The globe element "esfera": a map of the sky (or of the Earth under it) in
// the element's box, in right ascension and declination, in ecliptic
// coordinates or as the observer's horizon disc; with coordinate grids, the
// zodiac band, Earth border layers, hour curves, the points of the active
// point set with their circles and markers, bright stars ("stars.zil"),
// planet trails ("zil.zil"), primary-direction arrows and the polyhedron
// named in the natal record. It leaves the read-out state of the mouse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundations/vectores.h"
#include "globes/marcomapa.h"
#include "platform/lienzo.h"

struct TDispositivo;
struct TRegistroNatal;
struct TEstrellaYale;
class TEfemerides;

// What the page keyword hands over.
struct TEntradaEsfera {
    std::string Opciones;  // option letters (exact case)
    std::string Campo5;    // "prim..." asks for primary directions
    std::string Campo8;    // first letters of the codes whose zodiac meridians are drawn
    TDispositivo* Dispositivo = nullptr;
    int X0 = 0, Y0 = 0, Ancho = 0, Alto = 0;
    int XMin = 0, XMax = 0, YMin = 0, YMax = 0;
    double Edad = 0.0;  // years; -9999 or less: the current record's age now
    double EscalaGlifos = 0.75, EscalaTexto = 0.75;
    const TRegistroNatal* Registro = nullptr;
    TEfemerides* Carta = nullptr;
    int AltoImagen = 0;   // the main window's image height; 0 before it is laid out
    std::string ModoRaton;  // out: "gz", "ge" or "gg" once drawn; empty when nothing was drawn
};

// The two switches the border layers read: "V" (longitudes flipped) and
// "L" (right ascension from ARFC). Both true at start.
extern bool EsferaInvertida;
extern bool EsferaRelativaARFC;

// A harmonic in the millions would multiply work without bound: random
// circles, arc steps per degree in the horizon view and repeated labels are
// each held to this many.
inline constexpr int LimiteArmonicoEsfera = 300;

// One point of the active set with its ecliptic position.
struct TPuntoGlobo {
    std::string Codigo;
    double Longitud = 0, Latitud = 0;
};
// A value slot: the twelve house entries ("c0", "c1") and the secondary points ("b" + code).
struct TValorGlobo {
    std::string Codigo;
    double Valor = 0;
};
inline constexpr int MaxPuntosGlobo = 4573;
inline constexpr int MaxValoresGlobo = 4585;

// The drawing state of one call.
struct TEsfera {
    TEntradaEsfera* Entrada = nullptr;
    TDispositivo* Dispositivo = nullptr;
    std::string Opciones;
    bool Horizonte = false, Ecliptica = false, Invertido = false, RelativoARFC = false;
    double AnguloSidereo = 0, ARFC = 0, LatitudCentro = 0, LongitudCentro = 0, LongitudCarta = 0;
    double PasoTramo = 30;
    int X0 = 0, Y0 = 0, Ancho = 0, Alto = 0;      // the fitted frame
    int XMin = 0, XMax = 0, YMin = 0, YMax = 0;   // the box as passed
    double Edad = 0;
    bool Rotular = false, SoloTexto = false, SoloHora = false, EstiloAntiguo = false;
    TColor ColorRejilla = 0;
    int DesplazamientoGlifo = 0;
    std::vector<TPuntoGlobo> Puntos;
    std::vector<TValorGlobo> Valores;
    std::vector<double> Semiarcos;  // declinations -89..89, computed on first use
    TMarcoMapa Marco;               // the horizon branch of the projection
    std::vector<TRect> CajasRotulos;  // the graticule labels drawn, for the circles' glyphs to keep clear of
    bool RotulosRejilla = false;      // the straight grid is labelled in the room left round the frame
    int ColumnasClave = 0, LineasClave = 0;  // the key under the labels; 0 when it has no room
    int PasoClave = 0, SangriaClave = 0;     // its line step and its words' place after the sample, pixels
    std::vector<TRect> CajasSignos;   // the zodiac's sign glyphs drawn, for the points' glyphs to keep clear of
    // The bodies' glyphs, laid out and drawn after every track, circle and trail so none runs
    // through them: at a body's marker (Copia false) or as a copy along the frame's top or bottom
    // edge (Direccion +1 steps down from the top, -1 up from the bottom).
    struct TGlifoPendiente {
        std::string Codigo;
        TColor Color = 0;
        int X = 0, Y = 0;              // where the glyph goes before it steps clear of others
        int MarcaX = 0, MarcaY = 0;    // its body's marker
        bool Copia = false;
        int Direccion = -1;
    };
    std::vector<TGlifoPendiente> GlifosPendientes;
    int RadioMarca = 0;  // the markers' white rim, which the glyphs keep clear of
};

// One entry of the flat map's key: a stretch of line in its colour and
// width (a row of dots in the bodies' colours for their house curves) and
// what it is.
struct TEntradaClaveEsfera {
    TColor Color = 0;
    int Grosor = 1;
    bool Puntos = false;
    std::string Texto;  // Windows-1252
    // Lines and dots drawn in each body's colour: the sample in the colours of
    // these bodies (ColorCuerpoEsfera); dots or short strokes by `Puntos`.
    // Empty: one line in `Color`, or the house curves' dots.
    std::string Cuerpos;
};
// The key of what the options draw on the flat map, in the order drawn under
// it: the ecliptic and equator and the zodiac band ("Z"), the grid of the
// other coordinates ("U" on the ecliptic map, "z" on the equatorial one), the
// house cusps and the bodies' house curves ("h", "H"), the planets' orbit
// circles ("N"), the trails of the date range and their joins ("E", "t"), the
// edges of the record's polyhedron. Empty for the horizon disc.
std::vector<TEntradaClaveEsfera> ClaveEsfera(const TEsfera& s);

// The font size of the element's texts and glyphs for a size of `unidades`
// (EscalarAPixeles), never below that of 7 nor below 9 pixels per 1000 pixels
// of the current device's side: smaller text cannot be read.
int TamanoLegibleEsfera(double unidades);

// Fits the frame into the box (x0, y0, ancho, alto), keeping it centred.
void AjustarCajaEsfera(bool horizonte, int& x0, int& y0, int& ancho, int& alto);

// Labels of the grid that lies straight in the frame, where its lines meet the
// frame's edge: right ascension in hours below the plain map and declination at
// both sides; ecliptic longitude and latitude on the ecliptic map.
void RotularRejillaEsfera(TEsfera& s);

// The frame values of a call (no drawing): modes, centre, angles, fitted frame.
TEsfera PrepararEsfera(TEntradaEsfera& e);

// The globe's projection of right ascension and declination (degrees).
void ProyectarEnEsfera(const TEsfera& s, double lon, double lat, int& x, int& y, bool& fuera);
// Unrounded; `soloCaja` tells that only the box test failed.
void ProyectarEnEsferaReal(const TEsfera& s, double lon, double lat, double& x, double& y, bool& fuera,
                           bool& soloCaja);

// Line tracers of the globe.
void TrazarLineaEsfera(TEsfera& s, TColor color, double latA, double lonA, double latB, double lonB, int nivel = 0);
// Ecliptic ends; returns whether each end is on the map. `dibujar` false only records.
struct TVisibilidadTramo {
    bool A = false, B = false;
};
TVisibilidadTramo TrazarSegmentoEcliptico(TEsfera& s, double lonA, double latA, double lonB, double latB,
                                          bool dibujar = true);
void TrazarLineaEcliptica(TEsfera& s, TColor color, int grosor, double latA, double latB, double lonA, double lonB);
void TrazarTramoEsfera(TEsfera& s, double lonA, double latA, double lonB, double latB, int nivel = 0);

// One border layer of the globe.
struct TCapaBordesEsfera {
    std::string Mascara;
    int Grosor = 1;  // times the base width
    double Tono = 0, Saturacion = 0, Brillo = 0;
};
std::vector<TCapaBordesEsfera> CapasBordesEsfera(double divisiones, double brillo);
void DibujarRejillaGeografica(TEsfera& s, const TCapaBordesEsfera& capa);

// Right ascension of the hour curve of value k (1..12.9999) at a declination.
double AscensionCurvaHoraria(double k, double semiarco, double tsl);
void DibujarCurvasHorarias(TEsfera& s, TColor color, int grosor, bool puntos, double k);

// Arcs and circles (directions in ecliptic coordinates).
void DibujarArcoConEtiqueta(TEsfera& s, const std::string& etiqueta, const std::string& marcas,
                            const TVector3& polo, const TVector3& u, const TVector3& v, int grosor, TColor color,
                            double tau0, double pasos, double marca, double inicio, double fin);
void DibujarCirculoMaximo(TEsfera& s, TColor color, int grosor, double lonA, double latA, double lonB,
                          double latB);
void DibujarTripleCirculo(TEsfera& s, const TVector3& p, const TVector3& u, const TVector3& v, int grosor,
                          TColor color, double inicio);
void DibujarPuntoVector(TEsfera& s, double radio, const TVector3& v, TColor color);

// Trails of the bodies of the date-range text over its period, with
// "zil.zil". A step of 0 or less is refused with a message: false. The
// list goes to its file as it grows and replaces the old one only when the
// run ends: "Cancelar" of the progress window stops it with a notice
// (false), leaving the old "zil.zil" whole. A run past the bound below
// throws std::runtime_error before anything is drawn or written.
bool CalcularEfemeridesEsfera(TEsfera& s);

// The trails of one drawing ask for at most this many positions: the count
// of the range as typed x body letters (about 10 s and 64 MB of "zil.zil" at
// the bound; the trail draws count + 1 dates, both ends included).
inline constexpr long long LimiteEsferaPosiciones = 1000000;
// The refusal (Spanish) when the date-range text, started at day `inicio`,
// asks for more positions than that; empty when within.
std::string RechazoTrayectoriasEsfera(double inicio);
// One line of "zil.zil".
std::string LineaZilEsfera(double dia, double lon, double lonPolo, double lat, double ar, double arPolo,
                           double dec);

// The edges of a polyhedral grid file as great-circle arcs.
void DibujarPoliedro(TEsfera& s, const std::string& archivo, TColor color, double desplazamiento);
// The colour of a body's marks on the globe (its glyph, marker, house curve,
// circles, orbit and trail): its glyph's colour (the symbol table "t"), and
// for Saturn, whom that table leaves black, its colour of the table "b", so
// that its lines are not read as the black ecliptic and equator. One colour
// a body, so that a key that says "in the colour of its glyph" holds.
TColor ColorCuerpoEsfera(const std::string& codigo);

// The key of the polyhedron the record names (its edges in blue, those the file marks in orange-red);
// empty when it names none or its file is missing.
std::vector<TEntradaClaveEsfera> ClavePoliedroDelRegistro(const TEsfera& s);

// One line of "stars.zil" for a star at ecliptic longitude `longitud`.
std::string LineaEstrellaZil(const TEstrellaYale& e, double longitud);
void DibujarEstrellasEsfera(TEsfera& s);

// The element.
void DibujarEsfera(TEntradaEsfera& e);

// The sky chart: a rectangular field of the sky as for a telescope or a
// printed atlas page. Right ascension grows to the left and declination
// upward; the field fills the page less 10 pixels at the left and top and 50
// at the right and bottom. Over a grid of hours and degrees and the ecliptic
// with its sign marks it draws deep-sky objects ("DuCielDS.txt"), faint stars
// ("Stars8.txt" in "simbad/" under the working folder), the named stars of
// the star model and, optionally, the tracks of planets and points
// (sky/trayectorias.h), and a small title box.
//
// Its sixteen settings are asked on the parameter sheet "Ajustes de la carta del cielo",
// kept between runs in "miradel.mod" in the working folder. The main window
// draws the chart on the screen with values that are all out of range (the
// sheet's stored answers are then used); the atlas command prints twelve
// sheets of 40 x 40 degrees.
//
// Angles in degrees, right ascension in degrees (not hours), lengths in
// device pixels. Texts Windows-1252.
#pragma once

#include <string>
#include <vector>

#include "astronomy/catalogos.h"
#include "foundations/tablascompartidas.h"
#include "platform/lienzo.h"

struct TDispositivo;

// ---- Module state ------------------------------------------------------------------------------

// What the chart keeps for the rest of the run, and the field of the chart
// being drawn (read by the projection and by the tracks).
struct TEstadoCartaCielo {
    double Apertura = -1.0;  // offered on the sheet when > 0; the atlas sets 40
    double Zoom = 2.0;       // star-disc zoom; 2.0 again at every call before the sheet
    std::string SeleccionCieloProfundo;  // at most 19: deep-sky kind letters, "*" faint stars
    std::string FiltroEtiquetas;         // ",Ori,Tau," after a framing, else empty
    // Obliquity and sidereal offset of 1 January 2000 and of the tracks' start date.
    double Oblicuidad2000 = 0.0, Ayanamsa2000 = 0.0;
    double OblicuidadInicio = 0.0, AyanamsaInicio = 0.0;
    double DiferenciaAyanamsa = 0.0;  // start minus 2000
    // The field: right ascension AR0 .. AR0 + RangoAR, declination D0 .. D0 + RangoDec.
    double AR0 = 0.0, D0 = 0.0, RangoAR = 40.0, RangoDec = 40.0;
    int Ancho = 0, Alto = 0;  // the page, pixels
    // Boxes of the texts already on the sheet (and the title's): a label or a
    // glyph that would cover one goes to the other side or is left out.
    std::vector<TRect> Ocupados;
};
extern TEstadoCartaCielo EstadoCartaCielo;

// Puts the module state back to its program-start values (tests).
void ReiniciarEstadoCartaCielo();
// The field size the atlas sets before its sheets (the shared aperture value).
void FijarAperturaCartaCielo(double apertura);

// ---- Geometry ----------------------------------------------------------------------------------

// b - a reduced to [0, 360), less 360 when above 180: in (-180, 180].
double DiferenciaAngularCarta(double a, double b);

// Pixel of a right ascension and declination in the current field:
// x = round((1 - d/RangoAR) (W - 60)) + 10 with d = DiferenciaAngularCarta(AR0, ra),
// y = round((1 - (dec - D0)/RangoDec) (H - 60)) + 10; held within +-1e9.
TPunto ProyectarCarta(double ascension, double declinacion);

// Whether the box (x1, y1)-(x2, y2) lies within the sheet of the current field.
bool CabeEnCarta(int x1, int y1, int x2, int y2);
// Whether the box lies within the sheet and covers no text already on it;
// `ocupar` then takes it.
bool LibreEnCarta(const TRect& caja, bool ocupar);
// The segment p-q cut to the sheet; nothing when it misses the sheet.
void LineaEnCarta(Lienzo& lienzo, const TPunto& p, const TPunto& q);
// Whether the disc of a star of that magnitude at p lies wholly on the sheet.
bool DiscoEnCarta(const TPunto& p, double magnitud, int ppi);

// ---- The settings sheet ------------------------------------------------------------------------

inline constexpr const char* ArchivoHojaCarta = "miradel.mod";
inline constexpr const char* ArchivoCieloProfundo = "DuCielDS.txt";
inline constexpr const char* CarpetaEstrellasDebiles = "simbad";
inline constexpr const char* ArchivoEstrellasDebiles = "Stars8.txt";
inline constexpr const char* ArchivoListaPuntosCarta = "prts.zil";

// The six values of a chart, as the callers pass them and the sheet gives them.
struct TValoresCarta {
    double CentroAR = 0.0, CentroDec = 0.0;
    double RangoAR = 40.0, RangoDec = 40.0;
    double MagnitudRotulo = 8.0;  // faintest named star that gets a label
    double TamanoLetra = 6.0;
};

// What one reading of the answered sheet gives besides the six values.
struct TRespuestasCarta {
    double Apertura = 40.0;
    double Zoom = 2.0;
    double LimiteCieloProfundo = 9.0;  // faintest deep-sky object that gets a label
    // Answers 8 to 13 (at most 24 characters each): precision switch,
    // coordinate switch, start date, step, number of steps, points.
    std::string Precision, Coordenadas, FechaInicial, Incremento, NumeroCalculos, Puntos;
    std::string SeleccionCieloProfundo;  // answer 14, at most 19
    // Answer 1 is no number: the comma list of constellations to frame.
    bool Encuadrar = false;
    std::string ListaConstelaciones;
};

enum class ResultadoHojaCarta {
    Dibujar,         // every value read
    ObjetoNoHallado, // answer 2 names no object of the deep-sky list: ask again
    Encuadrar,       // answer 1 is a constellation list: frame it and ask again
};

// Loads "miradel.mod" into the sheet and adds the sixteen entries with the
// defaults that are in range (and the zoom always), each "%7.2f". An entry
// the sheet does not hold, or holds empty, gets what the chart takes for it
// when left empty (aperture 40, centre 180 / 0, range 40, magnitude 8,
// letters 6), so the sheet opens with values it can draw from; the others get
// an empty row, so that every answer can be typed. Without `cargar` the sheet in use keeps its answers (the file is
// read only when there is none).
void PrepararHojaCarta(const TValoresCarta& valores, double apertura, double zoom, bool cargar = true);

// Reads the answered sheet. `valores` gets the centre (answer 2 as a number,
// or the position of the deep-sky object it names), the ranges (an empty one
// counts as not given: 40, and 40 H / W for the declination), the labelled
// magnitude and the letter size. `zoomAnterior` stands when answer 16 is
// empty. A page of no width gives ranges equal. A numeric answer that is no
// number or lies outside what the chart takes (the track count included)
// throws ErrorLimite naming the field and its range.
ResultadoHojaCarta LeerHojaCarta(TValoresCarta& valores, TRespuestasCarta& respuestas, double zoomAnterior,
                                 int ancho, int alto);

// The notice of an answer 2 that is neither a number nor an object of the
// deep-sky list: the field, what was typed and what it takes.
std::string MensajeObjetoNoHallado(const std::string& respuesta);

// ---- Framing ----------------------------------------------------------------------------------

// The constellation list cleaned: blanks and leading commas removed, framed
// with commas, doubled commas removed; ",Peg," when shorter than 5.
std::string LimpiarListaConstelaciones(const std::string& lista);

// Frames the constellations of the cleaned list from the bright-star
// catalogue: the box of their stars, the right-ascension range widened by
// 1.2 below 240 degrees, the centre in the middle of the box, the aperture
// the larger range rounded. False, with nothing changed, when no star of
// those constellations was found.
bool EncuadrarConstelaciones(const std::string& listaLimpia, TValoresCarta& valores, double& apertura);

// ---- Drawing -------------------------------------------------------------------------------------

// The grid of the current field: declination and hour lines in the
// right-ascension coordinate mode, the ecliptic grid always.
void DibujarRejillaCarta(TDispositivo& dispositivo);

// One star disc at (x, y) of a magnitude; `anillo`: an unfilled red ring.
void DibujarDiscoCarta(Lienzo& lienzo, int x, int y, double magnitud, bool anillo, int ppi);

// One deep-sky object, counted in the kind statistics; drawn when its kind
// letter is in the selection and it falls on the page.
void DibujarObjetoCielo(TDispositivo& dispositivo, const TObjetoCielo& objeto, double tamanoLetra,
                        double limiteEtiqueta);

// The catalogue overlays: deep-sky objects, faint stars (selection with "*"),
// named stars of the star model with their labels.
void DibujarCatalogosCarta(TDispositivo& dispositivo, const TValoresCarta& valores, double limiteCieloProfundo);

// The title box at the top-left corner: the track text and the two lines of
// centre and range.
void DibujarTituloCarta(TDispositivo& dispositivo, const std::string& textoTrayectorias, const TValoresCarta& valores);
// The box the title takes when drawn from the lienzo's current font.
TRect CajaTituloCarta(Lienzo& lienzo, const std::string& textoTrayectorias, const TValoresCarta& valores);

// Asks for the settings and draws the chart on the device; nothing is drawn
// or saved when the sheet is cancelled. A value out of range is not offered
// on the sheet. The shared chart options, the shared obliquity and the
// point-selection list are put back on every way out. Errors of files
// ("miradel.mod", "prts.zil", the listings) throw std::runtime_error.
void DibujarCartaTelescopio(TDispositivo& dispositivo, double centroAR, double centroDec, double rangoAR,
                            double rangoDec, double magnitudRotulo, double tamanoLetra);

// The research keywords of the page language. Each reads its fields from
// the command's value, places its element in the page grid and hands the
// box, the device, the page charts and a few shared values to a drawer or
// tool. A few do the work here: "chroma" (a colour grid), "gauss" (a table
// of Gaussian orb weights), "direccion" (chart 1 moved by a direction arc
// and drawn), "gauquelin" (spherical-harmonic coefficients accumulated over
// natal records) and "ajusta" (special drawings chosen by a sub-command).
//
// Most drawers belong to subsystems above this library. They are reached
// through GanchosInvestigacion, a table of hooks by drawer name that each
// subsystem fills in at start; a drawer that is not installed leaves the
// Spanish notice "<keyword>: no disponible todavía" in the element's box.
#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/lienzo.h"

struct TDispositivo;
struct TRegistroNatal;
struct TContextoElemento;
struct TOpcionesCarta;
struct TTablaElemento;
class TCarta;

// Everything a research drawer is handed. Textos and Numeros hold the
// arguments in the order listed for each drawer below.
struct TPeticionInvestigacion {
    std::string Orden;                    // the keyword that asked (for notices)
    TDispositivo* Dispositivo = nullptr;
    TRect Caja{};                         // the element's box, pixels (right and bottom exclusive)
    std::span<TCarta* const> Cartas;      // the charts handed over, chart 1 first (may be empty)
    const TRegistroNatal* Registro = nullptr;  // the current natal record
    std::vector<std::string> Textos;
    std::vector<double> Numeros;
    // Only for CoeficientesEsfericosCarta.
    const TOpcionesCarta* Opciones = nullptr;
    const TTablaElemento* Tabla = nullptr;
};

using TGanchoInvestigacion = std::function<void(TPeticionInvestigacion&)>;

// The hooks by drawer name, with their Textos | Numeros:
//   DibujarEsfera: option letters, field 5, field 8 | age, glyph factor, text factor
//   DibujarMapaArmonicoGeofisico (with charts), ProcesarMagnetico:
//       record name, record date, body letter | grid columns (rounded)
//   DibujarHolograma: field 5 | -          InterpretarDibujo: file | -
//   DibujarFiguraArmonica: figure name | -   (the box becomes the figure box)
//   DibujarCuadroA: wheel design, aspect model | side, bottom, left
//   DibujarBlob: - | hue, saturation, value
//   DibujarTablaPlanetas, DibujarTablaPlanetasAngulos: wheel design, aspect model | -
//   DibujarHelecho: field 5 | -           AnalizarMeteo: field 5, field 6 | -
//   DibujarRayosSombra: - | -             EscribirEscenaSolar: - | - (three new charts)
//   DibujarFiguraDial: the command's value | -
//   CoeficientesEsfericosCarta: - | first (0/1), last (0/1), terms, point count,
//       latitude, longitude, local sidereal time, obliquity (Opciones, Tabla set)
//   "ajusta": DibujarDiagramaDomal: field 6 (chart 1) | -
//       AjustarSeriePluton, DibujarPlutonNeptuno, DibujarRuedaCroma: field 6 | -
//       DibujarTablaCalendario: date, time, zone | -
//       DibujarRuedaPi: sub-command | -
//       DibujarDanzaPlanetas: fields 2, 3, 4, 5 | field 6, screen flag
//       AnalizarPuntosEsfera: field 2, name, place | chart 1 latitude, longitude
//       DibujarCampoPotencia: pieces 4, 3 and 2 of the sub-command split at "^", name | mode
//       EjecutarAjusta: sub-command, field 2, field 3 (a bare file name), folder of
//           field 3 (empty: the working folder), place, name, field 3 as typed | obliquity, latitude,
//           longitude, local sidereal time + 180, Greenwich sidereal time x 15, 1
std::map<std::string, TGanchoInvestigacion, std::less<>>& GanchosInvestigacion();

// The handlers, each with the whole command ("keyword=value").
void ElementoChroma(const std::string& orden, TContextoElemento& c);
void ElementoEsfera(const std::string& orden, TContextoElemento& c);
void ElementoMagnetico(const std::string& orden, TContextoElemento& c, char modo);  // 'z' or 'w'
void ElementoHarmograma(const std::string& orden, TContextoElemento& c);
void ElementoHolo(const std::string& orden, TContextoElemento& c);
void ElementoDibujo(const std::string& orden, TContextoElemento& c);
void ElementoCorrelat(const std::string& orden, TContextoElemento& c);
void TablaGauss(const std::string& orden, TContextoElemento& c);
void ElementoCuadroA(const std::string& orden, TContextoElemento& c);
void ElementoBlob(const std::string& orden, TContextoElemento& c);
void ElementoTablaPlanetas(const std::string& orden, TContextoElemento& c);
void ElementoWheat(const std::string& orden, TContextoElemento& c);
void EstadisticaGauquelin(const std::string& orden, TContextoElemento& c);
void ElementoEspiral(const std::string& orden, TContextoElemento& c);
void ElementoDireccion(const std::string& orden, TContextoElemento& c);
void ElementoVosk(const std::string& orden, TContextoElemento& c);
void ElementoAjusta(const std::string& orden, TContextoElemento& c);
void ElementoShowBBD(const std::string& orden, TContextoElemento& c);
void ElementoSolaris(const std::string& orden, TContextoElemento& c);
void ElementoDiales(const std::string& orden, TContextoElemento& c);

// The body letter of "magnetico" for an age: position round(age + 1),
// clamped to 1..10, of "Gelhvmjsunp".
char LetraCuerpoMagnetico(double edad);

// The letter of the body a ".txe" file name names (upper-cased, accents
// folded): "MAR" m, "CER" C, "PAL" P, "JUN" J, "VES" V, "QUI" Q, else e.
char LetraCuerpoArchivo(const std::string& nombre);

// The open dialog for files of one extension, starting in `carpeta`. On
// confirmation `nombre` is the chosen file's bare name and `carpeta` its
// folder; false when cancelled.
bool ElegirArchivoTipo(const std::string& extension, std::string& carpeta, std::string& nombre);

// The folder of the ".txe" files "ajusta" asks for (empty: the working folder).
extern std::string CarpetaArchivosAjusta;

// Registers the keywords above with the page interpreter. Calling it again does no harm.
void InstalarOrdenesInvestigacion();

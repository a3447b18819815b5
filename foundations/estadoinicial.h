// Shared settings set up before the first page: point sets, default model
// names and texts of the chart painter and the page language, default file
// names, folders, and the start-up routine that allocates the shared tables
// (IniciarMemoria) with its counterpart at exit (LiberarMemoria).
//
// Folders: the data folder is the program's folder (the executable's,
// CarpetaPrograma()); the main window calls FijarCarpetas with it and tests
// call it with any folder. The working folder is the current directory.
// A fixed Windows folder on drive C ("c:\yale") becomes the folder of
// the same last name under the working folder, created when first written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "foundations/opcionescarta.h"

// ---- Point sets (body letters; "/" = the point-selection list, "*" = the stars) ----

inline constexpr std::size_t LargoConjuntoPuntos = 36;
extern const char* const PuntosPorDefecto;  // "lhvtemîyYjNSsunpQ/"

extern std::string PuntosDibujados;   // the active set; keywords "dibpln", "dibpln-", "dibpln+"
extern std::string PuntosNumerados;
extern std::string PuntosGuardados;   // kept by AjustarPuntosHelio
extern std::string NodosPlanetarios;  // empty
extern std::string PuntosReceptores;  // "lhvtemjsunp"
extern std::string PuntosEmisores;    // "lhvtemjsunp"
extern std::string DominiosArmonicos; // "elhvmjs", keyword "armpln"

// ---- Texts and values of the chart painter and the page language ----------------

extern std::string DisenoRueda;        // "5,3,3/1"
extern std::string ModeloAspectos;     // "clasicos"
extern std::string EspectroArmonico;   // "1:1:0,2:0.9:30,..."
extern std::string ComposicionRueda;   // "chrndzq"
extern std::string ClaveDiseno;        // "=*"
extern std::uint8_t ModoPantalla;      // 0 chart page, 1 star map, 2 harmograms
extern std::string CuerposPatron;      // "lehvmjsunptGac"
extern bool IndicadorGrises;           // menu "Indicador para &Grises"
extern std::string TextoGuante;        // option text of the keyword "guante", 255

// ---- Values of the option-file unit -------------------------------------------------

extern std::string PeriodoTransitos;        // "hoy-31:1:62:hvemjNsunp"
extern std::string EscalaOndas;             // "0.7"
extern std::string ColorOndas;              // empty
extern std::string Fondos;                  // "medio"
extern std::string SufijoArmonicosActivos;  // empty
extern int AnchoPanelDatos;        // left edge of the main window's image panel (198)
extern int AnchoClientePrincipal;  // main window client width (640)
extern int AltoClientePrincipal;   // main window client height (480)
extern std::string ArchivoNatal;     // "Cartas.dat"
extern std::string ArchivoGeoTexto;  // "geo.dat"
extern std::string ArchivoGeoArbol;  // "geo.tre"
extern std::string CarpetaCatalogo;  // "c:\yale": see CarpetaFija

// Folders, empty until FijarCarpetas.
extern std::string CarpetaDatos;        // catalogues and models
extern std::string CarpetaArchivo;      // archived page bitmaps
extern std::string CarpetaHarmogramas;  // harmogram models
extern std::string CarpetaNatal;        // natal-data files
extern std::string CarpetaLugares;      // the place database

// Sets every value of this header to its start value (point sets, texts,
// file names; the folders empty) and the shared values of the option record
// (FijarValoresOpcionesIniciales). Run once at program start, before the
// main window; tests run it to start from a known state.
void FijarValoresIniciales();

// ---- Point sets ---------------------------------------------------------------------

// Points of PuntosDibujados with "/" and "*" expanded.
int ContarPuntos();
// The code at position k (from 1) of PuntosDibujados with the expansions:
// a letter, a code of the selection list, "*" + two index bytes for a star,
// or the one-character code "\0" (no point).
std::string PuntoEnPosicion(int k);
// Tokens of a point-list text: a character of "/$%|=^g." begins a four-character token.
int ContarTokensPuntos(const std::string& texto);
std::string TokenPuntos(const std::string& texto, int n);
// Before a chart figure: keeps PuntosDibujados in PuntosGuardados and, unless
// ArmonicoActual rounds to an odd number, drops the Sun or the Earth
// (whichever is not the centre) and the south node when the north node is there.
void AjustarPuntosHelio(const TOpcionesCarta& r);
void RestaurarPuntos();

// ---- Folders and file names ----------------------------------------------------------

// The executable's folder, ending with "/".
std::string CarpetaPrograma();
// The working folder (the current directory).
std::filesystem::path CarpetaTrabajo();
// Sets CarpetaDatos, CarpetaArchivo, CarpetaHarmogramas, CarpetaNatal and CarpetaLugares.
void FijarCarpetas(const std::string& ruta);
// The bare file name of `nombre` (any folder or drive in it, "/" or "\",
// removed) joined to CarpetaDatos, found regardless of letter case; the name
// alone when CarpetaDatos is empty.
std::string RutaEnCarpetaDatos(const std::string& nombre);
inline std::string RutaDatos(const std::string& nombre) { return RutaEnCarpetaDatos(nombre); }
// Folder and file joined with "/" (both trimmed, separators at the end of the
// folder dropped, "\" read as "/"); the file alone when the folder is empty.
std::string UnirCarpetaYArchivo(const std::string& carpeta, const std::string& archivo);
// The stand-in under the working folder of a fixed Windows folder
// ("c:\yale" gives <working>/yale); created when `crear`.
std::filesystem::path CarpetaFija(const std::string& original, bool crear = false);

// ---- Start-up and exit -----------------------------------------------------------------

// Called by the main window's creation after the chart objects exist: option
// defaults and copies, the option text emptied, the natal list and clock
// record, the empty point-selection list and star table, TextoGuante empty;
// then every step registered by a higher subsystem.
void IniciarMemoria();
// Releases what IniciarMemoria allocated (registered steps first, newest first).
void LiberarMemoria();
// A higher subsystem that keeps tables allocated at start-up (statistics,
// painter buffers) registers its allocation and release here once.
void RegistrarPasoDeMemoria(std::function<void()> iniciar, std::function<void()> liberar);

// The main window's state and its start-up and exit, kept apart from the
// window class: the values every command of the main window works with, the
// view interface through which this code reads and writes the window's
// controls, the model lists, the harmonic-point table, the marker files, the
// square drawing surface and the font notice. The window (TForm1) is a thin
// view over this.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/lienzo.h"

class TRejillaTextos;

// The controls of the main window that the code outside the window touches,
// by their names on the form.
enum class ControlPrincipal {
    // Edit fields and combo boxes.
    Nombre, Fecha, Hora, DifHGMT, Lugar, Latitud, Longitud, EdadActual, DurCiclo, Zodiaco, Aspectos, Estilos,
    Armonico, OndaArm, DHModelo, DHComentario,
    // Captions of group boxes, buttons and labels.
    DatosNatales, RSLugar, casas, EstiloProg, LeftCoord, RightCoord,
    // Menu items whose captions show a value.
    Fuenteparadibujo1, PlanetasqueseDibujan1, PlanetasqueseNumeran1, PlanetasqueseAspectan1,
    PlanetasqueEmitenAspectos1, DinmicaArmnica1, ComposicindelaRueda1, DiseodePgina1, DiseodePgina2, ElNegroes1,
    PeriododeTiempoparatrnsitos1, AjustarArmonicas1, ArmnicosActivos1, NodosPlanetarios1,
    // Check boxes and menu items with a check mark.
    UseHelio, UseSider, UseAR, UseACIMUT, UseDOM, Cuadrado, Sinastra1, PantallaenColor1, CartaRadical1, Estrellas1,
    Harmogramas1, CalcularSiempre1, IndicadorparaGrises1,
    // Panels.
    DatosHarmo, SoportaImagen,
};

// What the main window offers to the code outside it. Texts are Windows-1252.
// Setting the text of an edit field raises its change event, as typing does;
// setting the text of a combo box does not.
class TVistaPrincipal {
public:
    virtual ~TVistaPrincipal() = default;
    virtual std::string Texto(ControlPrincipal c) const = 0;
    virtual void FijarTexto(ControlPrincipal c, const std::string& texto) = 0;
    virtual bool Marcado(ControlPrincipal c) const = 0;
    virtual void FijarMarcado(ControlPrincipal c, bool marcado) = 0;
    virtual void FijarVisible(ControlPrincipal c, bool visible) = 0;
    virtual void FijarColorTexto(ControlPrincipal c, TColor color) = 0;
    // Items of a combo box.
    virtual std::vector<std::string> Elementos(ControlPrincipal c) const = 0;
    virtual void FijarElementos(ControlPrincipal c, const std::vector<std::string>& elementos) = 0;
    // The canvas of the drawing surface Imagen (null before it exists), the
    // control's size, and the call that shows what was drawn.
    virtual Lienzo* LienzoImagen() = 0;
    virtual int AnchoControlImagen() const = 0;
    virtual int AltoControlImagen() const = 0;
    virtual void ImagenCambiada() = 0;
    // The harmogram model grid.
    virtual TRejillaTextos& RejillaModelo() = 0;
    // Width of the natal-data column and the client size, as the window has them now.
    virtual int AnchoDatosNatales() const = 0;
    virtual int AnchoCliente() const = 0;
    virtual int AltoCliente() const = 0;
    // Lays out the square panel and makes the square bitmap of the drawing surface.
    virtual void PrepararSuperficie() = 0;
    // Keeps a copy of the page on the drawing surface, and puts it back: a
    // drawing whose questions were cancelled leaves the page as it was.
    virtual void GuardarPagina() {}
    virtual void RestaurarPagina() {}
};

// The main window's view, while it exists.
extern TVistaPrincipal* VistaPrincipal;

// ---- Shared values of the main window ------------------------------------------------

extern bool ListoParaDibujar;       // nothing is drawn until the main window is built
extern bool EnCambioInterno;        // a handler is setting controls itself
extern bool MostrandoFicha;         // a record is being shown in the fields
extern bool CalcularSiempre;        // "Calcular S&iempre al Cambiar"
extern int ColorPantallaElegido;    // 0 until the screen colour mode was chosen
extern std::string IncrementoPaso;  // step of the date/time spin button ("4h")

extern bool ModoAlumnos;  // "alumnos.alu": students mode
extern bool ModoBarkin;   // "zelkbar.kin": fixed research mode

// Side of the square screen bitmap, and the size of the image control.
extern int LadoPantalla;
extern int AnchoImagen;
extern int AltoImagen;

// Flags a page leaves for the main window.
extern bool RegistroMovido;         // the current record moved in the list
extern bool CargarFichaTrasPagina;  // the current record is to be shown in the fields
extern bool CaptionsPendientes;     // the menu captions are to be refreshed
extern bool PaginaUsaEdad;          // the last page depends on the age for directions

// The current page design and its title.
extern std::vector<std::string> DisenoActual;
extern std::string TituloDisenoActual;
// Files offered by batch runs and by "&Restringir".
extern std::string ArchivoNatalPrincipal;  // "mgf.dat"
extern std::string ArchivoScriptLotes;     // "dibujos.scr"
// The design-script file in use: CarpetaScript followed by ArchivoScript.
extern std::string CarpetaScript;
extern std::string ArchivoScript;  // "dibujos.scr"

// The harmogram model file a page used last (empty when none).
extern std::string ModeloArmonogramaPagina;
extern std::string ComentarioModeloPagina;

// Star model loaded at start.
inline constexpr const char* ArchivoModeloEstrellas = "starsNEW.mod";

// Marker files of the working folder.
inline constexpr const char* ArchivoModoAlumnos = "alumnos.alu";
inline constexpr const char* ArchivoModoBarkin = "zelkbar.kin";
inline constexpr const char* ArchivoFuenteInstalada = "ta_chan.zil";
// The natal-data file last opened or saved into, kept for the next session.
inline constexpr const char* ArchivoUltimoNatal = "natal.ult";

// Model lists in the data folder, their combo boxes' default items, and the
// wheel design of the fixed research mode's record name.
inline constexpr const char* ArchivoDisenosRueda = "zmodels.txt";
inline constexpr const char* ArchivoModelosAspectos = "amodels.txt";
inline constexpr const char* ArchivoEstilosAspectos = "emodels.txt";
inline constexpr const char* DisenoRuedaInicial = "5,2,3/M,1";
inline constexpr const char* ModeloAspectosInicial = "clasico";

// The harmonic points of "Harmonic.txt" (data folder), read by the generic
// point sets of kind "h".
struct TPuntoHarmonic {
    double Longitud = 0.0;  // degrees
    int Etiqueta = 0;
};
inline constexpr int MaxPuntosHarmonic = 46;
extern std::array<TPuntoHarmonic, MaxPuntosHarmonic + 1> TablaHarmonic;  // entries 1..NumPuntosHarmonic
extern int NumPuntosHarmonic;

// The data folder the main window's creation sets; empty means the program's
// own folder (tests point it at a folder of their own).
extern std::string CarpetaDatosArranque;

// The unit's start values, set before any window exists.
void IniciarValoresPrincipal();

// ---- Start-up ---------------------------------------------------------------------------

// The creation of the main window, in its order: shared charts, memory,
// folders, options from the check boxes, menus, the drawing surface, page
// parameters, models, marker files, the first record and the start-up tables.
// Needs VistaPrincipal.
void CrearPrincipal();

// Sets SinAmarillo, ModoAlumnos and ModoBarkin from the marker files of the working folder.
void ProbarArchivosMarca();

// The non-empty lines of a model list (the working folder's, else the data
// folder's), or {defecto} when there are none (also when the file is absent).
std::vector<std::string> CargarListaModelos(const std::string& archivo, const std::string& defecto);
// Rewrites a model list in the working folder with the items; false when it cannot be written.
bool GuardarListaModelos(const std::string& archivo, const std::vector<std::string>& elementos);

// The start-up models: harmonic colours, catalogues, harmonic points, point
// list, star model, and the items of Zodiaco, Aspectos and Estilos.
void CargarModelosIniciales(Lienzo* lienzo);

// Longitude of a coded harmonic point: sign (1..12) x 10000 + degrees x 100 + minutes.
double LongitudDeCodigoSigno(long long codigo);
// Reads "Harmonic.txt" of the data folder into TablaHarmonic, echoing each
// entry on the canvas when one is given.
void CargarTablaHarmonic(Lienzo* lienzo);

// The square panel of the drawing surface: left at the width of the natal
// column, as wide as the rest of the screen, as high as the screen less the
// window frame and the name field, then cut to a square.
TRect DistribuirPanelImagen(int anchoDatos, int anchoPantalla, int altoPantalla, int altoCliente, int altoNombre,
                            int altoVentana);
// Side of the square bitmap for a panel (at least 10); it becomes LadoPantalla.
int LadoImagenCuadrada(int ancho, int alto);

// The 16 x 16 palette sample, when the composition letters hold "p".
void DibujarMuestraPaleta(Lienzo& lienzo);

// ---- Model lists -------------------------------------------------------------------------

// Typing in Zodiaco or Aspectos: the shared wheel design and aspect model
// follow the two boxes.
void ModelosCambiados();
// Leaving (or confirming) Zodiaco or Aspectos: a new text, blanks removed,
// joins the box's items and the list file is rewritten; then as ModelosCambiados.
void ConfirmarModeloLista(ControlPrincipal caja);

// ---- Font notice -------------------------------------------------------------------------

extern const std::array<const char*, 14> LineasAvisoFuente;
// True unless in students mode or the font was confirmed before ("ta_chan.zil").
bool DebeMostrarseAvisoFuente();
// Writes "ta_chan.zil" with the single line "installed"; false when it cannot.
bool ConfirmarFuenteInstalada();

// ---- The natal-data file of the last session -------------------------------------------

// Writes CarpetaNatal + ArchivoNatal into "natal.ult" of the working folder
// (the bare name when the file is in the working folder, so the folder can
// be moved); false when it cannot be written.
bool RecordarArchivoNatal();
// Makes the file "natal.ult" names the natal-data file (CarpetaNatal and
// ArchivoNatal) when it still exists; otherwise they stay as they are
// ("Cartas.dat"). True when it was taken.
bool RecuperarArchivoNatal();

// ---- Exit --------------------------------------------------------------------------------

// Asks about unsaved natal data (ConfirmarGuardarDatos) and, when leaving is
// allowed, releases what the main window's creation made. True when the
// program may end. Every way out of the main window goes through here.
bool SalirPrincipal();
// Releases what CrearPrincipal made (once; later calls do nothing).
void LiberarPrincipal();

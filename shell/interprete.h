// The page-description interpreter. A page design is a list of lines; each
// line holds commands separated by ";" (an apostrophe starts a remark), and a
// command is a keyword, optionally followed by "=" and comma-separated fields.
// The page driver saves the option state before a page and restores it
// after (unless the page says "conservar"), runs the lines, computes the
// three charts of the page from the current and the two remembered natal
// records whenever they are stale, and dispatches each command by its
// keyword. Keywords whose work belongs to the grid and element placement,
// the element drawers and the research tools reach them through handlers
// those parts register (ManejadoresOrden, GanchosPagina); an unknown keyword,
// or one whose handler is not there, does nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "platform/lienzo.h"
#include "shell/valores.h"

struct TDispositivo;
struct TRegistroNatal;
class TCarta;

inline constexpr int CartasPagina = 5;

// The context of one running page, handed to every keyword handler.
struct TContextoElemento {
    TDispositivo* Dispositivo = nullptr;
    std::array<TCarta*, CartasPagina> Cartas{};  // [0..2] are charts 1..3 of the page
    std::vector<std::string>* Diseno = nullptr;  // the design lines (prompts are written back)
    std::string* Titulo = nullptr;
    std::size_t CapacidadTitulo = 255;
    std::string DisenoRueda;      // "estiloZ" replaces it for this page
    std::string ModeloAspectos;   // "estiloA" replaces it for this page
    int Movimiento = 0;           // net records moved by "avanzar"/"retroceder" (+1 per record "direccion" adds)
    double EdadPagina = 0.0;
    double PrimeraEdad = EdadSinFijar;
    double ArmonicoInicial = 1.0;
    double SubarmonicoInicial = 1.0;
    std::uint32_t TicksInicio = 0;

    // Saved at page start, put back after it.
    struct Guardado {
        std::string Numerados, Composicion, Dibujados, Dominios, Receptores, Emisores;
        double Armonico = 1.0, Subarmonico = 1.0;
        std::string EscalaOndas;
        int PuntosPulgadaX = 0, PuntosPulgadaY = 0;
        int ReferenciaX = 0, ReferenciaY = 0;
        TOpcionesCarta Opciones;
        bool AltaPrecision = false;
        double Divisiones = 12.0;
        std::string Transitos;
        // The records whose data a record line ("nombre=", "fecha=", "lugar=" ...)
        // changed, as they were before its first change: the page's values hold
        // for the page only.
        std::vector<std::pair<TRegistroNatal*, TRegistroNatal>> Fichas;
    } Guardado;
};

// Flags of the running page (cleared at page start).
struct TEstadoPagina {
    bool CartasViejas = true;
    bool Parar = false;
    bool Conservar = false;
    bool Revertir = false;
    std::string TextoRevertir;   // at most 6 characters
    bool PartesUsadas = false;   // the point-selection list was edited
    bool AhoraUsado = false;
    bool MovidoEnPagina = false;
    int DesplazamientoCabecera = 0;
    std::vector<TRect> CajasCabecera;  // the header lines written so far ("ahora", "laedad", "texto")
    bool Primaria = false, Equidomal = false, Profeccion = false;  // direction flags
};
extern TEstadoPagina EstadoPagina;

// Set when an element of the page was refused with a warning (an option past
// its limit); whoever shows the page clears it before drawing.
extern bool PaginaRechazada;

// Set by an ephemeris drawing that moved the age during the page.
extern bool EdadPorEfemerides;
// Scale of the page set by "tabla": 1 when a page starts and after it, so
// that a page without "tabla" keeps its captions' size whatever page came before.
extern double EscalaPagina;
// Names of the charts of the page, slots 1..5 (at most 96 characters each).
extern std::array<std::string, CartasPagina + 1> NombresCartas;

// The 122 keywords of the page language, in the order the dispatcher tests them.
extern const std::array<const char*, 122> PalabrasClave;
bool EsPalabraClave(const std::string& palabra);

// Handlers of keywords served outside the interpreter, by keyword.
using TManejadorOrden = std::function<void(const std::string& orden, TContextoElemento& contexto)>;
std::map<std::string, TManejadorOrden>& ManejadoresOrden();

struct TGanchosPagina {
    // A drawing element placed in the cells of the command: the command, the
    // element name (empty for the chart wheel) and the caption.
    std::function<void(const std::string&, const std::string&, const std::string&, TContextoElemento&)>
        DibujarElementoEnCelda;
    // The elapsed-time stamp: size, flag, start tick, x, y, device.
    std::function<void(int, int, std::uint32_t, int, int, TDispositivo&)> MarcarTiempo;
    // Resets the per-page state of the solar-terrestrial tools.
    std::function<void()> ReiniciarAjusta;
    // Turns the biography folder into natal records ("enrueda=flup").
    std::function<void()> GenerarBiografias;
};
TGanchosPagina& GanchosPagina();

// ---- The page -----------------------------------------------------------------------------

// The current design on the screen page (display mode 0).
void DibujarPaginaActual();
// One page from a design on a device with five scratch charts.
void EjecutarDiseno(TDispositivo& dispositivo, std::vector<std::string>& diseno, std::string& titulo,
                    std::size_t capacidad, const std::array<TCarta*, CartasPagina>& cartas);
void EjecutarLineasDiseno(TContextoElemento& contexto);
// Asks the prompt fields of line `indice` and puts the answers in every line.
void SustituirCamposPregunta(std::size_t indice, TContextoElemento& contexto);
void EjecutarOrdenConCartas(const std::string& orden, TContextoElemento& contexto);
void EjecutarOrden(const std::string& orden, TContextoElemento& contexto);
// A record whose birth texts no chart can be computed from; the message
// names the record and says which text ("fecha no válida", ...).
class FichaIlegible : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// A natal record into a chart under the current options and the page's
// direction method. Throws FichaIlegible (the chart left as it was) when the
// record cannot be read; a page then shows that message and stops.
void CalcularCartaConOpciones(TCarta& carta, const TRegistroNatal& registro);
// The painter's "lineas" switch around a page.
void GuardarEstadoPagina();
void RestaurarEstadoPagina();
// Makes the last record of the list current; the list-end flag tells
// whether it already was.
void IrAlFinal();

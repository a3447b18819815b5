// What the rest of the program asks of the small shared windows, without
// seeing Qt: the lettered choice and the quick menu (TAuxMenu), the progress
// window (TProgreso) and the picture viewer with its print loop (TForm4). The
// windows plug themselves in here when they are created; until then (and in
// tests of other parts) the choices go to the platform's services, the
// progress calls do nothing and the viewer only draws.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundations/dispositivo.h"
#include "platform/mapabits.h"
#include "platform/servicios.h"

// ---- Choice window -------------------------------------------------------------------

// Set when the last showing of the choice window was left through "Esc" or
// the Esc key.
extern bool MenuCancelado;
// Set when the last ElegirOpcion ended without a choice (its result then
// counts as the first item).
extern bool OpcionCancelada;

// The pieces of a choices text before each separator, trimmed; text after the
// last separator is ignored ("z:Cancelar;t:Serie Temporal;" gives two).
std::vector<std::string> PartirOpciones(char separador, const std::string& opciones);

// Asks under "Seleccione " + subject for one of the items; returns its
// 1-based number and its first character in `letra`. Nothing chosen counts as
// the first item (OpcionCancelada tells the two apart).
int ElegirOpcion(char separador, const std::string& asunto, const std::string& opciones, char& letra);

// The choice window: shows `items` (texts as shown, "&" marks the accelerator)
// under `pregunta`, with the "Esc" button when asked; the 0-based index chosen
// or -1. Installed by TAuxMenu.
using TFuncionMostrarMenu =
    std::function<int(const std::string& pregunta, const std::vector<std::string>& items, bool mostrarEsc)>;
extern TFuncionMostrarMenu GanchoMostrarMenu;

// ---- Quick menu ----------------------------------------------------------------------

// Reads a menu file of the working folder: entry lines (holding "@") are
// stored as " " + trimmed line; any other line (an empty one too) sets the
// title, which starts as the file name. A missing file gives no entries.
void LeerMenu(const std::string& archivo, std::string& titulo, std::size_t maxTitulo,
              std::vector<std::string>& lista);
// Shows the entries' labels; true when one was chosen and the window was not
// cancelled; `destino` is the text after the entry's first "@".
bool ElegirDeMenu(const std::string& titulo, const std::vector<std::string>& lista, bool mostrarEsc,
                  std::size_t maxLargo, std::string& destino);
// One menu file: the chosen target, trimmed, or "archivo de menú vacío" when
// the file has fewer than two entries.
void MostrarMenuArchivo(const std::string& archivo, bool mostrarEsc, bool& cancelado, std::string& resultado);
// The quick menu from "rapido.men" through its "<file" sub-menus: on success
// the design file ("dibujos.scr" unless the target names one as "file:title")
// and the design title.
void MenuRapido(std::string& archivoDiseno, std::size_t maxLargo, bool mostrarEsc, std::string& titulo,
                bool& cancelado);

// ---- Progress window -----------------------------------------------------------------

// Set when the user clicks the progress window; cleared when it is shown,
// activated or hidden. Long computations may read it to stop early.
extern bool ProgresoPulsado;

class TVistaProgreso {
public:
    virtual ~TVistaProgreso() = default;
    virtual void Mostrar(const std::string& titulo) = 0;
    virtual void Posicion(int porcentaje) = 0;
    virtual void Ocultar() = 0;
    // Lets the window take the input waiting for it (now and then: a window
    // that repainted a moment ago does nothing).
    virtual void Atender() {}
};
extern TVistaProgreso* VistaProgreso;  // the progress window, when it exists

// Shows the progress window (not modally) with this caption.
void MostrarProgreso(const std::string& titulo);
// Moves the gauge (0..100) and lets the window repaint while the caller keeps
// computing.
void AvanzarProgreso(int porcentaje);
void OcultarProgreso();
// True once "Cancelar" of the progress window was pressed during the run now
// showing it; cleared when the window is shown anew and when it is hidden.
// Long computations test it in their inner loops, stop at the next point
// where their files are whole and say that they were cancelled. Asking lets
// the window take a waiting click, so a loop that tests it without moving the
// gauge still hears the button.
bool ProgresoCancelado();
// What "Cancelar" does (also the hook tests use).
void PedirCancelacion();
// How many presses of "Cancelar" runs have heard since start. A caller that
// notes it before a command tells the error a cancelled run ends with from
// a failure: the user asked for that stop.
long long CancelacionesPedidas();

// The progress window's stand-in where none is shown (tests, runs without
// windows): it keeps the captions and gauge values it gets and presses
// "Cancelar" once the gauge reaches CancelarEn (never when negative).
// It puts itself in VistaProgreso while it lives.
class TProgresoSustituto : public TVistaProgreso {
public:
    explicit TProgresoSustituto(int cancelarEn = -1);
    ~TProgresoSustituto() override;
    void Mostrar(const std::string& titulo) override;
    void Posicion(int porcentaje) override;
    void Ocultar() override;
    std::vector<std::string> Titulos;
    int UltimaPosicion = -1;
    int CancelarEn = -1;

private:
    TVistaProgreso* anterior_ = nullptr;
};

// ---- Picture viewer ------------------------------------------------------------------

// False after the viewer was closed with "<<", true after "Pr".
extern bool ImprimirVisor;

class TVistaVisor {
public:
    virtual ~TVistaVisor() = default;
    // The canvas of the viewer's picture (a white bitmap as large as the screen).
    virtual Lienzo* LienzoDibujo() = 0;
    // Shows the picture modally; sets ImprimirVisor.
    virtual int MostrarModal() = 0;
    // The document the print dialog's answer asks for; nullptr when printing
    // cannot start (a viewer that cannot print never starts).
    virtual std::unique_ptr<LienzoDocumento> AbrirImpresion(const OpcionesImpresion&) { return nullptr; }
};
extern TVistaVisor* VistaVisor;  // the picture viewer, when it exists

// The viewer's canvas, or nullptr without a viewer.
Lienzo* LienzoVisor();
// Draws a page with `dibujar` on the screen record `pantalla` (usually on
// LienzoVisor()), shows it in the viewer and, each time the viewer is left
// with "Pr", asks the print dialog and draws the page again on the printer
// record; ends when the viewer is left with "<<". The page is drawn with its
// record as DispositivoActual, which is restored afterwards.
void MostrarEnVisor(const TDispositivo& pantalla, const std::function<void(TDispositivo&)>& dibujar);

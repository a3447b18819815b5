// Where the main window reaches services that live in other subsystems: the
// page interpreter and the chart painter, the star map, the harmogram, the
// start-up tables of the research subsystems, the map read-out and the
// natal-data browser. Each is a hook that does nothing until the subsystem
// that owns the service installs it at start (the program's entry wires them),
// so the main window runs, and its tests run, with any subset of them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/lienzo.h"

struct TDispositivo;
struct TRegistroNatal;
class TCarta;

// A grid of texts as the main window shows it (the harmogram model grid):
// columns and rows count from 0.
class TRejillaTextos {
public:
    virtual ~TRejillaTextos() = default;
    virtual int Columnas() const = 0;
    virtual int Filas() const = 0;
    virtual void FijarDimensiones(int columnas, int filas) = 0;
    // Empty outside the grid.
    virtual std::string Celda(int columna, int fila) const = 0;
    // Ignored outside the grid.
    virtual void FijarCelda(int columna, int fila, const std::string& texto) = 0;
    virtual int ColumnaActual() const = 0;
};

struct TGanchosPrincipal {
    // ---- Drawing -------------------------------------------------------------------
    // The sky chart on a device with its six values (display mode 1).
    std::function<void(TDispositivo&, double, double, double, double, double, double)> DibujarCartaTelescopio;
    // The harmogram of the model grid: square flag, natal chart, work chart,
    // device, grid, text factor, unit factor, age, directed day number.
    std::function<void(bool, TCarta&, TCarta&, TDispositivo&, TRejillaTextos&, double, double, double, double)>
        CalcularDibujarArmonograma;
    // Fills the model grid with the starting model; returns its comment.
    std::function<std::string(TRejillaTextos&)> IniciarModeloArmonograma;
    // Reads a model file (full path) into the grid; returns its comment.
    std::function<std::string(TRejillaTextos&, const std::string&)> LeerModeloArmonograma;

    // ---- Start-up and exit of the main window -----------------------------------
    // Date labels of the ephemeris axes.
    std::function<void()> ReservarBuferes, LiberarBuferes;
    // Start-up catalogues (file names as the main window passes them).
    std::function<void()> CargarCatalogoPrincipal;
    std::function<void(const std::string&)> LeerCatalogoMansiones;
    std::function<void(const std::string&, Lienzo*)> CargarTablaEstrellas;
    // The research tables written at every start.
    std::function<void()> CalcularTablaEventos;
    std::function<void()> TablaHoras;

    // ---- Mouse read-out on a drawn map ------------------------------------------------
    std::function<void(int, int, std::string&, std::string&)> CoordenadasRaton;
    std::function<void(TRegistroNatal&)> LugarDesdeMapa;

    // ---- Natal-data browser ---------------------------------------------------------
    // Shows the browser modally with this caption.
    std::function<void(const std::string&)> AbrirListaNatal;
    // Archives the records (all of them when leaving); true when it did.
    std::function<bool(bool)> ArchivarMarcados;
};

// The installed hooks; an empty one is skipped.
TGanchosPrincipal& GanchosPrincipal();

// Calls a hook when it is installed.
template <class F, class... A>
void LlamarGancho(const F& gancho, A&&... args) {
    if (gancho) gancho(std::forward<A>(args)...);
}

// Unit initialisations of the research subsystems that run at program start,
// in order, before any window exists (each writes its own files).
std::vector<std::function<void()>>& PasosDeArranque();
void EjecutarPasosDeArranque();

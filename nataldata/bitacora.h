// The log of a long operation: what the window "Entretener" shows while the
// place tree is rebuilt. Of a stream of messages only every k-th is kept (the
// 1st, the (k+1)-th, ...), and of those only the N most recent are on view.
//
// This is the window's state without any widget: the window (TEntretener)
// attaches itself through AlCambiar and AlMostrar and repaints from it, so the
// place database can log with no window at all (in tests, for instance).
// Texts are Windows-1252.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TBitacora {
public:
    TBitacora();

    // A new log: the count restarts, the lines are emptied, the gauge is 0.
    // A step below 1 counts as 1 (every message shown), as do fewer than 1 lines.
    void Iniciar(int lineas, int paso, const std::string& titulo);
    // Offers one message; true when it was put on view.
    bool Escribir(const std::string& mensaje);
    // Showing and hiding the window are the caller's.
    void Mostrar(bool visible);

    const std::string& Titulo() const { return titulo_; }
    const std::vector<std::string>& Lineas() const { return lineas_; }
    int LineasVisibles() const { return n_lineas_; }
    int Paso() const { return paso_; }
    int Mensajes() const { return contador_; }
    int Progreso() const { return progreso_; }  // the gauge, 0..100; nothing advances it here
    bool Visible() const { return visible_; }

    // Called after every change of the lines or the caption, and of the visibility.
    std::function<void()> AlCambiar;
    std::function<void(bool)> AlMostrar;

private:
    std::string titulo_;
    std::vector<std::string> lineas_;
    int n_lineas_;
    int paso_;
    int contador_ = 0;
    int progreso_ = 0;
    bool visible_ = false;
};

// The one log the place database writes to and the window "Entretener" shows.
TBitacora& BitacoraCompartida();

void IniciarBitacora(TBitacora& bitacora, int lineas, int paso, const std::string& titulo);
void EscribirBitacora(TBitacora& bitacora, const std::string& mensaje);

// A message of the place database to the shared log; with `aviso` the message
// box "Pues eso..." follows.
void AvisarGeo(bool aviso, const std::string& mensaje);
void AvisarGeo(const std::string& mensaje);

// The windows of the program, made at start in a fixed order (the main window
// first), and the program's run: unit start values, the windows, the main
// window maximised, the message loop.
#pragma once

#include <QWidget>
#include <functional>

class TForm1;

// Makes the pattern window (third of the windows); without it an empty
// window stands in its place.
extern std::function<QWidget*()> FabricaVentanaPatrones;

// The unit start values of every subsystem, before any window exists.
void IniciarUnidades();
// Makes the thirteen windows in order; the font notice shows while the tenth
// is made. Returns the main window.
TForm1* CrearVentanas();
// Destroys the windows, newest first.
void DestruirVentanas();
// The objectName of each window made, in creation order.
std::vector<QString> NombresVentanasCreadas();

// The whole program on an existing application object: start values,
// windows, the main window maximised, the message loop. Returns its exit code.
int EjecutarPrograma();

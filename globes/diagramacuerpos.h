// The body diagram of the elements named "Dori": for up to three bodies of
// the second point set, the chart points that stand just before and just
// after the body in any active harmonic, as text rows with the point's
// glyph and a bar placing each on one scale of angular distance. Stars of
// the table take part by plain longitude, inside a window.
#pragma once

#include <string>
#include <vector>

#include "globes/tablapuntos.h"

struct TDispositivo;
class TCarta;

inline constexpr int MaxEntradasCuerpo = 60;

struct TEntradaCuerpo {
    double Longitud = 0, Latitud = 0, Diferencia = 0;  // Latitud: the latitude value shown
    int K = 1, N = 1;
    std::string Codigo;  // at most 7 characters
};

struct TListasCuerpo {
    char Letra = ' ';
    double L0 = -1, B0 = 0;
    bool Hallado = false;
    std::vector<TEntradaCuerpo> Antes, Despues;  // each sorted by difference, at most 60
};

// The harmonic numbers of an active-harmonics text ("1-4" gives 1, 2, 3, 4).
std::vector<int> ArmonicosDeLista(const std::string& texto);
// The window w: 180 / the largest harmonic, at least `minimo` (the single-
// body ecliptic mode passes the page parameter "BST", else 0).
double VentanaCuerpos(const std::vector<int>& armonicos, double minimo);

// The two lists of one body letter over the first `cuenta` table entries.
TListasCuerpo ListasDeCuerpo(char letra, const TTablaPuntos& tabla, int cuenta, const std::vector<int>& armonicos,
                             double ventana, double subarmonico);

// Draws the diagram; returns the lists drawn. The double size of star
// glyphs is on while it draws and off however it ends.
std::vector<TListasCuerpo> DibujarDiagramaCuerpos(const std::string& nombre, int x, int y, TDispositivo& dispositivo,
                                                  TCarta* carta, int cuenta, const TTablaPuntos& tabla, int ancho,
                                                  int alto);

// The recalculation road of the main window: every change ends in Recalcular,
// which reads the age, cycle, wheel design and aspect model from the fields,
// prepares the screen page, copies the fields into the current natal record
// and draws the page of the current display mode. Also the copying between
// the fields and a natal record, the record count in the caption, the menu
// captions that show a value, and the harmogram of the panel.
// Everything here works through VistaPrincipal and does nothing without it.
#pragma once

#include <string>

struct TRegistroNatal;

// Wheel designs that replace the user's one while synastry is on.
inline constexpr const char* DisenoSinastria = "47a1x2,13z1,25p1,25p2/1";
inline constexpr const char* DisenoSinastriaDomal = "47a1x2,13z1,25p1,25p2/NR12,1,NW12";

void Recalcular();

// The word after a synastry drawn with the same record as chart 1 and chart 2
// (the remembered record is the current one: a record added and then gone
// back to with the arrow keys, which do not change it). Told once for that
// record, not again at each redraw; said again once the pair has changed.
std::string TextoSinastriaConsigoMisma(const TRegistroNatal& registro);

// The fields into a record (its numbers refilled with the present moment).
void LeerFichaDeFormulario(TRegistroNatal& registro);
// A record into the fields; the record's mark and DatosModificados stay as they were.
void MostrarFichaEnFormulario(const TRegistroNatal& registro);
// A field of the natal data was edited: the current record follows the
// fields and is marked as edited. Nothing is drawn.
void MarcarDatosModificados();

// "Datos Natales /n", n the records of the list.
void MostrarCuentaFichas();
// Clears the square bitmap and makes it the current device.
void PrepararPaginaPantalla();
// Draws the page of the current display mode on the current device.
void DibujarSegunModo();
// The harmogram of the current record with the model of the panel's grid.
void DibujarArmonogramaPanel();

// The caption up to its first ":", then ": " and the value.
std::string PonerValorEnTitulo(const std::string& titulo, const std::string& valor);
void ActualizarTitulosMenu();
// Sets the age for directions and shows it in EdadActual.
void MostrarEdad(double edad);
// The check mark of the display mode's menu item.
void MarcarModoMenu();

// The fixed research mode's record: the present moment at the default place,
// named "hotspots.txb".
void FichaModoFijo(TRegistroNatal& registro);

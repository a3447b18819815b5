// The chart options of the main window and its configuration and display
// commands: the coordinate and zodiac check boxes, the house-system button,
// the harmonic, sub-harmonic and age fields with their spin buttons, the
// progression style, synastry, the switches of the "Con&Figurar" menu, the
// input boxes that edit one shared option text each (the planetary nodes
// among them), the page parameters and the part definitions, and the
// harmogram panel's model buttons. Everything works through VistaPrincipal.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/principal.h"

struct TRegistroNatal;
class TRejillaTextos;

// Services of later subsystems that these commands reach; each does nothing
// until its owner installs it.
struct TGanchosComandos {
    // The place blocks of a record in their viewer.
    std::function<void(const TRegistroNatal&)> MostrarDesplazamientos;
    // Saves the harmogram model of the grid with its comment (full file name).
    std::function<void(const std::string&, TRejillaTextos&, const std::string&)> GuardarModeloArmonograma;
    // Inserts or removes a column of the model grid at the given column.
    std::function<void(TRejillaTextos&, int)> InsertarColumnaModelo;
    std::function<void(TRejillaTextos&, int)> SuprimirColumnaModelo;
};
TGanchosComandos& GanchosComandos();

// ---- Chart options -----------------------------------------------------------------------

// A click on one of the check boxes UseHelio, UseSider, UseAR, UseACIMUT or
// UseDOM (the box already shows its new state). Sidereal excludes the three
// coordinate boxes, which exclude each other; "D&omal" cannot be checked
// with the Koch houses.
void CasillaOpcionPulsada(ControlPrincipal casilla);
// The house-system button: the next system ("KOCH" skipped while "D&omal"
// is checked; after "MORINO" comes "PLACIDUS").
void SiguienteSistemaCasas();
// The first four letters of the system's name.
std::string TituloSistemaCasas(int codigo);

// Typing in the harmonic and sub-harmonic fields: a number within the
// field's range is taken at once; anything else waits for LeerCamposPrincipal.
void ArmonicoCambiado();
void SubarmonicoCambiado();
// The greatest harmonic and sub-harmonic the fields take, either sign.
inline constexpr double MaxArmonicoPrincipal = 1000000.0;
// The greatest age for directions "Edad" takes, either sign, in years: the
// age buttons stop near -20000, and a directed date stays well inside the
// calendar.
inline constexpr double MaxEdadPrincipal = 20000.0;
// The longest profection cycle "Ciclo" takes, either sign, in years: its
// parts become the star map's meridians, one drawn line each.
inline constexpr double MaxCicloPrincipal = 1000.0;
// The fields the main window reads before a drawing, each against its range:
// "Armónico" and the sub-harmonic (only checked: typing took them), "Edad"
// (a number or a date, whose age is taken; empty keeps the age in use) and
// "Ciclo" (a period text; empty is one year, as a bare unit is one of it). A value outside (or one that
// is no number, date or period) is named with its range in a warning and
// false is returned; the shared values are left as they were. Otherwise
// EdadDirecciones and CicloProfecciones take the fields' values.
bool LeerCamposPrincipal();
// Their spin buttons: one up or down (the harmonic never below 1).
void GirarArmonico(int sentido);
void GirarSubarmonico(int sentido);

// The age spin buttons: a year, a day or a sidereal month up or down.
enum class GiroEdad { Anno, Dia, MesLunar };
void GirarEdad(GiroEdad giro, int sentido);
// Double click on the age: the current record's age today.
void EdadHoy();
// "s": the next progression style; its letter on the button.
void SiguienteEstiloProgresion();
inline constexpr const char* LetrasEstiloProgresion[5] = {" ", "t", "r", "s", "x"};

// "&Sinastría" and "S": the synastry mark was switched.
void SinastriaCambiada();

// ---- Switches of the configuration menu -----------------------------------------------

void AlternarCalcularSiempre();
void AlternarPantallaEnColor();
void AlternarIndicadorGrises();
void AlternarGlifosEnNegro();
void AlternarFuenteDibujo();

// ---- Input boxes ----------------------------------------------------------------------------

// The menu items that edit one option text through an input box.
enum class ComandoCaja {
    Dibujados,      // "Planetas que se &Dibujan"
    Numerados,      // "Planetas que se N&umeran"
    Receptores,     // "Planetas que &Reciben Aspectos"
    Emisores,       // "Planetas que &Emiten Aspectos"
    Dominios,       // "Dominios &Armónicos"
    Composicion,    // "&Composición de la Rueda"
    Periodo,        // "Periodo de &Tiempo para tránsitos"
    EscalaOndas,    // "Escala para &Ondas Armónicas"
    Activos,        // "Armónicos Acti&vos"
    Flor,           // "Opciones para la Flor Armónica (p&wf)"
    Negro,          // "El Negro es (R,G,&B)"
};
void EditarOpcionMenu(ComandoCaja comando);
// "Nodos &Planetarios": the nodes of the planets in the answer join the
// point-selection list, replacing those there were.
void EditarNodosPlanetarios();

// "&Márgenes de Página y Otros": the page parameters in the list editor.
// The page parameters' editor ("Márgenes de Página"). A number outside what a
// page can use brings the editor back after a warning naming the parameter
// and its range; RechazoParametrosPagina gives that warning for the editor's
// rows (key, caption, value), or "" when every number is usable.
void EditarMargenesPagina();
std::string RechazoParametrosPagina(const std::vector<std::vector<std::string>>& celdas);
// "Partes Definidos": the lines of "partes.mod" in the list editor; accepted,
// they are saved and become the point-selection list.
void EditarPartesDefinidos();

// ---- Harmogram panel --------------------------------------------------------------------

// "Salvar": the model of the grid into a ".DHQ" file chosen by the user.
void GuardarModeloPanel();
// "InsCol" and "SupCol" at the grid's current column.
void InsertarColumnaPanel();
void SuprimirColumnaPanel();

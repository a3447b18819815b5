// Tables written by the program itself, in the working folder: the table of
// Sun and Moon quantities at each event of a natal-data file of events (run
// for "AlicQuak.dat" when the main window is created), and at every start a
// heliocentric table of two bodies ("JupTie.dat"), the tables of
// near-commensurable period pairs of the planets ("tapestry.txt",
// "tapestrz.txt") and the length-of-day study of the earthquake catalogue.
//
// Positions come from the chart engine, whose theory takes the moment in
// universal time as its dynamical time: the event tables are in UT and
// differ from tables in TT by the Moon's motion over delta T (about a
// hundredth of a degree around 1990).
#pragma once

#include <string>

class TCarta;
class TEfemerides;

// One body at a chart's moment t and at t +- paso.
struct TPosicionesEvento {
    double Sideral = 0;             // Greenwich sidereal time at t, hours
    double Longitud[3] = {};        // ecliptic longitude at t, t + paso, t - paso
    double Latitud[3] = {};
    double Distancia[3] = {};       // km
    double Ascension[2] = {};       // right ascension at t and t + paso, degrees
    double Declinacion[2] = {};
    double SubLongitud = 0;         // the point under the body at t, -180..180
    double SubLatitud = 0;          // equal to the declination
    double Nodo = 0;                // longitude of the lunar node "N" at t
    double LilithOpuesta = 0;       // Lilith point + 180, 0..360
};
// Leaves the chart at t.
TPosicionesEvento PosicionesSolLunaEvento(TEfemerides& carta, const std::string& codigo, double paso);

struct TPosicionSubastral {
    double Longitud = 0, Latitud = 0, Distancia = 0;
    double Ascension = 0, Declinacion = 0;
    double SubLongitud = 0, SubLatitud = 0;
};
TPosicionSubastral PosicionSubastral(TEfemerides& carta, const std::string& codigo);

// Intensity class of an event's description (80 " E=X" ... 10 " E=Z", 0 none).
int ClaseIntensidad(const std::string& descripcion);
// The station values of a "MOEV" events file: the values after "St12=" ..
// "St15=" (-1 when missing) in "%7.1f", at most 28 characters.
std::string ValoresEstacion(const std::string& descripcion);

// The table of events: nothing happens when the events file does not exist
// in the working folder. The record stream's source name and folder are
// kept and restored; the positions are geocentric, ecliptic and tropical
// whatever the chart options say (the option record is restored after).
// A record whose date cannot be read gives no line. `jitter` moves every
// event by a uniform random amount in (-jitter, jitter) days.
void TablaEventosSolLuna(const std::string& patron, const std::string& eventos, const std::string& salida,
                         const std::string& clave1, const std::string& clave2, double jitter);
// "AlicQuak.dat" to "AlicQuak.tef" with the keys "R=" and "K=".
void CalcularTablaEventos();

// Heliocentric longitude and distance of two bodies from a start moment
// (universal time), `lineas` lines `paso` days apart.
void EscribirTablaDosCuerpos(const std::string& salida, int anio, int mes, int dia, int hora, int minuto,
                             int segundo, char cuerpo1, char cuerpo2, double paso, int lineas);

// For every pair of "hvtmjsunp", the multiples n of the outer period that
// nearly hold a whole number of the inner one (deviation within
// [inferior, superior], or n = 1), spanning at most `maxAnios` years, and not
// repeating an accepted ratio.
void EscribirTapiz(const std::string& salida, int maxMultiplo, double superior, double inferior, double maxAnios);

// The two-body table of every start (Jupiter and the Earth from 1800).
inline constexpr const char* ArchivoTablaJupiterTierra = "JupTie.dat";

// The start-up job: the two-body table, the two period-pair tables and the
// earthquake study, each on its own (a failure is reported and the next runs).
void TablasDeArranque();

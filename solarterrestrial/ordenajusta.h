// The solar-terrestrial sub-commands of the page keyword "ajusta": reading
// options (corrections, file names, the travel-time switch), the runs of this
// library, and the drawers of other libraries reached through DestinosAjusta.
#pragma once

#include <array>
#include <functional>
#include <string>

class TCarta;
struct TDispositivo;

// What the page hands over with a sub-command.
struct TContextoAjusta {
    TDispositivo* Dispositivo = nullptr;
    TCarta* Carta = nullptr;  // chart 1 of the page (its ephemeris)
    int X = 0, Y = 0, Ancho = 0, Alto = 0;  // the element's box, pixels
    std::string Carpeta;  // folder of a file chosen in the dialog (empty: the working folder)
    std::string Lugar, Nombre;  // place and name of the current record
    double Oblicuidad = 0, Latitud = 0, Longitud = 0, Sidereo1 = 0, Sidereo2 = 0, Factor = 1;
};

// The fields of "soho" without ".GHO" (parameters split at "^").
struct TCamposSoho {
    std::array<std::string, 12> Campo;  // Campo[1] .. Campo[11]
};

using TDestinoAjusta =
    std::function<void(const std::string& sub, const std::string& texto, const std::string& parametros,
                       TContextoAjusta& c)>;

// Where each sub-command goes. The own entries start filled; the drawers of
// other libraries ("interpre…", "legend", "soho" with ".GHO") are installed by
// the application. An empty entry does nothing.
struct TDestinosAjusta {
    TDestinoAjusta Riseth, Oscilar, Derive, Detrend, Rivoz, Sunspotter, AbInitio, TablaOrbital;
    TDestinoAjusta FichasPlanetas, MapaGlobal, DatosGeomagneticos;
    std::function<void(const TCamposSoho& campos, const std::string& texto, TContextoAjusta& c)> SerieContraAngulo;
    std::function<void(const std::string& texto, const std::string& cantidad, TContextoAjusta& c)> ComparacionViento;
};
TDestinosAjusta DestinosAjustaPropios();
TDestinosAjusta& DestinosAjusta();

// Runs one sub-command (exact, case-sensitive; "interpre" as a prefix).
// Errors reach the caller as exceptions with a Spanish message.
void EjecutarAjusta(const std::string& sub, const std::string& texto, const std::string& parametros,
                    TContextoAjusta& c);

// The per-page state: the angle factor back to 1 and the station caption emptied.
void ReiniciarAjusta();

// "riseth": the local angles of the body of texto[0] over one sidereal month
// from 0 h UT of the page chart's day at its place (without a chart, from the
// sample below), one short stroke per step of 1/360 day: across, the hour
// angle still to go until the body's next rising (0 at the rising, 360 - 2 x
// the semi-diurnal arc at the setting); up, its mundane position.
// Returns the number of strokes.
int DibujarRiseth(const std::string& texto, TContextoAjusta& c);
// The start (0 h UT) and place of "riseth".
struct TMuestraRiseth {
    int Anio = 2000, Mes = 1, Dia = 1;
    double Latitud = 40.4167, Longitud = -3.7033;  // Madrid, degrees north and east
};
// The page chart's UT day and place; the sample above when there is no chart.
TMuestraRiseth MuestraRiseth(const TContextoAjusta& c);

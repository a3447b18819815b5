// Outside ephemeris tables of one body (rows between "$$SOE" and "$$EOE")
// set against this program's own ephemeris of the same body: the nodes and
// the perihelion and aphelion passages found in both, a listing of the
// differences, plots of the node and apsis fits, of the orbit and of a chosen
// discrepancy, and the KNT file of the events.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Lienzo;
class TEfemerides;
class TSerie;

inline constexpr int MaxFilasTablaOrbital = 2900;
inline constexpr int MaxFilasAbInitio = 8000;
inline constexpr int MaxEventosOrbitales = 32;
// The own searches widen their bracket at most this far from the table time (days).
inline constexpr double LimiteBusquedaOrbital = 2000.0;
inline constexpr double KmPorUA = 1.495985e8;

struct TFilaOrbital {
    std::string Fecha;  // the first 12 characters of the date text
    double Dia = 0;
    float VelDistancia = 0, Distancia = 0, Longitud = 0, Latitud = 0;  // the table's
    float DistanciaPropia = 0, LongitudPropia = 0, LatitudPropia = 0, LongitudReferencia = 0;  // own (km, degrees)
};

// A node ("N" south to north, "S") or an apsis ("P", "A"). An own time that
// the search did not find is empty.
struct TEventoOrbital {
    char Etiqueta = 'N';
    int Fila = 0;  // index of the row before the event
    double Fraccion = 0;
    double TTabla = 0;
    std::optional<double> TPropio;
    std::optional<double> TPasoLongitud;  // nodes: own passage through the row's table longitude
    double LongitudTabla = 0, LongitudPropia = 0;
    double DistanciaTabla = 0, DistanciaPropia = 0;  // AU (apsides)
};

struct TTablaOrbital {
    std::vector<TFilaOrbital> Filas;
    bool ConVelocidad = false;  // the header held "rdot"
    double Primero = 0, Ultimo = 0, PasoMedio = 0;
    std::optional<double> MovimientoMedio;  // degrees per day; none for fewer than two rows
    std::string RotuloFechas, RotuloMovimiento;
    std::vector<TEventoOrbital> Nodos, Apsides;
};

// One position of the own ephemeris: longitude and latitude in degrees, distance in km.
struct TPuntoCuerpo {
    double Longitud = 0, Latitud = 0, Distancia = 0;
};
using TCuerpoPropio = std::function<TPuntoCuerpo(double dia)>;
// The body of point code `codigo` on the chart (its positions under the current options).
TCuerpoPropio CuerpoDeEfemerides(TEfemerides& carta, const std::string& codigo);

// Normalizar360(b - a), minus 360 when above 180.
double DiferenciaAngular(double a, double b);
// Time where the line through (t1, y1) and (t2, y2) crosses zero.
double InterpolarCruce(double t1, double y1, double t2, double y2);

// The own searches around T; empty when no bracket appears within
// LimiteBusquedaOrbital days. All end when the bracket is under 0.01 day.
std::optional<double> BuscarNodo(const TCuerpoPropio& cuerpo, double t, double& longitud);
std::optional<double> BuscarExtremoDistancia(const TCuerpoPropio& cuerpo, char etiqueta, double t, double& longitud,
                                             double& distanciaUA);
std::optional<double> BuscarPasoPorLongitud(const TCuerpoPropio& cuerpo, double longitud, double t);

// Reads the table text: every k-th row (k below 1 counts as 1), at most
// `maximo` rows, and the mean step, mean motion and captions. `finEoe`
// false reads past "$$EOE" (the "abinitio" store). A row whose fields read as
// numbers outside what a table holds (longitude and latitude past +-360 and
// +-90, a distance below 0 or past 1e6 AU, a rate past +-1e30) throws
// std::runtime_error naming `nombre` and the line; nothing is kept then.
void LeerTablaVectores(std::string_view texto, int k, TTablaOrbital& tabla, int maximo = MaxFilasTablaOrbital,
                       bool finEoe = true, const std::string& nombre = "tabla");
// The own values at every row; the reference point is the last character of `palabra`.
void CalcularPosicionesTabla(TEfemerides& carta, const std::string& cuerpo, const std::string& palabra,
                             TTablaOrbital& tabla);

// Where the page lines go (nothing is drawn without a canvas).
struct TPaginaOrbital {
    Lienzo* Canvas = nullptr;
    int X = 0, Y = 0, Ancho = 0, Alto = 0;
    int Linea = 0;  // the text position below the box top
    std::string Carpeta;  // where the table is read (empty: the working folder)
    std::string Listado;  // the listing file the run writes, named under a shortened page listing
};
void CalcularNodosYPerihelios(const TCuerpoPropio& cuerpo, TTablaOrbital& tabla, TPaginaOrbital* pagina);

// "tabla": returns the listing text. The page shows it under a line of column
// names, every m-th row, m as large as needed for the rows to fit in the box
// under the event lines; a last line says which rows are shown.
std::string ListarTablaOrbital(const TCuerpoPropio& cuerpo, TTablaOrbital& tabla, const std::string& parametros,
                               TPaginaOrbital& pagina);
// The plots fill `serie` and return the number of data points drawn.
int AjustarNodos(const TCuerpoPropio& cuerpo, TTablaOrbital& tabla, const std::string& parametros, TSerie& serie,
                 TPaginaOrbital& pagina);
int AjustarPerihelio(const TCuerpoPropio& cuerpo, TTablaOrbital& tabla, const std::string& parametros, TSerie& serie,
                     TPaginaOrbital& pagina);
int DibujarOrbita(const TCuerpoPropio& cuerpo, TTablaOrbital& tabla, const std::string& parametros, TSerie& serie,
                  TPaginaOrbital& pagina);
int DibujarDiscrepancias(TEfemerides& carta, const std::string& palabra, const std::string& texto,
                         TTablaOrbital& tabla, const std::string& parametros, TSerie& serie, TPaginaOrbital& pagina);
// The KNT text of the node and apsis records.
std::string TextoKNT(const TTablaOrbital& tabla);

// A whole run of sub-command `palabra` (not "abinitio") with body code
// `cuerpo` and parameters "k/table": nothing when the table is missing. The
// listing "<stem>.zil" and the KNT file go to the working folder as bare names.
void EjecutarTablaOrbital(TEfemerides& carta, const std::string& palabra, const std::string& cuerpo,
                          const std::string& parametros, TPaginaOrbital& pagina);
// "abinitio": reads the table into the larger store and stops.
void LeerTablaAbInitio(const std::string& parametros, TTablaOrbital& tabla);

// The row step and the table name of the parameters ("k/name" or "name").
void PartirParametrosTabla(const std::string& parametros, int& k, std::string& nombre);

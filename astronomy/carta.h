// The chart classes: TAstroBase holds the moment and the place of a chart and
// answers the sidereal offsets and the obliquity; TEfemerides adds a cache of
// body positions for two neighbouring moments (the cache date and one hour
// later, from which daily speeds follow), cached offset and obliquity, and a
// table of harmonic aspects between cached bodies; TCarta is a TEfemerides
// under its own name.
//
// Moments are day numbers of UT (1901-01-01 0h = 1.0); angles in degrees;
// distances in km. Texts are Windows-1252.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "astronomy/planetas.h"
#include "foundations/opcionescarta.h"

// Slots of the position cache: a letter's 1-based position in this text
// ('\xEE' is the mean Lilith). 29 characters.
inline constexpr const char* PuntosCache = "WElhvtem" "\xEE" "yYjNSsunpFMRQCPJVH/*";
inline constexpr int NumeroSlots = 29;
// Slot (1..29) of a letter, 0 when it has none.
int SlotDeLetra(char letra);

// A chart keeps its cache across a move smaller than this (days) and
// extrapolates by the cached speeds. 0 at start; the page keyword "delta"
// sets it and every page start clears it.
extern double DeltaCache;
// Harmonics tried by the aspect table (12) and their orb in degrees (360/13).
extern std::int32_t NumeroArmonicos;
extern double OrbeArmonico;

// A computed position (the point evaluator fills every field).
struct TPosicion {
    double Longitud = 0, Latitud = 0, Distancia = 0;           // degrees, degrees, km
    double VelLongitud = 0, VelLatitud = 0, VelDistancia = 0;  // per day
    double Dia = 0;                                            // day number
    double Ayanamsa = 0;                                       // sidereal offset
    std::string Codigo;                                        // at most 7 characters
};

// Values of one body for one moment: [1] geocentric longitude, [2]
// heliocentric longitude (0..360), [3] geocentric latitude, [4] heliocentric
// latitude, [5] geocentric distance, [6] heliocentric distance. Bodies
// without a heliocentric reading carry copies of the geocentric values.
struct TValorPunto {
    char Letra = 0;
    double Valor[7] = {};
};

// Per-moment values shared by every body of a time set.
struct TConjuntoTiempo {
    bool NutacionCalculada = false;
    double NutacionOblicuidad = 0, NutacionLongitud = 0;
    bool SolCalculado = false;
    double LongitudSol = 0;                        // apparent longitude
    double AnomaliaSol = 0, RadioSol = 0, LongitudTierra = 0;  // for the planets (radians, AU, radians)
    bool ElementosCalculados = false;
    TElementosPlanetas Elementos;
    // The simple Sun of the orbit routines and the Lilith points, shared by
    // every body of the moment that needs them.
    bool SolSimpleCalculado = false;
    double SolSimpleX = 0, SolSimpleY = 0;
    bool LilithCalculada = false;
    double LilithMedia = 0, LilithCorregida = 0, Perigeo = 0, NodoMedio = 0;
};

struct TEntradaAspecto {
    std::int32_t Armonico = -1;  // harmonic found, -1 none
    std::int32_t Minutos = 180;  // deviation from the exact aspect, arc minutes
};

class TAstroBase {
public:
    double Dia = 0;          // moment, day number of UT
    double HusoHorario = 0;  // hours; UT = local time + HusoHorario
    double Latitud = 0;      // degrees north
    double Longitud = 0;     // degrees east, -180..180

    virtual ~TAstroBase() = default;

    virtual void FijarFecha(double x);
    virtual void FijarLongitud(double longitud);
    virtual void FijarHusoHorario(double horas);
    virtual void FijarLatitud(double latitud);
    // Moves the moment keeping the local mean time of the place: the place
    // turns west by 360 degrees per day moved.
    virtual void AvanzarDiasConHora(double x);
    virtual void AvanzarDias(double x);
    virtual double Ayanamsa();
    virtual double AyanamsaSerie();
    virtual double Oblicuidad();
    // Empties whatever the object caches (nothing here).
    virtual void ReiniciarCache() {}

    // Stores zone, latitude and longitude without touching the cache.
    void FijarLugar(double zona, double latitud, double longitud);
    void FijarFechaNumeros(int anio, int mes, int dia, int hora, int minuto, int segundo, double zona);
    // Sets the moment from date, time and zone texts. When the date or the
    // time cannot be read, the fallback day is set instead and false is
    // returned; the zone is stored either way.
    bool FijarFechaTextos(const std::string& fecha, const std::string& hora, const std::string& zona,
                          double diaDefecto);
    void ObtenerFecha(std::int32_t& anio, std::int32_t& mes, std::int32_t& dia, std::int32_t& hora,
                      std::int32_t& minuto, std::int32_t& segundo, double& zona) const;
    int AnoDeCarta() const;
    int MesDeCarta() const;
    // "time (zone) | date" of the local moment; no zone part for zone 0.
    void FechaATexto(std::string& texto) const;
    // Empties the caches of the four shared charts and of this object.
    void ReiniciarTodas();
};

class TEfemerides : public TAstroBase {
public:
    double DiasDesdeCache = 0;  // the cache date is Dia - DiasDesdeCache
    bool CacheNueva = false;
    bool CacheUsada = false;
    TConjuntoTiempo Tiempos[2];
    bool Calculado[2][NumeroSlots + 1] = {};
    TValorPunto Valores[2][NumeroSlots + 1];
    TEntradaAspecto TablaAspectos[NumeroSlots + 1][NumeroSlots + 1];
    bool AyanamsaValida = false, OblicuidadValida = false, TablaAspectosValida = false;
    double FactorAspectos = 0;
    double AyanamsaCache = 0, OblicuidadCache = 0;
    // Set while a caller reads positions only: a reading at the cache date
    // itself then leaves the later time set alone and reports zero speeds.
    // The positions are the same either way.
    bool SoloPosiciones = false;

    void FijarFecha(double x) override;
    void AvanzarDias(double x) override;
    double Ayanamsa() override;
    double AyanamsaSerie() override;
    double Oblicuidad() override;
    void ReiniciarCache() override;

    // The body-position engine: computes one body for time set k (0 the cache
    // date, 1 an hour later) into slot s. A slot outside 1..29 or a set
    // outside 0..1 throws std::out_of_range. A letter it does not compute
    // leaves the computed flag clear.
    void CalcularPunto(char letra, int k, int s, double dia);
    // Both time sets of a planet (dia and an hour later) in one pass, the
    // moments' chains overlapping on the processor; the values are those of
    // CalcularPunto. Any other letter, or a planet with either set already
    // computed, is left to CalcularPunto.
    void CalcularPlanetaEnDosMomentos(char letra, int s, double dia);
    // The same for Pluto and the built-in minor bodies, whose orbit
    // equations' rounds run in step.
    void CalcularOrbitaEnDosMomentos(char letra, int s, double dia);
    // The planets (Mercury to Neptune) among the letters in one pass, at the
    // cache moments PosicionDeCache would read, their chains overlapping; the
    // values are those of CalcularPunto. For callers about to read a set of
    // bodies: a search for one body is better served by PosicionDeCache.
    void CalcularPlanetas(const std::string& letras);

    // Reads a cached body at Dia: fills both time sets on demand, takes the
    // geocentric or heliocentric column, derives daily speeds from the hour
    // between the sets and extrapolates to Dia. False when the body has no
    // slot or cannot be computed. Under SoloPosiciones a reading at the cache
    // date fills only the first set.
    bool PosicionDeCache(char letra, bool helio, TPosicion& p);

    // Harmonic aspect between two cached bodies for the harmonic factor;
    // `par` receives the table entry. Returns the harmonic, -1 for none.
    std::int32_t ArmonicoDeAspecto(const TOpcionesCarta& opciones, char primera, char segunda, double factor,
                                   TEntradaAspecto& par);

    // Point of a code under an option record, extrapolated to Dia and stamped
    // with Dia, the code and the cached sidereal offset; false when the code
    // cannot be computed. PosicionConCodigo works on a copy of the record.
    bool PosicionPorCodigo(const TOpcionesCarta& opciones, const std::string& codigo, TPosicion& p);
    bool PosicionConCodigo(TOpcionesCarta opciones, const std::string& codigo, TPosicion& p);
    // Cusp n (brought into 1..12) in the record's coordinate mode, and under
    // OpcionesCarta.
    double CuspideEnModo(const TOpcionesCarta& opciones, int n);
    double Cuspide(int n);

    // Greenwich sidereal time of the chart's moment, hours.
    double TiempoSidereo() const;
    // Local sidereal angle (right ascension of the meridian), degrees.
    double TiempoSidereoLocal() const;
    // x, y, z of a point from its longitude, latitude and distance under
    // OpcionesCarta, divided by the scale; (1, 0, 0) and false when the code
    // cannot be computed.
    bool CartesianasDePunto(const std::string& codigo, double escala, double& x, double& y, double& z);
    // Geomagnetic longitude of an ecliptic sky point at the chart's moment.
    double AGeomagneticasCielo(double longitud, double latitud);
    // House position (1 to 13) of an ecliptic point for the chart's place,
    // moment and current house system.
    double PosicionMundana(double longitud, double latitud);

    // Positions of each letter under a copy of the record; every success
    // appends its letter, longitude and distance. Returns the count.
    int PosicionesDeCodigos(const TOpcionesCarta& opciones, const std::string& letras,
                            std::vector<double>& longitudes, std::vector<double>& distancias, std::string& letrasSal);
    // Harmonic vector of up to the first 12 letters of the codes (a leading
    // "@" dropped), weighted by mass / distance^3 in AU when `ponderado`.
    void CalcularArmonicoConjunto(const TOpcionesCarta& opciones, const std::string& codigos, double& amplitud,
                                  double& fase, double& sumaPesos, bool ponderado, double armonico);

private:
    // The per-moment values a letter needs (nutation, the Sun and the Earth,
    // the planets' elements) for time set k at x = day number + 364.5.
    TConjuntoTiempo& PrepararTiempo(char letra, int k, double T);
    // Stores one computed body and marks it.
    void GuardarPunto(int k, int s, char letra, double lon, double lat, double dist, double hlon, double hlat,
                      double hdist);
};

class TCarta : public TEfemerides {};

// Set while a page asks for fictitious positions ("allfictitious"); the axis
// passage then works with obliquity 0.
extern bool ModoFicticio;
// Reference offset of the heliocentric "E" point, degrees (23.8767).
extern double AyanamsaReferenciaE;

// The four shared charts, made by the main window at start.
extern TEfemerides* EfemeridesTransitos;
extern TEfemerides* EfemeridesProgresiones;
extern TEfemerides* EfemeridesAuxiliar;
extern TCarta* CartaBusqueda;
void CrearCartasCompartidas();
void LiberarCartasCompartidas();

// The closest harmonic k (1..NumeroArmonicos) of the separation of two
// longitudes times the factor, within 1.001 x OrbeArmonico; writes the entry
// (harmonic, minutes) only when one is found. Returns it or -1.
std::int32_t ArmonicoMasCercano(TEntradaAspecto& entrada, double factor, double segunda, double primera);

// Sidereal offset by the precession series for any day number.
double AyanamsaSerieDeDia(double dia);
// Classical sidereal offset at 1 January (0h) of the year; a year outside the
// 32-bit range throws std::out_of_range.
double AyanamsaDeAno(double anio);

/*
 * Reads the typed texts of a natal record into a chart and works out when a point next crosses an
 * axis of a place. The texts go through checked readers into local variables first, and the chart
 * is written after every needed one has been understood. The passage functions take a position
 * with its speeds from one chart, hand it to TiempoHastaEje with a sidereal angle, latitude and
 * obliquity, and add the days it returns to a day number. TiempoHastaEje also changes the global
 * OblicuidadVigente.
 */
#include "astronomy/carga.h"

#include <cmath>
#include <stdexcept>

#include "astronomy/esfera.h"
#include "foundations/calendario.h"
#include "foundations/sideral.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "platform/texto1252.h"

bool TextoZonaValido(const std::string& texto) {
    double horas;
    return LeerZonaComprobada(texto, horas);
}

bool TextoCoordenadaValido(const std::string& texto, const std::string& letras) {
    double grados;
    // Latitude letters name north or south; anything else is a longitude.
    const bool latitud = letras.find_first_of("NnSs") != std::string::npos;
    return LeerCoordenadaComprobada(texto, latitud, grados);
}

std::string ComprobarRegistro(const TRegistroNatal& r) {
    const TLugarNatal& lugar = r.Lugar(1);
    return ComprobarTextosNatales(r.Fecha, r.Hora, r.DifGMT, lugar.Latitud, lugar.Longitud);
}

bool CargarCartaDeRegistro(const TRegistroNatal& r, TCarta& carta, std::string* error) {
    const TLugarNatal& lugar = r.Lugar(1);
    std::int32_t a = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
    double zona = 0, latitud = 0, longitud = 0;
    const char* mensaje = nullptr;
    if (!LeerFechaComprobada(r.Fecha, a, m, d)) mensaje = MensajeFechaNoValida;
    else if (!LeerHoraComprobada(r.Hora, h, mi, s)) mensaje = MensajeHoraNoValida;
    else if (!LeerZonaComprobada(r.DifGMT, zona)) mensaje = MensajeZonaNoValida;
    else if (!LeerCoordenadaComprobada(lugar.Latitud, true, latitud)) mensaje = MensajeLatitudNoValida;
    else if (!LeerCoordenadaComprobada(lugar.Longitud, false, longitud)) mensaje = MensajeLongitudNoValida;
    if (mensaje) {
        // A typing slip must not quietly become a chart for 1900 or for 0 degrees.
        if (error) *error = mensaje;
        return false;
    }
    // The zone goes to both calls: here it turns local time into UT, so 12:00 with zone -1 is
    // stored as 11:00 UT.
    carta.FijarFechaNumeros(a, m, d, h, mi, s, zona);
    carta.FijarLugar(zona, latitud, longitud);
    if (error) error->clear();
    return true;
}

bool CargarLugarDeRegistro(const TRegistroNatal& r, TCarta& carta) {
    if (r.LugarActivo != 1 && r.LugarActivo != 2)
        throw std::out_of_range("CargarLugarDeRegistro: bloque de lugar fuera de rango");
    const TLugarNatal& lugar = r.Lugar(r.LugarActivo);
    double zona = 0, latitud = 0, longitud = 0;
    if (!LeerZonaComprobada(r.DifGMT, zona) || !LeerCoordenadaComprobada(lugar.Latitud, true, latitud) ||
        !LeerCoordenadaComprobada(lugar.Longitud, false, longitud))
        return false;
    // The date text is not read here, so Dia keeps its UT value while the zone, and with it the
    // local time shown, changes.
    carta.FijarLugar(zona, latitud, longitud);
    return true;
}

double FechaDeRegistro(const TRegistroNatal& r) {
    std::int32_t a, m, d, h, mi, s;
    double zona;
    if (!LeerFechaComprobada(r.Fecha, a, m, d) || !LeerHoraComprobada(r.Hora, h, mi, s) ||
        !LeerZonaComprobada(r.DifGMT, zona))
        return 0.0;
    return FechaANumeroDia(a, m, d, h, mi, s) + zona / 24.0;
}

double LatitudDeRegistro(const TRegistroNatal& r) {
    double g = 0;
    // A result of 0 may be a real equator or an unreadable text; ComprobarRegistro tells the two
    // apart.
    return LeerCoordenadaComprobada(r.Lugar(1).Latitud, true, g) ? g : 0.0;
}
double LongitudDeRegistro(const TRegistroNatal& r) {
    double g = 0;
    return LeerCoordenadaComprobada(r.Lugar(1).Longitud, false, g) ? g : 0.0;
}

double TiempoSidereoDeDia(double dia) { return TiempoSidereo(dia); }

double TiempoHastaEje(const TPosicion& p, int eje, int rondas, double sideral, double, double latitud,
                      double oblicuidad, double& sideralEvento) {
    // The conversion below receives no obliquity, so the global must be set first; it keeps this
    // value after the return.
    OblicuidadVigente = ModoFicticio ? 0.0 : oblicuidad;
    double t = 0.0, g = 0.0;
    for (int ronda = 0; ronda < rondas; ++ronda) {
        double a, d;
        // The first round uses the position as given (t = 0); each later one moves the point by
        // its speeds to the passage time just found and measures again.
        EclipticasAEcuatoriales(a, d, p.Longitud + t * p.VelLongitud, p.Latitud + t * p.VelLatitud);
        double sa = SemiarcoDiurno(d, latitud);
        if (eje == 2)
            g = NormalizarGrados(a - (sideral + 180.0));
        else
            g = NormalizarGrados(a - eje * sa - sideral);
        // A point exactly on the axis is there now, not a turn later.
        if (g >= 360.0) g = 0.0;
        // The angle still to turn becomes days: g = 90 gives about 0.249.
        t = g / 360.9958;
    }
    sideralEvento = NormalizarGrados(sideral + g);
    return rondas > 0 ? t : 0.0;
}

double DiaDePasoPorEje(int eje, const std::string& codigo, TEfemerides& carta) {
    TPosicion p;
    if (!carta.PosicionConCodigo(OpcionesCarta, codigo, p)) return carta.Dia + 0.5;
    double evento;
    return carta.Dia + TiempoHastaEje(p, eje, 4, carta.TiempoSidereoLocal(), carta.Dia, carta.Latitud,
                                      carta.Oblicuidad(), evento);
}

double DiaDePasoPorEjeCarta(int eje, const std::string& codigo, TEfemerides& a, TEfemerides& b) {
    TPosicion p;
    if (!a.PosicionConCodigo(OpcionesCarta, codigo, p)) return b.Dia + 0.5;
    double evento;
    // A single round leaves A's point where A has it, without applying its motion between the
    // charts.
    return b.Dia + TiempoHastaEje(p, eje, 1, b.TiempoSidereoLocal(), b.Dia, b.Latitud, b.Oblicuidad(), evento);
}

void AGeomagneticas(double longitud, double latitud, TVector3& v) {
    TVector3 lugar, eje1, eje2, eje3;
    EsfericasACartesianas(lugar, longitud, latitud, 1.0);
    CalcularBaseDeDosDirecciones(eje1, eje2, eje3, -69.0, 78.5, 0.0, -90.0);
    // The axes go in reverse order so that eje1, the one along the magnetic pole, gives the third
    // component.
    AsignarVector(v, ProductoEscalar(lugar, eje3), ProductoEscalar(lugar, eje2), ProductoEscalar(lugar, eje1));
}

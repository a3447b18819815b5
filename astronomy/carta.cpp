/*
 * Keeps the moment and place of a chart and serves body positions from a cache that costs little
 * to read again. A date change either empties the cache or, within DeltaCache, leaves it at its
 * own date and records the distance in DiasDesdeCache. PosicionDeCache fills two sets of values
 * one hour apart on demand, derives daily speeds from them and extrapolates to Dia. The aspect
 * table is filled pair by pair from such positions and is dropped whenever the moment moves. Four
 * shared charts live behind global pointers owned by CrearCartasCompartidas and
 * LiberarCartasCompartidas.
 */
#include "astronomy/carta.h"

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "astronomy/solluna.h"
#include "foundations/calendario.h"
#include "foundations/sideral.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/texto1252.h"

double DeltaCache = 0.0;
bool ModoFicticio = false;
double AyanamsaReferenciaE = 23.8767;
std::int32_t NumeroArmonicos = 12;
double OrbeArmonico = 360.0 / 13.0;

TEfemerides* EfemeridesTransitos = nullptr;
TEfemerides* EfemeridesProgresiones = nullptr;
TEfemerides* EfemeridesAuxiliar = nullptr;
TCarta* CartaBusqueda = nullptr;

int SlotDeLetra(char letra) {
    // Every code read looks its letter up: a table by byte, built once.
    static constexpr auto slots = [] {
        std::array<unsigned char, 256> t{};
        // Slots are stored from 1 so that the zeros left in the table mean "no slot": 'W' gives 1,
        // '*' gives 29. The casts to unsigned char keep '\xEE' from becoming a negative index
        // where char is signed.
        for (int k = 0; k < NumeroSlots; ++k)
            t[static_cast<unsigned char>(PuntosCache[k])] = static_cast<unsigned char>(k + 1);
        return t;
    }();
    return slots[static_cast<unsigned char>(letra)];
}

void CrearCartasCompartidas() {
    // Releasing first lets this run again without leaking the earlier four; pointers copied from
    // the globals before that are then dangling.
    LiberarCartasCompartidas();
    EfemeridesTransitos = new TEfemerides;
    EfemeridesProgresiones = new TEfemerides;
    EfemeridesAuxiliar = new TEfemerides;
    CartaBusqueda = new TCarta;
}

void LiberarCartasCompartidas() {
    delete EfemeridesTransitos;
    delete EfemeridesProgresiones;
    delete EfemeridesAuxiliar;
    delete CartaBusqueda;
    // Null pointers make a second release harmless and let ReiniciarTodas skip charts that do not
    // exist.
    EfemeridesTransitos = EfemeridesProgresiones = EfemeridesAuxiliar = nullptr;
    CartaBusqueda = nullptr;
}

double AyanamsaSerieDeDia(double dia) { return PrecesionSerie(dia - 36524.5) + 23.8767; }

double AyanamsaDeAno(double anio) {
    double r = std::nearbyint(anio);
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too;
    // the cast below would be undefined for such values. A year of 1999.6 has already been rounded
    // to 2000.
    if (!(r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max()))
        throw std::out_of_range("AyanamsaDeAno: año fuera de rango"_cp);
    return AyanamsaClasica(FechaANumeroDia(static_cast<std::int32_t>(r), 1, 1, 0, 0, 0) + 364.5);
}

// ---- TAstroBase -----------------------------------------------------------------

void TAstroBase::FijarFecha(double x) { Dia = x; }
void TAstroBase::FijarLongitud(double longitud) { Longitud = longitud; }
void TAstroBase::FijarHusoHorario(double horas) { HusoHorario = horas; }
void TAstroBase::FijarLatitud(double latitud) { Latitud = latitud; }

void TAstroBase::AvanzarDiasConHora(double x) {
    AvanzarDias(x);
    // Example: from longitude 10, a quarter day forward gives 10 - 90 = -80. The normalising makes
    // it 280 and the next line brings it back to -80, keeping the range at -180..180.
    Longitud = NormalizarGrados(Longitud - 360.0 * x);
    if (Longitud > 180.0) Longitud -= 360.0;
}

void TAstroBase::AvanzarDias(double x) { Dia += x; }
double TAstroBase::Ayanamsa() { return AyanamsaClasica(Dia + 364.5); }
double TAstroBase::AyanamsaSerie() { return AyanamsaSerieDeDia(Dia); }
// With 1901-01-01 0h as day 1.0, adding 364.5 counts days from noon of 1899-12-31.
double TAstroBase::Oblicuidad() { return OblicuidadEcliptica(Dia + 364.5); }

void TAstroBase::FijarLugar(double zona, double latitud, double longitud) {
    HusoHorario = zona;
    Latitud = latitud;
    Longitud = longitud;
}

void TAstroBase::FijarFechaNumeros(int anio, int mes, int dia, int hora, int minuto, int segundo, double zona) {
    // FijarFecha is virtual, so a TEfemerides also deals with its cache here; writing Dia directly
    // would leave old positions in force.
    FijarFecha(FechaANumeroDia(anio, mes, dia, hora, minuto, segundo) + zona / 24.0);
    HusoHorario = zona;
}

bool TAstroBase::FijarFechaTextos(const std::string& fecha, const std::string& hora, const std::string& zona,
                                  double diaDefecto) {
    double horas = LeerHorasConSigno(zona);
    std::int32_t a, m, d, h, mi, s;
    bool fechaBien = LeerFecha(fecha, a, m, d);
    bool horaBien = LeerHora(hora, h, mi, s);
    bool bien = fechaBien && horaBien;
    if (bien)
        FijarFecha(FechaANumeroDia(a, m, d, h, mi, s) + horas / 24.0);
    else
        FijarFecha(diaDefecto);
    HusoHorario = horas;
    return bien;
}

void TAstroBase::ObtenerFecha(std::int32_t& anio, std::int32_t& mes, std::int32_t& dia, std::int32_t& hora,
                              std::int32_t& minuto, std::int32_t& segundo, double& zona) const {
    // Takes the zone off again, the reverse of FijarFechaNumeros, so the parts returned are local
    // time.
    NumeroDiaAFecha(Dia - HusoHorario / 24.0, anio, mes, dia, hora, minuto, segundo);
    zona = HusoHorario;
}

int TAstroBase::AnoDeCarta() const {
    std::int32_t a, m, d, h, mi, s;
    // The year is the local one: with zone -1, 00:30 on 1 January is 23:30 UT of the day before
    // but still counts for the new year.
    NumeroDiaAFecha(Dia - HusoHorario / 24.0, a, m, d, h, mi, s);
    return a;
}

int TAstroBase::MesDeCarta() const {
    std::int32_t a, m, d, h, mi, s;
    NumeroDiaAFecha(Dia - HusoHorario / 24.0, a, m, d, h, mi, s);
    return m;
}

void TAstroBase::FechaATexto(std::string& texto) const {
    std::string fecha, hora;
    // The added 1/259200 day is a third of a second; it carries a moment stored a hair below a
    // whole second past it.
    FechaATextos(Dia + 1.0 / 259200.0 - HusoHorario / 24.0, fecha, hora);
    std::string zona;
    if (HusoHorario != 0.0) {
        zona = " (" + Recortar(GradosATextoCorto(HusoHorario)) + ")";
        if (zona.size() > 24) zona.resize(24);
    }
    texto = hora + zona + " | " + fecha;
}

void TAstroBase::ReiniciarTodas() {
    TAstroBase* compartidas[] = {EfemeridesTransitos, EfemeridesAuxiliar, EfemeridesProgresiones, CartaBusqueda};
    for (TAstroBase* c : compartidas)
        if (c) c->ReiniciarCache();
    ReiniciarCache();
}

// ---- TEfemerides -----------------------------------------------------------------

void TEfemerides::ReiniciarCache() {
    // Makes Dia itself the cache date, which is why FijarFecha assigns Dia after calling this. The
    // stored numbers stay in place; clearing their flags is what forces them to be computed again.
    DiasDesdeCache = 0;
    CacheNueva = true;
    CacheUsada = false;
    AyanamsaValida = OblicuidadValida = TablaAspectosValida = false;
    FactorAspectos = 1.0;
    for (int k = 0; k < 2; ++k) {
        for (bool& b : Calculado[k]) b = false;
        Tiempos[k].NutacionCalculada = Tiempos[k].SolCalculado = Tiempos[k].ElementosCalculados = false;
        Tiempos[k].SolSimpleCalculado = Tiempos[k].LilithCalculada = false;
    }
}

void TEfemerides::FijarFecha(double x) {
    if (DeltaCache != 0.0) DeltaCache = 0.0;
    // Setting the same moment again keeps a cache that has already been read.
    if (CacheUsada && !CacheNueva && x == Dia) return;
    double base = Dia - DiasDesdeCache;
    if (std::fabs(base - x) >= DeltaCache)
        ReiniciarCache();
    else
        DiasDesdeCache = x - base;
    Dia = x;
}

void TEfemerides::AvanzarDias(double x) {
    // These three depend on Dia itself and are not extrapolated, so they fall even when the move
    // is small enough to keep the body positions.
    AyanamsaValida = OblicuidadValida = TablaAspectosValida = false;
    if (std::fabs(DiasDesdeCache + x) < DeltaCache) {
        DiasDesdeCache += x;
        Dia += x;
    } else {
        FijarFecha(Dia + x);
    }
}

double TEfemerides::Ayanamsa() {
    CacheUsada = true;
    CacheNueva = false;
    if (!AyanamsaValida) {
        // The series plus a fixed 0.0073 degrees, unlike the base class, which uses the classical
        // formula. AyanamsaSerie must carry the same addend to agree with this cached value.
        AyanamsaCache = AyanamsaSerieDeDia(Dia) + 0.0073;
        AyanamsaValida = true;
    }
    return AyanamsaCache;
}

double TEfemerides::AyanamsaSerie() { return AyanamsaSerieDeDia(Dia) + 0.0073; }

double TEfemerides::Oblicuidad() {
    CacheUsada = true;
    CacheNueva = false;
    if (!OblicuidadValida) {
        OblicuidadCache = OblicuidadEcliptica(Dia + 364.5);
        OblicuidadValida = true;
    }
    return OblicuidadCache;
}

bool TEfemerides::PosicionDeCache(char letra, bool helio, TPosicion& p) {
    int s = SlotDeLetra(letra);
    if (s == 0) return false;
    // Bodies are computed for the cache date, not for Dia; the distance between them is made up by
    // the speeds at the end.
    double base = Dia - DiasDesdeCache;
    // A planet, Pluto or a minor body read with its speeds takes both
    // moments in one pass.
    if (!(SoloPosiciones && DiasDesdeCache == 0.0)) {
        CalcularPlanetaEnDosMomentos(letra, s, base);
        CalcularOrbitaEnDosMomentos(letra, s, base);
    }
    CalcularPunto(letra, 0, s, base);
    if (!Calculado[0][s]) return false;
    // Selects the column: 1, 3, 5 are geocentric longitude, latitude and distance, and 2, 4, 6 the
    // heliocentric ones.
    const int c = helio ? 2 : 1;
    const double* v0 = Valores[0][s].Valor;
    if (SoloPosiciones && DiasDesdeCache == 0.0) {
        p.VelLongitud = p.VelLatitud = p.VelDistancia = 0.0;
        p.Longitud = NormalizarGrados(v0[c]);
        p.Latitud = v0[c + 2];
        p.Distancia = v0[c + 4];
        p.Dia = Dia;
        p.Codigo = std::string(1, letra);
        return true;
    }
    CalcularPunto(letra, 1, s, base + 1.0 / 24.0);
    if (!Calculado[1][s]) return false;
    const double* v1 = Valores[1][s].Valor;
    // The shorter way round is taken so that crossing 0 degrees does not spoil the speed: from
    // 359.99 to 0.03 is 0.04 in the hour, or 0.96 per day.
    double dl = NormalizarGrados(v1[c] - v0[c]);
    if (dl > 180.0) dl -= 360.0;
    p.VelLongitud = dl * 24.0;
    p.VelLatitud = (v1[c + 2] - v0[c + 2]) * 24.0;
    p.VelDistancia = (v1[c + 4] - v0[c + 4]) * 24.0;
    p.Longitud = NormalizarGrados(v0[c] + DiasDesdeCache * p.VelLongitud);
    p.Latitud = v0[c + 2] + DiasDesdeCache * p.VelLatitud;
    p.Distancia = v0[c + 4] + DiasDesdeCache * p.VelDistancia;
    p.Dia = Dia;
    p.Codigo = std::string(1, letra);
    return true;
}

namespace {

void ComprobarIndiceAspecto(int i) {
    if (i < 0 || i > NumeroSlots) throw std::out_of_range("tabla de aspectos: índice fuera de rango"_cp);
}

}  // namespace

std::int32_t ArmonicoMasCercano(TEntradaAspecto& entrada, double factor, double segunda, double primera) {
    double orbe = 1.001 * OrbeArmonico;
    std::int32_t mejor = -1;
    for (std::int32_t k = 1; k <= NumeroArmonicos; ++k) {
        // The separation is multiplied by k, so an exact aspect of that harmonic lands on 0. A
        // separation of 118 with factor 1 gives 354 for k = 3, a deviation of -6 degrees, stored
        // as -360 minutes.
        double d = NormalizarGrados(NormalizarGrados(segunda - primera) * k * factor);
        if (d > 180.0) d -= 360.0;
        if (std::fabs(d) < orbe) {
            entrada.Armonico = k;
            entrada.Minutos = static_cast<std::int32_t>(std::nearbyint(d * 60.0));
            // The orb shrinks to the best deviation so far, and the strict comparison leaves ties
            // with the lower harmonic. For 118 degrees, k = 6 deviates by -12 and does not replace
            // k = 3.
            orbe = std::fabs(d);
            mejor = k;
        }
    }
    return mejor;
}

std::int32_t TEfemerides::ArmonicoDeAspecto(const TOpcionesCarta& opciones, char primera, char segunda,
                                            double factor, TEntradaAspecto& par) {
    // Entries hold for one factor, so another factor, or a moved date, empties the whole table
    // before it is read.
    if (FactorAspectos != factor || !TablaAspectosValida) {
        TablaAspectosValida = true;
        FactorAspectos = factor;
        for (auto& fila : TablaAspectos)
            for (TEntradaAspecto& e : fila) e = TEntradaAspecto{};
    }
    int i = SlotDeLetra(primera), j = SlotDeLetra(segunda);
    ComprobarIndiceAspecto(i);
    ComprobarIndiceAspecto(j);
    TEntradaAspecto& entrada = TablaAspectos[i][j];
    // Slot 0 marks a letter without a slot and is not computed. A pair with no aspect also holds
    // -1, so it is worked out again at each request.
    if (entrada.Armonico == -1 && i * j > 0) {
        TPosicion p1, p2;
        if (!PosicionPorCodigo(opciones, std::string(1, primera), p1) ||
            !PosicionPorCodigo(opciones, std::string(1, segunda), p2))
            return entrada.Armonico;
        ArmonicoMasCercano(entrada, factor, p2.Longitud, p1.Longitud);
    }
    par = entrada;
    return entrada.Armonico;
}

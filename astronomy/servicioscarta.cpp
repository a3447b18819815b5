/*
 * Supplies records of the current moment, ages in years, period texts turned into years, and two
 * optional trace writers. The clock comes from Plataforma() and its zone is negated, because the
 * program counts the hours added to local time to reach UT. EdadDesde joins the parts: given an
 * empty text, it has RegistroAhora fill a record and passes that date to EdadEnFecha. The trace
 * pointers are shared state, null while closed, and the open and close functions own the writers
 * behind them.
 */
#include "astronomy/servicioscarta.h"

#include <cmath>
#include <stdexcept>

#include "astronomy/busquedas.h"
#include "astronomy/carta.h"
#include "astronomy/cuerpos.h"
#include "astronomy/expresionespunto.h"
#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/parametros.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "platform/servicios.h"

// Texts and numbers describe the same point and must change together: 40:24 N is 40 + 24/60 =
// 40.4, and 3:41 W is -(3 + 41/60) = -3.6833, west being negative.
const TLugarPorDefecto LugarPorDefecto = {"Madrid", "40:24 N", "3:41 W", 40.4f, -3.6833f};

EscritorTexto* TrazaMomentos = nullptr;
EscritorTexto* TrazaHorizontal = nullptr;

// Formats the size alone and puts the sign in front. A zone of -0.0, which RegistroAhora gets by
// negating 0, is not below 0 and so shows no minus.
std::string TextoZona(double zona) {
    std::string t = Recortar(GradosATextoCorto(std::fabs(zona)));
    return zona < 0 ? "-" + t : t;
}

namespace {

void PonerLugarPorDefecto(TRegistroNatal& r) {
    r.Copias = 1;
    r.LugarActivo = 1;
    r.Lugares[0].Lugar = LugarPorDefecto.Lugar;
    r.Lugares[0].Latitud = LugarPorDefecto.Latitud;
    r.Lugares[0].Longitud = LugarPorDefecto.Longitud;
}

}  // namespace

void RegistroAhora(bool conLugar, TRegistroNatal& r) {
    Servicios& sistema = Plataforma();
    const std::time_t ahora = sistema.AhoraUTC();
    // East of Greenwich is positive for the system; the program's zone is
    // what is added to local time to reach universal time.
    const double este = sistema.DiferenciaHorariaLocal(ahora);
    const double zona = -este;
    // The system clock counts seconds from 1970, so they become days on top of that date's day
    // number: 43200 seconds add 0.5.
    const double ut = FechaANumeroDia(1970, 1, 1, 0, 0, 0) + static_cast<double>(ahora) / 86400.0;
    r.DiaJuliano = ut;
    r.Nombre = "ahora";
    FechaATextos(ut - zona / 24.0, r.Fecha, r.Hora);
    // The time field shows the time, not the column it was padded to.
    r.Hora = Recortar(r.Hora);
    r.DifGMT = TextoZona(zona);
    r.DifGMT2.clear();
    r.Comentario = "generado por programa";
    r.Codigo.clear();
    r.ZonaNum = static_cast<float>(zona);
    // The numeric coordinates are set even without conLugar, which governs just the place texts,
    // Copias and LugarActivo.
    r.LatitudNum = LugarPorDefecto.LatitudNum;
    r.LongitudNum = LugarPorDefecto.LongitudNum;
    if (conLugar) PonerLugarPorDefecto(r);
}

// Leaves DiaJuliano, ZonaNum and the numeric coordinates as the caller had them.
void RegistroParaSalirDelPaso(TRegistroNatal& r, double zona, double dia) {
    r.Nombre = "ahora";
    FechaATextos(dia, r.Fecha, r.Hora);
    r.Hora = Recortar(r.Hora);
    r.DifGMT = TextoZona(zona);
    r.DifGMT2.clear();
    r.Comentario = "para salir del paso";
    r.Codigo.clear();
    PonerLugarPorDefecto(r);
}

double EdadEnFecha(const TRegistroNatal& r, const std::string& fecha) {
    double zona = LeerHorasConSigno(r.DifGMT);
    std::int32_t a, m, d, h, mi, s;
    bool horaBien = LeerHora(r.Hora, h, mi, s);
    double nacimiento = 0.0;
    if (LeerFecha(r.Fecha, a, m, d) && horaBien) nacimiento = FechaANumeroDia(a, m, d, h, mi, s) + zona / 24.0;
    // Starting the target at the birth makes the age 0 when the target date or the clock time
    // cannot be read.
    double objetivo = nacimiento;
    std::int32_t a2, m2, d2;
    if (LeerFecha(fecha, a2, m2, d2) && horaBien) objetivo = FechaANumeroDia(a2, m2, d2, h, mi, s);
    return (objetivo - nacimiento) / 365.2422;
}

// Three separators leave room for a leading minus, as in "-500-3-21", while "-5" has one and stays
// a number.
bool EsTextoDeFecha(const std::string& texto) {
    int separadores = 0;
    for (char c : texto)
        if (c == '-' || c == '/') ++separadores;
    return separadores == 2 || separadores == 3;
}

double LeerFechaOValor(const TRegistroNatal& r, const std::string& texto, double defecto) {
    if (EsTextoDeFecha(texto)) return EdadEnFecha(r, texto);
    return TextoAReal(texto, defecto);
}

double EdadDesde(const std::string& fechaDada) {
    std::string fecha = fechaDada.substr(0, 24);
    TRegistroNatal vacio;
    const TRegistroNatal& actual = RegistroActual ? *RegistroActual : vacio;
    if (Recortar(fecha).empty()) {
        TRegistroNatal reloj;
        // With a shared clock record present, an empty text also overwrites that record with the
        // current moment.
        TRegistroNatal& destino = RegistroReloj ? *RegistroReloj : reloj;
        RegistroAhora(true, destino);
        fecha = destino.Fecha;
    }
    return EdadEnFecha(actual, fecha);
}

double LeerPeriodo(const std::string& texto) {
    bool ok = false;
    return LeerPeriodo(texto, ok);
}

double LeerPeriodo(const std::string& texto, bool& ok) {
    std::size_t k = texto.find('x');
    if (k == std::string::npos) k = texto.find('X');
    if (k != std::string::npos) {
        bool okVeces = false;
        const int n = TextoAEntero(texto.substr(0, k), 1, okVeces);
        // The rest is read by recursion: "3x30d" gives 3 * (30 * 0.0027379) = 0.2464 years.
        const double r = n * LeerPeriodo(texto.substr(k + 1), ok);
        // "x5" is one time five; a count that is no number leaves the text unread.
        if (!okVeces && k > 0) ok = false;
        return r;
    }
    static const std::string cuerpos = "lhvetmjNsunp";
    ok = true;
    // The first letter alone decides here, so "m" is a body while "1m" goes on to the unit suffix
    // below.
    if (!texto.empty() && cuerpos.find(texto[0]) != std::string::npos)
        return PeriodoDeCuerpo(std::string(1, texto[0])) / 365.2422;
    std::string resto = texto;
    char unidad = 'a';
    if (!resto.empty() && std::string("amdh").find(resto.back()) != std::string::npos) {
        unidad = resto.back();
        resto.pop_back();
    }
    double factor = 1.0;
    // One day is 1 / 365.2422 of a year; the month factor is 27.3216 days over the same year.
    if (unidad == 'd') factor = 0.0027379092558307886;
    else if (unidad == 'm') factor = 0.07480401259766807;
    if (EsNumero(resto)) return TextoAReal(resto, 1.0) * factor;
    ok = false;
    return 12.0;
}

namespace {

// Opening an open trace closes and frees the earlier writer first, so one writer at most exists
// per pointer.
void Abrir(EscritorTexto*& traza, const char* nombre) {
    if (traza) {
        traza->Cerrar();
        delete traza;
    }
    traza = new EscritorTexto(CarpetaTrabajo() / nombre);
}

void Cerrar(EscritorTexto*& traza, const char* nombre) {
    if (!traza) return;
    bool bien = traza->CerrarSinDejarVacio();
    // Freed and nulled before the throw, so a failed write still leaves the trace closed and its
    // pointer testable.
    delete traza;
    traza = nullptr;
    if (!bien) throw std::runtime_error(std::string("no se pudo escribir ") + nombre);
}

}  // namespace

void AbrirAuxEfem() { Abrir(TrazaMomentos, "auxefem.zil"); }
void CerrarAuxEfem() { Cerrar(TrazaMomentos, "auxefem.zil"); }
void AbrirAuxAzim() { Abrir(TrazaHorizontal, "auxazim.zil"); }
void CerrarAuxAzim() { Cerrar(TrazaHorizontal, "auxazim.zil"); }

void IniciarValoresCarta() {
    NumeroArmonicos = 12;
    OrbeArmonico = 360.0 / 13.0;
    InicioCiclo = 0.0;
    FinCiclo = 365.2422;
    ModoFicticio = false;
    AyanamsaReferenciaE = 23.8767;
    LimiteLatitudEstrellas = 7.0;
    LimiteMagnitudEstrellas = 6.5;
    SeleccionEstrellas.clear();
    AltaPrecision = false;
    UltimoNumeroDePuntos = 1.0f;
    if (TrazaMomentos) {
        delete TrazaMomentos;
        TrazaMomentos = nullptr;
    }
}

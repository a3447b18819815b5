/*
 * Turns typed dates, times, zones, angles and ranges into numbers, writes day numbers back as
 * text, and lays out the marks of a calendar axis. The lenient readers split a text with
 * PartirPorCaracter and hand fallback values to the number parser; the checked readers go through
 * Cifras and PartesEnteras, refuse what does not fit, and store their results only on success.
 * LeerRango passes its first field to InicioDeRango, which also sets the global ModoRango. The
 * writers break a day number into a FechaHora with Partir and format that.
 */
#include "foundations/textofecha.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundations/calendario.h"
#include "foundations/limites.h"
#include "foundations/utilidades.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"

// Set by InicioDeRango: cleared on entry and raised only for a start beginning with S, so it
// describes the last range read.
bool ModoRango = false;

const std::array<const char*, 13> AbreviaturasMesesCalendario = {
    "", "Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};

namespace {

// PartirPorCaracter cuts longer parts to this many characters.
constexpr std::size_t kLargoParte = 12;
// Day number of the Unix epoch (1970-01-01 0h).
constexpr double kDiaEpocaUnix = 25203.0;
// Added by the writers so that a moment a hair before a whole second is
// written with that second: 0.3 s.
constexpr double kTresDecimasSegundo = 1.0 / 288000.0;

// snprintf cuts the result at 63 characters, so this is for short fields only.
std::string Formato(const char* fmt, auto... args) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

// Every blank from position `desde` (0-based) on becomes "0".
std::string CerosDesde(std::string s, std::size_t desde) {
    for (std::size_t i = desde; i < s.size(); ++i)
        if (s[i] == ' ') s[i] = '0';
    return s;
}

// Removes blanks inside the text as well as at its ends, so "12 : 30" becomes "12:30".
std::string SinBlancos(std::string s) {
    std::erase(s, ' ');
    return s;
}

struct FechaHora {
    std::int32_t ano, mes, dia, hora, minuto, segundo;
};

FechaHora Partir(double x) {
    FechaHora f{};
    NumeroDiaAFecha(x, f.ano, f.mes, f.dia, f.hora, f.minuto, f.segundo);
    return f;
}

// The hour is passed as a decimal number, 12:30:00 as 12.5, because GradosATexto writes hours and
// degrees alike.
std::string TextoHora(const FechaHora& f) {
    return GradosATexto(f.hora + f.minuto / 60.0 + f.segundo / 3600.0);
}

std::string FechaSimple(std::int32_t a, std::int32_t m, std::int32_t d) {
    return std::to_string(d) + "/" + std::to_string(m) + "/" + std::to_string(a);
}

// Day and month are padded with blanks, not zeros: 5 March 2001 gives " 5/ 3/2001".
std::string FechaRellena(std::int32_t a, std::int32_t m, std::int32_t d) {
    return Formato("%2d/%2d/", d, m) + std::to_string(a);
}

// Today's local date from the platform clock.
void FechaLocalHoy(std::int32_t& a, std::int32_t& m, std::int32_t& d) {
    Servicios& p = Plataforma();
    const std::time_t t = p.AhoraUTC();
    // The local difference comes in hours and is added as seconds before the division by 86400
    // turns the sum into days.
    const double local = static_cast<double>(t) + p.DiferenciaHorariaLocal(t) * 3600.0;
    std::int32_t h, mi, s;
    NumeroDiaAFecha(kDiaEpocaUnix + local / 86400.0, a, m, d, h, mi, s);
}

// Two-digit year label: third and fourth character of the text of year + 1000.
std::string EtiquetaAno(std::int32_t ano) {
    // Adding 1000 keeps the leading zero of early years in a century: 2005 becomes 3005 and gives
    // "05", 1987 becomes 2987 and gives "87".
    const std::string s = std::to_string(static_cast<long long>(ano) + 1000);
    return s.size() > 2 ? s.substr(2, 2) : std::string();
}

// The second modulus brings negative day numbers into 0..6, so -1 gives 6. Day 25203, 1 January
// 1970, a Thursday, leaves 3; Sunday, three days later, leaves 6.
bool EsDomingo(long long d) { return ((d % 7) + 7) % 7 == 6; }

}  // namespace

// ---- Reading ------------------------------------------------------------------

int PartirPorCaracter(const std::string& texto, char separador, std::vector<std::string>& partes) {
    partes.clear();
    std::string s = SinBlancos(texto);
    // The added separator closes the last part, so the loop needs no special case after it. An
    // empty text therefore gives one empty part, and "5/3/" gives three parts, the last one empty.
    s += separador;
    std::size_t inicio = 0;
    for (std::size_t p = s.find(separador); p != std::string::npos; p = s.find(separador, inicio)) {
        partes.push_back(s.substr(inicio, std::min(p - inicio, kLargoParte)));
        inicio = p + 1;
    }
    return static_cast<int>(partes.size());
}

// Accepts "d/m/y" or "d-m-y". The three outputs are written even when the result is false, so
// callers must test it. Only the year is checked for range here; LeerFechaComprobada also checks
// the month and the day.
bool LeerFecha(const std::string& texto, std::int32_t& ano, std::int32_t& mes, std::int32_t& dia) {
    std::vector<std::string> partes;
    int n = PartirPorCaracter(texto, '/', partes);
    // The second split replaces the parts of the first, so a text that yields three parts with
    // neither separator fails the n == 3 test below.
    if (n != 3) n = PartirPorCaracter(texto, '-', partes);
    // Missing parts read as empty text, which keeps the three reads below within bounds when fewer
    // were found.
    auto parte = [&partes](std::size_t i) { return i < partes.size() ? partes[i] : std::string(); };
    bool okd, okm, oka;
    dia = TextoAEntero(parte(0), 1, okd);
    mes = TextoAEntero(parte(1), 1, okm);
    ano = TextoAEntero(parte(2), 1900, oka);
    return n == 3 && okd && okm && oka && AnoEnCalendario(ano);
}

// Parts left out count as zero and those after the third are ignored, so "7" is 7:00:00. The
// limits 24 and 60 are not applied here.
bool LeerHora(const std::string& texto, std::int32_t& hora, std::int32_t& minuto, std::int32_t& segundo) {
    std::vector<std::string> partes;
    // A blank text is skipped because splitting it would give one empty part to parse; with no
    // parts at all the time is 0:00:00 and the result true.
    if (!Recortar(texto).empty()) PartirPorCaracter(texto, ':', partes);
    bool todo = true;
    auto leer = [&](std::size_t i) {
        if (i >= partes.size()) return 0;
        bool ok;
        const int v = TextoAEntero(partes[i], 0, ok);
        todo = todo && ok;
        return v;
    };
    hora = leer(0);
    minuto = leer(1);
    segundo = leer(2);
    return todo;
}

double LeerHorasConSigno(const std::string& texto) {
    std::string s = texto;
    double signo = 1.0;
    if (const auto p = s.find('-'); p != std::string::npos) {
        // The sign is taken out before parsing because a whole hour of 0 cannot carry it: "-0:30"
        // must give -0.5, not 0.5.
        s.erase(p, 1);
        signo = -1.0;
    }
    std::int32_t h, m, seg;
    LeerHora(s, h, m, seg);
    return signo * (h + (m + seg / 60.0) / 60.0);
}

double TextosAFecha(const std::string& fecha, const std::string& hora, const std::string& zona,
                    double defecto, double& zona_horas) {
    // The zone is read first, so zona_horas is set even when the date or time fails and defecto is
    // returned.
    zona_horas = LeerHorasConSigno(zona);
    std::int32_t a, m, d, h, mi, s;
    const bool okf = LeerFecha(fecha, a, m, d);
    const bool okh = LeerHora(hora, h, mi, s);
    if (!okf || !okh) return defecto;
    // The zone is added to the written time: 13:00 with "-1:00" becomes 12:00, or 1/24 of a day
    // less.
    return FechaANumeroDia(a, m, d, h, mi, s) + zona_horas / 24.0;
}

double TextosAFechaSimple(const std::string& fecha, const std::string& hora, const std::string& zona,
                          double defecto) {
    double z;
    return TextosAFecha(fecha, hora, zona, defecto, z);
}

double TextoFechaHoraAFecha(const std::string& texto) {
    std::string s = texto;
    // The time stands before the first slash and the date after it, as in "12:30/5/3/1990". A text
    // without a slash, such as "5-3-1990", gets midnight put in front; a date that cannot be read
    // gives 0.0.
    if (s.find('/') == std::string::npos) s = "0:00:00/" + s;
    const auto p = s.find('/');
    return TextosAFechaSimple(s.substr(p + 1), s.substr(0, p), "0:00:00", 0.0);
}

// Here horas is a shift added to the given moment, with the same sign rule as the zone in
// TextosAFecha.
double FechaDeNumeros(std::int32_t ano, std::int32_t mes, std::int32_t dia, std::int32_t hora,
                      std::int32_t minuto, std::int32_t segundo, double horas) {
    return FechaANumeroDia(ano, mes, dia, hora, minuto, segundo) + horas / 24.0;
}

bool LeerAnguloConHemisferio(const std::string& texto, const std::string& positivas,
                             const std::string& negativas, double& grados) {
    std::string s = texto;
    bool negativo = false;
    // Hemisphere letters may stand anywhere; they become blanks, which PartirPorCaracter then
    // removes. The last part of the sign is settled further down.
    for (char& c : s) {
        if (positivas.find(c) != std::string::npos) {
            c = ' ';
        } else if (negativas.find(c) != std::string::npos) {
            c = ' ';
            negativo = true;
        }
    }
    std::vector<std::string> partes;
    PartirPorCaracter(s, ':', partes);
    auto leer = [&partes](std::size_t i) { return i < partes.size() ? TextoAEntero(partes[i], 0) : 0; };
    // A minus sign on the degrees negates the whole angle ("-3:30" is -3.5).
    if (!partes.empty() && !partes[0].empty() && partes[0][0] == '-') negativo = !negativo;
    // The degrees lose their own sign here, since negativo already holds it. A minus and a
    // negative letter cancel out: "-3:30" with a negative letter gives 3.5.
    const double g = std::abs(leer(0)) + (leer(1) + leer(2) / 60.0) / 60.0;
    grados = negativo ? -g : g;
    return true;
}

// ---- Checked reading ----------------------------------------------------------

const char* const MensajeFechaNoValida = "fecha no válida"_cp;
const char* const MensajeHoraNoValida = "hora no válida"_cp;
const char* const MensajeZonaNoValida = "diferencia horaria no válida"_cp;
const char* const MensajeLatitudNoValida = "latitud no válida"_cp;
const char* const MensajeLongitudNoValida = "longitud no válida"_cp;

namespace {

// A whole number written with digits only (blanks around it allowed); values
// beyond nine digits are refused rather than overflowed.
bool Cifras(std::string_view t, std::int32_t& v) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    // Nine digits reach 999999999, which fits in 32 bits, so the sum below cannot overflow.
    // Leading zeros count towards the nine.
    if (t.empty() || t.size() > 9) return false;
    std::int32_t r = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return false;
        r = r * 10 + (c - '0');
    }
    // The output is touched only once the whole text has passed.
    v = r;
    return true;
}

// Parts separated by `sep`, each a whole number; between `minimo` and `maximo` parts.
bool PartesEnteras(std::string_view t, char sep, std::size_t minimo, std::size_t maximo,
                   std::array<std::int32_t, 3>& v) {
    // Parts that are not written stay 0, so "12:30" gives 12, 30, 0.
    v = {0, 0, 0};
    std::size_t n = 0;
    while (true) {
        const std::size_t p = t.find(sep);
        // The count is tested before v[n] is used, which keeps the index inside the array as long
        // as maximo is at most 3. An empty part, as at the end of "12:", is refused by Cifras.
        if (n >= maximo || !Cifras(t.substr(0, p), v[n])) return false;
        ++n;
        if (p == std::string_view::npos) break;
        t.remove_prefix(p + 1);
    }
    return n >= minimo;
}

bool Bisiesto(std::int32_t a) {
    // Julian up to 1582; years before 1 count historically (-1 is 1 BC, a leap year).
    if (a <= 0) return (a + 1) % 4 == 0 || a == 0;
    // Under this rule 1500 is a leap year; under the next one 1900 is not and 2000 is.
    if (a <= 1582) return a % 4 == 0;
    return (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
}

// Hours, minutes and seconds of a time text with their limits (hours below `horasTope`).
bool HoraComprobada(std::string_view t, std::array<std::int32_t, 3>& v) {
    // The hours are left unlimited, as callers differ: LeerHoraComprobada stops below 24,
    // LeerZonaComprobada at 14.
    return PartesEnteras(t, ':', 1, 3, v) && v[1] < 60 && v[2] < 60;
}

}  // namespace

// Requires a real day, month and year, and leaves the outputs unchanged when it returns false.
bool LeerFechaComprobada(const std::string& texto, std::int32_t& ano, std::int32_t& mes, std::int32_t& dia) {
    std::string_view t = texto;
    const char sep = t.find('/') != std::string_view::npos ? '/' : '-';
    std::array<std::int32_t, 3> v{};
    // A year may carry a sign: with "-" as separator only "d-m--y" would hold one, which nobody writes.
    std::size_t ultimo = t.rfind(sep);
    // Cutting at the last separator sets the year apart from day and month, so that only the year
    // may have a sign.
    if (ultimo == std::string_view::npos) return false;
    std::string_view cabeza = t.substr(0, ultimo);
    std::string_view cola = t.substr(ultimo + 1);
    bool negativo = false;
    // With slashes, "15/3/-44" gives the year -44. With dashes, "15-3--44" leaves "15-3-" as the
    // head, whose empty third part is refused.
    if (sep == '/') {
        while (!cola.empty() && cola.front() == ' ') cola.remove_prefix(1);
        if (!cola.empty() && cola.front() == '-') {
            negativo = true;
            cola.remove_prefix(1);
        }
    }
    std::array<std::int32_t, 3> dm{};
    std::int32_t a = 0;
    if (!PartesEnteras(cabeza, sep, 2, 2, dm) || !Cifras(cola, a)) return false;
    v = {dm[0], dm[1], negativo ? -a : a};
    // The month must be checked before the next line uses it as an index into DiasDelMes.
    if (v[1] < 1 || v[1] > 12 || v[0] < 1 || !AnoEnCalendario(v[2])) return false;
    // The year decides the length of February, so 29/2/2000 passes this limit through Bisiesto,
    // while other months and years take the table's value.
    const std::int32_t largo = v[1] == 2 && Bisiesto(v[2]) ? 29 : DiasDelMes[std::size_t(v[1])];
    if (v[0] > largo) return false;
    dia = v[0];
    mes = v[1];
    ano = v[2];
    return true;
}

bool LeerHoraComprobada(const std::string& texto, std::int32_t& hora, std::int32_t& minuto, std::int32_t& segundo) {
    std::array<std::int32_t, 3> v{};
    // A blank time is accepted as 0:00:00. HoraComprobada runs before v[0] is compared, so the
    // hour is already filled in; "24:00" is refused.
    if (!Recortar(texto).empty() && (!HoraComprobada(texto, v) || v[0] >= 24)) return false;
    hora = v[0];
    minuto = v[1];
    segundo = v[2];
    return true;
}

// A blank zone counts as 0, but a sign with nothing after it is refused. The value in horas
// changes only on success.
bool LeerZonaComprobada(const std::string& texto, double& horas) {
    std::string t = SinBlancos(texto);
    double signo = 1.0;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        signo = t[0] == '-' ? -1.0 : 1.0;
        t.erase(0, 1);
        if (t.empty()) return false;
    }
    std::array<std::int32_t, 3> v{};
    if (!t.empty() && !HoraComprobada(t, v)) return false;
    const double h = v[0] + (v[1] + v[2] / 60.0) / 60.0;
    // Minutes and seconds count towards the limit: "14:00" passes and "14:01" does not.
    if (h > 14.0) return false;
    horas = signo * h;
    return true;
}

bool LeerCoordenadaComprobada(const std::string& texto, bool latitud, double& grados) {
    const std::string positivas = latitud ? "Nn" : "Ee";
    const std::string negativas = latitud ? "Ss" : "WwOo";
    std::string t = Recortar(texto);
    bool negativo = false;
    bool letra = false;
    // One hemisphere letter, at either end.
    auto quitar = [&](bool alFinal) {
        // An empty text has no first or last character to look at.
        if (t.empty()) return;
        const char c = alFinal ? t.back() : t.front();
        const bool pos = positivas.find(c) != std::string::npos;
        const bool neg = negativas.find(c) != std::string::npos;
        if (!pos && !neg) return;
        if (alFinal) t.pop_back();
        else t.erase(0, 1);
        t = Recortar(t);
        negativo = neg;
        letra = true;
    };
    quitar(true);
    // The front is tried only when the end had no letter, so in "N 12 S" the N stays and makes the
    // number check fail.
    if (!letra) quitar(false);
    // A minus is read only in place of a letter. In "-12:30 S" it stays in the text, and Cifras
    // refuses it.
    if (!letra && !t.empty() && t[0] == '-') {
        negativo = true;
        t = Recortar(t.substr(1));
    }
    std::array<std::int32_t, 3> v{};
    if (!PartesEnteras(t, ':', 1, 3, v) || v[1] >= 60 || v[2] >= 60) return false;
    const double g = v[0] + (v[1] + v[2] / 60.0) / 60.0;
    // The limit itself is allowed: latitude 90:00:00 passes, 90:00:01 does not.
    if (g > (latitud ? 90.0 : 180.0)) return false;
    grados = negativo ? -g : g;
    return true;
}

// Returns the message of the first field that fails, in the order of the parameters, or an empty
// string when all pass. The values read are dropped.
std::string ComprobarTextosNatales(const std::string& fecha, const std::string& hora, const std::string& zona,
                                   const std::string& latitud, const std::string& longitud) {
    std::int32_t a, m, d;
    double x;
    if (!LeerFechaComprobada(fecha, a, m, d)) return MensajeFechaNoValida;
    // The date variables serve again as places for the time; neither result is used.
    if (!LeerHoraComprobada(hora, a, m, d)) return MensajeHoraNoValida;
    if (!LeerZonaComprobada(zona, x)) return MensajeZonaNoValida;
    if (!LeerCoordenadaComprobada(latitud, true, x)) return MensajeLatitudNoValida;
    if (!LeerCoordenadaComprobada(longitud, false, x)) return MensajeLongitudNoValida;
    return {};
}

int NumeroMes(const std::string& texto) {
    static const std::string meses = " JAN FEB MAR APR MAY JUN JUL AUG SEP OCT NOV DEC ";
    // The blanks on both sides keep part of a name from matching, and an empty text becomes two
    // blanks, which the list does not contain.
    const auto p = meses.find(" " + MayusculasSinAcentos(texto) + " ");
    if (p == std::string::npos) return 0;
    // Each name takes four characters with its blank: JAN is found at 0 and gives 4 / 4 = 1, DEC
    // at 44 and gives 48 / 4 = 12.
    return static_cast<int>((p + 1 + 3) / 4);
}

std::string AnoConSigno(const std::string& texto) {
    // A leading B marks a year before the era, so "B44" becomes "-44".
    if (!texto.empty() && (texto[0] == 'B' || texto[0] == 'b')) return "-" + texto.substr(1);
    return texto;
}

// Reorders year, month name and day into the "d/m/y" that LeerFecha takes: "1990-MAR-05" becomes
// "05/3/1990".
std::string NormalizarTextoFecha(const std::string& texto, const std::string& /*modo*/) {
    std::string s = texto;
    // Dashes become blanks, so a minus on the year is lost here; a B in front is what makes the
    // year negative.
    for (char& c : s)
        if (c == '-') c = ' ';
    s = Recortar(s);
    std::vector<std::string> palabras;
    std::size_t i = 0;
    while (i < s.size() && palabras.size() < 3) {
        while (i < s.size() && s[i] == ' ') ++i;
        const std::size_t fin = std::min(s.find(' ', i), s.size());
        if (fin > i) palabras.push_back(s.substr(i, std::min<std::size_t>(fin - i, 6)));
        i = fin;
    }
    // Missing words become empty strings, and NumeroMes turns an empty or unknown month into 0.
    palabras.resize(3);
    return palabras[2] + "/" + std::to_string(NumeroMes(palabras[1])) + "/" + AnoConSigno(palabras[0]);
}

// The first match wins, so the order decides: "''" must come before "'", which it contains, and
// "hora" or "dia" must meet h or d before the a. With no match the unit is 'd'.
char UnidadDePeriodo(const std::string& texto) {
    auto tiene = [&texto](const char* s) { return texto.find(s) != std::string::npos; };
    if (tiene("/")) return '/';
    if (tiene("g")) return 'g';
    if (tiene("''")) return 's';
    if (tiene("'")) return '\'';
    if (tiene("h")) return 'h';
    if (tiene("d")) return 'd';
    if (tiene("m")) return 'm';
    if (tiene("a")) return 'a';
    return 'd';
}

double LeerDuracion(const std::string& texto) {
    std::string cifras = DejarLetras(texto, "0123456789.");
    // Only the number is wanted here; the unit is found separately by UnidadDePeriodo. It is cut
    // to 12 characters before parsing.
    if (cifras.size() > 12) cifras.resize(12);
    return TextoAReal(cifras, 1.0);
}

double LeerDesplazamiento(const std::string& texto, bool& falta) {
    std::string resto;
    if (const auto p = texto.find('+'); p != std::string::npos) {
        resto = texto.substr(p + 1);
    } else if (const auto q = texto.find('-'); q != std::string::npos) {
        // The minus stays in the text and makes the value negative, whereas the plus is left out:
        // "H+30" gives 30 and "H-30" gives -30. Without either sign, falta is true and the offset
        // 0.
        resto = texto.substr(q);
    } else {
        falta = true;
        return 0.0;
    }
    bool ok;
    const double v = TextoAReal(resto, 0.0, ok);
    falta = !ok;
    return v;
}

// The first letter of inicio chooses how the start is found, and actual is the current day number
// that C, N and S build on. Other texts are read as a date at midnight, with 0.0 if that fails.
double InicioDeRango(const std::string& inicio, int cuenta, double paso, double actual) {
    ModoRango = false;
    const char c = inicio.empty() ? ' ' : inicio[0];
    bool falta;
    switch (c) {
        case 'C': case 'c':
            // Places actual in the middle by half the count: 100 with a count of 10 starts at 95.
            return static_cast<double>(Round(actual - cuenta / 2.0));
        case 'H': case 'h': {
            std::int32_t a, m, d;
            FechaLocalHoy(a, m, d);
            const double hoy = TextosAFechaSimple(FechaSimple(a, m, d), "0:00:00", "0:00:00", 0.0);
            const double desp = LeerDesplazamiento(inicio, falta);
            // Without an offset today falls in the middle of the range, and the step counts: 10
            // dates 2 days apart start 10 days back.
            if (falta) return static_cast<double>(Round(hoy - cuenta * paso / 2.0));
            return static_cast<double>(Round(hoy + static_cast<double>(Round(desp))));
        }
        case 'M': case 'm': {
            std::int32_t a, m, d;
            FechaLocalHoy(a, m, d);
            const double desp = LeerDesplazamiento(inicio, falta);
            // Offsets beyond the calendar's years are held at its ends.
            const long long maximo = 12LL * AnoMaximoCalendario;
            long long mes = m + std::clamp<long long>(Round(desp), -maximo, maximo);
            long long ano = a;
            // Months past December carry into the year: November plus 3 is 14, which gives
            // February of the next year.
            if (mes > 12) {
                ano += (mes - 1) / 12;
                mes = (mes - 1) % 12 + 1;
            }
            if (mes < 0) {
                const long long vueltas = (-mes + 11) / 12;
                ano -= vueltas;
                mes += 12 * vueltas;
            }
            // The start is the first day of the month at 0h, whatever today's day is.
            return FechaANumeroDia(static_cast<std::int32_t>(ano), static_cast<std::int32_t>(mes), 1, 0, 0, 0);
        }
        case 'N': case 'n':
            return actual;
        case 'S': case 's': {
            ModoRango = true;
            const double desp = LeerDesplazamiento(inicio, falta);
            // The fraction of actual is dropped, so the offset counts from 0h of that day.
            return std::trunc(actual) + desp;
        }
        default:
            return TextosAFechaSimple(inicio, "0:00:00", "0:00:00", 0.0);
    }
}

namespace {
// The most dates a range may count: what its readers take at most (the sky
// chart's tracks, the globe and the solar scene compute a million positions).
constexpr int MaxCuentaRango = 1000000;
}  // namespace

// Reads "start:step:count:rest", for example "H-30:1:60": 60 dates, one day apart, from 30 days
// before today. When the count is refused, the exception leaves before actual and ModoRango are
// changed.
TRango LeerRango(const std::string& texto, double& actual, const std::string& opcion) {
    TCamposTexto campos;
    int cuenta = 0;
    PartirTexto(texto, ":", MaxCamposTexto, campos, cuenta);
    TRango r;
    // An empty count is the default 15. A count that is no number, or one
    // past what the readers of a range take, is refused by name: never read
    // as 15 dates, nor let through to be refused again by the drawer. (A
    // negative count stays: the callers give it a span of their own.)
    const std::string visto = Recortar(campos[2]);
    bool esNumero = false;
    const double pedida = std::nearbyint(TextoAReal(visto, 15.0, esNumero));
    // An infinite value would pass as a number, so it is reported as none.
    esNumero = esNumero && std::isfinite(pedida);
    if (!visto.empty() && (!esNumero || !(pedida >= -MaxCuentaRango && pedida <= MaxCuentaRango))) {
        const std::string que = esNumero ? visto : "\"" + visto + "\", que no es un número"_cp;
        const std::string entre = "; escriba un número entero entre "_cp;
        throw ErrorLimite("\"" + opcion + "\" vale \"" + texto + "\": la cuenta de fechas (tercer campo) vale " + que +
                          entre + std::to_string(-MaxCuentaRango) + " y " + std::to_string(MaxCuentaRango) + ".");
    }
    r.Cuenta = visto.empty() ? 15 : static_cast<int>(pedida);
    r.Paso = TextoAReal(campos[1], 1.0);
    // actual goes in as the current moment and comes out as the start. Count and step must be
    // known first, because C and H centre the range with them.
    actual = InicioDeRango(campos[0], r.Cuenta, r.Paso, actual);
    r.Resto = campos[3];
    return r;
}

TRango LeerRangoFechas(const std::string& texto, double& actual, const std::string& opcion) {
    std::string s = texto;
    char modo = 's';
    if (!s.empty() && (s[0] == '!' || s[0] == '@')) {
        modo = 'a';
        // The mark has to go before LeerRango, since InicioDeRango decides by the first character.
        s.erase(0, 1);
    }
    TRango r = LeerRango(s, actual, opcion);
    r.Modo = modo;
    return r;
}

// ---- Writing ------------------------------------------------------------------

std::string FechaATexto(double x) {
    const FechaHora f = Partir(x + kTresDecimasSegundo);
    return FechaSimple(f.ano, f.mes, f.dia);
}

std::string FechaATextoDosCifras(double x) {
    const FechaHora f = Partir(x + kTresDecimasSegundo);
    return FechaRellena(f.ano, f.mes, f.dia);
}

std::string FechaATextoCompleto(double x) {
    const FechaHora f = Partir(x + kTresDecimasSegundo);
    return TextoHora(f) + " | " + FechaSimple(f.ano, f.mes, f.dia);
}

std::string FechaATextoAlineado(double x) {
    const FechaHora f = Partir(x + kTresDecimasSegundo);
    return TextoHora(f) + " | " + FechaRellena(f.ano, f.mes, f.dia);
}

std::string AnoDeFecha(double x) { return std::to_string(Partir(x + kTresDecimasSegundo).ano); }

void FechaATextos(double x, std::string& fecha, std::string& hora) {
    // Here x is split as it is, without the 0.3 s that the writers above add.
    const FechaHora f = Partir(x);
    fecha = FechaSimple(f.ano, f.mes, f.dia);
    hora = TextoHora(f);
}

void FechaNumerosATexto(std::int32_t ano, std::int32_t mes, std::int32_t dia, std::int32_t hora,
                        std::int32_t minuto, std::int32_t segundo, std::string& fecha, std::string& textohora) {
    fecha = FechaSimple(ano, mes, dia);
    // The sum of fractions can fall a hair below the whole second; 1/259200 of an hour, 1/72 s,
    // lifts it over without reaching the next.
    textohora = GradosATexto(hora + minuto / 60.0 + segundo / 3600.0 + 1.0 / 259200.0);
    if (textohora.size() > 24) textohora.resize(24);
}

std::string FechaCompactaATexto(std::int32_t ano, std::int32_t mes, std::int32_t dia) {
    std::string a = Formato(ano < -999 ? "%5d" : "%4d", ano);
    // Years 0 to 99 are filled to four digits, so 5 March 44 gives " 5- 3-0044".
    if (ano >= 0 && ano <= 99) a = CerosDesde(a, 0);
    return Formato("%2d-%2d-", dia, mes) + a;
}

std::string HoraCompactaATexto(std::int32_t hora, std::int32_t minuto, std::int32_t segundo) {
    return Formato("%2d:%02d:%2d", hora, minuto, segundo);
}

std::int32_t FechaAEntero(double x) {
    // Adds a whole minute, so 23:59:30 on 4 March 2024 already gives 20240305.
    const FechaHora f = Partir(x + 1.0 / 1440.0);
    // Years past 214748 no longer fit yyyymmdd in 32 bits: held at the ends.
    const long long v = static_cast<long long>(f.ano) * 10000 + f.mes * 100 + f.dia;
    return static_cast<std::int32_t>(std::clamp<long long>(v, -2147483647LL - 1, 2147483647LL));
}

std::int32_t AnoMasCercano(double x) {
    const FechaHora f = Partir(x);
    // From July on, the next 1 January is taken as the nearer one.
    return f.mes >= 7 ? f.ano + 1 : f.ano;
}

std::string HoraATexto(double fraccion) {
    // Half a second is added first, so truncating the seconds rounds them and
    // a remainder of 59.5 s carries into the minute instead of printing "60".
    const double h = (fraccion + 0.5 / 86400.0) * 24.0;
    const long long hora = Trunc(h);
    const double m = (h - hora) * 60.0;
    const long long minuto = Trunc(m);
    const long long segundo = Trunc((m - minuto) * 60.0);
    std::string s = Formato("%3lld:%2lld:%2lld", hora, minuto, segundo);
    if (s.size() > 12) s.resize(12);
    // Zeros start after the three-character hour, which keeps its blanks: a fraction of 0.5 gives
    // " 12:00:00".
    return CerosDesde(s, 3);
}

std::string FormatearHora(const std::string& texto) {
    std::int32_t h, m, s;
    // A text that cannot be read comes back unchanged, so the user's typing is not lost. Seconds
    // are written only when not zero: "9:5" gives "  9:05".
    if (!LeerHora(texto, h, m, s)) return texto;
    std::string r = Formato("%3d:%2d", h, m);
    if (s != 0) r += Formato(":%2d", s);
    return CerosDesde(r, 3);
}

std::string FormatearHorasConSigno(const std::string& texto) {
    std::string s = texto;
    const bool menos = s.find('-') != std::string::npos;
    std::erase(s, '-');
    // The minus is already out, so a positive number is rounded to whole minutes; the sign returns
    // below in the first column, which hours under 100 leave blank.
    const double horas = static_cast<double>(Round(LeerHorasConSigno(s) * 60.0)) / 60.0;
    std::string r = FormatearHora(GradosATexto(horas));
    if (menos && !r.empty() && r[0] == ' ') r[0] = '-';
    return r;
}

std::string FormatearFecha(const std::string& texto) {
    std::int32_t a, m, d;
    // Unreadable text is returned as it came; "5/3/1990" becomes "05/03/1990".
    if (!LeerFecha(texto, a, m, d)) return texto;
    std::string r = Formato("%2d/%2d/%4d", d, m, a);
    for (char& c : r)
        if (c == ' ') c = '0';
    return r;
}

std::string AnguloATextoHemisferio(const std::string& letras, double grados) {
    const char positiva = letras.size() > 0 ? letras[0] : ' ';
    const char negativa = letras.size() > 1 ? letras[1] : ' ';
    // The sign is shown by the letter alone, and zero takes the positive one: with "NS", -12.5
    // gives "12:30:00 S".
    return SinBlancos(GradosATexto(std::abs(grados))) + " " + (grados >= 0 ? positiva : negativa);
}

std::string AnguloATextoHemisferioCorto(const std::string& letras, double grados) {
    std::string s = AnguloATextoHemisferio(letras, grados);
    // "dd:mm:00 X": drop the ":00" before the blank and the letter.
    if (s.size() >= 5 && s.compare(s.size() - 5, 3, ":00") == 0) s.erase(s.size() - 5, 3);
    return s;
}

// ---- Calendar marks ---------------------------------------------------------------

namespace {

// Collects the marks of one axis. It is filled by position in MarcasDeCalendario, so the order of
// the fields matters.
struct Marcador {
    TMarcasCalendario& marcas;
    int ultima = -1;
    double a, inicio, dias;

    // A new mark takes the next index while there is room; then the last one is overwritten.
    TMarcaCalendario& Anadir(double dia, const std::string& etiqueta, std::int32_t tono) {
        if (ultima < MaxMarcasCalendario - 1) ++ultima;
        TMarcaCalendario& m = marcas[ultima];
        // The position is a fraction of the period: a mark 15 days into 60 lies at 0.25.
        m.Posicion = (dia - inicio) / dias;
        m.MedioLargo = static_cast<float>(a / 2.0);
        m.Largo = static_cast<float>(a);
        m.Tono = tono;
        m.Saturacion = 1000;
        m.Brillo = 800;
        m.Etiqueta = etiqueta;
        return m;
    }
    // Empties the labels of marks desde..hasta lying closer than `umbral` to `posicion`.
    void VaciarCercanas(int desde, int hasta, double posicion, double umbral) {
        // The newest mark is skipped because, once the table is full, it has overwritten the last
        // index and may lie inside the range being cleared.
        for (int i = desde; i <= hasta; ++i)
            if (i != ultima && std::abs(marcas[i].Posicion - posicion) < umbral) marcas[i].Etiqueta.clear();
    }
};

std::string DiaDelMes(std::int32_t d) { return Formato("%2d", d); }

}  // namespace

// Chooses the density of the marks by the length of the period in days and returns the index of
// the last mark, -1 when there is none.
int MarcasDeCalendario(TMarcasCalendario& marcas, double a, double b, double dias, double inicio) {
    Marcador mk{marcas, -1, a, inicio, dias};
    const double fin = inicio + dias;
    auto enPeriodo = [&](double d) { return d >= inicio && d <= fin; };
    // Half a mark length as a share of b, the distance under which labels collide. When b is 0 the
    // threshold is 0 and no label is cleared.
    const double umbral = b != 0.0 ? (a / 2.0) / b : 0.0;
    // The first whole day after the start: both 100.0 and 100.5 give 101.
    const long long primerDia = static_cast<long long>(std::floor(inicio)) + 1;
    const long long ultimoDia = static_cast<long long>(std::floor(fin));
    const std::int32_t anoInicio = Partir(inicio).ano;
    const std::int32_t anoFin = Partir(fin).ano;

    if (dias < 60.0) {
        for (long long d = primerDia; d <= ultimoDia; ++d) {
            const FechaHora f = Partir(static_cast<double>(d));
            // Under 60 days each day gets a mark: the first of a month shows its name, and Sundays
            // take another tone.
            if (f.dia == 1) mk.Anadir(d, AbreviaturasMesesCalendario[f.mes], 270);
            else mk.Anadir(d, DiaDelMes(f.dia), EsDomingo(d) ? 0 : 144);
        }
    } else if (dias < 734.0) {
        for (long long d = primerDia; d <= ultimoDia; ++d) {
            if (!EsDomingo(d)) continue;
            const FechaHora f = Partir(static_cast<double>(d));
            if (f.dia == 1) mk.Anadir(d, AbreviaturasMesesCalendario[f.mes], 0);
            else mk.Anadir(d, DiaDelMes(f.dia), 144);
        }
        // Remembered before the months are added, so that clearing reaches Sunday labels and
        // leaves those of other months alone.
        const int ultimoDomingo = mk.ultima;
        for (std::int32_t y = anoInicio - 1; y <= anoFin; ++y) {
            for (std::int32_t m = 1; m <= 12; ++m) {
                const double d = FechaANumeroDia(y, m, 1, 0, 0, 0);
                if (!enPeriodo(d)) continue;
                // January carries the year in place of its own name.
                const TMarcaCalendario& mm =
                    m == 1 ? mk.Anadir(d, EtiquetaAno(y), 270) : mk.Anadir(d, AbreviaturasMesesCalendario[m], 0);
                mk.VaciarCercanas(0, ultimoDomingo, mm.Posicion, umbral);
            }
        }
    } else if (dias < 4383.0) {
        for (std::int32_t y = anoInicio - 1; y <= anoFin; ++y) {
            // January is left out because the second loop marks it with the year.
            for (std::int32_t m = 2; m <= 12; ++m) {
                const double d = FechaANumeroDia(y, m, 1, 0, 0, 0);
                if (!enPeriodo(d)) continue;
                const bool rotulo = m == 4 || m == 7 || m == 10;
                TMarcaCalendario& mm = mk.Anadir(d, rotulo ? AbreviaturasMesesCalendario[m] : "", 144);
                // Months without a label get half the usual half-length, a / 4 instead of a / 2.
                if (!rotulo) mm.MedioLargo /= 2.0f;
            }
        }
        const int ultimoMes = mk.ultima;
        for (std::int32_t y = anoInicio - 1; y <= anoFin; ++y) {
            const double d = FechaANumeroDia(y, 1, 1, 0, 0, 0);
            if (!enPeriodo(d)) continue;
            const TMarcaCalendario& mm = mk.Anadir(d, EtiquetaAno(y), 0);
            // A year label takes precedence over month labels too close to it.
            mk.VaciarCercanas(0, ultimoMes, mm.Posicion, umbral);
        }
    } else {
        for (std::int32_t y = anoInicio - 1; y <= anoFin; ++y) {
            const double d = FechaANumeroDia(y, 1, 1, 0, 0, 0);
            if (!enPeriodo(d)) continue;
            // Over longer periods only years are marked, with those divisible by ten in a tone of
            // their own.
            mk.Anadir(d, EtiquetaAno(y), y % 10 == 0 ? 0 : 144);
        }
    }
    return mk.ultima;
}

/*
 * Builds two text tables of rising and setting times. For the weekly one, TablaOrtosOcasos walks
 * the days, CrucesDelDia finds the crossings among hourly positions and Registrar refines each
 * moment. The times gather in a TSemanaOrtos, which is written and restarted after each Sunday and
 * at each new month, and written once more at the end. HoraSalidaSol takes another way, moving a
 * moment step by step until the ascendant meets the Sun, and TablaHoras prints four of its
 * results.
 */
#include "sky/tablaortos.h"

#include "foundations/limites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "astronomy/busquedas.h"
#include "astronomy/carta.h"
#include "astronomy/casas.h"
#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/formato.h"
#include "foundations/opcionescarta.h"
#include "foundations/sideral.h"
#include "foundations/tablasnombres.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

namespace {

// Marks a weekday without a crossing. Zero would not do, since it is a possible time of day.
constexpr double kSinHora = std::numeric_limits<double>::quiet_NaN();
// Minutes of time per degree of the residual left at the interpolated moment.
constexpr double kMinutosPorGrado = 3.98;

// The body letter of the tables: the first of DominiosArmonicos ("e" by default).
char LetraCuerpo() { return DominiosArmonicos.empty() ? 'e' : DominiosArmonicos[0]; }

}  // namespace

// 777777 is a multiple of 7 (7 x 111111), so adding it does not shift the weekday. The second + 7
// and % 7 bring a negative remainder into 0..6: a remainder of -1 becomes 6, Sunday.
int DiaDeSemana(double t) { return static_cast<int>(((Round(t) + 777777) % 7 + 7) % 7); }
bool EsDomingo(double t) { return DiaDeSemana(t) == 6; }

std::string HorasATexto(double x) { return GradosATexto(x + 1.0 / 259200.0); }
std::string HorasATextoCorto(double x) {
    // The seconds are cut off, not rounded: a time ending in 45:50 keeps its 45 minutes.
    const std::string t = HorasATexto(x);
    return t.size() > 3 ? t.substr(0, t.size() - 3) : std::string();
}

void IniciarSemana(TSemanaOrtos& s, double inicio) {
    s.Inicio = inicio;
    s.Ortos.fill(kSinHora);
    s.Ocasos.fill(kSinHora);
}

std::string FilaSemana(const std::string& etiqueta, double inicio, const std::array<double, 7>& horas) {
    std::string l = etiqueta + " " + FechaATextoDosCifras(inicio) + "; ";
    // The blank slot has the seven characters of "hhhh:mm", which keeps the weekday columns
    // aligned.
    for (double h : horas) l += std::isnan(h) ? std::string("       ; ") : HorasATextoCorto(h) + "; ";
    return l;
}

void EscribirFilaSemana(EscritorTexto& f, const std::string& etiqueta, double inicio,
                        const std::array<double, 7>& horas) {
    f.EscribirLinea(FilaSemana(etiqueta, inicio, horas));
}

void EscribirSemana(EscritorTexto& f, const TSemanaOrtos& s) {
    EscribirFilaSemana(f, " Ortos  ", s.Inicio, s.Ortos);
    EscribirFilaSemana(f, " Ocasos ", s.Inicio, s.Ocasos);
    f.EscribirLinea("");
}

void EscribirCabeceraMes(EscritorTexto& f, int mes) { f.EscribirLinea(CabeceraMes(mes)); }

void EscribirAnio(EscritorTexto& f, int anio) { f.EscribirLinea(std::to_string(anio)); }

std::string CabeceraTablaOrtos() {
    return "Ortos y ocasos geométricos (centro del disco, sin refracción), horas TU"_cp;
}

std::string CabeceraMes(int mes) {
    std::string l = (mes >= 1 && mes <= 12) ? NombresDeMeses[mes] : "";
    // Pads a short name but never cuts one longer than 19; a month outside 1..12 gives blanks.
    l.resize(std::max<std::size_t>(l.size(), 19), ' ');
    l += "; ";
    for (char c : std::string("LMXJVSD")) l += std::string("   ") + c + "   ; ";
    return l;
}

namespace {

TCruce Registrar(bool orto, TEfemerides& carta, char letra, double dia0, int h, double f, double p, double q) {
    TCruce c;
    c.Orto = orto;
    c.Hora = h;
    c.Fraccion = f;
    c.P0 = p;
    c.P1 = q;
    // Moves the chart to the interpolated moment and leaves it there, so a caller has to set the
    // date again before reading anything else from it.
    carta.FijarFecha(dia0 + (h + f) / 24.0);
    double lat, dist;
    c.Posicion = PosicionDeTexto(carta, std::string(1, letra), lat, dist);
    // The residual is signed, positive while the body has still to fall to the crossing. For a
    // rise, a position of 359.5 has already passed 0 and becomes -0.5; for a set, 180.4 gives 0.4.
    c.Residuo = orto ? (c.Posicion > 180.0 ? c.Posicion - 360.0 : c.Posicion) : c.Posicion - 180.0;
    // A residual of -0.5 degrees moves the time 0.5 x 3.98 = 1.99 minutes earlier, so hour 6 with
    // fraction 0.25 gives about 6.217 instead of 6.25.
    c.Tiempo = h + f + c.Residuo * kMinutosPorGrado / 60.0;
    return c;
}

}  // namespace

TCruce RegistrarOrto(TEfemerides& carta, char letra, double dia0, int h, double f, double p, double q) {
    return Registrar(true, carta, letra, dia0, h, f, p, q);
}

TCruce RegistrarOcaso(TEfemerides& carta, char letra, double dia0, int h, double f, double p, double q) {
    return Registrar(false, carta, letra, dia0, h, f, p, q);
}

std::vector<TCruce> CrucesDelDia(TEfemerides& carta, char letra, int anio, int mes, int dia) {
    const std::string codigo(1, letra);
    std::array<double, 25> muestras{};
    double lat, dist;
    // The 25th sample, at 24h, closes the last hourly interval. Each sample starts again from 0h,
    // so no error builds up from one advance to the next.
    for (int h = 0; h <= 24; ++h) {
        carta.FijarFechaNumeros(anio, mes, dia, 0, 0, 0, 0.0);
        carta.AvanzarDias(h / 24.0);
        muestras[h] = PosicionDeTexto(carta, codigo, lat, dist);
    }
    // The loop left the chart at 24h; it goes back to 0h to give the day number from which the
    // crossings are timed. All samples are stored by now, since registering a crossing moves the
    // date.
    carta.FijarFechaNumeros(anio, mes, dia, 0, 0, 0, 0.0);
    const double dia0 = carta.Dia;
    std::vector<TCruce> r;
    for (int h = 0; h < 24; ++h) {
        const double p = muestras[h], q = muestras[h + 1];
        // The position falls with time, so a larger value an hour later means that it wrapped
        // through 0. From 5 to 350 it fell 5 + 360 - 350 = 15 degrees, 5 of them before the
        // crossing: a fraction of 1/3.
        if (p < q) r.push_back(RegistrarOrto(carta, letra, dia0, h, p / (p + 360.0 - q), p, q));
        // A sample of exactly 180 belongs to the interval it begins, not to the one it ends, so it
        // is counted once. From 185 to 170 the fraction is 5 / 15. This test and the one for a
        // rise cannot both hold in the same hour.
        if (p >= 180.0 && q < 180.0) r.push_back(RegistrarOcaso(carta, letra, dia0, h, (p - 180.0) / (p - q), p, q));
    }
    return r;
}

// Gives the interpolated time first and the corrected one last, with the position and residual
// that explain the difference between them.
std::string LineaDetalle(int anio, int mes, int dia, char letra, const TCruce& c) {
    return Fmt("%5d%3d%3d %c %3d%9.3f%9.3f", anio, mes, dia, letra, c.Hora, c.P0, c.P1) +
           (c.Orto ? " orto " : " ocaso") + HorasATexto(c.Hora + c.Fraccion) +
           Fmt("%9.3f%9.3f", c.Posicion, c.Residuo) + HorasATexto(c.Tiempo);
}

void TablaOrtosOcasos(const std::string& latitudTexto, const std::string& longitudTexto) {
    if (Round(ArmonicoActual) > LimiteOrtosAnios)
        throw ErrorLimite(
            MensajeLimite("tabla de ortos y ocasos", "armonico= (años)"_cp, double(Round(ArmonicoActual)), LimiteOrtosAnios));
    const char letra = LetraCuerpo();
    double latitud = 0, longitud = 0;
    LeerAnguloConHemisferio(latitudTexto, "Nn", "sS", latitud);
    LeerAnguloConHemisferio(longitudTexto, "Ee", "Ww", longitud);
    const std::string nombre = NombreSeguro("vosk_" + std::string(1, letra) + ".hor");
    if (nombre.empty()) throw std::runtime_error("La letra del cuerpo no da un nombre de archivo válido"_cp);
    EscritorTexto archivo(CarpetaTrabajo() / RutaDe1252(nombre));

    TCarta carta;
    carta.ReiniciarTodas();
    carta.FijarLugar(0.0, latitud, longitud);
    const bool detalle = EdadDirecciones < 0.0;
    TSemanaOrtos semana;

    const double r = FechaANumeroDia(2001, 1, 1, 1, 0, 0);
    // The crossings are those of the disc's centre on the true horizon: an
    // almanac's times (upper limb, refraction) differ by some minutes.
    archivo.EscribirLinea(CabeceraTablaOrtos());
    EscribirAnio(archivo, 2001);
    EscribirCabeceraMes(archivo, 1);
    IniciarSemana(semana, r);
    // The loop includes day n. A harmonic of 1 gives n = 365 and so 366 days, from 1 January 2001
    // to 1 January 2002; a negative one is held to the first day alone.
    const long long n = std::max<long long>(0, Round(Round(ArmonicoActual) * 365.2422));
    for (long long i = 0; i <= n; ++i) {
        const double dia = r + static_cast<double>(i);
        // Set anew each day because CrucesDelDia moves the chart's date. Only the year, month and
        // day read back are used.
        carta.FijarFecha(dia);
        std::int32_t a, m, d, hh, mm, ss;
        double zona;
        carta.ObtenerFecha(a, m, d, hh, mm, ss, zona);
        // A month's end splits the week: the part so far is written under the old heading and the
        // rest goes on under the new one in the same weekday columns. The first day is left out
        // because its headings are written before the loop.
        if (d == 1 && i > 0) {
            EscribirSemana(archivo, semana);
            if (m == 1) EscribirAnio(archivo, a);
            EscribirCabeceraMes(archivo, m);
            IniciarSemana(semana, dia);
        }
        for (const TCruce& c : CrucesDelDia(carta, letra, a, m, d)) {
            // A weekday has one slot for rises and one for sets, so a second crossing of the same
            // kind in a day replaces the first; the detail lines show both.
            if (detalle) archivo.EscribirLinea(LineaDetalle(a, m, d, letra, c));
            (c.Orto ? semana.Ortos : semana.Ocasos)[DiaDeSemana(dia)] = c.Tiempo;
        }
        if (EsDomingo(dia)) {
            EscribirSemana(archivo, semana);
            IniciarSemana(semana, dia + 1.0);
        }
    }
    EscribirSemana(archivo, semana);
    if (!archivo.Cerrar()) throw std::runtime_error("No se puede escribir \"" + nombre + "\"");
}

double HoraSalidaSol(double mediodia, double phi, double lambda) {
    if (!EfemeridesAuxiliar) throw std::runtime_error("Las efemérides compartidas no existen"_cp);
    // The ascendant is a tropical ecliptic longitude: compare it with the
    // Sun's longitude in the same frame whatever the page left.
    GuardaOpciones guarda;
    OpcionesCarta.Helio = 0;
    OpcionesCarta.Modo = ModoEcliptica;
    OpcionesCarta.Sideral = 0;
    TEfemerides& aux = *EfemeridesAuxiliar;
    double t = mediodia;
    for (int ronda = 0; ronda < 21; ++ronda) {
        double ramc;
        const double A = CuspideDesdeMedioCielo(4, TiempoSidereo(t), phi, lambda, ramc);
        aux.FijarFecha(t);
        double lat, dist;
        const double S = PosicionDeTexto(aux, "e", lat, dist);
        const double l = NormalizarGrados(A - S);
        // The ascendant gains about one turn a day, so being l degrees ahead of the Sun puts
        // sunrise l / 360 of a day back. Above 180 the shorter way is forward: l = 270 gives + 1 -
        // 0.75, a quarter of a day later.
        if (l > 180.0) t += 1.0;
        t -= l / 360.0;
        // The limit is half an arc second. It tests the difference found before this round's step,
        // which is already in t; after 21 rounds the last t is returned without any sign that the
        // limit was not met.
        if (std::fabs(DiferenciaAngular180(A - S)) < 0.0001389) break;
    }
    return t;
}

void TablaHoras() {
    constexpr int kAnio = 1980;
    constexpr double kLatitud = 38.34527777777778;     // 38:20:43 N
    constexpr double kLongitud = -0.48277777777777775;  // 0:28:58 W
    EscritorTexto archivo(CarpetaTrabajo() / "fomm.zil");
    const double base = FechaANumeroDia(kAnio, 1, 1, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        // Each search starts from noon of its own day, and the hour is then counted from 0h of
        // that day: a moment 0.3 days after it prints as 7.2.
        const double t = HoraSalidaSol(base + 0.5 + i, kLatitud, kLongitud);
        const double hora = (t - (base + i)) * 24.0;
        std::int32_t a, m, d, hh, mm, ss;
        NumeroDiaAFecha(t, a, m, d, hh, mm, ss);
        archivo.EscribirLinea(Fmt("%10.1f%12.6f%5d %2d %2d   %2d %2d %4d", static_cast<double>(Trunc(t)), hora, hh, mm,
                                ss, d, m, a));
    }
    if (!archivo.Cerrar()) throw std::runtime_error("No se puede escribir \"fomm.zil\"");
}

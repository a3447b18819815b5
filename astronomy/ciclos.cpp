/*
 * Finds the day on which two points stand at a given angle, or on which a point rises, and turns
 * typed cycle commands into such searches. ProcesarOrdenCiclos loads a record and tidies its
 * command, EvaluarCondicionCiclo turns pair, cycle number and phase into a query, and BuscarEvento
 * solves it by iterating on mean motion or through BuscarPorPasos. Pair searches move the shared
 * chart EfemeridesTransitos and leave it at a trial date, so its date must be set again before it
 * is read for anything else.
 */
#include "astronomy/ciclos.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "astronomy/busquedas.h"
#include "astronomy/carga.h"
#include "astronomy/cuerpos.h"
#include "astronomy/esfera.h"
#include "foundations/estadoinicial.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"

std::string EstadoBusqueda = "O.K.";

namespace {

constexpr double DiasAnioTropico = 365.2422;
// Solar days per sidereal day.
constexpr double RazonSidereaSolar = 1.0027059151712714;

struct TPuntoBusqueda {
    char Tipo = 't';
    char Codigo = 'G';
};

TEfemerides& Transitos() {
    if (!EfemeridesTransitos) throw std::logic_error("búsqueda de eventos: faltan las cartas compartidas"_cp);
    return *EfemeridesTransitos;
}

bool Contiene(const std::string& texto, const char* palabra) { return texto.find(palabra) != std::string::npos; }

// Angle of a point in the search: H x its longitude under OpcionesCarta,
// from the transit chart for kind "t", else from the radix chart.
double AnguloDe(const TPuntoBusqueda& p, TEfemerides& radix) {
    // Only a lowercase "t" reads the moving chart. The harmonic multiplies the longitude before
    // the reduction to one turn: 100 degrees in harmonic 4 become 400 and then 40.
    TEfemerides& carta = p.Tipo == 't' ? Transitos() : radix;
    return NormalizarGrados(ArmonicoActual * ValorDePuntoDe(carta, std::string(1, p.Codigo)));
}

double Separacion(const TPuntoBusqueda& p1, const TPuntoBusqueda& p2, TEfemerides& radix) {
    return NormalizarGrados(AnguloDe(p1, radix) - AnguloDe(p2, radix));
}

// Points whose longitude only advances: the direct method may iterate on
// their mean motion.
bool MetodoDirectoPosible(char c, bool helio) {
    // strchr also finds the closing zero of its text, so a zero code is refused first. Seen from
    // the Earth the planets turn retrograde and leave their mean motion, hence the shorter list
    // when helio is false.
    if (c == '\0' || !std::strchr("WElhvetm\xEEjNSsunpRF", c)) return false;
    return helio || std::strchr("WEletRF", c) != nullptr;
}

bool MetodoPasoPosible(char c) { return c == '\0' || !std::strchr("letWECRF\xEE", c); }

double BuscarPorPasos(int direccion, double x, const TPuntoBusqueda& p1, const TPuntoBusqueda& p2, double theta,
                      TEfemerides& radix, bool& convergio) {
    EstadoBusqueda = "VSL";
    convergio = false;
    // Dividing by the top speed of the quicker point, not its present one, keeps the steps short:
    // in harmonic 1, "v" with 12.59 degrees to go to a fixed point moves the date 12.59 / 1.259 =
    // 10 days.
    const double rapidez =
        std::max(VelocidadMaximaPunto(p1.Tipo, p1.Codigo), VelocidadMaximaPunto(p2.Tipo, p2.Codigo)) * ArmonicoActual;
    // Two points that cannot move give no step to take.
    if (!(rapidez > 0.0)) {
        EstadoBusqueda = "k>..";
        return x;
    }
    for (int ronda = 0; ronda < 1000; ++ronda) {
        Transitos().FijarFecha(x);
        const double c = Separacion(p1, p2, radix);
        Transitos().FijarFecha(x + 1.0);
        const double m = DiferenciaAngular180(Separacion(p1, p2, radix) - c);
        double b;
        // b is the arc left in the direction of the search, 0 to 360; m gives only the sign of the
        // daily change. Forward with a growing separation, or back with one that shrinks from day
        // to day, the separation climbs to theta and theta - c is left, otherwise c - theta. With
        // c = 80 and theta = 90 that is 10 or 350.
        if ((direccion > 0 && m >= 0.0) || (direccion < 0 && m < 0.0))
            b = NormalizarGrados(theta - c);
        else if (direccion > 0 || m > 0.0)
            b = NormalizarGrados(c - theta);
        else
            b = NormalizarGrados(theta - c);
        x += direccion * b / rapidez;
        if (b <= 1.0 / 3600.0) {
            EstadoBusqueda = "O.K.";
            convergio = true;
            return x;
        }
    }
    EstadoBusqueda = "k>..";
    return x;
}

std::string Formato(const char* formato, double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, formato, x);
    return buf;
}

}  // namespace

double VelocidadMediaPunto(char tipo, char codigo) {
    if (tipo == 'r' || tipo == 'R') return 0.0;
    double v = 360.0 / PeriodoDeCuerpo(std::string(1, codigo));
    if (tipo == 's' || tipo == 'S') v /= DiasAnioTropico;
    return v;
}

double VelocidadMaximaPunto(char tipo, char codigo) {
    if (tipo == 'r' || tipo == 'R') return 0.0;
    double v;
    switch (codigo) {
    case 'l': v = 15.3764; break;
    case 'e': case 't': v = 1.0199; break;
    case 'h': v = 2.2021; break;
    case 'v': v = 1.259; break;
    case 'm': v = 0.7913; break;
    case 'j': v = 0.2424; break;
    case 's': v = 0.1303; break;
    case 'u': v = 0.0632; break;
    case 'n': v = 0.0381; break;
    case 'p': v = 0.041; break;
    case 'N': case 'S': v = -0.054; break;
    case '0': case 'G': case 'E': case 'F': case 'R': case 'W': v = 0.0; break;
    default: v = 1.0; break;
    }
    if (tipo == 's' || tipo == 'S') v /= DiasAnioTropico;
    return v;
}

double PeriodoArmonicoDePar(const std::string& codigo) {
    const char a = codigo.empty() ? 'G' : codigo[0];
    const char b = codigo.size() > 1 ? codigo[1] : 'G';
    // Speeds are compared without their signs. Mean motions of 13 and 1 degrees a day differ by
    // 12, which gives 360 / 12 = 30 days; equal speeds would divide by 0.
    const double d = std::fabs(std::fabs(VelocidadMediaPunto('t', a)) - std::fabs(VelocidadMediaPunto('t', b)));
    return d > 0.0 ? 360.0 / d : 1e32;
}

double RitmoEventosDePar(char c1, char c2, bool helio) {
    // The same choices as BuscarEvento: the faster point leads, and the
    // method follows from it.
    TPuntoBusqueda p1{'t', c1}, p2{'t', c2};
    if (VelocidadMediaPunto(p1.Tipo, p1.Codigo) < VelocidadMediaPunto(p2.Tipo, p2.Codigo)) std::swap(p1, p2);
    const double a = VelocidadMediaPunto(p1.Tipo, p1.Codigo), b = VelocidadMediaPunto(p2.Tipo, p2.Codigo);
    const double H = ArmonicoActual;
    double v = 0.0;
    if (MetodoDirectoPosible(p1.Codigo, helio)) {
        const bool nodos = p1.Codigo == 'N' || p1.Codigo == 'S' || p2.Codigo == 'N' || p2.Codigo == 'S';
        // A node runs backwards, so its speed adds to the other one: 1 against -0.05 closes at
        // 1.05 a day, where the difference of the sizes would give 0.95. BuscarEvento holds the
        // same formula, and both must change together.
        v = (nodos ? std::fabs(a - b) : std::fabs(std::fabs(a) - std::fabs(b))) * H;
    } else if (MetodoPasoPosible(p1.Codigo)) {
        const double rapidez =
            std::max(VelocidadMaximaPunto(p1.Tipo, p1.Codigo), VelocidadMaximaPunto(p2.Tipo, p2.Codigo)) * H;
        if (rapidez > 0.0) v = std::fabs(std::fabs(a) - std::fabs(b)) * H;
    }
    return std::isfinite(v) && v > 0.0 ? v : 0.0;
}

double BuscarEvento(const std::string& modoDado, const std::string& consultaDada, const TOpcionesCarta& opciones,
                    TEfemerides& radix, bool* convergio) {
    // The guard must stand before OpcionesCarta and DeltaCache are overwritten, because it gives
    // the earlier values back on every way out, exceptions included.
    GuardaOpciones guarda(true);
    bool logrado = false;
    if (convergio) *convergio = false;
    OpcionesCarta = opciones;
    EstadoBusqueda = ">try";
    const std::string modo = Recortar(modoDado), consulta = Recortar(consultaDada);
    if (modo.empty() || consulta.empty()) return 0.0;
    DeltaCache = 0.0;

    if (modo.rfind("angular", 0) == 0) {
        // Rising time: the sidereal angle at which the point rises, turned
        // into the nearest solar time before or after the chart's moment.
        OpcionesCarta.Modo = ModoEcliptica;
        double beta, distancia;
        const double lambda = PosicionDeTexto(radix, consulta, beta, distancia);
        if (Contiene(modo, "z") || Contiene(modo, "Z")) beta = 0.0;
        OblicuidadVigente = radix.Oblicuidad();
        const double r = AscensionMenosSemiarco(lambda, beta, radix.Latitud);
        // The missing turn is wrapped to -180 to 180 so that the nearer rising is taken: 270
        // degrees become -90, about a quarter of a day before the chart's moment.
        double u = NormalizarGrados(r - radix.TiempoSidereoLocal());
        if (u > 180.0) u -= 360.0;
        if (convergio) *convergio = true;
        return radix.Dia + (1.0 / RazonSidereaSolar) * u / 360.0;
    }

    std::string condicion;
    double s;
    const std::size_t flecha = consulta.find("->");
    if (flecha != std::string::npos) {
        condicion = Recortar(consulta.substr(0, flecha)).substr(0, 36);
        s = TextoAReal(consulta.substr(flecha + 2), 0.0);
    } else {
        condicion = consulta.substr(0, 36);
        s = radix.Dia;
    }
    // The fields are read by place, as in "t:l/t:e=90": kinds at 0 and 4, codes at 2 and 6. A
    // shorter text would be read past its end.
    if (condicion.size() < 7) return 0.0;

    TPuntoBusqueda p1{condicion[0], condicion[2]}, p2{condicion[4], condicion[6]};
    // p1 becomes the point with the greater mean motion, and theta is the lead of p1 over p2
    // whatever the written order: "t:e/t:l=90" and "t:l/t:e=90" both ask for "l" 90 degrees ahead
    // of "e".
    if (VelocidadMediaPunto(p1.Tipo, p1.Codigo) < VelocidadMediaPunto(p2.Tipo, p2.Codigo)) std::swap(p1, p2);
    const std::size_t igual = condicion.find('=');
    const double theta = igual == std::string::npos ? 0.0 : TextoAReal(condicion.substr(igual + 1), 0.0);
    const double H = ArmonicoActual;
    const bool adelante = Contiene(modo, "siguiente");

    Transitos().FijarFecha(s);
    const double B = AnguloDe(p1, radix), E = AnguloDe(p2, radix);

    if (MetodoDirectoPosible(p1.Codigo, opciones.Helio != 0)) {
        const double a = VelocidadMediaPunto(p1.Tipo, p1.Codigo), b = VelocidadMediaPunto(p2.Tipo, p2.Codigo);
        auto esNodo = [](char c) { return c == 'N' || c == 'S'; };
        const bool nodos = esNodo(p1.Codigo) || esNodo(p2.Codigo);
        const double relativa = nodos ? std::fabs(a - b) : std::fabs(std::fabs(a) - std::fabs(b));
        const double v = (p1.Tipo == 'r' && p2.Tipo == 'r') ? -1.0 : relativa * H;
        if (!(v > 0.0)) return s;
        if (!Contiene(modo, "proximo")) {
            double J = NormalizarGrados(B - E);
            // An event exactly at the start is not the next or the previous one. Moving J a
            // sixtieth of a degree past theta makes the jump below cover nearly a whole cycle.
            if (J == theta) J += adelante ? 1.0 / 60.0 : -1.0 / 60.0;
            // With J = 100, theta = 90 and v = 12 the forward jump is 350 / 12 = 29.2 days, the
            // backward one -10 / 12 = -0.8 days.
            if (adelante)
                s += J > theta ? NormalizarGrados(theta - J) / v : (theta - J) / v;
            else
                s += J > theta ? (theta - J) / v : -NormalizarGrados(J - theta) / v;
        }
        // In days: one second for the listed codes against "G", 15 seconds for other pairs.
        const double tolerancia =
            ((p1.Codigo == 'e' || p1.Codigo == 'l' || p1.Codigo == 't') && p2.Codigo == 'G') ? 1.0 / 86400.0
                                                                                               : 1.0 / 5760.0;
        for (int ronda = 0; ronda < 30; ++ronda) {
            Transitos().FijarFecha(s);
            // J is the error with its sign, and J / v the days it is worth at mean speed, so these
            // corrections may go either way after the first jump.
            const double J = DiferenciaAngular180(AnguloDe(p1, radix) - (AnguloDe(p2, radix) + theta));
            const double X = J / v;
            s -= X;
            if (std::fabs(X) < tolerancia) {
                EstadoBusqueda = "O.K.";
                logrado = true;
                break;
            }
        }
    } else if (MetodoPasoPosible(p1.Codigo)) {
        int direccion = adelante ? 1 : -1;
        // Only the exact word lets the pair choose: p1 less than half a turn ahead of p2 searches
        // forward, otherwise back. The target angle plays no part.
        if (modo == "proximo") direccion = NormalizarGrados(E - B) > 180.0 ? 1 : -1;
        s = BuscarPorPasos(direccion, s, p1, p2, theta, radix, logrado);
    }
    if (convergio) *convergio = logrado;
    return s;
}

namespace {

// Separation of the pair at day number 0, without the harmonic.
double SeparacionEnEpoca(const std::string& par) {
    // Leaves the shared chart at day 0; BuscarEvento sets the date anew before it reads. The
    // caller has already completed par to two letters.
    TEfemerides& t = Transitos();
    t.FijarFecha(0.0);
    return NormalizarGrados(ValorDePuntoDe(t, par.substr(0, 1)) - ValorDePuntoDe(t, par.substr(1, 1)));
}

}  // namespace

double EvaluarCondicionCiclo(const std::string& ordenDada, const std::string& segundo, const TOpcionesCarta& opciones,
                             TEfemerides& carta, bool* convergio) {
    std::string a = ordenDada, b = segundo;
    // The phase is cut off before the cycle number is split away: "lm^12<1/4" becomes "lm^12" and
    // "<1/4", then "lm" and "12".
    std::size_t p = a.find('<');
    if (p != std::string::npos) {
        b += a.substr(p);
        a.erase(p);
    }
    std::string objetivo;
    double f = 0.0;
    p = b.find('<');
    if (p != std::string::npos) {
        std::string texto = b.substr(p + 1);
        if (texto.find('/') != std::string::npos) {
            // f holds the phase as part of a cycle, for the start date, and texto the same in
            // degrees, for the query: 1/4 gives 0.25 and "90.00000".
            f = LeerFraccion(texto, 0.0);
            texto = Recortar(Formato("%12.5f", f * 360.0));
        } else {
            f = TextoAReal(texto, 0.0) / 360.0;
        }
        objetivo = "=" + texto;
        b.erase(p);
    }
    a = Recortar(a);
    p = a.find('^');
    if (p != std::string::npos) {
        b = a.substr(p + 1);
        a.erase(p);
    }
    if (!a.empty() && (a[0] == 'C' || a[0] == 'c')) a.erase(0, 1);
    a = Recortar(a);
    b = Recortar(b);
    // The pair is completed before it is measured: a lone letter is taken
    // against 0 Aries, nothing at all as the Earth against it.
    if (a.empty()) a = "tG";
    if (a.size() == 1) a += 'G';

    std::string modo = "proximo";
    double inicio;
    // "&" starts from a date instead of a cycle number: alone it looks back from that date, "&-"
    // back from 1.5 days earlier, "&+" forward from 1.5 days later.
    if (!b.empty() && b[0] == '&') {
        b.erase(0, 1);
        modo = "anterior";
        double desplazamiento = 0.0;
        if (!b.empty() && b[0] == '+') {
            b.erase(0, 1);
            modo = "siguiente";
            desplazamiento = 1.5;
        } else if (!b.empty() && b[0] == '-') {
            b.erase(0, 1);
            desplazamiento = -1.5;
        }
        inicio = TextosAFechaSimple(b, "0:00", "0:00", 0.0) + desplazamiento;
    } else {
        const int n = TextoAEntero(b, 0);
        // An estimate from mean motion: with a period of 30 days, cycle 12, phase 0.25 and 90
        // degrees of separation at day 0 it is 30 x (12.25 - 0.25) = 360. BuscarEvento refines it
        // without a first jump.
        inicio = PeriodoArmonicoDePar(a) * (n + f - SeparacionEnEpoca(a) / 360.0);
    }
    const std::string consulta =
        ("t:" + a.substr(0, 1) + "/t:" + a.substr(1, 1) + objetivo + "->" + Formato("%16.4f", inicio)).substr(0, 48);
    return BuscarEvento(modo, consulta, opciones, carta, convergio);
}

bool ProcesarOrdenCiclos(const TOpcionesCarta& opciones, TRegistroNatal& registro) {
    const std::string nombre = Recortar(registro.Nombre).substr(0, 24);
    if (nombre.empty() || !std::strchr("ACSacs", nombre[0])) return false;

    auto rechazar = [](const std::string& motivo) {
        Plataforma().Mensaje("No se pudo ejecutar la orden de ciclo: "_cp + motivo, TipoMensaje::Aviso);
        return true;
    };
    // The chart takes the record's own zone; the record keeps its data
    // until a moment has been found.
    TCarta carta;
    std::string error;
    if (!CargarCartaDeRegistro(registro, carta, &error)) return rechazar(error);

    std::string orden;
    for (char c : nombre)
        if (c != ' ') orden += c == '=' ? '^' : c;
    const std::size_t circunflejo = orden.find('^'), et = orden.find('&');
    const std::size_t posCircunflejo = circunflejo == std::string::npos ? 0 : circunflejo + 1;
    // A "&" with no date of its own takes the record's: "Clm^&+" with 1/5/2000 becomes
    // "Clm^&+1/5/2000".
    if (et != std::string::npos && posCircunflejo < et + 1) {
        const char siguiente = et + 1 < orden.size() ? orden[et + 1] : '\0';
        if (siguiente == '+' || siguiente == '-')
            orden.insert(et + 2, registro.Fecha);
        else if (!(siguiente >= '0' && siguiente <= '9'))
            orden.insert(et + 1, registro.Fecha);
        orden = orden.substr(0, 24);
    }
    const std::string sufijo = (Contiene(orden, "z") || Contiene(orden, "Z")) ? "Z" : "";
    const std::size_t c = orden.find('^');
    const std::string tras = c == std::string::npos ? std::string() : orden.substr(c + 1);

    double x = 0.0;
    bool logrado = false;
    // Only a range error becomes a message; other exceptions, such as the one for the absent
    // shared chart, reach the caller.
    try {
        switch (orden[0]) {
        case 'A': case 'a':
            x = BuscarEvento("angular" + sufijo, tras, opciones, carta, &logrado);
            break;
        case 'S': case 's': {
            if (tras.empty()) return rechazar("falta la clave de solar.cyc");
            const std::string ruta = RutaA1252(BuscarArchivo(CarpetaTrabajo(), "solar.cyc"));
            const std::string valor = LeerValorDeArchivo(ruta, tras + "=", " ");
            if (valor.empty()) return rechazar("la clave " + tras + " no está en solar.cyc"_cp);
            // NaN marks a date that cannot be read; 0 would not do, being a real day number.
            x = TextosAFechaSimple(valor, "0:0", "0:00", std::numeric_limits<double>::quiet_NaN());
            if (std::isnan(x)) return rechazar("la fecha de " + tras + " en solar.cyc no es válida"_cp);
            logrado = true;
            break;
        }
        default:
            x = EvaluarCondicionCiclo(orden, "", opciones, carta, &logrado);
            break;
        }
    } catch (const std::out_of_range&) {
        // A code the search cannot read (a range error) ends the command.
        return rechazar("la orden nombra un punto que no se puede leer");
    }
    if (!logrado || !std::isfinite(x)) return rechazar("la búsqueda no encontró el momento"_cp);

    std::string fecha, hora;
    FechaATextos(x, fecha, hora);
    // The record changes only from here on, when nothing can be refused any more. x is universal
    // time, so the old zone must go with the old hour.
    registro.Fecha = CortarTexto(fecha, LargoFecha);
    registro.Hora = CortarTexto(Recortar(hora), LargoHora);
    registro.DifGMT = "0:00";
    return true;
}

void FijarCicloFicticio(char tipo, const std::string& argumento) {
    auto campo = [&](int n, const char* defecto) { return Recortar(ExtraerCampoComa(argumento, defecto, n)); };
    if (tipo == 'f') {
        const double inicio = TextosAFechaSimple(campo(1, "1/1/1901"), "0:00", "0:00", 0.0);
        const double fin = TextosAFechaSimple(campo(2, "1/1/1902"), "0:00", "0:00", 365.0);
        const double n = TextoAReal(campo(3, "1"), 1.0);
        InicioCiclo = inicio;
        // The cycle ends after one division: 3650 days in 10 parts give 365. With 0 divisions the
        // length is not finite, and CicloFicticio refuses such a cycle.
        FinCiclo = inicio + (fin - inicio) / n;
    } else {
        InicioCiclo = TextosAFechaSimple(campo(1, "1/1/1901"), "0:00", "0:00", 0.0);
        FinCiclo = InicioCiclo + TextoAReal(campo(2, "365.2422"), 365.2422);
    }
    // Later phases are divided by this length, so anything under a tenth of a day either way is
    // replaced by 365.2422 days.
    if (std::fabs(FinCiclo - InicioCiclo) < 0.1) FinCiclo = InicioCiclo + 365.2422;
}

/*
 * Finds dates of celestial events numerically, by evaluating positions at trial dates and closing
 * in on the wanted one. A conjunction starts from a mean-motion estimate, which secant steps
 * refine first with truncated and then with complete positions. Node passages and distance
 * extremes share one entry point that picks the search from the code's second character and reads
 * positions through a common helper. These searches change the global chart options while a scope
 * guard holds the caller's values. Readings taken from a chart move the shared EfemeridesAuxiliar,
 * which must exist beforehand.
 */
#include "astronomy/busquedas.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "astronomy/codigospunto.h"
#include "astronomy/cuerpos.h"
#include "astronomy/expresionespunto.h"
#include "astronomy/motor.h"
#include "astronomy/servicioscarta.h"
#include "astronomy/vsop87.h"
#include "foundations/opcionescarta.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/texto1252.h"

bool AltaPrecision = false;
bool FalloExtremo = false;

// ---- Point reader ---------------------------------------------------------------------

TFuncionPosicion PosicionInstalada = Posicion;
TFuncionValorDePunto ValorDePuntoInstalado = ValorDePunto;

double PosicionDeTexto(TEfemerides& carta, const std::string& texto, double& latitud, double& distancia) {
    return PosicionInstalada(carta, texto, latitud, distancia);
}

double ValorDePuntoDe(TEfemerides& carta, const std::string& codigo) { return ValorDePuntoInstalado(carta, codigo); }

// ---- Helpers -------------------------------------------------------------------------------

namespace {

// A missing shared chart becomes a logic_error here instead of a null dereference in the searches.
TEfemerides& Auxiliar() {
    if (!EfemeridesAuxiliar) throw std::logic_error("búsqueda: faltan las cartas compartidas"_cp);
    return *EfemeridesAuxiliar;
}

void Trazar(const std::string& linea) {
    if (TrazaMomentos) TrazaMomentos->EscribirLinea(linea);
}

// One-based rank in OrdenCuerpos, 0 for a letter not listed. The zero character is tested first
// because strchr would otherwise match the string's terminator. The cusp characters end at rank 12
// ('a'), and 'l' is 13.
int PosicionEnOrden(char letra) {
    const char* p = letra ? std::strchr(OrdenCuerpos, letra) : nullptr;
    return p ? static_cast<int>(p - OrdenCuerpos) + 1 : 0;
}

// Position of a body for the node and distance searches: the complete
// series with the high-precision switch, else the chart theory on
// EfemeridesAuxiliar.
double PosicionEnFecha(bool alta, char letra, double& latitud, double& distancia, double t) {
    if (alta) return PosicionVsopCompleta(letra, latitud, distancia, t);
    TEfemerides& aux = Auxiliar();
    aux.FijarFecha(t);
    return PosicionDeTexto(aux, std::string(1, letra), latitud, distancia);
}

}  // namespace

// ---- Conjunctions ----------------------------------------------------------------------

double PasoSecante(bool completa, bool& limitado, char a, double h, double t, char b) {
    double lat, dist;
    const double a1 = PosicionVsopSegun(completa, a, lat, dist, t - h);
    const double b1 = PosicionVsopSegun(completa, b, lat, dist, t - h);
    const double a2 = PosicionVsopSegun(completa, a, lat, dist, t + h);
    const double b2 = PosicionVsopSegun(completa, b, lat, dist, t + h);
    const double m1 = DiferenciaAngular180(b1 - a1);
    const double m2 = DiferenciaAngular180(b2 - a2);
    // Zero of the straight line through both separations, in units of h from t. With m1 = -3 and
    // m2 = 1, v = -2 / -4 = 0.5, so the step lands at t + h/2. Equal separations give no slope and
    // leave t where it is.
    double v = (m1 - m2 != 0.0) ? (m1 + m2) / (m1 - m2) : 0.0;
    limitado = std::fabs(v) > 3.5;
    if (limitado) v = std::copysign(3.5, v);
    Trazar(CampoReal(a2, 10, 4) + " " + a + CampoReal(b2, 10, 4) + " " + b + CampoReal(h, 11, 4) +
           CampoReal(v, 11, 6) + "  " + FechaATextoCompleto(t) + (limitado ? "  limitado" : ""));
    return t + h * v;
}

bool MomentoDeConjuncion(char a, char b, int ciclo, TPosicion& p, double dia) {
    GuardaOpciones guarda;
    OpcionesCarta.Sideral = 0;
    Trazar("");
    p = TPosicion{};
    // "/" names no body (and has no period of its own).
    if (a == b || a == '/' || b == '/') return false;
    // The swap below may exchange the two letters, while the result must describe the body the
    // caller passed second.
    const char segunda = b;
    // From here on a is the later in OrdenCuerpos, the slower one, and b the faster; the sign of g
    // relies on this.
    if (PosicionEnOrden(a) < PosicionEnOrden(b)) std::swap(a, b);
    if (PosicionEnOrden(a) <= 12) return false;  // the slower point must be a body
    if (a == 't' && b == 'e') return false;
    if (ciclo < 0) ++ciclo;
    if (!(b != '\0' && std::strchr("elcoda123456789", b)) && !OpcionesCarta.Helio) return false;

    const double pa = PeriodoDeCuerpo(std::string(1, a)), pb = PeriodoDeCuerpo(std::string(1, b));
    // Two points of one period never meet again: no synodic cycle to count.
    if (pb == pa) return false;
    // Synodic period in days: periods of 400 and 80 days give 32000 / 320 = 100. The secant
    // half-width h is a 36th of it, here about 2.8 days.
    const double s = pa * pb / std::fabs(pb - pa);
    const double h = s / 36.0;
    double lat, dist;
    double la = PosicionVsopTruncada(a, lat, dist, dia);
    double lb = PosicionVsopTruncada(b, lat, dist, dia);
    // Degrees the faster point must still gain on the slower. If it is 90 ahead, ciclo 1 gives 270
    // and ciclo 0 gives -90; with s = 100 days that is 75 days after dia or 25 before.
    const double g = 360.0 * ciclo - NormalizarGrados(lb - la);
    Trazar(CampoReal(la, 10, 4) + " " + a + CampoReal(lb, 10, 4) + " " + b + CampoReal(s, 11, 1) + CampoReal(g, 11, 4) +
           "  " + FechaATextoCompleto(dia));

    double t = dia + g / (360.0 / s);
    bool limitado = false;
    t = PasoSecante(false, limitado, a, h, t, b);
    // A clamped step may have stopped short of the zero, so the wide step is repeated up to twice.
    // The narrower steps follow because a straight line fits the separation better close to the
    // conjunction.
    for (int k = 0; k < 2 && limitado; ++k) t = PasoSecante(false, limitado, a, h, t, b);
    t = PasoSecante(false, limitado, a, h / 3.162, t, b);
    t = PasoSecante(true, limitado, a, h / 10.0, t, b);

    la = PosicionVsopCompleta(a, lat, dist, t);
    lb = PosicionVsopCompleta(b, lat, dist, t);
    // Reached only while tracing: it then needs the shared chart and leaves it at date t. The
    // separation is written in arc seconds from the series and in arc minutes from the chart.
    if (TrazaMomentos) {
        Trazar(CampoReal(la, 10, 4) + CampoReal(lb, 10, 4) + CampoReal(DiferenciaAngular180(lb - la) * 3600.0, 12, 2) + "\"");
        TEfemerides& aux = Auxiliar();
        aux.FijarFecha(t);
        const double va = ValorDePuntoDe(aux, std::string(1, a)), vb = ValorDePuntoDe(aux, std::string(1, b));
        Trazar(CampoReal(va, 10, 4) + CampoReal(vb, 10, 4) + CampoReal(DiferenciaAngular180(vb - va) * 60.0, 12, 2) + "'");
        double lv, bv, rv;
        std::array<double, 7> r;
        if (PosicionVsop(b, lv, bv, r, rv, 0.0, t))
            Trazar("  precesión"_cp + CampoReal(AyanamsaSerieDeDia(t), 12, 6) + "  oblicuidad" +
                   CampoReal(aux.Oblicuidad(), 12, 6));
    }

    double latitud, distancia;
    const double longitud = PosicionVsopCompleta(segunda, latitud, distancia, t);
    double lat1, dist1;
    const double longitud1 = PosicionVsopCompleta(segunda, lat1, dist1, t + 1.0);
    p.Longitud = longitud;
    p.Latitud = latitud;
    p.Distancia = distancia;
    // The signed difference keeps the speed right across 0 degrees: 359.5 to 0.5 counts as +1.
    p.VelLongitud = DiferenciaAngular180(longitud1 - longitud);
    p.VelLatitud = lat1 - latitud;
    p.VelDistancia = dist1 - distancia;
    p.Dia = t;
    p.Codigo = std::string(1, segunda);
    p.Ayanamsa = AyanamsaSerieDeDia(t);
    // The limit is the cosine of 1 degree, so longitudes of 359.8 and 0.3 pass without special
    // handling of the wrap. p stays filled even when this test fails.
    return std::cos(GradosARadianes(la - lb)) >= 0.999847695;
}

// ---- Node passages and distance extremes ------------------------------------------------

double VerticeParabola(double a, double b, double c) {
    // With a = 1, b = 0, c = 3 the differences are 1 and -3, giving 1 / 4 = 0.25, the vertex of
    // 2x² - x.
    const double d1 = a - b, d2 = b - c;
    if (std::fabs(d1 - d2) < 1e-18) return 0.0;
    return (d1 + d2) * -0.5 / (d1 - d2);
}

namespace {

bool PasoPorNodo(const std::string& codigo, double t0, TPosicion& p) {
    TEfemerides& aux = Auxiliar();
    aux.FijarFecha(t0);
    const char letra = codigo[2];
    // The letter 'e', which BuscarExtremo accepts, is absent here, so a node code for it returns
    // false with p at its defaults.
    if (!std::strchr("lhvmjsunp", letra)) return false;
    const bool ascendente = codigo[1] == '<';
    // Bracket width in days that ends the refinement: about 65 seconds for 'l', 14.4 minutes for
    // the others.
    const double tolerancia = letra == 'l' ? 0.000748024188 : 0.01;
    const double q = PeriodoDeCuerpo(std::string(1, letra));
    double lon = 0, lat = 0, dist = 1;
    // Leaves lon, lat and dist at the last date tried; p is filled from them, so no other date may
    // be read before that.
    auto latitudEn = [&](double t) {
        lon = PosicionEnFecha(AltaPrecision, letra, lat, dist, t);
        return lat;
    };

    // Step back by quarter periods until the crossing sought is bracketed.
    double t = t0, b = latitudEn(t0);
    double t2 = t, b2 = b;
    bool encerrado = false;
    // Six quarter steps reach 1.5 periods back. The first bracket met is the latest one, and t2
    // always stays the later end.
    for (int k = 0; k < 6 && !encerrado; ++k) {
        t2 = t;
        b2 = b;
        t -= q / 4.0;
        b = latitudEn(t);
        encerrado = ascendente ? (b <= 0.0 && b2 >= 0.0) : (b >= 0.0 && b2 <= 0.0);
    }
    // Without a bracket there is no passage to refine: reporting the last
    // trial date as one would be a false result.
    if (!encerrado) return false;

    double t1 = t, b1 = b;
    for (int ronda = 0; ronda < 11; ++ronda) {
        // Share of the bracket where a straight line crosses zero: latitudes -1 and 3 give 0.25.
        // Limits of 0.1 and 0.9 make every round remove at least a tenth of the bracket, even when
        // one end is almost at zero.
        double g = (b2 != b1) ? std::fabs(b1 / (b2 - b1)) : 0.5;
        if (g > 0.9) g = 0.9;
        if (g < 0.1) g = 0.1;
        t = t1 + (t2 - t1) * g;
        b = latitudEn(t);
        Trazar(std::string("  nodo ") + letra + CampoReal(t, 14, 5) + CampoReal(b, 12, 6) + CampoReal(t2 - t1, 12, 5));
        // The trial replaces the end on its own side of the ecliptic, zero counting as positive,
        // so the bracket closes on the crossing.
        if ((b >= 0.0) == (b1 >= 0.0)) {
            t1 = t;
            b1 = b;
        } else {
            t2 = t;
            b2 = b;
        }
        if (std::fabs(t2 - t1) < tolerancia) break;
    }
    p.Longitud = lon;
    p.Latitud = lat;
    p.Distancia = dist;
    p.Dia = t;
    p.Codigo = std::string(1, letra);
    return true;
}

bool ExtremoDeDistancia(const std::string& codigo, double t0, TPosicion& p) {
    FalloExtremo = false;
    const char letra = codigo[2];
    const bool menor = codigo[1] == '+';
    const bool alta = AltaPrecision && letra != 'l';
    const double q = PeriodoDeCuerpo(std::string(1, letra));
    // The first pass samples from centro - q/2 to centro + 5q/8, which is t0 - 1.125 q to t0, so
    // no sample lies after the start date.
    double s = q, centro = t0 - 0.625 * q;
    int pasadas = 2;
    if (std::strchr("ensu", letra)) pasadas = 3;
    if (letra == 'l') pasadas = 4;
    if (alta) ++pasadas;

    double lon, lat, dist;
    auto distanciaEn = [&](double t) {
        PosicionEnFecha(alta, letra, lat, dist, t);
        return dist;
    };
    for (int pasada = 0; pasada < pasadas; ++pasada) {
        double d[10];  // d[i + 4] at centro + i s / 8, i = -4..5
        for (int i = -4; i <= 5; ++i) d[i + 4] = distanciaEn(centro + i * s / 8.0);
        // Candidates run from -3 to 4, leaving out both end samples, because the parabola needs a
        // neighbour on each side. On a tie the earlier sample stays.
        int mejor = -3;
        for (int i = -2; i <= 4; ++i)
            if (menor ? d[i + 4] < d[mejor + 4] : d[i + 4] > d[mejor + 4]) mejor = i;
        // The later neighbour goes in first, so a positive vertex moves forward in time. With s =
        // 800, mejor = 2 and a vertex of 0.25, the centre moves 200 + 25 days.
        centro = centro + mejor * s / 8.0 + VerticeParabola(d[mejor + 5], d[mejor + 4], d[mejor + 3]) * s / 8.0;
        Trazar(std::string("  distancia ") + letra + CampoReal(centro, 14, 5) + CampoReal(s, 12, 4) +
               CampoReal(d[mejor + 4], 16, 1));
        s /= (letra == 'e') ? 4.0 : 8.0;
    }

    const double t = centro;
    const double delta = letra == 'l' ? 1.0 / 24.0 : 1.0;
    const double antes = distanciaEn(t - delta), despues = distanciaEn(t + delta);
    // Read again at t, since the neighbour readings left lat and dist at t + delta.
    lon = PosicionEnFecha(alta, letra, lat, dist, t);
    // Both neighbours on one side of d(t) make an extreme; one on each side a slope.
    if ((antes - dist) * (despues - dist) < 0.0) FalloExtremo = true;
    p.Longitud = lon;
    p.Latitud = lat;
    p.Distancia = dist;
    p.Dia = t;
    p.Codigo = std::string(1, letra);
    return !FalloExtremo;
}

}  // namespace

bool BuscarExtremo(double& dia, const std::string& codigo, TPosicion& p) {
    if (codigo.size() < 3) throw std::out_of_range("BuscarExtremo: código incompleto"_cp);
    const double t0 = dia;
    p = TPosicion{};
    p.Distancia = UnidadAstronomicaKm;
    p.VelLongitud = p.VelLatitud = p.VelDistancia = 1e-7;
    p.Ayanamsa = 23.45;
    bool resultado = false;
    const char letra = codigo[2];
    if (letra != '\0' && std::strchr("lhvemjsunp", letra)) {
        // Must be built before the options and DeltaCache change, as it restores the values it
        // finds here.
        GuardaOpciones guarda(true);
        if (letra != 'l') OpcionesCarta = OpcionesHelio;
        DeltaCache = 0.0;
        if (codigo[1] == '<' || codigo[1] == '>')
            resultado = PasoPorNodo(codigo, t0, p);
        else if (codigo[1] == '+' || codigo[1] == '-')
            resultado = ExtremoDeDistancia(codigo, t0, p);
    }
    // Copied even on failure: a rejected distance extreme still hands back its date, while a node
    // search without a bracket leaves the default day.
    dia = p.Dia;
    return resultado;
}

/*
 * Answers questions about a body from its letter by switch and table lookup, and turns sets of
 * minor-body elements into the record the orbit solver reads. PeriodoSidereo is the base for
 * periods: PeriodoDeCuerpo adds pairs and special codes on top of it, and EscalaArmonicaDeCuerpo
 * derives a distance from that result. Minor bodies take another path, from ElementosMenorDeLetra
 * through the short PrepararElementosMenor to the long one. Letters are case-sensitive, and an
 * unlisted one quietly gets a default in the period, radius, mass and axis lookups.
 */
#include "astronomy/cuerpos.h"

#include <cmath>
#include <stdexcept>

#include "astronomy/carta.h"
#include "astronomy/motor.h"
#include "foundations/calendario.h"

// PeriodoDeCuerpo reads both ends afresh on each call for code "F", so that period changes
// whenever either of them is set.
double InicioCiclo = 0.0;
double FinCiclo = 365.2422;

double PeriodoSidereo(char letra) {
    switch (letra) {
    // Practically endless: paired with any ordinary period p in PeriodoDeCuerpo, it gives back p
    // itself.
    case 'G': return 1e32;
    // The negative sign means backward motion and survives into pair periods and the 's' mode of
    // FactorDeModoYCuerpo.
    case 'N': case 'S': return -6935;
    case 'Y': case 'y': case '\xEE': return 3652;
    case 'e': case 't': return 365.2422;
    case 'h': return 87.9686028;
    case 'j': return 4330.7450927;
    case 'l': return 27.3215924;
    case 'm': return 686.9394417;
    case 'n': return 59799.9;
    case 'p': return 90588;
    case 's': return 10747.97319;
    case 'u': return 30588.74;
    case 'v': return 224.6953927;
    default: return 360;
    }
}

double PeriodoDeCuerpo(const std::string& codigoDado) {
    std::string codigo = codigoDado.size() == 2 ? "/" + codigoDado : codigoDado;
    if (codigo.empty()) return 360;
    switch (codigo[0]) {
    case '/': {
        if (codigo.size() < 3) throw std::out_of_range("PeriodoDeCuerpo: par incompleto");
        double px = PeriodoSidereo(codigo[1]), py = PeriodoSidereo(codigo[2]);
        // The difference is taken between magnitudes, so the direction of motion does not enter
        // it.
        double diferencia = std::fabs(std::fabs(px) - std::fabs(py));
        // Two bodies of the same period never separate: an endless cycle.
        if (diferencia == 0.0) return 1e32;
        // For "lt" this is 27.3215924 * 365.2422 / 337.9206, about 29.53 days. One negative period
        // makes the result negative.
        return px * py / diferencia;
    }
    case '2': case '3': case 'W': case 'a': case 'c': case 'd': case 'o': return 1;
    case 'E': return 25.3799909;
    case 'F': return FinCiclo - InicioCiclo;
    case 'R': return 27.2753;
    // Slightly different from the 'l' of PeriodoSidereo, which is the value used when the letter
    // is part of a pair.
    case 'l': return 27.32158213;
    // Only the first character counts here, so the rest of a longer code is ignored.
    default: return PeriodoSidereo(codigo[0]);
    }
}

double RadioDeCuerpo(char letra) {
    switch (letra) {
    case 'e': return 694439;
    case 'h': return 2439.7;
    case 'j': return 69911;
    case 'l': return 1737.4;
    case 'm': return 3390;
    case 'n': return 24622;
    case 'p': return 1195;
    case 's': return 58232;
    case 't': return 6371;
    case 'u': return 25362;
    case 'v': return 6051.8;
    default: return 1911.3;
    }
}

// Masses in Earth masses from the current IAU system of constants (2009
// mass ratios Sun/body, Sun/Earth 332946.050895, Moon/Earth 0.0123000371)
// and, for Pluto alone, the New Horizons GM of 869.6 km^3/s^2. The values
// used before were older estimates: Pluto 0.1096 (pre-1978, fifty times too
// large), the Sun 332482, the Moon 1/81.53, Jupiter and Saturn 1.2 % low.
double MasaDeCuerpo(char letra) {
    switch (letra) {
    case 'e': return 332946.050895;
    case 'h': return 0.0552736;
    case 'j': return 317.8942;
    case 'l': return 0.0123000371;
    case 'm': return 0.1074469;
    case 'n': return 17.15133;
    case 'p': return 0.0021816;
    case 's': return 95.1845;
    case 'u': return 14.53724;
    case 'v': return 0.8149981;
    // Covers 't' as well, since the Earth is the unit of mass.
    default: return 1;
    }
}

double SemiejeDeCuerpo(char letra) {
    switch (letra) {
    case 'h': return 0.3871;
    case 'j': return 5.20256;
    // About 386,545 km, so this one is a distance from the Earth, while the planets' values are
    // distances from the Sun.
    case 'l': return 0.0025838926174496643;
    case 'm': return 1.52368;
    case 'n': return 30.10857;
    case 'p': return 39.51774;
    case 's': return 9.55475;
    case 't': return 0;
    case 'u': return 19.21814;
    case 'v': return 0.72233;
    default: return 1;
    }
}

void AparienciaDeCuerpo(char letra, double& tono, double& saturacion, double& brillo, double& a, double& d) {
    struct Fila { char letra; double h, s, b, a, d; };
    static constexpr Fila filas[] = {
        {'h', 40, 0, 0.7, 0, 0.8},    {'l', 180, 0, 0.85, 0.2, 0.6}, {'t', 240, 0.67, 1, 0.5, 0.5},
        {'v', 120, 0, 0.9, 0.3, 0.7}, {'e', 55, 1, 1, 0.5, 0.5},     {'j', 300, 1, 1, 0.5, 0.5},
        {'m', 0, 1, 1, 0.5, 0.5},     {'n', 210, 0.75, 1, 0.5, 0.5}, {'p', 330, 1, 1, 0.5, 0.5},
        {'s', 60, 1, 1, 0.5, 0.5},    {'u', 150, 1, 1, 0.5, 0.5},
    };
    // The fallback is written first, so all five outputs are set even when no row matches.
    tono = 0, saturacion = 0, brillo = 1, a = 0, d = 0.3;
    for (const Fila& f : filas)
        if (f.letra == letra) {
            tono = f.h, saturacion = f.s, brillo = f.b, a = f.a, d = f.d;
            return;
        }
}

TElementosCuerpo ElementosDeCuerpo(char letra) {
    TElementosCuerpo e;
    AparienciaDeCuerpo(letra, e.Tono, e.Saturacion, e.Brillo, e.A, e.D);
    return e;
}

double FactorDeModoYCuerpo(char modo, char letra, double& valor) {
    if (modo == 'u') {
        valor = 1;
        return 1;
    }
    if (modo == 's') {
        // A ratio to the Earth's period: 'j' gives 4330.745 / 365.2422, about 11.86.
        valor = PeriodoSidereo(letra) / PeriodoSidereo('t');
        return valor;
    }
    // In the fixed-factor branch `valor` stays 1 and only the return value carries the factor.
    valor = 1;
    switch (letra) {
    case 'e': case 't': case 'v': return 3;
    case 'j': case 's': return 18;
    case 'l': return 0.3333333;
    case 'm': return 6;
    case 'n': case 'u': return 36;
    case 'p': return 72;
    default: return 1;
    }
}

double ElementosDelPlano(const std::string& codigoDado, double& inclinacion, double& perihelio, double& semieje,
                         double dia) {
    // A two-character code turns into a pair starting with "/", which has no plane of its own and
    // ends in the default case.
    std::string codigo = codigoDado.size() == 2 ? "/" + codigoDado : codigoDado;
    // Centuries of 36525 days counted from day -364.5, so T is 0 there and 1 at day 36160.5.
    const long double T = (static_cast<long double>(dia) + 364.5L) / 36525.0L;
    // Evaluates a cubic in T by nested multiplication. Angles are not reduced to 0..360, so far
    // from T = 0 they can leave that range.
    auto p = [T](long double c0, long double c1, long double c2, long double c3 = 0) {
        return static_cast<double>(c0 + T * (c1 + T * (c2 + T * c3)));
    };
    char letra = codigo.empty() ? '\0' : codigo[0];
    switch (letra) {
    case 'h':
        inclinacion = p(7.002881, 0.0018608, -0.0000183);
        perihelio = p(75.899697, 1.5554889, 0.0002947);
        semieje = 0.3870986;
        return p(47.145944, 1.1852083, 0.0001739);
    case 'v':
        inclinacion = p(3.393631, 0.0010058, -0.000001);
        perihelio = p(130.163833, 1.4080361, -0.0009764);
        semieje = 0.7233316;
        return p(75.779647, 0.89985, 0.00041);
    case 'm':
        inclinacion = p(1.850333, -0.000675, 0.0000126);
        perihelio = p(334.218203, 1.8407584, 0.0001299, -0.00000119);
        semieje = 1.5236883;
        return p(48.786442, 0.7709917, -0.0000014, -0.00000533);
    case 'j':
        inclinacion = p(1.308736, -0.0056961, 0.0000039);
        perihelio = p(12.720972, 1.6099617, 0.00105627, -0.00000343);
        semieje = 5.202561;
        return p(99.443414, 1.01053, 0.00035222, -0.00000851);
    case 's':
        inclinacion = p(2.492519, -0.0039189, -0.00001549, 0.00000004);
        perihelio = p(91.098214, 1.9584158, 0.00082636, 0.00000461);
        semieje = 9.554747;
        return p(112.790414, 0.8731951, -0.00015218, -0.00000531);
    case 'u':
        inclinacion = p(0.772464, 0.0006253, 0.0000395);
        perihelio = p(171.548692, 1.4844328, 0.0002372, -0.00000061);
        semieje = 19.21814;
        return p(73.477111, 0.4986678, 0.0013117);
    case 'n':
        inclinacion = p(1.779242, -0.0095436, -0.0000091);
        perihelio = p(46.727364, 1.4245744, 0.00039082, -0.000000605);
        semieje = 30.10957;
        return p(130.681389, 1.098935, 0.00024987, -0.000004718);
    case 'e': {
        double inc;
        // Only the node is taken from this call; `inc` just receives the other output, and the
        // inclination reported is the fixed -7.25.
        double nodo = NodoEcuadorSolar(inc, dia);
        inclinacion = -7.25;
        perihelio = 0;
        semieje = 1;
        return nodo;
    }
    default:
        inclinacion = 0;
        perihelio = 0;
        semieje = 1;
        return 0;
    }
}

double EscalaArmonicaDeCuerpo(char letra) {
    // Third law with the Earth as unit: for 'j', 11.857 to the power 2/3 is about 5.2, or some 778
    // million km. The period must be positive, because a negative base has no real result under a
    // fractional exponent.
    return std::pow(PeriodoDeCuerpo(std::string(1, letra)) / PeriodoDeCuerpo("t"), 2.0 / 3.0) * 149597870.7;
}

namespace {

// Values follow the field order of TElementosMenor, so inserting a field there shifts every row.
// In the Q and H rows ArgumentoMedio equals Perihelio, which makes the mean anomaly zero at the
// time origin: that date is the perihelion passage. The q of P is written as (1 - e) * a, so the
// later division by 1 - e restores 2.7704955.
const TElementosMenor ElementosMenores[] = {
    {'Q', 1996, 2, 12, 0.8911421, 51543, 8.453048087, 0.380642583, 6.9368449, 339.4820291, 0, 209.3816794, 0,
     339.4820291, 0, true},
    {'C', 1901, 1, 1, 0, 51543, 2.553574415, 0.077411881, 10.5808674, 69.300224, 0.00009179700752908966,
     80.721868, -0.000004479561943874059, 257.4, 7821.2315, false},
    {'P', 1901, 1, 1, 0, 15018, (1 - 0.2347096) * 2.7704955, 0.2347096, 34.8141667, 309.2661,
     0.00002574773442847365, 172.8516, 0.000009844325804243668, 136.9291, 7804.288762, false},
    {'J', 1901, 1, 1, 0, 51543, 1.981470993, 0.257731819, 12.9669831, 244.84, 0.00007823290896646132, 170.687,
     -0.000012582346338124572, 236.11, 8255.111, false},
    {'V', 1901, 1, 1, 0, 51543, 2.147402871, 0.090353868, 7.1349186, 148.1836788, 0.00006058365776865161,
     103.5624, 0.00001100309377138946, 29.8436788, 9920.0581, false},
    {'H', 1997, 4, 1, 0.135, 51543, 0.9114, 0.995096, 89.429, 130.591, 0, 282.471, 0, 130.591, 0, true},
};

}  // namespace

const TElementosMenor* ElementosMenorDeLetra(char letra) {
    // The pointer refers to the static table, so it stays valid for the whole run and must not be
    // freed.
    for (const TElementosMenor& m : ElementosMenores)
        if (m.Letra == letra) return &m;
    return nullptr;
}

void PrepararElementosMenor(int anio, int mes, int dia, TElementosOrbita& el, double movimientoSiglo,
                            double argumentoMedio, double nodoPunto, double nodo, double periPunto, double peri,
                            double i, double e, double q, double cuentaEpoca, double fraccionPerihelio) {
    // Shift between the count in which 2000-01-01 0h is 51543 and the day numbers of
    // FechaANumeroDia. An epoch of 51543 therefore becomes exactly the day number of that date.
    const double w = FechaANumeroDia(2000, 1, 1, 0, 0, 0) - 51543.0;
    // A value of 1 or more is already a full count and needs only the shift; the calendar date is
    // then ignored. Below 1 it is a fraction of a day added to the date, as in all the built-in
    // sets.
    const double origen = fraccionPerihelio >= 1.0 ? fraccionPerihelio + w
                                                   : fraccionPerihelio + FechaANumeroDia(anio, mes, dia, 0, 0, 0);
    const double epoca = w + cuentaEpoca;
    // Requires e below 1: at 1 this divides by zero, and above it the axis turns negative and the
    // root below has no real value. For H, 0.9114 / 0.004904 gives about 185.85 AU.
    el.a = q / (1.0 - e);
    el.i = i;
    el.e = e;
    el.Perihelio = peri;
    el.PerihelioPunto = periPunto;
    el.Nodo = nodo;
    el.NodoPunto = nodoPunto;
    el.L0 = argumentoMedio;
    el.t0 = origen;
    el.DiaEquinoccio = epoca;
    // The offset a freshly set chart would report at the epoch, computed
    // directly: the shared scratch chart stays where its user left it.
    el.AyanamsaEquinoccio = AyanamsaSerieDeDia(epoca) + 0.0073;
    // Mean daily motion in degrees by the third law, for an axis in AU. It is used only when no
    // measured motion is given.
    const double derivado = 0.985609 / (el.a * std::sqrt(el.a));
    if (movimientoSiglo != 0.0) {
        // `n` is per day and `Reserva` per 36525.64 days in both branches, so the two always
        // agree. For C, 7821.2315 / 36525.64 is about 0.21413 degrees a day.
        el.n = movimientoSiglo / 36525.64;
        el.Reserva = movimientoSiglo;
    } else {
        el.n = derivado;
        el.Reserva = derivado * 36525.64;
    }
    el.Rondas = 20;
}

void PrepararElementosMenor(const TElementosMenor& m, TElementosOrbita& el) {
    // The long run of doubles has its own order, with each rate before its angle, so a swapped
    // pair would still compile. `Precesar` is not passed on; a caller that needs it reads it from
    // `m`.
    PrepararElementosMenor(m.Anio, m.Mes, m.Dia, el, m.MovimientoSiglo, m.ArgumentoMedio, m.NodoPunto, m.Nodo,
                           m.PerihelioPunto, m.Perihelio, m.i, m.e, m.q, m.CuentaEpoca, m.FraccionPerihelio);
}

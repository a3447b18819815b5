/*
 * Reduces two tables of chart points to one number according to a formula letter. Letters for
 * resultants add the points as weighted vectors in one harmonic; other letters score
 * receiver-emitter pairs against the aspect model and add up the intensities. Both paths draw
 * point weights from the same mass and distance rule, steered by the flags that the resonance word
 * sets. The pair table must be filled before it is handed over in the parameters, and its entries
 * are in units of 1/128. The lunisolar periods at the end are an independent calculation.
 */
#include "harmonics/valorlinea.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string_view>

#include "astronomy/codigospunto.h"
#include "astronomy/cuerpos.h"
#include "foundations/vectores.h"

namespace {

constexpr double KmPorUA = 149597870.7;
constexpr double Grado = 3.14159265358979323846 / 180.0;

// Wave shape sampled at 37 steps over 0..1, built on the first call and shared afterwards.
const std::array<double, 38>& TablaForma() {
    static const std::array<double, 38> t = [] {
        std::array<double, 38> v{};
        for (int i = 0; i <= 30; ++i) v[i] = std::exp(-std::pow(2.0 * i / 36.0, 2));
        // A straight ramp replaces the bell's tail so the shape reaches exactly 0 at step 36:
        // v[30] is about 0.062, v[31] five sixths of it.
        for (int i = 31; i <= 36; ++i) v[i] = (36 - i) * v[30] / 6.0;
        // Extra entry so that interpolating at step 36 can read its upper neighbour.
        v[37] = 0.0;
        return v;
    }();
    return t;
}

// A letter accepted here also needs its own case in the switch of CalcularValorLinea, whose
// default branch computes formula H.
bool EsLetraResultante(char l) {
    switch (l) {
        case 'C': case 'V': case 'E': case 'F': case 'M': case 'H': return true;
        default: return false;
    }
}

// Longitude of the reference point of formula H: the body after the first
// "/" of the WAV text, "c" the tenth cusp, anything else the first cusp.
double LongitudDeReferencia(TEfemerides& carta, const std::string& onda) {
    const std::size_t barra = onda.find('/');
    const char c = barra != std::string::npos && barra + 1 < onda.size() ? onda[barra + 1] : '\0';
    static const std::string cuerpos = "CEGJNPSVehjlmnpstuv";
    if (c != '\0' && cuerpos.find(c) != std::string::npos) return ValorDePunto(carta, std::string(1, c));
    if (c == 'c') return Cuspide(carta, 10);
    return Cuspide(carta, 1);
}

}  // namespace

// With different charts every entry stays 128, a factor of 1. With one chart, each entry is 128
// divided by the number of times the slot pair arises in either order, so repeated visits share
// one pair's worth. Two distinct slots listed on both sides count 2, giving 64, or one half per
// visit.
void TablaDeParejas(const TEfemerides* cartaReceptores, const TEfemerides* cartaEmisores, const std::string& pre,
                    const std::string& pem, TTablaParejas& tabla) {
    for (auto& fila : tabla) fila.fill(128);
    if (cartaReceptores != cartaEmisores) return;
    std::array<std::array<int, NumeroSlots + 1>, NumeroSlots + 1> cuenta{};
    for (char x : pre)
        for (char y : pem) {
            ++cuenta[SlotDeLetra(x)][SlotDeLetra(y)];
            ++cuenta[SlotDeLetra(y)][SlotDeLetra(x)];
        }
    // Whole-number division: a count of 3 gives 42, and pairs that never arise get 0.
    for (int i = 0; i <= NumeroSlots; ++i)
        for (int j = 0; j <= NumeroSlots; ++j)
            tabla[i][j] = static_cast<std::uint8_t>(cuenta[i][j] ? 128 / cuenta[i][j] : 0);
}

// Resonance looks only at the first letter, while the three mass modes need the exact word, so at
// most one flag ends up set. All four are rewritten on each call.
void LeerResonancia(const std::string& res, TParametrosLinea& p) {
    const char c = res.empty() ? '\0' : res[0];
    p.Resonancia = c == 'R' || c == 'S' || c == 'r' || c == 's';
    p.Marea = res == "marea";
    p.Inercia = res == "inercia";
    p.Cdg = res == "cdg";
}

// Even in x, interpolated linearly between table steps: x = -0.5 lands on step 18 and gives
// exp(-1), about 0.368.
double FormaOnda(double x) {
    const double a = std::abs(x);
    // Written as a negation so that NaN also returns 0 instead of reaching the index conversion.
    if (!(a <= 1.0)) return 0.0;
    const auto& t = TablaForma();
    const double b = 36.0 * a;
    const int i = std::min(static_cast<int>(b), 36);
    const double f = b - i;
    return (1.0 - f) * t[i] + f * t[i + 1];
}

// Multiplies each longitude by the harmonic, then averages the weighted unit vectors. With equal
// weights at 0 and 90 degrees, harmonic 4 brings both to 0 and gives length 1; harmonic 2 sets
// them opposite and gives 0.
void ResultanteMedia(const std::vector<float>& longitudes, const std::vector<float>& pesos, int cuenta,
                     double armonico, double& largo, double& direccion, double& sumaPesos) {
    double c = 0.0, s = 0.0, w = 0.0;
    const int n = std::min<int>({cuenta, int(longitudes.size()), int(pesos.size())});
    for (int i = 0; i < n; ++i) {
        const double a = Normalizar360(armonico * longitudes[i]) * Grado;
        c += pesos[i] * std::cos(a);
        s += pesos[i] * std::sin(a);
        w += pesos[i];
    }
    // A weight sum within 0.001 of zero gives length 0 rather than a division by almost nothing.
    largo = std::abs(w) <= 0.001 ? 0.0 : std::sqrt(c * c + s * s) / w;
    direccion = Normalizar360(ArcoTangenteCompleta(s, c) / Grado);
    sumaPesos = w;
}

// The weight uses the current distance, the reference the semi-major axis, both in astronomical
// units. At half its semi-major axis a body's tidal weight is 8 times its reference. Without a
// mass mode both are 1.
void PesosDeCuerpos(const TParametrosLinea& p, char letra, double distanciaKm, double& peso, double& referencia) {
    peso = referencia = 1.0;
    if (!p.Marea && !p.Inercia && !p.Cdg) return;
    const double m = MasaDeCuerpo(letra);
    const double a = SemiejeDeCuerpo(letra);
    const double d = distanciaKm / KmPorUA;
    auto cociente = [](double x, double y) { return y != 0.0 ? x / y : 0.0; };
    if (p.Marea) {
        peso = cociente(m, d * d * d);
        referencia = cociente(m, a * a * a);
    } else if (p.Inercia) {
        peso = m * d * d;
        referencia = m * a * a;
    } else {
        peso = m * d;
        referencia = m * a;
    }
}

// Entries past MaxPuntosLinea in either table are ignored, which keeps the fixed arrays below
// within bounds.
double CalcularValorLinea(const TOpcionesCarta& opciones, TEfemerides& cartaReceptores, const TParametrosLinea& p,
                          const std::vector<TEntradaTabla>& receptores, const std::vector<TEntradaTabla>& emisores) {
    static const TModeloAspectos ModeloVacio;
    const TModeloAspectos& modelo = p.Modelo ? *p.Modelo : ModeloVacio;
    const char letra = p.Onda.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(p.Onda[0])));
    const int nr = std::min<int>(int(receptores.size()), MaxPuntosLinea);
    const int ne = std::min<int>(int(emisores.size()), MaxPuntosLinea);
    const bool masa = p.Marea || p.Inercia || p.Cdg;

    if (EsLetraResultante(letra)) {
        std::vector<float> longitudes, pesos;
        double sumaReferencia = 0.0;
        auto poner = [&](const TEntradaTabla& e) {
            double w, w0;
            PesosDeCuerpos(p, e.Letra, e.Distancia, w, w0);
            longitudes.push_back(static_cast<float>(e.Longitud));
            pesos.push_back(static_cast<float>(w));
            sumaReferencia += w0;
        };
        for (int i = 0; i < ne; ++i) poner(emisores[i]);
        // Receivers join the sum only when they differ from the emitters; otherwise the same
        // points would count twice. Formula H uses emitters alone.
        if (letra != 'H' && p.PemDistinto)
            for (int j = 0; j < nr; ++j) poner(receptores[j]);
        // Model lines are numbered from 1. With no line the harmonic is 0, so all vectors point
        // the same way.
        const double h = modelo.NumLineas > 0 ? modelo.Lineas[1].Armonico : 0.0;
        double r, fase, suma;
        ResultanteMedia(longitudes, pesos, int(longitudes.size()), h, r, fase, suma);
        double n = double(longitudes.size());
        // In a mass mode the point count is scaled by actual over reference weight, so it equals
        // the plain count when each body is at its mean distance.
        if (masa) n = sumaReferencia != 0.0 ? n * suma / sumaReferencia : 0.0;
        switch (letra) {
            case 'C': return (1.0 - r) * n;
            case 'V': return r * n;
            case 'E': return (r * n) * (r * n);
            case 'F':
            // For n = 10 and r = 0.5 this is 100 + 25 - 10 = 115.
            case 'M': return n * n + (r * n) * (r * n) - n;
            default: {
                const double lambda = Normalizar360(h * LongitudDeReferencia(cartaReceptores, p.Onda));
                return r * n * std::cos(Normalizar360(fase - lambda) * Grado);
            }
        }
    }

    // Weights of the points, on the stack: this runs for every line at every step.
    std::array<double, MaxPuntosLinea> pe{}, pr{};
    for (int i = 0; i < ne; ++i) {
        double w0;
        PesosDeCuerpos(p, emisores[i].Letra, emisores[i].Distancia, pe[i], w0);
    }
    for (int j = 0; j < nr; ++j) {
        double w0;
        PesosDeCuerpos(p, receptores[j].Letra, receptores[j].Distancia, pr[j], w0);
    }
    // Each point's longitude in the line's harmonic, reduced once per step rather than once per pair.
    std::array<TPuntoAspecto, MaxPuntosLinea> ae, ar;
    for (int i = 0; i < ne; ++i) ae[i] = TPuntoAspecto(std::string_view(&emisores[i].Letra, 1), emisores[i].Longitud);
    for (int j = 0; j < nr; ++j)
        ar[j] = TPuntoAspecto(std::string_view(&receptores[j].Letra, 1), receptores[j].Longitud);
    const bool gauss = letra == 'G';
    double n = 0.0, a = 0.0, s = 0.0;
    for (int j = 0; j < nr; ++j) {
        const TEntradaTabla& rj = receptores[j];
        for (int i = 0; i < ne; ++i) {
            const TEntradaTabla& ei = emisores[i];
            // Skips a point paired with itself; the same letter in another mode still counts.
            if (rj.Letra == ei.Letra && rj.Modo == ei.Modo) continue;
            // Counted before the aspect test, so pairs without any aspect still enter both n and
            // the weight sum.
            n += 1.0;
            const double sp = std::sqrt(std::max(0.0, pe[i] * pr[j]));
            double e = 0.0;
            for (int k = 1; k <= modelo.NumLineas; ++k) {
                const TLineaAspecto& l = modelo.Lineas[k];
                const double o = l.Orbe;
                double d = 0.0, separacion = 0.0;
                // The Gaussian is followed out to 1.5 orbs, where it has fallen to about 0.011;
                // the intensity below still divides by the plain orb.
                if (!HayAspecto(letra, ar[j], ae[i], 1.0, gauss ? o * 1.5 : o, l.Angulo, l.Armonico, d, separacion))
                    continue;
                double intensidad;
                // A zero orb would divide by zero in the shapes below.
                if (o == 0.0) {
                    intensidad = 0.0;
                } else {
                    switch (letra) {
                        case 'B': intensidad = std::abs(d) / o; break;
                        case 'R': intensidad = 1.0; break;
                        case 'G': intensidad = std::exp(-2.0 * (d / o) * (d / o)); break;
                        case 'L': intensidad = 1.0 / (1.0 + 2.0 * (2.0 * d / o) * (2.0 * d / o)); break;
                        case 'S': intensidad = FormaOnda(d / o); break;
                        default: intensidad = 1.0 - std::abs(d) / o; break;
                    }
                }
                if (p.Resonancia && p.PemDistinto) {
                    // Harmonic 0 has no multiples: the entry counts nothing.
                    if (l.Armonico == 0) {
                        intensidad = 0.0;
                    } else {
                        TEntradaAspecto par;
                        const std::int32_t ph = cartaReceptores.ArmonicoDeAspecto(opciones, rj.Letra, ei.Letra, 1.0, par);
                        const std::int64_t ha = std::abs(static_cast<std::int64_t>(l.Armonico));
                        // Doubles the intensity when one harmonic is a multiple of the other: 4
                        // and 12 qualify, 5 and 12 do not. The test on ph keeps the divisor above
                        // 0.
                        if (ph > 0 && std::max<std::int64_t>(ph, ha) % std::min<std::int64_t>(ph, ha) == 0)
                            intensidad *= 2.0;
                    }
                }
                if (!p.PemDistinto && p.Parejas)
                    intensidad *= (*p.Parejas)[SlotDeLetra(rj.Letra)][SlotDeLetra(ei.Letra)] / 128.0;
                e += l.Peso * intensidad;
            }
            a += sp * e;
            s += sp;
        }
    }
    // Weighted mean per pair times the number of pairs. With unit weights s equals n and this is
    // simply the sum of the intensities.
    return s != 0.0 ? n * a / s : 0.0;
}

// Polynomials in t, the Julian centuries of 36525 days since the epoch, so both dates must be in
// days; the periods come out in days too.
void CalcularPeriodosLunisolares(bool sideral, long double fecha, long double epoca, long double& t,
                                 long double& nodos, long double& anio, long double& mesSinodico,
                                 long double& mes) {
    t = (fecha - epoca) / 36525.0L;
    nodos = 6798.383479L + t * (0.014558L + t * 0.000023L);
    anio = 365.2421896698L + t * (-6.15359e-6L + t * (-7.29e-10L + t * 2.64e-10L));
    mesSinodico = 29.5305888531L + t * (2.1621e-7L + t * -3.64e-10L);
    mes = 27.32158227L + (27.32158227L * 4.68e-9L) * t;
    // The year gets a correction added to the tropical value, about 365.24219 + 0.01417 =
    // 365.25636 days, so it must be computed first; the month is replaced outright. The node
    // period and synodic month are the same in both modes.
    if (sideral) {
        anio += 0.0141731347L + t * (6.26259e-6L + t * (-1.18e-10L + t * 1.03e-14L));
        mes = 27.3216624340193L + t * (2.01568e-7L + t * (-3.1166e-10L + t * 2e-12L));
    }
}

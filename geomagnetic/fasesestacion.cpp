// Samples of a station binned by the hour angle of a body and by the
// longitude of a second point: the day table's astronomy, the hourly values
// spread over 360 four-minute samples, the baseline removed, the phase curve,
// the two-angle map, the five-day bins and the sums of daily means.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "astronomy/esfera.h"
#include "astronomy/expresionespunto.h"
#include "foundations/calendario.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "geomagnetic/analisisestacion.h"
#include "signal/fourierfases.h"

namespace {

// Positions are read as ecliptic, geocentric and tropical whatever the page set.
struct OpcionesEclipticas {
    TOpcionesCarta antes = OpcionesCarta;
    OpcionesEclipticas() {
        OpcionesCarta = OpcionesCartaPorDefecto();
        OpcionesCarta.Modo = 2;
    }
    ~OpcionesEclipticas() { OpcionesCarta = antes; }
};

// Gives the short signed way round the circle, above -180 and up to 180. A right ascension going
// from 359 to 1 comes in as -358, becomes 2 and stays 2; one going from 1 to 359 becomes 358 and
// then -2.
double Cambio180(double x) {
    x = Normalizar360(x);
    return x > 180 ? x - 360 : x;
}

void Ecuatoriales(TCarta& carta, const std::string& codigo, double& ascension, double& declinacion) {
    double latitud = 0, distancia = 1;
    const double longitud = Posicion(carta, codigo, latitud, distancia);
    EclipticasAEcuatoriales(ascension, declinacion, longitud, latitud);
}

// The remainder keeps the sign of its input, hence the turn added to negatives. A tiny negative
// such as -1e-20 rounds to exactly 360 after that addition, so callers must cope with 360 too. A
// value that is not finite becomes 0.
double Reducir360(double a) {
    if (!std::isfinite(a)) return 0;
    a = std::fmod(a, 360.0);
    if (a < 0) a += 360.0;
    return a;
}

}  // namespace

// Repeats each hour's value over its samples, without interpolating: at 15 samples an hour,
// samples 0..14 take hour 0 and 345..359 take hour 23. Entry 24 of the input is not read. Both
// buffers are refilled from zero and hold at least 361 entries.
void ExpandirHorasMuestras(const float valores[25], const std::uint8_t validos[25], std::vector<double>& muestras,
                           std::vector<double>& pesos, const TAnalisisEstacion& r) {
    const int n = std::min(r.MuestrasDia, 360);
    const int porHora = std::max(1, r.MuestrasHora);
    muestras.assign(std::max<std::size_t>(muestras.size(), 361), 0.0);
    pesos.assign(std::max<std::size_t>(pesos.size(), 361), 0.0);
    for (int k = 0; k < n; ++k) {
        const int h = std::min(23, k / porHora);
        // An hour not marked valid gets weight 0, so the weighted sums ignore it whatever is
        // subtracted from its value later.
        const bool ok = validos[h] == 1;
        muestras[std::size_t(k)] = ok ? valores[h] : 0.0;
        pesos[std::size_t(k)] = ok ? 1.0 : 0.0;
    }
}

// Adds up the cosines of the global coefficient tables, with harmonic and phase in degrees. The
// angle is k + 0.5, so with 360 samples entry k is the value at the middle of degree k, which
// suits the truncated angle AcumularFasesAno uses as index.
void SintetizarCurvaSolar(std::vector<double>& curva, int n) {
    curva.assign(std::max<std::size_t>(curva.size(), std::size_t(std::max(n, 361))), 0.0);
    for (int k = 0; k < n; ++k) {
        double v = 0;
        for (int t = 1; t <= NumCoeficientes && t <= MaxCoeficientes; ++t)
            v += CoefA[std::size_t(t)] * std::cos((ArmonicoCoef[std::size_t(t)] * (k + 0.5) - CoefB[std::size_t(t)]) *
                                                  std::numbers::pi / 180.0);
        curva[std::size_t(k)] = v;
    }
}

// Right ascension minus sidereal time minus 90, both moved linearly through the day: the hour
// angle with its sign reversed, less a quarter turn. The values are left unreduced, since
// AcumularMuestrasFase reduces them. `salida` must already hold n entries.
void InterpolarAngulosHorarios(std::vector<double>& salida, double ascension, double cambioAscension, double sidereo,
                               double cambioSidereo, int n) {
    for (int k = 0; k < n; ++k)
        salida[std::size_t(k)] = (ascension + k * cambioAscension / n) - (sidereo + k * cambioSidereo / n + 90.0);
}

void InterpolarLongitudes(std::vector<double>& salida, double longitud, double cambio, int n) {
    for (int k = 0; k < n; ++k) salida[std::size_t(k)] = Normalizar360(longitud + k * cambio / n);
}

// Adds each sample, times its weight, to the phase curve and to the two-angle map, and the weights
// to parallel arrays. The cells therefore hold sums; a mean needs the division by the weight.
void AcumularMuestrasFase(const std::vector<double>& valores, const std::vector<double>& pesos,
                          const std::vector<double>& angulos1, int componente, int n,
                          const std::vector<double>& angulos2, TAnalisisEstacion& r) {
    TAcumuladoComponente* a = r.Acumulados[std::size_t(componente)].get();
    if (!a) return;
    const double ancho = 360.0 / r.Y360;
    for (int k = 0; k < n; ++k) {
        const double v = valores[std::size_t(k)], w = pesos[std::size_t(k)];
        double alfa = angulos1[std::size_t(k)];
        if (!std::isfinite(alfa)) continue;
        alfa = std::fmod(alfa, 360.0);
        if (alfa < 0) alfa += 360.0;
        if (angulos1[std::size_t(k)] > 0 && alfa == 0) alfa = 360.0;  // an exact turn keeps bin 360
        const int b = std::clamp(int(alfa), 0, 360);
        a->SumasFase[std::size_t(b)] += w * v;
        a->PesosFase[std::size_t(b)] += w;
        r.MuestrasValidas += Round(w);
        const double beta = Reducir360(angulos2[std::size_t(k)]);
        // The second angle picks the row and the first the column, both shifted by one because the
        // map is filled from cell 1. With cells of 2 degrees, alfa 95 and beta 10 go to row 6,
        // column 48.
        const int i = std::clamp(int(alfa / ancho), 0, 360), j = std::clamp(int(beta / ancho), 0, 360);
        a->CeldaMapa(j + 1, i + 1) += w * v;
        a->PesoMapa(j + 1, i + 1) += w;
    }
}

// Turns a day number into a position in the five-day vectors, or -1 when it falls outside them or
// no component is allocated. With a first bin of 100, day 512.3 gives floor(102.46) - 100 = 2.
long long IndiceCincoDias(const TAnalisisEstacion& r, double dia) {
    const TAcumuladoComponente* a = nullptr;
    // The size comes from the last allocated component, so the five-day vectors of all components
    // must have the same length.
    for (const auto& p : r.Acumulados)
        if (p) a = p.get();
    if (!a || !std::isfinite(dia)) return -1;
    const long long k = (long long)std::floor(dia / 5.0) - r.PrimerBinCincoDias;
    return k >= 0 && k < (long long)a->CincoDias.size() ? k : -1;
}

void AcumularMuestrasCincoDias(const std::vector<double>& valores, const std::vector<double>& pesos,
                               const std::vector<double>& tiempos, int componente, int n, TAnalisisEstacion& r) {
    TAcumuladoComponente* a = r.Acumulados[std::size_t(componente)].get();
    if (!a) return;
    for (int k = 0; k < n; ++k) {
        const long long i = IndiceCincoDias(r, tiempos[std::size_t(k)]);
        if (i < 0) continue;
        a->CincoDias[std::size_t(i)] += pesos[std::size_t(k)] * valores[std::size_t(k)];
        a->PesosCincoDias[std::size_t(i)] += pesos[std::size_t(k)];
        r.MuestrasValidas += Round(pesos[std::size_t(k)]);
    }
}

// Fills the astronomy of the year's day table first, then, for each component and day with data,
// removes the baseline from the samples and bins them by phase. The five-day entries are
// subtracted as levels, so by now they must not be the weighted sums that
// AcumularMuestrasCincoDias leaves.
void AcumularFasesAno(char componente, const std::string& textoCuerpo, TAnalisisEstacion& r) {
    (void)componente;
    r.MuestrasDia = 360;
    r.MuestrasHora = 15;
    const int n = r.MuestrasDia;
    OpcionesEclipticas opciones;
    TCarta& carta = r.Carta;
    carta.ReiniciarCache();
    carta.FijarFecha(0);
    carta.FijarLatitud(r.Latitud);
    carta.FijarLongitud(r.Longitud);
    carta.FijarHusoHorario(0);
    SintetizarCurvaSolar(r.CurvaSol, n);

    // The third character names the body and up to six after it the second point; a text too short
    // for either falls back to "e". A text "abcd" gives body "c" and second point "d".
    const std::string cuerpo(1, textoCuerpo.size() >= 3 ? textoCuerpo[2] : 'e');
    const std::string segundo = textoCuerpo.size() > 3 ? textoCuerpo.substr(3, 6) : std::string("e");
    const bool conSol = !r.Banderas.empty() && r.Banderas[0] == 'e';

    for (int mes = 1; mes <= 12; ++mes) {
        const double primero = FechaANumeroDia(r.Ano, mes, 1, 0, 0, 0);
        // The slots run past the month's end by plain day count, so the last day also has a
        // successor: February's slot 29 in a common year holds 1 March.
        for (int dia = 1; dia <= 32; ++dia) {
            TDiaEstacion& d = r.DiaTabla(mes, dia);
            d.Dia = primero + (dia - 1);
            carta.FijarFecha(d.Dia);
            d.TiempoSidereo = carta.TiempoSidereoLocal();
            // Set for each day before the calls to Ecuatoriales, whose conversion receives no
            // obliquity as an argument.
            OblicuidadVigente = carta.Oblicuidad();
            Ecuatoriales(carta, cuerpo, d.AscensionRecta, d.Declinacion);
            double lat = 0, dist = 1;
            d.LongitudSegundo = Posicion(carta, segundo, lat, dist);
            if (conSol) Ecuatoriales(carta, "e", d.AscensionSol, d.DeclinacionSol);
        }
    }

    std::vector<double> angulosSol(361, 0.0);
    for (char letra : r.Componentes) {
        const int c = IndiceComponente(letra);
        TAcumuladoComponente* a = c ? r.Acumulados[std::size_t(c)].get() : nullptr;
        if (!a) continue;
        const bool hayBase = a->BinBajoBase <= a->BinAltoBase;
        for (int mes = 1; mes <= 12; ++mes)
            for (int dia = 1; dia <= DiasMesEstacion(r.Ano, mes); ++dia) {
                TDiaEstacion& d = r.DiaTabla(mes, dia);
                if (d.Dia < r.Inicio || d.Dia > r.Fin || !d.ConDatos) continue;
                DerivarComponenteHorizontal(d.Bloques, c);
                TBloqueComponente& b = d.Bloques[std::size_t(c)];
                if (!b.Presente) continue;
                r.UltimoDia = std::max(r.UltimoDia, d.Dia);
                r.PrimerDia = std::min(r.PrimerDia, d.Dia);
                const double ha0 = Normalizar360(d.TiempoSidereo - d.AscensionRecta);
                // Receives the hourly values before the baseline is removed, so days dropped
                // further down for lack of a median still enter the harmonic analysis.
                AnalizarDiaArmonicos(r, r.Ano, mes, dia, b.Validos, b.Valores, d.LongitudSegundo, ha0);
                ExpandirHorasMuestras(b.Valores, b.Validos, r.Valores, r.Pesos, r);
                for (int e = 1; e <= 7; ++e) {
                    if (!d.Bloques[std::size_t(e)].Presente) continue;
                    FijarMediaDiaria(e, d.Bloques);
                    r.SumaMedias[std::size_t(e)] += d.Bloques[std::size_t(e)].Media * d.Bloques[std::size_t(e)].PesoMedia;
                    r.PesoMedias[std::size_t(e)] += d.Bloques[std::size_t(e)].PesoMedia;
                }
                // The next slot (day 32 included) gives the day's motion.
                const TDiaEstacion& s = dia < 32 ? r.DiaTabla(mes, dia + 1) : d;
                const double dRA = Cambio180(s.AscensionRecta - d.AscensionRecta);
                // A day's sidereal motion is a whole turn plus the small advance left by the
                // reduced difference: from 100 to 100.99 gives 360.99. Without the added turn the
                // samples would stay almost at one hour angle.
                const double dTheta = Normalizar360(s.TiempoSidereo - d.TiempoSidereo) + 360.0;
                const double dLambda = Cambio180(s.LongitudSegundo - d.LongitudSegundo);
                InterpolarAngulosHorarios(r.Angulos1, d.AscensionRecta, dRA, d.TiempoSidereo, dTheta, n);
                InterpolarLongitudes(r.Angulos2, d.LongitudSegundo, dLambda, n);

                auto indice = [&](int k) -> long long {
                    const long long bin = (long long)std::floor((d.Dia + double(k) / n) / 5.0);
                    // With the solar curve in use, a day beyond the baseline takes the level of
                    // the nearest end bin. The clamp needs low <= high, which base() ensures by
                    // returning 0 first when there is no baseline.
                    return std::clamp(bin, a->BinBajoBase, a->BinAltoBase) - r.PrimerBinCincoDias;
                };
                // A day outside the baseline has no median to take off: binned at
                // its absolute level it would swamp the curve, so it is left out.
                if (hayBase && !conSol) {
                    // Bins of the day's first and last sample: a day starting at 4.5 begins in bin
                    // 0 and ends in bin 1. One end outside the baseline is enough to leave the day
                    // out.
                    const long long primero = (long long)std::floor(d.Dia / 5.0);
                    const long long ultimo = (long long)std::floor((d.Dia + double(n - 1) / n) / 5.0);
                    if (primero < a->BinBajoBase || ultimo > a->BinAltoBase) {
                        ++r.DiasSinMediana;
                        continue;
                    }
                }
                auto base = [&](int k) -> double {
                    if (!hayBase) return 0;
                    const long long i = indice(k);
                    return i >= 0 && i < (long long)a->CincoDias.size() ? a->CincoDias[std::size_t(i)] : 0;
                };
                if (conSol) {
                    const double dRAs = Cambio180(s.AscensionSol - d.AscensionSol);
                    InterpolarAngulosHorarios(angulosSol, d.AscensionSol, dRAs, d.TiempoSidereo, dTheta, n);
                    for (int k = 0; k < n; ++k) {
                        // The curve is periodic: an angle of a whole turn is bin 0.
                        const int i = int(Reducir360(angulosSol[std::size_t(k)])) % 360;
                        r.CorreccionSol[std::size_t(k)] = r.CurvaSol[std::size_t(i)] + base(k);
                        r.Valores[std::size_t(k)] -= r.CorreccionSol[std::size_t(k)];
                    }
                } else {
                    for (int k = 0; k < n; ++k) r.Valores[std::size_t(k)] -= base(k);
                }
                AcumularMuestrasFase(r.Valores, r.Pesos, r.Angulos1, c, n, r.Angulos2, r);
            }
    }
}

// Leaves weighted sums and weights in the five-day bins, not finished levels. It reads MuestrasDia
// and MuestrasHora without setting them, so they must be set beforehand, with at most 360 samples
// a day.
void AcumularMedianasAno(int componente, TAnalisisEstacion& r) {
    TAcumuladoComponente* a = componente >= 1 && componente <= 7 ? r.Acumulados[std::size_t(componente)].get() : nullptr;
    if (!a) return;
    const int n = r.MuestrasDia;
    std::vector<double> tiempos(361, 0.0);
    for (int mes = 1; mes <= 12; ++mes)
        for (int dia = 1; dia <= DiasMesEstacion(r.Ano, mes); ++dia) {
            TDiaEstacion& d = r.DiaTabla(mes, dia);
            if (!d.ConDatos) continue;
            DerivarComponenteHorizontal(d.Bloques, componente);
            TBloqueComponente& b = d.Bloques[std::size_t(componente)];
            if (!b.Presente) continue;
            // Computed here, so the window test does not depend on AcumularFasesAno having filled
            // the day table.
            d.Dia = FechaANumeroDia(r.Ano, mes, 1, 0, 0, 0) + (dia - 1);
            if (d.Dia < r.Inicio || d.Dia > r.Fin) continue;
            ExpandirHorasMuestras(b.Valores, b.Validos, r.Valores, r.Pesos, r);
            for (int k = 0; k < n; ++k) tiempos[std::size_t(k)] = d.Dia + (k + 0.5) / n;
            AcumularMuestrasCincoDias(r.Valores, r.Pesos, tiempos, componente, n, r);
        }
}

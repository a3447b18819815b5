/*
 * Computes the twelve day and twelve night hours between one sunrise and the next and draws them
 * as a ring with the ruler of each hour. Sunrise, sunset and next sunrise are found first as
 * sidereal angles, then turned into ecliptic degrees and a weekday number. The drawing walks those
 * degrees and picks each ruler from weekday, hour and half of the day.
 */
#include "chartdrawing/horasplanetarias.h"

#include <cmath>
#include <numbers>
#include <string>

#include "astronomy/esfera.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "chartdrawing/pintorcarta.h"
#include "chartdrawing/sumasarmonicas.h"
#include "chartdrawing/trazos.h"
#include "foundations/dispositivo.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"

namespace {

constexpr double kPi = std::numbers::pi;

double N(double x) { return NormalizarGrados(x); }

struct TRueda {
    int cx, cy, r, R;
    double rotacion, escala;
    Lienzo* lienzo;
};

// The degree equal to the rotation falls at the left end of the circle: with radio 100 that is x =
// cx - 100 and y = cy.
int PuntoHoraX(const TRueda& t, double lambda, double radio) {
    return t.cx + int(Round(radio * std::cos((lambda - t.rotacion + 180.0) * kPi / 180.0)));
}
int PuntoHoraY(const TRueda& t, double lambda, double radio) {
    return t.cy - int(Round(t.escala * radio * std::sin((lambda - t.rotacion + 180.0) * kPi / 180.0)));
}

void TrazarLineaHora(const TRueda& t, double lambda, TColor color) {
    Lienzo& l = *t.lienzo;
    l.Pen.Color = ColorDeDispositivo(color);
    l.MoveTo(PuntoHoraX(t, lambda, t.R), PuntoHoraY(t, lambda, t.R));
    l.LineTo(PuntoHoraX(t, lambda, t.r), PuntoHoraY(t, lambda, t.r));
}

void DibujarCirculoHora(const TRueda& t, int radio) {
    DibujarCirculo(*t.lienzo, t.cx, t.cy, radio, -1, ColorDeDispositivo(0), DecimasMmAPixeles(2));
}

// One boundary at λ and, after the first, the ruler's glyph in the middle of
// the hour it closes.
void DibujarLimiteHora(const TRueda& t, double lambda, double medio, char regente, bool conGlifo) {
    t.lienzo->Pen.Ancho = 1;
    TrazarLineaHora(t, lambda, 0);
    if (!conGlifo) return;
    Lienzo& l = *t.lienzo;
    const TFuente fuente = l.Font;
    l.Font.Nombre = FuenteSimbolosActual();
    l.Font.FijarSize(TamanoDeLetraParaAltura(l.Font.Nombre, std::abs(t.R - t.r) / 1.5));
    const double rm = (t.r + t.R) / 2.0;
    int sx = 0, sy = 0;
    DibujarGlifos(std::string(1, regente), PuntoHoraX(t, medio, rm), PuntoHoraY(t, medio, rm), -1, -1, sx, sy, l);
    l.Font = fuente;
}

}  // namespace

int DiaSemanaRegentes(double dia, double angulo) {
    // The term 7000000 is a multiple of 7 and leaves the weekday alone. Day 3 gives 3 with angle 0
    // but 2 with angle 270, since 3 - 0.748 rounds to 2.
    const long long n = Round(dia - angulo / 360.98564733 + 7000000.0);
    return int(((n % 7) + 7) % 7);
}

char RegenteHora(int w, int i, bool noche) {
    // Night hour i is hour 12 + i of the day, hence 17 against 5. For w = 1 the first day hour
    // gives 30 mod 7 = 2, 'm', and the first night hour 42 mod 7 = 0, 's'.
    const int k = ((24 * w + i + (noche ? 17 : 5)) % 7 + 7) % 7;
    return SecuenciaRegentes[k];
}

THorasPlanetarias CalcularHorasPlanetarias(double velocidadSol, double longitudSol, double latitud, double theta,
                                           double dia) {
    THorasPlanetarias h;
    double D = N(CalcularAscendente(theta, latitud) - longitudSol);
    if (D > 180) D -= 360;
    double E = 0;
    // This close to the ascendant the side decides: angle 0 once the Sun has risen, 360 just
    // before, which takes about one day off in DiaSemanaRegentes.
    if (std::abs(D) < 2) {
        if (D >= 0) {
            E = 1;
            D = 0;
        } else {
            E = -1;
            D = 360;
        }
    }
    double s1 = 0, s2 = 0, s3 = 0, u1 = 0, u2 = 0, u3 = 0;
    const double t1 = CuspideIterativa(N(theta + E), latitud, longitudSol, velocidadSol, 0.0, s1, u1);
    const double t2 = CuspideIterativa(theta, latitud, N(t1 + velocidadSol), velocidadSol, 0.0, s3, u2);
    // Sunset comes last because its target, the degree opposite the Sun, is built from both
    // earlier results.
    CuspideIterativa(theta, latitud, N(N(t2 - t1) * (u1 + u2) / 2 + t1 + 180), velocidadSol, 0.0, s2, u3);
    h.AmanecerSideral = s1;
    h.OcasoSideral = s2;
    h.SiguienteSideral = s3;
    h.AnguloSemana = E == 0 ? N(theta - s3) : D;
    h.DiaSemana = DiaSemanaRegentes(dia, h.AnguloSemana);
    for (int i = 0; i <= 12; ++i) {
        // N keeps the arc positive across 0: s1 = 350 and s2 = 170 give an arc of 180, so the
        // first step ends at sidereal angle 5.
        h.LimitesDia[i] = N(CalcularAscendente(N(s1 + i * N(s2 - s1) / 12), latitud));
        h.LimitesNoche[i] = N(CalcularAscendente(N(s2 + i * N(s3 - s2) / 12), latitud));
    }
    return h;
}

void DibujarTablaRegentes(int cx, int cy, int r, Lienzo& lienzo, double /*desfase*/, double velocidadSol,
                          double longitudSol, double /*longitudLugar*/, double latitud, double theta, double dia,
                          double rotacion, double escalaVertical, int R) {
    double r1 = 3, r2 = 5;
    AjustarRadios(r, R, r1, r2);
    ReservarCaja(R + EscalarRadio(r2), R - EscalarRadio(r1));
    AmpliarBandaAspectos(r, R);

    lienzo.Font.Nombre = "Courier New";
    lienzo.Font.FijarSize(int(EscalarAPixeles(6)));
    lienzo.Font.Color = 0;

    const THorasPlanetarias h = CalcularHorasPlanetarias(velocidadSol, longitudSol, latitud, theta, dia);
    const TRueda t{cx, cy, r, R, rotacion, escalaVertical, &lienzo};
    DibujarCirculoHora(t, r);
    DibujarCirculoHora(t, R);
    for (int noche = 0; noche <= 1; ++noche) {
        const auto& limites = noche ? h.LimitesNoche : h.LimitesDia;
        // The night starts at 1 because its boundary 0 is the sunset, already drawn as the day's
        // boundary 12.
        for (int i = noche; i <= 12; ++i) {
            // Half the forward arc rather than the mean, so 350 and 10 give 0 and not 180.
            const double medio = i >= 1 ? N(limites[i - 1] + N(limites[i] - limites[i - 1]) / 2) : 0.0;
            DibujarLimiteHora(t, limites[i], medio, i >= 1 ? RegenteHora(h.DiaSemana, i, noche) : ' ', i >= 1);
        }
    }
}

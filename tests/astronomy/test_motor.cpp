// The body-position engine over a whole chart.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "astronomy/carta.h"
#include "astronomy/cuerpos.h"
#include "astronomy/motor.h"
#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"

namespace {

double Diferencia(double a, double b) { return std::remainder(a - b, 360.0); }

// A chart for 2000-01-01 13:00 local time in Madrid (zone -1: 12h UT).
void CartaMadrid2000(TCarta& c) {
    c.FijarFechaNumeros(2000, 1, 1, 13, 0, 0, -1.0);
    c.FijarLugar(-1.0, 40.4167, -3.7033);
}

}  // namespace

// Geocentric ecliptic longitudes for 2000-01-01 12h UT from an independent
// modern ephemeris (VSOP87/ELP based): the Sun apparent (true equinox of date,
// with aberration), the Moon and the planets astrometric (light time only)
// referred to the mean equinox of date, as the chart's theories give them.
TEST(Motor, CartaCompletaDeMadrid2000) {
    TCarta c;
    CartaMadrid2000(c);
    ASSERT_DOUBLE_EQ(c.Dia, 36160.5);
    struct Caso { char letra; double longitud, tolerancia; };
    const Caso casos[] = {
        {'e', 280.36874, 0.01}, {'l', 223.32779, 0.02}, {'h', 271.89854, 0.01}, {'v', 241.57365, 0.01},
        {'m', 327.97170, 0.01}, {'j', 25.25661, 0.01},  {'s', 40.39712, 0.01},  {'u', 314.81478, 0.01},
        {'n', 303.20467, 0.01}, {'p', 251.46380, 0.1},
    };
    for (const Caso& k : casos) {
        TPosicion p;
        ASSERT_TRUE(c.PosicionDeCache(k.letra, false, p)) << k.letra;
        EXPECT_NEAR(Diferencia(p.Longitud, k.longitud), 0.0, k.tolerancia) << k.letra;
    }
    // Every slot the engine computes is filled for both moments.
    for (int s = 1; s <= NumeroSlots; ++s) {
        char letra = PuntosCache[s - 1];
        c.CalcularPunto(letra, 0, s, c.Dia - c.DiasDesdeCache);
        c.CalcularPunto(letra, 1, s, c.Dia - c.DiasDesdeCache + 1.0 / 24);
        bool esperado = std::string("WFM/*").find(letra) == std::string::npos;
        EXPECT_EQ(c.Calculado[0][s], esperado) << letra;
        EXPECT_EQ(c.Calculado[1][s], esperado) << letra;
        if (esperado) {
            EXPECT_EQ(c.Valores[0][s].Letra, letra);
            for (int i = 1; i <= 6; ++i) EXPECT_TRUE(std::isfinite(c.Valores[0][s].Valor[i])) << letra << i;
        }
    }
    // Distances: the Moon about 402440 km then, the Sun 0.9833 AU.
    TPosicion p;
    c.PosicionDeCache('l', false, p);
    EXPECT_NEAR(p.Distancia, 402440, 60);
    c.PosicionDeCache('e', false, p);
    EXPECT_NEAR(p.Distancia / UnidadAstronomicaKm, 0.98331, 1e-4);
    // Heliocentric Earth point of the Sun's values and the planets' own column.
    c.PosicionDeCache('j', true, p);
    EXPECT_NEAR(Diferencia(p.Longitud, 36.25), 0.0, 0.05);
}

TEST(Motor, TierraPrimeroEnCacheNueva) {
    TCarta c;
    c.FijarFecha(36160.5);
    const int t = SlotDeLetra('t'), e = SlotDeLetra('e');
    c.CalcularPunto('t', 0, t, c.Dia);
    EXPECT_TRUE(c.Calculado[0][t]);
    EXPECT_FALSE(c.Calculado[0][e]);
    EXPECT_TRUE(c.Tiempos[0].SolCalculado);
    EXPECT_NEAR(Diferencia(c.Valores[0][t].Valor[1], c.Valores[0][e].Valor[1] + 180), 0.0, 1e-9);
    EXPECT_EQ(c.Valores[0][t].Valor[3], 0.0);
    EXPECT_FALSE(c.Tiempos[0].ElementosCalculados);  // the Earth needs no planetary elements
}

TEST(Motor, NodosLilithYRotacionSolar) {
    TCarta c;
    c.FijarFecha(30000.0);
    TPosicion n, s;
    ASSERT_TRUE(c.PosicionDeCache('N', false, n));
    ASSERT_TRUE(c.PosicionDeCache('S', false, s));
    EXPECT_NEAR(Diferencia(s.Longitud, n.Longitud + 180), 0.0, 1e-9);
    EXPECT_EQ(n.Distancia, 384402);
    EXPECT_EQ(s.Latitud, 0.0);
    EXPECT_LT(n.VelLongitud, 0.0);  // the node moves backward
    EXPECT_FALSE(c.Tiempos[0].NutacionCalculada);  // nodes take no solar step
    TPosicion lilith;
    ASSERT_TRUE(c.PosicionDeCache('\xEE', false, lilith));
    EXPECT_LE(std::fabs(lilith.Latitud), 5.1529 + 1e-9);
    EXPECT_NEAR(RotacionSolarSinodica(0.0), 275.2, 1e-9);
    EXPECT_NEAR(RotacionSolarSiderea(0.0), 183.47826086956522, 1e-9);
    double inc;
    EXPECT_NEAR(NodoEcuadorSolar(inc, -364.5), 74.36666666666667, 1e-12);
    EXPECT_EQ(inc, -7.25);
    EXPECT_NEAR(CorregirPorEcuadorSolar(10.0, NodoEcuadorSolar(inc, 0.0)), 10.0, 1e-12);
    TCarta r;
    r.FijarFecha(0.0);
    TPosicion pr;
    ASSERT_TRUE(r.PosicionDeCache('R', false, pr));
    EXPECT_NEAR(pr.Longitud, 275.2, 1e-9);
    EXPECT_NEAR(pr.VelLongitud, -360.0 / 27.2753, 1e-6);
}

TEST(Motor, LetrasQueElMotorNoCalcula) {
    TCarta c;
    c.FijarFecha(100.0);
    for (char letra : {'W', 'F', 'M', '/', '*'}) {
        int s = SlotDeLetra(letra);
        c.CalcularPunto(letra, 0, s, c.Dia);
        EXPECT_FALSE(c.Calculado[0][s]) << letra;
    }
    c.CalcularPunto('x', 0, 1, c.Dia);
    EXPECT_FALSE(c.Calculado[0][1]);
    TPosicion p;
    EXPECT_FALSE(c.PosicionDeCache('x', false, p));
}

TEST(Motor, PlutonConLatitudSur) {
    // Pluto was south of the ecliptic before it passed its node (about 1930).
    TCarta c;
    c.FijarFecha(FechaANumeroDia(1910, 1, 1, 0, 0, 0));
    TPosicion geo, helio;
    ASSERT_TRUE(c.PosicionDeCache('p', false, geo));
    ASSERT_TRUE(c.PosicionDeCache('p', true, helio));
    EXPECT_LT(helio.Latitud, 0.0);
    EXPECT_GT(helio.Latitud, -20.0);
    EXPECT_LT(geo.Latitud, 0.0);
}

// The heliocentric "E" point carries the chart's sidereal offset; it used to
// read the cached value as it stood (0 before anyone asked for the offset).
TEST(Motor, PuntoENoDependeDelOrdenDeLlamadas) {
    TCarta primero, despues;
    primero.FijarFecha(36160.5);
    despues.FijarFecha(36160.5);
    despues.Ayanamsa();
    TPosicion a, b;
    ASSERT_TRUE(primero.PosicionDeCache('E', true, a));
    ASSERT_TRUE(despues.PosicionDeCache('E', true, b));
    EXPECT_DOUBLE_EQ(a.Longitud, b.Longitud);
    TPosicion geo;
    ASSERT_TRUE(primero.PosicionDeCache('E', false, geo));
    EXPECT_NEAR(Diferencia(a.Longitud, geo.Longitud + primero.Ayanamsa() - 23.8767), 0.0, 1e-6);
}

// Computing a minor body used to move the shared scratch chart to the
// elements' epoch, changing the date of that chart while it was evaluated.
TEST(Motor, CuerposMenoresNoMuevenLaCartaAuxiliar) {
    CrearCartasCompartidas();
    TEfemerides& aux = *EfemeridesAuxiliar;
    aux.FijarFecha(30000.25);
    TPosicion luna;
    ASSERT_TRUE(aux.PosicionDeCache('l', false, luna));
    for (char letra : {'Q', 'C', 'P', 'J', 'V', 'H'}) {
        TPosicion p;
        ASSERT_TRUE(aux.PosicionDeCache(letra, false, p)) << letra;
        EXPECT_EQ(aux.Dia, 30000.25) << letra;
        EXPECT_EQ(p.Dia, 30000.25);
    }
    EXPECT_TRUE(aux.Calculado[0][SlotDeLetra('l')]);
    TPosicion otra;
    ASSERT_TRUE(aux.PosicionDeCache('l', false, otra));
    EXPECT_EQ(otra.Longitud, luna.Longitud);
    // The result does not depend on which chart computes it.
    TCarta propia;
    propia.FijarFecha(30000.25);
    TPosicion c1, c2;
    ASSERT_TRUE(propia.PosicionDeCache('C', false, c1));
    ASSERT_TRUE(aux.PosicionDeCache('C', false, c2));
    EXPECT_EQ(c1.Longitud, c2.Longitud);
    LiberarCartasCompartidas();
}

// Heliocentric distances from the built-in elements: Ceres within its orbit
// (2.55 to 2.98 AU), Hale-Bopp outbound beyond 5 AU in 2000.
TEST(Motor, AsteroidesYCometa) {
    TCarta c;
    CartaMadrid2000(c);
    TPosicion p;
    ASSERT_TRUE(c.PosicionDeCache('C', true, p));
    EXPECT_GT(p.Distancia / UnidadAstronomicaKm, 2.5);
    EXPECT_LT(p.Distancia / UnidadAstronomicaKm, 3.0);
    ASSERT_TRUE(c.PosicionDeCache('H', true, p));
    EXPECT_GT(p.Distancia / UnidadAstronomicaKm, 5.0);  // Hale-Bopp outbound in 2000
}

// A planet read with speeds takes both time sets in one pass: the values are
// those of the two single-moment computations, for every planet, across the
// Sun's conjunction and far from the epoch.
TEST(Motor, PlanetaEnDosMomentosComoUnoAUno) {
    FijarValoresIniciales();
    for (double dia : {-36000.25, 1.0, 18262.52, 30000.9, 73000.4}) {
        for (char letra : std::string(LetrasPlanetas)) {
            const int s = SlotDeLetra(letra);
            TEfemerides uno, dos;
            uno.CalcularPunto(letra, 0, s, dia);
            uno.CalcularPunto(letra, 1, s, dia + 1.0 / 24.0);
            const double radio = RadioPlaneta;
            dos.CalcularPlanetaEnDosMomentos(letra, s, dia);
            EXPECT_EQ(RadioPlaneta, radio) << letra;
            for (int k = 0; k < 2; ++k) {
                ASSERT_TRUE(dos.Calculado[k][s]) << letra << k;
                for (int c = 1; c <= 6; ++c)
                    EXPECT_NEAR(dos.Valores[k][s].Valor[c], uno.Valores[k][s].Valor[c],
                                1e-12 * std::fmax(1.0, std::fabs(uno.Valores[k][s].Valor[c])))
                        << letra << " " << dia << " " << k << " " << c;
            }
        }
    }
    // Any other letter is left to the single-moment path.
    TEfemerides c;
    c.CalcularPlanetaEnDosMomentos('l', SlotDeLetra('l'), 1.0);
    EXPECT_FALSE(c.Calculado[0][SlotDeLetra('l')]);
}

// The planets of a set in one pass: every planet of the set at the moments
// PosicionDeCache reads (both, or the first alone when it reads no speeds)
// with the values of the one-by-one road; letters outside the set, and
// moments already in the cache, are left alone.
TEST(Motor, PlanetasEnUnPasoComoUnoAUno) {
    FijarValoresIniciales();
    struct Caso {
        const char* letras;
        bool soloPosiciones;
        char previa;  // a planet already read before the pass, or 0
    } casos[] = {
        {"lhvtemjsunp", false, 0},
        {"lhvtemjsunp", true, 0},
        {"jsxN", false, 0},
        {"hvmjsun", false, 'm'},
        {"", false, 0},
    };
    for (double dia : {-36000.25, 18262.52, 73000.4}) {
        for (const Caso& caso : casos) {
            TEfemerides uno, lote;
            for (TEfemerides* c : {&uno, &lote}) {
                c->FijarFecha(dia);
                c->SoloPosiciones = caso.soloPosiciones;
            }
            TPosicion p;
            if (caso.previa != 0) lote.PosicionDeCache(caso.previa, false, p);
            lote.CalcularPlanetas(caso.letras);
            const int momentos = caso.soloPosiciones ? 1 : 2;
            for (char letra : std::string(LetrasPlanetas)) {
                const int s = SlotDeLetra(letra);
                const bool pedida = std::string(caso.letras).find(letra) != std::string::npos || letra == caso.previa;
                for (int k = 0; k < 2; ++k)
                    EXPECT_EQ(lote.Calculado[k][s], pedida && k < momentos) << caso.letras << letra << k;
                if (!pedida) continue;
                ASSERT_TRUE(uno.PosicionDeCache(letra, false, p));
                for (int k = 0; k < momentos; ++k)
                    for (int c = 1; c <= 6; ++c)
                        EXPECT_EQ(lote.Valores[k][s].Valor[c], uno.Valores[k][s].Valor[c])
                            << caso.letras << " " << letra << " " << dia << " " << k << " " << c;
            }
        }
    }
}

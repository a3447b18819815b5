// The engine against positions it wrote before its arithmetic was reworked
// for speed: every computed slot of both time sets and the cusps of seven
// house systems, over 500 moments 1800-2200 and three latitudes. The file
// holds full-precision hex floats; DISABLED_GrabarReferencia rewrites it
// (run with --gtest_also_run_disabled_tests) and is only for a deliberate
// change of the positions themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "astronomy/carta.h"
#include "astronomy/casas.h"
#include "astronomy/esfera.h"
#include "foundations/opcionescarta.h"
#include "platform/archivos.h"

namespace {

const char* const ArchivoReferencia = CARTABEL_SOURCE_DIR "/tests/astronomy/referencia_carta.txt";
constexpr int Momentos = 500;
constexpr double Latitudes[3] = {40.4, -33.9, 62.0};
constexpr double LongitudLugar = -3.6833;
constexpr int Sistemas[7] = {CasasPlacidus, CasasHoraria, CasasKoch, CasasTopocentricas, CasasIgualesAscendente,
                             CasasRegiomontano, CasasCampano};
constexpr int CuspidesGuardadas[6] = {1, 2, 3, 10, 11, 12};  // the others are their opposites

// Moments from 1800 to 2200 with uneven hours.
double Momento(int i) { return -36500.0 + i * 292.1734713 + 0.123456789 * (i % 7); }

// Slot values: for set 0 the six values, for set 1 the longitude.
struct Fila {
    std::vector<double> slots;
    std::vector<double> cuspides;  // [latitude][system][cusp]
};

bool SlotCalculable(int s) {
    TCarta c;
    c.FijarFecha(0.0);
    c.CalcularPunto(PuntosCache[s - 1], 0, s, 0.0);
    return c.Calculado[0][s];
}

Fila Calcular(double dia) {
    Fila f;
    TCarta c;
    c.FijarLugar(0.0, 0.0, LongitudLugar);
    c.FijarFecha(dia);
    for (int s = 1; s <= NumeroSlots; ++s) {
        c.CalcularPunto(PuntosCache[s - 1], 0, s, dia);
        c.CalcularPunto(PuntosCache[s - 1], 1, s, dia + 1.0 / 24.0);
        if (!c.Calculado[0][s]) continue;
        for (int v = 1; v <= 6; ++v) f.slots.push_back(c.Valores[0][s].Valor[v]);
        f.slots.push_back(c.Valores[1][s].Valor[1]);
    }
    const std::uint8_t sistema = SistemaCasasVigente;
    const double oblicuidad = OblicuidadVigente;
    for (double lat : Latitudes) {
        c.FijarLatitud(lat);
        OblicuidadVigente = c.Oblicuidad();
        for (int sis : Sistemas) {
            SistemaCasasVigente = static_cast<std::uint8_t>(sis);
            for (int n : CuspidesGuardadas)
                f.cuspides.push_back(CuspideSegunSistema(n, c.TiempoSidereo(), lat, LongitudLugar));
        }
    }
    SistemaCasasVigente = sistema;
    OblicuidadVigente = oblicuidad;
    return f;
}

double DiferenciaAngular(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

}  // namespace

TEST(ReferenciaCarta, DISABLED_GrabarReferencia) {
    std::string texto = "# dia, then per computed slot: values 1..6 of set 0 and value 1 of set 1; next line:"
                        " cusps 1 2 3 10 11 12 of seven systems at three latitudes\n";
    char numero[40];
    for (int i = 0; i < Momentos; ++i) {
        const double dia = Momento(i);
        Fila f = Calcular(dia);
        std::snprintf(numero, sizeof numero, "%a", dia);
        texto += numero;
        for (double v : f.slots) {
            std::snprintf(numero, sizeof numero, " %a", v);
            texto += numero;
        }
        texto += "\n";
        bool primero = true;
        for (double v : f.cuspides) {
            std::snprintf(numero, sizeof numero, primero ? "%a" : " %a", v);
            texto += numero;
            primero = false;
        }
        texto += "\n";
    }
    ASSERT_TRUE(EscribirArchivoSeguro(ArchivoReferencia, texto));
}

// Angles within 1e-9 degree and distances within 1e-11 of their size. The
// ascendant (and every equal house from it) is now the exact fixed point the
// recorded iteration approached: that iteration stopped once a step fell
// below 0.05", short of the fixed point by up to 0.03" at 40 degrees and 0.23"
// at 62, where it crawls; it is held within 1e-4 degree.
TEST(ReferenciaCarta, PosicionesYCuspidesComoAntes) {
    std::string contenido;
    ASSERT_TRUE(LeerArchivo(ArchivoReferencia, contenido));
    std::vector<std::string> lineas = DividirLineas(contenido);
    while (!lineas.empty() && lineas.back().empty()) lineas.pop_back();
    ASSERT_EQ(lineas.size(), 1u + 2u * Momentos);
    std::vector<int> calculables;
    for (int s = 1; s <= NumeroSlots; ++s)
        if (SlotCalculable(s)) calculables.push_back(s);
    double peorAngulo = 0, peorDistancia = 0, peorCuspide = 0, peorAscendente = 0;
    for (int i = 0; i < Momentos; ++i) {
        const char* p = lineas[1 + 2 * i].c_str();
        char* fin;
        const double dia = std::strtod(p, &fin);
        ASSERT_EQ(dia, Momento(i));
        Fila f = Calcular(dia);
        ASSERT_EQ(f.slots.size(), calculables.size() * 7);
        for (std::size_t j = 0; j < f.slots.size(); ++j) {
            p = fin;
            const double esperado = std::strtod(p, &fin);
            ASSERT_NE(p, fin) << "momento " << i;
            const int valor = static_cast<int>(j % 7);  // 0..5 values 1..6, 6 the later longitude
            const int slot = calculables[j / 7];
            if (valor == 4 || valor == 5) {
                const double d = std::fabs(f.slots[j] - esperado) / std::max(1.0, std::fabs(esperado));
                peorDistancia = std::max(peorDistancia, d);
                EXPECT_LE(d, 1e-11) << "dia " << dia << " slot " << PuntosCache[slot - 1] << " valor " << valor + 1;
            } else {
                const double d = DiferenciaAngular(f.slots[j], esperado);
                peorAngulo = std::max(peorAngulo, d);
                EXPECT_LE(d, 1e-9) << "dia " << dia << " slot " << PuntosCache[slot - 1] << " valor " << valor + 1;
            }
        }
        p = lineas[2 + 2 * i].c_str();
        std::size_t j = 0;
        for (double lat : Latitudes)
            for (int sis : Sistemas)
                for (int n : CuspidesGuardadas) {
                    const double esperado = std::strtod(p, &fin);
                    ASSERT_NE(p, fin) << "momento " << i;
                    p = fin;
                    const double d = DiferenciaAngular(f.cuspides[j++], esperado);
                    const bool ascendente = sis == CasasIgualesAscendente || (sis == CasasPlacidus && n == 1);
                    if (ascendente) {
                        peorAscendente = std::max(peorAscendente, d);
                        EXPECT_LE(d, 1e-4) << "dia " << dia << " latitud " << lat << " sistema " << sis << " cuspide " << n;
                    } else {
                        peorCuspide = std::max(peorCuspide, d);
                        EXPECT_LE(d, 1e-9) << "dia " << dia << " latitud " << lat << " sistema " << sis << " cuspide " << n;
                    }
                }
    }
    std::printf("peor: angulo %.3g distancia %.3g cuspide %.3g ascendente %.3g\n", peorAngulo, peorDistancia,
                peorCuspide, peorAscendente);
}

// The main window's chart road against values it wrote before the engine was
// reworked for speed: on 2000 moments 1900-2100 at four latitudes, every point
// of the start point set read as the window reads it (longitude, latitude and
// their daily speeds from the cache's two moments, the motion to the chart of
// the next day) and the twelve Placidus cusps. Positions are held within 1e-9
// degree and motions within 1e-9 degree per day. The file holds %.17g
// decimals; DISABLED_GrabarReferencia rewrites it (run with
// --gtest_also_run_disabled_tests) and is only for a deliberate change of the
// positions themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "astronomy/carta.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"

namespace {

const char* const ArchivoReferencia = CARTABEL_SOURCE_DIR "/tests/astronomy/referencia_carretera.txt";
constexpr int Momentos = 2000;
constexpr double Latitudes[4] = {40.4, -33.9, 62.0, 0.5};

// Moments from 1900 to 2100 with uneven hours, places around the globe.
double Momento(int i) { return -364.5 + i * 36.5242 + 0.0416667 * (i % 23); }
double LongitudLugar(int i) { return std::remainder(-3.6833 + i * 37.77, 360.0); }

// Per point: found (0/1), then longitude, latitude, their speeds and the
// motion to the next day; then the twelve cusps.
constexpr int ValoresPunto = 5;

std::vector<double> Calcular(int i, std::vector<int>& hallados) {
    std::vector<double> v;
    TCarta carta, siguiente;
    carta.FijarLugar(0.0, Latitudes[i % 4], LongitudLugar(i));
    carta.FijarFecha(Momento(i));
    siguiente.FijarLugar(carta.HusoHorario, carta.Latitud, carta.Longitud);
    siguiente.FijarFecha(carta.Dia + 1.0);
    siguiente.ReiniciarCache();
    hallados.clear();
    const int cuenta = ContarPuntos();
    for (int k = 1; k <= cuenta; ++k) {
        const std::string codigo = PuntoEnPosicion(k);
        TPosicion p, q;
        const bool bien = carta.PosicionConCodigo(OpcionesCarta, codigo, p);
        const bool despues = bien && siguiente.PosicionConCodigo(OpcionesCarta, codigo, q);
        hallados.push_back(bien ? (despues ? 2 : 1) : 0);
        double movimiento = -1.0;
        if (despues) {
            movimiento = NormalizarGrados(q.Longitud - p.Longitud);
            if (movimiento > 180.0) movimiento -= 360.0;
        }
        v.insert(v.end(), {p.Longitud, p.Latitud, p.VelLongitud, p.VelLatitud, movimiento});
    }
    for (int c = 1; c <= 12; ++c) v.push_back(carta.Cuspide(c));
    return v;
}

double DiferenciaAngular(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

class CarreteraPrincipal : public ::testing::Test {
protected:
    void SetUp() override { FijarValoresIniciales(); }
};

}  // namespace

TEST_F(CarreteraPrincipal, DISABLED_GrabarReferencia) {
    std::string texto = "# per moment: index, then per point of the start set: found (0 none, 1 this day, 2 both"
                        " days), longitude, latitude, their daily speeds, motion to the next day; 12 cusps\n";
    char numero[40];
    std::vector<int> hallados;
    for (int i = 0; i < Momentos; ++i) {
        const std::vector<double> v = Calcular(i, hallados);
        texto += std::to_string(i);
        std::size_t j = 0;
        for (int h : hallados) {
            texto += " " + std::to_string(h);
            for (int n = 0; n < ValoresPunto; ++n, ++j) {
                std::snprintf(numero, sizeof numero, " %.17g", v[j]);
                texto += numero;
            }
        }
        for (; j < v.size(); ++j) {
            std::snprintf(numero, sizeof numero, " %.17g", v[j]);
            texto += numero;
        }
        texto += "\n";
    }
    ASSERT_TRUE(EscribirArchivoSeguro(ArchivoReferencia, texto));
}

TEST_F(CarreteraPrincipal, PuntosVelocidadesYCuspidesComoAntes) {
    std::string contenido;
    ASSERT_TRUE(LeerArchivo(ArchivoReferencia, contenido));
    std::vector<std::string> lineas = DividirLineas(contenido);
    while (!lineas.empty() && lineas.back().empty()) lineas.pop_back();
    ASSERT_EQ(lineas.size(), 1u + Momentos);
    const int cuenta = ContarPuntos();
    ASSERT_GT(cuenta, 10);
    double peorPosicion = 0, peorVelocidad = 0, peorCuspide = 0;
    std::vector<int> hallados;
    for (int i = 0; i < Momentos; ++i) {
        const std::vector<double> v = Calcular(i, hallados);
        ASSERT_EQ(hallados.size(), static_cast<std::size_t>(cuenta));
        const char* p = lineas[1 + i].c_str();
        char* fin;
        ASSERT_EQ(std::strtol(p, &fin, 10), i);
        std::size_t j = 0;
        auto leer = [&]() {
            p = fin;
            const double x = std::strtod(p, &fin);
            EXPECT_NE(p, fin) << "momento " << i;
            return x;
        };
        for (int k = 0; k < cuenta; ++k) {
            const std::string codigo = PuntoEnPosicion(k + 1);
            ASSERT_EQ(static_cast<int>(leer()), hallados[static_cast<std::size_t>(k)])
                << "momento " << i << " punto " << codigo;
            for (int n = 0; n < ValoresPunto; ++n, ++j) {
                const double esperado = leer();
                // Longitude and latitude are angles; speeds and motion per day.
                const double d = n < 2 ? DiferenciaAngular(v[j], esperado) : std::fabs(v[j] - esperado);
                (n < 2 ? peorPosicion : peorVelocidad) = std::max(n < 2 ? peorPosicion : peorVelocidad, d);
                EXPECT_LE(d, 1e-9) << "momento " << i << " dia " << Momento(i) << " punto " << codigo << " valor "
                                   << n;
            }
        }
        for (int c = 1; c <= 12; ++c, ++j) {
            const double d = DiferenciaAngular(v[j], leer());
            peorCuspide = std::max(peorCuspide, d);
            EXPECT_LE(d, 1e-9) << "momento " << i << " cuspide " << c;
        }
    }
    std::printf("peor: posicion %.3g velocidad %.3g cuspide %.3g\n", peorPosicion, peorVelocidad, peorCuspide);
}

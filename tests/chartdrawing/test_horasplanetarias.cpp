// The planetary-hours ring: weekday, rulers and the hours drawn for a known day.
#include <gtest/gtest.h>

#include <string>

#include "astronomy/carta.h"
#include "astronomy/codigospunto.h"
#include "astronomy/esfera.h"
#include "chartdrawing/horasplanetarias.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "test_anillos_comun.h"

namespace {

using HorasPlanetarias = LienzoAnillos;

TEST_F(HorasPlanetarias, RulersFollowTheChaldeanOrderFromTheWeekday) {
    struct Caso {
        int w;
        const char* dia;    // rulers of day hours 1..12
        const char* noche;  // night hours 1..12
    };
    const Caso casos[] = {
        {1, "mevhlsjmevhl", "sjmevhlsjmev"},  // Tuesday
        {5, "sjmevhlsjmev", "hlsjmevhlsjm"},  // Saturday
        {4, "vhlsjmevhlsj", "mevhlsjmevhl"},  // Friday
        {6, "evhlsjmevhls", "jmevhlsjmevh"},  // Sunday
    };
    for (const Caso& c : casos) {
        std::string dia, noche;
        for (int i = 1; i <= 12; ++i) {
            dia += RegenteHora(c.w, i, false);
            noche += RegenteHora(c.w, i, true);
        }
        EXPECT_EQ(dia, c.dia) << c.w;
        EXPECT_EQ(noche, c.noche) << c.w;
    }
    EXPECT_EQ(DiaSemanaRegentes(1.0, 0.0), 1);
    EXPECT_EQ(DiaSemanaRegentes(-6.0, 0.0), 1);
    EXPECT_EQ(DiaSemanaRegentes(1.0, 361.0), 0);
}

// A chart of 1901-01-01 at noon in Madrid.
class HorasDeUnDia : public HorasPlanetarias {
protected:
    void SetUp() override {
        HorasPlanetarias::SetUp();
        carta.FijarFechaNumeros(1901, 1, 1, 12, 0, 0, 0.0);
        carta.FijarLugar(0.0, 40.4, -3.7);
        ASSERT_TRUE(PosicionDirecta(carta, OpcionesCarta, "e", sol));
        oblicuidad = OblicuidadVigente;
        OblicuidadVigente = carta.Oblicuidad();
    }
    void TearDown() override {
        OblicuidadVigente = oblicuidad;
        HorasPlanetarias::TearDown();
    }
    TCarta carta;
    TPosicion sol;
    double oblicuidad = 0;
};

TEST_F(HorasDeUnDia, NewYear1901IsATuesdayRuledByMarsAtSunrise) {
    const THorasPlanetarias h =
        CalcularHorasPlanetarias(sol.VelLongitud, sol.Longitud, carta.Latitud, carta.TiempoSidereoLocal(), carta.Dia);
    EXPECT_EQ(h.DiaSemana, 1);
    // Sunrise puts the Sun on the ascendant, sunset on the descendant.
    EXPECT_NEAR(DistanciaAngular(h.LimitesDia[0], sol.Longitud), 0.0, 1.5);
    EXPECT_NEAR(DistanciaAngular(h.LimitesDia[12], sol.Longitud), 180.0, 1.5);
    EXPECT_NEAR(h.LimitesNoche[0], h.LimitesDia[12], 1e-9);
    // A winter day in Madrid is shorter than its night.
    EXPECT_LT(NormalizarGrados(h.OcasoSideral - h.AmanecerSideral), 180.0);

    DibujarTablaRegentes(500, 500, 200, g, 0, sol.VelLongitud, sol.Longitud, carta.Longitud, carta.Latitud,
                         carta.TiempoSidereoLocal(), carta.Dia, 0.0, 1.0, 250);
    std::string glifos;
    for (const std::string& t : Textos()) glifos += t;
    ASSERT_EQ(glifos.size(), 24u);  // one glyph per hour in the symbol face
    EXPECT_EQ(g.Contar("LineTo"), 25);
    EXPECT_EQ(g.Font.Nombre, "Courier New");
    EXPECT_EQ(NumBandasOcupadas, 1);
}

TEST_F(HorasDeUnDia, SunOnTheAscendantShiftsTheSearch) {
    // The local sidereal time that puts the Sun 1 degree below the ascendant.
    double theta = carta.TiempoSidereoLocal();
    for (int i = 0; i < 2000; ++i) {
        const double d = NormalizarGrados(CalcularAscendente(theta, carta.Latitud) - sol.Longitud);
        if (d > 0.5 && d < 1.5) break;
        theta = NormalizarGrados(theta + 0.25);
    }
    const THorasPlanetarias h = CalcularHorasPlanetarias(sol.VelLongitud, sol.Longitud, carta.Latitud, theta, 1.0);
    EXPECT_DOUBLE_EQ(h.AnguloSemana, 0.0);  // D becomes 0
    EXPECT_NEAR(DistanciaAngular(h.LimitesDia[0], sol.Longitud), 0.0, 1.5);
}

}  // namespace

// The condition search: range texts, house and alternative conditions, the
// pairing of the lists, the replications and what each evaluation feeds to
// the statistics. Point positions come from a fixed table instead of the
// ephemeris, so every angle is known.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "astronomy/busquedacondiciones.h"
#include "astronomy/carga.h"
#include "astronomy/estadisticas.h"
#include "platform/texto1252.h"
#include "test_estadisticas_ayuda.h"

namespace {

using namespace pruebas_estadistica;

class BusquedaCondiciones : public EntornoEstadistica {
protected:
    void SetUp() override {
        EntornoEstadistica::SetUp();
        EvaluadorCondiciones = [this](TEfemerides& carta, const std::string& codigo, double& velocidad) {
            llamadas.push_back(codigo);
            dias.push_back(carta.Dia);
            auto it = cielo.find(codigo);
            velocidad = it == cielo.end() ? 0.0 : it->second.second;
            return it == cielo.end() ? 0.0 : it->second.first;
        };
        // Cusps every 30 degrees from 15: house n runs from 15 + 30 (n - 1).
        const char* cusps = "123456789cod";
        for (int n = 0; n < 12; ++n) cielo[std::string(1, cusps[n])] = {15.0 + 30 * n, 0};
        // A record whose chart can be computed: an unreadable one is never evaluated.
        registro.Nombre = "Prueba";
        registro.Fecha = "3/5/1948";
        registro.Hora = "17:10";
        registro.DifGMT = "-1:00";
        registro.Lugar(1).Latitud = "40:24 N";
        registro.Lugar(1).Longitud = "3:41 W";
        ASSERT_TRUE(CargarCartaDeRegistro(registro, carta));
    }

    TCarta carta;
    std::map<std::string, std::pair<double, double>> cielo;  // longitude, speed
    std::vector<std::string> llamadas;
    std::vector<double> dias;
    TRegistroNatal registro;
};

TEST_F(BusquedaCondiciones, RangeTexts) {
    struct Caso {
        const char* rango;
        double x;
        bool dentro;
    };
    const Caso casos[] = {
        {"0-10", 5, true},        {"0-10", 10, true},        {"0-10", 10.5, false},   {"350-360", 355, true},
        {"350-10", 5, true},      {"350-10", 20, false},     {"ar", 15, true},        {"TA", 45, true},
        {"ta", 15, false},        {"pi", 359, true},         {"", 123, true},         {"x5", 5, false},
        {"-5", 0, false},         {"90+5", 94, true},        {"90+5", 96, false},     {"1/4+3", 92.9, true},
        {"1/4+3", 93.1, false},   {"0/4+3", 358, true},      {"30", 59, true},        {"30", 61, false},
        {"10-", 39, true},        {"10-abc", 41, false},     {"1/0+3", 2, true},      {"1/0+3", 4, false},
        {" 45 - 1/4 ", 60, true}, {"270-1/4", 300, true},    {"270-1/4", 100, false},
    };
    for (const Caso& c : casos) EXPECT_EQ(AnguloEnRango(c.rango, c.x), c.dentro) << c.rango << " @ " << c.x;
}

TEST_F(BusquedaCondiciones, HouseConditionsReadTheCuspsOfTheChart) {
    struct Caso {
        const char* texto;
        int casa;  // 0: not a house condition
    };
    const Caso casos[] = {{"C1", 1}, {"c9", 9}, {"CC", 10}, {"co", 11}, {"Cd", 12}, {"C10", 0}, {"C0", 0}, {"CX", 0}};
    for (const Caso& c : casos) {
        int casa = 0;
        EXPECT_EQ(EsCondicionDeCasa(c.texto, casa), c.casa != 0) << c.texto;
        if (c.casa) {
            EXPECT_EQ(casa, c.casa) << c.texto;
        }
    }
    EXPECT_EQ(TextoDeRango(15, 45), "  15.000-   45.000");
    // House 10 runs from 285 to 315 here; the angle is not multiplied by the harmonic.
    ArmonicoActual = 2;
    EXPECT_TRUE(CumpleCondicion(0, "CC", 300, carta));
    EXPECT_FALSE(CumpleCondicion(0, "CC", 150, carta));
    EXPECT_TRUE(CumpleCondicion(0, "c1", 20, carta));
    // "C10" begins with no digit: it never holds.
    EXPECT_FALSE(CumpleCondicion(0, "C10", 300, carta));
}

TEST_F(BusquedaCondiciones, AlternativesAndTheHarmonic) {
    EXPECT_TRUE(CumpleCondicion(0, "0-10,350-360", 355, carta));
    EXPECT_FALSE(CumpleCondicion(0, "0-10,350-360", 180, carta));
    ArmonicoActual = 2;  // opposition becomes conjunction
    EXPECT_TRUE(CumpleCondicion(0, "0-10,350-360", 182, carta));
    ArmonicoActual = 1;
    // 26 alternatives are tried, the 27th is past the depth limit.
    std::string t;
    for (int i = 0; i < 25; ++i) t += "100-101,";
    EXPECT_TRUE(CumpleCondicion(0, t + "0-10", 5, carta));
    EXPECT_FALSE(CumpleCondicion(0, t + "100-101,0-10", 5, carta));
}

TEST_F(BusquedaCondiciones, RecordPassesAtTheFirstBodyNearTheSunAndStopsThere) {
    cielo["e"] = {100, 1};
    cielo["l"] = {200, 13};
    cielo["h"] = {95, 1.5};
    cielo["v"] = {104, 1.2};
    Filas({"l,h,v | e | 0-10,350-360 | 1 | ? | 124"});
    IniciarEstadistica();
    EXPECT_TRUE(BuscarCiclos(registro));
    // Moon, then Mercury (5 degrees before the Sun) matches: Venus is never looked at.
    EXPECT_EQ(llamadas, (std::vector<std::string>{"l", "e", "h", "e"}));
    EXPECT_EQ(TablaClasesDeFila(1)->Bins[1], 1);  // one match
    EXPECT_EQ(AngulosPares[1][1], 260);
    EXPECT_EQ(AngulosPares[2][1], 5);
    EXPECT_EQ(AngulosPares[3][1], -1);
    // Both examined pairs enter the 360 classes, weighted by their relative speed.
    const TDistribucion360& d = *DistribucionDeFila(1);
    EXPECT_EQ(d.Bins[260], 12);
    EXPECT_EQ(d.Bins[5], 0.5);
    EXPECT_EQ(EsFilaAngulo[1], 0);
    EXPECT_EQ(NumIndividuos, 1);
    EXPECT_EQ(ValoresIndividuo[1][1], 1);  // several pairs: the value is the match count
    EXPECT_EQ(CartasContadas, 1);

    // Nobody near the Sun: the record fails but still counts.
    cielo["h"] = {150, 1};
    cielo["v"] = {250, 1};
    llamadas.clear();
    EXPECT_FALSE(BuscarCiclos(registro));
    EXPECT_EQ(llamadas.size(), 6u);
    EXPECT_EQ(TablaClasesDeFila(1)->Bins[0], 1);
    EXPECT_EQ(NumIndividuos, 2);
}

TEST_F(BusquedaCondiciones, ListComparedWithItselfPairsEachItemWithTheOnesBefore) {
    for (const char* c : {"l", "h", "v", "m"}) cielo[c] = {0, 0};
    Filas({"l,h,v,m | >l,h,v,m | 1-2"});
    IniciarEstadistica();
    BuscarCiclos(registro);
    EXPECT_EQ(llamadas, (std::vector<std::string>{"l", "h", "l", "v", "l", "h", "m", "l", "h", "v"}));
    // Six pairs, no match: the default maximum is 6 pairs x 1 condition.
    EXPECT_EQ(TablaClasesDeFila(1)->Bins[0], 1);
}

TEST_F(BusquedaCondiciones, ExclamationSkipsPairsOfTheSamePoint) {
    cielo["e"] = {10, 1};
    cielo["m"] = {20, 0.5};
    Filas({"e,m | !e,m | | 9"});
    IniciarEstadistica();
    BuscarCiclos(registro);
    EXPECT_EQ(llamadas, (std::vector<std::string>{"e", "m", "m", "e"}));
    // The empty condition always holds: two matches.
    EXPECT_EQ(TablaClasesDeFila(1)->Bins[2], 1);
    EXPECT_EQ(AngulosPares[1][1], -1);
    EXPECT_EQ(AngulosPares[1][2], 10);
    EXPECT_EQ(AngulosPares[2][1], 350);
}

TEST_F(BusquedaCondiciones, SinglePairGivesTheAngleClassAndThePairTable) {
    cielo["e"] = {0, 1};
    cielo["m"] = {90, 0.5};
    cielo["l"] = {0, 13};
    cielo["v"] = {45, 1.2};
    Filas({"e | m | | | | 12", "l | v | | | | 8 | 180"});
    IniciarEstadistica();
    EXPECT_TRUE(BuscarCiclos(registro));
    EXPECT_EQ(EsFilaAngulo[1], 1);
    EXPECT_EQ(EsFilaAngulo[2], 1);
    EXPECT_EQ(ValoresIndividuo[1][1], 3);  // 90 / 360 x 12
    EXPECT_EQ(ValoresIndividuo[2][1], 2);  // 45 / 180 x 8
    EXPECT_EQ(ClasesVariable[1], 12);
    EXPECT_EQ(ClasesVariable[2], 8);
    EXPECT_EQ(TablaClasesDeFila(2)->NumClases, 8);
    EXPECT_EQ(LongitudDeCirculo(2), 180);
    EXPECT_EQ(ParesContados, 1);
    EXPECT_EQ(TablaPares(3, 2), 1);
}

TEST_F(BusquedaCondiciones, IndexOfTheMatchingConditionInsteadOfTheCount) {
    cielo["e"] = {0, 1};
    cielo["m"] = {100, 0.5};
    Filas({"e | m | >ar,ta,ge,ca,le,vi,li,es,sa,cp,ac,pi"});
    IniciarEstadistica();
    BuscarCiclos(registro);
    EXPECT_EQ(TablaClasesDeFila(1)->Bins[4], 1);  // 100 degrees: the fourth sign
}

TEST_F(BusquedaCondiciones, RequiredRowRejectsTheRecordAndKeepsNoIndividual) {
    cielo["e"] = {0, 1};
    cielo["m"] = {100, 0.5};
    Filas({"e | m | 0-10 | 1 | 1 | 124 | 360 | si", "e | m | 90-110"});
    IniciarEstadistica();
    EXPECT_FALSE(BuscarCiclos(registro));
    EXPECT_EQ(NumIndividuos, 0);
    EXPECT_EQ(ParesContados, 0);
    // The last row is handled first and the required first row rejects afterwards.
    EXPECT_EQ(TablaClasesDeFila(2)->N, 1);
    EXPECT_EQ(TablaClasesDeFila(1)->N, 0);
}

TEST_F(BusquedaCondiciones, ReplicationsWithoutDisplacementCollapseToOne) {
    cielo["e"] = {0, 1};
    Filas({"e | e"});
    AjustesBusqueda.Repeticiones = "10";
    IniciarEstadistica();
    BuscarCiclos(registro);
    EXPECT_EQ(Replicaciones, 1);
    EXPECT_EQ(CartasContadas, 1);
    EXPECT_EQ(NumIndividuos, 1);
}

TEST_F(BusquedaCondiciones, WholeDayPerturbationMovesEachReplicationWithinItsAmplitude) {
    cielo["e"] = {0, 1};
    Filas({"e | e"});
    AjustesBusqueda.Perturbacion = "i3";
    AjustesBusqueda.Repeticiones = "60";
    AjustesBusqueda.Desplazamiento = "0.5";
    IniciarEstadistica();
    BuscarCiclos(registro);
    EXPECT_EQ(Replicaciones, 60);
    EXPECT_EQ(CartasContadas, 60);
    EXPECT_EQ(NumIndividuos, 60);
    double base = FechaDeRegistro(registro);
    std::set<long long> desplazamientos;
    for (std::size_t k = 0; k < dias.size(); k += 2) {
        double o = dias[k] - base - 0.5;
        EXPECT_NEAR(o, std::round(o), 1e-6);
        EXPECT_GE(o, -3.0);
        EXPECT_LE(o, 3.0);
        desplazamientos.insert(std::llround(o));
    }
    EXPECT_GE(desplazamientos.size(), 5u);
}

// A record no chart can be computed from would pass as a chart of some
// default moment: it is counted apart and nothing of it is evaluated or kept.
TEST_F(BusquedaCondiciones, UnreadableRecordsAreCountedAndNeverEvaluated) {
    cielo["e"] = {280, 1};
    Filas({"G | e | 270-300 | 1 | | 124"});
    IniciarEstadistica();
    for (const char* fecha : {"31/12/19x0", "", "31/2/1990"}) {
        registro.Fecha = fecha;
        EXPECT_FALSE(BuscarCiclos(registro)) << fecha;
    }
    registro.Fecha = "1/1/1950";
    registro.Lugar(1).Longitud = "3 42 W";
    EXPECT_FALSE(BuscarCiclos(registro));
    EXPECT_TRUE(llamadas.empty());
    EXPECT_EQ(FichasIlegibles, 4);
    EXPECT_EQ(CartasContadas, 0);
    EXPECT_EQ(NumIndividuos, 0);
    EXPECT_EQ(TablaClasesDeFila(1)->N, 0);
    registro.Lugar(1).Longitud = "3:42 W";
    EXPECT_TRUE(BuscarCiclos(registro));
    EXPECT_EQ(CartasContadas, 1);
    EXPECT_EQ(FichasIlegibles, 4);
    IniciarEstadistica();
    EXPECT_EQ(FichasIlegibles, 0);
}

TEST_F(BusquedaCondiciones, TooLongListsOrTooManyRowsAreRefusedBeforeAnyEvaluation) {
    std::string treintaYUno;
    for (int i = 0; i < 31; ++i) treintaYUno += i ? ",e" : "e";
    Filas({"e | m", treintaYUno + " | m"});
    IniciarEstadistica();
    EXPECT_THROW(BuscarCiclos(registro), ErrorEstadistica);
    EXPECT_TRUE(llamadas.empty());
    EXPECT_EQ(CartasContadas, 0);
    Filas({"e | " + treintaYUno});
    EXPECT_THROW(BuscarCiclos(registro), ErrorEstadistica);

    std::vector<std::string> once(11, "e | m");
    Filas(once);
    EXPECT_THROW(BuscarCiclos(registro), ErrorEstadistica);
    EXPECT_TRUE(llamadas.empty());
}

TEST_F(BusquedaCondiciones, TraceLinesForTheRecordAndEveryRow) {
    cielo["e"] = {10, 1};
    cielo["m"] = {20, 0.5};
    Filas({"e | m | 0-30"});
    registro.Nombre = "Prueba";
    EscritorTexto traza(carpeta_ / "zil.trc");
    TrazaBusquedaCiclos = &traza;
    IniciarEstadistica();
    BuscarCiclos(registro);
    TrazaBusquedaCiclos = nullptr;
    ASSERT_TRUE(traza.Cerrar());
    std::vector<std::string> l = LineasDe(LeerTrabajo("zil.trc"));
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].rfind("Prueba      0.00      0.00      0.00 ", 0), 0u) << l[0];
    EXPECT_EQ(l[1].rfind("  1 e            m              10.000  20.000  10.000", 0), 0u) << l[1];
    EXPECT_NE(l[1].find("    1<  1<  1    1  1 0-30 "), std::string::npos) << l[1];
}

}  // namespace

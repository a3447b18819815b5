// The position verification table of the "Verify" element.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/comun/textoslegibles.h"
#include "astronomy/carta.h"
#include "astronomy/vsop87.h"
#include "entorno_visibilidad.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "sky/verificacion.h"

using namespace pruebas_cielo;

namespace {

class Verificacion : public EntornoVisibilidad {
protected:
    void SetUp() override {
        EntornoVisibilidad::SetUp();
        dominios_ = DominiosArmonicos;
        CopiarEnviado("vsop.olq", "vsop.olq");
        LiberarVsop();
    }
    void TearDown() override {
        DominiosArmonicos = dominios_;
        LiberarVsop();
        EntornoVisibilidad::TearDown();
    }
    std::string dominios_;
};

TEST(LetraVerificacion, CuerposDeLaSerie) {
    const std::string antes = DominiosArmonicos;
    struct Caso {
        const char* dominios;
        char letra;
    } casos[] = {{"elhvmjs", 'e'}, {"hv", 'h'}, {"u", 'u'}, {"lhv", 't'}, {"p", 't'}, {"", 't'}, {"t", 't'}};
    for (const Caso& c : casos) {
        DominiosArmonicos = c.dominios;
        EXPECT_EQ(LetraVerificacion(), c.letra) << c.dominios;
    }
    DominiosArmonicos = antes;
    EXPECT_EQ(FilaVerificacion(2001, 3, 5, 10.5, -1, 0.001, -0.002),
              " 2001- 3- 5     10.50000    -1.00000     0.00100\xBAnz    -0.00200\xBAnb   11.50000\xBA  690.000' "
              "16560.000 min");
}

// The Moon is not in the series: the table is the Earth's. Its difference
// column stays within the chart theory's accuracy (0.01 degree for the Sun,
// plus the aberration of 20.5" and the nutation in longitude of at most 17"
// that the apparent place holds and the series' geometric place does not).
TEST_F(Verificacion, TablaDeLaTierra) {
    DominiosArmonicos = "lhvemjs";
    TCarta carta;
    FijarCarta(carta, 1970, 7, 14, 12, 0, 40, -3.7);
    TRegistroNatal registro;
    registro.LatitudNum = 40;
    registro.LongitudNum = -3.7;
    OpcionesCarta.Modo = ModoDomal;
    const TOpcionesCarta antes = OpcionesCarta;
    DibujarVerificacion(registro, carta, 0, d);
    EXPECT_EQ(OpcionesCarta, antes);

    const auto textos = lienzo.Textos();
    ASSERT_EQ(textos.size(), 75u);
    EXPECT_EQ(textos[0], "Cuerpo [t]");
    EXPECT_EQ(textos[1].rfind("longitud helioc", 0), 0u);
    EXPECT_EQ(textos[2], NotaVerificacion());
    // The headings stand over their columns: each ends where its numbers end.
    EXPECT_EQ(textos[3], CabeceraVerificacion());
    const std::string fila = textos[4];
    for (const char* rotulo : {"programa", "VSOP87", "nut.lon.", "nut.obl.", "diferencia"}) {
        const std::size_t fin = textos[3].find(rotulo) + std::string(rotulo).size();
        EXPECT_NE(fila[fin - 1], ' ') << rotulo;
        EXPECT_EQ(fila[fin - 6], '.') << rotulo;  // five decimals end the number there
    }
    EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {0, 0, lienzo.Ancho(), lienzo.Alto()}));
    const auto* titulo = lienzo.BuscarTexto("Cuerpo [t]");
    EXPECT_TRUE(titulo->Font.Negrita);
    EXPECT_EQ(titulo->Font.Nombre, "Courier New");
    const int m = titulo->Args[0], alto = titulo->Args[1] / 2;
    double peor = 0;
    for (int i = 1; i <= 71; ++i) {
        const std::string& t = textos[i + 3];
        SCOPED_TRACE(t);
        EXPECT_EQ(t.substr(0, 11), " " + std::to_string(1969 + i) + "- 7-14");
        const double l1 = std::stod(t.substr(11, 13)), l2 = std::stod(t.substr(27, 9));
        ASSERT_GE(l2, 0);
        const double dif = std::stod(t.substr(t.find("nb") + 2, 11));
        EXPECT_NEAR(dif, l1 - l2, 1e-4);
        peor = std::max(peor, std::fabs(dif));
        const auto* llamada = lienzo.BuscarTexto(t);
        EXPECT_EQ(llamada->Args[0], m);
        EXPECT_EQ(llamada->Args[1], (4 + i) * alto);
    }
    EXPECT_LT(peor, 0.01 + (20.5 + 17.3) / 3600);
}

// Body "e": the series' Sun is the Earth turned by 180 degrees, so the table
// holds the Sun's geocentric longitude (about 84 degrees on 15 June 1980,
// where the Earth's heliocentric one is about 264), and its heading says so.
TEST_F(Verificacion, ElSolDaSuLongitudGeocentrica) {
    DominiosArmonicos = "elhvmjs";
    TCarta carta;
    FijarCarta(carta, 1980, 6, 15, 12, 0, 40, -3.7);
    TRegistroNatal registro;
    registro.LatitudNum = 40;
    registro.LongitudNum = -3.7;
    DibujarVerificacion(registro, carta, 0, d);
    const auto textos = lienzo.Textos();
    ASSERT_EQ(textos.size(), 75u);
    EXPECT_EQ(textos[0], "Cuerpo [e]");
    EXPECT_EQ(textos[1], TituloVerificacion('e'));
    EXPECT_NE(textos[1].find("geoc\xE9ntrica del Sol"), std::string::npos);
    EXPECT_EQ(textos[1].find("longitud helioc"), std::string::npos);
    const std::string& fila = textos[4];
    ASSERT_EQ(fila.substr(0, 11), " 1980- 6-15");
    EXPECT_NEAR(std::stod(fila.substr(11, 13)), 84.0, 0.7);
    EXPECT_NEAR(std::stod(fila.substr(27, 9)), 84.0, 0.7);
}

}  // namespace

// The statistics menu: its items, the demonstration rows, the row pages and
// the time-series item, the viewer, and pages refused with a message.
#include <gtest/gtest.h>

#include "astronomy/menuestadistica.h"
#include "platform/texto1252.h"
#include "test_estadisticas_ayuda.h"

namespace {

using namespace pruebas_estadistica;

// A viewer that only counts its showings and is always left with "<<".
class VisorFalso : public TVistaVisor {
public:
    int Mostrado = 0;
    Lienzo* LienzoDibujo() override { return nullptr; }
    int MostrarModal() override {
        ++Mostrado;
        ImprimirVisor = false;
        return 1;
    }
};

class MenuEstadisticaPrueba : public EntornoEstadistica {
protected:
    void SetUp() override {
        EntornoEstadistica::SetUp();
        VistaVisor = &visor;
    }
    // The item lists the menu offered, in order.
    std::vector<std::string> Menus() const {
        std::vector<std::string> r;
        const std::string marca = "eleccion: Estadística|"_cp;
        for (const std::string& e : servicios_->Registro)
            if (e.rfind(marca, 0) == 0) r.push_back(e.substr(marca.size()));
        return r;
    }
    bool Preguntado(const std::string& texto) const {
        for (const std::string& e : servicios_->Registro)
            if (e.find(texto) != std::string::npos) return true;
        return false;
    }
    VisorFalso visor;
};

TEST_F(MenuEstadisticaPrueba, WithoutRowsTheMenuInventsTwoAngleRowsAndForgetsThem) {
    NumLineasParametros = 3;
    FilaInicial = 4;
    FilaFinal = 3;
    LienzoGrabador l;
    TDispositivo d = Pantalla(l);
    MenuEstadistica(d);  // the scripted choice is cancelled: "Cancelar"
    ASSERT_EQ(Menus().size(), 1u);
    EXPECT_EQ(Menus()[0], "z:Cancelar;t:Serie Temporal;a:Distribución 2D;b:Coef. Fourier 2D;"
                          "D:Curvas de Dispersión;e:|e|ar||||inventado;f:|l|ta||||inventado;"_cp);
    EXPECT_EQ(FilaInicial, 4);
    EXPECT_EQ(FilaFinal, 3);
    EXPECT_EQ(NumLineasParametros, 3);
    EXPECT_EQ(TablaParametros[4], "");
    EXPECT_EQ(ParesContados, 1229);
}

TEST_F(MenuEstadisticaPrueba, RowsWithoutPairsOfferTheirPagesCutToTwentyCharacters) {
    Filas({"l,h,v,m,j,s | e | 0-10,350-360 | 1", "l | v"});
    IniciarEstadistica();
    AnotarValor(1, 2, 1);
    TablasClases[2].reset();  // a row without a class table: nothing to draw
    servicios_->RespuestasEleccion = {'f', 'z'};
    LienzoGrabador l;
    TDispositivo d = Pantalla(l);
    MenuEstadistica(d);
    EXPECT_EQ(Menus(), (std::vector<std::string>(2, "z:Cancelar;t:Serie Temporal;e:l,h,v,m,j,s | e | 0-;f:l | v;")));
    EXPECT_EQ(visor.Mostrado, 0);
}

TEST_F(MenuEstadisticaPrueba, RowPageIsShownInTheViewer) {
    Filas({"e | m | | | | 12", "l | v"});
    IniciarEstadistica();
    for (int c = 0; c < 12; ++c) AnotarValor(2, c % 5, 1);
    servicios_->RespuestasEleccion = {'e', 'f', 'z'};
    servicios_->RespuestasTexto = {"8"};
    LienzoGrabador l;
    TDispositivo d = Pantalla(l);
    MenuEstadistica(d);
    // Row e has no table entries but a table: it is drawn; so is row f.
    EXPECT_EQ(visor.Mostrado, 2);
    EXPECT_TRUE(l.BuscarTexto("l | v"));
    EXPECT_TRUE(Preguntado("texto: Resultados|Rango de las X"));
    EXPECT_EQ(Menus().size(), 3u);
}

TEST_F(MenuEstadisticaPrueba, TimeSeriesItemUsesTheFirstStatisticsRow) {
    // The statistics rows follow four option lines: "t" still finds a table.
    for (int i = 1; i <= 4; ++i) TablaParametros[i] = "opcion" + std::to_string(i);
    TablaParametros[5] = "e | m";
    NumLineasParametros = 5;
    FilaInicial = 5;
    FilaFinal = 5;
    IniciarEstadistica();
    AnotarValor(5, 1, 1);
    servicios_->RespuestasEleccion = {'t', 'z'};
    servicios_->RespuestasTexto = {"\x1b"};
    LienzoGrabador l;
    TDispositivo d = Pantalla(l);
    MenuEstadistica(d);
    EXPECT_TRUE(Preguntado("texto: Análisis de la Serie Temporal|Periodo inicial, final, incremento, {r|t}"_cp));
    EXPECT_EQ(visor.Mostrado, 1);
}

TEST_F(MenuEstadisticaPrueba, PageThatCannotBeDrawnShowsItsMessageAndTheMenuComesBack) {
    Filas({"e | m", "l | v"});
    IniciarEstadistica();
    AnotarPar(3, 4);
    AnotarValor(1, 3, 1);
    AnotarValor(2, 4, 1);
    // Neither row is an angle row: the ranges are asked, and 300 classes do not fit.
    servicios_->RespuestasEleccion = {'a', 'z'};
    servicios_->RespuestasTexto = {"300", "5", "0"};
    LienzoGrabador l;
    TDispositivo d = Pantalla(l);
    MenuEstadistica(d);
    EXPECT_EQ(Menus().size(), 2u);
    EXPECT_EQ(Menus()[0], "z:Cancelar;t:Serie Temporal;a:Distribución 2D;S:Simetría Diagonal;"
                          "D:Curvas de Dispersión;e:e | m;f:l | v;"_cp);
    EXPECT_TRUE(Preguntado("mensaje: El rango pedido"));
    EXPECT_EQ(visor.Mostrado, 0);
    // The time series without "ts.zil" says so too.
    servicios_->Registro.clear();
    servicios_->RespuestasEleccion = {'t', 'z'};
    servicios_->RespuestasTexto = {"5,35,1,"};
    MenuEstadistica(d);
    EXPECT_TRUE(Preguntado("mensaje: No se encuentra el archivo ts.zil"));
}

TEST_F(MenuEstadisticaPrueba, TwoDimensionalItemsAskTheirQuestionsAndDrawInTheViewer) {
    CrearFilasDeEjemplo();
    std::array<float, MaxVariables + 1> v{};
    for (int i = 0; i < 50; ++i) {
        v[1] = float(i % 7);
        v[2] = float((i * 3) % 11);
        GuardarFilaEstadistica(v, 2);
    }
    ClasesVariable[2] = 10;
    // "a": both rows are angle rows, so only the smoothing is asked, then the sub-menu.
    servicios_->RespuestasEleccion = {'a', 'c', 'b', 'D', 'n', 'z'};
    servicios_->RespuestasTexto = {"1", "100"};
    LienzoGrabador l;
    TDispositivo d = Pantalla(l);
    MenuEstadistica(d);
    EXPECT_EQ(visor.Mostrado, 3);
    EXPECT_TRUE(Preguntado("texto: Resultados|Suavizado"));
    EXPECT_FALSE(Preguntado("Rango para X"));
    EXPECT_TRUE(Preguntado("eleccion: Distribución 2D|n:Normal;a:Acumulada;i:Independiente;c:Completa;"_cp));
    EXPECT_TRUE(Preguntado("texto: Resultados|Número de Términos"_cp));
    // 100 terms are capped at 40 wave numbers.
    EXPECT_TRUE(l.BuscarTexto("-40"));
    EXPECT_FALSE(l.BuscarTexto("-41"));
    OlvidarFilasDeEjemplo();
}

TEST_F(MenuEstadisticaPrueba, ResultBox) {
    struct Caso {
        const char* respuesta;
        int valor;
    };
    const Caso casos[] = {{"12", 12}, {" 7 ", 7}, {"abc", 5}, {"\x1b", 0}, {"2.5", 2}};
    for (const Caso& c : casos) {
        servicios_->RespuestasTexto = {c.respuesta};
        EXPECT_EQ(PedirResultado("Suavizado", 5), c.valor) << c.respuesta;
    }
    EXPECT_EQ(servicios_->Registro.back(), "texto: Resultados|Suavizado");
}

}  // namespace

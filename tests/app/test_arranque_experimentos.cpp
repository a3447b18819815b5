// The experiments' files of a start: with a diary, its food tables and two
// team lists in the working folder every file is written once; a diary
// without its empty food table is reported and the main window opens all
// the same, with the team lists converted. A generated team page draws its
// harmograms in the cells its grid gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "entorno_programa.h"
#include "experiments/archivosexp.h"
#include "foundations/dispositivo.h"
#include "platform/lienzo_grabador.h"
#include "shell/disenos.h"
#include "shell/interprete.h"
#include "shell/principal.h"

using namespace prueba_programa;

namespace {

std::string Lista(int miembros) {
    std::string s = "Nombre;Apellido;Fecha;Lugar;Detalle\r\nClub Ventisca\r\n";
    for (int k = 1; k <= miembros; ++k)
        s += "Jugador" + std::to_string(k) + ";Meluzo;0" + std::to_string(k) + "/04/1981;Villa Tordal;Norte\r\n";
    return s;
}

class ArranqueExperimentos : public EntornoPrograma {
protected:
    void PrepararTrabajo() override {
        BorrarNotasArranqueExperimentos();
        Escribir(trabajo / "dieta.txt", "Salsa brunela {\r\n2 tomarilo (50)\r\n}\r\n01/02/2006\r\n===\r\n"
                                        "pan de trefo (60)\r\nSalsa brunela (1)\r\n===\r\n");
        Escribir(trabajo / "dieta.eqi", "TREFO             <pan de trefo>\r\n");
        if (!sinTablaVacia) Escribir(trabajo / "Dietas" / "TablaVac.txt", "Proteina;g;0\r\n");
        Escribir(trabajo / "Dietas" / "TREFO", "Proteina;g;10\r\n");
        Escribir(trabajo / "futbol" / "EQUIPOS1.asc", Lista(9));
        Escribir(trabajo / "futbol" / "EQUIPOS2.asc", Lista(4));
    }
    bool sinTablaVacia = false;
};

TEST_F(ArranqueExperimentos, CadaArchivoUnaVez) {
    EXPECT_TRUE(NotasArranqueExperimentos().empty());
    EXPECT_EQ(LineasDe(trabajo / "dieta.def").size(), 2u);
    EXPECT_EQ(LineasDe(trabajo / "dieta.sim").size(), 8u);
    // The marker line and the definition's head line count as intakes too.
    EXPECT_EQ(LineasDe(trabajo / "dieta.tot"),
              (std::vector<std::string>{"    1      1.0    1.000   /02/2006", "    2      1.0    1.000   @Salsa brunela",
                                        "    1     60.0   60.000 * pan de trefo", "    2    100.0  100.000   tomarilo"}));
    EXPECT_EQ(LineasDe(trabajo / "dieta.eqi").size(), 4u);
    const auto zil = LineasDe(trabajo / "dietazil.zil");
    ASSERT_FALSE(zil.empty());
    EXPECT_EQ(zil.back(), "         6.00      6.0000 g       Proteina");
    EXPECT_EQ(LineasDe(trabajo / "futbol" / "EQUIPOS1.dat").size(), 9u);
    EXPECT_EQ(LineasDe(trabajo / "futbol" / "EQUIPOS2.dat").size(), 4u);
    EXPECT_EQ(LineasDe(trabajo / "futbol" / "resumen1.txt"), std::vector<std::string>{"    1    9  Club Ventisca"});
    EXPECT_EQ(LineasDe(trabajo / "futbol" / "resumen2.txt"), std::vector<std::string>{"    1    4  Club Ventisca"});
    EXPECT_EQ(LineasDe(trabajo / "DUDA1x9.scr").size(), 6u + 9);
    EXPECT_EQ(LineasDe(trabajo / "DUDA2x9.scr").size(), 6u + 4);
}

// Picture pagina_equipo.png: the generated team page "Club Ventisca (1)", one harmogram of each player in its
// cell.
TEST_F(ArranqueExperimentos, LaPaginaDelEquipoDibujaCadaHarmogramaEnSuCelda) {
    std::string titulo;
    std::vector<std::string> lineas;
    ASSERT_TRUE(CargarDisenoScript(0, "*Club Ventisca (1)", (trabajo / "DUDA1x9.scr").string(), 80, titulo, lineas));
    DisenoActual = lineas;
    TituloDisenoActual = titulo;
    LienzoGrabador lienzo(1200, 1200, 96);
    TDispositivo d;
    PrepararDispositivoMapaBits(d, lienzo, 1200, 1200, 96);
    const TDispositivo antes = DispositivoActual;
    DispositivoActual = d;
    DibujarPaginaActual();
    DispositivoActual = antes;
    // Every harmogram labels its first line; nine labels, in three columns and three rows.
    std::vector<const LlamadaLienzo*> etiquetas;
    for (const auto& l : lienzo.Llamadas)
        if (l.Op == "TextOut" && l.Texto == " Endorfina") etiquetas.push_back(&l);
    std::string registro;
    for (const auto& r : guionados.Registro) registro += r + "\n";
    ASSERT_EQ(etiquetas.size(), 9u) << registro << lienzo.Volcado().substr(0, 3000);
    auto bandas = [](std::vector<int> v) {
        std::sort(v.begin(), v.end());
        int n = 1;
        for (std::size_t k = 1; k < v.size(); ++k) n += v[k] - v[k - 1] > 100;
        return n;
    };
    std::vector<int> xs, ys;
    for (const auto* e : etiquetas) {
        xs.push_back(e->Args[0]);
        ys.push_back(e->Args[1]);
    }
    EXPECT_EQ(bandas(xs), 3);
    EXPECT_EQ(bandas(ys), 3);
    // The ninth member's cell is the last one: right column, bottom row (a
    // cell whose legend takes a second column, as for a curve beyond the
    // scale, has its plot a few pixels narrower).
    EXPECT_GE(etiquetas.back()->Args[0], *std::max_element(xs.begin(), xs.end()) - 40);
    EXPECT_EQ(etiquetas.back()->Args[1], *std::max_element(ys.begin(), ys.end()));
    EXPECT_GT(etiquetas.back()->Args[0], 800);
    EXPECT_GT(etiquetas.back()->Args[1], 800);

    auto imagen = CrearLienzoImagen(1200, 1200, 96);
    ASSERT_NE(imagen, nullptr);
    TDispositivo di;
    PrepararDispositivoMapaBits(di, *imagen, 1200, 1200, 96);
    DispositivoActual = di;
    DibujarPaginaActual();
    DispositivoActual = antes;
    EXPECT_TRUE(imagen->GuardarPNG((CarpetaConstruccion() / "pagina_equipo.png").string()));
}

class ArranqueExperimentosFallido : public ArranqueExperimentos {
protected:
    void PrepararTrabajo() override {
        sinTablaVacia = true;
        ArranqueExperimentos::PrepararTrabajo();
    }
};

TEST_F(ArranqueExperimentosFallido, ElProgramaArrancaIgual) {
    ASSERT_NE(ventana, nullptr);
    EXPECT_TRUE(ventana->isVisible());
    ASSERT_EQ(NotasArranqueExperimentos().size(), 1u);
    EXPECT_NE(NotasArranqueExperimentos()[0].find("dieta.txt: "), std::string::npos);
    EXPECT_NE(NotasArranqueExperimentos()[0].find("TablaVac.txt"), std::string::npos);
    int avisos = 0;
    for (const auto& r : guionados.Registro)
        avisos += r.find("mensaje: No se han podido preparar los archivos de inicio (dieta.txt") == 0;
    EXPECT_EQ(avisos, 1);
    // The team lists ran after it.
    EXPECT_EQ(LineasDe(trabajo / "futbol" / "EQUIPOS1.dat").size(), 9u);
    EXPECT_EQ(LineasDe(trabajo / "futbol" / "EQUIPOS2.dat").size(), 4u);
}

}  // namespace

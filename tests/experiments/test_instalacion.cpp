// The page's ways into the side tools, as the program installs them: the
// "dibujo" and "wheat" drawers, the elements named "hipercu..." and the
// biography builder of "enrueda=flup".
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>

#include "app/instalar.h"
#include "astronomy/carta.h"
#include "entorno_dibujo.h"
#include "experiments/helecho.h"
#include "tests/comun/entorno.h"
#include "nataldata/archivonatal.h"
#include "platform/aleatorio.h"
#include "shell/despachador.h"
#include "shell/elementosinvestigacion.h"
#include "shell/interprete.h"

namespace {

class Instalacion : public entorno_dibujo::DibujoGrabado {
protected:
    void SetUp() override {
        DibujoGrabado::SetUp();
        InstalarExperimentos();
    }
    TPeticionInvestigacion Peticion(const std::string& texto) {
        TPeticionInvestigacion p;
        p.Dispositivo = &d;
        p.Caja = {100, 50, 800, 750};
        p.Textos = {texto};
        return p;
    }
};

TEST_F(Instalacion, DibujoYHelecho) {
    auto p = Peticion("rejilla");
    GanchosInvestigacion().at("InterpretarDibujo")(p);
    EXPECT_GT(lienzo.Contar("LineTo"), 100);  // the grid in the box's square

    lienzo.Limpiar();
    ArmonicoActual = 2;
    Subarmonico = 2;
    FijarSemilla(5);
    p = Peticion("");
    GanchosInvestigacion().at("DibujarHelecho")(p);
    EXPECT_EQ(lienzo.Contar("SetPixel"), 2000);
    // Its caption at the box's lower left, every line in the box and under the fern.
    const auto textos = lienzo.Buscar("TextOut");
    ASSERT_EQ(textos.size(), LeyendaHelecho(2, 2).size());
    EXPECT_EQ(textos[0]->Texto, LeyendaHelecho(2, 2)[0]);
    int abajoHelecho = 0;
    for (const auto* c : lienzo.Buscar("SetPixel")) abajoHelecho = std::max(abajoHelecho, c->Args[1]);
    for (const auto* t : textos) {
        SCOPED_TRACE(t->Texto);
        lienzo.Font = t->Font;  // measured in the letters it was written in
        EXPECT_GE(t->Args[0], p.Caja.Left);
        EXPECT_GT(t->Args[1], abajoHelecho);
        EXPECT_LE(t->Args[1] + lienzo.TextHeight(t->Texto), p.Caja.Bottom);
        EXPECT_LE(t->Args[0] + lienzo.TextWidth(t->Texto), p.Caja.Right);
    }

    // Nothing drawn, no caption.
    lienzo.Limpiar();
    ArmonicoActual = 0;
    GanchosInvestigacion().at("DibujarHelecho")(p);
    EXPECT_EQ(lienzo.Contar("TextOut"), 0);
}

TEST_F(Instalacion, HipercuboDelElemento) {
    TCarta carta;
    carta.Longitud = 0;
    carta.Latitud = 90;  // straight down: every vertex on the box centre
    std::array<TCarta*, 1> cartas{&carta};
    TElementoDibujo e;
    e.Nombre = "hipercubo";
    e.Dispositivo = &d;
    e.Izquierda = 100;
    e.Arriba = 50;
    e.Ancho = 600;
    e.Alto = 400;
    e.Cartas = cartas;
    DibujantesElemento().at("DibujarHipercubo")(e);
    const auto lineas = lienzo.Buscar("LineTo");
    ASSERT_EQ(lineas.size(), 32u);
    EXPECT_EQ(lineas[0]->Desde, (TPunto{400, 250}));
}

TEST_F(Instalacion, BiografiasDesdeLaCarpetaDeTrabajo) {
    entorno::CarpetaPropia carpeta;
    const std::string archivo = ArchivoFuenteRegistros;
    ASSERT_TRUE(GanchosPagina().GenerarBiografias);
    EXPECT_THROW(GanchosPagina().GenerarBiografias(), std::runtime_error);  // no page read yet
    EXPECT_TRUE(fs::is_directory(carpeta.Ruta() / "biografias"));
    EXPECT_FALSE(fs::exists(carpeta.Ruta() / "math.dtz"));
    {
        std::ofstream(carpeta.Ruta() / "biografias" / "ada.html")
            << "<title>Biography of Ada</title>\nBorn: 10 December 1815 in London\nDied: 1852\n";
    }
    EXPECT_THROW(GanchosPagina().GenerarBiografias(), std::runtime_error);  // rename "math.dtz" first
    EXPECT_TRUE(fs::exists(carpeta.Ruta() / "math.dtz"));
    ArchivoFuenteRegistros = archivo;
}

}  // namespace

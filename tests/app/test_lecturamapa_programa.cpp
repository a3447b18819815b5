#include <QLabel>

#include "entorno_programa.h"
#include "foundations/registronatal.h"
#include "foundations/textofecha.h"
#include "globes/lecturamapa.h"
#include "shell/despachador.h"

using namespace prueba_programa;

namespace {

class LecturaMapaPrograma : public EntornoPrograma {};

}  // namespace

// The read-out under the mouse and the place taken from the map, through the
// main window's own handlers as the program wires them.
TEST_F(LecturaMapaPrograma, EtiquetasYLugarDesdeElMapa) {
    ModoLecturaRaton = "b";
    QTest::mouseMove(ventana->Imagen, QPoint(10, 20));
    EXPECT_EQ(ventana->LeftCoord->text().toStdString(), " X 10");
    EXPECT_EQ(ventana->RightCoord->text().toStdString(), " Y 20");

    ModoLecturaRaton = "g";
    TLecturaMapa& l = LecturaMapa;
    l.MapaX0 = 0;
    l.MapaYSur = 180;
    l.MapaGradosX = 1;
    l.MapaGradosY = 1;
    QTest::mouseMove(ventana->Imagen, QPoint(30, 140));
    EXPECT_EQ(ventana->LeftCoord->text().toStdString(), " " + AnguloATextoHemisferio("NS", -50.0));
    EXPECT_EQ(ventana->RightCoord->text().toStdString(), " " + AnguloATextoHemisferio("EW", 30.0));

    ASSERT_NE(RegistroActual, nullptr);
    const std::string primero = RegistroActual->Lugar(1).Lugar;
    QTest::mouseClick(ventana->Imagen, Qt::LeftButton, {}, QPoint(30, 140));
    // The map's place is the second place; the fields keep showing the first.
    EXPECT_EQ(RegistroActual->LugarActivo, 1);
    EXPECT_EQ(ventana->Lugar->text().toStdString(), primero);
    EXPECT_EQ(RegistroActual->Copias, 2);
    EXPECT_EQ(RegistroActual->Lugar(2).Lugar, "mapa");
    EXPECT_EQ(RegistroActual->Lugar(2).Latitud, CortarTexto(AnguloATextoHemisferio("NS", -50.0), 12));
    EXPECT_EQ(RegistroActual->Lugar(1).Lugar, primero);
    IniciarLecturaMapa();
}

// The start-up step gives the read-out its start values.
TEST_F(LecturaMapaPrograma, ValoresDeArranque) {
    LecturaMapa.RadioGlobo = 7;
    ModoLecturaRaton = "gg";
    IniciarUnidades();
    EXPECT_EQ(ModoLecturaRaton, "b");
    EXPECT_EQ(LecturaMapa.RadioGlobo, 1.0);
    EXPECT_EQ(LecturaMapa.CentroGloboX, 0.5);
    EXPECT_EQ(LecturaMapa.EjeGloboZ.z, 1.0f);
    EXPECT_EQ(LecturaMapa.MapaGradosX, 360.0);
}

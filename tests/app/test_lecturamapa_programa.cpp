#include <QLabel>
#include <QPushButton>

#include "entorno_programa.h"
#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "foundations/textofecha.h"
#include "globes/lecturamapa.h"
#include "shell/disenos.h"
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

// "Globo y mapa del mundo": the ecliptic globe above leaves the read-out a
// hint, but the world map drawn below it is what a click reads. A click on
// the map gave the place 0/0 when only the globe had told the read-out
// where it was.
TEST_F(LecturaMapaPrograma, UnClicEnElMapaDelMundoDaElLugarBajoElRaton) {
    std::string cargado;
    std::vector<std::string> lineas;
    ASSERT_TRUE(CargarDisenoScript(999999, "*Globo y mapa del mundo", CarpetaDatos + "investigacion.scr", 255,
                                   cargado, lineas));
    DisenoActual = lineas;
    TituloDisenoActual = cargado;
    QTest::mouseClick(ventana->Calcular, Qt::LeftButton);
    EXPECT_EQ(ModoLecturaRaton, "g");
    const int ancho = ventana->Imagen->width(), alto = ventana->Imagen->height();
    ASSERT_GT(ancho, 100);
    // Two points of the lower half, a tenth of the image apart across.
    const QPoint a(ancho * 4 / 10, alto * 3 / 4), b(ancho * 5 / 10, alto * 3 / 4);
    QTest::mouseMove(ventana->Imagen, a);
    const double latA = LecturaMapa.UltimaLatitud, lonA = LecturaMapa.UltimaLongitud;
    QTest::mouseMove(ventana->Imagen, b);
    const double lonB = LecturaMapa.UltimaLongitud;
    EXPECT_NE(ventana->LeftCoord->text().toStdString(), " Use Ascensi\xf3n");
    // The map spans 360 degrees across less than the image's width.
    double paso = lonB - lonA;
    if (paso < 0) paso += 360;
    EXPECT_GT(paso, 36.0 - 1);
    EXPECT_LT(paso, 90.0);
    EXPECT_GT(latA, -90.0);
    EXPECT_LT(latA, 90.0);
    QTest::mouseMove(ventana->Imagen, a);
    QTest::mouseClick(ventana->Imagen, Qt::LeftButton, {}, a);
    EXPECT_EQ(RegistroActual->Lugar(2).Lugar, "mapa");
    EXPECT_EQ(RegistroActual->Lugar(2).Latitud, CortarTexto(AnguloATextoHemisferio("NS", latA), 12));
    EXPECT_EQ(RegistroActual->Lugar(2).Longitud, CortarTexto(AnguloATextoHemisferio("EW", lonA), 12));
    EXPECT_NE(RegistroActual->Lugar(2).Longitud, AnguloATextoHemisferio("EW", 0.0));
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

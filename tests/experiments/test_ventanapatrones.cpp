// The pattern window driven headless: layout, item choice, "Trazar" and
// "Cancelar", and the menu item of the main window that shows it.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "app/instalar.h"
#include "tests/comun/entorno.h"
#include "lectura_tga.h"
#include "experiments/espiral.h"
#include "experiments/patrones.h"
#include "experiments/ventanas/TMisGraph.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "platform/servicios.h"
#include "shell/ventanas/TForm1.h"
#include "shell/ventanas/arranque.h"

namespace {

using entorno::CarpetaPropia;

class VentanaPatrones : public ::testing::Test {
protected:
    void SetUp() override {
        AsegurarAplicacionQt();
        anterior_ = InstalarServicios(&guion);
    }
    void TearDown() override { InstalarServicios(anterior_); }
    ServiciosGuionados guion;
    CarpetaPropia carpeta;

private:
    Servicios* anterior_ = nullptr;
};

}  // namespace

TEST_F(VentanaPatrones, RedimensionarColocaLosControles) {
    TMisGraph v;
    EXPECT_EQ(v.windowTitle(), QString::fromUtf8("Miscelánea de Gráficos"));
    EXPECT_EQ(v.ItemsOtros.size(), 9u);
    EXPECT_EQ(v.IndiceOtros(), 0);
    struct Caso {
        int w, h;
        QRect otros, panel;
    };
    const Caso casos[] = {
        {435, 376, QRect(265, 0, 169, 204), QRect(265, 205, 169, 170)},
        {800, 600, QRect(630, 0, 169, 428), QRect(630, 429, 169, 170)},
        {300, 200, QRect(150, 0, 149, 98), QRect(150, 99, 149, 100)},
    };
    for (const Caso& c : casos) {
        v.resize(c.w, c.h);
        v.FormResize();
        EXPECT_EQ(v.Otros->geometry(), c.otros) << c.w << "x" << c.h;
        EXPECT_EQ(v.Panel1->geometry(), c.panel) << c.w << "x" << c.h;
    }
}

TEST_F(VentanaPatrones, CadaItemPoneSuTamanoEnLosGiros) {
    TMisGraph v;
    v.resize(600, 420);
    v.FormResize();
    const int area[2] = {600 - v.Otros->width() - 1, 420 - 1};
    const int tamanos[9][2] = {{area[0], area[1]}, {360, 360}, {area[0], area[1]}, {200, 200}, {360, 360},
                               {200, 200},         {200, 200}, {200, 200},         {100, 100}};
    for (int i = 0; i < 9; ++i) {
        v.ItemsOtros[std::size_t(i)]->click();
        EXPECT_EQ(v.IndiceOtros(), i);
        EXPECT_EQ(v.SpinWX->value(), tamanos[i][0]) << ItemsPatron[std::size_t(i)];
        EXPECT_EQ(v.SpinWY->value(), tamanos[i][1]) << ItemsPatron[std::size_t(i)];
    }
    EXPECT_EQ(EstadoPatron.Letra, "s");
    v.ItemsOtros[5]->click();
    EXPECT_EQ(EstadoPatron.Letra, "a");
    EXPECT_EQ(EstadoPatron.EstiloSemilla, 'i');
    EXPECT_TRUE(EstadoPatron.DistanciaPonderada);
}

// Trazar writes the whole image and paints what fits the drawing area; the
// picture shows the window with the lobed ring drawn to fit that area.
TEST_F(VentanaPatrones, TrazarPintaYEscribeElArchivo) {
    TMisGraph v;
    v.resize(435, 376);
    v.FormResize();
    v.ItemsOtros[6]->click();  // the lobed ring
    // Wider than the drawing area: written whole, painted up to it.
    v.SpinWX->setValue(300);
    v.SpinWY->setValue(120);
    v.Avanti->click();
    const fs::path ruta = carpeta.Ruta() / "zezuruv2" / "pixies.tga";
    ASSERT_TRUE(fs::exists(ruta));
    EXPECT_EQ(fs::file_size(ruta), 18u + 3u * 300u * 120u + 26u);
    const QImage leida = LeerTgaConQt(ruta);
    ASSERT_FALSE(leida.isNull());
    const int maxX = 435 - v.Otros->width() - 1;
    LienzoImagen* lienzo = v.Lienzo();
    ASSERT_TRUE(lienzo);
    int distintos = 0;
    for (int y = 30; y < 120; ++y)
        for (int x = 0; x <= maxX; ++x) {
            const QRgb q = leida.pixel(x, y);
            distintos += RGB(qRed(q), qGreen(q), qBlue(q)) != (lienzo->GetPixel(x, y) & 0xFFFFFF);
        }
    EXPECT_EQ(distintos, 0);
    // The ring crosses column 250 of the file, which lies beyond the painted part.
    bool anillo = false;
    for (int y = 0; y < 120; ++y) anillo |= leida.pixel(250, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(anillo);
    for (int y = 0; y < 120; ++y) EXPECT_EQ(lienzo->GetPixel(maxX + 2, y) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_TRUE(guion.Registro.empty());
    // The window as a person looks at it: the ring drawn again at a size that
    // fits the drawing area, beside the list of items.
    const int lado = std::min(maxX, 376 - 1) - 4;
    v.SpinWX->setValue(lado);
    v.SpinWY->setValue(lado);
    v.Avanti->click();
    for (int y = 0; y < lado; y += 8) EXPECT_EQ(lienzo->GetPixel(lado + 2, y) & 0xFFFFFF, 0xFFFFFFu) << y;
    const fs::path salida = fs::path(CarpetaEjecutable()).parent_path().parent_path();
    v.show();
    QApplication::processEvents();
    EXPECT_TRUE(v.grab().save(QString::fromStdString((salida / "ventana_patrones.png").string())));
}

TEST_F(VentanaPatrones, ErrorDeEscrituraSeAvisaYCancelarOculta) {
    TMisGraph v;
    v.resize(435, 376);
    v.ItemsOtros[7]->click();
    v.ArchivoImagen = carpeta.Ruta() / "no" / "existe" / "pixies.tga";
    guion.RespuestasMensaje.push_back(mrOk);
    v.Avanti->click();
    ASSERT_EQ(guion.Registro.size(), 1u);
    EXPECT_NE(guion.Registro[0].find("archivo de imagen"), std::string::npos) << guion.Registro[0];
    v.show();
    EXPECT_TRUE(v.isVisible());
    v.Cancelar->click();
    EXPECT_FALSE(v.isVisible());
}

TEST_F(VentanaPatrones, ElMenuOtrosGraficosLaMuestra) {
    auto fabrica = FabricaVentanaPatrones;
    auto mostrar = MostrarOtrosGraficos;
    auto glifos = FabricaMapaGlifo;
    InstalarPatrones();
    std::unique_ptr<QWidget> w(FabricaVentanaPatrones());
    ASSERT_TRUE(dynamic_cast<TMisGraph*>(w.get()));
    EXPECT_FALSE(w->isVisible());
    ASSERT_TRUE(MostrarOtrosGraficos);
    MostrarOtrosGraficos();
    EXPECT_TRUE(w->isVisible());
    w.reset();
    MostrarOtrosGraficos();  // the window gone: nothing happens
    FabricaVentanaPatrones = fabrica;
    MostrarOtrosGraficos = mostrar;
    FabricaMapaGlifo = glifos;
}

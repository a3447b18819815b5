// The main window's harmogram panel driven headless with the example model:
// the grid holds the model from the start, its column buttons, "Salvar",
// "Otro" and "OK Calcular" reach the harmogram through the installed hooks.
#include <QAction>
#include <QGroupBox>
#include <QPushButton>
#include <QTableWidget>

#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "harmonics/modelo.h"
#include "platform/lienzo_grabador.h"
#include "shell/impresion.h"
#include "platform/qt1252.h"
#include "platform/texto1252.h"
#include "tests/app/entorno_programa.h"

namespace prueba_programa {
namespace {

class PanelArmonograma : public EntornoPrograma {
protected:
    std::string Celda(int columna, int fila) const {
        const QTableWidgetItem* item = ventana->DHWhat->item(fila, columna);
        return item ? DeQString(item->text()) : std::string();
    }
    long long Tinta() const {
        const QImage imagen = ventana->Imagen->grab().toImage().convertToFormat(QImage::Format_RGB32);
        long long tinta = 0;
        for (int y = 0; y < imagen.height(); ++y)
            for (int x = 0; x < imagen.width(); ++x)
                if (imagen.pixel(x, y) != qRgb(255, 255, 255)) ++tinta;
        return tinta;
    }
};

// Picture panel_armonograma.png: the harmogram panel's image with the example model drawn.
TEST_F(PanelArmonograma, ModeloDeEjemploColumnasArchivoYDibujo) {
    TForm1* f = ventana;
    // The example model, with its comment, is in the panel from the start.
    EXPECT_EQ(Celda(0, 4), "RTL");
    EXPECT_EQ(Celda(2, 4), "Endorfina");
    EXPECT_EQ(Celda(4, 7), "7");
    EXPECT_EQ(DeQString(f->DHComentario->text()), "Ejemplo con los armónicos 9,8, y 7"_cp);

    // "&Harmogramas" with no model name asks for a model file; cancelled, the
    // window stays as it was.
    f->Harmogramas1->trigger();
    EXPECT_FALSE(f->DHGoHarm->isVisible());
    EXPECT_TRUE(f->DatosNatales->isVisible());
    EXPECT_TRUE(f->CartaRadical1->isChecked());
    // With a model named the panel shows the grid as it is.
    f->DHModelo->setText("7natal.dhq");
    f->Harmogramas1->trigger();
    ASSERT_TRUE(f->DHGoHarm->isVisible());

    // InsCol on line 2 copies it; SupCol takes the copy away again.
    f->DHWhat->setCurrentCell(4, 3);
    QTest::mouseClick(f->InsCol, Qt::LeftButton);
    EXPECT_EQ(Celda(4, 4), "Adrenalina");
    EXPECT_EQ(Celda(5, 4), "Serotonina");
    QTest::mouseClick(f->SupCol, Qt::LeftButton);
    EXPECT_EQ(Celda(3, 4), "Adrenalina");
    EXPECT_EQ(Celda(4, 4), "Serotonina");
    EXPECT_EQ(Celda(5, 4), "");

    // "Salvar" writes the model file, "Otro" reads it back.
    const std::string archivo = (trabajo / "ejemplo.DHQ").string();
    guionados.RespuestasArchivo.push_back(archivo);
    QTest::mouseClick(f->DHMSave, Qt::LeftButton);
    std::string bytes;
    ASSERT_TRUE(LeerArchivo(trabajo / "ejemplo.DHQ", bytes));
    EXPECT_TRUE(bytes.starts_with(" -1  0 34Ejemplo con los armónicos 9,8, y 7\r\n  0  0  3FCH\r\n"_cp));
    f->DHWhat->item(4, 2)->setText("Cambiada");
    guionados.RespuestasArchivo.push_back(archivo);
    QTest::mouseClick(f->DHMOtro, Qt::LeftButton);
    EXPECT_EQ(Celda(2, 4), "Endorfina");
    EXPECT_EQ(Celda(0, 4), " RTL");
    EXPECT_EQ(DeQString(f->DHModelo->text()), "ejemplo.DHQ");

    // "OK Calcular" draws the harmogram of the current record with the panel's comment.
    f->DHComentario->setText("Prueba del panel\\ nota");
    QTest::mouseClick(f->DHGoHarm, Qt::LeftButton);
    EXPECT_EQ(ComentarioDelModelo, "Prueba del panel\\ nota");
    EXPECT_GT(Tinta(), 2000);
    EXPECT_TRUE(f->Imagen->grab().save(QString::fromStdString((CarpetaConstruccion() / "panel_armonograma.png").string())));
    // Generated pattern names are not needed by the example: its styles are unchanged.
    EXPECT_EQ(Celda(3, 6), "\\Cc:6");
}

TEST_F(PanelArmonograma, ImpresionYArchivoEnModoDos) {
    // Printing and archiving draw the page of the display mode on their own
    // device: in mode 2 the panel's harmogram, with the panel's comment.
    ventana->DHModelo->setText("7natal.dhq");
    ventana->Harmogramas1->trigger();
    ventana->DHComentario->setText("Para imprimir\\ nada");
    LienzoGrabador lienzo(1200, 800, 150);
    ConservarDispositivo conservar;
    PrepararImpresora(DispositivoActual, lienzo, true);
    DibujarPaginaDeModo();
    EXPECT_EQ(ComentarioDelModelo, "Para imprimir\\ nada");
    EXPECT_NE(lienzo.BuscarTexto(" Endorfina"), nullptr) << lienzo.Volcado().substr(0, 2000);
    EXPECT_GT(lienzo.Contar("LineTo"), 3 * 168);
}

}  // namespace
}  // namespace prueba_programa

// The log window: which messages are on view, and the window showing them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QProgressBar>

#include "nataldata/bitacora.h"
#include "nataldata/ventanas/TEntretener.h"
#include "platform/qt1252.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"

namespace {

// Qt allows one application object per process and needs it before any widget is built, so this
// creates it only if none exists. QApplication keeps references to argc and argv for as long as it
// lives, hence the statics; locals would dangle after the return.
void AsegurarAplicacion() {
    static int argc = 1;
    static char nombre[] = "nataldata_tests";
    static char* argv[] = {nombre, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
}

std::vector<std::string> Numeros(std::initializer_list<int> n) {
    std::vector<std::string> v;
    for (int i : n) v.push_back(std::to_string(i));
    return v;
}

// With 5 lines and a step of 15, messages 1, 16, 31, 46 and 61 show. Number 76 is the next due and
// pushes 1 out, as only five lines are kept.
TEST(Bitacora, CincoLineasDeCadaQuinceMensajes) {
    TBitacora b;
    b.Iniciar(5, 15, "Prueba");
    for (int i = 1; i <= 61; ++i) b.Escribir(std::to_string(i));
    EXPECT_EQ(b.Lineas(), Numeros({1, 16, 31, 46, 61}));
    for (int i = 62; i <= 76; ++i) b.Escribir(std::to_string(i));
    EXPECT_EQ(b.Lineas(), Numeros({16, 31, 46, 61, 76}));
    // Skipped messages count too: 76 were written and only six of them were ever shown.
    EXPECT_EQ(b.Mensajes(), 76);

    // Starting again clears the lines and the count: the next message shows.
    b.Iniciar(5, 15, "Otra");
    EXPECT_TRUE(b.Lineas().empty());
    EXPECT_EQ(b.Progreso(), 0);
    // Escribir tells whether the message went on view; after a restart the first does and the
    // second falls inside the step of 15.
    EXPECT_TRUE(b.Escribir("primero"));
    EXPECT_FALSE(b.Escribir("segundo"));
    EXPECT_EQ(b.Lineas(), std::vector<std::string>{"primero"});
    EXPECT_EQ(b.Titulo(), "Otra");
}

// A step of 1 or less shows every message (taken literally the rule would
// show none with step 1 and divide by zero with step 0, the step in force
// before the log was ever started).
TEST(Bitacora, PasosMenoresQueDosMuestranCadaMensaje) {
    for (int paso : {1, 0, -3}) {
        TBitacora b;
        b.Iniciar(3, paso, "x");
        for (int i = 1; i <= 4; ++i) EXPECT_TRUE(b.Escribir(std::to_string(i))) << paso;
        // Four messages shown in a three-line log: the first has scrolled off.
        EXPECT_EQ(b.Lineas(), Numeros({2, 3, 4})) << paso;
    }
    TBitacora nunca_iniciada;
    EXPECT_EQ(nunca_iniciada.Titulo(), "Entretener");
    EXPECT_EQ(nunca_iniciada.Lineas(), std::vector<std::string>{"LogMemo"});
    EXPECT_TRUE(nunca_iniciada.Escribir("antes de empezar"));
    EXPECT_EQ(nunca_iniciada.Lineas().back(), "antes de empezar");
}

TEST(Bitacora, AvisoConMensajePuesEso) {
    ServiciosGuionados servicios;
    // The scripted services live on this test's stack, so the previous ones must be put back
    // before it ends.
    Servicios* anterior = InstalarServicios(&servicios);
    // The log is shared by the whole process; starting it clears whatever was written before.
    BitacoraCompartida().Iniciar(5, 1, "x");
    AvisarGeo(false, "uno");
    EXPECT_TRUE(servicios.Registro.empty());
    AvisarGeo(true, "dos");
    EXPECT_EQ(servicios.Registro, std::vector<std::string>{"mensaje: Pues eso..."});
    EXPECT_EQ(BitacoraCompartida().Lineas(), (std::vector<std::string>{"uno", "dos"}));
    InstalarServicios(anterior);
}

TEST(Entretener, LaVentanaMuestraElTituloLasLineasYSeOculta) {
    // Must come before the window is built.
    AsegurarAplicacion();
    // Declared before the window that refers to it, so it is destroyed after it.
    TBitacora b;
    TEntretener ventana(nullptr, b);
    EXPECT_EQ(ventana.windowTitle(), "Entretener");
    EXPECT_EQ(ventana.LogMemo->toPlainText(), "LogMemo");
    EXPECT_TRUE(ventana.LogMemo->isReadOnly());

    ventana.Iniciar(2, 1, "Reconstruyendo Archivo Geográfico"_cp);
    b.Mostrar(true);
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_EQ(ventana.windowTitle(), QString::fromUtf8("Reconstruyendo Archivo Geográfico"));
    ventana.Escribir("  40.417  -3.700 Madrid");
    ventana.Escribir("Ñandú"_cp);
    ventana.Escribir("Oporto");
    EXPECT_EQ(ventana.LogMemo->toPlainText(), QString::fromUtf8("Ñandú\nOporto"));
    // Writing messages does not move the gauge.
    EXPECT_EQ(ventana.LogGauge->value(), 0);
    b.Mostrar(false);
    EXPECT_FALSE(ventana.isVisible());
}

}  // namespace

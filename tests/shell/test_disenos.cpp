// Design-script files: listing by key, loading by title or number, the choice
// and the marking through the selector (a scripted one, and the real window).
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "entorno_shell.h"
#include "foundations/estadoinicial.h"
#include "foundations/vistas.h"
#include "platform/texto1252.h"
#include "shell/disenos.h"
#include "shell/ventanas/TGPSelector.h"

using namespace prueba_shell;

namespace {

// A selector that answers as a user would: clicks the items, then OK or Cancel.
class SelectorGuionado : public TVistaSelector {
public:
    std::vector<int> Pulsar;
    bool Aceptar = true;
    int Mostrado = 0;
    int AlAbrir = -2;  // the line current when the selector opened
    std::string Titulo;
    std::vector<std::string> Vistas;

    bool Mostrar(const std::string& titulo, std::vector<std::string>& lineas, int& seleccion) override {
        ++Mostrado;
        AlAbrir = seleccion;
        Titulo = titulo;
        Vistas = lineas;
        for (int i : Pulsar) {
            PulsarElementoSelector(lineas, i);
            seleccion = i;
        }
        return Aceptar;
    }
};

const char* const Script =
    "preambulo que no es de nadie\r\n"
    "==Carta natal doble\r\n"
    "  tabla=2,1  \r\n"
    "carta=1,1,1,1\r\n"
    "\r\n"
    "==Carta natal\r\n"
    "carta\r\n"
    "==zzz oculto\r\n"
    "texto=x\r\n"
    "==*Tránsitos del mes\r\n"
    "carta\r\n"
    "== Clase \\\\ primera\r\n"
    "enrueda=chr\r\n"
    "==Investigación barkin\r\n"
    "carta\r\n";

}  // namespace

class Disenos : public EntornoShell {
protected:
    void SetUp() override {
        EntornoShell::SetUp();
        Escribir(datos / "dibujos.scr", Utf8A1252(Script));
        ruta = CarpetaDatosArranque + "dibujos.scr";
        CarpetaScript = CarpetaDatosArranque;
        VistaSelector = &selector;
    }
    void TearDown() override {
        VistaSelector = nullptr;
        EntornoShell::TearDown();
    }

    std::string ruta;
    SelectorGuionado selector;
};

TEST_F(Disenos, ListaPorClave) {
    struct Caso {
        const char* clave;
        std::vector<std::string> titulos;
    };
    // Named before the list: clang 14 crashes on a "_cp" literal inside a braced list.
    const char* const transitos = " *Tránsitos del mes"_cp;
    const char* const barkin = " Investigación barkin"_cp;
    const std::vector<std::string> todos = {" Carta natal doble", " Carta natal", transitos, "  Clase \\\\ primera",
                                            barkin};
    const Caso casos[] = {
        {"=", todos},
        {"", todos},
        {"=*", {" *Tránsitos del mes"_cp}},
        {"carta natal", {" Carta natal doble", " Carta natal"}},
        {"carta !doble", {" Carta natal"}},
        {"TRANSITOS", {" *Tránsitos del mes"_cp}},  // accents and case folded
        {"\\\\", {"  Clase \\\\ primera"}},
        {"nada de esto", {}},
    };
    for (const Caso& c : casos) EXPECT_EQ(ListarDisenosScript(ruta, c.clave), c.titulos) << c.clave;
    EXPECT_TRUE(ListarDisenosScript(CarpetaDatosArranque + "no-esta.scr", "=").empty());
}

TEST_F(Disenos, CargaPorTituloEnteroOPorNumero) {
    std::string titulo;
    std::vector<std::string> lineas;
    // A title that another title holds loads its own design, not the first that holds it.
    ASSERT_TRUE(CargarDisenoScript(999999, " Carta natal", ruta, 255, titulo, lineas));
    EXPECT_EQ(titulo, "Carta natal");
    EXPECT_EQ(lineas, std::vector<std::string>{"carta"});
    // Lines are trimmed; empty lines count; the preamble belongs to no design.
    ASSERT_TRUE(CargarDisenoScript(1, "", ruta, 255, titulo, lineas));
    EXPECT_EQ(titulo, "Carta natal doble");
    EXPECT_EQ(lineas, (std::vector<std::string>{"tabla=2,1", "carta=1,1,1,1", ""}));
    // Hidden designs count in the numbering and load by number or title.
    ASSERT_TRUE(CargarDisenoScript(3, "", ruta, 255, titulo, lineas));
    EXPECT_EQ(titulo, "zzz oculto");
    ASSERT_TRUE(CargarDisenoScript(999999, "zzz oculto", ruta, 5, titulo, lineas));
    EXPECT_EQ(titulo, "zzz o");
    // An untitled design is listed as a blank item and loads by that blank title.
    const std::string sinTitulo = CarpetaDatosArranque + "sintitulo.scr";
    EscribirArchivoSeguro(sinTitulo, "==Uno\r\nrueda\r\n==\r\ncarta\r\n");
    ASSERT_EQ(ListarDisenosScript(sinTitulo, ""), (std::vector<std::string>{" Uno", " "}));
    ASSERT_TRUE(CargarDisenoScript(0, " ", sinTitulo, 255, titulo, lineas));
    EXPECT_EQ(lineas, std::vector<std::string>{"carta"});
    // A title no longer there, and a part of a title, load nothing.
    for (const char* t : {"Carta", "natal doble", "Otra"}) {
        EXPECT_FALSE(CargarDisenoScript(999999, t, ruta, 255, titulo, lineas)) << t;
        EXPECT_EQ(titulo, "NO ENCONTRADO");
        EXPECT_TRUE(lineas.empty());
    }
}

TEST_F(Disenos, ClaveDeDisenos) {
    struct Caso {
        bool alumnos, barkin;
        const char* respuesta;  // nullptr: cancelled
        const char* esperado;
        bool pregunta;
    };
    const Caso casos[] = {
        {false, false, "natal", "natal", true},
        {false, false, nullptr, "=*", true},
        {true, false, "x", "\\\\", false},
        {true, true, "x", "barkin", false},
    };
    for (const Caso& c : casos) {
        ClaveDiseno = "=*";
        ModoAlumnos = c.alumnos;
        ModoBarkin = c.barkin;
        servicios.Registro.clear();
        servicios.RespuestasTexto = {c.respuesta ? c.respuesta : "\x1b"};
        EXPECT_EQ(PedirClaveDiseno(ClaveDiseno), c.esperado);
        EXPECT_EQ(servicios.Registro.size(), c.pregunta ? 1u : 0u);
    }
    // The students' exclusion " !\" is taken out of the key shown.
    ModoAlumnos = ModoBarkin = false;
    servicios.Registro.clear();
    servicios.RespuestasTexto = {"\x1b"};
    PedirClaveDiseno("natal !\\x");
    ASSERT_EQ(servicios.Registro.size(), 1u);
    EXPECT_EQ(servicios.Registro[0], "texto: Diseños que incluyan en el título|el texto"_cp);
}

TEST_F(Disenos, EleccionDeUnDiseno) {
    TituloDisenoActual = "viejo";
    DisenoActual = {"x"};
    // Mode "q" with one match loads it without showing the selector.
    ElegirDisenoScript('q', ruta, "tránsitos"_cp, 255, TituloDisenoActual, DisenoActual);
    EXPECT_EQ(selector.Mostrado, 0);
    EXPECT_EQ(TituloDisenoActual, "*Tránsitos del mes"_cp);
    EXPECT_EQ(CarpetaScript, CarpetaDatosArranque);
    EXPECT_EQ(ArchivoScript, "dibujos.scr");
    // Mode "s" always shows it; the item clicked is loaded.
    selector.Pulsar = {1};
    ElegirDisenoScript('s', ruta, "tránsitos"_cp, 255, TituloDisenoActual, DisenoActual);
    EXPECT_EQ(selector.Mostrado, 1);
    EXPECT_EQ(selector.Titulo, "Elija el modelo de Dibujo");
    selector.Pulsar = {1};
    ElegirDisenoScript('s', ruta, "natal", 255, TituloDisenoActual, DisenoActual);
    EXPECT_EQ(TituloDisenoActual, "Carta natal");
    // Cancel keeps the design, whatever was clicked.
    selector.Pulsar = {0};
    selector.Aceptar = false;
    ElegirDisenoScript('s', ruta, "natal", 255, TituloDisenoActual, DisenoActual);
    EXPECT_EQ(TituloDisenoActual, "Carta natal");
    EXPECT_EQ(DisenoActual, std::vector<std::string>{"carta"});
    // The first line is current on opening: OK without a click takes it.
    selector.Pulsar = {};
    selector.Aceptar = true;
    ElegirDisenoScript('s', ruta, "natal", 255, TituloDisenoActual, DisenoActual);
    EXPECT_EQ(selector.AlAbrir, 0);
    EXPECT_EQ(TituloDisenoActual, "Carta natal doble");
    EXPECT_EQ(DisenoActual, (std::vector<std::string>{"tabla=2,1", "carta=1,1,1,1", ""}));
}

TEST_F(Disenos, SinCoincidenciasSeAvisaYNadaSeCarga) {
    selector.Pulsar = {4};
    ElegirDisenoScript('q', ruta, "ninguno", 255, TituloDisenoActual, DisenoActual);
    ASSERT_EQ(selector.Vistas.size(), 14u);
    EXPECT_EQ(selector.Vistas[4], " -           NO HAY DISEÑOS QUE INCLUYAN LAS CLAVES:"_cp);
    EXPECT_EQ(selector.Vistas[6], " -               ninguno      ");
    // The file's designs are there, hidden by the key: the notice says how many and how to see them.
    EXPECT_EQ(selector.Vistas[9], " -   \"dibujos.scr\" tiene 5 diseños; la clave los oculta."_cp);
    EXPECT_EQ(selector.Vistas[10], " -   Para verlos todos escriba \"=\" (o nada) en");
    EXPECT_EQ(selector.Vistas[11], " -   \"Diseños que incluyan en el título\"."_cp);
    EXPECT_EQ(selector.Vistas.back(), selector.Vistas[1]);
    EXPECT_EQ(TituloDisenoActual, "NO ENCONTRADO");
    EXPECT_TRUE(DisenoActual.empty());
    // A file that is not there has nothing to show: the notice alone.
    ElegirDisenoScript('s', CarpetaDatosArranque + "no-esta.scr", "ninguno", 255, TituloDisenoActual, DisenoActual);
    EXPECT_EQ(selector.Vistas.size(), 10u);
}

// A file of one's own whose titles are written "==Título", none marked "*":
// the initial key "=*" offers all of them, at the first choice and after
// "Archivo" opened it; a file with marked titles still offers only those.
TEST_F(Disenos, LaClaveInicialOfreceTodosLosDisenosDeUnArchivoSinMarcas) {
    const std::string propio = CarpetaDatosArranque + "propios.scr";
    EscribirArchivoSeguro(propio, "==Uno\r\nx\r\n==Dos\r\ny\r\n==zzz escondido\r\nz\r\n");
    const std::vector<std::string> suyos = {" Uno", " Dos"};
    struct Caso {
        std::string ruta, clave;
        std::vector<std::string> vistas;
    };
    const Caso casos[] = {
        {propio, "=*", suyos},
        {propio, " =* ", suyos},
        {ruta, "=*", {" *Tránsitos del mes"_cp}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ruta + " " + c.clave);
        ElegirDisenoScript('s', c.ruta, c.clave, 255, TituloDisenoActual, DisenoActual);
        EXPECT_EQ(selector.Vistas, c.vistas);
    }
    // Another key that hides them all still gives the notice.
    ElegirDisenoScript('s', propio, "=* natal", 255, TituloDisenoActual, DisenoActual);
    ASSERT_EQ(selector.Vistas.size(), 14u);
    EXPECT_EQ(selector.Vistas[9], " -   \"propios.scr\" tiene 2 diseños; la clave los oculta."_cp);
    // Mode "q" with a file of one design takes it at once.
    const std::string uno = CarpetaDatosArranque + "uno.scr";
    EscribirArchivoSeguro(uno, "==Solo\r\nrueda\r\n");
    selector.Mostrado = 0;
    ElegirDisenoScript('q', uno, "=*", 255, TituloDisenoActual, DisenoActual);
    EXPECT_EQ(selector.Mostrado, 0);
    EXPECT_EQ(TituloDisenoActual, "Solo");
}

// The way a user meets it: "D", Enter on the key "=*", "Archivo" to a file
// of one's own, a design chosen; "D" and Enter again list the same file's designs.
TEST_F(Disenos, LaSegundaEleccionMuestraLosDisenosPropios) {
    const std::string propio = CarpetaDatosArranque + "propios.scr";
    EscribirArchivoSeguro(propio, "==Uno\r\nx\r\n==Dos\r\ny\r\n");
    ClaveDiseno = "=*";
    CarpetaScript = CarpetaDatosArranque;
    ArchivoScript = "dibujos.scr";
    struct Archivo : SelectorGuionado {
        bool Mostrar(const std::string& titulo, std::vector<std::string>& lineas, int& seleccion) override {
            SelectorGuionado::Mostrar(titulo, lineas, seleccion);
            if (Mostrado == 1) {
                EXPECT_TRUE(CambiarArchivoSelector(lineas));
                Vistas = lineas;
            }
            seleccion = 1;
            return true;
        }
    } usuario;
    VistaSelector = &usuario;
    servicios.RespuestasArchivo = {propio};
    servicios.RespuestasTexto = {"=*"};
    DiseodePgina1Click();
    EXPECT_EQ(usuario.Vistas, (std::vector<std::string>{" Uno", " Dos"}));
    EXPECT_EQ(TituloDisenoActual, "Dos");
    servicios.RespuestasTexto = {"=*"};
    DiseodePgina1Click();
    EXPECT_EQ(usuario.Mostrado, 2);
    EXPECT_EQ(usuario.Vistas, (std::vector<std::string>{" Uno", " Dos"}));
    EXPECT_EQ(ArchivoScript, "propios.scr");
}

// A key that hides some designs of the file, not all, says how many under
// the list: "=*" on a file of two marked and two unmarked designs shows 2 of
// 4, and the note tells of the other 2 and how to see them. A key that hides
// none, "Archivo" (which lists a file whole) and the marking list leave no note.
TEST_F(Disenos, UnaNotaDiceCuantosDisenosOcultaLaClave) {
    const std::string mixto = CarpetaDatosArranque + "mixto.scr";
    EscribirArchivoSeguro(mixto, Utf8A1252("==*Uno\r\nx\r\n==Dos\r\ny\r\n==*Tres\r\nz\r\n==Cuatro\r\nw\r\n==zzz nunca\r\nv\r\n"));
    struct Caso {
        std::string clave;
        std::size_t vistos;
        std::string nota;
    };
    const Caso casos[] = {
        {"=*", 2,
         "La clave \"=*\" oculta 2 de los 4 diseños de \"mixto.scr\": para verlos todos escriba \"=\" (o nada) en "
         "\"Diseños que incluyan en el título\"."},
        {"dos", 1,
         "La clave \"dos\" oculta 3 de los 4 diseños de \"mixto.scr\": para verlos todos escriba \"=\" (o nada) en "
         "\"Diseños que incluyan en el título\"."},
        {"=", 4, ""},
        {"", 4, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        NotaSelector = "vieja";
        ElegirDisenoScript('s', mixto, c.clave, 255, TituloDisenoActual, DisenoActual);
        EXPECT_EQ(selector.Vistas.size(), c.vistos);
        EXPECT_EQ(NotaSelector, Utf8A1252(c.nota));
    }
    // "Archivo" lists the new file whole: the note goes.
    ElegirDisenoScript('s', mixto, "=*", 255, TituloDisenoActual, DisenoActual);
    std::vector<std::string> lineas;
    servicios.RespuestasArchivo = {mixto};
    EXPECT_TRUE(CambiarArchivoSelector(lineas));
    EXPECT_EQ(lineas.size(), 4u);
    EXPECT_TRUE(NotaSelector.empty());
    std::string archivo;
    NotaSelector = "vieja";
    MarcarDisenosRestringir(mixto, archivo);
    EXPECT_TRUE(NotaSelector.empty());
    // The students' key is not the user's to change: no note.
    ModoAlumnos = true;
    ElegirDisenoScript('s', ruta, "=", 255, TituloDisenoActual, DisenoActual);
    EXPECT_TRUE(NotaSelector.empty());
    ModoAlumnos = false;
}

TEST_F(Disenos, EnModoAlumnosSoloLosDeLaClase) {
    ModoAlumnos = true;
    ElegirDisenoScript('q', ruta, "=", 255, TituloDisenoActual, DisenoActual);
    EXPECT_EQ(selector.Mostrado, 0);
    EXPECT_EQ(TituloDisenoActual, " Clase \\\\ primera");
    EXPECT_EQ(DisenoActual, std::vector<std::string>{"enrueda=chr"});
}

TEST_F(Disenos, MarcarParaLotes) {
    std::string archivo;
    selector.Pulsar = {0, 2, 4, 2};  // the second click on 2 takes its mark away
    EXPECT_EQ(MarcarDisenosRestringir(ruta, archivo), (std::vector<int>{1, 5}));
    EXPECT_EQ(selector.Titulo, "Marque los dibujos a realizar");
    EXPECT_EQ(archivo, "dibujos.scr");
    EXPECT_EQ(ModoLista, ModoSelector::Conjunto);
    EXPECT_EQ(MarcarDisenosImprimir(ruta, archivo),
              (std::vector<std::string>{"Carta natal doble", "Investigación barkin"_cp}));
    selector.Aceptar = false;
    EXPECT_TRUE(MarcarDisenosRestringir(ruta, archivo).empty());
}

TEST_F(Disenos, VentanaDelSelector) {
    VistaSelector = nullptr;
    TGPSelector ventana;
    ASSERT_EQ(VistaSelector, &ventana);
    EXPECT_EQ(ventana.cambiarSCR->text(), "Archivo");
    EXPECT_EQ(ventana.cambiarSCR->toolTip(), "Cambiar Archivo de Dibujos");
    // Marking mode: a click marks an item; OK answers the marks.
    CuandoAparezcaModal([](QDialog* d) {
        auto* s = static_cast<TGPSelector*>(d);
        EXPECT_EQ(s->windowTitle(), "Marque los dibujos a realizar");
        EXPECT_EQ(s->ListBox1->count(), 5);
        EXPECT_LE(s->ListBox1->geometry().bottom(), s->BitBtn1->y());
        // Sized to its five lines and its buttons, not to the screen: every
        // line and every button is seen whole.
        EXPECT_FALSE(s->isMaximized());
        EXPECT_LT(s->height(), 5 * 16 + 120);
        EXPECT_GE(s->ListBox1->viewport()->height(), 5 * 16);
        for (QPushButton* b : {s->BitBtn1, s->BitBtn2, s->cambiarSCR}) {
            EXPECT_LE(b->geometry().bottom(), s->height() - 1);
            EXPECT_LE(b->geometry().right(), s->width() - 1);
            EXPECT_GE(b->width(), b->sizeHint().width());
        }
        QListWidgetItem* item = s->ListBox1->item(1);
        QTest::mouseClick(s->ListBox1->viewport(), Qt::LeftButton, {}, s->ListBox1->visualItemRect(item).center());
        // The mark is shown as a check mark, not as the letter its byte is in Windows-1252.
        EXPECT_EQ(item->text().at(0), QChar(0x2713));
        EXPECT_FALSE(item->text().contains(QChar(0xFB)));
        EXPECT_TRUE(s->grab().save(QString::fromStdString((CarpetaConstruccion() / "selector_disenos.png").string())));
        s->BitBtn1->click();
    });
    std::string archivo;
    EXPECT_EQ(MarcarDisenosRestringir(ruta, archivo), std::vector<int>{2});
    // Choosing: a double click takes the item.
    CuandoAparezcaModal([](QDialog* d) {
        auto* s = static_cast<TGPSelector*>(d);
        QListWidgetItem* item = s->ListBox1->item(1);
        const QPoint p = s->ListBox1->visualItemRect(item).center();
        QTest::mouseClick(s->ListBox1->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(s->ListBox1->viewport(), Qt::LeftButton, {}, p);
    });
    ElegirDisenoScript('s', ruta, "natal", 255, TituloDisenoActual, DisenoActual);
    EXPECT_EQ(TituloDisenoActual, "Carta natal");
    // OK on the row highlighted at opening, no click: the first design; Cancel changes nothing.
    CuandoAparezcaModal([](QDialog* d) {
        auto* s = static_cast<TGPSelector*>(d);
        EXPECT_EQ(s->ListBox1->currentRow(), 0);
        s->BitBtn1->click();
    });
    ElegirDisenoScript('s', ruta, "natal", 255, TituloDisenoActual, DisenoActual);
    EXPECT_EQ(TituloDisenoActual, "Carta natal doble");
    CuandoAparezcaModal([](QDialog* d) { static_cast<TGPSelector*>(d)->BitBtn2->click(); });
    ElegirDisenoScript('s', ruta, "zzz", 255, TituloDisenoActual, DisenoActual);
    EXPECT_EQ(TituloDisenoActual, "Carta natal doble");
    // Enter in the list presses OK on the highlighted design.
    CuandoAparezcaModal([](QDialog* d) {
        auto* s = static_cast<TGPSelector*>(d);
        s->ListBox1->setFocus();
        s->ListBox1->setCurrentRow(1);
        QTest::keyClick(s->ListBox1, Qt::Key_Return);
    });
    EXPECT_TRUE(ElegirDisenoScript('s', ruta, "natal", 255, TituloDisenoActual, DisenoActual));
    EXPECT_EQ(TituloDisenoActual, "Carta natal");
    // "Archivo": the designs of another script, the first one current as on
    // opening, so that OK takes it.
    const std::string otro = CarpetaDatosArranque + "otro.scr";
    EscribirArchivoSeguro(otro, "==Uno\r\nx\r\n==Dos\r\ny\r\n");
    servicios.RespuestasArchivo = {otro};
    CuandoAparezcaModal([](QDialog* d) {
        auto* s = static_cast<TGPSelector*>(d);
        s->cambiarSCR->click();
        EXPECT_EQ(s->ListBox1->count(), 2);
        EXPECT_EQ(s->ListBox1->currentRow(), 0);
        s->BitBtn1->click();
    });
    EXPECT_TRUE(ElegirDisenoScript('s', ruta, "natal", 255, TituloDisenoActual, DisenoActual));
    EXPECT_EQ(TituloDisenoActual, "Uno");
    EXPECT_EQ(ArchivoScript, "otro.scr");
}

// The note of the designs a key hides stands under the list, whole and
// clear of the buttons; after "Archivo" the window takes the size of the new
// file's list (longer titles, more of them), the note gone.
TEST_F(Disenos, VentanaDelSelectorConNotaYOtroArchivo) {
    VistaSelector = nullptr;
    TGPSelector ventana;
    const std::string mixto = CarpetaDatosArranque + "mixto.scr";
    EscribirArchivoSeguro(mixto, "==*Uno\r\nx\r\n==Dos\r\ny\r\n==*Tres\r\nz\r\n==Cuatro\r\nw\r\n");
    std::string largos;
    for (int i = 0; i < 20; ++i)
        largos += "==Un diseño de título bastante más largo que los otros, número " + std::to_string(i) + "\r\nx\r\n";
    const std::string otro = CarpetaDatosArranque + "largo.scr";
    EscribirArchivoSeguro(otro, Utf8A1252(largos));
    servicios.RespuestasArchivo = {otro};
    CuandoAparezcaModal([](QDialog* d) {
        auto* s = static_cast<TGPSelector*>(d);
        EXPECT_EQ(s->ListBox1->count(), 2);
        EXPECT_TRUE(s->Nota->isVisible());
        EXPECT_TRUE(s->Nota->text().contains(QStringLiteral("oculta 2 de los 4")));
        // The note under the list, above the buttons, inside the window.
        EXPECT_GE(s->Nota->y(), s->ListBox1->geometry().bottom());
        EXPECT_LE(s->Nota->geometry().bottom(), s->BitBtn1->y());
        EXPECT_LE(s->Nota->geometry().right(), s->width());
        EXPECT_GE(s->Nota->height(), s->Nota->heightForWidth(s->Nota->width()));
        const QSize antes = s->size();
        s->cambiarSCR->click();
        EXPECT_FALSE(s->Nota->isVisible());
        EXPECT_EQ(s->ListBox1->count(), 20);
        EXPECT_EQ(s->size(), s->TamanoContenido());
        EXPECT_GT(s->height(), antes.height());
        EXPECT_GE(s->ListBox1->viewport()->width(),
                  QFontMetrics(s->ListBox1->font()).horizontalAdvance(s->ListBox1->item(0)->text()));
        for (QPushButton* b : {s->BitBtn1, s->BitBtn2, s->cambiarSCR})
            EXPECT_LE(b->geometry().bottom(), s->height() - 1);
        s->BitBtn2->click();
    });
    ElegirDisenoScript('s', mixto, "=*", 255, TituloDisenoActual, DisenoActual);
}

// ---- The quick menu against the script in use ------------------------------------------------

// The user opened a script of their own ("Archivo" in the selector): the
// quick menu's entries still reach the shipped designs, and the user's
// script stays the one in use.
TEST_F(Disenos, MenuRapidoEncuentraLosDisenosDeSerieConOtroArchivoEnUso) {
    const fs::path propia = trabajo / "propia";
    fs::create_directories(propia);
    Escribir(propia / "mios.scr", "==Propio\r\ntexto=mio\r\n");
    Escribir(trabajo / "rapido.men", Utf8A1252("Mis páginas\r\nTránsitos @ tránsitos\r\nMío @ mios:Propio\r\n"));
    const std::string carpetaPropia = propia.string() + "/";
    FijarCarpetas(CarpetaDatosArranque);
    struct Caso {
        int entrada;
        const char* titulo;
    };
    for (const Caso& c : {Caso{0, "*Tránsitos del mes"_cp}, Caso{1, "Propio"}}) {
        SCOPED_TRACE(c.titulo);
        CarpetaScript = carpetaPropia;
        ArchivoScript = "mios.scr";
        TituloDisenoActual.clear();
        GanchoMostrarMenu = [&](const std::string&, const std::vector<std::string>&, bool) { return c.entrada; };
        MenuRapidoClick();
        EXPECT_EQ(TituloDisenoActual, c.titulo);
        EXPECT_FALSE(DisenoActual.empty());
        // The script in use is still the user's, folder and name.
        EXPECT_EQ(CarpetaScript, carpetaPropia);
        EXPECT_EQ(ArchivoScript, "mios.scr");
    }
    GanchoMostrarMenu = nullptr;
    EXPECT_EQ(selector.Mostrado, 0);
}

TEST_F(Disenos, DondeBuscaElMenuRapidoUnArchivoDeDisenos) {
    const fs::path propia = trabajo / "propia";
    fs::create_directories(propia);
    Escribir(propia / "Ambos.SCR", "==a\r\n");
    Escribir(trabajo / "ambos.scr", "==b\r\n");
    Escribir(trabajo / "trabajo.scr", "==c\r\n");
    Escribir(datos / "trabajo.scr", "==d\r\n");
    FijarCarpetas(CarpetaDatosArranque);
    CarpetaScript = propia.string() + "/";
    struct Caso {
        const char* archivo;
        fs::path esperado;
    };
    const Caso casos[] = {
        {"ambos.scr", propia / "Ambos.SCR"},       // beside the script in use first, any letter case
        {"trabajo.scr", trabajo / "trabajo.scr"},  // then the working folder
        {"dibujos.scr", datos / "dibujos.scr"},    // then the shipped ones
        {"../../dibujos.scr", datos / "dibujos.scr"},  // a name from a menu file is a bare name
        {"nada.scr", propia / "nada.scr"},         // nowhere: where the script in use is
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fs::path(RutaScriptDeMenu(c.archivo)).lexically_normal(), c.esperado.lexically_normal()) << c.archivo;
}

// Saving the page as a BMP file: the size answers, the size question, the
// bitmap page as the drawing sees it and the file as it lands on disk.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "entorno_shell.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/textoopciones.h"
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"
#include "shell/archivobmp.h"
#include "shell/impresion.h"
#include "test_archivobmp_lectura.h"

using namespace prueba_shell;
using namespace prueba_salida;

namespace {

// Checks the path from a typed size answer to a BMP on disk. The answer table is run through the
// parser first, then the retrying question. The fixture replaces the page drawing with a hook that
// copies the current device and fills one red square, so a test can compare what the drawing saw
// with the header and pixels read back from the file. The last tests run the whole menu command on
// scripted dialog answers, consumed in order. The failure tests check that no file is left behind
// or that the screen device is current again.
struct CasoResolucion {
    const char* texto;
    TLecturaResolucion lectura;
    int ancho, alto, resolucion;  // when accepted
};

// Bare numbers give a square of resolution x 1000 / 150 pixels: 225 gives 1500 and 96 gives 640. A
// letter changes the proportions, so r100 gives 667 x 940. The refused rows show two limits: 20001
// fails on its side alone, while 20000 x 20000 fails although each side is allowed, since 20000 x
// 15000 still passes.
const CasoResolucion CasosResolucion[] = {
    {"225", TLecturaResolucion::Aceptada, 1500, 1500, 225},
    {" 96 ", TLecturaResolucion::Aceptada, 640, 640, 96},
    {"l150", TLecturaResolucion::Aceptada, 1000, 1600, 150},
    {"p150", TLecturaResolucion::Aceptada, 1410, 1000, 150},
    {"m96", TLecturaResolucion::Aceptada, 640, 960, 96},
    {"r96", TLecturaResolucion::Aceptada, 640, 902, 96},
    {"r100", TLecturaResolucion::Aceptada, 667, 940, 100},
    // The letters are taken in the order l, m, r, p: "p" after "l" wins.
    {"lp150", TLecturaResolucion::Aceptada, 1410, 1000, 150},
    {"<800,600,100>", TLecturaResolucion::Aceptada, 800, 600, 100},
    {"800,600,100", TLecturaResolucion::Aceptada, 800, 600, 100},
    {"<800, 600, 100>", TLecturaResolucion::Aceptada, 800, 600, 100},
    {"800,600,100,7", TLecturaResolucion::Aceptada, 800, 600, 100},
    {"20000,15000,96", TLecturaResolucion::Aceptada, 20000, 15000, 96},
    {"", TLecturaResolucion::Ilegible, 0, 0, 0},
    {"   ", TLecturaResolucion::Ilegible, 0, 0, 0},
    {"800,600", TLecturaResolucion::Ilegible, 0, 0, 0},
    {"800,x,100", TLecturaResolucion::Ilegible, 0, 0, 0},
    {"8.5,600,100", TLecturaResolucion::Ilegible, 0, 0, 0},
    {"l", TLecturaResolucion::Ilegible, 0, 0, 0},
    {"L150", TLecturaResolucion::Ilegible, 0, 0, 0},
    {"150dpi", TLecturaResolucion::Ilegible, 0, 0, 0},
    {"0,600,100", TLecturaResolucion::Ilegible, 0, 0, 0},
    {"800,600,0", TLecturaResolucion::Ilegible, 0, 0, 0},
    {"-150", TLecturaResolucion::Ilegible, 0, 0, 0},
    {"99999999999", TLecturaResolucion::Ilegible, 0, 0, 0},
    // Sizes that would take gigabytes are refused.
    {"100000,100000,96", TLecturaResolucion::Excesiva, 0, 0, 0},
    {"20001,10,96", TLecturaResolucion::Excesiva, 0, 0, 0},
    {"20000,20000,96", TLecturaResolucion::Excesiva, 0, 0, 0},
    {"l9000", TLecturaResolucion::Excesiva, 0, 0, 0},
    {"2000000000", TLecturaResolucion::Excesiva, 0, 0, 0},
};

}  // namespace

// Each test starts with a 300 x 300 screen page as the current device, so a command that swaps in
// a bitmap page can be checked for putting this one back.
class ArchivoBMP : public EntornoShell {
protected:
    void SetUp() override {
        EntornoShell::SetUp();
        FijarCarpetas(CarpetaDatosArranque);
        RestablecerGanchosSalida();
        PrepararDispositivoPantalla(DispositivoActual, pantalla, 300);
        // Set after the hooks are reset, or the reset would drop it. It captures the fixture, so
        // TearDown has to reset the hooks again before the fixture goes away.
        GanchosSalida().DibujarPagina = [this] {
            ++dibujos;
            // The bitmap page is current only while the drawing runs, so the device is copied
            // here. The copy holds just a pointer to the canvas, which is why the canvas's own
            // resolution is read now as well.
            visto = DispositivoActual;
            Lienzo& l = *DispositivoActual.Lienzo;
            pppLienzo = l.PuntosPulgadaY();
            l.Brush.Color = RGB(255, 0, 0);
            l.Brush.Estilo = EstiloBrocha::Solida;
            // The tests sample pixels by these bounds: (30, 30) lies well inside the square, (10,
            // 30) on its left edge, and the far corner of the page stays blank.
            l.FillRect({10, 10, 50, 50});
        };
    }
    void TearDown() override {
        RestablecerGanchosSalida();
        // Drops the landscape option one test adds; left in place it would change the size that
        // bare numbers give.
        VaciarParametros();
        EntornoShell::TearDown();
    }

    LienzoGrabador pantalla{300, 300, 96};
    TDispositivo visto;
    int pppLienzo = 0;
    int dibujos = 0;
};

TEST_F(ArchivoBMP, LeerResolucionPorCasos) {
    for (const CasoResolucion& c : CasosResolucion) {
        // No row expects -7, so a refused answer that wrote to any of the three values would show.
        int w = -7, h = -7, r = -7;
        EXPECT_EQ(InterpretarResolucion(c.texto, w, h, r), c.lectura) << c.texto;
        // Runs on the same variables as the call before, so on a refusal the checks below cover
        // both functions.
        EXPECT_EQ(LeerResolucion(c.texto, w, h, r), c.lectura == TLecturaResolucion::Aceptada) << c.texto;
        if (c.lectura == TLecturaResolucion::Aceptada) {
            EXPECT_EQ(w, c.ancho) << c.texto;
            EXPECT_EQ(h, c.alto) << c.texto;
            EXPECT_EQ(r, c.resolucion) << c.texto;
        } else {
            // A refused answer leaves the size as it was.
            EXPECT_EQ(w, -7) << c.texto;
            EXPECT_EQ(h, -7) << c.texto;
            EXPECT_EQ(r, -7) << c.texto;
        }
    }
}

TEST_F(ArchivoBMP, OpcionPaisajeFijaElTamanoDeLosNumerosSueltos) {
    AnadirLineaParametro("+", "hoja en paisaje");
    int w = 0, h = 0, r = 0;
    ASSERT_TRUE(LeerResolucion("150", w, h, r));
    // With the landscape option a bare 150 gives a fixed 1800 x 1200 at 210, not the 1000 x 1000
    // at 150 of the plain case. An explicit triple is untouched by the option.
    EXPECT_EQ(std::vector<int>({w, h, r}), std::vector<int>({1800, 1200, 210}));
    ASSERT_TRUE(LeerResolucion("<800,600,100>", w, h, r));
    EXPECT_EQ(std::vector<int>({w, h, r}), std::vector<int>({800, 600, 100}));
    EXPECT_FALSE(LeerResolucion("", w, h, r));
}

TEST_F(ArchivoBMP, PedirResolucionRepiteHastaUnaRespuestaValida) {
    // One unreadable answer, one oversized and one good: three questions and two beeps, one for
    // each refusal.
    servicios.RespuestasTexto = {"800,x,100", "100000,100000,96", "<800,600,100>"};
    int w = 0, h = 0, r = 0;
    ASSERT_TRUE(PedirResolucion(w, h, r));
    EXPECT_EQ(std::vector<int>({w, h, r}), std::vector<int>({800, 600, 100}));
    EXPECT_EQ(servicios.Pitidos, 2);
    int preguntas = 0, avisos = 0;
    for (const std::string& linea : servicios.Registro) {
        if (linea == std::string("texto: ") + "Resolución del Dibujo (r,p,m,l)"_cp + "|Pixels/pulgada o <X,Y,Res>") ++preguntas;
        if (linea.rfind("mensaje: El dibujo no puede pasar de 20000 pixels por lado", 0) == 0) ++avisos;
    }
    EXPECT_EQ(preguntas, 3);
    EXPECT_EQ(avisos, 1);  // only the oversized answer is explained

    // Escape is the scripted cancel. It ends the question with false, where a bad answer would ask
    // again.
    servicios.RespuestasTexto = {"\x1b"};
    EXPECT_FALSE(PedirResolucion(w, h, r));
}

// An archived page draws at 96 dots per inch per 1000 pixels of its shorter
// side, whatever resolution its file is given.
TEST_F(ArchivoBMP, ResolucionDeDibujoDeLaPagina) {
    struct Caso {
        int ancho, alto, ppp;
    };
    // Worked from the shorter side: 640 x 0.096 = 61.44 gives 61, and 1800 x 1200 uses 1200,
    // 115.2, giving 115. A side of 5 would round to 0, so the result is held at 1.
    const Caso casos[] = {{1000, 1000, 96}, {1500, 1500, 144}, {640, 640, 61}, {1000, 1600, 96},
                          {1410, 1000, 96}, {1800, 1200, 115}, {20000, 15000, 1440}, {5, 5, 1}};
    for (const Caso& c : casos)
        EXPECT_EQ(PuntosPulgadaPaginaArchivada(c.ancho, c.alto), c.ppp) << c.ancho << " x " << c.alto;
}

TEST_F(ArchivoBMP, PaginaDeMapaDeBitsYArchivoEscrito) {
    struct Caso {
        int modoColor, ancho, alto, resolucion, bits;
        int pppDibujo;  // 96 per 1000 pixels of the shorter side, whatever the resolution asked
    };
    // Colour mode 1 must give 1 bit per pixel and mode 2 must give 24. The two mode 2 cases share
    // a file name, so the third also checks that an existing file is replaced.
    for (const Caso& c : {Caso{1, 1000, 1000, 150, 1, 96}, Caso{2, 800, 600, 100, 24, 58},
                          Caso{2, 1500, 1500, 225, 24, 144}}) {
        ModoColorArchivo = c.modoColor;
        const fs::path ruta = datos / ("pagina" + std::to_string(c.modoColor) + ".BMP");
        ArchivarDibujoBMP(RutaA1252(ruta), c.ancho, c.alto, c.resolucion);

        // The page the drawing saw.
        EXPECT_EQ(visto.EsMapaBits, 1);
        EXPECT_EQ(visto.EsPantalla + visto.EsImpresora, 0);
        // Drawn as the screen draws a page of that side, the canvas's letters
        // at 96; the resolution asked for is only the file's.
        EXPECT_EQ(visto.PuntosPulgadaX, c.pppDibujo);
        EXPECT_EQ(visto.PuntosPulgadaY, c.pppDibujo);
        EXPECT_EQ(pppLienzo, 96);
        EXPECT_EQ(visto.ReferenciaX, 96);
        EXPECT_EQ(visto.Ancho, c.ancho);
        EXPECT_EQ(visto.Alto, c.alto);
        // The side margins are a fortieth of the width: 25 pixels for 1000, 20 for 800.
        EXPECT_EQ(visto.MargenIzquierdo, std::lround(0.025 * c.ancho));
        EXPECT_EQ(visto.MargenDerecho, std::lround(0.025 * c.ancho));
        // A black-and-white file is drawn in colour and reduced as it is saved.
        EXPECT_EQ(visto.ModoColor, 2);
        // The screen page comes back afterwards.
        EXPECT_EQ(DispositivoActual.Lienzo, &pantalla);
        EXPECT_EQ(DispositivoActual.EsPantalla, 1);

        // The file as written.
        const CabeceraBMP b = LeerCabeceraBMP(ruta);
        ASSERT_TRUE(b.Valida) << ruta;
        EXPECT_EQ(b.Ancho, c.ancho);
        EXPECT_EQ(b.Alto, c.alto);
        EXPECT_EQ(b.Bits, c.bits);
        // BMP headers store pixels per metre: 150 dpi is 5905.5, expected as 5906. The tolerance
        // of 1 accepts either way of rounding.
        EXPECT_NEAR(b.PuntosMetroX, PuntosPorMetro(c.resolucion), 1);
        EXPECT_NEAR(b.PuntosMetroY, PuntosPorMetro(c.resolucion), 1);
        const QImage imagen(QString::fromStdString(ruta.string()));
        ASSERT_FALSE(imagen.isNull());
        EXPECT_EQ(QColor(imagen.pixel(c.ancho - 5, c.alto - 5)), QColor(Qt::white));
        if (c.modoColor == 2) {
            EXPECT_EQ(QColor(imagen.pixel(30, 30)), QColor(Qt::red));
            continue;
        }
        // In black and white the red square keeps its outline and its shade:
        // a dot density, not a solid black patch.
        EXPECT_EQ(QColor(imagen.pixel(10, 30)), QColor(Qt::black));
        int negros = 0;
        // Samples 400 pixels at least 10 away from the edges, so the outline does not count.
        for (int y = 20; y < 40; ++y)
            for (int x = 20; x < 40; ++x) negros += QColor(imagen.pixel(x, y)) == QColor(Qt::black);
        // Pure red has a grey level of about 76 out of 255 (0.299 x 255), so about 70% of the dots
        // should be black: some 281 of the 400, give or take 20.
        EXPECT_NEAR(negros / 400.0, 1 - 76 / 255.0, 0.05);
    }
}

TEST_F(ArchivoBMP, FallosDejanElDispositivoYNingunArchivo) {
    // A drawing that fails: nothing is saved.
    GanchosSalida().DibujarPagina = [] { throw std::runtime_error("roto"); };
    EXPECT_THROW(ArchivarDibujoBMP(RutaA1252(datos / "roto.BMP"), 200, 200, 96), std::runtime_error);
    // The drawing runs before anything is written, so its exception leaves no partial file.
    EXPECT_FALSE(fs::exists(datos / "roto.BMP"));
    EXPECT_EQ(DispositivoActual.Lienzo, &pantalla);

    // A file that cannot be written.
    GanchosSalida().DibujarPagina = [] {};
    // A regular file stands where the path needs a folder, so the write fails whatever the user's
    // permissions.
    Escribir(datos / "ocupado", "un archivo, no una carpeta");
    EXPECT_THROW(ArchivarDibujoBMP(RutaA1252(datos / "ocupado" / "x.BMP"), 200, 200, 96), ErrorSalida);
    EXPECT_EQ(DispositivoActual.Lienzo, &pantalla);

    // A bitmap that cannot be had.
    EXPECT_THROW(ArchivarDibujoBMP(RutaA1252(datos / "cero.BMP"), 0, 200, 96), ErrorSalida);
    EXPECT_FALSE(fs::exists(datos / "cero.BMP"));
}

TEST_F(ArchivoBMP, OrdenArchivarDibujo) {
    // Given without an extension; the file is looked for below as hoja.BMP.
    servicios.RespuestasArchivo = {RutaA1252(datos / "hoja")};
    servicios.RespuestasTexto = {"<320,200,72>"};
    servicios.RespuestasMensaje = {mrYes};
    // Starts in black and white so that the Yes to the colour question shows, both in the mode and
    // in the 24 bits of the file.
    ModoColorArchivo = 1;
    ArchivarDibujo1Click();
    EXPECT_EQ(ModoColorArchivo, 2);
    const CabeceraBMP b = LeerCabeceraBMP(datos / "hoja.BMP");
    ASSERT_TRUE(b.Valida);
    EXPECT_EQ(b.Ancho, 320);
    EXPECT_EQ(b.Alto, 200);
    EXPECT_EQ(b.Bits, 24);
    ASSERT_FALSE(servicios.Registro.empty());
    // The save dialog starts in the bitmap folder and offers BMP files.
    EXPECT_EQ(servicios.Registro.front(), std::string("guardar: Archivar Dibujo|") + "Archivos Gráficos (*.BMP)|*.BMP"_cp + "|" +
                                              UnirCarpetaYArchivo(CarpetaArchivo, ""));
}

TEST_F(ArchivoBMP, CancelarEnCadaPreguntaNoEscribeNada) {
    struct Caso {
        std::deque<std::string> archivos, textos;
        std::deque<int> mensajes;
    };
    const std::string hoja = RutaA1252(datos / "hoja.BMP");
    // Each case gets one question further before cancelling: the file name, the size, then the
    // colour question.
    const Caso casos[] = {
        {{""}, {}, {}},
        {{hoja}, {"\x1b"}, {}},
        {{hoja}, {"225"}, {mrCancel}},
    };
    for (const Caso& c : casos) {
        servicios.RespuestasArchivo = c.archivos;
        servicios.RespuestasTexto = c.textos;
        servicios.RespuestasMensaje = c.mensajes;
        ArchivarDibujo1Click();
        EXPECT_EQ(dibujos, 0);
        EXPECT_FALSE(fs::exists(datos / "hoja.BMP"));
    }
}

TEST_F(ArchivoBMP, ErrorAlGuardarSeAvisa) {
    Escribir(datos / "ocupado", "x");
    servicios.RespuestasArchivo = {RutaA1252(datos / "ocupado" / "hoja.BMP")};
    servicios.RespuestasTexto = {"96"};
    // No answers the colour question, and Ok closes the error message. The command has to turn the
    // write error into that message, since an exception leaving the click would fail the test.
    servicios.RespuestasMensaje = {mrNo, mrOk};
    ArchivarDibujo1Click();
    ASSERT_FALSE(servicios.Registro.empty());
    EXPECT_NE(servicios.Registro.back().find("No se ha podido guardar el dibujo"), std::string::npos);
}

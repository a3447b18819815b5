// Printing: the page as one PDF document, the questions before it, the
// printer set-up, and the twelve star-map sheets as numbered documents.
#include <gtest/gtest.h>

#include "entorno_shell.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/parametros.h"
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"
#include "shell/ganchos.h"
#include "shell/impresion.h"
#include "test_archivobmp_lectura.h"

using namespace prueba_shell;
using namespace prueba_salida;

// Runs the print commands with scripted answers and checks the PDF files left in the work folder.
// A test queues answers in servicios, or sets OpcionesImpresora directly, and then calls a
// command. The command points the global DispositivoActual at the printer while a drawing hook
// runs. The fixture's own hook counts its calls and copies the device it saw into visto, and the
// tests then check that the screen canvas is current again. Hooks and options are global, so SetUp
// and TearDown both reset them.
class Impresion : public EntornoShell {
protected:
    void SetUp() override {
        EntornoShell::SetUp();
        RestablecerGanchosSalida();
        OpcionesImpresora = OpcionesImpresion{};
        PrepararDispositivoPantalla(DispositivoActual, pantalla, 300);
        // An arbitrary marker: the star-map test expects 7 on its sheets, which shows that they
        // take over the margins of the page set before.
        DispositivoActual.MargenIzquierdo = 7;
        GanchosSalida().DibujarPagina = [this] {
            ++dibujos;
            // Copied while drawing, because DispositivoActual is the screen device again by the
            // time the command returns.
            visto = DispositivoActual;
            Lienzo& l = *DispositivoActual.Lienzo;
            l.Brush.Color = RGB(0, 0, 255);
            l.Brush.Estilo = EstiloBrocha::Solida;
            l.FillRect({100, 100, 400, 400});
        };
    }
    void TearDown() override {
        // The page hook holds a pointer to this fixture, so it must not outlive the test.
        RestablecerGanchosSalida();
        OpcionesImpresora = OpcionesImpresion{};
        EntornoShell::TearDown();
    }

    // The print dialog's answer "PDF to a file".
    OpcionesImpresion APDF(const std::string& nombre) const {
        OpcionesImpresion o;
        o.Aceptado = true;
        o.AArchivoPDF = true;
        // The name goes in as given, with no extension added, so a test can pass a bare one.
        o.ArchivoPDF = RutaA1252(trabajo / nombre);
        return o;
    }

    // The tests compare DispositivoActual.Lienzo with this address to tell that the screen device
    // came back.
    LienzoGrabador pantalla{300, 300, 96};
    TDispositivo visto;
    int dibujos = 0;
};

TEST_F(Impresion, PaginaEnUnPDFDeUnaHoja) {
    struct Caso {
        int respuesta, modo;
    };
    // The answer to the question picks the colour mode: mrNo gives 1 and mrYes gives 2. Each round
    // has its own file name, so the second cannot pass on the document of the first.
    for (const Caso& c : {Caso{mrNo, 1}, Caso{mrYes, 2}}) {
        const std::string nombre = "pagina" + std::to_string(c.modo) + ".pdf";
        servicios.RespuestasMensaje = {c.respuesta};
        servicios.RespuestasImpresion = {APDF(nombre)};
        Imprimir1Click();
        EXPECT_EQ(ModoColorImpresora, c.modo);
        EXPECT_EQ(PaginasPDF(trabajo / nombre), 1) << nombre;
        EXPECT_EQ(visto.EsImpresora, 1);
        EXPECT_EQ(visto.EsPantalla + visto.EsMapaBits, 0);
        EXPECT_EQ(visto.ModoColor, c.modo);
        EXPECT_EQ(visto.PuntosPulgadaX, 300);
        EXPECT_EQ(visto.ReferenciaX, 300);
        EXPECT_GT(visto.Alto, visto.Ancho);  // A4 upright
        // The screen page comes back; the options are kept for the next time.
        EXPECT_EQ(DispositivoActual.Lienzo, &pantalla);
        EXPECT_EQ(OpcionesImpresora.ArchivoPDF, RutaA1252(trabajo / nombre));
    }
    EXPECT_EQ(dibujos, 2);
}

// A bare name typed in the PDF dialog ("densidad") gives "densidad.pdf", for
// one page and for the numbered documents of a series alike.
TEST_F(Impresion, NombreSinExtensionDaUnPDF) {
    servicios.RespuestasMensaje = {mrYes};
    servicios.RespuestasImpresion = {APDF("densidad")};
    Imprimir1Click();
    EXPECT_EQ(PaginasPDF(trabajo / "densidad.pdf"), 1);
    EXPECT_FALSE(fs::exists(trabajo / "densidad"));

    // The charts draw nothing here; each sheet must still give a document of one page.
    GanchosPrincipal().DibujarCartaTelescopio = [](TDispositivo&, double, double, double, double, double, double) {};
    // The series is called directly, without its menu command, so the options are set here and no
    // answers are queued.
    OpcionesImpresora = APDF("serie");
    EXPECT_EQ(ImprimirSerieEstelar(), 12);
    EXPECT_EQ(PaginasPDF(trabajo / "serie-1.pdf"), 1);
    EXPECT_FALSE(fs::exists(trabajo / "serie-1"));
}

TEST_F(Impresion, CancelarNoImprime) {
    struct Caso {
        std::deque<int> mensajes;
        bool dialogo;
    };
    // Each case queues one message answer for two commands. With mrCancel neither reaches the
    // print dialog; with mrYes just one of them does, hence the count of 1.
    for (const Caso& c : {Caso{{mrCancel}, false}, Caso{{mrYes}, true}}) {
        servicios.Registro.clear();
        servicios.RespuestasMensaje = c.mensajes;
        servicios.RespuestasImpresion.clear();  // the print dialog, when asked, is cancelled
        Imprimir1Click();
        SuiteBergamasque1Click();
        EXPECT_EQ(dibujos, 0);
        EXPECT_EQ(std::count(servicios.Registro.begin(), servicios.Registro.end(), "imprimir"), c.dialogo ? 1 : 0);
    }
    // dibujos counts only calls of the page hook, so the empty folder is what shows that the
    // star-map command left nothing either.
    EXPECT_TRUE(fs::is_empty(trabajo));
}

TEST_F(Impresion, FallosSeAvisanYNoDejanDocumento) {
    // A drawing that fails: the document is dropped.
    GanchosSalida().DibujarPagina = [] { throw std::runtime_error("el dibujo ha fallado"); };
    // mrYes answers the question before printing, mrOk closes the error message.
    servicios.RespuestasMensaje = {mrYes, mrOk};
    servicios.RespuestasImpresion = {APDF("roto.pdf")};
    Imprimir1Click();
    EXPECT_FALSE(fs::exists(trabajo / "roto.pdf"));
    EXPECT_EQ(servicios.Registro.back(), "mensaje: el dibujo ha fallado");
    EXPECT_EQ(DispositivoActual.Lienzo, &pantalla);

    // A PDF chosen without a file name.
    OpcionesImpresion sinNombre = APDF("x.pdf");
    sinNombre.ArchivoPDF.clear();
    servicios.RespuestasMensaje = {mrYes, mrOk};
    servicios.RespuestasImpresion = {sinNombre};
    Imprimir1Click();
    // The failing hook is still installed, so this last message shows that the missing name is
    // reported, not the drawing's failure.
    EXPECT_NE(servicios.Registro.back().find("No se ha elegido el archivo PDF"), std::string::npos);
    EXPECT_EQ(DispositivoActual.Lienzo, &pantalla);
}

TEST_F(Impresion, ConfigurarImpresoraGuardaLaEleccion) {
    OpcionesImpresion elegida = APDF("config.pdf");
    elegida.Paisaje = true;
    servicios.RespuestasImpresion = {elegida};
    Impresora1Click();
    EXPECT_TRUE(OpcionesImpresora.Paisaje);
    EXPECT_EQ(OpcionesImpresora.ArchivoPDF, elegida.ArchivoPDF);
    // Cancelled: nothing changes; the print dialog then starts from the choice.
    Impresora1Click();
    // The first call used up the only queued answer; an empty queue counts as a cancelled dialog.
    EXPECT_TRUE(OpcionesImpresora.Paisaje);
    servicios.RespuestasMensaje = {mrYes};
    servicios.RespuestasImpresion = {};
    Imprimir1Click();
    EXPECT_EQ(servicios.Registro.back(), "imprimir");
    EXPECT_FALSE(dibujos);
}

TEST_F(Impresion, ArchivosPDFNumerados) {
    const std::pair<const char*, const char*> casos[] = {
        {"pagina.pdf", "pagina-3.pdf"},
        {"/tmp/x/pagina.pdf", "/tmp/x/pagina-3.pdf"},
        {"/tmp/v1.0/pagina", "/tmp/v1.0/pagina-3"},
        {"c:\\dir.x\\hoja", "c:\\dir.x\\hoja-3"},
        {".oculto", ".oculto-3"},
    };
    // The number goes before the extension of the file name itself. A dot in a folder, after
    // either kind of slash, or at the start of the name begins no extension, so "/tmp/v1.0/pagina"
    // ends in "pagina-3".
    for (const auto& [ruta, numerada] : casos) EXPECT_EQ(ArchivoPDFNumerado(ruta, 3), numerada) << ruta;
    // Number 0 leaves the name as it is.
    EXPECT_EQ(ArchivoPDFNumerado("pagina.pdf", 0), "pagina.pdf");
}

TEST_F(Impresion, SerieEstelarDeDoceHojas) {
    struct Llamada {
        TDispositivo d;
        std::array<double, 6> v;
    };
    std::vector<Llamada> llamadas;
    std::vector<double> campos;
    GanchosSalida().FijarCampoCartaCielo = [&](double c) { campos.push_back(c); };
    GanchosPrincipal().DibujarCartaTelescopio = [&](TDispositivo& d, double a, double b, double c, double e,
                                                    double f, double g) {
        // The device is copied, since the reference is only good during the call.
        llamadas.push_back({d, {a, b, c, e, f, g}});
    };
    OpcionesImpresora = APDF("cielo.pdf");
    ModoColorImpresora = 1;
    EXPECT_EQ(ImprimirSerieEstelar(), 12);

    const double declinaciones[12] = {-10, 0, 0, 0, 0, -20, -30, -40, -40, -40, -30, -20};
    // Stops the test on a wrong count, as the loop below indexes twelve entries.
    ASSERT_EQ(llamadas.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        const Llamada& l = llamadas[i];
        // For example, i = 5 expects 150, -20, 40, 40, 6, 6.
        EXPECT_EQ(l.v, (std::array<double, 6>{30.0 * i, declinaciones[i], 40, 40, 6, 6})) << i;
        EXPECT_EQ(l.d.Ancho, l.d.Alto);  // a square of the page's shorter side
        EXPECT_EQ(l.d.PuntosPulgadaX, 300);
        EXPECT_EQ(l.d.ReferenciaY, 300);
        EXPECT_EQ(l.d.MargenIzquierdo, 7);  // the margins of the page set before
        EXPECT_EQ(l.d.EsImpresora, 1);
        EXPECT_EQ(l.d.ModoColor, 1);
        // File numbers start at 1, so i = 0 checks "cielo-1.pdf".
        EXPECT_EQ(PaginasPDF(trabajo / ("cielo-" + std::to_string(i + 1) + ".pdf")), 1) << i;
    }
    EXPECT_EQ(campos, std::vector<double>(12, 40.0));
    EXPECT_EQ(DispositivoActual.Lienzo, &pantalla);
}

TEST_F(Impresion, HojaFallidaDetieneLaSerie) {
    int hoja = 0;
    GanchosPrincipal().DibujarCartaTelescopio = [&](TDispositivo&, double, double, double, double, double, double) {
        // The counter is compared before it goes up, so the fourth sheet throws. The series then
        // returns the 3 finished sheets, and hoja stays at 4 because no fifth is asked for.
        if (hoja++ == 3) throw std::runtime_error("sin estrellas");
    };
    OpcionesImpresora = APDF("cielo.pdf");
    EXPECT_EQ(ImprimirSerieEstelar(), 3);
    EXPECT_EQ(hoja, 4);
    EXPECT_EQ(servicios.Pitidos, 1);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(PaginasPDF(trabajo / ("cielo-" + std::to_string(i) + ".pdf")), 1);
    EXPECT_FALSE(fs::exists(trabajo / "cielo-4.pdf"));
    EXPECT_EQ(DispositivoActual.Lienzo, &pantalla);
}

// "Cancelar" on a sheet's settings ends the whole series there: no blank
// document for the cancelled sheet, no sheet asked after it, no beep.
TEST_F(Impresion, CancelarLaHojaDetieneLaSerieSinDejarArchivos) {
    // Cancels on the very first sheet, and then on one that has finished documents before it.
    for (int cancelada : {1, 3}) {
        SCOPED_TRACE(cancelada);
        int hojas = 0;
        // The drawing hook raises hojas before it opens the settings, so this sees the number of
        // the current sheet, counted from 1.
        GanchoEditorLista = [&] { return hojas == cancelada ? int(mrCancel) : int(mrOk); };
        GanchosPrincipal().DibujarCartaTelescopio = [&](TDispositivo&, double, double, double, double, double,
                                                        double) {
            ++hojas;
            // A cancelled sheet returns normally, without an exception, so the series has to
            // notice the cancel by itself.
            if (!EditarHojaParametros("Ajustes de la carta del cielo", 2)) return;
            Lienzo& l = *DispositivoActual.Lienzo;
            l.Brush.Color = RGB(0, 0, 0);
            l.Brush.Estilo = EstiloBrocha::Solida;
            l.FillRect({10, 10, 50, 50});
        };
        const std::string nombre = "suite" + std::to_string(cancelada) + ".pdf";
        servicios.RespuestasMensaje = {mrYes};
        servicios.RespuestasImpresion = {APDF(nombre)};
        SuiteBergamasque1Click();
        EXPECT_EQ(hojas, cancelada);
        for (int i = 1; i <= 12; ++i) {
            const fs::path hoja = trabajo / ("suite" + std::to_string(cancelada) + "-" + std::to_string(i) + ".pdf");
            // With cancelada = 3, sheets 1 and 2 keep their files, and 3 to 12 have none.
            EXPECT_EQ(fs::exists(hoja), i < cancelada) << hoja;
        }
        EXPECT_EQ(servicios.Pitidos, 0);
        EXPECT_EQ(DispositivoActual.Lienzo, &pantalla);
    }
    // This global hook refers to variables of the loop that no longer exist, so it must be cleared
    // before another test opens a settings sheet.
    GanchoEditorLista = nullptr;
    HojaParametros.reset();
}

// The page grid, the placement of elements in its cells, the header texts
// and the layout keywords, on the recording canvas; and one whole 2 x 2 page
// through the page interpreter, kept as a BMP file.
//
// The expected geometry is worked out by hand from the recording canvas's
// fixed text metrics: a font of character height h has TextHeight h and a
// text of b bytes is (6 h b + 5) / 10 wide.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "astronomy/carga.h"
#include "astronomy/carta.h"
#include "chartdrawing/auxiliares.h"
#include "chartdrawing/dibujantesanillos.h"
#include "chartdrawing/disenorueda.h"
#include "chartdrawing/sumasarmonicas.h"
#include "entorno_shell.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/parametros.h"
#include "foundations/registronatal.h"
#include "platform/lienzo_grabador.h"
#include "platform/fabricalienzos.h"
#include "platform/texto1252.h"
#include "shell/despachador.h"
#include "shell/interprete.h"
#include "shell/rejillapagina.h"
#include "tests/comun/textoslegibles.h"

using namespace prueba_shell;

namespace {

// A page of 1000 x 800 pixels at 96 dots per inch with margins left 50,
// right 30, top 20, bottom 40: usable 920 x 740.
TDispositivo Pagina(Lienzo& l, int alto = 800) {
    TDispositivo d;
    d.Lienzo = &l;
    d.PuntosPulgadaX = d.PuntosPulgadaY = 96;
    d.ReferenciaX = d.ReferenciaY = 96;
    d.Ancho = 1000;
    d.Alto = alto;
    d.MargenIzquierdo = 50;
    d.MargenDerecho = 30;
    d.MargenSuperior = 20;
    d.MargenInferior = 40;
    d.ModoColor = 2;
    return d;
}

}  // namespace

class Rejilla : public EntornoShell {
protected:
    void SetUp() override {
        EntornoShell::SetUp();
        FijarCarpetas(CarpetaDatosArranque);
        CrearCartasCompartidas();
        IniciarMemoria();
        // The start record as the main window's form leaves it: readable, so its charts load.
        LimpiarRegistroNatal(*RegistroActual);
        ReservarMemoriaAnillos();
        InstalarDibujantesAnillos();
        IniciarRejillaPagina();
        ManejadoresOrden().clear();
        GanchosPagina() = TGanchosPagina{};
        DibujantesElemento().clear();
        InstalarOrdenesRejilla();
        EstadoPagina = TEstadoPagina{};
        dispositivo = Pagina(lienzo);
        contexto.Dispositivo = &dispositivo;
    }
    void TearDown() override {
        ManejadoresOrden().clear();
        GanchosPagina() = TGanchosPagina{};
        DibujantesElemento().clear();
        LiberarMemoriaAnillos();
        LiberarMemoria();
        LiberarCartasCompartidas();
        EntornoShell::TearDown();
    }

    // The current record at a date and a place the chart loader accepts.
    static void FichaActual(const char* fecha, const char* hora) {
        RegistroActual->Fecha = fecha;
        RegistroActual->Hora = hora;
        RegistroActual->DifGMT = "0:00";
        RegistroActual->Lugares[0].Latitud = "40:24 N";
        RegistroActual->Lugares[0].Longitud = "3:41 W";
    }

    // One page of the design on the recording canvas, on a page of 1000 x
    // `alto` (Pagina), with the messages of the pages before cleared.
    TDispositivo PaginaGrabada(LienzoGrabador& l, int alto, std::vector<std::string> diseno,
                               const std::array<TCarta*, CartasPagina>& cartas) {
        TDispositivo d = Pagina(l, alto);
        std::string titulo;
        servicios.Registro.clear();
        EjecutarDiseno(d, diseno, titulo, 255, cartas);
        return d;
    }

    LienzoGrabador lienzo{1000, 800, 96};
    TDispositivo dispositivo;
    TContextoElemento contexto;
};

TEST_F(Rejilla, TablaAjustaLaRejillaALaPagina) {
    // Header "2:Arial:8" on this page: the font fitting gives h = 9, so the
    // header is 2 (half a millimetre) + 2 x 9 = 20 pixels; "4:..." gives 38.
    struct Caso {
        const char* valor;
        int alto;  // page height
        float columnas, filas, anchoCelda, altoCelda, aspecto;
        int origenX, origenY;
        double escala;
        int resolucion;
    };
    const Caso casos[] = {
        // Aspect of the usable page 920/740: the grid is 895.1 x 720, centred.
        {"3,2", 800, 3, 2, 895.135f / 3, 360, 920.0f / 740, 62, 40, std::sqrt(6.0), 39},
        // No columns or rows count as one.
        {"0,0", 800, 1, 1, 895.135f, 720, 920.0f / 740, 62, 40, 1.0, 96},
        // An aspect that is no width over a height is that of the page.
        {"1,1,,,,,-2", 800, 1, 1, 895.135f, 720, 920.0f / 740, 62, 40, 1.0, 96},
        {"2,2,,,2:Arial:8,0.01", 800, 2, 2, 895.135f / 2, 360, 920.0f / 740, 62, 40, 0.05, 1920},
        // A wide aspect leaves room above and below.
        {"1,1,,,,,2", 800, 1, 1, 920, 460, 2, 50, 170, 1.0, 96},
        {"1,1,,,4:Arial:8", 800, 1, 1, 1.243243f * 702, 702, 920.0f / 740, 74, 58, 1.0, 96},
        // Nothing usable in height: aspect 1, an empty grid.
        {"2,1", 60, 2, 1, 0, 0, 1, 510, 23, std::sqrt(2.0), 68},
    };
    for (const Caso& c : casos) {
        dispositivo = Pagina(lienzo, c.alto);
        DefinirTabla(dispositivo, c.valor);
        const TRejillaPagina& g = RejillaPagina;
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(g.Columnas, c.columnas);
        EXPECT_EQ(g.Filas, c.filas);
        EXPECT_NEAR(g.AnchoCelda, c.anchoCelda, 0.01);
        EXPECT_NEAR(g.AltoCelda, c.altoCelda, 0.01);
        EXPECT_NEAR(g.Aspecto, c.aspecto, 1e-5);
        EXPECT_EQ(g.OrigenX, c.origenX);
        EXPECT_EQ(g.OrigenY, c.origenY);
        EXPECT_NEAR(EscalaPagina, c.escala, 1e-12);
        EXPECT_EQ(dispositivo.PuntosPulgadaX, c.resolucion);
        EXPECT_EQ(dispositivo.ReferenciaX, c.resolucion);
    }
}

TEST_F(Rejilla, LaEscalaDadaIgualaLasResoluciones) {
    // Without a scale each resolution is divided on its own; with one, both
    // axes take the horizontal one.
    dispositivo.PuntosPulgadaY = 72;
    dispositivo.ReferenciaY = 80;
    DefinirTabla(dispositivo, "2,2");
    EXPECT_EQ(dispositivo.PuntosPulgadaX, 48);
    EXPECT_EQ(dispositivo.PuntosPulgadaY, 36);
    EXPECT_EQ(dispositivo.ReferenciaY, 40);

    dispositivo = Pagina(lienzo);
    dispositivo.PuntosPulgadaY = 72;
    DefinirTabla(dispositivo, "2,2,,,,3");
    EXPECT_EQ(dispositivo.PuntosPulgadaX, 32);
    EXPECT_EQ(dispositivo.PuntosPulgadaY, 32);
    EXPECT_EQ(dispositivo.ReferenciaY, 32);

    // The largest scale leaves resolutions of one dot, not zero.
    dispositivo = Pagina(lienzo);
    DefinirTabla(dispositivo, "1,1,,,,100");
    EXPECT_EQ(dispositivo.PuntosPulgadaX, 1);
    EXPECT_EQ(dispositivo.ReferenciaX, 1);
}

// Counts and a scale past their range, or written as numbers no double
// holds, are refused by name with the range, before anything changes: the
// grid, the scale and the device's resolutions of the "tabla" before stay,
// and the page stops. Values inside the range, and the grid's usual readings
// of the rest (no number takes its default, below 1 is 1, a scale below
// 0.05 is 0.05), lay out a grid.
TEST_F(Rejilla, TablaRehusaCuentasYEscalaFueraDeRango) {
    struct Caso {
        const char* valor;
        const char* mensaje;  // empty: taken
    };
    const Caso casos[] = {
        {"1e18,1", "tabla: \"columnas\" vale 1e18; ha de estar entre 1 y 100."},
        {"3,2,,,,1e10", "tabla: \"escala\" vale 1e10; ha de estar entre 0.05 y 100."},
        {"101,1", "tabla: \"columnas\" vale 101; ha de estar entre 1 y 100."},
        {"2,100.5", "tabla: \"filas\" vale 100.5; ha de estar entre 1 y 100."},
        {"2,inf", "tabla: \"filas\" vale inf; ha de estar entre 1 y 100."},
        {"-inf,2", "tabla: \"columnas\" vale -inf; ha de estar entre 1 y 100."},
        {"1e400,2", "tabla: \"columnas\" vale 1e400; ha de estar entre 1 y 100."},
        {"NaN,2", "tabla: \"columnas\" vale NaN; ha de estar entre 1 y 100."},
        {"2,2,,,,100.01", "tabla: \"escala\" vale 100.01; ha de estar entre 0.05 y 100."},
        {"2,2,,,,inf", "tabla: \"escala\" vale inf; ha de estar entre 0.05 y 100."},
        {"2,2,,,,,1e10", "tabla: \"aspecto\" vale 1e10; ha de estar entre 0.01 y 100."},
        {"2,2,,,,,0.001", "tabla: \"aspecto\" vale 0.001; ha de estar entre 0.01 y 100."},
        {"2,2,,,,,nan", "tabla: \"aspecto\" vale nan; ha de estar entre 0.01 y 100."},
        {"2,2,,,,,100", ""},
        {"2,2,,,,,0.01", ""},
        {"2,2,,,,,-3", ""},
        {"100,100", ""},
        {"2,2,,,,100", ""},
        {"abc,-5", ""},
        {"2,2,,,,-1", ""},
        {"2,2,,,,1e-300", ""},
        {"2,2,,,,x", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        dispositivo = Pagina(lienzo);
        DefinirTabla(dispositivo, "3,3,,,,1.5");
        const TRejillaPagina antes = RejillaPagina;
        EstadoPagina = TEstadoPagina{};
        if (*c.mensaje) {
            try {
                DefinirTabla(dispositivo, c.valor);
                ADD_FAILURE() << "taken";
            } catch (const ErrorLimite& e) {
                EXPECT_EQ(std::string(e.what()), c.mensaje);
            }
            EXPECT_TRUE(EstadoPagina.Parar);
            EXPECT_EQ(RejillaPagina.Columnas, antes.Columnas);
            EXPECT_EQ(RejillaPagina.AnchoCelda, antes.AnchoCelda);
            EXPECT_EQ(EscalaPagina, 1.5);
            EXPECT_EQ(dispositivo.PuntosPulgadaX, 64);
        } else {
            DefinirTabla(dispositivo, c.valor);
            EXPECT_FALSE(EstadoPagina.Parar);
            EXPECT_GE(RejillaPagina.Columnas, 1.0f);
            EXPECT_LE(RejillaPagina.Columnas, 100.0f);
            EXPECT_GE(EscalaPagina, MinimaEscalaPagina);
            EXPECT_LE(EscalaPagina, MaximaEscalaPagina);
        }
    }
}

// Whatever is typed into "tabla", the page ends with the device and the
// scale it started with, a value past its range is refused by name (and only
// such a value), and the captions of a taken grid come in a size that fits
// an int: over seeded random counts and scales from 1e-3 to 1e20, whole,
// fractional or written as "inf".
TEST_F(Rejilla, TablaAlAzarNuncaDesbordaNiSobreviveALaPagina) {
    TCarta c1, c2, c3, c4, c5;
    const std::array<TCarta*, CartasPagina> cartas{&c1, &c2, &c3, &c4, &c5};
    FichaActual("17/5/1948", "10:30");
    std::mt19937 azar(20260117);
    // Mostly values about the range, some far past it.
    auto numero = [&azar](bool escala) -> std::string {
        std::uniform_int_distribution<int> forma(0, 9);
        const int f = forma(azar);
        if (f == 0) return escala ? "" : "inf";
        if (f == 1) return std::to_string(std::uniform_int_distribution<int>(0, 120)(azar));
        std::uniform_real_distribution<double> exponente(f == 2 ? 2.0 : -3.0, f == 2 ? 20.0 : 2.2);
        char b[32];
        std::snprintf(b, sizeof b, "%.3g", std::pow(10.0, exponente(azar)));
        return b;
    };
    int rehusadas = 0, tomadas = 0;
    for (int i = 0; i < 100; ++i) {
        const std::string columnas = numero(false), filas = numero(false), escala = numero(true);
        const std::string tabla = "tabla=" + columnas + "," + filas + ",,,," + escala;
        SCOPED_TRACE(tabla);
        auto fuera = [](const std::string& t, double maximo) {
            bool ok = false;
            const double v = TextoAReal(t, 1.0, ok);
            return !ok ? t == "inf" : v > maximo;
        };
        const bool rehusar = fuera(columnas, 100) || fuera(filas, 100) || (!escala.empty() && fuera(escala.substr(0, 6), 100));
        LienzoGrabador pagina(800, 600, 96);
        const TDispositivo d = PaginaGrabada(pagina, 600, {tabla, "fardarias=1,1,1,1,Leyenda"}, cartas);
        EXPECT_EQ(d.PuntosPulgadaX, 96);
        EXPECT_EQ(d.ReferenciaX, 96);
        EXPECT_EQ(d.ReferenciaY, 96);
        EXPECT_EQ(EscalaPagina, 1.0);
        const bool aviso = !servicios.Registro.empty() && servicios.Registro.front().find("tabla: \"") != std::string::npos;
        EXPECT_EQ(aviso, rehusar) << (servicios.Registro.empty() ? "" : servicios.Registro.front());
        (rehusar ? rehusadas : tomadas) += 1;
        for (const LlamadaLienzo* t : pagina.Buscar("TextOut")) {
            EXPECT_LT(t->Font.Size, 1 << 20) << t->Texto;
            EXPECT_LE(pagina.AlturaFuente(t->Font), AlturaLetraMaxima);
        }
    }
    EXPECT_GT(rehusadas, 10);
    EXPECT_GT(tomadas, 10);
}

// The scale of a page holds for that page: the next page, without "tabla",
// writes its captions as a page that never had one, and its device has the
// resolutions it came with.
TEST_F(Rejilla, LaEscalaNoPasaALaPaginaSiguiente) {
    TCarta c1, c2, c3, c4, c5;
    const std::array<TCarta*, CartasPagina> cartas{&c1, &c2, &c3, &c4, &c5};
    FichaActual("17/5/1948", "10:30");
    auto leyenda = [&](std::vector<std::string> diseno) {
        LienzoGrabador pagina(1000, 800, 96);
        const TDispositivo d = PaginaGrabada(pagina, 800, diseno, cartas);
        EXPECT_EQ(d.PuntosPulgadaX, 96);
        EXPECT_EQ(d.ReferenciaX, 96);
        EXPECT_EQ(EscalaPagina, 1.0);
        const auto* t = pagina.BuscarTexto("Leyenda");
        return t ? pagina.AlturaFuente(t->Font) : -1;
    };
    const std::vector<std::string> sinTabla = {"fardarias=1,1,1,1,Leyenda"};
    const int sola = leyenda(sinTabla);
    ASSERT_GT(sola, 0);
    const int conEscala = leyenda({"tabla=1,1,,,,4", "fardarias=1,1,1,1,Leyenda"});
    EXPECT_GT(conEscala, sola);
    EXPECT_EQ(leyenda(sinTabla), sola);
}

TEST_F(Rejilla, ColocacionEnCeldas) {
    DefinirTabla(dispositivo, "3,2");  // cells 298.378 x 360 from (62, 40)
    struct Caso {
        int k;
        const char* valor;
        TRect caja;
    };
    const Caso casos[] = {
        {0, "", {62, 40, 62 + 298, 40 + 360}},
        {0, "1,1,1,1", {62, 40, 62 + 298, 40 + 360}},
        // Row 1.5 is half a cell (180 pixels) lower than row 1.
        {0, "1,1,1.5,1", {62, 220, 62 + 298, 220 + 360}},
        {0, "2,1,1.5,3", {659, 220, 659 + 597, 220 + 360}},
        // Unreadable and empty fields read as 1.
        {0, "x,,2", {62, 400, 62 + 298, 400 + 360}},
        // Handlers whose first field is their own read from the next ones.
        {1, "sub,2,0.5,2,2", {360, 400, 360 + 597, 400 + 180}},
    };
    for (const Caso& c : casos) {
        double ancho, alto, fila, columna;
        LeerColocacion(c.k, c.valor, ancho, alto, fila, columna);
        EXPECT_EQ(CajaDeColocacion(ancho, alto, fila, columna), c.caja) << c.valor;
    }
    EXPECT_EQ(CeldaAPixel("x", 9, 1), 62);
    EXPECT_EQ(CeldaAPixel("y", 9, 1), 40 + 8 * 360);
}

// A placement written as a number no double holds ("nan", "inf", "1e400")
// is refused by the field, the text typed and the range the page takes; a
// field that is no number at all still reads as 1.
TEST_F(Rejilla, ColocacionNoFinitaSeRehusaConSuRango) {
    struct Caso {
        int k;
        const char* valor;
        const char* mensaje;
    };
    // Cells 298.378 x 360 from (62, 40) on the 1000 x 800 page.
    const Caso casos[] = {
        {0, "nan,1,1,1", "carta: el ancho vale nan, que no es un número; en esta página ha de estar entre -3.35 y 3.35 celdas."},
        {0, "1,inf,1,1", "carta: el alto vale inf, que no es un número; en esta página ha de estar entre -2.22 y 2.22 celdas."},
        {0, "1,1,-Infinity,1", "carta: la fila vale -Infinity, que no es un número; en esta página ha de estar entre -3.55 y 5.33."},
        {1, "sub,1,1,1,1e400", "carta: la columna vale 1e400, que no es un número; en esta página ha de estar entre -5.91 y 7.49."},
    };
    DefinirTabla(dispositivo, "3,2");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        double ancho = 0, alto = 0, fila = 0, columna = 0;
        try {
            LeerColocacion(c.k, c.valor, ancho, alto, fila, columna);
            ADD_FAILURE() << "taken";
        } catch (const ColocacionFueraDePagina& e) {
            EXPECT_EQ(e.Texto("carta"), Utf8A1252(c.mensaje));
        }
    }
    // The limits told are taken.
    double ancho, alto, fila, columna;
    LeerColocacion(0, "3.35,2.22,5.33,7.49", ancho, alto, fila, columna);
    EXPECT_NO_THROW(CajaDeColocacion(ancho, alto, fila, columna));
    LeerColocacion(0, "abc,,1e-400,x", ancho, alto, fila, columna);
    EXPECT_EQ(ancho, 1.0);
    EXPECT_EQ(alto, 1.0);
    EXPECT_EQ(fila, 0.0);
    EXPECT_EQ(columna, 1.0);
    // Through a page: the element is refused by its keyword and the next draws.
    TCarta c1, c2, c3, c4, c5;
    const std::array<TCarta*, CartasPagina> cartas{&c1, &c2, &c3, &c4, &c5};
    FichaActual("17/5/1948", "10:30");
    std::vector<std::string> diseno = {"tabla=1,1", "carta=nan,1,1,1", "fardarias=1,1,1,1,Leyenda"};
    std::string titulo;
    servicios.Registro.clear();
    EjecutarDiseno(dispositivo, diseno, titulo, 255, cartas);
    ASSERT_EQ(servicios.Registro.size(), 1u);
    EXPECT_TRUE(servicios.Registro[0].starts_with("mensaje: carta: el ancho vale nan")) << servicios.Registro[0];
    EXPECT_NE(lienzo.BuscarTexto("Leyenda"), nullptr);
    // Before any grid there is no range to tell.
    IniciarRejillaPagina();
    try {
        LeerColocacion(0, "1,1,nan,1", ancho, alto, fila, columna);
        ADD_FAILURE() << "taken";
    } catch (const ColocacionFueraDePagina& e) {
        EXPECT_EQ(e.Texto("carta"), Utf8A1252("carta: la fila vale nan, que no es un número."));
    }
}

TEST_F(Rejilla, AntesDeLaPrimeraTablaTodoEsCero) {
    EXPECT_EQ(CeldaAPixel("x", 3, 3), 0);
    EXPECT_EQ(CajaDeColocacion(1, 1, 1, 1), (TRect{0, 0, 0, 0}));
}

TEST_F(Rejilla, FuenteDeCabeceraAjustadaALaPagina) {
    // Smaller side 800: the short sample must reach 152 pixels (h = 9), the
    // long one 240 (h = 10); the smaller height wins.
    struct Caso {
        double tamano;
        int altura;
    };
    for (const Caso& c : {Caso{8, 9}, Caso{16, 18}, Caso{0, 2}, Caso{-3, 2}}) {
        AjustarFuenteCabecera(dispositivo, c.tamano);
        EXPECT_EQ(lienzo.Font.Height, -c.altura) << c.tamano;
    }
    EXPECT_EQ(AlturaCabecera(dispositivo, "3:Times New Roman:8"), 2 + 3 * 9);
    EXPECT_EQ(lienzo.Font.Nombre, "Times New Roman");
    // A negative line count adds no lines.
    EXPECT_EQ(AlturaCabecera(dispositivo, "-4"), 2);
}

TEST_F(Rejilla, ColorDeLosTextos) {
    struct Caso {
        const char* texto;
        TColor esperado;
        bool ok;
    };
    const Caso casos[] = {
        {"120:1:0.75", ColorHsbSinGuardar(120, 1, 0.75), true},
        {"", ColorHsbSinGuardar(0, 1, 1), true},
        {"240", ColorHsbSinGuardar(240, 1, 1), true},
        {"-1:1:1", 0x123456, true},  // a negative hue keeps the default
        {"rojo:0.5", ColorHsbSinGuardar(0, 0.5, 1), false},
    };
    for (const Caso& c : casos) {
        bool ok = !c.ok;
        EXPECT_EQ(LeerColorHsb(c.texto, 0x123456, ok), c.esperado) << c.texto;
        EXPECT_EQ(ok, c.ok) << c.texto;
    }
}

TEST_F(Rejilla, LineasDeCabeceraYSujeto) {
    RegistroActual->Nombre = "Ana";
    servicios.AhoraFijo = 946728000;  // 1/1/2000 12:00 UT
    LineaCabecera(1, "", contexto);
    LineaCabecera(1, "8,240:1:1", contexto);
    TextoSujeto("", contexto);
    TextoSujeto("8,,,centro", contexto);

    const auto textos = lienzo.Buscar("TextOut");
    ASSERT_EQ(textos.size(), 6u);
    const int h = 9;  // header font fitted to this page
    // Two "ahora" lines at the left margin, one text height apart.
    EXPECT_EQ(textos[0]->Args, (std::vector<int>{50, 20}));
    EXPECT_EQ(textos[1]->Args, (std::vector<int>{50, 20 + h}));
    EXPECT_NE(textos[0]->Texto.find("1/1/2000"), std::string::npos) << textos[0]->Texto;
    EXPECT_EQ(textos[0]->Font.Color, ColorDeDispositivo(ColorLegibleSobre(ColorHsbSinGuardar(120, 1, 0.75))));
    EXPECT_EQ(textos[1]->Font.Color, ColorDeDispositivo(ColorHsbSinGuardar(240, 1, 1)));
    EXPECT_EQ(textos[0]->Brush.Color, 0xFFFFFFu);
    EXPECT_EQ(EstadoPagina.DesplazamientoCabecera, 2 * h);

    // "sujeto" ignores that offset: the record's header and option texts
    // right-aligned one "M" before the right margin, then centred.
    const int ancla = 1000 - 30 - lienzo.TextWidth("M");
    EXPECT_EQ(textos[2]->Texto, TextoCabeceraRegistro(*RegistroActual));
    EXPECT_EQ(textos[2]->Args, (std::vector<int>{ancla - lienzo.TextWidth(textos[2]->Texto), 20}));
    EXPECT_EQ(textos[3]->Texto, TextoOpcionesRegistro(*RegistroActual));
    EXPECT_EQ(textos[3]->Args, (std::vector<int>{ancla - lienzo.TextWidth(textos[3]->Texto), 20 + h}));
    const int centro = 50 + 920 / 2;
    EXPECT_EQ(textos[4]->Args, (std::vector<int>{centro - lienzo.TextWidth(textos[4]->Texto) / 2, 20}));
}

TEST_F(Rejilla, LaEdadSobreLaCartaUno) {
    TCarta carta;
    FichaActual("1/1/2000", "12:00");
    ASSERT_TRUE(CargarCartaDeRegistro(*RegistroActual, carta));
    contexto.Cartas[0] = &carta;
    // Ten years of 365.2422 days after 1/1/2000 12:00 is 31/12/2009 22:07:41.
    EdadDirecciones = 10.0;
    LineaCabecera(2, "", contexto);
    const auto* t = lienzo.Primera("TextOut");
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->Texto.find("22:07"), std::string::npos) << t->Texto;
    EXPECT_NE(t->Texto.find("31/12/2009"), std::string::npos) << t->Texto;
}

TEST_F(Rejilla, TextoALaDerecha) {
    TextoDerecha("10,0:1:1,Courier New,Hola, mundo", contexto);
    const auto* t = lienzo.Primera("TextOut");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Texto, "Hola");
    EXPECT_EQ(t->Font.Nombre, "Courier New");
    EXPECT_EQ(t->Font.Size, 10);  // reference and target resolutions equal: 10 points
    EXPECT_EQ(t->Args[0] + lienzo.TextWidth("Hola"), 1000 - 30 - lienzo.TextWidth("M"));
    EXPECT_EQ(t->Args[1], 20);
}

TEST_F(Rejilla, OpcionesDeDisposicion) {
    FijarFactoresFuente("2,x");
    EXPECT_EQ(FactorGlifos, 2.0);
    EXPECT_EQ(FactorTexto, 1.0);
    EXPECT_EQ(FactorSeries, 1.0);
    FijarMarcas("2,,7");
    EXPECT_EQ(TamanosMarca, (std::array<double, 4>{2, 3, 7, 3}));

    struct Caso {
        const char* valor;
        const char* receptores;
        const char* emisores;
    };
    const Caso casos[] = {
        {"lhv", "lhv", "lhv"},  // one field sets both
        {"lhv,NO", "lhv", ""},  // "NO" in field 2 clears only the emitting points
        {"NO", "", ""},
        {"lhv,sun", "lhv", "sun"},
    };
    for (const Caso& c : casos) {
        FijarPuntosAspectos(c.valor);
        EXPECT_EQ(PuntosReceptores, c.receptores) << c.valor;
        EXPECT_EQ(PuntosEmisores, c.emisores) << c.valor;
    }
    FijarPuntosNumerados("NO");
    EXPECT_EQ(PuntosNumerados, "");
    FijarPuntosNumerados(std::string(50, 'l'));
    EXPECT_EQ(PuntosNumerados, std::string(36, 'l'));
}

TEST_F(Rejilla, ElementoEnCeldaConSuLeyenda) {
    // A drawer installed for the element sees the cell's box, its name with
    // the suffix of field 5, and the size factors of the page.
    std::vector<TElementoDibujo> vistos;
    std::vector<std::string> listados;
    DibujantesElemento()["DibujarHipercubo"] = [&](TElementoDibujo& e) { vistos.push_back(e); };
    DibujantesElemento()["EscribirPosicionesHeliocentricas"] = [&](TElementoDibujo& e) {
        listados.push_back(e.Nombre);
    };
    TCarta carta;
    contexto.Cartas[0] = &carta;
    FichaActual("17/5/1948", "10:30");
    ASSERT_TRUE(CargarCartaDeRegistro(*RegistroActual, carta));
    DefinirTabla(dispositivo, "3,2");
    FactorGlifos = 2.0;
    DibujarElementoEnCelda("hipercubo", "Figura", "1,1,2,2,X", contexto);

    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(vistos[0].Nombre, "hipercuboX");
    EXPECT_EQ(vistos[0].Izquierda, 62 + 298);
    EXPECT_EQ(vistos[0].Arriba, 40 + 360);
    EXPECT_EQ(vistos[0].Ancho, 298);
    EXPECT_EQ(vistos[0].Alto, 360);
    EXPECT_DOUBLE_EQ(vistos[0].FactorGlifos, EscalaPlanetas * 2.0);
    EXPECT_DOUBLE_EQ(vistos[0].FactorTexto, EscalaLetrasCarta * 0.75);
    EXPECT_EQ(listados, std::vector<std::string>{"hipercuboX"});

    // The caption sits its height and a quarter above the box.
    const auto* t = lienzo.BuscarTexto("Figura");
    ASSERT_NE(t, nullptr);
    const int h = lienzo.AlturaFuente(t->Font);
    EXPECT_EQ(t->Args, (std::vector<int>{62 + 298, 400 - static_cast<int>(std::nearbyint(1.25 * h))}));
    EXPECT_EQ(t->Font.Color, ColorDeDispositivo(0));
}

// A 2 x 2 page of chart wheels under a header, through the page
// interpreter: drawn into a bitmap kept for a person to look at, and on the
// recording canvas, where the frame the painter draws around each wheel
// (composition letter "m") shows the cell boxes. Every text reads at 9 pixels
// or more on the 1000-pixel page: the wheels' glyphs, the letters of the points
// the symbol face has no glyph for (mean Lilith "mL", Priapus "Pr"), their
// degrees and the aspect grid in each cell's corner.
TEST_F(Rejilla, PaginaDeCuatroCeldas) {
    RegistroActual->Nombre = "Carmen Zapata";
    RegistroActual->Fecha = "17/5/1948";
    RegistroActual->Hora = "10:30";
    RegistroActual->DifGMT = "-2:00";
    RegistroActual->Lugares[0].Lugar = "Madrid";
    RegistroActual->Lugares[0].Latitud = "40:24 N";
    RegistroActual->Lugares[0].Longitud = "3:41 W";
    servicios.AhoraFijo = 946728000;
    const std::vector<std::string> lineas = {
        "tabla=2,2", "sujeto;ahora", "enrueda=chrndzqm",
        "carta=1,1,1,1;carta=1,1,1,2;carta=1,1,2,1;carta=1,1,2,2"};

    TCarta c1, c2, c3, c4, c5;
    const std::array<TCarta*, CartasPagina> cartas{&c1, &c2, &c3, &c4, &c5};

    // The bitmap: 1000 x 1000 at 96 dpi, margins 25 and 12.
    auto mapa = CrearLienzoImagen(1000, 1000, 96);
    ASSERT_TRUE(mapa);
    TDispositivo d;
    PrepararDispositivoMapaBits(d, *mapa, 1000, 1000, 96);
    d.ModoColor = 2;
    std::vector<std::string> diseno = lineas;
    std::string titulo = "Cuatro celdas";
    EjecutarDiseno(d, diseno, titulo, 255, cartas);
    EXPECT_TRUE(mapa->GuardarBMP((CarpetaConstruccion() / "pagina_rejilla_2x2.bmp").string(), false));
    mapa->GuardarPNG((CarpetaConstruccion() / "pagina_rejilla_2x2.png").string());

    // The same page on the recording canvas. Usable 950 x 976, header 24:
    // grid 926.6 x 952, cells 463.3 x 476 from (37, 36).
    LienzoGrabador grabador(1000, 1000, 96);
    PrepararDispositivoMapaBits(d, grabador, 1000, 1000, 96);
    d.ModoColor = 2;
    diseno = lineas;
    EjecutarDiseno(d, diseno, titulo, 255, cartas);
    EXPECT_EQ(RejillaPagina.OrigenX, 37);
    EXPECT_EQ(RejillaPagina.OrigenY, 36);
    EXPECT_TRUE(ComprobarAlturaMinima(grabador, std::max(9, AlturaMinimaPedida())));
    // The points written as letters, in each of the four wheels.
    for (const char* letras : {"mL", "Pr"}) {
        int vistas = 0;
        for (const auto* t : grabador.Buscar("TextOut"))
            if (t->Texto == letras) {
                ++vistas;
                EXPECT_GE(grabador.AlturaFuente(t->Font), 9) << letras;
            }
        EXPECT_EQ(vistas, 4) << letras;
    }
    // The aspect grid reads at that size in the cell's corner, clear of the wheel: drawn, not left out.
    for (const std::string& t : grabador.Textos()) EXPECT_EQ(t.find("omitida"), std::string::npos) << t;

    std::vector<std::vector<int>> marcos;
    for (const auto* r : grabador.Buscar("Rectangle"))
        if ((r->Pen.Color & 0xFFFFFF) == RGB(0, 255, 255)) marcos.push_back(r->Args);
    const std::vector<std::vector<int>> esperados = {
        {37, 36, 37 + 463 - 1, 36 + 476 - 1},
        {500, 36, 500 + 463 - 1, 36 + 476 - 1},
        {37, 512, 37 + 463 - 1, 512 + 476 - 1},
        {500, 512, 500 + 463 - 1, 512 + 476 - 1},
    };
    EXPECT_EQ(marcos, esperados) << grabador.Volcado().substr(0, 2000);

    // Header: the subject at the top margin right-aligned, the "ahora" line
    // once at the left margin.
    const auto* sujeto = grabador.BuscarTexto(TextoCabeceraRegistro(*RegistroActual));
    ASSERT_NE(sujeto, nullptr);
    EXPECT_EQ(sujeto->Args[1], 12);
    std::vector<std::vector<int>> ahora;
    for (const auto* t : grabador.Buscar("TextOut"))
        if (t->Texto.find("1/1/2000") != std::string::npos) ahora.push_back(t->Args);
    EXPECT_EQ(ahora, (std::vector<std::vector<int>>{{25, 12}}));

    // In each cell the wheel's corner texts (name, As, MC, house system)
    // read at 9 pixels or more.
    int esquina = 0;
    for (const auto* t : grabador.Buscar("TextOut")) {
        if (t->Args[1] < 36) continue;  // the header
        if (t->Texto != "PLACIDUS" && !t->Texto.starts_with("As ") && !t->Texto.starts_with("MC ") &&
            t->Texto != RegistroActual->Nombre)
            continue;
        ++esquina;
        EXPECT_GE(grabador.AlturaFuente(t->Font), 9) << t->Texto;
    }
    EXPECT_EQ(esquina, 4 * 4);
}

// An element far larger than the page, or placed far away from it, is
// refused by its keyword, the value typed and the largest the page takes;
// the page goes on and the next element draws.
TEST_F(Rejilla, ElementoMayorQueLaPaginaSeRehusa) {
    auto mapa = CrearLienzoImagen(600, 600, 96);
    ASSERT_TRUE(mapa);
    TDispositivo d;
    PrepararDispositivoMapaBits(d, *mapa, 600, 600, 96);
    TCarta c1, c2, c3, c4, c5;
    const std::array<TCarta*, CartasPagina> cartas{&c1, &c2, &c3, &c4, &c5};
    std::vector<std::string> diseno = {"tabla=1,1", "carta=1000000,1000000,1,1", "carta=1,1,1000000000,1",
                                       "carta=1.5,0.5,1,1", "carta=1,1,1,1"};
    std::string titulo;
    servicios.RespuestasMensaje = {mrOk, mrOk, mrOk};
    EjecutarDiseno(d, diseno, titulo, 255, cartas);
    ASSERT_EQ(servicios.Registro.size(), 3u) << servicios.Registro.front();
    const char* esperados[] = {"mensaje: carta: el ancho vale 1000000 celdas; el máximo en esta página es 1.",
                               "mensaje: carta: la fila vale 1000000000; el máximo en esta página es 3.",
                               "mensaje: carta: el ancho vale 1.5 celdas; el máximo en esta página es 1."};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(servicios.Registro[i].starts_with(Utf8A1252(esperados[i]))) << servicios.Registro[i];
    // The last element drew its wheel.
    int tinta = 0;
    for (int y = 0; y < 600; y += 2)
        for (int x = 0; x < 600; x += 2) tinta += (mapa->GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(tinta, 1000);
}

// Every size and start typed into the grid is weighed before it becomes
// pixels: past the page (values past int, past long long, infinite) it is
// refused with the field, the value and the limit, which is itself taken.
TEST_F(Rejilla, ColocacionFueraDeLaPaginaNombraElValorYElLimite) {
    DefinirTabla(dispositivo, "3,2");  // cells 298.378 x 360 from (62, 40) on a page of 1000 x 800
    const double inf = std::numeric_limits<double>::infinity();
    struct Caso {
        double ancho, alto, fila, columna;
        const char* texto;
    };
    const Caso casos[] = {
        // 1001 / 298.378 = 3.355 cells; 801 / 360 = 2.225.
        {1e18, 1, 1, 1, "el ancho vale 1e+18 celdas; el máximo en esta página es 3.35."},
        {2, 1e300, 2, 1, "el alto vale 1e+300 celdas; el máximo en esta página es 2.22."},
        {-1e300, 1, 1, 1, "el ancho vale -1e+300 celdas; el mínimo en esta página es -3.35."},
        {1, inf, 1, 1, "el alto vale inf celdas; el máximo en esta página es 2.22."},
        // A start within a page's size (plus a pixel) of the page: row 1 + (1601 - 40) / 360, column
        // 1 + (2001 - 62) / 298.378 at most; row 1 - (1601 + 40) / 360, column 1 - (2001 + 62) / 298.378 at least.
        {1, 1, 1e300, 1, "la fila vale 1e+300; el máximo en esta página es 5.33."},
        {1, 1, 1, 9.2233720368547758e18, "la columna vale 9.223372037e+18; el máximo en esta página es 7.49."},
        {1, 1, -1e18, 1, "la fila vale -1e+18; el mínimo en esta página es -3.55."},
        {1, 1, 1, -inf, "la columna vale -inf; el mínimo en esta página es -5.91."},
    };
    for (const Caso& c : casos) {
        try {
            CajaDeColocacion(c.ancho, c.alto, c.fila, c.columna);
            ADD_FAILURE() << c.texto;
        } catch (const ColocacionFueraDePagina& e) {
            EXPECT_EQ(e.Texto("showBBD"), "showBBD: " + Utf8A1252(c.texto));
        }
        // The page being drawn is weighed alike.
        EXPECT_THROW(ComprobarColocacion(dispositivo, c.ancho, c.alto, c.fila, c.columna), ColocacionFueraDePagina);
    }
    // The limits told are taken, the largest and the smallest.
    EXPECT_EQ(CajaDeColocacion(3.35, 2.22, 5.33, 7.49), (TRect{1998, 1599, 1998 + 1000, 1599 + 799}));
    EXPECT_EQ(CajaDeColocacion(-3.35, -2.22, -3.55, -5.91), (TRect{-2000, -1598, -2000 - 1000, -1598 - 799}));
}

// A wheel in a long thin cell has a planet ring with no width, whose layout
// once shrank a zero scale for ever: the page froze. Each cell shape of a
// 1000 px page ends, with the wheel's glyphs drawn.
TEST_F(Rejilla, RuedaEnCeldasEstrechasTermina) {
    TCarta c1, c2, c3, c4, c5;
    const std::array<TCarta*, CartasPagina> cartas{&c1, &c2, &c3, &c4, &c5};
    // Cells of about 10 x 1000, 1000 x 10, 10 x 10 and 1000 x 23 pixels.
    for (const char* tabla : {"tabla=100", "tabla=1,100", "tabla=100,100", "tabla=1,44"}) {
        SCOPED_TRACE(tabla);
        LienzoGrabador pagina(1000, 1000, 96);
        PaginaGrabada(pagina, 1000, {tabla, "carta=1,1,1,1"}, cartas);
        EXPECT_TRUE(servicios.Registro.empty()) << servicios.Registro.front();
        int glifos = 0;
        for (const LlamadaLienzo* t : pagina.Buscar("TextOut")) glifos += t->Font.Nombre == FuenteSimbolosActual();
        EXPECT_GT(glifos, 0);
    }
}

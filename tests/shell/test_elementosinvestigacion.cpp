// The research keywords on a recording page, with stand-in drawers that
// write down what they were handed: the grids and tables drawn here, the
// direction arc and its caption, the coefficient run over a natal file, the
// sub-commands of "ajusta", file names from the page reduced to bare names,
// and the notice left when a drawer's subsystem is not installed.
#include <gtest/gtest.h>

#include <memory>

#include "astronomy/carta.h"
#include "entorno_shell.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "foundations/tablascompartidas.h"
#include "foundations/textoopciones.h"
#include "nataldata/archivonatal.h"
#include "nataldata/conversion.h"
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"
#include "shell/despachador.h"
#include "shell/elementosinvestigacion.h"
#include "shell/interprete.h"
#include "shell/rejillapagina.h"

using namespace prueba_shell;

namespace {

// One drawer call, copied out of the request while it is being served. The charts are kept only as
// a count, because a test needs to know whether any were handed over, not what they held.
struct Llamada {
    std::string Nombre;
    std::vector<std::string> Textos;
    std::vector<double> Numeros;
    TRect Caja;
    std::size_t Cartas = 0;
};

// These are the keys Grabar fills in GanchosInvestigacion, so each must match the name the shell
// looks up, letter for letter. A keyword whose drawer is not installed there leaves a notice on
// the canvas instead of an entry in llamadas.
constexpr const char* Drawers[] = {
    "DibujarEsfera",        "DibujarMapaArmonicoGeofisico", "ProcesarMagnetico",     "DibujarHolograma",
    "InterpretarDibujo",    "DibujarFiguraArmonica",        "DibujarCuadroA",        "DibujarBlob",
    "DibujarTablaPlanetas", "DibujarTablaPlanetasAngulos",  "DibujarHelecho",        "AnalizarMeteo",
    "DibujarRayosSombra",   "EscribirEscenaSolar",          "DibujarFiguraDial",     "CoeficientesEsfericosCarta",
    "DibujarDiagramaDomal", "AjustarSeriePluton",           "DibujarPlutonNeptuno",  "DibujarRuedaCroma",
    "DibujarTablaCalendario", "DibujarRuedaPi",             "DibujarDanzaPlanetas",  "AnalizarPuntosEsfera",
    "DibujarCampoPotencia", "EjecutarAjusta",
};

}  // namespace

// Fixture that runs whole page layouts on a recording canvas. A test may call Grabar to install
// the drawers, then passes lines to Pagina and reads the outcome from lienzo, llamadas, celdas or
// the message log. Without Grabar the research hooks stay empty, which is the state the "no
// disponible" notices need.
class Investigacion : public EntornoShell {
protected:
    void SetUp() override {
        EntornoShell::SetUp();
        FijarCarpetas(CarpetaDatosArranque);
        CrearCartasCompartidas();
        IniciarMemoria();
        IniciarRejillaPagina();
        // The hook tables are reached through global functions and outlive a test, so they are
        // emptied before the two Instalar calls fill them. Clearing them afterwards would throw
        // away what was just installed.
        ManejadoresOrden().clear();
        GanchosPagina() = TGanchosPagina{};
        GanchosInvestigacion().clear();
        DibujantesElemento().clear();
        InstalarOrdenesRejilla();
        InstalarOrdenesInvestigacion();
        // Stands in for the drawing of one element in a cell. It notes the day of the first chart
        // during the call, since "direccion" puts the chart back afterwards and the moved day can
        // be seen at no other moment.
        GanchosPagina().DibujarElementoEnCelda = [this](const std::string& orden, const std::string& nombre,
                                                        const std::string& leyenda, TContextoElemento& c) {
            celdas.push_back(orden + "|" + nombre + "|" + leyenda);
            diasEnCelda.push_back(c.Cartas[0]->Dia);
        };
        d.Lienzo = &lienzo;
        // Resolution and reference are both 96, the same figure the canvas was built with. The
        // four margins differ from one another, so a mix-up between sides would show; they leave
        // 1000 - 50 - 30 = 920 by 800 - 20 - 40 = 740 pixels.
        d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
        d.Ancho = 1000;
        d.Alto = 800;
        d.MargenIzquierdo = 50;
        d.MargenDerecho = 30;
        d.MargenSuperior = 20;
        d.MargenInferior = 40;
        d.ModoColor = 2;
        // propias owns the charts and cartas holds the plain pointers that the page code takes.
        // Both live as long as the fixture, so a pointer stays good across several pages of one
        // test.
        for (int k = 0; k < CartasPagina; ++k) {
            propias[k] = std::make_unique<TCarta>();
            cartas[k] = propias[k].get();
        }
        // Several tests depend on these values: the hour "6" gives the chroma hue, and the name
        // and date come back as texts handed to the magnetic drawer.
        RegistroActual->Nombre = "Prueba";
        RegistroActual->Fecha = "15/6/1990";
        RegistroActual->Hora = "6";
        RegistroActual->DifGMT = "0:00";
        RegistroActual->Lugares[0].Latitud = "40:24 N";
        RegistroActual->Lugares[0].Longitud = "3:41 W";
        // Harmonic and age are globals, set here so that each test starts from the same figures.
        // The chroma test counts on the 1.0, which it adds to its hue.
        ArmonicoActual = 1.0;
        EdadDirecciones = 0.0;
    }
    void TearDown() override {
        // The hooks capture this fixture, so they must go before it is destroyed; a later page
        // would otherwise call into a dead object. Memory and shared charts are then released in
        // the reverse order of their creation.
        ManejadoresOrden().clear();
        GanchosPagina() = TGanchosPagina{};
        GanchosInvestigacion().clear();
        DibujantesElemento().clear();
        LiberarMemoria();
        LiberarCartasCompartidas();
        EntornoShell::TearDown();
    }

    // Every drawer of other subsystems stands in and writes its call down.
    void Grabar() {
        // The name is captured by value as a pointer into Drawers, which lives for the whole
        // program, so the hook may keep it after the loop ends. Assigning by key replaces whatever
        // was installed under that name.
        for (const char* n : Drawers)
            GanchosInvestigacion()[n] = [this, n](TPeticionInvestigacion& p) {
                llamadas.push_back({n, p.Textos, p.Numeros, p.Caja, p.Cartas.size()});
            };
    }

    // Runs the lines as one page layout, the way the tests type it: each string is a line, and ";"
    // separates several orders within it. The calls gather in llamadas across pages, so a test
    // that runs several pages clears the list between them.
    void Pagina(std::vector<std::string> lineas) {
        diseno = std::move(lineas);
        std::string titulo;
        EjecutarDiseno(d, diseno, titulo, 255, cartas);
    }

    // Declared before the device that points to it, so it is destroyed after it.
    LienzoGrabador lienzo{1000, 800, 96};
    TDispositivo d;
    std::array<std::unique_ptr<TCarta>, CartasPagina> propias;
    std::array<TCarta*, CartasPagina> cartas{};
    // Each drawn cell adds one entry to celdas and one to diasEnCelda, so the same index speaks of
    // the same cell in both.
    std::vector<std::string> diseno, celdas;
    std::vector<double> diasEnCelda;
    std::vector<Llamada> llamadas;
};

TEST_F(Investigacion, ChromaTomaElTonoDeLaHoraYElArmonico) {
    // Time "6" read as hours: 6 x 15 + harmonic 1 = 91.
    Pagina({"tabla=2,2", "chroma=1,1,1,1"});
    EXPECT_NE(lienzo.BuscarTexto("tono 91.0\xB0"), nullptr) << lienzo.Volcado().substr(0, 1500);
    // The grid's key goes with it, shortened to the cell's width.
    const LlamadaLienzo* clave = lienzo.BuscarTexto("; saturaci\xF3n 0.05 a 1 hacia la derecha, brillo 0.05 a 1 hacia abajo");
    // The key has three wordings, from longest to shortest, and the one drawn depends on the room
    // in the cell. The test accepts whichever fits, so that a change of font widths does not break
    // it.
    if (!clave) clave = lienzo.BuscarTexto("; saturaci\xF3n hacia la derecha, brillo hacia abajo");
    if (!clave) clave = lienzo.BuscarTexto("; sat. a la derecha, brillo abajo");
    EXPECT_NE(clave, nullptr);
    // Saturation and brightness from 0.05 to 1 in steps of 0.05 give 20 values each way, and 20 x
    // 20 = 400 filled squares.
    EXPECT_EQ(lienzo.Contar("FillRect"), 400);
}

// The age changes the factor in the heading, 0.125 at age 0 and 2 at age 2, while the orb stays at
// 0.1667. Row 0 moves with the factor, from 3655.67129 to 3851.11637, and row 1 must stay at 3643
// in both cases.
TEST_F(Investigacion, GaussFilaDelUnoSiempre3643) {
    struct Caso {
        const char* edad;
        const char* cabecera;
        const char* fila0;
    } casos[] = {
        {"edad=0", "Orbe    0.1667  Factor     0.125000", "      0  3655.67129"},
        {"edad=2", "Orbe    0.1667  Factor     2.000000", "      0  3851.11637"},
    };
    for (const auto& caso : casos) {
        // Without this the texts of the first case would still be on the canvas, and the count of
        // 15 would fail in the second.
        lienzo.Limpiar();
        Pagina({"tabla=2,2", std::string(caso.edad) + ";gauss=1,1,1,1"});
        EXPECT_NE(lienzo.BuscarTexto(caso.cabecera), nullptr) << caso.edad << "\n" << lienzo.Volcado().substr(0, 1500);
        EXPECT_NE(lienzo.BuscarTexto("      1  3643.00000"), nullptr) << caso.edad;
        EXPECT_NE(lienzo.BuscarTexto(caso.fila0), nullptr) << caso.edad;
        EXPECT_EQ(lienzo.Textos().size(), 15u) << caso.edad;  // with the columns' heading
    }
}

TEST_F(Investigacion, MagneticoEligeElCuerpoPorLaEdad) {
    // round(age + 1) takes halves to the even neighbour: 1.5 gives 2, 2.5 gives 4.
    const std::pair<double, char> casos[] = {{0, 'G'}, {1, 'e'}, {1.5, 'e'}, {2.5, 'h'}, {8.7, 'n'}, {9, 'n'}, {40, 'n'}, {-3, 'G'}};
    // The rounded position is held between 1 and 10. Age 8.7 gives round(9.7) = 10 and age 40
    // would give 41, yet both yield 'n'; age -3 would give -2 and yields the first letter, 'G'.
    for (const auto& [edad, letra] : casos) EXPECT_EQ(LetraCuerpoMagnetico(edad), letra) << edad;

    Grabar();
    // The four placement fields are width, height, row and column, so "magneticw=2,2,3,3" is a box
    // of two by two cells at row 3, column 3. The age of 1 is set first on the same line because
    // the body letter depends on it.
    Pagina({"tabla=4,4", "edad=1;magnetico=1,1,1,1;magneticw=2,2,3,3"});
    ASSERT_EQ(llamadas.size(), 2u);
    EXPECT_EQ(llamadas[0].Nombre, "ProcesarMagnetico");
    // Age 1 gives round(1 + 1) = 2, the second body, hence the "e" after the name and date. This
    // drawer gets no charts, whereas the map drawn by "magneticw" does.
    EXPECT_EQ(llamadas[0].Textos, (std::vector<std::string>{"Prueba", "15/6/1990", "e"}));
    EXPECT_EQ(llamadas[0].Numeros, (std::vector<double>{4}));
    EXPECT_EQ(llamadas[0].Cartas, 0u);
    EXPECT_EQ(llamadas[1].Nombre, "DibujarMapaArmonicoGeofisico");
    EXPECT_GT(llamadas[1].Cartas, 0u);
    EXPECT_EQ(llamadas[1].Caja.Left, CeldaAPixel("x", 3, 3));
}

// Grabar is not called, so both keywords find no drawer. The notice must carry the keyword as
// typed on the page, not the name of the drawer, and "diales" must leave one even with only two
// fields.
TEST_F(Investigacion, SinSubsistemaQuedaUnAvisoEnLaCaja) {
    Pagina({"tabla=2,2", "esfera=1,1,2,2;diales=1,2"});
    const auto* aviso = lienzo.BuscarTexto("esfera: no disponible todavía"_cp);
    ASSERT_NE(aviso, nullptr) << lienzo.Volcado().substr(0, 1500);
    EXPECT_NE(lienzo.BuscarTexto("diales: no disponible todavía"_cp), nullptr);
}

TEST_F(Investigacion, ElementosQueEntreganSusCampos) {
    Grabar();
    AnadirLineaParametro("1", "harmer");
    Pagina({"tabla=4,4",
            "esfera=1,1,1,1,campo5,Z,xy,campo8;holo=1,1,1,1,../../etc/pid;dibujo=1,1,1,1",
            "correlat=Fam,2,2,1,1;cuadroA=2,1,1,1;tablaPl=1,1,1,1;wheat=1,1,1,1,c:\\datos\\lluvia.txt,b"});
    // Seven keywords, one call each and in page order, which is what lets the checks below go by
    // index.
    ASSERT_EQ(llamadas.size(), 7u);
    // The seventh field, "xy", is joined to the end of the first text, and fields 5 and 8 follow
    // as typed.
    EXPECT_EQ(llamadas[0].Textos, (std::vector<std::string>{"Uhxy", "campo5", "campo8"}));
    EXPECT_EQ(ModoLecturaRaton, "g");
    // The folders of "../../etc/pid" are dropped and only the bare name reaches the drawer.
    EXPECT_EQ(llamadas[1].Textos, (std::vector<std::string>{"pid"}));
    // The order gives no file in a fifth field, so the drawer receives a default name.
    EXPECT_EQ(llamadas[2].Textos, (std::vector<std::string>{"m94_01.dib"}));
    EXPECT_EQ(llamadas[3].Nombre, "DibujarFiguraArmonica");
    EXPECT_EQ(llamadas[3].Textos, (std::vector<std::string>{"Fam"}));
    EXPECT_EQ(llamadas[3].Caja.Top, CeldaAPixel("y", 1, 1));
    // The fields after "Fam" are 2,2,1,1, so the box is two cells wide. Adding 0.5 before the cast
    // rounds to the nearest pixel, which must agree with the rounding of the box itself.
    EXPECT_EQ(llamadas[3].Caja.Right - llamadas[3].Caja.Left, static_cast<int>(2 * RejillaPagina.AnchoCelda + 0.5));
    EXPECT_EQ(llamadas[4].Nombre, "DibujarCuadroA");
    EXPECT_EQ(llamadas[5].Nombre, "DibujarTablaPlanetasAngulos");
    EXPECT_EQ(llamadas[6].Nombre, "AnalizarMeteo");
    // A path with backslashes is reduced just as one with slashes is: "c:\datos\lluvia.txt"
    // arrives as "lluvia.txt".
    EXPECT_EQ(llamadas[6].Textos, (std::vector<std::string>{"lluvia.txt", "b"}));
}

TEST_F(Investigacion, EspiralNoLeeElCampoCinco) {
    std::vector<std::string> nombres;
    DibujantesElemento()["DibujarEspiralZodiacal"] = [&](TElementoDibujo& e) { nombres.push_back(e.Tipo + "|" + e.Nombre); };
    Pagina({"tabla=2,2", "espiral=1,1,1,1,nombre"});
    EXPECT_EQ(nombres, (std::vector<std::string>{"s|"}));
}

TEST_F(Investigacion, DireccionMueveLaCartaUnDiaPorAnioYLaDevuelve) {
    TCarta referencia;
    // A chart calculated from the same record gives the unmoved day. It is the base for the arc
    // measured in the cell and for the check that the page's chart came back.
    CalcularCartaConOpciones(referencia, *RegistroActual);
    const double dia0 = referencia.Dia;

    // minimo and maximo bound the days the chart has moved when it is drawn. Cases with whole or
    // exact arcs use the same value twice; the symbolic one has a band around 30.5 because its
    // fraction is adjusted to local time.
    struct Caso {
        int estilo;
        const char* edad;
        const char* orden;
        double minimo, maximo;
        const char* leyenda;
    } casos[] = {
        // Symbolic style: the whole days, then the fraction keeping local time.
        // The caption names its numbers and the method's letter.
        {3, "edad=30.5", "direccion=1,1,1,1", 30.45, 30.55,
         "365.242 s / 30.500 (días/año s: simbólica / años)"},
        // No style: truncated to whole days.
        {0, "edad=30.5", "direccion=1,1,1,1", 30.0, 30.0,
         "365.242 t / 30.500 (días/año t: truncada / años)"},
        // A year of 36.52422 days: ten times the arc, and the primary factor.
        {0, "edad=3", "direccion=1,1,1,1,s(t,36.52422)", 30.0, 30.0,
         "36.524 t / 30.000 (días/año t: truncada / años)"},
        {0, "edad=10", "direccion=1,1,1,1,primaria", 10.0 / 365.2422, 10.0 / 365.2422,
         "365.242 x / 10.000 (días/año x: exacta / años)"},
    };
    for (const auto& caso : casos) {
        celdas.clear();
        diasEnCelda.clear();
        // The style is a global that "direccion" consults when the order names no method, so it
        // has to be set before the page runs.
        EstiloProgresion = caso.estilo;
        Pagina({caso.edad, caso.orden});
        ASSERT_EQ(celdas.size(), 1u) << caso.orden;
        // The recorder joins order, name and caption with bars. The two bars together mean an
        // empty name, and the caption is converted because the page holds its text in
        // Windows-1252.
        EXPECT_EQ(celdas[0], std::string(caso.orden) + "||" + Utf8A1252(caso.leyenda));
        EXPECT_GE(diasEnCelda[0] - dia0, caso.minimo - 1e-9) << caso.orden;
        EXPECT_LE(diasEnCelda[0] - dia0, caso.maximo + 1e-9) << caso.orden;
        EXPECT_NEAR(cartas[0]->Dia, dia0, 1e-9) << caso.orden;
        EXPECT_EQ(RegistroActual->TipoDireccion, 0);
    }
}

TEST_F(Investigacion, DireccionDevuelveLaCartaAunqueElDibujoFalle) {
    TCarta referencia;
    CalcularCartaConOpciones(referencia, *RegistroActual);
    // Replaces the recorder of SetUp with a drawer that throws while the chart is moved and the
    // options may be changed. Both must be restored on this path as well, and the page must end
    // without passing the exception on to the test.
    GanchosPagina().DibujarElementoEnCelda = [](const std::string&, const std::string&, const std::string&,
                                                TContextoElemento&) { throw std::runtime_error("sin papel"); };
    const TOpcionesCarta opciones = OpcionesCarta;
    Pagina({"edad=12", "direccion=1,1,1,1;laedad"});
    EXPECT_NEAR(cartas[0]->Dia, referencia.Dia, 1e-9);
    EXPECT_EQ(OpcionesCarta, opciones);
    // Checked with ASSERT because back() on an empty log would be undefined behaviour.
    ASSERT_FALSE(servicios.Registro.empty());
    EXPECT_NE(servicios.Registro.back().find("sin papel"), std::string::npos) << servicios.Registro.back();
}

// A research element placed past the page is refused by its keyword, the
// value typed and the page's limit, and draws nothing; its sizes once
// overflowed an int on the way to pixels. The direction gives the chart back.
TEST_F(Investigacion, ColocacionFueraDeLaPaginaSeRehusaPorSuPalabra) {
    Grabar();
    TCarta referencia;
    CalcularCartaConOpciones(referencia, *RegistroActual);
    // One answer for each message box expected, as the three refusals each stop to be
    // acknowledged.
    servicios.RespuestasMensaje = {mrOk, mrOk, mrOk};
    // Cells of 298.378 x 360 pixels from (62, 40) on this page of 1000 x 800.
    Pagina({"tabla=3,2", "showBBD=,2,1e300,2,1", "direccion=1,1,1e18,1", "esfera=1e18,1,1,1", "esfera=1,1,2,2"});
    // The size limits are the page divided by the cell: 800 / 360 = 2.22 cells high and 1000 /
    // 298.378 = 3.35 wide. Each message names the first field at fault, be it height, row or
    // width.
    const char* esperados[] = {"mensaje: showBBD: el alto vale 1e+300 celdas; el máximo en esta página es 2.22.",
                               "mensaje: direccion: la fila vale 1e+18; el máximo en esta página es 5.33.",
                               "mensaje: esfera: el ancho vale 1e+18 celdas; el máximo en esta página es 3.35."};
    ASSERT_EQ(servicios.Registro.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(servicios.Registro[i], Utf8A1252(esperados[i]));
    EXPECT_TRUE(celdas.empty());
    EXPECT_NEAR(cartas[0]->Dia, referencia.Dia, 1e-9);
    // Only the last "esfera", which fits, reaches its drawer. This also shows that a refused order
    // does not stop the lines after it.
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_EQ(llamadas[0].Caja.Left, CeldaAPixel("x", 2, 2));
}

TEST_F(Investigacion, DireccionConMenosNoDibujaPeroAnadeLaFicha) {
    EstiloProgresion = 0;
    const int antes = ContarRegistrosLista();
    // The "-+" in the method's list suppresses the drawing and adds the directed record to the
    // list. In the name pattern "Dir%" the percent sign gives way to the number with three
    // decimals, so "Prueba" becomes "Prueba Dir2.000", and that record is the current one
    // afterwards.
    Pagina({"edad=2", "direccion=1,1,1,1,s(t,365.2422,-+,Dir%)"});
    EXPECT_TRUE(celdas.empty());
    EXPECT_EQ(ContarRegistrosLista(), antes + 1);
    EXPECT_EQ(RegistroActual->Nombre, "Prueba Dir2.000");
    EXPECT_TRUE(RegistroMovido);
}

TEST_F(Investigacion, GauquelinRecorreLasFichasDelArchivo) {
    ValoresSueltos sueltos;
    // The fixture: three records, two of them named with "Grupo".
    CarpetaFuenteNatal = trabajo.string();
    ArchivoFuenteRegistros = "prueba.dat";
    for (const char* nombre : {"Ana Grupo", "Luis Otro", "Eva Grupo"}) {
        TRegistroNatal r = *RegistroActual;
        r.Nombre = nombre;
        AnadirCartaArchivo(r);
    }
    ArchivoFuenteRegistros = "otro.dat";

    // Not installed: the notice, and no question.
    Pagina({"gauquelin"});
    EXPECT_NE(lienzo.BuscarTexto("gauquelin: no disponible todavía"_cp), nullptr);
    // File and text questions would be written in this log, so an empty log proves that the
    // missing drawer was noticed before anything was asked.
    EXPECT_TRUE(servicios.Registro.empty());

    Grabar();
    // The answers are queued in the order of the questions: first the file, then the text to look
    // for in the names. "Grupo" occurs in two of the three records, hence two calls.
    servicios.RespuestasArchivo.push_back((trabajo / "prueba.dat").string());
    servicios.RespuestasTexto.push_back("Grupo");
    Pagina({"ondaarm=2;gauquelin=mgf.dat,-"});
    ASSERT_EQ(llamadas.size(), 2u);
    // The first two numbers mark the first and the last record of the run, so the drawer can start
    // its totals and finish them. With two matches the flags are 1,0 and then 0,1.
    EXPECT_EQ(llamadas[0].Numeros[0], 1);  // first
    EXPECT_EQ(llamadas[0].Numeros[1], 0);
    EXPECT_EQ(llamadas[1].Numeros[0], 0);
    EXPECT_EQ(llamadas[1].Numeros[1], 1);  // last
    EXPECT_EQ(llamadas[0].Numeros[2], 24);  // round(12 x sub-harmonic)
    EXPECT_GT(llamadas[0].Numeros[3], 0);
    // The source and the options are as they were.
    EXPECT_EQ(ArchivoFuenteRegistros, "otro.dat");
    EXPECT_EQ(OpcionesCarta.Modo, ModoEcliptica);

    // No match: nothing accumulated; cancelled: nothing asked further.
    llamadas.clear();
    // With no matching name there is not even a closing call. In the second half the empty file
    // name stands for a cancelled dialog, and no text answer is queued because none should be
    // asked for.
    servicios.RespuestasArchivo.push_back((trabajo / "prueba.dat").string());
    servicios.RespuestasTexto.push_back("Nadie");
    Pagina({"gauquelin"});
    EXPECT_TRUE(llamadas.empty());
    servicios.RespuestasArchivo.push_back("");
    Pagina({"gauquelin"});
    EXPECT_TRUE(llamadas.empty());
}

// The answer "<anno>" replaces the search by name with a run over 365 days, one call each. The
// file named here is never created by the test. Index 363 is the last but one, so its closing flag
// must still be 0, and only the final call carries 1.
TEST_F(Investigacion, GauquelinAnioFijoAcumulaTrescientosSesentaYCincoDias) {
    Grabar();
    servicios.RespuestasArchivo.push_back((trabajo / "cualquiera.dat").string());
    servicios.RespuestasTexto.push_back("<anno>");
    Pagina({"gauquelin"});
    ASSERT_EQ(llamadas.size(), 365u);
    EXPECT_EQ(llamadas.front().Numeros[0], 1);
    EXPECT_EQ(llamadas[363].Numeros[1], 0);
    EXPECT_EQ(llamadas.back().Numeros[1], 1);
}

// A sub-command is recognised by how it begins: "pizarra" goes where "pi" goes, and "plutonio"
// reaches the Pluto series. Words that match none of the special drawers, such as "serie" and
// "soho", fall to EjecutarAjusta.
TEST_F(Investigacion, AjustaEligePorElComienzoDelSubcomando) {
    Grabar();
    struct Caso {
        const char* orden;
        const char* drawer;
    } casos[] = {
        {"ajusta=pi,1,1,1", "DibujarRuedaPi"},
        {"ajusta=pizarra,1,1,1", "DibujarRuedaPi"},
        {"ajusta=domalis,1,1,1,1,x", "DibujarDiagramaDomal"},
        {"ajusta=plutonio", "AjustarSeriePluton"},
        {"ajusta=neptuno", "DibujarPlutonNeptuno"},
        {"ajusta=chroma", "DibujarRuedaCroma"},
        {"ajusta=trevane", "DibujarTablaCalendario"},
        {"ajusta=waltz,a,b,c,d,2.5,1,1,1,1", "DibujarDanzaPlanetas"},
        {"ajusta=barkin,x,1,1,1,1,1", "AnalizarPuntosEsfera"},
        {"ajusta=pwfU3^dos^tres^cuatro", "DibujarCampoPotencia"},
        {"ajusta=serie,a,../../etc/datos.txt", "EjecutarAjusta"},
        {"ajusta=soho,a,speed^1/1/1990^^1/1/1991", "EjecutarAjusta"},
    };
    for (const auto& caso : casos) {
        llamadas.clear();
        Pagina({"tabla=4,4", caso.orden});
        ASSERT_EQ(llamadas.size(), 1u) << caso.orden;
        EXPECT_EQ(llamadas[0].Nombre, caso.drawer) << caso.orden;
        const auto& l = llamadas[0];
        // "ajusta=" is 7 characters long, so the word runs from position 7 to the first comma. In
        // "ajusta=pizarra,1,1,1" the comma is at 14 and 14 - 7 = 7 letters remain: the drawer gets
        // the whole word, not only the "pi" that chose it.
        if (l.Nombre == "DibujarRuedaPi") EXPECT_EQ(l.Textos[0], std::string(caso.orden).substr(7, std::string(caso.orden).find(',') - 7));
        if (l.Nombre == "DibujarDanzaPlanetas") {
            EXPECT_EQ(l.Textos, (std::vector<std::string>{"a", "b", "c", "d"}));
            EXPECT_EQ(l.Numeros[0], 2.5);
            EXPECT_EQ(l.Caja.Left, CeldaAPixel("x", 1, 1));
        }
        if (l.Nombre == "DibujarCampoPotencia") {
            // The parts between the "^" signs arrive in reverse order with the record's name added
            // at the end, and the digit closing "pwfU3" is passed as the number.
            EXPECT_EQ(l.Textos, (std::vector<std::string>{"cuatro", "tres", "dos", "Prueba"}));
            EXPECT_EQ(l.Numeros, (std::vector<double>{3}));
        }
        if (l.Nombre == "EjecutarAjusta") {
            // The file name is reduced to a bare name in the working folder.
            const bool soho = l.Textos[0] == "soho";
            // The reduction keeps what follows the last slash, so the dates of "soho" leave only
            // "1991" here. That is why the field is also passed whole as the seventh text.
            EXPECT_EQ(l.Textos[2], soho ? "1991" : "datos.txt");
            EXPECT_EQ(l.Textos[3], "");
            // Field 3 as typed: the dates of "soho" survive, a path stays for the tool to reduce.
            ASSERT_EQ(l.Textos.size(), 7u);
            EXPECT_EQ(l.Textos[6], soho ? "speed^1/1/1990^^1/1/1991" : "../../etc/datos.txt");
            EXPECT_EQ(l.Numeros.size(), 6u);
            EXPECT_EQ(l.Numeros[5], 1.0);
        }
    }
    // "milim" is drawn by the chart-drawing library itself.
    llamadas.clear();
    lienzo.Limpiar();
    Pagina({"tabla=4,4", "ajusta=milim,1,1,1,1"});
    EXPECT_TRUE(llamadas.empty());
    // The earlier pages wrote on the same canvas, so it was cleared first; these calls can only
    // come from this page.
    EXPECT_GT(lienzo.Llamadas.size(), 10u);
}

TEST_F(Investigacion, AjustaPreguntaElArchivoYPoneLaLetraDelCuerpo) {
    // Ceres, Palas, Juno, Vesta and Quirón give a capital whatever the case of the file name,
    // while others give their first letter in lower case: "Marte.txe" gives 'm' and "ceres.txe"
    // gives 'C'.
    const std::pair<const char*, char> letras[] = {{"Marte.txe", 'm'}, {"ceres.txe", 'C'}, {"Palas.txe", 'P'},
                                                   {"juno.txe", 'J'},  {"Vesta.txe", 'V'}, {"Quirón.txe", 'Q'},
                                                   {"eros.txe", 'e'}};
    for (const auto& [nombre, letra] : letras) EXPECT_EQ(LetraCuerpoArchivo(std::string(nombre) == "Quirón.txe" ? "Quirón.txe"_cp : nombre), letra) << nombre;

    Grabar();
    fs::create_directories(trabajo / "series");
    servicios.RespuestasArchivo.push_back((trabajo / "series" / "Marte.txe").string());
    // A "¿" in the third field asks for the file. In the other fields it is replaced by the letter
    // of the body in the chosen file, so with "Marte.txe" the word "orb¿" becomes "orbm". The path
    // is split into bare name and folder, and the folder is remembered in CarpetaArchivosAjusta.
    Pagina({"ajusta=orb¿,serie¿,¿"_cp});
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_EQ(llamadas[0].Textos[0], "orbm");
    EXPECT_EQ(llamadas[0].Textos[1], "seriem");
    EXPECT_EQ(llamadas[0].Textos[2], "Marte.txe");
    EXPECT_EQ(llamadas[0].Textos[3], (trabajo / "series").string());
    EXPECT_EQ(CarpetaArchivosAjusta, (trabajo / "series").string());

    // Cancelled: nothing runs.
    llamadas.clear();
    servicios.RespuestasArchivo.push_back("");
    Pagina({"ajusta=orb,serie,¿"_cp});
    EXPECT_TRUE(llamadas.empty());
    // The remembered folder is a global that this fixture does not reset, so it is emptied here
    // for the tests that follow.
    CarpetaArchivosAjusta.clear();
}

TEST_F(Investigacion, HarmogramaLeeElModeloDelaCarpetaYDibujaEnLaCaja) {
    std::vector<std::string> leidos;
    std::vector<TRect> areas;
    GanchosPrincipal().LeerModeloArmonograma = [&](TRejillaTextos&, const std::string& archivo) {
        leidos.push_back(archivo);
        return std::string("comentario");
    };
    // The drawing hook receives no box, only a device whose margins have been narrowed to the
    // cell. The rectangle is worked out from them: the right edge is the width less the right
    // margin, the bottom the height less the lower one.
    GanchosPrincipal().CalcularDibujarArmonograma = [&](bool cuadrado, TCarta&, TCarta&, TDispositivo& dd,
                                                        TRejillaTextos&, double, double, double, double) {
        EXPECT_FALSE(cuadrado);
        areas.push_back({dd.MargenIzquierdo, dd.MargenSuperior, dd.Ancho - dd.MargenDerecho, dd.Alto - dd.MargenInferior});
    };
    // A missing model: a message on the page, no drawing.
    Pagina({"tabla=2,2", "harmograma=../falta.dhq,1,1,1,1"});
    EXPECT_NE(lienzo.BuscarTexto("No existe el modelo de harmograma \"falta.dhq\""), nullptr);
    EXPECT_TRUE(areas.empty());

    // A path in the field is reduced to the bare name in the working folder.
    Escribir(trabajo / "7natal.dhq", "x");
    Pagina({"tabla=2,2", "harmograma=/etc/7natal.dhq,1,1,2,2"});
    // A single reading over both pages shows that the missing model never reached the reader.
    ASSERT_EQ(leidos.size(), 1u);
    EXPECT_EQ(fs::path(leidos[0]), trabajo / "7natal.dhq");
    EXPECT_EQ(ComentarioModeloPagina, "comentario");
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].Left, CeldaAPixel("x", 2, 2));
    EXPECT_EQ(areas[0].Top, CeldaAPixel("y", 2, 2));
    // The margins are back after the page.
    EXPECT_EQ(d.MargenIzquierdo, 50);
    EXPECT_EQ(d.MargenInferior, 40);
}

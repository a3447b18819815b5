/*
 * Checks how a suborder with its text and parameters is routed to a drawer, which settings it
 * changes, and what two of the drawers put on the canvas. The routing tests swap the global table
 * of destinations for recorders, call EjecutarAjusta and read back what was recorded. The table,
 * the correction polynomial, the file names and the series state are globals, so the fixture
 * resets them around each test. The drawing tests bypass the routing: they hand a context with a
 * recording canvas straight to the drawer and inspect the recorded operations. The last ones check
 * the angles and the chart data behind the plot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "astronomy/carta.h"
#include "astronomy/esfera.h"
#include "astronomy/expresionespunto.h"
#include "foundations/calendario.h"
#include "entorno_solar.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/vectores.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "tests/comun/textoslegibles.h"
#include "signal/fourierfases.h"
#include "solarterrestrial/lectorserie.h"
#include "solarterrestrial/ordenajusta.h"
#include "solarterrestrial/seriesgeofisicas.h"

using entorno_solar::CarpetaSolar;

namespace {

const fs::path kCarpetaSalida = fs::current_path();  // the build folder

// Every destination replaced by a stub that records its name and arguments.
class Ajusta : public ::testing::Test {
protected:
    void SetUp() override {
        // The copy has to be taken before the assignments below, or TearDown would put the
        // recorders back instead of the real destinations.
        guardados_ = DestinosAjusta();
        auto registrar = [this](const char* nombre) {
            // The returned lambda copies the pointer nombre, which stays valid because each name
            // is a string literal; registrar itself is gone when SetUp ends.
            return [this, nombre](const std::string& sub, const std::string& texto, const std::string& parametros,
                                  TContextoAjusta&) { llamadas.push_back({nombre, sub, texto, parametros}); };
        };
        TDestinosAjusta& d = DestinosAjusta();
        d.Riseth = registrar("Riseth");
        d.Oscilar = registrar("Oscilar");
        d.Derive = registrar("Derive");
        d.Detrend = registrar("Detrend");
        d.Rivoz = registrar("Rivoz");
        d.Sunspotter = registrar("Sunspotter");
        d.AbInitio = registrar("AbInitio");
        d.TablaOrbital = registrar("TablaOrbital");
        d.FichasPlanetas = registrar("FichasPlanetas");
        d.MapaGlobal = registrar("MapaGlobal");
        d.DatosGeomagneticos = registrar("DatosGeomagneticos");
        // This destination receives the parameters already split into fields, so its record holds
        // field 1 (the quantity) as Sub and field 7 (the file pattern) as Parametros. The whole
        // set is kept in campos for checks on the other fields.
        d.SerieContraAngulo = [this](const TCamposSoho& f, const std::string& texto, TContextoAjusta&) {
            llamadas.push_back({"SerieContraAngulo", f.Campo[1], texto, f.Campo[7]});
            campos = f;
        };
        d.ComparacionViento = [this](const std::string& texto, const std::string& cantidad, TContextoAjusta&) {
            llamadas.push_back({"ComparacionViento", cantidad, texto, ""});
        };
        // A test that ran earlier in the same process may have changed these globals, so the
        // starting values are set here as well as in TearDown.
        PolinomioCorreccion = TPolinomioCorreccion{};
        EstadoSerie.Retardo = true;
    }
    void TearDown() override {
        // The recorders hold a pointer to this fixture, which is destroyed after TearDown; left in
        // the global table they would write into a dead object.
        DestinosAjusta() = guardados_;
        PolinomioCorreccion = TPolinomioCorreccion{};
        ArchivoEntradaAjusta.clear();
        ArchivoSalidaAjusta.clear();
        EstadoSerie.Retardo = true;
    }
    // The recorders fill this by position in braces, so the order of the members matters: all four
    // are strings, and a swap would still compile.
    struct Llamada {
        std::string Nombre, Sub, Texto, Parametros;
    };
    // The context is new for each call and has no device set, which is enough here because the
    // recorders ignore it.
    void Ejecutar(const std::string& sub, const std::string& texto, const std::string& parametros) {
        TContextoAjusta c;
        EjecutarAjusta(sub, texto, parametros, c);
    }
    std::vector<Llamada> llamadas;
    TCamposSoho campos;
    CarpetaSolar carpeta_;

private:
    TDestinosAjusta guardados_;
};

}  // namespace

TEST_F(Ajusta, CadaSubordenLlegaASuDestino) {
    struct Caso {
        const char* Sub;
        const char* Parametros;
        const char* Destino;  // "" when nothing is run
    } casos[] = {
        {"riseth", "", "Riseth"},
        {"oscilar", "salida.zil", "Oscilar"},
        {"derive", "", "Derive"},
        {"detrend", "a.txt/b.txt", "Detrend"},
        {"rivoz", "1|2", "Rivoz"},
        {"sunspotter", "", "Sunspotter"},
        {"interpretar", "", "FichasPlanetas"},
        {"interpre", "", "FichasPlanetas"},
        {"Interpre", "", "TablaOrbital"},
        {"legend", "mapa.txt", "MapaGlobal"},
        {"soho", "estacion.GHO", "DatosGeomagneticos"},
        {"soho", "speed^1/1/1990^^1/1/1991^^0^pm*.swn^N", "SerieContraAngulo"},
        {"soho", "speed^1/1/1990^^1/1/1991", "ComparacionViento"},
        {"abinitio", "2/marte.txt", "AbInitio"},
        {"tabla", "2/marte.txt", "TablaOrbital"},
        {"#/C", "marte.txt", "TablaOrbital"},
        {"Riseth", "", "TablaOrbital"},
        {"leak", "", ""},
        {"flat", "1/2", ""},
        {"poly", "", ""},
        {"file", "x", ""},
    };
    for (const Caso& c : casos) {
        // Without this the count of one below would include the calls of earlier cases.
        llamadas.clear();
        Ejecutar(c.Sub, "m", c.Parametros);
        if (*c.Destino == 0) {
            EXPECT_TRUE(llamadas.empty()) << c.Sub;
            continue;
        }
        // A fatal check, because the lines after it index the first record.
        ASSERT_EQ(llamadas.size(), 1u) << c.Sub;
        EXPECT_EQ(llamadas[0].Nombre, c.Destino) << c.Sub;
        // These two record a quantity or a pattern in place of the raw arguments, so the
        // comparison with what was sent holds just for the others.
        if (llamadas[0].Nombre != "SerieContraAngulo" && llamadas[0].Nombre != "ComparacionViento") {
            EXPECT_EQ(llamadas[0].Sub, c.Sub);
            EXPECT_EQ(llamadas[0].Parametros, c.Parametros) << c.Sub;  // untouched: dates and row steps survive
        }
    }
    // Only the SerieContraAngulo recorder writes campos, so the cases run after it leave its
    // fields in place. Fields count from 1 between the "^" marks: "speed" is 1 and "1/1/1990" is
    // 2.
    EXPECT_EQ(campos.Campo[2], "1/1/1990");
}

TEST_F(Ajusta, OpcionesDeCorreccionYArchivos) {
    // The text is the epoch. The first parameter goes to C[0] as it is, and the second is divided
    // by 10000 on its way to C[1]: 20 gives 0.002.
    Ejecutar("flat", "36000", "5/20");
    EXPECT_TRUE(PolinomioCorreccion.Activo);
    EXPECT_EQ(PolinomioCorreccion.Epoca, 36000);
    EXPECT_EQ(PolinomioCorreccion.Grado, 5);
    EXPECT_EQ(PolinomioCorreccion.C[0], 5);
    EXPECT_DOUBLE_EQ(PolinomioCorreccion.C[1], 0.002);
    for (int i = 2; i <= 5; ++i) EXPECT_EQ(PolinomioCorreccion.C[std::size_t(i)], 0);
    EXPECT_EQ(PolinomioCorreccion.Titulo, "36000,5/20");

    // The point keeps the first six characters, "Ma1234", while the title keeps the whole text.
    Ejecutar("leak", "Ma1234567", "");
    EXPECT_TRUE(PolinomioCorreccion.Activo);
    EXPECT_EQ(PolinomioCorreccion.PuntoFuga, "Ma1234");
    EXPECT_EQ(PolinomioCorreccion.Titulo, "LEAK=Ma1234567");

    // Activo is still true from the step above, so this shows that a failed load turns the
    // correction off; run first, the check would prove nothing.
    Ejecutar("poly", "no_existe.pol", "");
    EXPECT_FALSE(PolinomioCorreccion.Activo);

    // The text picks which name is set, and the folders are cut from the path. The third call
    // comes before the checks so that a wrong write by "otro" to either name would show.
    Ejecutar("file", "in", "../datos/entrada.txt");
    Ejecutar("file", "out", "/tmp/salida.coe");
    Ejecutar("file", "otro", "nada.txt");
    EXPECT_EQ(ArchivoEntradaAjusta, "entrada.txt");
    EXPECT_EQ(ArchivoSalidaAjusta, "salida.coe");
}

// Field 8 decides first: N turns the switch off and S turns it on. Without either, the quantity
// "storm" or an angle text such as "r:m" turns it off, and otherwise the earlier value stays, as
// with the unknown "x".
TEST_F(Ajusta, ElInterruptorDelViajeDelViento) {
    struct Caso {
        bool Antes;
        const char* Texto;
        const char* Parametros;
        bool Despues;
    } casos[] = {
        {true, "m", "speed^^^^^0^pm*.swn^N", false},
        {false, "m", "storm^^^^^0^pm*.swn^S", true},   // the field wins over the quantity rule
        {true, "m", "storm^^^^^0^pm*.swn", false},
        {true, "r:m", "speed^^^^^0^pm*.swn", false},   // an angle text with ":" second
        {false, "m", "speed^^^^^0^pm*.swn", false},    // kept from before
        {true, "m", "speed^^^^^0^pm*.swn^x", true},
    };
    for (const Caso& c : casos) {
        // The switch carries over from one order to the next, so each case sets its own starting
        // value.
        EstadoSerie.Retardo = c.Antes;
        Ejecutar("soho", c.Texto, c.Parametros);
        EXPECT_EQ(EstadoSerie.Retardo, c.Despues) << c.Parametros;
    }
    // An empty field 7 runs the fixed comparison whatever the dates.
    llamadas.clear();
    Ejecutar("soho", "m", "speed^1/1/1800^^1/1/1801^^0^^N");
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_EQ(llamadas[0].Nombre, "ComparacionViento");
    EXPECT_EQ(llamadas[0].Sub, "speed");
}

TEST_F(Ajusta, AlEntrarElFactorVuelveAUnoYElRotuloSeVacia) {
    // Values unlike the defaults are planted first. "leak" runs no destination, so the reset seen
    // below must come from the dispatch itself and not from a drawer.
    EstadoSerie.UltimoFactor = 7;
    EstadoSerie.RotuloEstacion = "ABC";
    Ejecutar("leak", "x", "");
    EXPECT_EQ(EstadoSerie.UltimoFactor, 1.0);
    EXPECT_TRUE(EstadoSerie.RotuloEstacion.empty());
}

// The roses' element: the file pattern and the key of the files, which their drawer writes on a line
// over the area it is handed, stay in the element's box.
TEST(Rivoz, LaClaveDeLasRosasQuedaEnLaCaja) {
    CarpetaSolar carpeta;
    LienzoGrabador lienzo(1000, 1000);
    TDispositivo d;
    d.Lienzo = &lienzo;
    d.PuntosPulgadaX = d.PuntosPulgadaY = 96;
    TContextoAjusta c;
    c.Dispositivo = &d;
    c.X = 42, c.Y = 46, c.Ancho = 917, c.Alto = 942;
    // The real drawer is called directly, with no need of the fixture or its recorders.
    DestinosAjustaPropios().Rivoz("rivoz", "SINros*.coe", "1||7|10|3|2", c);
    const auto* patron = lienzo.BuscarTexto("SINros*.coe");
    ASSERT_NE(patron, nullptr);
    // Args[1] of a text is its vertical position, and y grows downwards, so a text above the box
    // would give a value below c.Y.
    EXPECT_GE(patron->Args[1], c.Y);
    ASSERT_NE(lienzo.BuscarTexto("archivos: "), nullptr);
    EXPECT_GE(lienzo.BuscarTexto("archivos: ")->Args[1], c.Y);
    EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {c.X, c.Y, c.X + c.Ancho, c.Y + c.Alto}));
}

TEST(Riseth, DibujaUnTrazoPorPasoConElColorDeLaDeclinacion) {
    CarpetaSolar carpeta;
    LienzoGrabador lienzo(800, 800);
    TDispositivo d;
    d.Lienzo = &lienzo;
    d.PuntosPulgadaX = d.PuntosPulgadaY = 96;
    TContextoAjusta c;
    c.Dispositivo = &d;
    c.X = 20;
    c.Y = 20;
    c.Ancho = 700;
    c.Alto = 600;
    // The return value is the number of steps drawn; the count of LineTo calls further down must
    // match it.
    EXPECT_EQ(DibujarRiseth("l", c), 9836);
    // The frame of the square box comes first, inside the box with room for the scales around it.
    const auto* marco = lienzo.Primera("Rectangle");
    ASSERT_NE(marco, nullptr);
    // The rectangle's arguments run left, top, right, bottom, so 0 and 2 give the width and 1 and
    // 3 the height.
    const int x0 = marco->Args[0], x1 = marco->Args[2];
    EXPECT_EQ(x1 - x0, marco->Args[3] - marco->Args[1]);
    EXPECT_GT(x0, 30);
    EXPECT_GT(marco->Args[1], 20);
    EXPECT_LE(x1, 20 + 700);
    EXPECT_LE(marco->Args[3], 20 + 600);
    EXPECT_GT(x1 - x0, 450);
    int trazos = 0;
    std::vector<TColor> colores;
    for (const auto& l : lienzo.Llamadas)
        if (l.Op == "LineTo") {
            ++trazos;
            // Each step is a horizontal stroke two pixels long, which is why the limits below
            // allow one pixel beyond the frame on each side.
            EXPECT_EQ(l.Args[0] - l.Desde.x, 2);
            EXPECT_GE(l.Args[0], x0 - 1);
            EXPECT_LE(l.Args[0], x1 + 1);
            // A color is added whenever it differs from the one before, so this counts changes of
            // color along the plot, and a hue that returns later counts again.
            if (colores.empty() || colores.back() != l.Pen.Color) colores.push_back(l.Pen.Color);
        }
    EXPECT_EQ(trazos, 9836);
    EXPECT_GT(colores.size(), 20u);  // the Moon's declination sweeps the hues
    // ajusta_riseth: the Moon's hour angle still to go until its next rising against its mundane
    // position, coloured by its declination; both axes scaled and named, the hues keyed.
    for (const char* t : {"ángulo horario hasta el orto (°)"_cp, "posición mundana (°, casa 1 en 0)"_cp, "180",
                          "color: declinación -25° "_cp})
        EXPECT_NE(lienzo.BuscarTexto(t), nullptr) << t;

    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(800, 800, 96);
    imagen->Brush.Color = RGB(255, 255, 255);
    imagen->FillRect(TRect{0, 0, 800, 800});
    LienzoGrabadorCopia copia(*imagen);
    // The context points to d, so changing the canvas here redirects the second drawing without
    // touching c.
    d.Lienzo = &copia;
    DibujarRiseth("l", c);
    ASSERT_TRUE(imagen->GuardarPNG(RutaA1252(kCarpetaSalida / "ajusta_riseth.png")));
    EXPECT_TRUE(ComprobarTextosLegibles(copia, {20, 20, 720, 620}));
}

// In a cell narrower than its title the title breaks into lines and the plot shrinks below them; every
// label, the last scale mark "360" included, stays in the cell.
TEST(Riseth, EnUnaCeldaEstrechaTodoQuedaDentro) {
    CarpetaSolar carpeta;
    AsegurarAplicacionQt();
    struct Caso {
        int X, Y, Ancho, Alto;
        const char* Png;
    } casos[] = {{48, 17, 306, 471, "ajusta_riseth_estrecho.png"}, {10, 10, 220, 300, nullptr}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.Ancho);
        auto imagen = CrearLienzoImagen(400, 500, 96);
        imagen->Brush.Color = RGB(255, 255, 255);
        imagen->FillRect(TRect{0, 0, 400, 500});
        LienzoGrabadorCopia copia(*imagen);
        TDispositivo d;
        d.Lienzo = &copia;
        d.PuntosPulgadaX = d.PuntosPulgadaY = 96;
        TContextoAjusta c;
        c.Dispositivo = &d;
        c.X = k.X, c.Y = k.Y, c.Ancho = k.Ancho, c.Alto = k.Alto;
        DibujarRiseth("e", c);
        if (k.Png) ASSERT_TRUE(imagen->GuardarPNG(RutaA1252(kCarpetaSalida / k.Png)));
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {k.X, k.Y, k.X + k.Ancho, k.Y + k.Alto}));
        // The title is written whole, over more than one line.
        std::string titulo;
        int lineas = 0;
        // Collecting starts at the text beginning with "Ángulos" and goes on with the level texts
        // in the top 60 pixels. Texts made only of digits, such as "360", are scale marks and are
        // left out.
        for (const auto& l : copia.Llamadas)
            if (l.Op == "TextOut" && (l.Texto.starts_with("Ángulos"_cp) || lineas > 0) && l.Args[1] < k.Y + 60 &&
                l.Font.Escapamiento == 0 && l.Texto.find_first_not_of("0123456789") != std::string::npos) {
                titulo += (titulo.empty() ? "" : " ") + l.Texto;
                ++lineas;
            }
        EXPECT_GT(lineas, 1);
        EXPECT_TRUE(titulo.starts_with("Ángulos locales del Sol durante un mes sidéreo desde "_cp)) << titulo;
        EXPECT_NE(titulo.find("long."), std::string::npos) << titulo;
    }
}

// The across value is the hour angle still to go until the next rising: where the Sun sets (its mundane
// position passes 180) it reads the night arc, 360 less twice the semi-diurnal arc acos(-tan(lat) tan(dec)).
// At Madrid on 1 January (dec -23) that is 222.4, not the 137.6 the day lasts.
TEST(Riseth, AlOcasoElAnguloEsElArcoNocturno) {
    CarpetaSolar carpeta;
    struct Caso {
        int Anio, Mes, Dia;
        double Latitud;
    } casos[] = {{2000, 1, 1, 40.4167}, {2000, 7, 1, 40.4167}, {2000, 1, 1, -33.87}};
    constexpr double Rad = 3.14159265358979323846 / 180;
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::to_string(k.Mes) + " " + std::to_string(k.Latitud));
        TCarta carta;
        carta.FijarLugar(0, k.Latitud, -3.7033);
        const double inicio = FechaANumeroDia(k.Anio, k.Mes, k.Dia, 0, 0, 0);
        // A previous position of -1 cannot pass the "above 180" test, so the first sample never
        // counts as a sunset.
        double linea = 0, vPrevio = -1, hPrevio = 0;
        int ocasos = 0;
        for (int i = 0; i <= 1440; ++i) {
            // One sample a minute over a day; the hour angle moves about 0.25 degrees between two
            // of them, well within the tolerance used below.
            const double t = inicio + i / 1440.0;
            const double h = AnguloLocalDePunto(carta, false, "r:S", linea, 1.0, t);
            const double v = AnguloLocalDePunto(carta, false, "h:S", linea, 1.0, t);
            if (vPrevio > 180 && v <= 180) {
                ++ocasos;
                double lat = 0, dist = 0, ar = 0, dec = 0;
                // Posicion takes no time argument, so the chart must be moved to t before it is
                // asked for the Sun.
                carta.FijarFecha(t);
                EclipticasAEcuatoriales(ar, dec, Posicion(carta, "S", lat, dist), lat);
                const double semiarco = std::acos(-std::tan(k.Latitud * Rad) * std::tan(dec * Rad)) / Rad;
                // The crossing lies between two samples, so their mean is compared. At latitude
                // -33.87 in January the semi-diurnal arc is about 106.5, and the expected value
                // about 147.
                EXPECT_NEAR((h + hPrevio) / 2, 360 - 2 * semiarco, 0.5);
            }
            vPrevio = v, hPrevio = h;
        }
        // Without this count the test would pass even if no crossing were found and nothing
        // compared.
        EXPECT_EQ(ocasos, 1);
    }
}

// On a page the plot starts at 0 h UT of the chart's day, at the chart's place, and its title says so.
TEST(Riseth, LeeElDiaYElLugarDeLaCartaDeLaPagina) {
    CarpetaSolar carpeta;
    LienzoGrabador lienzo(800, 800);
    TDispositivo d;
    d.Lienzo = &lienzo;
    d.PuntosPulgadaX = d.PuntosPulgadaY = 96;
    TCarta pagina;
    pagina.FijarLugar(-2, 41.3833, 2.1833);
    pagina.FijarFecha(FechaANumeroDia(1980, 6, 15, 12, 30, 0));
    TContextoAjusta c;
    c.Dispositivo = &d;
    c.X = 20, c.Y = 20, c.Ancho = 700, c.Alto = 600;
    const TMuestraRiseth sinCarta = MuestraRiseth(c);
    // The date is packed into one number, year, month, day, so one comparison covers all three.
    // With no chart in the context the sample falls back to 1 January 2000.
    EXPECT_EQ(sinCarta.Anio * 10000 + sinCarta.Mes * 100 + sinCarta.Dia, 20000101);
    c.Carta = &pagina;
    const TMuestraRiseth m = MuestraRiseth(c);
    EXPECT_EQ(m.Anio * 10000 + m.Mes * 100 + m.Dia, 19800615);
    EXPECT_DOUBLE_EQ(m.Latitud, 41.3833);
    EXPECT_DOUBLE_EQ(m.Longitud, 2.1833);
    DibujarRiseth("e", c);
    std::string titulo;
    // The title may be broken into lines, so its pieces are joined with spaces before the search;
    // turned texts and those lower than 40 pixels from the top are skipped.
    for (const auto& l : lienzo.Llamadas)
        if (l.Op == "TextOut" && l.Font.Escapamiento == 0 && l.Args[1] < 20 + 40) titulo += l.Texto + " ";
    EXPECT_NE(titulo.find("15/6/1980 0 h TU, lat. 41.38, long. 2.18"), std::string::npos) << titulo;
    // The page's chart keeps its moment and place.
    EXPECT_DOUBLE_EQ(pagina.Dia, FechaANumeroDia(1980, 6, 15, 12, 30, 0));
    EXPECT_DOUBLE_EQ(pagina.Latitud, 41.3833);
}

// The element dispatcher: which drawer each element name reaches, the point
// and cusp tables it builds per chart, what each route hands its drawer, the
// chart wheel by default, and the formula graph with its harmonic sums.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "astronomy/carga.h"
#include "astronomy/carta.h"
#include "chartdrawing/auxiliares.h"
#include "chartdrawing/dibujantesanillos.h"
#include "chartdrawing/disenorueda.h"
#include "chartdrawing/pintorcarta.h"
#include "chartdrawing/sumasarmonicas.h"
#include "entorno_shell.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "foundations/textoopciones.h"
#include "platform/lienzo_grabador.h"
#include "shell/despachador.h"
#include "shell/interprete.h"

using namespace prueba_shell;

namespace {

using Lista = std::vector<std::string>;

TEST(ElegirDibujantes, CadaNombreLlegaASuDibujante) {
    struct Caso {
        const char* tipo;
        const char* nombre;
        const char* composicion;
        Lista dibujantes;
    };
    const Caso casos[] = {
        // The element names the page keywords place.
        {"w", "", "chrndzq", {"DibujarFiguraCarta"}},
        {"w", "F=", "", {"DibujarFormula"}},
        {"w", "hipercubo", "", {"DibujarHipercubo"}},
        {"w", "libra", "", {"GenerarSuperficiesLibra"}},
        {"w", "kino", "", {"DibujarKino"}},
        {"w", "kinoFur", "", {"AnalizarImagenFourier"}},
        {"w", "kinoSurf", "", {"DibujarKinoSurf"}},
        {"w", "Eclipse", "", {"DibujarEclipses"}},
        {"w", "Verify", "", {"DibujarVerificacion"}},
        {"w", "CLRS", "", {"DibujarCalendarioMensual"}},
        {"w", "VISI", "", {"DibujarCuadroVisibles"}},
        {"w", "WAVESTATS", "", {"DibujarDensidadCartasAzar"}},
        {"w", "holograma", "", {"DibujarHologramaColor"}},
        {"w", "estacional", "", {"DibujarCiclos"}},
        {"w", "ondine", "", {"DibujarTubo"}},
        {"w", "zdba", "", {"DibujarTablaVaris"}},
        {"w", "waves", "", {"GenerarSonidoArmonico"}},
        {"w", "wavesoveth", "", {"AnalizarOndas"}},
        {"w", "firdar", "", {"DibujarFirdaria"}},
        {"w", "Dori", "", {"DibujarDiagramaCuerpos"}},
        {"s", "", "", {"DibujarEspiralZodiacal"}},
        // Longer prefixes are tested before the shorter ones they begin with.
        {"w", "kinoSurf2", "", {"DibujarKinoSurf"}},
        {"w", "kinoFurX", "", {"AnalizarImagenFourier"}},
        // "sundial" anywhere, after rows 1 to 6 and before the rest.
        {"w", "libra_sundial", "", {"GenerarSuperficiesLibra"}},
        {"w", "estacsundial", "", {"DibujarCiclos"}},
        {"w", "holsundial", "", {"AnalizarGruposManchas"}},
        {"w", "wavessundial", "", {"AnalizarGruposManchas"}},
        {"w", "el sundial", "", {"AnalizarGruposManchas"}},
        // Names compare exactly, case included.
        {"w", "Kino", "", {"DibujarFiguraCarta"}},
        {"w", "eclipse", "", {"DibujarFiguraCarta"}},
        {"w", "xF=e", "", {"DibujarFiguraCarta"}},
        // Harmonic sums: then the rest, unless "X" ends the choice.
        {"w", "", "chs", {"DibujarSumasDeTerminos", "DibujarFiguraCarta"}},
        {"w", "", "sX", {"DibujarSumasDeTerminos"}},
        {"w", "Eclipse", "s", {"DibujarSumasDeTerminos", "DibujarEclipses"}},
        {"s", "", "s", {"DibujarSumasDeTerminos", "DibujarEspiralZodiacal"}},
        {"w", "F=e", "sX", {"DibujarFormula"}},
        // The strip only by kind, after the eclipse and verification names.
        {"s", "Verify", "", {"DibujarVerificacion"}},
        {"spiral", "cualquiera", "", {"DibujarEspiralZodiacal"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ElegirDibujantes(c.tipo, c.nombre, c.composicion), c.dibujantes)
            << "'" << c.tipo << "' '" << c.nombre << "' '" << c.composicion << "'";
}

TEST(MuestraDeVoz, PorArmonico) {
    struct Caso {
        double armonico;
        const char* archivo;
    };
    const Caso casos[] = {
        {1, "vocal_a.WAV"},     {2.9, "vocal_e.WAV"},    {6.5, "vocal_t.WAV"},  {0.5, "vocal_.WAV"},
        {-3, "vocal_.WAV"},     {7, "mynameis.WAV"},     {9.99, "aaaaa.WAV"},   {12.7, "vocsubra.WAV"},
        {18, "voce____.WAV"},   {19, "noise2.WAV"},      {500, "noise2.WAV"},
    };
    for (const Caso& c : casos) EXPECT_EQ(MuestraDeVoz(c.armonico), c.archivo) << c.armonico;
}

}  // namespace

class Despachador : public EntornoShell {
protected:
    void SetUp() override {
        EntornoShell::SetUp();
        FijarCarpetas(CarpetaDatosArranque);
        CrearCartasCompartidas();
        IniciarMemoria();
        ReservarMemoriaAnillos();
        InstalarDibujantesAnillos();
        DibujantesElemento().clear();
        DibujantesFormula() = TDibujantesFormula{};
        EstadoPagina = TEstadoPagina{};
        ModoLecturaRaton.clear();
        PrepararDispositivoPantalla(dispositivo, lienzo, 600);
        dispositivo.ModoColor = 2;
        lienzo.Limpiar();
        Cargar(c1, "17/5/1948", "10:30");
        Cargar(c2, "3/11/1975", "22:15");
        // Every drawer the dispatcher may call writes down what it got.
        for (const char* n : {"GenerarSuperficiesLibra", "DibujarHipercubo", "DibujarKinoSurf", "AnalizarImagenFourier",
                              "DibujarKino", "DibujarCiclos", "AnalizarGruposManchas", "AnalizarOndas",
                              "GenerarSonidoArmonico", "DibujarHologramaColor", "DibujarDensidadCartasAzar",
                              "DibujarTubo", "DibujarTablaVaris", "DibujarFirdaria", "DibujarCalendarioMensual",
                              "DibujarCuadroVisibles", "DibujarDiagramaCuerpos", "DibujarSumasDeTerminos",
                              "DibujarEclipses", "DibujarVerificacion", "DibujarEspiralZodiacal",
                              "DibujarMapaEstelar"})
            DibujantesElemento()[n] = [this, n](TElementoDibujo& e) {
                llamados.push_back(n);
                vistos.push_back(e);
            };
    }
    void TearDown() override {
        DibujantesElemento().clear();
        DibujantesFormula() = TDibujantesFormula{};
        LiberarMemoriaAnillos();
        LiberarMemoria();
        LiberarCartasCompartidas();
        EntornoShell::TearDown();
    }

    static void Cargar(TCarta& c, const char* fecha, const char* hora) {
        TRegistroNatal r;
        r.Fecha = fecha;
        r.Hora = hora;
        r.DifGMT = "-1:00";
        r.Lugares[0].Latitud = "40:24 N";
        r.Lugares[0].Longitud = "3:41 W";
        ASSERT_TRUE(CargarCartaDeRegistro(r, c));
    }

    void Elemento(const std::string& tipo, const std::string& nombre, const std::string& diseno = "5,3,3/1") {
        DibujarElemento(tipo, nombre, diseno, "clasicos", dispositivo, 10, 20, 300, 200, 1.5, 0.5, cartas);
    }

    LienzoGrabador lienzo{600, 600, 96};
    TDispositivo dispositivo;
    TCarta c1, c2, c3, c4, c5;
    std::array<TCarta*, 5> cartas{&c1, &c2, &c3, &c4, &c5};
    Lista llamados;
    std::vector<TElementoDibujo> vistos;
};

TEST_F(Despachador, TablasDePuntosYCuspidesPorCarta) {
    PuntosDibujados = "lhvemjsunp";
    Elemento("w", "hipercubo", "47a1x2,13z1,25p1,25p2/1");
    ASSERT_EQ(llamados, Lista{"DibujarHipercubo"});
    const TElementoDibujo& e = vistos[0];
    // The design's rings name charts 1 and 2.
    ASSERT_EQ(e.NumCartas, 2);
    EXPECT_EQ(e.Nombre, "hipercubo");
    EXPECT_EQ((std::vector<int>{e.Izquierda, e.Arriba, e.Ancho, e.Alto}), (std::vector<int>{10, 20, 300, 200}));
    EXPECT_EQ(e.FactorGlifos, 1.5);
    EXPECT_EQ(e.FactorTexto, 0.5);
    EXPECT_DOUBLE_EQ(e.Ayanamsa, c1.Ayanamsa());
    for (int j = 1; j <= 2; ++j) {
        TCarta& carta = *cartas[j - 1];
        const TTablaElemento& t = e.Tablas[j];
        ASSERT_EQ(t.Cuenta(), 10) << j;
        for (int k = 0; k < t.Cuenta(); ++k) {
            const TPuntoElemento& p = t.Puntos[k];
            EXPECT_EQ(p.Codigo, std::string(1, PuntosDibujados[k]));
            TPosicion q;
            ASSERT_TRUE(carta.PosicionConCodigo(OpcionesCarta, p.Codigo, q));
            EXPECT_DOUBLE_EQ(p.Longitud, q.Longitud);
            EXPECT_DOUBLE_EQ(p.Latitud, q.Latitud);
            EXPECT_GT(p.Movimiento, -180.0);
            EXPECT_LE(p.Movimiento, 180.0);
        }
        // Daily motions from the next day's positions: the Moon runs 11.7 to
        // 15.4 degrees a day, the Sun 0.95 to 1.02.
        EXPECT_GT(t.Puntos[0].Movimiento, 11.5);
        EXPECT_LT(t.Puntos[0].Movimiento, 15.5);
        EXPECT_GT(t.Puntos[3].Movimiento, 0.94);
        EXPECT_LT(t.Puntos[3].Movimiento, 1.03);
        for (int n = 1; n <= 12; ++n) EXPECT_DOUBLE_EQ(t.Cuspides[n - 1], carta.Cuspide(n)) << n;
    }
    // The tables are of chart 1 and chart 2, not the same chart twice.
    EXPECT_NE(e.Tablas[1].Puntos[0].Longitud, e.Tablas[2].Puntos[0].Longitud);
    EXPECT_EQ(e.Tablas[3].Cuenta(), 0);
}

TEST_F(Despachador, TablaDeTamanoLimitado) {
    // A point set longer than the table stops at its 4573 entries.
    PuntosDibujados = std::string(5000, 'l');
    TCarta siguiente;
    TTablaElemento t;
    LlenarTablaElemento(c1, siguiente, t);
    EXPECT_EQ(t.Cuenta(), MaxPuntosElemento);
}

TEST_F(Despachador, ElConjuntoDePuntosVuelveAunqueElDibujanteFalle) {
    // At an even harmonic the Earth (beside the Sun) and the south node
    // (beside the north node) are left out while the tables are built.
    ArmonicoActual = 2.0;
    PuntosDibujados = "lhetNS";
    Elemento("w", "Dori");
    ASSERT_EQ(vistos.size(), 1u);
    std::string codigos;
    for (const TPuntoElemento& p : vistos[0].Tablas[1].Puntos) codigos += p.Codigo;
    EXPECT_EQ(codigos.find_first_of("tS"), std::string::npos) << codigos;
    EXPECT_EQ(PuntosDibujados, "lhetNS");

    DibujantesElemento()["DibujarDiagramaCuerpos"] = [](TElementoDibujo&) { throw std::out_of_range("fuera"); };
    EXPECT_THROW(Elemento("w", "Dori"), std::out_of_range);
    EXPECT_EQ(PuntosDibujados, "lhetNS");
}

TEST_F(Despachador, LoQueCadaRutaAnade) {
    EdadDirecciones = 41.6;
    ArmonicoActual = 12.7;
    Subarmonico = 2.0;
    for (const char* nombre : {"firdarPeriodos", "Eclipse", "wavesoveth", "waves", "la sundial"}) Elemento("w", nombre);
    ASSERT_EQ(llamados, (Lista{"DibujarFirdaria", "DibujarEclipses", "AnalizarOndas", "GenerarSonidoArmonico",
                               "AnalizarGruposManchas"}));
    EXPECT_EQ(vistos[0].Texto, "Periodosi");
    EXPECT_EQ(vistos[1].EdadRedondeada, 42);
    EXPECT_EQ(vistos[2].Archivo, "vocsubra.WAV");
    EXPECT_EQ(vistos[2].ArchivoSalida, "uuu.WAV");
    EXPECT_EQ(vistos[3].Archivo, "mynameis.WAV");
    EXPECT_EQ(vistos[4].Archivo, "ssg1959.txt");
    EXPECT_DOUBLE_EQ(vistos[0].Oblicuidad, c1.Oblicuidad());
    EXPECT_DOUBLE_EQ(vistos[0].TiempoSidereoLocal, c1.TiempoSidereoLocal());
}

TEST_F(Despachador, SumasArmonicasYSusTerminos) {
    ComposicionRueda = "sSX";
    Subarmonico = 2.6;
    ArmonicoActual = 4.0;
    Elemento("w", "");
    // Only the sums: "X" ends the choice, nothing of the wheel is drawn.
    ASSERT_EQ(llamados, Lista{"DibujarSumasDeTerminos"});
    EXPECT_EQ(vistos[0].Terminos, 31);  // round(12 x 2.6)
    EXPECT_TRUE(vistos[0].ConS);
    EXPECT_EQ(lienzo.Llamadas.size(), 0u);
    EXPECT_NE(ModoLecturaRaton, "c");

    // With "mononoke" in the option text: the largest of the rounded
    // sub-harmonic, the rounded harmonic and the highest active harmonic (5).
    AnadirLineaParametro("1", "mononoke");
    Elemento("w", "");
    EXPECT_EQ(vistos[1].Terminos, 5);
    ArmonicoActual = 7.2;
    Elemento("w", "");
    EXPECT_EQ(vistos[2].Terminos, 7);
}

TEST_F(Despachador, EspiralSinRueda) {
    // The strip never draws the wheel, the star map or the pair grid.
    ComposicionRueda = "chrndzqr*";
    Elemento("s", "");
    EXPECT_EQ(llamados, Lista{"DibujarEspiralZodiacal"});
    EXPECT_EQ(lienzo.Llamadas.size(), 0u);
    EXPECT_NE(ModoLecturaRaton, "c");
}

TEST_F(Despachador, RuedaPorDefecto) {
    // With composition "s" alone the sums come first, then the wheel.
    ComposicionRueda = "chrndzqs";
    Elemento("w", "sin dibujante propio");
    EXPECT_EQ(llamados, Lista{"DibujarSumasDeTerminos"});
    EXPECT_EQ(ModoLecturaRaton, "c");
    EXPECT_GT(lienzo.Contar("Ellipse") + lienzo.Contar("Polyline") + lienzo.Contar("LineTo"), 10);
    // Drawn inside its box.
    for (const auto& ll : lienzo.Llamadas)
        if (ll.Op == "Ellipse") {
            EXPECT_GE(ll.Args[0], 10 - 1);
            EXPECT_LE(ll.Args[2], 310 + 1);
        }
}

TEST_F(Despachador, UnaSolaLecturaDelDisenoDeRueda) {
    // The chart count and the painter read the same design: blanks inside a
    // ring token, and a design of items alone (the default rings), draw.
    struct Caso {
        const char* diseno;
        int cartas;
        const char* anillos;
    };
    for (const Caso& c : {Caso{"47 a1x2,13z1,25p1,25 p2/1", 2, "azpp"}, Caso{"M,1", 1, "apz"}}) {
        SCOPED_TRACE(c.diseno);
        lienzo.Limpiar();
        EXPECT_NO_THROW(Elemento("w", "", c.diseno));
        EXPECT_EQ(CartasNecesarias, c.cartas);
        std::string tipos;
        for (int i = 1; i <= NumAnillos; ++i) tipos += AnillosRueda[i].Tipo;
        EXPECT_EQ(tipos, c.anillos);
        EXPECT_GT(lienzo.Contar("TextOut"), 10);
    }
}

TEST_F(Despachador, CajasVaciasOInvertidas) {
    // "carta=0,0" or negative sizes typed in a page: nothing to see, no failure.
    for (int lado : {0, -50}) {
        EXPECT_NO_THROW(DibujarElemento("w", "", "5,3,3/1", "clasicos", dispositivo, 10, 10, lado, lado, 1, 1, cartas));
        EXPECT_NO_THROW(DibujarElemento("w", "F=rd4", "5,3,3/1", "clasicos", dispositivo, 10, 10, lado, 80, 1, 1, cartas));
    }
}

TEST_F(Despachador, MapaEstelarPedidoPorElPintor) {
    ComposicionRueda = "chrndzq*";
    Elemento("w", "");
    ASSERT_EQ(llamados, Lista{"DibujarMapaEstelar"});
    // The star map fills the inner circle of the zodiac ring.
    const TElementoDibujo& m = vistos[0];
    EXPECT_EQ(m.Ancho, m.Alto);
    EXPECT_EQ(m.Izquierda + m.Ancho / 2, GeometriaFigura.CentroX);
    EXPECT_EQ(m.Ancho, 2 * GeometriaFigura.RadioInterior);
}

TEST_F(Despachador, CadaCartaConSusPropiosPuntos) {
    // Chart 2 could not compute two of chart 1's points. Each chart keeps
    // its own entries and the painter is told to read only as many as the
    // poorer chart holds, so it never reads past chart 2's entries.
    TElementoDibujo e;
    e.NumCartas = 2;
    e.Cartas = cartas;
    for (const char* c : {"l", "h", "v", "e", "m"}) e.Tablas[1].Puntos.push_back({c, 10.0, 0.0, 1.0});
    for (const char* c : {"l", "e", "m"}) e.Tablas[2].Puntos.push_back({c, 20.0, 0.0, 1.0});
    std::array<TCartaFigura, MaxCartasFigura + 1> figura;
    const int n = CartasDeFigura(e, figura);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(figura[1].Puntos.size(), 5u);
    EXPECT_EQ(figura[2].Puntos.size(), 3u);
    EXPECT_EQ(figura[2].Puntos[1].Codigo, "e");
    EXPECT_EQ(figura[2].Efemerides, &c2);
    e.Dispositivo = &dispositivo;
    EXPECT_NO_THROW(DibujarFiguraCarta("47a1x2,13z1,25p1,25p2/1", "clasicos", figura, n, 0.0, 1.0, 1.0, 300, 300, 0, 0,
                                       dispositivo));
}

// ---- Formula graph -----------------------------------------------------------------------------

TEST_F(Despachador, SumasArmonicasPorRango) {
    // Two points of the sum set half a circle apart: the first harmonic
    // cancels, the second adds up to 1 at phase 0.
    TTablaElemento t;
    t.Puntos = {{"e", 0.0, 0.0, 1.0}, {"l", 180.0, 0.0, 13.0}};
    TOndasFormula o;
    SumasArmonicasRango("1-4,basura", o, t);
    ASSERT_EQ(o.Cuenta, 4);
    EXPECT_EQ(o.Armonicos[1], 1.0);
    EXPECT_NEAR(o.Amplitudes[1], 0.0, 1e-6);
    EXPECT_NEAR(o.Amplitudes[2], 1.0, 1e-6);
    EXPECT_NEAR(std::fmod(o.Fases[2] + 1.0, 360.0) - 1.0, 0.0, 1e-4);
    EXPECT_NEAR(o.MayorAmplitud, 1.0, 1e-6);

    struct Caso {
        const char* espectro;
        int cuenta, primero;
    };
    const Caso casos[] = {
        {"5-3", 0, 0},
        {"3", 3, 1},  // no "-": from 1
        {"", 1, 1},
        {"x-y", 1, 1},
        {"1-1000000000", MaxOndasFormula, 1},  // no more than the arrays hold
        {"10-200", MaxOndasFormula, 10},
    };
    for (const Caso& c : casos) {
        SumasArmonicasRango(c.espectro, o, t);
        EXPECT_EQ(o.Cuenta, c.cuenta) << c.espectro;
        if (c.cuenta) {
            EXPECT_EQ(o.Armonicos[1], c.primero) << c.espectro;
        }
        EXPECT_GE(o.MayorAmplitud, 0.01) << c.espectro;
    }
    EXPECT_EQ(o.Armonicos[MaxOndasFormula], 10 + MaxOndasFormula - 1);
}

TEST_F(Despachador, GraficoDeFormula) {
    struct Espectro {
        int cuenta, maximo;
        double escala;
        std::string opciones;
    };
    std::vector<Espectro> espectros, ondas;
    DibujantesFormula().DibujarEspectroArmonico = [&](const TOndasFormula& o, Lienzo&, int, int, int, int, int m,
                                                      double escala) {
        espectros.push_back({o.Cuenta, m, escala, ""});
    };
    DibujantesFormula().DibujarOndaArmonica = [&](const TOndasFormula& o, Lienzo&, int, int, int, int,
                                                  const std::string& opciones, double escala) {
        ondas.push_back({o.Cuenta, 0, escala, opciones});
    };
    // A range that runs backwards gives no waves, and the spectrum is still drawn.
    EspectroArmonico = "5-3";
    Elemento("w", "F=re1");
    ASSERT_EQ(espectros.size(), 1u);
    EXPECT_EQ(espectros[0].cuenta, 0);
    EXPECT_EQ(espectros[0].maximo, 15);
    EXPECT_EQ(espectros[0].escala, 0.01);

    // Written waves: the scale after ":" replaces the largest amplitude.
    DibujantesFormula().LeerOndas = [](const std::string&, TOndasFormula& o) {
        o.Cuenta = 4;
        o.MayorAmplitud = 2.0;
    };
    Elemento("w", "F=xe:0.5");
    EXPECT_EQ(espectros[1].escala, 0.5);
    // The wave graph: the harmonic-scale text times the largest amplitude;
    // "dom" takes the factor alone (the square root of the count when the
    // text is no number).
    EscalaOndas = "0.7";
    Elemento("w", "F=xwgt");
    Elemento("w", "F=xdom");
    EscalaOndas = "auto";
    Elemento("w", "F=xdom");
    ASSERT_EQ(ondas.size(), 3u);
    EXPECT_EQ(ondas[0].opciones, "wgt");
    EXPECT_DOUBLE_EQ(ondas[0].escala, 0.7 * 2.0);
    EXPECT_EQ(ondas[1].opciones, "dom");
    EXPECT_DOUBLE_EQ(ondas[1].escala, 0.7);
    EXPECT_DOUBLE_EQ(ondas[2].escala, 2.0);

    // A reader that claims more waves than the arrays hold is cut to them.
    DibujantesFormula().LeerOndas = [](const std::string&, TOndasFormula& o) { o.Cuenta = 500; };
    Elemento("w", "F=xe");
    EXPECT_EQ(espectros[2].cuenta, MaxOndasFormula);
    EXPECT_TRUE(llamados.empty());
}

TEST_F(Despachador, FigurasPorOndaDeLaFormula) {
    struct Figura {
        std::string tipo;
        double armonico, tono, valor;
        int interior, exterior;
    };
    std::vector<Figura> figuras;
    std::vector<std::string> escalas;
    DibujantesFormula().DibujarProyeccion = [&](bool, int, int, Lienzo&, double h, double, double, double v,
                                                double tono, double, const std::string& tipo, int rMin, int rF, int) {
        figuras.push_back({tipo, h, tono, v, rMin, rF});
    };
    DibujantesFormula().DibujarEscalaArmonica = [&](const std::string& opciones, int, int cx, Lienzo&, double,
                                                    double s, int cy, double, double, double, double, double h) {
        escalas.push_back(opciones + " " + std::to_string(cx) + "," + std::to_string(cy) + " " +
                          std::to_string(int(s)) + " H" + std::to_string(int(h)));
    };
    EspectroArmonico = "1-3";
    Elemento("w", "F=rd4");
    // Two figures per wave, rings from the outside in: F = 100, the ring of
    // wave i from F (n + 2 - i) / (n + 3) to F (n + 3 - i) / (n + 3).
    ASSERT_EQ(figuras.size(), 6u);
    EXPECT_EQ(figuras[0].tipo, "iu");
    EXPECT_EQ(figuras[1].tipo, "i");
    EXPECT_EQ(figuras[0].tono, -1.0);  // harmonic 1: grey, brighter
    EXPECT_EQ(figuras[0].valor, 1.8);
    EXPECT_EQ(figuras[2].armonico, 2.0);
    EXPECT_EQ(figuras[2].valor, 1.0);
    EXPECT_EQ(figuras[0].exterior, 83);
    EXPECT_EQ(figuras[0].interior, 67);
    EXPECT_EQ(figuras[2].exterior, 67);
    EXPECT_EQ(figuras[4].exterior, 50);
    EXPECT_EQ(figuras[4].interior, 33);

    Elemento("w", "F=rd1");
    Elemento("w", "F=rd3");
    // Centred on the box (10, 20, 300, 200), of size R / 2 = 100.
    EXPECT_EQ(escalas, (Lista{"rT 160,120 100 H1", "rT 160,120 100 H1", "rT 160,120 100 H1",
                              "r 160,120 100 H1", "r 160,120 100 H2", "p 160,120 100 H3"}));
}

// The formula graph's captions on a page larger than 1000 pixels are those of
// the page of 1000 grown with it, as the graph is (set at a fixed pixel height,
// they stayed at that page's size).
TEST_F(Despachador, TitulosDeLaFormulaConLaPagina) {
    struct Caso {
        const char* nombre;
        std::string titulo;
    };
    const Caso casos[] = {
        {"F=xwt", "Onda de la lista \xab" "espectro\xbb: la suma de sus t\xe9rminos"},
        {"F=xe", "Espectro de las ondas de la lista \xab" "espectro\xbb"},
        {"F=re", "Espectro de las sumas arm\xf3nicas de la carta 1 (arm\xf3nicos 1-3)"},
    };
    EspectroArmonico = "1-3";
    // The caption's height and its distance from the box's top on a page of `lado` pixels.
    auto titulo = [&](const Caso& c, int lado) -> std::pair<int, int> {
        LienzoGrabador pagina(lado, lado, 96);
        TDispositivo d;
        PrepararDispositivoPantalla(d, pagina, lado);
        d.ModoColor = 2;
        const double k = lado / 1000.0;
        auto R = [&](int n) { return static_cast<int>(std::lround(n * k)); };
        DibujarElemento("w", c.nombre, "5,3,3/1", "clasicos", d, R(20), R(40), R(500), R(400), 1.5, 0.5, cartas);
        const LlamadaLienzo* t = pagina.BuscarTexto(c.titulo);
        if (!t) return {0, 0};
        return {pagina.AlturaFuente(t->Font), t->Args[1] - R(40)};
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto [alto, y] = titulo(c, 1000);
        ASSERT_GE(alto, 11);
        for (int lado : {1200, 1500}) {
            const double k = lado / 1000.0;
            const auto [altoMayor, yMayor] = titulo(c, lado);
            EXPECT_NEAR(altoMayor, k * alto, 0.15 * k * alto) << lado;
            EXPECT_NEAR(yMayor, k * y, 2 * k) << lado;
        }
    }
}

TEST_F(Despachador, MarcoDeLaFormula) {
    ComposicionRueda = "m";
    EspectroArmonico = "1-2";
    Elemento("w", "F=re");
    const auto* r = lienzo.Primera("Rectangle");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Args, (std::vector<int>{11, 21, 309, 219}));
    EXPECT_EQ(r->Pen.Color & 0xFFFFFF, 0x8000u);
    EXPECT_EQ(r->Brush.Estilo, EstiloBrocha::Clara);
}

TEST_F(Despachador, ElMovimientoDiarioEsElDeUnaCartaCompleta) {
    // The next day's chart serves positions only; its motions must be those of
    // a chart computed in full, in every coordinate mode.
    PuntosDibujados = "lhvtemjsunpNSH";
    for (int modo : {ModoEcliptica, ModoAscensionRecta, ModoHorizontal, ModoDomal, ModoGeomagnetico}) {
        SCOPED_TRACE(modo);
        OpcionesCarta.Modo = static_cast<std::uint8_t>(modo);
        TCarta siguiente, completa;
        TTablaElemento t;
        LlenarTablaElemento(c1, siguiente, t);
        completa.FijarLugar(c1.HusoHorario, c1.Latitud, c1.Longitud);
        completa.FijarFecha(c1.Dia + 1.0);
        ASSERT_GT(t.Cuenta(), 10);
        for (const TPuntoElemento& p : t.Puntos) {
            TPosicion q;
            ASSERT_TRUE(completa.PosicionConCodigo(OpcionesCarta, p.Codigo, q)) << p.Codigo;
            double m = NormalizarGrados(q.Longitud - p.Longitud);
            if (m > 180.0) m -= 360.0;
            EXPECT_EQ(p.Movimiento, m) << p.Codigo;
        }
    }
}

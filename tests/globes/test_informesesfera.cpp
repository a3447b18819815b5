// The reports of the sphere point analysis: coordinate texts, pair poles and
// their listings with the size limits, the pole counts of mode p, the third
// poles, the local maxima and the captions.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "entorno_globos.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "platform/texto1252.h"
#include "globes/informesesfera.h"
#include "platform/lienzo_grabador.h"
#include "tests/comun/textoslegibles.h"

using namespace pruebas_globos;

namespace {

std::vector<std::string> Campos(const std::string& t, char sep) {
    std::vector<std::string> f(1);
    for (char c : t) {
        if (c == sep) f.emplace_back();
        else f.back() += c;
    }
    return f;
}

class InformesEsfera : public EntornoGlobos {
protected:
    void SetUp() override {
        EntornoGlobos::SetUp();
        VaciarParametros();
        CrearListaPuntos(l_);
        a_.Rejilla = std::make_unique<TRejillaPuntuacion>();
        a_.CeldasPorFila.assign(1442, 0);
        a_.AnchoCelda.assign(1442, 0.0f);
        a_.Base = "prueba";
        a_.Archivo = "prueba.txt";
    }
    void TearDown() override {
        VaciarParametros();
        EntornoGlobos::TearDown();
    }
    void Poner(int i, double lat, double lon, const char* codigo = "") {
        TPuntoEsfera& p = (*l_)[i];
        p.Latitud = static_cast<float>(lat);
        p.Longitud = static_cast<float>(NormalizarGrados(lon));
        p.Norte = lat >= 0;
        p.Codigo = {codigo[0], codigo[0] ? codigo[1] : '\0'};
        p.Etiqueta = "p" + std::to_string(i);
    }
    void Filas(double paso) {
        GeometriaBusqueda(paso, 1, a_);
        for (int i = 0; i < a_.FilasPorCuadrante; ++i)
            a_.Celdas(i) = CeldasDeFila((i + 0.5) * a_.PasoLatitud, a_.FilasPorCuadrante, false);
    }
    static TVector3 Unit(double lon, double lat) {
        TVector3 v;
        EsfericasACartesianas(v, lon, lat, 1.0);
        return v;
    }
    std::unique_ptr<TListaPuntos> l_;
    TAnalisisEsfera a_;
};

TEST_F(InformesEsfera, TextoCoordenada) {
    const struct {
        const char* par;
        double valor;
        const char* texto;
    } casos[] = {
        {"NS", 63.3, "63.3 N"}, {"EW", -12.25, "12.25 W"}, {"NS", 0, "0.0 N"},
        {"NS", -0.004, "0.0 S"}, {"EW", 266.6, "266.6 E"},
    };
    for (const auto& c : casos) EXPECT_EQ(TextoCoordenada(c.par, c.valor), c.texto) << c.valor;
}

TEST_F(InformesEsfera, CombinarVectoresParPorModo) {
    const TVector3 a = Unit(0, 0), b = Unit(90, 0);
    bool ok = false;
    TVector3 v = CombinarVectoresPar(a, b, 1, ok);  // pole of the equator
    EXPECT_TRUE(ok);
    EXPECT_NEAR(v.z, 1, 1e-6);
    v = CombinarVectoresPar(a, b, 2, ok);  // chord
    EXPECT_NEAR(v.x, -std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(v.y, std::sqrt(0.5), 1e-6);
    v = CombinarVectoresPar(a, b, 3, ok);  // midpoint
    EXPECT_NEAR(v.x, std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(v.y, std::sqrt(0.5), 1e-6);
    // Coincident points have no pole; antipodes no midpoint.
    CombinarVectoresPar(a, a, 1, ok);
    EXPECT_FALSE(ok);
    CombinarVectoresPar(Unit(30, 20), Unit(210, -20), 0, ok);
    EXPECT_FALSE(ok);
}

// The pole line of two points is their normalised cross product, followed by
// the antipode's line with the numbers swapped.
TEST_F(InformesEsfera, ParesDeDosPuntos) {
    Poner(1, 10, 20);
    Poner(2, -35, 140);
    EscribirParesExclusivos(2, *l_, 1, a_);
    const std::vector<std::string> lineas = DividirLineas(LeerTodo("prueba.txc"));
    ASSERT_EQ(lineas.size(), 2u);
    const TVector3 u = Unit(20, 10), w = Unit(140, -35);
    Dir c{double(u.y) * w.z - double(u.z) * w.y, double(u.z) * w.x - double(u.x) * w.z,
          double(u.x) * w.y - double(u.y) * w.x};
    double lat = 0, lon = 0;
    LatLon(c, lat, lon);
    auto campos = [](const std::string& t, std::string& numeros, double& la, double& lo) {
        const std::vector<std::string> f = Campos(t, ';');
        ASSERT_GE(f.size(), 3u);
        numeros = f[0];
        la = std::stod(f[1]);
        lo = std::stod(f[2]);
    };
    std::string n;
    double la = 0, lo = 0;
    campos(lineas[0], n, la, lo);
    EXPECT_EQ(n, "#1/2");
    EXPECT_NEAR(la, lat, 2e-6);
    EXPECT_NEAR(lo, lon, 2e-6);
    campos(lineas[1], n, la, lo);
    EXPECT_EQ(n, "#2/1");
    EXPECT_NEAR(la, -lat, 2e-6);
    EXPECT_NEAR(lo, NormalizarGrados(lon + 180), 2e-6);
}

TEST_F(InformesEsfera, LimitesDeTamanoYNombreTxd) {
    for (int i = 1; i <= 1001; ++i) Poner(i, std::fmod(i * 7.3, 170) - 85, i * 13.1);
    EscribirParesExclusivos(301, *l_, 1, a_);
    EXPECT_EQ(LeerTodo("prueba.txc"), "Demasiados puntos, n=301\r\n");
    fs::remove("prueba.txc");
    EscribirParesExclusivos(1001, *l_, 1, a_);
    EXPECT_FALSE(fs::exists("prueba.txc"));
    // A pole file analysed again writes its poles apart.
    a_.Archivo = "poles.txc";
    a_.Base = "poles";
    EscribirParesExclusivos(3, *l_, 1, a_);
    EXPECT_TRUE(fs::exists("poles.txd"));
    EXPECT_FALSE(fs::exists("poles.txc"));
    EXPECT_EQ(DividirLineas(LeerTodo("poles.txd")).size(), 6u);
}

TEST_F(InformesEsfera, ExclusivSeparaPadresComunes) {
    Poner(1, 10, 20, "AB");
    Poner(2, -35, 140, "BC");
    Poner(3, 50, 250, "XY");
    EscribirParesExclusivos(3, *l_, 1, a_);
    EXPECT_NE(LeerTodo("prueba.txc").find("#1/2;"), std::string::npos);
    AnadirLineaParametro("+", "exclusiv");
    EscribirParesExclusivos(3, *l_, 1, a_);
    const std::string t = LeerTodo("prueba.txc");
    EXPECT_EQ(t.find("#1/2;"), std::string::npos);  // shared "B"
    EXPECT_NE(t.find("#1/3;"), std::string::npos);
    EXPECT_NE(t.find("#2/3;"), std::string::npos);
}

// A pole on the southern half is counted at its antipode.
TEST_F(InformesEsfera, PolosDeParesAlNorte) {
    Filas(10);
    Poner(1, 45, 90);
    Poner(2, 0, 0);
    ArmonicoActual = 1;
    double minimo = 0, maximo = 0;
    ContarPolosDePares(minimo, maximo, 0.125, 1, *l_, 2, a_);
    // (lon 90, lat 45) x (lon 0, lat 0) points to latitude -45, longitude 90.
    const int fila = 4, celdas = a_.Celdas(fila);
    const int celda = static_cast<int>(std::trunc(celdas * 270.0 / 360.0));
    EXPECT_EQ((*a_.Rejilla)(fila, celda + 1), 1.0f);
    EXPECT_EQ(maximo, 1);
    double suma = 0;
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < a_.Celdas(i); ++j) suma += (*a_.Rejilla)(i, j + 1);
    EXPECT_EQ(suma, 1);
    EXPECT_EQ(a_.EtiquetaModo, "(x)");
    EXPECT_NE(a_.Exploracion.find("p* p1 p2"), std::string::npos);
}

TEST_F(InformesEsfera, EtiquetasDeArmonicoDos) {
    Filas(10);
    Poner(1, 10, 20);
    Poner(2, -35, 140);
    Poner(3, 50, 250);
    double minimo = 0, maximo = 0;
    ContarPolosDePares(minimo, maximo, 0.125, 2, *l_, 3, a_);
    EXPECT_EQ(a_.EtiquetaModo, "(-)");
    BuscarTercerosPolos(minimo, maximo, 3, 0.125, 2, *l_, a_);
    EXPECT_EQ(a_.EtiquetaModo, "(-/3p)");
    EXPECT_EQ(a_.TextoArco, "WARNING: This graphic is meaningless in p(-) and p(+)");
    BuscarTercerosPolos(minimo, maximo, 3, 0.125, 1, *l_, a_);
    EXPECT_EQ(a_.EtiquetaModo, "(x/3p)");
    EXPECT_TRUE(a_.TextoArco.empty());

    // The warning reaches the caption's second line.
    BuscarTercerosPolos(minimo, maximo, 3, 0.125, 2, *l_, a_);
    LienzoGrabador lienzo(800, 600);
    TDispositivo d;
    d.Lienzo = &lienzo;
    ConservarDispositivo vigente(d);
    a_.Dispositivo = &d;
    a_.Ancho = 720;
    a_.Alto = 360;
    a_.CirculosPolo = true;
    DibujarPuntosMapa(false, 0, *l_, 0, 0, 1, 1, a_);
    DibujarLeyendaAnalisis('P', 3, 0.125, 10, a_);
    bool aviso = false;
    for (const LlamadaLienzo& c : lienzo.Llamadas)
        if (c.Op == "TextOut" && c.Texto == a_.TextoArco) aviso = true;
    EXPECT_TRUE(aviso);
}

// Three points on one great circle: every pair has the same pole, so each
// first pair finds the later pairs; with a large harmonic each point is its own pole.
TEST_F(InformesEsfera, TercerosPolos) {
    Poner(1, 0, 0);
    Poner(2, 0, 60);
    Poner(3, 0, 130);
    Poner(4, 0, 200);
    a_.ArmonicoGrande = false;
    double minimo = 0, maximo = 0;
    BuscarTercerosPolos(minimo, maximo, 4, 1, 1, *l_, a_);
    const std::string t = LeerTodo("prueba.tx3");
    // First pairs (1,2), (1,3), (2,3) each agree with a later pair.
    EXPECT_NE(t.find("#2/3/1;"), std::string::npos);
    EXPECT_NE(t.find("#3/2/1;"), std::string::npos);
    EXPECT_NE(t.find("#1/2;"), std::string::npos);
    EXPECT_EQ(minimo, 3);
    a_.ArmonicoGrande = true;
    BuscarTercerosPolos(minimo, maximo, 2, 1, 5, *l_, a_);
    EXPECT_EQ(a_.EtiquetaModo, "(itself)");
    const std::vector<std::string> lineas = DividirLineas(LeerTodo("prueba.tx3"));
    ASSERT_EQ(lineas.size(), 4u);
    EXPECT_EQ(lineas[0].substr(0, 5), "#1/1;");
    EXPECT_EQ(lineas[2].substr(0, 5), "#2/2;");
    EXPECT_EQ(minimo, 2);
}

TEST_F(InformesEsfera, MaximosLocales) {
    a_.Flat = true;
    Filas(30);  // 3 rows of 12 cells
    a_.PrimeraFila = 0;
    for (int i = 0; i < 3; ++i) a_.Celdas(i) = 12;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 12; ++j) (*a_.Rejilla)(i, j + 1) = static_cast<float>(j % 6);
    (*a_.Rejilla)(1, 1 + 5) = 9;  // row 1, cell 5 stands out
    EscribirMaximosLocales(a_);
    const std::vector<std::string> lineas = DividirLineas(LeerTodo("prueba.lmx"));
    // Cell 5 of every row (value 5 or 9) beats its neighbours; cell 11 likewise
    // (wrapping to cell 0 on its right). Rows 0 and 2 lose cell 5 to the 9.
    ASSERT_EQ(lineas.size(), 4u);
    EXPECT_EQ(lineas[0], "  345.000   15.000     5.0000    2");
    EXPECT_EQ(lineas[1], "  165.000   45.000     9.0000    0");
}

}  // namespace

// The caption under the score map: the file and its count at the left of the first line whose
// right-aligned text leaves them room, never under that text ("SINcinturoDelta Lat 2.50" once hid
// "n.txt  n 60"). A narrower map sends them to the second line.
TEST_F(InformesEsfera, LeyendaSinTextosEncima) {
    LienzoGrabador lienzo(1000, 600);
    TDispositivo d;
    d.Lienzo = &lienzo;
    ConservarDispositivo vigente(d);
    a_.Dispositivo = &d;
    a_.Archivo = "SINcinturon.txt";
    a_.Izquierda = 10;
    a_.Arriba = 10;
    a_.AltoMapa = 300;
    for (const auto [ancho, fila] : {std::pair{980, 0}, std::pair{560, 1}}) {
        SCOPED_TRACE(ancho);
        lienzo.Limpiar();
        a_.AnchoMapa = ancho;
        DibujarLeyendaAnalisis('Q', 60, 0, 2.5, a_);
        const LlamadaLienzo* archivo = lienzo.BuscarTexto("SINcinturon.txt  n 60");
        ASSERT_NE(archivo, nullptr);
        EXPECT_EQ(archivo->Args[0], a_.Izquierda);
        const int h = lienzo.AlturaFuente(archivo->Font);
        EXPECT_EQ(archivo->Args[1], a_.Arriba + a_.AltoMapa + h / 2 + fila * h);
        EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {0, 0, 1000, 600}));
    }
}

// The legend's first line reads in Spanish in every mode.
TEST_F(InformesEsfera, LeyendaEnCastellano) {
    LienzoGrabador lienzo(1000, 600);
    TDispositivo d;
    d.Lienzo = &lienzo;
    ConservarDispositivo vigente(d);
    a_.Dispositivo = &d;
    a_.Archivo = "puntos.txt";
    a_.Izquierda = 10;
    a_.Arriba = 10;
    a_.AltoMapa = 300;
    a_.AnchoMapa = 980;
    const std::string voronoi = "TESELACIÓN DE VORONOI"_cp;
    const struct {
        char modo;
        std::string texto;
    } casos[] = {{'Z', voronoi}, {'k', "VORONOI ESPECTRAL"}, {'0', "ESQUEMA"}};
    for (const auto& c : casos) {
        lienzo.Limpiar();
        DibujarLeyendaAnalisis(c.modo, 60, 0, 2.5, a_);
        std::string todo;
        for (const std::string& t : lienzo.Textos()) todo += t + "|";
        EXPECT_NE(todo.find(c.texto), std::string::npos) << c.modo << " " << todo;
        for (const char* ingles : {"TESSELLATION", "SPECTRAL VORONOI", "SCHEMATIC"})
            EXPECT_EQ(todo.find(ingles), std::string::npos) << c.modo << " " << todo;
    }
}

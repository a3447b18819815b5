// Spectra of a series text file: block and column choice, record reading by
// file kind, the step listing, the spectrum listings in the three modes, the
// grid switches, the page's sections on the recording canvas, and the blocks
// too small for a spectrum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <numbers>
#include <sstream>
#include <string_view>

#include "entorno_serie.h"
#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "signal/analisisserie.h"
#include "signal/lectorestexto.h"
#include "tests/comun/textoslegibles.h"
#include "tests/comun/figuras.h"

using namespace entorno_serie;

namespace {

struct FilaFur {
    int k = 0, e = 0;
    double periodo = 0, amplitud = 0, fase = 0;
};

std::vector<FilaFur> LeerFur(const std::string& texto) {
    std::vector<FilaFur> filas;
    std::istringstream in(texto);
    FilaFur f;
    while (in >> f.k >> f.e >> f.periodo >> f.amplitud >> f.fase) filas.push_back(f);
    return filas;
}

// The period of the largest amplitude among the positive frequencies.
FilaFur Mayor(const std::vector<FilaFur>& filas) {
    FilaFur mejor;
    for (const FilaFur& f : filas)
        if (f.e > 0 && f.amplitud > mejor.amplitud) mejor = f;
    return mejor;
}

class EspectrosSerie : public ::testing::Test {
protected:
    void SetUp() override {
        guardado_ = DispositivoActual;
        VaciarParametros();
        ArmonicoActual = 1.0;
        EdadDirecciones = 0.0;
        Subarmonico = 1.0;
        lienzo_.FijarTamano(2000, 2000);
        d_.Lienzo = &lienzo_;
        d_.PuntosPulgadaX = d_.PuntosPulgadaY = 96;
        d_.ReferenciaX = d_.ReferenciaY = 96;
        d_.Ancho = d_.Alto = 2000;
        d_.ModoColor = 2;
        registro_.Nombre = "serie_eop04";
    }
    void TearDown() override {
        VaciarParametros();
        ArmonicoActual = 1.0;
        EdadDirecciones = 0.0;
        Subarmonico = 1.0;
        DispositivoActual = guardado_;
    }
    void Parametros(std::initializer_list<const char*> lineas) {
        int l = 0;
        for (const char* p : lineas) TablaParametros[++l] = p;
    }
    void Archivo(const std::string& nombre, const std::string& texto) {
        ASSERT_TRUE(EscribirArchivoSeguro(carpeta_.Ruta() / nombre, texto));
    }
    void Correr(int alto = 1000, int ancho = 1200) {
        CalcularEspectrosSerie(d_, alto, ancho, 0, 0, registro_);
    }
    std::string Leer(const std::string& nombre) { return LeerTodo(carpeta_.Ruta() / nombre); }
    bool Existe(const std::string& nombre) { return fs::exists(carpeta_.Ruta() / nombre); }
    bool HayTexto(const std::string& parte) {
        for (const auto* ll : lienzo_.Buscar("TextOut"))
            if (ll->Texto.find(parte) != std::string::npos) return true;
        return false;
    }
    const LlamadaLienzo* Texto(const std::string& parte) {
        for (const auto* ll : lienzo_.Buscar("TextOut"))
            if (ll->Texto.find(parte) != std::string::npos) return ll;
        return nullptr;
    }

    // 60 irregularly spaced lines of an "eop04"-like file: column 1 a cosine
    // of 13.6605 days (amplitude 5), the other seven columns small constants.
    static std::string CosenoIrregular(int lineas = 60, double periodo = 13.6605) {
        std::string t;
        double tiempo = 50000.0;
        for (int k = 0; k < lineas; ++k) {
            tiempo += 1.0 + 0.37 * ((k * 7919) % 11) / 10.0;
            char b[200];
            std::snprintf(b, sizeof b, "%.4f %.6f 1 2 3 4 5 6 7\n", tiempo,
                          5.0 * std::cos(2 * std::numbers::pi * tiempo / periodo));
            t += b;
        }
        return t;
    }

    inline static const fs::path carpetaInicial_ = fs::current_path();
    CarpetaPropia carpeta_;
    TDispositivo guardado_, d_;
    LienzoGrabador lienzo_{2000, 2000, 96};
    TRegistroNatal registro_;
};

TEST_F(EspectrosSerie, BloqueColumnaYPasoSalenDeEdadYArmonico) {
    struct Caso {
        double edad, armonico;
        const char* parametro;
        long long bloque, largo;
        int columna, paso;
        long long salto;
    } casos[] = {
        {0.0, 1.0, "", 0, 1024, 1, 1, 0},
        {2.005, 1.0, "", 2, 500, 1, 1, 2},
        {-2.005, 1.0, "dataskip=7", 2, 500, 1, 1, 7 + 2 * 500},
        {2.005, -4.0, "", 2, 500, 1, 4, 8},
        {0.0, 11.0, "", 0, 1024, 8, 1, 0},
        {0.0, 0.2, "", 0, 1024, 1, 1, 0},
    };
    for (const Caso& c : casos) {
        VaciarParametros();
        TablaParametros[1] = c.parametro;
        TContextoEspectros x;
        FijarBloqueSerie(x, c.edad, c.armonico);
        SCOPED_TRACE(testing::Message() << c.edad << " " << c.armonico);
        EXPECT_EQ(x.Bloque, c.bloque);
        EXPECT_EQ(x.Largo, c.largo);
        EXPECT_EQ(x.Columna, c.columna);
        EXPECT_EQ(x.Paso, c.paso);
        EXPECT_EQ(x.Salto, c.salto);
    }
}

TEST_F(EspectrosSerie, RegistrosSegunLaClaseDeArchivo) {
    // eopc03: three header lines, two lines a record, values in thousandths.
    {
        TContextoEspectros c;
        LectorNumeros l = AbrirArchivoSerie(c, "x_eopc03.txt",
                                            "cabecera uno\ncabecera 2\n3\n50000.5 0.125 -0.25 9 9\nsegunda linea 7\n"
                                            "50001.5 0.5 1.5\n8 8 8\n");
        double t = 0;
        std::array<double, 9> v{};
        ASSERT_TRUE(LeerRegistroSerie(c, l, t, v));
        EXPECT_DOUBLE_EQ(t, 50000.5);
        EXPECT_DOUBLE_EQ(v[1], 125.0);
        EXPECT_DOUBLE_EQ(v[2], -250.0);
        EXPECT_DOUBLE_EQ(v[3], 0.0);
        ASSERT_TRUE(LeerRegistroSerie(c, l, t, v));
        EXPECT_DOUBLE_EQ(t, 50001.5);
        EXPECT_DOUBLE_EQ(v[2], 1500.0);
        EXPECT_FALSE(LeerRegistroSerie(c, l, t, v));
        EXPECT_EQ(c.Unidad, "mcsa");
    }
    // WDC: the title line names the series; one value a line, the rest discarded.
    {
        TContextoEspectros c;
        LectorNumeros l = AbrirArchivoSerie(c, "kyoto_wdc.txt", "Indice horario WDC 1990\n10 5 99 99\n11 6\n");
        EXPECT_EQ(c.Archivo, "Indice horario WDC 1990");
        EXPECT_EQ(c.Unidad, "\"D");
        double t = 0;
        std::array<double, 9> v{};
        ASSERT_TRUE(LeerRegistroSerie(c, l, t, v));
        EXPECT_DOUBLE_EQ(v[1], 5.0);
        EXPECT_DOUBLE_EQ(v[2], 0.0);
        ASSERT_TRUE(LeerRegistroSerie(c, l, t, v));
        EXPECT_DOUBLE_EQ(t, 11.0);
    }
    // Unit labels by kind, later kinds winning.
    struct Caso {
        const char* nombre;
        std::string unidad;
    } casos[] = {
        {"a.txt", "mcsa"},          {"b_eop04.txt", "mlsa"},  {"wwne.txt", "n*(Mm/s)^2"},
        {"wwnn.txt", "nºPr"_cp},    {"wwnp.txt", "n*(Mm/s)"}, {"wwnv.txt", "Km/s"},
        {"ssn_wwnv.txt", "nºSS"_cp},
    };
    for (const Caso& k : casos) {
        TContextoEspectros c;
        AbrirArchivoSerie(c, k.nombre, "");
        EXPECT_EQ(c.Unidad, k.unidad) << k.nombre;
    }
    // Text that is no number stops with a Spanish message.
    TContextoEspectros c;
    LectorNumeros l = AbrirArchivoSerie(c, "a.txt", "1 2 3 x 5 6 7 8 9\n");
    double t = 0;
    std::array<double, 9> v{};
    EXPECT_THROW(LeerRegistroSerie(c, l, t, v), std::runtime_error);
}

TEST_F(EspectrosSerie, TablaDeSaltosComoLaHechaAMano) {
    // Steps (dt, |dv|): (1, 1), (1, 3), (0.5, 0.05); the first record only sets t.
    Archivo("serie_eop04.txt", "0 0 0 0 0 0 0 0 0\n1 1 0 0 0 0 0 0 0\n2 4 0 0 0 0 0 0 0\n2.5 4.05 0 0 0 0 0 0 0\n");
    Correr();
    const std::string esperado =
        "   0    0.00000   0    00   50  63  79 100 126 158 200 251 316 398 501 631 794   1   1   2   2   3\n"
        "   0    0.00000   0    00    1   0   0   0   0   0   0   0   0   0   0   0   0   1   0   0   0   1\n"
        "  -3    0.5012d -13    1t    1   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0\n"
        "   0    1.0000d -13    2t    0   0   0   0   0   0   0   0   0   0   0   0   0   1   0   0   0   1\n";
    EXPECT_EQ(Leer("deltas1.zil"), esperado);
}

TEST_F(EspectrosSerie, EdadCeroGuarda1025PuntosYUnRetrocesoCortaLaLectura) {
    std::string t;
    for (int k = 0; k < 1100; ++k) t += std::to_string(50000 + k) + " " + std::to_string(k % 7) + " 0 0 0 0 0 0 0\n";
    Archivo("serie_eop04.txt", t);
    Correr();
    auto total = [&] {
        std::istringstream in(Leer("deltas1.zil"));
        std::string linea;
        std::getline(in, linea);
        std::getline(in, linea);
        std::istringstream cols(linea.substr(26));
        long long suma = 0, x = 0;
        while (cols >> x) suma += x;
        return suma;
    };
    EXPECT_EQ(total(), 1025);

    // Times going backwards once: only the points before the step back are stored.
    std::string r;
    for (int k = 0; k < 40; ++k) r += std::to_string(50000 + (k < 30 ? k : k - 20)) + " 1 0 0 0 0 0 0 0\n";
    Archivo("serie_eop04.txt", r);
    Correr();
    EXPECT_EQ(total(), 29);
}

// A unit impulse in the first record, zeros after it: its spectrum is flat
// (every frequency of the same amplitude). With the first record left out
// the series held only zeros and the spectrum was empty. The page counts the
// first record among its data and starts at its date.
TEST_F(EspectrosSerie, ElPrimerRegistroEntraEnElEspectro) {
    std::string t;
    for (int k = 0; k < 10; ++k) t += std::to_string(50000 + k) + (k == 0 ? " 1" : " 0") + " 0 0 0 0 0 0 0\n";
    Archivo("serie_eop04.txt", t);
    Parametros({"losdatos", "sharp"});
    Correr();
    const auto filas = LeerFur(Leer("qrxfur.zil"));
    ASSERT_GT(filas.size(), 100u);
    double menor = 1e300, mayor = 0;
    for (const FilaFur& f : filas)
        if (f.e > 0) {
            menor = std::min(menor, f.amplitud);
            mayor = std::max(mayor, f.amplitud);
        }
    EXPECT_GT(menor, 0.0);
    EXPECT_NEAR(menor / mayor, 1.0, 1e-3);
    EXPECT_TRUE(HayTexto(" datos " + FechaATextoCompleto(JulianoReducidoADia(50000))));
}

TEST_F(EspectrosSerie, CosenoDe13DiasEnModosDatosYSimulado) {
    Archivo("serie_eop04.txt", CosenoIrregular());
    Parametros({"losdatos"});
    Correr();
    auto filas = LeerFur(Leer("qrxfur.zil"));
    ASSERT_EQ(filas.size(), 1024u);
    const FilaFur d = Mayor(filas);
    const double T = filas[1].periodo;  // period of e = 1 is the whole span
    EXPECT_LE(std::fabs(d.e - T / 13.6605), 1.0) << d.periodo;
    EXPECT_TRUE(HayTexto(" Datos C#1: Log(A)/Log(P) "));

    // The simulated cosine at the same times peaks at the same place; the
    // data column is replaced by noise-free other values to show it is not read.
    Archivo("serie_eop04.txt", CosenoIrregular(60, 3.1));
    Parametros({"simulado"});
    lienzo_.Limpiar();
    Correr();
    const FilaFur s = Mayor(LeerFur(Leer("qrxfur.zil")));
    EXPECT_LE(std::fabs(s.e - T / 13.6605), 1.0) << s.periodo;
    EXPECT_TRUE(HayTexto(" Simulado (ps=13.661): Log(A)/Log(P) "));
}

TEST_F(EspectrosSerie, ModoMuestralGuardaLaMediaYDaLaAutocorrelacion) {
    Archivo("serie_eop04.txt", CosenoIrregular());
    Correr();
    const auto filas = LeerFur(Leer("qrxfur.zil"));
    ASSERT_FALSE(filas.empty());
    // Constant 2000 at every sampled slot, mean kept: slot 1 holds K * 2000.
    EXPECT_NEAR(filas[0].amplitud, 2000.0, 1e-3);

    const std::string cor = Leer("qrxcor.zil");
    std::istringstream in(cor);
    std::string linea;
    double mayor = -1e300, primera = 0;
    int n = 0;
    while (std::getline(in, linea)) {
        ASSERT_EQ(linea.size(), 46u) << linea;
        EXPECT_EQ(linea[17], ' ');
        EXPECT_EQ(linea[30], ' ');
        const double re = std::stod(linea.substr(31));
        if (n == 0) primera = re;
        mayor = std::max(mayor, re);
        ++n;
    }
    EXPECT_EQ(n, 1024);
    EXPECT_DOUBLE_EQ(primera, mayor);
    EXPECT_TRUE(HayTexto("AutoCorrelación"_cp));

    // In data mode a constant column loses its mean: slot 1 is empty.
    std::string constante;
    for (int k = 0; k < 60; ++k) constante += std::to_string(50000 + 1.5 * k) + " 7 0 0 0 0 0 0 0\n";
    Archivo("serie_eop04.txt", constante);
    Parametros({"losdatos", "sharp"});
    Correr();
    EXPECT_NEAR(LeerFur(Leer("qrxfur.zil"))[0].amplitud, 0.0, 1e-6);
}

TEST_F(EspectrosSerie, ConmutadoresDeLaRejilla) {
    Archivo("serie_eop04.txt", CosenoIrregular());
    struct Caso {
        std::vector<const char*> parametros;
        double armonico;
        const char* lugar;
        std::size_t lineas;
        double periodoUno;  // period of e = 1, 0 when not fixed by the case
    } casos[] = {
        {{}, 1.0, "", 1024, 0},
        {{"FFTboost=3"}, 1.0, "", 4096, 0},
        {{"FFTboost=2"}, 1.0, "", 2048, 0},
        {{"FFTboost=2"}, 1.0, "Fb=1", 1024, 0},
        {{}, -4.0, "", 4096, 0},
        {{}, 1.0, "dt=0.5", 1024, 512.0},
        {{"byday=0.25"}, 1.0, "", 1024, 256.0},
        {{"periodograma=4", "losdatos"}, 1.0, "", 1024, 0},
    };
    for (const Caso& c : casos) {
        VaciarParametros();
        int l = 0;
        for (const char* p : c.parametros) TablaParametros[++l] = p;
        ArmonicoActual = c.armonico;
        registro_.Lugares[0].Lugar = c.lugar;
        Correr();
        const auto filas = LeerFur(Leer("qrxfur.zil"));
        SCOPED_TRACE(c.lugar);
        EXPECT_EQ(filas.size(), c.lineas);
        if (c.periodoUno > 0) {
            EXPECT_NEAR(filas.at(1).periodo, c.periodoUno, 1e-6);
        }
    }
    // With "periodograma" the summed segments cover the whole span: the
    // cosine still peaks near its period and the title carries the factor.
    EXPECT_TRUE(HayTexto("[x4] "));
    const FilaFur p = Mayor(LeerFur(Leer("qrxfur.zil")));
    EXPECT_NEAR(p.periodo, 13.66, 4.0);
}

TEST_F(EspectrosSerie, SeccionesDeLaPaginaEnModoMuestral) {
    Archivo("serie_eop04.txt", CosenoIrregular());
    ArmonicoActual = 1.2;  // gap limit 2 days
    Correr(1000, 1200);
    const int th = lienzo_.AlturaFuente(lienzo_.Font);
    const LlamadaLienzo* saltos = Texto("Saltos de C#1 en menos de 48.0 horas");
    ASSERT_NE(saltos, nullptr);
    EXPECT_EQ(saltos->Args[1], 300 - Round(3.5 * th));  // halves to the even neighbour
    EXPECT_EQ(saltos->Args[0] + lienzo_.TextWidth(saltos->Texto), 1200);
    const LlamadaLienzo* datos = Texto(" datos ");
    ASSERT_NE(datos, nullptr);
    // 60 points stored, the first record among them; the last shown is one before the last stored.
    EXPECT_EQ(datos->Texto.substr(0, 9), "59 datos ");
    EXPECT_EQ(datos->Args[1], 300 - Round(2.5 * th));
    EXPECT_TRUE(HayTexto("Nx "));
    // The step histogram's axis is numbered in hours and named, its bars and
    // marks are explained; the autocorrelation's lag axis runs 0 to 10 days;
    // the spectrum's axes are named.
    for (const char* t : {"horas", "0", "5", "10", "desfase", "amplitud", "P (días)"})
        EXPECT_TRUE(lienzo_.BuscarTexto(Utf8A1252(t))) << t;
    EXPECT_TRUE(HayTexto("salto entre datos (horas): barras grises"));
    // The log-period spectrum in the lower three fifths of the spectrum area.
    const LlamadaLienzo* titulo = Texto("Espectro Muestral");
    ASSERT_NE(titulo, nullptr);
    const int yb = 1000 - 3 * th - static_cast<int>(Round(1.5 * th));
    EXPECT_EQ(titulo->Args[1], yb + 3 * th);
    // Steps of 1..1.4 days are within the 2-day limit: the algebra text
    // holds a block of six assignments per point.
    const std::string maple = Leer("maple1.zil");
    EXPECT_NE(maple.find("#tj:="), std::string::npos);
    EXPECT_NE(maple.find("W[6]:=evalf(exp(-(T[6]/sigma)^2/2)): \n"), std::string::npos);
}

TEST_F(EspectrosSerie, VeryespeDibujaSoloLosPaneles) {
    Archivo("serie_eop04.txt", CosenoIrregular());
    Parametros({"veryespe"});
    Subarmonico = 3.0050;
    Correr(1000, 1200);
    EXPECT_FALSE(HayTexto("Saltos de"));
    EXPECT_FALSE(HayTexto("Nx "));
    EXPECT_FALSE(HayTexto("AutoCorrelación"_cp));
    EXPECT_TRUE(HayTexto(" datos "));
    EXPECT_TRUE(HayTexto("/Frec "));
    EXPECT_TRUE(Existe("maple1.zil"));
    // Four bands of 50 slots from slot 3, labelled every 5 slots: slots
    // 6, 11, ..., 51 in the first band, 56..101 in the second and so on.
    const double T = LeerFur(Leer("qrxfur.zil")).at(1).periodo;
    EXPECT_TRUE(HayTexto(FormatearReal("11.4", T / 5)));    // slot 6
    EXPECT_TRUE(HayTexto(FormatearReal("11.4", T / 195)));  // slot 196, last band
    EXPECT_FALSE(HayTexto(FormatearReal("11.4", T / 6)));   // slot 7 is not labelled
    // The panels alone keep room at the box's top: the data line, the names of
    // the axes and the key of the dots' phase colours stand inside it, and no
    // dot (the largest amplitude's included) reaches above it.
    const LlamadaLienzo* datos = Texto(" datos ");
    ASSERT_NE(datos, nullptr);
    EXPECT_GE(datos->Args[1], 0);
    EXPECT_TRUE(HayTexto("amplitud (escala logarítmica) contra periodo (días)"_cp));
    for (const char* fase : {"0°", "90°", "180°", "270°"}) EXPECT_TRUE(HayTexto(Utf8A1252(fase))) << fase;
    for (const auto* e : lienzo_.Buscar("Ellipse")) EXPECT_GE(std::min(e->Args[1], e->Args[3]), 0);
    // No label of a logarithmic axis reads as zero.
    for (const std::string& t : lienzo_.Textos()) {
        const std::string r = Recortar(t);
        EXPECT_TRUE(r.empty() || r.find_first_not_of("0.") != std::string::npos) << "\"" << t << "\"";
    }
}

TEST_F(EspectrosSerie, LimiteDeHuecosConFraccionCero) {
    // Steps of 0.005 days (7.2 minutes) in the middle, 1 day elsewhere.
    std::string t;
    double tiempo = 50000;
    for (int k = 0; k < 30; ++k) {
        tiempo += (k >= 10 && k < 14) ? 0.005 : 1.0;
        t += std::to_string(tiempo) + " " + std::to_string(k % 3) + " 0 0 0 0 0 0 0\n";
    }
    Archivo("serie_eop04.txt", t);
    ArmonicoActual = 1.0;
    Correr();
    EXPECT_TRUE(HayTexto("en menos de 0.24 horas"));
    const std::string maple = Leer("maple1.zil");
    std::size_t bloques = 0;
    for (std::size_t p = maple.find("#tj:="); p != std::string::npos; p = maple.find("#tj:=", p + 1)) ++bloques;
    EXPECT_EQ(bloques, 4u);  // points 10 to 13 end a short step
}

TEST_F(EspectrosSerie, BloquesSinDatosSuficientes) {
    struct Caso {
        const char* texto;
    } casos[] = {
        {"50000 1 0 0 0 0 0 0 0\n50001 2 0 0 0 0 0 0 0\n"},                         // one point stored
        {"50000 1 0 0 0 0 0 0 0\n50000 2 0 0 0 0 0 0 0\n50000 3 0 0 0 0 0 0 0\n"},  // zero span
        {"50000 1 0 0 0 0 0 0 0\n"},                                                // nothing stored
    };
    for (const Caso& c : casos) {
        fs::remove(carpeta_.Ruta() / "qrxfur.zil");
        lienzo_.Limpiar();
        Archivo("serie_eop04.txt", c.texto);
        EXPECT_NO_THROW(Correr());
        EXPECT_TRUE(HayTexto("sin datos suficientes")) << c.texto;
        EXPECT_TRUE(HayTexto(" datos "));
        EXPECT_FALSE(Existe("qrxfur.zil"));
    }
}

TEST_F(EspectrosSerie, SinVentanasDeCincoPuntosNoHayRetratos) {
    // Steps of 5 days: every five-point window is longer than 10 days, so
    // the portrait scales are undefined; the spectrum is still computed and
    // nothing is drawn far outside the box.
    std::string t;
    for (int k = 0; k < 40; ++k) t += std::to_string(50000 + 5 * k) + " " + std::to_string(k % 4) + " 0 0 0 0 0 0 0\n";
    Archivo("serie_eop04.txt", t);
    ArmonicoActual = 0.9;  // column 1, 9-day gap limit: algebra text is written
    Correr(1000, 1200);
    EXPECT_TRUE(Existe("qrxfur.zil"));
    EXPECT_NE(Leer("maple1.zil").find("#tj:="), std::string::npos);
    EXPECT_TRUE(HayTexto(" datos "));
    for (const auto& ll : lienzo_.Llamadas)
        if (ll.Op == "LineTo" || ll.Op == "MoveTo") {
            EXPECT_GE(ll.Args[0], -50);
            EXPECT_LE(ll.Args[0], 1300);
            EXPECT_GE(ll.Args[1], -50);
            EXPECT_LE(ll.Args[1], 1100);
        }
}

TEST_F(EspectrosSerie, ElNombreDelRegistroEsUnNombreSueltoDeLaCarpeta) {
    fs::create_directories(carpeta_.Ruta() / "sub");
    Archivo("sub/serie.txt", CosenoIrregular());
    Archivo("serie.txt", CosenoIrregular());
    registro_.Nombre = "sub/serie";
    Correr();
    // The folder is dropped: the file of the working folder is read.
    EXPECT_TRUE(Existe("qrxfur.zil"));
    fs::remove(carpeta_.Ruta() / "serie.txt");
    fs::remove(carpeta_.Ruta() / "qrxfur.zil");
    registro_.Nombre = "../sub/serie";
    lienzo_.Limpiar();
    Correr();
    EXPECT_FALSE(Existe("qrxfur.zil"));
    EXPECT_EQ(lienzo_.Llamadas.size(), 0u);
}

// What makes the sample-mode page readable: the step histogram spread over an axis chosen from
// the steps (they all lie between 24 and 33 hours here, not in a corner of a ten-day axis); the
// autocorrelation with a value scale and a lag axis of its own; the spectrum's grid light under
// its curve.
void MuestralSeLee(const LienzoGrabadorCopia& g) {
    // The grey bars of the histogram reach across most of the page's 1200 pixels.
    int izquierda = 1 << 30, derecha = 0;
    for (const LlamadaLienzo* c : g.Buscar("FillRect"))
        if (c->Brush.Color == ColorDeFondo(ColorHsb(0, 0, 0.75))) {
            izquierda = std::min(izquierda, c->Args[0]);
            derecha = std::max(derecha, c->Args[2]);
        }
    EXPECT_GT(derecha - izquierda, 700);
    for (const char* t : {"horas", "24", "desfase", "0.0", "0.5", "1.0"}) EXPECT_NE(g.BuscarTexto(t), nullptr) << t;
    // The value scale stands in the margin left of the bars.
    bool escala = false;
    for (std::size_t i = 0; i < g.Llamadas.size(); ++i)
        if (g.Llamadas[i].Op == "TextOut" && g.Llamadas[i].Texto == "0.5")
            escala = escala || g.Llamadas[i].Args[0] + g.Medidas.at(i).Izquierda + g.Medidas.at(i).Ancho <= izquierda;
    EXPECT_TRUE(escala);
    EXPECT_NE(g.BuscarTexto("AutoCorrelación (la mayor = 1.0) contra el desfase en días"_cp), nullptr);
    // The step portraits say what they are, what their axes hold and what
    // their five colours mark, and no portrait runs over those two lines.
    const LlamadaLienzo* titulo = g.BuscarTexto(
        "Retratos de los saltos: seis lecturas seguidas de C#1, la de antes del salto en (0, 0); x: días, y: cambio de C#1"_cp);
    ASSERT_NE(titulo, nullptr);
    EXPECT_NE(g.BuscarTexto("tramos en orden: "), nullptr);
    EXPECT_NE(g.BuscarTexto("3 (el salto)  "), nullptr);
    const int bajoClave = titulo->Args[1] + 2 * g.Medidas.at(std::size_t(titulo - g.Llamadas.data())).Alto;
    std::set<TColor> tramos;
    for (const LlamadaLienzo* c : g.Buscar("LineTo"))
        for (int j = 2; j <= 6; ++j)
            if (c->Pen.Color == ColorDeDispositivo(ColorHsb(180 - 45 * (j - 1), 1, 1)) && c->Pen.Ancho < 3) {
                tramos.insert(c->Pen.Color);
                EXPECT_GE(std::min(c->Args[1], c->Desde.y), bajoClave);
            }
    EXPECT_EQ(tramos.size(), 5u);
    // The spectrum's grid: the vertical lines sharing one top and foot, at least ten, all light.
    std::map<std::pair<int, int>, std::vector<TColor>> verticales;
    for (const LlamadaLienzo* c : g.Buscar("LineTo"))
        if (c->Args[0] == c->Desde.x && std::abs(c->Args[1] - c->Desde.y) > 100)
            verticales[{std::min(c->Args[1], c->Desde.y), std::max(c->Args[1], c->Desde.y)}].push_back(c->Pen.Color);
    const std::vector<TColor>* rejilla = nullptr;
    for (const auto& [extremos, colores] : verticales)
        if (!rejilla || colores.size() > rejilla->size()) rejilla = &colores;
    ASSERT_NE(rejilla, nullptr);
    EXPECT_GE(rejilla->size(), 10u);
    for (TColor color : *rejilla) EXPECT_GE(std::min({RojoDe(color), VerdeDe(color), AzulDe(color)}), 150) << color;
}

// Pictures: the spectra page of 400 irregular samples of a 13.66-day cosine, in sample mode (step
// portraits, step histogram, autocorrelation, log-period spectrum) and as four frequency panels.
TEST_F(EspectrosSerie, HojasPng) {
    AsegurarAplicacionQt();
    struct Caso {
        const char* archivo;
        std::vector<const char*> parametros;
        double subarmonico;
        const char* descripcion;
    } casos[] = {
        {"signal_espectros_muestral.png", {}, 1.0,
         "Spectra of 400 irregular samples of a 13.66-day cosine in sample mode: step portraits, histogram of the "
         "gaps between samples, autocorrelation bars and the log-log amplitude spectrum against period (days)"},
        {"signal_espectros_paneles.png", {"veryespe", "losdatos"}, 1.0050,
         "The same series in four panels of amplitude (log scale) against period in days, each harmonic's dot "
         "coloured by its phase; the peak near 13.5 days in the first panel"},
    };
    Archivo("serie_eop04.txt", CosenoIrregular(400));
    for (const Caso& c : casos) {
        VaciarParametros();
        int l = 0;
        for (const char* p : c.parametros) TablaParametros[++l] = p;
        Subarmonico = c.subarmonico;
        ArmonicoActual = 1.2;
        auto hoja = CrearLienzoImagen(1200, 1000, 96);
        LienzoGrabadorCopia copia(*hoja);
        TDispositivo d = d_;
        d.Lienzo = &copia;
        CalcularEspectrosSerie(d, 1000, 1200, 0, 0, registro_);
        // Still open on the four-panel page, which gives the portraits' section no
        // height: the data line, the cleared strip and a panel's mark stand above the top.
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, 1200, 1000})) << c.archivo;
        if (c.parametros.empty()) MuestralSeLee(copia);
        const fs::path ruta = carpetaInicial_ / c.archivo;
        DescribirFigura(c.descripcion);
        ASSERT_TRUE(hoja->GuardarPNG(RutaA1252(ruta)));
    }
}

}  // namespace

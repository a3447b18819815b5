// The planetary dance: settings and dates, input records, links, the cell
// tables and spectrum, and the element driven headless through its sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <random>
#include <set>

#include "astronomy/busquedas.h"
#include "astronomy/carta.h"
#include "astronomy/cuerpos.h"
#include "astronomy/codigospunto.h"
#include "astronomy/expresionespunto.h"
#include "astronomy/ciclos.h"
#include "astronomy/graficosestadistica2d.h"
#include "astronomy/vsop87.h"
#include "entorno_carta_cielo.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/limites.h"
#include "foundations/textoopciones.h"
#include "foundations/vistas.h"
#include "platform/fabricalienzos.h"
#include "platform/texto1252.h"
#include "signal/rejilla.h"
#include "sky/danzaplanetas.h"
#include "tests/comun/textoslegibles.h"
#include "tests/comun/entorno.h"

namespace {

using pruebas_cielo::EntornoCartaCielo;
using pruebas_cielo::TRespuestaHoja;
namespace fs = std::filesystem;

TEST(DanzaAjustes, CodigoDeCiclos) {
    const struct {
        const char* entrada;
        const char* salida;
    } casos[] = {
        {"", "eG"},       {"  ", "eG"},   {"m", "mG"},     {"+", "/+h"},     {"<", "/<h"},
        {"e+", "/+e"},    {"+e", "/+e"},  {"j>", "/>j"},   {"ms", "ms"},     {"cG", "cG"},
        {"@zil.dan", "@zil.dan"},         {"=1-1-2000+7x53", "=1-1-2000+7x53"},
    };
    for (const auto& c : casos) EXPECT_EQ(NormalizarCodigoCiclos(c.entrada), c.salida) << c.entrada;
}

TEST(DanzaAjustes, EstiloPorDefecto) {
    const std::pair<const char*, const char*> casos[] = {{"", "Ubr"}, {"r", "rbr"}, {"r/", "r/r"}, {"Wgx", "Wgx"}};
    for (const auto& [e, s] : casos) EXPECT_EQ(NormalizarEstiloDanza(e), s);
}

TEST(DanzaAjustes, UltimaFecha) {
    const double d1 = FechaANumeroDia(2000, 1, 1, 0, 0, 0);
    const struct {
        const char* texto;
        double d1, d2;  // relative to d1
    } casos[] = {
        {"+30", 0, 30},          {"+a10", 0, 3652.422},  {" -5 ", -5, 0},   {"-a1", -365.2422, 0},
        {"+", 0, 1},             {"-", -1, 0},            {"+a", 0, 365.2422},
    };
    for (const auto& c : casos) {
        double a = d1;
        const double b = FechaFinalDanza(c.texto, a);
        EXPECT_NEAR(a - d1, c.d1, 1e-9) << c.texto;
        EXPECT_NEAR(b - d1, c.d2, 1e-9) << c.texto;
    }
    // A relative date in another form is refused by name, not read as one day.
    for (const char* t : {"+26900a", "-5d", "+a2x", "+x5"}) {
        double a = d1;
        try {
            FechaFinalDanza(t, a);
            ADD_FAILURE() << t;
        } catch (const ErrorLimite& e) {
            EXPECT_EQ(std::string(e.what()), std::string("waltz: \"Ultima Fecha\" vale \"") + t +
                                                 "\": escriba +n (d\xED" "as) o +an (a\xF1os), p. ej. \"+a100\".");
        }
        EXPECT_EQ(a, d1) << t;
    }
    // A span of no length or turned backwards holds no date: refused, not an empty dance.
    for (const char* t : {"+a-5", "+-5", "-a-1", "+0", "-a0"}) {
        double a = d1;
        try {
            FechaFinalDanza(t, a);
            ADD_FAILURE() << t;
        } catch (const ErrorLimite& e) {
            EXPECT_EQ(std::string(e.what()), std::string("waltz: \"Ultima Fecha\" vale \"") + t +
                                                 "\": tras el signo va un n\xFAmero de d\xED" "as o a\xF1os mayor que 0, "
                                                 "p. ej. \"+a100\".");
        }
        EXPECT_EQ(a, d1) << t;
    }
    double a = d1;
    EXPECT_DOUBLE_EQ(FechaFinalDanza("", a), 36600.0);
    EXPECT_DOUBLE_EQ(FechaFinalDanza("ayer", a), 36600.0);
    EXPECT_NEAR(FechaFinalDanza("2/1/2000", a), d1 + 1, 1e-9);
}

TEST(DanzaAjustes, SerieRegular) {
    const TSerieRegular s = LeerSerieRegular("=1-1-2000+7x53");
    EXPECT_NEAR(s.Inicio, FechaANumeroDia(2000, 1, 1, 0, 0, 0), 1e-9);
    EXPECT_DOUBLE_EQ(s.Paso, 7.0);
    EXPECT_EQ(s.Cuenta, 53);
    const std::string t = TextoFechasRegulares(s);
    const auto lineas = DividirLineas(t);
    ASSERT_GE(lineas.size(), 53u);
    EXPECT_EQ(lineas[0], " 2000  1  1  0  0  0");
    EXPECT_EQ(lineas[52], " 2000 12 30  0  0  0");  // 2000 is a leap year
    // Missing parts take the defaults; a count below 2 becomes 2.
    const TSerieRegular d = LeerSerieRegular("=5-3-1990");
    EXPECT_DOUBLE_EQ(d.Paso, 1.0);
    EXPECT_EQ(d.Cuenta, 10);
    EXPECT_EQ(LeerSerieRegular("=5-3-1990x1").Cuenta, 2);
    // The dates read back as kind 4 records.
    const auto m = LeerArchivoDanza(4, t);
    ASSERT_EQ(m.size(), 53u);
    EXPECT_NEAR(m[52].Fecha - m[0].Fecha, 364.0, 1e-6);
    EXPECT_DOUBLE_EQ(m[10].Valor, 1.0);
}

// A series code reads its date as every date field does, "d/m/a" or "d-m-a"
// (a time "h:m:s/" may go before it); a date, a step or a count it cannot
// read is refused by name, with the form it takes, never run as another.
TEST(DanzaAjustes, SerieRegularFormasYRechazos) {
    const double d2000 = FechaANumeroDia(2000, 1, 1, 0, 0, 0);
    const struct {
        const char* codigo;
        double inicio, paso;
        long long cuenta;
    } leidos[] = {
        {"=1/1/2000+1x12", d2000, 1, 12},
        {"=1-1-2000+1x12", d2000, 1, 12},
        {"=12:00:00/1/1/2000+0.5x3", d2000 + 0.5, 0.5, 3},
        {"=6:00/1-1-2000+2", d2000 + 0.25, 2, 10},
        {"=1/1/-500x4", FechaANumeroDia(-500, 1, 1, 0, 0, 0), 1, 4},
        {"=29/2/2000+7", FechaANumeroDia(2000, 2, 29, 0, 0, 0), 7, 10},
    };
    for (const auto& c : leidos) {
        const TSerieRegular s = LeerSerieRegular(c.codigo);
        EXPECT_NEAR(s.Inicio, c.inicio, 1e-9) << c.codigo;
        EXPECT_DOUBLE_EQ(s.Paso, c.paso) << c.codigo;
        EXPECT_EQ(s.Cuenta, c.cuenta) << c.codigo;
    }
    const std::pair<const char*, const char*> rechazos[] = {
        {"=1/13/2000+1x12", "la fecha \"1/13/2000\" no es una fecha v\xE1lida"},
        {"=30/2/2000+1x12", "la fecha \"30/2/2000\" no es una fecha v\xE1lida"},
        {"=2000+1x12", "la fecha \"2000\" no es una fecha v\xE1lida"},
        {"=25:00/1/1/2000+1x12", "la fecha \"25:00/1/1/2000\" no es una fecha v\xE1lida"},
        {"=1/1/2000+ax5", "el paso \"a\" no es un n\xFAmero de d\xED" "as mayor que 0"},
        {"=1/1/2000+x5", "el paso \"\" no es un n\xFAmero de d\xED" "as mayor que 0"},
        {"=1/1/2000+0x5", "el paso \"0\" no es un n\xFAmero de d\xED" "as mayor que 0"},
        {"=1/1/2000+-7x5", "el paso \"-7\" no es un n\xFAmero de d\xED" "as mayor que 0"},
        {"=1/1/2000+1x1O", "la cuenta \"1O\" no es un n\xFAmero entero"},
        {"=1/1/2000+1x2.5", "la cuenta \"2.5\" no es un n\xFAmero entero"},
        {"=1/1/2000+1x", "la cuenta \"\" no es un n\xFAmero entero"},
    };
    for (const auto& [codigo, motivo] : rechazos) {
        try {
            LeerSerieRegular(codigo);
            ADD_FAILURE() << codigo;
        } catch (const ErrorLimite& e) {
            EXPECT_EQ(std::string(e.what()), std::string("waltz: \"Ciclos de\" vale \"") + codigo + "\": " + motivo +
                                                 "; escriba =d/m/a+paso x cuenta, p. ej. \"=1/1/2000+7x53\".");
        }
    }
    // Its last date is written as a date of the calendar.
    EXPECT_EQ(RechazoSerieRegular(LeerSerieRegular("=1/1/199999+1000x600")),
              "waltz: \"Ciclos de (a\xF1o de la \xFAltima fecha)\" vale 201639; el m\xE1ximo es 200000.");
    EXPECT_EQ(RechazoSerieRegular(LeerSerieRegular("=1/1/199999+1x300")), "");
}

TEST(DanzaArchivos, TipoPorNombre) {
    const std::pair<const char*, int> casos[] = {{"MAXMIN.TXT", 1}, {"aa_days.txt", 2}, {"DaysSNK.dat", 3},
                                                 {"zil.dan", 4},    {"otro.txt", 0},    {"", 0}};
    for (const auto& [n, k] : casos) EXPECT_EQ(TipoArchivoDanza(n), k) << n;
}

TEST(DanzaArchivos, Registros) {
    const double previo = 1234.5;
    const struct {
        int tipo;
        const char* linea;
        bool leido;
        double fecha;  // -1: the previous date kept
        double valor;
    } casos[] = {
        // kind 2: value after 24 skipped characters; kind 3 after 10.
        {2, "20000115xxxxxxxxxxxxxxxxxxxxxxxx   17", true, FechaANumeroDia(2000, 1, 15, 12, 0, 0), 17},
        {3, "19900301xxxxxxxxxx  112", true, FechaANumeroDia(1990, 3, 1, 12, 0, 0), 112},
        {3, "19900301xxxxxxxxxx", true, FechaANumeroDia(1990, 3, 1, 12, 0, 0), -1},
        {2, "    0115xxxxxxxxxxxxxxxxxxxxxxxx   17", true, -1, -2},  // blank year
        {4, " 2001  2  3  4  5  6", true, FechaANumeroDia(2001, 2, 3, 4, 5, 6), 1},
        {4, "", true, -1, -2},  // end of the file
        {1, "xxxxxxxx 1996.5yyyyyyyyyy 1.0zzzzzzzzzz 2.0 3.0 8.5", true,
         FechaANumeroDia(1996, 1, 1, 0, 0, 0) + 0.5 * 366, 8.5},
        {0, "anything", false, -1, -2},
    };
    for (const auto& c : casos) {
        double fecha = previo, valor = -2;
        EXPECT_EQ(LeerMuestraDanza(c.tipo, c.linea, fecha, valor), c.leido) << c.linea;
        EXPECT_NEAR(fecha, c.fecha < 0 ? previo : c.fecha, 1e-6) << c.linea;
        EXPECT_DOUBLE_EQ(valor, c.valor) << c.linea;
    }
    for (auto [tipo, linea] : {std::pair{1, "xxxxxxxx abc"}, std::pair{4, " 2001  2"}, std::pair{3, "19x00301"}}) {
        double f = 0, v = 0;
        EXPECT_THROW(LeerMuestraDanza(tipo, linea, f, v), std::runtime_error) << linea;
    }
}

TEST(DanzaEnlaces, Normalizar2Pi) {
    const double p = std::numbers::pi;
    const std::pair<double, double> casos[] = {
        {0, 0}, {p, p}, {-p / 2, 1.5 * p}, {5 * p, p}, {-7 * p, p}, {2 * p - 0.0001, -0.0001},
    };
    for (const auto& [x, y] : casos) EXPECT_NEAR(Normalizar2Pi(x), y, 1e-9) << x;
}

TEST(DanzaEspectro, ListaDePicos) {
    TListaPicos l{};
    InsertarPico(l, 1, 1, 5, 0);
    InsertarPico(l, 2, 2, 9, 0);
    InsertarPico(l, 3, 3, 5, 0);  // equal: behind the first 5
    EXPECT_EQ(l[0].ky, 2);
    EXPECT_EQ(l[1].ky, 1);
    EXPECT_EQ(l[2].ky, 3);
    for (int i = 0; i < 40; ++i) InsertarPico(l, 10 + i, 0, 100 + i, 0);
    EXPECT_EQ(l[0].ky, 49);
    EXPECT_EQ(l[29].ky, 20);  // the smaller ones were lost
    EXPECT_EQ(LineaPico({3, 5, 123.75f, 90.0f}), "    3   5    123.8    90.0");
}

TEST(DanzaEspectro, LimitesYTono) {
    const struct {
        char marcador;
        int g, n, ky, kx;
    } casos[] = {{'b', 128, 64, 31, 63}, {'\\', 20, 64, 20, 41}, {'/', 100, 100, 49, 99},
                 {'/', 300, 124, 61, 123}, {'/', 8, 8, 3, 7}};
    for (const auto& c : casos) {
        const TLimitesDanza l = LimitesDanza(c.marcador, c.g);
        EXPECT_EQ(l.n, c.n) << c.g;
        EXPECT_EQ(l.Ky, c.ky) << c.g;
        EXPECT_EQ(l.Kx, c.kx) << c.g;
    }
    EXPECT_DOUBLE_EQ(TonoCeldaDanza(-1, -1, -1, -1), 90.0);  // every mean the same
    EXPECT_DOUBLE_EQ(TonoCeldaDanza(0, 5, 0, 10), 180.0);
    EXPECT_DOUBLE_EQ(TonoCeldaDanza(10, 5, 0, 10), 0.0);
}

// Cells laid on cos(2 pi (3 i + 5 j) / 64): the wave (ky, kx) = (3, 5) leads both lists.
TEST(DanzaEspectro, CosenoDosDimensiones) {
    const entorno::CarpetaPropia propia;
    const fs::path dir = propia.Ruta();
    auto c = std::make_unique<TCeldasDanza>();
    c->Limpiar();
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 64; ++j) {
            c->S(i, j) = static_cast<std::int32_t>(std::lround(
                500 + 300 * std::cos(2 * std::numbers::pi * (3.0 * i + 5.0 * j) / 64)));
            c->K(i, j) = 1;
        }
    EscribirListadoFurDanza(*c, 64);
    TRejillaCompleja r;
    ReservarRejillaCompleja(r);
    TablaARejilla(*c, 64, r);
    TransformarFourier2D(r, 64, 64, 1);
    // Limits that leave out the alias (-3, 59) of the conjugate wave.
    const TListaPicos p = PicosDeRejilla(r, LimitesDanza('\\', 20));
    EXPECT_EQ(p[0].ky, 3);
    EXPECT_EQ(p[0].kx, 5);
    EXPECT_GT(p[0].Amplitud, 10 * p[1].Amplitud);
    std::string fur;
    ASSERT_TRUE(LeerArchivo(dir / "dance.fur", fur));
    const auto lineas = DividirLineas(fur);
    // The first peak line follows the 33 rows (empty, title, 33 x 4 lines, empty).
    const std::string pico = lineas.at(2 + 33 * 4 + 1);
    EXPECT_EQ(pico.substr(0, 8), "   3   5") << pico;
}

TEST(DanzaEspectro, ListadoFurFueraDeTabla) {
    TTablaFourier2D a;
    a(40, 3) = 7;  // row 7 + 33
    const std::string t = TextoListadoFurDanza(a);
    const auto lineas = DividirLineas(t);
    // Row ky = 7: its second line reads row 40; row 8 on have no row there.
    EXPECT_NE(lineas.at(2 + 7 * 4 + 3).find("7.0E+00"), std::string::npos);
    EXPECT_EQ(lineas.at(2 + 8 * 4 + 3).find_first_not_of(" 0.E+"), std::string::npos);
}

// ---- The element, its sheet answered by script ----------------------------------------------

class DanzaPlanetas : public EntornoCartaCielo {
protected:
    void SetUp() override {
        EntornoCartaCielo::SetUp();
        factor_ = FactorLetras();
        d_ = Dispositivo(l_, 900, 900);
        if (!EfemeridesAuxiliar) {
            CrearCartasCompartidas();
            creadas_ = true;
        }
    }
    void TearDown() override {
        FactorLetras() = factor_;
        if (creadas_) LiberarCartasCompartidas();
        EntornoCartaCielo::TearDown();
    }
    TResultadoDanza Dibujar(const std::string& ciclos, const std::string& estilo, const std::string& d1,
                            const std::string& d2, double dt, std::map<std::string, std::string> respuestas = {}) {
        guion.push_back({std::move(respuestas)});
        return DibujarDanzaPlanetas(ciclos, estilo, d1, d2, dt, 20, 20, 860, 860, d_, false);
    }
    bool HayTexto(const std::string& parte) const {
        for (const auto& c : l_.Llamadas)
            if (c.Op == "TextOut" && c.Texto.find(parte) != std::string::npos) return true;
        return false;
    }
    int Cuenta(const std::string& op) const {
        int n = 0;
        for (const auto& c : l_.Llamadas) n += c.Op == op;
        return n;
    }
    LienzoGrabador l_;
    TDispositivo d_;
    double factor_ = 1.0;
    bool creadas_ = false;
};

TEST_F(DanzaPlanetas, AnioTropicoGeocentrico) {
    const TOpcionesCarta antes = OpcionesCarta;
    const auto r = Dibujar("eG:j:e:T", "Ubr", "1/1/1900", "+a100", 300, {{"11", "g"}});
    ASSERT_TRUE(r.Dibujado);
    EXPECT_NEAR(r.Muestras, 100, 2);
    EXPECT_NEAR(r.PeriodoLineal, 365.2422, 0.01);
    EXPECT_NEAR(r.IntervaloMedio, 365.2422, 0.05);
    EXPECT_EQ(OpcionesCarta, antes);
    EXPECT_TRUE(Existe("dance.mod"));
    EXPECT_EQ(DividirLineas(Trabajo("__Dance.dat")).size(), static_cast<std::size_t>(r.Muestras));
    EXPECT_TRUE(HayTexto("Periodo (por ajuste lineal) eG"));
}

TEST_F(DanzaPlanetas, SheetSinArchivoYClaves) {
    Dibujar("eG:j:e:T|3", "Ubr", "1/1/2000", "+30", 5, {{"11", "g"}});
    ASSERT_EQ(vistas.size(), 1u);
    ASSERT_EQ(titulos[0], "Ajustes de la danza de los planetas");
    std::vector<std::string> claves;
    for (const auto& fila : vistas[0]) claves.push_back(Recortar(fila[0]));
    // Every prompt has its row, the empty "Coord. para Presentación" too.
    EXPECT_EQ(claves, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    EXPECT_EQ(Valor(vistas[0], "1"), "eG");
    EXPECT_EQ(Valor(vistas[0], "5"), "3");
    EXPECT_EQ(Recortar(*Valor(vistas[0], "9")), "5.00");
}

// The sheet proposes the design's whole cycles code, at every draw where none was typed: cut to
// two characters "/+l" would be Mercury's perihelia and a series no series.
// A code typed in the sheet is kept by "dance.mod" for a design that gives none.
TEST_F(DanzaPlanetas, HojaProponeElCodigoEnteroDelDiseno) {
    Escribir("zil.dan", " 2000  1  1  0  0  0\r\n 2000  1  2  0  0  0\r\n 2000  1  3  0  0  0\r\n");
    const struct {
        const char* ciclos;
        const char* propuesto;
        const char* corrido;
    } casos[] = {
        {"/+l:j:T:T", "/+l", "/+l"},
        {"=1-1-2000+1x12:j:e:T", "=1-1-2000+1x12", "@zil.dan"},
        {"@zil.dan:j:e:T", "@zil.dan", "@zil.dan"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ciclos);
        for (int vez = 0; vez < 2; ++vez) {  // "Calcular" twice
            vistas.clear();
            const auto r = Dibujar(c.ciclos, "rtr", "1/1/2000", "+a1", 1);
            ASSERT_EQ(vistas.size(), 1u);
            EXPECT_EQ(Valor(vistas[0], "1"), c.propuesto);
            EXPECT_EQ(r.Ciclos, c.corrido);
            EXPECT_GT(r.Muestras, 2);
        }
    }
    EXPECT_EQ(DividirLineas(Trabajo("zil.dan")).size(), 12u);
    // Typed in the sheet, a whole code is what runs and what the next sheet offers.
    auto r = Dibujar(":j:T:T", "rtr", "1/1/2000", "+a1", 1, {{"1", "/-l"}});
    EXPECT_EQ(r.Ciclos, "/-l");
    vistas.clear();
    r = Dibujar(":j:T:T", "rtr", "1/1/2000", "+a1", 1);
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(Valor(vistas[0], "1"), "/-l");
    EXPECT_EQ(r.Ciclos, "/-l");
}

// The sheet keeps what was typed while the same design is drawn again
// ("Calcular"): the code and the dates typed run again and are what the
// sheet offers; the design edited offers its own values again.
TEST_F(DanzaPlanetas, HojaConservaLoTecleadoMientrasElDisenoNoCambia) {
    const std::map<std::string, std::string> tecleado = {{"1", "cG"}, {"7", "1/1/2001"}, {"8", "+20"}};
    auto r = Dibujar("eG:j:T:T", "rtr", "1/1/1950", "+a60", 1, tecleado);
    EXPECT_EQ(r.Ciclos, "cG");
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        vistas.clear();
        r = Dibujar("eG:j:T:T", "rtr", "1/1/1950", "+a60", 1);
        ASSERT_EQ(vistas.size(), 1u);
        for (const auto& [clave, valor] : tecleado) EXPECT_EQ(Valor(vistas[0], clave), valor) << clave;
        EXPECT_EQ(r.Ciclos, "cG");
        EXPECT_NEAR(r.D1, FechaANumeroDia(2001, 1, 1, 0, 0, 0), 1e-9);
        EXPECT_NEAR(r.D2 - r.D1, 20, 1e-9);
        EXPECT_EQ(r.Muestras, 20);
    }
    EXPECT_NE(Trabajo("dance.mod").find("8=+20"), std::string::npos);
    // The design's last date edited: the design's values come back.
    vistas.clear();
    r = Dibujar("eG:j:T:T", "rtr", "1/1/1950", "+a61", 1);
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(Valor(vistas[0], "1"), "eG");
    EXPECT_EQ(Valor(vistas[0], "7"), "1/1/1950");
    EXPECT_EQ(Valor(vistas[0], "8"), "+a61");
    EXPECT_EQ(r.Ciclos, "eG");
}

// Answers that leave no date to sample are refused by name with the range
// before anything is drawn or written: a span of no more than 0.4 x "Mínimo
// dt", a last date before the first, a passage search of a body that has
// none. A run that finds no date in its span says so in the empty figure.
TEST_F(DanzaPlanetas, DanzasSinFechasSeRehusanODicenPorQue) {
    const struct {
        const char* ciclos;
        const char* ultima;
        double dt;
        const char* mensaje;
    } rechazos[] = {
        {"cG:j:e:T", "+a0.0001", 1,
         "waltz: \"Ultima Fecha\" vale \"+a0.0001\", 0.03652422 d\xED" "as desde \"Primera Fecha\", en los que no cae "
         "ninguna fecha; el lapso ha de pasar de 0.4 d\xED" "as (0.4 x \"M\xEDnimo dt\")."},
        {"eG:j:e:T", "+1e-9", 300,
         "waltz: \"Ultima Fecha\" vale \"+1e-9\", * d\xED" "as desde \"Primera Fecha\", en los que no cae ninguna "
         "fecha; el lapso ha de pasar de 120 d\xED" "as (0.4 x \"M\xEDnimo dt\")."},
        {"eG:j:e:T", "+a1e-300", 1,
         "waltz: \"Ultima Fecha\" vale \"+a1e-300\", * d\xED" "as desde \"Primera Fecha\", en los que no cae "
         "ninguna fecha; el lapso ha de pasar de 0.4 d\xED" "as (0.4 x \"M\xEDnimo dt\")."},
        {"cG:j:e:T", "1/1/1990", 1,
         "waltz: \"Ultima Fecha\" vale \"1/1/1990\", -3652 d\xED" "as desde \"Primera Fecha\", en los que no cae ninguna "
         "fecha; el lapso ha de pasar de 0.4 d\xED" "as (0.4 x \"M\xEDnimo dt\")."},
        {"/+n:j:e:T", "+a50", 1,
         "waltz: \"Ultima Fecha\" vale \"+a50\", 18262.11 d\xED" "as desde \"Primera Fecha\", en los que no cae ninguna "
         "fecha; el lapso ha de pasar de 29899.95 d\xED" "as (medio periodo de n)."},
        {"/<e:j:e:T", "+a10", 1,
         "waltz: \"Ciclos de\" vale \"/<e\": los pasos por la ecl\xEDptica (\"<\", \">\") se buscan para l, h, v, m, "
         "j, s, u, n y p."},
        {">x:j:e:T", "+a10", 1,
         "waltz: \"Ciclos de\" vale \"/>x\": los pasos por la ecl\xEDptica (\"<\", \">\") se buscan para l, h, v, m, "
         "j, s, u, n y p."},
        {"/+G:j:e:T", "+a10", 1,
         "waltz: \"Ciclos de\" vale \"/+G\": el perihelio y el afelio (\"+\", \"-\") se buscan para l, h, v, e, m, "
         "j, s, u, n y p."},
    };
    for (const auto& c : rechazos) {
        SCOPED_TRACE(std::string(c.ciclos) + " " + c.ultima);
        Escribir("__Dance.dat", "muestras anteriores\r\n");
        l_.Limpiar();
        try {
            Dibujar(c.ciclos, "Ubr", "1/1/2000", c.ultima, c.dt);
            ADD_FAILURE() << "sin rechazo";
        } catch (const ErrorLimite& e) {
            // "*": a span left to the rounding of the day numbers.
            const std::string m = e.what(), esperado = c.mensaje;
            const std::size_t asterisco = esperado.find('*');
            if (asterisco == std::string::npos) {
                EXPECT_EQ(m, esperado);
            } else {
                EXPECT_EQ(m.substr(0, asterisco), esperado.substr(0, asterisco)) << m;
                EXPECT_TRUE(m.ends_with(esperado.substr(asterisco + 1))) << m;
            }
        }
        EXPECT_TRUE(l_.Llamadas.empty());
        EXPECT_EQ(Trabajo("__Dance.dat"), "muestras anteriores\r\n");
    }
    // Drawn, and the empty figure says why: the Sun's passages under a
    // harmonic of 1e-9 meet once in ages; a file's dates all before the span.
    const double armonico = ArmonicoActual;
    ArmonicoActual = 1e-9;
    l_.Limpiar();
    auto r = Dibujar("eG:j:e:T", "Ubr", "1/1/2000", "+a10", 1);
    ArmonicoActual = armonico;
    EXPECT_EQ(r.Muestras, 0);
    EXPECT_TRUE(HayTexto("Ninguna muestra: ninguna fecha del ciclo eG con armonico=1e-09 cae entre 1/1/2000 y "))
        << ::testing::PrintToString(l_.Textos());
    Escribir("DAYSSNK.DAT", "19900301xxxxxxxxxx  112\r\n19900302xxxxxxxxxx  113\r\n");
    l_.Limpiar();
    r = Dibujar("", "Ubr", "1/1/2000", "+20", 1, {{"1", "@DAYSSNK.DAT"}});
    EXPECT_EQ(r.Muestras, 0);
    EXPECT_TRUE(HayTexto("Ninguna muestra: ninguna fecha de \"DAYSSNK.DAT\" cae entre 1/1/2000 y 21/1/2000."))
        << ::testing::PrintToString(l_.Textos());
}

// Far from the present the chart's theory gives Jupiter no position: over
// Neptune's perihelia from 120 000 years ago the samples there are left out
// and counted in a note under the figure, never drawn at 0 degrees; the
// dates still give Neptune's period. Where the searched body itself has no
// position (Jupiter's own perihelia) the search's dates are left out too and
// the run walks on to where it has one. A note says which theory the
// searches use, with "HyPrecc" and without.
TEST_F(DanzaPlanetas, MuestrasFueraDeLaTeoriaSeDejanFueraYSeCuentan) {
    auto r = Dibujar("/+n:j:T:T", "Ubr", "1/1/-120000", "+a125000", 1);
    EXPECT_GT(r.SinPosicion, 20);
    EXPECT_GT(r.Muestras, 20);
    EXPECT_EQ(r.CodigosSinPosicion, std::vector<std::string>{"j"});
    EXPECT_NEAR(r.IntervaloMedio, PeriodoDeCuerpo("n"), 0.03 * PeriodoDeCuerpo("n"));
    const auto lineas = DividirLineas(Trabajo("__Dance.dat"));
    EXPECT_EQ(lineas.size(), std::size_t(r.Muestras));
    for (const std::string& l : lineas) EXPECT_EQ(l.find("    0.000    0.000          1.0"), std::string::npos) << l;
    const std::string nota = "Se dejan fuera " + std::to_string(r.SinPosicion) + " de " +
                             std::to_string(r.SinPosicion + r.Muestras) +
                             " muestras: la teor\xED" "a de la carta no da la posici\xF3n de j en sus fechas.";
    EXPECT_TRUE(HayTexto(nota)) << ::testing::PrintToString(l_.Textos());
    EXPECT_TRUE(HayTexto("Fechas de /+n: teor\xED" "a de la carta (con HyPrecc, serie VSOP87 completa)."));

    r = Dibujar("/+j:e:T:T", "Ubr", "1/1/-100000", "+a20000", 1);
    EXPECT_GT(r.SinPosicion, 20);
    EXPECT_GT(r.Muestras, 100);
    EXPECT_EQ(r.CodigosSinPosicion, std::vector<std::string>{"j"});

    // "HyPrecc": the complete planetary series when its file is there, else the chart's theory.
    AltaPrecision = true;
    l_.Limpiar();
    Dibujar("/+n:j:T:T", "Ubr", "1/1/2000", "+a400", 1);
    EXPECT_TRUE(HayTexto("Fechas de /+n: teor\xED" "a de la carta (HyPrecc sin \"vsop.olq\")."));
    l_.Limpiar();
    Dibujar("/+p:j:T:T", "Ubr", "1/1/2000", "+a600", 1);
    EXPECT_TRUE(HayTexto("Fechas de /+p: teor\xED" "a de la carta (la serie VSOP87 de HyPrecc no trae p)."));
    CopiarEnviado("vsop.olq", "vsop.olq");
    LiberarVsop();
    l_.Limpiar();
    Dibujar("/+n:j:T:T", "Ubr", "1/1/2000", "+a400", 1);
    EXPECT_TRUE(HayTexto("Fechas de /+n: serie VSOP87 completa (HyPrecc)."));
    LiberarVsop();
    AltaPrecision = false;
}

// The notes stand under the figure, inside the element's box and clear of
// everything else drawn, in any box and style (seeded boxes): Neptune's
// perihelia over Pluto's longitude from 45 000 years ago give the theory's
// note and the one of the samples left out.
TEST_F(DanzaPlanetas, NotasBajoLaFiguraEnCualquierCaja) {
    std::mt19937 azar(20261217);
    const char* estilos[] = {"Ubr", "rbr", "ubr", "Wgx", "rtr", "U-r"};
    for (int k = 0; k < 12; ++k) {
        const int ancho = std::uniform_int_distribution<int>(220, 1100)(azar);
        const int alto = std::uniform_int_distribution<int>(220, 1100)(azar);
        const std::string estilo = estilos[k % 6];
        SCOPED_TRACE(std::to_string(ancho) + " x " + std::to_string(alto) + " " + estilo);
        LienzoGrabador l(ancho + 40, alto + 40);
        TDispositivo d = Dispositivo(l, ancho + 40, alto + 40);
        guion.push_back({});
        const auto r = DibujarDanzaPlanetas("/+n:p:e:T", estilo, "1/1/-45000", "+a20000", 1, 20, 20, ancho, alto, d, false);
        ASSERT_GT(r.SinPosicion, 0);
        ASSERT_EQ(r.Notas.size(), 2u);
        // The notes are drawn last, broken into lines: the last texts that make them up.
        std::string todas;
        for (const std::string& n : r.Notas) todas += (todas.empty() ? "" : " ") + n;
        std::size_t primera = l.Llamadas.size();
        std::string juntas;
        while (primera > 0 && juntas.size() < todas.size()) {
            --primera;
            const LlamadaLienzo& c = l.Llamadas[primera];
            if (c.Op == "TextOut") juntas = juntas.empty() ? c.Texto : c.Texto + " " + juntas;
        }
        ASSERT_EQ(juntas, todas);
        int abajoFigura = 0;
        for (std::size_t i = 0; i < primera; ++i) {
            const LlamadaLienzo& c = l.Llamadas[i];
            if (c.Op == "TextOut") abajoFigura = std::max(abajoFigura, c.Args[1] + l.AlturaFuente(c.Font));
            if (c.Op == "Ellipse" || c.Op == "Rectangle" || c.Op == "FillRect") abajoFigura = std::max(abajoFigura, c.Args[3]);
            if (c.Op == "LineTo") abajoFigura = std::max({abajoFigura, c.Args[1], c.Desde.y});
        }
        int y = -1;
        for (std::size_t i = primera; i < l.Llamadas.size(); ++i) {
            const LlamadaLienzo* n = &l.Llamadas[i];
            if (n->Op != "TextOut") continue;
            const int th = l.AlturaFuente(n->Font);
            EXPECT_GE(th, 9);
            EXPECT_GE(n->Args[1], abajoFigura) << n->Texto;
            EXPECT_GE(n->Args[1], y) << n->Texto;  // one under the other
            y = n->Args[1] + th;
            EXPECT_LE(y, 20 + alto) << n->Texto;
            EXPECT_GE(n->Args[0], 20);
            l.Font = n->Font;  // measured in the face it was drawn in
            EXPECT_LE(n->Args[0] + l.TextWidth(n->Texto), 20 + ancho) << n->Texto;
        }
    }
}

// A last date that holds no span is refused before any file is written.
TEST_F(DanzaPlanetas, UltimaFechaSinLapsoSeRechazaSinEscribir) {
    Escribir("__Dance.dat", "muestras anteriores\r\n");
    try {
        Dibujar("cG:j:e:T", "rtr", "1/1/2000", "+a-5", 1);
        ADD_FAILURE() << "sin rechazo";
    } catch (const ErrorLimite& e) {
        EXPECT_EQ(std::string(e.what()).rfind("waltz: \"Ultima Fecha\" vale \"+a-5\"", 0), 0u) << e.what();
    }
    EXPECT_TRUE(l_.Llamadas.empty());
    EXPECT_EQ(Trabajo("__Dance.dat"), "muestras anteriores\r\n");
    EXPECT_FALSE(Existe("dance.mod"));
}

TEST_F(DanzaPlanetas, PasosYCodigos) {
    // A step of 0 or less is one day.
    auto r = Dibujar("cG:j:e:T", "rtr", "1/1/2000", "+5", 0);
    EXPECT_DOUBLE_EQ(r.Dt, 1.0);
    r = Dibujar("cG:j:e:T", "rtr", "1/1/2000", "+5", 7, {{"9", "-3"}});
    EXPECT_DOUBLE_EQ(r.Dt, 1.0);
    // "+" is Mercury's perihelion, stepped by 1.25 periods whatever the sheet says.
    r = Dibujar("+:j:e:T", "rtr", "1/1/2000", "+a1", 10);
    EXPECT_EQ(r.Ciclos, "/+h");
    EXPECT_NEAR(r.Dt, 1.25 * PeriodoDeCuerpo("h"), 1e-9);
    EXPECT_GE(r.Muestras, 3);
    EXPECT_NEAR(r.IntervaloMedio, PeriodoDeCuerpo("h"), 2.0);
}

// The sheet's numbers through their ranges: a value outside is refused as a
// limit naming the field, before anything is drawn.
TEST_F(DanzaPlanetas, NumerosDeLaHojaFueraDeRangoSeRehusan) {
    const std::pair<const char*, const char*> casos[] = {
        {"9", "99999999999"}, {"9", "36526"}, {"10", "99999999999"}, {"10", "0"}, {"5", "1e12"}, {"5", "4000"},
    };
    for (const auto& [clave, valor] : casos) {
        SCOPED_TRACE(std::string(clave) + " = " + valor);
        l_.Llamadas.clear();
        // The sheet keeps what the case before typed: the other two numbers are typed back in range.
        std::map<std::string, std::string> respuestas = {{"9", "1"}, {"10", "1"}, {"5", "0"}};
        respuestas[clave] = valor;
        try {
            Dibujar("cG:j:e:T|0", "rtr", "1/1/2000", "+5", 1, respuestas);
            ADD_FAILURE() << "accepted";
        } catch (const ErrorLimite& e) {
            const std::string m = e.what();
            const std::string campo = std::string(clave) == "9" ? "\"Mínimo dt\""_cp
                                      : std::string(clave) == "10" ? "\"Letras (x)\"" : "\"Enlazar cada\"";
            EXPECT_EQ(m.rfind(campo, 0), 0u) << m;
        }
        EXPECT_EQ(Cuenta("Ellipse") + Cuenta("LineTo"), 0);
    }
    // At the bounds they are taken (over a span where the step leaves a date).
    const auto r =
        Dibujar("cG:j:e:T|0", "rtr", "1/1/2000", "+a50", 1, {{"9", "36525"}, {"10", "50"}, {"5", "3999"}});
    EXPECT_DOUBLE_EQ(r.Dt, 36525.0);
    EXPECT_GT(r.Muestras, 0);
}

TEST_F(DanzaPlanetas, SerieRegularEnZilDan) {
    const auto r = Dibujar("eG:j:e:T", "rtr", "1/1/1900", "+1", 1, {{"1", "=1-1-2000+7x53"}});
    EXPECT_EQ(DividirLineas(Trabajo("zil.dan")).size(), 53u);
    EXPECT_EQ(r.Ciclos, "@zil.dan");
    EXPECT_NEAR(r.D2 - r.D1, 364.0, 1e-6);
    EXPECT_EQ(r.Muestras, 53);
}

TEST_F(DanzaPlanetas, SeriePasadaDelLimiteSeRechazaSinEscribir) {
    Escribir("zil.dan", " 1999  1  1  0  0  0\r\n");
    Escribir("__Dance.dat", "muestras anteriores\r\n");
    const struct {
        const char* serie;
        const char* valor;
    } casos[] = {
        {"=1/1/2000+1x100000000", "100000000"},
        {"=1-1-2000+0.5x600001", "600001"},
        {"=1-1-2000x3e9", "3000000000"},  // past any int: refused, not the default count
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.serie);
        try {
            Dibujar("eG:j:e:T", "rtr", "1/1/1900", "+1", 1, {{"1", c.serie}});
            ADD_FAILURE() << "sin rechazo";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("waltz: \"Ciclos de\" vale ") + c.valor + "; el m\xE1ximo es 600000.");
        }
        EXPECT_TRUE(l_.Llamadas.empty());
        EXPECT_EQ(Trabajo("zil.dan"), " 1999  1  1  0  0  0\r\n");
        EXPECT_EQ(Trabajo("__Dance.dat"), "muestras anteriores\r\n");
    }
    // The sheet keeps the answers as typed, so the count can be corrected.
    EXPECT_NE(Trabajo("dance.mod").find("=1-1-2000x3e9"), std::string::npos);
}

// The computed modes are bounded by their dates x quantities: a daily run
// over 60 000 years, Mercury's perihelia or Mars-Saturn conjunctions over a
// million years; refused before anything is drawn or written. Conjunctions
// stepped by a day over 1000 years take only their thousand events and pass.
TEST_F(DanzaPlanetas, FechasCalculadasPasadasDelLimiteSeRechazanSinEscribir) {
    const struct {
        const char* ciclos;
        const char* hasta;
        double dt;
        int cantidades;  // X, and Y and colour unless "T"
        bool rechazo;
    } casos[] = {
        {"cG:j:e:T", "+a60000", 1, 2, true},
        {"cG:j:T:T", "+a2700", 1, 1, false},  // 986 000 days, one quantity
        {"cG:j:e:e", "+a1000", 1, 3, true},   // 365 000 days, three quantities
        {"+:j:e:T", "+a1000000", 1, 2, true},
        {"ms:j:e:T", "+a1000000", 0.001, 2, true},
        {"eG:j:e:T", "+a1000", 1, 2, false},
        // Each meeting is a search: three dates a year counted, each weighed.
        {"eG:j:T:T", "+a8000", 1, 1, false},
        {"eG:j:T:T", "+a40000", 1, 1, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ciclos) + " " + c.hasta);
        double d1 = 0;
        const double d2 = FechaFinalDanza(c.hasta, d1);
        const std::string ciclos = c.ciclos;
        const std::string codigo = NormalizarCodigoCiclos(ciclos.substr(0, std::min<std::size_t>(2, ciclos.find(':'))));
        const double dt = codigo.size() >= 3 && codigo[0] == '/' ? 1.25 * PeriodoDeCuerpo(codigo.substr(2, 1)) : c.dt;
        const int cantidades = c.cantidades;
        EXPECT_EQ(RechazoFechasDanza(codigo, d1, d2, dt, cantidades).empty(), !c.rechazo);
        if (!c.rechazo) continue;
        Escribir("__Dance.dat", "muestras anteriores\r\n");
        l_.Limpiar();
        try {
            Dibujar(c.ciclos, "rtr", "1/1/2000", c.hasta, c.dt);
            ADD_FAILURE() << "sin rechazo";
        } catch (const std::runtime_error& e) {
            const std::string m = e.what();
            const bool cadaDia = codigo == "cG";
            const std::string opcion =
                codigo[0] == '/' ? "Primera Fecha y Ultima Fecha (b\xFAsquedas de " + codigo + ")"
                : cadaDia        ? "Primera Fecha, Ultima Fecha y M\xEDnimo dt (fechas x cantidades)"
                                 : "Primera Fecha, Ultima Fecha y M\xEDnimo dt (b\xFAsquedas de " + codigo + ")";
            EXPECT_EQ(m.rfind("waltz: \"" + opcion + "\" vale ", 0), 0u) << m;
            // Days count positions; searches count dates, each with its weight.
            const long long mayor =
                cadaDia ? LimiteDanzaPosiciones
                        : LimiteDanzaPosiciones /
                              (cantidades + (codigo[0] == '/' ? PesoBusquedaDanza(codigo) : PesoConjuncionDanza));
            EXPECT_NE(m.find("; el m\xE1ximo es " + std::to_string(mayor) + "."), std::string::npos) << m;
        }
        EXPECT_TRUE(l_.Llamadas.empty());
        EXPECT_EQ(Trabajo("__Dance.dat"), "muestras anteriores\r\n");
    }
}

// A conjunction mode whose pair the search cannot move apart ("ss", "GG",
// any pair under harmonic 0) takes a date every "Mínimo dt": the limit counts
// those dates, and the refusal says why. Within it, the count bounds the
// samples the loop really takes.
TEST_F(DanzaPlanetas, ConjuncionesSinMovimientoRelativoCuentanCadaPaso) {
    const double armonico = ArmonicoActual;
    const struct {
        const char* ciclos;
        double armonico;
        const char* motivo;
    } casos[] = {
        {"ss:j:e:T", 1, "el par ss no se separa"},
        {"GG:j:e:T", 1, "el par GG no se separa"},
        {"ms:j:e:T", 0, "con armonico=0 el par ms no se separa"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ciclos);
        ArmonicoActual = c.armonico;
        const std::string par = std::string(c.ciclos).substr(0, 2);
        // A hundred years at dt 0.01: 4.5 million dates, refused before anything is drawn or written.
        Escribir("__Dance.dat", "muestras anteriores\r\n");
        l_.Limpiar();
        try {
            Dibujar(c.ciclos, "rtr", "1/1/2000", "+a100", 0.01);
            ADD_FAILURE() << "sin rechazo";
        } catch (const ErrorLimite& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find(c.motivo), std::string::npos) << m;
            EXPECT_NE(m.find("; el m\xE1ximo es 1000000."), std::string::npos) << m;
        }
        EXPECT_TRUE(l_.Llamadas.empty());
        EXPECT_EQ(Trabajo("__Dance.dat"), "muestras anteriores\r\n");

        // Sixty days at dt 1 pass, and the loop takes no more dates than counted.
        double d1 = FechaANumeroDia(2000, 1, 1, 0, 0, 0);
        const double d2 = FechaFinalDanza("+60", d1);
        const long long cuenta = FechasCalculadasDanza(par, d1, d2, 1.0);
        EXPECT_EQ(cuenta, 75);  // M = 60 x 1.25
        const auto r = Dibujar(c.ciclos, "rtr", "1/1/2000", "+60", 1);
        EXPECT_GT(r.Muestras, 0);
        EXPECT_LE(r.Muestras, cuenta);
    }
    // A pair that moves apart is counted by its pace: three a turn of the pair's angle.
    ArmonicoActual = 1;
    EXPECT_TRUE(RechazoFechasDanza("ms", 0, 36524, 0.01, 2).empty());
    // The harmonic multiplies the events: under harmonic 100000, Mars and
    // Saturn meet every 7 minutes, and a century at dt 0.001 is refused.
    ArmonicoActual = 100000;
    EXPECT_FALSE(RechazoFechasDanza("ms", 0, 36524, 0.001, 2).empty());
    ArmonicoActual = armonico;
}

TEST_F(DanzaPlanetas, CancelarDejaLosArchivosEnteros) {
    const struct {
        const char* serie;
        int cancelarEn;
        std::size_t lineasZil;  // 1: the old file
    } casos[] = {
        {"=1-1-2000+1x10000", 40, 1},  // while "zil.dan" is written
        {"=1-1-2000+1x200", 50, 1},    // while sampling: the new "zil.dan" is whole but not put in place
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.serie);
        Escribir("zil.dan", " 1999  1  1  0  0  0\r\n");
        Escribir("__Dance.dat", "muestras anteriores\r\n");
        Escribir("dance.mod", "");
        std::set<std::string> antes;
        for (const auto& e : fs::directory_iterator(carpeta_)) antes.insert(e.path().filename().string());
        TProgresoSustituto progreso(c.cancelarEn);
        try {
            Dibujar("eG:j:e:T", "rtr", "1/1/1900", "+1", 1, {{"1", c.serie}});
            ADD_FAILURE() << "sin cancelar";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      "waltz: c\xE1lculo cancelado; quedan completos los archivos escritos hasta ahora.");
        }
        EXPECT_EQ(DividirLineas(Trabajo("zil.dan")).size(), c.lineasZil);
        EXPECT_EQ(Trabajo("__Dance.dat"), "muestras anteriores\r\n");
        std::set<std::string> despues;  // no temporary left
        for (const auto& e : fs::directory_iterator(carpeta_)) despues.insert(e.path().filename().string());
        EXPECT_EQ(despues, antes);
    }
    // Not cancelled, the series is sampled whole and both files are put in place.
    const auto r = Dibujar("eG:j:e:T", "rtr", "1/1/1900", "+1", 1, {{"1", "=1-1-2000+1x200"}});
    EXPECT_EQ(r.Muestras, 200);
    EXPECT_EQ(DividirLineas(Trabajo("__Dance.dat")).size(), 200u);
    EXPECT_EQ(DividirLineas(Trabajo("zil.dan")).size(), 200u);
}

// A series at its bound: while "zil.dan" is written and read back the
// progress window is shown and asked at least every second, so "Cancelar"
// pressed at any moment is heard within one (the press here comes once
// sampling starts); the file of dates at its bound ("@zil.dan") alike.
TEST_F(DanzaPlanetas, SerieLargaOyeCancelarMientrasEscribeYLee) {
    struct Vista : TVistaProgreso {
        using Reloj = std::chrono::steady_clock;
        Reloj::time_point ultimo{};
        double hueco = 0;  // the longest time without a call, seconds
        std::vector<std::string> titulos;
        void Marcar() {
            const Reloj::time_point t = Reloj::now();
            if (ultimo != Reloj::time_point{}) hueco = std::max(hueco, std::chrono::duration<double>(t - ultimo).count());
            ultimo = t;
        }
        void Mostrar(const std::string& t) override {
            Marcar();
            titulos.push_back(t);
        }
        void Posicion(int) override {
            Marcar();
            if (!titulos.empty() && titulos.back().starts_with("Danza planetaria")) PedirCancelacion();
        }
        void Atender() override { Marcar(); }
        void Ocultar() override { Marcar(); }
    } vista;
    TVistaProgreso* antes = VistaProgreso;
    VistaProgreso = &vista;
    Escribir("zil.dan", " 1999  1  1  0  0  0\r\n");
    EXPECT_THROW(Dibujar("eG:j:e:T", "rtr", "1/1/1900", "+1", 1, {{"1", "=1-1-2000+1x" + std::to_string(LimiteDanzaSerie)}}),
                 ErrorCancelado);
    VistaProgreso = antes;
    EXPECT_EQ(vista.titulos, (std::vector<std::string>{"Danza: escribiendo zil.dan ...", "Danza: leyendo zil.dan ...",
                                                      "Danza planetaria ..."}));
    EXPECT_LT(vista.hueco, 1.0);
    EXPECT_EQ(Trabajo("zil.dan"), " 1999  1  1  0  0  0\r\n");

    {
        TSerieRegular s;
        s.Inicio = FechaANumeroDia(2000, 1, 1, 0, 0, 0);
        s.Cuenta = LimiteDanzaSerie;
        Escribir("zil.dan", TextoFechasRegulares(s));
    }
    Escribir("__Dance.dat", "muestras anteriores\r\n");
    Vista archivo;
    VistaProgreso = &archivo;
    EXPECT_EQ(RegistrosArchivoDanza("@zil.dan"), LimiteDanzaSerie);
    EXPECT_THROW(Dibujar("eG:j:e:e", "rtr", "1/1/1900", "1/1/2100", 1, {{"1", "@zil.dan"}}), ErrorCancelado);
    VistaProgreso = antes;
    EXPECT_EQ(archivo.titulos, (std::vector<std::string>{"Danza: leyendo zil.dan ...", "Danza planetaria ..."}));
    EXPECT_LT(archivo.hueco, 1.0);
    EXPECT_EQ(Trabajo("__Dance.dat"), "muestras anteriores\r\n");
}

// The positions the searches ask for, counted as they go through the
// searches' point reader.
long long PosicionesContadas = 0;
double PosicionContada(TEfemerides& carta, const std::string& texto, double& latitud, double& distancia) {
    ++PosicionesContadas;
    return Posicion(carta, texto, latitud, distancia);
}

// The most dates a refusal names ("; el máximo es N.").
long long MaximoDelRechazo(const std::string& m) {
    const std::string clave = "; el m\xE1ximo es ";
    const std::size_t p = m.find(clave);
    return p == std::string::npos ? -1 : std::atoll(m.c_str() + p + clave.size());
}

// Each orbital event is a search, weighed beside its quantities; a file of
// dates counts its records, bounded as the series that writes one. Just past
// the bound each is refused naming the option, the value and the maximum,
// before anything is drawn or written; a small run is drawn.
TEST_F(DanzaPlanetas, BusquedasOrbitalesYArchivosCuentanSuCoste) {
    // Every search, with and without "HyPrecc": a run of fifty periods counts
    // the positions it computes a date (its searches', counted as they ask
    // for them, and the element's own: each quantity and the searched body at
    // the date found). The most dates the bound allows, read from its
    // refusal, computed at that measured cost stay within the bound's
    // positions; at the most dates the run is taken and one date more is
    // refused naming the search.
    const double d1 = FechaANumeroDia(2000, 1, 1, 0, 0, 0);
    const auto lector = PosicionInstalada;
    for (const char signo : {'+', '<'})
        for (const char cuerpo : std::string("lhvemjsunp")) {
            if (signo == '<' && cuerpo == 'e') continue;  // refused: the Earth has no passage
            for (const bool alta : {false, true}) {
                const std::string codigo = std::string("/") + signo + cuerpo;
                SCOPED_TRACE(codigo + (alta ? " HyPrecc" : ""));
                AltaPrecision = alta;
                const double periodo = PeriodoDeCuerpo(std::string(1, cuerpo));
                PosicionInstalada = PosicionContada;
                PosicionesContadas = 0;
                const auto r = Dibujar(codigo + ":j:T:T", "Ubr", "1/1/2000", "+" + std::to_string(50 * periodo), 1);
                PosicionInstalada = lector;
                const int fechas = r.Muestras + r.SinPosicion + r.BusquedasSinFecha;
                ASSERT_GE(fechas, 45);
                const int cantidades = 1;
                const double porFecha = double(PosicionesContadas) / fechas + 1 + cantidades;
                const std::string rechazo =
                    RechazoFechasDanza(codigo, d1, d1 + 1e7 * periodo, 1.25 * periodo, cantidades);
                const long long mayor = MaximoDelRechazo(rechazo);
                ASSERT_GT(mayor, 0) << rechazo;
                EXPECT_LE(double(mayor) * porFecha, double(LimiteDanzaPosiciones)) << porFecha;
                EXPECT_EQ(FechasCalculadasDanza(codigo, d1, d1 + double(mayor) * periodo, 1.25 * periodo), mayor);
                EXPECT_EQ(RechazoFechasDanza(codigo, d1, d1 + double(mayor) * periodo, 1.25 * periodo, cantidades), "");
                const std::string opcion = "Primera Fecha y Ultima Fecha (b\xFAsquedas de " + codigo +
                                           (alta ? " con HyPrecc)" : ")");
                EXPECT_EQ(RechazoFechasDanza(codigo, d1, d1 + double(mayor + 1) * periodo, 1.25 * periodo, cantidades),
                          "waltz: \"" + opcion + "\" vale " + std::to_string(mayor + 1) + "; el m\xE1ximo es " +
                              std::to_string(mayor) + ".");
            }
        }
    PosicionInstalada = lector;
    // The element refuses past the bound before anything is searched, drawn
    // or written; the slow bodies and the complete series allow far fewer
    // dates than the Moon's perigees.
    const struct {
        const char* codigo;
        bool alta;
        int cantidades;
        long long menosDe;  // the bound lies below it
    } casos[] = {
        {"/+l", false, 2, 30000}, {"/+n", false, 2, 40000}, {"/+j", true, 1, 5000},
        {"/-h", true, 2, 5000},   {"/<j", true, 3, 20000},  {"/>u", false, 1, 70000},
    };
    for (const auto& c : casos) {
        const std::string codigo = c.codigo;
        SCOPED_TRACE(codigo + (c.alta ? " HyPrecc" : ""));
        AltaPrecision = c.alta;
        const double periodo = PeriodoDeCuerpo(codigo.substr(2, 1));
        const long long mayor =
            MaximoDelRechazo(RechazoFechasDanza(codigo, d1, d1 + 1e7 * periodo, 1.25 * periodo, c.cantidades));
        EXPECT_LT(mayor, c.menosDe);
        const std::string opcion = "Primera Fecha y Ultima Fecha (b\xFAsquedas de " + codigo +
                                   (c.alta ? " con HyPrecc)" : ")");
        Escribir("__Dance.dat", "muestras anteriores\r\n");
        l_.Limpiar();
        const std::string y = c.cantidades >= 2 ? "e" : "T", color = c.cantidades >= 3 ? "e" : "T";
        try {
            Dibujar(codigo + ":j:" + y + ":" + color, "rtr", "1/1/2000",
                    "+" + std::to_string(double(mayor + 1) * periodo), 1);
            ADD_FAILURE() << "sin rechazo";
        } catch (const ErrorLimite& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + opcion + "\" vale " + std::to_string(mayor + 1)),
                      std::string::npos)
                << e.what();
        }
        EXPECT_TRUE(l_.Llamadas.empty());
        EXPECT_EQ(Trabajo("__Dance.dat"), "muestras anteriores\r\n");
    }
    AltaPrecision = false;
    EXPECT_EQ(PesoBusquedaDanza("cG"), 0);
    // Two years of perigees are drawn.
    const auto r = Dibujar("+l:j:e:T", "rtr", "1/1/2000", "+a2", 1, {{"1", "/+l"}});
    EXPECT_GE(r.Muestras, 20);

    // "zil.dan" one record past the bound (a blank line and a last line
    // without its end count too): refused without reading it.
    {
        std::string t;
        t.reserve(std::size_t(LimiteDanzaSerie + 1) * 22);
        const std::string linea = " 2000  1  1  0  0  0\r\n";
        for (long long i = 0; i + 2 < LimiteDanzaSerie; ++i) t += linea;
        t += "\r\n 2000  1  2  0  0  0\r\n 2000  1  3  0  0  0";
        Escribir("zil.dan", t);
    }
    EXPECT_EQ(RegistrosArchivoDanza("@zil.dan"), LimiteDanzaSerie + 1);
    Escribir("__Dance.dat", "muestras anteriores\r\n");
    l_.Limpiar();
    try {
        Dibujar("eG:j:e:T", "rtr", "1/1/1900", "+1", 1, {{"1", "@zil.dan"}});
        ADD_FAILURE() << "sin rechazo";
    } catch (const ErrorLimite& e) {
        EXPECT_EQ(std::string(e.what()), "waltz: \"Ciclos de\" vale \"@zil.dan\", un archivo de " +
                                             std::to_string(LimiteDanzaSerie + 1) + " registros; el m\xE1ximo es " +
                                             std::to_string(LimiteDanzaSerie) + ".");
    }
    EXPECT_TRUE(l_.Llamadas.empty());
    EXPECT_EQ(Trabajo("__Dance.dat"), "muestras anteriores\r\n");
    // A small file is drawn.
    Escribir("zil.dan", " 2000  1  1  0  0  0\r\n 2000  1  2  0  0  0\r\n 2000  1  3  0  0  0\r\n");
    EXPECT_EQ(RegistrosArchivoDanza("@zil.dan"), 3);
    EXPECT_EQ(Dibujar("eG:j:e:T", "rtr", "1/1/1999", "1/1/2001", 1, {{"1", "@zil.dan"}}).Muestras, 3);
}

TEST_F(DanzaPlanetas, ArchivoEmpiezaEnSuPrimeraFecha) {
    std::string t;
    for (int dia = 1; dia <= 20; ++dia) {
        char b[64];
        std::snprintf(b, sizeof b, "1990%02d%02d0000000000%5d", 3, dia, dia * 10);
        t += std::string(b) + "\r\n";
    }
    Escribir("DAYSSNK.DAT", t);
    const auto r = Dibujar("eG:j:e:T", "rtr*", "1/1/1980", "1/1/2000", 1, {{"1", "@DAYSSNK.DAT"}});
    EXPECT_NEAR(r.D1, FechaANumeroDia(1990, 3, 1, 12, 0, 0), 1e-6);
    EXPECT_NEAR(r.D2, FechaANumeroDia(1990, 3, 20, 12, 0, 0), 1e-6);
    EXPECT_EQ(r.Muestras, 20);
    // A missing file stops the element with a message, the options put back.
    const TOpcionesCarta antes = OpcionesCarta;
    EXPECT_THROW(Dibujar("eG", "rtr", "1/1/1980", "1/1/2000", 1, {{"1", "@../nada.txt"}}), std::runtime_error);
    EXPECT_EQ(OpcionesCarta, antes);
}

TEST_F(DanzaPlanetas, HojaNombradaSeLeeYNoSeEscribe) {
    Escribir("my.mod", " Ciclos de; 1=cG\r\n Ultima Fecha; 8=+3\r\n");
    AnadirLineaParametro("+", "danza=my.mod");
    const auto r = Dibujar("", "", "1/1/2000", "", -1);
    EXPECT_EQ(r.Ciclos, "cG");
    EXPECT_NEAR(r.D2 - r.D1, 3.0, 1e-9);
    EXPECT_FALSE(Existe("dance.mod"));
    EXPECT_EQ(Trabajo("my.mod"), " Ciclos de; 1=cG\r\n Ultima Fecha; 8=+3\r\n");
}

TEST_F(DanzaPlanetas, CancelarYEnlaceDemasiadoLargo) {
    const TOpcionesCarta antes = OpcionesCarta;
    guion.push_back({{}, true});
    const auto r = DibujarDanzaPlanetas("eG:j:e:T", "Ubr", "1/1/2000", "+30", 1, 20, 20, 860, 860, d_, false);
    EXPECT_FALSE(r.Dibujado);
    EXPECT_TRUE(l_.Llamadas.empty());
    EXPECT_FALSE(Existe("dance.mod"));
    EXPECT_EQ(OpcionesCarta, antes);
    EXPECT_THROW(Dibujar("cG:j:e:T|4000", "Ubr", "1/1/2000", "+30", 1), std::runtime_error);
    EXPECT_TRUE(l_.Llamadas.empty());  // refused before anything was drawn
    EXPECT_EQ(OpcionesCarta, antes);
    EXPECT_FALSE(HojaParametros.has_value());
}

TEST_F(DanzaPlanetas, TextosDeResultado) {
    auto r = Dibujar("cG:j:e:T", "Ubr", "1/1/2000", "+20", 1);
    EXPECT_TRUE(HayTexto("Periodo Medio 1.0000000  Sdev 0.0000000"));
    l_.Llamadas.clear();
    AnadirLineaParametro("+", "nodancetext");
    r = Dibujar("cG:j:e:T", "Ubr", "1/1/2000", "+20", 1);
    EXPECT_FALSE(HayTexto("Periodo"));
    EXPECT_TRUE(HayTexto("Radial:e / Angular:j"));  // the header stays
    VaciarParametros();
    // No sample in the range: no slope, zeros.
    // No sample in the range: the file ends before the first date.
    Escribir("DAYSSNK.DAT", "19900301xxxxxxxxxx  112\r\n19900302xxxxxxxxxx  113\r\n");
    r = Dibujar("", "Ubr", "1/1/2000", "+20", 1, {{"1", "@DAYSSNK.DAT"}});
    EXPECT_EQ(r.Muestras, 0);
    ASSERT_GE(r.TextosResultado.size(), 2u);
    EXPECT_EQ(r.TextosResultado[0], "");
    EXPECT_EQ(r.TextosResultado[1], "Periodo Medio 0.0000000  Sdev 0.0000000");
}

TEST_F(DanzaPlanetas, EnlacesArcosYCuerdas) {
    // No grid ("x" third): every line drawn is a link.
    auto r = Dibujar("cG:j:e:T|12", "Ubx", "1/1/2000", "+30", 1);
    EXPECT_EQ(r.Muestras, 30);
    EXPECT_EQ(r.Enlace, 12);
    EXPECT_NEAR(r.PeriodoEnlaces, 1.0, 1e-9);
    std::set<TColor> colores;
    for (const auto& c : l_.Llamadas)
        if (c.Op == "LineTo") colores.insert(c.Pen.Color);
    EXPECT_EQ(colores.size(), 12u);  // twelve hues
    EXPECT_EQ(Cuenta("MoveTo"), 30 - 12);  // one arc from the 13th sample on
    l_.Llamadas.clear();
    r = Dibujar("cG:j:e:T|-12", "Ubx", "1/1/2000", "+30", 1);
    EXPECT_EQ(Cuenta("LineTo"), 30 - 12);  // one chord each
    // "r" first: no links at all.
    r = Dibujar("cG:j:e:T|12", "rtr", "1/1/2000", "+30", 1);
    EXPECT_EQ(r.Enlace, 0);
}

TEST_F(DanzaPlanetas, EstiloWgxYCasosSinEscala) {
    // "W": polar without the empty centre, rectangular labels, no grid.
    auto r = Dibujar("cG:j:e:T", "Wgx", "1/1/2000", "+10", 1);
    EXPECT_TRUE(HayTexto("Y:e / X:j"));
    EXPECT_EQ(Cuenta("LineTo"), 0);
    EXPECT_EQ(Cuenta("Ellipse"), 0);
    // Time as a quantity over an empty span takes the fraction 0 (no division by zero).
    l_.Llamadas.clear();
    Escribir("DAYSSNK.DAT", "19900301xxxxxxxxxx    0\r\n19900301xxxxxxxxxx    0\r\n");
    r = Dibujar("@D:j:T:T", "rt*r", "1/1/1980", "1/1/2000", 1, {{"1", "@DAYSSNK.DAT"}});
    EXPECT_EQ(r.D1, r.D2);
    EXPECT_EQ(r.Muestras, 2);
    // Every value 0: the value circles have no scale and are left out.
    EXPECT_EQ(Cuenta("Ellipse"), 0);
    EXPECT_TRUE(HayTexto("1"));
}

TEST_F(DanzaPlanetas, MapaDeUnColorConFechasCalculadas) {
    Dibujar("cG:j:e:T", "U/r", "1/1/2000", "+200", 1);
    std::set<TColor> colores;
    for (const auto& c : l_.Llamadas)
        if (c.Op == "Rectangle") colores.insert(c.Brush.Color);
    EXPECT_EQ(colores.size(), 1u);
}

TEST_F(DanzaPlanetas, MapaDeArchivoYEspectro) {
    std::string t;
    for (int k = 0; k < 400; ++k) {
        int a, m, d, h, mi, s;
        NumeroDiaAFecha(FechaANumeroDia(1990, 1, 1, 12, 0, 0) + 9 * k, a, m, d, h, mi, s);
        char b[80];
        std::snprintf(b, sizeof b, "%04d%02d%02d%24s%5d", a, m, d, "", 10 + k % 37);
        t += std::string(b) + "\r\n";
    }
    Escribir("AA_DAYS.TXT", t);
    auto r = Dibujar("@A:j//100:e:T", "r/r", "1/1/1900", "1/1/2100", 1, {{"1", "@AA_DAYS.TXT"}});
    EXPECT_EQ(r.g, 100);
    EXPECT_EQ(r.Muestras, 400);
    // Row 0 sits on the square's bottom edge, the foot of the grid's first
    // vertical line (the square stands over its axis labels).
    const auto* vertical = l_.Primera("LineTo");
    ASSERT_NE(vertical, nullptr);
    const int fondo = std::max(vertical->Desde.y, vertical->Args[1]);
    int bajos = 0, rects = 0;
    for (const auto& c : l_.Llamadas)
        if (c.Op == "Rectangle") {
            ++rects;
            bajos += c.Args[3] == fondo;
        }
    EXPECT_GT(rects, 0);
    EXPECT_GT(bajos, 0);
    l_.Llamadas.clear();
    r = Dibujar("@A:e//20:j:T", "r\\r", "1/1/1900", "1/1/2100", 1, {{"1", "@AA_DAYS.TXT"}});
    EXPECT_EQ(r.g, 20);
    EXPECT_TRUE(Existe("waltz.fur"));
    int lista = 0;
    for (const auto& c : l_.Llamadas) lista += c.Op == "TextOut" && c.Font.Nombre == "Courier New";
    EXPECT_EQ(lista, PicosDanza + 1);  // the peak list under its headings
    EXPECT_NE(l_.BuscarTexto("   ky  kx amplitud    fase"), nullptr);
    // The spectrum's axes: kx values under the circles, ky values at their right.
    for (const char* k : {"10", "40", "-20", "20"}) EXPECT_NE(l_.BuscarTexto(k), nullptr) << k;
    EXPECT_GT(Cuenta("Ellipse"), 0);
    // The spectrum's circles fill the box's lower half (20 + 430 .. 880), below
    // the header lines too: from the moved-down top the lowest row ran past 880.
    int arriba = 1 << 30, abajo = 0;
    for (const auto& c : l_.Llamadas)
        if (c.Op == "Ellipse") arriba = std::min(arriba, c.Args[1]), abajo = std::max(abajo, c.Args[3]);
    EXPECT_GE(arriba, 450);
    EXPECT_LE(abajo, 880);
    EXPECT_GT(abajo, 860);
}

// The figure's scales and keys. Polar "Ubr" with time on the radius and in
// the colour: each grid circle labelled with its date (the first date on the
// inner circle, the last on the outer), the colour key with the two dates in
// the corner below the circle where no sample falls. Rectangular "rtr": the
// quarter values under and left of the square, the axes named, the colour
// key under the square's right end. All inside the box.
TEST_F(DanzaPlanetas, EscalasYClaves) {
    struct Caso {
        const char* estilo;
        const char* d2;
    } casos[] = {{"Ubr", "1/1/1980"}, {"rtr", "1/1/1980"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estilo);
        l_.Llamadas.clear();
        Dibujar("eG:j:T:T", c.estilo, "1/1/1950", c.d2, 300, {{"11", "g"}});
        EXPECT_TRUE(HayTexto("Color: tiempo"));
        const auto* primera = l_.BuscarTexto("1/1/1950");
        const auto* ultima = l_.BuscarTexto("1/1/1980");
        ASSERT_NE(primera, nullptr);
        ASSERT_NE(ultima, nullptr);
        // The key's colour bar runs from the first date's hue (180) to the last's (30).
        std::vector<const LlamadaLienzo*> barra;
        for (const auto* r : l_.Buscar("FillRect")) barra.push_back(r);
        ASSERT_EQ(barra.size(), 24u);
        double tono = 0, sat = 0, brillo = 0;
        ColorAHsb(barra.front()->Brush.Color & 0xFFFFFF, tono, sat, brillo);
        EXPECT_NEAR(tono, 180 + 210 * 0.5 / 24, 3);
        ColorAHsb(barra.back()->Brush.Color & 0xFFFFFF, tono, sat, brillo);
        EXPECT_NEAR(tono, 30 - 210 * 0.5 / 24, 3);
        if (std::string(c.estilo) == "Ubr") {
            // Five circle labels down the upward spoke, from the outer (last date) in.
            std::vector<const LlamadaLienzo*> fechas;
            for (const auto* t : l_.Buscar("TextOut"))
                if (t->Fondo == ModoFondo::Opaco) fechas.push_back(t);
            ASSERT_EQ(fechas.size(), 5u);
            EXPECT_EQ(fechas.front()->Texto, "1/1/1950");
            EXPECT_EQ(fechas.back()->Texto, "1/1/1980");
            for (std::size_t k = 1; k < fechas.size(); ++k) EXPECT_LT(fechas[k]->Args[1], fechas[k - 1]->Args[1]);
        } else {
            for (const char* v : {"0°", "90°", "180°", "270°", "360°"})
                EXPECT_NE(l_.BuscarTexto(Utf8A1252(v)), nullptr) << v;
            EXPECT_TRUE(HayTexto(Utf8A1252("X: longitud de Jupiter (°)   Y: tiempo")));
        }
        EXPECT_TRUE(ComprobarTextosLegibles(l_, {20, 20, 880, 880}));
    }
}

// Pictures for a person to look at, in the build folder.
std::string CarpetaImagenes() { return fs::path(CarpetaEjecutable()).parent_path().parent_path().string(); }

TEST_F(DanzaPlanetas, Imagenes) {
    std::string t;
    for (int k = 0; k < 2000; ++k) {
        int a, m, d, h, mi, s;
        NumeroDiaAFecha(FechaANumeroDia(1950, 1, 1, 12, 0, 0) + 7 * k, a, m, d, h, mi, s);
        char b[80];
        std::snprintf(b, sizeof b, "%04d%02d%02d%24s%5d", a, m, d, "", 10 + (k * 7) % 61);
        t += std::string(b) + "\r\n";
    }
    Escribir("AA_DAYS.TXT", t);
    const struct {
        const char* archivo;
        const char* ciclos;
        const char* estilo;
        const char* d2;
        std::map<std::string, std::string> resp;
        const char* d1 = "1/1/1950";
        double dt = 300;
    } casos[] = {
        {"danza_Ubr.png", "eG:j:T:T", "Ubr", "+a60", {{"11", "g"}}},
        {"danza_rtr.png", "eG:j:T:T", "rtr", "+a30", {{"11", "g"}}},
        {"danza_enlace12.png", "em:e:T:T|12", "Ubr", "+a60", {{"11", "g"}}},
        {"danza_rr_mapa.png", "@A:j//100:e:T", "r/r", "1/1/2100", {{"1", "@AA_DAYS.TXT"}, {"7", "1/1/1900"}}},
        {"danza_r_espectro.png", "@A:e//20:j:T", "r\\r", "1/1/2100", {{"1", "@AA_DAYS.TXT"}, {"7", "1/1/1900"}}},
        // Far from the present: the samples without Jupiter's position left out, and the notes under the figure.
        {"danza_fuera_de_teoria.png", "/+n:j:T:T|0", "Ubr", "+a125000", {}, "1/1/-120000", 1},
        {"danza_fuera_de_teoria_rbr.png", "/+n:j:T:T|0", "rbr", "+a125000", {}, "1/1/-120000", 1},
        // No date of the file in the span: said in the empty figure.
        {"danza_sin_muestras.png", "@A:j:e:T|0", "Ubr", "+a10", {{"1", "@AA_DAYS.TXT"}}, "1/1/2100", 1},
    };
    for (const auto& c : casos) {
        auto imagen = CrearLienzoImagen(900, 900, 96);
        ASSERT_NE(imagen, nullptr);
        TDispositivo d;
        PrepararDispositivoMapaBits(d, *imagen, 900, 900, 96);
        LienzoGrabadorCopia copia(*imagen);
        d.Lienzo = &copia;
        d.ModoColor = 2;
        guion.push_back({c.resp});
        DibujarDanzaPlanetas(c.ciclos, c.estilo, c.d1, c.d2, c.dt, 20, 20, 860, 860, d, false);
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, copia.Ancho(), copia.Alto()})) << c.archivo;
        EXPECT_TRUE(imagen->GuardarPNG(CarpetaImagenes() + "/" + c.archivo));
    }
}

}  // namespace

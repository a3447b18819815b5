// The station inventory: the list and catalogue passes, the listings read
// back, the polar map, the table and the patch file "estereo.ptc".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tests/comun/entorno.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "geomagnetic/estacionescampo.h"
#include "geomagnetic/inventarioestaciones.h"
#include "geomagnetic/wdc.h"
#include "lectorptc.h"
#include "nataldata/archivonatal.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "tests/comun/textoslegibles.h"
#include "platform/texto1252.h"

using namespace entorno;

namespace {

// A lower-case code, a latitude of 0.05, a repeated code (ABC), a station
// west of Greenwich written negative (GHI), a period past the inventory's
// last year 2099 (GHI) and a line after "fin".
const char* const kLista =
    "X ABC1957-01-01 1999-12-31 48.25 11.5\r\n"
    "X abc1960-01-01 1990-12-31 10 20\r\n"
    "X LOW1960-01-01 1990-12-31 0.05 30\r\n"
    "X DEF1900-01-01 1950-12-31 -33.5 150\r\n"
    "\r\n"
    "X GHI1960-01-01 2105-12-31 64 -21.5\r\n"
    "X ABC1900-01-01 1920-12-31 10 10\r\n"
    "X JKL1990-01-01 1999-12-31 -60 300\r\n"
    " fin \r\n"
    "X ZZZ1990-01-01 1999-12-31 20 20\r\n";

// ABC's block adds 1950 and 1951; QQQ is not in the list (its heading has a
// "(x)" in front that is cut off); "--" ends the catalogue.
const char* const kCatalogo =
    "Hourly values held\r\n"
    "ABC Town (ABC) 1957-\r\n"
    "1950\r\n"
    "1951 partial\r\n"
    "\r\n"
    "(x) Far Away (QQQ)\r\n"
    "\r\n"
    "\r\n"
    "1960\r\n"
    "1961\r\n"
    "note\r\n"
    "1975\r\n"
    "\r\n"
    "--\r\n"
    "Late (RRR)\r\n"
    "1980\r\n"
    "\r\n";

class Inventario : public ::testing::Test {
protected:
    void SetUp() override {
        FijarCarpetasWdc();
        edad_ = EdadDirecciones;
        onda_ = Subarmonico;
        armonico_ = ArmonicoActual;
        EdadDirecciones = 0;
        Subarmonico = 1;
        ArmonicoActual = 1;
        VaciarParametros();
        dispositivoAntes_ = DispositivoActual;
        dispositivo_.Lienzo = &lienzo_;
        dispositivo_.PuntosPulgadaX = dispositivo_.PuntosPulgadaY = 96;
        dispositivo_.ModoColor = 2;
    }
    void TearDown() override {
        EdadDirecciones = edad_;
        Subarmonico = onda_;
        ArmonicoActual = armonico_;
        VaciarParametros();
        DispositivoActual = dispositivoAntes_;
    }
    void Datos() {
        const fs::path w = carpeta_.Ruta();
        Escribir(w / "gmostat.txt", kLista);
        Escribir(w / "wdchour3.txt", kCatalogo);
        for (const char* n : {"wdc_txt/ABC1990.TXT", "wdc_txt/abc1991.txt", "wdc_txt/GHI1965.TXT", "wdc/wdcABC.lzh",
                              "wdc/wdcABC2.lzh", "wdc/wdcJKL.lzh", "36f/ABC1990e.gmf"})
            Escribir(w / n, "");
    }
    void Dibujar() { DibujarEstadisticaEstaciones(100, 50, 600, 400, dispositivo_); }
    std::vector<std::string> Lineas(const char* nombre) { return DividirLineas(LeerTodo(carpeta_.Ruta() / nombre)); }
    std::vector<lectorptc::RegistroPtc> Parches() {
        std::vector<lectorptc::RegistroPtc> r;
        EXPECT_TRUE(lectorptc::LeerPtc(LeerTodo(carpeta_.Ruta() / "estereo.ptc"), r));
        return r;
    }
    // A drawing state on the recording canvas with the box (100, 50, 600, 400).
    void Estado(TEstadisticaEstaciones& s) {
        DispositivoActual = dispositivo_;
        s.Dispositivo = &dispositivo_;
        s.L = &lienzo_;
        s.Izquierda = 100;
        s.Arriba = 50;
        s.Ancho = 600;
        s.Alto = 400;
        s.Ondaarm = Subarmonico;
        s.Inventario = std::make_unique<TInventario>();
        PrepararLienzoEstaciones(s);
    }

    CarpetaPropia carpeta_;
    LienzoGrabador lienzo_{1000, 1400, 96};
    TDispositivo dispositivo_, dispositivoAntes_;
    double edad_ = 0, onda_ = 1, armonico_ = 1;
    inline static const fs::path carpetaSalida_ = fs::current_path();  // the build folder
};

std::string AniosDe(std::initializer_list<std::pair<int, char>> marcas) {
    std::string a(AniosInventario, ' ');
    for (auto [anio, c] : marcas) a[std::size_t(anio - 1900)] = c;
    return a;
}

TEST_F(Inventario, LineasDeLaListaDeObservatorios) {
    struct Caso {
        const char* linea;
        bool valida, fin;
        const char* codigo;
        double lat, lon;
        int inicio, finPeriodo;
    } casos[] = {
        {"X ABC1957-01-01 1999-12-31 48.25 11.5", true, false, "ABC", 48.25, 11.5, 1957, 1999},
        {"X abc1957-01-01 1999-12-31 48.25 11.5", false, false, "", 0, 0, 0, 0},   // lower case: a note
        {"X Abc1957-01-01 1999-12-31 48.25 11.5", false, false, "", 0, 0, 0, 0},
        {"X ABC1957-01-01 1999-12-31 0.05 11.5", false, false, "", 0, 0, 0, 0},    // |latitude| < 0.1
        {"X ABC1957-01-01 1999-12-31 -0.1 11.5", true, false, "ABC", -0.1, 11.5, 1957, 1999},
        {"X ABC1957-01-01 1999-12-31 95 11.5", false, false, "", 0, 0, 0, 0},      // past the pole
        {"X ABC1957-01-01 1999-12-31 48 east", false, false, "", 0, 0, 0, 0},      // longitude no number
        {"X ABC 1999-12-31 48 -70.5", true, false, "ABC", 48, -70.5, 9999, 1999},   // no start year
        {"X K2Z 1957 48", true, false, "K2Z", 48, 0, 9999, 1957},  // missing field 5 reads "0"
        {"   ", false, false, "", 0, 0, 0, 0},
        {" fin", false, true, "", 0, 0, 0, 0},
    };
    for (const Caso& c : casos) {
        TLineaEstacion e;
        bool fin = false;
        ASSERT_EQ(LeerLineaEstacion(c.linea, e, fin), c.valida) << c.linea;
        EXPECT_EQ(fin, c.fin) << c.linea;
        if (!c.valida) continue;
        EXPECT_EQ(e.Codigo, c.codigo) << c.linea;
        EXPECT_DOUBLE_EQ(e.Latitud, c.lat) << c.linea;
        EXPECT_DOUBLE_EQ(e.Longitud, c.lon) << c.linea;
        EXPECT_EQ(e.Inicio, c.inicio) << c.linea;
        EXPECT_EQ(e.Fin, c.finPeriodo) << c.linea;
    }
}

TEST_F(Inventario, PeriodosYMarcasDeArchivo) {
    struct Caso {
        int inicio, fin;
        std::string anios;
        char archivo;
    } casos[] = {
        {1957, 1999, "", '3'},
        {1900, 1950, "", '3'},
        {1960, 2005, "", '3'},                                 // today's stations run past 2000
        {1960, 2100, std::string(AniosInventario, ' '), ' '},  // ends after 2099: no marks at all
        {9999, 1990, std::string(AniosInventario, ' '), ' '},
        {1970, 1960, std::string(AniosInventario, ' '), ' '},
    };
    casos[0].anios = AniosDe({{1956, 'x'}});
    for (int a = 1957; a <= 1999; ++a) casos[0].anios[std::size_t(a - 1900)] = 'p';
    casos[1].anios = std::string(51, 'p') + std::string(50, ' ');  // 1900: no "x" before it
    casos[2].anios = std::string(59, ' ') + 'x' + std::string(46, 'p');  // 1959 "x", 1960-2005 "p"
    // Archives found later override earlier ones.
    const TArchivosCarpeta wdc(std::vector<std::string>{"WDCABC.LZH", "wdcabc3.lzh", "wdcABC1.lzh", "otro.lzh"});
    for (const Caso& c : casos) {
        TInventario inv;
        RegistrarEstacion(inv, TLineaEstacion{"ABC", 10, 20, c.inicio, c.fin}, wdc);
        ASSERT_EQ(inv.Cuenta, 1);
        EXPECT_EQ(inv.Entradas[0].Anios, c.anios) << c.inicio << "-" << c.fin;
        EXPECT_EQ(inv.Entradas[0].Archivo, c.archivo) << c.inicio << "-" << c.fin;
    }
}

TEST_F(Inventario, OrdenPorModoYCodigoRepetido) {
    const TArchivosCarpeta nada;
    for (char modo : {'x', 'y'}) {
        TInventario inv;
        inv.Modo = modo;
        for (auto e : {TLineaEstacion{"AAA", 50, 200}, TLineaEstacion{"BBB", -10, 20}, TLineaEstacion{"CCC", 70, -30},
                       TLineaEstacion{"AAA", -80, 1}, TLineaEstacion{"DDD", 60, 100}})
            RegistrarEstacion(inv, e, nada);
        ASSERT_EQ(inv.Cuenta, 4);
        std::string orden;
        for (int k = 0; k < inv.Cuenta; ++k) orden += inv.Entradas[std::size_t(k)].Codigo.substr(0, 1);
        // x: by longitude with -30 counted as 330; y: by latitude. AAA keeps its first line.
        EXPECT_EQ(orden, modo == 'x' ? "BDAC" : "BADC") << modo;
        const auto a = std::find_if(inv.Entradas.begin(), inv.Entradas.end(),
                                    [](const TEstacionInventario& e) { return e.Codigo == "AAA"; });
        EXPECT_EQ(a->Latitud, 50);
    }
    TInventario lleno;
    std::string codigo = "AAA";
    for (int i = 0; i < MaxEstacionesInventario; ++i) {
        codigo = {char('A' + i / 676), char('A' + i / 26 % 26), char('A' + i % 26)};
        ASSERT_TRUE(RegistrarEstacion(lleno, TLineaEstacion{codigo, 10, double(i % 360)}, nada));
    }
    EXPECT_FALSE(RegistrarEstacion(lleno, TLineaEstacion{"AAA", 1, 1}, nada));  // a repeat is no new station
    EXPECT_THROW(RegistrarEstacion(lleno, TLineaEstacion{"ZZZ", 1, 1}, nada), std::out_of_range);
    EXPECT_EQ(lleno.Cuenta, MaxEstacionesInventario);
}

TEST_F(Inventario, CatalogoDeExistencias) {
    TInventario inv;
    RegistrarEstacion(inv, TLineaEstacion{"ABC", 10, 10, 1960, 1970}, TArchivosCarpeta());
    const std::string noh = PasarCatalogoWdc(kCatalogo, inv);
    EXPECT_EQ(noh, "  3  Far Away (QQQ)\r\n");  // "--" ends it: RRR is never read
    EXPECT_EQ(inv.Entradas[0].Anio(1950), 'p');
    EXPECT_EQ(inv.Entradas[0].Anio(1951), 'p');
    EXPECT_EQ(inv.Entradas[0].Anio(1952), ' ');
    // A block cut off by the end of the file writes nothing; years after 2000 count, past 2099 not.
    EXPECT_EQ(PasarCatalogoWdc("(RRR)\n1960\n\n(SSS)\n2001\n2100\n1999\n\n(TTT)\n1961\n", inv),
              "  1 (RRR)\r\n  2 (SSS)\r\n");
    PasarCatalogoWdc("(ABC)\n2023\n2100\n\n", inv);
    EXPECT_EQ(inv.Entradas[0].Anio(2023), 'p');
    EXPECT_EQ(inv.Entradas[0].Anios.size(), 124u);
}

TEST_F(Inventario, NivelesYEtiquetas) {
    struct Caso {
        int conocidos;
        int nivel;
        const char* etiqueta;
    } casos[] = {{0, 0, "abc"}, {3, 0, "abc"}, {5, 1, "Abc"}, {8, 2, "ABc"}, {12, 3, "ABC"}, {101, 3, "ABC"}};
    for (const Caso& c : casos) {
        TEstacionInventario e;
        e.Codigo = "ABC";
        for (int k = 0; k < c.conocidos; ++k) e.Anios[std::size_t(k)] = "pxD"[k % 3];
        EXPECT_EQ(NivelEstacion(e), c.nivel) << c.conocidos;
        EXPECT_EQ(EtiquetaNivel(e.Codigo, NivelEstacion(e)), c.etiqueta) << c.conocidos;
    }
    EXPECT_EQ(EtiquetaNivel("K2Z", 1), "K2z");
}

TEST_F(Inventario, SeleccionDeLaParteMostrada) {
    struct Caso {
        int n;
        double w, h;
        int primero, cuenta;
    } casos[] = {
        {10, 1, 1, 0, 10}, {10, 1, 2, 0, 6}, {10, 2, 2, 4, 6}, {10, 3, 2, 4, 6},  // W above H becomes H
        {10, 0, 0, 0, 10}, {10, -1, 3, 0, 4}, {10, 2.6, 3.4, 5, 5}, {0, 1, 1, 0, 0}, {1, 1, 1e300, 0, 1},
    };
    for (const Caso& c : casos) {
        TInventario inv;
        for (int k = 0; k < c.n; ++k) inv.Entradas[std::size_t(k)].Codigo = "A0" + std::to_string(k);
        inv.Cuenta = c.n;
        SeleccionarParteInventario(inv, c.w, c.h);
        EXPECT_EQ(inv.Cuenta, c.cuenta) << c.w << "/" << c.h;
        if (c.cuenta > 0) {
            EXPECT_EQ(inv.Entradas[0].Codigo, "A0" + std::to_string(c.primero)) << c.w << "/" << c.h;
        }
    }
}

TEST_F(Inventario, ListadosDeLaEstadisticaCompleta) {
    Datos();
    Dibujar();
    const auto lista = Lineas("stats_x.gmo");
    ASSERT_EQ(lista.size(), 4u);
    // By longitude, GHI's -21.5 counting as 338.5.
    EXPECT_EQ(lista[0].substr(0, 20), "ABC   48.25  11.50 <");
    EXPECT_EQ(lista[1].substr(0, 3), "DEF");
    EXPECT_EQ(lista[2].substr(0, 3), "JKL");
    EXPECT_EQ(lista[3].substr(0, 20), "GHI   64.00 -21.50 <");
    std::string abc = AniosDe({{1956, 'x'}, {1950, 'p'}, {1951, 'p'}});
    for (int a = 1957; a <= 1999; ++a) abc[std::size_t(a - 1900)] = a == 1990 || a == 1991 ? 'D' : 'p';
    EXPECT_EQ(lista[0].substr(20), abc + ">");
    EXPECT_EQ(lista[3].substr(20), AniosDe({{1965, 'D'}}) + ">");
    EXPECT_EQ(LeerTodo(carpeta_.Ruta() / "wdc.noh"), "  3  Far Away (QQQ)\r\n");

    const std::string anios = "años"_cp, total = "Total de Años "_cp;
    const auto r = Lineas("r2002.gmo");
    const std::vector<std::string> esperado = {
        "\\A>2002-11-20 20:51 -1.00  40.25   -3.70\\S>1965-01-01  1:00 -1.00  64.00  -21.50  0.08\\N>GHI????.txt"
        "\\L>GHI\\D>:E:pendiente " + anios + "   1 +0",
        "", total + "1", "",
        "\\A>2002-11-20 20:51 -1.00  40.25   -3.70\\S>1950-01-01  1:00 -1.00  48.25   11.50  0.08\\N>ABC????.txt"
        "\\L>ABC\\D>:E:procesado " + anios + "   2",
        "", total + "2", "",
        ",`ABC`", "",
        "DEF -33.500 150.000 " + anios + " 51",
        "JKL -60.000 300.000 " + anios + " 10",
        "", total + "61",
    };
    EXPECT_EQ(r, esperado);
    // The stations' lines read back as event records at the stations' places.
    for (const std::size_t i : {std::size_t(0), std::size_t(4)}) {
        TFichaNatal archivo, principal;
        std::string descripcion;
        LeerLineaNatal(r[i], archivo, principal, descripcion);
        EXPECT_NE(descripcion.find(":E:"), std::string::npos);
        EXPECT_EQ(principal.Anno, i == 0 ? 1965 : 1950);
        EXPECT_EQ(principal.Mes, 1);
        EXPECT_DOUBLE_EQ(principal.Latitud, i == 0 ? 64.0 : 48.25);
        EXPECT_DOUBLE_EQ(principal.Longitud, i == 0 ? -21.5 : 11.5);
        EXPECT_EQ(principal.Nombre, i == 0 ? "GHI????.txt" : "ABC????.txt");
        EXPECT_EQ(archivo.Anno, 2002);
    }
}

TEST_F(Inventario, ModoYConEdadNegativa) {
    Datos();
    EdadDirecciones = -1;
    Dibujar();
    EXPECT_FALSE(fs::exists(carpeta_.Ruta() / "stats_x.gmo"));
    const auto lista = Lineas("stats_y.gmo");
    ASSERT_EQ(lista.size(), 4u);
    std::string orden;
    for (const auto& l : lista) orden += l.substr(0, 3) + " ";
    EXPECT_EQ(orden, "JKL DEF ABC GHI ");
    // Without files and with a negative age, a station is a dark-green dot at its place.
    TEstadisticaEstaciones s;
    Estado(s);
    int x, y;
    ProyectarPolar(s, -33.5, 150, x, y);
    const int r = DecimasMmAPixeles(3);
    bool punto = false;
    for (const auto* e : lienzo_.Buscar("Ellipse"))
        punto = punto || (e->Args == std::vector<int>{x - r, y - r, x + r + 1, y + r + 1} ||
                          e->Args == std::vector<int>{x - r, y - r, x + r, y + r});
    EXPECT_TRUE(punto);
}

TEST_F(Inventario, ProyeccionPolarPorHemisferio) {
    struct Caso {
        double w, lat, lon;
        int dx, dy;  // from the centre, R = 200
    } casos[] = {
        {1, -90, 123, 0, 0}, {1, 90, 0, -200, 0}, {1, 0, 90, 0, 100}, {1, 0, -90, 0, -100},  // -90 is 270
        {0, 90, 77, 0, 0},   {0, -90, 0, -200, 0}, {-2, 0, 180, 100, 0}, {1, 100, 15, -204, 55},
        {1, 0, 450, 0, 100},  // past 360: taken as 90
    };
    for (const Caso& c : casos) {
        TEstadisticaEstaciones s;
        Subarmonico = c.w;
        Estado(s);
        int x, y;
        ProyectarPolar(s, c.lat, c.lon, x, y);
        EXPECT_EQ(x - 400, c.dx) << c.w << " " << c.lat << " " << c.lon;
        EXPECT_EQ(y - 250, c.dy) << c.w << " " << c.lat << " " << c.lon;
    }
}

TEST_F(Inventario, EtiquetasDelBordeApiladasPorSector) {
    for (const double base : {190.0, 40.0}) {
        TEstadisticaEstaciones s;
        Estado(s);
        lienzo_.Limpiar();
        DibujarEstacionLista(s, "AAA", 10, base);
        DibujarEstacionLista(s, "BBB", -10, base + 10 - 360);  // same sector, written west-negative
        const auto t = lienzo_.Buscar("TextOut");
        ASSERT_EQ(t.size(), 2u);
        const int h = lienzo_.AlturaFuente(t[0]->Font);
        EXPECT_EQ(t[0]->Args[0], t[1]->Args[0]);
        // East of 180 degrees the second label goes above the first, west of it below.
        EXPECT_EQ(t[1]->Args[1] - t[0]->Args[1], base > 180 ? -h : h) << base;
        EXPECT_EQ(t[0]->Font.Color & 0xFFFFFF, RGB(0, 128, 0));
        EXPECT_EQ(t[0]->Brush.Color & 0xFFFFFF, RGB(255, 255, 255));
        EXPECT_EQ(t[0]->Fondo, ModoFondo::Opaco);
        // The label sits just outside the rim, at the sector's centre.
        int x, y;
        ProyectarPolar(s, 100, base - std::fmod(base, 30) + 15, x, y);
        EXPECT_EQ(t[0]->Args[0], x - lienzo_.TextWidth("MMM") / 2);
    }
}

TEST_F(Inventario, EstacionAlOesteSeDibujaEnSuLugar) {
    Datos();
    Dibujar();
    TEstadisticaEstaciones s;
    Estado(s);
    int x, y;
    ProyectarPolar(s, 64, 338.5, x, y);
    bool hallada = false;
    for (const auto* t : lienzo_.Buscar("TextOut"))
        if (t->Texto == " ghi ") {  // level 0, with station-year files: blanks, blue on yellow-green
            hallada = true;
            EXPECT_EQ(t->Args[0], x - lienzo_.TextWidth(" ghi ") / 2);
            EXPECT_EQ(t->Args[1], y - lienzo_.AlturaFuente(t->Font) / 2);
            EXPECT_EQ(t->Font.Color & 0xFFFFFF, RGB(0, 0, 255));
        }
    EXPECT_TRUE(hallada);
    const auto textos = lienzo_.Textos();
    for (const char* e : {" ABC ", " GHI ", "DEF", "JKL", "ABC", "DEF", "JKl"})
        EXPECT_NE(std::find(textos.begin(), textos.end(), e), textos.end()) << e;
    for (const char* e : {"abc", "LOW", "ZZZ"}) EXPECT_EQ(std::find(textos.begin(), textos.end(), e), textos.end()) << e;
    // GHI's patch column stands at 338.5 east.
    bool columna = false;
    for (const auto& r : Parches())
        if (r.Nombre == " GHI ::6") columna = r.V[0][0] == 338.5f && r.V[0][1] == 64 && r.V[0][2] == 0;
    EXPECT_TRUE(columna);
}

TEST_F(Inventario, TablaConElipsesDeDecadaYRectangulos) {
    TEstadisticaEstaciones s;
    Estado(s);
    RegistrarEstacion(*s.Inventario, TLineaEstacion{"ABC", 48.3, 11.5, 1957, 1999},
                      TArchivosCarpeta(std::vector<std::string>{"wdcABC.lzh"}));
    lienzo_.Font.Cursiva = true;
    const TFuente antes = lienzo_.Font;
    lienzo_.Limpiar();
    DibujarTablaInventario(s);
    EXPECT_EQ(lienzo_.Font, antes);  // the style comes back too
    const int tw = lienzo_.TextWidth("  -99.9 999.9 ");
    const double x0 = 100 + tw + 200, bw = 600 - 200 - tw;
    std::vector<int> centros;
    for (const auto* e : lienzo_.Buscar("Ellipse")) centros.push_back((e->Args[0] + e->Args[2]) / 2);
    ASSERT_EQ(centros.size(), 4u);  // 1960, 1970, 1980, 1990
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(centros[std::size_t(i)], x0 + bw * (61 + 10 * i) / 101, 1) << i;
    EXPECT_EQ(lienzo_.Contar("Rectangle"), 40);  // 1956 to 1999 less the four decades
    // The row: below the box (y0 = 50 + 400 + 200, one row of S = 390).
    const auto* linea = lienzo_.Buscar("LineTo")[0];
    EXPECT_EQ(linea->Args[1], 650 + 390);
    EXPECT_EQ(linea->Pen.Color & 0xFFFFFF, ColorHsb(300, 1, 1) & 0xFFFFFF);  // an archive is known
    const auto textos = lienzo_.Textos();
    EXPECT_NE(std::find(textos.begin(), textos.end(), "  48.3  11.5"), textos.end());
    // Headings above the row: the profile's quantity, the number columns, and a year over each decade's disc.
    for (const char* t : {"latitud -90..90", "  lat.  long.", "1960"})
        EXPECT_NE(std::find(textos.begin(), textos.end(), t), textos.end()) << t;
    const auto* anio = lienzo_.BuscarTexto("1960");
    ASSERT_NE(anio, nullptr);
    EXPECT_NEAR(anio->Args[0] + lienzo_.TextWidth("1960") / 2, centros[0], 2);
    EXPECT_LT(anio->Args[1] + lienzo_.AlturaFuente(anio->Font), linea->Args[1]);
    EXPECT_TRUE(fs::exists(carpeta_.Ruta() / "r2002.gmo"));
    EXPECT_TRUE(fs::exists(carpeta_.Ruta() / "stats_x.gmo"));
}

// A box that fills the page (a one-cell page): the table would stand below the page's foot, so map
// and table share the box, the map above and every table row inside the box, rather than the page
// showing an empty graticule.
TEST_F(Inventario, TablaDentroDeLaCajaSiNoCabeDebajo) {
    Datos();
    DibujarEstadisticaEstaciones(20, 20, 600, 1300, dispositivo_);
    int filas = 0;
    const TColor cian = ColorDeDispositivo(ColorHsb(180, 1, 1)), magenta = ColorDeDispositivo(ColorHsb(300, 1, 1));
    int abajoMapa = 0;
    for (const auto* t : lienzo_.Buscar("Polyline"))  // the latitude circles
        for (std::size_t k = 1; k < t->Args.size(); k += 2) abajoMapa = std::max(abajoMapa, t->Args[k]);
    for (const auto* t : lienzo_.Buscar("LineTo"))
        if ((t->Pen.Color == cian || t->Pen.Color == magenta) && t->Desde.y == t->Args[1] && t->Desde.x > t->Args[0] &&
            t->Args[0] > 20 + 600 / 3) {  // a row's year line, drawn right to left
            ++filas;
            EXPECT_GT(t->Args[1], abajoMapa);
            EXPECT_LE(t->Args[1], 20 + 1300);
        }
    EXPECT_GE(filas, 3);
    EXPECT_NE(lienzo_.BuscarTexto("latitud -90..90"), nullptr);
}

// A station of today publishing from 1998 to 2024: every year is marked, the
// list rows all grow to 2024 and still read in the field maps, the table's
// year axis ends at 2024 and the patch column stands 125 years high.
TEST_F(Inventario, EstacionDe1998A2024) {
    const fs::path w = carpeta_.Ruta();
    Escribir(w / "gmostat.txt", "X ABC1957-01-01 1999-12-31 48.25 11.5\r\nX NOW1998-01-01 2024-12-31 40 20\r\n");
    for (int a = 1998; a <= 2024; ++a) Escribir(w / "wdc_txt" / ("NOW" + std::to_string(a) + ".TXT"), "");
    Dibujar();
    const auto lista = Lineas("stats_x.gmo");
    ASSERT_EQ(lista.size(), 2u);
    std::string now(125, ' ');
    now[97] = 'x';
    for (int a = 1998; a <= 2024; ++a) now[std::size_t(a - 1900)] = 'D';
    EXPECT_EQ(lista[1].substr(20), now + ">");
    EXPECT_EQ(lista[0].size(), lista[1].size());  // ABC's row is padded to 2024
    auto m = std::make_unique<TMapaCampo>();
    LeerTextoEstacionesCampo(*m, LeerTodo(w / "stats_x.gmo"));
    ASSERT_EQ(m->Cuenta, 2);
    EXPECT_EQ(m->Estacion(2).Codigo, "NOW");
    EXPECT_EQ(m->Estacion(2).Anos, 28 + 1);  // the reader counts the "<" too
    EXPECT_EQ(m->Estacion(2).PrimerAno, 1998 + 1);
    // Twelve records a box: one box a year from 1900, the wide one of 2024 on top.
    std::size_t columna = 0;
    bool ancha2024 = false;
    for (const auto& r : Parches()) {
        if (r.Nombre.ends_with("::6") || std::fabs(r.V[0][0] - 20) > 1.6f || std::fabs(r.V[0][1] - 40) > 1.6f)
            continue;  // the station's mark, or another column
        ++columna;
        ancha2024 = ancha2024 || (r.V[0][0] == 18.5f && r.V[1][0] == 21.5f && r.V[0][2] == 124 && r.V[2][2] == 125);
    }
    EXPECT_EQ(columna, 12u * 125u);
    EXPECT_TRUE(ancha2024);

    TEstadisticaEstaciones s;
    Estado(s);
    s.ArchivosTxt = TArchivosCarpeta(w / "wdc_txt");
    RegistrarEstacion(*s.Inventario, TLineaEstacion{"NOW", 40, 20, 1998, 2024}, TArchivosCarpeta());
    lienzo_.Limpiar();
    DibujarTablaInventario(s);
    const int tw = lienzo_.TextWidth("  -99.9 999.9 ");
    const double x0 = 100 + tw + 200, bw = 600 - 200 - tw;
    std::vector<int> centros;
    for (const auto* e : lienzo_.Buscar("Ellipse")) centros.push_back((e->Args[0] + e->Args[2]) / 2);
    ASSERT_EQ(centros.size(), 3u);  // 2000, 2010, 2020
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(centros[std::size_t(i)], x0 + bw * (101 + 10 * i) / 125, 1) << i;
    const auto rect = lienzo_.Buscar("Rectangle");
    ASSERT_EQ(rect.size(), 28u - 3u);  // 1997 to 2024 less the three decades
    EXPECT_NEAR((rect.back()->Args[0] + rect.back()->Args[2]) / 2.0, x0 + bw, 1);  // 2024 ends the axis
}

TEST_F(Inventario, ArchivoEstereoPorOpciones) {
    Datos();
    struct Caso {
        const char* opcion;
        std::size_t marcas, cajasAnio;
    } casos[] = {{"", 2, 2 * 101}, {"smallblocks", 2, 0}, {"nopersp", 0, 0}};
    const std::size_t rejilla = 7 * 12 + 6 * 13;
    for (const Caso& c : casos) {
        VaciarParametros();
        if (*c.opcion) AnadirLineaParametro("+", c.opcion);
        Dibujar();
        const auto r = Parches();
        const std::size_t marcas =
            std::size_t(std::count_if(r.begin(), r.end(), [](auto& p) { return p.Nombre.ends_with("::6"); }));
        EXPECT_EQ(marcas, c.marcas) << c.opcion;
        EXPECT_EQ(r.size(), marcas + 12 * (c.cajasAnio + rejilla)) << c.opcion;
        // The graticule comes last; its first box lies along latitude -90 from longitude 0.
        ASSERT_GE(r.size(), 12 * rejilla);
        const auto& g = r[r.size() - 12 * rejilla];
        EXPECT_EQ(g.V[0][0], 0);
        EXPECT_EQ(g.V[0][1], -90.125f);
        EXPECT_EQ(std::make_tuple(g.R, g.G, g.B), std::make_tuple(64, 255, 255));
    }
    // ABC's year 1990 has a file: a wide box from z = 90 to 91 around 11.5 east.
    VaciarParametros();
    Dibujar();
    bool ancha = false;
    for (const auto& r : Parches())
        ancha = ancha || (r.V[0][0] == 10 && r.V[1][0] == 13 && r.V[0][2] == 90 && r.V[2][2] == 91);
    EXPECT_TRUE(ancha);
}

TEST_F(Inventario, LaEstacion501DetieneElDibujoSinTocarElArchivoAnterior) {
    std::string lista;
    for (int i = 0; i <= MaxEstacionesInventario; ++i)
        lista += std::string("X ") + char('A' + i / 676) + char('A' + i / 26 % 26) + char('A' + i % 26) +
                 "1990-01-01 1999-12-31 10 " + std::to_string(i % 360) + "\r\n";
    Escribir(carpeta_.Ruta() / "gmostat.txt", lista);
    Escribir(carpeta_.Ruta() / "estereo.ptc", "999999\r\n");
    EXPECT_THROW(Dibujar(), std::out_of_range);
    EXPECT_EQ(LeerTodo(carpeta_.Ruta() / "estereo.ptc"), "999999\r\n");
    EXPECT_FALSE(fs::exists(carpeta_.Ruta() / "r2002.gmo"));
}

TEST_F(Inventario, SinListaNadaSeDibujaNiEscribe) {
    Dibujar();
    EXPECT_EQ(lienzo_.Llamadas.size(), 0u);
    EXPECT_FALSE(fs::exists(carpeta_.Ruta() / "estereo.ptc"));
    // Without the catalogue the rest is done and "wdc.noh" is not written.
    Escribir(carpeta_.Ruta() / "gmostat.txt", kLista);
    Dibujar();
    EXPECT_TRUE(fs::exists(carpeta_.Ruta() / "estereo.ptc"));
    EXPECT_FALSE(fs::exists(carpeta_.Ruta() / "wdc.noh"));
}

TEST_F(Inventario, PaginaDelInventarioEnPng) {
    const fs::path w = carpeta_.Ruta();
    std::string lista;
    const char* periodos[] = {"1957-01-01 1999-12-31", "1932-01-01 1990-12-31", "1980-01-01 1995-12-31",
                              "1900-01-01 1999-12-31", "1990-01-01 1994-12-31", "1960-01-01 2008-12-31"};
    for (int i = 0; i < 36; ++i) {
        const std::string codigo = {char('A' + i % 26), char('A' + (i * 7) % 26), char('K' + i % 9)};
        const double lat = -75 + (i * 37) % 150 + 0.5, lon = (i * 83) % 360 - 40.25;
        const char* p = periodos[i % 6];
        lista += "X " + codigo + std::string(p).substr(0, 10) + " " + std::string(p).substr(11) + " " +
                 std::to_string(lat) + " " + std::to_string(lon) + "\r\n";
        if (i % 3 == 0)
            for (int a = 1960 + i % 5; a < 1999; a += 1 + i % 4) Escribir(w / "wdc_txt" / (codigo + std::to_string(a) + ".TXT"), "");
        if (i % 4 == 1) Escribir(w / "wdc" / ("wdc" + codigo + "1.lzh"), "");
    }
    Escribir(w / "gmostat.txt", lista);
    Escribir(w / "wdchour3.txt", kCatalogo);
    AsegurarAplicacionQt();
    auto hoja = CrearLienzoImagen(1000, 1560, 96);
    ASSERT_TRUE(hoja);
    TDispositivo d = dispositivo_;
    LienzoGrabadorCopia copia(*hoja);
    d.Lienzo = &copia;
    d.EsPantalla = 1;
    DibujarEstadisticaEstaciones(100, 100, 800, 560, d, 1.3);
    ASSERT_TRUE(hoja->GuardarPNG(RutaA1252(carpetaSalida_ / "geomagnetic_inventario.png")));
    EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, 1000, 1560}));
}

// The polar map's key, over the table's headings (the stations' labels take the room around the map),
// says which pole is its centre, what the circles and spokes are and what the labels' capitals mean; the
// subharmonic's sign turns the map over.
TEST_F(Inventario, ElMapaPolarDiceSuRejilla) {
    Datos();
    for (const auto& [onda, polo] : {std::pair{1.0, "Mapa: polo sur en el centro"}, std::pair{-1.0, "Mapa: polo norte en el centro"}}) {
        lienzo_.Limpiar();
        Subarmonico = onda;
        Dibujar();
        const auto* encabezado = lienzo_.BuscarTexto("latitud -90..90");
        ASSERT_NE(encabezado, nullptr);
        std::string clave;
        for (const auto* t : lienzo_.Buscar("TextOut"))
            if (t->Font.Nombre == "Arial" && t->Font.Color == ColorDeDispositivo(RGB(0, 0, 255)) && t->Args[0] == 100) {
                clave += (clave.empty() ? "" : " ") + t->Texto;
                EXPECT_LT(t->Args[1], encabezado->Args[1]) << t->Texto;
                EXPECT_GT(t->Args[1], 50 + 400) << t->Texto;  // under the map's box
            }
        EXPECT_TRUE(clave.starts_with(polo)) << clave;
        EXPECT_NE(clave.find(Utf8A1252("círculos cada 15° de latitud")), std::string::npos) << clave;
        EXPECT_NE(clave.find(Utf8A1252("0° a la izquierda y 90°E abajo")), std::string::npos) << clave;
        EXPECT_NE(clave.find(Utf8A1252("una mayúscula por cada 4 años")), std::string::npos) << clave;
    }
}

}  // namespace

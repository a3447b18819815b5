// Point lists, the layer legend, the point-file readers and the test sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "entorno_globos.h"
#include "foundations/utilidades.h"
#include "globes/puntosesfera.h"
#include "platform/aleatorio.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

using namespace pruebas_globos;

namespace {

// Fixture that owns the point list and guards two globals, LeyendaCapas and CuentaCapas. Both are
// cleared before and after a test, so a legend built in one test cannot colour points in the next.
class PuntosEsfera : public EntornoGlobos {
protected:
    // The base set-up runs first, then the list is created, so test bodies can use *lista_ without
    // a null check.
    void SetUp() override {
        EntornoGlobos::SetUp();
        CrearListaPuntos(lista_);
        LeyendaCapas.reset();
        CuentaCapas = 0;
    }
    void TearDown() override {
        LeyendaCapas.reset();
        CuentaCapas = 0;
        EntornoGlobos::TearDown();
    }
    // Writes the text and reads it straight back, returning the count the reader stored. The count
    // starts at -1, so a reader that never sets it cannot pass for an empty file. The list is not
    // cleared between calls: only entries 1 to the returned count belong to this load.
    int Cargar(const std::string& nombre, const std::string& contenido) {
        Escribir(NombreSeguro(nombre), contenido);
        int n = -1;
        LeerArchivoEventos(nombre, n, *lista_, base_);
        return n;
    }
    std::vector<std::string> Lineas(const std::string& nombre) { return DividirLineas(LeerTodo(nombre)); }
    std::unique_ptr<TListaPuntos> lista_;
    // Receives the stem the reader derives from the file name, the same stem that names the ".mv0"
    // side file.
    std::string base_;
};

// Creating the list again, or releasing it, leaves an existing list alone: the pointer and the
// label in its last entry must both survive. Valid indexes run from 1 to 6400, and both neighbours
// of that range throw.
TEST_F(PuntosEsfera, ListasSeHacenUnaVezYGuardanSuContenido) {
    TListaPuntos* primera = lista_.get();
    (*lista_)[6400].Etiqueta = "ultimo";
    CrearListaPuntos(lista_);
    LiberarListaPuntos(lista_);
    ASSERT_EQ(lista_.get(), primera);
    EXPECT_EQ((*lista_)[6400].Etiqueta, "ultimo");
    EXPECT_THROW((*lista_)[0], std::out_of_range);
    EXPECT_THROW((*lista_)[6401], std::out_of_range);

    std::unique_ptr<TListaPuntos> otra;
    CrearListaPuntos(otra);
    (*lista_)[1].Longitud = 90.0f;
    (*lista_)[1].Codigo = {3, 7};
    // The destination comes first, then the source and the number of entries. The count is checked
    // against the capacity too, as the call with 6401 shows below.
    CopiarPuntos(*otra, *lista_, 1);
    CalcularVectoresPuntos(1, *otra);
    EXPECT_EQ((*otra)[1].Codigo, (std::array<char, 2>{3, 7}));
    // Longitude 90 at latitude 0 is the unit vector (0, 1, 0), so y proves that the vector was
    // computed from the copied coordinates.
    EXPECT_NEAR((*otra)[1].Vector.y, 1.0, 1e-6);
    EXPECT_THROW(CopiarPuntos(*otra, *lista_, 6401), std::out_of_range);
}

// The ";" lists: every field rule of one line.
TEST_F(PuntosEsfera, LineasDeListaConPunto) {
    struct Caso {
        const char* archivo;
        const char* linea;
        double lat, lon, valor, dato;
        const char* etiqueta;
        std::array<char, 2> codigo;
        const char* capa;
    };
    // West longitudes are wrapped into 0 to 360, so 3.7W becomes 356.3, and a missing or
    // unreadable value counts as 1. A label "#3/7" also yields the code pair 3 and 7, while "#x"
    // yields none. Labels are cut at 24 characters. In "volcanes.txb" the fourth field fills Dato
    // and Capa instead of Valor. The first line of "lista.dat" gives no point because "b" is no
    // latitude, so the count is still 1.
    const Caso casos[] = {
        {"a.txb", "P1;40.5N;3.7W;2", 40.5, 356.3, 2, 0, "P1", {0, 0}, ""},
        {"a.txb", "  Sur ;12S;200E", -12, 200, 1, 0, "Sur", {0, 0}, ""},
        {"a.txb", "Q;1;-30;abc", 1, 330, 1, 0, "Q", {0, 0}, ""},
        {"a.txb", "#3/7;1;2;", 1, 2, 1, 0, "#3/7", {3, 7}, ""},
        {"a.txb", "#x;1;2;", 1, 2, 1, 0, "#x", {0, 0}, ""},
        {"a.txb", "#12;1;2;", 1, 2, 1, 0, "#12", {12, 0}, ""},
        {"a.txb", "una etiqueta de mas de veinticuatro letras;1;2", 1, 2, 1, 0, "una etiqueta de mas de v", {0, 0},
         ""},
        {"volcanes.txb", "Etna;37.7;15;1.5,a,b,D4", 37.7, 15, 1, 1.5, "Etna", {0, 0}, "1"},
        {"volcanes.txb", "Hekla;64;-19.7;x,a,b,B2", 64, 340.3, 1, 0, "Hekla", {0, 0}, "2"},
        {"volcanes.txb", "Fuji;35.4;138.7;3,a,b,D7", 35.4, 138.7, 1, 3, "Fuji", {0, 0}, "2"},
        {"lista.dat", "a;b;c\r\nX;-5;10;7", -5, 10, 7, 0, "X", {0, 0}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.archivo) + " " + c.linea);
        // Must be an ASSERT: the list is shared by the cases, so after a failed load entry 1 could
        // still hold the previous case's point and the checks below would mislead.
        ASSERT_EQ(Cargar(c.archivo, c.linea), 1);
        const TPuntoEsfera& p = (*lista_)[1];
        EXPECT_NEAR(p.Latitud, c.lat, 1e-4);
        EXPECT_NEAR(p.Longitud, c.lon, 1e-4);
        EXPECT_NEAR(p.Valor, c.valor, 1e-6);
        EXPECT_NEAR(p.Dato, c.dato, 1e-6);
        EXPECT_EQ(p.Peso, 1.0f);
        EXPECT_EQ(p.Numero, 1.0f);
        EXPECT_EQ(p.Etiqueta, c.etiqueta);
        EXPECT_EQ(p.Codigo, c.codigo);
        EXPECT_EQ(p.Capa, c.capa);
        // Norte follows the sign of the latitude: set for 40.5, clear for -12.
        EXPECT_EQ(p.Norte, c.lat >= 0);
    }
}

// The numeric kinds, told apart by the file name.
TEST_F(PuntosEsfera, ArchivosNumericos) {
    struct Caso {
        const char* archivo;
        const char* contenido;
        int cuenta;
        double lon, lat, peso, numero;
        const char* etiqueta;
    };
    // Column order differs by kind. The ".dta" line is number, longitude, latitude, weight and
    // label; the "EANSS" line has latitude and longitude as its sixth and seventh numbers and the
    // weight as its ninth. The ".pol" title gives the count, so with 2 the third row is left
    // unread. In ".xyz" the text after the third number is ignored, and longitude -10 becomes 350.
    const Caso casos[] = {
        {"sitios.dta", "7 10 20 2.5   Madrid centro  \r\n8 11 21 1 otro", 2, 10, 20, 2.5, 7, "Madrid centro"},
        {"EANSS2001.TXT", "2001 1 1 12 0 40.5 -3.7 5.1 2.0 ;a;b;c\r\n2001 1 2 3 4 -10 20 4 1\r\n", 2, 356.3, 40.5, 2.0, 1,
         ""},
        {"rejilla.pol", "2 ecuatorial\r\n10 20 1 x\r\n30 40 0.5\r\n50 60 1\r\n", 2, 10, 20, 1, 1, ""},
        {"puntos.xyz", "\r\n-10 20 3 resto de la linea\r\n", 1, 350, 20, 3, 1, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.archivo);
        ASSERT_EQ(Cargar(c.archivo, c.contenido), c.cuenta);
        const TPuntoEsfera& p = (*lista_)[1];
        EXPECT_NEAR(p.Longitud, c.lon, 1e-4);
        EXPECT_NEAR(p.Latitud, c.lat, 1e-4);
        EXPECT_NEAR(p.Peso, c.peso, 1e-6);
        // Only the ".dta" case carries its own number, 7; the others are numbered from 1 in
        // reading order.
        EXPECT_EQ(p.Numero, c.numero);
        EXPECT_EQ(p.Etiqueta, c.etiqueta);
        EXPECT_EQ(p.Valor, 0.0f);
        EXPECT_EQ(p.Capa, "");
    }
}

// In a ";" list a line without usable coordinates is skipped, but the numeric kinds throw on a bad
// or short row, and so does a file that does not exist. The value 1e39 is above the largest
// single, about 3.4e38.
TEST_F(PuntosEsfera, LineasSinPuntoSeSaltanYLosErroresSeDicen) {
    // Beyond the range of a single a number holds no point either.
    EXPECT_EQ(Cargar("a.txb", "\r\n   \r\nmala;;5\r\nmala2;xx;5\r\nenorme;1e39;5\r\nbuena;1;2\r\n"), 1);
    // Three lines are the opening bracket, one entry and the closing one: unlike a near duplicate,
    // a skipped line leaves no entry in the side file.
    EXPECT_EQ(DividirLineas(LeerTodo("a.mv0")).size(), 3u);
    EXPECT_EQ((*lista_)[1].Etiqueta, "buena");
    EXPECT_THROW(Cargar("b.xyz", "1 2 3\r\n1 dos 3\r\n"), std::runtime_error);
    EXPECT_THROW(Cargar("c.xyz", "1 2\r\n"), std::runtime_error);
    EXPECT_THROW(Cargar("d.pol", "titulo\r\n1 2 3\r\n"), std::runtime_error);
    int n = 0;
    EXPECT_THROW(LeerArchivoEventos("noexiste.txb", n, *lista_, base_), std::runtime_error);
}

// Near duplicates: 0.01 + 0.01 < 0.0201 is refused, except in ".MUL" lists;
// the side file still gets an entry, a copy of the last accepted point.
TEST_F(PuntosEsfera, DuplicadosYArchivoLateral) {
    // B is 0.02 from A, the sum of both differences, and is refused; C is 0.03 from A and is kept.
    const std::string texto = "A;10;20\r\nB;10.01;20.01\r\nC;10.03;20\r\n";
    EXPECT_EQ(Cargar("datos.v2.txb", texto), 2);
    // The stem ends at the first dot, so "datos.v2.txb" gives "datos" and not "datos.v2".
    EXPECT_EQ(base_, "datos");
    EXPECT_EQ((*lista_)[2].Etiqueta, "C");
    // Numbers count accepted points, not lines: C stands on the third line but is number 2.
    EXPECT_EQ((*lista_)[2].Numero, 2.0f);
    const std::vector<std::string> lateral = Lineas("datos.mv0");
    ASSERT_EQ(lateral.size(), 5u);
    EXPECT_EQ(lateral[0], "[");
    // The side file puts longitude before latitude, the reverse of the ";" list it comes from.
    EXPECT_EQ(lateral[1], ",[   20.000,   10.000,1]");
    EXPECT_EQ(lateral[2], lateral[1]);
    EXPECT_EQ(lateral[3], ",[   20.000,   10.030,1]");
    EXPECT_EQ(lateral[4], "]:");

    // The extension is matched in lower case as well, and all three points stay.
    EXPECT_EQ(Cargar("datos.mul", texto), 3);

    EXPECT_FALSE(EsPuntoNuevo(20.01, 10.01, *lista_, 1, 0.0201));
    EXPECT_TRUE(EsPuntoNuevo(20.02, 10.01, *lista_, 1, 0.0201));
    // The comparison is strict, so with tolerance 0 even a point identical to A counts as new.
    EXPECT_TRUE(EsPuntoNuevo(20.0, 10.0, *lista_, 1, 0.0));
}

// A name with a folder part, or a dot in a folder name, must not send the
// side file elsewhere: it goes to the bare stem in the working folder.
TEST_F(PuntosEsfera, ArchivoLateralConNombreDeCarpeta) {
    fs::create_directories("carpeta.x");
    // The list lies in the working folder although the name passed below has a folder part. The
    // load succeeds only because that part is dropped before opening.
    Escribir("sismos.txb", "A;1;2\r\n");
    int n = 0;
    LeerArchivoEventos("carpeta.x/sismos.txb", n, *lista_, base_);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(base_, "sismos");
    EXPECT_TRUE(fs::exists("sismos.mv0"));
    EXPECT_FALSE(fs::exists("carpeta.mv0"));
    EXPECT_TRUE(fs::is_empty("carpeta.x"));
    // Nothing stands before the first dot of ".oculto", so the fixed word "none" replaces the
    // empty stem.
    EXPECT_EQ(NombreBasePuntos("../a/.oculto"), "none");
}

// A ";" list longer than the table is read up to 6400 points without an error, whereas a ".pol"
// title announcing 6401 throws.
TEST_F(PuntosEsfera, LecturaSeDetieneEnLaCapacidad) {
    std::string t;
    // Points lie on a half-degree lattice, 100 to a row, well beyond the 0.0201 duplicate
    // tolerance. Closer spacing would drop points and the count would no longer test the capacity.
    for (int i = 0; i < 6401; ++i)
        t += "p;" + std::to_string(-80 + (i / 100) * 0.5) + ";" + std::to_string((i % 100) * 0.5) + "\r\n";
    EXPECT_EQ(Cargar("lleno.txb", t), 6400);

    std::string pol = "6401 muchos\r\n";
    for (int i = 0; i < 6401; ++i) pol += std::to_string(i % 100) + " " + std::to_string(i / 100) + " 1\r\n";
    EXPECT_THROW(Cargar("grande.pol", pol), std::out_of_range);
}

TEST_F(PuntosEsfera, ColorDeCapa) {
    struct Caso {
        const char* capa;
        TColor color;
        int tamano;
    };
    const TColor previo = RGB(1, 2, 3);
    // "12" gets the colour of layer "1". An empty or unknown layer must leave both colour and size
    // as the caller had them, here previo and 10.
    const Caso casos[] = {
        {"2", RGB(0, 128, 255), 15}, {"1", RGB(255, 0, 0), 15}, {"12", RGB(255, 0, 0), 15},
        {"", previo, 10},           {"x", previo, 10},
    };
    TColor c = previo;
    int t = 10;
    ColorDeCapa("1", c, t);  // no legend yet
    EXPECT_EQ(c, previo);
    CrearLeyendaCapas(LeyendaCapas);
    EXPECT_EQ(CuentaCapas, 2);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.capa);
        // Colour and size are passed in and changed in place, so they are reset for each case;
        // otherwise a layer without a match would show the previous case's colour.
        c = previo;
        t = 10;
        ColorDeCapa(k.capa, c, t);
        EXPECT_EQ(c, k.color);
        EXPECT_EQ(t, k.tamano);
    }
    Tycoon* primera = LeyendaCapas.get();
    // A second call keeps the existing legend object, just as the point list is created once.
    CrearLeyendaCapas(LeyendaCapas);
    EXPECT_EQ(LeyendaCapas.get(), primera);
}

// The pattern name is the first word of the first line, with a default for a missing or empty
// file. The planet letter comes from "ybplanet.dta", and "l" is returned when that file or a
// matching name is absent.
TEST_F(PuntosEsfera, NombreDePatronYLetraDePlaneta) {
    EXPECT_EQ(LeerNombrePatron("patron.txt"), "io_pat.txb");
    Escribir("patron.txt", "  misdatos.txb otra cosa\r\nsegunda\r\n");
    EXPECT_EQ(LeerNombrePatron("patron.txt"), "misdatos.txb");
    Escribir("vacio.txt", "");
    EXPECT_EQ(LeerNombrePatron("vacio.txt"), "io_pat.txb");

    EXPECT_EQ(BuscarLetraPlaneta("marte.txb"), "l");
    Escribir("ybplanet.dta", "x  luna.txb\r\nm   marte.txb  rojo\r\nv luna.txb\r\nT tierra.txb\r\nh árbol.txb\r\n"_cp);
    struct Caso {
        const char* nombre;
        const char* letra;
    };
    // Names match regardless of case and accent, so "ARBOL.TXB" finds "árbol.txb", but the letter
    // keeps its own case, as "T" shows. "luna.txb" stands on two lines and gives the later letter,
    // v. "rojo" is only the third word of a line and does not match.
    for (const Caso& c : {Caso{"MARTE.TXB", "m"}, Caso{"luna.txb", "v"}, Caso{"tierra.txb", "T"},
                          Caso{"ARBOL.TXB", "h"}, Caso{"sol.txb", "l"}, Caso{"rojo", "l"}}) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(BuscarLetraPlaneta(c.nombre), c.letra);
    }
}

TEST_F(PuntosEsfera, LimitesPorTipo) {
    struct Caso {
        const char* archivo;
        const char* modo;
        double inf, sup;
        bool resultado;
    };
    // The result is true only for a name starting with "rand", in either case, together with a
    // known mode. The limits are written even when it is false: mode "x" gives the wide range of
    // 1e7 either way.
    const Caso casos[] = {
        {"random.txb", "v", 28, 123, true},     {"Rand2.txb", "h", 9, 58, true},
        {"datos.txb", "v", 28, 123, false},      {"random.txb", "x", -1e7, 1e7, false},
        {"xrandom.txb", "h", 9, 58, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.archivo) + c.modo);
        double a = 0, b = 0;
        EXPECT_EQ(LimitesPorTipo(c.archivo, c.modo, a, b), c.resultado);
        EXPECT_EQ(a, c.inf);
        EXPECT_EQ(b, c.sup);
    }
}

// The equator set of start-up, and a user's own file of that name kept.
TEST_F(PuntosEsfera, RadonAlArrancar) {
    PrepararPuntosEsfera();
    const std::vector<std::string> l = Lineas("radon.txb");
    // The step is 360 / 1000 = 0.36 degrees, so line k has longitude (k - 1) * 0.36 and the last
    // is 999 * 0.36 = 359.64.
    ASSERT_EQ(l.size(), 1000u);
    EXPECT_EQ(l[0], "1;0.0;0.0;");
    EXPECT_EQ(l[1], "2;0.0;0.36;");
    EXPECT_EQ(l[999], "1000;0.0;359.64;");
    EXPECT_EQ(Cargar("radon.txb", LeerTodo("radon.txb")), 1000);
    EXPECT_NEAR((*lista_)[1000].Longitud, 359.64, 1e-4);

    Escribir("radon.txb", "mio;1;2\r\n");
    PrepararPuntosEsfera();
    EXPECT_EQ(LeerTodo("radon.txb"), "mio;1;2\r\n");

    // Four points are 90 degrees apart, so the fourth is at 270, on the given latitude instead of
    // the equator.
    EscribirPuntosEcuador(4, "norte.txb", 45.5);
    EXPECT_EQ(Lineas("norte.txb")[3], "4;45.5;270.0;");
}

// Random points: 14 draws skipped, then three per trial, kept with
// probability cos(latitude); their lines name the trial count.
TEST_F(PuntosEsfera, PuntosAleatoriosUniformesEnArea) {
    FijarSemilla(777);
    EscribirPuntosAleatorios("rand36.txb", 36);
    const std::vector<std::string> l = Lineas("rand36.txb");
    ASSERT_EQ(l.size(), 36u);

    // The same seed is set again so that the loop below replays the draws behind the file and can
    // predict every line.
    FijarSemilla(777);
    for (int k = 0; k < 14; ++k) Random();
    int intentos = 0, aceptados = 0;
    while (aceptados < 36) {
        ++intentos;
        // The three draws must stay in this order. Declarators in one declaration are evaluated
        // left to right, so longitude, latitude and the acceptance draw match the writer's
        // sequence.
        const double lon = 360 * Random(), lat = 180 * Random() - 90, u = Random();
        // Circles of latitude shrink with the cosine: at 60 degrees half of the trials are kept,
        // which evens out the density per area.
        if (std::cos(lat * M_PI / 180) >= u) {
            ++aceptados;
            const std::string esperado = CampoEntero(aceptados, 3) + ";" + CampoReal(lat, 9, 2) + ";" +
                                         CampoReal(lon, 9, 2) + ";   Data#" + std::to_string(intentos);
            EXPECT_EQ(l[aceptados - 1], esperado);
        }
    }
    EXPECT_LE(intentos, 3600);
    EXPECT_EQ(Cargar("rand36.txb", LeerTodo("rand36.txb")), 36);

    EscribirPuntosAleatorios("cero.txb", 0);
    EXPECT_EQ(LeerTodo("cero.txb"), "");

    // Kolmogorov-Smirnov: sin(latitude) of an area-uniform set is uniform on [-1, 1].
    FijarSemilla(2026);
    EscribirPuntosAleatorios("ks.txb", 2000);
    std::vector<double> s;
    for (const std::string& linea : Lineas("ks.txb"))
        s.push_back(std::sin(TextoAReal(Recortar(ExtraerCampo(";", linea, "", 2)), 99) * M_PI / 180));
    ASSERT_EQ(s.size(), 2000u);
    std::sort(s.begin(), s.end());
    double d = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Expected share of points below s[i] for a uniform spread: -1 gives 0, 0 gives 0.5 and 1
        // gives 1.
        const double f = (s[i] + 1) / 2;
        // The observed share jumps from i / n to (i + 1) / n at a sample, so the largest gap may
        // lie on either side of the jump and both are measured. The bound for 2000 points is about
        // 0.0304.
        d = std::max({d, std::fabs(f - double(i) / s.size()), std::fabs(double(i + 1) / s.size() - f)});
    }
    EXPECT_LT(d, 1.36 / std::sqrt(2000.0));  // 5 % level
}

}  // namespace

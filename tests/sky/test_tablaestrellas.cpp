// The star table at start: the shipped star model, the rules of which lines
// become stars, the "stars.zil" echo, the capacity, and the model lists.
#include <gtest/gtest.h>

#include <cmath>

#include "astronomy/carta.h"
#include "astronomy/estrellas.h"
#include "astronomy/mansiones.h"
#include "foundations/colores.h"
#include "platform/archivos.h"
#include "sky/tablaestrellas.h"
#include "tests/astronomy/test_estrellas_ayuda.h"

using namespace pruebas_estrellas;

namespace {

// Walks slots 1 to NumeroEstrellas inclusive, since slot 0 holds no star, and returns the first
// name that matches exactly. The pointer leads into the global table, so it shows whatever the
// latest load left there. Null means not found.
const TEstrellaFija* BuscarPorNombre(const std::string& nombre) {
    for (int i = 1; i <= NumeroEstrellas; ++i)
        if (TablaEstrellas[i].Nombre == nombre) return &TablaEstrellas[i];
    return nullptr;
}

}  // namespace

TEST_F(EntornoEstrellas, ModeloEnviadoCargaTodasLasEstrellas) {
    // The four mansion catalogues must be in place before the load: the mansion numbers checked
    // further down come from them.
    for (int k = 1; k <= 4; ++k) DatosEnviados(ArchivosMansiones[k]);
    std::filesystem::copy_file(std::filesystem::path(CARTABEL_DATA_DIR) / "trabajo" / "starsNEW.mod",
                               carpeta_ / "starsNEW.mod");
    ASSERT_TRUE(CargarTablaEstrellas("starsNEW.mod"));
    EXPECT_EQ(NumeroEstrellas, 257);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(CatalogosMansiones[k].Cuenta, 28);

    const std::vector<std::string> eco = DividirLineas(LeerTrabajo("stars.zil"));
    ASSERT_EQ(eco.size(), 257u);
    EXPECT_NE(LeerTrabajo("stars.zil").find("\r\n"), std::string::npos);
    // Four numbers of width three, each followed by a space, fill columns 0 to 15, so index 16 is
    // the first character of the model's own line.
    for (const auto& l : eco) ASSERT_EQ(l.substr(16, 1), "*") << l;

    // Source: Hipparcos positions (ESA 1997) in ecliptic J2000 coordinates with
    // the IAU 1976 obliquity; the traditional lists give 29 Leo 50, 23 Lib 50, 9 Gem 47.
    struct {
        const char* nombre;
        double longitud;
    } publicadas[] = {{"Regulus", 149.8291}, {"Spica", 203.8414}, {"Aldebaran", 69.7892}};
    // A failed ASSERT here leaves the whole test, which is why Spica and Aldebaran can be
    // dereferenced below without another null check.
    for (const auto& p : publicadas) {
        SCOPED_TRACE(p.nombre);
        const TEstrellaFija* e = BuscarPorNombre(p.nombre);
        ASSERT_NE(e, nullptr);
        // The tolerance leaves room for places given in whole minutes: rounding costs at most
        // 1/120 = 0.0083 degrees. Spica at 23 Lib 50 is 203.8333, 0.0081 from the published value.
        EXPECT_NEAR(e->Longitud, p.longitud, 0.01);
        // Seen in a chart of 2000.0 the star stands at its catalogued longitude.
        double lon, lat;
        PosicionEstrella(*e, AyanamsaDeAno(2000), lon, lat);
        EXPECT_NEAR(lon, p.longitud, 0.01);
        EXPECT_FLOAT_EQ(e->AyanamsaEpoca, static_cast<float>(AyanamsaDeAno(2000)));
    }

    // Spica: the principal star of the first Chinese lodge and of al-Simak (14th manzil).
    const TEstrellaFija* spica = BuscarPorNombre("Spica");
    // The index is the catalogue's number, 1 to 4, and entry 0 stays 0. All four catalogues list
    // Spica, hence the count of 4 below.
    EXPECT_EQ(spica->Mansion, (std::array<std::int32_t, 5>{0, 1, 14, 14, 14}));
    EXPECT_TRUE(spica->EnCorchetes[1] && spica->EnCorchetes[2] && spica->EnCorchetes[4]);
    EXPECT_EQ(spica->NumMansiones, 4);
    // Aldebaran: a plain member of the lodge Bi (19th), principal star of al-Dabaran.
    const TEstrellaFija* aldebaran = BuscarPorNombre("Aldebaran");
    EXPECT_EQ(aldebaran->Mansion[1], 19);
    EXPECT_FALSE(aldebaran->EnCorchetes[1]);
    EXPECT_EQ(aldebaran->Mansion[4], 4);
    EXPECT_TRUE(aldebaran->EnCorchetes[4]);
    EXPECT_EQ(aldebaran->ColorPrincipal, static_cast<std::int32_t>(LeerColor("<20,1,1>", 0x808080)));
    // Were both sides above to fall back to the default grey, they would still agree; this line
    // proves that the colour text was really read.
    EXPECT_NE(aldebaran->ColorPrincipal, 0x808080);
    EXPECT_EQ(aldebaran->ColorSecundario, 0);
}

TEST_F(EntornoEstrellas, QueLineasSeQuedanYElEco) {
    // Slot 2 lists one star as mansion 7, slot 4 the same star as mansion 21.
    Datos("ChinaMor.txt", Lineas({"A;[99XXX]", "d"}));
    // The first element is a heading line, so index i in each list is also the mansion number. "Z"
    // matches no star of the model.
    std::vector<std::string> ben = {"23.87"}, arabe = {"28"};
    for (int i = 1; i <= 28; ++i) {
        ben.push_back("010000 M;" + std::string(i == 7 ? "[5LEO]" : "Z"));
        arabe.push_back("M;" + std::string(i == 21 ? "5LEO" : "Z"));
    }
    Datos("BenEzra.txt", Lineas(ben));
    Datos("AlBiruni.txt", Lineas({"28", "M;Z"}));
    Datos("ArabeMor.txt", Lineas(arabe));
    // Without a "*", only the catalogues can keep this line: "Leo 5" is found there as "5LEO". The
    // eighth and ninth fields give the two colours, the tenth the year of the epoch.
    const std::string mansionada = "Leo 5;Cinco;10 LE 0;b1 N 0;K0;3.0;;ROJO;AZUL;1950";
    Trabajo("modelo.mod", Lineas({
                              "*Ori 58;Betelgeuse;28 GE 45;b16 S 02;M2|Iab;0.5;x;;;",
                              "Ori 19;Rigel;16 GE 50;b31 S 07;B8;0.1",       // no "*", no mansion: left out
                              "",                                             // rejected: no gap left
                              " *Ori 24;Bellatrix;20 GE 57;b16 S 50;B2;1.6",  // "*" not first: left out
                              mansionada,                                     // kept by its mansions
                          }));
    ASSERT_TRUE(CargarTablaEstrellas("modelo.mod"));
    ASSERT_EQ(NumeroEstrellas, 2);
    EXPECT_EQ(TablaEstrellas[1].Nombre, "Betelgeuse");
    EXPECT_EQ(TablaEstrellas[1].ColorPrincipal, 0x808080);  // grey and black by default
    EXPECT_EQ(TablaEstrellas[1].ColorSecundario, 0);
    EXPECT_EQ(TablaEstrellas[2].Nombre, "Cinco");
    EXPECT_EQ(TablaEstrellas[2].ColorPrincipal, static_cast<std::int32_t>(LeerColor("ROJO", 0)));
    EXPECT_EQ(TablaEstrellas[2].ColorSecundario, static_cast<std::int32_t>(LeerColor("AZUL", 0)));
    EXPECT_FLOAT_EQ(TablaEstrellas[2].AyanamsaEpoca, static_cast<float>(AyanamsaDeAno(1950)));
    // Slot 2 lists the star as "[5LEO]", and the brackets set this flag; slot 4 has it bare.
    EXPECT_TRUE(TablaEstrellas[2].EnCorchetes[2]);
    // Only kept lines are echoed, in model order and unaltered after the four mansion numbers,
    // where 0 means that the catalogue does not list the star.
    EXPECT_EQ(LeerTrabajo("stars.zil"),
              Lineas({"  0   0   0   0 *Ori 58;Betelgeuse;28 GE 45;b16 S 02;M2|Iab;0.5;x;;;",
                      "  0   7   0  21 " + mansionada}));
}

// A model that yields no stars is still a successful load, and it replaces the earlier echo with
// an empty file.
TEST_F(EntornoEstrellas, SinEstrellasElEcoQuedaVacio) {
    Trabajo("stars.zil", "anterior");
    Trabajo("modelo.mod", Lineas({"Ori 58;Betelgeuse;28 GE 45;b16 S 02", "Ori 19;Rigel;16 GE 50;b31 S 07"}));
    ASSERT_TRUE(CargarTablaEstrellas("modelo.mod"));
    EXPECT_EQ(NumeroEstrellas, 0);
    EXPECT_TRUE(ExisteTrabajo("stars.zil"));
    EXPECT_EQ(LeerTrabajo("stars.zil"), "");
}

// Unlike a model without stars, a missing one leaves the old echo untouched. The count starts at
// 12 so that 0 can only come from the load resetting it.
TEST_F(EntornoEstrellas, ModeloFaltanteDejaLaTablaVacia) {
    Trabajo("stars.zil", "anterior");
    NumeroEstrellas = 12;
    CargarTablaEstrellas("starsNEW.mod");
    EXPECT_EQ(NumeroEstrellas, 0);
    EXPECT_EQ(LeerTrabajo("stars.zil"), "anterior");
    // The model is looked for in the working folder only.
    Datos("starsNEW.mod", Lineas({"*Ori 58;Betelgeuse;28 GE 45;b16 S 02"}));
    CargarTablaEstrellas("starsNEW.mod");
    EXPECT_EQ(NumeroEstrellas, 0);
}

TEST_F(EntornoEstrellas, CapacidadDeLaTabla) {
    std::string modelo;
    // Star i is named S followed by i, so a name tells which line filled a slot. The three lines
    // beyond the capacity are dropped without failing the load, and the last slot keeps S4537.
    for (int i = 1; i <= MaxEstrellas + 3; ++i) modelo += "*HR" + std::to_string(i) + ";S" + std::to_string(i) + ";0 AR 0;b0 N 0\r\n";
    Trabajo("grande.mod", modelo);
    ASSERT_TRUE(CargarTablaEstrellas("grande.mod"));
    EXPECT_EQ(NumeroEstrellas, MaxEstrellas);
    EXPECT_EQ(TablaEstrellas.size(), static_cast<std::size_t>(MaxEstrellas) + 1);
    EXPECT_EQ(TablaEstrellas[MaxEstrellas].Nombre, "S4537");
    EXPECT_EQ(DividirLineas(LeerTrabajo("stars.zil")).size(), static_cast<std::size_t>(MaxEstrellas));
}

// Blank lines inside a list stay as items, and the file name matches in either case. A missing or
// empty file gives the default as the single item, even when that default is an empty string.
TEST_F(EntornoEstrellas, ListasDeModelos) {
    Datos("zmodels.txt", Lineas({"5,2,3/M,1", "", "4,4"}));
    Datos("vacio.txt", "");
    struct {
        const char* archivo;
        const char* defecto;
        std::vector<std::string> items;
    } casos[] = {
        {"zmodels.txt", "x", {"5,2,3/M,1", "", "4,4"}},
        {"ZMODELS.TXT", "x", {"5,2,3/M,1", "", "4,4"}},
        {"amodels.txt", "clasico", {"clasico"}},
        {"emodels.txt", "", {""}},
        {"vacio.txt", "d", {"d"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.archivo);
        // The old entry shows that the list is replaced, not appended to.
        std::vector<std::string> items = {"viejo"};
        CargarListaModelos(items, c.archivo, c.defecto);
        EXPECT_EQ(items, c.items);
    }
}

// The code reads as sign, degrees and minutes, two digits each, with signs counted from 1: 51530
// is sign 5, 15 degrees 30, so 4 * 30 + 15.5 = 135.5.
TEST(CodigoSigno, Grados) {
    struct {
        int codigo;
        double grados;
    } casos[] = {{10000, 0.0}, {122959, 359.0 + 59.0 / 60.0}, {51530, 135.5}, {11530, 15.5}};
    for (const auto& c : casos) EXPECT_NEAR(GradosDeCodigoSigno(c.codigo), c.grados, 1e-12) << c.codigo;
}

TEST_F(EntornoEstrellas, LineaLargaSeLeeHasta255) {
    // The line has 52 characters before the filler and 352 in all. The limit of 255 applies to the
    // model line alone, so the echoed line reaches 16 + 255 = 271.
    const std::string linea = "*Ori 58;Betelgeuse;28 GE 45;b16 S 02;M2;0.5;;;;2000;" + std::string(300, 'z');
    Trabajo("modelo.mod", Lineas({linea}));
    ASSERT_TRUE(CargarTablaEstrellas("modelo.mod"));
    ASSERT_EQ(NumeroEstrellas, 1);
    EXPECT_EQ(LeerTrabajo("stars.zil"), Lineas({"  0   0   0   0 " + linea.substr(0, 255)}));
}

// A listing that cannot be written does not cost the star table.
TEST_F(EntornoEstrellas, ListadoImposibleNoPierdeLaTabla) {
    // A folder already bearing the listing's name makes it impossible to open the file for
    // writing.
    std::filesystem::create_directories(carpeta_ / "stars.zil");
    Trabajo("modelo.mod", Lineas({"*Ori 58;Betelgeuse;28 GE 45;b16 S 02", "*Leo 32;Regulus;29 LE 50;b0 N 28"}));
    // False therefore does not mean an empty table: here it reports the failed listing, while both
    // stars are loaded.
    EXPECT_FALSE(CargarTablaEstrellas("modelo.mod"));
    EXPECT_EQ(NumeroEstrellas, 2);
    EXPECT_EQ(TablaEstrellas[2].Nombre, "Regulus");
}

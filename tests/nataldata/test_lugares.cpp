// The place database: line reading, country table, tree file, rebuild.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "foundations/utilidades.h"
#include "nataldata/bitacora.h"
#include "nataldata/lugares.h"
#include "platform/archivos.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"

namespace {

// A fresh folder per test, removed afterwards; scripted message boxes.
class CarpetaGeo : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's inside the string itself, so the template has to be a
        // writable std::string and the folder name is read back from it.
        std::string plantilla = (fs::temp_directory_path() / "lugaresXXXXXX").string();
        ASSERT_NE(mkdtemp(plantilla.data()), nullptr);
        carpeta = plantilla;
        // The previous services are kept because the installed pointer outlives the fixture;
        // TearDown puts them back before the servicios member is destroyed.
        anterior = InstalarServicios(&servicios);
        // EspacioLibreGeo is a global hook for the free-space query. Some tests replace it to
        // simulate a full disk, so its old value is saved here and a fake cannot leak into the
        // next test.
        espacio_anterior = EspacioLibreGeo;
    }
    void TearDown() override {
        EspacioLibreGeo = espacio_anterior;
        InstalarServicios(anterior);
        // The error_code overload reports a failed removal without throwing, so cleaning up cannot
        // bring down the test run.
        std::error_code ec;
        fs::remove_all(carpeta, ec);
    }
    void Escribir(const std::string& nombre, const std::string& contenido) {
        // Binary mode keeps the \r\n of the sources byte for byte. Opening also truncates, which
        // lets a test replace a source by writing the same name again.
        std::ofstream f(carpeta / nombre, std::ios::binary);
        f << contenido;
    }
    std::string Leer(const std::string& nombre) {
        std::string s;
        LeerArchivo(carpeta / nombre, s);
        return s;
    }
    // The program folder and the working folder are the same here, so source, tree, country file
    // and temporary all fall inside the test's folder. The test of a read-only install passes two
    // different ones.
    TArchivosGeo Archivos() { return ArchivosGeo(carpeta, carpeta); }

    fs::path carpeta;
    ServiciosGuionados servicios;
    Servicios* anterior = nullptr;
    std::function<std::uintmax_t(const fs::path&)> espacio_anterior;
};

// The coordinates are fixed because the tests that use this helper look at names, links and record
// numbers. Country and zone default to unknown.
TNodoGeo Lugar(const std::string& nombre, const std::string& pais = "", float huso = HusoDesconocido) {
    return NuevoLugarGeo(nombre, 1.0, 2.0, pais, huso);
}

TNodoGeo Insertar(TArbolGeo& arbol, TNodoGeo lugar) {
    bool encontrado = false;
    // The first argument asks for insertion. The place is an in-out parameter: it comes back as
    // the stored record, with its number and depth, and the flag is true for a new name as well as
    // for a repeated one.
    BuscarNodoGeo(true, 0, arbol, encontrado, lugar);
    EXPECT_TRUE(encontrado) << lugar.Nombre;
    return lugar;
}

// Searches without inserting. When the name is missing, the returned record is the last one the
// descent reached, not the place asked for, so callers must look at encontrado before trusting the
// data.
TNodoGeo Buscar(TArbolGeo& arbol, const std::string& nombre, bool& encontrado) {
    TNodoGeo lugar = Lugar(nombre);
    BuscarNodoGeo(false, 0, arbol, encontrado, lugar);
    return lugar;
}

// Names along the thread from the root sentinel, checking that every
// predecessor link mirrors its successor link.
std::vector<std::string> Hilo(TArbolGeo& arbol) {
    std::vector<std::string> nombres;
    // Record 1 is the root sentinel with the empty name. It sorts before the places, so the thread
    // starts there and its own Anterior is 0; a link of 0 ends the walk.
    TNodoGeo r = arbol.Leer(1);
    EXPECT_EQ(r.Anterior, 0);
    while (r.Siguiente != 0) {
        const TNodoGeo s = arbol.Leer(r.Siguiente);
        EXPECT_EQ(s.Anterior, r.Numero) << s.Nombre;
        nombres.push_back(s.Nombre);
        r = s;
        // Damaged links could close the thread into a ring. The cut-off ends the walk with a list
        // that no longer matches, instead of hanging the test.
        if (nombres.size() > 100000) break;
    }
    return nombres;
}

// Names in tree order through the child links, checking parents.
void EnOrden(TArbolGeo& arbol, std::int32_t n, std::vector<std::string>& salida) {
    // Record 0 is the file header, never a place, so 0 serves as the empty child link.
    if (n == 0) return;
    const TNodoGeo r = arbol.Leer(n);
    if (r.Menor) {
        EXPECT_EQ(arbol.Leer(r.Menor).Padre, n);
    }
    if (r.Mayor) {
        EXPECT_EQ(arbol.Leer(r.Mayor).Padre, n);
    }
    // Smaller subtree, own name, larger subtree: the output is sorted exactly when the child links
    // respect the order, which lets callers compare it with the thread.
    EnOrden(arbol, r.Menor, salida);
    salida.push_back(r.Nombre);
    EnOrden(arbol, r.Mayor, salida);
}

// Counts levels, not steps: an empty subtree gives 0 and a lone leaf gives 1.
int Altura(TArbolGeo& arbol, std::int32_t n) {
    if (n == 0) return 0;
    const TNodoGeo r = arbol.Leer(n);
    return 1 + std::max(Altura(arbol, r.Menor), Altura(arbol, r.Mayor));
}

// ---- Place lines --------------------------------------------------------------------------

struct CasoLinea {
    const char* linea;
    bool ok;
    // Decimal degrees, north and east positive. 3:42W becomes -(3 + 42/60) = -3.7.
    double lat, lon;
    const char* nombre;
    const char* corchete;
    const char* comentario;
    // The exact reason expected for a rejected line; empty when the line is accepted.
    const char* motivo;
};

TEST(LineaGeo, LeeLasLineasYRechazaLasQueNoSonLugares) {
    // The cases fix the tolerance of the reader. Either coordinate may come first, since the
    // letter decides which one it is; seconds and decimal minutes are both read, so 40:25:30 is 40
    // + 25.5/60 = 40.425. Runs of blanks inside a name shrink to one, while a comment is trimmed
    // only at its ends and keeps its inner blanks.
    const CasoLinea casos[] = {
        {"40:25N 3:42W Madrid [E/1]", true, 40 + 25 / 60.0, -3.7, "Madrid", "[E/1]", "", ""},
        {"3:42W 40:25N Madrid", true, 40 + 25 / 60.0, -3.7, "Madrid", "", "", ""},
        {"  40:25:30 n   3:42.5 w  Nueva    York  # un  comentario ", true, 40 + 25.5 / 60, -(3 + 42.5 / 60),
         "Nueva York", "", "un  comentario", ""},
        {"33:27S 70:39W Santiago [CL/4] # 0", true, -(33 + 27 / 60.0), -(70 + 39 / 60.0), "Santiago", "[CL/4]", "0",
         ""},
        {"35:41N 139:41E Tokio", true, 35 + 41 / 60.0, 139 + 41 / 60.0, "Tokio", "", "", ""},
        {"", false, 0, 0, "", "", "", "No Stop1"},
        {"Madrid", false, 0, 0, "", "", "", "No Stop1"},
        {"40:25N", false, 0, 0, "", "", "", "No Stop2"},
        {"40:25N Lyon", false, 0, 0, "", "", "", "Bad 2"},
        {"x40:25N 3:42W Madrid", false, 0, 0, "", "", "", "Bad 1"},
        {"40:25E 3:42W Madrid", false, 0, 0, "", "", "", "err_in_geo NS"},
        {"40:25N 3:42N Madrid", false, 0, 0, "", "", "", "err_in_geo EW"},
    };
    for (const CasoLinea& c : casos) {
        double lat = -1, lon = -1;
        std::string comentario, corchete, nombre, motivo;
        EXPECT_EQ(LeerLineaGeo(c.linea, lat, comentario, corchete, nombre, lon, &motivo), c.ok) << c.linea;
        EXPECT_EQ(motivo, c.motivo) << c.linea;
        // For a rejected line only the result and the reason are checked; nothing is promised here
        // about the values left in the other outputs.
        if (!c.ok) continue;
        EXPECT_NEAR(lat, c.lat, 1e-9) << c.linea;
        EXPECT_NEAR(lon, c.lon, 1e-9) << c.linea;
        EXPECT_EQ(nombre, c.nombre);
        EXPECT_EQ(corchete, c.corchete);
        EXPECT_EQ(comentario, c.comentario);
    }
}

TEST(LineaGeo, NombreYComentarioNoPasanDe42Caracteres) {
    const std::string largo(60, 'x');
    double lat, lon;
    std::string comentario, corchete, nombre;
    // The comment follows the # with no blank and is still read. Both 60-letter texts must be cut
    // to 42, the room the tree record gives a name. The reason argument is left out because it is
    // optional.
    ASSERT_TRUE(LeerLineaGeo("1:00N 1:00E " + largo + " #" + largo, lat, comentario, corchete, nombre, lon));
    EXPECT_EQ(nombre, std::string(42, 'x'));
    EXPECT_EQ(comentario, std::string(42, 'x'));
}

TEST(LineaGeo, HusosDeLosCorchetes) {
    // The sign covers the minutes too: "-5:30" is -(5 + 30/60) = -5.5, not -4.5. A minus after the
    // number also counts, and text that cannot be read gives -999.
    const std::pair<const char*, float> husos[] = {
        {"-1", -1.0f}, {"5", 5.0f},   {"-5:30", -5.5f}, {"3:30", 3.5f}, {"-5:45", -5.75f},
        {"1-", -1.0f}, {"", -999.0f}, {"x", -999.0f},   {"1:2:3:4", -999.0f}};
    for (const auto& [texto, huso] : husos) EXPECT_FLOAT_EQ(LeerHusoTexto(texto), huso) << texto;

    EXPECT_DOUBLE_EQ(LeerHusoGeo("[ES/-1]"), -1.0);
    EXPECT_DOUBLE_EQ(LeerHusoGeo("[IN/-5:30]"), -5.5);
    // With no zone after the code, or one that cannot be read, the bracket reader answers 3.0
    // rather than the -999 of the plain text reader.
    EXPECT_DOUBLE_EQ(LeerHusoGeo("[ES]"), 3.0);
    EXPECT_DOUBLE_EQ(LeerHusoGeo("[ES/?]"), 3.0);
}

// ---- Countries ----------------------------------------------------------------------------------

TEST(PaisesGeo, ElPrimerHusoDeUnPaisValeParaTodasSusLineas) {
    TTablaPaises tabla;
    tabla.Cargada = true;  // no country file
    std::string pais;
    float huso;
    LeerPaisYHuso(tabla, "[E/1]", pais, huso);
    EXPECT_EQ(pais, "E");
    EXPECT_FLOAT_EQ(huso, 1.0f);
    // Blanks and case do not matter, so this is the same E. Its zone is already settled at 1, and
    // the 2 on this line is overruled while the line still adds to the count.
    LeerPaisYHuso(tabla, "[ e / 2 ]", pais, huso);
    EXPECT_EQ(pais, "E");
    EXPECT_FLOAT_EQ(huso, 1.0f);
    // A bracket without a code has no entry to consult: the zone comes straight from the line and
    // nothing is added to the table.
    LeerPaisYHuso(tabla, "[/4]", pais, huso);
    EXPECT_EQ(pais, "");
    EXPECT_FLOAT_EQ(huso, 4.0f);
    // Ten letters are cut to eight, the room for the country in the tree record, and folded to
    // capitals.
    LeerPaisYHuso(tabla, "[abcdefghij/0]", pais, huso);
    EXPECT_EQ(pais, "ABCDEFGH");
    LeerPaisYHuso(tabla, "", pais, huso);
    EXPECT_EQ(pais, "");
    EXPECT_FLOAT_EQ(huso, HusoDesconocido);

    // Five readings leave two entries, because the one without a code and the empty one are not
    // stored. ABCDEFGH was read after E but stands first: the table is kept sorted by code, not by
    // arrival.
    ASSERT_EQ(tabla.Entradas.size(), 2u);
    EXPECT_EQ(tabla.Entradas[0].Codigo, "ABCDEFGH");
    EXPECT_EQ(tabla.Entradas[1].Codigo, "E");
    EXPECT_EQ(tabla.Entradas[1].Cuenta, 2);
}

TEST(PaisesGeo, LaTablaGuardaComoMucho251CodigosEnOrden) {
    TTablaPaises tabla;
    tabla.Cargada = true;
    TBitacora& bitacora = BitacoraCompartida();
    // The log is shared by the whole program, so it is started here before its last line is
    // examined.
    bitacora.Iniciar(5, 1, "prueba");
    // 300 different codes are offered for 251 places, so 49 find no room. They arrive in
    // descending order, the reverse of the table's, which makes the later sortedness check mean
    // something; all have four digits, so text order equals number order.
    for (int i = 300; i > 0; --i) {
        float huso = float(i % 24);
        AnadirPais(tabla, "P" + std::to_string(1000 + i), huso, 1, false);
    }
    EXPECT_EQ(tabla.Entradas.size(), 251u);
    EXPECT_TRUE(std::is_sorted(tabla.Entradas.begin(), tabla.Entradas.end(),
                               [](const auto& a, const auto& b) { return a.Codigo < b.Codigo; }));
    ASSERT_FALSE(bitacora.Lineas().empty());
    EXPECT_EQ(bitacora.Lineas().back(), "TOO MANY COUNTRIES");
    // A known code still counts when the table is full.
    float huso = 0;
    // The entry was added with a count of 1, so 5 more make 6. The limit applies to new codes, not
    // to further lines of a known one.
    AnadirPais(tabla, tabla.Entradas[3].Codigo, huso, 5, false);
    EXPECT_EQ(tabla.Entradas[3].Cuenta, 6);
}

TEST_F(CarpetaGeo, ElArchivoDePaisesSeEscribeYSeVuelveALeer) {
    TTablaPaises tabla;
    tabla.Archivo = carpeta / "geo.pai";
    tabla.Cargada = true;
    float h1 = -1, h2 = 5.5f;
    AnadirPais(tabla, "ES", h1, 12, false);
    AnadirPais(tabla, "US-6", h2, 3, false);
    GuardarPaises(tabla);
    // Each line holds the count right-aligned in five columns, the zone in eight with three
    // decimals, a blank and the code, closed by \r\n.
    EXPECT_EQ(Leer("geo.pai"), "   12  -1.000 ES\r\n    3   5.500 US-6\r\n");

    // This table is not marked as loaded, so the file is really read and the values cannot come
    // from memory.
    TTablaPaises otra;
    otra.Archivo = tabla.Archivo;
    CargarPaises(otra);
    ASSERT_EQ(otra.Entradas.size(), 2u);
    EXPECT_EQ(otra.Entradas[0].Codigo, "ES");
    EXPECT_EQ(otra.Entradas[0].Cuenta, 12);
    EXPECT_FLOAT_EQ(otra.Entradas[1].Huso, 5.5f);

    TTablaPaises sin_cuentas;
    sin_cuentas.Archivo = tabla.Archivo;
    // Codes and zones are kept but the counts start from zero, as a caller needs when it is about
    // to count the places again.
    CargarPaisesSinCuentas(sin_cuentas);
    EXPECT_EQ(sin_cuentas.Entradas[0].Cuenta, 0);
    EXPECT_FLOAT_EQ(sin_cuentas.Entradas[0].Huso, -1.0f);
}

// ---- Order and records -------------------------------------------------------------------------

TEST(OrdenGeo, EspanolConEnieYAcentosDeLaPaginaDeCodigos850) {
    // In code page 850: "Ñandú" = A5 'and' A3, "Ávila" = B5 'vila', "ávila" = A0 'vila'.
    const std::string en_orden[] = {"Lyon", "Madrid", "Madridejos", "Nueva York", "\xA5" "and\xA3",
                                    "\xA4" "u\xA4" "oa", "Oporto", "Zaragoza", "\xB5" "vila"};
    // Comparing neighbours is enough to fix the whole sequence. Madrid and Madridejos share their
    // first six letters, so the longer name must decide after them. The capital accented A (B5) is
    // not folded and lands after Zaragoza, unlike its small form (A0), which equals a plain A.
    for (std::size_t i = 0; i + 1 < std::size(en_orden); ++i)
        EXPECT_LT(CompararNodosGeo(Lugar(en_orden[i]), Lugar(en_orden[i + 1])), 0)
            << en_orden[i] << " / " << en_orden[i + 1];
    // Small accented letters fold; so does the case.
    EXPECT_EQ(CompararNodosGeo(Lugar("\xA0" "vila"), Lugar("AVILA")), 0);
    EXPECT_EQ(CompararNodosGeo(Lugar("m\x82rida"), Lugar("Merida")), 0);
    // The capital enye becomes N plus FF, a byte above any letter, which places it after the other
    // names in N; the small accented u folds to U.
    EXPECT_EQ(ClaveGeo("\xA5" "and\xA3"), "N\xFF" "ANDU");
    // Short keys are filled with blanks up to six characters, so the empty name of the root gets a
    // key of six blanks.
    EXPECT_EQ(ClaveGeo("Lyon"), "LYON  ");
}

TEST(RegistroGeo, DisposicionDeLos112Bytes) {
    TNodoGeo n = NuevoLugarGeo("Madrid", 40.5, -3.75, "ES", -1.0f);
    // Each link gets a different value so that two fields swapped in the layout would show up.
    n.Menor = 7;
    n.Mayor = 8;
    n.Anterior = 9;
    n.Siguiente = 10;
    n.Numero = 11;
    n.Padre = 12;
    n.Profundidad = 3;
    const auto b = NodoGeoABytes(n);
    // The same marker byte stands at the start of the record and again at offset 80. Deciding
    // whether a tree must be rebuilt looks at these markers.
    EXPECT_EQ(b[0], 0xC5);
    EXPECT_EQ(b[80], 0xC5);
    // Texts are stored with a length byte in front: country at 1, key at 28, name at 35. The key
    // has exactly six bytes before the name's length begins.
    EXPECT_EQ(b[1], 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[2]), 2), "ES");
    float lat;
    // Copying the bytes avoids reading a float through a pointer of another type. 40.5 and -3.75
    // are exact in binary, so the narrowing to float loses nothing.
    std::memcpy(&lat, &b[12], 4);
    EXPECT_FLOAT_EQ(lat, 40.5f);
    EXPECT_EQ(b[28], 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[29]), 6), "MADRID");
    EXPECT_EQ(b[35], 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[36]), 6), "Madrid");
    // The values are small enough to fit in the lowest byte, which comes first in the
    // little-endian record.
    EXPECT_EQ(b[100], 11);
    EXPECT_EQ(b[108], 3);
    const TNodoGeo v = BytesANodoGeo(b.data());
    EXPECT_EQ(v.Nombre, "Madrid");
    EXPECT_EQ(v.Pais, "ES");
    EXPECT_FLOAT_EQ(v.Huso, -1.0f);
    EXPECT_FLOAT_EQ(v.Longitud, -3.75f);
    EXPECT_EQ(v.Padre, 12);

    // Length bytes beyond a field's room are clamped, never read past it.
    auto danado = b;
    // Offsets 35 and 1 are the length bytes of name and country. The claimed 200 and 50 must come
    // back as 42 and 8.
    danado[35] = 200;
    danado[1] = 50;
    EXPECT_EQ(BytesANodoGeo(danado.data()).Nombre.size(), 42u);
    EXPECT_EQ(BytesANodoGeo(danado.data()).Pais.size(), 8u);
}

// ---- The tree -------------------------------------------------------------------------------------

TEST_F(CarpetaGeo, UnArbolVacioRecibeCabeceraYRaizEnLaPrimeraBusqueda) {
    TArbolGeo arbol;
    // The second argument lets Abrir create a file that is not there yet.
    ASSERT_TRUE(arbol.Abrir(carpeta / "geo.tre", true));
    // The flag starts at the wrong value on purpose, so a false afterwards proves that the search
    // wrote it.
    bool encontrado = true;
    const TNodoGeo r = Buscar(arbol, "Madrid", encontrado);
    EXPECT_FALSE(encontrado);
    // With no places stored, the closest record is the root sentinel itself.
    EXPECT_EQ(r.Numero, 1);
    EXPECT_EQ(arbol.Registros(), 2);
    const TNodoGeo cabecera = arbol.Leer(0);
    EXPECT_EQ(cabecera.Nombre, "ARBOL BINARIO GEOGRAFICO");
    EXPECT_EQ(cabecera.Numero, 0);
    EXPECT_EQ(arbol.Leer(1).Nombre, "");
    EXPECT_EQ(arbol.Leer(1).Clave, "      ");
    EXPECT_TRUE(arbol.Cerrar());
    // Header and root, two records of 112 bytes, and nothing after them.
    EXPECT_EQ(fs::file_size(carpeta / "geo.tre"), 224u);
}

TEST_F(CarpetaGeo, LasInsercionesQuedanEnhebradasEnOrden) {
    TArbolGeo arbol;
    ASSERT_TRUE(arbol.Abrir(carpeta / "geo.tre", true));
    const TNodoGeo madrid = Insertar(arbol, Lugar("Madrid"));
    const TNodoGeo lyon = Insertar(arbol, Lugar("Lyon"));
    const TNodoGeo nantes = Insertar(arbol, Lugar("Nantes"));
    EXPECT_EQ(Hilo(arbol), (std::vector<std::string>{"Lyon", "Madrid", "Nantes"}));
    // Records 0 and 1 belong to the header and the root, so the first place gets number 2. It
    // hangs from the root's Mayor link because any name sorts after the empty one.
    EXPECT_EQ(madrid.Numero, 2);
    EXPECT_EQ(madrid.Profundidad, 1);
    EXPECT_EQ(lyon.Profundidad, 2);
    EXPECT_EQ(nantes.Profundidad, 2);
    EXPECT_EQ(arbol.Leer(1).Mayor, madrid.Numero);
    EXPECT_EQ(arbol.Leer(madrid.Numero).Menor, lyon.Numero);
    EXPECT_EQ(arbol.Leer(madrid.Numero).Mayor, nantes.Numero);
    // Lyon is the smallest name, so its predecessor in the thread is the root sentinel and not 0.
    EXPECT_EQ(arbol.Leer(lyon.Numero).Anterior, 1);

    bool encontrado = false;
    const TNodoGeo m = Buscar(arbol, "MADRID", encontrado);
    EXPECT_TRUE(encontrado);
    EXPECT_EQ(m.Numero, madrid.Numero);
    // The closest record of a failed search is a neighbour of the text.
    const TNodoGeo c = Buscar(arbol, "Mad", encontrado);
    EXPECT_FALSE(encontrado);
    EXPECT_EQ(c.Nombre, "Lyon");
}

TEST_F(CarpetaGeo, UnLugarRepetidoGuardaUnRegistroConLosDatosNuevos) {
    TArbolGeo arbol;
    ASSERT_TRUE(arbol.Abrir(carpeta / "geo.tre", true));
    Insertar(arbol, NuevoLugarGeo("Madrid", 40.0, -3.0, "ES", -1.0f));
    const std::int32_t registros = arbol.Registros();
    // The second line brings neither country nor zone. Name and coordinates are replaced, but the
    // known country and zone survive, because an unknown value must not erase a known one.
    const TNodoGeo segundo = Insertar(arbol, NuevoLugarGeo("MADRID", 41.0, -4.0));
    EXPECT_EQ(arbol.Registros(), registros);
    const TNodoGeo r = arbol.Leer(segundo.Numero);
    EXPECT_EQ(r.Nombre, "MADRID");
    EXPECT_FLOAT_EQ(r.Latitud, 41.0f);
    EXPECT_EQ(r.Pais, "ES");
    EXPECT_FLOAT_EQ(r.Huso, -1.0f);
}

TEST_F(CarpetaGeo, UnLugarSinNombreNoPisaLaRaiz) {
    TArbolGeo arbol;
    ASSERT_TRUE(arbol.Abrir(carpeta / "geo.tre", true));
    // The empty name has the same key as the root sentinel and would match record 1. Storing it
    // there would overwrite the sentinel's data, so even an insertion has to come back as not
    // found.
    TNodoGeo vacio = NuevoLugarGeo("", 10, 10, "XX", 2);
    bool encontrado = true;
    BuscarNodoGeo(true, 0, arbol, encontrado, vacio);
    EXPECT_FALSE(encontrado);
    EXPECT_EQ(arbol.Registros(), 2);
    EXPECT_EQ(arbol.Leer(1).Pais, "");
}

TEST_F(CarpetaGeo, BorrarConDosHijosMantieneElHiloYReutilizaElRegistro) {
    TArbolGeo arbol;
    ASSERT_TRUE(arbol.Abrir(carpeta / "geo.tre", true));
    // By plain descent this order leaves Lyon and Nantes under Madrid, with Malaga as the smallest
    // name on the larger side and Murcia below it. Madrid's successor is thus neither its direct
    // child nor a leaf, the hardest case for relinking.
    for (const char* n : {"Madrid", "Lyon", "Nantes", "Lima", "Malaga", "Murcia", "Oporto"}) Insertar(arbol, Lugar(n));
    bool encontrado = false;
    const TNodoGeo madrid = Buscar(arbol, "Madrid", encontrado);
    ASSERT_TRUE(encontrado);
    ASSERT_NE(madrid.Menor, 0);
    ASSERT_NE(madrid.Mayor, 0);

    TTablaPaises tabla;
    // Deleting needs the country table. Marking it as loaded keeps it from looking for a country
    // file.
    tabla.Cargada = true;
    TNodoGeo borrar = Lugar("Madrid");
    EXPECT_TRUE(BorrarLugar(tabla, arbol, borrar));
    EXPECT_EQ(Hilo(arbol), (std::vector<std::string>{"Lima", "Lyon", "Malaga", "Murcia", "Nantes", "Oporto"}));
    std::vector<std::string> orden;
    EnOrden(arbol, arbol.Leer(1).Mayor, orden);
    // The thread and the child links are separate sets of links; a deletion that mends one and
    // forgets the other fails here.
    EXPECT_EQ(orden, Hilo(arbol));
    Buscar(arbol, "Madrid", encontrado);
    EXPECT_FALSE(encontrado);
    for (const char* n : {"Lima", "Lyon", "Malaga", "Murcia", "Nantes", "Oporto"}) {
        Buscar(arbol, n, encontrado);
        EXPECT_TRUE(encontrado) << n;
    }

    // The header's Menor is the head of the list of free records. The deleted record keeps its old
    // name behind a mark, but its key is blanked.
    EXPECT_EQ(arbol.Leer(0).Menor, madrid.Numero);
    EXPECT_EQ(arbol.Leer(madrid.Numero).Nombre, "[BORRADO] Madrid");
    EXPECT_EQ(arbol.Leer(madrid.Numero).Clave, "      ");
    const std::int32_t registros = arbol.Registros();
    const TNodoGeo nuevo = Insertar(arbol, Lugar("Bilbao"));
    // An insertion takes a free record before it lengthens the file, so the number is reused, the
    // record count stays put and the free list is empty again.
    EXPECT_EQ(nuevo.Numero, madrid.Numero);
    EXPECT_EQ(arbol.Registros(), registros);
    EXPECT_EQ(arbol.Leer(0).Menor, 0);
    EXPECT_EQ(Hilo(arbol).front(), "Bilbao");
}

// Random insertions and deletions against an ordered set: after every step
// the thread, the child links and the free list must agree with it.
TEST_F(CarpetaGeo, InsercionesYBorradosAlAzarConservanElArbol) {
    TArbolGeo arbol;
    ASSERT_TRUE(arbol.Abrir(carpeta / "geo.tre", true));
    TTablaPaises tabla;
    tabla.Cargada = true;
    std::set<std::string> modelo;  // folded names sort as the tree does for these plain names
    // The seed is fixed and the standard defines this generator's output, so a failure repeats
    // identically. Taking remainders also avoids the distribution classes, whose results vary
    // between libraries.
    std::mt19937 azar(12345);
    std::set<std::int32_t> libres;
    for (int paso = 0; paso < 600; ++paso) {
        // With 120 names and 600 steps, names come back often, which exercises repeated
        // insertions, deletions of absent names and reuse of freed records.
        const std::string nombre = "LUGAR" + std::to_string(azar() % 120);
        TNodoGeo lugar = Lugar(nombre);
        if (azar() % 3 == 0) {
            const bool habia = modelo.erase(nombre) > 0;
            EXPECT_EQ(BorrarLugar(tabla, arbol, lugar), habia);
            // The deletion fills in the number of the record it released, which is how the model
            // learns what must be on the free list.
            if (habia) libres.insert(lugar.Numero);
        } else {
            const bool nuevo = modelo.insert(nombre).second;
            const TNodoGeo r = Insertar(arbol, lugar);
            // A new name may have taken a free record or lengthened the file; in the second case
            // the erase simply finds nothing. A repeated name keeps the record it already had.
            if (nuevo) libres.erase(r.Numero);
        }
        // The full comparison runs on every fiftieth step: 49, 99 and so on up to 599.
        if (paso % 50 != 49) continue;
        const std::vector<std::string> esperado(modelo.begin(), modelo.end());
        ASSERT_EQ(Hilo(arbol), esperado);
        std::vector<std::string> orden;
        EnOrden(arbol, arbol.Leer(1).Mayor, orden);
        ASSERT_EQ(orden, esperado);
        // The free list holds exactly the deleted records not yet reused.
        std::set<std::int32_t> en_lista;
        std::int32_t previo = 0;
        // The free list borrows the tree's links: Menor leads to the next record and Padre back to
        // the previous one, 0 for the first. A number seen twice would mean a loop, and the
        // assertion stops there.
        for (std::int32_t l = arbol.Leer(0).Menor; l != 0; l = arbol.Leer(l).Menor) {
            EXPECT_EQ(arbol.Leer(l).Padre, previo);
            ASSERT_TRUE(en_lista.insert(l).second);
            previo = l;
        }
        EXPECT_EQ(en_lista, libres);
        // Header and root, the living places and the free records. A deletion does not shrink the
        // file.
        EXPECT_EQ(arbol.Registros(), std::int32_t(2 + modelo.size() + libres.size()));
    }
}

TEST_F(CarpetaGeo, UnArbolCortoOCorruptoNoCuelgaNiLeeFueraDelArchivo) {
    // 112 bytes are one record's worth, and a usable tree needs at least the header and the root.
    Escribir("corto.tre", std::string(112, 'x'));
    TArbolGeo arbol;
    ASSERT_TRUE(arbol.Abrir(carpeta / "corto.tre"));
    bool encontrado = true;
    Buscar(arbol, "Madrid", encontrado);  // shorter than two records: made an empty tree
    EXPECT_FALSE(encontrado);
    EXPECT_EQ(arbol.Leer(0).Nombre, "ARBOL BINARIO GEOGRAFICO");

    // A child link that points back up makes a cycle.
    const TNodoGeo madrid = Insertar(arbol, Lugar("Madrid"));
    TNodoGeo r = arbol.Leer(madrid.Numero);
    // Zamora sorts after Madrid, so the search follows Mayor back to the root and down to Madrid
    // again. Without a guard it would go round forever; it must end in an exception.
    r.Mayor = 1;
    arbol.Escribir(r);
    EXPECT_THROW(Buscar(arbol, "Zamora", encontrado), ErrorArchivoGeo);
    // The file has three records at this point, so 999 lies beyond its end. The link has to be
    // refused before anything is read from there.
    r.Mayor = 999;
    arbol.Escribir(r);
    EXPECT_THROW(Buscar(arbol, "Zamora", encontrado), ErrorArchivoGeo);
}

// ---- When to rebuild -----------------------------------------------------------------------------

TEST_F(CarpetaGeo, CuandoHayQueReconstruir) {
    const auto a = Archivos();
    EXPECT_EQ(HayQueReconstruir(a), EstadoFuenteGeo::FaltaFuente);
    Escribir("geo.dat", "40:25N 3:42W Madrid [ES/-1]\r\n");
    EXPECT_EQ(HayQueReconstruir(a), EstadoFuenteGeo::HayQueReconstruir);  // no tree
    TTablaPaises tabla;
    ReconstruirArbolGeo(a, tabla);
    const auto ahora = fs::last_write_time(a.Arbol);
    // The source is dated ten seconds before the tree, so the comparison of times does not depend
    // on how fine the file system's clock is.
    fs::last_write_time(a.Fuente, ahora - std::chrono::seconds(10));
    EXPECT_EQ(HayQueReconstruir(a), EstadoFuenteGeo::Vigente);

    // Equal times count as out of date, because a source saved within the same tick as the tree
    // cannot be told from an older one.
    fs::last_write_time(a.Fuente, ahora);  // same time as the tree
    EXPECT_EQ(HayQueReconstruir(a), EstadoFuenteGeo::HayQueReconstruir);
    fs::last_write_time(a.Fuente, ahora - std::chrono::seconds(10));

    // The tree is intact and newer than the source, yet a missing country file alone asks for a
    // rebuild.
    fs::rename(a.Paises, carpeta / "otro.pai");
    EXPECT_EQ(HayQueReconstruir(a), EstadoFuenteGeo::HayQueReconstruir);
    fs::rename(carpeta / "otro.pai", a.Paises);

    {   // a marker byte of record 1 lost
        std::fstream f(a.Arbol, std::ios::in | std::ios::out | std::ios::binary);
        // Record 1 starts at 112 and its second marker is 80 bytes further on, at 192.
        f.seekp(112 + 80);
        f.put(0);
    }
    // The tree gets its earlier time back, still ten seconds after the source, so the damage alone
    // explains the answer.
    fs::last_write_time(a.Arbol, ahora);
    EXPECT_EQ(HayQueReconstruir(a), EstadoFuenteGeo::HayQueReconstruir);
    // 150 bytes are fewer than the 224 of header and root, and not a whole number of records
    // either.
    fs::resize_file(a.Arbol, 150);
    fs::last_write_time(a.Arbol, ahora);
    EXPECT_EQ(HayQueReconstruir(a), EstadoFuenteGeo::HayQueReconstruir);
}

TEST_F(CarpetaGeo, FaltaEspacioCuandoSieteVecesLaFuenteNoCaben) {
    Escribir("geo.dat", std::string(1000, '#'));
    const auto a = Archivos();
    // 1000 bytes need 7 x 1000 = 7000 free. Exactly that much is enough; one byte less is not.
    EspacioLibreGeo = [](const fs::path&) -> std::uintmax_t { return 7000; };
    EXPECT_FALSE(FaltaEspacio(a));
    EspacioLibreGeo = [](const fs::path&) -> std::uintmax_t { return 6999; };
    EXPECT_TRUE(FaltaEspacio(a));
}

// ---- Rebuild ----------------------------------------------------------------------------------------

TEST_F(CarpetaGeo, ReconstruccionConActualizacionesYPaises) {
    // Code page 850: "Ñandú" and "Córdoba" (ó = A2).
    Escribir("geo.dat",
             "40:25N 3:42W Madrid [ES/-1] # 0\r\n"
             "37:53N 4:46W C\xA2rdoba [ES/-1]\r\n"
             "esto no es un lugar\r\n"
             "45:45N 4:51E Lyon [FR/-1]\r\n"
             "47:13N 1:33W Nantes [fr/-1]\r\n"
             "25:00S 57:00W \xA5" "and\xA3 [PY/4]\r\n"
             "41:09N 8:37W Oporto [PT/0]\n"
             "40:26N 3:40W MADRID\r\n");
    // The first character of an update line is its order: a blank adds the place and b deletes it.
    // Other letters are passed over, deleting an absent place does no harm, and a line that is not
    // a place is skipped even after a valid order.
    Escribir("geo.upd",
             " 43:16N 2:56W Bilbao [ES/-1]\r\n"
             "b45:45N 4:51E Lyon\r\n"
             "b1:00N 1:00E Atlantida\r\n"
             "x40:00N 3:00W Ignorada [ES/-1]\r\n"
             " no se lee\r\n");
    const auto a = Archivos();
    TTablaPaises tabla;
    EXPECT_EQ(ReconstruirArbolGeo(a, tabla), 7);

    TArbolGeo arbol;
    ASSERT_TRUE(arbol.Abrir(a.Arbol));
    // The thread shows the outcome at once: Bilbao added, Lyon gone, a single Madrid under its
    // later spelling, and the enye after Nantes. Oporto's line ends in a bare \n and is read like
    // the rest.
    EXPECT_EQ(Hilo(arbol), (std::vector<std::string>{"Bilbao", "C\xA2rdoba", "MADRID", "Nantes", "\xA5" "and\xA3",
                                                     "Oporto"}));
    bool encontrado = false;
    const TNodoGeo madrid = Buscar(arbol, "madrid", encontrado);
    ASSERT_TRUE(encontrado);
    EXPECT_FLOAT_EQ(madrid.Latitud, float(40 + 26 / 60.0));  // the later line wins
    EXPECT_EQ(madrid.Pais, "ES");                            // ...keeping the country
    EXPECT_FLOAT_EQ(madrid.Huso, -1.0f);
    // The line says fr; the code is stored in capitals.
    EXPECT_EQ(Buscar(arbol, "Nantes", encontrado).Pais, "FR");
    EXPECT_FLOAT_EQ(Buscar(arbol, "\xA5" "and\xA3", encontrado).Huso, 4.0f);

    // Neither the places' temporary nor the new tree's is left behind.
    EXPECT_FALSE(fs::exists(a.Temporal));
    EXPECT_FALSE(fs::exists(carpeta / "geo.tre.nuevo"));
    // Madrid's two lines count once each and the second gave its first back;
    // Lyon was deleted by the update file.
    // Counts: Madrid's second line takes the first's country and counts once;
    // Bilbao came in and Lyon went out through the update file.
    EXPECT_EQ(Leer("geo.pai"), "    3  -1.000 ES\r\n    1  -1.000 FR\r\n    1   0.000 PT\r\n    1   4.000 PY\r\n");

    const TBitacora& bitacora = BitacoraCompartida();
    EXPECT_EQ(bitacora.Titulo(), "Reconstruyendo Archivo Geográfico"_cp);
    EXPECT_EQ(bitacora.Paso(), 15);
    EXPECT_EQ(bitacora.LineasVisibles(), 5);
    EXPECT_FALSE(bitacora.Visible());
    ASSERT_FALSE(bitacora.Lineas().empty());
    // Places are logged as they are read, not in tree order, so the first line of the source comes
    // first: 40 + 25/60 = 40.417 and -(3 + 42/60) = -3.700.
    EXPECT_EQ(bitacora.Lineas().front(), "  40.417  -3.700 Madrid");
}

TEST_F(CarpetaGeo, ElArbolSeConstruyeEnLaCarpetaDeTrabajoSinTocarLaDelPrograma) {
    // A system-wide install: the shipped source sits in a folder nobody may write.
    const fs::path programa = carpeta / "programa";
    const fs::path trabajo = carpeta / "trabajo";
    fs::create_directories(programa);
    fs::create_directories(trabajo);
    {
        std::ofstream f(programa / "geo.dat", std::ios::binary);
        f << "40:25N 3:42W Madrid [ES/-1]\r\n45:45N 4:51E Lyon [FR/-1]\r\n";
    }
    // The folder can be listed and read but nothing can be created in it. Such permissions do not
    // bind a privileged user, so the absence of a tree there is also checked directly below.
    fs::permissions(programa, fs::perms::owner_read | fs::perms::owner_exec);
    const TArchivosGeo a = ArchivosGeo(programa, trabajo);
    EXPECT_EQ(a.Fuente.parent_path(), programa);
    TTablaPaises tabla;
    EXPECT_EQ(ReconstruirArbolGeo(a, tabla), 2);
    EXPECT_TRUE(fs::is_regular_file(trabajo / "geo.tre"));
    EXPECT_TRUE(fs::is_regular_file(trabajo / "geo.pai"));
    EXPECT_EQ(HayQueReconstruir(a), EstadoFuenteGeo::Vigente);
    // Writing is allowed again so that TearDown can delete what the folder contains.
    fs::permissions(programa, fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(programa / "geo.tre"));

    // A source of the user's own in the working folder takes the shipped one's place.
    {
        std::ofstream f(trabajo / "geo.dat", std::ios::binary);
        f << "41:23N 2:10E Barcelona [ES/-1]\r\n";
    }
    EXPECT_EQ(ArchivosGeo(programa, trabajo).Fuente, trabajo / "geo.dat");
}

TEST_F(CarpetaGeo, ElPaisDelArchivoDePaisesImponeSuHuso) {
    // The file fixes 2 as the zone of ES, against the -1 on the place line. Its old count of 99 is
    // dropped: the rebuild counts again and finds one place.
    Escribir("geo.pai", "   99   2.000 ES\r\n");
    Escribir("geo.dat", "40:25N 3:42W Madrid [ES/-1]\r\n");
    TTablaPaises tabla;
    ReconstruirArbolGeo(Archivos(), tabla);
    TArbolGeo arbol;
    ASSERT_TRUE(arbol.Abrir(carpeta / "geo.tre"));
    bool encontrado;
    EXPECT_FLOAT_EQ(Buscar(arbol, "Madrid", encontrado).Huso, 2.0f);
    EXPECT_EQ(Leer("geo.pai"), "    1   2.000 ES\r\n");
}

// The shipped source rebuilds into a balanced tree in which every place is found.
TEST_F(CarpetaGeo, ElArchivoDistribuidoSeReconstruyeYTodoLugarSeEncuentra) {
    const fs::path fuente = fs::path(CARTABEL_DATA_DIR) / "geo.dat";
    ASSERT_TRUE(fs::exists(fuente));
    fs::copy_file(fuente, carpeta / "geo.dat");
    const auto a = Archivos();
    TTablaPaises tabla;
    const int n = ReconstruirArbolGeo(a, tabla);
    // This number and the 250 countries belong to the shipped geo.dat and must change along with
    // it. 250 is one short of the table's limit of 251.
    EXPECT_EQ(n, 26833);
    EXPECT_EQ(HayQueReconstruir(a), EstadoFuenteGeo::Vigente);
    EXPECT_EQ(tabla.Entradas.size(), 250u);

    TArbolGeo arbol;
    ASSERT_TRUE(arbol.Abrir(a.Arbol));
    // One record per line plus header and root, which also proves that no two lines of the source
    // share a name.
    EXPECT_EQ(arbol.Registros(), n + 2);
    // 14 levels hold at most 16383 places, so 15 is the smallest height possible. Plain insertion
    // of sorted names would give a chain with one level per place.
    EXPECT_LE(Altura(arbol, arbol.Leer(1).Mayor), 15);  // 2^15 > 26833: balanced

    std::string contenido;
    ASSERT_TRUE(LeerArchivo(fuente, contenido));
    int comprobados = 0;
    for (const std::string& linea : DividirLineas(contenido)) {
        double lat, lon;
        std::string comentario, corchete, nombre;
        // A line that cannot be read stops the test, so the final count really covers the whole
        // source.
        ASSERT_TRUE(LeerLineaGeo(linea, lat, comentario, corchete, nombre, lon)) << linea;
        bool encontrado = false;
        const TNodoGeo r = Buscar(arbol, nombre, encontrado);
        ASSERT_TRUE(encontrado) << linea;
        ASSERT_EQ(r.Nombre, nombre);
        // The tree stores floats, so the value read from the line is narrowed the same way before
        // comparing.
        ASSERT_FLOAT_EQ(r.Latitud, float(lat)) << linea;
        ASSERT_FLOAT_EQ(r.Longitud, float(lon)) << linea;
        // The tree holds the zone of the country's first line and this one comes from the place's
        // own line, so they agree only if the source gives a country the same zone throughout.
        ASSERT_FLOAT_EQ(r.Huso, float(LeerHusoGeo(corchete))) << linea;
        ++comprobados;
    }
    EXPECT_EQ(comprobados, n);
    bool encontrado = false;
    const TNodoGeo madrid = Buscar(arbol, "Madrid", encontrado);
    EXPECT_EQ(madrid.Pais, "ES");
    EXPECT_FLOAT_EQ(madrid.Huso, -1.0f);

    // The log's insertion lines: name, then three record numbers kept apart
    // although they pass 9999 ("Nakama 158331583215859" ran them together).
    int insercion = 0;
    for (const std::string& linea : BitacoraCompartida().Lineas()) {
        // Coordinate lines contain decimal points and are skipped. In the insertion lines the name
        // fills the first 30 columns and the record numbers come after it.
        if (linea.size() <= 30 || linea.find('.') != std::string::npos) continue;
        ++insercion;
        std::istringstream resto(linea.substr(30));
        std::vector<long> numeros;
        for (long v; resto >> v;) numeros.push_back(v);
        ASSERT_EQ(numeros.size(), 3u) << linea;
        // Numbers run together would give fewer than three values, or one far larger than the file
        // has records.
        for (long v : numeros) EXPECT_LE(v, n + 2) << linea;
    }
    // Without this, a log with no insertion lines would pass the loop unexamined.
    EXPECT_GT(insercion, 0);
}

// ---- Before the picker opens --------------------------------------------------------------------------

TEST_F(CarpetaGeo, SinFuenteSeAvisaYNoSeTerminaElPrograma) {
    const auto a = Archivos();
    TTablaPaises tabla;
    EXPECT_EQ(PrepararArbolGeo(a, tabla), ResultadoPreparacionGeo::SinFuente);
    ASSERT_EQ(servicios.Registro.size(), 1u);
    EXPECT_NE(servicios.Registro[0].find("No existe el archivo geográfico"_cp), std::string::npos);
    EXPECT_EQ(servicios.Registro[0].find("Pues eso"), std::string::npos);
    // With no source nothing is created, not even an empty tree.
    EXPECT_FALSE(fs::exists(a.Arbol));
}

TEST_F(CarpetaGeo, UnaReconstruccionSaltadaPorFaltaDeEspacioSeAvisa) {
    Escribir("geo.dat", "40:25N 3:42W Madrid [ES/-1]\r\n");
    const auto a = Archivos();
    TTablaPaises tabla;
    // A successful rebuild shows no message, so the one counted further down comes from the full
    // disk.
    ASSERT_EQ(PrepararArbolGeo(a, tabla), ResultadoPreparacionGeo::Reconstruido);
    EXPECT_TRUE(servicios.Registro.empty());
    EXPECT_EQ(PrepararArbolGeo(a, tabla), ResultadoPreparacionGeo::ArbolVigente);

    // The source changes; the disk is full: the old tree stays and the user is told.
    Escribir("geo.dat", "40:25N 3:42W Madrid [ES/-1]\r\n41:23N 2:11E Barcelona [ES/-1]\r\n");
    // The source is dated after the tree explicitly; otherwise the result would depend on how
    // quickly the two writes follow each other.
    fs::last_write_time(a.Fuente, fs::last_write_time(a.Arbol) + std::chrono::seconds(5));
    EspacioLibreGeo = [](const fs::path&) -> std::uintmax_t { return 10; };
    EXPECT_EQ(PrepararArbolGeo(a, tabla), ResultadoPreparacionGeo::SinEspacio);
    ASSERT_EQ(servicios.Registro.size(), 1u);
    EXPECT_NE(servicios.Registro[0].find("espacio"), std::string::npos);
    TArbolGeo arbol;
    ASSERT_TRUE(arbol.Abrir(a.Arbol));
    bool encontrado = true;
    // Barcelona is in the new source but not in the tree, which shows that the old one is still in
    // use and was not partly updated.
    Buscar(arbol, "Barcelona", encontrado);
    EXPECT_FALSE(encontrado);
}

TEST_F(CarpetaGeo, UnaReconstruccionFallidaConservaElArbolAnterior) {
    Escribir("geo.dat", "40:25N 3:42W Madrid [ES/-1]\r\n");
    const auto a = Archivos();
    TTablaPaises tabla;
    ASSERT_EQ(PrepararArbolGeo(a, tabla), ResultadoPreparacionGeo::Reconstruido);
    // The whole file is kept in memory so the comparison after the failure is byte for byte.
    const std::string antes = Leer("geo.tre");

    // The temporary file cannot be made (a folder stands in its way).
    fs::remove(a.Temporal);
    // A directory under that name makes opening it for writing fail, whatever the user's
    // permissions.
    fs::create_directory(a.Temporal);
    fs::last_write_time(a.Fuente, fs::last_write_time(a.Arbol) + std::chrono::seconds(5));
    EXPECT_EQ(PrepararArbolGeo(a, tabla), ResultadoPreparacionGeo::Fallo);
    ASSERT_EQ(servicios.Registro.size(), 1u);
    // The new tree is built under another name, so a failure halfway leaves the old one as it was.
    // The log must also be hidden on this path, not just after success.
    EXPECT_EQ(Leer("geo.tre"), antes);
    EXPECT_FALSE(BitacoraCompartida().Visible());
}

}  // namespace

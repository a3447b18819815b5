// Copying of marked page designs at start.
#include <gtest/gtest.h>

#include <string>

#include "astronomy/disenosmarcados.h"
#include "platform/archivos.h"
#include "test_busquedas_entorno.h"

using entorno::CarpetaPropia;

namespace {

// Runs the copying of marked designs on small files in a temporary folder and compares the target
// byte for byte. The first two tests call ExtraerDisenosMarcados with explicit paths for marker,
// source and target; the last goes through IniciarDisenosMarcados, which takes no paths and so
// depends on the folder set up beforehand. Leer and Escribir report their own failures to the
// running test.
std::string Leer(const fs::path& ruta) {
    std::string s;
    EXPECT_TRUE(LeerArchivo(ruta, s)) << ruta;
    return s;
}

// ASSERT_TRUE needs a void function, and its failure leaves only this helper: the calling test
// goes on.
void Escribir(const fs::path& ruta, const std::string& texto) { ASSERT_TRUE(EscribirArchivoSeguro(ruta, texto)); }

struct CasoCopia {
    const char* nombre;
    std::string origen;
    std::string destino;
};

TEST(DisenosMarcados, CopiaSoloLosDisenosMarcados) {
    // A title starting "==*" turns copying on and loses its asterisk; another line starting "=="
    // turns it off. In the first case "==*A" becomes "==A", the empty line is dropped, the indent
    // of "linea a1" stays, and B is skipped up to "==*C". Output lines end in CR LF whichever
    // ending the source has.
    const CasoCopia casos[] = {
        {"tres disenos",
         "==*A\n  linea a1\n\nlinea a2\n==B\nlinea b\n   \n==*C\nlinea c\n",
         "==A\r\n  linea a1\r\nlinea a2\r\n==C\r\nlinea c\r\n"},
        {"lineas antes del primer titulo", "sin titulo\n=*no es titulo\n==*D\nd\n", "==D\r\nd\r\n"},
        {"titulo corto apaga la copia", "==*A\na\n==\nfuera\n==*B\nb\n", "==A\r\na\r\n==B\r\nb\r\n"},
        {"titulo sin marca apaga la copia", "==*A\na\n=== otro\nfuera\n", "==A\r\na\r\n"},
        {"fines de linea CR LF", "==*A\r\na\r\n\r\n==B\r\nb\r\n", "==A\r\na\r\n"},
        {"marca sin texto", "==*\nx\n", "==\r\nx\r\n"},
        {"nada marcado", "==A\na\n", ""},
    };
    for (const CasoCopia& c : casos) {
        SCOPED_TRACE(c.nombre);
        CarpetaPropia carpeta;
        const fs::path dir = carpeta.Ruta();
        Escribir(dir / "marca", "x");
        Escribir(dir / "origen.scr", c.origen);
        // Old content makes a full overwrite visible, also when nothing is marked and the target
        // must end up empty with a true result.
        Escribir(dir / "destino.scr", "contenido viejo\r\n");
        EXPECT_TRUE(ExtraerDisenosMarcados(dir / "marca", dir / "origen.scr", dir / "destino.scr"));
        EXPECT_EQ(Leer(dir / "destino.scr"), c.destino);
    }
}

TEST(DisenosMarcados, SinMarcaNiOrigenNoSeToca) {
    CarpetaPropia carpeta;
    const fs::path dir = carpeta.Ruta();
    Escribir(dir / "origen.scr", "==*A\na\n");
    // Without the marker: the target is neither created nor changed.
    EXPECT_FALSE(ExtraerDisenosMarcados(dir / "marca", dir / "origen.scr", dir / "nuevo.scr"));
    EXPECT_FALSE(fs::exists(dir / "nuevo.scr"));
    Escribir(dir / "viejo.scr", "se queda\r\n");
    EXPECT_FALSE(ExtraerDisenosMarcados(dir / "marca", dir / "origen.scr", dir / "viejo.scr"));
    EXPECT_EQ(Leer(dir / "viejo.scr"), "se queda\r\n");
    // Without the source.
    Escribir(dir / "marca", "x");
    // The marker exists by now, so only the absent source can cause the false result.
    EXPECT_FALSE(ExtraerDisenosMarcados(dir / "marca", dir / "falta.scr", dir / "viejo.scr"));
    EXPECT_EQ(Leer(dir / "viejo.scr"), "se queda\r\n");
}

// The start-up step looks for the marker in the working folder and for the
// design files in the fixed folder's stand-in under it.
TEST(DisenosMarcados, PasoDeArranqueUsaLaCarpetaFija) {
    CarpetaPropia carpeta;
    const fs::path dir = carpeta.Ruta();
    fs::create_directories(dir / "zezuruv2");
    Escribir(dir / "zezuruv2" / "Dibujos.SCR", "==*A\na\n==B\nb\n");

    // The marker is still absent, so the source alone must not produce d99.scr.
    IniciarDisenosMarcados();
    EXPECT_FALSE(fs::exists(dir / "zezuruv2" / "d99.scr"));

    Escribir(dir / "xmain1.cpp", "x");
    // The second call must look for the marker again; a result remembered from the first would
    // leave d99.scr unwritten.
    IniciarDisenosMarcados();
    EXPECT_EQ(Leer(dir / "zezuruv2" / "d99.scr"), "==A\r\na\r\n");
}

}  // namespace

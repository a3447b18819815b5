/*
 * Checks the conversions run at program start: Earth-orientation tables and daily sunspot counts
 * cut down to short text files, and the extension lists behind the packing batch files. The text
 * functions are compared directly with expected lines. The functions that write files run with a
 * CarpetaSolar alive, because they take relative names and their results are looked for under its
 * Ruta(). The last test runs the whole startup sequence with one step made to fail, and reads the
 * notes and messages it leaves.
 */
#include <gtest/gtest.h>

#include "entorno_solar.h"
#include "platform/servicios.h"
#include "solarterrestrial/avisosarranque.h"
#include "solarterrestrial/conversionesinicio.h"

using namespace entorno_solar;

namespace {

// Old yearly C04 layout: the month alone in columns 1-7, the day in 8-9,
// then MJD, x, y, UT1-UTC, LOD, dPsi, dEps.
const char* const kC04 =
    "          EARTH ORIENTATION PARAMETERS  C04\r\n"
    "  DATE    MJD      x         y       UT1-UTC      LOD      dPsi     dEps\r\n"
    "1962 JAN  1 37665 -0.012700 0.213000 0.0326338 0.0017230 0.065037 -0.000436\r\n"
    "    JAN 1 37665 -0.012700 0.213000 0.0326338 0.0017230 0.065037 -0.000436\r\n"
    "FEB    28 37723 -0.030100 0.184300 0.0139760 0.0021800 0.061000 -0.002000\r\n"
    "    MAR 1 37724 -0.030400 0.183900 0.0117960 0.0021500\r\n";

TEST(ConversionEOP, DisposicionSegunElNombre) {
    struct Caso {
        const char* destino;
        std::vector<std::string> lineas;
    };
    // The destination name picks the columns: MJD with x, y, UT1-UTC, LOD, dPsi, dEps and a
    // closing "0 0"; MJD with x and y; or MJD with y alone. In the first layout dPsi and dEps are
    // rounded to five decimals, so -0.000436 becomes -0.00044.
    const Caso casos[] = {
        {"_eop04.txt",
         {"37665  -0.012700   0.213000   0.0326338   0.0017230   0.06504  -0.00044 0 0",
          "37723  -0.030100   0.184300   0.0139760   0.0021800   0.06100  -0.00200 0 0"}},
        {"polo_px.txt", {"37665  -0.012700   0.213000", "37723  -0.030100   0.184300"}},
        {"otro.txt", {"37665   0.213000", "37723   0.184300"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.destino);
        // "1962 JAN" is no month alone; the MAR line has only four numbers.
        EXPECT_EQ(DividirLineas(TextoEOPReducido(kC04, c.destino)), c.lineas);
    }
}

// A number too wide for its column keeps a blank before it: run into its
// neighbour it would read back as another number.
TEST(ConversionEOP, NumeroAnchoNoSeJuntaConElAnterior) {
    // UT1-UTC is 184300 here, which fills 14 characters once seven decimals are added. The eighth
    // number, 0.1, does not reach the output.
    const std::string l = "    JAN 1 37665 -0.030100 0.184300 184300 0.0021800 0.061000 -0.002000 0.1\r\n";
    EXPECT_EQ(TextoEOPReducido(l, "_eop04.txt"),
              "37665  -0.030100   0.184300 184300.0000000   0.0021800   0.06100  -0.00200 0 0\r\n");
    // The day written is the Julian date at noon less 2400000, so 20000101 gives 51545.0, one more
    // than that date's MJD at 0h.
    EXPECT_EQ(TextoManchasReducidas("20000101 2000.0014 114\r\n"), "51545.0    114\r\n");
    // The count touches the decimal year, so it has to be cut out by column: 9999.0014 ends in
    // column 18 and 1234 starts in 19.
    EXPECT_EQ(TextoManchasReducidas("99990101 9999.00141234\r\n"), "2973120.0   1234\r\n");
}

TEST(ConversionEOP, SoloCuandoFaltaElDestino) {
    CarpetaSolar carpeta;
    EXPECT_FALSE(ConvertirEOPC04("_eopc04.txt", "_eop04.txt"));  // no source
    EXPECT_FALSE(fs::exists(carpeta.Ruta() / "_eop04.txt"));
    Escribir(carpeta.Ruta() / "_eopc04.txt", kC04);
    EXPECT_TRUE(ConvertirEOPC04("_eopc04.txt", "_eop04.txt"));
    EXPECT_EQ(LineasDe(carpeta.Ruta() / "_eop04.txt").size(), 2u);
    // An existing destination is left alone whatever it holds, so a file the user put there
    // survives.
    Escribir(carpeta.Ruta() / "_eop04.txt", "del usuario\r\n");
    EXPECT_FALSE(ConvertirEOPC04("_eopc04.txt", "_eop04.txt"));
    EXPECT_EQ(LeerTodo(carpeta.Ruta() / "_eop04.txt"), "del usuario\r\n");
}

TEST(ManchasDiarias, FechaJulianaYValores) {
    const std::string fuente =
        "YYYYMMDD   decimal  SSN\r\n"
        "19991231 1999.9986 133     extra\r\n"
        "20000101 2000.0014 114\r\n"
        "20000102 2000.0041   ?\r\n"
        "20000103 2000.0068  -1\r\n"
        "20000104 2000.0096  ab\r\n"
        "20000105 2000.0123 ?12\r\n"
        "\r\n";
    // A "?" anywhere in the count drops the row, which is why 51546 is absent and "?12" gives
    // nothing. -1 is kept as it is, and "ab" is read as 0.
    const std::vector<std::string> esperado = {"51544.0    133", "51545.0    114", "51547.0     -1",
                                               "51548.0      0"};
    EXPECT_EQ(DividirLineas(TextoManchasReducidas(fuente)), esperado);
}

TEST(ManchasDiarias, NuncaSobrescribe) {
    CarpetaSolar carpeta;
    Escribir(carpeta.Ruta() / "dayssn2.dat", "20000101 2000.0014 114\r\n");
    EXPECT_TRUE(ReducirManchasDiarias("dayssn2.dat", "QRXssn.txt"));
    EXPECT_EQ(LeerTodo(carpeta.Ruta() / "QRXssn.txt"), "51545.0    114\r\n");
    Escribir(carpeta.Ruta() / "dayssn2.dat", "20000102 2000.0041 120\r\n");
    EXPECT_FALSE(ReducirManchasDiarias("dayssn2.dat", "QRXssn.txt"));
    EXPECT_EQ(LeerTodo(carpeta.Ruta() / "QRXssn.txt"), "51545.0    114\r\n");
}

TEST(Extensiones, DistintasEnOrdenYCortadas) {
    const std::vector<std::string> nombres = {"a.TXT", "b.txt", "x.html", "LEEME", "c.txt", "d.tar.gz", "e."};
    // Case counts, so TXT and txt both stay. Only the part after the last dot is taken, cut to
    // three characters (html gives htm). LEEME yields the empty extension, and "e." adds nothing
    // new.
    const std::vector<std::string> esperado = {"TXT", "txt", "htm", "", "gz"};
    EXPECT_EQ(ExtensionesDeNombres(nombres), esperado);
}

TEST(Extensiones, ComoMucho1024) {
    std::vector<std::string> nombres;
    const char* cifras = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Two base-36 digits give 1296 combinations, so all 1100 extensions differ and only the limit
    // can shorten the list. The last one kept is number 1023, "sf".
    for (int i = 0; i < 1100; ++i)
        nombres.push_back(std::string("f.") + cifras[i / 36 % 36] + cifras[i % 36]);
    const auto e = ExtensionesDeNombres(nombres);
    ASSERT_EQ(e.size(), MaxExtensiones);
    EXPECT_EQ(e.front(), "00");
    EXPECT_EQ(e.back(), nombres[1023].substr(2));
}

TEST(Extensiones, SegurasParaUnLote) {
    for (const char* e : {"txt", "TXT", "a_1", "", "9"}) EXPECT_TRUE(ExtensionSegura(e)) << e;
    // These hold characters with a meaning on a batch command line, a blank, a quote or a
    // non-ASCII letter.
    for (const char* e : {"a&b", "x|y", "p>q", "%p%", "c^d", "a b", "a\"", "é"}) EXPECT_FALSE(ExtensionSegura(e)) << e;
}

TEST(LotesEmpaquetado, CarpetaFijaBajoLaDeTrabajo) {
    CarpetaSolar carpeta;
    const fs::path z = carpeta.Ruta() / "zezuruv2";
    for (const char* n : {"a.TXT", "b.txt", "x.html", "mal.a&b", "peor.%p%", "otro.t|y", "c.txt", "d_1.q_1"})
        Escribir(z / n, "x");
    fs::create_directories(z / "sub.dir");  // folders are not files
    EscribirLotesEmpaquetado("c:\\zezuruv2\\", "packer.bat", "unpacker.bat");
    // Sorted names: a.TXT b.txt c.txt d_1.q_1 mal.a&b otro.t|y peor.%p% x.html.
    EXPECT_EQ(LeerTodo(carpeta.Ruta() / "packer.bat"),
              "lharc2 a _TXT *.TXT\r\nlharc2 a _txt *.txt\r\nlharc2 a _q_1 *.q_1\r\nlharc2 a _htm *.htm\r\n"
              "lharc2 t _TXT\r\nlharc2 t _txt\r\nlharc2 t _q_1\r\nlharc2 t _htm\r\n");
    EXPECT_EQ(LeerTodo(carpeta.Ruta() / "unpacker.bat"),
              "lharc2 x _TXT\r\nlharc2 x _txt\r\nlharc2 x _q_1\r\nlharc2 x _htm\r\n");
}

// Nothing to pack: no empty batch file is made, and an old one goes.
TEST(LotesEmpaquetado, SinCarpetaNingunLote) {
    CarpetaSolar carpeta;
    Escribir(carpeta.Ruta() / "packer.bat", "viejo\r\n");
    EscribirLotesEmpaquetado("c:\\zezuruv2\\", "packer.bat", "unpacker.bat");
    EXPECT_FALSE(fs::exists(carpeta.Ruta() / "packer.bat"));
    EXPECT_FALSE(fs::exists(carpeta.Ruta() / "unpacker.bat"));
}

TEST(ConversionesDeArranque, UnPasoFallidoSeAvisaYLosDemasSiguen) {
    CarpetaSolar carpeta;
    ServiciosGuionados guion;
    Servicios* antes = InstalarServicios(&guion);
    // The notes outlive a single test, so they are emptied for the count of one below to hold.
    BorrarNotasArranqueSolar();
    Escribir(carpeta.Ruta() / "_eopc04.txt", kC04);
    Escribir(carpeta.Ruta() / "dayssn2.dat", "20000101 2000.0014 114\r\n");
    // A folder where the packing batch should go: that write fails.
    Escribir(carpeta.Ruta() / "zezuruv2" / "a.TXT", "x");
    fs::create_directories(carpeta.Ruta() / "packer.bat");
    ConversionesDeArranque();
    // Restored before the assertions: a failing ASSERT leaves the function at once, and the
    // installed pointer would then outlive the local guion.
    InstalarServicios(antes);
    EXPECT_EQ(LineasDe(carpeta.Ruta() / "_eop04.txt").size(), 2u);
    EXPECT_EQ(LeerTodo(carpeta.Ruta() / "QRXssn.txt"), "51545.0    114\r\n");
    ASSERT_EQ(NotasArranqueSolar().size(), 1u);
    EXPECT_NE(NotasArranqueSolar()[0].find("packer.bat"), std::string::npos);
    ASSERT_EQ(guion.Registro.size(), 1u);
    EXPECT_EQ(guion.Registro[0].rfind("mensaje: Error al preparar", 0), 0u) << guion.Registro[0];
}

}  // namespace

#include "platform/archivos.h"
#include "platform/texto1252.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <set>
#include <sys/resource.h>
#include <unistd.h>

namespace {

class ArchivosTest : public ::testing::Test {
protected:
    void SetUp() override {
        carpeta_ = fs::temp_directory_path() /
                   ("cartabel_archivos_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(carpeta_);
        fs::create_directories(carpeta_);
    }
    void TearDown() override { fs::remove_all(carpeta_); }

    void Crear(const fs::path& ruta, const std::string& contenido) {
        fs::create_directories(ruta.parent_path());
        std::ofstream(ruta, std::ios::binary) << contenido;
    }
    std::string Leer(const fs::path& ruta) {
        std::string s;
        EXPECT_TRUE(LeerArchivo(ruta, s)) << ruta;
        return s;
    }
    int ContarEntradas() {
        int n = 0;
        for ([[maybe_unused]] auto& e : fs::directory_iterator(carpeta_)) ++n;
        return n;
    }

    fs::path carpeta_;
};

TEST_F(ArchivosTest, FindsNamesRegardlessOfLetterCase) {
    Crear(carpeta_ / "CARTAS.DAT", "x");
    Crear(carpeta_ / "Datos" / "Modelo.Txt", "y");
    Crear(carpeta_ / "AÑO.TXT", "z");  // a UTF-8 name on disk

    EXPECT_EQ(BuscarArchivo(carpeta_, "cartas.dat"), carpeta_ / "CARTAS.DAT");
    EXPECT_EQ(BuscarArchivo(carpeta_, "datos/MODELO.txt"), carpeta_ / "Datos" / "Modelo.Txt");
    EXPECT_EQ(BuscarArchivo(carpeta_, "DATOS\\modelo.TXT"), carpeta_ / "Datos" / "Modelo.Txt");
    EXPECT_EQ(BuscarArchivo(carpeta_, "año.txt"_cp), carpeta_ / "AÑO.TXT");
    EXPECT_TRUE(ExisteArchivo(carpeta_, "Cartas.Dat"));

    // Nothing matches: the name as given, under a folder found by its case.
    EXPECT_EQ(BuscarArchivo(carpeta_, "nuevo.zil"), carpeta_ / "nuevo.zil");
    EXPECT_EQ(BuscarArchivo(carpeta_, "datos/nuevo.zil"), carpeta_ / "Datos" / "nuevo.zil");
    EXPECT_FALSE(ExisteArchivo(carpeta_, "nuevo.zil"));
    EXPECT_FALSE(ExisteArchivo(carpeta_, "datos"));  // a folder is not a file
}

TEST_F(ArchivosTest, ListsFilesByPatternRegardlessOfCase) {
    for (const char* n : {"DIBUJOS.SCR", "otros.scr", "nota.txt", "a1.dat", "ab2.dat", "sin_punto"})
        Crear(carpeta_ / n, "x");
    fs::create_directories(carpeta_ / "carpeta.scr");  // folders are not listed
    using V = std::vector<std::string>;
    struct Caso {
        const char* patron;
        V esperado;
    } casos[] = {
        {"*.scr", V{"DIBUJOS.SCR", "otros.scr"}},
        {"*.SCR", V{"DIBUJOS.SCR", "otros.scr"}},
        {"a?.dat", V{"a1.dat"}},
        {"a*.dat", V{"a1.dat", "ab2.dat"}},
        {"*.*", V{"DIBUJOS.SCR", "a1.dat", "ab2.dat", "nota.txt", "otros.scr", "sin_punto"}},
        {"*punto", V{"sin_punto"}},
        {"*.bmp", V{}},
    };
    for (const Caso& c : casos) EXPECT_EQ(ListarArchivos(carpeta_, c.patron), c.esperado) << c.patron;
    EXPECT_TRUE(ListarArchivos(carpeta_ / "no_existe", "*").empty());
    EXPECT_GT(EspacioLibre(carpeta_), 0);
    EXPECT_EQ(EspacioLibre(carpeta_ / "no_existe"), -1);
}

TEST(NombreSeguro, KeepsOnlyABareName) {
    struct Caso {
        const char* entrada;
        const char* esperado;
    } casos[] = {
        {"../x", "x"},
        {"/etc/passwd", "passwd"},
        {"c:\\a\\b.bmp", "b.bmp"},
        {"C:carta.bmp", "carta.bmp"},
        {"..\\..\\secreto.txt", "secreto.txt"},
        {"..", ""},
        {"datos/..", ""},
        {"carpeta/", ""},
        {"", ""},
        {"  pagina 1.bmp ", "pagina 1.bmp"},
        {"con\ttab.txt", "contab.txt"},
        {"cartas.dat", "cartas.dat"},
    };
    for (const Caso& c : casos) EXPECT_EQ(NombreSeguro(c.entrada), c.esperado) << c.entrada;
}

TEST(DividirLineas, AcceptsEveryLineEnd) {
    using V = std::vector<std::string>;
    struct Caso {
        std::string entrada;
        V esperado;
    } casos[] = {
        {"a\r\nb\r\n", V{"a", "b"}},
        {"a\nb", V{"a", "b"}},
        {"a\rb\r", V{"a", "b"}},
        {"a\r\n\r\nb", V{"a", "", "b"}},
        {"a\n\rb", V{"a", "", "b"}},  // LF then a lone CR: two ends
        {"\r\n", V{""}},
        {"", V{}},
        {"sin fin", V{"sin fin"}},
    };
    for (const Caso& c : casos) EXPECT_EQ(DividirLineas(c.entrada), c.esperado);
}

TEST_F(ArchivosTest, SafeWriteReplacesAndCreatesFolders) {
    fs::path ruta = carpeta_ / "sub" / "lista.zil";
    ASSERT_TRUE(EscribirArchivoSeguro(ruta, "primero"));
    EXPECT_EQ(Leer(ruta), "primero");
    ASSERT_TRUE(EscribirArchivoSeguro(ruta, "segundo"));
    EXPECT_EQ(Leer(ruta), "segundo");
    EXPECT_EQ(std::distance(fs::directory_iterator(ruta.parent_path()), fs::directory_iterator()), 1);
    // A folder in the way is refused, not replaced.
    fs::create_directories(carpeta_ / "es_carpeta");
    EXPECT_FALSE(EscribirArchivoSeguro(carpeta_ / "es_carpeta", "x"));
    EXPECT_TRUE(fs::is_directory(carpeta_ / "es_carpeta"));
}

TEST_F(ArchivosTest, FailedWriteLeavesTheOldFile) {
    fs::path ruta = carpeta_ / "cartas.dat";
    Crear(ruta, "registro viejo");

    // A file-size limit makes the write fail half way.
    rlimit antes{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
    auto senal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = antes;
    limite.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    bool ok = EscribirArchivoSeguro(ruta, std::string(100000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, senal);

    EXPECT_FALSE(ok);
    EXPECT_EQ(Leer(ruta), "registro viejo");
    EXPECT_EQ(ContarEntradas(), 1) << "the temporary file was left behind";
}

TEST_F(ArchivosTest, TextWriterUsesCrLfAndCommitsOnlyOnClose) {
    fs::path ruta = carpeta_ / "salida.zil";
    {
        EscritorTexto e(ruta);
        e.Escribir("uno");
        e.EscribirLinea(" dos");
        e.EscribirLinea("tres");
        EXPECT_FALSE(fs::exists(ruta));
        EXPECT_TRUE(e.Cerrar());
    }
    EXPECT_EQ(Leer(ruta), "uno dos\r\ntres\r\n");
    {
        EscritorTexto e(ruta, /*anadir=*/true);
        e.EscribirLinea("cuatro");
        EXPECT_TRUE(e.Cerrar());
    }
    EXPECT_EQ(Leer(ruta), "uno dos\r\ntres\r\ncuatro\r\n");
    {
        EscritorTexto e(ruta);
        e.EscribirLinea("abandonado");
    }  // no Cerrar: the old file stays
    EXPECT_EQ(Leer(ruta), "uno dos\r\ntres\r\ncuatro\r\n");
    EXPECT_EQ(ContarEntradas(), 1);
}

// A listing closed with nothing in it leaves no file, and takes away the
// one an earlier run left; a folder in its place is a failure, not removed.
TEST_F(ArchivosTest, TextWriterLeavesNoEmptyListing) {
    fs::path ruta = carpeta_ / "lista.zil";
    struct Caso {
        const char* nombre;
        const char* viejo;  // the file before, null for none
        const char* texto;
        bool ok;
        const char* despues;  // the file after, null for none
    } casos[] = {
        {"vacio, sin viejo", nullptr, "", true, nullptr},
        {"vacio, viejo lleno", "viejo\r\n", "", true, nullptr},
        {"vacio, viejo vacio", "", "", true, nullptr},
        {"con texto", "viejo\r\n", "nuevo", true, "nuevo\r\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        fs::remove(ruta);
        if (c.viejo) Crear(ruta, c.viejo);
        EscritorTexto e(ruta);
        if (*c.texto) e.EscribirLinea(c.texto);
        EXPECT_EQ(e.CerrarSinDejarVacio(), c.ok);
        if (c.despues) {
            EXPECT_EQ(Leer(ruta), c.despues);
        } else {
            EXPECT_FALSE(fs::exists(ruta));
        }
        EXPECT_LE(ContarEntradas(), 1);
    }
    fs::remove(ruta);
    fs::create_directories(ruta);
    EscritorTexto e(ruta);
    EXPECT_FALSE(e.CerrarSinDejarVacio());
    EXPECT_TRUE(fs::is_directory(ruta));
}

TEST_F(ArchivosTest, StreamingSafeWriterCommitsOnlyOnClose) {
    fs::path ruta = carpeta_ / "vaiven.ptc";
    Crear(ruta, "viejo");
    const std::string trozo(300000, 'x');  // past the writer's buffer: reaches the temporary
    {
        EscritorArchivoSeguro e(ruta);
        for (int i = 0; i < 5; ++i) e.Escribir(trozo);
        EXPECT_EQ(e.Escritos(), 1500000);
        EXPECT_EQ(Leer(ruta), "viejo");
        EXPECT_EQ(ContarEntradas(), 2);  // the target and the temporary
    }  // abandoned: the temporary goes, the old file stays
    EXPECT_EQ(Leer(ruta), "viejo");
    EXPECT_EQ(ContarEntradas(), 1);
    {
        EscritorArchivoSeguro e(ruta);
        for (int i = 0; i < 5; ++i) e.Escribir(trozo);
        e.Escribir("fin");
        EXPECT_TRUE(e.Cerrar());
    }
    EXPECT_EQ(Leer(ruta).size(), 1500003u);
    EXPECT_EQ(ContarEntradas(), 1);
}

// Files written together are all made whole first and renamed only then: a
// prepared writer abandoned (the run cancelled after its last byte) still
// leaves the old file and takes its temporary away.
TEST_F(ArchivosTest, PreparedSafeWriterRenamesOnlyOnClose) {
    const fs::path a = carpeta_ / "surf.ptc", b = carpeta_ / "paipai.ptc";
    Crear(a, "viejo a");
    Crear(b, "viejo b");
    {
        EscritorArchivoSeguro ea(a), eb(b);
        ea.Escribir("nuevo a");
        eb.Escribir("nuevo b");
        EXPECT_TRUE(ea.Preparar());
        EXPECT_TRUE(eb.Preparar());
        eb.Escribir("tarde");  // nothing more goes into a prepared file
        EXPECT_EQ(Leer(a), "viejo a");
        EXPECT_EQ(Leer(b), "viejo b");
        EXPECT_EQ(ContarEntradas(), 4);
    }
    EXPECT_EQ(Leer(a), "viejo a");
    EXPECT_EQ(Leer(b), "viejo b");
    EXPECT_EQ(ContarEntradas(), 2);
    {
        EscritorArchivoSeguro ea(a), eb(b);
        ea.Escribir("nuevo a");
        eb.Escribir("nuevo b");
        EXPECT_TRUE(ea.Preparar() && eb.Preparar());
        eb.Escribir("tarde");
        EXPECT_TRUE(ea.Cerrar());
        EXPECT_TRUE(eb.Cerrar());
        EXPECT_FALSE(eb.Cerrar());  // once only
    }
    EXPECT_EQ(Leer(a), "nuevo a");
    EXPECT_EQ(Leer(b), "nuevo b");
    EXPECT_EQ(ContarEntradas(), 2);
}

// A name the safe writer really gives its temporary: taken from the folder
// while a write of `objetivo` is open.
std::string NombreDeTemporalReal(const fs::path& carpeta, const std::string& objetivo) {
    std::set<std::string> antes;
    for (const auto& entrada : fs::directory_iterator(carpeta)) antes.insert(entrada.path().filename().native());
    std::string nombre;
    EscritorArchivoSeguro e(carpeta / objetivo);
    for (const auto& entrada : fs::directory_iterator(carpeta))
        if (!antes.count(entrada.path().filename().native())) nombre = entrada.path().filename().native();
    return nombre;  // the writer, abandoned, takes its temporary away
}

// The clean-up at start and the one after every safe write remove only the
// program's own stale temporaries: a user's hidden files that merely look
// like ".name.XXXXXX" stay, whatever their age.
TEST_F(ArchivosTest, OnlyTheProgramsOwnStaleTemporariesAreRemoved) {
    const std::string real = NombreDeTemporalReal(carpeta_, "vaiven.ptc");
    ASSERT_FALSE(real.empty());
    EXPECT_EQ(ContarEntradas(), 0);
    struct Caso {
        std::string nombre;
        bool viejo;
        bool queda;
    } casos[] = {
        {real, true, false},                          // ours, left by a killed run
        {".cartabel-tmp.surf.ptc.Zz9yY8", false, true},  // ours but fresh: maybe a write in progress
        {".bashrc.backup", true, true},               // a user's files of the same shape
        {".notas.txt.zz9999", true, true},
        {".vaiven.ptc.a1B2c3", true, true},
        {".cartabel-tmp.vaiven.ptc.a1B2", true, true},  // wrong suffix length
        {".cartabel-tmp..a1B2c3", true, true},        // no name between prefix and suffix
        {".cartabel-tmp.x.abc-12", true, true},       // not letters and digits
        {".config", true, true},
        {"vaiven.ptc", true, true},
    };
    const auto antiguo = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    for (const Caso& c : casos) {
        Crear(carpeta_ / c.nombre, "t");
        if (c.viejo) fs::last_write_time(carpeta_ / c.nombre, antiguo);
    }
    EXPECT_EQ(QuitarTemporalesHuerfanos(carpeta_), 1);
    for (const Caso& c : casos) EXPECT_EQ(fs::exists(carpeta_ / c.nombre), c.queda) << c.nombre;

    // Rewriting "notas.txt" and ".bashrc" clears their own stale temporaries
    // only, never the user's look-alikes beside them.
    const std::string propio = NombreDeTemporalReal(carpeta_, "notas.txt");
    Crear(carpeta_ / propio, "t");
    fs::last_write_time(carpeta_ / propio, antiguo);
    EXPECT_TRUE(EscribirArchivoSeguro(carpeta_ / "notas.txt", "nuevo"));
    EXPECT_TRUE(EscribirArchivoSeguro(carpeta_ / ".bashrc", "nuevo"));
    EXPECT_FALSE(fs::exists(carpeta_ / propio));
    EXPECT_TRUE(fs::exists(carpeta_ / ".notas.txt.zz9999"));
    EXPECT_TRUE(fs::exists(carpeta_ / ".bashrc.backup"));
}

// A name near the file system's limit still gets a temporary that fits.
TEST_F(ArchivosTest, ALongNameStillGetsATemporary) {
    const std::string largo(250, 'n');
    EXPECT_TRUE(EscribirArchivoSeguro(carpeta_ / largo, "datos"));
    EXPECT_EQ(Leer(carpeta_ / largo), "datos");
    EscritorArchivoSeguro e(carpeta_ / largo);
    e.Escribir("otros");
    EXPECT_TRUE(e.Cerrar());
    EXPECT_EQ(Leer(carpeta_ / largo), "otros");
    EXPECT_EQ(ContarEntradas(), 1);
}

TEST_F(ArchivosTest, ReadingAMissingFileFails) {
    std::string s = "previo";
    EXPECT_FALSE(LeerArchivo(carpeta_ / "no_existe.txt", s));
    EXPECT_TRUE(s.empty());
}

// A folder given where a file is wanted (an empty file field names the
// working folder) is a file that cannot be read, not an exception from the
// stream with an English message.
TEST_F(ArchivosTest, AFolderIsNotAFileToRead) {
    fs::create_directories(carpeta_ / "sub");
    for (const fs::path& p : {carpeta_, carpeta_ / "sub", carpeta_ / "sub" / ""}) {
        std::string s = "previo";
        EXPECT_FALSE(LeerArchivo(p, s)) << p;
        EXPECT_TRUE(s.empty());
    }
}

TEST_F(ArchivosTest, AnOutputThatIsItsInputIsRefused) {
    Crear(carpeta_ / "tabla.txt", "datos");
    fs::create_hard_link(carpeta_ / "tabla.txt", carpeta_ / "enlace.txt");
    EXPECT_TRUE(MismoArchivo(carpeta_ / "tabla.txt", BuscarArchivo(carpeta_, "TABLA.TXT")));
    EXPECT_TRUE(MismoArchivo(carpeta_ / "tabla.txt", carpeta_ / "enlace.txt"));
    EXPECT_FALSE(MismoArchivo(carpeta_ / "tabla.txt", carpeta_ / "nueva.txt"));  // not written yet
    EXPECT_THROW(ExigirSalidaDistinta(carpeta_ / "tabla.txt", carpeta_ / "enlace.txt"), std::runtime_error);
    EXPECT_NO_THROW(ExigirSalidaDistinta(carpeta_ / "tabla.txt", carpeta_ / "nueva.txt"));
}

TEST(CarpetaEjecutable, HoldsTheRunningProgram) {
    EXPECT_TRUE(fs::exists(CarpetaEjecutable() / "platform_tests"));
}

TEST(RutaDe1252, ConvertsAtTheFileSystemBoundary) {
    EXPECT_EQ(RutaDe1252("Diseño.scr"_cp).native(), "Diseño.scr");
    EXPECT_EQ(RutaA1252(fs::path("Diseño.scr")), "Dise\xF1o.scr");
}

}  // namespace

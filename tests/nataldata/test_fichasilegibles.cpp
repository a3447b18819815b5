// Natal files whose lines no chart can be computed from, natal files in a
// folder with an accented name, and appending one record to a file without
// rewriting it.
#include "test_archivonatal_comun.h"

#include <sys/stat.h>

#include <algorithm>

#include "astronomy/busquedacondiciones.h"
#include "astronomy/carga.h"
#include "astronomy/estadisticas.h"
#include "foundations/registronatal.h"
#include "foundations/textoopciones.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

namespace {

// A natal line: main record at `fecha` 12:00, zone 0, at `latitud` and 3.70 W.
std::string Linea(const std::string& nombre, const std::string& fecha, const std::string& latitud = " 40.45") {
    return "\\A>2004- 1-22 15:48 -1.00  40.45   -3.70\\S>" + fecha + " 12: 0  0.00" + latitud +
           "   -3.70  0.00\\N>" + nombre + "\\L>Madrid\\D>:P:V: s(00)\r\n";
}

std::vector<std::string> NombresEnLista() {
    std::vector<std::string> v;
    for (TRegistroNatal* r = PrimerRegistro->Siguiente; r; r = r->Siguiente) v.push_back(r->Nombre);
    return v;
}

std::uint64_t Inodo(const fs::path& ruta) {
    struct stat st {};
    return ::stat(ruta.c_str(), &st) == 0 ? std::uint64_t(st.st_ino) : 0;
}

class FichasIlegiblesNatal : public CarpetaNatal {
protected:
    void SetUp() override {
        CarpetaNatal::SetUp();
        IniciarListaNatal();
        tabla_ = TablaParametros;
        filaInicial_ = FilaInicial;
        filaFinal_ = FilaFinal;
    }
    void TearDown() override {
        TablaParametros = tabla_;
        FilaInicial = filaInicial_;
        FilaFinal = filaFinal_;
        TrazaBusquedaCiclos = nullptr;
        LiberarListaNatal();
        CarpetaNatal::TearDown();
    }
    decltype(TablaParametros) tabla_;
    int filaInicial_ = 1, filaFinal_ = 0;
};

}  // namespace

// The condition "Sun in Capricorn" over a file with two lines that cannot be
// read (month 13, latitude 95): only the three readable records are
// evaluated; the two others are neither found nor counted nor written to
// "ts.zil", and the listing, the statistics heading and the user say so.
TEST_F(FichasIlegiblesNatal, BusquedaDeCondicionesSaltaYCuentaLasIlegibles) {
    Escribir("cartas.dat", Linea("Ana", "1950- 1- 1") + Linea("Mes13", "1950-13- 1") +
                                   Linea("Luis", "1950- 5- 3") + Linea("Polo", "1950- 1- 2", " 95.00") +
                                   Linea("Eva", "1960- 1- 5"));
    TablaParametros[1] = "G | e | 270-300 | 1 | | 124";
    FilaInicial = 1;
    FilaFinal = 1;
    EnlacesArchivoNatal& e = EnlacesNatales();
    e.IniciarEstadistica = [] { IniciarEstadistica(); };
    e.TerminarEstadistica = [] {
        NormalizarEstadistica();
        EscribirEstadistica();
    };
    e.BuscarCiclos = [](TRegistroNatal& r) { return BuscarCiclos(r); };
    e.FijarTrazaBusqueda = [](EscritorTexto* t) { TrazaBusquedaCiclos = t; };

    bool cargados = false;
    LeerCartasConProgreso("cartas.dat", "", cargados);
    EXPECT_TRUE(cargados);
    EXPECT_EQ(NombresEnLista(), (std::vector<std::string>{"Ana", "Eva"}));
    EXPECT_EQ(CartasContadas, 3);
    EXPECT_EQ(NumIndividuos, 3);
    EXPECT_EQ(FichasIlegibles, 2);
    EXPECT_EQ(TextoFichasIlegibles(), "fichas ilegibles: 2");
    const std::vector<std::string> ts = DividirLineas(LeerTodo("ts.zil"));
    EXPECT_EQ(std::count_if(ts.begin(), ts.end(), [](const std::string& l) { return !l.empty(); }), 3);
    EXPECT_EQ(LeerTodo("ts.zil").find("    0.00000"), std::string::npos);
    EXPECT_NE(LeerTodo("stat.zil").find("--fichas ilegibles: 2\r\n"), std::string::npos);
    const std::string traza = LeerTodo("zil.trc");
    EXPECT_NE(traza.find(std::string("Mes13 ilegible: ") + "fecha no válida"_cp), std::string::npos) << traza;
    EXPECT_NE(traza.find(std::string("Polo ilegible: ") + "latitud no válida"_cp), std::string::npos) << traza;
    bool avisado = false;
    for (const std::string& m : servicios_.Registro) avisado = avisado || m.find("fichas ilegibles: 2") != std::string::npos;
    EXPECT_TRUE(avisado);

    // The condition search alone refuses an unreadable record before evaluating it.
    IniciarEstadistica();
    TRegistroNatal r;
    r.Fecha = "31/12/19x0";
    EXPECT_FALSE(BuscarCiclos(r));
    r.Fecha = "";
    EXPECT_FALSE(BuscarCiclos(r));
    EXPECT_EQ(CartasContadas, 0);
    EXPECT_EQ(NumIndividuos, 0);
    EXPECT_EQ(FichasIlegibles, 2);
    r.Fecha = "31/12/1900";
    EXPECT_TRUE(BuscarCiclos(r));
    EXPECT_EQ(CartasContadas, 1);
}

// A record the loader refuses is not written to a natal file.
TEST_F(FichasIlegiblesNatal, NoSeGuardaUnaFichaIlegible) {
    Escribir("cartas.dat", Linea("Ana", "1950- 1- 1"));
    TRegistroNatal r;
    r.Nombre = "Luis";
    r.Lugar(1).Latitud = "40 25 N";
    EXPECT_THROW(AnadirCartaArchivo(r), ErrorArchivoNatal);
    EXPECT_EQ(LeerTodo("cartas.dat"), Linea("Ana", "1950- 1- 1"));
}

// The open dialog answers in the program's text (Windows-1252): a file in
// "Astrología/" opens, is created there, takes an appended record and is
// rewritten, all under the folder's real name.
TEST_F(FichasIlegiblesNatal, ArchivoNatalEnCarpetaConAcentos) {
    const fs::path carpeta = carpeta_ / RutaDe1252("Astrología"_cp);
    fs::create_directories(carpeta);
    const std::string carpeta1252 = RutaA1252(carpeta_) + "/" + "Astrología"_cp;
    EXPECT_EQ(RutaDe1252(carpeta1252), carpeta);

    servicios_.RespuestasArchivo.push_back(carpeta1252 + "/" + "Peña"_cp);
    std::string nombre = "cartas.dat";
    bool existe = true;
    ASSERT_TRUE(ElegirArchivoNatal(nombre, true, existe));
    EXPECT_FALSE(existe);
    EXPECT_EQ(nombre, carpeta1252 + "/" + "Peña.dat"_cp);
    const fs::path archivo = carpeta / RutaDe1252("Peña.dat"_cp);
    EXPECT_TRUE(fs::is_regular_file(archivo));
    EXPECT_EQ(std::distance(fs::directory_iterator(carpeta_), fs::directory_iterator()), 1) << "a stray folder";

    CarpetaFuenteNatal = carpeta1252;
    ArchivoFuenteRegistros = "Peña.dat"_cp;
    TRegistroNatal r;
    r.Nombre = "Ana";
    r.Fecha = "1/1/1950";
    r.Hora = "12:00";
    AnadirCartaArchivo(r);
    EXPECT_EQ(LeerTodos("").size(), 1u);
    r.Nombre = "Eva";
    AnadirCartaArchivo(r);
    std::vector<Leido> leidos = LeerTodos("");
    ASSERT_EQ(leidos.size(), 2u);
    EXPECT_EQ(leidos[1].principal.Nombre, "Eva");

    AbrirFuenteParaReescribir();
    EscribirLineaNatal(leidos[1].archivo, leidos[1].principal, leidos[1].descripcion);
    CerrarFuenteRegistros();
    leidos = LeerTodos("");
    ASSERT_EQ(leidos.size(), 1u);
    EXPECT_EQ(leidos[0].principal.Nombre, "Eva");
    EXPECT_TRUE(BuscarEnesimoRegistro("Peña.dat"_cp, 1, r));
}

// Saving one record adds its line at the end of the file in place: the file
// is not copied and renamed (its inode stays) and what was there is kept.
TEST_F(FichasIlegiblesNatal, AnadirUnaFichaNoReescribeElArchivo) {
    std::string previo;
    for (int i = 0; i < 50; ++i) previo += Linea("Ana" + std::to_string(i), "1950- 1- 1");
    Escribir("cartas.dat", previo);
    const std::uint64_t antes = Inodo("cartas.dat");
    ASSERT_NE(antes, 0u);
    TRegistroNatal r;
    r.Nombre = "Luis";
    AnadirCartaArchivo(r);
    EXPECT_EQ(Inodo("cartas.dat"), antes);
    const std::string ahora = LeerTodo("cartas.dat");
    ASSERT_GT(ahora.size(), previo.size());
    EXPECT_EQ(ahora.substr(0, previo.size()), previo);
    EXPECT_EQ(std::count(ahora.begin(), ahora.end(), '\n'), 51);
    EXPECT_NE(ahora.find("\\N>Luis\\L>"), std::string::npos);
    // A rewrite still goes through a new file.
    AbrirFuenteParaReescribir();
    CerrarFuenteRegistros();
    EXPECT_NE(Inodo("cartas.dat"), antes);
}

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundations/textoopciones.h"
#include "tests/comun/entorno.h"

namespace fs = std::filesystem;

namespace {

// Runs each test in a fresh temporary working folder with an empty option text.
class TextoOpcionesTest : public ::testing::Test {
protected:
    void SetUp() override {
        VaciarParametros();
    }
    void TearDown() override { VaciarParametros(); }
    void Escribir(const std::string& nombre, const std::vector<std::string>& lineas, const char* fin = "\r\n") {
        std::ofstream f(carpeta_ / nombre, std::ios::binary);
        for (const auto& l : lineas) f << l << fin;
    }
    static std::vector<std::string> Lineas() {
        return std::vector<std::string>(TablaParametros.begin() + 1, TablaParametros.begin() + 1 + NumLineasParametros);
    }

    entorno::CarpetaPropia propia_;
    fs::path carpeta_ = propia_.Ruta();
};

TEST_F(TextoOpcionesTest, RanurasYCuenta) {
    AnadirLineaParametro("5", "  zoom=2  ");
    EXPECT_EQ(NumLineasParametros, 5);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(TablaParametros[i], "") << i;
    EXPECT_EQ(TablaParametros[5], "zoom=2");  // trimmed
    AnadirLineaParametro("+", "noEarth");
    EXPECT_EQ(NumLineasParametros, 6);
    EXPECT_EQ(TablaParametros[6], "noEarth");
    AnadirLineaParametro("2", "fives");  // below the count: the count stays
    EXPECT_EQ(NumLineasParametros, 6);
    EXPECT_EQ(TablaParametros[2], "fives");
    AnadirLineaParametro("", "vacio");  // no slot reads as line 1
    EXPECT_EQ(TablaParametros[1], "vacio");

    // Slots outside 0..60 store nothing.
    for (const char* r : {"61", "-1", "1000"}) {
        AnadirLineaParametro(r, "fuera");
        EXPECT_EQ(NumLineasParametros, 6) << r;
    }
    AnadirLineaParametro("x", "uno");  // an unreadable slot is line 1
    EXPECT_EQ(TablaParametros[1], "uno");

    AnadirLineaParametro("7", std::string(300, 'a'));
    EXPECT_EQ(TablaParametros[7].size(), LargoLineaParametro);

    EsFilaAngulo[3] = 1;
    AnadirLineaParametro("0", "ignorado");
    EXPECT_EQ(NumLineasParametros, 0);
    EXPECT_EQ(TablaParametros[5], "");
    EXPECT_EQ(EsFilaAngulo[3], 0);
}

TEST_F(TextoOpcionesTest, TablaLlena) {
    for (int i = 1; i <= MaxLineasParametros; ++i) AnadirLineaParametro("+", "l" + std::to_string(i));
    EXPECT_EQ(NumLineasParametros, 60);
    AnadirLineaParametro("+", "sobra");
    EXPECT_EQ(NumLineasParametros, 60);
    EXPECT_FALSE(BuscarParametro("sobra"));
    EXPECT_EQ(TablaParametros[60], "l60");
    AnadirLineaParametro("60", "ultima");
    EXPECT_EQ(TablaParametros[60], "ultima");
}

TEST_F(TextoOpcionesTest, ArchivoDeParametrosSinAnidar) {
    Escribir("opc.piz", {"zoom=2.5", "  file=otro  ", "rotular=si", "xfile=mas"});
    Escribir("otro.piz", {"secreto=1"});
    AnadirLineaParametro("1", "  file=opc  ");
    EXPECT_EQ(Lineas(), (std::vector<std::string>{"file=opc", "zoom=2.5", "rotular=si"}));
    EXPECT_FALSE(BuscarParametro("secreto"));  // "file=" lines inside a file are not followed

    // A name with an extension is used as written; the lookup ignores letter case.
    Escribir("DATOS.TXT", {"a=1"});
    AnadirLineaParametro("+", "file=datos.txt");
    EXPECT_EQ(NumLineasParametros, 5);
    EXPECT_EQ(TablaParametros[5], "a=1");

    // The file's lines follow the line that named it, even when set in the middle.
    VaciarParametros();
    Escribir("Mapa.PIZ", {"uno", "dos"}, "\n");
    AnadirLineaParametro("5", "file=mapa");
    EXPECT_EQ(NumLineasParametros, 7);
    EXPECT_EQ(TablaParametros[6], "uno");
    EXPECT_EQ(TablaParametros[7], "dos");
}

TEST_F(TextoOpcionesTest, ArchivoLargoYArchivoAusente) {
    std::vector<std::string> setenta;
    for (int i = 1; i <= 70; ++i) setenta.push_back("k" + std::to_string(i) + "=" + std::string(300, 'x'));
    Escribir("largo.piz", setenta);
    AnadirLineaParametro("+", "file=largo");
    EXPECT_EQ(NumLineasParametros, 60);
    EXPECT_EQ(TablaParametros[60].substr(0, 4), "k59=");
    EXPECT_EQ(TablaParametros[2].size(), LargoLineaParametro);
    EXPECT_FALSE(BuscarParametro("k60="));

    VaciarParametros();
    EXPECT_NO_THROW(AnadirLineaParametro("+", "file=noexiste"));
    EXPECT_EQ(Lineas(), std::vector<std::string>{"file=noexiste"});
    fs::create_directory(carpeta_ / "carpeta.piz");  // a folder is no parameter file
    EXPECT_NO_THROW(AnadirLineaParametro("+", "file=carpeta"));
    EXPECT_EQ(NumLineasParametros, 2);
}

TEST_F(TextoOpcionesTest, Busquedas) {
    AnadirLineaParametro("+", "notfives");
    AnadirLineaParametro("+", "zoom= -1.5e2 grande");
    AnadirLineaParametro("+", "n=2.5");
    AnadirLineaParametro("+", "titulo= Mi carta");
    AnadirLineaParametro("+", "malo=x");
    AnadirLineaParametro("+", "fives");

    int linea = -1;
    EXPECT_TRUE(BuscarParametro("fives", linea));
    EXPECT_EQ(linea, 1);  // found inside "notfives", the first match
    EXPECT_FALSE(BuscarParametro("", linea));
    EXPECT_EQ(linea, 0);
    EXPECT_FALSE(BuscarParametro("FIVES"));  // case-sensitive

    struct Caso {
        const char* clave;
        double defecto, valor;
        bool ok;
    };
    const Caso reales[] = {{"zoom=", 1, -150, true}, {"nada=", 1, 1, false}, {"malo=", 7, 7, false},
                           {"n=", 0, 2.5, true},     {"", 3, 3, false}};
    for (const auto& c : reales) {
        bool ok = !c.ok;
        EXPECT_DOUBLE_EQ(LeerParametroReal(c.clave, c.defecto, ok), c.valor) << c.clave;
        EXPECT_EQ(ok, c.ok) << c.clave;
    }
    bool ok = false;
    EXPECT_EQ(LeerParametroEntero("n=", 9, ok), 2);  // the run stops at the point
    EXPECT_TRUE(ok);
    EXPECT_EQ(LeerParametroEntero("malo=", 9, ok), 9);
    EXPECT_FALSE(ok);
    EXPECT_EQ(LeerParametroTexto("titulo=", "x", ok), " Mi carta");
    EXPECT_TRUE(ok);
    EXPECT_EQ(LeerParametroTexto("subtitulo=", "x", ok), "x");
    EXPECT_FALSE(ok);

    // Only the first line holding the key counts, even without a number.
    AnadirLineaParametro("+", "malo=4");
    EXPECT_EQ(LeerParametroEntero("malo=", 9), 9);

    EXPECT_DOUBLE_EQ(LeerRealTrasClaveEnTexto("r=", "a r=  3.5e1x", 0, ok), 35);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(LeerRealTrasClaveEnTexto("r=", "sin clave", 4, ok), 4);
    EXPECT_FALSE(ok);
}

}  // namespace

TEST_F(TextoOpcionesTest, ParameterFileNamesAreBareNames) {
    // A file beside the working folder and one named by an absolute path are
    // not reached: only the bare name is looked up, in the working folder.
    fs::create_directory(carpeta_ / "dentro");
    Escribir("fuera.piz", {"secreto1=1"});
    Escribir("dentro.piz", {"secreto2=1"});
    const fs::path anterior = fs::current_path();
    fs::current_path(carpeta_ / "dentro");
    AnadirLineaParametro("+", "file=../fuera");
    AnadirLineaParametro("+", "file=" + (carpeta_ / "dentro.piz").string());
    fs::current_path(anterior);
    EXPECT_FALSE(BuscarParametro("secreto1"));
    EXPECT_FALSE(BuscarParametro("secreto2"));
    EXPECT_EQ(NumLineasParametros, 2);
}

// Lunar-mansion catalogues: the four file layouts, the star lookup, the
// membership of a star, the switches and the two tables of positions.
#include <gtest/gtest.h>

#include <cmath>

#include "astronomy/estrellas.h"
#include "astronomy/mansiones.h"
#include "foundations/parametros.h"
#include "platform/texto1252.h"
#include "tests/astronomy/test_estrellas_ayuda.h"

using namespace pruebas_estrellas;

namespace {

TEstrellaFija Estrella(const std::string& nombre, const std::string& designacion, const std::string& constelacion) {
    TEstrellaFija e;
    e.Nombre = nombre;
    e.Designacion = designacion;
    e.Constelacion = constelacion;
    return e;
}

}  // namespace

TEST_F(EntornoEstrellas, CatalogosEnviadosTienen28Mansiones) {
    for (int k = 1; k <= 4; ++k) DatosEnviados(ArchivosMansiones[k]);
    CargarTodasMansiones();
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(ArchivosMansiones[k]);
        const TCatalogoMansiones& c = CatalogosMansiones[k];
        EXPECT_EQ(c.Cuenta, 28);
        EXPECT_EQ(c.Archivo, ArchivosMansiones[k]);
        EXPECT_FLOAT_EQ(c.Tono[1], 10.0f);
        EXPECT_FLOAT_EQ(c.Tono[2], 240.0f);
        EXPECT_FLOAT_EQ(c.Saturacion[3], 1.0f);
        for (int i = 1; i <= 28; ++i) {
            const std::string& l = c.Listas[i];
            ASSERT_GE(l.size(), 2u);
            EXPECT_EQ(l.front(), ' ');
            EXPECT_EQ(l.back(), ' ');
            EXPECT_NE(l.find('['), std::string::npos) << "mansion " << i << " without principal star";
            EXPECT_EQ(l.find(';'), std::string::npos) << "the name was not removed: " << l;
        }
    }
    // Layouts: Chinese pairs (the description is skipped), the six-character
    // prefix of BenEzra removed, the count line of the others skipped.
    EXPECT_EQ(CatalogosMansiones[1].Listas[1], " [67VIR] 79VIR ");
    EXPECT_EQ(CatalogosMansiones[2].Listas[1], " [6ARI] 5ARI ");
    EXPECT_EQ(CatalogosMansiones[3].Listas[2], " [41ARI] 39ARI 35ARI ");
    EXPECT_EQ(CatalogosMansiones[4].Listas[28].substr(0, 7), " [43AND");
}

TEST_F(EntornoEstrellas, ListaFaltanteQuedaVaciaYSinNombre) {
    TCatalogoMansiones c;
    c.Cuenta = 5;
    c.Archivo = "viejo.txt";
    LeerListaMansiones(c, "NoExiste.txt");
    EXPECT_EQ(c.Cuenta, 0);
    EXPECT_EQ(c.Archivo, "viejo.txt");
}

TEST_F(EntornoEstrellas, ListaDeMasDeSesentaSobrescribeLaUltima) {
    std::vector<std::string> l = {"62"};
    for (int i = 1; i <= 62; ++i) l.push_back("M" + std::to_string(i) + ";S" + std::to_string(i) + "X");
    l.insert(l.begin() + 3, "   ");  // a blank line is skipped
    Datos("Larga.txt", Lineas(l));
    TCatalogoMansiones c;
    LeerListaMansiones(c, "Larga.txt");
    EXPECT_EQ(c.Cuenta, 60);
    EXPECT_EQ(c.Listas[59], " S59X ");
    EXPECT_EQ(c.Listas[60], " S62X ");
}

TEST_F(EntornoEstrellas, ListaSeFoldeaEnMayusculasSinAcentos) {
    Datos("Acentos.txt", Lineas({"1", "Uno;[Aín] Señal  "_cp}));
    TCatalogoMansiones c;
    LeerListaMansiones(c, "Acentos.txt");
    ASSERT_EQ(c.Cuenta, 1);
    EXPECT_EQ(c.Listas[1], " [AIN] SEÑAL "_cp);
}

TEST(BuscarEstrellaEnLista, CorchetesNombreYClaves) {
    TCatalogoMansiones c;
    c.Cuenta = 3;
    c.Listas[1] = " [67VIR] ";
    c.Listas[2] = " ALDEBARAN [AIN] 58ORI ";
    c.Listas[3] = " TAU ";
    ColoresMansiones(c);
    struct {
        TEstrellaFija e;
        int indice;
        bool corchetes;
    } casos[] = {
        {Estrella("Aldebaran", "87", "Tau"), 2, false},  // by its name, plain member
        {Estrella("Ain", "74", "Tau"), -2, true},        // bracketed
        {Estrella("Betelgeuse", "58", "Ori"), 2, false},  // by its Bayer key
        {Estrella("Spica", "67", "Vir"), -1, true},
        {Estrella("Alcyone", "25", "Tau"), 3, false},    // " TAU " claims every Tau star
        {Estrella("", "99", "Ori"), 0, false},           // an empty name matches nothing
        {Estrella("Rigel", "19", "Ori"), 0, false},
    };
    for (auto& c0 : casos) {
        SCOPED_TRACE(c0.e.Nombre);
        int indice = -9;
        bool corchetes = true;
        double h = -1, s = -1, v = -1;
        const bool hallada = BuscarEstrella(c0.e, c, indice, corchetes, h, s, v);
        EXPECT_EQ(hallada, c0.indice != 0);
        EXPECT_EQ(indice, std::abs(c0.indice));
        EXPECT_EQ(corchetes, c0.corchetes);
        if (hallada) {
            EXPECT_DOUBLE_EQ(h, indice % 2 == 1 ? 10.0 : 240.0);
            EXPECT_DOUBLE_EQ(s, 1.0);
            EXPECT_DOUBLE_EQ(v, 1.0);
        } else {
            EXPECT_DOUBLE_EQ(h, 0.0);
            EXPECT_DOUBLE_EQ(s, 0.0);
            EXPECT_DOUBLE_EQ(v, 0.2);
        }
    }
    // A list with double blanks does not catch a star whose keys are empty.
    TCatalogoMansiones d;
    d.Cuenta = 1;
    d.Listas[1] = " A  B [] ";
    TEstrellaFija vacia;
    int i;
    bool b;
    double h, s, v;
    EXPECT_FALSE(BuscarEstrella(vacia, d, i, b, h, s, v));
}

// Each position of the membership belongs to its catalogue, so a number
// always says which tradition it comes from.
TEST_F(EntornoEstrellas, MembresiaPorCatalogo) {
    const TEstrellaFija base = Estrella("Ejemplo", "12", "Leo");
    struct {
        const char* listas[5];
        std::array<int, 5> mansion;
        std::array<bool, 5> corchetes;
        bool alguna;
    } casos[] = {
        {{"", " X ", " Y ", " Z ", " W "}, {0, 0, 0, 0, 0}, {}, false},
        {{"", " X ", " 12LEO ", " Z ", " [EJEMPLO] "}, {0, 0, 1, 0, 1}, {false, false, false, false, true}, true},
        {{"", " Z ", " Z ", " LEO ", " Z "}, {0, 0, 0, 1, 0}, {}, true},
        {{"", " [12LEO] ", " 12LEO ", " 12LEO ", " 12LEO "}, {0, 1, 1, 1, 1}, {false, true, false, false, false}, true},
    };
    for (const auto& c : casos) {
        for (int k = 1; k <= 4; ++k) {
            CatalogosMansiones[k].Cuenta = 1;
            CatalogosMansiones[k].Listas[1] = c.listas[k];
        }
        TEstrellaFija e = base;
        e.Mansion = {0, 9, 9, 9, 9};
        e.EnCorchetes = {false, true, true, true, true};
        EXPECT_EQ(CalcularMansionesLuna(e), c.alguna);
        EXPECT_EQ(e.NumMansiones, 4);
        for (int k = 1; k <= 4; ++k) {
            EXPECT_EQ(e.Mansion[k], c.mansion[k]) << k;
            EXPECT_EQ(e.EnCorchetes[k], c.corchetes[k]) << k;
        }
    }
}

TEST_F(EntornoEstrellas, InterruptoresCarganElCatalogoActivo) {
    // ChinaMor is read in pairs and has no count line; BenEzra lines carry
    // six characters before the name; the others have a count line.
    Datos("ChinaMor.txt", Lineas({"A;CHINA", "descripcion"}));
    Datos("BenEzra.txt", Lineas({"23.87", "010000 A;BenEzra.txt"}));
    Datos("AlBiruni.txt", Lineas({"28", "A;AlBiruni.txt"}));
    Datos("ArabeMor.txt", Lineas({"28", "A;ArabeMor.txt"}));
    struct {
        const char* seleccion;
        const char* lista;
    } casos[] = {
        {"/zm", " CHINA "},
        {"CON /zmb", " BENEZRA.TXT "},
        {"/zma", " ALBIRUNI.TXT "},
        {"/zmm", " ARABEMOR.TXT "},
        {"", " PREVIA "},
        {"/z", " PREVIA "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.seleccion);
        SeleccionEstrellas = c.seleccion;
        TCatalogoMansiones cat;
        cat.Cuenta = 1;
        cat.Listas[1] = " PREVIA ";
        CargarMansiones(cat);
        ASSERT_EQ(cat.Cuenta, 1);
        EXPECT_EQ(cat.Listas[1], c.lista);
    }
    // A switch whose file is missing empties the catalogue.
    std::filesystem::remove(carpeta_ / "datos" / "ArabeMor.txt");
    SeleccionEstrellas = "/zmm";
    TCatalogoMansiones cat;
    cat.Cuenta = 1;
    CargarMansiones(cat);
    EXPECT_EQ(cat.Cuenta, 0);
}

TEST(LongitudEmpaquetadaTabla, Decodifica) {
    struct {
        int codigo;
        double grados;
    } casos[] = {{10000, 0.0}, {123000, 360.0}, {10345, 3.75}, {121530, 345.5}, {20358, 33.0 + 58.0 / 60.0}};
    for (const auto& c : casos) EXPECT_NEAR(LongitudEmpaquetada(c.codigo), c.grados, 1e-12) << c.codigo;
}

TEST_F(EntornoEstrellas, CatalogoPrincipalEnviado) {
    DatosEnviados("BenEzra.txt");
    CargarCatalogoPrincipal();
    EXPECT_EQ(NumMansionesLongitud, 28);
    EXPECT_DOUBLE_EQ(AyanamsaMansiones, 23.87);
    EXPECT_NEAR(MansionesPorLongitud[0].Longitud, 33.0 + 58.0 / 60.0, 1e-9);  // 020358
    EXPECT_NEAR(MansionesPorLongitud[27].Longitud, 30.4, 1e-9);              // 020024
    EXPECT_EQ(MansionesPorLongitud[0].Nombre.substr(0, 14), " AL-SHARATAIN ");
    EXPECT_EQ(MansionesPorLongitud[0].Nombre.back(), ' ');
}

// A bad first line or a bad packed longitude used to stop the load inside
// the main window's creation; now the bad line is skipped and loading goes on.
TEST_F(EntornoEstrellas, CatalogoPrincipalConLineasMalas) {
    struct {
        std::vector<std::string> lineas;
        double ayanamsa;
        int cuenta;
        double primera;
    } casos[] = {
        {{"abc", "010345 Uno;[1ARI]", "121530 Dos;[2ARI]"}, 23.45, 2, 3.75},
        {{"23.9", "01x345 Uno;[1ARI]", "121530 Dos;[2ARI]", "", "3.5 Tres"}, 23.9, 1, 345.5},
        {{""}, 23.45, 0, 0.0},
        {{"24", "010345"}, 24.0, 1, 3.75},
    };
    for (const auto& c : casos) {
        Datos("BenEzra.txt", Lineas(c.lineas));
        ASSERT_NO_THROW(CargarCatalogoPrincipal());
        EXPECT_DOUBLE_EQ(AyanamsaMansiones, c.ayanamsa);
        EXPECT_EQ(NumMansionesLongitud, c.cuenta);
        if (c.cuenta > 0) {
            EXPECT_NEAR(MansionesPorLongitud[0].Longitud, c.primera, 1e-9);
        }
    }
    // Only 28 lines after the first are read.
    std::vector<std::string> l = {"23.87"};
    for (int i = 0; i < 35; ++i) l.push_back("010100 M;X");
    Datos("BenEzra.txt", Lineas(l));
    CargarCatalogoPrincipal();
    EXPECT_EQ(NumMansionesLongitud, 28);
    // No file: nothing, with the default offset.
    std::filesystem::remove(carpeta_ / "datos" / "BenEzra.txt");
    CargarCatalogoPrincipal();
    EXPECT_EQ(NumMansionesLongitud, 0);
    EXPECT_DOUBLE_EQ(AyanamsaMansiones, 23.45);
}

TEST_F(EntornoEstrellas, MansionesChinasConDescripciones) {
    DatosEnviados("ChinaMor.txt");
    std::array<TPuntoGenerico, 28> p;
    p[0].Clase = 'Q';
    std::int32_t cuenta = 0;
    LeerCatalogoMansiones("ChinaMor.txt", p.data(), cuenta);
    EXPECT_EQ(cuenta, 28);
    EXPECT_EQ(p[0].Nombre, "Jiao (Cuerno)");
    EXPECT_EQ(p[0].Texto, " [67VIR] 79VIR ");
    EXPECT_EQ(p[0].Descripcion.substr(0, 3), "1. ");
    EXPECT_EQ(p[0].Clase, 'Q');  // only name, text, description and longitude are written
    for (int k = 0; k < 28; ++k) EXPECT_NEAR(p[k].Longitud, k * 360.0 / 28.0, 1e-9);

    // A missing file writes nothing.
    std::int32_t otra = 7;
    std::array<TPuntoGenerico, 28> q;
    LeerCatalogoMansiones("NoExiste.txt", q.data(), otra);
    EXPECT_EQ(otra, 7);
    EXPECT_EQ(q[0].Nombre, "");

    // A short file: the missing pairs are empty, the count is still 28.
    Datos("ChinaCorta.txt", Lineas({"Uno;[A] b", "desc", "Dos sin lista"}));
    LeerCatalogoMansiones("ChinaCorta.txt", q.data(), otra);
    EXPECT_EQ(otra, 28);
    EXPECT_EQ(q[1].Nombre, "Dos sin lista");
    EXPECT_EQ(q[1].Texto, "  ");
    EXPECT_EQ(q[27].Nombre, "");
    EXPECT_EQ(q[0].Texto, " [A] B ");
}

TEST(MansionesIguales, CopiarYNombres) {
    std::array<TPuntoGenerico, 28> p;
    p[3].Texto = "algo";
    std::int32_t cuenta = 0;
    CopiarMansiones(p.data(), cuenta);
    EXPECT_EQ(cuenta, 28);
    EXPECT_NEAR(p[27].Longitud, 27 * 360.0 / 28.0, 1e-9);
    EXPECT_EQ(p[0].Nombre, "1");
    EXPECT_EQ(p[27].Etiqueta, "28");
    EXPECT_EQ(p[3].Texto, "");
    EXPECT_EQ(p[5].Clase, 'P');
    EXPECT_EQ(p[5].Color, 0xFFFFFF);

    // A catalogue made of the points' texts; the count is clamped to 60.
    p[0].Texto = " [67VIR] ";
    TCatalogoMansiones c;
    c.Archivo = "propio";
    NombresDeMansiones(28, p.data(), c);
    EXPECT_EQ(c.Cuenta, 28);
    EXPECT_EQ(c.Listas[1], " [67VIR] ");
    EXPECT_EQ(c.Archivo, "propio");
    EXPECT_FLOAT_EQ(c.Tono[28], 240.0f);
    std::vector<TPuntoGenerico> muchos(80);
    NombresDeMansiones(80, muchos.data(), c);
    EXPECT_EQ(c.Cuenta, 60);
    NombresDeMansiones(-3, muchos.data(), c);
    EXPECT_EQ(c.Cuenta, 0);
}

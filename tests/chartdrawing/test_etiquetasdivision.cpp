#include "chartdrawing/anillodivisiones.h"
#include "chartdrawing/etiquetasdivision.h"
#include "chartdrawing/sumasarmonicas.h"
#include "foundations/dispositivo.h"
#include "foundations/mapaglifos.h"
#include "test_anillos_comun.h"

namespace {

class Etiquetas : public LienzoAnillos {
protected:
    // Label settings as an 'N' item leaves them, taken by the next ring.
    void Ajustes(char clase, int cuenta, int paso) {
        ClaseEtiquetas = clase;
        CuentaEtiquetas = cuenta;
        PasoEtiquetas = paso;
        TomarEtiquetasAnillo();
    }
};

TEST_F(Etiquetas, FacesAndSizeFactorsByClass) {
    struct Caso {
        char clase;
        int N;
        const char* cara;
        double factor;
    };
    const Caso casos[] = {
        {'A', 12, "Arial", 1.5},            // "12" has two digits
        {'A', 9, "Arial", 0.75},
        {'Q', 72, "Arial", 1.5},
        {'S', 12, "Times New Roman", 1.5},
        {'R', 12, "Times New Roman", 1.6},  // "VIII" is the longest numeral up to 12
        {'R', 3, "Times New Roman", 1.2},
        {'W', 12, "Wingdings", 1.0},
        {'D', 36, "Wingdings", 1.0},
        {'I', 12, "Wingdings", 1.0},
        {'F', 7, "Arial", 2.25},
        {'G', 27, "Symbol", 0.7},
        {'K', 7, "Astro", 0.7},
        {'V', 12, "Astro", 0.7},
    };
    for (const Caso& c : casos) {
        const TFuenteGlifo f = FuenteDeGlifo(c.clase, c.N);
        EXPECT_EQ(f.Cara, c.cara) << c.clase;
        EXPECT_DOUBLE_EQ(f.Factor, c.factor) << c.clase << c.N;
    }
}

TEST_F(Etiquetas, SignsOfTheDivisionalSequences) {
    struct Caso {
        int m, P, signo;
    };
    const Caso casos[] = {
        {3, 0, 1},   {3, 1, 5},   {3, 2, 9},    // each sign's three decans go round its triplicity
        {3, 3, 2},   {3, 35, 8},                // "...pce": Pisces' third decan is Scorpio
        {4, 0, 1},   {4, 3, 10},  {4, 4, 2},
        {8, 8, 5},                              // "atgclvLe" then "lvLe..."
        {10, 0, 1},  {10, 9, 10}, {10, 10, 10}, // q = 1 is odd: (1 + 0 + 8) mod 12 + 1
        {10, 20, 3},
        {11, 0, 12}, {11, 11, 1},               // the second piece is the first rotated right
        {12, 0, 1},  {12, 12, 2}, {12, 143, 11},
        {16, 12, 0},                            // "-" is no sign
        {7, 13, 2},                             // other counts run round the signs
    };
    for (const Caso& c : casos) EXPECT_EQ(SignoDeDivision(c.m, c.P), c.signo) << c.m << " " << c.P;
}

TEST_F(Etiquetas, RulerSequences) {
    EXPECT_EQ(SecuenciaRegentes(12).size(), 144u);
    EXPECT_EQ(SecuenciaRegentes(10).size(), 120u);
    EXPECT_EQ(SecuenciaRegentes(3).size(), 36u);
    EXPECT_EQ(SecuenciaRegentes(11).size(), 132u);
    EXPECT_TRUE(SecuenciaRegentes(13).empty());
    struct Caso {
        int m, P;
        char regente;
    };
    const Caso casos[] = {
        {12, 0, 'm'}, {12, 12, 'v'}, {12, 11, 'j'},
        {10, 0, 'm'}, {10, 10, 's'}, {10, 20, 'h'},  // Gemini's tenths start from Mercury
        {2, 1, 'l'},  {2, 4, 'e'},                   // the sequence repeats
        {3, 3, 'v'},  {5, 9, 'm'},  {30, 9, 'm'},
        {13, 0, ' '},
    };
    for (const Caso& c : casos) EXPECT_EQ(RegenteDeDivision(c.m, c.P), c.regente) << c.m << " " << c.P;
}

TEST_F(Etiquetas, LabelsByClass) {
    struct Caso {
        char clase;
        int N, S, P, i;
        std::string texto;
    };
    const Caso casos[] = {
        {'W', 12, 0, 0, 1, "^"},
        {'W', 12, 0, 11, 1, "i"},
        {'W', 12, 0, 12, 1, "^"},               // index (12 mod 12) + 1
        {'W', 12, 1, 0, 3, "a"},                // step 1 on ring 3: index 4
        {'A', 12, 0, 4, 1, "5"},
        {'R', 12, 0, 7, 1, "VIII"},
        {'D', 36, 0, 1, 1, "b"},                // decan 2 is Leo's
        {'D', 12, 0, 0, 1, "^"},
        {'I', 12, 0, 1, 3, "b"},                // ring of 36: Aries, Leo, ...
        {'I', 12, 0, 10, 10, "g"},              // ring of 120: sign 10
        {'F', 7, 0, 0, 1, "DO"},
        {'F', 7, 0, 4, 1, "SOL"},
        {'F', 7, 0, 6, 1, "SI"},
        {'F', 12, 0, 1, 1, "DO#"},
        {'H', 12, 0, 0, 1, GlifoDeLetra('e')},
        {'H', 12, 0, 1, 1, GlifoDeLetra('l')},
        {'K', 12, 0, 0, 1, GlifoDeLetra('m')},
        {'K', 12, 0, 7, 1, ""},                 // beyond the seven Chaldean planets
        {'L', 36, 0, 2, 1, GlifoDeLetra('j')},
        {'N', 12, 0, 1, 1, GlifoDeLetra('v')},
        {'V', 12, 0, 12, 12, GlifoDeLetra('v')},
        {'V', 12, 0, 0, 13, ""},                // no ruler sequence for 13 parts
        {'P', 12, 0, 0, 1, ""},
        {'G', 12, 0, 0, 1, ""},
    };
    for (const Caso& c : casos) {
        Ajustes(c.clase, c.N, c.S);
        EXPECT_EQ(DibujarRegentes(c.clase, c.P, c.i), c.texto) << c.clase << " P=" << c.P << " i=" << c.i;
    }
}

TEST_F(Etiquetas, LabelCountOfZeroIsTakenAsOne) {
    // An 'N' item with count 0 would divide by zero in the label index.
    Ajustes('A', 0, 3);
    EXPECT_EQ(CuentaEtiquetasAnillo(), 1);
    EXPECT_EQ(IndiceDivision(7, 2), 1);
    EXPECT_EQ(DibujarRegentes('A', 7, 2), "1");
    // A negative step still gives an index in 1..N.
    Ajustes('A', 12, -5);
    EXPECT_EQ(IndiceDivision(0, 1), 8);
}

TEST_F(Etiquetas, NamesOfTheFirstListAreCutByTheNameLength) {
    CargarNombresGenios();
    NombresGenios[0] = "Vehuiah el primero";
    NombresGenios[1] = "Ab cd";
    NombresGenios[2] = "ABCDEFGHIJKLMNOPQRSTUV";
    struct Caso {
        int largo, n;
        const char* nombre;
    };
    const Caso casos[] = {
        {4, 1, "Vehu"}, {4, 2, "Ab"}, {12, 1, "Vehuiah"}, {15, 3, "LMNOPQRSTUV"}, {13, 3, "LMNOPQRSTUV"},
        {14, 2, ""},    {4, 73, ""},  {4, 0, ""},
    };
    for (const Caso& c : casos) {
        LargoNombresGenios = c.largo;
        EXPECT_EQ(NombreGenio(c.n), c.nombre) << c.largo << " " << c.n;
    }
    LargoNombresGenios = 4;
    // The class 'Q' picks the name by the index over 72.
    Ajustes('Q', 72, 0);
    EXPECT_EQ(DibujarRegentes('Q', 1, 1), "Ab");
    CargarNombresDoce();
    EXPECT_EQ(DibujarRegentes('S', 0, 1), NombresDoce[0]);
    EXPECT_EQ(DibujarRegentes('S', 12, 1), "");  // the second list has 12 names
}

TEST_F(Etiquetas, TextsOfPointSetLabelsByClass) {
    struct Caso {
        char clase;
        std::string etiqueta;  // owned: a pointer into a temporary glyph text would dangle
        std::string texto;
    };
    const Caso casos[] = {
        {'A', "12", "12"},
        {'R', "XII", "XII"},
        {'W', "2", "_"},
        {'W', "13", ""},
        {'D', "2", "b"},
        {'L', "1", GlifoDeLetra('m')},
        {'K', GlifoDeLetra('e'), GlifoDeLetra('e')},
        {'P', "s  je", GlifoDeLetra('s') + "  " + GlifoDeLetra('j') + GlifoDeLetra('e')},
        {'Z', "libre", "libre"},
    };
    for (const Caso& c : casos) EXPECT_EQ(TextoDeClase(c.clase, c.etiqueta), c.texto) << c.clase << c.etiqueta;
}

}  // namespace

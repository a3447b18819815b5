#include "chartdrawing/bloquedatos.h"
#include "foundations/opcionescarta.h"
#include "platform/texto1252.h"
#include "test_anillos_comun.h"

namespace {

class BloqueDatos : public LienzoAnillos {
protected:
    void SetUp() override {
        LienzoAnillos::SetUp();
        ComposicionRueda = "c";
        g.Font.Nombre = "Arial";
        g.Font.FijarSize(10);  // 13 pixels high at 96 dots per inch
        ListaPosiciones.Cuenta = 0;
    }
    // The drawn text that is `t`, or null.
    const LlamadaLienzo* Texto(const std::string& t) const { return g.BuscarTexto(t); }
    // A text's marks (blanks take no room): left, top, right, bottom.
    TRect Marcas(const LlamadaLienzo* t) const {
        const std::string& s = t->Texto;
        const std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
        const int h = g.AlturaFuente(t->Font);  // recorder: 0.6 h a character
        auto ancho = [&](std::size_t n) { return int((6LL * h * n + 5) / 10); };
        return {t->Args[0] + ancho(a), t->Args[1], t->Args[0] + ancho(b + 1), t->Args[1] + h};
    }
    TFiguraCarta figura;
};

TEST_F(BloqueDatos, NothingWithoutTheCompositionLetter) {
    ComposicionRueda = "hrnd";
    int y = -7;
    DibujarBloqueDatos(g, 500, 100, 1, y, 10, &figura);
    EXPECT_TRUE(g.Llamadas.empty());
    EXPECT_EQ(y, -7);
}

TEST_F(BloqueDatos, PointsVectorSumAndPatternLines) {
    PuntosDibujados = "lhvemjs";  // no "u": the domain points keep their order
    DominiosArmonicos = "elhvmjsu";
    ListaPosiciones.Cuenta = 2;
    ListaPosiciones.Longitudes[0] = 10;
    ListaPosiciones.Longitudes[1] = 10;
    ListaPosiciones.Codigos[0] = "e";
    ListaPosiciones.Codigos[1] = "l";
    int y = 0;
    DibujarBloqueDatos(g, 500, 100, 1, y, 10, &figura);
    // (n A)^2 and n A with two vectors in line, each under its word; the
    // points and the pattern with theirs on their line.
    const char* valores[] = {"elhvmjs", "    4.00", "    2.00"};
    const int filas[] = {0, 2, 4};
    for (int k = 0; k < 3; ++k) {
        const auto* t = Texto(valores[k]);
        ASSERT_NE(t, nullptr) << valores[k];
        EXPECT_EQ(t->Args[0] + g.TextWidth(t->Texto), 500) << k;  // right-aligned at x
        EXPECT_EQ(t->Args[1], 100 + 13 * filas[k]) << k;
    }
    EXPECT_EQ(y, 100 + 6 * 13);
}

// Each value has its word: what was summed, the sum's length and its square,
// the shape pattern. The points and the pattern have it on their line, a
// blank before the value's first mark; the numbers under it, right-aligned
// as they are. The words are in the text face at the value's size, and no
// text of the block covers another, drawn downward or upward.
TEST_F(BloqueDatos, EachValueHasItsWord) {
    PuntosDibujados = "elhvmjs";
    DominiosArmonicos = "elhvmjs";
    struct Caso {
        std::string clave, valor;
        bool enLinea;
    };
    // Named first: clang 14 crashes on such literals inside a braced list.
    const std::string cuadrado = "módulo²:"_cp, modulo = "módulo:"_cp, patron = "patrón: "_cp;
    const std::vector<Caso> casos = {{"suma de: ", "elhvmjs", true},
                                     {cuadrado, "    0.00", false},
                                     {modulo, "    0.00", false},
                                     {patron, "vacio0", true}};
    for (int direccion : {1, -1}) {
        SCOPED_TRACE(direccion);
        g.Limpiar();
        int y = 0;
        DibujarBloqueDatos(g, 500, 300, direccion, y, 10, &figura);
        const auto textos = g.Buscar("TextOut");
        ASSERT_EQ(textos.size(), 8u);
        // Values and words in drawing order, whatever the layout.
        std::vector<const LlamadaLienzo*> claves, valores;
        for (const auto* t : textos) {
            const bool esClave = std::any_of(casos.begin(), casos.end(), [&](const Caso& c) { return c.clave == t->Texto; });
            (esClave ? claves : valores).push_back(t);
        }
        ASSERT_EQ(claves.size(), 4u);
        ASSERT_EQ(valores.size(), 4u);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            const auto* c = claves[k];
            const auto* v = valores[k];
            const Caso& caso = casos[k];
            EXPECT_EQ(c->Texto, caso.clave);
            EXPECT_EQ(v->Texto, caso.valor);
            EXPECT_EQ(c->Font.Size, v->Font.Size);
            EXPECT_EQ(c->Font.Nombre, "Arial");
            if (caso.enLinea) {
                EXPECT_EQ(c->Args[1], v->Args[1]);
                EXPECT_NEAR(Marcas(c).Right + g.TextWidth(" "), Marcas(v).Left, 1);  // widths round per text
            } else {
                EXPECT_EQ(c->Args[1] + 13, v->Args[1]);  // the word just over its number
                EXPECT_EQ(c->Args[0] + g.TextWidth(c->Texto), 500);
            }
        }
        for (std::size_t a = 0; a < textos.size(); ++a)
            for (std::size_t b = a + 1; b < textos.size(); ++b) {
                const TRect p = Marcas(textos[a]), q = Marcas(textos[b]);
                EXPECT_FALSE(p.Left < q.Right && q.Left < p.Right && p.Top < q.Bottom && q.Top < p.Bottom)
                    << textos[a]->Texto << " / " << textos[b]->Texto;
            }
        EXPECT_EQ(y, 300 + 6 * 13 * direccion);
    }
}

// Not stacked, every word stands on its value's line, a blank before it.
TEST_F(BloqueDatos, UnstackedWordsOnTheirValuesLine) {
    int y = 0;
    DibujarBloqueDatos(g, 500, 100, 1, y, 10, &figura, false);
    const auto textos = g.Buscar("TextOut");
    ASSERT_EQ(textos.size(), 8u);
    const char* claves[] = {"suma de: ", "módulo²: "_cp, "módulo: "_cp, "patrón: "_cp};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const auto* v = textos[2 * k];
        const auto* c = textos[2 * k + 1];
        EXPECT_EQ(c->Texto, claves[k]);
        EXPECT_EQ(v->Args[1], 100 + 13 * k);
        EXPECT_EQ(c->Args[1], v->Args[1]);
        EXPECT_EQ(v->Args[0] + g.TextWidth(v->Texto), 500);
        EXPECT_NEAR(Marcas(c).Right + g.TextWidth(" "), Marcas(v).Left, 1);
    }
    EXPECT_EQ(y, 100 + 4 * 13);
}

TEST_F(BloqueDatos, HarmonicSwitchTextLeadsThePointsLine) {
    TextoGuante = "neg";
    int y = 0;
    DibujarBloqueDatos(g, 500, 100, 1, y, 10, &figura);
    EXPECT_EQ(g.Textos().front(), "neg> elhvmjs");
}

TEST_F(BloqueDatos, SpectrumLinesOfTheOItemsInDesignOrder) {
    LeerEstiloDibujo("5,3p,2z/O3,1,O5");
    ASSERT_EQ(ListaDibujoRueda[1].Letra, 'O');
    ASSERT_EQ(ListaDibujoRueda[3].Letra, 'O');
    // The painter gave the first 'O' item the stronger harmonic, 5.
    figura.NumeroO[1] = 5;
    figura.AmplitudO[1] = -0.5;
    figura.NumeroO[3] = 3;
    figura.AmplitudO[3] = 0.25;
    CuentaSuma = 4;
    int y = 0;
    DibujarBloqueDatos(g, 500, 100, 1, y, 10, &figura);
    const auto textos = g.Buscar("TextOut");
    // points and its word, then a word over each spectrum line, the pattern and its word
    ASSERT_EQ(textos.size(), 8u);
    const char* lineas[] = {"       5 -2.00", "       3  1.00"};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const auto* c = textos[2 + 2 * k];
        const auto* v = textos[3 + 2 * k];
        EXPECT_EQ(v->Texto, lineas[k]);
        EXPECT_EQ(v->Font.Nombre, "Courier New");
        EXPECT_TRUE(v->Font.Negrita);
        // The harmonic and its sum's length are named in the text face, over the line.
        EXPECT_EQ(c->Texto, "H, módulo:"_cp);
        EXPECT_EQ(c->Font.Nombre, "Arial");
        EXPECT_FALSE(c->Font.Negrita);
        EXPECT_EQ(c->Args[1] + 13, v->Args[1]);
    }
    EXPECT_EQ(textos[3]->Texto[9], '-');  // a negative amplitude in the tenth column
    EXPECT_EQ(textos[6]->Font.Nombre, "Arial");
    EXPECT_FALSE(g.Font.Negrita);
}

TEST_F(BloqueDatos, UpwardBlockHasThePointsLineLowest) {
    int y = 0;
    DibujarBloqueDatos(g, 500, 400, -1, y, 10, &figura);
    const auto textos = g.Buscar("TextOut");
    ASSERT_EQ(textos.size(), 8u);
    EXPECT_EQ(textos[0]->Texto, "elhvmjs");
    EXPECT_EQ(textos[0]->Args[1], 400);
    for (std::size_t k = 1; k < textos.size(); ++k) EXPECT_LE(textos[k]->Args[1], textos[k - 1]->Args[1]);
    EXPECT_EQ(y, 400 - 6 * 13);
}

}  // namespace

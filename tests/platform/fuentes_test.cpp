/*
 * Checks the table that turns a face name and a byte into a Unicode character, then the families
 * chosen to draw it. The first tests pin single results of UnicodeDeGlifo and compare two symbol
 * faces through the body letters they share. The later ones take their bytes from BytesConSimbolo,
 * so a symbol added to a face's list is covered without editing them. One looks up each character
 * in the fonts Qt really loads, and the last draws them all on an image canvas and saves it.
 */
#include "platform/fuentes.h"
#include "platform/lienzo_qt.h"
#include "platform/fabricalienzos.h"
#include "tests/comun/figuras.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QRawFont>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Besides the symbols, the cases fix the fallbacks: a byte without a symbol stands for itself
// (Astro '1'), face names ignore case (ASTRO), and an ordinary face reads bytes as Windows-1252,
// so Arial 0x80 is the euro sign, 0x20AC.
TEST(Fuentes, GlyphTablesOfTheSymbolFaces) {
    struct Caso {
        const char* cara;
        unsigned char byte;
        char32_t unicode;
    } casos[] = {
        {"Astro", 'Q', 0x2609},      {"Astro", 'R', 0x263D},     {"Astro", 'Z', 0x2647},
        {"Astro", '|', 0x2641},      {"Astro", '}', 0x260A},     {"Astro", '~', 0x260B},
        {"Astro", '\\', 0x26B3},     {"Astro", '[', 0x26B7},     {"Astro", '{', 0x2604},
        {"Astro", '1', '1'},         {"Astro", 'a', 'a'},        {"ASTRO", 'Q', 0x2609},
        {"Astrology", '.', 0x2609},  {"Astrology", '/', 0x263D}, {"Astrology", '0', 0x260A},
        {"Astrology", '1', 0x2604},  {"Astrology", 'Q', 'Q'},
        {"Wingdings", 0x5E, 0x2648}, {"Wingdings", 0x69, 0x2653}, {"Wingdings", 0xAD, 0x2605},
        {"Wingdings", 'A', 'A'},
        {"Symbol", 'a', 0x03B1},     {"Symbol", 'W', 0x03A9},    {"Symbol", 'Q', 0x0398},
        {"Symbol", '1', '1'},
        {"Arial", 'Q', 'Q'},         {"Arial", 0x80, 0x20AC},    {"Courier New", 0xF1, 0x00F1},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(UnicodeDeGlifo(c.cara, c.byte), c.unicode) << c.cara << " byte " << int(c.byte);
}

TEST(Fuentes, EveryBodyOfTheGlyphMapHasASymbolInAstro) {
    // The body letters and the bytes that the symbol face shows for them.
    const std::string cuerpos = " lhvtemjsunpERMNSQCPJVH";
    // Paired with cuerpos by position: 'l' at index 1 goes with 'R', 'E' at index 12 with '1'.
    // Inserting a letter in one string alone shifts every later pair.
    const std::string glifos = " RST|QUVWXYZ123}~[\\]^_{";
    ASSERT_EQ(cuerpos.size(), glifos.size());
    for (std::size_t i = 0; i < cuerpos.size(); ++i) {
        char32_t u = UnicodeDeGlifo("Astro", static_cast<unsigned char>(glifos[i]));
        // The blank, E, R and M have no symbol, so their bytes must come back unchanged: 'E' gives
        // '1', 0x31.
        bool sinSimbolo = std::string(" ERM").find(cuerpos[i]) != std::string::npos;
        if (sinSimbolo)
            EXPECT_EQ(u, char32_t(static_cast<unsigned char>(glifos[i]))) << cuerpos[i];
        else
            EXPECT_GE(u, char32_t(0x2600)) << "body " << cuerpos[i];
    }
    // The other face's map: bodies " lhvtemjsunpNSH" on " /MvE.mjtunP001".
    const std::string cuerpos2 = " lhvtemjsunpNSH";
    // N and S share byte '0' here, while Astro has a character for each. For S, Astro '~' gives
    // 0x260B, and the -1 below brings it to 0x260A, the one '0' yields.
    const std::string glifos2 = " /MvE.mjtunP001";
    for (std::size_t i = 1; i < cuerpos2.size(); ++i)
        EXPECT_EQ(UnicodeDeGlifo("Astrology", static_cast<unsigned char>(glifos2[i])),
                  UnicodeDeGlifo("Astro", static_cast<unsigned char>(glifos[cuerpos.find(cuerpos2[i])])) +
                      (cuerpos2[i] == 'S' ? -1 : 0))
            << "body " << cuerpos2[i];
}

TEST(Fuentes, FacesMapToInstalledFamilies) {
    EXPECT_EQ(FamiliasDeCara("Arial").front(), "Liberation Sans");
    EXPECT_EQ(FamiliasDeCara("MS Sans Serif").front(), "Liberation Sans");
    EXPECT_EQ(FamiliasDeCara("times new roman").front(), "Liberation Serif");
    EXPECT_EQ(FamiliasDeCara("Courier New").front(), "Liberation Mono");
    EXPECT_EQ(FamiliasDeCara("Wingdings").front(), "DejaVu Sans");
    EXPECT_TRUE(EsCaraDeSimbolos("Astrology"));
    EXPECT_FALSE(EsCaraDeSimbolos("Arial"));
    EXPECT_TRUE(BytesConSimbolo("Arial").empty());
    // Thirteen fits the run 0x5E to 0x69, twelve bytes, plus 0xAD.
    EXPECT_EQ(BytesConSimbolo("Wingdings").size(), 13u);
}

// Every symbol must exist in one of the families that draw the symbol faces;
// otherwise the page would show an empty box.
TEST(Fuentes, EverySymbolIsInAnInstalledFont) {
    // Qt needs its application object before fonts can be used.
    AsegurarAplicacionQt();
    for (const char* cara : {"Astro", "Astrology", "Wingdings", "Symbol"}) {
        for (unsigned char b : BytesConSimbolo(cara)) {
            char32_t u = UnicodeDeGlifo(cara, b);
            bool hallado = false;
            for (const std::string& familia : FamiliasDeCara(cara)) {
                QFont f(QString::fromStdString(familia));
                f.setPixelSize(20);
                QRawFont crudo = QRawFont::fromFont(f);
                if (crudo.familyName().compare(QString::fromStdString(familia), Qt::CaseInsensitive) == 0 &&
                    crudo.supportsCharacter(uint(u)))
                    hallado = true;
            }
            EXPECT_TRUE(hallado) << cara << " byte " << int(b) << " U+" << std::hex << uint32_t(u);
        }
    }
}

// A page with every symbol byte of the four faces, labelled, for a person to
// look at: muestra_glifos.png and muestra_glifos.bmp in the build folder.
TEST(Fuentes, GlyphSamplerPage) {
    const char* caras[] = {"Astro", "Astrology", "Wingdings", "Symbol"};
    const int columnas = 13, celda = 90, fila = 110;
    int filas = 0;
    // Rounds up to whole rows and adds one for the heading: 13 symbols take 2 rows, 14 take 3.
    for (const char* c : caras) filas += int((BytesConSimbolo(c).size() + columnas - 1) / columnas) + 1;
    auto l = CrearLienzoImagen(columnas * celda + 20, filas * fila + 20, 150);
    ASSERT_TRUE(l);
    l->Fondo = ModoFondo::Transparente;
    int y = 10;
    for (const char* cara : caras) {
        // A fresh font drops the face, height and bold left by the previous text.
        l->Font = TFuente{};
        l->Font.Nombre = "Arial";
        l->Font.Negrita = true;
        l->Font.FijarHeight(-24);
        l->TextOut(10, y + 40, cara);
        y += fila;
        int i = 0;
        for (unsigned char b : BytesConSimbolo(cara)) {
            // Symbol 14 lands in column 1 of the second row: x = 10 + 90, yy = y + 110.
            int x = 10 + (i % columnas) * celda;
            int yy = y + (i / columnas) * fila;
            l->Font = TFuente{};
            l->Font.Nombre = cara;
            l->Font.FijarHeight(-48);
            l->TextOut(x + 15, yy, std::string(1, char(b)));
            char etiqueta[32];
            std::snprintf(etiqueta, sizeof etiqueta, "%02X U+%04X", b, unsigned(UnicodeDeGlifo(cara, b)));
            l->Font = TFuente{};
            l->Font.Nombre = "Arial";
            l->Font.FijarHeight(-13);
            l->TextOut(x, yy + 70, etiqueta);
            ++i;
        }
        // Same rounding as in the page height, so the last face ends 10 pixels above the bottom
        // edge.
        y += int((BytesConSimbolo(cara).size() + columnas - 1) / columnas) * fila;
    }
    DescribirFigura("Every symbol byte of the faces Astro, Astrology, Wingdings and Symbol, each labelled with its byte and the "
                    "Unicode character drawn");
    EXPECT_TRUE(l->GuardarPNG("muestra_glifos.png"));
    EXPECT_TRUE(l->GuardarBMP("muestra_glifos.bmp", false));
}

}  // namespace

// The free-format number reader.
#include <gtest/gtest.h>

#include "signal/lectornumeros.h"

// Feeds short literal texts to the number reader and checks the values, the end of the text and
// the failure flag. Entero and Real skip blanks before a number, while SaltarLinea drops the rest
// of the line through its ending, which may be CR LF, LF or a lone CR.
TEST(LectorNumeros, NumerosSeparadosPorBlancosYFinesDeLinea) {
    LectorNumeros l("3  extra texto\r\n  1  2.5e1\t-7\n\r4\r5");
    long long n = 0;
    double x = 0;
    ASSERT_TRUE(l.Entero(n));
    EXPECT_EQ(n, 3);
    l.SaltarLinea();
    ASSERT_TRUE(l.Entero(n));
    EXPECT_EQ(n, 1);
    ASSERT_TRUE(l.Real(x));
    EXPECT_EQ(x, 25.0);
    ASSERT_TRUE(l.Real(x));
    EXPECT_EQ(x, -7.0);
    l.SaltarLinea();
    l.SaltarLinea();  // the empty line of the lone CR
    ASSERT_TRUE(l.Entero(n));
    EXPECT_EQ(n, 4);
    l.SaltarLinea();
    ASSERT_TRUE(l.Entero(n));
    EXPECT_EQ(n, 5);
    EXPECT_TRUE(l.FinDeTexto());
    // Running out of text returns false but isn't a failure, so Fallo stays false.
    EXPECT_FALSE(l.Real(x));
    EXPECT_FALSE(l.Fallo());
}

TEST(LectorNumeros, UnaPalabraNoEsNumeroYQuedaSinLeer) {
    struct Caso {
        const char* texto;
        bool entero;
    };
    const Caso casos[] = {{"abc", false}, {"1,5", false}, {"nan", false}, {"inf", false}, {"0x1F", false},
                          {"2.5", true}, {"99999999999999999999999", true}, {"1e999", false}};
    for (const Caso& c : casos) {
        LectorNumeros l(c.texto);
        long long n = 0;
        double x = 0;
        EXPECT_FALSE(c.entero ? l.Entero(n) : l.Real(x)) << c.texto;
        EXPECT_TRUE(l.Fallo()) << c.texto;
        // A refused token isn't consumed, so the position stays at the start.
        EXPECT_EQ(l.Posicion(), 0u) << c.texto;
    }
}

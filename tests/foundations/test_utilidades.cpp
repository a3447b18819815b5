/*
 * Pins down the exact behaviour of a set of text, number, angle and matrix helpers, edge cases
 * included. Most tests fill a local table of inputs and expected results, loop over it and stream
 * the input into the failure message, so a new case is usually one more row. The helpers work on
 * single-byte Windows-1252 text, so literals whose accents matter are converted with Utf8A1252 or
 * the _cp suffix before the call. Tests share only the small text pair type and can run in any
 * order; the last one alone touches the disk, in a folder it creates and removes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundations/utilidades.h"
#include "platform/texto1252.h"

namespace {

struct CasoTexto {
    std::string entrada, esperado;
};

TEST(Utilidades, Redondeo) {
    struct Caso {
        long double x;
        long long round, trunc;
    };
    // Round sends exact halves to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while Trunc
    // drops the fraction towards zero, so -2.7 gives -2. A value too large for long long, such as
    // 1e30, gives the largest long long from both.
    const Caso casos[] = {{2.5L, 2, 2}, {3.5L, 4, 3}, {-2.5L, -2, -2}, {-2.7L, -3, -2}, {0.49L, 0, 0}, {1e30L, 9223372036854775807LL, 9223372036854775807LL}};
    for (const auto& c : casos) {
        EXPECT_EQ(Round(c.x), c.round) << double(c.x);
        EXPECT_EQ(Trunc(c.x), c.trunc) << double(c.x);
    }
    // Frac keeps the sign of its argument: -1.25 less its whole part -1 leaves -0.25.
    EXPECT_NEAR(double(Frac(-1.25L)), -0.25, 1e-15);
    // NaN has no nearest integer; callers get 0.
    EXPECT_EQ(Round(NAN), 0);
}

TEST(Utilidades, RecortarYMayusculas) {
    // Only blanks are removed, so tabs at the ends stay and also shield the blanks behind them.
    // The cut comes before the trim: of two blanks and 260 letters the first 254 characters are
    // kept, and trimming those leaves 252.
    const CasoTexto recortar[] = {
        {"  a b  ", "a b"}, {"", ""}, {"     ", ""}, {"\ta\t ", "\ta\t"}, {"x", "x"},
        // A long text is trimmed as its first 254 characters.
        {std::string(300, 'z'), std::string(254, 'z')},
        {"  " + std::string(260, 'q'), std::string(252, 'q')},
    };
    for (const auto& c : recortar) EXPECT_EQ(Recortar(c.entrada), c.esperado) << c.entrada;

    // The conversion to 1252 makes each accented letter one byte, which is what the helper maps.
    // Lowercase ü folds to a plain U, yet an Ü that is already uppercase is left as it is, so the
    // two spellings of a word may still differ afterwards.
    const CasoTexto mayus[] = {
        {"áéíóú", "AEIOU"}, {"àâäèêëìîïòôöùûü", "AAAEEEIIIOOOUUU"}, {"ñandú_x", "ÑANDU_X"},
        {"ãõÁÉ", "ãõÁÉ"},  // not folded: only the listed lowercase accents are
        {"Ünico 1°", "ÜNICO 1°"},
    };
    for (const auto& c : mayus)
        EXPECT_EQ(MayusculasSinAcentos(Utf8A1252(c.entrada)), Utf8A1252(c.esperado)) << c.entrada;
    // Lowercasing touches the plain letters here but leaves Ñ alone, so it does not undo the
    // uppercase conversion above, which does turn ñ into Ñ.
    EXPECT_EQ(PasarAMinusculas("AbC Ñ"_cp), "abc Ñ"_cp);
}

TEST(Utilidades, ReescrituraDeCaracteres) {
    EXPECT_EQ(InvertirTexto("abc"), "cba");
    // The first appearance of each character is kept, wherever the repeats stand: "abcabc" gives
    // "abc", not just neighbours merged.
    const CasoTexto repetidas[] = {{"aaba", "ab"}, {"", ""}, {"abcabc", "abc"}, {"a a", "a "}};
    for (const auto& c : repetidas) EXPECT_EQ(QuitarRepetidas(c.entrada), c.esperado);
    EXPECT_EQ(BlancosACeros(" 1 2"), "0102");
    EXPECT_EQ(BlancosACircunflejo("a b"), "a^b");
    // Padding goes on the left up to the width; a longer text is returned whole, and the width
    // itself is limited to 255.
    EXPECT_EQ(RellenarConBlancos(5, "ab"), "   ab");
    EXPECT_EQ(RellenarConBlancos(1, "abc"), "abc");
    EXPECT_EQ(RellenarConBlancos(1000, "a").size(), 255u);
    struct Caso {
        long long n;
        int ancho;
        std::string esperado;
    };
    // The zeros are put in front of the finished number, sign included, so -5 in width 4 reads
    // "00-5". Width is capped at 18, hence 17 zeros before the 7 when 30 is asked, and a number
    // wider than the field is not cut.
    const Caso ceros[] = {{5, 3, "005"}, {-5, 4, "00-5"}, {123, 2, "123"}, {7, 30, std::string(17, '0') + "7"}};
    for (const auto& c : ceros) EXPECT_EQ(EnteroConCeros(c.n, c.ancho), c.esperado);
}

TEST(Utilidades, ConjuntosDeCaracteres) {
    // Occurrences are counted: "banana" holds three a's, so a minimum of 3 passes and 4 fails.
    EXPECT_TRUE(ContieneAlMenos("banana", "a", 3));
    EXPECT_FALSE(ContieneAlMenos("banana", "a", 4));
    // The first argument is a set of letters, not a substring: three a's and two n's make 5.
    EXPECT_EQ(ContarLetras("an", "banana"), 5);
    EXPECT_EQ(QuitarLetras("banana", "a"), "bnn");
    EXPECT_EQ(DejarLetras("a1b2c3", "0123456789"), "123");
}

TEST(Utilidades, SubtextosYClaves) {
    // Only the first occurrence goes: "banana" loses its first "na" and keeps the second.
    // ReemplazarTexto below follows the same rule.
    EXPECT_EQ(QuitarSubtexto("na", "banana"), "bana");
    EXPECT_EQ(QuitarSubtexto("x", "banana"), "banana");
    EXPECT_EQ(QuitarSubtexto("", "banana"), "banana");
    EXPECT_EQ(ReemplazarTexto("banana", "an", "AN"), "bANana");
    // What follows the key is replaced up to the end of the text, so ";resto" is lost and the
    // given ending is added. When the key is absent, as in the next case, the key, value and
    // ending are appended instead.
    EXPECT_EQ(CambiarTerminacion("=", "5", "clave=3;resto", ";"), "clave=5;");
    EXPECT_EQ(CambiarTerminacion("#", "m", "abc", "t"), "abc#mt");
    // The cut is at the first point, so both old extensions disappear.
    EXPECT_EQ(CambiarExtension("carta.dat.bak", "txt"), "carta.txt");
    EXPECT_EQ(CambiarExtension("carta", "txt"), "carta.txt");
    EXPECT_EQ(BorrarInicio("abcdef", 2), "cdef");
    EXPECT_EQ(BorrarInicio("ab", 5), "");
    EXPECT_EQ(BorrarInicio("ab", -1), "ab");
    // Text is removed through the second separator. Asking for more separators than exist, as in
    // the next line, still leaves the last field rather than an empty text.
    EXPECT_EQ(BorrarHastaSeparador("a;b;c", ";", 2), "c");
    EXPECT_EQ(BorrarHastaSeparador("a;b;c", ";", 7), "c");
    EXPECT_EQ(BorrarCamposComa("1,2,3", 1), "2,3");
    // The closing mark is the first one after the opening mark. If it is absent the rest of the
    // text is taken, but an absent or empty opening mark gives the default.
    EXPECT_EQ(TextoEntreMarcas("[", "]", "x[abc]y]", "d"), "abc");
    EXPECT_EQ(TextoEntreMarcas("[", "]", "x[abc", "d"), "abc");
    EXPECT_EQ(TextoEntreMarcas("[", "]", "xabc", "d"), "d");
    EXPECT_EQ(TextoEntreMarcas("", "]", "x]", "d"), "d");
    EXPECT_EQ(LeerTextoTrasClave("a=1;b=2;", "b=", ";"), "2");
    // A missing key reads as "0", not as an empty text, so this reader alone cannot tell an absent
    // key from a stored zero.
    EXPECT_EQ(LeerTextoTrasClave("a=1;", "b=", ";"), "0");
    EXPECT_EQ(LeerEnteroTrasClave("a=1;b= 42 ;", "b=", ";", -1), 42);
    EXPECT_EQ(LeerEnteroTrasClave("a=1;b=x;", "b=", ";", -1), -1);
    EXPECT_EQ(LeerEnteroTrasClave("a=1;", "b=", ";", -1), -1);
    // No ";" follows the number here; reading stops at the blank before "grados", so trailing
    // words do no harm.
    EXPECT_DOUBLE_EQ(LeerRealTrasClave("orbe:  2.5e-1 grados", "orbe:", ";", 9), 0.25);
    EXPECT_DOUBLE_EQ(LeerRealTrasClave("orbe:x", "orbe:", ";", 9), 9);
    EXPECT_DOUBLE_EQ(LeerRealTrasClave("sin clave", "orbe:", ";", 9), 9);
}

TEST(Utilidades, Patrones) {
    struct Caso {
        std::string texto, patron;
        int minimo, maximo;
        bool esperado;
    };
    // A pattern is a list of items joined by "^": each must appear in the text, and one starting
    // with "!" must be absent. Empty items pass. With limits 0 and -1 no early success occurs, so
    // a single failing item decides. With 2 and 5, "CARTA^DE^SOL" succeeds once CARTA and DE are
    // met, before SOL is looked at; with "SOL^CARTA" the failure comes first.
    const Caso casos[] = {
        {"CARTA DE PRUEBA", "CARTA^!SOL", 0, -1, true},
        {"CARTA DE PRUEBA", "CARTA^SOL", 0, -1, false},
        {"CARTA DE PRUEBA", "", 0, -1, true},
        {"CARTA DE PRUEBA", "carta", 0, -1, false},  // case-sensitive
        {"CARTA DE PRUEBA", "!PRUEBA", 0, -1, false},
        {"CARTA DE PRUEBA", "CARTA^^PRUEBA", 0, -1, true},
        // A window of satisfied items returns true before a failing item is met.
        {"CARTA DE PRUEBA", "CARTA^SOL", 1, 1, true},
        {"CARTA DE PRUEBA", "SOL^CARTA", 1, 1, false},
        {"CARTA DE PRUEBA", "CARTA^DE^SOL", 2, 5, true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CoincidePatronEntre(c.texto, c.patron, c.minimo, c.maximo), c.esperado) << c.patron;
    EXPECT_TRUE(CoincidePatron("CARTA DE PRUEBA", "CARTA^!SOL"));
    EXPECT_FALSE(CoincidePatron("CARTA DE PRUEBA", "CARTA^SOL"));
}

TEST(Utilidades, CamposConParentesis) {
    struct Caso {
        std::string sep, texto;
        int n;
        std::string esperado;
    };
    // Separators inside parentheses do not split, but a closing outer parenthesis ends a field by
    // itself. So "a(1,2),b" has an empty field between ")" and the comma, and b is field 3, not 2.
    // An empty field returns the default, the same as a field number past the end.
    const Caso casos[] = {
        {",", "5,2,3", 2, "2"},
        {",", "5,2,3", 4, "x"},
        {",", "5,2,3", 1, "5"},
        {",", "a(1,2),b", 1, "a(1,2)"},
        {",", "a(1,2),b", 2, "x"},
        {",", "a(1,2),b", 3, "b"},
        {",", "A(1,2)B,C", 1, "A(1,2)"},
        {",", "A(1,2)B,C", 2, "B"},
        {",", "A(1,2)B,C", 3, "C"},
        {",", "f(g(1,2),3),4", 1, "f(g(1,2),3)"},
        {",", "f(g(1,2),3),4", 3, "4"},
        {",", "a,,c", 2, "x"},
        {",", " a , b ", 2, " b "},      // not trimmed
        {",", "a(1,2", 1, "a(1,2"},     // never closed: to the end
        {",", "a(1,2", 2, "x"},
        {";", "a;b", 2, "b"},
        {"::", "a::b::c", 3, "c"},
        {",", "", 1, "x"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ExtraerCampo(c.sep, c.texto, "x", c.n), c.esperado) << c.texto << " #" << c.n;
    EXPECT_EQ(ExtraerCampoComa("5,2,3", "x", 2), "2");
    EXPECT_EQ(ExtraerCampoComa("5,2,3", "x", 4), "x");

    struct CasoCuenta {
        std::string sep, texto;
        int esperado;
    };
    // Counts agree with the numbering used by ExtraerCampo, including the empty field after a
    // closing parenthesis. An empty text still counts one field, and a trailing separator adds
    // one.
    const CasoCuenta cuentas[] = {
        {",", "a(1,2),b", 3}, {",", "A(1,2)B,C", 3}, {",", "", 1}, {",", "a,b,c", 3},
        {",", "a,b,", 3},     {",", " a , b ", 2},   {" ", "a b  c", 4},  // blanks are not trimmed
        {",", "(((", 1},
    };
    for (const auto& c : cuentas) EXPECT_EQ(ContarCampos(c.sep, c.texto), c.esperado) << c.texto;

    // Positions count from 1. The parenthesis at 2 skips the nested pair at 4 and 6 and closes at
    // 8; one that never closes gives the length of the text, 5 in the last case.
    EXPECT_EQ(CerrarParentesis("a(b(c)d)e", 2), 8);
    EXPECT_EQ(CerrarParentesis("a(b(c)d)e", 4), 6);
    EXPECT_EQ(CerrarParentesis("a(b(c", 2), 5);
}

TEST(Utilidades, PartirTexto) {
    TCamposTexto campos;
    // Old contents make it visible which fields the call clears and which it leaves alone.
    campos.fill("viejo");
    int cuenta = -1;
    // The number passed says how many leading fields to clear, while the count found comes back
    // through the last argument.
    PartirTexto("a:b", ":", 3, campos, cuenta);
    EXPECT_EQ(cuenta, 2);
    EXPECT_EQ(campos[0], "a");
    EXPECT_EQ(campos[1], "b");
    EXPECT_EQ(campos[2], "");       // emptied first
    EXPECT_EQ(campos[3], "viejo");  // beyond n: untouched

    PartirTexto("a:b:", ":", 0, campos, cuenta);
    EXPECT_EQ(cuenta, 3);
    EXPECT_EQ(campos[2], "");
    PartirTexto("", ":", 0, campos, cuenta);
    EXPECT_EQ(cuenta, 1);
    EXPECT_EQ(campos[0], "");
    // A two-character separator: the one appended at the end may join a
    // character left over from the text.
    PartirTexto("a:", "::", 0, campos, cuenta);
    EXPECT_EQ(cuenta, 1);
    EXPECT_EQ(campos[0], "a");

    // Negative n trims; fields are cut to 36 characters.
    PartirTexto(" uno , " + std::string(50, 'x') + " ", ",", -2, campos, cuenta);
    EXPECT_EQ(cuenta, 2);
    EXPECT_EQ(campos[0], "uno");
    EXPECT_EQ(campos[1], std::string(35, 'x'));  // " xxx..." cut to 36, then trimmed
    PartirTexto(" uno ,b", ",", 2, campos, cuenta);
    EXPECT_EQ(campos[0], " uno ");

    // More fields than the array holds: the rest are dropped, the count stays inside.
    std::string muchos;
    // The trailing comma would add one more empty field after the hundredth number, so the text
    // has well over what the array can take.
    for (int i = 1; i <= 100; ++i) muchos += std::to_string(i) + ",";
    PartirTexto(muchos, ",", 64, campos, cuenta);
    EXPECT_EQ(cuenta, MaxCamposTexto);
    EXPECT_EQ(campos[63], "64");
    std::vector<std::string> pocos(3);
    // The limit comes from the size of the container passed, not from the number asked: 99 fields
    // are requested but only three strings exist.
    PartirTexto("a,b,c,d,e", ",", 99, pocos, cuenta);
    EXPECT_EQ(cuenta, 3);
    EXPECT_EQ(pocos[2], "c");
}

TEST(Utilidades, TextoANumero) {
    struct Caso {
        std::string texto;
        double valor;
        bool ok;
    };
    // The text must be one complete number, with blanks allowed around it but not a tab, and with
    // a point rather than a comma for decimals. Too large a value is a failure that returns the
    // default, while one too small to represent is accepted as 0.
    const Caso reales[] = {
        {" 1e3 ", 1000, true},   {"", -7, false},       {"1,5", -7, false}, {"-2.25", -2.25, true},
        {"+4", 4, true},         {".5", 0.5, true},     {"5.", 5, true},    {"1E-2", 0.01, true},
        {"1e+2", 100, true},     {"1 2", -7, false},    {"12a", -7, false}, {"e5", -7, false},
        {"1e", -7, false},       {".", -7, false},      {"-", -7, false},   {"1e400", -7, false}, {"1e99999", -7, false}, {"0.0000001e-99999", 0, true},
        {"inf", -7, false},      {"nan", -7, false},    {"0x10", -7, false}, {"--1", -7, false},
        {"\t1", -7, false},      {"1e-400", 0, true},   {"00012.500", 12.5, true},
    };
    for (const auto& c : reales) {
        // Starting from the opposite of the expected flag makes the check fail if the function
        // leaves it unset.
        bool ok = !c.ok;
        EXPECT_DOUBLE_EQ(TextoAReal(c.texto, -7, ok), c.valor) << c.texto;
        EXPECT_EQ(ok, c.ok) << c.texto;
    }
    struct CasoEntero {
        std::string texto;
        int valor;
        bool ok;
    };
    // Integers are read with the real-number syntax and then rounded, halves to even, so "1e2" is
    // 100 and "2.5" is 2. The range is checked too: "3e9" does not fit an int and yields the
    // default.
    const CasoEntero enteros[] = {
        {"2.5", 2, true},     {"3.5", 4, true},        {"-2.5", -2, true},          {"1,5", 7, false},
        {" 42 ", 42, true},   {"1e2", 100, true},      {"2147483647", 2147483647, true},
        {"3e9", 7, false},    {"-2147483648", -2147483648, true}, {"", 7, false},
    };
    for (const auto& c : enteros) {
        bool ok = !c.ok;
        EXPECT_EQ(TextoAEntero(c.texto, 7, ok), c.valor) << c.texto;
        EXPECT_EQ(ok, c.ok) << c.texto;
    }

    // A lone number is taken as the divisor: "4" means 1/4, or 0.25. A zero divisor or an
    // unreadable or empty part returns the default with the flag false.
    const Caso fracciones[] = {
        {"3/4", 0.75, true}, {"4", 0.25, true}, {"1/0", -1, false}, {" 1 / 8 ", 0.125, true},
        {"x/2", -1, false},  {"2/x", -1, false}, {"", -1, false},   {"/2", -1, false},
    };
    for (const auto& c : fracciones) {
        bool ok = !c.ok;
        EXPECT_DOUBLE_EQ(LeerFraccion(c.texto, -1, ok), c.valor) << c.texto;
        EXPECT_EQ(ok, c.ok) << c.texto;
    }

    struct CasoBool {
        std::string texto;
        bool esperado;
    };
    // This tests only the shape, with an optional minus, then an optional plus, digits and at most
    // one point. It differs from TextoAReal both ways: the empty text and "-" pass here but cannot
    // be converted, while "1e3" and " 1" convert but fail here. Neither function can stand in for
    // the other.
    const CasoBool numeros[] = {{"", true},  {"-", true},   {".", true},  {"-+1.5", true}, {"12", true},
                                {"1.2.3", false}, {"+-1", false}, {"1e3", false}, {" 1", false}};
    for (const auto& c : numeros) EXPECT_EQ(EsNumero(c.texto), c.esperado) << c.texto;
    const CasoBool si[] = {{"Si", true}, {" s", true}, {"Yes", true}, {"y", true}, {"No", false}, {"", false}};
    for (const auto& c : si) EXPECT_EQ(EsSi(c.texto), c.esperado) << c.texto;
}

TEST(Utilidades, Rangos) {
    struct Caso {
        std::string texto;
        std::string esperado;
    };
    // Each item is a code or a range, and the result lists the selected codes in ascending order
    // as characters. A reversed range selects nothing, and one that runs past 255 is cut there.
    const Caso casos[] = {
        {"1-3,7", std::string("\x01\x02\x03\x07")},
        {"5-2", ""},
        {"", "\x01"},             // an empty item counts code 1
        {"65,x", "\x01" "A"},     // an unreadable bound counts 1
        {"250-300", "\xfa\xfb\xfc\xfd\xfe\xff"},
        {"-5,300", "\x01\x02\x03\x04\x05"},  // "-5" splits into "" (1) and "5"; 300 is out of range
    };
    for (const auto& c : casos) EXPECT_EQ(ExpandirRangos(c.texto), c.esperado) << c.texto;
    // This particular text selects each code from 1 to 255; code 0 stays out.
    TConjuntoCodigos todos = LeerRangos("000000000000");
    EXPECT_EQ(todos.count(), 255u);
    EXPECT_FALSE(todos[0]);
    TConjuntoCodigos s;
    AnadirRango("66-67", s);
    EXPECT_EQ(ConjuntoATexto(s), "BC");
}

TEST(Utilidades, FormatearReales) {
    struct Caso {
        std::string formato;
        double x;
        std::string esperado;
    };
    // The format is "width.decimals", but the width does not pad the result. Trailing zeros go
    // except for the first decimal, so 3 reads "3.0"; with no decimals asked there is no point at
    // all, and 7.6 reads "8".
    const Caso reales[] = {
        {"8.2", 2.5, "2.5"}, {"8.2", 3, "3.0"}, {"8.2", -0.125, "-0.12"}, {"0.0", 7.6, "8"},
        {"8.3", 10, "10.0"}, {"%s", 1.5, "1.5"},  // unreadable widths: six decimals, zeros dropped
    };
    for (const auto& c : reales) EXPECT_EQ(FormatearReal(c.formato, c.x), c.esperado) << c.formato;
    // Here the format is printf-style, and a zero fraction goes completely: "%8.2f" turns 3 into
    // "3", unlike FormatearReal. Padding next to literal text survives, so "x=%6.3f" keeps one
    // blank. Formats that do not hold exactly one real conversion, such as "%d" or "%f%f", are not
    // applied and the plain number comes back; "%%" does not count as a conversion.
    const Caso con[] = {
        {"%8.2f", 3, "3"},        {"%8.2f", 2.5, "2.5"},       {"%8.2f", 2.25, "2.25"},
        {"%5.1f°", 3, "3.0°"},  // zeros are only removed at the end
        {"x=%6.3f", 1.5, "x= 1.5"}, {"%.2e", 15000, "1.50e+04"},  // an exponent keeps its zeros
        {"%d", 2, "2"},           {"%s%s", 2, "2"},            {"%f%f", 2, "2"},
        {"100%% %.1f", 5, "100% 5"},
    };
    for (const auto& c : con) EXPECT_EQ(FormatearRealCon(c.formato, c.x), c.esperado) << c.formato;
    EXPECT_EQ(RealATexto(8, 2, 3.14159), "    3.14");
    // The width is limited to 40 even when more is asked.
    EXPECT_EQ(RealATexto(60, 1, 1).size(), 40u);
}

TEST(Utilidades, GradosSexagesimales) {
    struct Caso {
        double x;
        std::string esperado;
    };
    // Rounding is carried through to minutes and degrees: 359.99999 is 1295999.964 seconds, which
    // rounds to 1296000 and prints as 360:00:00, never with 60 in the seconds. The result is
    // padded to ten characters with the sign next to the degrees, and four-digit degrees widen it
    // instead of being cut.
    const Caso casos[] = {
        {0.5, "   0:30:00"},    {359.99999, " 360:00:00"}, {12.0851, "  12:05:06"}, {-5.5, "  -5:30:00"},
        {123.5, " 123:30:00"},  {-123.5, "-123:30:00"},    {0, "   0:00:00"},     {1.0 / 3, "   0:20:00"},
        {1234.5, " 1234:30:00"}, {-1234.5, "-1234:30:00"},
    };
    for (const auto& c : casos) EXPECT_EQ(GradosATexto(c.x), c.esperado) << c.x;
    // The seconds are left out when they are zero and shown otherwise, so the length of the result
    // varies.
    EXPECT_EQ(GradosATextoCorto(12.5), "  12:30");
    EXPECT_EQ(GradosATextoCorto(12.5 + 15.0 / 3600), "  12:30:15");
    // Only a non-empty result is required for NaN; its wording is left open.
    EXPECT_FALSE(GradosATexto(NAN).empty());
}

TEST(Utilidades, BinarioYRomanos) {
    struct Caso {
        std::string digitos;
        long long n;
        int ancho;
        std::string esperado;
    };
    // The first argument supplies the characters for 0 and 1, so ".#" writes 6, binary 110, as
    // "##.". Width 0 means no padding, and a width that is too small keeps the low digits: 101 in
    // two places is "01". The sign is dropped, and the lowest long long must still give its
    // magnitude, a one and 63 zeros, although that magnitude does not fit a long long.
    const Caso casos[] = {
        {"01", 5, 0, "101"}, {"01", 0, 0, "0"}, {"01", 5, 6, "000101"}, {"01", 5, 2, "01"},
        {".#", 6, 0, "##."}, {"01", -5, 0, "101"}, {"01", -1, 0, "1"},
        {"01", -9223372036854775807LL - 1, 0, "1" + std::string(63, '0')},
    };
    for (const auto& c : casos) EXPECT_EQ(EnteroABinario(c.digitos, c.n, c.ancho), c.esperado) << c.n;
    // The second argument counts groups of four bits: 1 gives four digits and 2 gives eight.
    EXPECT_EQ(EnteroABits(5, 1), "0101");
    EXPECT_EQ(EnteroABits(5, 2), "00000101");
    struct CasoRomano {
        long long n;
        std::string esperado;
    };
    // Numbers wrap in a cycle of 28: 29 starts again at I, 0 and 56 both give XXVIII, and -1 steps
    // back to XXVII.
    const CasoRomano romanos[] = {{1, "I"}, {4, "IV"}, {9, "IX"}, {14, "XIV"}, {19, "XIX"}, {28, "XXVIII"},
                                  {29, "I"}, {56, "XXVIII"}, {0, "XXVIII"}, {-1, "XXVII"}};
    for (const auto& c : romanos) EXPECT_EQ(NumeroRomano(c.n), c.esperado) << c.n;
}

TEST(Utilidades, CamposFijos) {
    EXPECT_EQ(CampoEntero(42, 5), "   42");
    EXPECT_EQ(CampoEntero(-42, 2), "-42");
    EXPECT_EQ(CampoReal(3.14159L, 8, 3), "   3.142");
    // The half rounds to the even 0, but the minus sign is kept.
    EXPECT_EQ(CampoReal(-0.5L, 6, 0), "    -0");
    struct Caso {
        long double x;
        int ancho;
        std::string esperado;
    };
    // Eight places go to the sign, the point and the six-character exponent; the rest are
    // significant digits. Width 20 therefore gives 12 digits. Width 9 leaves only 1, raised to 2,
    // and the sign's blank is dropped to fit. Width 40 stops at 18 digits and fills the rest with
    // blanks.
    const Caso cientificos[] = {
        {1234.5L, 20, " 1.23450000000E+0003"},  // 12 significant digits
        {-1234.5L, 20, "-1.23450000000E+0003"},
        {0.0025L, 9, "2.5E-0003"},               // at least two digits
        {0.0025L, 12, " 2.500E-0003"},           // 12 - 8 = 4 digits
        {1.0L, 40, std::string(15, ' ') + "1.00000000000000000E+0000"},  // at most 18
        {0.0L, 12, " 0.000E+0000"},
        {-2.5e-300L, 10, "-2.5E-0300"},
    };
    for (const auto& c : cientificos) EXPECT_EQ(CampoCientifico(c.x, c.ancho), c.esperado) << double(c.x);
    // A negative number of decimals switches CampoReal to the scientific form.
    EXPECT_EQ(CampoReal(2.0L, 12, -1), CampoCientifico(2.0L, 12));
}

TEST(Utilidades, LectoresDeCatalogo) {
    struct CasoSigno {
        std::string texto;
        int esperado;
    };
    // Matching ignores case and accents and accepts Spanish names as well as short forms such as
    // "Sco" and "Aqu". Numbers run from 1 to 12, which leaves 0 free to mean that no sign was
    // recognised.
    const CasoSigno signos[] = {
        {"Aries", 1},   {"tau", 2},     {"Géminis", 3}, {"CAN", 4}, {"Leo", 5},        {"Vir", 6},
        {"Libra", 7},   {"escorpio", 8}, {"Sco", 8},    {"Sag", 9}, {"Capricornio", 10}, {"Acuario", 11},
        {"Aqu", 11},    {"Piscis", 12}, {"", 0},       {"xyz", 0}, {"|", 0},
    };
    for (const auto& c : signos) EXPECT_EQ(NumeroDeSigno(Utf8A1252(c.texto)), c.esperado) << c.texto;

    struct CasoAngulo {
        // Holding the reader in the row lets one loop cover several functions with the same
        // signature.
        double (*lector)(std::string_view);
        std::string texto;
        double esperado;
    };
    // In "12 LEO 30" the four signs before Leo add 120 degrees, so the result is 120 + 12 + 30/60
    // = 132.5. A minus sign or S applies to the whole angle, minutes included, so "-12 30 36" is
    // -12.51. Right ascension is in hours and is multiplied by 15. Unreadable or empty text reads
    // as 0, with no error reported.
    const CasoAngulo angulos[] = {
        {LeerLongitudSigno, "12 LEO 30", 132.5},
        {LeerLongitudSigno, "  12   LEO   30 ", 132.5},
        {LeerLongitudSigno, "0 ARI 0", 0},
        {LeerGradosConSigno, "12:30:36", 12.51},
        {LeerGradosConSigno, "-12 30 36", -12.51},
        {LeerGradosConSigno, "12:30", 12 + 30.0 / 3600},  // two fields: the second is seconds
        {LeerGradosConSigno, "12", 12},
        {LeerGradosConSigno, "12.6:0:0", 13},             // whole degrees are rounded
        {LeerGradosConSigno, "", 0},
        {LeerLatitudNS, "38 N 21", 38.35},
        {LeerLatitudNS, "38 s 21", -38.35},
        {LeerLatitudNS, "38  S  30", -38.5},
        {LeerAscensionRecta, "2h31m49s", (2 + (31 + 49.0 / 60) / 60) * 15},
        {LeerAscensionRecta, "-1:00:00", -15},
        {LeerAscensionRecta, "06 45 08.9", (6 + (45 + 8.9 / 60) / 60) * 15},
        {LeerGradosMinutosSegundos, Utf8A1252("23°26'21\""), 23 + (26 + 21.0 / 60) / 60},
        {LeerGradosMinutosSegundos, Utf8A1252("-23° 26' 21\""), -(23 + (26 + 21.0 / 60) / 60)},
        {LeerGradosMinutosSegundos, "x y z", 0},
    };
    for (const auto& c : angulos) EXPECT_NEAR(c.lector(c.texto), c.esperado, 1e-9) << c.texto;

    // Text up to "|" and the blanks are dropped. The century goes only from a year 19xx that
    // follows a slash, so "11948" and the year 2019 stay whole.
    const CasoTexto fechas[] = {
        {"1/1/1948", "1/1/48"}, {"Nacimiento|1 / 1 / 1948", "1/1/48"}, {"1/1/2019", "1/1/2019"},
        {"11948", "11948"},     {"1/1/48", "1/1/48"},  {"", ""},
    };
    for (const auto& c : fechas) EXPECT_EQ(LimpiarTextoFecha(c.entrada), c.esperado) << c.entrada;
}

TEST(Utilidades, AyudasNumericas) {
    // Zero counts as positive, so the result is never 0 for it.
    EXPECT_EQ(Signo(0.0), 1);
    EXPECT_EQ(Signo(-1e-300), -1);
    struct CasoPotencia {
        int n;
        double x, esperado;
    };
    // A zero or negative exponent gives 1, not a reciprocal. The huge exponents check that an odd
    // one keeps the minus sign, even when the result overflows to infinity.
    const CasoPotencia potencias[] = {{3, 2, 8},        {0, 5, 1},     {-2, 5, 1},  {2000000000, 1, 1},
                                      {2000000001, -1, -1}, {2000000000, 0.5, 0}, {2000000001, -2, -INFINITY}};
    for (const auto& c : potencias) EXPECT_EQ(Potencia(c.n, c.x), c.esperado) << c.n << " " << c.x;

    struct CasoMcd {
        long long a, b, esperado;
    };
    // The result is positive whatever the signs, but a zero on either side gives 0, where the
    // usual convention would return the other number.
    const CasoMcd mcd[] = {{12, -18, 6}, {0, 5, 0}, {5, 0, 0}, {7, 1, 1}, {-1, 9, 1}, {17, 5, 1}, {-48, -36, 12}};
    for (const auto& c : mcd) EXPECT_EQ(MaximoComunDivisor(c.a, c.b), c.esperado) << c.a << " " << c.b;

    const double lista[] = {3.4, -1.5, 9.6, 2.0};
    EXPECT_EQ(MinimoDeReales(lista, 3), -1.5);
    EXPECT_EQ(MaximoDeReales(lista, 3), 9.6);
    // Element 0 takes part here, unlike in the ordering and harmonic helpers tested below, which
    // start at 1.
    EXPECT_EQ(MaximoDeReales(lista, 1), 3.4);
    EXPECT_EQ(MaximoDeReales(lista, 99), 9.6);  // limited to the array
    EXPECT_EQ(MinimoRedondeado(lista, 3), -2);  // -1.5 rounds to even
    EXPECT_EQ(MaximoRedondeado(lista, 3), 10);
    double a = 1, b = 2;
    IntercambiarReales(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);

    struct CasoArco {
        double a, b, distancia, medio;
    };
    // Both functions follow the shorter arc across 0: 350 and 10 are 20 apart and meet at 0, not
    // at 180. For opposite points either side would do, and 0 with 180 gives 90.
    const CasoArco arcos[] = {{10, 350, 20, 0}, {350, 10, 20, 0}, {0, 180, 180, 90}, {100, 40, 60, 70}, {0, 0, 0, 0}};
    for (const auto& c : arcos) {
        EXPECT_NEAR(DistanciaAngular(c.a, c.b), c.distancia, 1e-12) << c.a << " " << c.b;
        EXPECT_NEAR(PuntoMedio(c.a, c.b), c.medio, 1e-12) << c.a << " " << c.b;
    }
}

TEST(Utilidades, OrdenYVectorArmonico) {
    // Element 0 is unused; values within 0.001 keep the index order, and a
    // larger magnitude of either sign comes first.
    const double valores[] = {99, 1.0, -5.0, 5.0, 1.0005, 0.2};
    // The result holds indexes into the values, also starting at element 1, and the values
    // themselves are not moved.
    int orden[6] = {};
    OrdenarPorValor(valores, 5, orden);
    // -5 and 5 are no tie: the earlier index stays ahead; 1.0005 ties with 1.0.
    EXPECT_EQ(std::vector<int>(orden + 1, orden + 6), (std::vector<int>{2, 3, 1, 4, 5}));
    // Three elements leave two usable places, so only the first two values are ordered: -5 at
    // index 2, then 1 at index 1.
    int corto[3] = {};
    OrdenarPorValor(valores, 50, corto);  // limited to what both arrays hold
    EXPECT_EQ(corto[1], 2);
    EXPECT_EQ(corto[2], 1);

    double fase, amplitud, suma;
    // Angles are in degrees from element 1. Each is multiplied by the harmonic and the unit
    // vectors are averaged, so equal angles give amplitude 1 and opposite ones cancel to 0.
    const double iguales[] = {0, 30, 30, 30};
    VectorArmonico(iguales, 3, 1, fase, amplitud);
    EXPECT_NEAR(fase, 30, 1e-9);
    EXPECT_NEAR(amplitud, 1, 1e-12);
    VectorArmonico(iguales, 3, 4, fase, amplitud);  // 4 x 30 = 120
    EXPECT_NEAR(fase, 120, 1e-9);
    const double opuestos[] = {0, 10, 190};
    VectorArmonico(opuestos, 2, 1, fase, amplitud);
    EXPECT_NEAR(amplitud, 0, 1e-12);
    const double cuadrante[] = {0, 0, 90};
    // The mean vector is (1/2, 1/2): phase 45 and length √2/2.
    VectorArmonico(cuadrante, 2, 1, fase, amplitud);
    EXPECT_NEAR(fase, 45, 1e-9);
    EXPECT_NEAR(amplitud, std::sqrt(2.0) / 2, 1e-12);
    // With no angles there is nothing to average, and both outputs are set to 0.
    VectorArmonico(cuadrante, 0, 1, fase, amplitud);
    EXPECT_EQ(fase, 0);
    EXPECT_EQ(amplitud, 0);
    const double abajo[] = {0, 270};
    // The phase is reported as 270, not as the -90 an arctangent would give.
    VectorArmonico(abajo, 1, 1, fase, amplitud);
    EXPECT_NEAR(fase, 270, 1e-9);

    const double pesos[] = {0, 3, 1};
    // Weights 3 at 0 degrees and 1 at 90 add up to the vector (3, 1); its length √10 is divided by
    // the weight sum 4.
    VectorArmonicoPonderado(cuadrante, pesos, 2, 1, fase, amplitud, suma);
    EXPECT_EQ(suma, 4);
    EXPECT_NEAR(fase, std::atan2(1.0, 3.0) * 180 / 3.14159265358979323846, 1e-9);
    EXPECT_NEAR(amplitud, std::sqrt(10.0) / 4, 1e-12);
    const double nulos[] = {0, 1, -1};
    // The weights cancel although the vector (1, -1) does not; a zero sum yields zero phase and
    // amplitude instead of a division by zero.
    VectorArmonicoPonderado(cuadrante, nulos, 2, 1, fase, amplitud, suma);
    EXPECT_EQ(suma, 0);
    EXPECT_EQ(fase, 0);
    EXPECT_EQ(amplitud, 0);
}

TEST(Utilidades, InvertirMatriz3) {
    // out is the transpose of the inverse: a times out transposed is the identity.
    const TMatriz3 a = {{{2, 1, 0}, {0, 1, 3}, {1, 0, 1}}};
    TMatriz3 out{};
    // ASSERT stops the test here on failure, since the checks below would only compare an unfilled
    // matrix.
    ASSERT_TRUE(InvertirMatriz3(a, out));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0;
            // Row j of the result is used, not column j, which is what tells the transposed
            // inverse from the plain one.
            for (int k = 0; k < 3; ++k) s += a[i][k] * out[j][k];
            EXPECT_NEAR(s, i == j ? 1 : 0, 1e-12) << i << j;
        }
    EXPECT_NEAR(out[0][1], 3.0 / 5, 1e-12);  // cofactor(0, 1) / det = 3 / 5
    // Singular: the output keeps what it held.
    const TMatriz3 singular = {{{1, 2, 3}, {2, 4, 6}, {0, 1, 1}}};
    TMatriz3 intacta = {{{7, 7, 7}, {7, 7, 7}, {7, 7, 7}}};
    EXPECT_FALSE(InvertirMatriz3(singular, intacta));
    EXPECT_EQ(intacta[1][1], 7);
}

TEST(Utilidades, LeerValorDeArchivo) {
    namespace fs = std::filesystem;
    fs::path carpeta = fs::temp_directory_path() / "cartabel_utilidades_prueba";
    fs::create_directories(carpeta);
    {
        // The inner block closes the stream, so the content is on disk before it is read. Binary
        // mode keeps the mixed line endings exactly as written. In the long line "largo=" takes 6
        // of the 255 characters read, leaving 249 for the value.
        std::ofstream f(carpeta / "Valores.TXT", std::ios::binary);
        f << "escala=1;\r\nnada\r\nescala=2;fin\nlargo=" << std::string(260, 'x') << "ok;\n";
    }
    // Found without regard to letter case; the last line holding the key wins.
    EXPECT_EQ(LeerValorDeArchivo((carpeta / "valores.txt").string(), "escala=", ";"), "2");
    // A missing key gives an empty text here, and so does a missing file below, unlike the "0" of
    // LeerTextoTrasClave.
    EXPECT_EQ(LeerValorDeArchivo((carpeta / "valores.txt").string(), "falta=", ";"), "");
    // Lines are read up to 255 characters: the end marker beyond is lost.
    EXPECT_EQ(LeerValorDeArchivo((carpeta / "valores.txt").string(), "largo=", ";"), std::string(249, 'x'));
    EXPECT_EQ(LeerValorDeArchivo((carpeta / "no_existe.txt").string(), "escala=", ";"), "");
    // The checks above are EXPECT, which do not end the test on failure, so the folder is still
    // removed then.
    fs::remove_all(carpeta);
}

}  // namespace

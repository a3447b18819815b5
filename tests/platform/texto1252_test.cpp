#include "platform/qt1252.h"
#include "platform/texto1252.h"

#include <gtest/gtest.h>

#include <string>

TEST(Texto1252, EveryPrintableByteSurvivesUtf8AndQString) {
    for (int b = 0x20; b <= 0xFF; ++b) {
        std::string uno(1, char(b));
        EXPECT_EQ(Utf8A1252(A1252Utf8(uno)), uno) << "byte " << b;
        EXPECT_EQ(DeQString(AQString(uno)), uno) << "byte " << b;
    }
}

TEST(Texto1252, KnownCharactersToUtf8) {
    EXPECT_EQ(A1252Utf8("Din\xE1mica Arm\xF3nica"), "Dinámica Armónica");
    EXPECT_EQ(A1252Utf8("\x80 \x8A \x9F"), "€ Š Ÿ");
    EXPECT_EQ(AQString("\xD1" "and\xFA"), QString::fromUtf8("Ñandú"));
}

TEST(Texto1252, BadOrForeignUtf8BecomesOneQuestionMark) {
    struct Caso {
        const char* utf8;
        const char* esperado;
    } casos[] = {
        {"a\xC3", "a?"},                   // truncated at the end
        {"\xE2\x82x", "?x"},               // truncated in the middle
        {"\xC0\xAF", "?"},                 // overlong '/'
        {"\xED\xA0\x80z", "?z"},           // an encoded surrogate
        {"\x80", "?"},                     // stray continuation byte
        {"日本", "??"},                    // outside Windows-1252
        {"\xF0\x9F\x98\x80!", "?!"},       // outside the basic plane
        {"€uro", "\x80uro"},
    };
    for (const Caso& c : casos) EXPECT_EQ(Utf8A1252(c.utf8), c.esperado) << c.utf8;
    EXPECT_EQ(DeQString(QString::fromUtf8("x\xF0\x9F\x98\x80y")), "x?y");
    EXPECT_EQ(DeQString(QString::fromUtf8("Ωμ")), "??");
}

TEST(Texto1252, SpanishLettersThroughCodePage850) {
    struct Caso {
        const char* en1252;
        const char* en850;
    } casos[] = {
        {"\xD1", "\xA5"},  // Ñ
        {"\xF1", "\xA4"},  // ñ
        {"\xE1\xE9\xED\xF3\xFA", "\xA0\x82\xA1\xA2\xA3"},  // á é í ó ú
        {"\xC1\xC9\xCD\xD3\xDA", "\xB5\x90\xD6\xE0\xE9"},  // Á É Í Ó Ú
        {"\xFC\xDC", "\x81\x9A"},                          // ü Ü
        {"\xBF\xA1", "\xA8\xAD"},                          // ¿ ¡
        {"Madrid 40", "Madrid 40"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(A1252Cp850(c.en1252), c.en850) << c.en1252;
        EXPECT_EQ(Cp850A1252(c.en850), c.en1252) << c.en1252;
    }
    EXPECT_EQ(Cp850A1252("\xB3\xC4\xDB"), "???");  // box drawing has no Windows-1252 form
    EXPECT_EQ(A1252Cp850("\x80\x99"), "??");       // € and ™ have no CP850 form
}

TEST(Texto1252, CodePage850RoundTripOfEveryConvertibleByte) {
    int convertibles = 0;
    for (int b = 0; b < 256; ++b) {
        std::string uno(1, char(b));
        std::string en850 = A1252Cp850(uno);
        if (en850 == "?" && b != '?') continue;
        ++convertibles;
        EXPECT_EQ(Cp850A1252(en850), uno) << "byte " << b;
    }
    // Latin-1 letters are all in CP850; only some punctuation is not.
    EXPECT_GT(convertibles, 200);
}

TEST(Texto1252, LiteralsAreWindows1252Bytes) {
    EXPECT_EQ(std::string("Dinámica Armónica"_cp), "Din\xE1mica Arm\xF3nica");
    EXPECT_EQ(std::string("Año ÑOÑO"_cp), "A\xF1o \xD1O\xD1O");
    EXPECT_EQ(std::string("€ — “x”"_cp), "\x80 \x97 \x93x\x94");
    EXPECT_EQ(std::string("î"_cp), "\xEE");
    EXPECT_EQ(std::string("plain"_cp), "plain");
}

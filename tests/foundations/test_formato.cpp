#include <gtest/gtest.h>

#include <string>

#include "foundations/formato.h"

namespace {

// Listings write rows longer than any fixed buffer: nothing may be cut.
TEST(Formato, TextosCortosYLargosEnteros) {
    EXPECT_EQ(Fmt("%5d|%8.3f|%s", 42, 3.14159, "ab"), "   42|   3.142|ab");
    EXPECT_EQ(Fmt("%s", ""), "");
    const std::string largo(300, 'x');
    const std::string r = Fmt("[%s]%4d", largo.c_str(), 7);
    EXPECT_EQ(r.size(), 306u);
    EXPECT_EQ(r, "[" + largo + "]   7");
    EXPECT_EQ(Fmt("%255s", "y").size(), 255u);
    EXPECT_EQ(Fmt("%256s", "y").size(), 256u);
}

}  // namespace

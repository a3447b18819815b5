// Texts of a drawing on a page larger than 1000 pixels held to the same
// drawing on the 1000-pixel page, grown.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

// One text as a drawer wrote it: what, its font's pixel height, where.
struct TextoEscrito {
    std::string Texto;
    int Alto = 0, X = 0, Y = 0;
};

// Every text of `grande` (a page `f` times the 1000-pixel one) is the same
// text of `mil`, in order, as high within the pixel and a half and 2 % that
// hinting gives, and where it is there times `f` within half its height
// plus 5 pixels of the 1000-pixel page.
inline void EsperarComoEnPaginaDeMil(const std::vector<TextoEscrito>& mil, const std::vector<TextoEscrito>& grande,
                                     double f) {
    ASSERT_EQ(grande.size(), mil.size());
    for (std::size_t i = 0; i < grande.size(); ++i) {
        SCOPED_TRACE(grande[i].Texto);
        EXPECT_EQ(grande[i].Texto, mil[i].Texto);
        const double alto = mil[i].Alto * f, cerca = 0.5 * alto + 5 * f;
        EXPECT_NEAR(grande[i].Alto, alto, 1.5 + 0.02 * alto);
        EXPECT_NEAR(grande[i].X, mil[i].X * f, cerca);
        EXPECT_NEAR(grande[i].Y, mil[i].Y * f, cerca);
    }
}

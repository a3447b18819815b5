#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "foundations/calendario.h"

namespace {

struct Fecha {
    std::int32_t y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
};

Fecha AFecha(double x) {
    Fecha f{};
    NumeroDiaAFecha(x, f.y, f.m, f.d, f.h, f.mi, f.s);
    return f;
}

std::string Texto(const Fecha& f) {
    return std::to_string(f.y) + "-" + std::to_string(f.m) + "-" + std::to_string(f.d) + " " +
           std::to_string(f.h) + ":" + std::to_string(f.mi) + ":" + std::to_string(f.s);
}

struct CasoNumero {
    Fecha fecha;
    double numero;
};

TEST(Calendario, FechaANumeroDia) {
    const CasoNumero casos[] = {
        {{1901, 1, 1, 0, 0, 0}, 1.0},
        {{1900, 12, 31, 0, 0, 0}, 0.0},
        {{2000, 1, 1, 12, 0, 0}, 36160.5},
        {{1900, 1, 1, 0, 0, 0}, -364.0},
        {{1582, 10, 15, 0, 0, 0}, -116224.0},  // first Gregorian day
        {{1582, 10, 4, 0, 0, 0}, -116225.0},   // last Julian day, the day before
        {{1997, 4, 1, 3, 14, 24}, 35155.135},
        {{1500, 2, 29, 0, 0, 0}, -146393.0},   // a Julian leap day
        {{-2, 1, 1, 0, 0, 0}, -694692.0},
        {{0, 1, 1, 0, 0, 0}, -694327.0},
        {{-1, 1, 1, 0, 0, 0}, -694327.0},      // year -1 is year 0
    };
    for (const auto& c : casos) {
        const Fecha& f = c.fecha;
        EXPECT_NEAR(FechaANumeroDia(f.y, f.m, f.d, f.h, f.mi, f.s), c.numero, 1e-9) << Texto(f);
    }
}

// Published worked examples of Julian day computation; day number = JD - 2415384.5.
TEST(Calendario, DiasJulianosPublicados) {
    const CasoNumero casos[] = {
        {{2000, 1, 1, 12, 0, 0}, 2451545.0},
        {{1957, 10, 4, 19, 26, 24}, 2436116.31},  // 1957-10-04.81
        {{333, 1, 27, 12, 0, 0}, 1842713.0},      // Julian calendar
        // 4713 BC January 1 at noon, the origin of Julian days; counted the
        // historical way here (astronomers write it as year -4712).
        {{-4713, 1, 1, 12, 0, 0}, 0.0},
    };
    for (const auto& c : casos) {
        const Fecha& f = c.fecha;
        double dia = FechaANumeroDia(f.y, f.m, f.d, f.h, f.mi, f.s);
        EXPECT_NEAR(dia + 2415384.5, c.numero, 1e-6) << Texto(f);
        Fecha vuelta = AFecha(dia);
        EXPECT_EQ(Texto(vuelta), Texto(f));
    }
    EXPECT_NEAR(DiasDesde1900(2000, 1, 1.5), 2451545.0 - 2415020.0, 1e-9);
}

TEST(Calendario, NumeroDiaAFecha) {
    struct Caso {
        double numero;
        Fecha fecha;
    };
    const Caso casos[] = {
        {-1.0, {1900, 12, 30, 0, 0, 0}},
        {0.0, {1900, 12, 31, 0, 0, 0}},
        {36160.5, {2000, 1, 1, 12, 0, 0}},
        {-146393.0, {1500, 2, 29, 0, 0, 0}},
        {-146392.0, {1500, 3, 1, 0, 0, 0}},
        {-694327.0, {0, 1, 1, 0, 0, 0}},       // years -1 and 0 come back as 0
        {-694692.0, {-2, 1, 1, 0, 0, 0}},
        {-694328.0, {-2, 12, 31, 0, 0, 0}},
        {100.999995, {1901, 4, 10, 24, 0, 0}},  // within half a second of midnight
        {35155.135, {1997, 4, 1, 3, 14, 24}},
        {-116224.0, {1582, 10, 15, 0, 0, 0}},
        {-116225.0, {1582, 10, 4, 0, 0, 0}},
    };
    for (const auto& c : casos) EXPECT_EQ(Texto(AFecha(c.numero)), Texto(c.fecha)) << c.numero;
}

TEST(Calendario, CambioDeCalendarioYHoras) {
    // The ten dates dropped in 1582 are read as Julian dates.
    EXPECT_EQ(FechaANumeroDia(1582, 10, 10, 0, 0, 0), FechaANumeroDia(1582, 10, 20, 0, 0, 0));
    EXPECT_EQ(Texto(AFecha(FechaANumeroDia(1582, 10, 10, 0, 0, 0))), "1582-10-20 0:0:0");
    // Nothing is range-checked: the time of day and the day simply run on.
    EXPECT_EQ(FechaANumeroDia(1997, 4, 1, 24, 0, 0), FechaANumeroDia(1997, 4, 2, 0, 0, 0));
    EXPECT_EQ(FechaANumeroDia(1997, 4, 31, 0, 0, 0), FechaANumeroDia(1997, 5, 1, 0, 0, 0));
    EXPECT_NEAR(FechaANumeroDia(1997, 4, 2, -6, 0, 0), FechaANumeroDia(1997, 4, 1, 18, 0, 0), 1e-9);
}

// Every day from year -4000 to year 3000, at a time of day that changes with
// the day, goes to a date and back to the same day number to the second.
TEST(Calendario, IdaYVueltaDeCadaDia) {
    const long inicio = std::lround(FechaANumeroDia(-4000, 1, 1, 0, 0, 0));
    const long fin = std::lround(FechaANumeroDia(3000, 12, 31, 0, 0, 0));
    long fallos = 0;
    Fecha anterior = AFecha(double(inicio - 1));
    for (long w = inicio; w <= fin; ++w) {
        int segundos = int((w * 7919L) % 86400L);
        if (segundos < 0) segundos += 86400;
        double x = double(w) + segundos / 86400.0;
        Fecha f = AFecha(x);
        double vuelta = FechaANumeroDia(f.y, f.m, f.d, f.h, f.mi, f.s);
        // Consecutive days: the calendar date moves by exactly one day.
        const Fecha& g = f;
        bool siguiente = (g.y == anterior.y && g.m == anterior.m && g.d == anterior.d + 1) ||
                         (g.d == 1 && ((g.y == anterior.y && g.m == anterior.m + 1) ||
                                       (g.m == 1 && anterior.m == 12 &&
                                        (g.y == anterior.y + 1 || (g.y == 0 && anterior.y == -2))))) ||
                         (g.y == 1582 && g.m == 10 && g.d == 15 && anterior.d == 4);
        if (std::fabs(vuelta - x) > 0.5 / 86400.0 || !siguiente) {
            if (++fallos < 10) ADD_FAILURE() << "day " << w << ": " << Texto(f) << " after " << Texto(anterior);
        }
        anterior = g;
    }
    EXPECT_EQ(fallos, 0);
}

TEST(Calendario, SumarDiasAFecha) {
    struct Caso {
        Fecha desde;
        int n;
        Fecha hasta;
    };
    const Caso casos[] = {
        {{2000, 2, 28}, 1, {2000, 2, 29}},     // Gregorian 400-year leap
        {{1900, 2, 28}, 1, {1900, 3, 1}},      // Gregorian century, not leap
        {{1500, 2, 28}, 1, {1500, 2, 29}},     // Julian century, leap
        {{-5, 2, 28}, 1, {-5, 2, 29}},         // historical -5 is leap (-4 after raising)
        {{-4, 2, 28}, 1, {-4, 3, 1}},
        {{1999, 12, 31}, 1, {2000, 1, 1}},
        {{2000, 1, 1}, -1, {1999, 12, 31}},
        {{2000, 3, 1}, -1, {2000, 2, 29}},
        {{2000, 1, 1}, 366, {2001, 1, 1}},
        {{2001, 1, 1}, -366, {2000, 1, 1}},
        {{2000, 1, 1}, 0, {2000, 1, 1}},
        {{2000, 14, 1}, 0, {2001, 2, 1}},      // month beyond 12 carried into the year
        {{2000, 0, 31}, 1, {2000, 1, 1}},      // month 0 is December of the year before
    };
    for (const auto& c : casos) {
        std::int32_t y = c.desde.y, m = c.desde.m, d = c.desde.d;
        SumarDiasAFecha(y, m, d, c.n);
        EXPECT_EQ(Texto({y, m, d, 0, 0, 0}), Texto(c.hasta)) << Texto(c.desde) << " + " << c.n;
    }
}

TEST(Calendario, NumerosFueraDeRangoNoRompen) {
    // A year must fit 32 bits; beyond that the date stays at the last representable day.
    const double casos[] = {1e300, -1e300, NAN, INFINITY, -INFINITY, 7.1e11};
    for (double x : casos) {
        Fecha f = AFecha(x);
        EXPECT_GE(f.m, 1);
        EXPECT_LE(f.m, 12);
        EXPECT_GE(f.d, 1);
        EXPECT_LE(f.d, 31);
        EXPECT_GE(f.h, 0);
        EXPECT_LE(f.h, 24);
    }
    EXPECT_EQ(Texto(AFecha(NAN)), "1900-12-31 0:0:0");
}

}  // namespace

namespace {

TEST(Calendario, FarDayNumbersAreComputedNotWalked) {
    // Each took seconds when the date was reached a day at a time.
    for (double x : {1.1e11, -1.1e11, 6.9e11, 3.0e9}) {
        const Fecha f = AFecha(x);
        EXPECT_NEAR(FechaANumeroDia(f.y, f.m, f.d, f.h, f.mi, f.s), x, 1.0) << Texto(f);
    }
    const Fecha f = AFecha(FechaANumeroDia(19359100, 5, 3, 0, 0, 0));
    EXPECT_EQ(Texto(f), "19359100-5-3 0:0:0");
    EXPECT_TRUE(AnoEnCalendario(200000));
    EXPECT_FALSE(AnoEnCalendario(19359100));
    EXPECT_TRUE(NumeroDiaEnCalendario(FechaANumeroDia(200000, 12, 31, 0, 0, 0)));
    EXPECT_FALSE(NumeroDiaEnCalendario(1.1e11));
}

}  // namespace

// Two-digit years: one rule for every reader and filter of the program.
TEST(Calendario, AnoDeDosCifras) {
    const std::pair<int, int> casos[] = {{0, 2000}, {3, 2003}, {49, 2049}, {50, 1950}, {99, 1999},
                                         {1985, 1985}, {2024, 2024}, {-1, -1}};
    for (auto [aa, ano] : casos) EXPECT_EQ(AnoDeDosCifras(aa), ano) << aa;
}

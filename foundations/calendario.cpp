#include "foundations/calendario.h"

#include <cmath>

namespace {

using Real = long double;

// Gregorian from 1582-10-15 on, Julian before.
bool EsGregoriana(double y, double m, double d) {
    return y > 1582 || (y == 1582 && (m > 10 || (m == 10 && d >= 15)));
}

// Leap year under the calendar DiasDesde1900 applies to that year.
bool EsBisiesto(long long y) {
    if (y >= 1582) return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (y < 0) ++y;
    return y % 4 == 0;
}

int LargoMes(long long y, int m) { return (m == 2 && EsBisiesto(y)) ? 29 : DiasDelMes[m]; }

// Day numbers whose year still fits the 32-bit year of a calendar date.
constexpr double kLimiteNumeroDia = 7.0e11;

}  // namespace

// Every intermediate value is a whole number or a whole number and a half well
// inside the exact range of a double, so double arithmetic gives the same
// result as extended precision, without the cost of x87 rounding.
double DiasDesde1900(double year, double month, double day) {
    double y = year;
    if (year < 0) y = year + 1;
    double m = month;
    if (month < 3) {
        m = month + 12;
        y -= 1;
    }
    double b = 0;
    if (EsGregoriana(year, month, day)) {
        double a = std::trunc(y / 100);
        b = 2 - a + std::trunc(a / 4);
    }
    double c = y >= 0 ? std::trunc(365.25 * y) : std::trunc(365.25 * y - 0.75);
    double e = std::trunc(30.6001 * (m + 1));
    return b + (c - 694025) + e + day - 0.5;
}

double FechaANumeroDia(std::int32_t year, std::int32_t month, std::int32_t day,
                       std::int32_t hour, std::int32_t minute, std::int32_t second) {
    Real base = Real(DiasDesde1900(year, month, day)) - 364.5L;
    Real hora = (Real(hour) + (Real(minute) + Real(second) / 60) / 60) / 24;
    return static_cast<double>(base + hora);
}

void SumarDiasAFecha(std::int32_t& year, std::int32_t& month, std::int32_t& day, std::int32_t n) {
    long long y = year;
    int m = month, d = day;
    // A month outside 1..12 would index past the month table: carry it into the year.
    if (m < 1 || m > 12) {
        long long mm = m - 1LL;
        long long dy = mm >= 0 ? mm / 12 : -((-mm + 11) / 12);
        y += dy;
        m = static_cast<int>(mm - dy * 12) + 1;
    }
    long long pasos = n;
    for (; pasos > 0; --pasos) {
        if (++d > LargoMes(y, m)) {
            d = 1;
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
    }
    for (; pasos < 0; ++pasos) {
        if (--d < 1) {
            if (--m < 1) {
                m = 12;
                --y;
            }
            d = LargoMes(y, m);
        }
    }
    year = static_cast<std::int32_t>(y);
    month = m;
    day = d;
}

void NumeroDiaAFecha(double x, std::int32_t& year, std::int32_t& month, std::int32_t& day,
                     std::int32_t& hour, std::int32_t& minute, std::int32_t& second) {
    // Outside this range the year no longer fits its 32 bits.
    if (std::isnan(x)) x = 0.0;
    if (x > kLimiteNumeroDia) x = kLimiteNumeroDia;
    if (x < -kLimiteNumeroDia) x = -kLimiteNumeroDia;

    double t = x - std::floor(x);
    double w = x - t;

    // The calendar date of the whole day, computed directly (Julian before
    // 1582-10-15, Gregorian after) with floored divisions, which keep the
    // four- and four-hundred-year cycles exact before the Julian Day origin too.
    const long double z = static_cast<long double>(w) + 2415385.0L;  // Julian Day at noon
    long double a = z;
    if (z >= 2299161.0L) {
        const long double alfa = std::floor((z - 1867216.25L) / 36524.25L);
        a = z + 1.0L + alfa - std::floor(alfa / 4.0L);
    }
    const long double b = a + 1524.0L;
    const long double c = std::floor((b - 122.1L) / 365.25L);
    const long double d = std::floor(365.25L * c);
    const long double e = std::floor((b - d) / 30.6001L);
    std::int32_t dia = static_cast<std::int32_t>(b - d - std::floor(30.6001L * e));
    std::int32_t mes = static_cast<std::int32_t>(e < 14.0L ? e - 1.0L : e - 13.0L);
    long long anoAstronomico = static_cast<long long>(mes > 2 ? c - 4716.0L : c - 4715.0L);
    // Years before 0 count the historical way (the astronomers' -1 is -2).
    std::int32_t y = static_cast<std::int32_t>(anoAstronomico < 0 ? anoAstronomico - 1 : anoAstronomico);

    // The date must give the day number back; a slip of a day or two at the
    // calendar change is mended by stepping, never a long walk.
    auto diferencia = [&] {
        return static_cast<std::int32_t>(std::nearbyint(w - (DiasDesde1900(y, mes, dia) - 364.5)));
    };
    std::int32_t dif = diferencia();
    for (int i = 0; i < 3 && dif != 0 && dif >= -62 && dif <= 62; ++i) {
        SumarDiasAFecha(y, mes, dia, dif);
        dif = diferencia();
    }
    year = y;
    month = mes;
    day = dia;

    // Half a second and a millionth of a second, in hours: rounds to the second.
    double h = 24.0 * t + 0.00013888916666666666;
    double hh = std::trunc(h);
    double fm = (h - hh) * 60;
    double mm = std::trunc(fm);
    double ss = std::trunc((fm - mm) * 60);
    hour = static_cast<std::int32_t>(hh);
    minute = static_cast<std::int32_t>(mm);
    second = static_cast<std::int32_t>(ss);
}

std::int32_t AnoDeDosCifras(std::int32_t aa) {
    if (aa < 0 || aa > 99) return aa;
    return aa < 50 ? 2000 + aa : 1900 + aa;
}

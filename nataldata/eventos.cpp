/*
 * Turns lines of geophysical event files into natal-style records. The source's name yields a kind
 * letter, which selects the column layout both when a line is rewritten and when it is read back,
 * so both steps must get the same letter. Rewriting respaces packed dates and appends "\D>" with
 * value marks, a year mark and depth classes. Reading takes date, time and place by column from
 * the rewritten line, and the text after "\D>" goes into the description.
 */
#include "nataldata/eventos.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "foundations/calendario.h"
#include "foundations/utilidades.h"
#include "nataldata/campos.h"

namespace {

using campos_natales::Entero;
using campos_natales::Fijo;

constexpr std::size_t kLargoParte = 14;

// Columns a..b (from 1) of the line, shorter or empty when the line is.
std::string Col(const std::string& l, std::size_t a, std::size_t b) {
    // Columns outside the line give an empty string instead of an exception, so short lines read
    // as missing fields. Col("abc", 2, 9) starts at index 1 and takes 3 - 2 + 1 = 2 characters,
    // "bc".
    if (a < 1 || a > l.size() || b < a) return {};
    return l.substr(a - 1, std::min(b, l.size()) - a + 1);
}

std::string Parte(const std::string& prefijo, const std::string& texto) {
    std::string s = prefijo + texto;
    if (s.size() > kLargoParte) s.resize(kLargoParte);
    return s;
}

bool EsReal(const std::string& t, double& v) {
    bool ok = false;
    v = TextoAReal(t, 0.0, ok);
    return ok;
}

double RealOCero(const std::string& t) { return TextoAReal(t, 0.0); }
std::int32_t EnteroOCero(const std::string& t) { return TextoAEntero(t, 0); }

// The text after `marca` up to the next blank (or the end), at most 9 characters.
std::string TrasMarca(const std::string& l, const std::string& marca) {
    auto p = l.find(marca);
    if (p == std::string::npos) return {};
    p += marca.size();
    auto q = l.find(' ', p);
    std::string s = l.substr(p, q == std::string::npos ? std::string::npos : q - p);
    if (s.size() > 9) s.resize(9);
    return s;
}

}  // namespace

char ClaseDeEvento(const std::string& nombreFuente) {
    std::string n = MayusculasSinAcentos(Recortar(std::filesystem::path(nombreFuente).filename().string()));
    static const std::array<const char*, 10> prefijos = {"_Q", "_P", "_W", "__", "EANSS", "SFLUX_",
                                                         "KPAP1932", "DAYSSN", "SUDDEN", "_DST"};
    for (const char* p : prefijos) {
        if (n.rfind(p, 0) != 0) continue;
        std::string_view sp = p;
        if (sp == "EANSS") return 'e';
        if (sp == "KPAP1932") return 'K';
        // For the other prefixes the second character is the kind itself, such as F in "SFLUX_" or
        // U in "SUDDEN". EANSS and KPAP1932 need their own cases because this would give A and P,
        // which are already other kinds.
        return n[1];
    }
    return '?';
}

// The ranges overlap, so a depth can earn two marks: 10 gives " <SHALLOW> <UP>", 60 gives " DEEP
// <UP>" and 400 gives " DEEP <DE>". From 800 on just " DEEP" remains, and a negative depth gives
// nothing.
std::string ClasesDeProfundidad(double k) {
    std::string s;
    if (k >= 50) s += " DEEP";
    if (k >= 0 && k < 50) s += " <SHALLOW>";
    if (k >= 0 && k < 70) s += " <UP>";
    if (k >= 70 && k < 300) s += " <ME>";
    if (k >= 300 && k < 800) s += " <DE>";
    return s;
}

void ConvertirLineaEvento(char clase, std::string& l, std::string& valor, bool& saltar) {
    std::string p1, p2, p3;
    double profundidad = -1;
    bool valida = false;
    valor = " 1.0";
    saltar = false;

    switch (clase) {
    case 'e': {
        p1 = Parte("", Col(l, 56, 61));
        p2 = Parte("", Col(l, 49, 55));
        valor = p1;
        // x receives numbers that are tested and then thrown away. The depth in columns 49 to 55
        // is the one kept, and it counts only if the other four fields are numbers too.
        double x;
        valida = EsReal(Col(l, 17, 29), x) && EsReal(Col(l, 30, 38), x) && EsReal(Col(l, 39, 48), x) &&
                 EsReal(Col(l, 56, 61), x) && EsReal(Col(l, 49, 55), profundidad);
        // A day number beyond the calendar names no date: the line is passed over.
        if (EsReal(Col(l, 17, 29), x) && !NumeroDiaEnCalendario(x)) saltar = true;
        l = Col(l, 1, 61);
        break;
    }
    case 'F': {
        l += std::string(23, ' ');
        std::string flujo = Recortar(Col(l, 9, 17));
        if (flujo.empty() || flujo == ".") {
            flujo = "0.0";
            // Dates written as YYYYMMDD sort as text in calendar order, so a string comparison is
            // enough here.
            if (Col(l, 1, 8) >= "19470214") p3 = " SPARSE";
        } else {
            p3 = " CLEANDATA";
        }
        double x = 0;
        if (!EsReal(flujo, x)) {
            x = 0;
            p3 = " STRANGE CHARS";
        }
        valor = " " + Fijo(x, 5, 1);
        // Spreads the packed date so that LeerFechaEvento finds month and day in columns 6-7 and
        // 9-10: "19470214" becomes "1947 02 14".
        l = Col(l, 1, 4) + " " + Col(l, 5, 6) + " " + Col(l, 7, 8) + " " + Col(l, 9, 17);
        break;
    }
    case 'U':
        // Index 20 is column 21, the last digit of the minutes, so up to 1967 they are cut to
        // tens: 37 is read as 30. This must come before the line is rebuilt, because the columns
        // move then.
        if (l.size() >= 21 && Col(l, 2, 5) <= "1967") l[20] = '0';
        l = Col(l, 2, 5) + " " + Col(l, 9, 10) + " " + Col(l, 14, 15) + " " + Col(l, 18, 19) + " " + Col(l, 20, 21);
        break;
    case 'D':
        valor = " " + Col(l, 26, 37);
        p1 = Parte(" W=", Recortar(Col(l, 26, 37)));
        l = Col(l, 1, 4) + " " + Col(l, 10, 11) + " " + Col(l, 17, 18) + " " + Col(l, 24, 25);
        break;
    case 'K':
        valor = " " + Col(l, 26, 37);
        p1 = Parte(" W=", Recortar(Col(l, 26, 37)));
        p2 = Parte(" A=", Recortar(Col(l, 38, 44)));
        // Tested on the source line, before the rewrite below cuts it to 13 characters.
        saltar = !(l.size() > 44 && l[0] == '1');
        l = Col(l, 1, 4) + " " + Col(l, 10, 11) + " " + Col(l, 17, 18) + " " + Col(l, 24, 25);
        break;
    case 'A': {
        l += std::string(23, ' ');
        valor = " " + Col(l, 11, 15);
        p1 = Parte(" W=", Recortar(Col(l, 11, 15)));
        if (EnteroOCero(Col(l, 1, 4)) > 1848) p3 = " CLEAN";
        double x;
        saltar = !EsReal(valor, x);
        break;
    }
    case 'P':
    case 'W':
        p1 = Parte(" R=", Recortar(Col(l, 49, 54)));
        p2 = Parte(" K=", Recortar(Col(l, 42, 48)));
        p3 = " Q=?";
        valida = EsReal(Col(l, 42, 48), profundidad);
        break;
    case 'Q':
        valor = " " + Col(l, 46, 49) + " " + Col(l, 50, 59);
        p1 = Parte(" R=", Recortar(Col(l, 46, 49)));
        p2 = Parte(" K=", Recortar(Col(l, 50, 59)));
        p3 = Parte(" Q=", Recortar(Col(l, 44, 45)));
        valida = EsReal(Col(l, 50, 59), profundidad);
        break;
    default:
        break;
    }
    if (valor.size() > 20) valor.resize(20);

    // The right side is built before it is appended, so the year mark holds the line's first four
    // characters: a line starting with 1957 gets " y1957".
    l += "\\D>" + p1 + p2 + p3 + " y" + Col(l, 1, 4);
    if (valida) l += ClasesDeProfundidad(profundidad);
    if (l.size() > LargoLineaNatal) l.resize(LargoLineaNatal);
}

void ClasificarTerremoto(std::string& l, std::string& valor) {
    std::string r = TrasMarca(l, " R=");
    std::string k = TrasMarca(l, " K=");
    valor = " " + r + " " + k;
    if (valor.size() > 20) valor.resize(20);
    double profundidad;
    if (EsReal(k, profundidad)) {
        l += ClasesDeProfundidad(profundidad);
        if (l.size() > LargoLineaNatal) l.resize(LargoLineaNatal);
    }
}

void LeerFechaEvento(char clase, const std::string& l, TFichaNatal& p) {
    p.Segundo = 0;
    p.Anno = EnteroOCero(Col(l, 1, 4));
    p.Mes = EnteroOCero(Col(l, 6, 7));
    p.Dia = EnteroOCero(Col(l, 9, 10));
    // Built from the first ten columns for each kind. For 'e' the date fields are replaced further
    // down from the day number, and the name is not rebuilt.
    p.Nombre = "F" + Entero(p.Anno, 5) + "-" + Entero(p.Mes, 2) + "-" + Entero(p.Dia, 2);
    if (p.Nombre.size() > LargoNombreFicha) p.Nombre.resize(LargoNombreFicha);
    switch (clase) {
    case 'A':
    case 'F':
        // These kinds carry one value per day and no time, so they are placed at noon.
        p.Hora = 12;
        p.Minuto = 0;
        p.Latitud = p.Longitud = 0;
        break;
    case 'D':
    case 'K':
        p.Hora = EnteroOCero(Col(l, 12, 13));
        p.Minuto = 0;
        p.Latitud = p.Longitud = 0;
        break;
    case 'P':
    case 'W':
        p.Hora = EnteroOCero(Col(l, 12, 13));
        p.Minuto = EnteroOCero(Col(l, 15, 16));
        p.Segundo = static_cast<std::int32_t>(Trunc(RealOCero(Col(l, 18, 22))));
        p.Latitud = RealOCero(Col(l, 23, 31));
        p.Longitud = RealOCero(Col(l, 32, 41));
        break;
    case 'Q': {
        p.Hora = EnteroOCero(Col(l, 13, 14));
        p.Minuto = EnteroOCero(Col(l, 16, 17));
        p.Segundo = static_cast<std::int32_t>(Trunc(RealOCero(Col(l, 19, 23))));
        // The sign belongs to the whole angle, so the minutes are added to the absolute degrees:
        // -12 and 30 give -(12 + 0.5) = -12.5, where a plain sum would give -11.5.
        auto angulo = [](double grados, double minutos) {
            return (grados >= 0 ? 1.0 : -1.0) * (std::fabs(grados) + minutos / 60.0);
        };
        p.Latitud = angulo(RealOCero(Col(l, 25, 27)), RealOCero(Col(l, 29, 33)));
        p.Longitud = angulo(RealOCero(Col(l, 34, 37)), RealOCero(Col(l, 39, 43)));
        break;
    }
    case 'e':
        NumeroDiaAFecha(RealOCero(Col(l, 17, 29)), p.Anno, p.Mes, p.Dia, p.Hora, p.Minuto, p.Segundo);
        p.Latitud = RealOCero(Col(l, 30, 38));
        p.Longitud = RealOCero(Col(l, 39, 48));
        break;
    default:  // "U", "_"
        p.Hora = EnteroOCero(Col(l, 12, 13));
        p.Minuto = EnteroOCero(Col(l, 15, 16));
        p.Latitud = p.Longitud = 0;
        break;
    }
    p.Zona = p.Zona2 = 0;
    p.Valido = 1;
}

void LeerLineaEvento(char clase, const std::string& nombreFuente, const std::string& l, TFichaNatal& a,
                     TFichaNatal& p, std::string& descripcion) {
    p.Lugar = "<Geo>";
    p.Sexo = ' ';
    auto d = l.find("\\D>");
    descripcion = nombreFuente + "\\D>" + (d == std::string::npos ? std::string() : l.substr(d + 3));
    if (descripcion.size() > LargoDescripcion) descripcion.resize(LargoDescripcion);
    LeerFechaEvento(clase, l, p);
    // Events are filed at a fixed moment at the office.
    LeerBloqueNatal("\\A>2004- 1-22 15:48 -1.00" + Fijo(Oficina.Latitud, 7, 2) + Fijo(Oficina.Longitud, 8, 2) + "\\", a);
}

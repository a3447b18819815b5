/*
 * Builds fixed-column text in memory and checks what the derived-series code makes of it:
 * five-minute blocks of mean and variation from minute samples, differences between successive
 * ".HWN" readings, and the number fields the readers share. The text cases compare whole output
 * strings, so a changed blank or line end fails them. The cases about masks, output names and
 * missing files first create a CarpetaSolar, because the bare names given to the library resolve
 * inside that folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "entorno_solar.h"
#include "foundations/calendario.h"
#include "solarterrestrial/archivosst.h"
#include "solarterrestrial/ordenajusta.h"
#include "solarterrestrial/seriesderivadas.h"

using entorno_solar::CarpetaSolar;
using st::Fmt;

namespace {

// One observatory minute line of exactly 126 characters: year cols 1-4,
// month 10-11, day 17-18, hour 24-25, minute 31-32, value cols 103-111.
std::string LineaMinuto(int hora, int minuto, const std::string& valor, int dia = 14) {
    // The line starts at full length and each field overwrites blanks in place, so it stays at 126
    // characters while the fields fit their columns. Lines of 125 or 127 are skipped by the
    // reader.
    std::string l(126, ' ');
    auto poner = [&](std::size_t col, const std::string& t) { l.replace(col - 1, t.size(), t); };
    poner(1, "2026");
    poner(10, "12");
    poner(17, Fmt("%02d", dia));
    poner(24, Fmt("%02d", hora));
    poner(31, Fmt("%02d", minuto));
    poner(103, Fmt("%9s", valor.c_str()));
    return l;
}

// Puts CR LF after each line, the last included.
std::string Lineas(std::initializer_list<std::string> ls) {
    std::string r;
    for (const auto& l : ls) r += l + "\r\n";
    return r;
}

// One ".HWN" line: day cols 1-2, English month 4-6, year 8-11, time 13-17, value cols 108-112.
std::string LineaHWN(int dia, const char* mes, int anio, int hora, int valor) {
    // At 112 characters the value field is the very end of the line, and the five digits of 99999
    // fill columns 108 to 112 exactly.
    std::string l(112, ' ');
    auto poner = [&](std::size_t col, const std::string& t) { l.replace(col - 1, t.size(), t); };
    poner(1, Fmt("%02d", dia));
    poner(4, mes);
    poner(8, std::to_string(anio));
    poner(13, Fmt("%02d:00", hora));
    poner(108, Fmt("%5d", valor));
    return l;
}

}  // namespace

TEST(VentanasOscilar, OperacionesBasicas) {
    TVentanasOscilar v;
    EXPECT_EQ(MediaVentana(v), 0);
    EXPECT_EQ(VariacionMediaVentana(v), 0);
    // An empty window has no last time to compare with, so the sample is accepted.
    EXPECT_TRUE(ContinuaVentana(v, 1, 5));
    // The window holds five pairs, so the sixth push drops the oldest. The last time kept is then
    // 5, and the checks below measure from it.
    for (int i = 0; i < 6; ++i) EmpujarVentana(v, i * i, i);  // 0 drops out: 1 4 9 16 25
    EXPECT_TRUE(VentanaLlena(v));
    EXPECT_DOUBLE_EQ(MediaVentana(v), 11);
    EXPECT_DOUBLE_EQ(VariacionMediaVentana(v), 6);  // (3 + 5 + 7 + 9) / 4
    EXPECT_TRUE(ContinuaVentana(v, 1, 6));
    EXPECT_FALSE(ContinuaVentana(v, 1, 5));    // not later than the last time
    EXPECT_FALSE(ContinuaVentana(v, 1, 7.5));  // past the limit
    VaciarVentanas(v);
    EXPECT_FALSE(VentanaLlena(v));
}

TEST(Oscilar, CincoMinutosDanUnBloqueConMediaYVariacion) {
    std::string salida;
    // The variation is the mean of the absolute steps between neighbours: 2, 1, 4 and 3 add up to
    // 10, and 10 / 4 = 2.5. The mean is 60 / 5 = 12.
    OscilarTexto(Lineas({LineaMinuto(10, 0, "10.0"), LineaMinuto(10, 1, "12.0"), LineaMinuto(10, 2, "11.0"),
                         LineaMinuto(10, 3, "15.0"), LineaMinuto(10, 4, "12.0")}),
                 salida);
    // Mean 10:02 plus half a minute, minute truncated and padded with a blank.
    EXPECT_EQ(salida, "20261214 10 2" + Fmt(" %9.3f%7.3f", 12.0, 2.5) + "\r\n");
}

TEST(Oscilar, LineasYHuecosQueRompenElBloque) {
    struct Caso {
        const char* Nombre;
        std::string Texto;
        std::string Esperado;
    };
    // Block of the samples 10:05 to 10:09, whose mean time is 10:07.
    const std::string bloque59 = "20261214 10 7" + Fmt(" %9.3f%7.3f", 3.0, 0.0) + "\r\n";
    const std::string largo = LineaMinuto(10, 1, "3") + " ", corto = LineaMinuto(10, 1, "3").substr(0, 125);
    // In the gap case 10:03 comes two minutes after 10:01 and is itself lost, so the block runs
    // from 10:04 to 10:08 and is stamped 10:06. After 99999 the window is empty, so 10:05 is taken
    // at once. In the last case a window sliding by one sample would give more than two lines.
    const Caso casos[] = {
        {"125 y 127 caracteres no cuentan",
         Lineas({LineaMinuto(10, 0, "3"), corto, largo, LineaMinuto(10, 1, "3"), LineaMinuto(10, 2, "3"),
                 LineaMinuto(10, 3, "3"), LineaMinuto(10, 4, "3")}),
         "20261214 10 2" + Fmt(" %9.3f%7.3f", 3.0, 0.0) + "\r\n"},
        {"un hueco de dos minutos reinicia en la muestra siguiente",
         Lineas({LineaMinuto(10, 0, "9"), LineaMinuto(10, 1, "9"), LineaMinuto(10, 3, "3"), LineaMinuto(10, 4, "3"),
                 LineaMinuto(10, 5, "3"), LineaMinuto(10, 6, "3"), LineaMinuto(10, 7, "3"), LineaMinuto(10, 8, "3")}),
         "20261214 10 6" + Fmt(" %9.3f%7.3f", 3.0, 0.0) + "\r\n"},
        {"un valor 99999 vacía las ventanas",
         Lineas({LineaMinuto(10, 2, "9"), LineaMinuto(10, 3, "99999"), LineaMinuto(10, 5, "3"),
                 LineaMinuto(10, 6, "3"), LineaMinuto(10, 7, "3"), LineaMinuto(10, 8, "3"), LineaMinuto(10, 9, "3")}),
         bloque59},
        {"los bloques no se solapan",
         Lineas({LineaMinuto(10, 0, "1"), LineaMinuto(10, 1, "1"), LineaMinuto(10, 2, "1"), LineaMinuto(10, 3, "1"),
                 LineaMinuto(10, 4, "1"), LineaMinuto(10, 5, "3"), LineaMinuto(10, 6, "3"), LineaMinuto(10, 7, "3"),
                 LineaMinuto(10, 8, "3"), LineaMinuto(10, 9, "3")}),
         "20261214 10 2" + Fmt(" %9.3f%7.3f", 1.0, 0.0) + "\r\n" + bloque59},
    };
    for (const Caso& c : casos) {
        std::string salida;
        OscilarTexto(c.Texto, salida);
        EXPECT_EQ(salida, c.Esperado) << c.Nombre;
    }
}

TEST(Oscilar, LosArchivosDeLaMascaraEnOrdenYLaSalidaSinCarpetas) {
    CarpetaSolar carpeta;
    std::string b, a;
    // File b is written first but holds hour 11, so hour 10 on the first output line shows order
    // by name, not by creation.
    for (int m = 0; m < 5; ++m) {
        b += LineaMinuto(11, m, "2") + "\r\n";
        a += LineaMinuto(10, m, "1") + "\r\n";
    }
    entorno_solar::Escribir(carpeta.Ruta() / "obs_b.min", b);
    entorno_solar::Escribir(carpeta.Ruta() / "obs_a.min", a);
    // Valid samples under a name outside the mask: reading them would add a third line.
    entorno_solar::Escribir(carpeta.Ruta() / "otro.txt", a);
    OscilarArchivos("obs_*.min", "../sub/osc.zil");
    EXPECT_FALSE(fs::exists(carpeta.Ruta().parent_path() / "sub" / "osc.zil"));
    const auto lineas = entorno_solar::LineasDe(carpeta.Ruta() / "osc.zil");
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(lineas[0].substr(0, 13), "20261214 10 2");
    EXPECT_EQ(lineas[1].substr(0, 13), "20261214 11 2");
}

// An output named like one of the files the mask reads would replace it.
TEST(Oscilar, UnaSalidaQueEsUnaEntradaSeRechaza) {
    CarpetaSolar carpeta;
    std::string a;
    for (int m = 0; m < 5; ++m) a += LineaMinuto(10, m, "1") + "\r\n";
    entorno_solar::Escribir(carpeta.Ruta() / "obs_a.min", a);
    // The second spelling differs only in case and must be refused too. The content is read back
    // because the refusal has to come before the output replaces the input.
    for (const char* salida : {"obs_a.min", "OBS_A.MIN"}) {
        EXPECT_THROW(OscilarArchivos("obs_*.min", salida), std::runtime_error) << salida;
        std::string queda;
        ASSERT_TRUE(LeerArchivo(carpeta.Ruta() / "obs_a.min", queda));
        EXPECT_EQ(queda, a) << salida;
    }
    // The moving-mean filter of the same page command: input and output one file.
    entorno_solar::Escribir(carpeta.Ruta() / "manchas.txt", a);
    TContextoAjusta c;
    // The third argument holds the input and output names around a slash.
    EXPECT_THROW(DestinosAjustaPropios().Detrend("", "3", "manchas.txt/MANCHAS.TXT", c), std::runtime_error);
    std::string queda;
    ASSERT_TRUE(LeerArchivo(carpeta.Ruta() / "manchas.txt", queda));
    EXPECT_EQ(queda, a);
}

TEST(Derive, EscribeSoloTrasMenosDeUnDiaYLaDiferenciaRedondeada) {
    std::string salida;
    // A time so far back that the first line has no neighbour within a day and writes nothing.
    // Both variables carry the last good reading from one text to the next.
    double ultimoT = -1e32, ultimoV = 0;
    DerivarTextoHWN(LineaHWN(1, "JAN", 1964, 0, 10) + "\r\n" + LineaHWN(1, "JAN", 1964, 1, 25) + "\r\n" +
                        LineaHWN(1, "JAN", 1964, 2, 99999) + "\r\n" + LineaHWN(1, "JAN", 1964, 3, 20) + "\r\n",
                    salida, ultimoT, ultimoV);
    // 25 - 10 = 15 at 01:00. The 99999 writes nothing and leaves 25 as the last value, so 03:00
    // gives 20 - 25 = -5. The date is a two-digit year, a blank-padded month, day and hour.
    EXPECT_EQ(salida, "64 10101 15\r\n64 10103 -5\r\n");
    // The next file: its first line follows within a day, then one after a gap of two days.
    std::string segundo;
    // 30 - 20 = 10 needs the 20 kept from the first text; the line of 3 January comes 48 hours
    // later and writes nothing.
    DerivarTextoHWN(LineaHWN(1, "JAN", 1964, 4, 30) + "\r\n" + LineaHWN(3, "JAN", 1964, 4, 40) + "\r\n", segundo,
                    ultimoT, ultimoV);
    EXPECT_EQ(segundo, "64 10104 10\r\n");
}

TEST(Derive, UnArchivoQueFaltaParaYDejaLoEscrito) {
    CarpetaSolar carpeta;
    entorno_solar::Escribir(carpeta.Ruta() / "om196401.hwn",
                            LineaHWN(1, "JAN", 1964, 0, 10) + "\r\n" + LineaHWN(1, "JAN", 1964, 1, 12) + "\r\n");
    // The exception comes at a listed file absent from the folder, after om196401.hwn was read, so
    // the difference 12 - 10 = 2 must already be on disk.
    EXPECT_THROW(DerivarSeriesHWN(), std::runtime_error);
    EXPECT_EQ(entorno_solar::LeerTodo(carpeta.Ruta() / "hwn6397.mwn"), "64 10101 2\r\n");
    EXPECT_EQ(ArchivosDerivarHWN().size(), 28u);
    EXPECT_EQ(ArchivosDerivarHWN()[23], "om199307.hwn");
}

// The number fields every reader of this library shares: what reads as a
// number, what leaves the value as it was.
TEST(CamposNumericos, RealesEnterosYListas) {
    // A whole number may be written as 12.0 or 1e3. 3000000000 reads as a real but does not fit a
    // 32-bit int, so it is refused as a whole number.
    struct Caso {
        const char* campo;
        bool real;      // read as a real
        double valor;
        bool entero;    // read as a whole number
    } casos[] = {{"  12 ", true, 12, true},     {"-3", true, -3, true},       {"12.0", true, 12, true},
                 {"12.5", true, 12.5, false},   {" 1e3", true, 1000, true},   {".5", true, 0.5, false},
                 {"", false, 0, false},         {"   ", false, 0, false},      {"12abc", false, 0, false},
                 {"1 2", false, 0, false},      {"inf", false, 0, false},     {"nan", false, 0, false},
                 {"0x10", false, 0, false},     {"1e999", false, 0, false},   {"3000000000", true, 3e9, false}};
    for (const Caso& c : casos) {
        // No field in the table holds -7, so a refused field that still wrote to its variable
        // shows up.
        double v = -7;
        EXPECT_EQ(st::RealDeCampo(c.campo, v), c.real) << '"' << c.campo << '"';
        EXPECT_EQ(v, c.real ? c.valor : -7) << '"' << c.campo << '"';
        int n = -7;
        EXPECT_EQ(st::EnteroDeCampo(c.campo, n), c.entero) << '"' << c.campo << '"';
        // The cast runs only for rows marked as whole; 3e9 would not fit and the conversion would
        // be undefined.
        EXPECT_EQ(n, c.entero ? int(c.valor) : -7) << '"' << c.campo << '"';
    }
    // Columns from 1, cut at the end of the line.
    int n = 0;
    double v = 0;
    // The arguments are first column and width: three columns from 3 give " 42", while four take
    // in the x and the field is refused.
    EXPECT_TRUE(st::EnteroEnColumnas("ab 42x", 3, 3, n));
    EXPECT_EQ(n, 42);
    EXPECT_FALSE(st::RealEnColumnas("ab 42x", 3, 4, v));
    EXPECT_TRUE(st::RealEnColumnas("ab 4.5", 4, 10, v));
    EXPECT_EQ(v, 4.5);
    EXPECT_FALSE(st::RealEnColumnas("ab", 5, 2, v));
    // The first numbers of a line, blanks and tabs between, more may follow.
    double x[3] = {};
    // Three numbers are asked for, so the word after them does no harm; too few numbers, or a word
    // among them, fails the read.
    EXPECT_TRUE(st::LeerNumeros(" 1\t-2.5  3e1 trailing", x, 3));
    EXPECT_EQ(x[0], 1);
    EXPECT_EQ(x[1], -2.5);
    EXPECT_EQ(x[2], 30);
    EXPECT_FALSE(st::LeerNumeros("1 2", x, 3));
    EXPECT_FALSE(st::LeerNumeros("1 zz 3", x, 3));
}

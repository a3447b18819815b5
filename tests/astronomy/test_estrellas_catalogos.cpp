// Secondary star and sky-object catalogues and the two conversions at start.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "astronomy/catalogos.h"
#include "tests/astronomy/test_estrellas_ayuda.h"

using namespace pruebas_estrellas;

namespace {

// A fixed-column line: each text placed from its column (counted from 1).
std::string LineaColumnas(const std::map<int, std::string>& campos) {
    // The column is counted from 1 and the string from 0, hence col - 1: "05 41 00" at column 5
    // fills columns 5 to 12. A text that runs past column 130 lengthens the line, as 8 characters
    // at column 124 give 131.
    std::string l(130, ' ');
    for (const auto& [col, texto] : campos) l.replace(static_cast<std::size_t>(col - 1), texto.size(), texto);
    return l;
}

}  // namespace

// Right ascension is expected in degrees, hours times 15: 05:55:10.3 is 5.919528 h, or 88.7929.
// Colons, unit letters and blanks all separate the parts, the sign that splits field 3 applies to
// the whole declination, and missing minutes count as 0. A missing second value reads as 99, a
// class letter without a digit gets 0 ("GBIII" gives B0), and fields after the fifth change
// nothing.
TEST(CatalogoBarras, LineasValidasYRechazadas) {
    struct {
        const char* linea;
        bool ok;
        double alfa, delta;
        float v1, v2;
        char marca;
        const char* clase;
        const char* resto;
    } casos[] = {
        {"HR 1|Nombre|05:55:10.3+07:24:25|0.50 x 1.20|MK.5 III|otro", true, (5 + 55 / 60.0 + 10.3 / 3600) * 15,
         7 + 24 / 60.0 + 25 / 3600.0, 0.5f, 1.2f, 'M', "K5", "III"},
        {"a|b|05h55m10s-07 24 25|1.0|GBIII", true, (5 + 55 / 60.0 + 10 / 3600.0) * 15, -(7 + 24 / 60.0 + 25 / 3600.0),
         1.0f, 99.0f, 'G', "B0", "III"},
        {"a|b|12:00:00+00:30:00|  2.5   -0.3 |X", true, 180.0, 0.5, 2.5f, -0.3f, 'X', "", ""},
        {"a|b|05:55+07|1", false, 0, 0, 0, 0, ' ', "", ""},            // four fields
        {"a|b|x05:55+07|1|G", false, 0, 0, 0, 0, ' ', "", ""},         // field 3 not a number
        {"a|b|05:55:10 07:24|1|G", false, 0, 0, 0, 0, ' ', "", ""},    // no sign to split at
        {"a|b|05:55:10+07|1|G|6|7|8", true, (5 + 55 / 60.0 + 10 / 3600.0) * 15, 7.0, 1.0f, 99.0f, 'G', "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea);
        TEstrellaBarras e;
        ASSERT_EQ(LeerLineaYale(c.linea, e), c.ok);
        // A refused line promises nothing about e, so its fields are compared for accepted lines
        // only.
        if (!c.ok) continue;
        EXPECT_NEAR(e.AscensionRecta, c.alfa, 1e-9);
        EXPECT_NEAR(e.Declinacion, c.delta, 1e-9);
        EXPECT_FLOAT_EQ(e.Valor1, c.v1);
        EXPECT_FLOAT_EQ(e.Valor2, c.v2);
        EXPECT_EQ(e.Marca, c.marca);
        EXPECT_EQ(e.Clase, c.clase);
        EXPECT_EQ(e.Resto, c.resto);
    }
}

// Each row fills only the columns it needs, so blank columns are tested as well. "Gb" and "Gcl"
// are expected to come back as "B" and "K", while "Drk" and "Nb" stay as they are. The designation
// is split into prefix and number without the padding of "NGC  224", but "LG 3" yields no prefix
// and keeps its blank. With both sizes 0, magnitude 4.0 and surface brightness 5.0 give
// sqrt(exp(1)), about 1.6487.
TEST(CatalogoCieloProfundo, ColumnasYNombres) {
    struct {
        std::map<int, std::string> campos;
        const char* tipo;
        const char* prefijo;
        const char* designacion;
        double tamano;
    } casos[] = {
        {{{5, "05 41 00"}, {17, "-02 27 00"}, {30, "Drk"}, {35, "B33"}, {86, "6"}, {93, "4"}}, "Drk", "B", "33", 6.0},
        {{{5, "05 35 17.3"}, {17, "-05 23 28"}, {30, "Nb"}, {35, "M42"}, {52, "Orion Nebula"}, {78, "Ori"},
          {86, "0"}, {93, "0"}, {103, "4.0"}, {113, "5.0"}},
         "Nb", "M", "42", std::sqrt(std::exp(1.0))},  // no size: sqrt(exp(surface brightness - magnitude))
        {{{5, "00 42 44"}, {17, "+41 16 09"}, {30, "Gb"}, {35, "NGC  224"}, {86, "178"}, {93, "63"}}, "B", "NGC", "224",
         178.0},
        {{{5, "01 01 01"}, {17, "+01 01 01"}, {30, "Gcl"}, {35, "LG 3"}, {86, "1"}, {93, "1"}}, "K", "", " 3", 1.0},
    };
    for (const auto& c : casos) {
        const std::string l = LineaColumnas(c.campos);
        SCOPED_TRACE(l);
        TObjetoCielo o;
        ASSERT_TRUE(LeerLineaObjetoCielo(l, o));
        EXPECT_EQ(o.Tipo, c.tipo);
        EXPECT_EQ(o.Prefijo, c.prefijo);
        EXPECT_EQ(o.Designacion, c.designacion);
        EXPECT_NEAR(o.TamanoA, c.tamano, 1e-5);
    }
    // This line has no type, designation or magnitude: it must still be accepted, with the
    // magnitude reported as 99 and the notes trimmed of their blanks.
    TObjetoCielo o;
    ASSERT_TRUE(LeerLineaObjetoCielo(
        LineaColumnas({{5, "05 35 17.3"}, {17, "-05 23 28"}, {52, "Orion Nebula"}, {78, "Ori"}, {124, "  nota  "}}),
        o));
    EXPECT_NEAR(o.AscensionRecta, (5 + 35 / 60.0 + 17.3 / 3600) * 15, 1e-9);
    // The minus belongs to degrees, minutes and seconds together: -05 23 28 is -5.3911, not -5
    // plus the fraction.
    EXPECT_NEAR(o.Declinacion, -(5 + 23 / 60.0 + 28 / 3600.0), 1e-9);
    EXPECT_EQ(o.OtroNombre, "Orion Nebula");
    EXPECT_EQ(o.Constelacion, "Ori");
    EXPECT_EQ(o.Notas, "nota");
    EXPECT_FLOAT_EQ(o.Magnitud, 99.0f);

    EXPECT_FALSE(LeerLineaObjetoCielo("", o));
    EXPECT_FALSE(LeerLineaObjetoCielo("      ", o));
    EXPECT_FALSE(LeerLineaObjetoCielo(LineaColumnas({{5, "05 3x 17.3"}}), o));
    EXPECT_FALSE(LeerLineaObjetoCielo("    05 3", o));  // too short for columns 9 and 11
}

// The heading line holds no position and must be passed over rather than end the search. B33 lies
// at 05 41 00, which is 5.68333 h times 15 = 85.25 degrees, and at -02 27 00, which is -2.45.
TEST_F(EntornoEstrellas, BuscarEnCatalogoPorNombre) {
    Trabajo("DuCielDS.txt",
            Lineas({"cabecera sin datos",
                    LineaColumnas({{5, "05 35 17.3"}, {17, "-05 23 28"}, {30, "Nb"}, {35, "NGC 1976"}}),
                    LineaColumnas({{5, "05 41 00"}, {17, "-02 27 00"}, {30, "Drk"}, {35, "B33"}})}));
    for (const char* nombre : {"B33", "b33"}) {
        SCOPED_TRACE(nombre);
        double a = 0, d = 0;
        std::string ta, td;
        ASSERT_TRUE(BuscarEnCatalogo("DuCielDS.txt", nombre, a, ta, td, d));
        EXPECT_NEAR(a, 85.25, 1e-9);
        EXPECT_NEAR(d, -2.45, 1e-9);
        // The text forms are right-aligned in nine characters with four decimals.
        EXPECT_EQ(ta, "  85.2500");
        EXPECT_EQ(td, "  -2.4500");
    }
    double a, d;
    std::string ta, td;
    // File and object names both match regardless of case, and "ngc1976" finds "NGC 1976" although
    // the catalogue has a blank inside the name.
    EXPECT_TRUE(BuscarEnCatalogo("duciELds.TXT", "ngc1976", a, ta, td, d));
    // An object that is not listed and a catalogue that does not exist give the same answer,
    // false, so a caller cannot tell them apart by it.
    EXPECT_FALSE(BuscarEnCatalogo("DuCielDS.txt", "M42", a, ta, td, d));
    EXPECT_FALSE(BuscarEnCatalogo("NoExiste.txt", "B33", a, ta, td, d));
}

// The longitude is the start of the sign plus degrees and minutes: 09GEM47 is 60 + 9 + 47/60 =
// 69.7833. The right ascension 4h35.9m becomes 4.59833 h times 15 = 68.975 degrees. Parentheses
// around the star's letter are dropped and the class letter is raised to a capital.
TEST(CatalogoTexto, LineasConPosiciones) {
    TEstrellaTexto e;
    ASSERT_TRUE(LeerLineaEstrella("Aldebaran;Taurus (alpha);xx;0.85;k III;texto;09GEM47;-5.47;4h35.9m;16.51", e));
    EXPECT_EQ(e.Nombre, "Aldebaran");
    EXPECT_EQ(e.Constelacion, "Taurus alpha");
    EXPECT_FLOAT_EQ(e.Magnitud, 0.85f);
    EXPECT_EQ(e.Clase, 'K');
    EXPECT_NEAR(e.Longitud, 69.7833, 1e-4);
    EXPECT_FLOAT_EQ(e.Latitud, -5.47f);
    EXPECT_NEAR(e.AscensionRecta, (4 + 35.9 / 60) * 15, 1e-4);
    EXPECT_FLOAT_EQ(e.Declinacion, 16.51f);
    EXPECT_FALSE(e.Canopus);
    EXPECT_EQ(ColumnasEstrella(e), "Aldebaran Taurus alpha");

    struct {
        const char* linea;
        bool ok;
    } casos[] = {
        {"CANOPUS;Carina;xx;-0.7;F;t;14CAN58;-75.8;6h24;-52.7", true},
        {"X;Y;z;0.8;K;t;09GEM47;-5.4;435;16.5", false},    // right ascension without "h"
        {"X;Y;z;0.8;K;t;09GEM47;-5.4;h35;16.5", false},    // "h" in the first place
        {"X;Y;z;0.8;K;t;09XYZ47;-5.4;4h35;16.5", false},   // unknown sign
        {"X;Y;z;;K;t;09GEM47;-5.4;4h35;16.5", false},      // no magnitude
        {"X;Y;z;0.8;K;t;09GEM47;-5.4;4h35", false},         // no declination
        {"X;Y;z;9e56;K;t;09GEM47;-5.4;4h35;16.5", false},   // magnitude past a float
        {"X;Y;z;0.8;K;t;09GEM47;-5.4;4h35;1e39", false},    // declination past a float
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea);
        EXPECT_EQ(LeerLineaEstrella(c.linea, e), c.ok);
    }
    // The loop has passed e through every row, so the first line is read again before its flag is
    // checked.
    LeerLineaEstrella(casos[0].linea, e);
    EXPECT_TRUE(e.Canopus);
}

// NaturalezaPlanetariaLetras gives the letters in a fixed order whatever the text says: "JUP/MAR"
// and "Mars and Jupiter" both yield "mj". NaturalezaPlanetaria follows the text when two planets
// are named, so "JUP/MAR" becomes "jm", but the row with three planets keeps the fixed order:
// "SAT/VEN/MOO" stays "lvs".
TEST(TablasDeEstrellas, NaturalezaYClase) {
    struct {
        const char* texto;
        const char* letras;
        const char* ordenadas;
    } casos[] = {
        {"JUP/MAR", "mj", "jm"},
        {"Mars and Jupiter", "mj", "mj"},
        {"Saturn, Mercury", "hs", "sh"},
        {"SAT/VEN/MOO", "lvs", "lvs"},
        {"nada", "", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(NaturalezaPlanetariaLetras(c.texto), c.letras) << c.texto;
        EXPECT_EQ(NaturalezaPlanetaria(c.texto), c.ordenadas) << c.texto;
    }
    EXPECT_EQ(PalabraDePlaneta('j'), "JUP");
    EXPECT_EQ(PalabraDePlaneta('l'), "MOO");
    EXPECT_EQ(PalabraDePlaneta('x'), "???");

    struct {
        const char* clase;
        double indice;
    } clases[] = {{"K5", 6.5}, {"X", 8.4}, {"B", 2.4}, {"", 8.4}, {"W3", 0.3}, {"M0III", 7.0}};
    // The expected index is a whole number for the letter plus a tenth of the digit: K5 is 6 + 0.5
    // and W3 is 0 + 0.3. A missing digit counts as 0.4, so "B" is 2.4, and an unknown or missing
    // letter counts as 8, so "X" and the empty text are both 8.4.
    for (const auto& c : clases) EXPECT_NEAR(IndiceClaseEspectral(c.clase), c.indice, 1e-12) << c.clase;
}

// The target holds the longitude counted from 0 Aries, not the degree within the sign: LE 03 is
// 120 + 3 = 123 and PI 29 is 330 + 29 = 359. Lines keep their source order, latitude moves ahead
// of magnitude, and the word between the two numbers may be absent, as in the Alcyone line. Each
// rejected line breaks one rule, so a reader that grows more lenient shows up as an extra output
// line.
TEST_F(EntornoEstrellas, ListaPorSignosAPtolemy) {
    Trabajo("FixedStr.txt", Lineas({"  AR 05 Deneb Kaitos 2.2 x -20.3 SAT  ",
                                    "PI 29 Scheat 2.6 y 31.1 MAR/MER",
                                    "TA 10 Alcyone 3.0 4.0 JUP/MOO",
                                    "LE 03 Ma(x): 1.5 a 0.5 VEN",
                                    "XX 05 Foo 1 a 2 SAT",    // unknown sign code
                                    "ARX05 Foo 1 a 2 SAT",    // no blank after the code
                                    "AR xx Foo 1 a 2 SAT",    // degrees are no integer
                                    "AR 05 Foo 1 a 2 SA3",    // nature with a digit
                                    "AR 05 Foo 1 SAT",        // too few words after the magnitude
                                    "ar", ""}));
    ConvertirCatalogoFijas("FixedStr.txt", "Ptolemy.txt");
    // resize pads short texts with blanks and would also cut long ones, which gives the fixed
    // column widths of the target.
    auto relleno = [](std::string s, std::size_t n) {
        s.resize(n, ' ');
        return s;
    };
    const std::string esperado =
        Lineas({relleno("Aries", 12) + "    5.0  -20.3    2.2 " + relleno("Deneb Kaitos", 30) + " " + relleno("SAT", 15),
                relleno("Piscis", 12) + "  359.0   31.1    2.6 " + relleno("Scheat", 30) + " " + relleno("MAR/MER", 15),
                relleno("Tauro", 12) + "   40.0    4.0    3.0 " + relleno("Alcyone", 30) + " " + relleno("JUP/MOO", 15),
                relleno("Leo", 12) + "  123.0    0.5    1.5 " + relleno("Ma(x):", 30) + " " + relleno("VEN", 15)});
    EXPECT_EQ(LeerTrabajo("Ptolemy.txt"), esperado);

    // Without the source the old target stays.
    std::filesystem::remove(carpeta_ / "FixedStr.txt");
    Trabajo("Ptolemy.txt", "anterior");
    ConvertirCatalogoFijas("FixedStr.txt", "Ptolemy.txt");
    EXPECT_EQ(LeerTrabajo("Ptolemy.txt"), "anterior");
}

TEST_F(EntornoEstrellas, FichasDescriptivasARobson) {
    // Without any page file nothing is written.
    Trabajo("robson.txt", "anterior");
    ConvertirFichasDescriptivas("", "ZZstar", ".txt");
    EXPECT_EQ(LeerTrabajo("robson.txt"), "anterior");

    // The page covers the clean-up of every label: the name ends before the quoted epithet, "K.5"
    // loses its point, "var." turns into the V column, and blanks and the minute mark vanish from
    // the positions. "09 Gemini 47" becomes "09Gemini47" and is then cut to nine characters, hence
    // "09Gemini4" in the expected line.
    std::vector<std::string> pagina = {
        "Fixed stars IN ALPHABETICAL ORDER",
        "Fixed star: ALDEBARAN \"The Follower\", Alpha Tauri.",
        "Constellation: Alpha (a) Taurus - the Bull.",
        "Spectral class: K.5",
        "Magnitude: 1.06 var.",
        "Planetary nature: Mars.",
        "Longitude 2000: 09 Gemini 47",
        "Latitude: -05 28'",
        "Right ascension: 04h 35m",
        "Declination 2000: +16 30'",
        "texto", "texto", "texto",
        "Listed IN RIGHT ASCENSION ORDER",
        // A block of 12 lines or fewer gives nothing.
        "Fixed star: CORTA", "x", "y",
    };
    Trabajo("ZZstar1.txt", Lineas(pagina));
    // A block that runs to the end of its file, with labels missing.
    std::vector<std::string> segunda = {"Fixed star: DENEB KAITOS, Beta Ceti"};
    // Twelve fillers and the heading make 13 lines, just above the length that gives nothing.
    for (int i = 0; i < 12; ++i) segunda.push_back("relleno");
    Trabajo("ZZstar3.txt", Lineas(segunda));

    // Page 2 does not exist, so the conversion must go on past a gap in the numbering to reach
    // page 3. Comparing the whole file also proves that the old text has been replaced.
    ConvertirFichasDescriptivas("", "ZZstar", ".txt");
    auto r = [](std::string s, std::size_t n) {
        s.resize(n, ' ');
        return s;
    };
    // Missing labels show "no encontrado" trimmed to each column. The four position columns drop
    // the blank first and keep nine characters, which leaves "noencontr".
    EXPECT_EQ(LeerTrabajo("robson.txt"),
              Lineas({r("ALDEBARAN", 18) + ";" + r("Alpha", 26) + ";K5 ;1.06  ; V ;" + r("Mars", 10) +
                          ";09Gemini4;-0528;04h35m;+1630",
                      r("DENEB KAITOS", 18) + ";" + r("no encontrado", 26) + ";no ;no    ;   ;" + r("no", 10) +
                          ";noencontr;noencontr;noencontr;noencontr"}));
}

TEST_F(EntornoEstrellas, InicioDeCatalogos) {
    // Both names start out wrong so that the checks below prove the start routine sets them
    // itself.
    ArchivoEstrellas = "otro.mod";
    ArchivoMansionesLongitud = "otro.txt";
    Trabajo("FixedStr.txt", Lineas({"AR 05 Deneb Kaitos 2.2 x -20.3 SAT"}));
    std::vector<std::string> pagina = {"Fixed star: VEGA"};
    for (int i = 0; i < 13; ++i) pagina.push_back(".");
    // The page name differs in case from the "ZZstar" and ".txt" used above, so it is found only
    // if the start routine ignores case.
    Trabajo("zzSTAR9.TXT", Lineas(pagina));
    IniciarCatalogosEstrellas();
    EXPECT_EQ(ArchivoEstrellas, "starsNEW.mod");
    EXPECT_EQ(ArchivoMansionesLongitud, "BenEzra.txt");
    // The opening characters are enough to show that both conversions ran; the tests above check
    // the full line formats.
    EXPECT_EQ(LeerTrabajo("Ptolemy.txt").substr(0, 5), "Aries");
    EXPECT_EQ(LeerTrabajo("robson.txt").substr(0, 5), "VEGA ");
}

// Malformed lines are refused or read with defaults, never a crash or an exception.
TEST(LineasMalformadas, NingunLectorFalla) {
    const std::string largo(600, 'x');
    const std::string lineas[] = {
        "", " ", ";", ";;;;;;;;;;;;;;", "|", "||||||||", "+-", "*", "**;*;*;r;*|*|*", "1|2|3+|4|5",
        "1|2|+3|4|5", "a|b|9-|x y z|.", "0000000000", "\x01\x02\xff\xfe", largo, largo + ";" + largo,
        "12 XX 99;b;r;b", "X;Y;z;w;v;u;99ZZZ99;q;hhh;p", std::string(130, '9'), "LE 0", "AR  x"};
    for (const std::string& l : lineas) {
        SCOPED_TRACE(l.substr(0, 40));
        // The records are created anew for each line, so the length checks see only what this line
        // has put into them.
        TEstrellaFija e;
        std::string c1, c2;
        TEstrellaBarras b;
        TObjetoCielo o;
        TEstrellaTexto t;
        // The results are ignored on purpose, because some of these lines may be refused and
        // others read with defaults. What counts is that no reader throws and that the texts stay
        // within their widths.
        EXPECT_NO_THROW({
            LeerCatalogoEstrellas(l, e, c1, c2);
            LeerLineaYale(l, b);
            LeerLineaObjetoCielo(l, o);
            LeerLineaEstrella(l, t);
            NaturalezaPlanetaria(l);
            IndiceClaseEspectral(l);
        });
        EXPECT_LE(e.Nombre.size(), 18u);
        EXPECT_LE(e.Designacion.size(), 4u);
        EXPECT_LE(e.Constelacion.size(), 3u);
        EXPECT_LE(e.Clase.size(), 6u);
        EXPECT_LE(e.Referencia.size(), 4u);
        EXPECT_LE(o.Notas.size(), 100u);
        EXPECT_LE(t.Nombre.size(), 18u);
    }
}

TEST_F(EntornoEstrellas, ArchivosMalformadosNoDetienenNada) {
    // The lines are control bytes, bare separators, a text of 400 characters and sign codes cut
    // off at different points, so that each step of a line reader can run out of input.
    const std::string basura = Lineas({"\x01\x02", ";;;", std::string(400, 'x'), "AR", "AR 05", "AR 05 ", "|||||"});
    Trabajo("FixedStr.txt", basura);
    Trabajo("ZZstar1.txt", basura);
    Datos("BenEzra.txt", basura);
    Datos("ChinaMor.txt", basura);
    Datos("ArabeMor.txt", basura);
    EXPECT_NO_THROW(IniciarCatalogosEstrellas());
    // No line of the garbage qualifies as a star, so the converted list must hold nothing.
    EXPECT_EQ(LeerTrabajo("Ptolemy.txt"), "");
    EXPECT_NO_THROW(CargarCatalogoPrincipal());
    // Without a usable line the main catalogue must report no mansions and an ayanamsa of 23.45.
    // The fixture does not reset these two values, so the load itself has to set them.
    EXPECT_EQ(NumMansionesLongitud, 0);
    EXPECT_DOUBLE_EQ(AyanamsaMansiones, 23.45);
    EXPECT_NO_THROW(CargarTodasMansiones());
    // The reader takes a bare pointer and cannot know the array's size; it reports 28 entries, so
    // there must be room for that many.
    std::array<TPuntoGenerico, 28> p;
    std::int32_t n = 0;
    EXPECT_NO_THROW(LeerCatalogoMansiones("ChinaMor.txt", p.data(), n));
    // Unlike the main catalogue, this reader reports the full 28 even when the file gives it
    // nothing usable.
    EXPECT_EQ(n, 28);
    // The source files contain a line of 400 characters, yet each stored list must stay within
    // 255.
    for (const auto& c : CatalogosMansiones)
        for (const auto& l : c.Listas) EXPECT_LE(l.size(), 255u);
}

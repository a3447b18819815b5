// The biography builder: the readers of each pass on texts, then the three
// passes over a folder of small saved pages (written here, in the shape of
// the pages the builder was made for) and "math.dat" read back through the
// natal-data stream.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "tests/comun/entorno.h"
#include "experiments/biografias.h"
#include "foundations/estadoinicial.h"
#include "nataldata/archivonatal.h"

namespace {

namespace ee = entorno;

// Follows biography pages on their way to natal records, first through the single readers and then
// through whole runs on files. Pagina builds the small page the tests feed in; an empty argument
// leaves its line out, which is how pages without a mark are made. GenerarBiografias turns a
// folder of pages into "math.dtz", and only after that file is renamed to "math.dtt" does a
// further run fill "math.dtc" and "math.dat". The fixture saves and restores the global record
// source, which these runs change, and LeerMathDat reads the records back.
std::string Pagina(const std::string& nombre, const std::string& nacido, const std::string& muerto) {
    std::string p = "<html><head>\n<title>Pagina</title>\n</head>\n<body>\n";
    p += "<p><a href=\"index.html\">Index</a></p>\n";
    if (!nombre.empty()) p += "Biography of " + nombre + "\n";
    if (!nacido.empty()) p += "<b>Born:</b> <font color=\"green\"> " + nacido + "</font><br>\n";
    if (!muerto.empty()) p += "<b>Died:</b> <font color=\"purple\"> " + muerto + "</font><br>\n";
    p += "<p>Text of the biography.</p>\n</body></html>\n";
    return p;
}

TEST(Biografias, LineasDeUnaPagina) {
    struct Caso {
        std::string pagina;
        bool hay;
        bool conMuerte;
    };
    std::string larga = "x\n";
    for (int i = 0; i < 20; ++i) larga += "relleno\n";
    larga += "<h2>Biography of Tarde</h2>\n<b>Born:</b> x\n";
    const Caso casos[] = {
        {Pagina("Ada Lovelace", "10 December 1815 in London", "27 November 1852 in London"), true, true},
        {Pagina("Sin Nacimiento", "", "1 May 1900 in Roma"), false, false},  // "Died:" but no "Born:"
        {Pagina("Sin Muerte", "3 March 1950 in Lima", ""), true, false},
        {Pagina("", "3 March 1950 in Lima", "4 April 2000 in Lima"), false, false},
        {"<a href=\"BiogIndex.html\">Biography index</a>\n<b>Born:</b> y\n", false, false},
        {larga, false, false},  // the marks past the first 20 lines are not read
        {"", false, false},
    };
    for (const Caso& c : casos) {
        const auto l = LineasDePaginaBiografia(c.pagina);
        ASSERT_EQ(l.has_value(), c.hay) << c.pagina;
        if (!l) continue;
        EXPECT_NE((*l)[0].find("Biography of"), std::string::npos);
        EXPECT_NE((*l)[1].find("Born:"), std::string::npos);
        // The death line is optional: its place in the result stays empty, while a missing name or
        // birth line rejects the whole page.
        EXPECT_EQ((*l)[2].empty(), !c.conMuerte);
    }
    // The last line holding each mark, cut to 132 characters.
    const auto l = LineasDePaginaBiografia("Biography A\nBiography B" + std::string(200, 'b') + "\nBorn: 1\nBorn: 2\n");
    ASSERT_TRUE(l);
    // The second biography line has 11 + 200 = 211 characters, so the cut at 132 is really
    // exercised.
    EXPECT_EQ((*l)[0].size(), 132u);
    EXPECT_EQ((*l)[0].substr(0, 11), "Biography B");
    EXPECT_EQ((*l)[1], "Born: 2");
}

TEST(Biografias, FechaYLugar) {
    struct Caso {
        const char* texto;
        const char* fecha;
        const char* lugar;
        bool ok;
    };
    const Caso casos[] = {
        {"10 December 1815 in London, England</font><br>", "10 December 1815", "London, England", true},
        {"March 1850 in Paris<br>more", "March 1850", "Paris", true},
        {"1850 in Paris", "1850", "Paris", false},  // a bare year: six characters or fewer
        {"12 May 1777", "12 May 1777", "", true},
        {"123456789012345678901234567890 in X", "123456789012345678901234", "X", true},
        {"", "", "", false},
    };
    for (const Caso& c : casos) {
        // The text is split at " in "; the place ends at the first tag, and without " in " the
        // whole text is the date. A date is cut at 24 characters, as the 30-digit case shows.
        const TFechaLugar r = SepararFechaLugar(c.texto);
        EXPECT_EQ(r.Ok, c.ok) << c.texto;
        EXPECT_EQ(r.Fecha, c.fecha) << c.texto;
        // The place is compared for accepted dates only, so the "Paris" beside the bare year is
        // not checked.
        if (c.ok) {
            EXPECT_EQ(r.Lugar, c.lugar) << c.texto;
        }
    }
}

TEST(Biografias, EntidadesYReemplazos) {
    EXPECT_EQ(QuitarEntidades("Ren&eacute; M&ouml;bius"), "Rene Mobius");
    // Only the first of each entity goes.
    EXPECT_EQ(QuitarEntidades("&eacute;&eacute;"), "e&eacute;");
    // Accents are dropped for the lower-case entities here, while the capital one passes through
    // unchanged.
    EXPECT_EQ(QuitarEntidades("&agrave;&iuml;&ugrave;&Eacute;"), "aiu&Eacute;");
    EXPECT_EQ(QuitarEntidades("sin nada"), "sin nada");
    EXPECT_EQ(ReemplazarEnLineaBio("abcabc", "b", "XY"), "aXYcabc");
    // Replacing one "a" by "b" keeps the length at 140, so the 132 comes from the cut applied to
    // the result.
    EXPECT_EQ(ReemplazarEnLineaBio(std::string(140, 'a'), "a", "b").size(), 132u);
    // An empty search text must return the line as it was, not match at its start.
    EXPECT_EQ(ReemplazarEnLineaBio("abc", "", "x"), "abc");
}

TEST(Biografias, LeerFecha) {
    struct Caso {
        const char* texto;
        const char* fecha;
        const char* lugar;
    };
    // Month names may be short and in lower case: "nov" gives 11. The words before the comma are
    // taken in order, so a lone year lands in the day's place.
    const Caso casos[] = {
        {"12 March 1850, Paris, France", "12/03/1850", "Paris, France"},
        {"March 1850, Rome", "01/03/1850", "Rome"},       // no day: 01
        {"1850, ", "1850/00/1901", ""},                   // a bare year: the day, month 00, year 1901
        {"5 Foo 1900, X", "5/00/1900", "X"},             // no month name: 00
        {"27 nov 1852", "27/11/1852", ""},
        {"", "01/00/1901", ""},
    };
    for (const Caso& c : casos) {
        const TFechaBiografia r = LeerFechaBiografia(c.texto);
        EXPECT_EQ(r.Fecha, c.fecha) << c.texto;
        EXPECT_EQ(r.Lugar, c.lugar) << c.texto;
    }
}

TEST(Biografias, SegundaPasada) {
    auto grupo = [](const std::string& nombre, const std::string& nacido, const std::string& muerto) {
        // A group is four lines: a blank one, name, birth and death. Without a death the fourth
        // line is still written, empty, so that the following group starts where the reader
        // expects it.
        return "\r\nBiography of " + nombre + "\r\n<b>Born:</b> <font color=\"green\"> " + nacido +
               "</font>\r\n" + (muerto.empty() ? std::string() : "<font color=\"purple\"> " + muerto) + "\r\n";
    };
    std::string dtt;
    dtt += grupo("Ren&eacute; Desc&eacute;rtes", "31 March 1596 in La Haye, France", "11 Feb 1650 in Stockholm");
    dtt += grupo("Gauss\"><img src=\"g.jpg\">", "30 April 1777 in Brunswick<br>", "23 Feb 1855 in Göttingen");
    dtt += grupo("Sin Muerte", "3 March 1950 in Lima", "");               // no purple mark
    dtt += grupo("Solo Anio", "1850 in Paris", "1900 in Paris");          // bare birth year
    dtt += grupo("Hacia", "about 1200 in Pisa", "1250 in Pisa");          // "about"
    dtt += "\r\n<h2>Index</h2>\r\nx\r\ny\r\n";                           // no "Biography of "
    TCuentasBiografia n;
    const std::string dtc = ProcesarTextoBiografias(dtt, n);
    EXPECT_EQ(n.Leidos, 6);
    // The group without a purple mark and the index fail on syntax, leaving 6 - 2 = 4.
    EXPECT_EQ(n.Sintaxis, 4);
    // The bare birth year and "about" pass the syntax but not the birth date, leaving 4 - 2 = 2.
    EXPECT_EQ(n.Personas, 2);
    // The name line holds "&eacute;" twice and only the first is replaced, so the surname keeps
    // its entity. In the Gauss group the image markup and the "<br>" are gone, and " in " has
    // become a comma.
    const std::string esperado =
        "\r\nRene Desc&eacute;rtes\r\n31 March 1596, La Haye, France\r\n11 Feb 1650, Stockholm\r\n"
        "\r\nGauss\r\n30 April 1777, Brunswick\r\n23 Feb 1855, Göttingen\r\n"
        "\r\nLeidos          6\r\nOk Sintaxis     4\r\nOk Born         2\r\n";
    EXPECT_EQ(dtc, esperado);
}

class PasadasBiografia : public ::testing::Test {
protected:
    // The globals are saved before they are touched, because a run leaves the record source at
    // "math.dat" and would pass that on to later tests. Starting from "cartas.dat" lets a test see
    // that switch.
    void SetUp() override {
        archivo_ = ArchivoFuenteRegistros;
        carpetaNatal_ = CarpetaFuenteNatal;
        CarpetaFuenteNatal.clear();
        ArchivoFuenteRegistros = "cartas.dat";
    }
    void TearDown() override {
        ArchivoFuenteRegistros = archivo_;
        CarpetaFuenteNatal = carpetaNatal_;
    }
    // Being a member, the folder is made before SetUp and removed after TearDown, and each test
    // gets a new one.
    ee::CarpetaPropia carpeta;

    struct Leido {
        std::string nombre, lugar, descripcion;
        int anno, mes, dia;
    };
    // Points the global source at "math.dat" and reads until the stream gives no more records. A
    // file that cannot be opened yields an empty list, so callers check the size before indexing.
    std::vector<Leido> LeerMathDat() {
        std::vector<Leido> r;
        ArchivoFuenteRegistros = "math.dat";
        if (!AbrirFuenteRegistros("")) return r;
        TFichaNatal a, m;
        std::int64_t pos;
        std::string desc, valor, linea;
        while (LeerSiguienteRegistro(a, m, "", pos, desc, valor, linea))
            r.push_back({m.Nombre, m.Lugar, desc, m.Anno, m.Mes, m.Dia});
        return r;
    }

private:
    std::string archivo_, carpetaNatal_;
};

TEST_F(PasadasBiografia, TresPasadasYRenombrar) {
    const fs::path paginas = carpeta.Ruta() / "biografias";
    ee::Escribir(paginas / "Lovelace.htm", Pagina("Ada Lovelace", "10 December 1815 in London, England",
                                                  "27 November 1852 in Marylebone, London"));
    ee::Escribir(paginas / "Mobius.htm", Pagina("August M&ouml;bius", "November 1790 in Schulpforta, Saxony",
                                                "26 Sept 1868 in Leipzig"));
    // Saved by a browser: ".html" is read as ".htm" is.
    ee::Escribir(paginas / "Euler.html", Pagina("Leonhard Euler", "15 April 1707 in Basel", "1783"));
    ee::Escribir(paginas / "SinFechas.htm", Pagina("Nadie", "", "1 May 1900 in Roma"));
    ee::Escribir(paginas / "BiogIndex.htm", "<a href=\"BiogIndex.html\">Biographies</a>\nBorn: lists\n");
    ee::Escribir(paginas / "notas.txt", Pagina("No Es Pagina", "1 May 1900 in Roma", "2 May 1950 in Roma"));

    // First run: pass 1, then pass 2 stops for want of "math.dtt" with a message saying what to do.
    try {
        GenerarBiografias(paginas);
        // Reached only if the run did not throw; without it a missing message would pass
        // unnoticed.
        ADD_FAILURE() << "sin aviso";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("math.dtz"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("math.dtt"), std::string::npos) << e.what();
    }
    const auto dtz = ee::LineasDe(carpeta.Ruta() / "math.dtz");
    ASSERT_EQ(dtz.size(), 12u);  // three pages, four lines each
    EXPECT_TRUE(fs::exists(carpeta.Ruta() / "math.dtc"));
    EXPECT_EQ(ee::LeerTodo(carpeta.Ruta() / "math.dtc"), "");
    EXPECT_FALSE(fs::exists(carpeta.Ruta() / "math.dat"));

    // The user renames; the second run does passes 2 and 3 only.
    fs::rename(carpeta.Ruta() / "math.dtz", carpeta.Ruta() / "math.dtt");
    fs::remove(paginas / "Euler.html");  // pass 1 does not run again
    EXPECT_NO_THROW(GenerarBiografias(paginas));
    EXPECT_EQ(ArchivoFuenteRegistros, "math.dat");  // and stays so
    const auto dtc = ee::LineasDe(carpeta.Ruta() / "math.dtc");
    ASSERT_GE(dtc.size(), 4u);
    // The last three lines are the counts, so they are addressed from the end, whatever number of
    // persons precedes them.
    EXPECT_EQ(dtc[dtc.size() - 3], "Leidos          3");
    EXPECT_EQ(dtc[dtc.size() - 1], "Ok Born         3");

    auto leidos = LeerMathDat();
    ASSERT_EQ(leidos.size(), 3u);
    std::map<std::string, Leido> porNombre;
    // Looking persons up by name keeps the checks independent of the order in which the pages were
    // read.
    for (const auto& l : leidos) porNombre[l.nombre] = l;
    ASSERT_TRUE(porNombre.count("Ada Lovelace"));
    const Leido& ada = porNombre["Ada Lovelace"];
    EXPECT_EQ(ada.anno, 1815);
    EXPECT_EQ(ada.mes, 12);
    EXPECT_EQ(ada.dia, 10);
    EXPECT_EQ(ada.lugar, "London, England");
    // The death date is looked for inside the description, in a "<d:...>" mark.
    EXPECT_NE(ada.descripcion.find("<d:27/11/1852>"), std::string::npos) << ada.descripcion;
    ASSERT_TRUE(porNombre.count("August Mobius"));
    EXPECT_EQ(porNombre["August Mobius"].dia, 1);  // month and year only: day 01
    EXPECT_EQ(porNombre["August Mobius"].mes, 11);
    ASSERT_TRUE(porNombre.count("Leonhard Euler"));
    // A bare death year does not reject a person as a bare birth year does; it is read as the day,
    // with month 00 and year 1901.
    EXPECT_NE(porNombre["Leonhard Euler"].descripcion.find("<d:1783/00/1901>"), std::string::npos);

    // Every run appends the persons again.
    GenerarBiografias(paginas);
    // "math.dtt" is still there, so passes 2 and 3 run again and add the same three persons: 3 + 3
    // = 6.
    EXPECT_EQ(LeerMathDat().size(), 6u);
}

TEST_F(PasadasBiografia, FichaIlegibleNoDetieneLasDemas) {
    // Starts at the third pass with a handmade file. A death line of just ", " stands for no
    // death, and the closing counts have the same four-line shape as a person but must not become
    // a record.
    ee::Escribir(carpeta.Ruta() / "math.dtc",
                 "\r\nBuena\r\n1 May 1900, Roma\r\n2 May 1950, Roma\r\n"
                 "\r\nMala\r\n12 Foo 1850, Pisa\r\n, \r\n"
                 "\r\nOtra\r\nJune 1901, Lima\r\n, \r\n"
                 "\r\nLeidos          3\r\nOk Sintaxis     3\r\nOk Born         3\r\n");
    try {
        // The exception may come only after the whole file is done: "Otra" stands after "Mala" and
        // must still be written.
        EscribirMathDat(carpeta.Ruta() / "math.dtc");
        ADD_FAILURE() << "sin aviso";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Mala"), std::string::npos) << e.what();
    }
    const auto leidos = LeerMathDat();
    ASSERT_EQ(leidos.size(), 2u);
    EXPECT_EQ(leidos[0].nombre, "Buena");
    EXPECT_EQ(leidos[1].nombre, "Otra");
    EXPECT_EQ(leidos[1].dia, 1);
    EXPECT_EQ(leidos[1].mes, 6);
}

TEST_F(PasadasBiografia, CarpetaSinPaginas) {
    // No folder, or a folder with no biography page: the message says no page
    // was read, and no empty "math.dtz" is left to rename.
    const fs::path otras = carpeta.Ruta() / "otras";
    // This page has the right extension and a "Born:" mark but no "Biography of", while the text
    // file beside it has the marks and the wrong extension. Neither counts as a page.
    ee::Escribir(otras / "BiogIndex.html", "<a href=\"BiogIndex.html\">Biographies</a>\nBorn: lists\n");
    ee::Escribir(otras / "notas.txt", Pagina("No Es Pagina", "1 May 1900 in Roma", "2 May 1950 in Roma"));
    for (const fs::path& c : {carpeta.Ruta() / "no_existe", otras}) {
        try {
            GenerarBiografias(c);
            ADD_FAILURE() << c;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("ninguna p"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(fs::exists(carpeta.Ruta() / "math.dtz")) << c;
    }
}

}  // namespace

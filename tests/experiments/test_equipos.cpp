// Team lists to natal-data lines, page designs and summaries, on invented
// teams and people.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/comun/entorno.h"
#include "experiments/equipos.h"
#include "nataldata/archivonatal.h"
#include "shell/disenos.h"

using namespace entorno;

namespace {

// Group "Club Ventisca" with ten dated members and one without a date (the
// fourth line), then "Atletico Brumal" with one member whose names are long.
std::string ListaFixture() {
    // The first line is a heading that Convertir passes over: it opens no group and counts as no
    // member. The other lists in these tests start with "cabecera" for the same reason.
    std::string s = "Nombre;Apellido;Fecha;Lugar;Detalle\r\n";
    // A line holding only a name opens a group, and the members after it belong to that group
    // until the next such line.
    s += "Club Ventisca\r\n";
    const char* nombres[] = {"Odran", "Telmo", "Ivor", "Sin Fecha", "Baudel", "Quiro", "Anselo", "Pirmo", "Luzo",
                             "Dacio", "Erbo"};
    for (int k = 0; k < 11; ++k) {
        // The day is k + 1, with a leading zero up to k = 8: k = 0 gives 01/04/1981 and k = 10
        // gives 11/04/1981. For k = 3 the whole date is empty, not just its zero.
        const std::string fecha = k == 3 ? "" : (k < 9 ? "0" : "") + std::to_string(k + 1) + "/04/1981";
        // The blanks around the surname are deliberate: the expected texts hold "[Meluzo]", so the
        // fields have to be trimmed.
        s += std::string(nombres[k]) + "; Meluzo ;" + fecha + ";Villa Tordal;Norte\r\n";
    }
    s += ";;;\r\n";  // an empty line of fields: ignored
    // A group name followed by empty fields opens a group just as a bare name does.
    s += "Atletico Brumal;;;\r\n";
    s += "Maximiliano Ruperto;Zarandona Ecequiel;25/12/1979;Puerto Alcaraván;Isla Menor\r\n";
    return s;
}

std::vector<std::string> DisenoDe(const TListaEquipos& l) { return DividirLineas(l.TextoDiseno); }

TEST(ListaEquipos, FichasDisenoYResumen) {
    TListaEquipos l("1", "x9");
    // Each test prepares the natal template before Convertir, and the order must be kept when
    // adding cases.
    l.PrepararPlantillaNatal();
    l.Convertir(ListaFixture());
    // Twelve people are listed, but the undated one is dropped from the count as well as from the
    // natal lines.
    EXPECT_EQ(l.Miembros, 11);
    const auto natal = DividirLineas(l.TextoNatal);
    ASSERT_EQ(natal.size(), 11u);
    // The date is turned round to year-month-day and set at noon, and the detail follows the place
    // in brackets. In "EQ1#1#" the first 1 comes from the list number given to the constructor and
    // the second is the group's position.
    EXPECT_EQ(natal[0],
              l.BloqueArchivo + "\\S>1981-04-01 12:00  0.00" + l.ColaPrincipal +
                  "\\N>Club Ventisca[Meluzo]Odran\\L>Villa Tordal(Norte)\\D>:P:V: EQ1#1# s( 0)");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(l.BloqueArchivo.rfind("\\A>2006- 2- 1 12:", 0), 0u) << l.BloqueArchivo;
    // Names and places whole up to 64 characters in the natal line.
    EXPECT_NE(natal[10].find("\\N>Atletico Brumal[Zarandona Ecequiel]Maximiliano Ruperto\\L>Puerto "), std::string::npos)
        << natal[10];
    EXPECT_NE(natal[10].find("\\D>:P:V: EQ1#2#"), std::string::npos);

    const auto d = DisenoDe(l);
    const std::vector<std::string> cabecera = {"==*Club Ventisca (1)",
                                               "tabla=3,3,,center,2:Arial:8,1.00",
                                               "nombre=Club Ventisca; lugar=",
                                               "ahora=8; sujeto=8",
                                               "fontfact=0.60,0.60",
                                               "difHGMT=0:00"};
    // Each page is six heading lines plus one line per member: nine members, then the tenth alone,
    // then the single member of the second group. That puts the headings at indexes 0, 15 and 22.
    ASSERT_EQ(d.size(), 6u + 9 + 6 + 1 + 6 + 1);
    EXPECT_EQ(std::vector<std::string>(d.begin(), d.begin() + 6), cabecera);
    // The name field is padded to 22 characters: "[Meluzo]Odran" takes 13 and nine blanks follow.
    // The cell closes the line as row, then column plus 0.05, so "1,1.05" is row 1, column 1.
    EXPECT_EQ(d[6], "nombre=[Meluzo]Odran         ; fecha=01/04/1981; hora=12:00; harmograma=Pomu02.dhq,0.95,1.00,1,1.05");
    // The undated line leaves no gap: the fourth cell holds the fifth line.
    EXPECT_EQ(d[9].substr(0, 29), "nombre=[Meluzo]Baudel        ");
    EXPECT_NE(d[9].find(",2,1.05"), std::string::npos);
    // The ninth member at row 3, column 3; the tenth opens page 2.
    EXPECT_NE(d[14].find("fecha=10/04/1981; hora=12:00; harmograma=Pomu02.dhq,0.95,1.00,3,3.05"), std::string::npos)
        << d[14];
    EXPECT_EQ(d[15], "==*Club Ventisca (2)");
    // Erbo is on the eleventh member line but is the tenth dated member, hence alone on page 2.
    EXPECT_NE(d[21].find("[Meluzo]Erbo"), std::string::npos);
    EXPECT_NE(d[21].find(",1,1.05"), std::string::npos);
    EXPECT_EQ(d[22], "==*Atletico Brumal (1)");
    // Long names are cut to 22 characters in the design.
    EXPECT_EQ(d[28].substr(0, 37), "nombre=[Zarandona Ecequiel]Ma; fecha=");

    // Each summary line gives the positions of the group's first and last member, counted across
    // the whole list. Undated people take no number, so the second group starts at 11.
    EXPECT_EQ(l.TextoResumen(), "    1   10  Club Ventisca\r\n   11   11  Atletico Brumal\r\n");
}

TEST(ListaEquipos, Rejillas) {
    // Seven members tell the grids apart: the seventh starts row 3 with three columns, opens a new
    // page when a page holds six, and starts row 4 with two columns.
    struct Caso {
        const char* rejilla;
        const char* tabla;     // empty: no heading at all
        const char* celda7;    // where the seventh member goes
    } casos[] = {
        {"x9", "tabla=3,3,,center,2:Arial:8,1.00", "0.95,1.00,3,1.05"},
        {"x6", "tabla=2,3,,center,2:Arial:8,1.00", "0.95,1.05,1,1.05"},
        {"x4", "", "0.95,1.10,4,1.05"},
    };
    for (const auto& c : casos) {
        TListaEquipos l("1", c.rejilla);
        l.PrepararPlantillaNatal();
        std::string lista = "cabecera\r\nPeña Sirga\r\n";
        for (int k = 1; k <= 7; ++k) lista += "J" + std::to_string(k) + ";X;0" + std::to_string(k) + "/01/1990;Lugar;\r\n";
        l.Convertir(lista);
        const auto d = DisenoDe(l);
        if (*c.tabla) {
            EXPECT_EQ(d[1], c.tabla) << c.rejilla;
        } else {
            // Without headings the design is just one line per member.
            EXPECT_EQ(d.size(), 7u) << c.rejilla;
            EXPECT_EQ(l.TextoDiseno.find("=="), std::string::npos);
        }
        EXPECT_NE(l.TextoDiseno.find("fecha=07/01/1990; hora=12:00; harmograma=Pomu02.dhq," + std::string(c.celda7)),
                  std::string::npos)
            << c.rejilla << "\n" << l.TextoDiseno;
    }
}

TEST(ListaEquipos, SinGruposYDemasiadosGrupos) {
    TListaEquipos sin("1", "x9");
    sin.PrepararPlantillaNatal();
    // A member ahead of any group is still converted, with group number 0 and an empty group name,
    // and gets a page, but the summary stays empty.
    sin.Convertir("cabecera\r\nAna;Bel;01/01/1990;Caz;Dul\r\n");
    EXPECT_EQ(sin.TextoResumen(), "");
    EXPECT_NE(sin.TextoNatal.find("\\N>[Bel]Ana\\L>Caz(Dul)\\D>:P:V: EQ1#0#"), std::string::npos);
    EXPECT_EQ(DisenoDe(sin)[0], "==* (1)");

    TListaEquipos l("1", "x9");
    l.PrepararPlantillaNatal();
    std::string lista = "cabecera\r\n";
    // Three groups more than the 200 that are kept, with one member each, so member and group
    // numbers coincide up to 200.
    for (int g = 1; g <= 203; ++g) lista += "Grupo " + std::to_string(g) + "\r\nM;N;01/01/1990;L;P\r\n";
    l.Convertir(lista);
    ASSERT_EQ(l.Grupos.size(), 200u);
    EXPECT_EQ(l.GruposDeMas, 3);
    const auto natal = DividirLineas(l.TextoNatal);
    ASSERT_EQ(natal.size(), 203u);
    // A member past the limit keeps its own group's name in the natal line, while its group number
    // stays at 200.
    EXPECT_NE(natal[202].find("\\N>Grupo 203[N]M"), std::string::npos);
    EXPECT_NE(natal[202].find("EQ1#200#"), std::string::npos);
    const auto resumen = DividirLineas(l.TextoResumen());
    // One line per kept group plus a closing line that mentions the surplus and the limit. Group
    // 200 spans members 200 to 203 because it takes in the three extra ones.
    ASSERT_EQ(resumen.size(), 201u);
    EXPECT_EQ(resumen[199], "  200  203  Grupo 200");
    EXPECT_NE(resumen[200].find("3"), std::string::npos);
    EXPECT_NE(resumen[200].find("200"), std::string::npos);
    // The members of the joined groups follow on group 200's page.
    EXPECT_NE(l.TextoDiseno.find("==*Grupo 200 (1)"), std::string::npos);
    EXPECT_EQ(l.TextoDiseno.find("==*Grupo 201"), std::string::npos);
}

TEST(GenerarFichasEquipos, ArchivosDeLaSegundaListaYLecturaNatal) {
    CarpetaPropia c;
    // The folder is created as "Futbol" but asked for as "futbol\\", so the lookup must cope with
    // both the letter case and the backslash.
    Escribir(c.Ruta() / "Futbol" / "EQUIPOS2.asc", ListaFixture());
    ASSERT_TRUE(GenerarFichasEquipos("futbol\\", "EQUIPOS2.asc", "EQUIPOS2.dat", "x9"));
    const fs::path f = c.Ruta() / "Futbol";
    // The design goes to the root folder, the summary and natal data beside the list. The 2 in
    // these names and in "EQ2#" follows from the list's file name.
    EXPECT_TRUE(fs::is_regular_file(c.Ruta() / "DUDA2x9.scr"));
    EXPECT_EQ(LeerTodo(f / "resumen2.txt"), "    1   10  Club Ventisca\r\n   11   11  Atletico Brumal\r\n");
    EXPECT_NE(LeerTodo(f / "EQUIPOS2.dat").find(" EQ2#1#"), std::string::npos);

    // The natal-data stream reads the members back.
    const std::string fuente = ArchivoFuenteRegistros, carpeta = CarpetaFuenteNatal;
    ArchivoFuenteRegistros = "EQUIPOS2.dat";
    CarpetaFuenteNatal = f.string();
    ASSERT_TRUE(AbrirFuenteRegistros(""));
    std::vector<TFichaNatal> leidas;
    TFichaNatal a, p;
    std::int64_t pos;
    std::string desc, valor, linea;
    while (LeerSiguienteRegistro(a, p, "", pos, desc, valor, linea)) leidas.push_back(p);
    // The source settings are shared globals, so they are put back once reading ends.
    ArchivoFuenteRegistros = fuente;
    CarpetaFuenteNatal = carpeta;
    ASSERT_EQ(leidas.size(), 11u);
    EXPECT_EQ(leidas[0].Nombre, "Club Ventisca[Meluzo]Odran");
    EXPECT_EQ(leidas[0].Lugar, "Villa Tordal(Norte)");
    EXPECT_EQ(leidas[0].Anno, 1981);
    EXPECT_EQ(leidas[0].Mes, 4);
    EXPECT_EQ(leidas[0].Dia, 1);
    EXPECT_EQ(leidas[0].Hora, 12);
    EXPECT_EQ(leidas[0].Zona, 0.0);
    EXPECT_EQ(leidas[3].Dia, 5);  // the undated line left out
    EXPECT_EQ(leidas[10].Anno, 1979);
    EXPECT_EQ(leidas[10].Mes, 12);
    EXPECT_EQ(leidas[10].Dia, 25);
    // The reader keeps 36 characters of the name although the file holds it whole: 15 for the
    // team, 20 for the bracketed surname, and then just the "M".
    EXPECT_EQ(leidas[10].Nombre, std::string("Atletico Brumal[Zarandona Ecequiel]Maximiliano Ruperto").substr(0, 36));

    // The design loads through the design reader, one page a design.
    const std::string script = (c.Ruta() / "DUDA2x9.scr").string();
    EXPECT_EQ(ListarDisenosScript(script, ""),
              (std::vector<std::string>{" *Club Ventisca (1)", " *Club Ventisca (2)", " *Atletico Brumal (1)"}));
    std::string titulo;
    std::vector<std::string> lineas;
    ASSERT_TRUE(CargarDisenoScript(0, "*Club Ventisca (2)", script, 80, titulo, lineas));
    // The "==" title line is not among the loaded lines: five settings and one member remain.
    ASSERT_EQ(lineas.size(), 6u);
    EXPECT_EQ(lineas[0], "tabla=3,3,,center,2:Arial:8,1.00");
    EXPECT_NE(lineas[5].find("harmograma=Pomu02.dhq,0.95,1.00,1,1.05"), std::string::npos);
}

TEST(GenerarFichasEquipos, ListaAusenteOFichasMasNuevasNoSeTocan) {
    CarpetaPropia c;
    EXPECT_FALSE(GenerarFichasEquipos("futbol\\", "EQUIPOS1.asc", "EQUIPOS1.dat", "x9"));
    // A missing list must leave no trace, not even an empty folder or file.
    EXPECT_TRUE(fs::is_empty(c.Ruta()));

    const fs::path f = c.Ruta() / "futbol";
    Escribir(f / "EQUIPOS1.asc", ListaFixture());
    ASSERT_TRUE(GenerarFichasEquipos("futbol\\", "EQUIPOS1.asc", "EQUIPOS1.dat", "x9"));
    EXPECT_TRUE(fs::is_regular_file(c.Ruta() / "DUDA1x9.scr"));
    EXPECT_TRUE(fs::is_regular_file(f / "resumen1.txt"));

    // The user edits the natal-data file: the next start leaves it alone.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Escribir(f / "EQUIPOS1.dat", "editado\r\n");
    // Removing the design shows that its absence alone does not trigger a conversion while the
    // natal file is newer than the list.
    fs::remove(c.Ruta() / "DUDA1x9.scr");
    EXPECT_FALSE(GenerarFichasEquipos("futbol\\", "EQUIPOS1.asc", "EQUIPOS1.dat", "x9"));
    EXPECT_EQ(LeerTodo(f / "EQUIPOS1.dat"), "editado\r\n");

    // A newer list is converted again.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Escribir(f / "EQUIPOS1.asc", "cabecera\r\nPeña Sirga\r\nAna;Bel;01/01/1990;Caz;Dul\r\n");
    EXPECT_TRUE(GenerarFichasEquipos("futbol\\", "EQUIPOS1.asc", "EQUIPOS1.dat", "x9"));
    // A single line proves that the edited file was replaced, not appended to.
    EXPECT_EQ(DividirLineas(LeerTodo(f / "EQUIPOS1.dat")).size(), 1u);
    EXPECT_TRUE(fs::is_regular_file(c.Ruta() / "DUDA1x9.scr"));
}

}  // namespace

namespace {

TEST(ListaEquipos, FechasCortasSeEscribenEnteras) {
    struct Caso {
        const char* fecha;
        const char* escrita;
    } casos[] = {
        {"03/04/1981", "03/04/1981"},
        {"3/4/1981", "03/04/1981"},
        {"25/12/79", "25/12/0079"},
        {"1981", "1981"},          // unreadable: cut by position as it stands
        {"31/13/1981", "31/13/1981"},
    };
    // Days and months are padded to two digits and years to four, with no century guessed: 79
    // becomes 0079. Text that does not form a date comes back unchanged.
    for (const auto& c : casos) EXPECT_EQ(FechaDeMiembro(c.fecha), c.escrita) << c.fecha;

    // The natal line of a short date reads back as that day at noon.
    TListaEquipos l("1", "x9");
    l.PrepararPlantillaNatal();
    l.Convertir("cabecera\r\nAna;Bel;3/4/1981;Caz;Dul\r\n");
    TFichaNatal a, p;
    std::string desc;
    // Using at(0) makes the test fail with an exception if no natal line was produced.
    LeerLineaNatal(DividirLineas(l.TextoNatal).at(0), a, p, desc);
    EXPECT_EQ(p.Anno, 1981);
    EXPECT_EQ(p.Mes, 4);
    EXPECT_EQ(p.Dia, 3);
    EXPECT_EQ(p.Hora, 12);
    EXPECT_NE(l.TextoDiseno.find("fecha=03/04/1981;"), std::string::npos);
}

}  // namespace

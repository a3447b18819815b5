// The diet calculator: the diary's grammar (counts, amounts, spoonfuls,
// recipes three levels deep, day separators, the counting window), the
// listings it writes and the nutrient report, on invented foods.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/comun/entorno.h"
#include "experiments/dieta.h"

using namespace entorno;

namespace {

// Exercises the diet calculator, first through TDieta in memory and then through CalcularDieta on
// files. A diary line gives a count, a name and an amount in brackets; their product, times a
// factor that is 0 outside the date window, is added to the food's entry in Alimentos, where
// recipes are kept under a leading "@". TextoNutrientes later joins those totals with the table
// named by each food's alias. Buscar wants the exact name and returns null when it is absent; its
// pointer goes into the vector, so it must not be kept across further reading.
const TAlimentoDieta* Buscar(const TDieta& d, const std::string& nombre) {
    for (const auto& e : d.Alimentos)
        if (e.Nombre == nombre) return &e;
    return nullptr;
}

TEST(TextosDieta, NumerosYNombreAlPrincipio) {
    struct Caso {
        const char* texto;
        int entero;
        double real;
        const char* nombre;
    } casos[] = {
        {"2 tomarilo ", 2, 2, "tomarilo"},
        {"", 1, 1, ""},
        {"-3 garbel", -3, -3, "garbel"},
        {"salsa  de   quelva ", 1, 1, "salsa de quelva"},
        {"0.5 kg", 0, 0.5, ".5 kg"},  // the integer stops at the point
        {"12", 12, 12, ""},
        {" 7 pan", 1, 1, "pan"},       // a leading blank is no number
        {"- 3 - x", 1, 1, "x"},
    };
    // All three functions get the same text. Without a number at the very start both counts are 1,
    // and the name drops leading digits, blanks and minus signs and reduces double blanks to one:
    // "- 3 - x" counts 1 and is called "x".
    for (const auto& c : casos) {
        EXPECT_EQ(EnteroInicial(c.texto), c.entero) << c.texto;
        EXPECT_DOUBLE_EQ(RealInicial(c.texto), c.real) << c.texto;
        EXPECT_EQ(NombreTrasCantidad(c.texto), c.nombre) << c.texto;
    }
}

TEST(Diario, LineaEnBlancoCuentaUnaVezConNombreVacio) {
    TDieta d;
    d.LeerLineaDieta(1, "", 1);
    // The count, a blank, the empty name, then " (".
    EXPECT_EQ(d.TextoSim, "  1  ()    1.00\r\n");
    const TAlimentoDieta* e = Buscar(d, "");
    ASSERT_NE(e, nullptr);
    // Neither a count nor an amount is given, so both are 1 and the weight is 1 x 1.
    EXPECT_EQ(e->Cuenta, 1);
    EXPECT_DOUBLE_EQ(e->Ponderada, 1.0);
}

TEST(Diario, CucharadasYRecetaDelEjemplo) {
    TDieta d;
    // The recipe stands before the start date, so its own head line is read with factor 0, while
    // its ingredients are kept for the intake that follows.
    d.LeerDiario(
        "Guiso pardo {\r\n3 garbel (60)\r\n}\r\n01/02/2006\r\n"
        "2 cucharadas de miel de ruda (10)\r\n1 cucharada de miel de ruda (1)\r\n2 Guiso pardo (0.5)\r\n");
    const TAlimentoDieta* miel = Buscar(d, "miel de ruda");
    ASSERT_NE(miel, nullptr);
    EXPECT_EQ(miel->Cuenta, 2);
    // Spoonfuls are counted and their words taken off the name, so both lines meet in one entry:
    // quantity 2 + 1 = 3, weight 2 x 10 + 1 x 1 = 21.
    EXPECT_DOUBLE_EQ(miel->Cantidad, 3);
    EXPECT_DOUBLE_EQ(miel->Ponderada, 21);
    const TAlimentoDieta* guiso = Buscar(d, "@Guiso pardo");
    const TAlimentoDieta* garbel = Buscar(d, "garbel");
    ASSERT_NE(guiso, nullptr);
    ASSERT_NE(garbel, nullptr);
    // The head line outside the window counted too, with factor 0.
    EXPECT_EQ(guiso->Cuenta, 2);
    // 2 x 0.5 makes one whole recipe.
    EXPECT_DOUBLE_EQ(guiso->Ponderada, 1);
    // One recipe holds 3 x 60 = 180; the expansion under the head line adds 0.
    EXPECT_DOUBLE_EQ(garbel->Ponderada, 180);
    // The ingredient lines of a block are no intake of their own.
    EXPECT_EQ(garbel->Cuenta, 2);
}

TEST(Diario, CabeceraDeDefinicionEnLaVentanaEsUnaToma) {
    TDieta d;
    // The head line itself carries an amount, and the closing brace shares a line with the last
    // ingredient, which must still be kept.
    d.LeerDiario("01/02/2006\r\nSalsa brunela (2) {\r\n  2 tomarilo (50)\r\nzumbaya (1) }\r\n");
    // Ingredients are stored without indentation and without the brace.
    EXPECT_EQ(d.TextoDef, "=====<Salsa brunela>=====\r\n2 tomarilo (50)\r\nzumbaya (1)\r\n");
    const TAlimentoDieta* s = Buscar(d, "@Salsa brunela");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Cuenta, 1);
    EXPECT_DOUBLE_EQ(s->Ponderada, 2);
    // Two units of 50 in a recipe taken twice: 200.
    EXPECT_DOUBLE_EQ(Buscar(d, "tomarilo")->Ponderada, 2 * 50 * 2);
    EXPECT_DOUBLE_EQ(Buscar(d, "zumbaya")->Ponderada, 2);
}

TEST(Diario, RecetasHastaTresNivelesYElCuartoEsAlimento) {
    TDieta d;
    d.LeerDiario("A {\r\nB (2)\r\n}\r\nB {\r\nC (3)\r\n}\r\nC {\r\nD (5)\r\n}\r\nD {\r\nE (7)\r\n}\r\n"
                 "01/02/2006\r\nA (1)\r\n");
    // Amounts multiply on the way down: A 1, B 1 x 2 = 2, C 2 x 3 = 6, and then D 6 x 5 = 30.
    EXPECT_DOUBLE_EQ(Buscar(d, "@A")->Ponderada, 1);
    EXPECT_DOUBLE_EQ(Buscar(d, "@B")->Ponderada, 2);
    EXPECT_DOUBLE_EQ(Buscar(d, "@C")->Ponderada, 6);
    // Level 4: D counts as a plain food, so E is reached only from D's own
    // head line, outside the window.
    ASSERT_NE(Buscar(d, "D"), nullptr);
    EXPECT_DOUBLE_EQ(Buscar(d, "D")->Ponderada, 30);
    EXPECT_DOUBLE_EQ(Buscar(d, "@D")->Ponderada, 0);
    EXPECT_DOUBLE_EQ(Buscar(d, "E")->Ponderada, 0);
    EXPECT_NE(d.TextoSim.find("         1 D (5)   30.00\r\n"), std::string::npos) << d.TextoSim;
}

TEST(Diario, DiasSonSeparadoresMenosUnoDentroDeLaVentana) {
    struct Caso {
        int separadores;
        int dias;
    } casos[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {5, 4}};
    for (const auto& c : casos) {
        // This separator comes before the start date and must not count, and neither must the two
        // after the end date.
        std::string diario = "===\r\n01/02/2006\r\n";
        for (int k = 0; k < c.separadores; ++k) diario += "=== dia\r\npan de trefo (1)\r\n";
        diario += "03/01/3006\r\n===\r\n===\r\n";
        TDieta d;
        d.LeerDiario(diario);
        // Separators enclose days, so five of them make four. The result stays at 1 or more, as it
        // is the divisor of the daily averages.
        EXPECT_EQ(d.Dias(), c.dias) << c.separadores;
        // Separators are counted apart and never become an entry in the food table.
        EXPECT_EQ(Buscar(d, "==="), nullptr);
    }
}

TEST(Diario, MarcaDeFinYLoQueSigueCuentanConFactorCero) {
    TDieta d;
    d.LeerDiario("01/02/2006 pan de trefo (2)\r\n03/01/3006 pan de trefo (4)\r\npan de trefo (8)\r\n"
                 "01/02/2006 y 03/01/3006 (16)\r\n");
    // The line with the start mark already counts, 1 x 2 = 2, and the one with the end mark no
    // longer does. The day of each date is read as the line's count, hence the 1 and 3 and the
    // names beginning with a slash. The last line holds both marks and does not open the window
    // again.
    EXPECT_EQ(d.TextoSim,
              "  1 /02/2006 pan de trefo (2)    2.00\r\n"
              "  3 /01/3006 pan de trefo (4)    0.00\r\n"
              "  1 pan de trefo (8)    0.00\r\n"
              "  1 /02/2006 y 03/01/3006 (16)    0.00\r\n");
}

TEST(Diario, LineasDeDefinicionMasAllaDe950NoSeGuardan) {
    TDieta d;
    std::string diario;
    // The heading line of the recipe is stored too, so 949 more lines fill the 950 places exactly
    // and nothing of "Tardia" fits.
    for (int k = 0; k < 949; ++k) diario += "relleno " + std::to_string(k) + "\r\n";
    diario = "Relleno {\r\n" + diario + "}\r\nTardia {\r\ngarbel (3)\r\n}\r\n01/02/2006\r\nTardia (1)\r\n";
    d.LeerDiario(diario);
    EXPECT_EQ(d.LineasDefinicion.size(), 950u);
    // The limit holds for the stored lines only; the listing text still receives the late recipe.
    EXPECT_NE(d.TextoDef.find("garbel (3)\r\n"), std::string::npos);
    EXPECT_TRUE(d.BuscarReceta("Tardia").empty());
    // With no stored lines the recipe cannot be found, so its intake is entered as a plain food,
    // without "@".
    EXPECT_NE(Buscar(d, "Tardia"), nullptr);
}

TEST(Diario, RecetaQueSeNombraASiMismaSeAbreUnaVez) {
    // A nameless recipe whose lines are nameless expanded all of them again at
    // every level (200 lines took 15 s; 950 would take hours). Met inside
    // itself, a recipe now counts as a food.
    std::string diario = "(1) {\r\n";
    for (int i = 0; i < 900; ++i) diario += "\r\n";
    TDieta d;
    d.LeerDiario(diario);
    // One pass over the 900 lines stays below 1000, whereas a second level would already go far
    // beyond it.
    EXPECT_LT(d.LineasExpandidas, 1000);
    EXPECT_FALSE(d.RecetasCortadas);
    TDieta propia;
    propia.LeerDiario("A {\r\nA (1)\r\nx (2)\r\n}\r\n01/02/2006\r\nA (1)\r\n");
    ASSERT_NE(Buscar(propia, "x"), nullptr);
    // 1 x 2, from a single opening of "A"; a second opening would add to it.
    EXPECT_DOUBLE_EQ(Buscar(propia, "x")->Ponderada, 2);
    ASSERT_NE(Buscar(propia, "A"), nullptr);  // the inner "A" is a food
    EXPECT_DOUBLE_EQ(Buscar(propia, "@A")->Ponderada, 1);
}

TEST(Equivalencias, LineasLeidasYSaltadas) {
    TDieta d;
    // An alias, then "<", then a later ">" are needed, so two of the five lines are kept. Blanks
    // around both parts are trimmed and text after the closing mark is ignored.
    d.LeerEquivalencias("TREFO   <pan de trefo>\r\n   <sin alias>\r\nmal>orden<\r\nabierta<sin cierre\r\n"
                        " MIEL <  miel de ruda  > resto\r\n");
    ASSERT_EQ(d.Alimentos.size(), 2u);
    EXPECT_EQ(d.Alimentos[0].Alias, "TREFO");
    EXPECT_EQ(d.Alimentos[0].Nombre, "pan de trefo");
    EXPECT_EQ(d.Alimentos[1].Alias, "MIEL");
    EXPECT_EQ(d.Alimentos[1].Nombre, "miel de ruda");
    // Skipped lines do not stop the list from being written back; a shortened alias does, as the
    // next case shows.
    EXPECT_TRUE(d.EquivalenciasReescribibles());

    TDieta largo;
    largo.LeerEquivalencias(std::string(20, 'A') + "<pan>\r\n");
    // Twenty letters are cut to 18, the width of the alias column in the file.
    EXPECT_EQ(largo.Alimentos[0].Alias, std::string(18, 'A'));
    EXPECT_FALSE(largo.EquivalenciasReescribibles());
}

TEST(Nutrientes, TablaVaciaEnergiaKjCerosYUnidades) {
    TDieta d;
    // The last value is the weighted amount, the one the report multiplies by the table's figures.
    d.Alimentos.push_back({"TREFO", "pan de trefo", 1, 1, 50});
    // This alias has no table: the reader returns nothing for it, and the food is passed over in
    // the report without an error.
    d.Alimentos.push_back({"SINTABLA", "zumbaya", 1, 1, 10});
    d.Alimentos.push_back({"MIEL", "miel de ruda", 1, 1, 0});  // eaten outside the window only
    // The tables come through a callback that gets the alias, or "TablaVac.txt" for the empty
    // table, and returns the text or nothing. That lets the report be tested without files.
    const std::string informe = d.TextoNutrientes("Dietas\\", [](const std::string& alias) -> std::optional<std::string> {
        if (alias == "TablaVac.txt") return "Fibra;g;1\r\nEnergy;kj;0\r\n";
        if (alias == "TREFO") return "Fibra;mg;4\r\nEnergy;kj;900\r\nEnergy;kcal;200\r\nSodio (Na);mg;0\r\n\r\n";
        if (alias == "MIEL") return "Fibra;g;100\r\n";
        return std::nullopt;
    });
    const std::vector<std::string> l = DividirLineas(informe);
    // Table figures are per 100, so 50 of a food with 4 gives 2.00 and an energy of 200 gives
    // 100.00. The energy line in kj is left out, a nutrient of 0 appears only in the closing
    // totals, and round brackets in names turn square.
    const std::vector<std::string> esperado = {
        "       0.00     1    0.000  100.000 Dietas\\TablaVac.txt --> Tabla Vac\xED" "a",
        "         0.00      0.0000 g      1         Fibra                                   0 TablaVac.txt",
        "      50.00     1   50.000  100.000 Dietas\\TREFO --> Dietas\\pan de trefo",
        "         2.00      2.0000 mg     4         Fibra                                  50 TREFO",
        "****** Different units in Fibra mg<>g",
        "       100.00    100.0000 kcal   200       Energy                                 50 TREFO",
        "",
        std::string(59, '-'),
        "",
        "         2.00      2.0000 mg      Fibra",
        "       100.00    100.0000 kcal    Energy",
        "         0.00      0.0000 mg      Sodio [Na]",
    };
    EXPECT_EQ(l, esperado) << informe;

    TDieta sinVacia;
    // Food tables may be missing, but the empty table may not: a reader that finds nothing at all
    // makes the report throw.
    EXPECT_THROW(sinVacia.TextoNutrientes("Dietas\\", [](const std::string&) { return std::nullopt; }),
                 std::runtime_error);
}

// ---- The whole run on files ------------------------------------------------------------

const char* DiarioFixture =
    "Diario de Ulrico Fandel\r\n"
    "2 tomarilo (30)\r\n"
    "Salsa brunela (2) {\r\n"
    "  2 tomarilo (50)\r\n"
    "  aceite de quelva (10)\r\n"
    "}\r\n"
    "01/02/2006 empieza el diario\r\n"
    "===\r\n"
    "2 cucharadas de miel de ruda (10)\r\n"
    "2 Salsa brunela (0.5)\r\n"
    "===\r\n"
    "pan de trefo (60)\r\n"
    "===\r\n"
    "03/01/3006\r\n"
    "pan de trefo (100)\r\n";

// Lays out the diary, the alias list and the tables. The folder is written as "dietas" while the
// tests pass "Dietas\", so the lookup has to accept both the other case and the backslash. "TOMA"
// deliberately has an alias and no table.
void EscribirFixtureDieta(const fs::path& t) {
    Escribir(t / "dieta.txt", DiarioFixture);
    Escribir(t / "dieta.eqi", "TREFO             <pan de trefo>\r\nMIEL              <miel de ruda>\r\n"
                              "TOMA              <tomarilo>\r\n");
    Escribir(t / "dietas" / "TablaVac.txt", "Proteina;g;0\r\nGrasa (total);g;0\r\nEnergy;kj;0\r\nEnergy;kcal;0\r\n");
    Escribir(t / "dietas" / "TREFO", "Proteina;g;8\r\nGrasa (total);g;1.5\r\nEnergy;kj;1000\r\nEnergy;kcal;250\r\n");
    Escribir(t / "dietas" / "MIEL", "Proteina;mg;300\r\nEnergy;kcal;300\r\n");
}

TEST(CalcularDieta, ArchivosDelDiarioDePrueba) {
    CarpetaPropia c;
    EscribirFixtureDieta(c.Ruta());
    CalcularDieta("", "Dietas\\", MarcaInicioDieta, MarcaFinDieta);
    const fs::path t = c.Ruta();
    EXPECT_EQ(LeerTodo(t / "dieta.def"), "=====<Salsa brunela>=====\r\n2 tomarilo (50)\r\naceite de quelva (10)\r\n");
    // Lines before the start date and from the end date on are listed with weight 0. Inside the
    // window the recipe weighs 2 x 0.5 = 1, which gives its ingredients 2 x 50 = 100 and 10.
    EXPECT_EQ(LineasDe(t / "dieta.sim"), (std::vector<std::string>{
                                           "  1 Diario de Ulrico Fandel ()    0.00",
                                           "  2 tomarilo (30)    0.00",
                                           "  1 Salsa brunela (2)    0.00",
                                           "     2 tomarilo (50)    0.00",
                                           "     1 aceite de quelva (10)    0.00",
                                           "  1 /02/2006 empieza el diario ()    1.00",
                                           "  1 === ()    1.00",
                                           "  2 cucharadas de miel de ruda (10)   20.00",
                                           "  2 Salsa brunela (0.5)    1.00",
                                           "     2 tomarilo (50)  100.00",
                                           "     1 aceite de quelva (10)   10.00",
                                           "  1 === ()    1.00",
                                           "  1 pan de trefo (60)   60.00",
                                           "  1 === ()    1.00",
                                           "  3 /01/3006 ()    0.00",
                                           "  1 pan de trefo (100)    0.00",
                                       }));
    // The columns are times met, total and daily average; three separators make two days, so 60
    // becomes 30. An asterisk marks foods with an alias, and foods whose total is 0 are left out.
    // "tomarilo" is met three times, though only the intake inside the window adds weight.
    EXPECT_EQ(LineasDe(t / "dieta.tot"), (std::vector<std::string>{
                                           "    1      1.0    0.500   /02/2006 empieza el diario",
                                           "    2      1.0    0.500   @Salsa brunela",
                                           "    2     10.0    5.000   aceite de quelva",
                                           "    2     60.0   30.000 * pan de trefo",
                                           "    1     20.0   10.000 * miel de ruda",
                                           "    3    100.0   50.000 * tomarilo",
                                       }));
    const std::string b(18, ' ');
    // The list is rewritten with the foods that have no alias first, in name order behind 18
    // blanks, followed by the known ones in their old order. Foods of weight 0 are included here,
    // unlike in the totals.
    EXPECT_EQ(LineasDe(t / "dieta.eqi"), (std::vector<std::string>{
                                           b + "</01/3006>",
                                           b + "</02/2006 empieza el diario>",
                                           b + "<@Salsa brunela>",
                                           b + "<Diario de Ulrico Fandel>",
                                           b + "<aceite de quelva>",
                                           "TREFO             <pan de trefo>",
                                           "MIEL              <miel de ruda>",
                                           "TOMA              <tomarilo>",
                                       }));
    // Each amount is the total eaten times the table figure over 100, followed by its average over
    // the two days: 60 x 8 / 100 = 4.80 and 2.40.
    EXPECT_EQ(LineasDe(t / "dietazil.zil"),
              (std::vector<std::string>{
                  "       0.00     1    0.000  100.000 Dietas\\TablaVac.txt --> Tabla Vac\xED" "a",
                  "      60.00     2   30.000  100.000 Dietas\\TREFO --> Dietas\\pan de trefo",
                  "         4.80      2.4000 g      8         Proteina                               60 TREFO",
                  "         0.90      0.4500 g      1.5       Grasa [total]                          60 TREFO",
                  "       150.00     75.0000 kcal   250       Energy                                 60 TREFO",
                  "      20.00     2   10.000  100.000 Dietas\\MIEL --> Dietas\\miel de ruda",
                  "        60.00     30.0000 mg     300       Proteina                               20 MIEL",
                  "****** Different units in Proteina mg<>g",
                  "        60.00     30.0000 kcal   300       Energy                                 20 MIEL",
                  "",
                  std::string(59, '-'),
                  "",
                  "        64.80     32.4000 mg      Proteina",
                  "         0.90      0.4500 g       Grasa [total]",
                  "       210.00    105.0000 kcal    Energy",
              }));
}

TEST(CalcularDieta, SinDiarioNoHaceNada) {
    CarpetaPropia c;
    CalcularDieta("", "Dietas\\", MarcaInicioDieta, MarcaFinDieta);
    // Without a diary the run must end before it creates any of its output files.
    EXPECT_TRUE(fs::is_empty(c.Ruta()));
}

TEST(CalcularDieta, SinTablaVaciaEsErrorDeArchivo) {
    CarpetaPropia c;
    EscribirFixtureDieta(c.Ruta());
    fs::remove(c.Ruta() / "dietas" / "TablaVac.txt");
    EXPECT_THROW(CalcularDieta("", "Dietas\\", MarcaInicioDieta, MarcaFinDieta), std::runtime_error);
}

TEST(CalcularDieta, ListaDeAliasQueNoCabeSeDejaComoEstaba) {
    struct Caso {
        const char* que;
        std::string eqi;
        const char* nota;
    } casos[] = {
        {"alias largo", "ALIASDEMASIADOLARGO<pan de trefo>\r\n", "un nombre o un alias no cabe"},
        {"nombre largo", "TREFO <" + std::string(70, 'p') + ">\r\n", "un nombre o un alias no cabe"},
        {"tabla llena", [] {
             std::string s;
             // 1030 entries exceed the 1024 places of the food table.
             for (int k = 0; k < 1030; ++k) s += "A" + std::to_string(k) + " <comida " + std::to_string(k) + ">\r\n";
             return s;
         }(),
         "la tabla de alimentos"},
    };
    for (const auto& caso : casos) {
        CarpetaPropia c;
        EscribirFixtureDieta(c.Ruta());
        Escribir(c.Ruta() / "dieta.eqi", caso.eqi);
        CalcularDieta("", "Dietas\\", MarcaInicioDieta, MarcaFinDieta);
        // A list that was cut on reading would lose data if written back, so the file must stay
        // exactly as it was, while the rest of the run goes on.
        EXPECT_EQ(LeerTodo(c.Ruta() / "dieta.eqi"), caso.eqi) << caso.que;
        const auto zil = LineasDe(c.Ruta() / "dietazil.zil");
        ASSERT_FALSE(zil.empty());
        // A result of 0 from this search means the line begins with the text; the notice has to be
        // the first line of the report.
        EXPECT_EQ(zil[0].rfind("****** dieta.eqi", 0), 0u) << caso.que;
        EXPECT_NE(zil[0].find(caso.nota), std::string::npos) << zil[0];
    }
}

TEST(CalcularDieta, MasDe1024AlimentosSeDescartan) {
    TDieta d;
    // Names arrive in numeric order, which is not their text order ("comida 10" sorts before
    // "comida 2"), so entries must be inserted in place. The last 76 find the table full.
    for (int k = 0; k < 1100; ++k) d.AcumularAlimento(false, "comida " + std::to_string(k), 1, 1);
    EXPECT_EQ(d.Alimentos.size(), 1024u);
    EXPECT_FALSE(d.EquivalenciasReescribibles());
    // Still in name order.
    for (std::size_t k = 1; k < d.Alimentos.size(); ++k) EXPECT_LT(d.Alimentos[k - 1].Nombre, d.Alimentos[k].Nombre);
}

}  // namespace

// Geophysical event files read through the record stream.
#include "test_archivonatal_comun.h"

#include "nataldata/eventos.h"

namespace {

// A line with each text at its 1-based column, blanks between.
std::string Columnas(std::initializer_list<std::pair<int, std::string>> piezas) {
    // A piece {6, "01"} fills indexes 5 and 6, so the line must reach length 7. The line ends
    // where its furthest piece ends, with no trailing blanks, which matters for kinds that check
    // the length.
    std::string l;
    for (const auto& [columna, texto] : piezas) {
        std::size_t fin = columna - 1 + texto.size();
        // Grows the line with blanks and never shortens it. Without this, replace would throw when
        // a piece starts beyond the current end.
        if (l.size() < fin) l.resize(fin, ' ');
        l.replace(columna - 1, texto.size(), texto);
    }
    return l;
}

// One raw line and all that reading it must give: the line after conversion, its value text, and
// the date, time and place of the record.
struct CasoEvento {
    const char* archivo;
    std::string linea;
    std::string convertida;
    std::string valor;
    int anno, mes, dia, hora, minuto, segundo;
    double latitud, longitud;
};

}  // namespace

// The expected letters show that leading blanks are ignored and that "_p" gives a capital P. Case
// matters in some names ("SFLUX_adj.txt" is known, "sflux.txt" is not), and "kpap" needs more than
// the bare name. '?' means the file is not an event source.
TEST(Eventos, ClaseDelNombreDeLaFuente) {
    const std::pair<const char*, char> casos[] = {
        {"_Qsismos.txt", 'Q'}, {"_p.dat", 'P'}, {"_W1.txt", 'W'}, {"__fechas", '_'}, {"eanss2000.txt", 'e'},
        {"SFLUX_adj.txt", 'F'}, {"kpap1932.dat", 'K'}, {"DAYSSN.dat", 'A'}, {"Sudden.txt", 'U'},
        {"_dst1957.txt", 'D'}, {"  _Q.txt", 'Q'}, {"cartas.dat", '?'}, {"mgf.dat", '?'}, {"kpap.dat", '?'},
        {"sflux.txt", '?'}, {"", '?'}};
    for (const auto& [nombre, clase] : casos) EXPECT_EQ(ClaseDeEvento(nombre), clase) << nombre;
}

// The two tags are independent: 50 is already DEEP but still <UP>. The values sit on the edges:
// 69.9 against 70 and 299 against 300. A negative depth gives no text, and 800 has no second tag.
// Each text begins with a blank because it is appended to a line.
TEST(Eventos, ClasesDeProfundidad) {
    const std::pair<double, const char*> casos[] = {
        {-1, ""}, {0, " <SHALLOW> <UP>"}, {33, " <SHALLOW> <UP>"}, {50, " DEEP <UP>"}, {69.9, " DEEP <UP>"},
        {70, " DEEP <ME>"}, {299, " DEEP <ME>"}, {300, " DEEP <DE>"}, {650, " DEEP <DE>"}, {800, " DEEP"}};
    for (const auto& [k, texto] : casos) EXPECT_EQ(ClasesDeProfundidad(k), texto) << k;
}

class FuenteEventos : public CarpetaNatal {};

// One line of every kind, converted by its column table and read as a record.
TEST_F(FuenteEventos, UnaLineaDeCadaClase) {
    // Here latitude and longitude come as degrees and minutes, and the minutes take the sign of
    // the degrees: -33 and 30.00 make -33.5, -70 and 15.00 make -70.25.
    const std::string q = Columnas({{1, "1990"}, {6, "01"}, {9, "02"}, {13, "07"}, {16, "05"}, {19, "12.50"},
                                    {25, "-33"}, {29, "30.00"}, {34, "-70"}, {39, "15.00"}, {44, "A"},
                                    {46, " 6.1"}, {50, "      33.0"}});
    // Decimal degrees, with no quality column, so the converted line says Q=?. The magnitude goes
    // into the R= text, while the value stays at " 1.0".
    const std::string p = Columnas({{1, "1990"}, {6, "01"}, {9, "02"}, {12, "07"}, {15, "05"}, {18, "12.5"},
                                    {23, "   35.500"}, {32, "   139.750"}, {42, "     33"}, {49, "   6.1"}});
    // Seconds are cut, not rounded: 59.9 must give 59, since rounding up would carry 23:59 into
    // the next day.
    const std::string w = Columnas({{1, "1991"}, {6, "11"}, {9, "30"}, {12, "23"}, {15, "59"}, {18, "59.9"},
                                    {23, "  -12.000"}, {32, "   -70.000"}, {42, "    650"}, {49, "   7.2"}});
    // The number at column 17 does not reach the record, whose time is expected to be 12:00. Depth
    // comes before magnitude in the line, but the converted text puts the magnitude first.
    const std::string e = Columnas({{1, "1990/01/02"}, {17, "      32509.5"}, {30, "   35.500"},
                                    {39, "   139.750"}, {49, "   33.0"}, {56, "   6.1"}});
    // The DAYSSN lines below have 15 characters, so with these blanks the text before "\\D>" is 38
    // long.
    const std::string pad(23, ' ');
    // Kinds whose lines give no usable time are expected at 12:00, those without a place at 0, 0,
    // and those without a value of their own at " 1.0". The year is repeated as "y1990" so that a
    // search can ask for it.
    const CasoEvento casos[] = {
        {"_Qsismos.txt", q, q + "\\D> R=6.1 K=33.0 Q=A y1990 <SHALLOW> <UP>", "  6.1       33.0",
         1990, 1, 2, 7, 5, 12, -33.5, -70.25},
        {"_Psismos.txt", p, p + "\\D> R=6.1 K=33 Q=? y1990 <SHALLOW> <UP>", " 1.0", 1990, 1, 2, 7, 5, 12, 35.5, 139.75},
        {"_Wsismos.txt", w, w + "\\D> R=7.2 K=650 Q=? y1991 DEEP <DE>", " 1.0", 1991, 11, 30, 23, 59, 59, -12, -70},
        {"EANSS.txt", e, e + "\\D>   6.1   33.0 y1990 <SHALLOW> <UP>", "   6.1", 1990, 1, 2, 12, 0, 0, 35.5, 139.75},
        {"SFLUX_adj.txt", "19900102 123.4", "1990 01 02  123.4   \\D> CLEANDATA y1990", " 123.4",
         1990, 1, 2, 12, 0, 0, 0, 0},
        {"SUDDEN.txt", Columnas({{2, "1990"}, {9, "01"}, {14, "02"}, {18, "07"}, {20, "34"}}),
         "1990 01 02 07 34\\D> y1990", " 1.0", 1990, 1, 2, 7, 34, 0, 0, 0},
        {"SUDDEN.txt", Columnas({{2, "1960"}, {9, "05"}, {14, "06"}, {18, "17"}, {20, "37"}}),
         "1960 05 06 17 30\\D> y1960", " 1.0", 1960, 5, 6, 17, 30, 0, 0, 0},
        {"_DSTindex.txt", Columnas({{1, "1990"}, {10, "01"}, {17, "02"}, {24, "07"}, {26, "         -25"}}),
         "1990 01 02 07\\D> W=-25 y1990", "          -25", 1990, 1, 2, 7, 0, 0, 0, 0},
        {"KPAP1932.dat",
         Columnas({{1, "1990"}, {10, "01"}, {17, "02"}, {24, "21"}, {26, "        3.33"}, {38, "     12"}, {45, "x"}}),
         "1990 01 02 21\\D> W=3.33 A=12 y1990", "         3.33", 1990, 1, 2, 21, 0, 0, 0, 0},
        {"DAYSSN.dat", "1990 01 02  123", "1990 01 02  123" + pad + "\\D> W=123 CLEAN y1990", "   123",
         1990, 1, 2, 12, 0, 0, 0, 0},
        {"DAYSSN.dat", "1848 12 31   45", "1848 12 31   45" + pad + "\\D> W=45 y1848", "    45",
         1848, 12, 31, 12, 0, 0, 0, 0},
        {"__fechas.txt", "1990 01 02 07 34 toma", "1990 01 02 07 34 toma\\D> y1990", " 1.0", 1990, 1, 2, 7, 34, 0, 0, 0},
    };
    // Each case writes a file of one line under a name that selects the kind, then reads it with
    // an empty pattern, which accepts any record.
    for (const CasoEvento& c : casos) {
        SCOPED_TRACE(c.linea);
        Escribir(c.archivo, c.linea + "\r\n");
        ArchivoFuenteRegistros = c.archivo;
        std::vector<Leido> v = LeerTodos("");
        ASSERT_EQ(v.size(), 1u);
        const Leido& l = v[0];
        EXPECT_EQ(l.linea, c.convertida);
        EXPECT_EQ(l.valor, c.valor);
        // The description is the file name followed by the converted line from "\\D>" on, for
        // example "_DSTindex.txt\\D> W=-25 y1990", cut to 80 characters.
        EXPECT_EQ(l.descripcion, (std::string(c.archivo) + c.convertida.substr(c.convertida.find("\\D>"))).substr(0, 80));
        char nombre[40];
        // Numbers are padded with blanks, not zeros: 2 January 1990 gives "F 1990- 1- 2".
        std::snprintf(nombre, sizeof nombre, "F%5d-%2d-%2d", c.anno, c.mes, c.dia);
        EXPECT_EQ(l.principal.Nombre, nombre);
        EXPECT_EQ(l.principal.Lugar, "<Geo>");
        EXPECT_EQ(l.principal.Anno, c.anno); EXPECT_EQ(l.principal.Mes, c.mes); EXPECT_EQ(l.principal.Dia, c.dia);
        EXPECT_EQ(l.principal.Hora, c.hora); EXPECT_EQ(l.principal.Minuto, c.minuto);
        EXPECT_EQ(l.principal.Segundo, c.segundo);
        EXPECT_NEAR(l.principal.Latitud, c.latitud, 1e-9);
        EXPECT_NEAR(l.principal.Longitud, c.longitud, 1e-9);
        EXPECT_EQ(l.principal.Zona, 0);
        EXPECT_EQ(l.principal.Valido, 1);
        // The filing date does not come from the scripted clock, which stands at 10:00 UTC on 3
        // March 2004; event records carry a fixed 15:48 in zone -1.
        EXPECT_EQ(l.archivo.Anno, 2004); EXPECT_EQ(l.archivo.Hora, 15); EXPECT_EQ(l.archivo.Minuto, 48);
        EXPECT_DOUBLE_EQ(l.archivo.Zona, -1);
        // Asked after the last record has been read, so the flag must outlast the reading loop.
        EXPECT_TRUE(EstadoFuenteRegistros().Evento);
    }
}

// Lines whose value is missing where the kind needs one are never returned.
TEST_F(FuenteEventos, LineasQueSeSaltan) {
    // The last piece ends at column 44. The KPAP line accepted in the previous test is the same
    // with an "x" at column 45, so that one character decides.
    const std::string kp = Columnas({{1, "1990"}, {10, "01"}, {17, "02"}, {24, "21"}, {26, "        3.33"},
                                     {38, "     12"}});
    struct Caso { const char* archivo; std::string linea; };
    const Caso casos[] = {
        {"DAYSSN.dat", "1990 01 03"},
        {"DAYSSN.dat", "1990 01 04  abc"},
        {"KPAP1932.dat", kp},                  // 44 characters
        {"KPAP1932.dat", "2" + kp.substr(1) + "x"},  // does not begin with "1"
    };
    for (const Caso& c : casos) {
        Escribir(c.archivo, c.linea + "\r\n");
        ArchivoFuenteRegistros = c.archivo;
        EXPECT_TRUE(LeerTodos("").empty()) << c.linea;
        // A pattern with "!" accepts lines that lack the text, as these do. They must still not
        // come back, so the skipping does not depend on the search.
        EXPECT_TRUE(LeerTodos("!nada").empty()) << c.linea;
    }
}

TEST_F(FuenteEventos, FlujoSolarSinValor) {
    struct Caso { const char* linea; const char* valor; const char* cola; };
    const Caso casos[] = {
        {"19470213", "   0.0", "\\D> y1947"},
        {"19470214", "   0.0", "\\D> SPARSE y1947"},
        {"19900102 .", "   0.0", "\\D> SPARSE y1990"},
        {"19900102 abc", "   0.0", "\\D> STRANGE CHARS y1990"},
    };
    for (const Caso& c : casos) {
        Escribir("SFLUX_adj.txt", std::string(c.linea) + "\r\n");
        ArchivoFuenteRegistros = "SFLUX_adj.txt";
        std::vector<Leido> v = LeerTodos("");
        ASSERT_EQ(v.size(), 1u) << c.linea;
        EXPECT_EQ(v[0].valor, c.valor);
        EXPECT_EQ(v[0].linea.substr(v[0].linea.find("\\D>")), c.cola);
    }
}

TEST_F(FuenteEventos, BusquedaSobreLaLineaConvertida) {
    // No piece covers columns 42 to 48, the depth, which the loop below fills in.
    std::string base = Columnas({{1, "1990"}, {6, "01"}, {9, "02"}, {12, "07"}, {15, "05"}, {18, "12.5"},
                                 {23, "   35.500"}, {32, "   139.750"}, {49, "   6.1"}});
    std::string contenido;
    // Each depth text is exactly 7 characters wide, so the magnitude stays at column 49.
    for (const char* k : {"     10", "    100", "    650", "      ?"})
        contenido += base.substr(0, 41) + k + base.substr(48) + "\r\n";
    Escribir("_Plista.txt", contenido);
    ArchivoFuenteRegistros = "_Plista.txt";
    struct Caso { const char* patron; std::size_t cuantos; };
    // Depth 10 is <SHALLOW> <UP>, 100 is DEEP <ME>, 650 is DEEP <DE> and "?" gets no class. So
    // DEEP finds two lines and "!DEEP" the other two. Case is ignored, and the "?" in " K=?" is a
    // plain character: as a wildcard it would find all four. None of these tags is in the file
    // itself, only in the converted lines.
    const Caso casos[] = {{"DEEP", 2}, {"<ME>", 1}, {"<shallow>", 1}, {"y1990", 4}, {"@<SHALLOW>", 1},
                          {"y1991", 0}, {" K=?", 1}, {"!DEEP", 2}};
    for (const Caso& c : casos) EXPECT_EQ(LeerTodos(c.patron).size(), c.cuantos) << c.patron;
}

// Any natal line that mentions "terremoto" is classed by its magnitude and
// depth for the search; the record keeps its stored text.
TEST_F(FuenteEventos, TerremotoEnUnaLineaNatal) {
    std::string linea = "\\A>2004- 1-22 15:48 -1.00  40.45   -3.70\\S>1755-11- 1  9:40  0.00  38.72   -9.14  0.00"
                        "\\N>Lisboa\\L>Lisboa\\D>:E: terremoto R=6.1 K=10  s( 0)";
    Escribir("cartas.dat", linea + "\r\n");
    std::vector<Leido> v = LeerTodos("<SHALLOW>^<UP>");
    ASSERT_EQ(v.size(), 1u);
    // Magnitude and depth taken from R= and K=, each with a blank before it.
    EXPECT_EQ(v[0].valor, " 6.1 10");
    EXPECT_EQ(v[0].descripcion, ":E: terremoto R=6.1 K=10  s( 0)");
    EXPECT_EQ(v[0].principal.Anno, 1755);
    EXPECT_EQ(v[0].principal.Minuto, 40);
    // K=10 is shallow, so the same line must not be found as a deep one.
    EXPECT_TRUE(LeerTodos("DEEP").empty());

    std::string l = "terremoto sin datos";
    std::string valor;
    // Both arguments are changed in place. With neither R= nor K= only the two separating blanks
    // remain as the value, and the line gains no class.
    ClasificarTerremoto(l, valor);
    EXPECT_EQ(valor, "  ");
    EXPECT_EQ(l, "terremoto sin datos");
}

// The tagged natal line and the record stream over natal-data files.
#include "test_archivonatal_comun.h"

#include <chrono>

#include "platform/texto1252.h"

namespace {

// The zone and coordinates match those in kArchivado, so a record filed at 15:48 on 22 January
// 2004 should be written with exactly that block. Name, place and kind letter keep their defaults.
TFichaNatal Archivado(int anno, int mes, int dia, int hora, int minuto, int segundo) {
    TFichaNatal f;
    f.Anno = anno; f.Mes = mes; f.Dia = dia;
    f.Hora = hora; f.Minuto = minuto; f.Segundo = segundo;
    f.Zona = -1; f.Latitud = 40.45; f.Longitud = -3.7;
    return f;
}

// The base person of the writing tests. Seconds are 30 and the kind letter is V, so an untouched
// Persona gives a line ending in " s(30)", with V inserted after a ":P:" that has no letter yet.
// Tests change single fields on their own copy.
TFichaNatal Persona() {
    TFichaNatal p;
    p.Nombre = "José Núñez"_cp;
    p.Lugar = "Logroño"_cp;
    p.Sexo = 'V';
    p.Anno = 1990; p.Mes = 1; p.Dia = 2;
    p.Hora = 7; p.Minuto = 5; p.Segundo = 30;
    p.Zona = -1; p.Latitud = 40.45; p.Longitud = -3.7;
    return p;
}

// Numbers are padded with blanks, not zeros, so January is " 1". The strings built on this
// constant depend on the exact spacing.
const std::string kArchivado = "\\A>2004- 1-22 15:48 -1.00  40.45   -3.70";

}  // namespace

TEST(LineaNatal, SeEscribeConLosAnchosFijosDelFormato) {
    // The 0.00 that closes the birth block is Zona2, which Persona leaves at its default. The
    // block has hours and minutes only, so the seconds travel as " s(30)" at the end of the
    // description.
    std::string esperada = kArchivado + "\\S>1990- 1- 2  7: 5 -1.00  40.45   -3.70  0.00\\N>" +
                           "José Núñez"_cp + "\\L>" + "Logroño"_cp + "\\D>:P:V: s(30)";
    EXPECT_EQ(FormatearLineaNatal(Archivado(2004, 1, 22, 15, 48, 0), Persona(), ":P:"), esperada);
}

TEST(LineaNatal, LoEscritoSeLeeIgual) {
    TFichaNatal a, p;
    std::string d;
    // The description already has a V after ":P:", so the writer must not insert a second one.
    LeerLineaNatal(FormatearLineaNatal(Archivado(2004, 1, 22, 15, 47, 40), Persona(), "Escritor :P:V:"), a, p, d);
    EXPECT_EQ(p.Nombre, "José Núñez"_cp);
    EXPECT_EQ(p.Lugar, "Logroño"_cp);
    EXPECT_EQ(p.Sexo, 'V');
    EXPECT_EQ(p.Anno, 1990); EXPECT_EQ(p.Mes, 1); EXPECT_EQ(p.Dia, 2);
    EXPECT_EQ(p.Hora, 7); EXPECT_EQ(p.Minuto, 5); EXPECT_EQ(p.Segundo, 30);
    EXPECT_DOUBLE_EQ(p.Zona, -1); EXPECT_DOUBLE_EQ(p.Latitud, 40.45); EXPECT_DOUBLE_EQ(p.Longitud, -3.7);
    // The seconds tag stays in the description although its number has also gone into p.Segundo.
    // Writing this text again therefore has to cope with a tag that is already there.
    EXPECT_EQ(d, "Escritor :P:V: s(30)");
    // The filing minutes are rounded (47:40 is 48) and carry no seconds.
    EXPECT_EQ(a.Anno, 2004); EXPECT_EQ(a.Hora, 15); EXPECT_EQ(a.Minuto, 48); EXPECT_EQ(a.Segundo, 0);
    // A record read from a line has Valido 0, while FichaAhora sets it to 1.
    EXPECT_EQ(a.Valido, 0);
}

TEST(LineaNatal, BloqueConCamposSeparadosPorGuionesYBlancos) {
    TFichaNatal a, p;
    std::string d;
    // The dash is a separator inside the date but a sign in front of the zone and the longitude,
    // so the reader has to tell the two uses apart.
    LeerLineaNatal(kArchivado + "\\S>1990- 1- 2  7: 5 -1.00  40.45   -3.70  0.00\\N>Ana\\L>\\D>", a, p, d);
    EXPECT_EQ(p.Mes, 1); EXPECT_EQ(p.Dia, 2); EXPECT_EQ(p.Hora, 7); EXPECT_EQ(p.Minuto, 5);
    EXPECT_DOUBLE_EQ(p.Zona, -1); EXPECT_DOUBLE_EQ(p.Latitud, 40.45); EXPECT_DOUBLE_EQ(p.Longitud, -3.7);
    EXPECT_DOUBLE_EQ(p.Zona2, 0);
    EXPECT_EQ(p.Nombre, "Ana");
    // A blank is the value for a description without a kind letter.
    EXPECT_EQ(p.Sexo, ' ');
}

TEST(LineaNatal, AnnoDeCincoCifras) {
    TFichaNatal p = Persona();
    p.Anno = -1000;
    std::string l = FormatearLineaNatal(Archivado(2004, 1, 22, 15, 48, 0), p, "");
    // The year -1000 takes five characters where 1990 takes four, so everything behind it moves
    // one column to the right. The checks on month, hour and latitude below fail if the reader
    // relies on fixed columns.
    EXPECT_NE(l.find("\\S>-1000- 1- 2"), std::string::npos) << l;
    TFichaNatal a2, p2;
    std::string d;
    LeerLineaNatal(l, a2, p2, d);
    EXPECT_EQ(p2.Anno, -1000);
    EXPECT_EQ(p2.Mes, 1);
    EXPECT_EQ(p2.Dia, 2);
    EXPECT_EQ(p2.Hora, 7);
    EXPECT_DOUBLE_EQ(p2.Latitud, 40.45);
}

// A filing moment whose seconds round its minute up to 60 carries into the
// hour and the day instead of writing minute 60.
TEST(LineaNatal, MinutosDeArchivoRedondeadosConAcarreo) {
    struct Caso { TFichaNatal archivo; const char* bloque; };
    // Halves go to the even minute: 4:30 gives 4 and 5:30 gives 6. At 12:59:30 the result is 60,
    // which becomes 13:00. The later rows carry through the end of a month, with 28 February 2001
    // followed by 1 March, and through the end of a year.
    const Caso casos[] = {
        {Archivado(2004, 1, 22, 12, 4, 30), "\\A>2004- 1-22 12: 4"},   // half a minute to the even one
        {Archivado(2004, 1, 22, 12, 5, 30), "\\A>2004- 1-22 12: 6"},
        {Archivado(2004, 1, 22, 12, 59, 30), "\\A>2004- 1-22 13: 0"},
        {Archivado(2001, 2, 28, 23, 59, 45), "\\A>2001- 3- 1  0: 0"},
        {Archivado(2003, 12, 31, 23, 59, 59), "\\A>2004- 1- 1  0: 0"},
    };
    for (const Caso& c : casos) {
        std::string l = FormatearLineaNatal(c.archivo, Persona(), "");
        // Only the start of the line is compared, up to the length of the expected block; the zone
        // and all that follows are left out.
        EXPECT_EQ(l.substr(0, std::string(c.bloque).size()), c.bloque) << l;
    }
}

TEST(LineaNatal, DescripcionAlEscribirYLeer) {
    struct Caso { char sexo; std::string descripcion; std::string escrita; };
    // A letter already present wins over the Sexo field, as in the row where V meets ":P:H:". The
    // cut at 80 characters applies to the text alone: 90 letters become 80, and the six characters
    // of the seconds tag come on top, 86 in all.
    const Caso casos[] = {
        {'H', ":P:", ":P:H:"},
        {'V', "Pintor :P: nacido", "Pintor :P:V: nacido"},
        {'V', ":P:H:", ":P:H:"},
        // Without a kind letter nothing is inserted, so rewriting never grows the text.
        {' ', ":P:", ":P:"},
        {'N', ":E:generado", ":E:generado"},
        // Data are not altered on the way.
        {' ', "ligue", "ligue"},
        {' ', std::string(90, 'x'), std::string(80, 'x')},
    };
    for (const Caso& c : casos) {
        TFichaNatal p = Persona();
        p.Sexo = c.sexo;
        p.Segundo = 5;
        std::string l = FormatearLineaNatal(Archivado(2004, 1, 22, 15, 48, 0), p, c.descripcion);
        // The 3 skips the tag "\D>" itself.
        EXPECT_EQ(l.substr(l.find("\\D>") + 3), c.escrita + " s( 5)");
        TFichaNatal a2, p2;
        std::string leida;
        LeerLineaNatal(l, a2, p2, leida);
        EXPECT_EQ(leida, c.escrita + " s( 5)");
        // Written again from what was read, the line is the same.
        p2.Sexo = c.sexo;
        // The text read back already ends in " s( 5)". For the line to stay the same, the writer
        // must replace that tag instead of adding another, and must not count it in the 80
        // characters. The filing time in a2 is already rounded and has no seconds, so it does not
        // move again.
        EXPECT_EQ(FormatearLineaNatal(a2, p2, leida), l);
    }
}

TEST(LineaNatal, LineasSinEtiquetas) {
    TFichaNatal a, p;
    std::string d;
    LeerLineaNatal("sin etiqueta alguna", a, p, d);
    EXPECT_EQ(p.Nombre, "");
    EXPECT_EQ(d, "");
    // A field without digits gives 0 and does not disturb its neighbours: the day after the "x" is
    // still read as 2.
    LeerLineaNatal("\\S>1990- x- 2 aa: 5\\N>Luis", a, p, d);
    EXPECT_EQ(p.Nombre, "Luis");
    EXPECT_EQ(p.Mes, 0);  // no digits
    EXPECT_EQ(p.Dia, 2);
    EXPECT_EQ(p.Hora, 0);
}

TEST(LineaNatal, PlegarTexto) {
    // Lower-case vowels with a grave, acute, circumflex or diaeresis become plain capitals, while
    // ñ becomes Ñ and so stays distinct from N.
    EXPECT_EQ(PlegarTexto("àáâä èéêë ìíîï ñ òóôö ùúûü"_cp), "AAAA EEEE IIII Ñ OOOO UUUU"_cp);
    // Letters outside that set pass unchanged, among them the tilde and ring vowels and the
    // capital É. The pattern search below depends on this.
    EXPECT_EQ(PlegarTexto("abc_XYZ ãåõ É"_cp), "ABC_XYZ ãåõ É"_cp);
}

// Adds whole-file helpers to CarpetaNatal. Files are written by hand-built lines and read back
// through LeerTodos, so the reading tests do not depend on the writer.
class FuenteNatal : public CarpetaNatal {
protected:
    // The last line gets its terminator too. A test that needs an unfinished last line must call
    // Escribir directly.
    void EscribirCartas(const std::vector<std::string>& lineas, const char* fin = "\r\n") {
        std::string c;
        for (const std::string& l : lineas) c += l + fin;
        Escribir("cartas.dat", c);
    }
    // Names come back in file order, so comparing the vectors checks the order as well as the
    // selection.
    std::vector<std::string> Nombres(const std::string& patron) {
        std::vector<std::string> v;
        for (const Leido& l : LeerTodos(patron)) v.push_back(l.principal.Nombre);
        return v;
    }
    // Every line built here contains the same dates, "Madrid" and a zero seconds tag. A search
    // pattern that occurs in this common part would match all of them.
    static std::string Linea(const std::string& nombre, const std::string& descripcion) {
        return kArchivado + "\\S>1990- 1- 2  7: 5 -1.00  40.45   -3.70  0.00\\N>" + nombre + "\\L>Madrid\\D>" +
               descripcion + " s( 0)";
    }
};

TEST_F(FuenteNatal, PatronesDeBusqueda) {
    // The last two entries, an empty line and one without a backslash, are not records and must
    // not turn up even for the empty pattern.
    EscribirCartas({Linea("Juan Ruiz", ":P:V:"), Linea("JUAN Pérez"_cp, ":P:V:"), Linea("abc", ""),
                    Linea("José ABC"_cp, ":P:V:"), "", "linea sin barra"});
    struct Caso { std::string patron; std::vector<std::string> nombres; };
    // "^" joins conditions that must all hold, "!" negates one and "@" asks for an exact match.
    // Otherwise pattern and line are both folded: "pérez" becomes PEREZ and finds "Pérez", but
    // "PÉREZ" keeps its É and finds nothing. The ":P:" row shows that the search is not limited to
    // the name.
    const Caso casos[] = {
        {"", {"Juan Ruiz", "JUAN Pérez"_cp, "abc", "José ABC"_cp}},  // every line with a "\"
        {"@abc", {"abc"}},                                            // case-sensitive, not folded
        {"abc", {"abc", "José ABC"_cp}},
        {"juan^!ruiz", {"JUAN Pérez"_cp}},
        {"jose", {"José ABC"_cp}},
        {"PÉREZ"_cp, {}},  // capitals keep their accents when folded
        {"pérez"_cp, {"JUAN Pérez"_cp}},
        {":P:^!juan", {"José ABC"_cp}},
    };
    for (const Caso& c : casos) EXPECT_EQ(Nombres(c.patron), c.nombres) << c.patron;
}

TEST_F(FuenteNatal, CuentasYPosicionesAlAbrir) {
    for (const char* fin : {"\r\n", "\n"}) {
        std::vector<std::string> lineas = {Linea("Uno", ""), Linea("Dos", ":P:"), Linea("Tres", ":P:")};
        EscribirCartas(lineas, fin);
        ASSERT_TRUE(AbrirFuenteRegistros(":P:"));
        // The counts are ready as soon as the source is open, before any record is read: all three
        // lines, and the two that match the pattern.
        const EstadoFuente& e = EstadoFuenteRegistros();
        EXPECT_EQ(e.Lineas, 3);
        EXPECT_EQ(e.Coincidencias, 2);
        // Two bytes are counted for each line end, also when the file has a bare "\n". In that
        // case Bytes and the positions are larger than the real offsets in the file.
        const auto largo = [&](int i) { return static_cast<std::int64_t>(lineas[i].size() + 2); };
        EXPECT_EQ(e.Bytes, largo(0) + largo(1) + largo(2));
        EXPECT_FALSE(e.Evento);
        CerrarFuenteRegistros();
        std::vector<Leido> v = LeerTodos(":P:");
        ASSERT_EQ(v.size(), 2u);
        EXPECT_EQ(v[0].posicion, largo(0));
        EXPECT_EQ(v[1].posicion, largo(0) + largo(1));
        EXPECT_EQ(v[0].valor, " 1");
        // The line is handed over without its terminator, whichever of the two the file uses.
        EXPECT_EQ(v[0].linea, lineas[1]);
        EXPECT_EQ(EstadoFuenteRegistros().Posicion, 0);  // the end resets it
    }
}

TEST_F(FuenteNatal, ArchivoQueFalta) {
    // A failed opening reports false with a size of 0 and leaves the configured name as it was.
    ArchivoFuenteRegistros = "noexiste.dat";
    EXPECT_FALSE(AbrirFuenteRegistros(""));
    EXPECT_EQ(EstadoFuenteRegistros().Bytes, 0);
    EXPECT_EQ(ArchivoFuenteRegistros, "noexiste.dat");
}

TEST_F(FuenteNatal, CarpetaYMayusculasDelNombre) {
    fs::create_directories("datos");
    // The name on disk differs from the requested one in case only, so an exact lookup on a
    // case-sensitive file system would not find it.
    Escribir("datos/Cartas.DAT", Linea("Uno", "") + "\r\n");
    CarpetaFuenteNatal = (carpeta_ / "datos").string();
    ArchivoFuenteRegistros = "cartas.dat";
    EXPECT_EQ(Nombres("").size(), 1u);
}

TEST_F(FuenteNatal, LineasLargasSeCortanA255) {
    std::string larga = Linea("Largo", std::string(300, 'z'));
    EscribirCartas({larga, Linea("Otro", "")});
    std::vector<Leido> v = LeerTodos("");
    ASSERT_EQ(v.size(), 2u);
    // The tags and fields before the description take 106 characters, so the cut at 255 leaves 149
    // of the 300 letters and loses the seconds tag. The description is then cut again to 80.
    EXPECT_EQ(v[0].linea.size(), 255u);
    EXPECT_EQ(v[0].descripcion.size(), 80u);
    // The position follows the cut length, 255 plus 2 for the line end, not the full length of the
    // line on disk.
    EXPECT_EQ(v[1].posicion, 257);
}

// Read with the stream and written back line by line, a file is unchanged.
TEST_F(FuenteNatal, ReescribirDevuelveElMismoArchivo) {
    // Zero seconds keep the filing minute from being rounded, so it can come back unchanged.
    TFichaNatal a = Archivado(2004, 1, 22, 15, 48, 0);
    std::string original;
    // Named before the list: clang 14 crashes on a "_cp" literal inside a braced list.
    const char* const maria = "María Ñúñez Güell"_cp;
    const char* const caeta = "Çà et là"_cp;
    const char* const sin = "Sin descripción"_cp;
    const std::vector<std::pair<std::string, std::string>> datos = {
        {maria, ":P:H: pintora"}, {"Terremoto de Lisboa", ":E: ligue"}, {caeta, std::string(78, 'd')}, {sin, ""}};
    int segundo = 0;
    for (const auto& [nombre, descripcion] : datos) {
        TFichaNatal p = Persona();
        p.Nombre = nombre;
        // Each record gets its own seconds, 17 for the first, 34 for the second and so on, so a
        // tag lost or attached to the wrong record changes the file.
        p.Segundo = segundo += 17;
        p.Zona2 = -0.5;
        original += FormatearLineaNatal(a, p, descripcion) + "\r\n";
    }
    Escribir("cartas.dat", original);
    // All records are in memory before the rewrite starts, so reading and writing the same file
    // never overlap.
    std::vector<Leido> v = LeerTodos("");
    ASSERT_EQ(v.size(), datos.size());
    AbrirFuenteParaReescribir();
    for (const Leido& l : v) EscribirLineaNatal(l.archivo, l.principal, l.descripcion);
    // The new content takes the place of the old file only at this call, so the comparison has to
    // come after it.
    CerrarFuenteRegistros();
    EXPECT_EQ(LeerTodo("cartas.dat"), original);
}

// A rewrite goes through a temporary file: until it is closed the old file
// keeps every record, and one that is never closed changes nothing.
TEST_F(FuenteNatal, ReescrituraInterrumpidaNoPierdeRegistros) {
    EscribirCartas({Linea("Uno", ""), Linea("Dos", "")});
    std::string antes = LeerTodo("cartas.dat");
    AbrirFuenteParaReescribir();
    EscribirLineaNatal(Archivado(2004, 1, 22, 15, 48, 0), Persona(), "");
    EXPECT_EQ(LeerTodo("cartas.dat"), antes);
    AbrirFuenteParaAnadir();  // another write starts: the unfinished rewrite is dropped
    EXPECT_EQ(LeerTodo("cartas.dat"), antes);
    // Closing an append to which nothing was written must leave the file as it is, and must not
    // bring back the dropped rewrite.
    CerrarFuenteRegistros();
    EXPECT_EQ(LeerTodo("cartas.dat"), antes);
    // The dropped rewrite must not leave its temporary file in the folder either.
    for (const fs::directory_entry& e : fs::directory_iterator(carpeta_))
        EXPECT_EQ(e.path().filename(), "cartas.dat");
}

TEST_F(FuenteNatal, GuardarAnadeYReescribe) {
    TFichaNatal a = Archivado(2004, 1, 22, 15, 48, 0);
    TFichaNatal p = Persona();
    // Each call is complete in itself: it needs no opening or closing around it and adds to what
    // is there.
    GuardarRegistroNatal(a, p, "uno");
    GuardarRegistroNatal(a, p, "dos");
    EXPECT_EQ(Nombres("").size(), 2u);
    // After a batch rewrite is closed, a single record is added to it.
    AbrirFuenteParaReescribir();
    EscribirLineaNatal(a, p, "tres");
    CerrarFuenteRegistros();
    GuardarRegistroNatal(a, p, "cuatro");
    std::vector<Leido> v = LeerTodos("");
    // Of the four records written so far, "uno" and "dos" went with the rewrite, which leaves
    // "tres" and the added "cuatro".
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].descripcion, "tres s(30)");
    EXPECT_EQ(v[1].descripcion, "cuatro s(30)");
    // The rewrite flag makes the next single record start the file anew.
    AbrirFuenteParaReescribir();
    GuardarRegistroNatal(a, p, "cinco");
    GuardarRegistroNatal(a, p, "seis");
    v = LeerTodos("");
    // The first save uses up the flag: "cinco" replaces the old content and "seis" is added after
    // it. If the flag stayed set, only "seis" would be left.
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].descripcion, "cinco s(30)");
}

TEST_F(FuenteNatal, AnadirTrasUnaUltimaLineaSinFin) {
    // The new record has to begin on a line of its own. Joined to the unfinished one, the two
    // would be read as a single record.
    Escribir("cartas.dat", Linea("Uno", ""));
    GuardarRegistroNatal(Archivado(2004, 1, 22, 15, 48, 0), Persona(), "");
    EXPECT_EQ(Nombres("").size(), 2u);
}

TEST_F(FuenteNatal, FichaAhoraConElRelojYLaOficina) {
    TFichaNatal a;
    // Set beforehand to show that FichaAhora leaves the kind letter alone while it fills in the
    // date, place and name.
    a.Sexo = 'H';
    FichaAhora(a);  // 10:00 UTC, one hour east
    EXPECT_EQ(a.Anno, 2004); EXPECT_EQ(a.Mes, 3); EXPECT_EQ(a.Dia, 3);
    EXPECT_EQ(a.Hora, 11); EXPECT_EQ(a.Minuto, 0); EXPECT_EQ(a.Segundo, 0);
    EXPECT_DOUBLE_EQ(a.Zona, 1.0);
    EXPECT_DOUBLE_EQ(a.Latitud, 40.45);
    EXPECT_DOUBLE_EQ(a.Longitud, -3.7);
    EXPECT_EQ(a.Lugar, "Madrid");
    EXPECT_EQ(a.Nombre, "Vazadido Zididudadev");
    EXPECT_EQ(a.Valido, 1);
    EXPECT_EQ(a.Sexo, 'H');
}

TEST(LineaNatal, DamagedFieldsAreHeldOrRefusedNeverWrittenChanged) {
    // Ends after the date, so each remainder below supplies the hour and everything behind it.
    const std::string cabeza = kArchivado + "\\S>1990- 1- 2";
    // Hour 1200, minutes 358 and zone 151.2 would run into their neighbours.
    for (const char* resto : {" 1200: 5 -1.00  40.45   -3.70  0.00\\N>A\\L>\\D>",
                              "  7:358 -1.00  40.45   -3.70  0.00\\N>A\\L>\\D>",
                              "  7: 5 151.20  40.45   -3.70  0.00\\N>A\\L>\\D>"}) {
        TFichaNatal a, p;
        std::string d;
        LeerLineaNatal(cabeza + resto, a, p, d);
        // The reader accepts the damaged number without complaint, and the refusal comes from the
        // writer. Code that reads and rewrites a file must therefore expect this exception for
        // lines that were read normally.
        EXPECT_THROW(FormatearLineaNatal(a, p, d), ErrorArchivoNatal) << resto;
    }
    // Minutes no int holds are held at its end instead of an undefined cast.
    TFichaNatal a, p;
    std::string d;
    LeerLineaNatal(cabeza + "  7:555555555555 -1.00  40.45   -3.70  0.00\\N>A\\L>\\D>", a, p, d);
    // This is the largest 32-bit int, the limit at which the reader holds the value.
    EXPECT_EQ(p.Minuto, 2147483647);
    // A filing hour at the top of int with minutes rounding up is refused, not overflowed.
    EXPECT_THROW(FormatearLineaNatal(Archivado(2004, 1, 22, 2147483647, 59, 50), Persona(), ""), ErrorArchivoNatal);
}

TEST(LineaNatal, ANameWithoutPlaceTagStopsAtTheDescription) {
    TFichaNatal a, p;
    std::string d;
    // With no "\L>" to end it, the name must stop at the next tag, or it would swallow "\D>nota"
    // and leave the description empty.
    LeerLineaNatal(kArchivado + "\\S>1990- 1- 2  7: 5 -1.00  40.45   -3.70  0.00\\N>Ana\\D>nota", a, p, d);
    EXPECT_EQ(p.Nombre, "Ana");
    EXPECT_EQ(d, "nota");
    // Written and read again, the line stays as it was written the first time.
    const std::string una = FormatearLineaNatal(a, p, d);
    // The first writing adds a seconds tag to "nota", so it may differ from the source line. From
    // then on, reading and writing must change nothing.
    LeerLineaNatal(una, a, p, d);
    EXPECT_EQ(FormatearLineaNatal(a, p, d), una);
}

TEST_F(FuenteNatal, StaleTemporariesOfARewriteAreRemoved) {
    EscribirCartas({Linea("Uno", "")});
    // A leftover is removed only if it has the program's prefix and is also old. The recent file
    // has the prefix but not the age, and the look-alike has the age but not the prefix.
    const fs::path viejo = carpeta_ / ".cartabel-tmp.cartas.dat.Ab12Cd",
                   reciente = carpeta_ / ".cartabel-tmp.cartas.dat.Zz99Yy", ajeno = carpeta_ / ".cartas.dat.bak",
                   parecido = carpeta_ / ".cartas.dat.Ab12Cd";
    for (const fs::path& f : {viejo, reciente, ajeno, parecido}) std::ofstream(f) << "parcial";
    // The times are set after the contents, because writing to a file would make it recent again.
    for (const fs::path& f : {viejo, parecido})
        fs::last_write_time(f, fs::file_time_type::clock::now() - std::chrono::hours(1));
    AbrirFuenteParaReescribir();
    EscribirLineaNatal(Archivado(2004, 1, 22, 15, 48, 0), Persona(), "");
    CerrarFuenteRegistros();
    EXPECT_FALSE(fs::exists(viejo));
    EXPECT_TRUE(fs::exists(reciente));  // another rewrite may still be writing it
    EXPECT_TRUE(fs::exists(ajeno));     // not of our naming
    EXPECT_TRUE(fs::exists(parecido));  // a user's file of the same shape, without the program's prefix
}

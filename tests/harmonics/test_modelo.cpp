// The harmogram model table, its ".dhq" file, the column commands and THLine.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "harmonics/modelo.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

namespace {

namespace fs = std::filesystem;

// Gives every test a fresh copy of the built-in example, so edits to the table in one test do not
// reach the next.
class ModeloArmonograma : public ::testing::Test {
protected:
    void SetUp() override {
        comentario = IniciarModeloArmonograma(t);
        // This comment is a global that loading a model overwrites; clearing it keeps a value from
        // an earlier test out of this one.
        ComentarioDelModelo.clear();
    }
    TTablaModelo t;
    std::string comentario;
};

TEST_F(ModeloArmonograma, EjemploConSusTresLineas) {
    EXPECT_EQ(comentario, "Ejemplo con los armónicos 9,8, y 7"_cp);
    EXPECT_EQ(t.Celda(0, 0), "FCH");
    EXPECT_EQ(t.Celda(1, 1), " Número de Días"_cp);
    EXPECT_EQ(LineasDelModelo(t), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(MayorBanda(t), 1);
    EXPECT_EQ(LeerCeldaModelo(t, "AOH", "1"), "9:27.69231");
    EXPECT_EQ(LeerCeldaModelo(t, "LES", "2"), "\\Cc:6");
    EXPECT_EQ(LeerCeldaModelo(t, "LCL", "3"), "Amarillo");
    EXPECT_EQ(LeerCeldaModelo(t, "PRE", "2"), "");
    // The last argument is the value to fall back on; here the cell holds a number, so it is not
    // used.
    EXPECT_EQ(LeerEnteroModelo(t, "NDP", "1", 1), 24);
    EXPECT_EQ(LeerCeldaModelo(t, "XYZ", "1"), "");
    FijarCeldaModelo(t, 1, "XYZ", "nada");  // no such row: nothing changes
    EXPECT_EQ(t.Celda(2, 0), "16/09/1996");
}

// Halves go to the even neighbour: 2.5 reads as 2 and 3.5 as 4. Blanks around a number are
// ignored, and an empty or non-numeric cell gives the caller's default, 99.
TEST_F(ModeloArmonograma, LecturasNumericasRedondeanAlPar) {
    struct Caso {
        const char* texto;
        int entero;
        double real;
    };
    for (const Caso& c : {Caso{"2.5", 2, 2.5}, Caso{"3.5", 4, 3.5}, Caso{" -7 ", -7, -7.0}, Caso{"", 99, 99.0},
                          Caso{"doce", 99, 99.0}}) {
        FijarCeldaModelo(t, 4, "NDY", c.texto);
        EXPECT_EQ(LeerEnteroModelo(t, "NDY", "4", 99), c.entero) << c.texto;
        EXPECT_DOUBLE_EQ(LeerRealModelo(t, "NDY", "4", 99.0), c.real) << c.texto;
    }
}

TEST_F(ModeloArmonograma, SinRotuloNoHayLinea) {
    FijarCeldaModelo(t, 5, "AOH", "5");
    FijarCeldaModelo(t, 5, "QBN", "3");
    FijarCeldaModelo(t, 6, "QBN", "banda");
    EXPECT_EQ(LineasDelModelo(t).size(), 3u);
    EXPECT_EQ(MayorBanda(t), 3);
    // Labels 14 lines, which fill columns 2 to 15.
    for (int n = 1; n <= MaxLineasArmonograma; ++n) FijarCeldaModelo(t, n, "RTL", "L" + std::to_string(n));
    EXPECT_EQ(LineasDelModelo(t).size(), 14u);
    // The column beyond the grid is no line.
    t.FijarCelda(16, 4, "decimoquinta");
    EXPECT_EQ(LineasDelModelo(t).size(), 14u);
}

TEST_F(ModeloArmonograma, ArchivoDelEjemploEmpiezaComoSeEspera) {
    const std::string texto = TextoDeModelo(comentario, t);
    // A record is three right-aligned fields of three characters, column, row and text length,
    // followed by the text. Column -1 marks the comment, whose 34 counts one byte per accented
    // letter. Cells follow column by column.
    EXPECT_TRUE(texto.starts_with(" -1  0 34Ejemplo con los armónicos 9,8, y 7\r\n"_cp
                                  "  0  0  3FCH\r\n"
                                  "  0  1  3NDY\r\n"))
        << texto.substr(0, 120);
    EXPECT_NE(texto.find("\r\n  1  0  5Fecha\r\n"), std::string::npos);
    // Fields and text touch: "1016/09/1996" is the length 10 followed by the date 16/09/1996.
    EXPECT_NE(texto.find("\r\n  2  0 1016/09/1996\r\n"), std::string::npos);
}

TEST_F(ModeloArmonograma, GuardarYLeerDevuelveLosMismosBytes) {
    t.FijarCelda(5, 7, "  con blancos  ");
    const fs::path ruta = fs::temp_directory_path() / "cartabel_modelo_prueba.dhq";
    // The blanks and the backslash in this comment must survive the file, while blanks around a
    // cell's text do not.
    GuardarModeloArmonograma(" comentario \\ con barra ", t, ruta.string());
    std::string primero;
    ASSERT_TRUE(LeerArchivo(ruta, primero));

    TTablaModelo leida;
    EXPECT_EQ(LeerModeloArmonograma(leida, ruta.string()), " comentario \\ con barra ");
    EXPECT_EQ(ComentarioDelModelo, " comentario \\ con barra ");
    // The suffix is the part of the comment before the backslash, with one more blank in front.
    EXPECT_EQ(SufijoDeComentario(), "  comentario ");
    // Texts lose their blanks; keys gain one in front and are still found.
    EXPECT_EQ(leida.Celda(5, 7), "con blancos");
    EXPECT_EQ(leida.Celda(0, 0), " FCH");
    EXPECT_EQ(LeerCeldaModelo(leida, "FCH", "1"), "16/09/1996");
    EXPECT_EQ(LineasDelModelo(leida), LineasDelModelo(t));

    GuardarModeloArmonograma(ComentarioDelModelo, leida, ruta.string());
    std::string segundo;
    ASSERT_TRUE(LeerArchivo(ruta, segundo));
    // The reloaded table differs in memory, with keys such as " FCH" and trimmed texts, yet saves
    // to the same bytes. Repeated loading and saving therefore does not let blanks pile up.
    EXPECT_EQ(segundo, primero);
    fs::remove(ruta);
}

TEST_F(ModeloArmonograma, RegistrosFueraDeLaRejillaYLineasVacias) {
    // Empty lines, lines of blanks and lines whose column or row is no
    // number must not be read as a record of cell (0, 0): the key stays.
    const std::string texto =
        "  0  0  3FCH\r\n"
        "\r\n"
        "            \r\n"
        "xx\r\n"
        "  a  0  3ABC\r\n"
        "  0     3ABC\r\n"
        "1e9  0  3ABC\r\n"
        "  2  0 1016/09/1996\n"
        "\n"
        " 16  0  1x\r\n"
        "  3 16  1x\r\n"
        "  3 -1  1x\r\n"
        " 15 15  4ok!\r\n"
        " -5  9  7la nota\r\n";
    // Any trace of the example would show, since the table starts out full. Column -5 is read as
    // the comment just as -1 is, and its row is ignored.
    EXPECT_EQ(LeerTextoDeModelo(t, texto), "la nota");
    EXPECT_EQ(t.Celda(0, 0), " FCH");
    EXPECT_EQ(LeerCeldaModelo(t, "FCH", "1"), "16/09/1996");
    // The record announces four characters but has three; what is there is kept.
    EXPECT_EQ(t.Celda(15, 15), "ok!");
    EXPECT_EQ(t.Celda(16, 0), "");
    // A row of 16 is dropped, not moved to the last row, 15.
    EXPECT_EQ(t.Celda(3, 15), "");
    // Every other cell was emptied; no comment record gives the default.
    EXPECT_EQ(t.Celda(1, 1), "");
    EXPECT_EQ(LeerTextoDeModelo(t, "  1  1  5Banda"), "sin comentarios");
    EXPECT_EQ(LeerTextoDeModelo(t, ""), "sin comentarios");
    EXPECT_EQ(LeerTextoDeModelo(t, "xx"), "sin comentarios");
    EXPECT_EQ(t.Celda(0, 0), "");  // a short line is no record
}

// A failed load hands back a message in place of the comment and leaves the table as it was, but
// still clears the global comment.
TEST_F(ModeloArmonograma, ArchivoQueNoExisteDejaElModelo) {
    const TTablaModelo antes = t;
    ComentarioDelModelo = "viejo";
    EXPECT_EQ(LeerModeloArmonograma(t, "/no/existe/modelo.dhq"), "***No existe este Modelo***");
    EXPECT_TRUE(t == antes);
    EXPECT_EQ(ComentarioDelModelo, "");
}

TEST_F(ModeloArmonograma, InsertarYSuprimirColumna) {
    const TTablaModelo antes = t;
    InsertarColumnaModelo(t, 3);
    EXPECT_EQ(t.Celda(4, 4), "Adrenalina");  // the copy of line 2
    EXPECT_EQ(t.Celda(5, 4), "Serotonina");
    SuprimirColumnaModelo(t, 3);
    EXPECT_TRUE(t == antes);

    // A filled last column comes back from the column beyond and is emptied.
    t.FijarCelda(15, 4, "ultima");
    t.FijarCelda(14, 4, "penultima");
    // The shift moves "penultima" from column 14 to 15 and "ultima" from 15 to 16, beyond the
    // grid.
    InsertarColumnaModelo(t, 3);
    EXPECT_EQ(t.Celda(16, 4), "ultima");
    SuprimirColumnaModelo(t, 3);
    EXPECT_EQ(t.Celda(14, 4), "penultima");
    // Removal brings "penultima" back to column 14 and leaves column 15 empty.
    EXPECT_EQ(t.Celda(15, 4), "");

    InsertarColumnaModelo(t, 16);  // beyond the grid: nothing
    EXPECT_EQ(t.Celda(14, 4), "penultima");
}

TEST_F(ModeloArmonograma, SuprimirLaLineaUnoConservaLoHeredado) {
    SuprimirColumnaModelo(t, 2);
    // Line 2 became line 1 and kept what it took from the old line 1.
    EXPECT_EQ(LeerCeldaModelo(t, "RTL", "1"), "Adrenalina");
    EXPECT_EQ(LeerCeldaModelo(t, "FCH", "1"), "16/09/1996");
    EXPECT_EQ(LeerCeldaModelo(t, "PEM", "1"), "T:lhvemjsunp");
    EXPECT_EQ(LeerCeldaModelo(t, "RTL", "2"), "Serotonina");
    EXPECT_EQ(LineasDelModelo(t).size(), 2u);
}

TEST(LineaArmonograma, MuestrasYPuntos) {
    THLine l;
    l.Vaciar();
    // Five samples too many: those past the limit are dropped and the count stays at the maximum.
    for (int i = 0; i < MaxMuestrasLinea + 5; ++i) l.Agregar(i * 0.001);
    EXPECT_EQ(l.Cuenta, MaxMuestrasLinea);
    // Samples are held in thousandths, so i * 0.001 reads back as i.
    EXPECT_EQ(l.Muestras[MaxMuestrasLinea - 1], MaxMuestrasLinea - 1);
    EXPECT_EQ(l.PuntoDeMuestra(1), (TPunto{0, 0}));  // not placed yet

    THLine m;
    m.Vaciar();
    m.Agregar(0.0);
    m.Agregar(6.0);
    m.Agregar(12.0);
    // Left edge and base round to 10 and 301. The three samples span the width of 200, 100 apart,
    // and the value 12 reaches the full height; the negative height points up the page.
    m.Colocar(12.0, 10.4, 200.0, 300.6, -120.0);
    EXPECT_EQ(m.Izquierda, 10);
    EXPECT_EQ(m.Base, 301);
    EXPECT_EQ(m.PuntoDeMuestra(1), (TPunto{10, 301}));
    // Sample 2, value 6: x = 10 + 100 = 110 and y = 301 - 120 * 6/12 = 241.
    EXPECT_EQ(m.PuntoDeMuestra(2), (TPunto{110, 241}));
    EXPECT_EQ(m.PuntoDeMuestra(3), (TPunto{210, 181}));
    // Takes the x of sample 3 but the height of the value given: 301 - 120 * 3/12 = 271.
    EXPECT_EQ(m.PuntoDeValor(3, 3.0), (TPunto{210, 271}));
    // Samples are numbered from 1 here, so 0 and 4 are both outside the three stored and give the
    // zero point.
    EXPECT_EQ(m.PuntoDeMuestra(0), (TPunto{0, 0}));
    EXPECT_EQ(m.PuntoDeMuestra(4), (TPunto{0, 0}));
}

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "foundations/parametros.h"
#include "platform/archivos.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"
#include "tests/comun/entorno.h"

namespace {

class Parametros : public ::testing::Test {
protected:
    void SetUp() override {
        ParametrosPorDefecto();
        GanchoEditorLista = nullptr;
        HojaParametros.reset();
    }
    void TearDown() override {
        GanchoEditorLista = nullptr;
        HojaParametros.reset();
        ParametrosPorDefecto();
        AplicarParametrosPagina();
    }
    // The row of the editor whose key cell reads " key".
    static int FilaDeClave(const std::string& clave) {
        for (std::size_t i = 0; i < EditorLista.Celdas.size(); ++i)
            if (EditorLista.Celdas[i][0] == " " + clave) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(Parametros, ValoresPorDefectoAplicados) {
    ASSERT_EQ(ParametrosPagina.size(), 15u);
    EXPECT_EQ(ParametrosPagina.front(), "Margen Superior;sup=1.00");
    EXPECT_EQ(ParametrosPagina.back(), "Semidiámetro en Zodiaco;SBN=-05.0"_cp);
    AplicarParametrosPagina();
    EXPECT_EQ(EscalaLetrasHarmograma, 10.0);
    EXPECT_EQ(SemidiametroZodiaco, -5.0);
    EXPECT_EQ(IndiceMaximoConstelacion, 3.0);
    EXPECT_EQ(SeleccionEstrellas, "/z/b/s4.0");
    EXPECT_EQ(LimiteLatitudEstrellas, 6.0);
    EXPECT_EQ(LimiteMagnitudEstrellas, 3.5);
    EXPECT_EQ(TamanoZodiaco, 1.25);
    EXPECT_EQ(LetrasZodiaco, 7.0);

    // An unreadable value applies as 1; a missing CON empties the selection.
    ParametrosPagina[4] = "Tamaño de Planetas (x);PFR=abc"_cp;
    ParametrosPagina.erase(ParametrosPagina.begin() + 8);
    AplicarParametrosPagina();
    EXPECT_EQ(EscalaPlanetas, 1.0);
    EXPECT_EQ(SeleccionEstrellas, "");
}

TEST_F(Parametros, BuscarEnAmbasFormasYLeerNumeros) {
    const TListaParametros lista = {"Otra;x=5", "Margen Superior;sup=1.00", " Margen Inferior; inf=0.10",
                                    "raro;a=1.5 ", "lead;b=  2.5", "vacio;c="};
    std::string v;
    EXPECT_EQ(BuscarEnListaParametros(lista, "sup", v), 1);
    EXPECT_EQ(v, "1.00");
    EXPECT_EQ(BuscarEnListaParametros(lista, " inf ", v), 2);
    EXPECT_EQ(v, "0.10");
    EXPECT_EQ(BuscarEnListaParametros(lista, "zzz", v), -1);
    EXPECT_EQ(v, "");
    EXPECT_EQ(BuscarEnListaParametros(lista, "SUP", v), -1);  // case-sensitive

    // A key is found where a key begins, never inside a longer one.
    const TListaParametros hoja = {" Rango; 16=90", " Otro; 2 edad=7", " Rango; 6=30", "edad=41"};
    EXPECT_EQ(BuscarEnListaParametros(hoja, "6", v), 2);
    EXPECT_EQ(v, "30");
    EXPECT_EQ(BuscarEnListaParametros(hoja, "edad", v), 3);
    EXPECT_EQ(v, "41");

    struct Caso {
        const char* clave;
        double esperado;
    };
    const Caso casos[] = {{"sup", 1.0}, {"inf", 0.1}, {"a", 9}, {"b", 2.5}, {"c", 9}, {"nada", 9}};
    for (const auto& c : casos) EXPECT_DOUBLE_EQ(LeerRealDeListaParametros(lista, c.clave, 9), c.esperado) << c.clave;
}

TEST_F(Parametros, CambiarReemplazaOAnade) {
    TListaParametros lista = {" Fecha; 1=hoy", "Margen;sup=1.00"};
    CambiarEnListaParametros(lista, "  Fecha inicial ", " 1 ", " 5 ");
    EXPECT_EQ(lista[0], " Fecha inicial; 1=5");
    // Only the blank-separated form is replaced; the other gets a new line.
    CambiarEnListaParametros(lista, "Margen", "sup", "2");
    ASSERT_EQ(lista.size(), 3u);
    EXPECT_EQ(lista[1], "Margen;sup=1.00");
    EXPECT_EQ(lista[2], " Margen; sup=2");
}

// Page commands set parameters by key also after the editor rewrote the
// lines with a blank after ";".
TEST_F(Parametros, AsignarEncuentraTambienLasLineasDelEditor) {
    ParametrosPagina = {"Margen Superior;sup=1.00", " Margen Inferior; inf=0.10", "Otro;super=7", "Sin clave"};
    AsignarEnListaParametros(" sup ", " 2.5 ");
    AsignarEnListaParametros("inf", "0.3");
    AsignarEnListaParametros("nueva", "1");
    AsignarEnListaParametros("", "1");
    EXPECT_EQ(ParametrosPagina[0], "Margen Superior;sup=2.5");
    EXPECT_EQ(ParametrosPagina[1], " Margen Inferior; inf=0.3");
    EXPECT_EQ(ParametrosPagina[2], "Otro;sup=2.5");  // the key matches as a prefix
    EXPECT_EQ(ParametrosPagina[3], "Sin clave");
    EXPECT_EQ(ParametrosPagina.size(), 4u);

    // The round trip through the editor, then a page command.
    ParametrosPorDefecto();
    EditarListaParametros("Márgenes de Página"_cp, ParametrosPagina);
    LeerGrillaParametros(ParametrosPagina);
    AsignarEnListaParametros("izq", "1.5");
    std::string v;
    BuscarEnListaParametros(ParametrosPagina, "izq", v);
    EXPECT_EQ(v, "1.5");
}

TEST_F(Parametros, EditorDeParametrosIdaYVuelta) {
    EditarListaParametros("Márgenes de Página"_cp, ParametrosPagina);
    EXPECT_EQ(ModoEditorLista, 0);
    EXPECT_EQ(EditorLista.TextoInsertar, "Restaurar");
    EXPECT_FALSE(EditorLista.BorrarHabilitado);
    EXPECT_EQ(EditorLista.Anchos, (std::vector<int>{60, 180, 180}));
    ASSERT_EQ(EditorLista.Celdas.size(), 15u);
    EXPECT_EQ(EditorLista.Celdas[0], (std::vector<std::string>{" sup", " Margen Superior", "1.00"}));
    EXPECT_EQ(EditorLista.Celdas[14][2], "-05.0");

    // Accepting rewrites every line into the blank-separated form.
    LeerGrillaParametros(ParametrosPagina);
    ASSERT_EQ(ParametrosPagina.size(), 15u);
    EXPECT_EQ(ParametrosPagina[0], " Margen Superior; sup=1.00");
    EXPECT_EQ(ParametrosPagina[8], " Constelación; CON=/z/b/s4.0"_cp);
    AplicarParametrosPagina();
    EXPECT_EQ(SeleccionEstrellas, "/z/b/s4.0");

    // A key typed into an empty key cell that is not in the list is appended;
    // a row without a key is left out instead of overwriting a line.
    EditarListaParametros("t", ParametrosPagina);
    EditorLista.Celdas.push_back({" NUE", " Nueva", "4"});
    EditorLista.Celdas.push_back({"", "", ""});
    EditorLista.Celdas[FilaDeClave("sup")][2] = "2.00";
    LeerGrillaParametros(ParametrosPagina);
    ASSERT_EQ(ParametrosPagina.size(), 16u);
    EXPECT_EQ(ParametrosPagina[0], " Margen Superior; sup=2.00");
    EXPECT_EQ(ParametrosPagina[15], " Nueva; NUE=4");
}

TEST_F(Parametros, LineasSinPuntoYComaNiIgual) {
    EditarListaParametros("t", {"solo texto", "desc=3", "a;b"});
    EXPECT_EQ(EditorLista.Celdas[0], (std::vector<std::string>{" ", " solo texto", ""}));
    EXPECT_EQ(EditorLista.Celdas[1], (std::vector<std::string>{" ", " desc", "3"}));
    EXPECT_EQ(EditorLista.Celdas[2], (std::vector<std::string>{" b", " a", ""}));
    // An empty list still shows one (empty) row.
    EditarListaParametros("t", {});
    EXPECT_EQ(EditorLista.Celdas.size(), 1u);
}

// "Restaurar" shows the default lines; the list changes only when the editor
// is accepted, so "Cancelar" afterwards leaves it as it was.
TEST_F(Parametros, RestaurarYCancelarNoTocaLaLista) {
    ParametrosPagina[0] = "Margen Superior;sup=3.00";
    ParametrosPagina.push_back("Extra;EXT=1");
    const TListaParametros antes = ParametrosPagina;

    GanchoEditorLista = [] {
        EditorLista.Celdas[0][2] = "9.99";
        RestaurarEditorLista();
        return static_cast<int>(mrNo);
    };
    EditarListaParametros("Márgenes de Página"_cp, ParametrosPagina);
    if (MostrarEditorLista() == mrOk) LeerGrillaParametros(ParametrosPagina);
    EXPECT_EQ(ParametrosPagina, antes);

    // With "Vale" the defaults take over, the extra line included.
    GanchoEditorLista = [] {
        RestaurarEditorLista();
        return static_cast<int>(mrOk);
    };
    EditarListaParametros("Márgenes de Página"_cp, ParametrosPagina);
    ASSERT_EQ(MostrarEditorLista(), mrOk);
    LeerGrillaParametros(ParametrosPagina);
    ASSERT_EQ(ParametrosPagina.size(), 15u);
    std::string v;
    BuscarEnListaParametros(ParametrosPagina, "sup", v);
    EXPECT_EQ(v, "1.00");
    EXPECT_EQ(BuscarEnListaParametros(ParametrosPagina, "EXT", v), -1);
}

TEST_F(Parametros, PartesDefinidas) {
    DefinirPartes("Archivo de Partes Activos", {"ab     ' texto uno", "sin apostrofe", "'solo texto"});
    EXPECT_EQ(ModoEditorLista, 1);
    EXPECT_EQ(EditorLista.TextoInsertar, "Insertar");
    EXPECT_TRUE(EditorLista.BorrarHabilitado);
    EXPECT_EQ(EditorLista.Anchos, (std::vector<int>{3, 3, 200, 400}));
    EXPECT_EQ(EditorLista.Celdas[0][2], " ab");
    EXPECT_EQ(EditorLista.Celdas[0][3], " texto uno");
    EXPECT_EQ(EditorLista.Celdas[1][2], " sin apostrofe");
    EXPECT_EQ(EditorLista.Celdas[1][3], "");
    EXPECT_EQ(EditorLista.Celdas[2][2], " ");

    EditorLista.Celdas = {{"", "", "ab", "texto"}, {"", "", "", ""}, {"", "", " ", "  "}};
    TListaParametros lista = {"vieja"};
    LeerGrillaPartes(lista);
    EXPECT_EQ(lista, (TListaParametros{"ab     ' texto"}));

    // An empty row between two filled ones stays as an empty line.
    EditorLista.Celdas = {{"", "", "abcdefg", "x"}, {"", "", "", ""}, {"", "", "", "y"}};
    LeerGrillaPartes(lista);
    EXPECT_EQ(lista, (TListaParametros{"abcdefg  ' x", "", "       ' y"}));
}

TEST_F(Parametros, InsertarYBorrarFilas) {
    auto filas = [] {
        std::vector<std::string> r;
        for (const auto& f : EditorLista.Celdas) r.push_back(f[2] + "/" + f[3]);
        return r;
    };
    DefinirPartes("t", {"a ' 1", "b ' 2"});
    InsertarFilaEditor(0, 2);  // cursor in row 0, column 2: blank row before it
    EXPECT_EQ(filas(), (std::vector<std::string>{"/", " a/ 1", " b/ 2"}));
    InsertarFilaEditor(0, 3);  // column 3: after it
    EXPECT_EQ(filas(), (std::vector<std::string>{"/", "/", " a/ 1", " b/ 2"}));
    InsertarFilaEditor(2, 0);  // any other row: after the cursor row
    EXPECT_EQ(filas(), (std::vector<std::string>{"/", "/", " a/ 1", "/", " b/ 2"}));

    BorrarFilaEditor(0);
    BorrarFilaEditor(0);
    EXPECT_EQ(filas(), (std::vector<std::string>{" a/ 1", "/", " b/ 2"}));
    BorrarFilaEditor(99);  // past the end: the last row
    EXPECT_EQ(filas(), (std::vector<std::string>{" a/ 1", "/"}));
    BorrarFilaEditor(1);
    BorrarFilaEditor(0);  // the only row is emptied, not removed
    ASSERT_EQ(EditorLista.Celdas.size(), 1u);
    EXPECT_EQ(filas(), (std::vector<std::string>{"/"}));
}

TEST_F(Parametros, DisposicionDelEditor) {
    struct Caso {
        int ancho, alto;
        int izq[4];
        int arriba, grilla;
    };
    const Caso casos[] = {
        {800, 600, {88, 266, 444, 622}, 566, 552},
        {358, 300, {0, 90, 179, 269}, 266, 252},  // below 359: g = 3
        {1356, 700, {200, 489, 778, 1067}, 666, 652},
    };
    for (const auto& c : casos) {
        const auto d = DisponerEditorLista(c.ancho, c.alto, 24);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(d.Izquierdas[i], c.izq[i]) << c.ancho << " " << i;
        EXPECT_EQ(d.Arriba, c.arriba);
        EXPECT_EQ(d.AltoGrilla, c.grilla);
        EXPECT_EQ(d.AnchoBoton, 89);
        EXPECT_EQ(d.AltoBoton, 26);
    }
}

class HojaEnCarpeta : public Parametros {
protected:
    entorno::CarpetaPropia propia_;
    fs::path carpeta_ = propia_.Ruta();
};

TEST_F(HojaEnCarpeta, CargarPreguntarEditarYGuardar) {
    {
        std::ofstream f(carpeta_ / "Dance.MOD", std::ios::binary);
        f << " Fecha inicial; 10=hoy\r\n\r\n" << std::string(100, 'x') << "\r\n linea suelta\r\n";
    }
    CargarHojaParametros("dance.mod");  // found regardless of letter case
    ASSERT_TRUE(HojaParametros);
    ASSERT_EQ(HojaParametros->size(), 3u);
    EXPECT_EQ((*HojaParametros)[1], std::string(80, 'x'));

    AnadirPreguntaHoja("Fecha inicial", "10", "");  // the file's value survives
    EXPECT_EQ(LeerRespuestaHoja("10"), "hoy");
    AnadirPreguntaHoja("Fecha inicial", "10", "5");
    EXPECT_EQ((*HojaParametros)[0], " Fecha inicial; 10=5");
    AnadirPreguntaHoja("Paso", "11", " 3 ");
    EXPECT_EQ(HojaParametros->back(), " Paso; 11=3");
    // A prompt with an empty default that the file lacks still has its row,
    // so the sheet numbers every prompt (no gap between 11 and 13).
    AnadirPreguntaHoja("Enlazar cada", "12", "");
    EXPECT_EQ(HojaParametros->back(), " Enlazar cada; 12=");
    AnadirPreguntaHoja("Enlazar cada", "12", "");
    EXPECT_EQ(HojaParametros->back(), " Enlazar cada; 12=");
    HojaParametros->pop_back();

    // Cancelled: false, the sheet as the prompts made it.
    const TListaParametros antes = *HojaParametros;
    GanchoEditorLista = [] {
        EditorLista.Celdas[0][2] = "77";
        return static_cast<int>(mrNo);
    };
    EXPECT_FALSE(EditarHojaParametros("Hoja", 2));
    EXPECT_EQ(*HojaParametros, antes);
    // The sheet shows in mode 2: key, label, value, no insert button.
    EXPECT_EQ(ModoEditorLista, 2);
    EXPECT_EQ(EditorLista.Anchos, (std::vector<int>{28, 260, 220}));
    EXPECT_FALSE(EditorLista.InsertarVisible);

    GanchoEditorLista = [] {
        for (auto& fila : EditorLista.Celdas)
            if (fila[0] == " 11") fila[2] = " 3 ";
        return static_cast<int>(mrOk);
    };
    EXPECT_TRUE(EditarHojaParametros("Hoja", 2));
    EXPECT_EQ(LeerRespuestaHoja("11"), " 3 ");
    EXPECT_EQ(LeerRespuestaHojaLimpia("11"), "3");
    EXPECT_EQ(LeerRespuestaHoja("nada"), "");

    GuardarHojaParametros("../dance.mod");  // reduced to a bare name in the working folder
    EXPECT_FALSE(HojaParametros);
    std::string escrito;
    ASSERT_TRUE(LeerArchivo(carpeta_ / "Dance.MOD", escrito));  // the existing file, rewritten
    EXPECT_EQ(escrito.substr(0, 22), " Fecha inicial; 10=5\r\n");
    CargarHojaParametros("dance.mod");
    ASSERT_TRUE(HojaParametros);
    EXPECT_EQ(LeerRespuestaHoja("10"), "5");
    EXPECT_EQ(LeerRespuestaHojaLimpia("11"), "3");
    EXPECT_EQ((*HojaParametros)[2], " linea suelta");  // lines no prompt names go back too
}

TEST_F(HojaEnCarpeta, ArchivoAusenteDaHojaVacia) {
    CargarHojaParametros("miradel.mod");
    ASSERT_TRUE(HojaParametros);
    EXPECT_TRUE(HojaParametros->empty());
    EXPECT_EQ(LeerRespuestaHoja("1"), "");
    GuardarHojaParametros("miradel.mod");
    std::string contenido;
    ASSERT_TRUE(LeerArchivo(carpeta_ / "miradel.mod", contenido));
    EXPECT_EQ(contenido, "");
}

}  // namespace

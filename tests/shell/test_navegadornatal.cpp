// The natal-data browser (rows, marks, clicks, search, archive, printed list),
// its window driven headless, and the relocations grid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QTest>

#include <set>

#include "astronomy/carga.h"
#include "astronomy/carta.h"
#include "chartdrawing/dibujantesanillos.h"
#include "chartdrawing/auxiliares.h"
#include "chartdrawing/disenorueda.h"
#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "nataldata/archivonatal.h"
#include "nataldata/conversion.h"
#include "nataldata/ventanas/TGeode.h"
#include "platform/lienzo_grabador.h"
#include "platform/mapabits_qt.h"
#include "platform/preguntas.h"
#include "platform/texto1252.h"
#include "shell/despachador.h"
#include "shell/disenos.h"
#include "shell/fichaseditadas.h"
#include "shell/guardarnatal.h"
#include "shell/navegadornatal.h"
#include "shell/ventanas/TForm2.h"
#include "shell/ventanas/TListaWS.h"
#include "entorno_shell.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "shell/interprete.h"

using namespace prueba_shell;

namespace {

class Navegador_ : public EntornoShell {
protected:
    void SetUp() override {
        EntornoShell::SetUp();
        IniciarNavegador();
        IniciarListaNatal();
    }
    void TearDown() override {
        LiberarListaNatal();
        IniciarNavegador();
        EntornoShell::TearDown();
    }

    // A list of n readable records "Nombre 1".."Nombre n"; record k is born k days after the first.
    static void Lista(int n) {
        Llenar(*PrimerRegistro, 1);
        for (int k = 2; k <= n; ++k) {
            RegistroActual = UltimoRegistro();
            TRegistroNatal* r = NuevoRegistroNatal(nullptr, nullptr, 0, 1, 0, "archivo");
            Llenar(*r, k);
            InsertarRegistroNatal(r);
        }
        RegistroActual = RegistroRecordado = RegistroRecordado2 = PrimerRegistro;
    }
    static void Llenar(TRegistroNatal& r, int k) {
        LimpiarRegistroNatal(r);
        r.Numero = 1;
        r.Nombre = "Nombre " + std::to_string(k);
        r.Fecha = std::to_string(1 + (k - 1) % 28) + "/5/1948";
        r.Hora = "10:30";
        r.DifGMT = "-1:00";
        r.Lugares[0].Lugar = "Madrid";
        r.Lugares[0].Latitud = "40:24 N";
        r.Lugares[0].Longitud = "3:41 W";
    }
    static std::vector<std::string> NombresFilas() {
        std::vector<std::string> v;
        for (int i = 1; i <= Navegador.FilasVisibles; ++i)
            v.push_back(Navegador.Filas[i].Registro ? Navegador.Filas[i].Registro->Nombre : "-");
        return v;
    }
};

TEST_F(Navegador_, LasFilasRodeanElFocoYSeDetienenEnLosExtremos) {
    struct Caso {
        int registros, foco, filas;
        std::string primera, ultima;
    };
    for (const Caso& c : {Caso{5, 3, 10, "Nombre 1", "-"},            // short list: all from the top
                          Caso{50, 50, 10, "Nombre 41", "Nombre 50"},  // end: last record on the last row
                          Caso{50, 1, 10, "Nombre 1", "Nombre 10"},
                          Caso{50, 25, 10, "Nombre 20", "Nombre 29"}}) {  // focus near the middle
        IniciarListaNatal();
        Lista(c.registros);
        FocoLista = RegistroNumero(c.foco);
        LlenarFilasLista(c.filas);
        const auto v = NombresFilas();
        EXPECT_EQ(v.front(), c.primera) << c.registros << " " << c.foco;
        EXPECT_EQ(v.back(), c.ultima) << c.registros << " " << c.foco;
    }
}

TEST_F(Navegador_, LaFilaDelFocoMuestraSuMarcaEnMarino) {
    Lista(4);
    RegistroActual = RegistroNumero(2);
    RegistroRecordado = RegistroNumero(3);
    SincronizarFoco();
    RegistroNumero(4)->Marca = 1;
    LienzoGrabador l(400, 400, 96);
    DibujarListaNatal(6, 6, 400, l, 300);
    const auto textos = l.Buscar("TextOut");
    ASSERT_EQ(textos.size(), 4u);
    // Focus on the current record: ">" in navy bold.
    EXPECT_EQ(textos[1]->Texto.substr(0, 9), ">Nombre 2");
    EXPECT_EQ(textos[1]->Font.Color, RGB(0, 0, 128));
    EXPECT_TRUE(textos[1]->Font.Negrita);
    EXPECT_EQ(textos[2]->Texto.substr(0, 9), "<Nombre 3");
    EXPECT_EQ(textos[2]->Font.Color, RGB(255, 0, 255));
    EXPECT_EQ(textos[0]->Texto.substr(0, 9), " Nombre 1");
    EXPECT_FALSE(textos[0]->Font.Negrita);
    // Texts cut to the band: 300 pixels of blanks.
    EXPECT_EQ(static_cast<int>(textos[0]->Texto.size()), 300 / l.TextWidth(" "));
    // Marks: white discs, a red one with blue outline for the marked record.
    const auto discos = l.Buscar("Ellipse");
    ASSERT_EQ(discos.size(), 4u);
    EXPECT_EQ(discos[0]->Brush.Color, RGB(255, 255, 255));
    EXPECT_EQ(discos[3]->Brush.Color, RGB(255, 0, 0));
    EXPECT_EQ(discos[3]->Pen.Color, RGB(0, 0, 255));
}

TEST_F(Navegador_, PulsacionesEnLaLista) {
    Lista(3);
    SincronizarFoco();
    LienzoGrabador l(400, 400, 96);
    DibujarListaNatal(6, 6, 400, l, 300);
    const int h = Navegador.AltoFila;
    const int y2 = Navegador.Filas[2].Arriba + 1;
    TRegistroNatal* r2 = RegistroNumero(2);

    // The marker column toggles the mark.
    PulsarEnListaNatal(2, y2, false);
    EXPECT_EQ(r2->Marca, 1);
    PulsarEnListaNatal(2, y2, false);
    EXPECT_EQ(r2->Marca, 0);

    // Beyond it the record becomes current and focus; the old current is remembered.
    PulsarEnListaNatal(3 * h, y2, false);
    EXPECT_EQ(RegistroActual, r2);
    EXPECT_EQ(FocoLista, r2);
    EXPECT_EQ(RegistroRecordado, PrimerRegistro);

    // Right button: category and comment asked, the record marked, the data modified.
    DatosModificados = false;
    servicios.RespuestasEleccion.push_back('m');
    servicios.RespuestasTexto.push_back("nota");
    PulsarEnListaNatal(3 * h, y2, true);
    EXPECT_EQ(r2->Marca, 1);
    EXPECT_EQ(r2->Comentario, ":P:H:nota");
    EXPECT_TRUE(DatosModificados);

    // Below the last row nothing happens.
    const auto antes = servicios.Registro.size();
    PulsarEnListaNatal(3 * h, Navegador.Filas[3].Arriba + 5 * h, true);
    EXPECT_EQ(servicios.Registro.size(), antes);
}

// The questions of the natal records and what Enter answers: "No" where "Sí"
// loses data (deleting records), the usual "Sí" where "Sí" keeps them.
TEST_F(Navegador_, LaPreguntaQueBorraContestaNoAEnter) {
    struct Botones : ServiciosGuionados {
        int Mensaje(const std::string& texto, TipoMensaje tipo, int b) override {
            botones.push_back(b);
            return ServiciosGuionados::Mensaje(texto, tipo, b);
        }
        std::vector<int> botones;
    } propios;
    Servicios* antes = InstalarServicios(&propios);
    Lista(3);
    RegistroActual = RegistroNumero(3);
    RegistroRecordado = RegistroNumero(2);
    propios.RespuestasMensaje = {mrNo};
    EXPECT_FALSE(BorrarRango());
    EXPECT_EQ(ContarRegistrosLista(), 3);
    ASSERT_EQ(propios.botones.size(), 1u);
    EXPECT_EQ(propios.botones[0], mbYes | mbNo | mbNoPorDefecto);
    // Leaving with unsaved records: "Sí" saves, so it stays the default.
    DatosModificados = true;
    propios.RespuestasMensaje = {mrCancel};
    EXPECT_FALSE(ConfirmarGuardarDatos());
    ASSERT_EQ(propios.botones.size(), 2u);
    EXPECT_EQ(propios.botones[1] & mbNoPorDefecto, 0);
    DatosModificados = false;
    InstalarServicios(antes);
}

TEST_F(Navegador_, MarcarYBorrarRangos) {
    Lista(5);
    // Both ends equal: that one record.
    RegistroActual = RegistroRecordado = RegistroNumero(3);
    MarcarRango();
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(RegistroNumero(k)->Marca, k == 3 ? 1 : 0) << k;

    // "Borrar" says how many records go and which, and deletes only on "Sí";
    // the marks play no part.
    RegistroActual = RegistroNumero(4);
    RegistroRecordado = RegistroNumero(2);
    servicios.RespuestasMensaje = {mrNo};
    EXPECT_FALSE(BorrarRango());
    EXPECT_EQ(ContarRegistrosLista(), 5);
    ASSERT_EQ(servicios.Registro.size(), 1u);
    EXPECT_EQ(servicios.Registro[0].rfind("mensaje: ¿Borrar 3 fichas, de «Nombre 2» a «Nombre 4»?"_cp, 0), 0u)
        << servicios.Registro[0];
    servicios.RespuestasMensaje = {mrCancel};  // closing the question is no "Sí" either
    EXPECT_FALSE(BorrarRango());
    EXPECT_EQ(ContarRegistrosLista(), 5);
    servicios.RespuestasMensaje = {mrYes};
    EXPECT_TRUE(BorrarRango());
    ASSERT_EQ(ContarRegistrosLista(), 2);
    EXPECT_EQ(RegistroNumero(2)->Nombre, "Nombre 5");
    EXPECT_EQ(FocoLista, RegistroActual);
    EXPECT_TRUE(EstaEnLista(RegistroActual));

    // One record: named alone.
    RegistroActual = RegistroRecordado = RegistroNumero(2);
    servicios.Registro.clear();
    servicios.RespuestasMensaje = {mrNo};
    EXPECT_FALSE(BorrarRango());
    EXPECT_EQ(servicios.Registro[0].rfind("mensaje: ¿Borrar la ficha «Nombre 5»?"_cp, 0), 0u) << servicios.Registro[0];
    // A record with no name is said to have none, not shown as an empty «».
    RegistroActual->Nombre = "   ";
    servicios.Registro.clear();
    servicios.RespuestasMensaje = {mrNo};
    EXPECT_FALSE(BorrarRango());
    EXPECT_EQ(servicios.Registro[0].rfind("mensaje: ¿Borrar esta ficha, que no tiene nombre?"_cp, 0), 0u)
        << servicios.Registro[0];
    EXPECT_EQ(servicios.Registro[0].find("«»"_cp), std::string::npos);
    RegistroActual->Nombre = "Nombre 5";

    // The whole list: the count leaves the first record out and says it stays.
    IniciarListaNatal();
    Lista(4);
    RegistroActual = PrimerRegistro;
    RegistroRecordado = UltimoRegistro();
    servicios.Registro.clear();
    servicios.RespuestasMensaje = {mrYes};
    EXPECT_TRUE(BorrarRango());
    ASSERT_EQ(servicios.Registro.size(), 1u);
    EXPECT_EQ(servicios.Registro[0].rfind("mensaje: ¿Borrar 3 fichas, de «Nombre 2» a «Nombre 4»?"_cp, 0), 0u);
    EXPECT_NE(servicios.Registro[0].find("Solo queda la primera ficha de la lista, «Nombre 1»."_cp), std::string::npos);
    ASSERT_EQ(ContarRegistrosLista(), 1);
    EXPECT_EQ(PrimerRegistro->Nombre, "Nombre 1");
    EXPECT_EQ(FocoLista, PrimerRegistro);
    EXPECT_EQ(RegistroRecordado, PrimerRegistro);
    // Nothing left to delete: said, not asked.
    servicios.Registro.clear();
    EXPECT_FALSE(BorrarRango());
    ASSERT_EQ(servicios.Registro.size(), 1u);
    EXPECT_NE(servicios.Registro[0].find("No se borra nada"), std::string::npos);
    EXPECT_EQ(ContarRegistrosLista(), 1);
}

TEST_F(Navegador_, Busqueda) {
    Lista(6);
    RegistroNumero(4)->Lugares[0].Lugar = "Córdoba"_cp;
    RegistroNumero(5)->Comentario = ":E:terremoto";
    SincronizarFoco();
    struct Caso {
        int desde;
        std::string texto;
        int llega;
    };
    for (const Caso& c : {Caso{1, "cordoba", 4}, Caso{1, "TERREMOTO", 5}, Caso{1, ">nombre 3>", 3},
                          Caso{3, "nombre 3", 6},  // at least one step: to the end when nothing else matches
                          Caso{6, "nombre", 6}}) {  // from the last record it stays
        FocoLista = RegistroNumero(c.desde);
        servicios.RespuestasTexto.push_back(c.texto);
        BuscarEnLista();
        EXPECT_EQ(PosicionEnLista(FocoLista), c.llega) << c.texto;
        EXPECT_EQ(Navegador.TextoBusqueda, c.texto);
    }
}

TEST_F(Navegador_, CategoriaDelComentario) {
    struct Caso {
        std::string comentario;
        char eleccion;  // 0: not asked
        std::string respuesta, resultado;
    };
    for (const Caso& c : {Caso{":P:V:futbolista", 0, "\x1b", ":P:V:futbolista"},
                          Caso{":P:H:", 0, "actriz", ":P:H:actriz"},
                          Caso{":E:terremoto", 0, "\x1b", ":E:terremoto"},
                          Caso{":P:sin sexo", 0, "\x1b", "sin sexo"},  // ":P:" alone: no prefix, not asked
                          Caso{"nada", 'e', "\x1b", ":E:nada"},
                          Caso{"nada", 'v', "otra", ":P:V:otra"},
                          Caso{":V::H:ambos", 0, "\x1b", ":P:V:ambos"}}) {  // ":V:" wins over ":H:"
        TRegistroNatal r;
        r.Nombre = "Alguien";
        r.Comentario = c.comentario;
        servicios.Registro.clear();
        if (c.eleccion) servicios.RespuestasEleccion.push_back(c.eleccion);
        servicios.RespuestasTexto.push_back(c.respuesta);
        PedirComentarioCategoria(r);
        EXPECT_EQ(r.Comentario, c.resultado) << c.comentario;
        // The name is in the box's title, whole; the box says what it asks.
        EXPECT_EQ(servicios.Registro.back(), "texto: Comentarios para guardar con Alguien|Comentario");
        const bool pregunto = !servicios.Registro.empty() && servicios.Registro[0].rfind("eleccion", 0) == 0;
        EXPECT_EQ(pregunto, c.eleccion != 0) << c.comentario;
    }
}

// The comment box proposes the comment without its codes, nor the ":" they leave.
TEST_F(Navegador_, ComentarioSinCodigos) {
    const struct {
        const char* comentario;
        const char* limpio;
    } casos[] = {
        {":P:V:prueba dos", "prueba dos"}, {":E:terremoto", "terremoto"}, {":V::H:ambos", "ambos"},
        {":P:", ""},                       {"sin codigos", "sin codigos"}, {"a:b", "a:b"},
    };
    for (const auto& c : casos) EXPECT_EQ(LeerCategoria(c.comentario).Limpio, c.limpio) << c.comentario;
}

// Reads every record of a natal-data file.
std::vector<TRegistroNatal> LeerArchivo(const std::string& archivo) {
    std::vector<TRegistroNatal> v;
    ArchivoFuenteRegistros = archivo;
    if (!AbrirFuenteRegistros("")) return v;
    TFichaNatal f, m;
    std::int64_t posicion;
    std::string descripcion, valor, linea;
    while (LeerSiguienteRegistro(f, m, "", posicion, descripcion, valor, linea)) {
        TRegistroNatal r;
        FichasARegistroNatal(m, f, descripcion, r);
        v.push_back(r);
    }
    return v;
}

TEST_F(Navegador_, ArchivarLosMarcadosLosEscribeYSeLeenIguales) {
    ValoresSueltos sueltos;
    Lista(5);
    for (int k : {1, 3, 5}) RegistroNumero(k)->Marca = 1;
    RegistroNumero(1)->Comentario = ":P:V:";
    RegistroNumero(3)->Comentario = ":P:";
    RegistroNumero(5)->Comentario = ":E:";
    DatosModificados = true;
    const std::string ruta = (trabajo / "marcados").string();
    servicios.RespuestasArchivo.push_back(ruta);
    for (const char* t : {"uno", "tres", "cinco"}) servicios.RespuestasTexto.push_back(t);
    ASSERT_TRUE(ArchivarMarcados(false));
    EXPECT_FALSE(DatosModificados);
    EXPECT_EQ(ArchivoNatal, "marcados.DAT");  // the default extension
    // Written, they no longer wait to be saved: their marks go.
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(RegistroNumero(k)->Marca, 0) << k;

    int comentarios = 0;
    for (const auto& q : servicios.Registro) comentarios += q.find("Comentarios para guardar con ") != std::string::npos;
    EXPECT_EQ(comentarios, 3);
    CarpetaFuenteNatal = trabajo.string() + "/";
    const auto leidos = LeerArchivo("marcados.DAT");
    ASSERT_EQ(leidos.size(), 3u);
    const char* esperados[3] = {":P:V:uno", "tres", ":E:cinco"};
    for (int i = 0; i < 3; ++i) {
        const TRegistroNatal& o = *RegistroNumero(2 * i + 1);
        EXPECT_EQ(leidos[i].Nombre, o.Nombre);
        EXPECT_EQ(FormatearFecha(leidos[i].Fecha), FormatearFecha(o.Fecha));
        EXPECT_EQ(FormatearHora(leidos[i].Hora), FormatearHora(o.Hora));
        EXPECT_EQ(leidos[i].Lugares[0].Lugar, o.Lugares[0].Lugar);
        // The file keeps coordinates to a hundredth of a degree.
        EXPECT_NEAR(LatitudDeRegistro(leidos[i]), LatitudDeRegistro(o), 0.006);
        EXPECT_NEAR(LongitudDeRegistro(leidos[i]), LongitudDeRegistro(o), 0.006);
        EXPECT_NE(leidos[i].Comentario.find(esperados[i]), std::string::npos) << leidos[i].Comentario;
        EXPECT_EQ(o.Comentario, esperados[i]);
    }

    // Archived again with one more, into the same file: the three already
    // there are written over their own lines, the new one is added.
    for (int k : {1, 2, 3, 5}) RegistroNumero(k)->Marca = 1;
    RegistroNumero(3)->Hora = "11:45";
    servicios.RespuestasArchivo.push_back(ruta + ".DAT");
    servicios.RespuestasEleccion = {'v', 'v'};  // "Nombre 2", and "Nombre 3" whose comment says no category
    ASSERT_TRUE(ArchivarMarcados(false));
    const auto otra = LeerArchivo("marcados.DAT");
    ASSERT_EQ(otra.size(), 4u);
    EXPECT_EQ(otra[0].Nombre, "Nombre 1");
    EXPECT_EQ(otra[1].Nombre, "Nombre 3");
    EXPECT_EQ(FormatearHora(otra[1].Hora), FormatearHora("11:45"));
    EXPECT_EQ(otra[2].Nombre, "Nombre 5");
    EXPECT_EQ(otra[3].Nombre, "Nombre 2");
}

TEST_F(Navegador_, ArchivarSinMarcadosOCancelado) {
    ValoresSueltos sueltos;
    Lista(3);
    EXPECT_FALSE(ArchivarMarcados(false));
    EXPECT_EQ(servicios.Registro.back(), "mensaje: No hay Datos marcados");
    // Leaving with nothing added, edited or marked: nothing to save, no file
    // asked for, and the program may end.
    DatosModificados = true;
    servicios.Registro.clear();
    EXPECT_TRUE(ArchivarMarcados(true));
    ASSERT_EQ(servicios.Registro.size(), 1u);
    EXPECT_NE(servicios.Registro[0].find("no hay nada que guardar"), std::string::npos);

    // Leaving with a marked record and one added and never archived (as "&+"
    // adds them, unmarked): a cancelled dialog answers false and writes nothing.
    RegistroNumero(2)->Marca = 1;
    AnotarFichaEditada(RegistroNumero(3));
    EXPECT_FALSE(ArchivarMarcados(true));
    EXPECT_TRUE(DatosModificados);

    // Leaving onto an existing file: one question says what will happen.
    // "Cancelar" saves nothing and leaves the file as it was; "No" offers
    // another file or, named, replacing the whole file by those two only (the
    // first one was read from a file or never touched); afterwards they no
    // longer wait to be saved.
    const std::string ruta = (trabajo / "todos.dat").string();
    Escribir(trabajo / "todos.dat", "vieja\r\n");
    servicios.RespuestasArchivo = {ruta};
    servicios.RespuestasMensaje = {mrCancel};
    EXPECT_FALSE(ArchivarMarcados(true));
    EXPECT_EQ(LeerTodo(trabajo / "todos.dat"), "vieja\r\n");
    EXPECT_TRUE(DatosModificados);
    servicios.RespuestasArchivo = {ruta, ruta};
    servicios.RespuestasMensaje = {mrNo, mrNo};
    servicios.RespuestasEleccion = {'o', 'r'};  // another file (the same again), then replace it
    servicios.RespuestasTexto.clear();
    servicios.Registro.clear();
    ASSERT_TRUE(ArchivarMarcados(true));
    CarpetaFuenteNatal = trabajo.string() + "/";
    const auto leidos = LeerArchivo("todos.dat");
    ASSERT_EQ(leidos.size(), 2u);
    EXPECT_EQ(leidos[0].Nombre, "Nombre 2");
    EXPECT_EQ(leidos[1].Nombre, "Nombre 3");
    EXPECT_EQ(LeerTodo(trabajo / "todos.dat").find("vieja"), std::string::npos);
    bool pregunta = false, sustituir = false;
    for (const auto& q : servicios.Registro) {
        pregunta |= q.find("«todos.dat» ya existe. Se añadirán 2 fichas nuevas; las demás fichas del archivo quedan "
                           "como están."_cp) != std::string::npos;
        sustituir |= q.find("r:Sustituir todo el archivo por estas 2 fichas") != std::string::npos;
    }
    EXPECT_TRUE(pregunta);
    EXPECT_TRUE(sustituir);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(RegistroNumero(k)->Marca, 0) << k;
    EXPECT_FALSE(FichaSinGuardar(RegistroNumero(3)));
    EXPECT_FALSE(DatosModificados);
}

// The natal-data dialogs, to open ("&Buscar") and to save ("&Archivar"),
// leave out the program's ".dat" files that hold no records: those its
// subsystems registered and the place source. Other file dialogs list all.
TEST_F(Navegador_, LosDialogosNatalesNoListanLosArchivosDelPrograma) {
    struct Mirador : ServiciosGuionados {
        bool DialogoAbrir(const std::string& titulo, const std::string&, std::string&) override {
            ocultos.push_back(titulo + ": " + Unidos());
            return false;
        }
        bool DialogoGuardar(const std::string& titulo, const std::string&, std::string&) override {
            ocultos.push_back(titulo + ": " + Unidos());
            return false;
        }
        static std::string Unidos() {
            std::string r;
            for (const std::string& n : SinListarArchivos::Nombres()) r += (r.empty() ? "" : " ") + n;
            return r;
        }
        std::vector<std::string> ocultos;
    } mirador;
    Servicios* antes = InstalarServicios(&mirador);
    RegistrarArchivoNoNatal("JupTie.dat");
    RegistrarArchivoNoNatal("JupTie.dat");  // once is enough
    Lista(2);
    RegistroNumero(1)->Marca = 1;
    std::string nombre = "Cartas.dat";
    bool existe = false;
    EXPECT_FALSE(ElegirArchivoNatal(nombre, false, existe));
    EXPECT_FALSE(ArchivarMarcados(false));
    std::vector<std::string> lineas;
    EXPECT_FALSE(CambiarArchivoSelector(lineas));
    InstalarServicios(antes);
    EXPECT_EQ(mirador.ocultos, (std::vector<std::string>{"Abrir: JupTie.dat geo.dat",
                                                         "Archivar Datos Natales: JupTie.dat geo.dat",
                                                         "Archivo: "}));
    EXPECT_TRUE(SinListarArchivos::Nombres().empty());
}

// A name typed with "/" in the save dialog names folders nobody chose: the
// save is refused with a word and the dialog comes again; nothing is made.
TEST_F(Navegador_, UnNombreConBarraNoCreaCarpetas) {
    ValoresSueltos sueltos;
    Lista(2);
    RegistroNumero(1)->Marca = 1;
    for (const fs::path& malo : {trabajo / "0" / "0" / "0.DAT", trabajo / "sub" / "x.dat"}) {
        SCOPED_TRACE(malo.string());
        servicios.Registro.clear();
        servicios.RespuestasArchivo = {malo.string(), ""};  // refused, then cancelled
        EXPECT_FALSE(ArchivarMarcados(false));
        EXPECT_FALSE(fs::exists(malo.parent_path()));
        int dialogos = 0;
        bool avisado = false;
        for (const auto& q : servicios.Registro) {
            dialogos += q.rfind("guardar:", 0) == 0;
            avisado |= q.rfind("mensaje:", 0) == 0 && q.find("la carpeta no existe") != std::string::npos;
        }
        EXPECT_EQ(dialogos, 2);
        EXPECT_TRUE(avisado);
    }
    // A folder that exists is a folder the user chose: the file goes there.
    fs::create_directories(trabajo / "mias");
    servicios.RespuestasArchivo = {(trabajo / "mias" / "buenas.dat").string()};
    servicios.RespuestasEleccion = {'v'};
    ASSERT_TRUE(ArchivarMarcados(false));
    EXPECT_TRUE(fs::exists(trabajo / "mias" / "buenas.dat"));
    // Beside it only the note of the file used, for the next session.
    std::set<std::string> hay;
    for (const auto& e : fs::directory_iterator(trabajo)) hay.insert(e.path().filename().string());
    EXPECT_EQ(hay, (std::set<std::string>{"mias", "natal.ult"}));
}

// A save whose every record is refused writes nothing: no empty new file,
// and an existing file chosen for replacing keeps its lines.
TEST_F(Navegador_, UnGuardadoRechazadoNoDejaArchivo) {
    ValoresSueltos sueltos;
    Lista(2);
    for (int k = 1; k <= 2; ++k) {
        RegistroNumero(k)->Fecha = "30/30/30x";
        RegistroNumero(k)->Marca = 1;
    }
    DatosModificados = true;
    CarpetaNatal = trabajo.string() + "/";
    ArchivoNatal = "buenos.DAT";
    servicios.RespuestasArchivo = {(trabajo / "malos.dat").string()};
    servicios.RespuestasEleccion = {'v', 'v'};
    ASSERT_TRUE(ArchivarMarcados(true));
    EXPECT_FALSE(fs::exists(trabajo / "malos.dat"));
    // Nothing written is nothing saved, and the refused file is not the one
    // "&Buscar" offers next.
    EXPECT_TRUE(DatosModificados);
    EXPECT_EQ(ArchivoNatal, "buenos.DAT");
    EXPECT_EQ(RegistroNumero(1)->Marca, 1);

    Escribir(trabajo / "viejos.dat", "linea vieja\r\n");
    servicios.RespuestasArchivo = {(trabajo / "viejos.dat").string()};
    servicios.RespuestasMensaje = {mrNo};
    servicios.RespuestasEleccion = {'r', 'v', 'v'};  // replace it
    ASSERT_TRUE(ArchivarMarcados(true));
    EXPECT_EQ(LeerTodo(trabajo / "viejos.dat"), "linea vieja\r\n");
}

// A save that cannot be written names the file chosen, not the former
// natal file put back before the word is said.
TEST_F(Navegador_, UnGuardadoQueNoSeEscribeNombraElArchivoElegido) {
    ValoresSueltos sueltos;
    Lista(2);
    RegistroNumero(1)->Marca = 1;
    CarpetaNatal = trabajo.string() + "/";
    ArchivoNatal = "buenos.DAT";
    // A folder that exists but takes no new file, even for root.
    servicios.RespuestasArchivo = {"/proc/nuevas.dat"};
    servicios.RespuestasEleccion = {'v'};
    servicios.Registro.clear();
    EXPECT_FALSE(ArchivarMarcados(false));
    std::string aviso;
    for (const auto& q : servicios.Registro)
        if (q.rfind("mensaje:", 0) == 0 && q.find("No se pudieron archivar") != std::string::npos) aviso = q;
    EXPECT_NE(aviso.find("nuevas.dat"), std::string::npos) << aviso;
    EXPECT_EQ(aviso.find("buenos.DAT"), std::string::npos) << aviso;
    EXPECT_EQ(ArchivoNatal, "buenos.DAT");
    EXPECT_EQ(RegistroNumero(1)->Marca, 1);
}

TEST_F(Navegador_, UnaFichaIlegibleNoSeArchivaYSeAvisa) {
    ValoresSueltos sueltos;
    Lista(3);
    for (int k = 1; k <= 3; ++k) RegistroNumero(k)->Marca = 1;
    RegistroNumero(2)->Fecha = "30/30/30x";
    servicios.RespuestasArchivo.push_back((trabajo / "parte.dat").string());
    servicios.RespuestasEleccion = {'v', 'v', 'v'};
    ASSERT_TRUE(ArchivarMarcados(false));
    CarpetaFuenteNatal = trabajo.string() + "/";
    const auto leidos = LeerArchivo("parte.dat");
    ASSERT_EQ(leidos.size(), 2u);
    EXPECT_EQ(leidos[0].Nombre, "Nombre 1");
    EXPECT_EQ(leidos[1].Nombre, "Nombre 3");
    // The one not written still waits, marked.
    EXPECT_EQ(RegistroNumero(2)->Marca, 1);
    EXPECT_EQ(RegistroNumero(3)->Marca, 0);
    // The category question names the record after the window's "Seleccione ".
    EXPECT_NE(std::find(servicios.Registro.begin(), servicios.Registro.end(),
                        "eleccion: qué es «Nombre 3»|v:Hombre;m:Mujer;e:Evento;"_cp),
              servicios.Registro.end());
    bool avisado = false;
    for (const auto& q : servicios.Registro) avisado |= q.find("Nombre 2") != std::string::npos && q.rfind("mensaje", 0) == 0;
    EXPECT_TRUE(avisado);
}

TEST_F(Navegador_, SalirSinGuardarNoEscribeNada) {
    Lista(2);
    DatosModificados = true;
    GanchosPrincipal().ArchivarMarcados = [](bool alSalir) { return ArchivarMarcados(alSalir); };
    servicios.RespuestasMensaje.push_back(mrNo);
    EXPECT_TRUE(ConfirmarGuardarDatos());
    for (const auto& q : servicios.Registro) EXPECT_EQ(q.rfind("guardar", 0), std::string::npos) << q;
    EXPECT_TRUE(fs::is_empty(trabajo));
}

TEST_F(Navegador_, ListaImpresaDeLosMarcados) {
    Lista(30);
    for (int k = 1; k <= 30; ++k) RegistroNumero(k)->Marca = k % 3 == 0 ? 1 : 0;
    RegistroNumero(3)->Codigo = "ABCDEFGHI";
    LienzoGrabador l(800, 100, 96);
    int paginas = 1;
    EscribirListaMarcados(l, 100, [&] { ++paginas; }, 1);
    const auto textos = l.Textos();
    ASSERT_EQ(textos.size(), 10u);
    EXPECT_EQ(textos[0].substr(0, 7), "ABCDEF ");
    EXPECT_NE(textos[0].find("Nombre 3 /Madrid"), std::string::npos);
    EXPECT_GT(paginas, 1);
    // Every line stays above the page's last two lines.
    const int h = l.TextHeight("M");
    for (const auto* t : l.Buscar("TextOut")) EXPECT_LE(t->Args[1], 100 - 2 * h);

    // With search criteria they head the list.
    l.Limpiar();
    VaciarParametros();
    AnadirLineaParametro("+", "otra");
    AnadirLineaParametro("+", "|e|ar||||");
    FilaInicial = FilaFinal = 2;
    EscribirListaMarcados(l, 1000, [] {}, 1);
    const auto conCriterios = l.Textos();
    ASSERT_EQ(conCriterios.size(), 12u);
    EXPECT_EQ(conCriterios[0], "Criterios de Búsqueda"_cp);
    EXPECT_EQ(conCriterios[1], "|e|ar||||");
    EXPECT_EQ(l.Buscar("TextOut")[1]->Args[1] - l.Buscar("TextOut")[0]->Args[1], 2 * h);  // the empty line
    FilaInicial = 1;
    FilaFinal = 0;
    VaciarParametros();
}

TEST_F(Navegador_, ModosDeMiniatura) {
    EXPECT_EQ(SiguienteModoMiniatura('1'), 'S');
    EXPECT_EQ(SiguienteModoMiniatura('S'), 'F');
    EXPECT_EQ(SiguienteModoMiniatura('F'), ' ');
    EXPECT_EQ(SiguienteModoMiniatura(' '), '1');
    EXPECT_EQ(DisenoMiniatura('1'), "9,2,6/1");
    EXPECT_EQ(DisenoMiniatura(' '), "");
}

TEST_F(Navegador_, MiniaturaQueFallaDejaTodoComoEstaba) {
    Lista(2);
    PrimerRegistro->Fecha = "no es fecha";
    SincronizarFoco();
    ComposicionRueda = "chrndzqgGrQ";
    PuntosNumerados = "lhv";
    NombresCartas[1] = "pagina";
    const TDispositivo antes = DispositivoActual;
    LienzoGrabador l(300, 300, 48);
    PrepararDispositivoMiniatura(&l, 300, 48);
    DibujarMiniatura();
    EXPECT_EQ(ComposicionRueda, "chrndzqgGrQ");
    EXPECT_EQ(PuntosNumerados, "lhv");
    EXPECT_EQ(NombresCartas[1], "pagina");
    EXPECT_EQ(DispositivoActual.Lienzo, antes.Lienzo);
    const auto textos = l.Textos();
    ASSERT_FALSE(textos.empty());
    EXPECT_EQ(textos.back().rfind("Sin carta: ", 0), 0u);
}

// ---- Relocations ---------------------------------------------------------------------------

TEST(Desplazamientos, FilasDeLosBloquesDeLugar) {
    TRegistroNatal r;
    r.Fecha = "3/5/1948";
    r.Hora = "17:10";
    r.DifGMT = "-1:00";
    r.Lugares[0] = TLugarNatal{0, "Madrid", "", "", "40:24 N", "3:41 W", "0"};
    auto filas = FilasDesplazamientos(r);
    ASSERT_EQ(filas.size(), 11u);
    EXPECT_EQ(filas[0], (std::array<std::string, 5>{"40:24 N", "3:41 W", "3/5/1948", "Madrid", "-1:00"}));
    for (std::size_t f = 1; f < filas.size(); ++f) EXPECT_EQ(filas[f], (std::array<std::string, 5>{})) << f;

    // After the second block is made it shows the relocation place with the record's own moment.
    GuardarCopiaLugar(r);
    r.Lugares[1].Lugar = "Lima";
    r.Lugares[1].Latitud = "12:03 S";
    r.Lugares[1].Longitud = "77:03 W";
    filas = FilasDesplazamientos(r);
    ASSERT_EQ(filas.size(), 11u);
    EXPECT_EQ(filas[1], (std::array<std::string, 5>{"12:03 S", "77:03 W", "17:10|3/5/1948", "Lima", "-1:00"}));
    EXPECT_EQ(LeerBloqueLugar(r, 5).Lugar, "Madrid");  // past the blocks in use: block 1's place
}

// ---- The windows, headless ----------------------------------------------------------------

class VentanaNavegador : public Navegador_ {
protected:
    void SetUp() override {
        Navegador_::SetUp();
        FijarCarpetas(CarpetaDatosArranque);
        CrearCartasCompartidas();
        IniciarMemoria();
        ReservarMemoriaAnillos();
        InstalarDibujantesAnillos();
    }
    void TearDown() override {
        DestruirVentanas();
        LiberarMemoriaAnillos();
        LiberarMemoria();
        LiberarCartasCompartidas();
        Navegador_::TearDown();
    }
};

// Fraction of non-white pixels of an image.
double Tinta(const QImage& img) {
    long n = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2) n += (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return double(n) / ((img.width() / 2 + 1) * (img.height() / 2 + 1));
}

TEST_F(VentanaNavegador, NavegadorConMiniaturaYMovimientos) {
    Lista(40);
    RegistroActual = RegistroNumero(12);
    RegistroRecordado = RegistroNumero(20);
    for (int k : {5, 6, 12}) RegistroNumero(k)->Marca = 1;
    RegistroNumero(12)->Comentario = ":P:V:ejemplo";
    TListaWS w;
    w.resize(1400, 900);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(FocoLista, RegistroActual);
    EXPECT_EQ(w.ScrollFocus->value(), 12);
    EXPECT_EQ(w.ScrollFocus->maximum(), 40);
    EXPECT_TRUE(w.MSujeto->toPlainText().startsWith(QStringLiteral(" Nombre 12")));
    // A record never filed has no filing moment: its line says so instead of
    // showing day 0 as a date of 1900.
    {
        const QStringList lineas = w.MSujeto->toPlainText().split(QLatin1Char('\n'));
        ASSERT_EQ(lineas.size(), 5);
        EXPECT_EQ(lineas[3], QStringLiteral(" Ficha hecha: sin fecha ni lugar"));
        EXPECT_FALSE(w.MSujeto->toPlainText().contains(QStringLiteral("1900")));
    }
    ASSERT_TRUE(w.IDibujo->Mapa());
    EXPECT_GT(Tinta(ImagenDe(*w.IDibujo->Mapa())), 0.01);  // a chart was drawn
    // The thumbnail is drawn on what IDibujo shows, not on a larger canvas
    // whose edge would be cut off.
    const int lado = std::min(w.IDibujo->width(), w.IDibujo->height());
    EXPECT_EQ(w.IDibujo->Mapa()->Ancho(), lado);
    EXPECT_EQ(w.IDibujo->Mapa()->Alto(), lado);
    EXPECT_EQ(Navegador.DispositivoMiniatura.Ancho, lado);
    EXPECT_EQ(Navegador.DispositivoMiniatura.Alto, lado);
    {
        // Nothing touches the thumbnail's edge: no glyph is cut there.
        const QImage m = ImagenDe(*w.IDibujo->Mapa());
        int tinta = 0;
        for (int k = 0; k < lado; ++k)
            for (const QPoint p : {QPoint(k, 0), QPoint(k, lado - 1), QPoint(0, k), QPoint(lado - 1, k)})
                tinta += (m.pixel(p) & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_EQ(tinta, 0);
        // The position " 12 de 40 " is written at the bottom, right of the mode
        // button, not over the design text of the top-left corner.
        int arriba = 0, abajo = 0;
        const int x0 = w.DMode->geometry().right() + 4 - w.IDibujo->x();
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) arriba += (m.pixel(x, y) & 0xFFFFFF) == 0x000080;
        for (int y = lado - 30; y < lado; ++y)
            for (int x = x0; x < x0 + 80; ++x) abajo += (m.pixel(x, y) & 0xFFFFFF) == 0x000080;
        EXPECT_EQ(arriba, 0);
        EXPECT_GT(abajo, 10);
    }
    w.grab().save(QString::fromStdString((CarpetaConstruccion() / "navegador_natal.png").string()));
    ImagenDe(*w.IDibujo->Mapa()).save(QString::fromStdString((CarpetaConstruccion() / "navegador_miniatura.png").string()));

    QTest::mouseClick(w.SpinButton1->Abajo, Qt::LeftButton);
    EXPECT_EQ(FocoLista, RegistroNumero(13));
    QTest::mouseClick(w.SpinButton3->Abajo, Qt::LeftButton);
    EXPECT_EQ(FocoLista, UltimoRegistro());
    QTest::mouseClick(w.SpinButton2->Arriba, Qt::LeftButton);
    EXPECT_EQ(PosicionEnLista(FocoLista), std::max(1, 40 - Navegador.FilasVisibles));
    w.ScrollFocus->setValue(7);
    EXPECT_EQ(FocoLista, RegistroNumero(7));
    EXPECT_TRUE(w.MSujeto->toPlainText().startsWith(QStringLiteral(" Nombre 7")));

    // Synastry, swapped, none: the caption shows what the next click gives.
    QTest::mouseClick(w.DMode, Qt::LeftButton);
    EXPECT_EQ(Navegador.ModoMiniatura, 'S');
    EXPECT_EQ(w.DMode->text(), QStringLiteral("F"));
    ImagenDe(*w.IDibujo->Mapa()).save(QString::fromStdString((CarpetaConstruccion() / "navegador_sinastria.png").string()));
    QTest::mouseClick(w.DMode, Qt::LeftButton);
    QTest::mouseClick(w.DMode, Qt::LeftButton);
    EXPECT_EQ(Navegador.ModoMiniatura, ' ');

    // A click on a name row in the list makes that record current.
    const int fila = 3;
    QTest::mouseClick(w.IBrowser, Qt::LeftButton, {}, QPoint(200, Navegador.Filas[fila].Arriba + 2));
    EXPECT_EQ(RegistroActual, Navegador.Filas[fila].Registro);

    // "Regresar" makes the focus current and closes with OK.
    QTest::mouseClick(w.SpinButton1->Abajo, Qt::LeftButton);
    TRegistroNatal* foco = FocoLista;
    QTest::mouseClick(w.Regresar, Qt::LeftButton);
    EXPECT_EQ(RegistroActual, foco);
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(VentanaNavegador, DesplazamientosDeSoloLectura) {
    Lista(1);
    TForm2 f;
    CuandoAparezcaModal([](QDialog* d) {
        auto* f2 = dynamic_cast<TForm2*>(d);
        ASSERT_TRUE(f2);
        EXPECT_EQ(f2->StringGrid1->rowCount(), 11);
        EXPECT_EQ(f2->StringGrid1->item(0, 3)->text(), QStringLiteral("Madrid"));
        EXPECT_EQ(f2->StringGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_EQ(f2->StringGrid1->columnWidth(2), 150);
        d->accept();
    });
    f.MostrarDesplazamientos(*PrimerRegistro);
}

}  // namespace

// The record a user types survives the example pages: nine of them set the
// record's name, date, time, zone or place for themselves, and none of that
// may reach the record shown, marked or saved.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <string>
#include <vector>

#include "entorno_programa.h"
#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "foundations/ventanas/TAuxMenu.h"
#include "foundations/ventanas/TMLista.h"
#include "nataldata/archivonatal.h"
#include "nataldata/conversion.h"
#include "nataldata/ventanas/TGeode.h"
#include "platform/mapabits_qt.h"
#include "platform/qt1252.h"
#include "platform/texto1252.h"
#include "shell/disenos.h"
#include "shell/fichaseditadas.h"
#include "shell/guardarnatal.h"
#include "shell/ventanas/TListaWS.h"

using namespace prueba_programa;

namespace {

std::string T(const QLineEdit* e) { return DeQString(e->text()); }

class FichaTrasPaginas : public EntornoPrograma {};

// Ana's birth typed field by field (her zone, Spanish summer time, before her
// place, picked in the place picker and kept), every example page drawn in
// turn with "&Calcular", then leaving with "Sí": the fields showed Ana all
// along, and the file holds Ana as typed.
TEST_F(FichaTrasPaginas, LasPaginasDeEjemploNoCambianLaFichaTecleada) {
    TForm1* f = ventana;
    Teclear(f->Nombre, "Ana Garcia");
    Teclear(f->Fecha, "3/4/1980");
    Teclear(f->Hora, "8:15");
    Teclear(f->DifHGMT, "-2:00");
    Teclear(f->Lugar, "Valladolid");
    Responder<TGeode>([](TGeode* g) {
        g->Leader->selectAll();
        QTest::keyClicks(g->Leader, "Vallad");
        QTest::mouseClick(g->Ok, Qt::LeftButton);
    });
    guionados.RespuestasMensaje = {mrYes};  // keep the zone typed
    QTest::keyClick(f->Lugar, Qt::Key_Return);
    ASSERT_EQ(T(f->DifHGMT), "-2:00");
    ASSERT_EQ(T(f->Lugar), "Valladolid");
    const TRegistroNatal tecleada = *RegistroActual;
    const std::vector<std::pair<QLineEdit*, std::string>> campos = {
        {f->Nombre, "Ana Garcia"}, {f->Fecha, "3/4/1980"},   {f->Hora, "8:15"},
        {f->DifHGMT, "-2:00"},     {f->Lugar, "Valladolid"}, {f->Latitud, tecleada.Lugar(1).Latitud},
        {f->Longitud, tecleada.Lugar(1).Longitud}};

    const std::vector<std::string> paginas = ListarDisenosScript(CarpetaDatos + "investigacion.scr", "=");
    ASSERT_EQ(paginas.size(), 40u);
    int conLineasDeFicha = 0;
    for (const std::string& pagina : paginas) {
        const std::string titulo = pagina.substr(1);
        SCOPED_TRACE(titulo);
        std::string cargado;
        std::vector<std::string> lineas;
        ASSERT_TRUE(CargarDisenoScript(999999, titulo, CarpetaDatos + "investigacion.scr", 255, cargado, lineas));
        for (const std::string& l : lineas)
            if (l.starts_with("ajusta=waltz"))
                Responder<TMLista>([](TMLista* m) { QTest::mouseClick(m->Vale, Qt::LeftButton); });
        conLineasDeFicha += std::any_of(lineas.begin(), lineas.end(), [](const std::string& l) {
            for (const char* p : {"nombre=", "fecha=", "fecha+", "hora=", "difHGMT=", "lugar=", "latitud=", "longitud="})
                if (l.find(p) != std::string::npos) return true;
            return false;
        });
        DisenoActual = lineas;
        TituloDisenoActual = cargado;
        QTest::mouseClick(f->Calcular, Qt::LeftButton);
        for (const auto& [campo, texto] : campos) EXPECT_EQ(T(campo), texto);
        const TRegistroNatal& r = *RegistroActual;
        EXPECT_EQ(r.Nombre, tecleada.Nombre);
        EXPECT_EQ(r.Fecha, tecleada.Fecha);
        EXPECT_EQ(r.Hora, tecleada.Hora);
        EXPECT_EQ(r.DifGMT, tecleada.DifGMT);
        EXPECT_EQ(r.Lugar(1).Lugar, tecleada.Lugar(1).Lugar);
        EXPECT_EQ(r.Lugar(1).Latitud, tecleada.Lugar(1).Latitud);
        EXPECT_EQ(r.Lugar(1).Longitud, tecleada.Lugar(1).Longitud);
    }

    EXPECT_GE(conLineasDeFicha, 9);

    // Leaving: "Sí", the list reviewed, the file named, Ana a woman.
    guionados.Registro.clear();
    guionados.RespuestasMensaje = {mrYes, mrOk};
    guionados.RespuestasArchivo = {RutaA1252(trabajo / "ana.dat")};
    Responder<TListaWS>([](TListaWS* w) { QTest::mouseClick(w->Regresar, Qt::LeftButton); });
    Responder<TAuxMenu>([](TAuxMenu* m) {
        for (QRadioButton* b : m->Items())
            if (b->text().contains(QStringLiteral("Mujer")))
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    });
    ASSERT_TRUE(ConfirmarGuardarDatos());

    CarpetaFuenteNatal = RutaA1252(trabajo) + "/";
    ArchivoFuenteRegistros = "ana.dat";
    ASSERT_TRUE(AbrirFuenteRegistros(""));
    TFichaNatal a, m;
    std::int64_t posicion;
    std::string descripcion, valor, linea;
    std::vector<TRegistroNatal> leidos;
    while (LeerSiguienteRegistro(a, m, "", posicion, descripcion, valor, linea)) {
        leidos.emplace_back();
        FichasARegistroNatal(m, a, descripcion, leidos.back());
    }
    ASSERT_EQ(leidos.size(), 1u);
    const TRegistroNatal& ana = leidos[0];
    EXPECT_EQ(ana.Nombre, "Ana Garcia");
    EXPECT_EQ(ana.Fecha, "3/4/1980");
    EXPECT_EQ(Recortar(ana.Hora).substr(0, 4), "8:15");
    EXPECT_NEAR(LeerHorasConSigno(ana.DifGMT), -2.0, 1e-9);
    EXPECT_EQ(ana.Lugar(1).Lugar, "Valladolid");
}

}  // namespace

namespace {

// The page "Primera" drawn with "Calcular", as the page a later one may bring back.
QImage DibujarPrimera(TForm1* f) {
    DisenoActual = {"tabla=1,1", "texto=9,0:0:0,Arial,Primera"};
    TituloDisenoActual = "Primera";
    QTest::mouseClick(f->Calcular, Qt::LeftButton);
    LienzoImagen* pantalla = f->Imagen->Mapa();
    EXPECT_NE(pantalla, nullptr);
    return pantalla ? ImagenDe(*pantalla).copy() : QImage();
}

}  // namespace

// A page refused with a warning (an option past its limit, found as the page
// is drawn) leaves what was shown as it was: the page drawn before, pixel for
// pixel, and the record's fields.
TEST_F(FichaTrasPaginas, UnaPaginaRechazadaDejaLaPaginaAnterior) {
    TForm1* f = ventana;
    struct Caso {
        const char* que;
        std::vector<std::string> lineas;
        const char* aviso;
    } casos[] = {
        {"trails past their bound",
         {"tabla=1,1", "transitos=1/1/1000:1:500001:hv", "esfera=1,1,1,1,,,E"},
         "el máximo es 1000000"},
        {"trails past their bound under a drawn cell",
         {"tabla=1,2", "texto=9,0:0:0,Arial,Arriba", "transitos=1/1/1000:1:500001:hv", "esfera=1,1,1,1,,,E"},
         "el máximo es 1000000"},
        {"a balance and fan past their bound",
         {"tabla=1,1", "armpln=elhvmjs", "armonico=5", "ondaarm=41", "pesar=1,1,1,1"},
         "el máximo es 27"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const QImage antes = DibujarPrimera(f);
        const std::vector<std::string> campos = {T(f->Nombre), T(f->Fecha), T(f->Hora), T(f->DifHGMT),
                                                 T(f->Lugar), T(f->Latitud), T(f->Longitud)};

        guionados.Registro.clear();
        guionados.RespuestasMensaje = {mrOk};
        DisenoActual = c.lineas;
        TituloDisenoActual = "Rechazada";
        QTest::mouseClick(f->Calcular, Qt::LeftButton);
        bool avisado = false;
        for (const std::string& m : guionados.Registro) avisado |= m.find(Utf8A1252(c.aviso)) != std::string::npos;
        EXPECT_TRUE(avisado) << ::testing::PrintToString(guionados.Registro);
        EXPECT_TRUE(ImagenDe(*f->Imagen->Mapa()) == antes) << "the page area changed";
        const std::vector<std::string> despues = {T(f->Nombre), T(f->Fecha), T(f->Hora), T(f->DifHGMT),
                                                  T(f->Lugar), T(f->Latitud), T(f->Longitud)};
        EXPECT_EQ(despues, campos);
    }
}

// "Cancelar" on the planetary dance's sheet draws nothing: the page shown
// before stays, pixel for pixel, and no message is shown for the user's own
// cancel; "Vale" then draws the dance.
TEST_F(FichaTrasPaginas, UnaHojaCanceladaDejaLaPaginaAnterior) {
    TForm1* f = ventana;
    const QImage antes = DibujarPrimera(f);

    guionados.Registro.clear();
    DisenoActual = {"tabla=1,1", "ajusta=waltz,eG:j:T:T,Ubr,1/1/1950,+a10,300,1,1,1,1", "texto=9,0:0:0,Arial,Despues"};
    TituloDisenoActual = "Danza";
    Responder<TMLista>([](TMLista* m) { QTest::mouseClick(m->Cancelar, Qt::LeftButton); });
    QTest::mouseClick(f->Calcular, Qt::LeftButton);
    EXPECT_TRUE(ImagenDe(*f->Imagen->Mapa()) == antes) << "the page area changed";
    EXPECT_TRUE(guionados.Registro.empty()) << ::testing::PrintToString(guionados.Registro);

    Responder<TMLista>([](TMLista* m) { QTest::mouseClick(m->Vale, Qt::LeftButton); });
    QTest::mouseClick(f->Calcular, Qt::LeftButton);
    EXPECT_FALSE(ImagenDe(*f->Imagen->Mapa()) == antes) << "the dance was not drawn";
}

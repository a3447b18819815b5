// The natal fields of the real main window, driven headless with scripted
// dialogs: the date and time spin buttons and the increment, the name keys
// through the natal list, "&+", "&Buscar", the place picker, the second place
// block, the latitude and longitude steps, the zone from the longitude,
// swapping the charts and the mouse read-out.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>

#include "chartdrawing/enlaces.h"
#include "entorno_shell.h"
#include "foundations/dispositivo.h"
#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "nataldata/conversion.h"
#include "nataldata/ventanas/TGeode.h"
#include "platform/qt1252.h"
#include "platform/texto1252.h"
#include "shell/camposnatales.h"
#include "shell/comandosopciones.h"
#include "shell/fichaseditadas.h"
#include "shell/guardarnatal.h"
#include "shell/navegadornatal.h"
#include "shell/interprete.h"
#include "shell/recalculo.h"
#include "shell/ventanas/TForm1.h"

using namespace prueba_shell;

// The read-out mode of the last drawing (shell/despachador.h).
extern std::string ModoLecturaRaton;

namespace {

QString Q(const char* t) { return AQString(t); }
std::string T(const QLineEdit* e) { return DeQString(e->text()); }

void Teclear(QLineEdit* campo, const std::string& texto) {
    campo->setFocus();
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_Delete);
    QTest::keyClicks(campo, AQString(texto));
}

void Pulsar(TBotonGiro* g, int sentido) { QTest::mouseClick(sentido > 0 ? g->Arriba : g->Abajo, Qt::LeftButton); }

// The names of the natal list in order.
std::vector<std::string> Nombres() {
    std::vector<std::string> v;
    for (TRegistroNatal* r = PrimerRegistro; r; r = r->Siguiente) v.push_back(r->Nombre);
    return v;
}

}  // namespace

class CamposNatales : public EntornoShell {
protected:
    ValoresSueltos sueltos;
    void TearDown() override {
        geode.reset();
        ventana.reset();
        GanchosPagina() = TGanchosPagina{};
        GanchosComandos() = TGanchosComandos{};
        RestablecerEnlacesNatales();
        EntornoShell::TearDown();
    }

    // The main window with a one-element page that counts its drawings.
    TForm1* Crear() {
        ventana = std::make_unique<TForm1>();
        ventana->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
        DisenoActual = {"carta"};
        GanchosPagina().DibujarElementoEnCelda = [this](const std::string&, const std::string&, const std::string&,
                                                        TContextoElemento&) { ++dibujos; };
        return ventana.get();
    }

    // The natal list holds these names (the first is the current record's).
    void Lista(const std::vector<std::string>& nombres) {
        RegistroActual->Nombre = nombres.front();
        for (std::size_t i = 1; i < nombres.size(); ++i) {
            TRegistroNatal* r = NuevoRegistroNatal(RegistroActual, nullptr, 0, 1, 0, "archivo");
            r->Nombre = nombres[i];
            r->Fecha = std::to_string(i) + "/1/2000";
            r->Hora = "12:00";
            r->DifGMT = "0:00";
            r->Lugar(1).Lugar = "Lugar " + std::to_string(i);
            // A chart needs a readable place as much as a date.
            r->Lugar(1).Latitud = "40:24 N";
            r->Lugar(1).Longitud = "3:41 W";
            InsertarRegistroNatal(r);
        }
        RetrocederRegistros(16000);
        MostrarFichaEnFormulario(*RegistroActual);
    }

    std::unique_ptr<TForm1> ventana;
    std::unique_ptr<TGeode> geode;
    int dibujos = 0;
};

// ---- Date and time --------------------------------------------------------------------------

TEST_F(CamposNatales, BotonesDeFechaYHora) {
    TForm1* f = Crear();
    using Boton = TBotonGiro* TForm1::*;
    struct Caso {
        const char* fecha;
        const char* hora;
        const char* incremento;  // typed through "+/-" first (null: none)
        Boton boton;
        int sentido;
        const char* fechaFinal;
        const char* horaFinal;
    };
    const Caso casos[] = {
        // Months wrap into the year on both sides; a day past the month's end carries on.
        {"15/1/2000", "12:00", nullptr, &TForm1::SBMes, -1, "15/12/1999", "12:00:00"},
        {"15/12/1999", "12:00", nullptr, &TForm1::SBMes, 1, "15/1/2000", "12:00:00"},
        {"31/1/2001", "8:00", nullptr, &TForm1::SBMes, 1, "3/3/2001", "8:00:00"},
        // Decades and centuries change the year only.
        {"1/6/1851", "12:00", nullptr, &TForm1::SBDecada, 1, "1/6/1861", "12:00:00"},
        {"1/6/1851", "17:45:30", nullptr, &TForm1::SBCent, -1, "1/6/1751", "17:45:30"},
        {"29/2/2000", "6:00", nullptr, &TForm1::SBAnno, 1, "1/3/2001", "6:00:00"},
        {"1/3/2000", "6:00", nullptr, &TForm1::SBDia, -1, "29/2/2000", "6:00:00"},
        {"31/12/1999", "23:30", nullptr, &TForm1::SBHora, 1, "1/1/2000", "0:30:00"},
        {"1/1/2000", "0:00", nullptr, &TForm1::SBMin, -1, "31/12/1999", "23:59:00"},
        // The step button follows the increment.
        {"1/1/2000", "22:00", nullptr, &TForm1::SBSeg, 1, "2/1/2000", "2:00:00"},
        {"1/1/2000", "22:00", "2m", &TForm1::SBSeg, 1, "1/3/2000", "22:00:00"},
        {"1/1/2000", "22:00", "2m", &TForm1::SBSeg, -1, "1/11/1999", "22:00:00"},
        {"1/1/2000", "0:10", "30'", &TForm1::SBSeg, -1, "31/12/1999", "23:40:00"},
        {"1/1/2000", "0:00:55", "10''", &TForm1::SBSeg, 1, "1/1/2000", "0:01:05"},
        {"1/1/2000", "12:00", "3a", &TForm1::SBSeg, -1, "1/1/1997", "12:00:00"},
        {"1/1/2000", "12:00", "1.5d", &TForm1::SBSeg, 1, "3/1/2000", "0:00:00"},
        // The calendar's last year is reached.
        {"1/1/199999", "12:00", nullptr, &TForm1::SBAnno, 1, "1/1/200000", "12:00:00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.fecha) + " " + c.hora + " " + (c.incremento ? c.incremento : "4h"));
        IncrementoPaso = "4h";
        if (c.incremento) {
            servicios.RespuestasTexto = {c.incremento};
            QTest::mouseClick(f->UpDownBy, Qt::LeftButton);
            EXPECT_EQ(IncrementoPaso, c.incremento);
        }
        f->Fecha->setText(Q(c.fecha));
        f->Hora->setText(Q(c.hora));
        dibujos = 0;
        Pulsar(f->*c.boton, c.sentido);
        EXPECT_EQ(T(f->Fecha), c.fechaFinal);
        EXPECT_EQ(T(f->Hora), c.horaFinal);
        // The record follows the fields, and the page is drawn once.
        EXPECT_EQ(RegistroActual->Fecha, c.fechaFinal);
        EXPECT_EQ(RegistroActual->Hora, c.horaFinal);
        EXPECT_EQ(dibujos, 1);
        EXPECT_TRUE(ListoParaDibujar);
    }
    // A date or time that does not read is not stepped from some default
    // moment: the fields stay, the page is not drawn and the user is told.
    const std::pair<const char*, const char*> ilegibles[] = {
        {"mañana"_cp, "fecha no válida"_cp}, {"45/7/1990", "fecha no válida"_cp}};
    for (const auto& [fecha, mensaje] : ilegibles) {
        f->Fecha->setText(Q(fecha));
        f->Hora->setText(Q("12:00"));
        servicios.Registro.clear();
        dibujos = 0;
        Pulsar(f->SBDia, 1);
        EXPECT_EQ(T(f->Fecha), fecha);
        EXPECT_EQ(T(f->Hora), "12:00");
        EXPECT_EQ(dibujos, 0);
        ASSERT_FALSE(servicios.Registro.empty());
        EXPECT_NE(servicios.Registro.back().find(mensaje), std::string::npos) << servicios.Registro.back();
    }
    // A step past the calendar's years is refused the same way: the date
    // fields could not read the new date back.
    struct Fuera {
        const char* fecha;
        const char* incremento;
        Boton boton;
        int sentido;
    };
    const Fuera fuera[] = {
        {"1/1/200000", nullptr, &TForm1::SBAnno, 1},
        {"15/12/200000", nullptr, &TForm1::SBMes, 1},
        {"1/1/2000", "99999999999h", &TForm1::SBSeg, 1},
        {"1/1/2000", "99999999999a", &TForm1::SBSeg, -1},
    };
    for (const Fuera& c : fuera) {
        SCOPED_TRACE(std::string(c.fecha) + " " + (c.incremento ? c.incremento : ""));
        IncrementoPaso = c.incremento ? c.incremento : "4h";
        f->Fecha->setText(Q(c.fecha));
        f->Hora->setText(Q("12:00"));
        servicios.Registro.clear();
        dibujos = 0;
        Pulsar(f->*c.boton, c.sentido);
        EXPECT_EQ(T(f->Fecha), c.fecha);
        EXPECT_EQ(T(f->Hora), "12:00");
        EXPECT_EQ(dibujos, 0);
        ASSERT_EQ(servicios.Registro.size(), 1u);
        EXPECT_EQ(servicios.Registro[0],
                  "mensaje: No se puede mover la fecha: la nueva fecha saldría de los años -200000 a 200000."_cp);
    }
    IncrementoPaso = "4h";
    f->Fecha->setText(Q("1/1/2000"));
    f->Hora->setText(Q("25:00"));
    servicios.Registro.clear();
    Pulsar(f->SBHora, 1);
    EXPECT_EQ(T(f->Hora), "25:00");
    ASSERT_FALSE(servicios.Registro.empty());
    EXPECT_NE(servicios.Registro.back().find("hora no válida"_cp), std::string::npos);
}

// A step of a planetary cycle: a quarter of the Moon's synodic cycle (the
// Moon's longitude less the Sun's, pair "el"), as degrees ("g") or as a
// division of the cycle ("/"), lands on the same moment about a week later,
// and the step back returns to the start.
TEST_F(CamposNatales, PasoDeCicloPlanetario) {
    TForm1* f = Crear();
    auto momento = [f] { return TextosAFechaSimple(T(f->Fecha), T(f->Hora), "0", 0.0); };
    const double inicio = TextosAFechaSimple("1/6/1851", "12:00", "0", 0.0);
    std::vector<std::pair<std::string, std::string>> llegadas;
    for (const char* incremento : {"90gel", "4/el"}) {
        SCOPED_TRACE(incremento);
        servicios.RespuestasTexto = {incremento};
        QTest::mouseClick(f->UpDownBy, Qt::LeftButton);
        f->Fecha->setText("1/6/1851");
        f->Hora->setText("12:00");
        Pulsar(f->SBSeg, 1);
        llegadas.emplace_back(T(f->Fecha), T(f->Hora));
        EXPECT_GT(momento() - inicio, 5.5);
        EXPECT_LT(momento() - inicio, 9.5);
    }
    EXPECT_EQ(llegadas[0], llegadas[1]);
    EXPECT_TRUE(fs::exists(trabajo / "movechrt.trz"));
    Pulsar(f->SBSeg, -1);
    EXPECT_NEAR(momento(), inicio, 1.0 / 1440.0);
    EXPECT_EQ(servicios.Registro.size(), 2u);  // the two increments asked, nothing else
    EXPECT_EQ(dibujos, 3);
}

TEST_F(CamposNatales, IncrementoCanceladoOLargo) {
    TForm1* f = Crear();
    servicios.RespuestasTexto = {"\x1b", "123456789012345678901234567890h"};
    QTest::mouseClick(f->UpDownBy, Qt::LeftButton);
    EXPECT_EQ(IncrementoPaso, "4h");
    ASSERT_EQ(servicios.Registro.size(), 1u);
    EXPECT_EQ(servicios.Registro[0], "texto: Incremento (a,m,d,h,','',g<...>,/<...>) |Valor");
    QTest::mouseClick(f->UpDownBy, Qt::LeftButton);
    EXPECT_EQ(IncrementoPaso, "123456789012345678901234");
}

// ---- The natal list from the name field ------------------------------------------------------

TEST_F(CamposNatales, TeclasDelNombreRecorrenLaLista) {
    TForm1* f = Crear();
    Lista({"Ana", "Berta", "Carmen", "Dora", "Elena"});
    PasoDePagina = 2;
    struct Caso {
        Qt::Key tecla;
        const char* nombre;
    };
    const Caso casos[] = {
        {Qt::Key_Down, "Berta"},  {Qt::Key_Down, "Carmen"}, {Qt::Key_Up, "Berta"},
        {Qt::Key_F2, "Elena"},    {Qt::Key_Down, "Elena"},  // stops at the end, silently
        {Qt::Key_F1, "Ana"},      {Qt::Key_Up, "Ana"},      {Qt::Key_PageDown, "Carmen"},
        {Qt::Key_PageDown, "Elena"}, {Qt::Key_PageUp, "Carmen"}, {Qt::Key_PageUp, "Ana"},
    };
    const TRegistroNatal* recordado = RegistroRecordado;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTest::keyClick(f->Nombre, c.tecla);
        EXPECT_EQ(RegistroActual->Nombre, c.nombre);
        EXPECT_EQ(T(f->Nombre), c.nombre);
        EXPECT_EQ(T(f->Lugar), RegistroActual->Lugar(1).Lugar);
    }
    // Moving remembers nothing, asks nothing, draws nothing and edits nothing.
    EXPECT_EQ(RegistroRecordado, recordado);
    EXPECT_TRUE(servicios.Registro.empty());
    EXPECT_EQ(dibujos, 0);
    EXPECT_FALSE(DatosModificados);
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"Ana", "Berta", "Carmen", "Dora", "Elena"}));

    // With "Calcular S&iempre al Cambiar" each move, and Enter, draws the page.
    f->CalcularSiempre1->trigger();
    ASSERT_TRUE(CalcularSiempre);
    QTest::keyClick(f->Nombre, Qt::Key_Down);
    EXPECT_EQ(dibujos, 1);
    QTest::keyClick(f->Nombre, Qt::Key_Return);
    EXPECT_EQ(dibujos, 2);
    // A name that holds "=" but is no cycle command is neither shown nor drawn.
    f->Nombre->setText("X=1");
    QTest::keyClick(f->Nombre, Qt::Key_Return);
    EXPECT_EQ(RegistroActual->Nombre, "X=1");
    EXPECT_EQ(dibujos, 2);
    f->Nombre->setText("Berta");
    // Other keys only rename the record.
    QTest::keyClicks(f->Nombre, "s");
    EXPECT_EQ(RegistroActual->Nombre, "Bertas");
    EXPECT_EQ(dibujos, 2);
}

TEST_F(CamposNatales, ListaDeFichasSalvoEnModoAlumnos) {
    std::vector<std::string> abiertas;
    for (bool alumnos : {false, true}) {
        SCOPED_TRACE(alumnos);
        if (alumnos) Escribir(trabajo / "alumnos.alu", "");
        TForm1* f = Crear();
        abiertas.clear();
        GanchosPrincipal().AbrirListaNatal = [&](const std::string& titulo) {
            abiertas.push_back(titulo);
            RegistroActual->Nombre = "Elegida";  // the browser moved to another record
        };
        QTest::mouseClick(f->AbrirLista, Qt::LeftButton);
        QTest::mouseDClick(f->Nombre, Qt::LeftButton);
        EXPECT_EQ(abiertas.size(), alumnos ? 0u : 2u);
        EXPECT_EQ(T(f->Nombre), alumnos ? "Isaac Peral" : "Elegida");
        if (!alumnos) {
            EXPECT_EQ(abiertas[0], "Datos Natales");
        }
        ventana.reset();
        IniciarUnidades();
        GanchosPrincipal() = TGanchosPrincipal{};
    }
}

TEST_F(CamposNatales, AhoraTrasLaFichaActual) {
    servicios.AhoraFijo = 1700000000;  // 2023-11-14 22:13:20 UTC
    servicios.ZonaFija = 1.0;           // one hour east
    TForm1* f = Crear();
    Lista({"Ana", "Berta", "Carmen"});
    TRegistroNatal* ana = RegistroActual;
    ana->Marca = 0;
    DatosModificados = false;
    QTest::mouseClick(f->Ahora, Qt::LeftButton);
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"Ana", "ahora", "Berta", "Carmen"}));
    const TRegistroNatal& r = *RegistroActual;
    EXPECT_EQ(r.Clave, "ahora");
    EXPECT_EQ(RegistroRecordado, ana);
    EXPECT_EQ(T(f->Nombre), "ahora");
    EXPECT_EQ(T(f->Fecha), "14/11/2023");
    EXPECT_EQ(Recortar(T(f->Hora)), "23:13:20");
    EXPECT_EQ(T(f->DifHGMT), "-1:00");
    EXPECT_EQ(T(f->Lugar), "Madrid");
    EXPECT_EQ(r.Lugar(1).Lugar, "Madrid");
    EXPECT_EQ(NumRegistros, 5);
    // Showing the new record is no edit; the page is drawn once.
    EXPECT_FALSE(DatosModificados);
    EXPECT_EQ(ana->Marca, 0);
    EXPECT_EQ(dibujos, 1);
    // The person is typed next: the cursor waits in the name, "ahora" selected,
    // so the keys reach the record and not the "+" button (a blank there would
    // add another "ahora").
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_EQ(QApplication::focusWidget(), f->Nombre);
    EXPECT_EQ(f->Nombre->selectedText(), "ahora");
    QTest::keyClicks(QApplication::focusWidget(), "Luis Gil");
    EXPECT_EQ(T(f->Nombre), "Luis Gil");
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"Ana", "Luis Gil", "Berta", "Carmen"}));
}

TEST_F(CamposNatales, AhoraConLaListaLlena) {
    TForm1* f = Crear();
    const int antes = NumRegistros;
    NumRegistros = MaxRegistros;
    servicios.RespuestasMensaje = {mrOk};
    QTest::mouseClick(f->Ahora, Qt::LeftButton);
    NumRegistros = antes;
    ASSERT_EQ(servicios.Registro.size(), 1u);
    EXPECT_NE(servicios.Registro[0].find("llena"), std::string::npos);
    EXPECT_EQ(Nombres().size(), 1u);
    EXPECT_EQ(T(f->Nombre), "Isaac Peral");
    EXPECT_EQ(dibujos, 0);
}

TEST_F(CamposNatales, AlternarCartas) {
    TForm1* f = Crear();
    Lista({"Ana", "Berta"});
    RegistroSiguiente(true);  // Berta current, Ana remembered
    MostrarFichaEnFormulario(*RegistroActual);
    QTest::mouseClick(f->flipper, Qt::LeftButton);
    EXPECT_EQ(RegistroActual->Nombre, "Ana");
    EXPECT_EQ(RegistroRecordado->Nombre, "Berta");
    EXPECT_EQ(T(f->Nombre), "Ana");
    f->AlternarCartas1->trigger();
    EXPECT_EQ(RegistroActual->Nombre, "Berta");
    EXPECT_EQ(T(f->Fecha), "1/1/2000");
    EXPECT_EQ(dibujos, 2);
}

// ---- Searching a natal-data file ----------------------------------------------------------

namespace {

std::string LineaCarta(const std::string& nombre, const std::string& fecha) {
    return "\\A>2004- 1-22 15:48 -1.00  40.45   -3.70\\S>" + fecha + "  7: 5 -1.00  42.23   -8.72  0.00\\N>" +
           nombre + "\\L>Vigo\\D>:P:V: s(30)\r\n";
}

}  // namespace

// ---- Saving into the file the records were read from -------------------------------------------

// Three records read with "&Buscar" -> "&Todos"; a page that sets the record's
// fields for itself is drawn over one of them; that one is edited in the
// fields and a new one is added with "&+". Leaving with "Sí" into the same
// file: a cancelled save and a failed one leave the file byte for byte as it
// was; the save then updates it in place: four records in their order, the
// edited one on its own line, the two untouched lines as they were.
TEST_F(CamposNatales, GuardarEnElArchivoLeidoActualizaSusFichas) {
    const fs::path archivo = trabajo / "gente.dat";
    // Named first: clang 14 crashes on such literals inside an initializer.
    const std::string nombreRosalia = "Rosalía de Castro"_cp, nombreEmilia = "Emilia Pardo Bazán"_cp,
                      nombreConcepcion = "Concepción Arenal"_cp;
    const std::string lineas[3] = {LineaCarta(nombreRosalia, "1837- 2-24"), LineaCarta(nombreEmilia, "1851- 9-16"),
                                   LineaCarta(nombreConcepcion, "1820- 1-31")};
    const std::string original = lineas[0] + lineas[1] + lineas[2];
    Escribir(archivo, original);
    servicios.AhoraFijo = 1700000000;
    TForm1* f = Crear();
    DisenoActual = {"nombre=mj;fecha=1/3/2000;hora=0:00;difHGMT=0:00;lugar=z", "carta"};
    servicios.RespuestasArchivo = {archivo.string()};
    EnlacesNatales().BuscarPorTexto = [](const std::string&, const std::string&, std::string& texto) {
        texto = "";
        return int(mrYes);  // "Todos"
    };
    GanchosPrincipal().AbrirListaNatal = [](const std::string&) {};
    GanchosPrincipal().ArchivarMarcados = [](bool alSalir) { return ArchivarMarcados(alSalir); };
    DatosModificados = false;
    QTest::mouseClick(f->Buscar, Qt::LeftButton);
    TRegistroNatal* emilia = nullptr;
    for (TRegistroNatal* r = PrimerRegistro; r; r = r->Siguiente)
        if (r->Nombre == "Emilia Pardo Bazán"_cp) emilia = r;
    ASSERT_NE(emilia, nullptr);
    RegistroActual = emilia;
    MostrarFichaEnFormulario(*emilia);

    // The page's own record lines are no edit of the record shown.
    const int dibujados = dibujos;
    QTest::mouseClick(f->Calcular, Qt::LeftButton);
    EXPECT_EQ(dibujos, dibujados + 1);
    EXPECT_EQ(T(f->Nombre), "Emilia Pardo Bazán"_cp);
    EXPECT_EQ(emilia->Fecha, "16/9/1851");
    EXPECT_EQ(emilia->Lugar(1).Lugar, "Vigo");
    EXPECT_FALSE(DatosModificados);
    EXPECT_FALSE(FichaSinGuardar(emilia));

    Teclear(f->Hora, "9:40");
    QTest::mouseClick(f->Ahora, Qt::LeftButton);
    Teclear(f->Nombre, "Gloria Fuertes");
    Teclear(f->Fecha, "28/7/1917");
    Teclear(f->Hora, "12:00");
    ASSERT_TRUE(DatosModificados);

    servicios.RespuestasEleccion = {'m'};  // Gloria, a woman: asked once, her comment keeps it
    struct Caso {
        const char* que;
        int respuesta;        // to the question about the existing file
        bool sinEspacio;      // the disk takes no more than the old file
        bool guardado;
    };
    for (const Caso& c : {Caso{"cancelled", mrCancel, false, false}, Caso{"failed", mrYes, true, false},
                          Caso{"saved", mrYes, false, true}}) {
        SCOPED_TRACE(c.que);
        servicios.Registro.clear();
        servicios.RespuestasArchivo = {archivo.string()};
        servicios.RespuestasMensaje = {mrYes, mrOk, c.respuesta, mrOk};
        rlimit antes{};
        getrlimit(RLIMIT_FSIZE, &antes);
        if (c.sinEspacio) {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limite = antes;
            limite.rlim_cur = original.size();
            setrlimit(RLIMIT_FSIZE, &limite);
        }
        const bool salir = ConfirmarGuardarDatos();
        setrlimit(RLIMIT_FSIZE, &antes);
        EXPECT_EQ(salir, c.guardado);
        bool pregunta = false, error = false;
        for (const auto& q : servicios.Registro) {
            pregunta |= q.find("«gente.dat» ya existe. Se actualizará en su sitio 1 ficha leída de él y se "
                               "añadirá 1 ficha nueva; las demás fichas del archivo quedan como están."_cp) !=
                        std::string::npos;
            error |= q.find("No se pudieron archivar") != std::string::npos;
        }
        EXPECT_TRUE(pregunta);
        EXPECT_EQ(error, c.sinEspacio);
        if (!c.guardado) {
            EXPECT_EQ(LeerTodo(archivo), original);
            EXPECT_TRUE(DatosModificados);
            EXPECT_TRUE(FichaSinGuardar(emilia));
        }
    }

    const std::string ahora = LeerTodo(archivo);
    EXPECT_EQ(ahora.substr(0, lineas[0].size()), lineas[0]);
    const auto tercera = ahora.find(lineas[2]);
    ASSERT_NE(tercera, std::string::npos);
    EXPECT_EQ(ahora.find(lineas[1]), std::string::npos);
    CarpetaFuenteNatal = trabajo.string() + "/";
    ArchivoFuenteRegistros = "gente.dat";
    ASSERT_TRUE(AbrirFuenteRegistros(""));
    TFichaNatal a, m;
    std::int64_t posicion;
    std::string descripcion, valor, linea;
    std::vector<TRegistroNatal> leidos;
    while (LeerSiguienteRegistro(a, m, "", posicion, descripcion, valor, linea)) {
        leidos.emplace_back();
        FichasARegistroNatal(m, a, descripcion, leidos.back());
    }
    ASSERT_EQ(leidos.size(), 4u);
    EXPECT_EQ(leidos[0].Nombre, "Rosalía de Castro"_cp);
    EXPECT_EQ(leidos[1].Nombre, "Emilia Pardo Bazán"_cp);
    EXPECT_EQ(Recortar(leidos[1].Hora).substr(0, 4), "9:40");
    EXPECT_EQ(leidos[1].Fecha, "16/9/1851");
    EXPECT_EQ(leidos[2].Nombre, "Concepción Arenal"_cp);
    EXPECT_EQ(leidos[3].Nombre, "Gloria Fuertes");
    EXPECT_EQ(leidos[3].Fecha, "28/7/1917");
    EXPECT_FALSE(DatosModificados);
    EXPECT_FALSE(FichaSinGuardar(emilia));

    // Edited and saved again: the same line again, nothing doubled.
    RegistroActual = emilia;
    MostrarFichaEnFormulario(*emilia);
    Teclear(f->Hora, "10:05");
    servicios.RespuestasArchivo = {archivo.string()};
    servicios.RespuestasMensaje = {mrYes, mrOk, mrYes};
    servicios.Registro.clear();
    EXPECT_TRUE(ConfirmarGuardarDatos());
    const std::string otra = LeerTodo(archivo);
    EXPECT_EQ(std::count(otra.begin(), otra.end(), '\n'), 4);
    EXPECT_NE(otra.find("10: 5"), std::string::npos) << otra;
    EXPECT_EQ(otra.find(" 9:40"), std::string::npos) << otra;
}

// A record read from a file, its date and latitude typed wrong (refused by
// "&Calcular") and typed back as they were: the record is as it was read, so
// it is no changed record: no mark, nothing to save, leaving asks nothing and
// the file is not written. Typing a value that differs still marks it.
TEST_F(CamposNatales, FichaTecleadaComoSeLeyoNoEstaModificada) {
    const fs::path archivo = trabajo / "gente.dat";
    const std::string nombreEmilia = "Emilia Pardo Bazán"_cp;
    const std::string original = LineaCarta("Rosalía de Castro"_cp, "1837- 2-24") + LineaCarta(nombreEmilia, "1851- 9-16");
    Escribir(archivo, original);
    TForm1* f = Crear();
    servicios.RespuestasArchivo = {archivo.string()};
    EnlacesNatales().BuscarPorTexto = [](const std::string&, const std::string&, std::string& texto) {
        texto = "";
        return int(mrYes);  // "Todos"
    };
    GanchosPrincipal().AbrirListaNatal = [](const std::string&) {};
    GanchosPrincipal().ArchivarMarcados = [](bool alSalir) { return ArchivarMarcados(alSalir); };
    DatosModificados = false;
    QTest::mouseClick(f->Buscar, Qt::LeftButton);
    TRegistroNatal* emilia = nullptr;
    for (TRegistroNatal* r = PrimerRegistro; r; r = r->Siguiente)
        if (r->Nombre == nombreEmilia) emilia = r;
    ASSERT_NE(emilia, nullptr);
    RegistroActual = emilia;
    MostrarFichaEnFormulario(*emilia);
    const TRegistroNatal leida = *emilia;
    ASSERT_FALSE(leida.DifGMT2.empty());  // the line's second zone, which the fields do not show
    const std::string fecha = T(f->Fecha), latitud = T(f->Latitud);
    ASSERT_FALSE(DatosModificados);

    struct Caso {
        QLineEdit* campo;
        const char* mal;
        std::string bien;
    };
    for (const Caso& c : {Caso{f->Fecha, "31/2/1851", fecha}, Caso{f->Latitud, "142:00 N", latitud}}) {
        Teclear(c.campo, c.mal);
        EXPECT_TRUE(DatosModificados);
        servicios.Registro.clear();
        servicios.RespuestasMensaje = {mrOk};
        QTest::mouseClick(f->Calcular, Qt::LeftButton);
        ASSERT_EQ(servicios.Registro.size(), 1u);  // refused by name
        Teclear(c.campo, c.bien);
    }
    EXPECT_FALSE(DatosModificados);
    EXPECT_EQ(emilia->Marca, 0);
    EXPECT_FALSE(FichaSinGuardar(emilia));
    EXPECT_EQ(emilia->DifGMT2, leida.DifGMT2);
    EXPECT_EQ(emilia->DiaJuliano, leida.DiaJuliano);
    servicios.Registro.clear();
    EXPECT_TRUE(ConfirmarGuardarDatos());
    EXPECT_TRUE(servicios.Registro.empty());
    EXPECT_EQ(LeerTodo(archivo), original);

    // A value that differs from the one read is a change, and typing it back undoes it again.
    Teclear(f->Hora, "9:40");
    EXPECT_TRUE(DatosModificados);
    EXPECT_EQ(emilia->Marca, 1);
    EXPECT_TRUE(FichaSinGuardar(emilia));
    Teclear(f->Hora, leida.Hora);
    EXPECT_FALSE(DatosModificados);
    EXPECT_EQ(emilia->Marca, 0);
    // A record with a change of its own elsewhere keeps the list modified.
    RegistroActual->Anterior->Marca = 1;
    Teclear(f->Hora, "9:40");
    Teclear(f->Hora, leida.Hora);
    EXPECT_TRUE(DatosModificados);
    EXPECT_EQ(emilia->Marca, 0);
}

TEST_F(CamposNatales, BuscarEnArchivoNatal) {
    Escribir(trabajo / "gente.dat", LineaCarta("Rosalía de Castro"_cp, "1837- 2-24") +
                                        LineaCarta("Emilia Pardo Bazán"_cp, "1851- 9-16"));
    struct Caso {
        const char* buscado;
        bool encontrado;
    };
    for (const Caso& c : {Caso{"pardo", true}, Caso{"nadie", false}}) {
        SCOPED_TRACE(c.buscado);
        TForm1* f = Crear();
        Lista({"Ana", "Berta"});
        servicios.Registro.clear();
        servicios.RespuestasArchivo = {(trabajo / "gente.dat").string()};
        servicios.RespuestasMensaje = {mrOk};
        std::string buscado = c.buscado;
        EnlacesNatales().BuscarPorTexto = [&](const std::string& archivo, const std::string&, std::string& texto) {
            EXPECT_EQ(archivo, "gente.dat");
            texto = buscado;
            return int(mrOk);
        };
        EnlacesNatales().BuscarPorCondiciones = [](const TRegistroNatal&, const std::string&, const std::string&) {
            return int(mrOk);
        };
        DatosModificados = false;
        QTest::mouseClick(f->Buscar, Qt::LeftButton);
        EXPECT_EQ(ArchivoNatal, "gente.dat");
        EXPECT_EQ(CarpetaNatal, trabajo.string() + "/");
        if (c.encontrado) {
            EXPECT_EQ(Nombres(), (std::vector<std::string>{"Ana", "Emilia Pardo Bazán"_cp, "Berta"}));
            EXPECT_EQ(T(f->Nombre), "Emilia Pardo Bazán"_cp);
            EXPECT_EQ(T(f->Fecha), RegistroActual->Fecha);
            EXPECT_EQ(T(f->Lugar), "Vigo");
            EXPECT_EQ(NumRegistros, 4);
            EXPECT_EQ(f->DatosNatales->title(), "Datos Natales /3");
            // The time as typed, without the blanks of the file's column.
            EXPECT_FALSE(T(f->Hora).empty());
            EXPECT_EQ(T(f->Hora), Recortar(T(f->Hora)));
            // Found again while it is the record shown: nothing moves, and
            // chart 2 stays the record it was (not this one a second time).
            TRegistroNatal* emilia = RegistroActual;
            TRegistroNatal* segunda = RegistroRecordado;
            ASSERT_NE(segunda, emilia);
            servicios.RespuestasArchivo = {(trabajo / "gente.dat").string()};
            servicios.RespuestasMensaje = {mrOk};
            QTest::mouseClick(f->Buscar, Qt::LeftButton);
            EXPECT_EQ(NumRegistros, 4);
            EXPECT_EQ(RegistroActual, emilia);
            EXPECT_EQ(RegistroRecordado, segunda);
        } else {
            // Nothing found: told so, the list as it was, the new record given back.
            ASSERT_EQ(servicios.Registro.size(), 2u);
            EXPECT_EQ(servicios.Registro[1], "mensaje: No se ha encontrado el dato para <nadie>");
            EXPECT_EQ(Nombres(), (std::vector<std::string>{"Ana", "Berta"}));
            EXPECT_EQ(RegistroActual->Nombre, "Ana");
            EXPECT_EQ(NumRegistros, 3);
            EXPECT_FALSE(ListaLlena);
        }
        // A search is no edit, and draws nothing.
        EXPECT_FALSE(DatosModificados);
        EXPECT_EQ(dibujos, 0);
        ventana.reset();
        IniciarUnidades();
        dibujos = 0;
    }
}

// The natal-data file searched or saved into is what "&Buscar" proposes in
// the next session (the main window made anew after the start values); a
// file that is no longer there gives the default back.
TEST_F(CamposNatales, LaSesionSiguienteProponeElArchivoNatalUsado) {
    fs::create_directories(raiz / "otra");
    const std::string cartas = UnirCarpetaYArchivo(CarpetaDatosArranque, "Cartas.dat");
    auto nuevaSesion = [this] {
        ventana.reset();
        LiberarPrincipal();
        IniciarUnidades();
        return Crear();
    };
    // What "&Buscar" proposes, the dialog then cancelled.
    auto propuesta = [this](TForm1* f) {
        servicios.Registro.clear();
        servicios.RespuestasArchivo = {};
        QTest::mouseClick(f->Buscar, Qt::LeftButton);
        const std::string prefijo = "abrir: Abrir|Archivos Natales (*.DAT)|*.dat|";
        if (servicios.Registro.empty() || servicios.Registro[0].rfind(prefijo, 0) != 0) return std::string("?");
        return servicios.Registro[0].substr(prefijo.size());
    };
    struct Caso {
        const char* que;
        fs::path archivo;
        bool guardar;         // saved into (a new file) instead of searched
        const char* anotado;  // the line kept; empty: the whole path
    };
    const Caso casos[] = {
        {"searched in the working folder", trabajo / "gente.dat", false, "gente.dat"},
        {"searched in another folder", raiz / "otra" / "viejos.dat", false, ""},
        {"saved into a new file", trabajo / "nuevas.dat", true, "nuevas.dat"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const std::string ruta = RutaA1252(c.archivo);
        TForm1* f = nuevaSesion();
        EXPECT_EQ(propuesta(f), cartas);
        servicios.RespuestasArchivo = {ruta};
        if (c.guardar) {
            RegistroActual->Marca = 1;
            servicios.RespuestasEleccion = {'v'};
            servicios.RespuestasTexto = {"prueba"};
            ASSERT_TRUE(ArchivarMarcados(false));
            ASSERT_TRUE(fs::exists(c.archivo));
        } else {
            Escribir(c.archivo, LineaCarta("Rosalía de Castro"_cp, "1837- 2-24"));
            EnlacesNatales().BuscarPorTexto = [](const std::string&, const std::string&, std::string&) {
                return int(mrCancel);
            };
            QTest::mouseClick(f->Buscar, Qt::LeftButton);
        }
        EXPECT_EQ(LeerTodo(trabajo / "natal.ult"), (*c.anotado ? std::string(c.anotado) : ruta) + "\r\n");

        f = nuevaSesion();
        EXPECT_EQ(propuesta(f), ruta);
        EXPECT_EQ(ArchivoNatal, RutaA1252(c.archivo.filename()));
        // The file gone, the default comes back.
        fs::remove(c.archivo);
        f = nuevaSesion();
        EXPECT_EQ(propuesta(f), cartas);
        EXPECT_EQ(ArchivoNatal, "Cartas.dat");
        fs::remove(trabajo / "natal.ult");
    }
    // A kept line that names no file, or a folder, is passed over; so is one
    // with a NUL, which the system would read as the name before it.
    fs::create_directories(trabajo / "sub");
    Escribir(trabajo / "gente.dat", LineaCarta("Rosalía de Castro"_cp, "1837- 2-24"));
    using namespace std::string_literals;
    for (const std::string& anotado : {""s, "sub"s, "\r\n"s, "no-esta.dat"s, "natal.ult\0/"s, "gente.dat\0.txt"s,
                                       "sub/../gente.dat/"s}) {
        Escribir(trabajo / "natal.ult", anotado);
        EXPECT_EQ(propuesta(nuevaSesion()), cartas) << anotado;
    }
}

TEST_F(CamposNatales, BuscarTodosAbreElNavegador) {
    Escribir(trabajo / "gente.dat", LineaCarta("Rosalía de Castro"_cp, "1837- 2-24") +
                                        LineaCarta("Emilia Pardo Bazán"_cp, "1851- 9-16"));
    TForm1* f = Crear();
    servicios.RespuestasArchivo = {(trabajo / "gente.dat").string()};
    EnlacesNatales().BuscarPorTexto = [](const std::string&, const std::string&, std::string& texto) {
        texto = "";
        return int(mrYes);  // "Todos"
    };
    int navegador = 0;
    GanchosPrincipal().AbrirListaNatal = [&](const std::string&) {
        ++navegador;
        // Loading is no edit; what the browser changes is.
        EXPECT_FALSE(DatosModificados);
        DatosModificados = true;
    };
    DatosModificados = false;
    QTest::mouseClick(f->Buscar, Qt::LeftButton);
    EXPECT_EQ(navegador, 1);
    EXPECT_EQ(Nombres().size(), 3u);
    EXPECT_TRUE(DatosModificados);
    EXPECT_EQ(f->DatosNatales->title(), "Datos Natales /3");
}

TEST_F(CamposNatales, BuscarNadaEnModoAlumnos) {
    Escribir(trabajo / "alumnos.alu", "");
    TForm1* f = Crear();
    QTest::mouseClick(f->Buscar, Qt::LeftButton);
    EXPECT_TRUE(servicios.Registro.empty());
}

// ---- Places ------------------------------------------------------------------------------

TEST_F(CamposNatales, SelectorDeLugaresEligeMadrid) {
    fs::copy_file(fs::path(CARTABEL_DATA_DIR) / "geo.dat", datos / "geo.dat");
    TForm1* f = Crear();
    geode = std::make_unique<TGeode>(f);
    ASSERT_EQ(Geode, geode.get());
    DatosModificados = false;

    int abiertos = 0;
    // Cancelled from Enter in the place field: nothing changes.
    CuandoAparezcaModal([&abiertos](QDialog* d) {
        ++abiertos;
        auto* g = dynamic_cast<TGeode*>(d);
        ASSERT_NE(g, nullptr);
        // The picker opens on the place of the field; typing replaces it.
        EXPECT_EQ(T(g->Leader), "Cartagena");
        g->Leader->selectAll();
        QTest::keyClicks(g->Leader, "Madr");
        g->Cancelar->click();
    });
    QTest::keyClick(f->Lugar, Qt::Key_Return);
    EXPECT_EQ(T(f->Lugar), "Cartagena");
    EXPECT_FALSE(DatosModificados);

    // Chosen through "&L".
    CuandoAparezcaModal([&abiertos](QDialog* d) {
        ++abiertos;
        auto* g = static_cast<TGeode*>(d);
        g->Leader->selectAll();
        QTest::keyClicks(g->Leader, "Madr");
        g->Ok->click();
    });
    QTest::mouseClick(f->ListaLugares, Qt::LeftButton);
    EXPECT_EQ(T(f->Lugar), "Madrid");
    EXPECT_EQ(T(f->Latitud), "40:25:00 N");
    EXPECT_EQ(T(f->Longitud), "3:42:00 W");
    EXPECT_EQ(T(f->DifHGMT), "-1:00");
    const TLugarNatal& lugar = RegistroActual->Lugar(1);
    EXPECT_EQ(lugar.Lugar, "Madrid");
    EXPECT_EQ(lugar.Latitud, "40:25:00 N");
    EXPECT_EQ(lugar.Longitud, "3:42:00 W");
    EXPECT_EQ(RegistroActual->DifGMT, "-1:00");
    EXPECT_TRUE(DatosModificados);

    // A double click on the latitude opens the picker on the place typed.
    CuandoAparezcaModal([&abiertos](QDialog* d) {
        ++abiertos;
        auto* g = static_cast<TGeode*>(d);
        EXPECT_EQ(T(g->Lugar), "Madrid");
        g->Cancelar->click();
    });
    QTest::mouseDClick(f->Latitud, Qt::LeftButton);
    EXPECT_EQ(abiertos, 3);
    EXPECT_EQ(dibujos, 0);
}

// The place file gives a place's standard zone. A zone the user typed (summer
// time, say) is not replaced by it without a word: the choice asks, "Sí" keeps
// the typed zone, "No" takes the place's. A zone the fields got from the
// record shown or from the place picked before is replaced without asking.
TEST_F(CamposNatales, ElLugarElegidoNoCambiaLaZonaEscritaSinPreguntar) {
    fs::copy_file(fs::path(CARTABEL_DATA_DIR) / "geo.dat", datos / "geo.dat");
    TForm1* f = Crear();
    geode = std::make_unique<TGeode>(f);
    Lista({"Ana"});
    Teclear(f->DifHGMT, "0:00");
    MostrarFichaEnFormulario(*RegistroActual);
    struct Caso {
        const char* que;
        const char* escrita;  // typed before the place; null: none
        int respuesta;
        const char* zona;     // in the field and the record afterwards
        bool pregunta;
    };
    const Caso casos[] = {
        {"the record's zone", nullptr, mrYes, "-1:00", false},
        {"summer time typed, kept", "-2:00", mrYes, "-2:00", true},
        {"a kept zone is still the user's", nullptr, mrYes, "-2:00", true},
        {"the place's zone taken", nullptr, mrNo, "-1:00", true},
        {"typed as the place has it", "-1:00:00", mrYes, "-1:00", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        if (c.escrita) Teclear(f->DifHGMT, c.escrita);
        servicios.Registro.clear();
        servicios.RespuestasMensaje = {c.respuesta};
        CuandoAparezcaModal([](QDialog* d) {
            auto* g = static_cast<TGeode*>(d);
            g->Leader->selectAll();
            QTest::keyClicks(g->Leader, "Vallad");
            g->Ok->click();
        });
        QTest::mouseClick(f->ListaLugares, Qt::LeftButton);
        EXPECT_EQ(T(f->Lugar), "Valladolid");
        EXPECT_EQ(T(f->DifHGMT), c.zona);
        EXPECT_EQ(RegistroActual->DifGMT, c.zona);
        const bool pregunta = !servicios.Registro.empty() &&
                              servicios.Registro[0].find("¿Desea conservar la escrita"_cp) != std::string::npos;
        EXPECT_EQ(pregunta, c.pregunta);
        if (pregunta) {
            EXPECT_NE(servicios.Registro[0].find("«Valladolid» en el archivo de lugares, «-1:00»"_cp), std::string::npos)
                << servicios.Registro[0];
        }
    }
}

TEST_F(CamposNatales, SegundoLugar) {
    TForm1* f = Crear();
    const TColor negro = ColorHsb(0, 0, 0), rojo = ColorHsb(0, 1, 0.7);
    auto colorDe = [](QLineEdit* e) { return e->palette().color(QPalette::Text); };
    auto qcolor = [](TColor c) { return QColor(RojoDe(c), VerdeDe(c), AzulDe(c)); };

    QTest::mouseClick(f->RSLugar, Qt::LeftButton);
    EXPECT_EQ(f->RSLugar->text(), "&2");
    EXPECT_EQ(RegistroActual->LugarActivo, 2);
    EXPECT_EQ(RegistroActual->Copias, 2);
    EXPECT_EQ(T(f->Lugar), "Cartagena");  // block 2 starts as a copy of block 1
    EXPECT_EQ(colorDe(f->Lugar), qcolor(rojo));
    EXPECT_EQ(colorDe(f->Longitud), qcolor(rojo));

    Teclear(f->Lugar, "Vigo");
    Teclear(f->Latitud, "42:14 N");
    Teclear(f->Longitud, "8:43 W");
    f->resize(900, 640);
    QTest::qWait(20);
    EXPECT_TRUE(f->grab().save(QString::fromStdString((CarpetaConstruccion() / "ventana_segundo_lugar.png").string())));
    EXPECT_EQ(RegistroActual->Lugar(2).Lugar, "Vigo");
    EXPECT_EQ(RegistroActual->Lugar(2).Latitud, "42:14 N");
    EXPECT_EQ(RegistroActual->Lugar(2).Longitud, "8:43 W");
    EXPECT_EQ(RegistroActual->Lugar(1).Lugar, "Cartagena");
    EXPECT_EQ(RegistroActual->Lugar(1).Latitud, "37:36 N");

    QTest::mouseClick(f->RSLugar, Qt::LeftButton);
    EXPECT_EQ(f->RSLugar->text(), "&1");
    EXPECT_EQ(T(f->Lugar), "Cartagena");
    EXPECT_EQ(T(f->Latitud), "37:36 N");
    EXPECT_EQ(colorDe(f->Lugar), qcolor(negro));
    EXPECT_EQ(RegistroActual->Lugar(2).Lugar, "Vigo");
    EXPECT_EQ(RegistroActual->Lugar(2).Latitud, "42:14 N");
    EXPECT_EQ(RegistroActual->Lugar(1).Latitud, "37:36 N");
    EXPECT_EQ(dibujos, 0);

    // A double click on the place shows the blocks of the current record.
    int vistos = 0;
    GanchosComandos().MostrarDesplazamientos = [&](const TRegistroNatal& r) {
        ++vistos;
        EXPECT_EQ(&r, RegistroActual);
    };
    QTest::mouseDClick(f->Lugar, Qt::LeftButton);
    EXPECT_EQ(vistos, 1);
}

TEST_F(CamposNatales, BotonesDeLatitudYLongitud) {
    TForm1* f = Crear();
    struct Caso {
        bool latitud;
        const char* texto;
        int sentido;
        const char* resultado;  // null: unchanged and not drawn
    };
    const Caso casos[] = {
        {true, "37:36 N", 1, "42:36 N"},
        {true, "2:00 N", -1, "3:00 S"},
        // The poles stop the latitude (88 N + 5 is 90 N, not 93 N).
        {true, "88:00 N", 1, "90:00 N"},
        {true, "87:30 S", -1, "90:00 S"},
        {true, "90:00 N", 1, "90:00 N"},
        // Past 180 degrees the longitude comes round from the other side.
        {false, "178:00 E", 1, "177:00 W"},
        {false, "179:30 W", -1, "175:30 E"},
        {false, "175:00 E", 1, "180:00 E"},
        {false, "0:59 W", 1, "4:01 E"},
        // "O" is west as "W" is.
        {false, "3:42 O", -1, "8:42 W"},
        {false, "3:42 o", 1, "1:18 E"},
        // What is no coordinate is left alone.
        {true, "norte", 1, nullptr},
        {false, "3:42 X", 1, nullptr},
        {false, "", 1, nullptr},
        {true, "37:xx N", 1, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        QLineEdit* campo = c.latitud ? f->Latitud : f->Longitud;
        campo->setText(Q(c.texto));
        dibujos = 0;
        Pulsar(c.latitud ? f->SpinLat : f->SpinLon, c.sentido);
        EXPECT_EQ(T(campo), c.resultado ? c.resultado : c.texto);
        EXPECT_EQ(dibujos, c.resultado ? 1 : 0);
        const TLugarNatal& lugar = RegistroActual->Lugar(1);
        EXPECT_EQ(c.latitud ? lugar.Latitud : lugar.Longitud, T(campo));
    }
}

TEST_F(CamposNatales, ZonaDesdeLaLongitud) {
    TForm1* f = Crear();
    struct Caso {
        const char* longitud;
        const char* zona;  // null: unchanged
    };
    // Universal time = local time + zone, so east of Greenwich the zone is negative.
    const Caso casos[] = {
        {"15:00 E", "-1:00"}, {"3:42 W", "0:14:48"}, {"3:42 O", "0:14:48"},
        {"0:00 E", "0:00"},   {"120:30 w", "8:02"},  {"oeste", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.longitud);
        f->DifHGMT->setText("-1:00:00");
        f->Longitud->setText(Q(c.longitud));
        QTest::mouseDClick(f->DifHGMT, Qt::LeftButton);
        EXPECT_EQ(T(f->DifHGMT), c.zona ? c.zona : "-1:00:00");
        EXPECT_EQ(RegistroActual->DifGMT, T(f->DifHGMT));
    }
    EXPECT_EQ(dibujos, 0);
}

// ---- The drawing surface -----------------------------------------------------------------

TEST_F(CamposNatales, LecturaDelRatonYLugarDesdeElMapa) {
    TForm1* f = Crear();
    std::pair<int, int> visto{-1, -1};
    GanchosPrincipal().CoordenadasRaton = [&](int x, int y, std::string& izq, std::string& der) {
        visto = {x, y};
        izq = "40:25 N";
        der = "3:42 W";
    };
    QMouseEvent movido(QEvent::MouseMove, QPointF(30, 40), f->Imagen->mapToGlobal(QPointF(30, 40)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f->Imagen, &movido);
    EXPECT_EQ(visto, std::make_pair(30, 40));
    EXPECT_EQ(f->LeftCoord->text(), "40:25 N");
    EXPECT_EQ(f->RightCoord->text(), "3:42 W");
    EXPECT_EQ(AnchoImagen, f->Imagen->width());
    EXPECT_EQ(AltoImagen, f->Imagen->height());

    // Without maps a click changes nothing; with them the place under the mouse
    // goes into the second block. The fields keep showing the record's place
    // in use: the labels name where the map's went.
    QTest::mouseClick(f->Imagen, Qt::LeftButton, {}, QPoint(30, 40));
    EXPECT_EQ(RegistroActual->Copias, 1);
    int lugares = 0;
    GanchosPrincipal().LugarDesdeMapa = [&](TRegistroNatal& r) {
        ++lugares;
        EXPECT_EQ(r.Copias, 2);
        r.Lugar(2).Lugar = "Lima";
        r.LugarActivo = 2;
    };
    // A blank page (pixel read-out) or a chart wheel is no map: the click
    // leaves the record where it was.
    for (const char* modo : {"b", "c", ""}) {
        ModoLecturaRaton = modo;
        QTest::mouseClick(f->Imagen, Qt::LeftButton, {}, QPoint(30, 40));
        EXPECT_EQ(lugares, 0) << modo;
        EXPECT_EQ(RegistroActual->LugarActivo, 1) << modo;
        EXPECT_EQ(T(f->Lugar), "Cartagena") << modo;
    }
    GanchosPrincipal().LugarDesdeMapa = [&](TRegistroNatal& r) {
        ++lugares;
        EXPECT_EQ(r.Copias, 2);
        r.Lugar(2).Lugar = "mapa";
        r.Lugar(2).Latitud = "13:02:04 N";
        r.Lugar(2).Longitud = "170:28:23 W";
        r.LugarActivo = 2;
    };
    ModoLecturaRaton = "g";
    QTest::mouseClick(f->Imagen, Qt::LeftButton, {}, QPoint(30, 40));
    EXPECT_EQ(lugares, 1);
    EXPECT_EQ(T(f->Lugar), "Cartagena");
    EXPECT_EQ(T(f->Latitud), "37:36 N");
    EXPECT_EQ(f->RSLugar->text(), "&1");
    EXPECT_EQ(RegistroActual->LugarActivo, 1);
    EXPECT_EQ(RegistroActual->Lugar(2).Latitud, "13:02:04 N");
    EXPECT_EQ(DeQString(f->LeftCoord->text()), " Lugar 2: 13:02:04 N");
    EXPECT_EQ(DeQString(f->RightCoord->text()), " 170:28:23 W (botón «1»)"_cp);
    // Each label shows its whole text within the left column, to the end of "(botón «1»)".
    QTest::qWait(50);
    for (QLabel* e : {f->LeftCoord, f->RightCoord}) {
        const QFontMetrics fm(e->font());
        const QRect caja = e->contentsRect();
        const QRect texto = fm.boundingRect(QRect(0, 0, caja.width(), 100000),
                                            e->wordWrap() ? int(Qt::TextWordWrap) : 0, e->text());
        EXPECT_LE(texto.width(), caja.width()) << DeQString(e->text());
        EXPECT_LE(texto.height(), caja.height()) << DeQString(e->text());
    }
    // Drawn again, the record's place stays in the fields and in the chart.
    Recalcular();
    EXPECT_EQ(T(f->Lugar), "Cartagena");
    EXPECT_EQ(RegistroActual->LugarActivo, 1);
    EXPECT_EQ(RegistroActual->Lugar(1).Lugar, "Cartagena");
    // With the second place shown (button "1"), a click puts the map's place
    // into the fields, in red, as the record's second place.
    QTest::mouseClick(f->RSLugar, Qt::LeftButton);
    EXPECT_EQ(f->RSLugar->text(), "&2");
    QTest::mouseClick(f->Imagen, Qt::LeftButton, {}, QPoint(30, 40));
    EXPECT_EQ(lugares, 2);
    EXPECT_EQ(T(f->Lugar), "mapa");
    EXPECT_EQ(T(f->Longitud), "170:28:23 W");
    EXPECT_EQ(RegistroActual->Lugar(1).Lugar, "Cartagena");
    ModoLecturaRaton = "b";
}

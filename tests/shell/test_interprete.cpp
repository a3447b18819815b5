// The page interpreter on a recording canvas: how lines split into commands,
// prompts, what a page keeps and what it gives back, moving in the natal
// list, and the hand-over to the handlers of other parts.
#include <gtest/gtest.h>

#include <cmath>

#include "astronomy/carta.h"
#include "chartdrawing/pintorcarta.h"
#include "entorno_shell.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "foundations/registronatal.h"
#include "foundations/tablascompartidas.h"
#include "foundations/vistas.h"
#include "platform/lienzo_grabador.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "shell/interprete.h"
#include "shell/rejillapagina.h"
#include "shell/valores.h"

using namespace prueba_shell;

class Interprete : public EntornoShell {
protected:
    void SetUp() override {
        EntornoShell::SetUp();
        FijarCarpetas(CarpetaDatosArranque);
        CrearCartasCompartidas();
        IniciarMemoria();
        // The start record as the main window's form leaves it: readable, so its charts load.
        LimpiarRegistroNatal(*RegistroActual);
        PrepararDispositivoPantalla(DispositivoActual, lienzo, 500);
        ManejadoresOrden().clear();
        GanchosPagina() = TGanchosPagina{};
        // Every command that reaches a handler is written down with the
        // state it saw.
        for (const char* p : {"tabla", "texto", "sujeto", "laedad", "cuadroA"})
            ManejadoresOrden()[p] = [this](const std::string& orden, TContextoElemento& c) {
                vistas.push_back(orden);
                armonicos.push_back(ArmonicoActual);
                edades.push_back(EdadDirecciones);
                nombres.push_back(c.Cartas[0] ? NombresCartas[1] : "");
            };
        GanchosPagina().DibujarElementoEnCelda = [this](const std::string& orden, const std::string& nombre,
                                                        const std::string& titulo, TContextoElemento& c) {
            elementos.push_back(orden + "|" + nombre + "|" + titulo);
            disenos.push_back(c.DisenoRueda);
        };
    }
    void TearDown() override {
        ManejadoresOrden().clear();
        GanchosPagina() = TGanchosPagina{};
        LiberarMemoria();
        LiberarCartasCompartidas();
        EntornoShell::TearDown();
    }

    // Draws a page of these lines on the recording canvas.
    void Pagina(std::vector<std::string> lineas) {
        DisenoActual = std::move(lineas);
        DibujarPaginaActual();
    }

    // A list of records named a, b, c after the first one; the first is current.
    void ListaDeTres() {
        RegistroActual->Nombre = "primero";
        for (const char* n : {"a", "b", "c"}) {
            TRegistroNatal* r = NuevoRegistroNatal(nullptr, nullptr, 0, 1, 0, "archivo");
            LimpiarRegistroNatal(*r);
            r->Nombre = n;
            InsertarRegistroNatal(r);
        }
        RetrocederRegistros(16000);
    }

    LienzoGrabador lienzo{500, 500, 96};
    std::vector<std::string> vistas, elementos, disenos, nombres;
    std::vector<double> armonicos, edades;
};

TEST_F(Interprete, LineasEnOrdenesComentariosYBlancos) {
    Pagina({"tabla=1,2 ; texto=hola ' un comentario; sujeto", "' solo un comentario", "tabla;;texto", "tabla =5",
            "  sujeto=x  ", "desconocida=3;Tabla=1"});
    EXPECT_EQ(vistas, (std::vector<std::string>{"tabla=1,2", "texto=hola", "tabla", "texto", "sujeto=x"}));
}

TEST_F(Interprete, ElementosEnCeldaConSuNombre) {
    Pagina({"carta=1,1,2,2", "fourier", "wavy=1", "fardarias=1,1,1,1,Periodos", "doriforias"});
    EXPECT_EQ(elementos, (std::vector<std::string>{"carta=1,1,2,2||", "fourier|F=|", "wavy=1|waves|",
                                                   "fardarias=1,1,1,1,Periodos|firdar|Periodos",
                                                   "doriforias|Dori|"}));
}

TEST_F(Interprete, CamposPreguntadosUnaVez) {
    servicios.RespuestasTexto = {"Ana"};
    Pagina({"tabla", "texto=uno", "texto=$aXSu nombre$ y mas", "sujeto", "tabla", "texto=otra vez $X$", "sujeto",
            "texto=$X$ al final"});
    EXPECT_EQ(servicios.Registro, std::vector<std::string>{"texto: Escriba el dato solicitado|Su nombre"});
    EXPECT_EQ(vistas[2], "texto=Ana y mas");
    EXPECT_EQ(vistas[5], "texto=otra vez Ana");
    EXPECT_EQ(vistas[7], "texto=Ana al final");
    // The answers stay in the design.
    EXPECT_EQ(DisenoActual[2], "texto=Ana y mas");
}

TEST_F(Interprete, ArmonicoRelativoAlDelInicio) {
    ArmonicoActual = 3.0;
    Pagina({"armonico=5;tabla;armonico*=2;tabla;armonico+=0.5;tabla"});
    EXPECT_EQ(armonicos, (std::vector<double>{5.0, 6.0, 3.5}));
    EXPECT_EQ(ArmonicoActual, 3.0);
}

// What may follow "armonico=" ("*=", "+=") and "ondaarm=": a number, nothing
// (1) or the words "armonico" and "ondaarm"; any other text is refused by
// name and the page stops there. ("armonico=nan" ran as harmonic 1.)
TEST_F(Interprete, ArmonicoIlegibleSeRehusaPorSuNombre) {
    struct Caso {
        const char* orden;
        double armonico;     // the harmonic the next command sees; NAN: it never runs
        const char* rehusa;  // what the message quotes, empty when it runs
    } const casos[] = {
        {"armonico=7", 7.0, ""},
        {"armonico=", 1.0, ""},
        {"armonico= 7.5 ", 7.5, ""},
        {"armonico=armonico", 3.0, ""},
        {"armonico=ondaarm", 2.0, ""},
        {"armonico*=2", 6.0, ""},
        {"armonico+=0.5", 3.5, ""},
        {"armonico*=", 3.0, ""},
        {"ondaarm=4", 3.0, ""},
        {"armonico=nan", NAN, "\"armonico=\" vale \"nan\""},
        {"armonico=siete", NAN, "\"armonico=\" vale \"siete\""},
        {"armonico*=nan", NAN, "\"armonico*=\" vale \"nan\""},
        {"armonico+= doce ", NAN, "\"armonico+=\" vale \"doce\""},
        {"armonico=12x", NAN, "\"armonico=\" vale \"12x\""},
        {"ondaarm=nan", NAN, "\"ondaarm=\" vale \"nan\""},
        {"ondaarm+=inf", NAN, "\"ondaarm+=\" vale \"inf\""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.orden);
        ArmonicoActual = 3.0;
        Subarmonico = 2.0;
        armonicos.clear();
        servicios.Registro.clear();
        servicios.RespuestasMensaje = {mrOk};
        Pagina({c.orden, "tabla"});
        if (std::string(c.rehusa).empty()) {
            EXPECT_TRUE(servicios.Registro.empty()) << servicios.Registro[0];
            EXPECT_EQ(armonicos, std::vector<double>{c.armonico});
        } else {
            EXPECT_TRUE(armonicos.empty()) << "the page went on";
            ASSERT_EQ(servicios.Registro.size(), 1u);
            EXPECT_NE(servicios.Registro[0].find(std::string(c.rehusa) + ", que no es un número"_cp),
                      std::string::npos)
                << servicios.Registro[0];
        }
        EXPECT_EQ(ArmonicoActual, 3.0);
    }
}

TEST_F(Interprete, EdadDeLaPaginaSeDevuelveAlTerminar) {
    EdadDirecciones = 1.0;
    Pagina({"edad=30;tabla;edad-=5;tabla;edad+=5;tabla;edad=*2;tabla"});
    EXPECT_EQ(edades, (std::vector<double>{30.0, 25.0, 35.0, 32.0}));
    EXPECT_TRUE(PaginaUsaEdad);
    EXPECT_EQ(EdadDirecciones, 1.0);
    // With "conservar" the age set by the page stays.
    Pagina({"edad=30;conservar"});
    EXPECT_EQ(EdadDirecciones, 30.0);
}

TEST_F(Interprete, OpcionesDeLaPaginaYConservar) {
    const TOpcionesCarta opciones = OpcionesCarta;
    DisenoRueda = "5,2,3/M,1";
    PeriodoTransitos = "hoy-31:1:62:hvemjNsunp";
    std::string transitosEnLaPagina;
    const auto anotar = GanchosPagina().DibujarElementoEnCelda;
    GanchosPagina().DibujarElementoEnCelda = [&](const std::string& o, const std::string& n, const std::string& t,
                                                 TContextoElemento& c) {
        transitosEnLaPagina = PeriodoTransitos;
        anotar(o, n, t, c);
    };
    Pagina({"enrueda=ab;dibpln=lhv;helio;ejes=DOM;estiloZ=9,9/1;transitos=hoy:1:2;carta"});
    EXPECT_EQ(disenos, std::vector<std::string>{"9,9/1"});
    EXPECT_EQ(ComposicionRueda, "chrndzq");
    EXPECT_EQ(PuntosDibujados, PuntosPorDefecto);
    EXPECT_EQ(OpcionesCarta, opciones);
    EXPECT_EQ(DisenoRueda, "5,2,3/M,1");
    // The page's transit period holds while it draws; the user's own comes back after it.
    EXPECT_EQ(transitosEnLaPagina, "hoy:1:2");
    EXPECT_EQ(PeriodoTransitos, "hoy-31:1:62:hvemjNsunp");

    Pagina({"enrueda+=chx;estiloZ=9,9/1;estiloA=moderno;transitos=hoy:2:5;conservar"});
    EXPECT_EQ(ComposicionRueda, "chrndzqx");
    EXPECT_EQ(DisenoRueda, "9,9/1");
    EXPECT_EQ(ModeloAspectos, "moderno");
    EXPECT_EQ(PeriodoTransitos, "hoy:2:5");
}

// The size factors of "fontfact" last for the page that sets them, so the
// next page draws as it would alone; with "conservar" they stay.
TEST_F(Interprete, FactoresDeTamanoDeLaPagina) {
    IniciarRejillaPagina();
    ManejadoresOrden()["fontfact"] = [](const std::string& orden, TContextoElemento&) {
        FijarFactoresFuente(ValorDeOrden(orden));
    };
    std::vector<double> vistos;
    ManejadoresOrden()["cuadroA"] = [&](const std::string&, TContextoElemento&) {
        vistos.insert(vistos.end(), {FactorGlifos, FactorTexto, FactorSeries});
    };
    Pagina({"fontfact=2.5,2,3;cuadroA"});
    EXPECT_EQ(vistos, (std::vector<double>{2.5, 2.0, 3.0}));
    EXPECT_EQ(std::vector<double>({FactorGlifos, FactorTexto, FactorSeries}), (std::vector<double>{0.75, 0.75, 1.0}));
    Pagina({"fontfact=2.5,2,3;conservar"});
    EXPECT_EQ(std::vector<double>({FactorGlifos, FactorTexto, FactorSeries}), (std::vector<double>{2.5, 2.0, 3.0}));
    IniciarRejillaPagina();
}

TEST_F(Interprete, AvanzarHastaElFinal) {
    ListaDeTres();
    PasoDePagina = 7;
    Pagina({"avanzar;tabla", "avanzar;avanzar;tabla", "avanzar;tabla", "tabla"});
    // The page stops at the end of the list; the step of the list stays.
    EXPECT_EQ(nombres, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(RegistroActual->Nombre, "c");
    EXPECT_TRUE(RegistroMovido);
    EXPECT_EQ(PasoDePagina, 7);
}

TEST_F(Interprete, ReposicionarYPasoDeLaLista) {
    ListaDeTres();
    Pagina({"avanzar;avanzar;tabla;reposicionar;tabla"});
    EXPECT_EQ(nombres, (std::vector<std::string>{"b", "primero"}));
    EXPECT_EQ(RegistroActual->Nombre, "primero");
    EXPECT_EQ(PasoDePagina, 1);
    RegistroMovido = false;
    Pagina({"avanzar;avanzar;tabla"});
    EXPECT_EQ(PasoDePagina, 3);
    EXPECT_TRUE(RegistroMovido);
    // "cronos" goes to the last record; there already, it stops the page.
    Pagina({"cronos;tabla"});
    EXPECT_EQ(RegistroActual->Nombre, "c");
    EXPECT_EQ(nombres.back(), "c");
    const auto antes = nombres.size();
    Pagina({"cronos;tabla"});
    EXPECT_EQ(nombres.size(), antes);
}

// The record lines set the current record for the page: its charts are
// recomputed before the next command. Kept after the page only with "conservar",
// and then the main window is told to show what the record holds.
TEST_F(Interprete, CamposDelRegistroActual) {
    const std::string lineas =
        "nombre=Ana;fecha=3/5/1948;hora=17:10;difHGMT=-1:00;lugar=Madrid;latitud=40:24 N;longitud=3:41 W";
    ManejadoresOrden()["cuadroA"] = [](const std::string&, TContextoElemento&) {
        const TRegistroNatal& r = *RegistroActual;
        EXPECT_EQ(r.Nombre, "Ana");
        EXPECT_EQ(r.Fecha, "3/5/1948");
        EXPECT_EQ(r.Hora, "17:10");
        EXPECT_EQ(r.DifGMT, "-1:00");
        EXPECT_EQ(r.Lugar(1).Lugar, "Madrid");
        EXPECT_EQ(r.Lugar(1).Latitud, "40:24 N");
        EXPECT_EQ(r.Lugar(1).Longitud, "3:41 W");
    };
    Pagina({lineas, "tabla;cuadroA;conservar"});
    EXPECT_EQ(nombres, std::vector<std::string>{"Ana"});
    const TRegistroNatal& r = *RegistroActual;
    EXPECT_EQ(r.Nombre, "Ana");
    EXPECT_EQ(r.Hora, "17:10");
    EXPECT_EQ(r.Lugar(1).Longitud, "3:41 W");
    EXPECT_TRUE(CargarFichaTrasPagina);
}

// Without "conservar" a page's record lines hold for the page only: after it,
// also after a command that failed or was cancelled, every record it changed
// (the current one and one it moved to) is as it was, and the main window is
// not told to show anything.
TEST_F(Interprete, LasLineasDeFichaValenSoloParaLaPagina) {
    ListaDeTres();
    TRegistroNatal* primero = RegistroActual;
    primero->Nombre = "Ana Garcia";
    primero->Fecha = "3/4/1980";
    primero->Hora = "8:15";
    primero->DifGMT = "-2:00";
    primero->Lugar(1).Lugar = "Valladolid";
    primero->Lugar(1).Latitud = "41:39 N";
    primero->Lugar(1).Longitud = "4:43 W";
    const TRegistroNatal antes = *primero;
    TRegistroNatal* a = primero->Siguiente;
    const TRegistroNatal antesA = *a;
    ManejadoresOrden()["cuadroA"] = [](const std::string&, TContextoElemento&) {
        throw ErrorCancelado(MensajeCancelado("cuadroA"));
    };
    struct Caso {
        const char* que;
        std::vector<std::string> pagina;
    };
    const Caso casos[] = {
        {"every record line", {"nombre=mj;fecha=1/3/2000;hora=0:00;difHGMT=0:00;lugar=z;latitud=1:00 S;longitud=2:00 E",
                               "tabla"}},
        {"fecha+", {"fecha+=400.5", "tabla"}},
        {"a record moved to", {"nombre=uno;avanzar;nombre=dos;hora=3:00;retroceder;lugar=otro", "tabla"}},
        {"a cancelled command", {"nombre=mj;lugar=z", "cuadroA", "tabla"}},
        {"a failed search", {"nombre=mj;fecha=ee^5", "tabla"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        vistas.clear();
        Pagina(c.pagina);
        EXPECT_EQ(vistas, std::vector<std::string>{"tabla"});
        ASSERT_EQ(RegistroActual, primero);
        for (const auto& [r, esperado] : {std::pair{primero, &antes}, std::pair{a, &antesA}}) {
            EXPECT_EQ(r->Nombre, esperado->Nombre);
            EXPECT_EQ(r->Fecha, esperado->Fecha);
            EXPECT_EQ(r->Hora, esperado->Hora);
            EXPECT_EQ(r->DifGMT, esperado->DifGMT);
            EXPECT_EQ(r->Lugar(1).Lugar, esperado->Lugar(1).Lugar);
            EXPECT_EQ(r->Lugar(1).Latitud, esperado->Lugar(1).Latitud);
            EXPECT_EQ(r->Lugar(1).Longitud, esperado->Lugar(1).Longitud);
        }
        EXPECT_FALSE(CargarFichaTrasPagina);
    }
}

TEST_F(Interprete, RevertirDejaElDisenoVacioYLaClave) {
    TituloDisenoActual = "Carta";
    Pagina({"tabla;revertir=natalXYZ"});
    EXPECT_EQ(vistas, std::vector<std::string>{"tabla"});
    EXPECT_TRUE(DisenoActual.empty());
    EXPECT_TRUE(TituloDisenoActual.empty());
    EXPECT_EQ(ClaveDiseno, "natalX");
}

TEST_F(Interprete, TituloAbajoALaDerecha) {
    TituloDisenoActual = "Mi carta";
    Pagina({"enrueda=R"});
    const LlamadaLienzo* t = nullptr;
    for (const LlamadaLienzo* op : lienzo.Buscar("TextOut"))
        if (op->Texto == "Mi carta") t = op;
    ASSERT_NE(t, nullptr);
    const int ancho = lienzo.TextWidth("Mi carta");
    EXPECT_EQ(t->Args[0], 500 - DispositivoActual.MargenDerecho - ancho);
    EXPECT_EQ(t->Font.Nombre, "Arial");
    // Composition letters are page-scoped.
    EXPECT_EQ(ComposicionRueda, "chrndzq");
}

TEST_F(Interprete, OrdenQueFallaNoParaLaPagina) {
    ManejadoresOrden()["cuadroA"] = [](const std::string&, TContextoElemento&) {
        throw std::out_of_range("fuera de rango");
    };
    servicios.RespuestasMensaje = {mrOk};
    Pagina({"cuadroA=1;tabla"});
    EXPECT_EQ(vistas, std::vector<std::string>{"tabla"});
    ASSERT_EQ(servicios.Registro.size(), 1u);
    EXPECT_NE(servicios.Registro[0].find("fuera de rango"), std::string::npos);
}

// A run stopped by "Cancelar" ends in an error too, but the user asked for
// the stop: it is told as news (an information message with the run's own
// notice), while a command that fails without a cancel keeps its error.
TEST_F(Interprete, OrdenCanceladaSeAvisaComoInformacion) {
    struct Registrador : ServiciosGuionados {
        int Mensaje(const std::string& texto, TipoMensaje tipo, int botones) override {
            tipos.push_back(tipo);
            return ServiciosGuionados::Mensaje(texto, tipo, botones);
        }
        std::vector<TipoMensaje> tipos;
    } propios;
    Servicios* antes = InstalarServicios(&propios);
    ManejadoresOrden()["cuadroA"] = [](const std::string&, TContextoElemento&) {
        MostrarProgreso("Calculando ...");
        PedirCancelacion();
        OcultarProgreso();
        throw std::runtime_error("cuadro: cálculo cancelado"_cp);
    };
    ManejadoresOrden()["texto"] = [](const std::string&, TContextoElemento&) {
        throw std::runtime_error("no se pudo");
    };
    propios.RespuestasMensaje = {mrOk, mrOk};
    Pagina({"cuadroA=1;texto;tabla"});
    InstalarServicios(antes);
    EXPECT_EQ(vistas, std::vector<std::string>{"tabla"});
    ASSERT_EQ(propios.Registro.size(), 2u);
    EXPECT_EQ(propios.Registro[0], "mensaje: cuadro: cálculo cancelado"_cp);
    EXPECT_NE(propios.Registro[1].find("No se pudo realizar la orden \"texto\": no se pudo"), std::string::npos)
        << propios.Registro[1];
    EXPECT_EQ(propios.tipos, (std::vector<TipoMensaje>{TipoMensaje::Informacion, TipoMensaje::Error}));
}

// The three words after a command: a cancel as information, a value past its
// limit as a warning with its own text (option, value, limit), only a failure
// as an error "No se pudo realizar la orden ...".
TEST_F(Interprete, CanceladoLimiteYFalloSeAvisanCadaUnoASuModo) {
    ManejadoresOrden()["cuadroA"] = [](const std::string&, TContextoElemento&) {
        throw ErrorCancelado(MensajeCancelado("holograma"));
    };
    ManejadoresOrden()["texto"] = [](const std::string&, TContextoElemento&) {
        throw std::runtime_error("no se puede escribir surf.ptc");
    };
    struct Registrador : ServiciosGuionados {
        int Mensaje(const std::string& texto, TipoMensaje tipo, int botones) override {
            tipos.push_back(tipo);
            return ServiciosGuionados::Mensaje(texto, tipo, botones);
        }
        std::vector<TipoMensaje> tipos;
    } propios;
    Servicios* antes = InstalarServicios(&propios);
    Pagina({"cuadroA=1;texto;tabla"});
    ManejadoresOrden()["cuadroA"] = [](const std::string&, TContextoElemento&) {
        throw ErrorLimite(MensajeLimite("placa", "ondaarm=", 95, 90));
    };
    Pagina({"cuadroA=1;tabla"});
    InstalarServicios(antes);
    ASSERT_EQ(propios.Registro.size(), 3u);
    EXPECT_EQ(propios.Registro[0], "mensaje: " + MensajeCancelado("holograma"));
    EXPECT_EQ(propios.Registro[1], "mensaje: No se pudo realizar la orden \"texto\": no se puede escribir surf.ptc");
    EXPECT_EQ(propios.Registro[2], "mensaje: placa: \"ondaarm=\" vale 95; el máximo es 90."_cp);
    EXPECT_EQ(propios.tipos,
              (std::vector<TipoMensaje>{TipoMensaje::Informacion, TipoMensaje::Error, TipoMensaje::Aviso}));
}

// A page for a record no chart can be computed from shows the loader's
// message once and draws nothing from a chart that kept another moment.
TEST_F(Interprete, FichaIlegibleMuestraElMensajeEnVezDeLaCarta) {
    const char* fechas[] = {"31/12/19x0", "", "45/7/1990"};
    for (const char* fecha : fechas) {
        SCOPED_TRACE(fecha);
        servicios.Registro.clear();
        vistas.clear();
        RegistroActual->Nombre = "Ana";
        RegistroActual->Fecha = fecha;
        servicios.RespuestasMensaje = {mrOk};
        Pagina({"tabla;texto", "cuadroA"});
        EXPECT_TRUE(vistas.empty());
        ASSERT_EQ(servicios.Registro.size(), 1u);
        EXPECT_NE(servicios.Registro[0].find("Ana"), std::string::npos) << servicios.Registro[0];
        EXPECT_NE(servicios.Registro[0].find("fecha no válida"_cp), std::string::npos) << servicios.Registro[0];
    }
    RegistroActual->Fecha = "3/5/1948";
    RegistroActual->Lugar(1).Latitud = "40 25 N";
    servicios.Registro.clear();
    servicios.RespuestasMensaje = {mrOk};
    Pagina({"tabla"});
    EXPECT_TRUE(vistas.empty());
    ASSERT_EQ(servicios.Registro.size(), 1u);
    EXPECT_NE(servicios.Registro[0].find("latitud no válida"_cp), std::string::npos) << servicios.Registro[0];
    // Once readable, the page is drawn again.
    RegistroActual->Lugar(1).Latitud = "40:25 N";
    servicios.Registro.clear();
    Pagina({"tabla"});
    EXPECT_EQ(vistas, std::vector<std::string>{"tabla"});
    EXPECT_TRUE(servicios.Registro.empty());
}

// "fecha" with a cycle search writes the moment found; a search that did not
// reach its tolerance leaves the record as it was and says so on the page.
TEST_F(Interprete, FechaDeBusquedaQueNoConvergeNoSeEscribe) {
    RegistroActual->Fecha = "3/5/1948";
    servicios.RespuestasMensaje = {mrOk};
    // The Sun against itself has no relative motion: no method reaches the moment.
    Pagina({"fecha=ee^5", "tabla"});
    EXPECT_EQ(RegistroActual->Fecha, "3/5/1948");
    EXPECT_EQ(vistas, std::vector<std::string>{"tabla"});
    ASSERT_EQ(servicios.Registro.size(), 1u);
    EXPECT_NE(servicios.Registro[0].find("la búsqueda no encontró el momento"_cp), std::string::npos)
        << servicios.Registro[0];

    servicios.Registro.clear();
    Pagina({"fecha=lm^12<1/4", "tabla", "conservar"});
    EXPECT_TRUE(servicios.Registro.empty()) << servicios.Registro[0];
    EXPECT_NE(RegistroActual->Fecha, "3/5/1948");
}

TEST_F(Interprete, SinDisenoYSinMenuNoSeDibujaNada) {
    Pagina({});
    EXPECT_TRUE(vistas.empty());
    EXPECT_TRUE(elementos.empty());
}

TEST_F(Interprete, PuntosDeLaPaginaSeRecargan) {
    Subarmonico = 3.0;
    Pagina({"partes=/@;tabla"});
    // After the page the list is read again from "partes.mod" (absent here: empty).
    EXPECT_EQ(NumPuntosSeleccion, 0);
    EXPECT_TRUE(SubarmonicoUsado);
}

// Every keyword of the page language reaches what it must: the interpreter's
// own action, a drawing element in cells under its element name, or a
// handler registered by name (the grid and header keywords by this library,
// the research tools by the subsystems that own them). A keyword dropped
// from every route would pass to a registered handler here and fail.
TEST_F(Interprete, CadaPalabraClaveLlegaASuDestino) {
    enum Ruta { Propia, Celda, Rejilla, Herramienta };
    struct Caso {
        const char* palabra;
        Ruta ruta;
        const char* elemento = "";  // Celda: the element name
    };
    const Caso casos[] = {
        {"tabla", Rejilla}, {"numerar", Rejilla}, {"aspectar", Rejilla}, {"enrueda", Propia}, {"enrueda-", Propia},
        {"enrueda+", Propia}, {"genios", Propia}, {"partes", Propia}, {"partes-", Propia}, {"partes+", Propia},
        {"transitos", Propia}, {"tdrestore", Propia}, {"estiloZ", Propia}, {"estiloA", Propia}, {"dibpln", Propia},
        {"dibpln-", Propia}, {"dibpln+", Propia}, {"armpln", Propia}, {"dummycusps", Propia}, {"armescala", Propia},
        {"armcolor", Propia}, {"ennegro", Propia}, {"guante", Propia}, {"fondos", Propia}, {"primaria", Propia},
        {"equidomal", Propia}, {"profeccion", Propia}, {"HyPrecc", Propia}, {"helio", Propia}, {"A.R.", Propia},
        {"ejes", Propia}, {"espectro", Propia}, {"espectro+", Propia}, {"cuadroA", Herramienta},
        {"tablaPl", Herramienta}, {"blob", Herramienta}, {"fourier", Celda, "F="}, {"sectas", Propia},
        {"revertir", Propia}, {"conservar", Propia}, {"generar", Herramienta}, {"cronos", Propia},
        {"retroceder", Propia}, {"avanzar", Propia}, {"reposicionar", Propia}, {"nombre", Propia}, {"fecha", Propia},
        {"fecha+", Propia}, {"hora", Propia}, {"difHGMT", Propia}, {"lugar", Propia}, {"longitud", Propia},
        {"latitud", Propia}, {"wheat", Herramienta}, {"hipercubo", Celda, "hipercubo"}, {"libra", Herramienta},
        {"pesar", Celda, "libra"}, {"placa", Herramienta}, {"slast", Herramienta}, {"kino", Celda, "kino"},
        {"kinoFur", Celda, "kinoFur"}, {"kinoSurf", Celda, "kinoSurf"}, {"gauss", Herramienta}, {"carta", Celda, ""},
        {"eclipse", Celda, "Eclipse"}, {"verify", Celda, "Verify"}, {"gauquelin", Herramienta},
        {"colores", Celda, "CLRS"}, {"visibles", Celda, "VISI"}, {"fardarias", Celda, "firdar"},
        {"doriforias", Celda, "Dori"}, {"wavestats", Celda, "WAVESTATS"}, {"holograma", Celda, "holograma"},
        {"eclipsis", Herramienta}, {"solaris", Herramienta}, {"holo", Herramienta},
        {"estacional", Celda, "estacional"}, {"ondine", Celda, "ondine"}, {"zdba", Celda, "zdba"},
        {"harmograma", Herramienta}, {"direccion", Herramienta}, {"espiral", Herramienta}, {"esfera", Herramienta},
        {"magnetico", Herramienta}, {"magneticw", Herramienta}, {"chroma", Herramienta}, {"diales", Herramienta},
        {"correlat", Herramienta}, {"dibujo", Herramienta}, {"efemer", Propia}, {"ajusta", Herramienta},
        {"vosk", Herramienta}, {"wavy", Celda, "waves"}, {"LocalM", Herramienta}, {"ficticio", Propia},
        {"periodo", Propia}, {"pizarra", Propia}, {"showBBD", Herramienta}, {"starlat", Propia},
        {"starcon", Propia}, {"starmag", Propia}, {"capa", Propia}, {"lineas", Propia}, {"baseZ", Propia},
        {"delta", Propia}, {"armonico", Propia}, {"armonico*", Propia}, {"armonico+", Propia}, {"ondaarm", Propia},
        {"ondaarm*", Propia}, {"ondaarm+", Propia}, {"armactiv", Propia}, {"edad", Propia}, {"edad-", Propia},
        {"edad+", Propia}, {"marcas", Rejilla}, {"fontfact", Rejilla}, {"sujeto", Rejilla}, {"ahora", Rejilla},
        {"laedad", Rejilla}, {"texto", Rejilla}, {"cargar_datos_en_ficha", Propia},
    };
    ASSERT_EQ(std::size(casos), PalabrasClave.size());
    for (std::size_t i = 0; i < PalabrasClave.size(); ++i) EXPECT_STREQ(casos[i].palabra, PalabrasClave[i]);

    // A recorder behind every keyword's name, where a handler would be.
    std::vector<std::string> manejados;
    for (const char* p : PalabrasClave)
        ManejadoresOrden()[p] = [&manejados, p](const std::string&, TContextoElemento&) { manejados.push_back(p); };
    TDispositivo d = DispositivoActual;
    TContextoElemento c;
    c.Dispositivo = &d;
    std::vector<std::string> diseno;
    std::string titulo;
    c.Diseno = &diseno;
    c.Titulo = &titulo;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.palabra);
        manejados.clear();
        elementos.clear();
        // What an action throws is the page's business; here only the route counts.
        try {
            EjecutarOrden(k.palabra, c);
        } catch (const std::exception&) {
        }
        const bool porManejador = k.ruta == Rejilla || k.ruta == Herramienta;
        EXPECT_EQ(manejados, porManejador ? std::vector<std::string>{k.palabra} : std::vector<std::string>{});
        std::vector<std::string> enCelda;
        if (k.ruta == Celda) {
            const std::string p = k.palabra;
            enCelda.push_back(p + "|" + k.elemento + "|");
        }
        EXPECT_EQ(elementos, enCelda);
    }

    // The grid and header keywords are served by this library's own handlers.
    ManejadoresOrden().clear();
    InstalarOrdenesRejilla();
    for (const Caso& k : casos) {
        if (k.ruta == Rejilla) {
            EXPECT_TRUE(ManejadoresOrden().count(k.palabra)) << k.palabra;
        }
    }
    EXPECT_TRUE(GanchosPagina().DibujarElementoEnCelda);
}

TEST_F(Interprete, EfemerEscribeLaTabla) {
    Pagina({"efemer=e,,1/1/2000,d,3,1,z,prueba.efe"});
    std::string texto;
    ASSERT_TRUE(LeerArchivo(trabajo / "prueba.efe", texto));
    EXPECT_EQ(DividirLineas(texto).size(), 3u);
    EXPECT_NE(texto.find("2000-01-01"), std::string::npos) << texto;
}

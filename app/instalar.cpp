#include "app/instalar.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "astronomy/busquedacondiciones.h"
#include "astronomy/catalogos.h"
#include "astronomy/disenosmarcados.h"
#include "astronomy/estadisticas.h"
#include "astronomy/expresionespunto.h"
#include "astronomy/mansiones.h"
#include "chartdrawing/anillospuntos.h"
#include "chartdrawing/auxiliares.h"
#include "foundations/parametros.h"
#include "experiments/arranque.h"
#include "chartdrawing/efemeridesradial.h"
#include "chartdrawing/ejesefemerides.h"
#include "chartdrawing/escalaarmonica.h"
#include "chartdrawing/espiralzodiacal.h"
#include "chartdrawing/figuraarmonica.h"
#include "chartdrawing/itemsfiguras.h"
#include "chartdrawing/pintorcarta.h"
#include "chartdrawing/ondas.h"
#include "foundations/vistas.h"
#include "geomagnetic/magnetico.h"
#include "geomagnetic/preparacion.h"
#include "globes/capasmapa.h"
#include "globes/lecturamapa.h"
#include "globes/puntosesfera.h"
#include "chartdrawing/dibujantesanillos.h"
#include "nataldata/conversion.h"
#include "shell/elementosinvestigacion.h"
#include "shell/despachador.h"
#include "shell/comandosopciones.h"
#include "shell/ganchos.h"
#include "shell/navegadornatal.h"
#include "shell/ventanas/TForm2.h"
#include "shell/ventanas/TListaWS.h"
#include "shell/interprete.h"
#include "shell/principal.h"
#include "shell/rejillapagina.h"
#include "shell/impresion.h"
#include "sky/cartacielo.h"
#include "sky/eclipses.h"
#include "signal/elementoondas.h"
#include "signal/informes2d.h"
#include "scenes3d/raytracer/poliedros.h"
#include "solarterrestrial/conversionesinicio.h"
#include "solarterrestrial/tablassolares.h"
#include "signal/sonidoarmonico.h"
#include "sky/mapaestelar.h"
#include "sky/tablaestrellas.h"

namespace {

// The "h" point sets read the harmonic points the main window loads from "Harmonic.txt".
int LeerPuntosHarmonic(double* longitudes, int* etiquetas, int capacidad) {
    const int n = std::min({NumPuntosHarmonic, capacidad, MaxPuntosHarmonic});
    for (int i = 0; i < n; ++i) {
        longitudes[i] = TablaHarmonic[i + 1].Longitud;
        etiquetas[i] = TablaHarmonic[i + 1].Etiqueta;
    }
    return std::max(n, 0);
}

// Harmonic figures and ephemeris rings: the painter's 'O', 'w', 'E' and
// cluster items, the figures of the formula graph and the date-label table.
void InstalarFigurasArmonicas() {
    InstalarDibujantesFiguras();
    AvisoEdadEfemerides = [] { EdadPorEfemerides = true; };
    ProgresoEfemerides.Mostrar = [](const std::string& titulo) { MostrarProgreso(titulo); };
    ProgresoEfemerides.Avanzar = [](int porcentaje) { AvanzarProgreso(porcentaje); };
    ProgresoEfemerides.Ocultar = [] { OcultarProgreso(); };
    auto& f = DibujantesFormula();
    f.LeerOndas = [](const std::string& texto, TOndasFormula& ondas) {
        TListaOndas lista;
        LeerOndas(texto, lista);
        ondas = TOndasFormula{};
        ondas.Cuenta = lista.Cuenta;
        ondas.MayorAmplitud = lista.MayorAmplitud;
        for (int i = 0; i <= lista.Cuenta; ++i) {
            ondas.Armonicos[i] = lista.Frecuencias[i];
            ondas.Amplitudes[i] = lista.Amplitudes[i];
            ondas.Fases[i] = lista.Fases[i];
        }
    };
    f.DibujarEscalaArmonica = DibujarEscalaArmonica;
    f.DibujarProyeccion = DibujarProyeccion;
    auto& g = GanchosPrincipal();
    g.ReservarBuferes = [] { ReservarBuferes(); };
    g.LiberarBuferes = [] { LiberarBufferes(); };
}

// The natal-data browser and the relocations viewer.
void InstalarNavegadorNatal() {
    GanchosPrincipal().AbrirListaNatal = [](const std::string& titulo) {
        if (ListaWS) ListaWS->AbrirListaNatal(titulo);
    };
    GanchosPrincipal().ArchivarMarcados = [](bool alSalir) { return ArchivarMarcados(alSalir); };
    GanchosComandos().MostrarDesplazamientos = [](const TRegistroNatal& r) {
        if (Form2) Form2->MostrarDesplazamientos(r);
    };
}

// The chart painter's ring and item drawers.
void InstalarDibujantesCarta() {
    InstalarDibujantesAnillos();
    InstalarArmonogramas();
    InstalarEscenas();
    InstalarTablasCarta();
    InstalarOndasYFichas();
    InstalarVisibilidad();
    InstalarFigurasArmonicas();
    FuentePuntosHarmonic = LeerPuntosHarmonic;
}

// The page language: grid and layout keywords, cell elements, the time stamp.
void InstalarLenguajePagina() {
    InstalarOrdenesRejilla();
    // The research keywords; their drawers come with their subsystems.
    InstalarOrdenesInvestigacion();
    GanchosPagina().MarcarTiempo = [](int tamano, int fila, std::uint32_t inicio, int x, int y,
                                      TDispositivo& d) { MarcarTiempo(tamano, fila, inicio, x, y, d); };
}

// Statistics and the condition search behind the natal-data batch reads.
void InstalarEstadisticas() {
    auto& e = EnlacesNatales();
    e.IniciarEstadistica = [] { IniciarEstadistica(); };
    e.TerminarEstadistica = [] {
        NormalizarEstadistica();
        EscribirEstadistica();
    };
    e.AnotarBusqueda = [](const std::string& archivo, const std::string& texto) {
        ArchivoBuscado = archivo;
        TextoBuscado = texto;
    };
    e.BuscarCiclos = [](TRegistroNatal& r) { return BuscarCiclos(r); };
    e.FijarTrazaBusqueda = [](EscritorTexto* t) { TrazaBusquedaCiclos = t; };
}

// Catalogues the main window loads when it is created.
void InstalarCatalogos() {
    auto& g = GanchosPrincipal();
    g.CargarCatalogoPrincipal = [] { CargarCatalogoPrincipal(); };
    g.LeerCatalogoMansiones = [](const std::string& archivo) {
        LeerCatalogoMansiones(archivo, MansionesChinas.data(), NumMansionesChinas);
    };
    g.CargarTablaEstrellas = [](const std::string& archivo, Lienzo*) { CargarTablaEstrellas(archivo); };
}

// The sky chart of display mode 1 and of the atlas sheets, and the field
// size the atlas sets before its sheets.
void InstalarCartaCielo() {
    auto& g = GanchosPrincipal();
    g.DibujarCartaTelescopio = [](TDispositivo& d, double ar, double dec, double rangoAR, double rangoDec,
                                  double magnitud, double letra) {
        DibujarCartaTelescopio(d, ar, dec, rangoAR, rangoDec, magnitud, letra);
    };
    GanchosSalida().FijarCampoCartaCielo = [](double apertura) { FijarAperturaCartaCielo(apertura); };
}

// Page elements over the sky: the star map, the eclipses and the helical strip.
void InstalarElementosCielo() {
    // The star map over a chart wheel whose composition holds "*", in the
    // zodiac ring the painter reports.
    CajaClaveMapaEstelar = [] { return CajaMayorClaveMapaEstelar(DispositivoActual); };
    DibujantesElemento()["DibujarMapaEstelar"] = [](TElementoDibujo& e) {
        if (!e.Dispositivo || e.Cartas.empty() || !e.Cartas[0]) return;
        const TGeometriaFigura& g = GeometriaFigura;
        DibujarMapaEstelar(*e.Dispositivo, *e.Cartas[0], g.Rotacion, g.CentroX, g.CentroY, g.RadioInterior,
                           g.RadioExterior, e.Cartas[0]->Dia, e.Ayanamsa, LimiteLatitudEstrellas,
                           LimiteMagnitudEstrellas, IndiceMaximoConstelacion, LetrasZodiaco, g.RotulosAnillos);
    };

    // The eclipse element ("Eclipse..."): the search from the element's
    // chart, the map of the eclipse chosen by the rounded age; the chart is
    // then the eclipse's.
    DibujantesElemento()["DibujarEclipses"] = [](TElementoDibujo& e) {
        if (!e.Dispositivo || e.Cartas.empty() || !e.Cartas[0]) return;
        const TRegistroNatal vacio;
        DibujarEclipses(RegistroActual ? *RegistroActual : vacio, *e.Cartas[0], e.EdadRedondeada, *e.Dispositivo,
                        e.Izquierda, e.Arriba, e.Ancho, e.Alto);
    };

    // The helical strip ("espiral"): its parameter text is the page's wheel
    // design; the bodies are chart 1's.
    DibujantesElemento()["DibujarEspiralZodiacal"] = [](TElementoDibujo& e) {
        if (!e.Dispositivo) return;
        std::vector<TPosicionItem> puntos;
        for (const TPuntoElemento& p : e.Tablas[1].Puntos) puntos.push_back({p.Codigo, p.Longitud, p.Latitud});
        DibujarEspiralZodiacal(e.Nombre, e.Diseno, *e.Dispositivo, puntos, e.Izquierda, e.Arriba, e.Ancho, e.Alto);
    };
}

// Page elements of waves: the image spectrum, the sound and the wave analysis.
void InstalarElementosOndas() {
    // The image-spectrum element "kinoFur": the element box, the sub-harmonic,
    // the current harmonic and the age; the chart values are not used.
    DibujantesElemento()["AnalizarImagenFourier"] = [](TElementoDibujo& e) {
        if (!e.Dispositivo) return;
        const TCarta* c = e.Cartas.empty() ? nullptr : e.Cartas[0];
        AnalizarImagenFourier(e.Izquierda, e.Arriba, e.Ancho, Subarmonico, ArmonicoActual, EdadDirecciones,
                              c ? c->Dia : 0.0, c ? c->Latitud : 0.0, c ? c->Longitud : 0.0, e.Alto,
                              *e.Dispositivo);
    };

    // The sound element ("waves" without "oveth"): a WAV file of the chart's
    // harmonics, or the magnetic chorus; it draws nothing on the page.
    DibujantesElemento()["GenerarSonidoArmonico"] = [](TElementoDibujo& e) {
        const TRegistroNatal vacio;
        GenerarSonidoArmonico(e.Archivo, e.ArchivoSalida, RegistroActual ? *RegistroActual : vacio,
                              e.Cartas.empty() ? nullptr : e.Cartas[0]);
    };

    // The wave-analysis element ("waves" holding "oveth"): the series slots of
    // the current natal record from the page's first chart, in the element box.
    DibujantesElemento()["AnalizarOndas"] = [](TElementoDibujo& e) {
        if (!e.Dispositivo || e.Cartas.empty() || !e.Cartas[0]) return;
        const TRegistroNatal vacio;
        AnalizarOndas(e.Archivo, e.ArchivoSalida, *e.Dispositivo, RegistroActual ? *RegistroActual : vacio,
                      *e.Cartas[0], e.Izquierda, e.Arriba, e.Ancho, e.Alto);
    };
}

// The map read-out under the mouse and the map and point-set files of start-up.
void InstalarLecturaMapa() {
    auto& g = GanchosPrincipal();
    // The coordinate read-out under the mouse and the place taken from the map.
    g.CoordenadasRaton = [](int x, int y, std::string& izquierda, std::string& derecha) {
        CoordenadasRaton(ModoLecturaRaton, x, y, AnchoImagen, izquierda, derecha);
    };
    g.LugarDesdeMapa = [](TRegistroNatal& r) { LugarDesdeMapa(r); };
    PasosDeArranque().push_back([] {
        IniciarLecturaMapa();
        ModoLecturaRaton.assign(1, 'b');  // pixels until something is drawn
    });
    // The equator test set "radon.txb" of the point-set tools, when missing.
    // A working folder that cannot be written only loses the test file.
    PasosDeArranque().push_back([] {
        try {
            PrepararPuntosEsfera();
        } catch (const std::exception&) {
        }
    });
}

// The research units' start-up jobs, in the order they run, and the
// geomagnetic element.
void InstalarArranqueInvestigacion() {
    auto& g = GanchosPrincipal();
    // Start-up steps that run once the unit values are set.
    PasosDeArranque().push_back([] {
        IniciarCatalogosEstrellas();
        IniciarDisenosMarcados();
    });
    // The geomagnetic toolkit's folders and data files, before any window.
    PasosDeArranque().push_back([] { PrepararDatosGeomagneticos(); });
    // "magnetico": the daily variation of one observatory in the element's box.
    GanchosInvestigacion()["ProcesarMagnetico"] = [](TPeticionInvestigacion& p) {
        if (!p.Dispositivo || p.Textos.size() < 3) return;
        const int columnas = p.Numeros.empty() ? 0 : int(p.Numeros[0]);
        ProcesarMagnetico(p.Textos[0], p.Textos[1], p.Textos[2], *p.Dispositivo, p.Caja.Left, p.Caja.Top,
                          p.Caja.Right - p.Caja.Left, p.Caja.Bottom - p.Caja.Top, columnas);
    };

    // First of these units, the start-up polyhedra and the ring of charges
    // ("bucky.ptc" is read back by the scene generators).
    PasosDeArranque().push_back([] { PoliedrosDeArranque(); });
    // The solar-terrestrial unit: after the start-up polyhedra and before the
    // diet and team lists, the Earth-orientation and sunspot conversions with
    // the archiver batch files, then the period tables and the length-of-day
    // study. Each job reports its own failure and start-up goes on.
    PasosDeArranque().push_back([] { ConversionesDeArranque(); });
    PasosDeArranque().push_back([] { TablasDeArranque(); });
    // Their ".dat" table and series hold no records: the natal-data dialogs leave them out.
    RegistrarArchivoNoNatal(ArchivoTablaJupiterTierra);
    RegistrarArchivoNoNatal(ArchivoManchasDiarias);
    // Last of the research start-up jobs: the diet calculator and the team
    // lists; each reports its own failure and start-up goes on.
    PasosDeArranque().push_back([] { ArranqueDietaYEquipos(); });
    // The Sun and Moon table of events, written last by the main window's creation.
    g.CalcularTablaEventos = [] { CalcularTablaEventos(); };
}

}  // namespace

void InstalarSubsistemas() {
    InstalarNavegadorNatal();
    InstalarDibujantesCarta();
    InstalarLenguajePagina();
    InstalarEstadisticas();
    InstalarCatalogos();
    InstalarCartaCielo();
    InstalarElementosCielo();
    InstalarElementosOndas();
    InstalarLecturaMapa();
    InstalarArranqueInvestigacion();
    InstalarGruposManchas();
    InstalarExperimentos();
    InstalarGlobos();
    InstalarPuntosEsfera();
    InstalarSumasGlobo();
    InstalarAnalisisOndas();
    InstalarMapasFase();
    InstalarPaginaEstacion();
    InstalarDanzaPlanetas();
    InstalarMeteo();
    InstalarAjusta();
    InstalarPlacaEclipseHolo();
    InstalarOrtosCiclos();
    InstalarMapasCampo();
    InstalarPatrones();
    InstalarRedesElasticas();
}

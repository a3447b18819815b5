#include "shell/recalculo.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "astronomy/carga.h"
#include "astronomy/carta.h"
#include "astronomy/servicioscarta.h"
#include "chartdrawing/enlaces.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "foundations/registronatal.h"
#include "foundations/utilidades.h"
#include "platform/aleatorio.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"
#include "shell/bandera.h"
#include "shell/camposnatales.h"
#include "shell/comandosopciones.h"
#include "shell/fichaseditadas.h"
#include "shell/ganchos.h"
#include "shell/impresion.h"
#include "shell/interprete.h"
#include "shell/principal.h"

std::string CopiaDisenoRueda;

namespace {

using enum ControlPrincipal;

// Hourglass while a page is drawn; restored also when drawing fails.
class CursorOcupado {
public:
    CursorOcupado() { Plataforma().CursorOcupado(true); }
    ~CursorOcupado() { Plataforma().CursorOcupado(false); }
    CursorOcupado(const CursorOcupado&) = delete;
    CursorOcupado& operator=(const CursorOcupado&) = delete;
};

std::string Formato(const char* formato, double x) {
    char b[64];
    std::snprintf(b, sizeof b, formato, x);
    return b;
}

void MostrarPaneles() {
    TVistaPrincipal& v = *VistaPrincipal;
    v.FijarVisible(DatosHarmo, false);
    v.FijarVisible(DatosNatales, true);
    v.FijarVisible(SoportaImagen, true);
}

void AvisarFallo(const char* que, const std::exception& e) {
    Plataforma().Mensaje(std::string(que) + ": " + e.what(), TipoMensaje::Error, mbOK);
}

}  // namespace

void LeerFichaDeFormulario(TRegistroNatal& r) {
    if (!VistaPrincipal) return;
    const TVistaPrincipal& v = *VistaPrincipal;
    const std::string comentario = r.Comentario;
    const std::string codigo = r.Codigo;
    // The filing numbers (moment and place the record was filed) belong to
    // the record: a record that has them keeps them; only one never filed
    // gets the clock and the default place.
    const bool archivada = r.DiaJuliano != 0.0;
    const double dia = r.DiaJuliano;
    const float zona = r.ZonaNum, latitud = r.LatitudNum, longitud = r.LongitudNum;
    RegistroAhora(false, r);
    if (archivada) {
        r.DiaJuliano = dia;
        r.ZonaNum = zona;
        r.LatitudNum = latitud;
        r.LongitudNum = longitud;
    }
    r.Nombre = CortarTexto(v.Texto(Nombre), LargoNombre);
    r.Fecha = CortarTexto(v.Texto(Fecha), LargoFecha);
    r.Hora = CortarTexto(v.Texto(Hora), LargoHora);
    r.DifGMT = CortarTexto(v.Texto(DifHGMT), LargoDifGMT);
    r.DifGMT2.clear();
    r.Comentario = comentario;
    r.Codigo = codigo;
    TLugarNatal& lugar = r.LugarEnUso();
    lugar.Lugar = CortarTexto(v.Texto(Lugar), LargoLugar);
    lugar.Longitud = CortarTexto(v.Texto(Longitud), LargoCoordenada);
    lugar.Latitud = CortarTexto(v.Texto(Latitud), LargoCoordenada);
}

void MostrarFichaEnFormulario(const TRegistroNatal& registro) {
    if (!VistaPrincipal) return;
    TVistaPrincipal& v = *VistaPrincipal;
    // The fields' change events copy the form back into the current record,
    // which may be this one: show from a copy.
    const TRegistroNatal copia = registro;
    const bool modificados = DatosModificados;
    // The events mark the current record as edited: its mark is put back.
    TRegistroNatal* actual = RegistroActual;
    const std::int32_t marca = actual ? actual->Marca : 0;
    const bool sinGuardar = FichaSinGuardar(actual);
    v.FijarTexto(Nombre, copia.Nombre);
    v.FijarTexto(Fecha, copia.Fecha);
    v.FijarTexto(Hora, copia.Hora);
    v.FijarTexto(DifHGMT, copia.DifGMT);
    FijarZonaDelLugar(copia.DifGMT);
    const TLugarNatal& lugar = copia.LugarEnUso();
    v.FijarTexto(Lugar, lugar.Lugar);
    v.FijarTexto(Longitud, lugar.Longitud);
    v.FijarTexto(Latitud, lugar.Latitud);
    FijarLugarDeCoordenadas(lugar.Lugar);
    v.FijarTexto(RSLugar, copia.LugarActivo == 2 ? "&2" : "&1");
    const TColor color = copia.LugarActivo == 2 ? ColorHsb(0, 1, 0.7) : ColorHsb(0, 0, 0);
    for (ControlPrincipal c : {Lugar, Latitud, Longitud}) v.FijarColorTexto(c, color);
    RegistroMovido = false;
    DatosModificados = modificados;
    if (actual && actual == RegistroActual) {
        actual->Marca = marca;
        if (!sinGuardar) AnotarFichaArchivada(actual);
    }
    RecordarFichaMostrada(registro);
}

void MarcarDatosModificados() {
    if (MostrandoFicha || !RegistroActual) return;
    TRegistroNatal& r = *RegistroActual;
    const std::int32_t marca = r.Marca;
    AntesDeEditarFicha(r);
    DatosModificados = true;
    LeerFichaDeFormulario(r);
    AnotarFichaEditada(&r);
    if (r.Nombre != "ahora") r.Marca = 1;
    // Typed back to what was read: nothing has changed.
    TrasEditarFicha(r, marca);
}

void MostrarCuentaFichas() {
    if (!VistaPrincipal) return;
    std::string titulo = VistaPrincipal->Texto(DatosNatales);
    const auto barra = titulo.find('/');
    if (barra != std::string::npos) titulo.erase(barra);
    char numero[32];
    std::snprintf(numero, sizeof numero, "%9d", NumRegistros - 1);
    VistaPrincipal->FijarTexto(DatosNatales, Recortar(titulo) + " /" + Recortar(numero));
}

void PrepararPaginaPantalla() {
    if (!VistaPrincipal) return;
    Lienzo* lienzo = VistaPrincipal->LienzoImagen();
    if (!lienzo) return;
    lienzo->Pen.Ancho = 1;
    lienzo->Pen.Estilo = EstiloPluma::Solida;
    lienzo->Pen.Color = RGB(255, 255, 255);
    lienzo->Brush.Color = RGB(255, 255, 255);
    lienzo->Brush.Estilo = EstiloBrocha::Solida;
    lienzo->Rectangle(0, 0, LadoPantalla, LadoPantalla);
    PrepararDispositivoPantalla(DispositivoActual, *lienzo, LadoPantalla);
}

namespace {
// The picture on the screen is a star map (what "Cancelar" on its sheet
// would otherwise bring back in the page mode).
bool CieloEnPantalla = false;
}  // namespace

void DibujarSegunModo() {
    if (!VistaPrincipal) return;
    CursorOcupado reloj;
    MostrarPaneles();
    TGanchosPrincipal& g = GanchosPrincipal();
    switch (ModoPantalla) {
        case 0:
            CieloEnPantalla = false;
            DibujarPaginaActual();
            if (CaptionsPendientes) ActualizarTitulosMenu();
            if (CargarFichaTrasPagina && RegistroActual) MostrarFichaEnFormulario(*RegistroActual);
            break;
        case 1:
            LlamarGancho(g.DibujarCartaTelescopio, DispositivoActual, 720.0, 360.0, -1.0, -1.0, -32.0, -6.0);
            if (!HojaParametrosCancelada) CieloEnPantalla = true;
            break;
        case 2:
            // The harmogram is drawn only on request (panel button, printing, archiving).
            MostrarPaneles();
            break;
        default: break;
    }
    VistaPrincipal->ImagenCambiada();
}

std::string TextoSinastriaConsigoMisma(const TRegistroNatal& r) {
    const std::string nombre = "«"_cp + Recortar(r.Nombre) + "»"_cp;
    return "Sinastría de "_cp + nombre +
           " consigo misma: la carta 2 (la ficha recordada) es la misma que la carta 1, y las dos ruedas "
           "muestran a la misma persona. Para comparar " +
           nombre +
           " con otra ficha, abra la lista de cartas (\"N\") y pulse el nombre de la otra: " + nombre +
           std::string(" pasa a ser la carta 2 (\"F\" alterna las dos cartas)."_cp);
}

namespace {
// The record last told of being paired with itself.
const TRegistroNatal* SinastriaAvisada = nullptr;

void AvisarSinastriaConsigoMisma(bool sinastria) {
    if (!sinastria || !RegistroActual || RegistroRecordado != RegistroActual) {
        SinastriaAvisada = nullptr;
        return;
    }
    if (SinastriaAvisada == RegistroActual) return;
    SinastriaAvisada = RegistroActual;
    Plataforma().Mensaje(TextoSinastriaConsigoMisma(*RegistroActual), TipoMensaje::Informacion, mbOK);
}
}  // namespace

void Recalcular() {
    if (!VistaPrincipal || !RegistroActual) return;
    // A name being typed over the record is settled before the record is drawn.
    ConfirmarNombreNuevo();
    // A harmonic, age or cycle past its range is named and nothing is drawn.
    if (!LeerCamposPrincipal()) return;
    TVistaPrincipal& v = *VistaPrincipal;
    DisenoRueda = Recortar(v.Texto(Zodiaco));
    CopiaDisenoRueda = CortarTexto(DisenoRueda, 124);
    if (v.Marcado(Sinastra1)) DisenoRueda = v.Marcado(UseDOM) ? DisenoSinastriaDomal : DisenoSinastria;
    ModeloAspectos = v.Texto(Aspectos);
    MostrarCuentaFichas();
    if (ListoParaDibujar) {
        if (ColorPantallaElegido == 0) {
            ColorPantallaElegido = 2;
            ModoColorPantalla = 2;
            v.FijarMarcado(PantallaenColor1, true);
        }
        // The page shown is kept: a page refused or cancelled before it is
        // drawn, and the star map's sheet cancelled, bring it back instead of
        // the blank area the new page started from.
        v.GuardarPagina();
        const bool conHoja = ModoPantalla == 1;
        if (conHoja) HojaParametrosCancelada = false;
        PrepararPaginaPantalla();
        LeerFichaDeFormulario(*RegistroActual);
        AnchoImagen = v.AnchoControlImagen();
        AltoImagen = v.AltoControlImagen();
        // A new draw: a page of random data casts a new sample, which the
        // archive and the printer then keep.
        SemillaPagina = RandSeed;
        PaginaRechazada = false;
        try {
            DibujarSegunModo();
            if (PaginaRechazada) {
                v.RestaurarPagina();
                v.ImagenCambiada();
            }
        } catch (const std::exception& e) {
            const std::string encabezado = "No se pudo dibujar la página: "_cp;
            if (AvisarFinDeOrden(e, encabezado) != TipoMensaje::Error) v.RestaurarPagina();
            v.ImagenCambiada();
        }
        const bool dibujada = !PaginaRechazada;
        PaginaRechazada = false;
        if (ModoPantalla == 0 && dibujada) AvisarSinastriaConsigoMisma(v.Marcado(Sinastra1));
        if (conHoja && HojaParametrosCancelada) {
            // "Cancelar" on the star map's sheet leaves the star map, as
            // choosing another mode does: the page mode comes back with the
            // page shown before, drawn again when that was a star map.
            v.RestaurarPagina();
            ModoPantalla = 0;
            MarcarModoMenu();
            if (CieloEnPantalla) {
                try {
                    PrepararPaginaPantalla();
                    DibujarSegunModo();
                } catch (const std::exception& e) {
                    const std::string encabezado = "No se pudo dibujar la página: "_cp;
                    AvisarFinDeOrden(e, encabezado);
                }
            }
            v.ImagenCambiada();
        }
        v.FijarTexto(Zodiaco, DisenoRueda);
        v.FijarTexto(Aspectos, ModeloAspectos);
        if (RegistroMovido && RegistroActual) MostrarFichaEnFormulario(*RegistroActual);
    }
    // The synastry designs and a page's own wheel design hold only for the drawing.
    v.FijarTexto(Zodiaco, CopiaDisenoRueda);
    DisenoRueda = CopiaDisenoRueda;
    if (RegistroActual) RecordarFichaMostrada(*RegistroActual);
}

void DibujarArmonogramaPanel() {
    if (!VistaPrincipal || !RegistroActual) return;
    TVistaPrincipal& v = *VistaPrincipal;
    CursorOcupado reloj;
    try {
        auto natal = std::make_unique<TCarta>();
        auto trabajo = std::make_unique<TCarta>();
        TGanchosPrincipal& g = GanchosPrincipal();
        CalcularCartaConOpciones(*natal, *RegistroActual);
        MostrarPaneles();
        AplicarParametrosPagina();
        const double dirigido = natal->Dia + 365.2422 * EdadDirecciones;
        LlamarGancho(g.CalcularDibujarArmonograma, v.Marcado(Cuadrado), *natal, *trabajo, DispositivoActual,
                     v.RejillaModelo(), 1.0, EscalaPlanetas, EdadDirecciones, dirigido);
    } catch (const std::exception& e) {
        AvisarFallo("No se pudo dibujar el harmograma", e);
    }
    v.ImagenCambiada();
}

std::string PonerValorEnTitulo(const std::string& titulo, const std::string& valor) {
    return titulo.substr(0, titulo.find(':')) + ": " + valor;
}

void ActualizarTitulosMenu() {
    if (!VistaPrincipal) return;
    TVistaPrincipal& v = *VistaPrincipal;
    MostrarCuentaFichas();
    MostrarEdad(EdadDirecciones);
    const std::pair<ControlPrincipal, std::string> titulos[] = {
        {Fuenteparadibujo1, FuenteSimbolosActual()},
        {PlanetasqueseDibujan1, PuntosDibujados},
        {PlanetasqueseNumeran1, PuntosNumerados},
        {PlanetasqueseAspectan1, PuntosReceptores},
        {PlanetasqueEmitenAspectos1, PuntosEmisores},
        {DinmicaArmnica1, DominiosArmonicos},
        {ComposicindelaRueda1, ComposicionRueda},
        {DiseodePgina1, TituloDisenoActual},
        {DiseodePgina2, TituloDisenoActual},
        {ElNegroes1, ColorATexto(ColorNegro)},
        {PeriododeTiempoparatrnsitos1, PeriodoTransitos},
        {AjustarArmonicas1, EscalaOndas},
        {ArmnicosActivos1, TextoArmonicosActivos()},
        {NodosPlanetarios1, NodosPlanetarios},
    };
    for (const auto& [control, valor] : titulos) v.FijarTexto(control, PonerValorEnTitulo(v.Texto(control), valor));
}

void MostrarEdad(double edad) {
    EdadDirecciones = edad;
    if (!VistaPrincipal) return;
    Bandera guarda(EnCambioInterno);
    VistaPrincipal->FijarTexto(EdadActual, Recortar(Formato("%15.7f", edad)));
}

void MarcarModoMenu() {
    if (!VistaPrincipal) return;
    VistaPrincipal->FijarMarcado(CartaRadical1, ModoPantalla == 0);
    VistaPrincipal->FijarMarcado(Estrellas1, ModoPantalla == 1);
    VistaPrincipal->FijarMarcado(Harmogramas1, ModoPantalla == 2);
}

void FichaModoFijo(TRegistroNatal& registro) {
    RegistroAhora(true, registro);
    registro.Nombre = "hotspots.txb";
}

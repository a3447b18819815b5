/*
 * Prints the current page, or a series of twelve star-map sheets, to a printer or a PDF file. Both
 * routes ask for colour and print options, open a document, point the shared DispositivoActual at
 * it, draw through the hooks and then finish or abort the document. The page drawer is itself a
 * hook, preset to draw whatever the current display mode shows. Failures to open or finish travel
 * as ErrorSalida: the single page reports them to the user, the series beeps and stops.
 */
#include "shell/impresion.h"

#include <algorithm>
#include <array>

#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/parametros.h"
#include "foundations/registronatal.h"
#include "platform/aleatorio.h"
#include "platform/fabricalienzos.h"
#include "platform/texto1252.h"
#include "shell/ganchos.h"
#include "shell/principal.h"
#include "shell/recalculo.h"

OpcionesImpresion OpcionesImpresora;
std::uint32_t SemillaPagina = 0;

namespace {

// Only the page drawer is preset; the other hooks stay empty, and LlamarGancho skips them until
// they are installed.
TGanchosSalida GanchosPorDefecto() {
    TGanchosSalida g;
    g.DibujarPagina = DibujarPaginaDeModo;
    return g;
}

// A limit or a cancel met while drawing the page is told as such, not as a failure.
void AvisarError(const std::exception& e) { AvisarFinDeOrden(e, ""); }

// Declination of the centre of each star-map sheet, sheet 0 first.
constexpr std::array<double, 12> DeclinacionHoja = {-10, 0, 0, 0, 0, -20, -30, -40, -40, -40, -30, -20};

}  // namespace

TGanchosSalida& GanchosSalida() {
    static TGanchosSalida g = GanchosPorDefecto();
    return g;
}

void RestablecerGanchosSalida() { GanchosSalida() = GanchosPorDefecto(); }

// A new sample draws with the generator as it stands. Otherwise the page is drawn from
// SemillaPagina, so random parts come out the same at each repeat.
void DibujarPaginaConMuestra(TMuestraPagina muestra) {
    if (muestra == TMuestraPagina::Nueva) {
        LlamarGancho(GanchosSalida().DibujarPagina);
        return;
    }
    // The destructor puts the generator's state back even when drawing throws, so a repeated page
    // does not disturb later random numbers.
    struct GeneradorConservado {
        std::uint32_t estado = RandSeed;
        ~GeneradorConservado() { FijarSemilla(estado); }
    } conservado;
    FijarSemilla(SemillaPagina);
    LlamarGancho(GanchosSalida().DibujarPagina);
}

void DibujarPaginaDeModo() {
    if (ModoPantalla == 2) {
        // The model's comment is handed over before drawing, read fresh from its field in the main
        // window.
        if (VistaPrincipal)
            LlamarGancho(GanchosSalida().FijarComentarioModelo, VistaPrincipal->Texto(ControlPrincipal::DHComentario));
        DibujarArmonogramaPanel();
    } else {
        DibujarSegunModo();
    }
}

// Yes gives 2 (colour) and No gives 1; on Cancel `modo` keeps its value and the caller must stop.
bool PreguntarColor(const std::string& pregunta, std::int32_t& modo) {
    switch (Plataforma().Mensaje(pregunta, TipoMensaje::Informacion, mbYes | mbNo | mbCancel)) {
        case mrYes: modo = 2; return true;
        case mrNo: modo = 1; return true;
        default: return false;
    }
}

std::string ArchivoPDFNumerado(const std::string& ruta, int numero) {
    if (numero <= 0) return ruta;
    const auto barra = ruta.find_last_of("/\\");
    const std::size_t inicioNombre = barra == std::string::npos ? 0 : barra + 1;
    // The last dot counts only inside the file name: "carta.pdf" with 3 gives "carta-3.pdf", while
    // "/a.b/carta" gives "/a.b/carta-3".
    const auto punto = ruta.find_last_of('.');
    // A dot that begins the name does not start an extension.
    const bool conExtension = punto != std::string::npos && punto > inicioNombre;
    const std::string sufijo = "-" + std::to_string(numero);
    return conExtension ? ruta.substr(0, punto) + sufijo + ruta.substr(punto) : ruta + sufijo;
}

std::unique_ptr<LienzoDocumento> AbrirDocumentoImpresion(const OpcionesImpresion& opciones, int numero) {
    // The number goes into a copy, so the caller's file name stays plain and suffixes do not pile
    // up from sheet to sheet.
    OpcionesImpresion o = opciones;
    if (o.AArchivoPDF) {
        if (o.ArchivoPDF.empty()) throw ErrorSalida("No se ha elegido el archivo PDF de la impresión"_cp);
        o.ArchivoPDF = ArchivoPDFNumerado(o.ArchivoPDF, numero);
    }
    auto documento = CrearLienzoImpresion(o);
    if (!documento)
        throw ErrorSalida(o.AArchivoPDF ? "No se puede empezar el documento " + o.ArchivoPDF
                                        : "No se puede usar la impresora " + o.Impresora);
    return documento;
}

void TerminarDocumento(LienzoDocumento& documento) {
    if (!documento.Terminar()) throw ErrorSalida("No se ha podido terminar el documento impreso");
}

// ---- Commands -----------------------------------------------------------------------------

void Imprimir1Click() {
    if (!PreguntarColor("¿Desea el Dibujo en Color?"_cp, ModoColorImpresora)) return;
    const OpcionesImpresion elegidas = Plataforma().DialogoImprimir(OpcionesImpresora);
    if (!elegidas.Aceptado) return;
    OpcionesImpresora = elegidas;
    try {
        ImprimirPagina();
    } catch (const std::exception& e) {
        AvisarError(e);
    }
}

// Takes the form's fields into the current record first, so the print includes what was just
// typed. A drawing error aborts the document and is passed on to the caller.
void ImprimirPagina() {
    if (RegistroActual) LeerFichaDeFormulario(*RegistroActual);
    ConservarDispositivo conservar;
    auto documento = AbrirDocumentoImpresion(OpcionesImpresora);
    PrepararImpresora(DispositivoActual, *documento);
    try {
        DibujarPaginaConMuestra();
    } catch (...) {
        documento->Abortar();
        throw;
    }
    TerminarDocumento(*documento);
}

void Impresora1Click() {
    // Editing a copy keeps the stored options intact when the dialog is cancelled.
    OpcionesImpresion o = OpcionesImpresora;
    if (Plataforma().DialogoConfigurarImpresora(o)) OpcionesImpresora = o;
}

void SuiteBergamasque1Click() {
    if (!PreguntarColor("¿Desea el/los Dibujo/s en Color?"_cp, ModoColorImpresora)) return;
    const OpcionesImpresion elegidas = Plataforma().DialogoImprimir(OpcionesImpresora);
    if (!elegidas.Aceptado) return;
    OpcionesImpresora = elegidas;
    ImprimirSerieEstelar();
}

// Returns how many sheets were finished: 12, or the index of the sheet that was cancelled or
// failed. Sheets finished earlier remain, since each is a document of its own.
int ImprimirSerieEstelar() {
    ConservarDispositivo conservar;
    // Each sheet starts from this copy, not from the device the sheet before it left.
    const TDispositivo anterior = DispositivoActual;
    for (int i = 0; i < 12; ++i) {
        std::unique_ptr<LienzoDocumento> documento;
        try {
            // Sheet index 0 asks for number 1, because 0 would leave the PDF name without a
            // suffix.
            documento = AbrirDocumentoImpresion(OpcionesImpresora, i + 1);
            // The margins stay those of the page set before.
            TDispositivo d = anterior;
            d.Lienzo = documento.get();
            d.PuntosPulgadaX = d.ReferenciaX = CapacidadDispositivo(*documento, "x");
            d.PuntosPulgadaY = d.ReferenciaY = CapacidadDispositivo(*documento, "y");
            // The drawing area is a square on the shorter side, so it fits the page in either
            // orientation.
            d.Ancho = d.Alto = std::min(documento->Ancho(), documento->Alto());
            d.ModoColor = ModoColorImpresora;
            d.EsPantalla = 0;
            d.EsImpresora = 1;
            d.EsMapaBits = 0;
            DispositivoActual = d;
            LlamarGancho(GanchosSalida().FijarCampoCartaCielo, 40.0);
            // Cleared before each sheet, so that a cancel left from an earlier drawing does not
            // stop the series.
            HojaParametrosCancelada = false;
            // The first value advances 30 per sheet: index 5 passes 150 with declination -20, and
            // index 11 passes 330, also with -20.
            LlamarGancho(GanchosPrincipal().DibujarCartaTelescopio, DispositivoActual, 30.0 * i, DeclinacionHoja[i],
                         40.0, 40.0, 6.0, 6.0);
            // "Cancelar" on a sheet stops the series; its document is
            // dropped, so no blank page is left behind.
            if (HojaParametrosCancelada) {
                documento->Abortar();
                return i;
            }
            TerminarDocumento(*documento);
        } catch (const std::exception&) {
            // The document is still null when opening it was what failed.
            if (documento) documento->Abortar();
            Plataforma().Pitido();
            return i;
        }
    }
    return 12;
}

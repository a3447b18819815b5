/*
 * Holds the main window's shared state and runs its start-up and exit, reaching the controls
 * through VistaPrincipal and the other modules through the GanchosPrincipal hooks. CrearPrincipal
 * reserves memory, fixes the folders, reads the options from the check boxes, prepares the
 * surface, loads the models and shows the first record; LiberarPrincipal undoes it. The model
 * lists travel from text files into the combo boxes, and from there into DisenoRueda and
 * ModeloAspectos. EnCambioInterno is up while this code sets those boxes, so that their handlers
 * do nothing. SalirPrincipal asks about unsaved data before anything is released.
 */
#include "shell/principal.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <exception>

#include "astronomy/carta.h"
#include "astronomy/servicioscarta.h"
#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/disenorueda.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/listapuntos.h"
#include "chartdrawing/pintorcarta.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "foundations/registronatal.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"
#include "shell/fichaseditadas.h"
#include "shell/ganchos.h"
#include "shell/guardarnatal.h"
#include "shell/recalculo.h"

// Defined in another unit; CargarModelosIniciales empties it whenever the models are loaded.
extern std::string CopiaDisenoRueda;

TVistaPrincipal* VistaPrincipal = nullptr;

bool ListoParaDibujar = false;
bool EnCambioInterno = false;
bool MostrandoFicha = false;
bool CalcularSiempre = false;
int ColorPantallaElegido = 0;
std::string IncrementoPaso = "4h";

bool ModoAlumnos = false;
bool ModoBarkin = false;

int LadoPantalla = 10;
int AnchoImagen = 0;
int AltoImagen = 0;

bool RegistroMovido = false;
bool CargarFichaTrasPagina = false;
bool CaptionsPendientes = false;
bool PaginaUsaEdad = false;

std::vector<std::string> DisenoActual;
std::string TituloDisenoActual;
std::string ArchivoNatalPrincipal = "mgf.dat";
std::string ArchivoScriptLotes = "dibujos.scr";
std::string CarpetaScript;
std::string ArchivoScript = "dibujos.scr";
std::string ModeloArmonogramaPagina;
std::string CarpetaDatosArranque;
std::string ComentarioModeloPagina;

// One slot more than MaxPuntosHarmonic, because entries count from 1 and slot 0 stays unused.
std::array<TPuntoHarmonic, MaxPuntosHarmonic + 1> TablaHarmonic{};
int NumPuntosHarmonic = 0;

// The symbols are drawn with the fonts installed together with the program
// (DejaVu Sans, Symbola where it lacks a glyph): the notice says so.
const std::array<const char*, 14> LineasAvisoFuente = {
    " Los símbolos de los planetas y de los signos"_cp,
    " se dibujan con las fuentes DejaVu Sans y Symbola,"_cp,
    " que se instalan junto con el programa",
    " ",
    " Pulse <OK>              para no ver más este aviso"_cp,
    " Pulse <CANCELAR> para verlo en el próximo arranque"_cp,
    " ",
    " ",
    " The symbols of the planets and signs are drawn",
    " with the DejaVu Sans and Symbola fonts,",
    " installed together with the program",
    " ",
    " Press <OK>              not to see this notice again",
    " Press <CANCELAR> to see it at the next start",
};

namespace {

using enum ControlPrincipal;

// Set between CrearPrincipal and LiberarPrincipal.
bool creado = false;

fs::path RutaDeDatos(const std::string& nombre) { return fs::path(RutaEnCarpetaDatos(nombre)); }

// A list the user may change: the working folder's copy, else the shipped one.
fs::path RutaDeLista(const std::string& nombre) {
    // Decided afresh at each call, so a list that GuardarListaModelos has just written to the
    // working folder hides the shipped one from the next load.
    return ExisteArchivo(CarpetaTrabajo(), nombre) ? BuscarArchivo(CarpetaTrabajo(), nombre) : RutaDeDatos(nombre);
}

}  // namespace

// CarpetaDatosArranque is not reset here, so a folder chosen beforehand survives until
// CrearPrincipal reads it. Setting NumPuntosHarmonic to 0 is enough to empty the harmonic table,
// whose old entries stay in place beyond the count.
void IniciarValoresPrincipal() {
    ColorPantallaElegido = 0;
    GlifosEnNegro = false;
    EnCambioInterno = false;
    CalcularSiempre = false;
    MostrandoFicha = false;
    IncrementoPaso = "4h";
    ListoParaDibujar = false;
    ModoAlumnos = false;
    ModoBarkin = false;
    RegistroMovido = CargarFichaTrasPagina = CaptionsPendientes = PaginaUsaEdad = false;
    DisenoActual.clear();
    TituloDisenoActual.clear();
    ArchivoNatalPrincipal = "mgf.dat";
    ArchivoScriptLotes = "dibujos.scr";
    CarpetaScript.clear();
    ArchivoScript = "dibujos.scr";
    ModeloArmonogramaPagina.clear();
    ComentarioModeloPagina.clear();
    NumPuntosHarmonic = 0;
    // Drawing values a page keyword may change ("armactiv", "capa", "lineas",
    // "baseZ", "delta"): every start begins from the same page.
    ArmonicosActivosDibujo = "1-5";
    FuenteSimbolosDibujo = "Astro";
    CapaTextos = 0;
    InterruptorLineas = false;
    DivisionesCirculo = 12.0;
    DeltaCache = 0.0;
}

// ---- Marker files and model lists ---------------------------------------------------------

void ProbarArchivosMarca() {
    // Only the presence of each file counts, not its content. Each flag is set both ways, so a
    // mode goes off at the next call once its file has been removed.
    const fs::path trabajo = CarpetaTrabajo();
    SinAmarillo = ExisteArchivo(trabajo, ArchivoSinAmarillo);
    ModoAlumnos = ExisteArchivo(trabajo, ArchivoModoAlumnos);
    ModoBarkin = ExisteArchivo(trabajo, ArchivoModoBarkin);
}

// Blank lines are dropped, but the lines kept are stored untrimmed. The result has at least one
// item, and CargarModelosIniciales relies on that when it calls front().
std::vector<std::string> CargarListaModelos(const std::string& archivo, const std::string& defecto) {
    std::vector<std::string> lista;
    std::string contenido;
    if (LeerArchivo(RutaDeLista(archivo), contenido))
        for (const std::string& linea : DividirLineas(contenido))
            if (!Recortar(linea).empty()) lista.push_back(linea);
    if (lista.empty()) lista.push_back(defecto);
    return lista;
}

// The file is rewritten whole, one item per line. An exception while opening or writing comes back
// as false, so the caller has a single failure to report.
bool GuardarListaModelos(const std::string& archivo, const std::vector<std::string>& elementos) {
    try {
        // Written where the user's files live, never into the program's folder.
        EscritorTexto escritor(BuscarArchivo(CarpetaTrabajo(), archivo));
        for (const std::string& e : elementos) escritor.EscribirLinea(e);
        return escritor.Cerrar();
    } catch (const std::exception&) {
        return false;
    }
}

void ModelosCambiados() {
    // Ignored while code fills the boxes itself: a half-set pair of texts would otherwise reach
    // the shared design and aspect model.
    if (EnCambioInterno || !VistaPrincipal) return;
    DisenoRueda = VistaPrincipal->Texto(Zodiaco);
    ModeloAspectos = VistaPrincipal->Texto(Aspectos);
}

void ConfirmarModeloLista(ControlPrincipal caja) {
    if (EnCambioInterno || !VistaPrincipal) return;
    TVistaPrincipal& v = *VistaPrincipal;
    EnCambioInterno = true;
    const std::string archivo = caja == Zodiaco ? ArchivoDisenosRueda : ArchivoModelosAspectos;
    // The blanks go before the comparison, so "5, 2,3/M,1" counts as the existing item "5,2,3/M,1"
    // and adds no duplicate. The comparison is otherwise exact, capitals included.
    const std::string texto = QuitarLetras(v.Texto(caja), " ");
    std::vector<std::string> elementos = v.Elementos(caja);
    if (!texto.empty() && std::find(elementos.begin(), elementos.end(), texto) == elementos.end()) {
        // A new text joins at the end, so the first item, which the next start selects, stays the
        // same. If the file cannot be written, the item still remains in the box for this session.
        elementos.push_back(texto);
        v.FijarElementos(caja, elementos);
        if (!GuardarListaModelos(archivo, elementos))
            Plataforma().Mensaje("No se pudo guardar la lista " + archivo, TipoMensaje::Aviso, mbOK);
    }
    EnCambioInterno = false;
    // Both boxes are read here because ModelosCambiados ignored any change raised while the flag
    // was up.
    DisenoRueda = v.Texto(Zodiaco);
    ModeloAspectos = v.Texto(Aspectos);
}

// ---- Harmonic points ---------------------------------------------------------------------

double LongitudDeCodigoSigno(long long codigo) {
    // Integer divisions take the code apart: 31530 gives sign 3, 15 degrees and 30 minutes, so (3
    // - 1) x 30 + 15 + 0.5 = 75.5 degrees.
    const long long signo = codigo / 10000;
    const long long grados = (codigo / 100) % 100;
    const long long minutos = codigo % 100;
    return double(signo - 1) * 30.0 + double(grados) + double(minutos) / 60.0;
}

void CargarTablaHarmonic(Lienzo* lienzo) {
    // Zeroed before the file is opened, so a missing or empty file leaves an empty table and not
    // the previous one.
    NumPuntosHarmonic = 0;
    std::string contenido;
    if (!LeerArchivo(RutaDeDatos("Harmonic.txt"), contenido)) return;
    const std::vector<std::string> lineas = DividirLineas(contenido);
    if (lineas.empty()) return;
    // More entries than the table holds are not read.
    const int anunciadas = std::min(TextoAEntero(lineas[0], 0), MaxPuntosHarmonic);
    if (lienzo) {
        lienzo->Font = TFuente{};
        lienzo->Font.Nombre = "Arial";
        lienzo->Font.FijarSize(8);
        lienzo->Font.Color = RGB(0, 0, 0);
    }
    for (std::size_t k = 1; k < lineas.size() && NumPuntosHarmonic < anunciadas; ++k) {
        const std::string linea = Recortar(lineas[k]);
        // Without a blank the whole line is taken as the code and okEtiqueta stays false, which
        // makes the test below reject the line.
        const auto blanco = linea.find(' ');
        bool okCodigo = false, okEtiqueta = false;
        const int codigo = TextoAEntero(linea.substr(0, blanco), 0, okCodigo);
        const int etiqueta =
            blanco == std::string::npos ? 0 : TextoAEntero(linea.substr(blanco + 1), 0, okEtiqueta);
        // A line without two integers is no entry.
        if (!okCodigo || !okEtiqueta) continue;
        // Incremented before use, so the first entry lands in slot 1 and the count is at once the
        // index of the last entry.
        const int i = ++NumPuntosHarmonic;
        TablaHarmonic[i].Longitud = LongitudDeCodigoSigno(codigo);
        TablaHarmonic[i].Etiqueta = etiqueta;
        if (lienzo) {
            char eco[80];
            std::snprintf(eco, sizeof eco, "%2d   %6d   %8.3f", i, codigo, TablaHarmonic[i].Longitud);
            // Each entry has its own row 12 pixels high; the last possible one, 46, is written at
            // y = 552.
            lienzo->TextOut(200, 12 * i, eco);
        }
    }
}

void CargarModelosIniciales(Lienzo* lienzo) {
    // The tables and hooks run even without a view; only the filling of the combo boxes needs one.
    // The canvas may be null, and then the harmonic points are loaded without being echoed.
    TGanchosPrincipal& g = GanchosPrincipal();
    LeerTablaColoresArmonicos(ArchivoColoresArmonicos, TablaColoresArmonicos);
    LlamarGancho(g.CargarCatalogoPrincipal);
    LlamarGancho(g.LeerCatalogoMansiones, std::string("ChinaMor.txt"));
    CargarTablaHarmonic(lienzo);
    CargarListaPuntos("partes.mod");
    LlamarGancho(g.CargarTablaEstrellas, std::string(ArchivoModeloEstrellas), lienzo);
    CopiaDisenoRueda.clear();
    if (!VistaPrincipal) return;
    TVistaPrincipal& v = *VistaPrincipal;
    // The earlier value is restored at the end instead of plain false, so a caller that had
    // already raised the flag keeps it raised.
    const bool antes = EnCambioInterno;
    EnCambioInterno = true;
    v.FijarElementos(Zodiaco, CargarListaModelos(ArchivoDisenosRueda, DisenoRuedaInicial));
    v.FijarElementos(Aspectos, CargarListaModelos(ArchivoModelosAspectos, ModeloAspectosInicial));
    v.FijarElementos(Estilos, CargarListaModelos(ArchivoEstilosAspectos, ""));
    // The aspect colour and style lookup reads the same lines.
    ListaEstilos = v.Elementos(Estilos);
    // The first line of each list becomes the selected text, so the order of lines in the file
    // decides the start-up design and aspect model.
    v.FijarTexto(Zodiaco, v.Elementos(Zodiaco).front());
    v.FijarTexto(Aspectos, v.Elementos(Aspectos).front());
    EnCambioInterno = antes;
}

// ---- Drawing surface ---------------------------------------------------------------------

TRect DistribuirPanelImagen(int anchoDatos, int anchoPantalla, int altoPantalla, int altoCliente, int altoNombre,
                            int altoVentana) {
    // altoCliente - altoVentana is minus the height of the window frame. With a 300 pixel data
    // column, a 1920 x 1080 screen, client 700, name field 30 and window 750, the width is 1620
    // and the height 1080 + 700 - 30 - 750 = 1000, giving the square (300, 0, 1300, 1000).
    int ancho = anchoPantalla - anchoDatos;
    int alto = altoPantalla + altoCliente - altoNombre - altoVentana;
    if (ancho > alto)
        ancho = alto;
    else
        alto = ancho;
    return TRect{anchoDatos, 0, anchoDatos + ancho, alto};
}

int LadoImagenCuadrada(int ancho, int alto) {
    // The floor of 10 keeps the bitmap from getting a zero or negative side when the panel has no
    // room.
    LadoPantalla = std::max(10, std::min(ancho, alto));
    return LadoPantalla;
}

void DibujarMuestraPaleta(Lienzo& lienzo) {
    if (ComposicionRueda.find('p') == std::string::npos) return;
    lienzo.Pen.Estilo = EstiloPluma::Clara;
    lienzo.Brush.Estilo = EstiloBrocha::Solida;
    for (int i = 1; i <= 16; ++i)
        for (int j = 1; j <= 16; ++j) {
            // i is the column and j the row, so the index runs from 0 to 255 along the rows:
            // column 3, row 2 shows colour 18 at (60, 40). Squares of 18 pixels at steps of 20
            // leave a gap of 2.
            lienzo.Brush.Color = ColorDePaleta(16 * (j - 1) + (i - 1));
            lienzo.FillRect({20 * i, 20 * j, 20 * i + 18, 20 * j + 18});
        }
    lienzo.Pen.Estilo = EstiloPluma::Solida;
}

// ---- Font notice --------------------------------------------------------------------------

bool DebeMostrarseAvisoFuente() {
    // Looks for the students file directly instead of reading ModoAlumnos, so the answer does not
    // depend on ProbarArchivosMarca having run.
    const fs::path trabajo = CarpetaTrabajo();
    return !ExisteArchivo(trabajo, ArchivoModoAlumnos) && !ExisteArchivo(trabajo, ArchivoFuenteInstalada);
}

bool ConfirmarFuenteInstalada() {
    try {
        // DebeMostrarseAvisoFuente tests only that this file exists; the word inside is not read
        // there.
        EscritorTexto escritor(CarpetaTrabajo() / ArchivoFuenteInstalada);
        escritor.EscribirLinea("installed");
        return escritor.Cerrar();
    } catch (const std::exception&) {
        return false;
    }
}

// ---- The natal-data file of the last session ---------------------------------------------

namespace {

// Compares the folders themselves, not their spelling, so a symbolic link or a path with ".."
// still matches. An error, such as a folder that does not exist, counts as different, and
// RecordarArchivoNatal then writes the full path.
bool MismaCarpeta(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

}  // namespace

bool RecordarArchivoNatal() {
    const std::string archivo = Recortar(ArchivoNatal);
    if (archivo.empty()) return false;
    const fs::path trabajo = CarpetaTrabajo();
    std::error_code ec;
    fs::path carpeta = RutaDe1252(Recortar(CarpetaNatal));
    if (carpeta.empty()) carpeta = trabajo;
    // Made absolute because a relative folder would point elsewhere when the next session starts
    // from another directory.
    carpeta = fs::absolute(carpeta, ec);
    const std::string linea = MismaCarpeta(carpeta, trabajo) ? archivo : RutaA1252(carpeta / RutaDe1252(archivo));
    return EscribirArchivoSeguro(trabajo / ArchivoUltimoNatal, linea + "\r\n");
}

// CarpetaNatal and ArchivoNatal are assigned only after every check has passed, so a failed
// recovery leaves the pair untouched.
bool RecuperarArchivoNatal() {
    std::string contenido;
    if (!LeerArchivo(CarpetaTrabajo() / ArchivoUltimoNatal, contenido)) return false;
    const std::vector<std::string> lineas = DividirLineas(contenido);
    const std::string linea = lineas.empty() ? std::string() : Recortar(lineas.front());
    // A NUL ends the name the system sees: the file tested would not be the one named.
    if (linea.empty() || linea.find('\0') != std::string::npos) return false;
    std::error_code ec;
    // Joining with an absolute path yields that path alone, so this one expression serves both
    // forms RecordarArchivoNatal writes: a bare name is looked up in the working folder and a full
    // path is taken as it is.
    const fs::path ruta = fs::absolute(CarpetaTrabajo() / RutaDe1252(linea), ec);
    if (ec || ruta.filename().empty() || !fs::is_regular_file(ruta, ec)) return false;
    std::string carpeta = RutaA1252(ruta.parent_path());
    // The folder must end in a slash because the file name is appended to it directly. The root
    // folder already has one and gets no second.
    if (carpeta.empty() || carpeta.back() != '/') carpeta += '/';
    CarpetaNatal = carpeta;
    ArchivoNatal = RutaA1252(ruta.filename());
    return true;
}

// ---- Creation and exit --------------------------------------------------------------------

// shell/camposnatales.h, whose LecturaRaton would clash with the chart
// painter's here: the coordinates of the start's fields are the sample place's.
void FijarLugarDeCoordenadas(const std::string& lugar);

// VistaPrincipal must be set, as it is dereferenced without a test. The order matters: folders
// before the files read from them, the surface before the models that draw on it, and the marker
// files before ModoBarkin is consulted.
void CrearPrincipal() {
    TGanchosPrincipal& g = GanchosPrincipal();
    TVistaPrincipal& v = *VistaPrincipal;
    LlamarGancho(g.ReservarBuferes);
    CrearCartasCompartidas();
    IniciarMemoria();
    // Set again here because LiberarPrincipal empties both names, and a later creation in the same
    // process would otherwise find them blank.
    ArchivoNatalPrincipal = "mgf.dat";
    ArchivoScriptLotes = "dibujos.scr";
    ReservarMemoriaAnillos();
    // From this line on LiberarPrincipal does its work; before it, that function returns at once.
    creado = true;
    AnchoPanelDatos = v.AnchoDatosNatales();
    AnchoClientePrincipal = v.AnchoCliente();
    AltoClientePrincipal = v.AltoCliente();
    RegistroAhora(true, *RegistroReloj);
    ListoParaDibujar = false;
    // Numbers are written and read with a decimal point, whatever the desktop says.
    std::setlocale(LC_NUMERIC, "C");
    // Must come before CarpetaDatos is copied into CarpetaScript and before the last session's
    // file is looked up.
    FijarCarpetas(CarpetaDatosArranque.empty() ? CarpetaPrograma() : CarpetaDatosArranque);
    CarpetaScript = CarpetaDatos;
    // "&Buscar" and "&Archivar" propose the file the last session used.
    RecuperarArchivoNatal();
    OpcionesCarta.Sideral = v.Marcado(UseSider) ? 1 : 0;
    OpcionesCarta.Helio = v.Marcado(UseHelio) ? 1 : 0;
    OpcionesCarta.Modo = v.Marcado(UseAR) ? ModoAscensionRecta : ModoEcliptica;
    v.FijarMarcado(PantallaenColor1, ModoColorPantalla == 2);
    ActualizarTitulosMenu();
    MarcarModoMenu();
    ListoParaDibujar = true;
    v.PrepararSuperficie();
    ParametrosPorDefecto();
    AplicarParametrosPagina();
    DisenoActual.clear();
    TituloDisenoActual.clear();
    CargarModelosIniciales(v.LienzoImagen());
    // Copied by hand: setting a combo box's text raises no change event, and EnCambioInterno was
    // up during the loading anyway.
    DisenoRueda = v.Texto(Zodiaco);
    ModeloAspectos = v.Texto(Aspectos);
    // The index is capped at the last known house system, and the caption takes only the first
    // four characters of its name.
    v.FijarTexto(casas, std::string(NombresSistemasCasas[std::min<int>(SistemaCasas, NumSistemasCasas - 1)]).substr(0, 4));
    if (g.IniciarModeloArmonograma) v.FijarTexto(DHComentario, g.IniciarModeloArmonograma(v.RejillaModelo()));
    v.FijarTexto(DHModelo, "");
    if (Lienzo* lienzo = v.LienzoImagen()) DibujarMuestraPaleta(*lienzo);
    ProbarArchivosMarca();
    OlvidarFichasEditadas();
    LeerFichaDeFormulario(*RegistroActual);
    RecordarFichaMostrada(*RegistroActual);
    FijarLugarDeCoordenadas(RegistroActual->LugarEnUso().Lugar);
    // Replaces the record just read from the form with the fixed one and shows it in the fields;
    // ProbarArchivosMarca above has set the flag by now.
    if (ModoBarkin) {
        FichaModoFijo(*RegistroActual);
        MostrarFichaEnFormulario(*RegistroActual);
        MostrarEdad(2.0);
    }
    // The research tables of the start may fail on their own files; the
    // program starts anyway.
    for (const auto* paso : {&g.CalcularTablaEventos, &g.TablaHoras}) {
        // The try stands inside the loop, so a failure in the event table is reported and the
        // table of hours is still attempted.
        try {
            LlamarGancho(*paso);
        } catch (const std::exception& e) {
            Plataforma().Mensaje(std::string("Error al preparar las tablas de inicio: ") + e.what(),
                                 TipoMensaje::Error, mbOK);
        }
    }
    // Called last, so that the palette sample and everything else drawn on the surface during the
    // start appears.
    v.ImagenCambiada();
}

void LiberarPrincipal() {
    if (!creado) return;
    // Cleared before anything is released, so a second call, even one made during the release,
    // returns at once and nothing is freed twice.
    creado = false;
    TGanchosPrincipal& g = GanchosPrincipal();
    ListoParaDibujar = false;
    OlvidarFichasEditadas();
    BorrarPaleta();
    ParametrosPagina.clear();
    DisenoActual.clear();
    LiberarCartasCompartidas();
    ArchivoNatalPrincipal.clear();
    ArchivoScriptLotes.clear();
    LiberarMemoria();
    LiberarMemoriaAnillos();
    // The buffers were reserved first in CrearPrincipal and go last, after the charts and the
    // memory.
    LlamarGancho(g.LiberarBuferes);
}

bool SalirPrincipal() {
    // With nothing created, or everything already released, leaving is allowed without asking, so
    // a second way out does not repeat the question.
    if (!creado) return true;
    // A refusal returns before anything is released, and the program goes on with its state
    // intact.
    if (!ConfirmarGuardarDatos()) return false;
    LiberarPrincipal();
    return true;
}

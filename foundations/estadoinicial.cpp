/*
 * Gives the shared settings their start values, counts and reads the set of points to draw, builds
 * file paths, and starts and releases the shared tables. FijarValoresIniciales already runs while
 * globals are being initialised, through kValoresFijados; IniciarMemoria comes later, resets the
 * options and runs the steps queued by RegistrarPasoDeMemoria, which LiberarMemoria undoes in
 * reverse. The point routines share PuntosDibujados: AjustarPuntosHelio saves and trims it,
 * RestaurarPuntos puts it back. The folders start empty, and while CarpetaDatos is empty
 * RutaEnCarpetaDatos returns bare names.
 */
#include "foundations/estadoinicial.h"

#include <system_error>
#include <utility>
#include <vector>

#include "foundations/dispositivo.h"
#include "foundations/registronatal.h"
#include "foundations/tablascompartidas.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

// Each point must be a single byte, since the point routines index the set byte by byte.
const char* const PuntosPorDefecto = "lhvtemîyYjNSsunpQ/"_cp;

// These strings must stay defined above kValoresFijados: globals of one file are initialised in
// order of definition, and its initialiser assigns to them.
std::string PuntosDibujados;
std::string PuntosNumerados;
std::string PuntosGuardados;
std::string NodosPlanetarios;
std::string PuntosReceptores;
std::string PuntosEmisores;
std::string DominiosArmonicos;

std::string DisenoRueda;
std::string ModeloAspectos;
std::string EspectroArmonico;
std::string ComposicionRueda;
std::string ClaveDiseno;
std::uint8_t ModoPantalla = 0;
std::string CuerposPatron;
bool IndicadorGrises = false;
std::string TextoGuante;

std::string PeriodoTransitos;
std::string EscalaOndas;
std::string ColorOndas;
std::string Fondos;
std::string SufijoArmonicosActivos;
int AnchoPanelDatos = 198;
int AnchoClientePrincipal = 640;
int AltoClientePrincipal = 480;
std::string ArchivoNatal;
std::string ArchivoGeoTexto;
std::string ArchivoGeoArbol;
std::string CarpetaCatalogo;

std::string CarpetaDatos;
std::string CarpetaArchivo;
std::string CarpetaHarmogramas;
std::string CarpetaNatal;
std::string CarpetaLugares;

void FijarValoresIniciales() {
    // Colour modes of the three targets: screen unset, printer in colour, bitmaps in black and white.
    ModoColorPantalla = 0;
    ModoColorImpresora = 2;
    ModoColorArchivo = 1;
    PuntosDibujados = PuntosPorDefecto;
    PuntosNumerados = PuntosPorDefecto;
    PuntosGuardados = PuntosPorDefecto;
    NodosPlanetarios.clear();
    PuntosReceptores = "lhvtemjsunp";
    PuntosEmisores = "lhvtemjsunp";
    // The Sun, then the classic bodies without the Sun and the outer planets.
    DominiosArmonicos = "e" + QuitarLetras("lhvemjsunp", "eunp");

    DisenoRueda = "5,3,3/1";
    ModeloAspectos = "clasicos";
    EspectroArmonico = "1:1:0,2:0.9:30,3:0.8:60,4:0.7:90,5:0.6:120,6:0.5:150";
    ComposicionRueda = "chrndzq";
    ClaveDiseno = "=*";
    ModoPantalla = 0;
    CuerposPatron = "lehvmjsunptGac";
    IndicadorGrises = false;
    TextoGuante.clear();

    PeriodoTransitos = "hoy-31:1:62:hvemjNsunp";
    EscalaOndas = "0.7";
    ColorOndas.clear();
    Fondos = "medio";
    SufijoArmonicosActivos.clear();
    AnchoPanelDatos = 198;
    AnchoClientePrincipal = 640;
    AltoClientePrincipal = 480;
    ArchivoNatal = "Cartas.dat";
    ArchivoGeoTexto = "geo.dat";
    ArchivoGeoArbol = "geo.tre";
    CarpetaCatalogo = "c:\\yale";
    CarpetaDatos.clear();
    CarpetaArchivo.clear();
    CarpetaHarmogramas.clear();
    CarpetaNatal.clear();
    CarpetaLugares.clear();

    FijarOpcionesPorDefecto();
    FijarValoresOpcionesIniciales();
    FijarValoresListaIniciales();
    NumLineasParametros = 0;
    FilaInicial = 1;
    FilaFinal = 0;
    ModoRango = false;
}

namespace {

// The start values hold from program start, before any window exists.
const bool kValoresFijados = (FijarValoresIniciales(), true);

constexpr const char* kInicioToken = "/$%|=^g.";

bool EsInicioToken(char c) { return std::string_view(kInicioToken).find(c) != std::string_view::npos; }

bool Contiene(const std::string& s, char c) { return s.find(c) != std::string::npos; }

// A function-local static is built on first use, so a global in another file may register a step
// before this file's own globals are initialised.
std::vector<std::pair<std::function<void()>, std::function<void()>>>& PasosDeMemoria() {
    static std::vector<std::pair<std::function<void()>, std::function<void()>>> pasos;
    return pasos;
}

}  // namespace

// ---- Point sets ---------------------------------------------------------------------

int ContarPuntos() {
    // A marker already counts as one character, hence the less one: the 18-character default set
    // with 3 selection points gives 18 + 3 - 1 = 20. An empty list takes its marker off the count.
    int n = static_cast<int>(PuntosDibujados.size());
    if (Contiene(PuntosDibujados, '/')) n += NumPuntosSeleccion - 1;
    if (Contiene(PuntosDibujados, '*')) n += NumeroEstrellas - 1;
    return n;
}

std::string PuntoEnPosicion(int k) {
    const std::string ninguno(1, '\0');
    if (k < 1) return ninguno;
    const std::string& set = PuntosDibujados;
    const char c = k <= static_cast<int>(set.size()) ? set[static_cast<std::size_t>(k - 1)] : '*';
    if (c != '/' && c != '*' && c != '%' && c != ' ') return std::string(1, c);
    // Expanded entries are numbered after the set's own letters.
    int letras = 0;
    for (char x : set)
        if (x != '/' && x != '*' && x != '%') ++letras;
    // The default set has 17 letters before "/", so position 18 gives j = 1, the first selection
    // entry, and position 20 gives j = 3. Markers must follow the letters for positions to line up
    // with ContarPuntos.
    int j = k - letras;
    if (j < 1) return ninguno;
    if (Contiene(set, '/')) {
        if (j <= NumPuntosSeleccion) return ListaSeleccionPuntos[static_cast<std::size_t>(j)];
        j -= NumPuntosSeleccion;
    }
    if (j <= NumeroEstrellas) {
        // The star index goes low byte first: 300 becomes 44 and 1.
        std::string s = "*";
        s += static_cast<char>(j % 256);
        s += static_cast<char>(j / 256);
        return s;
    }
    return ninguno;
}

int ContarTokensPuntos(const std::string& texto) {
    int n = 0;
    std::size_t i = 0;
    while (i < texto.size()) {
        if (EsInicioToken(texto[i])) {
            // A marker with fewer than three characters after it is not counted and ends the scan;
            // "l/abch" gives 3 tokens.
            if (i + 4 <= texto.size()) ++n;
            i += 4;
        } else {
            ++n;
            ++i;
        }
    }
    return n;
}

std::string TokenPuntos(const std::string& texto, int n) {
    std::size_t i = 0;
    for (int k = 1; i < texto.size(); ++k) {
        const std::size_t largo = EsInicioToken(texto[i]) ? 4 : 1;
        if (k == n) return texto.substr(i, largo);
        i += largo;
    }
    return {};
}

void AjustarPuntosHelio(const TOpcionesCarta& r) {
    // Saved before the early return, so RestaurarPuntos also works when nothing is trimmed. A
    // second call before restoring would save the already trimmed set.
    PuntosGuardados = PuntosDibujados;
    if (Round(ArmonicoActual) % 2 == 1) return;
    std::string& s = PuntosDibujados;
    // "e" or "t" goes only when the other is present, so a set with just one of them keeps it.
    if (r.Helio != 0) {
        if (Contiene(s, 't')) std::erase(s, 'e');
    } else if (Contiene(s, 'e')) {
        std::erase(s, 't');
    }
    if (Contiene(s, 'N')) std::erase(s, 'S');
}

void RestaurarPuntos() { PuntosDibujados = PuntosGuardados; }

// ---- Folders and file names ----------------------------------------------------------

std::string CarpetaPrograma() {
    std::string s = CarpetaEjecutable().string();
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

std::filesystem::path CarpetaTrabajo() {
    std::error_code ec;
    auto p = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path(".") : p;
}

void FijarCarpetas(const std::string& ruta) {
    CarpetaDatos = ruta;
    CarpetaArchivo = ruta;
    CarpetaHarmogramas = ruta;
    CarpetaNatal = ruta;
    CarpetaLugares = ruta;
}

namespace {

// The last part of a name after any "/", "\" or drive letter.
std::string NombreSinCarpeta(const std::string& nombre) {
    const auto p = nombre.find_last_of("/\\:");
    return p == std::string::npos ? nombre : nombre.substr(p + 1);
}

}  // namespace

std::string RutaEnCarpetaDatos(const std::string& nombre) {
    const std::string archivo = NombreSinCarpeta(Recortar(nombre));
    const std::string carpeta = Recortar(CarpetaDatos);
    if (carpeta.empty()) return archivo;
    if (archivo.empty()) return UnirCarpetaYArchivo(carpeta, archivo);
    return BuscarArchivo(std::filesystem::path(carpeta), archivo).string();
}

std::string UnirCarpetaYArchivo(const std::string& carpeta, const std::string& archivo) {
    std::string c = Recortar(carpeta);
    const std::string a = Recortar(archivo);
    for (char& ch : c)
        if (ch == '\\') ch = '/';
    while (c.size() > 1 && c.back() == '/') c.pop_back();
    if (c.empty()) return a;
    if (c == "/") return "/" + a;
    return c + "/" + a;
}

std::filesystem::path CarpetaFija(const std::string& original, bool crear) {
    // Closing separators go first, or NombreSinCarpeta would find an empty name: "c:\yale\" gives
    // "yale". A bare "c:\" leaves no name and gives the working folder itself.
    std::string s = Recortar(original);
    while (!s.empty() && (s.back() == '\\' || s.back() == '/')) s.pop_back();
    std::string nombre = NombreSinCarpeta(s);
    if (nombre == "." || nombre == "..") nombre.clear();
    std::filesystem::path p = CarpetaTrabajo();
    if (!nombre.empty()) p /= nombre;
    if (crear) {
        std::error_code ec;
        // A failure here is dropped and the path is returned all the same, so the caller learns
        // nothing of it.
        std::filesystem::create_directories(p, ec);
    }
    return p;
}

// ---- Start-up and exit -----------------------------------------------------------------

void RegistrarPasoDeMemoria(std::function<void()> iniciar, std::function<void()> liberar) {
    PasosDeMemoria().emplace_back(std::move(iniciar), std::move(liberar));
}

// Registered steps run last, in order of registration, so they may rely on the options, natal list
// and shared tables. A step must not register another while it runs: growing the vector would
// invalidate the loop.
void IniciarMemoria() {
    (void)kValoresFijados;
    FijarOpcionesPorDefecto();
    VaciarParametros();
    IniciarListaNatal();
    IniciarTablasCompartidas();
    TextoGuante.clear();
    for (auto& [iniciar, liberar] : PasosDeMemoria())
        if (iniciar) iniciar();
}

void LiberarMemoria() {
    // The steps run while the natal list and shared tables still exist. They stay registered, so a
    // later IniciarMemoria runs them again.
    auto& pasos = PasosDeMemoria();
    for (auto it = pasos.rbegin(); it != pasos.rend(); ++it)
        if (it->second) it->second();
    TextoGuante.clear();
    LiberarTablasCompartidas();
    LiberarListaNatal();
    VaciarParametros();
}

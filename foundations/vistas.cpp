/*
 * Sends choices, progress reports and picture pages to whichever window has plugged itself into
 * the global hooks, with a fallback when a hook is empty. Menu files become "label@target"
 * entries; the target picked either opens another menu or gives the design file and title. A
 * progress run lasts from MostrarProgreso to OcultarProgreso, and a cancellation is heard only
 * within it. The viewer loop draws a page, shows it and prints it through the same callback. The
 * state is held in plain globals, without locking.
 */
#include "foundations/vistas.h"

#include <algorithm>

#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

bool MenuCancelado = false;
bool OpcionCancelada = false;
TFuncionMostrarMenu GanchoMostrarMenu;

bool ProgresoPulsado = false;
TVistaProgreso* VistaProgreso = nullptr;

bool ImprimirVisor = false;
TVistaVisor* VistaVisor = nullptr;

namespace {

// Letters the platform's choice offers when the items have none of their own.
constexpr const char* LetrasSustitutas = "abcdefghijklmnopqrstuvwxyz0123456789";

// Through the platform's lettered choice: the index of the first item whose
// letter was answered, or -1.
int ElegirPorPlataforma(const std::string& asunto, const std::vector<std::string>& items,
                        const std::vector<char>& letras) {
    // An answer of 0 is a cancellation; a letter that matches no item also gives -1 but leaves
    // MenuCancelado false. When two items share a letter, the first one wins.
    std::string texto;
    for (const auto& item : items) texto += item + ";";
    const char c = Plataforma().Elegir(asunto, texto);
    MenuCancelado = (c == 0);
    if (c == 0) return -1;
    for (std::size_t i = 0; i < letras.size(); ++i)
        if (letras[i] == c) return static_cast<int>(i);
    return -1;
}

}  // namespace

// ---- Choice window -------------------------------------------------------------------

std::vector<std::string> PartirOpciones(char separador, const std::string& opciones) {
    std::vector<std::string> piezas;
    std::size_t inicio = 0;
    // Each search restarts just past the last separator, so "a; b;c" gives "a" and "b", and two
    // separators in a row give an empty piece.
    for (std::size_t p = opciones.find(separador); p != std::string::npos; p = opciones.find(separador, inicio)) {
        piezas.push_back(Recortar(opciones.substr(inicio, p - inicio)));
        inicio = p + 1;
    }
    return piezas;
}

int ElegirOpcion(char separador, const std::string& asunto, const std::string& opciones, char& letra) {
    // The outputs are set for the no-choice case first, so both returns of 1 for no choice leave
    // letra at the first character of the untrimmed text.
    letra = opciones.empty() ? '\0' : opciones[0];
    OpcionCancelada = true;
    const auto piezas = PartirOpciones(separador, opciones);
    if (piezas.empty()) return 1;
    int elegido;
    if (GanchoMostrarMenu) {
        std::vector<std::string> items;
        for (const auto& p : piezas) items.push_back("&" + p);
        elegido = GanchoMostrarMenu("Seleccione " + asunto, items, false);
    } else {
        std::vector<char> letras;
        for (const auto& p : piezas) letras.push_back(p.empty() ? '\0' : p[0]);
        elegido = ElegirPorPlataforma(asunto, piezas, letras);
    }
    // An index outside the list counts as no choice, just like -1. With "z:Cancelar;t:Serie
    // Temporal;" index 1 gives letra 't' and result 2.
    if (elegido < 0 || elegido >= static_cast<int>(piezas.size())) return 1;
    OpcionCancelada = false;
    letra = piezas[elegido].empty() ? '\0' : piezas[elegido][0];
    return elegido + 1;
}

// ---- Quick menu ----------------------------------------------------------------------

void LeerMenu(const std::string& archivo, std::string& titulo, std::size_t maxTitulo,
              std::vector<std::string>& lista) {
    lista.clear();
    titulo = CortarTexto(archivo, maxTitulo);
    // Menu names come from menu files: a bare name in the working folder.
    const std::string nombre = NombreSeguro(Recortar(archivo));
    if (nombre.empty()) return;
    const fs::path ruta = BuscarArchivo(CarpetaTrabajo(), nombre);
    std::string contenido;
    std::error_code ec;
    // By now lista is empty and titulo holds the file name, so a return here still leaves both
    // outputs usable. The error_code form keeps the file check from throwing.
    if (!fs::is_regular_file(ruta, ec) || !LeerArchivo(ruta, contenido)) return;
    for (const auto& l : DividirLineas(contenido)) {
        // The cut to 255 comes before the trim, so leading blanks use up part of the limit. When
        // several lines lack "@", the last one stays as the title.
        const std::string linea = Recortar(CortarTexto(l, 255));
        if (linea.find('@') != std::string::npos)
            lista.push_back(" " + linea);
        else
            titulo = CortarTexto(linea, maxTitulo);
    }
}

bool ElegirDeMenu(const std::string& titulo, const std::vector<std::string>& lista, bool mostrarEsc,
                  std::size_t maxLargo, std::string& destino) {
    std::vector<std::string> etiquetas;
    for (const auto& e : lista) etiquetas.push_back(Recortar(e.substr(0, e.find('@'))));
    int elegido;
    if (GanchoMostrarMenu) {
        // The final return reads MenuCancelado, so a value left by an earlier menu must be cleared
        // here; the platform path sets it itself.
        MenuCancelado = false;
        elegido = GanchoMostrarMenu(titulo, etiquetas, mostrarEsc);
    } else {
        std::vector<std::string> items;
        std::vector<char> letras;
        const std::string sustitutas = LetrasSustitutas;
        // The letters run out at 36, so later entries are not offered on this path, while the hook
        // gets them all.
        for (std::size_t i = 0; i < etiquetas.size() && i < sustitutas.size(); ++i) {
            items.push_back(std::string(1, sustitutas[i]) + ":" + etiquetas[i]);
            letras.push_back(sustitutas[i]);
        }
        elegido = ElegirPorPlataforma(titulo, items, letras);
    }
    if (elegido < 0 || elegido >= static_cast<int>(lista.size())) return false;
    const std::string& entrada = lista[elegido];
    // The entry " Natal@rueda:Carta" was shown as "Natal" and gives "rueda:Carta". Without an "@",
    // npos + 1 wraps to 0 and the whole entry is taken.
    destino = CortarTexto(entrada.substr(entrada.find('@') + 1), std::min<std::size_t>(maxLargo, 255));
    return !MenuCancelado;
}

void MostrarMenuArchivo(const std::string& archivo, bool mostrarEsc, bool& cancelado, std::string& resultado) {
    resultado.clear();
    std::string titulo;
    std::vector<std::string> lista;
    LeerMenu(archivo, titulo, 255, lista);
    // The message leaves as an ordinary result, not as a cancellation, so MenuRapido ends with it
    // as the title.
    if (lista.size() < 2) {
        resultado = "archivo de menú vacío"_cp;
        cancelado = false;
        return;
    }
    std::string destino;
    const bool ok = ElegirDeMenu("Menú Rápido: "_cp + titulo, lista, mostrarEsc, 255, destino);
    cancelado = !ok;
    resultado = ok ? Recortar(destino) : std::string();
}

void MenuRapido(std::string& archivoDiseno, std::size_t maxLargo, bool mostrarEsc, std::string& titulo,
                bool& cancelado) {
    cancelado = false;
    archivoDiseno = "dibujos.scr";
    std::string menu = "rapido.men";
    do {
        // A target such as "<otro.men" names a sub-menu: the mark is dropped before the file is
        // looked up, and the loop ends at the first target without one.
        if (!menu.empty() && menu[0] == '<') menu.erase(0, 1);
        std::string resultado;
        MostrarMenuArchivo(menu, mostrarEsc, cancelado, resultado);
        // On cancelling, titulo keeps the caller's text and archivoDiseno is already
        // "dibujos.scr".
        if (cancelado) return;
        menu = resultado.empty() ? std::string("rapido.men") : resultado;
    } while (menu[0] == '<');
    std::string resto = menu;
    // Only the first colon splits: "rueda:Carta natal" gives "rueda.scr" and "Carta natal", while
    // ":Carta natal" keeps "dibujos.scr".
    const auto dosPuntos = resto.find(':');
    if (dosPuntos != std::string::npos) {
        std::string archivo = CortarTexto(NombreSeguro(Recortar(resto.substr(0, dosPuntos))), maxLargo);
        if (!archivo.empty()) {
            if (archivo.find('.') == std::string::npos) archivo += ".scr";
            archivoDiseno = archivo;
        }
        resto = resto.substr(dosPuntos + 1);
    }
    titulo = Recortar(resto);
}

// ---- Progress window -----------------------------------------------------------------

namespace {
// These track the run even when no window is plugged in. The count is not reset between runs, so
// callers compare two readings of it.
bool progresoEnCurso = false;
bool cancelacionPedida = false;
long long cancelaciones = 0;
}  // namespace

void MostrarProgreso(const std::string& titulo) {
    // A caption changed during the run keeps a cancellation already asked.
    if (!progresoEnCurso) cancelacionPedida = false;
    progresoEnCurso = true;
    if (VistaProgreso) VistaProgreso->Mostrar(titulo);
}

void AvanzarProgreso(int porcentaje) {
    if (VistaProgreso) VistaProgreso->Posicion(std::clamp(porcentaje, 0, 100));
}

void OcultarProgreso() {
    progresoEnCurso = false;
    cancelacionPedida = false;
    if (VistaProgreso) VistaProgreso->Ocultar();
}

bool ProgresoCancelado() {
    // Atender may call PedirCancelacion before it returns, so the flag is read only afterwards.
    // Once a cancellation is noted, the window is not asked again.
    if (progresoEnCurso && !cancelacionPedida && VistaProgreso) VistaProgreso->Atender();
    return cancelacionPedida;
}

void PedirCancelacion() {
    // A press outside a run is dropped and not counted.
    if (!progresoEnCurso) return;
    cancelacionPedida = true;
    ++cancelaciones;
}

long long CancelacionesPedidas() { return cancelaciones; }

TProgresoSustituto::TProgresoSustituto(int cancelarEn) : CancelarEn(cancelarEn), anterior_(VistaProgreso) {
    VistaProgreso = this;
}

TProgresoSustituto::~TProgresoSustituto() {
    // Restores the previous view only if this one is still installed, so a view plugged in later
    // is not displaced.
    if (VistaProgreso == this) VistaProgreso = anterior_;
}

void TProgresoSustituto::Mostrar(const std::string& titulo) { Titulos.push_back(titulo); }

void TProgresoSustituto::Posicion(int porcentaje) {
    UltimaPosicion = porcentaje;
    // With CancelarEn at 50, a gauge of 49 does nothing and 50 cancels; each later value from 50
    // up counts as another press while the run lasts.
    if (CancelarEn >= 0 && porcentaje >= CancelarEn) PedirCancelacion();
}

void TProgresoSustituto::Ocultar() {}

// ---- Picture viewer ------------------------------------------------------------------

Lienzo* LienzoVisor() { return VistaVisor ? VistaVisor->LienzoDibujo() : nullptr; }

namespace {

// Needs VistaVisor to be set, which MostrarEnVisor checks first. Declining the dialog leaves
// ImprimirVisor true, so the viewer comes back.
void ImprimirPaginaDeVisor(const std::function<void(TDispositivo&)>& dibujar) {
    const OpcionesImpresion opciones = Plataforma().DialogoImprimir(OpcionesImpresion{});
    if (!opciones.Aceptado) return;
    auto doc = VistaVisor->AbrirImpresion(opciones);
    if (!doc) {
        Plataforma().Mensaje("No se pudo iniciar la impresión"_cp, TipoMensaje::Error);
        return;
    }
    TDispositivo d;
    PrepararImpresora(d, *doc);
    // Copied only after PrepararImpresora has filled d, so drawing code that reads the global sees
    // the printer record.
    DispositivoActual = d;
    try {
        dibujar(d);
    } catch (...) {
        // A page that fails halfway is aborted rather than finished, and the error goes on to the
        // caller.
        doc->Abortar();
        throw;
    }
    if (!doc->Terminar()) Plataforma().Mensaje("No se pudo terminar la impresión"_cp, TipoMensaje::Error);
}

}  // namespace

void MostrarEnVisor(const TDispositivo& pantalla, const std::function<void(TDispositivo&)>& dibujar) {
    ConservarDispositivo restaurar;
    do {
        // A fresh copy each round keeps changes made by dibujar, or by a printed page, out of the
        // next screen drawing.
        TDispositivo d = pantalla;
        DispositivoActual = d;
        dibujar(d);
        // Without a viewer the page is drawn once, and ImprimirVisor is cleared so no stale
        // request to print remains.
        if (!VistaVisor) {
            ImprimirVisor = false;
            break;
        }
        VistaVisor->MostrarModal();
        if (ImprimirVisor) ImprimirPaginaDeVisor(dibujar);
    } while (ImprimirVisor);
}

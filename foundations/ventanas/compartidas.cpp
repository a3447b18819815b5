/*
 * Keeps the state shared by the menus, the progress window, the picture viewer and the search
 * dialog, and runs their logic apart from the windows. The windows are reached through hooks and
 * view pointers that may be empty: a choice then goes to the platform's lettered question,
 * progress calls do nothing, a picture is drawn once and a search returns mrCancel. ElegirOpcion
 * and ElegirDeMenu carry the choices; a caller of ElegirOpcion has to read OpcionCancelada before
 * the next question overwrites it. Search conditions stay in memory between searches and are
 * copied by BuscarPorTexto to the end of TablaParametros.
 */
#include "foundations/ventanas/compartidas.h"

#include <algorithm>
#include <cstdio>

#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "platform/mapabits.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"

bool MenuCancelado = false;
bool OpcionCancelada = false;
TFuncionMostrarMenu GanchoMostrarMenu;
std::function<int(std::string&)> GanchoElegirArmonico;

bool ProgresoPulsado = false;
TVistaProgreso* VistaProgreso = nullptr;

bool ImprimirVisor = false;
TVistaVisor* VistaVisor = nullptr;

TAjustesBusqueda AjustesBusqueda;
bool BusquedaIniciada = false;
std::string TextoBusqueda;
std::vector<TFilaCondicion> CondicionesBusqueda;
const std::array<const char*, ColumnasCondicion> TitulosCondicion = {
    " Desde (planeta) ", " Hasta (planeta) ", " Rango (grados) ", " Mn ", " Mx ", " Dv "};
TVistaBusqueda* VistaBusqueda = nullptr;

namespace {

std::string Corte(const std::string& s, std::size_t n) { return s.size() > n ? s.substr(0, n) : s; }

// Letters the platform's choice offers when the items have none of their own.
constexpr const char* LetrasSustitutas = "abcdefghijklmnopqrstuvwxyz0123456789";

// Through the platform's lettered choice: the index of the first item whose
// letter was answered, or -1.
int ElegirPorPlataforma(const std::string& asunto, const std::vector<std::string>& items,
                        const std::vector<char>& letras) {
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
    // A piece counts only when a separator follows it: "a,b," gives two pieces and "a,b" only "a".
    // Empty pieces stay in, so positions match the text.
    std::vector<std::string> piezas;
    std::size_t inicio = 0;
    for (std::size_t p = opciones.find(separador); p != std::string::npos; p = opciones.find(separador, inicio)) {
        piezas.push_back(Recortar(opciones.substr(inicio, p - inicio)));
        inicio = p + 1;
    }
    return piezas;
}

// Returns the position from 1 and puts the item's first character in letra: the second of
// "z:Zodiacal,d:Domal," gives 2 and 'd'. A cancelled question returns 1 as well, with the first
// character of opciones, so only OpcionCancelada tells the two apart.
int ElegirOpcion(char separador, const std::string& asunto, const std::string& opciones, char& letra) {
    letra = opciones.empty() ? '\0' : opciones[0];
    // Stays true through the early returns below; only a valid index clears it.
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
    if (elegido < 0 || elegido >= static_cast<int>(piezas.size())) return 1;
    OpcionCancelada = false;
    letra = piezas[elegido].empty() ? '\0' : piezas[elegido][0];
    return elegido + 1;
}

// ---- Quick menu ----------------------------------------------------------------------

void LeerMenu(const std::string& archivo, std::string& titulo, std::size_t maxTitulo,
              std::vector<std::string>& lista) {
    lista.clear();
    // The file name serves as title until a line without '@' replaces it; if several do, the last
    // one wins. A file that cannot be read leaves the list empty.
    titulo = Corte(archivo, maxTitulo);
    if (Recortar(archivo).empty()) return;
    const fs::path ruta = BuscarArchivo(CarpetaTrabajo(), archivo);
    std::string contenido;
    std::error_code ec;
    if (!fs::is_regular_file(ruta, ec) || !LeerArchivo(ruta, contenido)) return;
    for (const auto& l : DividirLineas(contenido)) {
        const std::string linea = Recortar(Corte(l, 255));
        if (linea.find('@') != std::string::npos)
            lista.push_back(" " + linea);
        else
            titulo = Corte(linea, maxTitulo);
    }
}

bool ElegirDeMenu(const std::string& titulo, const std::vector<std::string>& lista, bool mostrarEsc,
                  std::size_t maxLargo, std::string& destino) {
    std::vector<std::string> etiquetas;
    for (const auto& e : lista) etiquetas.push_back(Recortar(e.substr(0, e.find('@'))));
    int elegido;
    if (GanchoMostrarMenu) {
        // Cleared here because the result below depends on it and the value may come from an
        // earlier menu.
        MenuCancelado = false;
        elegido = GanchoMostrarMenu(titulo, etiquetas, mostrarEsc);
    } else {
        std::vector<std::string> items;
        std::vector<char> letras;
        const std::string sustitutas = LetrasSustitutas;
        // One letter or digit for each entry, so this way offers at most 36 entries.
        for (std::size_t i = 0; i < etiquetas.size() && i < sustitutas.size(); ++i) {
            items.push_back(std::string(1, sustitutas[i]) + ":" + etiquetas[i]);
            letras.push_back(sustitutas[i]);
        }
        elegido = ElegirPorPlataforma(titulo, items, letras);
    }
    if (elegido < 0 || elegido >= static_cast<int>(lista.size())) return false;
    const std::string& entrada = lista[elegido];
    // For "Natal@natal:Carta" the label is "Natal" and the destination "natal:Carta". Without '@'
    // find gives npos, npos + 1 wraps to 0 and the whole entry is taken.
    destino = Corte(entrada.substr(entrada.find('@') + 1), std::min<std::size_t>(maxLargo, 255));
    // A valid index still fails when MenuCancelado was set meanwhile; destino is already written
    // then, so callers must go by the result.
    return !MenuCancelado;
}

void MostrarMenuArchivo(const std::string& archivo, bool mostrarEsc, bool& cancelado, std::string& resultado) {
    resultado.clear();
    std::string titulo;
    std::vector<std::string> lista;
    LeerMenu(archivo, titulo, 255, lista);
    // A menu of one entry counts as empty too. The notice is returned as a normal result, and
    // MenuRapido ends up with it as titulo.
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

// Follows menus until an entry that does not start with '<': "<cartas.men" opens that menu, while
// "natal:Carta" ends with archivoDiseno "natal.scr" and titulo "Carta". An entry without ':' is
// all title and keeps "dibujos.scr". On cancel titulo is not touched.
void MenuRapido(std::string& archivoDiseno, std::size_t maxLargo, bool mostrarEsc, std::string& titulo,
                bool& cancelado) {
    cancelado = false;
    archivoDiseno = "dibujos.scr";
    std::string menu = "rapido.men";
    do {
        if (!menu.empty() && menu[0] == '<') menu.erase(0, 1);
        std::string resultado;
        MostrarMenuArchivo(menu, mostrarEsc, cancelado, resultado);
        if (cancelado) return;
        // The replacement keeps menu from being empty, which the test of menu[0] below relies on.
        menu = resultado.empty() ? std::string("rapido.men") : resultado;
    } while (menu[0] == '<');
    std::string resto = menu;
    const auto dosPuntos = resto.find(':');
    if (dosPuntos != std::string::npos) {
        std::string archivo = Corte(Recortar(resto.substr(0, dosPuntos)), maxLargo);
        if (archivo.find('.') == std::string::npos) archivo += ".scr";
        archivoDiseno = archivo;
        resto = resto.substr(dosPuntos + 1);
    }
    titulo = Recortar(resto);
}

// ---- Progress window -----------------------------------------------------------------

void MostrarProgreso(const std::string& titulo) {
    if (VistaProgreso) VistaProgreso->Mostrar(titulo);
}

void AvanzarProgreso(int porcentaje) {
    if (VistaProgreso) VistaProgreso->Posicion(std::clamp(porcentaje, 0, 100));
}

void OcultarProgreso() {
    if (VistaProgreso) VistaProgreso->Ocultar();
}

// ---- Picture viewer ------------------------------------------------------------------

Lienzo* LienzoVisor() { return VistaVisor ? VistaVisor->LienzoDibujo() : nullptr; }

namespace {

// Puts DispositivoActual back when MostrarEnVisor ends, also when dibujar throws.
struct RestaurarDispositivo {
    TDispositivo guardado = DispositivoActual;
    ~RestaurarDispositivo() { DispositivoActual = guardado; }
};

void ImprimirPaginaDeVisor(const std::function<void(TDispositivo&)>& dibujar) {
    const OpcionesImpresion opciones = Plataforma().DialogoImprimir(OpcionesImpresion{});
    if (!opciones.Aceptado) return;
    auto doc = CrearLienzoImpresion(opciones);
    if (!doc) {
        Plataforma().Mensaje("No se pudo iniciar la impresión"_cp, TipoMensaje::Error);
        return;
    }
    TDispositivo d;
    PrepararImpresora(d, *doc);
    // Drawing code that reads the global must see the printer during the page; MostrarEnVisor sets
    // it to the screen again on its next pass or restores it on leaving.
    DispositivoActual = d;
    try {
        dibujar(d);
    } catch (...) {
        // A drawing that fails halfway must not be finished as a good document, so the job is
        // aborted before the exception goes on.
        doc->Abortar();
        throw;
    }
    if (!doc->Terminar()) Plataforma().Mensaje("No se pudo terminar la impresión"_cp, TipoMensaje::Error);
}

}  // namespace

void MostrarEnVisor(const TDispositivo& pantalla, const std::function<void(TDispositivo&)>& dibujar) {
    RestaurarDispositivo restaurar;
    do {
        // Each pass starts from a fresh copy of pantalla, so what dibujar changes in d does not
        // carry over to the redraw after printing.
        TDispositivo d = pantalla;
        DispositivoActual = d;
        dibujar(d);
        if (!VistaVisor) {
            ImprimirVisor = false;
            break;
        }
        VistaVisor->MostrarModal();
        if (ImprimirVisor) ImprimirPaginaDeVisor(dibujar);
    } while (ImprimirVisor);
}

// ---- Search dialog -------------------------------------------------------------------

void IniciarBusqueda() {
    // The two search functions call this only while BusquedaIniciada is false; later searches find
    // the text and rows as they were left.
    TextoBusqueda = ":P:";
    CondicionesBusqueda.assign(FilasCondicion, TFilaCondicion{});
    BusquedaIniciada = true;
}

std::string LineaCondicion(const TFilaCondicion& fila) {
    // Empty cells keep their separator, so a value stays in its column: "e", "l" and four empty
    // cells give "e |l | | | |".
    std::string linea;
    for (int c = 0; c < ColumnasCondicion; ++c) {
        if (c > 0) linea += " |";
        linea += Recortar(fila[c]);
    }
    return linea;
}

namespace {

// The block of condition lines the last call stored, to replace it next time
// when it is still the end of the table.
int bloqueInicio = 0;
std::vector<std::string> bloqueLineas;

}  // namespace

void GuardarCondiciones(const std::vector<TFilaCondicion>& filas) {
    const int finBloque = bloqueInicio + static_cast<int>(bloqueLineas.size()) - 1;
    // The block is removed only if it still ends the table and its text is unchanged; otherwise
    // its lines stay and the new block follows them.
    if (!bloqueLineas.empty() && bloqueInicio >= 1 && finBloque == NumLineasParametros) {
        bool intacto = true;
        for (int i = 0; i < static_cast<int>(bloqueLineas.size()); ++i)
            intacto = intacto && TablaParametros[bloqueInicio + i] == bloqueLineas[i];
        if (intacto) {
            for (int i = bloqueInicio; i <= finBloque; ++i) TablaParametros[i].clear();
            NumLineasParametros = bloqueInicio - 1;
        }
    }
    bloqueLineas.clear();

    const int n = NumLineasParametros;
    FilaInicial = n + 1;
    // One below FilaInicial means an empty range, which is what remains when every row is blank.
    FilaFinal = n;
    int rechazadas = 0;
    for (const auto& fila : filas) {
        const bool vacia = std::all_of(fila.begin(), fila.end(), [](const std::string& c) { return Recortar(c).empty(); });
        if (vacia) continue;
        if (FilaFinal >= MaxLineasParametros) {
            ++rechazadas;
            continue;
        }
        ++FilaFinal;
        TablaParametros[FilaFinal] = Corte(LineaCondicion(fila), LargoLineaParametro);
        bloqueLineas.push_back(TablaParametros[FilaFinal]);
    }
    bloqueInicio = FilaInicial;
    // The count covers the condition lines, so nothing appended later lands on them.
    NumLineasParametros = std::max(NumLineasParametros, FilaFinal);
    if (rechazadas > 0) {
        Plataforma().Mensaje("No hay sitio en las 60 líneas de opciones para "_cp + std::to_string(rechazadas) +
                                 (rechazadas == 1 ? " condición de búsqueda: no se guarda."_cp
                                                  : " condiciones de búsqueda: no se guardan."_cp),
                             TipoMensaje::Aviso);
    }
}

std::array<int, ColumnasCondicion> AnchoColumnasBusqueda(int ancho) {
    static const int pesos[ColumnasCondicion] = {4, 4, 6, 1, 1, 1};
    std::array<int, ColumnasCondicion> r{};
    // The weights add up to 17. For ancho 340 the columns get 79, 79, 119, 19, 19 and 19: 80, 120
    // or 20 less one pixel each.
    for (int c = 0; c < ColumnasCondicion; ++c)
        r[c] = static_cast<int>(Round(pesos[c] / 17.0 * ancho)) - 1;
    return r;
}

std::string TextoRegistroEncontrado(const TRegistroNatal& r) {
    return Corte(r.Nombre + " | " + r.Hora + " | " + r.Fecha + " | " + r.LugarEnUso().Lugar + " | " + r.Comentario, 218);
}

int BuscarPorTexto(const std::string& archivo, const std::string& titulo, std::string& texto) {
    if (!BusquedaIniciada) IniciarBusqueda();
    const int r = VistaBusqueda ? VistaBusqueda->PorTexto(archivo, titulo) : mrCancel;
    texto = Corte(Recortar(TextoBusqueda), 80);
    // Done whatever the dialog answered, so FilaInicial and FilaFinal describe the current rows
    // after a cancelled search too.
    GuardarCondiciones(CondicionesBusqueda);
    return r;
}

int BuscarPorCondiciones(const TRegistroNatal& r, const std::string& archivo, const std::string& titulo) {
    if (!BusquedaIniciada) IniciarBusqueda();
    if (!VistaBusqueda) return mrCancel;
    return VistaBusqueda->PorCondiciones(TextoRegistroEncontrado(r), archivo, titulo);
}

// ---- Help menus of the search dialog -------------------------------------------------

bool AyudaPunto(int columna, int fila, std::string& celda, std::string& celdaClases) {
    const std::string asunto = std::string(columna == 0 ? "Desde" : "Hasta") + " el punto";
    char l;
    ElegirOpcion(',', asunto,
                 "G:0 Aries,e:Sol,l:Luna,h:Mercurio,v:Venus,m:Marte,j:Júpiter,s:Saturno,N:Nodo,u:Urano,"
                 "n:Neptuno,p:Plutón,a:Ascendente,c:M. C.,L:todos,D:Armónico Dominante,r:Vector Armónico,"
                 "z:Punta del VA,M:mín. distancia,"_cp,
                 l);
    if (OpcionCancelada) return false;  // a cancelled question leaves the cell as it was
    // The row number goes into the code: for fila 3, 'D' gives "D1-12/3[lhvemjs]" and 'r' gives
    // "R3[lhvemjs]".
    const std::string r = std::to_string(fila);
    switch (l) {
        case 'L': celda = "l,h,v,e,m,j,s,u,n,p"; break;
        case 'D':
            celda = "D1-12/" + r + "[lhvemjs]";
            celdaClases = "12";
            break;
        case 'r': celda = "R" + r + "[lhvemjs]"; break;
        case 'z': celda = "@" + r + "[lhvemjs]"; break;
        case 'M': celda = "M1/" + r + "[lhvemjsunp]"; break;
        // For the remaining items the letter is itself the cell code: Sol gives "e".
        default: celda = std::string(1, l); break;
    }
    return true;
}

namespace {

// The order must match the list of signs asked in AyudaRango, which takes the code by position.
const char* const CodigosSignos[12] = {"ar", "ta", "ge", "ca", "le", "vi", "li", "es", "sa", "cp", "ac", "pi"};
const char* const CodigosCasas[12] = {"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "cc", "co", "cd"};
constexpr const char* RepartoSignos = ">ar,ta,ge,ca,le,vi,li,es,sa,cp,ac,pi";
constexpr const char* RepartoCasas = ">c1,c2,c3,c4,c5,c6,c7,c8,c9,cc,co,cd";

}  // namespace

bool AyudaRango(std::string& celda) {
    char l;
    ElegirOpcion(',', "Rango",
                 "z:Zodiacal,d:Domal,a:Aspectos,D:Armónico Dominante,r:Reparto por Signos,h:Reparto por Casas,"_cp, l);
    if (OpcionCancelada) return false;
    std::string nuevo;
    switch (l) {
        case 'z': {
            char l2;
            const int k = ElegirOpcion(',', "el Signo",
                                       "Aries,Tauro,Geminis,Cancer,Leo,Virgo,Libra,Escorpio,Sagitario,"
                                       "Capricornio,Acuario,Piscis,r:Reparto por Signos,",
                                       l2);
            if (OpcionCancelada) return false;
            // Position 1, Aries, gives "ar"; position 13 is the division by signs, past the end of
            // the table.
            nuevo = k <= 12 ? CodigosSignos[k - 1] : RepartoSignos;
            break;
        }
        case 'd': {
            std::string casas;
            for (int k = 1; k <= 12; ++k) casas += "Casa " + std::to_string(k) + ",";
            char l2;
            const int k = ElegirOpcion(',', "la Casa", casas + "h:Reparto por Casas,", l2);
            if (OpcionCancelada) return false;
            nuevo = k <= 12 ? CodigosCasas[k - 1] : RepartoCasas;
            break;
        }
        case 'r': nuevo = RepartoSignos; break;
        case 'h': nuevo = RepartoCasas; break;
        case 'D':
            // Harmonic 7 gives "7+0.1"; an empty text means nothing was chosen.
            nuevo = ElegirArmonico(0);
            if (nuevo.empty()) return false;
            nuevo += "+0.1";
            break;
        case 'a':
            nuevo = ElegirArmonico(1);
            if (nuevo.empty()) return false;
            break;
        default: return false;
    }
    // Written only here, so a question cancelled on the way leaves the cell as it was.
    celda = nuevo;
    return true;
}

bool AyudaTexto(std::string& texto) {
    char l;
    ElegirOpcion(',', "Cómo buscar"_cp, "r:buscar en un rago temporal,t:buscar por contenido textual,", l);
    if (OpcionCancelada || l != 'r') return false;  // cancelling keeps what the user typed
    texto = "<BUSCAR> desde 00:00:00/01-01-1900, cada 1 dias, hasta 23:59:59/31-12-1900";
    return true;
}

std::string TextoArmonico(int modo, int armonico, const std::string& orbe) {
    if (modo == 0) return std::to_string(armonico);
    if (armonico <= 0) return {};
    std::string o = Corte(Recortar(orbe), 12);
    if (MayusculasSinAcentos(o) == "AUTO") {
        char buf[64];
        // For armonico 3 the orb is 27.6923 / 3 = 9.2 and the result "0/3+9.2,1/3+9.2,2/3+9.2";
        // the padding of %12.1f is trimmed after.
        std::snprintf(buf, sizeof buf, "%12.1f", 27.6923 / armonico);
        o = Recortar(buf);
    }
    std::string r;
    for (int k = 0; k < armonico; ++k) {
        if (k > 0) r += ",";
        r += std::to_string(k) + "/" + std::to_string(armonico) + "+" + o;
    }
    return r;
}

std::string ElegirArmonico(int modo) {
    // No window or a number below 1 gives an empty text, which AyudaRango takes as a cancelled
    // question.
    if (!GanchoElegirArmonico) return {};
    std::string orbe;
    const int n = GanchoElegirArmonico(orbe);
    if (n <= 0) return {};
    return TextoArmonico(modo, n, orbe);
}

/*
 * Runs natal records against page designs, making a printed document or a BMP file for each
 * pairing, and writes a cut-down copy of a design script. The two click handlers at the ends of
 * their sections collect the answers and pass them to one worker each. In the batch worker a
 * record is read from the file into the current record of the list, and every marked design the
 * script yields is then drawn from it. Pages work on global state, so guard objects put records,
 * device and page state back when their scope ends, also after an exception.
 */
#include "shell/lotes.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <set>

#include "astronomy/carta.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "foundations/utilidades.h"
#include "nataldata/conversion.h"
#include "platform/archivos.h"
#include "platform/mapabits.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"
#include "shell/archivobmp.h"
#include "shell/disenos.h"
#include "shell/ganchos.h"
#include "shell/impresion.h"
#include "shell/interprete.h"
#include "shell/principal.h"
#include "shell/recalculo.h"

namespace {

// rfind with position 0 looks at the start of the line only, so "a==b" is not a title.
bool EsLineaTitulo(const std::string& linea) { return linea.rfind("==", 0) == 0; }

// The record's contents without its place in the list.
void CopiarContenido(TRegistroNatal& destino, const TRegistroNatal& fuente) {
    // The whole-record assignment below also overwrites the links, so they are kept aside;
    // otherwise the list would break at this record.
    TRegistroNatal* const anterior = destino.Anterior;
    TRegistroNatal* const siguiente = destino.Siguiente;
    destino = fuente;
    destino.Anterior = anterior;
    destino.Siguiente = siguiente;
}

// Asked before a remembered pointer is dereferenced, because a page may have taken its record out
// of the list. RegistroReloj is accepted without being looked up there.
bool RegistroVivo(const TRegistroNatal* r) { return r && (r == RegistroReloj || EstaEnLista(r)); }

// The current and remembered records of the list, put back when the run ends
// however it ends. Pages may move in the list; the loaded records always go
// into the record that was current, whose own data come back at the end.
class ConservarRegistros {
public:
    // Copies *RegistroActual, so the current record must not be null; ProcesarAutomatico tests
    // that first.
    ConservarRegistros()
        : actual_(RegistroActual), recordado_(RegistroRecordado), recordado2_(RegistroRecordado2),
          copia_(*RegistroActual) {}
    ~ConservarRegistros() {
        // Contents go back before the pointer does. A record that has left the list is skipped,
        // and its global then keeps whatever the pages left in it.
        if (RegistroVivo(actual_)) {
            CopiarContenido(*actual_, copia_);
            RegistroActual = actual_;
        }
        if (RegistroVivo(recordado_)) RegistroRecordado = recordado_;
        if (RegistroVivo(recordado2_)) RegistroRecordado2 = recordado2_;
    }
    // A copy would restore the same records a second time, at the end of its own life.
    ConservarRegistros(const ConservarRegistros&) = delete;
    ConservarRegistros& operator=(const ConservarRegistros&) = delete;

    // The record the run loads into, made current again; null when a page
    // took it out of the list.
    TRegistroNatal* Destino() {
        if (!RegistroVivo(actual_)) return nullptr;
        RegistroActual = actual_;
        return actual_;
    }

private:
    TRegistroNatal* actual_;
    TRegistroNatal* recordado_;
    TRegistroNatal* recordado2_;
    // Holds the links of that moment too, but CopiarContenido leaves them out, so changes made to
    // the list meanwhile survive.
    const TRegistroNatal copia_;
};

// One page of a print run as its own document.
void ImprimirPaginaLote(int numero, std::vector<std::string>& diseno, std::string& titulo,
                        const std::array<TCarta*, CartasPagina>& cartas) {
    GuardarEstadoPagina();
    struct Restaurar {
        ~Restaurar() { RestaurarEstadoPagina(); }
    } restaurar;
    // Locals are destroyed in reverse order: the document first, then the device is put back, and
    // the page state last.
    ConservarDispositivo conservar;
    auto documento = AbrirDocumentoImpresion(OpcionesImpresora, numero);
    PrepararImpresora(DispositivoActual, *documento);
    try {
        EjecutarDiseno(DispositivoActual, diseno, titulo, 255, cartas);
    } catch (...) {
        // A page that fails halfway must not be finished as a normal document; the exception then
        // goes on and ends the run.
        documento->Abortar();
        throw;
    }
    TerminarDocumento(*documento);
}

// Calls `paso` for each record number of the set in increasing order while it answers true.
template <class F>
void RecorrerRegistros(const TConjuntoRegistros& conjunto, F paso) {
    // With no known last record, the run ends when `paso` answers false. The bound keeps ++k from
    // overflowing.
    if (conjunto.Todos) {
        for (int k = 1; k < std::numeric_limits<int>::max(); ++k)
            if (!paso(k)) return;
        return;
    }
    // The counter is long long because a range may end at the largest int, where an int counter
    // would overflow before the test could fail.
    for (const auto& [a, b] : conjunto.Tramos)
        for (long long k = a; k <= b; ++k)
            if (!paso(static_cast<int>(k))) return;
}

// The script dialog of the batch run and of "&Restringir"; the chosen path,
// or empty when cancelled.
std::string ElegirScript() {
    std::string nombre = UnirCarpetaYArchivo(CarpetaScript, ArchivoScriptLotes);
    if (!Plataforma().DialogoAbrir("Abrir", "Archivos de Script (*.SCR)|*.SCR", nombre) || nombre.empty())
        return {};
    // "lista" becomes "lista.SCR", while "lista.txt" keeps its own extension.
    if (!RutaDe1252(nombre).has_extension()) nombre += ".SCR";
    // The name as the disk spells it, whatever letter case was typed.
    const fs::path ruta = RutaDe1252(nombre);
    // A bare name is searched for in "." but handed back bare, without that folder in front.
    const fs::path carpeta = ruta.has_parent_path() ? ruta.parent_path() : fs::path(".");
    const fs::path hallado = BuscarArchivo(carpeta, RutaA1252(ruta.filename()));
    return ruta.has_parent_path() ? RutaA1252(hallado) : RutaA1252(hallado.filename());
}

// The bare name of a chosen script: the dialog offers it again next time
// inside CarpetaScript.
std::string NombreDeScript(const std::string& ruta) { return RutaA1252(RutaDe1252(ruta).filename()); }

bool ExisteScript(const std::string& ruta) {
    // With an error code, a path that cannot be examined gives false instead of throwing. A folder
    // gives false too.
    std::error_code e;
    return fs::is_regular_file(RutaDe1252(ruta), e);
}

}  // namespace

// ---- Record sets ---------------------------------------------------------------------------

bool TConjuntoRegistros::Contiene(int registro) const {
    // Tested first, because Tramos stays empty when every record is meant.
    if (Todos) return registro >= 1;
    return std::any_of(Tramos.begin(), Tramos.end(),
                       [registro](const auto& t) { return registro >= t.first && registro <= t.second; });
}

TConjuntoRegistros LeerRangosRegistros(const std::string& texto) {
    TConjuntoRegistros r;
    std::vector<std::pair<int, int>> tramos;
    // The added comma closes the last item, so the loop needs no separate step for it.
    std::string t = texto + ",";
    std::size_t desde = 0, coma;
    while ((coma = t.find(',', desde)) != std::string::npos) {
        const std::string item = Recortar(t.substr(desde, coma - desde));
        desde = coma + 1;
        if (item.empty()) continue;
        // The first hyphen always separates the bounds, so a lower bound cannot be negative; the
        // upper one can, as in "0--3", which the order test below drops.
        const std::size_t guion = item.find('-');
        int a = 0, b = 0;
        if (guion == std::string::npos) {
            a = b = TextoAEntero(item, 1);
        } else {
            a = TextoAEntero(item.substr(0, guion), 1);
            b = TextoAEntero(item.substr(guion + 1), 1);
        }
        if (b < a) continue;
        if (a <= 0 && b >= 0) r.Todos = true;
        a = std::max(a, 1);
        if (b >= a) tramos.emplace_back(a, b);
    }
    if (r.Todos) return r;
    // Sorting lets one pass join ranges that overlap or touch, so no record is run twice.
    // "5-7,1-3,4" sorts to 1-3, 4-4, 5-7: 4 is within 3+1, giving 1-4, then 5 is within 4+1,
    // giving 1-7. The long long sum avoids overflow at the largest int, and the maximum keeps
    // "1-9,2-3" at 1-9.
    std::sort(tramos.begin(), tramos.end());
    for (const auto& t2 : tramos) {
        if (!r.Tramos.empty() && static_cast<long long>(t2.first) <= static_cast<long long>(r.Tramos.back().second) + 1)
            r.Tramos.back().second = std::max(r.Tramos.back().second, t2.second);
        else
            r.Tramos.push_back(t2);
    }
    return r;
}

// ---- Archived pages --------------------------------------------------------------------------

std::string NombreArchivoLote(int registro, int diseno) {
    // Adding 100 gives both numbers three digits up to 899: record 12 with design 3 is
    // "a112103.BMP".
    return "a" + std::to_string(registro + 100) + std::to_string(diseno + 100) + ".BMP";
}

// The output arguments must arrive holding the defaults, since they change only where a line
// supplies a value.
void LeerNombreArchivoDiseno(const std::vector<std::string>& diseno, std::string& archivo, int& ancho, int& alto,
                             int& resolucion) {
    for (const std::string& original : diseno) {
        // The remark is cut first, so the word inside a remark does not count. From "x; archivo =
        // sol ; y" the steps below leave "archivo = sol ", then "sol", and the name becomes
        // "sol.BMP".
        std::string linea = original.substr(0, original.find('\''));
        const std::size_t palabra = linea.find("archivo");
        if (palabra == std::string::npos) continue;
        linea.erase(0, palabra);
        linea = linea.substr(0, linea.find(';'));
        const std::size_t igual = linea.find('=');
        if (igual != std::string::npos) linea.erase(0, igual + 1);
        std::erase_if(linea, [](char c) { return c == ' ' || c == '\t'; });
        const std::size_t coma = linea.find(',');
        // A design names a file, never a folder: only the bare name is kept.
        std::string nombre = NombreSeguro(linea.substr(0, coma));
        if (!nombre.empty()) {
            if (nombre.find('.') == std::string::npos) nombre += ".BMP";
            archivo = nombre;
        }
        if (coma != std::string::npos) {
            // Read into temporaries, so a size that is refused leaves the earlier one whole.
            int w = 0, h = 0, r = 0;
            if (LeerResolucion(linea.substr(coma + 1), w, h, r)) {
                ancho = w;
                alto = h;
                resolucion = r;
            }
        }
    }
}

std::string RutaArchivoPagina(const std::string& nombre) {
    const std::string carpeta = Recortar(CarpetaArchivo);
    const std::string limpio = NombreSeguro(nombre);
    if (carpeta.empty()) return limpio;
    // The search uses the spelling on disk, so a file that exists in another letter case is the
    // one addressed.
    return RutaA1252(BuscarArchivo(RutaDe1252(carpeta), limpio));
}

void ArchivarPaginaLote(int registro, int diseno, const std::string& titulo, const std::vector<std::string>& lineas) {
    // ArchivarDibujoBMP is given no design, so the page must be placed in these globals before the
    // call. They still hold the last page when the run is over.
    DisenoActual = lineas;
    TituloDisenoActual = titulo;
    std::string nombre = NombreArchivoLote(registro, diseno);
    int ancho = 1000, alto = 1000, resolucion = 150;
    LeerNombreArchivoDiseno(DisenoActual, nombre, ancho, alto, resolucion);
    // Each page of the run is a new draw: a page of random data casts its own sample.
    ArchivarDibujoBMP(RutaArchivoPagina(nombre), ancho, alto, resolucion, TMuestraPagina::Nueva);
}

// ---- The run ----------------------------------------------------------------------------------

int ProcesarAutomatico(const std::string& modo, const std::string& archivoNatal, const std::string& rutaScript,
                       const std::vector<std::string>& titulos, const TConjuntoRegistros& registros) {
    if (!RegistroActual || titulos.empty()) return 0;
    const bool archivar = modo == "FLE";
    ConservarRegistros conservar;
    // `propias` owns the charts and `cartas` lends plain pointers to them, valid until this
    // function returns. Only the printing branch uses them.
    std::array<std::unique_ptr<TCarta>, CartasPagina> propias;
    std::array<TCarta*, CartasPagina> cartas{};
    for (int i = 0; i < CartasPagina; ++i) {
        propias[i] = std::make_unique<TCarta>();
        cartas[i] = propias[i].get();
    }
    // Clears names left by earlier pages, so they do not show up in this run.
    for (std::string& n : NombresCartas) n.clear();
    std::vector<std::string> diseno;
    std::string titulo;
    int paginas = 0;

    RecorrerRegistros(registros, [&](int k) {
        TRegistroNatal* destino = conservar.Destino();
        if (!destino) return false;
        destino->Nombre.clear();
        // Records come in order: once one is missing, so are all after it.
        if (!BuscarEnesimoRegistro(archivoNatal, k, *destino)) return false;
        // A page may change the record it draws, so each design starts from this copy of what was
        // read.
        const TRegistroNatal cargado = *destino;
        for (std::size_t j = 0; j < titulos.size(); ++j) {
            if (!CargarDisenoScript(999999, titulos[j], rutaScript, 255, titulo, diseno)) continue;
            // A page may have moved in the list: the loaded record is current again.
            destino = conservar.Destino();
            if (!destino) return false;
            CopiarContenido(*destino, cargado);
            // The file number follows the place in `titulos`, so a skipped title leaves a gap; the
            // print number counts the pages made and has none.
            if (archivar)
                ArchivarPaginaLote(k, static_cast<int>(j) + 1, titulo, diseno);
            else
                ImprimirPaginaLote(paginas + 1, diseno, titulo, cartas);
            ++paginas;
        }
        return true;
    });
    return paginas;
}

void ImprimirAutomtico1Click() {
    std::string natal = ArchivoNatalPrincipal;
    bool existe = false;
    if (!ElegirArchivoNatal(natal, false, existe)) return;
    // Kept even when the file does not exist, so the next dialog starts from this answer.
    ArchivoNatalPrincipal = natal;
    if (!existe) {
        Plataforma().Mensaje("No existe el archivo " + natal, TipoMensaje::Aviso, mbOK);
        return;
    }

    std::string rango = "0";
    if (!Plataforma().PedirTexto("Procesar Datos Natales", "desde-hasta (0 todos)", rango)) return;
    const TConjuntoRegistros registros = LeerRangosRegistros(CortarTexto(rango, 80));

    const std::string script = ElegirScript();
    if (script.empty()) return;
    ArchivoScriptLotes = NombreDeScript(script);
    if (!ExisteScript(script)) return;
    std::string archivoScript;
    const std::vector<std::string> titulos = MarcarDisenosImprimir(script, archivoScript);
    // The marking step reports its own script name, and that is the one the run reads below.
    ArchivoScriptLotes = archivoScript;
    if (titulos.empty()) return;

    std::int32_t color = 0;
    if (!PreguntarColor("¿Desea los Dibujos en Color?"_cp, color)) return;
    const int respuesta = Plataforma().Mensaje("¿Desea ARCHIVAR los Dibujos en vez de Imprimir?"_cp,
                                               TipoMensaje::Confirmacion, mbYes | mbNo | mbCancel);
    // Yes archives and No prints; any other answer ends here, before a colour mode is changed.
    if (respuesta != mrYes && respuesta != mrNo) return;
    const bool archivar = respuesta == mrYes;
    if (archivar) {
        ModoColorArchivo = color;
    } else {
        ModoColorImpresora = color;
        const OpcionesImpresion elegidas = Plataforma().DialogoImprimir(OpcionesImpresora);
        if (!elegidas.Aceptado) return;
        OpcionesImpresora = elegidas;
    }

    // Declared outside the try block, it lasts to the end of the handler, so the busy cursor goes
    // away whether the run succeeds or fails.
    struct Progreso {
        Progreso() {
            LlamarGancho(GanchosSalida().MostrarProgresoArmonograma, false);
            Plataforma().CursorOcupado(true);
        }
        ~Progreso() {
            Plataforma().CursorOcupado(false);
            LlamarGancho(GanchosSalida().MostrarProgresoArmonograma, true);
        }
    } progreso;
    // By the time a failure is caught here, the run's own guard has already put the records back.
    try {
        ProcesarAutomatico(archivar ? "FLE" : "PRN", ArchivoNatalPrincipal, CarpetaScript + ArchivoScriptLotes,
                           titulos, registros);
    } catch (const std::exception& e) {
        Plataforma().Mensaje(e.what(), TipoMensaje::Error, mbOK);
    }
    // A page may have shown a loaded record in the fields; the fields must
    // show the current record again, or the next recalculation would copy
    // the loaded record into it.
    if (RegistroActual) MostrarFichaEnFormulario(*RegistroActual);
}

// ---- The restricted script ------------------------------------------------------------------

bool EscribirScriptRestringido(const std::string& script, const std::vector<int>& posiciones) {
    // A set, so repeated or unordered positions do no harm: the output follows the script's order.
    const std::set<int> marcadas(posiciones.begin(), posiciones.end());
    EscritorTexto salida("zil.scr");
    int posicion = 0;
    // Lines before the first title belong to no design and are dropped.
    bool copiando = false;
    for (const std::string& linea : LeerLineasScript(script)) {
        if (EsLineaTitulo(linea)) {
            const std::string tituloDiseno = linea.substr(2);
            // Only the designs the marking list shows have a position.
            copiando = false;
            // A hidden design takes no number. With shown titles "sol" and "luna" and "zzz1"
            // between them, position 2 is "luna".
            if (tituloDiseno.rfind("zzz", 0) == 0 || !CoincideClaveDiseno("=", linea)) continue;
            copiando = marcadas.count(++posicion) > 0;
            if (copiando) salida.EscribirLinea("==" + tituloDiseno);
        } else if (copiando) {
            salida.EscribirLinea(linea);
        }
    }
    // The result of closing the file is the answer, so the caller learns of a failed write.
    return salida.Cerrar();
}

void Restringir1Click() {
    const std::string script = ElegirScript();
    if (script.empty()) return;
    ArchivoScriptLotes = NombreDeScript(script);
    if (!ExisteScript(script)) return;
    std::string archivoScript;
    const std::vector<int> posiciones = MarcarDisenosRestringir(script, archivoScript);
    ArchivoScriptLotes = archivoScript;
    // With nothing marked the writer is not reached, so an existing zil.scr stays as it is.
    if (posiciones.empty()) return;
    if (!EscribirScriptRestringido(script, posiciones))
        Plataforma().Mensaje("No se ha podido escribir zil.scr", TipoMensaje::Error, mbOK);
}

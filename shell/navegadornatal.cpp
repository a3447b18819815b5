#include "shell/navegadornatal.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "astronomy/carga.h"
#include "astronomy/carta.h"
#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "nataldata/archivonatal.h"
#include "nataldata/conversion.h"
#include "nataldata/origenfichas.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "platform/preguntas.h"
#include "platform/servicios.h"
#include "platform/servicios_qt.h"
#include "platform/texto1252.h"
#include "shell/fichaseditadas.h"
#include "shell/despachador.h"
#include "shell/interprete.h"
#include "shell/principal.h"

TEstadoNavegador Navegador;
TRegistroNatal* FocoLista = nullptr;

namespace {

constexpr TColor Negro = RGB(0, 0, 0);
constexpr TColor Blanco = RGB(255, 255, 255);
constexpr TColor Fucsia = RGB(255, 0, 255);
constexpr TColor Verde = RGB(0, 128, 0);
constexpr TColor Marino = RGB(0, 0, 128);
constexpr TColor Rojo = RGB(255, 0, 0);
constexpr TColor Azul = RGB(0, 0, 255);

// Every occurrence of `viejo` replaced by `nuevo`, rescanning until none is left.
std::string ReemplazarTodo(std::string texto, const std::string& viejo, const std::string& nuevo) {
    for (auto p = texto.find(viejo); p != std::string::npos; p = texto.find(viejo, p)) texto.replace(p, viejo.size(), nuevo);
    return texto;
}

// The focus must be a record of the list: records are deleted elsewhere too.
void AsegurarFoco() {
    if (FocoLista == nullptr || !EstaEnLista(FocoLista)) FocoLista = RegistroActual;
}

}  // namespace

void IniciarNavegador() {
    Navegador = TEstadoNavegador{};
    FocoLista = nullptr;
}

void SincronizarFoco() { FocoLista = RegistroActual; }

int MaximoDesplazamiento() { return std::max(1, ContarRegistrosLista()); }

int PosicionFoco() {
    AsegurarFoco();
    return FocoLista ? PosicionEnLista(FocoLista) : 1;
}

void PrepararDispositivoMiniatura(Lienzo* lienzo, int lado, int ppp) {
    TDispositivo& d = Navegador.DispositivoMiniatura;
    d = TDispositivo{};
    d.Lienzo = lienzo;
    d.EsPantalla = 1;
    d.Ancho = d.Alto = lado;
    d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = std::max(1, ppp);
    d.ModoColor = 2;
}

// ---- Rows -----------------------------------------------------------------------------------

void LlenarFilasLista(int filas) {
    filas = std::clamp(filas, 0, MaxFilasLista);
    AsegurarFoco();
    std::vector<TRegistroNatal*> registros;
    TRegistroNatal* inicio = FocoLista ? FocoLista : PrimerRegistro;
    for (int k = 0; k < filas / 2 && inicio && inicio->Anterior; ++k) inicio = inicio->Anterior;
    if (FocoLista == nullptr) inicio = PrimerRegistro;
    for (TRegistroNatal* r = inicio; r && static_cast<int>(registros.size()) < filas; r = r->Siguiente)
        registros.push_back(r);
    // The list ended first: earlier records fill from the top.
    for (TRegistroNatal* r = inicio ? inicio->Anterior : nullptr; r && static_cast<int>(registros.size()) < filas;
         r = r->Anterior)
        registros.insert(registros.begin(), r);
    for (int i = 1; i <= MaxFilasLista; ++i)
        Navegador.Filas[i].Registro = i <= static_cast<int>(registros.size()) ? registros[i - 1] : nullptr;
    Navegador.FilasVisibles = filas;
}

void DibujarMarcaFila(Lienzo& l, int x, int y, int h, int marca) {
    const TPluma pluma = l.Pen;
    const TBrocha brocha = l.Brush;
    l.Pen = TPluma{Negro, 1, EstiloPluma::Solida};
    const int r = h / 2 - 2;
    const int cx = x + h / 2, cy = y + h / 2;
    if (marca == 0) {
        l.Brush = TBrocha{Blanco, EstiloBrocha::Solida, {}};
        l.Ellipse(cx - r, cy - r, cx + r, cy + r);
    } else if (marca == 1) {
        l.Pen.Color = Azul;
        l.Brush = TBrocha{Rojo, EstiloBrocha::Solida, {}};
        l.Ellipse(cx - r, cy - r, cx + r, cy + r);
    } else {
        l.Rectangle(x + 1, y + 1, x + h - 2, y + h - 2);
    }
    l.Pen = pluma;
    l.Brush = brocha;
}

void DibujarListaNatal(int izquierda, int arriba, int alto, Lienzo& l, int ancho) {
    l.Font = TFuente{};
    l.Font.Nombre = "Courier New";
    l.Font.FijarSize(10);
    l.Font.Color = Negro;
    l.Pen = TPluma{Blanco, 1, EstiloPluma::Solida};
    l.Brush = TBrocha{Blanco, EstiloBrocha::Solida, {}};
    l.Fondo = ModoFondo::Opaco;
    const int h = std::max(1, l.TextHeight("M"));
    const int anchoM = l.TextWidth("M");
    const int anchoBlanco = std::max(1, l.TextWidth(" "));
    const int filas = std::clamp((alto - 2 * h) / h, 0, MaxFilasLista);
    Navegador.AltoFila = h;
    Navegador.AnchoMarcador = Round(1.5 * h);
    if (!Navegador.ConservarFilas) LlenarFilasLista(filas);
    AsegurarFoco();
    const std::size_t columnas = static_cast<std::size_t>(std::max(0, ancho / anchoBlanco));

    for (int i = 1; i <= filas; ++i) {
        TFilaLista& fila = Navegador.Filas[i];
        const int y = arriba + h * (i - 1);
        fila.Arriba = y;
        TRegistroNatal* r = fila.Registro;
        if (r == nullptr) {
            l.Pen.Color = Blanco;
            l.Brush.Color = Blanco;
            l.Rectangle(izquierda, y, izquierda + ancho - 1, y + h - 1);
            continue;
        }
        char marca = ' ';
        l.Font.Color = Negro;
        l.Font.Negrita = false;
        if (r == RegistroRecordado) {
            marca = '<';
            l.Font.Color = Fucsia;
            l.Font.Negrita = true;
        }
        if (r == RegistroActual) {
            marca = '>';
            l.Font.Color = Verde;
            l.Font.Negrita = true;
        }
        if (r == FocoLista) {
            l.Font.Color = Marino;
            l.Font.Negrita = true;
        }
        // Records of deeper levels are indented; the level is never below 1.
        const int nivel = std::clamp(r->Numero, 1, 8);
        const int x = izquierda + (nivel - 1) * 2 * anchoM + h + 2;
        fila.Izquierda = x;
        l.Pen.Color = Blanco;
        l.Brush.Color = Blanco;
        l.Rectangle(izquierda, y, x, y + h - 1);
        DibujarMarcaFila(l, izquierda, y, h, r->Marca);
        std::string texto = std::string(1, marca) + r->Nombre;
        if (texto.size() < columnas) texto.append(columnas - texto.size(), ' ');
        texto.resize(columnas);
        l.TextOut(x, y, texto);
    }
}

// ---- Data of the focus ---------------------------------------------------------------------

std::vector<std::string> LineasSujeto(const TRegistroNatal& r) {
    const TLugarNatal& b = r.Lugar(1);
    // The fourth line is when and where the record was made or filed, which
    // is not where the person was born (a record typed in the main window was
    // made at the default place): the words say so. A record that never was
    // has no such moment (day number 0 would read as 31/12/1900).
    std::string hecha = " Ficha hecha: sin fecha ni lugar";
    if (r.DiaJuliano != 0.0) {
        const std::string completo = FechaATextoCompleto(r.DiaJuliano);  // "hh:mm:ss | d/m/a"
        const auto barra = completo.find('|');
        const std::string hora = Recortar(completo.substr(0, barra));
        const std::string fecha = barra == std::string::npos ? std::string() : Recortar(completo.substr(barra + 1));
        char lugar[80];
        std::snprintf(lugar, sizeof lugar, ", en lat. %.2f long. %.2f", static_cast<double>(r.LatitudNum),
                      static_cast<double>(r.LongitudNum));
        hecha = " Ficha hecha el " + fecha + " a las " + hora + lugar;
    }
    return {
        " " + r.Nombre,
        " " + Recortar(r.Hora) + " (" + Recortar(r.DifGMT) + ") " + Recortar(r.Fecha),
        " " + Recortar(b.Lugar + " " + b.Latitud + " | " + b.Longitud),
        hecha,
        " " + r.Comentario,
    };
}

void DibujarPosicionFoco(Lienzo& l, int posicion, int maximo, int x) {
    l.Font = TFuente{};
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(10);
    l.Font.Negrita = true;
    l.Font.Color = Marino;
    l.Fondo = ModoFondo::Opaco;
    l.Brush = TBrocha{Blanco, EstiloBrocha::Solida, {}};
    const std::string texto = " " + std::to_string(posicion) + " de " + std::to_string(maximo) + " ";
    l.TextOut(x, std::max(0, l.Alto() - l.TextHeight(texto) - 2), texto);
}

int MargenMiniatura(int lado) { return std::max(0, lado / 20); }

// ---- Thumbnail ------------------------------------------------------------------------------

std::string DisenoMiniatura(char modo) {
    switch (modo) {
        case '1': return "9,2,6/1";
        case 'S': return "7a1x2,2z,4p1,4p2/1";
        case 'F': return "7a1x2,2z,4p2,4p1/1";
        default: return "";
    }
}

char SiguienteModoMiniatura(char modo) {
    switch (modo) {
        case ' ': return '1';
        case '1': return 'S';
        case 'S': return 'F';
        default: return ' ';
    }
}

namespace {

// What a thumbnail changes of the shared state, put back however it ends.
class EstadoGuardado {
public:
    EstadoGuardado()
        : puntos_(PuntosNumerados), composicion_(ComposicionRueda), dispositivo_(DispositivoActual),
          nombre1_(NombresCartas[1]), nombre2_(NombresCartas[2]) {}
    ~EstadoGuardado() {
        PuntosNumerados = puntos_;
        ComposicionRueda = composicion_;
        DispositivoActual = dispositivo_;
        NombresCartas[1] = nombre1_;
        NombresCartas[2] = nombre2_;
    }
    EstadoGuardado(const EstadoGuardado&) = delete;
    EstadoGuardado& operator=(const EstadoGuardado&) = delete;

private:
    std::string puntos_, composicion_;
    TDispositivo dispositivo_;
    std::string nombre1_, nombre2_;
};

void LimpiarMiniatura(Lienzo& l, int ancho, int alto) {
    l.Pen = TPluma{Blanco, 1, EstiloPluma::Solida};
    l.Brush = TBrocha{Blanco, EstiloBrocha::Solida, {}};
    l.FillRect(TRect{0, 0, ancho, alto});
}

void EscribirEnMiniatura(Lienzo& l, const std::string& texto) {
    l.Font = TFuente{};
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(9);
    l.Font.Color = Marino;
    l.TextOut(4, 30, texto);
}

}  // namespace

void DibujarMiniatura() {
    TDispositivo& d = Navegador.DispositivoMiniatura;
    if (Navegador.ModoMiniatura == ' ' || d.Lienzo == nullptr) return;
    AsegurarFoco();
    if (FocoLista == nullptr) return;
    Lienzo& l = *d.Lienzo;
    EstadoGuardado guardado;

    const std::string diseno = DisenoMiniatura(Navegador.ModoMiniatura);
    PuntosNumerados.clear();
    std::string composicion;
    for (char c : ComposicionRueda)
        if (c != 'g' && c != 'G' && c != 'r' && c != 'Q') composicion += c;
    ComposicionRueda = composicion + "q";
    DispositivoActual = d;
    TRegistroNatal* segundo = RegistroRecordado ? RegistroRecordado : FocoLista;
    NombresCartas[1] = CortarTexto(FocoLista->Nombre, 96);
    NombresCartas[2] = CortarTexto(segundo->Nombre, 96);

    LimpiarMiniatura(l, d.Ancho, d.Alto);
    TCarta c1, c2, c3;
    std::string error;
    if (!CargarCartaDeRegistro(*FocoLista, c1, &error) || !CargarCartaDeRegistro(*segundo, c2, &error)) {
        EscribirEnMiniatura(l, "Sin carta: " + error);
        return;
    }
    CargarCartaDeRegistro(*FocoLista, c3);
    TCarta* cartas[3] = {&c1, &c2, &c3};
    try {
        const int m = MargenMiniatura(std::min(d.Ancho, d.Alto));
        DibujarElemento("w", "", diseno, ModeloAspectos, d, m, m, d.Ancho - 2 * m, d.Alto - 2 * m, 7.0, 2.0, cartas);
    } catch (const std::exception& e) {
        LimpiarMiniatura(l, d.Ancho, d.Alto);
        EscribirEnMiniatura(l, std::string("Sin carta: ") + e.what());
    }
}

// ---- Moves ----------------------------------------------------------------------------------

void MoverFoco(int pasos) {
    AsegurarFoco();
    for (; pasos > 0 && FocoLista && FocoLista->Siguiente; --pasos) FocoLista = FocoLista->Siguiente;
    for (; pasos < 0 && FocoLista && FocoLista->Anterior; ++pasos) FocoLista = FocoLista->Anterior;
}

void FocoAlExtremo(bool alFinal) { MoverFoco(alFinal ? 16000 : -16000); }

void FocoEnPosicion(int posicion) {
    if (TRegistroNatal* r = RegistroNumero(posicion)) FocoLista = r;
}

void PulsarEnListaNatal(int x, int y, bool derecho) {
    const int h = Navegador.AltoFila;
    TRegistroNatal* r = nullptr;
    for (int i = 1; i <= Navegador.FilasVisibles; ++i) {
        const TFilaLista& f = Navegador.Filas[i];
        if (f.Registro && y >= f.Arriba && y <= f.Arriba + h - 1) r = f.Registro;
    }
    // Below the last row (or on a row without record) a click does nothing.
    if (r == nullptr || !EstaEnLista(r)) return;
    if (derecho) {
        PedirComentarioCategoria(*r);
        if (r->Marca < 1) r->Marca = 1;
        DatosModificados = true;
    } else if (x > Navegador.AnchoMarcador) {
        RegistroRecordado2 = RegistroRecordado;
        RegistroRecordado = RegistroActual;
        RegistroActual = FocoLista = r;
    } else {
        r->Marca = r->Marca == 0 ? Navegador.ValorMarca : 0;
    }
}

void MarcarRango() {
    MarcarIntervalo(RegistroActual, RegistroRecordado, Navegador.ValorMarca);
    SincronizarFoco();
}

std::string PreguntaBorrarRango(const TTramoRegistros& t) {
    // A record with no name is told as such, not as an empty pair of quotes.
    const auto nombre = [](const TRegistroNatal* r) {
        const std::string n = Recortar(r->Nombre);
        return n.empty() ? std::string("una ficha sin nombre") : "«"_cp + n + "»"_cp;
    };
    const bool sinNombre = Recortar(t.Primero->Nombre).empty();
    std::string texto = t.Cuenta != 1 ? std::string("¿Borrar "_cp) + std::to_string(t.Cuenta) + " fichas, de " +
                                            nombre(t.Primero) + " a " + nombre(t.Ultimo) + "?"
                        : sinNombre ? std::string("¿Borrar esta ficha, que no tiene nombre?"_cp)
                                    : "¿Borrar la ficha "_cp + nombre(t.Primero) + "?";
    texto += "\n\nSe borran las fichas desde la actual (verde, «>») hasta la recordada (fucsia, «<»), las dos "
             "incluidas; las marcas rojas no cuentan."_cp;
    if (t.Cuenta == ContarRegistrosLista() - 1 && t.Primero == PrimerRegistro->Siguiente)
        texto += " Solo queda la primera ficha de la lista, "_cp + nombre(PrimerRegistro) + ".";
    return texto + "\nLo borrado no se puede recuperar."_cp;
}

bool BorrarRango() {
    const TTramoRegistros t = TramoIntervalo(RegistroActual, RegistroRecordado);
    if (t.Cuenta == 0) {
        Plataforma().Mensaje("No se borra nada: la lista tiene una sola ficha y siempre queda una."_cp,
                             TipoMensaje::Informacion, mbOK);
        return false;
    }
    if (Plataforma().Mensaje(PreguntaBorrarRango(t), TipoMensaje::Confirmacion, mbYes | mbNo | mbNoPorDefecto) != mrYes)
        return false;
    MarcarIntervalo(RegistroActual, RegistroRecordado, -1);
    SincronizarFoco();
    return true;
}

bool RegistroCoincide(const TRegistroNatal& r, const std::string& texto) {
    const std::string en = ">" + r.Nombre + ">" + r.Lugar(1).Lugar + ">" + r.Comentario;
    return CoincidePatron(MayusculasSinAcentos(en), MayusculasSinAcentos(texto));
}

void BuscarEnLista() {
    std::string texto = Navegador.TextoBusqueda;
    // A cancelled box gives back the old text, which is then searched for.
    if (!Plataforma().PedirTexto("A buscar por texto", "", texto)) texto = Navegador.TextoBusqueda;
    Navegador.TextoBusqueda = CortarTexto(texto, 64);
    AsegurarFoco();
    if (FocoLista == nullptr) return;
    do {
        if (FocoLista->Siguiente == nullptr) break;
        FocoLista = FocoLista->Siguiente;
    } while (!RegistroCoincide(*FocoLista, Navegador.TextoBusqueda));
}

// ---- Category and comment -----------------------------------------------------------------

TCategoria LeerCategoria(const std::string& comentario) {
    TCategoria c;
    std::string t = comentario;
    bool hay[4] = {};
    const char* codigos[4] = {":E:", ":P:", ":H:", ":V:"};
    for (int k = 0; k < 4; ++k)
        for (auto p = t.find(codigos[k]); p != std::string::npos; p = t.find(codigos[k])) {
            t.erase(p, 2);
            hay[k] = true;
        }
    t = Recortar(ReemplazarTodo(t, "::", ":"));
    const bool e = hay[0], p = hay[1], h = hay[2], v = hay[3];
    // Each code leaves its closing ":" before the text: not part of the comment.
    if ((e || p || h || v) && !t.empty() && t[0] == ':') t = Recortar(t.substr(1));
    c.Limpio = t;
    c.Sexo = v ? ":V:" : h ? ":H:" : "";
    c.Persona = p || v || h;
    c.Evento = e && !c.Persona;
    return c;
}

void PedirComentarioCategoria(TRegistroNatal& r) {
    TCategoria c = LeerCategoria(r.Comentario);
    if (!c.Persona && !c.Evento) {
        char letra = 'v';
        // The window puts "Seleccione " before the subject.
        const int k = ElegirOpcion(';', "qué es «"_cp + Recortar(CortarTexto(r.Nombre, 39)) + "»"_cp,
                                   "v:Hombre;m:Mujer;e:Evento;", letra);
        if (k == 3) {
            c.Evento = true;
        } else {
            c.Persona = true;
            c.Sexo = k == 2 ? ":H:" : ":V:";
        }
    }
    std::string texto = c.Limpio;
    // The name belongs in the title; the box says what it asks.
    if (!Plataforma().PedirTexto("Comentarios para guardar con " + Recortar(r.Nombre), "Comentario", texto))
        texto = c.Limpio;
    std::string prefijo;
    if (c.Evento) prefijo = ":E:";
    else if (c.Persona && !c.Sexo.empty()) prefijo = ":P:" + c.Sexo;
    r.Comentario = CortarTexto(ReemplazarTodo(prefijo + texto, "::", ":"), LargoComentario);
}

// ---- Archiving ------------------------------------------------------------------------------

namespace {

namespace fs = std::filesystem;

// The file the records go to, asked until the answer names a file in a
// folder that exists. The dialog only walks existing folders: a folder that
// is not there came from a "/" typed in the name, and writing there would
// make folders the user never chose.
bool ElegirArchivoDestino(std::string& ruta) {
    for (;;) {
        std::string nombre = UnirCarpetaYArchivo(CarpetaNatal, ArchivoNatal);
        // The program asks itself about a file that exists: it updates it, not overwrites it.
        const SinPreguntaDeSobrescribir sinPregunta;
        const SinListarArchivos propios(ArchivosNoNatales());
        if (!Plataforma().DialogoGuardar("Archivar Datos Natales",
                                         "Datos Natales (*.dat)|*.DAT|Todos los archivos (*.*)|*.*", nombre) ||
            nombre.empty())
            return false;
        const auto barra = nombre.find_last_of("/\\");
        std::string archivo = barra == std::string::npos ? nombre : nombre.substr(barra + 1);
        const std::string carpeta = barra == std::string::npos ? std::string() : nombre.substr(0, barra + 1);
        std::error_code ec;
        if (archivo.empty() || archivo == "." || archivo == ".." ||
            (!carpeta.empty() && !fs::is_directory(RutaDe1252(carpeta), ec))) {
            Plataforma().Mensaje("No se puede guardar en «"_cp + nombre + "»: la carpeta no existe. Escriba solo "
                                 "el nombre del archivo, sin «/»; se guarda en la carpeta que muestra el diálogo."_cp,
                                 TipoMensaje::Aviso, mbOK);
            continue;
        }
        if (archivo.find('.') == std::string::npos) archivo += ".DAT";
        CarpetaNatal = carpeta;
        ArchivoNatal = archivo;
        CarpetaFuenteNatal = CarpetaNatal;
        ArchivoFuenteRegistros = archivo;
        ruta = CarpetaNatal + archivo;
        return true;
    }
}

bool ArchivoExistente(const std::string& ruta) {
    const auto barra = ruta.find_last_of("/\\");
    if (barra == std::string::npos) return ExisteArchivo(fs::path("."), ruta);
    return ExisteArchivo(RutaDe1252(ruta.substr(0, barra + 1)), ruta.substr(barra + 1));
}

}  // namespace

namespace {

// "1 ficha", "3 fichas".
std::string Fichas(std::size_t n) { return std::to_string(n) + (n == 1 ? " ficha" : " fichas"); }

// What a save into an existing file does to it, in words.
std::string QueSeHaraCon(const std::string& archivo, std::size_t actualizadas, std::size_t anadidas) {
    std::string que;
    if (actualizadas > 0)
        que = (actualizadas == 1 ? "se actualizará en su sitio "_cp : "se actualizarán en su sitio "_cp) +
              Fichas(actualizadas) + (actualizadas == 1 ? " leída de él"_cp : " leídas de él"_cp);
    if (anadidas > 0)
        que += (que.empty() ? "" : " y ") + std::string(anadidas == 1 ? "se añadirá "_cp : "se añadirán "_cp) +
               Fichas(anadidas) + (anadidas == 1 ? " nueva" : " nuevas");
    if (!que.empty()) que[0] = 'S';
    return "«"_cp + archivo + "» ya existe. "_cp + que + "; las demás fichas del archivo quedan como están."_cp;
}

// The line of a record as the natal-data file holds it.
std::string LineaDeFicha(const TRegistroNatal& r) {
    TFichaNatal archivo, principal;
    RegistroNatalAFichas(r, archivo, principal);
    return FormatearLineaNatal(archivo, principal, r.Comentario);
}

}  // namespace

namespace {

// "&A" writes the marked records. Leaving writes those and the records the
// user added or edited since they were last archived (their data are
// nowhere else). Records read from a file and never touched, and the
// untouched sample record, are not written: they would be doubled.
std::vector<TRegistroNatal*> RegistrosPorArchivar(bool alSalir) {
    std::vector<TRegistroNatal*> registros;
    for (TRegistroNatal* r = PrimerRegistro; r; r = r->Siguiente)
        if (r->Marca > 0 || (alSalir && FichaSinGuardar(r))) registros.push_back(r);
    return registros;
}

// The file chosen becomes the natal-data file only once something is in
// it: a refused save must not leave its name as the one "&Buscar" offers.
struct TArchivoAnterior {
    std::string Carpeta = CarpetaNatal, Archivo = ArchivoNatal;
    std::string CarpetaFuente = CarpetaFuenteNatal, Fuente = ArchivoFuenteRegistros;

    void Volver() const {
        CarpetaNatal = Carpeta;
        ArchivoNatal = Archivo;
        CarpetaFuenteNatal = CarpetaFuente;
        ArchivoFuenteRegistros = Fuente;
    }
};

// What the user makes of saving on leaving into a file that exists.
enum class DecisionArchivo { Guardar, Reemplazar, OtroArchivo, Cancelar };

DecisionArchivo DecidirArchivoExistente(const std::vector<TRegistroNatal*>& registros,
                                        const std::vector<const TRegistroNatal*>& todos) {
    Servicios& s = Plataforma();
    std::string contenido;
    if (!LeerArchivo(RutaFuenteRegistros(), contenido)) {
        s.Mensaje("No se puede leer «"_cp + ArchivoNatal + "»: elija otro archivo."_cp, TipoMensaje::Aviso, mbOK);
        return DecisionArchivo::OtroArchivo;
    }
    const std::vector<int> destinos = LineasDeFichas(todos, RutaFuenteRegistros(), PartirLineas(contenido));
    const auto actualizadas = static_cast<std::size_t>(std::count_if(destinos.begin(), destinos.end(),
                                                                     [](int d) { return d >= 0; }));
    const int r = s.Mensaje(QueSeHaraCon(ArchivoNatal, actualizadas, registros.size() - actualizadas) +
                                "\n\nSí: guardar así.\nNo: elegir otro archivo o sustituir el archivo entero."
                                "\nCancelar: no guardar ahora."_cp,
                            TipoMensaje::Confirmacion, mbYes | mbNo | mbCancel);
    if (r == mrYes) return DecisionArchivo::Guardar;
    if (r == mrNo) {
        const char c = s.Elegir("qué hacer con «"_cp + ArchivoNatal + "»"_cp,
                                "o:Guardar en otro archivo;r:Sustituir todo el archivo por " +
                                    (registros.size() == 1 ? std::string("esta ficha") : "estas " + Fichas(registros.size())) +
                                    " (se pierden las que tiene ahora);z:Cancelar;");
        if (c == 'o') return DecisionArchivo::OtroArchivo;
        if (c == 'r') return DecisionArchivo::Reemplazar;
    }
    return DecisionArchivo::Cancelar;
}

// The file the records go to. A record read from the chosen file goes back
// onto its own line; the others are added. Replacing the whole file is a
// choice the user names. False when the user gives up.
bool ElegirDestino(const std::vector<TRegistroNatal*>& registros, const std::vector<const TRegistroNatal*>& todos,
                   bool alSalir, bool& reemplazar) {
    for (;;) {
        std::string ruta;
        if (!ElegirArchivoDestino(ruta)) return false;
        if (!ArchivoExistente(ruta) || !alSalir) return true;
        switch (DecidirArchivoExistente(registros, todos)) {
            case DecisionArchivo::Guardar:
                return true;
            case DecisionArchivo::Reemplazar:
                reemplazar = true;
                return true;
            case DecisionArchivo::OtroArchivo:
                continue;
            case DecisionArchivo::Cancelar:
                return false;
        }
    }
}

// Every record is asked its comment and checked before the file is
// touched: a save that writes nothing leaves the file as it was, and a
// replaced file is replaced only by records that were written.
std::vector<TRegistroNatal*> RegistrosValidos(const std::vector<TRegistroNatal*>& registros, std::string& rechazados) {
    std::vector<TRegistroNatal*> validos;
    for (TRegistroNatal* r : registros) {
        PedirComentarioCategoria(*r);
        // A line from texts no chart can be read from would carry made-up numbers.
        if (const std::string error = ComprobarRegistro(*r); !error.empty()) {
            rechazados += "\n" + r->Nombre + ": " + error;
            continue;
        }
        validos.push_back(r);
    }
    return validos;
}

// The other records of the list read from this file: their lines stay,
// and so must what they know of where those lines are.
std::vector<const TRegistroNatal*> OtrasDelArchivo(const std::vector<TRegistroNatal*>& validos,
                                                   const fs::path& comparable) {
    std::vector<const TRegistroNatal*> otras;
    for (TRegistroNatal* r = PrimerRegistro; r; r = r->Siguiente) {
        const TOrigenFicha* o = OrigenFicha(r);
        if (o && o->Archivo == comparable && std::find(validos.begin(), validos.end(), r) == validos.end())
            otras.push_back(r);
    }
    return otras;
}

// Where each line is now: the records written and the others read from this file.
void AnotarOrigenes(const fs::path& ruta, const fs::path& comparable, const std::vector<const TRegistroNatal*>& juntas,
                    const std::vector<int>& destinos, std::size_t escritas, std::size_t lineasAntes) {
    std::string escrito;
    LeerArchivo(ruta, escrito);
    const std::vector<TLineaArchivo> ahora = PartirLineas(escrito);
    std::size_t siguiente = lineasAntes;
    for (std::size_t k = 0; k < juntas.size(); ++k) {
        std::size_t j = destinos[k] >= 0 ? static_cast<std::size_t>(destinos[k]) : k < escritas ? siguiente++
                                                                                                  : ahora.size();
        if (j < ahora.size())
            AnotarOrigenFicha(juntas[k], {comparable, ahora[j].Posicion,
                                          ahora[j].Texto.substr(0, std::min(ahora[j].Texto.size(), LargoLineaNatal))});
        else
            OlvidarOrigenFicha(juntas[k]);
    }
}

// The valid records into the natal-data file, each on its own line or
// added, or the whole file replaced by them. On failure the former file is
// put back and the user told; false then.
bool EscribirFichas(const std::vector<TRegistroNatal*>& validos, bool reemplazar, const TArchivoAnterior& anterior) {
    Servicios& s = Plataforma();
    try {
        const fs::path ruta = RutaFuenteRegistros();
        const fs::path comparable = RutaComparable(ruta);
        std::vector<const TRegistroNatal*> fichas(validos.begin(), validos.end());
        const std::vector<const TRegistroNatal*> otras = OtrasDelArchivo(validos, comparable);
        std::string contenido;
        std::error_code ec;
        // The messages name the file that failed, taken before the former one is put back.
        const std::string elegido = ArchivoNatal;
        if (!reemplazar && fs::exists(ruta, ec) && !LeerArchivo(ruta, contenido)) {
            anterior.Volver();
            s.Mensaje("No se pudieron archivar los datos natales: no se puede leer «"_cp + elegido + "»."_cp,
                      TipoMensaje::Error, mbOK);
            return false;
        }
        const std::vector<TLineaArchivo> lineas = reemplazar ? std::vector<TLineaArchivo>{} : PartirLineas(contenido);
        std::vector<const TRegistroNatal*> juntas = fichas;
        juntas.insert(juntas.end(), otras.begin(), otras.end());
        const std::vector<int> destinos = LineasDeFichas(juntas, ruta, lineas);
        std::vector<std::string> nuevas;
        for (const TRegistroNatal* r : validos) nuevas.push_back(LineaDeFicha(*r));
        const std::vector<int> propios(destinos.begin(), destinos.begin() + static_cast<long>(validos.size()));
        // Written whole through a temporary file, or not at all.
        if (!EscribirArchivoSeguro(ruta, TextoActualizado(lineas, propios, nuevas))) {
            anterior.Volver();
            s.Mensaje("No se pudieron archivar los datos natales: no se ha podido escribir «"_cp + elegido +
                          "»; el archivo queda como estaba."_cp,
                      TipoMensaje::Error, mbOK);
            return false;
        }
        AnotarOrigenes(ruta, comparable, juntas, destinos, validos.size(), lineas.size());
        // Now in a file: no longer marked as waiting to be saved, and a new
        // person typed over them loses nothing.
        for (TRegistroNatal* r : validos) {
            r->Marca = 0;
            AnotarFichaArchivada(r);
        }
        DatosModificados = false;
        // "&Buscar" of the next session proposes it.
        RecordarArchivoNatal();
    } catch (const std::exception& e) {
        anterior.Volver();
        s.Mensaje(std::string("No se pudieron archivar los datos natales: ") + e.what(), TipoMensaje::Error, mbOK);
        return false;
    }
    return true;
}

}  // namespace

bool ArchivarMarcados(bool alSalir) {
    Servicios& s = Plataforma();
    std::vector<TRegistroNatal*> registros = RegistrosPorArchivar(alSalir);
    if (registros.empty()) {
        if (!alSalir) {
            s.Mensaje("No hay Datos marcados", TipoMensaje::Informacion, mbOK);
            return false;
        }
        s.Mensaje("No queda ninguna ficha nueva, modificada o marcada: no hay nada que guardar."_cp,
                  TipoMensaje::Informacion, mbOK);
        return true;
    }

    const TArchivoAnterior anterior;
    const std::vector<const TRegistroNatal*> todos(registros.begin(), registros.end());
    bool reemplazar = false;
    if (!ElegirDestino(registros, todos, alSalir, reemplazar)) {
        anterior.Volver();
        return false;
    }

    std::string rechazados;
    const std::vector<TRegistroNatal*> validos = RegistrosValidos(registros, rechazados);
    if (!validos.empty()) {
        if (!EscribirFichas(validos, reemplazar, anterior)) return false;
    } else {
        // Nothing written is nothing saved: the question on leaving still comes.
        anterior.Volver();
    }
    if (!rechazados.empty())
        s.Mensaje("No se archivaron estas fichas, sus datos no son válidos:"_cp + rechazados, TipoMensaje::Aviso,
                  mbOK);
    if (validos.empty()) s.Mensaje("No se ha archivado ninguna ficha.", TipoMensaje::Informacion, mbOK);
    return true;
}

// ---- Printed list --------------------------------------------------------------------------

std::string LineaListaMarcados(const TRegistroNatal& r) {
    std::string codigo = r.Codigo.substr(0, std::min<std::size_t>(6, r.Codigo.size()));
    codigo.resize(6, ' ');
    return codigo + " " + FormatearHora(r.Hora) + "(" + FormatearHorasConSigno(r.DifGMT) + ")" +
           FormatearFecha(r.Fecha) + " " + r.Nombre + " /" + r.Lugar(1).Lugar;
}

void EscribirListaMarcados(Lienzo& l, int altoPagina, const std::function<void()>& nuevaPagina, int minimo) {
    l.Font = TFuente{};
    l.Font.Nombre = "Courier New";
    l.Font.FijarSize(11);
    l.Font.Negrita = true;
    l.Font.Color = ColorHsb(270, 1, 0.5);
    l.Fondo = ModoFondo::Transparente;
    const int izquierda = l.TextWidth("M");
    const int h = std::max(1, l.TextHeight("M"));
    const int arriba = h;
    int n = 1;
    auto escribir = [&](const std::string& texto) {
        int y = arriba + h * n;
        if (y > altoPagina - 2 * h && n > 1) {
            nuevaPagina();
            n = 1;
            y = arriba + h;
        }
        if (!texto.empty()) l.TextOut(izquierda, y, texto);
        ++n;
    };
    // The conditions of the last natal-data search, when there are any.
    const int desde = std::max(1, FilaInicial), hasta = std::min(FilaFinal, MaxLineasParametros);
    if (desde <= hasta) {
        escribir("Criterios de Búsqueda"_cp);
        escribir("");
        for (int k = desde; k <= hasta; ++k) escribir(TablaParametros[k]);
        escribir("");
    }
    for (TRegistroNatal* r = PrimerRegistro; r; r = r->Siguiente)
        if (r->Marca >= minimo) escribir(LineaListaMarcados(*r));
}

void ListarMarcados(int minimo) {
    Servicios& s = Plataforma();
    const OpcionesImpresion opciones = s.DialogoImprimir(OpcionesImpresion{});
    if (!opciones.Aceptado) return;
    TRegistroNatal* foco = FocoLista;
    std::unique_ptr<LienzoDocumento> doc = CrearLienzoImpresion(opciones);
    if (!doc) {
        s.Mensaje("No se pudo empezar la impresión"_cp, TipoMensaje::Error, mbOK);
        return;
    }
    // One document with a page per sheet: a PDF file would otherwise keep only the last page.
    EscribirListaMarcados(*doc, doc->Alto(), [&] { doc->NuevaPagina(); }, minimo);
    if (!doc->Terminar()) s.Mensaje("No se pudo terminar la impresión"_cp, TipoMensaje::Error, mbOK);
    FocoLista = foco;
}

// ---- Relocations ---------------------------------------------------------------------------

TLugarNatal LeerBloqueLugar(const TRegistroNatal& r, int k) {
    TLugarNatal b;
    b.Numero = 0;
    b.Lugar = r.Lugar(1).Lugar;
    b.Latitud = r.Lugar(1).Latitud;
    b.Longitud = r.Lugar(1).Longitud;
    if (k >= 1 && k <= std::min(r.Copias, 2)) b = r.Lugar(k);
    b.Fecha = CortarTexto(r.Hora + "|" + r.Fecha, 24);
    b.Zona = r.DifGMT;
    return b;
}

std::vector<std::array<std::string, 5>> FilasDesplazamientos(const TRegistroNatal& r) {
    const int n = std::clamp(r.Copias, 1, 2);
    std::vector<std::array<std::string, 5>> filas(n < 12 ? 11 : n);
    const TLugarNatal& b1 = r.Lugar(1);
    filas[0] = {b1.Latitud, b1.Longitud, r.Fecha, b1.Lugar, r.DifGMT};
    for (int f = 1; f <= n - 1; ++f) {
        const TLugarNatal b = LeerBloqueLugar(r, f + 1);
        filas[f] = {b.Latitud, b.Longitud, b.Fecha, b.Lugar, b.Zona};
    }
    return filas;
}

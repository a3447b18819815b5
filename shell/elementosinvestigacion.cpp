/*
 * Carries out the page orders for research figures. Each handler takes an order's text, reads its
 * comma-separated fields and its box, and then either draws on the page's canvas or fills a
 * request and passes it to a drawer looked up by name. A drawer that is not installed leaves a
 * short notice on the page instead. The handlers work on shared state (the current record, chart
 * 1, the chart options, the device margins), and scope guards put back what they change for a
 * drawing, also when it throws. The last function enters the handlers in the order table, so it
 * has to run before a page with these orders is interpreted.
 */
#include "shell/elementosinvestigacion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>

#include "astronomy/carga.h"
#include "astronomy/carta.h"
#include "astronomy/ciclos.h"
#include "chartdrawing/figurasalumnos.h"
#include "chartdrawing/listapuntos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "foundations/registronatal.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "nataldata/archivonatal.h"
#include "nataldata/conversion.h"
#include "platform/archivos.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"
#include "shell/comandosopciones.h"
#include "shell/despachador.h"
#include "shell/ganchos.h"
#include "shell/interprete.h"
#include "shell/principal.h"
#include "shell/rejillapagina.h"
#include "shell/valores.h"

// Folder of the last file picked for an "ajusta" order. ElegirArchivoTipo reads it to open the
// dialog there and writes the new folder back, so the choice carries over to the next order.
std::string CarpetaArchivosAjusta;

namespace {

// Days of a tropical year. It is the year of a direction that names none, and it turns an age in
// years into days.
constexpr double DiasAnio = 365.2422;

// Puts the field number before the default, the other way round from ExtraerCampoComa. Callers
// count the fields from 1.
std::string Campo(const std::string& valor, int n, const std::string& defecto) {
    return ExtraerCampoComa(valor, defecto, n);
}

bool Contiene(const std::string& texto, std::string_view parte) { return texto.find(parte) != std::string::npos; }

// The format must take exactly one double. A result longer than 63 characters is cut by snprintf,
// not written past the buffer.
std::string Formato(const char* formato, double x) {
    char b[64];
    std::snprintf(b, sizeof b, formato, x);
    return b;
}

// The box of the placement read from fields k+1..k+4 of the value.
TRect Colocar(int k, const std::string& valor) {
    // With k = 0 the box is in fields 1 to 4; with k = 1 it is in fields 2 to 5, which leaves
    // field 1 for a name or a model.
    double ancho, alto, fila, columna;
    LeerColocacion(k, valor, ancho, alto, fila, columna);
    return CajaDeColocacion(ancho, alto, fila, columna);
}

int AnchoDe(const TRect& r) { return r.Right - r.Left; }
int AltoDe(const TRect& r) { return r.Bottom - r.Top; }

double FactorGlifosPagina() { return EscalaPlanetas * FactorGlifos; }
double FactorTextoPagina() { return EscalaLetrasCarta * FactorTexto; }

// A short Spanish line in the box (at the page's top-left corner when the
// element has no box), for what the page cannot draw.
void Avisar(TContextoElemento& c, const TRect& caja, const std::string& texto) {
    if (!c.Dispositivo || !c.Dispositivo->Lienzo) return;
    TDispositivo& d = *c.Dispositivo;
    Lienzo& l = *d.Lienzo;
    // An all-zero rectangle stands for "no box". Orders without a placement pass TRect{}, and
    // their notice goes to the page margins.
    const TRect vacia{};
    const int x = caja == vacia ? d.MargenIzquierdo : caja.Left;
    const int y = caja == vacia ? d.MargenSuperior : caja.Top;
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(static_cast<int>(std::max<std::int64_t>(6, EscalarAPixeles(8))));
    l.Font.Color = ColorDeDispositivo(RGB(128, 0, 0));
    l.Brush.Color = RGB(255, 255, 255);
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.TextOut(x, y, texto);
}

void AvisarNoDisponible(TContextoElemento& c, const TRect& caja, const std::string& palabra) {
    Avisar(c, caja, palabra + ": no disponible todavía"_cp);
}

// A name entered with an empty function counts as not installed, because calling an empty
// std::function throws. Handlers ask this first when they would otherwise open dialogs or compute
// charts for nothing.
bool Instalado(const char* nombre) {
    auto& g = GanchosInvestigacion();
    const auto it = g.find(nombre);
    return it != g.end() && it->second;
}

// Calls the drawer, or leaves the notice when its subsystem is not there.
void Llamar(const char* nombre, TPeticionInvestigacion& p, TContextoElemento& c) {
    // The lookup tests the function as well as the name, as Instalado does, so an empty entry ends
    // in the notice and not in an exception.
    auto& g = GanchosInvestigacion();
    if (const auto it = g.find(nombre); it != g.end() && it->second) {
        it->second(p);
        return;
    }
    // The notice uses the request's own box and order word, so both must be filled in before the
    // call even when the drawer itself needs neither.
    AvisarNoDisponible(c, p.Caja, p.Orden);
}

// Fills the part common to all requests; the handler adds texts, numbers and tables. The charts
// are a view of the context's own array, empty slots included, so the request must not outlive the
// context and a drawer has to expect null charts. The record pointer may be null too.
TPeticionInvestigacion Peticion(const std::string& palabra, TContextoElemento& c, const TRect& caja,
                                bool conCartas) {
    TPeticionInvestigacion p;
    p.Orden = palabra;
    p.Dispositivo = c.Dispositivo;
    p.Caja = caja;
    if (conCartas) p.Cartas = std::span<TCarta* const>(c.Cartas.data(), c.Cartas.size());
    p.Registro = RegistroActual;
    return p;
}

// Puts a value back when the scope ends, also when drawing throws.
template <class T>
class Restaurar {
public:
    // The copy is taken here, so the guard must be declared before the value is changed. It holds
    // a reference, so the value must outlive the guard.
    explicit Restaurar(T& v) : v_(v), guardado_(v) {}
    ~Restaurar() { v_ = guardado_; }
    // A copied guard would write the old value back a second time, perhaps over a later change.
    Restaurar(const Restaurar&) = delete;
    Restaurar& operator=(const Restaurar&) = delete;

private:
    T& v_;
    T guardado_;
};

// The harmogram model grid when the page runs without the main window.
class RejillaSuelta : public TRejillaTextos {
public:
    int Columnas() const override { return columnas_; }
    int Filas() const override { return filas_; }
    // Resizing empties every cell, even when the size stays the same. The cells must be laid out
    // anew because the row count is part of the index.
    void FijarDimensiones(int columnas, int filas) override {
        columnas_ = columnas;
        filas_ = filas;
        celdas_.assign(static_cast<std::size_t>(columnas) * filas, {});
    }
    // Reading outside the grid gives an empty text and writing outside is dropped, so callers need
    // not check the size first.
    std::string Celda(int columna, int fila) const override {
        return Dentro(columna, fila) ? celdas_[Indice(columna, fila)] : std::string();
    }
    void FijarCelda(int columna, int fila, const std::string& texto) override {
        if (Dentro(columna, fila)) celdas_[Indice(columna, fila)] = texto;
    }
    // No cursor exists without a window, so the first column counts as the current one.
    int ColumnaActual() const override { return 0; }

private:
    bool Dentro(int c, int f) const { return c >= 0 && f >= 0 && c < columnas_ && f < filas_; }
    // Cells are stored column by column: in the starting grid of 17 by 16, column 2 and row 3 give
    // 2 * 16 + 3 = 35.
    std::size_t Indice(int c, int f) const { return static_cast<std::size_t>(c) * filas_ + f; }
    int columnas_ = 17, filas_ = 16;
    // The starting size must agree with columnas_ and filas_ above, since Dentro checks against
    // those two and not against the vector.
    std::vector<std::string> celdas_ = std::vector<std::string>(17 * 16);
};

// The main window's grid is used when there is one. The loose grid is a single static object, so
// what one order loads into it is still there for the next.
TRejillaTextos& RejillaModeloPagina() {
    if (VistaPrincipal) return VistaPrincipal->RejillaModelo();
    static RejillaSuelta suelta;
    return suelta;
}

// A file named by a page (reduced to a bare name) in `carpeta`, else in the
// working folder; empty when it is in neither.
std::string BuscarArchivoPagina(const std::string& carpeta, const std::string& nombre) {
    // Returns a full path in Windows-1252 text, the form the callers store and pass on. The given
    // folder wins when both folders hold the name, and a blank folder is passed over.
    const std::string bare = NombreSeguro(nombre);
    if (bare.empty()) return {};
    if (!Recortar(carpeta).empty() && ExisteArchivo(RutaDe1252(carpeta), bare))
        return RutaA1252(BuscarArchivo(RutaDe1252(carpeta), bare));
    if (ExisteArchivo(CarpetaTrabajo(), bare)) return RutaA1252(BuscarArchivo(CarpetaTrabajo(), bare));
    return {};
}

}  // namespace

// The table is created on the first call, so subsystems can register their drawers at start
// whatever the order of static initialisation. std::less<> lets a plain character string be looked
// up without building a std::string.
std::map<std::string, TGanchoInvestigacion, std::less<>>& GanchosInvestigacion() {
    static std::map<std::string, TGanchoInvestigacion, std::less<>> ganchos;
    return ganchos;
}

// The age picks a letter by its rounded value plus one: age 0 gives k = 1 and 'G', age 3 gives k =
// 4 and 'h'. Negative ages stay at the first letter.
char LetraCuerpoMagnetico(double edad) {
    static constexpr const char* cuerpos = "Gelhvmjsunp";
    const long long k = std::clamp<long long>(Round(edad + 1.0), 1, 10);
    return cuerpos[k - 1];
}

// Case and accents are folded before the comparison, so "mars.txt" matches "MAR" and gives 'm'. A
// name with none of the prefixes gives 'e'.
char LetraCuerpoArchivo(const std::string& nombre) {
    const std::string n = MayusculasSinAcentos(nombre);
    static constexpr std::pair<const char*, char> cuerpos[] = {{"MAR", 'm'}, {"CER", 'C'}, {"PAL", 'P'},
                                                               {"JUN", 'J'}, {"VES", 'V'}, {"QUI", 'Q'}};
    for (const auto& [prefijo, letra] : cuerpos)
        if (n.starts_with(prefijo)) return letra;
    return 'e';
}

// `carpeta` goes in as the folder to open and comes out as the folder chosen. On a cancel or a
// blank answer both arguments keep their values, so the caller can simply return.
bool ElegirArchivoTipo(const std::string& extension, std::string& carpeta, std::string& nombre) {
    std::string elegido = Recortar(carpeta).empty() ? std::string() : UnirCarpetaYArchivo(carpeta, "") + "/";
    if (!Plataforma().DialogoAbrir("Abrir", "Tipo de Archivo (*." + extension + "|*." + extension, elegido))
        return false;
    if (Recortar(elegido).empty()) return false;
    const fs::path ruta = RutaDe1252(elegido);
    nombre = RutaA1252(ruta.filename());
    // parent_path leaves no closing separator on an ordinary folder, which is why a "/" is added
    // when the dialog is opened again.
    carpeta = RutaA1252(ruta.parent_path());
    return true;
}

// ---- Handlers that draw here --------------------------------------------------------------------

void ElementoChroma(const std::string& orden, TContextoElemento& c) {
    // The grid has the hue fixed by the record and the harmonic, while saturation grows by column
    // and brightness by row. Without a record the hour counts as 0 and the hue comes from the
    // harmonic alone.
    if (!c.Dispositivo || !c.Dispositivo->Lienzo) return;
    const TRect caja = Colocar(0, ValorDeOrden(orden));
    const double hora = RegistroActual ? TextoAReal(Recortar(RegistroActual->Hora), 0.0) : 0.0;
    // An hour is 15 degrees of hue: hour 6 with harmonic 5 gives 6 * 15 + 5 = 95.
    double tono = std::fmod(hora * 15.0 + ArmonicoActual, 360.0);
    // fmod keeps the sign of its first argument, so -30 stays -30 and has to be lifted to 330.
    if (tono < 0) tono += 360.0;

    Lienzo& l = *c.Dispositivo->Lienzo;
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(static_cast<int>(EscalarAPixeles(6)));
    // The hue and the key of the grid read at 9.5 pixels at least (on a page
    // of 1000 pixels; as much more as a larger page).
    const double escala = FactorLetraLegible();
    if (l.TextHeight("M") < 10 * escala) l.Font.FijarSize(TamanoDeLetraParaAlturaEn(l, 9.5 * escala));
    const int ancho = AnchoDe(caja), alto = AltoDe(caja);
    // What is left for the grid under the line of text. The font must have its final size by now,
    // or text and grid would overlap.
    const int banda = alto - l.TextHeight("M");
    l.Brush.Color = RGB(255, 255, 255);
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Font.Color = ColorDeDispositivo(ColorHsb(tono, 1.0, 1.0));
    // The hue names itself; the key of columns and rows as long as the cell holds it.
    const std::string valor = "tono " + Formato("%.1f", tono) + "\xB0";
    l.TextOut(caja.Left, caja.Top, valor);
    for (const char* clave : {"; saturaci\xF3n 0.05 a 1 hacia la derecha, brillo 0.05 a 1 hacia abajo",
                              "; saturaci\xF3n hacia la derecha, brillo hacia abajo", "; sat. a la derecha, brillo abajo"}) {
        // The keys run from longest to shortest, so the first that fits is the fullest. In a cell
        // too narrow for the shortest one the hue stands alone.
        if (l.TextWidth(valor + clave) > ancho) continue;
        l.Font.Color = ColorDeDispositivo(0);
        l.TextOut(caja.Left + l.TextWidth(valor), caja.Top, clave);
        break;
    }

    // Dividing by 20.25 and not by 20 leaves a quarter of a cell free at the far edge. A width of
    // 405 gives steps of 20 pixels and an `anchoCelda` of 18, so each rectangle ends 17 pixels
    // after it starts and a gap separates the columns.
    const int anchoCelda = static_cast<int>(Round(ancho / 20.25)) - 2;
    const int altoCelda = static_cast<int>(Round(banda / 20.25)) - 2;
    l.Pen.Ancho = 1;
    for (int j = 1; j <= 20; ++j)
        for (int i = 1; i <= 20; ++i) {
            // Each corner is rounded from the whole product and not added up step by step, so the
            // rounding does not build up across the 20 cells.
            const int x = caja.Left + static_cast<int>(Round(ancho * (j - 1) / 20.25));
            const int y = caja.Top + (alto - banda) + static_cast<int>(Round(banda * (i - 1) / 20.25));
            l.Brush.Color = ColorDeDispositivo(ColorHsb(tono, j / 20.0, i / 20.0));
            l.FillRect(TRect{x, y, x + anchoCelda - 1, y + altoCelda - 1});
        }
}

// Prints a table of Gaussian weights for the numbers 0 to 12, where the direction age sets how
// fast they fall.
void TablaGauss(const std::string& orden, TContextoElemento& c) {
    if (!c.Dispositivo || !c.Dispositivo->Lienzo) return;
    const TRect caja = Colocar(0, ValorDeOrden(orden));
    Lienzo& l = *c.Dispositivo->Lienzo;
    l.Font.FijarSize(static_cast<int>(EscalarAPixeles(12)));
    l.Font.Color = ColorDeDispositivo(0x800000);
    constexpr double s = 1.0 / 6.0;
    // The floor keeps the exponent negative: with an age of zero the weights would all be equal,
    // and with a negative one they would grow with the number.
    const double k = EdadDirecciones > 0.125 ? EdadDirecciones : 0.125;
    // The lines step by the letters' height on the 1000-pixel page, grown: stepped by the larger
    // page's own hinted height the rows ran down the page, the last 20 pixels low at 1500 pixels.
    const double paso = AltoEnPaginaDeMil(l, "M") * EscalaSobrePaginaDeMil();
    // Rows 0 and 1 hold the two headings and the weights start at row 2. Each position is rounded
    // from the top of the box, so the error stays within half a pixel.
    auto yLinea = [&](int n) { return caja.Top + static_cast<int>(std::lround(n * paso)); };
    char linea[96];
    std::snprintf(linea, sizeof linea, "Orbe %9.4f  Factor %12.6f", s, k);
    l.TextOut(caja.Left, yLinea(0), linea);
    // The columns' heading on the free line under the orb and factor.
    l.TextOut(caja.Left, yLinea(1), "armónico   peso gaussiano (el del 1: 3643)"_cp);
    // Scaled so that the row for 1 reads 3643.
    const double a = 3643.0 / std::exp(-(s * 1) * (s * 1) * k);
    for (int i = 0; i <= 12; ++i) {
        std::snprintf(linea, sizeof linea, "%7d  %9.5f", i, a * std::exp(-(i * s) * (i * s) * k));
        l.TextOut(caja.Left, yLinea(2 + i), linea);
    }
}

// Loads the model named in field 1 into the grid and lets the harmogram drawer fill the box of
// fields 2 to 5. The drawer works within the device margins and takes no box, so the margins are
// narrowed to the box for the call.
void ElementoHarmograma(const std::string& orden, TContextoElemento& c) {
    if (!c.Dispositivo || !c.Cartas[0]) return;
    const std::string valor = ValorDeOrden(orden);
    const TRect caja = Colocar(1, valor);
    const std::string modelo = CortarTexto(Campo(valor, 1, "7natal.dhq"), 79);
    auto& g = GanchosPrincipal();
    // One hook loads the model and the other draws it. Both are required before the shared model
    // name and grid are touched.
    if (!g.LeerModeloArmonograma || !g.CalcularDibujarArmonograma) {
        AvisarNoDisponible(c, caja, "harmograma");
        return;
    }
    const std::string ruta = BuscarArchivoPagina(CarpetaHarmogramas, modelo);
    if (ruta.empty()) {
        Avisar(c, caja, "No existe el modelo de harmograma \"" + NombreSeguro(modelo) + "\"");
        return;
    }
    ModeloArmonogramaPagina = ruta;
    TRejillaTextos& rejilla = RejillaModeloPagina();
    ComentarioModeloPagina = CortarTexto(g.LeerModeloArmonograma(rejilla, ruta), 80);

    TDispositivo& d = *c.Dispositivo;
    // The margins are changed just below; the resolution is not, but it is held as well, so a
    // change made to it during the drawing ends with this order.
    Restaurar<std::int32_t> mi(d.MargenIzquierdo), ms(d.MargenSuperior), md(d.MargenDerecho), mf(d.MargenInferior);
    Restaurar<std::int32_t> px(d.PuntosPulgadaX), py(d.PuntosPulgadaY);
    d.MargenIzquierdo = caja.Left;
    d.MargenSuperior = caja.Top;
    // Right and bottom margins are measured from the far edge: on a device 1000 wide, a box ending
    // at 700 needs a right margin of 300.
    d.MargenDerecho = d.Ancho - caja.Right;
    d.MargenInferior = d.Alto - caja.Bottom;
    OpcionesCargadas = OpcionesCarta;
    TCarta& natal = *c.Cartas[0];
    auto trabajo = std::make_unique<TCarta>();
    // The last argument is the day reached at the current age: age 10 lies 3652.422 days after the
    // birth day.
    g.CalcularDibujarArmonograma(false, natal, *trabajo, d, rejilla, FactorTexto, EscalaPlanetas * FactorGlifos,
                                 EdadDirecciones, natal.Dia + DiasAnio * EdadDirecciones);
}

namespace {

// The method a direction names in field 5, with what its parentheses add:
// "s(t,365.25,normal+,#)" is the symbolic method with condition t, a year of
// 365.25 days, the label style and the record's mark.
struct MetodoDireccion {
    // LeerMetodoDireccion leaves here only what follows the closing parenthesis, so the first
    // letter of the method is kept apart in `Inicial`.
    std::string Nombre;
    char Inicial = '\0';
    std::string EstiloEtiqueta = "normal", Marca, Condicion = "t";
    double Anio = DiasAnio;
};

// How far the chart moves: the arc in years, as read (`Arco0`) and as the
// condition rounds it, and the hour, day factor and longitude it moves by.
struct ArcoDireccion {
    double Arco = 0.0, Arco0 = 0.0;
    // `Factor` is the number of days the chart moves per unit of arc: 1 for a day per year, a
    // whole year for a return, and a small fraction for the primary method.
    double DesplazamientoHora = 0.0, Factor = 1.0, DesplazamientoLongitud = 0.0;
    double DiasMovidos = 0.0;
};

// The caption over the wheel: the bare numbers, and with their key.
struct PieDireccion {
    std::string Leyenda, Pie;
};

// Everything the direction changes is undone on every way out, so chart 1
// and the record are as they were when the page goes on.
struct DeshacerDireccion {
    TCarta& carta;
    TRegistroNatal& r;
    std::int32_t tipo;
    double longitud;
    // References, because the guard is built before the move is final: the return method and
    // MoverCartaDirigida still change both values. The ArcoDireccion they belong to must therefore
    // outlive the guard.
    const double& hora;
    const double& dias;
    // Stays false until the chart has moved, so a failure in an earlier step does not move it
    // backwards.
    bool movida = false;
    ~DeshacerDireccion() {
        if (movida) {
            // The two moves are undone in the reverse of the order in which MoverCartaDirigida
            // made them.
            carta.AvanzarDiasConHora(-hora);
            carta.AvanzarDias(-dias);
        }
        // The type goes back before the place is loaded, because the place is read from this same
        // record.
        r.TipoDireccion = tipo;
        carta.FijarLongitud(longitud);
        CargarLugarDeRegistro(r, carta);
    }
};

// Reads field 5 of the order. Options in parentheses are taken only for methods beginning with
// 'p', 'r' or 's', and only when "(" comes before ")"; otherwise the whole text is the name and
// the defaults hold.
MetodoDireccion LeerMetodoDireccion(const std::string& valor) {
    MetodoDireccion md;
    std::string& m = md.Nombre;
    m = CortarTexto(Campo(valor, 5, "secundaria"), 48);
    md.Inicial = m.empty() ? '\0' : m[0];
    const char inicial = md.Inicial;
    const auto abre = m.find('('), cierra = m.find(')');
    if (abre != std::string::npos && cierra != std::string::npos && abre < cierra &&
        (inicial == 'p' || inicial == 'r' || inicial == 's')) {
        const std::string p = m.substr(abre + 1, cierra - abre - 1);
        md.Condicion = Campo(p, 1, "t");
        // The added "p" sends ArcoDeDireccion to its longitude case whatever was typed, and the
        // typed text follows it: "-" becomes "p- ", where the second character gives the
        // direction.
        if (inicial == 'p') md.Condicion = "p" + md.Condicion + " ";
        md.Anio = TextoAReal(Recortar(Campo(p, 2, "")), DiasAnio);
        md.EstiloEtiqueta = CortarTexto(Campo(p, 3, "normal"), 12);
        md.Marca = CortarTexto(Campo(p, 4, ""), 12);
        // The method's first letter was read above, so cutting the name here does not lose it.
        m = m.substr(cierra + 1);
    }
    // A year of no length would move the chart to infinity.
    if (!(md.Anio > 0.0)) md.Anio = DiasAnio;
    return md;
}

// Turns the age into an arc and rounds it as the first letter of the condition says. With the
// default year and age 30.7, 't' gives 30, 'r' gives 31, and 's' gives 30 with 0.7 left for the
// hour shift. A letter without a case of its own keeps 30.7.
ArcoDireccion ArcoDeDireccion(MetodoDireccion& md, double edad) {
    ArcoDireccion a;
    std::string& condicion = md.Condicion;
    double& arco = a.Arco;
    arco = DiasAnio * edad / md.Anio;
    // The unrounded arc is kept for the caption and as the starting point of the return method.
    a.Arco0 = arco;
    // A progression style of 1 to 4 overrides the condition written in the page. The test is on
    // the first letter, so it covers the default "secundaria" as well as the symbolic method.
    // Style 0 leaves the page's condition, and the range check keeps the index inside the table.
    if (md.Inicial == 's' && EstiloProgresion > 0 && EstiloProgresion <= 4)
        condicion = LetrasEstiloProgresion[EstiloProgresion];

    if (md.Nombre == "primaria") {
        // A year of life becomes one day divided by 365.2422: an arc of 30 moves the chart about
        // 0.082 days, close to two hours.
        a.Factor = 1.0 / DiasAnio;
        condicion = "x";
    }
    switch (condicion.empty() ? '\0' : condicion[0]) {
        case 'p':
            // The age moves the place and not the time: age 30 gives 30 / 365.2422 * 360, about
            // 29.57 degrees, negative after "p-". The arc is then zeroed so that no days are
            // added.
            a.DesplazamientoLongitud = edad / DiasAnio * 360.0 * (condicion.size() > 1 && condicion[1] == '-' ? -1 : 1);
            arco = 0.0;
            break;
        case 'r': arco = static_cast<double>(Round(arco)); break;
        case 's':
            a.DesplazamientoHora = arco - std::trunc(arco);
            arco = std::trunc(arco);
            break;
        case 't': arco = std::trunc(arco); break;
        default: break;
    }
    return a;
}

// The return method: the arc runs to the next moment the condition holds.
void ArcoHastaRetorno(const MetodoDireccion& md, ArcoDireccion& a, TCarta& carta, TRegistroNatal& r) {
    // ArcoDeDireccion may have taken the first letter of the return's condition for a rounding
    // letter, so the hour shift is cleared and the arc is taken again from `Arco0`.
    a.DesplazamientoHora = 0.0;
    a.Factor = md.Anio;
    a.Arco = std::trunc(a.Arco0);
    // The search starts at the whole number of years: for an age of 30.4 and the default year, 30
    // * 365.2422 days after the birth day.
    const std::string consulta = md.Condicion + "->" + Formato("%16.4f", carta.Dia + a.Factor * a.Arco);
    const double u = BuscarEvento("proximo", consulta, OpcionesCargadas, carta);
    // The day found is expressed in years again, because MoverCartaDirigida multiplies by the same
    // factor and so lands on that day.
    a.Arco = (u - carta.Dia) / a.Factor;
    r.TipoDireccion = 2;
    CargarLugarDeRegistro(r, carta);
}

// Changes the chart in place. The days are stored before they are applied, because
// DeshacerDireccion moves the chart back by this stored value.
void MoverCartaDirigida(TCarta& carta, ArcoDireccion& a) {
    carta.FijarLongitud(carta.Longitud + a.DesplazamientoLongitud);
    a.DiasMovidos = a.Factor * a.Arco;
    carta.AvanzarDias(a.DiasMovidos);
    carta.AvanzarDiasConHora(a.DesplazamientoHora);
}

// Builds the caption and also completes the record's mark, so it must run before
// AgregarCartaDirigida uses the mark.
PieDireccion TextosPieDireccion(MetodoDireccion& md, const ArcoDireccion& a) {
    const std::string& condicion = md.Condicion;
    std::string& marca = md.Marca;
    const double anio = md.Anio, arco0 = a.Arco0;
    const char letra = condicion.empty() ? ' ' : condicion[0];
    // With a year of 365.2422 days, condition 't' and an unrounded arc of 30.4 this gives "365.242
    // t / 30.400".
    std::string leyenda = CortarTexto(Recortar(Formato("%10.3f", anio)) + " " + std::string(1, letra) + " / " +
                                          Recortar(Formato("%10.3f", arco0)),
                                      48);
    // The caption over the wheel says what its numbers and letter are, in
    // their order (year in days, method, arc in years); a record's mark keeps
    // the bare numbers.
    std::string metodo;
    switch (letra) {
        case 't': metodo = "t: truncada"; break;
        case 'r': metodo = "r: redondeada"; break;
        case 's': metodo = "s: simbólica"_cp; break;
        case 'x': metodo = "x: exacta"; break;
        case 'p': metodo = "p: por longitud"; break;
        default: metodo = std::string(1, letra) + ": condición"_cp; break;
    }
    const char* const diasDelAnio = " (días/año "_cp;
    const char* const aniosDeArco = " / años)"_cp;
    const std::string pie = leyenda + diasDelAnio + metodo + aniosDeArco;
    // A "#" is taken out of the mark wherever it stands, and the caption's numbers are added at
    // the end, within 12 characters.
    if (Contiene(marca, "#")) marca = CortarTexto(ReemplazarTexto(marca, "#", "") + leyenda, 12);
    // A "%" adds the arc alone, in whole years for a return: 30.4 is written as "30.000" there and
    // as "30.400" for the other methods.
    if (Contiene(marca, "%"))
        marca = CortarTexto(ReemplazarTexto(marca, "%", "") +
                                Recortar(Formato("%10.3f", md.Inicial == 'r' ? std::trunc(arco0) : arco0)),
                            12);
    return {leyenda, pie};
}

// A "+" in the label style keeps the directed chart in the list of records.
void AgregarCartaDirigida(const MetodoDireccion& md, TCarta& carta, TRegistroNatal& r, TContextoElemento& c) {
    // This has to run while the chart is still moved, since it is the directed chart that is
    // added. When the list is full nothing is added and the page goes on.
    if (Contiene(md.EstiloEtiqueta, "+") && ContarRegistrosLista() < MaxRegistros) {
        if (AgregarCartaEvento(0, md.Marca, "", carta, r)) {
            EstadoPagina.CartasViejas = true;
            EstadoPagina.MovidoEnPagina = true;
            c.Movimiento += 1;
        }
    }
}

// The cell the wheel is drawn in and the caption's lines over it.
// The cell writer sets each line of the caption a line and a quarter
// above the next, the last above the wheel's box: the wheel's box starts
// that much lower, so the caption stays in the element's own cell, not
// on the element above. A caption wider than the cell is broken at its
// words (as the 1000-pixel page breaks it), so none of it runs over the
// cell beside.
std::pair<std::string, std::string> CeldaBajoPie(const std::string& orden, const std::string& valor,
                                                 const PieDireccion& p, TContextoElemento& c) {
    const std::string& pie = p.Pie;
    const std::string& leyenda = p.Leyenda;
    // Without a canvas, or with a cell height of 0 that could not be divided by below, the order
    // goes on unchanged with the caption on one line.
    std::string celda = orden, renglonesPie = pie;
    if (c.Dispositivo && c.Dispositivo->Lienzo && RejillaPagina.AltoCelda > 0) {
        Lienzo& l = *c.Dispositivo->Lienzo;
        // The caption's font is set only to measure the text, and the canvas gets its own font
        // back afterwards.
        const TFuente fuente = l.Font;
        const long long tamano = EscalarAPixeles(EscalaPagina * EscalaLetrasPagina * 7.0);
        l.Font.FijarSize(static_cast<int>(std::clamp<long long>(tamano, 1, 2000)));
        double ancho, alto, fila, columna;
        LeerColocacion(0, valor, ancho, alto, fila, columna);
        const TRect caja = CajaDeColocacion(ancho, alto, fila, columna);
        // Too wide for one line, the numbers take the first and their key the next.
        std::vector<std::string> renglones = RenglonesComoEnPaginaDeMil(l, pie, caja.Right - caja.Left);
        if (renglones.size() > 1) {
            renglones = RenglonesComoEnPaginaDeMil(l, leyenda, caja.Right - caja.Left);
            // Skips the numbers and the blank after them, which leaves the part in parentheses.
            // The minimum keeps substr from throwing when the caption is no longer than that.
            const std::string clave = pie.substr(std::min(pie.size(), leyenda.size() + 1));
            for (const std::string& r : RenglonesComoEnPaginaDeMil(l, clave, caja.Right - caja.Left))
                renglones.push_back(r);
        }
        if (renglones.size() > 1) {
            renglonesPie.clear();
            for (const std::string& r : renglones) renglonesPie += (renglonesPie.empty() ? "" : "\n") + r;
        }
        const double lineas = double(std::max<std::size_t>(1, renglones.size()));
        // The drop is measured in grid rows. Two lines with letters 12 pixels high in cells of 100
        // pixels give (2 * 15 + 2) / 100 = 0.32.
        const double bajar = (lineas * Round(1.25 * l.TextHeight(pie)) + 2.0) / RejillaPagina.AltoCelda;
        l.Font = fuente;
        // The box is lowered only when more than half of it remains for the wheel. Height 4 at row
        // 1 with a drop of 0.32 becomes height 3.68 at row 1.32, so the lower edge stays where it
        // was.
        if (alto > 2 * bajar) {
            // Fields 5 on (the method, read by the wheel as its name) stay as written.
            std::size_t cuarta = 0;
            // Finds the fourth comma and stops early when the value has fewer. The rest then
            // begins with that comma, so it is appended below without another one.
            for (int k = 0; k < 4 && cuarta != std::string::npos; ++k)
                cuarta = valor.find(',', k == 0 ? 0 : cuarta + 1);
            const std::string resto = cuarta == std::string::npos ? std::string() : valor.substr(cuarta);
            celda = orden.substr(0, orden.find('=')) + "=" + Formato("%.9g", ancho) + "," +
                    Formato("%.9g", alto - bajar) + "," + Formato("%.9g", fila + bajar) + "," +
                    Formato("%.9g", columna) + resto;
        }
    }
    return {celda, renglonesPie};
}

}  // namespace

// Moves chart 1 itself to the directed moment, draws it as an ordinary wheel cell and moves it
// back. The guards make this hold on every way out, so any step that changes the chart or its
// record belongs after them.
void ElementoDireccion(const std::string& orden, TContextoElemento& c) {
    TRegistroNatal* r = RegistroActual;
    TCarta* carta = c.Cartas[0];
    if (!r || !carta) return;
    const std::string valor = ValorDeOrden(orden);
    const double edad = EdadDirecciones;

    const std::int32_t tipoGuardado = r->TipoDireccion;
    GuardarCopiaLugar(*r);
    const TOpcionesCarta opcionesGuardadas = OpcionesCarta;
    Restaurar<TOpcionesCarta> opciones(OpcionesCarta);
    OpcionesCarta.Modo = ModoEcliptica;

    MetodoDireccion md = LeerMetodoDireccion(valor);
    ArcoDireccion a = ArcoDeDireccion(md, edad);
    // Built before the first change to the chart, so that it records the original longitude.
    // `movida` is set after the move below and allows it to be undone.
    DeshacerDireccion deshacer{*carta, *r, tipoGuardado, carta->Longitud, a.DesplazamientoHora, a.DiasMovidos};
    if (md.Inicial == 'r') ArcoHastaRetorno(md, a, *carta, *r);
    MoverCartaDirigida(*carta, a);
    deshacer.movida = true;

    const PieDireccion pie = TextosPieDireccion(md, a);
    AgregarCartaDirigida(md, *carta, *r, c);
    // The ecliptic mode applies only to computing and storing the directed chart; the wheel is
    // drawn under the page's own options. The guard above repeats this when something throws
    // earlier.
    OpcionesCarta = opcionesGuardadas;
    // A "-" in the label style suppresses the wheel. The chart may still have been added to the
    // list just above if the style also holds a "+".
    if (Contiene(md.EstiloEtiqueta, "-") || !GanchosPagina().DibujarElementoEnCelda) return;
    const auto [celda, renglonesPie] = CeldaBajoPie(orden, valor, pie, c);
    GanchosPagina().DibujarElementoEnCelda(celda, "", renglonesPie, c);
}

namespace {

// One chart of the statistics: loaded from the record (moved by `dias`),
// its point table, and the coefficients accumulated.
void AcumularCartaGauquelin(const std::string& orden, const TRegistroNatal& registro, double dias, TCarta& trabajo,
                            TCarta& siguiente, bool primera, bool ultima, std::mt19937& azar,
                            TContextoElemento& c) {
    CargarCartaDeRegistro(registro, trabajo);
    if (dias != 0.0) trabajo.AvanzarDias(dias);
    // The shift is at most half a day either way. The generator is the caller's, so each chart of
    // a run draws the next number and not the same one again.
    if (Contiene(orden, "<random>")) trabajo.AvanzarDias(std::uniform_real_distribution<double>(-0.5, 0.5)(azar));
    TTablaElemento tabla;
    {
        // The point set is changed only while the table is filled. The block ends before the
        // drawer is called, so the usual points are back by then, also when filling the table
        // throws.
        AjustarPuntosHelio(OpcionesCarta);
        struct Volver {
            ~Volver() { RestaurarPuntos(); }
        } volver;
        LlenarTablaElemento(trabajo, siguiente, tabla);
    }
    TPeticionInvestigacion p = Peticion("gauquelin", c, TRect{}, false);
    p.Opciones = &OpcionesCargadas;
    // Points to a local table, so the drawer may use it only during the call.
    p.Tabla = &tabla;
    // The order of these numbers is what the drawer relies on. The first two mark the first and
    // last chart of the run; the next two are twelve times the subharmonic, rounded, and the
    // number of points in the table.
    p.Numeros = {primera ? 1.0 : 0.0,
                 ultima ? 1.0 : 0.0,
                 static_cast<double>(Round(12.0 * Subarmonico)),
                 static_cast<double>(tabla.Cuenta()),
                 trabajo.Latitud,
                 trabajo.Longitud,
                 trabajo.TiempoSidereoLocal(),
                 trabajo.Oblicuidad()};
    Llamar("CoeficientesEsfericosCarta", p, c);
}

}  // namespace

// Feeds the charts of a file of birth records, or of each day of a fixed year, one by one to the
// coefficients drawer. The file and the pattern are asked from the user. The shared options and
// source names are put back at the end.
void EstadisticaGauquelin(const std::string& orden, TContextoElemento& c) {
    if (!Instalado("CoeficientesEsfericosCarta")) {
        AvisarNoDisponible(c, TRect{}, "gauquelin");
        return;
    }
    const std::string valor = ValorDeOrden(orden);
    Restaurar<TOpcionesCarta> opciones(OpcionesCarta);
    Restaurar<std::string> carpetaFuente(CarpetaFuenteNatal), archivoFuente(ArchivoFuenteRegistros);
    LeerSiNoOpcion("si", OpcionesCarta);
    OpcionesCarta.Helio = 0;

    std::string carpeta = CarpetaDatos;  // a copy: the shared data folder stays
    std::string nombre;
    (void)Campo(valor, 1, "mgf.dat");
    if (!ElegirArchivoTipo("dat", carpeta, nombre)) return;
    CarpetaFuenteNatal = carpeta;
    ArchivoFuenteRegistros = nombre;

    std::string patron = Campo(valor, 2, "-");
    std::string respuesta = patron;
    // A cancelled question does not end the order: the pattern stays the one in field 2, or "-"
    // when the page gives none.
    if (Plataforma().PedirTexto("Seleccionar por texto", "Seleccionar por texto", respuesta)) patron = respuesta;
    patron = CortarTexto(patron, 36);

    auto trabajo = std::make_unique<TCarta>();
    auto siguiente = std::make_unique<TCarta>();
    std::mt19937 azar(std::random_device{}());

    // This pattern replaces the file by a fixed record for noon on 1 January 1998, so no birth
    // records are read.
    if (patron == "<anno>") {
        TRegistroNatal fijo;
        LimpiarRegistroNatal(fijo);
        fijo.Nombre = "1998";
        fijo.Fecha = "1/1/1998";
        fijo.Hora = "12:00";
        fijo.DifGMT = "0:00";
        fijo.Lugar(1).Lugar = "38 N";
        fijo.Lugar(1).Latitud = "38:30 N";
        fijo.Lugar(1).Longitud = "00:00 W";
        // 365 charts, one for each day of 1998. Every chart is loaded afresh and moved i days from
        // the first, so the moves do not add up.
        for (int i = 0; i <= 364; ++i)
            AcumularCartaGauquelin(orden, fijo, i, *trabajo, *siguiente, i == 0, i >= 364, azar, c);
        return;
    }

    if (!ExisteArchivo(RutaDe1252(carpeta), nombre)) {
        Plataforma().Mensaje("No existe el archivo natal \"" + nombre + "\"", TipoMensaje::Error, mbOK);
        return;
    }
    TFichaNatal archivo, principal;
    std::int64_t posicion = 0;
    std::string descripcion, valorLinea, linea;
    int total = 0;
    // The source is read twice: this pass only counts the matching records, because the last-chart
    // flag and the progress need the total. The source is then opened again to start from the
    // beginning.
    if (!AbrirFuenteRegistros(patron)) return;
    while (LeerSiguienteRegistro(archivo, principal, patron, posicion, descripcion, valorLinea, linea)) ++total;
    if (total == 0) return;
    if (!AbrirFuenteRegistros(patron)) return;
    auto& enlaces = EnlacesNatales();
    // A chart that fails ends the run: the source is closed and the progress hidden.
    struct Cerrar {
        ~Cerrar() {
            CerrarFuenteRegistros();
            if (EnlacesNatales().OcultarProgreso) EnlacesNatales().OcultarProgreso();
        }
    } cerrar;
    const bool alMediodia = BuscarParametro("atnoon");
    for (int k = 0; k < total; ++k) {
        // The second pass ends early if it finds fewer records than the first one counted.
        if (!LeerSiguienteRegistro(archivo, principal, patron, posicion, descripcion, valorLinea, linea)) break;
        if (enlaces.MostrarProgreso)
            enlaces.MostrarProgreso("Calculando Cartas ...", static_cast<int>(Round(100.0 * k / total)));
        TRegistroNatal r;
        FichasARegistroNatal(principal, archivo, descripcion, r);
        // With this parameter every chart is cast for 12:00 at longitude 0 and no time difference,
        // so the records differ only in date and latitude.
        if (alMediodia) {
            r.Hora = "12:00";
            r.DifGMT = "0:00";
            r.Lugar(1).Longitud = "0:00 W";
            r.DifGMT2 = r.DifGMT;
        }
        AcumularCartaGauquelin(orden, r, 0.0, *trabajo, *siguiente, k == 0, k + 1 >= total, azar, c);
    }
}

// Chooses a tool by the beginning of field 1, so more text may follow the word, as in "pwfU3".
// Anything not recognised goes to the general tool in the last branch. Chart 1 is loaded again
// from the record first, so the tools start from the birth chart.
void ElementoAjusta(const std::string& orden, TContextoElemento& c) {
    if (!c.Dispositivo || !RegistroActual || !c.Cartas[0]) return;
    TDispositivo& d = *c.Dispositivo;
    TCarta& carta = *c.Cartas[0];
    CargarCartaDeRegistro(*RegistroActual, carta);
    const std::string valor = ValorDeOrden(orden);
    std::string sub = CortarTexto(Campo(valor, 1, ""), 48);
    const std::string campo6 = Campo(valor, 6, "");
    const TRegistroNatal& r = *RegistroActual;

    // `k` is the number of fields before the box, so it depends on how many fields the tool takes
    // for itself: 1 puts the box in fields 2 to 5, and 6 puts it in fields 7 to 10.
    auto llamar = [&](const char* nombre, int k, std::vector<std::string> textos, std::vector<double> numeros,
                      bool conCartas) {
        TPeticionInvestigacion p = Peticion("ajusta", c, Colocar(k, valor), conCartas);
        p.Textos = std::move(textos);
        p.Numeros = std::move(numeros);
        Llamar(nombre, p, c);
    };

    if (sub.starts_with("milim")) {
        const TRect caja = Colocar(1, valor);
        DibujarFiguraAlumnos(caja.Left, caja.Top, AnchoDe(caja), AltoDe(caja), d);
    } else if (sub.starts_with("domalis")) {
        llamar("DibujarDiagramaDomal", 1, {campo6}, {}, true);
    } else if (sub.starts_with("pluton")) {
        llamar("AjustarSeriePluton", 1, {campo6}, {}, false);
    } else if (sub.starts_with("neptun")) {
        llamar("DibujarPlutonNeptuno", 1, {campo6}, {}, false);
    } else if (sub.starts_with("chroma")) {
        llamar("DibujarRuedaCroma", 1, {campo6}, {}, false);
    } else if (sub.starts_with("trevane")) {
        llamar("DibujarTablaCalendario", 1, {r.Fecha, r.Hora, r.DifGMT}, {}, false);
    } else if (sub.starts_with("pi")) {
        llamar("DibujarRuedaPi", 1, {sub}, {}, false);
    } else if (sub.starts_with("waltz")) {
        llamar("DibujarDanzaPlanetas", 6,
               {Campo(valor, 2, ""), Campo(valor, 3, ""), Campo(valor, 4, ""), Campo(valor, 5, "")},
               {TextoAReal(Recortar(campo6), -1.0), d.EsPantalla ? 1.0 : 0.0}, false);
    } else if (sub.starts_with("barkin")) {
        llamar("AnalizarPuntosEsfera", 3, {Campo(valor, 2, ""), r.Nombre, r.Lugar(1).Lugar},
               {carta.Latitud, carta.Longitud}, true);
    } else if (sub.starts_with("pwf")) {
        const double modo = Contiene(sub, "U3") ? 3 : Contiene(sub, "U2") ? 2 : 1;
        static constexpr std::string_view clases = "/$%|=^g.";
        std::string presentes;
        // Collects the class characters that occur, each once and in the order of `clases`,
        // whatever their order in the shared text.
        for (char ch : clases)
            if (Contiene(DominiosArmonicos, std::string_view(&ch, 1))) presentes += ch;
        const std::string defecto3 = QuitarLetras(DominiosArmonicos, clases) + UnirCodigosClase(presentes);
        // Takes the n-th part of the text between "^" signs, counted from 1. In "pwf^a^b" part 2
        // is "a" and part 3 is "b"; part 4 does not exist and gives the default, as an empty part
        // does.
        auto parte = [&](int n, const std::string& defecto) {
            std::size_t inicio = 0;
            for (int i = 1; i < n; ++i) {
                inicio = sub.find('^', inicio);
                if (inicio == std::string::npos) return defecto;
                ++inicio;
            }
            const std::string t = sub.substr(inicio, sub.find('^', inicio) - inicio);
            return t.empty() ? defecto : t;
        };
        llamar("DibujarCampoPotencia", 1, {parte(4, DominiosArmonicos), parte(3, defecto3), parte(2, ""), r.Nombre},
               {modo}, true);
    } else {
        std::string campo2 = CortarTexto(Campo(valor, 2, ""), 48);
        std::string campo3 = CortarTexto(Campo(valor, 3, ""), 120);
        std::string carpeta;
        const std::string pregunta = "¿"_cp;
        // The sign in field 3 asks the user for the file. A cancel ends the order without drawing.
        if (Contiene(campo3, pregunta)) {
            std::string elegido;
            if (!ElegirArchivoTipo("txe", CarpetaArchivosAjusta, elegido)) return;
            carpeta = CarpetaArchivosAjusta;
            campo3 = elegido;
            const std::string letra(1, LetraCuerpoArchivo(elegido));
            // The same sign in field 2 and in the sub-order stands for the body of the chosen
            // file: after "mars.txe" is picked, each one becomes "m".
            for (std::string* t : {&campo2, &sub})
                for (auto p = t->find(pregunta); p != std::string::npos; p = t->find(pregunta, p + 1))
                    t->replace(p, pregunta.size(), letra);
        }
        // Field 3 as typed also carries dates, row steps and coefficients
        // ("1/1/1900", "2/mars.txt"); the bare name is for tools that open it.
        const std::string campo3Tecleado = campo3;
        campo3 = NombreSeguro(campo3);
        // The point opposite the local sidereal time, folded to 0..360: 200 degrees gives 380 and
        // then 20.
        double tsl = std::fmod(carta.TiempoSidereoLocal() + 180.0, 360.0);
        if (tsl < 0) tsl += 360.0;
        llamar("EjecutarAjusta", 3, {sub, campo2, campo3, carpeta, r.Lugar(1).Lugar, r.Nombre, campo3Tecleado},
               {carta.Oblicuidad(), carta.Latitud, carta.Longitud, tsl, carta.TiempoSidereo() * 15.0, 1.0}, true);
    }
}

// ---- Handlers that hand over -------------------------------------------------------------------

void ElementoEsfera(const std::string& orden, TContextoElemento& c) {
    const std::string valor = ValorDeOrden(orden);
    // Set before the drawer is called, so the mouse read-out mode changes even when no sphere
    // drawer is installed.
    ModoLecturaRaton = "g";
    auto p = Peticion("esfera", c, Colocar(0, valor), true);
    // Field 6 switches letters off: it starts from "ZUh" and takes away those the field names, so
    // "U" leaves "Zh". Field 7 is added after them.
    p.Textos = {QuitarLetras("ZUh", Campo(valor, 6, "")) + Campo(valor, 7, ""), Campo(valor, 5, ""),
                Campo(valor, 8, "")};
    p.Numeros = {EdadDirecciones, FactorGlifosPagina(), FactorTextoPagina()};
    Llamar("DibujarEsfera", p, c);
}

// Serves two orders: mode 'w' calls the geophysical map and passes the charts, any other mode
// calls the magnetic drawer without them. Without a record the name and date are empty texts.
void ElementoMagnetico(const std::string& orden, TContextoElemento& c, char modo) {
    const bool w = modo == 'w';
    auto p = Peticion(w ? "magneticw" : "magnetico", c, Colocar(0, ValorDeOrden(orden)), w);
    p.Textos = {RegistroActual ? RegistroActual->Nombre : std::string(),
                RegistroActual ? RegistroActual->Fecha : std::string(),
                std::string(1, LetraCuerpoMagnetico(EdadDirecciones))};
    p.Numeros = {static_cast<double>(Round(RejillaPagina.Columnas))};
    Llamar(w ? "DibujarMapaArmonicoGeofisico" : "ProcesarMagnetico", p, c);
}

void ElementoHolo(const std::string& orden, TContextoElemento& c) {
    const std::string valor = ValorDeOrden(orden);
    auto p = Peticion("holo", c, Colocar(0, valor), false);
    // The page's text is reduced to a bare file name, so the folder is left to the drawer.
    p.Textos = {NombreSeguro(Campo(valor, 5, "pid"))};
    Llamar("DibujarHolograma", p, c);
}

void ElementoDibujo(const std::string& orden, TContextoElemento& c) {
    const std::string valor = ValorDeOrden(orden);
    auto p = Peticion("dibujo", c, Colocar(0, valor), false);
    p.Textos = {NombreSeguro(Campo(valor, 5, "m94_01.dib"))};
    Llamar("InterpretarDibujo", p, c);
}

void ElementoCorrelat(const std::string& orden, TContextoElemento& c) {
    const std::string valor = ValorDeOrden(orden);
    // Field 1 is the name of the figure, so the box starts at field 2.
    auto p = Peticion("correlat", c, Colocar(1, valor), false);
    p.Textos = {Campo(valor, 1, "Families")};
    Llamar("DibujarFiguraArmonica", p, c);
}

void ElementoCuadroA(const std::string& orden, TContextoElemento& c) {
    const TRect caja = Colocar(0, ValorDeOrden(orden));
    auto p = Peticion("cuadroA", c, caja, true);
    p.Textos = {c.DisenoRueda, c.ModeloAspectos};
    // The shorter side, the bottom and the left edge describe a square standing in the lower left
    // corner of the box.
    p.Numeros = {static_cast<double>(std::min(AnchoDe(caja), AltoDe(caja))), static_cast<double>(caja.Bottom),
                 static_cast<double>(caja.Left)};
    Llamar("DibujarCuadroA", p, c);
}

void ElementoBlob(const std::string& orden, TContextoElemento& c) {
    auto p = Peticion("blob", c, Colocar(0, ValorDeOrden(orden)), false);
    const std::string nombre = RegistroActual ? RegistroActual->Nombre : std::string();
    // The record's name serves as the input here: "210,0.5,0.8" gives hue 210, saturation 0.5 and
    // brightness 0.8. Fields left out take the defaults.
    p.Numeros = {TextoAReal(Recortar(Campo(nombre, 1, "0000")), 0.0), TextoAReal(Recortar(Campo(nombre, 2, "0.00")), 1.0),
                 TextoAReal(Recortar(Campo(nombre, 3, "0.90")), 1.0)};
    Llamar("DibujarBlob", p, c);
    // The field says what it is: the colour the record's name gives.
    if (!c.Dispositivo || !c.Dispositivo->Lienzo) return;
    Lienzo& l = *c.Dispositivo->Lienzo;
    const std::string texto = "Color del nombre de la ficha: tono " + Recortar(Formato("%g", p.Numeros[0])) +
                              ", saturación "_cp + Recortar(Formato("%g", p.Numeros[1])) + ", brillo " +
                              Recortar(Formato("%g", p.Numeros[2]));
    l.Font.Nombre = "Arial";
    // The canvas font is shared, so bold type and rotation left by an earlier drawing are cleared
    // before the text is measured.
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
    l.Font.FijarSize(TamanoDeLetraParaAlturaEn(l, 9.5 * FactorLetraLegible()));
    // The label keeps 4 pixels free on every side and is left out when the box cannot hold it.
    if (l.TextWidth(texto) + 8 > AnchoDe(p.Caja) || l.TextHeight(texto) + 8 > AltoDe(p.Caja)) return;
    // Black on a light colour, white on a dark one.
    l.Font.Color = ColorDeDispositivo(p.Numeros[2] > 0.6 ? 0 : 0xFFFFFF);
    l.Fondo = ModoFondo::Transparente;
    l.TextOut(p.Caja.Left + 4, p.Caja.Top + 4, texto);
}

void ElementoTablaPlanetas(const std::string& orden, TContextoElemento& c) {
    auto p = Peticion("tablaPl", c, Colocar(0, ValorDeOrden(orden)), true);
    p.Textos = {c.DisenoRueda, c.ModeloAspectos};
    // The "harmer" parameter switches to the table with angles; both drawers get the same request.
    Llamar(BuscarParametro("harmer") ? "DibujarTablaPlanetasAngulos" : "DibujarTablaPlanetas", p, c);
}

void ElementoWheat(const std::string& orden, TContextoElemento& c) {
    const std::string valor = ValorDeOrden(orden);
    const std::string campo5 = CortarTexto(Campo(valor, 5, ""), 64), campo6 = CortarTexto(Campo(valor, 6, ""), 64);
    auto p = Peticion("wheat", c, Colocar(0, valor), false);
    // With "fern" field 5 is passed as typed; otherwise fields 5 and 6 name files and are reduced
    // to bare names.
    if (BuscarParametro("fern")) {
        p.Textos = {campo5};
        Llamar("DibujarHelecho", p, c);
    } else {
        p.Textos = {NombreSeguro(campo5), NombreSeguro(campo6)};
        Llamar("AnalizarMeteo", p, c);
    }
}

void ElementoEspiral(const std::string& orden, TContextoElemento& c) {
    if (!c.Dispositivo) return;
    const TRect caja = Colocar(0, ValorDeOrden(orden));
    // Goes straight to the element dispatcher, where kind "s" is the helical strip, so it needs no
    // research drawer and no element name.
    DibujarElemento("s", "", c.DisenoRueda, c.ModeloAspectos, *c.Dispositivo, caja.Left, caja.Top, AnchoDe(caja),
                    AltoDe(caja), FactorGlifosPagina(), FactorTextoPagina(),
                    std::span<TCarta* const>(c.Cartas.data(), c.Cartas.size()));
}

void ElementoVosk(const std::string& orden, TContextoElemento& c) {
    // Chart 1 is computed again from the record, so changes made to it earlier on the page do not
    // reach this drawing.
    if (RegistroActual && c.Cartas[0]) CargarCartaDeRegistro(*RegistroActual, *c.Cartas[0]);
    auto p = Peticion("vosk", c, Colocar(1, ValorDeOrden(orden)), true);
    Llamar("DibujarRayosSombra", p, c);
}

void ElementoShowBBD(const std::string& orden, TContextoElemento&) { (void)Colocar(1, ValorDeOrden(orden)); }

void ElementoSolaris(const std::string&, TContextoElemento& c) {
    if (!Instalado("EscribirEscenaSolar")) {
        AvisarNoDisponible(c, TRect{}, "solaris");
        return;
    }
    // The charts belong to this call and are freed when it returns, so the drawer must not keep
    // their pointers.
    std::array<std::unique_ptr<TCarta>, 3> propias;
    std::array<TCarta*, 3> cartas{};
    const TRegistroNatal* registros[3] = {RegistroActual, RegistroRecordado, RegistroRecordado2};
    int n = 0;
    for (const TRegistroNatal* r : registros) {
        // Empty records are skipped and the rest close up: without the second record, the third
        // one's chart takes the second place.
        if (!r) continue;
        propias[n] = std::make_unique<TCarta>();
        CalcularCartaConOpciones(*propias[n], *r);
        cartas[n] = propias[n].get();
        ++n;
    }
    auto p = Peticion("solaris", c, TRect{}, false);
    p.Cartas = std::span<TCarta* const>(cartas.data(), n);
    Llamar("EscribirEscenaSolar", p, c);
}

void ElementoDiales(const std::string& orden, TContextoElemento& c) {
    // A numbered figure takes the page, but below the block a page keeps for
    // its two header lines ("ahora", "sujeto"), so it writes over neither.
    std::optional<Restaurar<std::int32_t>> arriba;
    if (c.Dispositivo && c.Dispositivo->Lienzo) {
        TDispositivo& d = *c.Dispositivo;
        // The guard is created before the margin changes. It lives in the outer scope, so the
        // margin stays lowered until the drawer has returned.
        arriba.emplace(d.MargenSuperior);
        const long long cabecera = Round(AlturaCabecera(d, "2:Arial:8"));
        d.MargenSuperior += static_cast<int>(std::clamp<long long>(cabecera, 0, d.Alto));
    }
    // The request has no box: the figure finds its place from the device margins, which is why the
    // top one was moved.
    auto p = Peticion("diales", c, TRect{}, false);
    p.Textos = {ValorDeOrden(orden)};
    Llamar("DibujarFiguraDial", p, c);
}

// Each assignment replaces a handler already entered under that word, so calling this again does
// no harm. The words are matched as written here, capitals included.
void InstalarOrdenesInvestigacion() {
    auto& m = ManejadoresOrden();
    m["chroma"] = ElementoChroma;
    m["esfera"] = ElementoEsfera;
    // One function serves both magnetic orders, so the mode is fixed here by the order word.
    m["magnetico"] = [](const std::string& o, TContextoElemento& c) { ElementoMagnetico(o, c, 'z'); };
    m["magneticw"] = [](const std::string& o, TContextoElemento& c) { ElementoMagnetico(o, c, 'w'); };
    m["harmograma"] = ElementoHarmograma;
    m["holo"] = ElementoHolo;
    m["dibujo"] = ElementoDibujo;
    m["correlat"] = ElementoCorrelat;
    m["gauss"] = TablaGauss;
    m["cuadroA"] = ElementoCuadroA;
    m["blob"] = ElementoBlob;
    m["tablaPl"] = ElementoTablaPlanetas;
    m["wheat"] = ElementoWheat;
    m["gauquelin"] = EstadisticaGauquelin;
    m["espiral"] = ElementoEspiral;
    m["direccion"] = ElementoDireccion;
    m["vosk"] = ElementoVosk;
    m["ajusta"] = ElementoAjusta;
    m["showBBD"] = ElementoShowBBD;
    m["solaris"] = ElementoSolaris;
    m["diales"] = ElementoDiales;
}

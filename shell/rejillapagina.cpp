#include "shell/rejillapagina.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "astronomy/carta.h"
#include "astronomy/servicioscarta.h"
#include "chartdrawing/sumasarmonicas.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/parametros.h"
#include "foundations/registronatal.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "shell/despachador.h"
#include "shell/interprete.h"

TRejillaPagina RejillaPagina;
double FactorGlifos = 0.75;
double FactorTexto = 0.75;

namespace {

int AEntero(long long x) { return static_cast<int>(std::clamp<long long>(x, INT_MIN, INT_MAX)); }

double Campo(const std::string& campos, int n, const char* defecto) {
    return TextoAReal(ExtraerCampoComa(campos, defecto, n), TextoAReal(defecto, 0.0));
}

// A field written as a number that no double holds: "nan", "inf" or
// "-infinity", or a figure past its range ("1e400"). Such a field is no
// value a grid or a box can take, and is refused rather than read as its
// default (a field that is no number at all, "abc", still takes the default).
bool NumeroNoFinito(const std::string& campo) {
    const std::string recortado = Recortar(campo);
    std::string_view t = recortado;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
    if (t.empty()) return false;
    double v = 0.0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    if (r.ptr != t.data() + t.size()) return false;
    if (r.ec == std::errc()) return !std::isfinite(v);
    // Out of range both ways: an underflow reads as 0, a number.
    bool numero = false;
    TextoAReal(campo, 0.0, numero);
    return r.ec == std::errc::result_out_of_range && !numero;
}

// The field as the user typed it, for a message (40 characters at most).
std::string Visto(const std::string& campo) {
    std::string t = Recortar(campo);
    if (t.size() > 40) t = t.substr(0, 40) + "...";
    return t;
}

// A resolution divided by the page scale; a resolution that was set stays at
// least 1, since lengths and font sizes divide by it.
std::int32_t Reducir(std::int32_t resolucion, double escala) {
    if (resolucion == 0) return 0;
    return static_cast<std::int32_t>(std::max<long long>(1, std::min<long long>(Round(resolucion / escala), INT_MAX)));
}

// Face, fitted size, colour and white brush of the header texts.
void PrepararFuenteCabecera(TDispositivo& d, const std::string& campos, std::size_t largoCara) {
    Lienzo& l = *d.Lienzo;
    l.Font.Nombre = CortarTexto(ExtraerCampoComa(campos, "Arial", 3), largoCara);
    AjustarFuenteCabecera(d, Campo(campos, 1, "8"));
    bool ok = false;
    // The design's colour, its hue kept, dark enough to read on the white page.
    l.Font.Color = ColorDeDispositivo(ColorLegibleSobre(LeerColorHsb(ExtraerCampoComa(campos, "120:1:0.75", 2), 0, ok)));
    l.Brush.Color = 0xFFFFFF;
    l.Brush.Estilo = EstiloBrocha::Solida;
}

// On a larger page, the grid the 1000-pixel page it scales lays out: the
// boxes there of the boxes this page gives its elements.
TRejillaPagina RejillaMil;
bool HayRejillaMil = false;

// The grid of a usable page W x H under a header `cabecera` high, starting at
// the margins' corner.
TRejillaPagina CalcularRejilla(double W, double H, double cabecera, int margenIzquierdo, int margenSuperior,
                               double columnas, double filas, const std::string& valor) {
    double aspectoDefecto = H != 0.0 ? W / H : 1.0;
    if (!(aspectoDefecto > 0.0)) aspectoDefecto = 1.0;
    double aspecto = TextoAReal(ExtraerCampoComa(valor, "", 7), aspectoDefecto);
    if (!(aspecto > 0.0)) aspecto = aspectoDefecto;

    // The largest box of the aspect that fits below the header.
    double anchoR = std::max(W, 0.0);
    double altoR = std::max(H - cabecera, 0.0);
    if (aspecto * altoR > anchoR) altoR = anchoR / aspecto;
    if (aspecto * altoR < anchoR) anchoR = aspecto * altoR;

    TRejillaPagina g;
    g.Columnas = float(columnas);
    g.Filas = float(filas);
    g.AnchoRejilla = float(anchoR);
    g.AltoRejilla = float(altoR);
    g.AnchoCelda = float(anchoR / columnas);
    g.AltoCelda = float(altoR / filas);
    g.OrigenX = AEntero(Round((W - anchoR) / 2.0) + margenIzquierdo);
    g.OrigenY = AEntero(Round(cabecera) + margenSuperior + Round((H - cabecera - altoR) / 2.0));
    g.AltoCabecera = float(cabecera);
    g.Aspecto = float(aspecto);
    return g;
}

// Pixels stay far within long long whatever the grid: a sum of two of them
// cannot overflow.
long long Pixeles(long double x) { return std::clamp<long long>(Round(x), -(1LL << 40), 1LL << 40); }

TRect CajaEnRejilla(const TRejillaPagina& g, double ancho, double alto, double fila, double columna) {
    TRect r;
    r.Left = AEntero(Pixeles((columna - 1.0) * g.AnchoCelda) + g.OrigenX);
    r.Top = AEntero(Pixeles((fila - 1.0) * g.AltoCelda) + g.OrigenY);
    r.Right = AEntero(r.Left + Pixeles(ancho * g.AnchoCelda));
    r.Bottom = AEntero(r.Top + Pixeles(alto * g.AltoCelda));
    return r;
}

std::string Numero(double v) {
    char b[48];
    std::snprintf(b, sizeof b, "%.10g", v);
    return b;
}

// One field of a placement on the grid: the value `base` is at pixel
// `origen`, each unit a cell of `celda` pixels, and the field may land
// anywhere within [-alcance, alcance] pixels.
struct TEjeColocacion {
    const char* Campo;   // with its article ("el ancho", "la fila")
    const char* Unidad;  // after the value ("" or " celdas")
    double Base, Celda, Origen, Alcance;

    // The values the field takes, rounded inwards to hundredths so that the
    // limits told are themselves allowed; false when there is no grid.
    bool Limites(double& minimo, double& maximo) const {
        if (!(Celda > 0.0) || !std::isfinite(Celda)) return false;
        maximo = std::floor((Base + (Alcance - Origen) / Celda) * 100.0) / 100.0;
        minimo = std::ceil((Base + (-Alcance - Origen) / Celda) * 100.0) / 100.0;
        return true;
    }
};

// Width, height, row and column in that order: a size at most the page (a
// pixel of slack for the rounding of the cell sizes), either way; a start at
// most a page's size away from the page.
std::array<TEjeColocacion, 4> EjesColocacion(const TRejillaPagina& g, int anchoPagina, int altoPagina) {
    return {{{"el ancho", " celdas", 0.0, g.AnchoCelda, 0.0, anchoPagina + 1.0},
             {"el alto", " celdas", 0.0, g.AltoCelda, 0.0, altoPagina + 1.0},
             {"la fila", "", 1.0, g.AltoCelda, double(g.OrigenY), 2.0 * altoPagina + 1.0},
             {"la columna", "", 1.0, g.AnchoCelda, double(g.OrigenX), 2.0 * anchoPagina + 1.0}}};
}

// Refuses a value that lands outside the field's pixels. Without a grid
// every box is empty and nothing is refused.
void ComprobarEje(const TEjeColocacion& e, double valor) {
    double minimo, maximo;
    if (!e.Limites(minimo, maximo)) return;
    const double exactoMax = e.Base + (e.Alcance - e.Origen) / e.Celda;
    const double exactoMin = e.Base + (-e.Alcance - e.Origen) / e.Celda;
    if (valor < exactoMin) throw ColocacionFueraDePagina(e.Campo, e.Unidad, valor, minimo, false);
    if (!(valor <= exactoMax)) throw ColocacionFueraDePagina(e.Campo, e.Unidad, valor, maximo, true);
}

void ComprobarEnPagina(const TRejillaPagina& g, int anchoPagina, int altoPagina, double ancho, double alto,
                       double fila, double columna) {
    const auto ejes = EjesColocacion(g, anchoPagina, altoPagina);
    const double valores[4] = {ancho, alto, fila, columna};
    for (int i = 0; i < 4; ++i) ComprobarEje(ejes[i], valores[i]);
}

// A count, the scale or the aspect of "tabla": a number within [minimo,
// maximo] (a smaller count is taken as 1, and a smaller scale as
// MinimaEscalaPagina), or a field that is no number (its default; an aspect
// of 0 or less too). Past the maximum, below the minimum where
// `rehusarMenor` (a positive aspect), or written as a number no double
// holds, it is refused by name with the range, and the page stops there.
void ComprobarCampoTabla(const char* opcion, const std::string& campo, double valor, double minimo, double maximo,
                         bool rehusarMenor = false) {
    const bool noFinito = NumeroNoFinito(campo);
    if (!noFinito && !(valor > maximo) && !(rehusarMenor && valor > 0.0 && valor < minimo)) return;
    EstadoPagina.Parar = true;
    throw ErrorLimite("tabla: \"" + std::string(opcion) + "\" vale " + Visto(campo) + "; ha de estar entre " +
                      Numero(minimo) + " y " + Numero(maximo) + ".");
}

}  // namespace

void IniciarRejillaPagina() {
    RejillaPagina = TRejillaPagina{};
    EscalaPagina = 1.0;
    HayRejillaMil = false;
    CajaElementoDeMil = {};
    FactorGlifos = 0.75;
    FactorTexto = 0.75;
    FactorSeries = 1.0;
}

// ---- Grid ------------------------------------------------------------------------------------

void DefinirTabla(TDispositivo& d, const std::string& valor) {
    const double W = double(d.Ancho) - d.MargenIzquierdo - d.MargenDerecho;
    const double H = double(d.Alto) - d.MargenSuperior - d.MargenInferior;

    double columnas = Campo(valor, 1, "1");
    double filas = Campo(valor, 2, "1");
    // Fields 3 (title) and 4 (alignment) are kept for designs that give them.
    const std::string fuente = ExtraerCampoComa(valor, "2:Arial:8", 5);
    const std::string escalaTexto = CortarTexto(ExtraerCampoComa(valor, "", 6), 6);
    // Counts and scale past their range are refused before anything changes:
    // the grid of the page before stays, and the page is not drawn.
    ComprobarCampoTabla("columnas", ExtraerCampoComa(valor, "1", 1), columnas, 1.0, MaximoCeldasTabla);
    ComprobarCampoTabla("filas", ExtraerCampoComa(valor, "1", 2), filas, 1.0, MaximoCeldasTabla);
    if (!escalaTexto.empty())
        ComprobarCampoTabla("escala", escalaTexto, TextoAReal(escalaTexto, 1.0), MinimaEscalaPagina,
                            MaximaEscalaPagina);
    const std::string aspectoTexto = ExtraerCampoComa(valor, "", 7);
    if (!aspectoTexto.empty())
        ComprobarCampoTabla("aspecto", aspectoTexto, TextoAReal(aspectoTexto, 1.0), MinimoAspectoTabla,
                            MaximoAspectoTabla, true);
    const double cabecera = d.Lienzo ? AlturaCabecera(d, fuente) : 0.0;
    columnas = std::max(columnas, 1.0);
    filas = std::max(filas, 1.0);
    RejillaPagina = CalcularRejilla(W, H, cabecera, d.MargenIzquierdo, d.MargenSuperior, columnas, filas, valor);
    RejillaPagina.AnchoPagina = d.Ancho;
    RejillaPagina.AltoPagina = d.Alto;

    // A larger page also lays out the 1000-pixel page's grid, its header
    // measured there: an element that settles its layout as on that page
    // starts from the box that page gives it. Shrunk from this page's box,
    // whose header and margins round apart from the scale, the box came out
    // 1-2 pixels off, and a label that just fitted there no longer did.
    HayRejillaMil = false;
    CajaElementoDeMil = {};
    if (d.Lienzo) {
        ConservarDispositivo uso(d);
        const double f = EscalaSobrePaginaDeMil();
        if (f > 1) {
            ComoPaginaDeMil mil;
            auto enMil = [f](std::int32_t v) { return static_cast<std::int32_t>(std::lround(v / f)); };
            TDispositivo pagina = DispositivoActual;
            pagina.Ancho = enMil(d.Ancho);
            pagina.Alto = enMil(d.Alto);
            // A bitmap's margins are a share of its sides, rounded there;
            // other margins are shrunk by the scale.
            if (d.EsMapaBits) {
                MargenesMapaBits(pagina.Ancho, pagina.Alto, pagina.MargenIzquierdo, pagina.MargenSuperior);
                pagina.MargenDerecho = pagina.MargenIzquierdo;
                pagina.MargenInferior = pagina.MargenSuperior;
            } else {
                pagina.MargenIzquierdo = enMil(d.MargenIzquierdo);
                pagina.MargenDerecho = enMil(d.MargenDerecho);
                pagina.MargenSuperior = enMil(d.MargenSuperior);
                pagina.MargenInferior = enMil(d.MargenInferior);
            }
            const double cabeceraMil = AlturaCabecera(pagina, fuente);
            RejillaMil = CalcularRejilla(double(pagina.Ancho) - pagina.MargenIzquierdo - pagina.MargenDerecho,
                                         double(pagina.Alto) - pagina.MargenSuperior - pagina.MargenInferior,
                                         cabeceraMil, pagina.MargenIzquierdo, pagina.MargenSuperior, columnas, filas,
                                         valor);
            HayRejillaMil = true;
        }
    }

    double escala = escalaTexto.empty() ? std::sqrt(columnas * filas) : TextoAReal(escalaTexto, 1.0);
    if (!(escala >= MinimaEscalaPagina)) escala = MinimaEscalaPagina;
    EscalaPagina = escala;

    if (!escalaTexto.empty()) {
        d.PuntosPulgadaX = d.PuntosPulgadaY = Reducir(d.PuntosPulgadaX, escala);
        d.ReferenciaX = d.ReferenciaY = Reducir(d.ReferenciaX, escala);
    } else {
        d.PuntosPulgadaX = Reducir(d.PuntosPulgadaX, escala);
        d.PuntosPulgadaY = Reducir(d.PuntosPulgadaY, escala);
        d.ReferenciaX = Reducir(d.ReferenciaX, escala);
        d.ReferenciaY = Reducir(d.ReferenciaY, escala);
    }
}

int CeldaAPixel(const std::string& eje, double fila, double columna) {
    const TRejillaPagina& g = RejillaPagina;
    if (eje == "x") return AEntero(Pixeles((columna - 1.0) * g.AnchoCelda) + g.OrigenX);
    return AEntero(Pixeles((fila - 1.0) * g.AltoCelda) + g.OrigenY);
}

void LeerColocacion(int k, const std::string& valor, double& ancho, double& alto, double& fila, double& columna) {
    double* campos[4] = {&ancho, &alto, &fila, &columna};
    for (int i = 0; i < 4; ++i) {
        const std::string campo = ExtraerCampoComa(valor, "1", k + 1 + i);
        if (NumeroNoFinito(campo)) {
            const TEjeColocacion eje =
                EjesColocacion(RejillaPagina, RejillaPagina.AnchoPagina, RejillaPagina.AltoPagina)[i];
            double minimo = 0.0, maximo = 0.0;
            const bool rango = eje.Limites(minimo, maximo);
            throw ColocacionFueraDePagina(eje.Campo, eje.Unidad, Visto(campo), minimo, maximo, rango);
        }
        *campos[i] = TextoAReal(campo, 1.0);
    }
}

namespace {
std::string TextoFueraDePagina(const std::string& campo, const std::string& unidad, double valor, double limite,
                               bool maximo) {
    return campo + " vale " + Numero(valor) + unidad + (maximo ? "; el máximo"_cp : "; el mínimo"_cp) +
           std::string(" en esta página es "_cp) + Numero(limite) + ".";
}
}  // namespace

ColocacionFueraDePagina::ColocacionFueraDePagina(const std::string& campo, const std::string& unidad, double valor,
                                                 double limite, bool maximo)
    : ErrorLimite("El elemento: " + TextoFueraDePagina(campo, unidad, valor, limite, maximo)),
      Resto(TextoFueraDePagina(campo, unidad, valor, limite, maximo)) {}

namespace {
std::string TextoNoFinito(const std::string& campo, const std::string& unidad, const std::string& texto,
                          double minimo, double maximo, bool rango) {
    if (!rango) return campo + " vale " + texto + std::string(", que no es un número."_cp);
    return campo + " vale " + texto + std::string(", que no es un número; en esta página ha de estar entre "_cp) +
           Numero(minimo) + " y " + Numero(maximo) + unidad + ".";
}
}  // namespace

ColocacionFueraDePagina::ColocacionFueraDePagina(const std::string& campo, const std::string& unidad,
                                                 const std::string& texto, double minimo, double maximo, bool rango)
    : ErrorLimite("El elemento: " + TextoNoFinito(campo, unidad, texto, minimo, maximo, rango)),
      Resto(TextoNoFinito(campo, unidad, texto, minimo, maximo, rango)) {}

std::string ColocacionFueraDePagina::Texto(const std::string& elemento) const { return elemento + ": " + Resto; }

void ComprobarColocacion(const TDispositivo& d, double ancho, double alto, double fila, double columna) {
    ComprobarEnPagina(RejillaPagina, d.Ancho, d.Alto, ancho, alto, fila, columna);
}

TRect CajaDeColocacion(double ancho, double alto, double fila, double columna) {
    ComprobarEnPagina(RejillaPagina, RejillaPagina.AnchoPagina, RejillaPagina.AltoPagina, ancho, alto, fila, columna);
    const TRect r = CajaEnRejilla(RejillaPagina, ancho, alto, fila, columna);
    CajaElementoDeMil = {};
    if (HayRejillaMil) {
        const TRect m = CajaEnRejilla(RejillaMil, ancho, alto, fila, columna);
        CajaElementoDeMil = {r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top,
                             m.Left, m.Top, m.Right - m.Left, m.Bottom - m.Top, true};
    }
    return r;
}

void DibujarElementoEnCelda(const std::string& nombre, const std::string& leyenda, const std::string& valor,
                            TContextoElemento& contexto) {
    if (!contexto.Dispositivo) return;
    TDispositivo& d = *contexto.Dispositivo;
    double ancho, alto, fila, columna;
    LeerColocacion(0, valor, ancho, alto, fila, columna);
    ComprobarColocacion(d, ancho, alto, fila, columna);
    const std::string sufijo = CortarTexto(ExtraerCampoComa(valor, "", 5), 36);
    const TRect caja = CajaDeColocacion(ancho, alto, fila, columna);

    DibujarElemento("w", nombre + sufijo, contexto.DisenoRueda, contexto.ModeloAspectos, d, caja.Left, caja.Top,
                    caja.Right - caja.Left, caja.Bottom - caja.Top, EscalaPlanetas * FactorGlifos,
                    EscalaLetrasCarta * FactorTexto, contexto.Cartas);

    auto& dibujantes = DibujantesElemento();
    if (auto it = dibujantes.find("EscribirPosicionesHeliocentricas"); it != dibujantes.end() && it->second) {
        TElementoDibujo listado;
        listado.Nombre = nombre + sufijo;
        listado.Dispositivo = &d;
        listado.Cartas = contexto.Cartas;
        it->second(listado);
    }

    if (leyenda.empty() || !d.Lienzo) return;
    ConservarDispositivo uso(d);
    Lienzo& l = *d.Lienzo;
    l.Font.FijarSize(AEntero(EscalarAPixeles(EscalaPagina * EscalaLetrasPagina * 7.0)));
    l.Font.Color = ColorDeDispositivo(0);
    // A caption of several lines ("\n" between them) stands with its last line where a one-line
    // caption does, the others above it.
    std::vector<std::string> lineas = DividirLineas(leyenda);
    if (lineas.empty()) lineas.emplace_back();
    const long long paso = Round(1.25 * l.TextHeight(lineas.front()));
    for (std::size_t k = 0; k < lineas.size(); ++k)
        l.TextOut(caja.Left, AEntero(caja.Top - paso * static_cast<long long>(lineas.size() - k)), lineas[k]);
}

// ---- Header texts ------------------------------------------------------------------------------

void AjustarFuenteCabecera(TDispositivo& d, double tamano) {
    if (!d.Lienzo) return;
    Lienzo& l = *d.Lienzo;
    const long long m = std::min(Round(d.Ancho + 0.5), Round(d.Alto + 0.5));
    // No header letter is taller than the page.
    const long long limite = std::max<long long>(2, m);
    auto alturaPara = [&](const char* muestra, long long objetivo) {
        long long h = 2;
        for (;; ++h) {
            l.Font.FijarHeight(-AEntero(h));
            if (h >= limite || l.TextWidth(muestra) >= objetivo) break;
        }
        return h;
    };
    const long long h1 = alturaPara(MuestraCabeceraCorta, Round(tamano / 8.0 * m * 18.0 / 95.0));
    const long long h2 = alturaPara(MuestraCabeceraLarga, Round(tamano / 8.0 * m * 3.0 / 10.0));
    l.Font.FijarHeight(-AEntero(std::min(h1, h2)));
}

double AlturaCabecera(TDispositivo& d, const std::string& fuente) {
    const int lineas = std::max(0, TextoAEntero(ExtraerCampo(":", fuente, "2", 1), 2));
    const std::string cara = ExtraerCampo(":", fuente, "Arial", 2);
    const int tamano = TextoAEntero(ExtraerCampo(":", fuente, "8", 3), 8);
    ConservarDispositivo uso(d);
    double alto = DecimasMmAPixeles(5);
    if (d.Lienzo) {
        d.Lienzo->Font.Nombre = cara;
        AjustarFuenteCabecera(d, tamano);
        alto += double(lineas) * d.Lienzo->TextHeight("M");
    }
    return alto;
}

TColor LeerColorHsb(const std::string& texto, TColor defecto, bool& ok) {
    bool okTono = false, okSaturacion = false, okBrillo = false;
    const double tono = TextoAReal(ExtraerCampo(":", texto, "0", 1), 0.0, okTono);
    const double saturacion = TextoAReal(ExtraerCampo(":", texto, "1", 2), 1.0, okSaturacion);
    const double brillo = TextoAReal(ExtraerCampo(":", texto, "1", 3), 1.0, okBrillo);
    ok = okTono && okSaturacion && okBrillo;
    return tono >= 0.0 ? ColorHsb(tono, saturacion, brillo) : defecto;
}

namespace {

// The box of a text written at (x, y) in the canvas's font.
TRect CajaDeTexto(Lienzo& l, int x, int y, const std::string& texto) {
    return {x, y, x + l.TextWidth(texto), y + l.TextHeight(texto)};
}

bool Solapan(const TRect& a, const TRect& b) {
    return std::min(a.Right, b.Right) > std::max(a.Left, b.Left) && std::min(a.Bottom, b.Bottom) > std::max(a.Top, b.Top);
}

// Font, size and colour of a "texto" line, and where it goes: at the top
// margin, its right edge a letter "M" in from the right margin.
std::string PrepararTextoDerecha(TDispositivo& d, const std::string& campos, int& x) {
    Lienzo& l = *d.Lienzo;
    l.Font.Nombre = CortarTexto(ExtraerCampoComa(campos, "Arial", 3), 42);
    l.Font.FijarSize(AEntero(EscalarAPixeles(Campo(campos, 1, "8"))));
    bool ok = false;
    l.Font.Color = ColorDeDispositivo(ColorLegibleSobre(LeerColorHsb(ExtraerCampoComa(campos, "120:1:0.75", 2), 0, ok)));
    const std::string texto = CortarTexto(ExtraerCampoComa(campos, "", 4), 120);
    x = d.Ancho - d.MargenDerecho - l.TextWidth("M") - l.TextWidth(texto);
    return texto;
}

// The boxes of the page's "texto" lines, wherever the design has them: the
// record's centred lines keep clear of the titles written after them too.
std::vector<TRect> CajasDeTitulos(TDispositivo& d, const TContextoElemento& contexto) {
    std::vector<TRect> cajas;
    if (!contexto.Diseno) return cajas;
    ConservarDispositivo uso(d);
    for (const std::string& bruta : *contexto.Diseno) {
        std::string linea = CortarTexto(bruta, 255);
        linea = linea.substr(0, linea.find('\''));
        std::size_t inicio = 0;
        while (inicio <= linea.size()) {
            const std::size_t fin = std::min(linea.find(';', inicio), linea.size());
            const std::string orden = Recortar(linea.substr(inicio, fin - inicio));
            inicio = fin + 1;
            if (orden.substr(0, orden.find('=')) != "texto") continue;
            int x = 0;
            const std::string texto = PrepararTextoDerecha(d, ValorDeOrden(orden), x);
            if (!Recortar(texto).empty()) cajas.push_back(CajaDeTexto(*d.Lienzo, x, d.MargenSuperior, texto));
        }
    }
    return cajas;
}

}  // namespace

void LineaCabecera(int modo, const std::string& campos, TContextoElemento& contexto) {
    if (!contexto.Dispositivo || !contexto.Dispositivo->Lienzo) return;
    TDispositivo& d = *contexto.Dispositivo;
    ConservarDispositivo uso(d);
    PrepararFuenteCabecera(d, campos, 42);

    TRegistroNatal registro;
    if (modo == 1) {
        RegistroAhora(true, registro);
    } else {
        // Chart 1's moment moved by the age, shown in chart 1's zone.
        const TCarta* carta = contexto.Cartas[0];
        const double zona = carta ? carta->HusoHorario : 0.0;
        const double dia = (carta ? carta->Dia : 0.0) + 365.2422 * EdadDirecciones;
        RegistroParaSalirDelPaso(registro, zona, dia - zona / 24.0);
    }
    registro.Nombre.clear();
    const std::string texto = CortarTexto(Recortar(TextoCabeceraRegistro(registro)), 120);
    Lienzo& l = *d.Lienzo;
    const int y = d.MargenSuperior + EstadoPagina.DesplazamientoCabecera;
    l.TextOut(d.MargenIzquierdo, y, texto);
    EstadoPagina.CajasCabecera.push_back(CajaDeTexto(l, d.MargenIzquierdo, y, texto));
    EstadoPagina.DesplazamientoCabecera += l.TextHeight("M");
}

void TextoSujeto(const std::string& campos, TContextoElemento& contexto) {
    if (!contexto.Dispositivo || !contexto.Dispositivo->Lienzo || !RegistroActual) return;
    TDispositivo& d = *contexto.Dispositivo;
    ConservarDispositivo uso(d);
    PrepararFuenteCabecera(d, campos, 64);
    Lienzo& l = *d.Lienzo;

    const bool derecha = ExtraerCampoComa(campos, "right", 4) == "right";
    const int ancla = derecha ? d.Ancho - d.MargenDerecho - l.TextWidth("M")
                              : d.MargenIzquierdo + (d.Ancho - d.MargenIzquierdo - d.MargenDerecho) / 2;
    std::string lineas[2] = {CortarTexto(TextoCabeceraRegistro(*RegistroActual), 120),
                             TextoOpcionesRegistro(*RegistroActual)};
    auto izquierda = [&](const std::string& texto) {
        const int w = l.TextWidth(texto);
        return derecha ? ancla - w : ancla - w / 2;
    };
    // A long name, place, time or zone stretches the record's lines into the
    // header's other lines (the moment of "ahora" at the left, the page's title
    // at the right): their letters are made smaller, down to the smallest a
    // reader makes out, and a line that still does not fit loses its last
    // characters (half of it at most: a design that puts the record's lines
    // over its title keeps them whole).
    std::vector<TRect> otras = EstadoPagina.CajasCabecera;
    for (const TRect& r : CajasDeTitulos(d, contexto)) otras.push_back(r);
    auto choca = [&](int k) {
        const int y = d.MargenSuperior + k * l.TextHeight("M");
        const TRect caja = CajaDeTexto(l, izquierda(lineas[k]), y, lineas[k]);
        return std::any_of(otras.begin(), otras.end(), [&](const TRect& r) { return Solapan(caja, r); });
    };
    const int minima = static_cast<int>(std::ceil(9 * FactorLetraLegible()));
    while ((choca(0) || choca(1)) && std::abs(l.Font.Height) > minima)
        l.Font.FijarHeight(-(std::abs(l.Font.Height) - 1));
    for (int k = 0; k < 2; ++k)
        for (const std::size_t largo = lineas[k].size(); choca(k) && 2 * lineas[k].size() > largo + 2;) {
            // "..." is one character in Windows-1252.
            std::string& t = lineas[k];
            if (!t.empty() && t.back() == '\x85') t.pop_back();
            if (!t.empty()) t.pop_back();
            t = Recortar(t);
            if (!t.empty()) t += '\x85';
        }
    for (int k = 0; k < 2; ++k)
        l.TextOut(izquierda(lineas[k]), d.MargenSuperior + k * l.TextHeight("M"), lineas[k]);
}

void TextoDerecha(const std::string& campos, TContextoElemento& contexto) {
    if (!contexto.Dispositivo || !contexto.Dispositivo->Lienzo) return;
    TDispositivo& d = *contexto.Dispositivo;
    ConservarDispositivo uso(d);
    int x = 0;
    const std::string texto = PrepararTextoDerecha(d, campos, x);
    d.Lienzo->TextOut(x, d.MargenSuperior, texto);
    EstadoPagina.CajasCabecera.push_back(CajaDeTexto(*d.Lienzo, x, d.MargenSuperior, texto));
}

// ---- Layout options -------------------------------------------------------------------------------

void FijarFactoresFuente(const std::string& campos) {
    FactorGlifos = Campo(campos, 1, "1");
    FactorTexto = Campo(campos, 2, "1");
    FactorSeries = Campo(campos, 3, "1");
}

void FijarMarcas(const std::string& campos) {
    static constexpr const char* defectos[4] = {"1", "3", "5", "3"};
    for (int i = 0; i < 4; ++i) TamanosMarca[i] = Campo(campos, i + 1, defectos[i]);
}

namespace {
std::string TextoDePuntos(const std::string& campo) {
    const std::string t = CortarTexto(campo, LargoConjuntoPuntos);
    return t == "NO" ? std::string() : t;
}
}  // namespace

void FijarPuntosNumerados(const std::string& campos) { PuntosNumerados = TextoDePuntos(ExtraerCampoComa(campos, "", 1)); }

void FijarPuntosAspectos(const std::string& campos) {
    PuntosReceptores = TextoDePuntos(ExtraerCampoComa(campos, "", 1));
    PuntosEmisores = TextoDePuntos(ExtraerCampoComa(campos, PuntosReceptores, 2));
}

// ---- Registration ------------------------------------------------------------------------------

void InstalarOrdenesRejilla() {
    auto& m = ManejadoresOrden();
    m["tabla"] = [](const std::string& orden, TContextoElemento& c) {
        if (c.Dispositivo) DefinirTabla(*c.Dispositivo, ValorDeOrden(orden));
    };
    m["texto"] = [](const std::string& orden, TContextoElemento& c) { TextoDerecha(ValorDeOrden(orden), c); };
    m["sujeto"] = [](const std::string& orden, TContextoElemento& c) { TextoSujeto(ValorDeOrden(orden), c); };
    m["ahora"] = [](const std::string& orden, TContextoElemento& c) { LineaCabecera(1, ValorDeOrden(orden), c); };
    m["laedad"] = [](const std::string& orden, TContextoElemento& c) { LineaCabecera(2, ValorDeOrden(orden), c); };
    m["fontfact"] = [](const std::string& orden, TContextoElemento&) { FijarFactoresFuente(ValorDeOrden(orden)); };
    m["marcas"] = [](const std::string& orden, TContextoElemento&) { FijarMarcas(ValorDeOrden(orden)); };
    m["numerar"] = [](const std::string& orden, TContextoElemento&) { FijarPuntosNumerados(ValorDeOrden(orden)); };
    m["aspectar"] = [](const std::string& orden, TContextoElemento&) { FijarPuntosAspectos(ValorDeOrden(orden)); };
    GanchosPagina().DibujarElementoEnCelda = [](const std::string& orden, const std::string& nombre,
                                                const std::string& leyenda, TContextoElemento& c) {
        DibujarElementoEnCelda(nombre, leyenda, ValorDeOrden(orden), c);
    };
}

#include "signal/graficoserie.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "chartdrawing/disenorueda.h"
#include "chartdrawing/pintorcarta.h"
#include "chartdrawing/trazos.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/minimoscuadrados.h"
#include "foundations/opcionescarta.h"
#include "foundations/recorte.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/texto1252.h"
#include "platform/archivos.h"
#include "foundations/parametros.h"
#include "signal/fourierfases.h"
#include "signal/superposicion.h"

int GradoMaximoAjuste() { return kTerminosBase - 1; }

void AjustarPolinomioSerie(const TSerie& serie, int cuenta, const TEjeSerie& ejeX, int grado, TVectorNormal& coef) {
    coef = TVectorNormal{};
    grado = std::clamp(grado, 0, GradoMaximoAjuste());
    TMatrizNormal M{};
    TVectorNormal R{};
    LimpiarEcuacionesNormales(M, R);
    for (int i = 1; i <= cuenta; ++i) {
        const TPuntoSerie& p = serie[i];
        if (p.Visible)
            SumarPuntoPolinomio(M, R, grado, (UnidadSerie * p.X - ejeX.OrigenAjuste) / ejeX.EscalaAjuste, p.Y);
    }
    ResolverEcuacionesNormales(M, R, grado, coef);
}

namespace {

// The headings of the coefficient column: the fit's, and the harmonic table's (harmonic, amplitude or
// per cent of c0, phase in degrees).
const char* const CabeceraAjuste = "ajuste (verde):";
const char* const CabeceraTabla = "   k  amplitud fase";
const char* const CabeceraTablaPorCiento = "   k  % c0 fase";
bool EsCabeceraCoeficientes(const std::string& t) {
    return t == CabeceraAjuste || t == CabeceraTabla || t == CabeceraTablaPorCiento;
}

}  // namespace

namespace {

constexpr TColor Verde = RGB(0, 128, 0);
constexpr TColor Blanco = RGB(255, 255, 255);
constexpr TColor Aguamarina = 0xFFFF00;  // 0x00BBGGRR: blue and green

// A tick value with as few decimals as tell the labelled ticks apart (their
// step `paso`), so that a range about zero reads "-2.5 0.0 2.5" and not nine
// zeros. A step below 1e-4, or a value past 1e7, takes a power of ten: a fixed
// column of digits would not fit beside the axis.
std::string EtiquetaNumerica(double v, double paso) {
    paso = std::fabs(paso);
    if (!std::isfinite(v) || !(paso > 0) || !std::isfinite(paso)) return {};
    if (std::fabs(v) < paso * 1e-6) v = 0;  // no "-0.0"
    int d = 0;
    for (; d < 12; ++d) {
        const double s = paso * std::pow(10.0, d);
        if (std::fabs(s - std::round(s)) <= 1e-6 * s) break;
    }
    char buf[64];
    if (d <= 4 && std::fabs(v) < 1e7) {
        std::snprintf(buf, sizeof buf, "%.*f", d, v);
        return buf;
    }
    // The fewest significant digits that give the value back to a thousandth of the step.
    for (int k = 1; k <= 15; ++k) {
        std::snprintf(buf, sizeof buf, "%.*g", k, v);
        if (std::fabs(std::strtod(buf, nullptr) - v) <= 1e-3 * paso) break;
    }
    return buf;
}

std::string Con(const char* formato, long double v) {
    char buf[128];
    std::snprintf(buf, sizeof buf, formato, static_cast<double>(v));
    return buf;
}

// Two digits of a year as the labels show them: its 3rd and 4th characters.
std::string DosCifras(int anio) {
    const std::string s = std::to_string(anio);
    return s.size() >= 4 ? s.substr(2, 2) : s;
}

// A value with as many decimals as resolve `resolucion`, without trailing zeros.
std::string CifraCorta(double v, double resolucion) {
    int d = 0;
    while (d < 9 && std::pow(10.0, -d) > resolucion) ++d;
    std::string t = Recortar(Con(("%24." + std::to_string(d) + "f").c_str(), v));
    if (t.find('.') != std::string::npos) {
        while (t.back() == '0') t.pop_back();
        if (t.back() == '.') t.pop_back();
    }
    return t == "-0" ? "0" : t;
}

// What the fit's variable u = (U·X - OrigenAjuste) / EscalaAjuste is, in the x axis' own unit: degrees of an
// angle axis, days from the series' origin date on a calendar axis (a second line names the date), the axis
// value otherwise.
std::vector<std::string> VariableAjuste(const TEjeSerie& ex, double U, double origenDias) {
    const double resolucion = std::fabs(ex.EscalaAjuste / U) * 1e-6;
    if (ex.Temporal) {
        std::int32_t anio, mes, d, h, mi, se;
        NumeroDiaAFecha(origenDias + 1.0 / 86400.0, anio, mes, d, h, mi, se);  // midnight as 0h of its day
        std::string fecha = std::to_string(d) + "-" + std::to_string(mes) + "-" + std::to_string(anio);
        if (h != 0 || mi != 0) fecha += " " + std::to_string(h) + (mi < 10 ? ":0" : ":") + std::to_string(mi);
        const double e = ex.EscalaAjuste, o = ex.OrigenAjuste;
        const std::string escala = CifraCorta(e, e * 1e-6);
        const std::string u = o == 0 ? "u = d/" + escala
                                     : "u = (d " + std::string(o < 0 ? "+ " : "- ") +
                                           CifraCorta(std::fabs(o), e * 1e-6) + ")/" + escala;
        const std::string dias = "d: días desde "_cp;
        return {u, dias + fecha};
    }
    // u = (X - o/U) / (e/U) in the axis' units.
    const double origen = ex.OrigenAjuste / U, escala = ex.EscalaAjuste / U;
    const std::string grado = ex.Angular ? "°"_cp : "";
    const std::string angulo = "ángulo"_cp;
    const std::string variable = ex.Angular ? angulo : "x";
    const std::string signo = origen < 0 ? " + " : " - ";
    return {"u = (" + variable + signo + CifraCorta(std::fabs(origen), resolucion) + grado + ")/" +
            CifraCorta(escala, resolucion) + grado};
}

int APixel(double v) {
    if (!(v > -1e9)) return -1000000000;
    if (!(v < 1e9)) return 1000000000;
    return static_cast<int>(Round(v));
}

// Moves and lines of the plot, each tested against the vertical band; a
// refused one fades the current point colour. After a refused move or line
// the next line starts afresh at its own end: drawing it from the stale
// current point (a text's end, or the last point before the curve left the
// band) would cut a straight stroke across the plot.
class Trazos {
public:
    Trazos(Lienzo& l, TColor& color, double tonoCurva) : l_(l), color_(color), tono_(tonoCurva) {}
    void Mover(int x, int y) {
        if (EnBanda(y)) {
            l_.MoveTo(x, y);
            roto_ = false;
        } else {
            Apagar();
        }
    }
    void Linea(int x, int y) {
        if (!EnBanda(y)) {
            Apagar();
        } else if (roto_) {
            l_.MoveTo(x, y);
            roto_ = false;
        } else {
            l_.LineTo(x, y);
        }
    }
    void Segmento(int x1, int y1, int x2, int y2) {
        Mover(x1, y1);
        Linea(x2, y2);
    }

private:
    static bool EnBanda(int y) { return y >= BandaSuperior && y <= BandaInferior; }
    void Apagar() {
        color_ = ColorHsb(tono_, 0.5, 1);
        roto_ = true;
    }
    Lienzo& l_;
    TColor& color_;
    double tono_;
    bool roto_ = false;
};

// The series plot in named steps; what one step finds, the later ones use.
class DibujoSerie {
public:
    DibujoSerie(TCKern k, TSerie& serie_, int numPuntos_, int cuenta_, int lineasX_, int lineasY_, int x_, int y_,
                int ancho_, int alto_, Lienzo& lienzo_, const TTitulosEjesSerie& titulos_)
        : kern(std::move(k)), serie(serie_), numPuntos(numPuntos_), cuenta(cuenta_), lineasX(lineasX_),
          lineasY(lineasY_), x(x_), y(y_), ancho(ancho_), alto(alto_), lienzo(lienzo_), titulos(titulos_) {}

    void Dibujar() {
        Rangos();
        Titulos();
        if (SinDatos()) return;
        EscalasIguales();
        AjusteYTablaArmonica();
        if (EscalaSobrePaginaDeMil() > 1)
            GeometriaComoEnPaginaDeMil();
        else
            Geometria();
        Puntos();
        ModoPolar();
        LineasVerticales();
        EjeX();
        EjeY();
        RotuloArmonico();
        ColumnaYCurvaAjustada();
        TablaArmonica();
        Superposicion();
    }

private:
    // A y label, and whether it is a calendar label (in green).
    struct TEtiquetaY {
        std::string texto;
        bool fecha = false;
    };
    enum class Bloque { Encima, Columna, Banda };

    double Abscisa(double X) const { return (U * X - ex.OrigenAjuste) / ex.EscalaAjuste; }
    int PX(double v) const { return L + APixel((v - ex.Minimo) * W / (ex.Maximo - ex.Minimo)); }
    int PY(double v) const { return T + H - APixel((v - ey.Minimo) * H / (ey.Maximo - ey.Minimo)); }
    static double Tono(const TPuntoSerie& p) { return DecodificarAngulo(p.CodigoAngulo); }
    TEtiquetaY EtiquetaY(long long n) const {
        TEtiquetaY e;
        if (ey.Temporal && ey.Formato != "fecha") {
            // Days of a short time axis read as dates, not as day numbers.
            std::int32_t anio, mes, d, h, mi, se;
            NumeroDiaAFecha(n * U * ey.Paso + OrigenSerieY + 1.0 / 86400.0, anio, mes, d, h, mi, se);
            e.texto = std::to_string(d) + "-" + std::to_string(mes) + "-" + DosCifras(anio);
            e.fecha = true;
        } else if (ey.Paso == 1.0) {
            e.texto = std::to_string(n);
        } else if (ey.Formato == "fecha") {
            std::int32_t anio, mes, d, h, mi, se;
            NumeroDiaAFecha(n * U * ey.Paso + OrigenSerieY, anio, mes, d, h, mi, se);
            e.texto = std::to_string(anio + (mes > 7 ? 1 : 0));
            e.fecha = true;
        } else {
            e.texto = EtiquetaNumerica(n * ey.Paso, ey.Paso * ey.CadaEtiqueta);
        }
        return e;
    }

    // Ranges over the visible points; a range the caller fixed is kept, widened only to hold the points.
    void Rangos() {
        const double fijoX[2] = {ex.Minimo, ex.Maximo}, fijoY[2] = {ey.Minimo, ey.Maximo};
        ex.Minimo = ey.Minimo = 1e34;
        ex.Maximo = ey.Maximo = -1e34;
        hayVisibles = false;
        for (int i = 1; i <= cuenta; ++i) {
            const TPuntoSerie& p = serie[i];
            if (!p.Visible) continue;
            hayVisibles = true;
            ex.Minimo = std::min(ex.Minimo, double(p.X));
            ex.Maximo = std::max(ex.Maximo, double(p.X));
            ey.Minimo = std::min(ey.Minimo, double(p.Y));
            ey.Maximo = std::max(ey.Maximo, double(p.Y));
        }
        auto fijar = [](TEjeSerie& e, const double (&f)[2]) {
            if (!e.Fijo || !(f[0] <= f[1]) || !std::isfinite(f[0]) || !std::isfinite(f[1])) return;
            e.Minimo = std::min(e.Minimo, f[0]);
            e.Maximo = std::max(e.Maximo, f[1]);
        };
        fijar(ex, fijoX);
        fijar(ey, fijoY);
        // The axis rule takes no range below 1e-7: narrower data (rounding noise about a value) are shown on
        // that range about their centre, not magnified to fill the plot under one lone tick.
        for (TEjeSerie* e : {&ex, &ey})
            if (e->Minimo < e->Maximo && e->Maximo - e->Minimo < 1e-7) {
                const double centro = (e->Minimo + e->Maximo) / 2;
                e->Minimo = centro - 0.5e-7;
                e->Maximo = centro + 0.5e-7;
            }
        // The polar mode's outer circle (radius serie[-1].X about 0) stays on the plot.
        if (hayVisibles && kern.Modos.size() > 2 && kern.Modos[2] == 'o' && std::isfinite(serie[-1].X)) {
            const double r = std::fabs(double(serie[-1].X));
            for (TEjeSerie* e : {&ex, &ey}) {
                e->Minimo = std::min(e->Minimo, -r);
                e->Maximo = std::max(e->Maximo, r);
            }
        }
        if (!(ex.Minimo < ex.Maximo)) ex.Maximo = ex.Minimo + 1;
        if (!(ey.Minimo < ey.Maximo)) ey.Maximo = ey.Minimo + 1;
    }

    // The title and subtitle, and the line kept for the y axis' title.
    void Titulos() {
        lienzo.Font = TFuente{};
        lienzo.Font.Nombre = "Arial";
        lienzo.Font.FijarSize(static_cast<int>(EscalarAPixeles(10 * F)));
        lienzo.Font.Color = ColorDeDispositivo(Verde);
        lienzo.Brush.Color = ColorDeFondo(Blanco);
        lienzo.Brush.Estilo = EstiloBrocha::Solida;
        lienzo.Fondo = ModoFondo::Opaco;
        hM = lienzo.TextHeight("M");
        lienzo.TextOut(x, y, kern.Titulo);
        lienzo.TextOut(x, y + hM, kern.Subtitulo);
        T = y + 2 * hM + DecimasMmAPixeles(18);
        unfur = BuscarParametro("unfur");
        // The y axis' title on its own line above the plot, at the box's left edge.
        yTituloY = T;
        if (!titulos.Y.empty()) T += hM;
    }

    // No data, also when no point is visible (their ranges are not defined): a notice. True when so.
    bool SinDatos() {
        if (numPuntos <= 0 || !hayVisibles) {
            lienzo.Font.Color = ColorDeDispositivo(RGB(255, 0, 0));
            if (!unfur) {
                const std::string aviso = "NO HAY DATOS";
                lienzo.TextOut(x + (ancho - lienzo.TextWidth(aviso)) / 2, y + (alto - lienzo.TextHeight(aviso)) / 2,
                               aviso);
            }
            return true;
        }
        return false;
    }

    // Equal scales: the smaller range widened about its centre to the larger one, so one unit is as
    // long on both axes and every point stays inside (the plot is made square below).
    void EscalasIguales() {
        iguales = kern.Modos.size() > 1 && kern.Modos[1] == 'x';
        if (iguales) {
            const double rango = std::max(ex.Maximo - ex.Minimo, ey.Maximo - ey.Minimo);
            for (TEjeSerie* e : {&ex, &ey}) {
                const double centro = (e->Minimo + e->Maximo) / 2;
                e->Minimo = centro - rango / 2;
                e->Maximo = centro + rango / 2;
            }
        }
        CalcularEscalaEje(ex);
        CalcularEscalaEje(ey);
    }

    // The polynomial fit and the harmonic table: their texts need room beside the plot.
    void AjusteYTablaArmonica() {
        g = 0;
        ajustado = false;
        finAlto = false;
        columnas = 0, filas = 0;
        if (numPuntos > 1 && !kern.SinAjuste) {
            const long long pedido = std::llabs(static_cast<long long>(GradoAjuste));
            g = static_cast<int>(std::min<long long>(pedido, GradoMaximoAjuste()));
            const bool recortado = pedido > g;
            kern.Grado = g;
            AjustarPolinomioSerie(serie, cuenta, ex, g, coef);
            ajustado = true;
            finAlto = EvaluarPolinomio(coef, g, Abscisa(ex.Maximo)) >= (ey.Maximo + ey.Minimo) / 2;

            // "drop.out": the fit as a page command for the detrending of "ajusta", then a listing.
            {
                EscritorTexto salida(BuscarArchivo(CarpetaTrabajo(), "drop.out"));
                std::string orden = "ajusta=flat," + Recortar(Con("%18.3f", OrigenSerieX)) + "," +
                                    Recortar(Con("%18.3f", coef[0]));
                for (int i = 1; i <= g; ++i) orden += "/" + Recortar(Con("%18.3f", coef[i] * 10000.0L));
                salida.EscribirLinea(orden);
                salida.EscribirLinea("");
                salida.EscribirLinea(CampoReal(OrigenSerieX, 12, 3));
                salida.EscribirLinea(CampoReal(coef[0], 15, 6));
                for (int i = 1; i <= g; ++i) salida.EscribirLinea(CampoReal(coef[i], 27, 21) + CampoEntero(i, 4));
                if (!salida.Cerrar()) throw std::runtime_error("No se puede escribir drop.out");
            }
            if (recortado)
                columnaCoef.push_back("grado " + std::to_string(g) + " (pedido " + std::to_string(pedido) + ")");
            // Each number named: the variable u the coefficients are for (in the x axis' own unit), and the
            // coefficients of c0 + c1 u + c2 u² ..., lowest power first. A curve that leaves the frame is cut there, and
            // the column says so.
            columnaCoef.push_back(CabeceraAjuste);
            for (const std::string& t : VariableAjuste(ex, U, OrigenSerieX)) {
                // Kept clear of a small plot, the column is as narrow as its widest line: the variable's
                // divisor goes under its numerator.
                const std::size_t barra = t.rfind(")/");
                if (kern.BloqueFuera && barra != std::string::npos) {
                    columnaCoef.push_back(t.substr(0, barra + 1));
                    columnaCoef.push_back("    /" + t.substr(barra + 2));
                } else {
                    columnaCoef.push_back(t);
                }
            }
            for (int i = 0; i <= g; ++i)
                columnaCoef.push_back("c" + std::to_string(i) + " " + Recortar(Con("%18.7f", coef[i])));
            // Past the frame by more than rounding (an exact fit lands on its extreme points).
            bool fuera = false;
            const double holgura = 1e-6 * (ey.Maximo - ey.Minimo);
            for (int i = 1; i <= cuenta && !fuera; ++i)
                if (serie[i].Visible) {
                    const double v = EvaluarPolinomio(coef, g, Abscisa(serie[i].X));
                    fuera = !(v >= ey.Minimo - holgura && v <= ey.Maximo + holgura);
                }
            if (fuera) columnaCoef.push_back("recortado al marco");
        }
        if (!kern.SinAjuste && ex.Angular) {
            columnas = std::max(0, kern.ColumnasFourier), filas = std::max(0, kern.FilasFourier);
            TSumasFase sumas{};
            TCuentasFase cuentas{};
            AbrirCoeficientesFourier(sumas, cuentas, columnas * filas);
            for (int i = 1; i <= cuenta; ++i) {
                const TPuntoSerie& p = serie[i];
                if (!p.Visible) continue;
                double v = p.Y;
                if (GradoAjuste < 0 && ajustado) v -= EvaluarPolinomio(coef, g, Abscisa(p.X));
                AcumularFase(sumas, cuentas, p.X, v);
            }
            RellenarFases(sumas, cuentas);
            // Per cent of c0 needs a fit with a non-zero constant term.
            const bool porCiento = kern.Porcentajes && ajustado && coef[0] != 0.0L;
            for (int k = 1; k <= columnas * filas; ++k) {
                double amplitud = 0, fase = 0;
                CalcularTerminoFourier(sumas, cuentas, k, amplitud, fase);
                if (porCiento) amplitud = static_cast<double>(100.0L * amplitud / coef[0]);
                char buf[96];
                std::snprintf(buf, sizeof buf, porCiento ? "%4d %6.2f %3.0f" : "%4d %9.5f %3.0f", k, amplitud, fase);
                tablaFourier.push_back(buf);
            }
            CerrarCoeficientesFourier();
            // The table's heading (harmonic, amplitude, phase in degrees), at the foot of the coefficients.
            if (!tablaFourier.empty()) columnaCoef.push_back(porCiento ? CabeceraTablaPorCiento : CabeceraTabla);
        }
        if (unfur) columnaCoef.clear(), tablaFourier.clear();
    }

    // Where everything goes: the label room, the plot, and the room of the coefficients and the table.
    void Geometria() {
        verde = ColorHsb(120, 1, 1);
        desdeY = Round(ey.Minimo / ey.Paso), hastaY = Round(ey.Maximo / ey.Paso);
        marcasY = hastaY - desdeY <= 20000;
        G = DecimasMmAPixeles(6);
        int anchoEtiquetasY = 8 * lienzo.TextWidth("9");
        if (marcasY)
            for (long long n = desdeY; n <= hastaY; ++n)
                if ((n + ey.Desfase) % ey.CadaEtiqueta == 0)
                    anchoEtiquetasY =
                        std::max(anchoEtiquetasY, lienzo.TextWidth(EtiquetaY(n).texto) + lienzo.TextWidth(" "));
        L = x + anchoEtiquetasY + 5 * G;
        H = alto - (lienzo.TextHeight("9") + (T - y) + 7 * G);
        if (!titulos.X.empty()) H -= hM;  // the x axis' title, a line under the x labels
        W = ancho - (lienzo.TextWidth("99") + (L - x));

        // The coefficient column and the harmonic table get their own room: a column right of the plot, or a
        // band above it, whichever leaves the plot's shorter side the longer; drawn over the plot only when
        // neither fits.
        lienzo.Font.Nombre = "Courier New";
        wH = 0;
        armonico = Round(ArmonicoSerie);
        if (armonico != 1) {
            lienzo.Font.FijarSize(static_cast<int>(EscalarAPixeles(16 * F)));
            wH = lienzo.TextWidth(" H" + std::to_string(armonico));
            lienzo.Font.FijarSize(static_cast<int>(EscalarAPixeles(10 * F)));
        }
        wCoef = 0, wCeldaTabla = 0;
        for (const std::string& t : columnaCoef) wCoef = std::max(wCoef, lienzo.TextWidth(t));
        for (const std::string& t : tablaFourier) wCeldaTabla = std::max(wCeldaTabla, lienzo.TextWidth(t));
        lienzo.Font.Nombre = "Arial";
        lineasCoef = static_cast<int>(columnaCoef.size());
        // A plot that keeps its data clear (kern.BloqueFuera) sheds the table's last terms, its heading
        // with the last, until the block fits beside or above it.
        for (;;) {
            // A table too wide for a narrow box is laid out in fewer, longer columns (the same terms), the
            // shape that leaves the plot's shorter side the longest, rather than printed over the data.
            if (!tablaFourier.empty() && W > 0 && H > 0) {
                const int terminos = static_cast<int>(tablaFourier.size()), hueco = lienzo.TextWidth("  ");
                auto lado = [&](int c) {
                    const int f = (terminos + c - 1) / c, wT = c * wCeldaTabla;
                    const int wCol = std::max(wCoef, wT), hCol = (lineasCoef + f) * hM;
                    const bool lado2 = lineasCoef > 0 && wCoef + hueco + wT <= W;
                    const int hBan = (lado2 ? std::max(lineasCoef, f) : lineasCoef + f) * hM;
                    const int wBan = lado2 ? wCoef + hueco + wT : wCol;
                    const int a = hCol <= H && W - wCol - hueco > 0 ? std::min(W - wCol - hueco, H) : -1;
                    const int b = wBan <= W && H - hBan - hueco > 0 ? std::min(W, H - hBan - hueco) : -1;
                    return std::max(a, b);
                };
                if (lado(columnas) <= 0) {
                    int mejor = columnas;
                    for (int c = columnas - 1; c >= 1; --c)
                        if (lado(c) > lado(mejor)) mejor = c;
                    columnas = mejor;
                    filas = (terminos + mejor - 1) / mejor;
                }
            }
            filasTabla = tablaFourier.empty() ? 0 : filas;
            wTabla = tablaFourier.empty() ? 0 : columnas * wCeldaTabla;
            bloque = Bloque::Encima;
            juntos = false;
            K = 0, yBloque = T;
            if (lineasCoef + filasTabla > 0 && W > 0 && H > 0) {
                const int hueco = lienzo.TextWidth("  ");
                const int wColumna = std::max(wCoef, wTabla), hColumna = (lineasCoef + filasTabla) * hM;
                juntos = lineasCoef > 0 && filasTabla > 0 && wCoef + hueco + wTabla <= W;
                const int hBanda = (juntos ? std::max(lineasCoef, filasTabla) : lineasCoef + filasTabla) * hM;
                const int wBanda = juntos ? wCoef + hueco + wTabla : wColumna;
                // The plot's shorter side is what limits reading it.
                const int ladoColumna = hColumna <= H && W - wColumna - hueco > 0 ? std::min(W - wColumna - hueco, H) : -1;
                const int ladoBanda = wBanda <= W && H - hBanda - hueco > 0 ? std::min(W, H - hBanda - hueco) : -1;
                if (ladoColumna > 0 && ladoColumna >= ladoBanda) {
                    bloque = Bloque::Columna;
                    K = L + W;
                    W -= wColumna + hueco;
                } else if (ladoBanda > 0) {
                    bloque = Bloque::Banda;
                    yBloque = T;
                    T += hBanda + hueco;
                    H -= hBanda + hueco;
                    K = L + W;
                }
            }
            if (bloque != Bloque::Encima || !kern.BloqueFuera) break;
            if (tablaFourier.empty()) {
                // Too short a plot for the divisor's line of its own: back on the variable's line.
                const auto partida = std::find_if(columnaCoef.begin(), columnaCoef.end(),
                                                  [](const std::string& t) { return t.rfind("    /", 0) == 0; });
                if (partida == columnaCoef.begin() || partida == columnaCoef.end()) break;
                *(partida - 1) += partida->substr(4);
                columnaCoef.erase(partida);
                lineasCoef = static_cast<int>(columnaCoef.size());
                const TFuente letra = lienzo.Font;
                lienzo.Font.Nombre = "Courier New";
                wCoef = 0;
                for (const std::string& t : columnaCoef) wCoef = std::max(wCoef, lienzo.TextWidth(t));
                lienzo.Font = letra;
                continue;
            }
            tablaFourier.pop_back();
            columnas = std::max(1, std::min(columnas, static_cast<int>(tablaFourier.size())));
            filas = (static_cast<int>(tablaFourier.size()) + columnas - 1) / columnas;
            if (tablaFourier.empty()) {
                std::erase_if(columnaCoef, [](const std::string& t) { return t == CabeceraTabla || t == CabeceraTablaPorCiento; });
                lineasCoef = static_cast<int>(columnaCoef.size());
            }
        }
        if (iguales) W = H = std::min(W, H);
        if (bloque == Bloque::Encima) {
            K = L + W - wH;
            // Printed over the plot, the numbers stay as few lines as they can: the headings go.
            std::erase_if(columnaCoef, [](const std::string& t) { return EsCabeceraCoeficientes(t); });
            lineasCoef = static_cast<int>(columnaCoef.size());
        }
    }

    // On a larger page the layout is taken where the 1000-pixel page has it
    // and grown: the label room, the plot, the room of the coefficients and
    // the table, and the line height. Settled in the larger page's own hinted
    // letters, the lines stepped 17 pixels where 18 were due at 1200 pixels
    // and the table stood 37 pixels left of the scaled place.
    void GeometriaComoEnPaginaDeMil() {
        const double f = EscalaSobrePaginaDeMil();
        auto crecido = [f](int v) { return static_cast<int>(std::lround(v * f)); };
        auto enMil = [f](int v) { return static_cast<int>(std::lround(v / f)); };
        const TFuente letra = lienzo.Font;
        const int x0 = x, y0 = y, ancho0 = ancho, alto0 = alto;
        {
            ComoPaginaDeMil mil;
            x = enMil(x0);
            y = enMil(y0);
            ancho = enMil(x0 + ancho0) - x;
            alto = enMil(y0 + alto0) - y;
            lienzo.Font.FijarSize(static_cast<int>(EscalarAPixeles(10 * F)));
            hM = lienzo.TextHeight("M");
            T = y + 2 * hM + DecimasMmAPixeles(18);
            yTituloY = T;
            if (!titulos.Y.empty()) T += hM;
            Geometria();
        }
        x = x0, y = y0, ancho = ancho0, alto = alto0;
        lienzo.Font = letra;
        const int derecha = crecido(L + W), abajo = crecido(T + H);
        L = crecido(L), T = crecido(T);
        W = derecha - L, H = abajo - T;
        if (iguales) W = H = std::min(W, H);
        hM = crecido(hM);
        yTituloY = crecido(yTituloY);
        K = crecido(K), yBloque = crecido(yBloque);
        wH = crecido(wH), wCeldaTabla = crecido(wCeldaTabla), wTabla = crecido(wTabla);
        G = DecimasMmAPixeles(6);
    }

    // The points, and the lines joining them.
    void Puntos() {
        for (int i = 1; i <= cuenta; ++i) {
            const TPuntoSerie& p = serie[i];
            c = p.Visible ? ColorHsb(Tono(p), 1, 1) : ColorHsb(180, 0.333, 1);
            lienzo.Pen.Color = c;
            lienzo.Brush.Color = c;
            double s = 6;
            if (!kern.Modos.empty() && kern.Modos[0] == 's' && i > 1 &&
                Normalizar360(12 * Tono(p)) < Normalizar360(12 * Tono(serie[i - 1])))
                s = 9;
            if (kern.UnirPuntos && i > 1) {
                const TPuntoSerie& q = serie[i - 1];
                if (p.Visible && q.Visible && (q.X <= p.X || kern.UnirRetrocesos)) {
                    lienzo.Pen.Ancho = DecimasMmAPixeles(1);
                    lienzo.Pen.Estilo = EstiloPluma::Solida;
                    lienzo.Pen.Color = ColorDeDispositivo(kern.TonoPorPunto ? ColorHsbSinGuardar(Tono(p), 1, 1)
                                                                            : ColorHsbSinGuardar(kern.TonoCurva, 1, 1));
                    trazos.Segmento(PX(q.X), PY(q.Y), PX(p.X), PY(p.Y));
                }
            }
            if (p.Visible) {
                // Half a pixel a tenth of a mm at the least: on a screen the 0.6 mm dot
                // is a speck a reader misses.
                const double d = kern.MarcasPequenas ? s / 1.5 : s;
                const int r = std::max(int(d / 2), DecimasMmAPixeles(d));
                DibujarElipseLlena(lienzo, PX(p.X), PY(p.Y), r, r, c, c, 1);
            }
        }
    }

    // The polar mode's circles and radii.
    void ModoPolar() {
        if (kern.Modos.size() > 2 && kern.Modos[2] == 'o') {
            const int px0 = PX(0), py0 = PY(0);
            const double radioDatos = serie[-1].X;
            const int R = APixel(W * radioDatos / (ex.Maximo - ex.Minimo));
            DibujarCirculo(lienzo, px0, py0, R, -1, 0, DecimasMmAPixeles(3));
            // The ring line width of the wheel state, as a one-ring design leaves it.
            LeerEstiloDibujo("1,1,1/1");
            DibujarCirculo(lienzo, px0, py0, APixel(R / 1.85), -1, 0, AnchosFigura.Grueso);
            DibujarCirculo(lienzo, px0, py0, DecimasMmAPixeles(3), -1, 0, DecimasMmAPixeles(3));
            lineasX = 0;
            for (int k = 1; k <= lineasY; ++k) {
                const TPuntoSerie& m = serie[-k];
                lienzo.Pen.Ancho = DecimasMmAPixeles(2);
                lienzo.Pen.Color = ColorDeDispositivo(ColorHsbSinGuardar(Tono(m), 1, 1));
                const double a = m.Y * std::numbers::pi / 180.0 + std::numbers::pi;
                trazos.Segmento(px0, py0, PX(radioDatos * std::cos(a)), PY(radioDatos * std::sin(a)));
            }
            lineasY = 0;
        }
    }

    // The vertical marker lines.
    void LineasVerticales() {
        for (int k = 1; k <= lineasX; ++k) {
            const TPuntoSerie& m = serie[-k];
            lienzo.Pen.Color = ColorDeDispositivo(ColorHsbSinGuardar(Tono(m), 1, 1));
            lienzo.Pen.Ancho = DecimasMmAPixeles(kern.LineasFinas ? 1 : 3);
            const int px = PX(m.X);
            if (px >= L && px <= L + W) trazos.Segmento(px, T, px, T + H);
        }
    }

    // The x axis: ticks, labels and both axes' titles.
    void EjeX() {
        G = DecimasMmAPixeles(6);
        const int pyT = T + H + 3 * G;
        const int huecoEtiquetas = lienzo.TextWidth(" ");
        int finUltimaEtiqueta = std::numeric_limits<int>::min();
        const auto Etiqueta = [&](const std::string& texto, int px, int arriba, TColor color) {
            // Centred under its tick, but kept inside the element's box at the axis' ends; a label that would
            // run into the one before is left out.
            const int w = lienzo.TextWidth(texto);
            const int izquierda = std::clamp(px - w / 2, x, std::max(x, x + ancho - w));
            if (izquierda < finUltimaEtiqueta + huecoEtiquetas) return;
            finUltimaEtiqueta = izquierda + w;
            lienzo.Font.Color = ColorDeDispositivo(ColorLegibleSobre(color, Blanco));
            lienzo.Brush.Color = ColorDeFondo(Blanco);
            lienzo.Brush.Estilo = EstiloBrocha::Solida;
            lienzo.TextOut(izquierda, arriba, texto);
        };
        if (ex.Temporal && ex.Rango < 1300) {
            const long long desde = Round(ex.Minimo), hasta = Round(ex.Maximo);
            for (long long k = desde; k <= hasta; ++k) {
                const double dia = std::trunc(k * U + OrigenSerieX);
                std::int32_t anio, mes, diaMes, hora, minuto, segundo;
                NumeroDiaAFecha(dia + 1.0 / 86400.0, anio, mes, diaMes, hora, minuto, segundo);
                const int px = PX(double(k));
                DibujarElipseLlena(lienzo, px, pyT, G, G, verde, verde, 1);
                const bool mayor = (std::fabs(U - 30.43685) < 0.01 &&
                                    ((mes == 1 && diaMes < 18) || (mes == 12 && diaMes > 15))) ||
                                   (U == 1 && diaMes == 1);
                if (!mayor) continue;
                lienzo.Pen.Color = ColorDeDispositivo(verde);
                lienzo.Pen.Ancho = DecimasMmAPixeles(3);
                trazos.Segmento(px, pyT - 2 * G, px, pyT + 2 * G);
                std::string texto;
                if (U < 15) {
                    char buf[32];
                    std::snprintf(buf, sizeof buf, "%2d-%2d", int(diaMes), int(mes));
                    texto = std::string(buf) + "-" + DosCifras(anio);
                } else {
                    texto = DosCifras(anio + (mes > 7 ? 1 : 0));
                }
                if (U > 15 || mes % 2 == 1) {
                    Etiqueta(texto, px, pyT + 4 * G, verde);
                    if (!(kern.Superposicion.size() > 1 && kern.Superposicion[1] == '=')) {
                        lienzo.Pen.Color = ColorDeDispositivo(verde);
                        lienzo.Pen.Ancho = DecimasMmAPixeles(1);
                        trazos.Segmento(px, T, px, pyT - 2 * G);
                    }
                }
            }
        } else {
            const long long desde = Round(ex.Minimo / ex.Paso), hasta = Round(ex.Maximo / ex.Paso);
            const auto TextoX = [&](long long n) {
                if (ex.Paso == 1.0) return std::to_string(n);
                if (ex.Formato == "fecha") {
                    std::int32_t anio, mes, d, h, mi, se;
                    NumeroDiaAFecha(ex.Paso * (n * U) + OrigenSerieX, anio, mes, d, h, mi, se);
                    return std::to_string(anio + (mes > 7 ? 1 : 0));
                }
                return EtiquetaNumerica(n * ex.Paso, ex.Paso * ex.CadaEtiqueta);
            };
            // An abscissa far from the axis rule's step (a caller's own angle
            // values) would ask for millions of ticks: then none are drawn.
            if (hasta - desde <= 20000) {
                // Every k-th labelled tick is labelled, k the least that keeps the widest label clear of the
                // next: a narrow panel reads "0 90 180 270", not "0306090120...".
                int anchoMaximo = 0;
                for (long long n = desde; n <= hasta; ++n)
                    if ((n + ex.Desfase) % ex.CadaEtiqueta == 0)
                        anchoMaximo = std::max(anchoMaximo, lienzo.TextWidth(TextoX(n)));
                const double separacion = std::fabs(double(W) * ex.Paso * ex.CadaEtiqueta / (ex.Maximo - ex.Minimo));
                long long cada = 1;
                while (cada < 1000 && cada * separacion < anchoMaximo + huecoEtiquetas) ++cada;
                for (long long n = desde; n <= hasta; ++n) {
                    const int px = PX(n * ex.Paso);
                    const TColor color = ex.Formato == "fecha" ? verde : ColorHsb(double(n), 1, 1);
                    DibujarElipseLlena(lienzo, px, pyT, G, G, color, color, 1);
                    if ((n + ex.Desfase) % ex.CadaEtiqueta != 0) continue;
                    lienzo.Pen.Color = ColorDeDispositivo(color);
                    lienzo.Pen.Ancho = DecimasMmAPixeles(3);
                    trazos.Segmento(px, pyT - 2 * G, px, pyT + 2 * G);
                    const long long q = n / ex.CadaEtiqueta;
                    if (((q % cada) + cada) % cada == 0) Etiqueta(TextoX(n), px, pyT + 4 * G, color);
                }
            }
        }

        // The axes' titles, in the labels' green on white.
        lienzo.Font.Color = ColorDeDispositivo(Verde);
        lienzo.Brush.Color = ColorDeFondo(Blanco);
        lienzo.Brush.Estilo = EstiloBrocha::Solida;
        if (!titulos.X.empty()) {
            const int w = lienzo.TextWidth(titulos.X);
            lienzo.TextOut(std::clamp(L + (W - w) / 2, x, std::max(x, x + ancho - w)),
                           pyT + 4 * G + lienzo.TextHeight("9"), titulos.X);
        }
        if (!titulos.Y.empty()) lienzo.TextOut(x, yTituloY, titulos.Y);
    }

    // The y axis: marker lines, ticks and labels.
    void EjeY() {
        for (int k = 1; k <= lineasY; ++k) {
            const TPuntoSerie& m = serie[-k];
            lienzo.Pen.Ancho = DecimasMmAPixeles(3);
            lienzo.Pen.Color = ColorDeDispositivo(ColorHsbSinGuardar(Tono(m), 1, 1));
            const int py = PY(m.Y);
            trazos.Segmento(L, py, L + W, py);
        }
        const int pxT = L - 3 * G;
        yUltimaMarca = T;
        if (marcasY) {
            // As on the x axis, every k-th labelled tick is labelled, k the least that keeps the labels a line apart.
            const double separacionY = std::fabs(double(H) * ey.Paso * ey.CadaEtiqueta / (ey.Maximo - ey.Minimo));
            long long cadaY = 1;
            while (cadaY < 1000 && cadaY * separacionY < hM) ++cadaY;
            for (long long n = desdeY; n <= hastaY; ++n) {
                const TColor color =
                    ey.Angular ? ColorHsb(double(n), 1, 1) : ColorHsb(60 - 120 * Signo(double(n)), 1, 1);
                const int py = PY(n * ey.Paso);
                yUltimaMarca = py;
                DibujarElipseLlena(lienzo, pxT, py, G, G, color, color, 1);
                if ((n + ey.Desfase) % ey.CadaEtiqueta != 0) continue;
                lienzo.Pen.Color = ColorDeDispositivo(color);
                lienzo.Pen.Ancho = DecimasMmAPixeles(3);
                trazos.Segmento(pxT - 2 * G, py, pxT + 2 * G, py);
                const long long q = n / ey.CadaEtiqueta;
                if (((q % cadaY) + cadaY) % cadaY != 0) continue;
                const TEtiquetaY e = EtiquetaY(n);
                const int arriba = py - lienzo.TextHeight(e.texto) / 2;
                if (arriba >= T) {
                    lienzo.Font.Color = ColorDeDispositivo(ColorLegibleSobre(e.fecha ? verde : color, Blanco));
                    lienzo.Brush.Color = ColorDeFondo(Blanco);
                    lienzo.TextOut(std::max(x, pxT - 2 * G - lienzo.TextWidth(" ") - lienzo.TextWidth(e.texto)), arriba,
                                   e.texto);
                }
            }
        }
    }

    // The harmonic's label at the plot's top right.
    void RotuloArmonico() {
        lienzo.Font.Nombre = "Courier New";
        lienzo.Font.Color = ColorDeDispositivo(ColorLegibleSobre(Aguamarina, Blanco));
        lienzo.Brush.Color = ColorDeFondo(Blanco);
        if (armonico != 1) {
            lienzo.Font.FijarSize(static_cast<int>(EscalarAPixeles(16 * F)));
            lienzo.TextOut(L + W - wH, yUltimaMarca, " H" + std::to_string(armonico));
        }
        lienzo.Font.FijarSize(static_cast<int>(EscalarAPixeles(10 * F)));
        lienzo.Fondo = ModoFondo::Transparente;
    }

    // Coefficient column (in its own room at its top, otherwise at the bottom when the curve ends
    // high) and the fitted curve, cut at the plot's edges.
    void ColumnaYCurvaAjustada() {
        int xCoef = K, yy = yBloque;
        yTabla = yBloque;
        if (bloque == Bloque::Banda) {
            if (juntos)
                xCoef = K - wTabla - lienzo.TextWidth("  ");
            else
                yTabla = yBloque + lineasCoef * hM;
        } else {
            if (ajustado && finAlto) yy = T + H - hM * (lineasCoef + filasTabla);
            yTabla = yy + lineasCoef * hM;
        }
        for (const std::string& t : columnaCoef) {
            lienzo.TextOut(xCoef - lienzo.TextWidth(t), yy, t);
            yy += hM;
        }
        if (ajustado) {
            lienzo.Pen.Color = ColorDeDispositivo(Verde);
            lienzo.Pen.Ancho = DecimasMmAPixeles(2);
            bool seguido = false;  // the pen is where the next piece starts
            double xa = 0, ya = 0;
            for (int i = 1; i <= cuenta; ++i) {
                const TPuntoSerie& p = serie[i];
                if (!p.Visible) {
                    seguido = false;
                    continue;
                }
                const double xb = PX(p.X), yb = PY(EvaluarPolinomio(coef, g, Abscisa(p.X)));
                if (i > 1 && serie[i - 1].Visible) {
                    double x1 = xa, y1 = ya, x2 = xb, y2 = yb;
                    if (RecortarSegmento(x1, y1, x2, y2, L, T, L + W, T + H)) {
                        if (!seguido || x1 != xa || y1 != ya) trazos.Mover(APixel(x1), APixel(y1));
                        trazos.Linea(APixel(x2), APixel(y2));
                        seguido = x2 == xb && y2 == yb;
                    } else {
                        seguido = false;
                    }
                }
                xa = xb, ya = yb;
            }
        }
    }

    // Harmonic table of an angle abscissa, column by column from the right.
    void TablaArmonica() {
        for (std::size_t k = 0; k < tablaFourier.size(); ++k) {
            const int col = static_cast<int>(k) / std::max(1, filas), fila = static_cast<int>(k) % std::max(1, filas);
            const std::string& t = tablaFourier[k];
            lienzo.TextOut(K - wCeldaTabla * (columnas - col - 1) - lienzo.TextWidth(t), yTabla + fila * hM, t);
        }
    }

    // The astral overlay.
    void Superposicion() {
        if (!kern.Superposicion.empty() && kern.Superposicion[0] == 'T')
            DibujarSuperposicionAstral(kern.Superposicion.substr(1), L, T, ex.Minimo * U + OrigenSerieX,
                                       ex.Maximo * U + OrigenSerieX, 0.5 * U, ArmonicoActual, W, H, lienzo);
    }

    // What the call gives.
    TCKern kern;
    TSerie& serie;
    int numPuntos, cuenta, lineasX, lineasY, x, y, ancho, alto;
    Lienzo& lienzo;
    const TTitulosEjesSerie& titulos;
    const double F = FactorSeries;
    const double U = UnidadSerie;
    TEjeSerie& ex = kern.EjeX;
    TEjeSerie& ey = kern.EjeY;

    // What the steps find.
    bool hayVisibles = false, unfur = false, iguales = false;
    int hM = 1, T = 0, yTituloY = 0;
    TVectorNormal coef{};
    int g = 0;
    bool ajustado = false;
    bool finAlto = false;                   // the curve ends in the upper half
    std::vector<std::string> columnaCoef;   // the coefficient column, top to bottom
    std::vector<std::string> tablaFourier;  // the harmonic table, column by column
    int columnas = 0, filas = 0;
    TColor verde = 0;
    long long desdeY = 0, hastaY = 0;
    bool marcasY = false;
    int G = 1, L = 0, H = 0, W = 0, wH = 0;
    long long armonico = 1;
    int wCoef = 0, wCeldaTabla = 0, lineasCoef = 0, filasTabla = 0, wTabla = 0;
    Bloque bloque = Bloque::Encima;
    bool juntos = false;  // in the band: the coefficients left of the table, not above it
    int K = 0, yBloque = 0;
    int yUltimaMarca = 0, yTabla = 0;
    TColor c = 0;
    Trazos trazos{lienzo, c, kern.TonoCurva};
};

}  // namespace

void DibujarSerie(TCKern kern, TSerie& serie, int numPuntos, int cuenta, int lineasX, int lineasY, int x, int y,
                  int ancho, int alto, Lienzo& lienzo) {
    DibujarSerie(std::move(kern), serie, numPuntos, cuenta, lineasX, lineasY, x, y, ancho, alto, lienzo, {});
}

void DibujarSerie(TCKern kern, TSerie& serie, int numPuntos, int cuenta, int lineasX, int lineasY, int x, int y,
                  int ancho, int alto, Lienzo& lienzo, const TTitulosEjesSerie& titulos) {
    DibujoSerie(std::move(kern), serie, numPuntos, cuenta, lineasX, lineasY, x, y, ancho, alto, lienzo, titulos)
        .Dibujar();
}

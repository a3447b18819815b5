#include "harmonics/ondaarmonica.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/trazos.h"
#include "foundations/dispositivo.h"
#include "foundations/letrapagina.h"
#include "foundations/utilidades.h"
#include "platform/texto1252.h"

int ArmonicoDominanteMax = 0;
int ArmonicoDominanteMin = 0;

namespace {

constexpr double GradoRad = std::numbers::pi / 180.0;
// No number or name of these graphs is set under 9 pixels on a page of 1000
// (as much more on a larger page): smaller, a reader of a page cell cannot
// make it out.
double AlturaLegible() { return 9.0 * FactorLetraLegible(); }

// Rounded to a pixel, kept well inside int so that a wild value cannot overflow.
int Pixel(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(Round(std::clamp(v, -1e7, 1e7)));
}

int Cuenta(std::span<const double> h, std::span<const double> A, std::span<const double> f, int n) {
    const int dado = static_cast<int>(std::min({h.size(), A.size(), f.size()})) - 1;
    return std::clamp(n, 0, std::min(MaxComponentesOnda, std::max(dado, 0)));
}

// The font sizes of these pictures go through the device's font rule, which
// works on the current target's canvas: point it at ours for the call.
struct LienzoActual {
    ::Lienzo* antes;
    explicit LienzoActual(Lienzo& l) : antes(DispositivoActual.Lienzo) { DispositivoActual.Lienzo = &l; }
    ~LienzoActual() { DispositivoActual.Lienzo = antes; }
};

void TextoCentrado(Lienzo& l, int x, int arriba, const std::string& t) { l.TextOut(x - l.TextWidth(t) / 2, arriba, t); }

// A step of 1, 2 or 5 times a power of ten, the first at least `minimo`.
double PasoRedondo(double minimo) {
    if (!(minimo > 0) || !std::isfinite(minimo)) return 1.0;
    double base = std::pow(10.0, std::floor(std::log10(minimo)));
    for (;; base *= 10)
        for (double m : {1.0, 2.0, 5.0})
            if (m * base >= minimo * (1 - 1e-9)) return m * base;
}

// A value of the scale with as many decimals as its step asks for.
std::string TextoValor(double v, double paso) {
    const int decimales = paso >= 1 ? 0 : paso >= 0.1 ? 1 : paso >= 0.01 ? 2 : 3;
    char b[32];
    std::snprintf(b, sizeof b, "%.*f", decimales, std::abs(v) < paso * 1e-6 ? 0.0 : v);
    return b;
}

// A vertical value axis at x from the value `desde` to `hasta` (y of v is
// yCero - v * porUnidad): ticks and numbers left of it, and the axis' name
// turned along it at `izquierda` when there is room between the two. The
// numbers take the letter height given, less where the room is narrow.
// Gives whether the name was written.
bool EjeDeValores(Lienzo& l, int x, int yCero, double porUnidad, double desde, double hasta, int izquierda,
                  const std::string& nombre, double alturaLetra) {
    if (!(porUnidad > 0) || !(hasta > desde)) return false;
    const ModoFondo fondo = l.Fondo;
    l.Fondo = ModoFondo::Transparente;
    l.Pen.Color = ColorDeDispositivo(0);
    l.Pen.Ancho = 1;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Font.Color = ColorDeDispositivo(0);
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
    const int marca = std::max(3, Pixel(alturaLetra / 3));
    double paso = 1, altura = alturaLetra;
    std::string masAncho;
    int hueco = 0, alto = 0;
    // The step between numbers is taken as on the 1000-pixel page, by the
    // height its letters have there grown: by the larger page's own hinted
    // height the step doubled at 1200 pixels and half the numbers went.
    const double escala = EscalaSobrePaginaDeMil();
    for (int intento = 0; intento < 6; ++intento) {
        double altoPaso = 0;
        if (escala > 1) {
            TamanoDeLetraParaAltura("Arial", altura / escala);
            altoPaso = l.TextHeight("0") * escala;
        }
        TamanoDeLetraParaAltura("Arial", altura);
        alto = l.TextHeight("0");
        paso = PasoRedondo(2.2 * (escala > 1 ? altoPaso : alto) / porUnidad);
        masAncho.clear();
        for (double v = std::ceil(desde / paso) * paso; v <= hasta + paso * 1e-9; v += paso)
            if (TextoValor(v, paso).size() >= masAncho.size()) masAncho = TextoValor(v, paso);
        hueco = x - marca - 2 - l.TextWidth(masAncho) - izquierda;
        // Room for the numbers and the turned name beside them; smaller letters where it is short.
        if (hueco >= (nombre.empty() ? 0 : alto + 2) || altura <= AlturaLegible()) break;
        altura = std::max(AlturaLegible(), altura * 0.85);
    }
    const int y1 = yCero - Pixel(hasta * porUnidad), y2 = yCero - Pixel(desde * porUnidad);
    l.MoveTo(x, y2);
    l.LineTo(x, y1);
    for (double v = std::ceil(desde / paso) * paso; v <= hasta + paso * 1e-9; v += paso) {
        const int y = yCero - Pixel(v * porUnidad);
        l.MoveTo(x - marca, y);
        l.LineTo(x, y);
        const std::string t = TextoValor(v, paso);
        l.TextOut(x - marca - 2 - l.TextWidth(t), y - alto / 2, t);
    }
    // The name, turned, where it fits beside the numbers and along the axis.
    const bool escrito = !nombre.empty() && hueco >= alto + 2 && y2 - y1 >= l.TextWidth(nombre);
    if (escrito) {
        l.Font.Escapamiento = 900;
        const int xNombre = std::max(izquierda, x - marca - 2 - l.TextWidth(masAncho) - alto - alto / 2);
        l.TextOut(xNombre, (y1 + y2) / 2 + l.TextWidth(nombre) / 2, nombre);
        l.Font.Escapamiento = 0;
    }
    l.Fondo = fondo;
    return escrito;
}

}  // namespace

double SumaOndaArmonica(std::span<const double> h, std::span<const double> A, std::span<const double> fase, int n,
                        double x, double& mayorTermino) {
    n = Cuenta(h, A, fase, n);
    ArmonicoDominanteMax = 0;
    ArmonicoDominanteMin = 0;
    double suma = 0.0, mayor = 0.0, menor = 0.0;
    for (int k = 1; k <= n; ++k) {
        const double termino = A[k] * std::cos((h[k] * x - fase[k]) * GradoRad);
        suma += termino;
        if (termino > mayor) {
            mayor = termino;
            ArmonicoDominanteMax = static_cast<int>(Round(std::clamp(h[k], -1e9, 1e9)));
        }
        if (termino < menor) {
            menor = termino;
            ArmonicoDominanteMin = static_cast<int>(Round(std::clamp(h[k], -1e9, 1e9)));
        }
    }
    mayorTermino = mayor;
    return suma;
}

double SumaOndaArmonica(std::span<const double> h, std::span<const double> A, std::span<const double> fase, int n,
                        double x) {
    double mayor;
    return SumaOndaArmonica(h, A, fase, n, x, mayor);
}

namespace {

// What the wave graph draws: each pass's 431 values (0..430 degrees), and
// in the "dom" mode where each component dominates (1) and where its label
// belongs (2, over a dominant peak).
struct TPasadasOnda {
    std::vector<std::vector<double>> valores;
    std::vector<std::vector<char>> dominio;
    bool porComponente = false;
};

TPasadasOnda ValoresDeOnda(std::span<const double> h, std::span<const double> A, std::span<const double> fase, int n,
                           bool porComponente) {
    TPasadasOnda o;
    o.porComponente = porComponente;
    const int pasadas = porComponente ? n : 1;
    o.valores.assign(pasadas, std::vector<double>(431));
    o.dominio.assign(pasadas, std::vector<char>(431, 0));
    for (int p = 1; p <= pasadas; ++p)
        for (int i = 0; i <= 430; ++i) {
            if (!porComponente) {
                o.valores[p - 1][i] = SumaOndaArmonica(h, A, fase, n, i);
                continue;
            }
            o.valores[p - 1][i] = 0.5 + 0.5 * A[p] * std::cos((h[p] * i - fase[p]) * GradoRad);
            double mayorTermino;
            SumaOndaArmonica(h, A, fase, n, i, mayorTermino);
            // The dominant harmonic is a harmonic number: compare it with
            // this component's number, not its place in the list.
            if (ArmonicoDominanteMax == Round(std::clamp(h[p], -1e9, 1e9)))
                o.dominio[p - 1][i] = std::cos(h[p] * GradoRad) <= mayorTermino ? 2 : 1;
        }
    return o;
}

// The colour of the k-th component in the "dom" mode: ten colours that
// tell apart on white, in turn (the harmonic colours of neighbouring
// harmonics are too alike for a key).
TColor ColorDeComponente(int k) {
    static constexpr TColor Colores[] = {RGB(31, 119, 180), RGB(255, 127, 14), RGB(44, 160, 44), RGB(214, 39, 40),
                                         RGB(148, 103, 189), RGB(140, 86, 75), RGB(227, 119, 194), RGB(90, 90, 90),
                                         RGB(160, 160, 20), RGB(23, 190, 207)};
    return Colores[(std::max(k, 1) - 1) % 10];
}

// A key in the margin right of the axis: a sample in each colour and its
// harmonic ("H3"), from the top down while there is room above the axis;
// what is left out is counted ("+4"). The samples are lines for the
// component waves, filled squares for the coloured strips.
struct TEntradaClave {
    std::string texto;
    TColor color;
};
void ClaveDeColores(Lienzo& l, const std::vector<TEntradaClave>& entradas, bool relleno, int x, int derecha,
                    int arriba, int abajo, double alturaLetra) {
    TamanoDeLetraParaAltura("Arial", alturaLetra);
    const int alto = l.TextHeight("H");
    const int muestra = relleno ? alto : std::max(6, std::min(2 * alto, (derecha - x) / 3));
    const ModoFondo fondo = l.Fondo;
    l.Fondo = ModoFondo::Transparente;
    l.Font.Negrita = true;
    int y = arriba;
    for (std::size_t k = 0; k < entradas.size(); ++k) {
        if (y + 2 * alto > abajo && k + 1 < entradas.size()) {
            l.Font.Color = ColorDeDispositivo(0);
            l.TextOut(x, y, "+" + std::to_string(entradas.size() - k));
            break;
        }
        const TColor c = entradas[k].color;
        if (relleno) {
            l.Pen.Color = ColorDeDispositivo(c);
            l.Pen.Ancho = 1;
            l.Brush.Color = ColorDeFondo(c);
            l.Brush.Estilo = EstiloBrocha::Solida;
            l.Rectangle(x, y + 1, x + muestra, y + alto - 1);
        } else {
            l.Pen.Color = ColorDeDispositivo(c);
            l.Pen.Ancho = std::max(2, alto / 5);
            l.MoveTo(x, y + alto / 2);
            l.LineTo(x + muestra, y + alto / 2);
        }
        l.Font.Color = ColorDeDispositivo(relleno ? 0 : c);
        l.TextOut(x + muestra + 3, y, entradas[k].texto);
        y += alto + alto / 4;
    }
    l.Font.Negrita = false;
    l.Fondo = fondo;
    l.Brush.Color = ColorDeFondo(0xFFFFFF);
}

// The phase arrow from the axis' start to the highest peak, and the
// amplitude arrow from the axis up to it, with their names.
void AnotarFaseYAmplitud(Lienzo& l, int ancho, int x0, int y0, int xmax, int ymax, double alturaLetra) {
    TamanoDeLetraParaAltura("Arial", alturaLetra);
    const int alturaM = l.TextHeight("M");
    const int o = y0 - ymax - alturaM;
    const int medio = DecimasMmAPixeles(25);
    l.MoveTo(x0, o - medio);
    l.LineTo(x0, o + medio);
    const double unidad = l.TextWidth("a") / 3.0;
    TEstadoPatron fase1;
    TrazarLineaConFlechas(ancho, x0, o, xmax, o, "<025:007>Cc", fase1, unidad, l);
    // Each name on its arrow; where the arrow is shorter than the name (a
    // peak near the axis' start) the name stands right of it, clear of the
    // value scale left of the axis.
    // Whether a name fits on its arrow is settled as on the 1000-pixel page,
    // in the letters it has there: in a larger page's own hinted letters the
    // phase's name went right of a short arrow that held it there.
    const double escala = EscalaSobrePaginaDeMil();
    auto cabe = [&](const std::string& t, int largo) {
        if (escala <= 1) return largo >= l.TextWidth(t);
        const TFuente letra = l.Font;
        TamanoDeLetraParaAltura("Arial", alturaLetra / escala);
        const int w = l.TextWidth(t);
        l.Font = letra;
        // The arrow's ends are whole pixels on either page: its length there is the nearest.
        return std::lround(largo / escala) >= w;
    };
    const std::string textoFase = " Fase ";
    const int yFase = o - l.TextHeight(textoFase) / 2;
    if (cabe(textoFase, xmax - x0))
        TextoCentrado(l, (x0 + xmax) / 2, yFase, textoFase);
    else
        l.TextOut(xmax + medio, yFase, textoFase);
    TEstadoPatron fase2;
    TrazarLineaConFlechas(ancho, xmax, y0, xmax, y0 - ymax, "<025:007>Aa", fase2, unidad, l);
    const std::string textoAmplitud = "Amplitud";
    const int yAmplitud = (3 * (y0 - ymax) + 4 * y0) / 7 - l.TextHeight(textoAmplitud) / 2;
    if (cabe(textoAmplitud, 2 * (xmax - x0 - medio)))
        TextoCentrado(l, xmax, yAmplitud, textoAmplitud);
    else
        l.TextOut(xmax + medio, yAmplitud, textoAmplitud);
}

// Degree scale under the axis, each number where no wave runs through it.
void EscalaDeGrados(Lienzo& l, int ancho, int x0, int W, int y0, const std::vector<std::vector<int>>& alturas) {
    auto X = [&](int i) { return x0 + Pixel(W * i / 430.0); };
    TamanoDeLetraParaAltura("Arial", std::max(ancho * 0.35 / 13.0, AlturaLegible()));
    const int alturaCero = l.TextHeight("0");
    for (int d = 0; d <= 430; ++d) {
        const int largo = d % 30 == 0 ? 2 * alturaCero / 4 : alturaCero / 4;
        const int x = X(d);
        if (d % 10 == 0) {
            l.MoveTo(x, y0 + largo);
            l.LineTo(x, y0);
        }
        if (d % 60 != 0) continue;
        // Under the axis, unless the wave runs there: then above it, where it is free;
        // on no background, so a wave that crosses both places is never cut.
        const std::string t = std::to_string(d);
        const int medio = l.TextWidth(t) / 2 + 1;
        auto libre = [&](int y1, int y2) {
            for (const auto& pasada : alturas)
                for (int i = 0; i <= 430; ++i)
                    if (std::abs(X(i) - x) <= medio && pasada[i] >= y1 && pasada[i] <= y2) return false;
            return true;
        };
        const int abajo = y0 + 4 * alturaCero / 5, arribaEje = y0 - largo - alturaCero;
        const int y = libre(abajo, abajo + alturaCero) || !libre(arribaEje, y0 - 1) ? abajo : arribaEje;
        const ModoFondo fondo = l.Fondo;
        l.Fondo = ModoFondo::Transparente;
        TextoCentrado(l, x, y, t);
        l.Fondo = fondo;
    }
    // The name of the axis at its end, under the numbers, where no wave runs.
    const std::string nombre = "grados";
    const int xn = X(430) - l.TextWidth(nombre), yn = y0 + 4 * alturaCero / 5 + alturaCero;
    bool libre = true;
    for (const auto& pasada : alturas)
        for (int i = 0; i <= 430; ++i)
            libre = libre && !(X(i) >= xn && pasada[i] >= yn && pasada[i] <= yn + alturaCero);
    if (libre) {
        const ModoFondo fondo = l.Fondo;
        l.Fondo = ModoFondo::Transparente;
        l.TextOut(xn, yn, nombre);
        l.Fondo = fondo;
    }
}

// The "dom" mode's reading lines, at the foot of the box where no wave runs:
// what each curve is, so that 0.5 is read as the zero of every component.
void NotaDeComponentes(Lienzo& l, int izquierda, int ancho, int abajo, int yLibre,
                       const std::vector<std::vector<int>>& alturas, double alturaLetra) {
    TamanoDeLetraParaAltura("Arial", alturaLetra);
    // Named first: clang 14 crashes on "..."_cp literals inside braces.
    const std::string curva = "Cada componente h se dibuja como 0.5 + 0.5·A·cos(h·x - fase), x en grados:"_cp;
    const std::string cero = "0.5 es su cero y A su amplitud (no se dibuja la suma)."_cp;
    std::vector<std::string> lineas = {curva, cero};
    if (l.TextWidth(lineas[0] + " " + lineas[1]) <= ancho) lineas = {lineas[0] + " " + lineas[1]};
    for (const std::string& t : lineas)
        if (l.TextWidth(t) > ancho) return;
    const int alto = l.TextHeight("M");
    const int y = abajo - static_cast<int>(lineas.size()) * alto - 2;
    if (y < yLibre) return;
    for (const auto& pasada : alturas)
        for (int v : pasada)
            if (v >= y) return;
    const ModoFondo fondo = l.Fondo;
    l.Fondo = ModoFondo::Transparente;
    l.Font.Color = ColorDeDispositivo(0);
    for (std::size_t k = 0; k < lineas.size(); ++k)
        TextoCentrado(l, izquierda + ancho / 2, y + static_cast<int>(k) * alto, lineas[k]);
    l.Fondo = fondo;
}

}  // namespace

void DibujarOndaArmonica(std::span<const double> h, std::span<const double> A, std::span<const double> fase,
                         Lienzo& l, int izquierda, int arriba, int ancho, int alto, const std::string& opcion, int n,
                         double escala) {
    n = Cuenta(h, A, fase, n);
    if (n == 0 || !(escala > 0.0) || !std::isfinite(escala)) return;
    LienzoActual actual(l);

    const int y0 = arriba + alto / 2;
    const double Ay = Pixel(alto / 2.1);
    const int x0 = izquierda + ancho / 13;
    const int W = ancho * 11 / 13;
    auto X = [&](int i) { return x0 + Pixel(W * i / 430.0); };
    const bool anotar = opcion.find('t') != std::string::npos;
    const bool colorear = opcion.find('c') != std::string::npos;
    const TPasadasOnda ondas = ValoresDeOnda(h, A, fase, n, opcion == "dom");
    // The annotation and the scales read at the size of the degree numbers,
    // never below 2.5 mm (in a small cell they came out some 3 pixels high).
    const double alturaRotulos =
        std::max({ancho * 0.35 / 13.0 * 0.75, double(DecimasMmAPixeles(25)), AlturaLegible()});

    // The wave stays in its box: a sum larger than the scale given (the
    // sum of many terms can be) widens the scale to it, and the phase arrow
    // keeps its room above the highest peak.
    double mayor = 0.0, menor = 0.0;
    for (const auto& pasada : ondas.valores)
        for (double v : pasada) mayor = std::max(mayor, v), menor = std::min(menor, v);
    if (anotar) {
        TamanoDeLetraParaAltura("Arial", alturaRotulos);
        const int m = l.TextHeight("M");
        const double libre = alto / 2.0 - m - std::max(m / 2 + 1, DecimasMmAPixeles(25)) - 2;
        if (libre > 0 && mayor > 0) escala = std::max(escala, mayor * Ay / libre);
    }
    escala = std::max({escala, mayor, -menor});

    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Pen.Color = ColorDeDispositivo(0);
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Ancho = DecimasMmAPixeles(5);
    l.MoveTo(x0, y0);
    l.LineTo(x0 + W, y0);
    int anchoPluma = DecimasMmAPixeles(5);
    if (opcion.find('G') != std::string::npos)
        anchoPluma = DecimasMmAPixeles(15);
    else if (opcion.find('g') != std::string::npos)
        anchoPluma = DecimasMmAPixeles(10);
    l.Pen.Ancho = anchoPluma;

    double alturaLetra = static_cast<double>(ancho) / (7.0 * n);
    if (n <= 5) alturaLetra = ancho / 36.0;
    if (n == 9) alturaLetra = ancho / 54.0;
    alturaLetra = std::max(alturaLetra, AlturaLegible());
    TamanoDeLetraParaAltura("Arial", alturaLetra);
    double vmax = 0.0;
    int ymax = 0, xmax = x0;
    std::set<int> dominantes;  // harmonics whose colour fills a strip
    // Where each pass runs, column by column, so the degree labels can keep off it.
    std::vector<std::vector<int>> alturas(ondas.valores.size(), std::vector<int>(431, y0));
    for (std::size_t p = 0; p < ondas.valores.size(); ++p) {
        if (ondas.porComponente) {
            l.Pen.Color = ColorDeDispositivo(ColorDeComponente(static_cast<int>(p) + 1));
            l.Font.Color = l.Pen.Color;
        }
        bool armado = true;
        int xPrevio = X(0), yPrevio = y0;
        for (int i = 0; i <= 430; ++i) {
            const double v = ondas.valores[p][i];
            const int y = Pixel(Ay * v / escala);
            const int x = X(i);
            alturas[p][i] = y0 - y;
            if (v >= vmax) {
                vmax = v;
                ymax = y;
                if (i < 360) xmax = x;
            }
            if (i == 0)
                l.MoveTo(x, y0 - y);
            else
                l.LineTo(x, y0 - y);
            // A label once per stretch where the component dominates.
            if (ondas.porComponente && ondas.dominio[p][i] == 0) armado = true;
            if (ondas.dominio[p][i] == 2 && armado) {
                // Named as in the key: a bare "1" over a peak read as a value of the axis.
                const std::string t = "H" + std::to_string(Round(h[p + 1]));
                TextoCentrado(l, x, y0 - y - Pixel(1.5 * l.TextHeight("M")), t);
                l.MoveTo(x, y0 - y);
                armado = false;
            }
            if (colorear && i > 0) {
                SumaOndaArmonica(h, A, fase, n, i);
                const int dominante = v > 0 ? ArmonicoDominanteMax : ArmonicoDominanteMin;
                dominantes.insert(dominante);
                const TColor c = ColorArmonico(dominante, 12);
                l.Pen.Color = ColorDeDispositivo(c);
                l.Brush.Color = ColorDeFondo(c);
                l.Polygon({{xPrevio, y0}, {xPrevio, yPrevio}, {x, y0 - y}, {x, y0}});
                l.MoveTo(x, y0 - y);
            }
            xPrevio = x;
            yPrevio = y0 - y;
        }
    }

    l.Brush.Color = ColorDeFondo(0xFFFFFF);
    l.Pen.Color = ColorDeDispositivo(0);
    l.Pen.Ancho = DecimasMmAPixeles(5);
    l.Font.Nombre = "Arial";
    l.Font.Color = ColorDeDispositivo(0);
    if (anotar) AnotarFaseYAmplitud(l, ancho, x0, y0, xmax, ymax, alturaRotulos);
    EscalaDeGrados(l, ancho, x0, W, y0, alturas);
    // The values the curves take, on the left, the axis clear of the degree
    // number 0 under the axis' start; the components' key on the right.
    const double tope = escala * alto / 2.0 / Ay;
    const int xEje = x0 - l.TextWidth("0") / 2 - 3;
    if (ondas.porComponente) {
        // Each component is drawn as 0.5 + 0.5 A cos, not as its amplitude:
        // the scale spans only the values drawn and is named by that formula,
        // and a line in the empty lower half says how to read it.
        const double desde = std::max(std::min(0.0, menor), -tope * 0.98);
        const double hasta = std::min(std::max(1.0, mayor), tope * 0.98);
        const std::string nombre = "0.5 + 0.5·A·cos"_cp;
        if (!EjeDeValores(l, xEje, y0, Ay / escala, desde, hasta, izquierda, nombre, alturaRotulos)) {
            // An axis too short for its name turned: the name stands level at
            // the box's top left, where no curve or peak label comes near it.
            const int alto = l.TextHeight(nombre), x1 = izquierda, x2 = izquierda + l.TextWidth(nombre);
            bool libre = true;
            for (const auto& pasada : alturas)
                for (int i = 0; i <= 430; ++i)
                    if (X(i) <= x2 + alto && pasada[i] - 3 * alto <= arriba + alto) libre = false;
            if (libre && x1 < xEje) {
                const int y = arriba;
                const ModoFondo fondo = l.Fondo;
                l.Fondo = ModoFondo::Transparente;
                l.TextOut(x1, y, nombre);
                l.Fondo = fondo;
            }
        }
        // Clear of the scale's foot and of the degree numbers and their name under the axis.
        const int yLibre = std::max(y0 - Pixel(desde * Ay / escala), y0 + Pixel(3.0 * ancho * 0.35 / 13.0));
        NotaDeComponentes(l, izquierda, ancho, arriba + alto, yLibre, alturas, alturaRotulos);
    } else {
        EjeDeValores(l, xEje, y0, Ay / escala, -tope * 0.98, tope * 0.98, izquierda, "Amplitud", alturaRotulos);
    }
    std::vector<TEntradaClave> clave;
    if (ondas.porComponente)
        for (int k = 1; k <= n; ++k) clave.push_back({"H" + std::to_string(Round(h[k])), ColorDeComponente(k)});
    for (int k : dominantes) clave.push_back({"H" + std::to_string(k), ColorArmonico(k, 12)});
    if (!clave.empty())
        ClaveDeColores(l, clave, !ondas.porComponente, x0 + W + std::max(2, ancho / 100), izquierda + ancho, arriba,
                       y0 - 2, alturaRotulos);
}

double AlturaNumerosEspectro(int ancho) {
    return std::min(ancho * 0.07, std::max(ancho * 0.35 / 13.0, double(DecimasMmAPixeles(25))));
}

void DibujarEspectroArmonico(std::span<const double> h, std::span<const double> A, std::span<const double> fase,
                             Lienzo& l, int izquierda, int arriba, int ancho, int alto, int armonicoMaximo, int n,
                             double escala) {
    n = Cuenta(h, A, fase, n);
    if (armonicoMaximo < 1 || !(escala > 0.0) || !std::isfinite(escala)) return;
    // The axis reaches the highest whole harmonic among the components, so a
    // spectrum asked for beyond the highest number given is drawn whole.
    for (int k = 1; k <= n; ++k)
        if (h[k] == std::floor(h[k]) && h[k] > armonicoMaximo && h[k] <= 10000) armonicoMaximo = static_cast<int>(h[k]);
    armonicoMaximo = std::min(armonicoMaximo, 10000);
    LienzoActual actual(l);

    l.Pen.Color = ColorDeDispositivo(0);
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Ancho = DecimasMmAPixeles(5);
    // A tenth of the axis length is far larger than a reader needs: the
    // harmonic numbers take the size of the wave graph's degree numbers (at
    // least 2.5 mm), so that the two read alike side by side.
    TamanoDeLetraParaAltura("Arial", AlturaNumerosEspectro(ancho));

    const int y0 = arriba + alto / 2;
    const double B = Pixel(alto / 2.25);
    const int x0 = izquierda + ancho / 5;
    const int L = ancho * 3 / 5;
    l.MoveTo(x0, y0);
    l.LineTo(x0 + Pixel(static_cast<double>(armonicoMaximo + 1) / armonicoMaximo * L), y0);

    const int alturaCero = l.TextHeight("0");
    // Numbers every 5, 10, 20, 50... harmonics, as many as stand apart.
    int pasoNumeros = 5;
    for (int paso : {5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000}) {
        pasoNumeros = paso;
        if (static_cast<double>(paso) / armonicoMaximo * L >= 1.5 * l.TextWidth(std::to_string(armonicoMaximo))) break;
    }
    for (int m = 0; m <= armonicoMaximo; ++m) {
        const int x = x0 + Pixel(static_cast<double>(m) / armonicoMaximo * L);
        int barra = 0;
        for (int k = 1; k <= n; ++k)
            if (h[k] == m) barra = Pixel(B * A[k] / escala);
        // A scale smaller than the largest amplitude (given after ":") would
        // lift a bar out of the box: it stops at the box's top.
        barra = std::clamp(barra, -(alto - alto / 2), alto / 2);
        const int marca = m % 5 == 0 ? 2 * alturaCero / 3 : alturaCero / 3;
        l.MoveTo(x, y0 + marca);
        l.LineTo(x, y0 - barra);
        if (m % pasoNumeros == 0) TextoCentrado(l, x, y0 + alturaCero, std::to_string(m));
    }
    // The name of each axis: the harmonics under their numbers, the amplitudes
    // turned beside their scale, which stands clear of bar 0.
    const double alturaRotulos = std::max(AlturaNumerosEspectro(ancho) * 0.75, AlturaLegible());
    TamanoDeLetraParaAltura("Arial", alturaRotulos);
    l.Font.Color = ColorDeDispositivo(0);
    const std::string nombre = "Armónico"_cp;
    const ModoFondo fondo = l.Fondo;
    l.Fondo = ModoFondo::Transparente;
    if (y0 + 2 * alturaCero + l.TextHeight(nombre) <= arriba + alto)
        TextoCentrado(l, x0 + L / 2, y0 + 2 * alturaCero + alturaCero / 4, nombre);
    l.Fondo = fondo;
    const int xEje = x0 - std::max(4, Pixel(L / 2.0 / armonicoMaximo));
    EjeDeValores(l, xEje, y0, B / escala, 0.0, escala * (alto / 2.0) / B * 0.98, izquierda, "Amplitud",
                 alturaRotulos);
}

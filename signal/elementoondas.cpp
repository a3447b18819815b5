#include "signal/elementoondas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "astronomy/ciclos.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/guante.h"
#include "foundations/letrapagina.h"
#include "foundations/opcionescarta.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "platform/texto1252.h"
#include "signal/analisisserie.h"
#include "signal/letraslegibles.h"

TCargadorOndas& CargadorOndas() {
    static TCargadorOndas cargador = CargarSerieOndas;
    return cargador;
}

TAnalisisOndas& AnalisisTiempoFrecuencia() {
    static TAnalisisOndas analisis;
    return analisis;
}

namespace {

int Ri(double x) { return static_cast<int>(Round(x)); }

// The mark arrays are emptied for the element and again on every way out.
struct MarcasDelElemento {
    MarcasDelElemento() { Vaciar(); }
    ~MarcasDelElemento() { Vaciar(); }
    static void Vaciar() {
        MarcasSerie.Cuenta = 0;
        for (auto& e : MarcasSerie.Etiquetas) e.clear();
        MarcasSerie.Posiciones.fill(0);
    }
};

}  // namespace

void CargarSlotsOndas(TElementoOndas& e, std::vector<double>* inicios) {
    double s = e.Carta->Dia;
    for (int q = 1; q <= MaxSlotsOndas; ++q) {
        TSlotOndas slot;
        slot.Principal = std::make_unique<TSerieOndas>();
        slot.Segundo = std::make_unique<TSerieOndas>();
        slot.Principal->fill(0);
        slot.Segundo->fill(0);
        e.Slots.push_back(std::move(slot));
        if (inicios) inicios->push_back(s);
        std::int32_t n = 0;
        double t0 = 0, t1 = 0;
        CargadorOndas()(e.Registro, *e.Carta, *e.Slots.back().Principal, s, *e.Slots.back().Segundo, n, t0, t1);
        if (MuestrasOndas > n) {
            if (std::fabs(t1 - t0 - n) < 5) t1 = t0 + n;
            const int hasta = std::min(MuestrasOndas, CapacidadOndas);
            for (int i = std::max(1, n + 1); i <= hasta; ++i) {
                (*e.Slots.back().Principal)[i] = 0;
                (*e.Slots.back().Segundo)[i] = 0;
            }
            n = MuestrasOndas;
        }
        e.N = n;
        e.T0 = t0;
        e.T1 = t1;

        int linea = 0;
        if (q >= MaxSlotsOndas || !BuscarParametro("istar" + std::to_string(q), linea)) break;
        const std::string& texto = TablaParametros[linea];
        const std::size_t igual = texto.find('=');
        const std::string fecha = igual == std::string::npos ? std::string() : texto.substr(igual + 1, 24);
        if (fecha.find('^') != std::string::npos) {
            TOpcionesCarta helio = OpcionesHelio;
            s = EvaluarCondicionCiclo(fecha, "", helio, *e.Carta);
        } else {
            s = TextosAFechaSimple(fecha, "0:00:01", "0:00", s);
        }
    }
}

void AnalizarOndas(const std::string& serie, const std::string& sonido, TDispositivo& dispositivo,
                   const TRegistroNatal& registro, TEfemerides& carta, int izquierda, int arriba, int ancho,
                   int alto) {
    (void)sonido;
    if (BuscarParametro("QRXSpecial")) {
        CalcularEspectrosSerie(dispositivo, alto, ancho, arriba, izquierda, registro);
        return;
    }
    DecimacionOndas = BuscarParametro("decim10") ? 10 : 1;
    TituloSerie = serie.substr(0, 36);
    MarcasDelElemento marcas;
    ConservarDispositivo vigente(dispositivo);

    TElementoOndas e;
    e.Dispositivo = &dispositivo;
    e.Registro = registro;
    e.Carta = &carta;
    e.Izquierda = izquierda;
    e.Arriba = arriba;
    e.Ancho = ancho;
    e.Alto = alto;
    CargarSlotsOndas(e);
    if (EnGuante("FFT")) {
        GraficosEspectroOndas(e);
    } else if (AnalisisTiempoFrecuencia()) {
        AnalisisTiempoFrecuencia()(e, static_cast<int>(Trunc(Subarmonico)), static_cast<int>(e.Slots.size()));
    }
}

// ---- FFT views -------------------------------------------------------------------------------

namespace {

constexpr TColor Blanco = RGB(255, 255, 255), Plata = RGB(192, 192, 192), Aguamarina = RGB(0, 255, 255),
                 Fucsia = RGB(255, 0, 255), Azul = RGB(0, 0, 255), Rojo = RGB(255, 0, 0);
// The period labels beside the bars.
constexpr TColor ColorEtiquetasBarras = 0x8000;

// The views' letters: Arial at 8 points, raised where the canvas would make them too small to read.
void FuenteVistas(Lienzo& l) {
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(PuntosLegibles(l, static_cast<int>(EscalarAPixeles(8))));
}

// What the view was drawn from: slot 1 with "true", else the built-in test signal.
std::string OrigenVista(int n) {
    const std::string muestras = std::to_string(n) + " muestras";
    if (EnGuante("true")) return Recortar(TituloSerie) + ", " + muestras;
    return "la señal de prueba de 3 y 13 ciclos (no la serie; la serie con \"true\"), "_cp + muestras;
}

// The view's title on its first line; the box below it is left to the view.
struct TituloVista {
    TElementoOndas& e;
    int arriba, alto;
    TituloVista(TElementoOndas& el, const std::string& titulo) : e(el), arriba(el.Arriba), alto(el.Alto) {
        Lienzo& l = *e.Dispositivo->Lienzo;
        const TFuente fuente = l.Font;
        const ModoFondo fondo = l.Fondo;
        FuenteVistas(l);
        // Black on a light page, white on a dark one.
        const TColor pagina = l.GetPixel(e.Izquierda, e.Arriba) & 0xFFFFFF;
        const double luz = 0.299 * RojoDe(pagina) + 0.587 * VerdeDe(pagina) + 0.114 * AzulDe(pagina);
        l.Font.Color = ColorDeDispositivo(luz < 128 ? Blanco : RGB(0, 0, 0));
        l.Fondo = ModoFondo::Transparente;
        std::string t = titulo;
        while (!t.empty() && l.TextWidth(t) > e.Ancho) t.pop_back();
        l.TextOut(e.Izquierda, e.Arriba, t);
        const int paso = l.TextHeight("M") + l.TextHeight("M") / 4;
        e.Arriba += paso;
        e.Alto -= paso;
        l.Font = fuente;
        l.Fondo = fondo;
    }
    ~TituloVista() {
        e.Arriba = arriba;
        e.Alto = alto;
    }
    TituloVista(const TituloVista&) = delete;
    TituloVista& operator=(const TituloVista&) = delete;
};

// The bars' plot inside the box: room for half a label above the top bar and below the bottom one.
void CajaBarras(TElementoOndas& e, int& arriba, int& alto) {
    Lienzo& l = *e.Dispositivo->Lienzo;
    const TFuente fuente = l.Font;
    FuenteVistas(l);
    const int th = l.TextHeight("M");
    l.Font = fuente;
    arriba = e.Arriba + th / 2 + 1;
    alto = std::max(1, e.Alto - th - 2);
}

std::string Recortado(const char* formato, double x) {
    char b[64];
    std::snprintf(b, sizeof b, formato, x);
    return Recortar(b);
}

// Lines of text in their colours in the element's top right corner, on the
// page's own background so the curves behind do not strike them through.
void ClaveOndas(TElementoOndas& e, const std::vector<std::pair<std::string, TColor>>& lineas) {
    Lienzo& l = *e.Dispositivo->Lienzo;
    const TFuente fuente = l.Font;
    const ModoFondo fondo = l.Fondo;
    FuenteVistas(l);
    const int th = l.TextHeight("M"), margen = std::max(2, th / 4);
    int ancho = 0;
    for (const auto& [t, c] : lineas) ancho = std::max(ancho, l.TextWidth(t));
    const int x = e.Izquierda + e.Ancho - ancho - margen;
    l.Fondo = ModoFondo::Transparente;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = l.GetPixel(x - margen, e.Arriba);
    l.FillRect({x - margen, e.Arriba, e.Izquierda + e.Ancho, e.Arriba + 2 * margen + th * int(lineas.size())});
    int y = e.Arriba + margen;
    for (const auto& [t, c] : lineas) {
        l.Font.Color = ColorDeDispositivo(c);
        l.TextOut(x, y, t);
        y += th;
    }
    l.Font = fuente;
    l.Fondo = fondo;
}

// A key line whose sample shows what it names: a short stroke in the
// colour of the bars, or a sample text in the colour of the labels; the
// explanation after it in white or black, whichever reads on the page.
struct TLineaClave {
    TColor Color;
    std::string Muestra;  // empty: a stroke
    std::string Texto;
};

void ClaveConMuestras(TElementoOndas& e, const std::vector<TLineaClave>& lineas) {
    Lienzo& l = *e.Dispositivo->Lienzo;
    const TFuente fuente = l.Font;
    const ModoFondo fondo = l.Fondo;
    const TPluma pluma = l.Pen;
    // The key's width, its stroke and its line step as the 1000-pixel page
    // measures them, grown: measured in a larger page's own hinted letters,
    // which run relatively narrower, the key stood 20 pixels right of the
    // scaled place.
    const double escala = EscalaSobrePaginaDeMil();
    int anchoMil = 0, thMil = 0, trazoMil = 0;
    {
        ComoPaginaDeMil mil;
        FuenteVistas(l);
        thMil = l.TextHeight("M");
        trazoMil = 2 * l.TextWidth("M");
        for (const TLineaClave& c : lineas)
            anchoMil = std::max(anchoMil, (c.Muestra.empty() ? trazoMil : l.TextWidth(c.Muestra)) +
                                              l.TextWidth(" " + c.Texto));
    }
    auto crecer = [&](int pixeles) { return static_cast<int>(std::lround(pixeles * escala)); };
    FuenteVistas(l);
    const int th = l.TextHeight("M"), margen = std::max(2, crecer(thMil) / 4), trazo = crecer(trazoMil);
    const int ancho = crecer(anchoMil);
    const int x = e.Izquierda + e.Ancho - ancho - margen;
    const TColor pagina = l.GetPixel(x - margen, e.Arriba) & 0xFFFFFF;
    const double luz = 0.299 * RojoDe(pagina) + 0.587 * VerdeDe(pagina) + 0.114 * AzulDe(pagina);
    l.Fondo = ModoFondo::Transparente;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = pagina;
    l.FillRect({x - margen, e.Arriba, e.Izquierda + e.Ancho,
                e.Arriba + 2 * margen + crecer(thMil * int(lineas.size()))});
    for (std::size_t k = 0; k < lineas.size(); ++k) {
        const TLineaClave& c = lineas[k];
        const int y = e.Arriba + margen + crecer(thMil * int(k));
        int xt = x;
        if (c.Muestra.empty()) {
            l.Pen.Color = ColorDeDispositivo(c.Color);
            l.Pen.Ancho = std::max(2, th / 3);
            l.Pen.Estilo = EstiloPluma::Solida;
            l.MoveTo(x, y + th / 2);
            l.LineTo(x + trazo, y + th / 2);
            xt += trazo;
        } else {
            l.Font.Color = ColorDeDispositivo(c.Color);
            l.TextOut(x, y, c.Muestra);
            xt += l.TextWidth(c.Muestra);
        }
        l.Font.Color = ColorDeDispositivo(luz < 128 ? Blanco : RGB(0, 0, 0));
        l.TextOut(xt, y, " " + c.Texto);
    }
    l.Font = fuente;
    l.Fondo = fondo;
    l.Pen = pluma;
}

}  // namespace

void SenalFlatOndas(const TElementoOndas& e, TEspectro& z, int n, bool verdadera) {
    BorrarEspectro(z, std::min(n, MaxPuntosEspectro));
    for (int i = 1; i <= n && i <= MaxPuntosEspectro; ++i) {
        if (verdadera && !e.Slots.empty()) {
            z[i - 1].Re = static_cast<float>((*e.Slots[0].Principal)[i]);
            z[i - 1].Im = static_cast<float>((*e.Slots[0].Segundo)[i]);
        } else {
            z[i - 1].Re = static_cast<float>(180.0 * std::cos(6.0 * std::numbers::pi * i / n) +
                                             180.0 * std::cos(26.0 * std::numbers::pi * i / n));
            z[i - 1].Im = 0.0f;
        }
    }
}

void AnaliticaOndas(TEspectro& z, int n) {
    TransformarFourier(z, n, 1);
    EscalarEspectro(z, n);
    SenalAnalitica(z, n);
    TransformarFourier(z, n, -1);
    EscalarEspectro(z, n);
}

void GraficosEspectroOndas(TElementoOndas& e) {
    if (!EnGuante("flat")) {
        EspectroPromediado(e);
        return;
    }
    const int n = e.N;
    bool potencia = n >= 1 && n <= MaxPuntosEspectro && (n & (n - 1)) == 0;
    if (!potencia)
        throw std::runtime_error("La serie de "_cp + std::to_string(n) +
                                 " muestras no sirve para la transformada: hace falta una potencia de 2 hasta 4096");
    const bool curvas = !EnGuante(PalabraVistaBarras) && !EnGuante("circ");
    const bool barras = EnGuante(PalabraVistaBarras);
    const TituloVista titulo(e, (barras   ? "Espectro de amplitud de "
                                 : curvas ? "Vista plana de Fourier de "
                                          : "Señal analítica en el plano complejo de "_cp) +
                                    OrigenVista(n));
    auto z = std::make_unique<TEspectro>();
    auto copia = std::make_unique<TEspectro>();
    SenalFlatOndas(e, *z, n, EnGuante("true"));
    if (curvas) CurvasSenal(e, *z, false, 1, n, Blanco, Plata, 0, -1);
    TransformarFourier(*z, n, 1);
    EscalarEspectro(*z, n);
    if (barras) {
        *copia = *z;
        ConvertirEspectroPolar(*z, n);
        int arriba = 0, alto = 0;
        CajaBarras(e, arriba, alto);
        BarrasEspectro(e, *z, false, e.Izquierda, arriba, Azul, n / 10, 1, -1, n, Ri(0.975 * alto), e.Ancho);
        *z = *copia;
        ClaveConMuestras(e, {{Azul, "", "barras: amplitud de cada armónico; la mayor (el número arriba) de ancho completo"_cp},
                             {Rojo, "", "barra de cada fila rotulada"},
                             {ColorEtiquetasBarras, Recortado("%.1f", n / 1.0),
                              "rótulos: periodo en muestras ("_cp + std::to_string(n) + " / armónico)"_cp}});
    }
    SenalAnalitica(*z, n);
    TransformarFourier(*z, n, -1);
    EscalarEspectro(*z, n);
    if (curvas) CurvasSenal(e, *z, false, 1, n, Aguamarina, Fucsia, 0.05, -1);
    if (EnGuante("circ")) {
        CurvaComplejaPlano(e, *z, 1, n, n);
        ClaveConMuestras(e, {{ColorHsb(0, 1, 1), "",
                              "color: la muestra, de 1 (rojo) a "_cp + std::to_string(n) + " por el círculo de tonos"_cp},
                             {ColorHsb(1, 1, 1), "+", "el origen; parte real a la derecha, imaginaria arriba"}});
    }
    ConvertirEspectroPolar(*z, n);
    if (!EnGuante("nowig")) {
        FrecuenciaDeFase(*z, n, n / 360.0, MediaAmplitudes - DesviacionAmplitudes);
        *copia = *z;
        BorrarImaginarios(*z, n);
        if (curvas) CurvasSenal(e, *z, false, 1, n, Blanco, ColorHsb(30, 1, 0.85), 0, -1);
        *z = *copia;
        BorrarReales(*z, n);
        if (curvas) CurvasSenal(e, *z, false, 1, n, ColorHsb(90, 1, 0.85), Blanco, 0, -1);
    }
    // Each curve is scaled to its own largest value: the key names them, the
    // abscissa runs over the samples of the record.
    if (curvas) {
        std::vector<std::pair<std::string, TColor>> clave = {
            {"muestras 1.." + std::to_string(n) + " de izquierda a derecha; cada curva a su máximo"_cp, Plata},
            {"señal: real (plata), imaginaria (blanco)"_cp, Plata},
            {"señal analítica: real (fucsia), imaginaria (aguamarina)"_cp, Fucsia}};
        if (!EnGuante("nowig")) {
            clave.push_back({"envolvente", ColorHsb(30, 1, 0.85)});
            clave.push_back({"frecuencia instantánea (ciclos por registro)"_cp, ColorHsb(90, 1, 0.85)});
        }
        ClaveOndas(e, clave);
    }
}

void EspectroPromediado(TElementoOndas& e) {
    if (e.Slots.empty()) return;
    const TituloVista titulo(e, "Espectro promediado de "_cp + Recortar(TituloSerie) + ", " + std::to_string(e.N) +
                                    " muestras");
    if (e.N != 16384) {
        // The stretches are fixed: a series of another length has no bars, and the view says why.
        Lienzo& l = *e.Dispositivo->Lienzo;
        const TFuente fuente = l.Font;
        FuenteVistas(l);
        l.Font.Color = ColorDeDispositivo(ColorEtiquetasBarras);
        l.TextOut(e.Izquierda, e.Arriba, "sin barras: el espectro promediado pide 16384 muestras (15 tramos de 2048)");
        l.Font = fuente;
        return;
    }
    constexpr int largo = 2048;
    auto suma = std::make_unique<TEspectro>();
    auto z = std::make_unique<TEspectro>();
    BorrarEspectro(*suma, largo);
    for (int s = 0; s <= 14; ++s) {
        for (int j = 1; j <= largo; ++j) {
            (*z)[j - 1].Re = static_cast<float>((*e.Slots[0].Principal)[1024 * s + j]);
            (*z)[j - 1].Im = static_cast<float>((*e.Slots[0].Segundo)[1024 * s + j]);
        }
        TransformarFourier(*z, largo, 1);
        PotenciaEspectro(*z, largo);
        SumarEspectros(*suma, *z, largo);
    }
    ConvertirEspectroPolar(*suma, largo);
    int arriba = 0, alto = 0;
    CajaBarras(e, arriba, alto);
    BarrasEspectro(e, *suma, true, e.Izquierda, arriba, Azul, 204, 2, -1, largo, Ri(0.975 * alto), e.Ancho);
    ClaveConMuestras(e, {{Azul, "", "barras: raíz de la potencia sumada de 15 tramos / 12000"_cp},
                         {Rojo, "", "barra de cada fila rotulada"},
                         {ColorEtiquetasBarras, "2048.0", "rótulos: periodo en muestras (2048 / armónico)"_cp}});
}

void CurvasSenal(TElementoOndas& e, const TEspectro& z, bool puntos, int primero, int ultimo, TColor a, TColor b,
                 double c, double d) {
    if (ultimo <= primero) return;
    Lienzo& l = *e.Dispositivo->Lienzo;
    if (d <= 0) {
        d = 0;
        for (int i = primero; i <= ultimo; ++i) {
            d = std::max(d, static_cast<double>(std::fabs(z[i - 1].Re)));
            if (!puntos) d = std::max(d, static_cast<double>(std::fabs(z[i - 1].Im)));
        }
        if (d == 0) d = 1;
    }
    const double span = ultimo - primero;
    l.Pen.Ancho = DecimasMmAPixeles(1);
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Color = ColorDeDispositivo(b);
    std::vector<TPunto> linea;
    for (int i = primero; i <= ultimo; ++i)
        linea.push_back({e.Izquierda + Ri(((i - primero) / span + c * z[i - 1].Im / d) * e.Ancho),
                         e.Arriba + Ri((1 - z[i - 1].Re / d) * e.Alto / 2.0)});
    l.Polyline(linea);
    const double escalaIm = puntos ? 360.0 : d;
    linea.clear();
    l.Pen.Color = ColorDeDispositivo(a);
    for (int i = primero; i <= ultimo; ++i) {
        const TPunto p{e.Izquierda + Ri((i - primero) * e.Ancho / span),
                       e.Arriba + Ri((1 - z[i - 1].Im / escalaIm) * e.Alto / 2.0)};
        if (puntos)
            DibujarElipseLlena(l, p.x, p.y, DecimasMmAPixeles(1), DecimasMmAPixeles(2), ColorDeFondo(a),
                               ColorDeDispositivo(a), 1);
        else
            linea.push_back(p);
    }
    if (!puntos) {
        l.Polyline(linea);
        return;
    }
    FuenteVistas(l);
    l.Font.Color = ColorDeDispositivo(0x8000);
    const std::string t = Recortado("%12.4f", d);
    l.TextOut(e.Izquierda + e.Ancho - l.TextWidth(t), e.Arriba, t);
}

void BarrasEspectro(TElementoOndas& e, const TEspectro& z, bool raiz, int izquierda, int arriba, TColor color,
                    int ultimo, int primero, double escala, int N, int altoDibujo, int anchoDibujo) {
    if (ultimo < primero || primero < 1) return;
    Lienzo& l = *e.Dispositivo->Lienzo;
    if (escala <= 0) {
        escala = 0;
        for (int i = primero; i <= ultimo; ++i) escala = std::max(escala, static_cast<double>(std::fabs(z[i - 1].Re)));
    }
    FuenteVistas(l);
    l.Font.Color = ColorDeDispositivo(ColorEtiquetasBarras);
    const double G = raiz ? 12000.0 : N == 4096 ? 30.0 : (escala == 0 ? 1.0 : escala);
    const int anchoM = l.TextWidth("M"), th = l.TextHeight("M");
    // Bars as thick as the rows allow, so that they read as bars and not as hairlines.
    l.Pen.Ancho = std::max(DecimasMmAPixeles(2), altoDibujo / std::max(1, ultimo - primero + 1) - 1);
    const int x0 = izquierda + 6 * anchoM;
    double ultimaEtiqueta = -1e300;  // height over the plot's bottom of the last label
    const double tramo = ultimo > primero ? ultimo - primero : 1;
    // The bars labelled are those the 1000-pixel page labels, on its plot as
    // CajaBarras lays it out there: a larger page's letters round to other
    // heights than its bars, and labelled other periods. Apart by the bars'
    // own spacing, not their rounded places, so every so many bars: the
    // rounding spaced them unevenly, and a plot a pixel lower labelled others.
    int altoRotulos = altoDibujo, thRotulos = th;
    if (FactorLetraLegible() > 1) {
        const int altoElemento = PixelesEnPaginaDeMil(e.Alto);
        ComoPaginaDeMil mil;
        FuenteVistas(l);
        thRotulos = l.TextHeight("M");
        altoRotulos = Ri(0.975 * std::max(1, altoElemento - thRotulos - 2));
    }
    FuenteVistas(l);
    int xe = x0, y = arriba + altoDibujo;
    for (int i = primero; i <= ultimo; ++i) {
        double v = z[i - 1].Re / G;
        if (raiz) v = std::sqrt(std::max(0.0, v));
        // A bar longer than the plot stops at its right edge instead of
        // running over whatever lies beside the element.
        xe = x0 + Ri((anchoDibujo - 6 * anchoM) * std::min(v, 1.0));
        y = arriba + altoDibujo - Ri(altoDibujo * (i - primero) / tramo);
        const double yRotulo = altoRotulos * (i - primero) / tramo;
        l.Pen.Color = ColorDeDispositivo(color);
        if (yRotulo - ultimaEtiqueta > thRotulos + 1e-9) {
            l.Pen.Color = ColorDeDispositivo(Rojo);
            // Bin i holds i - 1 cycles over the N samples: the first is the mean, with no period.
            const std::string t = (i == 1 ? std::string("media") : Recortado("%12.1f", static_cast<double>(N) / (i - 1))) + " ";
            l.TextOut(x0 - l.TextWidth(t), y - th / 2, t);
            ultimaEtiqueta = yRotulo;
        }
        l.MoveTo(x0, y);
        l.LineTo(xe, y);
    }
    const std::string pie = Recortado("%5.1f", escala) + " " + TituloSerie;
    // The last bin is the top row: its caption starts at the element's top, not half a line above,
    // and ends inside the element when the bar reaches its right side.
    const int xPie = std::min(xe + l.TextWidth("MM"), izquierda + anchoDibujo - l.TextWidth(pie));
    l.TextOut(std::max(izquierda, xPie), std::max(arriba, y - th / 2), pie);
}

void CurvaComplejaPlano(TElementoOndas& e, const TEspectro& z, int primero, int ultimo, int n) {
    Lienzo& l = *e.Dispositivo->Lienzo;
    const int cx = e.Izquierda + e.Ancho / 2, cy = e.Arriba + e.Alto / 2;
    const int r = std::min(e.Alto, e.Ancho) / 2;
    double m = 0;
    for (int i = primero; i <= ultimo; ++i)
        m = std::max({m, static_cast<double>(std::fabs(z[i - 1].Re)), static_cast<double>(std::fabs(z[i - 1].Im))});
    if (m == 0) m = 1;
    l.Pen.Ancho = DecimasMmAPixeles(1);
    l.Pen.Estilo = EstiloPluma::Solida;
    for (int i = primero; i <= ultimo; ++i) {
        l.Pen.Color = ColorDeDispositivo(ColorHsb((i - 0.5) * 360.0 / n, 1, 1));
        const int x = cx + Ri(z[i - 1].Re * r / m), y = cy - Ri(z[i - 1].Im * r / m);
        if (i == primero) l.MoveTo(x, y);
        else l.LineTo(x, y);
    }
    l.Pen.Color = ColorDeDispositivo(ColorHsb(1, 1, 1));
    l.MoveTo(cx - 4, cy);
    l.LineTo(cx + 5, cy);
    l.MoveTo(cx, cy - 4);
    l.LineTo(cx, cy + 5);
}

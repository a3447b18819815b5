#include "sky/ortosocasos.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "astronomy/carta.h"
#include "astronomy/esfera.h"
#include "astronomy/solluna.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/opcionescarta.h"
#include "foundations/tablasnombres.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"

namespace {

class GuardaOblicuidad {
public:
    GuardaOblicuidad() : valor_(OblicuidadVigente) {}
    ~GuardaOblicuidad() { OblicuidadVigente = valor_; }
    GuardaOblicuidad(const GuardaOblicuidad&) = delete;
    GuardaOblicuidad& operator=(const GuardaOblicuidad&) = delete;

private:
    double valor_;
};

int Modulo(long long a, int m) { return static_cast<int>(((a % m) + m) % m); }

void Linea(Lienzo& l, int xa, int ya, int xb, int yb) {
    l.MoveTo(xa, ya);
    l.LineTo(xb, yb);
}

}  // namespace

double PosicionConLugar(const std::string& codigo, double dia, const TAstroBase& lugar, double& latitud) {
    latitud = 0.0;
    if (!EfemeridesAuxiliar) return 0.0;
    TEfemerides& aux = *EfemeridesAuxiliar;
    aux.FijarFecha(dia);
    aux.FijarLatitud(lugar.Latitud);
    aux.FijarLongitud(lugar.Longitud);
    aux.FijarHusoHorario(lugar.HusoHorario);
    TPosicion p;
    if (!aux.PosicionConCodigo(OpcionesCarta, codigo, p)) return 0.0;
    latitud = p.Latitud;
    return p.Longitud;
}

bool AngulosOrtoOcaso(double lambda, double beta, double phi, double r0, double& orto, double& ocaso) {
    double alfa = 0, delta = 0;
    EclipticasAEcuatoriales(alfa, delta, lambda, beta);
    const double h = SemiarcoDiurno(delta, phi);
    if (h >= 180.0) return false;
    orto = Normalizar360(Normalizar360(alfa - h) - r0);
    ocaso = Normalizar360(Normalizar360(alfa + h) - r0);
    return true;
}

int TGraficoOrtos::ColumnaX(double t) const {
    return X0 + static_cast<int>(Round((t - T0) * W / SpanOrtosOcasos));
}

int TGraficoOrtos::Altura(double angulo) const {
    return Ym - static_cast<int>(Round(D * (angulo - 180.0) / 180.0));
}

void MarcarOrtoOcaso(TGraficoOrtos& g, double t, double lambda, double beta, double phi, double r0, int ranuraOrto,
                     int ranuraOcaso, bool puntos, bool sol, bool domingo) {
    double orto = 0, ocaso = 0;
    if (!AngulosOrtoOcaso(lambda, beta, phi, r0, orto, ocaso)) return;
    Lienzo& l = *g.L;
    const int x = g.ColumnaX(t), xa = g.ColumnaX(t - 0.5), xb = g.ColumnaX(t + 0.5);

    const int yOrto = g.Altura(orto);
    const int yOcaso = g.Altura(ocaso);
    if (sol) {
        // Night runs from sunset to sunrise. It crosses the day boundary (two pieces, below sunrise and above
        // sunset) unless sunset falls after 0h of the plot's zone, when it is the one piece between them.
        l.Brush.Estilo = EstiloBrocha::Solida;
        if (orto <= ocaso) {
            l.Brush.Color = ColorDeFondo(ColorHsb(230, 0.05, 0.8));
            l.FillRect({xa, yOrto, xb, g.Ym + g.D});
            l.Brush.Color = ColorDeFondo(ColorHsb(230, 0.05, 0.85));
            l.FillRect({xa, g.Ym - g.D, xb, yOcaso});
        } else {
            l.Brush.Color = ColorDeFondo(ColorHsb(230, 0.05, 0.8));
            l.FillRect({xa, yOrto, xb, yOcaso});
        }
        g.YOrtoSol = yOrto;
        g.YOcasoSol = yOcaso;
    }
    // The marks go on after the fills, so no shading hides them.
    l.Pen.Ancho = g.PlumaMarca;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Color = g.Ranuras[ranuraOrto];
    if (puntos) {
        Linea(l, x, yOrto, x + 1, yOrto);
    } else {
        Linea(l, x - 1, yOrto, x + 1, yOrto);
        if (domingo) Linea(l, x, yOrto, x, yOrto - g.Tic);
    }
    l.Pen.Color = g.Ranuras[ranuraOcaso];
    if (puntos) {
        Linea(l, x, yOcaso, x + 1, yOcaso);
    } else {
        Linea(l, xa, yOcaso, xb, yOcaso);
        if (domingo) Linea(l, x, yOcaso, x, yOcaso + g.Tic);
    }
}

// The key of the curves, the shading and the marks, under the month labels:
// the Sun's rising and setting, the body's (when it is not the Sun, whose
// curves it would then hide), the night, the month lines and the Sunday
// ticks, wrapped into as many lines as the width asks. Returns the number of
// lines; draws them from y when `dibujar`.
int ClaveOrtos(Lienzo& l, const TGraficoOrtos& g, char cuerpo, int x0, int ancho, int y, bool dibujar) {
    const int hM = l.TextHeight("M"), muestra = 2 * hM, hueco = hM / 2;
    std::string nombre = Recortar(NombreCuerpoDeLetra(cuerpo));
    if (nombre.rfind("El ", 0) == 0) nombre = "del " + nombre.substr(3);
    else if (nombre.rfind("La ", 0) == 0) nombre = "de la " + nombre.substr(3);
    else nombre = "de " + nombre;
    enum class Muestra { Curva, Noche, Linea, Tic };
    struct Entrada {
        TColor color;
        Muestra forma;
        std::string texto;
    };
    std::vector<Entrada> entradas;
    if (cuerpo == 'e') {
        entradas.push_back({g.Ranuras[1], Muestra::Curva, "orto del Sol"});
        entradas.push_back({g.Ranuras[10], Muestra::Curva, "ocaso del Sol"});
    } else {
        entradas.push_back({g.Ranuras[3], Muestra::Curva, "orto del Sol"});
        entradas.push_back({g.Ranuras[6], Muestra::Curva, "ocaso del Sol"});
        entradas.push_back({g.Ranuras[1], Muestra::Curva, "orto " + nombre});
        entradas.push_back({g.Ranuras[10], Muestra::Curva, "ocaso " + nombre});
    }
    entradas.push_back({ColorDeFondo(ColorHsb(230, 0.05, 0.8)), Muestra::Noche, "noche"});
    entradas.push_back({g.Ranuras[0], Muestra::Linea, "d\xED" "a 1 de cada mes"});
    entradas.push_back({g.Ranuras[10], Muestra::Tic, "domingos"});
    int lineas = 1, x = x0;
    for (Entrada& e : entradas) {
        // A box narrower than one entry gets the entry cut to its width.
        while (e.texto.size() > 1 && muestra + hueco / 2 + l.TextWidth(e.texto) > ancho) e.texto.pop_back();
        const int w = muestra + hueco / 2 + l.TextWidth(e.texto);
        if (x > x0 && x + w > x0 + ancho) {
            ++lineas;
            x = x0;
            y += hM + hM / 4;
        }
        if (dibujar) {
            const int grueso = std::max(2, g.PlumaMarca);
            switch (e.forma) {
            case Muestra::Curva:
            case Muestra::Noche: {
                const int alto = e.forma == Muestra::Noche ? hM / 2 : grueso;
                l.Brush.Estilo = EstiloBrocha::Solida;
                l.Brush.Color = e.color;
                l.FillRect({x, y + (hM - alto) / 2, x + muestra, y + (hM - alto) / 2 + alto});
                break;
            }
            case Muestra::Linea:
                l.Pen.Color = e.color;
                l.Pen.Ancho = 1;
                Linea(l, x + muestra / 2, y, x + muestra / 2, y + hM);
                break;
            case Muestra::Tic:
                l.Brush.Estilo = EstiloBrocha::Solida;
                l.Brush.Color = e.color;
                l.FillRect({x, y + hM / 2, x + muestra, y + hM / 2 + grueso});
                l.Pen.Color = e.color;
                l.Pen.Ancho = 1;
                Linea(l, x + muestra / 2, y + hM / 2 + grueso, x + muestra / 2, y + hM);
                break;
            }
            l.TextOut(x + muestra + hueco / 2, y, e.texto);
        }
        x += w + hueco;
    }
    return lineas;
}

void DibujarOrtosOcasos(TDispositivo& dispositivo, const TCarta& carta, int izquierda, int arriba, int ancho,
                        int alto, const std::string& lugar) {
    if (!dispositivo.Lienzo || !EfemeridesAuxiliar) return;
    Lienzo& l = *dispositivo.Lienzo;
    ConservarDispositivo vigente(dispositivo);
    GuardaOblicuidad oblicuidad;

    l.Font.Nombre = "Arial";
    l.Font.FijarSize(static_cast<int>(EscalarAPixeles(10)));
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
    l.Font.Color = ColorDeDispositivo(ColorHsb(0, 0, 0.5));
    const int hM = l.TextHeight("M");
    // The hour labels, and left of them the vertical axis's name, turned.
    const int margen = l.TextWidth("24 - ") + hM;
    const char cuerpo = DominiosArmonicos.empty() ? 'e' : DominiosArmonicos[0];

    TGraficoOrtos g;
    g.L = &l;
    g.X0 = izquierda + margen;
    g.W = ancho - margen - l.TextWidth("M");
    g.Tic = static_cast<int>(Round(4.0 * ancho / 640.0));
    const int plumaEntrada = std::max(1, l.Pen.Ancho);
    g.PlumaMarca = 3 * plumaEntrada;
    for (int i = 0; i < 16; ++i) g.Ranuras[i] = ColorDeDispositivo(ColorHsb(22.5 * i, 1, 1));
    // The heading line stands inside the box, above the plot; the month labels
    // and the key's lines under it.
    const int lineasClave = ClaveOrtos(l, g, cuerpo, izquierda, ancho, 0, false);
    const int abajo = g.Tic + hM / 2 + hM + hM / 4 + lineasClave * (hM + hM / 4);
    g.D = static_cast<int>(Trunc((alto - 2.0 * hM - abajo) / 2.0));
    g.Ym = arriba + 2 * hM + g.D;
    g.T0 = static_cast<double>(Trunc(carta.Dia));
    g.YOrtoSol = g.Ym + g.D;
    g.YOcasoSol = g.Ym - g.D;
    OblicuidadVigente = OblicuidadEcliptica(g.T0 + 364.5);

    // Month labels every k months, k the first of 1, 2, 3, 4, 6, 12 whose spacing holds the widest
    // label and a blank; the last label is kept inside the box and any that would still touch the one
    // before it is left out.
    int cadaMeses = 12;
    {
        int anchoEtiqueta = 0;
        for (int m = 1; m <= 12; ++m)
            anchoEtiqueta = std::max(anchoEtiqueta, l.TextWidth(std::string(AbreviaturasMeses[m]) + "88 "));
        const double separacionMes = g.W * (365.25 / 12.0) / SpanOrtosOcasos;
        for (int k : {1, 2, 3, 4, 6, 12})
            if (k * separacionMes >= anchoEtiqueta) {
                cadaMeses = k;
                break;
            }
    }
    int finEtiqueta = std::numeric_limits<int>::min();

    const double zona = carta.HusoHorario, phi = carta.Latitud;

    for (double t = g.T0;; t += 1.0) {
        double latSol = 0, latCuerpo = 0, latMc = 0;
        const double sol = PosicionConLugar("e", t, carta, latSol);
        const double lonCuerpo = PosicionConLugar(std::string(1, cuerpo), t, carta, latCuerpo);
        const double mc = PosicionConLugar("c", t, carta, latMc);
        double r0 = 0, deltaMc = 0;
        EclipticasAEcuatoriales(r0, deltaMc, mc, 0.0);

        const double local = t - zona / 24.0 + 1.0 / 1440.0;
        std::int32_t a, m, d, h, mi, s;
        NumeroDiaAFecha(local, a, m, d, h, mi, s);
        const bool domingo = Modulo(Round(local), 7) == 6;

        MarcarOrtoOcaso(g, t, sol, 0.0, phi, r0, 3, 6, true, true, false);
        MarcarOrtoOcaso(g, t, lonCuerpo, latCuerpo, phi, r0, 1, 10, false, false, domingo);

        const int x = g.ColumnaX(t);
        if (d == 1) {
            l.Pen.Ancho = plumaEntrada;
            l.Pen.Color = g.Ranuras[0];
            Linea(l, x, g.Ym + g.D, x, g.Ym + g.D + g.Tic);
            if (dispositivo.EsPantalla)
                Linea(l, x, g.YOrtoSol, x, g.YOcasoSol);
            else
                Linea(l, x, g.Ym - g.D, x, g.Ym + g.D);
            char etiqueta[16];
            std::snprintf(etiqueta, sizeof etiqueta, "%s%02d", AbreviaturasMeses[std::clamp<int>(m, 1, 12)],
                          Modulo(a, 100));
            const int anchoTexto = l.TextWidth(etiqueta);
            const int xt = std::min(x - anchoTexto / 2, izquierda + ancho - anchoTexto);
            if ((m - 1) % cadaMeses == 0 && xt >= finEtiqueta) {
                l.Fondo = ModoFondo::Transparente;
                l.TextOut(xt, g.Ym + g.D + g.Tic + hM / 2, etiqueta);
                finEtiqueta = xt + anchoTexto + l.TextWidth(" ");
            }
        }
        if (x >= g.X0 + g.W) break;
    }

    // Heading.
    l.Fondo = ModoFondo::Transparente;
    const int yTitulo = g.Ym - g.D - (3 * hM) / 2;
    std::string titulo = "Ortos y Ocasos  " + Recortar(NombreCuerpoDeLetra(cuerpo));
    while (titulo.size() > 1 && l.TextWidth(titulo) > ancho) titulo.pop_back();
    const int xTitulo = std::max(izquierda, g.X0 + g.W - l.TextWidth(titulo));
    l.TextOut(xTitulo, yTitulo, titulo);
    char zonaTexto[32];
    std::snprintf(zonaTexto, sizeof zonaTexto, "%9.2f", zona);
    // On a narrow chart the place gives way to the title: first its zone goes
    // whole (a zone cut short reads as another one), then the name is cut to
    // the room left of the title, or left out.
    // What fits is settled as on the 1000-pixel page, in its letters: in a
    // larger page's own hinted letters the zone went at 1500 pixels. A place
    // that would still reach the title there is cut at it.
    const int x0Lugar = g.X0;
    const int libreMil = PixelesEnPaginaDeMil(g.X0 + g.W - x0Lugar) - AnchoEnPaginaDeMil(l, titulo);
    const auto cabe = [&](const std::string& t) { return AnchoEnPaginaDeMil(l, t + " ") <= libreMil; };
    std::string textoLugar = lugar + " (huso " + Recortar(zonaTexto) + ")";
    if (!cabe(textoLugar)) textoLugar = lugar;
    while (!textoLugar.empty() && !cabe(textoLugar)) textoLugar.pop_back();
    while (!textoLugar.empty() && x0Lugar + l.TextWidth(textoLugar) > xTitulo) textoLugar.pop_back();
    if (!textoLugar.empty()) l.TextOut(x0Lugar, yTitulo, textoLugar);
    ClaveOrtos(l, g, cuerpo, izquierda, ancho, g.Ym + g.D + g.Tic + hM / 2 + hM + hM / 4, true);
    {
        // The vertical axis's name, turned, centred on the plot's height.
        const std::string eje = "hora (UT)";
        l.Font.Escapamiento = 900;
        l.TextOut(izquierda, g.Ym + l.TextWidth(eje) / 2, eje);
        l.Font.Escapamiento = 0;
    }

    // Hour lines: a wide plot draws every other hour; a low one labels only as many hours as keep the labels apart.
    l.Pen.Ancho = plumaEntrada;
    const bool ancha = 2 * g.D <= g.W;
    int cadaHoras = 12;
    for (int k : {1, 2, 3, 4, 6, 12})
        if (!(ancha && k % 2 == 1) && 2.0 * g.D * k / 24.0 >= hM) {
            cadaHoras = k;
            break;
        }
    for (int hora = 0; hora <= 24; ++hora) {
        if (ancha && hora % 2 == 1) continue;
        const int y = g.Ym - static_cast<int>(Round(g.D * (7.5 * hora - 90.0) / 90.0));
        Linea(l, g.X0 - g.Tic, y, g.X0 + g.W, y);
        char etiqueta[16];
        std::snprintf(etiqueta, sizeof etiqueta, "%3d   ", hora);
        if (hora % cadaHoras == 0) l.TextOut(g.X0 - l.TextWidth(etiqueta), y - hM / 2, etiqueta);
    }
    Linea(l, g.X0, g.Ym - g.D, g.X0, g.Ym + g.D);
    Linea(l, g.X0 + g.W, g.Ym - g.D, g.X0 + g.W, g.Ym + g.D);
}

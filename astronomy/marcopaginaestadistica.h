// The frame every statistics page shares: its measures, font, cleared page,
// text placing and the legend line under the titles. Only the statistics
// page files include this.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "foundations/busqueda.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "astronomy/estadisticas.h"

namespace marcopagina {

inline constexpr double Pi = std::numbers::pi;

inline int R(double x) { return int(Round(x)); }
inline int Px(double decimas) { return DecimasMmAPixeles(decimas); }
inline TColor Oscuro() { return ColorDeDispositivo(ColorNegro); }
inline TColor Gris() { return ColorHsb(0, 0, 0.85); }

inline std::string Formato(const std::string& formato, double x) {
    char buf[128];
    std::snprintf(buf, sizeof buf, formato.c_str(), x);
    return buf;
}

// The measures of a page.
struct TPagina {
    int izq = 0, ancho = 0, arriba = 0, alto = 0, abajo = 0;
    int hM = 1, wM = 1;
};

inline void FuenteDePagina(Lienzo& l, int puntos) {
    l.Font.Nombre = "Courier New";
    l.Font.FijarSize(int(EscalarAPixeles(puntos)));
}

// Clears the page to white and measures it.
inline TPagina LimpiarPagina(Lienzo& l) {
    const TDispositivo& d = DispositivoActual;
    FuenteDePagina(l, 8);
    l.Font.Negrita = false;
    l.Font.Color = Oscuro();
    l.Fondo = ModoFondo::Transparente;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = 0xFFFFFF;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Color = 0xFFFFFF;
    l.Pen.Ancho = 1;
    l.Rectangle(0, 0, d.Ancho, d.Alto);
    TPagina p;
    p.izq = d.MargenIzquierdo;
    p.ancho = d.Ancho - p.izq - d.MargenDerecho;
    p.alto = d.Alto - d.MargenSuperior - d.MargenInferior;
    p.arriba = d.MargenSuperior;
    p.abajo = d.MargenSuperior + p.alto;
    p.hM = std::max(1, l.TextHeight("M"));
    p.wM = std::max(1, l.TextWidth("M"));
    return p;
}

inline void TextoDerecha(Lienzo& l, int xFin, int y, const std::string& t) { l.TextOut(xFin - l.TextWidth(t), y, t); }
inline void TextoCentrado(Lienzo& l, int xMedio, int y, const std::string& t) {
    l.TextOut(xMedio - l.TextWidth(t) / 2, y, t);
}

inline int PeriodoEtiquetasClases(int n) { return n > 50 ? 5 : (n > 12 ? 2 : 1); }
inline bool ConDatos(const std::string& marcas, int c) { return c >= 0 && std::size_t(c) < marcas.size() && marcas[c] == '.'; }

// The line of options and search settings under a page's titles.
inline std::string LineaLeyenda() {
    int repl = std::max(1, Replicaciones);
    return CortarTexto(PrefijoDeOpciones(OpcionesCarta) + "  " + AjustesBusqueda.Desplazamiento + "  " +
                      AjustesBusqueda.Perturbacion + "  n " + std::to_string(CartasContadas / repl) + " x " +
                      AjustesBusqueda.Repeticiones,
                  48) +
           (FichasIlegibles > 0 ? "  " + TextoFichasIlegibles() : std::string());
}

// ---- What lets a reader read a page: titles, axis names, keys ----------------------

// Dark or white, whichever reads better on a fill of this colour (by its
// luminance): white numbers on a pale cell cannot be read.
inline TColor TextoSobre(TColor fondo) {
    const double lum = 0.299 * RojoDe(fondo) + 0.587 * VerdeDe(fondo) + 0.114 * AzulDe(fondo);
    return lum < 150 ? TColor(0xFFFFFF) : Oscuro();
}

// A key entry for a curve: a short stroke in the curve's pen and its text
// after it, on the text line at y. Returns the x after the entry.
inline int EntradaClaveLinea(Lienzo& l, int x, int y, TColor color, int ancho, const std::string& texto) {
    const TPluma pluma = l.Pen;
    const int largo = 3 * l.TextWidth("M");
    const int yc = y + l.TextHeight("M") / 2;
    l.Pen.Color = color;
    l.Pen.Ancho = std::max(1, ancho);
    l.Pen.Estilo = EstiloPluma::Solida;
    l.MoveTo(x, yc);
    l.LineTo(x + largo, yc);
    l.Pen = pluma;
    const int xt = x + largo + l.TextWidth(" ");
    l.TextOut(xt, y, texto);
    return xt + l.TextWidth(texto) + 2 * l.TextWidth("M");
}

// A key entry for a fill colour: a small swatch and its text after it.
inline int EntradaClaveColor(Lienzo& l, int x, int y, TColor color, const std::string& texto) {
    const TPluma pluma = l.Pen;
    const TBrocha brocha = l.Brush;
    const int hM = l.TextHeight("M");
    const int x2 = x + 2 * l.TextWidth("M"), y1 = y + 1, y2 = y + hM - 1;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = ColorDeFondo(color);
    l.FillRect(TRect{x, y1, x2, y2});
    // A thin grey edge, so that a pale swatch shows on the white page.
    l.Pen.Color = ColorDeDispositivo(RGB(128, 128, 128));
    l.Pen.Ancho = 1;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Polyline({{x, y1}, {x2 - 1, y1}, {x2 - 1, y2 - 1}, {x, y2 - 1}, {x, y1}});
    l.Pen = pluma;
    l.Brush = brocha;
    const int xt = x + 2 * l.TextWidth("M") + l.TextWidth(" ");
    l.TextOut(xt, y, texto);
    return xt + l.TextWidth(texto) + l.TextWidth("MM");
}

// A page title at (x, y), cut so that it ends before xLimite.
inline void TituloHasta(Lienzo& l, int x, int y, int xLimite, const std::string& titulo) {
    std::string t = titulo;
    while (!t.empty() && x + l.TextWidth(t) > xLimite) t.pop_back();
    l.TextOut(x, y, t);
}

}  // namespace marcopagina

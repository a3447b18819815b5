#include "chartdrawing/auxiliares.h"

#include <algorithm>
#include <cmath>

#include "astronomy/carta.h"
#include "chartdrawing/anillodivisiones.h"
#include "chartdrawing/anillograduado.h"
#include "chartdrawing/anillospuntos.h"
#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/pintorcarta.h"
#include "chartdrawing/textosfigura.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"
#include "platform/servicios.h"

namespace {

int R(double x) { return int(Round(x)); }

}  // namespace

// ---- Elapsed-time stamp -----------------------------------------------------------------------

std::string TextoTiempo(std::uint32_t transcurrido) { return " " + std::to_string(transcurrido); }

void MarcarTiempo(int tamano, int fila, std::uint32_t inicio, int x, int y, TDispositivo& dispositivo) {
    if (!dispositivo.Lienzo) return;
    Lienzo& l = *dispositivo.Lienzo;
    const TDispositivo guardado = DispositivoActual;
    DispositivoActual = dispositivo;
    const std::string texto = TextoTiempo(Plataforma().Ticks() - inicio);
    l.Font.Nombre = "Arial";
    l.Font.Negrita = true;
    l.Font.Escapamiento = 0;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = 0xFFFFFF;
    l.Fondo = ModoFondo::Opaco;
    if (ComposicionRueda.find('t') != std::string::npos) {
        l.Font.FijarSize(int(EscalarAPixeles(tamano)));
        l.Font.Color = ColorDeDispositivo(ColorHsb(0, 1, 0.75));
        l.TextOut(x, y + fila * l.TextHeight(texto), texto);
    } else if (dispositivo.EsPantalla) {
        // The unasked stamp is a screen aid: printed and archived pages stay
        // clean, and nothing is drawn where the page edge would cut it.
        l.Font.FijarSize(7);
        l.Font.Color = ColorDeDispositivo(ColorHsb(120, 1, 0.75));
        const int arriba = dispositivo.MargenSuperior - 10 - l.TextHeight(texto);
        if (arriba >= 0) l.TextOut(10, arriba, texto);
    }
    l.Font.Negrita = false;
    DispositivoActual = guardado;
}

// ---- Pair-harmonic grid -----------------------------------------------------------------------

bool DibujarCuadriculaArmonicos(TDispositivo& dispositivo, TEfemerides& carta, int izquierda, int base,
                                int tamano, const TRuedaCuadricula& rueda) {
    const std::string& comp = ComposicionRueda;
    if (comp.find('r') == std::string::npos || !dispositivo.Lienzo) return false;
    Lienzo& l = *dispositivo.Lienzo;
    const TDispositivo guardado = DispositivoActual;
    DispositivoActual = dispositivo;

    // The cells follow the wheel's size, but read at 9 pixels at least; only a
    // thumbnail's grid (a wheel under about 220 pixels) goes smaller, with it.
    // The letters are chosen for the grid a page of 1000 pixels draws and
    // grown with a larger page: chosen on the larger page itself, the whole
    // points and pixels they are fitted in gave its glyphs a size up to a
    // fifth over the scale.
    const double crece = FactorLetraLegible();
    const double tamanoMil = tamano / crece;
    const double altura = std::max(tamanoMil / (comp.find('Q') != std::string::npos ? 20.0 : 24.0),
                                   std::min(9.0, tamanoMil / 8.0));
    const int puntosMil = TamanoDeLetraParaAltura("Arial", altura);
    const auto aEscala = [&](int p) { return std::max(p, R(p * crece)); };
    const int puntos = aEscala(puntosMil);
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
    // Rows and columns measured in the cells' own font.
    int hTexto = 0, H = 0, C = 0;
    const auto medirCeldas = [&](int p) {
        l.Font.Nombre = "Arial";
        l.Font.FijarSize(p);
        hTexto = l.TextHeight("M");
        H = R(1.25 * hTexto);
        C = R(0.9 * l.TextWidth("MM"));
    };
    medirCeldas(puntosMil);
    // A grid that cannot be read where it would go is left out, and a line says so. The line stands
    // on white: in the wheel's corner a cusp's line ran through its letters.
    const auto omitir = [&] {
        l.Font.Nombre = "Arial";
        l.Font.FijarSize(TamanoDeLetraParaAltura("Arial", 9.5 * FactorLetraLegible()));
        l.Font.Color = ColorDeDispositivo(0);
        const TBrocha brocha = l.Brush;
        l.Brush.Estilo = EstiloBrocha::Solida;
        l.Brush.Color = ColorDeFondo(0xFFFFFF);
        l.Fondo = ModoFondo::Opaco;
        std::string nota = "rejilla de aspectos omitida: no cabe legible aqu\xED";
        if (l.TextWidth(nota) > 3 * tamano) nota = "rejilla omitida";
        l.TextOut(izquierda, base - l.TextHeight(nota), nota);
        l.Fondo = ModoFondo::Transparente;
        l.Brush = brocha;
        DispositivoActual = guardado;
    };
    // In a small cell the grid's glyphs would be specks (on the larger page
    // too: it draws what the 1000-pixel page draws).
    if (hTexto < 9 || rueda.Omitida) {
        omitir();
        return false;
    }

    std::string letras;
    for (char c : DominiosArmonicos)
        if (letras.find(c) == std::string::npos) letras += c;
    const int L = int(letras.size());

    // The glyphs keep to the grid: no wider than a column, and a row's glyph
    // (or the last row's numbers) clear of the one below it.
    int tamanoGlifos = 0;
    auto caben = [&] {
        l.Font.Nombre = FuenteSimbolosActual();
        l.Font.FijarSize(tamanoGlifos);
        for (char c : letras) {
            const std::string g = GlifoDeLetraActual(c);
            if (l.TextWidth(g) > C - 1 || l.TextHeight(g) > H - R(0.1 * hTexto) - 1) return false;
        }
        return true;
    };
    // Never smaller than the cells' numbers: the rows are spaced for those.
    const auto ajustar = [&](int p) {
        while (tamanoGlifos > p && !caben()) --tamanoGlifos;
    };
    // Fitted in the 1000-pixel grid, grown, and still kept to this grid.
    tamanoGlifos = R(1.3 * puntosMil);
    ajustar(puntosMil);
    tamanoGlifos = aEscala(tamanoGlifos);
    medirCeldas(puntos);
    ajustar(puntos);
    const int x0 = izquierda + 3 * C / 4;
    const auto yFila = [&](int i) { return base - R((L - i + 1.75) * H); };

    // A wheel too small for a grid of readable letters in its corner goes
    // without it: every cell along the grid's diagonal edge, and the headers'
    // far ends, stay outside the wheel's circle.
    if (rueda.Radio > 0) {
        const auto fuera = [&](int x, int y) {
            return std::hypot(double(x - rueda.CentroX), double(y - rueda.CentroY)) >= rueda.Radio;
        };
        bool libre = fuera(x0 + L * C, base) && fuera(izquierda, yFila(2) - H);
        for (int i = 2; i <= L && libre; ++i) libre = fuera(x0 + (i - 1) * C + C / 2, yFila(i) - H);
        if (!libre) {
            omitir();
            return false;
        }
    }

    // Headers: the glyphs, black on white.
    l.Fondo = ModoFondo::Opaco;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = 0xFFFFFF;
    l.Font.Nombre = FuenteSimbolosActual();
    l.Font.FijarSize(tamanoGlifos);
    l.Font.Color = ColorDeDispositivo(0);
    for (int i = 1; i <= L; ++i) {
        const std::string glifo = GlifoDeLetraActual(letras[i - 1]);
        const int w = l.TextWidth(glifo), h = l.TextHeight(glifo);
        if (i < L) l.TextOut(x0 + i * C - w / 2, base - R(0.75 * H) - h, glifo);
        if (i > 1) l.TextOut(x0 - w / 2, yFila(i) - R(0.9 * h), glifo);
    }

    // Cells.
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(puntos);
    for (int i = 2; i <= L; ++i) {
        const int y = yFila(i);
        for (int j = 1; j < i; ++j) {
            TEntradaAspecto par;
            const int P = carta.ArmonicoDeAspecto(OpcionesCarta, letras[i - 1], letras[j - 1], ArmonicoActual, par);
            const TColor color = ColorArmonico(P, 12);
            const int x = x0 + j * C;
            const char* icono = P == 1 ? "." : P == 2 ? "o" : P == 3 ? "t" : P == 4 ? "c" : P == 6 ? "x" : nullptr;
            if (icono) {
                DibujarIcono(l, icono, x, y - R(0.4 * hTexto), 0.45 * hTexto);
                continue;
            }
            const std::string texto = P > 0 ? std::to_string(P) : std::string("N");
            l.Font.Color = ColorDeDispositivo(P > 0 ? color : 0);
            l.TextOut(x - l.TextWidth(texto) / 2, y - R(0.9 * hTexto), texto);
        }
    }
    l.Font.Color = ColorDeDispositivo(0);
    DispositivoActual = guardado;
    return true;
}

/*
 * Adapts the figure drawers to the chart painter: each handler takes the context of one item,
 * unpacks what its drawing routine needs and calls it. The painter's table DibujantesItems is
 * indexed by the item's letter, so InstalarDibujantesFiguras has to run before these letters are
 * drawn. The handlers share the figure and its charts, and the ephemeris one also rewrites the
 * global period text.
 */
#include "chartdrawing/itemsfiguras.h"

#include <span>

#include "astronomy/carta.h"
#include "chartdrawing/efemeridesradial.h"
#include "chartdrawing/ejesefemerides.h"
#include "chartdrawing/figuraarmonica.h"
#include "chartdrawing/racimos.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"

// While this is null, items whose label starts with 'J' draw nothing.
DibujanteItem DibujanteAnilloOcupacion = nullptr;

void DibujarItemProyeccion(TContextoItem& ctx) {
    const std::string& etiqueta = ctx.Elemento ? ctx.Elemento->Etiqueta : std::string();
    if (!etiqueta.empty() && etiqueta[0] == 'J') {
        if (DibujanteAnilloOcupacion) DibujanteAnilloOcupacion(ctx);
        return;
    }
    TFiguraCarta& f = *ctx.Figura;
    DibujarProyeccion(ctx.PrimeraLlamada, f.CentroX, f.CentroY, *f.Lienzo, ctx.Armonico, ctx.Fase, f.Rotacion, 1.0,
                      ctx.Tono, ctx.Amplitud, ctx.Texto, ctx.A, ctx.B, ctx.A);
}

void DibujarItemSubarmonico(TContextoItem& ctx) {
    TFiguraCarta& f = *ctx.Figura;
    // The global Subarmonico takes the place of the item's own harmonic, and the last argument is
    // a third of ctx.Z, so 100 gives 33.
    DibujarProyeccion(true, f.CentroX, f.CentroY, *f.Lienzo, Subarmonico, ctx.Fase, f.Rotacion, 1.0, ctx.Tono,
                      ctx.Amplitud, ctx.Texto, ctx.B, ctx.Z, static_cast<int>(Round(ctx.Z / 3.0)));
}

void DibujarItemEfemerides(TContextoItem& ctx) {
    TFiguraCarta& f = *ctx.Figura;
    if (!f.Cartas || !f.Lienzo) return;
    const TCartaFigura& W = (*f.Cartas)[ctx.Carta];
    const double dia = W.Efemerides ? W.Efemerides->Dia : 0.0;
    // The expanded text goes back into the global, so later items start from it. Its first
    // character, read after the expansion, picks the drawer: '@', 'S', or the radial ephemeris for
    // anything else, an empty text included.
    PeriodoTransitos = InsertarFechaEnTexto(PeriodoTransitos, EdadDirecciones, dia).substr(0, 80);
    const std::string& periodo = PeriodoTransitos;
    // The smaller count keeps the span inside the points the chart really holds.
    const int n = std::min<int>(f.NumPuntos, static_cast<int>(W.Puntos.size()));
    const std::span<const TPuntoFigura> puntos(W.Puntos.data(), n);
    const char primero = periodo.empty() ? ' ' : periodo[0];
    if (primero == '@') {
        DibujarEfemeridesResultante(f.CentroX, f.CentroY, ctx.A, *f.Lienzo, puntos, periodo, dia, f.Rotacion, ctx.B,
                                    f.FactorTexto);
    } else if (primero == 'S') {
        DibujarOrbitaEfemerides(f.CentroX, f.CentroY, ctx.A, ctx.B, f.Rotacion, dia, periodo, *f.Lienzo);
    } else {
        const double longitud = W.Efemerides ? W.Efemerides->Longitud : 0.0;
        const double latitud = W.Efemerides ? W.Efemerides->Latitud : 0.0;
        DibujarEfemeridesRadial(f.CentroX, f.CentroY, ctx.A, longitud, latitud, *f.Lienzo, puntos, periodo, dia,
                                f.Rotacion, ctx.B);
    }
}

void DibujarItemRacimos(TContextoItem& ctx) {
    TFiguraCarta& f = *ctx.Figura;
    if (!f.Cartas || !f.Lienzo || !ctx.Elemento) return;
    const TCartaFigura& W = (*f.Cartas)[ctx.Carta];
    const int n = std::min<int>(f.NumPuntos, static_cast<int>(W.Puntos.size()));
    DibujarRacimos(f.CentroX, f.CentroY, ctx.A, ctx.B, f.Rotacion, ctx.Elemento->Letra, ctx.Elemento->Etiqueta,
                   ctx.Elemento->Numero, std::span<const TPuntoFigura>(W.Puntos.data(), n), W.Cuspides, *f.Lienzo);
}

// Replaces whatever the table held for these letters. The cast to unsigned char keeps an index
// from going negative where char is signed.
void InstalarDibujantesFiguras() {
    for (char letra : {'!', '*', 'P'}) DibujantesItems[static_cast<unsigned char>(letra)] = DibujarItemRacimos;
    DibujantesItems[static_cast<unsigned char>('O')] = DibujarItemProyeccion;
    DibujantesItems[static_cast<unsigned char>('w')] = DibujarItemSubarmonico;
    DibujantesItems[static_cast<unsigned char>('E')] = DibujarItemEfemerides;
}

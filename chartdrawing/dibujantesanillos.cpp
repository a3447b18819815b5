/*
 * Connects the painter's item tables to the ring drawing routines. The functions of the anonymous
 * namespace unpack a TContextoItem (figure, design element, inner radius A, outer radius B) and
 * pass the pieces to a drawing call, and InstalarDibujantesAnillos enters them in the tables under
 * their item letters. The harmonic, the subharmonic and the position list are globals read at the
 * moment of drawing, so they must already hold the figure's values. A drawer that lacks the
 * element or charts it depends on returns without drawing.
 */
#include "chartdrawing/dibujantesanillos.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "astronomy/carta.h"
#include "astronomy/codigospunto.h"
#include "astronomy/esfera.h"
#include "chartdrawing/anillodivisiones.h"
#include "chartdrawing/anilloocupacion.h"
#include "chartdrawing/anillopares.h"
#include "chartdrawing/caminoarmonico.h"
#include "chartdrawing/dialesarmonicos.h"
#include "chartdrawing/horasplanetarias.h"
#include "chartdrawing/itemsfiguras.h"
#include "chartdrawing/sintesisarmonica.h"
#include "chartdrawing/sumasarmonicas.h"
#include "chartdrawing/anillograduado.h"
#include "chartdrawing/anillospuntos.h"
#include "chartdrawing/pintorcarta.h"
#include "chartdrawing/textosfigura.h"
#include "foundations/letrapagina.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"

namespace {

double Reducir360(double x) {
    // fmod keeps the sign of its argument: -390 gives -30, and adding 360 brings it to 330.
    x = std::fmod(x, 360.0);
    if (x < 0) x += 360.0;
    return x;
}

void AnilloDivisiones(TContextoItem& c) {
    TFiguraCarta& f = *c.Figura;
    // Without an element the ring falls back to number 1, where the pair and dial drawers draw
    // nothing.
    const int numero = c.Elemento ? c.Elemento->Numero : 1;
    DibujarAnilloGlifos(f.CentroX, f.CentroY, c.A, *f.Dispositivo, *f.Lienzo, numero, numero, f.Rotacion, c.B);
}

void AnilloMarcas(TContextoItem& c) {
    TFiguraCarta& f = *c.Figura;
    DibujarAnilloMarcas(f.CentroX, f.CentroY, c.Tipo, *f.Lienzo, c.Largos[0], c.Largos[1], c.Largos[2], c.A,
                        f.Rotacion);
}

void AnilloConjunto(TContextoItem& c) {
    TFiguraCarta& f = *c.Figura;
    // The mansions' numbers read at 9 pixels on a wheel of a page's cell (grown with a page larger than
    // 1000 pixels), as the wheel's degrees; a thumbnail's shrink with it.
    const double alturaMinima = std::min(9.0 * FactorLetraLegible(), f.Diametro * 9.0 / 228.0);
    // One drawer serves five item letters, and c.Tipo tells the callee which was asked for. With
    // FactorLetraLegible() at 1, a figure 228 across gets a minimum height of 9 and one 114 across
    // gets 4.5.
    DibujarAnilloConjunto(c.Tipo, f.CentroX, f.CentroY, *f.Lienzo, ConjuntoPuntos, c.BordeGrueso, c.Desfase,
                          f.Rotacion, ArmonicoActual, c.B, c.A, c.ColorEtiqueta, alturaMinima);
}

// Longitude of a body of chart 1 at the current harmonic: from the chart
// object when there is one, else from the figure's points and cusps (which
// the painter has already multiplied).
double LongitudArmonicaCarta1(TFiguraCarta& f, char cuerpo) {
    TCartaFigura& carta = (*f.Cartas)[1];
    if (carta.Efemerides) {
        TPosicion p;
        // Positions from the chart object are plain longitudes, so they are multiplied here: 100°
        // at harmonic 5 is 500°, reduced to 140°. If the lookup fails, control falls through to
        // the figure's points, which must not be multiplied again.
        if (carta.Efemerides->PosicionConCodigo(OpcionesCarta, std::string(1, cuerpo), p))
            return Reducir360(ArmonicoActual * p.Longitud);
    }
    if (cuerpo == 'a') return Reducir360(carta.Cuspides[0]);
    if (cuerpo == 'c') return Reducir360(carta.Cuspides[9]);
    for (const TPuntoFigura& p : carta.Puntos)
        if (p.Codigo.size() == 1 && p.Codigo[0] == cuerpo) return Reducir360(p.Longitud);
    // A body found nowhere counts as 0°, so the table is still drawn.
    return 0.0;
}

void TablaCinco(TContextoItem& c) {
    TFiguraCarta& f = *c.Figura;
    if (!c.Elemento || !f.Cartas) return;
    const std::string& etiqueta = c.Elemento->Etiqueta;
    // The label is read in the order ElementoJ writes it, unit first and body second: "ba" is unit
    // b for body 'a'. A label too short to name a body uses 'a'.
    const std::string unidad = etiqueta.substr(0, 1);
    const char cuerpo = etiqueta.size() > 1 ? etiqueta[1] : 'a';
    const double lambda0 = LongitudArmonicaCarta1(f, cuerpo);
    const double dia = (*f.Cartas)[1].Efemerides ? (*f.Cartas)[1].Efemerides->Dia : 0.0;
    DibujarTablaCinco(unidad, f.CentroX, f.CentroY, *f.Dispositivo, lambda0, f.Rotacion, c.Elemento->Factor,
                      int(Round(Subarmonico)) - 1, dia, c.B, c.A);
}

// The points of the zodiac ring's chart that the figure may read.
std::span<const TPuntoFigura> PuntosDe(TFiguraCarta& f, int carta) {
    const TCartaFigura& W = (*f.Cartas)[carta];
    // The span looks into the chart's own vector, so it holds while that vector is not resized. A
    // negative NumPuntos is taken as 0 before the unsigned comparison, where it would otherwise
    // become huge.
    return std::span<const TPuntoFigura>(W.Puntos.data(), std::min<std::size_t>(W.Puntos.size(), std::max(f.NumPuntos, 0)));
}

void AnilloPares(TContextoItem& c) {
    TFiguraCarta& f = *c.Figura;
    if (!f.Cartas || !c.Elemento) return;
    const auto puntos = PuntosDe(f, c.Carta);
    // The flag is true for a plain "C" item: the parser stores ' ' as the class when no letter
    // follows.
    DibujarAnilloPares(c.Elemento->Clase == ' ', f.CentroX, f.CentroY, *f.Lienzo, int(puntos.size()), puntos,
                       f.Rotacion, c.B, c.A);
}

void DialArmonicos(TContextoItem& c) {
    TFiguraCarta& f = *c.Figura;
    if (!f.Cartas || !c.Elemento) return;
    const auto puntos = PuntosDe(f, c.Carta);
    // For 'V' items the class is a ring count and not a letter: the parser stores 1 to 23 in the
    // char, or 0 for an unknown digit.
    DibujarDialArmonicos(f.CentroX, f.CentroY, c.A, *f.Lienzo, int(puntos.size()), puntos, f.Rotacion,
                         Round(Subarmonico), c.Elemento->Etiqueta, int(static_cast<unsigned char>(c.Elemento->Clase)),
                         c.B);
}

// The domain rings reserve, outside their outer radius, the band in which
// the painter marks every point, and close it with a heavy circle: as the
// figure's outermost item that band and circle would pass the figure's box,
// so the rings end that much inside it.
void AnillosDominio(TContextoItem& c) {
    TFiguraCarta& f = *c.Figura;
    if (!f.Cartas) return;
    const auto puntos = PuntosDe(f, c.Carta);
    // With a diameter of 600, a scaled radius of 5 and a heavy line of 3, the limit is 300 - 1 - 5
    // - 3 = 291. An outer radius of 280 then stays, and 299 is cut to 291.
    const int borde = f.Diametro / 2 - 1 - int(std::ceil(EscalarRadio(5))) - AnchosFigura.Grueso;
    const int e = std::min(c.B, std::max(c.A + 1, borde));
    DibujarAnillosDominio(f.CentroX, f.CentroY, c.A, *f.Lienzo, int(puntos.size()), puntos, f.Rotacion, e);
}

// The hours need chart 1's moment and place: without a chart object there is
// nothing to draw.
void TablaRegentes(TContextoItem& c) {
    TFiguraCarta& f = *c.Figura;
    if (!f.Cartas) return;
    TEfemerides* carta = (*f.Cartas)[1].Efemerides;
    if (!carta) return;
    TPosicion sol;
    // Without a position for the Sun the table is left out. This return, like those above it,
    // comes before the global obliquity is changed.
    if (!PosicionDirecta(*carta, OpcionesCarta, "e", sol)) return;
    // OblicuidadVigente is shared state. It takes chart 1's obliquity for this one call and is put
    // back afterwards, so that later drawing does not inherit it.
    const double oblicuidad = OblicuidadVigente;
    OblicuidadVigente = carta->Oblicuidad();
    DibujarTablaRegentes(f.CentroX, f.CentroY, c.A, *f.Lienzo, 0.0, sol.VelLongitud, sol.Longitud, carta->Longitud,
                         carta->Latitud, carta->TiempoSidereoLocal(), carta->Dia, f.Rotacion, 1.0, c.B);
    OblicuidadVigente = oblicuidad;
}

void BandasSintesis(TContextoItem& c) {
    TFiguraCarta& f = *c.Figura;
    if (!c.Elemento || !f.Dispositivo) return;
    // The count is held within the capacity of the position arrays, since the spans below are
    // built from raw pointers and check nothing themselves.
    const int n = std::clamp(ListaPosiciones.Cuenta, 0, MaxPosicionesItems);
    TPuntosSintesis p{std::span<const float>(ListaPosiciones.Longitudes.data(), n),
                      std::span<const std::string>(ListaPosiciones.Codigos.data(), n)};
    DibujarBandas(c.Elemento->Archivo, p, *f.Dispositivo, c.B, c.A, f.CentroY, f.CentroX, f.Rotacion);
}

void CaminosArmonicos(TContextoItem& c) {
    TFiguraCarta& f = *c.Figura;
    if (!c.Elemento) return;
    DibujarCaminosArmonicos(c.Elemento->Etiqueta, PosicionesArmonicas, *f.Lienzo, DecimasMmAPixeles(9),
                            DecimasMmAPixeles(4), c.B, c.Z, f.CentroY, f.CentroX, f.Rotacion);
}

void AnilloOcupacion(TContextoItem& c) {
    TFiguraCarta& f = *c.Figura;
    if (!c.Elemento) return;
    const int n = std::clamp(ListaPosiciones.Cuenta, 0, MaxPosicionesItems);
    const std::string& etiqueta = c.Elemento->Etiqueta;
    // The second label character is the option letter the parser puts after the ring's kind, as
    // the "u" in "Ju". A one-character label passes an empty string.
    DibujarAnilloOcupacion(f.CentroX, f.CentroY, c.A, *f.Lienzo, n,
                           std::span<const std::string>(ListaPosiciones.Codigos.data(), n),
                           std::span<const float>(ListaPosiciones.Longitudes.data(), n), c.Armonico, Subarmonico,
                           f.Rotacion, etiqueta.size() > 1 ? etiqueta.substr(1, 1) : std::string(), c.B);
}

}  // namespace

void InstalarDibujantesAnillos() {
    DibujantesItems[static_cast<unsigned char>('z')] = AnilloDivisiones;
    DibujantesItems[static_cast<unsigned char>('d')] = AnilloMarcas;
    DibujantesItems[static_cast<unsigned char>('J')] = TablaCinco;
    // The cast to unsigned char keeps the index from going negative where char is signed.
    for (char letra : {'G', 'X', 'M', 't', 'H'}) DibujantesItems[static_cast<unsigned char>(letra)] = AnilloConjunto;
    DibujantesItems[static_cast<unsigned char>('C')] = AnilloPares;
    DibujantesItems[static_cast<unsigned char>('V')] = DialArmonicos;
    DibujantesItems[static_cast<unsigned char>('W')] = AnillosDominio;
    DibujantesItems[static_cast<unsigned char>('U')] = TablaRegentes;
    DibujantesItems[static_cast<unsigned char>('S')] = BandasSintesis;
    DibujantesItems[static_cast<unsigned char>('b')] = CaminosArmonicos;
    // The occupation ring has a hook of its own, so the table slot for 'O' is not touched here.
    DibujanteAnilloOcupacion = AnilloOcupacion;
    DibujanteTextosFigura = DibujarTextosFigura;
}

#include "chartdrawing/dibujantesanillos.h"

#include <cmath>

#include "astronomy/carta.h"
#include "chartdrawing/anillodivisiones.h"
#include "chartdrawing/anillograduado.h"
#include "chartdrawing/anillospuntos.h"
#include "chartdrawing/pintorcarta.h"
#include "chartdrawing/textosfigura.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"

namespace {

double Reducir360(double x) {
    x = std::fmod(x, 360.0);
    if (x < 0) x += 360.0;
    return x;
}

void AnilloDivisiones(TContextoItem& c) {
    TFiguraCarta& f = *c.Figura;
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
    DibujarAnilloConjunto(c.Tipo, f.CentroX, f.CentroY, *f.Lienzo, ConjuntoPuntos, c.BordeGrueso, c.Desfase,
                          f.Rotacion, ArmonicoActual, c.B, c.A, c.ColorEtiqueta);
}

// Longitude of a body of chart 1 at the current harmonic: from the chart
// object when there is one, else from the figure's points and cusps (which
// the painter has already multiplied).
double LongitudArmonicaCarta1(TFiguraCarta& f, char cuerpo) {
    TCartaFigura& carta = (*f.Cartas)[1];
    if (carta.Efemerides) {
        TPosicion p;
        if (carta.Efemerides->PosicionConCodigo(OpcionesCarta, std::string(1, cuerpo), p))
            return Reducir360(ArmonicoActual * p.Longitud);
    }
    if (cuerpo == 'a') return Reducir360(carta.Cuspides[0]);
    if (cuerpo == 'c') return Reducir360(carta.Cuspides[9]);
    for (const TPuntoFigura& p : carta.Puntos)
        if (p.Codigo.size() == 1 && p.Codigo[0] == cuerpo) return Reducir360(p.Longitud);
    return 0.0;
}

void TablaCinco(TContextoItem& c) {
    TFiguraCarta& f = *c.Figura;
    if (!c.Elemento || !f.Cartas) return;
    const std::string& etiqueta = c.Elemento->Etiqueta;
    const std::string unidad = etiqueta.substr(0, 1);
    const char cuerpo = etiqueta.size() > 1 ? etiqueta[1] : 'a';
    const double lambda0 = LongitudArmonicaCarta1(f, cuerpo);
    const double dia = (*f.Cartas)[1].Efemerides ? (*f.Cartas)[1].Efemerides->Dia : 0.0;
    DibujarTablaCinco(unidad, f.CentroX, f.CentroY, *f.Dispositivo, lambda0, f.Rotacion, c.Elemento->Factor,
                      int(Round(Subarmonico)) - 1, dia, c.B, c.A);
}

}  // namespace

void InstalarDibujantesAnillos() {
    DibujantesItems[static_cast<unsigned char>('z')] = AnilloDivisiones;
    DibujantesItems[static_cast<unsigned char>('d')] = AnilloMarcas;
    DibujantesItems[static_cast<unsigned char>('J')] = TablaCinco;
    for (char letra : {'G', 'X', 'M', 't', 'H'}) DibujantesItems[static_cast<unsigned char>(letra)] = AnilloConjunto;
    DibujanteTextosFigura = DibujarTextosFigura;
}

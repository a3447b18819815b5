// The harmogram: the lines of a model table sampled over a period of days for
// one natal chart and drawn as curves stacked in bands, with value levels, a
// date axis (calendar, years or progressed years), event marks named in the
// model comment and a rotated legend.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "astronomy/carta.h"
#include "chartdrawing/modeloasp.h"
#include "foundations/dispositivo.h"
#include "harmonics/modelo.h"
#include "harmonics/valorlinea.h"

// Shows the progress window while a harmogram is computed (on at start;
// batch printing and archiving turn it off for their run).
extern bool MostrarProgresoArmonograma;

// One line with its completed cells.
struct TLineaArmonograma {
    std::string Numero;  // line number as a text
    int Banda = 1;
    double Rango = 12.0;
    bool Relleno = false;        // negative RNG: filled down to the band's zero level
    double Desplazamiento = 0.0;  // the band's zero level in value units
    std::string Pem, Pre, Onda, Res, Aoh, Les, Lcl, Rtl;
    double Escala = 1.0;  // FES: the values are divided by it
    bool ReceptoresDeTrabajo = false, EmisoresDeTrabajo = true;
    TModeloAspectos Modelo;
    TTablaParejas Parejas{};
    TParametrosLinea Parametros;
    THLine Linea;
};

// What the drawing needs besides the lines.
struct TArmonograma {
    std::vector<std::unique_ptr<TLineaArmonograma>> Lineas;
    int Dias = 1;           // NDY
    double PartesDia = 1;   // NDP
    int Pasos = 0;          // S: samples are S + 1 instants
    double Inicio = 0;      // day number of the first instant
    bool Progresion = false;  // FCH began with "S"
    double EscalaTotal = 12.0;  // sum of the band ranges
};

// At most 1096 steps; 0 when NDY x NDP rounds below 1.
int PasosDeArmonograma(int dias, double partesDia);

// Scale divisor of a line: a number (the previous line's value as default),
// or a text beginning with "C"/"c": orb / n (n after the first ":", else
// after the first character, default 12) when every aspect of the model has
// the same orb, else 1. Below 0.005 in absolute value it is 1.
double EscalaDeLinea(const std::string& fes, double anterior, const TModeloAspectos& modelo);

// Bands and ranges: missing bands inherit, non-positive ranges take the
// previous one, every line gets the largest range of its band, and the bands
// are stacked from the bottom. Returns the total scale.
double NormalizarBandas(std::vector<std::unique_ptr<TLineaArmonograma>>& lineas, int mayorBanda);

// Completes every line of the table (writing generated pattern names back
// into its LES cells), the period and the start date; sets the work chart at
// the start. Does not sample.
void PrepararArmonograma(TTablaModelo& tabla, TCarta& natal, TCarta& trabajo, double diaDirigido, double edad,
                         TArmonograma& a);
// Samples every line over the period, moving the work chart.
void MuestrearArmonograma(TArmonograma& a, TCarta& natal, TCarta& trabajo);

// One mark of an event file.
struct TMarcaEvento {
    double Dia = 0.0;
    std::string Estilo;  // at most 24 characters
    double Tono = 0.0;
};
// The lines of an event file's text: blanks collapsed, blank-separated
// columns (a parenthesised group is one column) of the day number, the style
// and the hue (1-based column numbers).
std::vector<TMarcaEvento> LeerMarcasDeEventos(std::string_view texto, int columnaDia, int columnaEstilo,
                                              int columnaTono);

// Computes and draws the harmogram of the model table on the device. The
// unit factor c makes the pattern unit c x 0.5 mm; the text factor multiplies
// the letter size. A model whose period has no step draws nothing.
void CalcularDibujarArmonograma(bool cuadrado, TCarta& natal, TCarta& trabajo, double diaDirigido, double edad,
                                double factorUnidad, double factorTexto, TTablaModelo& tabla, TDispositivo& d);

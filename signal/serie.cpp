/*
 * Prepares the settings and points of a series plot and derives the axis scales. Callers reset a
 * record with IniciarKern, point KernActual at it and let PrepararKern fill in one plot's choices;
 * LimpiarSerie resets the points together with the process-wide origins. CalcularEscalaEje then
 * turns an axis' minimum and maximum into tick step, label spacing and number format. The
 * Calculado flag links the two stages: PrepararKern clears it, and the first scale calculation
 * afterwards fixes the fit origin and scale.
 */
#include "signal/serie.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "foundations/vectores.h"
#include "platform/texto1252.h"

double UnidadSerie = 1.0;
double OrigenSerieX = 0.0;
double OrigenSerieY = 0.0;
double ArmonicoSerie = 1.0;
std::int32_t GradoAjuste = 3;
TCKern* KernActual = nullptr;

namespace {

std::string Cortar(const std::string& texto, std::size_t capacidad) {
    return texto.size() > capacidad ? texto.substr(0, capacidad) : texto;
}

// Minimo, Maximo and Fijo are not touched, so a reused record carries them over.
void IniciarEje(TEjeSerie& eje) {
    eje.Calculado = false;
    eje.Angular = false;
    eje.Temporal = false;
    eje.Rango = 1.0;
    eje.Paso = 1.0;
    eje.CadaEtiqueta = 1;
    eje.Desfase = 1;
    eje.OrigenAjuste = 0.0;
    eje.EscalaAjuste = 1.0;
    eje.Formato = "%10.2f";
}

}  // namespace

void IniciarKern(TCKern& kern) {
    kern.Nombre.clear();
    kern.Rotulo.clear();
    kern.Descripcion.clear();
    kern.Superposicion.clear();
    kern.Titulo.clear();
    kern.Subtitulo.clear();
    kern.Modos = "n";
    kern.Suavizado = 0;
    kern.Grado = 1;
    kern.FilasFourier = 0;
    kern.ColumnasFourier = 1;
    kern.SinAjuste = true;
    kern.UnirPuntos = kern.UnirRetrocesos = kern.TonoPorPunto = false;
    kern.MarcasPequenas = kern.LineasFinas = kern.Porcentajes = kern.BloqueFuera = false;
    kern.TonoCurva = 300.0;
    IniciarEje(kern.EjeX);
    IniciarEje(kern.EjeY);
}

// The origins are reset here too, so a caller that needs its own must set them after this call.
void LimpiarSerie(TSerie& serie) {
    OrigenSerieX = 0.0;
    OrigenSerieY = 0.0;
    const std::uint8_t codigo = CodificarAngulo(180.0);
    for (int i = TSerie::Primero; i <= TSerie::Ultimo; ++i) serie[i] = TPuntoSerie{0, 0, 0, 1, codigo};
}

void PrepararKern(bool sinAjuste, bool unirPuntos, bool unirRetrocesos, bool lineasFinas, bool xAngular,
                  bool xTemporal, bool yAngular, bool yTemporal, double tono, const std::string& titulo,
                  const std::string& subtitulo, const std::string& modos) {
    if (!KernActual) return;
    TCKern& k = *KernActual;
    k.Grado = 1;
    k.FilasFourier = 0;
    k.ColumnasFourier = 1;
    k.SinAjuste = sinAjuste;
    k.UnirPuntos = unirPuntos;
    k.UnirRetrocesos = unirRetrocesos;
    k.LineasFinas = lineasFinas;
    k.TonoPorPunto = false;
    k.MarcasPequenas = false;
    k.TonoCurva = tono;
    k.Titulo = Cortar(titulo, 80);
    k.Subtitulo = Cortar(subtitulo, 80);
    k.Modos = Cortar(modos, 80);
    // Clearing the flags makes the next CalcularEscalaEje take a new fit origin and scale; the old
    // limits stay in place.
    k.EjeX.Calculado = false;
    k.EjeY.Calculado = false;
    k.EjeX.Angular = xAngular;
    k.EjeX.Temporal = xTemporal;
    k.EjeY.Angular = yAngular;
    k.EjeY.Temporal = yTemporal;
}

std::uint8_t CodificarAngulo(double angulo) {
    // Two degrees share one code so that a full turn fits in a byte: 275 becomes 137, which
    // decodes to 274.
    const double codigo = std::trunc(Normalizar360(angulo) / 2.0);
    // The negated test also rejects NaN, whose conversion to an integer would be undefined.
    if (!(codigo >= 0.0 && codigo <= 255.0)) throw std::out_of_range("Código de ángulo fuera de 0..255"_cp);
    return static_cast<std::uint8_t>(codigo);
}

double DecodificarAngulo(std::uint8_t codigo) { return codigo * 2.0; }

void CalcularEscalaEje(TEjeSerie& eje) {
    eje.Rango = eje.Maximo - eje.Minimo;
    // A flat series, or a NaN range, gets a tiny positive range, so the logarithm below stays
    // finite.
    if (!(eje.Rango >= 1e-7)) eje.Rango = 1e-7;
    // Done once per plot: later calls may change the range and ticks, but the fit abscissa keeps
    // its origin and scale. If both flags are set, Temporal overrides Angular.
    if (!eje.Calculado) {
        eje.Calculado = true;
        eje.OrigenAjuste = eje.Minimo;
        eje.EscalaAjuste = eje.Rango;
        if (eje.Angular) {
            eje.OrigenAjuste = 180.0;
            eje.EscalaAjuste = 360.0;
        }
        if (eje.Temporal) {
            eje.OrigenAjuste = 0.0;
            eje.EscalaAjuste = 365.2422;
        }
    }
    const double L = std::log10(eje.Rango);
    // Decade of the range, rounded towards lower values: 50 gives 1 and 0.05 gives -2. An exact
    // power of ten from 1 down goes one lower, so 1 gives -1.
    const double e = L > 0 ? std::trunc(L) : -std::trunc(std::fabs(L)) - 1.0;
    const double medio = std::log10((std::fabs(eje.Minimo) + std::fabs(eje.Maximo)) / 2.0);
    // A zero mid value has no logarithm: the narrowest label then.
    const int D = std::isfinite(medio) ? static_cast<int>(std::trunc(std::fabs(medio))) + 2 : 2;
    // The upper part of a decade gets coarser ticks. Range 50 has L - e = 0.70, so the step is 10
    // / 10 = 1; range 20 has 0.30, so it is 10 / 40 = 0.25, which needs two more decimals because
    // labels fall every 2.5.
    const int div = (L - e > 0.5) ? 10 : 40;
    eje.Paso = std::pow(10.0, e) / div;
    eje.CadaEtiqueta = 10;
    int d = 1 - static_cast<int>(e) + (div == 40 ? 2 : 0);
    if (d < 0) d = 0;
    eje.Formato = "%" + std::to_string(D) + "." + std::to_string(d) + "f";
    if (eje.Angular) {
        eje.Paso = 1.0;
        eje.Formato = "%10.0f";
        eje.CadaEtiqueta = 30;
    }
    // Beyond 1000 days the ticks become years, labelled every 5, or every 10 above 20000 days;
    // this replaces the angular rule as well.
    if (eje.Temporal && eje.Rango > 1000) {
        eje.Paso = 365.242;
        eje.Formato = "fecha";
        eje.CadaEtiqueta = eje.Rango > 20000 ? 10 : 5;
    }
    const long double cociente = std::trunc(static_cast<long double>(eje.Minimo) / eje.Paso);
    const long double desfase = -static_cast<long double>(eje.CadaEtiqueta) * cociente;
    // The offset is a multiple of CadaEtiqueta and so never changes which ticks
    // are labelled; one beyond 32 bits (a narrow range far from zero) is 0.
    eje.Desfase = std::fabs(desfase) <= std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(desfase) : 0;
}

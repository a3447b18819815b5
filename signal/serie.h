// Data of the series plotter: one plotted point, the caller-owned point array
// with its marker points below index 1, the plot settings record with its two
// axis blocks, the plotter's process-wide values (time unit, day-number
// origins, harmonic label, fit degree) and the small operations every caller
// uses to prepare a plot, including the automatic axis rule.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/texto1252.h"

struct TPuntoSerie {
    float X = 0;               // abscissa in plot units
    float Y = 0;               // ordinate
    float Peso = 0;            // caller's accumulator; the plot ignores it
    std::uint8_t Visible = 1;  // 1 drawn and counted in ranges and fits
    std::uint8_t CodigoAngulo = 90;  // hue in degrees = code x 2
};

// Points 1..n are the data; element -k (k = 1..64) is the k-th marker; index 0
// is never drawn but read as the predecessor of point 1. Every access is
// checked: an index outside -64..4400 throws std::out_of_range.
class TSerie {
public:
    static constexpr int Primero = -64;
    static constexpr int Ultimo = 4400;
    static constexpr int Tamano = Ultimo - Primero + 1;  // 4465

    TPuntoSerie& operator[](int i) { return puntos_[Indice(i)]; }
    const TPuntoSerie& operator[](int i) const { return puntos_[Indice(i)]; }

private:
    static std::size_t Indice(int i) {
        if (i < Primero || i > Ultimo)
            throw std::out_of_range("Índice de serie fuera de -64..4400: "_cp + std::to_string(i));
        return static_cast<std::size_t>(i - Primero);
    }
    std::array<TPuntoSerie, Tamano> puntos_{};
};

// One axis block of the settings record.
struct TEjeSerie {
    bool Calculado = false;  // false: CalcularEscalaEje sets the fit origin and scale
    bool Angular = false;    // angle axis: fit origin 180, scale 360, ticks every degree
    bool Temporal = false;   // time axis: days (x UnidadSerie) from the axis' origin
    double Minimo = 0, Maximo = 0;
    bool Fijo = false;       // the caller set Minimo..Maximo: the plotter keeps it, widened only to hold the data
    double Rango = 1.0;      // Maximo - Minimo, at least 1e-7
    double Paso = 1.0;       // tick step in axis units
    std::int32_t CadaEtiqueta = 1;
    std::int32_t Desfase = 1;
    double OrigenAjuste = 0, EscalaAjuste = 1.0;  // fit abscissa (UnidadSerie x X - origen) / escala
    std::string Formato = "%10.2f";  // at most 24 characters; "fecha" labels calendar years
};

// Plot settings. Texts other than Nombre keep their capacities (5, 36, 24, 80).
struct TCKern {
    std::string Nombre;
    std::string Rotulo;
    std::string Descripcion;
    std::string Superposicion;  // "T..." overlay request; 2nd character "=": no calendar grid lines
    std::int32_t Suavizado = 0;
    std::int32_t Grado = 1;
    std::int32_t FilasFourier = 0;
    std::int32_t ColumnasFourier = 1;
    bool SinAjuste = true;
    bool UnirPuntos = false;
    bool UnirRetrocesos = false;
    bool TonoPorPunto = false;
    bool MarcasPequenas = false;
    bool LineasFinas = false;
    bool Porcentajes = false;
    // The fit's coefficients and the harmonic table never over the plot: in a box too small for
    // them beside or above it, the table keeps the terms that fit.
    bool BloqueFuera = false;
    std::string Titulo;
    std::string Subtitulo;
    std::string Modos = "n";  // 1st "s" sector markers, 2nd "x" equal scales, 3rd "o" polar
    double TonoCurva = 300.0;
    TEjeSerie EjeX;
    TEjeSerie EjeY;
};

// ---- Process-wide plot values ----------------------------------------------------------------

extern double UnidadSerie;    // days per x unit (1.0)
extern double OrigenSerieX;   // day number of x = 0 (0)
extern double OrigenSerieY;   // day number of y = 0 (0)
extern double ArmonicoSerie;  // harmonic label " H<n>" when it rounds to other than 1 (1.0)
// Polynomial degree of the fit (3); negative also fits the harmonics to the residuals.
extern std::int32_t GradoAjuste;
extern TCKern* KernActual;    // the record PrepararKern fills; owned by the caller

// Other subsystems name the same values differently.
inline double& PeriodoSerieT = UnidadSerie;
inline double& OrigenSerie = OrigenSerieX;
inline std::int32_t& GradoPolinomioSerie = GradoAjuste;
inline std::int32_t& GradoAjusteSerie = GradoAjuste;

// ---- Operations -------------------------------------------------------------------------------

// Defaults of every field but the axis minima and maxima.
void IniciarKern(TCKern& kern);
// Resets both origins and every point (markers too) to (0, 0), weight 0,
// visible, hue code 90.
void LimpiarSerie(TSerie& serie);
// Fills *KernActual for one plot (nothing when KernActual is null).
void PrepararKern(bool sinAjuste, bool unirPuntos, bool unirRetrocesos, bool lineasFinas, bool xAngular,
                  bool xTemporal, bool yAngular, bool yTemporal, double tono, const std::string& titulo,
                  const std::string& subtitulo, const std::string& modos);
// Hue code of an angle (degrees): trunc(Normalizar360(angulo) / 2), 0..179.
std::uint8_t CodificarAngulo(double angulo);
// Degrees of a hue code: codigo x 2.
double DecodificarAngulo(std::uint8_t codigo);
// The automatic axis rule: range, fit origin and scale, tick step, label
// spacing and format. A label offset beyond 32 bits becomes 0 (it is a
// multiple of the spacing, so the labelled ticks are the same).
void CalcularEscalaEje(TEjeSerie& eje);

// Shared tables held by the foundations and filled by higher subsystems: the
// point-selection list of the chart painter and the fixed-star table. Their
// capacities and start values are fixed here; IniciarMemoria allocates them
// empty and LiberarMemoria releases them. The chart painter fills the
// selection list, the star loader fills the star table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One entry of the point-selection list: a point code of at most four characters.
using TCodigoPunto = std::string;
inline constexpr int MaxPuntosSeleccion = 180;

// Entries 1..NumPuntosSeleccion are in use (entry 0 is unused).
extern std::array<TCodigoPunto, MaxPuntosSeleccion + 1> ListaSeleccionPuntos;
extern int NumPuntosSeleccion;

// One fixed star of the current star model.
struct TEstrellaFija {
    float Longitud = 0.0f;        // ecliptic longitude at Epoca, degrees 0..360
    float Latitud = 0.0f;         // ecliptic latitude, degrees
    float Magnitud = 5.0f;        // visual magnitude
    std::int32_t ColorPrincipal = 0x808080;
    std::int32_t ColorSecundario = 0;
    std::int32_t Epoca = 2000;    // year for which the coordinates hold
    float AyanamsaEpoca = 0.0f;   // sidereal offset of 1 January of Epoca
    std::string Nombre;           // at most 18 characters
    std::string Clase;            // at most 6
    std::string ClaseExtra;       // at most 9
    std::string Constelacion;     // at most 3
    std::string DesignacionAlterna;  // at most 4
    std::string Designacion;      // at most 4
    std::string Referencia;       // at most 4
    std::int32_t NumMansiones = 0;
    std::array<std::int32_t, 5> Mansion{};   // 1..4
    std::array<bool, 5> EnCorchetes{};       // 1..4
};

inline constexpr int MaxEstrellas = 4537;

// Records 1..NumeroEstrellas are in use; a star's point code is "*" followed
// by the low and the high byte of its index. The vector holds MaxEstrellas + 1
// records between IniciarMemoria and LiberarMemoria, none otherwise.
extern std::vector<TEstrellaFija> TablaEstrellas;
extern int NumeroEstrellas;

// Allocation and release, called by IniciarMemoria and LiberarMemoria.
void IniciarTablasCompartidas();
void LiberarTablasCompartidas();

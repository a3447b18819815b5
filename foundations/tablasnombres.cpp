/*
 * Holds the month and body names and finds a body's name through the position of its letter.
 */
#include "foundations/tablasnombres.h"

#include <cstring>

const char* const NombresDeMeses[13] = {"",      "Enero",  "Febrero", "Marzo",      "Abril",   "Mayo",     "Junio",
                                        "Julio", "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};

const char* const AbreviaturasMeses[13] = {"", "En", "Fe", "Mr", "Ab", "My", "Jn", "Jl", "Ag", "Se", "Oc", "No", "Di"};

const char* const NombresCuerpos[13] = {"",           "Nodo Norte ", "El Sol     ", "La Luna    ", "Mercurio   ",
                                        "Venus      ", "Marte      ", "Jupiter    ", "Saturno    ", "Urano      ",
                                        "Neptuno    ", "Pluton     ", "Ascendente "};

std::string NombreCuerpoDeLetra(char letra) {
    // strchr also finds the terminating zero, at offset 11, so without this test '\0' would return
    // entry 12, "Ascendente".
    if (letra == '\0') return {};
    const char* p = std::strchr(LetrasNombresCuerpos, letra);
    return p ? NombresCuerpos[p - LetrasNombresCuerpos + 1] : std::string();
}

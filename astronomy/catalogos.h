// Readers of the other star and sky-object catalogues the sky views use (a
// "|"-separated star list, a fixed-column deep-sky list, the ";"-separated
// star list with ecliptic and equatorial positions), a few small routines of
// the star tables, and the two conversions run at start in the working
// folder: descriptive star pages "ZZstar1.txt".."ZZstar9.txt" into
// "robson.txt", and the sign-ordered list "FixedStr.txt" into "Ptolemy.txt".
//
// Every line reader returns false for a line it cannot use and never throws.
#pragma once

#include <string>

// One line of the "|"-separated star list.
struct TEstrellaBarras {
    double AscensionRecta = 0.0;  // degrees
    double Declinacion = 0.0;     // degrees
    float Valor1 = 99.0f;         // 99 when missing
    float Valor2 = 99.0f;
    char Marca = ' ';
    std::string Clase;            // at most 2 ("K5", "B0")
    std::string Resto;            // at most 16
};

// One line of the fixed-column deep-sky list.
struct TObjetoCielo {
    double AscensionRecta = 0.0;  // degrees
    double Declinacion = 0.0;     // degrees
    std::string Tipo;             // at most 4 ("Gb" is stored as "B", "Gcl" as "K")
    std::string Prefijo;          // at most 6: catalogue ("NGC", "M", "B")
    std::string Designacion;      // at most 17
    std::string OtroNombre;       // at most 18
    std::string Constelacion;     // at most 3
    float TamanoA = 0.01f;
    float TamanoB = 0.01f;
    float Magnitud = 99.0f;
    float Brillo = 99.0f;         // surface brightness
    std::string Notas;            // at most 100
};

// One line of the ";"-separated star list with positions.
struct TEstrellaTexto {
    std::string Nombre;           // at most 18
    std::string Constelacion;     // at most 24
    std::string Campo3;           // at most 2
    float Magnitud = 99.0f;
    char Clase = ' ';
    std::string Texto;            // at most 15
    float Longitud = 0.0f;        // degrees
    float Latitud = -1.0f;
    float AscensionRecta = 0.0f;  // degrees
    float Declinacion = -1.0f;
    bool Canopus = false;         // the line names CANOPUS
};

// The ten fields of one "robson.txt" line, as texts of fixed widths.
struct TFichaDescriptiva {
    std::string Nombre;         // 18
    std::string Constelacion;   // 26
    std::string Clase;          // 3
    std::string Magnitud;       // 6
    std::string Variable;       // 3: " V " or blanks
    std::string Naturaleza;     // 10
    std::string Longitud;       // 9
    std::string Latitud;        // 9
    std::string AscensionRecta; // 9
    std::string Declinacion;    // 9
};

// "...|...|05h55m10.3s+07:24:25|0.50 x 1.2|MK.5 III|...": position from
// field 3 (right ascension, then the declination from its sign on), two
// values from field 4, mark and spectral class from field 5. False when the
// line has fewer than 5 fields, field 3 does not begin with a digit or holds
// no sign. Sets OblicuidadVigente to 23.43929.
bool LeerLineaYale(const std::string& linea, TEstrellaBarras& e);

// Deep-sky line by fixed columns. False for a blank line or one whose
// characters 9 and 11 are not both digits. Sets OblicuidadVigente to 23.43929.
bool LeerLineaObjetoCielo(const std::string& linea, TObjetoCielo& o);

// Looks for `buscado` (prefix followed by designation, capitals and accents
// folded) in the deep-sky file `archivo` (working folder when no folder is
// given). Gives its right ascension and declination in degrees and both as
// "%9.4f" texts; false when the file is missing or nothing matches.
bool BuscarEnCatalogo(const std::string& archivo, const std::string& buscado, double& ascension,
                      std::string& textoAscension, std::string& textoDeclinacion, double& declinacion);

// "name;constellation;xx;mag;class;text;15TAU47;lat;5h55;dec": true only when
// magnitude, longitude, latitude, right ascension and declination all parse.
bool LeerLineaEstrella(const std::string& linea, TEstrellaTexto& e);

// Body letters (l, h, v, m, j, s in this order) of the words MOO, MER, VEN,
// MAR, JUP, SAT found in a planetary-nature text (any case).
std::string NaturalezaPlanetariaLetras(const std::string& texto);
// The same letters; exactly two are ordered as their words stand in the text.
std::string NaturalezaPlanetaria(const std::string& texto);
// MER, JUP, MOO, MAR, SAT, VEN for h, j, l, m, s, v; "???" otherwise.
std::string PalabraDePlaneta(char letra);
// Trimmed name, a blank, trimmed constellation.
std::string ColumnasEstrella(const TEstrellaTexto& e);
// Position of the first letter in "WOBAFGKM" from 0 (8 when absent) plus a
// tenth of the digit after it (0.4 without digit): "K5" gives 6.5.
double IndiceClaseEspectral(const std::string& clase);

// Descriptive star pages prefijo + raiz + "1".."9" + extension into
// "robson.txt" (working folder). Nothing happens unless a file raiz*extension
// exists. Throws std::runtime_error when "robson.txt" cannot be written.
void ConvertirFichasDescriptivas(const std::string& prefijo, const std::string& raiz, const std::string& extension);
// Sign-ordered star list `origen` into `destino` (working folder); nothing
// happens when `origen` is missing. Throws std::runtime_error when `destino`
// cannot be written.
void ConvertirCatalogoFijas(const std::string& origen, const std::string& destino);

// Start-up of the star catalogues, before any window: the star-model name,
// the name of the mansion list with longitudes, then both conversions. An
// error in a conversion leaves its target as it was; start-up goes on.
void IniciarCatalogosEstrellas();

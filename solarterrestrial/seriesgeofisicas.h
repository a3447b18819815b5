// Geophysical series files: the file kind decided by the name, the header
// skip, one line reader per kind filling one sample record, the quantity
// words that pick a value of the record, and the correction-polynomial file.
//
// Columns are 1-based; a field equal to its missing marker (blanks included)
// is missing, any other field is valid when it reads as a number.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The local-magnetic selector (at most 12 characters, ":(h)" at start); its
// third character is the component letter of the readers.
extern std::string TextoComponente;
char LetraComponente();

struct TMuestraGeofisica {
    double Tiempo = 0;  // day number, UT
    double Tormenta = 0;
    bool TormentaValida = false;
    double Velocidad = 300000.0;  // km/s
    bool VelocidadValida = false;
    double Peso = 1.0;
    bool PesoValido = false;
    // The values below are left from line to line; only their flags are cleared.
    double Densidad = 0;
    bool DensidadValida = false;
    double Termica = 0;
    bool TermicaValida = false;
    double Inclinacion = 0;
    bool InclinacionValida = false;
    double Magnetico = 0;
    bool MagneticoValido = false;
    double Manchas = 0;
    bool ManchasValidas = false;
    double Onda = 0;  // the second sunspot value ("waver")
    bool OndaValida = false;
    double Fuerza = 0, Fuerza2 = 0;
    bool FuerzaValida = false;
    double Oscil = 0;
    bool OscilValida = false;
    bool Parar = false;  // past the requested end: stop reading the file
    double Paso = 0;     // days over which the line's sub-samples are spread
};

// Clears the record before each line (the step is kept).
void ReiniciarMuestra(TMuestraGeofisica& m);

// Kind letters: 'w' wind and field, 's' wind listing, 'm' storm index, 'g'
// observatory, 'o' magnetometer, 'k' index, 'W' sunspots, 0 none.
struct TTipoSerie {
    char Clase = 0;
    double Paso = 0;
    std::string Marca = "---";  // header marker; empty: no header
    int Marcas = 2;              // the header ends with the n-th marker line
    std::string Nombre;          // upper-cased, accents folded
};
TTipoSerie TipoDeArchivoSerie(const std::string& nombre);

// Reads lines of `texto` from `pos` through the `n`-th line holding `marca`
// (stops at the end). Sets `rdot` when a skipped line holds "rdot".
void SaltarHastaMarca(std::string_view texto, std::size_t& pos, const std::string& marca, int n, bool& rdot);
// The next line of `texto` from `pos` (CR and LF removed, cut at 255
// characters); false at the end.
bool SiguienteLinea(std::string_view texto, std::size_t& pos, std::string& linea);

// What the line readers need of the run.
struct TContextoLinea {
    double Inicio = 0, Fin = 0;
    std::string Cantidad;
    char Componente = 'h';
    bool Estirar = false;        // option "estirar" for "SSN" files
    bool BarraEnAngulos = false;  // the angle text holds "|"
    std::function<double(double valor, double tiempo)> Corregir;  // empty: correction off
};

// Fills `m` from one line; false when the line yields nothing. `m.Parar` may
// be set either way.
bool LeerLineaSerie(const TTipoSerie& tipo, std::string_view linea, const TContextoLinea& c, TMuestraGeofisica& m);

// The quantity word on a read sample: y value, and x, bin and weight when the
// word changes them. False when the word needs a value the sample lacks.
bool AplicarCantidad(const std::string& cantidad, char clase, char componente, TMuestraGeofisica& m, double& x,
                     int& bin, double& y);

// ---- Correction polynomial ------------------------------------------------------------------

inline constexpr int MaxCoeficientesCorreccion = 17;
struct TPolinomioCorreccion {
    bool Activo = false;
    std::string Titulo;  // 80 characters
    double Epoca = 0;
    int Grado = 0;
    std::array<double, MaxCoeficientesCorreccion> C{};
    std::string PuntoFuga;  // leak mode when not empty (6 characters)
};
extern TPolinomioCorreccion PolinomioCorreccion;

// Reads a correction file's text into `p` (switched off first). Returns a
// warning when lines past the 17th coefficient were left out, else empty.
std::string LeerPolinomioDeTexto(std::string_view texto, TPolinomioCorreccion& p);
// The same from a file; a missing file leaves the correction off.
std::string LeerPolinomioCorreccion(const std::string& ruta, TPolinomioCorreccion& p);

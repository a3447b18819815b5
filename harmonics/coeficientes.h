// Spherical-harmonic coefficient tables: terms g and h for every degree n and
// order m up to 48, with the norm of each term and the largest degree present.
// Read from coefficient files (the fixed-column reference-field layout and a
// free layout), filled from one point of the sphere, projected, mixed with a
// list of points, summed at a point under the term filter, the filter's
// selection described as text, and the dominant harmonic of a place.
// Angles in degrees.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "harmonics/legendre.h"

inline constexpr int BloqueCoeficientes = 1227;
inline constexpr int NumCoeficientesEsfericos = 3 * BloqueCoeficientes;  // 3681

struct TCoeficientesEsfericos {
    // 0 unused; 1 + i norm 1/sqrt(N) of term i; 1227 the largest degree;
    // 1228 + i g of term i; 2455 + i h of term i.
    std::array<long double, NumCoeficientesEsfericos> V{};

    long double& Norma(int i) { return V[1 + i]; }
    long double Norma(int i) const { return V[1 + i]; }
    long double& G(int i) { return V[BloqueCoeficientes + 1 + i]; }
    long double G(int i) const { return V[BloqueCoeficientes + 1 + i]; }
    long double& H(int i) { return V[2 * BloqueCoeficientes + 1 + i]; }
    long double H(int i) const { return V[2 * BloqueCoeficientes + 1 + i]; }
    int GradoMayor() const { return (int)V[BloqueCoeficientes]; }
    void FijarGradoMayor(int n) { V[BloqueCoeficientes] = n; }
    void Limpiar() { V.fill(0.0L); }
};

// Reads a coefficient file chosen by the text: with "IGRF" in it, "file|model"
// in the reference-field layout (file "?" and model "IGRF95" by default);
// otherwise the text is the name of a free-layout file. A missing file leaves
// the table cleared. Terms outside 0 <= m <= n <= 48 and unreadable free-layout
// lines are skipped.
void LeerCoeficientesEsfericos(TCoeficientesEsfericos& tabla, const std::string& texto);
// The same on the file's contents (bytes, LF or CR LF lines); `modelo` empty
// reads the free layout, otherwise the reference-field block of that model.
void LeerCoeficientesDeTexto(TCoeficientesEsfericos& tabla, std::string_view contenido, std::string_view modelo);

// A file name from a page or an option text as a bare name in the working
// folder, found regardless of letter case: folders, drives and ".." are
// dropped. An empty path when no name is left.
std::filesystem::path RutaDeLectura(const std::string& nombre);

// The expansion of one point: g, h = c, s of the term (n, m) at the point for
// n = 0..N; the largest degree becomes N.
void CoeficientesDeCarta(TCoeficientesEsfericos& tabla, int grado, double longitud, double latitud);
// Sum of g^2 + h^2 over the terms the filter accepts (allowed degrees rebuilt
// from the active harmonics first).
long double PotenciaSeleccionada(const TCoeficientesEsfericos& tabla);
// The filter's selection, by degree or by order, whichever is shorter; "NINGUNO" when empty.
std::string DescribirSeleccionTerminos(const TCoeficientesEsfericos& tabla);
// g and h of every term times the term's normalised Legendre value at the latitude.
void ProyectarCoeficientesEnPunto(TCoeficientesEsfericos& tabla, const TTablaLegendre& polinomios, double latitud,
                                  double longitud);

inline constexpr int MaxPuntosMezcla = 96;
struct TListaPuntosEsfera {
    int Cuenta = 0;  // at most 96
    std::array<float, MaxPuntosMezcla> Latitud{};
    std::array<float, MaxPuntosMezcla> Longitud{};
};
// Mixes each term with the sums C, S of the term over the points, by the first
// character of the mode ("1", "2", "3", or any other).
void MezclarCoeficientesConPuntos(TCoeficientesEsfericos& tabla, const TTablaLegendre& polinomios,
                                  const TListaPuntosEsfera& puntos, std::string_view modo);
// Sum of the accepted terms at the point; gradoMayor receives the table's
// largest degree and sumasGrado[0..N] the sum per degree.
long double SintetizarCampoEsferico(const TCoeficientesEsfericos& tabla, const TTablaLegendre& polinomios,
                                    std::array<long double, GradoMaximoLegendre + 1>& sumasGrado, double latitud,
                                    double longitud, int& gradoMayor);

// Dominant harmonic of a place from ListaEquatorial: the strength, the angles
// and weights of the points (degrees) and the dominant harmonic (0 when none).
// The last argument does not change the result.
inline constexpr int MaxPuntosDominante = 1024;
struct TResultadoDominante {
    double Fuerza = 0.0;
    int Dominante = 0;
    int Cuenta = 0;
    std::array<double, MaxPuntosDominante> Angulos{};
    std::array<double, MaxPuntosDominante> Pesos{};
};
TResultadoDominante DominanteDeLugar(int primero, int ultimo, std::string_view listaArmonicos, bool casas,
                                     bool ecuatorial, bool pesos, double latitud, double anguloMeridiano,
                                     double otroAngulo);

// The words of a line of a coefficient or term file, split at blanks and tabs.
std::vector<std::string> Palabras(std::string_view linea);

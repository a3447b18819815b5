// Orb models sampled over the circle and their Fourier spectra: how the
// strength of an aspect falls off with the distance from exactness, as
// triangular, Gaussian and fixed cosine-sum curves, the aspect-intensity curve
// built from an aspect definition file (".adn"), three small orb tables, the
// amplitude and phase of each harmonic of a curve, and the mean resultant of
// a set of angles taken at a harmonic. Nothing here draws or keeps state.
//
// A curve has 1441 samples; sample i stands for the fraction i/n of the circle
// (n = 1440, step 0.25 degree), so samples 0 and n are the same point.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int UltimoIndiceCurva = 1440;
inline constexpr int MaxArmonicoEspectro = 144;
inline constexpr int MaxPesosOrbe = 144;
inline constexpr int NumCurvasModelo = 8;

using CurvaOrbe = std::array<float, UltimoIndiceCurva + 1>;
// Amplitudes or phases (degrees) by harmonic 0..MaxArmonicoEspectro.
using EspectroCurva = std::array<double, MaxArmonicoEspectro + 1>;

// Weight j is the strength at j * Paso degrees from exactness, j = 0..Cuenta.
struct TTablaOrbe {
    std::array<float, MaxPesosOrbe + 1> Pesos{};
    int Cuenta = 0;
    double Paso = 0.0;
};

// The model curves of the figures of harmonic theory, 1..8 (entry 0 unused),
// the three orb tables and the label settings of the triangular-wave figure.
struct CurvasModelo {
    std::array<CurvaOrbe, NumCurvasModelo + 1> Curvas{};
    std::array<int, NumCurvasModelo + 1> Ultimos{};
    TTablaOrbe TablaA, TablaB, TablaC;
    int PasoRotulosTriangular = 0;
    int DesfaseRotulosTriangular = 0;
    int ArmonicoMaximoTriangular = 0;
};

// One line of an aspect definition file: angle, orb and weight (degrees,
// degrees, plain factor) and the name in capitals (read, not used).
struct TDefinicionAspecto {
    double Angulo = 0.0;
    double Orbe = 0.0;
    double Peso = 0.0;
    std::string Nombre;
};

// The aspect definition file, under the working folder.
inline constexpr const char* CarpetaDefinicionAspectos = "tmr";
inline constexpr const char* ArchivoDefinicionAspectos = "tamrel6.adn";
// What the figure that draws the aspect-intensity curve tells the user when
// there is no file: the curve then comes from the default aspect model.
std::string MensajeSinDefinicionAspectos();
// The aspect model whose aspects stand in for a missing definition file.
inline constexpr const char* ModeloAspectosSustituto = "clasicos";
// The definitions the default aspect model gives: each aspect of angle A with
// its orb and weight, listed at A and at 360 - A (a lobe lies ahead of the
// point only), the conjunction and the opposition once.
std::vector<TDefinicionAspecto> DefinicionesAspectosPorDefecto();
// The same as the text of a definition file (one "angle orb weight NAME" line
// each, CR LF), for a user who wants to start from it.
std::string TextoDefinicionesAspectosPorDefecto();

// ---- Orb models --------------------------------------------------------------------------

// Signed distance in degrees of the harmonic-h chart between sample i and the
// nearest conjunction: in (-180, 180].
double DistanciaMuestra(int i, int n, double h);
// (orb - |d|) / orb within the orb, 0 outside; the conjunction lobe (samples
// 0..round(n/(2h)) and their mirror at the end) set to 0.
void CurvaTriangular(CurvaOrbe& curva, int n, double orbe, double h);
// exp(-2 (d/orb)^2) within two orbs, 0 outside; keeps the conjunction lobe.
void CurvaGaussiana(CurvaOrbe& curva, int n, double orbe, double h);
// (cos 4t + 0.985 cos 2t + 0.967 cos 8t + 0.955 cos 32t + 0.884 cos 6t
//  + 0.823 cos 12t + 2.7) / 7 with t = 2 pi i / n.
void CurvaCosenos(CurvaOrbe& curva, int n);
// |720 - l| * 2 / 1440: 1 at 0 and 360 degrees, 0 at 180.
void CurvaOndaTriangular(CurvaOrbe& curva, int n);

// ---- Spectra ------------------------------------------------------------------------------

// Harmonic k of a sampled curve by the trapezoid rule over one period: the
// amplitude (twice the modulus, the mean for k = 0) and the phase in degrees
// [0, 360), so that the curve is the sum of A_k cos(k theta - phi_k).
void CoeficienteArmonicoCurva(const CurvaOrbe& curva, int n, double k, double& amplitud, double& fase);
// Harmonics 0..K (K clamped to 0..MaxArmonicoEspectro).
void EspectroDeCurva(const CurvaOrbe& curva, int n, int K, EspectroCurva& amplitudes, EspectroCurva& fases);
// Mean resultant of the angles v_1..v_m (degrees; entry 0 unused) taken at
// harmonic x: length over m (0 for m = 0) and phase in degrees. m is clamped
// to 0..144 and to the angles given.
void VectorMedioArmonico(std::span<const float> angulos, int m, double x, double& amplitud, double& fase);

// ---- Aspect-intensity curve -------------------------------------------------------------

// Reads the text of an aspect definition file: per non-empty line, blanks
// collapsed, the fields angle, orb, weight and name (the rest of the line, in
// capitals). A field that is not a number reads as 0. Lines with fewer than
// three fields, an orb not above 0, an orb above 360 (a lobe wider than the
// whole circle many times over) or a value that is not finite are skipped.
std::vector<TDefinicionAspecto> LeerDefinicionesAspectos(std::string_view contenido);
// Adds to `resultado` the lobes of every definition around every position
// (degrees): per line and position a Gaussian lobe of half-width 2 orb centred
// at position + angle, times the weight. `trabajo` is left zero.
void SumarLobulosAspectos(std::span<const TDefinicionAspecto> definiciones, std::span<const double> posiciones,
                          CurvaOrbe& trabajo, CurvaOrbe& resultado);
// The aspect-intensity curve of the positions from the aspect definition file
// (folder "tmr" of the working folder). Both curves are zeroed first. Returns
// false, with the zero curve, when the file is missing; throws
// std::runtime_error with a Spanish message when it cannot be read.
bool CargarCurvaAspectos(std::span<const double> posiciones, CurvaOrbe& trabajo, CurvaOrbe& resultado);

// ---- Model-curve set ----------------------------------------------------------------------

// Fills the eight curves, the three orb tables and the triangular-wave label
// settings. Returns CargarCurvaAspectos's verdict (false: the aspect
// definition file is missing and curve 7 is zero).
bool PrepararCurvasModelo(CurvasModelo& modelo);

// The aperture hologram: the two-dimensional discrete Fourier transform of a
// small binary mask (annulus, disc, point or rectangle on a 41 x 41 grid),
// one mark per frequency coloured by phase and sized by amplitude, with the
// mask drawn small in the box's corner.
#pragma once

#include <array>
#include <string>

struct TDispositivo;

using TMascara = std::array<std::array<unsigned char, 41>, 41>;  // [i][j], 1 open

// Mask by letter (either case): "A" annulus, "D" disc, "P" point, any other a rectangle.
TMascara GenerarMascara(char letra);

// The transform of a mask with the cosines and sines of one frequency
// tabulated once (41 values each way).
class TTransformadaMascara {
public:
    explicit TTransformadaMascara(const TMascara& m);
    // F(q, r) = sum over open cells of exp(i 2 pi (q (i - 20) + r (j - 20)) / 100).
    void Calcular(int q, int r, double& re, double& im) const;
    int Abiertas() const { return abiertas_; }

private:
    std::array<std::array<int, 2>, 41 * 41> celdas_{};
    int abiertas_ = 0;
};
void TransformadaMascara(const TMascara& m, int q, int r, double& re, double& im);

// What the mode text selects.
struct TModoHolograma {
    char Mascara = 'p';
    double Saturacion = 0.667;
    char Estilo = ' ';
    int D = 24;
};
TModoHolograma LeerModoHolograma(const std::string& modo);

// The element; false (and a Spanish notice in the box) when the box is too
// small for one cell per frequency.
bool DibujarHolograma(TDispositivo& d, const std::string& modo, int izquierda, int alto, int ancho, int arriba);

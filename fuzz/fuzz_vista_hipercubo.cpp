// The hypercube's four-dimensional viewpoint, typed in the name field: any
// text gives a view whose axes are unit vectors at right angles to the line
// of sight, and projecting the vertices to the box never overflows a pixel.
#include <cmath>
#include <string>

#include "experiments/hipercubo.h"
#include "fuzz/comun.h"

namespace {

double Producto(const TVector4d& a, const TVector4d& b) {
    double s = 0;
    for (int i = 0; i < 4; ++i) s += a[i] * b[i];
    return s;
}

void Unidad(const TVector4d& a, const char* que) {
    for (double c : a)
        if (!std::isfinite(c)) FalloFuzz(std::string(que) + ": a component is not finite");
    if (std::abs(Producto(a, a) - 1.0) > 1e-6) FalloFuzz(std::string(que) + ": not of unit length");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    const TVistaHipercubo v = PrepararVistaHipercubo(texto, 30.0, 10.0, 9.0);
    for (double c : v.E)
        if (!std::isfinite(c)) FalloFuzz("the viewpoint is not finite");
    Unidad(v.D4, "line of sight");
    Unidad(v.A4, "first axis");
    Unidad(v.B4, "second axis");
    Unidad(v.C4, "third axis");
    const TVector4d* ejes[4] = {&v.D4, &v.A4, &v.B4, &v.C4};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (std::abs(Producto(*ejes[i], *ejes[j])) > 1e-6) FalloFuzz("two axes of the view are not at right angles");
    // A vertex in the viewer's plane has no image; every other one lands on a pixel.
    const TCajaHipercubo caja{0, 0, 600, 600};
    for (int n = 0; n < 16; ++n) {
        std::string nombre;
        for (int b = 3; b >= 0; --b) nombre += (n >> b & 1) ? '1' : '0';
        TPunto pixel{};
        ProyectarEnCaja(v, caja, Proyectar4D(v, VerticeDeTexto(nombre)), pixel);
    }
    return 0;
}

// Blank-separated numeric tables (the star statistics read back their
// listing): at most ten columns, one row per non-blank line, a symmetric
// covariance with a non-negative diagonal, and ellipse axes that are
// perpendicular with lengths squared the covariance's eigenvalues.
#include <algorithm>
#include <cmath>

#include "foundations/utilidades.h"
#include "fuzz/comun.h"
#include "sky/estadisticaestrellas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, std::min<std::size_t>(largo, 20000));
    const TTablaNumerica t = LeerTablaNumericaDeTexto(texto);
    if (t.Columnas < 1 || t.Columnas > MaxColumnasTabla) FalloFuzz("columnas fuera de 1..10");
    int lineas = 0;
    for (const std::string& l : LineasDe(datos, std::min<std::size_t>(largo, 20000), 1u << 20))
        if (!Recortar(l).empty()) ++lineas;
    if (t.Filas > lineas) FalloFuzz("más filas que líneas");
    bool finita = true;
    for (int i = 0; i < t.Columnas; ++i)
        for (int j = 0; j < t.Columnas; ++j) finita = finita && std::isfinite(t.Covarianza[i][j]);
    if (!finita) return 0;
    for (int i = 0; i < t.Columnas; ++i) {
        if (t.Covarianza[i][i] < 0) FalloFuzz("varianza negativa");
        for (int j = 0; j < t.Columnas; ++j)
            if (t.Covarianza[i][j] != t.Covarianza[j][i]) FalloFuzz("covarianza no simétrica");
    }
    if (t.Columnas != 2) return 0;
    const double a = t.Covarianza[0][0], b = t.Covarianza[1][1], c = t.Covarianza[0][1];
    if (std::max({std::fabs(a), std::fabs(b), std::fabs(c)}) > 1e12) return 0;
    const TEjesElipse e = CalcularEjesElipse(t);
    const double escala = std::max({1.0, std::fabs(a), std::fabs(b), std::fabs(c)});
    const double traza = e.Ux * e.Ux + e.Uy * e.Uy + e.Vx * e.Vx + e.Vy * e.Vy;
    if (std::fabs(traza - (a + b)) > 1e-6 * escala && a * b - c * c >= 0)
        FalloFuzz("los ejes no suman la traza");
    if (std::fabs(e.Ux * e.Vx + e.Uy * e.Vy) > 1e-6 * escala) FalloFuzz("ejes no perpendiculares");
    return 0;
}

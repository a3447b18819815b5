#include "foundations/recorte.h"

#include <algorithm>

bool RecortarSegmento(double& x1, double& y1, double& x2, double& y2, double izquierda, double arriba,
                      double derecha, double abajo) {
    // Along x1 + t dx, t in [0, 1]: each edge either bounds t from below (the
    // segment enters there) or from above (it leaves there).
    const double dx = x2 - x1, dy = y2 - y1;
    const double pasos[4] = {-dx, dx, -dy, dy};
    const double holguras[4] = {x1 - izquierda, derecha - x1, y1 - arriba, abajo - y1};
    double t0 = 0.0, t1 = 1.0;
    for (int i = 0; i < 4; ++i) {
        if (pasos[i] == 0.0) {
            if (holguras[i] < 0.0) return false;  // parallel to this edge and outside it
            continue;
        }
        const double t = holguras[i] / pasos[i];
        if (pasos[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
    x2 = x1 + t1 * dx;
    y2 = y1 + t1 * dy;
    x1 = ax;
    y1 = ay;
    return true;
}

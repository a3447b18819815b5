#include "experiments/hipercubo.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/recorte.h"
#include "foundations/utilidades.h"

namespace {

// Shorter than this a vector counts as zero and is not normalised.
constexpr double Degenerado = 1e-7;

template <class T, std::size_t N>
T Punto(const std::array<T, N>& a, const std::array<T, N>& b) {
    T s = 0;
    for (std::size_t i = 0; i < N; ++i) s += a[i] * b[i];
    return s;
}

template <class T, std::size_t N>
std::array<T, N> Unitario(const std::array<T, N>& a) {
    const T l = std::sqrt(Punto(a, a));
    if (!(l >= T(Degenerado))) return {};
    std::array<T, N> r;
    for (std::size_t i = 0; i < N; ++i) r[i] = a[i] / l;
    return r;
}

TVector3f Cruz(const TVector3f& a, const TVector3f& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The reference vector less its parts along the axes found so far.
TVector4d Ortogonal(TVector4d r, std::initializer_list<const TVector4d*> ejes) {
    for (const TVector4d* e : ejes) {
        const double k = Punto(*e, r);
        for (int i = 0; i < 4; ++i) r[i] -= k * (*e)[i];
    }
    return r;
}

int R(double v) { return static_cast<int>(Round(std::clamp(v, -1.0e6, 1.0e6))); }

}  // namespace

void LeerVista4D(const std::string& texto, TVector4d& punto) {
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const double v = TextoAReal(Recortar(ExtraerCampo(",", texto, "", i + 1)), 0.0, ok);
        // A component so large that its square overflows would leave the view
        // without a direction: such a number is read as not given.
        if (ok && std::isfinite(v) && std::abs(v) <= MayorComponenteVista) punto[i] = v;
    }
}

TVistaHipercubo PrepararVistaHipercubo(const std::string& nombre, double longitud, double latitud, double onda) {
    TVistaHipercubo v;
    constexpr double rad = std::numbers::pi / 180.0;
    const double cl = std::cos(latitud * rad);
    v.V = {static_cast<float>(onda * cl * std::cos(longitud * rad)),
           static_cast<float>(onda * cl * std::sin(longitud * rad)), static_cast<float>(onda * std::sin(latitud * rad))};
    v.D = Unitario(TVector3f{-v.V[0], -v.V[1], -v.V[2]});
    v.U = Unitario(Cruz(v.D, TVector3f{0, 0, 1}));
    v.Vv = Unitario(Cruz(v.D, v.U));

    TVector4d e{9, 9, 9, 9};
    LeerVista4D(nombre, e);
    // From the origin there is no direction to look along: the default viewpoint.
    if (std::sqrt(Punto(e, e)) < Degenerado) e = {9, 9, 9, 9};
    for (double& c : e) c *= 1.01;
    v.E = e;
    v.D4 = Unitario(TVector4d{-e[0], -e[1], -e[2], -e[3]});
    // The reference vectors e4, e3, e2 in turn; one that lies along what is
    // already spanned gives way to the next unit axis.
    const TVector4d referencias[4] = {{0, 0, 0, 1}, {0, 0, 1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}};
    TVector4d* ejes[3] = {&v.A4, &v.B4, &v.C4};
    int r = 0;
    for (int k = 0; k < 3; ++k) {
        auto quitar = [&](const TVector4d& w) {
            if (k == 0) return Ortogonal(w, {&v.D4});
            if (k == 1) return Ortogonal(w, {&v.D4, &v.A4});
            return Ortogonal(w, {&v.D4, &v.A4, &v.B4});
        };
        for (; r < 4; ++r) {
            const TVector4d w = quitar(referencias[r]);
            if (std::sqrt(Punto(w, w)) >= Degenerado) {
                // A second pass: with components of the viewpoint many orders
                // apart, one pass leaves the axes visibly off the right angle.
                *ejes[k] = Unitario(quitar(Unitario(w)));
                ++r;
                break;
            }
        }
    }
    return v;
}

TVector4d VerticeDeTexto(const std::string& nombre) {
    TVector4d x{};
    for (std::size_t i = 0; i < 4; ++i) x[i] = i < nombre.size() && nombre[i] == '1' ? 1.0 : -1.0;
    return x;
}

TVector3f Proyectar4D(const TVistaHipercubo& v, const TVector4d& x) {
    const TVector4d L = Unitario(TVector4d{x[0] - v.E[0], x[1] - v.E[1], x[2] - v.E[2], x[3] - v.E[3]});
    const TVector4d menosE{-v.E[0], -v.E[1], -v.E[2], -v.E[3]};
    const double t = Punto(menosE, v.D4) / Punto(L, v.D4);
    TVector4d P;
    for (int i = 0; i < 4; ++i) P[i] = v.E[i] + t * L[i];
    return {static_cast<float>(Punto(P, v.A4)), static_cast<float>(Punto(P, v.B4)),
            static_cast<float>(Punto(P, v.C4))};
}

bool ProyectarEnCaja(const TVistaHipercubo& v, const TCajaHipercubo& caja, const TVector3f& q, TPunto& pixel) {
    const TVector3f l = Unitario(TVector3f{q[0] - v.V[0], q[1] - v.V[1], q[2] - v.V[2]});
    const float t = Punto(TVector3f{-v.V[0], -v.V[1], -v.V[2]}, v.D) / Punto(l, v.D);
    TVector3f r;
    for (int i = 0; i < 3; ++i) r[i] = v.V[i] + t * l[i];
    double e = Punto(r, v.U), f = Punto(r, v.Vv);
    // Screen axes of zero length (a view straight down) put every point on the centre.
    if (Punto(v.U, v.U) == 0) e = 0;
    if (Punto(v.Vv, v.Vv) == 0) f = 0;
    if (!std::isfinite(e) || !std::isfinite(f)) return false;
    pixel = {caja.Izquierda + caja.Ancho / 2 + R(caja.Ancho * e * caja.Escala / 4),
             caja.Arriba + caja.Alto / 2 + R(caja.Alto * f * caja.Escala / 4)};
    return true;
}

void DibujarAristaHipercubo(Lienzo& lienzo, const TVistaHipercubo& v, const TCajaHipercubo& caja,
                            const std::string& vertice1, const std::string& vertice2, int eje) {
    TPunto a, b;
    if (!ProyectarEnCaja(v, caja, Proyectar4D(v, VerticeDeTexto(vertice1)), a) ||
        !ProyectarEnCaja(v, caja, Proyectar4D(v, VerticeDeTexto(vertice2)), b))
        return;
    lienzo.Pen.Estilo = EstiloPluma::Solida;
    lienzo.Pen.Ancho = DecimasMmAPixeles(3);
    lienzo.Pen.Color = ColorHsb(90.0 * eje, 1, 1);
    // Inside the box, less half the pen.
    const double m = lienzo.Pen.Ancho / 2.0;
    double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
    if (caja.Ancho > 0 && caja.Alto > 0 &&
        !RecortarSegmento(x1, y1, x2, y2, caja.Izquierda + m, caja.Arriba + m, caja.Izquierda + caja.Ancho - m,
                          caja.Arriba + caja.Alto - m))
        return;
    lienzo.MoveTo(R(x1), R(y1));
    lienzo.LineTo(R(x2), R(y2));
}

namespace {

// Which axis of the four each edge colour follows, at the box's lower left
// (the projection keeps to the middle of the box): a swatch in the edge's
// colour and its name, 9.5 pixels high on the 1000-pixel page and growing with it.
void ClaveEjesHipercubo(Lienzo& l, const TCajaHipercubo& caja) {
    l.Font.Nombre = "Arial";
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
    l.Font.FijarSize(TamanoDeLetraParaAlturaEn(l, 9.5 * EscalarAPixeles(1000) / 1000.0));
    l.Font.Color = 0;
    l.Fondo = ModoFondo::Transparente;
    const int h = l.TextHeight("M");
    const char* nombres[] = {"aristas del eje x", "aristas del eje y", "aristas del eje z", "aristas del eje w"};
    if (5 * h > caja.Alto / 3 || l.TextWidth(nombres[0]) + 3 * h > caja.Ancho / 2) return;
    int y = caja.Arriba + caja.Alto - 4 * (h + h / 4) - h / 2;
    for (int eje = 0; eje <= 3; ++eje) {
        l.Brush.Estilo = EstiloBrocha::Solida;
        l.Brush.Color = ColorHsb(90.0 * eje, 1, 1);
        l.Pen.Color = l.Brush.Color;
        l.Pen.Ancho = 1;
        l.Rectangle(caja.Izquierda + h / 2, y + h / 3, caja.Izquierda + 2 * h, y + h - h / 3);
        l.TextOut(caja.Izquierda + 2 * h + h / 2, y, nombres[eje]);
        y += h + h / 4;
    }
}

}  // namespace

void DibujarHipercubo(const std::string& nombre, int izquierda, int arriba, TDispositivo& d, int alto, int ancho,
                      double longitud, double latitud, double onda) {
    if (!d.Lienzo) return;
    ConservarDispositivo conservar(d);
    const TVistaHipercubo v = PrepararVistaHipercubo(nombre, longitud, latitud, onda);
    TCajaHipercubo caja{izquierda, arriba, ancho, alto};
    // Seen from some places the figure spreads wider than the box: the
    // farthest vertex from the centre, with half the pen, sets a smaller scale.
    double dx = 0, dy = 0;
    for (int n = 0; n < 16; ++n) {
        std::string s;
        for (int b = 3; b >= 0; --b) s += char('0' + ((n >> b) & 1));
        TPunto p;
        if (!ProyectarEnCaja(v, caja, Proyectar4D(v, VerticeDeTexto(s)), p)) continue;
        dx = std::max(dx, std::fabs(p.x - (caja.Izquierda + caja.Ancho / 2.0)));
        dy = std::max(dy, std::fabs(p.y - (caja.Arriba + caja.Alto / 2.0)));
    }
    // A view from inside the figure throws vertices far out: it is drawn at
    // half size at least, its edges cut at the box.
    const double borde = DecimasMmAPixeles(3) / 2.0 + 1;
    if (dx > ancho / 2.0 - borde) caja.Escala = std::min(caja.Escala, std::max(0.0, ancho / 2.0 - borde) / dx);
    if (dy > alto / 2.0 - borde) caja.Escala = std::min(caja.Escala, std::max(0.0, alto / 2.0 - borde) / dy);
    caja.Escala = std::max(caja.Escala, 0.5);
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= 1; ++j)
            for (int k = 0; k <= 1; ++k) {
                const std::string s{char('0' + i), char('0' + j), char('0' + k)};
                for (int p = 0; p <= 3; ++p)
                    DibujarAristaHipercubo(*d.Lienzo, v, caja, s.substr(0, p) + "0" + s.substr(p),
                                           s.substr(0, p) + "1" + s.substr(p), p);
            }
    ClaveEjesHipercubo(*d.Lienzo, caja);
}

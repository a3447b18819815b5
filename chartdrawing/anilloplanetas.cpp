#include "chartdrawing/anilloplanetas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "chartdrawing/pintorcarta.h"
#include "chartdrawing/sumasarmonicas.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/lienzo_medidor.h"
#include "platform/texto1252.h"

int NivelesGlifos = 5;

namespace {

constexpr TColor kBlanco = 0xFFFFFF;
constexpr double kSeparacionGlifos = 6.5;
constexpr std::string_view kCompuestos = "/$%|=^g.";

int R(double x) { return int(Round(x)); }

bool Tiene(const std::string& texto, char c) { return texto.find(c) != std::string::npos; }

// Composite points and stars crowd less: their glyphs are smaller.
bool Reducido(const std::string& codigo) {
    return !codigo.empty() && (codigo[0] == '/' || codigo[0] == '*' || codigo[0] == '%');
}

double Radianes(double grados) { return grados * std::numbers::pi / 180.0; }

TPunto Polar(int cx, int cy, double c, double s, double r) { return {cx + R(r * c), cy - R(r * s)}; }

// Whether the labels of numbered points are wanted: composition "n" and a
// point that is both drawn and numbered.
bool EtiquetasPedidas() {
    if (!Tiene(ComposicionRueda, 'n')) return false;
    return std::any_of(PuntosDibujados.begin(), PuntosDibujados.end(),
                       [](char c) { return PuntosNumerados.find(c) != std::string::npos; });
}

bool Numerado(const std::string& codigo) {
    if (codigo.empty()) return false;
    return PuntosNumerados.find(codigo) != std::string::npos || Tiene(PuntosNumerados, codigo[0]);
}

// Degree and minute within the sign as the labels show them: "12º", "30'".
void TextosGrado(double longitud, std::string& grados, std::string& minutos) {
    double dentro = std::fmod(longitud, 30.0);
    if (dentro < 0) dentro += 30.0;
    std::string t = GradosATexto(dentro);
    std::replace(t.begin(), t.end(), ' ', '0');
    t.resize(std::max<std::size_t>(t.size(), 7), '0');
    grados = t.substr(2, 2) + "º"_cp;
    minutos = t.substr(5, 2) + "'";
}



// A box on the canvas, pixels, right and bottom excluded.
struct Caja {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool vacia = true;
    void Anotar(int x1_, int y1_, int x2_, int y2_) {
        if (x2_ < x1_) std::swap(x1_, x2_);
        if (y2_ < y1_) std::swap(y1_, y2_);
        if (vacia) {
            *this = {x1_, y1_, x2_, y2_, false};
            return;
        }
        x1 = std::min(x1, x1_);
        y1 = std::min(y1, y1_);
        x2 = std::max(x2, x2_);
        y2 = std::max(y2, y2_);
    }
    // With `holgura` pixels kept free between the two.
    bool Toca(const Caja& o, int holgura) const {
        if (vacia || o.vacia) return false;
        return x1 < o.x2 + holgura && o.x1 < x2 + holgura && y1 < o.y2 + holgura && o.y1 < y2 + holgura;
    }
};

// The box the glyph of a code covers when drawn at (x, y).
Caja CajaGlifo(const std::string& codigo, int x, int y, double direccion, Lienzo& lienzo) {
    LienzoMedidor m(lienzo);
    int sa = 0, sh = 0;
    DibujarGlifos(codigo, x, y, direccion, -1, sa, sh, m);
    Caja c;
    if (m.Hay)
        c.Anotar(m.Todo.Left, m.Todo.Top, m.Todo.Right, m.Todo.Bottom);
    else
        c.Anotar(x, y, x + 1, y + 1);
    return c;
}

// Whether the box, widened by m pixels on every side, meets a convex outline
// (a segment when it has two points): no axis of the box nor normal of an
// edge of the outline separates them.
bool CajaTocaContorno(const Caja& c, int m, const std::vector<TPunto>& contorno) {
    if (c.vacia || contorno.empty()) return false;
    const double x1 = c.x1 - m, y1 = c.y1 - m, x2 = c.x2 + m, y2 = c.y2 + m;
    auto separa = [&](double nx, double ny) {
        double a = 1e300, b = -1e300;
        for (double x : {x1, x2})
            for (double y : {y1, y2}) {
                a = std::min(a, x * nx + y * ny);
                b = std::max(b, x * nx + y * ny);
            }
        double p = 1e300, q = -1e300;
        for (const TPunto& v : contorno) {
            p = std::min(p, v.x * nx + v.y * ny);
            q = std::max(q, v.x * nx + v.y * ny);
        }
        return q < a || p > b;
    };
    if (separa(1, 0) || separa(0, 1)) return false;
    for (std::size_t i = 0; i < contorno.size(); ++i) {
        const TPunto& a = contorno[i];
        const TPunto& b = contorno[(i + 1) % contorno.size()];
        if ((a.x != b.x || a.y != b.y) && separa(-(b.y - a.y), b.x - a.x)) return false;
    }
    return true;
}

}  // namespace

double DiferenciaLongitudes(double lambda1, double lambda2) {
    double d = NormalizarGrados(lambda1 - lambda2);
    if (d > 180.0) d -= 360.0;
    return d;
}

int ContarVecinosGlifo(std::span<const TPuntoFigura> puntos, int k, double x) {
    if (k < 0 || k >= int(puntos.size())) return 0;
    if (Tiene(ComposicionRueda, 'P')) return 0;
    const TPuntoFigura& p = puntos[k];
    const double xk = Reducido(p.Codigo) ? 0.75 * x : x;
    int mayor = -1;
    for (int j = 0; j < k; ++j) {
        const double xj = Reducido(puntos[j].Codigo) ? 0.75 * xk : xk;
        if (std::fabs(DiferenciaLongitudes(p.Longitud, puntos[j].Longitud)) <= xj)
            mayor = std::max(mayor, puntos[j].Nivel);
    }
    return mayor + 1;
}

int AsignarNivelesGlifos(std::span<TPuntoFigura> puntos) {
    int mayor = -1;
    for (int k = 0; k < int(puntos.size()); ++k) {
        puntos[k].Nivel = ContarVecinosGlifo(puntos, k, kSeparacionGlifos);
        mayor = std::max(mayor, puntos[k].Nivel);
    }
    return mayor + 1;
}

double ExtensionRadial(double h, double s, double w, double c) { return std::sqrt((w * c) * (w * c) + (h * s) * (h * s)); }

namespace {

// The cusp lines across a planet ring from radius c to b and the marks of
// the four angles at their outer ends, drawn on a canvas or, on a
// LienzoContornos, only outlined.
class TrazoCuspides {
public:
    TrazoCuspides(int cx, int cy, std::string_view estilo, double rho, int b, int c)
        : cx_(cx), cy_(cy), estilo_(estilo), rho_(rho), b_(b), c_(c) {
        const int once = std::max(1, EscalarRadioEntero(11));
        const double anchoAnillo = std::abs(b - c);
        if (0.25 * anchoAnillo < once) f_ = 0.25 * anchoAnillo / once;
        fraccion_ = b != 0 ? double(b - c) / b : 0.0;
    }

    // The heavy line of a cusp at longitude `cuspide`; the thin wedge along it at an angle.
    void Asta(double cuspide, bool angulo, Lienzo& lienzo) {
        Extremos(cuspide);
        lienzo.Pen.Color = ColorDeDispositivo(0);
        lienzo.Pen.Estilo = EstiloPluma::Solida;
        lienzo.Pen.Ancho = AnchosFigura.Grueso;
        lienzo.MoveTo(P_.x, P_.y);
        lienzo.LineTo(E_.x, E_.y);
        if (angulo) DibujarPuntaFlecha(P_.x, P_.y, E_.x, E_.y, b_, 0.0035 * f_, fraccion_, fraccion_, lienzo);
    }

    // The style's mark at the outer end of angle i (1, 4, 7 or 10) at `cuspide`.
    void Marca(int i, double cuspide, Lienzo& lienzo) {
        Extremos(cuspide);
        lienzo.Pen.Color = ColorDeDispositivo(0);
        lienzo.Pen.Estilo = EstiloPluma::Solida;
        lienzo.Pen.Ancho = AnchosFigura.Grueso;
        const double A = 4 * f_, C = 11 * f_;
        if (estilo_ == "si") {
            if (i == 1 || i == 10) {
                DibujarPuntaFlecha(P_.x, P_.y, E_.x, E_.y, b_, 0.009, 0.06, 0.05, lienzo);
            } else {
                // A white disc in a black ring, set in from the tip.
                const int j = EscalarRadioEntero(C / 2.5);
                const TPunto Q = Polar(cx_, cy_, co_, se_, b_ - 2 * j);
                for (int r = j; r >= R(3.0 * j / 4.0) && r > 0; --r)
                    DibujarElipseLlena(lienzo, Q.x, Q.y, r, r, kBlanco, 0, lienzo.Pen.Ancho);
            }
        } else if (estilo_ == "SI") {
            if (i == 1) {
                DibujarPuntaFlecha(P_.x, P_.y, E_.x, E_.y, b_, 0.03, 0.023, 0.09, lienzo);
            } else if (i == 4) {
                const int lineas = EscalarRadioEntero(C / 5);
                const int medio = EscalarRadioEntero(C);
                int y = E_.y;
                for (int k = 0; k < lineas; ++k, ++y) {
                    lienzo.MoveTo(E_.x - medio, y);
                    lienzo.LineTo(E_.x + medio, y);
                }
                y = E_.y + std::max(0, lineas - 1);
                for (int k = 0; k < 2; ++k) {
                    y += EscalarRadioEntero(A);
                    lienzo.MoveTo(E_.x - medio, y);
                    lienzo.LineTo(E_.x + medio, y);
                }
            } else if (i == 7) {
                DibujarPuntaFlecha(P_.x, P_.y, E_.x, E_.y, b_, 0.03, 0.023, -0.06, lienzo);
            } else {
                const int vertical = EscalarRadioEntero(C);
                for (int rx = EscalarRadioEntero(C); rx >= EscalarRadioEntero(4 * C / 5) && rx > 0; --rx)
                    DibujarElipseLlena(lienzo, E_.x, E_.y, rx, vertical, kBlanco, 0, lienzo.Pen.Ancho);
            }
        }
    }

private:
    void Extremos(double cuspide) {
        const double theta = Radianes(180.0 + cuspide - rho_);
        co_ = std::cos(theta);
        se_ = std::sin(theta);
        P_ = Polar(cx_, cy_, co_, se_, c_);
        E_ = Polar(cx_, cy_, co_, se_, b_);
    }

    const int cx_, cy_;
    const std::string_view estilo_;
    const double rho_;
    const int b_, c_;
    double f_ = 1.0, fraccion_ = 0.0;
    double co_ = 1.0, se_ = 0.0;
    TPunto P_{}, E_{};
};

// Draws nothing: keeps the outline of each figure drawn on it, lines as
// their segment, polygons as they are and ellipses by their box, each with
// half its pen's width around it.
class LienzoContornos : public LienzoMedidor {
public:
    explicit LienzoContornos(Lienzo& real) : LienzoMedidor(real) {}

    std::vector<TMarcaEje> Marcas;
    bool Asta = false;  // what is drawn now is a shaft
    bool Casa = false;  // ... of a cusp other than the angles

    void LineTo(int x, int y) override {
        Anadir({PenPos(), {x, y}});
        LienzoMedidor::LineTo(x, y);
    }
    void Polygon(const std::vector<TPunto>& p) override { Anadir(p); }
    void Polyline(const std::vector<TPunto>& p) override { Anadir(p); }
    void Ellipse(int x1, int y1, int x2, int y2) override { Anadir({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}); }
    void Rectangle(int x1, int y1, int x2, int y2) override { Ellipse(x1, y1, x2, y2); }

private:
    void Anadir(std::vector<TPunto> contorno) {
        if (!contorno.empty()) Marcas.push_back({std::move(contorno), (Pen.Ancho + 1) / 2, Asta, Casa});
    }
};

}  // namespace

bool SegmentosSeCortan(TPunto a, TPunto b, TPunto c, TPunto d) {
    auto lado = [](TPunto p, TPunto q, TPunto r) {
        const long long v = 1LL * (q.x - p.x) * (r.y - p.y) - 1LL * (q.y - p.y) * (r.x - p.x);
        return (v > 0) - (v < 0);
    };
    if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
        std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
        return false;
    return lado(a, b, c) * lado(a, b, d) <= 0 && lado(c, d, a) * lado(c, d, b) <= 0;
}

void DibujarCuspides(int cx, int cy, std::string_view estilo, Lienzo& lienzo, std::span<const double> cuspides,
                     double rho, int b, int c) {
    TrazoCuspides trazo(cx, cy, estilo, rho, b, c);
    const bool armonicoUno = std::fabs(std::fabs(ArmonicoActual) - 1.0) < 0.001;
    for (int i = 1; i <= int(cuspides.size()); ++i) {
        const bool angulo = i == 1 || i == 4 || i == 7 || i == 10;
        if (!armonicoUno && !angulo) continue;
        trazo.Asta(cuspides[i - 1], angulo, lienzo);
        if (angulo) trazo.Marca(i, cuspides[i - 1], lienzo);
    }
}

std::vector<TMarcaEje> MarcasEjes(int cx, int cy, std::string_view estilo, Lienzo& lienzo,
                                  std::span<const double> cuspides, double rho, int b, int c) {
    TrazoCuspides trazo(cx, cy, estilo, rho, b, c);
    LienzoContornos contornos(lienzo);
    const bool armonicoUno = std::fabs(std::fabs(ArmonicoActual) - 1.0) < 0.001;
    for (int i = 1; i <= int(cuspides.size()); ++i) {
        const bool angulo = i == 1 || i == 4 || i == 7 || i == 10;
        if (!armonicoUno && !angulo) continue;
        contornos.Asta = true;
        contornos.Casa = !angulo;
        trazo.Asta(cuspides[i - 1], angulo, contornos);
        contornos.Asta = contornos.Casa = false;
        if (angulo) trazo.Marca(i, cuspides[i - 1], contornos);
    }
    return std::move(contornos.Marcas);
}

namespace {

// Degree and minute label of a numbered point, measured in the label font.
struct Etiqueta {
    std::string grados, minutos;
    int anchoGrados = 0, ancho = 0, alto = 0;
};

// The side of its glyph a label stands on at screen angle `theta`: to the
// right where the ring runs across (above and below the centre), below or
// above where it runs upright, so that going round the ring every label
// stands on the same side of its glyph and the labels follow their glyphs'
// order; `otro` the opposite side.
void LadoEtiqueta(double theta, bool otro, double& tx, double& ty) {
    const double se = std::sin(theta), co = std::cos(theta);
    if (std::fabs(se) >= std::fabs(co)) {
        tx = 1, ty = 0;
    } else {
        tx = 0;
        ty = (co > 0) == (se >= 0) ? 1 : -1;
    }
    if (otro) tx = -tx, ty = -ty;
}

// b - a in radians, reduced to (-pi, pi].
double DiferenciaAngulos(double b, double a) {
    double d = std::fmod(b - a, 2 * std::numbers::pi);
    if (d <= -std::numbers::pi) d += 2 * std::numbers::pi;
    if (d > std::numbers::pi) d -= 2 * std::numbers::pi;
    return d;
}

// Display angles (radians) for points at screen angles `angulos` that must
// stand `separacion` apart along the ring, each within the sector between
// the two cuts (the cusps' lines, radians) about its true angle and
// `margen` clear of them: each crowded group of a sector is set out evenly,
// centred on the mean of its true angles (held inside the sector), and
// groups that then meet are joined. Empty when a sector, or the ring, cannot
// hold its points.
std::vector<double> Repartir(const std::vector<double>& angulos, double separacion, std::vector<double> cortes,
                             double margen) {
    constexpr double kVuelta = 2 * std::numbers::pi;
    const int n = int(angulos.size());
    if (n == 0 || n * separacion >= kVuelta) return {};
    auto normal = [&](double a) {
        a = std::fmod(a, kVuelta);
        return a < 0 ? a + kVuelta : a;
    };
    for (double& c : cortes) c = normal(c);
    std::sort(cortes.begin(), cortes.end());
    // The sectors: the whole circle from the first point when there is no cut.
    struct Sector {
        double desde = 0, hasta = kVuelta;  // unwrapped, hasta > desde
        std::vector<std::pair<double, int>> puntos;  // unwrapped true angle, index
    };
    std::vector<Sector> sectores;
    if (cortes.empty()) {
        sectores.push_back({});
        // Cut the circle in the widest gap between points.
        std::vector<double> a;
        for (double x : angulos) a.push_back(normal(x));
        std::sort(a.begin(), a.end());
        double hueco = -1, inicio = 0;
        for (int i = 0; i < n; ++i) {
            const double h = i + 1 < n ? a[i + 1] - a[i] : a[0] + kVuelta - a[i];
            if (h > hueco) hueco = h, inicio = i + 1 < n ? a[i + 1] : a[0];
        }
        sectores[0].desde = inicio - hueco / 2 - separacion * 0;
        sectores[0].hasta = sectores[0].desde + kVuelta;
        margen = separacion / 2;
    } else {
        for (std::size_t k = 0; k < cortes.size(); ++k)
            sectores.push_back({cortes[k], k + 1 < cortes.size() ? cortes[k + 1] : cortes[0] + kVuelta, {}});
    }
    for (int i = 0; i < n; ++i) {
        const double a = normal(angulos[i]);
        for (Sector& s : sectores) {
            double u = a;
            while (u < s.desde) u += kVuelta;
            if (u < s.hasta || (&s == &sectores.back() && u - kVuelta < s.desde)) {
                s.puntos.push_back({u, i});
                break;
            }
        }
    }
    // A sector holds as many points as fit between its margins; the points
    // a full one cannot hold go on, at its ends, to the nearest sector with
    // room, passing each sector between one point along, so that the order
    // round the ring holds.
    const int ns = int(sectores.size());
    std::vector<int> cabida(ns);
    int total = 0;
    for (int j = 0; j < ns; ++j) {
        std::sort(sectores[j].puntos.begin(), sectores[j].puntos.end());
        const double libre = sectores[j].hasta - sectores[j].desde - 2 * margen;
        cabida[j] = libre < -1e-12 ? 0 : int(std::floor(libre / separacion + 1e-9)) + 1;
        total += cabida[j];
    }
    if (total < n) return {};
    auto mover = [&](int de, int a, bool alFinal) {
        Sector& s = sectores[de];
        Sector& t = sectores[a];
        auto p = alFinal ? s.puntos.back() : s.puntos.front();
        if (alFinal) s.puntos.pop_back();
        else s.puntos.erase(s.puntos.begin());
        // Its true angle unwrapped before the sector it goes to, or after it.
        if (alFinal) {
            while (p.first > t.desde) p.first -= kVuelta;
            while (p.first <= t.desde - kVuelta) p.first += kVuelta;
        } else {
            while (p.first < t.hasta) p.first += kVuelta;
            while (p.first >= t.hasta + kVuelta) p.first -= kVuelta;
        }
        if (alFinal) t.puntos.insert(t.puntos.begin(), p);
        else t.puntos.push_back(p);
    };
    auto siguiente = [ns](int j, int paso) { return ((j + paso) % ns + ns) % ns; };
    for (int vuelta = 0; vuelta < n * ns + ns; ++vuelta) {
        int lleno = -1;
        for (int j = 0; j < ns && lleno < 0; ++j)
            if (int(sectores[j].puntos.size()) > cabida[j]) lleno = j;
        if (lleno < 0) break;
        // The nearest sector with room, either way round.
        int paso = 0, destino = -1;
        for (int d = 1; d < ns && destino < 0; ++d)
            for (int signo : {1, -1}) {
                const int j = siguiente(lleno, signo * d);
                if (int(sectores[j].puntos.size()) < cabida[j]) {
                    destino = j, paso = signo;
                    break;
                }
            }
        if (destino < 0) return {};
        for (int j = lleno; j != destino; j = siguiente(j, paso)) mover(j, siguiente(j, paso), paso > 0);
    }
    std::vector<double> r(n, 0.0);
    for (Sector& s : sectores) {
        if (s.puntos.empty()) continue;
        const double lo = s.desde + margen, hi = s.hasta - margen;
        const int m = int(s.puntos.size());
        if (hi < lo || (m - 1) * separacion > hi - lo + 1e-12) return {};
        struct Grupo {
            int primero, cuenta;
            double suma;
        };
        std::vector<Grupo> grupos;
        for (int k = 0; k < m; ++k) grupos.push_back({k, 1, s.puntos[k].first});
        auto inicio = [&](const Grupo& g) {
            const double ancho = (g.cuenta - 1) * separacion;
            return std::clamp(g.suma / g.cuenta - ancho / 2, lo, hi - ancho);
        };
        for (bool unidos = true; unidos;) {
            unidos = false;
            for (std::size_t g = 0; g + 1 < grupos.size(); ++g)
                if (inicio(grupos[g + 1]) < inicio(grupos[g]) + grupos[g].cuenta * separacion - 1e-12) {
                    grupos[g].cuenta += grupos[g + 1].cuenta;
                    grupos[g].suma += grupos[g + 1].suma;
                    grupos.erase(grupos.begin() + std::ptrdiff_t(g) + 1);
                    unidos = true;
                    break;
                }
        }
        for (const Grupo& g : grupos)
            for (int k = 0; k < g.cuenta; ++k) r[s.puntos[g.primero + k].second] = normal(inicio(g) + k * separacion);
    }
    return r;
}

// The planet ring of one call: the sizes it draws with and where each
// point's glyph and label stand. A point's glyph and its label stand
// together, the label right beside the glyph on its reading side, and every
// other point's glyph and label further from them than that: a label is read
// with its own glyph. Points go out in crowding levels at their true
// longitude; one that finds no place there (on a cusp's line, in a crowd
// the levels cannot hold) is moved along the ring with its label, within its
// house, and joined to its true longitude by a leader line. Where the ring
// cannot hold them even so at the smallest readable sizes, the points are set
// out along it in longitude order, each house's in its house, every one
// with a leader line. Nothing of a point meets a cusp's line or an angle's
// mark, a text of the page, another point's leader or the ring's circles.
class AnilloDePlanetas {
public:
    AnilloDePlanetas(int cx, int cy, int r0, int d, double rho, Lienzo& lienzo, int tamanoEtiquetas,
                     int tamanoSimbolos, std::span<TPuntoFigura> puntos, std::span<const TMarcaEje> marcas,
                     std::span<const TRect> textosPagina, double alturaEtiquetas, TRect limite,
                     std::span<const TRect> interiores = {})
        : cx_(cx), cy_(cy), r0_(r0), d_(d), rho_(rho), l_(lienzo), tamanoEtiquetas_(tamanoEtiquetas),
          tamanoSimbolos_(tamanoSimbolos), alturaEtiquetas_(alturaEtiquetas), puntos_(puntos), marcas_(marcas),
          n_(int(puntos.size())), textos_(puntos.size()), cajasGlifo_(puntos.size()), cajasEtiqueta_(puntos.size()),
          posiciones_(puntos.size()), mostradas_(puntos.size()), colocado_(puntos.size()), otro_(puntos.size()),
          guia_(puntos.size()), sinOrden_(puntos.size()), relGlifo_(puntos.size()) {
        for (const TRect& r : textosPagina)
            if (r.Right > r.Left && r.Bottom > r.Top) textosPagina_.push_back({r.Left, r.Top, r.Right, r.Bottom, false});
        for (const TRect& r : interiores)
            if (r.Right > r.Left && r.Bottom > r.Top) interiores_.push_back({r.Left, r.Top, r.Right, r.Bottom, false});
        // The cusps' lines part the ring into houses; a point stays in its own.
        for (const TMarcaEje& m : marcas_) {
            if (!m.Asta || m.Contorno.empty()) continue;
            const TPunto* lejos = &m.Contorno[0];
            for (const TPunto& p : m.Contorno)
                if (std::hypot(p.x - cx_, p.y - cy_) > std::hypot(lejos->x - cx_, lejos->y - cy_)) lejos = &p;
            if (lejos->x == cx_ && lejos->y == cy_) continue;
            cortes_.push_back(std::atan2(double(cy_ - lejos->y), lejos->x - cx_));
            double cerca = 1e9;
            for (const TPunto& p : m.Contorno) cerca = std::min(cerca, std::hypot(p.x - cx_, p.y - cy_));
            alcanceCortes_.push_back({cerca, std::hypot(lejos->x - cx_, lejos->y - cy_)});
        }
        alcance_ = d_;
        if (limite.Right > limite.Left && limite.Bottom > limite.Top) {
            limite_.Anotar(limite.Left, limite.Top, limite.Right, limite.Bottom);
            for (int x : {limite_.x1, limite_.x2})
                for (int y : {limite_.y1, limite_.y2}) alcance_ = std::max(alcance_, std::hypot(x - cx_, y - cy_));
        }
        etiquetasPedidas_ = EtiquetasPedidas();
        conEtiquetas_ = Tiene(ComposicionRueda, 'n');
        escalaFija_ = Tiene(ComposicionRueda, 'K');
        sinGlifos_ = Tiene(ComposicionRueda, 'O');
        sinCompuestos_ = Tiene(ComposicionRueda, 'P');
        radios_ = Tiene(ComposicionRueda, 'L');
        L0_ = L_ = Niveles(AsignarNivelesGlifos(puntos_));
        inicial_ = escala_ = EscalaInicial();
    }

    // Where every glyph and label goes, and the sizes they take.
    void Disponer();
    // The layout `mil` (the ring of the 1000-pixel page) settled, grown by
    // `f`: the same share of the first scale, levels and arrangement, each
    // glyph at its direction and its radius grown, each label on the side of
    // its glyph it took there, each leader where it was.
    void Adoptar(const AnilloDePlanetas& mil, double f);
    void AjustarGlifosCrecidos(const AnilloDePlanetas& mil, double f);
    double Proporcion() const { return inicial_ > 0 ? escala_ / inicial_ : 1.0; }
    // How many points do not stand clear where they are.
    int Trabados() const {
        int n = 0;
        for (int i = 0; i < n_; ++i) n += !Libre(i);
        return n;
    }
    void Dibujar();
    // The boxes of the glyphs and labels where they stand.
    void Cajas(std::vector<TRect>* cajas) const {
        if (!cajas) return;
        for (int i = 0; i < n_; ++i)
            for (const Caja* c : {&cajasGlifo_[i], &cajasEtiqueta_[i]})
                if (!c->vacia) cajas->push_back({c->x1, c->y1, c->x2, c->y2});
    }

private:
    int Niveles(int L) const;
    double EscalaInicial();
    void PrepararFuentes(double escala);
    double LongitudAngulo(int i) const { return Radianes(180.0 + puntos_[i].Longitud - rho_); }
    void FuenteDeGlifo(int i);
    void Colocar(int i, double radio, double theta, bool otro);
    Caja CajaEtiqueta(int i, double tx, double ty) const;
    bool TocaMarca(const Caja& c) const;
    bool TocaTexto(const Caja& c) const;
    bool NecesitaGuia(int i) const;
    bool Guia(int i, TPunto& A, TPunto& B, TPunto& C) const;
    bool GuiaToca(int i, const Caja& c) const;
    bool FueraDeSuCasa(double verdadera, double mostrada) const;
    bool Apartados(int i, int j) const;
    bool Libre(int i) const;
    bool Fuera(int i) const;
    bool OrdenTrocado(int i, int j) const;
    double CercaniaDe(int i) const;
    double LejaniaDe(int i) const;
    bool DisponerEnNiveles(double escala, bool ultimoRecurso = false);
    bool BuscarSitio(int i, double preferido, double giro);
    struct Estado {
        double radio, theta;
        bool otro;
        char guia, sinOrden;
        Etiqueta etiqueta;
    };
    Estado Guardar(int i) const;
    void Restaurar(int i, const Estado& e);
    bool MoverJuntos(int a, int b);
    void ReponerGrupo(int i);
    bool DisponerAlrededor(double escala);
    void DibujarRadios();
    void DibujarGuias();
    void DibujarLosGlifos();
    void DibujarEtiquetas();

    const int cx_, cy_, r0_, d_;
    const double rho_;
    Lienzo& l_;
    const int tamanoEtiquetas_, tamanoSimbolos_;
    const double alturaEtiquetas_;  // the labels' floor, pixels
    std::span<TPuntoFigura> puntos_;
    std::span<const TMarcaEje> marcas_;
    std::vector<Caja> textosPagina_;  // the page's texts that reach into the ring
    std::vector<Caja> interiores_;    // the glyphs and labels of the rings within
    std::vector<double> cortes_;      // screen angles of the cusps' lines, radians
    std::vector<std::pair<double, double>> alcanceCortes_;  // how near the centre each comes and how far, pixels
    Caja limite_;                     // an outermost ring's room: the figure's box (none: the ring's circle)
    double alcance_ = 0;              // how far from the centre a glyph may stand
    const int n_;
    bool etiquetasPedidas_ = false, conEtiquetas_ = false, escalaFija_ = false, sinGlifos_ = false,
         sinCompuestos_ = false, radios_ = false;
    int L0_ = 1, L_ = 1;
    double escala_ = 1.0, inicial_ = 1.0;
    int paso_ = 1, holgura_ = 1;  // level step and the gap between a glyph and its label, pixels
    int separacion_ = 3;          // the gap kept between two points' boxes, wider than holgura_
    bool crecido_ = false;        // the 1000-pixel page's ring grown (Adoptar)
    bool repartidos_ = false;     // set out along the ring, with leader lines
    bool ordenLibre_ = false;     // a point placed may stand out of its longitude's order
    std::vector<Etiqueta> textos_;
    std::vector<Caja> cajasGlifo_, cajasEtiqueta_;
    std::vector<TPunto> posiciones_;
    std::vector<double> mostradas_;  // screen angle of each glyph, radians
    std::vector<char> colocado_;     // placed: the points after it keep clear of it
    std::vector<char> otro_;         // its label on the other side of its glyph
    std::vector<char> guia_;         // joined to its true longitude by a leader line
    std::vector<char> sinOrden_;     // placed with its glyph's order among the others given up
    std::vector<std::pair<TPunto, TPunto>> reservas_;  // kept free for leaders still to come
    std::vector<std::optional<Caja>> relGlifo_;  // a one-letter glyph's box about its anchor
    TFuente simbolos_, etiqueta_;
};

// The level count L: composition "(" and "((" lower it; two when labels are
// wanted, at least one.
int AnilloDePlanetas::Niveles(int L) const {
    if (ComposicionRueda.find("((") != std::string::npos) L -= 2;
    else if (Tiene(ComposicionRueda, '(')) L -= 1;
    if (L < 2 && etiquetasPedidas_) L = 2;
    return std::max(L, 1);
}

// Glyphs too large for the ring are scaled down together; "K" keeps them.
double AnilloDePlanetas::EscalaInicial() {
    l_.Font.Nombre = FuenteSimbolosActual();
    l_.Font.FijarSize(tamanoSimbolos_);
    std::vector<TPosicionItem> items(puntos_.size());
    for (std::size_t i = 0; i < puntos_.size(); ++i) items[i].Codigo = puntos_[i].Codigo;
    int w = 1, h = 1;
    MedirGlifos(UnirNombresItems(items), w, h, l_);
    const double s = std::max(w, h);
    const double e = std::abs(d_ - r0_);
    if (escalaFija_) return 1.0;
    return s > 1.333 * e ? 1.333 * e / s : 1.0;
}

// Fonts at glyph scale `escala`, the labels measured, the level step and the gaps.
void AnilloDePlanetas::PrepararFuentes(double escala) {
    l_.Font.Nombre = FuenteSimbolosActual();
    l_.Font.FijarSize(std::max(1, R(tamanoSimbolos_ * escala)));
    l_.Brush.Color = ColorDeFondo(kBlanco);
    simbolos_ = l_.Font;
    // The label of a point reads "24º32'" (degrees bold) beside its glyph.
    etiqueta_ = TFuente{};
    etiqueta_.Nombre = "Arial";
    // Beside glyphs that read at 9 pixels the degrees read at 9 pixels too; a
    // thumbnail's, under that, keep the ring's scale unless the wheel sets
    // them a floor.
    int puntosEtiqueta = std::max(1, R(tamanoEtiquetas_ * escala));
    if (simbolos_.Size * l_.PuntosPulgadaY() >= 9 * 72)
        puntosEtiqueta = std::max(puntosEtiqueta, TamanoDeLetraParaAlturaEn(l_, 9));
    if (alturaEtiquetas_ > 0)
        puntosEtiqueta = std::max(puntosEtiqueta, TamanoDeLetraParaAlturaEn(l_, alturaEtiquetas_));
    etiqueta_.FijarSize(puntosEtiqueta);
    etiqueta_.Color = ColorDeDispositivo(0);
    if (conEtiquetas_) {
        for (int i = 0; i < n_; ++i) {
            Etiqueta& t = textos_[i];
            t = Etiqueta{};
            if (!Numerado(puntos_[i].Codigo)) continue;
            TextosGrado(puntos_[i].Longitud, t.grados, t.minutos);
            l_.Font = etiqueta_;
            l_.Font.Negrita = true;
            t.anchoGrados = l_.TextWidth(t.grados);
            t.alto = l_.TextHeight(t.grados);
            l_.Font.Negrita = false;
            t.ancho = t.anchoGrados + l_.TextWidth(t.minutos);
            t.alto = std::max(t.alto, l_.TextHeight(t.minutos));
        }
        l_.Font = simbolos_;
    }
    // Level step: a glyph and a gap. A point's boxes keep twice the gap and
    // a pixel from every other point's, more than its label keeps from its
    // glyph.
    const std::string sol = GlifoDeLetraActual('e');
    const Caja cajaSol = CajaGlifo("e", 0, 0, -1.0, l_);
    const int glifo = std::max(cajaSol.x2 - cajaSol.x1, cajaSol.y2 - cajaSol.y1);
    holgura_ = std::max(1, glifo / 8);
    separacion_ = 2 * holgura_ + 1;
    paso_ = std::max((l_.TextWidth(sol) + l_.TextHeight(sol)) / 3, glifo + holgura_);
    for (auto& r : relGlifo_) r.reset();
}

// The canvas font point i's glyph is drawn in: the ring's glyph font, or
// for a body written as letters ("mL", "Li", "Pr"), drawn at six tenths of
// it, a font whose letters stand as high as the labels' floor: in a small
// wheel, whose glyphs shrink with its ring, they stood 5 pixels high.
void AnilloDePlanetas::FuenteDeGlifo(int i) {
    l_.Font = simbolos_;
    const std::string& codigo = puntos_[i].Codigo;
    if (alturaEtiquetas_ <= 0 || codigo.size() != 1 || EscalaLetraGlifo(codigo[0]) != 0.6) return;
    const int suelo = static_cast<int>(std::ceil(alturaEtiquetas_ - 1e-9));
    const int alto = simbolos_.Height != 0 ? std::abs(simbolos_.Height)
                                           : R(simbolos_.Size * l_.PuntosPulgadaY() / 72.0);
    if (alto < suelo) l_.Font.FijarHeight(-suelo);
}

// Point i's glyph at `radio` and screen angle `theta`, and its label beside
// it on its reading side (or the other side with `otro`).
void AnilloDePlanetas::Colocar(int i, double radio, double theta, bool otro) {
    TPuntoFigura& p = puntos_[i];
    const double co = std::cos(theta), se = std::sin(theta);
    p.Coseno = float(co);
    p.Seno = float(se);
    p.Radio = float(radio);
    mostradas_[i] = theta;
    otro_[i] = otro;
    const TPunto P = Polar(cx_, cy_, co, se, radio);
    posiciones_[i] = P;
    // A glyph of one letter measures the same wherever it stands.
    if (p.Codigo.size() == 1) {
        if (!relGlifo_[i]) {
            FuenteDeGlifo(i);
            relGlifo_[i] = CajaGlifo(p.Codigo, 0, 0, NormalizarRadianes(theta), l_);
            l_.Font = simbolos_;
        }
        const Caja& c = *relGlifo_[i];
        cajasGlifo_[i] = {c.x1 + P.x, c.y1 + P.y, c.x2 + P.x, c.y2 + P.y, c.vacia};
    } else {
        FuenteDeGlifo(i);
        cajasGlifo_[i] = CajaGlifo(p.Codigo, P.x, P.y, NormalizarRadianes(theta), l_);
        l_.Font = simbolos_;
    }
    cajasEtiqueta_[i] = Caja{};
    if (textos_[i].grados.empty()) return;
    double tx = 0, ty = 0;
    LadoEtiqueta(theta, otro, tx, ty);
    cajasEtiqueta_[i] = CajaEtiqueta(i, tx, ty);
}

// The box of point i's label beside its glyph, along (tx, ty).
Caja AnilloDePlanetas::CajaEtiqueta(int i, double tx, double ty) const {
    const Etiqueta& t = textos_[i];
    const TPunto P = posiciones_[i];
    const Caja& g = cajasGlifo_[i];
    double apoyo = 0;
    for (int x : {g.x1, g.x2})
        for (int y : {g.y1, g.y2}) apoyo = std::max(apoyo, (x - P.x) * tx + (y - P.y) * ty);
    const double mitad = 0.5 * t.ancho * std::fabs(tx) + 0.5 * t.alto * std::fabs(ty);
    const double a = apoyo + mitad + holgura_;
    const int x = R(P.x + a * tx - 0.5 * t.ancho), y = R(P.y + a * ty - 0.5 * t.alto);
    Caja c;
    c.Anotar(x, y, x + t.ancho, y + t.alto);
    return c;
}

// Whether a box, with the gap kept around it, meets a mark of the axes: a
// cusp's line, an angle's shaft, head, ring or bar.
bool AnilloDePlanetas::TocaMarca(const Caja& c) const {
    for (const TMarcaEje& m : marcas_)
        if (CajaTocaContorno(c, m.Margen + holgura_, m.Contorno)) return true;
    return false;
}

// Whether a box, with the gap kept around it, meets one of the page's texts.
bool AnilloDePlanetas::TocaTexto(const Caja& c) const {
    return std::any_of(textosPagina_.begin(), textosPagina_.end(), [&](const Caja& t) { return t.Toca(c, holgura_); });
}

// Whether point i's glyph stands off its true longitude: the radius there
// passes further than a quarter of the glyph's width from its middle, and a
// leader line shows where the point is.
bool AnilloDePlanetas::NecesitaGuia(int i) const {
    const double theta = LongitudAngulo(i);
    const TPunto P = Polar(cx_, cy_, std::cos(theta), std::sin(theta), puntos_[i].Radio);
    const Caja& g = cajasGlifo_[i];
    if (g.vacia) return true;
    const double cuarto = std::max(1.0, std::min(g.x2 - g.x1, g.y2 - g.y1) / 4.0);
    return std::hypot(P.x - posiciones_[i].x, P.y - posiciones_[i].y) > cuarto;
}

// Point i's leader line: a tick from A on the ring's inner edge at its true
// longitude to B, then on to C below its glyph. False when the glyph stands
// too near the inner edge for one.
bool AnilloDePlanetas::Guia(int i, TPunto& A, TPunto& B, TPunto& C) const {
    const double verdadera = LongitudAngulo(i);
    const double co = std::cos(verdadera), se = std::sin(verdadera);
    const Caja& g = cajasGlifo_[i];
    const int gx = std::clamp(cx_, g.x1, g.x2), gy = std::clamp(cy_, g.y1, g.y2);
    const double fin = std::hypot(gx - cx_, gy - cy_) - holgura_;
    if (fin < r0_ + 3) return false;
    const double marca = std::min(6.0, (fin - r0_) / 3.0);
    A = Polar(cx_, cy_, co, se, r0_);
    B = Polar(cx_, cy_, co, se, r0_ + marca);
    C = Polar(cx_, cy_, std::cos(mostradas_[i]), std::sin(mostradas_[i]), fin);
    return true;
}

// Whether point i's leader line meets a box (a pixel around it).
bool AnilloDePlanetas::GuiaToca(int i, const Caja& c) const {
    if (!guia_[i] || c.vacia) return false;
    TPunto A, B, C;
    if (!Guia(i, A, B, C)) return true;
    return CajaTocaContorno(c, 1, {A, B}) || CajaTocaContorno(c, 1, {B, C});
}

// Whether a point at screen angle `verdadera` shown at `mostrada` stands
// out of its house: a cusp's line lies between the two.
bool AnilloDePlanetas::FueraDeSuCasa(double verdadera, double mostrada) const {
    const double d = DiferenciaAngulos(mostrada, verdadera);
    if (std::fabs(d) < 1e-9) return false;
    for (double c : cortes_) {
        const double e = DiferenciaAngulos(c, verdadera);
        if ((d > 0 && e > 1e-9 && e < d) || (d < 0 && e < -1e-9 && e > d)) return true;
    }
    return false;
}

// Whether points i and j keep apart: their boxes `separacion_` pixels
// apart (a label and the other's glyph a third of the label's height, two labels
// on one line a quarter of a letter's height, so that they read as two), neither's leader line across the other's boxes, and
// their leader lines apart.
bool AnilloDePlanetas::Apartados(int i, int j) const {
    // On a larger page laid out as the 1000-pixel one, whose hinted letters
    // may take a pixel or two of the gaps, a point keeps a pixel more from
    // another than its label from its glyph.
    const int separacion = crecido_ ? holgura_ + 1 : separacion_;
    for (const Caja* a : {&cajasGlifo_[i], &cajasEtiqueta_[i]})
        for (const Caja* b : {&cajasGlifo_[j], &cajasEtiqueta_[j]})
            if (a->Toca(*b, separacion)) return false;
    // A label keeps a third of its height from another point's glyph: nearer, on
    // its row or under it, the two read together.
    if (!crecido_ && (cajasEtiqueta_[i].Toca(cajasGlifo_[j], std::max(separacion_, textos_[i].alto / 3)) ||
                      cajasEtiqueta_[j].Toca(cajasGlifo_[i], std::max(separacion_, textos_[j].alto / 3))))
        return false;
    // A label is read with the glyph beside it on its row: another point's
    // glyph there keeps two letters' heights away, and further than the
    // label's own glyph where that stands on the row too.
    auto leeConOtro = [&](int a, int b) {
        const Caja& e = cajasEtiqueta_[a];
        const Caja& g = cajasGlifo_[a];
        const Caja& h = cajasGlifo_[b];
        if (e.vacia || h.vacia) return false;
        const int alto = e.y2 - e.y1;
        auto enFila = [&](const Caja& c) { return std::min(c.y2, e.y2) - std::max(c.y1, e.y1) >= std::min(alto, c.y2 - c.y1) / 2; };
        auto hueco = [&](const Caja& c) { return std::max(c.x1 - e.x2, e.x1 - c.x2); };
        if (!enFila(h)) return false;
        const int propio = enFila(g) ? hueco(g) : 1 << 30;
        return hueco(h) < 2 * alto + 1 && hueco(h) <= propio + separacion_;
    };
    if (leeConOtro(i, j) || leeConOtro(j, i)) return false;
    const Caja& e = cajasEtiqueta_[i];
    const Caja& o = cajasEtiqueta_[j];
    if (!e.vacia && !o.vacia && e.y1 < o.y2 && o.y1 < e.y2) {
        const int hueco = (std::max(e.y2 - e.y1, o.y2 - o.y1) + 3) / 4;
        if (e.x1 < o.x2 + hueco && o.x1 < e.x2 + hueco) return false;
    }
    for (const Caja* c : {&cajasGlifo_[j], &cajasEtiqueta_[j]})
        if (GuiaToca(i, *c)) return false;
    for (const Caja* c : {&cajasGlifo_[i], &cajasEtiqueta_[i]})
        if (GuiaToca(j, *c)) return false;
    if (guia_[i] && guia_[j]) {
        TPunto a[3], b[3];
        if (!Guia(i, a[0], a[1], a[2]) || !Guia(j, b[0], b[1], b[2])) return false;
        // Two points at one longitude share the tick: their leaders fan out
        // from it, and only where they part do they keep apart.
        if (std::abs(a[0].x - b[0].x) <= 1 && std::abs(a[0].y - b[0].y) <= 1) {
            auto desde = [](TPunto p, TPunto q) {
                const double l = std::hypot(q.x - p.x, q.y - p.y), t = l > 0 ? std::min(1.0, 3.0 / l) : 0.0;
                return TPunto{R(p.x + t * (q.x - p.x)), R(p.y + t * (q.y - p.y))};
            };
            const TPunto pa = desde(a[1], a[2]), pb = desde(b[1], b[2]);
            return !SegmentosSeCortan(pa, a[2], pb, b[2]);
        }
        for (int k = 0; k < 2; ++k)
            for (int m = 0; m < 2; ++m)
                if (SegmentosSeCortan(a[k], a[k + 1], b[m], b[m + 1])) return false;
    }
    return true;
}

// How near the centre point i's glyph or label comes, and how far they reach.
double AnilloDePlanetas::CercaniaDe(int i) const {
    double cerca = 1e9;
    for (const Caja* c : {&cajasGlifo_[i], &cajasEtiqueta_[i]}) {
        if (c->vacia) continue;
        const int x = std::clamp(cx_, c->x1, c->x2), y = std::clamp(cy_, c->y1, c->y2);
        cerca = std::min(cerca, std::hypot(x - cx_, y - cy_));
    }
    return cerca;
}
double AnilloDePlanetas::LejaniaDe(int i) const {
    double lejos = 0;
    for (const Caja* c : {&cajasGlifo_[i], &cajasEtiqueta_[i]}) {
        if (c->vacia) continue;
        for (int x : {c->x1, c->x2})
            for (int y : {c->y1, c->y2}) lejos = std::max(lejos, std::hypot(x - cx_, y - cy_));
    }
    return lejos;
}

// Whether point i, where it stands now, is clear: within the ring's
// circles, off every mark of the axes and text of the
// page, its leader line (if it has one) clear of its own label, and apart
// from every point placed.
bool AnilloDePlanetas::Libre(int i) const {
    if (CercaniaDe(i) < r0_ || Fuera(i)) return false;
    for (const Caja* c : {&cajasGlifo_[i], &cajasEtiqueta_[i]})
        if (!c->vacia && (TocaMarca(*c) || TocaTexto(*c))) return false;
    // A label beside a text of the page keeps a quarter of its height from
    // it: closer, the two read as one run.
    const Caja& e = cajasEtiqueta_[i];
    if (!e.vacia) {
        const int hueco = std::max(holgura_, (e.y2 - e.y1 + 3) / 4);
        if (std::any_of(textosPagina_.begin(), textosPagina_.end(), [&](const Caja& t) { return t.Toca(e, hueco); }))
            return false;
    }
    if (guia_[i]) {
        TPunto A, B, C;
        if (!Guia(i, A, B, C) || GuiaToca(i, cajasEtiqueta_[i])) return false;
        // A leader drawn far along the ring cuts a chord inside it: not
        // across an inner ring's glyphs and labels, nor more than a few
        // pixels below its inner edge (through the rings within); nor
        // across a text of the page.
        const double bx = B.x - cx_, by = B.y - cy_, vx = C.x - B.x, vy = C.y - B.y;
        const double largo2 = vx * vx + vy * vy;
        const double t = largo2 > 0 ? std::clamp(-(bx * vx + by * vy) / largo2, 0.0, 1.0) : 0.0;
        if (std::hypot(bx + t * vx, by + t * vy) < 0.97 * r0_) return false;
        const int x1 = std::min({A.x, B.x, C.x}) - 2, x2 = std::max({A.x, B.x, C.x}) + 2;
        const int y1 = std::min({A.y, B.y, C.y}) - 2, y2 = std::max({A.y, B.y, C.y}) + 2;
        const auto cruza = [&](const Caja& t) { return t.x1 < x2 && x1 < t.x2 && t.y1 < y2 && y1 < t.y2 && GuiaToca(i, t); };
        if (std::any_of(interiores_.begin(), interiores_.end(), cruza) ||
            std::any_of(textosPagina_.begin(), textosPagina_.end(), cruza))
            return false;
    }
    for (int j = 0; j < n_; ++j)
        if (j != i && colocado_[j] &&
            (!Apartados(i, j) || (!ordenLibre_ && !sinOrden_[i] && !sinOrden_[j] && OrdenTrocado(i, j))))
            return false;
    for (const auto& [P, Q] : reservas_)
        for (const Caja* c : {&cajasGlifo_[i], &cajasEtiqueta_[i]})
            if (!c->vacia && CajaTocaContorno(*c, separacion_, {P, Q})) return false;
    return true;
}

// Whether point i reaches past the ring's room: its outer circle, or for the
// outermost ring (no circle drawn there) the figure's box.
bool AnilloDePlanetas::Fuera(int i) const {
    if (limite_.vacia) return LejaniaDe(i) > d_ - holgura_;
    for (const Caja* c : {&cajasGlifo_[i], &cajasEtiqueta_[i]})
        if (!c->vacia && (c->x1 < limite_.x1 + holgura_ || c->y1 < limite_.y1 + holgura_ ||
                          c->x2 > limite_.x2 - holgura_ || c->y2 > limite_.y2 - holgura_))
            return true;
    return false;
}

// Whether two points near each other at about one radius stand round the
// wheel in the other order than their longitudes, or their labels in the
// other order than their glyphs.
bool AnilloDePlanetas::OrdenTrocado(int i, int j) const {
    const Caja &ei = cajasEtiqueta_[i], &ej = cajasEtiqueta_[j];
    auto angulo = [&](const Caja& c) { return std::atan2(cy_ - (c.y1 + c.y2) / 2.0, (c.x1 + c.x2) / 2.0 - cx_); };
    auto radio = [&](const Caja& c) { return std::hypot((c.x1 + c.x2) / 2.0 - cx_, (c.y1 + c.y2) / 2.0 - cy_); };
    const Caja &gi = cajasGlifo_[i], &gj = cajasGlifo_[j];
    const double dg = DiferenciaAngulos(angulo(gj), angulo(gi)), de = DiferenciaAngulos(angulo(ej), angulo(ei));
    const double r = radio(gi);
    // The band is the taller glyph's, so that either point placed last sees the pair alike.
    if (std::fabs(r - radio(gj)) >= std::max(gi.y2 - gi.y1, gj.y2 - gj.y1) || std::fabs(dg) >= std::numbers::pi / 4)
        return false;
    // Glyphs along one circle in the order of their longitudes, labels in their glyphs' order.
    const double dv = DiferenciaAngulos(LongitudAngulo(j), LongitudAngulo(i));
    const bool etiquetas = !ei.vacia && !ej.vacia;
    return (dg * dv < 0 && std::fabs(dv) > 1e-9 && std::fabs(dg) * r > 1) ||
           (etiquetas && dg * de < 0 && std::fabs(de) * r > 1);
}

// The clear place for point i nearest its true longitude at radius
// `preferido`: along the ring as far as `giro` either way (a pixel along the
// ring counts as two along the radius), within its house where it has room,
// with a leader line where it stands off its longitude. False, the point
// where it was tried last, when there is none.
bool AnilloDePlanetas::BuscarSitio(int i, double preferido, double giro) {
    struct Candidato {
        double coste;
        double radio;
        double angulo;
        bool otro;
    };
    const double theta = LongitudAngulo(i);
    // Steps of the gap's width, coarser where the ring is large for it: at
    // most 40 radii and 240 places along the ring either way.
    const double paso = std::max({1.0, double(holgura_), (alcance_ - r0_) / 40.0});
    std::vector<Candidato> candidatos;
    for (double r = r0_ + paso; r < alcance_; r += paso) {
        const double delta = std::max(paso / r, giro / 240);
        const int pasos = int(giro / delta);
        for (int s = -pasos; s <= pasos; ++s) {
            // Where the glyph's anchor already stands out of the figure's box, nothing of it fits.
            if (!limite_.vacia) {
                const TPunto P = Polar(cx_, cy_, std::cos(theta + s * delta), std::sin(theta + s * delta), r);
                if (P.x < limite_.x1 + holgura_ || P.x > limite_.x2 - holgura_ || P.y < limite_.y1 + holgura_ ||
                    P.y > limite_.y2 - holgura_)
                    continue;
            }
            for (bool otro : {false, true}) {
                if (otro && textos_[i].grados.empty()) continue;
                // Out of its house only where the house has no room.
                const double fuera = FueraDeSuCasa(theta, theta + s * delta) ? 8.0 * paso_ : 0.0;
                candidatos.push_back(
                    {std::fabs(r - preferido) + 2.0 * std::abs(s) * paso + otro * paso_ / 2.0 + fuera, r, theta + s * delta, otro});
            }
        }
    }
    std::stable_sort(candidatos.begin(), candidatos.end(),
                     [](const Candidato& a, const Candidato& b) { return a.coste < b.coste; });
    for (const Candidato& c : candidatos) {
        Colocar(i, c.radio, c.angulo, c.otro);
        guia_[i] = NecesitaGuia(i);
        if (Libre(i)) {
            sinOrden_[i] = ordenLibre_;
            return true;
        }
    }
    guia_[i] = 0;
    return false;
}

// Levels, then moves along the ring: each point, in list order, at its true
// longitude on the first level from its crowding level out where it is
// clear, or else at the radius nearest that level where it is; the points
// that find none there, after them, at the clear place nearest their true
// longitude, moved along the ring (a pixel along the ring counts as two
// along the radius), within their house where it has room, with a leader
// line. More levels move the
// base inward, so the placing is repeated until the count holds. False when
// a point found no clear place.
bool AnilloDePlanetas::DisponerEnNiveles(double escala, bool ultimoRecurso) {
    PrepararFuentes(escala);
    repartidos_ = false;
    L_ = L0_;
    bool todos = true;
    struct Candidato {
        double coste;
        double radio;
        double angulo;
        bool otro;
    };
    // The first of the candidates where point i stands clear.
    auto probar = [&](int i, std::vector<Candidato>& candidatos, bool desplazados) {
        std::stable_sort(candidatos.begin(), candidatos.end(),
                         [](const Candidato& a, const Candidato& b) { return a.coste < b.coste; });
        for (const Candidato& c : candidatos) {
            Colocar(i, c.radio, c.angulo, c.otro);
            guia_[i] = desplazados && NecesitaGuia(i);
            if (Libre(i)) return true;
        }
        guia_[i] = 0;
        return false;
    };
    const double paso = std::max(1, holgura_);
    std::vector<int> primeros;
    int ronda = 0;
    for (int intento = 0; intento < 8; ++intento) {
        const int base = R(((L_ - 0.5) * r0_ + 0.5 * d_) / L_);
        const int arriba = std::max(0, (d_ - base) / std::max(1, paso_));
        std::fill(colocado_.begin(), colocado_.end(), 0);
        std::fill(guia_.begin(), guia_.end(), 0);
        std::vector<int> pendientes;
        // The points that found no place in the round before go first.
        for (int i : primeros) pendientes.push_back(i);
        for (int i = 0; i < n_; ++i) {
            if (std::find(primeros.begin(), primeros.end(), i) != primeros.end()) {
                puntos_[i].Nivel = ContarVecinosGlifo(puntos_, i, kSeparacionGlifos);
                continue;
            }
            TPuntoFigura& p = puntos_[i];
            p.Nivel = ContarVecinosGlifo(puntos_, i, kSeparacionGlifos);
            const double theta = LongitudAngulo(i);
            // Composition "P" keeps every point on the first level.
            if (sinCompuestos_) {
                Colocar(i, base, theta, false);
                colocado_[i] = 1;
                continue;
            }
            // The levels from its own out, then any radius of the ring, the nearest its level first.
            const double preferido = base + std::min(p.Nivel, arriba) * paso_;
            std::vector<Candidato> candidatos;
            for (int k = std::min(p.Nivel, arriba); k <= arriba; ++k)
                for (bool otro : {false, true}) candidatos.push_back({k * 1e-3 + otro * 1e-4, double(base + k * paso_), theta, otro});
            const double fino = std::max(paso, (alcance_ - r0_) / 80.0);
            for (double r = r0_ + fino; r < alcance_; r += fino)
                for (bool otro : {false, true})
                    candidatos.push_back({1 + std::fabs(r - preferido) + otro * paso_ / 2.0, r, theta, otro});
            if (textos_[i].grados.empty()) std::erase_if(candidatos, [](const Candidato& c) { return c.otro; });
            if (probar(i, candidatos, false)) {
                colocado_[i] = 1;
                p.Nivel = std::max(0, int(std::lround((p.Radio - base) / std::max(1, paso_))));
            } else {
                pendientes.push_back(i);
            }
        }
        todos = true;
        std::vector<int> sinSitio;
        for (int i : pendientes) {
            TPuntoFigura& p = puntos_[i];
            const double theta = LongitudAngulo(i);
            const double preferido = base + std::min(p.Nivel, arriba) * paso_;
            // A quarter of the ring either way; in the last round, the whole ring.
            if (BuscarSitio(i, preferido, ronda >= 3 ? std::numbers::pi : std::numbers::pi / 2)) {
                colocado_[i] = 1;
                p.Nivel = std::max(0, int(std::lround((p.Radio - base) / std::max(1, paso_))));
            } else {
                Colocar(i, preferido, theta, false);
                todos = false;
                sinSitio.push_back(i);
            }
        }
        // Placed first, a point that found no room may find it: a few rounds.
        if (!todos && ronda < 3) {
            for (int i : sinSitio)
                if (std::find(primeros.begin(), primeros.end(), i) == primeros.end()) primeros.push_back(i);
            ++ronda;
            --intento;
            continue;
        }
        // At the smallest sizes, a point that has no room for its glyph and
        // degrees anywhere is drawn without its degrees rather than with them
        // by another glyph.
        // Again while points still find no room and have degrees to leave
        // out: the room their labels freed may go to others.
        if (!todos && ronda >= 3 && ronda < 3 + n_ && ultimoRecurso) {
            bool quitadas = false;
            for (int i : sinSitio)
                if (!textos_[i].grados.empty()) {
                    textos_[i] = Etiqueta{};
                    quitadas = true;
                }
            if (quitadas) {
                ++ronda;
                --intento;
                continue;
            }
        }
        int mayor = 0;
        for (int i = 0; i < n_; ++i) mayor = std::max(mayor, puntos_[i].Nivel);
        const int nuevo = Niveles(mayor + 1);
        if (nuevo <= L_) break;
        L_ = nuevo;
    }
    std::fill(colocado_.begin(), colocado_.end(), 1);
    // Last of all, a point left against another leaves out its degrees,
    // and then the other its own: a glyph without its degrees reads true,
    // degrees under or by another glyph do not.
    if (!todos && ultimoRecurso)
        for (int i = 0; i < n_; ++i) {
            if (Libre(i)) continue;
            if (!textos_[i].grados.empty()) {
                textos_[i] = Etiqueta{};
                Colocar(i, puntos_[i].Radio, mostradas_[i], otro_[i]);
                if (Libre(i)) continue;
            }
            for (int j = 0; j < n_; ++j)
                if (j != i && !textos_[j].grados.empty() && !Apartados(i, j)) {
                    textos_[j] = Etiqueta{};
                    Colocar(j, puntos_[j].Radio, mostradas_[j], otro_[j]);
                }
        }
    return todos;
}

// Every point on one circle, each house's points set out along the ring
// within the house wide enough that no two glyphs or labels meet, the circle
// as far out as the boxes allow so that the leader lines have room below
// them. False when the ring cannot hold them so at this scale.
bool AnilloDePlanetas::DisponerAlrededor(double escala) {
    PrepararFuentes(escala);
    for (TPuntoFigura& p : puntos_) p.Nivel = 0;
    L_ = Niveles(1);
    double radio = 0.5 * (r0_ + d_);
    // The widest point along the ring, glyph and label together.
    double ancho = 0;
    for (int i = 0; i < n_; ++i) {
        Colocar(i, radio, LongitudAngulo(i), false);
        Caja c = cajasGlifo_[i];
        if (!cajasEtiqueta_[i].vacia)
            c.Anotar(cajasEtiqueta_[i].x1, cajasEtiqueta_[i].y1, cajasEtiqueta_[i].x2, cajasEtiqueta_[i].y2);
        const double tx = std::sin(mostradas_[i]), ty = std::cos(mostradas_[i]);
        double bajo = 1e9, alto = -1e9;
        for (int x : {c.x1, c.x2})
            for (int y : {c.y1, c.y2}) {
                const double u = x * tx + y * ty;
                bajo = std::min(bajo, u);
                alto = std::max(alto, u);
            }
        ancho = std::max(ancho, alto - bajo);
    }
    int margenMarcas = 0;
    for (const TMarcaEje& m : marcas_) margenMarcas = std::max(margenMarcas, m.Margen);
    std::vector<double> angulos(n_);
    for (int i = 0; i < n_; ++i) angulos[i] = LongitudAngulo(i);
    std::fill(guia_.begin(), guia_.end(), 1);
    std::fill(colocado_.begin(), colocado_.end(), 1);
    repartidos_ = true;
    // A ring with no width, or turned inside out, holds nothing so.
    if (!(radio > 0) || !(d_ > r0_)) return false;
    // How far a point's boxes reach in or out from its radius.
    double hondo = 0;
    for (int i = 0; i < n_; ++i) {
        const double c = std::cos(mostradas_[i]), se = std::sin(mostradas_[i]);
        for (const Caja* k : {&cajasGlifo_[i], &cajasEtiqueta_[i]})
            if (!k->vacia)
                for (int x : {k->x1, k->x2})
                    for (int y : {k->y1, k->y2})
                        hondo = std::max(hondo, std::fabs((x - cx_) * c - (y - cy_) * se - radio));
    }
    // Each circle from as far out as the ring allows inward, to the first
    // where every point is clear; on each only the cusps' lines and marks
    // that reach it part it (past the ring's circle, in the figure's box,
    // only the angles' arrows do). Wider gaps between the points when no
    // circle holds them.
    for (double factor = 1.0; factor < 2.5; factor *= 1.1) {
        bool cabe = false;
        for (double r = alcance_ - holgura_; r > r0_; r -= holgura_) {
            const double separacion = factor * (ancho + separacion_) / r;
            if (separacion * n_ >= 2 * std::numbers::pi) break;
            cabe = true;
            std::vector<double> cortes;
            const double banda = hondo + margenMarcas + 2 * holgura_;
            for (std::size_t k = 0; k < cortes_.size(); ++k)
                if (alcanceCortes_[k].second >= r - banda && alcanceCortes_[k].first <= r + banda)
                    cortes.push_back(cortes_[k]);
            const double margen = (ancho / 2 + margenMarcas + 2 * holgura_) / r;
            const std::vector<double> mostradas = Repartir(angulos, separacion, cortes, margen);
            if (mostradas.empty()) continue;
            for (int i = 0; i < n_; ++i) Colocar(i, r, mostradas[i], false);
            bool fuera = false;
            for (int i = 0; i < n_ && !fuera; ++i) fuera = Fuera(i);
            if (fuera) continue;
            bool libres = true;
            for (int i = 0; i < n_ && libres; ++i) libres = Libre(i);
            if (libres) return true;
            // Nearer the inner edge there is less room for the leader lines.
            bool bajos = false;
            for (int i = 0; i < n_ && !bajos; ++i) bajos = CercaniaDe(i) < r0_ + 3 * holgura_;
            if (bajos) break;
        }
        if (!cabe) break;
    }
    repartidos_ = false;
    return false;
}

void AnilloDePlanetas::Disponer() {
    // Crowded points that find no clear place shrink the glyphs and labels
    // together, down to sizes that stay readable.
    const double inicial = escala_;
    bool todos = false;
    for (int intento = 0; intento < 8; ++intento) {
        const bool menor = !escalaFija_ && tamanoSimbolos_ * escala_ * 0.85 >= 9 && tamanoEtiquetas_ * escala_ * 0.85 >= 7;
        todos = DisponerEnNiveles(escala_, !menor || intento == 7);
        if (todos || !menor) break;
        escala_ *= 0.85;
    }
    // Still without: set the points out along the ring, at the largest scale
    // that holds them; failing that the levels as they came. The passes are
    // counted too: a ring with no width leaves both scales at 0, and 0 x 0.85
    // never drops below 0.
    if (!todos && !sinCompuestos_ && n_ > 1) {
        constexpr int kPasadas = 12;  // 0.85^12: past the 8 shrinkings of the levels above
        double escala = inicial;
        bool repartidos = false;
        for (int pasada = 0; pasada < kPasadas && escala >= escala_ * 0.999; ++pasada, escala *= 0.85) {
            if ((repartidos = DisponerAlrededor(escala))) {
                escala_ = escala;
                break;
            }
            if (escalaFija_) break;
        }
        if (!repartidos) DisponerEnNiveles(escala_, true);
        // Last, a point still against another, a mark or a text goes without
        // its degrees to the clear place nearest its longitude anywhere round
        // the ring, with a leader line, its glyph's order among the others
        // given up: a glyph led from its longitude reads true, one over
        // another does not.
        for (int i = 0; i < n_ && !repartidos; ++i) {
            if (Libre(i)) continue;
            const int antes = Trabados();
            const Estado e = Guardar(i);
            textos_[i] = Etiqueta{};
            ordenLibre_ = true;
            const bool libre = BuscarSitio(i, e.radio, std::numbers::pi);
            ordenLibre_ = false;
            if (libre && Trabados() < antes) continue;
            Restaurar(i, e);
        }
        // Two points stuck together near one longitude, where neither can
        // move alone (the leader of one would run through the other's
        // glyph): both go, one and then the other, each without its degrees.
        for (int i = 0; i < n_ && !repartidos; ++i) {
            if (Libre(i)) continue;
            for (int j = 0; j < n_; ++j) {
                if (j == i || Apartados(i, j)) continue;
                if (MoverJuntos(j, i) || MoverJuntos(i, j)) break;
            }
        }
        for (int i = 0; i < n_ && !repartidos; ++i)
            if (!Libre(i)) ReponerGrupo(i);
    }
    l_.Font = simbolos_;
    NivelesGlifos = L_;
}

AnilloDePlanetas::Estado AnilloDePlanetas::Guardar(int i) const {
    return Estado{puntos_[i].Radio, mostradas_[i], bool(otro_[i]), guia_[i], sinOrden_[i], textos_[i]};
}
void AnilloDePlanetas::Restaurar(int i, const Estado& e) {
    textos_[i] = e.etiqueta;
    guia_[i] = e.guia;
    sinOrden_[i] = e.sinOrden;
    Colocar(i, e.radio, e.theta, e.otro);
}

// Points a and then b moved without their degrees to the clear places
// nearest their longitudes round the ring, a first as if b were not there;
// kept where both stand clear and fewer points are stuck than before.
bool AnilloDePlanetas::MoverJuntos(int a, int b) {
    const int antes = Trabados();
    const Estado ea = Guardar(a), eb = Guardar(b);
    ordenLibre_ = true;
    textos_[a] = textos_[b] = Etiqueta{};
    colocado_[b] = 0;
    const bool libreA = BuscarSitio(a, ea.radio, std::numbers::pi);
    colocado_[b] = 1;
    const bool libres = libreA && BuscarSitio(b, eb.radio, std::numbers::pi) && Libre(a);
    ordenLibre_ = false;
    if (libres && Trabados() < antes) return true;
    Restaurar(a, ea);
    Restaurar(b, eb);
    return false;
}

// A crowd where point i is still stuck: i and its neighbours along the ring
// (longitudes within five glyphs' widths of one another, chained while the
// crowd holds fewer than twelve) taken up and set down again one by one, in
// longitude order from either end and with the stuck points first, each at
// the clear place nearest its longitude (with its degrees where they fit)
// while the start of the leaders still to come stays free; the order that
// leaves fewest points stuck is kept, where it leaves fewer than before.
void AnilloDePlanetas::ReponerGrupo(int i) {
    const double ti = LongitudAngulo(i);
    const double ventana = 5.0 * (tamanoSimbolos_ * escala_ + separacion_) / (0.5 * (r0_ + d_));
    const double largo = 1.5 * tamanoSimbolos_ * escala_;
    std::vector<std::pair<double, int>> grupo{{0.0, i}};
    for (std::size_t k = 0; k < grupo.size() && grupo.size() < 12; ++k)
        for (int j = 0; j < n_; ++j) {
            const double dj = DiferenciaAngulos(LongitudAngulo(j), ti);
            if (std::fabs(dj - grupo[k].first) < ventana &&
                std::none_of(grupo.begin(), grupo.end(), [j](const auto& g) { return g.second == j; }))
                grupo.push_back({dj, j});
        }
    std::sort(grupo.begin(), grupo.end());
    std::vector<Estado> antes;
    for (const auto& g : grupo) antes.push_back(Guardar(g.second));
    // In longitude order from either end, and the stuck points first.
    const std::size_t n = grupo.size();
    std::vector<std::vector<std::size_t>> ordenes(3);
    for (std::size_t k = 0; k < n; ++k) {
        ordenes[0].push_back(k);
        ordenes[1].push_back(n - 1 - k);
    }
    for (bool trabado : {true, false})
        for (std::size_t k = 0; k < n; ++k)
            if (Libre(grupo[k].second) != trabado) ordenes[2].push_back(k);
    const int trabados = Trabados();
    int mejor = trabados;
    std::vector<Estado> elegido;
    for (const std::vector<std::size_t>& orden : ordenes) {
        for (const auto& g : grupo) colocado_[g.second] = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const int j = grupo[orden[k]].second;
            const Estado& e = antes[orden[k]];
            // The points still to come keep the start of their leaders free.
            reservas_.clear();
            for (std::size_t m = k + 1; m < n; ++m) {
                const double t = LongitudAngulo(grupo[orden[m]].second);
                reservas_.push_back({Polar(cx_, cy_, std::cos(t), std::sin(t), r0_),
                                     Polar(cx_, cy_, std::cos(t), std::sin(t), std::min<double>(d_, r0_ + largo))});
            }
            ordenLibre_ = textos_[j].grados.empty();
            bool libre = BuscarSitio(j, e.radio, std::numbers::pi);
            if (!libre && !textos_[j].grados.empty()) {
                textos_[j] = Etiqueta{};
                ordenLibre_ = true;
                libre = BuscarSitio(j, e.radio, std::numbers::pi);
            }
            ordenLibre_ = false;
            if (!libre) Restaurar(j, e);
            colocado_[j] = 1;
        }
        reservas_.clear();
        if (const int quedan = Trabados(); quedan < mejor) {
            mejor = quedan;
            elegido.clear();
            for (const auto& g : grupo) elegido.push_back(Guardar(g.second));
        }
        for (std::size_t k = 0; k < grupo.size(); ++k) Restaurar(grupo[k].second, antes[k]);
    }
    for (std::size_t k = 0; k < elegido.size(); ++k) Restaurar(grupo[k].second, elegido[k]);
}

void AnilloDePlanetas::Adoptar(const AnilloDePlanetas& mil, double f) {
    crecido_ = true;
    escala_ = inicial_ * mil.Proporcion();
    PrepararFuentes(escala_);
    // The degrees left out there are left out here.
    for (int i = 0; i < n_ && i < mil.n_; ++i)
        if (mil.textos_[i].grados.empty()) textos_[i] = Etiqueta{};
    AjustarGlifosCrecidos(mil, f);
    L_ = mil.L_;
    repartidos_ = mil.repartidos_;
    for (int i = 0; i < n_ && i < mil.n_; ++i) {
        puntos_[i].Nivel = mil.puntos_[i].Nivel;
        guia_[i] = mil.guia_[i];
        sinOrden_[i] = mil.sinOrden_[i];
        Colocar(i, mil.puntos_[i].Radio * f, mil.mostradas_[i], mil.otro_[i]);
    }
    std::fill(colocado_.begin(), colocado_.end(), 1);
    // The larger page's own letters, whose hinted widths do not grow in step,
    // may bring a point against another, a mark or a text: the point moves
    // with its label along its radius, less than half a letter's height, so
    // that the page stays the 1000-pixel page grown.
    if (sinGlifos_ || sinCompuestos_) return;
    for (int i = 0; i < n_; ++i) {
        if (Libre(i)) continue;
        const double radio = puntos_[i].Radio, theta = mostradas_[i];
        const int tope = std::max(1, R(0.5 * std::max(cajasGlifo_[i].y2 - cajasGlifo_[i].y1, textos_[i].alto)));
        bool libre = false;
        for (int d = 1; d <= tope && !libre; ++d)
            for (int signo : {1, -1}) {
                Colocar(i, radio + signo * d, theta, otro_[i]);
                if ((libre = Libre(i))) break;
            }
        // Else as little along the ring (with a leader line where that takes
        // the glyph off its longitude), or both ways, as far as three times
        // that.
        const bool guia = guia_[i];
        for (int d = 1; d <= tope && !libre && radio > 0; ++d)
            for (int signo : {1, -1}) {
                Colocar(i, radio, theta + signo * d / radio, otro_[i]);
                guia_[i] = guia || NecesitaGuia(i);
                if ((libre = Libre(i))) break;
            }
        for (int d = 1; d <= 3 * tope && !libre && radio > 0; ++d)
            for (int a = -d; a <= d && !libre; ++a)
                for (int signo : {1, -1}) {
                    Colocar(i, radio + signo * (d - std::abs(a)), theta + a / radio, otro_[i]);
                    guia_[i] = guia || NecesitaGuia(i);
                    if ((libre = Libre(i))) break;
                }
        if (!libre) {
            guia_[i] = guia;
            Colocar(i, radio, theta, otro_[i]);
        }
    }
    // A point no small move clears takes its crowd with it, set down again.
    for (int i = 0; i < n_; ++i)
        if (!Libre(i)) ReponerGrupo(i);
}

// The glyphs' font grown from the 1000-pixel ring's so that the glyphs come
// out as that page's grown (see TamanoGlifosCrecido): the ring's size grown
// was rounded already, and each glyph rounds its own enlargement again.
void AnilloDePlanetas::AjustarGlifosCrecidos(const AnilloDePlanetas& mil, double f) {
    if (simbolos_.Height != 0 || mil.simbolos_.Height != 0) return;
    std::string letras;
    for (int i = 0; i < n_; ++i)
        if (puntos_[i].Codigo.size() == 1) letras += puntos_[i].Codigo[0];
    const int tamano = TamanoGlifosCrecido(letras, mil.simbolos_.Size, f, simbolos_.Size);
    if (tamano == simbolos_.Size) return;
    simbolos_.FijarSize(tamano);
    l_.Font = simbolos_;
    for (auto& r : relGlifo_) r.reset();
}

// Composition "L": a radial line from the centre to each point, past its
// glyph, or to the ring's inner edge where a leader line goes on.
void AnilloDePlanetas::DibujarRadios() {
    if (!radios_) return;
    const TPluma pluma = l_.Pen;
    l_.Pen.Ancho = DecimasMmAPixeles(3);
    l_.Pen.Color = ColorDeDispositivo(0);
    l_.Pen.Estilo = EstiloPluma::Solida;
    for (int i = 0; i < n_; ++i) {
        const TPuntoFigura& p = puntos_[i];
        const double theta = LongitudAngulo(i);
        const double radio = guia_[i] ? r0_ : 1.07 * p.Radio;
        const TPunto F = Polar(cx_, cy_, std::cos(theta), std::sin(theta), radio);
        l_.MoveTo(cx_, cy_);
        l_.LineTo(F.x, F.y);
    }
    l_.Pen = pluma;
}

// Points moved off their true longitude: a short tick at the true longitude
// on the ring's inner edge, then a line in the point's colour to below its glyph.
void AnilloDePlanetas::DibujarGuias() {
    const TPluma pluma = l_.Pen;
    l_.Pen.Ancho = 1;
    l_.Pen.Estilo = EstiloPluma::Solida;
    for (int i = 0; i < n_; ++i) {
        TPunto A, B, C;
        if (!guia_[i] || !Guia(i, A, B, C)) continue;
        l_.Pen.Color = ColorDeDispositivo(ColorDeSimbolo("b", puntos_[i].Codigo));
        l_.MoveTo(A.x, A.y);
        l_.LineTo(B.x, B.y);
        l_.LineTo(C.x, C.y);
    }
    l_.Pen = pluma;
}

void AnilloDePlanetas::DibujarLosGlifos() {
    l_.Font = simbolos_;
    for (int i = 0; i < n_; ++i) {
        TPuntoFigura& p = puntos_[i];
        if (sinGlifos_) continue;
        if (sinCompuestos_ && !p.Codigo.empty() && kCompuestos.find(p.Codigo[0]) != std::string_view::npos)
            continue;
        const TPunto P = posiciones_[i];
        FuenteDeGlifo(i);
        DibujarGlifos(p.Codigo, P.x, P.y, NormalizarRadianes(mostradas_[i]), -1, p.SemiAncho, p.SemiAlto, l_);
    }
    l_.Font = simbolos_;
}

void AnilloDePlanetas::DibujarEtiquetas() {
    if (!conEtiquetas_) return;
    for (int i = 0; i < n_; ++i) {
        const Etiqueta& t = textos_[i];
        if (t.grados.empty()) continue;
        l_.Font = etiqueta_;
        l_.Fondo = ModoFondo::Transparente;
        // The point's hue, dark enough to read on the page (a pale cyan or lime
        // degree is lost on white); the glyph keeps the design's own shade.
        l_.Font.Color = ColorDeDispositivo(ColorLegibleSobre(ColorDeSimbolo("b", puntos_[i].Codigo)));
        const Caja& c = cajasEtiqueta_[i];
        l_.Font.Negrita = true;
        l_.TextOut(c.x1, c.y1 + (t.alto - l_.TextHeight(t.grados)) / 2, t.grados);
        l_.Font.Negrita = false;
        l_.TextOut(c.x1 + t.anchoGrados, c.y1 + (t.alto - l_.TextHeight(t.minutos)) / 2, t.minutos);
    }
    l_.Font.Negrita = false;
}

void AnilloDePlanetas::Dibujar() {
    DibujarRadios();
    DibujarGuias();
    DibujarLosGlifos();
    DibujarEtiquetas();
}

}  // namespace

void DibujarAnilloPlanetas(int cx, int cy, int r0, Lienzo& lienzo, int tamanoEtiquetas, int tamanoSimbolos,
                           std::span<TPuntoFigura> puntos, double rho, int d, std::span<const TMarcaEje> ejes,
                           std::span<const TRect> textos, double alturaEtiquetas, const TAnilloEnPaginaDeMil* enMil,
                           TRect limite, std::vector<TRect>* cajas, std::span<const TRect> interiores) {
    AnilloDePlanetas anillo(cx, cy, r0, d, rho, lienzo, tamanoEtiquetas, tamanoSimbolos, puntos, ejes, textos,
                            alturaEtiquetas, limite, interiores);
    const double f = EscalaSobrePaginaDeMil();
    if (f <= 1.001 || puntos.empty()) {
        anillo.Disponer();
        GeometriaFigura.PuntosTrabados += anillo.Trabados();
        anillo.Dibujar();
        anillo.Cajas(cajas);
        return;
    }
    // Without the wheel's own 1000-pixel ring, this one shrunk and rounded.
    auto mil = [f](double v) { return static_cast<int>(std::lround(v / f)); };
    TAnilloEnPaginaDeMil propio;
    if (!enMil) {
        propio = {mil(cx),          mil(cy), mil(r0), mil(d), std::max(1, mil(tamanoEtiquetas)),
                  std::max(1, mil(tamanoSimbolos)), alturaEtiquetas / f, {}, {}};
        if (limite.Right > limite.Left)
            propio.Limite = {mil(limite.Left), mil(limite.Top), mil(limite.Right), mil(limite.Bottom)};
        for (const TMarcaEje& e : ejes) {
            TMarcaEje m = e;
            for (TPunto& p : m.Contorno) p = {mil(p.x), mil(p.y)};
            m.Margen = mil(m.Margen);
            propio.Ejes.push_back(std::move(m));
        }
        enMil = &propio;
    }
    const TAnilloEnPaginaDeMil& m = *enMil;
    // The page's texts that reach into the ring, where they stand from its
    // centre there.
    std::vector<TRect> textosMil(textos.begin(), textos.end()), interioresMil(interiores.begin(), interiores.end());
    for (std::vector<TRect>* v : {&textosMil, &interioresMil})
        for (TRect& r : *v)
            r = {m.Cx + mil(r.Left - cx), m.Cy + mil(r.Top - cy), m.Cx + mil(r.Right - cx), m.Cy + mil(r.Bottom - cy)};
    std::vector<TPuntoFigura> copia(puntos.begin(), puntos.end());
    const TFuente fuente = lienzo.Font;
    std::optional<AnilloDePlanetas> anilloMil;
    {
        // With that page's device lengths and letter floors.
        ComoPaginaDeMil como;
        anilloMil.emplace(m.Cx, m.Cy, m.R0, m.D, rho, lienzo, m.TamanoEtiquetas, m.TamanoSimbolos, copia, m.Ejes,
                          textosMil, m.AlturaEtiquetas, m.Limite, interioresMil);
        anilloMil->Disponer();
    }
    lienzo.Font = fuente;
    anillo.Adoptar(*anilloMil, f);
    // Where the larger page's own letters leave a point against another
    // that no small move clears, that page's ring is laid out afresh: read
    // true before grown alike.
    // A crowded ring the 1000-pixel page could not clear either keeps the
    // layout, of the two, that leaves fewer points against others.
    if (const int trabados = anillo.Trabados();
        trabados > 0 && !Tiene(ComposicionRueda, 'O') && !Tiene(ComposicionRueda, 'P')) {
        const std::vector<TPuntoFigura> adoptados(puntos.begin(), puntos.end());
        std::copy(copia.begin(), copia.end(), puntos.begin());
        AnilloDePlanetas nuevo(cx, cy, r0, d, rho, lienzo, tamanoEtiquetas, tamanoSimbolos, puntos, ejes, textos,
                               alturaEtiquetas, limite, interiores);
        nuevo.Disponer();
        if (const int quedan = nuevo.Trabados(); quedan < trabados) {
            GeometriaFigura.PuntosTrabados += quedan;
            nuevo.Dibujar();
            nuevo.Cajas(cajas);
            return;
        }
        std::copy(adoptados.begin(), adoptados.end(), puntos.begin());
    }
    GeometriaFigura.PuntosTrabados += anillo.Trabados();
    anillo.Dibujar();
    anillo.Cajas(cajas);
}

#include "chartdrawing/anilloplanetas.h"

#include <algorithm>
#include <cmath>
#include <functional>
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

// Display longitudes for points at `longitudes` (degrees) that must stand at
// least `separacion` degrees apart along the ring: each crowded group is set
// out evenly, centred on the mean of its true longitudes, and groups that
// then meet are joined. Empty when the ring cannot hold them all.
std::vector<double> Repartir(const std::vector<double>& longitudes, double separacion) {
    const int n = int(longitudes.size());
    if (n == 0 || n * separacion >= 360.0) return {};
    std::vector<int> orden(n);
    for (int i = 0; i < n; ++i) orden[i] = i;
    std::sort(orden.begin(), orden.end(), [&](int a, int b) {
        return NormalizarGrados(longitudes[a]) < NormalizarGrados(longitudes[b]);
    });
    struct Grupo {
        std::vector<int> puntos;
        std::vector<double> angulos;  // true longitudes, unwrapped within the group
        double centro = 0;
        double Inicio(double sep) const { return centro - (int(puntos.size()) - 1) * sep / 2; }
        double Fin(double sep) const { return centro + (int(puntos.size()) - 1) * sep / 2; }
    };
    std::vector<Grupo> grupos;
    for (int i : orden) {
        const double a = NormalizarGrados(longitudes[i]);
        grupos.push_back({{i}, {a}, a});
    }
    for (int vuelta = 0; vuelta < n * n + 1 && grupos.size() > 1; ++vuelta) {
        bool unidos = false;
        for (std::size_t g = 0; g < grupos.size() && !unidos; ++g) {
            const std::size_t s = (g + 1) % grupos.size();
            const double giro = s == 0 ? 360.0 : 0.0;  // the first group seen after the last
            if (grupos[g].Fin(separacion) + separacion <= grupos[s].Inicio(separacion) + giro + 1e-9) continue;
            Grupo& a = grupos[g];
            for (std::size_t k = 0; k < grupos[s].puntos.size(); ++k) {
                a.puntos.push_back(grupos[s].puntos[k]);
                a.angulos.push_back(grupos[s].angulos[k] + giro);
            }
            double suma = 0;
            for (double x : a.angulos) suma += x;
            a.centro = suma / a.angulos.size();
            grupos.erase(grupos.begin() + s);
            unidos = true;
        }
        if (!unidos) break;
    }
    std::vector<double> r(n);
    for (const Grupo& g : grupos)
        for (std::size_t k = 0; k < g.puntos.size(); ++k)
            r[g.puntos[k]] = NormalizarGrados(g.Inicio(separacion) + k * separacion);
    return r;
}

// The planet ring of one call: the sizes it draws with and where each
// point's glyph and label stand. Points are first stacked outward in
// crowding levels; where the levels would run past the ring even with the
// smallest readable sizes, the crowded points are set out along the ring
// instead, each joined to its true longitude by a leader line.
class AnilloDePlanetas {
public:
    AnilloDePlanetas(int cx, int cy, int r0, int d, double rho, Lienzo& lienzo, int tamanoEtiquetas,
                     int tamanoSimbolos, std::span<TPuntoFigura> puntos, std::span<const TMarcaEje> marcas,
                     std::span<const TRect> textosPagina, double alturaEtiquetas)
        : cx_(cx), cy_(cy), r0_(r0), d_(d), rho_(rho), l_(lienzo), tamanoEtiquetas_(tamanoEtiquetas),
          tamanoSimbolos_(tamanoSimbolos), alturaEtiquetas_(alturaEtiquetas), puntos_(puntos), marcas_(marcas), n_(int(puntos.size())),
          textos_(puntos.size()),
          cajasGlifo_(puntos.size()), cajasEtiqueta_(puntos.size()), posiciones_(puntos.size()),
          mostradas_(puntos.size()), corridas_(puntos.size()) {
        for (const TRect& r : textosPagina)
            if (r.Right > r.Left && r.Bottom > r.Top) textosPagina_.push_back({r.Left, r.Top, r.Right, r.Bottom, false});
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
    // its glyph it took there.
    void Adoptar(const AnilloDePlanetas& mil, double f);
    void AjustarGlifosCrecidos(const AnilloDePlanetas& mil, double f);
    void Despejar(double parteDeAlto);
    double Proporcion() const { return inicial_ > 0 ? escala_ / inicial_ : 1.0; }
    void Dibujar();

private:
    int Niveles(int L) const;
    double EscalaInicial();
    void PrepararFuentes(double escala);
    double LongitudAngulo(int i) const { return Radianes(180.0 + puntos_[i].Longitud - rho_); }
    void FuenteDeGlifo(int i);
    void Colocar(int i, double radio, double theta);
    Caja CajaEtiqueta(int i, double tx, double ty) const;
    bool TocaMarca(const Caja& c, bool glifo, bool casas = false) const;
    bool TocaEjes(int i) const { return TocaMarca(cajasEtiqueta_[i], false) || TocaMarca(cajasGlifo_[i], true); }
    bool TocaTexto(const Caja& c) const;
    bool TocaTextos(int i) const { return TocaTexto(cajasGlifo_[i]) || TocaTexto(cajasEtiqueta_[i]); }
    bool Apartar(int i, double radio, double suelo, const std::function<bool()>& choca);
    void EvitarCasas(int i, double radio, double suelo, const std::function<bool()>& choca);
    double CercaniaDe(int i) const;
    bool Chocan(int i, int j) const;
    bool Estorbado(int i) const;
    double Alcance() const;
    double Cercania() const;
    double DisponerEnNiveles(double escala);
    bool DisponerAlrededor(double escala);
    void DibujarRadios();
    void DibujarGuias();
    TPunto FinDeGuia(int i, TPunto B) const;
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
    const int n_;
    bool etiquetasPedidas_ = false, conEtiquetas_ = false, escalaFija_ = false, sinGlifos_ = false,
         sinCompuestos_ = false, radios_ = false;
    int L0_ = 1, L_ = 1;
    double escala_ = 1.0, inicial_ = 1.0;
    int paso_ = 1, holgura_ = 1;  // level step and the gap kept between boxes, pixels
    bool repartidos_ = false;     // set out along the ring, with leader lines
    double radioGuias_ = 0;       // where the leader lines end, below every box
    std::vector<Etiqueta> textos_;
    std::vector<Caja> cajasGlifo_, cajasEtiqueta_;
    std::vector<TPunto> posiciones_;
    std::vector<double> mostradas_;  // screen angle of each glyph, radians
    std::vector<TPunto> corridas_;   // how far each label was moved from beside its glyph, pixels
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

// Fonts at glyph scale `escala`, the labels measured, the level step and the gap.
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
    // Level step: a glyph and a gap. Labels stand beside their glyph along
    // the ring; where one reaches out along the radius (at the sides of the
    // wheel) the placing takes the point further out.
    const std::string sol = GlifoDeLetraActual('e');
    const Caja cajaSol = CajaGlifo("e", 0, 0, -1.0, l_);
    const int glifo = std::max(cajaSol.x2 - cajaSol.x1, cajaSol.y2 - cajaSol.y1);
    holgura_ = std::max(1, glifo / 8);
    paso_ = std::max((l_.TextWidth(sol) + l_.TextHeight(sol)) / 3, glifo + holgura_);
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
// it (to the right, or below where the ring runs upright; on the other side
// where that side crosses an axis' mark and the other does not).
void AnilloDePlanetas::Colocar(int i, double radio, double theta) {
    TPuntoFigura& p = puntos_[i];
    const double co = std::cos(theta), se = std::sin(theta);
    p.Coseno = float(co);
    p.Seno = float(se);
    p.Radio = float(radio);
    mostradas_[i] = theta;
    const TPunto P = Polar(cx_, cy_, co, se, radio);
    posiciones_[i] = P;
    FuenteDeGlifo(i);
    cajasGlifo_[i] = CajaGlifo(p.Codigo, P.x, P.y, NormalizarRadianes(theta), l_);
    l_.Font = simbolos_;
    cajasEtiqueta_[i] = Caja{};
    corridas_[i] = {0, 0};
    const Etiqueta& t = textos_[i];
    if (t.grados.empty()) return;
    double tx = se, ty = co;
    if (se < -1e-9 || (std::fabs(se) <= 1e-9 && co < 0)) tx = -tx, ty = -ty;
    cajasEtiqueta_[i] = CajaEtiqueta(i, tx, ty);
    if (TocaMarca(cajasEtiqueta_[i], false) || TocaTexto(cajasEtiqueta_[i])) {
        const Caja otra = CajaEtiqueta(i, -tx, -ty);
        if (!TocaMarca(otra, false) && !TocaTexto(otra)) cajasEtiqueta_[i] = otra;
    }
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
// label keeps clear of them all, a glyph of all but the shafts (a point on
// an angle stands on its line). The lines of the other houses count with
// `casas` only (see EvitarCasas).
bool AnilloDePlanetas::TocaMarca(const Caja& c, bool glifo, bool casas) const {
    for (const TMarcaEje& m : marcas_)
        if (!(glifo && m.Asta) && (casas || !m.Casa) && CajaTocaContorno(c, m.Margen + holgura_, m.Contorno))
            return true;
    return false;
}

// Whether a box, with the gap kept around it, meets one of the page's texts.
bool AnilloDePlanetas::TocaTexto(const Caja& c) const {
    return std::any_of(textosPagina_.begin(), textosPagina_.end(), [&](const Caja& t) { return t.Toca(c, holgura_); });
}

// Point i, placed at `radio`, taken in along its radius while its glyph or
// label meets a text of the page, to the first place clear of the texts and
// of what `choca` answers for, its boxes no nearer the centre than `suelo`.
// Raising it a level would take it further into a corner text. False, and
// the point back at `radio`, when no such place is found.
bool AnilloDePlanetas::Apartar(int i, double radio, double suelo, const std::function<bool()>& choca) {
    const double theta = mostradas_[i];
    for (double r = radio - holgura_; r > r0_; r -= holgura_) {
        Colocar(i, r, theta);
        if (CercaniaDe(i) < suelo) break;
        if (!TocaTextos(i) && !choca()) return true;
    }
    Colocar(i, radio, theta);
    return false;
}

// Point i's label, where it lies across the line of a house other than the
// angles: on its glyph's other side, or with the point a little in along its
// radius (less than a level, its boxes no nearer the centre than `suelo`),
// at the first place clear of the lines, the axes' marks, the page's texts
// and of what `choca` answers for; left where it was when none is. Nothing
// else moves: a level taken for each of twelve lines left a small ring no
// room and set its points out along it.
void AnilloDePlanetas::EvitarCasas(int i, double radio, double suelo, const std::function<bool()>& choca) {
    if (cajasEtiqueta_[i].vacia || !TocaMarca(cajasEtiqueta_[i], false, true)) return;
    auto libre = [&] {
        return !TocaMarca(cajasEtiqueta_[i], false, true) && !TocaMarca(cajasGlifo_[i], true) && !TocaTextos(i) &&
               !choca();
    };
    auto probar = [&] {
        if (libre()) return true;
        Caja& e = cajasEtiqueta_[i];
        const TPunto P = posiciones_[i];
        double tx = std::sin(mostradas_[i]), ty = std::cos(mostradas_[i]);
        if (((e.x1 + e.x2) / 2.0 - P.x) * tx + ((e.y1 + e.y2) / 2.0 - P.y) * ty > 0) tx = -tx, ty = -ty;
        const Caja antes = e;
        e = CajaEtiqueta(i, tx, ty);
        if (libre()) return true;
        e = antes;
        return false;
    };
    const double theta = mostradas_[i];
    if (probar()) return;
    for (int k = 1; k * holgura_ < paso_; ++k) {
        Colocar(i, radio - k * holgura_, theta);
        if (CercaniaDe(i) < suelo) break;
        if (probar()) return;
    }
    Colocar(i, radio, theta);
}

// How near the centre point i's glyph or label comes.
double AnilloDePlanetas::CercaniaDe(int i) const {
    double cerca = 1e9;
    for (const Caja* c : {&cajasGlifo_[i], &cajasEtiqueta_[i]}) {
        if (c->vacia) continue;
        const int x = std::clamp(cx_, c->x1, c->x2), y = std::clamp(cy_, c->y1, c->y2);
        cerca = std::min(cerca, std::hypot(x - cx_, y - cy_));
    }
    return cerca;
}

bool AnilloDePlanetas::Chocan(int i, int j) const {
    for (const Caja* a : {&cajasGlifo_[i], &cajasEtiqueta_[i]})
        for (const Caja* b : {&cajasGlifo_[j], &cajasEtiqueta_[j]})
            if (a->Toca(*b, holgura_)) return true;
    return false;
}

// How far from the centre the farthest glyph or label reaches.
double AnilloDePlanetas::Alcance() const {
    double alcance = 0;
    for (int i = 0; i < n_; ++i)
        for (const Caja* c : {&cajasGlifo_[i], &cajasEtiqueta_[i]}) {
            if (c->vacia) continue;
            for (int x : {c->x1, c->x2})
                for (int y : {c->y1, c->y2}) alcance = std::max(alcance, std::hypot(x - cx_, y - cy_));
        }
    return alcance;
}

// How near the centre the nearest glyph or label comes.
double AnilloDePlanetas::Cercania() const {
    double cerca = 1e9;
    for (int i = 0; i < n_; ++i)
        for (const Caja* c : {&cajasGlifo_[i], &cajasEtiqueta_[i]}) {
            if (c->vacia) continue;
            const int x = std::clamp(cx_, c->x1, c->x2), y = std::clamp(cy_, c->y1, c->y2);
            cerca = std::min(cerca, std::hypot(x - cx_, y - cy_));
        }
    return cerca;
}

// Levels: at least the crowding level, and higher while the glyph or its
// label would touch a point already placed or a mark of the axes. More levels move the base
// inward, so the placing is repeated until the count holds. Answers the reach.
double AnilloDePlanetas::DisponerEnNiveles(double escala) {
    PrepararFuentes(escala);
    repartidos_ = false;
    constexpr int kNivelMaximo = 64;
    L_ = L0_;
    for (int intento = 0; intento < 8; ++intento) {
        const int base = R(((L_ - 0.5) * r0_ + 0.5 * d_) / L_);
        int mayor = 0;
        for (int i = 0; i < n_; ++i) {
            TPuntoFigura& p = puntos_[i];
            p.Nivel = ContarVecinosGlifo(puntos_, i, kSeparacionGlifos);
            auto colocar = [&] { Colocar(i, base + p.Nivel * paso_, LongitudAngulo(i)); };
            auto choca = [&] {
                if (TocaEjes(i)) return true;
                for (int j = 0; j < i; ++j)
                    if (Chocan(i, j)) return true;
                return false;
            };
            colocar();
            // Composition "P" keeps every point on the first level.
            while (!sinCompuestos_ && p.Nivel < kNivelMaximo && choca()) {
                ++p.Nivel;
                colocar();
            }
            if (TocaTextos(i)) Apartar(i, base + p.Nivel * paso_, r0_, choca);
            mayor = std::max(mayor, p.Nivel);
        }
        const int nuevo = Niveles(mayor + 1);
        if (nuevo <= L_) break;
        L_ = nuevo;
    }
    // The lines of the other houses once every point stands, so that no
    // other point moves for them.
    for (int i = 0; i < n_; ++i)
        EvitarCasas(i, puntos_[i].Radio, r0_, [&] {
            if (TocaEjes(i)) return true;
            for (int j = 0; j < n_; ++j)
                if (j != i && Chocan(i, j)) return true;
            return false;
        });
    return Alcance();
}

// Every point on one circle, the crowded ones set out along the ring wide
// enough that no two glyphs or labels touch, the circle as far out as the
// boxes allow so that the leader lines have room below them. False when
// the ring cannot hold them so at this scale.
bool AnilloDePlanetas::DisponerAlrededor(double escala) {
    PrepararFuentes(escala);
    for (TPuntoFigura& p : puntos_) p.Nivel = 0;
    L_ = Niveles(1);
    double radio = 0.5 * (r0_ + d_);
    // The widest point along the ring, glyph and label together.
    double ancho = 0;
    for (int i = 0; i < n_; ++i) {
        Colocar(i, radio, LongitudAngulo(i));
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
    std::vector<double> longitudes(n_);
    for (int i = 0; i < n_; ++i) longitudes[i] = puntos_[i].Longitud;
    double separacion = (ancho + holgura_) / radio * 180.0 / std::numbers::pi;
    for (int intento = 0; intento < 12; ++intento, separacion *= 1.15) {
        const std::vector<double> mostradas = Repartir(longitudes, separacion);
        if (mostradas.empty()) return false;
        auto colocarTodos = [&](double r) {
            for (int i = 0; i < n_; ++i) Colocar(i, r, Radianes(180.0 + mostradas[i] - rho_));
        };
        colocarTodos(radio);
        // Out as far as the ring allows, then back in from the axes' heads
        // at its outer edge while the leader lines keep their room.
        const double sobra = d_ - Alcance() - holgura_;
        double r = radio + std::max(0.0, sobra);
        colocarTodos(r);
        auto tocanEjes = [&] {
            for (int i = 0; i < n_; ++i)
                if (TocaEjes(i)) return true;
            return false;
        };
        while (tocanEjes() && Cercania() - holgura_ > r0_ + 3 * holgura_) colocarTodos(r -= holgura_);
        for (int i = 0; i < n_; ++i) {
            auto choca = [&] {
                if (TocaEjes(i)) return true;
                for (int j = 0; j < n_; ++j)
                    if (j != i && Chocan(i, j)) return true;
                return false;
            };
            if (TocaTextos(i)) Apartar(i, r, r0_ + 4 * holgura_, choca);
            EvitarCasas(i, puntos_[i].Radio, r0_ + 4 * holgura_, choca);
        }
        bool chocan = false;
        for (int i = 0; i < n_ && !chocan; ++i)
            for (int j = 0; j < i && !chocan; ++j) chocan = Chocan(i, j);
        if (chocan) continue;
        radioGuias_ = Cercania() - holgura_;
        repartidos_ = true;
        return Alcance() <= d_ && radioGuias_ >= r0_ + 2 * holgura_;
    }
    return false;
}

void AnilloDePlanetas::Disponer() {
    // Crowded points that would reach past the ring (onto the page's texts)
    // shrink the glyphs and labels together, down to sizes that stay readable.
    const double inicial = escala_;
    double alcance = 0;
    for (int intento = 0; intento < 8; ++intento) {
        alcance = DisponerEnNiveles(escala_);
        if (escalaFija_ || alcance <= d_ || tamanoSimbolos_ * escala_ * 0.85 < 9 ||
            tamanoEtiquetas_ * escala_ * 0.85 < 7)
            break;
        escala_ *= 0.85;
    }
    // Still past the ring: set the points out along it, at the largest scale
    // that holds them; failing that the outer levels reach past the ring.
    // The passes are counted too: a ring with no width leaves both scales at 0,
    // and 0 x 0.85 never drops below 0.
    if (alcance > d_ && !sinCompuestos_ && n_ > 1) {
        constexpr int kPasadas = 12;  // 0.85^12: past the 8 shrinkings of the levels above
        double escala = inicial;
        for (int pasada = 0; pasada < kPasadas && escala >= escala_ * 0.999; ++pasada, escala *= 0.85) {
            if (DisponerAlrededor(escala)) {
                escala_ = escala;
                break;
            }
            if (escalaFija_) break;
        }
        if (!repartidos_ || Alcance() > d_) DisponerEnNiveles(escala_);
    }
    Despejar(1.0);
    l_.Font = simbolos_;
    NivelesGlifos = L_;
}

void AnilloDePlanetas::Adoptar(const AnilloDePlanetas& mil, double f) {
    escala_ = inicial_ * mil.Proporcion();
    PrepararFuentes(escala_);
    AjustarGlifosCrecidos(mil, f);
    L_ = mil.L_;
    repartidos_ = mil.repartidos_;
    radioGuias_ = mil.radioGuias_ * f;
    for (int i = 0; i < n_ && i < mil.n_; ++i) {
        puntos_[i].Nivel = mil.puntos_[i].Nivel;
        Colocar(i, mil.puntos_[i].Radio * f, mil.mostradas_[i]);
        const Caja& e = mil.cajasEtiqueta_[i];
        if (cajasEtiqueta_[i].vacia || e.vacia) continue;
        double tx = std::sin(mostradas_[i]), ty = std::cos(mostradas_[i]);
        const TPunto P = mil.posiciones_[i];
        const TPunto c = mil.corridas_[i];
        const int cx = c.x, cy = c.y;
        if (((e.x1 + e.x2) / 2.0 - cx - P.x) * tx + ((e.y1 + e.y2) / 2.0 - cy - P.y) * ty < 0) tx = -tx, ty = -ty;
        cajasEtiqueta_[i] = CajaEtiqueta(i, tx, ty);
        Caja& n = cajasEtiqueta_[i];
        corridas_[i] = {R(cx * f), R(cy * f)};
        n.x1 += corridas_[i].x, n.x2 += corridas_[i].x, n.y1 += corridas_[i].y, n.y2 += corridas_[i].y;
    }
    // Less than half a letter's height: the page stays the 1000-pixel page grown.
    Despejar(0.5);
    l_.Font = simbolos_;
    NivelesGlifos = L_;
}

// Whether point i's glyph or label meets another point's, an axis' mark (a
// label the lines of the houses too), or a text of the page, with a pixel
// between them; or its label meets its own glyph or reaches inside the ring.
bool AnilloDePlanetas::Estorbado(int i) const {
    const Caja& g = cajasGlifo_[i];
    const Caja& e = cajasEtiqueta_[i];
    if (e.Toca(g, 1)) return true;
    if (!e.vacia) {
        const int x = std::clamp(cx_, e.x1, e.x2), y = std::clamp(cy_, e.y1, e.y2);
        if (std::hypot(x - cx_, y - cy_) < r0_) return true;
    }
    for (int j = 0; j < n_; ++j) {
        if (j == i) continue;
        for (const Caja* a : {&g, &e})
            for (const Caja* b : {&cajasGlifo_[j], &cajasEtiqueta_[j]})
                if (a->Toca(*b, 1)) return true;
    }
    // Another label or a text of the page on the label's line needs a gap
    // of a quarter of a letter's height: closer, the two read as one run.
    if (!e.vacia) {
        auto enFila = [&](const Caja& o) {
            if (o.vacia || !(e.y1 < o.y2 && o.y1 < e.y2)) return false;
            const int hueco = (std::max(e.y2 - e.y1, o.y2 - o.y1) + 3) / 4;
            return e.x1 < o.x2 + hueco && o.x1 < e.x2 + hueco;
        };
        for (int j = 0; j < n_; ++j)
            if (j != i && enFila(cajasEtiqueta_[j])) return true;
        if (std::any_of(textosPagina_.begin(), textosPagina_.end(), enFila)) return true;
    }
    for (const TMarcaEje& m : marcas_) {
        if (CajaTocaContorno(e, std::max(0, m.Margen - 1), m.Contorno)) return true;
        if (!m.Asta && CajaTocaContorno(g, m.Margen, m.Contorno)) return true;
    }
    return std::any_of(textosPagina_.begin(), textosPagina_.end(),
                       [&](const Caja& t) { return t.Toca(g, 1) || t.Toca(e, 1); });
}

// The last word on where each point stands: a label against another point's
// glyph or label, an axis' mark or a house's line, or a glyph under an axis'
// head, that the placing could not clear (among crowded points), or that a
// larger page's own letters, whose hinted widths do not grow in step with
// the page, brought against each other, is moved the least that clears it:
// the label to the nearest clear place within `parteDeAlto` of a letter's
// height of where it stood (on the 1000-pixel page within its own width),
// no further out than the ring, else the point along its radius by as much
// (one under a text of the page as far in as the ring's inner edge). Points
// that stand clear keep their place; one that no such move clears stays
// where it was.
void AnilloDePlanetas::Despejar(double parteDeAlto) {
    if (sinGlifos_) return;
    auto lejos = [&](const Caja& c) {
        double r = 0;
        if (!c.vacia)
            for (int x : {c.x1, c.x2})
                for (int y : {c.y1, c.y2}) r = std::max(r, std::hypot(x - cx_, y - cy_));
        return r;
    };
    for (int i = 0; i < n_; ++i) {
        // On the 1000-pixel page a point the levels took past the ring (off
        // the figure's box, under the texts below it) is brought in too.
        const bool fuera =
            parteDeAlto >= 1 && std::max(lejos(cajasGlifo_[i]), lejos(cajasEtiqueta_[i])) > d_ + holgura_;
        if (!fuera && !Estorbado(i)) continue;
        auto despejado = [&] {
            return !Estorbado(i) &&
                   !(fuera && std::max(lejos(cajasGlifo_[i]), lejos(cajasEtiqueta_[i])) > d_ + holgura_);
        };
        const Caja glifo = cajasGlifo_[i], etiqueta = cajasEtiqueta_[i];
        const TPunto corrida = corridas_[i], posicion = posiciones_[i];
        const float radio = puntos_[i].Radio;
        const int alto = std::max(glifo.y2 - glifo.y1, textos_[i].alto);
        const int tope = std::max(1, R(alto * parteDeAlto));
        bool libre = false;
        if (!etiqueta.vacia) {
            // A line of a house runs along the radius: on the 1000-pixel page
            // the label may go as far as its own width to get past it.
            const int topeEtiqueta = parteDeAlto >= 1 ? std::max(tope, textos_[i].ancho) : tope;
            const double alcance = std::max<double>(d_, lejos(etiqueta));
            std::vector<std::pair<int, TPunto>> lugares;
            for (int dy = -topeEtiqueta; dy <= topeEtiqueta; ++dy)
                for (int dx = -topeEtiqueta; dx <= topeEtiqueta; ++dx)
                    if ((dx != 0 || dy != 0) && dx * dx + dy * dy <= topeEtiqueta * topeEtiqueta)
                        lugares.push_back({dx * dx + dy * dy, {dx, dy}});
            std::stable_sort(lugares.begin(), lugares.end(),
                             [](const auto& x, const auto& y) { return x.first < y.first; });
            for (const auto& [d2, u] : lugares) {
                cajasEtiqueta_[i] = {etiqueta.x1 + u.x, etiqueta.y1 + u.y, etiqueta.x2 + u.x, etiqueta.y2 + u.y, false};
                corridas_[i] = {corrida.x + u.x, corrida.y + u.y};
                if (lejos(cajasEtiqueta_[i]) > alcance) continue;
                if ((libre = despejado())) break;
            }
        }
        const double co = std::cos(mostradas_[i]), se = std::sin(mostradas_[i]);
        // The point, glyph and label moved together to radius r; kept there when clear.
        const auto probarRadio = [&](double r) {
            const TPunto P = Polar(cx_, cy_, co, se, r);
            const int dx = P.x - posicion.x, dy = P.y - posicion.y;
            cajasGlifo_[i] = {glifo.x1 + dx, glifo.y1 + dy, glifo.x2 + dx, glifo.y2 + dy, glifo.vacia};
            cajasEtiqueta_[i] = etiqueta;
            if (!etiqueta.vacia)
                cajasEtiqueta_[i] = {etiqueta.x1 + dx, etiqueta.y1 + dy, etiqueta.x2 + dx, etiqueta.y2 + dy, false};
            corridas_[i] = corrida;
            if (!despejado()) return false;
            posiciones_[i] = P;
            puntos_[i].Radio = float(r);
            return true;
        };
        for (int d = 1; d <= tope && !libre; ++d)
            for (int signo : {1, -1})
                if ((libre = probarRadio(radio + signo * d))) break;
        // A point under a text of the page (in a crowded ring the levels
        // took it out there) may go in as far as the ring's inner edge.
        const bool bajoTexto = fuera || std::any_of(textosPagina_.begin(), textosPagina_.end(), [&](const Caja& t) {
            return t.Toca(glifo, 1) || t.Toca(etiqueta, 1);
        });
        for (double r = radio - tope - 1; bajoTexto && !libre && r - alto / 2.0 > r0_; r -= 1)
            libre = probarRadio(r);
        if (!libre) {
            cajasGlifo_[i] = glifo;
            cajasEtiqueta_[i] = etiqueta;
            corridas_[i] = corrida;
        }
    }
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
        const double radio = repartidos_ ? r0_ : 1.07 * p.Radio;
        const TPunto F = Polar(cx_, cy_, std::cos(theta), std::sin(theta), radio);
        l_.MoveTo(cx_, cy_);
        l_.LineTo(F.x, F.y);
    }
    l_.Pen = pluma;
}

// Points set out along the ring: a short tick at the true longitude on the
// ring's inner edge, then a line in the point's colour to below its glyph.
void AnilloDePlanetas::DibujarGuias() {
    if (!repartidos_) return;
    const TPluma pluma = l_.Pen;
    l_.Pen.Ancho = 1;
    l_.Pen.Estilo = EstiloPluma::Solida;
    const double marca = std::min(6.0, (radioGuias_ - r0_) / 3.0);
    for (int i = 0; i < n_; ++i) {
        const double verdadera = LongitudAngulo(i);
        l_.Pen.Color = ColorDeDispositivo(ColorDeSimbolo("b", puntos_[i].Codigo));
        const double co = std::cos(verdadera), se = std::sin(verdadera);
        const TPunto A = Polar(cx_, cy_, co, se, r0_), B = Polar(cx_, cy_, co, se, r0_ + marca);
        const TPunto C = FinDeGuia(i, B);
        l_.MoveTo(A.x, A.y);
        l_.LineTo(B.x, B.y);
        l_.LineTo(C.x, C.y);
    }
    l_.Pen = pluma;
}

// Where point i's leader line ends: just below its own glyph when the line
// from B gets there without crossing another glyph or label, else on the
// circle below every box.
TPunto AnilloDePlanetas::FinDeGuia(int i, TPunto B) const {
    const double co = std::cos(mostradas_[i]), se = std::sin(mostradas_[i]);
    const Caja& g = cajasGlifo_[i];
    const int gx = std::clamp(cx_, g.x1, g.x2), gy = std::clamp(cy_, g.y1, g.y2);
    const double propio = std::hypot(gx - cx_, gy - cy_) - holgura_;
    if (propio > radioGuias_) {
        const TPunto C = Polar(cx_, cy_, co, se, propio);
        bool libre = true;
        for (int j = 0; j < n_ && libre; ++j)
            for (const Caja* c : {&cajasGlifo_[j], &cajasEtiqueta_[j]}) {
                if (c->vacia || (j == i && c == &cajasGlifo_[j])) continue;
                for (int k = 0; k <= 32 && libre; ++k) {
                    const double x = B.x + (C.x - B.x) * k / 32.0, y = B.y + (C.y - B.y) * k / 32.0;
                    libre = !(x >= c->x1 - 1 && x <= c->x2 && y >= c->y1 - 1 && y <= c->y2);
                }
            }
        if (libre) return C;
    }
    return Polar(cx_, cy_, co, se, radioGuias_);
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
        l_.Font.Color = ColorDeDispositivo(ColorDeSimbolo("b", puntos_[i].Codigo));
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
                           std::span<const TRect> textos, double alturaEtiquetas, const TAnilloEnPaginaDeMil* enMil) {
    AnilloDePlanetas anillo(cx, cy, r0, d, rho, lienzo, tamanoEtiquetas, tamanoSimbolos, puntos, ejes, textos,
                            alturaEtiquetas);
    const double f = EscalaSobrePaginaDeMil();
    if (f <= 1.001 || puntos.empty()) {
        anillo.Disponer();
        anillo.Dibujar();
        return;
    }
    // Without the wheel's own 1000-pixel ring, this one shrunk and rounded.
    auto mil = [f](double v) { return static_cast<int>(std::lround(v / f)); };
    TAnilloEnPaginaDeMil propio;
    if (!enMil) {
        propio = {mil(cx),          mil(cy), mil(r0), mil(d), std::max(1, mil(tamanoEtiquetas)),
                  std::max(1, mil(tamanoSimbolos)), alturaEtiquetas / f, {}};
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
    std::vector<TRect> textosMil(textos.begin(), textos.end());
    for (TRect& r : textosMil)
        r = {m.Cx + mil(r.Left - cx), m.Cy + mil(r.Top - cy), m.Cx + mil(r.Right - cx), m.Cy + mil(r.Bottom - cy)};
    std::vector<TPuntoFigura> copia(puntos.begin(), puntos.end());
    const TFuente fuente = lienzo.Font;
    std::optional<AnilloDePlanetas> anilloMil;
    {
        // With that page's device lengths and letter floors.
        ComoPaginaDeMil como;
        anilloMil.emplace(m.Cx, m.Cy, m.R0, m.D, rho, lienzo, m.TamanoEtiquetas, m.TamanoSimbolos, copia, m.Ejes,
                          textosMil, m.AlturaEtiquetas);
        anilloMil->Disponer();
    }
    lienzo.Font = fuente;
    anillo.Adoptar(*anilloMil, f);
    anillo.Dibujar();
}

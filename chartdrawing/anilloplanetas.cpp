#include "chartdrawing/anilloplanetas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "chartdrawing/pintorcarta.h"
#include "chartdrawing/sumasarmonicas.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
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

// A canvas that draws nothing and notes the box of everything drawn on it,
// measured with the text metrics of the canvas it stands for: the planet
// ring tries where a glyph would lie before it draws it.
class LienzoMedidor : public Lienzo {
public:
    explicit LienzoMedidor(Lienzo& real) : real_(real) {
        Pen = real.Pen;
        Brush = real.Brush;
        Font = real.Font;
        Fondo = real.Fondo;
    }
    Caja caja;

    void LineTo(int x, int y) override {
        caja.Anotar(pos_.x, pos_.y, x + 1, y + 1);
        pos_ = {x, y};
    }
    void TextOut(int x, int y, const std::string& t) override { caja.Anotar(x, y, x + TextWidth(t), y + TextHeight(t)); }
    int TextWidth(const std::string& t) override { return Medir(t, true); }
    int TextHeight(const std::string& t) override { return Medir(t, false); }
    void Polyline(const std::vector<TPunto>& puntos) override { Anotar(puntos); }
    void Polygon(const std::vector<TPunto>& puntos) override { Anotar(puntos); }
    void Rectangle(int x1, int y1, int x2, int y2) override { caja.Anotar(x1, y1, x2, y2); }
    void FillRect(const TRect& r) override { caja.Anotar(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(int x1, int y1, int x2, int y2) override { caja.Anotar(x1, y1, x2, y2); }
    void Arc(int x1, int y1, int x2, int y2, int, int, int, int) override { caja.Anotar(x1, y1, x2, y2); }
    void Pie(int x1, int y1, int x2, int y2, int, int, int, int) override { caja.Anotar(x1, y1, x2, y2); }
    void SetPixel(int x, int y, TColor) override { caja.Anotar(x, y, x + 1, y + 1); }
    TColor GetPixel(int, int) override { return 0xFFFFFFFF; }
    int PuntosPulgadaX() const override { return real_.PuntosPulgadaX(); }
    int PuntosPulgadaY() const override { return real_.PuntosPulgadaY(); }
    int Ancho() const override { return real_.Ancho(); }
    int Alto() const override { return real_.Alto(); }

private:
    int Medir(const std::string& t, bool ancho) {
        const TFuente f = real_.Font;
        real_.Font = Font;
        const int r = ancho ? real_.TextWidth(t) : real_.TextHeight(t);
        real_.Font = f;
        return r;
    }
    void Anotar(const std::vector<TPunto>& puntos) {
        for (const TPunto& q : puntos) caja.Anotar(q.x, q.y, q.x + 1, q.y + 1);
    }
    Lienzo& real_;
};

// The box the glyph of a code covers when drawn at (x, y).
Caja CajaGlifo(const std::string& codigo, int x, int y, double direccion, Lienzo& lienzo) {
    LienzoMedidor m(lienzo);
    int sa = 0, sh = 0;
    DibujarGlifos(codigo, x, y, direccion, -1, sa, sh, m);
    if (m.caja.vacia) m.caja.Anotar(x, y, x + 1, y + 1);
    return m.caja;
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

void DibujarCuspides(int cx, int cy, std::string_view estilo, Lienzo& lienzo, std::span<const double> cuspides,
                     double rho, int b, int c) {
    double f = 1.0;
    const int once = std::max(1, EscalarRadioEntero(11));
    const double anchoAnillo = std::abs(b - c);
    if (0.25 * anchoAnillo < once) f = 0.25 * anchoAnillo / once;
    const double A = 4 * f, C = 11 * f;
    lienzo.Pen.Color = ColorDeDispositivo(0);
    lienzo.Pen.Estilo = EstiloPluma::Solida;
    const bool armonicoUno = std::fabs(std::fabs(ArmonicoActual) - 1.0) < 0.001;
    const double fraccion = b != 0 ? double(b - c) / b : 0.0;

    for (int i = 1; i <= int(cuspides.size()); ++i) {
        const bool angulo = i == 1 || i == 4 || i == 7 || i == 10;
        if (!armonicoUno && !angulo) continue;
        lienzo.Pen.Ancho = AnchosFigura.Grueso;
        const double theta = Radianes(180.0 + cuspides[i - 1] - rho);
        const double co = std::cos(theta), se = std::sin(theta);
        const TPunto P = Polar(cx, cy, co, se, c);
        const TPunto E = Polar(cx, cy, co, se, b);
        lienzo.MoveTo(P.x, P.y);
        lienzo.LineTo(E.x, E.y);
        if (!angulo) continue;
        DibujarPuntaFlecha(P.x, P.y, E.x, E.y, b, 0.0035 * f, fraccion, fraccion, lienzo);

        if (estilo == "si") {
            if (i == 1 || i == 10) {
                DibujarPuntaFlecha(P.x, P.y, E.x, E.y, b, 0.009, 0.06, 0.05, lienzo);
            } else {
                // A white disc in a black ring, set in from the tip.
                const int j = EscalarRadioEntero(C / 2.5);
                const TPunto Q = Polar(cx, cy, co, se, b - 2 * j);
                for (int r = j; r >= R(3.0 * j / 4.0) && r > 0; --r)
                    DibujarElipseLlena(lienzo, Q.x, Q.y, r, r, kBlanco, 0, lienzo.Pen.Ancho);
            }
        } else if (estilo == "SI") {
            if (i == 1) {
                DibujarPuntaFlecha(P.x, P.y, E.x, E.y, b, 0.03, 0.023, 0.09, lienzo);
            } else if (i == 4) {
                const int lineas = EscalarRadioEntero(C / 5);
                const int medio = EscalarRadioEntero(C);
                int y = E.y;
                for (int k = 0; k < lineas; ++k, ++y) {
                    lienzo.MoveTo(E.x - medio, y);
                    lienzo.LineTo(E.x + medio, y);
                }
                y = E.y + std::max(0, lineas - 1);
                for (int k = 0; k < 2; ++k) {
                    y += EscalarRadioEntero(A);
                    lienzo.MoveTo(E.x - medio, y);
                    lienzo.LineTo(E.x + medio, y);
                }
            } else if (i == 7) {
                DibujarPuntaFlecha(P.x, P.y, E.x, E.y, b, 0.03, 0.023, -0.06, lienzo);
            } else {
                const int vertical = EscalarRadioEntero(C);
                for (int rx = EscalarRadioEntero(C); rx >= EscalarRadioEntero(4 * C / 5) && rx > 0; --rx)
                    DibujarElipseLlena(lienzo, E.x, E.y, rx, vertical, kBlanco, 0, lienzo.Pen.Ancho);
            }
        }
    }
}

void DibujarAnilloPlanetas(int cx, int cy, int r0, Lienzo& lienzo, int tamanoEtiquetas, int tamanoSimbolos,
                           std::span<TPuntoFigura> puntos, double rho, int d) {
    const bool etiquetas = EtiquetasPedidas();
    const bool conEtiquetas = Tiene(ComposicionRueda, 'n');
    auto niveles = [&](int L) {
        if (ComposicionRueda.find("((") != std::string::npos) L -= 2;
        else if (Tiene(ComposicionRueda, '(')) L -= 1;
        if (L < 2 && etiquetas) L = 2;
        return std::max(L, 1);
    };
    int L = niveles(AsignarNivelesGlifos(puntos));

    // Glyphs too large for the ring are scaled down together.
    lienzo.Font.Nombre = FuenteSimbolosActual();
    lienzo.Font.FijarSize(tamanoSimbolos);
    std::vector<TPosicionItem> items(puntos.size());
    for (std::size_t i = 0; i < puntos.size(); ++i) items[i].Codigo = puntos[i].Codigo;
    int w = 1, h = 1;
    MedirGlifos(UnirNombresItems(items), w, h, lienzo);
    const double s = std::max(w, h);
    const double e = std::abs(d - r0);
    double k = s > 1.333 * e ? 1.333 * e / s : 1.0;
    const bool escalaFija = Tiene(ComposicionRueda, 'K');
    if (escalaFija) k = 1.0;
    const int L0 = L;
    const bool sinGlifos = Tiene(ComposicionRueda, 'O');
    const bool sinCompuestos = Tiene(ComposicionRueda, 'P');
    const bool radios = Tiene(ComposicionRueda, 'L');

    struct Etiqueta {
        std::string grados, minutos;
        int anchoGrados = 0, ancho = 0, alto = 0;
    };
    const int n = int(puntos.size());
    std::vector<Etiqueta> textos(puntos.size());
    std::vector<Caja> cajasGlifo(puntos.size()), cajasEtiqueta(puntos.size());
    std::vector<TPunto> posiciones(puntos.size());
    TFuente simbolos, etiqueta;

    // Lays the ring out at glyph scale k; answers how far from the centre
    // the farthest glyph or label reaches.
    auto disponer = [&](double escala) {
        lienzo.Font.Nombre = FuenteSimbolosActual();
        lienzo.Font.FijarSize(std::max(1, R(tamanoSimbolos * escala)));
        lienzo.Brush.Color = ColorDeFondo(kBlanco);
        simbolos = lienzo.Font;
        // The label of a point reads "24º32'" (degrees bold) beside its glyph.
        etiqueta = TFuente{};
        etiqueta.Nombre = "Arial";
        etiqueta.FijarSize(std::max(1, R(tamanoEtiquetas * escala)));
        etiqueta.Color = ColorDeDispositivo(0);
        if (conEtiquetas) {
            for (std::size_t i = 0; i < puntos.size(); ++i) {
                Etiqueta& t = textos[i];
                t = Etiqueta{};
                if (!Numerado(puntos[i].Codigo)) continue;
                TextosGrado(puntos[i].Longitud, t.grados, t.minutos);
                lienzo.Font = etiqueta;
                lienzo.Font.Negrita = true;
                t.anchoGrados = lienzo.TextWidth(t.grados);
                t.alto = lienzo.TextHeight(t.grados);
                lienzo.Font.Negrita = false;
                t.ancho = t.anchoGrados + lienzo.TextWidth(t.minutos);
                t.alto = std::max(t.alto, lienzo.TextHeight(t.minutos));
            }
            lienzo.Font = simbolos;
        }

        // Level step: a glyph and a gap. Labels stand beside their glyph
        // along the ring; where one reaches out along the radius (at the
        // sides of the wheel) the placing below takes the point further out.
        const std::string sol = GlifoDeLetraActual('e');
        const Caja cajaSol = CajaGlifo("e", 0, 0, -1.0, lienzo);
        const int glifo = std::max(cajaSol.x2 - cajaSol.x1, cajaSol.y2 - cajaSol.y1);
        const int holgura = std::max(1, glifo / 8);
        const int paso = std::max((lienzo.TextWidth(sol) + lienzo.TextHeight(sol)) / 3, glifo + holgura);

        // Where point i stands at its level: its glyph, and its label beside
        // it (to the right, or below where the ring runs upright).
        auto colocar = [&](int i, int base) {
            TPuntoFigura& p = puntos[i];
            const double radio = base + p.Nivel * paso;
            const double theta = Radianes(180.0 + p.Longitud - rho);
            const double co = std::cos(theta), se = std::sin(theta);
            p.Coseno = float(co);
            p.Seno = float(se);
            p.Radio = float(radio);
            const TPunto P = Polar(cx, cy, co, se, radio);
            posiciones[i] = P;
            cajasGlifo[i] = CajaGlifo(p.Codigo, P.x, P.y, NormalizarRadianes(theta), lienzo);
            cajasEtiqueta[i] = Caja{};
            const Etiqueta& t = textos[i];
            if (t.grados.empty()) return;
            double tx = se, ty = co;
            if (se < -1e-9 || (std::fabs(se) <= 1e-9 && co < 0)) tx = -tx, ty = -ty;
            const Caja& g = cajasGlifo[i];
            double apoyo = 0;
            for (int x : {g.x1, g.x2})
                for (int y : {g.y1, g.y2}) apoyo = std::max(apoyo, (x - P.x) * tx + (y - P.y) * ty);
            const double mitad = 0.5 * t.ancho * std::fabs(tx) + 0.5 * t.alto * std::fabs(ty);
            const double a = apoyo + mitad + holgura;
            const int x = R(P.x + a * tx - 0.5 * t.ancho), y = R(P.y + a * ty - 0.5 * t.alto);
            cajasEtiqueta[i].Anotar(x, y, x + t.ancho, y + t.alto);
        };
        auto choca = [&](int i) {
            for (int j = 0; j < i; ++j)
                for (const Caja* a : {&cajasGlifo[i], &cajasEtiqueta[i]})
                    for (const Caja* b : {&cajasGlifo[j], &cajasEtiqueta[j]})
                        if (a->Toca(*b, holgura)) return true;
            return false;
        };

        // Levels: at least the crowding level, and higher while the glyph or
        // its label would touch a point already placed. More levels move the
        // base inward, so the placing is repeated until the count holds.
        constexpr int kNivelMaximo = 64;
        L = L0;
        for (int intento = 0; intento < 8; ++intento) {
            const int base = R(((L - 0.5) * r0 + 0.5 * d) / L);
            int mayor = 0;
            for (int i = 0; i < n; ++i) {
                puntos[i].Nivel = ContarVecinosGlifo(puntos, i, kSeparacionGlifos);
                colocar(i, base);
                // Composition "P" keeps every point on the first level.
                while (!sinCompuestos && puntos[i].Nivel < kNivelMaximo && choca(i)) {
                    ++puntos[i].Nivel;
                    colocar(i, base);
                }
                mayor = std::max(mayor, puntos[i].Nivel);
            }
            const int nuevo = niveles(mayor + 1);
            if (nuevo <= L) break;
            L = nuevo;
        }
        double alcance = 0;
        for (int i = 0; i < n; ++i)
            for (const Caja* c : {&cajasGlifo[i], &cajasEtiqueta[i]}) {
                if (c->vacia) continue;
                for (int x : {c->x1, c->x2})
                    for (int y : {c->y1, c->y2}) alcance = std::max(alcance, std::hypot(x - cx, y - cy));
            }
        return alcance;
    };

    // Crowded points that would reach past the ring (onto the page's texts)
    // shrink the glyphs and labels together, down to sizes that stay
    // readable; beyond that the outer levels reach past the ring.
    for (int intento = 0; intento < 8; ++intento) {
        const double alcance = disponer(k);
        if (escalaFija || alcance <= d || tamanoSimbolos * k * 0.85 < 9 || tamanoEtiquetas * k * 0.85 < 7) break;
        k *= 0.85;
    }
    lienzo.Font = simbolos;
    NivelesGlifos = L;

    for (int i = 0; i < n; ++i) {
        const TPuntoFigura& p = puntos[i];
        const double co = p.Coseno, se = p.Seno, radio = p.Radio;
        const TPunto P = posiciones[i];
        if (radios) {
            const TPluma pluma = lienzo.Pen;
            lienzo.Pen.Ancho = DecimasMmAPixeles(3);
            lienzo.Pen.Color = ColorDeDispositivo(0);
            lienzo.Pen.Estilo = EstiloPluma::Solida;
            const TPunto F = Polar(cx, cy, co, se, 1.07 * radio);
            lienzo.MoveTo(cx, cy);
            lienzo.LineTo(F.x, F.y);
            lienzo.Pen = pluma;
        }
        if (sinGlifos) continue;
        if (sinCompuestos && !p.Codigo.empty() && kCompuestos.find(p.Codigo[0]) != std::string_view::npos)
            continue;
        const double theta = Radianes(180.0 + p.Longitud - rho);
        DibujarGlifos(p.Codigo, P.x, P.y, NormalizarRadianes(theta), -1, puntos[i].SemiAncho, puntos[i].SemiAlto,
                      lienzo);
    }

    if (!conEtiquetas) return;
    for (int i = 0; i < n; ++i) {
        const Etiqueta& t = textos[i];
        if (t.grados.empty()) continue;
        lienzo.Font = etiqueta;
        lienzo.Fondo = ModoFondo::Transparente;
        lienzo.Font.Color = ColorDeDispositivo(ColorDeSimbolo("b", puntos[i].Codigo));
        const Caja& c = cajasEtiqueta[i];
        lienzo.Font.Negrita = true;
        lienzo.TextOut(c.x1, c.y1 + (t.alto - lienzo.TextHeight(t.grados)) / 2, t.grados);
        lienzo.Font.Negrita = false;
        lienzo.TextOut(c.x1 + t.anchoGrados, c.y1 + (t.alto - lienzo.TextHeight(t.minutos)) / 2, t.minutos);
    }
    lienzo.Font.Negrita = false;
}

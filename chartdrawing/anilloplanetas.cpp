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

void TextoCentrado(Lienzo& l, int x, int y, const std::string& texto) {
    l.TextOut(x - l.TextWidth(texto) / 2, y - l.TextHeight(texto) / 2, texto);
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

    int L = AsignarNivelesGlifos(puntos);
    if (ComposicionRueda.find("((") != std::string::npos) L -= 2;
    else if (Tiene(ComposicionRueda, '(')) L -= 1;
    if (L < 2 && etiquetas) L = 2;
    L = std::max(L, 1);
    NivelesGlifos = L;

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
    if (Tiene(ComposicionRueda, 'K')) k = 1.0;
    lienzo.Font.FijarSize(R(tamanoSimbolos * k));
    lienzo.Brush.Color = ColorDeFondo(kBlanco);

    const std::string sol = GlifoDeLetraActual('e');
    const int paso = (lienzo.TextWidth(sol) + lienzo.TextHeight(sol)) / 3;
    const int base = R(((L - 0.5) * r0 + 0.5 * d) / L);

    const bool sinGlifos = Tiene(ComposicionRueda, 'O');
    const bool sinCompuestos = Tiene(ComposicionRueda, 'P');
    const bool radios = Tiene(ComposicionRueda, 'L');
    for (int i = 0; i < int(puntos.size()); ++i) {
        TPuntoFigura& p = puntos[i];
        p.Nivel = ContarVecinosGlifo(puntos, i, kSeparacionGlifos);
        const double radio = base + p.Nivel * paso;
        const double theta = Radianes(180.0 + p.Longitud - rho);
        const double co = std::cos(theta), se = std::sin(theta);
        p.Coseno = float(co);
        p.Seno = float(se);
        p.Radio = float(radio);
        const TPunto P = Polar(cx, cy, co, se, radio);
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
        DibujarGlifos(p.Codigo, P.x, P.y, NormalizarRadianes(theta), -1, p.SemiAncho, p.SemiAlto, lienzo);
    }

    if (!Tiene(ComposicionRueda, 'n')) return;
    lienzo.Font.Nombre = "Arial";
    lienzo.Font.FijarSize(R(tamanoEtiquetas * k));
    lienzo.Font.Color = ColorDeDispositivo(0);
    for (const TPuntoFigura& p : puntos) {
        if (!Numerado(p.Codigo)) continue;
        lienzo.Fondo = ModoFondo::Transparente;
        lienzo.Font.Color = ColorDeDispositivo(ColorDeSimbolo("b", p.Codigo));
        std::string grados, minutos;
        TextosGrado(p.Longitud, grados, minutos);
        const double co = p.Coseno, se = p.Seno;

        lienzo.Font.Negrita = true;
        double r = p.Radio + ExtensionRadial(p.SemiAlto, se, p.SemiAncho, co) +
                   0.75 * ExtensionRadial(lienzo.TextHeight(grados), se, lienzo.TextWidth(grados), co);
        TPunto Q = Polar(cx, cy, co, se, r);
        TextoCentrado(lienzo, Q.x, Q.y, grados);

        lienzo.Font.Negrita = false;
        r += 1.2 * ExtensionRadial(lienzo.TextHeight(minutos), se, lienzo.TextWidth(minutos), co);
        Q = Polar(cx, cy, co, se, r);
        TextoCentrado(lienzo, Q.x, Q.y, minutos);
    }
    lienzo.Font.Negrita = false;
}

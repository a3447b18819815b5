#include "chartdrawing/espiralzodiacal.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "chartdrawing/trazos.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"
#include "platform/lienzo_medidor.h"

namespace {

constexpr double kPi = std::numbers::pi;
// More band segments than this would only slow the drawing down (a coil of
// 100 turns has 18000); a longer coil is drawn in coarser segments.
constexpr long long kMaxSegmentos = 20000;

int R(double x) { return int(Round(x)); }

struct TBanda {
    int cx = 0, cy = 0;
    double r = 0;
    double T = 0;
    double dx = 0, dy = 0;
    Lienzo* lienzo = nullptr;
};

// A screen offset held to what a canvas can take: typed parameters may ask
// for points millions of pixels away.
int Desplazamiento(double x) {
    if (!std::isfinite(x)) return 0;
    return R(std::clamp(x, -1e7, 1e7));
}

TPunto PuntoEspiral(const TBanda& b, double a, double angulo) {
    const double w = (2 * angulo - b.T) / b.T;
    const double t = (angulo + 180.0) * kPi / 180.0;
    return {b.cx + Desplazamiento(w * b.dx + b.r * a * std::cos(t)),
            b.cy - Desplazamiento(w * b.dy + b.r * a * std::sin(t))};
}

void DibujarElementoEspiral(const TBanda& b, const TItemEspiral& item) {
    Lienzo& l = *b.lienzo;
    switch (item.Tipo) {
        case 'r': {
            l.Pen.Color = ColorDeDispositivo(0);
            l.Pen.Ancho = item.Pluma;
            const TPunto p = PuntoEspiral(b, item.Interior, item.Angulo),
                         q = PuntoEspiral(b, item.Exterior, item.Angulo + item.Desvio);
            l.MoveTo(p.x, p.y);
            l.LineTo(q.x, q.y);
            break;
        }
        case 'z': {
            const double m = (item.Interior + item.Exterior) / 2;
            const double tamano = std::min(b.r * 0.8 * m * kPi * item.Espacio / 180.0,
                                           0.7 * b.r * std::abs(item.Exterior - item.Interior));
            const TPunto p = PuntoEspiral(b, m, item.Angulo);
            l.Font.Nombre = "Wingdings";
            l.Font.Color = 0;
            EstamparSimbolo(item.Texto.empty() ? 0 : int(item.Texto[0]), p.x, p.y, tamano, 0, l);
            l.Font.Nombre = "Wingdings";
            l.Fondo = ModoFondo::Opaco;
            break;
        }
        case 'b': {
            l.Font.Nombre = FuenteSimbolosActual();
            l.Font.Color = 0;
            l.Font.FijarSize(TamanoDeLetraParaAltura(l.Font.Nombre, 0.85 * b.r * item.Interior));
            const TPunto p = PuntoEspiral(b, item.Exterior, item.Angulo + item.Desvio);
            int sx = 0, sy = 0;
            DibujarGlifos(item.Texto, p.x, p.y, 0.0, 0, sx, sy, l);
            break;
        }
        default: break;
    }
}

bool Solapan(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Bodies close in longitude, or a body's glyph falling on the next turn's
// signs, would print over one another: each body glyph goes out from the band
// (then in from it) by a glyph's height at a time until it is clear of the
// signs and the glyphs placed before it, and its tick reaches out to it.
void ApartarGlifos(const TBanda& b, double F7, std::vector<TItemEspiral>& items, const TRect& caja) {
    LienzoMedidor medidor(*b.lienzo);
    TBanda bm = b;
    bm.lienzo = &medidor;
    for (const TItemEspiral& i : items)
        if (!i.Dibujado && i.Tipo == 'z') DibujarElementoEspiral(bm, i);
    std::vector<TRect> ocupados = medidor.Textos;
    // The band's edges, every half degree: a glyph is best kept off them.
    std::vector<TPunto> bordes;
    const double paso = std::max(0.5, b.T / 20000.0);
    for (double a = 0; a <= b.T; a += paso)
        for (const double f : {1.0, (1 + F7) / 2, F7}) bordes.push_back(PuntoEspiral(b, f, a));
    auto cabe = [&](const std::vector<TRect>& cajas, bool libreDeBanda) {
        for (const TRect& r : cajas) {
            if (r.Left < caja.Left || r.Top < caja.Top || r.Right > caja.Right || r.Bottom > caja.Bottom) return false;
            for (const TRect& o : ocupados)
                if (Solapan(r, o)) return false;
            if (libreDeBanda)
                for (const TPunto& q : bordes)
                    if (q.x >= r.Left && q.x < r.Right && q.y >= r.Top && q.y < r.Bottom) return false;
        }
        return true;
    };
    for (std::size_t k = 0; k < items.size(); ++k) {
        TItemEspiral& item = items[k];
        if (item.Dibujado || item.Tipo != 'b' || !(b.r > 0)) continue;
        medidor.Vaciar();
        DibujarElementoEspiral(bm, item);
        if (medidor.Textos.empty()) continue;
        int alto = 0;
        for (const TRect& r : medidor.Textos) alto = std::max(alto, r.Bottom - r.Top);
        const double paso = std::max(1, alto) / b.r;
        const double base = item.Exterior;
        // Places out from the band (then in from it), along the body's own radius first; then, for a
        // crowd at the coil's edge where neither way is clear, the same a glyph's width or more along the
        // coil, its tick slanting out to it.
        std::vector<std::pair<double, float>> candidatos;
        for (int j = 0; j <= 8; ++j) candidatos.push_back({base + j * paso, 0.0f});
        for (int j = 0; j <= 4; ++j) candidatos.push_back({1 - (base - 1) - j * paso, 0.0f});
        for (int k = 1; k <= 4; ++k)
            for (const int lado : {1, -1})
                for (int j = 0; j <= 8; ++j) {
                    const double e = j <= 4 ? base + j * paso : 1 - (base - 1) - (j - 5) * paso;
                    if (!(e > 0)) continue;
                    const double grados = k * paso / e * 180.0 / kPi;
                    candidatos.push_back({e, float(lado * grados)});
                }
        // The tick that reaches out to a moved glyph must not cross a sign or
        // a glyph placed before it either.
        auto tickLibre = [&](double e, float desvio) {
            const double medio = 0.5 * alto / b.r;
            const double hasta = e > base ? e - medio : e + medio;
            // From just off the band (where the tick starts among the signs) to the glyph.
            for (int j = 4; j <= 24; ++j) {
                const TPunto q = PuntoEspiral(b, base + (hasta - base) * j / 24.0, item.Angulo + desvio * j / 24.0f);
                for (const TRect& o : ocupados)
                    if (q.x >= o.Left && q.x < o.Right && q.y >= o.Top && q.y < o.Bottom) return false;
            }
            return true;
        };
        // Where no place is clear, the one that reaches least out of the box and covers least of
        // what is placed: left at its own place, a glyph of a crowd ran out of the box.
        auto coste = [&](const std::vector<TRect>& cajas) {
            long long c = 0;
            for (const TRect& r : cajas) {
                c += 1000000LL * (std::max(0, caja.Left - r.Left) + std::max(0, caja.Top - r.Top) +
                                  std::max(0, r.Right - caja.Right) + std::max(0, r.Bottom - caja.Bottom));
                for (const TRect& o : ocupados)
                    if (Solapan(r, o))
                        c += (long long)(std::min(r.Right, o.Right) - std::max(r.Left, o.Left)) *
                             (std::min(r.Bottom, o.Bottom) - std::max(r.Top, o.Top));
            }
            return c;
        };
        bool puesto = false;
        std::pair<double, float> mejor{base, 0.0f};
        long long menor = -1;
        for (const bool libreDeBanda : {true, false})
            for (const auto& [e, desvio] : candidatos) {
                if (puesto || !(e > 0)) continue;
                item.Exterior = e;
                item.Desvio = desvio;
                medidor.Vaciar();
                DibujarElementoEspiral(bm, item);
                puesto = cabe(medidor.Textos, libreDeBanda) &&
                         ((e == base && desvio == 0) || !libreDeBanda || tickLibre(e, desvio));
                if (const long long c = coste(medidor.Textos); menor < 0 || c < menor) menor = c, mejor = {e, desvio};
            }
        if (!puesto) std::tie(item.Exterior, item.Desvio) = mejor;
        medidor.Vaciar();
        DibujarElementoEspiral(bm, item);
        ocupados.insert(ocupados.end(), medidor.Textos.begin(), medidor.Textos.end());
        // The body's tick, made just before its glyph, stretches to a glyph moved off its place.
        if ((item.Exterior != base || item.Desvio != 0) && k > 0 && items[k - 1].Tipo == 'r' &&
            items[k - 1].Angulo == item.Angulo) {
            TItemEspiral& tick = items[k - 1];
            const double medio = 0.5 * alto / b.r;
            // Its end at the glyph is the one drawn where the glyph moved along the coil (the second).
            if (item.Exterior >= base)
                tick.Exterior = std::max(tick.Exterior, item.Exterior - medio);
            else
                tick.Interior = std::exchange(tick.Exterior, std::min(tick.Interior, item.Exterior + medio));
            tick.Desvio = item.Desvio;
        }
    }
}

// Without the mode "c" the strip keeps only the end marks of its first
// zodiac: a bare coil. The box says so, and how to ask for the signs and
// bodies, in its upper left corner, which the coil (drifting up to the
// right) leaves free.
void NotaSinSignos(Lienzo& l, int izquierda, int arriba, int ancho) {
    const std::string lineas[] = {"Sin signos ni cuerpos: el primer campo del",
                                  "dise\xf1o de rueda no es \xab" "c\xbb (estiloZ=c)"};
    l.Font.Nombre = "Arial";
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
    l.Font.FijarSize(int(EscalarAPixeles(8)));
    l.Font.Color = ColorDeDispositivo(0);
    l.Fondo = ModoFondo::Transparente;
    int y = arriba + 2;
    for (const std::string& t : lineas) {
        // A narrow box gets a smaller note rather than one that runs out of it.
        while (l.Font.Size > 6 && l.TextWidth(t) > ancho - 4) l.Font.FijarSize(l.Font.Size - 1);
    }
    for (const std::string& t : lineas) {
        l.TextOut(izquierda + 2, y, t);
        y += l.TextHeight(t);
    }
}

double Campo(const std::vector<std::string>& campos, std::size_t i, double defecto) {
    if (i >= campos.size()) return defecto;
    const double v = TextoAReal(Recortar(campos[i]), defecto);
    return std::isfinite(v) ? v : defecto;
}

}  // namespace

TParametrosEspiral LeerParametrosEspiral(const std::string& texto) {
    std::vector<std::string> campos;
    std::size_t inicio = 0;
    while (campos.size() < 7) {
        const std::size_t coma = texto.find(',', inicio);
        campos.push_back(CortarTexto(texto.substr(inicio, coma == std::string::npos ? std::string::npos : coma - inicio), 36));
        if (coma == std::string::npos) break;
        inicio = coma + 1;
    }
    TParametrosEspiral p;
    if (!campos.empty()) p.Modo = CortarTexto(Recortar(campos[0]), 12);
    p.AnguloPorGrado = Campo(campos, 1, p.AnguloPorGrado);
    p.Vueltas = Campo(campos, 2, p.Vueltas);
    p.Deriva = Campo(campos, 3, p.Deriva);
    p.Inclinacion = Campo(campos, 4, p.Inclinacion);
    p.Divisor = Campo(campos, 5, p.Divisor);
    p.FactorExterior = Campo(campos, 6, p.FactorExterior);
    return p;
}

std::vector<TItemEspiral> CrearItemsEspiral(const TParametrosEspiral& p, int W, std::span<const TPosicionItem> puntos) {
    std::vector<TItemEspiral> v;
    const double F2 = p.AnguloPorGrado, F7 = p.FactorExterior;
    const int pluma = std::max(1, int(DecimasMmAPixeles(2.5)));
    auto anadir = [&](TItemEspiral i) {
        if (int(v.size()) >= MaxItemsEspiral) return false;
        i.Posicion = i.Angulo + (i.Tipo == 'r' ? 3.0 : 10.0);
        v.push_back(std::move(i));
        return true;
    };
    int primerCierre = -1;
    if (W >= 1) {
        for (int t = 0; t < W; ++t)
            for (int j = 0; j <= 12; ++j) {
                // Boundary 0 of a later turn is boundary 12 of the turn before.
                if (j > 0 || t == 0) {
                    TItemEspiral r;
                    r.Tipo = 'r';
                    r.Angulo = float((360.0 * t + 30.0 * j) / W * F2);
                    r.Interior = 1;
                    r.Exterior = F7;
                    r.Pluma = pluma;
                    if (!anadir(r)) break;
                    if (t == 0 && j == 12) primerCierre = int(v.size()) - 1;
                }
                if (j == 12) continue;
                TItemEspiral z;
                z.Tipo = 'z';
                z.Angulo = float((360.0 * t + 30.0 * j + 15.0) / W * F2);
                z.Interior = 1;
                z.Exterior = F7;
                z.Espacio = 30.0 / W;
                z.Texto = std::string(1, char(j + 1));
                if (!anadir(z)) break;
            }
    }
    for (const TPosicionItem& q : puntos) {
        if (q.Codigo.empty() || PuntosDibujados.find(q.Codigo) == std::string::npos) continue;
        TItemEspiral r;
        r.Tipo = 'r';
        r.Angulo = float(F2 * q.Longitud);
        r.Interior = F7 - (F7 - 1) / 5;
        r.Exterior = F7 + (F7 - 1) / 4;
        r.Pluma = pluma;
        if (!anadir(r)) break;
        TItemEspiral b;
        b.Tipo = 'b';
        b.Angulo = r.Angulo;
        b.Interior = F7 - 1;
        b.Exterior = F7 + 0.65 * (F7 - 1);
        b.Texto = q.Codigo.substr(0, 1);
        if (!anadir(b)) break;
    }
    double T = 360.0 * p.Vueltas;
    if (!(T > 0)) T = 0.1;
    for (TItemEspiral& i : v)
        if (!(i.Angulo - 3.0 / std::max(W, 1) < T)) i.Dibujado = true;
    if (p.Modo != "c")
        for (std::size_t k = 0; k < v.size(); ++k)
            if (!(k == 0 && v[k].Tipo == 'r') && int(k) != primerCierre) v[k].Dibujado = true;
    return v;
}

// The points drawn by letters rather than glyphs are named in a line at the
// box's foot, so that "mL", "Li" and "Pr" on the strip can be read; only those
// the band draws (`items`: the items drawn).
void ClaveDeAbreviaturas(Lienzo& l, const std::vector<TItemEspiral>& items, int izquierda, int abajo, int ancho,
                         int lado) {
    static const std::pair<char, const char*> nombres[] = {
        {'\xEE', "mL: Lilith media"}, {'y', "Li: Lilith corregida"}, {'Y', "Pr: Pr\xED" "apo (perigeo lunar)"}};
    std::string clave;
    for (const auto& [codigo, nombre] : nombres)
        for (const TItemEspiral& i : items)
            if (i.Tipo == 'b' && i.Texto.size() == 1 && i.Texto[0] == codigo) {
                clave += std::string(clave.empty() ? "" : "  \xB7  ") + nombre;
                break;
            }
    if (clave.empty()) return;
    l.Font.Nombre = "Arial";
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
    l.Font.Color = ColorDeDispositivo(0);
    l.Font.FijarSize(TamanoDeLetraParaAlturaEn(l, std::max(9.5 * FactorLetraLegible(), lado / 60.0)));
    if (l.TextWidth(clave) > ancho - 4) return;
    const ModoFondo fondo = l.Fondo;
    l.Fondo = ModoFondo::Transparente;
    l.TextOut(izquierda + 2, abajo - l.TextHeight(clave) - 2, clave);
    l.Fondo = fondo;
}

void DibujarEspiralZodiacal(const std::string& /*nombre*/, const std::string& parametros, TDispositivo& dispositivo,
                            std::span<const TPosicionItem> puntos, int izquierda, int arriba, int ancho, int alto) {
    if (!dispositivo.Lienzo) return;
    Lienzo& l = *dispositivo.Lienzo;
    TParametrosEspiral p = LeerParametrosEspiral(parametros);
    if (!(p.Divisor > 0)) p.Divisor = 3.5;
    const int W = int(std::clamp<long long>(Round(Subarmonico), -1000, 1000));
    std::vector<TItemEspiral> items = CrearItemsEspiral(p, W, puntos);

    TBanda b;
    b.cx = izquierda + ancho / 2;
    b.cy = arriba + alto / 2;
    b.r = double(Round(std::min(1e7, std::min(ancho, alto) / p.Divisor)));
    b.T = 360.0 * p.Vueltas;
    if (!(b.T > 0)) b.T = 0.1;
    b.dx = b.r * p.Deriva * std::cos(p.Inclinacion * kPi / 180.0);
    b.dy = b.r * p.Deriva * std::sin(p.Inclinacion * kPi / 180.0);
    b.lienzo = &l;
    const double F7 = p.FactorExterior;

    // Where each body's glyph goes is settled on the band as the 1000-pixel page has it, in its
    // letters: the places are fractions of the band's radius, the same on any page. Settled in a
    // larger page's own hinted glyphs, which clear one another otherwise, three glyphs stood a glyph
    // off the scaled place at 1500 pixels.
    const double escala = EscalaSobrePaginaDeMil();
    if (escala > 1 && b.r > 0) {
        auto mil = [escala](double v) { return static_cast<int>(std::lround(v / escala)); };
        TBanda bMil = b;
        bMil.cx = mil(b.cx), bMil.cy = mil(b.cy);
        bMil.r = double(Round(std::min(1e7, std::min(mil(ancho), mil(alto)) / p.Divisor)));
        bMil.dx = b.dx * bMil.r / b.r, bMil.dy = b.dy * bMil.r / b.r;
        ComoPaginaDeMil comoMil;
        ApartarGlifos(bMil, F7, items, {mil(izquierda), mil(arriba), mil(izquierda + ancho), mil(arriba + alto)});
    } else {
        ApartarGlifos(b, F7, items, {izquierda, arriba, izquierda + ancho, arriba + alto});
    }

    // What the band draws: the items not already settled (a design that names no signs draws no bodies).
    std::vector<TItemEspiral> dibujados;
    for (const TItemEspiral& item : items)
        if (!item.Dibujado) dibujados.push_back(item);

    const long long n = std::max<long long>(1, Round(std::min(b.T / 2, double(kMaxSegmentos))));
    const double s = b.T / double(n + 1);
    const int borde = std::max(1, int(DecimasMmAPixeles(2.5)));
    l.Brush.Estilo = EstiloBrocha::Solida;
    for (long long k = 0; k <= n; ++k) {
        const double a1 = k * s, a2 = (k + 1) * s;
        const TPunto i1 = PuntoEspiral(b, 1, a1), o1 = PuntoEspiral(b, F7, a1);
        const TPunto i2 = PuntoEspiral(b, 1, a2), o2 = PuntoEspiral(b, F7, a2);
        l.Brush.Color = ColorDeFondo(0xFFFFFF);
        l.Pen.Color = ColorDeFondo(0xFFFFFF);
        l.Pen.Ancho = 1;
        l.Polygon({i1, o1, o2, i2});
        l.Pen.Color = ColorDeDispositivo(0);
        l.Pen.Ancho = borde;
        l.MoveTo(i1.x, i1.y);
        l.LineTo(i2.x, i2.y);
        l.MoveTo(o1.x, o1.y);
        l.LineTo(o2.x, o2.y);
        // Body glyphs come after the whole band, so that no later turn covers one.
        for (TItemEspiral& item : items)
            if (!item.Dibujado && item.Tipo != 'b' && item.Posicion >= a1 && item.Posicion < a2) {
                DibujarElementoEspiral(b, item);
                item.Dibujado = true;
            }
    }
    for (TItemEspiral& item : items)
        if (!item.Dibujado) {
            DibujarElementoEspiral(b, item);
            item.Dibujado = true;
        }

    if (p.Modo != "c") NotaSinSignos(l, izquierda, arriba, ancho);
    ClaveDeAbreviaturas(l, dibujados, izquierda, arriba + alto, ancho, std::min(ancho, alto));

    if (p.Modo.find('f') != std::string::npos) {
        const double medio = (1 + F7) / 2;
        const TPunto P0 = PuntoEspiral(b, medio, 0), P1 = PuntoEspiral(b, medio, b.T);
        DibujarMedalla('B', RGB(255, 0, 0), P1.x, P1.y, P1.x + (P1.x - P0.x), P0.y,
                       std::hypot(double(P1.x - P0.x), double(P1.y - P0.y)), l);
    }
}

#include "sky/ondaarmonica.h"

#include "foundations/limites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <stdexcept>

#include "astronomy/carta.h"
#include "astronomy/codigospunto.h"
#include "astronomy/cuerpos.h"
#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"
#include "platform/lienzo_medidor.h"
#include "platform/texto1252.h"

namespace {

constexpr double kPi = std::numbers::pi;

int R(double x) { return static_cast<int>(Round(x)); }

std::string Formato(const char* f, double x) {
    char b[64];
    std::snprintf(b, sizeof b, f, x);
    return b;
}

// The selected bodies of the strip or the tube: code and harmonic longitude.
struct TCuerpoOnda {
    std::string Codigo;
    double Longitud = 0.0;
};

std::vector<double> Longitudes(const std::vector<TCuerpoOnda>& cuerpos) {
    std::vector<double> v;
    v.reserve(cuerpos.size());
    for (const auto& c : cuerpos) v.push_back(c.Longitud);
    return v;
}

// A code occurs in a set of letters (plain substring search, as the sets are searched).
bool EnConjunto(const std::string& codigo, const std::string& conjunto) {
    return !codigo.empty() && conjunto.find(codigo) != std::string::npos;
}

// Longitude, latitude and distance (km) of a letter under the chart options.
TPosicion PosicionDe(TCarta& carta, char letra) {
    TPosicion p;
    carta.PosicionConCodigo(OpcionesCarta, std::string(1, letra), p);
    return p;
}

struct TVectorD {
    double x = 0, y = 0, z = 0;
};
TVectorD Cartesianas(const TPosicion& p) {
    const double l = GradosARadianes(p.Longitud), b = GradosARadianes(p.Latitud);
    return {p.Distancia * std::cos(b) * std::cos(l), p.Distancia * std::cos(b) * std::sin(l),
            p.Distancia * std::sin(b)};
}
double Modulo(const TVectorD& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Position vector of a letter from the Sun: the Earth's "t" is already
// heliocentric, every other letter is its geocentric vector less the Sun's.
TVectorD VectorHeliocentrico(TCarta& carta, char letra) {
    const TVectorD p = Cartesianas(PosicionDe(carta, letra));
    if (letra == 't') return p;
    const TVectorD s = Cartesianas(PosicionDe(carta, 'e'));
    return {p.x - s.x, p.y - s.y, p.z - s.z};
}

// The box the glyphs of a code take when drawn at (x, y) in the canvas' font.
TRect CajaGlifos(const std::string& codigo, int x, int y, Lienzo& l) {
    LienzoMedidor m(l);
    int sx = 0, sy = 0;
    DibujarGlifos(codigo, x, y, kPi / 2, -1, sx, sy, m);
    return m.Textos.empty() ? TRect{x, y, x + 1, y + 1} : m.CajaTextos();
}

TRect Desplazada(const TRect& c, int dx, int dy) { return {c.Left + dx, c.Top + dy, c.Right + dx, c.Bottom + dy}; }

long long Solape(const TRect& a, const TRect& b) {
    const long long w = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const long long h = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
    return w > 0 && h > 0 ? w * h : 0;
}

// Where a leader from p towards the middle of the box meets the box's edge
// (p itself when it lies in the box).
TPunto BordeHacia(const TRect& c, TPunto p) {
    const double cx = (c.Left + c.Right) / 2.0, cy = (c.Top + c.Bottom) / 2.0;
    const double dx = cx - p.x, dy = cy - p.y;
    double t = 0;
    if (p.x < c.Left && dx != 0) t = std::max(t, (c.Left - p.x) / dx);
    if (p.x > c.Right && dx != 0) t = std::max(t, (c.Right - p.x) / dx);
    if (p.y < c.Top && dy != 0) t = std::max(t, (c.Top - p.y) / dy);
    if (p.y > c.Bottom && dy != 0) t = std::max(t, (c.Bottom - p.y) / dy);
    return {p.x + R(t * dx), p.y + R(t * dy)};
}

}  // namespace

void VectorArmonicoPosiciones(std::span<const double> longitudes, double& R, double& fase, double k) {
    double c = 0, s = 0;
    for (double t : longitudes) {
        const double a = GradosARadianes(Normalizar360(k * t));
        c += std::cos(a);
        s += std::sin(a);
    }
    const auto n = longitudes.size();
    R = n == 0 ? 0.0 : std::sqrt(c * c + s * s) / static_cast<double>(n);
    fase = RadianesAGrados(ArcoTangenteCompleta(s, c));
}

void DibujarTubo(std::span<const TPuntoOnda> puntos, double factorTexto, double factorGlifos, int alto, int ancho,
                 int y0, int x0, TCarta& carta, TDispositivo& d) {
    if (BuscarParametro("armtube")) {
        DibujarTuboArmonico(carta, puntos);
        return;
    }
    if (!d.Lienzo) return;
    const double H = ArmonicoActual, K = Subarmonico;
    double A = -1.0;
    std::vector<TCuerpoOnda> cuerpos;
    int descartados = 0;
    for (const TPuntoOnda& p : puntos) {
        if (p.Codigo == "a") A = Normalizar360(H * p.Longitud);
        if (!EnConjunto(p.Codigo, DominiosArmonicos)) continue;
        // The set may name up to 36 points; the wave takes the first ten.
        if (static_cast<int>(cuerpos.size()) >= MaxCuerposOnda) {
            ++descartados;
            continue;
        }
        cuerpos.push_back({p.Codigo, Normalizar360(H * p.Longitud)});
    }
    if (cuerpos.empty()) return;
    const int n = static_cast<int>(cuerpos.size());
    double Rv = 0, fase = 0;
    VectorArmonicoPosiciones(Longitudes(cuerpos), Rv, fase, K);

    ConservarDispositivo vigente(d);
    Lienzo& l = *d.Lienzo;
    l.Pen.Ancho = DecimasMmAPixeles(4);
    l.Pen.Color = ColorArmonico(static_cast<int>(Round(K)), 12);
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Font.Nombre = "Arial";
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
    // With the page's default factors (0.75) the sizes below would be 2 to 5
    // points: each is held at a size that can still be read.
    l.Font.FijarSize(static_cast<int>(EscalarAPixeles(std::max(factorTexto * 6, TamanoMinimoEtiquetaOnda))));
    l.Font.Color = ColorDeDispositivo(RGB(0, 128, 0));
    l.Fondo = ModoFondo::Transparente;

    // Each number named: the harmonic, the wave's harmonic, the length of the
    // bodies' vector sum and its phase, whole and divided by W.
    char b[128];
    std::snprintf(b, sizeof b, "H %lld  W %lld  R %.2f  fase %.1f\xba  fase/W %.1f\xba", Round(H), Round(K), n * Rv,
                  fase, K != 0 ? fase / K : 0.0);
    std::string etiqueta = CortarTexto(b, 80);
    if (descartados > 0)
        etiqueta += " (" + std::to_string(MaxCuerposOnda) + " de " + std::to_string(MaxCuerposOnda + descartados) +
                    " cuerpos)";
    const int E = std::min(alto, ancho) - l.TextHeight(etiqueta);
    l.TextOut(x0 + ancho - l.TextWidth(etiqueta), y0 + E, etiqueta);
    // The texts already on the strip, which the bodies' glyphs keep clear of.
    std::vector<TRect> ocupados{{x0 + ancho - l.TextWidth(etiqueta), y0 + E, x0 + ancho, y0 + E + l.TextHeight(etiqueta)}};

    // The glyph sizes, known before the wave so that it leaves them room.
    const int tamanoSignos =
        static_cast<int>(EscalarAPixeles(std::max(factorGlifos * 2.5, TamanoMinimoGlifoOnda)));
    const int tamanoCuerpos = static_cast<int>(EscalarAPixeles(std::max(factorGlifos * 3, TamanoMinimoGlifoOnda)));
    const TFuente fuenteEtiqueta = l.Font;
    l.Font.Nombre = "Wingdings";
    l.Font.FijarSize(tamanoSignos);
    const int medioSigno = l.TextHeight("^") / 2;
    l.Font.Nombre = FuenteSimbolosActual();
    l.Font.FijarSize(tamanoCuerpos);
    int altoCuerpos = 1;
    for (const TCuerpoOnda& c : cuerpos) {
        int an = 0, al = 0;
        MedirGlifos(c.Codigo, an, al, l);
        altoCuerpos = std::max(altoCuerpos, al);
    }
    const int medioCuerpo = std::min(E / 4, altoCuerpos / 2 + 1);
    l.Font = fuenteEtiqueta;

    const long long edad = Round(EdadDirecciones);
    // The sign glyphs centred on the baseline stay clear of the box's top and of the label.
    const bool baseArriba = std::llabs(edad) % 2 == 1;
    const int yb = std::clamp(y0 + R((baseArriba ? 0.05 : 0.95) * E), y0 + medioSigno,
                              std::max(y0 + medioSigno, y0 + E - medioSigno));
    const double sigma = EdadDirecciones < 0 ? 1.0 : -1.0;
    const double a = TextoAReal(EscalaOndas, std::sqrt(double(n)));
    // A scale that would lift the wave past the strip ("armescala" is also the
    // height factor of the formula graphs) is cut so that the highest crest
    // reaches the strip's edge: the wave keeps its shape and stays in the box,
    // with room for the glyph of a body on a crest.
    const double tope = std::abs(a * Rv) > 1 ? 1 / std::abs(a * Rv) : 1.0;
    // The wave keeps to the side of the baseline away from it, clear of the
    // sign glyphs on it (a trough once ran through them), with room for the
    // glyph of a body on a crest or in a trough.
    const int arribaOnda = baseArriba ? yb + medioSigno + 1 + medioCuerpo : y0 + medioCuerpo;
    const int abajoOnda = baseArriba ? y0 + E - medioCuerpo : yb - medioSigno - 1 - medioCuerpo;
    const int franja = std::max(0, abajoOnda - arribaOnda);
    auto yDe = [&](double lambda) {
        const double v = tope * a * Rv * std::cos(2 * kPi * (K * lambda / 360 - fase / 360));
        return arribaOnda + R((sigma * v + 1) * franja / 2);
    };
    auto xDe = [&](double lambda) { return x0 + R(ancho * lambda / 360); };

    std::vector<TPunto> onda;
    onda.reserve(721);
    for (int J = 0; J <= 720; ++J) onda.push_back({xDe(J / 2.0), yDe(J / 2.0)});
    l.Polyline(onda);

    l.Pen.Ancho = DecimasMmAPixeles(2);
    l.MoveTo(x0, yb);
    l.LineTo(x0 + ancho, yb);
    for (int L = 0; L <= 12; ++L) {
        const double lambda = 30.0 * L;
        l.MoveTo(xDe(lambda), yb);
        l.LineTo(xDe(lambda), yDe(lambda));
    }

    l.Font.Nombre = "Wingdings";
    l.Font.FijarSize(tamanoSignos);
    l.Font.Color = ColorDeDispositivo(ColorHsb(0, 0, 0.5));
    static constexpr const char* signos = "^_`abcdefghi";
    for (int O = 1; O <= 12; ++O) {
        const std::string s(1, signos[O - 1]);
        const int xs = x0 + R(ancho * (O - 0.5) / 12) - l.TextWidth(s) / 2, ys = yb - l.TextHeight(s) / 2;
        l.TextOut(xs, ys, s);
        ocupados.push_back({xs, ys, xs + l.TextWidth(s), ys + l.TextHeight(s)});
    }

    // Bodies close in longitude would print their glyphs over one another:
    // taken in order of x, a glyph whose cell meets a text already placed
    // steps away from the baseline by its own height (then towards it, when
    // the strip's edge comes first), kept inside the strip, and a thin leader
    // ties it to its point on the wave.
    l.Font.Nombre = FuenteSimbolosActual();
    l.Font.FijarSize(tamanoCuerpos);
    std::vector<const TCuerpoOnda*> enOrden;
    for (const TCuerpoOnda& c : cuerpos) enOrden.push_back(&c);
    std::stable_sort(enOrden.begin(), enOrden.end(),
                     [&](const TCuerpoOnda* p, const TCuerpoOnda* q) { return xDe(p->Longitud) < xDe(q->Longitud); });
    const int lejos = baseArriba ? 1 : -1;  // the direction away from the baseline
    const int arribaFranja = y0, abajoFranja = y0 + E;
    for (const TCuerpoOnda* c : enOrden) {
        const TPunto p{xDe(c->Longitud), yDe(c->Longitud)};
        TRect caja = CajaGlifos(c->Codigo, p.x, p.y, l);
        // Within the strip's sides: a body at 0 or 360 degrees no longer hangs out of the box.
        const int dx = caja.Left < x0 ? x0 - caja.Left : caja.Right > x0 + ancho ? x0 + ancho - caja.Right : 0;
        caja = Desplazada(caja, dx, 0);
        const int paso = std::max(1, caja.Bottom - caja.Top);
        auto cabe = [&](const TRect& r) { return r.Top >= arribaFranja && r.Bottom <= abajoFranja; };
        auto solape = [&](const TRect& r) {
            long long s = 0;
            for (const TRect& o : ocupados) s += Solape(r, o);
            return s;
        };
        // Candidate rows: where it is, away from the baseline step by step, then towards it.
        std::vector<int> desplazamientos{0};
        for (int k = 1; cabe(Desplazada(caja, 0, lejos * k * paso)); ++k) desplazamientos.push_back(lejos * k * paso);
        for (int k = 1; cabe(Desplazada(caja, 0, -lejos * k * paso)); ++k) desplazamientos.push_back(-lejos * k * paso);
        // With no free row, the one that covers least.
        int dy = 0;
        long long menor = -1;
        for (int d : desplazamientos) {
            const TRect r = Desplazada(caja, 0, d);
            const long long s = solape(r) + (cabe(r) ? 0 : 1LL << 40);
            if (menor < 0 || s < menor) {
                menor = s;
                dy = d;
            }
            if (s == 0) break;
        }
        caja = Desplazada(caja, 0, dy);
        ocupados.push_back(caja);
        const long long color = static_cast<long long>(ColorDeDispositivo(ColorDeSimbolo("b", c->Codigo)));
        if (dx != 0 || dy != 0) {
            const TPunto q = BordeHacia(caja, p);
            if (q.x != p.x || q.y != p.y) {
                l.Pen.Ancho = 1;
                l.Pen.Color = static_cast<TColor>(color);
                l.MoveTo(p.x, p.y);
                l.LineTo(q.x, q.y);
            }
        }
        int sx = 0, sy = 0;
        DibujarGlifos(c->Codigo, p.x + dx, p.y + dy, kPi / 2, color, sx, sy, l);
    }

    if (A >= 0) {
        const int r = DecimasMmAPixeles(8);
        // The descendant reduced to the circle, so that it lies on the strip.
        const double angulos[2] = {A, Normalizar360(A + 180)};
        const TColor colores[2] = {ColorHsb(0, 1, 1), ColorHsb(180, 1, 1)};
        for (int k = 0; k < 2; ++k)
            DibujarElipseLlena(l, x0 + R(angulos[k] / 360 * ancho), yDe(angulos[k]), r, r, colores[k], colores[k], 1);
    }
}

void DibujarTuboArmonico(TCarta& carta, std::span<const TPuntoOnda> puntos) {
    double D0 = carta.Dia;
    const TRango rango = LeerRangoFechas(PeriodoTransitos, D0);
    const std::string letras = CortarTexto(rango.Resto, 12);
    std::vector<std::string> codigos;
    for (const TPuntoOnda& p : puntos)
        if (EnConjunto(p.Codigo, letras) && static_cast<int>(codigos.size()) < MaxCuerposOnda)
            codigos.push_back(p.Codigo);
    if (codigos.empty()) return;
    if (rango.Cuenta > LimiteTuboFechas)
        throw std::runtime_error(MensajeLimite("armtube", "transitos (fechas)", rango.Cuenta, LimiteTuboFechas));

    const double H = ArmonicoActual, K = Subarmonico, edad = EdadDirecciones;
    TCarta propia;
    propia.FijarLugar(carta.HusoHorario, carta.Latitud, carta.Longitud);
    // Streamed into a temporary: one date's ring at a time, never the whole file.
    EscritorArchivoSeguro salida(CarpetaTrabajo() / "surf.ptc");
    struct TLineas {
        EscritorArchivoSeguro& s;
        void EscribirLinea(const std::string& t) {
            s.Escribir(t);
            s.Escribir("\r\n");
        }
    } ptc{salida};
    ptc.EscribirLinea(" 999999");

    using TPerfil = std::array<std::pair<float, float>, 721>;
    TPerfil anterior{}, actual{};
    auto vertice = [](double a, double b, double c) {
        char t[64];
        std::snprintf(t, sizeof t, "%9.3f%9.3f%9.3f", a, b, c);
        return std::string(t);
    };
    for (int k = 0; k <= rango.Cuenta; ++k) {
        const double dia = D0 + k * rango.Paso;
        propia.FijarFecha(dia);
        const bool semana = Trunc(dia) % 7 == 0;
        std::vector<double> longitudes;
        for (const std::string& c : codigos) longitudes.push_back(Normalizar360(H * ValorDePunto(propia, c)));
        double Rv = 0, fase = 0;
        VectorArmonicoPosiciones(longitudes, Rv, fase, K);
        for (int J = 0; J <= 720; ++J) {
            const double w = std::cos(2 * kPi * (J * K / 720 - fase / 360));
            if (edad >= 0) {
                const double rho = std::max(0.0, Rv * w + edad);
                const double theta = 2 * kPi * J / 720 + kPi;
                actual[J] = {float(rho * std::cos(theta)), float(rho * std::sin(theta))};
            } else {
                actual[J] = {float(-kPi * J / 720), float(Rv * w)};
            }
        }
        if (k >= 1) {
            const double s0 = k / 30.0, s1 = (k + 1) / 30.0;
            for (int J = 0; J < 720; ++J) {
                ptc.EscribirLinea(semana ? " 12" : " ");
                int r = 0, g = 0, b = 0;
                HsbARgb(J / 2.0, 0.35 * (1 - Frac(J / 60.0)), 1, r, g, b);
                char c[64];
                std::snprintf(c, sizeof c, "%4d%4d%4d 0", r, g, b);
                ptc.EscribirLinea(c);
                ptc.EscribirLinea(J % 60 == 0 ? " 192 192 192 0" : " 255 255 255 0");
                ptc.EscribirLinea(vertice(s0, anterior[J].first, anterior[J].second));
                ptc.EscribirLinea(vertice(s0, anterior[J + 1].first, anterior[J + 1].second));
                ptc.EscribirLinea(vertice(s1, actual[J + 1].first, actual[J + 1].second));
            }
        }
        anterior = actual;
    }
    if (!salida.Cerrar()) throw std::runtime_error("No se pudo escribir la superficie \"surf.ptc\".");
}

void EscribirPosicionesHeliocentricas(const TRegistroNatal& registro, TCarta& carta) {
    TCarta siguiente;
    siguiente.FijarLugar(carta.HusoHorario, carta.Latitud, carta.Longitud);
    siguiente.FijarFecha(carta.Dia + 1.0);

    EscritorTexto zil(CarpetaTrabajo() / "chart.zil");
    zil.EscribirLinea(registro.Nombre + "  " + registro.Hora + " / " + registro.Fecha);
    const TLugarNatal& lugar = registro.Lugar(1);
    zil.EscribirLinea(lugar.Lugar + "  " + lugar.Latitud + "  " + lugar.Longitud);
    std::string linea;
    for (char c : std::string("lhvetmjsunpac")) linea += Formato("%9.4f", ValorDePunto(carta, std::string(1, c))) + ",";
    zil.EscribirLinea(linea);
    zil.EscribirLinea("");
    zil.EscribirLinea("Posiciones heliocéntricas"_cp);
    zil.EscribirLinea("");

    const double S = Modulo(Cartesianas(PosicionDe(carta, 'e')));
    const double masaTierra = MasaDeCuerpo('t');
    for (char c : std::string("lhvtmjsunp")) {
        const TVectorD D = VectorHeliocentrico(carta, c);
        const TVectorD D2 = VectorHeliocentrico(siguiente, c);
        const TVectorD V{(D2.x - D.x) / 86400, (D2.y - D.y) / 86400, (D2.z - D.z) / 86400};
        std::string t(1, c);
        t += "   <" + Formato("%14.1f", D.x) + " " + Formato("%15.1f", D.y) + " " + Formato("%15.1f", D.z) +
             " > p  ";
        t += "   <" + Formato("%14.9f", V.x) + " " + Formato("%15.9f", V.y) + " " + Formato("%15.9f", V.z) + " > v";
        t += Formato("%15.9f", masaTierra != 0 ? MasaDeCuerpo(c) / masaTierra : 0.0) + " m";
        t += Formato("%15.1f", Modulo(D)) + " r";
        t += Formato("%15.9f", Modulo(V)) + " v";
        t += Formato("%15.9f", S != 0 ? Modulo(D) / S : 0.0) + " rUA  " + std::string(1, c);
        zil.EscribirLinea(t);
    }
    zil.EscribirLinea("");
    zil.EscribirLinea("Masa de la Tierra " + Formato("%20.4e", 5.9742e24) + " Kg.  Otras unidades: Km y Km/s");
    zil.EscribirLinea("");
    zil.EscribirLinea("Posiciones Zodiacales (Lat,Long)");
    for (char c : std::string("lhvemjsunp")) {
        const TPosicion p = PosicionDe(carta, c);
        zil.EscribirLinea(Formato("%8.3f", p.Latitud) + Formato("%8.3f", p.Longitud));
    }
    if (!zil.Cerrar()) throw std::runtime_error("No se pudo escribir el listado \"chart.zil\".");
}

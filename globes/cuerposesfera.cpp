// The bodies, circles, stars, trails and polyhedra of the globe element.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "astronomy/carta.h"
#include "astronomy/cuerpos.h"
#include "astronomy/esfera.h"
#include "astronomy/motor.h"
#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "globes/analisispoliedro.h"
#include "globes/colocacionrotulos.h"
#include "globes/esfera.h"
#include "globes/rejillapoliedro.h"
#include "platform/aleatorio.h"
#include "platform/archivos.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"
#include "sky/catalogoestelar.h"
#include "platform/lienzo_medidor.h"

namespace fs = std::filesystem;

namespace {

// Limits only the record of visible stretches that DibujarArcoConEtiqueta keeps for its label; the
// segments past the 21st stretch are still drawn.
constexpr int MaxTramosArco = 21;

bool Tiene(const std::string& s, const char* t) { return s.find(t) != std::string::npos; }

Lienzo* LienzoDe(const TEsfera& s) { return s.Dispositivo ? s.Dispositivo->Lienzo : nullptr; }

TVector3 Direccion(double lon, double lat) {
    TVector3 v;
    EsfericasACartesianas(v, lon, lat, 1.0);
    return v;
}

// The inverse of Direccion. The latitude comes from atan2 over the hypotenuse, so the vector need
// not be of unit length and no rounding can push an arcsine out of range. For example (0, 2, 0)
// gives longitude 90, latitude 0.
void LonLat(const TVector3& v, double& lon, double& lat) {
    lon = NormalizarGrados(std::atan2(double(v.y), double(v.x)) * 180.0 / M_PI);
    lat = std::atan2(double(v.z), std::hypot(double(v.x), double(v.y))) * 180.0 / M_PI;
}

// With u and v perpendicular unit vectors and the factors cos a and sin a, this is the point at
// angle a on their great circle: u lies at 0 degrees and v at 90. The arcs below are all walked
// this way.
TVector3 Combinar(const TVector3& a, double ka, const TVector3& b, double kb) {
    TVector3 r;
    AsignarVector(r, a.x * ka + b.x * kb, a.y * ka + b.y * kb, a.z * ka + b.z * kb);
    return r;
}

// The result is not normalized. For unit vectors its length is the sine of the angle between them,
// so callers test Norma2 before they pass it to Unidad: for parallel or opposite directions there
// is no pole to normalize.
TVector3 Cruz(const TVector3& a, const TVector3& b) {
    TVector3 r;
    ProductoVectorial(a, b, r);
    return r;
}

double Norma2(const TVector3& v) { return double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z; }

TVector3 Unidad(TVector3 v) {
    NormalizarVector(v);
    return v;
}

// Ecliptic direction to a pixel of the globe.
bool PixelDeDireccion(const TEsfera& s, const TVector3& v, int& x, int& y) {
    double lon, lat, ra, dec;
    LonLat(v, lon, lat);
    EclipticasAEcuatoriales(ra, dec, lon, lat);
    bool fuera;
    // ProyectarEnEsfera takes right ascension and declination, while the vectors in this code are
    // ecliptic, hence the conversion first.
    ProyectarEnEsfera(s, NormalizarGrados(ra), dec, x, y, fuera);
    return !fuera;
}

// A code counts when it appears as a run of characters in DominiosArmonicos. The empty code is
// ruled out first because find would report it at position 0.
bool EsPrincipal(const std::string& codigo) {
    return !codigo.empty() && DominiosArmonicos.find(codigo) != std::string::npos;
}

// Steps per degree of the circles through a point.
double PasosCirculoPunto(const TEsfera& s) {
    // Without the horizon one step per degree is enough. With it the steps follow the harmonic:
    // harmonic 5 gives 5 per degree, so a turn of 359.99 degrees is cut into 1800 segments, unless
    // LimiteArmonicoEsfera is lower.
    if (!s.Horizonte) return 1.0;
    if (ArmonicoActual > 1) return double(std::min<long long>(Round(ArmonicoActual), LimiteArmonicoEsfera));
    if (ArmonicoActual < 1) return 3.0;
    return 1.0;
}

// Changes the canvas font and leaves it changed, so a caller that needs its own font afterwards
// has to save it. Without an Entrada the scale falls back to 0.75, and the size never drops below
// the legible one.
void FijarFuenteSimbolos(const TEsfera& s, Lienzo& l) {
    const double escala = s.Entrada ? s.Entrada->EscalaGlifos : 0.75;
    double puntos = double(EscalarAPixeles(11 * escala));
    if (s.Horizonte) puntos *= 1.414213562;
    l.Font.Nombre = FuenteSimbolosActual();
    l.Font.FijarSize(std::max(TamanoLegibleEsfera(0), int(Round(puntos))));
    l.Font.Escapamiento = 0;
}

// Writes one label on the circle where u is 0 degrees and v is 90: a glyph on a white disc, then,
// with Rotular, the record's hour and perhaps its date turned along the circle. A place that does
// not project draws nothing. Font, brush and ground mode are put back at the end; with Rotular and
// SoloTexto together the glyph is left out.
void EscribirEtiquetaArco(TEsfera& s, const std::string& etiqueta, const TVector3& u, const TVector3& v,
                          double angulo) {
    Lienzo* l = LienzoDe(s);
    const double a = angulo * M_PI / 180.0;
    int x, y;
    if (!l || !PixelDeDireccion(s, Combinar(u, std::cos(a), v, std::sin(a)), x, y)) return;
    const TFuente fuente = l->Font;
    const TBrocha brocha = l->Brush;
    const ModoFondo fondo = l->Fondo;
    const double escala = s.Entrada ? s.Entrada->EscalaTexto : 0.75;
    if (!(s.Rotular && s.SoloTexto)) {
        FijarFuenteSimbolos(s, *l);
        if (s.Dispositivo->EsImpresora) l->Font.FijarSize(std::max(TamanoLegibleEsfera(0), l->Font.Size * 2 / 3));
        const int r = DecimasMmAPixeles(8 * escala);
        DibujarElipseLlena(*l, x, y, r, r, 0xFFFFFF, ColorDeSimbolo("b", etiqueta), 1);
        int sa = 0, sh = 0;
        DibujarGlifos(etiqueta, x, y, -1, ColorDeSimbolo("b", etiqueta), sa, sh, *l);
    }
    if (s.Rotular && s.Entrada && s.Entrada->Registro) {
        const TRegistroNatal& r = *s.Entrada->Registro;
        const std::string texto = " " + (s.SoloHora ? r.Hora : r.Hora + " | " + r.Fecha) + " ";
        // The second point starts equal to the first and is then moved one degree further along
        // the circle; the line between them gives the slope of the text.
        int x2 = x, y2 = y;
        const double a2 = (angulo + 1) * M_PI / 180.0;
        PixelDeDireccion(s, Combinar(u, std::cos(a2), v, std::sin(a2)), x2, y2);
        // Pixel rows grow downwards, so the vertical difference changes sign before the
        // arctangent. A second point 10 pixels right and 10 pixels up gives 45 degrees.
        const double giro = std::atan2(-(double(y2) - y), double(x2) - x) * 180.0 / M_PI;
        l->Font.Nombre = "Arial";
        l->Font.FijarSize(TamanoLegibleEsfera(10));
        l->Font.Color = ColorDeDispositivo(ColorHsbSinGuardar(0, 0, 0.5));
        l->Brush.Color = 0xFFFFFF;
        l->Brush.Estilo = EstiloBrocha::Solida;
        l->Fondo = ModoFondo::Opaco;
        CrearLetraGirada(*s.Dispositivo, giro);
        l->TextOut(x, y, texto);
        CrearLetraGirada(*s.Dispositivo, 0);
    }
    // The fields saved above go back here, since the arcs drawn next go on using the same canvas.
    l->Font = fuente;
    l->Brush = brocha;
    l->Fondo = fondo;
}

// The angle along an arc's last visible stretch for its glyph: at `tau` of
// the stretch, or else the nearest place whose glyph keeps clear of the
// graticule labels already drawn (the glyph's place on its circle is free,
// the labels' are not).
double LugarEtiquetaArco(TEsfera& s, const std::string& etiqueta, const TVector3& u, const TVector3& v,
                         const std::pair<double, double>& tramo, double tau) {
    // Turns a fraction of the stretch into degrees: on a stretch from 40 to 100, the fraction 0.4
    // is 64 degrees.
    auto angulo = [&](double f) { return tramo.first + f * (tramo.second - tramo.first); };
    Lienzo* l = LienzoDe(s);
    if (s.CajasRotulos.empty() || !l) return angulo(tau);
    // The symbol font is set only to measure the glyph; EscribirEtiquetaArco sets it again when it
    // draws.
    const TFuente fuente = l->Font;
    FijarFuenteSimbolos(s, *l);
    int ancho = 1, alto = 1;
    MedirGlifos(etiqueta, ancho, alto, *l);
    l->Font = fuente;
    const int disco = DecimasMmAPixeles(8 * (s.Entrada ? s.Entrada->EscalaTexto : 0.75));
    // Half the side of the square tested against the label boxes: the larger of the white disc's
    // radius and half the glyph's width or height.
    const int radio = std::max({disco, ancho / 2, alto / 2});
    auto libre = [&](double f) {
        const double a = angulo(f) * M_PI / 180.0;
        int x, y;
        // A place off the globe's visible part counts as taken, because the label would not be
        // drawn there.
        if (!PixelDeDireccion(s, Combinar(u, std::cos(a), v, std::sin(a)), x, y)) return false;
        for (const TRect& c : s.CajasRotulos)
            if (x + radio > c.Left && x - radio < c.Right && y + radio > c.Top && y - radio < c.Bottom) return false;
        return true;
    };
    // Tries go outwards from tau, alternating sides by 0.025: with tau 0.4 the order is 0.4,
    // 0.425, 0.375, 0.45, 0.35, up to 0.475 on either side. The first free place found is
    // therefore the nearest at this step.
    for (int k = 0; k <= 38; ++k) {
        const double f = tau + (k % 2 ? 0.025 : -0.025) * ((k + 1) / 2);
        // The outer two hundredths at either end are passed over, so the label does not sit on the
        // point where the arc disappears.
        if (f > 0.02 && f < 0.98 && libre(f)) return angulo(f);
    }
    // With no free place the label still goes at tau, over a graticule label if need be, rather
    // than being lost.
    return angulo(tau);
}

// Draws great circles through p in random directions, half as many as the rounded harmonic:
// harmonic 8 gives 4, harmonic 1 gives none. Even ones are solid and odd ones dashed.
void DibujarCirculosAleatorios(TEsfera& s, const TVector3& p, TColor color) {
    const long long n = std::min<long long>(Round(ArmonicoActual) / 2, LimiteArmonicoEsfera);
    for (long long i = 0; i < n; ++i) {
        TVector3 r;
        bool hallado = false;
        for (int intento = 0; intento < 20 && !hallado; ++intento) {
            // The arcsine of a number spread evenly over -1..1 spreads the directions evenly over
            // the sphere; an even spread of latitudes would crowd them at the poles.
            r = Unidad(Direccion(Random() * 360.0, std::asin(2 * Random() - 1) * 180.0 / M_PI));
            // Accepts only directions between 60 and 120 degrees from p, so that the cross product
            // below is far from zero. If 20 tries all fail, this circle is skipped.
            hallado = std::abs(ProductoEscalar(r, p)) < 0.5;
        }
        if (!hallado) continue;
        const TVector3 polo = Unidad(Cruz(p, r));
        const TVector3 v = Unidad(Cruz(polo, p));
        const bool par = i % 2 == 0;
        // p is passed as the start vector, so the circle runs through the point itself. A solid
        // circle takes about 240 steps a turn, a dashed one about 120.
        DibujarArcoConEtiqueta(s, "", par ? "" : "-", polo, p, v, 1, color, 0, (par ? 240.0 : 120.0) / 360.0, 0, 0,
                               359.99);
    }
}

}  // namespace

// The radius is in tenths of a millimetre, and a direction that is not visible draws nothing.
void DibujarPuntoVector(TEsfera& s, double radio, const TVector3& v, TColor color) {
    Lienzo* l = LienzoDe(s);
    int x, y;
    if (!l || !PixelDeDireccion(s, v, x, y)) return;
    const int r = DecimasMmAPixeles(radio);
    DibujarElipseLlena(*l, x, y, r, r, color, color, 1);
}

// Draws the arc from `inicio` to `fin`, in degrees on the circle where u is 0 and v is 90, then
// its marks and its label. In `marcas`, "-" dashes the line and "p", "e" and "n" put a disc on the
// pole, on v and on u. `polo` serves only for its disc: u and v alone define the circle, and they
// must be perpendicular unit vectors.
void DibujarArcoConEtiqueta(TEsfera& s, const std::string& etiqueta, const std::string& marcas,
                            const TVector3& polo, const TVector3& u, const TVector3& v, int grosor, TColor color,
                            double tau0, double pasos, double marca, double inicio, double fin) {
    Lienzo* l = LienzoDe(s);
    if (!l) return;
    // The span is reduced to one turn, so 360 would come out as 0; callers that want the whole
    // circle ask for 359.99. An `inicio` below zero works too: from -23 to 179.9 is a span of
    // 202.9.
    const double tramo = NormalizarGrados(fin - inicio);
    // At least one segment is drawn even for a tiny span, and the upper bound keeps a high
    // harmonic from asking for an endless number of them.
    const long long n = std::clamp<long long>(Round(tramo * pasos), 1, 360LL * LimiteArmonicoEsfera);
    const bool discontinuo = Tiene(marcas, "-");
    l->Pen.Color = ColorDeDispositivo(color);
    l->Pen.Ancho = PixelesLimitados(grosor);
    std::vector<std::pair<double, double>> visibles;
    bool anteriorVisible = false;
    for (long long i = 0; i < n; ++i) {
        // A dashed arc draws one segment in three. Clearing the flag makes each dash a visible
        // stretch of its own instead of joining it to the one before.
        if (discontinuo && i % 3 != 0) {
            anteriorVisible = false;
            continue;
        }
        const double t0 = inicio + tramo * double(i) / n, t1 = inicio + tramo * double(i + 1) / n;
        const double a0 = t0 * M_PI / 180.0, a1 = t1 * M_PI / 180.0;
        double lon0, lat0, lon1, lat1;
        LonLat(Combinar(u, std::cos(a0), v, std::sin(a0)), lon0, lat0);
        LonLat(Combinar(u, std::cos(a1), v, std::sin(a1)), lon1, lat1);
        const TVisibilidadTramo vis = TrazarSegmentoEcliptico(s, lon0, lat0, lon1, lat1);
        // A segment counts for the label only when both its ends are visible; one that crosses the
        // edge may be partly drawn, but it ends the stretch.
        const bool visible = vis.A && vis.B;
        if (visible) {
            // A run of visible segments grows as one stretch, so its two ends are the limits
            // between which the label can be placed.
            if (anteriorVisible && !visibles.empty())
                visibles.back().second = t1;
            else if (int(visibles.size()) < MaxTramosArco)
                visibles.push_back({t0, t1});
        }
        anteriorVisible = visible;
    }
    if (Tiene(marcas, "p")) DibujarPuntoVector(s, 6, polo, 0x8000);
    if (Tiene(marcas, "e")) DibujarPuntoVector(s, 6, v, 255);
    if (Tiene(marcas, "n")) DibujarPuntoVector(s, 6, u, 0xFF0000);
    // Zero means no mark, so a mark at exactly 0 degrees cannot be asked for.
    if (marca > 0) {
        const double a = marca * M_PI / 180.0;
        DibujarPuntoVector(s, 9, Combinar(u, std::cos(a), v, std::sin(a)), color);
    }
    if (etiqueta.empty() || visibles.empty()) return;
    // The old style spreads labels evenly round the whole turn, whatever part of the arc is
    // visible. With the horizon, harmonic 2 gives 8 labels 45 degrees apart, the first at 22.5
    // when tau0 is 0.5; without the horizon there is one, at 180.
    if (s.EstiloAntiguo) {
        long long cuenta = std::min<long long>(Round(ArmonicoActual * 4), LimiteArmonicoEsfera);
        if (ArmonicoActual < 1 || !s.Horizonte || cuenta < 1) cuenta = 1;
        for (long long k = 0; k < cuenta; ++k)
            EscribirEtiquetaArco(s, etiqueta, u, v, (double(k) + tau0) * 360.0 / double(cuenta));
    } else {
        // The new style writes one label, on the last visible stretch recorded. A "tau=" parameter
        // takes the place of the default fraction.
        double tau = LeerParametroReal("tau=", ArmonicoActual >= 1.5 ? 0.333333 : 0.4);
        // The dashed arc mirrors the fraction, 0.4 becoming 0.6, so a solid and a dashed arc that
        // carry the same code do not use the same place.
        if (discontinuo) tau = 1 - tau;
        EscribirEtiquetaArco(s, etiqueta, u, v, LugarEtiquetaArco(s, etiqueta, u, v, visibles.back(), tau));
    }
}

// The "t" colour of the code is used unless it is 0; then a body falls back to its "b" colour. An
// empty code or a star keeps the 0.
TColor ColorCuerpoEsfera(const std::string& codigo) {
    const TColor glifo = ColorDeSimbolo("t", codigo);
    if (glifo != 0 || codigo.empty() || codigo[0] == '*') return glifo;
    return ColorDeSimbolo("b", codigo);
}

// Draws the shorter arc between two directions, not the whole circle. v is the direction 90
// degrees from u on the side of the second point, so the angle measured towards it lies between 0
// and 180.
void DibujarCirculoMaximo(TEsfera& s, TColor color, int grosor, double lonA, double latA, double lonB,
                          double latB) {
    const TVector3 u = Unidad(Direccion(lonA, latA)), w = Unidad(Direccion(lonB, latB));
    TVector3 n = Cruz(u, w);
    // The squared length is the squared sine of the separation, so points closer than about 1.8
    // degrees, or that near to being opposite, draw nothing: their common circle is poorly
    // defined.
    if (Norma2(n) < 0.001) return;
    n = Unidad(n);
    const TVector3 v = Unidad(Cruz(n, u));
    // For a second point 60 degrees away the two products are 0.866 and 0.5, which give back 60.
    const double angulo = ArcoTangenteCompleta(ProductoEscalar(w, v), ProductoEscalar(w, u)) * 180.0 / M_PI;
    DibujarArcoConEtiqueta(s, "", "", n, u, v, grosor, color, 0, 1, 0, 0, angulo);
}

// Draws three great circles at right angles, each with one of the vectors as pole and the other
// two on it. `inicio` is not where an arc starts: it is the place of the larger mark on the first
// circle, counted from v towards u, and 0 leaves it out. Each call repaints the three small discs,
// so where they are visible the last call's colours stay: v gets 0x8000, p 255 and u 0xFF0000.
void DibujarTripleCirculo(TEsfera& s, const TVector3& p, const TVector3& u, const TVector3& v, int grosor,
                          TColor color, double inicio) {
    DibujarArcoConEtiqueta(s, "", "pen", p, v, u, grosor, color, 0, 1, inicio, 0, 359.99);
    DibujarArcoConEtiqueta(s, "", "pen", u, p, v, grosor, color, 0, 1, 0, 0, 359.99);
    DibujarArcoConEtiqueta(s, "", "pen", v, u, p, grosor, color, 0, 1, 0, 0, 359.99);
}

// Each letter in Opciones adds its own set of circles: "C" one frame inclined 7.25 degrees, "N"
// the planes of the bodies in the list below, "m" or "M" the frame built on the position of code
// M. They are independent, so several can be drawn together.
void DibujarCirculosPlanetas(TEsfera& s) {
    if (!s.Entrada || !s.Entrada->Carta) return;
    TEfemerides& carta = *s.Entrada->Carta;
    TVector3 polo, nodo, tercero;
    if (Tiene(s.Opciones, "C")) {
        double inclinacion = 0;
        const double omega = NodoEcuadorSolar(inclinacion, carta.Dia);
        CalcularBaseLocal(polo, nodo, tercero, omega, 7.25);
        DibujarTripleCirculo(s, polo, nodo, tercero, 2, ColorHsb(20, 1, 1), 0);
    }
    if (Tiene(s.Opciones, "N")) {
        for (char letra : std::string("hvmjsun")) {
            if (DominiosArmonicos.find(letra) == std::string::npos) continue;
            double inclinacion = 0, perihelio = 0, semieje = 0;
            const double omega = ElementosDelPlano(std::string(1, letra), inclinacion, perihelio, semieje, carta.Dia);
            CalcularBaseLocal(polo, nodo, tercero, omega, inclinacion);
            // Stays 0 when the heliocentric position is not available; the circles are then drawn
            // without the body's own mark.
            double propio = 0;
            TPosicion p;
            if (carta.PosicionConCodigo(OpcionesHelio, std::string(1, letra), p)) {
                const TVector3 d = Direccion(p.Longitud, p.Latitud);
                // The angle is measured from `tercero` towards `nodo`, the same way
                // DibujarTripleCirculo counts its first circle, so the mark falls on the point of
                // the plane nearest the body's direction. Swapping the two products would put it
                // elsewhere.
                propio = NormalizarGrados(
                    ArcoTangenteCompleta(ProductoEscalar(d, nodo), ProductoEscalar(d, tercero)) * 180.0 / M_PI);
            }
            DibujarTripleCirculo(s, polo, nodo, tercero, 2, ColorCuerpoEsfera(std::string(1, letra)), propio);
        }
    }
    if (Tiene(s.Opciones, "m") || Tiene(s.Opciones, "M")) {
        TPosicion p;
        if (carta.PosicionConCodigo(OpcionesCarta, "M", p)) {
            const double eps = carta.Oblicuidad();
            TVector3 a, b, c;
            // The second direction is the south celestial pole in ecliptic coordinates, the
            // opposite of the `norte` vector used in DibujarMarcadoresPuntos.
            CalcularBaseDeDosDirecciones(a, b, c, p.Longitud, p.Latitud, 270.0, -(90.0 - eps));
            DibujarTripleCirculo(s, a, b, c, 2, ColorHsb(0, 1, 1), 0);
            const bool todos = Tiene(s.Opciones, "M");
            for (int j = 1; j <= 12; ++j) {
                // Houses 1, 4, 7 and 10 lie at 0, 90, 180 and 270 degrees and are drawn thicker.
                // With only "m" the other eight are left out.
                const bool eje = j == 1 || j == 4 || j == 7 || j == 10;
                if (!eje && !todos) continue;
                const double f = 30.0 * (j - 1) * M_PI / 180.0;
                // The division's direction on the circle of b and c: j = 5 lies at 120 degrees.
                // The arc below goes from a through it to just short of the opposite of a, half a
                // circle, so twelve of them part the sphere like the segments of an orange.
                const TVector3 w = Unidad(Combinar(b, std::cos(f), c, std::sin(f)));
                DibujarArcoConEtiqueta(s, "", "pen", Unidad(Cruz(a, w)), a, w, eje ? 3 : 2,
                                       ColorHsb(TonoClaseArmonica(j), 1, 1), 0, 1, 0, 0, 179.999);
            }
        }
    }
}

namespace {

// A glyph copy of a principal point at the frame's edge.
struct TCopiaGlifo {
    // Only the column is kept; CopiasPendientes gives the whole row its common height.
    int X;
    std::string Codigo;
    TColor Color;
};

TRect CajaGlifos(const std::string& codigo, int x, int y, Lienzo& l);

// The symbol font for one code: a code drawn smaller than the font (its letters, or a glyph the
// face scales down) gets a font large enough that it still reaches the legible size.
class FuenteCodigo {
public:
    // Saves the font on entry and restores it when the object goes out of scope, so a larger size
    // for one code does not pass to the next. Longer codes, and a font with a Height of its own,
    // are left as they are.
    FuenteCodigo(Lienzo& l, const std::string& codigo) : l_(l), fuente_(l.Font) {
        if (codigo.size() != 1 || l.Font.Height != 0) return;
        const double f = EscalaLetraGlifo(codigo[0]);
        // With a factor of 0.5 and a legible size of 8 the font goes to at least 16. A font
        // already larger is kept.
        if (f < 1) l.Font.FijarSize(std::max(l.Font.Size, int(std::ceil(TamanoLegibleEsfera(0) / f))));
    }
    ~FuenteCodigo() { l_.Font = fuente_; }
    // A copy would restore the font a second time, at a moment of its own, so copying is ruled
    // out.
    FuenteCodigo(const FuenteCodigo&) = delete;
    FuenteCodigo& operator=(const FuenteCodigo&) = delete;

private:
    Lienzo& l_;
    TFuente fuente_;
};

// The white margin round a body's glyph box.
int MargenGlifo(const TRect& caja) { return std::max(1, (caja.Bottom - caja.Top) / 7); }

// A point's glyph at (gx, gy): its white ground (`fondo`) and its strokes
// (`tinta`), which the pending glyphs draw apart, their leaders between.
void DibujarGlifoEsfera(const TEsfera& s, Lienzo& l, const std::string& codigo, TColor color, int gx, int gy,
                        bool fondo = true, bool tinta = true) {
    // Lives to the end of the function, so the ground is measured with the same font that draws
    // the strokes.
    const FuenteCodigo fuente(l, codigo);
    const TBrocha b = l.Brush;
    // The strokes alone, for the last pass of DibujarGlifosPendientes; nothing may be filled here,
    // or it would cover the leaders already drawn.
    if (!fondo) {
        int sa = 0, sh = 0;
        if (tinta) DibujarGlifos(codigo, gx, gy, M_PI / 2, color, sa, sh, l);
        return;
    }
    l.Brush.Color = ColorDeFondo(0xFFFFFF);
    l.Brush.Estilo = EstiloBrocha::Solida;
    // Here the ground is a fixed cell taken from the size of an M, not the box of the glyph.
    if (Tiene(s.Opciones, "123")) {
        const int w = l.TextWidth("M") / 2, h = l.TextHeight("M") * 4 / 5;
        l.FillRect({gx - w / 2, gy - h / 2, gx + w / 2 + 1, gy + h / 2 + 1});
    } else if (codigo.empty() || codigo[0] != '*') {
        // A body's glyph on white, with a margin: the tracks and circles drawn before it stop short of
        // it instead of touching its strokes, which at small sizes reads as one struck through. A
        // star's glyph is its own mark and stays bare.
        const TRect c = CajaGlifos(codigo, gx, gy, l);
        const int m = MargenGlifo(c);
        l.FillRect({c.Left - m, c.Top - m, c.Right + m, c.Bottom + m});
    }
    l.Brush = b;
    int sa = 0, sh = 0;
    if (tinta) DibujarGlifos(codigo, gx, gy, M_PI / 2, color, sa, sh, l);
}

// The box a point code's glyphs take when drawn at (x, y): a single glyph
// stands off its anchor by its own factors; a longer code is taken as a row
// of cells centred on it.
TRect CajaGlifos(const std::string& codigo, int x, int y, Lienzo& l) {
    // The same font adjustment as when drawing; without it the box of a code drawn in a larger
    // font would come out too small.
    const FuenteCodigo fuente(l, codigo);
    int ancho = 1, alto = 1;
    MedirGlifos(codigo, ancho, alto, l);
    if (codigo.size() == 1) {
        const auto [fx, fy] = FactoresGlifo(codigo[0]);
        const int izquierda = x - static_cast<int>(Round(ancho * fx)), arriba = y - static_cast<int>(Round(alto * fy));
        return {izquierda, arriba, izquierda + ancho, arriba + alto};
    }
    // The measured width is taken as one cell, so a code of three letters takes three.
    ancho *= static_cast<int>(std::max<std::size_t>(1, codigo.size()));
    // The remainder goes to the right and below, so an odd size is not lost: a width of 7 takes 3
    // pixels to the left and 4 to the right.
    return {x - ancho / 2, y - alto / 2, x + ancho - ancho / 2, y + alto - alto / 2};
}

// The glyph copies of the principal points along the frame's top (or bottom)
// edge, in order of x, to be laid out with the points' glyphs.
void CopiasPendientes(TEsfera& s, std::vector<TCopiaGlifo> copias, int y0, int direccion) {
    // DibujarGlifosPendientes places the glyphs in the order of the queue, so the order given here
    // decides which copy keeps its own place. Copies in the same column stay in the order of the
    // points.
    std::stable_sort(copias.begin(), copias.end(), [](const TCopiaGlifo& a, const TCopiaGlifo& b) { return a.X < b.X; });
    for (const TCopiaGlifo& c : copias) s.GlifosPendientes.push_back({c.Codigo, c.Color, c.X, y0, c.X, y0, true, direccion});
}

}  // namespace

// For each point, draws the circles its options ask for and then its marker. Stars get their glyph
// at once; the bodies' glyphs are only queued in GlifosPendientes, together with the marker radius
// and glyph offset set here, so DibujarGlifosPendientes has to be called once the tracks are
// drawn.
void DibujarMarcadoresPuntos(TEsfera& s) {
    Lienzo* l = LienzoDe(s);
    if (!l || !s.Entrada || !s.Entrada->Carta) return;
    TEfemerides& carta = *s.Entrada->Carta;
    FijarFuenteSimbolos(s, *l);
    int anchoSol = 1, altoSol = 1;
    MedirGlifos("e", anchoSol, altoSol, *l);
    // A scale of zero becomes 0.75, since the next line divides by it.
    const double eg = s.Entrada->EscalaGlifos != 0 ? s.Entrada->EscalaGlifos : 0.75;
    // How far above its marker a glyph stands: a height of 20 pixels at scale 0.75 gives 20 x 0.5
    // x 2.333, or 23 pixels.
    s.DesplazamientoGlifo = int(Round(altoSol * 0.5 * (1 / eg + 1)));
    const double et = s.Entrada->EscalaTexto;
    const bool negro = Tiene(s.Opciones, "n");
    const bool primarias = s.Entrada->Campo5.rfind("prim", 0) == 0;
    // The celestial north pole in ecliptic coordinates; the circles of option "A" are built on it.
    const TVector3 norte = Unidad(Direccion(90.0, 90.0 - carta.Oblicuidad()));
    std::vector<TCopiaGlifo> copiasArriba, copiasAbajo;
    s.GlifosPendientes.clear();
    // The same radius as the white disc drawn under each marker, so the leaders drawn later stop
    // at its rim.
    s.RadioMarca = DecimasMmAPixeles(8 * et);
    for (const TPuntoGlobo& punto : s.Puntos) {
        const std::string& codigo = punto.Codigo;
        const bool estrella = !codigo.empty() && codigo[0] == '*';
        const bool principal = EsPrincipal(codigo);
        const TColor colorU = ColorCuerpoEsfera(codigo);
        double ra, dec;
        EclipticasAEcuatoriales(ra, dec, punto.Longitud, punto.Latitud);
        ra = NormalizarGrados(ra);
        const TVector3 p = Unidad(Direccion(punto.Longitud, punto.Latitud));
        if (principal) {
            if (Tiene(s.Opciones, "R")) DibujarCirculosAleatorios(s, p, colorU);
            const double pasos = PasosCirculoPunto(s);
            if (Tiene(s.Opciones, "A")) {
                const TVector3 pn = Cruz(p, norte);
                // A point at a celestial pole has no hour circle of its own, and the cross product
                // could not be normalized.
                if (Norma2(pn) > 1e-12) {
                    const TVector3 v = Unidad(pn), u = Unidad(Cruz(p, pn));
                    // The great circle 90 degrees away from the point, with the point as its pole.
                    DibujarArcoConEtiqueta(s, codigo, s.Horizonte ? "-" : "", p, u, v, int(Round(2 * 1.499)), colorU,
                                           0.5, pasos, 0, 0, 359.99);
                    // The hour circle: from the point's foot on the equator (0) towards the pole (90).
                    const TVector3 pie = Unidad(Combinar(p, 1.0, norte, -ProductoEscalar(p, norte)));
                    const TVector3 polo = Unidad(Cruz(pie, norte));
                    if (s.Horizonte) {
                        DibujarArcoConEtiqueta(s, codigo, "", polo, norte, pie, 2, colorU, 0.5, pasos, 0, 0.001,
                                               359.999);
                    } else {
                        // Angles on this circle run from the foot on the equator towards the pole,
                        // so the point itself lies at its declination.
                        const double d = dec;
                        // Three arcs with gaps between them, one just below the point and others
                        // by the equator. For a declination of 23 they run from 0.1 to 13, from 20
                        // to 179.9 and from 181.1 to 359.9.
                        const double tramos[3][2] = {{0.1, d - 10}, {d - 3, 179.9}, {181.1, 359.9}};
                        for (int t = 0; t < 3; ++t) {
                            double a = tramos[t][0];
                            const double b = tramos[t][1];
                            if (estrella && t == 0) continue;
                            // A star needs no gap below it: the first arc is dropped and the
                            // second starts at the equator.
                            if (estrella && t == 1) a = 0.1;
                            // Near the equator the first arc would turn the whole way round.
                            if (b <= a) continue;
                            DibujarArcoConEtiqueta(s, "", "", polo, pie, norte, 2, colorU, 0, pasos, 0, a, b);
                        }
                    }
                }
            }
            if (Tiene(s.Opciones, "Y")) {
                double zl, zb;
                // The zenith: its right ascension is the sidereal time in degrees plus the
                // longitude, and its declination is the latitude. A sidereal time of 2 hours at
                // longitude 10 gives 40 degrees.
                EcuatorialesAEclipticas(zl, zb, NormalizarGrados(15.0 * carta.TiempoSidereo() + carta.Longitud),
                                        carta.Latitud);
                const TVector3 z = Unidad(Direccion(zl, zb));
                const TVector3 zp = Cruz(z, p);
                if (Norma2(zp) > 1e-12) {
                    // u is the point of the horizon below the body and lies at 0, the zenith at
                    // 90. So the half from 0 to 180 is above the horizon and drawn solid, and the
                    // other half is below it and dashed.
                    const TVector3 polo = Unidad(zp), u = Unidad(Cruz(zp, z));
                    const std::string rotulo = s.Horizonte ? codigo : std::string();
                    DibujarArcoConEtiqueta(s, rotulo, "", polo, u, z, 2, colorU, 0.5, pasos, 0, 0, 180);
                    // The old style already spreads its labels round the whole turn in the first
                    // call, so the dashed half goes without one.
                    DibujarArcoConEtiqueta(s, s.EstiloAntiguo ? std::string() : rotulo, "-", polo, u, z, 2, colorU,
                                           0.5, pasos, 0, 180, 359.99);
                }
            }
        }
        int x, y;
        bool fuera;
        ProyectarEnEsfera(s, ra, dec, x, y, fuera);
        // Comes after the circles, which are drawn even when the point itself is not visible; the
        // marker, glyph, copies and arrow are not.
        if (fuera) continue;
        const TColor colorV = negro ? 0 : ColorCuerpoEsfera(codigo);
        if (!estrella) {
            // The white disc is wider than the coloured one, which leaves a ring that parts the
            // marker from the lines under it.
            const int r8 = DecimasMmAPixeles(8 * et), r6 = DecimasMmAPixeles(6 * et);
            DibujarElipseLlena(*l, x, y, r8, r8, 0xFFFFFF, 0xFFFFFF, 1);
            DibujarElipseLlena(*l, x, y, r6, r6, colorV, colorV, 1);
        }
        // Negative is up the page, so a body's glyph stands above its marker.
        const int desplazamiento = estrella ? 0 : -s.DesplazamientoGlifo;
        auto glifo = [&](int gx, int gy) { DibujarGlifoEsfera(s, *l, codigo, colorV, gx, gy); };
        if (Tiene(s.Opciones, "123")) l->Fondo = ModoFondo::Opaco;
        // A star's glyph is its marker and is drawn on it now; a body's glyph waits for every track.
        bool pendiente = false;
        if (!(principal && s.Horizonte)) {
            if (estrella) {
                glifo(x, y + desplazamiento);
            } else {
                s.GlifosPendientes.push_back({codigo, colorV, x, y + desplazamiento, x, y, false, -1});
                pendiente = true;
            }
        }
        if (principal && !s.Ecliptica && !s.Horizonte && !Tiene(s.Opciones, "B")) {
            copiasArriba.push_back({x, codigo, colorV});
            if (!Tiene(s.Opciones, "b")) {
                // The bottom copy stands half a frame further on, wrapped into the frame: with X0
                // = 0 and a width of 360, a point at 200 has its copy at 20.
                int xb = x + s.Ancho / 2;
                if (xb > s.X0 + s.Ancho) xb -= s.Ancho;
                copiasAbajo.push_back({xb, codigo, colorV});
            }
        }
        if (primarias && (!estrella || Tiene(s.Opciones, "e"))) {
            // The directed point keeps its declination and goes back in right ascension by the age
            // times the rate: at 30 years and a rate of 1, a right ascension of 10 becomes 340.
            const double raDirigida = NormalizarGrados(ra - s.Edad * OpcionesCarta.Tasa);
            int x2, y2;
            bool fuera2;
            ProyectarEnEsfera(s, raDirigida, dec, x2, y2, fuera2);
            l->Pen.Color = ColorDeDispositivo(colorV);
            l->Pen.Ancho = DecimasMmAPixeles(6);
            const double cabeza = DecimasMmAPixeles(5);
            const bool anchas = Tiene(s.Opciones, "F");
            const char* inicio = anchas ? "<135:045>AA" : "<090:030>AA";
            const char* final = anchas ? "<045:045>AA" : "<030:030>AA";
            auto flecha = [&](int ax, int ay, int bx, int by) {
                TEstadoPatron e1, e2;
                TrazarLineaConFlechas(cabeza, bx, by, ax, ay, inicio, e1, cabeza, *l);
                TrazarLineaConFlechas(cabeza, ax, ay, bx, by, final, e2, cabeza, *l);
            };
            // A distance over half the frame's width means the short way crosses the seam. In a
            // frame from 0 to 360, going from 10 to 340 draws one arrow from 10 to 0 and another
            // from 360 to 340.
            if (std::abs(x2 - x) <= s.Ancho / 2) {
                flecha(x, y, x2, y2);
            } else {
                // The directed point went round the seam: to one edge and in from the other.
                const int borde = x2 > x ? s.X0 : s.X0 + s.Ancho;
                const int opuesto = x2 > x ? s.X0 + s.Ancho : s.X0;
                flecha(x, y, borde, y2);
                flecha(opuesto, y2, x2, y2);
            }
            // The star's glyph is drawn again over the start of the arrow. A body is queued here
            // only if it was not above, so it does not get two glyphs.
            if (estrella)
                glifo(x, y + desplazamiento);
            else if (!pendiente)
                s.GlifosPendientes.push_back({codigo, colorV, x, y + desplazamiento, x, y, false, -1});
        }
    }
    // Queued after the points' own glyphs, which therefore choose their places first. Copies at
    // the top step down first and those at the bottom step up, both into the frame.
    CopiasPendientes(s, copiasArriba, s.Y0 + s.DesplazamientoGlifo, 1);
    CopiasPendientes(s, copiasAbajo, s.Y0 + s.Alto - s.DesplazamientoGlifo, -1);
    l->Fondo = ModoFondo::Transparente;
}

// Places the queued glyphs, then draws them in three passes. It relies on the boxes in CajasSignos
// and CajasRotulos and on RadioMarca being set by then, and it empties the queue, so a second call
// draws nothing.
void DibujarGlifosPendientes(TEsfera& s) {
    Lienzo* l = LienzoDe(s);
    if (!l || s.GlifosPendientes.empty()) return;
    FijarFuenteSimbolos(s, *l);
    // Clear of the signs' discs, the grid's labels and every body's marker, so no glyph's white ground
    // hides a sign or a body's place. A copy at the frame's edge stands for its body's column and moves
    // along it only.
    ColocacionRotulos colocacion({s.X0, s.Y0, s.X0 + s.Ancho, s.Y0 + s.Alto});
    for (const TRect& c : s.CajasSignos) colocacion.Ocupar(c);
    for (const TRect& c : s.CajasRotulos) colocacion.Ocupar(c);
    const int r = s.RadioMarca;
    for (const auto& g : s.GlifosPendientes)
        if (!g.Copia) colocacion.Ocupar({g.MarcaX - r, g.MarcaY - r, g.MarcaX + r + 1, g.MarcaY + r + 1});
    // Kept in step with the queue, one entry per glyph. These boxes have no white margin, so a
    // leader ends at the glyph and not at the edge of its ground.
    std::vector<TRect> cajas;
    std::vector<bool> movidos;
    // By reference, because the final position is written back into the queue and the drawing
    // passes read it from there.
    for (auto& g : s.GlifosPendientes) {
        // A copy at the frame's top or bottom stands inside the frame's width: at a side, half of it
        // lay over the grid's labels there.
        if (g.Copia) {
            const TRect c = CajaGlifos(g.Codigo, g.X, g.Y, *l);
            const int m = MargenGlifo(c);
            // With the frame starting at 100 and the glyph's margin at 94, the copy moves 6 pixels
            // right. This has to come before Colocar, which moves a copy only up or down.
            if (c.Left - m < s.X0) g.X += s.X0 - (c.Left - m);
            else if (c.Right + m > s.X0 + s.Ancho) g.X -= c.Right + m - (s.X0 + s.Ancho);
        }
        const TRect caja = CajaGlifos(g.Codigo, g.X, g.Y, *l);
        // Laid out with its white margin, so one glyph's ground does not reach into its neighbour.
        const int m = MargenGlifo(caja);
        const TRect ancha{caja.Left - m, caja.Top - m, caja.Right + m, caja.Bottom + m};
        // Colocar also marks the chosen box as taken, so the glyphs later in the queue give way to
        // the earlier ones.
        const TPunto d = colocacion.Colocar(ancha, g.Direccion, g.Copia);
        cajas.push_back({caja.Left + d.x, caja.Top + d.y, caja.Right + d.x, caja.Bottom + d.y});
        movidos.push_back(d.x != 0 || d.y != 0);
        g.X += d.x;
        g.Y += d.y;
    }
    // A glyph stepped off its place above its marker is joined to the marker's rim by a line in its
    // colour, thick enough to follow across the map. The white grounds go first, then the lines,
    // then the strokes: a line that passes behind a glyph stacked below its own stays in view,
    // under that glyph's strokes, where the grounds drawn after it hid it.
    if (Tiene(s.Opciones, "123")) l->Fondo = ModoFondo::Opaco;
    for (const auto& g : s.GlifosPendientes) DibujarGlifoEsfera(s, *l, g.Codigo, g.Color, g.X, g.Y, true, false);
    const TPluma pluma = l->Pen;
    for (std::size_t i = 0; i < s.GlifosPendientes.size(); ++i) {
        const auto& g = s.GlifosPendientes[i];
        if (g.Copia || !movidos[i]) continue;
        const TPunto b = BordeHacia(cajas[i], g.MarcaX, g.MarcaY);
        const double d = std::hypot(double(b.x - g.MarcaX), double(b.y - g.MarcaY));
        // A glyph that reaches its marker needs no line; this also keeps a distance of zero out of
        // the divisions below.
        if (d <= r + 1) continue;
        l->Pen.Estilo = EstiloPluma::Solida;
        l->Pen.Ancho = std::max(2, DecimasMmAPixeles(3));
        l->Pen.Color = ColorDeDispositivo(g.Color);
        // Starts on the rim, at r / d of the way: with a radius of 8 and an edge 40 pixels to the
        // right, the line begins 8 pixels from the centre.
        l->MoveTo(g.MarcaX + int(Round((b.x - g.MarcaX) * r / d)), g.MarcaY + int(Round((b.y - g.MarcaY) * r / d)));
        l->LineTo(b.x, b.y);
    }
    l->Pen = pluma;
    for (const auto& g : s.GlifosPendientes) DibujarGlifoEsfera(s, *l, g.Codigo, g.Color, g.X, g.Y, false, true);
    l->Fondo = ModoFondo::Transparente;
    s.GlifosPendientes.clear();
}

// One row of "zil.zil" in columns of fixed width, 62 characters when each value fits its column; a
// longer value pushes the following columns to the right instead of being cut.
std::string LineaZilEsfera(double dia, double lon, double lonPolo, double lat, double ar, double arPolo,
                           double dec) {
    char b[120];
    std::snprintf(b, sizeof b, "%12.4f%9.3f%8.3f%8.3f%9.3f%8.3f%8.3f", dia, lon, lonPolo, lat, ar, arPolo, dec);
    return b;
}

namespace {

// The dates of the trails: from the start by the step while not past the
// end (start + count x step, or start + 1 when that is not after the start).
struct TFechasTrayectoria {
    double Inicio = 0, Fin = 0, Paso = 0;
    double Cuenta = 0;  // dates, as a real: a fine step over a long span passes any integer
    // The steps asked for: the count as typed, or the steps of the one day a
    // count not after the start spans. Limits count these, not the dates
    // (one more, as both ends are drawn).
    double Pasos = 0;
    // One letter for each body; the range's remaining text, or "G" when there is none.
    std::string Cuerpos;
    bool PasoValido = false;
};

TFechasTrayectoria FechasTrayectoria(double inicio) {
    TFechasTrayectoria f;
    const TRango rango = LeerRangoFechas(PeriodoTransitos, inicio);
    f.Inicio = inicio;
    f.Paso = rango.Paso;
    f.Cuerpos = rango.Resto.empty() ? "G" : rango.Resto;
    // A step of 0 or less would never end.
    f.PasoValido = rango.Paso > 0 && std::isfinite(rango.Paso);
    if (!f.PasoValido) return f;
    f.Fin = inicio + rango.Cuenta * rango.Paso;
    f.Pasos = rango.Cuenta;
    // Written as a negation so that an end that is not a number also falls back to one day.
    if (!(f.Fin > inicio)) {
        f.Fin = inicio + 1;
        // A step of 0.25 gives 4 steps and, with the count below, 5 dates. A step longer than a
        // day gives 0 steps and a single date.
        f.Pasos = std::floor(1 / rango.Paso);
    }
    // Both ends count: 10 steps of 2 days span 20 days and make 11 dates.
    f.Cuenta = std::floor((f.Fin - inicio) / rango.Paso) + 1;
    return f;
}

}  // namespace

// Returns the message to show when the trails ask for too many positions, and an empty string when
// they may go ahead. An invalid step also returns empty: CalcularEfemeridesEsfera gives its own
// warning for that.
std::string RechazoTrayectoriasEsfera(double inicio) {
    const TFechasTrayectoria f = FechasTrayectoria(inicio);
    if (!f.PasoValido) return {};
    // Multiplied as reals, so a huge request cannot overflow and slip under the limit. 100 steps
    // of 3 bodies count as 300 positions.
    const double posiciones = f.Pasos * double(f.Cuerpos.size());
    if (posiciones <= double(LimiteEsferaPosiciones)) return {};
    return MensajeLimite("esfera", "transitos= (número x cuerpos)"_cp, posiciones, double(LimiteEsferaPosiciones));
}

// Draws the trail of each body date by date and lists the positions in "zil.zil". Returns false
// when there is nothing to draw on, when the step is invalid or when the user cancels; too many
// positions or a failed write throw.
bool CalcularEfemeridesEsfera(TEsfera& s) {
    Lienzo* l = LienzoDe(s);
    if (!l || !s.Entrada || !s.Entrada->Carta) return false;
    const TEfemerides& origen = *s.Entrada->Carta;
    const TFechasTrayectoria f = FechasTrayectoria(origen.Dia);
    if (!f.PasoValido) {
        Plataforma().Mensaje("Las trayectorias necesitan un paso de fechas mayor que cero (periodo \""_cp +
                                 PeriodoTransitos + "\").",
                             TipoMensaje::Aviso);
        return false;
    }
    // Checked before the count is turned into an integer and before any output is opened, so a
    // refused request leaves nothing half done.
    if (const std::string r = RechazoTrayectoriasEsfera(origen.Dia); !r.empty()) throw ErrorLimite(r);
    const double inicio = f.Inicio, fin = f.Fin;
    const std::string& cuerpos = f.Cuerpos;
    // A chart of its own for the moving date, so the one on the page keeps its day; only the place
    // and time zone are taken over.
    auto carta = std::make_unique<TCarta>();
    carta->FijarLugar(origen.HusoHorario, origen.Latitud, origen.Longitud);
    EscritorArchivoSeguro zil(fs::current_path() / "zil.zil");
    // Its destructor hides the progress bar on each way out: the end, a cancel or an exception.
    struct TOcultar {
        ~TOcultar() { OcultarProgreso(); }
    } ocultar;
    MostrarProgreso("Calculando Efemérides"_cp);
    // The joins link the bodies of one date to each other, in the order of their letters, and only
    // on every tenth date (0, 10, 20), to keep the map readable.
    const bool unir = Tiene(s.Opciones, "t");
    const TColor colorUnion = ColorHsb(300, 1, 1);
    const long long fechas = static_cast<long long>(f.Cuenta);
    for (long long i = 0; i < fechas; ++i) {
        // Computed from the index rather than by adding the step each time, so rounding errors do
        // not pile up over a long span.
        const double dia = inicio + double(i) * f.Paso;
        if (dia > fin) break;
        carta->FijarFecha(dia);
        // Both stay 0 in the list when the position of M is not available for this date.
        double polLon = 0, polAr = 0;
        TPosicion pm;
        if (carta->PosicionConCodigo(OpcionesCarta, "M", pm)) {
            double d;
            polLon = pm.Longitud;
            EclipticasAEcuatoriales(polAr, d, pm.Longitud, pm.Latitud);
            polAr = NormalizarGrados(polAr);
        }
        // Reset for each date: a join never runs from one date to the next.
        bool hayAnterior = false;
        int xa = 0, ya = 0;
        for (char letra : cuerpos) {
            TPosicion p;
            if (!carta->PosicionConCodigo(OpcionesCarta, std::string(1, letra), p)) {
                hayAnterior = false;
                continue;
            }
            double ra, dec;
            EclipticasAEcuatoriales(ra, dec, p.Longitud, p.Latitud);
            ra = NormalizarGrados(ra);
            int x, y;
            bool fuera;
            ProyectarEnEsfera(s, ra, dec, x, y, fuera);
            // A position that is not visible is left out of the list as well as the map, and it
            // breaks the join.
            if (fuera) {
                hayAnterior = false;
                continue;
            }
            zil.Escribir(LineaZilEsfera(dia, p.Longitud, polLon, p.Latitud, ra, polAr, dec) + "\r\n");
            const TColor c = ColorCuerpoEsfera(std::string(1, letra));
            const int r = DecimasMmAPixeles(6);
            DibujarElipseLlena(*l, x, y, r, r, c, c, 1);
            // A join longer than half the frame would run round the seam across the whole map.
            if (unir && i % 10 == 0 && hayAnterior && std::abs(x - xa) <= s.Ancho / 2) {
                l->Pen.Color = ColorDeDispositivo(colorUnion);
                l->Pen.Ancho = DecimasMmAPixeles(1);
                l->MoveTo(xa, ya);
                l->LineTo(x, y);
            }
            hayAnterior = true;
            xa = x;
            ya = y;
        }
        AvanzarProgreso(int(100 * (i + 1) / fechas));
        if (ProgresoCancelado()) {
            // The unfinished list is dropped; the old "zil.zil" stays as it was.
            Plataforma().Mensaje(MensajeCancelado("esfera"), TipoMensaje::Informacion);
            return false;
        }
    }
    // The list takes the place of the old file only on closing, so a failure here has to be
    // reported even though the map is drawn.
    if (!zil.Cerrar()) throw std::runtime_error("No se pudo escribir \"zil.zil\" en la carpeta de trabajo");
    return true;
}

namespace {

// The grid file a call draws (the record's, or the analysis' own for a point list), "" when none is
// named or the file is missing.
std::string ArchivoPoliedroADibujar(const std::string& archivo) {
    std::string nombre = NombreSeguro(archivo);
    std::error_code ec;
    // The error code form of exists reports a failure as a missing file instead of throwing.
    if (nombre.empty() || !fs::exists(BuscarArchivo(fs::current_path(), nombre), ec)) return "";
    return nombre;
}

// The grid named by the record's first place, "" when none.
std::string ArchivoPoliedroDelRegistro(const TEsfera& s) {
    if (!s.Entrada || !s.Entrada->Registro) return "";
    const TOpcionesPoliedro o = LeerOpcionesPoliedro(s.Entrada->Registro->Lugares[0].Lugar);
    if (!o.Hay) return "";
    std::string archivo = o.Archivo;
    // A frame text with a K in it replaces the named file with "temp.pol". This is decided first,
    // so such a record does not reach the AUTO case below.
    if ((o.MarcoDestino + o.MarcoOrigen).find('K') != std::string::npos) archivo = "temp.pol";
    std::string cabeza = archivo.substr(0, 4);
    // The cast matters for accented letters: toupper is undefined for negative values.
    for (char& c : cabeza) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (cabeza == "AUTO") archivo = "klex.pol";
    return archivo;
}

// Shared by the drawing and its key, so that the two cannot differ.
const TColor ColorPoliedroDelRegistro = RGB(0, 0, 255);

}  // namespace

void DibujarPoliedro(TEsfera& s, const std::string& archivo, TColor color, double desplazamiento) {
    std::string nombre = ArchivoPoliedroADibujar(archivo);
    if (nombre.empty()) return;
    // A file that is not a grid is first analysed as a point list, which leaves its grid in
    // "zil.pol"; that one is then read in place of the file named.
    if (!EsRejillaNativa(nombre)) {
        AnalizarPoliedro(nombre, "zilD.xpl", "zil");
        nombre = "zil.pol";
    }
    std::string texto;
    if (!LeerArchivo(BuscarArchivo(fs::current_path(), nombre), texto)) return;
    auto r = std::make_unique<TRejillaPoliedro>();
    LeerArchivoPol(*r, nombre, texto, "ECLIPTI", desplazamiento);
    // Edges are numbered from 1. The first two figures are the numbers of the end vertices, and a
    // 0 in the last selects the other colour.
    for (int i = 1; i <= r->NumAristas; ++i) {
        const auto& a = r->Aristas[i];
        const TVerticePoliedro& p = r->Vertices[a[0]];
        const TVerticePoliedro& q = r->Vertices[a[1]];
        DibujarCirculoMaximo(s, a[4] == 0 ? ColorHsb(10, 1, 1) : color, 2, p.Longitud, p.Latitud, q.Longitud,
                             q.Latitud);
    }
}

void DibujarPoliedroDelRegistro(TEsfera& s) {
    const std::string archivo = ArchivoPoliedroDelRegistro(s);
    if (!archivo.empty()) DibujarPoliedro(s, archivo, ColorPoliedroDelRegistro, 0);
}

// The lines of the key for the record's grid. It names the same file the drawing picks, but for a
// point list it does not run the analysis, so asking for the key writes no file.
std::vector<TEntradaClaveEsfera> ClavePoliedroDelRegistro(const TEsfera& s) {
    const std::string archivo = ArchivoPoliedroADibujar(ArchivoPoliedroDelRegistro(s));
    if (archivo.empty()) return {};
    std::vector<TEntradaClaveEsfera> clave{{ColorPoliedroDelRegistro, 2, false, "aristas del poliedro " + archivo}};
    // A grid file may mark edges with a 0 in their fifth figure; they are drawn orange-red. (A point
    // list's analysis marks none.)
    try {
        std::string texto;
        // A point list or an unreadable file keeps the single entry already made.
        if (!EsRejillaNativa(archivo) || !LeerArchivo(BuscarArchivo(fs::current_path(), archivo), texto)) return clave;
        auto r = std::make_unique<TRejillaPoliedro>();
        LeerArchivoPol(*r, archivo, texto, "ECLIPTI", 0);
        for (int i = 1; i <= r->NumAristas; ++i)
            if (r->Aristas[i][4] == 0) {
                clave.push_back({ColorHsb(10, 1, 1), 2, false, "aristas con 0 en su 5.ª cifra en "_cp + archivo});
                break;
            }
    } catch (const std::exception&) {
        // A file the drawing cannot read either: it says so there.
    }
    return clave;
}

// One line of "stars.zil", with fields parted by semicolons; a star with a name begins with an
// asterisk. The declination is the one in `e`, which DibujarEstrellasEsfera has replaced by the
// value for the map.
std::string LineaEstrellaZil(const TEstrellaYale& e, double longitud) {
    // Pads with blanks or cuts to exactly n characters, so the columns line up: "Ori" in 4 becomes
    // "Ori ".
    auto ajustar = [](std::string t, std::size_t n) {
        t.resize(n, ' ');
        return t;
    };
    const bool conNombre = !RecortarBlancos(e.Nombre).empty();
    std::string lon, lat;
    LongitudATexto(lon, longitud);
    LatitudATexto(lat, e.Declinacion);
    TColor marca = 0;
    // Called for what it leaves in TonoEstrella, SaturacionEstrella and BrilloEstrella, which the
    // next line reads; the colour itself is not used. The order of the two lines matters.
    ColorDeClaseEspectral(e.Clase, marca, -1);
    const double tono = TonoEstrella, sat = SaturacionEstrella, brillo = BrilloEstrella;
    // A missing class, or one whose first letter is not in this list, gets a plain 0 in the last
    // colour field.
    const bool defecto = e.Clase.empty() || std::string("WOBAFGKMC").find(e.Clase[0]) == std::string::npos;
    char b[200];
    std::string t = std::string(conNombre ? "*" : " ") + " " + ajustar(e.Constelacion, 4) + ";" +
                    ajustar(RecortarBlancos(e.Nombre), 18) + ";" + lon + ";" + lat + ";" + ajustar(e.Clase, 4) + ";";
    std::snprintf(b, sizeof b, "%6.2f", e.Magnitud);
    t += b;
    t += ";      ;";
    std::snprintf(b, sizeof b, "<%3.0f,%4.2f,%4.2f>", tono, sat, brillo);
    t += b;
    t += ";";
    if (defecto) {
        t += "0";
    } else {
        std::snprintf(b, sizeof b, "<%3.0f,1,1>", CuantizarAngulo(0, tono));
        t += b;
    }
    return t + ";2000";
}

// Shifts each catalogue star in ecliptic longitude, draws it when it is visible and collects the
// list for "stars.zil". If the catalogue does not open, no star is drawn and the list is written
// empty.
void DibujarEstrellasEsfera(TEsfera& s) {
    Lienzo* l = LienzoDe(s);
    if (!l || !s.Entrada || !s.Entrada->Carta) return;
    TEfemerides& carta = *s.Entrada->Carta;
    std::string zil;
    if (AbrirCatalogoYale()) {
        // The same shift for each star: an ayanamsa of 24.67 moves them 1 degree forward. It
        // applies to ecliptic longitude, which is why the coordinates go to the ecliptic and back.
        const double giro = carta.Ayanamsa() - 23.67;
        TEstrellaYale e;
        while (LeerEstrellaYale(e)) {
            double lon, lat;
            EcuatorialesAEclipticas(lon, lat, e.AscensionRecta, e.Declinacion);
            lon = NormalizarGrados(lon + giro);
            double ra, dec;
            EclipticasAEcuatoriales(ra, dec, lon, lat);
            // Overwritten on purpose: the projection and the list both read the shifted
            // coordinates from `e`.
            e.AscensionRecta = NormalizarGrados(ra);
            e.Declinacion = dec;
            int x, y;
            bool fuera;
            ProyectarEnEsfera(s, e.AscensionRecta, e.Declinacion, x, y, fuera);
            if (!fuera) {
                // Bright stars get the full 8.75 tenths of a millimetre, the faintest 7.5 less.
                const TEntradaEstrella entrada{e.Tamano, e.Clase};
                DibujarDiscoEstrella(x, y, entrada, DecimasMmAPixeles(8.75), DecimasMmAPixeles(8.75 - 7.5), *l);
            }
            // The list does not depend on visibility: a star on the hidden side is written too, if
            // it has a name or is of magnitude 2.5 or brighter.
            if (!RecortarBlancos(e.Nombre).empty() || e.Magnitud <= 2.5) zil += LineaEstrellaZil(e, lon) + "\r\n";
        }
    }
    EscribirArchivoSeguro(fs::current_path() / "stars.zil", zil);
}

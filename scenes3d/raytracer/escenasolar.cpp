/*
 * Computes the positions of chosen bodies over a range of dates and writes them twice, as patches
 * in "surf.ptc" and as ray-tracer objects in "solaris.ryt". EscribirEscenaSolar reads the options,
 * plans every body's dates and refuses oversized runs before opening an output. Each date then
 * fills two text buffers in TEscenaSolar, which Volcar empties into the writers. The ring and
 * plane come last because their size depends on the farthest body met. A planet table and a small
 * helix scene follow.
 */
#include "scenes3d/raytracer/escenasolar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "astronomy/carta.h"
#include "astronomy/cuerpos.h"
#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "platform/archivos.h"
#include "platform/bloquesparches.h"
#include "scenes3d/patches/generadores.h"
#include "platform/texto1252.h"

// Patch bodies whose centre lies below this height get one fixed colour. EscribirFecha sets it
// before each body when the scene drifts; EscribirCuerpo reads it at subdivision levels above 0.
double AlturaCorteSolar = 0.0;

namespace {

constexpr double Rad = M_PI / 180.0;
constexpr double KmPorUA = 149597870.7;

template <class... T>
std::string F(const char* f, T... x) {
    char b[256];
    std::snprintf(b, sizeof b, f, x...);
    return b;
}

TVector3 Suma(const TVector3& a, const TVector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
TVector3 Por(const TVector3& a, double s) { return {float(a.x * s), float(a.y * s), float(a.z * s)}; }
double Punto(const TVector3& a, const TVector3& b) { return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z; }
double Largo(const TVector3& a) { return std::sqrt(Punto(a, a)); }
// A zero vector has no direction and comes back unchanged instead of dividing by zero.
TVector3 Unidad(const TVector3& a) {
    const double l = Largo(a);
    return l > 0 ? Por(a, 1 / l) : a;
}

std::string Vertice(const TVector3& v) { return F("%12.6f %12.6f %12.6f\r\n", v.x, v.y, v.z); }

std::string ColorCuerpo(double tono, double sat, double brillo, int cuarto = 0) {
    int r, g, b;
    HsbARgb(tono, sat, brillo, r, g, b);
    return F("%4d%4d%4d %d\r\n", r, g, b, cuarto);
}

// Direction of (latitude, longitude) as a unit vector.
TVector3 Direccion(double lat, double lon) {
    TVector3 v;
    EsfericasACartesianas(v, lon, lat, 1.0);
    return v;
}

// Edad carries two settings: its whole part, held to 0..4, is the subdivision Nivel, and its
// fraction sets the height of the ribbons. The field r is the number of kilometres in one scene
// unit.
struct TOpcionesSolar {
    bool Supersize = false, Equplanets = false, Realsize = false, Primum = false, LinkEarth = false,
         LinkSun = false, NoCones = false, Ecliptica = false, Translate = false;
    double Tx = 0, Ty = 0, Tz = 0;
    int Nivel = 0;
    double Edad = 0;
    double r = KmPorUA;
};

// Factor by which a body's true radius is enlarged. The order of the tests decides: "realsize"
// overrides all, and 'e' and 'p' keep their own factors even with "equplanets".
double Tamano(const TOpcionesSolar& o, char L) {
    if (o.Realsize) return 2;
    if (L == 'e') return 10;
    if (L == 'p') return 5000;
    if (o.Equplanets || L == 'h' || L == 'v' || L == 't' || L == 'm') return 750;
    return 150;
}

// The body at P as patches (surf.ptc) and as a sphere (solaris.ryt).
void EscribirCuerpo(std::string& ptc, std::string& ryt, const std::vector<std::array<TVector3, 3>>& esfera,
                    const TOpcionesSolar& o, char L, const TVector3& P, double R, const TElementosCuerpo& m) {
    const std::string color = ColorCuerpo(m.Tono, m.Saturacion, m.Brillo);
    // At level 0 the body is a single ":ball" patch, given by its centre and two opposite corners
    // of the surrounding cube.
    if (o.Nivel == 0) {
        const float s = float(R);
        ptc += " :ball\r\n" + color + color + Vertice(P) + Vertice({P.x - s, P.y - s, P.z + s}) +
               Vertice({P.x + s, P.y + s, P.z - s});
    } else {
        const std::string c = P.z < AlturaCorteSolar ? F("%4d%4d%4d %d\r\n", 128, 255, 255, 0) : color;
        // Splits a triangle of the unit sphere into four, as many times as cortes says, and writes
        // the pieces moved to P and scaled by R. The halves of the sides are pushed out to length
        // 1 so they lie on the sphere, and all four pieces keep the winding of the original. It is
        // a std::function because it calls itself.
        std::function<void(const TVector3&, const TVector3&, const TVector3&, int)> tri =
            [&](const TVector3& a, const TVector3& b, const TVector3& d, int cortes) {
                if (cortes == 0) {
                    ptc += "\r\n" + c + c + Vertice(Suma(P, Por(a, R))) + Vertice(Suma(P, Por(b, R))) +
                           Vertice(Suma(P, Por(d, R)));
                    return;
                }
                const TVector3 ab = Unidad(Por(Suma(a, b), 0.5)), bd = Unidad(Por(Suma(b, d), 0.5)),
                               da = Unidad(Por(Suma(d, a), 0.5));
                tri(a, ab, da, cortes - 1);
                tri(ab, b, bd, cortes - 1);
                tri(da, bd, d, cortes - 1);
                tri(ab, bd, da, cortes - 1);
            };
        // Level 1 writes the 20 triangles as they are; level 3 cuts twice and writes 320.
        // Recorridos counts on this same number.
        for (const auto& t : esfera) tri(t[0], t[1], t[2], std::max(0, o.Nivel - 1));
    }
    double T = 0, Q = 0, A = m.A, D = m.D;
    std::string extra;
    // The enlarged Sun is made nearly transparent, t=0.95, with little ambient and diffuse light.
    if (o.Supersize && L == 'e') T = 0.95, Q = 0.25, A = D = 0.05;
    if (o.Supersize && L == 't') A = 0.33, D = 0.67, extra = " h=0 earth z1=90 b1=-23.75";
    // The header word matters to the scene reader: "reflex" contains "ref" and turns reflection
    // on, while "fantome" contains "fan" and stops the body from casting a shadow.
    ryt += (o.Supersize && L == 't') ? "b reflex\r\n" : "b fantome\r\n";
    ryt += F(" %10.4f %10.4f %10.4f%9.5f%5.0f%5.2f", P.x, P.y, P.z, R, m.Tono, m.Saturacion) + " 1.00 " +
           F("t=%5.3f p=%5.3f a=%5.3f d=%5.3f", T, Q, A, D) + extra + "\r\n";
}

// Writes the cone traced by v when it turns about the polar axis, with its apex at `tierra`. The
// longitude is written in the hue field, so each date has its own colour; `final` supplies
// saturation, brightness and keys.
void EscribirCono(std::string& ryt, const TVector3& tierra, const TVector3& v, double longitud, const char* final) {
    const TVector3 eje = EjePolarSolar();
    const double lv = Largo(v);
    const double c = Punto(v, eje), x = lv > 0 ? c / lv : 0;
    // Angle between v and the axis from its cosine x: x = 0.5 gives 60 degrees, and a zero v
    // counts as 90. The max guards the root against a slightly negative value from rounding.
    const double semi = Normalizar360(ArcoTangenteCompleta(x, std::sqrt(std::max(0.0, 1 - x * x))) / Rad);
    // The cone reaches from the apex to the height of v along the axis. Putting a negative height
    // first keeps the lower limit below the upper: c = -0.3 gives -0.3 to 0.
    const double bajo = c < 0 ? c : 0, alto = c < 0 ? 0 : c;
    ryt += "c fantome\r\n";
    // Blanks between the fields: at full width the angle and the longitude would run together.
    ryt += F(" %12.6f %12.6f %12.6f %7.2f %5.1f", tierra.x, tierra.y, tierra.z, semi, longitud) + final + "\r\n";
    ryt += F(" %12.6f %12.6f %12.6f %12.6f %12.6f", eje.x, eje.y, eje.z, bajo, alto) + " 0 \r\n";
}

TOpcionesSolar LeerOpcionesSolar(double edad) {
    TOpcionesSolar o;
    o.Supersize = BuscarParametro("supersize");
    o.Equplanets = BuscarParametro("equplanets");
    o.Realsize = BuscarParametro("realsize");
    o.Primum = BuscarParametro("Primum Mobile");
    o.LinkEarth = BuscarParametro("linkearth");
    o.LinkSun = BuscarParametro("linksun");
    o.NoCones = BuscarParametro("NoCones");
    o.Ecliptica = BuscarParametro("Ecliptica");
    int linea = 0;
    o.Translate = BuscarParametro("translate", linea);
    if (o.Translate) {
        const std::string& l = TablaParametros[linea];
        // Field i of the parameter line, counted from 1 and split at '|'; a field beyond the end
        // is empty.
        auto campo = [&](int i) {
            std::vector<std::string> p;
            PartirPorCaracter(l, '|', p);
            return i - 1 < int(p.size()) ? p[i - 1] : std::string();
        };
        // strtod leaves its end pointer at the start when it reads no number, and the default is
        // used then.
        auto real = [&](int i, double defecto) {
            const std::string c = campo(i);
            char* fin = nullptr;
            const double x = std::strtod(c.c_str(), &fin);
            return fin != c.c_str() ? x : defecto;
        };
        // Drift in scene units per day. The default moves the scene by 1 along z in a year of
        // 365.2422 days.
        o.Tx = real(2, 0.0), o.Ty = real(3, 0.0), o.Tz = real(4, 1 / 365.2422);
    }
    // A thousandth of the usual divisor, so one astronomical unit becomes 1000 scene units and
    // bodies near true scale stay visible in the printed digits.
    if (o.Realsize) o.r = 149597.8707;
    o.Edad = edad;
    o.Nivel = EnteroEnRango(std::trunc(edad), 0, 4);
    return o;
}

// How many dates a body's loop visits: from `inicio` by `avance` while not
// past `tope` (with a margin for the rounding of the sums); one when the
// step does not advance or the body is written once; at most 1 000 002.
long long FechasDeCuerpo(double inicio, double avance, double tope, bool unaVez) {
    constexpr double Margen = 1e-7;
    constexpr long long Tope = 1000002;
    // A date or step that isn't finite visits nothing, which also keeps the estimate below
    // meaningful.
    if (!std::isfinite(inicio) || !std::isfinite(tope) || !std::isfinite(avance)) return 0;
    if (inicio > tope + Margen) return 0;
    if (unaVez || avance <= 0) return 1;
    // Uses the same formula as EscribirRecorrido, start plus k steps, so the planned count matches
    // the dates written.
    auto dentro = [&](long long k) { return inicio + double(k) * avance <= tope + Margen; };
    // Only an estimate, since the division may round across a whole number; the loops after it
    // correct it both ways. From 0 by 1 up to 3 gives 4 dates: 0, 1, 2 and 3.
    const double estimada = std::floor((tope + Margen - inicio) / avance) + 1;
    // The ceiling is applied before the conversion, as a huge estimate would not fit a long long.
    long long n = estimada >= double(Tope) ? Tope : std::max(1LL, (long long)estimada);
    while (n > 1 && !dentro(n - 1)) --n;
    while (n < Tope && dentro(n)) ++n;
    return n;
}


// What the steps of a solar scene share: the options and dates, the
// ephemeris, the scene texts on their way to their files and the extremes
// the bodies reach.
struct TEscenaSolar {
    TOpcionesSolar Opciones;
    TRango Rango;
    double Inicio = 0;
    bool Helio = false;
    TVector3 Eje;
    // This pointer and the two after it are borrowed: EscribirEscenaSolar owns or obtains what
    // they point to and keeps it alive for the whole run.
    TEfemerides* Carta = nullptr;
    EscritorArchivoSeguro* SalidaPtc = nullptr;
    EscritorArchivoSeguro* SalidaRyt = nullptr;
    // Up to LimiteSolarParches() patches: "surf.ptc" starts a new block after
    // every 999 999 of them.
    TBloquesParches BloquesPtc;
    std::string Ptc, Ryt;
    // Mayor2 is the largest squared distance from the centre, taken before any drift. MasBaja is
    // the lowest centre after drift; 1e300 means no body has been written.
    double Mayor2 = 0, MasBaja = 1e300;

    // Hands both buffers to their writers and empties them, so memory holds about one date at a
    // time. The limit is checked after the text is passed on; the throw leaves the old files
    // because the writers are never closed.
    void Volcar() {
        BloquesPtc.Pasar(Ptc, [this](std::string_view t) { SalidaPtc->Escribir(t); });
        SalidaRyt->Escribir(Ryt);
        Ptc.clear();
        Ryt.clear();
        // Numbers wider than the planned ones: refused before the viewer
        // would refuse the file, the old files kept.
        if (BloquesPtc.PasaDelLimite())
            throw ErrorLimite(MensajeLimite("solaris", "bytes de surf.ptc (coordenadas de 100000 o m\xE1s)",
                                            double(BloquesPtc.Bytes()), double(LimiteArchivoParchesEscritos())));
    }
};

// A body's run: its letter, its step factor and how many dates it visits.
struct TRecorrido {
    char L = 0;
    double w = 0;
    long long Fechas = 0;
};

// What a body keeps over its dates.
struct TCuerpoEscena {
    char L = 0;
    double S = 0, R = 0;
    // True for the body at the origin: 't' seen from the Earth, 'e' seen from the Sun.
    bool Centro = false;
    TElementosCuerpo Elementos;
};

// The bodies of the range's fourth field, at most 21.
std::string LetrasDeCuerpos(const TRango& rango) {
    std::string letras;
    // Repeated letters are kept, and such a body is computed and written once for each.
    for (char ch : rango.Resto)
        if (ch != 'N' && letras.size() < 21) letras += ch;
    return letras;
}

// 's' (sidereal periods) for "h" and "s" together or "velrel", else 'u'.
char ModoDeVelocidad(const std::string& letras) {
    char modo = 'u';
    if ((letras.find('h') != std::string::npos && letras.find('s') != std::string::npos) || BuscarParametro("velrel"))
        modo = 's';
    // Comes last because the horizontal mode overrides both reasons for 's'.
    if (OpcionesCarta.Modo == ModoHorizontal) modo = 'u';
    return modo;
}

// The runs of the bodies over a count of dates, with the positions and the
// patches of "surf.ptc" they make.
std::vector<TRecorrido> Recorridos(const TEscenaSolar& es, const std::string& letras, char modo, long long cuenta,
                                   long long& posiciones, long long& parches) {
    const TOpcionesSolar& o = es.Opciones;
    const bool helio = es.Helio;
    const double inicio = es.Inicio;
    const TRango& rango = es.Rango;
    std::vector<TRecorrido> recorridos;
    posiciones = 0;
    // 360 ticks of two triangles each, as EscribirAnilloEcliptica writes them.
    parches = 720;  // the ecliptic ring
    // 20 triangles, times four for each cut: level 3 gives 20 << 4 = 320.
    const long long porEsfera = o.Nivel == 0 ? 1 : 20LL << (2 * (o.Nivel - 1));
    for (char L : letras) {
        double q = 1;
        double w = FactorDeModoYCuerpo(modo, L, q);
        if (o.Translate && L == 'h') w /= 2;
        const bool centro = (!helio && L == 't') || (helio && L == 'e');
        // The body at the centre would be the same sphere at every date, so it is visited once
        // unless the scene drifts.
        const long long n = FechasDeCuerpo(inicio, w * rango.Paso, inicio + double(cuenta) * q * rango.Paso,
                                           !o.Translate && centro);
        recorridos.push_back({L, w, n});
        posiciones += n;
        // A ribbon adds two patches. This condition has to stay the same as the one in
        // EscribirFecha, or the limit would be checked against a wrong count.
        parches += n * (porEsfera + (o.LinkEarth && (L != 'e' || o.LinkSun) ? 2 : 0));
    }
    return recorridos;
}

// Every body's dates first, so that a run past the bounds is refused
// before a file is touched, by the count typed and the largest count the
// bodies (and, for the patches, the age) allow.
std::vector<TRecorrido> PlanearRecorridos(const TEscenaSolar& es, const std::string& letras, char modo,
                                          long long& posiciones) {
    const TRango& rango = es.Rango;
    const std::string cuerpos = std::to_string(letras.size()) + (letras.size() == 1 ? " cuerpo" : " cuerpos");
    // A count below 0 visits no date: the scene would hold no body.
    if (rango.Cuenta < 0)
        throw ErrorLimite(MensajeMinimo("solaris", "transitos= (cuenta de fechas)", double(rango.Cuenta), 0));
    long long parches = 0;
    std::vector<TRecorrido> recorridos = Recorridos(es, letras, modo, rango.Cuenta, posiciones, parches);
    const bool muchasPosiciones = posiciones > LimiteSolarPosiciones;
    const long long maxParches = LimiteSolarParches();
    // The common case ends here; the search below only serves to name the largest accepted count
    // in the message.
    if (!muchasPosiciones && parches <= maxParches) return recorridos;
    // The dates grow with the count: the largest count within both bounds.
    auto cabe = [&](long long cuenta) {
        long long p = 0, t = 0;
        Recorridos(es, letras, modo, cuenta, p, t);
        return p <= LimiteSolarPosiciones && t <= maxParches;
    };
    // Halving keeps `bajo` fitting and `alto` not fitting until they are neighbours. With 100
    // typed and 37 the most that fits, it ends at 37 and 38.
    long long bajo = 0, alto = rango.Cuenta;  // cabe(bajo), not cabe(alto)
    // When not even a count of 0 fits, -1 closes the search and the message shows 0.
    if (!cabe(bajo)) bajo = -1;
    while (alto - bajo > 1) {
        const long long medio = bajo + (alto - bajo) / 2;
        (cabe(medio) ? bajo : alto) = medio;
    }
    const std::string opcion =
        muchasPosiciones ? "transitos= (cuenta de fechas, " + cuerpos + ", hasta " +
                               std::to_string(LimiteSolarPosiciones) + " posiciones)"
                         : "transitos= (cuenta de fechas, " + cuerpos + " con edad= " +
                               F("%g", es.Opciones.Edad) + ", hasta " + std::to_string(maxParches) +
                               " parches en surf.ptc, los que lee kino)";
    throw ErrorLimite(MensajeLimite("solaris", opcion, double(rango.Cuenta), double(std::max(0LL, bajo))));
}

TPosicion PosicionEn(TEfemerides& carta, char L, double t, double& lon, double& dist) {
    // Moves the shared ephemeris to t, so whatever is needed from one body must be copied before
    // asking for another.
    carta.FijarFecha(t);
    TPosicion p;
    carta.PosicionPorCodigo(OpcionesCarta, std::string(1, L), p);
    lon = p.Longitud;
    dist = p.Distancia;
    return p;
}

// The Earth's point for ribbons and cones.
TVector3 PuntoTierra(const TEscenaSolar& es, double t, double dt) {
    const TOpcionesSolar& o = es.Opciones;
    TVector3 E{0, 0, 0};
    // Seen from the Earth its point is the origin and needs no ephemeris; only the drift applies.
    if (es.Helio) {
        double l2, d2;
        const TPosicion pt = PosicionEn(*es.Carta, 't', t, l2, d2);
        EsfericasACartesianas(E, pt.Longitud, pt.Latitud, d2 / KmPorUA);
    }
    if (o.Translate) E = Suma(E, {float(dt * o.Tx), float(dt * o.Ty), float(dt * o.Tz)});
    return E;
}

// The enlarged Earth's axis, and with the Sun at the centre its orbit's plane and ring.
void EscribirEjeTierra(TEscenaSolar& es, const TVector3& P, double R) {
    const TVector3& eje = es.Eje;
    std::string& ryt = es.Ryt;
    // A white cylinder along the polar axis, reaching 1.4 radii to each side of the centre so that
    // it shows beyond the globe.
    ryt += "C fantome\r\n" + F("%10.4f%10.4f%10.4f%10.6f", P.x, P.y, P.z, R / 25) + " 0 0 1\r\n";
    ryt += F("%10.4f%10.4f%10.4f%10.4f%10.4f", eje.x, eje.y, eje.z, -1.4 * R, 1.4 * R) + " 0 \r\n";
    if (es.Helio) {
        // The plane's distance is the component of P along its normal, which makes it pass through
        // P. The "B" line cuts it to a sphere around P: its second number, -1, is below the
        // radius, which is how the reader tells a sphere from a range.
        ryt += "p fantome\r\n" + F("%10.4f%10.4f%10.4f%10.6f", eje.x, eje.y, eje.z, Punto(P, eje)) +
               " 30 0.5 1 a=0.915 t=0.075\r\n";
        ryt += "B \r\n" + F("%10.4f%10.4f%10.4f%10.4f", P.x, P.y, P.z, 0.75 * Largo(P)) + " -1\r\n";
    }
}

// The ribbon from the Earth to the body.
void EscribirCinta(std::string& ptc, const TOpcionesSolar& o, const TCuerpoEscena& cuerpo, const TVector3& E,
                   const TVector3& P) {
    // The fraction of the age scales the ribbon: 2.25 gives 0.25, while a whole number such as 2
    // gives 0.5 so that the ribbon doesn't vanish.
    const double f = Frac(o.Edad) == 0 ? 0.5 : Frac(o.Edad);
    const float h = float(RadioDeCuerpo(cuerpo.L) * f * cuerpo.S / KmPorUA);
    int r, g, b;
    HsbARgb(0, 0.5, 1, r, g, b);
    // Width 4 as every colour line: at width 3 a channel of 255 joins its neighbour.
    const std::string c = F("%4d%4d%4d %d\r\n", r, g, b, 0);
    // h is half the ribbon's height, added and taken away along z at both ends. The two triangles
    // below share the diagonal from e0 to p1.
    const TVector3 e0{E.x, E.y, E.z - h}, e1{E.x, E.y, E.z + h}, p0{P.x, P.y, P.z - h}, p1{P.x, P.y, P.z + h};
    ptc += "23=\r\n" + c + c + Vertice(e0) + Vertice(p0) + Vertice(p1);
    ptc += "23=\r\n" + c + c + Vertice(e0) + Vertice(p1) + Vertice(e1);
}

// One body at one date: the body, and the Earth's axis, the ribbon and the
// cone its options ask for.
void EscribirFecha(TEscenaSolar& es, const std::vector<std::array<TVector3, 3>>& esfera,
                   const TCuerpoEscena& cuerpo, double t) {
    const TOpcionesSolar& o = es.Opciones;
    const bool helio = es.Helio;
    const char L = cuerpo.L;
    const double R = cuerpo.R;
    double lon, dist;
    const TPosicion p = PosicionEn(*es.Carta, L, t, lon, dist);
    dist /= o.r;
    // Puts all bodies at one distance, so only their directions differ.
    if (o.Primum) dist = 100;
    TVector3 P;
    EsfericasACartesianas(P, p.Longitud, p.Latitud, dist);
    if (cuerpo.Centro) P = {0, 0, 0};
    // Measured before the drift is added, so the ring fits the orbits and not the length of the
    // drift.
    es.Mayor2 = std::max(es.Mayor2, Punto(P, P));
    const double dt = t - es.Inicio;
    if (o.Translate) {
        P = Suma(P, {float(dt * o.Tx), float(dt * o.Ty), float(dt * o.Tz)});
        // Must be set before EscribirCuerpo reads it. For 't' and 'e' the height lies two
        // distances below the body, so they keep their own colour. Other bodies are compared with
        // the drifting centre's height and change colour when below it.
        AlturaCorteSolar = (L == 't' || L == 'e') ? P.z - 2 * dist : dt * o.Tz;
    }
    EscribirCuerpo(es.Ptc, es.Ryt, esfera, o, L, P, R, cuerpo.Elementos);
    es.MasBaja = std::min(es.MasBaja, double(P.z));
    // PuntoTierra may move the ephemeris to the Earth; p and dist have been taken by then.
    const TVector3 E = PuntoTierra(es, t, dt);
    if (o.Supersize && L == 't') EscribirEjeTierra(es, P, R);
    if (o.LinkEarth && (L != 'e' || o.LinkSun)) EscribirCinta(es.Ptc, o, cuerpo, E, P);
    // Written for a single letter, the Sun seen from the Earth or the Earth seen from the Sun, so
    // each of its dates gets one cone.
    if (!o.NoCones && ((!helio && L == 'e') || (helio && L == 't'))) {
        // From the Earth to the Sun; the apex is the Earth.
        const TVector3 sol{float(dt * o.Tx), float(dt * o.Ty), float(dt * o.Tz)};
        const TVector3 tierra = helio ? P : E;
        // P and E already contain the drift. Seen from the Sun, the drifted centre has to be added
        // back so that the vector still ends at the Sun.
        const TVector3 ve = helio ? Suma(o.Translate ? sol : TVector3{0, 0, 0}, Por(P, -1)) : Suma(P, Por(E, -1));
        EscribirCono(es.Ryt, tierra, ve, p.Longitud, " 0.15 1.0 p=0.75 d=0 t=0.25 a=0.25 equ");
    }
}

// A body over its dates, each written to the files as it is done.
void EscribirRecorrido(TEscenaSolar& es, const std::vector<std::array<TVector3, 3>>& esfera, const TRecorrido& rc,
                       long long posiciones, long long& hechas) {
    const TOpcionesSolar& o = es.Opciones;
    const bool helio = es.Helio;
    const char L = rc.L;
    const double w = rc.w;
    TCuerpoEscena cuerpo;
    cuerpo.L = L;
    cuerpo.Elementos = ElementosDeCuerpo(L);
    TEfemerides& carta = *es.Carta;
    // The ephemeris may be a shared one, so its cache, time zone and place are set anew for each
    // body.
    carta.ReiniciarCache();
    carta.FijarHusoHorario(0);
    carta.FijarLatitud(LeerParametroReal("Latitud=", 0));
    carta.FijarLongitud(LeerParametroReal("Longitud=", 0));
    cuerpo.S = Tamano(o, L);
    double R = RadioDeCuerpo(L) * cuerpo.S / o.r;
    if (o.Supersize && (L == 't' || L == 'e')) R *= 4;
    cuerpo.R = R;
    cuerpo.Centro = (!helio && L == 't') || (helio && L == 'e');
    for (long long paso = 0; paso < rc.Fechas; ++paso) {
        // Computed from the step number rather than by adding up, which avoids growing rounding
        // errors and agrees with the planned count.
        const double t = es.Inicio + double(paso) * w * es.Rango.Paso;
        EscribirFecha(es, esfera, cuerpo, t);
        es.Volcar();
        ++hechas;
        AvanzarProgreso(int(100 * hechas / posiciones));
        // Cancelled: the writers are dropped and the old files stay as they were.
        if (ProgresoCancelado()) throw ErrorCancelado(MensajeCancelado("solaris"));
    }
}

// The ecliptic ring of degree ticks, coloured by sign, at height z0.
void EscribirAnilloEcliptica(std::string& ptc, double Rr, double z0) {
    for (int i = 1; i <= 360; ++i) {
        // Tested from coarse to fine because 30 is also a multiple of 10 and 5: tick 30 gets 0.12,
        // 20 gets 0.06, 15 gets 0.04 and 16 gets 0.02 of the radius.
        const double f = i % 30 == 0 ? 0.12 : i % 10 == 0 ? 0.06 : i % 5 == 0 ? 0.04 : 0.02;
        auto en = [&](double lon, double radio) {
            TVector3 v;
            EsfericasACartesianas(v, lon, 0, radio);
            v.z = float(z0);
            return v;
        };
        // The four corners of a tick 0.3 degrees wide centred on degree i, drawn as two triangles
        // sharing the side a to c.
        const TVector3 a = en(i - 0.15, Rr), b = en(i + 0.15, Rr), c = en(i + 0.15, Rr * (1 + f)),
                       d = en(i - 0.15, Rr * (1 + f));
        // Whole-number division gives thirty ticks one hue: 1 to 30 yield -30, and 31 to 60 yield
        // 0.
        const std::string col = ColorCuerpo(((i - 1) / 30) * 30 - 30, 1, 1, 1);
        ptc += "23=\r\n" + col + col + Vertice(a) + Vertice(b) + Vertice(c);
        ptc += "23=\r\n" + col + col + Vertice(a) + Vertice(c) + Vertice(d);
    }
}

// The ecliptic plane (or the light of the enlarged scene) and the scene's end.
void EscribirPlanoYFin(std::string& ryt, const TOpcionesSolar& o, double Rr) {
    // The limit of radius Rr followed by -1.0 is read as a sphere, which trims the endless plane
    // to a disc as wide as the ring.
    const std::string plano = "p\r\n 0.0 0.0 1.0 0.0 180.0 0.30 1.0 a=0.91333 t=0.075\r\nB\r\n 0.0 0.0 0.0 " +
                              F("%12.6f", Rr) + " -1.0\r\n";
    if (o.Supersize) {
        // The enlarged scene is lit by a point light at the origin and shows the plane only when
        // "Ecliptica" asks for it.
        ryt += "lz\r\n0.0 0.0 0.0\r\n";
        if (o.Ecliptica) ryt += plano;
    } else {
        ryt += plano;
    }
    ryt += "fin\r\n";
}

}  // namespace

long long LimiteSolarParches() {
    return ParchesDentroDelLimite(BytesParcheSolar, (long long)TBloquesParches().Cabecera().size());
}

TVector3 EjePolarSolar() {
    TVector3 n;
    // Perpendicular to longitude 0 and to the point at longitude 90, latitude -23.75, so the axis
    // leans 23.75 degrees from the ecliptic's pole.
    ProductoVectorial(Direccion(0, 0), Direccion(-23.75, 90), n);
    NormalizarVector(n);
    return n;
}

std::vector<std::array<TVector3, 3>> LeerEsferaUnidad(const std::string& archivo) {
    std::string s;
    if (!LeerArchivo(CarpetaTrabajo() / NombreSeguro(archivo), s))
        throw std::runtime_error("No se puede leer " + archivo + " en la carpeta de trabajo");
    std::vector<std::string> lineas;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t j = s.find('\n', i);
        if (j == std::string::npos) j = s.size();
        std::string l = s.substr(i, j - i);
        // Accepts files with either kind of line end.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lineas.push_back(l);
        i = j + 1;
    }
    std::vector<std::array<TVector3, 3>> t;
    for (std::size_t k = 0; k + 6 <= lineas.size() && t.size() < 20; k += 6) {
        std::array<TVector3, 3> tri{};
        for (int v = 0; v < 3; ++v) {
            double x, y, z;
            if (std::sscanf(lineas[k + 3 + v].c_str(), "%lf %lf %lf", &x, &y, &z) != 3)
                throw std::runtime_error(archivo + ": vértice ilegible en la línea "_cp + std::to_string(k + 4 + v));
            tri[v] = {float(x), float(y), float(z)};
        }
        t.push_back(tri);
    }
    // EscribirCuerpo and the patch count both rest on a full set of 20.
    if (t.size() < 20) throw std::runtime_error(archivo + ": faltan triángulos de la esfera unidad"_cp);
    return t;
}

void EscribirEscenaSolar(std::span<TCarta* const> cartas) {
    // Only the first chart counts; without one, latitude and date are 0.
    const TCarta* c = cartas.empty() ? nullptr : cartas[0];
    EscribirEscenaSolar(c ? c->Latitud : 0.0, c ? c->Dia : 0.0);
}

void EscribirEscenaSolar(double latitudCarta1, double actual) {
    AlturaCorteSolar = 0;
    // Read before anything is opened, so a missing sphere file stops the run with the old scenes
    // intact.
    const auto esfera = LeerEsferaUnidad();
    TEscenaSolar es;
    es.Rango = LeerRangoFechas(PeriodoTransitos, actual);
    // The date is rounded to a whole number and "Hora=" added as a fraction of a day: 6 adds 0.25.
    es.Inicio = std::rint(actual) + LeerParametroReal("Hora=", 0) / 24;
    const std::string letras = LetrasDeCuerpos(es.Rango);
    const char modo = ModoDeVelocidad(letras);
    es.Opciones = LeerOpcionesSolar(EdadDirecciones);
    es.Helio = OpcionesCarta.Helio != 0;
    es.Eje = EjePolarSolar();
    long long posiciones = 0;
    // Has to precede the writers, since it throws for runs past the limits.
    const std::vector<TRecorrido> recorridos = PlanearRecorridos(es, letras, modo, posiciones);

    // Both scenes go to their files as they grow; neither replaces the old
    // file before the run ends whole.
    EscritorArchivoSeguro salidaPtc(CarpetaTrabajo() / "surf.ptc"), salidaRyt(CarpetaTrabajo() / "solaris.ryt");
    es.SalidaPtc = &salidaPtc;
    es.SalidaRyt = &salidaRyt;
    salidaPtc.Escribir(es.BloquesPtc.Cabecera());
    // Owns an ephemeris only when no shared one exists, and frees it on every way out.
    std::unique_ptr<TEfemerides> propia;
    es.Carta = EfemeridesProgresiones;
    if (!es.Carta) {
        propia = std::make_unique<TEfemerides>();
        es.Carta = propia.get();
    }
    // Hides the progress window when the function ends, also when a limit, an error or a cancel
    // throws.
    struct TOcultar {
        ~TOcultar() { OcultarProgreso(); }
    } ocultar;
    MostrarProgreso("Escena solar: " + std::to_string(posiciones) + " posiciones ...");
    long long hechas = 0;
    for (const TRecorrido& rc : recorridos) EscribirRecorrido(es, esfera, rc, posiciones, hechas);
    // The farthest distance times 1.025 puts the ring just outside the bodies: a Mayor2 of 4 gives
    // 2.05. With "tangente" it falls inside instead.
    double Rr = std::sqrt(es.Mayor2) * (TextoGuante.find("tangente") != std::string::npos ? 0.8928571428571429 : 1.025);
    // The test against 1e300 keeps the ring at height 0 when no body was written.
    const double z0 = latitudCarta1 >= 80 && es.MasBaja < 1e300 ? -es.MasBaja : 0.0;
    EscribirAnilloEcliptica(es.Ptc, Rr, z0);
    EscribirPlanoYFin(es.Ryt, es.Opciones, Rr);
    es.Volcar();
    // Closing is what replaces the old file. If this one fails, surf.ptc is never closed and stays
    // as it was.
    if (!salidaRyt.Cerrar()) throw std::runtime_error("No se puede escribir solaris.ryt en la carpeta de trabajo");
    EscribirTablaPlanetas("tabla.zil");
    if (!salidaPtc.Cerrar()) throw std::runtime_error("No se puede escribir surf.ptc en la carpeta de trabajo");
    EscribirEscenaHelice();
}

void EscribirTablaPlanetas(const std::string& archivo) {
    std::string s;
    for (char L : std::string("lhvtmjsunp")) {
        std::string nombre = NombreDeCuerpo(std::string(1, L));
        nombre.resize(11, ' ');
        // The body table keeps 0 for the Earth, the origin of geocentric
        // distances; its orbit's semi-axis is the unit itself.
        const double semieje = L == 't' ? 1.0 : SemiejeDeCuerpo(L);
        // Period, semi-axis, radius and mass are printed as ratios, so the row of 't' has 1 for
        // its period, radius and mass.
        s += nombre + F("%12.7f%12.7f%12.7f%12.7f", PeriodoSidereo(L) / PeriodoSidereo('t'),
                        semieje / SemiejeDeCuerpo('e'), RadioDeCuerpo(L) / RadioDeCuerpo('t'),
                        MasaDeCuerpo(L) / MasaDeCuerpo('t')) +
             "\r\n";
    }
    s += "\r\n";
    s += "UA      " + F("%12.1f", KmPorUA) + "\r\n";
    s += "Periodo " + F("%14.3f", 365.256) + "\r\n";
    s += "Radio   " + F("%12.1f", RadioDeCuerpo('t')) + "\r\n";
    EscribirTextoEscena("o", archivo, s);
}

void EscribirEscenaHelice() {
    const auto esfera = LeerEsferaUnidad();
    const TOpcionesSolar o = LeerOpcionesSolar(EdadDirecciones);
    std::string ptc = "999999\r\n", ryt;
    TElementosCuerpo m;
    m.Tono = 180, m.Saturacion = 1, m.Brillo = 1, m.A = m.D = 0.5;
    // One globe of radius 1 at the origin. Being 't', it still takes the "supersize" header and
    // light values when that option is on.
    EscribirCuerpo(ptc, ryt, esfera, o, 't', {0, 0, 0}, 1.0, m);
    // Seven cones, from 90 to 270 degrees in steps of 30, each towards a point at distance 7. They
    // are left out with the Sun at the centre or with "NoCones".
    for (int a = 90; a <= 270; a += 30) {
        TVector3 sol;
        EsfericasACartesianas(sol, a + 0.25, 0, 7);
        if (OpcionesCarta.Helio == 0 && !o.NoCones) EscribirCono(ryt, {0, 0, 0}, sol, a + 0.25, " 0.5 1.0 equ");
    }
    EscribirTextoEscena("o", "helix.ryt", ryt);
    EscribirTextoEscena("o", "zil.ptc", ptc);
}

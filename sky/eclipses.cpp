/*
 * Searches forward from a chart's day for eclipses of the Sun and draws one of them on a world map
 * with the track of the Moon's shadow. Buscar steps from new moon to new moon, cuts the line from
 * Sun to Moon with the Earth's sphere and keeps the close passes in Lista. DibujarPanelEclipse
 * then picks one entry, reloads the chart for its moment and place and repeats the shadow
 * calculation minute by minute to paint the path. The steps share the searcher's fields, the
 * auxiliary ephemeris and the global obliquity, so each sample overwrites the previous one.
 * DibujarEclipses sets up that shared state and puts the options and obliquity back.
 */
#include "sky/eclipses.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <stdexcept>

#include "astronomy/busquedas.h"
#include "astronomy/carga.h"
#include "astronomy/carta.h"
#include "astronomy/esfera.h"
#include "astronomy/solluna.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "foundations/sideral.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "sky/letralegible.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kGrado = kPi / 180.0;
// Kilometres, like the distances Posicion returns for the Sun and Moon; the cone geometry and the
// apparent sizes mix the two, so the units must stay equal.
constexpr double kRadioSol = 695500.0;
constexpr double kRadioLuna = 1736.6;
constexpr const char* kEspacioPantalla = "                                     to screen ->";

TVec3 Mas(const TVec3& a, const TVec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
TVec3 Menos(const TVec3& a, const TVec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
TVec3 Por(double k, const TVec3& a) { return {k * a[0], k * a[1], k * a[2]}; }
double Punto(const TVec3& a, const TVec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norma(const TVec3& a) { return std::sqrt(Punto(a, a)); }
TVec3 Cruz(const TVec3& a, const TVec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// A zero vector comes back as zero instead of dividing by its length.
TVec3 Unidad(const TVec3& a) {
    const double n = Norma(a);
    return n > 0 ? Por(1.0 / n, a) : TVec3{0, 0, 0};
}
// Angles are in degrees and the result has the unit of r: kilometres for the Sun and Moon, 1 for
// the directions ArcoDeLimbo blends.
TVec3 Esfericas(double lon, double lat, double r) {
    return {r * std::cos(lat * kGrado) * std::cos(lon * kGrado), r * std::cos(lat * kGrado) * std::sin(lon * kGrado),
            r * std::sin(lat * kGrado)};
}

std::string Entero(int ancho, long long v) {
    char b[32];
    std::snprintf(b, sizeof b, "%*lld", ancho, v);
    return b;
}

double Reducir360(double x) { return NormalizarGrados(x); }

// Longitude text of the engine's short form.
std::string Longitud(double l) {
    std::string t;
    LongitudATexto(t, l);
    return t;
}

// Puts the shared obliquity back however the element ends.
class GuardaEstado {
public:
    // The option set is saved along with the obliquity, because DibujarEclipses forces three of
    // its fields and the shadow calculation rewrites the obliquity at each sample.
    GuardaEstado() : opciones_(OpcionesCarta), oblicuidad_(OblicuidadVigente) {}
    ~GuardaEstado() {
        OpcionesCarta = opciones_;
        OblicuidadVigente = oblicuidad_;
    }
    GuardaEstado(const GuardaEstado&) = delete;
    GuardaEstado& operator=(const GuardaEstado&) = delete;

private:
    TOpcionesCarta opciones_;
    double oblicuidad_;
};

// The clamp comes before the cast, since converting a double outside the range of int is
// undefined.
int APixel(double v) { return static_cast<int>(Round(std::clamp(v, -1e9, 1e9))); }

}  // namespace

// ---- Geometry --------------------------------------------------------------------------

double DistanciaPuntoARecta(const TVec3& a, const TVec3& b, TVec3& pie) {
    const TVec3 c = Mas(Por(0.99, a), Por(0.01, b));
    const TVec3 cb = Menos(c, b);
    const double n2 = Punto(cb, cb);
    const double h = n2 > 0 ? Punto(c, cb) / n2 : 0.0;
    pie = Mas(Por(1.0 - h, c), Por(h, b));
    return Norma(pie);
}

// Turns a vector into degrees. The latitude's second argument is a hypotenuse and so not negative;
// a southern angle that arrives as 350 is folded to -10.
void VectorALongitudLatitud(const TVec3& v, double& ascension, double& latitud) {
    ascension = ArcoTangenteCompleta(v[1], v[0]) / kGrado;
    if (ascension >= 360.0) ascension -= 360.0;
    latitud = ArcoTangenteCompleta(v[2], std::hypot(v[0], v[1])) / kGrado;
    if (latitud > 180.0) latitud -= 360.0;
}

// Finds where the line from a through b meets the Earth at moment t. A hit gives the crossing on
// b's side; a miss gives the surface point nearest the line and leaves Toca as it was built, so
// callers still get a usable place near the Earth's edge.
TCorteTierra CortarRectaConTierra(const TVec3& a, const TVec3& b, double t) {
    TCorteTierra r;
    r.Distancia = DistanciaPuntoARecta(a, b, r.Pie);
    if (r.Distancia < RadioTierraEclipse) {
        const double fb = Norma(Menos(r.Pie, b));
        // The crossing lies half a chord before the foot, coming from b. With radius 5, line
        // distance 3 and b 100 from the foot, the half chord is 4 and u = 0.96.
        const double u = fb > 0 ? (fb - std::sqrt(RadioTierraEclipse * RadioTierraEclipse - r.Distancia * r.Distancia)) / fb
                                : 0.0;
        r.Punto = Mas(Por(1.0 - u, b), Por(u, r.Pie));
        r.Toca = true;
    } else {
        // Distancia is at least the Earth's radius in this branch, so the division cannot meet a
        // zero.
        r.Punto = Por(RadioTierraEclipse / r.Distancia, r.Pie);
    }
    VectorALongitudLatitud(r.Punto, r.AscensionRecta, r.Latitud);
    // Sidereal time is in hours, 15° to the hour, and subtracting it leaves longitude positive to
    // the east. Right ascension 10° at 2 h gives -20, reduced to 340 and folded back to -20.
    r.Longitud = Reducir360(r.AscensionRecta - 15.0 * TiempoSidereo(t));
    if (r.Longitud > 180.0) r.Longitud -= 360.0;
    return r;
}

// Gives the Moon's value first, then the Sun's, in minutes of arc. The factor 21600/pi is twice
// the 10800/pi that converts radians to minutes, so these are full diameters: a Moon 384400 km
// away gives about 31.06.
std::pair<double, double> RadiosAparentes(double distanciaLuna, double distanciaSol) {
    return {std::atan(kRadioLuna / distanciaLuna) * 21600.0 / kPi, std::atan(kRadioSol / distanciaSol) * 21600.0 / kPi};
}

std::string MomentoATexto(double t) {
    std::int32_t a, m, d, h, mi, s;
    NumeroDiaAFecha(t, a, m, d, h, mi, s);
    return HoraCompactaATexto(h, mi, s) + "/" + FechaCompactaATexto(a, m, d);
}

double VerticeParabolico(double a, double b, double c) {
    const double q = a + 2.0 * b + c;
    return q != 0.0 ? 0.5 * 0.1 * (a - c) / q : 0.0;
}

// ---- The search --------------------------------------------------------------------------

double TBuscadorEclipses::Posicion(char letra, double t, double& latitud, double& distancia) {
    TEfemerides& aux = *EfemeridesAuxiliar;
    aux.FijarFecha(t);
    latitud = 0;
    distancia = 0;
    return PosicionDeTexto(aux, std::string(1, letra), latitud, distancia);
}

// Walks t to the new moon near it and leaves the longitudes, LatitudLuna and DistanciaNodo for
// that moment. The signed elongation lets it move back as well as forward, and each call counts as
// one lunation towards the search limit.
double TBuscadorEclipses::AjustarLunaNueva(double t) {
    double lat, dist;
    auto calcular = [&] {
        LongitudNodo = Posicion('N', t, lat, dist);
        LongitudSol = Posicion('e', t, lat, dist);
        LongitudLuna = Posicion('l', t, LatitudLuna, dist);
        Elongacion = DiferenciaAngular180(LongitudLuna - LongitudSol);
        // Degrees from the Sun forward to the next of the two nodes, from 0 up to 180; Buscar uses
        // it to choose how far to jump.
        DistanciaNodo = std::fmod(Reducir360(LongitudNodo - LongitudSol), 180.0);
    };
    calcular();
    // An elongation of 12.2° moves t back by about one day. The loop stops within 0.0002° or after
    // 21 corrections, and t is returned either way; the negated test also keeps a NaN from passing
    // as converged.
    for (int n = 0; n < 21 && !(std::fabs(Elongacion) < 0.0002); ++n) {
        t -= Elongacion * 29.5 / 360.0;
        calcular();
    }
    ++Lunaciones;
    if (Log)
        Log->EscribirLinea(std::string(kEspacioPantalla) + MomentoATexto(t) + Longitud(LongitudSol) +
                           Longitud(LongitudLuna) + Longitud(LongitudNodo));
    return t;
}

// Works out the shadow axis for a new moon. It needs the longitudes AjustarLunaNueva has just
// stored, and returns t unchanged when the Sun is too far from both nodes.
double TBuscadorEclipses::EvaluarLunaNueva(double t) {
    // Resets the axis first, because RegistrarEclipse reads Eje afterwards and would otherwise
    // judge a rejected new moon by the previous one's distance.
    Eje.Distancia = DistanciaEjeInicial;
    Eje.Toca = false;
    const double m = Reducir360(LongitudNodo - LongitudSol);
    const double o = Reducir360(LongitudNodo - LongitudSol + 180.0);
    // x is the signed distance to the nearer node. A difference of 350 gives -10; one of 175 is
    // measured from the opposite node, 355, and gives -5; one of 90 gives -90 and is rejected.
    double x = (m < 30.0 || m > 330.0) ? m : o;
    if (x > 180.0) x -= 360.0;
    if (std::fabs(x) > 18.0) return t;
    CalcularEjeDeSombra(t - 1.0 / 24.0);
    const double a = Eje.Distancia;
    CalcularEjeDeSombra(t);
    const double b = Eje.Distancia;
    CalcularEjeDeSombra(t + 1.0 / 24.0);
    const double c = Eje.Distancia;
    t += VerticeParabolico(a, b, c);
    // This last call has to follow the change of t: it leaves Eje, S, M and the distances at the
    // returned moment, which RegistrarEclipse copies.
    CalcularEjeDeSombra(t);
    if (Log)
        Log->EscribirLinea(MomentoATexto(t) + RealATexto(10, 2, Eje.Distancia) + RealATexto(10, 4, Eje.AscensionRecta) +
                           RealATexto(10, 4, Eje.Longitud) + RealATexto(10, 4, Eje.Latitud) + RealATexto(10, 2, x));
    return t;
}

// Refreshes the Sun and Moon as equatorial vectors in kilometres from the Earth's centre, S and M,
// and the axis through them, Eje. Both the search and the painting go through here, so the data
// listing gets a row from either whenever the axis meets the Earth.
void TBuscadorEclipses::CalcularEjeDeSombra(double t) {
    // Set before the conversions below, which turn ecliptic into equatorial positions with the
    // shared obliquity.
    OblicuidadVigente = OblicuidadEcliptica(t + 364.5);
    double lat, alfa, delta;
    LongitudSol = Posicion('e', t, lat, DistanciaSolKm);
    EclipticasAEcuatoriales(alfa, delta, LongitudSol, 0.0);
    S = Esfericas(alfa, delta, DistanciaSolKm);
    double latLuna;
    LongitudLuna = Posicion('l', t, latLuna, DistanciaLunaKm);
    EclipticasAEcuatoriales(alfa, delta, LongitudLuna, latLuna);
    M = Esfericas(alfa, delta, DistanciaLunaKm);
    Eje = CortarRectaConTierra(S, M, t);
    if (Eje.Distancia < RadioTierraEclipse && Datos) {
        std::int32_t an, me, di, ho, mi, se;
        NumeroDiaAFecha(t, an, me, di, ho, mi, se);
        std::string l = RealATexto(14, 7, t) + Entero(6, an) + Entero(3, me) + Entero(3, di) + Entero(3, ho) +
                        Entero(3, mi) + Entero(3, se);
        for (double v : M) l += RealATexto(12, 1, v);
        for (double v : S) l += RealATexto(14, 1, v);
        for (double v : Eje.Punto) l += RealATexto(10, 2, v);
        l += RealATexto(10, 3, 15.0 * TiempoSidereo(t));
        l += RealATexto(10, 3, Eje.AscensionRecta) + RealATexto(10, 3, Eje.Latitud) + RealATexto(10, 3, Eje.Longitud);
        Datos->EscribirLinea(l);
    }
}

// Stores the eclipse at t from the fields EvaluarLunaNueva has just left, so it must be called
// right after it and with the t it returned.
void TBuscadorEclipses::RegistrarEclipse(double t) {
    // Buscar can land on the same new moon twice, when its jump is zero lunations; an entry within
    // half a day of the last one is dropped.
    if (!Lista.empty() && std::fabs(t - Lista.back().Momento) < 0.5) return;
    // Written as a negated comparison so that a NaN distance is rejected too.
    if (!(Eje.Distancia < LimiteEclipse)) return;
    if (Log) Log->EscribirLinea("");
    if (static_cast<int>(Lista.size()) >= MaxEclipses) return;
    TEclipse e;
    e.Momento = t;
    e.DistanciaSol = DistanciaSolKm;
    e.DistanciaEje = static_cast<float>(Eje.Distancia);
    e.LongitudSol = static_cast<float>(LongitudSol);
    e.LongitudNodo = static_cast<float>(LongitudNodo);
    e.LatitudSombra = static_cast<float>(Eje.Latitud);
    e.LongitudSombra = static_cast<float>(Eje.Longitud);
    const double lonLuna = LongitudLuna, distLuna = DistanciaLunaKm;
    double lat, dist;
    e.LongitudLilith = static_cast<float>(Posicion('y', t, lat, dist));
    e.LongitudPriapo = static_cast<float>(Posicion('Y', t, lat, dist));
    OblicuidadVigente = OblicuidadEcliptica(t + 364.5);
    double alfa, delta;
    EclipticasAEcuatoriales(alfa, delta, lonLuna, LatitudLuna);
    double lonD, latD, d;
    // The distance wanted is from the Moon to the shadow point on the ground, not to the Earth's
    // centre: the Moon's apparent size and the width of the cone are judged there.
    DireccionEntrePuntos(lonD, latD, d, alfa, delta, Eje.AscensionRecta, Eje.Latitud, distLuna, RadioTierraEclipse);
    e.DistanciaLunaSombra = d;
    Lista.push_back(e);
}

// Fills Lista from the new moon nearest t, which may lie a little before it, until it holds
// MaxEclipses entries. Each pass tests two new moons and moves on by at least one; reaching the
// lunation limit sets Agotada and keeps what was found.
void TBuscadorEclipses::Buscar(double t) {
    t = AjustarLunaNueva(t);
    t = EvaluarLunaNueva(t);
    RegistrarEclipse(t);
    while (static_cast<int>(Lista.size()) < MaxEclipses) {
        if (Lunaciones >= MaxLunacionesBusqueda) {
            Agotada = true;
            return;
        }
        // The Sun gains roughly one degree a day on the node, so degrees stand in for days: 100°
        // to go gives Trunc(3.39) = 3 lunations, 88.5 days. Truncating stops short of the node, so
        // this new moon and the following one are both tested.
        t += 29.5 * static_cast<double>(Trunc(DistanciaNodo / 29.5));
        t = AjustarLunaNueva(t);
        t = EvaluarLunaNueva(t);
        RegistrarEclipse(t);
        // 26.55 days lands about three days before the following new moon, near enough for the
        // adjustment to settle on that one and not on the one just tested.
        t = AjustarLunaNueva(t + 26.55);
        t = EvaluarLunaNueva(t);
        RegistrarEclipse(t);
    }
}

// ---- Map frame -----------------------------------------------------------------------------

TMapaEclipse PrepararMapaEclipse(TDispositivo& d, int x, int y, int W, int H) {
    TMapaEclipse m;
    Lienzo& l = *d.Lienzo;
    const TColor fucsia = RGB(255, 0, 255);
    l.Pen = TPluma{fucsia, 1, EstiloPluma::Solida};
    l.Brush.Color = fucsia;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Font.Nombre = "Courier New";
    l.Font.Negrita = true;
    l.Font.Color = RGB(0, 0, 255);
    double a = 7.0;
    // The letter grows by 10% a turn until 150 characters no longer fit in W, so the size kept is
    // the first that overflows; 31 turns reach about 122 points at most. One letter is enough to
    // measure because the face is fixed-width.
    for (int n = 0; n < 31; ++n) {
        l.Font.FijarSize(static_cast<int>(EscalarAPixeles(static_cast<double>(Round(a)))));
        m.AltoLinea = static_cast<int>(Round(1.25 * l.TextHeight("H")));
        m.AnchoCaracter = l.TextWidth("H");
        a *= 1.1;
        if (150 * m.AnchoCaracter > W) break;
    }
    // Never below a legible letter, however narrow the box.
    if (const int legible = PuntosLegibles(l, l.Font.Size); legible > l.Font.Size) {
        l.Font.FijarSize(legible);
        m.AltoLinea = static_cast<int>(Round(1.25 * l.TextHeight("H")));
        m.AnchoCaracter = l.TextWidth("H");
    }
    m.ColorPrimera = ColorDeDispositivo(RGB(0, 0, 128));
    m.ColorAdelante = ColorDeDispositivo(ColorHsb(0, 1, 1));
    m.ColorAtras = ColorDeDispositivo(ColorHsb(120, 1, 1));
    m.ColorCosta = ColorDeDispositivo(d.EsMapaBits ? ColorHsb(0, 0, 0.25) : ColorHsb(0, 0, 0.5));
    m.MediaMarca = d.EsPantalla ? 1 : DecimasMmAPixeles(1);
    const int margen = 6 * m.AnchoCaracter;
    // Room in the box for the degree labels over the map (two lines) and,
    // under it, the four lines of texts, a blank line and the five of the key.
    const int arribaTextos = 2 * m.AltoLinea, abajoTextos = LineasBajoMapaEclipse * m.AltoLinea;
    // The floor of 2 keeps the map's height above zero in a box too short for the texts.
    const int H2 = std::max(2, H - arribaTextos - abajoTextos);
    m.Ancho = static_cast<int>(Round(0.95 * (W - margen)));
    m.Alto = H2;
    // Whichever side is in excess is cut to keep twice as wide as high: 950 by 400 becomes 800 by
    // 400, and 950 by 600 becomes 950 by 475.
    if (2 * m.Alto < m.Ancho) m.Ancho = 2 * m.Alto;
    else m.Alto = m.Ancho / 2;
    m.Escala = std::min(m.Ancho / 360.0, m.Alto / 180.0);
    m.X0 = x + margen + (W - margen - m.Ancho) / 2;
    m.Y0 = y + arribaTextos + (H2 - m.Alto) / 2;
    return m;
}

// Longitude wraps round the map after the shift, while latitude is not clamped: the grid passes 93
// and 94 to reach above the northern edge. At 2 pixels a degree and a shift of 150, longitude -60
// falls 180 pixels from the left edge.
TPunto ProyectarEnMapa(const TMapaEclipse& m, double longitud, double latitud) {
    return {APixel(NormalizarGrados(longitud + m.Desplazamiento) * m.Escala) + m.X0,
            APixel((90.0 - latitud) * m.Escala) + m.Y0};
}

// ---- Border files ---------------------------------------------------------------------------

std::vector<std::vector<std::pair<double, double>>> LeerPolilineasGGR(const std::string& texto) {
    std::vector<std::vector<std::pair<double, double>>> r;
    std::vector<std::pair<double, double>> actual;
    auto cerrar = [&] {
        if (!actual.empty()) r.push_back(std::move(actual));
        // A moved-from vector is valid but its contents are unspecified, so it is cleared before
        // being filled again.
        actual.clear();
    };
    std::size_t i = 0;
    while (i < texto.size()) {
        std::size_t fin = texto.find('\n', i);
        if (fin == std::string::npos) fin = texto.size();
        std::string linea = texto.substr(i, std::min<std::size_t>(fin - i, 128));
        i = fin + 1;
        for (char& c : linea)
            if (c == '\r' || c == '\t') c = ' ';
        std::vector<std::string> campos;
        std::size_t p = 0;
        while (p < linea.size()) {
            while (p < linea.size() && linea[p] == ' ') ++p;
            if (p >= linea.size()) break;
            const std::size_t q = linea.find(' ', p);
            campos.push_back(linea.substr(p, q == std::string::npos ? std::string::npos : q - p));
            p = q == std::string::npos ? linea.size() : q;
        }
        if (campos.empty()) {
            cerrar();
            continue;
        }
        // A point needs both fields; a line without them is skipped.
        if (campos.size() < 2) continue;
        char* e1 = nullptr;
        char* e2 = nullptr;
        const double lat = std::strtod(campos[0].c_str(), &e1);
        const double lon = std::strtod(campos[1].c_str(), &e2);
        // A character left after the number, as in "12,5", rejects the point; strtod also accepts
        // "inf" and "nan", which the finite test removes.
        if (*e1 || *e2 || !std::isfinite(lat) || !std::isfinite(lon)) continue;
        actual.emplace_back(lat, lon);
    }
    cerrar();
    return r;
}

// Refuses a coast segment that would cross the map's edge. With no shift, longitudes -1 and 1 land
// at 359 and 1, and joining them would draw a line over the whole width.
bool SegmentoDeCosta(double desplazamiento, double lat1, double lon1, double lat2, double lon2) {
    const double x1 = NormalizarGrados(lon1 + desplazamiento), x2 = NormalizarGrados(lon2 + desplazamiento);
    return !(std::fabs(x1 - x2) > 30.0 || std::fabs(lat1 - lat2) > 30.0);
}

// ---- The map ---------------------------------------------------------------------------------

void TBuscadorEclipses::LineaEnMapa(double lon1, double lat1, double lon2, double lat2) {
    const TPunto a = ProyectarEnMapa(Marco, lon1, lat1), b = ProyectarEnMapa(Marco, lon2, lat2);
    Disp->Lienzo->MoveTo(a.x, a.y);
    Disp->Lienzo->LineTo(b.x, b.y);
}

void TBuscadorEclipses::TextoSobreBlanco(int x, int y, const std::string& texto) {
    Lienzo& l = *Disp->Lienzo;
    const TColor antes = l.Brush.Color;
    l.Brush.Color = RGB(255, 255, 255);
    l.TextOut(x, y, texto);
    l.Brush.Color = antes;
}

// Leaves pen and brush in the mark's colour; later drawing has to set its own.
void TBuscadorEclipses::MarcaCuadrada(int x, int y, TColor color) {
    Lienzo& l = *Disp->Lienzo;
    l.Pen.Color = color;
    l.Brush.Color = color;
    l.Brush.Estilo = EstiloBrocha::Solida;
    const int s = Marco.MediaMarca;
    l.Rectangle(x - s, y - s, x + s, y + s);
}

// Builds a birth record for the eclipse from a copy of base, with the shadow point as its place
// and a zone of zero. Date, time and coordinates are written both as text and as numbers, and the
// two sets must be changed together.
TRegistroNatal TBuscadorEclipses::RegistroDeEclipse(const TRegistroNatal& base, const TEclipse& e) {
    TRegistroNatal r = base;
    // The copy is not a member of the list base belongs to, so it must not keep links to its
    // neighbours.
    r.Anterior = r.Siguiente = nullptr;
    r.Nombre = CortarTexto(Recortar("eclipse " + Recortar(RealATexto(8, 1, e.DistanciaEje))), LargoNombre);
    std::string fecha, hora;
    FechaATextos(e.Momento, fecha, hora);
    r.Fecha = CortarTexto(fecha, LargoFecha);
    r.Hora = CortarTexto(hora, LargoHora);
    r.DifGMT = "0:00";
    r.DifGMT2 = "0:00";
    TLugarNatal& l = r.Lugar(1);
    l.Lugar = "cenital";
    l.Fecha = r.Fecha;
    l.Hora = r.Hora;
    l.Zona = "0:00";
    l.Latitud = CortarTexto(AnguloATextoHemisferioCorto("NS", e.LatitudSombra), LargoCoordenada);
    l.Longitud = CortarTexto(AnguloATextoHemisferioCorto("EW", e.LongitudSombra), LargoCoordenada);
    r.LugarActivo = 1;
    r.DiaJuliano = e.Momento;
    r.ZonaNum = 0.0f;
    r.LatitudNum = e.LatitudSombra;
    r.LongitudNum = e.LongitudSombra;
    return r;
}

// Draws entry numero, counted from 0 and clamped to the list. An empty list returns before
// anything is touched; otherwise registroEclipse and carta are overwritten with the eclipse's own.
void TBuscadorEclipses::DibujarPanelEclipse(int numero, TDispositivo& d, const TMapaEclipse& marco,
                                            TRegistroNatal& registroEclipse, TCarta& carta) {
    Disp = &d;
    Marco = marco;
    if (Lista.empty()) return;
    const int cuenta = static_cast<int>(Lista.size());
    const int k = std::clamp(numero + 1, 1, cuenta);
    const TEclipse& e = Lista[static_cast<std::size_t>(k - 1)];
    const auto [dLuna, dSol] = RadiosAparentes(e.DistanciaLunaSombra, e.DistanciaSol);
    registroEclipse = RegistroDeEclipse(registroEclipse, e);
    CargarCartaDeRegistro(registroEclipse, carta);
    DibujarMapaEclipse(e, k, dSol, dLuna);
}

void TBuscadorEclipses::DibujarMapaEclipse(const TEclipse& e, int k, double dSol, double dLuna) {
    Lienzo& l = *Disp->Lienzo;
    // Brings the shadow near the middle of the map in steps of 30°, so the grid lines stay on
    // round longitudes. A shadow at -80 gives 260/30, rounded to 9, a shift of 270, and it lands
    // at 190 of 360.
    Marco.Desplazamiento = 30.0 * static_cast<double>(Round(NormalizarGrados(180.0 - e.LongitudSombra) / 30.0));
    DibujarReticulaMapa();
    const int lh = Marco.AltoLinea;
    const int base = Marco.Y0 + Marco.Alto;
    const std::string nombres[4] = {"Sol   ", "Nodo  ", "Lilith", "Príapo"_cp};
    const double valores[4] = {e.LongitudSol, e.LongitudNodo, e.LongitudLilith, e.LongitudPriapo};
    for (int i = 0; i < 4; ++i) TextoSobreBlanco(Marco.X0, base + (i + 1) * lh, nombres[i] + Longitud(valores[i]));
    // An axis that misses the Earth still lets the umbra or antumbra graze it
    // while the axis passes within the cone's radius there (s |DLuna - DSol| / 2,
    // s the Moon's distance from the shadow point): such an eclipse is total or
    // annular, though not central. Only beyond that is it partial.
    const double radioCono =
        e.DistanciaLunaSombra * std::fabs(dLuna - dSol) / 2.0 * kGrado / 60.0;
    // Diameters up to about 0.05 minutes apart count as exact: a Moon of 31.00 against a Sun of
    // 31.04 is exact, against 31.60 annular. The partial test comes first, so sizes matter only
    // when the cone reaches the Earth.
    std::string clase;
    if (!(e.DistanciaEje < RadioTierraEclipse + radioCono)) clase = "parcial";
    else if (std::fabs(dSol - dLuna) <= 0.05) clase = "TOTAL exacto";
    else if (dLuna >= dSol + 0.05) clase = "TOTAL";
    else clase = "ANULAR";
    const std::string derecha[4] = {
        "DSol=" + RealATexto(5, 2, dSol) + "'  DLuna=" + RealATexto(5, 2, dLuna) + "'",
        MomentoATexto(e.Momento) + " / DC=" + Recortar(RealATexto(7, 0, e.DistanciaEje)) + " km", clase,
        "(" + std::to_string(k) + "/" + std::to_string(Lista.size()) + ")"};
    for (int i = 0; i < 4; ++i)
        TextoSobreBlanco(Marco.X0 + Marco.Ancho - l.TextWidth(derecha[i]), base + (i + 1) * lh, derecha[i]);
    ClaveMapaEclipse(base + 6 * lh);
    // A sample every 1/480 of a day, three minutes, for up to a quarter of a day on either side of
    // the maximum.
    PintarTrayectoriaSombra(e.Momento, 1.0 / 480.0, 0.25);
}

void TBuscadorEclipses::ClaveMapaEclipse(int y) {
    // What the colours of the shadow's path and the texts' short names are.
    Lienzo& l = *Disp->Lienzo;
    const int lh = Marco.AltoLinea, cw = Marco.AnchoCaracter;
    struct Entrada {
        TColor color;
        const char* texto;
    };
    const Entrada entradas[] = {
        {Marco.ColorPrimera, "m\xE1ximo del eclipse; cruces: eje de la sombra cada 30 min"},
        {Marco.ColorAtras, "antes del m\xE1ximo: umbra cada 3 min, penumbra cada 30 min"},
        {Marco.ColorAdelante, "despu\xE9s del m\xE1ximo: umbra cada 3 min, penumbra cada 30 min"},
    };
    // The colour samples replace the whole brush, so it is saved here and restored before the last
    // two lines.
    const TBrocha brocha = l.Brush;
    for (const Entrada& e : entradas) {
        const int grueso = std::max(2, 2 * Marco.MediaMarca);
        l.Brush = TBrocha{};
        l.Brush.Estilo = EstiloBrocha::Solida;
        l.Brush.Color = e.color;
        l.FillRect({Marco.X0, y + (lh - grueso) / 2, Marco.X0 + 3 * cw, y + (lh - grueso) / 2 + grueso});
        TextoSobreBlanco(Marco.X0 + 4 * cw, y, e.texto);
        y += lh;
    }
    l.Brush = brocha;
    TextoSobreBlanco(Marco.X0, y, "DSol, DLuna: di\xE1metros aparentes (minutos de arco)");
    TextoSobreBlanco(Marco.X0, y + lh, "DC: distancia del eje de la sombra al centro de la Tierra");
}

void TBuscadorEclipses::DibujarReticulaMapa() {
    Lienzo& l = *Disp->Lienzo;
    l.Pen = TPluma{ColorHsb(0, 0, 0.6), static_cast<int>(DecimasMmAPixeles(1)), EstiloPluma::Solida};
    const double sh = Marco.Desplazamiento;
    const int lh = Marco.AltoLinea, cw = Marco.AnchoCaracter;
    // Slightly under 30° so that the twelfth meridian falls at 359.99988 and stays on the right
    // edge; an exact 360 would wrap to the left one.
    auto L = [](int i) { return 29.99999 * i; };
    for (int i = 0; i <= 12; ++i) {
        LineaEnMapa(L(i) - sh, -90.0, L(i) - sh, 93.0);
        std::string texto;
        TPunto p;
        if (i <= 6) texto = std::to_string(30 * i) + " E";
        else if (i <= 11) texto = std::to_string(360 - 30 * i) + " W";
        if (i < 12) {
            p = ProyectarEnMapa(Marco, L(i), 94.0);
        } else {
            // The extra label names the left edge, whose longitude is minus the shift: 90 gives
            // "90 W", 270 gives "90 E", and both 0 and 360 give "0 E".
            p = ProyectarEnMapa(Marco, 0.00001 - sh, 94.0);
            const long long r = Round(sh);
            texto = r == 0 ? "0 E" : (sh < 180.0 ? std::to_string(r) + " W" : std::to_string(360 - r) + " E");
        }
        TextoSobreBlanco(p.x - l.TextWidth(texto) / 2, p.y - lh, texto);
    }
    for (int j = -3; j <= 3; ++j) {
        const double lat = 30.0 * j;
        for (int i = 0; i <= 12; ++i) LineaEnMapa(L(i) - sh, lat, L(i + 1) - sh, lat);
        const int y = ProyectarEnMapa(Marco, 0.0, lat).y;
        l.MoveTo(Marco.X0, y);
        l.LineTo(Marco.X0 - cw, y);
        const std::string texto = j >= 0 ? std::to_string(30 * j) + " N" : std::to_string(-30 * j) + " S";
        TextoSobreBlanco(Marco.X0 - 2 * cw - l.TextWidth(texto), y - l.TextHeight(texto) / 2, texto);
    }
    DibujarCostas();
}

void TBuscadorEclipses::DibujarCostas() {
    for (const std::string& nombre : ListarArchivos(fs::current_path(), "x*.GGR")) {
        std::string mayus = nombre;
        // The cast to unsigned char matters for accented letters: toupper is undefined for
        // negative values. The upper-case copy serves the prefix test, and the file is opened
        // under its own name.
        for (char& c : mayus) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (mayus.rfind("XP", 0) == 0) continue;
        DibujarArchivoGGR(nombre, Marco.ColorCosta);
    }
}

// Points are stored latitude first while LineaEnMapa wants longitude first, hence the swapped
// members in the last call. An unreadable file throws and ends the drawing.
void TBuscadorEclipses::DibujarArchivoGGR(const std::string& nombre, TColor color) {
    std::string texto;
    if (!LeerArchivo(nombre, texto))
        throw std::runtime_error("No se puede leer el archivo de costas \"" + nombre + "\"");
    Lienzo& l = *Disp->Lienzo;
    l.Pen = TPluma{color, static_cast<int>(DecimasMmAPixeles(1)), EstiloPluma::Solida};
    for (const auto& poli : LeerPolilineasGGR(texto))
        for (std::size_t i = 1; i < poli.size(); ++i)
            if (SegmentoDeCosta(Marco.Desplazamiento, poli[i - 1].first, poli[i - 1].second, poli[i].first,
                                poli[i].second))
                LineaEnMapa(poli[i - 1].second, poli[i - 1].first, poli[i].second, poli[i].first);
}

// Marks the great circle between two places by blending their unit vectors; the length of the
// blend does not matter, as only its direction is read. There is about one mark every two pixels,
// and at least six in total.
void TBuscadorEclipses::ArcoDeLimbo(TColor color, double lon1, double lat1, double lon2, double lat2) {
    const TVec3 a = Esfericas(lon1, lat1, 1.0), b = Esfericas(lon2, lat2, 1.0);
    const TPunto pa = ProyectarEnMapa(Marco, lon1, lat1), pb = ProyectarEnMapa(Marco, lon2, lat2);
    const int n = std::max<int>(5, static_cast<int>(Round(0.5 * std::hypot(pa.x - pb.x, pa.y - pb.y))));
    for (int i = 0; i <= n; ++i) {
        const double f = static_cast<double>(i) / n;
        double lon, lat;
        VectorALongitudLatitud(Mas(Por(1.0 - f, a), Por(f, b)), lon, lat);
        if (lon > 180.0) lon -= 360.0;
        const TPunto p = ProyectarEnMapa(Marco, lon, lat);
        MarcaCuadrada(p.x, p.y, color);
    }
}

// Computes the shadow at t, paints what is due and tells whether axis, penumbra or umbra reaches
// the Earth. The penumbra is tested on the quick samples too, though painted only on complete
// ones, because the caller stops its walk on this answer.
bool TBuscadorEclipses::MuestraDeSombra(bool completa, double t, TColor color) {
    Lienzo& l = *Disp->Lienzo;
    CalcularEjeDeSombra(t);
    bool toca = Eje.Distancia <= RadioTierraEclipse;
    if (toca && completa) {
        const TPunto q = ProyectarEnMapa(Marco, Eje.Longitud, Eje.Latitud);
        l.Pen.Color = Marco.ColorPrimera;
        l.MoveTo(q.x - 2, q.y);
        l.LineTo(q.x + 3, q.y);
        l.MoveTo(q.x, q.y - 2);
        l.LineTo(q.x, q.y + 3);
    }
    l.Pen.Color = color;
    l.Brush.Color = color;
    // The foot and the Moon lie in the plane of the axis and the Earth's centre, so p1 is
    // perpendicular to the axis; p2 completes the pair, and the two span the plane in which the
    // limbs are traced.
    const TVec3 p1 = Unidad(Cruz(Eje.Pie, M));
    const TVec3 u = Unidad(Menos(M, S));
    const TVec3 p2 = Unidad(Cruz(u, p1));
    struct Rayo {
        TPunto p;
        bool toca;
    };
    struct Transicion {
        int rayo;
        double lon, lat;
    };
    std::vector<Rayo> rayos;
    // With k = -1 the rays join opposite limbs of Sun and Moon, which bounds the penumbra; with k
    // = 1 they join limbs on the same side, the umbra or antumbra. The penumbra goes first so that
    // the umbra is painted over it.
    for (int k : {-1, 1}) {
        // Twice m rays go round the limb: 720, half a degree apart, for a painted penumbra, and
        // 48, 7.5° apart, otherwise.
        const int m = k == 1 ? 24 : (completa ? 360 : 24);
        rayos.assign(static_cast<std::size_t>(2 * m), Rayo{});
        std::vector<Transicion> trans;
        std::vector<TCorteTierra> cortes(static_cast<std::size_t>(2 * m));
        bool alguno = false;
        for (int i = 0; i < 2 * m; ++i) {
            const double a = i * kPi / m;
            const TVec3 dir = Mas(Por(std::cos(a), p1), Por(std::sin(a), p2));
            const TVec3 limboSol = Mas(S, Por(k * kRadioSol, dir));
            const TVec3 limboLuna = Mas(M, Por(kRadioLuna, dir));
            const TCorteTierra c = CortarRectaConTierra(limboSol, limboLuna, t);
            cortes[static_cast<std::size_t>(i)] = c;
            const bool golpe = c.Distancia <= RadioTierraEclipse;
            alguno = alguno || golpe;
            rayos[static_cast<std::size_t>(i)] = {ProyectarEnMapa(Marco, c.Longitud, c.Latitud), golpe};
            // A change between neighbouring rays is where the outline leaves the Earth. The
            // hitting ray's index is kept with the missing ray's nearest surface point, which lies
            // by the Earth's edge.
            if (i > 0 && golpe != rayos[static_cast<std::size_t>(i - 1)].toca && trans.size() < 5) {
                const TCorteTierra& falla = golpe ? cortes[static_cast<std::size_t>(i - 1)] : c;
                trans.push_back({golpe ? i : i - 1, falla.Longitud, falla.Latitud});
            }
        }
        toca = toca || alguno;
        if (alguno && (completa || k == 1)) {
            for (int i = 0; i < 2 * m; ++i) {
                const Rayo& r = rayos[static_cast<std::size_t>(i)];
                if (r.toca) MarcaCuadrada(r.p.x, r.p.y, color);
                // Exactly two changes mean that one stretch of the outline is off the Earth or on
                // it, and an arc between the two edge points closes the figure. Matching the first
                // change's ray draws it once.
                if (trans.size() == 2 && i == trans[0].rayo)
                    ArcoDeLimbo(color, trans[0].lon, trans[0].lat, trans[1].lon, trans[1].lat);
            }
        }
    }
    return toca;
}

// Walks away from t0 in both directions at once, paso days at a time and up to mitad days. A
// direction stops for good at its first sample off the Earth, and lf and lb keep the last moments
// that touched.
void TBuscadorEclipses::PintarTrayectoriaSombra(double t0, double paso, double mitad) {
    if (Datos) {
        Datos->EscribirLinea("");
        Datos->EscribirLinea("                ---------------paint begins--------------");
    }
    // Number of samples in half an hour: a step of 1/480 of a day gives 10. The minimum of 1 keeps
    // the remainder below from dividing by zero with long steps.
    const long long cada = std::max<long long>(1, Round(0.5 / (24.0 * paso)));
    double tf = t0, tb = t0, lf = t0, lb = t0;
    bool activaF = true, activaB = true;
    TColor colorF = Marco.ColorPrimera, colorB = Marco.ColorPrimera;
    for (long long n = 0; t0 + mitad > tf; ++n) {
        const bool completa = n % cada == 0;
        bool tocoF = false, tocoB = false;
        if (activaF) {
            tocoF = MuestraDeSombra(completa, tf, colorF);
            activaF = tocoF;
            if (tocoF) lf = tf;
        }
        tf += paso;
        if (activaB) {
            tocoB = MuestraDeSombra(completa, tb, colorB);
            activaB = tocoB;
            if (tocoB) lb = tb;
        }
        tb -= paso;
        // Both directions start at t0 in the colour of the maximum; from the second sample they
        // take their own.
        colorF = Marco.ColorAdelante;
        colorB = Marco.ColorAtras;
        if (completa && !tocoF && !tocoB) break;
    }
    // The last contact on each side usually falls between two complete samples, so both are
    // painted again in full to show where the shadow leaves the Earth.
    MuestraDeSombra(true, lf, Marco.ColorAdelante);
    MuestraDeSombra(true, lb, Marco.ColorAtras);
    if (Datos) {
        Datos->EscribirLinea("                ---------------paint's end---------------");
        Datos->EscribirLinea("");
    }
}

// ---- The element ---------------------------------------------------------------------------

void DibujarEclipses(const TRegistroNatal& registro, TCarta& carta, int numero, TDispositivo& dispositivo, int x,
                     int y, int ancho, int alto) {
    if (!dispositivo.Lienzo || !EfemeridesAuxiliar) return;
    if (ancho < 0) ancho = dispositivo.Ancho;
    if (alto < 0) alto = dispositivo.Alto;
    // Taken before the options below are forced, so they return to their former values on a normal
    // end and on an exception.
    GuardaEstado guarda;
    EfemeridesAuxiliar->ReiniciarTodas();
    OpcionesCarta.Helio = 0;
    OpcionesCarta.Modo = ModoEcliptica;
    OpcionesCarta.Sideral = 0;
    EfemeridesAuxiliar->FijarLugar(0.0, registro.LatitudNum, registro.LongitudNum);

    const TMapaEclipse marco = PrepararMapaEclipse(dispositivo, x, y, ancho, alto);
    EscritorTexto log("eclipse.lpt"), datos("eclipse.dts");
    TBuscadorEclipses b;
    b.Log = &log;
    b.Datos = &datos;
    // Both listings are closed, "eclipse.dts" first, also when drawing fails.
    struct Cierre {
        EscritorTexto& d;
        EscritorTexto& l;
        bool hecho = false;
        bool Cerrar() {
            // Set before closing, so the destructor does not close the listings a second time.
            hecho = true;
            // Both results are taken before they are combined; joining the calls with && would
            // leave the second listing open when the first fails.
            const bool okD = d.Cerrar();
            const bool okL = l.Cerrar();
            return okD && okL;
        }
        ~Cierre() {
            // On this path an exception is already under way, so a failed close is not reported.
            if (!hecho) Cerrar();
        }
    } cierre{datos, log};

    // Uses the chart's own day, so it must run before DibujarPanelEclipse loads the eclipse into
    // carta.
    b.Buscar(carta.Dia);
    if (b.Agotada) {
        const std::string aviso = "La búsqueda de eclipses se detuvo tras "_cp + std::to_string(MaxLunacionesBusqueda) +
                                  " lunaciones con " + std::to_string(b.Lista.size()) + " eclipses.";
        log.EscribirLinea(aviso);
        dispositivo.Lienzo->TextOut(x, y, aviso);
    }
    TRegistroNatal eclipse = registro;
    b.DibujarPanelEclipse(numero, dispositivo, marco, eclipse, carta);
    // Closing explicitly lets a write failure reach the caller; by then the panel has been drawn.
    if (!cierre.Cerrar()) throw std::runtime_error("No se pueden escribir \"eclipse.dts\" y \"eclipse.lpt\"");
}

/*
 * Turns a short text code into a position in a given chart. EvaluarCodigo starts from a neutral
 * position and hands the code to the form that fits its first character or its length; compound
 * forms evaluate their parts through EvaluarCodigo again, up to a depth limit. The public
 * functions wrap it in layers: PosicionConOpciones adds the record's shifts, PosicionPorCodigo
 * rejects results that are not numbers and stamps day and code, and ValorDePunto keeps the
 * longitude alone. Many conversions depend on the shared OblicuidadVigente, so it is set from the
 * chart before they run, and the searches change OpcionesCarta for a while and restore it.
 */
#include "astronomy/codigospunto.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "astronomy/busquedas.h"
#include "astronomy/carga.h"
#include "astronomy/casas.h"
#include "astronomy/conjuntos.h"
#include "astronomy/cuerpos.h"
#include "astronomy/esfera.h"
#include "astronomy/estrellas.h"
#include "astronomy/motor.h"
#include "astronomy/servicioscarta.h"
#include "astronomy/solluna.h"
#include "foundations/tablascompartidas.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"

double DistanciaEstrellas = 9467077800000.0;
TPuntoCielo PoloGeomagneticoCielo;
TPuntoCielo PoloGeomagneticoEcliptica;
// Null means that no trace is written, and every use in this code tests it first.
EscritorTexto* TrazaPosiciones = nullptr;

namespace {

// The place in the text is the cusp number, so the order matters: "c" is 10, "o" 11, "d" 12 and
// "a" 13, which CuspideEnModo brings back to 1.
constexpr const char* LetrasCuspide = "123456789coda";
// Places 1 to 4 serve twice in ArcoEjeOFija: less 2 as the axis number, and times 90 less 180 as
// an offset, which is -90, 0, 90 and 180.
constexpr const char* EjesPaso = "dcaf";
// Rulers nest ("RRRl"); a code from a design could nest without end.
constexpr int ProfundidadMaxima = 64;
int profundidad = 0;

// Counts one level for as long as it lives, so that early returns and exceptions also give the
// level back.
struct GuardaProfundidad {
    GuardaProfundidad() { ++profundidad; }
    ~GuardaProfundidad() { --profundidad; }
};

// The cast keeps bytes above 127 positive where char is signed; the packed numbers rely on it. The
// caller must have checked the length.
unsigned Byte(const std::string& codigo, std::size_t i) { return static_cast<unsigned char>(codigo[i]); }

int PosicionEn(const char* texto, char c) {
    // strchr would find the closing zero and report a place just past the last letter.
    if (c == '\0') return 0;
    const char* p = std::strchr(texto, c);
    return p ? static_cast<int>(p - texto) + 1 : 0;
}

// Neutral position of a code: nothing but the distance, the chart's day and the code.
TPosicion Neutra(const TEfemerides& carta, const std::string& codigo) {
    TPosicion p;
    p.Distancia = 1.0;
    p.Dia = carta.Dia;
    p.Codigo = codigo.substr(0, 7);
    return p;
}

// For points carried round by the Earth's turning. OblicuidadVigente must be set before the call;
// four times it is the path of one full swing, from 0 up, down to the other side and back.
void VelocidadRotacion(TPosicion& p) {
    p.VelLongitud = RotacionTierraDiaria;
    p.VelLatitud = 4.0 * OblicuidadVigente;
}

double SideralGreenwich(const TEfemerides& carta) { return NormalizarGrados(TiempoSidereoDeDia(carta.Dia) * 15.0); }

// Compound points add or compare their components in tropical ecliptic
// longitudes and take the record's coordinate mode (and the sidereal offset)
// once, at the end.
TOpcionesCarta Tropical(const TOpcionesCarta& o) {
    TOpcionesCarta t = o;
    t.Modo = ModoEcliptica;
    t.Sideral = 0;
    return t;
}

// Goes through EvaluarCodigo, so it counts as one more level and resets p even when the letter
// fails.
bool Componente(TEfemerides& carta, const TOpcionesCarta& o, char c, TPosicion& p) {
    return EvaluarCodigo(carta, o, std::string(1, c), p);
}

void Trazar(const std::string& texto, bool finLinea) {
    if (!TrazaPosiciones) return;
    if (finLinea)
        TrazaPosiciones->EscribirLinea(texto);
    else
        TrazaPosiciones->Escribir(texto);
}

// ---- Searches ------------------------------------------------------------------

// The moment searches read OpcionesCarta and move EfemeridesAuxiliar. They
// run in ecliptic coordinates; a chart that is itself the scratch chart gets
// its moment back, so the rest of a code still refers to the chart's moment.
class GuardaBusqueda {
public:
    explicit GuardaBusqueda(TEfemerides& carta) : carta_(carta), dia_(carta.Dia) {
        // The options are already saved here: the member opciones_ is built before this body runs.
        OpcionesCarta.Modo = ModoEcliptica;
    }
    // The moment comes back under the kept options; the delta after it.
    ~GuardaBusqueda() {
        OpcionesCarta = opciones_.Guardadas();
        if (carta_.Dia != dia_) carta_.FijarFecha(dia_);
    }
    GuardaBusqueda(const GuardaBusqueda&) = delete;
    GuardaBusqueda& operator=(const GuardaBusqueda&) = delete;

private:
    TEfemerides& carta_;
    GuardaOpciones opciones_{true};
    double dia_;
};

// The n-th conjunction of x and y counted from the chart's day: the position
// of y then, true when the two stand within 1 degree.
bool BuscarConjuncion(TEfemerides& carta, char x, char y, int ciclo, TPosicion& p) {
    // Only points of the search's body order can be ordered and timed.
    if (!EfemeridesAuxiliar || PosicionEn(OrdenCuerpos, x) == 0 || PosicionEn(OrdenCuerpos, y) == 0) return false;
    GuardaBusqueda guarda(carta);
    return MomentoDeConjuncion(x, y, ciclo, p, carta.Dia);
}

// "/+", "/-", "/<" or "/>" and a body letter: the body's position at its last
// closest approach, farthest point, ascending or descending node passage.
bool BuscarEventoOrbital(TEfemerides& carta, const std::string& codigo, TPosicion& p) {
    if (!EfemeridesAuxiliar || codigo.size() < 3) return false;
    GuardaBusqueda guarda(carta);
    // A copy is handed over, so the search cannot change the chart's day through this argument.
    double dia = carta.Dia;
    return BuscarExtremo(dia, codigo, p);
}

// ---- The forms -----------------------------------------------------------------

bool Ficticia(const TEfemerides& carta, const std::string& codigo, TPosicion& p) {
    // Only the first letter and the day count. With "e", day 40.5 is 1.5 turns and gives 180
    // degrees, and day -6.75 gives 270. A letter not listed goes round once a day.
    double periodo;
    switch (codigo[0]) {
    case 'e': case 't': periodo = 27.0; break;
    case 'h': periodo = 26.0; break;
    case 'j': periodo = 28.0; break;
    case 'l': periodo = 25.5; break;
    case 'm': periodo = 27.5; break;
    case 'n': periodo = 29.5; break;
    case 'p': periodo = 30.0; break;
    case 's': periodo = 28.5; break;
    case 'u': periodo = 29.0; break;
    case 'v': periodo = 26.5; break;
    default: periodo = 1.0; break;
    }
    // Dates before 1901 have negative day numbers, hence the reduction.
    p.Longitud = NormalizarGrados(static_cast<double>(Frac(static_cast<long double>(carta.Dia) / periodo) * 360.0L));
    p.VelLongitud = 1.0 / periodo;
    return true;
}

bool PuntoGreenwich(TEfemerides& carta, TPosicion& p) {
    if (!carta.OblicuidadValida) carta.OblicuidadCache = OblicuidadEcliptica(carta.Dia + 364.5);
    const double eps = carta.OblicuidadCache;
    OblicuidadVigente = eps;
    const double theta = SideralGreenwich(carta);
    double beta;
    // A point of the ecliptic with right ascension theta has a declination whose tangent is
    // sin(theta) x tan(eps). Feeding that pair back gives its longitude, and the latitude is
    // dropped.
    EcuatorialesAEclipticas(p.Longitud, beta, theta, ArcoTanSenoTan(theta, eps));
    p.Distancia = RadioTierraKm;
    VelocidadRotacion(p);
    return true;
}

bool CicloFicticio(const TEfemerides& carta, TPosicion& p) {
    const double largo = FinCiclo - InicioCiclo;
    // A cycle of no length has no phase.
    if (largo == 0.0 || !std::isfinite(largo)) return false;
    const double d = (carta.Dia - InicioCiclo) / largo;
    // The added 2 turns keep the phase positive for days before the start. In a cycle of 100 days,
    // day 25 gives 2.25 turns and so 90 degrees, and 25 days before the start give 1.75 turns and
    // so 270.
    p.Longitud = NormalizarGrados((d + 2.0 - std::trunc(d)) * 360.0);
    p.Distancia = UnidadAstronomicaKm;
    p.VelLongitud = 1.0 / largo;
    return true;
}

bool PoloGeomagnetico(TEfemerides& carta, TPosicion& p) {
    // A place fixed on the Earth has the Greenwich sidereal angle plus its east longitude as right
    // ascension and its latitude as declination. EcuatorialesAGeomagneticas holds the same 69 and
    // 78.5, and the two must agree.
    const double alfa = NormalizarGrados(SideralGreenwich(carta) - 69.0);
    PoloGeomagneticoCielo = {alfa, 78.5};
    OblicuidadVigente = carta.Oblicuidad();
    EcuatorialesAEclipticas(p.Longitud, p.Latitud, alfa, 78.5);
    PoloGeomagneticoEcliptica = {p.Longitud, p.Latitud};
    p.Distancia = RadioTierraKm;
    VelocidadRotacion(p);
    return true;
}

bool Estrella(TEfemerides& carta, const TOpcionesCarta& o, const std::string& codigo, TPosicion& p) {
    p.Distancia = DistanciaEstrellas;
    // The star number stands in two bytes, the low one first: 44 and 1 give 44 + 256 = 300. A code
    // too short for both means star 1. Entry 0 of the table is not used.
    const int i = codigo.size() < 3 ? 1 : static_cast<int>(Byte(codigo, 1) + 256 * Byte(codigo, 2));
    if (i < 1 || i > MaxEstrellas || i > NumeroEstrellas || i >= static_cast<int>(TablaEstrellas.size()))
        return false;
    const TEstrellaFija& e = TablaEstrellas[static_cast<std::size_t>(i)];
    if (!EstrellaVisible(e)) return false;
    PosicionEstrella(e, carta.Ayanamsa(), p.Longitud, p.Latitud);
    AplicarModoCoordenadas(carta, o, p);
    return true;
}

bool Diferencia(TEfemerides& carta, const TOpcionesCarta& o, const std::string& codigo, TPosicion& p) {
    TPosicion x, y;
    if (!Componente(carta, o, codigo[0], x) || !Componente(carta, o, codigo[1], y)) return false;
    // Second letter minus first: 350 and 20 give 30. Both parts already come in the mode of o, so
    // no conversion follows.
    p.Longitud = NormalizarGrados(y.Longitud - x.Longitud);
    p.VelLongitud = y.VelLongitud - x.VelLongitud;
    p.VelLatitud = y.VelLatitud - x.VelLatitud;
    return true;
}

bool Conjuncion(TEfemerides& carta, const TOpcionesCarta& o, const std::string& codigo, TPosicion& p) {
    if (codigo.size() < 4) return false;
    // The cycle is stored with 128 added so that one byte can hold a negative count: 127 is -1 and
    // 128 is 0.
    const int ciclo = static_cast<int>(Byte(codigo, 3)) - 128;
    const TOpcionesCarta t = Tropical(o);
    const char x = codigo[1], y = codigo[2];
    bool bien;
    if (x == 'L' && (y == 'L' || y == '2')) {
        // Lunation parts: the new moon's point carried by the ascendant
        // ("LL") or by the part of fortune ("L2") as the Moon moved since.
        TPosicion m, base, luna;
        bien = BuscarConjuncion(carta, 'e', 'l', ciclo, m) &&
               EvaluarCodigo(carta, t, y == 'L' ? "a" : "/ael", base) && Componente(carta, t, 'l', luna);
        if (bien) {
            // p takes distance and speeds from the new moon m but keeps its own code. With the
            // base at 100, the Moon now at 50 and the new moon at 20, the Moon has moved 30: "LL"
            // gives 70 and "L2" gives 130.
            const std::string propio = p.Codigo;
            p = m;
            p.Codigo = propio;
            p.Longitud = y == 'L' ? NormalizarGrados(base.Longitud - (luna.Longitud - m.Longitud))
                                  : NormalizarGrados(luna.Longitud - m.Longitud + base.Longitud);
        }
    } else {
        TPosicion m;
        bien = BuscarConjuncion(carta, x, y, ciclo, m);
        if (bien) {
            p = m;
            p.Codigo = std::string(1, y);
        }
    }
    AplicarModoCoordenadas(carta, o, p);
    return bien;
}

bool ArcoEjeOFija(TEfemerides& carta, const TOpcionesCarta& o, const std::string& codigo, TPosicion& p) {
    // The first character fixes the layout: "=", "%" and "|" carry a point letter, a part number
    // and a part count, "^" an axis letter, a point letter and an optional ending, and "g" three
    // digits of a fixed longitude.
    const char forma = codigo[0];
    if (codigo.size() < (forma == '^' ? 3u : 4u)) return false;
    // A three-character axis code reads as one ending in "r".
    const std::string c = forma == '^' && codigo.size() == 3 ? codigo + "r" : codigo;
    int eje = 0;
    if (forma == '^') {
        eje = PosicionEn(EjesPaso, c[1]);
        if (eje == 0) return false;
    }
    // A circle cut into 0 parts has no arc.
    if ((forma == '%' || forma == '=' || forma == '|') && Byte(c, 3) == 0) return false;
    const TOpcionesCarta t = Tropical(o);
    TPosicion b = p;
    bool bien = true;
    if (forma != 'g') bien = Componente(carta, t, forma == '^' ? c[2] : c[1], b);
    const bool ejeRelativo = forma == '^' && c[3] == 'r';
    if (bien) {
        // Parts count from 1: part 4 of 12 gives 3 / 12 x 360 = 90 degrees. The cast to double
        // comes before the subtraction, since an unsigned 0 less 1 would wrap to a huge number.
        // The "^" form does not use the arc.
        const double arco = forma == 'g' ? 0.0 : (static_cast<double>(Byte(c, 2)) - 1.0) / Byte(c, 3) * 360.0;
        switch (forma) {
        case '=':
            p.Longitud = NormalizarGrados(arco + b.Longitud);
            p.Latitud = carta.Latitud;
            break;
        case '%':
            p.Longitud = NormalizarGrados(arco + b.Longitud);
            p.Latitud = 0.0;
            break;
        case '|': {
            // Counted from the ecliptic along the circle through both poles.
            p.Longitud = b.Longitud;
            // Latitude has to stay within -90 to 90, so the far half of the circle changes to the
            // opposite longitude: 120 becomes latitude 60 there, 200 becomes -20 there, and 300 is
            // -60 on the near side.
            const double lambda = NormalizarGrados(arco);
            if (lambda > 270.0) {
                p.Latitud = lambda - 360.0;
            } else if (lambda > 90.0) {
                p.Longitud = NormalizarGrados(b.Longitud + 180.0);
                p.Latitud = 180.0 - lambda;
            } else {
                p.Latitud = lambda;
            }
            break;
        }
        case '^': {
            double sideral;
            // What counts here is the sidereal angle handed back in the last argument; the lines
            // below turn it into the ecliptic point with that right ascension.
            TiempoHastaEje(b, eje - 2, 1, carta.TiempoSidereoLocal(), carta.Dia, carta.Latitud, carta.Oblicuidad(),
                           sideral);
            double beta;
            EcuatorialesAEclipticas(p.Longitud, beta, sideral, ArcoTanSenoTan(sideral, OblicuidadVigente));
            p.Latitud = 0.0;
            // The quarter turns belong to the final coordinate. In right ascension they must wait
            // until AplicarModoCoordenadas has converted the point, and the line after that call
            // adds them.
            if (ejeRelativo && o.Modo != ModoAscensionRecta)
                p.Longitud = NormalizarGrados(p.Longitud + eje * 90.0 - 180.0);
            break;
        }
        case 'g': {
            // Three digits in base 128, each stored with 128 added, give seconds of arc. Bytes
            // 147, 227 and 160 are the digits 19, 99 and 32, so 324000 seconds or 90 degrees. The
            // casts let a digit go negative instead of wrapping.
            const long long segundos = ((static_cast<long long>(Byte(c, 1)) - 128) * 128 +
                                        (static_cast<long long>(Byte(c, 2)) - 128)) * 128 +
                                       (static_cast<long long>(Byte(c, 3)) - 128);
            // Digits below 128 would give a negative angle.
            p.Longitud = NormalizarGrados(static_cast<double>(segundos) / 3600.0);
            break;
        }
        }
        p.VelLongitud = forma == 'g' ? 0.0 : b.VelLongitud;
    }
    AplicarModoCoordenadas(carta, o, p);
    if (bien && ejeRelativo && o.Modo == ModoAscensionRecta)
        p.Longitud = NormalizarGrados(p.Longitud + eje * 90.0 - 180.0);
    return bien;
}

bool Regente(TEfemerides& carta, const TOpcionesCarta& o, const std::string& codigo, TPosicion& p) {
    // The sign is read in the chart's own zodiac, tropical or sidereal.
    TOpcionesCarta zodiaco = o;
    zodiaco.Modo = ModoEcliptica;
    TPosicion resto, regente;
    // The rest of the code is evaluated as a code of its own, and the sign it falls in names the
    // ruler. The ruler is read tropical, so the sidereal offset comes off once, in the call at the
    // end.
    const bool bien = EvaluarCodigo(carta, zodiaco, codigo.substr(1), resto) &&
                      Componente(carta, Tropical(o), RegenteDeSigno(codigo[0], resto.Longitud), regente);
    if (bien) {
        p.Longitud = regente.Longitud;
        p.Latitud = regente.Latitud;
        p.Distancia = regente.Distancia;
        p.VelLongitud = regente.VelLongitud;
        p.VelLatitud = regente.VelLatitud;
        p.VelDistancia = regente.VelDistancia;
    }
    AplicarModoCoordenadas(carta, o, p);
    return bien;
}

bool PuntoMedioTres(TEfemerides& carta, const TOpcionesCarta& o, const std::string& codigo, TPosicion& p) {
    if (codigo.size() < 4) return false;
    TPosicion x, y, z;
    if (!Componente(carta, o, codigo[1], x) || !Componente(carta, o, codigo[2], y) ||
        !Componente(carta, o, codigo[3], z))
        return false;
    // The third point weighs as much as the first two together, so the order of the letters
    // counts: 0, 40 and 100 give the midpoint of 100 and 20, which is 60, while their average is
    // about 46.7.
    p.Longitud = PuntoMedio(z.Longitud, PuntoMedio(x.Longitud, y.Longitud));
    p.VelLongitud = (x.VelLongitud + y.VelLongitud + z.VelLongitud) / 3.0;
    return true;
}

// Earth's heliocentric position at a day number, from a chart of its own so
// that no shared chart moves.
bool TierraHeliocentrica(double dia, TPosicion& tierra) {
    TCarta carta;
    carta.FijarFecha(dia);
    return carta.PosicionDeCache('t', true, tierra);
}

bool EventoOrbital(TEfemerides& carta, const TOpcionesCarta& o, const std::string& codigo, TPosicion& p) {
    if (codigo.size() < 3) return false;
    const char cuerpo = codigo[2];
    if (PosicionEn("lhvemjsunp", cuerpo) == 0) return false;
    TPosicion e;
    if (!BuscarEventoOrbital(carta, codigo.substr(0, 3), e)) return false;
    p.Longitud = e.Longitud;
    p.Latitud = e.Latitud;
    p.Distancia = e.Distancia;
    p.VelLongitud = e.VelLongitud;
    p.VelLatitud = e.VelLatitud;
    p.VelDistancia = e.VelDistancia;
    p.Dia = e.Dia;
    // The Moon is searched geocentrically and the Sun's reading is already
    // geocentric: only the planets need the Earth taken away.
    if (!o.Helio && cuerpo != 'l' && cuerpo != 'e') {
        TPosicion tierra;
        if (!TierraHeliocentrica(e.Dia, tierra)) return false;
        TVector4 a, b;
        auto vector = [](const TPosicion& q, TVector4& v) {
            const double l = GradosARadianes(q.Longitud), t = GradosARadianes(q.Latitud);
            v.x = q.Distancia * std::cos(t) * std::cos(l);
            v.y = q.Distancia * std::cos(t) * std::sin(l);
            v.z = q.Distancia * std::sin(t);
        };
        vector(e, a);
        vector(tierra, b);
        double rh;
        // Body minus Earth, both heliocentric and both at the day of the event rather than the
        // chart's day, gives the body as seen from the Earth.
        CartesianasAEsfericasConRadio(p.Latitud, p.Longitud, rh, a.x - b.x, a.y - b.y, a.z - b.z, p.Distancia);
        // The speeds found belong to the heliocentric motion and no longer fit the new direction,
        // so they are cleared.
        p.VelLongitud = p.VelLatitud = p.VelDistancia = 0.0;
    }
    if (o.Sideral) p.Longitud = NormalizarGrados(p.Longitud - carta.Ayanamsa());
    return true;
}

bool FormaBarra(TEfemerides& carta, const TOpcionesCarta& o, const std::string& codigo, TPosicion& p) {
    // Three forms share the slash, told apart in this order: "/x|y" is a midpoint, a sign in
    // second place an orbital event, and three letters a sum such as "/ael".
    if (codigo.size() >= 3 && codigo[2] == '|') {
        if (codigo.size() < 4) return false;
        TPosicion x, y;
        if (!Componente(carta, o, codigo[1], x) || !Componente(carta, o, codigo[3], y)) return false;
        p.Longitud = PuntoMedio(x.Longitud, y.Longitud);
        p.VelLongitud = (x.VelLongitud + y.VelLongitud) / 2.0;
        return true;
    }
    if (codigo.size() >= 2 && PosicionEn("+-<>", codigo[1]) != 0) return EventoOrbital(carta, o, codigo, p);
    if (codigo.size() < 4) return false;
    const TOpcionesCarta t = Tropical(o);
    TPosicion x, y, z;
    if (!Componente(carta, t, codigo[1], x) || !Componente(carta, t, codigo[2], y) ||
        !Componente(carta, t, codigo[3], z))
        return false;
    // First less second plus third: 100, 80 and 30 give 50. The sum is made in tropical longitudes
    // and converted once below.
    p.Longitud = NormalizarGrados(x.Longitud - y.Longitud + z.Longitud);
    p.VelLongitud = x.VelLongitud - y.VelLongitud + z.VelLongitud;
    AplicarModoCoordenadas(carta, o, p);
    return true;
}

bool Cuerpo(TEfemerides& carta, const TOpcionesCarta& o, const std::string& codigo, TPosicion& p) {
    // Only the first letter names the body, whatever follows it. Reading into a separate position
    // and copying field by field leaves the day and code of p as Neutra set them.
    TPosicion leida;
    if (!carta.PosicionDeCache(codigo[0], o.Helio != 0, leida)) return false;
    p.Longitud = leida.Longitud;
    p.Latitud = leida.Latitud;
    p.Distancia = leida.Distancia;
    p.VelLongitud = leida.VelLongitud;
    p.VelLatitud = leida.VelLatitud;
    p.VelDistancia = leida.VelDistancia;
    // The trace text is built only while its file is open.
    if (TrazaPosiciones)
        Trazar(codigo.substr(0, 4) + CampoEntero(o.Helio ? 2 : 1, 3) + CampoReal(p.Longitud, 8, 3) +
                   CampoReal(p.Latitud, 8, 3),
               false);
    AplicarModoCoordenadas(carta, o, p);
    if (TrazaPosiciones)
        Trazar("-->" + CampoReal(p.Longitud, 8, 3) + CampoReal(p.Latitud, 8, 3) + CampoReal(90.0 - p.Latitud, 8, 3),
               true);
    return true;
}

// Division offset and right-ascension shift of the record on a position;
// false when the record's division count is 0.
bool AplicarDesplazamientos(TEfemerides& carta, const TOpcionesCarta& o, TPosicion& p) {
    if (o.DesplazarDivisiones) {
        if (o.Divisiones == 0.0) return false;
        // A shift of 2 with 12 divisions adds 60 degrees. It comes before the right-ascension
        // shift, which then works on the moved longitude.
        p.Longitud = NormalizarGrados(o.Desplazamiento * 360.0 / o.Divisiones + p.Longitud);
    }
    if (o.DesplazarAR) {
        OblicuidadVigente = carta.Oblicuidad();
        double a0, d0, a1, d1;
        EclipticasAEcuatoriales(a0, d0, p.Longitud, p.Latitud);
        // The same point one day of motion later. It goes through the same steps as the first, and
        // the difference of the two results is the new speed.
        EclipticasAEcuatoriales(a1, d1, p.Longitud + p.VelLongitud, p.Latitud + p.VelLatitud);
        const double arco = o.Desplazamiento * o.Tasa;
        a0 = NormalizarGrados(a0 - arco);
        a1 = NormalizarGrados(a1 - arco);
        double l0, b0, l1, b1;
        if (o.ProyectarCasas) {
            AplicarProyeccionMundana(o, l0, b0, a0, d0);
            AplicarProyeccionMundana(o, l1, b1, a1, d1);
        } else {
            OblicuidadVigente = carta.Oblicuidad();
            EcuatorialesAEclipticas(l0, b0, a0, d0);
            EcuatorialesAEclipticas(l1, b1, a1, d1);
        }
        p.Longitud = l0;
        p.Latitud = b0;
        p.VelLongitud = DiferenciaAngular180(l1 - l0);
        p.VelLatitud = b1 - b0;
    }
    return true;
}

}  // namespace

// ---- Public operations ------------------------------------------------------------

void EcuatorialesAGeomagneticas(double sideral, double alfa, double delta, double& longitud, double& latitud) {
    TVector3 polo, este, meridiano;
    // The axes are built anew on each call because the pole turns with the Earth: its right
    // ascension follows the Greenwich sidereal angle passed in.
    CalcularBaseDeDosDirecciones(polo, este, meridiano, NormalizarGrados(sideral - 69.0), 78.5, 0.0, -90.0);
    EscalarVector(meridiano, -1.0);
    CoordenadasEnBase(polo, meridiano, este, alfa, delta, longitud, latitud);
}

// Expects a tropical ecliptic position, and must run once on each point: a second run would take
// converted values for ecliptic ones. Forms whose parts were already evaluated in the mode of o
// therefore do not call it.
void AplicarModoCoordenadas(TEfemerides& carta, const TOpcionesCarta& o, TPosicion& p) {
    switch (o.Modo) {
    case ModoGeomagnetico:
    case ModoAscensionRecta:
    case ModoHorizontal:
    case ModoDomal: {
        OblicuidadVigente = carta.Oblicuidad();
        double a0, d0, a1, d1;
        EclipticasAEcuatoriales(a0, d0, p.Longitud, p.Latitud);
        EclipticasAEcuatoriales(a1, d1, p.Longitud + p.VelLongitud, p.Latitud + p.VelLatitud);
        // Right ascension and declination are the starting result, so ModoAscensionRecta needs no
        // branch of its own.
        double l0 = a0, b0 = d0, l1 = a1, b1 = d1;
        if (o.Modo == ModoGeomagnetico) {
            const double sideral = SideralGreenwich(carta);
            EcuatorialesAGeomagneticas(sideral, a0, d0, l0, b0);
            EcuatorialesAGeomagneticas(sideral, a1, d1, l1, b1);
        } else if (o.Modo == ModoHorizontal) {
            // One sidereal time serves both points, so the speed shows the body's own motion and
            // not the daily turning of the sky.
            const double local = carta.TiempoSidereoLocal();
            l0 = AzimutMas90(b0, carta.Latitud, a0, d0, local);
            l1 = AzimutMas90(b1, carta.Latitud, a1, d1, local);
            if (TrazaPosiciones)
                Trazar(CampoReal(local, 8, 3) + CampoReal(a0, 8, 3) + CampoReal(d0, 8, 3) + CampoReal(l0, 8, 3) +
                       CampoReal(b0, 8, 3),
                   false);
            if (TrazaHorizontal)
                TrazaHorizontal->EscribirLinea(CampoReal(carta.Dia, 12, 4) + CampoReal(local, 8, 3) +
                                               CampoReal(a0, 8, 3) + CampoReal(d0, 8, 3) + CampoReal(l0, 8, 3) +
                                               CampoReal(b0, 8, 3) + CampoReal(carta.Latitud, 8, 3) +
                                               CampoReal(carta.Longitud, 8, 3));
        } else if (o.Modo == ModoDomal) {
            const double local = carta.TiempoSidereoLocal();
            l0 = PosicionDomal(b0, carta.Latitud, local, a0, d0);
            l1 = PosicionDomal(b1, carta.Latitud, local, a1, d1);
        }
        p.Longitud = l0;
        p.Latitud = b0;
        // The signed difference keeps a step across 0 small: from 359.5 to 0.5 is 1 degree, not
        // -359.
        p.VelLongitud = DiferenciaAngular180(l1 - l0);
        p.VelLatitud = b1 - b0;
        break;
    }
    default:
        if (o.Sideral) p.Longitud = NormalizarGrados(p.Longitud - carta.Ayanamsa());
        break;
    }
}

double CuspideEnModo(TEfemerides& carta, const TOpcionesCarta& o, int n) {
    // Brings any number into 1 to 12: 13 becomes 1, 0 becomes 12 and -1 becomes 11, since % keeps
    // the sign.
    n = n % 12;
    if (n < 1) n += 12;
    // CuspideSegunSistema receives neither the house system nor the obliquity as an argument, so
    // both shared values are set before the call.
    SistemaCasasVigente = SistemaCasas;
    OblicuidadVigente = carta.Oblicuidad();
    const double c = CuspideSegunSistema(n, carta.TiempoSidereo(), carta.Latitud, carta.Longitud);
    double a, d, altura;
    switch (o.Modo) {
    case ModoAscensionRecta:
        EclipticasAEcuatoriales(a, d, c, 0.0);
        return a;
    case ModoHorizontal:
        EclipticasAEcuatoriales(a, d, c, 0.0);
        return AzimutMas90(altura, carta.Latitud, a, d, carta.TiempoSidereoLocal());
    case ModoDomal:
        EclipticasAEcuatoriales(a, d, c, 0.0);
        return PosicionDomal(altura, carta.Latitud, carta.TiempoSidereoLocal(), a, d);
    default:
        return o.Sideral ? NormalizarGrados(c - carta.Ayanamsa()) : c;
    }
}

double Cuspide(TEfemerides& carta, int n) {
    TPosicion p = Neutra(carta, "");
    p.Longitud = CuspideEnModo(carta, OpcionesCarta, n);
    const double cuspide = p.Longitud;
    // With a division count of 0 the shift fails, and the cusp is returned unshifted rather than
    // lost.
    return AplicarDesplazamientos(carta, OpcionesCarta, p) ? p.Longitud : cuspide;
}

bool EvaluarCodigo(TEfemerides& carta, const TOpcionesCarta& o, const std::string& codigo, TPosicion& p) {
    p = Neutra(carta, codigo);
    // At the limit the code simply fails, and each form above passes the failure up. p is already
    // neutral by then, so it holds defined values.
    if (codigo.empty() || profundidad >= ProfundidadMaxima) return false;
    GuardaProfundidad guarda;
    const char primera = codigo[0];
    if (ModoFicticio) return Ficticia(carta, codigo, p);
    if (codigo == "W") return PuntoGreenwich(carta, p);
    // The neutral position is 0 Aries, but it still needs the mode: with a sidereal offset of 24
    // degrees it becomes 336.
    if (primera == 'G') {
        p.Distancia = UnidadAstronomicaKm;
        AplicarModoCoordenadas(carta, o, p);
        return true;
    }
    if (codigo == "F") return CicloFicticio(carta, p);
    if (primera == 'M') return PoloGeomagnetico(carta, p);
    // The tests run in order and the first that fits wins. A code starting with a cusp letter is
    // settled here whatever its length; only codes that get past this point can be differences of
    // two letters.
    if (const int n = PosicionEn(LetrasCuspide, primera)) {
        p.Longitud = CuspideEnModo(carta, o, n);
        VelocidadRotacion(p);
        return true;
    }
    if (primera == '*') return Estrella(carta, o, codigo, p);
    if (codigo.size() == 2) return Diferencia(carta, o, codigo, p);
    if (primera == '.') return Conjuncion(carta, o, codigo, p);
    if (PosicionEn("%|=^g", primera)) return ArcoEjeOFija(carta, o, codigo, p);
    if (codigo.size() > 1 && (primera == 'R' || primera == 'r')) return Regente(carta, o, codigo, p);
    if (primera == '$') return PuntoMedioTres(carta, o, codigo, p);
    if (primera == '/') return FormaBarra(carta, o, codigo, p);
    if (SlotDeLetra(primera)) return Cuerpo(carta, o, codigo, p);
    return false;
}

bool PosicionDirecta(TEfemerides& carta, const TOpcionesCarta& o, const std::string& codigo, TPosicion& p) {
    return EvaluarCodigo(carta, o, codigo, p);
}

bool PosicionConOpciones(TEfemerides& carta, const TOpcionesCarta& o, const std::string& codigo, TPosicion& p) {
    return EvaluarCodigo(carta, o, codigo, p) && AplicarDesplazamientos(carta, o, p);
}

bool PosicionPorCodigo(TEfemerides& carta, const TOpcionesCarta& o, const std::string& codigo, TPosicion& p) {
    if (!PosicionConOpciones(carta, o, codigo, p)) return false;
    // A point that came out as no number is a point that is not available.
    if (!std::isfinite(p.Longitud) || !std::isfinite(p.Latitud) || !std::isfinite(p.Distancia)) {
        p = Neutra(carta, codigo);
        return false;
    }
    // The conjunction and orbital forms leave the day of their event, and some another code, in p;
    // the caller gets the chart's day and the code it asked for.
    p.Dia = carta.Dia;
    p.Codigo = codigo.substr(0, 7);
    p.Ayanamsa = carta.Ayanamsa();
    return true;
}

// The options come by value because the caller may pass OpcionesCarta itself, which a search
// changes while it runs. The code is stamped on failure too.
bool PosicionConCodigo(TEfemerides& carta, TOpcionesCarta o, const std::string& codigo, TPosicion& p) {
    const bool bien = PosicionPorCodigo(carta, o, codigo, p);
    p.Codigo = codigo.substr(0, 7);
    return bien;
}

double ValorDePunto(TEfemerides& carta, const std::string& codigo) {
    const TOpcionesCarta* o = &OpcionesCarta;
    std::string resto = codigo;
    if (codigo.size() >= 2 && codigo[1] == ':') {
        // "H:" or "h:" picks the heliocentric options, and any other character before the colon
        // the alternate ones; at most 32 characters after it are read.
        o = codigo[0] == 'H' || codigo[0] == 'h' ? &OpcionesHelio : &OpcionesAlternas;
        resto = codigo.substr(2, 32);
    }
    TPosicion p;
    // A failed code also gives 0, which cannot be told from a point at 0 degrees; a caller that
    // needs to know must use PosicionConCodigo.
    return PosicionConCodigo(carta, *o, resto, p) ? p.Longitud : 0.0;
}

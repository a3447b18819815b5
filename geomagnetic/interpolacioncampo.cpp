// Field maps: interpolation on the sphere and the leave-one-out comparison.
#include "geomagnetic/interpolacioncampo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string_view>

#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

namespace {

// Degrees per radian: multiplies the arctangent into degrees in AmplitudFase, and divides to get
// back to radians for the closing trace line of InterpolarVecinos.
constexpr double kGrados = 180.0 / std::numbers::pi;

// v points into the station itself and is not a copy, so a Lugar is good only while that station
// stays in place.
struct Lugar {
    double lat, lon;
    const TVector3* v;
};

// The station's place by the coordinate kind.
Lugar LugarEstacion(const TMapaCampo& m, const TEstacionCampo& e) {
    if (m.Tipo == 2) return {e.LatitudGeomagnetica, e.LongitudGeomagnetica, &e.VectorGeomagnetico};
    return {e.Latitud, e.Longitud, &e.Vector};
}

// The list is cut at 255 characters, so in a long one the last code may be incomplete; codes
// arriving later are lost without notice.
void AnadirCodigo(std::string& codigos, const std::string& codigo) {
    codigos += codigo;
    codigos += '-';
    if (codigos.size() > 255) codigos.resize(255);
}

// Amplitude and phase of the sums (X, Y) over the weight W.
void AmplitudFase(double x, double y, double w, float& amplitud, float& fase) {
    // The caller must make sure that w is not zero. Only the amplitude needs the division, because
    // a common weight cancels in the phase: x = 3, y = 4, w = 2 gives amplitude 2.5 and phase
    // about 53.1 degrees.
    amplitud = float(std::sqrt(x * x + y * y) / w);
    fase = float(ArcoTangenteCompleta(y, x) * kGrados);
}

// A station without days of harmonic j yields 0 here instead of a division by zero.
double MediaCos(const TEstacionCampo& e, int j) { return e.Cuenta[j] > 0 ? e.SumaCos[j] / e.Cuenta[j] : 0.0; }
double MediaSen(const TEstacionCampo& e, int j) { return e.Cuenta[j] > 0 ? e.SumaSen[j] / e.Cuenta[j] : 0.0; }

// Guards the indexing by harmonic: the loops below go from the first to the last harmonic with no
// further check, and InterpolarNucleo shifts the number by one to index its 14 sums.
void ComprobarArmonico(int h) {
    if (h < PrimerArmonicoCampo || h > UltimoArmonicoCampo)
        throw std::out_of_range("Mapas de campo: armónico "_cp + std::to_string(h) + " fuera de rango"_cp);
}

// ArcoTangenteCompleta in double: the sector rule asks it once per station
// and grid node, and the extended-precision form would dominate a map.
double Direccion(double y, double x) {
    // Catches the vertical before the division. With both differences zero, a station exactly at
    // the point, the answer is pi/2, so such a station still gets a sector.
    if (x == 0 || std::fabs(x) < 1e-14 * std::fabs(y)) return y >= 0 ? std::numbers::pi / 2 : 1.5 * std::numbers::pi;
    // atan covers only the right half plane, so the quadrant is restored by hand: for y = -1, x =
    // 1 it gives -pi/4, and adding 2 pi makes it 7 pi/4.
    double t = std::atan(y / x);
    if (x < 0)
        t += std::numbers::pi;
    else if (y < 0)
        t += 2 * std::numbers::pi;
    return t;
}

std::string Texto71(double x) { return Recortar(CampoReal(x, 7, 1)); }

// ---- Rule "r" ------------------------------------------------------------------------------

void InterpolarSectores(TMapaCampo& m, int excluida, int primero, int ultimo, double minimo, double latitud,
                        double longitud, TArmonicosCampo& amplitud, TArmonicosCampo& fase, TArmonicosCampo& peso) {
    std::array<double, 36> distancia;
    std::array<int, 36> estacion;
    // 270 lies above any distance that can occur: with both differences at 180 degrees d is about
    // 254.6. The first station to reach a sector therefore takes it. Station numbers start at 1,
    // so 0 marks an empty sector.
    distancia.fill(270.0);
    estacion.fill(0);
    for (int i = 1; i <= m.Cuenta; ++i) m.Estacion(i).Marca = 0;
    for (int i = 1; i <= m.Cuenta; ++i) {
        const TEstacionCampo& e = m.Estacion(i);
        // Stations are chosen by the days of harmonic primero alone; the others up to ultimo are
        // tested one by one when summing. The negated comparison also turns away a NaN.
        if (!(e.Cuenta[primero] > minimo) || i == excluida) continue;
        const double dlat = latitud - e.Latitud;
        const double dlon = DiferenciaAngular180(longitud - e.Longitud);
        // Ten-degree sectors numbered from 0: differences of 10 and 10 point at 45 degrees, 4.5
        // sectors, truncated to 4, so the station competes for sectors 3, 4 and 5.
        const int direccion = int(std::trunc(Direccion(dlat, dlon) * 36.0 / (2.0 * std::numbers::pi)));
        const double d = std::sqrt(dlat * dlat + dlon * dlon);
        for (int k = -1; k <= 1; ++k) {
            // The double remainder wraps both ends round the circle: -1 becomes 35 and 36 becomes
            // 0. A plain % would leave -1 negative and index outside the arrays.
            const std::size_t sector = std::size_t(((direccion + k) % 36 + 36) % 36);
            // The strict comparison leaves a tie with the station of the lower number.
            if (distancia[sector] > d) {
                distancia[sector] = d;
                estacion[sector] = i;
            }
        }
    }
    for (int j = primero; j <= ultimo; ++j) {
        double x = 0, y = 0, w = 0;
        // Only the stations of the sectors are ever marked.
        for (const int i : estacion)
            if (i != 0) m.Estacion(i).Marca = 0;
        for (std::size_t sector = 0; sector < 36; ++sector) {
            if (estacion[sector] == 0) continue;
            TEstacionCampo& e = m.Estacion(estacion[sector]);
            // One station can hold several sectors; the mark lets it add its weight only once per
            // harmonic.
            if (e.Marca != 0) continue;
            e.Marca = 1;
            // The 1 keeps the weight finite at the station itself: 100 at distance 0, 10 at
            // distance 3.
            const double p = 100.0 / (distancia[sector] * distancia[sector] + 1.0);
            if (e.Cuenta[j] > 0) {
                x += p * MediaCos(e, j);
                y += p * MediaSen(e, j);
            }
            AnadirCodigo(m.CodigosUsados, e.Codigo);
            // Added outside the test on days: a station without harmonic j enters the mean as a
            // zero vector and lowers the amplitude.
            w += p;
        }
        peso[j] = float(w);
        // A lone station passes this limit only while d^2 + 1 is below 4000, that is within about
        // 63 degrees. Beyond it the estimate is zero, though peso keeps the small weight.
        if (w > 0.025)
            AmplitudFase(x, y, w, amplitud[j], fase[j]);
        else
            amplitud[j] = fase[j] = 0;
    }
    // Clears the text that an earlier interpolation by another rule may have left in the run.
    m.Descripcion.clear();
}

// ---- Rule "v" ------------------------------------------------------------------------------

void InterpolarVecinos(TMapaCampo& m, int excluida, int primero, int ultimo, double minimo, double latitud,
                       double longitud, TArmonicosCampo& amplitud, TArmonicosCampo& fase, TArmonicosCampo& peso) {
    // A reference, so the completed text stays in the run: "v" becomes "ve1n" and "vs5" becomes
    // "vs5n". The reads of p[1] to p[3] below rely on this padding.
    std::string& p = m.Proximidad;
    if (p.size() == 1) p += "e1n";
    else if (p.size() == 2) p += "1n";
    else if (p.size() == 3) p += "n";
    const char metrica = p[1];
    // A character that is not a digit, or a 0, counts as one neighbour, which keeps k within 1..9
    // and the list within its array.
    int k = (p[2] >= '0' && p[2] <= '9') ? p[2] - '0' : 1;
    if (k == 0) k = 1;
    const char regla = p[3];
    const double R = m.Riemann;

    TVector3 pesos, t;
    AsignarVector(pesos, 1.0, 1.0, R);
    if (metrica == 's') EsfericasACartesianas(t, longitud, latitud, 1.0);

    std::array<int, 13> lista{};  // positions 1..k, one more while an arrival shifts the list
    int c = 0;
    for (int i = 1; i <= m.Cuenta; ++i) {
        TEstacionCampo& e = m.Estacion(i);
        if (!(e.Cuenta[primero] > minimo) || i == excluida) continue;
        const Lugar l = LugarEstacion(m, e);
        const double dlat = latitud - l.lat;
        const double dlon = DiferenciaAngular180(longitud - l.lon);
        double d;
        // With dlat = 3, dlon = 4 and R = 2 the box gives 6, the ellipse about 7.2, the rhombus 10
        // and the plain distance 5, which ignores R.
        switch (metrica) {
            case 'b': d = MayorDe(std::fabs(dlon), std::fabs(R * dlat)); break;
            case 'e': d = std::sqrt(dlon * dlon + R * dlat * R * dlat); break;
            case 'r': d = std::fabs(dlon) + std::fabs(R * dlat); break;
            case 's': d = DistanciaPonderada(pesos, t, *l.v); break;
            default: d = std::sqrt(dlat * dlat + dlon * dlon); break;
        }
        // Kept in the station as a float; the ordering, the weights and the trace all read this
        // rounded value, so the comparisons are made at one precision.
        e.Distancia = float(d);
        auto distancia = [&](int pos) { return m.Estacion(lista[std::size_t(pos)]).Distancia; };
        if (c == 0) {
            lista[1] = i;
            c = 1;
        } else if (e.Distancia < distancia(c)) {
            // lista[1..c] stays in ascending order of distance. The arrival climbs from the end,
            // pushing farther stations down: with k = 2 and distances 3 and 7, an arrival at 5
            // moves the 7 to slot 3 and takes slot 2. As c stays at k, slot 3 then drops out.
            for (int pos = c; pos >= 1 && e.Distancia < distancia(pos); --pos) {
                lista[std::size_t(pos + 1)] = lista[std::size_t(pos)];
                lista[std::size_t(pos)] = i;
            }
            if (c < k) ++c;
        } else if (c < k) {
            // No nearer than the last one, but there is still room, so it goes at the end. Once
            // the list is full such a station is ignored.
            lista[std::size_t(++c)] = i;
        }
    }

    if (m.Traza) {
        m.Traza->EscribirLinea("");
        m.Traza->EscribirLinea(CampoReal(latitud, 6, 1) + CampoReal(longitud, 6, 1));
        for (int pos = 1; pos <= c; ++pos) {
            const int i = lista[std::size_t(pos)];
            const TEstacionCampo& e = m.Estacion(i);
            m.Traza->EscribirLinea(CampoEntero(i, 12) + " " + e.Codigo + CampoReal(e.Latitud, 9, 1) +
                                   CampoReal(e.Longitud, 6, 1) + CampoReal(e.LatitudGeomagnetica, 9, 1) +
                                   CampoReal(e.LongitudGeomagnetica, 6, 1) + CampoReal(e.Distancia, 9, 2) +
                                   CampoReal(MediaCos(e, primero), 9, 2) + CampoReal(MediaSen(e, primero), 7, 2) +
                                   CampoEntero(e.PrimerAno, 7) + CampoReal(e.Cuenta[primero], 8, 1));
        }
    }

    if (c == 0) {
        for (int j = primero; j <= ultimo; ++j) amplitud[j] = fase[j] = peso[j] = 0;
    } else {
        // The margin of a quarter keeps the farthest neighbour from dropping to weight zero under
        // "d": distances 4 and 8 give a limit of 10 and weights 6 and 2.
        const double extremo = 1.25 * m.Estacion(lista[std::size_t(c)]).Distancia;
        for (int j = primero; j <= ultimo; ++j) {
            double x = 0, y = 0, w = 0, dias = 0;
            for (int pos = 1; pos <= c; ++pos) {
                const TEstacionCampo& e = m.Estacion(lista[std::size_t(pos)]);
                // Unlike in the sector and kernel rules, a neighbour without this harmonic is left
                // out of the weights too, so it does not pull the mean towards zero.
                if (!(e.Cuenta[j] > 0)) continue;
                double q;
                switch (regla) {
                    case 'd': q = extremo - e.Distancia; break;
                    case 'i': q = 1.0 / (1.0 + e.Distancia); break;
                    case 'q': q = 1.0 / (1.0 + double(e.Distancia) * e.Distancia); break;
                    default: q = 1.0; break;
                }
                x += q * MediaCos(e, j);
                y += q * MediaSen(e, j);
                w += q;
                dias += e.Cuenta[j];
            }
            // The weight reported here is a mean number of days, not the sum of q, and neighbours
            // without the harmonic count in the divisor: 100, 50 and 0 days give 50.
            peso[j] = float(dias / c);
            if (w > 1e-31)
                AmplitudFase(x, y, w, amplitud[j], fase[j]);
            else
                amplitud[j] = fase[j] = 0;
        }
    }
    m.Descripcion = " Voronoi (" + std::string(1, metrica) + ")  R" + Texto71(R);

    if (m.Traza) {
        // Back to radians, so that the trace can show the estimate's cosine and sine parts as
        // well, comparable with the station means listed above it.
        const double a = amplitud[primero], f = fase[primero] / kGrados;
        m.Traza->EscribirLinea(CampoReal(a, 17, 2) + CampoReal(fase[primero], 7, 2) + CampoReal(a * std::cos(f), 7, 2) +
                               CampoReal(a * std::sin(f), 7, 2));
    }
}

// ---- Kernels -------------------------------------------------------------------------------

void InterpolarNucleo(TMapaCampo& m, char regla, int excluida, int primero, int ultimo, double minimo,
                      double latitud, double longitud, TArmonicosCampo& amplitud, TArmonicosCampo& fase,
                      TArmonicosCampo& peso) {
    const double R = m.Riemann, rango = m.Rango;
    // One pass over the stations fills the sums of all requested harmonics; slot j + 1 holds
    // harmonic j, so -1..12 falls on 0..13.
    std::array<double, 14> x{}, y{}, w{};
    m.Descripcion = regla == 's' ? Texto71(rango) + "  R" + Texto71(R) : " R" + Texto71(R);
    for (int i = 1; i <= m.Cuenta; ++i) {
        const TEstacionCampo& e = m.Estacion(i);
        if (!(e.Cuenta[primero] > minimo) || i == excluida) continue;
        const Lugar l = LugarEstacion(m, e);
        const double dlat = std::fabs(latitud - l.lat);
        double dlon = NormalizarGrados(longitud - l.lon);
        // Takes the shorter way round: a difference of 350 degrees counts as 10.
        if (dlon > 180) dlon = 360 - dlon;
        const double rd = R * dlat;
        double q;
        // Capitals multiply a latitude and a longitude factor, small letters use the joint
        // distance. For rd = 3 and dlon = 4, "I" gives 0.05, "Q" about 0.006, "i" about 0.167 and
        // "q" about 0.038.
        switch (regla) {
            case 'I': q = 1.0 / (rd + 1.0) * (1.0 / (dlon + 1.0)); break;
            case 'Q': q = 1.0 / (rd * rd + 1.0) * (1.0 / (dlon * dlon + 1.0)); break;
            case 'i': q = 1.0 / (std::sqrt(rd * rd + dlon * dlon) + 1.0); break;
            case 'q': q = 1.0 / (rd * rd + dlon * dlon + 1.0); break;
            default: {
                // The cosine would rise again past the range, hence the cut to zero. With rango =
                // 30 the factor is 1 at 0 degrees, 0.5 at 15 and 0 from 30 on; in latitude R = 2
                // halves that reach to 15 degrees.
                const double f = dlon < rango ? (std::cos(std::numbers::pi * dlon / rango) + 1.0) / 2.0 : 0.0;
                const double g = dlat < rango / R ? (std::cos(std::numbers::pi * rd / rango) + 1.0) / 2.0 : 0.0;
                q = f * g;
                break;
            }
        }
        // Stations outside the raised cosine stop here, so their codes are not listed among those
        // used.
        if (!(q > 0)) continue;
        for (int j = primero; j <= ultimo; ++j) {
            const std::size_t s = std::size_t(j + 1);
            if (e.Cuenta[j] > 0) {
                x[s] += q * e.SumaCos[j] / e.Cuenta[j];
                y[s] += q * e.SumaSen[j] / e.Cuenta[j];
            }
            w[s] += q;
        }
        AnadirCodigo(m.CodigosUsados, e.Codigo);
    }
    for (int j = primero; j <= ultimo; ++j) {
        const std::size_t s = std::size_t(j + 1);
        peso[j] = float(w[s]);
        if (w[s] <= 2.5e-5)
            amplitud[j] = fase[j] = 0;
        else
            AmplitudFase(x[s], y[s], w[s], amplitud[j], fase[j]);
    }
}

}  // namespace

double MayorDe(double a, double b) { return a > b ? a : b; }

void LimpiarResultadosInterpolacion(TArmonicosCampo& amplitud, TArmonicosCampo& fase, TArmonicosCampo& peso) {
    amplitud.Limpiar();
    fase.Limpiar();
    peso.Limpiar();
}

void InterpolarVoronoi(TMapaCampo& m, int excluida, int primero, int ultimo, double minimoDias, double latitud,
                       double longitud, TArmonicosCampo& amplitud, TArmonicosCampo& fase, TArmonicosCampo& peso) {
    // Both ends are checked before any text of the run is touched, so a bad harmonic leaves the
    // run as it was.
    ComprobarArmonico(primero);
    ComprobarArmonico(ultimo);
    // The rules only append to this list, so it must start empty at each point.
    m.CodigosUsados.clear();
    if (m.Proximidad.empty()) m.Proximidad = "s";
    const char regla = m.Proximidad[0];
    if (regla == 'r')
        InterpolarSectores(m, excluida, primero, ultimo, minimoDias, latitud, longitud, amplitud, fase, peso);
    else if (regla == 'v')
        InterpolarVecinos(m, excluida, primero, ultimo, minimoDias, latitud, longitud, amplitud, fase, peso);
    else
        InterpolarNucleo(m, std::string_view("IQiq").find(regla) == std::string_view::npos ? 's' : regla, excluida, primero, ultimo, minimoDias, latitud, longitud, amplitud, fase, peso);
    if (m.Descripcion.size() > 64) m.Descripcion.resize(64);
    // The range test lets -1, meaning no exclusion, pass without touching a station.
    if (excluida >= 1 && excluida <= m.Cuenta) m.Estacion(excluida).PesoVecinos = peso[ultimo];
}

void EscribirDiferencias(TMapaCampo& m, const std::string& nombre) {
    if (m.Traza) AbrirTrazaCampo(m, "zil.dif");
    const std::string archivo = NombreSeguro(nombre);
    EscritorTexto salida(CarpetaTrabajo() / RutaDe1252(archivo));
    TArmonicosCampo amplitud, fase, peso;
    for (int i = 1; i <= m.Cuenta; ++i) {
        const TEstacionCampo& e = m.Estacion(i);
        if (!(e.Cuenta[1] > 0)) continue;
        std::string linea = e.Codigo + CampoReal(e.Latitud, 7, 2) + CampoReal(e.Longitud, 8, 2) +
                            CampoReal(e.Cuenta[1] / 20.0, 6, 1);
        // Each harmonic is interpolated separately with a minimum of 0 days, so the neighbours are
        // chosen anew by the days of harmonic j. Passing i as the excluded station keeps its own
        // data out of the estimate.
        for (int j = 1; j <= 5; ++j) {
            float a = 0, p = 0;
            // Raw sums with the day count as weight give the amplitude of the station's mean
            // vector; without days both values stay 0.
            if (e.Cuenta[j] > 0) AmplitudFase(e.SumaCos[j], e.SumaSen[j], e.Cuenta[j], a, p);
            InterpolarVoronoi(m, i, j, j, 0, e.Latitud, e.Longitud, amplitud, fase, peso);
            const double ia = amplitud[j], ip = fase[j];
            // -1 marks a missing estimate, since a true ratio cannot be negative.
            const double razon = ia > 0 ? a / ia : -1.0;
            const double dp = DiferenciaAngular180(p - ip);
            if (j == 1) linea += CampoReal(peso[j], 5, 1);
            linea += CampoEntero(j, 3) + CampoReal(a, 5, 1) + CampoReal(p, 4, 0) + CampoReal(ia, 5, 1) +
                     CampoReal(ip, 4, 0) + CampoReal(razon, 8, 3) + CampoReal(dp, 5, 0);
        }
        // InterpolarVoronoi empties the codes on each call, so the ones written here belong to
        // harmonic 5.
        salida.EscribirLinea(linea + " " + m.CodigosUsados);
    }
    // The result is kept and the trace closed first, so that a failed write does not leave the
    // trace open when the exception goes out.
    const bool ok = salida.Cerrar();
    CerrarTrazaCampo(m);
    if (!ok) throw std::runtime_error("Error de escritura en el archivo " + archivo);
}

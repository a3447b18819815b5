/*
 * Fills a table of spherical harmonic coefficients G and H, from text or from one point, and
 * derives from it powers, projections, mixtures and a synthesised field. Loaders clear the table
 * first, and the text loaders store through GuardarTermino, which raises the highest degree that
 * later loops run to, clamped to GradoMaximoLegendre. The power and the synthesis first pass the
 * active harmonics text to FijarGradosPermitidos and then ask FiltrarTermino about each term.
 * Projection and mixing overwrite the table in place. DominanteDeLugar uses no table: it reads the
 * shared ListaEquatorial, which must be filled beforehand.
 */
#include "harmonics/coeficientes.h"

#include <cmath>
#include <algorithm>
#include <numbers>
#include <vector>

#include "astronomy/casas.h"
#include "astronomy/esfera.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/sumasarmonicas.h"
#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"

namespace {

constexpr long double GradoARad = std::numbers::pi_v<long double> / 180.0L;

// Equals minus the sine of the latitude: -1 at latitude 90, 0 at the equator, 1 at -90.
// Projection, mixing and synthesis all take their argument from here, so the sign must change for
// all of them or none.
long double XDeLatitud(double latitud) { return std::cos((latitud + 90.0L) * GradoARad); }

// The table's polynomial of a term; built on the spot when the caller's
// table lacks it.
long double Legendre(const TTablaLegendre& polinomios, int n, int m, long double x) {
    const int i = IndiceDeTermino(n, m);
    if (polinomios[i]) return EvaluarLegendre(*polinomios[i], x);
    // The polynomial built here is not kept, since the table is const; a missing entry is
    // therefore rebuilt on every call, once per point when mixing.
    return EvaluarLegendre(ConstruirLegendre(n, m), x);
}

void GuardarTermino(TCoeficientesEsfericos& t, int n, int m, long double g, long double h) {
    // Also stops a negative n, because m is at least 0 by then and n < m holds. Out-of-range terms
    // are dropped silently, and a repeated term replaces the earlier one.
    if (m < 0 || n < m || n > GradoMaximoLegendre) return;
    const int i = IndiceDeTermino(n, m);
    t.G(i) = g;
    t.H(i) = h;
    if (n > t.GradoMayor()) t.FijarGradoMayor(n);
}

bool EsEnteroTexto(const std::string& s, int& v) {
    bool ok = false;
    const double x = TextoAReal(s, 0.0, ok);
    // The limit keeps the cast to int in range. NaN fails the floor comparison and infinity fails
    // the limit; v is left untouched on failure.
    if (!ok || x != std::floor(x) || std::fabs(x) > 1e6) return false;
    v = (int)x;
    return true;
}

// A line of the free layout: n, m, two unused reals, g, h, then anything.
// False for a line that does not begin with those six numbers.
bool LineaLibre(std::string_view linea, int& n, int& m, long double& g, long double& h) {
    const auto p = Palabras(linea);
    if (p.size() < 6 || !EsEnteroTexto(p[0], n) || !EsEnteroTexto(p[1], m)) return false;
    bool ok = false;
    // Fields 2 and 3 are not stored but must still be numbers, which helps to reject text lines.
    // On failure the outputs may be partly written, so the caller must use them only after true.
    for (int k = 2; k < 6; ++k) {
        const double v = TextoAReal(p[k], 0.0, ok);
        if (!ok) return false;
        if (k == 4) g = v;
        if (k == 5) h = v;
    }
    return true;
}

// A fixed-column field (columns from 1), trimmed; 0 when no number.
double Columnas(std::string_view linea, size_t desde, size_t largo) {
    // Makes the substr start valid. A field cut short by the end of the line is read from the
    // characters that remain.
    if (linea.size() < desde) return 0.0;
    return TextoAReal(Recortar(linea.substr(desde - 1, largo)), 0.0);
}

}  // namespace

std::vector<std::string> Palabras(std::string_view linea) {
    std::vector<std::string> r;
    size_t i = 0;
    while (i < linea.size()) {
        while (i < linea.size() && (linea[i] == ' ' || linea[i] == '\t')) ++i;
        size_t j = i;
        while (j < linea.size() && linea[j] != ' ' && linea[j] != '\t') ++j;
        // Trailing blanks leave i and j at the end of the line; without this test they would add
        // an empty word.
        if (j > i) r.emplace_back(linea.substr(i, j - i));
        i = j;
    }
    return r;
}

fs::path RutaDeLectura(const std::string& nombre) {
    // Names come from pages and option texts: folders, drives and ".." go.
    const std::string desnudo = NombreSeguro(nombre);
    if (desnudo.empty()) return {};
    return BuscarArchivo(CarpetaTrabajo(), desnudo);
}

// With an empty model every line is tried in the free layout and those that do not fit are
// skipped. Otherwise the first line containing the model name is the heading, and terms follow
// until a line lacks the name, so each term line must carry it too.
void LeerCoeficientesDeTexto(TCoeficientesEsfericos& tabla, std::string_view contenido, std::string_view modelo) {
    tabla.Limpiar();
    const auto lineas = DividirLineas(contenido);
    if (modelo.empty()) {
        for (const std::string& l : lineas) {
            int n = 0, m = 0;
            long double g = 0, h = 0;
            if (LineaLibre(l, n, m, g, h)) GuardarTermino(tabla, n, m, g, h);
        }
        return;
    }
    bool dentro = false;
    for (std::string l : lineas) {
        // The cut comes before the search, so a model name that lies past column 120 does not
        // count.
        if (l.size() > 120) l.resize(120);
        const bool tiene = l.find(modelo) != std::string::npos;
        if (!dentro) {
            dentro = tiene;  // the heading line itself is no term
            continue;
        }
        if (!tiene) break;
        // The order m comes before the degree n here, the reverse of the free layout: columns 1-2
        // hold m, 3-4 n, 5-12 g and 13-20 h. " 1 2" at the start means m = 1, n = 2.
        const int m = (int)Columnas(l, 1, 2), n = (int)Columnas(l, 3, 2);
        GuardarTermino(tabla, n, m, Columnas(l, 5, 8), Columnas(l, 13, 8));
    }
}

// A text containing "IGRF" is split at "|" into file and model name; any other text is a file name
// as a whole and leaves the model empty, which selects the free layout. The table is cleared
// first, so an unreadable file leaves it empty.
void LeerCoeficientesEsfericos(TCoeficientesEsfericos& tabla, const std::string& texto) {
    tabla.Limpiar();
    std::string archivo = texto, modelo;
    if (texto.find("IGRF") != std::string::npos) {
        // Without "|" the text holds no file name at all.
        const bool partes = texto.find('|') != std::string::npos;
        archivo = partes ? ExtraerCampo("|", texto, "?", 1) : "?";
        modelo = partes ? ExtraerCampo("|", texto, "IGRF95", 2) : "IGRF95";
        if (modelo.size() > 12) modelo.resize(12);
    }
    std::string contenido;
    if (!LeerArchivo(RutaDeLectura(archivo), contenido)) return;
    LeerCoeficientesDeTexto(tabla, contenido, modelo);
}

void CoeficientesDeCarta(TCoeficientesEsfericos& tabla, int grado, double longitud, double latitud) {
    tabla.Limpiar();
    const int tope = std::min(grado, GradoMaximoLegendre);
    for (int n = 0; n <= tope; ++n)
        for (int m = 0; m <= n; ++m) {
            // The latitude goes first here, the opposite of this function's own parameter order.
            const TTerminoEsferico t = EvaluarTerminoEsferico(n, m, latitud, longitud);
            const int i = IndiceDeTermino(n, m);
            tabla.G(i) = t.Coseno;
            tabla.H(i) = t.Seno;
        }
    // The requested degree is passed unclamped, though terms are filled only up to tope; loops
    // over the table must clamp GradoMayor as those below do.
    tabla.FijarGradoMayor(grado);
}

long double PotenciaSeleccionada(const TCoeficientesEsfericos& tabla) {
    // Must precede the loop so that the filter works with the current option text and not with an
    // earlier selection.
    FijarGradosPermitidos(TextoArmonicosActivos());
    const int N = std::min(tabla.GradoMayor(), GradoMaximoLegendre);
    long double suma = 0;
    for (int n = 0; n <= N; ++n)
        for (int m = 0; m <= n; ++m)
            if (FiltrarTermino(N, n, m).Aceptado) {
                const int i = IndiceDeTermino(n, m);
                suma += tabla.G(i) * tabla.G(i) + tabla.H(i) * tabla.H(i);
            }
    return suma;
}

// Writes the accepted terms twice, as [n;orders] and as [degrees;m], and returns the shorter text,
// the first on a tie. With N = 2 and just the terms up to degree 2 accepted,
// "[0;0..0],[1;0..1],[2;0..2]" has 26 characters and "[0..2;0],[1..2;1],[2;2]" has 23, so the
// second is returned. It does not set the permitted degrees itself.
std::string DescribirSeleccionTerminos(const TCoeficientesEsfericos& tabla) {
    const int N = std::min(tabla.GradoMayor(), GradoMaximoLegendre);
    std::string porGrado, porOrden;
    for (int n = 0; n <= GradoMaximoLegendre; ++n) {
        std::string lista;
        int cuenta = 0;
        for (int m = 0; m <= n; ++m)
            if (FiltrarTermino(N, n, m).Aceptado) {
                lista += (cuenta++ ? "," : "") + std::to_string(m);
            }
        if (cuenta == 0) continue;
        if (cuenta == n + 1) lista = "0.." + std::to_string(n);
        porGrado += ",[" + std::to_string(n) + ";" + lista + "]";
    }
    for (int m = 0; m <= N; ++m) {
        std::string lista;
        int cuenta = 0, primero = -1;
        for (int n = m; n <= N; ++n)
            if (FiltrarTermino(N, n, m).Aceptado) {
                if (primero < 0) primero = n;
                lista += (cuenta++ ? "," : "") + std::to_string(n);
            }
        if (cuenta == 0) continue;
        // The count proves that the run has no gaps up to N: with N = 4 and degrees 2, 3, 4, the
        // count 3 equals 4 - 2 + 1 and gives "2..4". A lone N stays a single number.
        if (primero < N && cuenta == N - primero + 1) lista = std::to_string(primero) + ".." + std::to_string(N);
        porOrden += ",[" + lista + ";" + std::to_string(m) + "]";
    }
    if (!porGrado.empty()) porGrado.erase(0, 1);
    if (!porOrden.empty()) porOrden.erase(0, 1);
    const std::string& r = porOrden.size() < porGrado.size() ? porOrden : porGrado;
    return r.empty() ? "NINGUNO" : r;
}

// Scales G and H by the normalised Legendre value at the latitude. The longitude has no effect,
// and a second call would apply the factor again.
void ProyectarCoeficientesEnPunto(TCoeficientesEsfericos& tabla, const TTablaLegendre& polinomios, double latitud,
                                  double /*longitud*/) {
    const long double x = XDeLatitud(latitud);
    const int N = std::min(tabla.GradoMayor(), GradoMaximoLegendre);
    for (int n = 0; n <= N; ++n)
        for (int m = 0; m <= n; ++m) {
            const int i = IndiceDeTermino(n, m);
            const long double f = Legendre(polinomios, n, m, x) * tabla.Norma(i);
            tabla.G(i) *= f;
            tabla.H(i) *= f;
        }
}

// C and S sum each term's normalised cosine and sine parts over the points. The default mode
// multiplies g + ih by the conjugate of C + iS; modes 1 to 3 add the scaled old coefficients and
// C, S with different signs in H. With g = 1, h = 0, C = 0.5, S = 0.2 the default gives G = 0.5, H
// = -0.2, while mode 1 gives G = 4.1622, H = 0. Without points the default zeroes the terms.
void MezclarCoeficientesConPuntos(TCoeficientesEsfericos& tabla, const TTablaLegendre& polinomios,
                                  const TListaPuntosEsfera& puntos, std::string_view modo) {
    const int N = std::min(tabla.GradoMayor(), GradoMaximoLegendre);
    const int cuenta = std::clamp(puntos.Cuenta, 0, MaxPuntosMezcla);
    const char c = modo.empty() ? ' ' : modo[0];
    for (int n = 0; n <= N; ++n)
        for (int m = 0; m <= n; ++m) {
            const long double norma = 1.0L / std::sqrt(NormaLegendre(n, m));
            long double C = 0, S = 0;
            for (int k = 0; k < cuenta; ++k) {
                const long double v = Legendre(polinomios, n, m, XDeLatitud(puntos.Latitud[k])) * norma;
                C += v * std::cos(m * puntos.Longitud[k] * GradoARad);
                S += v * std::sin(m * puntos.Longitud[k] * GradoARad);
            }
            const int i = IndiceDeTermino(n, m);
            // Copies are needed because G(i) is overwritten before H(i) is computed from the old
            // g.
            const long double g = tabla.G(i), h = tabla.H(i);
            switch (c) {
                case '1':
                    tabla.G(i) = 3.1622L * g + C + g * C + h * S;
                    tabla.H(i) = 3.1622L * h + S - g * S + h * C;
                    break;
                case '2':
                    tabla.G(i) = 3.1622L * g + C + g * C + h * S;
                    tabla.H(i) = 3.1622L * h - S - g * S + h * C;
                    break;
                case '3':
                    tabla.G(i) = 3.1622L * g + C + g * C + h * S;
                    tabla.H(i) = 3.1622L * h + S + g * S - h * C;
                    break;
                default:
                    tabla.G(i) = g * C + h * S;
                    tabla.H(i) = h * C - g * S;
                    break;
            }
        }
}

long double SintetizarCampoEsferico(const TCoeficientesEsfericos& tabla, const TTablaLegendre& polinomios,
                                    std::array<long double, GradoMaximoLegendre + 1>& sumasGrado, double latitud,
                                    double longitud, int& gradoMayor) {
    FijarGradosPermitidos(TextoArmonicosActivos());
    gradoMayor = tabla.GradoMayor();
    const int N = std::min(gradoMayor, GradoMaximoLegendre);
    // Entries above N are not cleared, so the caller should read the sums only up to the clamped
    // degree.
    for (int n = 0; n <= N; ++n) sumasGrado[n] = 0;
    const long double x = XDeLatitud(latitud);
    long double total = 0;
    for (int n = 0; n <= N; ++n)
        for (int m = 0; m <= n; ++m) {
            const TTerminoFiltrado f = FiltrarTermino(N, n, m);
            if (!f.Aceptado) continue;
            const int i = IndiceDeTermino(n, m);
            const long double g = tabla.G(i), h = tabla.H(i);
            if (std::fabs(g) + std::fabs(h) < 0.000001L) continue;
            // The filter may answer with another degree and order. The coefficients stay those of
            // (n, m), but the function, its norm and the degree sum use (f.N, f.M).
            const int j = IndiceDeTermino(f.N, f.M);
            const long double t = Legendre(polinomios, f.N, f.M, x) *
                                  (g * std::cos(f.M * longitud * GradoARad) + h * std::sin(f.M * longitud * GradoARad)) *
                                  tabla.Norma(j);
            total += t;
            sumasGrado[f.N] += t;
        }
    return total;
}

TResultadoDominante DominanteDeLugar(int primero, int ultimo, std::string_view listaArmonicos, bool casas,
                                     bool ecuatorial, bool pesos, double latitud, double anguloMeridiano,
                                     double /*otroAngulo*/) {
    TResultadoDominante r;
    // For house-based modes beyond this latitude, north or south, the default result goes back
    // before any angle is computed.
    if (casas && std::fabs(latitud) > 66.55) return r;
    const double theta = NormalizarGrados(anguloMeridiano);
    const double ascendente = GradosARadianes(CalcularAscendente(theta, latitud));
    std::vector<int> armonicos;
    if (ultimo < primero) {
        if (!listaArmonicos.empty())
            for (int k = (unsigned char)listaArmonicos.front(); k <= (unsigned char)listaArmonicos.back(); ++k)
                if (listaArmonicos.find((char)k) != std::string_view::npos) armonicos.push_back(k);
    } else {
        for (int k = primero; k <= ultimo; ++k) armonicos.push_back(k);
    }
    const int cuenta = std::clamp(ListaEquatorial.Cuenta, 0, MaxPuntosDominante);
    r.Cuenta = cuenta;
    double sumaPesos = 0;
    for (int k = 0; k < cuenta; ++k) {
        const double alfa = ListaEquatorial.Ascension[k], delta = ListaEquatorial.Declinacion[k];
        double a = 0, w = 1;
        if (casas) {
            if (ecuatorial) {
                double beta = 0;
                EcuatorialesAEclipticas(a, beta, alfa, delta);
            } else {
                // Turns a house position counted from 1 into degrees at 30 per house: 4.5 becomes
                // 105.
                a = (PosicionEnCasas(theta, SemiarcoDiurno(delta, latitud), latitud, alfa, delta) - 1.0) * 30.0;
            }
        } else {
            double polo = 0;
            a = PolarDeUnPunto(alfa, delta, theta, latitud, polo);
            // The two weightings run in opposite directions: from pole 0 to 90 the cosine falls
            // from 1 to 0, while the reciprocal rises from 1/91 to 1.
            if (ecuatorial) w = pesos ? std::cos(GradosARadianes(polo)) : 1.0 / (91.0 - polo);
        }
        r.Angulos[k] = a;
        r.Pesos[k] = w;
        sumaPesos += w;
    }
    double mayor = 0;
    for (int k : armonicos) {
        double C = 0, S = 0;
        for (int j = 0; j < cuenta; ++j) {
            C += r.Pesos[j] * std::cos(GradosARadianes(k * r.Angulos[j]));
            S += r.Pesos[j] * std::sin(GradosARadianes(k * r.Angulos[j]));
        }
        double potencia = C * C + S * S;
        if (ecuatorial && casas) {
            const double fase = ArcoTangenteCompleta(S, C);
            const double c = std::cos(std::fabs(fase - NormalizarRadianes(k * ascendente)));
            // Multiplying by c times its absolute value squares the cosine but keeps its sign. A
            // phase 60 degrees from the ascendant's gives a factor of 0.25; at 120 degrees it is
            // -0.25, and such a harmonic cannot win because mayor starts at 0.
            potencia *= c * std::fabs(c);
        }
        // The strict comparison keeps the earlier harmonic on a tie; if no power exceeds 0,
        // Dominante keeps its initial value.
        if (potencia > mayor) {
            mayor = potencia;
            r.Dominante = k;
        }
    }
    // The root turns power back into the length of the weighted vector sum. With unit weights and
    // no phase factor, angles that all coincide after multiplying by k give 1.
    r.Fuerza = (sumaPesos != 0 && cuenta > 0) ? std::sqrt(std::fabs(mayor)) / sumaPesos : 0.0;
    return r;
}

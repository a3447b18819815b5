/*
 * Tests a natal record against the condition rows of the options table and feeds what it finds to
 * the statistics. BuscarCiclos parses the rows, loads the chart, shifts its date as the search
 * settings ask and evaluates the rows from last to first. For each row the points of field 1 are
 * paired with those of field 2, and the angle of each pair is tried against the conditions of
 * field 3. House conditions become a range text first, so both kinds end in AnguloEnRango.
 * AngulosPares and VelocidadesPares hold one row at a time: a row's angles must be recorded before
 * the next row is counted.
 */
#include "astronomy/busquedacondiciones.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "astronomy/carga.h"
#include "astronomy/estadisticas.h"
#include "astronomy/expresionespunto.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "foundations/busqueda.h"
#include "platform/aleatorio.h"
#include "platform/texto1252.h"

// Null means no trace. TrazarFila writes through this pointer without testing it, so its caller
// has to.
EscritorTexto* TrazaBusquedaCiclos = nullptr;

// Keeps only the longitude and its speed; latitude, distance and their speeds are dropped. The
// speed is cleared first, so an expression that sets none reports 0.
double EvaluarPuntoCondicion(TEfemerides& carta, const std::string& codigo, double& velocidad) {
    double latitud = 0, distancia = 1, velLatitud = 0, velDistancia = 0;
    velocidad = 0;
    return EvaluarExpresion(carta, codigo, latitud, distancia, velocidad, velLatitud, velDistancia);
}

// Pair points and house cusps are both evaluated through this variable, so assigning another
// evaluator changes the two together.
TEvaluadorPunto EvaluadorCondiciones = EvaluarPuntoCondicion;

namespace {

constexpr std::size_t LargoItem = 48;
// Depths 0 to 25 are evaluated, one alternative at each, so a comma list is tried up to its 26th
// piece and later ones count as not met.
constexpr int ProfundidadMaxima = 25;
// Each sign takes three characters, so the position of " TA ", 3, divided by 3 gives the
// zero-based sign 1. The blanks at both ends let the first and last signs match too.
constexpr const char* Signos = " AR TA GE CA LE VI LI ES SA CP AC PI ";
// House n runs from character n-1 to character n. The closing "1" ends house 12, which goes from
// "d" to "1".
constexpr const char* CuspidesCasas = "123456789cod1";

// The trimmed pieces of a text between separators; the empty text gives one empty piece.
std::vector<std::string> Partir(const std::string& texto, char separador) {
    std::vector<std::string> r;
    std::size_t inicio = 0;
    while (true) {
        std::size_t p = texto.find(separador, inicio);
        r.push_back(Recortar(texto.substr(inicio, p == std::string::npos ? std::string::npos : p - inicio)));
        if (p == std::string::npos) break;
        inicio = p + 1;
    }
    return r;
}

// An empty field yields one empty item, not an empty list. For field 3 that is a condition any
// angle meets, so a row without conditions counts its pairs. Items over the length limit are cut,
// not refused.
std::vector<std::string> Items(const std::string& campo) {
    std::vector<std::string> r = Partir(campo, ',');
    for (auto& i : r)
        if (i.size() > LargoItem) i.resize(LargoItem);
    return r;
}

bool EmpiezaConDigito(const std::string& t) { return !t.empty() && t[0] >= '0' && t[0] <= '9'; }

// One condition without alternatives.
bool CondicionSimple(const std::string& condicion, double x, TEfemerides& carta) {
    int casa = 0;
    // A house is tested with the plain angle against the cusps of the chart in hand. The other
    // ranges use the angle times the current harmonic: with harmonic 5, an angle of 80 becomes 400
    // and is tested as 40.
    if (EsCondicionDeCasa(condicion, casa)) {
        double v = 0;
        double desde = EvaluadorCondiciones(carta, std::string(1, CuspidesCasas[casa - 1]), v);
        double hasta = EvaluadorCondiciones(carta, std::string(1, CuspidesCasas[casa]), v);
        return AnguloEnRango(TextoDeRango(desde, hasta), x);
    }
    return AnguloEnRango(condicion, NormalizarGrados(x * ArmonicoActual));
}

// The fields of one statistics row with their defaults.
struct TFilaCondiciones {
    std::vector<std::string> A, B, C;
    bool soloAnteriores = false;  // ">" in field 2
    bool distintos = false;       // "!" in field 2
    bool indiceCondicion = false; // ">" in field 3
    bool expresionB = false;      // "[" in field 2
    char operadorB = 0;
    int minimo = 1, maximo = 0, clases = 124;
    double circulo = 360;
    bool requerida = false;
    std::string campo1, campo2, campo3;
};

// Fields are separated by "|": two point lists, conditions, minimum, maximum, classes, circle and
// the required mark. Fields missing at the end read as empty and take their defaults.
TFilaCondiciones LeerFila(const std::string& linea) {
    TFilaCondiciones f;
    std::vector<std::string> campos = Partir(linea, '|');
    auto campo = [&](std::size_t n) { return n <= campos.size() ? campos[n - 1] : std::string(); };
    f.campo1 = campo(1);
    f.campo2 = campo(2);
    f.campo3 = campo(3);

    f.A = Items(f.campo1.empty() ? "G" : f.campo1);

    std::string b = f.campo2.empty() ? "e" : f.campo2;
    // The marks may come in either order and must be removed before the operator letter and the
    // list are read, or they would become part of the first point.
    while (!b.empty() && (b[0] == '!' || b[0] == '>')) {
        (b[0] == '!' ? f.distintos : f.soloAnteriores) = true;
        b.erase(0, 1);
    }
    f.expresionB = b.find('[') != std::string::npos;
    f.operadorB = b.empty() ? 0 : b[0];
    f.B = Items(b);

    std::string c = f.campo3;
    if (!c.empty() && c[0] == '>') {
        f.indiceCondicion = true;
        c.erase(0, 1);
    }
    f.C = Items(c);

    // The pair arrays are indexed by both lists up to MaxParesLista, so a longer list must be
    // refused before any counting.
    if (f.A.size() > std::size_t(MaxParesLista) || f.B.size() > std::size_t(MaxParesLista))
        throw ErrorEstadistica("La condición \""_cp + linea + "\" tiene más de 30 puntos en una lista."_cp);

    int na = int(f.A.size()), nb = int(f.B.size());
    // With ">" a point of the first list is paired only with earlier positions of the second: two
    // lists of 4 give (4-1)*4/2 = 6 pairs, and a single second point gives one pair fewer than the
    // first list has.
    int pares = f.soloAnteriores ? (nb >= 2 ? (nb - 1) * na / 2 : na - 1) : na * nb;
    f.minimo = TextoAEntero(campo(4), 1);
    // A pair counts once for each condition it meets, so the default maximum is pairs times
    // conditions.
    f.maximo = TextoAEntero(campo(5), pares * int(f.C.size()));
    f.clases = TextoAEntero(campo(6), 124);
    f.circulo = TextoAReal(campo(7), 360.0);
    // Whatever text stands in field 8 makes the row required, even "0".
    f.requerida = !campo(8).empty();
    return f;
}

// Pads as well as cuts, so the trace columns stay aligned.
std::string Cortado(std::string t, std::size_t n) {
    t.resize(n, ' ');
    return t;
}

}  // namespace

// AnguloEnRango reads this text back, so it must keep the "from-to" form. The limits are rounded
// to three decimals on the way.
std::string TextoDeRango(double a, double b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%8.3f- %8.3f", a, b);
    return buf;
}

// Accepts C1 to C9, then CC, CO and CD for 10 to 12, in either case. The sign codes CA and CP also
// start with C but are refused here and so reach the sign test. The house number is set only on
// success.
bool EsCondicionDeCasa(const std::string& texto, int& casa) {
    std::string t = MayusculasSinAcentos(Recortar(texto));
    if (t.size() != 2 || t[0] != 'C') return false;
    char c = t[1];
    if (c >= '1' && c <= '9') casa = c - '0';
    else if (c == 'C') casa = 10;
    else if (c == 'O') casa = 11;
    else if (c == 'D') casa = 12;
    else return false;
    return true;
}

// A fraction is a share of the circle: "1/8" of 360 gives 45. With a zero divisor or an unreadable
// part the whole text is read as a plain number with the default; plain numbers are not scaled.
double LeerValorOFraccion(const std::string& texto, double defecto, double circulo) {
    std::string t = Recortar(texto);
    std::size_t barra = t.find('/');
    if (barra != std::string::npos) {
        bool okP = false, okQ = false;
        double p = TextoAReal(t.substr(0, barra), 0, okP);
        double q = TextoAReal(t.substr(barra + 1), 0, okQ);
        if (okP && okQ && q != 0) return p / q * circulo;
    }
    return TextoAReal(t, defecto);
}

// Accepts a sign code, "centre+half-width", "from-to" or a single start that opens 30 degrees. So
// "ta" is 30 to 60, "10+5" is 5 to 15 and "45" is 45 to 75. An empty range admits any angle; other
// text that does not begin with a digit admits none.
bool AnguloEnRango(const std::string& rango, double x) {
    std::string t = Recortar(rango);
    if (t.empty()) return true;
    double desde = 0, hasta = 0;
    std::string m = MayusculasSinAcentos(t);
    std::size_t signo = m.size() == 2 ? std::string(Signos).find(" " + m + " ") : std::string::npos;
    if (signo != std::string::npos) {
        int s = int(signo / 3) + 1;
        desde = 30.0 * (s - 1);
        hasta = 30.0 * s;
    } else {
        if (!EmpiezaConDigito(t)) return false;
        std::size_t mas = t.find('+');
        std::size_t menos = t.find('-');
        if (mas != std::string::npos) {
            double a = LeerValorOFraccion(t.substr(0, mas), 0, 360);
            double b = LeerValorOFraccion(t.substr(mas + 1), 30, 360);
            desde = a - b;
            hasta = a + b;
        } else if (menos != std::string::npos) {
            desde = LeerValorOFraccion(t.substr(0, menos), 0, 360);
            hasta = LeerValorOFraccion(t.substr(menos + 1), desde + 30, 360);
        } else {
            desde = LeerValorOFraccion(t, 0, 360);
            hasta = desde + 30;
        }
    }
    // Both sides are measured from the start of the range, which lets it cross 0: for "350-20" the
    // width is 30, and an angle of 5 lies 15 from the start, so it is inside. Both ends belong to
    // the range.
    return NormalizarGrados(x - desde) <= NormalizarGrados(hasta - desde);
}

// The comma means "or": the first piece is tried, then the rest one level deeper. Callers start at
// depth 0. Rows have their field 3 split at commas already, so each of their calls tests one
// piece.
bool CumpleCondicion(int profundidad, const std::string& condicion, double x, TEfemerides& carta) {
    if (profundidad > ProfundidadMaxima) return false;
    std::size_t coma = condicion.find(',');
    if (coma == std::string::npos) return CondicionSimple(condicion, x, carta);
    if (CondicionSimple(condicion.substr(0, coma), x, carta)) return true;
    return CumpleCondicion(profundidad + 1, condicion.substr(coma + 1), x, carta);
}

namespace {

// The random shift of the records' moments from the search settings: "i" in
// front of the amplitude asks for whole days.
struct TPerturbacion {
    char modo = 0;  // 0 none, 'r' any shift, 'i' whole days
    double desplazamiento = 0, amplitud = 0;
    int repeticiones = 1;
};

TPerturbacion LeerPerturbacion() {
    TPerturbacion r;
    std::string p = Recortar(AjustesBusqueda.Perturbacion);
    if (p.size() > 24) p.resize(24);
    if (!p.empty()) {
        r.modo = 'r';
        if (p[0] == 'i' || p[0] == 'I') {
            r.modo = 'i';
            p.erase(0, 1);
        }
    }
    r.desplazamiento = TextoAReal(Recortar(AjustesBusqueda.Desplazamiento), 0.0);
    r.amplitud = TextoAReal(p, 0.0);
    r.repeticiones = std::max(1, TextoAEntero(Recortar(AjustesBusqueda.Repeticiones), 1));
    // Without a real shift every repetition would evaluate the same chart and count it again, so
    // one is enough.
    if (std::fabs(r.desplazamiento) + std::fabs(r.amplitud) < 0.01) r.repeticiones = 1;
    return r;
}

// The draw is spread over minus to plus the amplitude. In whole-day mode only this random part is
// rounded; the fixed displacement is added afterwards and keeps its fraction. Without a mode the
// fixed displacement still applies.
double DesplazamientoAlAzar(const TPerturbacion& p) {
    if (p.modo == 'r') return (2 * Random() - 1) * p.amplitud + p.desplazamiento;
    if (p.modo == 'i') return double(Round((2 * Random() - 1) * p.amplitud)) + p.desplazamiento;
    return p.desplazamiento;
}

// What one row found on one chart: its count of fulfilled pairs and the last pair's values.
struct TRecuentoFila {
    // m counts met conditions and pares the pairs visited, including those "!" skips.
    // ultimaCondicion is numbered from 1, with 0 for none met; maxPareja is the furthest
    // second-list position any first point was allowed.
    int m = 0, pares = 0, ultimaCondicion = 0, maxPareja = 0;
    double V = 0, W = 0, x = 0;
};

// Walks the pairs of the row's two point lists, keeping each pair's angle and
// speed in AngulosPares and VelocidadesPares, until the count of pairs that
// meet a condition reaches the row's range.
TRecuentoFila ContarPares(const TFilaCondiciones& f, TEfemerides& carta) {
    TRecuentoFila r;
    const int na = int(f.A.size()), nb = int(f.B.size());
    for (int i = 1; i <= na; ++i)
        for (int j = 1; j <= MaxParesLista; ++j) {
            // The arrays still hold the previous row. Normalized angles are not negative, so -1
            // marks a pair that was never evaluated and AnotarAngulosDeFila passes over it.
            AngulosPares[i][j] = -1;
            VelocidadesPares[i][j] = 0;
        }
    bool cumplida = false;
    for (int i = 1; i <= na && !cumplida; ++i) {
        double s = 0, t = 0;
        r.V = EvaluadorCondiciones(carta, f.A[i - 1], s);
        // With ">" the first point gets no partner, the second gets one, and so on up to the
        // length of the second list.
        const int k = std::min(f.soloAnteriores ? i - 1 : nb, nb);
        r.maxPareja = std::max(r.maxPareja, k);
        for (int j = 1; j <= k && !cumplida; ++j) {
            ++r.pares;
            // The pair has already been counted above, so a skipped one still helps decide whether
            // the row has several pairs.
            if (f.distintos && f.B[j - 1] == f.A[i - 1]) continue;
            r.W = EvaluadorCondiciones(carta, f.B[j - 1], t);
            r.x = NormalizarGrados(r.W - r.V);
            AngulosPares[i][j] = r.x;
            VelocidadesPares[i][j] = std::fabs(t - s);
            for (int c = 1; c <= int(f.C.size()); ++c) {
                if (!CumpleCondicion(0, f.C[c - 1], r.x, carta)) continue;
                r.ultimaCondicion = c;
                ++r.m;
                // The count rises by one, so with limits 2 and 5 the walk ends at the second hit
                // and later pairs stay unevaluated. With limits 0 and 0 this test never succeeds:
                // all pairs are walked, and the row holds only if none is met.
                if (f.minimo <= r.m && r.m <= f.maximo) {
                    cumplida = true;
                    break;
                }
            }
        }
    }
    return r;
}

// Every angle found on the row goes to its angle statistics, scaled for the
// D, P and R expressions.
void AnotarAngulosDeFila(int L, const TFilaCondiciones& f, const TRecuentoFila& r) {
    for (int i = 1; i <= int(f.A.size()); ++i)
        for (int j = 1; j <= r.maxPareja; ++j) {
            const double a = AngulosPares[i][j];
            if (a < 0) continue;
            double y = a;
            // The expression's own scale is stretched to just under a full circle for D and R and
            // half a circle for P. With 12 points, a value of 6 becomes 179.995 under R and
            // 89.9975 under P. A zero divisor gives 0.
            if (f.expresionB) {
                if (f.operadorB == 'D')
                    y = UltimoArmonicoD != 0 ? a * 359.99 / UltimoArmonicoD : 0;
                else if (f.operadorB == 'P')
                    y = UltimoNumeroDePuntos != 0 ? a * 179.995 / UltimoNumeroDePuntos : 0;
                else if (f.operadorB == 'R')
                    y = UltimoNumeroDePuntos != 0 ? a * 359.99 / UltimoNumeroDePuntos : 0;
            }
            AnotarAngulo(L, y, VelocidadesPares[i][j]);
        }
}

// The row's value in the record's statistics line: the count when the row
// has several pairs, else the class of its one angle.
double ValorDeFila(const TFilaCondiciones& f, const TRecuentoFila& r) {
    const double clases = f.clases;
    // A row with one pair gives a class instead: with 124 classes on a circle of 360, an angle of
    // 100 gives 34.44, cut to 34. The R, P and D results below are left uncut, and zero divisors
    // give 0.
    if (r.pares > 1) return r.m;
    if (f.expresionB && f.operadorB == 'R')
        return UltimoNumeroDePuntos != 0 ? clases * r.x / UltimoNumeroDePuntos : 0;
    if (f.expresionB && f.operadorB == 'P')
        return UltimoNumeroDePuntos != 0 ? clases * 0.5 * r.x / UltimoNumeroDePuntos : 0;
    if (f.expresionB && f.operadorB == 'D') return UltimoArmonicoD != 0 ? clases * r.x / UltimoArmonicoD : 0;
    return f.circulo != 0 ? double(Trunc(r.x / f.circulo * clases)) : 0;
}

void TrazarFila(int L, const TFilaCondiciones& f, const TRecuentoFila& r, TCarta& carta, int satisfechas,
                int numLineas) {
    std::string momento;
    carta.FechaATexto(momento);
    TrazaBusquedaCiclos->EscribirLinea(
        CampoEntero(L, 3) + " " + Cortado(f.campo1, 12) + " " + Cortado(f.campo2, 12) + " " + CampoReal(r.V, 8, 3) +
        CampoReal(r.W, 8, 3) + CampoReal(r.x, 8, 3) + CampoReal(carta.Dia, 12, 2) + CampoEntero(f.minimo, 5) + "<" +
        CampoEntero(r.m, 3) + "<" + CampoEntero(f.maximo, 3) + CampoEntero(satisfechas, 5) +
        CampoEntero(numLineas, 3) + " " + f.campo3 + " " + momento + " ");
}

}  // namespace

// Returns whether every row held on the first repetition; later ones only feed the statistics. An
// unreadable record gives false, and with no rows a readable one gives true.
bool BuscarCiclos(const TRegistroNatal& registro) {
    int numLineas = FilaFinal >= FilaInicial ? FilaFinal - FilaInicial + 1 : 0;
    // The values array has one slot per variable, numbered from 1, so more rows than MaxVariables
    // would not fit.
    if (numLineas > MaxVariables)
        throw ErrorEstadistica("Hay " + std::to_string(numLineas) +
                               " filas de condiciones; la búsqueda admite 10 como máximo."_cp);
    if (numLineas > 0 && (FilaInicial < 1 || FilaFinal > MaxFilasEstadistica))
        throw ErrorEstadistica("Las filas de condiciones están fuera de las 60 líneas de opciones."_cp);
    // Every row is read (and refused when too long) before any chart is touched.
    std::vector<TFilaCondiciones> filas;
    for (int L = FilaInicial; L <= FilaFinal; ++L) filas.push_back(LeerFila(TablaParametros[L]));

    const TPerturbacion perturbacion = LeerPerturbacion();
    Replicaciones = perturbacion.repeticiones;

    TCarta carta;
    // A record no chart can be computed from is counted apart and never
    // evaluated: it would otherwise count as a chart of some default moment.
    std::string error;
    if (!CargarCartaDeRegistro(registro, carta, &error)) {
        ++FichasIlegibles;
        if (TrazaBusquedaCiclos) TrazaBusquedaCiclos->EscribirLinea(registro.Nombre + " ilegible: " + error);
        return false;
    }
    // Each repetition goes back to this moment before its own shift; otherwise the random shifts
    // would add up.
    const double diaRegistro = carta.Dia;
    bool resultado = false;
    for (int rep = 1; rep <= perturbacion.repeticiones; ++rep) {
        ++CartasContadas;
        if (rep > 1) carta.FijarFecha(diaRegistro);
        const double o = DesplazamientoAlAzar(perturbacion);
        if (TrazaBusquedaCiclos) {
            std::string momento;
            carta.FechaATexto(momento);
            TrazaBusquedaCiclos->EscribirLinea(registro.Nombre + CampoReal(perturbacion.desplazamiento, 10, 2) +
                                               CampoReal(perturbacion.amplitud, 10, 2) + CampoReal(o, 10, 2) + " " +
                                               momento + " ");
        }
        carta.FijarFecha(carta.Dia + o);

        std::array<float, MaxVariables + 1> valores{};
        bool rechazado = false;
        int satisfechas = 0;
        // The order matters when a required row fails: of rows 1 to 4 with 3 failing, row 4 has
        // already entered its statistics while rows 2 and 1 are not evaluated.
        for (int L = FilaFinal; L >= FilaInicial; --L) {
            const TFilaCondiciones& f = filas[std::size_t(L - FilaInicial)];
            const int v = L - FilaInicial + 1;
            ClasesVariable[v] = f.clases;
            // The class table is made on first use and kept for the records that follow; only its
            // class count is set again.
            if (!TablasClases[L]) TablasClases[L] = std::make_unique<TTablaClases>();
            TablasClases[L]->NumClases = f.clases;
            LongitudesCirculo[L] = f.circulo;

            const TRecuentoFila r = ContarPares(f, carta);
            // A row with exactly one pair is an angle row. For bracket expressions the operator
            // decides instead, whatever the number of pairs: D, J, P and R are not angles.
            EsFilaAngulo[L] = r.pares == 1;
            if (f.expresionB) EsFilaAngulo[L] = std::string("DJPR").find(f.operadorB) == std::string::npos;

            const bool dentro = f.minimo <= r.m && r.m <= f.maximo;
            if (f.requerida && !dentro) {
                rechazado = true;
                break;
            }
            AnotarAngulosDeFila(L, f, r);
            if (dentro) ++satisfechas;
            // With ">" in field 3 the statistics receive the number of the last condition met, 0
            // for none, in place of the count.
            AnotarValor(L, f.indiceCondicion ? r.ultimaCondicion : r.m, 1);
            if (TrazaBusquedaCiclos) TrazarFila(L, f, r, carta, satisfechas, numLineas);
            valores[v] = float(ValorDeFila(f, r));
        }
        // A rejected chart leaves no pair and no statistics line, though it stays in
        // CartasContadas. The pair uses the first two rows, and values outside -1 to 125 are held
        // at the nearer end, so 300 enters as 125.
        if (!rechazado) {
            if (numLineas >= 2)
                AnotarPar(int(std::clamp<long long>(Round(valores[1]), -1, 125)),
                          int(std::clamp<long long>(Round(valores[2]), -1, 125)));
            GuardarFilaEstadistica(valores, numLineas);
        }
        if (rep == 1) resultado = !rechazado && satisfechas == numLineas;
    }
    return resultado;
}

/*
 * Accumulates weighted counts per option row, pair counts and raw individual values in shared
 * globals, then reduces them to means, covariances and the text listing stat.zil.
 * IniciarEstadistica has to run first, because it sets NumVariables and zeroes the counters that
 * the Anotar functions and GuardarFilaEstadistica advance. NormalizarEstadistica belongs after the
 * last AnotarAngulo and before EscribirEstadistica, which prints the bins as it finds them and
 * calls Covarianzas for the closing matrix. The two grid functions at the end work only on the
 * tables their caller passes in.
 */
#include "astronomy/estadisticas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/busqueda.h"
#include "platform/archivos.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"

std::array<std::unique_ptr<TTablaClases>, MaxFilasEstadistica + 1> TablasClases;
std::array<std::unique_ptr<TDistribucion360>, MaxFilasEstadistica + 1> Distribuciones360;
std::array<double, MaxFilasEstadistica + 1> LongitudesCirculo = [] {
    std::array<double, MaxFilasEstadistica + 1> a{};
    a.fill(360.0);
    return a;
}();

TTablaPares TablaPares;
std::int32_t ParesContados = 0;
std::int32_t MaximoXPares = 0;
std::int32_t MaximoYPares = 0;

std::int32_t NumVariables = 0;
std::int32_t NumIndividuos = 0;
std::int32_t IndividuosOmitidos = 0;
std::array<std::vector<float>, MaxVariables + 1> ValoresIndividuo;
std::array<std::int32_t, MaxVariables + 1> ClasesVariable{};
std::array<float, MaxVariables + 1> Medias{};
TMatrizCovarianza Covarianza{};

TTablaParesLista AngulosPares{};
TTablaParesLista VelocidadesPares{};

std::int32_t Replicaciones = 1;
std::int32_t CartasContadas = 1;
std::int32_t FichasIlegibles = 0;
std::string ArchivoBuscado;
std::string TextoBuscado;

std::int32_t& TTablaPares::operator()(int x, int y) {
    // Both indices are checked before the flat offset is formed, since an excess y would otherwise
    // land in the next x: (0, 125) would give 381, the cell of (1, -2).
    if (!Dentro(x) || !Dentro(y)) throw std::out_of_range("tabla de pares: índice fuera de rango"_cp);
    // Cells are stored x by x with both indices shifted by 2; (0, 3) is 2 * 127 + 5 = 259.
    return celdas_[std::size_t(x - MinIndicePares) * LadoTablaPares + std::size_t(y - MinIndicePares)];
}

std::int32_t TTablaPares::operator()(int x, int y) const {
    if (!Dentro(x) || !Dentro(y)) throw std::out_of_range("tabla de pares: índice fuera de rango"_cp);
    return celdas_[std::size_t(x - MinIndicePares) * LadoTablaPares + std::size_t(y - MinIndicePares)];
}

namespace {

bool FilaValida(int fila) { return fila >= 1 && fila <= MaxFilasEstadistica; }

// Creates the table on first use; the index is not checked here, so callers must have validated
// fila.
TTablaClases& TablaClasesCreada(int fila) {
    if (!TablasClases[fila]) TablasClases[fila] = std::make_unique<TTablaClases>();
    return *TablasClases[fila];
}

TDistribucion360& DistribucionCreada(int fila) {
    if (!Distribuciones360[fila]) Distribuciones360[fila] = std::make_unique<TDistribucion360>();
    return *Distribuciones360[fila];
}

void AsegurarValores(int variable) {
    // One slot more than MaxIndividuos lets individuals be indexed from 1. A vector that already
    // has this size keeps its old values, so readers must stop at NumIndividuos.
    if (ValoresIndividuo[variable].size() != std::size_t(MaxIndividuos) + 1)
        ValoresIndividuo[variable].assign(std::size_t(MaxIndividuos) + 1, 0.0f);
}

int FilasEnUso() { return FilaFinal >= FilaInicial ? FilaFinal - FilaInicial + 1 : 0; }

}  // namespace

// A lookup never creates a table, so a valid row that has not been prepared or written to also
// gives nullptr.
TTablaClases* TablaClasesDeFila(int fila) { return FilaValida(fila) ? TablasClases[fila].get() : nullptr; }
TDistribucion360* DistribucionDeFila(int fila) {
    return FilaValida(fila) ? Distribuciones360[fila].get() : nullptr;
}

void IniciarEstadistica() {
    int filas = FilasEnUso();
    // Both checks come before the first assignment, which is what leaves the previous run's state
    // intact when one of them throws.
    if (filas > MaxVariables)
        throw ErrorEstadistica("Hay " + std::to_string(filas) +
                               " filas de condiciones; la estadística admite 10 como máximo."_cp);
    if (filas > 0 && (!FilaValida(FilaInicial) || !FilaValida(FilaFinal)))
        throw ErrorEstadistica("Las filas de condiciones están fuera de las 60 líneas de opciones."_cp);

    for (int r = FilaInicial; r <= FilaFinal; ++r) {
        // Assigning through the reference resets the contents but keeps the allocated object, so
        // pointers obtained earlier from the lookup functions stay valid.
        TablaClasesCreada(r) = TTablaClases{};
        DistribucionCreada(r) = TDistribucion360{};
    }
    ParesContados = 0;
    MaximoXPares = 0;
    MaximoYPares = 0;
    TablaPares.Limpiar();
    CartasContadas = 0;
    FichasIlegibles = 0;
    for (int j = 1; j <= filas; ++j) AsegurarValores(j);
    NumVariables = filas;
    NumIndividuos = 0;
    IndividuosOmitidos = 0;
}

void AnotarValor(int fila, int clase, double peso) {
    if (!FilaValida(fila) || clase < 0 || clase > MaxClaseTabla) return;
    TTablaClases& t = TablaClasesCreada(fila);
    // Bins and SumaPesos take the weight while N counts entries, so two additions of weight 0.5
    // give SumaPesos 1 and N 2.
    t.Bins[clase] += peso;
    t.SumaPesos += peso;
    t.N += 1;
    if (clase > t.ClaseMaxima) t.ClaseMaxima = clase;
    t.CopiaClaseMaxima = t.ClaseMaxima;
}

void AnotarAngulo(int fila, double angulo, double peso) {
    // NaN and infinities must be stopped before the conversion to an integer class.
    if (!FilaValida(fila) || !std::isfinite(angulo)) return;
    long long clase = Trunc(angulo);
    // The test is made on the truncated value: -0.5 becomes class 0 and is counted, and exactly
    // 360.0 has its own class 360 instead of wrapping to 0.
    if (clase < 0 || clase > 360) return;
    TDistribucion360& d = DistribucionCreada(fila);
    d.Bins[clase] += peso;
    d.SumaPesos += peso;
    d.N += 1;
}

void AnotarPar(int x, int y) {
    // Narrower than the table's own range, because index -1 is reserved for the marginals; a pair
    // (3, 5) raises cells (3, 5), (3, -1) and (-1, 5).
    if (x < 0 || x > MaxIndicePares || y < 0 || y > MaxIndicePares) return;
    ++ParesContados;
    ++TablaPares(x, y);
    ++TablaPares(x, -1);
    ++TablaPares(-1, y);
    MaximoXPares = std::max(MaximoXPares, x);
    MaximoYPares = std::max(MaximoYPares, y);
}

void GuardarFilaEstadistica(const std::array<float, MaxVariables + 1>& valores, int n) {
    if (n > MaxVariables)
        throw ErrorEstadistica("Un individuo trae " + std::to_string(n) +
                               " variables; la estadística admite 10 como máximo."_cp);
    if (NumIndividuos >= MaxIndividuos) {
        ++IndividuosOmitidos;
        return;
    }
    // Incremented before storing, so the first individual goes to slot 1 and NumIndividuos is
    // always the last slot in use.
    ++NumIndividuos;
    for (int j = 1; j <= n; ++j) {
        AsegurarValores(j);
        ValoresIndividuo[j][NumIndividuos] = valores[j];
    }
}

void NormalizarEstadistica() {
    for (int r = FilaInicial; r <= FilaFinal; ++r) {
        TDistribucion360* d = DistribucionDeFila(r);
        if (!d || d->N == 0) continue;
        // Four entries whose weights add up to 2 give a factor of 2. A zero weight sum leaves the
        // bins unscaled. SumaPesos is not updated, so the call belongs once per run; a second one
        // would multiply the bins again.
        double factor = d->SumaPesos != 0 ? d->N / d->SumaPesos : 1.0;
        for (double& b : d->Bins) b *= factor;
    }
}

// Works in two passes over the selected individuals, first the means and then the products of
// deviations from them. Only entries 1..NumVariables of medias and cov are written.
void Covarianzas(int filtro, std::int32_t& cuenta, std::array<float, MaxVariables + 1>& medias, double bajo,
                 double alto, TMatrizCovarianza& cov) {
    int nv = std::clamp(NumVariables, 0, MaxVariables);
    cuenta = 0;
    std::array<long double, MaxVariables + 1> suma{};
    auto valor = [](int j, int i) -> double {
        const auto& v = ValoresIndividuo[j];
        return std::size_t(i) < v.size() ? v[i] : 0.0f;
    };
    auto elegido = [&](int i) {
        // A filter outside 1..10 selects nobody, which leads to cuenta 0, means 0 and covariances
        // 1.
        if (filtro < 1 || filtro > MaxVariables) return false;
        double f = valor(filtro, i);
        return bajo <= f && f <= alto;
    };
    for (int i = 1; i <= NumIndividuos; ++i) {
        if (!elegido(i)) continue;
        ++cuenta;
        for (int j = 1; j <= nv; ++j) suma[j] += valor(j, i);
    }
    for (int j = 1; j <= nv; ++j) medias[j] = cuenta < 1 ? 0.0f : float(suma[j] / cuenta);

    std::array<std::array<long double, MaxVariables + 1>, MaxVariables + 1> s{};
    for (int i = 1; i <= NumIndividuos; ++i) {
        if (!elegido(i)) continue;
        for (int j = 1; j <= nv; ++j)
            for (int k = 1; k <= nv; ++k) s[j][k] += (valor(j, i) - medias[j]) * (valor(k, i) - medias[k]);
    }
    // For the values 1, 2 and 3 the mean is 2, the squared deviations add up to 2, and 2 / (3 - 1)
    // gives a variance of 1. The fixed 1 below two individuals avoids dividing by zero.
    for (int j = 1; j <= nv; ++j)
        for (int k = 1; k <= nv; ++k) cov[j][k] = cuenta < 2 ? 1.0f : float(s[j][k] / (cuenta - 1));
}

std::string CampoCientificoEstadistica(double x, int ancho) {
    // Sign, point and exponent take 8 characters, the rest are digits: width 12 gives 4 digits, as
    // in " 1.200E+0001". At least 2 digits are kept, so a finite number needs 10 characters and
    // overruns a narrower field instead of being cut.
    int digitos = std::max(2, std::min(18, ancho - 8));
    std::string r;
    if (!std::isfinite(x)) {
        r = std::isnan(x) ? " NAN" : (x < 0 ? "-INF" : " INF");
    } else {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*e", digitos - 1, std::fabs(x));
        std::string m = buf;
        // The exponent is parsed and written again because printf pads it to only two digits,
        // while the listing uses four.
        std::size_t e = m.find('e');
        int exp = std::atoi(m.c_str() + e + 1);
        char cola[16];
        std::snprintf(cola, sizeof cola, "E%c%04d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
        // The sign test excludes zero so that a negative zero prints with a blank.
        r = (std::signbit(x) && x != 0 ? "-" : " ") + m.substr(0, e) + cola;
    }
    if (r.size() < std::size_t(std::max(ancho, 0))) r.insert(0, std::size_t(ancho) - r.size(), ' ');
    return r;
}

namespace {

std::string Fijo(double x, int ancho, int decimales) { return CampoReal(x, ancho, decimales); }

void SeccionFila(EscritorTexto& f, int r) {
    f.EscribirLinea("");
    f.EscribirLinea(ArchivoBuscado);
    f.EscribirLinea(TablaParametros[r]);
    f.EscribirLinea(AjustesBusqueda.Desplazamiento + "  " + AjustesBusqueda.Perturbacion);
    const TTablaClases* t = TablaClasesDeFila(r);
    if (!t) return;
    f.EscribirLinea("--Clases " + CampoCientificoEstadistica(t->ClaseMaxima, 6));
    f.EscribirLinea("  Total  " + CampoCientificoEstadistica(t->SumaPesos, 6));
    // A row without positive weight divides by 1, which avoids a division by zero in the share
    // column.
    double divisor = t->SumaPesos > 0 ? t->SumaPesos : 1.0;
    // The clamp keeps the loop inside Bins; an empty table has ClaseMaxima 0 and still lists class
    // 0.
    long long ultima = std::clamp<long long>(Round(t->ClaseMaxima), -1, MaxClaseTabla);
    for (long long c = 0; c <= ultima; ++c)
        f.EscribirLinea(CampoEntero(c, 4) + Fijo(t->Bins[c], 6, 0) + Fijo(t->Bins[c] / divisor, 9, 5));
    f.EscribirLinea("");
    f.EscribirLinea("--Distribución en 360 clases"_cp);
    // Stands in for a row without a distribution, so that its section is still listed, with zeros.
    TDistribucion360 vacia;
    const TDistribucion360* d = DistribucionDeFila(r);
    if (!d) d = &vacia;
    // Expected entries per degree under an even spread: 720 entries give 2.00. The last column is
    // each bin minus this, which compares like with like only once the bins have been scaled to
    // add up to N.
    double media = d->N / 360.0;
    f.EscribirLinea("  Total  " + CampoCientificoEstadistica(d->N, 10) + "  media " + Fijo(media, 9, 2));
    for (int c = 0; c <= 360; ++c)
        f.EscribirLinea(CampoEntero(c, 4) + CampoCientificoEstadistica(d->Bins[c], 6) +
                        Fijo(d->Bins[c] - media, 9, 2));
}

}  // namespace

void EscribirEstadistica() {
    // Returns before the writer is opened, so an existing stat.zil is left alone when no row is in
    // use.
    if (FilaFinal < FilaInicial) return;
    int nv = std::clamp(NumVariables, 0, MaxVariables);
    EscritorTexto f(RutaDe1252("stat.zil"));
    for (int r = std::max(FilaInicial, 1); r <= std::min(FilaFinal, MaxFilasEstadistica); ++r) SeccionFila(f, r);

    if (FichasIlegibles > 0) {
        f.EscribirLinea("");
        f.EscribirLinea("--" + TextoFichasIlegibles());
    }
    f.EscribirLinea("");
    f.EscribirLinea("--ANOVA variables por indivíduo"_cp);
    std::array<float, MaxVariables + 1> minimo, maximo;
    // The start values lie beyond ordinary data so that the first individual replaces them; with
    // no individuals they remain as the extremes.
    minimo.fill(1e31f);
    maximo.fill(-1e31f);
    for (int i = 1; i <= NumIndividuos; ++i) {
        std::string linea;
        for (int j = 1; j <= nv; ++j) {
            float v = std::size_t(i) < ValoresIndividuo[j].size() ? ValoresIndividuo[j][i] : 0.0f;
            linea += Fijo(v, 7, 2);
            minimo[j] = std::min(minimo[j], v);
            maximo[j] = std::max(maximo[j], v);
        }
        f.EscribirLinea(linea);
    }
    std::string lineaMin, lineaMax;
    for (int j = 1; j <= nv; ++j) {
        lineaMin += Fijo(minimo[j], 7, 2);
        lineaMax += Fijo(maximo[j], 7, 2);
    }
    f.EscribirLinea("--Mínimos "_cp);
    f.EscribirLinea(lineaMin);
    f.EscribirLinea("--Máximos "_cp);
    f.EscribirLinea(lineaMax);
    if (IndividuosOmitidos > 0)
        f.EscribirLinea("--Individuos no guardados (más de 16000) "_cp + CampoEntero(IndividuosOmitidos, 7));

    if (NumIndividuos >= 2) {
        std::int32_t cuenta = 0;
        // The last variable acts as the filter: an individual whose value there lies outside
        // -999..999 enters neither the means nor the covariances. The results stay in the globals
        // Medias and Covarianza.
        Covarianzas(nv, cuenta, Medias, -999.0, 999.0, Covarianza);
        f.EscribirLinea("");
        f.EscribirLinea("--ANOVA correlaciones cruzadas");
        f.EscribirLinea("");
        f.EscribirLinea(CampoEntero(NumIndividuos, 7));
        f.EscribirLinea("");
        std::string medias;
        for (int j = 1; j <= nv; ++j) medias += Fijo(Medias[j], 9, 2);
        f.EscribirLinea(medias);
        f.EscribirLinea("");
        for (int j = 1; j <= nv; ++j) {
            std::string linea;
            for (int k = 1; k <= nv; ++k) linea += Fijo(Covarianza[j][k], 9, 2);
            f.EscribirLinea(linea);
        }
    }
    f.EscribirLinea("");
    // Closing is checked before the notice about omitted individuals, so a failed write throws and
    // that message is not shown.
    if (!f.Cerrar()) throw std::runtime_error("No se ha podido escribir stat.zil");

    if (IndividuosOmitidos > 0)
        Plataforma().Mensaje("La estadística guarda 16000 individuos; "_cp + std::to_string(IndividuosOmitidos) +
                                 " más no caben y no entran en el análisis de varianza de stat.zil."_cp,
                             TipoMensaje::Aviso, mbOK);
}

std::string TextoFichasIlegibles() {
    return FichasIlegibles > 0 ? "fichas ilegibles: " + std::to_string(FichasIlegibles) : std::string();
}

double LongitudDeCirculo(int fila) { return FilaValida(fila) ? LongitudesCirculo[fila] : 360.0; }

void LimpiarTablaPares(TTablaPares& a, TTablaPares& b, double& total) {
    a.Limpiar();
    b = a;
    total = 0;
}

void ClasificarEnRejilla(TTablaPares& a, TTablaPares& b, std::int32_t& clases, double u, double v, double peso1,
                         double peso2, double& total) {
    // Truncation goes toward zero: 12 classes with u = 0.49 give 5.88 and cell 5, and a product of
    // -0.5 falls in cell 0.
    long double x = std::trunc(static_cast<long double>(clases) * u);
    long double y = std::trunc(static_cast<long double>(clases) * v);
    // Written as a negated range test so that NaN, which fails every comparison, is rejected too,
    // and done before the casts to int and before either table changes.
    if (!(x >= MinIndicePares && x <= MaxIndicePares && y >= MinIndicePares && y <= MaxIndicePares))
        throw ErrorEstadistica("Clase fuera de la rejilla (-2..124)."_cp);
    // Each weight is rounded before it is added, so fractions do not build up: three weights of
    // 0.4 add nothing.
    a(int(x), int(y)) += std::int32_t(Round(peso1));
    b(int(x), int(y)) += std::int32_t(Round(peso2));
    // Uses the same rounded weight as b, so after LimpiarTablaPares the total matches the sum of
    // b's cells.
    total += double(Round(peso2));
}

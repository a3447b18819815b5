/*
 * Loads a series of integer samples for wave analysis, with the source and the processing chosen
 * by words tested through EnGuante. CargarSerieOndas publishes a local context through
 * ContextoOndas, calls one source loader, then filters, trims, adds noise, sets the analysis
 * limits and copies the count and days out. The helpers work on that context and on the globals
 * here; limits, title and marks outlive the call, the context does not. Samples lie at 1..n, and
 * smoothing also fills the places just outside them.
 */
#include "signal/fuentesondas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "foundations/estadoinicial.h"
#include "foundations/guante.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "platform/aleatorio.h"
#include "platform/texto1252.h"
#include "signal/lectoresindices.h"
#include "signal/lectorestexto.h"
#include "signal/senalesprueba.h"

// Not owned: it points at a local of CargarSerieOndas during a load, and Contexto throws while it
// is null.
TContextoCarga* ContextoOndas = nullptr;

std::int32_t MuestrasOndas = 0;
std::int32_t DecimacionOndas = 1;
double IntervaloMuestra = 1.0;
double UnidadFrecuencia = 1.0;
double FactorEscalaOndas = 1.0;
double DiasAnioOndas = 365.0;
bool EjeEnTiempo = true;
bool SerieSuavizada = false;
bool OndasComplejas = false;
bool OndasGauss = false;
bool OndasVoz = false;
bool OndasRuido = false;
bool OndasPorosas = false;
bool RuidoGrueso = false;
bool SoloRuido = false;
bool MarcarHuecosBZ9 = false;
double LimiteOndas1 = 0, LimiteOndas2 = 0;
double LimiteOndas1Guardado = 0, LimiteOndas2Guardado = 0;
std::int32_t ModoLimitesOndas = 1;
std::string TituloSerie;
TMarcasSerie MarcasSerie;

namespace {


// Saturating conversion, since casting a value outside the 32-bit range is undefined: 3e9 becomes
// 2147483647. The negated test sends NaN to the minimum.
std::int32_t A32(long double v) {
    if (!(v > std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    if (!(v < std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

TContextoCarga& Contexto() {
    if (!ContextoOndas) throw std::logic_error("Fuente de series sin contexto de carga");
    return *ContextoOndas;
}

// Takes the first table line that contains the key and "=" at whatever place, and returns the rest
// of that line trimmed. hallado tells a key with an empty value from a missing key.
std::string RestoTrasClave(const std::string& clave, bool& hallado) {
    hallado = false;
    const std::string buscada = clave + "=";
    for (int l = 1; l <= MaxLineasParametros; ++l) {
        const std::string& linea = TablaParametros[l];
        const std::size_t p = linea.find(buscada);
        if (p == std::string::npos) continue;
        hallado = true;
        return Recortar(linea.substr(p + buscada.size()));
    }
    return {};
}

}  // namespace

std::int32_t& MuestraOndas(TSerieOndas& b, long long i) {
    // Index 0 is accepted because it is the edge place before the first sample.
    if (i < 0 || i > CapacidadOndas) throw std::out_of_range("Muestra fuera de la serie: "_cp + std::to_string(i));
    return b[static_cast<std::size_t>(i)];
}

double LeerValorRealParametro(const std::string& clave, double defecto) {
    bool hallado = false;
    const std::string resto = RestoTrasClave(clave, hallado);
    return hallado ? TextoAReal(resto, defecto) : defecto;
}

int LeerValorEnteroParametro(const std::string& clave, int defecto) {
    bool hallado = false;
    const std::string resto = RestoTrasClave(clave, hallado);
    return hallado ? TextoAEntero(resto, defecto) : defecto;
}

void AnadirMarcaSerie(const std::string& etiqueta, std::int32_t posicion) {
    // When the list is full the count stays and the last mark is overwritten, so the newest mark
    // is kept at the cost of the one before.
    if (MarcasSerie.Cuenta < MaxMarcasSerie) ++MarcasSerie.Cuenta;
    if (MarcasSerie.Cuenta < 1) MarcasSerie.Cuenta = 1;
    MarcasSerie.Etiquetas[MarcasSerie.Cuenta] = etiqueta.substr(0, 36);
    MarcasSerie.Posiciones[MarcasSerie.Cuenta] = posicion;
}

void IniciarFuenteOndas() {
    TContextoCarga& c = Contexto();
    IntervaloMuestra = 1.0;
    c.DiaInicio = 0.0;
    c.DiaFin = 365.2422;
    FactorEscalaOndas = 1.0;
    MarcarHuecosBZ9 = EnGuante("BZ9");
    if (c.Principal) c.Principal->fill(0);
    if (c.Segundo) c.Segundo->fill(0);
    if (c.Cuentas) c.Cuentas->fill(0);
    // The list starts with an unlabelled mark at sample 1, so marks added later begin at entry 2.
    MarcasSerie.Cuenta = 1;
    MarcasSerie.Etiquetas[1].clear();
    MarcasSerie.Posiciones[1] = 1;
}

// Repeated moving average on integers. Samples are multiplied by escala first, so that rounding in
// the passes costs less, and the last loop divides it out again and applies factor. A large escala
// can saturate big samples in A32.
void SuavizarSerie(TSerieOndas& b, int n, int ventana, int pasadas, int escala, double factor) {
    if (ContextoOndas) ContextoOndas->EscalaSuavizado = escala;
    SerieSuavizada = true;
    n = std::clamp(n, 0, CapacidadOndas);
    if (n == 0) return;
    // Copies the end samples to the places just outside the series, leaving out the upper one when
    // the series fills the buffer.
    const auto Relleno = [&] {
        b[0] = b[1];
        if (n + 1 <= CapacidadOndas) b[n + 1] = b[n];
    };
    for (int i = 1; i <= n; ++i) b[i] = A32(static_cast<long double>(b[i]) * escala);
    Relleno();
    const int w = std::max(1, ventana);
    // An odd window is centred, an even one reaches one further back: w = 5 covers k - 2 to k + 2,
    // w = 4 covers k - 2 to k + 1.
    const int medio = w / 2;
    // A pass must read the values as they stood before it, while b is being overwritten, so it
    // works from this copy.
    auto t = std::make_unique<TSerieOndas>();
    for (int p = 0; p < pasadas; ++p) {
        *t = b;
        // Window j in [k - medio, k - medio + w - 1], only 1..n counted; the sum runs.
        long long suma = 0;
        // Near the ends fewer samples fall in the window; dividing by the number present keeps the
        // edges from being pulled towards zero.
        int contados = 0;
        const int primero = 1 - medio;
        // Only the places inside 1..n count, so only those are visited (a
        // window of millions costs no more than the series).
        const long long ultimo = std::min<long long>(primero + static_cast<long long>(w) - 1, n);
        for (long long j = std::max(primero, 1); j <= ultimo; ++j) suma += (*t)[j], ++contados;
        for (int k = 1; k <= n; ++k) {
            if (k > 1) {
                // Moving on by one drops the first place of the old window and adds the last of
                // the new: for w = 5 and k = 4, place 1 leaves and 6 enters. This keeps the cost
                // of a pass independent of the window.
                const int sale = k - 1 - medio, entra = k - medio + w - 1;
                if (sale >= 1 && sale <= n) suma -= (*t)[sale], --contados;
                if (entra >= 1 && entra <= n) suma += (*t)[entra], ++contados;
            }
            b[k] = contados > 0 ? A32(Round(static_cast<long double>(suma) / contados)) : 0;
        }
    }
    // Avoids a division by zero; with escala 0 the samples have already become 0.
    const double s = escala != 0 ? escala : 1;
    for (int i = 1; i <= n; ++i) b[i] = A32(Round(static_cast<long double>(b[i]) * factor / s));
    Relleno();
}

// Subtracts the smoothed series from a copy of the original, leaving the fast variations: a sample
// of 100 whose smoothed value is 80 becomes 20. The scale is the one the context holds, or 1
// without a context.
void FiltrarPasoAlto(TSerieOndas& b, int n, int ventana, int pasadas) {
    n = std::clamp(n, 0, CapacidadOndas);
    auto t = std::make_unique<TSerieOndas>(b);
    const int escala = ContextoOndas ? ContextoOndas->EscalaSuavizado : 1;
    SuavizarSerie(b, n, ventana, pasadas, escala, 1.0);
    for (int i = 1; i <= n; ++i) b[i] = A32(static_cast<long double>((*t)[i]) - b[i]);
}

void RecortarBordesSerie(int h, std::int32_t& n) {
    TContextoCarga& c = Contexto();
    // With n = 1000 and h = 366, 268 samples remain and old sample 367 becomes sample 1. Copying
    // upwards is correct because the source lies ahead of the destination.
    const int m = std::min(n, CapacidadOndas) - 2 * h;
    if (m > 0) {
        for (int i = 1; i <= m; ++i) {
            (*c.Principal)[i] = (*c.Principal)[h + i];
            if (c.Segundo) (*c.Segundo)[i] = (*c.Segundo)[h + i];
        }
    }
    // A series no longer than both margins comes out empty.
    n = std::max(0, n - 2 * h);
    // Marks move with the samples, so they still point at the same data after the shift.
    for (int k = 1; k <= MarcasSerie.Cuenta; ++k) MarcasSerie.Posiciones[k] -= h;
    c.DiaInicio += h;
    c.DiaFin -= h;
}

// Replaces the samples by random ones whose size follows the old absolute values, optionally
// smoothed; the old signs are lost.
void AnadirRuidoModulado(TSerieOndas& b, int n) {
    n = std::clamp(n, 0, CapacidadOndas);
    auto t = std::make_unique<TSerieOndas>();
    t->fill(0);
    // The absolute value of the smallest 32-bit integer does not fit in 32 bits, so the largest
    // one stands in for it.
    for (int i = 1; i <= n; ++i) (*t)[i] = b[i] == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : std::abs(b[i]);
    const int escala = ContextoOndas ? ContextoOndas->EscalaSuavizado : 1;
    const struct {
        const char* palabra;
        int ventana;
    } pasos[] = {{"RNv", 122}, {"RNw", 91}, {"RNx", 61}, {"RNy", 31}};
    // Matching words apply one after another, so several of them smooth the envelope further.
    for (const auto& p : pasos)
        if (EnGuante(p.palabra)) SuavizarSerie(*t, n, p.ventana, 8, escala, 1.0);
    // The random factor is mapped so that 0.5 gives 0: a draw of 0.75 on an envelope of 100 yields
    // 50.
    for (int i = 1; i <= n; ++i) b[i] = A32(Round((2.0L * Random() - 1.0L) * (*t)[i]));
}

// Turns sums into means held in tenths: a sum of 46 over 4 values becomes 115. Places without
// values become 0, and the context must have its count buffer.
void PromediarPorCuentas() {
    TContextoCarga& c = Contexto();
    for (int i = 0; i <= CapacidadOndas; ++i) {
        const std::int32_t k = (*c.Cuentas)[i];
        (*c.Principal)[i] = k != 0 ? A32(Round(static_cast<long double>((*c.Principal)[i]) * 10 / k)) : 0;
    }
}

void CargarSerieOndas(const TRegistroNatal& registro, TEfemerides& carta, TSerieOndas& principal, double diaInicio,
                      TSerieOndas& segundo, std::int32_t& numMuestras, double& diaInicioSal, double& diaFinSal) {
    TContextoCarga contexto;
    contexto.Principal = &principal;
    contexto.Segundo = &segundo;
    contexto.Cuentas = std::make_unique<TSerieOndas>();
    contexto.Registro = registro;
    // The copy is cut from the links of the original, so following them from the context leads
    // nowhere.
    contexto.Registro.Anterior = contexto.Registro.Siguiente = nullptr;
    contexto.Carta = &carta;
    TContextoCarga* anterior = ContextoOndas;
    ContextoOndas = &contexto;
    // Restores the previous context on leaving, also when a loader throws; otherwise the global
    // would point at a dead local. Being declared after contexto, it is destroyed first.
    struct Restaurar {
        TContextoCarga* anterior;
        ~Restaurar() { ContextoOndas = anterior; }
    } restaurar{anterior};

    // 1-2. Reset and requested count.
    IniciarFuenteOndas();  // start day out 0, end day out 365.2422 until a source sets them
    double inicio = diaInicio;
    // The scale is in units of 10,000 samples: the text 0.2048 asks for 2048.
    const long double pedido = Round(static_cast<long double>(TextoAReal(EscalaOndas, 2048)) * 10000.0L);

    // 3. Filter: a later word replaces an earlier one ("filterx" also holds "filter").
    int pasadas = 0, ventana = 183;
    const struct {
        const char* palabra;
        int pasadas, ventana;
    } filtros[] = {{"filter", 4, 183}, {"filterx", 8, 183}, {"filtery", 10, 122}, {"filterf", 8, 122},
                   {"filterg", 8, 91},  {"filterh", 8, 61}};
    for (const auto& f : filtros)
        if (EnGuante(f.palabra)) pasadas = f.pasadas, ventana = f.ventana;
    // Margin spoiled by the filter. The spread of repeated averages grows with the square root of
    // the passes: "filter" gives 2 * 183 = 366, "filtery" about 386.
    const int h = pasadas > 0 ? static_cast<int>(Round(std::sqrt(static_cast<double>(pasadas)) * ventana)) : 0;
    // Loading starts h earlier and asks for 2h more samples, so trimming both margins leaves the
    // span requested: 2048 with h = 366 loads 2780.
    inicio -= h;
    // The buffers hold CapacidadOndas samples: a longer request is cut to it.
    long double conMargen = pedido + 2.0L * h;
    if (conMargen > CapacidadOndas) {
        conMargen = CapacidadOndas;
        contexto.Recortada = true;
    }
    // A negative request becomes an empty one.
    MuestrasOndas = static_cast<std::int32_t>(std::max<long double>(conMargen, 0));

    // 4. Switches.
    SerieSuavizada = false;
    OndasPorosas = EnGuante("porous");
    OndasRuido = EnGuante("noise");
    SoloRuido = EnGuante("noiseonly");
    RuidoGrueso = EnGuante("coarsenoise");
    OndasComplejas = EnGuante("cmplx");
    OndasGauss = EnGuante("gauss");
    OndasVoz = EnGuante("voice");

    // 5. Source letter, a later match replacing an earlier one.
    char fuente = ' ';
    // The order of the table decides between several words: with "month" and "wind" both present,
    // the source is W. With none present the letter stays blank and the daily series is loaded.
    const struct {
        const char* palabra;
        char letra;
    } fuentes[] = {{"voice", 'V'}, {"month", 'M'}, {"kpap", 'K'}, {"dstp", 'D'}, {"wind", 'W'},
                   {"diff", 'E'},  {"pere", 'P'},  {"iers", 'I'}, {"qrxerr", 'J'}};
    for (const auto& f : fuentes)
        if (EnGuante(f.palabra)) fuente = f.letra;

    // 6. Index resolution.
    int r = 1;
    if (PeriodoTransitos.find("kpap4") != std::string::npos) r = 4;
    if (PeriodoTransitos.find("kpap8") != std::string::npos) r = 8;

    // 7. The source. The text files named after the record are bare names in
    // the working folder (the readers reduce them).
    contexto.NumMuestras = 0;
    // Some sources are handed this local, which is copied back to MuestrasOndas after the call;
    // the others are handed the global itself.
    int muestras = MuestrasOndas;
    switch (fuente) {
    case 'E': CargarSerieHaroscil("haroscil.txt", muestras); MuestrasOndas = muestras; break;
    case 'P': CargarSeriePsiCos2("psi_cos2.txt", muestras); MuestrasOndas = muestras; break;
    case 'I': CargarSerieIers(registro.Nombre + ".txt", muestras); MuestrasOndas = muestras; break;
    case 'J': CargarSerieErrores(registro.Nombre + ".txt", muestras); MuestrasOndas = muestras; break;
    case 'V':
        if (Trunc(ArmonicoActual) >= 99) TituloSerie = registro.Nombre + ".WAV";
        CargarSerieVoz(MuestrasOndas);
        break;
    case 'D': CargarSerieDst(r, MuestrasOndas, inicio); break;
    case 'K': CargarSerieKpAp(r, MuestrasOndas, inicio); break;
    case 'W': CargarSerieViento(r, MuestrasOndas, inicio); break;
    case 'M': CargarManchasMensuales(MuestrasOndas, inicio); break;
    case ' ': {
        CargarManchasDiarias(static_cast<int>(Round(1000.0L * EdadDirecciones)), muestras, inicio);
        MuestrasOndas = muestras;
        break;
    }
    default: break;
    }

    // 8. High-pass filter and trimming of the spoiled margins.
    if (h > 0) {
        // Filtering uses the count in the context rather than the one requested, because a source
        // may hold less.
        MuestrasOndas = contexto.NumMuestras;
        FiltrarPasoAlto(principal, MuestrasOndas, ventana, pasadas);
        FiltrarPasoAlto(segundo, MuestrasOndas, ventana, pasadas);
        // Trimming waits for both filters, since it shifts the two buffers together and removes
        // the margins whose windows were incomplete.
        RecortarBordesSerie(h, MuestrasOndas);
        contexto.NumMuestras = MuestrasOndas;
    }

    // 9. Modulated noise and the logistic map.
    if (EnGuante("RN")) {
        // Runs after trimming, so the noise follows the filtered series where a filter was asked
        // for.
        AnadirRuidoModulado(principal, contexto.NumMuestras);
        AnadirRuidoModulado(segundo, contexto.NumMuestras);
    }
    if (EnGuante("logis")) GenerarMapaLogistico(principal, contexto.NumMuestras);

    // 10. Analysis limits from the fractional parts of H and W. A zero fraction
    // (whole harmonics, the defaults) asks for no limit on its side: then H's
    // longest period sets no lower frequency limit (0) and W's shortest period
    // no upper one (SinLimiteOndas); the analysis' floor and cap apply instead.
    const double fH = Frac(ArmonicoActual), fW = Frac(Subarmonico);
    if (!EnGuante("freq")) {
        // Fractions stand for periods in steps of 0.0001, and the limits are cycles in the whole
        // series. With interval 1 and 2000 samples, a W fraction of 0.0010 is period 10 and gives
        // an upper limit of 200.
        const double pw = fW * 10000.0 / IntervaloMuestra;
        const double ph = fH * 10000.0 / IntervaloMuestra;
        LimiteOndas2 = pw != 0 ? MuestrasOndas / IntervaloMuestra / pw : SinLimiteOndas;
        LimiteOndas1 = ph != 0 ? MuestrasOndas / IntervaloMuestra / ph : 0.0;
        ModoLimitesOndas = 1;
    } else {
        // Here the fractions are the limits themselves, so the roles of H and W are exchanged: W
        // 0.0010 and H 0.0250 give 10 to 250. In the other branch W's short period sets the upper
        // limit.
        IntervaloMuestra = 1.0;
        LimiteOndas1 = fW * 10000.0;
        LimiteOndas2 = fH * 10000.0;
        ModoLimitesOndas = 2;
    }

    // 11. Closing mark.
    AnadirMarcaSerie("", contexto.NumMuestras);

    // 12. Invented signals.
    if (ArmonicoActual >= 30 && ArmonicoActual < 99)
        GenerarSenalInventada(static_cast<int>(Round(ArmonicoActual - 30)), contexto.NumMuestras);

    if (contexto.Recortada) {
        const std::string aviso = " (recortada)";
        // The suffix takes 12 of the 36 characters, so the title keeps its first 24. It is added
        // here, after the source has run, because a title set during loading would overwrite it.
        TituloSerie = TituloSerie.substr(0, 36 - aviso.size()) + aviso;
    }
    // 13. Saved limits.
    LimiteOndas1Guardado = LimiteOndas1;
    LimiteOndas2Guardado = LimiteOndas2;
    // The results are copied out while the context is still alive; it ends with this function.
    numMuestras = contexto.NumMuestras;
    diaInicioSal = contexto.DiaInicio;
    diaFinSal = contexto.DiaFin;
}

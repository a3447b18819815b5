// Speed of the wave map inside a page: the default screen analysis (128 rows
// by 256 columns, power mode, geometric rows) of one 7000-sample slot, with
// the row measures and divisors; and the same map drawn on the recording canvas.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "platform/lienzo_grabador.h"
#include "signal/elementoondas.h"
#include "signal/mapaondas.h"
#include "signal/ondasrejilla.h"

namespace {

// The element returned keeps a pointer to d, so the caller's device must outlive it.
TElementoOndas ElementoDeBanco(TDispositivo& d) {
    TElementoOndas e;
    e.Dispositivo = &d;
    e.Izquierda = 20;
    e.Arriba = 20;
    e.Ancho = 1000;
    e.Alto = 800;
    e.N = 7000;
    e.Registro.Lugares[0].Lugar = "Madrid";
    TSlotOndas s;
    s.Principal = std::make_unique<TSerieOndas>();
    s.Segundo = std::make_unique<TSerieOndas>();
    s.Principal->fill(0);
    s.Segundo->fill(0);
    // Samples start at index 1; index 0 and those past 7000 stay zero. The two cosines have
    // periods of 27.3 and 365.25 samples, about 256 and 19 cycles over the series, and their sum
    // stays within 1400 either side of zero before rounding.
    for (int k = 1; k <= 7000; ++k)
        (*s.Principal)[k] = static_cast<std::int32_t>(std::lround(1000 * std::cos(2 * std::numbers::pi * k / 27.3) +
                                                                  400 * std::cos(2 * std::numbers::pi * k / 365.25)));
    // The slot owns its buffers through unique_ptr, so it can be moved but not copied; s is empty
    // afterwards.
    e.Slots.push_back(std::move(s));
    return e;
}

}  // namespace

static void BM_RejillaOndasPantalla(benchmark::State& state) {
    LienzoGrabador lienzo(1200, 1000, 96);
    TDispositivo d;
    d.Lienzo = &lienzo;
    d.EsPantalla = 1;
    // Both globals outlive a benchmark, so they are set here rather than relied on, and the
    // frequency unit goes back to 1 at the end.
    TextoGuante.clear();
    UnidadFrecuencia = 7000;
    TElementoOndas e = ElementoDeBanco(d);
    for (auto _ : state) {
        // A new grid each round, so that the analysis never meets results already filled in. The
        // measures and the gains work on what CalcularRejillaOndas leaves in r, so they come after
        // it.
        TRejillaOndas r;
        r.A = LeerAjustesOndas(e.Registro, d, e.N);
        r.n = e.N;
        r.Wc = 100;
        r.N = 1;
        r.Fmin = 2;
        r.Fmax = 1000;
        CalcularRejillaOndas(r, e, nullptr);
        MedirResultadosOndas(r);
        GananciasColumnas(r);
        benchmark::DoNotOptimize(r.Gm);
    }
    UnidadFrecuencia = 1;
}
BENCHMARK(BM_RejillaOndasPantalla)->Unit(benchmark::kMillisecond);

static void BM_DibujoMapaOndas(benchmark::State& state) {
    LienzoGrabador lienzo(1200, 1000, 96);
    TDispositivo d;
    d.Lienzo = &lienzo;
    d.EsPantalla = 1;
    d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
    // It has to be a named object: a temporary would be destroyed at the end of this line, before
    // any drawing.
    ConservarDispositivo vigente(d);
    TextoGuante = "-jsu";
    UnidadFrecuencia = 7000;
    TElementoOndas e = ElementoDeBanco(d);
    // The analysis is done once, outside the loop, so that only the drawing and the copy of the
    // grid are timed.
    TRejillaOndas base;
    base.A = LeerAjustesOndas(e.Registro, d, e.N);
    base.n = e.N;
    base.Wc = 100;
    base.N = 1;
    base.Fmin = 2;
    base.Fmax = 1000;
    CalcularRejillaOndas(base, e, nullptr);
    MedirResultadosOndas(base);
    PrepararNivelesContorno(1.0);
    GananciasColumnas(base);
    for (auto _ : state) {
        // Each round draws from its own copy, so anything the drawing changes in r cannot reach
        // the next round.
        TRejillaOndas r = base;
        lienzo.Limpiar();
        DibujarMapaOndas(r, e);
        benchmark::DoNotOptimize(lienzo.Llamadas.size());
    }
    // Leaves the shared option text and unit at neutral values for whichever benchmark runs next.
    TextoGuante.clear();
    UnidadFrecuencia = 1;
}
BENCHMARK(BM_DibujoMapaOndas)->Unit(benchmark::kMillisecond);

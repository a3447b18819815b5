// One month calendar as a page draws it: 31 days of 85 Moon samples against
// six planets (up to 18,445 longitude requests) on a 1280 x 960 bitmap. It
// runs inside the page: budget under 2 s.
#include <benchmark/benchmark.h>

#include "astronomy/carta.h"
#include "foundations/calendario.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "platform/fabricalienzos.h"
#include "sky/calendariomensual.h"

namespace {

void BM_CalendarioMensual(benchmark::State& estado) {
    AsegurarAplicacionQt();
    FijarValoresIniciales();
    if (!EfemeridesAuxiliar) CrearCartasCompartidas();
    auto imagen = CrearLienzoImagen(1280, 960, 96);
    TDispositivo d;
    PrepararDispositivoMapaBits(d, *imagen, 1280, 960, 96);
    d.ModoColor = 2;
    DispositivoActual = d;
    TCarta carta;
    carta.FijarLugar(0, 40.4, -3.7);
    carta.FijarFecha(FechaANumeroDia(2026, 1, 15, 12, 0, 0));
    for (auto _ : estado) {
        imagen->Limpiar();
        DibujarCalendarioMensual(d, carta, "", 0, 0, 1280, 960);
    }
}
BENCHMARK(BM_CalendarioMensual)->Unit(benchmark::kMillisecond);

}  // namespace

// The time of a whole chart page: the program started once as its executable
// starts it (headless), the birth record in the main window's fields and the
// "*Carta natal" design chosen; then each iteration runs the page as a
// recalculation does: the charts of the page computed from the records, the
// wheel, its texts and the header drawn on an 800 x 800 bitmap.
#include <benchmark/benchmark.h>

#include <QLineEdit>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "app/instalar.h"
#include "astronomy/carga.h"
#include "astronomy/carta.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "platform/archivos.h"
#include "platform/lienzo_grabador.h"
#include "platform/fabricalienzos.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"
#include "scenes3d/models/libra.h"
#include "shell/disenos.h"
#include "shell/interprete.h"
#include "shell/principal.h"
#include "shell/recalculo.h"
#include "shell/ventanas/TForm1.h"
#include "shell/ventanas/arranque.h"
#include "bench/comun/carpeta_trabajo.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLado = 800;

class ProgramaIniciado {
public:
    ProgramaIniciado() {
        AsegurarAplicacionQt();
        const fs::path datos = carpeta_.InstalarArchivosDelPrograma();
        // No font notice: it was confirmed on an earlier start.
        EscribirArchivoSeguro("ta_chan.zil", "installed\r\n");

        servicios_.AhoraFijo = 1718000000;
        anteriores_ = InstalarServicios(&servicios_);
        InstalarSubsistemas();
        CarpetaDatosArranque = datos.string() + "/";
        IniciarUnidades();
        TForm1* f = CrearVentanas();
        f->Nombre->setText("Prueba");
        f->Fecha->setText("15/6/1980");
        f->Hora->setText("14:30");
        f->DifHGMT->setText("-2:00");
        f->Lugar->setText("Madrid");
        f->Latitud->setText("40:25 N");
        f->Longitud->setText("3:42 W");
        LeerFichaDeFormulario(*RegistroActual);
        if (!CargarDisenoScript(0, "*Carta natal", CarpetaDatos + "dibujos.scr", 255, TituloDisenoActual,
                                DisenoActual))
            throw std::runtime_error("the design \"*Carta natal\" is not in dibujos.scr");
    }

    ~ProgramaIniciado() {
        DestruirVentanas();
        CarpetaDatosArranque.clear();
        InstalarServicios(anteriores_);
    }

private:
    CarpetaBench carpeta_{"cartabel-app-bench-"};
    ServiciosGuionados servicios_;
    Servicios* anteriores_ = nullptr;
};

ProgramaIniciado& Programa() {
    static ProgramaIniciado programa;
    return programa;
}

void DibujarPaginaEn(Lienzo& lienzo) {
    TDispositivo d;
    PrepararDispositivoMapaBits(d, lienzo, kLado, kLado, 96);
    const TDispositivo antes = DispositivoActual;
    DispositivoActual = d;
    DibujarPaginaActual();
    DispositivoActual = antes;
}

// The whole page on the bitmap a saved page is drawn on.
void BM_PaginaCartaNatalEnMapaDeBits(benchmark::State& estado) {
    Programa();
    auto mapa = CrearLienzoImagen(kLado, kLado, 96);
    if (!mapa) {
        estado.SkipWithError("no bitmap");
        return;
    }
    for (auto _ : estado) DibujarPaginaEn(*mapa);
}
BENCHMARK(BM_PaginaCartaNatalEnMapaDeBits)->Unit(benchmark::kMillisecond);

// The same page on a canvas that only records the calls: computation and
// layout without the rasterising.
void BM_PaginaCartaNatalSinRasterizar(benchmark::State& estado) {
    Programa();
    LienzoGrabador lienzo(kLado, kLado, 96);
    for (auto _ : estado) {
        lienzo.Limpiar();
        DibujarPaginaEn(lienzo);
    }
    estado.counters["llamadas"] = double(lienzo.Llamadas.size());
}
BENCHMARK(BM_PaginaCartaNatalSinRasterizar)->Unit(benchmark::kMillisecond);

// The chart alone: the record read into a fresh chart and Sun to Pluto computed.
void BM_CartaDelRegistro(benchmark::State& estado) {
    Programa();
    for (auto _ : estado) {
        TCarta carta;
        CargarCartaDeRegistro(*RegistroActual, carta);
        double suma = 0;
        for (char letra : std::string("elhvmjsunp")) {
            TPosicion p;
            carta.PosicionPorCodigo(OpcionesCarta, std::string(1, letra), p);
            suma += p.Longitud;
        }
        benchmark::DoNotOptimize(suma);
    }
}
BENCHMARK(BM_CartaDelRegistro)->Unit(benchmark::kMicrosecond);

// Example page "Balanza y abanico armónicos" with its fan at the largest W
// the fan's bound allows: the balance and the fan written, then the three
// "kino" cells drawing them, once, on the saved page's bitmap. Measured whole
// with /usr/bin/time -v it must stay within about 10 s of CPU.
void BM_PaginaBalanzaAbanicoMayorW(benchmark::State& estado) {
    Programa();
    int w = 1;
    while (TriangulosAbanicos(w + 1, 1, "") <= double(TriangulosMaximosAbanico)) ++w;
    if (!CargarDisenoScript(0, "*Balanza y abanico armónicos (pesar, libra)"_cp, CarpetaDatos + "investigacion.scr",
                            255, TituloDisenoActual, DisenoActual)) {
        estado.SkipWithError("the design of the balance and fan is not in investigacion.scr");
        return;
    }
    // The fan's "ondaarm=" is the one just before "pesar".
    std::size_t pesar = 0;
    while (pesar < DisenoActual.size() && DisenoActual[pesar].rfind("pesar", 0) != 0) ++pesar;
    std::size_t onda = pesar;
    while (onda > 0 && DisenoActual[onda].rfind("ondaarm=", 0) != 0) --onda;
    if (pesar == DisenoActual.size() || onda == 0) {
        estado.SkipWithError("no \"ondaarm=\" before \"pesar\"");
        return;
    }
    DisenoActual[onda] = "ondaarm=" + std::to_string(w);
    auto mapa = CrearLienzoImagen(kLado, kLado, 96);
    for (auto _ : estado) {
        const auto inicio = std::chrono::steady_clock::now();
        DibujarPaginaEn(*mapa);
        estado.counters["s"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    }
    estado.counters["W"] = w;
    estado.counters["MB_abanico"] = double(fs::file_size("paipai.ptc")) / 1e6;
}
BENCHMARK(BM_PaginaBalanzaAbanicoMayorW)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

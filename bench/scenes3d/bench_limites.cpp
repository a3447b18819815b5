// The largest runs the limits of the plate, the spring nets, the swinging
// surfaces, the density map of random charts, the solar-system scene, the
// colour hologram and the balance's fan allow (and the viewer on that fan)
// at their default settings, each once: they must stay near 10 s (or run under
// a progress window that can cancel them) and far below 1 GB (measured whole
// with /usr/bin/time -v).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "astronomy/carta.h"
#include "chartdrawing/enlaces.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/vistas.h"
#include "platform/archivos.h"
#include "platform/bloquesparches.h"
#include "platform/fabricalienzos.h"
#include "scenes3d/models/constructoresred.h"
#include "scenes3d/models/libra.h"
#include "scenes3d/patches/parches.h"
#include "scenes3d/patches/superficies.h"
#include "scenes3d/patches/visorkino.h"
#include "bench/comun/carpeta_trabajo.h"
#include "scenes3d/models/placa.h"
#include "scenes3d/models/redelastica.h"
#include "scenes3d/models/vaivenes.h"
#include "scenes3d/raytracer/densidadazar.h"
#include "scenes3d/raytracer/escenasolar.h"
#include "scenes3d/raytracer/holograma.h"
#include "scenes3d/raytracer/poliedros.h"

namespace {

namespace fs = std::filesystem;

// A scratch working folder for the run, removed at its end.
struct Trabajo : CarpetaBench {
    explicit Trabajo(const std::string& nombre) : CarpetaBench(nombre) {
        FijarValoresIniciales();
        VaciarParametros();
    }
    ~Trabajo() { VaciarParametros(); }
};

// The largest grid (91 x 721 nodes, full ring) with the default 3 steps a
// block and the most blocks its patch bound allows (5 surfaces of 129 600
// patches, 0.65 million).
void BM_PlacaMayorPermitida(benchmark::State& estado) {
    Trabajo t("cartabel-placa-limite-");
    TAjustesPlaca a;
    a.Lugar = "todo";
    a.W = 90;
    a.H = 720;
    a.Sectores = 1;
    a.Bloques = int(LimitePlacaParches / (2 * 90 * 720));
    for (auto _ : estado) {
        const TPlaca p = EjecutarPlaca(a);
        if (p.Archivos.size() != std::size_t(a.Bloques)) estado.SkipWithError("placa rehusada");
    }
}
BENCHMARK(BM_PlacaMayorPermitida)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same grid with the most steps a block its node-step bound allows
// over those 5 blocks: the largest relaxation and writing a run may ask for.
void BM_PlacaMayorTrabajo(benchmark::State& estado) {
    Trabajo t("cartabel-placa-trabajo-");
    TAjustesPlaca a;
    a.Lugar = "todo";
    a.W = 90;
    a.H = 720;
    a.Sectores = 1;
    a.Bloques = int(LimitePlacaParches / (2 * 90 * 720));
    a.Pasos = int(LimitePlacaTrabajo / (91LL * 721 * a.Bloques));
    for (auto _ : estado) {
        const TPlaca p = EjecutarPlaca(a);
        if (p.Archivos.size() != std::size_t(a.Bloques)) estado.SkipWithError("placa rehusada");
    }
}
BENCHMARK(BM_PlacaMayorTrabajo)->Unit(benchmark::kMillisecond)->Iterations(1);

// "slast" on its own net: level 1 (20 triangles, run without a progress
// window) and level 5 (5120 triangles), relaxing or integrating
// ("gravitate"), each with the most skip steps ("armescala=") and the most
// steps of the frames the triangle-step bound allows.
void BM_RedMayorPermitida(benchmark::State& estado) {
    Trabajo t("cartabel-red-limite-");
    EscribirArchivoSeguro(t.Ruta() / "bucky.ptc", TextoBuckyPtc(ConstruirIcosaedro(1.0)));
    const int nivel = int(estado.range(0));
    const bool dinamico = estado.range(1) != 0;
    if (dinamico) AnadirLineaParametro("1", "gravitate");
    const long long s = LimiteRedTrabajo / (nivel == 1 ? 20 : 5120);
    for (auto _ : estado) {
        // Relaxing: one frame of s groups of one step; integrating: one group of s steps.
        const TRedElastica r = dinamico ? SimularRedElastica("", s, nivel, 0, 1, 0, int(s), 0.1)
                                        : SimularRedElastica("", s, nivel, s - 1, 1, 0, 1, 0.1);
        benchmark::DoNotOptimize(r.Pos.data());
    }
}
BENCHMARK(BM_RedMayorPermitida)
    ->Args({1, 0})
    ->Args({5, 0})
    ->Args({1, 1})
    ->Args({5, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The largest net the builders make within the patch bound: a torus of
// level 5 with a thin tube (20 x 10 000 ring steps, 400 000 triangles),
// every triangle drawn in both frames, with its 50 skip steps and 50 steps
// of the frame.
void BM_RedMayorTamano(benchmark::State& estado) {
    Trabajo t("cartabel-red-tamano-");
    AnadirLineaParametro("1", "donut rp=0.0015 cifra=1 diezmo=1");
    const long long s = LimiteRedTrabajo / 400000;
    for (auto _ : estado) {
        const TRedElastica r = SimularRedElastica("", s, 5, s - 1, 1, 0, 1, 0.1);
        if (r.Tri.size() != 400000) estado.SkipWithError("la red no tiene 400 000 triángulos");
    }
}
BENCHMARK(BM_RedMayorTamano)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same torus as a page asks for it ("edad=5", "donut rp=0.0001", the
// default mask and one step group): the longest time the progress window
// went without a word from the run (a repaint, a new gauge or caption, a
// question whether "Cancelar" was pressed), in seconds, as "hueco_s", and the
// caption then showing as the label. A press is heard at the next word.
class VistaReloj : public TVistaProgreso {
public:
    using Reloj = std::chrono::steady_clock;
    void Mostrar(const std::string& titulo) override {
        Mirar();
        titulo_ = titulo;
    }
    void Posicion(int) override { Mirar(); }
    void Atender() override { Mirar(); }
    void Ocultar() override { Mirar(); }
    double Mayor = 0;
    std::string Donde;

private:
    void Mirar() {
        const auto ahora = Reloj::now();
        const double hueco = std::chrono::duration<double>(ahora - ultimo_).count();
        if (hueco > Mayor) Mayor = hueco, Donde = titulo_;
        ultimo_ = ahora;
    }
    Reloj::time_point ultimo_ = Reloj::now();
    std::string titulo_;
};

void BM_RedToroEscuchaCancelar(benchmark::State& estado) {
    Trabajo t("cartabel-red-escucha-");
    AnadirLineaParametro("1", "donut rp=0.0001");
    for (auto _ : estado) {
        VistaReloj vista;
        TVistaProgreso* antes = VistaProgreso;
        VistaProgreso = &vista;
        const TRedElastica r = SimularRedElastica("", 0, 5, 0, 1, 0, 1, 0.1);
        VistaProgreso = antes;
        if (r.Tri.size() != 400000) estado.SkipWithError("la red no tiene 400 000 triángulos");
        estado.counters["hueco_s"] = vista.Mayor;
        estado.SetLabel(vista.Donde);
    }
}
BENCHMARK(BM_RedToroEscuchaCancelar)->Unit(benchmark::kMillisecond)->Iterations(1);

// The density map at its largest "ondaarm=": 500 000 random charts.
void BM_DensidadAzarMayorPermitida(benchmark::State& estado) {
    Trabajo t("cartabel-densidad-limite-");
    TCarta carta;
    for (auto _ : estado)
        benchmark::DoNotOptimize(CalcularDensidadAzar(carta, LimiteDensidadOndaArm, 1.0).CuentaMayor);
}
BENCHMARK(BM_DensidadAzarMayorPermitida)->Unit(benchmark::kMillisecond)->Iterations(1);

// "vaivenes" for one planet and harmonic 1: two membranes of 100 x 499
// cells and a marker, just under the 100 000 cells of one run.
void BM_VaivenesMayorPermitido(benchmark::State& estado) {
    Trabajo t("cartabel-vaiven-limite-");
    const std::string activos = ArmonicosActivosDibujo;
    ArmonicosActivosDibujo = "1";
    AnadirLineaParametro("1", "angular=100 radial=499");
    TValoresLibra v;
    for (auto _ : estado) benchmark::DoNotOptimize(GenerarVaivenes({{"l", 10, 2, 1}}, v).size());
    ArmonicosActivosDibujo = activos;
}
BENCHMARK(BM_VaivenesMayorPermitido)->Unit(benchmark::kMillisecond)->Iterations(1);

// "solaris" at its two bounds: one million positions of one body at age 0
// (Pluto, the costliest, geocentric or heliocentric with the Earth's
// position computed at each date as well), and the most positions at age 4
// (1280 triangles each) that the patch bound allows.
void BM_SolarisMayorPermitido(benchmark::State& estado) {
    Trabajo t("cartabel-solaris-limite-");
    GenerarPoliedrosInicio();
    const TOpcionesCarta opciones = OpcionesCarta;
    const std::string periodo = PeriodoTransitos;
    const double edad = EdadDirecciones;
    const int caso = int(estado.range(0));
    if (caso == 2) {
        EdadDirecciones = 4;
        const long long n = (LimiteSolarParches() - 720) / 1280;
        PeriodoTransitos = "1/1/2000:1:" + std::to_string(n - 1) + ":j";
    } else {
        EdadDirecciones = 0;
        OpcionesCarta.Helio = caso == 1 ? 1 : 0;
        PeriodoTransitos = "1/1/2000:0.01:" + std::to_string(LimiteSolarPosiciones - 1) + ":p";
    }
    for (auto _ : estado) {
        try {
            EscribirEscenaSolar(40, 0);
        } catch (const std::exception& e) {
            estado.SkipWithError(e.what());
        }
    }
    OpcionesCarta = opciones;
    PeriodoTransitos = periodo;
    EdadDirecciones = edad;
}
BENCHMARK(BM_SolarisMayorPermitido)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

// The colour hologram's layer at its largest supersampling: the shipped
// "angl45a.hol" (400 x 400 pixels, four sources), each pixel the mean of
// 32 x 32 samples.
void BM_HologramaMayorSubmuestreo(benchmark::State& estado) {
    Trabajo t("cartabel-holograma-limite-");
    fs::copy_file(fs::path(CARTABEL_DATA_DIR) / "trabajo" / "angl45a.hol", t.Ruta() / "angl45a.hol");
    const double sub = Subarmonico;
    Subarmonico = MaxSubmuestrasHolograma;
    for (auto _ : estado) {
        TImagenHolograma img;
        ReservarImagenHolograma(img);
        TCapaHolograma capa;
        CalcularCapaHolograma(img, capa, "angl45a.hol");
        benchmark::DoNotOptimize(img.Pixeles.data());
    }
    Subarmonico = sub;
}
BENCHMARK(BM_HologramaMayorSubmuestreo)->Unit(benchmark::kMillisecond)->Iterations(1);

// The balance's fan at its bound: the largest W the triangle bound allows
// with the default options (1200 W^2 triangles), streamed to "paipai.ptc";
// "hueco_s" is the longest time the progress window went without a word.
// Then "kino" reads and paints that file into an 800 x 800 bitmap, with its
// own longest gap.
int MayorWAbanico() {
    int w = 1;
    while (TriangulosAbanicos(w + 1, 1, "") <= double(TriangulosMaximosAbanico)) ++w;
    return w;
}

void BM_AbanicoMayorPermitido(benchmark::State& estado) {
    Trabajo t("cartabel-abanico-limite-");
    TValoresLibra v;
    v.W = MayorWAbanico();
    v.Edad = 30;
    for (auto _ : estado) {
        VistaReloj vista;
        TVistaProgreso* antes = VistaProgreso;
        VistaProgreso = &vista;
        const std::string nota = EscribirAbanicosLibra(7, 30, 2, v);
        VistaProgreso = antes;
        if (!nota.empty()) estado.SkipWithError(nota.c_str());
        estado.counters["triangulos"] = TriangulosAbanicos(v.W, 1, "");
        estado.counters["hueco_s"] = vista.Mayor;
        estado.counters["pixeles"] = EstadoKino().Pixeles;
        estado.counters["MB"] = double(fs::file_size(t.Ruta() / "paipai.ptc")) / 1e6;
        estado.SetLabel("W=" + std::to_string(int(v.W)) + " " + vista.Donde);
    }
}
BENCHMARK(BM_AbanicoMayorPermitido)->Unit(benchmark::kMillisecond)->Iterations(1);

// The crystal and pad files kino reads beside its patches.
void EscribirCristalYPad(const fs::path& carpeta) {
    EscribirArchivoSeguro(carpeta / "Xtal.Xtl", "1 0 0 0 Cristal\r\n");
    EscribirArchivoSeguro(carpeta / "ANOVA.PAD", "A\r\n1 1 1\r\n3\r\n0 1 0 0\r\n0 0 1 0\r\n0 0 0 1\r\n");
}

// kino on the patch file `archivo` of `carpeta` into an 800 x 800 bitmap,
// under a progress window that clocks the longest wait between its calls.
void MedirKino(benchmark::State& estado, const fs::path& carpeta, const char* archivo) {
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(800, 800, 96);
    TDispositivo d;
    PrepararDispositivoMapaBits(d, *imagen, 800, 800, 96);
    d.ModoColor = 2;
    DispositivoActual = d;
    for (auto _ : estado) {
        VistaReloj vista;
        TVistaProgreso* antes = VistaProgreso;
        VistaProgreso = &vista;
        // A scene past a bound is refused: the time to the refusal is measured.
        std::string rehusado;
        try {
            DibujarKino(archivo, "", 0, 0, 800, 800, d, 30.0, 40.0, 0.0, 1, 1, 1, 1.0);
        } catch (const ErrorLimite& e) {
            rehusado = e.what();
        }
        VistaProgreso = antes;
        estado.counters["parches"] = double(EstadoKino().Volcados);
        estado.counters["MB"] = double(fs::file_size(carpeta / archivo)) / 1e6;
        estado.counters["hueco_s"] = vista.Mayor;
        estado.counters["pixeles"] = EstadoKino().Pixeles;
        estado.SetLabel(rehusado.empty() ? vista.Donde : rehusado);
    }
}

void BM_KinoAbanicoMayorPermitido(benchmark::State& estado) {
    Trabajo t("cartabel-kino-abanico-");
    EscribirCristalYPad(t.Ruta());
    TValoresLibra v;
    v.W = MayorWAbanico();
    v.Edad = 30;
    if (!EscribirAbanicosLibra(7, 30, 2, v).empty()) estado.SkipWithError("abanico rehusado");
    MedirKino(estado, t.Ruta(), "paipai.ptc");
}
BENCHMARK(BM_KinoAbanicoMayorPermitido)->Unit(benchmark::kMillisecond)->Iterations(1);

// "kino" on the largest patch file it reads: a wavy sheet of shaded
// triangles written up to LimiteArchivoParches bytes (about 1.9 million
// patches), read, spooled, sorted and painted into an 800 x 800 bitmap.
void BM_KinoArchivoMayorPermitido(benchmark::State& estado) {
    Trabajo t("cartabel-kino-archivo-");
    EscribirCristalYPad(t.Ruta());
    {
        EscritorArchivoSeguro salida(t.Ruta() / "grande.ptc");
        TContextoEscritorParches ctx;
        ctx.Bloques.emplace(" Lamina ondulada");
        salida.Escribir(ctx.Bloques->Cabecera());
        ctx.Frente = {230, 180, 90};
        ctx.Dorso = {60, 90, 200};
        const int n = 2000;
        auto z = [](double x, double y) { return 0.3 * std::sin(3 * x) * std::cos(2 * y); };
        for (int i = 0; i < n * n && salida.Escritos() + 2000 < (long long)LimiteArchivoParches; ++i) {
            const double x0 = -2 + 4.0 * (i % n) / n, y0 = -2 + 4.0 * (i / n) / n, h = 4.0 / n;
            const TVector3 a{float(x0), float(y0), float(z(x0, y0))},
                b{float(x0 + h), float(y0), float(z(x0 + h, y0))},
                c{float(x0 + h), float(y0 + h), float(z(x0 + h, y0 + h))},
                d{float(x0), float(y0 + h), float(z(x0, y0 + h))};
            EscribirParche(false, 0, a, b, c, ctx);
            EscribirParche(false, 0, a, c, d, ctx);
            salida.Escribir(ctx.Salida);
            ctx.Salida.clear();
        }
        if (!salida.Cerrar()) estado.SkipWithError("grande.ptc sin escribir");
    }
    MedirKino(estado, t.Ruta(), "grande.ptc");
}
BENCHMARK(BM_KinoArchivoMayorPermitido)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same bytes in the shortest patches a file can hold (no name, one-digit
// colours and coordinates, LF line ends: 35 bytes, some 5.7 million patches),
// the most a file of the largest size asks the viewer to read and spool.
// Their depths spread over every bin, which all fill. Argument 0: each patch
// a point (its three vertices alike), the reading's cost; 1: triangles
// across the scene, refused for the pixels they would paint; 2: as many of
// those triangles as come within LimitePixelesKino (the painting's cost).
void BM_KinoArchivoMayorParchesCortos(benchmark::State& estado) {
    Trabajo t("cartabel-kino-cortos-");
    EscribirCristalYPad(t.Ruta());
    {
        EscritorArchivoSeguro salida(t.Ruta() / "cortos.ptc");
        TBloquesParches bloques(" Parches cortos");
        salida.Escribir(bloques.Cabecera());
        std::string trozo;
        unsigned semilla = 12345;
        auto cifra = [&semilla] {
            semilla = semilla * 1103515245u + 12345u;
            return char('0' + (semilla >> 16) % 10);
        };
        // Measured: one such triangle paints some 20 000 pixels.
        const long long triangulos = estado.range(0) == 2 ? (long long)(LimitePixelesKino / 21000) : -1;
        for (long long k = 0; k != triangulos; ++k) {
            if (salida.Escritos() + (long long)trozo.size() + 64 >= (long long)LimiteArchivoParches) break;
            std::string parche = "\n1 2 3 0\n4 5 6 0\n";
            if (estado.range(0) == 0) {
                const std::string v{cifra(), ' ', cifra(), ' ', cifra(), '\n'};
                parche += v + v + v;
            } else {
                for (int v = 0; v < 3; ++v) parche += {cifra(), ' ', cifra(), ' ', cifra(), '\n'};
            }
            bloques.Anadir(trozo, parche);
            if (trozo.size() > (1u << 20)) {
                salida.Escribir(trozo);
                trozo.clear();
            }
        }
        salida.Escribir(trozo);
        if (!salida.Cerrar()) estado.SkipWithError("cortos.ptc sin escribir");
    }
    MedirKino(estado, t.Ruta(), "cortos.ptc");
}
BENCHMARK(BM_KinoArchivoMayorParchesCortos)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

// kino on a surface description at its bound: one surface of
// LimiteCeldasDescripcion cells (271 along each axis) whose level the
// function never reaches, so every cell is computed and none is cut. The
// argument is the kind: the crystal product over 12 waves ('X') is the
// costliest function.
void BM_KinoDescripcionMayorPermitida(benchmark::State& estado) {
    Trabajo t("cartabel-kino-descripcion-");
    EscribirCristalYPad(t.Ruta());
    std::string cristal;
    for (int k = 1; k <= 12; ++k) cristal += "1 " + std::to_string(7 * k) + " " + std::to_string(29 * k) + " 0.1 Doce\r\n";
    EscribirArchivoSeguro(t.Ruta() / "Xtal.Xtl", cristal);
    const int lado = int(std::cbrt(LimiteCeldasDescripcion));
    const std::string n = std::to_string(lado);
    const char tipo = char(estado.range(0));
    EscribirArchivoSeguro(t.Ruta() / "superficie.txt", "1 1 0.5 Limite\r\n\r\n" + std::string(1, tipo) +
                                                          " 1 1 1 0 -1 1 -1 1 -1 1 1e9 " + n + " " + n + " " + n +
                                                          " 0 1 180 1\r\n");
    MedirKino(estado, t.Ruta(), "superficie.txt");
    estado.counters["celdas"] = double(lado) * lado * lado;
}
BENCHMARK(BM_KinoDescripcionMayorPermitida)
    ->Arg('X')
    ->Arg('P')
    ->Arg('H')
    ->Arg('g')
    ->Arg('C')
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

// The largest runs the limits of the sky tools allow, each once: the rise
// and set table of 100 years, 200 000 generations of the cycle plot's
// automaton, the "armtube" surface of 2000 dates, the dance of a regular
// series at its bound and of its computed dates at their bound (days, a
// pair that never moves apart, each orbital search of each body with and
// without "HyPrecc", and a file of dates), and the
// sky chart's tracks of a million positions. Each must stay near 10 s (or run under a
// progress window that can cancel it) and far below 1 GB (measured whole
// with /usr/bin/time -v).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "astronomy/busquedas.h"
#include "astronomy/carta.h"
#include "astronomy/cuerpos.h"
#include "bench/sky/trabajo_cielo.h"
#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "sky/danzaplanetas.h"
#include "sky/graficosciclos.h"
#include "sky/ondaarmonica.h"
#include "sky/tablaortos.h"
#include "sky/cartacielo.h"
#include "sky/trayectorias.h"

namespace {

namespace fs = std::filesystem;

using Trabajo = TrabajoCielo;

// The dance's sheet answered "OK" until the scope ends, with `codigo` in its
// first row when one is given.
class HojaDanza {
public:
    explicit HojaDanza(std::string codigo = {}) : previo_(GanchoEditorLista), codigo_(std::move(codigo)) {
        GanchoEditorLista = [this] {
            if (!codigo_.empty())
                for (auto& fila : EditorLista.Celdas)
                    if (Recortar(fila[0]) == "1") fila[2] = codigo_;
            return static_cast<int>(mrOk);
        };
    }
    ~HojaDanza() { GanchoEditorLista = previo_; }
    HojaDanza(const HojaDanza&) = delete;
    HojaDanza& operator=(const HojaDanza&) = delete;

private:
    decltype(GanchoEditorLista) previo_;
    std::string codigo_;
};

// The 96-dots-per-inch bitmap the dance draws on.
TDispositivo DispositivoDanza(LienzoImagen& imagen) {
    TDispositivo d;
    d.Lienzo = &imagen;
    d.EsMapaBits = true;
    d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
    return d;
}

void BM_TablaOrtosCienAnios(benchmark::State& estado) {
    Trabajo t("cartabel-ortos-limite-");
    OpcionesCarta.Modo = ModoDomal;
    ArmonicoActual = LimiteOrtosAnios;
    for (auto _ : estado) TablaOrtosOcasos("38:21 N", "0:29 W");
    ArmonicoActual = 1;
}
BENCHMARK(BM_TablaOrtosCienAnios)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_VidaGeneracionesMaximas(benchmark::State& estado) {
    const double dia = FechaANumeroDia(2000, 1, 1, 12, 0, 0);
    for (auto _ : estado) benchmark::DoNotOptimize(GeneracionesVida(dia, LimiteGeneracionesVida)[0][0]);
}
BENCHMARK(BM_VidaGeneracionesMaximas)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TuboArmonicoFechasMaximas(benchmark::State& estado) {
    Trabajo t("cartabel-tubo-limite-");
    TCarta carta;
    carta.FijarLugar(-1, 40.42, -3.70);
    carta.FijarFecha(FechaANumeroDia(1990, 6, 15, 10, 30, 0));
    PeriodoTransitos = "1/1/2000:1:" + std::to_string(LimiteTuboFechas) + ":elhj";
    const std::vector<TPuntoOnda> puntos{{"e", 0}, {"l", 0}, {"h", 0}, {"j", 0}};
    for (auto _ : estado) DibujarTuboArmonico(carta, puntos);
}
BENCHMARK(BM_TuboArmonicoFechasMaximas)->Unit(benchmark::kMillisecond)->Iterations(1);

// The dance's sheet answered with the longest regular series: "zil.dan"
// written, read back and sampled, each date a marker on a bitmap and a
// line of "__Dance.dat".
void BM_DanzaSerieMayorPermitida(benchmark::State& estado) {
    Trabajo t("cartabel-danza-limite-");
    const std::string serie = "=1-1-2000+0.01x" + std::to_string(LimiteDanzaSerie);
    const HojaDanza hoja(serie);
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(900, 900, 96);
    TDispositivo d = DispositivoDanza(*imagen);
    for (auto _ : estado) {
        try {
            const TResultadoDanza r = DibujarDanzaPlanetas("eG:j:e:T", "Ubr", "1/1/1900", "+1", 1, 20, 20, 860, 860,
                                                           d, false);
            if (r.Muestras != LimiteDanzaSerie) estado.SkipWithError("muestras de menos");
        } catch (const std::exception& e) {
            estado.SkipWithError(e.what());
        }
    }
}
BENCHMARK(BM_DanzaSerieMayorPermitida)->Unit(benchmark::kMillisecond)->Iterations(1);

// The dance's computed dates at their bound: every day ("cG") with two
// quantities (Jupiter on X, the Sun on Y), 500 000 days; each a marker on a
// bitmap and a line of "__Dance.dat".
void BM_DanzaDiariaMayorPermitida(benchmark::State& estado) {
    Trabajo t("cartabel-danza-diaria-");
    const HojaDanza hoja;
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(900, 900, 96);
    TDispositivo d = DispositivoDanza(*imagen);
    const long long dias = LimiteDanzaPosiciones / 2 - 1;
    for (auto _ : estado) {
        try {
            const TResultadoDanza r = DibujarDanzaPlanetas("cG:j:e:T", "Ubr", "1/1/1900", "+" + std::to_string(dias), 1,
                                                           20, 20, 860, 860, d, false);
            if (r.Muestras < dias) estado.SkipWithError("muestras de menos");
        } catch (const std::exception& e) {
            estado.SkipWithError(e.what());
        }
    }
}
BENCHMARK(BM_DanzaDiariaMayorPermitida)->Unit(benchmark::kMillisecond)->Iterations(1);

// A conjunction mode whose pair never moves apart ("ss": Saturn with itself)
// takes a date every "Mínimo dt": at its bound, a century at dt 0.1 with two
// quantities, 456 553 dates.
void BM_DanzaParSinMovimientoMayorPermitida(benchmark::State& estado) {
    Trabajo t("cartabel-danza-par-");
    const HojaDanza hoja;
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(900, 900, 96);
    TDispositivo d = DispositivoDanza(*imagen);
    double d1 = 0;
    const double d2 = FechaFinalDanza("+a100", d1);
    if (!RechazoFechasDanza("ss", d1, d2, 0.1, 2).empty()) estado.SkipWithError("fuera del l\xEDmite");
    for (auto _ : estado) {
        try {
            const TResultadoDanza r =
                DibujarDanzaPlanetas("ss:j:e:T", "Ubr", "1/1/1900", "+a100", 0.1, 20, 20, 860, 860, d, false);
            estado.counters["muestras"] = r.Muestras;
        } catch (const std::exception& e) {
            estado.SkipWithError(e.what());
        }
    }
}
BENCHMARK(BM_DanzaParSinMovimientoMayorPermitida)->Unit(benchmark::kMillisecond)->Iterations(1);

// The sky chart's tracks at their bound: 250 000 dates of four planets, a
// million positions, drawn with their glyphs on a bitmap.
void BM_TrayectoriasMayorPermitidas(benchmark::State& estado) {
    Trabajo t("cartabel-trayectorias-limite-");
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(900, 900, 96);
    TDispositivo d;
    PrepararDispositivoMapaBits(d, *imagen, 900, 900, 96);
    d.ModoColor = 2;
    DispositivoActual = d;
    auto& e = EstadoCartaCielo;
    e.AR0 = 0, e.D0 = -30, e.RangoAR = 360, e.RangoDec = 60, e.Ancho = e.Alto = 900;
    OpcionesCarta.Helio = 1;
    OpcionesCarta.Sideral = 1;
    const std::string texto = "1/1/2000:0.01:" + std::to_string(LimiteTrayectoriasPosiciones / 4) + ":jmsv";
    for (auto _ : estado) {
        try {
            const TResumenTrayectorias r = DibujarTrayectorias(d, texto, "", "g", 900, 900, 0, 180);
            if (r.Marcas != LimiteTrayectoriasPosiciones) estado.SkipWithError("posiciones de menos");
        } catch (const std::exception& e) {
            estado.SkipWithError(e.what());
        }
    }
}
BENCHMARK(BM_TrayectoriasMayorPermitidas)->Unit(benchmark::kMillisecond)->Iterations(1);

// The dance's orbital events at their bound, each date a search weighed by
// its body and by "HyPrecc": for each kind of search the costliest body with
// and without the complete series, with one quantity (Jupiter on X), the
// most dates the weighed bound allows; each a marker on a bitmap and a line
// of "__Dance.dat". Arguments: the code's index in `kCodigosPeores`, HyPrecc,
// the start (2000 or the calendar's first year).
constexpr const char* kCodigosPeores[] = {"/+l", "/+h", "/+v", "/+e", "/+m", "/+j", "/+s", "/+u", "/+n", "/+p",
                                          "/<l", "/<h", "/<v", "/<m", "/<j", "/<s", "/<u", "/<n", "/<p"};
void BM_DanzaOrbitalMayorPermitida(benchmark::State& estado) {
    Trabajo t("cartabel-danza-orbital-");
    const std::string codigo = kCodigosPeores[estado.range(0)];
    const bool alta = estado.range(1) != 0;
    const HojaDanza hoja(codigo);
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(900, 900, 96);
    TDispositivo d = DispositivoDanza(*imagen);
    const long long fechas = LimiteDanzaPosiciones / (1 + PesoBusquedaDanza(codigo, alta));
    const double periodo = PeriodoDeCuerpo(codigo.substr(2, 1));
    const std::string hasta = "+" + std::to_string(double(fechas) * periodo);
    double d1 = FechaANumeroDia(2000, 1, 1, 0, 0, 0);
    const double d2 = FechaFinalDanza(hasta, d1);
    AltaPrecision = alta;
    if (!RechazoFechasDanza(codigo, d1, d2, 1.25 * periodo, 1).empty()) estado.SkipWithError("fuera del l\xEDmite");
    // From 2000, or from the calendar's first year.
    const std::string desde = estado.range(2) == 0 ? "1/1/2000" : "1/1/" + std::to_string(AnoMinimoCalendario + 1);
    for (auto _ : estado) {
        try {
            // The page's "HyPrecc" holds for the whole run.
            AltaPrecision = alta;
            const TResultadoDanza r =
                DibujarDanzaPlanetas("+l:j:T:T", "Ubr", desde, hasta, 1, 20, 20, 860, 860, d, false);
            estado.counters["muestras"] = r.Muestras;
        } catch (const std::exception& e) {
            estado.SkipWithError(e.what());
        }
    }
    AltaPrecision = false;
    estado.SetLabel(codigo + (alta ? " HyPrecc " : " ") + desde + " " + std::to_string(fechas) + " fechas");
}
BENCHMARK(BM_DanzaOrbitalMayorPermitida)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 18, 1), {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The dance read from a file of dates at its bound: a "zil.dan" of 600 000
// records (2000 to 2016), three quantities computed at each (Jupiter, the Sun
// and the Sun again for the colour).
void BM_DanzaArchivoMayorPermitido(benchmark::State& estado) {
    Trabajo t("cartabel-danza-archivo-");
    {
        TSerieRegular s;
        s.Inicio = FechaANumeroDia(2000, 1, 1, 0, 0, 0);
        s.Paso = 0.01;
        s.Cuenta = LimiteDanzaSerie;
        EscribirArchivoSeguro(t.Ruta() / "zil.dan", TextoFechasRegulares(s));
    }
    const HojaDanza hoja("@zil.dan");
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(900, 900, 96);
    TDispositivo d = DispositivoDanza(*imagen);
    for (auto _ : estado) {
        try {
            const TResultadoDanza r =
                DibujarDanzaPlanetas("eG:j:e:e", "Ubr", "1/1/1999", "1/1/2030", 1, 20, 20, 860, 860, d, false);
            if (r.Muestras != LimiteDanzaSerie) estado.SkipWithError("muestras de menos");
        } catch (const std::exception& e) {
            estado.SkipWithError(e.what());
        }
    }
}
BENCHMARK(BM_DanzaArchivoMayorPermitido)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

namespace {

// What one date of the dance's orbital events costs, search and sampling,
// for each search and body, with and without "HyPrecc": a run of a few
// hundred dates with one quantity (Jupiter on X), given as CPU microseconds
// a date ("us_fecha") beside the weight the bound gives the search
// ("peso"). The bound takes a date as 1 + peso positions of
// LimiteDanzaPosiciones; the weights were set from these times so that
// us_fecha / (1 + peso) is about 4 us, then checked on the longest runs
// themselves (BM_DanzaOrbitalMayorPermitida: 2 to 10 s, the slow bodies'
// extremes the costliest over their long spans).
void BM_DanzaBusquedaOrbitalPorFecha(benchmark::State& estado) {
    Trabajo t("cartabel-danza-busqueda-");
    const char* signos = "+<";
    const char* cuerpos = "lhvemjsunp";
    const std::string codigo = std::string("/") + signos[estado.range(0)] + cuerpos[estado.range(1)];
    const bool alta = estado.range(2) != 0;
    const HojaDanza hoja(codigo);
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(900, 900, 96);
    TDispositivo d = DispositivoDanza(*imagen);
    const long long fechas = alta ? 200 : 1000;
    const double periodo = PeriodoDeCuerpo(codigo.substr(2, 1));
    const std::string hasta = "+" + std::to_string(double(fechas) * periodo);
    // From 2000, or from the far end of the largest run the bound allows,
    // where the series of the slow bodies cost more.
    const double lejos = double(LimiteDanzaPosiciones / (1 + PesoBusquedaDanza(codigo, alta))) * periodo;
    const long long anio = std::min<long long>(2000 + static_cast<long long>(lejos / 365.2422), AnoMaximoCalendario);
    const std::string desde = "1/1/" + std::to_string(estado.range(3) == 0 ? 2000 : anio);
    for (auto _ : estado) {
        AltaPrecision = alta;
        const std::clock_t antes = std::clock();
        try {
            const TResultadoDanza r =
                DibujarDanzaPlanetas("+l:j:T:T", "Ubr", desde, hasta, 1, 20, 20, 860, 860, d, false);
            const double cpu = double(std::clock() - antes) / CLOCKS_PER_SEC;
            estado.counters["us_fecha"] = r.Muestras > 0 ? 1e6 * cpu / r.Muestras : 0.0;
        } catch (const std::exception& e) {
            estado.SkipWithError(e.what());
        }
    }
    AltaPrecision = false;
    estado.counters["peso"] = PesoBusquedaDanza(codigo, alta);
    estado.SetLabel(codigo + (alta ? " HyPrecc " : " ") + desde);
}
BENCHMARK(BM_DanzaBusquedaOrbitalPorFecha)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

namespace {

// The dance's conjunctions at their bound: the Sun at 0 Aries ("eG"), the
// Moon there ("lG"), Mars and Saturn ("ms"), Mercury and Venus ("hv"), one
// quantity (Jupiter on X), the longest span in years the bound allows at
// "Mínimo dt" 1, from 2000 or from near the calendar's ends, where the
// searches lose their hold and may find a meeting at every date counted;
// each date a search of the pair's meeting.
void BM_DanzaConjuncionMayorPermitida(benchmark::State& estado) {
    Trabajo t("cartabel-danza-conjuncion-");
    const char* pares[] = {"eG", "lG", "ms", "hv"};
    const std::string par = pares[estado.range(0)];
    const HojaDanza hoja(par);
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(900, 900, 96);
    TDispositivo d = DispositivoDanza(*imagen);
    long long anios = 1, paso = 1 << 20;
    for (; paso > 0; paso /= 2) {
        double d1 = FechaANumeroDia(2000, 1, 1, 0, 0, 0);
        const double d2 = FechaFinalDanza("+a" + std::to_string(anios + paso), d1);
        if (RechazoFechasDanza(par, d1, d2, 1, 1).empty()) anios += paso;
    }
    const long long inicio[] = {2000, AnoMaximoCalendario - anios - 1, AnoMinimoCalendario + 1};
    const std::string desde = "1/1/" + std::to_string(inicio[estado.range(1)]);
    for (auto _ : estado) {
        try {
            const TResultadoDanza r = DibujarDanzaPlanetas(par + ":j:T:T", "Ubr", desde, "+a" + std::to_string(anios), 1,
                                                           20, 20, 860, 860, d, false);
            estado.counters["muestras"] = r.Muestras;
        } catch (const std::exception& e) {
            estado.SkipWithError(e.what());
        }
    }
    estado.SetLabel(par + " " + desde + " +" + std::to_string(anios) + " a\xF1os");
}
BENCHMARK(BM_DanzaConjuncionMayorPermitida)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

namespace {

// What one date of the dance's conjunctions costs, the meeting's search and
// one quantity: a few hundred meetings from 2000 or from the year 150000,
// given as CPU microseconds a date ("us_fecha").
void BM_DanzaConjuncionPorFecha(benchmark::State& estado) {
    Trabajo t("cartabel-danza-conjuncion-fecha-");
    const char* pares[] = {"eG", "lG", "ms", "hv", "jG", "ls"};
    const std::string par = pares[estado.range(0)];
    const HojaDanza hoja(par);
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(900, 900, 96);
    TDispositivo d = DispositivoDanza(*imagen);
    const std::string desde = estado.range(1) == 0 ? "1/1/2000" : "1/1/150000";
    const std::string hasta = par[0] == 'l' ? "+a20" : "+a300";
    for (auto _ : estado) {
        const std::clock_t antes = std::clock();
        try {
            const TResultadoDanza r =
                DibujarDanzaPlanetas(par + ":j:T:T", "Ubr", desde, hasta, 1, 20, 20, 860, 860, d, false);
            const double cpu = double(std::clock() - antes) / CLOCKS_PER_SEC;
            estado.counters["us_fecha"] = r.Muestras > 0 ? 1e6 * cpu / r.Muestras : 0.0;
            estado.counters["muestras"] = r.Muestras;
        } catch (const std::exception& e) {
            estado.SkipWithError(e.what());
        }
    }
    estado.SetLabel(par + " " + desde);
}
BENCHMARK(BM_DanzaConjuncionPorFecha)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

// A four-map field page at the finest resolution (N = 90: four times 65341
// interpolated cells and two contour passes) over 100 stations, drawn on a
// canvas that only counts. Must stay under 3 s.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "chartdrawing/enlaces.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "geomagnetic/mapacampo.h"
#include "platform/lienzo.h"

namespace {

// Each drawing override adds one to Llamadas and paints nothing, so the time measured is that of
// the map code and not of a real canvas. Text sizes are fixed at 7 per character and 13 high,
// which keeps any layout based on them the same on every run, and measuring text is not counted.
class LienzoCuenta : public Lienzo {
public:
    long long Llamadas = 0;
    // The pen still has to move to the end of the line, so that the next LineTo starts from there.
    void LineTo(int x, int y) override { ++Llamadas, MoveTo(x, y); }
    void TextOut(int, int, const std::string&) override { ++Llamadas; }
    int TextWidth(const std::string& t) override { return int(t.size()) * 7; }
    int TextHeight(const std::string&) override { return 13; }
    void Polyline(const std::vector<TPunto>&) override { ++Llamadas; }
    void Polygon(const std::vector<TPunto>&) override { ++Llamadas; }
    void Rectangle(int, int, int, int) override { ++Llamadas; }
    void FillRect(const TRect&) override { ++Llamadas; }
    void Ellipse(int, int, int, int) override { ++Llamadas; }
    void Arc(int, int, int, int, int, int, int, int) override { ++Llamadas; }
    void Pie(int, int, int, int, int, int, int, int) override { ++Llamadas; }
    void SetPixel(int, int, TColor) override { ++Llamadas; }
    TColor GetPixel(int, int) override { return 0xFFFFFFFF; }
    int PuntosPulgadaX() const override { return 96; }
    int PuntosPulgadaY() const override { return 96; }
    int Ancho() const override { return 2000; }
    int Alto() const override { return 1200; }
};

void PaginaCuatroMapas(benchmark::State& state) {
    LienzoCuenta l;
    TDispositivo d;
    d.Lienzo = &l;
    d.EsMapaBits = 1;
    d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
    d.ModoColor = 2;
    // Assigned only after the fields of d are filled, while the map below is given a pointer to d
    // itself, which must outlive it.
    DispositivoActual = d;
    VaciarParametros();
    EdadDirecciones = -5;
    ArmonicoActual = 1;
    auto m = std::make_unique<TMapaCampo>();
    m->Dispositivo = &d;
    m->Finura = 90;
    m->Ancho = 2000;
    m->Alto = 1200;
    for (int i = 0; i < 100; ++i) {
        // Stations count from 1, so Cuenta is raised before it is used as the index.
        TEstacionCampo& e = m->Estacion(++m->Cuenta);
        e.Codigo = "S" + std::to_string(i);
        // 37 shares no factor with 161, so the 100 latitudes all differ and stay between -80 and
        // 80: i = 3 gives 111, hence 31 degrees.
        e.Latitud = float(-80 + (i * 37) % 161);
        e.Longitud = float((i * 97) % 360);
        FijarGeometriaEstacion(e);
        for (int h = 0; h <= 12; ++h) {
            e.Cuenta[h] = float(20 + i % 30);
            // The sums are the wanted mean times the count. For i = 0 and h = 0 the count is 20
            // and the sum 20 x 6 = 120; the added 5 keeps every cosine mean between 4 and 6.
            e.SumaCos[h] = e.Cuenta[h] * float(5 + std::cos(i + h));
            e.SumaSen[h] = e.Cuenta[h] * float(std::sin(i * 3 + h));
        }
    }
    for (auto _ : state) {
        DibujarCamposArmonicos(*m);
        benchmark::DoNotOptimize(l.Llamadas);
    }
}

}  // namespace

BENCHMARK(PaginaCuatroMapas)->Unit(benchmark::kMillisecond);

// The wave-analysis element: slots and their start days from the "istar"
// lines, zero padding, release of everything on an error, and the FFT views
// of slot 1 on the recording canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "entorno_serie.h"
#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"
#include "signal/elementoondas.h"
#include "tests/comun/textoslegibles.h"
#include "tests/comun/figuras.h"

using namespace entorno_serie;

namespace {

class ElementoOndas : public ::testing::Test {
protected:
    void SetUp() override {
        guardado_ = DispositivoActual;
        cargador_ = CargadorOndas();
        VaciarParametros();
        TextoGuante.clear();
        MuestrasOndas = 0;
        Subarmonico = 1.0;
        TituloSerie = "serie de prueba";  // the views name the series they show
        lienzo_.FijarTamano(2000, 2000);
        d_.Lienzo = &lienzo_;
        d_.PuntosPulgadaX = d_.PuntosPulgadaY = 96;
        d_.ReferenciaX = d_.ReferenciaY = 96;
        d_.Ancho = d_.Alto = 2000;
        d_.ModoColor = 2;
        DispositivoActual = d_;
        carta_.Dia = 30000.25;
        // A loader that records the start asked for and delivers `entregadas` samples.
        CargadorOndas() = [this](const TRegistroNatal&, TEfemerides&, TSerieOndas& p, double inicio,
                                 TSerieOndas& s, std::int32_t& n, double& t0, double& t1) {
            inicios_.push_back(inicio);
            p.fill(77);  // junk past the delivered samples
            s.fill(-77);
            for (int i = 1; i <= entregadas_; ++i) {
                p[i] = senal_ ? senal_(i) : i;
                s[i] = senal_ ? 0 : 2 * i;
            }
            n = entregadas_;
            t0 = inicio;
            t1 = inicio + entregadas_ + 2.5;
            MarcasSerie.Cuenta = 3;
            if (falla_) throw std::runtime_error("falta DAYSSN2.DAT");
        };
    }
    void TearDown() override {
        CargadorOndas() = cargador_;
        VaciarParametros();
        TextoGuante.clear();
        MuestrasOndas = 0;
        Subarmonico = 1.0;
        TituloSerie.clear();
        DispositivoActual = guardado_;
    }
    void Parametros(std::initializer_list<std::string> lineas) {
        VaciarParametros();
        int l = 0;
        for (const std::string& p : lineas) TablaParametros[++l] = p;
    }
    TElementoOndas Elemento(int w = 1000, int h = 800) {
        TElementoOndas e;
        e.Dispositivo = &d_;
        e.Carta = &carta_;
        e.Izquierda = 0;
        e.Arriba = 0;
        e.Ancho = w;
        e.Alto = h;
        return e;
    }
    void Analizar() { AnalizarOndas("serie de prueba", "uuu.WAV", d_, TRegistroNatal{}, carta_, 0, 0, 1000, 800); }

    inline static const fs::path carpetaInicial_ = fs::current_path();
    CarpetaPropia carpeta_;
    TDispositivo guardado_, d_;
    LienzoGrabador lienzo_{2000, 2000, 96};
    TCarta carta_;
    TCargadorOndas cargador_;
    std::vector<double> inicios_;
    int entregadas_ = 100;
    bool falla_ = false;
    std::function<int(int)> senal_;
};

TEST_F(ElementoOndas, SlotsYDiasDeInicioDeLasLineasIstar) {
    const double d1990 = TextosAFechaSimple("1/1/1990", "0:00:01", "0:00", 0);
    const double d2000 = TextosAFechaSimple("1/1/2000", "0:00:01", "0:00", 0);
    std::vector<std::string> veinte;
    for (int q = 1; q <= 20; ++q) veinte.push_back("istar" + std::to_string(q) + "=1/1/" + std::to_string(1980 + q));
    struct Caso {
        std::vector<std::string> lineas;
        std::vector<double> inicios;  // empty: only the count is checked
        std::size_t slots;
    } casos[] = {
        {{}, {30000.25}, 1},
        {{"istar1=1/1/1990", "istar2=1/1/2000"}, {30000.25, d1990, d2000}, 3},
        {{"istar12=1/1/1990"}, {30000.25, d1990}, 2},  // found as a substring
        {{"istar1=no es fecha"}, {30000.25, 30000.25}, 2},
        {veinte, {}, 20},
    };
    for (const Caso& c : casos) {
        VaciarParametros();
        int l = 0;
        for (const std::string& p : c.lineas) TablaParametros[++l] = p;
        inicios_.clear();
        TElementoOndas e = Elemento();
        std::vector<double> usados;
        CargarSlotsOndas(e, &usados);
        EXPECT_EQ(e.Slots.size(), c.slots);
        EXPECT_EQ(inicios_.size(), c.slots);
        EXPECT_EQ(usados, inicios_);
        for (std::size_t k = 0; k < c.inicios.size(); ++k) EXPECT_DOUBLE_EQ(inicios_.at(k), c.inicios[k]);
    }
}

TEST_F(ElementoOndas, QRXSpecialNoCargaNada) {
    Parametros({"QRXSpecial"});
    Analizar();
    EXPECT_TRUE(inicios_.empty());
    EXPECT_EQ(lienzo_.Llamadas.size(), 0u);  // no series text file: nothing drawn
}

TEST_F(ElementoOndas, RellenoConCerosHastaLasMuestrasPedidas) {
    MuestrasOndas = 7000;
    TElementoOndas e = Elemento();
    CargarSlotsOndas(e);
    EXPECT_EQ(e.N, 7000);
    EXPECT_DOUBLE_EQ(e.T1, e.T0 + 100);  // t1 - t0 was 102.5, within 5 of 100
    const TSerieOndas& p = *e.Slots[0].Principal;
    const TSerieOndas& s = *e.Slots[0].Segundo;
    EXPECT_EQ(p[100], 100);
    EXPECT_EQ(s[100], 200);
    for (int i : {101, 4000, 7000}) {
        EXPECT_EQ(p[i], 0) << i;
        EXPECT_EQ(s[i], 0) << i;
    }
    // Far from the count, t1 is kept.
    entregadas_ = 10;
    MuestrasOndas = 50;
    CargadorOndas() = [old = CargadorOndas()](const TRegistroNatal& r, TEfemerides& c, TSerieOndas& p,
                                              double i, TSerieOndas& s, std::int32_t& n, double& t0, double& t1) {
        old(r, c, p, i, s, n, t0, t1);
        t1 = t0 + 30;
    };
    TElementoOndas f = Elemento();
    CargarSlotsOndas(f);
    EXPECT_EQ(f.N, 50);
    EXPECT_DOUBLE_EQ(f.T1, f.T0 + 30);
}

TEST_F(ElementoOndas, DecimacionTituloYMarcasLiberadasTambienConError) {
    Parametros({"decim10"});
    Analizar();
    EXPECT_EQ(DecimacionOndas, 10);
    EXPECT_EQ(TituloSerie, "serie de prueba");
    EXPECT_EQ(MarcasSerie.Cuenta, 0);
    Parametros({});
    falla_ = true;
    EXPECT_THROW(Analizar(), std::runtime_error);
    EXPECT_EQ(DecimacionOndas, 1);
    EXPECT_EQ(MarcasSerie.Cuenta, 0);

    // The real default source without its data file fails the same way.
    CargadorOndas() = cargador_;
    EXPECT_THROW(Analizar(), std::runtime_error);
    EXPECT_EQ(MarcasSerie.Cuenta, 0);
}

TEST_F(ElementoOndas, SinFFTSeLlamaAlAnalisisDeTiempoFrecuencia) {
    int llamadas = 0, slots = 0, ventana = 0;
    auto& gancho = AnalisisTiempoFrecuencia();
    const TAnalisisOndas antes = gancho;
    gancho = [&](TElementoOndas& e, int v, int s) {
        ++llamadas;
        slots = s;
        ventana = v;
        EXPECT_EQ(static_cast<int>(e.Slots.size()), s);
    };
    Subarmonico = 7.25;
    Parametros({"istar1=1/1/1990"});
    Analizar();
    EXPECT_EQ(llamadas, 1);
    EXPECT_EQ(slots, 2);
    EXPECT_EQ(ventana, 7);
    TextoGuante = "FFT";
    Analizar();  // the averaged bars: nothing for 100 samples
    EXPECT_EQ(llamadas, 1);
    gancho = antes;
}

// ---- FFT views ---------------------------------------------------------------------------------

// The analytic signal comes out with the sign of this transform: the forward
// transform uses exp(+2 pi i j k / n), so the low bins that SenalAnalitica
// keeps hold the exp(-i w t) part of a cosine, and the phase of the result
// falls as time runs: the instantaneous frequency of cos(2 pi 5 k / n) is -5.
TEST_F(ElementoOndas, SenalAnaliticaConElSignoDeLaTransformada) {
    constexpr int n = 256;
    TEspectro z{};
    for (int k = 1; k <= n; ++k) z[k - 1].Re = static_cast<float>(100 * std::cos(2 * std::numbers::pi * 5 * k / n));
    AnaliticaOndas(z, n);
    for (int k : {1, 17, 100}) {
        const double w = 2 * std::numbers::pi * 5 * k / n;
        EXPECT_NEAR(z[k - 1].Re, 100.0 / n * std::cos(w), 1e-3);
        EXPECT_NEAR(z[k - 1].Im, -100.0 / n * std::sin(w), 1e-3);
    }
    ConvertirEspectroPolar(z, n);
    FrecuenciaDeFase(z, n, n / 360.0, MediaAmplitudes - DesviacionAmplitudes);
    for (int k : {2, 50, 200}) EXPECT_NEAR(z[k - 1].Im, -5.0, 1e-3) << k;
}

TEST_F(ElementoOndas, SenalPlanaDePruebaOVerdadera) {
    entregadas_ = 64;
    TElementoOndas e = Elemento();
    CargarSlotsOndas(e);
    TEspectro z{};
    SenalFlatOndas(e, z, 64, true);
    EXPECT_FLOAT_EQ(z[9].Re, 10.0f);
    EXPECT_FLOAT_EQ(z[9].Im, 20.0f);  // the second buffer is the imaginary part
    SenalFlatOndas(e, z, 64, false);
    EXPECT_NEAR(z[63].Re, 360.0, 1e-3);  // both cosines at a full turn
    EXPECT_FLOAT_EQ(z[9].Im, 0.0f);
}

TEST_F(ElementoOndas, VistasPlanasSegunLosConmutadores) {
    entregadas_ = 1024;
    TElementoOndas e = Elemento(1000, 800);
    CargarSlotsOndas(e);
    // With curves, a key names each of them (the envelope and frequency only when drawn).
    struct Caso {
        std::string guante;
        int polilineas;
        std::size_t clave;
    } casos[] = {
        {"FFT flat", 8, 5},
        {"FFT flat nowig", 4, 3},
        {std::string("FFT flat ") + PalabraVistaBarras, 0, 0},
        {"FFT flat circ", 0, 0},
        {"FFT flat true", 8, 5},
    };
    for (const Caso& c : casos) {
        TextoGuante = c.guante;
        lienzo_.Limpiar();
        GraficosEspectroOndas(e);
        EXPECT_EQ(lienzo_.Contar("Polyline"), c.polilineas) << c.guante;
        // The title says what was transformed: the series only with "true", else the test signal.
        const auto textos = lienzo_.Textos();
        ASSERT_FALSE(textos.empty());
        const bool verdadera = c.guante.find("true") != std::string::npos;
        EXPECT_EQ(textos.front().find("serie de prueba, 1024 muestras") != std::string::npos, verdadera)
            << textos.front();
        EXPECT_EQ(textos.front().find("la señal de prueba de 3 y 13 ciclos"_cp) != std::string::npos, !verdadera)
            << textos.front();
        std::size_t lineas = 0;
        for (const auto& t : lienzo_.Textos())
            lineas += t.rfind("muestras 1..", 0) == 0 || t.rfind("señal"_cp, 0) == 0 || t == "envolvente" ||
                      t.rfind("frecuencia instant", 0) == 0;
        EXPECT_EQ(lineas, c.clave) << c.guante;
    }

    // The bar view: the two longest bars are bins 4 and 14 (3 and 13 cycles).
    TextoGuante = std::string("FFT flat ") + PalabraVistaBarras;
    lienzo_.Limpiar();
    GraficosEspectroOndas(e);
    std::vector<std::pair<int, int>> barras;  // (length, y)
    const auto trazos = lienzo_.Buscar("LineTo");
    ASSERT_FALSE(trazos.empty());
    const int x0 = trazos.front()->Desde.x;  // every bar starts at the plot's left edge (the key's strokes do not)
    for (const auto* l : trazos)
        if (l->Args[1] == l->Desde.y && l->Desde.x == x0) barras.push_back({l->Args[0] - l->Desde.x, l->Args[1]});
    ASSERT_EQ(barras.size(), 102u);
    // Bin 1 is the lowest bar: the bins by y from the bottom.
    std::vector<int> porAltura;
    for (const auto& b : barras) porAltura.push_back(b.second);
    std::sort(porAltura.rbegin(), porAltura.rend());
    std::sort(barras.rbegin(), barras.rend());
    std::set<int> ys{barras[0].second, barras[1].second};
    EXPECT_EQ(ys, (std::set<int>{porAltura[3], porAltura[13]}));
    EXPECT_LT(barras[2].first, barras[1].first / 100 + 1);
    // Each label names its bar's period: bin i holds i - 1 cycles in the 1024 samples, bin 1 the mean.
    int rotulados = 0;
    for (std::size_t i = 0; i < porAltura.size(); ++i)
        for (const LlamadaLienzo* t : lienzo_.Buscar("TextOut")) {
            if (t->Args[1] != porAltura[i] - lienzo_.AlturaFuente(t->Font) / 2 || t->Args[0] >= x0) continue;
            char b[32];
            std::snprintf(b, sizeof b, "%.1f ", 1024.0 / static_cast<double>(i));
            EXPECT_EQ(t->Texto, i == 0 ? std::string("media ") : std::string(b)) << "bin " << i + 1;
            ++rotulados;
        }
    EXPECT_GT(rotulados, 10);
    // Every bar and label inside the box, under the title, and a key to the bars and labels.
    EXPECT_TRUE(ComprobarTextosLegibles(lienzo_, {0, 0, 1000, 800}, {.AlturaMinima = 9}));
    EXPECT_NE(lienzo_.BuscarTexto(" barras: amplitud de cada armónico; la mayor (el número arriba) de ancho completo"_cp), nullptr);
    EXPECT_NE(lienzo_.BuscarTexto(" rótulos: periodo en muestras (1024 / armónico)"_cp), nullptr);

    // "circ": the curve turns once through the hues.
    TextoGuante = "FFT flat circ";
    lienzo_.Limpiar();
    GraficosEspectroOndas(e);
    const auto lineas = lienzo_.Buscar("LineTo");
    ASSERT_GE(lineas.size(), 1023u);
    EXPECT_EQ(lineas[0]->Pen.Color & 0xFFFFFF, ColorDeDispositivo(ColorHsb(1.5 * 360 / 1024, 1, 1)) & 0xFFFFFF);
    EXPECT_EQ(lineas[511]->Pen.Color & 0xFFFFFF, ColorDeDispositivo(ColorHsb(512.5 * 360 / 1024, 1, 1)) & 0xFFFFFF);
    std::set<TColor> colores;
    for (std::size_t k = 0; k < 1023; ++k) colores.insert(lineas[k]->Pen.Color);
    EXPECT_GT(colores.size(), 300u);

    // A count that is no power of two stops with a message.
    e.N = 1000;
    TextoGuante = "FFT flat";
    EXPECT_THROW(GraficosEspectroOndas(e), std::runtime_error);
}

TEST_F(ElementoOndas, BarrasPromediadasDe16384Muestras) {
    entregadas_ = 16384;
    senal_ = [](int i) { return static_cast<int>(1000 * std::cos(2 * std::numbers::pi * i / 64.0)); };
    TElementoOndas e = Elemento(1000, 1000);
    CargarSlotsOndas(e);
    TextoGuante = "FFT";
    GraficosEspectroOndas(e);
    // 203 bars, each as thick as its row allows (975 px over 203 rows: 3 px), so
    // that a reader sees bars and not hairlines; a key says what they and the labels are.
    const auto trazos = lienzo_.Buscar("LineTo");
    ASSERT_FALSE(trazos.empty());
    const int x0 = trazos.front()->Desde.x;  // every bar starts at the plot's left edge
    int barras = 0;
    std::set<TColor> coloresBarras;
    for (const auto* l : trazos)
        if (l->Args[1] == l->Desde.y && l->Desde.x == x0) {
            ++barras;
            coloresBarras.insert(l->Pen.Color);
            EXPECT_GE(l->Pen.Ancho, 975 / 203 - 1);
        }
    EXPECT_EQ(barras, 203);
    const auto textos = lienzo_.Textos();
    ASSERT_GE(textos.size(), 2u);
    EXPECT_EQ(textos[0], "Espectro promediado de serie de prueba, 16384 muestras");
    // Bin 2 holds one cycle in the 2048 samples of a stretch: its period is 2048.
    EXPECT_EQ(textos[1], "2048.0 ");
    const TColor colorRotulos = lienzo_.BuscarTexto("2048.0 ")->Font.Color;
    // The key shows each thing it names as it is drawn: a stroke in each bar
    // colour (blue, and red for the labelled rows), a sample label in the
    // labels' own colour; its words in black or white to read on the page.
    ASSERT_EQ(coloresBarras.size(), 2u);
    for (TColor color : coloresBarras) {
        bool muestra = false;
        for (const auto* l : trazos) muestra = muestra || (l->Desde.x != x0 && l->Pen.Color == color);
        EXPECT_TRUE(muestra) << std::hex << color;
    }
    const LlamadaLienzo* barrasClave = lienzo_.BuscarTexto(" barras: raíz de la potencia sumada de 15 tramos / 12000"_cp);
    const LlamadaLienzo* rojas = lienzo_.BuscarTexto(" barra de cada fila rotulada");
    const LlamadaLienzo* rotulos = lienzo_.BuscarTexto(" rótulos: periodo en muestras (2048 / armónico)"_cp);
    ASSERT_TRUE(barrasClave && rojas && rotulos);
    const LlamadaLienzo* muestraRotulo = lienzo_.BuscarTexto("2048.0");
    ASSERT_NE(muestraRotulo, nullptr);
    EXPECT_EQ(muestraRotulo->Font.Color, colorRotulos);
    EXPECT_EQ(muestraRotulo->Args[1], rotulos->Args[1]);
    for (const LlamadaLienzo* t : {barrasClave, rojas, rotulos}) {  // dark words on this white page
        const TColor c = t->Font.Color;
        EXPECT_LT(RojoDe(c) + VerdeDe(c) + AzulDe(c), 200) << t->Texto;
    }

    // Another length has no bars, and the view says so instead of staying blank.
    e.N = 8192;
    lienzo_.Limpiar();
    GraficosEspectroOndas(e);
    EXPECT_EQ(lienzo_.Contar("LineTo"), 0);
    EXPECT_NE(lienzo_.BuscarTexto("sin barras: el espectro promediado pide 16384 muestras (15 tramos de 2048)"), nullptr);
}

// Pictures: the wave element's Fourier views of a five-period test series on a dark page: the flat
// view (series, analytic signal, envelope, instantaneous frequency) and the averaged bar spectrum.
TEST_F(ElementoOndas, HojasPng) {
    AsegurarAplicacionQt();
    struct Caso {
        const char* archivo;
        const char* guante;
        int muestras;
        const char* descripcion;
    } casos[] = {
        // "true": the view transforms the series itself, not its built-in signal of 3 and 13 cycles.
        {"signal_fft_plano.png", "FFT flat true", 1024,
         "Flat Fourier view of a five-period test series over 1024 samples, titled: the series, its analytic signal, "
         "envelope and instantaneous frequency, each curve scaled to its maximum, with their key"},
        {"signal_fft_promediado.png", "FFT", 16384,
         "Averaged Fourier bars of the same series over 16 384 samples, titled: root of the power summed over 15 "
         "stretches against period in samples (2048 / cycles), a peak at each of the five periods (12 to 150 samples)"},
    };
    // Five periods (12 to 150 samples) of different strengths, so that the
    // averaged bars show several peaks of different lengths.
    senal_ = [](int i) {
        const double w = 2 * std::numbers::pi * i;
        return static_cast<int>(24 * std::cos(w / 64.0) + 15 * std::cos(w / 20.0) + 10 * std::cos(w / 12.0) +
                                8 * std::cos(w / 150.0) + 6 * std::cos(w / 35.0));
    };
    for (const Caso& c : casos) {
        entregadas_ = c.muestras;
        auto hoja = CrearLienzoImagen(1000, 800, 96);
        // A dark page: the time curves are white and silver.
        hoja->Brush.Color = RGB(0, 0, 64);
        hoja->FillRect(TRect{0, 0, 1000, 800});
        LienzoGrabadorCopia copia(*hoja);
        TDispositivo d = d_;
        d.Lienzo = &copia;
        TElementoOndas e = Elemento(900, 700);
        e.Dispositivo = &d;
        e.Izquierda = 50;
        e.Arriba = 50;
        CargarSlotsOndas(e);
        TextoGuante = c.guante;
        GraficosEspectroOndas(e);
        // The analytic signal's real part is shifted sideways by up to a twentieth of the
        // width by its imaginary part (the flat view's own drawing): that curve may bleed.
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {50, 50, 950, 750}, Holguras{{}, {"Polyline"}})) << c.archivo;
        DescribirFigura(c.descripcion);
        ASSERT_TRUE(hoja->GuardarPNG(RutaA1252(carpetaInicial_ / c.archivo)));
    }
}

}  // namespace

// Series sources of the wave analysis: the post-processing against golden
// values, the load driver, the index and sunspot readers on small fixtures
// written in their column layouts, the test signals and the capacity policy.
//
// Golden values come from tests/signal/oro_ondas.py, which computes them
// independently from the formulas in plain Python, sharing no code with the
// C++ (window sums computed afresh, Python's half-to-even round()).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "entorno_sonido.h"
#include "foundations/calendario.h"
#include "foundations/opcionescarta.h"
#include "platform/aleatorio.h"
#include "signal/fuentesondas.h"
#include "signal/lectoresindices.h"
#include "signal/senalesprueba.h"

using namespace entorno_serie;
using entorno_sonido::Escribir;

namespace {

// clang-format off
const std::vector<int> Suavizada7x3 = {676, 653, 625, 593, 536, 470, 397, 318, 235, 151, 66, -19, -104, -189, -268, -336, -386, -412, -410, -372, -294, -186, -61, 69, 194, 302, 380, 418, 420, 394, 344, 276, 197, 112, 27, -58, -143, -228, -307, -375, -425, -453, -456, -425, -369, -294, -206, -158, -104, -48};
// The smoothed sets are named by window and number of passes, the test signals by the harmonic,
// with a low line for the point. Index 0 here is sample 1 of the series.
const std::vector<int> Suavizada6x2 = {1970, 1918, 1842, 1760, 1600, 1422, 1228, 1015, 802, 590, 378, 165, -48, -260, -472, -685, -898, -1110, -1322, -1395, -1330, -1125, -782, -300, 320, 802, 1145, 1350, 1415, 1342, 1130, 918, 705, 492, 280, 68, -145, -358, -570, -782, -995, -1208, -1420, -1492, -1428, -1225, -918, -470, -175, 115};
// Zeros mark where smoothing gives the ramp back unchanged. Two passes of window 9 reach 8 samples
// each way, so sample 9 is the first zero, and sample 15 is the last one before the input's jump
// between samples 23 and 24.
const std::vector<int> PasoAlto9x2 = {255, 198, 146, 96, 47, 28, 14, 5, 0, 0, 0, 0, 0, 0, 0, -25, -74, -148, -247, -371, -519, -692, -889, 889, 692, 519, 371, 247, 148, 74, 25, 0, 0, 0, 0, 0, 0, 0, 0, -25, -74, -148, -236, -341, -466, -619, -739, 1121, 983, 851};
const std::vector<int> Recortada5 = {28, 14, 5, 0, 0, 0, 0, 0, 0, 0, -25, -74, -148, -247, -371, -519, -692, -889, 889, 692, 519, 371, 247, 148, 74, 25, 0, 0, 0, 0, 0, 0, 0, 0, -25, -74, -148, -236, -341, -466};
const std::vector<int> Senal1_5 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200, 200, 200, 200, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const std::vector<int> Senal1_5Imag = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const std::vector<int> Senal2_5 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200};
const std::vector<int> Senal2_5Imag = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const std::vector<int> Senal3_5 = {-1, 2, -3, 6, -11, 20, -34, 56, -89, 135, -198, 278, -375, 487, -607, 726, -835, 923, -980, 1000, -980, 923, -835, 726, -607, 487, -375, 278, -198, 135, -89, 56, -34, 20, -11, 6, -3, 2, -1, 0};
const std::vector<int> Senal3_5Imag = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const std::vector<int> Senal10_5 = {-293, 0, -1707, 3000, -1707, 0, -293, 1000, -293, 0, -1707, 3000, -1707, 0, -293, 1000, -293, 0, -1707, 3000, -1707, 0, -293, 1000, -293, 0, -1707, 3000, -1707, 0, -293, 1000, -293, 0, -1707, 3000, -1707, 0, -293, 1000};
const std::vector<int> Senal10_5Imag = {1707, -1000, -293, 0, 293, 1000, -1707, 0, 1707, -1000, -293, 0, 293, 1000, -1707, 0, 1707, -1000, -293, 0, 293, 1000, -1707, 0, 1707, -1000, -293, 0, 293, 1000, -1707, 0, 1707, -1000, -293, 0, 293, 1000, -1707, 0};
const std::vector<int> Senal10_5Porosa = {526, 37, -1600, 127, -1333, 374, 1084, 463, -134, 920, 244, -592, 4, 408, 5, -1688, 51, -908, -1, 1532, 2, -1794, 61, 33, -136, 420, -198, 289, -290, -552, -459, 143, 311, 364, -1649, 90, 1215, -29, 1070, 0};
const std::vector<int> Senal10_5PorosaImag = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const std::vector<int> Senal11_5 = {-293, 0, -1707, 3000, -1707, 0, -293, 1000, -293, 0, -1707, 3000, -1707, 0, -293, 1000, -293, 0, -1707, 3000, -1707, 0, -293, 1000, -293, 0, -1707, 3000, -1707, 0, -293, 1000, -293, 0, -1707, 3000, -1707, 0, -293, 1000};
const std::vector<int> Senal11_5Imag = {1707, -1000, -293, 0, 293, 1000, -1707, 0, 1707, -1000, -293, 0, 293, 1000, -1707, 0, 1707, -1000, -293, 0, 293, 1000, -1707, 0, 1707, -1000, -293, 0, 293, 1000, -1707, 0, 1707, -1000, -293, 0, 293, 1000, -1707, 0};
const std::vector<int> Senal12_5 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -293, 1000, -293, 0, -1707, 3000, -1707, 0, -293, 1000, -293, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const std::vector<int> Senal12_5Imag = {1707, -1000, -293, 0, 293, 1000, -1707, 0, 1707, -1000, -293, 0, 293, 1000, -1707, 0, 1707, -1000, -293, 0, 293, 1000, -1707, 0, 1707, -1000, -293, 0, 293, 1000, -1707, 0, 1707, -1000, -293, 0, 293, 1000, -1707, 0};
const std::vector<int> Senal13_5 = {97, 90, 77, 61, 41, 19, -4, -27, -48, -67, -82, -93, -99, -100, -95, -86, -72, -54, -34, -11, 12, 34, 55, 72, 86, 95, 100, 99, 93, 82, 66, 47, 26, 3, -19, -41, -61, -77, -90, -97};
const std::vector<int> Senal13_5Imag = {1707, -1000, -293, 0, 293, 1000, -1707, 0, 1707, -1000, -293, 0, 293, 1000, -1707, 0, 1707, -1000, -293, 0, 293, 1000, -1707, 0, 1707, -1000, -293, 0, 293, 1000, -1707, 0, 1707, -1000, -293, 0, 293, 1000, -1707, 0};
const std::vector<int> Senal14_5 = {97, 90, 77, 61, 41, 19, -4, -27, -48, -67, -82, -93, -99, -100, -95, -86, -72, -54, -34, -12, 11, 34, 54, 72, 86, 95, 100, 99, 93, 82, 67, 48, 27, 4, -18, -40, -60, -77, -89, -97};
const std::vector<int> Senal14_5Imag = {1707, -1000, -293, 0, 293, 1000, -1707, 0, 1707, -1000, -293, 0, 293, 1000, -1707, 0, 1707, -1000, -293, 0, 293, 1000, -1707, 0, 1707, -1000, -293, 0, 293, 1000, -1707, 0, 1707, -1000, -293, 0, 293, 1000, -1707, 0};
const std::vector<int> Senal15_5 = {195, 179, 154, 121, 82, 38, -8, -53, -95, -133, -163, -185, -198, -199, -191, -172, -144, -109, -68, -23, 23, 67, 108, 144, 172, 191, 199, 198, 186, 164, 133, 96, 53, 8, -38, -81, -121, -154, -179, -195};
const std::vector<int> Senal15_5Imag = {1707, -1000, -293, 0, 293, 1000, -1707, 0, 1707, -1000, -293, 0, 293, 1000, -1707, 0, 1707, -1000, -293, 0, 293, 1000, -1707, 0, 1707, -1000, -293, 0, 293, 1000, -1707, 0, 1707, -1000, -293, 0, 293, 1000, -1707, 0};
const std::vector<int> Senal16_5 = {-749, -644, -723, -666, -433, -408, -451, -376, -326, -275, -216, -171, -41, 119, 10, 6, 152, 497, 198, 479, 305, 396, 420, 950, 699, 412, 620, 843, 792, 854, 904, 613, 605, 1182, 1189, 651, 649, 888, 766, 878};
const std::vector<int> Senal16_5Imag = {511, 455, 798, 881, 395, 436, 1027, 1039, 669, 739, 784, 696, 963, 1107, 775, 620, 808, 1064, 685, 878, 655, 665, 616, 747, 623, 441, 476, 452, 387, 325, 256, 220, 175, -85, -187, 29, -19, -213, -195, -379};
const std::vector<int> SoloRuido3_5 = {252, 42, -787, 845, -264, -385, -560, -277, 445, 746, -986, -874, 881, 831, 846, 814, -621, 654, -62, 666, -831, -913, -272, 781, 781, 471, -116, 818, 626, 908, 638, 47, -893, 179, -745, 67, 95, 512, 729, 671};
const std::vector<int> Chirp7_5Semilla777 = {-9619, 6245, -2243, 4465, -10000, -910, 10000, -9031, 7969, 10000, 9955, 6176, -8974, -7410, -10000, -2769, -2329, -2116, -5230, 10000, -8932, -9068, 6346, 9343, -10000, 6070, -8935, 9998, 1777, 10000, 6688, -2030, 6073, -10000, -10000, -8542, 6414, -2456, 1919, 10000};
// clang-format on

std::vector<int> Tramo(const TSerieOndas& b, int desde, int hasta) {
    // Both ends are included, hence the + 1. The series is counted from 1, so Tramo(b, 1, n)
    // returns its n samples. The caller keeps both ends inside the buffer, as nothing is checked
    // here.
    return std::vector<int>(b.begin() + desde, b.begin() + hasta + 1);
}

double Dia(int a, int m, int d, int h = 0) { return FechaANumeroDia(a, m, d, h, 0, 0); }

// Daily sunspot lines: year 1-4, month 5-6, day 7-8, number 19-22.
std::string LineaDiaria(double dia, int valor) {
    std::int32_t a, m, d, h, mi, s;
    NumeroDiaAFecha(dia, a, m, d, h, mi, s);
    char buf[64];
    // Four, two and two digits fill columns 1 to 8, ten blanks run to 18 and the value ends at 22.
    // Months and days below 10 are padded with a blank, not a zero, so the reader has to accept
    // blanks inside the date.
    std::snprintf(buf, sizeof buf, "%4d%2d%2d          %4d", a, m, d, valor);
    return buf;
}

// Each test sets global switches such as TextoGuante, EscalaOndas and ArmonicoActual or writes a
// fixture file, then loads through Cargar or calls one function directly. Results are read from
// principal_, segundo_, the three fields below and the global title and marks.
class Ondas : public entorno_sonido::EntornoFuentes {
protected:
    void SetUp() override {
        EntornoFuentes::SetUp();
        // The decimation is global and one test sets it to 10; a leftover value would thin out the
        // series of the next.
        DecimacionOndas = 1;
    }
    // A daily sunspot file from `desde`, `dias` lines, value 50 + day index.
    void ArchivoDiario(double desde, int dias) {
        std::string t;
        // The value returns to 50 after 100 lines, so it runs from 50 to 149 and fits its four
        // columns.
        for (int i = 0; i < dias; ++i) t += LineaDiaria(desde + i, 50 + i % 100) + "\r\n";
        Escribir("DAYSSN2.DAT", t);
    }
    // A direct reader call needs Contexto() first, while this full load works under a context of
    // its own and puts the previous one back. The record and the chart are freshly made for each
    // load.
    void Cargar(double inicio) {
        TRegistroNatal r;
        TCarta carta;
        CargarSerieOndas(r, carta, *principal_, inicio, *segundo_, n_, inicioSal_, finSal_);
    }

    // n_ is the count delivered after the margins are cut, and inicioSal_ the day of the delivered
    // start, which can be later than the source's start.
    std::int32_t n_ = 0;
    double inicioSal_ = 0, finSal_ = 0;
};

TEST_F(Ondas, SuavizadoPasoAltoYRecorteContraValoresDeOro) {
    const auto Entrada = [&] {
        principal_->fill(0);
        // 7919 is 4 x 2001 - 85, so the input is a ramp: it starts at 916, falls by 85 a sample
        // and jumps up by 1916 where it would pass -1000. It repeats exactly without a random
        // generator.
        for (int i = 1; i <= 50; ++i) (*principal_)[i] = ((i * 7919) % 2001) - 1000;
    };
    Entrada();
    // An odd window is centred, so three passes leave a straight ramp where it was: sample 14 is
    // -189 before and after.
    SuavizarSerie(*principal_, 50, 7, 3, 30, 1.0);
    EXPECT_EQ(Tramo(*principal_, 1, 50), Suavizada7x3);
    EXPECT_EQ((*principal_)[0], Suavizada7x3.front());
    EXPECT_EQ((*principal_)[51], Suavizada7x3.back());
    EXPECT_TRUE(SerieSuavizada);
    Entrada();
    SuavizarSerie(*principal_, 50, 6, 2, 1, 2.5);  // an even window starts 3 samples back
    // The window runs from 3 back to 2 ahead, so each pass shifts the ramp by half a sample and
    // two passes by a whole one. Input sample 13 is -104, and output sample 14 is -104 x 2.5 =
    // -260.
    EXPECT_EQ(Tramo(*principal_, 1, 50), Suavizada6x2);

    Contexto();
    Entrada();
    contexto_.EscalaSuavizado = 30;
    FiltrarPasoAlto(*principal_, 50, 9, 2);
    EXPECT_EQ(Tramo(*principal_, 1, 50), PasoAlto9x2);
    std::int32_t n = 50;
    contexto_.DiaInicio = 100;
    contexto_.DiaFin = 150;
    MarcasSerie.Posiciones[1] = 20;
    // Cutting 5 from each end moves what is tied to sample numbers: 50 - 10 = 40 samples, days 100
    // and 150 become 105 and 145, the mark goes from 20 to 15. Leaving one of these out would set
    // dates or labels against the wrong samples.
    RecortarBordesSerie(5, n);
    EXPECT_EQ(n, 40);
    EXPECT_EQ(Tramo(*principal_, 1, 40), Recortada5);
    EXPECT_EQ(contexto_.DiaInicio, 105);
    EXPECT_EQ(contexto_.DiaFin, 145);
    EXPECT_EQ(MarcasSerie.Posiciones[1], 15);
    // No longer than both margins: nothing moves and the series is empty.
    n = 10;
    RecortarBordesSerie(5, n);
    EXPECT_EQ(n, 0);
    n = 7;
    RecortarBordesSerie(5, n);
    EXPECT_EQ(n, 0);
}

TEST_F(Ondas, PromedioPorCuentasRedondeaAlPar) {
    Contexto();
    (*principal_)[1] = 1;  // 10 / 4 = 2.5
    (*contexto_.Cuentas)[1] = 4;
    (*principal_)[2] = 7;  // 70 / 20 = 3.5
    (*contexto_.Cuentas)[2] = 20;
    (*principal_)[3] = 99;  // no count
    // Each sample becomes ten times its sum over its count, with ties going to the even number:
    // 2.5 gives 2 and 3.5 gives 4. Where the count is 0 the sample is set to 0, so the old 99 does
    // not stay.
    PromediarPorCuentas();
    EXPECT_EQ((*principal_)[1], 2);
    EXPECT_EQ((*principal_)[2], 4);
    EXPECT_EQ((*principal_)[3], 0);
}

TEST_F(Ondas, ValoresDeParametroTomanElRestoDeLaLinea) {
    // The value is the whole text after the equals sign. Blanks round it do no harm, but further
    // words make it no number, and then the caller's default is returned, as it is for a name that
    // was not added.
    AnadirLineaParametro("+", "loginit=0.5");
    AnadirLineaParametro("+", "logkval=3.5 y mas");
    AnadirLineaParametro("+", "logstep= 7 ");
    EXPECT_EQ(LeerValorRealParametro("loginit", 0.34), 0.5);
    EXPECT_EQ(LeerValorRealParametro("logkval", 4.0), 4.0);  // the rest is not one number
    EXPECT_EQ(LeerValorEnteroParametro("logstep", 1), 7);
    EXPECT_EQ(LeerValorEnteroParametro("logskip", 3), 3);
}

TEST_F(Ondas, SinFiltroSieteMilMuestrasYFiltroHConSusMargenes) {
    ArchivoDiario(Dia(2000, 1, 1), 800);
    Cargar(Dia(2000, 9, 1));
    // The file has 556 lines from 1 September 2000 on; the rest of the 7000 samples repeat the
    // last one.
    EXPECT_EQ(n_, 7000);
    EXPECT_EQ(MuestrasOndas, 7000);
    EXPECT_EQ(TituloSerie, "dayssn2.dat desde 1/9/2000");
    EXPECT_EQ(inicioSal_, Dia(2000, 9, 1));

    // "filterh": Round(sqrt(8) x 61) = 173 at each end; the source starts 173 days earlier.
    TextoGuante = "filterh";
    Cargar(Dia(2000, 9, 1));
    EXPECT_EQ(TituloSerie, "dayssn2.dat desde 12/3/2000");
    // The 346 extra samples read for the filter are cut again, so count and start day are those of
    // the unfiltered load; only the title shows the earlier source start.
    EXPECT_EQ(n_, 7000);
    EXPECT_EQ(inicioSal_, Dia(2000, 9, 1));

    // Delivered no more than both margins: empty.
    TextoGuante = "filterh nofill";
    Cargar(Dia(2002, 1, 1));  // some 240 lines left, fewer than 2 x 173
    // "nofill" matters here: with the repeated tail the source would deliver enough for both
    // margins.
    EXPECT_EQ(n_, 0);
}

TEST_F(Ondas, ConmutadoresYLetraDeFuente) {
    ArchivoDiario(Dia(2000, 1, 1), 100);
    TextoGuante = "noiseonly";
    // The sample count is 10,000 times this number, so 0.001 gives 10 samples and keeps the loads
    // short.
    EscalaOndas = "0.001";
    Cargar(Dia(2000, 1, 1));
    EXPECT_TRUE(SoloRuido);
    EXPECT_TRUE(OndasRuido);
    EXPECT_FALSE(RuidoGrueso);

    // "kpap" and "qrxerr": the error series wins (its reader is elsewhere), so no Kp is read.
    Escribir("kpap9899.kpa", "---\n---\n---\n---\n");
    TextoGuante = "kpap qrxerr";
    // A marker: a Kp load would replace it with "Kp", so finding it unchanged shows that no Kp
    // reader ran.
    TituloSerie = "antes";
    Cargar(Dia(1999, 1, 1));
    EXPECT_EQ(n_, 0);
    EXPECT_EQ(TituloSerie, "antes");

    // "RNv" is also "RN": the samples get a random sign and size.
    TextoGuante = "RNv";
    FijarSemilla(1);
    Cargar(Dia(2000, 1, 1));
    bool cambiada = false;
    for (int i = 1; i <= n_; ++i) cambiada = cambiada || (*principal_)[i] != 50 + (i - 1);
    EXPECT_TRUE(cambiada);
}

TEST_F(Ondas, LimitesDeAnalisisYSenalInventada) {
    ArchivoDiario(Dia(2000, 1, 1), 100);
    ArmonicoActual = 1.0365;
    Cargar(Dia(2000, 1, 1));
    // The fraction of the harmonic times 10,000 is a period in samples, 0.0365 giving 365, and the
    // limit is how often it fits into the series. The fraction is not exact in binary, hence the
    // tolerance.
    EXPECT_NEAR(LimiteOndas1, MuestrasOndas / 365.0, 1e-6);
    EXPECT_EQ(ModoLimitesOndas, 1);
    // A whole sub-harmonic (the default) asks for no upper limit, not a division by zero.
    EXPECT_EQ(LimiteOndas2, SinLimiteOndas);
    ArmonicoActual = 1.0;
    Cargar(Dia(2000, 1, 1));
    EXPECT_EQ(LimiteOndas1, 0.0);
    EXPECT_EQ(LimiteOndas1Guardado, 0.0);
    TextoGuante = "freq";
    Subarmonico = 1.25;
    Cargar(Dia(2000, 1, 1));
    EXPECT_EQ(ModoLimitesOndas, 2);
    // Under "freq" the fraction of the sub-harmonic is used as the limit itself, 0.25 x 10,000 =
    // 2500, without dividing the sample count by it.
    EXPECT_EQ(LimiteOndas1, 2500.0);

    TextoGuante.clear();
    ArmonicoActual = 45.3;
    Cargar(Dia(2000, 1, 1));
    // Harmonics such as 30, 35 and 45 pick an invented series, numbered from 30: 45 - 30 = 15.
    EXPECT_EQ(TituloSerie, "invento.15");
    ArmonicoActual = 30;
    EscalaOndas = "0.001";  // 10 samples: the ramp a - 5
    Cargar(Dia(2000, 1, 1));
    EXPECT_EQ(Tramo(*principal_, 1, 10), (std::vector<int>{-4, -3, -2, -1, 0, 1, 2, 3, 4, 5}));
    ArmonicoActual = 35;
    Cargar(Dia(2000, 1, 1));
    const double c1 = 0.5 * 2 * std::numbers::pi / 10;
    EXPECT_EQ((*principal_)[1], std::nearbyint(15000 * std::sin(c1 * (200 * c1 + 600))));
    // The closing mark at the delivered count.
    EXPECT_EQ(MarcasSerie.Posiciones[MarcasSerie.Cuenta], 10);
}

TEST_F(Ondas, SenalesDePruebaContraValoresDeOro) {
    ArchivoDiario(Dia(2000, 1, 1), 60);
    for (std::string& l : std::vector<std::string>{}) (void)l;
    EscalaOndas = "0.004";  // 40 samples
    // Every line holds 50 so that the fixture matches the golden run.
    std::string t;
    for (int i = 0; i < 60; ++i) t += LineaDiaria(Dia(2000, 1, 1) + i, 50) + "\r\n";
    Escribir("DAYSSN2.DAT", t);
    struct Caso {
        double H;
        const char* guante;
        const std::vector<int>& real;
        const std::vector<int>& imag;
        const char* titulo;
    };
    const Caso casos[] = {
        {1.5, "cmplx", Senal1_5, Senal1_5Imag, "Tooth"},
        {2.5, "cmplx", Senal2_5, Senal2_5Imag, "Step"},
        {3.5, "cmplx", Senal3_5, Senal3_5Imag, "Morlet"},
        {10.5, "cmplx", Senal10_5, Senal10_5Imag, "Three Sines"},
        {10.5, "cmplx porous", Senal10_5Porosa, Senal10_5PorosaImag, "Porous Sine"},
        {11.5, "cmplx", Senal11_5, Senal11_5Imag, "Three Sines"},
        {12.5, "cmplx", Senal12_5, Senal12_5Imag, "Three Sines"},
        {13.5, "cmplx", Senal13_5, Senal13_5Imag, "Three Sines"},
        {14.5, "cmplx", Senal14_5, Senal14_5Imag, "Three Sines"},
        {15.5, "cmplx", Senal15_5, Senal15_5Imag, "Three Sines"},
        {16.5, "cmplx", Senal16_5, Senal16_5Imag, "Anti Fase"},
    };
    for (const Caso& c : casos) {
        ArmonicoActual = c.H;
        TextoGuante = c.guante;
        // Seeding in each pass makes a case independent of how many random numbers the cases
        // before it drew.
        FijarSemilla(12345678u);  // from 7 on the source does not seed
        Cargar(Dia(2000, 1, 1));
        EXPECT_EQ(n_, 40);
        EXPECT_EQ(Tramo(*principal_, 1, 40), c.real) << c.H << " " << c.guante;
        EXPECT_EQ(Tramo(*segundo_, 1, 40), c.imag) << c.H << " " << c.guante;
        EXPECT_EQ(TituloSerie, c.titulo) << c.H;
    }
    // H = 1 keeps the data.
    ArmonicoActual = 1.0;
    TextoGuante.clear();
    Cargar(Dia(2000, 1, 1));
    EXPECT_EQ((*principal_)[7], 50);
    // Pure noise under "Morlet".
    ArmonicoActual = 3.5;
    TextoGuante = "noiseonly";
    Cargar(Dia(2000, 1, 1));
    EXPECT_EQ(Tramo(*principal_, 1, 40), SoloRuido3_5);
    // Below 7 every run seeds the generator: the same noise twice.
    Cargar(Dia(2000, 1, 1));
    EXPECT_EQ(Tramo(*principal_, 1, 40), SoloRuido3_5);
    // From 7 on the noise goes on, unless "rseed=" seeds it.
    ArmonicoActual = 7.5;
    TextoGuante.clear();
    // The seed line stays in force for later loads, which is why the two "coarsenoise" loads below
    // agree with each other. Once VaciarParametros drops it, the generator runs on from its last
    // state and two loads differ.
    AnadirLineaParametro("+", "rseed=777");
    Cargar(Dia(2000, 1, 1));
    EXPECT_EQ(Tramo(*principal_, 1, 40), Chirp7_5Semilla777);
    EXPECT_EQ(TituloSerie, "Chirp");
    TextoGuante = "coarsenoise";
    Cargar(Dia(2000, 1, 1));
    const std::vector<int> primera = Tramo(*principal_, 1, 40);
    Cargar(Dia(2000, 1, 1));
    EXPECT_EQ(Tramo(*principal_, 1, 40), primera);
    VaciarParametros();
    Cargar(Dia(2000, 1, 1));
    const std::vector<int> sigue = Tramo(*principal_, 1, 40);
    Cargar(Dia(2000, 1, 1));
    EXPECT_NE(Tramo(*principal_, 1, 40), sigue);
}

TEST_F(Ondas, MapaLogistico) {
    ArchivoDiario(Dia(2000, 1, 1), 20);
    EscalaOndas = "0.001";
    TextoGuante = "logis";
    Cargar(Dia(2000, 1, 1));
    EXPECT_EQ((*principal_)[1], 2280);  // 2540 x 4 x 0.34 x 0.66
    double x = 0.34;
    for (int i = 1; i <= 10; ++i) {
        // The map steps before it is compared, so sample 1 is the first iterate 0.8976 and not the
        // start 0.34. With factor 4 a small error roughly doubles at each step on average, so a
        // load with a slightly different start or factor would soon drift away from these values.
        x = 4 * x * (1 - x);
        EXPECT_EQ((*principal_)[i], std::nearbyint(2540 * x)) << i;
    }
}

// "auto" reads as 2048, so 20,480,000 samples are asked for; with r = 8 and
// "filterh" even more. Nothing passes the buffer, and the title says so.
TEST_F(Ondas, PoliticaDeCapacidad) {
    EscalaOndas = "auto";
    PeriodoTransitos = "kpap8";
    TextoGuante = "filterh";
    ArchivoDiario(Dia(2000, 1, 1), 100);
    Cargar(Dia(2000, 1, 1));
    EXPECT_LE(MuestrasOndas, CapacidadOndas);
    EXPECT_LE(n_, CapacidadOndas);
    EXPECT_GT(n_, 30000);
    EXPECT_NE(TituloSerie.find("(recortada)"), std::string::npos);
    EXPECT_LE(TituloSerie.size(), 36u);

    // The Kp source at r = 8 with the same request.
    std::string t = "---\n---\n---\n---\n";
    // Three days give just 24 lines, yet it is the request that is held to the buffer, so the
    // title is marked all the same.
    for (int d = 0; d < 3; ++d)
        for (int h = 0; h < 24; h += 3) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%4d     %2d     %2d     %2d     %7.3f%7d", 1999, 1, 1 + d, h, 2.0, 7);
            t += std::string(buf) + "\n";
        }
    Escribir("kpap9899.kpa", t);
    TextoGuante = "kpap filterh";
    Cargar(Dia(1999, 1, 1));
    EXPECT_LE(MuestrasOndas, CapacidadOndas);
    EXPECT_NE(TituloSerie.find("(recortada)"), std::string::npos);
}

// ---- Readers -----------------------------------------------------------------------------------

std::string LineaKp(int a, int m, int d, int h, double kp, int ap) {
    // The fields add up to 44 characters: date and hour end at 25, Kp at 37 and ap at 44. The
    // reader tells data lines by that length.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%4d     %2d     %2d     %2d     %7.3f%7d", a, m, d, h, kp, ap);
    return buf;
}

TEST_F(Ondas, KpCuatroMuestrasDiariasHuecosYMarcas) {
    Contexto();
    // File 1: 1 and 2 January 1999, with lines of 43 and 45 characters and a gap on the 2nd at 12 h.
    std::string a = "cabecera\n---\nx---x\n---\n---\n";
    for (int d = 1; d <= 2; ++d)
        for (int h = 0; h < 24; h += 3) {
            if (d == 2 && h == 12) continue;  // the gap
            // Kp grows with day and hour, so a sum shows which readings went into it: 1.1 is 3 h
            // on day 1.
            a += LineaKp(1999, 1, d, h, d + h / 30.0, 0) + "\n";
            // Both lines carry Kp 9, far above the real readings, so a reader that took a line of
            // the wrong length would spoil samples 2 and 6.
            if (h == 6) a += LineaKp(1999, 1, d, h, 9, 0).substr(1) + "\n" + " " + LineaKp(1999, 1, d, h, 9, 0) + "x\n";
        }
    Escribir("kpap9899.kpa", a);
    // File 2 goes on from 3 January.
    std::string b = "---\n---\n---\n---\n";
    for (int h = 0; h < 24; h += 3) b += LineaKp(1999, 1, 3, h, 1.0, 0) + "\n";
    Escribir("kpap9999.kpa", b);
    // Eight readings a day in four samples means pairs: 0 with 3 h, 6 with 9 h and so on. Sample 1
    // is 4 x (3 x 1.0 + 3 x 1.1) = 25.2, stored as 25.
    CargarSerieKpAp(4, 100, Dia(1999, 1, 1, 0));
    // Day 1: four samples; day 2 up to the gap: two (3 and 9 h); day 3: four.
    ASSERT_EQ(contexto_.NumMuestras, 10);
    const auto Kp = [](int d, int h) { return 3.0 * (d + h / 30.0); };
    EXPECT_EQ((*principal_)[1], std::nearbyint(4 * (Kp(1, 0) + Kp(1, 3))));
    EXPECT_EQ((*principal_)[4], std::nearbyint(4 * (Kp(1, 18) + Kp(1, 21))));
    EXPECT_EQ((*principal_)[6], std::nearbyint(4 * (Kp(2, 6) + Kp(2, 9))));
    // Day 3 follows at once: the half day lost after the gap is not filled, so from here on sample
    // numbers no longer tell the date.
    EXPECT_EQ((*principal_)[7], std::nearbyint(4 * (3.0 + 3.0)));
    EXPECT_EQ(TituloSerie, "Kp");
    EXPECT_EQ(IntervaloMuestra, 0.25);
    EXPECT_EQ(UnidadFrecuencia, 10);
    ASSERT_GE(MarcasSerie.Cuenta, 2);
    EXPECT_EQ(MarcasSerie.Etiquetas[2], "1999");
    EXPECT_EQ(MarcasSerie.Posiciones[2], 1);
}

TEST_F(Ondas, DstIgnoraLineasDel2001) {
    Contexto();
    std::string t = "---\n---\n---\n---\n";
    for (int h = 0; h < 24; ++h) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%4d     %2d     %2d     %2d%12.1f", 1999, 1, 1, h, -10.0 - h);
        t += std::string(buf) + "\n";
        if (h == 4) {
            // -500 would stand out against readings between -10 and -33, and would break the sum
            // if the line were taken.
            std::snprintf(buf, sizeof buf, "%4d     %2d     %2d     %2d%12.1f", 2001, 1, 1, h, -500.0);
            t += std::string(buf) + "\n";
        }
    }
    Escribir("dstp9899.dst", t);
    CargarSerieDst(1, 10, Dia(1999, 1, 1));
    ASSERT_EQ(contexto_.NumMuestras, 1);
    double suma = 0;
    for (int h = 0; h < 24; ++h) suma += -10.0 - h;
    // One sample a day holds the sum of its 24 hours, not their mean: 24 x -10 - 276 = -516.
    EXPECT_EQ((*principal_)[1], std::nearbyint(suma));
    EXPECT_EQ(TituloSerie, "DST");
}

std::string LineaViento(int d, const char* mes, int a, int h, const char* velocidad) {
    std::string l(112, ' ');
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d-%s-%4d %02d", d, mes, a, h);
    l.replace(0, std::strlen(buf), buf);
    const std::string v = velocidad;
    // Each replacement has the length of what it covers, so the line stays 112 characters long,
    // and the closing X keeps its end from being blank. The speed starts at offset 61, its leading
    // blank included.
    l.replace(61, v.size(), v);
    l[111] = 'X';
    return l;
}

TEST_F(Ondas, VientoConHuecosConYSinBZ9) {
    std::string t;
    t += LineaViento(1, "JAN", 1999, 0, " 400.0") + "\n";
    t += LineaViento(1, "JAN", 1999, 1, " 900.0") + "\n";
    // 999.0 and 999.9 mean no reading, so day 1 is averaged over two hours and day 2 has none to
    // average.
    t += LineaViento(1, "JAN", 1999, 2, " 999.0") + "\n";
    t += LineaViento(1, "JAN", 1999, 3, " 999.9") + "\n";
    t += LineaViento(2, "JAN", 1999, 0, " 999.9") + "\n";
    t += LineaViento(2, "JAN", 2001, 0, " 100.0") + "\n";  // "-20": not a line of the series
    Escribir("om1999.hwn", t);
    for (bool bz9 : {false, true}) {
        TextoGuante = bz9 ? "BZ9" : "";
        principal_->fill(0);
        Contexto();
        CargarSerieViento(1, 3, Dia(1999, 1, 1));
        EXPECT_EQ(contexto_.NumMuestras, 3);
        if (!bz9) {
            EXPECT_EQ((*principal_)[1], 2500);  // (200 + 300) x 10 / 2
            EXPECT_EQ((*principal_)[2], 0);
        } else {
            EXPECT_EQ((*principal_)[1], 100);
            // With "BZ9" a day without a speed counts the same as one with speeds.
            EXPECT_EQ((*principal_)[2], 100);
        }
        EXPECT_EQ(TituloSerie, "WIND");
        EXPECT_EQ(MarcasSerie.Etiquetas[2], "1999");
    }
}

TEST_F(Ondas, ManchasDiariasRellenoDecimacionYArchivoQueFalta) {
    ArchivoDiario(Dia(1999, 12, 1), 60);  // to 29 January 2000
    Contexto();
    int muestras = 100;
    // The line of the start day itself is not a sample: the first one is the next day, 11
    // December, which is line index 10 of the file.
    CargarManchasDiarias(0, muestras, Dia(1999, 12, 10));
    EXPECT_EQ(TituloSerie, "dayssn2.dat desde 10/12/1999");
    EXPECT_EQ(contexto_.NumMuestras, 100);
    EXPECT_EQ(muestras, 100);
    // Lines 11.12 .. 29.1 are samples 1..50; the tail repeats the last one.
    EXPECT_EQ((*principal_)[1], 50 + 10);
    EXPECT_EQ((*principal_)[50], 50 + 59);
    EXPECT_EQ((*principal_)[100], 50 + 59);
    EXPECT_EQ(contexto_.DiaFin, Dia(1999, 12, 10) + 100);
    EXPECT_EQ(MarcasSerie.Etiquetas[2], "2000");
    EXPECT_EQ(MarcasSerie.Posiciones[2], 22);  // 11..31 December are samples 1..21

    TextoGuante = "nofill";
    Contexto();
    muestras = 100;
    CargarManchasDiarias(0, muestras, Dia(1999, 12, 10));
    // Now the count, the caller's variable and the end day all shrink to the data: 50 lines after
    // 10 December end on 29 January.
    EXPECT_EQ(contexto_.NumMuestras, 50);
    EXPECT_EQ(muestras, 50);
    EXPECT_EQ(contexto_.DiaFin, Dia(2000, 1, 29));

    // One sample for every ten lines, the last line of a group winning.
    TextoGuante.clear();
    DecimacionOndas = 10;
    Contexto();
    muestras = 4;
    CargarManchasDiarias(0, muestras, Dia(1999, 12, 10));
    // Line indexes 10 to 19 form the first group and leave 19. The fourth sample has seen only
    // index 40, the first of its group, because reading ends once the last sample asked for is
    // reached.
    EXPECT_EQ(Tramo(*principal_, 1, 4), (std::vector<int>{50 + 19, 50 + 29, 50 + 39, 50 + 40}));
    DecimacionOndas = 1;

    // An allowance of no line (a large negative age) still starts at the
    // wanted day: title, start day and first sample agree.
    for (int salto : {-11314, -20000}) {
        Contexto();
        muestras = 5;
        CargarManchasDiarias(salto, muestras, Dia(1999, 12, 10));
        EXPECT_EQ(TituloSerie, "dayssn2.dat desde 10/12/1999") << salto;
        EXPECT_EQ(contexto_.DiaInicio, Dia(1999, 12, 10)) << salto;
        EXPECT_EQ((*principal_)[1], 50 + 10) << salto;  // 11 December, not 1 December
    }

    fs::remove("DAYSSN2.DAT");
    Contexto();
    try {
        CargarManchasDiarias(0, muestras, Dia(1999, 12, 10));
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("DAYSSN2.DAT"), std::string::npos);
    }
    ArmonicoActual = 1.0;
    TRegistroNatal r;
    TCarta carta;
    // The full load lets the reader's exception through, and its context must be undone on that
    // path too, or the global pointer would still lead to the context of a finished load.
    EXPECT_THROW(CargarSerieOndas(r, carta, *principal_, Dia(2000, 1, 1), *segundo_, n_, inicioSal_, finSal_),
                 std::runtime_error);
    EXPECT_EQ(ContextoOndas, &contexto_);  // the context before the load is back
}

// A sunspot file with no dated line is a file error, never a run of zeros
// under a title made from a date of no line.
TEST_F(Ondas, ManchasSinLineaLegibleSonErrorDeArchivo) {
    const char* textos[] = {"", "\r\n\r\n", "basura sin fecha\n", "\x00\x01\x02\n", "19991399    12\n"};
    for (const char* t : textos) {
        Escribir("DAYSSN2.DAT", t);
        Escribir("MONTSN.TXT", t);
        Contexto();
        int muestras = 100;
        try {
            CargarManchasDiarias(0, muestras, Dia(1999, 12, 10));
            ADD_FAILURE() << "diario: " << t;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("DAYSSN2.DAT"), std::string::npos);
        }
        EXPECT_EQ(contexto_.NumMuestras, 0);
        try {
            CargarManchasMensuales(100, Dia(1999, 12, 1));
            ADD_FAILURE() << "mensual: " << t;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("MONTSN.TXT"), std::string::npos);
        }
    }
    // Lines with no date, or a date no calendar has, are not where the series
    // starts: the title names the first real day.
    Escribir("DAYSSN2.DAT", "cabecera\r\n19990231          0012\r\n" + LineaDiaria(Dia(1999, 3, 1), 7) + "\r\n" +
                                LineaDiaria(Dia(1999, 3, 2), 8) + "\r\n");
    Contexto();
    int muestras = 1;
    // The wanted day lies before the file begins, so the start moves to 1 March, and the first
    // sample is the 8 of the day after.
    CargarManchasDiarias(0, muestras, Dia(1999, 1, 1));
    EXPECT_EQ(TituloSerie, "dayssn2.dat desde 1/3/1999");
    EXPECT_EQ(contexto_.DiaInicio, Dia(1999, 3, 1));
    EXPECT_EQ((*principal_)[1], 8);
}

TEST_F(Ondas, ManchasMensuales) {
    // The same months, alone and among lines whose month columns are no month
    // ("1e9" once overflowed the date key): those lines are not months.
    const std::string textos[] = {
        "1999 11  80.5\n1999 12  90.0\n2000  1 100.25\n2000  2      \n2000  3 110.0\n",
        "1999 11  80.5\n1999 12  90.0\n19991e9  50.0\n20003e7  60.0\n2000 13  70.0\n2000  1 100.25\n"
        "2000  2      \n2000-1e9 10.0\n2000  3 110.0\n",
    };
    for (const std::string& t : textos) {
        SCOPED_TRACE(t);
        Escribir("MONTSN.TXT", t);
        Contexto();
        // Each month is spread over its days at ten times its value, 90.0 giving 900. Samples 1 to
        // 31 are December, 32 to 62 January, 63 to 91 February, and 92 starts March. November lies
        // before the start and is skipped.
        CargarManchasMensuales(100, Dia(1999, 12, 1));
        EXPECT_EQ(TituloSerie, "MS19991201.DAT");
        EXPECT_EQ(contexto_.DiaInicio, Dia(1999, 12, 1));
        // December 31 days, January 31, February 29 (its value kept from January), then March.
        EXPECT_EQ((*principal_)[1], 900);
        EXPECT_EQ((*principal_)[31], 900);
        EXPECT_EQ((*principal_)[32], 1002);  // Round(1002.5) to even
        EXPECT_EQ((*principal_)[91], 1002);
        EXPECT_EQ((*principal_)[92], 1100);
        EXPECT_EQ(contexto_.NumMuestras, 100);
        EXPECT_EQ(MarcasSerie.Etiquetas[2], "2000");
        // The year mark stands on the last December sample, one before January begins at 32, while
        // the daily reader puts it on 1 January itself.
        EXPECT_EQ(MarcasSerie.Posiciones[2], 31);
        EXPECT_EQ(FactorEscalaOndas, 10.0);
        EXPECT_EQ(contexto_.EscalaSuavizado, 3);
    }

    fs::remove("MONTSN.TXT");
    EXPECT_THROW(CargarManchasMensuales(10, Dia(1999, 12, 1)), std::runtime_error);
}

// The shipped synthetic "MONTSN.TXT" is read by the monthly source as it
// stands: its heading skipped, 1964-01 (12.9) the first month.
TEST_F(Ondas, MuestraMensualEnviada) {
    // The readers open files by bare name, so the sample is copied into the working folder.
    // Without the copy the later checks would test nothing, hence ASSERT.
    ASSERT_TRUE(fs::copy_file(fs::path(CARTABEL_DATA_DIR) / "trabajo" / "MONTSN.TXT", "MONTSN.TXT"));
    Contexto();
    CargarManchasMensuales(100, Dia(1964, 1, 1));
    EXPECT_EQ(TituloSerie, "MS19640101.DAT");
    EXPECT_EQ((*principal_)[1], 129);
    // January fills samples 1 to 31 with 12.9 x 10 = 129, so 32 is the first day of February.
    EXPECT_EQ((*principal_)[32], 132);  // February 1964
    EXPECT_EQ(contexto_.NumMuestras, 100);
}

}  // namespace

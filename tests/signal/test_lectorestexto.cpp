// Text-file, sound and crossing sources of the wave analysis, on small
// fixtures written in their layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "astronomy/carga.h"
#include "entorno_sonido.h"
#include "foundations/calendario.h"
#include "foundations/textofecha.h"
#include "platform/texto1252.h"
#include "signal/lectorestexto.h"

using namespace entorno_sonido;

namespace {

// Feeds small made-up text, WAV and chart inputs to the wave-analysis sources and checks the
// scaled integer samples, day limits, titles and axis marks they leave. A test either calls one
// reader directly, after Contexto() has prepared contexto_, or goes through Cargar and the driver
// CargarSerieOndas, which chooses the source from TextoGuante. Options travel in globals such as
// TablaParametros, TituloSerie, EdadDirecciones and ArmonicoActual, so they must be set before the
// call, and Contexto() is called again before each direct read. Ortos adds a natal chart for the
// sources that search for axis crossings.
class Fuentes : public EntornoFuentes {
protected:
    std::int32_t n_ = 0;
    double inicio_ = 0, fin_ = 0;
    void Cargar(const TRegistroNatal& r, TCarta& carta) {
        CargarSerieOndas(r, carta, *principal_, 0.0, *segundo_, n_, inicio_, fin_);
    }
};

TEST_F(Fuentes, JulianoReducidoEsElDiaDeJ2000) {
    // The count here is the Julian day less 2400000: J2000 is 2451545.0, so 51545.0 falls at noon
    // and whole numbers begin at midday.
    EXPECT_DOUBLE_EQ(JulianoReducidoADia(51545.0), FechaANumeroDia(2000, 1, 1, 12, 0, 0));
    EXPECT_DOUBLE_EQ(JulianoReducidoADia(51546.25) - JulianoReducidoADia(51545.0), 1.25);
}

TEST_F(Fuentes, HaroscilReparaNumerosYSaltaLineasSinNumero) {
    Contexto();
    int n = 0;
    LeerSerieHaroscil("1 .5\n2 5.\n3 -.5\n  4   1.25 7\nencabezado sin numero\n5 -2.005\n.75\n", n);
    // The last line has one column, which is kept and repaired.
    ASSERT_EQ(n, 6);
    // The samples are the second column times 100, and further columns are ignored, so "4 1.25 7"
    // gives 125. The heading takes no place, which puts -2.005 at 5 and the lone .75 at 6.
    const std::vector<int> esperadas = {50, 500, -50, 125, -200, 75};
    for (int i = 1; i <= n; ++i) EXPECT_EQ(M(i), esperadas[i - 1]) << i;
    EXPECT_EQ(contexto_.NumMuestras, 6);
    EXPECT_DOUBLE_EQ(contexto_.DiaInicio, 1.0);
    // The end is one step past the last sample: 1 + 6 = 7.
    EXPECT_DOUBLE_EQ(contexto_.DiaFin, 7.0);
    EXPECT_EQ(TituloSerie, "HAROSCIL");
    EXPECT_EQ(UnidadFrecuencia, 6);
}

TEST_F(Fuentes, PsiCos2EscalaFechasYPrueba) {
    Contexto();
    int n = 0;
    LeerSeriePsiCos2("0.5 resto\n\n-0.25\n1e-4\n", n);
    ASSERT_EQ(n, 3);
    // The scale is 10000, so 1e-4 is the smallest step that still gives 1. The blank line takes no
    // place, and text after the first number is ignored.
    EXPECT_EQ(M(1), 5000);
    EXPECT_EQ(M(2), -2500);
    EXPECT_EQ(M(3), 1);
    EXPECT_DOUBLE_EQ(contexto_.DiaInicio, JulianoReducidoADia(45576.28));
    // The file has no dates; they come from a fixed start and step. Sample 3 lies two steps on, 2
    // * 5.81447 = 11.62894 days after the first.
    EXPECT_DOUBLE_EQ(contexto_.DiaFin, JulianoReducidoADia(2 * 5.81447 + 45576.28));
    EXPECT_DOUBLE_EQ(IntervaloMuestra, 5.81447);

    Parametros({"unaprueba"});
    Contexto();
    // In this mode the nines give just the number of samples. The values are two cosines with
    // periods of 40 and 20 days and amplitude 1000 each, so sample 1 is 2000.
    LeerSeriePsiCos2("9\n9\n9\n", n);
    for (int k = 1; k <= 3; ++k) {
        const double a = k - 1, d = 5.81447;
        EXPECT_EQ(M(k), std::lround((std::cos(2 * std::numbers::pi * a * d / 40) +
                                     std::cos(2 * std::numbers::pi * a * d / 20)) * 1000));
    }
    Contexto();
    // A line that is not a number stops this reader, where the HAROSCIL one skips it. The test
    // parameter is still set, so the lines are parsed even when their values are replaced.
    EXPECT_THROW(LeerSeriePsiCos2("0.5\nuno\n", n), std::runtime_error);
}

// Earth-orientation lines "MJD value" from MJD 51544, values k / 1000.
std::string Iers(int lineas) {
    std::string t;
    for (int k = 0; k < lineas; ++k) {
        char buf[64];
        // Line k, counted from 0, holds (k + 1) / 1000, so the first value is 0.0010 and no sample
        // is zero by accident.
        std::snprintf(buf, sizeof buf, "%.2f %.4f\n", 51544.0 + k, (k + 1) / 1000.0);
        t += buf;
    }
    return t;
}

TEST_F(Fuentes, OrientacionTerrestreParametros) {
    struct Caso {
        const char* nombre;
        std::vector<const char*> parametros;
        std::vector<int> muestras;
        double primerMjd;  // of sample 1
    };
    // The plain file is scaled by 100000 (0.001 gives 100) and c04eopy.txt by 50000. A datapoints
    // of 0 means no limit, and dataskip moves the first day on with the data. Padding repeats the
    // end values and moves the start back: three points with 2 before and 1 after give six samples
    // from 51542. TEST1 and TEST2 replace the data with pulses at the ends or side by side.
    const Caso casos[] = {
        {"serie.txt", {}, {100, 200, 300, 400, 500}, 51544},
        {"serie.txt", {"datapoints=0"}, {100, 200, 300, 400, 500}, 51544},
        {"serie.txt", {"datapoints=2"}, {100, 200}, 51544},
        {"serie.txt", {"dataskip=2"}, {300, 400, 500}, 51546},
        {"c04eopy.txt", {}, {50, 100, 150, 200, 250}, 51544},
        {"serie.txt", {"padleft=2", "padright=1", "datapoints=3"}, {100, 100, 100, 200, 300, 300}, 51542},
        {"serie.txt", {"TEST1"}, {6000, 0, 0, 0, -6000}, 51544},
        {"serie.txt", {"TEST2"}, {0, 6000, -6000, 0, 0}, 51544},
    };
    for (const Caso& c : casos) {
        VaciarParametros();
        int l = 0;
        // The table is filled from place 1. It is emptied for each case, or the previous case's
        // options would still apply.
        for (const char* p : c.parametros) TablaParametros[++l] = p;
        Contexto();
        int n = 0;
        LeerSerieIers(c.nombre, Iers(5), n);
        ASSERT_EQ(n, static_cast<int>(c.muestras.size())) << c.parametros.size() << c.nombre;
        for (int i = 1; i <= n; ++i) EXPECT_EQ(M(i), c.muestras[i - 1]) << c.nombre << " " << i;
        EXPECT_DOUBLE_EQ(contexto_.DiaInicio, JulianoReducidoADia(c.primerMjd));
        EXPECT_DOUBLE_EQ(contexto_.DiaFin, JulianoReducidoADia(c.primerMjd + n - 1));
        EXPECT_EQ(TituloSerie, c.nombre);
    }
    Parametros({"chandler"});
    Contexto();
    int n = 0;
    LeerSerieIers("serie.txt", Iers(3), n);
    EXPECT_EQ(M(1), 6000);
    // Sample k, from 0, is 3000 times the sum of two cosines with periods of 214 days and of half
    // a year, 182.625 days. At k = 0 both are 1, hence 6000.
    EXPECT_EQ(M(2), std::lround((std::cos(2 * std::numbers::pi / 214) + std::cos(2 * std::numbers::pi / 182.625)) * 3000));
}

// The file named after the record is a bare name in the working folder.
TEST_F(Fuentes, ArchivoDelRegistroSeReduceAUnNombreSimple) {
    Escribir("eopy.txt", Iers(4));
    TRegistroNatal r;
    r.Nombre = "../../etc/eopy";
    TCarta carta;
    TextoGuante = "iers";
    Cargar(r, carta);
    EXPECT_EQ(n_, 4);
    EXPECT_EQ((*principal_)[1], 50);
    EXPECT_EQ(TituloSerie, "eopy.txt");
    // A name that leaves nothing is no file.
    r.Nombre = "..";
    // n_ still holds 4 from the first load, so the 0 below shows that the driver resets the count
    // and does not throw for a name without a file.
    Cargar(r, carta);
    EXPECT_EQ(n_, 0);
}

// Nine columns: MJD and eight values; value j of line k is k * 10 + j.
std::string Errores(const std::vector<double>& tiempos) {
    std::string t;
    int k = 0;
    for (double x : tiempos) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%.3f", x);
        t += buf;
        ++k;
        for (int j = 1; j <= 8; ++j) t += " " + std::to_string(k * 10 + j) + ".0";
        t += "\n";
    }
    return t;
}

TEST_F(Fuentes, SerieDeErroresMediaPorLugar) {
    // Two lines share index 1 with expandt=2 (t - t0 = 0.5 and 0.9).
    Parametros({"expandt=2", "deps=3"});
    Contexto();
    int n = 0;
    LeerSerieErrores("err.txt", Errores({100.0, 100.5, 100.9, 102.0}), n);
    // The result is the last index used, not a count, and samples start at 0. The index is the
    // whole part of (t - t0) * expandt: 0.5 and 0.9 days both give 1, and 2 days give 4.
    EXPECT_EQ(n, 4);
    EXPECT_EQ(M(0), 10 * 50 * 13);
    // Values are scaled by 500, so the two lines that share this place give (11500 + 16500) / 2 =
    // 14000.
    EXPECT_EQ(M(1), (10 * 50 * 23 + 10 * 50 * 33) / 2);
    EXPECT_EQ(M(4), 10 * 50 * 43);
    EXPECT_EQ((*contexto_.Cuentas)[1], 1);  // every count place ends at 1
    EXPECT_DOUBLE_EQ(contexto_.DiaInicio, JulianoReducidoADia(100.0));
    EXPECT_DOUBLE_EQ(contexto_.DiaFin, JulianoReducidoADia(102.0));

    struct Caso {
        std::vector<const char*> parametros;
        std::vector<double> tiempos;
        int n;
        std::vector<std::pair<int, int>> valores;  // index, value
    };
    const Caso casos[] = {
        // A column outside 1..8 reads column 1.
        {{"deps=9"}, {10, 11}, 1, {{0, 5500}, {1, 10500}}},
        {{"deps=0"}, {10, 11}, 1, {{0, 5500}, {1, 10500}}},
        // A line earlier than the first used one is skipped, not written before the buffer.
        {{}, {10, 8, 12}, 2, {{0, 5500}, {2, 15500}}},
        {{"dataskip=1"}, {10, 11, 13}, 2, {{0, 10500}, {2, 15500}}},
        {{"datapoints=2"}, {10, 11, 13}, 1, {{0, 5500}, {1, 10500}, {3, 0}}},
        {{"solomuestras"}, {10, 11}, 1, {{0, 1000}, {1, 1000}}},
        {{"periodos"}, {10, 11, 13.5}, 3, {{1, 10}, {3, 25}}},
    };
    for (const Caso& c : casos) {
        VaciarParametros();
        int l = 0;
        for (const char* p : c.parametros) TablaParametros[++l] = p;
        Contexto();
        LeerSerieErrores("err.txt", Errores(c.tiempos), n);
        EXPECT_EQ(n, c.n) << (c.parametros.empty() ? "" : c.parametros[0]);
        for (auto [i, v] : c.valores) EXPECT_EQ(M(i), v) << (c.parametros.empty() ? "" : c.parametros[0]) << " " << i;
    }
    Contexto();
    EXPECT_THROW(LeerSerieErrores("err.txt", "100 1 2 3 x\n", n), std::runtime_error);

    // Any window of at least twice the series averages all of it: a huge
    // "smoowid=" gives the same samples without walking its whole width.
    std::vector<int> antes;
    // Ten is twice the five samples at places 0 to 4, the smallest window the rule above covers.
    // The first pass stores its samples and the second must equal them.
    for (const char* ancho : {"smoowid=10", "smoowid=2000000000"}) {
        Parametros({ancho, "smootar"});
        Contexto();
        LeerSerieErrores("err.txt", Errores({10, 11, 12, 13, 14}), n);
        ASSERT_EQ(n, 4);
        std::vector<int> v(principal_->begin(), principal_->begin() + 6);
        if (antes.empty()) antes = v;
        EXPECT_EQ(v, antes) << ancho;
    }
}

TEST_F(Fuentes, CapacidadDeLasFuentesDeArchivo) {
    std::string t;
    // Ten lines more than the buffer holds. The first column is no number, yet the line counts,
    // because the value is in the second.
    for (int k = 0; k < CapacidadOndas + 10; ++k) t += "x 1\n";
    Escribir("haroscil.txt", t);
    TRegistroNatal r;
    TCarta carta;
    TextoGuante = "diff";
    Cargar(r, carta);
    EXPECT_EQ(n_, CapacidadOndas);
    EXPECT_NE(TituloSerie.find("(recortada)"), std::string::npos);
    // Padding past the buffer is cut too.
    Escribir("largo.txt", Iers(CapacidadOndas - 2));
    // The file fits with two places to spare; the ten padded samples bring the total to
    // CapacidadOndas + 8, so the cut falls in the padding.
    Parametros({"padleft=5", "padright=5"});
    Contexto();
    int n = 0;
    CargarSerieIers("largo.txt", n);
    EXPECT_EQ(n, CapacidadOndas);
    EXPECT_TRUE(contexto_.Recortada);
}

// ---- Sound ------------------------------------------------------------------------------------

std::vector<std::int16_t> Rampa(int n) {
    std::vector<std::int16_t> v;
    // The slope of 3 makes a sample tell its place: value v came from index (v + 100) / 3. The
    // result fits 16 bits up to index 10955.
    for (int i = 0; i < n; ++i) v.push_back(static_cast<std::int16_t>(i * 3 - 100));
    return v;
}

TEST_F(Fuentes, VozDeWavEstandarYDeCabeceraDe48) {
    // The number is the length of the format chunk. With 12 bytes of RIFF header and two chunk
    // heads of 8, 16 gives the usual 44-byte header and 20 gives 48, so the data must be found by
    // walking the chunks, not at a fixed offset.
    for (int formato : {16, 20}) {
        Escribir("muestra.wav", Wav(Rampa(400), 100, formato));
        Contexto();
        // The reader takes its file name from the title, and the extension's case differs from the
        // file written above.
        TituloSerie = "muestra.WAV";
        EdadDirecciones = 0.5;  // seconds: 50 samples skipped
        CargarSerieVoz(1000);
        // At 100 samples a second, 0.5 seconds skips 50 of the 400. Sample 1 is then the ramp's
        // index 50.
        ASSERT_EQ(contexto_.NumMuestras, 350) << formato;
        EXPECT_EQ(M(1), 50 * 3 - 100);
        EXPECT_EQ(M(350), 399 * 3 - 100);
        EXPECT_EQ(UnidadFrecuencia, 100);
        EXPECT_FALSE(EjeEnTiempo);
        ASSERT_EQ(MarcasSerie.Cuenta, 5);
        EXPECT_EQ(MarcasSerie.Etiquetas[1], "0.00");
        // The five marks divide the series into quarters and their labels are fractions of it, not
        // seconds: the fourth reads 0.75, though the stretch lasts 3.5 seconds.
        EXPECT_EQ(MarcasSerie.Etiquetas[4], "0.75");
        EXPECT_EQ(MarcasSerie.Posiciones[3], 175);
        EXPECT_EQ(MarcasSerie.Posiciones[5], 350);
        // Byte 24 of a WAV header holds the sampling rate, so the context keeps the header as it
        // was read.
        EXPECT_EQ(Leer32(std::string(contexto_.CabeceraWav.begin(), contexto_.CabeceraWav.end()), 24), 100);
    }
    // The requested count limits; a file shorter than the age skip gives nothing.
    Contexto();
    TituloSerie = "muestra.WAV";
    EdadDirecciones = 0;
    CargarSerieVoz(10);
    EXPECT_EQ(contexto_.NumMuestras, 10);
    Contexto();
    // Five seconds at 100 a second is 500 samples, past the end of the 400. That is an empty
    // series, not an error.
    EdadDirecciones = 5;
    TituloSerie = "muestra.WAV";
    CargarSerieVoz(1000);
    EXPECT_EQ(contexto_.NumMuestras, 0);
    EXPECT_EQ(M(1), 0);
}

TEST_F(Fuentes, VozRechazaEstereoOchoBitsYArchivoQueFalta) {
    struct Caso {
        std::string bytes;
        const char* parte;
    };
    const Caso casos[] = {
        {Wav(Rampa(10), 100, 16, 2, 16), "16 bits y un solo canal"},
        {Wav(Rampa(10), 100, 16, 1, 8), "16 bits y un solo canal"},
        {"RIFF\x04\0\0\0WAVX", "no es un archivo de sonido"},
        {Wav(Rampa(10), 0), "frecuencia"},
    };
    for (const Caso& c : casos) {
        Escribir("malo.wav", c.bytes);
        Contexto();
        TituloSerie = "malo.wav";
        // The message is checked as well as the throw, so that a file refused for some other
        // reason does not pass. Getting past the call counts as a failure.
        try {
            CargarSerieVoz(100);
            ADD_FAILURE() << c.parte;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.parte), std::string::npos) << e.what();
        }
    }
    Contexto();
    TituloSerie = "no_existe.WAV";
    EXPECT_THROW(CargarSerieVoz(100), std::runtime_error);
}

// A data chunk longer than the file gives only the samples present.
TEST_F(Fuentes, VozConTamanoDeDatosMayorQueElArchivo) {
    // The header claims 1000000 bytes of data where 20 samples take 40, and the request for 1000
    // does not limit either.
    Escribir("corto.wav", Wav(Rampa(20), 100, 16, 1, 16, 1000000));
    Contexto();
    TituloSerie = "corto.wav";
    CargarSerieVoz(1000);
    EXPECT_EQ(contexto_.NumMuestras, 20);
}

// From harmonic 99 the driver reads "<record name>.WAV", a bare name.
TEST_F(Fuentes, VozDelRegistroDesdeArmonico99) {
    Escribir("Ana.WAV", Wav(Rampa(30), 100));
    TRegistroNatal r;
    // Backslashes count as separators too, so the folder part is dropped and Ana.WAV is read from
    // the working folder.
    r.Nombre = "c:\\sonidos\\Ana";
    TCarta carta;
    TextoGuante = "voice";
    ArmonicoActual = 99.5;
    Cargar(r, carta);
    EXPECT_EQ(n_, 30);
    // Samples start at 1, so place 2 holds the ramp's index 1: 3 - 100 = -97.
    EXPECT_EQ((*principal_)[2], -97);
}

// ---- Crossings --------------------------------------------------------------------------------

class Ortos : public Fuentes {
protected:
    // The chart is for noon, close to the March equinox. A window that starts 0.3 days earlier, at
    // 04:48, therefore opens before that day's sunrise. DominiosArmonicos is global and each test
    // here overwrites it, so its value is kept for TearDown.
    void SetUp() override {
        Fuentes::SetUp();
        dominios_ = DominiosArmonicos;
        r_.Nombre = "Prueba";
        r_.Fecha = "20/3/2000";
        r_.Hora = "12:00";
        r_.DifGMT = "0:00";
        r_.Lugares[0].Latitud = "40:25 N";
        r_.Lugares[0].Longitud = "3:42 W";
        ASSERT_TRUE(CargarCartaDeRegistro(r_, carta_));
    }
    void TearDown() override {
        DominiosArmonicos = dominios_;
        Fuentes::TearDown();
    }
    // Hides the base method, so that the tests of this class hand over the chart and its record
    // without naming them. Both are needed by the sources that compute crossings.
    void Contexto() {
        Fuentes::Contexto(&carta_);
        contexto_.Registro = r_;
    }
    std::string dominios_;
    TRegistroNatal r_;
    TCarta carta_;
};

TEST_F(Ortos, SalidasDelSolUnaPorDiaEnSuMomento) {
    DominiosArmonicos = "e";
    TextoGuante = "a";
    Contexto();
    const double primero = carta_.Dia - 0.3, ultimo = primero + 4.0, guardada = carta_.Dia;
    CargarSerieOrtos(carta_, 72, primero, ultimo);
    // The search moves a chart through time; the caller's chart must come back at its own date.
    EXPECT_EQ(carta_.Dia, guardada);
    // Four days at 72 samples a day, one every 20 minutes.
    EXPECT_EQ(contexto_.NumMuestras, 288);
    EXPECT_EQ(UnidadFrecuencia, 72);
    EXPECT_EQ(TituloSerie, "aA:e");

    // The moments, found the way the source finds them.
    TCarta c = carta_;
    c.FijarFecha(primero);
    std::vector<double> momentos;
    // Starting t at 0 lets the loop run at least once. Half a day is added after each rising so
    // that the next search cannot find the same one again. The moment is stored before the limit
    // is tested, which is why one lies past the end.
    for (double t = 0; t <= ultimo;) {
        t = DiaDePasoPorEje(1, "e", c);
        momentos.push_back(t);
        c.FijarFecha(t + 0.5);
    }
    ASSERT_EQ(momentos.size(), 5u);  // four in the window and the one past its end
    for (std::size_t k = 0; k + 1 < momentos.size(); ++k) {
        EXPECT_NEAR(momentos[k + 1] - momentos[k], 1.0, 0.01);
        // A crossing becomes a small peak: 100 at its place, with the neighbours sharing 100 by
        // the fraction. At x = 4.6, sample 3 gets 40, sample 4 gets 100 and sample 5 gets 60.
        const double x = (momentos[k] - primero) * 72;
        const int i = static_cast<int>(x);
        const double f = x - i;
        EXPECT_EQ(M(i), 100) << k;
        EXPECT_EQ(M(i - 1), std::lround((1 - f) * 100)) << k;
        EXPECT_EQ(M(i + 1), std::lround(f * 100)) << k;
    }
    int distintas = 0;
    for (int i = 1; i <= 288; ++i) distintas += M(i) != 0;
    // Four crossings of three samples each; more would mean a stray crossing or leftover data.
    EXPECT_LE(distintas, 12);

    const std::vector<std::string> lineas = DividirLineas(LeerTodo(CarpetaTrabajo() / "rises.zil"));
    ASSERT_GE(lineas.size(), 5u);
    char buf[64];
    std::snprintf(buf, sizeof buf, "  1 e%12.4f", (momentos[1] - primero) * 72);
    std::snprintf(buf + std::strlen(buf), sizeof buf - std::strlen(buf), "%s", "");
    const std::string fecha = FechaATextoCompleto(momentos[1]);
    char minutos[32];
    // The last column tells by how many minutes this crossing misses being exactly one day after
    // the previous one; it is negative when it comes earlier.
    std::snprintf(minutos, sizeof minutos, "%12.7f", (momentos[1] - 1 - momentos[0]) * 1440);
    EXPECT_EQ(lineas[1], std::string(buf) + fecha + minutos);
    // The mark of the chart's date in the middle.
    std::string texto;
    carta_.FechaATexto(texto);
    EXPECT_EQ(MarcasSerie.Etiquetas[MarcasSerie.Cuenta], texto);
    EXPECT_EQ(MarcasSerie.Posiciones[MarcasSerie.Cuenta], 144);
}

TEST_F(Ortos, GiroYContragiroSiguenLaFraccionDelDia) {
    DominiosArmonicos = "e";
    const double primero = carta_.Dia - 0.3;
    TextoGuante = "a spin";
    Contexto();
    // Cleared first, so that the check after the call proves the spin option turns it on.
    OndasComplejas = false;
    CargarSerieOrtos(carta_, 72, primero, primero + 1.5);
    EXPECT_TRUE(OndasComplejas);
    EXPECT_EQ(TituloSerie, "a:SA:e");
    TCarta c = carta_;
    c.FijarFecha(primero);
    const double t = DiaDePasoPorEje(1, "e", c);
    const int i = static_cast<int>((t - primero) * 72);
    // The peak is turned by the time of day at which the crossing falls: a quarter of a day gives
    // 0 in the cosine series and 100 in the sine series.
    EXPECT_EQ(M(i), std::lround(100 * std::cos(2 * std::numbers::pi * (t - std::trunc(t)))));
    EXPECT_EQ(S(i), std::lround(100 * std::sin(2 * std::numbers::pi * (t - std::trunc(t)))));

    // "despin" holds "d" and "spin": the setting axis joins, and the sine is
    // negated against the same axes turning forward.
    const auto Serie = [&](const char* guante, std::vector<int>& re, std::vector<int>& im) {
        TextoGuante = guante;
        // Both buffers are cleared so that nothing from the previous series enters the comparison.
        // The 110 places copied cover the 1.5 * 72 = 108 samples.
        principal_->fill(0);
        segundo_->fill(0);
        Contexto();
        CargarSerieOrtos(carta_, 72, primero, primero + 1.5);
        re.assign(principal_->begin(), principal_->begin() + 110);
        im.assign(segundo_->begin(), segundo_->begin() + 110);
    };
    std::vector<int> re1, im1, re2, im2;
    Serie("a d spin", re1, im1);
    Serie("a despin", re2, im2);
    EXPECT_EQ(re1, re2);
    int distintas = 0;
    for (std::size_t k = 0; k < im1.size(); ++k) {
        EXPECT_EQ(im2[k], -im1[k]) << k;
        distintas += im1[k] != 0;
    }
    // Two all-zero series would also pass the comparison above, so some sine values must differ
    // from zero.
    EXPECT_GT(distintas, 2);
    EXPECT_EQ(TituloSerie, "adDSDA:e");
}

TEST_F(Ortos, EjesElegidosPorLetrasYTitulo) {
    DominiosArmonicos = "e";
    TextoGuante = "d c untau";  // "untau" also holds "a" and "u"
    Contexto();
    OndasComplejas = true;
    const double primero = carta_.Dia;
    CargarSerieOrtos(carta_, 72, primero, primero + 1.0);
    EXPECT_EQ(TituloSerie, "DCA:e");
    const std::vector<std::string> lineas = DividirLineas(LeerTodo(CarpetaTrabajo() / "rises.zil"));
    // The first three characters of a line hold the axis number, from -1 for setting to 2, so
    // adding 1 makes it an index. Shorter lines, such as a blank one, are passed over.
    int ejes[4] = {};
    for (const std::string& l : lineas)
        if (l.size() > 3) ++ejes[std::stoi(l.substr(0, 3)) + 1];
    EXPECT_GT(ejes[0], 0);  // setting
    EXPECT_GT(ejes[1], 0);  // upper culmination
    EXPECT_GT(ejes[2], 0);  // rising
    EXPECT_EQ(ejes[3], 0);  // no "f"
}

// With "stat" the natal Sun, fixed at its place, crosses the axis of each
// day: one sidereal day apart, so each rising comes about 3.93 minutes
// earlier than a day after the last.
TEST_F(Ortos, EstaticoCruzaUnDiaSidereo) {
    DominiosArmonicos = "e";
    TextoGuante = "a stat";
    Contexto();
    CargarSerieOrtos(carta_, 72, carta_.Dia, carta_.Dia + 6.0);
    EXPECT_EQ(TituloSerie, "a:StA:e");
    const std::vector<std::string> lineas = DividirLineas(LeerTodo(CarpetaTrabajo() / "rises.zil"));
    ASSERT_GE(lineas.size(), 6u);
    for (std::size_t k = 1; k < lineas.size(); ++k)
        if (!lineas[k].empty()) EXPECT_NEAR(std::stod(lineas[k].substr(lineas[k].size() - 12)), -3.93, 0.05) << k;
}

// With a global harmonic above 100 the voice source builds the crossings
// around the chart's date and reads no file.
TEST_F(Ortos, VozConArmonicoMayorQue100) {
    DominiosArmonicos = "e";
    TextoGuante = "voice a";
    ArmonicoActual = 101;
    Contexto();
    CargarSerieVoz(1000);
    // The length is fixed at 300 days of 72 samples, 21600 in all, so the 1000 requested does not
    // limit this path.
    EXPECT_EQ(contexto_.NumMuestras, 300 * 72);
    EXPECT_FALSE(EjeEnTiempo);
}

}  // namespace

/*
 * Checks how text lines of solar and geomagnetic data become a series binned by an angle, time or
 * speed, and what whole runs list and draw from it. The reader tests build synthetic lines, pass
 * them through Leer and inspect bins, grid cells, counters and times. The run tests put files in a
 * temporary data folder, call the analysis and compare its listings, recorded canvas calls and PNG
 * pages. Much of the state is global (EstadoSerie, PolinomioCorreccion, DispositivoActual), so the
 * fixtures set it before each test. Bins and counts add up across reads, so a test that reads
 * twice must clear them itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "astronomy/carta.h"
#include "astronomy/cuerpos.h"
#include "astronomy/expresionespunto.h"
#include "entorno_solar.h"
#include "fixtures_series.h"
#include "foundations/calendario.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/vectores.h"
#include "foundations/vistas.h"
#include "platform/aleatorio.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"
#include "tests/comun/textoslegibles.h"
#include "signal/fourierfases.h"
#include "solarterrestrial/lectorserie.h"
#include "solarterrestrial/seriecontraangulo.h"

using namespace entorno_solar;
using namespace fixtures_series;

namespace {

// Two station records, each with a three-letter code, a period, a latitude and a longitude. ABC
// lies at 40.50, -3.70 and QRS at latitude 10, the values the station test expects back.
const std::string kGmostat = "x ABC2001-01-01 2009-12-31 40.50 -3.70\r\n  QRS1990-01-01 2000-01-01 10 20\r\n";

// A daily wind line (".WWN", columns 6 before the hourly ones): weight, speed.
std::string LineaDiaria(double dia, double peso, int velocidad) {
    std::int32_t a, m, d, h, mi, s;
    // The time of day taken from dia is dropped: the line below is always built for 0:00.
    NumeroDiaAFecha(dia, a, m, d, h, mi, s);
    // Keeps the first 11 characters of the hourly line, so nothing it wrote further right can be
    // taken for a daily field. The daily fields then go in at 36 and 78, six before the hourly 42
    // and 84.
    std::string l = LineaViento(a, m, d, 0, 0).substr(0, 11);
    Poner(l, 36, F("%5.1f", peso));
    Poner(l, 78, F("%5.0f", velocidad));
    return l;
}

// Fixture of the reader tests. It gives each test a fresh folder, an empty series and default
// globals, because the reader takes part of its settings from globals instead of arguments.
class LectorSerie : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come first: the station file is written into this folder a few lines below.
        carpeta_ = std::make_unique<CarpetaSolar>();
        FijarOpcionesPorDefecto();
        Escribir(carpeta_->Ruta() / "gmostat.txt", kGmostat);
        ArchivoEntradaAjusta.clear();
        NumCoeficientes = 0;
        PolinomioCorreccion = TPolinomioCorreccion{};
        TextoComponente = ":(h)";
        // Also drops the grid pointers a former test may have set, since EstadoSerie keeps them as
        // raw pointers.
        EstadoSerie = TEstadoSerieGeofisica{};
        serie_ = std::make_unique<TSerie>();
        LimpiarSerie(*serie_);
        carta_.FijarLugar(0, 0, 0);
        carta_.FijarFecha(FechaANumeroDia(2024, 1, 1, 0, 0, 0));
    }
    void TearDown() override {
        // Done here as well as in SetUp, so that tests outside this fixture do not inherit the
        // reader's state or a correction.
        EstadoSerie = TEstadoSerieGeofisica{};
        PolinomioCorreccion = TPolinomioCorreccion{};
        carpeta_.reset();
    }
    // Resets the running state to the start time and then reads the text, in that order. Retardo,
    // Malla1 and Malla2 survive the reset, so tests set them before calling this. The series,
    // cuenta_ and maximo_ are not cleared: two reads of one sample each leave cuenta_ at 2.
    void Leer(const std::string& nombre, const std::string& texto, const std::string& angulos,
              const std::string& cantidad, double inicio, double fin, int m) {
        ReiniciarEstadoSerie(inicio);
        LeerSerieDeTexto(carta_, 1, nombre, texto, angulos, cantidad, inicio, fin, m, *serie_, cuenta_, maximo_);
    }
    std::unique_ptr<CarpetaSolar> carpeta_;
    std::unique_ptr<TSerie> serie_;
    TEfemerides carta_;
    // maximo_ is the highest bin used and starts at 360; a sample at x = 360 falls in bin 361 and
    // raises it to 361.
    double cuenta_ = 0, maximo_ = 360;
};

// When the lower limit is above the upper one, the window runs through 0: 350 to 10 takes 355 and
// 5 but not 180. Both limits belong to it, so 350 and 10 pass while 349.5 and 10.5 do not, and 0
// and 360 are both accepted.
TEST(VentanaAngular, UnaVentanaQueCruzaCeroAceptaAmbosLados) {
    struct Caso {
        double angulo;
        bool dentro;
    } casos[] = {{350, true}, {355, true}, {360, true}, {0, true},     {5, true},
                 {10, true},  {10.5, false}, {180, false}, {349.5, false}};
    for (const Caso& c : casos) EXPECT_EQ(DentroDeVentanaAngular(c.angulo, 350, 10), c.dentro) << c.angulo;
    // A window whose limits are in rising order is a plain interval, here almost the whole circle.
    EXPECT_TRUE(DentroDeVentanaAngular(200, 0, 359.9999));
}

TEST(RetardoViaje, CuatroDiasA400YNadaSinVelocidad) {
    // 149597870.7 / (400 * 86400) = 4.3287 days, negative because the delay moves a sample to an
    // earlier time. A speed of zero or less gives 0 instead of a division by it.
    EXPECT_NEAR(RetardoViaje(400), -4.3287, 1e-4);
    EXPECT_DOUBLE_EQ(RetardoViaje(0), 0.0);
    EXPECT_DOUBLE_EQ(RetardoViaje(-10), 0.0);
}

TEST(ArchivoFueraDeFechas, ElPeriodoSaleDelNombre) {
    const double d1990 = FechaANumeroDia(1990, 6, 1, 0, 0, 0), d2001 = FechaANumeroDia(2001, 6, 1, 0, 0, 0);
    const double d1976 = FechaANumeroDia(1976, 6, 1, 0, 0, 0);
    // The KPX07578 rows fit a period from 1975 to 1978: June 1976 is inside, while June 1990 and
    // June 1979 (4000 days before it) are outside. Names without a readable period, such as
    // "OMxx01.HWN" and "libre.txt", are kept, so a file is dropped only on a period its name
    // really gives.
    struct Caso {
        const char* nombre;
        double inicio, fin;
        bool fuera;
    } casos[] = {
        {"OM198601.HWN", d1990, d1990 + 10, false}, {"OM198601.HWN", d2001, d2001 + 10, true},
        {"OM2001.HWN", d2001, d2001 + 10, false},   {"OM2001.HWN", d1990, d1990 + 10, true},
        {"OMxx01.HWN", d1990, d1990 + 10, false},   {"GHO76ABC.txt", d1976, d1976 + 1, false},
        {"GHO76ABC.txt", d1990, d1990 + 1, true},   {"KPX07578.KPA", d1976, d1976 + 1, false},
        {"KPX07578.DST", d1990, d1990 + 1, true},    {"KPX07578.BZD", d1990 - 4000, d1990 - 3990, true},
        {"libre.txt", d1990, d1990 + 1, false},
    };
    for (const Caso& c : casos) EXPECT_EQ(ArchivoFueraDeFechas(c.nombre, c.inicio, c.fin), c.fuera) << c.nombre;
}

TEST_F(LectorSerie, LaEstacionSeBuscaDesdeLaSegundaLetraDelNombre) {
    // Skipping the first letter of "GABC01.txt" leaves ABC, the code of the first record.
    // "ABC01.txt" would be searched from its B and so matches nothing.
    BuscarEstacionEnTexto(carta_, "GABC01.txt", kGmostat);
    EXPECT_DOUBLE_EQ(carta_.Latitud, 40.5);
    EXPECT_DOUBLE_EQ(carta_.Longitud, -3.7);
    EXPECT_EQ(EstadoSerie.RotuloEstacion, "  40.50   -3.70");
    // The code at the first position does not count: the place falls back to 0, 0.
    BuscarEstacionEnTexto(carta_, "ABC01.txt", kGmostat);
    // The former station's 40.5 and -3.7 must not linger on the chart when a search fails.
    EXPECT_DOUBLE_EQ(carta_.Latitud, 0.0);
    EXPECT_DOUBLE_EQ(carta_.Longitud, 0.0);
    // This variant takes the records from gmostat.txt, which SetUp wrote with the same text.
    BuscarEstacionGmostat(carta_, "xQRS.txt");
    EXPECT_DOUBLE_EQ(carta_.Latitud, 10.0);
    // With the file gone the next search must throw, which also shows that the file is opened
    // again and not remembered from the call above.
    fs::remove(carpeta_->Ruta() / "gmostat.txt");
    EXPECT_THROW(BuscarEstacionGmostat(carta_, "xQRS.txt"), std::runtime_error);
}

TEST_F(LectorSerie, ElPeriodoDeTDependeDelLapso) {
    // The period of T grows with fin - inicio, and it is set even though the text is empty. A
    // lapse of 200 days gives 1.0, one day per unit, which is why the tests below with lapses of
    // 200 to 400 days find plain day counts in X.
    struct Caso {
        double lapso, periodo;
    } casos[] = {{10, 1.0 / 360}, {100, 1.0 / 24}, {200, 1.0}, {2000, 30.43685}};
    for (const Caso& c : casos) {
        Leer("A.WWN", "", "T", "speed", 50000, 50000 + c.lapso, 1);
        EXPECT_DOUBLE_EQ(PeriodoSerieT, c.periodo) << c.lapso;
    }
}

TEST_F(LectorSerie, ElRotuloDeFaseNombraElCicloSoloConF) {
    // TearDown does not restore the cycle limits, so the test saves them and puts them back at its
    // end. It uses EXPECT and not ASSERT, as a failed ASSERT would return before that.
    const double inicioAntes = InicioCiclo, finAntes = FinCiclo;
    InicioCiclo = 45000.25;
    FinCiclo = 45365.5;
    double a = 0, b = 0;
    FechasFaseCiclo(a, b);
    EXPECT_EQ(a, 45000.25);
    EXPECT_EQ(b, 45365.5);
    // The label holds the start of the cycle and its length, 45365.5 - 45000.25 = 365.25, not its
    // end. It appears when F is among the angles, also in second place.
    struct Caso {
        const char* angulos;
        const char* rotulo;
    } casos[] = {{"F", "  45000.25  365.25"}, {"s,F", "  45000.25  365.25"}, {"s", ""}, {"", ""}};
    for (const Caso& c : casos) {
        // A stale label is planted so that the rows without F prove it is cleared, not merely left
        // unset.
        EstadoSerie.RotuloFase = "viejo";
        Leer("A.WWN", "", c.angulos, "speed", 50000, 50010, 1);
        EXPECT_EQ(EstadoSerie.RotuloFase, c.rotulo) << c.angulos;
    }
    InicioCiclo = inicioAntes;
    FinCiclo = finAntes;
}

TEST_F(LectorSerie, TresSubmuestrasRepartenLaHoraYElRetardoLasAdelanta) {
    const double inicio = FechaANumeroDia(2024, 1, 1, 0, 0, 0);
    std::string l = LineaViento(2024, 1, 21, 12, 0);
    Poner(l, 42, "  2.0");
    Poner(l, 84, "  400");
    // The wind texts in these tests carry two dashed lines before their data; further heading
    // lines may stand before or between them.
    const std::string texto = "---\n---\n" + l + "\n";
    // Three samples share one hourly line, at the centres of the thirds of its hour: an hour is
    // 6/144 of a day, so they lie at 1/144, 3/144 and 5/144. With the delay all of them move back
    // by 4.3287 days, from x = 20.5 to about 16.17.
    struct Caso {
        bool retardo;
        double desplazamiento;
    } casos[] = {{false, 0.0}, {true, -149597870.7 / (400 * 86400.0)}};
    for (const Caso& c : casos) {
        LimpiarSerie(*serie_);
        cuenta_ = 0;
        EstadoSerie.Retardo = c.retardo;
        Leer("OM2024.HWN", texto, "T", "speed", inicio, inicio + 200, 3);
        const double x0 = 20.5 + c.desplazamiento;
        // Bins count from 1: x = 20.5 goes to bin 21, and the delayed 16.17 to bin 17.
        const int bin = int(std::trunc(x0)) + 1;
        // t + 1/144, t + 3/144 and t + 5/144: the mean is t + 3/144.
        EXPECT_EQ(cuenta_, 3);
        // Each of the three samples keeps the line's full weight of 2, so the weight is not shared
        // out among them.
        EXPECT_FLOAT_EQ((*serie_)[bin].Peso, 6.0f);
        EXPECT_NEAR((*serie_)[bin].X / (*serie_)[bin].Peso, x0 + 3.0 / 144, 1e-4);
        // Y adds up weight times value, so the mean of a bin is Y / Peso, here 2400 / 6 = 400.
        EXPECT_FLOAT_EQ((*serie_)[bin].Y, 6.0f * 400);
        // The first and last times kept are those after the delay, not the times written in the
        // file.
        EXPECT_NEAR(EstadoSerie.Primero, inicio + x0 + 1.0 / 144, 1e-6);
        EXPECT_NEAR(EstadoSerie.Ultimo, inicio + x0 + 5.0 / 144, 1e-6);
    }
    // A speed of 0 is read and brings no delay (nor an infinite time).
    Poner(l, 84, "    0");
    LimpiarSerie(*serie_);
    cuenta_ = 0;
    EstadoSerie.Retardo = true;
    Leer("OM2024.HWN", "---\n---\n" + l + "\n", "T", "speed", inicio, inicio + 200, 1);
    EXPECT_EQ(cuenta_, 1);
    EXPECT_TRUE(std::isfinite(OrigenSerie));
    // With one sample per line and no delay the sample stays in the day of x = 20.5, bin 21, and
    // the origin is still the start asked for.
    EXPECT_DOUBLE_EQ(OrigenSerie, inicio);
    EXPECT_FLOAT_EQ((*serie_)[21].Peso, 2.0f);
}

TEST_F(LectorSerie, LlenaLosBinsYLaMallaComoAMano) {
    // Origin half a day before day D: a daily line of day D + k lands at x = k + 1.
    const double d = FechaANumeroDia(2024, 1, 1, 0, 0, 0), inicio = d - 0.5;
    std::string texto = "cabecera\n---\n---\n";
    texto += LineaDiaria(d + 2, 2.0, 300) + "\n";
    texto += LineaDiaria(d + 2, 1.0, 600) + "\n";  // same day twice
    texto += LineaDiaria(d + 7, 1.0, 450) + "\n";
    texto += LineaDiaria(d + 359, 1.0, 500) + "\n";  // x = 360 exactly: bin 361
    EstadoSerie.Retardo = false;
    Leer("OM2024.WWN", texto, "T", "speed", inicio, inicio + 400, 1);
    EXPECT_EQ(cuenta_, 4);
    // Day D + 2 has x = 3 and so bin 4. Its two lines add up: weight 2 + 1 = 3, X = 2 * 3 + 1 * 3
    // = 9 and Y = 2 * 300 + 1 * 600 = 1200.
    EXPECT_FLOAT_EQ((*serie_)[4].Peso, 3.0f);
    EXPECT_FLOAT_EQ((*serie_)[4].X, 2 * 3.0f + 1 * 3.0f);
    EXPECT_FLOAT_EQ((*serie_)[4].Y, 2 * 300.0f + 600.0f);
    EXPECT_FLOAT_EQ((*serie_)[9].Y, 450.0f);
    // x = 360 is not folded back to 0: it keeps a bin of its own after the one for 359 to 360.
    EXPECT_FLOAT_EQ((*serie_)[361].X, 360.0f);
    EXPECT_EQ(maximo_, 361);

    // Two angles: cell (trunc((b1 - 1) / 5), trunc((b2 - 1) / 5)) at row and column + 1.
    auto m1 = std::make_unique<TMalla>(), m2 = std::make_unique<TMalla>();
    LimpiarMalla(*m1, *m2);
    // EstadoSerie only borrows the grids, which belong to this test; the pointers must be set to
    // null again before m1 and m2 go.
    EstadoSerie.Malla1 = m1.get();
    EstadoSerie.Malla2 = m2.get();
    LimpiarSerie(*serie_);
    cuenta_ = 0;
    Leer("OM2024.WWN", texto, "T|T", "speed", inicio, inicio + 400, 1);
    EXPECT_TRUE(EstadoSerie.Modo2D);
    // Bin 4 gives trunc(3 / 5) = 0 and so cell 1. The first grid adds the speeds as they are, 300
    // + 600 = 900, unlike the weighted Y of the bins; the second adds the weights, 2 + 1 = 3.
    EXPECT_FLOAT_EQ((*m1)[1][1], 900.0f);
    EXPECT_FLOAT_EQ((*m2)[1][1], 3.0f);
    // Bin 9 gives trunc(8 / 5) = 1, cell 2; below, bin 361 gives 360 / 5 = 72, cell 73, the
    // highest row reached.
    EXPECT_FLOAT_EQ((*m1)[2][2], 450.0f);
    EXPECT_FLOAT_EQ((*m1)[73][73], 500.0f);
    EXPECT_EQ(EstadoSerie.FilaMaxima, 73);
    EXPECT_FLOAT_EQ((*serie_)[4].Peso, 0.0f);  // the 1-D bins stay empty

    // A speed bin has no grid cell: the sample is rejected, not written past the grid.
    cuenta_ = 0;
    Leer("OM2024.WWN", texto, "T|T", "count/speed", inicio, inicio + 400, 1);
    EXPECT_EQ(cuenta_, 0);
    EstadoSerie.Malla1 = EstadoSerie.Malla2 = nullptr;

    // An empty second field is 1-D mode.
    Leer("OM2024.WWN", texto, "T|", "speed", inicio, inicio + 400, 1);
    EXPECT_FALSE(EstadoSerie.Modo2D);
}

TEST_F(LectorSerie, LaVentanaAngularDescartaSinContar) {
    const double d = FechaANumeroDia(2024, 1, 1, 0, 0, 0), inicio = d - 0.5;
    std::string texto = "---\n---\n";
    for (int k = 0; k < 20; ++k) texto += LineaDiaria(d + k, 1.0, 400) + "\n";
    EstadoSerie.Retardo = false;
    // The window angle is T itself: days 3 to 6 (x = 4..7 in [3.5, 7]).
    Leer("OM2024.WWN", texto, "T||T|3.5|7", "speed", inicio, inicio + 400, 1);
    EXPECT_EQ(cuenta_, 4);
    // The other 16 lines are left out silently: a sample outside the window is not counted as a
    // rejection.
    EXPECT_EQ(EstadoSerie.RechazosOtros, 0);
}

TEST_F(LectorSerie, LaFugaDaDieciochoCercaDeCeroGradosYElPolinomioSeResta) {
    PolinomioCorreccion.PuntoFuga = "e";  // the Sun
    struct Caso {
        int m, d;
        double esperado;
    } casos[] = {{3, 20, 18.0}, {3, 16, 18.0}, {3, 27, 0.0}, {6, 21, 0.0}, {3, 12, 0.0}};
    // With a vanishing point set, the value 123 is thrown away and replaced by 18 or 0. The Sun is
    // near 0 degrees on 20 March and about 4 short of it on the 16th, both within 5. On the 12th
    // and the 27th it is more than 7 away.
    for (const Caso& c : casos) {
        const double t = FechaANumeroDia(2024, c.m, c.d, 12, 0, 0);
        EXPECT_DOUBLE_EQ(CorregirValor(carta_, 123.0, t), c.esperado) << c.m << "/" << c.d;
    }
    PolinomioCorreccion.PuntoFuga.clear();
    PolinomioCorreccion.Activo = true;
    PolinomioCorreccion.Epoca = 51544.5;
    PolinomioCorreccion.Grado = 2;
    PolinomioCorreccion.C = {1.0, 2.0, 0.5};
    // The polynomial runs in years of 365.2422 days from Epoca, with the coefficients in rising
    // powers: at 2 years it is 1 + 2 * 2 + 0.5 * 4 = 7, leaving 10 - 7 = 3.
    EXPECT_NEAR(CorregirValor(carta_, 10.0, 51544.5 + 2 * 365.2422), 10.0 - (1 + 4 + 2), 1e-9);

    // The readers apply it: a sunspot file's values become the test signal.
    PolinomioCorreccion = TPolinomioCorreccion{};
    PolinomioCorreccion.PuntoFuga = "e";
    const double inicio = FechaANumeroDia(2024, 3, 1, 0, 0, 0);
    std::string texto;
    for (int d = 1; d <= 31; ++d) {
        char b[32];
        std::snprintf(b, sizeof b, "202403%02d", d);
        std::string l = b;
        Poner(l, 19, " 150");
        texto += l + "\n";
    }
    EstadoSerie.Retardo = false;
    // The origin is half a day before 1 March and each day counts at its noon, so 19 March has x =
    // 19 and falls in bin 20, and 4 March falls in bin 5. The 150 in the file must not show up in
    // either.
    Leer("ISN2024.SSN", texto, "T", "wolff", inicio - 0.5, inicio + 300, 1);
    EXPECT_FLOAT_EQ((*serie_)[20].Y, 18.0f);  // 19 March: Sun within 5 degrees of 0
    EXPECT_FLOAT_EQ((*serie_)[5].Y, 0.0f);
}

TEST_F(LectorSerie, LaLineaBaseArmonicaSeRestaDelValor) {
    // One term of amplitude 10 and harmonic 0: the baseline is 10 cos(-phase) = 10.
    Escribir(carpeta_->Ruta() / "TAMGMODE.COE", "1\n0 10 0\n");
    const double d = FechaANumeroDia(2024, 1, 1, 0, 0, 0);
    const std::string texto = "---\n---\n" + LineaDiaria(d + 2, 1.0, 400) + "\n";
    EstadoSerie.Retardo = false;
    Leer("OM2024.WWN", texto, "d-:e", "speed", d - 0.5, d + 300, 1);
    EXPECT_EQ(cuenta_, 1);
    // The sum over all the bins finds the one sample wherever its angle puts it: 400 - 10 = 390.
    double y = 0;
    for (int b = 1; b <= 361; ++b) y += (*serie_)[b].Y;
    EXPECT_FLOAT_EQ(float(y), 390.0f);
}

// ---- Whole runs ---------------------------------------------------------------------------------

// New moons of 2024 in UT, from the published table of the phases of the
// Moon of the US Naval Observatory (Astronomical Applications Department).
const int kLunasNuevas[][4] = {{1, 11, 11, 57}, {2, 9, 22, 59}, {3, 10, 9, 0},  {4, 8, 18, 21}, {5, 8, 3, 22},
                               {6, 6, 12, 38},  {7, 5, 22, 57}, {8, 4, 11, 13}, {9, 3, 1, 55},  {10, 2, 18, 49},
                               {11, 1, 12, 47}, {12, 1, 6, 21}, {12, 30, 22, 27}};

// One year of hourly lines whose magnetic value is 100 within 12 hours of a new moon, else 0.
std::string AnoLunar() {
    std::vector<double> lunas;
    for (const auto& n : kLunasNuevas) lunas.push_back(FechaANumeroDia(2024, n[0], n[1], n[2], n[3], 0));
    std::string texto = "  Datos horarios sinteticos\r\n-----\r\n  DD MON YYYY HH:MM\r\n-----\r\n";
    const double d0 = FechaANumeroDia(2024, 1, 1, 0, 0, 0);
    // 2024 is a leap year: 366 * 24 = 8784 lines, which at three samples each give the 26352 of
    // the run below.
    for (int h = 0; h < 366 * 24; ++h) {
        std::int32_t a, m, d, hh, mi, s;
        NumeroDiaAFecha(d0 + h / 24.0, a, m, d, hh, mi, s);
        // Nearness is judged from the middle of the hour, not from the time written on the line.
        const double centro = d0 + (h + 0.5) / 24.0;
        bool cerca = false;
        for (double l : lunas) cerca = cerca || std::fabs(centro - l) <= 0.5;
        std::string l = LineaViento(a, m, d, hh, mi);
        Poner(l, 42, "  1.0");
        Poner(l, 84, " 9999");
        Poner(l, 108, F("%5.1f", cerca ? 100.0 : 0.0));
        texto += l + "\r\n";
    }
    return texto;
}

// Fixture of the whole runs: it adds a data folder, from which the analysis opens its files by
// name, and restarts the numbering of the listings.
class RunSerie : public LectorSerie {
protected:
    void SetUp() override {
        // The base fixture goes first because it creates the folder used on the next line.
        LectorSerie::SetUp();
        CarpetaDatos = RutaA1252(carpeta_->Ruta() / "datos");
        fs::create_directories(carpeta_->Ruta() / "datos");
        // From 0 the first run writes cros101.zil and the next cros102.zil; without this the names
        // would depend on the tests run before.
        ContadorCros = 0;
        AsegurarAplicacionQt();
    }
    void TearDown() override {
        // Cleared before the base class lets go of the folder this path points into.
        CarpetaDatos.clear();
        LectorSerie::TearDown();
    }
    void Dato(const std::string& nombre, const std::string& texto) {
        Escribir(carpeta_->Ruta() / "datos" / nombre, texto);
    }
    // Copies n lines starting at desde. There is no range check, so the caller must first make
    // sure that desde + n does not pass the end.
    static std::vector<std::string> Bins(const std::vector<std::string>& lineas, std::size_t desde, int n) {
        return std::vector<std::string>(lineas.begin() + long(desde), lineas.begin() + long(desde) + n);
    }
    // Makes the sheet the current device. The device keeps a bare pointer to it, so the sheet must
    // outlive the drawing.
    void Pagina(LienzoImagen& hoja, int ancho, int alto) {
        TDispositivo d;
        d.Lienzo = &hoja;
        d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
        d.Ancho = ancho;
        d.Alto = alto;
        d.ModoColor = 2;
        DispositivoActual = d;
    }
    void Guardar(LienzoImagen& hoja, const std::string& nombre) {
        const fs::path ruta = salida_ / nombre;
        // A failed ASSERT leaves only this helper; the calling test goes on with its remaining
        // checks.
        ASSERT_TRUE(hoja.GuardarPNG(RutaA1252(ruta)));
        EXPECT_GT(fs::file_size(ruta), 5000u);
    }
    // Taken once when the program starts, so a later change of the working folder does not move
    // the images.
    inline static const fs::path salida_ = fs::current_path();
};

TEST_F(RunSerie, UnAnoLunarCaeEnLosBinsDeLaLunaNuevaYSeLista) {
    // The file is stored in capitals and asked for in lower case below; the listings show the
    // stored name.
    Dato("OM2024.HWN", AnoLunar());
    LienzoGrabador grabador(900, 700);
    ConservarDispositivo vigente;
    TDispositivo d;
    d.Lienzo = &grabador;
    d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
    DispositivoActual = d;
    AnalizarSerieContraAngulo(carta_, "om2024.hwn", "le", "magne", "1/1/2024", "0:00", "31/12/2024", "23:59",
                              "2|3|3", "", "", TCajaSerie{&grabador, 0, 0, 900, 700});

    EXPECT_EQ(LineasDe(carpeta_->Ruta() / "zil.zil"),
              std::vector<std::string>({"OM2024.HWN                 26352     0     0"}));
    const std::vector<std::string> cros = LineasDe(carpeta_->Ruta() / "cros101.zil");
    // Five heading lines, then bins 0 to 361 (362 lines), then for each of the two smoothing
    // passes three more lines and the 362 bins again: 1097 in all.
    ASSERT_EQ(cros.size(), 5u + 362 + 2 * (3 + 362));
    EXPECT_EQ(Bins(cros, 0, 5), std::vector<std::string>({"Dato   magne", "que    le", "files  OM2024.HWN",
                                                           "rivoz     1", ""}));
    EXPECT_EQ(cros[5], "   0    0.00    0.00   0.000  90 FALSE");
    EXPECT_EQ(cros[5 + 362], "");
    EXPECT_EQ(cros[5 + 363], "Vuelta n\xBA 1");
    EXPECT_EQ(cros[5 + 362 + 365 + 1], "Vuelta n\xBA 2");
    // Raw bins: the value 100 only near elongation 0, and every bin from 355 to 6 holds some.
    double pesoTotal = 0;
    for (int b = 1; b <= 361; ++b) {
        const std::string& l = cros[std::size_t(5 + b)];
        ASSERT_EQ(std::stoi(l.substr(0, 4)), b);
        const double peso = std::stod(l.substr(4, 8)), media = std::stod(l.substr(20, 8));
        const double x = std::stod(l.substr(12, 8));
        pesoTotal += peso;
        if (peso > 0) EXPECT_GE(x, b - 1.0 - 1e-6) << l;
        // The Moon gains about 12 degrees a day on the Sun, so 12 hours on either side of a new
        // moon cover some 6 degrees. Bins inside that must hold a value and bins beyond about 10
        // degrees must not; those between are left unchecked. Bin 361 is excused because an angle
        // below 360 never reaches it: trunc(359.9) + 1 = 360.
        const bool nucleo = (b >= 356 && b <= 361) || (b >= 1 && b <= 6);
        const bool cerca = b >= 350 || b <= 10;
        if (nucleo && b != 361) EXPECT_GT(media, 0) << l;
        if (!cerca) EXPECT_EQ(media, 0) << l;
    }
    // Each sample weighs 1, so the weights add up to the number of samples.
    EXPECT_NEAR(pesoTotal, 26352, 0.5);
    EXPECT_GT(grabador.Contar("TextOut"), 5);

    // The next run numbers its listing 102.
    Dato("OM2023.HWN", "---\n---\n");
    // A file with headings and no data must still finish and write its listing, here without a
    // canvas to draw on.
    AnalizarSerieContraAngulo(carta_, "OM2023.HWN", "le", "magne", "1/1/2023", "0:00", "2/1/2023", "0:00", "0", "",
                              "", TCajaSerie{});
    EXPECT_TRUE(fs::exists(carpeta_->Ruta() / "cros102.zil"));
    // zil.zil is written anew by each run: the line of the 2024 file is gone.
    EXPECT_EQ(LineasDe(carpeta_->Ruta() / "zil.zil"),
              std::vector<std::string>({"OM2023.HWN                     0     0     0"}));
}

TEST_F(RunSerie, UnaRunPorVelocidadNoSuavizaPasadoDosMilDoscientosNiListaPasadoElBin4400) {
    std::string texto = "---\n---\n";
    // 4400 is the last speed with a bin, 4401 the first without one, and 0 is refused too, so
    // three of the five lines count.
    const int velocidades[] = {350, 3000, 4400, 4401, 0};
    int h = 0;
    for (int v : velocidades) {
        std::string l = LineaViento(2024, 2, 1, h++, 0);
        Poner(l, 42, "  1.0");
        Poner(l, 78, "  5.0");
        Poner(l, 84, F("%5.0f", v));
        texto += l + "\n";
    }
    Dato("OM2024.HWN", texto);
    AnalizarSerieContraAngulo(carta_, "OM2024.HWN", "le", "count/speed", "1/1/2024", "0:00", "1/3/2024", "0:00",
                              "2|3|1", "", "", TCajaSerie{});
    const std::vector<std::string> cros = LineasDe(carpeta_->Ruta() / "cros101.zil");
    // Five heading lines and bins 0 to 4400. Two passes are asked for below, yet no "Vuelta" block
    // may follow the raw bins.
    ASSERT_EQ(cros.size(), 5u + 4401);
    EXPECT_EQ(cros.back().substr(0, 4), "4400");
    for (const std::string& l : cros) EXPECT_EQ(l.find("Vuelta"), std::string::npos);
    // Here the bin number is the speed itself, without the + 1 of the angles, and the 5.000 is the
    // count from column 78.
    EXPECT_EQ(cros[5 + 3000], "3000    1.00 3000.00   5.000  90 TRUE");
    // Speed 0 and 4401 are rejected and counted.
    EXPECT_EQ(LineasDe(carpeta_->Ruta() / "zil.zil"),
              std::vector<std::string>({"OM2024.HWN                     3     0     2"}));
}

TEST_F(RunSerie, LasHojasDeLaCurvaYDelMapaSeGuardanEnPng) {
    Dato("OM2024.HWN", AnoLunar());
    ConservarDispositivo vigente;
    {
        auto hoja = CrearLienzoImagen(1000, 750, 96);
        LienzoGrabadorCopia copia(*hoja);
        Pagina(*hoja, 1000, 750);
        // Must follow Pagina, which has just set the bare sheet: the recorder takes its place so
        // that the calls can be checked as well as the image.
        DispositivoActual.Lienzo = &copia;
        AnalizarSerieContraAngulo(carta_, "OM2024.HWN", "le", "magne", "1/1/2024", "0:00", "31/12/2024", "23:59",
                                  "2|3|1", "", "", TCajaSerie{&copia, 20, 20, 960, 700});
        Guardar(*hoja, "solar_serie_lunacion.png");
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, 1000, 750}));
        // Both axes are named with their unit: the angle across under its labels, the quantity up; the
        // dots' colours, the fit's numbers and the harmonic table's columns are said.
        const LlamadaLienzo* x = copia.BuscarTexto(
            "ángulo le (grados); color de cada punto: sus muestras, de violeta (pocas) a rojo y naranja (las más)"_cp);
        for (const char* t : {"ajuste (verde):", "   k  amplitud fase"})
            EXPECT_NE(copia.BuscarTexto(t), nullptr) << t;
        const LlamadaLienzo* y = copia.BuscarTexto("corriente de anillo (nT)");
        ASSERT_NE(x, nullptr);
        ASSERT_NE(y, nullptr);
        int etiquetasX = 0;
        for (const auto& c : copia.Llamadas)
            if (c.Op == "TextOut" && (c.Texto == "90" || c.Texto == "180" || c.Texto == "270")) {
                // Args holds x and then y, and y grows downwards, so a larger y means that the
                // angle's name lies below its labels.
                ++etiquetasX;
                EXPECT_GT(x->Args[1], c.Args[1]) << c.Texto;
            }
        EXPECT_GE(etiquetasX, 3);
        EXPECT_EQ(y->Args[0], 20);
        // The title's bare figures ("s=", the days, "n=") are named on a line under the angle's name,
        // inside the box.
        const LlamadaLienzo* clave = copia.BuscarTexto(ClaveTitulosSerie());
        ASSERT_NE(clave, nullptr);
        EXPECT_GT(clave->Args[1], x->Args[1]);
        // 720 is the lower edge of the box, 20 + 700; the text's own height counts too.
        EXPECT_LE(clave->Args[1] + copia.AlturaFuente(clave->Font), 720);
        bool titulo = false;
        // Compares only the beginning of the text, so the figures after "s=" are free to change.
        for (const std::string& t : copia.Textos()) titulo |= t.rfind("Corriente de anillo s=", 0) == 0;
        EXPECT_TRUE(titulo);
    }
    {
        auto hoja = CrearLienzoImagen(1000, 1000, 96);
        LienzoGrabadorCopia copia(*hoja);
        Pagina(*hoja, 1000, 1000);
        DispositivoActual.Lienzo = &copia;
        // Two angles joined by a bar give the map instead of the curve, here with no smoothing
        // passes.
        AnalizarSerieContraAngulo(carta_, "OM2024.HWN", "le|ve", "magne", "1/1/2024", "0:00", "31/12/2024", "23:59",
                                  "0|3|1", "", "", TCajaSerie{&copia, 20, 20, 960, 960});
        Guardar(*hoja, "solar_serie_malla.png");
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, 1000, 1000}));
        // solar_serie_malla: the ring current by the Moon's (columns) and Venus's (rows) elongation; both
        // angles named, the colours keyed in the quantity's unit, the empty cells explained.
        for (const char* t : {"ángulo le (grados)"_cp, "ángulo ve (grados)"_cp, "corriente de anillo (nT)",
                              "blanco: sin datos"})
            EXPECT_NE(copia.BuscarTexto(t), nullptr) << t;
    }
}

}  // namespace

namespace {

TEST_F(LectorSerie, ElCampoArrobaCuentaDiasYMideLaResultante) {
    const double d = FechaANumeroDia(2024, 1, 1, 0, 0, 0);
    std::string texto = "---\n---\n";
    for (int k = 0; k < 3; ++k) texto += LineaDiaria(d + 10 + k, 1.0, 400) + "\n";
    EstadoSerie.Retardo = false;
    // A fixed seed makes any random draw during the reads repeatable.
    FijarSemilla(7);
    Leer("OM2024.WWN", texto, "@mj", "speed", d, d + 300, 1);
    EXPECT_EQ(cuenta_, 3);
    // One bin per day from the origin; the length of a weighted resultant is not negative.
    for (int b = 11; b <= 13; ++b) {
        // The origin is midnight of day D, so the noon of D + 10 has x = 10.5 and falls in bin 11.
        EXPECT_FLOAT_EQ((*serie_)[b].Peso, 1.0f) << b;
        EXPECT_GE((*serie_)[b].X, 0.0f) << b;
    }
    EXPECT_EQ(EstadoSerie.UltimoFactor, 2.0);
    // With a second body the projection lies within plus or minus that length.
    LimpiarSerie(*serie_);
    Leer("OM2024.WWN", texto, "@mj/e", "speed", d, d + 300, 1);
    for (int b = 11; b <= 13; ++b) EXPECT_TRUE(std::isfinite((*serie_)[b].X)) << b;
}

TEST_F(RunSerie, LaComparacionPoneUnConjuntoContraElOtroDesdeElBinUno) {
    const double d = FechaANumeroDia(2024, 1, 1, 0, 0, 0);
    std::string a = "---\n---\n", b = "---\n---\n";
    // Days 20 and 21 in both sets, day 25 only in the mask's.
    a += LineaDiaria(d + 20, 1.0, 300) + "\n" + LineaDiaria(d + 21, 1.0, 500) + "\n" + LineaDiaria(d + 25, 1, 700) + "\n";
    b += LineaDiaria(d + 20, 1.0, 310) + "\n" + LineaDiaria(d + 21, 1.0, 520) + "\n";
    Dato("OMA2024.WWN", a);
    Dato("OMB2024.WWN", b);
    LienzoGrabador grabador(800, 600);
    ConservarDispositivo vigente;
    TDispositivo dis;
    dis.Lienzo = &grabador;
    dis.PuntosPulgadaX = dis.PuntosPulgadaY = dis.ReferenciaX = dis.ReferenciaY = 96;
    DispositivoActual = dis;
    KernActual = nullptr;
    CompararVientoSolar(carta_, "OMA*.WWN", "OMB2024.WWN", "T", d, d + 300, "speed",
                        TCajaSerie{&grabador, 0, 0, 800, 600});
    EXPECT_FALSE(EstadoSerie.Retardo);
    bool titulo = false;
    for (const auto* l : grabador.Buscar("TextOut"))
        titulo = titulo || l->Texto.find("Comparacion OMA*.WWN/OMB2024.WWN") != std::string::npos;
    EXPECT_TRUE(titulo);
}

TEST(CompararBins, PoneLaMediaDeUnoContraLaDelOtroYEmpiezaEnElBinUno) {
    auto a = std::make_unique<TSerie>(), b = std::make_unique<TSerie>();
    LimpiarSerie(*a);
    LimpiarSerie(*b);
    // Sets the sums of a bin directly; Y is already weight times value, so 60 with weight 2 stands
    // for a mean of 30.
    auto poner = [](TSerie& s, int i, float y, float w) {
        s[i].Y = y;
        s[i].Peso = w;
    };
    poner(*a, 5, 60, 2);  // mean 30
    poner(*b, 5, 40, 4);  // mean 10
    poner(*a, 6, 9, 3);   // only in a
    poner(*a, 8, 4, 1);
    poner(*b, 8, 6, 1);
    // Bins 5 to 8 are moved down to points 1 to 4, which is the count returned; empty bins between
    // them keep their place. In each point Y is the mean of a and X that of b, written over a.
    EXPECT_EQ(CompararBins(*a, *b, 10), 4);
    EXPECT_FLOAT_EQ((*a)[1].Y, 30);
    EXPECT_FLOAT_EQ((*a)[1].X, 10);
    EXPECT_FLOAT_EQ((*a)[1].Peso, 1);
    // Bin 6 has data in a alone, so its point exists but is marked as not visible.
    EXPECT_EQ((*a)[2].Visible, 0);
    EXPECT_EQ((*a)[2].CodigoAngulo, CodificarAngulo(60));
    EXPECT_FLOAT_EQ((*a)[4].Y, 4);
    EXPECT_FLOAT_EQ((*a)[4].X, 6);
    // d = 2 / 18.33 - 4, hue 265 + 10 d.
    EXPECT_EQ((*a)[1].CodigoAngulo, CodificarAngulo(265 + 10 * (2 / 18.33 - 4)));
    // A highest bin of 4400 stops at the end of the point array.
    poner(*a, 4400, 1, 1);
    poner(*b, 4400, 1, 1);
    EXPECT_NO_THROW(CompararBins(*a, *b, 4400));
}

}  // namespace

namespace {

struct ProgresoGrabado : TVistaProgreso {
    std::vector<std::string> titulos;
    std::vector<int> posiciones;
    int ocultado = 0;
    void Mostrar(const std::string& t) override { titulos.push_back(t); }
    void Posicion(int p) override { posiciones.push_back(p); }
    void Ocultar() override { ++ocultado; }
};

TEST_F(LectorSerie, ElIndicadorDeProgresoNoDivideEntreCeroConInicioIgualAFin) {
    ProgresoGrabado vista;
    // The reader reports through this global pointer; it must be null again before vista goes out
    // of scope.
    VistaProgreso = &vista;
    const double d = FechaANumeroDia(2024, 1, 1, 0, 0, 0);
    std::string texto = "---\n---\n" + LineaDiaria(d, 1.0, 400) + "\n";
    EstadoSerie.Retardo = false;
    // With inicio equal to fin the elapsed share has a zero divisor; the positions must still stay
    // between 0 and 100 and the sample must still count.
    Leer("OM2024.WWN", texto, "T", "speed", d, d, 1);
    Leer("OM2024.WWN", texto, "T", "speed", d - 10, d + 10, 1);
    VistaProgreso = nullptr;
    EXPECT_EQ(cuenta_, 2);
    ASSERT_EQ(vista.titulos.size(), 2u);
    EXPECT_EQ(vista.titulos[0], "Calculando Efem\xE9rides 1 OM2024.WWN");
    EXPECT_EQ(vista.ocultado, 2);
    for (int p : vista.posiciones) EXPECT_TRUE(p >= 0 && p <= 100) << p;
    // The second read runs from d - 10 to d + 10, so its line on day d is 10 of 20 days in: 50 %.
    EXPECT_EQ(vista.posiciones.back(), 50);
}

}  // namespace

namespace {

// The vertical range of a series against an angle starts at 0 ("energ" tops
// at 4.5) and is handed to the plotter as fixed: a small modulation on a
// large level is drawn as small.
TEST(RangoVertical, LlegaAlGraficoComoFijo) {
    struct Caso {
        const char* cantidad;
        double minimo, maximo;
    };
    // The data run from 10 to 10.5. "force" starts at 0 and ends at the data's maximum, "energ"
    // ends at 4.5 whatever the data, and "incli" starts at the data's own minimum.
    for (const Caso& c : {Caso{"force", 0.0, 10.5}, Caso{"energ", 0.0, 4.5}, Caso{"incli", 10.0, 10.5}}) {
        auto serie = std::make_unique<TSerie>();
        TRunSerie r;
        r.Cantidad = c.cantidad;
        r.BinsADibujar = 2;
        (*serie)[1].Y = 10.0f;
        (*serie)[2].Y = 10.5f;
        (*serie)[1].Visible = (*serie)[2].Visible = true;
        TCKern kern;
        RangoVerticalSerie(r, *serie, kern);
        EXPECT_DOUBLE_EQ(kern.EjeY.Minimo, c.minimo) << c.cantidad;
        EXPECT_DOUBLE_EQ(kern.EjeY.Maximo, c.maximo) << c.cantidad;
        EXPECT_TRUE(kern.EjeY.Fijo) << c.cantidad;
    }
}

// The plot's heading names its quantity in Spanish, as every other text of the page.
TEST(TituloSerie, NombraLaCantidadEnCastellano) {
    // The quantity alone does not decide the title: "force" is interplanetary for OM2024.BZD and
    // local for SIN1999.TXT, while "wolff" and "waver" share one title.
    struct Caso {
        const char *cantidad, *mascara, *titulo;
    } casos[] = {{"wolff", "SINDIARIO.SSN", "Manchas solares s=2"},
                 {"waver", "SINDIARIO.SSN", "Manchas solares s=2"},
                 {"magne", "OM2024.HWN", "Corriente de anillo s=2"},
                 {"storm", "OM2024.HWN", "Corriente de anillo (D-Abs) s=2"},
                 {"force", "OM2024.BZD", "Campo magnético interplanetario"},
                 {"force", "SIN1999.TXT", "Campo magnético local"},
                 {"speed", "PM1996.SWN", "Viento solar s=2"}};
    for (const Caso& c : casos) {
        TRunSerie r;
        r.Cantidad = c.cantidad;
        r.Mascara = c.mascara;
        r.Angulos = "le";
        r.Pasadas = 2;
        TCKern kern;
        IniciarKern(kern);
        PrepararTituloSerie(r, 0, "", "", kern);
        // The title is held in code page 1252, so the expected text is converted before comparing;
        // a raw UTF-8 "é" would never match. Only the beginning is compared, as more text may
        // follow.
        EXPECT_EQ(kern.Titulo.rfind(Utf8A1252(c.titulo), 0), 0u) << kern.Titulo;
    }
}

}  // namespace

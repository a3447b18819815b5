// The chart as sound and the magnetic chorus: names, headers, logs, and the
// written sound checked against its own spectrum by a plain DFT. The WAV
// files are copied into the build folder for a person to listen to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <stdexcept>

#include "astronomy/busquedas.h"
#include "entorno_sonido.h"
#include "platform/texto1252.h"
#include "signal/coromagnetico.h"
#include "signal/sonidoarmonico.h"

using namespace entorno_sonido;

namespace {

std::map<char, double>& Longitudes() {
    static std::map<char, double> l;
    return l;
}
double LongitudFija(TEfemerides&, const std::string& codigo) {
    auto it = Longitudes().find(codigo.empty() ? ' ' : codigo[0]);
    return it == Longitudes().end() ? 0.0 : it->second;
}

std::vector<std::int16_t> Tono(int n, std::uint32_t frecuencia, double hz) {
    std::vector<std::int16_t> v;
    for (int i = 0; i < n; ++i)
        v.push_back(static_cast<std::int16_t>(std::lround(8000 * std::sin(2 * std::numbers::pi * hz * i / frecuencia))));
    return v;
}

// The samples of a written 16-bit mono file after its 48-byte header.
std::vector<double> Muestras(const std::string& b) {
    std::vector<double> v;
    for (std::size_t p = LargoCabeceraWav; p + 1 < b.size(); p += 2) v.push_back(Muestra16(b, p));
    return v;
}

// |DFT| at whole bins 0..n/2 (bin f is f * rate / n Hz).
std::vector<double> Espectro(const std::vector<double>& x) {
    const std::size_t n = x.size();
    std::vector<double> c(n), s(n), m(n / 2 + 1);
    for (std::size_t k = 0; k < n; ++k) {
        c[k] = std::cos(2 * std::numbers::pi * k / n);
        s[k] = std::sin(2 * std::numbers::pi * k / n);
    }
    for (std::size_t f = 0; f <= n / 2; ++f) {
        double re = 0, im = 0;
        std::size_t idx = 0;
        for (std::size_t k = 0; k < n; ++k) {
            re += x[k] * c[idx];
            im -= x[k] * s[idx];
            idx += f;
            if (idx >= n) idx -= n;
        }
        m[f] = std::hypot(re, im);
    }
    return m;
}

// Bins of the `cuantos` largest local maxima, strongest first.
std::vector<int> Picos(const std::vector<double>& m, int cuantos) {
    std::vector<int> p;
    for (int f = 1; f + 1 < static_cast<int>(m.size()); ++f)
        if (m[f] > m[f - 1] && m[f] >= m[f + 1]) p.push_back(f);
    std::sort(p.begin(), p.end(), [&](int a, int b) { return m[a] > m[b]; });
    p.resize(std::min<std::size_t>(p.size(), cuantos));
    return p;
}

class Sonido : public EntornoFuentes {
protected:
    void SetUp() override {
        EntornoFuentes::SetUp();
        valor_ = ValorDePuntoInstalado;
        ValorDePuntoInstalado = LongitudFija;
        dominios_ = DominiosArmonicos;
        Longitudes().clear();
        registro_.Nombre = "Prueba";
    }
    void TearDown() override {
        ValorDePuntoInstalado = valor_;
        DominiosArmonicos = dominios_;
        EntornoFuentes::TearDown();
    }
    std::string Leer(const std::string& nombre) { return LeerTodo(CarpetaTrabajo() / RutaDe1252(nombre)); }
    void Generar() { GenerarSonidoArmonico("mynameis.WAV", "uuu.WAV", registro_, &carta_); }
    // A copy in the build folder to listen to.
    void Guardar(const std::string& nombre, const std::string& copia) {
        std::error_code ec;
        fs::copy_file(CarpetaTrabajo() / RutaDe1252(nombre), carpetaSalida_ / copia,
                      fs::copy_options::overwrite_existing, ec);
    }

    inline static const fs::path carpetaSalida_ = fs::current_path();  // the build folder
    TFuncionValorDePunto valor_ = nullptr;
    std::string dominios_;
    TRegistroNatal registro_;
    TCarta carta_;
};

TEST_F(Sonido, ArmonicosYNombreDeSalida) {
    const struct {
        double W;
        int n;
    } cuentas[] = {{0, 18}, {1, 18}, {1.05, 5}, {2.5, 50}, {0.964, 96}, {0.97, 96}, {1.999, 96}, {-0.5, 1}, {-3.2, 1}};
    for (auto c : cuentas) EXPECT_EQ(ArmonicosDeSubarmonico(c.W), c.n) << c.W;

    const struct {
        const char* nombre;
        double W;
        const char* archivo;
    } nombres[] = {
        {"Año nuevo 7", 1, "Aonuevo7.WAV"}, {"Tormenta grande", 0, "Tormenta.WAV"}, {"x", 3.0, "letra_a.WAV"},
        {"x", 4.2, "letra_e.WAV"},          {"x", 7.5, "letra_u.WAV"},          {"a/b:c", 8.0, "abc.WAV"},
    };
    for (auto c : nombres) EXPECT_EQ(NombreSonidoArmonico(Utf8A1252(c.nombre), c.W), c.archivo) << c.nombre;
}

TEST_F(Sonido, NombresDeMuestrasDeVozSeRechazanSinEscribir) {
    const std::string plantilla = Wav(Tono(100, 8000, 440), 8000);
    Escribir("mynameis.WAV", plantilla);
    for (const char* nombre : {"mynameis", "MyNameIs2", "NOISE2", "aaaaa", "VocSubra", "vocal_a", "  ..,,"}) {
        registro_.Nombre = nombre;
        Subarmonico = 0;
        EXPECT_THROW(Generar(), std::runtime_error) << nombre;
        EXPECT_FALSE(fs::exists(CarpetaTrabajo() / "wave.zil")) << nombre;
        EXPECT_EQ(Leer("mynameis.WAV"), plantilla) << nombre;
    }
}

TEST_F(Sonido, EspectroOrdenadoConEmpatesEstables) {
    DominiosArmonicos = "e";
    Longitudes()['e'] = 30;
    TEspectroCarta s;
    EspectroArmonicoCarta(carta_, 1.0, 6, s);
    // One point: every harmonic has amplitude 1; the order stays.
    for (int k = 1; k <= 6; ++k) {
        EXPECT_FLOAT_EQ(s.A[k], 1.0f);
        EXPECT_FLOAT_EQ(s.M[k], static_cast<float>(k));
        EXPECT_NEAR(s.Fase[k], std::remainder(30.0 * k, 360.0) * std::numbers::pi / 180, 1e-5);
    }
    EXPECT_DOUBLE_EQ(s.SA, 6.0);
    // Two points half a turn apart: odd harmonics cancel and sort after the
    // even ones, which keep their order.
    DominiosArmonicos = "le";
    Longitudes()['l'] = 210;
    EspectroArmonicoCarta(carta_, 1.0, 4, s);
    EXPECT_FLOAT_EQ(s.M[1], 2.0f);
    EXPECT_FLOAT_EQ(s.M[2], 4.0f);
    EXPECT_NEAR(s.A[1], 1.0, 1e-6);
    EXPECT_NEAR(s.A[2], 1.0, 1e-6);
    EXPECT_NEAR(s.A[3], 0.0, 1e-6);
    EXPECT_NEAR(s.A[4], 0.0, 1e-6);
    // Letters outside "lhvemjsunp" are not points; none leaves silence.
    DominiosArmonicos = "xyz";
    EspectroArmonicoCarta(carta_, 1.0, 3, s);
    EXPECT_EQ(s.SA, 0.0);
}

TEST_F(Sonido, VozLlanaTienePicosEnSusArmonicos) {
    Escribir("mynameis.WAV", Wav(Tono(8000, 8000, 440), 8000));
    DominiosArmonicos = "levm";
    Longitudes() = {{'l', 10}, {'v', 47}, {'e', 100}, {'m', 250}};
    Subarmonico = 0;
    registro_.Nombre = "Llana";
    Generar();
    const std::vector<double> x = Muestras(Leer("Llana.WAV"));
    ASSERT_EQ(x.size(), 8000u);
    Guardar("Llana.WAV", "signal_sonido_llana.WAV");
    TEspectroCarta s;
    EspectroArmonicoCarta(carta_, 1.0, 18, s);
    ASSERT_GT(s.A[2] - s.A[3], 0.01);
    ASSERT_GT(s.A[1] - s.A[2], 0.02);
    const std::vector<int> p = Picos(Espectro(x), 3);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], 143.0 * s.M[k + 1], 1.0) << k;
    // Fades: silence at both ends, growing with the square root of the envelope.
    EXPECT_EQ(x.back(), 0);
    double mayor = 0;
    for (int i = 0; i < 40; ++i) mayor = std::max(mayor, std::fabs(x[i]));
    EXPECT_LE(mayor, 25000 * std::sqrt(20 * 40 / 8000.0) + 1);
    double medio = 0;
    for (int i = 1000; i < 7000; ++i) medio = std::max(medio, std::fabs(x[i]));
    EXPECT_GT(medio, 2 * mayor);
}

TEST_F(Sonido, VozGaussianaDeCincoArmonicos) {
    Escribir("mynameis.WAV", Wav(Tono(8000, 8000, 440), 8000));
    DominiosArmonicos = "lev";
    Longitudes() = {{'l', 10}, {'v', 47}, {'e', 100}};
    Subarmonico = 1.05;
    registro_.Nombre = "Gauss";
    Generar();
    const std::vector<double> m = Espectro(Muestras(Leer("Gauss.WAV")));
    Guardar("Gauss.WAV", "signal_sonido_gauss.WAV");
    double dentro = 0;
    for (int k = 1; k <= 5; ++k) dentro = std::max(dentro, m[143 * k]);
    for (int k = 6; k <= 12; ++k) EXPECT_LT(m[143 * k], dentro * 0.01) << k;
}

TEST_F(Sonido, MelodiaUnSemitonoPorSigno) {
    Escribir("mynameis.WAV", Wav(Tono(44100, 44100, 440), 44100));
    DominiosArmonicos = "e";
    Longitudes()['e'] = 45;
    Subarmonico = 9.0;
    registro_.Nombre = "Melodia";
    for (double edad : {0.0, 2.0, -1.0}) {
        EdadDirecciones = edad;
        Generar();
        const std::vector<double> x = Muestras(Leer("Melodia.WAV"));
        ASSERT_EQ(x.size(), 44100u);
        if (edad == 0) Guardar("Melodia.WAV", "signal_sonido_melodia.WAV");
        // One note (one point): silent from the second twelfth on and at the end.
        for (std::size_t i = 44100 / 12 + 1; i < x.size(); ++i) ASSERT_EQ(x[i], 0) << i;
        // Period by autocorrelation with a parabola through the peak.
        const auto R = [&](int lag) {
            double s = 0;
            for (int i = 500; i < 3000; ++i) s += x[i] * x[i + lag];
            return s;
        };
        int mejor = 100;
        for (int lag = 100; lag <= 260; ++lag)
            if (R(lag) > R(mejor)) mejor = lag;
        const double a = R(mejor - 1), b = R(mejor), c = R(mejor + 1);
        const double periodo = mejor + 0.5 * (a - c) / (a - 2 * b + c);
        const double esperada = 261.62556522397256 * std::pow(1.059463094, 1 + edad);
        EXPECT_NEAR(44100 / periodo, esperada, esperada * 0.01) << edad;
    }
}

TEST_F(Sonido, VocalLeeSuEspectroConLimites) {
    Escribir("mynameis.WAV", Wav(Tono(8000, 8000, 440), 8000));
    Escribir("vocal2.fur", "1 10 0\n2 5 90 resto\n\n3 2.0 0\n20 8 0\n5 3 45\n");
    TEspectroVocal v;
    LeerEspectroFur("vocal2.fur", 18, 2.5, v);
    ASSERT_EQ(v.Cuenta(), 3);
    EXPECT_EQ(v.K[2], 5);
    EXPECT_NEAR(v.Fase[1], std::numbers::pi / 2, 1e-12);

    Subarmonico = 3.0;
    Generar();
    const std::vector<double> m = Espectro(Muestras(Leer("letra_a.WAV")));
    Guardar("letra_a.WAV", "signal_sonido_letra_a.WAV");
    EXPECT_EQ(Picos(m, 3), (std::vector<int>{143, 286, 715}));
    EXPECT_LT(m[429], m[715] * 0.01);
    EXPECT_LT(m[2860 % 8000 > 4000 ? 8000 - 2860 : 2860], m[715] * 0.01);

    // W = 7 reads no vowel file: silence, not a division by zero.
    Subarmonico = 7.5;
    Generar();
    for (double s : Muestras(Leer("letra_u.WAV"))) ASSERT_EQ(s, 0);
    // More than 601 usable entries keep the first 601; a line of words stops the read.
    std::string largo;
    for (int k = 0; k < 700; ++k) largo += "1 3 0\n";
    Escribir("largo.fur", largo);
    LeerEspectroFur("largo.fur", 18, 2.5, v);
    EXPECT_EQ(v.Cuenta(), MaxEntradasVocal);
    EXPECT_THROW(LeerEspectroFurTexto("1 3 0\nuno dos tres\n", 18, 2.5, v), std::runtime_error);
    LeerEspectroFur("no_existe.fur", 18, 2.5, v);
    EXPECT_EQ(v.Cuenta(), 0);
}

TEST_F(Sonido, OctavasConPocosArmonicos) {
    Escribir("mynameis.WAV", Wav(Tono(4000, 8000, 440), 8000));
    DominiosArmonicos = "lev";
    Longitudes() = {{'l', 10}, {'v', 47}, {'e', 100}};
    ArmonicoActual = 5;
    for (double W : {2.03, 2.0}) {
        Subarmonico = W;
        registro_.Nombre = "Octavas";
        Generar();
        const std::vector<double> x = Muestras(Leer("Octavas.WAV"));
        ASSERT_EQ(x.size(), 4000u);
        double mayor = 0;
        for (double s : x) mayor = std::max(mayor, std::fabs(s));
        EXPECT_GT(mayor, 10000) << W;
        EXPECT_LE(mayor, 25000) << W;
    }
    Guardar("Octavas.WAV", "signal_sonido_octavas.WAV");
}

TEST_F(Sonido, CabecerasDePlantillaYRegistroWaveZil) {
    DominiosArmonicos = "lev";
    Longitudes() = {{'l', 10}, {'v', 47}, {'e', 100}};
    Subarmonico = 0;
    registro_.Nombre = "Cabecera";
    // A standard 44-byte template: the output gets the 48-byte layout with its rate and count.
    Escribir("mynameis.WAV", Wav(Tono(1000, 11025, 440), 11025));
    Escribir("Cabecera.WAV", std::string(100000, 'x'));  // an older, longer file
    Generar();
    std::string out = Leer("Cabecera.WAV");
    ASSERT_EQ(out.size(), 48u + 2000u);
    EXPECT_EQ(out.substr(0, 4), "RIFF");
    EXPECT_EQ(out.substr(12, 4), "fmt ");
    EXPECT_EQ(Leer32(out, 16), 20);
    EXPECT_EQ(Leer32(out, 24), 11025);
    EXPECT_EQ(out.substr(40, 4), "data");
    EXPECT_EQ(Leer32(out, 44), 2000);
    EXPECT_EQ(Leer32(out, 4), 2040);
    EXPECT_EQ(Muestra16(out, 20), 1);  // PCM
    EXPECT_EQ(Muestra16(out, 22), 1);  // one channel
    EXPECT_EQ(Muestra16(out, 34), 16);

    // A 48-byte template whose word at 36 is 7 and whose data size is odd.
    std::vector<std::int16_t> tono = Tono(1000, 8000, 440);
    std::string p = Wav(tono, 8000, 20, 1, 16, 2001);
    p[36] = 7;
    p += '\x05';
    Escribir("mynameis.WAV", p);
    Generar();
    out = Leer("Cabecera.WAV");
    ASSERT_EQ(out.size(), 48u + 2001u);  // 1000 samples and the pad byte
    EXPECT_EQ(out.substr(0, 48), p.substr(0, 48));
    const std::vector<std::string> log = DividirLineas(Leer("wave.zil"));
    ASSERT_GE(log.size(), 14u + 499u);
    const std::vector<std::string> cabecera = {"RIFF", "%20d", "WAVE", "fmt ", "                  20",
                                               "tipo               1", "canales            1",
                                               "muestras        8000", "buffer         16000",
                                               "datos              2", "bps                7", "",
                                               "data", "                2001"};
    for (std::size_t k = 0; k < cabecera.size(); ++k)
        if (k != 1) EXPECT_EQ(log[k], cabecera[k]) << k;
    EXPECT_EQ(std::stoi(log[1]), Leer32(p, 4));
    for (int i = 1; i < 500; ++i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%6d", tono[static_cast<std::size_t>(i - 1)]);
        ASSERT_EQ(log[13 + i], buf) << i;
    }
    EXPECT_EQ(log.size(), 14u + 499u);
}

TEST_F(Sonido, PlantillasQueNoSonPcmMonoSeRechazan) {
    registro_.Nombre = "Rechazo";
    Subarmonico = 0;
    for (auto [canales, bits] : {std::pair{2, 16}, std::pair{1, 8}}) {
        Escribir("mynameis.WAV", Wav(Tono(100, 8000, 440), 8000, 16, static_cast<std::uint16_t>(canales),
                                     static_cast<std::uint16_t>(bits)));
        try {
            Generar();
            ADD_FAILURE() << canales << " " << bits;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("16 bits y un solo canal"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(fs::exists(CarpetaTrabajo() / "Rechazo.WAV"));
    }
    fs::remove(CarpetaTrabajo() / "mynameis.WAV");
    EXPECT_THROW(Generar(), std::runtime_error);
}

// ---- Magnetic chorus -------------------------------------------------------------------------

// A chorus record: m harmonics; harmonic k of block b has cosine f * (k + b)
// and sine f * k / 2.
std::string RegistroCoro(int t, int m, double f) {
    std::string s = std::to_string(t) + " 2 3 1 2 3 4 5 6 7 8 " + std::to_string(m);
    for (int k = 1; k <= m; ++k) {
        s += " " + std::to_string(100 + k);
        for (int b = 1; b <= 3; ++b) {
            char buf[64];
            std::snprintf(buf, sizeof buf, " %.3f %.3f", f * (k + b), f * k / 2);
            s += buf;
        }
    }
    return s + " resto de la linea\n";
}

class Coro : public Sonido {};

TEST_F(Coro, NombreBaseDelRegistro) {
    for (auto [nombre, base] : {std::pair{"Yo", "YoH"}, std::pair{" Tormenta 3", "Tor"}, std::pair{"", "HER"},
                                std::pair{"ab", "abH"}})
        EXPECT_EQ(BaseCoro(nombre), base) << nombre;
}

TEST_F(Coro, SinEspectroNoSeEscribeNada) {
    Escribir("mynameis.WAV", Wav(Tono(100, 8000, 440), 8000));
    Parametros({"MagneticChorus"});
    registro_.Nombre = "Yo";
    Generar();
    EXPECT_FALSE(fs::exists(CarpetaTrabajo() / "wave.zil"));
    EXPECT_FALSE(fs::exists(CarpetaTrabajo() / "YoH.WAV"));
    // A name that would leave the folder is refused.
    fs::create_directories(CarpetaTrabajo() / "36f");
    registro_.Nombre = "../x";
    EXPECT_THROW(Generar(), std::runtime_error);
    registro_.Nombre = "a/b";
    EXPECT_THROW(Generar(), std::runtime_error);
}

TEST_F(Coro, DoceSegundosDeArmonicosDeR120) {
    Escribir("mynameis.WAV", Wav(Tono(100, 8000, 440), 8000));
    std::string fur;
    for (int r = 1; r <= 20; ++r) fur += RegistroCoro(r, 8, r == 17 ? 0.0 : 1.0);
    fs::create_directories(CarpetaTrabajo() / "36f");
    Escribir("36f/YoH.fur", fur);
    Escribir("YoH.WAV", std::string(500000, 'x'));  // older and longer
    Parametros({"MagneticChorus"});
    registro_.Nombre = "Yo";
    Generar();
    const std::string out = Leer("YoH.WAV");
    Guardar("YoH.WAV", "signal_sonido_coro.WAV");
    ASSERT_EQ(out.size(), 48u + 192000u);
    EXPECT_EQ(Leer32(out, 44), 192000);
    EXPECT_EQ(Leer32(out, 4), 192040);
    EXPECT_EQ(Leer32(out, 24), 8000);
    const std::vector<std::string> prueba = DividirLineas(Leer("wavtest.zil"));
    EXPECT_EQ(prueba.size(), 1600u);

    // Record 17 (the second taken after the first 15) is all zeros: T = 0
    // on its first line and the means unchanged on its second.
    EXPECT_EQ(prueba[2].substr(0, 14), "   17  2  3  1");
    EXPECT_EQ(prueba[2].substr(14, 14), "        0.000 ");
    EXPECT_EQ(prueba[3].substr(27), prueba[1].substr(27));
    // From the end of the file on the means stay: every period alike.
    const std::vector<double> x = Muestras(out);
    ASSERT_EQ(x.size(), 96000u);
    for (int i = 2400; i < 2520; ++i) ASSERT_EQ(x[i], x[i + 120 * 50]) << i;
    // Only the multiples of R / 120 up to the sixth sound (harmonics 7 and 8 do not).
    std::vector<double> trozo(x.begin() + 12000, x.begin() + 12000 + 2400);
    const std::vector<double> m = Espectro(trozo);  // bin f is f * 8000 / 2400 Hz: harmonic k at 20 k
    double total = 0, lineas = 0;
    for (std::size_t f = 1; f < m.size(); ++f) {
        total += m[f] * m[f];
        if (f % 20 == 0 && f / 20 <= 6) lineas += m[f] * m[f];
    }
    EXPECT_GT(lineas / total, 0.9999);
    for (int k = 1; k <= 6; ++k) EXPECT_GT(m[20 * k], 1000.0) << k;
    // wave.zil: the template's header with its own sizes, then the output's first samples.
    const std::vector<std::string> log = DividirLineas(Leer("wave.zil"));
    ASSERT_EQ(log.size(), 14u + 499u);
    EXPECT_EQ(std::stoi(log[13]), 200);
    EXPECT_EQ(std::stoi(log[14]), x[0]);
}

TEST_F(Coro, RegistrosLargosYFinDelArchivo) {
    TCoro c;
    std::string texto = RegistroCoro(1, 14, 1.0) + RegistroCoro(2, 2, 3.0);
    c.Archivo = LectorNumeros(texto);
    TEspectroCoro s;
    LeerRegistroCoro(c, s);
    EXPECT_EQ(c.t1, 1);
    EXPECT_DOUBLE_EQ(s.a[1][12], 13.0);
    EXPECT_DOUBLE_EQ(s.b[3][12], 6.0);
    // The groups past the twelfth were skipped: the next record reads whole.
    LeerRegistroCoro(c, s);
    EXPECT_EQ(c.t1, 2);
    EXPECT_DOUBLE_EQ(s.a[1][1], 6.0);
    EXPECT_DOUBLE_EQ(s.a[1][3], 4.0);  // above m: kept
    // Past the end every number reads 0: m = 0 leaves the target alone.
    LeerRegistroCoro(c, s);
    EXPECT_EQ(c.t1, 0);
    EXPECT_DOUBLE_EQ(s.a[1][1], 6.0);
    c.Archivo = LectorNumeros("1 2 tres");
    EXPECT_THROW(LeerRegistroCoro(c, s), std::runtime_error);
    // MuestraCoro is limited to +-32000.
    c.Medias.a[1][1] = 100;
    EXPECT_EQ(MuestraCoro(c, 1, 0.0, 1000.0), 32000.0);
    EXPECT_EQ(MuestraCoro(c, 1, 0.5, 1000.0), -32000.0);
}

}  // namespace

namespace {

// The shipped template and vowel spectrum make sound on a fresh working folder.
TEST_F(Sonido, PlantillaYVocalQueSeDistribuyen) {
    for (const char* n : {"mynameis.WAV", "vocal2.fur"})
        ASSERT_TRUE(fs::copy_file(fs::path(CARTABEL_DATA_DIR) / "trabajo" / n, CarpetaTrabajo() / n)) << n;
    const std::string plantilla = Leer("mynameis.WAV");
    const TSonidoWav w = LeerSonidoWav(plantilla, "mynameis.WAV");
    EXPECT_EQ(std::string(w.Cabecera.begin(), w.Cabecera.end()), plantilla.substr(0, 48));
    EXPECT_EQ(w.Frecuencia, 22050);
    Subarmonico = 3.0;
    Generar();
    const std::vector<double> x = Muestras(Leer("letra_a.WAV"));
    ASSERT_EQ(x.size(), 22050u);
    double mayor = 0;
    for (double s : x) mayor = std::max(mayor, std::fabs(s));
    EXPECT_GT(mayor, 10000);
}

}  // namespace

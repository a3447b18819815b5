// The single-station analysis: parameters, year files, derived components,
// the export, the daily harmonic listing, the bins by longitude and by hour
// angle, and whole runs of the entry on a synthetic station.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>

#include "tests/comun/entorno.h"
#include "estacion_sintetica.h"
#include "paneles_fastfour.h"
#include "foundations/calendario.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "foundations/textoopciones.h"
#include "foundations/vectores.h"
#include "astronomy/motor.h"
#include "geomagnetic/analisisestacion.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"
#include "signal/fourierfases.h"
#include "tests/comun/textoslegibles.h"

namespace {

using namespace entorno;
using estacion_sintetica::Campos;
using estacion_sintetica::Constante;
using estacion_sintetica::kPi;
using estacion_sintetica::MediaDeFase;
using estacion_sintetica::Onda12;
using estacion_sintetica::Registro;

class Estacion : public ::testing::Test {
protected:
    void SetUp() override {
        edad_ = EdadDirecciones;
        onda_ = Subarmonico;
        grado_ = GradoAjuste;
        factor_ = FactorSeries;
        kern_ = KernActual;
        EdadDirecciones = 0;
        Subarmonico = 1;
        VaciarParametros();
        ArchivoEntradaAjusta.clear();
        ArchivoSalidaAjusta.clear();
        NumCoeficientes = 0;
        dispositivo_.Lienzo = &lienzo_;
        dispositivo_.PuntosPulgadaX = dispositivo_.PuntosPulgadaY = 96;
        carta_.FijarFecha(FechaANumeroDia(1985, 6, 1, 0, 0, 0));
    }
    void TearDown() override {
        EdadDirecciones = edad_;
        Subarmonico = onda_;
        GradoAjuste = grado_;
        FactorSeries = factor_;
        KernActual = kern_;
        VaciarParametros();
        ArchivoEntradaAjusta.clear();
        ArchivoSalidaAjusta.clear();
        NumCoeficientes = 0;
    }
    void Ejecutar(const std::string& parametros, const std::string& selector = ":(Z)", const std::string& cuerpo = "::l",
                  const std::string& nombre = "Prueba", const std::string& lugar = "Lugar") {
        AnalizarDatosGeomagneticos("soho", cuerpo, parametros, nombre, lugar, 0, 0, 900, 900, carta_, 23.44, 40.0,
                                   -3.0, 0, 0, dispositivo_, selector);
    }
    std::vector<std::string> Lineas(const std::string& nombre) { return DividirLineas(LeerTodo(carpeta_.Ruta() / nombre)); }
    // A run state with the listed component prepared under the current options.
    void Preparar(TAnalisisEstacion& r, char componente = 'Z', double inicio = 0, double fin = 40000) {
        r.Codigo = "ABC";
        r.Componente = componente;
        r.Componentes = std::string(1, componente);
        r.Inicio = inicio;
        r.Fin = fin;
        PrepararAnalisisEstacion(r);
    }

    CarpetaPropia carpeta_;
    LienzoGrabador lienzo_{1000, 1000, 96};
    TDispositivo dispositivo_;
    TCarta carta_;
    double edad_ = 0, onda_ = 1, factor_ = 1;
    std::int32_t grado_ = 3;
    TCKern* kern_ = nullptr;
    inline static const fs::path carpetaSalida_ = fs::current_path();  // the build folder
};

// ---- Parameters ----------------------------------------------------------------------------

TEST_F(Estacion, ComponenteYCodigoSalenDelSelectorYDelRegistro) {
    struct Caso {
        const char* selector;
        const char* nombre;
        const char* lugar;
        const char* campo7;
        char componente;
        const char* codigo;
    } casos[] = {
        {":(h)", "Ana", "Lugar", "ABC Estacion", 'H', "ABC"},    // start value: H, not a list "Z"
        {"::*", "  xavier", "Lugar", "ABC", 'Z', "ABC"},        // lower-case x is no component
        {"::*", "Hola", "Lugar", "ABC", 'H', "ABC"},
        {":(Q)", "Ana", "Lugar", "ABC", 'Z', "ABC"},            // no component letter: Z everywhere
        {":(d)", "Ana", "  MADRID", "<L> resto", 'D', "MAD"},
        {":(Z)", "Ana", "Madrid", "<L>", 'Z', "LNP"},           // not all capitals
        {":(Z)", "Ana", "A/B", "<L>", 'Z', "A_B"},              // separators never reach a file name
        {":(Z)", "Ana", "Lugar", "../x", 'Z', "___"},
        {":(Z)", "Ana", "Lugar", "C:\\", 'Z', "C__"},
    };
    for (const Caso& c : casos) {
        TAnalisisEstacion r;
        r.Selector = c.selector;
        r.NombreNatal = c.nombre;
        r.LugarNatal = c.lugar;
        LeerParametrosEstacion(r, std::string("ABC.GHO^1/1/1985^0:00^1/1/1986^0:00^2|5^") + c.campo7, 100.0);
        SCOPED_TRACE(std::string(c.selector) + " " + c.nombre + " " + c.lugar + " " + c.campo7);
        EXPECT_EQ(r.Componente, c.componente);
        EXPECT_EQ(r.Componentes, std::string(1, c.componente));
        EXPECT_EQ(r.Codigo, c.codigo);
        EXPECT_EQ(r.TextoEstacion.substr(0, 3), c.codigo);
    }
    TAnalisisEstacion r;
    r.Selector = ":(Z)";
    LeerParametrosEstacion(r, "ABC.GHO^1/1/1985^12:00^1/1/1986^0:00^2|5^<L> Nuevo^^7^^!", 100.0);
    EXPECT_EQ(r.Pasadas, 2);
    EXPECT_EQ(GradoAjuste, 5);
    EXPECT_EQ(r.TextoEstacion, "LNP Nuevo");
    EXPECT_EQ(r.AjusteSerie1, 7);
    EXPECT_EQ(r.AjusteSerie2, 1);
    EXPECT_EQ(r.Banderas, "! ");
    EXPECT_DOUBLE_EQ(r.Inicio, FechaANumeroDia(1985, 1, 1, 12, 0, 0));
    EXPECT_DOUBLE_EQ(r.Fin, FechaANumeroDia(1986, 1, 1, 0, 0, 0));
    // No dates: the chart's day, and the age for directions in years after it.
    EdadDirecciones = -2;
    LeerParametrosEstacion(r, "ABC.GHO^^^^^^ABC", 1000.0);
    EXPECT_DOUBLE_EQ(r.Inicio, 1000.0);
    EXPECT_NEAR(r.Fin, 1000.0 + 2 * 365.2422, 1e-9);
    EXPECT_EQ(GradoAjuste, 0);
}

TEST_F(Estacion, OpcionesFueraDeRangoSeCorrigenConAviso) {
    struct Caso {
        const char* linea;
        int y360, gfft;
        bool aviso;
    } casos[] = {
        {"", 36, 128, false},       {"y360=0", 1, 128, true},   {"y360=-5", 1, 128, true},
        {"y360=720", 360, 128, true}, {"y360=72", 72, 128, false}, {"gFFT=127", 36, 128, true},
        {"gFFT=1024", 36, 512, true}, {"gFFT=100", 36, 64, true},  {"gFFT=256", 36, 256, false},
        {"gFFT=2", 36, 4, true},
    };
    for (const Caso& c : casos) {
        VaciarParametros();
        if (*c.linea) AnadirLineaParametro("+", c.linea);
        TAnalisisEstacion r;
        Preparar(r);
        SCOPED_TRACE(c.linea);
        EXPECT_EQ(r.Y360, c.y360);
        EXPECT_EQ(r.GFFT, c.gfft);
        EXPECT_EQ(!r.NotasOpciones.empty(), c.aviso);
    }
    VaciarParametros();
    for (const char* l : {"f90=-1", "compX=0", "compY=-2", "suavizar24H=-3", "xFFT=-1", "FastPol=5", "foo=pre"})
        AnadirLineaParametro("+", l);
    EdadDirecciones = -1;
    TAnalisisEstacion r;
    Preparar(r);
    EXPECT_DOUBLE_EQ(r.F90, 90);
    EXPECT_EQ(r.CompX, 1);
    EXPECT_EQ(r.CompY, 1);
    EXPECT_EQ(r.Suavizar24H, 0);
    EXPECT_EQ(r.XFFT, 0);
    EXPECT_EQ(r.FastPol, 5);
    EXPECT_EQ(r.PrefijoFoo, "pre");
    EXPECT_TRUE(r.PulsoNegativo);  // a negative age turns the pulse round
    // The plotter's settings are the run's until it is released.
    EXPECT_EQ(KernActual, r.Kern.get());
    LiberarAnalisisEstacion(r);
    EXPECT_EQ(KernActual, kern_);
}

TEST_F(Estacion, CajasDeDibujo) {
    struct Caso {
        bool seccion, redondo, fastFour;
        int principal, seccionArriba, seccionAlto;
    } casos[] = {
        {false, false, false, 500, 0, 0}, {true, false, false, 250, 350, 250}, {true, true, false, 300, 400, 200},
        {false, false, true, 100, 0, 0},  {false, true, true, 300, 0, 0},
    };
    for (const Caso& c : casos) {
        TAnalisisEstacion r;
        r.Arriba = 100;
        r.Alto = 500;
        r.Seccion = c.seccion;
        r.Redondo = c.redondo;
        r.FastFour = c.fastFour;
        FijarCajasDibujo(r);
        EXPECT_EQ(r.AltoPrincipal, c.principal);
        EXPECT_EQ(r.SeccionArriba, c.seccionArriba);
        EXPECT_EQ(r.SeccionAlto, c.seccionAlto);
    }
}

// ---- Year files ----------------------------------------------------------------------------

TEST_F(Estacion, LineasDeArchivoAnual) {
    const std::string buena = Registro("ABC", 1985, 3, 'Z', 15, 400, Constante(10), 10);
    ASSERT_EQ(buena.size(), 120u);
    struct Caso {
        std::string linea;
        int anio;
        bool usada;
    } casos[] = {
        {buena, 1985, true},
        {buena + "X", 1985, true},                 // 121 characters: cut and used
        {buena.substr(0, 119), 1985, false},       // 119: skipped
        {"ABD" + buena.substr(3), 1985, false},    // another station
        {buena, 1986, false},                      // another year
        {Registro("ABC", 1985, 13, 'Z', 1, 400, Constante(0), 0), 1985, false},
        {Registro("ABC", 1985, 4, 'Z', 31, 400, Constante(0), 0), 1985, false},
        {Registro("ABC", 1900, 2, 'Z', 29, 400, Constante(0), 0), 1900, true},   // divisible by 4
        {Registro("ABC", 1901, 2, 'Z', 29, 400, Constante(0), 0), 1901, false},
        {Registro("ABC", 1985, 2, 'z', 1, 400, Constante(0), 0), 1985, false},   // element letter, exact case
        {Registro("ABC", 1985, 2, 'G', 1, 400, Constante(0), 0), 1985, false},
        {Registro("ABC", 2003, 7, 'H', 4, 400, Constante(0), 0), 2003, true},    // the file names the century
        // Damage is no data: a field that is not a whole number of its columns.
        {buena.substr(0, 24) + "-9e9" + buena.substr(28), 1985, false},
        {buena.substr(0, 24) + "12.5" + buena.substr(28), 1985, false},
        {buena.substr(0, 16) + " 4e2" + buena.substr(20), 1985, false},  // the base
        {buena.substr(0, 60) + "    " + buena.substr(64), 1985, false},  // a blank hour
    };
    for (const Caso& c : casos) {
        int mes = 0, dia = 0;
        char letra = 0;
        SCOPED_TRACE(c.linea);
        EXPECT_EQ(LineaAnualValida(c.linea, "ABC", c.anio, mes, dia, letra), c.usada);
    }
}

TEST_F(Estacion, RegistroHorarioConvierteBaseYFaltas) {
    auto v = Constante(25);
    std::string reg = Registro("ABC", 1985, 1, 'Z', 1, 450, v, 30);
    reg.replace(20, 4, "9999");  // hour 1
    float valores[25];
    std::uint8_t validos[25];
    LeerRegistroHorarioEstacion(reg, 'Z', valores, validos);
    EXPECT_EQ(validos[0], 0);
    EXPECT_FLOAT_EQ(valores[0], 45000.0f);  // base x 100
    EXPECT_EQ(validos[1], 1);
    EXPECT_FLOAT_EQ(valores[1], 45025.0f);
    EXPECT_FLOAT_EQ(valores[24], 45030.0f);
    // D and I in degrees: base + v / 600.
    LeerRegistroHorarioEstacion(reg, 'D', valores, validos);
    EXPECT_FLOAT_EQ(valores[0], 450.0f);
    EXPECT_NEAR(valores[1], 450 + 25 / 600.0, 1e-4);
    // A base of 9999 leaves every value invalid.
    LeerRegistroHorarioEstacion(Registro("ABC", 1985, 1, 'Z', 1, 9999, v, 30), 'Z', valores, validos);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(validos[i], 0) << i;
}

TEST_F(Estacion, XeYSeDerivanDeHyD) {
    TAnalisisEstacion r;
    r.Componente = 'X';
    std::string texto = Registro("ABC", 1985, 1, 'H', 2, 200, Constante(0), 0) + "\r\n" +
                        Registro("ABC", 1985, 1, 'D', 2, 30, Constante(0), 0) + "\r\n";
    std::string d = Registro("ABC", 1985, 1, 'D', 3, 30, Constante(0), 0);
    d.replace(24, 4, "9999");  // hour 2 missing in D
    texto += Registro("ABC", 1985, 1, 'H', 3, 200, Constante(0), 0) + "\r\n" + d + "\r\n";
    texto += Registro("ABC", 1985, 1, 'H', 4, 200, Constante(0), 0) + "\r\n";  // no D that day
    texto += Registro("ABC", 1985, 1, 'X', 5, 100, Constante(0), 0) + "\r\n" +
             Registro("ABC", 1985, 1, 'H', 5, 200, Constante(0), 0) + "\r\n" +
             Registro("ABC", 1985, 1, 'D', 5, 30, Constante(0), 0) + "\r\n";
    LeerTextoAnualEstacion(texto, "ABC", 1985, r);
    auto& b2 = r.DiaTabla(1, 2).Bloques;
    DerivarComponenteHorizontal(b2, ComponenteX);
    DerivarComponenteHorizontal(b2, ComponenteY);
    ASSERT_TRUE(b2[ComponenteX].Presente && b2[ComponenteY].Presente);
    EXPECT_NEAR(b2[ComponenteX].Valores[0], 20000 * std::cos(30 * kPi / 180), 0.01);
    EXPECT_NEAR(b2[ComponenteY].Valores[5], 20000 * std::sin(30 * kPi / 180), 0.01);
    auto& b3 = r.DiaTabla(1, 3).Bloques;
    DerivarComponenteHorizontal(b3, ComponenteX);
    EXPECT_EQ(b3[ComponenteX].Validos[0], 1);
    EXPECT_EQ(b3[ComponenteX].Validos[1], 0);
    auto& b4 = r.DiaTabla(1, 4).Bloques;
    DerivarComponenteHorizontal(b4, ComponenteX);
    EXPECT_FALSE(b4[ComponenteX].Presente);
    auto& b5 = r.DiaTabla(1, 5).Bloques;  // a record from the file is never replaced
    DerivarComponenteHorizontal(b5, ComponenteX);
    EXPECT_FLOAT_EQ(b5[ComponenteX].Valores[0], 10000.0f);
    // Z is never derived.
    DerivarComponenteHorizontal(b2, 3);
    EXPECT_FALSE(b2[3].Presente);
}

// ---- Harmonic listing ----------------------------------------------------------------------

TEST_F(Estacion, ListadoDiarioDeArmonicos) {
    TAnalisisEstacion r;
    Preparar(r);
    AbrirListadoArmonicos(r);
    float valores[25];
    std::uint8_t validos[25];
    std::fill(validos, validos + 25, 1);
    // A constant day.
    std::fill(valores, valores + 25, 500.0f);
    EXPECT_TRUE(AnalizarDiaArmonicos(r, 1985, 1, 1, validos, valores, 10.0, 0.0));
    // A 12-hour wave of amplitude 37.5 and phase 40 on a mean of 1000.
    const double A = 37.5, phi = 40, ha0 = 123.4;
    for (int m = 0; m < 24; ++m) valores[m] = float(1000 + A * std::cos(2 * 2 * kPi * (m + 0.5) / 24 - phi * kPi / 180));
    EXPECT_TRUE(AnalizarDiaArmonicos(r, 1985, 1, 2, validos, valores, 10.0, ha0));
    // One hour missing: no line, no bins.
    validos[7] = 0;
    EXPECT_FALSE(AnalizarDiaArmonicos(r, 1985, 1, 3, validos, valores, 10.0, 0.0));
    CerrarListadoArmonicos(r);

    const auto lineas = Lineas("ABC_Z.foo");
    ASSERT_EQ(lineas.size(), 3u);  // two days and the mean line
    const auto c1 = Campos(lineas[0]);
    ASSERT_EQ(c1.size(), 4u + 3 * 13 + 1);
    EXPECT_EQ(c1[0], "1985");
    EXPECT_EQ(c1[5], "500.0");
    for (int l = 1; l <= 12; ++l) EXPECT_EQ(c1[std::size_t(4 + 3 * l + 1)], "0.00") << l;
    const auto c2 = Campos(lineas[1]);
    EXPECT_EQ(c2[3], "123.4");
    EXPECT_NEAR(std::stod(c2[5]), 1000.0, 0.05);
    EXPECT_NEAR(std::stod(c2[4 + 3 * 2 + 1]), A, 0.01);
    // The wave's phase is -phi at 0 h; referred to the body's culmination.
    const double esperada = Normalizar360(-phi - (ha0 + 90) * 2);
    EXPECT_NEAR(std::stod(c2[4 + 3 * 2 + 2]), esperada, 0.1);
    for (int l : {1, 3, 4, 12}) EXPECT_LT(std::stod(c2[std::size_t(4 + 3 * l + 1)]), 0.01) << l;
    EXPECT_NEAR(std::stod(c2.back()), A * A, 0.5);
    const auto media = Campos(lineas[2]);
    EXPECT_EQ(media[0], "-1");
    EXPECT_EQ(media[3], "-1.0");
    EXPECT_NEAR(std::stod(media[5]), 750.0, 0.05);
}

TEST_F(Estacion, SinDiasCompletosNoHayLineaDeMedias) {
    TAnalisisEstacion r;
    Preparar(r);
    AbrirListadoArmonicos(r);
    CerrarListadoArmonicos(r);
    EXPECT_TRUE(Lineas("ABC_Z.foo").empty());
    const auto fou = Lineas("zil360.fou");
    ASSERT_EQ(fou.size(), 360u);
    EXPECT_EQ(Campos(fou[0])[0], "0.5");
    EXPECT_EQ(Campos(fou[359])[0], "359.5");
}

TEST_F(Estacion, DiaRepartidoEntreDosBinsDeLongitud) {
    struct Caso {
        double lambda;
        int bin1;
        double peso1;
        int bin2;
        double peso2;
    } casos[] = {{359.7, 0, 0.8, 1, 0.2}, {10.2, 10, 0.3, 11, 0.7}, {0.0, 0, 0.5, 1, 0.5}, {359.4, 359, 0.1, 0, 0.9}};
    for (const Caso& c : casos) {
        TAnalisisEstacion r;
        Preparar(r);
        AbrirListadoArmonicos(r);
        float valores[25];
        std::uint8_t validos[25];
        std::fill(validos, validos + 25, 1);
        std::fill(valores, valores + 25, 100.0f);
        AnalizarDiaArmonicos(r, 1985, 1, 1, validos, valores, c.lambda, 0);
        SCOPED_TRACE(c.lambda);
        EXPECT_NEAR(r.W[std::size_t(c.bin1)][0], c.peso1, 1e-9);
        EXPECT_NEAR(r.W[std::size_t(c.bin2)][0], c.peso2, 1e-9);
        EXPECT_NEAR(r.A[std::size_t(c.bin1)][0], 100 * c.peso1, 1e-6);
        double total = 0;
        for (const auto& w : r.W) total += w[5];
        EXPECT_NEAR(total, 1.0, 1e-9);
    }
}

// ---- Samples binned by hour angle ----------------------------------------------------------

TEST_F(Estacion, MuestrasDeFaseYMapa) {
    AnadirLineaParametro("+", "y360=36");
    TAnalisisEstacion r;
    Preparar(r);
    std::vector<double> v(361, 0.0), w(361, 0.0), a1(361, 0.0), a2(361, 0.0);
    v[0] = 7;
    w[0] = 1;
    a1[0] = 360;  // an exact turn stays in bin 360
    a2[0] = 5;
    v[1] = 3;
    w[1] = 1;
    a1[1] = 95 - 720;
    a2[1] = 271;
    AcumularMuestrasFase(v, w, a1, 3, 2, a2, r);
    const TAcumuladoComponente& a = *r.Acumulados[3];
    EXPECT_DOUBLE_EQ(a.SumasFase[360], 7);
    EXPECT_DOUBLE_EQ(a.PesosFase[360], 1);
    EXPECT_DOUBLE_EQ(a.SumasFase[95], 3);
    auto& m = *r.Acumulados[3];
    EXPECT_DOUBLE_EQ(m.CeldaMapa(28, 10), 3);  // alpha 95, beta 271: row 28, column 10
    EXPECT_DOUBLE_EQ(m.PesoMapa(28, 10), 1);
    EXPECT_DOUBLE_EQ(m.CeldaMapa(1, 37), 7);
    EXPECT_EQ(r.MuestrasValidas, 2);

    // A complete day adds 360 samples; a missing hour removes 15 of them.
    float valores[25];
    std::uint8_t validos[25];
    std::fill(valores, valores + 25, 10.0f);
    std::fill(validos, validos + 25, 1);
    ExpandirHorasMuestras(valores, validos, v, w, r);
    for (int k = 0; k < 360; ++k) a1[std::size_t(k)] = k;
    r.MuestrasValidas = 0;
    AcumularMuestrasFase(v, w, a1, 3, 360, a2, r);
    EXPECT_EQ(r.MuestrasValidas, 360);
    validos[23] = 0;
    ExpandirHorasMuestras(valores, validos, v, w, r);
    EXPECT_DOUBLE_EQ(w[344], 1);
    EXPECT_DOUBLE_EQ(w[345], 0);
    EXPECT_DOUBLE_EQ(v[359], 0);
}

TEST_F(Estacion, AngulosInterpoladosYCurvaSolar) {
    std::vector<double> s(361, 0.0);
    InterpolarAngulosHorarios(s, 100, 1, 50, 361, 360);
    EXPECT_DOUBLE_EQ(s[0], 100 - 140);
    EXPECT_NEAR(s[180], (100 + 0.5) - (50 + 180.5 + 90), 1e-9);
    InterpolarLongitudes(s, 359.5, 1, 360);
    EXPECT_NEAR(s[180], 0.0, 1e-9);
    EXPECT_NEAR(s[359], Normalizar360(359.5 + 359.0 / 360), 1e-9);
    LeerCoeficientesDeTexto("2\n1 10.0 0.0\n2 5.0 90.0\n");
    SintetizarCurvaSolar(s, 360);
    EXPECT_NEAR(s[0], 10 * std::cos(0.5 * kPi / 180) + 5 * std::cos((1.0 - 90) * kPi / 180), 1e-9);
    NumCoeficientes = 0;
    SintetizarCurvaSolar(s, 360);
    EXPECT_DOUBLE_EQ(s[123], 0);
}

TEST_F(Estacion, CincoDiasCubrenCualquierSiglo) {
    // Samples before 1901 and after 2002 have bins; nothing is lost or stops the run.
    for (int anio : {1900, 2010}) {
        TAnalisisEstacion r;
        Preparar(r, 'Z', FechaANumeroDia(anio, 1, 1, 0, 0, 0), FechaANumeroDia(anio, 12, 31, 0, 0, 0));
        r.Ano = anio;
        for (int dia = 1; dia <= 31; ++dia) {
            auto& d = r.DiaTabla(3, dia);
            d.ConDatos = 1;
            d.Bloques[3].Presente = 1;
            std::fill(d.Bloques[3].Validos, d.Bloques[3].Validos + 25, 1);
            std::fill(d.Bloques[3].Valores, d.Bloques[3].Valores + 25, 2.0f);
        }
        AcumularMedianasAno(3, r);
        SCOPED_TRACE(anio);
        EXPECT_EQ(r.MuestrasValidas, 31 * 360);
        double pesos = 0, sumas = 0;
        for (std::size_t i = 0; i < r.Acumulados[3]->CincoDias.size(); ++i) {
            pesos += r.Acumulados[3]->PesosCincoDias[i];
            sumas += r.Acumulados[3]->CincoDias[i];
        }
        EXPECT_DOUBLE_EQ(pesos, 31 * 360);
        EXPECT_DOUBLE_EQ(sumas, 2 * 31 * 360);
        EXPECT_GE(IndiceCincoDias(r, FechaANumeroDia(anio, 3, 10, 0, 0, 0)), 0);
    }
}

// ---- Whole runs ----------------------------------------------------------------------------

class EstacionCompleta : public Estacion {
protected:
    // Station ABC: 1984-1987 with a daily 12-hour wave in Z and H, D.
    void Datos() {
        Escribir(carpeta_.Ruta() / "gmostat.txt", "X ABC1980-01-01 2000-12-31 40.5 10.25\r\n");
        for (int anio = 1984; anio <= 1987; ++anio) {
            std::string t;
            for (int mes = 1; mes <= 12; ++mes)
                for (int dia = 1; dia <= DiasMesEstacion(anio, mes); ++dia) {
                    t += Registro("ABC", anio, mes, 'Z', dia, 400, Onda12(20, 30), 500) + "\r\n";
                    t += Registro("ABC", anio, mes, 'H', dia, 200, Constante(0), 0) + "\r\n";
                    t += Registro("ABC", anio, mes, 'D', dia, 2, Constante(300), 300) + "\r\n";
                }
            Escribir(carpeta_.Ruta() / ("ABC" + std::to_string(anio) + ".GHO"), t);
        }
    }
};

TEST_F(EstacionCompleta, PeriodoCargaSoloSusAnosYDejaLaListaDeArmonicos) {
    Datos();
    ArchivoEntradaAjusta = "otro.coe";
    ArchivoSalidaAjusta = "salida.coe";
    Ejecutar("ABC.GHO^15/3/1985^0:00^20/6/1986^0:00^0|2^ABC Prueba");
    const auto lineas = Lineas("ABC_Z.foo");
    const int dias = int(FechaANumeroDia(1986, 6, 20, 0, 0, 0) - FechaANumeroDia(1985, 3, 15, 0, 0, 0)) + 1;
    ASSERT_EQ(int(lineas.size()), dias + 1);
    EXPECT_EQ(Campos(lineas.front())[0], "1985");
    EXPECT_EQ(Campos(lineas.front())[1], "3");
    EXPECT_EQ(Campos(lineas.front())[2], "15");
    EXPECT_EQ(Campos(lineas[lineas.size() - 2])[0], "1986");
    EXPECT_EQ(Campos(lineas[lineas.size() - 2])[2], "20");
    // Every day holds the 12-hour wave of 20 nT (hourly values rounded to whole nT).
    for (std::size_t i = 0; i + 1 < lineas.size(); i += 97)
        EXPECT_NEAR(std::stod(Campos(lineas[i])[4 + 3 * 2 + 1]), 20.0, 0.5) << lineas[i];
    const auto media = Campos(lineas.back());
    EXPECT_NEAR(std::stod(media[5]), 40500.0, 0.05);
    EXPECT_EQ(Lineas("zil360.fou").size(), 360u);
    // The names of the file command are cleared at the end; the plotter has its settings back.
    EXPECT_TRUE(ArchivoEntradaAjusta.empty());
    EXPECT_TRUE(ArchivoSalidaAjusta.empty());
    EXPECT_EQ(KernActual, kern_);
    EXPECT_EQ(GradoAjuste, 2);
    EXPECT_TRUE(CarpetaGhoEntrada.empty());
}

// The station page receives the accumulators; with field 11 "e" the solar
// curve of the coefficient file is taken off every sample first.
TEST_F(EstacionCompleta, CurvaSolarSeRestaYLaPaginaRecibeLosAcumulados) {
    Datos();
    Escribir(carpeta_.Ruta() / "ABCsol.coe", "2\n0 100.0 0.0\n1 10.0 45.0\n");
    for (const char* banderas : {"", "e"}) {
        double media = 0;
        long long muestras = 0;
        int indice = 0;
        double primero = 0, latitud = 0;
        GanchoPaginaEstacion() = [&](TAnalisisEstacion& r, int c) {
            indice = c;
            media = MediaDeFase(*r.Acumulados[std::size_t(c)]);
            muestras = r.MuestrasValidas;
            primero = r.PrimerDia;
            latitud = r.Latitud;
        };
        Ejecutar(std::string("ABC.GHO^1/1/1985^0:00^10/1/1985^0:00^^ABC^^^^") + banderas, ":(z)");
        GanchoPaginaEstacion() = nullptr;
        SCOPED_TRACE(banderas);
        EXPECT_EQ(indice, 3);
        EXPECT_EQ(muestras, 10 * 360);
        EXPECT_DOUBLE_EQ(primero, FechaANumeroDia(1985, 1, 1, 0, 0, 0));
        EXPECT_DOUBLE_EQ(latitud, 40.5);  // from the observatory list
        // The 12-hour wave averages out over whole days; the constant term does not.
        EXPECT_NEAR(media, *banderas ? 40400.0 : 40500.0, 0.3);
    }
}

TEST_F(EstacionCompleta, AnosDeOtroSigloSeCarganYSeAnalizan) {
    // Two-digit years 03 and 99: the file name gives the century.
    for (int anio : {1999, 2003}) {
        std::string t;
        for (int dia = 1; dia <= 3; ++dia) t += Registro("ABC", anio, 5, 'Z', dia, 400, Onda12(10, 0), 500) + "\r\n";
        Escribir(carpeta_.Ruta() / ("ABC" + std::to_string(anio) + ".GHO"), t);
    }
    Ejecutar("ABC.GHO^2/5/1999^0:00^2/5/2003^0:00^^ABC");
    const auto lineas = Lineas("ABC_Z.foo");
    ASSERT_EQ(lineas.size(), 5u);  // 2-3 May 1999, 1-2 May 2003 and the mean line
    EXPECT_EQ(Campos(lineas[0])[0], "1999");
    EXPECT_EQ(Campos(lineas[2])[0], "2003");
    EXPECT_EQ(Campos(lineas[3])[2], "2");
}

TEST_F(EstacionCompleta, ExportacionQRX) {
    Datos();
    AnadirLineaParametro("+", "QRXSpecial");
    Ejecutar("ABC.GHO^1/1/1985^0:00^2/1/1985^0:00^^ABC", ":(D)");
    const auto lineas = Lineas("QRXWDC.txt");
    ASSERT_EQ(lineas.size(), 1u + 2 * 24);
    EXPECT_EQ(lineas[0], "Mag:(D)ABC");
    EXPECT_EQ(lineas[1].size(), 27u);
    // JD 2446066.5 at 0 h of 1 January 1985; the first hour's middle.
    EXPECT_EQ(lineas[1].substr(0, 11), " 46066.5208");
    // D of 2 degrees + 300 / 600: arc-seconds.
    EXPECT_EQ(Campos(lineas[1])[1], "9000.000");
    // The export replaces the analysis: the listing has no days.
    EXPECT_TRUE(Lineas("ABC_D.foo").empty());
}

TEST_F(EstacionCompleta, ComponenteXDerivadaEnLaExportacion) {
    Datos();
    AnadirLineaParametro("+", "QRXSpecial");
    Ejecutar("ABC.GHO^1/1/1985^0:00^1/1/1985^0:00^^ABC", ":(x)");
    const auto lineas = Lineas("QRXWDC.txt");
    ASSERT_EQ(lineas.size(), 25u);
    EXPECT_NEAR(std::stod(Campos(lineas[1])[1]), 20000 * std::cos(2.5 * kPi / 180), 0.01);
}

TEST_F(EstacionCompleta, PrefijoFooYArchivosDeCoeficientes) {
    Datos();
    AnadirLineaParametro("+", "foo=../../fuera/pre");
    AnadirLineaParametro("+", "y360=0");
    Escribir(carpeta_.Ruta() / "ABC1985e.coe", "1\n1 10.0 0.0\n");
    Ejecutar("ABC.GHO^1/1/1985^0:00^3/1/1985^0:00^^ABC^^^^!!");
    const auto lineas = Lineas("pre" "ABC_Z.foo");  // only the bare name, in the working folder
    ASSERT_EQ(lineas.size(), 5u);  // the note on y360, three days, the means
    EXPECT_EQ(lineas[0], "Aviso: y360=0 fuera de 1..360; se usa 1");
    EXPECT_FALSE(fs::exists(carpeta_.Ruta().parent_path().parent_path() / "fuera"));
    EXPECT_EQ(NumCoeficientes, 1);
}

TEST_F(EstacionCompleta, TrazarmediaSeDetieneAntesDeLosAnos) {
    Datos();
    AnadirLineaParametro("+", "trazarmedia");
    Ejecutar("ABC.GHO^1/1/1985^0:00^3/1/1985^0:00^^ABC^^^^!!");
    EXPECT_FALSE(fs::exists(carpeta_.Ruta() / "ABC_Z.foo"));
    EXPECT_EQ(ArchivoSalidaAjusta, "ABC1985l.coe");  // left as set
    EXPECT_EQ(KernActual, kern_);
}

TEST_F(EstacionCompleta, MapasDeCampoRecibenElDia) {
    double dia = 0;
    Ejecutar("STATS_Y.GHO^1/1/1990^12:00");
    ASSERT_EQ(lienzo_.Textos().size(), 1u);  // the notice while the maps are missing
    EXPECT_NE(lienzo_.Textos()[0].find("no disponible"), std::string::npos);
    GanchoCampoGeomagnetico() = [&](const std::string&, const std::string&, int, int, int, int, TDispositivo&,
                                     double d) { dia = d; };
    Ejecutar("STATS_Y.GHO^1/1/1990^12:00");
    GanchoCampoGeomagnetico() = nullptr;
    EXPECT_DOUBLE_EQ(dia, FechaANumeroDia(1990, 1, 1, 12, 0, 0));
}

// geomagnetic_fastfour: the cosine and sine parts of daily harmonics 1-6 of Z against the Moon's
// elongation, 1985-1986. The station's Z holds all six harmonics, each with an amplitude that grows
// and shrinks over the synodic month (largest at full moon), so that every panel shows a wave in
// the elongation rather than a flat line.
TEST_F(EstacionCompleta, PanelesFastFour) {
    Escribir(carpeta_.Ruta() / "gmostat.txt", "X ABC1980-01-01 2000-12-31 40.5 10.25\r\n");
    const double lunaNueva = FechaANumeroDia(2000, 1, 6, 18, 14, 0), mes = 29.530589;
    for (int anio = 1985; anio <= 1986; ++anio) {
        std::string t;
        for (int m = 1; m <= 12; ++m)
            for (int dia = 1; dia <= DiasMesEstacion(anio, m); ++dia) {
                const double fase = 2 * kPi * (FechaANumeroDia(anio, m, dia, 12, 0, 0) - lunaNueva) / mes;
                std::array<int, 24> v;
                for (int h = 0; h < 24; ++h) {
                    double z = 500;
                    for (int k = 1; k <= 6; ++k)
                        z += 24.0 / k * (1 - 0.5 * std::cos(fase)) * std::cos(k * 2 * kPi * (h + 0.5) / 24 - 0.5 * k);
                    v[std::size_t(h)] = int(std::lround(z));
                }
                t += Registro("ABC", anio, m, 'Z', dia, 400, v, 500) + "\r\n";
                t += Registro("ABC", anio, m, 'H', dia, 200, Constante(0), 0) + "\r\n";
                t += Registro("ABC", anio, m, 'D', dia, 2, Constante(300), 300) + "\r\n";
            }
        Escribir(carpeta_.Ruta() / ("ABC" + std::to_string(anio) + ".GHO"), t);
    }
    for (const char* l : {"FastFour", "FastPol=2"}) AnadirLineaParametro("+", l);
    Subarmonico = 4;
    AsegurarAplicacionQt();
    auto hoja = CrearLienzoImagen(1000, 1000, 96);
    ASSERT_TRUE(hoja);
    LienzoGrabadorCopia copia(*hoja);
    dispositivo_.Lienzo = &copia;
    Ejecutar("ABC.GHO^1/1/1985^0:00^31/12/1986^0:00^^ABC Prueba", ":(Z)", "::le");
    ASSERT_TRUE(hoja->GuardarPNG(RutaA1252(carpetaSalida_ / "geomagnetic_fastfour.png")));
    EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, 1000, 1000}));
    // Every one of the twelve panels names its axes: the longitude and the component's coefficient in nT.
    int longitudes = 0, componentes = 0;
    for (const std::string& t : copia.Textos()) {
        longitudes += t == "longitud (grados)";
        componentes += t == "Z (nT)";
    }
    EXPECT_EQ(longitudes, 12);
    EXPECT_EQ(componentes, 12);
    // Each panel's points spread over a third of its height or more (the harmonic table keeps to a
    // quarter of the panel), and no scale is one of rounding residue ("-4e-08").
    const int anchoPanel = 900 / 3, altoPanel = 900 / 5;
    for (int fila = 0; fila < 4; ++fila)
        for (int columna = 0; columna < 3; ++columna) {
            int arriba = 1 << 30, abajo = -1;
            for (const auto* e : copia.Buscar("Ellipse")) {
                const int x = (e->Args[0] + e->Args[2]) / 2, y = (e->Args[1] + e->Args[3]) / 2;
                if (x / anchoPanel != columna || y < altoPanel + fila * altoPanel || y >= altoPanel * (fila + 2)) continue;
                arriba = std::min(arriba, y), abajo = std::max(abajo, y);
            }
            EXPECT_GE(abajo - arriba, altoPanel / 3) << "panel " << fila << "," << columna;
        }
    for (const std::string& t : copia.Textos()) EXPECT_EQ(t.find("e-0"), std::string::npos) << t;

    // The fit's coefficients and the harmonic table (the panels' fixed-width texts) stand clear of
    // every dot, the fitted curve and the verticals, each panel's under its heading.
    for (const std::string& t : TextosDeAjusteSobreElTrazado(copia, altoPanel)) ADD_FAILURE() << t;
    int cabeceras = 0, cifras = 0;
    for (std::size_t i = 0; i < copia.Llamadas.size(); ++i) {
        const LlamadaLienzo& c = copia.Llamadas[i];
        if (c.Op != "TextOut" || c.Font.Nombre != "Courier New" || c.Args[1] < altoPanel) continue;
        cabeceras += c.Texto == "ajuste (verde):";
        cifras += c.Texto.rfind("c2 ", 0) == 0;
    }
    EXPECT_EQ(cabeceras, 12);
    EXPECT_EQ(cifras, 12);

    // One line over the panels keys their verticals: the Sun's equator's ascending node and its
    // quarters, each value after a stroke of its vertical's colour, in the order they stand.
    double inclinacion = 0;
    const double nodo = NodoEcuadorSolar(inclinacion, 0);
    const LlamadaLienzo* clave = nullptr;
    for (const auto* t : copia.Buscar("TextOut"))
        if (t->Texto == "verticales de los paneles:") clave = t;
    ASSERT_NE(clave, nullptr);
    std::vector<std::pair<int, TColor>> muestras;  // the key's strokes: x, colour
    std::vector<std::pair<int, std::string>> valores;
    for (const auto& c : copia.Llamadas) {
        if (c.Op == "LineTo" && c.Desde.x == c.Args[0] && c.Desde.y >= clave->Args[1] && c.Args[1] <= clave->Args[1] + 20)
            muestras.push_back({c.Args[0], c.Pen.Color});
        if (c.Op == "TextOut" && c.Args[1] == clave->Args[1] && &c != clave) valores.push_back({c.Args[0], c.Texto});
    }
    ASSERT_EQ(muestras.size(), 4u);
    ASSERT_EQ(valores.size(), 4u);
    std::vector<std::pair<double, TColor>> enClave;  // degrees named, and the colour of the stroke before each
    for (int m = 0; m < 4; ++m) {
        const int grados = int(std::lround(Normalizar360(nodo + 90 * m))) % 360;
        EXPECT_EQ(valores[std::size_t(m)].second.rfind(std::to_string(grados) + "°"_cp, 0), 0u) << valores[std::size_t(m)].second;
        EXPECT_LT(muestras[std::size_t(m)].first, valores[std::size_t(m)].first);
        enClave.push_back({Normalizar360(nodo + 90 * m), muestras[std::size_t(m)].second});
    }
    EXPECT_NE(valores[0].second.find("nodo ascendente del ecuador solar"), std::string::npos);
    std::sort(enClave.begin(), enClave.end());
    // In every panel the verticals, left to right, take the key's colours in the order of its values.
    for (int fila = 0; fila < 4; ++fila)
        for (int columna = 0; columna < 3; ++columna) {
            std::vector<std::pair<int, TColor>> verticales;
            for (const auto* c : copia.Buscar("LineTo")) {
                const int x = c->Args[0], y = c->Args[1];
                if (c->Desde.x != x || y - c->Desde.y < 30 || x / anchoPanel != columna || y < altoPanel * (fila + 1) ||
                    y >= altoPanel * (fila + 2) + 30)
                    continue;
                if (std::none_of(enClave.begin(), enClave.end(), [&](const auto& e) { return e.second == c->Pen.Color; }))
                    continue;
                verticales.push_back({x, c->Pen.Color});
            }
            std::sort(verticales.begin(), verticales.end());
            ASSERT_EQ(verticales.size(), 4u) << "panel " << fila << "," << columna;
            for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(verticales[k].second, enClave[k].second) << fila << "," << columna;
        }
    EXPECT_DOUBLE_EQ(FactorSeries, factor_);
    EXPECT_EQ(GradoAjuste, 0);
    dispositivo_.Lienzo = &lienzo_;
}

}  // namespace

namespace {

// A run without an end date covers |age| x 365 days: the period is cut to the
// years of the station's files, whatever the age or a far end date.
TEST_F(EstacionCompleta, PeriodoSinFinSeAcotaALosAnosDeLaEstacion) {
    Datos();
    Escribir(carpeta_.Ruta() / "abc1990.gho", "");  // any letter case counts
    int primero = 0, ultimo = 0;
    ASSERT_TRUE(AnosArchivosEstacion("ABC", primero, ultimo));
    EXPECT_EQ(primero, 1984);
    EXPECT_EQ(ultimo, 1990);
    EXPECT_FALSE(AnosArchivosEstacion("XYZ", primero, ultimo));

    struct Caso {
        double edad;
        const char* parametros;
        double inicio, fin;
    };
    const double fin1990 = FechaANumeroDia(1991, 1, 1, 0, 0, 0);
    const Caso casos[] = {
        {100000, "ABC.GHO^1/6/1986^0:00^^^^ABC", FechaANumeroDia(1986, 6, 1, 0, 0, 0), fin1990},
        {-1000, "ABC.GHO^1/6/1986^0:00^^^^ABC", FechaANumeroDia(1986, 6, 1, 0, 0, 0), fin1990},
        {0, "ABC.GHO^1/1/1900^0:00^1/1/9999^0:00^^ABC", FechaANumeroDia(1984, 1, 1, 0, 0, 0), fin1990},
        {0, "ABC.GHO^1/1/2050^0:00^1/1/9999^0:00^^ABC", FechaANumeroDia(2050, 1, 1, 0, 0, 0),
         FechaANumeroDia(2050, 1, 1, 0, 0, 0)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.parametros);
        EdadDirecciones = c.edad;
        double inicio = 0, fin = 0;
        std::size_t bins = 0;
        GanchoPaginaEstacion() = [&](TAnalisisEstacion& r, int k) {
            inicio = r.Inicio;
            fin = r.Fin;
            bins = r.Acumulados[std::size_t(k)]->CincoDias.size();
        };
        Ejecutar(c.parametros);
        EXPECT_DOUBLE_EQ(inicio, c.inicio);
        EXPECT_GT(fin, c.fin - 1.0 / 3600);
        EXPECT_LE(fin, c.fin);
        EXPECT_LT(bins, std::size_t(7 * 74 + 8));  // seven years of five-day bins at most
    }
}

}  // namespace

namespace {

// A year file saved with a UTF-8 byte-order mark keeps its first day; damaged
// lines are skipped and counted.
TEST_F(Estacion, MarcaBomNoPierdeElPrimerDia) {
    TAnalisisEstacion r;
    Preparar(r);
    const std::string uno = Registro("ABC", 1985, 1, 'Z', 1, 400, Constante(10), 10);
    const std::string dos = Registro("ABC", 1985, 1, 'Z', 2, 400, Constante(10), 10);
    LeerTextoAnualEstacion("\xEF\xBB\xBF" + uno + "\r\n" + dos.substr(0, 60) + "\r\n", "ABC", 1985, r);
    EXPECT_EQ(r.DiaTabla(1, 1).ConDatos, 1);
    EXPECT_EQ(r.DiaTabla(1, 2).ConDatos, 0);
    EXPECT_EQ(r.LineasSaltadas, 1);
}

}  // namespace

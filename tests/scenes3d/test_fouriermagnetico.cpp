// The magnetic study on small observatory months written here: a planted
// third harmonic of the Sun's daily position comes back in "banner.txt";
// the comb, the date window, the derivative's gaps and the gates change
// which samples count; the algebra text goes under the working folder.
#include <cmath>
#include <memory>
#include <sstream>

#include "astronomy/carta.h"
#include "foundations/calendario.h"
#include "foundations/opcionescarta.h"
#include "scenes3d/models/fouriermagnetico.h"
#include "entorno_escenas.h"

using namespace pruebas_escenas;

namespace {

constexpr double Latitud = 38.5, Longitud = 0.0;

// One 100-character line of component D.
std::string LineaOne(int dia, int hora, int minuto, const std::array<int, 10>& v) {
    char b[128];
    int n = std::snprintf(b, sizeof b, "%6d%6d%02d%02d%02dD%2d    %2d       ", int((90 - Latitud) * 1000),
                          int(Longitud * 1000), 90, 1, dia, hora, minuto);
    for (int k = 0; k < 10; ++k) n += std::snprintf(b + n, sizeof b - n, "%6d", v[k]);
    std::string s(b);
    s.resize(100, ' ');
    return s + "\r\n";
}

// The Sun's daily position at the observatory, as the study takes it.
double Domal(TEfemerides& e, double t) {
    const TOpcionesCarta antes = OpcionesCarta;
    OpcionesCarta.Modo = ModoDomal;
    OpcionesCarta.Sideral = 0;
    e.FijarFecha(t);
    e.FijarLatitud(Latitud);
    e.FijarLongitud(Longitud);
    e.FijarHusoHorario(0);
    TPosicion p;
    e.PosicionPorCodigo(OpcionesCarta, "e", p);
    OpcionesCarta = antes;
    return p.Longitud;
}

// `dias` days of January 1990 with D = 600 + 100 cos(3 (q - 40)) at every minute.
std::string MesPlantado(int dias) {
    auto e = std::make_unique<TEfemerides>();
    std::string s;
    for (int d = 1; d <= dias; ++d)
        for (int h = 0; h < 24; ++h)
            for (int mi = 0; mi < 60; mi += 10) {
                std::array<int, 10> v{};
                const double d0 = FechaANumeroDia(1990, 1, d, h, 0, 0);
                for (int k = 1; k <= 10; ++k) {
                    const double q = Domal(*e, d0 + (mi + k - 0.5) / 1440);
                    v[k - 1] = int(std::lrint(600 + 100 * std::cos(3 * (q - 40) * M_PI / 180)));
                }
                s += LineaOne(d, h, mi, v);
            }
    return s;
}

struct TBanner {
    std::vector<std::string> Lineas;
    double Cuenta = 0, Suma = 0;
};
TBanner LeerBanner(const std::string& t) {
    TBanner b;
    std::istringstream s(t);
    std::string l;
    while (std::getline(s, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        b.Lineas.push_back(l);
    }
    for (std::size_t i = 3 + 481 + 1; i < b.Lineas.size(); ++i) {
        std::istringstream x(b.Lineas[i]);
        double a, suma, c;
        x >> a >> suma >> c;
        b.Suma += suma;
        b.Cuenta += c;
    }
    return b;
}

class Magnetico : public EntornoEscenas {
protected:
    TBanner Correr(const std::string& opciones, double edad = 0) {
        Opciones(opciones);
        CalcularFourierMagnetico("gua", "ee", edad);
        return LeerBanner(LeerTodo(carpeta_ / "banner.txt"));
    }
};

}  // namespace

TEST_F(Magnetico, ArmonicoPlantadoVuelveEnElListado) {
    Escribir("gua9001.one", MesPlantado(2));
    const TBanner b = Correr("nopeine");
    ASSERT_EQ(b.Lineas.size(), 3u + 481 + 1 + 1440);
    EXPECT_EQ(b.Lineas[1], "*Coeficientes de Fourier Dee");
    const std::string& l3 = b.Lineas[3 + 3];
    EXPECT_EQ(l3[0], '*');
    std::istringstream x(l3.substr(1));
    int k;
    double amp, fase;
    x >> k >> amp >> fase;
    EXPECT_EQ(k, 3);
    EXPECT_NEAR(amp, 100, 1);
    EXPECT_NEAR(fase, 120, 1);
    std::istringstream x0(b.Lineas[3].substr(1));
    x0 >> k >> amp;
    EXPECT_NEAR(amp, 600, 2);
    EXPECT_DOUBLE_EQ(b.Cuenta, 2 * 1440);
    // The algebra text goes under the working folder, its folder made when written.
    const std::string mws = LeerTodo(carpeta_ / "zezuruv2" / "mag" / "bansvDee.mws");
    ASSERT_FALSE(mws.empty());
    EXPECT_EQ(mws.substr(0, 7), "\r\ne00:=");
    EXPECT_NE(mws.find("e03:="), std::string::npos);
    // The spikes read back through the patch reader.
    EXPECT_GT(Leer(LeerTodo(carpeta_ / "magnetic.ptc")).size(), 2u * 1440);
}

TEST_F(Magnetico, MuestrasQueCuentan) {
    // Day 1 0:00, 0:10 and 1:00, day 2 0:00: constant 500, two invalid values in the first line.
    std::array<int, 10> v;
    v.fill(500);
    std::array<int, 10> malos = v;
    malos[3] = 99999, malos[5] = 1300;
    std::string s = LineaOne(1, 0, 0, malos) + LineaOne(1, 0, 10, v) + LineaOne(1, 1, 0, v) + LineaOne(2, 0, 0, v);
    s += std::string(99, ' ') + "\r\n";                      // another length
    s += LineaOne(1, 2, 0, v).replace(18, 1, "H");           // another component
    Escribir("gua9001.one", s);
    const struct {
        const char* opciones;
        double cuenta, suma;
        const char* titulo;
    } casos[] = {
        {"", 4, 2000, "*Coeficientes de Fourier Dee"},                       // the comb: one value a line
        {"nopeine", 38, 19000, "*Coeficientes de Fourier Dee"},              // every valid value
        {"nopeine fechas=0:00\\2/1/1990", 10, 5000, "*Coeficientes de Fourier Dee"},  // from day 2 on
        // 18 valid values in the first two lines give 17 differences; the
        // 50-minute gap and the day gap each start again from one remembered value.
        {"derivada", 17 + 9 + 9, 0, "*Coeficientes de Fourier dDee"},
        {"derivada valorabs a=1", 17 + 9 + 9, 35, "*Coeficientes de Fourier abs[dD]ee"},
    };
    for (const auto& c : casos) {
        const TBanner b = Correr(c.opciones);
        EXPECT_DOUBLE_EQ(b.Cuenta, c.cuenta) << c.opciones;
        EXPECT_NEAR(b.Suma, c.suma, 1e-6) << c.opciones;
        EXPECT_EQ(b.Lineas[1], c.titulo) << c.opciones;
    }
}

TEST_F(Magnetico, SoftfireAnulaCrossfire) {
    std::array<int, 10> v;
    v.fill(500);
    std::string s;
    for (int h = 0; h < 24; ++h) s += LineaOne(1, h, 0, v);
    Escribir("gua9001.one", s);
    const double suave = Correr("softfire=2 softconst=1").Suma;
    const TBanner ambos = Correr("softfire=2 softconst=1 crossfire");
    const double cruzado = Correr("crossfire").Suma;
    EXPECT_DOUBLE_EQ(ambos.Suma, suave);
    EXPECT_NE(cruzado, suave);
    EXPECT_EQ(ambos.Lineas[1], "*Coeficientes de Fourier De->ee");
    EXPECT_FALSE(LeerTodo(carpeta_ / "zezuruv2" / "mag" / "ban002ee.mws").empty());
    EXPECT_FALSE(LeerTodo(carpeta_ / "zezuruv2" / "mag" / "banXXXee.mws").empty());
}

TEST_F(Magnetico, SinMuestrasCoeficientesNulos) {
    const TBanner b = Correr("");
    ASSERT_EQ(b.Lineas.size(), 3u + 481 + 1 + 1440);
    for (int i = 0; i <= 480; ++i) {
        std::istringstream x(b.Lineas[3 + i].substr(1));
        int k;
        double a;
        x >> k >> a;
        EXPECT_EQ(a, 0.0) << i;
        EXPECT_EQ(b.Lineas[3 + i][0], ' ');
    }
}

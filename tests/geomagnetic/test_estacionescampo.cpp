// Field maps: the station list, the daily harmonic files and their window
// around the map's Sun longitude, the table cache and the station listing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "astronomy/expresionespunto.h"
#include "tests/comun/entorno.h"
#include "foundations/calendario.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "geomagnetic/analisisestacion.h"
#include "geomagnetic/estacionescampo.h"
#include "geomagnetic/inventarioestaciones.h"
#include "nataldata/archivonatal.h"
#include "platform/archivos.h"

using namespace entorno;

namespace {

constexpr double kRad = std::numbers::pi / 180.0;

// Six stations around the globe as the inventory writes them (code,
// "%8.2f%7.2f", " <" + 101 year marks + ">"); ABC's marks are blank, blank,
// "p", "p", "p", "D", "D" from 1900 on. The codes are numbered 1..6 in this order.
std::string ListaSeis() {
    TInventario inv;
    struct E {
        const char* codigo;
        float lat, lon;
        const char* anios;
    };
    const E es[] = {{"ABC", 45.0f, 10.0f, "  pppDD"}, {"DEF", -33.5f, 150.0f, "D"},
                    {"GHI", 64.0f, 338.5f, ""},      {"JKL", -60.0f, 300.0f, "     pp"},
                    {"MNO", 5.0f, 80.0f, "p  D"},    {"PQR", 70.0f, 200.0f, "xxpD"}};
    for (const E& e : es) {
        TEstacionInventario& s = inv.Entradas[std::size_t(inv.Cuenta++)];
        s.Codigo = e.codigo;
        s.Latitud = e.lat;
        s.Longitud = e.lon;
        s.Anios.replace(0, std::string(e.anios).size(), e.anios);
    }
    return TextoListaEstaciones(inv);
}

// One line of a daily harmonic listing, laid out as the single-station
// analysis writes it: year, month, day, a reference angle, then per harmonic
// its number, amplitude and phase, and the day's power.
std::string LineaFoo(int anio, int mes, int dia, const std::array<double, 13>& a, const std::array<double, 13>& f) {
    std::string s = CampoEntero(anio, 5) + CampoEntero(mes, 3) + CampoEntero(dia, 3) + CampoReal(-90.0, 6, 1);
    for (int h = 0; h <= 12; ++h)
        s += CampoEntero(h, 3) + CampoReal(a[std::size_t(h)], 8, h == 0 ? 1 : 2) + CampoReal(f[std::size_t(h)], 6, 1);
    return s + CampoReal(0.0, 10, 1) + "\r\n";
}

// Amplitudes: the level a0, then 10 + h; phases 30 h (so each harmonic has its own vector).
std::string DiaFoo(int anio, int mes, int dia, double a0, double escala = 1.0) {
    std::array<double, 13> a{}, f{};
    a[0] = a0;
    for (int h = 1; h <= 12; ++h) {
        a[std::size_t(h)] = escala * (10 + h);
        f[std::size_t(h)] = 30.0 * h;
    }
    return LineaFoo(anio, mes, dia, a, f);
}

double SolEn(int anio, int mes, int dia, int hora) {
    TCarta c;
    c.FijarFecha(FechaANumeroDia(anio, mes, dia, hora, 0, 0));
    double lat = 0, dist = 1;
    return Posicion(c, "e", lat, dist);
}

class EstacionesCampo : public ::testing::Test {
protected:
    void SetUp() override {
        FijarLongitudesMes(m);
        m.Lambda = SolEn(2000, 1, 1, 12);  // about 280.4
    }
    CarpetaPropia carpeta;
    TMapaCampo m;
};

}  // namespace

// ---- Station list ------------------------------------------------------------------------

TEST_F(EstacionesCampo, ListaDelInventarioDaAnosYPrimerAno) {
    Escribir(carpeta.Ruta() / "stats_y.gmo", ListaSeis() + "\r\n");
    LeerEstacionesCampo(m, "stats_y.gmo");
    ASSERT_EQ(m.Cuenta, 6);
    struct Caso {
        int i;
        const char* codigo;
        int primerAno, anos;
    };
    // The first mark stands at position 3 of the text after the longitude, so
    // a "D" for 1900 gives 1901, as the listings carry it; "<" counts in Anos.
    const Caso casos[] = {{1, "ABC", 1906, 6}, {2, "DEF", 1901, 2}, {3, "GHI", 0, 1},
                          {4, "JKL", 0, 3},    {5, "MNO", 1904, 3}, {6, "PQR", 1904, 5}};
    for (const Caso& c : casos) {
        const TEstacionCampo& e = m.Estacion(c.i);
        EXPECT_EQ(e.Codigo, c.codigo);
        EXPECT_EQ(e.PrimerAno, c.primerAno) << c.codigo;
        EXPECT_EQ(e.Anos, c.anos) << c.codigo;
        EXPECT_EQ(e.Leida, 0);
    }
    EXPECT_FLOAT_EQ(m.Estacion(4).Longitud, 300.0f);
    EXPECT_FLOAT_EQ(m.Estacion(2).Latitud, -33.5f);
}

TEST_F(EstacionesCampo, LineaCortaYColumnasPegadas) {
    // A short line whose year marks start at 1906, and a west longitude that touches the latitude.
    LeerTextoEstacionesCampo(m, "ABC  45.00  10.00 <  pppDD>\nXYZ  12.50-120.25 <D>\n\n   \n");
    ASSERT_EQ(m.Cuenta, 2);
    EXPECT_EQ(m.Estacion(1).PrimerAno, 1906);
    EXPECT_EQ(m.Estacion(1).Anos, 6);
    EXPECT_FLOAT_EQ(m.Estacion(2).Longitud, -120.25f);
    EXPECT_EQ(m.Estacion(2).PrimerAno, 1901);
    int i = 0;
    EXPECT_TRUE(BuscarEstacionCampo(m, "XYZ_Z.foo", i));
    EXPECT_EQ(i, 2);
    EXPECT_FALSE(BuscarEstacionCampo(m, "xyz_Z.foo", i));
    EXPECT_FALSE(BuscarEstacionCampo(m, "AB", i));
}

TEST_F(EstacionesCampo, LaEstacion240EsUnErrorDeRango) {
    std::string lista;
    for (int i = 0; i < 239; ++i) lista += "S" + EnteroConCeros(i % 100, 2) + "  10.00  20.00 <D>\r\n";
    LeerTextoEstacionesCampo(m, lista);
    EXPECT_EQ(m.Cuenta, 239);
    EXPECT_THROW(LeerTextoEstacionesCampo(m, lista + "ZZZ   1.00   2.00 <D>\r\n"), std::out_of_range);
}

TEST_F(EstacionesCampo, SinListaEsUnErrorDeLectura) {
    EXPECT_THROW(LeerEstacionesCampo(m, "stats_y.gmo"), std::runtime_error);
}

TEST_F(EstacionesCampo, LatitudGeomagneticaDeUnDipoloCentrado) {
    // Closed form of a centred dipole with its north pole at 78.5 N, 69 W:
    // sin(latm) = sin(lat) sin(78.5) + cos(lat) cos(78.5) cos(lon + 69).
    const double casos[][2] = {{45, 10}, {-33.5, 150}, {64, 338.5}, {-60, 300}, {5, 80},
                               {78.5, -69}, {-78.5, 111}, {0, 0}, {89.9, 45}, {-89.9, 200}};
    for (const auto& c : casos) {
        TEstacionCampo e;
        e.Latitud = float(c[0]);
        e.Longitud = float(c[1]);
        FijarGeometriaEstacion(e);
        const double lat = e.Latitud * kRad, lon = e.Longitud * kRad, polo = 78.5 * kRad, lonPolo = -69 * kRad;
        const double s = std::sin(lat) * std::sin(polo) + std::cos(lat) * std::cos(polo) * std::cos(lon - lonPolo);
        EXPECT_NEAR(e.LatitudGeomagnetica, std::asin(s) / kRad, 1e-6) << c[0] << " " << c[1];
        EXPECT_NEAR(e.VectorGeomagnetico.z, s, 1e-6);
        // The places agree with the frame's single-precision vector.
        double latV = 0, lonV = 0, rh = 0;
        CartesianasAEsfericas(latV, lonV, rh, e.VectorGeomagnetico.x, e.VectorGeomagnetico.y, e.VectorGeomagnetico.z);
        EXPECT_NEAR(e.LatitudGeomagnetica, latV, 2e-5);
        if (std::fabs(latV) < 89) EXPECT_NEAR(DiferenciaAngular180(e.LongitudGeomagnetica - lonV), 0, 2e-4);
        EXPECT_NEAR(e.Vector.z, std::sin(lat), 1e-6);
        EXPECT_GE(e.LongitudGeomagnetica, 0.0f);
        EXPECT_LE(e.LongitudGeomagnetica, 360.0f);
    }
}

TEST_F(EstacionesCampo, TablaDeMesesSigueAlSol) {
    for (int mes = 1; mes <= 12; ++mes)
        EXPECT_LT(std::fabs(DiferenciaAngular180(m.Mes(mes) - SolEn(2000, mes, 1, 0))), 1.0) << mes;
    EXPECT_THROW(m.Mes(13), std::out_of_range);
    EXPECT_THROW(m.Mes(0), std::out_of_range);
}

// ---- Harmonic files ----------------------------------------------------------------------

TEST_F(EstacionesCampo, VentanaDeDiasYEstadisticasDelNivel) {
    LeerTextoEstacionesCampo(m, ListaSeis());
    // Levels 100, 110, 130, 90 on four day lines; only the first two days
    // lie within 10 degrees of Sun longitude. 16 January: about 14 degrees by
    // the month table, so it passes the first test but not the Sun's; 1 July
    // fails the first. The closing line (month -1) counts nowhere.
    const std::string foo = "Aviso: una nota\r\n" + DiaFoo(2000, 1, 1, 100) + DiaFoo(1999, 12, 28, 110, 3.0) +
                            DiaFoo(1995, 1, 16, 130) + DiaFoo(1990, 7, 1, 90) + DiaFoo(-1, -1, -1, 5000);
    const double aprox = m.Mes(1) + 15 * 360 / 365.2422 - m.Lambda;
    ASSERT_GT(aprox, 10.0);
    ASSERT_LT(aprox, 15.0);
    ASSERT_GT(DiferenciaAngular180(SolEn(1995, 1, 16, 12) - m.Lambda), 10.0);

    TEstacionCampo& e = m.Estacion(1);
    LeerTextoArmonicosEstacion(m, e, foo);
    EXPECT_EQ(e.Dias, 4);
    EXPECT_NEAR(e.Media, 107.5, 1e-4);
    EXPECT_NEAR(e.Desviacion, std::sqrt((100 * 100 + 110 * 110 + 130 * 130 + 90 * 90) / 4.0 - 107.5 * 107.5), 1e-3);
    // Jumps 0 (the first line), 10, 20, 40.
    EXPECT_NEAR(e.MediaSalto, 17.5, 1e-4);
    EXPECT_NEAR(e.DesviacionSalto, std::sqrt((100 + 400 + 1600) / 4.0 - 17.5 * 17.5), 1e-3);
    for (int h = 0; h <= 12; ++h) {
        EXPECT_FLOAT_EQ(e.Cuenta[h], 2.0f) << h;
        const double a = h == 0 ? 0 : 10 + h;
        const double x = h == 0 ? 210 : 4 * a * std::cos(30 * h * kRad);
        const double y = h == 0 ? 0 : 4 * a * std::sin(30 * h * kRad);
        EXPECT_NEAR(e.SumaCos[h], x, 2e-3) << h;
        EXPECT_NEAR(e.SumaSen[h], y, 2e-3) << h;
    }
    EXPECT_FLOAT_EQ(e.Cuenta[-1], 0.0f);
}

TEST_F(EstacionesCampo, VentanaAsimetrica) {
    LeerTextoEstacionesCampo(m, ListaSeis());
    // Only the days after lambda: 28 December falls out, 5 January stays.
    m.VentanaIzquierda = 0;
    m.VentanaDerecha = 10;
    TEstacionCampo& e = m.Estacion(2);
    LeerTextoArmonicosEstacion(m, e, DiaFoo(1999, 12, 28, 1) + DiaFoo(2001, 1, 5, 2) + DiaFoo(2003, 12, 20, 3));
    EXPECT_FLOAT_EQ(e.Cuenta[0], 1.0f);
    EXPECT_NEAR(e.SumaCos[0], 2.0, 1e-6);
    EXPECT_EQ(e.Dias, 3);
}

TEST_F(EstacionesCampo, LineasIlegiblesNoCuentan) {
    LeerTextoEstacionesCampo(m, ListaSeis());
    TEstacionCampo& e = m.Estacion(1);
    std::string cortada = DiaFoo(2000, 1, 2, 50);
    cortada.resize(cortada.size() / 2);  // a day in the window cut short: its level counts, no harmonic does
    LeerTextoArmonicosEstacion(m, e, "2000 13 1 0.0 0 70.0 0.0\r\n" + cortada + "\r\nbasura\r\n2000 x 1\r\n");
    EXPECT_EQ(e.Dias, 1);
    EXPECT_NEAR(e.Media, 50, 1e-6);
    EXPECT_FLOAT_EQ(e.Cuenta[0], 0.0f);
}

TEST_F(EstacionesCampo, ArchivosDelComponenteEnLaCarpetaGho) {
    Escribir(carpeta.Ruta() / "stats_y.gmo", ListaSeis());
    LeerEstacionesCampo(m, "stats_y.gmo");
    Escribir(carpeta.Ruta() / "gho" / "ABC_Z.foo", DiaFoo(2000, 1, 1, 100));
    Escribir(carpeta.Ruta() / "gho" / "GHI_Z.foo", DiaFoo(2000, 1, 1, 200) + DiaFoo(2000, 1, 3, 300));
    Escribir(carpeta.Ruta() / "gho" / "QQQ_Z.foo", DiaFoo(2000, 1, 1, 300));  // no listed station
    Escribir(carpeta.Ruta() / "gho" / "DEF_X.foo", DiaFoo(2000, 1, 1, 300));  // another component
    LeerArmonicosComponente(m, 'Z');
    EXPECT_EQ(m.Estacion(1).Leida, 1);
    EXPECT_FLOAT_EQ(m.Estacion(1).Cuenta[0], 1.0f);
    EXPECT_EQ(m.Estacion(2).Leida, 0);
    EXPECT_EQ(m.Estacion(3).Leida, 1);
    EXPECT_EQ(m.Estacion(3).Dias, 2);
    EXPECT_NEAR(m.Estacion(3).SumaCos[0], 500, 1e-3);
    // A station whose file is named but missing is still marked read, with no days.
    LeerArmonicosEstacion(m, 9, "JKL_Z.foo");
    EXPECT_EQ(m.Estacion(4).Leida, 1);
    EXPECT_EQ(m.Estacion(4).Dias, 0);
}

TEST_F(EstacionesCampo, MediaYDesviacionCasos) {
    struct Caso {
        double n, s, q, media, desviacion;
    };
    const Caso casos[] = {{0, 5, 7, 0, 0}, {0.009, 5, 7, 0, 0}, {4, 8, 20, 2, 1}, {2, 2, 2, 1, 0},
                          {2, 2, 1, 1, std::sqrt(0.5)}};  // a negative variance by its size
    for (const Caso& c : casos) {
        double media = -1, desviacion = -1;
        MediaYDesviacion(c.n, c.s, c.q, media, desviacion);
        EXPECT_DOUBLE_EQ(media, c.media);
        EXPECT_DOUBLE_EQ(desviacion, c.desviacion);
    }
}

// ---- Table cache -------------------------------------------------------------------------

TEST_F(EstacionesCampo, NombreYDistanciaDeTablas) {
    EXPECT_EQ(NombreTablaArmonicos(279.6, 'Z'), "wdc280.tbZ");
    EXPECT_EQ(NombreTablaArmonicos(4.4, 'X'), "wdc004.tbX");
    EXPECT_EQ(NombreTablaArmonicos(359.7, 'Y'), "wdc360.tbY");
    struct Caso {
        const char* nombre;
        double lambda;
        bool ok;
        double distancia;
    };
    const Caso casos[] = {{"wdc271.tbZ", 279.6, true, -8.6},  {"wdc269.tbZ", 279.6, false, -10.6},
                          {"wdc355.tbZ", 3.0, true, -8.0},    {"wdc005.tbZ", 358.0, true, 7.0},
                          {"wdcabc.tbZ", 279.6, false, 180},  {"wdc.tbZ", 0.0, false, 180},
                          {"wdc-10.tbZ", 355.0, false, 180}};
    for (const Caso& c : casos) {
        double d = 0;
        EXPECT_EQ(DistanciaTabla(c.nombre, 10, c.lambda, d), c.ok) << c.nombre;
        EXPECT_NEAR(d, c.distancia, 1e-9) << c.nombre;
    }
}

TEST_F(EstacionesCampo, TablaCercanaDentroDeDiezGrados) {
    const fs::path r = carpeta.Ruta();
    std::string nombre = "wdc280.tbZ";
    EXPECT_FALSE(BuscarTablaCercana('Z', nombre, 10, 279.6));
    Escribir(r / "wdc269.tbZ", "");
    Escribir(r / "wdcxyz.tbZ", "");
    Escribir(r / "wdc285.tbX", "");
    EXPECT_FALSE(BuscarTablaCercana('Z', nombre, 10, 279.6));
    EXPECT_EQ(nombre, "wdc280.tbZ");
    Escribir(r / "wdc271.tbZ", "");
    EXPECT_TRUE(BuscarTablaCercana('Z', nombre, 10, 279.6));
    EXPECT_EQ(nombre, "wdc271.tbZ");
    Escribir(r / "wdc286.tbZ", "");  // 6.4 degrees: nearer
    nombre = "wdc280.tbZ";
    EXPECT_TRUE(BuscarTablaCercana('Z', nombre, 10, 279.6));
    EXPECT_EQ(nombre, "wdc286.tbZ");
    Escribir(r / "wdc280.tbZ", "");  // the table itself wins
    nombre = "wdc280.tbZ";
    EXPECT_TRUE(BuscarTablaCercana('Z', nombre, 10, 279.6));
    EXPECT_EQ(nombre, "wdc280.tbZ");
}

TEST_F(EstacionesCampo, LaTablaGuardaLasMediasDeCadaEstacion) {
    LeerTextoEstacionesCampo(m, ListaSeis());
    LeerTextoArmonicosEstacion(m, m.Estacion(1), DiaFoo(2000, 1, 1, 100) + DiaFoo(2001, 1, 1, 120));
    LeerTextoArmonicosEstacion(m, m.Estacion(4), DiaFoo(2000, 1, 1, -50.5, 2.0));
    const std::string tabla = TextoTablaArmonicos(m);
    const std::vector<std::string> lineas = DividirLineas(tabla);
    ASSERT_EQ(lineas.size(), 2u);
    // Code, "%7.2f%8.2f", first year (5), days (8.1), level pair (9.1), harmonic pairs (8.2).
    EXPECT_EQ(lineas[0].substr(0, 40), "ABC  45.00   10.00 1906     2.0    110.0");
    EXPECT_EQ(lineas[0].size(), 3u + 15 + 5 + 8 + 18 + 12 * 16);
    EXPECT_EQ(lineas[1].substr(0, 21), "JKL -60.00  300.00   ");

    TMapaCampo otro;
    otro.Estaciones[0].Leida = 1;  // fields a table does not hold stay as they were
    LeerTextoTablaArmonicos(otro, tabla);
    ASSERT_EQ(otro.Cuenta, 2);
    EXPECT_EQ(otro.Estacion(1).Leida, 1);
    struct Par {
        int a, b;
    };
    for (const Par p : {Par{1, 1}, Par{4, 2}}) {
        const TEstacionCampo& x = m.Estacion(p.a);
        const TEstacionCampo& y = otro.Estacion(p.b);
        EXPECT_EQ(x.Codigo, y.Codigo);
        EXPECT_EQ(x.PrimerAno, y.PrimerAno);
        EXPECT_DOUBLE_EQ(x.LatitudGeomagnetica, y.LatitudGeomagnetica);
        for (int h = 0; h <= 12; ++h) {
            EXPECT_FLOAT_EQ(y.Cuenta[h], x.Cuenta[1]);
            const double tolerancia = (h == 0 ? 0.05 : 0.005) * x.Cuenta[1];  // the table's decimals
            EXPECT_NEAR(y.SumaCos[h], x.SumaCos[h], tolerancia) << h;
            EXPECT_NEAR(y.SumaSen[h], x.SumaSen[h], tolerancia) << h;
        }
    }
    // Size class from the days: round(c / 20), halves to even.
    struct Caso {
        double c;
        int anos;
    };
    auto lineaTabla = [](double c) {
        std::string s = "ABC  45.00   10.00 1906" + CampoReal(c, 8, 1);
        for (int k = 0; k < 26; ++k) s += "     1.0";
        return s;
    };
    for (const Caso c : {Caso{30, 2}, Caso{50, 2}, Caso{70, 4}, Caso{9, 0}}) {
        LeerTextoTablaArmonicos(otro, lineaTabla(c.c));
        EXPECT_EQ(otro.Estacion(1).Anos, c.anos) << c.c;
        EXPECT_FLOAT_EQ(otro.Estacion(1).SumaSen[12], float(c.c));
    }
}

TEST_F(EstacionesCampo, PrepararUsaLaTablaCercanaOLosArchivos) {
    const fs::path r = carpeta.Ruta();
    Escribir(r / "stats_y.gmo", ListaSeis());
    Escribir(r / "gho" / "ABC_Z.foo", DiaFoo(2000, 1, 1, 100));
    Escribir(r / "gho" / "DEF_Z.foo", DiaFoo(2000, 1, 2, 200));
    m.Lambda = 279.6;
    m.Componente = "Z";
    LeerEstacionesCampo(m, "stats_y.gmo");
    std::string nombre = NombreTablaArmonicos(m.Lambda, 'Z');
    PrepararArmonicosComponente(m, nombre, 'Z', true);
    EXPECT_EQ(nombre, "wdc280.tbZ");
    ASSERT_TRUE(fs::exists(r / "wdc280.tbZ"));
    ASSERT_TRUE(fs::exists(r / "wdcZ.zil"));
    EXPECT_EQ(DividirLineas(LeerTodo(r / "wdc280.tbZ")).size(), 2u);

    // A later map 8 degrees on reads the cached table, not the files.
    fs::remove_all(r / "gho");
    TMapaCampo otro;
    otro.Lambda = 287.6;
    LeerEstacionesCampo(otro, "stats_y.gmo");
    std::string otroNombre = NombreTablaArmonicos(otro.Lambda, 'Z');
    PrepararArmonicosComponente(otro, otroNombre, 'Z', false);
    EXPECT_EQ(otroNombre, "wdc280.tbZ");
    ASSERT_EQ(otro.Cuenta, 2);
    EXPECT_EQ(otro.Estacion(2).Codigo, "DEF");
    EXPECT_NEAR(otro.Estacion(2).SumaCos[0], 200, 0.05);
    EXPECT_FALSE(fs::exists(r / "wdc288.tbZ"));
}

// ---- Station listing ---------------------------------------------------------------------

TEST_F(EstacionesCampo, ListadoDeEstacionesEnTresSecciones) {
    LeerTextoEstacionesCampo(m, ListaSeis());
    m.Componente = "Z";
    LeerTextoArmonicosEstacion(m, m.Estacion(2), DiaFoo(2000, 1, 1, 100) + DiaFoo(2001, 1, 1, 104));
    m.Estacion(2).Leida = 1;
    m.Estacion(6).Leida = 1;
    const std::vector<std::string> l = DividirLineas(TextoEstacionesZil(m));
    // Section 1: GHI and JKL (no "D" year, no file); section 2: ABC and MNO; section 3: DEF and PQR.
    ASSERT_EQ(l.size(), 8u);
    EXPECT_EQ(l[0], "0 GHI");
    EXPECT_EQ(l[1], "0 JKL");
    EXPECT_EQ(l[2], "");
    EXPECT_EQ(l[3],
              "\\A>2000- 7- 1 19:55 -1.00  40.25   -3.70\\S>1906-01-01  1:00 -1.00  45.00   10.00  0.08\\N>Z\\L>ABC"
              "\\D>:E:pendiente");
    EXPECT_NE(l[4].find("\\L>MNO\\D>:E:pendiente"), std::string::npos);
    EXPECT_EQ(l[5], "");
    EXPECT_NE(l[6].find("\\L>DEF\\D>:E:procesado     102.0       2.0     2.00     2.00       2"), std::string::npos)
        << l[6];
    EXPECT_NE(l[7].find("\\L>PQR\\D>:E:procesado"), std::string::npos);

    // Every tagged line reads back as an event at the station's place in its first year.
    struct Caso {
        std::size_t linea;
        int anio;
        double lat, lon;
        const char* codigo;
    };
    for (const Caso c : {Caso{3, 1906, 45, 10, "ABC"}, Caso{4, 1904, 5, 80, "MNO"}, Caso{6, 1901, -33.5, 150, "DEF"},
                         Caso{7, 1904, 70, 200, "PQR"}}) {
        TFichaNatal archivo, principal;
        std::string descripcion;
        LeerLineaNatal(l[c.linea], archivo, principal, descripcion);
        EXPECT_EQ(principal.Anno, c.anio) << c.codigo;
        EXPECT_EQ(principal.Mes, 1);
        EXPECT_EQ(principal.Hora, 1);
        EXPECT_DOUBLE_EQ(principal.Latitud, c.lat);
        EXPECT_DOUBLE_EQ(principal.Longitud, c.lon);
        EXPECT_EQ(principal.Nombre, "Z");
        EXPECT_EQ(principal.Lugar, c.codigo);
        EXPECT_EQ(archivo.Anno, 2000);
        EXPECT_NE(descripcion.find(":E:"), std::string::npos);
    }
}

// The reader takes the listing exactly as the single-station analysis writes it.
TEST_F(EstacionesCampo, ListadoDelAnalisisDeUnaEstacion) {
    TAnalisisEstacion r;
    r.Codigo = "ABC";
    r.Componente = 'Z';
    AbrirListadoArmonicos(r, 24);
    std::uint8_t validos[25];
    float valores[25];
    std::fill(validos, validos + 25, std::uint8_t(1));
    // A 12-hour wave of amplitude 20 on a level of 500, two days in the window.
    for (int m = 0; m < 24; ++m) valores[m] = float(500 + 20 * std::cos(2 * 2 * std::numbers::pi * (m + 0.5) / 24));
    valores[24] = 500;
    ASSERT_TRUE(AnalizarDiaArmonicos(r, 2000, 1, 1, validos, valores, 0, -90));
    ASSERT_TRUE(AnalizarDiaArmonicos(r, 2001, 1, 2, validos, valores, 0, -90));
    ASSERT_TRUE(AnalizarDiaArmonicos(r, 2001, 6, 2, validos, valores, 0, -90));
    CerrarListadoArmonicos(r, 24);
    fs::create_directories(carpeta.Ruta() / "gho");
    fs::rename(carpeta.Ruta() / "ABC_Z.foo", carpeta.Ruta() / "gho" / "ABC_Z.foo");

    LeerTextoEstacionesCampo(m, ListaSeis());
    LeerArmonicosComponente(m, 'Z');
    const TEstacionCampo& e = m.Estacion(1);
    EXPECT_EQ(e.Dias, 3);
    EXPECT_NEAR(e.Media, 500, 0.05);
    ASSERT_FLOAT_EQ(e.Cuenta[2], 2.0f);
    EXPECT_NEAR(std::hypot(e.SumaCos[2], e.SumaSen[2]) / 2, 20, 0.01);
    EXPECT_NEAR(std::hypot(e.SumaCos[1], e.SumaSen[1]) / 2, 0, 0.01);
}

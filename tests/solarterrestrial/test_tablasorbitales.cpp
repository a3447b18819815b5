#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "astronomy/carta.h"
#include "astronomy/expresionespunto.h"
#include "entorno_solar.h"
#include "foundations/calendario.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/textofecha.h"
#include "foundations/vectores.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "tests/comun/textoslegibles.h"
#include "signal/serie.h"
#include "solarterrestrial/archivosst.h"
#include "solarterrestrial/tablasorbitales.h"

using entorno_solar::CarpetaSolar;
using st::Fmt;

namespace {

const fs::path kCarpetaSalida = fs::current_path();  // the build folder

const char* const Meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct FilaFija {
    double Dia, Longitud, Latitud, Distancia, Velocidad;
};

// A table in the column order of the public ephemeris service's text output:
// the date in columns 1-22, six other fields, then longitude, latitude,
// distance (AU) and distance rate.
std::string Tabla(const std::vector<FilaFija>& filas, bool conRdot = true) {
    std::string t = "Ephemeris / fixture\r\n Date__(UT)__HR:MN     a b c d e f  hEcl-Lon hEcl-Lat  r  ";
    t += conRdot ? "rdot\r\n" : "dist\r\n";
    t += "$$SOE\r\n";
    for (const FilaFija& f : filas) {
        std::int32_t a, m, d, h, mi, s;
        NumeroDiaAFecha(f.Dia, a, m, d, h, mi, s);
        const std::string fecha = Fmt(" %04d-%s-%02d 00:00", a, Meses[m - 1], d);
        t += Fmt("%-22s", fecha.c_str()) + " 1 2 3 4 5 6 " +
             Fmt("%.4f %.4f %.9f %.7f", f.Longitud, f.Latitud, f.Distancia, f.Velocidad) + "\r\n";
    }
    return t + "$$EOE\r\nfin\r\n";
}

// The body "m" under heliocentric options, on a chart of this test.
class TablaMarte : public ::testing::Test {
protected:
    void SetUp() override {
        OpcionesCarta.Helio = 1;
        carta_.FijarFecha(FechaANumeroDia(2000, 1, 1, 0, 0, 0));
    }
    // Mars from the program's own heliocentric ephemeris, 2000-2010 every 5 days;
    // the rate is the distance change over a day around the row.
    std::vector<FilaFija> Marte(double desplazamientoLatitud = 0) {
        std::vector<FilaFija> r;
        const TCuerpoPropio m = CuerpoDeEfemerides(carta_, "m");
        for (double t = FechaANumeroDia(2000, 1, 1, 0, 0, 0); t < FechaANumeroDia(2010, 1, 1, 0, 0, 0); t += 5) {
            const TPuntoCuerpo p = m(t);
            const double v = (m(t + 0.5).Distancia - m(t - 0.5).Distancia) / KmPorUA;
            r.push_back({t, p.Longitud, p.Latitud + desplazamientoLatitud, p.Distancia / KmPorUA, v});
        }
        return r;
    }
    CarpetaSolar carpeta_;
    TEfemerides carta_;
};

}  // namespace

TEST(TablaVectores, LecturaYCasosDeBorde) {
    std::vector<FilaFija> filas;
    for (int i = 0; i < 6; ++i)
        filas.push_back({FechaANumeroDia(2001, 3, 1 + 2 * i, 0, 0, 0), 10.0 + i, i < 2 ? 1.0 - i : -1.0, 1.5,
                         i < 3 ? 0.1 : -0.1});
    struct Caso {
        const char* Nombre;
        int K;
        bool Rdot;
        std::vector<int> Dias;  // day of month of the rows read
        int Nodos;
    };
    const Caso casos[] = {
        {"k = 1 toma todas las filas", 1, true, {1, 3, 5, 7, 9, 11}, 2},
        {"k = 2 toma las filas 1, 3, 5", 2, true, {1, 5, 9}, 1},
        {"k por debajo de 1 vale 1", 0, false, {1, 3, 5, 7, 9, 11}, 2},
    };
    auto cuerpo = [](double) { return TPuntoCuerpo{0, 1, 1}; };  // never crosses: searches give up
    for (const Caso& c : casos) {
        TTablaOrbital t;
        LeerTablaVectores(Tabla(filas, c.Rdot), c.K, t);
        ASSERT_EQ(t.Filas.size(), c.Dias.size()) << c.Nombre;
        for (std::size_t i = 0; i < c.Dias.size(); ++i)
            EXPECT_DOUBLE_EQ(t.Filas[i].Dia, FechaANumeroDia(2001, 3, c.Dias[i], 0, 0, 0)) << c.Nombre;
        EXPECT_EQ(t.Filas[0].Fecha, " 2001-Mar-01") << c.Nombre;
        EXPECT_EQ(t.ConVelocidad, c.Rdot) << c.Nombre;
        CalcularNodosYPerihelios(cuerpo, t, nullptr);
        // A latitude of exactly 0 (row 2) crosses with both neighbours.
        EXPECT_EQ(int(t.Nodos.size()), c.Nodos) << c.Nombre;
        // Without "rdot" there are no apsides.
        EXPECT_EQ(t.Apsides.empty(), !c.Rdot) << c.Nombre;
        for (const auto& n : t.Nodos) EXPECT_FALSE(n.TPropio) << c.Nombre;
        EXPECT_NE(TextoKNT(t).find("no hallado"), std::string::npos) << c.Nombre;
    }
}

TEST(TablaVectores, UnaFilaNoDaMovimientoYLaTablaAcabaEnUnaLineaIlegible) {
    TTablaOrbital t;
    LeerTablaVectores(Tabla({{FechaANumeroDia(2001, 3, 1, 0, 0, 0), 10, 1, 1.5, 0.1}}), 1, t);
    ASSERT_EQ(t.Filas.size(), 1u);
    EXPECT_FALSE(t.MovimientoMedio);
    EXPECT_EQ(t.PasoMedio, 0);
    const std::string texto = "$$SOE\r\n 2001-Mar-01 00:00      1 2 3 4 5 6 10 x 1.5 0.1\r\n";
    LeerTablaVectores(texto, 1, t);
    EXPECT_TRUE(t.Filas.empty());
    LeerTablaVectores("sin marcas\r\n", 1, t);
    EXPECT_TRUE(t.Filas.empty());
}

// A row whose numbers no table holds (a longitude of 1e40 leaves the single
// precision store infinite and the mean motion not a number) refuses the
// table, naming the file and the line; nothing of it is kept.
TEST(TablaVectores, NumerosFueraDeRangoSeRechazanConArchivoYLinea) {
    const std::string cabecera = "Tabla\r\n Date__(UT)__HR:MN     a b c d e f hEcl-Lon hEcl-Lat r rdot\r\n$$SOE\r\n"
                                 " 2000-Jan-01 00:00     1 2 3 4 5 6 0.0000 0.0000 1.380000 0.0000000\r\n";
    const struct {
        const char* fila;
        const char* mensaje;
    } casos[] = {
        {"1e40 0.1690 1.380585 0.0009133", "la longitud \"1e40\" est\xE1 fuera de -360 a 360."},
        {"-361 0.1690 1.380585 0.0009133", "la longitud \"-361\" est\xE1 fuera de -360 a 360."},
        {"5.24 90.5 1.380585 0.0009133", "la latitud \"90.5\" est\xE1 fuera de -90 a 90."},
        {"5.24 0.1690 -0.5 0.0009133", "la distancia \"-0.5\" est\xE1 fuera de 0 a 1e+06."},
        {"5.24 0.1690 1.38 3e39", "la velocidad radial \"3e39\" est\xE1 fuera de -1e+30 a 1e+30."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fila);
        const std::string texto = cabecera + " 2000-Jan-11 00:00     1 2 3 4 5 6 " + c.fila + "\r\n$$EOE\r\n";
        for (int k : {1, 2}) {
            TTablaOrbital t;
            try {
                LeerTablaVectores(texto, k, t, MaxFilasTablaOrbital, true, "marte.txt");
                ADD_FAILURE() << "sin rechazo";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()), std::string("marte.txt, l\xEDnea 5: ") + c.mensaje);
            }
            EXPECT_TRUE(t.Filas.empty());
        }
    }
    // The edges themselves are a table's values.
    TTablaOrbital t;
    LeerTablaVectores(cabecera + " 2000-Jan-11 00:00     1 2 3 4 5 6 360 -90 0 -1e30\r\n", 1, t);
    EXPECT_EQ(t.Filas.size(), 2u);
    ASSERT_TRUE(t.MovimientoMedio);
    EXPECT_TRUE(std::isfinite(*t.MovimientoMedio));
}

TEST(BusquedasPropias, ConvergenYSeRindenSinCorte) {
    const double t0 = 1000.0;
    const TCuerpoPropio seno = [&](double t) {
        const double x = 2 * M_PI * (t - t0) / 687.0;
        return TPuntoCuerpo{Normalizar360(0.5 * (t - t0) + 40), 1.85 * std::sin(x), KmPorUA * (1.5 - 0.1 * std::cos(x))};
    };
    double l = 0, d = 0;
    const auto nodo = BuscarNodo(seno, t0 + 20, l);
    ASSERT_TRUE(nodo);
    EXPECT_NEAR(*nodo, t0, 0.01);
    EXPECT_NEAR(l, 40, 0.01);
    const auto peri = BuscarExtremoDistancia(seno, 'P', t0 + 15, l, d);
    ASSERT_TRUE(peri);
    EXPECT_NEAR(*peri, t0, 0.05);
    EXPECT_NEAR(d, 1.4, 1e-4);
    const auto afe = BuscarExtremoDistancia(seno, 'A', t0 + 687.0 / 2 - 12, l, d);
    ASSERT_TRUE(afe);
    EXPECT_NEAR(*afe, t0 + 687.0 / 2, 0.05);
    EXPECT_NEAR(d, 1.6, 1e-4);
    const auto paso = BuscarPasoPorLongitud(seno, 45, t0 + 3);
    ASSERT_TRUE(paso);
    EXPECT_NEAR(*paso, t0 + 10, 0.01);

    const TCuerpoPropio plano = [](double t) { return TPuntoCuerpo{t, 0.5, KmPorUA * (1 + t * 1e-3)}; };
    EXPECT_FALSE(BuscarNodo(plano, 0, l));
    EXPECT_FALSE(BuscarExtremoDistancia(plano, 'P', 0, l, d));
    EXPECT_DOUBLE_EQ(DiferenciaAngular(350, 10), 20);
    EXPECT_DOUBLE_EQ(DiferenciaAngular(10, 350), -20);
    EXPECT_DOUBLE_EQ(InterpolarCruce(0, -1, 4, 3), 1);
}

TEST_F(TablaMarte, LosNodosPerihelioYMovimientoDeLaTablaPropia) {
    TTablaOrbital t;
    LeerTablaVectores(Tabla(Marte()), 1, t);
    ASSERT_EQ(t.Filas.size(), 731u);
    CalcularPosicionesTabla(carta_, "m", "tabla", t);
    for (const auto& f : t.Filas) {
        ASSERT_LT(std::fabs(std::remainder(double(f.LongitudPropia) - f.Longitud, 360.0)), 2e-4);
        ASSERT_LT(std::fabs(double(f.LatitudPropia) - f.Latitud), 2e-4);
        ASSERT_NEAR(f.DistanciaPropia / KmPorUA, f.Distancia, 1e-6);
    }
    ASSERT_TRUE(t.MovimientoMedio);
    EXPECT_NEAR(*t.MovimientoMedio, 360.0 / 686.98, 0.002);
    const TCuerpoPropio m = CuerpoDeEfemerides(carta_, "m");
    CalcularNodosYPerihelios(m, t, nullptr);
    ASSERT_GE(t.Nodos.size(), 10u);
    for (const auto& n : t.Nodos) {
        // Both kinds are listed as the ascending node's longitude.
        const double ascendente = n.LongitudTabla;
        EXPECT_LT(std::fabs(std::remainder(ascendente - 49.56, 360.0)), 0.5) << n.TTabla;
        ASSERT_TRUE(n.TPropio);
        EXPECT_NEAR(*n.TPropio, n.TTabla, 0.2);
    }
    ASSERT_GE(t.Apsides.size(), 10u);
    for (const auto& a : t.Apsides) {
        const double peri = a.Etiqueta == 'P' ? a.LongitudTabla : Normalizar360(a.LongitudTabla + 180);
        EXPECT_LT(std::fabs(std::remainder(peri - 336.06, 360.0)), 1.0) << a.TTabla;
        ASSERT_TRUE(a.TPropio);
        EXPECT_NEAR(a.DistanciaPropia, a.DistanciaTabla, 1e-4);
    }
    EXPECT_NE(t.RotuloFechas.find("2000/2010 &5"), std::string::npos) << t.RotuloFechas;
}

TEST_F(TablaMarte, DesplazarLasLatitudesMueveLosNodosLoQueDiceSuVelocidad) {
    const double delta = 0.01;
    TTablaOrbital a, b;
    LeerTablaVectores(Tabla(Marte()), 1, a);
    LeerTablaVectores(Tabla(Marte(delta)), 1, b);
    const TCuerpoPropio m = CuerpoDeEfemerides(carta_, "m");
    CalcularNodosYPerihelios(m, a, nullptr);
    CalcularNodosYPerihelios(m, b, nullptr);
    ASSERT_EQ(a.Nodos.size(), b.Nodos.size());
    for (std::size_t i = 0; i < a.Nodos.size(); ++i) {
        const double t = a.Nodos[i].TTabla;
        const double velocidad = m(t + 0.5).Latitud - m(t - 0.5).Latitud;  // degrees per day
        EXPECT_NEAR(b.Nodos[i].TTabla - t, -delta / velocidad, 0.05 * delta / std::fabs(velocidad)) << t;
    }
}

TEST_F(TablaMarte, LaCorridaEscribeListadoYKntComoNombresDesnudos) {
    entorno_solar::Escribir(carpeta_.Ruta() / "marte.txt", Tabla(Marte()));
    LienzoGrabador lienzo(1200, 1600);
    TPaginaOrbital p{&lienzo, 20, 30, 1100, 1500, 0};
    EjecutarTablaOrbital(carta_, "tabla", "m", "4/../otra/marte.txt", p);
    EXPECT_FALSE(fs::exists(carpeta_.Ruta().parent_path() / "otra"));
    const auto lineas = entorno_solar::LineasDe(carpeta_.Ruta() / "marte.zil");
    ASSERT_EQ(lineas.size(), 183u);  // every fourth of 731 rows
    // The date keeps both digits of its day (the table's leading blank is not one of its 11 characters).
    EXPECT_EQ(lineas[0].substr(0, 19), "2000-Jan-01" + Fmt("%8.1f", FechaANumeroDia(2000, 1, 1, 0, 0, 0)));
    EXPECT_EQ(lineas[3].substr(0, 11), "2000-Mar-01");  // rows every 20 days: Jan 1, 21, Feb 10, Mar 1
    const auto knt = entorno_solar::LineasDe(carpeta_.Ruta() / "marte.KNT");
    ASSERT_FALSE(knt.empty());
    EXPECT_TRUE(knt[0][0] == 'N' || knt[0][0] == 'S');

    auto serie = std::make_unique<TSerie>();
    TTablaOrbital t;
    LeerTablaVectores(Tabla(Marte()), 1, t);
    CalcularPosicionesTabla(carta_, "m", "nodos", t);
    const TCuerpoPropio m = CuerpoDeEfemerides(carta_, "m");
    TPaginaOrbital sin{};
    const int n = AjustarNodos(m, t, "x", *serie, sin);
    EXPECT_EQ(n, 2 * int(t.Nodos.size()));
    EXPECT_FLOAT_EQ((*serie)[1].Y, float(t.Nodos[0].LongitudTabla));
    EXPECT_EQ(AjustarPerihelio(m, t, "x", *serie, sin), 2 * int(t.Apsides.size()));
    const int o = DibujarOrbita(m, t, "x", *serie, sin);
    EXPECT_EQ(o, 735);
    EXPECT_EQ(DibujarDiscrepancias(carta_, "#/C", "m", t, "x", *serie, sin), 731);
    EXPECT_FLOAT_EQ((*serie)[-1].X, 80.7f);
}

// The discrepancy plot's reference body is the word's last letter: the axis
// and the key name the body, say which letter chose it and whether its
// longitude is heliocentric or geocentric.
TEST_F(TablaMarte, LaDiscrepanciaDiceQueLetraEligeElCuerpoDeReferencia) {
    struct Caso {
        const char* palabra;
        int helio;
        const char* eje;
        const char* clave;
    };
    const Caso casos[] = {
        {"#/C", 1, "longitud heliocéntrica de Ceres (°), por la \"C\" final de \"#/C\"",
         "a lo alto la longitud heliocéntrica de Ceres, en la fecha de cada fila; la \"C\" final de la palabra elige Ceres"},
        {"#/x-j", 0, "longitud propia de Marte - longitud geocéntrica de Jupiter (°), por la \"j\" final de \"#/x-j\"",
         "la \"j\" final de la palabra elige Jupiter"},
    };
    TTablaOrbital t;
    LeerTablaVectores(Tabla(Marte()), 10, t);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.palabra);
        OpcionesCarta.Helio = static_cast<std::uint8_t>(c.helio);
        CalcularPosicionesTabla(carta_, "m", c.palabra, t);
        LienzoGrabador lienzo(1100, 1000);
        TPaginaOrbital p{&lienzo, 10, 10, 1080, 980, 0};
        auto serie = std::make_unique<TSerie>();
        DibujarDiscrepancias(carta_, c.palabra, "m", t, "x", *serie, p);
        std::string todo;
        bool eje = false;
        for (const std::string& x : lienzo.Textos()) {
            eje |= x == Utf8A1252(c.eje);
            todo += x + " ";
        }
        EXPECT_TRUE(eje) << todo;
        EXPECT_NE(todo.find(Utf8A1252(c.clave)), std::string::npos) << todo;
    }
    OpcionesCarta.Helio = 1;
}

// A table named like the listing or the KNT file its run writes is refused
// and left as it was; a long name keeps ".zil" on its listing.
TEST_F(TablaMarte, LaSalidaNuncaPisaLaTablaQueLee) {
    const std::string tabla = Tabla(Marte());
    struct Caso {
        const char* archivo;
        const char* palabra;
    } casos[] = {{"marte.zil", "tabla"}, {"marte.zil", "#/C"}, {"x.KNT", "nodos"}, {"y.knt", "tabla"}};
    for (const Caso& c : casos) {
        const fs::path ruta = carpeta_.Ruta() / c.archivo;
        entorno_solar::Escribir(ruta, tabla);
        TPaginaOrbital p{};
        try {
            EjecutarTablaOrbital(carta_, c.palabra, "m", c.archivo, p);
            ADD_FAILURE() << c.archivo << " " << c.palabra;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("elija otro nombre"), std::string::npos);
        }
        std::string queda;
        ASSERT_TRUE(LeerArchivo(ruta, queda));
        EXPECT_EQ(queda, tabla) << c.archivo;
        fs::remove(ruta);
    }
    entorno_solar::Escribir(carpeta_.Ruta() / "efemerides_marte_2000.txt", tabla);
    TPaginaOrbital p{};
    EjecutarTablaOrbital(carta_, "tabla", "m", "4/efemerides_marte_2000.txt", p);
    EXPECT_EQ(entorno_solar::LineasDe(carpeta_.Ruta() / "efemerid.zil").size(), 183u);
    EXPECT_FALSE(fs::exists(carpeta_.Ruta() / "efemerides_m"));
    EXPECT_TRUE(fs::exists(carpeta_.Ruta() / "efemerides_marte_2000.KNT"));
}

// The run refuses such a table before its listing is emptied.
TEST_F(TablaMarte, UnaTablaRechazadaDejaElListadoComoEstaba) {
    std::string tabla = Tabla(Marte());
    const std::size_t fila = tabla.find(" 2000-Jan-11");
    const std::size_t fin = tabla.find("\r\n", fila);
    tabla.replace(fila, fin - fila, " 2000-Jan-11 00:00     1 2 3 4 5 6 1e40 0.1 1.38 0.001");
    entorno_solar::Escribir(carpeta_.Ruta() / "marte.txt", tabla);
    entorno_solar::Escribir(carpeta_.Ruta() / "marte.zil", "listado anterior\r\n");
    TPaginaOrbital p{};
    try {
        EjecutarTablaOrbital(carta_, "tabla", "m", "marte.txt", p);
        ADD_FAILURE() << "sin rechazo";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("marte.txt, l\xEDnea 6: la longitud \"1e40\"", 0), 0u) << e.what();
    }
    std::string queda;
    ASSERT_TRUE(LeerArchivo(carpeta_.Ruta() / "marte.zil", queda));
    EXPECT_EQ(queda, "listado anterior\r\n");
    EXPECT_FALSE(fs::exists(carpeta_.Ruta() / "marte.KNT"));
}

// Only "tabla" lists rows: the other runs leave no empty listing, and the one
// an earlier run left goes, as it no longer says what this run found.
TEST_F(TablaMarte, SoloLaTablaDejaListado) {
    entorno_solar::Escribir(carpeta_.Ruta() / "marte.txt", Tabla(Marte()));
    const fs::path listado = carpeta_.Ruta() / "marte.zil";
    struct Caso {
        const char* palabra;
        bool listado;
    } casos[] = {{"tabla", true}, {"orbita", false}, {"nodos", false}, {"perih", false}, {"#/C", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.palabra);
        entorno_solar::Escribir(listado, "listado anterior\r\n");
        TPaginaOrbital p{};
        EjecutarTablaOrbital(carta_, c.palabra, "m", "marte.txt", p);
        if (c.listado) {
            EXPECT_GT(entorno_solar::LineasDe(listado).size(), 100u);
        } else {
            EXPECT_FALSE(fs::exists(listado));
        }
    }
}

TEST_F(TablaMarte, LasHojasDeLaTablaYDeLaOrbitaSeGuardanEnPng) {
    entorno_solar::Escribir(carpeta_.Ruta() / "marte.txt", Tabla(Marte()));
    AsegurarAplicacionQt();
    for (const char* palabra : {"tabla", "orbita", "nodos", "#/C"}) {
        auto imagen = CrearLienzoImagen(1100, 1000, 96);
        imagen->Brush.Color = RGB(255, 255, 255);
        imagen->FillRect(TRect{0, 0, 1100, 1000});
        LienzoGrabadorCopia copia(*imagen);
        TPaginaOrbital p{&copia, 10, 10, 1080, 980, 0};
        EjecutarTablaOrbital(carta_, palabra, "m", "marte.txt", p);
        const std::string nombre = std::string("ajusta_") + (palabra[0] == '#' ? "discrepancias" : palabra) + ".png";
        ASSERT_TRUE(imagen->GuardarPNG(RutaA1252(kCarpetaSalida / nombre))) << palabra;
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, 1100, 1000})) << nombre;
        if (std::string(palabra) == "tabla") {
            // The page shows the run from its first row to its last year, under named columns, and says
            // which rows it shows: 731 rows of five days do not fit, so one in m.
            const std::string columnas = Fmt("%-11s%8s %8s", "fecha", Utf8A1252("día").c_str(), "L tabla");
            std::string primera, ultima;
            bool conColumnas = false;
            for (const std::string& t : copia.Textos())
                if (t.starts_with(columnas)) {
                    conColumnas = true;
                } else if (t.size() > 11 && t.starts_with("20") && t[4] == '-') {
                    if (primera.empty()) primera = t;
                    ultima = t;
                }
            EXPECT_TRUE(conColumnas);
            EXPECT_TRUE(primera.starts_with("2000-Jan-01")) << primera;
            EXPECT_TRUE(ultima.starts_with("2009-")) << ultima;
            bool cierre = false;
            for (const std::string& t : copia.Textos())
                cierre |= t.find(" de las 731 filas (una de cada ") != std::string::npos && t.ends_with("marte.zil");
            EXPECT_TRUE(cierre);
            // The run's extreme differences, named.
            bool extremos = false;
            for (const std::string& t : copia.Textos()) extremos |= t.starts_with(Utf8A1252("dL y dB (°), mín. y máx.: "));
            EXPECT_TRUE(extremos);
            // The node and apsis lines: each headed and keyed; each event named as it is (a perihelion
            // nearer the Sun than any aphelion) and dated by its own instant, the day it gives.
            for (const char* t : {"nodo    fecha", "nodos: N ascendente", "\xE1psid.  fecha", "\xE1psides: Peri perihelio, Afe afelio"}) {
                bool hay = false;
                for (const std::string& x : copia.Textos()) hay |= x.starts_with(t);
                EXPECT_TRUE(hay) << t;
            }
            const auto textos = copia.Buscar("TextOut");
            int nodos = 0;
            double periMayor = 0, afeMenor = 1e9;
            int peris = 0, afes = 0;
            for (std::size_t i = 0; i < textos.size(); ++i) {
                const std::string& x = textos[i]->Texto;
                const bool nodo = x.starts_with("Nodo N ") || x.starts_with("Nodo S ");
                const bool peri = x.starts_with("Peri   "), afe = x.starts_with("Afe    ");
                if (!nodo && !peri && !afe) continue;
                // The date and the event's day number: " 2000-Mar-25" then h, days past the row and the day (nodes)
                // or f and the day (apsides).
                const std::string fecha = x.substr(7, 12);
                double a = 0, b = 0, dia = 0;
                ASSERT_EQ(std::sscanf(x.c_str() + 19, nodo ? "%lf %lf %lf" : "%lf %lf", &a, nodo ? &b : &dia, &dia),
                          nodo ? 3 : 2)
                    << x;
                std::int32_t an, me, di, h, mi, se;
                NumeroDiaAFecha(dia, an, me, di, h, mi, se);
                EXPECT_EQ(fecha, Fmt(" %04d-%s-%02d", an, Meses[me - 1], di)) << x;
                nodos += nodo;
                if (nodo || i + 1 >= textos.size()) continue;
                double l = 0, r = 0;
                ASSERT_EQ(std::sscanf(textos[i + 1]->Texto.c_str(), "%lf %lf", &l, &r), 2) << textos[i + 1]->Texto;
                if (peri) ++peris, periMayor = std::max(periMayor, r);
                if (afe) ++afes, afeMenor = std::min(afeMenor, r);
            }
            EXPECT_GE(nodos, 10);
            EXPECT_GE(peris, 4);
            EXPECT_GE(afes, 4);
            EXPECT_LT(periMayor, 1.45);  // Mars: perihelion 1.38 AU, aphelion 1.67 AU
            EXPECT_GT(afeMenor, 1.6);
        }
        if (std::string(palabra) == "nodos") {
            EXPECT_NE(copia.BuscarTexto("longitud del nodo (grados)"), nullptr);
            EXPECT_NE(copia.BuscarTexto(Utf8A1252("fecha (número de día)")), nullptr);
        }
        if (std::string(palabra) != "orbita") continue;
        // "d=" counts the 731 rows read (the key says so), not the four axis points of the series; the key
        // names the circles' colour as drawn.
        bool d731 = false;
        for (const std::string& t : copia.Textos()) d731 |= t.find("marte.txt d=731") != std::string::npos;
        EXPECT_TRUE(d731);
        bool claveCirculos = false;
        for (const std::string& t : copia.Textos()) claveCirculos |= t.find("c\xEDrculos negros: distancia media") != std::string::npos;
        EXPECT_TRUE(claveCirculos);
        for (const LlamadaLienzo* c : copia.Buscar("Ellipse"))
            if (c->Args[2] - c->Args[0] > 20) EXPECT_EQ(c->Pen.Color, ColorDeDispositivo(0));
        // The orbit's dots lie between the first and the last x tick (give or take half a step, where the
        // outer ticks fall) and above the tick row with its labels.
        const auto elipses = copia.Buscar("Ellipse");
        int filaMarcas = 0;
        for (const LlamadaLienzo* l : elipses) filaMarcas = std::max(filaMarcas, (l->Args[1] + l->Args[3]) / 2);
        int xPrimera = 1 << 30, xUltima = -(1 << 30);
        std::size_t primeraMarca = elipses.size();
        for (std::size_t i = 0; i < elipses.size(); ++i)
            if ((elipses[i]->Args[1] + elipses[i]->Args[3]) / 2 == filaMarcas) {
                primeraMarca = std::min(primeraMarca, i);
                const int cx = (elipses[i]->Args[0] + elipses[i]->Args[2]) / 2;
                xPrimera = std::min(xPrimera, cx), xUltima = std::max(xUltima, cx);
            }
        int marcas = 0;
        for (const LlamadaLienzo* l : elipses) marcas += (l->Args[1] + l->Args[3]) / 2 == filaMarcas;
        ASSERT_GT(marcas, 2);
        const int medioPaso = (xUltima - xPrimera) / (marcas - 1) / 2 + 1;
        xPrimera -= medioPaso, xUltima += medioPaso;
        int puntos = 0;
        for (std::size_t i = 0; i < primeraMarca; ++i) {
            const LlamadaLienzo* l = elipses[i];
            if (l->Args[2] - l->Args[0] > 20) continue;  // the circles of the polar mode
            ++puntos;
            EXPECT_GE((l->Args[0] + l->Args[2]) / 2, xPrimera) << i;
            EXPECT_LE((l->Args[0] + l->Args[2]) / 2, xUltima) << i;
            EXPECT_LT(l->Args[3], filaMarcas - 2) << i;
        }
        EXPECT_GT(puntos, 100);
    }
}

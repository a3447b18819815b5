// The sphere point analysis: pair kinds, modes, search geometry, the pole
// scores on constructed sets with a known pole, and the command's paths.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "entorno_globos.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "globes/analisisesfera.h"
#include "globes/puntuacionpolos.h"
#include "platform/archivos.h"

using namespace pruebas_globos;

namespace {

class AnalisisEsfera : public EntornoGlobos {
protected:
    void SetUp() override {
        EntornoGlobos::SetUp();
        sub_ = Subarmonico;
        edad_ = EdadDirecciones;
        VaciarParametros();
        CrearListaPuntos(l_);
        CrearListaPuntos(g_);
        a_.Rejilla = std::make_unique<TRejillaPuntuacion>();
    }
    void TearDown() override {
        Subarmonico = sub_;
        EdadDirecciones = edad_;
        VaciarParametros();
        EntornoGlobos::TearDown();
    }
    void Poner(int i, double lat, double lon) {
        (*l_)[i].Latitud = static_cast<float>(lat);
        (*l_)[i].Longitud = static_cast<float>(NormalizarGrados(lon));
        (*l_)[i].Peso = 1;
    }
    // The cell of the last search with the largest score (first of equals).
    void MejorCelda(double& lat, double& lon) const {
        double mejor = -1e30;
        for (int i = a_.PrimeraFila; i < a_.FilasPorCuadrante; ++i) {
            const int celdas = const_cast<TAnalisisEsfera&>(a_).Celdas(i);
            for (int j = 0; j < celdas; ++j) {
                const double v = (*a_.Rejilla)(i, j + 1);
                if (v > mejor) {
                    mejor = v;
                    lat = (i + 0.5) * a_.PasoLatitud;
                    lon = (j + 0.5) * 360.0 / celdas;
                }
            }
        }
    }
    static double Angulo(double lat1, double lon1, double lat2, double lon2) {
        const double r = M_PI / 180;
        const double c = std::sin(lat1 * r) * std::sin(lat2 * r) +
                         std::cos(lat1 * r) * std::cos(lat2 * r) * std::cos((lon1 - lon2) * r);
        return std::acos(std::clamp(c, -1.0, 1.0)) / r;
    }
    // Direction (lat, lon) of the point at latitude `b`, longitude `l` in the frame whose pole is (plat, plon).
    static void DesdePolo(double plat, double plon, double b, double l, double& lat, double& lon) {
        TVector3 z, x, y;
        EsfericasACartesianas(z, plon, plat, 1.0);
        x = {static_cast<float>(-std::sin(plon * M_PI / 180)), static_cast<float>(std::cos(plon * M_PI / 180)), 0};
        y = {z.y * x.z - z.z * x.y, z.z * x.x - z.x * x.z, z.x * x.y - z.y * x.x};
        const double cb = std::cos(b * M_PI / 180), sb = std::sin(b * M_PI / 180);
        const double cl = std::cos(l * M_PI / 180), sl = std::sin(l * M_PI / 180);
        const double vx = cb * cl * x.x + cb * sl * y.x + sb * z.x;
        const double vy = cb * cl * x.y + cb * sl * y.y + sb * z.y;
        const double vz = cb * cl * x.z + cb * sl * y.z + sb * z.z;
        lat = std::asin(std::clamp(vz, -1.0, 1.0)) * 180 / M_PI;
        lon = NormalizarGrados(std::atan2(vy, vx) * 180 / M_PI);
    }

    std::unique_ptr<TListaPuntos> l_, g_;
    TAnalisisEsfera a_;
    double sub_ = 1, edad_ = 0;
};

// Pair kinds from the place text.
TEST_F(AnalisisEsfera, TiposDeParDelLugar) {
    struct Caso {
        const char* lugar;
        const char* tipos;
        double he, hi, v, r;
    };
    const Caso casos[] = {
        {"Madrid", "hihevr", 1, 1, 1, 1},
        {"r solo", "r", 0, 0, 0, 1},
        {"H solo", "H", 1, 1, 0, 0},
        {"hev solo aqui", "hev", 1, 0, 1, 0},
        {"hi solo", "hi", 0, 1, 0, 0},
        {"abcdefghijklmnopqrstuvwxyz0123 solo", "abcdefghijklmnopqrstuvwx", 0, 1, 1, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lugar);
        LeerTiposDePar(c.lugar, a_);
        EXPECT_EQ(a_.TiposDePar, c.tipos);
        EXPECT_EQ(a_.FlagHe, c.he);
        EXPECT_EQ(a_.FlagHi, c.hi);
        EXPECT_EQ(a_.FlagV, c.v);
        EXPECT_EQ(a_.FlagR, c.r);
    }
}

// The last mode word of the table wins; the three overriding words beat all;
// words containing a mode word select it.
TEST_F(AnalisisEsfera, ModoDeLasPalabras) {
    struct Caso {
        const char* opciones;
        char modo, base;
    };
    const Caso casos[] = {
        {"", ' ', ' '},
        {"refle yoriz", 'h', 'h'},
        {"yoriz refle", 'h', 'h'},
        {"refle yoriz flor", 'A', 'h'},
        {"horiz folding", 'f', 'H'},
        {"cluster", '4', '4'},
        {"mixto donoth", 'P', 'm'},
        {"smetr", 'k', 'k'},
        {"Verti", 'V', 'V'},
        {"vacio", '0', '0'},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.opciones);
        char base = 'x';
        EXPECT_EQ(ElegirModo(c.opciones, base), c.modo);
        EXPECT_EQ(base, c.base);
    }
}

// Rows and cells of the search grid; a zero step is refused.
TEST_F(AnalisisEsfera, GeometriaDeLaBusqueda) {
    GeometriaBusqueda(2.5, 1.0, a_);
    EXPECT_EQ(a_.FilasPorCuadrante, 36);
    EXPECT_DOUBLE_EQ(a_.PasoLatitud, 2.5);
    EXPECT_EQ(CeldasDeFila(1.25, 36, true), 144);
    EXPECT_EQ(CeldasDeFila(88.75, 36, true), 144);
    EXPECT_EQ(CeldasDeFila(1.25, 36, false), 144);
    EXPECT_EQ(CeldasDeFila(88.75, 36, false), 4);
    for (int i = 0; i < 36; ++i) EXPECT_EQ(CeldasDeFila((i + 0.5) * 2.5, 36, false) % 2, 0) << i;

    GeometriaBusqueda(-2.5, 1.0, a_);  // a negative step counts by its size
    EXPECT_EQ(a_.FilasPorCuadrante, 36);
    GeometriaBusqueda(2.5, -40.0, a_);  // 100 degrees asked
    EXPECT_EQ(a_.FilasPorCuadrante, 2);
    EXPECT_DOUBLE_EQ(a_.PasoLatitud, 45.0);
    GeometriaBusqueda(0.001, 0.1, a_);
    EXPECT_EQ(a_.FilasPorCuadrante, 180);
    EXPECT_EQ(CeldasDeFila(0.25, 180, false), 720);

    EXPECT_THROW(GeometriaBusqueda(2.5, 0.0, a_), std::runtime_error);
    EXPECT_THROW(GeometriaBusqueda(0.0, 1.0, a_), std::runtime_error);
    EXPECT_THROW(GeometriaBusqueda(std::nan(""), 1.0, a_), std::runtime_error);
}

// Symmetry counts: mode e only the equator, pairs only strictly inside the
// tolerance, tent weights, 180 degrees apart always opposite meridians.
TEST_F(AnalisisEsfera, CuentasDeSimetria) {
    a_.Callado = true;
    LeerTiposDePar("", a_);
    Poner(1, 0.2, 10);
    Poner(2, -0.2, 10);
    Poner(3, 40, 190);
    a_.ModoAnalisis = 'e';
    TCuentasSimetria c = PuntuarSimetrias(3, *l_, 0.5, 1, a_);
    EXPECT_DOUBLE_EQ(c.Ecuador, 2);
    EXPECT_EQ(c.Reflejados + c.Meridiano + c.Opuestos + c.Paralelo, 0);

    a_.ModoAnalisis = 'm';
    c = PuntuarSimetrias(3, *l_, 0.5, 1, a_);
    EXPECT_DOUBLE_EQ(c.Reflejados, 1);  // 1 and 2
    EXPECT_DOUBLE_EQ(c.Meridiano, 1);   // 1 and 2
    EXPECT_DOUBLE_EQ(c.Paralelo, 1);    // 0.4 apart
    EXPECT_DOUBLE_EQ(c.Opuestos, 2);    // 3 with each, exactly 180 apart
    EXPECT_DOUBLE_EQ(c.Total, 5);

    // The default tolerance still finds exactly opposite meridians.
    c = PuntuarSimetrias(3, *l_, 0.0, 1, a_);
    EXPECT_DOUBLE_EQ(c.Opuestos, 2);
    EXPECT_DOUBLE_EQ(c.Reflejados, 1);  // exactly mirrored
    EXPECT_DOUBLE_EQ(c.Paralelo, 0);

    // Tolerance 0.4: the pair 0.4 apart in latitude is on the border, not inside.
    c = PuntuarSimetrias(3, *l_, 0.4, 1, a_);
    EXPECT_DOUBLE_EQ(c.Paralelo, 0);
    EXPECT_DOUBLE_EQ(c.Reflejados, 1);

    // Tent weights: a share of 1 - measure.
    a_.PesoTienda = true;
    c = PuntuarSimetrias(2, *l_, 0.8, 1, a_);
    EXPECT_NEAR(c.Paralelo, 0.5, 1e-6);
    EXPECT_NEAR(c.Reflejados, 1.0, 1e-6);
    EXPECT_NEAR(c.Ecuador, 2 * (1 - 0.25), 1e-6);

    // Points beyond the band are skipped, unless TES.
    a_.PesoTienda = false;
    Poner(1, 89.5, 0);
    Poner(2, 89.5, 0);
    c = PuntuarSimetrias(2, *l_, 0.5, 1, a_);
    EXPECT_EQ(c.Meridiano, 0);
    a_.TES = true;
    c = PuntuarSimetrias(2, *l_, 0.5, 1, a_);
    EXPECT_EQ(c.Meridiano, 1);
}

TEST_F(AnalisisEsfera, MultiplicarLongitudes) {
    a_.ModoBase = 'h';
    Poner(1, 0, 100);
    MultiplicarLongitudes(1, *l_, 1, a_);
    EXPECT_TRUE(a_.EtiquetaModo.empty());
    EXPECT_TRUE(a_.EtiquetaArmonico.empty());
    EXPECT_FLOAT_EQ((*l_)[1].Longitud, 100);
    MultiplicarLongitudes(1, *l_, 5, a_);
    EXPECT_EQ(a_.EtiquetaModo, "h");
    EXPECT_EQ(a_.EtiquetaArmonico, ":A5:");
    EXPECT_FLOAT_EQ((*l_)[1].Longitud, 140);
}

// Voronoi numbers: 3 + 10 x 0 and 4 + 10 x 1; every cell of a search equals
// a brute-force nearest-point search.
TEST_F(AnalisisEsfera, VoronoiIgualAFuerzaBruta) {
    for (int i = 1; i <= 10; ++i) Poner(i, -60 + 13 * i, 37 * i);
    CalcularVectoresPuntos(10, *l_);
    EXPECT_EQ(PuntuarVoronoi(10, *l_, 37 * 3, -60 + 39), 3);
    EXPECT_EQ(PuntuarVoronoi(10, *l_, 37 * 4, -60 + 52), 14);
    EXPECT_EQ(PuntuarVoronoi(0, *l_, 0, 0), 0);

    a_.ModoAnalisis = 'Z';
    GeometriaBusqueda(2.5, 4.0, a_);
    ExplorarLatitudes(10, *l_, a_);
    EXPECT_EQ(a_.PrimeraFila, -a_.FilasPorCuadrante);
    for (int i = a_.PrimeraFila; i < a_.FilasPorCuadrante; ++i)
        for (int j = 0; j < a_.Celdas(i); ++j) {
            const double lat = (i + 0.5) * a_.PasoLatitud, lon = (j + 0.5) * 360.0 / a_.Celdas(i);
            int k = 1;
            double menor = 1e9, segundo = 1e9;
            for (int p = 1; p <= 10; ++p) {
                const double d = Angulo(lat, lon, (*l_)[p].Latitud, (*l_)[p].Longitud);
                if (d < menor) {
                    segundo = menor;
                    menor = d;
                    k = p;
                } else {
                    segundo = std::min(segundo, d);
                }
            }
            if (segundo - menor < 1e-3) continue;  // a cell centre on a border: single precision decides
            ASSERT_EQ((*a_.Rejilla)(i, j + 1), k + 10 * (k % 3)) << i << " " << j;
        }
    EXPECT_NE(a_.Exploracion.find(" voronoi"), std::string::npos);
}

// Constructed sets: the best cell lies at the constructed pole (or its
// antipode) within about one cell.
TEST_F(AnalisisEsfera, PoloDeConjuntosConstruidos) {
    // The centre of a cell of the 5-degree grid below: row 10, cell 14 of 44.
    const double plat = 52.5, plon = 14.5 * 360.0 / 44;
    struct Caso {
        char modo;
        int n, m;
    };
    const Caso casos[] = {{'r', 0, 0}, {'1', 8, 0}, {'4', 8, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        int cuenta = 0;
        double lat = 0, lon = 0;
        if (c.modo == 'r') {
            // Pairs mirrored about the constructed equator.
            for (int k = 0; k < 12; ++k) {
                const double b = 10 + 5 * (k % 5), l = 30 * k;
                DesdePolo(plat, plon, b, l, lat, lon);
                Poner(++cuenta, lat, lon);
                DesdePolo(plat, plon, -b, l, lat, lon);
                Poner(++cuenta, lat, lon);
            }
        } else if (c.modo == '1') {
            for (int k = 0; k < 24; ++k) {  // one great circle
                DesdePolo(plat, plon, 0, 15 * k, lat, lon);
                Poner(++cuenta, lat, lon);
            }
        } else {
            for (int k = 0; k < 20; ++k) {  // a cap of 10 degrees
                DesdePolo(plat, plon, 80 + (k % 2) * 5, 18 * k, lat, lon);
                Poner(++cuenta, lat, lon);
            }
        }
        CalcularVectoresPuntos(cuenta, *l_);
        CrearListaPuntos(ListaGirada);
        a_ = TAnalisisEsfera{};
        a_.Rejilla = std::make_unique<TRejillaPuntuacion>();
        a_.ModoAnalisis = a_.ModoBase = c.modo;
        a_.Callado = true;
        LeerTiposDePar("", a_);
        a_.RadioCono = 1.0;
        OrdenConcentracionN = c.n;
        OrdenConcentracionM = c.m;
        GeometriaBusqueda(2.5, 2.0, a_);
        ExplorarLatitudes(cuenta, *l_, a_);
        MejorCelda(lat, lon);
        const double d = Angulo(lat, lon, plat, plon);
        EXPECT_LT(std::min(d, 180 - d), 2 * a_.PasoLatitud) << lat << " " << lon;
        if (c.modo == '4') {
            EXPECT_LT(d, 2 * a_.PasoLatitud);  // the cap has no antipode
        }
    }
}

// Points at multiples of 360/k about the pole: the folding transform peaks at
// k and its multiples, and the flower resultant of harmonic k is the count.
TEST_F(AnalisisEsfera, PeinePlegadoYFlor) {
    const int k = 8, cuenta = 24;  // 45 degrees: 128 bins of 1024 apart
    for (int i = 1; i <= cuenta; ++i) Poner(i, -50 + 4 * i, 360.0 / k * (i % k));
    a_.ModoBase = 'H';
    a_.Base = "peine";
    const double energia = EspectroPlegado(true, 1024, 1, *l_, cuenta, 1, a_);
    EXPECT_GT(energia, 0);
    EXPECT_TRUE(fs::exists("peine.fft"));
    double resto = 0;
    for (int i = 1; i < 512; ++i)
        if (i % k != 0) resto = std::max(resto, AmplitudPliegue(a_, i));
    for (int i = k; i < 512; i += k) EXPECT_NEAR(AmplitudPliegue(a_, i), 1.0, 1e-4) << i;
    EXPECT_LT(resto, 1e-4);

    double dir = 0, largo = 0;
    PuntuarFlor(k, cuenta, *l_, a_, dir, largo);
    EXPECT_NEAR(largo, cuenta, 1e-3);
    EXPECT_EQ(a_.EtiquetaArmonico, ":A8[single]:");
    PuntuarFlor(k + 1, cuenta, *l_, a_, dir, largo);
    EXPECT_LT(largo, cuenta / 2.0);

    // The weighted energy form and the sizes beyond the paged buffer.
    EXPECT_GT(EspectroPlegado(false, 8192, 1, *l_, cuenta, 3, a_), 0);
    EXPECT_THROW(EspectroPlegado(false, 16384, 1, *l_, cuenta, 3, a_), std::out_of_range);
    EXPECT_THROW(EspectroPlegado(false, 1000, 1, *l_, cuenta, 3, a_), std::out_of_range);
}

TEST_F(AnalisisEsfera, EtiquetasDeConcentracion) {
    Poner(1, 10, 10);
    CalcularVectoresPuntos(1, *l_);
    struct Caso {
        char modo;
        int n, m;
        const char* etiqueta;
    };
    const Caso casos[] = {
        {'1', 3, 0, "(BR:3)"}, {'3', 4, 2, "(Sn:4|m:2)"}, {'4', 0, 0, "(CL:1)"}, {'2', 2, 5, "(Zn:2|D[m:0])"}};
    for (const Caso& c : casos) {
        a_.ModoAnalisis = c.modo;
        OrdenConcentracionN = c.n;
        OrdenConcentracionM = c.m;
        double marca = 0;
        PuntuarConcentracion(1, *l_, 0, 0, a_, marca);
        EXPECT_EQ(a_.EtiquetaModo, c.etiqueta);
        EXPECT_EQ(marca, -1.0);
    }
    // The cap score at the point itself is 1, the girdle score 0.
    a_.ModoAnalisis = '4';
    double marca = 0;
    EXPECT_NEAR(PuntuarConcentracion(1, *l_, 10, 10, a_, marca), 1.0, 1e-6);
    a_.ModoAnalisis = '1';
    EXPECT_NEAR(PuntuarConcentracion(1, *l_, 10, 10, a_, marca), 0.0, 1e-6);
}

// Term-table scores: the metric of one point equals the term sum by hand; the
// term-space Voronoi picks the point nearest in term space; n above 48 refused.
TEST_F(AnalisisEsfera, TerminosEspectrales) {
    ArmonicoActual = 2;
    a_.ModoAnalisis = 'K';
    Poner(1, 30, 40);
    Poner(2, -20, 200);
    PrecalcularTerminosEspectrales(2, *l_, a_);
    EXPECT_EQ(a_.EtiquetaModo, "(2)");
    const double s = PuntuarMetricaEspectral(2, 40, 30, a_);
    EXPECT_GT(s, 0);
    a_.ModoAnalisis = 'k';
    EXPECT_EQ(PuntuarVoronoiEspectral(2, 40, 30, a_), 1 + 2 * 1);
    ArmonicoActual = 49;
    EXPECT_THROW(PrecalcularTerminosEspectrales(2, *l_, a_), std::out_of_range);
}

// ---- The command ------------------------------------------------------------------------

class OrdenBarkin : public AnalisisEsfera {
protected:
    void SetUp() override {
        AnalisisEsfera::SetUp();
        Escribir("anillo.txt", Anillo());
        Escribir("ybplanet.dta", "e EQ.TXT Tierra\r\n");
        Subarmonico = 4;  // 10-degree rows keep the search short
        EdadDirecciones = 1;
    }
    static std::string Anillo() {
        std::string t;
        for (int k = 0; k < 12; ++k) t += std::to_string(30 * k) + " 0 1\r\n";
        return t;
    }
    void Correr(const std::string& archivo, const std::string& natal = "") {
        AnalizarPuntosEsfera(archivo, natal, "Madrid", 40, -3, 0, 0, 720, 360, nullptr);
    }
};

TEST_F(OrdenBarkin, SinScanNoHayExploracion) {
    AnadirLineaParametro("+", "mixto");
    Correr("anillo.txt");
    EXPECT_FALSE(fs::exists("anillo.xpl"));
    EXPECT_TRUE(fs::exists("none.ilu"));
    EXPECT_TRUE(BuscarParametro("noEarth"));  // body "l": no inversion
    EXPECT_FALSE(fs::exists("zil.zil"));
}

TEST_F(OrdenBarkin, ConScanEscribeLaExploracion) {
    AnadirLineaParametro("+", "scan ecuat");
    Correr("anillo.txt");
    const std::vector<std::string> lineas = DividirLineas(LeerTodo("anillo.xpl"));
    ASSERT_FALSE(lineas.empty());
    // Northern half only: 9 rows of 10 degrees.
    EXPECT_EQ(lineas.front().substr(0, 6), "     1");
    EXPECT_NE(lineas.front().find("e"), std::string::npos);
    int total = 0;
    for (int i = 0; i < 9; ++i) total += CeldasDeFila(5 + 10 * i, 9, false);
    EXPECT_EQ(static_cast<int>(lineas.size()), total);
}

TEST_F(OrdenBarkin, ElNombreNatalConPuntoCargaEseArchivo) {
    AnadirLineaParametro("+", "scan voron");
    Correr("falta.txt", "anillo.txt");
    EXPECT_TRUE(fs::exists("anillo.xpl"));
    EXPECT_THROW(Correr("falta.txt", "otro.txt"), std::runtime_error);
}

TEST_F(OrdenBarkin, LaTierraSeInvierte) {
    Escribir("eq.txt", Anillo());
    AnadirLineaParametro("+", "scan vacio");
    Correr("eq.txt");
    EXPECT_FALSE(BuscarParametro("noEarth"));
    EXPECT_FALSE(fs::exists("zil.zil"));  // mode "0" skips the inversion
    VaciarParametros();
    AnadirLineaParametro("+", "scan mixto");
    Correr("eq.txt");
    EXPECT_TRUE(fs::exists("zil.zil"));
    EXPECT_FALSE(BuscarParametro("noEarth"));
}

// A zero step is refused before any file is touched; a name holding ".rnd"
// that is not its extension keeps the user's data.
TEST_F(OrdenBarkin, PasoNuloYArchivosRnd) {
    AnadirLineaParametro("+", "scan mixto");
    Subarmonico = 0;
    EXPECT_THROW(Correr("anillo.txt"), std::runtime_error);
    EXPECT_FALSE(fs::exists("anillo.mv4"));
    VaciarParametros();
    AnadirLineaParametro("+", "scan=0 mixto");
    Subarmonico = 1;
    EXPECT_THROW(Correr("anillo.txt"), std::runtime_error);

    VaciarParametros();
    AnadirLineaParametro("+", "mixto");
    const std::string datos = "a;10N;20E;1\r\nb;30S;40W;1\r\n";
    Escribir("data.rnd.txb", datos);
    Correr("data.rnd.txb");
    EXPECT_EQ(LeerTodo("data.rnd.txb"), datos);
    Correr("prueba.rnd");
    EXPECT_TRUE(fs::exists("prueba.rnd"));
    // A name with folders reads only the bare name in the working folder.
    EXPECT_THROW(Correr("../anillo_fuera.txt"), std::runtime_error);
}

// 2000 points on a 2.5-degree grid is cells x points^2 far past the bound
// (half a minute): refused before the search with the least "scan=" that
// fits, and nothing of the run written (no ".mv0", ".mv4", "girdle" or
// inversion check either). The Earth's points (".TXB" name) would write the most.
TEST_F(OrdenBarkin, BusquedaDemasiadoLargaSeRehusa) {
    std::string t;
    for (int k = 0; k < 2000; ++k)
        t += std::to_string((k * 137) % 360) + " " + std::to_string((k * 53) % 160 - 80) + " 1\r\n";
    Escribir("muchos.txt", t);
    std::string lista;
    for (int k = 0; k < 2000; ++k)
        lista += "p;" + std::to_string((k * 53) % 160 - 80) + ";" + std::to_string((k * 137) % 360) + ";\r\n";
    Escribir("eq.txb", lista);
    Escribir("ybplanet.dta", "e EQ.TXB Tierra\r\n");
    AnadirLineaParametro("+", "scan=2.5 mixto");
    Subarmonico = 1;
    auto contenido = [] {
        std::set<std::string> n;
        for (const auto& e : fs::directory_iterator(".")) n.insert(e.path().filename().string());
        return n;
    };
    const auto antes = contenido();
    for (const char* archivo : {"muchos.txt", "eq.txb"}) {
        try {
            Correr(archivo);
            ADD_FAILURE() << "no rehusado: " << archivo;
        } catch (const std::runtime_error& e) {
            const std::string m = e.what();
            const std::string inicio = "barkin: \"scan=\" vale 2.5; el m\xEDnimo es ";
            ASSERT_EQ(m.rfind(inicio, 0), 0u) << m;
            EXPECT_GT(std::stod(m.substr(inicio.size())), 2.5);
        }
        EXPECT_EQ(contenido(), antes) << archivo;
    }
    // The least step named fits, a step a little shorter does not.
    TAnalisisEsfera a;
    a.ModoAnalisis = ElegirModoParametros(a.ModoBase);
    GeometriaBusqueda(2.5, 1, a);
    const std::string m = LimiteBusqueda(2000, 2.5, 1, a);
    const std::string inicio = "barkin: \"scan=\" vale 2.5; el m\xEDnimo es ";
    ASSERT_EQ(m.rfind(inicio, 0), 0u) << m;
    const double minimo = std::stod(m.substr(inicio.size()));
    GeometriaBusqueda(minimo, 1, a);
    EXPECT_EQ(LimiteBusqueda(2000, minimo, 1, a), "");
    GeometriaBusqueda(minimo * 0.9, 1, a);
    EXPECT_NE(LimiteBusqueda(2000, minimo * 0.9, 1, a), "");
    EXPECT_FALSE(fs::exists("muchos.xpl"));
}

// "scan oryx" writes coefficients up to degree max("profundidad=", round|H|):
// past the Legendre tables (48) the run is refused naming the option, before
// any file of the run (it used to write "barkin.dot", ".mv0" and ".mv4" first).
TEST_F(OrdenBarkin, OryxPasadoDelGradoMaximoSeRehusaSinEscribir) {
    const double armonico = ArmonicoActual;
    auto contenido = [] {
        std::set<std::string> n;
        for (const auto& e : fs::directory_iterator(".")) n.insert(e.path().filename().string());
        return n;
    };
    struct Caso {
        const char* opciones;
        double h;
        const char* mensaje;
    } const casos[] = {
        {"scan oryx", 49, "barkin: \"armonico=\" vale 49; el m\xE1ximo es 48."},
        {"scan oryx", 1e10, "barkin: \"armonico=\" vale 1e+10; el m\xE1ximo es 48."},
        {"scan oryx", -60, "barkin: \"armonico=\" vale -60; el m\xEDnimo es -48."},
        {"scan oryx autogen", 49, "barkin: \"armonico=\" vale 49; el m\xE1ximo es 48."},
        {"scan oryx profundidad=49", 1, "barkin: \"profundidad=\" vale 49; el m\xE1ximo es 48."},
        // The Legendre curve's degree and order, whatever the mode.
        {"NLegge=49", 1, "barkin: \"NLegge=\" vale 49; el m\xE1ximo es 48."},
        {"scan NLegge=-1 MLegge=0", 1, "barkin: \"NLegge=\" vale -1; el m\xEDnimo es 0."},
        {"NLegge=3 MLegge=-2", 1, "barkin: \"MLegge=\" vale -2; el m\xEDnimo es 0."},
        {"NLegge=3 MLegge=4", 1, "barkin: \"MLegge=\" vale 4; el m\xE1ximo es 3."},
        // The value typed, not its rounding, and the order's default named
        // when only the degree was typed.
        {"NLegge=1e-9", 1,
         "barkin: \"NLegge=\" vale 1e-09; ha de estar entre 3 y 48 (no menos que \"MLegge=\", que sin escribir vale 3)."},
        {"NLegge=48.7", 1, "barkin: \"NLegge=\" vale 48.7; el m\xE1ximo es 48."},
        {"NLegge=1 MLegge=1.6", 1, "barkin: \"MLegge=\" vale 1.6; el m\xE1ximo es 1."},
    };
    const auto antes = contenido();
    for (const Caso& c : casos) {
        VaciarParametros();
        AnadirLineaParametro("+", c.opciones);
        ArmonicoActual = c.h;
        try {
            Correr("anillo.txt");
            ADD_FAILURE() << "no rehusado: " << c.opciones << " " << c.h;
        } catch (const ErrorLimite& e) {
            EXPECT_EQ(std::string(e.what()), c.mensaje);
        }
        EXPECT_EQ(contenido(), antes) << c.opciones << " " << c.h;
    }
    // Values that round into the range pass.
    EXPECT_EQ(LimiteLegendreBarkin(2.6, 3.4, true), "");
    EXPECT_EQ(LimiteLegendreBarkin(1e-9, 0.2, true), "");
    EXPECT_EQ(LimiteLegendreBarkin(48.4, 3, false), "");
    // Degree 48 itself runs: the coefficients end with the terms of degree 48.
    VaciarParametros();
    AnadirLineaParametro("+", "scan oryx");
    ArmonicoActual = 48;
    Correr("anillo.txt");
    ArmonicoActual = armonico;
    const auto ory = DividirLineas(LeerTodo("barkin.ory"));
    ASSERT_EQ(ory.size(), 49u * 50u / 2u);
    EXPECT_EQ(ory.back().substr(0, 6), " 48 48");
}

}  // namespace

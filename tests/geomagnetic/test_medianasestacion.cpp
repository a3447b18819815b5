// Five-day medians of a station: the file of a "mediar" run, the reader with
// its gap fill and smoothing listings, "nosecular" and the "trazarmedia" plot.
#include <stdexcept>

#include "estacion_sintetica.h"

namespace {

using namespace estacion_sintetica;

class Medianas : public Estacion {
protected:
    // A median file whose listed bins hold (mean, weight); every other line is empty.
    void Mediana(const std::vector<std::pair<int, std::pair<double, double>>>& bins, int lineas = BinsMediana) {
        std::vector<double> m(BinsMediana, 0.0), w(BinsMediana, 0.0);
        for (const auto& [k, v] : bins) {
            m[std::size_t(k)] = v.first;
            w[std::size_t(k)] = v.second;
        }
        std::vector<std::string> l = DividirLineas(TextoMedianaEstacion(m, w));
        l.resize(std::size_t(lineas));
        std::string t;
        for (const std::string& x : l) t += x + "\r\n";
        Escribir(carpeta_.Ruta() / "gho" / "median_Z.ABC", t);
    }
};

TEST_F(Medianas, CorridaMediarDe1985) {
    Datos(1984, 1986);
    Opciones({"mediar"});
    Ejecutar("ABC.GHO^1/1/1985^0:00^31/12/1985^0:00^^ABC");
    const auto lineas = Lineas("gho/median_Z.ABC");
    ASSERT_EQ(lineas.size(), std::size_t(BinsMediana));
    EXPECT_EQ(lineas[0], "      0      0.00000     0 31/12/1900");
    // Bin 6136 starts two days before 1 January 1985 (day 30682) and holds its first three days.
    EXPECT_EQ(lineas[6136], "  30680  40500.00000  1080 30/12/1984");
    int primero = -1, ultimo = -1;
    for (int k = 0; k < BinsMediana; ++k) {
        const auto c = Campos(lineas[std::size_t(k)]);
        ASSERT_GE(c.size(), 4u) << lineas[std::size_t(k)];
        ASSERT_EQ(std::stoi(c[0]), 5 * k);
        if (std::stod(c[2]) == 0) continue;
        if (primero < 0) primero = 5 * k;
        ultimo = 5 * k;
        // The 12-hour wave cancels over whole days; the hourly values are whole nT.
        EXPECT_NEAR(std::stod(c[1]), 40500.0, 0.5) << lineas[std::size_t(k)];
    }
    EXPECT_EQ(primero, 30680);
    EXPECT_EQ(ultimo, 31045);
    // A "mediar" run ends with the medians: no surfaces.
    EXPECT_FALSE(fs::exists(carpeta_.Ruta() / "surf.ptc"));
}

TEST_F(Medianas, HuecoSeRellenaYSeSuaviza) {
    // A short file (151 lines): the bins past its end are empty.
    Mediana({{100, {10.0, 1000}}, {104, {40.0, 2000}}}, 151);
    TAnalisisEstacion r;
    Preparar(r);
    LeerMedianaComponente('Z', "median_Z.ABC", r);
    const auto huecos = Lineas("zil.ABC");
    ASSERT_EQ(huecos.size(), 4u);  // bins 100..103
    EXPECT_EQ(huecos[0], "    500     10.00000    1000");
    const double esperadas[3] = {10.0, 20.0, 30.0};  // g = 0, 1/3, 2/3 from bin 100 to bin 104
    for (int i = 0; i < 3; ++i) {
        const auto c = Campos(huecos[std::size_t(i) + 1]);
        ASSERT_EQ(c.size(), 5u);
        EXPECT_EQ(std::stoi(c[0]), 505 + 5 * i);
        EXPECT_EQ(c[1], "0.00000");
        EXPECT_EQ(c[2], "0");
        EXPECT_NEAR(std::stod(c[3]), esperadas[i], 1e-5);
        EXPECT_EQ(c[4], "1500.0");
    }
    // Every window spans the whole baseline: sum(w m) / sum(w) = 180000 / 7500, weight 7500 / 5.
    const auto suaves = Lineas("zilsuave.ABC");
    ASSERT_EQ(suaves.size(), 5u);
    for (const std::string& l : suaves) EXPECT_EQ(l.substr(7), "     24.00000    1500") << l;
    ASSERT_TRUE(r.Acumulados[3]);
    EXPECT_EQ(r.Acumulados[3]->BinBajoBase, 100);
    EXPECT_EQ(r.Acumulados[3]->BinAltoBase, 104);
    EXPECT_DOUBLE_EQ(MedianaBin(r, 3, 102), 24.0);
    EXPECT_DOUBLE_EQ(MedianaBin(r, 3, 150), 0.0);
}

TEST_F(Medianas, SuavizadoPesaYRecortaLaVentana) {
    // Alternate bins of 0 (weight 1) and 100 (weight 3) over a long baseline: the weighted mean is 75 inside.
    std::vector<std::pair<int, std::pair<double, double>>> bins;
    for (int k = 1000; k <= 1200; ++k) bins.push_back({k, {k % 2 ? 100.0 : 0.0, k % 2 ? 3.0 : 1.0}});
    Mediana(bins);
    TAnalisisEstacion r;
    Preparar(r);
    LeerMedianaComponente('Z', "median_Z.ABC", r);
    EXPECT_NEAR(MedianaBin(r, 3, 1100), 75.0, 0.1);
    double peso = 0;
    MedianaBin(r, 3, 1100, &peso);
    EXPECT_NEAR(peso, 2.0, 0.01);
    EXPECT_EQ(Lineas("zilsuave.ABC").size(), 201u);
    EXPECT_EQ(Lineas("zil.ABC").size(), 200u);  // lowest to the bin before the highest
}

TEST_F(Medianas, SinArchivoNoHayBase) {
    TAnalisisEstacion r;
    Preparar(r);
    LeerMedianaComponente('Z', "median_Z.ABC", r);
    EXPECT_GT(r.Acumulados[3]->BinBajoBase, r.Acumulados[3]->BinAltoBase);
    // No bins: neither listing is made, and those an earlier run left go.
    for (const char* nombre : {"zil.ABC", "zilsuave.ABC"}) EXPECT_FALSE(fs::exists(carpeta_.Ruta() / nombre)) << nombre;
    for (const char* nombre : {"zil.ABC", "zilsuave.ABC"}) Escribir(carpeta_.Ruta() / nombre, "viejo\r\n");
    TAnalisisEstacion otra;
    Preparar(otra);
    LeerMedianaComponente('Z', "median_Z.ABC", otra);
    for (const char* nombre : {"zil.ABC", "zilsuave.ABC"}) EXPECT_FALSE(fs::exists(carpeta_.Ruta() / nombre)) << nombre;
}

TEST_F(Medianas, LineasIlegiblesDetienenLaLectura) {
    struct Caso {
        const char* linea;
        bool valida;
    };
    const Caso casos[] = {
        {"     5      1.50000    12  1/ 1/1901", true},
        {"5 1.5 12", true},
        {"   ", true},  // a blank line is an empty bin
        {"5 abc 12", false},
        {"5 1.5", false},
        {"5 1.5 -3", false},
        {"x 1.5 12", false},
        {"5 nan 12", false},
        {"5 1.5 inf", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linea);
        std::vector<double> m, w;
        const std::string texto = std::string("0 0 0\r\n") + c.linea + "\r\n";
        if (c.valida) {
            ASSERT_NO_THROW(LeerTextoMediana(texto, m, w));
            EXPECT_EQ(m.size(), std::size_t(BinsMediana));
            EXPECT_EQ(w[1] != 0, std::string(c.linea).find("12") != std::string::npos);
        } else {
            try {
                LeerTextoMediana(texto, m, w, "gho/median_Z.ABC");
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find("median_Z.ABC"), std::string::npos);
                EXPECT_NE(std::string(e.what()).find("2"), std::string::npos);
            }
        }
    }
}

// The baseline read at the start is what the binning subtracts; "nosecular" subtracts nothing.
TEST_F(Medianas, NosecularNoRestaNada) {
    Datos(1985, 1985);
    std::vector<std::pair<int, std::pair<double, double>>> bins;
    for (int k = 6000; k <= 6300; ++k) bins.push_back({k, {40000.0, 1800}});
    Mediana(bins);
    for (bool nosecular : {false, true}) {
        VaciarParametros();
        if (nosecular) Opciones({"nosecular"});
        double media = 0;
        GanchoPaginaEstacion() = [&](TAnalisisEstacion& r, int c) {
            const TAcumuladoComponente& a = *r.Acumulados[std::size_t(c)];
            media = MediaDeFase(a);
            EXPECT_EQ(a.BinBajoBase <= a.BinAltoBase, !nosecular);
        };
        Ejecutar("ABC.GHO^1/3/1985^0:00^10/3/1985^0:00^^ABC");
        SCOPED_TRACE(nosecular);
        EXPECT_NEAR(media, nosecular ? 40500.0 : 500.0, 0.3);
    }
}

TEST_F(Medianas, TrazarmediaDibujaLaBase) {
    Mediana({{6136, {40500.0, 1440}}, {6140, {40510.0, 1800}}, {6200, {40490.0, 1800}}});
    struct Caso {
        std::initializer_list<const char*> opciones;
        bool dibuja;
    };
    const Caso casos[] = {{{"trazarmedia"}, true}, {{"trazarmedia", "nocross"}, false}, {{}, false}};
    for (const Caso& c : casos) {
        VaciarParametros();
        Opciones(c.opciones);
        lienzo_.Limpiar();
        GanchoPaginaEstacion() = [](TAnalisisEstacion&, int) {};
        Ejecutar("ABC.GHO^1/1/1985^0:00^3/1/1985^0:00^^ABC");
        bool titulo = false, fechas = false;
        for (const std::string& t : lienzo_.Textos()) {
            titulo = titulo || t.find("Campo local Z  DATOS  s=0") != std::string::npos;
            fechas = fechas || t.find("30/12/1984  15/11/1985") != std::string::npos;
        }
        EXPECT_EQ(titulo, c.dibuja) << lienzo_.Volcado();
        EXPECT_EQ(fechas, c.dibuja);
    }
}

}  // namespace

namespace {

using namespace estacion_sintetica;

// A station of 2001-2004 (every modern file is after 2002): the "mediar" run
// keeps every day, the normal run takes the baseline off every one of them,
// and days past the baseline are left out and counted.
TEST_F(Medianas, MedianasCubrenLosAnosDespuesDe2002) {
    Datos(2001, 2004);
    Opciones({"mediar"});
    Ejecutar("ABC.GHO^1/1/2001^0:00^31/12/2003^0:00^^ABC");
    const auto lineas = Lineas("gho/median_Z.ABC");
    const long long ultimoBin = (long long)std::floor(FechaANumeroDia(2003, 12, 31, 23, 59, 0) / 5.0);
    ASSERT_EQ((long long)lineas.size(), ultimoBin + 1);
    for (long long k : {7400LL, 7401LL, 7500LL, ultimoBin}) {
        const auto c = Campos(lineas[std::size_t(k)]);
        ASSERT_GE(c.size(), 4u);
        EXPECT_EQ(std::stoll(c[0]), 5 * k);
        EXPECT_GT(std::stod(c[2]), 0) << lineas[std::size_t(k)];
        EXPECT_NEAR(std::stod(c[1]), 40500.0, 0.5) << lineas[std::size_t(k)];
    }

    struct Caso {
        const char* parametros;
        bool sinMediana;
    };
    const Caso casos[] = {{"ABC.GHO^1/1/2001^0:00^31/12/2003^0:00^^ABC", false},
                          {"ABC.GHO^1/12/2003^0:00^31/1/2004^0:00^^ABC", true}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.parametros);
        VaciarParametros();
        lienzo_.Limpiar();
        double media = 0;
        long long fuera = -1;
        GanchoPaginaEstacion() = [&](TAnalisisEstacion& r, int c) {
            media = MediaDeFase(*r.Acumulados[std::size_t(c)]);
            fuera = r.DiasSinMediana;
            DibujarEstacion(c, r);
        };
        Ejecutar(caso.parametros);
        // Every day binned had its baseline taken off: the mean is near 0, not near 40 500 nT.
        EXPECT_NEAR(media, 0.0, 2.0);
        bool nota = false;
        for (const std::string& t : lienzo_.Textos()) nota = nota || t.find(" días sin mediana"_cp) != std::string::npos;
        if (caso.sinMediana) {
            // January 2004 lies past the last bin but for the days sharing it.
            EXPECT_GE(fuera, 26);
            EXPECT_LE(fuera, 31);
            EXPECT_TRUE(nota) << lienzo_.Volcado();
        } else {
            EXPECT_EQ(fuera, 0);
            EXPECT_FALSE(nota);
        }
    }
}

}  // namespace

namespace {

using namespace estacion_sintetica;

// A station from 1998 to 2024 (six days a year, the level rising 4 nT a
// year as a slow secular change does): a "mediar" run over all of it, then a normal
// run per year; every year's hour-angle mean is near 0 once its baseline is off.
TEST_F(Medianas, Estacion1998a2024ConMedianasYCorridaNormal) {
    Escribir(carpeta_.Ruta() / "gmostat.txt", "X ABC1980-01-01 2030-12-31 40.5 10.25\r\n");
    for (int anio = 1998; anio <= 2024; ++anio) {
        std::string t;
        for (int dia = 1; dia <= 6; ++dia)
            t += Registro("ABC", anio, 1, 'Z', dia, 400, Onda12(20, 30, 500 + 4 * (anio - 1998)), 500) + "\r\n";
        Escribir(carpeta_.Ruta() / ("ABC" + std::to_string(anio) + ".GHO"), t);
    }
    Opciones({"mediar"});
    Ejecutar("ABC.GHO^1/1/1998^0:00^31/12/2024^0:00^^ABC");
    ASSERT_GT(Lineas("gho/median_Z.ABC").size(), std::size_t(BinsMediana));
    VaciarParametros();
    for (int anio = 1998; anio <= 2024; ++anio) {
        SCOPED_TRACE(anio);
        double media = 1e9;
        long long sinMediana = -1;
        GanchoPaginaEstacion() = [&](TAnalisisEstacion& r, int c) {
            media = MediaDeFase(*r.Acumulados[std::size_t(c)], 1e9);
            sinMediana = r.DiasSinMediana;
        };
        const std::string y = std::to_string(anio);
        Ejecutar("ABC.GHO^1/1/" + y + "^0:00^31/12/" + y + "^0:00^^ABC");
        EXPECT_NEAR(media, 0.0, 3.0);
        EXPECT_EQ(sinMediana, 0);
    }
}

}  // namespace

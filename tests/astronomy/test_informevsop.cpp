// Accuracy report of the planetary series against the full VSOP87D files.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "astronomy/expresionespunto.h"
#include "astronomy/informevsop.h"
#include "astronomy/vsop87.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "platform/archivos.h"
#include "test_busquedas_entorno.h"

using namespace entorno_busquedas;

namespace {

constexpr double Km = 149597870.7;  // per AU

// Column c (from 1) of a fixed-column line.
void Poner(std::string& linea, int c, const std::string& texto) { linea.replace(c - 1, texto.size(), texto); }

// One block of a series file in the published layout: a header for the body,
// variable and power, then terms (A, B, C).
std::string Bloque(const std::string& cuerpo, char version, int variable, int potencia,
                   const std::vector<std::array<double, 3>>& terminos) {
    std::string h(132, ' ');
    Poner(h, 2, "VSOP87 VERSION D");
    h[17] = version;
    Poner(h, 23, cuerpo);
    Poner(h, 33, "VARIABLE");
    h[41] = static_cast<char>('0' + variable);
    Poner(h, 56, "*T**");
    h[59] = static_cast<char>('0' + potencia);
    std::string texto = h + "\n";
    for (const auto& t : terminos) {
        std::string l(131, ' ');
        Poner(l, 80, CampoReal(t[0], 18, 11));
        Poner(l, 98, CampoReal(t[1], 14, 11));
        Poner(l, 112, CampoReal(t[2], 20, 11));
        texto += l + "\n";
    }
    return texto;
}

// Counts shows and hides of the progress window.
struct ProgresoContado : TVistaProgreso {
    int mostrado = 0, ocultado = 0;
    std::string titulo;
    void Mostrar(const std::string& t) override {
        ++mostrado;
        titulo = t;
    }
    void Posicion(int) override {}
    void Ocultar() override { ++ocultado; }
};

// Largest differences of the listing's "Error absoluto VSOP truncado" line:
// L, B in arc seconds and R in km.
struct Maximos {
    double L = -1, B = -1, R = -1;
};
Maximos LeerMaximos(const std::vector<std::string>& lineas) {
    Maximos m;
    const std::string clave = "Error absoluto VSOP truncado (LBR) ";
    for (const std::string& l : lineas)
        if (l.rfind(clave, 0) == 0) std::sscanf(l.c_str() + clave.size(), "%lf\" %lf\" %lfKm", &m.L, &m.B, &m.R);
    return m;
}

class InformeVsop : public EntornoBusquedas {
protected:
    void SetUp() override {
        EntornoBusquedas::SetUp();
        fs::create_directories(carpeta_.Ruta() / "vsop");
        carta_.FijarFecha(Dia(2000, 3, 1));
        anteriorProgreso_ = VistaProgreso;
        VistaProgreso = &progreso_;
    }
    void TearDown() override {
        VistaProgreso = anteriorProgreso_;
        CopiarVsopAux = false;
        EntornoBusquedas::TearDown();
    }
    void PonerSerieCompleta(const std::string& nombre) {
        fs::copy_file(DatosVsop(nombre + "d.dat"), carpeta_.Ruta() / "vsop" / (nombre + "d.dat"));
    }
    void PonerSerie(const std::string& nombre, const std::string& texto) {
        ASSERT_TRUE(EscribirArchivoSeguro(carpeta_.Ruta() / "vsop" / (nombre + "d.dat"), texto));
    }
    std::vector<std::string> Lineas(const std::string& nombre) {
        std::string contenido;
        if (!LeerArchivo(carpeta_.Ruta() / nombre, contenido)) return {};
        return DividirLineas(contenido);
    }
    // Julian dates of the listing's per-date lines.
    std::vector<double> Fechas(const std::string& nombre) {
        std::vector<double> jd;
        for (const std::string& l : Lineas(nombre))
            if (l.find(" Truncado:") != std::string::npos) jd.push_back(std::stod(l.substr(0, 12)));
        return jd;
    }
    int Mensajes() const {
        int n = 0;
        for (const std::string& r : servicios_.Registro) n += r.rfind("mensaje:", 0) == 0;
        return n;
    }

    TCarta carta_;
    ProgresoContado progreso_;
    TVistaProgreso* anteriorProgreso_ = nullptr;
};

// Every body in turn: the eight shipped full series are reported, the Sun
// and the Earth-Moon barycentre have none and are reported missing, and the
// run goes on. With threshold 0 the last column group compares the whole of
// vsop.olq with the full series, which the data README measured (largest
// differences over 200 dates 1800-2200: L", B", R AU).
TEST_F(InformeVsop, TodosLosCuerposContraLasSeriesCompletas) {
    struct Medido {
        double L, B, R;
    };
    const Medido readme[8] = {{0.0441, 0.0430, 7.06e-08}, {0.0308, 0.0251, 1.21e-07}, {0.0325, 0.0209, 1.92e-07},
                              {0.0508, 0.0320, 3.94e-07}, {0.0683, 0.0258, 8.90e-07}, {0.0589, 0.0325, 2.93e-06},
                              {0.0481, 0.0321, 3.22e-06}, {0.0417, 0.0238, 4.49e-06}};
    PonerSerieTruncada();
    for (int i = 0; i < 8; ++i) PonerSerieCompleta(NombresCuerposVsop[i]);
    ASSERT_TRUE(EscribirArchivoSeguro(carpeta_.Ruta() / "vsop.err", "previo\r\n"));
    ASSERT_TRUE(EscribirArchivoSeguro(carpeta_.Ruta() / "SUN.zil", "viejo\r\n"));
    OpcionesCarta.Helio = 0;
    const TOpcionesCarta antes = OpcionesCarta;
    const double dia = carta_.Dia;

    for (int i = 1; i <= NumCuerposVsop; ++i)
        CompararVsopTruncado(NombresCuerposVsop[i - 1], i, OpcionesCarta, 0.0, 3652.5, 4, carta_);

    EXPECT_EQ(OpcionesCarta, antes);
    EXPECT_EQ(carta_.Dia, dia);
    EXPECT_FALSE(CopiarVsopAux);
    EXPECT_EQ(progreso_.mostrado, 8);
    EXPECT_EQ(progreso_.ocultado, 8);
    EXPECT_EQ(Mensajes(), 2);
    EXPECT_EQ(Lineas("SUN.zil"), std::vector<std::string>{"viejo"});
    EXPECT_FALSE(fs::exists(carpeta_.Ruta() / "EMB.zil"));
    EXPECT_FALSE(fs::exists(carpeta_.Ruta() / "vsop.aux"));  // threshold 0 keeps every term

    const std::vector<std::string> errores = Lineas("vsop.err");
    ASSERT_EQ(errores.size(), 9u);
    EXPECT_EQ(errores[0], "previo");
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(NombresCuerposVsop[i]);
        std::string nombre = NombresCuerposVsop[i];
        nombre.resize(12, ' ');
        EXPECT_EQ(errores[i + 1].substr(0, 17), nombre + " 2000");
        EXPECT_EQ(errores[i + 1].size(), 41u);

        const std::vector<std::string> listado = Lineas(std::string(NombresCuerposVsop[i]) + ".zil");
        ASSERT_EQ(listado.size(), 5u * 3u + 5u + 6u);
        for (int k = 0; k < 5; ++k) EXPECT_NE(listado[3 * k + 1].find("   err  0 Truncado:"), std::string::npos);
        const Maximos m = LeerMaximos(listado);
        EXPECT_LE(m.L, readme[i].L);
        EXPECT_LE(m.B, readme[i].B);
        EXPECT_LE(m.R, readme[i].R * Km);
        EXPECT_GE(m.L, readme[i].L / 20);
        EXPECT_GE(m.B, readme[i].B / 20);
        EXPECT_GE(m.R, readme[i].R * Km / 20);
    }
}

// At a threshold of at least 0.1086 arc second the published rule uses only
// terms that vsop.olq holds over the years 1000-3000 (data README), so the
// program's series and the full file truncated at the same threshold give the
// same sums: the first line of each date equals the "Truncado" columns.
TEST_F(InformeVsop, UmbralDaLasMismasSumasQueLaSerieDelPrograma) {
    PonerSerieTruncada();
    PonerSerieCompleta("VENUS");
    PonerSerieCompleta("MARS");
    carta_.FijarFecha(Dia(1200, 6, 1));
    for (int i : {2, 4}) {
        SCOPED_TRACE(NombresCuerposVsop[i - 1]);
        fs::remove(carpeta_.Ruta() / "vsop.aux");
        CompararVsopTruncado(NombresCuerposVsop[i - 1], i, OpcionesCarta, 1.0, 73050.0, 4, carta_);
        const std::vector<std::string> listado = Lineas(std::string(NombresCuerposVsop[i - 1]) + ".zil");
        ASSERT_GE(listado.size(), 15u);
        for (int k = 0; k < 5; ++k) {
            double aL, aB, aR, tL, tB, tR;
            ASSERT_EQ(std::sscanf(listado[3 * k].c_str(), "%lf %lf %lf", &aL, &aB, &aR), 3);
            const std::size_t t = listado[3 * k + 1].find(" Truncado:");
            ASSERT_NE(t, std::string::npos);
            ASSERT_EQ(std::sscanf(listado[3 * k + 1].c_str() + t + 10, "%lf\" %lf\" %lfKm", &tL, &tB, &tR), 3);
            EXPECT_NEAR(aL, tL, 6e-5);
            EXPECT_NEAR(aB, tB, 6e-5);
            EXPECT_NEAR(aR, tR, 0.06);
            EXPECT_GT(std::fabs(tL) + std::fabs(tB), 0.0);  // the threshold does drop terms
        }
        // vsop.aux holds every block of the body with fewer terms than the full file.
        int cabeceras = 0, terminos = 0, cabecerasCompletas = 0, terminosCompletos = 0;
        for (const std::string& l : Lineas("vsop.aux")) (l.find("VSOP") != std::string::npos ? cabeceras : terminos)++;
        for (const std::string& l : Lineas("vsop/" + std::string(NombresCuerposVsop[i - 1]) + "d.dat"))
            (l.find("VSOP") != std::string::npos ? cabecerasCompletas : terminosCompletos)++;
        EXPECT_EQ(cabeceras, cabecerasCompletas);
        EXPECT_GT(terminos, 0);
        EXPECT_LT(terminos, terminosCompletos);
    }
}

struct CasoFechas {
    const char* cuerpo;
    int indice;
    double paso, pasos;
    std::size_t fechas;
    double separacion;  // days
};

// Dates from 1 January of the chart's year: 0 steps count 31, a step 0 is
// one day, a negative step is that many times the body's step factor, and
// the count is rounded half to even.
TEST_F(InformeVsop, FechasDelInforme) {
    const CasoFechas casos[] = {
        {"JUPITER", 5, -1.0, 3.0, 4, 12.0},  {"JUPITER", 5, 0.0, 2.0, 3, 1.0},   {"JUPITER", 5, 5.0, 0.0, 32, 5.0},
        {"NEPTUNE", 8, -2.0, 0.4, 32, 300.0}, {"MARS", 4, 10.0, 2.5, 3, 10.0},    {"MARS", 4, 10.0, 0.6, 2, 10.0},
        {"MARS", 4, 0.0005, -0.3, 32, 1.0},
    };
    for (const CasoFechas& c : casos) {
        SCOPED_TRACE(std::string(c.cuerpo) + " " + std::to_string(c.paso) + " " + std::to_string(c.pasos));
        PonerSerie(c.cuerpo, Bloque(c.cuerpo, '4', 1, 0, {{1.0, 0.0, 0.0}}));
        CompararVsopTruncado(c.cuerpo, c.indice, OpcionesCarta, 1.0, c.paso, c.pasos, carta_);
        const std::vector<double> jd = Fechas(std::string(c.cuerpo) + ".zil");
        ASSERT_EQ(jd.size(), c.fechas);
        EXPECT_DOUBLE_EQ(jd[0], 2451544.5);  // 2000-01-01 0h
        for (std::size_t k = 1; k < jd.size(); ++k) EXPECT_NEAR(jd[k] - jd[k - 1], c.separacion, 0.05);
    }
}

// A file that is not the body's series in the published layout gives its read
// status in the "err" column and zero values; the report is still written.
// A zero radius gives no relative error rather than a division by zero.
TEST_F(InformeVsop, SerieIncorrectaDaSuEstado) {
    const struct {
        const char* texto;
        std::string serie;
        const char* estado;
    } casos[] = {
        {"otra version", Bloque("MARS", '3', 1, 0, {{1.0, 0.0, 0.0}}), "   err  1"},
        {"otro cuerpo", Bloque("VENUS", '4', 1, 0, {{1.0, 0.0, 0.0}}), "   err  2"},
        {"sin cabecera", "nada de series\n", "   err  3"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        fs::remove(carpeta_.Ruta() / "vsop.err");
        PonerSerie("MARS", c.serie);
        CompararVsopTruncado("MARS", 4, OpcionesCarta, 1.0, 1.0, 1.0, carta_);
        const std::vector<std::string> listado = Lineas("MARS.zil");
        ASSERT_EQ(listado.size(), 2u * 3u + 5u + 6u);
        for (int k = 0; k < 2; ++k) {
            const std::string& b = listado[3 * k + 1];
            EXPECT_NE(b.find(c.estado), std::string::npos) << b;
            EXPECT_NE(b.find("   0.00000"), std::string::npos) << b;  // R of the full series
            EXPECT_NE(b.find("   0.0000%   err"), std::string::npos) << b;
            EXPECT_EQ(b.find("nan"), std::string::npos) << b;
            EXPECT_EQ(b.find("inf"), std::string::npos) << b;
        }
        EXPECT_EQ(Lineas("vsop.err").size(), 1u);
    }
}

// Longitudes on either side of 0 Aries are a small error, not a whole turn.
TEST_F(InformeVsop, ErrorAlrededorDeCeroAries) {
    TCarta carta;
    carta.FijarFecha(Dia(2000, 1, 1));
    OpcionesCarta.Helio = 1;
    double lat, dist;
    const double marte = Posicion(carta, "m", lat, dist);
    OpcionesCarta.Helio = 0;
    ASSERT_GT(marte, 358.0);  // Mars heliocentric at 359.1 degrees
    // A full series one degree ahead, past 0 Aries.
    PonerSerie("MARS", Bloque("MARS", '4', 1, 0, {{(marte + 1.0) * M_PI / 180.0, 0.0, 0.0}}));
    CompararVsopTruncado("MARS", 4, OpcionesCarta, 1.0, 1.0, 1.0, carta_);
    const std::vector<std::string> listado = Lineas("MARS.zil");
    ASSERT_FALSE(listado.empty());
    EXPECT_NE(listado[1].find("  3600.0\""), std::string::npos) << listado[1];
    const std::vector<std::string> errores = Lineas("vsop.err");
    ASSERT_EQ(errores.size(), 1u);
    double media, minimo, maximo;
    ASSERT_EQ(std::sscanf(errores[0].c_str() + 17, "%lf %lf %lf", &media, &minimo, &maximo), 3);
    // The first date is one degree off; a day later Mars has moved half a degree on.
    EXPECT_NEAR(maximo, 3600.0, 0.01);
    EXPECT_LT(minimo, maximo);
    EXPECT_LT(media, maximo);
}

// A negative number of steps computes without writing anything; a body
// index outside 1..10 does nothing.
TEST_F(InformeVsop, SinInformeNoSeEscribeNada) {
    PonerSerieCompleta("MERCURY");
    OpcionesCarta.Modo = 1;
    const TOpcionesCarta antes = OpcionesCarta;
    const double dia = carta_.Dia;
    CompararVsopTruncado("MERCURY", 1, OpcionesCarta, 1.0, 10.0, -3.0, carta_);
    CompararVsopTruncado("MERCURY", 11, OpcionesCarta, 1.0, 10.0, 3.0, carta_);
    CompararVsopTruncado("MERCURY", 0, OpcionesCarta, 1.0, 10.0, 3.0, carta_);
    CompararVsopTruncado("SUN", 9, OpcionesCarta, 1.0, 10.0, -3.0, carta_);  // no series needed
    EXPECT_EQ(OpcionesCarta, antes);
    EXPECT_EQ(carta_.Dia, dia);
    EXPECT_FALSE(CopiarVsopAux);
    EXPECT_EQ(Mensajes(), 0);
    EXPECT_EQ(progreso_.mostrado, 0);
    for (const char* f : {"MERCURY.zil", "SUN.zil", "vsop.err", "vsop.aux"})
        EXPECT_FALSE(fs::exists(carpeta_.Ruta() / f)) << f;
}

}  // namespace

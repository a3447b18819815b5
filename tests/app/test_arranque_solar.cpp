// The solar-terrestrial files of a start: with the outside files present in
// the working folder every table is written once, and a job that cannot
// write its file is reported without keeping the main window from opening.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "entorno_programa.h"
#include "foundations/calendario.h"
#include "nataldata/archivonatal.h"
#include "solarterrestrial/avisosarranque.h"
#include "solarterrestrial/orientaciontierra.h"

using namespace prueba_programa;

namespace {

std::string SerieC04() {
    std::string s;
    const double d0 = FechaANumeroDia(1980, 1, 1, 0, 0, 0);
    for (int k = 0; k < 100; ++k) {
        std::int32_t a, m, d, h, mi, se;
        NumeroDiaAFecha(d0 + k + 0.5, a, m, d, h, mi, se);
        char b[128];
        std::snprintf(b, sizeof b, "  %4d  %02d  %02d  44239   0.123456   0.234567      %12.10f\r\n", a, m, d,
                      0.0025 + 0.0004 * std::sin(k / 2.0));
        s += b;
    }
    return s;
}

std::string Evento(int dia) {
    TFichaNatal a, p;
    a.Anno = 2020;
    a.Mes = a.Dia = 1;
    p.Anno = 1992;
    p.Mes = 4;
    p.Dia = dia;
    p.Latitud = 38.35;
    p.Longitud = -0.48;
    p.Nombre = "sismo";
    return FormatearLineaNatal(a, p, ":E: R=4.5 K=10") + "\r\n";
}

class ArranqueSolar : public EntornoPrograma {
protected:
    void PrepararTrabajo() override {
        BorrarNotasArranqueSolar();
        // The series an earlier start of this test process held (the shipped
        // sample's) is forgotten, as a new process starts without it.
        OlvidarTablaEOP();
        Escribir(trabajo / "_eopc04.txt", "    JAN 1 37665 -0.012700 0.213000 0.0326338 0.0017230 0.065037 -0.000436\r\n");
        Escribir(trabajo / "dayssn2.dat", "20000101 2000.0014 114\r\n20000102 2000.0041   ?\r\n");
        Escribir(trabajo / "zezuruv2" / "a.TXT", "x");
        Escribir(trabajo / "C04_EOPk.txt", SerieC04());
        Escribir(trabajo / "qANSS6p5.txt",
                 "1980/02/01 04:07:09.50 38.297   142.373    19.70  6.50\r\n"
                 "1980/02/02 04:07:09.50 38.297   142.373    19.70  6.20\r\n");
        Escribir(trabajo / "AlicQuak.dat", Evento(12) + Evento(13));
        if (fallo) fs::create_directories(trabajo / "JupTie.dat");
    }
    bool fallo = false;
};

TEST_F(ArranqueSolar, CadaArchivoUnaVez) {
    EXPECT_TRUE(NotasArranqueSolar().empty());
    EXPECT_EQ(LineasDe(trabajo / "_eop04.txt").size(), 1u);
    EXPECT_EQ(LineasDe(trabajo / "QRXssn.txt"), std::vector<std::string>{"51545.0    114"});
    EXPECT_EQ(LineasDe(trabajo / "packer.bat"), (std::vector<std::string>{"lharc2 a _TXT *.TXT", "lharc2 t _TXT"}));
    EXPECT_EQ(LineasDe(trabajo / "unpacker.bat"), std::vector<std::string>{"lharc2 x _TXT"});
    const auto jt = LineasDe(trabajo / "JupTie.dat");
    ASSERT_EQ(jt.size(), 18300u);
    EXPECT_NEAR(std::stod(jt[0].substr(0, 10)), FechaANumeroDia(1800, 1, 1, 0, 0, 1), 0.006);
    EXPECT_FALSE(LineasDe(trabajo / "tapestry.txt").empty());
    EXPECT_FALSE(LineasDe(trabajo / "tapestrz.txt").empty());
    EXPECT_EQ(LineasDe(trabajo / "qANSS6p5.dat").size(), 1u);
    EXPECT_EQ(LineasDe(trabajo / "eANSS6m5.txt").size(), 1u);
    EXPECT_FALSE(LineasDe(trabajo / "C04Int.zil").empty());
    EXPECT_NE(LineasDe(trabajo / "EOP65.zil")[1].find("   1 earthquakes"), std::string::npos);
    // The event table, written last by the main window's creation.
    const auto t = LineasDe(trabajo / "AlicQuak.tef");
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0], " 2");
    EXPECT_EQ(t[1].substr(0, 10), "1992  4 12");
    EXPECT_EQ(t[2].substr(0, 10), "1992  4 13");
}

class ArranqueSolarFallido : public ArranqueSolar {
protected:
    void PrepararTrabajo() override {
        fallo = true;
        ArranqueSolar::PrepararTrabajo();
    }
};

TEST_F(ArranqueSolarFallido, ElProgramaArrancaIgual) {
    ASSERT_NE(ventana, nullptr);
    EXPECT_TRUE(ventana->isVisible());
    ASSERT_EQ(NotasArranqueSolar().size(), 1u);
    EXPECT_NE(NotasArranqueSolar()[0].find("JupTie.dat"), std::string::npos);
    int avisos = 0;
    for (const auto& r : guionados.Registro)
        avisos += r.find("mensaje: Error al preparar los archivos de inicio (JupTie.dat") == 0;
    EXPECT_EQ(avisos, 1);
    // The later jobs ran.
    EXPECT_FALSE(LineasDe(trabajo / "tapestry.txt").empty());
    EXPECT_EQ(LineasDe(trabajo / "EOP65.zil").empty(), false);
    EXPECT_EQ(LineasDe(trabajo / "AlicQuak.tef").size(), 3u);
}

// The shipped synthetic samples alone feed the start-up jobs: the sunspot
// reduction, the earthquakes of the catalogue against the length of day of
// the Earth-orientation series, written as natal data.
class ArranqueConMuestras : public EntornoPrograma {
protected:
    void PrepararTrabajo() override {
        BorrarNotasArranqueSolar();
        OlvidarTablaEOP();
    }
};

TEST_F(ArranqueConMuestras, LasMuestrasAlimentanLosTrabajosDeInicio) {
    EXPECT_TRUE(NotasArranqueSolar().empty());
    // 1999-2003 every day; the first half of 1995.
    EXPECT_EQ(LineasDe(trabajo / "QRXssn.txt").size(), 1826u);
    // The daily number stands in columns 19-22, where every reader of the file
    // takes it: the reduced table repeats each line's last figure.
    {
        const auto dias = LineasDe(trabajo / "dayssn2.dat");
        const auto reducidas = LineasDe(trabajo / "QRXssn.txt");
        ASSERT_EQ(dias.size(), reducidas.size() + 1);
        for (std::size_t k = 0; k < reducidas.size(); k += 97) {
            const std::string& d = dias[k + 1];
            const std::string& r = reducidas[k];
            EXPECT_EQ(std::stoi(d.substr(d.find_last_of(' ') + 1)), std::stoi(r.substr(r.find_last_of(' ') + 1)))
                << d << " | " << r;
        }
    }
    EXPECT_EQ(LineasDe(trabajo / "_eop04.txt").size(), 181u);
    // All forty earthquakes fall inside the series of 1995.
    EXPECT_EQ(LineasDe(trabajo / "qANSS6p5.dat").size(), 40u);
    EXPECT_EQ(LineasDe(trabajo / "eANSS6m5.txt").size(), 40u);
    const auto informe = LineasDe(trabajo / "EOP65.zil");
    ASSERT_GT(informe.size(), 1u);
    EXPECT_NE(informe[1].find("  40 earthquakes"), std::string::npos) << informe[1];
    EXPECT_FALSE(LineasDe(trabajo / "C04Int.zil").empty());
    // Each sample under the name of a real data file says on its first line
    // that it is synthetic; the jobs above skip that line, as their counts show.
    for (const char* f :
         {"montssn.txt", "dayssn2.dat", "sunspots.txt", "g2000.txt", "C04_EOPk.txt", "_eopc04.txt", "qANSS6p5.txt"}) {
        const auto lineas = LineasDe(trabajo / f);
        ASSERT_FALSE(lineas.empty()) << f;
        EXPECT_TRUE(lineas[0].starts_with("# Muestra sint")) << f;
    }
}

}  // namespace

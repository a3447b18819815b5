#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <sstream>

#include "astronomy/carta.h"
#include "tests/comun/entorno.h"
#include "fixtures_wdc.h"
#include "foundations/calendario.h"
#include "foundations/dispositivo.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "geomagnetic/mapafase.h"
#include "geomagnetic/wdc.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "tests/comun/textoslegibles.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"

using namespace entorno;
using namespace fixtures_wdc;

namespace {

const fs::path kCarpetaSalida = fs::current_path();  // the build folder, taken before any test moves

// The first text drawn that holds `parte`, or nullptr.
const LlamadaLienzo* TextoQueContiene(const LienzoGrabador& l, std::string_view parte) {
    for (const auto* t : l.Buscar("TextOut"))
        if (t->Texto.find(parte) != std::string::npos) return t;
    return nullptr;
}

TDiaArmonico DiaCompleto(int anno, int mes, int dia, float longitudSol) {
    TDiaArmonico d;
    d.Anno = anno, d.Mes = mes, d.Dia = dia;
    d.LongitudSol = longitudSol;
    d.MuestrasX = d.MuestrasY = d.MuestrasZ = 1440;
    d.Coseno[0][1] = 1.0f;  // something to add at harmonic 1
    return d;
}

class MapaFase : public ::testing::Test {
protected:
    void SetUp() override {
        anteriores_ = InstalarServicios(&servicios_);
        FijarCarpetasWdc();
        VaciarParametros();
        onda_ = Subarmonico, armonico_ = ArmonicoActual, edad_ = EdadDirecciones;
    }
    void TearDown() override {
        Subarmonico = onda_, ArmonicoActual = armonico_, EdadDirecciones = edad_;
        VaciarParametros();
        InstalarServicios(anteriores_);
    }
    // A map made as the day-record road makes it.
    std::unique_ptr<TMapaFase> Mapa(const std::string& esp, double onda = 1, double armonico = 1, double edad = 0) {
        auto m = std::make_unique<TMapaFase>();
        m->Onda = onda, m->ArmonicoReal = armonico, m->Edad = edad;
        DecodificarNombreMapa(*m, esp);
        CompletarAngulosDias(*m);
        PrepararTablasFase(*m);
        PrepararMapaFase(*m, "magne");
        return m;
    }
    // Hourly X, Y, Z of station ABC for days 1..dias of January 1998: X a
    // 24-hour cosine whose amplitude grows with the day, Y and Z a smaller one,
    // all with a 4-hour wave (harmonic 6, whose grid decides the valid cells).
    void EstacionSintetica(int dias) {
        std::string texto;
        for (int dia = 1; dia <= dias; ++dia)
            for (char e : {'X', 'Y', 'Z'}) {
                int v[24];
                const double a = e == 'X' ? 100.0 + 20 * dia : 50.0;
                for (int h = 0; h < 24; ++h)
                    v[h] = Coseno24(h, a, 0.3 * dia) + int(std::lround(8 * std::cos(std::numbers::pi * (h + 0.5) / 2)));
                texto += RegistroHorario("ABC", 98, 1, e, dia, 100, v) + "\r\n";
            }
        Escribir(CarpetaWdcTxt / "ABC1998.txt", texto);
        ConvertirArchivoWdc(true, 1, "e", "ABC", "");
    }
    void Dibujar(const std::string& esp) {
        TDispositivo d;
        d.Lienzo = &lienzo_;
        d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
        TCarta carta;
        DibujarMapaArmonicoGeofisico(esp, "", "e", d, 0, 0, 800, 800, 2, carta);
    }
    CarpetaPropia carpeta_;
    ServiciosGuionados servicios_;
    Servicios* anteriores_ = nullptr;
    LienzoGrabador lienzo_{1000, 1000};
    double onda_ = 1, armonico_ = 1, edad_ = 0;
};

}  // namespace

TEST_F(MapaFase, NombreDelMapaDecodificado) {
    struct Caso {
        const char* esp;
        const char* codigo;
        const char* parte;
        char componente;
        int numero;
        char clase;
        const char* palabra;
        char letraX, letraY, modoX, modoY;
        bool ondas, paneles;
        char letraPaneles;
    };
    const Caso casos[] = {
        {"NGKZF@j", "NGK", "ZF", 'Z', 3, 'F', "fase", 'j', 't', 'z', 't', false, false, 'a'},
        {" ngkuc @Lr", "NGK", "UC", 'U', 4, 'C', "cos ", 'L', 'r', 'L', 'R', false, false, 'a'},
        {"ABC", "ABC", "xr", 'x', 1, 'r', "mod ", 'e', 't', 'z', 't', false, false, 'a'},
        {"ABCR@", "ABC", "R ", 'R', 1, ' ', "... ", 'e', 't', 'z', 't', false, false, 'a'},
        {"ABCV/D1@hs", "ABC", "V/D1", 'V', 5, '/', "... ", 'h', 's', 'z', 'z', false, true, '1'},
        {"ABCYS/D@t", "ABC", "YS/D", 'Y', 2, 'S', "sin ", 't', 't', 't', 't', false, true, 'a'},
        {"ABCXW/W@lv", "ABC", "XW/W", 'X', 1, 'W', "fase", 'l', 'v', 'z', 'z', true, false, 'a'},
    };
    for (const Caso& c : casos) {
        auto m = Mapa(c.esp);
        SCOPED_TRACE(c.esp);
        EXPECT_EQ(m->Codigo, c.codigo);
        EXPECT_EQ(m->ParteComponente, c.parte);
        EXPECT_EQ(m->Componente, c.componente);
        EXPECT_EQ(m->NumComponente, c.numero);
        EXPECT_EQ(m->ClaseValor, c.clase);
        EXPECT_EQ(PalabraClase(m->ClaseValor, false), c.palabra);
        EXPECT_EQ(m->LetraX, c.letraX);
        EXPECT_EQ(m->LetraY, c.letraY);
        EXPECT_EQ(m->ModoX, c.modoX);
        EXPECT_EQ(m->ModoY, c.modoY);
        EXPECT_EQ(m->ModoOndas, c.ondas);
        EXPECT_EQ(m->PanelesAnuales, c.paneles);
        if (c.paneles) {
            EXPECT_EQ(m->LetraPaneles, c.letraPaneles);
        }
    }
    EXPECT_EQ(PalabraClase('L', true), "Lat ");
    EXPECT_EQ(PalabraClase('R', true), "CrL ");
    EXPECT_EQ(PalabraClase('M', true), "cmd ");
    EXPECT_EQ(PalabraClase('C', true), "... ");
}

TEST_F(MapaFase, EtiquetasYOpciones) {
    AnadirLineaParametro("+", "Derivative rango_temporal=10 anno_inicial=1980");
    auto m = Mapa("NGKZF@j", 2, 3, 0.5);
    EXPECT_EQ(m->Etiqueta, " 55.625  11.672  NGKZF@jt |    2.000 |    3.000 |    0.500");
    EXPECT_EQ(m->TextoComponente, "Componente Z/fase   Armónico 3    Delta D"_cp);
    EXPECT_EQ(m->TextoNX, "jz NX =  64   spill =   2");
    EXPECT_EQ(m->TextoNY, "tt NY = 100   spill =   1");  // round(0.5) is 0, raised to 1
    EXPECT_TRUE(m->Derivada);
    EXPECT_EQ(m->AnnoInicial, 1980);
    EXPECT_EQ(m->AnnoFinal, 1989);

    VaciarParametros();
    AnadirLineaParametro("+", "rango_temporal=");
    auto d = Mapa("NGKZF@j");
    EXPECT_FALSE(d->Derivada);
    EXPECT_EQ(d->AnnoInicial, 1957);
    EXPECT_EQ(d->AnnoFinal, 1981);
    VaciarParametros();
    auto s = Mapa("NGKZF@j");
    EXPECT_EQ(s->AnnoInicial, 1900);
    EXPECT_EQ(s->AnnoFinal, 1999);
}

TEST_F(MapaFase, ColumnasFilasYDerrames) {
    struct Caso {
        const char* esp;
        double onda, edad;
        int nx, dx, ny, dy;
    };
    const Caso casos[] = {
        {"NGKZF@et", -5, 0, 72, 1, 100, 1},
        {"NGKZF@et", 2, 0, 64, 2, 100, 1},
        {"NGKZF@ej", 1, 0, 64, 1, 64, 1},     // equal modes: as many rows as columns
        {"NGKZF@eR", 1, 3.4, 64, 1, 51, 3},   // sunspot rows, spill from the age
        {"NGKZF@eL", 1, 0, 64, 1, 91, 1},
        {"NGKZF@lt", 1, 0, 64, 2, 100, 1},    // the Moon's daily motion over 5.625-degree columns
        {"NGKZF@tl", 1, 0, 64, 1, 100, 4},    // ... over 3.6-degree rows
        {"NGKZF@et", -1, 0, 128, 1, 100, 1},  // 360 columns asked, 128 at most
        {"NGKZF@ej", -0.5, 0, 128, 1, 100, 1},
        {"NGKZF@et", -1000, 0, 1, 1, 100, 1}, // no column at all would leave nothing to wrap into
        {"NGKZF@et", 1e9, 0, 64, 64, 100, 1}, // a spill wider than the grid is the grid
        {"NGKZF/D@et", 1, 5, 64, 1, 100, 1},  // yearly panels take no row spill
    };
    for (const Caso& c : casos) {
        auto m = Mapa(c.esp, c.onda, 1, c.edad);
        SCOPED_TRACE(std::string(c.esp) + " " + std::to_string(c.onda));
        EXPECT_EQ(m->NX, c.nx);
        EXPECT_EQ(m->DerrameX, c.dx);
        EXPECT_EQ(m->NY, c.ny);
        EXPECT_EQ(m->DerrameY, c.dy);
    }
}

TEST_F(MapaFase, FiltroDeDiasPorLaEdad) {
    // 3.0002: skip the first 20 days read, accept the next 3.
    auto m = Mapa("ABCXC@et", 1, 1, 3.0002);
    for (int dia = 1; dia <= 30; ++dia) AgregarDiaAnual(*m, DiaCompleto(1998, 1, dia, 280));
    EXPECT_EQ(m->Filtro.DiasVistos, 30);
    EXPECT_EQ(m->Filtro.DiasAceptados, 3);
    EXPECT_EQ(m->Filtro.PrimeraAceptada, 19980121);
    EXPECT_EQ(m->Filtro.UltimaAceptada, 19980123);
    EXPECT_EQ(m->SerieAnual->Entradas[99].Cuenta, 3);
    EXPECT_FLOAT_EQ(m->SerieAnual->Entradas[99].Suma.Coseno[0][1], 3.0f);

    // -0.00004: solar cycle 4, 1933-01-01 .. 1944-12-31.
    auto c = Mapa("ABCXC@et", 1, 1, -0.00004);
    struct Dia {
        int anno, mes, dia;
        bool aceptado;
    };
    const Dia dias[] = {{1932, 12, 31, false}, {1933, 1, 1, true}, {1944, 12, 31, true}, {1945, 1, 1, false}};
    for (const Dia& d : dias) {
        const auto antes = c->Filtro.DiasAceptados;
        AgregarDiaAnual(*c, DiaCompleto(d.anno, d.mes, d.dia, 0));
        EXPECT_EQ(c->Filtro.DiasAceptados - antes, d.aceptado ? 1 : 0) << d.anno;
    }
    EXPECT_EQ(c->SerieAnual->Entradas[1933 - 1899].Cuenta, 1);
    EXPECT_EQ(c->SerieAnual->Entradas[1932 - 1899].Cuenta, 0);

    // -1.00002: whole years, skipping two years' worth of days.
    auto a = Mapa("ABCXC@et", 1, 1, -1.00002);
    EXPECT_EQ(a->Filtro.DiasSaltar, 730);
    EXPECT_EQ(a->Filtro.UltimoIndice, 730 + 365);

    // Years after 2259 share the last entry.
    auto t = Mapa("ABCXC@et");
    t->Filtro.UltimaFecha = 99991231;
    AgregarDiaAnual(*t, DiaCompleto(2300, 1, 1, 0));
    EXPECT_EQ(t->SerieAnual->Entradas[360].Cuenta, 1);

    for (int c2 = 0; c2 <= 13; ++c2) {
        const int esperado[] = {1890, 1902, 1913, 1923, 1933, 1944, 1954, 1964, 1976, 1986, 1996, 2006, 2016, 2020};
        EXPECT_EQ(AnnoMinimoCiclo(c2), esperado[c2]) << c2;
    }
}

TEST_F(MapaFase, AcumulacionConDerrameYVuelta) {
    struct Caso {
        const char* esp;
        double onda;
        int anno;
        float longitud;
        std::vector<std::pair<int, int>> celdas;  // (column, row) that gain the day
        int derrameY = 0;                          // a row spill set by hand
    };
    const Caso casos[] = {
        {"ABCXC@et", 1, 1998, 360.0f, {{0, 98}}},              // column 64 of 64 wraps to 0
        {"ABCXC@et", 2, 1998, 359.0f, {{63, 98}, {0, 98}}},    // the spill wraps
        {"ABCXC@tt", 2, 1999, 0.0f, {{99, 99}}},               // time columns do not wrap...
        {"ABCXC@et", 1, 1999, 10.0f, {{1, 99}}, 2},            // ...nor rows: row 100 is left out
        {"ABCXC@Lt", 1, 1998, 45.0f, {{32, 98}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.esp) + " " + std::to_string(c.longitud));
        auto m = Mapa(c.esp, c.onda);
        if (std::string(c.esp) == "ABCXC@tt") {
            m->NX = m->NY = 100;  // a hundred time columns, so that the spill falls off the last
            m->DerrameX = 2;
        }
        if (c.derrameY > 0) m->DerrameY = c.derrameY;
        AcumularDiaFase(*m, DiaCompleto(c.anno, 7, 1, c.longitud));
        int total = 0;
        for (int i = 0; i <= MaxColumnasFase; ++i)
            for (int j = 0; j <= MaxFilasFase; ++j) total += int(m->RejillaDe(1)(i, j).Cuenta);
        EXPECT_EQ(total, int(c.celdas.size()));
        for (auto [i, j] : c.celdas) EXPECT_EQ(m->RejillaDe(1)(i, j).Cuenta, 1.0f) << i << "," << j;
        EXPECT_EQ(m->FueraDeRejilla, 0);
    }
}

// A day whose own cell lies past the last row of a linear axis (2005 on the
// time rows of 1900-1999) is left out and counted in the caption, not dropped unsaid.
TEST_F(MapaFase, DiaPasadaLaUltimaFilaSeCuenta) {
    auto m = Mapa("ABCXC@et");
    AcumularDiaFase(*m, DiaCompleto(2005, 7, 1, 10.0f));
    EXPECT_EQ(m->FueraDeRejilla, 1);
    EXPECT_EQ(m->ExtremosCasilla.FilaMin, MaxFilasFase);  // no cell was touched
}

// An angle below the first bin of a linear axis is left out and counted, not a stop.
TEST_F(MapaFase, AnguloBajoLaRejillaSeCuentaYNoDetiene) {
    auto m = Mapa("ABCXC@Lt");
    EXPECT_NO_THROW(AcumularDiaFase(*m, DiaCompleto(1998, 7, 1, -10.0f)));
    EXPECT_EQ(m->FueraDeRejilla, 1);
    EXPECT_EQ(m->ExtremosCasilla.ColumnaMax, 0);
    EXPECT_EQ(m->ExtremosCasilla.ColumnaMin, MaxColumnasFase);
    AcumularDiaFase(*m, DiaCompleto(1998, 7, 1, -0.5f));  // rounds to bin 0
    EXPECT_EQ(m->FueraDeRejilla, 1);
    EXPECT_EQ(m->RejillaDe(1)(0, 98).Cuenta, 1.0f);
}

// A day without a sunspot number (a year without data, a year past the table,
// a day without a value) is left out and counted, for the sunspot component
// and for the sunspot angle alike: never binned as a spotless day.
TEST_F(MapaFase, DiaSinNumeroDeManchasSeCuentaYNoSeAgrupa) {
    Escribir(carpeta_.Ruta() / "dayssn2.dat", "19980701 1998.4973  80\r\n20030701 2003.4973  40\r\n");
    auto r = Mapa("ABCR@et");
    ASSERT_TRUE(r->ManchasPresentes);
    auto a = Mapa("ABCXC@Rt");
    const TDiaArmonico sinNumero[] = {DiaCompleto(2005, 7, 1, 100), DiaCompleto(2150, 7, 1, 100),
                                      DiaCompleto(1998, 7, 2, 100)};
    for (const TDiaArmonico& d : sinNumero) {
        SCOPED_TRACE(d.Anno * 10000 + d.Mes * 100 + d.Dia);
        EXPECT_LT(AnguloDelDia(*a, 'R', true, 0, d), 0.0);
        EXPECT_NO_THROW(AcumularDiaFase(*r, d));
        EXPECT_NO_THROW(AcumularDiaFase(*a, d));
    }
    EXPECT_EQ(r->DiasSinManchas, 3);
    EXPECT_EQ(a->DiasSinManchas, 3);
    EXPECT_EQ(r->ExtremosCasilla.ColumnaMin, MaxColumnasFase);  // nothing added
    EXPECT_EQ(a->ExtremosCasilla.ColumnaMin, MaxColumnasFase);

    AcumularDiaFase(*r, DiaCompleto(1998, 7, 1, 100));
    const TCeldaFase& c = r->RejillaDe(-3)(17, 98);
    EXPECT_EQ(c.Cuenta, 1.0f);
    EXPECT_EQ(c.Coseno, 80.0);
    EXPECT_EQ(c.Seno, 0.0);
    // Years after 2000 have their numbers.
    EXPECT_EQ(AnguloDelDia(*a, 'R', true, 0, DiaCompleto(1998, 7, 1, 0)), 80.0);
    EXPECT_EQ(AnguloDelDia(*a, 'R', true, 0, DiaCompleto(2003, 7, 1, 0)), 40.0);
    AcumularDiaFase(*a, DiaCompleto(1998, 7, 1, 100));
    EXPECT_EQ(a->DiasSinManchas, 3);
    EXPECT_LT(a->ExtremosCasilla.ColumnaMin, MaxColumnasFase);
}

// The time row of 17 July of each year with data holds the year's mean and count.
TEST_F(MapaFase, FilasDeManchasAnuales) {
    Escribir(carpeta_.Ruta() / "dayssn2.dat",
             "19500101 1950.0014  10\r\n19500102 1950.0041  30\r\n19990101 1999.0014 200\r\n");
    auto m = Mapa("ABCXC@et");
    EXPECT_DOUBLE_EQ(m->MediaManchasFila[50], 20.0);
    EXPECT_EQ(m->CuentaManchasFila[50], 2);
    EXPECT_DOUBLE_EQ(m->MediaManchasFila[99], 200.0);
    EXPECT_EQ(m->CuentaManchasFila[51], 0);
}

TEST_F(MapaFase, ArmonicosNegativosYComponentesCirculares) {
    TDiaArmonico d = DiaCompleto(1998, 7, 1, 100);
    d.Coseno[0][2] = 1, d.Seno[0][2] = 2;
    d.Coseno[ComponenteU][2] = 3, d.Seno[ComponenteU][2] = 4;
    d.Coseno[ComponenteV][2] = 5, d.Seno[ComponenteV][2] = 6;
    struct Caso {
        const char* esp;
        int armonico;
        double re, im;
    };
    const Caso casos[] = {
        {"ABCXC@et", 2, 1, 2}, {"ABCXC@et", -2, 1, -2},
        {"ABCUC@et", 2, 3, 4}, {"ABCUC@et", -2, 5, 6},
        {"ABCVC@et", 2, 5, 6}, {"ABCVC@et", -2, 3, 4},
    };
    for (const Caso& c : casos) {
        auto m = Mapa(c.esp);
        AcumularDiaFase(*m, d);
        const TCeldaFase& celda = m->RejillaDe(c.armonico)(17, 98);
        EXPECT_EQ(celda.Coseno, c.re) << c.esp << " " << c.armonico;
        EXPECT_EQ(celda.Seno, c.im) << c.esp << " " << c.armonico;
    }
}

// The day record written by the converter reads back with its harmonics, the
// means as harmonic 0, U and V, and the counts times 60.
TEST_F(MapaFase, LineaDeDiaDelConversor) {
    EstacionSintetica(2);
    const auto lineas = DividirLineas(LeerTodo(Carpeta36f / "ABC.fur"));
    ASSERT_EQ(lineas.size(), 2u);
    const auto n = Numeros(lineas[1]);
    TDiaArmonico d;
    ASSERT_TRUE(LeerLineaDiaFase(lineas[1], d));
    EXPECT_EQ(d.Anno, 1998);
    EXPECT_EQ(d.Dia, 2);
    EXPECT_FLOAT_EQ(d.LongitudSol, float(n[3]));
    EXPECT_EQ(d.NumArmonicos, 6);
    EXPECT_EQ(d.MuestrasX, 24 * 60);
    EXPECT_FLOAT_EQ(d.Coseno[0][0], float(n[5]));
    for (int k = 1; k <= 6; ++k)
        for (int c = 0; c < 3; ++c) {
            EXPECT_FLOAT_EQ(d.Coseno[c][k], float(n[12 + (k - 1) * 7 + 1 + 2 * c]));
            EXPECT_FLOAT_EQ(d.Seno[c][k], float(n[12 + (k - 1) * 7 + 2 + 2 * c]));
        }
    EXPECT_FLOAT_EQ(d.Coseno[ComponenteU][1], d.Coseno[0][1] + d.Seno[1][1]);
    EXPECT_FLOAT_EQ(d.Seno[ComponenteV][1], d.Coseno[1][1] + d.Seno[0][1]);

    // A harmonic count of 0 keeps the previous harmonics; a broken line changes nothing.
    const TDiaArmonico antes = d;
    ASSERT_TRUE(LeerLineaDiaFase(" 1998  1  3   280.00   100.00  10.0 24  20.0 24  30.0 24   0", d));
    EXPECT_EQ(d.Dia, 3);
    EXPECT_EQ(d.Coseno[0][3], antes.Coseno[0][3]);
    EXPECT_EQ(d.Coseno[0][0], 10.0f);
    const TDiaArmonico leido = d;
    for (const char* roto : {"", "1998 1 4 280 100 10 24 20 24 30", "1998 1 4 280 100 10 24 20 24 30 24 2 1 1 2 3",
                             "1998 13 4 280 100 10 24 20 24 30 24 0", "1998 1 x 280 100 10 24 20 24 30 24 0"}) {
        EXPECT_FALSE(LeerLineaDiaFase(roto, d)) << roto;
        EXPECT_EQ(d.Dia, leido.Dia);
    }
}

TEST_F(MapaFase, DiasCompletosYDerivada) {
    AnadirLineaParametro("+", "Derivative");
    auto m = Mapa("ABCXC@et");
    const char* dia1 = "1998 1 1 280 100 10 24 20 24 30 24 1 1 3 4 0 0 0 0";
    const char* dia2 = "1998 1 2 281 100 10 24 20 24 30 24 1 1 0 0 0 0 0 0";
    const char* incompleto = "1998 1 3 282 100 10 24 20 24 30 23 1 1 7 7 0 0 0 0";
    ASSERT_TRUE(LeerDiaFase(*m, dia1, true));
    EXPECT_TRUE(m->DiaCompleto);  // 3 x 24 x 60 = 4320
    EXPECT_FLOAT_EQ(m->Diferencia.Coseno[0][1], 3.0f);  // first of the file: unchanged
    ASSERT_TRUE(LeerDiaFase(*m, dia2, false));
    EXPECT_FLOAT_EQ(m->Diferencia.Coseno[0][1], 5.0f);  // |(0,0) - (3,4)|
    EXPECT_FLOAT_EQ(m->Diferencia.Seno[0][1], 0.0f);
    EXPECT_FLOAT_EQ(m->Diferencia.Coseno[0][0], 0.0f);  // the means did not change
    EXPECT_FLOAT_EQ(m->DiaAnterior.Coseno[0][1], 0.0f);  // the previous day keeps its values
    ASSERT_TRUE(LeerDiaFase(*m, incompleto, false));
    EXPECT_FALSE(m->DiaCompleto);
    EXPECT_FLOAT_EQ(m->Diferencia.Coseno[0][1], 7.0f);
    ASSERT_TRUE(LeerDiaFase(*m, dia1, false));  // after an incomplete day: unchanged
    EXPECT_FLOAT_EQ(m->Diferencia.Coseno[0][1], 3.0f);
    ASSERT_TRUE(LeerDiaFase(*m, dia2, true));   // a new file: unchanged
    EXPECT_FLOAT_EQ(m->Diferencia.Coseno[0][1], 0.0f);
    EXPECT_EQ(m->FechaMinima, 19980101);
    EXPECT_EQ(m->FechaMaxima, 19980103);
}

// The theory's day count d + 364.5 gives the chart's positions of the same moments.
TEST_F(MapaFase, AngulosDeCuerposComoLaCarta) {
    auto m = Mapa("ABCXC@jt");
    for (double dia : {FechaANumeroDia(1905, 3, 1, 0, 0, 0), FechaANumeroDia(1950, 7, 17, 0, 0, 0),
                       FechaANumeroDia(1999, 12, 31, 0, 0, 0)}) {
        TCarta carta;
        carta.FijarFecha(dia);
        for (char letra : {'j', 's', 'l'}) {
            TPosicion p;
            ASSERT_TRUE(carta.PosicionDeCache(letra, false, p));
            const double a = AnguloDelDia(*m, letra, true, dia, TDiaArmonico{});
            EXPECT_NEAR(std::remainder(a - p.Longitud, 360.0), 0.0, 0.05) << letra << " " << dia;
        }
    }
    const TDiaArmonico r = DiaCompleto(1950, 7, 17, 114.5f);
    const double dia = FechaANumeroDia(1950, 7, 17, 0, 0, 0);
    EXPECT_NEAR(AnguloDelDia(*m, 't', true, dia, r), (dia - FechaANumeroDia(1900, 1, 1, 0, 0, 0)) / 365.2422, 1e-12);
    EXPECT_FLOAT_EQ(float(AnguloDelDia(*m, 'e', true, dia, r)), 114.5f);
    EXPECT_NEAR(AnguloDelDia(*m, 'e', false, dia, r), 50.54, 0.01);  // the vertical "e" is time
}

// From the converter's day records to the result files: every cell of
// "MagneFit.txt" is the mean of the days whose Sun longitude falls in its column.
TEST_F(MapaFase, DeLosRegistrosALosArchivos) {
    EstacionSintetica(12);
    Subarmonico = 1, ArmonicoActual = 1, EdadDirecciones = 0;
    Dibujar("ABCXC@et");
    const std::string mws = LeerTodo(carpeta_.Ruta() / "MagneMWS.mwt");
    ASSERT_FALSE(mws.empty());
    EXPECT_EQ(LeerTodo(carpeta_.Ruta() / "ABCXC_et.mwt"), mws);

    std::map<int, std::array<double, 3>> esperado;  // column -> cosine sum, sine sum, days
    for (const std::string& l : DividirLineas(LeerTodo(Carpeta36f / "ABC.fur"))) {
        const auto n = Numeros(l);
        auto& e = esperado[int(64 * n[3] / 360)];
        e[0] += n[13], e[1] += n[14], e[2] += 1;
    }
    const auto fit = DividirLineas(LeerTodo(carpeta_.Ruta() / "MagneFit.txt"));
    ASSERT_EQ(fit.size(), esperado.size() + 1);
    EXPECT_EQ(Numeros(fit[0])[0], double(esperado.size()));
    EXPECT_NE(fit[0].find("1/1/1998->12/1/1998 \\ABC*.fur"), std::string::npos) << fit[0];
    for (std::size_t k = 1; k < fit.size(); ++k) {
        const auto n = Numeros(fit[k]);
        ASSERT_TRUE(esperado.count(int(n[0])));
        const auto& e = esperado[int(n[0])];
        EXPECT_EQ(n[1], 98);
        EXPECT_NEAR(n[2], e[0] / e[2], 0.006);
        EXPECT_NEAR(n[3], e[1] / e[2], 0.006);
        EXPECT_EQ(n[4], e[2]);
    }
    EXPECT_NE(lienzo_.BuscarTexto(EtiquetaEstacion("ABC")), nullptr);  // the map is drawn
    EXPECT_FALSE(lienzo_.Buscar("Rectangle").empty());
    // No sunspot table: the daily listing holds its label and the closing line only.
    const auto ssn = DividirLineas(LeerTodo(carpeta_.Ruta() / "ssnwaves.txt"));
    ASSERT_EQ(ssn.size(), 2u);
    EXPECT_EQ(ssn[1], "-1 -1 -1 999999");
}

// Each road ends in its own display: the sunspot sources without their files
// draw an empty map, the wave mode writes its table, the yearly panels draw.
TEST_F(MapaFase, CadaCaminoTerminaEnSuDibujo) {
    EstacionSintetica(3);
    Subarmonico = 1, ArmonicoActual = 1, EdadDirecciones = 0;
    for (const char* esp : {"SSN", "WOLX@t", "SSG"}) {
        lienzo_.Limpiar();
        Dibujar(esp);
        EXPECT_NE(lienzo_.BuscarTexto(EtiquetaEstacion(std::string(esp).substr(0, 3))), nullptr) << esp;
        EXPECT_FALSE(lienzo_.Buscar("Rectangle").empty()) << esp;  // the empty profile frames
    }
    EXPECT_FALSE(fs::exists(carpeta_.Ruta() / "plnssn.txt"));  // no "montssn.txt": nothing added
    fs::remove(carpeta_.Ruta() / "MagneMWS.mwt");  // the sunspot maps wrote their cells

    lienzo_.Limpiar();
    Dibujar("ABCX/W@et");
    EXPECT_EQ(DividirLineas(LeerTodo(carpeta_.Ruta() / "MagnwMWS.txt")).size(), 64u * 145u + 1u);
    EXPECT_FALSE(lienzo_.Buscar("Polyline").empty());
    EXPECT_FALSE(fs::exists(carpeta_.Ruta() / "MagneMWS.mwt"));

    lienzo_.Limpiar();
    Dibujar("ABCX/D1@et");
    EXPECT_NE(lienzo_.BuscarTexto("12h"), nullptr);
    EXPECT_NE(lienzo_.BuscarTexto("19980101 --> 19980103"), nullptr);
    EXPECT_FALSE(fs::exists(carpeta_.Ruta() / "MagneMWS.mwt"));
    EXPECT_EQ(lienzo_.Contar("TextOut") > 0, true);

    // No day-record file of the code: nothing drawn, nothing written.
    lienzo_.Limpiar();
    Dibujar("XYZXC@et");
    EXPECT_TRUE(lienzo_.Llamadas.empty());
    EXPECT_FALSE(fs::exists(carpeta_.Ruta() / "MagneMWS.mwt"));
}

// Day files of kind ".gmf" are read only within the year range of the options.
TEST_F(MapaFase, ArchivosGmfPorRangoDeAnnos) {
    std::string armonicos = " 6";
    for (int k = 1; k <= 6; ++k) armonicos += " " + std::to_string(k) + " 3 4 1 1 1 1";
    Escribir(Carpeta36f / "ABC98e.gmf", "1998 1 1 280 100 10 24 20 24 30 24" + armonicos + "\r\n");
    Escribir(Carpeta36f / "ABC70e.gmf", "1970 1 1 280 100 10 24 20 24 30 24" + armonicos + "\r\n");
    AnadirLineaParametro("+", "rango_temporal=10 anno_inicial=1995");
    ArmonicoActual = 1, Subarmonico = 1, EdadDirecciones = 0;
    Dibujar("ABCXC@et");
    const auto fit = DividirLineas(LeerTodo(carpeta_.Ruta() / "MagneFit.txt"));
    ASSERT_EQ(fit.size(), 2u);
    EXPECT_NE(fit[0].find("1/1/1998->1/1/1998 \\ABC*.gmf"), std::string::npos) << fit[0];
}

// The shown harmonic names one of the thirteen grids: another stops the map
// with the option and the value typed, before anything is read or written
// (the day-record road used to stop later with a text naming neither, and
// the sunspot road after writing the cache "PkedSSN.ssn").
TEST_F(MapaFase, ArmonicoFueraDeLasRejillas) {
    EstacionSintetica(2);
    Escribir(carpeta_.Ruta() / "dayssn2.dat", "19980101 1998.001 100\r\n");
    Escribir(carpeta_.Ruta() / "montssn.txt", "1998 1 100\r\n");
    auto contenido = [&] {
        std::set<std::string> n;
        for (const auto& e : fs::recursive_directory_iterator(carpeta_.Ruta()))
            n.insert(e.path().string() + " " + std::to_string(e.is_regular_file() ? e.file_size() : 0));
        return n;
    };
    const auto antes = contenido();
    struct Caso {
        const char* esp;
        double armonico;
        const char* mensaje;
    } const casos[] = {
        {"ABCXC@et", 100000, "Mapa de fases: \"armonico=\" vale 100000; el m\xE1ximo es 6."},
        {"ABCXC@et", 6.6, "Mapa de fases: \"armonico=\" vale 6.6; el m\xE1ximo es 6."},
        {"ABCXC@et", -7, "Mapa de fases: \"armonico=\" vale -7; el m\xEDnimo es -6."},
        {"SSN@jR", 100000, "Mapa de fases: \"armonico=\" vale 100000; el m\xE1ximo es 6."},
        {"SSG", 7, "Mapa de fases: \"armonico=\" vale 7; el m\xE1ximo es 6."},
    };
    Subarmonico = 1, EdadDirecciones = 0;
    for (const Caso& c : casos) {
        ArmonicoActual = c.armonico;
        try {
            Dibujar(c.esp);
            ADD_FAILURE() << "sin rechazo: " << c.esp << " " << c.armonico;
        } catch (const ErrorLimite& e) {
            EXPECT_EQ(std::string(e.what()), c.mensaje);
        }
        EXPECT_EQ(contenido(), antes) << c.esp << " " << c.armonico;
    }
    ArmonicoActual = -6;
    Dibujar("ABCXC@et");
    EXPECT_TRUE(fs::exists(carpeta_.Ruta() / "MagneMWS.mwt"));
}

// Pictures of the entry's roads for a person to look at: a day-record map and an "SSN" map. The station
// records every day of 1986-1997: a daily X curve whose amplitude follows the season (the Sun's longitude,
// the map's columns) and an 11-year cycle (its rows), so that the map shows both; the daily sunspot
// numbers of "dayssn2.dat" follow the same cycle, so that the rows have their yearly means and the
// fits against them run over the twelve years.
// geomagnetic_magneticw_ABC: X cosine of harmonic 1 by the Sun's longitude and year, 1986-1997.
// geomagnetic_magneticw_SSN: monthly sunspot numbers spread over Jupiter's longitude, 1990-1995.
TEST_F(MapaFase, ImagenesDeLosCaminos) {
    const fs::path salida = kCarpetaSalida;
    AsegurarAplicacionQt();
    static const int diasMes[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int anio = 1986; anio <= 1997; ++anio) {
        std::string texto;
        int diaDelAnio = 0;
        for (int mes = 1; mes <= 12; ++mes)
            for (int dia = 1; dia <= diasMes[mes - 1]; ++dia, ++diaDelAnio) {
                const double estacion = std::cos(2 * std::numbers::pi * diaDelAnio / 365.25);
                const double ciclo = std::sin(2 * std::numbers::pi * (anio - 1986) / 11.0);
                for (char e : {'X', 'Y', 'Z'}) {
                    int v[24];
                    const double a = e == 'X' ? 100 + 40 * estacion + 30 * ciclo : 50.0;
                    for (int h = 0; h < 24; ++h) v[h] = Coseno24(h, a, 0.5 * estacion);
                    texto += RegistroHorario("ABC", anio % 100, mes, e, dia, 100, v) + "\r\n";
                }
            }
        Escribir(CarpetaWdcTxt / ("ABC" + std::to_string(anio) + ".txt"), texto);
    }
    ConvertirArchivoWdc(true, 1, "e", "ABC", "");
    std::string diarias;
    for (int anio = 1986; anio <= 1997; ++anio)
        for (int mes = 1, diaDelAnio = 0; mes <= 12; ++mes)
            for (int dia = 1; dia <= diasMes[mes - 1]; ++dia, ++diaDelAnio) {
                const int n = int(std::lround(80 + 60 * std::sin(2 * std::numbers::pi * (anio - 1986) / 11.0) +
                                              10 * std::sin(2 * std::numbers::pi * diaDelAnio / 27.0)));
                char l[64];
                std::snprintf(l, sizeof l, "%4d%02d%02d %4d.001 %3d\r\n", anio, mes, dia, anio, n);
                diarias += l;
            }
    Escribir(carpeta_.Ruta() / "dayssn2.dat", diarias);
    std::string meses;
    for (int a = 1990; a <= 1995; ++a)
        for (int mes = 1; mes <= 12; ++mes)
            meses += std::to_string(a) + " " + std::to_string(mes) + " " +
                     std::to_string(80 + 60 * std::sin((a - 1990 + mes / 12.0) * 2 * std::numbers::pi / 11)) + "\r\n";
    Escribir(carpeta_.Ruta() / "montssn.txt", meses);
    Subarmonico = 1, ArmonicoActual = 1, EdadDirecciones = 0;
    for (const char* esp : {"ABCXC@et", "SSN"}) {
        auto img = CrearLienzoImagen(1000, 1000, 96);
        LienzoGrabadorCopia copia(*img);
        TDispositivo d;
        d.Lienzo = &copia;
        d.EsPantalla = 1;
        d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
        TCarta carta;
        DibujarMapaArmonicoGeofisico(esp, "", "e", d, 20, 40, 940, 940, 2, carta);
        ASSERT_TRUE(img->GuardarPNG(RutaA1252(salida / ("geomagnetic_magneticw_" + std::string(esp, 3) + ".png"))));
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, 1000, 1000})) << esp;
        // Twelve years of every day fill the map: 64 columns in each of the twelve rows, which fill
        // the map's height rather than a strip at the top of a century. The fits run over the twelve
        // rows, and each scatter plots its columns.
        if (std::string_view(esp) == "ABCXC@et") {
            EXPECT_GE(copia.Contar("Rectangle"), 64 * 12);
            int arriba = 1 << 30, abajo = 0;
            for (const auto* c : copia.Buscar("Rectangle"))
                if (c->Brush.Estilo == EstiloBrocha::Solida && c->Pen.Color == c->Brush.Color) {
                    arriba = std::min(arriba, c->Args[1]);
                    abajo = std::max(abajo, c->Args[3]);
                }
            EXPECT_GT(abajo - arriba, 940 / 2);
            // The header's count of rows is that of the rows drawn: NY is the grid's century of rows,
            // of which the fourteen from the first year with data are drawn, two of them blank.
            EXPECT_NE(TextoQueContiene(copia, "NY = 100"), nullptr);
            EXPECT_NE(TextoQueContiene(copia, "dibujadas las 14 de 1986 a 1999"), nullptr);
            EXPECT_NE(TextoQueContiene(copia, "(2 de 14 filas)"), nullptr);
            std::set<int> arribas;
            for (const auto* c : copia.Buscar("Rectangle"))
                if (c->Brush.Estilo == EstiloBrocha::Solida && c->Pen.Color == c->Brush.Color) arribas.insert(c->Args[1]);
            ASSERT_EQ(arribas.size(), 12u + 1u);  // the rows with data and the margin on top
            const std::vector<int> filas(arribas.begin(), arribas.end());
            const double paso = double(filas.back() - filas[1]) / 11.0;
            EXPECT_EQ(std::lround((abajo - filas[0]) / paso), 14 + 1);
            EXPECT_NE(TextoQueContiene(copia, "n=12"), nullptr);
            EXPECT_GE(copia.Buscar("Ellipse").size(), 2u * 64u);
        }
        // The axes and the colours are named on the picture.
        const bool ssn = std::string_view(esp) == "SSN";
        EXPECT_NE(TextoQueContiene(copia, ssn ? "columnas: longitud de Júpiter (°)"_cp : "columnas: longitud del Sol (°)"_cp),
                  nullptr);
        EXPECT_NE(TextoQueContiene(copia, ssn ? "filas: número de manchas"_cp : "filas: año"_cp), nullptr);
        EXPECT_NE(TextoQueContiene(copia, ssn ? "número de manchas: "_cp : "X coseno (nT): "), nullptr);
    }
    EXPECT_EQ(DividirLineas(LeerTodo(carpeta_.Ruta() / "plnssn.txt")).size(), 6u * 12u + 1u);
}

// A station whose day records run from 1998 to 2024 and a sunspot file with
// some of those years: the map by day records, by the sunspot row "R", the
// wave mode and the yearly panels all draw, without an error; days without a
// sunspot number are left out and counted in the caption, and years without
// sunspot data are left out of the daily listing.
TEST_F(MapaFase, Estacion1998a2024EnTodosLosCaminos) {
    for (int anio = 1998; anio <= 2024; ++anio) {
        std::string texto;
        for (int dia = 1; dia <= 3; ++dia)
            for (char e : {'X', 'Y', 'Z'}) {
                int v[24];
                for (int h = 0; h < 24; ++h) v[h] = Coseno24(h, 60.0 + dia, 0.3 * dia);
                texto += RegistroHorario("ABC", anio % 100, 1, e, dia, 100, v) + "\r\n";
            }
        Escribir(CarpetaWdcTxt / ("ABC" + std::to_string(anio) + ".txt"), texto);
    }
    ConvertirArchivoWdc(true, 1, "e", "ABC", "");
    ASSERT_EQ(DividirLineas(LeerTodo(Carpeta36f / "ABC.fur")).size(), 27u * 3u);
    std::string manchas;
    for (int anio : {1998, 2003, 2024})
        for (int dia = 1; dia <= 3; ++dia) {
            char l[64];
            std::snprintf(l, sizeof l, "%4d01%02d %4d.001 %3d\r\n", anio, dia, anio, 10 * dia + anio % 100);
            manchas += l;
        }
    Escribir(carpeta_.Ruta() / "dayssn2.dat", manchas);
    Subarmonico = 1, ArmonicoActual = 1, EdadDirecciones = 0;
    for (const char* esp : {"ABCXC@et", "ABCXC@Rt", "ABCX/W@et", "ABCX/D1@et"}) {
        SCOPED_TRACE(esp);
        lienzo_.Limpiar();
        EXPECT_NO_THROW(Dibujar(esp));
        EXPECT_FALSE(lienzo_.Llamadas.empty());
    }
    // The daily listing holds the sunspot years only, 2003 and 2024 among them.
    const auto ssn = DividirLineas(LeerTodo(carpeta_.Ruta() / "ssnwaves.txt"));
    int lineas2003 = 0, otras = 0;
    for (std::size_t k = 1; k + 1 < ssn.size(); ++k) {
        const int anio = std::stoi(ssn[k].substr(0, 4));
        lineas2003 += anio == 2003;
        otras += anio != 1998 && anio != 2003 && anio != 2024;
    }
    EXPECT_EQ(lineas2003, 3);
    EXPECT_EQ(otras, 0);
    lienzo_.Limpiar();
    Dibujar("ABCXC@et");
    const std::string mapa = LeerTodo(carpeta_.Ruta() / "MagneMWS.mwt");
    EXPECT_NE(mapa.find("24 años sin manchas"_cp), std::string::npos) << mapa.substr(0, 300);
    // The rows are the years 1900-1999: the days of 2000-2024 are left off the map, and the picture
    // says so, not only the result file.
    const auto* omitidos = TextoQueContiene(lienzo_, "de 2000 en adelante: las filas cubren 1900-1999)");
    ASSERT_NE(omitidos, nullptr);
    EXPECT_EQ(omitidos->Texto.rfind("Omitidos: ", 0), 0u) << omitidos->Texto;
    // "R": 72 days have no sunspot number, said in the caption.
    lienzo_.Limpiar();
    Dibujar("ABCXC@Rt");
    const std::string mwt = LeerTodo(carpeta_.Ruta() / "MagneMWS.mwt");
    EXPECT_NE(mwt.find("72 días sin manchas"_cp), std::string::npos) << mwt.substr(0, 300);
    EXPECT_NE(TextoQueContiene(lienzo_, "72 días sin número de manchas"_cp), nullptr);
}

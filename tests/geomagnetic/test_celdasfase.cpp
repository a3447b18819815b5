#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "tests/comun/entorno.h"
#include "fixtures_wdc.h"
#include "foundations/dispositivo.h"
#include "geomagnetic/mapafase.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"
#include "tests/comun/textoslegibles.h"

using namespace entorno;
using fixtures_wdc::Numeros;

namespace {

const fs::path kCarpetaSalida = fs::current_path();  // the build folder, taken before any test moves

class CeldasFase : public ::testing::Test {
protected:
    std::unique_ptr<TMapaFase> Mapa(int nx, int ny, char modoY, char clase) {
        auto m = std::make_unique<TMapaFase>();
        m->NX = nx, m->NY = ny, m->ModoY = modoY, m->ClaseValor = clase;
        m->Armonico = 1;
        m->Codigo = "NGK";
        m->ParteComponente = "X" + std::string(1, clase);
        m->LetraX = 'e', m->LetraY = modoY == 't' ? 't' : modoY == 'R' ? 'R' : 'j';
        m->Etiqueta = " prueba";
        return m;
    }
    // The same day sums in every harmonic's grid, as a map of one component gets them.
    static void Poner(TMapaFase& m, int i, int j, double coseno, double seno, float cuenta) {
        for (int h = -MaxArmonicoFase; h <= MaxArmonicoFase; ++h) {
            TCeldaFase& c = m.RejillaDe(h)(i, j);
            c.Coseno = coseno * cuenta, c.Seno = seno * cuenta, c.Cuenta = cuenta;
        }
    }
    std::vector<std::string> Lineas(const char* nombre) { return DividirLineas(LeerTodo(carpeta_.Ruta() / nombre)); }
    CarpetaPropia carpeta_;
};

}  // namespace

TEST_F(CeldasFase, ValorPorClase) {
    struct Caso {
        char clase;
        double valor, seno;
    };
    const Caso casos[] = {
        {'W', 270, 0}, {'F', 270, 0}, {'f', 270, 0}, {'C', 0, -1}, {'S', -1, 0}, {'M', 1, 0}, {'x', 1, 0},
    };
    for (const Caso& c : casos) {
        auto m = Mapa(2, 2, 'z', c.clase);
        Poner(*m, 1, 1, 0, -1, 2);
        CalcularCeldasFase(*m);
        EXPECT_NEAR(m->RejillaDe(1)(1, 1).Coseno, c.valor, 1e-9) << c.clase;
        EXPECT_EQ(m->RejillaDe(1)(1, 1).Seno, c.seno) << c.clase;
    }
}

// Cell means i + 10 j with i + 1 days each: the marginals enter the ranges
// but never the result files.
TEST_F(CeldasFase, MarginalesEnLosRangosNoEnLosArchivos) {
    auto m = Mapa(3, 2, 'z', 'C');
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) Poner(*m, i, j, i + 10 * j, 0.5, float(i + 1));
    CalcularCeldasFase(*m);
    for (const char* nombre : {"MagneMWS.mwt", "NGKXC_ej.mwt", "MagneFit.txt"}) {
        const auto l = Lineas(nombre);
        ASSERT_EQ(l.size(), 7u) << nombre;
        std::set<std::pair<int, int>> celdas;
        for (std::size_t k = 1; k < l.size(); ++k) {
            const auto n = Numeros(l[k]);
            celdas.insert({int(n[0]), int(n[1])});
            EXPECT_NEAR(n[2], n[0] + 10 * n[1], 0.005) << l[k];
            EXPECT_EQ(n[4], n[0] + 1) << l[k];
        }
        EXPECT_EQ(celdas.size(), 6u) << nombre;
        EXPECT_EQ(celdas.rbegin()->first, 2);
    }
    EXPECT_EQ(Lineas("MagneMWS.mwt")[0], "3 2  prueba");
    EXPECT_EQ(Lineas("MagneFit.txt")[0], "6  prueba");
    EXPECT_EQ(Lineas("MagneMWS.mwt")[6], "  2   1     12.00      0.50    3.0      0.00    0");
    EXPECT_EQ(Lineas("MagneFit.txt")[6], "  2   1     12.00      0.50    3.0");

    EXPECT_NEAR(m->MinMediaX, 5, 1e-9);   // column i: (i + i + 10) / 2
    EXPECT_NEAR(m->MaxMediaX, 7, 1e-9);
    EXPECT_NEAR(m->MinMediaY, 8.0 / 6, 1e-9);  // row j: (0 + 2 + 6) / 6 + 10 j
    EXPECT_NEAR(m->MaxMediaY, 8.0 / 6 + 10, 1e-9);
    EXPECT_NEAR(m->MinValor, 0, 1e-9);
    EXPECT_NEAR(m->MaxValor, 12, 1e-9);
    EXPECT_EQ(m->TextoMediasX, "Rango de medias X    5.00    6.33    7.00");
    EXPECT_EQ(m->TextoMediasY.substr(0, 18), "Rango de medias Y ");
    EXPECT_FALSE(m->AjusteValidas.Hecho);  // no fit on a circular vertical axis
}

TEST_F(CeldasFase, ValidezDeColumnasYFilas) {
    // Every day in one column: a third of its count is the threshold, so only it is valid,
    // and no row is filled across two thirds of the columns.
    auto uno = Mapa(8, 4, 'z', 'C');
    for (int j = 0; j < 4; ++j) Poner(*uno, 3, j, 1, 0, 5);
    CalcularCeldasFase(*uno);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(uno->ColumnaValida[i], i == 3) << i;
    for (int j = 0; j < 4; ++j) EXPECT_FALSE(uno->FilaValida[j]) << j;
    EXPECT_DOUBLE_EQ(uno->FraccionFila[0], 1.0 / 8);
    EXPECT_EQ(Lineas("MagneMWS.mwt").size(), 1u);
    EXPECT_EQ(Lineas("MagneMWS.mwt")[0], "1 0  prueba");

    // In time mode a row without sunspot values is not valid.
    auto t = Mapa(2, 3, 't', 'C');
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) Poner(*t, i, j, 1, 0, 1);
    t->CuentaManchasFila[0] = 365, t->CuentaManchasFila[2] = 300;
    CalcularCeldasFase(*t);
    EXPECT_TRUE(t->FilaValida[0]);
    EXPECT_FALSE(t->FilaValida[1]);
    EXPECT_TRUE(t->FilaValida[2]);

    // An empty map: nothing valid, the files hold their first line.
    auto vacio = Mapa(4, 4, 't', 'W');
    CalcularCeldasFase(*vacio);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(vacio->ColumnaValida[i]);
    EXPECT_EQ(Lineas("MagneMWS.mwt"), (std::vector<std::string>{"0 0  prueba"}));
    EXPECT_EQ(Lineas("MagneFit.txt"), (std::vector<std::string>{"0  prueba"}));
    EXPECT_EQ(vacio->AjusteValidas.N, 0);
}

// Rows whose values grow linearly with the yearly sunspot mean (plus a small
// wobble): the fits are the textbook least-squares lines.
TEST_F(CeldasFase, AjustesContraLaCoordenadaVertical) {
    for (char modo : {'t', 'R'}) {
        SCOPED_TRACE(modo);
        const int NX = 4, NY = 20;
        auto m = Mapa(NX, NY, modo, 'C');
        auto abscisa = [&](int k) { return modo == 'R' ? 250.0 / (NY - 1) * (k + 0.5) : m->MediaManchasFila[k]; };
        for (int k = 2; k <= 15; ++k) {
            m->MediaManchasFila[k] = 10.0 * k + 3 * (k % 3);
            m->CuentaManchasFila[k] = k == 5 ? 0 : 365;
            const double v = 2 + 0.3 * abscisa(k) + 0.1 * ((k * 7) % 5 - 2);
            if (k == 9) Poner(*m, 0, k, v, 0, 4);  // one column only: a row with data but not valid
            else
                for (int i = 0; i < NX; ++i) Poner(*m, i, k, v, 0, 1);
        }
        CalcularCeldasFase(*m);
        auto textbook = [&](bool sinFila9) {
            std::vector<double> x, y;
            for (int k = 2; k <= 15; ++k) {
                // A yearly sunspot count of 0 leaves out a time row only: the rows of a sunspot-number
                // axis are not years.
                if ((modo == 't' && k == 5) || (sinFila9 && k == 9)) continue;
                x.push_back(abscisa(k));
                y.push_back(2 + 0.3 * abscisa(k) + 0.1 * ((k * 7) % 5 - 2));
            }
            double mx = 0, my = 0;
            for (std::size_t i = 0; i < x.size(); ++i) mx += x[i] / x.size(), my += y[i] / x.size();
            double sxy = 0, sxx = 0;
            for (std::size_t i = 0; i < x.size(); ++i) sxy += (x[i] - mx) * (y[i] - my), sxx += (x[i] - mx) * (x[i] - mx);
            return std::array<double, 3>{sxy / sxx, my - sxy / sxx * mx, double(x.size())};
        };
        const auto validas = textbook(true), conDatos = textbook(false);
        EXPECT_EQ(m->AjusteValidas.N, int(validas[2]));
        EXPECT_NEAR(m->AjusteValidas.Pendiente, validas[0], 1e-9);
        EXPECT_NEAR(m->AjusteValidas.Intercepto, validas[1], 1e-9);
        EXPECT_GT(m->AjusteValidas.R, 0.99);
        EXPECT_EQ(m->AjusteConDatos.N, int(conDatos[2]));
        EXPECT_NEAR(m->AjusteConDatos.Pendiente, conDatos[0], 1e-9);
        EXPECT_NEAR(m->AjusteConDatos.Intercepto, conDatos[1], 1e-9);
        char b[128];
        std::snprintf(b, sizeof b, "       a=%9.5f b=%8.3f r=%9.6f   n=%d", validas[0], validas[1], m->AjusteValidas.R,
                      int(validas[2]));
        EXPECT_NE(m->TextoValores.find(b), std::string::npos) << m->TextoValores;
        EXPECT_NE(m->TextoMediasX.find(modo == 't' ? "   n=13" : "   n=14"), std::string::npos) << m->TextoMediasX;
    }
}

// A component part holding "/W" or "/D" names a file of the working folder.
TEST_F(CeldasFase, NombreDelSegundoResultado) {
    struct Caso {
        const char* parte;
        char x, y;
        const char* nombre;
    };
    const Caso casos[] = {
        {"ZF", 'j', 't', "NGKZF_jt.mwt"},
        {"ZF/W", 'e', 't', "NGKZF_W_et.mwt"},
        {"X/D1", 'e', 't', "NGKX_D1_et.mwt"},
        {"X\\..\\..\\C", 'e', 't', "NGKX_.._.._C_et.mwt"},
        {"XCABCDEFGHIJKLMNOPQRSTU", 'e', 't', "NGKXCABCDEFGHIJKLMNOPQRS"},
    };
    for (const Caso& c : casos) {
        auto m = Mapa(2, 2, 'z', 'C');
        m->ParteComponente = c.parte, m->LetraX = c.x, m->LetraY = c.y;
        EXPECT_EQ(NombreResultadoFase(*m), c.nombre) << c.parte;
    }
    auto m = Mapa(2, 2, 'z', 'C');
    m->ParteComponente = "ZF/W", m->LetraX = 'e', m->LetraY = 't';
    Poner(*m, 0, 0, 1, 1, 1);
    CalcularCeldasFase(*m);
    EXPECT_TRUE(fs::is_regular_file(carpeta_.Ruta() / "NGKZF_W_et.mwt"));
    EXPECT_FALSE(fs::exists(carpeta_.Ruta() / "NGKZF"));
}

namespace {

// Column j: values j + 0.1 j x over the sunspot rows, so slope 0.1 j and
// intercept j; column 5 has two rows only and gets no fit.
std::unique_ptr<TMapaFase> MapaZodiacal(TDispositivo* d) {
    auto m = std::make_unique<TMapaFase>();
    m->NX = 8, m->NY = 10, m->ModoY = 'R', m->ClaseValor = 'C', m->Armonico = 1, m->Codigo = "NGK";
    m->Dispositivo = d;
    for (int j = 0; j < 8; ++j)
        for (int k = 0; k < (j == 5 ? 2 : 10); ++k) {
            const double x = 250.0 / 9 * (k + 0.5);
            TCeldaFase& c = m->RejillaDe(1)(j, k);
            c.Coseno = j + 0.1 * j * x + (j == 7 ? 0.5 * ((k * 3) % 4) : 0.0);
            c.Cuenta = 1;
        }
    return m;
}

TDispositivo Dispositivo(Lienzo* l) {
    TDispositivo d;
    d.Lienzo = l;
    d.EsPantalla = 1;
    d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
    return d;
}

}  // namespace

TEST_F(CeldasFase, TablaYDispersionZodiacal) {
    LienzoGrabador l(800, 600);
    TDispositivo d = Dispositivo(&l);
    auto m = MapaZodiacal(&d);
    TablaCorrelacionZodiacal(*m, 100, 500, 50, 400, 'b');
    const auto tabla = Lineas("zodcorrb.zil");
    ASSERT_EQ(tabla.size(), 7u);
    EXPECT_EQ(tabla[0].substr(0, 3), "NGK");
    for (const std::string& t : tabla) {
        const auto n = Numeros(t.substr(3));
        const int j = int(n[0]);
        EXPECT_NE(j, 5);
        EXPECT_NEAR(n[1], (j + 0.5) * 45, 0.005);
        if (j < 7) {
            EXPECT_NEAR(n[2], 0.1 * j, 1e-5) << t;
            EXPECT_NEAR(n[3], j, 0.005) << t;
            EXPECT_NEAR(n[4], j == 0 ? 0.0 : 1.0, 1e-5) << t;
        }
    }
    EXPECT_EQ(tabla[1], "NGK   1  67.50   0.10000   1.00   1.00000");

    // Seven fitted columns, seven discs in their hues inside the frame, joined in column order.
    const auto discos = l.Buscar("Ellipse");
    ASSERT_EQ(discos.size(), 7u);
    for (const auto* e : discos) {
        const int cx = (e->Args[0] + e->Args[2]) / 2, cy = (e->Args[1] + e->Args[3]) / 2;
        EXPECT_GE(cx, 100);
        EXPECT_LE(cx, 600);
        EXPECT_GE(cy, 50);
        EXPECT_LE(cy, 50 + 400);
    }
    EXPECT_NE(l.BuscarTexto("0.00"), nullptr);
    // The title naming both axes, five u labels, slopes 0, 0.25, 0.5, 0.75 and 1 of the largest, the
    // slope's name with its unit, and the hue key's two ends.
    EXPECT_EQ(l.Contar("TextOut"), 1 + 5 + 5 + 1 + 2);
    EXPECT_NE(l.BuscarTexto("ordenada contra pendiente, por columna"), nullptr);
    EXPECT_NE(l.BuscarTexto("pendiente (valor / n.º de manchas)"_cp), nullptr);
    EXPECT_NE(l.BuscarTexto("columna 0°"_cp), nullptr);
    EXPECT_NE(l.BuscarTexto("360°"_cp), nullptr);

    l.Limpiar();
    TablaCorrelacionZodiacal(*m, 100, 500, 50, 400, 'c');
    EXPECT_EQ(Lineas("zodcorrc.zil"), tabla);
    EXPECT_EQ(l.Buscar("Ellipse").size(), 7u);
    EXPECT_NE(l.BuscarTexto("r contra pendiente, por columna"), nullptr);
}

// Slopes out of column order: the line through the points runs left to right, as a curve does,
// instead of crossing the plot back and forth column by column.
TEST_F(CeldasFase, DispersionUnidaPorPendiente) {
    LienzoGrabador l(800, 600);
    TDispositivo d = Dispositivo(&l);
    auto m = MapaZodiacal(&d);
    for (int j = 0; j < 8; ++j)
        for (int k = 0; k < 10; ++k) {
            TCeldaFase& c = m->RejillaDe(1)(j, k);
            c.Cuenta = 1;
            c.Coseno = j + 0.1 * ((3 * j) % 8) * 250.0 / 9 * (k + 0.5);  // slopes 0, 0.3, 0.6, 0.1, ...
        }
    for (const char letra : {'b', 'c'}) {
        l.Limpiar();
        TablaCorrelacionZodiacal(*m, 100, 500, 50, 400, letra);
        const auto lineas = l.Buscar("Polyline");
        ASSERT_EQ(lineas.size(), 1u) << letra;
        const std::vector<int>& a = lineas[0]->Args;
        ASSERT_EQ(a.size(), 16u) << letra;  // eight points
        for (std::size_t i = 2; i < a.size(); i += 2) EXPECT_GT(a[i], a[i - 2]) << letra << " point " << i / 2;
        EXPECT_TRUE(ComprobarTextosLegibles(l, {0, 0, 800, 600})) << letra;
    }
}

// Correlations all close to 1 still get five labels that differ.
TEST_F(CeldasFase, EtiquetasDeRangoEstrecho) {
    LienzoGrabador l(800, 600);
    TDispositivo d = Dispositivo(&l);
    auto m = MapaZodiacal(&d);
    // Every column a nearly straight line: r between about 0.999 and 1.
    for (int j = 0; j < 8; ++j)
        for (int k = 0; k < 10; ++k) {
            TCeldaFase& c = m->RejillaDe(1)(j, k);
            c.Cuenta = 1;
            c.Coseno = (j + 1) * k + ((k + j) % 3 == 0 ? 0.05 * (j + 1) : 0.0);
        }
    TablaCorrelacionZodiacal(*m, 100, 500, 50, 400, 'c');
    // Labels wider than the margin the caller leaves move the frame right instead of running left.
    ASSERT_EQ(l.Buscar("Rectangle").size(), 1u);
    const int marco = l.Buscar("Rectangle")[0]->Args[0];
    std::set<std::string> etiquetas;
    for (const auto* t : l.Buscar("TextOut"))
        if (t->Args[0] + l.TextWidth(t->Texto) <= marco) {  // the labels left of the plot
            etiquetas.insert(t->Texto);
            EXPECT_GE(t->Args[0], 100 - l.TextWidth(MargenRotulosZodiacal)) << t->Texto;
        }
    EXPECT_EQ(etiquetas.size(), 5u);
    EXPECT_GT(marco, 100);
}

// One column fitted: the ranges open to one unit either side; nothing fitted: the frame says why,
// and no point is drawn.
TEST_F(CeldasFase, DispersionConRangosVacios) {
    LienzoGrabador l(800, 600);
    TDispositivo d = Dispositivo(&l);
    auto m = MapaZodiacal(&d);
    for (int j = 1; j < 8; ++j)
        for (int k = 0; k < 10; ++k) m->RejillaDe(1)(j, k) = TCeldaFase{};
    TablaCorrelacionZodiacal(*m, 100, 500, 50, 400, 'b');
    ASSERT_EQ(l.Buscar("Ellipse").size(), 1u);
    const auto* e = l.Buscar("Ellipse")[0];
    ASSERT_EQ(l.Buscar("Rectangle").size(), 1u);
    const auto* marco = l.Buscar("Rectangle")[0];
    EXPECT_NEAR((e->Args[0] + e->Args[2]) / 2, (marco->Args[0] + marco->Args[2]) / 2, 2);  // the middle of the frame
    EXPECT_NE(l.BuscarTexto("-1.00 "), nullptr);

    l.Limpiar();
    m->RejillaDe(1)(0, 5) = TCeldaFase{};
    for (int k = 2; k < 10; ++k) m->RejillaDe(1)(0, k) = TCeldaFase{};
    TablaCorrelacionZodiacal(*m, 100, 500, 50, 400, 'c');
    EXPECT_TRUE(l.Buscar("Ellipse").empty());
    EXPECT_EQ(l.Buscar("Rectangle").size(), 1u);
    EXPECT_NE(l.BuscarTexto("sin ajuste por columna: ninguna columna con tres filas"), nullptr);
    EXPECT_TRUE(Lineas("zodcorrc.zil").empty());

    // A time axis without yearly sunspot means gives every row the abscissa 0: no column has a line,
    // and the frame names the missing means rather than plotting every column at one point.
    l.Limpiar();
    auto t = MapaZodiacal(&d);
    t->ModoY = 't';
    t->ManchasPresentes = false;
    t->MediaManchasFila.fill(0);
    TablaCorrelacionZodiacal(*t, 100, 500, 50, 400, 'b');
    EXPECT_TRUE(l.Buscar("Ellipse").empty());
    EXPECT_NE(l.BuscarTexto("sin ajuste por columna: faltan las medias anuales de manchas"), nullptr);
    EXPECT_TRUE(Lineas("zodcorrb.zil").empty());
}

TEST_F(CeldasFase, DispersionEnImagen) {
    AsegurarAplicacionQt();
    auto img = CrearLienzoImagen(900, 500, 96);
    ASSERT_TRUE(img);
    LienzoGrabadorCopia copia(*img);
    TDispositivo d = Dispositivo(&copia);
    DispositivoActual = d;
    auto m = MapaZodiacal(&d);
    TablaCorrelacionZodiacal(*m, 80, 340, 30, 430, 'b');
    TablaCorrelacionZodiacal(*m, 530, 340, 30, 430, 'c');
    ASSERT_TRUE(img->GuardarPNG(RutaA1252(kCarpetaSalida / "geomagnetic_zodcorr.png")));
    EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, 900, 500}));
}

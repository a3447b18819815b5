// The digit-ray wheel, the colour wheel and swatch grid, and the
// Neptune-Pluto polar plot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <numbers>
#include <string>
#include <vector>

#include "tests/comun/textoslegibles.h"
#include "chartdrawing/disenorueda.h"
#include "entorno_ondas.h"
#include "foundations/colores.h"
#include "sky/ruedasfiguras.h"

namespace {

using pruebas_cielo::EntornoOndas;

class RuedasFiguras : public EntornoOndas {
protected:
    // Lines drawn from a point (MoveTo then LineTo): start and end.
    std::vector<std::pair<TPunto, TPunto>> Lineas() const {
        std::vector<std::pair<TPunto, TPunto>> r;
        for (const auto* l : lienzo.Buscar("LineTo")) r.push_back({l->Desde, {l->Args[0], l->Args[1]}});
        return r;
    }
};

long double Naive(long double theta, long long veces) {
    for (long long k = 0; k < veces; ++k) {
        theta = std::fmod(10.0L * theta, 360.0L);
        if (theta < 0) theta += 360.0L;
    }
    return theta;
}

TEST(RayosPi, LosDigitosDePi) {
    const auto a = AngulosRayosPi(1);
    std::string digitos;
    for (long double t : a) digitos += static_cast<char>('0' + static_cast<int>(std::trunc(t / 36)));
    EXPECT_EQ(digitos, "3141592653589793");
    EXPECT_NEAR(static_cast<double>(a[0]), 113.09733552923255, 1e-12);
}

TEST(RayosPi, CadaRayoPorDiezHVeces) {
    struct Caso {
        double H;
        long long veces;
    };
    for (const Caso c : {Caso{0, 0}, Caso{-3, 0}, Caso{2, 2}, Caso{2.6, 3}, Caso{70, 70}, Caso{500, 500}}) {
        const auto a = AngulosRayosPi(c.H);
        for (int i = 1; i < 16; ++i)
            EXPECT_EQ(a[i], Naive(a[i - 1], c.veces)) << c.H << " ray " << i + 1;
    }
    // A huge harmonic skips the cycle the angle falls into instead of walking it.
    const auto grande = AngulosRayosPi(1e15);
    for (long double t : grande) {
        EXPECT_GE(t, 0.0L);
        EXPECT_LT(t, 360.0L);
    }
    EXPECT_EQ(AngulosRayosPi(1e6)[3], Naive(Naive(Naive(AngulosRayosPi(1e6)[0], 1000000), 1000000), 1000000));
}

TEST_F(RuedasFiguras, RuedaPiEnCajaApaisada) {
    const double divisiones = DivisionesCirculo;
    DivisionesCirculo = 7;
    for (double H : {1.0, 0.0, 2.0}) {
        ArmonicoActual = H;
        lienzo.Limpiar();
        DibujarRuedaPi("pi", 100, 50, d, 400, 800);
        EXPECT_EQ(DivisionesCirculo, 7);  // the page's base comes back
        const int cx = 100 + 400, cy = 50 + 200;
        const double L = 0.8 * 400 / 2.05;
        std::vector<std::pair<TPunto, TPunto>> rayos;
        for (const auto& l : Lineas())
            if (l.first.x == cx && l.first.y == cy) rayos.push_back(l);
        ASSERT_EQ(rayos.size(), 16u) << H;
        const auto angulos = AngulosRayosPi(H);
        for (int i = 0; i < 16; ++i) {
            const double a = static_cast<double>(angulos[i]) * std::numbers::pi / 180;
            EXPECT_NEAR(rayos[i].second.x, cx + L * std::cos(a), 1.0) << H << " " << i;
            EXPECT_NEAR(rayos[i].second.y, cy - L * std::sin(a), 1.0) << H << " " << i;
        }
        // Labels round((i - 1) H), cut to two characters, in the ray's hue.
        std::vector<std::string> etiquetas;
        for (const auto* t : lienzo.Buscar("TextOut"))
            if (t->Font.Nombre == "Arial" && t->Font.Size == 8) etiquetas.push_back(t->Texto);
        ASSERT_GE(etiquetas.size(), 16u);
        etiquetas.erase(etiquetas.begin(), etiquetas.end() - 16);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(etiquetas[i], std::to_string(static_cast<long long>(i * H)).substr(0, 2));
    }
    DivisionesCirculo = divisiones;
}

TEST_F(RuedasFiguras, RuedaCromaticaDeNueveAnillos) {
    ArmonicoActual = 1;
    DibujarRuedaCroma("chroma", 0, 0, d, 600, 900);
    const auto sectores = lienzo.Buscar("Polygon");
    ASSERT_EQ(sectores.size(), 9u * 181u);
    // (saturation, value) per ring; the sector of hue 0 of each.
    const double sv[9][2] = {{1, 1}, {0.9, 1}, {1, 0.9}, {0.8, 1}, {1, 0.8}, {0.7, 1}, {1, 0.7}, {0.6, 1}, {1, 0.6}};
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(sectores[181 * k]->Brush.Color & 0xFFFFFF, ColorHsbSinGuardar(0, sv[k][0], sv[k][1]) & 0xFFFFFF) << k;
    // Hue 0 lies left of the centre; the rings shrink inward.
    const int cx = 450, cy = 300;
    EXPECT_LT(sectores[0]->Args[0], cx);
    EXPECT_NEAR(sectores[0]->Args[1], cy, 5);
    const int exterior = cx - sectores[0]->Args[0];
    EXPECT_LE(exterior, 0.95 * 300 + 1);
    EXPECT_GT(exterior, 0.9 * 300);
    EXPECT_LT(cx - sectores[181 * 8]->Args[0], cx - sectores[181 * 7]->Args[0]);
    // Thirty-six marks and labels: 0 stands for 360 too, written once.
    std::vector<const LlamadaLienzo*> etiquetas;
    for (const auto* t : lienzo.Buscar("TextOut")) etiquetas.push_back(t);
    ASSERT_EQ(etiquetas.size(), 36u);
    EXPECT_EQ(etiquetas[0]->Texto, "0");
    EXPECT_EQ(etiquetas[35]->Texto, "350");
    EXPECT_EQ(etiquetas[9]->Texto, "90");
    EXPECT_EQ(lienzo.Contar("LineTo"), 36);
    // No ring reaches a label, and no tick runs into one.
    for (const auto* t : etiquetas) {
        const int w = lienzo.TextWidth(t->Texto), h = lienzo.TextHeight(t->Texto);
        const double dx = std::max({t->Args[0] - cx, 0, cx - (t->Args[0] + w)});
        const double dy = std::max({t->Args[1] - cy, 0, cy - (t->Args[1] + h)});
        EXPECT_GT(std::hypot(dx, dy), exterior) << t->Texto;
    }
    for (const auto* m : lienzo.Buscar("LineTo"))
        for (const auto* t : etiquetas) {
            const int w = lienzo.TextWidth(t->Texto), h = lienzo.TextHeight(t->Texto);
            for (const auto& [x, y] : {std::pair{m->Desde.x, m->Desde.y}, std::pair{m->Args[0], m->Args[1]}})
                EXPECT_FALSE(x > t->Args[0] && x < t->Args[0] + w && y > t->Args[1] && y < t->Args[1] + h)
                    << t->Texto;
        }
    EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {0, 0, 900, 600}));
}

TEST_F(RuedasFiguras, RejillaDeUnTonoPorEncimaDeUno) {
    for (double H : {1.5, 7.0}) {
        ArmonicoActual = H;
        Subarmonico = 200;
        lienzo.Limpiar();
        DibujarRuedaCroma("chroma", 10, 20, d, 410, 900);
        const auto celdas = lienzo.Buscar("Rectangle");
        ASSERT_EQ(celdas.size(), 41u * 26u) << H;
        EXPECT_EQ(lienzo.Contar("Polygon"), 0);
        const double q = 205 / 20.5;  // the smaller side
        EXPECT_EQ(celdas[0]->Args, (std::vector<int>{10, 20, 10 + static_cast<int>(std::nearbyint(0.95 * q)),
                                                     20 + static_cast<int>(std::nearbyint(0.95 * q))}));
        // Column 40, row 0: full saturation and value; saturation grows right, value falls down.
        EXPECT_EQ(celdas[40 * 26]->Brush.Color & 0xFFFFFF, ColorHsbSinGuardar(200, 1, 1) & 0xFFFFFF);
        EXPECT_EQ(celdas[40 * 26 + 25]->Brush.Color & 0xFFFFFF, ColorHsbSinGuardar(200, 1, 1 - 25 / 40.0) & 0xFFFFFF);
        EXPECT_EQ(celdas[0]->Brush.Color & 0xFFFFFF, ColorHsbSinGuardar(200, 0, 1) & 0xFFFFFF);
    }
}

TEST_F(RuedasFiguras, NeptunoYPlutonDuranteDoscientosCincuentaYUnAnios) {
    Subarmonico = 1;
    DibujarPlutonNeptuno("neptun", 0, 0, d, 800, 800);
    // 72 marks (each broken where a year label stands on it) and 36 mark
    // labels in blue; the year labels in red, every fifth year where it has room.
    std::vector<int> direcciones;
    for (const auto& l : lienzo.Buscar("LineTo"))
        if ((l->Pen.Color & 0xFFFFFF) == RGB(0, 0, 255)) {
            const double a = std::atan2(l->Args[1] - l->Desde.y, l->Args[0] - l->Desde.x) * 180 / std::numbers::pi;
            const int d = (int(std::lround(a / 5)) * 5 + 360) % 360;
            if (std::find(direcciones.begin(), direcciones.end(), d) == direcciones.end()) direcciones.push_back(d);
        }
    EXPECT_EQ(direcciones.size(), 72u);
    std::vector<std::string> marcas, anios;
    for (const auto* t : lienzo.Buscar("TextOut")) {
        const bool numero = t->Texto.find_first_not_of("0123456789") == std::string::npos;
        if ((t->Font.Color & 0xFFFFFF) == RGB(0, 0, 255) && t->Font.Nombre == "Arial" && numero)
            marcas.push_back(t->Texto);
        if ((t->Font.Color & 0xFFFFFF) == RGB(255, 0, 0) && t->Font.Nombre == "Arial") anios.push_back(t->Texto);
    }
    EXPECT_EQ(marcas.size(), 36u);
    // The caption names the bodies, the years and the rim's distance.
    EXPECT_NE(lienzo.BuscarTexto("Neptuno y Plut\xF3n, 1-251: longitud y distancia a la Tierra"), nullptr);
    EXPECT_NE(lienzo.BuscarTexto("borde: 8400 millones de km"), nullptr);
    ASSERT_LE(anios.size(), 51u);
    EXPECT_GE(anios.size(), 40u);
    EXPECT_EQ(anios.front(), "1");
    EXPECT_EQ(anios[1], "6");
    for (const std::string& a : anios) EXPECT_EQ(std::stoi(a) % 5, 1) << a;
    // Pluto's track comes round again after 248 years: no year and no glyph is written over another.
    EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {0, 0, 800, 800}));
    // The shared work chart is left at the last year.
    EXPECT_DOUBLE_EQ(EfemeridesTransitos->Dia, FechaANumeroDia(251, 1, 1, 0, 0, 0));
}

// The year labels stand on the wheel's spokes: each spoke stops short of
// every year, a quarter of its letters' height from it, at any start year.
TEST_F(RuedasFiguras, LosAniosQuedanLibresDeLosRadios) {
    for (const int inicio : {1, 1800, 1950}) {
        SCOPED_TRACE(inicio);
        lienzo.Llamadas.clear();
        Subarmonico = inicio;
        DibujarPlutonNeptuno("neptun", 0, 0, d, 800, 800);
        std::vector<std::pair<TPunto, TPunto>> radios;
        for (const auto& l : lienzo.Buscar("LineTo"))
            if ((l->Pen.Color & 0xFFFFFF) == RGB(0, 0, 255)) radios.push_back({l->Desde, {l->Args[0], l->Args[1]}});
        ASSERT_GE(radios.size(), 72u);
        int anios = 0, tocados = 0;
        for (const auto* t : lienzo.Buscar("TextOut")) {
            if ((t->Font.Color & 0xFFFFFF) != RGB(255, 0, 0)) continue;
            ++anios;
            lienzo.Font = t->Font;
            const int w = lienzo.TextWidth(t->Texto), h = lienzo.TextHeight(t->Texto);
            const int hueco = h / 4;
            const double x1 = t->Args[0] - hueco, y1 = t->Args[1] - hueco, x2 = t->Args[0] + w + hueco,
                         y2 = t->Args[1] + h + hueco;
            for (const auto& [a, b] : radios) {
                // The spoke sampled along its length, a point every half pixel.
                const int n = 2 * int(std::hypot(b.x - a.x, b.y - a.y)) + 1;
                bool cruza = false;
                for (int k = 0; k <= n && !cruza; ++k) {
                    const double x = a.x + (b.x - a.x) * double(k) / n, y = a.y + (b.y - a.y) * double(k) / n;
                    cruza = x > x1 && x < x2 && y > y1 && y < y2;
                }
                if (cruza && ++tocados <= 8)
                    ADD_FAILURE() << "a spoke from " << a.x << "," << a.y << " to " << b.x << "," << b.y
                                  << " runs into the year " << t->Texto << " at " << t->Args[0] << "," << t->Args[1];
            }
        }
        EXPECT_GE(anios, 40);
        EXPECT_EQ(tocados, 0);
    }
}

// Pluto's geocentric distance reaches about 7.5e9 km near its aphelion of
// 1866 (and again after 2045): the plot's scale keeps it and its year labels
// inside the rim, the rim standing for 8.4e9 km.
TEST_F(RuedasFiguras, PlutonDentroDelBordeEnSuAfelio) {
    Subarmonico = 1800;
    DibujarPlutonNeptuno("neptun", 0, 0, d, 800, 800);
    // The rim, under the heading lines.
    const LlamadaLienzo* borde = lienzo.Primera("Ellipse");
    ASSERT_NE(borde, nullptr);
    const int cx = (borde->Args[0] + borde->Args[2]) / 2, cy = (borde->Args[1] + borde->Args[3]) / 2;
    const int R = (borde->Args[2] - borde->Args[0]) / 2 + 1;
    for (const char* t : {"borde: 8400 millones de km", "Neptuno: pista casi circular"}) {
        const LlamadaLienzo* c = nullptr;
        for (const auto* x : lienzo.Buscar("TextOut"))
            if (x->Texto.rfind(t, 0) == 0) c = x;
        ASSERT_NE(c, nullptr) << t;
        EXPECT_LE(c->Args[1] + lienzo.AlturaFuente(c->Font), borde->Args[1]) << t;
    }
    double mayor = 0;
    int k = 0;
    const auto& llamadas = lienzo.Llamadas;
    for (std::size_t i = 0; i + 1 < llamadas.size(); ++i) {
        const LlamadaLienzo& l = llamadas[i];
        if (l.Op != "LineTo" || (l.Pen.Color & 0xFFFFFF) != RGB(255, 0, 0)) continue;
        // A leader, then its year: the point at radius R * distance / 8.4e9.
        ASSERT_EQ(llamadas[i + 1].Op, "TextOut");
        const int ano = std::stoi(llamadas[i + 1].Texto);
        EXPECT_EQ(ano % 5, 0) << ano;
        const double r = std::hypot(l.Desde.x - cx, l.Desde.y - cy);
        mayor = std::max(mayor, r);
        TCarta c;
        c.FijarFecha(FechaANumeroDia(ano, 1, 1, 0, 0, 0));
        TPosicion p;
        c.PosicionConCodigo(OpcionesCarta, "p", p);
        EXPECT_NEAR(r, R * p.Distancia / 8.4e9, 1.5) << ano;
        const double fin = std::hypot(l.Args[0] - cx, l.Args[1] - cy);  // the label's leader
        EXPECT_LT(fin, 0.95 * R) << ano;
        ++k;
    }
    EXPECT_GE(k, 40);
    EXPECT_LE(k, 51);
    EXPECT_GT(mayor, 0.85 * R);  // the aphelion nearly fills the plot
    EXPECT_LT(mayor, 0.92 * R);
    EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {0, 0, 800, 800}, Holguras{{}, {}, 1, false}));
    EXPECT_DOUBLE_EQ(EfemeridesTransitos->Dia, FechaANumeroDia(2050, 1, 1, 0, 0, 0));
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <numbers>

#include "tests/comun/entorno.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "geomagnetic/dialfourier.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"
#include "tests/comun/textoslegibles.h"

using namespace entorno;

namespace {

class DialFourier : public ::testing::Test {
protected:
    void SetUp() override {
        TDispositivo d;
        d.Lienzo = &lienzo_;
        d.PuntosPulgadaX = d.PuntosPulgadaY = 96;
        d.ReferenciaX = d.ReferenciaY = 96;
        d.ModoColor = 2;
        DispositivoActual = d;
        kern_.Titulo = "Estación de prueba"_cp;
        kern_.Subtitulo = "fase solar";
    }
    // 360 points at 0.5, 1.5, ... degrees.
    int Llenar(const std::function<double(double)>& f) {
        for (int k = 1; k <= 360; ++k) {
            serie_[k].X = float(k - 0.5);
            serie_[k].Y = float(f(k - 0.5));
            serie_[k].Visible = 1;
        }
        return 360;
    }
    void Dibujar(int n, double lonA = 0, double lonB = 0) {
        DibujarDialFourier(kern_, serie_, n, lonA, lonB, lienzo_, 0, 20, 400, 420);
    }
    // The dial's centre: where the first spoke starts.
    static TPunto Centro(const LienzoGrabador& l) {
        const auto lineas = l.Buscar("LineTo");
        return lineas.empty() ? TPunto{-1, -1} : lineas.front()->Desde;
    }
    // Lines drawn from the dial's centre.
    int Rayos() const {
        const TPunto c0 = Centro(lienzo_);
        int r = 0;
        for (const auto* c : lienzo_.Buscar("LineTo"))
            if (c->Desde.x == c0.x && c->Desde.y == c0.y) ++r;
        return r;
    }
    inline static const fs::path carpetaSalida_ = fs::current_path();  // the build folder
    CarpetaPropia carpeta_;
    LienzoGrabador lienzo_{1000, 1000};
    TCKern kern_;
    std::unique_ptr<TSerie> serie_ptr_ = std::make_unique<TSerie>();
    TSerie& serie_ = *serie_ptr_;
};

}  // namespace

TEST_F(DialFourier, RangoSimetrico) {
    for (int k = 1; k <= 5; ++k) serie_[k].Y = float(k);
    double mn, mx;
    RangoDialFourier(serie_, 5, mn, mx);
    EXPECT_EQ(mn, -5);
    EXPECT_EQ(mx, 5);
    serie_[6].Y = -7;
    serie_[6].Visible = 0;  // not drawn, still in the range
    RangoDialFourier(serie_, 6, mn, mx);
    EXPECT_EQ(mn, -7);
    EXPECT_EQ(mx, 7);
}

TEST_F(DialFourier, ArmonicoTresConSuFase) {
    const double a = 2.0, phi = 40.0;
    // A first harmonic widens the range so that no rose curve runs through the centre.
    const int n = Llenar([&](double t) {
        return a * std::cos((3 * t - phi) * std::numbers::pi / 180) + 1.5 * std::cos(t * std::numbers::pi / 180);
    });
    Dibujar(n);
    const auto textos = lienzo_.Textos();
    ASSERT_GT(textos.size(), 14u + 5u);
    EXPECT_EQ(textos[1], "Estación de prueba"_cp);
    double amp = 0, fase = 0;
    int k = 0;
    ASSERT_EQ(std::sscanf(textos[2 + 2].c_str(), "%d %lf %lf", &k, &amp, &fase), 3);
    EXPECT_EQ(k, 3);
    EXPECT_NEAR(amp, a, 1e-3);
    EXPECT_NEAR(fase, phi, 0.1);
    ASSERT_EQ(std::sscanf(textos[2].c_str(), "%d %lf %lf", &k, &amp, &fase), 3);
    EXPECT_NEAR(amp, 1.5, 1e-3);
    EXPECT_NEAR(std::fmod(fase + 180, 360) - 180, 0, 0.1);
    for (int j : {2, 4, 5, 6, 12}) {
        ASSERT_EQ(std::sscanf(textos[2 + j - 1].c_str(), "%d %lf", &k, &amp), 2);
        EXPECT_NEAR(amp, 0, 1e-3) << textos[2 + j - 1];
    }
    // The table's heading, the four degree labels round the rim and the key under the table,
    // whose radial scale gives the range's largest value.
    EXPECT_EQ(textos[14], "  k   amplit  fase°"_cp);
    for (const char* g : {"0°", "90°", "180°", "270°"})
        EXPECT_NE(lienzo_.BuscarTexto(Utf8A1252(g)), nullptr) << g;
    std::string clave;
    for (std::size_t i = 19; i < textos.size(); ++i) clave += textos[i] + " ";
    double mn = 0, mx = 0;
    RangoDialFourier(serie_, n, mn, mx);
    char escala[96];
    std::snprintf(escala, sizeof escala, "el azul interior +%.3f, el centro -%.3f", mx, mx);
    EXPECT_NE(clave.find(escala), std::string::npos) << clave;
    EXPECT_NE(clave.find("Hueco gris"), std::string::npos) << clave;
    // The key's last lines, on the reference marks, where the box is tall enough for them.
    const auto lineas = ClaveDialFourier(mx, 270);
    EXPECT_EQ(lineas.back(), "Disco rojo: la dirección de referencia, 270.0°; azul: su opuesta."_cp);
    // Spokes: 13 on the outer circle and on each of the 12 rose curves.
    EXPECT_EQ(Rayos(), 13 * 13);
    EXPECT_TRUE(fs::exists(carpeta_.Ruta() / "fourier.coe"));
}

TEST_F(DialFourier, MarcasDeReferenciaArribaYAbajo) {
    const int n = Llenar([](double) { return 1.0; });
    for (int k = 1; k <= n; ++k) serie_[k].Visible = 0;
    Dibujar(n, 69, 69);
    const TColor rojo = RGB(255, 0, 0), azul = RGB(0, 0, 255);
    const auto discos = lienzo_.Buscar("Ellipse");
    ASSERT_EQ(discos.size(), 2u);  // no dots for points not drawn
    const TPunto c = Centro(lienzo_);
    EXPECT_EQ(c.y, 20 + 22 + (420 - 22) / 2);  // in the middle of the room under the titles
    const int cy = c.y;
    // The dial's radius: from the centre to the rim's first point (angle 0, on the left).
    const int R = c.x - lienzo_.Buscar("MoveTo").front()->Args[0];
    ASSERT_GT(R, 100);
    for (const auto* d : discos) {
        const int y = (d->Args[1] + d->Args[3]) / 2;
        EXPECT_EQ((d->Args[0] + d->Args[2]) / 2, c.x);
        if ((d->Brush.Color & 0xFFFFFF) == rojo) EXPECT_LT(y, cy - 9 * R / 10);
        else {
            EXPECT_EQ(d->Brush.Color & 0xFFFFFF, azul);
            EXPECT_GT(y, cy + 9 * R / 10);
        }
    }
}

TEST_F(DialFourier, SerieNulaSoloTitulosYCirculos) {
    const int n = Llenar([](double) { return 0.0; });
    Dibujar(n);
    EXPECT_EQ(lienzo_.Textos().size(), 2u + 4u);  // the titles and the degree labels
    EXPECT_EQ(lienzo_.Contar("Ellipse"), 0);
    EXPECT_EQ(Rayos(), 13);
}

TEST_F(DialFourier, DialEnImagen) {
    const int n = Llenar([](double t) {
        return 3 * std::cos((3 * t - 40) * std::numbers::pi / 180) + std::cos(t * std::numbers::pi / 180) +
               0.5 * std::sin(7 * t);
    });
    AsegurarAplicacionQt();
    auto img = CrearLienzoImagen(600, 600, 96);
    TDispositivo d = DispositivoActual;
    d.Lienzo = img.get();
    DispositivoActual = d;
    LienzoGrabadorCopia copia(*img);
    DibujarDialFourier(kern_, serie_, n, 69, 12, copia, 20, 40, 560, 540);
    ASSERT_TRUE(img->GuardarPNG(RutaA1252(carpetaSalida_ / "geomagnetic_dialfourier.png")));
    EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, 600, 600}));
    // The harmonic table stands clear of the dial: every row ends left of the outer circle.
    int izquierdaDial = 1 << 30;
    for (const auto* c : copia.Buscar("LineTo")) izquierdaDial = std::min({izquierdaDial, c->Desde.x, c->Args[0]});
    const auto& llamadas = copia.Llamadas;
    int filas = 0;
    for (std::size_t i = 0; i < llamadas.size(); ++i) {
        if (llamadas[i].Op != "TextOut" || llamadas[i].Font.Nombre != "Courier New") continue;
        ++filas;
        const auto& m = copia.Medidas.at(i);
        EXPECT_LT(llamadas[i].Args[0] + m.Izquierda + m.Ancho, izquierdaDial) << llamadas[i].Texto;
        // No phase reads 360.0: the same direction is 0.0.
        EXPECT_EQ(llamadas[i].Texto.find("360.0"), std::string::npos) << llamadas[i].Texto;
    }
    EXPECT_EQ(filas, 12 + 1);  // the rows and their heading
}

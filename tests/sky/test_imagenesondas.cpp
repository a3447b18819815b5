// Pictures of the wave strip, the cards, the wheels, the Neptune-Pluto plot
// and the Pluto figure for a person to look at, in the build folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "astronomy/pluton.h"
#include "entorno_ondas.h"
#include "foundations/textofecha.h"
#include "platform/fabricalienzos.h"
#include "sky/fichasplanetas.h"
#include "sky/ondaarmonica.h"
#include "sky/ruedasfiguras.h"
#include "sky/seriepluton.h"
#include "tests/comun/textoslegibles.h"

namespace {

using pruebas_cielo::EntornoOndas;
namespace fs = std::filesystem;

class ImagenesOndas : public EntornoOndas {};

std::string Carpeta() { return fs::path(CarpetaEjecutable()).parent_path().parent_path().string(); }

// Draws a picture through a recording copy and checks the figure's texts
// and marks for readability over the whole picture.
template <class F>
void Imagen(const std::string& nombre, int ancho, int alto, F dibujar, const Holguras& holguras = {}) {
    auto imagen = CrearLienzoImagen(ancho, alto, 96);
    ASSERT_NE(imagen, nullptr);
    LienzoGrabadorCopia copia(*imagen);
    TDispositivo d;
    PrepararDispositivoMapaBits(d, *imagen, ancho, alto, 96);
    d.Lienzo = &copia;
    d.ModoColor = 2;
    dibujar(d);
    EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, ancho, alto}, holguras)) << nombre;
    EXPECT_TRUE(imagen->GuardarPNG(Carpeta() + "/" + nombre));
}

std::string TablaPluton() {
    static const char* meses[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string t;
    for (double dia = FechaANumeroDia(1900, 1, 1, 0, 0, 0); dia <= FechaANumeroDia(2000, 1, 1, 0, 0, 0); dia += 10) {
        double xs, ys, X, Y, Z;
        PosicionPluton(dia, xs, ys, X, Y, Z);
        const double r = std::sqrt(X * X + Y * Y + Z * Z);
        double lon = std::atan2(Y, X) * 180 / std::numbers::pi;
        if (lon < 0) lon += 360;
        std::int32_t a, m, dd, h, mi, s;
        NumeroDiaAFecha(dia + 1e-6, a, m, dd, h, mi, s);
        std::string l(80, ' ');
        char b[40];
        std::snprintf(b, sizeof b, " %04d-%s-%02d 00:00 *", a, meses[m - 1], dd);
        l.replace(0, std::string(b).size(), b);
        std::snprintf(b, sizeof b, "%8.4f", lon);
        l.replace(47, 8, b);
        std::snprintf(b, sizeof b, "%8.4f", std::asin(Z / r) * 180 / std::numbers::pi);
        l.replace(56, 8, b);
        std::snprintf(b, sizeof b, "%13.9f", r);
        l.replace(65, 13, b);
        t += l + "\r\n";
    }
    return t;
}

TEST_F(ImagenesOndas, Dibujos) {
    AsegurarAplicacionQt();
    std::vector<TPuntoOnda> puntos;
    for (const char* c : {"e", "l", "h", "v", "m", "j", "s", "a"}) puntos.push_back({c, ValorDePunto(carta, c)});
    DominiosArmonicos = "elhvmjs";
    Subarmonico = 3;
    Imagen("onda_armonica.png", 900, 300, [&](TDispositivo& dd) {
        DibujarTubo(puntos, 0.75 * 1.5, 0.75 * 1.5, 280, 880, 10, 10, carta, dd);
    });
    Subarmonico = 1;
    Escribir("alpher_a.txt", "lvb,ternura\r\nlvb,dulzura\r\nsmm,dureza\r\nehm,prisa mental\r\nlsb,constancia\r\n");
    // The symbol face's cells are taller than the glyphs it draws: stacked glyphs of
    // "Acaeceres por" and the Sun under "(facultad)" overlap as cells, not as ink.
    Imagen(
        "fichas_planetas.png", 1100, 1000,
        [&](TDispositivo& dd) { DibujarFichasPlanetas(carta, "interpre/8/8/1/2/1/1/3", 20, 60, 1060, 920, dd); },
        Holguras{{}, {}, 1, false});
    ArmonicoActual = 1;
    Imagen("rueda_pi.png", 700, 600, [&](TDispositivo& dd) { DibujarRuedaPi("pi", 10, 10, dd, 580, 680); });
    // "360" is written on "0", as the wheel closes.
    Imagen("rueda_croma.png", 700, 700, [&](TDispositivo& dd) { DibujarRuedaCroma("chroma", 0, 0, dd, 700, 700); },
           Holguras{{"360"}});
    ArmonicoActual = 2;
    Subarmonico = 200;
    Imagen("rejilla_croma.png", 700, 500, [&](TDispositivo& dd) { DibujarRuedaCroma("chroma", 10, 10, dd, 680, 680); });
    ArmonicoActual = 1;
    Subarmonico = 1850;
    // 1850-2100: Pluto is farthest (beyond 7e9 km) before 1925 and after 2045; every glyph, year and
    // label stays on the page. The glyphs of 250 years crowd each other: overlaps are not checked.
    const Holguras nube{{}, {}, 1, false};
    Imagen("neptuno_pluton.png", 800, 800, [&](TDispositivo& dd) { DibujarPlutonNeptuno("neptun", 0, 0, dd, 800, 800); },
           nube);
    Subarmonico = 3;
    Escribir("pluton.txe", TablaPluton());
    for (double H : {1.0, 5.0}) {
        ArmonicoActual = H;
        Imagen("pluton_" + std::to_string(static_cast<int>(H)) + ".png", 1400, 900,
               [&](TDispositivo& dd) { AjustarSeriePluton("pluton", 20, 20, dd, 860, 1360); });
    }
}

}  // namespace

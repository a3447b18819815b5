// A page archived as a black-and-white file ("¿Desea el Archivo en Color?"
// answered "No"): a filled element keeps its shades as dot densities. Drawn
// in black and white, the density map of random charts came out as a solid
// black square with a black key bar from 0 % to 100 %.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "entorno_programa.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/registronatal.h"
#include "foundations/textoopciones.h"
#include "platform/lienzo_grabador.h"
#include "platform/mapabits.h"
#include "platform/texto1252.h"
#include "shell/archivobmp.h"
#include "shell/principal.h"

using namespace prueba_programa;

namespace {

constexpr int kLado = 1500;

class ArchivoBlancoNegro : public EntornoPrograma {
protected:
    void SetUp() override {
        EntornoPrograma::SetUp();
        if (HasFatalFailure()) return;
        FichaDePrueba();
    }
    void TearDown() override {
        ModoColorArchivo = 1;
        EntornoPrograma::TearDown();
    }
};

// Share of black pixels of a 1-bit picture inside a rectangle.
double Negro(const QImage& img, const TRect& r) {
    int negros = 0, todos = 0;
    for (int y = std::max(0, r.Top); y < std::min(img.height(), r.Bottom); ++y)
        for (int x = std::max(0, r.Left); x < std::min(img.width(), r.Right); ++x) {
            negros += qGray(img.pixel(x, y)) < 128;
            ++todos;
        }
    return todos ? double(negros) / todos : 0;
}

}  // namespace

// The density map of random charts in a 1-bit file: the map and its key bar
// as dot densities, each key swatch with the black share its colour's
// brightness gives, the labels black.
TEST_F(ArchivoBlancoNegro, MapaDeDensidadConSusTonos) {
    DisenoActual = {"tabla=1,1", "carta=1,1,1,1,WAV"};
    TituloDisenoActual = "Prueba";

    // Where the key's swatches and the map's cells fall, and their colours:
    // the same page recorded in colour.
    LienzoGrabador colores(kLado, kLado, 150);
    ModoColorArchivo = 2;
    VaciarParametros();
    LeerFichaDeFormulario(*RegistroActual);
    DibujarPagina(colores, kLado, kLado);
    std::map<int, int> porColumna;  // the key bar: the column most FillRects start at
    for (const LlamadaLienzo* f : colores.Buscar("FillRect")) ++porColumna[f->Args[0]];
    const int xClave =
        std::max_element(porColumna.begin(), porColumna.end(), [](auto& a, auto& b) { return a.second < b.second; })
            ->first;
    std::vector<std::pair<TRect, TColor>> clave;
    TRect mapa{kLado, kLado, 0, 0};
    for (const LlamadaLienzo* f : colores.Buscar("FillRect")) {
        const TRect r{f->Args[0], f->Args[1], f->Args[2], f->Args[3]};
        if (r.Right - r.Left >= kLado / 2) continue;  // the page's white ground
        if (r.Left == xClave) {
            clave.push_back({r, f->Brush.Color & 0xFFFFFF});
        } else {
            mapa = {std::min(mapa.Left, r.Left), std::min(mapa.Top, r.Top), std::max(mapa.Right, r.Right),
                    std::max(mapa.Bottom, r.Bottom)};
        }
    }
    ASSERT_EQ(clave.size(), 30u);
    ASSERT_LT(mapa.Left, mapa.Right);

    ModoColorArchivo = 1;
    const fs::path bmp = trabajo / "densidad_bn.BMP";
    VaciarParametros();
    LeerFichaDeFormulario(*RegistroActual);
    ArchivarDibujoBMP(RutaA1252(bmp), kLado, kLado, 150);
    QImage img;
    ASSERT_TRUE(img.load(QString::fromStdString(bmp.string())));
    ASSERT_EQ(img.depth(), 1);
    img.save(QString::fromStdString((CarpetaConstruccion() / "archivo_bn_densidad.png").string()));

    // Not a solid black square: the cells keep their light and dark bands.
    const double enMapa = Negro(img, mapa);
    EXPECT_GT(enMapa, 0.05);
    EXPECT_LT(enMapa, 0.7);

    // Each swatch, inside its outline, as dark as its colour.
    double menor = 1, mayor = 0;
    for (const auto& [r, c] : clave) {
        const TRect dentro{r.Left + 2, r.Top + 1, r.Right - 2, r.Bottom - 1};
        if (dentro.Bottom - dentro.Top < 4) continue;
        const double n = Negro(img, dentro);
        EXPECT_NEAR(n, 1 - BrilloDe(c) / 255.0, 0.15) << ColorATexto(c);
        menor = std::min(menor, n);
        mayor = std::max(mayor, n);
    }
    EXPECT_GT(mayor - menor, 0.3) << "the key's swatches cannot be told apart";
    // The key's labels are written in black.
    const LlamadaLienzo* cien = colores.BuscarTexto("100 %");
    ASSERT_NE(cien, nullptr);
    EXPECT_GT(Negro(img, {cien->Args[0], cien->Args[1], cien->Args[0] + 20, cien->Args[1] + 12}), 0.1);
}

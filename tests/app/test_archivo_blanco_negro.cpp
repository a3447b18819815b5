// A page archived as a black-and-white file ("¿Desea el Archivo en Color?"
// answered "No"): a filled element keeps its shades as dot densities. Drawn
// in black and white, the density map of random charts came out as a solid
// black square with a black key bar from 0 % to 100 %.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <string>
#include <vector>

#include "entorno_programa.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/registronatal.h"
#include "foundations/textoopciones.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "platform/mapabits.h"
#include "platform/texto1252.h"
#include "shell/archivobmp.h"
#include "shell/principal.h"
#include "tests/comun/textoslegibles.h"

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

// Picture archivo_bn_densidad.png: the density map of random charts archived as a 1-bit file, its shades and
// key as dot densities.
// The density map of random charts in a 1-bit file: the map and its key bar
// as dot densities, each key swatch with the black share its colour's
// brightness gives, the labels black.
TEST_F(ArchivoBlancoNegro, MapaDeDensidadConSusTonos) {
    DisenoActual = {"tabla=1,1", "carta=1,1,1,1,WAV"};
    TituloDisenoActual = "Prueba";

    // Where the key's swatches and the map's cells fall, and their colours:
    // the same page recorded in colour.
    auto imagen = CrearLienzoImagen(kLado, kLado, 150);
    ASSERT_NE(imagen, nullptr);
    LienzoGrabadorCopia colores(*imagen);
    ModoColorArchivo = 2;
    VaciarParametros();
    LeerFichaDeFormulario(*RegistroActual);
    DibujarPagina(colores, kLado, kLado);
    // The key's swatches are the fills between its heading "densidad" and its label "100 %".
    std::vector<std::pair<TRect, TColor>> clave;
    TRect mapa{kLado, kLado, 0, 0};
    int parte = 0;  // 0 before the key, 1 in it, 2 after it
    for (const LlamadaLienzo& c : colores.Llamadas) {
        if (c.Op == "TextOut" && c.Texto == "densidad") parte = 1;
        if (c.Op == "TextOut" && c.Texto == "100 %") parte = 2;
        if (c.Op != "FillRect") continue;
        const TRect r{c.Args[0], c.Args[1], c.Args[2], c.Args[3]};
        // The colour as painted (the palette gives the nearest of its colours).
        if (parte == 1) clave.push_back({r, imagen->GetPixel((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2) & 0xFFFFFF});
        if (parte == 2)
            mapa = {std::min(mapa.Left, r.Left), std::min(mapa.Top, r.Top), std::max(mapa.Right, r.Right),
                    std::max(mapa.Bottom, r.Bottom)};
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

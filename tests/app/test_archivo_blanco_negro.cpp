// A page archived as a black-and-white file ("¿Desea el Archivo en Color?"
// answered "No"): a filled element keeps its shades as dot densities. Drawn
// in black and white, the density map of random charts came out as a solid
// black square with a black key bar from 0 % to 100 %; dithered by the
// brightness of its colours, whose bands go pale and dark in turn, its densest
// core came out nearly as white as the paper.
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
#include "foundations/utilidades.h"
#include "platform/aleatorio.h"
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

// Picture archivo_bn_densidad.png: the density map of random charts archived as a 1-bit file, its bands and
// key as dot densities that darken with the density (the key from few dots at 0 % to nearly black at 100 %).
// The density map of random charts in a 1-bit file: the map and its key bar
// as dot densities that grow with the density, whatever the brightness of
// the band colours; the cells as dark as their key swatch; the labels black.
TEST_F(ArchivoBlancoNegro, MapaDeDensidadConSusTonos) {
    DisenoActual = {"tabla=1,1", "carta=1,1,1,1,WAV"};
    TituloDisenoActual = "Prueba";

    // Where the key's swatches and the map's cells fall, and their colours:
    // the same page recorded in colour, drawn as the archive draws a page of that side.
    auto imagen = CrearLienzoImagen(kLado, kLado, 96);
    ASSERT_NE(imagen, nullptr);
    LienzoGrabadorCopia colores(*imagen);
    // The same random charts for both pictures.
    FijarSemilla(1959);
    ModoColorArchivo = 2;
    VaciarParametros();
    LeerFichaDeFormulario(*RegistroActual);
    {
        TDispositivo d;
        PrepararDispositivoMapaBits(d, colores, kLado, kLado, PuntosPulgadaPaginaArchivada(kLado, kLado));
        ConservarDispositivo vigente(d);
        DibujarPaginaActual();
    }
    // The key's swatches are the fills between its heading "densidad" and its label "100 %".
    std::vector<std::pair<TRect, TColor>> clave, mapaCeldas;
    TRect mapa{kLado, kLado, 0, 0};
    int parte = 0;  // 0 before the key, 1 in it, 2 after it
    for (const LlamadaLienzo& c : colores.Llamadas) {
        if (c.Op == "TextOut" && c.Texto == "densidad") parte = 1;
        if (c.Op == "TextOut" && c.Texto == "100 %") parte = 2;
        if (c.Op != "FillRect") continue;
        const TRect r{c.Args[0], c.Args[1], c.Args[2], c.Args[3]};
        // The colour as painted (the palette gives the nearest of its colours).
        if (parte == 1) clave.push_back({r, imagen->GetPixel((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2) & 0xFFFFFF});
        if (parte == 2) {
            mapa = {std::min(mapa.Left, r.Left), std::min(mapa.Top, r.Top), std::max(mapa.Right, r.Right),
                    std::max(mapa.Bottom, r.Bottom)};
            mapaCeldas.push_back({r, c.Brush.Color & 0xFFFFFF});
        }
    }
    ASSERT_EQ(clave.size(), 30u);
    ASSERT_LT(mapa.Left, mapa.Right);

    // The archive draws the sample of the screen's last draw.
    SemillaPagina = 1959;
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

    // The key runs from 100 % at the top to 0 % at the bottom: each swatch,
    // inside its outline, at least as dark as the one below it (its thirty
    // swatches fall in six bands of one colour each, and one colour's dots
    // may land a little differently on the next swatch) and darker than the
    // one five below, in the next band; the top one nearly black and the
    // bottom one light.
    std::vector<double> tonos;
    std::map<TColor, double> tonoDe;
    for (const auto& [r, c] : clave) {
        const TRect dentro{r.Left + 2, r.Top + 1, r.Right - 2, r.Bottom - 1};
        ASSERT_GE(dentro.Bottom - dentro.Top, 4);
        tonos.push_back(Negro(img, dentro));
        tonoDe.try_emplace(c, tonos.back());
    }
    for (std::size_t k = 1; k < tonos.size(); ++k) {
        EXPECT_GE(tonos[k - 1], tonos[k] - 0.04) << "swatches " << k - 1 << " and " << k << " of the key";
        if (k >= 5) {
            EXPECT_GT(tonos[k - 5], tonos[k]) << "swatches " << k - 5 << " and " << k << " of the key";
        }
    }
    EXPECT_GT(tonos.front(), 0.8);
    EXPECT_LT(tonos.back(), 0.25);

    // The map's cells as dark as the swatch of their colour (cells of the
    // densest band as dark as the top of the key): the black share of all the
    // cells of a colour, inside their outlines, against the swatch's.
    std::map<TColor, std::pair<long long, long long>> celdas;  // colour: black pixels, pixels
    for (const auto& [r, c] : mapaCeldas) {
        if (!tonoDe.count(c)) continue;
        for (int y = r.Top + 1; y < r.Bottom - 1; ++y)
            for (int x = r.Left + 1; x < r.Right - 1; ++x) {
                celdas[c].first += qGray(img.pixel(x, y)) < 128;
                ++celdas[c].second;
            }
    }
    int comparadas = 0;
    for (const auto& [c, cuenta] : celdas) {
        if (cuenta.second < 64) continue;
        EXPECT_NEAR(double(cuenta.first) / cuenta.second, tonoDe[c], 0.12) << ColorATexto(c);
        ++comparadas;
    }
    EXPECT_GE(comparadas, 3);
    // The key's labels are written in black.
    const LlamadaLienzo* cien = colores.BuscarTexto("100 %");
    ASSERT_NE(cien, nullptr);
    EXPECT_GT(Negro(img, {cien->Args[0], cien->Args[1], cien->Args[0] + 20, cien->Args[1] + 12}), 0.1);
}

// The Families plate drawn in black and white (a printer or screen in black
// and white): its red count boxes turn white with a black outline, and the
// counts written white over them were lost, their opaque cells cutting the
// outlines. Every number inside the grid is black, on no background of its own but white where its box
// is narrower than the number (the box's sides would strike its digits).
TEST_F(ArchivoBlancoNegro, FamiliasConSusCuentasEnNegro) {
    DisenoActual = {"tabla=1,1", "ondaarm=12", "correlat=Families,1,1,1,1"};
    TituloDisenoActual = "Prueba";
    ModoColorArchivo = 1;
    LienzoGrabador g(1000, 1000, 96);
    VaciarParametros();
    LeerFichaDeFormulario(*RegistroActual);
    DibujarPagina(g, 1000, 1000);
    int numeros = 0;
    for (const LlamadaLienzo& c : g.Llamadas) {
        if (c.Op != "TextOut" || Recortar(c.Texto).empty() ||
            Recortar(c.Texto).find_first_not_of("0123456789") != std::string::npos)
            continue;
        ++numeros;
        EXPECT_EQ(c.Font.Color & 0xFFFFFF, 0u) << c.Texto << " at " << c.Args[0] << "," << c.Args[1];
        if (c.Fondo == ModoFondo::Opaco)
            EXPECT_EQ(c.Brush.Color & 0xFFFFFF, 0xFFFFFFu) << c.Texto << " at " << c.Args[0] << "," << c.Args[1];
    }
    EXPECT_GT(numeros, 30);  // the row and column numbers, and the counts
}

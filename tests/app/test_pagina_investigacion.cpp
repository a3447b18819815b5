// A page of research keywords with the program wired as the executable
// wires it: the harmogram of a model file in the working folder, the colour
// grid, the orb table, a directed wheel and the globe, each drawn in its
// cell. Saved as a PNG for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "entorno_programa.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "foundations/utilidades.h"
#include "harmonics/modelo.h"
#include "platform/fuentes.h"
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"
#include "shell/interprete.h"
#include "shell/principal.h"
#include "shell/recalculo.h"
#include "solarterrestrial/seriesgeofisicas.h"
#include "tests/comun/textoslegibles.h"

using namespace prueba_programa;

class PaginaInvestigacion : public EntornoPrograma {
protected:
    void SetUp() override {
        EntornoPrograma::SetUp();
        if (HasFatalFailure()) return;
        FichaDePrueba("15/6/1980", "6", "0:00");
        TTablaModelo t;
        const std::string comentario = IniciarModeloArmonograma(t);
        GuardarModeloArmonograma(comentario, t, (trabajo / "7natal.dhq").string());
        DisenoActual = {"tabla=3,2", "harmograma=7natal.dhq,2,1,1,1", "chroma=1,1,1,3", "edad=30;gauss=1,1,2,1",
                        "direccion=1,1,2,2", "esfera=1,1,2,3"};
        TituloDisenoActual = "Investigacion";
    }
};

// Picture pagina_investigacion.png: a research page of 1200 x 800, the harmogram of "7natal.dhq" over two
// cells, the chroma grid, the Gauss table, a directed wheel and the globe.
TEST_F(PaginaInvestigacion, HarmogramaEnSuCeldaYPaginaEnPNG) {
    LienzoGrabador lienzo(1200, 800, 96);
    DibujarPagina(lienzo, 1200, 800);
    // The harmogram's line labels and its curves, the hue of time "6", the
    // orb table, and the globe drawn in its cell (no notice left there).
    EXPECT_NE(lienzo.BuscarTexto(" Endorfina"), nullptr) << lienzo.Volcado().substr(0, 3000);
    EXPECT_NE(lienzo.BuscarTexto("tono 91.0\xB0"), nullptr);
    EXPECT_NE(lienzo.BuscarTexto("      1  3643.00000"), nullptr);
    EXPECT_EQ(lienzo.BuscarTexto("esfera: no disponible todavía"_cp), nullptr);
    // The directed wheel's caption, wider than its cell of a third of the page, is broken at its
    // words: every line within the cell, the words all there and in order, the lines one under the
    // other above the wheel. In one line it ran 100 pixels over the globe's cell.
    const std::string leyenda = "365.242 s / 30.000 (días/año s: simbólica / años)"_cp;
    const auto& ll = lienzo.Llamadas;
    std::size_t i = 0;
    while (i < ll.size() && !(ll[i].Op == "TextOut" && ll[i].Texto.starts_with("365.242 s"))) ++i;
    ASSERT_LT(i, ll.size());
    std::string unida;
    int lineas = 0, yAnterior = 0;
    for (; i < ll.size() && ll[i].Op == "TextOut" && unida.size() < leyenda.size(); ++i, ++lineas) {
        const std::string& r = ll[i].Texto;
        EXPECT_GE(ll[i].Args[0], 400) << r;
        EXPECT_LE(ll[i].Args[0] + lienzo.TextWidth(r), 800) << r;
        EXPECT_GT(ll[i].Args[1], yAnterior) << r;
        yAnterior = ll[i].Args[1] + lienzo.TextHeight(r) - 1;
        unida += (unida.empty() ? "" : " ") + r;
    }
    EXPECT_EQ(unida, leyenda);
    EXPECT_GE(lineas, 2);
    EXPECT_EQ(lienzo.BuscarTexto(leyenda), nullptr);
    EXPECT_EQ(fs::path(RutaDe1252(ModeloArmonogramaPagina)).filename(), "7natal.dhq");
    // The directed wheel's degrees ("17º" bold, then "32'") in its cell of a third of the page read at
    // 9 pixels, as the wheel's other texts; at the ring's own scale they stood 5 pixels high.
    int grados = 0;
    for (const LlamadaLienzo* t : lienzo.Buscar("TextOut")) {
        const std::string& x = t->Texto;
        const bool grado = x.size() == 3 && std::isdigit(static_cast<unsigned char>(x[0])) &&
                           std::isdigit(static_cast<unsigned char>(x[1])) && (x[2] == '\xBA' || x[2] == '\'');
        if (!grado || t->Args[0] < 400 || t->Args[0] >= 800 || t->Args[1] < 400) continue;
        ++grados;
        EXPECT_GE(lienzo.AlturaFuente(t->Font), 9) << x << " at " << t->Args[0] << "," << t->Args[1];
    }
    EXPECT_GE(grados, 2 * 14);
    // Its inner ring is too narrow for the 28 mansions' numbers at 9 pixels (they stood 4 pixels high):
    // they are left out, and the key under the design line says so.
    // (broken in two lines where the cell is narrow for it)
    std::string clave;
    const auto textos = lienzo.Buscar("TextOut");
    const std::string esperada = "anillo: mansiones lunares por longitud, sin n\xFAmeros";
    for (std::size_t k = 0; k < textos.size() && clave.empty(); ++k)
        if (textos[k]->Texto.starts_with("anillo: mansiones"))
            for (std::size_t j = k; j < textos.size() && clave.size() < esperada.size(); ++j)
                clave += (clave.empty() ? "" : " ") + textos[j]->Texto;
    EXPECT_EQ(clave, esperada);
    EXPECT_EQ(lienzo.BuscarTexto("anillo 1-28: mansiones lunares por longitud"), nullptr);
    for (const LlamadaLienzo* t : lienzo.Buscar("TextOut")) {
        const std::string& x = t->Texto;
        const bool numero = !x.empty() && x.size() <= 2 && std::isdigit(static_cast<unsigned char>(x[0])) &&
                            std::isdigit(static_cast<unsigned char>(x.back()));
        if (numero && t->Args[0] >= 400 && t->Args[0] < 800 && t->Args[1] >= 400 && lienzo.AlturaFuente(t->Font) < 9)
            ADD_FAILURE() << "a mansion's number \"" << x << "\" at " << t->Args[0] << "," << t->Args[1];
    }

    // In colour, as when the archive question is answered so.
    const auto modo = ModoColorArchivo;
    ModoColorArchivo = 2;
    auto imagen = CrearLienzoImagen(1200, 800, 96);
    ASSERT_NE(imagen, nullptr);
    LienzoGrabadorCopia copia(*imagen);
    DibujarPagina(copia, 1200, 800);
    ModoColorArchivo = modo;

    // The curves in the harmogram's own cell (two thirds of the top row, 800 x 400): each line the key
    // names, in its key's colour, is a curve of time drawn left to right across the cell, piece after
    // piece where the one before ended (or a dash's gap on), slanting pieces among them. Any other
    // strokes painted there (the frame, the axes, a wheel's or a grid's) are no curve of a line.
    int curvas = 0;
    for (const LlamadaLienzo* clave : copia.Buscar("TextOut")) {
        const std::string nombre = Recortar(clave->Texto);
        if (nombre != "Endorfina" && nombre != "Adrenalina" && nombre != "Serotonina") continue;
        SCOPED_TRACE(nombre);
        ++curvas;
        const TColor color = clave->Font.Color & 0xFFFFFF;
        int piezas = 0, inclinadas = 0, xMin = 800, xMax = 0, saltos = 0, atras = 0;
        TPunto fin{-1, -1};
        for (const LlamadaLienzo* t : copia.Buscar("LineTo")) {
            const int x1 = t->Desde.x, y1 = t->Desde.y, x2 = t->Args[0], y2 = t->Args[1];
            // The key writes the line's hue made legible on white.
            if ((ColorLegibleSobre(t->Pen.Color & 0xFFFFFF) & 0xFFFFFF) != color || std::max(x1, x2) >= 800 ||
                std::max(y1, y2) >= 400)
                continue;
            ++piezas;
            inclinadas += x1 != x2 && y1 != y2;
            atras += x2 < x1;
            if (fin.x >= 0 && std::hypot(x1 - fin.x, y1 - fin.y) > 12) ++saltos;
            fin = {x2, y2};
            xMin = std::min({xMin, x1, x2});
            xMax = std::max({xMax, x1, x2});
        }
        EXPECT_GT(piezas, 100);
        EXPECT_GT(inclinadas, piezas / 4);
        EXPECT_EQ(atras, 0) << "pieces drawn right to left";
        EXPECT_LE(saltos, 2) << "pieces that do not follow the one before";
        EXPECT_GT(xMax - xMin, 600) << xMin << ".." << xMax;
    }
    EXPECT_EQ(curvas, 3) << "the key's lines";

    // The wheel's glyphs and degree labels on the page and clear of the line under it that says the
    // aspect grid is left out (standing on white, it hid Pluto's label; Pluto itself, taken out past
    // the ring by the crowded levels, stood under it on the page's last rows); the bodies written as
    // letters read at 9 pixels (they stood 5 pixels high).
    const LlamadaLienzo* nota = nullptr;
    for (const LlamadaLienzo* t : copia.Buscar("TextOut"))
        if (t->Texto.starts_with("rejilla") && t->Args[0] >= 400 && t->Args[0] < 800) nota = t;
    ASSERT_NE(nota, nullptr) << "the line that says the grid is left out";
    // Boxes as the picture measures its letters.
    auto caja = [&](const LlamadaLienzo* t) {
        const auto& m = copia.Medidas.at(std::size_t(t - copia.Llamadas.data()));
        return TRect{t->Args[0] + m.Izquierda, t->Args[1], t->Args[0] + m.Izquierda + m.Ancho, t->Args[1] + m.Alto};
    };
    const TRect cajaNota = caja(nota);
    int letras = 0, rueda = 0;
    for (const LlamadaLienzo* t : copia.Buscar("TextOut")) {
        if (t == nota || t->Args[0] < 400 || t->Args[0] >= 800 || t->Args[1] < 440) continue;
        const std::string& x = t->Texto;
        const bool grado =
            x.size() == 3 && std::isdigit(static_cast<unsigned char>(x[0])) && (x[2] == '\xBA' || x[2] == '\'');
        const bool cuerpo = x == "mL" || x == "Li" || x == "Pr";
        if (!grado && !cuerpo && !EsCaraDeSimbolos(t->Font.Nombre)) continue;
        ++rueda;
        letras += cuerpo;
        if (cuerpo) EXPECT_GE(copia.AlturaFuente(t->Font), 9) << x;
        const TRect c = caja(t);
        EXPECT_LE(c.Bottom, 800) << "\"" << x << "\" at " << c.Left << "," << c.Top << " runs off the page";
        const bool bajo = std::min(c.Right, cajaNota.Right) > std::max(c.Left, cajaNota.Left) &&
                          std::min(c.Bottom, cajaNota.Bottom) > std::max(c.Top, cajaNota.Top);
        EXPECT_FALSE(bajo) << "\"" << x << "\" at " << c.Left << "," << c.Top << " under the note";
    }
    EXPECT_EQ(letras, 3);
    EXPECT_GT(rueda, 3 * 14);
    // Pluto by name: its glyph in the wheel's cell, on the page, and its degrees right by it, nearer
    // it than any other glyph of the wheel (taken out past the ring, it stood under the note; beside
    // the lower meridian's shaft, the shaft ran between the glyph and its degrees).
    const LlamadaLienzo* pluton = nullptr;
    std::vector<TRect> glifos;
    for (const LlamadaLienzo* t : copia.Buscar("TextOut")) {
        if (t->Args[0] < 400 || t->Args[0] >= 800 || t->Args[1] < 440 || !EsCaraDeSimbolos(t->Font.Nombre)) continue;
        if (t->Texto == GlifoDeLetraActual('p')) pluton = t;
        glifos.push_back(caja(t));
    }
    ASSERT_NE(pluton, nullptr) << "no Pluto in the wheel";
    const TRect cajaPluton = caja(pluton);
    EXPECT_LE(cajaPluton.Bottom, 800);
    const TColor colorPluton = pluton->Font.Color & 0xFFFFFF;
    const LlamadaLienzo* gradosPluton = nullptr;
    for (const LlamadaLienzo* t : copia.Buscar("TextOut"))
        if (t->Font.Negrita && t->Texto.size() == 3 && t->Texto[2] == '\xBA' && (t->Font.Color & 0xFFFFFF) == (ColorLegibleSobre(colorPluton) & 0xFFFFFF) &&
            t->Args[0] >= 400 && t->Args[0] < 800 && t->Args[1] >= 440)
            gradosPluton = t;
    ASSERT_NE(gradosPluton, nullptr) << "Pluto's degrees";
    auto distancia = [](const TRect& a, const TRect& b) {
        return std::hypot(std::max({0, a.Left - b.Right, b.Left - a.Right}), std::max({0, a.Top - b.Bottom, b.Top - a.Bottom}));
    };
    const TRect cajaGrados = caja(gradosPluton);
    const double propia = distancia(cajaGrados, cajaPluton);
    EXPECT_LT(propia, cajaPluton.Bottom - cajaPluton.Top) << "Pluto's degrees away from its glyph";
    for (const TRect& g : glifos)
        if (!(g.Left == cajaPluton.Left && g.Top == cajaPluton.Top))
            EXPECT_GT(distancia(cajaGrados, g), propia) << "Pluto's degrees as near another glyph at " << g.Left << "," << g.Top;
    // No cusp's line or angle's shaft of the wheel runs through Pluto's glyph or degrees.
    for (const LlamadaLienzo* t : copia.Buscar("LineTo")) {
        if (t->Pen.Ancho < 2 && (t->Pen.Color & 0xFFFFFF) != 0) continue;
        for (const TRect& c : {cajaPluton, cajaGrados}) {
            const TRect dentro{c.Left + 1, c.Top + 1, c.Right - 1, c.Bottom - 1};
            for (int k = 0; k <= 40; ++k) {
                const double x = t->Desde.x + (t->Args[0] - t->Desde.x) * k / 40.0;
                const double y = t->Desde.y + (t->Args[1] - t->Desde.y) * k / 40.0;
                if (x > dentro.Left && x < dentro.Right && y > dentro.Top && y < dentro.Bottom) {
                    ADD_FAILURE() << "a line from " << t->Desde.x << "," << t->Desde.y << " runs through Pluto's "
                                  << (c.Left == cajaPluton.Left ? "glyph" : "degrees");
                    break;
                }
            }
        }
    }
    EXPECT_TRUE(imagen->GuardarPNG((CarpetaConstruccion() / "pagina_investigacion.png").string()));
}

// "LocalM=:(Z)" sets the local-magnetic selector whose third character is the
// component of the station analysis (H unless a page says otherwise).
TEST_F(PaginaInvestigacion, LocalMEligeLaComponenteDeLaEstacion) {
    const std::string antes = TextoComponente;
    DisenoActual = {"LocalM=:(Z)"};
    LienzoGrabador lienzo(400, 300, 96);
    DibujarPagina(lienzo, 400, 300);
    EXPECT_EQ(TextoComponente, ":(Z)");
    EXPECT_EQ(LetraComponente(), 'Z');
    DisenoActual = {"LocalM=:(X)abcdefghijklmnop"};
    DibujarPagina(lienzo, 400, 300);
    EXPECT_EQ(TextoComponente, ":(X)abcdefgh");  // twelve characters at most
    TextoComponente = antes;
}

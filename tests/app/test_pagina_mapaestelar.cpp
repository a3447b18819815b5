// The default chart page with the star map: the program started as the
// executable starts it, a birth record in the main window, the design
// "*Carta natal" with the composition letter "*" and the backgrounds text
// asking for the planets. The page is drawn on a recording canvas (the
// stars lie in the zodiac ring) and saved as a PNG for a person to look at.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include "chartdrawing/pintorcarta.h"
#include "entorno_programa.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "platform/lienzo_grabador.h"
#include "shell/despachador.h"
#include "shell/disenos.h"
#include "shell/interprete.h"
#include "shell/principal.h"
#include "shell/recalculo.h"

using namespace prueba_programa;

class PaginaConMapaEstelar : public EntornoPrograma {
protected:
    void SetUp() override {
        EntornoPrograma::SetUp();
        if (HasFatalFailure()) return;
        FichaDePrueba();
        ASSERT_TRUE(CargarDisenoScript(0, "*Carta natal", CarpetaDatos + "dibujos.scr", 255, TituloDisenoActual,
                                       DisenoActual));
        composicion_ = ComposicionRueda;
        fondos_ = Fondos;
        ComposicionRueda = "chrndzq*";
        Fondos = "medioP";
    }
    void TearDown() override {
        ComposicionRueda = composicion_;
        Fondos = fondos_;
        EntornoPrograma::TearDown();
    }

private:
    std::string composicion_, fondos_;
};

// Picture pagina_carta_mapa_estelar.png: the natal wheel with the star map in its zodiac ring.
TEST_F(PaginaConMapaEstelar, EstrellasEnElAnilloZodiacalYPaginaEnPNG) {
    // In colour, as when the archive question is answered so.
    const auto modo = ModoColorArchivo;
    ModoColorArchivo = 2;
    LienzoGrabador lienzo(800, 800, 96);
    // The map's own calls: those its hook adds to the page.
    auto& gancho = DibujantesElemento()["DibujarMapaEstelar"];
    ASSERT_TRUE(gancho);
    const TDibujanteElemento instalado = gancho;
    std::size_t desde = 0, hasta = 0;
    gancho = [&](TElementoDibujo& e) {
        desde = lienzo.Llamadas.size();
        instalado(e);
        hasta = lienzo.Llamadas.size();
    };
    DibujarPagina(lienzo, 800);
    gancho = instalado;
    ASSERT_LT(desde, hasta);
    ASSERT_TRUE(GeometriaFigura.MapaEstelar);
    const TGeometriaFigura g = GeometriaFigura;
    ASSERT_LT(g.RadioInterior, g.RadioExterior);

    // One dark-blue base disc per star drawn, each inside the ring.
    const TColor base = ColorDeDispositivo(ColorHsb(240, 1, 0.25));
    int estrellas = 0;
    for (std::size_t i = desde; i < hasta; ++i) {
        const LlamadaLienzo* e = &lienzo.Llamadas[i];
        if (e->Op != "Ellipse" || e->Pen.Color != base) continue;
        ++estrellas;
        const double x = (e->Args[0] + e->Args[2]) / 2.0, y = (e->Args[1] + e->Args[3]) / 2.0;
        const double r = std::hypot(x - g.CentroX, y - g.CentroY);
        EXPECT_GE(r, g.RadioInterior - 1);
        EXPECT_LE(r, g.RadioExterior + 1);
    }
    EXPECT_GT(estrellas, 30);
    // The catalogue pass and the model pass left their listings.
    EXPECT_TRUE(fs::exists(trabajo / "yale.dis"));
    EXPECT_TRUE(fs::exists(trabajo / "yale.zil"));

    auto mapa = CrearLienzoImagen(800, 800, 96);
    ASSERT_NE(mapa, nullptr);
    DibujarPagina(*mapa, 800);
    ModoColorArchivo = modo;
    const fs::path png = CarpetaConstruccion() / "pagina_carta_mapa_estelar.png";
    ASSERT_TRUE(mapa->GuardarPNG(png.string()));
    QImage imagen;
    ASSERT_TRUE(imagen.load(QString::fromStdString(png.string())));
    EXPECT_EQ(imagen.size(), QSize(800, 800));
}

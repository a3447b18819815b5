// The default chart page with the star map: the program started as the
// executable starts it, a birth record in the main window, the design
// "*Carta natal" with the composition letter "*" and the backgrounds text
// asking for the planets. The page is drawn on a recording canvas (the
// stars lie in the zodiac ring) and saved as a PNG for a person to look at.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "chartdrawing/enlaces.h"
#include "chartdrawing/pintorcarta.h"
#include "entorno_programa.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "shell/despachador.h"
#include "shell/disenos.h"
#include "shell/interprete.h"
#include "shell/principal.h"
#include "shell/recalculo.h"
#include "tests/comun/cajas.h"
#include "tests/comun/textoslegibles.h"

using pruebas_cajas::SegmentoEnCaja;
using pruebas_cajas::Solapan;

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
        modo_ = ModoColorArchivo;
        ComposicionRueda = "chrndzq*";
        Fondos = "medioP";
    }
    void TearDown() override {
        ComposicionRueda = composicion_;
        Fondos = fondos_;
        ModoColorArchivo = modo_;
        EntornoPrograma::TearDown();
    }
    // The page drawn in colour (as when the archive question is answered so)
    // on `lienzo`; the star map's own calls are those from `desde` to `hasta`.
    void DibujarConMapa(LienzoGrabador& lienzo, std::size_t& desde, std::size_t& hasta) {
        ModoColorArchivo = 2;
        auto& gancho = DibujantesElemento()["DibujarMapaEstelar"];
        ASSERT_TRUE(gancho);
        const TDibujanteElemento instalado = gancho;
        gancho = [&](TElementoDibujo& e) {
            desde = lienzo.Llamadas.size();
            instalado(e);
            hasta = lienzo.Llamadas.size();
        };
        DibujarPagina(lienzo, 800);
        gancho = instalado;
    }

private:
    std::string composicion_, fondos_;
    int modo_ = 0;
};

// Picture pagina_carta_mapa_estelar.png: the natal wheel with the star map in its zodiac ring.
TEST_F(PaginaConMapaEstelar, EstrellasEnElAnilloZodiacalYPaginaEnPNG) {
    LienzoGrabador lienzo(800, 800, 96);
    std::size_t desde = 0, hasta = 0;
    DibujarConMapa(lienzo, desde, hasta);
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
    // The model pass left its statistics; the shipped catalogue's lines all
    // agree, so no empty "yale.dis" is left.
    EXPECT_FALSE(fs::exists(trabajo / "yale.dis"));
    EXPECT_TRUE(fs::exists(trabajo / "yale.zil"));

    auto mapa = CrearLienzoImagen(800, 800, 96);
    ASSERT_NE(mapa, nullptr);
    DibujarPagina(*mapa, 800);
    const fs::path png = CarpetaConstruccion() / "pagina_carta_mapa_estelar.png";
    ASSERT_TRUE(mapa->GuardarPNG(png.string()));
    QImage imagen;
    ASSERT_TRUE(imagen.load(QString::fromStdString(png.string())));
    EXPECT_EQ(imagen.size(), QSize(800, 800));
}

namespace {

// The box a recorded call inks, by the recorder's metrics; none for the pen's moves.
std::optional<TRect> Caja(const LienzoGrabador& l, const LlamadaLienzo& c) {
    const auto& a = c.Args;
    if (c.Op == "TextOut") {
        const int h = l.AlturaFuente(c.Font);
        const int w = (6 * h * static_cast<int>(c.Texto.size()) + 5) / 10;
        return TRect{a[0], a[1], a[0] + w, a[1] + h};
    }
    if (c.Op == "LineTo")
        return TRect{std::min(c.Desde.x, a[0]), std::min(c.Desde.y, a[1]), std::max(c.Desde.x, a[0]) + 1,
                     std::max(c.Desde.y, a[1]) + 1};
    if (c.Op == "Ellipse" || c.Op == "Rectangle" || c.Op == "FillRect")
        return TRect{std::min(a[0], a[2]), std::min(a[1], a[3]), std::max(a[0], a[2]), std::max(a[1], a[3])};
    if (c.Op == "Polyline" || c.Op == "Polygon" || c.Op == "Arc" || c.Op == "Pie") {
        TRect r{a[0], a[1], a[0], a[1]};
        for (std::size_t i = 0; i + 1 < a.size(); i += 2)
            r = {std::min(r.Left, a[i]), std::min(r.Top, a[i + 1]), std::max(r.Right, a[i] + 1),
                 std::max(r.Bottom, a[i + 1] + 1)};
        return r;
    }
    return std::nullopt;
}

}  // namespace

// The grey planet glyphs read clear on the chart page: each on a white box drawn over the stars and
// the wheel's strokes beneath it, its box clear of every star disc, of the wheel's sign glyphs and of
// anything drawn after it; a glyph moved off its planet's place is joined to it by a leader, and the
// key then says what the leader is.
TEST_F(PaginaConMapaEstelar, GlifosDePlanetasLegiblesSobreEstrellasYTrazos) {
    LienzoGrabador lienzo(800, 800, 96);
    std::size_t desde = 0, hasta = 0;
    DibujarConMapa(lienzo, desde, hasta);
    ASSERT_LT(desde, hasta);
    const auto& ll = lienzo.Llamadas;

    // The planets' white discs (their true places) and the star discs, all drawn by the map.
    std::vector<TPunto> lugares;
    std::vector<TRect> estrellas;
    for (std::size_t i = desde; i < hasta; ++i) {
        const LlamadaLienzo& c = ll[i];
        if (c.Op != "Ellipse") continue;
        if (c.Brush.Estilo == EstiloBrocha::Clara) continue;  // the band's edges
        const TRect r = *Caja(lienzo, c);
        if (c.Brush.Color == ColorDeDispositivo(0xFFFFFF) && c.Pen.Color == ColorDeDispositivo(0xFFFFFF))
            lugares.push_back({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
        else
            estrellas.push_back(r);
    }
    ASSERT_GT(estrellas.size(), 30u);

    std::vector<std::pair<std::size_t, TRect>> glifos;
    for (std::size_t i = desde; i < hasta; ++i)
        if (ll[i].Op == "TextOut" && ll[i].Font.Nombre == FuenteSimbolosActual() && ll[i].Font.Negrita)
            glifos.push_back({i, *Caja(lienzo, ll[i])});
    ASSERT_EQ(glifos.size(), lugares.size());
    ASSERT_GE(glifos.size(), 7u);

    bool leaders = false;
    for (const auto& [i, g] : glifos) {
        SCOPED_TRACE(ll[i].Texto);
        EXPECT_GE(lienzo.AlturaFuente(ll[i].Font), 9 * 800 / 1000);
        // On white: a solid white box under it covering its box, drawn after the stars.
        bool fondo = false;
        for (std::size_t j = desde; j < i; ++j)
            if (ll[j].Op == "FillRect" && ll[j].Brush.Estilo == EstiloBrocha::Solida &&
                ll[j].Brush.Color == ColorDeDispositivo(0xFFFFFF)) {
                const TRect r = *Caja(lienzo, ll[j]);
                fondo = fondo || (r.Left <= g.Left && r.Top <= g.Top && r.Right >= g.Right && r.Bottom >= g.Bottom);
            }
        EXPECT_TRUE(fondo);
        for (const TRect& e : estrellas) EXPECT_FALSE(Solapan(e, g)) << "a star disc";
        // Nothing drawn after it strikes it (the other glyphs' white boxes included).
        for (std::size_t j = i + 1; j < ll.size(); ++j) {
            const auto r = Caja(lienzo, ll[j]);
            if (!r) continue;
            if (ll[j].Op == "LineTo") {
                EXPECT_FALSE(SegmentoEnCaja(ll[j].Desde, {ll[j].Args[0], ll[j].Args[1]}, g));
            } else {
                EXPECT_FALSE(Solapan(*r, g)) << ll[j].Op << " " << ll[j].Texto;
            }
        }
        // No text of the wheel (its sign glyphs in the ring) under it.
        for (std::size_t j = 0; j < desde; ++j) {
            const LlamadaLienzo& t = ll[j];
            if (t.Op == "TextOut" && t.Font.Escapamiento == 0 && t.Texto.find_first_not_of(' ') != std::string::npos)
                EXPECT_FALSE(Solapan(*Caja(lienzo, t), g)) << "over \"" << t.Texto << "\"";
        }
    }
    // Every planet's place is under its glyph or joined to one by a leader that starts there and stops at
    // the glyph's edge.
    for (const TPunto& p : lugares) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        bool debajo = false, unido = false;
        for (const auto& [i, g] : glifos) {
            debajo = debajo || (p.x >= g.Left && p.x <= g.Right && p.y >= g.Top && p.y <= g.Bottom);
            for (std::size_t j = desde; j < hasta; ++j)
                if (ll[j].Op == "LineTo" && std::abs(ll[j].Desde.x - p.x) <= 1 && std::abs(ll[j].Desde.y - p.y) <= 1) {
                    const int x = ll[j].Args[0], y = ll[j].Args[1];
                    const bool borde = (x >= g.Left - 1 && x <= g.Right + 1 && y >= g.Top - 1 && y <= g.Bottom + 1);
                    unido = unido || borde;
                }
        }
        EXPECT_TRUE(debajo || unido);
        leaders = leaders || unido;
    }
    EXPECT_EQ(lienzo.BuscarTexto("raya gris: lleva un glifo apartado a su planeta") != nullptr, leaders);
}

// The research page "Carta con mapa estelar" sets its stars in the zodiac ring beside the ring of the
// lunar mansions: no star disc covers a mansion's number (one drawn over "18" hid it), on the 1000-pixel
// page and a larger one (a smaller one leaves the numbers out) and with a record of another century.
// What a number shows is read from the picture: each number written alone, turned as on the page, gives
// its inked pixels, and no star disc drawn after it may lie on any of them.
TEST_F(PaginaConMapaEstelar, NingunaEstrellaTapaLosNumerosDeLasMansiones) {
    IniciarRejillaPagina();
    ASSERT_TRUE(CargarDisenoScript(999999, "*Carta con mapa estelar", CarpetaDatos + "investigacion.scr", 255,
                                   TituloDisenoActual, DisenoActual));
    for (const char* fecha : {"15/6/1980", "1/6/1851"})
        for (const int lado : {1000, 1461}) {
            SCOPED_TRACE(testing::Message() << fecha << " " << lado);
            FichaDePrueba(fecha);
            auto imagen = CrearLienzoImagen(lado, lado, 96);
            ASSERT_NE(imagen, nullptr);
            LienzoGrabadorCopia lienzo(*imagen);
            std::size_t desde = 0, hasta = 0;
            ModoColorArchivo = 2;
            auto& gancho = DibujantesElemento()["DibujarMapaEstelar"];
            const TDibujanteElemento instalado = gancho;
            gancho = [&](TElementoDibujo& e) {
                desde = lienzo.Llamadas.size();
                instalado(e);
                hasta = lienzo.Llamadas.size();
            };
            DibujarPagina(lienzo, lado);
            gancho = instalado;
            ASSERT_LT(desde, hasta);
            const auto& ll = lienzo.Llamadas;
            // The mansions' numbers: turned numbers the wheel wrote before the map, each with the pixels
            // it inks when written alone.
            struct Numero {
                std::string texto;
                std::vector<TPunto> tinta;
            };
            std::vector<Numero> numeros;
            auto solo = CrearLienzoImagen(lado, lado, 96);
            ASSERT_NE(solo, nullptr);
            for (std::size_t i = 0; i < desde; ++i) {
                const LlamadaLienzo& t = ll[i];
                if (t.Op != "TextOut" || t.Font.Escapamiento == 0 || t.Texto.empty() ||
                    t.Texto.find_first_not_of("0123456789") != std::string::npos)
                    continue;
                solo->Brush.Estilo = EstiloBrocha::Solida;
                solo->Brush.Color = 0xFFFFFF;
                solo->FillRect({0, 0, lado, lado});
                solo->Font = t.Font;
                solo->Font.Color = 0;
                solo->Fondo = ModoFondo::Transparente;
                solo->TextOut(t.Args[0], t.Args[1], t.Texto);
                const int h = solo->TextHeight(t.Texto), m = 3 * h;
                Numero n{t.Texto, {}};
                for (int y = std::max(0, t.Args[1] - m); y < std::min(lado, t.Args[1] + m); ++y)
                    for (int x = std::max(0, t.Args[0] - m); x < std::min(lado, t.Args[0] + m); ++x)
                        if ((solo->GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF) n.tinta.push_back({x, y});
                ASSERT_FALSE(n.tinta.empty()) << t.Texto;
                numeros.push_back(std::move(n));
            }
            ASSERT_GE(numeros.size(), 28u);
            int discos = 0;
            for (std::size_t i = desde; i < hasta; ++i) {
                const LlamadaLienzo& c = ll[i];
                if (c.Op != "Ellipse" || c.Brush.Estilo == EstiloBrocha::Clara) continue;  // the band's edges
                // The planets' white discs at their true places.
                if (c.Brush.Color == ColorDeDispositivo(0xFFFFFF) && c.Pen.Color == ColorDeDispositivo(0xFFFFFF))
                    continue;
                ++discos;
                const double x = (c.Args[0] + c.Args[2] - 1) / 2.0, y = (c.Args[1] + c.Args[3] - 1) / 2.0;
                const double r = (c.Args[2] - c.Args[0]) / 2.0;
                for (const Numero& n : numeros) {
                    int tapados = 0;
                    for (const TPunto& p : n.tinta) tapados += std::hypot(p.x - x, p.y - y) <= r;
                    EXPECT_EQ(tapados, 0) << "a disc at " << x << "," << y << " (radius " << r << ") over "
                                          << tapados << " of the " << n.tinta.size() << " inked pixels of "
                                          << n.texto;
                }
            }
            EXPECT_GT(discos, 30);
            // Stars left out are said to be: the map is not read as the whole sky of the band. On this
            // page the 1980 record's ring hides five of them behind the mansions' numbers and glyphs.
            if (std::string(fecha) == "15/6/1980")
                EXPECT_NE(lienzo.BuscarTexto("(sin las que tapar\xED" "an un r\xF3tulo de los anillos)"), nullptr);
        }
}

// Every item code of the wheel-design language drawn by the painter with the
// drawers the program installs, and a picture of each of the newer items.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "astronomy/carta.h"
#include "chartdrawing/dibujantesanillos.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/espiralzodiacal.h"
#include "chartdrawing/itemsfiguras.h"
#include "chartdrawing/pintorcarta.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "platform/fabricalienzos.h"
#include "test_anillos_comun.h"
#include "tests/comun/textoslegibles.h"
#include "tests/comun/entorno.h"
#include "tests/chartdrawing/figura_comun.h"

namespace {

class ItemsRueda : public LienzoAnillos {
protected:
    void SetUp() override {
        LienzoAnillos::SetUp();
        instalados = DibujantesItems;
        ocupacion = DibujanteAnilloOcupacion;
        InstalarDibujantesAnillos();
        InstalarDibujantesFiguras();
        FijarMadrid2000(carta);
        cartas[1] = CartaFiguraDe(carta);
        periodo = PeriodoTransitos;
        ArmonicoActual = Subarmonico = 1;
        ComposicionRueda = "";
        PuntosDibujados = "elhvmjsunp";
        DominiosArmonicos = "elhvmjs";
        OpcionesCarta.Modo = ModoEcliptica;
        entorno::Escribir("PRUEBA.SYN", "e 1 1 0\n* 2 0.5 0\nlh 3 0.3 45\n");
    }
    void TearDown() override {
        DibujantesItems = instalados;
        DibujanteAnilloOcupacion = ocupacion;
        PeriodoTransitos = periodo;
        ArmonicoActual = Subarmonico = 1;
        LienzoAnillos::TearDown();
    }
    // The recorded calls of one figure.
    std::vector<LlamadaLienzo> Dibujar(const std::string& diseno) {
        g.Limpiar();
        cartas[1] = CartaFiguraDe(carta);
        DibujarFiguraCarta(diseno, "clasicos", cartas, int(cartas[1].Puntos.size()), 0.0, 1, 1, 800, 800, 0, 0,
                           dispositivo);
        return g.Llamadas;
    }
    // The test's folder (the build folder) before the working folder moves.
    std::filesystem::path anterior = std::filesystem::current_path();
    entorno::CarpetaPropia carpeta;
    TCarta carta;
    std::array<TCartaFigura, MaxCartasFigura + 1> cartas{};
    std::array<DibujanteItem, 256> instalados{};
    DibujanteItem ocupacion = nullptr;
    std::string periodo;
};

bool Iguales(const std::vector<LlamadaLienzo>& a, const std::vector<LlamadaLienzo>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Op != b[i].Op || a[i].Args != b[i].Args || a[i].Texto != b[i].Texto) return false;
    return true;
}

TEST_F(ItemsRueda, EveryItemCodeDrawsSomething) {
    // Each code is drawn after a plain division ring; it must add drawing
    // calls beyond what the figure draws without its drawer (or, for the
    // items the painter handles itself and the switches, beyond `sin`).
    struct Caso {
        const char* codigo;
        char drawer;       // the drawer that is taken away for the comparison; 0: compare with `sin`
        const char* sin;   // items of the comparison figure when drawer is 0
        double armonico = 1;
    };
    const Caso casos[] = {
        {"1", 'z', nullptr},       {"1-3", 'z', nullptr},   {"2:27", 'z', nullptr},  {"D", 'z', nullptr},
        {"O1-3", 'O', nullptr},    {"OT1-3", 'O', nullptr}, {"OJg3", 'O', nullptr},  {"O*", 'O', nullptr},
        {"C", 'C', nullptr},       {"Cc", 'C', nullptr},    {"E", 'E', nullptr},     {"V", 'V', nullptr},
        {"V2iyo", 'V', nullptr},   {"W", 'W', nullptr},     {"w", 'w', nullptr},     {"b", 'b', nullptr},
        {"b*rt", 'b', nullptr},      {"H", 'H', nullptr},     {"Xc", 'X', nullptr},    {"t", 't', nullptr},
        {"d", 'd', nullptr},       {"ds", 'd', nullptr},    {"M", 'M', nullptr},     {"G", 'G', nullptr},
        {"U", 'U', nullptr},       {"Pa", 'P', nullptr},    {"*", '*', nullptr},     {"!2", '!', nullptr},
        {"J", 'J', nullptr},       {"Jle2", 'J', nullptr},  {"SPRUEBA", 'S', nullptr},
        {"a", 0, "{b}"},           {"NR12,1", 0, "1"},      {"{b},1", 0, "1"},
        {"Dk,1", 0, "1", 3},       {"Dw,1", 0, "1", 12},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        ArmonicoActual = c.armonico;
        const std::string prefijo = "5,3p,2z/1,";
        const auto con = Dibujar(prefijo + c.codigo);
        std::vector<LlamadaLienzo> sin;
        if (c.drawer) {
            const DibujanteItem d = DibujantesItems[static_cast<unsigned char>(c.drawer)];
            ASSERT_NE(d, nullptr);
            DibujantesItems[static_cast<unsigned char>(c.drawer)] = nullptr;
            sin = Dibujar(prefijo + c.codigo);
            DibujantesItems[static_cast<unsigned char>(c.drawer)] = d;
            EXPECT_GT(con.size(), sin.size() + 2);
        } else {
            sin = Dibujar(prefijo + c.sin);
            EXPECT_FALSE(Iguales(con, sin));
        }
        ArmonicoActual = 1;
    }
}

TEST_F(ItemsRueda, OccupationRingIsReachedThroughItsLabel) {
    ASSERT_NE(DibujanteAnilloOcupacion, nullptr);
    const auto con = Dibujar("5,3p,2z/1,OJg3");
    DibujanteAnilloOcupacion = nullptr;
    const auto sin = Dibujar("5,3p,2z/1,OJg3");
    EXPECT_GT(con.size(), sin.size() + 10);
}

TEST_F(ItemsRueda, MissingSynthesisFileIsReportedOnTheFigure) {
    Dibujar("5,3p,2z/1,SNOHAY");
    EXPECT_NE(MensajeFigura.find("NOHAY.SYN"), std::string::npos);
}

// The domain rings as the outermost item of an 800-pixel figure: their
// bands, their closing circle and the points' marks outside it all stay
// inside the figure's box (they ran 6 pixels past three of its edges).
TEST_F(ItemsRueda, DomainRingsStayInsideTheFigure) {
    Subarmonico = 3;
    Dibujar("5,3p,4z/1,W");
    Subarmonico = 1;
    int formas = 0;
    for (const LlamadaLienzo& c : g.Llamadas) {
        if (c.Op != "Polygon" && c.Op != "Ellipse" && c.Op != "LineTo") continue;
        // The ascendant's arrow is the painter's pointer, allowed past the top.
        if (c.Op == "LineTo" && c.Pen.Ancho == AnchosFigura.Grueso) continue;
        const int media = c.Pen.Estilo == EstiloPluma::Clara ? 0 : c.Pen.Ancho / 2;
        std::vector<TPunto> p;
        for (std::size_t i = 0; i + 1 < c.Args.size(); i += 2) p.push_back({c.Args[i], c.Args[i + 1]});
        if (c.Op == "LineTo") p.push_back(c.Desde);
        for (const TPunto& q : p) {
            ++formas;
            EXPECT_TRUE(q.x - media >= 0 && q.x + media <= 799 && q.y - media >= 0 && q.y + media <= 799)
                << c.Op << " at " << q.x << "," << q.y << " pen " << c.Pen.Ancho;
        }
    }
    EXPECT_GT(formas, 100);
}

// One page per item, written into the build folder: pairs of points (C, and
// the long form Cc), the dial of harmonic medallions 1-24 (V) and with
// multiples, harmonic domains of each body as coloured rings (W), planetary
// hours (U), occupation of the circle (OJ), a harmonic synthesis ring (S),
// the harmonic path (b) and over a range; then the helical zodiac strip in
// styles c and f.
TEST_F(ItemsRueda, PicturesOfTheItems) {
    AsegurarAplicacionQt();
    struct Pagina {
        const char* archivo;
        const char* diseno;
        double subarmonico;
    };
    const Pagina paginas[] = {
        {"item_C_pares.png", "5,3p,4z/1,C", 1},
        {"item_Cc_pares_largo.png", "3,3p,6z/1,Cc", 1},
        {"item_V_dial.png", "2,2p,8z/1,V2inx", 1},
        {"item_V_dial_multiplos.png", "2,2p,8z/1,V1ixo", 3},
        {"item_W_dominios.png", "5,3p,4z/1,W", 3},
        {"item_U_horas.png", "5,3p,3z/1,U", 1},
        {"item_OJ_ocupacion.png", "5,3p,3z/1,OJg3", 3},
        {"item_S_sintesis.png", "5,3p,4z/1,SPRUEBA", 1},
        {"item_b_camino.png", "5,3p,2z/1,b", 1},
        {"item_b_camino_rango.png", "5,3p,2z/1,b*rt", 1},
    };
    for (const Pagina& p : paginas) {
        SCOPED_TRACE(p.archivo);
        auto imagen = CrearLienzoImagen(800, 800, 96);
        ASSERT_TRUE(imagen);
        TDispositivo d;
        PrepararDispositivoMapaBits(d, *imagen, 800, 800, 96);
        LienzoGrabadorCopia copia(*imagen);
        d.Lienzo = &copia;
        d.ModoColor = 2;
        DispositivoActual = d;
        Subarmonico = p.subarmonico;
        cartas[1] = CartaFiguraDe(carta);
        DibujarFiguraCarta(p.diseno, "clasicos", cartas, int(cartas[1].Puntos.size()), 0.0, 1, 1, 800, 800, 0, 0, d);
        Subarmonico = 1;
        // Allowed by name: the pointer tick above the wheel runs 6 px past the
        // top; the glyph fonts' boxes (not their ink) pass the edge or meet
        // (the dial pages' sign glyphs, "^" to "i", fill their zodiac sectors
        // and meet their neighbours' boxes at the corners), and the walk's
        // medallions of bodies close together overlap as the bodies do.
        static const std::map<std::string, Holguras> abiertas = {
            {"item_V_dial.png", {{"^", "_", "`", "a", "b", "c", "d", "e", "f", "g", "h", "i"}, {"LineTo"}}},
            {"item_V_dial_multiplos.png", {{"^", "_", "`", "a", "b", "c", "d", "e", "f", "g", "h", "i"}, {"LineTo"}}},
            {"item_U_horas.png", {{"U", "V", "W", "R", "_", "a"}, {"LineTo"}}},
            {"item_OJ_ocupacion.png", {{"`", "a"}, {"LineTo"}}},
            {"item_S_sintesis.png", {{"^", "_", "`", "a", "b", "c", "d", "e", "h", "i"}, {"LineTo"}}},
            {"item_b_camino.png", {{"Q", "R", "S", "T", "U", "V", "W", "f", "g"}, {"LineTo"}}},
        };
        const auto holgura = abiertas.find(p.archivo);
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, 800, 800},
                                            holgura != abiertas.end() ? holgura->second : Holguras{{}, {"LineTo"}}));
        EXPECT_TRUE(imagen->GuardarPNG((anterior / p.archivo).string()));
    }
    // The helical strip, with every item and with the arrow.
    for (const char* modo : {"c", "f"}) {
        auto imagen = CrearLienzoImagen(900, 700, 96);
        ASSERT_TRUE(imagen);
        TDispositivo d;
        PrepararDispositivoMapaBits(d, *imagen, 900, 700, 96);
        LienzoGrabadorCopia copia(*imagen);
        d.Lienzo = &copia;
        d.ModoColor = 2;
        DispositivoActual = d;
        std::vector<TPosicionItem> puntos;
        for (const TPuntoFigura& q : cartas[1].Puntos) puntos.push_back({q.Codigo, q.Longitud, q.Latitud});
        DibujarEspiralZodiacal("", modo, d, puntos, 0, 0, 900, 700);
        // Allowed by name: the body glyphs "U" and "V" at the coil's ends have
        // font boxes taller than their ink, which reach past the edge; the
        // coil's turns lie over one another, so Mercury ("S") outside one turn
        // falls on a sign of the turn beneath, as the strip is laid out.
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, 900, 700}, Holguras{{"U", "V", "S"}})) << modo;
        EXPECT_TRUE(imagen->GuardarPNG((anterior / ("espiral_" + std::string(modo) + ".png")).string()));
    }
}

}  // namespace

// Keyword tables and the interpretation cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "entorno_ondas.h"
#include "foundations/colores.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/texto1252.h"
#include "sky/fichasplanetas.h"

namespace {

using pruebas_cielo::EntornoOndas;

// A pair file: two harmonious Moon-Venus lines, the tense Saturn-Mars one,
// the tense Sun-Mercury one, blanks around and an empty line.
const char* const ArchivoPares = "  lvb,ternura  \r\n\r\nsmm,dureza\r\nlvb,dulzura\r\nehm,prisa mental\r\n";

class Fichas : public EntornoOndas {
protected:
    void SetUp() override {
        EntornoOndas::SetUp();
        ListaAdjetivos.clear();
    }
    static constexpr int X0 = 50, Y0 = 100, W = 1000, H = 600;
    void Dibujar(const std::string& orden) {
        lienzo.Limpiar();
        DibujarFichasPlanetas(carta, orden, X0, Y0, W, H, d);
    }
    std::vector<std::string> TextosArial() const {
        std::vector<std::string> r;
        for (const auto* t : lienzo.Buscar("TextOut"))
            if (t->Font.Nombre == "Arial") r.push_back(t->Texto);
        return r;
    }
    bool Escrito(const std::string& texto) const { return lienzo.BuscarTexto(texto) != nullptr; }
    // A text of a card, not one of the column headings over them.
    static bool DeFicha(const LlamadaLienzo* t) {
        for (const char* c : {"Su (adjetivos)", "(facultad)", "Se Manifiesta en", "Determina", "Acaeceres por"})
            if (t->Texto == c) return false;
        return t->Args[1] >= Y0;
    }
    // Vertical separators: x of every line drawn straight down.
    std::vector<int> Separadores() const {
        std::vector<int> x;
        for (const auto* l : lienzo.Buscar("LineTo"))
            if (l->Desde.x == l->Args[0] && l->Args[1] > l->Desde.y) x.push_back(l->Args[0]);
        return x;
    }
    // A moment when the Sun and Mercury stand within 3 degrees.
    void ConjuncionSolMercurio() {
        for (int k = 0; k < 400; ++k) {
            carta.FijarFecha(FechaANumeroDia(1990, 1, 1, 12, 0, 0) + k);
            if (std::fabs(Normalizar180(ValorDePunto(carta, "e") - ValorDePunto(carta, "h"))) < 3) return;
        }
        FAIL() << "no Sun-Mercury conjunction in 1990";
    }
};

TEST(TablaAdjetivos, EntradasPorClave) {
    struct Caso {
        std::string clave;
        std::size_t cuenta;
        std::size_t indice;
        std::string entrada;
    };
    const Caso casos[] = {
        {"s^", 7, 0, "activo/a"},
        {"s^", 7, 1, "rápido/a"_cp},
        {"s`", 7, 3, "comunicativo/a"},
        {"s`", 7, 6, ""},  // empty entries are entries too
        {"si", 7, 4, "obediente"},
        {"pe", 7, 0, "espíritu"_cp},
        {"ps", 7, 6, "cautela, prudencia"},
        {"pj", 7, 1, "confianza, fé"_cp},
        {"cI", 6, 0, "él / ella"_cp},
        {"cVII", 6, 0, ""},
        {"cVIII", 6, 4, "los negocios / herencias"},
        {"cXII", 6, 5, "el servicio a otros"},
    };
    for (const Caso& c : casos) {
        std::vector<std::string> lista = {"resto"};
        TablaAdjetivos(c.clave, lista);
        ASSERT_EQ(lista.size(), c.cuenta) << c.clave;
        EXPECT_EQ(lista[c.indice], c.entrada) << c.clave << " " << c.indice;
    }
    for (const char* sinEntradas : {"", "pu", "pn", "cXIII", "x", "S^", "c"}) {
        std::vector<std::string> lista = {"resto"};
        TablaAdjetivos(sinEntradas, lista);
        EXPECT_TRUE(lista.empty()) << sinEntradas;
    }
}

// The keyword list is lowered one pixel at a time from its size (8 points:
// 11 pixels at 96 dpi) while the widest entry or the lines do not fit,
// never below a legible 9 pixels; it draws only lines that start within the
// card. The widest entry of "pe" takes 19 characters with its blanks, its
// seven lines h / 3 + 7 (9 h / 8) pixels.
TEST_F(Fichas, ListaDeClavesAjustadaPixelAPixel) {
    struct Caso {
        int ancho, alto;
        int altura;  // pixel height of the font the entries are drawn in
        int lineas;
    };
    const Caso casos[] = {
        {300, 200, 11, 7},  // fits as it is
        {120, 200, 10, 7},  // 19 characters of 11 pixels: 125 >= 120; of 10: 114 < 120
        {30, 200, 9, 7},    // never fits: down to the legible floor
        {300, 60, 9, 6},    // seven lines of 9 do not fit: six start within the card
        {300, 20, 9, 2},    // only two start within the card
    };
    ConservarDispositivo vigente(d);
    for (const Caso& c : casos) {
        lienzo.Limpiar();
        DibujarListaClaves(lienzo, "pe", 100, c.ancho, 50, c.alto, 8, RGB(1, 2, 3));
        const auto textos = lienzo.Buscar("TextOut");
        ASSERT_EQ(static_cast<int>(textos.size()), c.lineas) << c.ancho << " " << c.alto;
        const int h = c.altura, paso = 9 * h / 8;
        for (int k = 0; k < c.lineas; ++k) {
            const auto* t = textos[k];
            EXPECT_EQ(t->Font.Height, -h) << c.ancho << " " << c.alto;
            EXPECT_EQ(t->Font.Color, RGB(1, 2, 3));
            EXPECT_EQ(t->Args[1], 50 + h / 3 + k * paso) << c.ancho << " " << c.alto << " " << k;
            // Right-aligned two blanks before the column's edge.
            const int ancho = (6 * h * static_cast<int>(t->Texto.size()) + 5) / 10;
            const int blancos = (6 * h * 2 + 5) / 10;
            EXPECT_EQ(t->Args[0] + ancho, 100 + c.ancho - blancos) << t->Texto;
        }
    }
    // A pair key starts at the given row, without the third of a line.
    Escribir("alpher_a.txt", ArchivoPares);
    lienzo.Limpiar();
    DibujarListaClaves(lienzo, "alvb", 100, 300, 50, 200, 8, std::nullopt);
    ASSERT_EQ(lienzo.Contar("TextOut"), 2);
    EXPECT_EQ(lienzo.Primera("TextOut")->Args[1], 50);
}

TEST_F(Fichas, ArchivoDeParesLeidoUnaVezPorOrden) {
    std::vector<std::string> lista = {"previa"};
    LeerAdjetivos(carpeta_ / "alpher_a.txt", lista);  // missing: unchanged
    EXPECT_EQ(lista, std::vector<std::string>{"previa"});
    Escribir("alpher_a.txt", ArchivoPares);
    LeerAdjetivos(carpeta_ / "alpher_a.txt", lista);
    EXPECT_EQ(lista, (std::vector<std::string>{"previa", "lvb,ternura", "smm,dureza", "lvb,dulzura",
                                               "ehm,prisa mental"}));

    struct Caso {
        const char* clave;
        std::vector<std::string> textos;
    };
    const Caso casos[] = {
        {"alvb", {"ternura", "dulzura"}},  // a key on two lines, in file order
        {"asmm", {"dureza"}},
        {"alvm", {}},
        {"al/b", {}},
        {"xlvb", {"ternura", "dulzura"}},  // the first character is dropped whatever it is
    };
    for (const Caso& c : casos) {
        std::vector<std::string> r;
        BuscarAdjetivos(c.clave, r);
        EXPECT_EQ(r, c.textos) << c.clave;
    }
    // Loaded once: a file changed meanwhile is not read again.
    Escribir("alpher_a.txt", "lvb,otra\r\n");
    lista.clear();
    TablaAdjetivos("alvb", lista);
    EXPECT_EQ(lista, (std::vector<std::string>{"ternura", "dulzura"}));
    // A card command starts afresh and releases the list at its end.
    DominiosArmonicos = "l";
    Dibujar("interpre");
    EXPECT_TRUE(ListaAdjetivos.empty());
}

// The aspect column's order against an independent reading of the aspects:
// the nearest of 0, 180, 120, 90 and 60 degrees within its orb, tense for
// oppositions, squares and the conjunctions of a light with a malefic, of
// the Sun with Mercury and of the two malefics.
TEST_F(Fichas, AspectosArmoniososAntesYTensosDespues) {
    auto tenso = [](char a, char b, int angulo) {
        if (angulo == 180 || angulo == 90) return true;
        if (angulo != 0) return false;
        const std::string luces = "elv", malos = "ms", sm = "eh";
        auto en = [](const std::string& s, char c) { return s.find(c) != std::string::npos; };
        return (en(luces, a) && en(malos, b)) || (en(luces, b) && en(malos, a)) || (en(sm, a) && en(sm, b)) ||
               (en(malos, a) && en(malos, b));
    };
    struct Aspecto {
        int angulo;
        double orbe;
    };
    const Aspecto aspectos[] = {{0, 10}, {180, 10}, {120, 9}, {90, 8}, {60, 5}};
    int vistos = 0;
    for (int k = 0; k < 40; ++k) {
        carta.FijarFecha(FechaANumeroDia(1960, 1, 1, 0, 0, 0) + 97.3 * k);
        for (char L : std::string("elhvmjs")) {
            const std::string texto = TextoAspectosFicha(carta, L);
            const auto barra = texto.find('/');
            ASSERT_NE(barra, std::string::npos);
            std::string antes, despues;
            for (char P : std::string("hvlemjs")) {
                if (P == L) continue;
                const double sep = std::fabs(Normalizar180(ValorDePunto(carta, std::string(1, L)) -
                                                           ValorDePunto(carta, std::string(1, P))));
                for (const Aspecto& a : aspectos) {
                    if (std::fabs(sep - a.angulo) >= a.orbe) continue;
                    (tenso(L, P, a.angulo) ? despues : antes) += P;
                    ++vistos;
                    break;
                }
            }
            std::string antesFicha = texto.substr(0, barra), despuesFicha = texto.substr(barra + 1);
            std::reverse(antesFicha.begin(), antesFicha.end());  // put before the text, one by one
            EXPECT_EQ(antesFicha, antes) << L << " " << k;
            EXPECT_EQ(despuesFicha, despues) << L << " " << k;
        }
    }
    EXPECT_GT(vistos, 50);
    ConjuncionSolMercurio();
    EXPECT_NE(TextoAspectosFicha(carta, 'e').find("/h"), std::string::npos);
    EXPECT_NE(TextoAspectosFicha(carta, 'h').find('e', TextoAspectosFicha(carta, 'h').find('/')), std::string::npos);
}

TEST_F(Fichas, PaginaDeTresFichasConCabecerasEnLaPrimera) {
    DominiosArmonicos = "elh";
    Dibujar("interpre/8/8/1/2/1/1/3");
    // A heading band at the top of the box, then three card frames sharing
    // the rest down to the box's bottom.
    const auto marcos = lienzo.Buscar("Rectangle");
    ASSERT_EQ(marcos.size(), 3u);
    const int banda = marcos[0]->Args[1] - Y0;
    EXPECT_GT(banda, 0);
    EXPECT_LT(banda, H / 4);
    for (int i = 0; i < 3; ++i) {
        const int arriba = Y0 + banda + static_cast<int>(std::lround((H - banda) * i / 3.0));
        const int abajo = Y0 + banda + static_cast<int>(std::lround((H - banda) * (i + 1) / 3.0));
        EXPECT_EQ(marcos[i]->Args, (std::vector<int>{X0, arriba, X0 + W, abajo})) << i;
        EXPECT_EQ(marcos[i]->Pen.Color & 0xFFFFFF, RGB(128, 128, 128));
    }
    // The five headings once, inside the box's heading band, in green, each
    // within its column.
    const char* cabeceras[] = {"Su (adjetivos)", "(facultad)", "Se Manifiesta en", "Determina", "Acaeceres por"};
    const int columnas[] = {X0, X0 + 125, X0 + 375, X0 + 500, X0 + 625};  // weights 1 2 1 1 3 of 8
    for (int c = 0; c < 5; ++c) {
        int veces = 0;
        for (const auto* t : lienzo.Buscar("TextOut"))
            if (t->Texto == cabeceras[c]) {
                ++veces;
                EXPECT_EQ(t->Args[0], columnas[c]) << cabeceras[c];
                EXPECT_GE(t->Args[1], Y0) << cabeceras[c];
                EXPECT_LE(t->Args[1] + lienzo.AlturaFuente(t->Font), Y0 + banda) << cabeceras[c];
                const int siguiente = c < 4 ? columnas[c + 1] : X0 + W;
                lienzo.Font = t->Font;
                EXPECT_LE(t->Args[0] + lienzo.TextWidth(t->Texto), siguiente) << cabeceras[c];
                EXPECT_EQ(t->Font.Color & 0xFFFFFF, RGB(0, 128, 0));
            }
        EXPECT_EQ(veces, 1) << cabeceras[c];
    }
    // Five separators per card at the column starts.
    auto seps = Separadores();
    ASSERT_EQ(seps.size(), 15u);
    std::sort(seps.begin(), seps.end());
    for (int c = 0; c < 5; ++c)
        for (int i = 0; i < 3; ++i) EXPECT_EQ(seps[3 * c + i], columnas[c]);
    // The Sun's faculties, Mercury's, the Moon's.
    for (const char* t : {"voluntad", "mente", "memoria"}) EXPECT_TRUE(Escrito(t)) << t;
    // The Sun's sign with its adjectives, in the sign's Wingdings character.
    const double sol = ValorDePunto(carta, "e");
    const char signo = "^_`abcdefghi"[static_cast<int>(sol / 30)];
    std::vector<std::string> adjetivos;
    TablaAdjetivos(std::string("s") + signo, adjetivos);
    EXPECT_TRUE(Escrito(adjetivos[0])) << adjetivos[0];
    const auto* sig = lienzo.BuscarTexto(std::string(1, signo));
    ASSERT_NE(sig, nullptr);
    EXPECT_EQ(sig->Font.Nombre, "Wingdings");
    // Every keyword of a column ends inside it.
    for (const auto* t : lienzo.Buscar("TextOut")) {
        if (t->Texto != "voluntad") continue;
        const int ancho = (6 * lienzo.AlturaFuente(t->Font) * 8 + 5) / 10;
        EXPECT_LE(t->Args[0] + ancho, columnas[2]);
        EXPECT_GE(t->Args[0], columnas[1]);
    }
}

TEST_F(Fichas, SoloElCuerpoConNoYPesosNulos) {
    DominiosArmonicos = "es";
    Dibujar("interpre/8/8/1/1/1/1/1/no");
    EXPECT_TRUE(Escrito("voluntad"));
    EXPECT_TRUE(Escrito("adversidad"));
    // No sign, house or rulership texts: only headings and the body's faculties in Arial.
    std::set<std::string> permitidos = {"Su (adjetivos)", "(facultad)", "Se Manifiesta en", "Determina",
                                        "Acaeceres por"};
    for (const char* p : {"pe", "ps"}) {
        std::vector<std::string> l;
        TablaAdjetivos(p, l);
        permitidos.insert(l.begin(), l.end());
    }
    for (const std::string& t : TextosArial()) EXPECT_TRUE(permitidos.count(t)) << t;
    EXPECT_EQ(lienzo.Contar("Rectangle"), 2);
    EXPECT_EQ(Separadores().size(), 10u);

    // Weights that add up to zero (or below) count one each.
    for (const char* orden : {"interpre/8/8/0/0/0/0/0", "interpre/8/8/-3/0/0/0/0"}) {
        Dibujar(orden);
        auto seps = Separadores();
        ASSERT_EQ(seps.size(), 10u) << orden;
        std::sort(seps.begin(), seps.end());
        for (int c = 0; c < 5; ++c) EXPECT_EQ(seps[2 * c], X0 + 200 * c) << orden;
    }
}

// On a page larger than 1000 pixels (an archived bitmap: the device's
// resolution above its reference, the canvas's the same) the aspect column's
// glyphs are the 1000-pixel page's grown with it. Fitted anew on the larger
// page, a whole point at a time against whole-pixel heights, they stopped at
// another size: 19 pixels at 1500 where 11 scale to 16.5. (A card whose
// whole-pixel height comes out a pixel over the 1000-pixel one's scaled can
// still take a point more: the boxes here scale evenly.)
TEST_F(Fichas, AspectosEnPaginaMayorSonLosDeMilPixelesAEscala) {
    DominiosArmonicos = "elhvmjs";
    carta.FijarFecha(FechaANumeroDia(1980, 6, 15, 12, 30, 0));
    const auto barras = [&](int lado, int referencia, int resolucion, int alto) {
        lienzo.Limpiar();
        d.ReferenciaX = d.ReferenciaY = referencia;
        d.PuntosPulgadaX = d.PuntosPulgadaY = resolucion;
        const auto e = [&](int v) { return v * lado / 1000; };
        DibujarFichasPlanetas(carta, "interpre/8/8/4/5/5/3/3", e(X0), e(Y0), e(W / 2), e(alto), d);
        std::vector<int> h;
        for (const auto* t : lienzo.Buscar("TextOut"))
            if (t->Texto == "/") h.push_back(lienzo.AlturaFuente(t->Font));
        return h;
    };
    struct Caso {
        int Lado, Referencia, Resolucion;  // the resolution grows as the side
    };
    for (int alto : {600, 790, 980})
        for (const Caso& c : {Caso{1500, 68, 102}, Caso{1200, 60, 72}}) {
            const std::vector<int> mil = barras(1000, c.Referencia, c.Referencia, alto);
            const std::vector<int> grande = barras(c.Lado, c.Referencia, c.Resolucion, alto);
            ASSERT_EQ(grande.size(), mil.size()) << "box " << alto << ", page " << c.Lado;
            ASSERT_FALSE(mil.empty());
            for (std::size_t i = 0; i < mil.size(); ++i) {
                const double esperado = mil[i] * c.Lado / 1000.0;
                EXPECT_NEAR(grande[i], esperado, 0.15 * esperado)
                    << "card " << i << ", box " << alto << ", page " << c.Lado;
            }
        }
}

// On the screen's square page larger than 1000 pixels (its cell's resolution
// grows as the side, rounded to whole dots per inch: 47 over 32 at 1461
// pixels where the scale is 1.461) every glyph of the cards, the body's and
// the aspects', stands as high as on the 1000-pixel page times the scale,
// within the pixel and a half and 2 % hinting gives. Chosen on the larger
// card's own hinted glyphs, Venus's body stood at 51 pixels where 33 scale to
// 48; and a glyph enlarged by its face's own factor rounded twice, to 28
// pixels where 21 scale to 30.7.
TEST_F(Fichas, GlifosEnPantallaMayorSonLosDeMilPixelesAEscala) {
    DominiosArmonicos = "elhvmjs";
    carta.FijarFecha(FechaANumeroDia(1980, 6, 15, 12, 30, 0));
    struct Glifo {
        std::string Texto;
        int Alto;
    };
    const auto glifos = [&](int lado, int alto) {
        lienzo.Limpiar();
        d.Ancho = d.Alto = lado;
        d.ReferenciaX = d.ReferenciaY = 32;
        d.PuntosPulgadaX = d.PuntosPulgadaY = static_cast<int>(std::lround(32 * lado / 1000.0));
        const auto e = [&](int v) { return static_cast<int>(std::lround(v * lado / 1000.0)); };
        DibujarFichasPlanetas(carta, "interpre/8/8/4/5/5/3/3", e(X0), e(Y0), e(W / 2), e(alto), d);
        std::vector<Glifo> g;
        for (const auto* t : lienzo.Buscar("TextOut"))
            if (t->Font.Nombre != "Arial" && t->Font.Nombre != "Wingdings")
                g.push_back({t->Texto, lienzo.AlturaFuente(t->Font)});
        return g;
    };
    for (int alto : {600, 860})
        for (int lado : {1461, 1200}) {
            const std::vector<Glifo> mil = glifos(1000, alto);
            const std::vector<Glifo> grande = glifos(lado, alto);
            ASSERT_EQ(grande.size(), mil.size()) << "box " << alto << ", page " << lado;
            ASSERT_FALSE(mil.empty());
            const double escala = lado / 1000.0;
            for (std::size_t i = 0; i < mil.size(); ++i) {
                const double esperado = mil[i].Alto * escala;
                EXPECT_EQ(grande[i].Texto, mil[i].Texto);
                EXPECT_NEAR(grande[i].Alto, esperado, 1.5 + 0.02 * esperado)
                    << "\"" << mil[i].Texto << "\" " << i << ", box " << alto << ", page " << lado;
            }
        }
}

// Letter sizes past the box (a slip of the keyboard) draw the cards with
// letters no taller than the box, as the largest usable size would.
TEST_F(Fichas, TamanosMayoresQueLaCajaSeQuedanEnElla) {
    DominiosArmonicos = "es";
    for (const char* orden : {"interpre/99998/8", "interpre/8/99998", "interpre/2147483647/2147483647"}) {
        SCOPED_TRACE(orden);
        Dibujar(orden);
        EXPECT_EQ(lienzo.Contar("Rectangle"), 2);
        EXPECT_EQ(Separadores().size(), 10u);
        EXPECT_FALSE(TextosArial().empty());
        for (const auto* t : lienzo.Buscar("TextOut")) EXPECT_LE(lienzo.AlturaFuente(t->Font), H) << t->Texto;
    }
}

TEST_F(Fichas, CuerpoSinRegenciasNiFacultades) {
    // Uranus: its house and its sign, but no rulership numerals and no faculties.
    DominiosArmonicos = "u";
    Dibujar("interpre");
    const int regencia = X0 + 3 * W / 5, aspectos = X0 + 4 * W / 5;
    for (const auto* t : lienzo.Buscar("TextOut")) {
        if (!DeFicha(t) || t->Font.Nombre != "Arial") continue;
        EXPECT_FALSE(t->Args[0] >= regencia && t->Args[0] < aspectos) << t->Texto;
    }
    const int cuerpo = X0 + W / 5, casa = X0 + 2 * W / 5;
    for (const auto* t : lienzo.Buscar("TextOut")) {
        if (!DeFicha(t) || t->Font.Nombre != "Arial") continue;
        EXPECT_FALSE(t->Args[0] >= cuerpo && t->Args[0] < casa) << t->Texto;
    }
    // Saturn rules the houses whose cusps fall in Capricorn and Aquarius.
    DominiosArmonicos = "s";
    Dibujar("interpre");
    std::vector<std::string> numerales;
    for (const auto* t : lienzo.Buscar("TextOut"))
        if (DeFicha(t) && t->Args[0] >= regencia && t->Args[0] < aspectos) numerales.push_back(t->Texto);
    std::vector<std::string> esperados;
    for (int k = 1; k <= 12; ++k) {
        const int s = static_cast<int>(Normalizar360(carta.Cuspide(k)) / 30);
        if (s == 9 || s == 10) esperados.push_back(NumeroRomano(k));
    }
    EXPECT_EQ(numerales, esperados);
    EXPECT_FALSE(esperados.empty());
}

TEST_F(Fichas, TextosDeParesSoloConSuArchivo) {
    ConjuncionSolMercurio();
    DominiosArmonicos = "e";
    Dibujar("interpre");
    EXPECT_FALSE(Escrito("prisa mental"));
    const int aspectos = X0 + 4 * W / 5;
    std::vector<const LlamadaLienzo*> glifos;
    for (const auto* t : lienzo.Buscar("TextOut"))
        if (t->Args[0] >= aspectos && t->Font.Nombre != "Arial") glifos.push_back(t);
    EXPECT_GE(glifos.size(), 2u);  // at least "/" and Mercury

    Escribir("alpher_a.txt", ArchivoPares);
    Dibujar("interpre");
    const auto* t = lienzo.BuscarTexto("prisa mental");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Font.Color & 0xFFFFFF, RGB(255, 0, 0));  // tense: after the "/", in red
    EXPECT_GE(t->Args[0], aspectos);
}

}  // namespace

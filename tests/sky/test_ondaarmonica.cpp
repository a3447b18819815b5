// The harmonic wave strip, the tube surface "surf.ptc" and the heliocentric
// listing "chart.zil".
#include <gtest/gtest.h>

#include <cstdint>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <ranges>
#include <sstream>
#include <string>
#include <vector>

#include "entorno_ondas.h"
#include "chartdrawing/enlaces.h"
#include "foundations/colores.h"
#include "foundations/registronatal.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "foundations/limites.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "shell/despachador.h"
#include "shell/interprete.h"
#include "shell/rejillapagina.h"
#include "sky/ondaarmonica.h"
#include "tests/comun/escala.h"
#include "tests/comun/textoslegibles.h"

namespace {

using pruebas_cielo::EntornoOndas;
constexpr double kPi = std::numbers::pi;

class OndaArmonica : public EntornoOndas {
protected:
    static constexpr int X0 = 100, Y0 = 50, W = 720, H = 300;
    void Dibujar(const std::vector<TPuntoOnda>& puntos) {
        lienzo.Limpiar();
        DibujarTubo(puntos, 1.0, 1.0, H, W, Y0, X0, carta, d);
    }
    // The wave: the one polyline of the strip.
    std::vector<int> OrdenadasOnda() const {
        const auto* p = lienzo.Primera("Polyline");
        std::vector<int> y;
        if (!p) return y;
        for (std::size_t k = 1; k < p->Args.size(); k += 2) y.push_back(p->Args[k]);
        return y;
    }
    // The key's first line and E, the strip's height less the key's.
    const LlamadaLienzo* Etiqueta() const {
        for (const auto* t : lienzo.Buscar("TextOut"))
            if (t->Texto.starts_with("H")) return t;
        return nullptr;
    }
    // The key's lines (the strip's texts in the label face), in order.
    std::vector<const LlamadaLienzo*> LineasClave() const {
        std::vector<const LlamadaLienzo*> v;
        for (const auto* t : lienzo.Buscar("TextOut"))
            if (t->Font.Nombre == "Arial") v.push_back(t);
        return v;
    }
    // The key as one text: its lines joined as its phrases are.
    std::string Clave() const {
        std::string s;
        for (const auto* t : LineasClave()) s += (s.empty() ? "" : " \xb7 ") + t->Texto;
        return s;
    }
    int E() const { return Etiqueta()->Args[1] - Y0; }
    // The baseline: the line across the whole strip.
    int LineaBase() const {
        for (const auto* l : lienzo.Buscar("LineTo"))
            if (l->Desde.x == X0 && l->Args[0] == X0 + W && l->Desde.y == l->Args[1]) return l->Args[1];
        return -1;
    }
    std::vector<TPuntoOnda> Juntos() const { return {{"e", 10}, {"l", 11}, {"h", 12}}; }
};

TEST(VectorArmonico, LongitudMediaYFase) {
    struct Caso {
        std::vector<double> longitudes;
        double k, R, fase;
    };
    const Caso casos[] = {
        {{}, 1, 0, 90},             // nothing: length 0 (the angle of (0, 0))
        {{0, 180}, 1, 0, 90},       // opposite bodies cancel
        {{0, 180}, 2, 1, 0},        // and meet in the second harmonic
        {{90}, 1, 1, 90},
        {{350, 10}, 1, std::cos(10 * kPi / 180), 0},
        {{10, 20}, 3, std::cos(15 * kPi / 180), 45},
        {{100, 220, 340}, 3, 1, 300},
    };
    for (const Caso& c : casos) {
        double R = -1, fase = -1;
        VectorArmonicoPosiciones(c.longitudes, R, fase, c.k);
        EXPECT_NEAR(R, c.R, 1e-9) << c.longitudes.size() << " k " << c.k;
        EXPECT_NEAR(std::fmod(fase + 360, 360), c.fase, 1e-6) << c.longitudes.size() << " k " << c.k;
    }
}

TEST_F(OndaArmonica, SinCuerposNoSeDibujaNada) {
    struct Caso {
        const char* dominios;
        std::vector<TPuntoOnda> puntos;
    };
    const Caso casos[] = {
        {"", Juntos()},
        {"jsu", Juntos()},
        {"elh", {}},
        {"elh", {{"a", 100}}},  // the ascendant alone selects nothing
    };
    for (const Caso& c : casos) {
        DominiosArmonicos = c.dominios;
        Dibujar(c.puntos);
        EXPECT_TRUE(lienzo.Llamadas.empty()) << c.dominios << "\n" << lienzo.Volcado();
    }
}

TEST_F(OndaArmonica, PeriodosDeLaOndaYMarcasCadaTreintaGrados) {
    DominiosArmonicos = "elh";
    for (int K : {1, 2, 12}) {
        Subarmonico = K;
        Dibujar(Juntos());
        const auto y = OrdenadasOnda();
        ASSERT_EQ(y.size(), 721u) << K;
        const int medio = (*std::max_element(y.begin(), y.end()) + *std::min_element(y.begin(), y.end())) / 2;
        // Each period crosses the middle twice.
        int cruces = 0, signo = 0;
        for (int v : y) {
            const int s = v > medio ? 1 : v < medio ? -1 : 0;
            if (s != 0 && signo != 0 && s != signo) ++cruces;
            if (s != 0) signo = s;
        }
        EXPECT_NEAR(cruces, 2 * K, 1) << K;
        // Thirteen marks from the baseline up to the wave at every 30 degrees.
        const int base = LineaBase();
        std::vector<int> marcas;
        for (const auto* l : lienzo.Buscar("LineTo"))
            if (l->Desde.y == base && l->Desde.x == l->Args[0]) marcas.push_back(l->Args[1]);
        ASSERT_EQ(marcas.size(), 13u) << K;
        if (K == 12) {
            for (int m : marcas) EXPECT_EQ(m, marcas[0]);
        }
        for (int L = 0; L <= 12; ++L) EXPECT_EQ(marcas[L], y[60 * L]) << K << " mark " << L;
    }
    // The key names and explains its numbers: harmonics, vector length times
    // the count, phase and phase / K, in lines right-aligned under the strip.
    Subarmonico = 1;
    Dibujar(Juntos());
    ASSERT_NE(Etiqueta(), nullptr);
    EXPECT_EQ(Clave(), "H 1 = arm\xf3nico de la carta \xb7 W 1 = ciclos de la onda en 360\xb0 \xb7 "
                       "R 3.00 = largo de la suma de 3 vectores (uno por cuerpo) \xb7 fase 11.0\xb0 = su \xe1ngulo "
                       "\xb7 fase/W 11.0\xb0 = longitud del primer m\xe1ximo");
    EXPECT_GE(LineasClave().size(), 2u);
    for (const auto* t : LineasClave()) {
        const int ancho = (6 * lienzo.AlturaFuente(t->Font) * static_cast<int>(t->Texto.size()) + 5) / 10;
        EXPECT_EQ(t->Args[0] + ancho, X0 + W) << t->Texto;
        EXPECT_LE(ancho, W) << t->Texto;
    }
    // Twelve sign characters of the Wingdings zodiac along the baseline.
    std::string signos;
    for (const auto* t : lienzo.Buscar("TextOut"))
        if (t->Font.Nombre == "Wingdings") signos += t->Texto;
    EXPECT_EQ(signos, "^_`abcdefghi");
}

TEST_F(OndaArmonica, EdadImparSubeLaBaseYNegativaInvierteLaOnda) {
    DominiosArmonicos = "elh";
    Subarmonico = 1;
    // The middle of the samples at the wave's extreme row (the crest is flat
    // to the pixel over some degrees).
    auto extremo = [](const std::vector<int>& y, bool mayor) {
        const int e = mayor ? *std::max_element(y.begin(), y.end()) : *std::min_element(y.begin(), y.end());
        double suma = 0;
        int n = 0;
        for (std::size_t i = 0; i < y.size(); ++i)
            if (y[i] == e) {
                suma += i;
                ++n;
            }
        return suma / n;
    };
    EdadDirecciones = 0;
    Dibujar(Juntos());
    const auto normal = OrdenadasOnda();
    EXPECT_EQ(LineaBase(), Y0 + static_cast<int>(Round(0.95 * E())));
    // The wave's crest (smallest row) stands at the bodies' mean harmonic longitude.
    EXPECT_NEAR(extremo(normal, false) / 2.0, 11.0, 1.0);

    // The wave keeps to the side of the baseline away from it: above it here.
    EXPECT_LT(*std::max_element(normal.begin(), normal.end()), LineaBase());

    EdadDirecciones = 1;
    Dibujar(Juntos());
    EXPECT_EQ(LineaBase(), Y0 + static_cast<int>(Round(0.05 * E())));
    // The same wave below the raised baseline.
    const auto bajada = OrdenadasOnda();
    EXPECT_GT(*std::min_element(bajada.begin(), bajada.end()), LineaBase());
    for (std::size_t i = 0; i < normal.size(); i += 40) EXPECT_NEAR(bajada[i] - normal[i], bajada[0] - normal[0], 1) << i;

    EdadDirecciones = -1;
    Dibujar(Juntos());
    EXPECT_EQ(LineaBase(), Y0 + static_cast<int>(Round(0.05 * E())));
    const auto invertida = OrdenadasOnda();
    EXPECT_NEAR(extremo(invertida, true) / 2.0, 11.0, 1.0);
    // Upside down within the same rows.
    for (std::size_t i = 0; i < normal.size(); i += 40)
        EXPECT_NEAR(invertida[i] + bajada[i], invertida[0] + bajada[0], 2) << i;

    EdadDirecciones = 2;  // even again: the bottom
    Dibujar(Juntos());
    EXPECT_EQ(LineaBase(), Y0 + static_cast<int>(Round(0.95 * E())));
}

// The page's default factors (0.75) would give glyphs of 2 points: the
// sizes are held at readable ones, and larger factors still grow them.
TEST_F(OndaArmonica, TamanosLegiblesDeEtiquetaYGlifos) {
    DominiosArmonicos = "elh";
    struct Caso {
        double factor;
        int etiqueta, signos, cuerpos;
    };
    for (const Caso c : {Caso{0.75, 8, 13, 10}, Caso{4.0, 24, 13, 12}, Caso{6.0, 36, 15, 18}}) {
        lienzo.Limpiar();
        DibujarTubo(Juntos(), c.factor, c.factor, H, W, Y0, X0, carta, d);
        ASSERT_NE(Etiqueta(), nullptr);
        EXPECT_EQ(Etiqueta()->Font.Size, c.etiqueta) << c.factor;
        int signos = 0, cuerpos = 0;
        for (const auto* t : lienzo.Buscar("TextOut")) {
            if (t->Font.Nombre == "Wingdings") {
                ++signos;
                EXPECT_EQ(t->Font.Size, c.signos) << c.factor;
            } else if (t->Font.Nombre == FuenteSimbolosActual()) {
                ++cuerpos;
                EXPECT_GE(t->Font.Size, c.cuerpos) << c.factor;
            }
        }
        EXPECT_EQ(signos, 12);
        EXPECT_GE(cuerpos, 3);
    }
}

TEST_F(OndaArmonica, AscendenteYDescendenteComoPuntos) {
    DominiosArmonicos = "elh";
    auto puntos = Juntos();
    Dibujar(puntos);
    EXPECT_EQ(lienzo.Contar("Ellipse"), 0);
    puntos.push_back({"a", 100});
    Dibujar(puntos);
    const auto elipses = lienzo.Buscar("Ellipse");
    ASSERT_EQ(elipses.size(), 2u);
    EXPECT_EQ((elipses[0]->Args[0] + elipses[0]->Args[2]) / 2, X0 + 200);
    EXPECT_EQ((elipses[1]->Args[0] + elipses[1]->Args[2]) / 2, X0 + 560);
    EXPECT_EQ(elipses[0]->Brush.Color & 0xFFFFFF, ColorHsb(0, 1, 1) & 0xFFFFFF);
    EXPECT_EQ(elipses[1]->Brush.Color & 0xFFFFFF, ColorHsb(180, 1, 1) & 0xFFFFFF);
    // An ascendant past 180 degrees puts the descendant back on the strip, not right of it.
    puntos.back().Longitud = 300;
    Dibujar(puntos);
    const auto otras = lienzo.Buscar("Ellipse");
    ASSERT_EQ(otras.size(), 2u);
    EXPECT_EQ((otras[0]->Args[0] + otras[0]->Args[2]) / 2, X0 + 600);
    EXPECT_EQ((otras[1]->Args[0] + otras[1]->Args[2]) / 2, X0 + 240);
}

// A large "armescala" (the research page's 4, set there for the formula
// graphs) once lifted the wave of clustered bodies far out of the strip, over
// the page's header and the sign strip. Whatever the scale and the age, the
// wave, the glyphs, the dots and the label keep to the box, and a scale too
// large for the strip brings the crest to the strip's edge, not past it.
TEST_F(OndaArmonica, LaOndaQuedaEnSuCaja) {
    DominiosArmonicos = "elhvmjs";
    std::vector<TPuntoOnda> puntos = {{"e", 80},  {"l", 95},  {"h", 100}, {"v", 110},
                                      {"m", 120}, {"j", 130}, {"s", 150}, {"a", 200}};
    struct Caso {
        const char* escala;
        double edad;
        bool alBorde;  // the crest reaches the strip's edge
    };
    const Caso casos[] = {{"4", 0, true}, {"4", 1, true}, {"4", -1, true}, {"50", 0, true}, {"0.5", 0, false}};
    for (int K : {1, 3}) {
        Subarmonico = K;
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.escala) + " edad " + std::to_string(c.edad) + " K " + std::to_string(K));
            EscalaOndas = c.escala;
            EdadDirecciones = c.edad;
            Dibujar(puntos);
            EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {X0, Y0, X0 + W, Y0 + H}, Holguras{{}, {}, 1, false}));
            const auto y = OrdenadasOnda();
            ASSERT_EQ(y.size(), 721u);
            const int alto = *std::max_element(y.begin(), y.end()) - *std::min_element(y.begin(), y.end());
            // The clustered bodies have a long vector: the crest-to-trough height fills the strip
            // but for the row of signs and the room for two rows of glyphs beyond the crests.
            if (c.alBorde)
                EXPECT_GT(alto, E() * 2 / 3);
            else
                EXPECT_LT(alto, E() / 2);
            // The label stays below the wave, the glyphs of the bodies under it too.
            EXPECT_LT(*std::max_element(y.begin(), y.end()), Y0 + E());
            // The wave never runs through the sign glyphs on the baseline.
            for (const auto* t : lienzo.Buscar("TextOut")) {
                if (t->Font.Nombre != "Wingdings") continue;
                const int arriba = t->Args[1], abajo = t->Args[1] + lienzo.AlturaFuente(t->Font);
                EXPECT_TRUE(std::none_of(y.begin(), y.end(), [&](int v) { return v >= arriba && v < abajo; }))
                    << t->Texto;
            }
            for (const auto* t : lienzo.Buscar("TextOut"))
                if (t->Font.Nombre == FuenteSimbolosActual())
                    EXPECT_LE(t->Args[1] + lienzo.AlturaFuente(t->Font), Y0 + E() + 1) << t->Texto;
        }
    }
}

// Bodies a degree or two apart once printed their glyphs over one another
// (and one at 0 or 360 degrees hung half out of the strip): each glyph now
// has a cell of its own, clear of the signs and the label, inside the strip,
// and one that had to move is tied to its point on the wave by a leader.
TEST_F(OndaArmonica, GlifosJuntosNoSeMontan) {
    DominiosArmonicos = "elhvmjsunp";
    const std::vector<TPuntoOnda> juntos = {{"e", 100}, {"l", 101}, {"h", 102}, {"v", 103}, {"m", 104},
                                            {"j", 250}, {"s", 251}, {"u", 0},   {"n", 359}, {"p", 1}};
    struct Caso {
        int alto;
        double edad;
        int K;
    };
    const Caso casos[] = {{300, 0, 1}, {300, 1, 1}, {300, -1, 3}, {160, 0, 2}, {160, 1, 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE("alto " + std::to_string(c.alto) + " edad " + std::to_string(c.edad) + " K " +
                     std::to_string(c.K));
        EdadDirecciones = c.edad;
        Subarmonico = c.K;
        lienzo.Limpiar();
        DibujarTubo(juntos, 1.0, 1.0, c.alto, W, Y0, X0, carta, d);
        EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {X0, Y0, X0 + W, Y0 + c.alto}));
        // Every body drawn once, and the glyphs above the label's row.
        int glifos = 0;
        for (const auto* t : lienzo.Buscar("TextOut"))
            if (t->Font.Nombre == FuenteSimbolosActual()) {
                ++glifos;
                EXPECT_LE(t->Args[1] + lienzo.AlturaFuente(t->Font), Y0 + E()) << t->Texto;
            }
        EXPECT_EQ(glifos, static_cast<int>(juntos.size()));
        // The crowded bodies need leaders: thin lines out from a point of the
        // wave (the marks every 30 degrees run from the baseline up to it).
        const auto onda = lienzo.Primera("Polyline");
        ASSERT_NE(onda, nullptr);
        int guias = 0;
        for (const auto* l : lienzo.Buscar("LineTo")) {
            bool enOnda = false;
            for (std::size_t k = 0; k + 1 < onda->Args.size() && !enOnda; k += 2)
                enOnda = onda->Args[k] == l->Desde.x && onda->Args[k + 1] == l->Desde.y;
            if (!enOnda) continue;
            EXPECT_EQ(l->Pen.Ancho, 1);
            ++guias;
        }
        EXPECT_GE(guias, 4);
    }
}

// The same for any crowd: seeded sets of ten bodies, six of them within eight degrees anywhere on
// the circle, on a tall and a low strip; no glyph over another (one of a crowd took its neighbour's
// place where the other choice crossed two lines).
TEST_F(OndaArmonica, GlifosDeCualquierRacimoNoSeMontan) {
    DominiosArmonicos = "elhvmjsunp";
    std::uint64_t x = 20261217;
    auto azar = [&x](double a, double b) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        return a + (b - a) * double(x % 1000000) / 1e6;
    };
    const std::string codigos = "elhvmjsunp";
    for (int n = 0; n < 120; ++n) {
        std::vector<TPuntoOnda> cuerpos;
        const double racimo = azar(0, 360);
        for (std::size_t i = 0; i < codigos.size(); ++i) {
            const double l = i < 6 ? racimo + azar(0, 8) : azar(0, 360);
            cuerpos.push_back({std::string(1, codigos[i]), l >= 360 ? l - 360 : l});
        }
        const int alto = n % 2 ? 160 : 300;
        SCOPED_TRACE(testing::Message() << "set " << n << ", crowd at " << racimo << ", strip " << alto);
        lienzo.Limpiar();
        DibujarTubo(cuerpos, 1.0, 1.0, alto, W, Y0, X0, carta, d);
        ASSERT_TRUE(ComprobarTextosLegibles(lienzo, {X0, Y0, X0 + W, Y0 + alto}));
    }
}

// On the screen's page of 1461 pixels (and of 1200) the strip is the
// 1000-pixel page's grown: every glyph of a crowded group as high and where
// it is there, times the scale. Sized by the larger page's own resolution and
// rounded to points twice (the symbol face's own scale rounds once more), the
// glyphs stood 2 pixels over the scale at 1461; placed among that page's own
// hinted glyphs, two of a crowded group could swap rows.
TEST_F(OndaArmonica, EnPantallaMayorLosGlifosSonLosDeMilAEscala) {
    DominiosArmonicos = "elhvmjsunp";
    const std::vector<TPuntoOnda> juntos = {{"e", 100}, {"l", 101}, {"h", 102}, {"v", 103}, {"m", 104},
                                            {"j", 250}, {"s", 251}, {"u", 0},   {"n", 359}, {"p", 1}};
    auto dibujar = [&](int lado) {
        const double f = lado / 1000.0;
        auto a = [f](int v) { return static_cast<int>(std::lround(v * f)); };
        PrepararDispositivoPantalla(DispositivoActual, lienzo, lado);
        lienzo.Limpiar();
        DibujarTubo(juntos, 0.75, 0.75, a(H), a(W), a(Y0), a(X0), carta, DispositivoActual);
        std::vector<TextoEscrito> g;
        for (const auto* t : lienzo.Buscar("TextOut"))
            if (t->Font.Nombre == FuenteSimbolosActual())
                g.push_back({t->Texto, lienzo.AlturaFuente(t->Font), t->Args[0], t->Args[1]});
        return g;
    };
    const std::vector<TextoEscrito> mil = dibujar(1000);
    ASSERT_EQ(mil.size(), juntos.size());
    for (const int lado : {1461, 1200}) {
        SCOPED_TRACE(lado);
        EsperarComoEnPaginaDeMil(mil, dibujar(lado), lado / 1000.0);
    }
}

// The glyphs were struck by the lines of the strip: the Moon by its own
// leader, Jupiter by a mark and the wave, Mars by the wave, and the signs
// sat on the baseline, pale and small. Now no line (wave, baseline, marks,
// leaders) runs through any text's box, no dot covers one, every text is at
// least 9 pixels high and the signs are dark.
TEST_F(OndaArmonica, NingunaLineaTocaUnTexto) {
    // Where a segment runs through the inside of a box.
    auto cruza = [](TPunto a, TPunto b, const TRect& c) {
        double t0 = 0, t1 = 1;
        const double dx = b.x - a.x, dy = b.y - a.y;
        auto recorta = [&](double p, double q) {
            if (p == 0) return q > 0;
            const double t = q / p;
            if (p < 0) {
                if (t >= t1) return false;
                t0 = std::max(t0, t);
            } else {
                if (t <= t0) return false;
                t1 = std::min(t1, t);
            }
            return true;
        };
        return recorta(-dx, a.x - c.Left) && recorta(dx, c.Right - a.x) && recorta(-dy, a.y - c.Top) &&
               recorta(dy, c.Bottom - a.y) && t0 < t1;
    };
    // A natal-like spread near one crest (as on the example page), a tight
    // cluster, and bodies at both ends of the zodiac.
    const std::vector<TPuntoOnda> pagina = {{"e", 84},  {"l", 118}, {"h", 98},  {"v", 92},
                                            {"m", 146}, {"j", 140}, {"s", 152}, {"a", 200}};
    const std::vector<TPuntoOnda> racimo = {{"e", 100}, {"l", 101}, {"h", 102}, {"v", 103}, {"m", 104},
                                            {"j", 250}, {"s", 251}, {"u", 0},   {"n", 359}, {"p", 1}};
    struct Caso {
        const std::vector<TPuntoOnda>* puntos;
        int alto;
        double edad, K, factor;
    };
    const Caso casos[] = {
        {&pagina, 300, 0, 1, 0.75}, {&pagina, 300, 1, 1, 0.75}, {&pagina, 300, -1, 2, 0.75},
        {&pagina, 160, 0, 3, 1.5},  {&racimo, 300, 0, 1, 0.75}, {&racimo, 300, 1, 1, 1.5},
        {&racimo, 300, -1, 3, 0.75}, {&racimo, 200, 0, 2, 0.75},
    };
    DominiosArmonicos = "elhvmjsunp";
    EscalaOndas = "1";
    for (const Caso& c : casos) {
        SCOPED_TRACE("cuerpos " + std::to_string(c.puntos->size()) + " alto " + std::to_string(c.alto) + " edad " +
                     std::to_string(c.edad) + " K " + std::to_string(c.K) + " factor " + std::to_string(c.factor));
        EdadDirecciones = c.edad;
        Subarmonico = c.K;
        lienzo.Limpiar();
        DibujarTubo(*c.puntos, c.factor, c.factor, c.alto, W, Y0, X0, carta, d);
        Holguras h;
        h.AlturaMinima = 9;
        EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {X0, Y0, X0 + W, Y0 + c.alto}, h));

        std::vector<std::pair<TRect, std::string>> textos;
        int glifos = 0;
        for (const auto* t : lienzo.Buscar("TextOut")) {
            const int alto = lienzo.AlturaFuente(t->Font);
            const int ancho = (6 * alto * static_cast<int>(t->Texto.size()) + 5) / 10;
            const int x = t->Args[0], y = t->Args[1];
            textos.push_back({t->Font.Escapamiento == 1800 ? TRect{x - ancho, y - alto, x, y}
                                                           : TRect{x, y, x + ancho, y + alto},
                              t->Texto});
            if (t->Font.Nombre == FuenteSimbolosActual()) ++glifos;
            if (t->Font.Nombre == "Wingdings")
                for (int canal : {0, 8, 16}) EXPECT_LE((t->Font.Color >> canal) & 0xFF, 0x50u) << "pale sign";
        }
        EXPECT_GE(glifos, static_cast<int>(c.puntos->size()) - 1);
        for (const auto* l : lienzo.Llamadas | std::views::transform([](const auto& x) { return &x; })) {
            std::vector<std::pair<TPunto, TPunto>> tramos;
            if (l->Op == "LineTo") tramos.push_back({l->Desde, {l->Args[0], l->Args[1]}});
            if (l->Op == "Polyline")
                for (std::size_t k = 2; k + 1 < l->Args.size(); k += 2)
                    tramos.push_back({{l->Args[k - 2], l->Args[k - 1]}, {l->Args[k], l->Args[k + 1]}});
            const int media = std::max(1, l->Pen.Ancho / 2);
            for (const auto& [caja, texto] : textos) {
                const TRect amplia{caja.Left - media, caja.Top - media, caja.Right + media, caja.Bottom + media};
                for (const auto& [a, b] : tramos)
                    if (cruza(a, b, amplia)) {
                        ADD_FAILURE() << l->Op << " (" << a.x << "," << a.y << ")-(" << b.x << "," << b.y
                                      << ") strikes \"" << texto << "\" at (" << caja.Left << "," << caja.Top << ")";
                        break;
                    }
                if (l->Op == "Ellipse") {
                    const int w = std::min(l->Args[2], caja.Right) - std::max(l->Args[0], caja.Left);
                    const int hh = std::min(l->Args[3], caja.Bottom) - std::max(l->Args[1], caja.Top);
                    EXPECT_FALSE(w > 0 && hh > 0) << "a dot covers \"" << texto << "\"";
                }
            }
        }
    }
}

// The key says where the wave's first maximum lies: phase / W is the
// longitude of the crest drawn, and the phase the angle of the bodies' sum.
TEST_F(OndaArmonica, LaClaveDaLaCrestaDibujada) {
    DominiosArmonicos = "elh";
    struct Caso {
        int K;
        double edad;
        const char* fase;
        double cresta;
    };
    // Bodies at 10, 11 and 12 degrees: the sum points at K times 11.
    const Caso casos[] = {{1, 0, "fase 11.0\xb0", 11}, {2, 0, "fase 22.0\xb0", 11}, {3, -1, "fase 33.0\xb0", 11}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.K);
        Subarmonico = c.K;
        EdadDirecciones = c.edad;
        Dibujar(Juntos());
        EXPECT_NE(Clave().find(c.fase), std::string::npos) << Clave();
        EXPECT_NE(Clave().find("fase/W 11.0\xb0 = longitud del primer m\xe1ximo"), std::string::npos) << Clave();
        EXPECT_NE(Clave().find("W " + std::to_string(c.K) + " = ciclos"), std::string::npos) << Clave();
        // The maximum is the crest away from the baseline: the smallest row,
        // or the largest with the wave flipped by a negative age.
        const auto y = OrdenadasOnda();
        ASSERT_EQ(y.size(), 721u);
        const int extremo = c.edad < 0 ? *std::max_element(y.begin(), y.end()) : *std::min_element(y.begin(), y.end());
        double suma = 0;
        int n = 0;
        for (std::size_t i = 0; i < 360 / c.K * 2; ++i)
            if (y[i] == extremo) suma += i / 2.0, ++n;
        ASSERT_GT(n, 0);
        EXPECT_NEAR(suma / n, c.cresta, 1.5);
    }
    // The dots are named when drawn, and only then.
    EXPECT_EQ(Clave().find("ascendente"), std::string::npos);
    auto puntos = Juntos();
    puntos.push_back({"a", 100});
    Dibujar(puntos);
    EXPECT_NE(Clave().find("punto rojo = ascendente, cian = descendente"), std::string::npos) << Clave();
}

TEST_F(OndaArmonica, OnceCuerposTomaLosDiezPrimerosYLoDice) {
    // The set may name up to 36 points: the eleventh no longer stops the strip.
    DominiosArmonicos = "elhvmjsunpN";
    std::vector<TPuntoOnda> puntos;
    for (std::size_t i = 0; i < DominiosArmonicos.size(); ++i)
        puntos.push_back({std::string(1, DominiosArmonicos[i]), 10.0 + 3 * i});
    ASSERT_NO_THROW(Dibujar(puntos));
    ASSERT_NE(Etiqueta(), nullptr);
    EXPECT_NE(Clave().find("10 vectores (uno por cuerpo) \xb7 (10 de 11 cuerpos)"), std::string::npos) << Clave();
    EXPECT_EQ(OrdenadasOnda().size(), 721u);
}

// ---- The tube surface -----------------------------------------------------------------

class TuboArmonico : public EntornoOndas {
protected:
    std::vector<std::string> Superficie() const { return DividirLineas(Trabajo("surf.ptc")); }
    std::vector<TPuntoOnda> Puntos() const { return {{"e", 0}, {"l", 0}, {"h", 0}, {"j", 0}}; }
    static std::vector<double> Numeros(const std::string& linea) {
        std::istringstream in(linea);
        std::vector<double> v;
        double x;
        while (in >> x) v.push_back(x);
        return v;
    }
};

TEST_F(TuboArmonico, ConArmtubeEscribeLaSuperficieYNoDibuja) {
    AnadirLineaParametro("1", "armtube");
    PeriodoTransitos = "1/1/2000:1:0:elh";
    DibujarTubo(Puntos(), 1, 1, 300, 720, 0, 0, carta, d);
    EXPECT_TRUE(lienzo.Llamadas.empty());
    EXPECT_EQ(Superficie(), std::vector<std::string>{" 999999"});
}

TEST_F(TuboArmonico, NadaSinCuerposDelRango) {
    PeriodoTransitos = "1/1/2000:1:3:unp";
    DibujarTuboArmonico(carta, Puntos());
    EXPECT_FALSE(Existe("surf.ptc"));
}

TEST_F(TuboArmonico, SetecientosVeintePlanosPorPaso) {
    const double inicio = FechaANumeroDia(2000, 1, 1, 0, 0, 0);
    for (int pasos : {1, 2}) {
        PeriodoTransitos = "1/1/2000:1:" + std::to_string(pasos) + ":elh";
        DibujarTuboArmonico(carta, Puntos());
        const auto l = Superficie();
        ASSERT_EQ(l.size(), 1u + 720u * 6u * pasos) << pasos;
        EXPECT_EQ(l[0], " 999999");
        for (int k = 1; k <= pasos; ++k) {
            const std::size_t b = 1 + 720u * 6u * (k - 1);
            // The week mark names the patches of a date whose day number is a multiple of 7.
            const bool semana = Trunc(inicio + k) % 7 == 0;
            EXPECT_EQ(l[b], semana ? " 12" : " ") << k;
            const auto v4 = Numeros(l[b + 3]);
            ASSERT_EQ(v4.size(), 3u);
            EXPECT_NEAR(v4[0], k / 30.0, 5e-4);
            EXPECT_NEAR(Numeros(l[b + 5])[0], (k + 1) / 30.0, 5e-4);
        }
        int r = 0, g = 0, b = 0;
        HsbARgb(0, 0.35, 1, r, g, b);
        char esperado[32];
        std::snprintf(esperado, sizeof esperado, "%4d%4d%4d 0", r, g, b);
        EXPECT_EQ(l[2], esperado);
        EXPECT_EQ(l[3], " 192 192 192 0");       // the first patch of every 30 degrees
        EXPECT_EQ(l[1 + 6 + 2], " 255 255 255 0");
        EXPECT_EQ(l[1 + 60 * 6 + 2], " 192 192 192 0");
    }
}

// A count past the maximum, or below 0 (which visited no date and left a
// file of its header alone), is refused by name before the file is touched.
TEST_F(TuboArmonico, FechasFueraDeRangoSeRehusanSinTocarElArchivo) {
    struct Caso {
        const char* cuenta;
        std::string mensaje;
    } const casos[] = {
        {"2001", "armtube: \"transitos (fechas)\" vale 2001; el m\xE1ximo es 2000."},
        {"-1", "armtube: \"transitos (fechas)\" vale -1; ha de estar entre 0 y 2000."},
        {"-40", "armtube: \"transitos (fechas)\" vale -40; ha de estar entre 0 y 2000."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuenta);
        Escribir("surf.ptc", "viejo\r\n");
        PeriodoTransitos = "1/1/2000:1:" + std::string(c.cuenta) + ":elh";
        try {
            DibujarTuboArmonico(carta, Puntos());
            ADD_FAILURE() << "no rehusado";
        } catch (const ErrorLimite& e) {
            EXPECT_EQ(std::string(e.what()), c.mensaje);
        }
        EXPECT_EQ(Trabajo("surf.ptc"), "viejo\r\n");
    }
}

// The tube is written under the progress window: "Cancelar", early or at
// the last date, keeps the old file and leaves no temporary; a whole run
// brings the gauge to its end.
TEST_F(TuboArmonico, SeEscribeBajoElProgresoYCancelarGuardaElAnterior) {
    Escribir("surf.ptc", "viejo\r\n");
    PeriodoTransitos = "1/1/2000:1:40:elh";
    for (const int en : {10, 100}) {
        TProgresoSustituto progreso(en);
        EXPECT_THROW(DibujarTuboArmonico(carta, Puntos()), ErrorCancelado) << en;
        ASSERT_FALSE(progreso.Titulos.empty());
        EXPECT_NE(progreso.Titulos.back().find("armtube"), std::string::npos);
        EXPECT_EQ(Trabajo("surf.ptc"), "viejo\r\n") << en;
        for (const auto& f : std::filesystem::directory_iterator(carpeta_))
            EXPECT_EQ(f.path().filename().string().find(".cartabel-tmp"), std::string::npos) << f.path();
    }
    TProgresoSustituto progreso;
    DibujarTuboArmonico(carta, Puntos());
    EXPECT_EQ(progreso.UltimaPosicion, 100);
    EXPECT_EQ(Superficie().size(), 1u + 720u * 6u * 40u);
}

TEST_F(TuboArmonico, TuboAlrededorDelEjeYCintaPlana) {
    PeriodoTransitos = "1/1/2000:1:1:elhj";
    struct Caso {
        double edad;
        bool tubo;
    };
    for (const Caso c : {Caso{0.0, true}, Caso{0.5, true}, Caso{-1.0, false}}) {
        EdadDirecciones = c.edad;
        DibujarTuboArmonico(carta, Puntos());
        const auto l = Superficie();
        ASSERT_EQ(l.size(), 1u + 720u * 6u);
        for (int J = 0; J < 720; J += 45) {
            const auto v = Numeros(l[1 + 6 * J + 3]);  // vertex 1: the previous profile at J
            ASSERT_EQ(v.size(), 3u);
            if (c.tubo) {
                const double rho = std::hypot(v[1], v[2]);
                EXPECT_LE(rho, 1.0 + c.edad + 2e-3) << c.edad << " J " << J;
                EXPECT_GE(rho, c.edad - 1.0 - 2e-3) << c.edad << " J " << J;
                if (rho > 0.05) {
                    const double theta = std::atan2(v[2], v[1]);
                    const double esperado = std::remainder(2 * kPi * J / 720 + kPi, 2 * kPi);
                    EXPECT_NEAR(std::remainder(theta - esperado, 2 * kPi), 0.0, 0.02) << c.edad << " J " << J;
                }
            } else {
                EXPECT_NEAR(v[1], -kPi * J / 720, 1e-3) << J;
                EXPECT_LE(std::fabs(v[2]), 1.0 + 1e-3) << J;
            }
        }
    }
}

// ---- The heliocentric listing ------------------------------------------------------------

class ListadoHeliocentrico : public EntornoOndas {
protected:
    TRegistroNatal Registro() const {
        TRegistroNatal r;
        r.Nombre = "Ana Prueba";
        r.Fecha = "15/6/1990";
        r.Hora = "10:30";
        r.Lugar(1).Lugar = "Madrid";
        r.Lugar(1).Latitud = "40:25 N";
        r.Lugar(1).Longitud = "3:42 W";
        return r;
    }
    // |D| (km) and |V| (km/s) of a body's line.
    static bool DistanciaYVelocidad(const std::string& texto, char letra, double& D, double& V) {
        for (const std::string& l : DividirLineas(texto)) {
            if (l.size() < 5 || l[0] != letra || l.substr(1, 4) != "   <") continue;
            const auto p = l.find("> v");
            if (p == std::string::npos) return false;
            double masa = 0, ua = 0;
            return std::sscanf(l.c_str() + p + 3, "%lf m%lf r%lf v%lf", &masa, &D, &V, &ua) == 4;
        }
        return false;
    }
};

TEST_F(ListadoHeliocentrico, LineasDelListado) {
    EscribirPosicionesHeliocentricas(Registro(), carta);
    const auto l = DividirLineas(Trabajo("chart.zil"));
    ASSERT_GE(l.size(), 28u);
    EXPECT_EQ(l[0], "Ana Prueba  10:30 / 15/6/1990");
    EXPECT_EQ(l[1], "Madrid  40:25 N  3:42 W");
    // Thirteen longitudes of 9 characters, each followed by a comma.
    ASSERT_EQ(l[2].size(), 13u * 10u);
    char sol[16];
    std::snprintf(sol, sizeof sol, "%9.4f,", ValorDePunto(carta, "e"));
    EXPECT_EQ(l[2].substr(30, 10), sol);
    EXPECT_EQ(l[4], "Posiciones heliocéntricas"_cp);
    std::string letras;
    for (int i = 6; i < 16; ++i) letras += l[i][0];
    EXPECT_EQ(letras, "lhvtmjsunp");
    EXPECT_EQ(l[15].substr(l[15].size() - 7), " rUA  p");
    EXPECT_EQ(l[17].substr(0, 18), "Masa de la Tierra ");
    EXPECT_NE(l[17].find("5.9742e+24 Kg.  Otras unidades: Km y Km/s"), std::string::npos) << l[17];
    EXPECT_EQ(l[19], "Posiciones Zodiacales (Lat,Long)");
    ASSERT_EQ(l.size(), 30u);
    EXPECT_EQ(l[29].size(), 16u);
}

TEST_F(ListadoHeliocentrico, LaTierraEntrePerihelioYAfelio) {
    // Published: perihelion 147.1 million km at 30.29 km/s, aphelion 152.1 at 29.29.
    struct Caso {
        int anio, mes, dia;
        double distancia, velocidad;  // expected near the extremes, 0 elsewhere
    };
    const Caso casos[] = {
        {2024, 1, 3, 147.10e6, 30.29}, {2024, 7, 5, 152.10e6, 29.29}, {1990, 6, 15, 0, 0},
        {1950, 10, 1, 0, 0},           {2010, 4, 20, 0, 0},
    };
    for (const Caso& c : casos) {
        carta.FijarFecha(FechaANumeroDia(c.anio, c.mes, c.dia, 0, 0, 0));
        EscribirPosicionesHeliocentricas(Registro(), carta);
        double D = 0, V = 0;
        ASSERT_TRUE(DistanciaYVelocidad(Trabajo("chart.zil"), 't', D, V)) << c.anio;
        EXPECT_GE(D, 147.09e6) << c.anio;
        EXPECT_LE(D, 152.11e6) << c.anio;
        EXPECT_GE(V, 29.28) << c.anio;
        EXPECT_LE(V, 30.30) << c.anio;
        if (c.distancia > 0) {
            EXPECT_NEAR(D, c.distancia, 0.05e6) << c.anio;
            EXPECT_NEAR(V, c.velocidad, 0.03) << c.anio;
        }
        // Jupiter: between its perihelion and aphelion (740.5 and 816.6 million km).
        ASSERT_TRUE(DistanciaYVelocidad(Trabajo("chart.zil"), 'j', D, V));
        EXPECT_GT(D, 740e6);
        EXPECT_LT(D, 817e6);
    }
}

// The page language writes the listing after every cell element, a plain
// chart wheel too, through the hook the program installs.
TEST_F(ListadoHeliocentrico, TrasUnaRuedaDeLaPagina) {
    auto& dibujantes = DibujantesElemento();
    const auto anterior = dibujantes["EscribirPosicionesHeliocentricas"];
    dibujantes["EscribirPosicionesHeliocentricas"] = [](TElementoDibujo& e) {
        if (RegistroActual && !e.Cartas.empty() && e.Cartas[0])
            EscribirPosicionesHeliocentricas(*RegistroActual, *e.Cartas[0]);
    };
    TRegistroNatal registro = Registro();
    TRegistroNatal* registroAnterior = RegistroActual;
    RegistroActual = &registro;
    TContextoElemento contexto;
    contexto.Dispositivo = &d;
    contexto.Cartas[0] = &carta;
    DefinirTabla(d, "1,1");
    DibujarElementoEnCelda("carta", "", "1,1,1,1", contexto);
    RegistroActual = registroAnterior;
    dibujantes["EscribirPosicionesHeliocentricas"] = anterior;
    ASSERT_TRUE(Existe("chart.zil"));
    EXPECT_EQ(DividirLineas(Trabajo("chart.zil"))[0], "Ana Prueba  10:30 / 15/6/1990");
}

}  // namespace

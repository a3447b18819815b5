/*
 * Exercises the ring that draws positions over time as tracks running from an inner to an outer
 * radius, together with the readers and the date axis it is built on. A period text gives start,
 * step, length and point codes, and the drawing turns them into line segments, glyphs and date
 * labels. Most drawing tests record the canvas calls in g and read radii, angles, pen colours and
 * texts back from them. Harmonic, sub-harmonic, options and selection list are globals, so tests
 * set them before drawing. The last test also writes image files.
 */
#include <cmath>

#include "astronomy/carta.h"
#include "chartdrawing/efemeridesradial.h"
#include "chartdrawing/ejesefemerides.h"
#include "chartdrawing/ondas.h"
#include "foundations/tablascompartidas.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/opcionescarta.h"
#include "foundations/vectores.h"
#include "platform/fabricalienzos.h"
#include "test_anillos_comun.h"
#include "tests/chartdrawing/figura_comun.h"
#include "tests/comun/textoslegibles.h"

namespace {

constexpr int C = 500;
double Distancia(TPunto p) { return std::hypot(p.x - C, p.y - C); }
// The screen's y grows downwards, so it is subtracted the other way round to make angles run
// counter-clockwise: a point at (500, 400), straight above the centre, gives 90.
double Angulo(TPunto p) { return NormalizarGrados(std::atan2(double(C - p.y), double(p.x - C)) * 180.0 / M_PI); }

// ---- Date axis, label search, period date, waveform terms ------------------------------

TEST(EjesEfemerides, WholeDegreeSearch) {
    const double v[] = {0, 0.5, 2.2, 2.9};
    double f = -1;
    // Index 2 holds 2.2, the value that has just passed degree 2, and f gets the excess, 2.2 - 2 =
    // 0.2.
    EXPECT_EQ(BuscarGradoEntero(v, 3, 2, f), 2);
    EXPECT_NEAR(f, 0.2, 1e-12);
    // No value reaches 7, so the index is 0 and f is cleared from the search before.
    EXPECT_EQ(BuscarGradoEntero(v, 3, 7, f), 0);
    EXPECT_EQ(f, 0);
    EXPECT_EQ(BuscarGradoEntero(v, 99, 0.5, f), 1);  // a count beyond the values stops at their end
}

class EjeFechas : public LienzoAnillos {
protected:
    // Draws an axis with the start on radius 100 and the end on radius 400, then copies its labels
    // out of the shared table. Just the first n entries belong to this call, so the rest of the
    // table must not be read.
    std::vector<TEtiquetaFecha> Eje(double inicio, double dias) {
        const int n = DibujarGraficoEfemerides(g, true, C, C, 100, 400, inicio, inicio + dias, 1, int(dias));
        return {EtiquetasFecha->Etiquetas.begin(), EtiquetasFecha->Etiquetas.begin() + n};
    }
};

TEST_F(EjeFechas, TenDaysGetDaysSundaysMonthsAndYears) {
    const auto e = Eje(FechaANumeroDia(2026, 12, 25, 0, 0, 0), 10);  // 25 Dec 2026 .. 4 Jan 2027
    // Both ends of the span get a label, so ten days make eleven.
    ASSERT_EQ(e.size(), 11u);
    EXPECT_EQ(e[0].Texto, "25");
    EXPECT_EQ(e[0].Tipo, 0);
    EXPECT_NEAR(e[0].Posicion, 100, 1e-3);
    EXPECT_EQ(e[2].Texto, "27");  // a Sunday
    EXPECT_EQ(e[2].Tipo, 1);
    EXPECT_EQ(e[7].Texto, "27");  // 1 January 2027
    EXPECT_EQ(e[7].Tipo, 3);
    // Radius follows time linearly: 7 of 10 days put the year label at 100 + 300 x 0.7 = 310.
    EXPECT_NEAR(e[7].Posicion, 100 + 300 * 7 / 10.0, 1e-3);
    EXPECT_EQ(e[10].Texto, "4");
    EXPECT_EQ(g.Contar("Ellipse"), 10);  // every label off the inner radius gets its circle
}

TEST_F(EjeFechas, FiftyDaysKeepOnlySundaysAndMonths) {
    const auto e = Eje(FechaANumeroDia(2026, 1, 20, 0, 0, 0), 50);  // to 11 March 2026
    std::vector<std::string> meses;
    for (const auto& x : e) {
        EXPECT_GE(x.Tipo, 0);
        // The type depends on the span: here 1 marks a month, while on the ten-day axis it marked
        // a Sunday.
        if (x.Tipo == 1) meses.push_back(x.Texto);
    }
    EXPECT_EQ(meses, (std::vector<std::string>{"Feb", "Mar"}));
    EXPECT_EQ(e.size(), 7u);  // five Sundays (two more fall on the 1st) and two months
}

TEST_F(EjeFechas, LongSpansGetYears) {
    const auto e = Eje(FechaANumeroDia(1990, 6, 1, 0, 0, 0), 20000);
    std::vector<std::string> textos;
    for (const auto& x : e) textos.push_back(x.Texto);
    // Over about 55 years just the decades are labelled, the first with four digits and the rest
    // with two. 1990 is missing because the span begins in June, after that year's start.
    EXPECT_EQ(textos, (std::vector<std::string>{"2000", "10", "20", "30", "40"}));
}

TEST(EjesEfemerides, ChartDateGoesIntoThePeriod) {
    const double dia = FechaANumeroDia(2000, 1, 1, 12, 0, 0);
    EXPECT_EQ(InsertarFechaEnTexto("*:1:30:m", 0, dia), "1/1/2000:1:30:m");
    // An offset of 1 moves the date on by about a year of 365 days. 2000 has 366, so noon on 1
    // January lands on 31 December of the same year.
    EXPECT_EQ(InsertarFechaEnTexto("*:1:30:m*", 1, dia).substr(0, 10), "31/12/2000");
    EXPECT_EQ(InsertarFechaEnTexto("hoy-31:1:62:hv", 0, dia), "hoy-31:1:62:hv");
}

TEST(Ondas, TermsOfEveryKind) {
    TListaOndas o;
    // SQR with three terms gives the odd frequencies 1, 3, 5 with amplitudes 1/f. "2:10:0.5" is a
    // single wave whose phase is stored as 2 x 10 = 20. "basura" adds nothing, and saw gives
    // frequencies 1 and 2 with amplitudes 4/1 and 4/2. That makes 3 + 1 + 0 + 2 = 6 terms, counted
    // from 1.
    LeerOndas("SQR:3:1:0:1, 2:10:0.5, basura, saw:2:1:0:4", o);
    ASSERT_EQ(o.Cuenta, 6);
    const double f[] = {0, 1, 3, 5, 2, 1, 2}, a[] = {0, 1, 1 / 3.0, 1 / 5.0, 0.5, 4, 2}, p[] = {0, 90, 90, 90, 20, 90, 90};
    for (int i = 0; i <= 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(o.Frecuencias[i], f[i]);
        EXPECT_NEAR(o.Amplitudes[i], a[i], 1e-12);
        EXPECT_NEAR(o.Fases[i], p[i], 1e-9);
    }
    EXPECT_DOUBLE_EQ(o.MayorAmplitud, 4);
}

TEST(Ondas, HugeSeriesFillTheListAndKeepTheLastEntry) {
    TListaOndas o;
    LeerOndas("DIRAC:2000000000:1:0:1", o);
    // The list stops at its capacity, and its last place holds the final term of the series rather
    // than the one that first filled it.
    EXPECT_EQ(o.Cuenta, MaxOndas);
    EXPECT_DOUBLE_EQ(o.Frecuencias[MaxOndas], 1e9);  // counts are capped at 10^9
    // Reading into the same list starts afresh. An empty one reports 0.01, not 0, as its largest
    // amplitude.
    LeerOndas("", o);
    EXPECT_EQ(o.Cuenta, 0);
    EXPECT_DOUBLE_EQ(o.MayorAmplitud, 0.01);
}

// ---- Period reading ----------------------------------------------------------------------

TEST(PeriodoEfemerides, ZeroAndHugeCountsStayBounded) {
    struct Caso {
        const char* texto;
        double fin;
        int pasos;
    };
    // Pasos counts points with both ends included: 30 days at step 1 make 31. A zero, negative or
    // vanishingly small step becomes 1, a zero length becomes one day, and a very long period
    // keeps its length but is held at 4095 points.
    for (const Caso& c : {Caso{"N:1:30:m", 30, 31}, Caso{"N:1:0:m", 1, 2}, Caso{"N:0:10:m", 1, 11},
                          Caso{"N:-2:10:m", 1, 11}, Caso{"N:1:100000:m", 100000, 4095},
                          Caso{"N:1e-300:15:m", 1, 16}}) {
        SCOPED_TRACE(c.texto);
        const TPeriodoEfemerides p = LeerPeriodoEfemerides(c.texto, 1000.0);
        EXPECT_DOUBLE_EQ(p.Inicio, 1000.0);
        EXPECT_NEAR(p.Fin - p.Inicio, c.fin, 1e-6);
        EXPECT_EQ(p.Pasos, c.pasos);
        EXPECT_GT(p.Paso, 0);
    }
    // Without a fourth field the codes default to "G".
    EXPECT_EQ(LeerPeriodoEfemerides("N:1:3", 0).Codigos, "G");
}

TEST(PeriodoEfemerides, EachCodeMarkedOnceAtItsFraction) {
    // One flag per code, kept between calls, so that a code already marked is not marked again
    // further along the track.
    std::vector<bool> marcas(3, false);
    std::vector<int> donde;
    for (int j = 1; j <= 31; ++j)
        for (int k = 1; k <= 3; ++k)
            if (MarcaDeCodigo(j, 30, k, 3, marcas)) donde.push_back(j);
    // Three codes on a 30-day track land near a quarter, a half and three quarters of it, which
    // keeps them apart.
    EXPECT_EQ(donde, (std::vector<int>{8, 16, 24}));
}

// ---- The radial ring ------------------------------------------------------------------------

class EfemeridesRadial : public LienzoAnillos {
protected:
    // The base fixture goes first here and last in TearDown. The harmonics are saved before they
    // are set to 1, so a test may change them freely.
    void SetUp() override {
        LienzoAnillos::SetUp();
        FijarMadrid2000(carta);
        armonico = ArmonicoActual;
        subarmonico = Subarmonico;
        ArmonicoActual = 1;
        Subarmonico = 1;
    }
    void TearDown() override {
        ArmonicoActual = armonico;
        Subarmonico = subarmonico;
        LienzoAnillos::TearDown();
    }
    // The chart's own day is handed over as the reference date, which is where a period beginning
    // with "N" starts. The ring lies between radii 100 and 400.
    void Dibujar(const std::string& periodo, Lienzo& l) {
        DibujarEfemeridesRadial(C, C, 100, carta.Longitud, carta.Latitud, l, {}, periodo, carta.Dia, 0, 400);
    }
    // Segments of the track in the code's colour.
    std::vector<const LlamadaLienzo*> Tramos(const std::string& codigo) const {
        // A track is recognised by its pen colour alone. The mask drops the top byte, so just red,
        // green and blue are compared. The search covers g, not a canvas passed to Dibujar.
        const TColor c = ColorDeDispositivo(ColorDeSimbolo("t", codigo)) & 0xFFFFFF;
        std::vector<const LlamadaLienzo*> r;
        for (const auto* l : g.Buscar("LineTo"))
            if ((l->Pen.Color & 0xFFFFFF) == c) r.push_back(l);
        return r;
    }
    TCarta carta;
    double armonico = 1, subarmonico = 1;
};

TEST_F(EfemeridesRadial, MarsMonthRunsFromInnerToOuterRadius) {
    Dibujar("N:1:30:m", g);
    const auto t = Tramos("m");
    // 31 points are joined by 30 segments.
    ASSERT_EQ(t.size(), 30u);
    EXPECT_NEAR(Distancia(t.front()->Desde), 100, 1.5);
    // Desde is where a segment begins and the first two arguments are where it ends, so the outer
    // radius is read from the arguments of the last one.
    EXPECT_NEAR(Distancia({t.back()->Args[0], t.back()->Args[1]}), 400, 1.5);
    TPosicion marte;
    ASSERT_TRUE(carta.PosicionConCodigo(OpcionesCarta, "m", marte));
    // Longitude 0 lies to the left of the centre, hence the 180 added to it.
    EXPECT_NEAR(Angulo(t.front()->Desde), NormalizarGrados(180 + marte.Longitud), 1.0);
    for (const auto* l : t) EXPECT_EQ(l->Pen.Ancho, DecimasMmAPixeles(2.54));
    EXPECT_NEAR(EdadDirecciones, 0, 1e-9);
}

TEST_F(EfemeridesRadial, SlashAloneDrawsEveryEntryOfTheSelectionList) {
    // The fixture saves just the harmonics, so this test keeps copies of the selection list and
    // its count and puts them back at the end.
    const int cuenta = NumPuntosSeleccion;
    const auto lista = ListaSeleccionPuntos;
    NumPuntosSeleccion = 3;
    ListaSeleccionPuntos[1] = "m";
    ListaSeleccionPuntos[2] = "j";
    ListaSeleccionPuntos[3] = "";  // an empty entry has no track and stops nothing
    Dibujar("N:1:30:/", g);
    for (const char* codigo : {"m", "j"}) EXPECT_EQ(Tramos(codigo).size(), 30u) << codigo;
    // Jupiter's track starts at its own longitude.
    TPosicion jupiter;
    ASSERT_TRUE(carta.PosicionConCodigo(OpcionesCarta, "j", jupiter));
    ASSERT_FALSE(Tramos("j").empty());
    EXPECT_NEAR(Angulo(Tramos("j").front()->Desde), NormalizarGrados(180 + jupiter.Longitud), 1.0);
    // Each entry's glyph is written (no "/" glyph).
    for (const std::string& t : g.Textos()) EXPECT_NE(t, "/");
    NumPuntosSeleccion = cuenta;
    ListaSeleccionPuntos = lista;
}

TEST_F(EfemeridesRadial, SubHarmonicThreeRepeatsTheTrackWithGlyphDiscs) {
    Subarmonico = 3;
    Dibujar("N:1:30:m", g);
    const auto t = Tramos("m");
    // Three copies of 30 segments, drawn one after the other, so segments 30 and 60 open the
    // second and third copy, turned by 360 / 3 = 120 and 240 degrees.
    ASSERT_EQ(t.size(), 90u);
    EXPECT_NEAR(NormalizarGrados(Angulo(t[30]->Desde) - Angulo(t[0]->Desde)), 120, 1.0);
    EXPECT_NEAR(NormalizarGrados(Angulo(t[60]->Desde) - Angulo(t[0]->Desde)), 240, 1.0);
    int blancos = 0, conBorde = 0;
    for (const auto* e : g.Buscar("Ellipse"))
        if ((e->Brush.Color & 0xFFFFFF) == 0xFFFFFF && e->Brush.Estilo == EstiloBrocha::Solida) {
            ++blancos;
            if ((e->Pen.Color & 0xFFFFFF) != 0xFFFFFF) ++conBorde;
        }
    EXPECT_EQ(blancos, 3);   // the start medallion and one disc per further repetition
    EXPECT_EQ(conBorde, 1);
}

TEST_F(EfemeridesRadial, OnlyRetrogradeLeavesADirectSunWithItsMedallion) {
    AnadirLineaParametro("+", "solo retro");
    Dibujar("N:1:30:e", g);
    // The Sun never runs retrograde, so the option removes the whole track while the glyph text at
    // its start remains.
    EXPECT_TRUE(Tramos("e").empty());
    EXPECT_FALSE(g.Textos().empty());
}

TEST_F(EfemeridesRadial, JumpsAreThinWithADot) {
    // Mars moves less than one degree a day, but at harmonic 90 that becomes a jump of tens of
    // degrees per step. Such steps are still drawn, with a pen one pixel wide.
    ArmonicoActual = 90;
    Dibujar("N:1:10:m", g);
    const auto t = Tramos("m");
    ASSERT_EQ(t.size(), 10u);
    for (const auto* l : t) EXPECT_EQ(l->Pen.Ancho, 1);
}

TEST_F(EfemeridesRadial, RadialLinesKeepEveryNth) {
    const TColor fuerte = ColorHsbSinGuardar(180, 0.5, 0.5), debil = ColorHsbSinGuardar(60, 0.2, 0.7);
    struct Caso {
        const char* opcion;
        int fuertes, debiles;
    };
    // The counts fit 73 lines, numbered 0 to 72 with the last closing the circle. Every sixth is
    // strong, which makes 13 and leaves 60 weak ones. With radiales=3 the weak ones left are 3, 9,
    // ... 69, which makes 12. Zero and negative values thin nothing out.
    for (const Caso& c : {Caso{"", 13, 60}, Caso{"radiales=3", 13, 12}, Caso{"radiales=0", 13, 60},
                          Caso{"radiales=-4", 13, 60}}) {
        SCOPED_TRACE(c.opcion);
        // Options add up in a global list, so the previous row's must go before this row is drawn.
        VaciarParametros();
        if (*c.opcion) AnadirLineaParametro("+", c.opcion);
        g.Limpiar();
        Dibujar("N:1:2:m", g);
        int f = 0, d = 0;
        for (const auto* l : g.Buscar("LineTo")) {
            f += (l->Pen.Color & 0xFFFFFF) == fuerte;
            d += (l->Pen.Color & 0xFFFFFF) == debil;
        }
        EXPECT_EQ(f, c.fuertes);
        EXPECT_EQ(d, c.debiles);
    }
}

TEST_F(EfemeridesRadial, ResultantRingHasItsAmplitudeCircles) {
    const std::string escala = EscalaOndas;
    struct Caso {
        const char* escala;
        int rojos;
    };
    // The number of circles is the whole part of 4 x scale: 0.5 gives 2, 0 gives none, and 4 x
    // 0.3333 = 1.33 gives 1.
    for (const Caso& c : {Caso{"0.5", 2}, Caso{"0", 0}, Caso{"nada", 1}}) {  // 4 x 0.3333 for no number
        SCOPED_TRACE(c.escala);
        EscalaOndas = c.escala;
        g.Limpiar();
        DibujarEfemeridesResultante(C, C, 100, g, {}, "@N:1:10:elhv", carta.Dia, 0, 400);
        int rojos = 0;
        for (const auto* e : g.Buscar("Ellipse"))
            rojos += (e->Pen.Color & 0xFFFFFF) == RGB(255, 0, 0) && e->Brush.Estilo == EstiloBrocha::Clara;
        EXPECT_EQ(rojos, c.rojos);
        EXPECT_GT(g.Contar("LineTo"), 73);  // the radial lines and some track
    }
    EscalaOndas = escala;
}

// The innermost date label says the month and year the rings count from:
// a day gets both, a month its year, a year all four digits.
TEST_F(EfemeridesRadial, FirstDateLabelSaysMonthAndYear) {
    struct Caso {
        const char* periodo;
        const char* primera;
    };
    // 26 December 1999 is the first Sunday after the 20th, and this span labels Sundays rather
    // than days. From 15 December the first month to begin is January, which is shown as its year.
    for (const Caso& c : {Caso{"1/1/2000:1:30:m", "1 Ene 2000"}, Caso{"20/12/1999:1:30:m", "26 Dic 1999"},
                          Caso{"1/1/2000:1:200:m", "Feb 2000"}, Caso{"15/12/1999:1:200:m", "2000"},
                          Caso{"1/1/1990:1:20000:m", "1990"}}) {
        SCOPED_TRACE(c.periodo);
        g.Limpiar();
        Dibujar(c.periodo, g);
        const LlamadaLienzo* primera = nullptr;
        // Date labels are told from glyphs by their Arial font. The first one recorded is taken as
        // the innermost, which relies on labels being drawn from the inside out.
        for (const auto* t : g.Buscar("TextOut"))
            if (t->Font.Nombre == "Arial") {
                primera = t;
                break;
            }
        ASSERT_NE(primera, nullptr);
        EXPECT_EQ(primera->Texto, c.primera);
    }
}

// Radial ephemeris of Mars for 30 days from 1 January 2000 at sub-harmonic
// 3 (three tracks 120 degrees apart, glyph discs on the repetitions), and
// from 15 January 2027 with only the retrograde stretches drawn; date
// labels beside the axes, the first with month and year.
TEST_F(EfemeridesRadial, PicturesOfMarsTracks) {
    // Qt needs its application object before text can be drawn into an image.
    AsegurarAplicacionQt();
    struct Imagen {
        const char* archivo;
        const char* periodo;
        double sub;
        const char* opcion;
    };
    for (const Imagen& im : {Imagen{"efemerides_marte_sub3.png", "N:1:30:m", 3, ""},
                             Imagen{"efemerides_marte_solo_retro.png", "15/1/2027:1:30:m", 1, "solo retro"}}) {
        VaciarParametros();
        if (*im.opcion) AnadirLineaParametro("+", im.opcion);
        Subarmonico = im.sub;
        auto imagen = CrearLienzoImagen(1000, 1000, 96);
        ASSERT_TRUE(imagen);
        TDispositivo d;
        PrepararDispositivoMapaBits(d, *imagen, 1000, 1000, 96);
        // Passes the drawing on to the image and keeps the calls and text measures that the checks
        // below read.
        LienzoGrabadorCopia copia(*imagen);
        // The device must point at the recording canvas before it becomes the current one, or
        // calls made through it would miss the record.
        d.Lienzo = &copia;
        d.ModoColor = 2;
        DispositivoActual = d;
        Dibujar(im.periodo, copia);
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, 1000, 1000})) << im.archivo;
        // Date labels: readable, clear of the two axis lines through the
        // centre, each on a white patch wider than itself.
        int etiquetas = 0;
        // Each measure is stored with the index of its text call, which gives access to the call
        // drawn just before it.
        for (const auto& [i, m] : copia.Medidas) {
            const LlamadaLienzo& t = copia.Llamadas[i];
            if (t.Font.Nombre != "Arial") continue;
            ++etiquetas;
            SCOPED_TRACE(t.Texto);
            const int x1 = t.Args[0] + m.Izquierda, x2 = x1 + m.Ancho, y1 = t.Args[1], y2 = y1 + m.Alto;
            EXPECT_GE(m.Alto, 11);
            EXPECT_FALSE(x1 <= C && C <= x2) << "crossed by the vertical axis";
            EXPECT_FALSE(y1 <= C && C <= y2) << "crossed by the horizontal axis";
            // The index is unsigned, so i - 1 would wrap round for a text with no call before it.
            ASSERT_GT(i, 0u);
            const LlamadaLienzo& parche = copia.Llamadas[i - 1];
            ASSERT_EQ(parche.Op, "FillRect");
            EXPECT_EQ(parche.Brush.Color & 0xFFFFFF, 0xFFFFFFu);
            // The patch must reach beyond the text on all four sides, so touching edges fail.
            EXPECT_TRUE(parche.Args[0] < x1 && parche.Args[1] < y1 && parche.Args[2] > x2 && parche.Args[3] > y2);
        }
        EXPECT_GE(etiquetas, 10);
        EXPECT_TRUE(imagen->GuardarPNG(im.archivo));
    }
}

}  // namespace

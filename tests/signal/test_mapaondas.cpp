// Drawing of the wave map on the recording canvas: box layout, contour
// levels, cell colours, the map and its caption, the overlays (profiles,
// keyboard, planet-period marks, power spectra), and pages for a person to
// look at.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include "tests/comun/textoslegibles.h"
#include "astronomy/busquedas.h"
#include "astronomy/carta.h"
#include "astronomy/ciclos.h"
#include "chartdrawing/enlaces.h"
#include "entorno_ondas.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/opcionescarta.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"
#include "tests/comun/figuras.h"

using namespace entorno_ondas;

namespace {

class DibujoOndas : public EntornoOndas {
protected:
    void SetUp() override {
        EntornoOndas::SetUp();
        FijarValoresIniciales();
        FijarOpcionesPorDefecto();
        DeltaCache = 0.0;
        AltaPrecision = false;
        CrearCartasCompartidas();
        anteriores_ = InstalarServicios(&servicios_);
        valor_ = ValorDePuntoInstalado;
        TextoGuante.clear();
        UnidadFrecuencia = 1.0;
    }
    void TearDown() override {
        ValorDePuntoInstalado = valor_;
        InstalarServicios(anteriores_);
        LiberarCartasCompartidas();
        FijarOpcionesPorDefecto();
        EntornoOndas::TearDown();
    }
    // The whole element on the recording canvas: n samples of x at `dia0`, one sample a day.
    void Analizar(TElementoOndas& e, double fmin = 2, double fmax = 60, int Wc = 100) {
        e.Carta = &carta_;
        lienzo_.Limpiar();
        AnalizarOndasRejilla(Wc, static_cast<int>(e.Slots.size()), SinLimiteOndas, 0, fmax, fmin, e);
    }
    // A steady component of `ciclos` cycles over the record and one drifting from 30 to 48 cycles.
    TElementoOndas Cosenos(int n = 1024, double ciclos = 12) {
        UnidadFrecuencia = n;
        return Elemento(n, [n, ciclos](int k) {
            return 3000 * std::cos(2 * std::numbers::pi * ciclos * k / n) +
                   1500 * std::cos(2 * std::numbers::pi * 30 * k * (1 + 0.3 * k / n) / n);
        });
    }
    std::vector<const LlamadaLienzo*> Con(const char* op, TColor color) const {
        std::vector<const LlamadaLienzo*> v;
        for (const LlamadaLienzo* l : lienzo_.Buscar(op))
            if (Rgb(l->Pen.Color) == Rgb(color)) v.push_back(l);
        return v;
    }
    bool HayTexto(const std::string& t) const {
        for (const std::string& s : lienzo_.Textos())
            if (s.find(t) != std::string::npos) return true;
        return false;
    }

    inline static const fs::path carpetaInicial_ = fs::current_path();
    TCarta carta_;
    ServiciosGuionados servicios_;
    Servicios* anteriores_ = nullptr;
    TFuncionValorDePunto valor_ = nullptr;
};

void FuenteDelMapa(Lienzo& l) {
    l.Font.Nombre = "Courier New";
    l.Font.FijarSize(static_cast<int>(EscalarAPixeles(8)));
}

// ---- Layout, levels, colours -------------------------------------------------------------------

TEST_F(DibujoOndas, DisposicionDeLaCaja) {
    FuenteDelMapa(lienzo_);
    const int lw = lienzo_.TextWidth("9999.9  ");  // a row label as drawn, with its two blanks
    struct Caso {
        const char* guante;
        int ancho, alto;
        bool oops;
        int hs, anchoMapa, altoMapa;
    } casos[] = {
        {"", 600, 400, false, 67, 600 - lw, 333},  // height < width: a sixth of the height
        {"cuadrado", 600, 400, false, 67, 400, 333},
        {"Q3", 600, 400, false, 133, 600 - lw, 267},
        {"Q6", 600, 400, false, 67, 600 - lw, 333},
        {"Q", 600, 400, false, 171, 600 - lw, 229},
        {"X", 600, 400, false, 0, 600 - lw, 400},
        {"", 400 + lw, 700, false, 80, 400, 400},  // tall box: a fifth of the width, then square
        {"oops", 600, 400, true, 400, 600 - lw, 333},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guante);
        TextoGuante = c.guante;
        const TCajaOndas k = DisponerCajaOndas(lienzo_, 10, 30, c.ancho, c.alto, 256, c.oops);
        EXPECT_EQ(k.Izquierda, 10 + lw);
        EXPECT_EQ(k.Ys, 30);
        EXPECT_EQ(k.Hs, c.hs);
        EXPECT_EQ(k.Ancho, c.anchoMapa);
        EXPECT_EQ(k.Alto, c.altoMapa);
        EXPECT_EQ(k.Arriba, 30 + c.hs);
    }
    // Labels wider than the usual ones widen the room left of the map.
    TextoGuante.clear();
    const TCajaOndas ancha = DisponerCajaOndas(lienzo_, 10, 30, 600, 400, 256, false, "25600.0  ");
    EXPECT_EQ(ancha.Izquierda, 10 + lienzo_.TextWidth("25600.0  "));
    EXPECT_EQ(ancha.Ancho, 600 - lienzo_.TextWidth("25600.0  "));
}

TEST_F(DibujoOndas, NivelesDeContorno) {
    struct Caso {
        const char* guante;
        std::set<int> marcados;
    } casos[] = {
        {"cont", {5, 15, 25, 35, 45, 55, 65, 75, 85, 95, 105}},
        {"cont cont2", {1, 2, 5, 10, 17, 26, 37, 50, 65, 82, 101}},
        {"cont cont0", {105, 104, 101, 96, 89, 80, 69, 56, 41, 24, 5}},
        {"cont cont2 cull", {101, 50, 17, 2}},  // every third from the top
        {"cont halve", {35, 45, 55, 65, 75, 85, 95, 105}},
    };
    for (const Caso& c : casos) {
        TextoGuante = c.guante;
        PrepararNivelesContorno(1.0);
        std::set<int> m;
        for (int k = 0; k <= 106; ++k)
            if (NivelesContorno.Marcado[k]) m.insert(k);
        EXPECT_EQ(m, c.marcados) << c.guante;
    }
    TextoGuante = "cont";
    PrepararNivelesContorno(1.0);
    EXPECT_TRUE(NivelesEnCelda(1.0, {0.1, 0.2, 0.15, 0.12}));
    EXPECT_EQ(NivelesContorno.Lista, std::vector<int>{15});
    EXPECT_FALSE(NivelesEnCelda(1.0, {0.3, 0.3, 0.31, 0.3}));
    // A flagged level in the index range but outside the values is not listed.
    EXPECT_FALSE(NivelesEnCelda(1.0, {0.1430, 0.1431, 0.1432, 0.1433}));
}

TEST_F(DibujoOndas, ColorDeLasCeldas) {
    struct Caso {
        double v;
        TColor color;
    } casos[] = {
        {0.25, ColorHsb(180, 0.5, 1)},
        {0.0, ColorHsb(240, 0, 1)},
        {1.0, ColorHsb(0, 1, 1)},
        {-0.3, ColorHsb(240, 0, 1)},  // projection modes: a negative cell as 0
        {1.7, ColorHsb(0, 1, 1)},     // "gain": above 1 held at 1
    };
    for (const Caso& c : casos) EXPECT_EQ(ColorDeCelda(c.v), c.color) << c.v;
}

// ---- The map -----------------------------------------------------------------------------------

TEST_F(DibujoOndas, MapaPorDefectoConCeldasEtiquetasYPie) {
    TElementoOndas e = Cosenos();
    Analizar(e);
    // The strongest valid cell is drawn at 1.0 (saturated red); no cell is hotter.
    const auto rojas = Con("Rectangle", ColorDeDispositivo(ColorDeCelda(1.0)));
    EXPECT_GE(rojas.size(), 1u);
    EXPECT_GT(lienzo_.Buscar("Rectangle").size(), 1000u);
    EXPECT_TRUE(HayTexto("256 x 128"));
    EXPECT_TRUE(HayTexto("1B..31"));  // Madrid: power mode, geometric rows
    // The blank cells are explained: there a row's window does not fit in the record.
    EXPECT_TRUE(HayTexto("en blanco: la ventana de la fila no cabe en el registro"));
    // Row labels at least one text height apart.
    FuenteDelMapa(lienzo_);
    const int th = lienzo_.TextHeight("M");
    std::vector<int> y;
    for (const LlamadaLienzo* l : lienzo_.Buscar("TextOut"))
        if (l->Texto.size() == 8 && l->Texto.substr(6) == "  " && l->Font.Nombre == "Courier New") y.push_back(l->Args[1]);
    ASSERT_GT(y.size(), 5u);
    for (std::size_t i = 1; i < y.size(); ++i) EXPECT_GE(std::abs(y[i] - y[i - 1]), th);
    // The listing was written: rows, label and peak lines.
    const std::string zil = LeerTodo(carpeta_.Ruta() / "waves.zil");
    EXPECT_NE(zil.find("1B..31"), std::string::npos);
    EXPECT_EQ(zil.find("Spectrograma"), std::string::npos);
}

// Row labels every so many rows, in boxes of several heights: apart by the
// same number of rows, so by the same pixels but for a row edge's rounding.
// (Spaced by the rounded edges, now and then a gap took a row less: the
// labels stood unevenly, and a box a pixel higher labelled other rows.)
TEST_F(DibujoOndas, EtiquetasDeFilasCadaTantasFilas) {
    for (int alto : {560, 573, 590, 611, 640, 800}) {
        SCOPED_TRACE(alto);
        TElementoOndas e = Cosenos();
        e.Alto = alto;
        Analizar(e);
        std::vector<int> y;
        for (const LlamadaLienzo* l : lienzo_.Buscar("TextOut"))
            if (l->Texto.size() == 8 && l->Texto.substr(6) == "  " && l->Font.Nombre == "Courier New")
                y.push_back(l->Args[1]);
        ASSERT_GT(y.size(), 5u);
        std::vector<int> huecos;
        for (std::size_t i = 1; i < y.size(); ++i) huecos.push_back(std::abs(y[i] - y[i - 1]));
        const auto [menor, mayor] = std::minmax_element(huecos.begin(), huecos.end());
        EXPECT_LE(*mayor - *menor, 1);
    }
}

// A title wider than the element goes on in a second line: the dates at its end are not cut off.
TEST_F(DibujoOndas, TituloLargoEnDosLineasSinCortar) {
    TextoGuante = "-jsu";
    lugar_ = "b1";
    EjeEnTiempo = true;
    IntervaloMuestra = 1;
    TElementoOndas e = Cosenos(512);
    e.Izquierda = 40;
    e.Arriba = 60;
    e.Ancho = 260;
    e.Alto = 420;
    e.T0 = FechaANumeroDia(1990, 1, 1, 0, 0, 0);
    e.T1 = e.T0 + 512;
    Analizar(e, 20, 60);
    // The title's lines: the first texts, each at the box's left edge and below the one before.
    const auto textos = lienzo_.Buscar("TextOut");
    ASSERT_FALSE(textos.empty());
    std::string titulo = textos[0]->Texto;
    std::size_t lineas = 1;
    while (lineas < textos.size() && textos[lineas]->Args[0] == 40 &&
           textos[lineas]->Args[1] > textos[lineas - 1]->Args[1] && textos[lineas]->Args[1] < 60 + 60)
        titulo += " " + textos[lineas++]->Texto;
    EXPECT_GE(lineas, 2u);
    EXPECT_EQ(titulo, "Mapa de ondas de prueba: amplitud por periodo y tiempo, 1/1/1990 a 28/5/1991");
}

// A device of 72 dots per inch drawn on a 96-dpi canvas, as a small page is:
// 8 points come out at 8 pixels, under the 9 a reader needs. Whatever the
// mode and the row axis, the element writes inside its box, at a legible
// height, under a title, with its axes named and a key to its colours.
TEST_F(DibujoOndas, MapaEnSuCajaConTituloEjesYClave) {
    DispositivoActual.PuntosPulgadaX = DispositivoActual.PuntosPulgadaY = 72;
    d_ = DispositivoActual;
    d_.EsPantalla = 1;
    ASSERT_LT(lienzo_.AlturaFuente([] {
        TFuente f;
        f.FijarSize(static_cast<int>(EscalarAPixeles(8)));
        return f;
    }()), 9);
    struct Caso {
        const char* guante;
        const char* lugar;
        bool tiempo;
        double intervalo;  // days per sample
        const char* titulo, *filas, *color;
        bool fechas;       // the planet marks' dates under the title
    } casos[] = {
        {"-jsu", "b1", true, 1, "Mapa de ondas de prueba: amplitud por periodo y tiempo, 1/1/1990 a 28/5/1991",
         "filas: periodo en días, el más corto abajo", "color: amplitud / la mayor", false},
        // Periods of tens of thousands of days: labels wider than "9999.9" still end inside the box.
        {"-jsu gain", "31", true, 1000, "Mapa de ondas de prueba: potencia por periodo y tiempo",
         "filas: periodo en días, el más corto abajo", "color: potencia / la mayor de su columna", false},
        {"cont c2", "f1", false, 1, "Mapa de ondas de prueba: módulo por frecuencia y tiempo",
         "filas: frecuencia en ciclos por registro, la más alta abajo", "líneas: módulo / la mayor", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.guante) + " " + c.lugar);
        TextoGuante = c.guante;
        lugar_ = c.lugar;
        TElementoOndas e = Cosenos(512);
        EjeEnTiempo = c.tiempo;
        IntervaloMuestra = c.intervalo;
        e.Izquierda = 40;
        e.Arriba = 60;
        e.Ancho = 600;
        e.Alto = 420;
        e.T0 = FechaANumeroDia(1990, 1, 1, 0, 0, 0);
        e.T1 = e.T0 + 512;
        MarcasSerie.Cuenta = 2;
        MarcasSerie.Posiciones[1] = 1;  // a label at the record's first sample stays over the map
        MarcasSerie.Etiquetas[1] = "1990";
        MarcasSerie.Posiciones[2] = 512;
        MarcasSerie.Etiquetas[2] = "";
        Analizar(e, 20, 60);
        Holguras h;
        h.AlturaMinima = 9;
        EXPECT_TRUE(ComprobarTextosLegibles(lienzo_, {40, 60, 640, 480}, h));
        const auto textos = lienzo_.Textos();
        ASSERT_FALSE(textos.empty());
        EXPECT_EQ(textos.front().rfind(Utf8A1252(c.titulo), 0), 0u) << textos.front();
        EXPECT_TRUE(HayTexto(Utf8A1252(c.filas)));
        EXPECT_TRUE(HayTexto("columnas: el tiempo del registro"));
        EXPECT_TRUE(HayTexto("marca rotulada de la serie"));
        // The fields of the line under the map are named.
        EXPECT_TRUE(HayTexto(Utf8A1252("bajo el mapa: código; ventana, ventana eficaz y desviación (ciclos);")));
        EXPECT_EQ(HayTexto("glifos: ciclos sin"), c.fechas);
        // The colour scale after its words: ten swatches from pale to full, in the map's own colours.
        const LlamadaLienzo* escala = lienzo_.BuscarTexto(Utf8A1252(c.color) + " ");
        ASSERT_NE(escala, nullptr);
        std::vector<TColor> muestras;
        for (const LlamadaLienzo* l : lienzo_.Buscar("Rectangle"))
            if (l->Args[1] > escala->Args[1] && l->Args[3] < escala->Args[1] + 2 * lienzo_.AlturaFuente(escala->Font))
                muestras.push_back(Rgb(l->Brush.Color));
        ASSERT_EQ(muestras.size(), 10u);
        const bool cont = std::string(c.guante).find("cont") != std::string::npos;
        for (int k = 0; k < 10; ++k) {
            const double v = (k + 0.5) / 10;
            EXPECT_EQ(muestras[k], Rgb(ColorDeDispositivo(cont ? ColorHsb(240 - 240 * std::sqrt(v), 1, 1)
                                                                : ColorDeCelda(v))))
                << k;
        }
    }
    IntervaloMuestra = 1.0;
}

// Periods under two samples, as the element's defaults reach with a long daily
// record: every row of the map is painted, and the rows that show the
// sampling's alias, not a period of the series, are keyed, with the white of
// those that cancel (one demodulated sample a cycle cut in two sub-positions:
// periods of 0.75 to 1 sample here). A scan that stays over two samples has no
// such key.
TEST_F(DibujoOndas, FilasBajoDosMuestrasPorCicloPintadasYExplicadas) {
    TextoGuante = "-jsu";
    lugar_ = "31";  // power, geometric rows
    EjeEnTiempo = true;
    struct Caso {
        const char* que;
        double fmax;  // cycles per record of 2048 samples
        bool alias;
    } casos[] = {
        {"up to 4096 cycles: periods from half a sample", 4096, true},
        {"up to 600 cycles: periods of 3.4 samples and more", 600, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        TElementoOndas e = Cosenos(2048);
        Analizar(e, 2, c.fmax);
        EXPECT_EQ(HayTexto("filas bajo 2 muestras por ciclo: alias del muestreo, en blanco si se anula"), c.alias);
        // The map's cells: a rectangle filled in the colour of its outline, no wider or taller than a few pixels.
        std::map<int, std::vector<TColor>> filas;  // top edge: the colours of the row's cells
        std::set<int> bordesInferiores;
        for (const LlamadaLienzo* l : lienzo_.Buscar("Rectangle"))
            if (l->Pen.Color == l->Brush.Color && l->Args[2] - l->Args[0] <= 4 && l->Args[3] - l->Args[1] <= 6) {
                filas[l->Args[1]].push_back(Rgb(l->Brush.Color));
                bordesInferiores.insert(l->Args[3]);
            }
        ASSERT_GT(filas.size(), 100u);
        // No unpainted row: each row's top edge is the bottom edge of the row above it.
        for (auto it = std::next(filas.begin()); it != filas.end(); ++it)
            EXPECT_EQ(bordesInferiores.count(it->first), 1u) << "gap above the row at y = " << it->first;
    }
}

TEST_F(DibujoOndas, SinFilasSoloEtiquetaYPie) {
    TElementoOndas e = Cosenos();
    e.Carta = &carta_;
    // A lower limit above the upper one: no scan step is accepted.
    AnalizarOndasRejilla(100, 1, 5, 50, 60, 2, e);
    EXPECT_TRUE(HayTexto("sin filas"));
    EXPECT_EQ(lienzo_.Buscar("Rectangle").size(), 11u);  // the strip's frame and the key's ten swatches only
    const auto lineas = DividirLineas(LeerTodo(carpeta_.Ruta() / "waves.zil"));
    ASSERT_EQ(lineas.size(), 1u);
    EXPECT_EQ(lineas[0].substr(0, 6), "1B..31");
}

TEST_F(DibujoOndas, ContornosConTonoFijo) {
    // At 600 dots per inch the pen widths of 2, 2.5 and 3 tenths differ.
    Dispositivo(600);
    DispositivoActual.ReferenciaX = DispositivoActual.ReferenciaY = 600;  // fonts stay 8 points
    d_ = DispositivoActual;
    d_.EsPantalla = 1;
    ASSERT_NE(DecimasMmAPixeles(2.5), DecimasMmAPixeles(3));
    ASSERT_NE(DecimasMmAPixeles(2.5), DecimasMmAPixeles(2));
    TElementoOndas e = Cosenos(512);
    e.Ancho = 4000;  // some 17 by 14 cm, room for the map under its 8-point texts
    e.Alto = 3200;
    TextoGuante = "cont hue=120 c2";
    Analizar(e);
    int contornos = 0;
    for (const LlamadaLienzo* l : lienzo_.Buscar("LineTo")) {
        EXPECT_NE(l->Pen.Ancho, DecimasMmAPixeles(3));
        if (l->Pen.Ancho != DecimasMmAPixeles(2.5)) continue;
        ++contornos;
        EXPECT_EQ(Rgb(l->Pen.Color), Rgb(ColorDeDispositivo(ColorHsb(120, 1, 1))));
    }
    EXPECT_GT(contornos, 50);
    EXPECT_LE(lienzo_.Buscar("Rectangle").size(), 11u);  // no cells: the strip's frame and the key's swatches
}

TEST_F(DibujoOndas, SuperposicionesQueNecesitanSuInterruptor) {
    const TColor magenta = ColorDeDispositivo(ColorHsb(300, 0.98, 1));
    struct Caso {
        const char* guante;
        bool voz;
        bool curvaMagenta, teclado;
    } casos[] = {
        {"M c2", false, false, false},
        {"V c2", false, false, false},
        {"cont M c2", false, true, false},
        {"cont V c2", false, true, false},
        {"K c2", false, false, false},
        {"K c2", true, false, true},
        {"T c2", false, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guante);
        TextoGuante = c.guante;
        OndasVoz = c.voz;
        TElementoOndas e = Cosenos(512);
        Analizar(e, 20, 60);  // rows short enough for columns valid in all of them
        EXPECT_EQ(!Con("Polyline", magenta).empty(), c.curvaMagenta);
        bool blanco = false;
        for (const LlamadaLienzo* l : lienzo_.Buscar("Rectangle"))
            blanco = blanco || (l->Brush.Color == RGB(255, 255, 255) && l->Pen.Color == RGB(255, 255, 255));
        EXPECT_EQ(blanco, c.teclado);
    }
}

TEST_F(DibujoOndas, NotasDeLasFilas) {
    LetraEscalaOndas = '1';
    // 440 Hz is A (note 10): o = log2(440 2^0.75 / 55) = 3.75, e = 45.
    const double r = std::pow(2.0, 1.0 / 24);  // two rows a semitone
    TNotaFila a = NotaDeFila(10, r, 440);
    EXPECT_TRUE(a.EsNota);
    EXPECT_EQ(a.Nota, 10);
    EXPECT_NEAR(a.Semitono, 20, 1e-9);
    EXPECT_FALSE(a.Negra);
    TNotaFila as = NotaDeFila(10, r, 440 * std::pow(2.0, 1.0 / 12));
    EXPECT_TRUE(as.Negra);
    // Halfway between two notes with rows a quarter of a semitone apart: no note.
    const double r4 = std::pow(2.0, 1.0 / 48);
    EXPECT_FALSE(NotaDeFila(10, r4, 440 * std::pow(2.0, 0.5 / 12)).EsNota);
    EXPECT_TRUE(NotaDeFila(10, r4, 440 * std::pow(2.0, 0.2 / 12)).EsNota);
    LetraEscalaOndas = '2';
    EXPECT_FALSE(NotaDeFila(10, r, 440).EsNota);
}

TEST_F(DibujoOndas, EstadisticaDeColumnas) {
    TRejillaOndas r;
    r.A.C = 2;
    r.A.Modo = '3';
    r.imin = 1;
    r.imax = 3;
    r.Filas.assign(5, TFilaOndas{});
    const float celdas[3] = {1, 2, 3};
    for (int j = 1; j <= 3; ++j) {
        r.Filas[j].F = 10.0 * j;
        r.Filas[j].V.assign(4, celdas[j - 1]);
    }
    const auto w = PesosFilas(r);
    EXPECT_DOUBLE_EQ(w[2], 10);
    EXPECT_DOUBLE_EQ(w[1], 10);
    EXPECT_DOUBLE_EQ(w[3], 10);
    const TEstadisticaColumnas e = EstadisticaColumnas(r);
    EXPECT_FLOAT_EQ(e.Media[1], 2);
    EXPECT_NEAR(e.Desviacion[1], std::sqrt(14.0 / 3 - 4), 1e-6);
    EXPECT_NEAR(e.Centro[1], (1 * 1 + 2 * 2 + 3 * 3) / 6.0, 1e-6);
}

TEST_F(DibujoOndas, CurvaturaDelMapa) {
    // A single raised cell in a flat map: the scaled curvature lies in 0..1,
    // the row below the map copies its first row.
    TRejillaOndas r;
    r.A.C = 3;
    r.imin = 1;
    r.imax = 3;
    r.Filas.assign(5, TFilaOndas{});
    for (int j = 0; j <= 4; ++j) r.Filas[j].V.assign(5, 0.0f);
    r.Filas[2].V[2] = 1;
    CurvaturaMapa(r);
    float mn = 1, mx = 0;
    for (int j = 1; j <= 3; ++j)
        for (int k = 1; k <= 3; ++k) mn = std::min(mn, r.Filas[j].V[k]), mx = std::max(mx, r.Filas[j].V[k]);
    EXPECT_FLOAT_EQ(mn, 0.0f);
    EXPECT_FLOAT_EQ(mx, 1.0f);
    // At the peak: e = 0, f = 1, g = 0, q = 1, (0 - 1)(0 - 1) = 1 is the largest value.
    EXPECT_FLOAT_EQ(r.Filas[2].V[2], 1.0f);
    EXPECT_EQ(r.Filas[0].V, r.Filas[1].V);
    EXPECT_EQ(r.Filas[2].V[0], r.Filas[2].V[1]);
    EXPECT_EQ(r.Filas[2].V[4], r.Filas[2].V[3]);
}

// ---- Power spectrum ----------------------------------------------------------------------------

TEST_F(DibujoOndas, EspectroDeAutocorrelacion) {
    const int n = 1024;
    UnidadFrecuencia = n;
    lugar_ = "b0";
    TElementoOndas e = Elemento(n, Coseno(2000, 40, n));
    TRejillaOndas r = Rejilla(e, 100, 10, 74);  // linear rows 0.25 apart: 40 is row 129 - 121
    const fs::path ruta = carpeta_.Ruta() / "espectro.zil";
    EscritorTexto listado(ruta);
    const std::vector<double> P = EspectroAutocorrelacion(*e.Slots[0].Principal, n, r, &listado);
    ASSERT_TRUE(listado.Cerrar());
    // The formula evaluated afresh.
    const TSerieOndas& x = *e.Slots[0].Principal;
    double media = 0;
    for (int j = 1; j <= n; ++j) media += x[j];
    media /= n;
    std::vector<double> R(n + 1);
    for (int k = 0; k <= n; ++k) {
        R[k] = 0;
        for (int j = k + 1; j <= n; ++j) R[k] += (x[j - k] - media) * (x[j] - media) / n;
    }
    int pico = r.imin;
    for (int j = r.imin; j <= r.imax; ++j) {
        double s = R[0];
        for (int k = 1; k <= n; ++k) s += 2 * R[k] * std::cos(2 * std::numbers::pi * r.Filas[j].F * k / n);
        const double esperado = 4.0 / n * s;
        EXPECT_NEAR(P[j], esperado, 1e-9 * std::max(1.0, std::fabs(esperado))) << j;
        if (P[j] > P[pico]) pico = j;
    }
    EXPECT_NEAR(r.Filas[pico].F, 40, 1e-9);
    const auto lineas = DividirLineas(LeerTodo(ruta));
    ASSERT_GE(lineas.size(), 4u);
    EXPECT_EQ(lineas[1], "Spectrograma");
    EXPECT_EQ(lineas.size(), 3u + (r.imax - r.imin + 1));
}

TEST_F(DibujoOndas, EspectroEnElListadoYNadaConOops) {
    TElementoOndas e = Cosenos(512);
    TextoGuante = "Y c4";
    Analizar(e);
    const std::string zil = LeerTodo(carpeta_.Ruta() / "waves.zil");
    const auto p = zil.find("Spectrograma");
    ASSERT_NE(p, std::string::npos);
    EXPECT_LT(zil.find("1B..31"), p);  // after the label and peaks
    fs::remove(carpeta_.Ruta() / "waves.zil");
    TextoGuante = "Y oops";
    Analizar(e);
    EXPECT_FALSE(fs::exists(carpeta_.Ruta() / "waves.zil"));
}

// ---- Planet-period marks -----------------------------------------------------------------------

class MarcasPlanetas : public DibujoOndas {
protected:
    void Marcar(const char* guante, int decimacion = 1) {
        TextoGuante = guante;
        DecimacionOndas = decimacion;
        FuenteSimbolosDibujo = "Astro";
        lienzo_.Limpiar();
        TElementoOndas e = Elemento(10, [](int) { return 0; });
        e.Carta = &carta_;
        e.T0 = FechaANumeroDia(2000, 1, 1, 0, 0, 0);
        e.T1 = e.T0 + 9000;
        TRejillaOndas r;
        caja_.Izquierda = 100;
        caja_.Ancho = 1000;
        caja_.Arriba = 300;
        caja_.Alto = 500;
        caja_.XValida0 = 100;
        caja_.XValida1 = 1100;
        MarcarPeriodosPlanetas(r, e, caja_, 200);
        te_ = e.T0 + 9000.0 * decimacion;
    }
    // Full-height solid lines and dashes of a colour.
    int Lineas(TColor c, bool discontinuas) const {
        int n = 0;
        for (const LlamadaLienzo* l : lienzo_.Buscar("LineTo")) {
            if (Rgb(l->Pen.Color) != Rgb(c)) continue;
            const int largo = l->Args[1] - l->Desde.y;
            if (!discontinuas && largo == caja_.Alto) ++n;
            if (discontinuas && largo > 0 && largo < 10) ++n;
        }
        return n;
    }
    int PuntosGrises() const {
        int n = 0;
        for (const LlamadaLienzo* l : lienzo_.Buscar("Ellipse")) n += Rgb(l->Brush.Color) == RGB(128, 128, 128);
        return n;
    }
    TCajaOndas caja_;
    double te_ = 0;
};

TEST_F(MarcasPlanetas, ReferenciaVentanaYPasadas) {
    Marcar("");
    EXPECT_TRUE(HayTexto(FechaATextoCompleto(te_).substr(0, 20)));
    const int grises = PuntosGrises();
    // Jupiter-Earth meets every 399 days: about 22 in 9000 days, in each pass.
    EXPECT_GE(grises, 40);
    EXPECT_LE(grises, 48);
    // Pass 2 lies one text height lower: dot centres at ys + th/2 and ys + th.
    std::set<int> ys;
    for (const LlamadaLienzo* l : lienzo_.Buscar("Ellipse"))
        if (Rgb(l->Brush.Color) == RGB(128, 128, 128)) ys.insert((l->Args[1] + l->Args[3]) / 2);
    EXPECT_EQ(ys.size(), 2u);
    EXPECT_EQ(Lineas(ColorDeDispositivo(ColorDeSimbolo("b", "s")), false), 0);  // lines only with "+jsu"

    // Decimation 10: Saturn is the reference and the window ten times as long.
    Marcar("", 10);
    EXPECT_TRUE(HayTexto(FechaATextoCompleto(te_).substr(0, 20)));
    bool jupiter = false;
    for (const LlamadaLienzo* l : lienzo_.Buscar("TextOut"))
        jupiter = jupiter || l->Texto.find(GlifoDeLetraActual('j')) != std::string::npos;
    EXPECT_FALSE(jupiter);
}

TEST_F(MarcasPlanetas, LineasSobreElMapaYElSol) {
    const TColor saturno = ColorDeDispositivo(ColorDeSimbolo("b", "s"));
    const TColor sol = ColorDeDispositivo(ColorDeSimbolo("b", "e"));
    Marcar("+jsu");
    const int solidas = Lineas(saturno, false), guiones = Lineas(saturno, true);
    EXPECT_GE(solidas, 1);
    EXPECT_EQ(guiones % 86, 0);
    EXPECT_GE(guiones, 86);
    EXPECT_GT(PuntosGrises(), 0);  // Sun-pair events: grey dots, no line
    EXPECT_EQ(Lineas(sol, false), 0);
    Marcar("+jsue");
    EXPECT_GT(Lineas(sol, false), 0);
    Marcar("jsu-e");
    EXPECT_EQ(PuntosGrises(), 0);
    EXPECT_EQ(Lineas(sol, false), 0);
    // "voice" draws no marks.
    OndasVoz = true;
    Marcar("");
    EXPECT_EQ(lienzo_.Llamadas.size(), 0u);
}

TEST(MomentosCiclo, FinDelBucle) {
    // Events every 10 days from day 3: those within 100..150.
    auto regular = [](long long t, bool& ok) {
        ok = true;
        return 3.0 + 10.0 * t;
    };
    EXPECT_EQ(MomentosDeCiclo(100, 150, 10, regular), (std::vector<double>{103, 113, 123, 133, 143}));
    // No period, a failed search, a search that does not move on: the loop ends.
    EXPECT_TRUE(MomentosDeCiclo(100, 150, 0, regular).empty());
    auto falla = [](long long t, bool& ok) {
        ok = t < 11;
        return 3.0 + 10.0 * t;
    };
    EXPECT_EQ(MomentosDeCiclo(100, 150, 10, falla), (std::vector<double>{103}));
    int llamadas = 0;
    auto quieta = [&](long long, bool& ok) {
        ok = true;
        ++llamadas;
        return 120.0;
    };
    EXPECT_EQ(MomentosDeCiclo(100, 150, 10, quieta), (std::vector<double>{120}));
    EXPECT_EQ(llamadas, 2);
}

// ---- Pages for a person to look at -------------------------------------------------------------

TEST_F(DibujoOndas, HojasPng) {
    AsegurarAplicacionQt();
    struct Caso {
        const char* archivo;
        const char* guante;
        const char* lugar;
        bool voz;
        double fmin;
        const char* descripcion;
    } casos[] = {
        {"signal_ondas_mapa.png", "", "31", false, 3,
         "Wave map of an 11-year record (1990-2001) under its curve: time across, cycles per record down; a steady "
         "component as a band at 70 cycles, a drifting one as a slope; blank where a row's window does not fit"},
        {"signal_ondas_contornos.png", "cont cont2 V", "b1", false, 20,
         "The same wave map as contour lines, with the \"V\" curve: the central row's power drawn against time, as "
         "its key says"},
        {"signal_ondas_voz.png", "K", "b1", true, 3,
         "The same wave map in voice mode, with the keyboard of its peaks at the right"},
        {"signal_ondas_planetas.png", "+jsu +jsue dots P T", "32", false, 20,
         "The same wave map with planet-period marks (vertical lines), planet dots over the curve and the "
         "\"P\" profiles at the left"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.archivo);
        auto hoja = CrearLienzoImagen(1100, 900, 96);
        ASSERT_TRUE(hoja);
        LienzoGrabadorCopia copia(*hoja);
        TDispositivo d = d_;
        d.Lienzo = &copia;
        d.Ancho = 1100;
        d.Alto = 900;
        TextoGuante = c.guante;
        OndasVoz = c.voz;
        lugar_ = c.lugar;
        // The steady component at 70 cycles, where each row's window fits most of the record: it shows
        // as the steady band it is (at 12 cycles only the middle column has a whole window).
        TElementoOndas e = Cosenos(2048, 70);
        e.Dispositivo = &d;
        e.Izquierda = 30;
        e.Arriba = 50;
        e.Ancho = 1040;
        e.Alto = 820;
        e.T0 = FechaANumeroDia(1990, 1, 1, 0, 0, 0);
        e.T1 = e.T0 + 2048 * 2;
        MarcasSerie.Cuenta = 1;
        MarcasSerie.Posiciones[1] = 1024;
        MarcasSerie.Etiquetas[1] = "1995";
        {
            ConservarDispositivo vigente(d);
            Analizar(e, c.fmin, 90);
        }
        Holguras h;
        h.AlturaMinima = 9;
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {30, 50, 1070, 870}, h));
        DescribirFigura(c.descripcion);
        ASSERT_TRUE(hoja->GuardarPNG(RutaA1252(carpetaInicial_ / c.archivo)));
    }
}

}  // namespace

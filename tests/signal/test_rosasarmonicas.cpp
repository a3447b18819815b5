// Harmonic roses of coefficient files and the monthly table conversion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/comun/textoslegibles.h"
#include "entorno_serie.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "platform/fabricalienzos.h"
#include "foundations/recorte.h"
#include "platform/texto1252.h"
#include "signal/rosasarmonicas.h"
#include "tests/comun/figuras.h"

using namespace entorno_serie;

namespace {

class Rosas : public EntornoSerie {
protected:
    void SetUp() override {
        EntornoSerie::SetUp();
        datosAntes_ = CarpetaDatos;
        CarpetaDatos = RutaA1252(carpeta_.Ruta());  // the data folder is the test folder
    }
    void TearDown() override {
        CarpetaDatos = datosAntes_;
        LiberarListaNombres();
        EntornoSerie::TearDown();
    }
    // A coefficient file whose harmonic n has amplitude a n and phase f + 10 n.
    void Coeficientes(const std::string& nombre, double a, double f, int lineas = 40) {
        std::string t;
        for (int n = 1; n <= lineas; ++n)
            t += std::to_string(n) + " " + std::to_string(a * n) + " " + std::to_string(f + 10 * n) + " resto\r\n";
        ASSERT_TRUE(EscribirArchivoSeguro(carpeta_.Ruta() / nombre, t));
    }
    std::string datosAntes_;
    inline static const fs::path carpetaSalida_ = fs::current_path();  // the build folder
};

TEST_F(Rosas, NombresEnOrdenDeBytesYSoloLosPrimeros300) {
    for (const char* n : {"b1.coe", "A2.coe", "a3.coe", "nombre-muy-largo.coe"}) InsertarNombreOrdenado(n);
    ASSERT_EQ(NumNombres, 4);
    EXPECT_EQ((*ListaNombres)[0], "A2.coe");
    EXPECT_EQ((*ListaNombres)[1], "a3.coe");
    EXPECT_EQ((*ListaNombres)[2], "b1.coe");
    EXPECT_EQ((*ListaNombres)[3], "nombre-muy-l");
    LiberarListaNombres();
    for (int i = 400; i >= 1; --i) {
        char b[16];
        std::snprintf(b, sizeof b, "f%03d", i);
        InsertarNombreOrdenado(b);
    }
    EXPECT_EQ(NumNombres, 300);
    EXPECT_EQ((*ListaNombres)[0], "f001");
    EXPECT_EQ((*ListaNombres)[299], "f300");
}

TEST_F(Rosas, LecturaDeCoeficientes) {
    TArmonicosArchivo a, f;
    int maximo = 2;
    LeerArmonicosDeTexto("1 2.5 30 x\n\n2 0.5 -40\n", a, f, maximo);
    EXPECT_EQ(a[1], 2.5);
    EXPECT_EQ(f[2], -40);
    EXPECT_EQ(a[3], 0);
    EXPECT_EQ(maximo, 2);
    std::string largo;
    for (int i = 0; i < 361; ++i) largo += "1 1 1\n";
    EXPECT_THROW(LeerArmonicosDeTexto(largo, a, f, maximo), std::runtime_error);
    EXPECT_THROW(LeerArmonicosDeTexto("1 2.5\n", a, f, maximo), std::runtime_error);
    LeerArmonicosArchivo("falta.coe", a, f, maximo);  // a missing file contributes zeros
    EXPECT_EQ(a[1], 0);
}

TEST_F(Rosas, CuarentaArchivosDibujanTreintaYSeis) {
    for (int i = 1; i <= 40; ++i) {
        char b[16];
        std::snprintf(b, sizeof b, "s%02d.coe", i);
        Coeficientes(b, 0.1, 5 * i);
    }
    Coeficientes("otro.txt", 1, 0);
    ArmonicoActual = 1;
    DibujarSeriesArchivos("../*.coe", "365.2422|4|10|20|1|1", 0, 50, 400, 400, lienzo_);
    EXPECT_EQ(ListaNombres, nullptr);  // freed at the end
    const auto textos = lienzo_.Textos();
    auto hay = [&](const std::string& t) { return std::find(textos.begin(), textos.end(), t) != textos.end(); };
    // The points lie within a few pixels of the centre: labels join the files of one spot ("1,2,...").
    auto numerado = [&](const std::string& n) {
        for (const std::string& t : textos) {
            const std::string r = "," + t + ",";
            if (t.find_first_not_of("0123456789,") == std::string::npos && r.find("," + n + ",") != std::string::npos)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(numerado("36"));
    EXPECT_FALSE(numerado("37"));
    // Field 2 = 4: the ring labels read 1, 2, 3, 4 without decimals.
    for (const char* t : {"1", "2", "3", "4", "H1", "365.242", "*.coe"}) EXPECT_TRUE(hay(t)) << t;
    EXPECT_FALSE(hay("1.0"));
}

TEST_F(Rosas, ParametrosCeroUsanLosValoresPorDefecto) {
    Coeficientes("a.coe", 2, 0);
    Coeficientes("b.coe", 1, 90);
    ArmonicoActual = 1;
    // Scale 0, 0 cells per row and 0 rows: the largest amplitude, 3 and 4.
    DibujarSeriesArchivos("*.coe", "100|0|1|2|0|0", 0, 30, 600, 800, lienzo_);
    const auto textos = lienzo_.Textos();
    auto hay = [&](const std::string& t) { return std::find(textos.begin(), textos.end(), t) != textos.end(); };
    for (int k = 1; k <= 12; ++k) EXPECT_TRUE(hay("H" + std::to_string(k))) << k;
    EXPECT_FALSE(hay("H13"));
    EXPECT_TRUE(hay("2.0"));  // harmonic 1: the scale is the largest amplitude, 2
    for (const auto& t : textos) EXPECT_TRUE(t.find("nan") == std::string::npos && t.find("inf") == std::string::npos) << t;
    // The ring values (blue) are not struck through: each stands on a white
    // patch drawn over the rings and spokes, and no line or ring drawn later
    // crosses it.
    const TColor azul = ColorDeDispositivo(ColorHsb(240, 1, 1));
    int anillos = 0;
    const auto& ll = lienzo_.Llamadas;
    for (std::size_t i = 1; i < ll.size(); ++i) {
        const LlamadaLienzo& t = ll[i];
        if (t.Op != "TextOut" || t.Font.Color != azul) continue;
        ++anillos;
        const int h = lienzo_.AlturaFuente(t.Font);
        const int x1 = t.Args[0], x2 = x1 + (6 * h * int(t.Texto.size()) + 5) / 10, y1 = t.Args[1], y2 = y1 + h;
        const LlamadaLienzo& parche = ll[i - 1];
        ASSERT_EQ(parche.Op, "FillRect") << t.Texto;
        EXPECT_TRUE(parche.Args[0] <= x1 && parche.Args[1] <= y1 && parche.Args[2] >= x2 && parche.Args[3] >= y2)
            << t.Texto;
        for (std::size_t j = i + 1; j < ll.size(); ++j) {
            const LlamadaLienzo& r = ll[j];
            double a = r.Desde.x, b = r.Desde.y, c = 0, d = 0;
            if (r.Op == "LineTo") {
                c = r.Args[0], d = r.Args[1];
            } else if (r.Op == "Ellipse" && r.Args[2] - r.Args[0] > 20) {  // a ring, not the mean's dot
                const double cx = (r.Args[0] + r.Args[2]) / 2.0, rr = (r.Args[2] - r.Args[0]) / 2.0;
                const double cy = (r.Args[1] + r.Args[3]) / 2.0;
                // The ring crosses the box when the box's nearest and farthest corners straddle it.
                const double dx1 = std::max({x1 - cx, 0.0, cx - x2}), dy1 = std::max({y1 - cy, 0.0, cy - y2});
                const double dx2 = std::max(std::fabs(x1 - cx), std::fabs(x2 - cx));
                const double dy2 = std::max(std::fabs(y1 - cy), std::fabs(y2 - cy));
                EXPECT_FALSE(std::hypot(dx1, dy1) < rr && std::hypot(dx2, dy2) > rr) << t.Texto;
                continue;
            } else {
                continue;
            }
            EXPECT_FALSE(RecortarSegmento(a, b, c, d, x1 + 1, y1 + 1, x2 - 1, y2 - 1)) << t.Texto << " " << r.Op;
        }
    }
    EXPECT_GE(anillos, 4 * 12);
}

// Picture: harmonic roses H3-H14 of eight coefficient files (files 7 and 8 at the same point),
// numbers coloured by group with their key, the mean of the files as a magenta dot.
TEST_F(Rosas, HojaDeTresPorCuatroEnPng) {
    for (int i = 1; i <= 7; ++i) Coeficientes("r" + std::to_string(i) + ".coe", 0.3 + 0.1 * i, 40 * i, 60);
    Coeficientes("r8.coe", 1.0, 280, 60);  // the same point as file 7 in every rose
    AsegurarAplicacionQt();
    auto hoja = CrearLienzoImagen(900, 1150, 96);
    TDispositivo d = DispositivoActual;
    d.Lienzo = hoja.get();
    DispositivoActual = d;
    ArmonicoActual = 3;
    LienzoGrabadorCopia copia(*hoja);
    DibujarSeriesArchivos("r*.coe", "365.2422||4|6", 10, 40, 880, 1100, copia);
    // Every number readable, off the ring values, the captions and each other; two files that
    // share a point share one label.
    EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, 900, 1150}));
    const auto textos = copia.Textos();
    EXPECT_EQ(std::count(textos.begin(), textos.end(), "7,8"), 12);
    EXPECT_EQ(std::count(textos.begin(), textos.end(), "8"), 0);
    // The key names each number's file in its colour, and the mean's dot.
    for (int n = 1; n <= 8; ++n) {
        const std::string t = std::to_string(n) + " r" + std::to_string(n) + ".coe  ";
        const LlamadaLienzo* c = copia.BuscarTexto(t);
        ASSERT_NE(c, nullptr) << t;
        EXPECT_EQ(c->Font.Color, ColorDeDispositivo(n >= 6 ? RGB(255, 0, 0) : n >= 4 ? ColorHsb(60, 1, 0.5) : RGB(0, 128, 0)))
            << t;
    }
    EXPECT_NE(copia.BuscarTexto(" media de los archivos"), nullptr);
    // What the rings and the number under each name read, said once over the roses.
    std::string lectura;
    for (const std::string& t : textos) lectura += t + " ";
    EXPECT_NE(lectura.find("Anillos: amplitud del armónico"_cp), std::string::npos) << lectura;
    EXPECT_NE(lectura.find("su periodo P/k en días (P = 365.242)"_cp), std::string::npos) << lectura;
    EXPECT_NE(lectura.find("cada rosa tiene su escala"), std::string::npos) << lectura;
    DescribirFigura("Harmonic roses H3 to H14 of eight coefficient files: each file's number at its amplitude and "
                    "phase, coloured by group with the key above, the files' mean as a magenta dot, period under each; "
                    "a line over the roses says what the rings and the periods read");
    ASSERT_TRUE(hoja->GuardarPNG(RutaA1252(carpetaSalida_ / "signal_rosas.png")));
}

// Twelve files whose harmonic 1 points crowd together, drawn where the
// drawing units are finer than the pixels (as on a page): the numbers keep a
// legible height, and two numbers side by side keep a gap, so that "7" and
// "9" never read as "79".
TEST_F(Rosas, NumerosCercanosLegiblesYSeparados) {
    for (int i = 1; i <= 12; ++i) {
        char nombre[16];
        std::snprintf(nombre, sizeof nombre, "c%02d.coe", i);
        Coeficientes(nombre, 1.0 + 0.01 * i, 3.0 * (i % 4), 4);
    }
    TDispositivo d = DispositivoActual;
    d.Lienzo = &lienzo_;
    d.PuntosPulgadaX = d.PuntosPulgadaY = 96;
    d.ReferenciaX = d.ReferenciaY = 150;
    ConservarDispositivo pagina(d);
    ArmonicoActual = 1;
    DibujarSeriesArchivos("c*.coe", "1||7|10|1|1", 0, 30, 300, 300, lienzo_);
    const TColor colores[] = {ColorDeDispositivo(RGB(0, 128, 0)), ColorDeDispositivo(ColorHsb(60, 1, 0.5)),
                              ColorDeDispositivo(RGB(255, 0, 0))};
    std::vector<TRect> numeros;
    for (const LlamadaLienzo* t : lienzo_.Buscar("TextOut")) {
        EXPECT_GE(lienzo_.AlturaFuente(t->Font), 9) << t->Texto;
        if (std::find(std::begin(colores), std::end(colores), t->Font.Color) == std::end(colores) ||
            t->Texto.find(".coe") != std::string::npos)
            continue;
        const int h = lienzo_.AlturaFuente(t->Font);
        numeros.push_back({t->Args[0], t->Args[1], t->Args[0] + (6 * h * int(t->Texto.size()) + 5) / 10,
                           t->Args[1] + h});
    }
    ASSERT_GE(numeros.size(), 6u);
    // A leader from a point to its moved number strikes no other text (the rose's name and period
    // among them): it ends on its own number's box.
    std::vector<TRect> textos;
    for (const LlamadaLienzo* t : lienzo_.Buscar("TextOut")) {
        const int h = lienzo_.AlturaFuente(t->Font);
        textos.push_back({t->Args[0], t->Args[1], t->Args[0] + (6 * h * int(t->Texto.size()) + 5) / 10,
                          t->Args[1] + h});
    }
    int guias = 0;
    for (const LlamadaLienzo* r : lienzo_.Buscar("LineTo")) {
        if (std::find(std::begin(colores), std::end(colores), r->Pen.Color) == std::end(colores)) continue;
        ++guias;
        for (const TRect& c : textos) {
            const bool propia = r->Args[0] >= c.Left - 1 && r->Args[0] <= c.Right + 1 && r->Args[1] >= c.Top - 1 &&
                                r->Args[1] <= c.Bottom + 1;
            if (propia) continue;
            double a = r->Desde.x, b = r->Desde.y, cx = r->Args[0], cy = r->Args[1];
            EXPECT_FALSE(RecortarSegmento(a, b, cx, cy, c.Left + 1, c.Top + 1, c.Right - 1, c.Bottom - 1))
                << r->Desde.x << "," << r->Desde.y << " -> " << r->Args[0] << "," << r->Args[1];
        }
    }
    EXPECT_GT(guias, 0);
    for (std::size_t i = 0; i < numeros.size(); ++i)
        for (std::size_t j = i + 1; j < numeros.size(); ++j) {
            const TRect &a = numeros[i], &b = numeros[j];
            if (std::min(a.Bottom, b.Bottom) <= std::max(a.Top, b.Top)) continue;  // different lines
            EXPECT_GE(std::max(a.Left, b.Left) - std::min(a.Right, b.Right), 2) << i << " " << j;
        }
}

// A page 1.5 times the 1000-pixel page draws that page's roses grown: the
// same files share a label, and every label, ring value and caption stands
// where that page writes it, times 1.5. Crowded points make the choice of
// free places tight, where a larger page's own letters chose differently.
TEST_F(Rosas, EnUnaPaginaMayorLosRotulosCrecenConLaPagina) {
    for (int i = 1; i <= 12; ++i) {
        char nombre[16];
        std::snprintf(nombre, sizeof nombre, "c%02d.coe", i);
        Coeficientes(nombre, 1.0 + 0.01 * i, 3.0 * (i % 4), 8);
    }
    ArmonicoActual = 1;
    auto dibujar = [&](int lado, int ppp) {
        lienzo_.Limpiar();
        TDispositivo d = DispositivoActual;
        d.Lienzo = &lienzo_;
        d.Ancho = d.Alto = lado;
        d.PuntosPulgadaX = d.PuntosPulgadaY = ppp;
        d.ReferenciaX = d.ReferenciaY = 96;
        ConservarDispositivo pagina(d);
        const double f = lado / 1000.0;
        DibujarSeriesArchivos("c*.coe", "1||7|10|3|2", static_cast<int>(20 * f), static_cast<int>(30 * f),
                              static_cast<int>(600 * f), static_cast<int>(500 * f), lienzo_);
        // The roses' texts: labels, ring values and captions (the key and the lines above name files and words).
        std::vector<LlamadaLienzo> textos;
        for (const LlamadaLienzo* t : lienzo_.Buscar("TextOut"))
            if (std::none_of(t->Texto.begin(), t->Texto.end(), [](char c) { return c >= 'a' && c <= 'z'; }) &&
                t->Texto.find("...") == std::string::npos)
                textos.push_back(*t);
        return textos;
    };
    const std::vector<LlamadaLienzo> mil = dibujar(1000, 96), mayor = dibujar(1500, 144);
    ASSERT_GT(mil.size(), 30u);
    ASSERT_EQ(mayor.size(), mil.size());
    EXPECT_TRUE(std::any_of(mil.begin(), mil.end(), [](const LlamadaLienzo& t) {
        return t.Texto.find(',') != std::string::npos;
    })) << "no shared label: the points are not crowded enough to test the choice";
    for (std::size_t i = 0; i < mil.size(); ++i) {
        SCOPED_TRACE(mil[i].Texto);
        EXPECT_EQ(mayor[i].Texto, mil[i].Texto);
        EXPECT_NEAR(mayor[i].Args[0], 1.5 * mil[i].Args[0], 1);
        EXPECT_NEAR(mayor[i].Args[1], 1.5 * mil[i].Args[1], 1);
    }
}

TEST(TablaMensual, DiasDelMesYCamposEnBlanco) {
    std::string fila1900 = "1900  ";
    std::string fila1904 = "1904  ";
    for (int m = 1; m <= 12; ++m) {
        char b[8];
        std::snprintf(b, sizeof b, "%6.1f", 10.0 * m);
        fila1900 += b;
        fila1904 += m == 3 ? std::string(6, ' ') : std::string(b);
    }
    const std::string salida =
        ConvertirTextoMensual("YEAR   JAN   FEB\n" + fila1900 + "\r\n1748    12.0\n" + fila1904 +
                              "\n2024     1.0   2.0\n2100     1.0\n");
    const auto l = DividirLineas(salida);
    ASSERT_EQ(l.size(), 25u);
    EXPECT_EQ(l[0], "1900 1 1 31  10.0");
    EXPECT_EQ(l[1], "1900 2 1 28  20.0");  // 1900 is no leap year
    EXPECT_EQ(l[11], "190012 1 31 120.0");
    EXPECT_EQ(l[13], "1904 2 1 29  20.0");
    EXPECT_EQ(l[14], "1904 4 1 30  40.0");  // March was blank
    // Today's tables run past 2000; 2100 is past what the program reads.
    EXPECT_EQ(l[23], "2024 1 1 31   1.0");
    EXPECT_EQ(l[24], "2024 2 1 29   2.0");
}

TEST(TablaMensual, ArchivosConNombresDesnudos) {
    CarpetaPropia carpeta;
    ASSERT_TRUE(EscribirArchivoSeguro(carpeta.Ruta() / "MONTHS.TXT", "1950    99.9\n"));
    ConvertirTablaMensual("../sub/months.txt", "/tmp/../salida.txt");
    EXPECT_EQ(LeerTodo(carpeta.Ruta() / "salida.txt"), "1950 1 1 31  99.9\r\n");
    ConvertirTablaMensual("falta.txt", "otra.txt");
    EXPECT_FALSE(fs::exists(carpeta.Ruta() / "otra.txt"));
}

}  // namespace

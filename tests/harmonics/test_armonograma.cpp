// Sampling, bands, layout and drawing of the harmogram of the example model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "platform/archivos.h"
#include "platform/lienzo_grabador.h"
#include "platform/fabricalienzos.h"
#include "tests/comun/textoslegibles.h"
#include "tests/harmonics/entorno_armonograma.h"
#include "tests/comun/entorno.h"

namespace {

namespace fs = std::filesystem;

using entorno::CarpetaConstruccion;

TEST(PasosDeArmonograma, PeriodoYTope) {
    struct Caso {
        int dias;
        double partes;
        int pasos;
    };
    for (const Caso& c : {Caso{7, 24, 168}, Caso{400, 24, 1096}, Caso{1, 1, 1}, Caso{1, 0.4, 0}, Caso{0, 24, 0},
                          Caso{-3, 24, 0}, Caso{5, -2, 5}, Caso{3, 0.5, 2}})
        EXPECT_EQ(PasosDeArmonograma(c.dias, c.partes), c.pasos) << c.dias << " x " << c.partes;
}

TEST(EscalaDeLinea, NumeroOOrbeEntreN) {
    TModeloAspectos m;
    LeerModeloAspectos("9:27.69231", m);
    EXPECT_DOUBLE_EQ(EscalaDeLinea("2.5", 1.0, m), 2.5);
    EXPECT_DOUBLE_EQ(EscalaDeLinea("", 3.0, m), 3.0);
    EXPECT_DOUBLE_EQ(EscalaDeLinea("0.001", 3.0, m), 1.0);
    EXPECT_NEAR(EscalaDeLinea("C:4", 1.0, m), 27.69231 / 4, 1e-9);
    EXPECT_NEAR(EscalaDeLinea("c6", 1.0, m), 27.69231 / 6, 1e-9);
    EXPECT_NEAR(EscalaDeLinea("C", 1.0, m), 27.69231 / 12, 1e-9);
    EXPECT_DOUBLE_EQ(EscalaDeLinea("C:0", 1.0, m), 1.0);
}

TEST(MarcasDeEventos, ColumnasSeparadasPorBlancos) {
    const auto marcas = LeerMarcasDeEventos("uno   35000.5  tres  Aa:2\t 200\r\n"
                                            "\r\n"
                                            "   corta 12\n"
                                            "x y",
                                            2, 4, 5);
    ASSERT_EQ(marcas.size(), 3u);
    EXPECT_DOUBLE_EQ(marcas[0].Dia, 35000.5);
    EXPECT_EQ(marcas[0].Estilo, "Aa:2");  // runs of blanks and tabs are one separator
    EXPECT_DOUBLE_EQ(marcas[0].Tono, 200.0);
    EXPECT_DOUBLE_EQ(marcas[1].Dia, 12.0);
    EXPECT_EQ(marcas[1].Estilo, "");
    EXPECT_DOUBLE_EQ(marcas[2].Dia, 0.0);  // no number: day 0
    EXPECT_EQ(LeerMarcasDeEventos(std::string(500, '9'), 1, 2, 3)[0].Dia, 9.99999999999999999e119);
}

std::unique_ptr<TLineaArmonograma> Linea(int banda, double rango) {
    auto l = std::make_unique<TLineaArmonograma>();
    l->Banda = banda;
    l->Rango = rango;
    return l;
}

TEST(NormalizarBandas, RangosYDesplazamientos) {
    std::vector<std::unique_ptr<TLineaArmonograma>> lineas;
    lineas.push_back(Linea(1, 12));
    lineas.push_back(Linea(2, 6));
    EXPECT_DOUBLE_EQ(NormalizarBandas(lineas, 2), 18.0);
    // The lower band takes two thirds of the height.
    EXPECT_DOUBLE_EQ(lineas[1]->Desplazamiento / 18.0, 2.0 / 3.0);

    lineas.clear();
    lineas.push_back(Linea(1, 4));
    lineas.push_back(Linea(0, 0));   // band and range of the line before
    lineas.push_back(Linea(3, 5));   // band 2 has no line: 12 of blank space
    lineas.push_back(Linea(1, 9));
    EXPECT_DOUBLE_EQ(NormalizarBandas(lineas, 3), 9 + 12 + 5);
    EXPECT_EQ(lineas[1]->Banda, 1);
    for (int i : {0, 1, 3}) EXPECT_DOUBLE_EQ(lineas[i]->Rango, 9.0);
    EXPECT_DOUBLE_EQ(lineas[2]->Desplazamiento, 9.0);  // empty bands add no offset
}

class Armonograma : public ::testing::Test {
protected:
    EjemploArmonograma e;
    TArmonograma a;

    void Muestrear() {
        PrepararArmonograma(e.tabla, e.natal, e.trabajo, e.natal.Dia, 0.0, a);
        MuestrearArmonograma(a, e.natal, e.trabajo);
    }
};

TEST_F(Armonograma, SieteDiasDeVeinticuatroPartes) {
    Muestrear();
    EXPECT_EQ(a.Pasos, 168);
    ASSERT_EQ(a.Lineas.size(), 3u);
    for (auto& l : a.Lineas) EXPECT_EQ(l->Linea.Cuenta, 169);
    // Lines 2 and 3 inherit emitters, receivers, formula and the orb of line 1.
    const TLineaArmonograma& l3 = *a.Lineas[2];
    EXPECT_EQ(l3.Pem, "T:lhvemjsunp");
    EXPECT_EQ(l3.Pre, "R:lhvemjsunp");
    EXPECT_EQ(l3.Onda, "suave");
    EXPECT_EQ(l3.Res, "No");
    EXPECT_NEAR(l3.Modelo.Lineas[1].Orbe, 27.69231, 1e-9);
    EXPECT_EQ(l3.Modelo.Lineas[1].Armonico, 7);
    EXPECT_TRUE(l3.EmisoresDeTrabajo);
    EXPECT_FALSE(l3.ReceptoresDeTrabajo);
    EXPECT_DOUBLE_EQ(a.Inicio, FechaANumeroDia(1996, 9, 16, 0, 0, 0));
    EXPECT_NEAR(e.trabajo.Dia, a.Inicio + 169 * 7.0 / 168, 1e-6);
    // The values move: transits against the natal chart over a week.
    const THLine& h = a.Lineas[0]->Linea;
    EXPECT_NE(*std::min_element(h.Muestras.begin(), h.Muestras.begin() + h.Cuenta),
              *std::max_element(h.Muestras.begin(), h.Muestras.begin() + h.Cuenta));
}

TEST_F(Armonograma, CuatrocientosDiasSeRecortanA1096Pasos) {
    e.Periodo("400", "24");
    FijarCeldaModelo(e.tabla, 1, "RTL", "");  // one line is enough
    FijarCeldaModelo(e.tabla, 3, "RTL", "");
    Muestrear();
    EXPECT_EQ(a.Pasos, 1096);
    ASSERT_EQ(a.Lineas.size(), 1u);
    EXPECT_EQ(a.Lineas[0]->Linea.Cuenta, 1096);  // the 1097th sample is dropped
    EXPECT_NEAR(e.trabajo.Dia, a.Inicio + 1097 * 400.0 / 1096, 1e-6);
}

TEST_F(Armonograma, CompletaEstilosYRellenoHeredado) {
    FijarCeldaModelo(e.tabla, 2, "LES", ":4");
    FijarCeldaModelo(e.tabla, 2, "RNG", "-5");
    FijarCeldaModelo(e.tabla, 1, "FCH", "S+30");
    PrepararArmonograma(e.tabla, e.natal, e.trabajo, e.natal.Dia, 0.0, a);
    const std::string les = LeerCeldaModelo(e.tabla, "LES", "2");
    EXPECT_TRUE(les.ends_with(":4")) << les;
    EXPECT_GT(les.size(), 2u);  // a generated pattern, written back into the grid
    EXPECT_TRUE(a.Lineas[1]->Relleno);
    EXPECT_TRUE(a.Lineas[2]->Relleno);  // the next line without RNG is filled too
    EXPECT_FALSE(a.Lineas[0]->Relleno);
    EXPECT_TRUE(a.Progresion);
    EXPECT_DOUBLE_EQ(a.Inicio, std::trunc(e.natal.Dia) + 30);
}

// ---- Drawing ----------------------------------------------------------------------------------

class DibujoArmonograma : public ::testing::Test {
protected:
    EjemploArmonograma e;
    LienzoGrabador lienzo{1000, 700, 96};
    TDispositivo d = DispositivoDe(lienzo, 1000, 700, 96);

    int ContarColor(std::string_view op, TColor color) const {
        int n = 0;
        for (const LlamadaLienzo* c : lienzo.Buscar(op))
            if ((c->Pen.Color & 0xFFFFFF) == color) ++n;
        return n;
    }
};

TEST_F(DibujoArmonograma, TitulosLeyendaYLineas) {
    e.Dibujar(d);
    ASSERT_FALSE(lienzo.Llamadas.empty());
    // The three labels of the legend, written upward in the colour of their line.
    for (const char* rotulo : {" Endorfina", " Adrenalina", " Serotonina"}) {
        const LlamadaLienzo* t = lienzo.BuscarTexto(rotulo);
        ASSERT_NE(t, nullptr) << rotulo;
        EXPECT_EQ(t->Font.Escapamiento, 900);
        EXPECT_TRUE(t->Font.Negrita);
        EXPECT_GT(t->Args[0], 900);
    }
    EXPECT_EQ(lienzo.BuscarTexto(" Adrenalina")->Font.Color & 0xFFFFFF, RGB(255, 0, 0));
    EXPECT_NE(lienzo.BuscarTexto("Ejemplo"), nullptr);
    EXPECT_NE(lienzo.BuscarTexto("T:lhvemjsunp"), nullptr);
    EXPECT_NE(lienzo.BuscarTexto("R:lhvemjsunp"), nullptr);
    // Day numbers of the calendar axis and the month of the period.
    EXPECT_NE(lienzo.BuscarTexto("16"), nullptr);
    EXPECT_NE(lienzo.BuscarTexto("22"), nullptr);
    // Every segment of the lines lies inside the device.
    int segmentos = 0;
    for (const LlamadaLienzo* c : lienzo.Buscar("LineTo")) {
        EXPECT_GE(c->Args[0], 0);
        EXPECT_LE(c->Args[0], 1000);
        EXPECT_GE(c->Args[1], 0);
        EXPECT_LE(c->Args[1], 700);
        ++segmentos;
    }
    EXPECT_GT(segmentos, 3 * 168 / 2);
    // The guide lines under line 2 and over line 3: two black polylines of 169 points.
    int guias = 0;
    for (const LlamadaLienzo* c : lienzo.Buscar("Polyline"))
        if (c->Args.size() == 2 * 169) ++guias;
    EXPECT_EQ(guias, 2);
}

TEST_F(DibujoArmonograma, SinPasosNoDibujaNada) {
    e.Periodo("1", "0.4");
    e.Dibujar(d);
    EXPECT_TRUE(lienzo.Llamadas.empty()) << lienzo.Volcado();
}

TEST_F(DibujoArmonograma, ArchivoDeEventosQueFaltaQuedaEnLaLeyenda) {
    const entorno::CarpetaPropia propia;
    const fs::path carpeta = propia.Ruta();
    // Noon of 18/9/1996 in hue 120, and a day far outside the period.
    const std::string dia = std::to_string(FechaANumeroDia(1996, 9, 18, 12, 0, 0));
    ASSERT_TRUE(EscribirArchivoSeguro(carpeta / "eventos.txt",
                                      "evento  " + dia + "  x  AA:2   120\r\n\r\nfuera 1 x AA 0\r\n"));
    ComentarioDelModelo = "Semana\\ de prueba@eventos.txt,2,4,5@falta.txt@19/9/1996";
    e.Dibujar(d);

    EXPECT_NE(lienzo.BuscarTexto(" Sin archivo falta.txt"), nullptr);
    EXPECT_NE(lienzo.BuscarTexto("Ejemplo Semana"), nullptr);
    // The cyan date line and the event mark.
    EXPECT_EQ(ContarColor("LineTo", RGB(0, 255, 255)), 1);
    bool marca = false;
    for (const LlamadaLienzo* c : lienzo.Buscar("LineTo"))
        marca = marca || (c->Pen.Color & 0xFFFFFF) == (ColorHsb(120, 0.7 + 0.35 * 0.5, 1) & 0xFFFFFF);
    EXPECT_TRUE(marca);
}

// The curves start below the emitter and receiver lines at the top of the
// plot, and the legend's turned texts stay inside the device: in a page cell
// nothing runs into the titles or into the next cell, also in a cell only a
// few lines high.
TEST_F(DibujoArmonograma, CurvasBajoLosTitulosYLeyendaDentro) {
    struct Caso {
        bool cuadrado, anio;  // anio: a year, values past the scale
        int alto;
    };
    for (const Caso caso : {Caso{false, false, 700}, Caso{true, false, 700}, Caso{false, false, 150},
                            Caso{false, true, 700}}) {
        const bool cuadrado = caso.cuadrado;
        if (caso.anio) e.Periodo("365", "24");
        d = DispositivoDe(lienzo, 1000, caso.alto, 96);
        lienzo.Limpiar();
        e.Dibujar(d, cuadrado);
        std::size_t ultimoTexto = 0;
        int piesTitulos = 0;
        for (std::size_t i = 0; i < lienzo.Llamadas.size(); ++i) {
            const LlamadaLienzo& c = lienzo.Llamadas[i];
            if (c.Op != "TextOut") continue;
            ultimoTexto = i;
            if (c.Font.Escapamiento == 0 && c.Args[1] < caso.alto / 3)
                piesTitulos = std::max(piesTitulos, c.Args[1] + lienzo.AlturaFuente(c.Font));
        }
        ASSERT_GT(piesTitulos, 0);
        int arribaCurvas = 1 << 30, curvas = 0;
        for (std::size_t i = ultimoTexto + 1; i < lienzo.Llamadas.size(); ++i) {
            const LlamadaLienzo& c = lienzo.Llamadas[i];
            if (c.Op == "LineTo") {
                arribaCurvas = std::min({arribaCurvas, c.Args[1], c.Desde.y});
                ++curvas;
            }
        }
        ASSERT_GT(curvas, 100);
        EXPECT_GE(arribaCurvas, piesTitulos) << (cuadrado ? "square" : "wide") << caso.alto;
        EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {0, 0, 1000, caso.alto}))
            << (cuadrado ? "square" : "wide") << caso.alto;
    }
}

TEST_F(DibujoArmonograma, LineaRellenaYCuadrado) {
    FijarCeldaModelo(e.tabla, 1, "RNG", "-5");
    e.Dibujar(d, true);
    // Line 1 (and the two after it, which inherit the sign) are filled polygons.
    EXPECT_EQ(lienzo.Contar("Polygon"), 3 * 168);
    // The plot is a centred square: the level-0 line is as long as the plot is high.
    const LlamadaLienzo* cero = nullptr;
    for (const LlamadaLienzo* c : lienzo.Buscar("LineTo"))
        if (c->Desde.y == c->Args[1] && c->Args[0] - c->Desde.x > 300) {
            cero = c;
            break;
        }
    ASSERT_NE(cero, nullptr);
    const int lado = cero->Args[0] - cero->Desde.x;
    EXPECT_LT(lado, 700);
    EXPECT_NEAR(cero->Desde.x + lado / 2.0, 492, 20);
}

TEST(ImagenArmonograma, EjemploDeUnAnioEnPNG) {
    AsegurarAplicacionQt();
    for (const auto& [dias, nombre] : {std::pair{"365", "armonograma_anual.png"}, std::pair{"7", "armonograma_semana.png"},
                                      std::pair{"3", "armonograma_horas.png"}}) {
        EjemploArmonograma e;
        e.Periodo(dias, "24");
        auto imagen = CrearLienzoImagen(1200, 800, 96);
        ASSERT_NE(imagen, nullptr);
        TDispositivo d = DispositivoDe(*imagen, 1200, 800, 96);
        e.Dibujar(d);
        long long tinta = 0;
        const fs::path ruta = CarpetaConstruccion() / nombre;
        ASSERT_TRUE(imagen->GuardarPNG(ruta.string()));
        std::string bytes;
        ASSERT_TRUE(LeerArchivo(ruta, bytes));
        tinta = (long long)bytes.size();
        EXPECT_GT(tinta, 5000) << nombre;
    }
}

}  // namespace

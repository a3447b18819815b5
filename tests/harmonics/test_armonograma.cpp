// Sampling, bands, layout and drawing of the harmogram of the example model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <utility>
#include <vector>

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
        // Its line's hue, readable on the white page (Serotonina's gold line stood 1.4:1).
        EXPECT_GE(RazonDeContraste(t->Font.Color & 0xFFFFFF, 0xFFFFFF), 3.0) << rotulo;
    }
    EXPECT_EQ(lienzo.BuscarTexto(" Adrenalina")->Font.Color & 0xFFFFFF, RGB(255, 0, 0));
    EXPECT_EQ(lienzo.BuscarTexto(" Serotonina")->Font.Color & 0xFFFFFF,
              ColorLegibleSobre(LeerColor("Amarillo", 0)) & 0xFFFFFF);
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
            // The value scale's numbers stand left of the plot, beside the curves.
            const bool numero = c.Texto.find_first_not_of("0123456789") == std::string::npos;
            if (c.Font.Escapamiento == 0 && c.Args[1] < caso.alto / 3 && !numero)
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
    int tramos = 0;
    for (const LlamadaLienzo* c : lienzo.Buscar("Polygon")) tramos += c->Args.size() == 8;
    EXPECT_EQ(tramos, 3 * 168);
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

// The plot's box as drawn: the level-0 line runs along its bottom from its left to its right.
struct CajaTrazada {
    int izquierda = 0, derecha = 0, base = 0;
};
CajaTrazada CajaDelTrazado(const LienzoGrabador& l) {
    for (const LlamadaLienzo* c : l.Buscar("LineTo"))
        if (c->Desde.y == c->Args[1] && c->Args[0] - c->Desde.x > 100) return {c->Desde.x, c->Args[0], c->Args[1]};
    return {};
}

// The key names every line, and the sample of a line never runs over a
// name: in the wide picture, in page cells a few lines high (where the
// names once went missing) and in a narrow one. In a cell too low for a
// whole name the name is cut and ends in "...", never left out.
TEST_F(DibujoArmonograma, LaLeyendaNombraCadaLineaSinTaparla) {
    struct Caso {
        int ancho, alto;
    };
    {
        d = DispositivoDe(lienzo, 300, 110, 96);
        e.Dibujar(d);
        std::string iniciales;
        for (const LlamadaLienzo* t : lienzo.Buscar("TextOut"))
            if (t->Font.Escapamiento == 900 && t->Texto.ends_with("\x85")) iniciales += t->Texto.substr(1, 1);
        EXPECT_EQ(iniciales, "EAS");
    }
    for (const Caso caso : {Caso{1000, 700}, Caso{640, 220}, Caso{640, 160}, Caso{400, 150}}) {
        SCOPED_TRACE(std::to_string(caso.ancho) + "x" + std::to_string(caso.alto));
        lienzo.Limpiar();
        d = DispositivoDe(lienzo, caso.ancho, caso.alto, 96);
        e.Dibujar(d);
        const int derecha = CajaDelTrazado(lienzo).derecha;
        ASSERT_GT(derecha, 0);
        struct Rotulo {
            int x1, x2, y1, y2;
        };
        std::vector<Rotulo> rotulos;
        for (const char* rotulo : {" Endorfina", " Adrenalina", " Serotonina"}) {
            const LlamadaLienzo* t = lienzo.BuscarTexto(rotulo);
            ASSERT_NE(t, nullptr) << rotulo;
            EXPECT_EQ(t->Font.Escapamiento, 900);
            const int h = lienzo.AlturaFuente(t->Font), w = (6 * h * int(std::string(rotulo).size()) + 5) / 10;
            EXPECT_GT(t->Args[0], derecha);
            EXPECT_LE(t->Args[0] + h, caso.ancho);
            EXPECT_GE(t->Args[1] - w, 0);
            rotulos.push_back({t->Args[0], t->Args[0] + h, t->Args[1] - w, t->Args[1]});
        }
        // Every stroke right of the plot (the samples) keeps off the names, its pen included.
        for (const LlamadaLienzo& c : lienzo.Llamadas) {
            if (c.Op != "LineTo" && c.Op != "Polygon" && c.Op != "Ellipse") continue;
            std::vector<int> xs, ys;
            if (c.Op == "LineTo") xs = {c.Desde.x, c.Args[0]}, ys = {c.Desde.y, c.Args[1]};
            for (std::size_t k = 0; c.Op != "LineTo" && k + 1 < c.Args.size(); k += 2)
                xs.push_back(c.Args[k]), ys.push_back(c.Args[k + 1]);
            if (*std::min_element(xs.begin(), xs.end()) <= derecha + 1) continue;
            const int medio = std::max(1, c.Pen.Ancho) / 2;
            const int y1 = *std::min_element(ys.begin(), ys.end()) - medio;
            const int y2 = *std::max_element(ys.begin(), ys.end()) + medio;
            const int x1 = *std::min_element(xs.begin(), xs.end()), x2 = *std::max_element(xs.begin(), xs.end());
            for (const Rotulo& r : rotulos)
                if (x2 >= r.x1 && x1 <= r.x2) {
                    EXPECT_TRUE(y2 <= r.y1 || y1 >= r.y2) << c.Op << " at y " << y1 << "-" << y2;
                }
        }
        EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {0, 0, caso.ancho, caso.alto}));
    }
}

// A curve cut at the plot's top is marked by triangles pointing out of the
// plot in its colour, over each run beyond the scale, and the key says what
// the mark means; a week that keeps within the scale has neither.
TEST_F(DibujoArmonograma, LoQueSaleDeLaEscalaSeMarca) {
    e.Dibujar(d);
    EXPECT_EQ(lienzo.BuscarTexto(" fuera de escala"), nullptr);
    EXPECT_EQ(lienzo.Contar("Polygon"), 0);

    lienzo.Limpiar();
    FijarCeldaModelo(e.tabla, 1, "RNG", "3");  // all three lines share a band of 3
    e.Dibujar(d);
    ASSERT_NE(lienzo.BuscarTexto(" fuera de escala"), nullptr);
    const CajaTrazada caja = CajaDelTrazado(lienzo);
    int arriba = 0;
    std::set<TColor> colores;
    for (const LlamadaLienzo* c : lienzo.Buscar("Polygon")) {
        if (c->Args.size() != 6 || c->Args[0] > caja.derecha) continue;  // the legend's mark stands beyond the plot
        const int apice = *std::min_element(c->Args.begin() + 1, c->Args.end()), y = c->Args[5];
        EXPECT_EQ(y, apice);
        EXPECT_GE(c->Args[4], caja.izquierda);
        ++arriba;
        colores.insert(c->Brush.Color & 0xFFFFFF);
    }
    EXPECT_GT(arriba, 3);
    EXPECT_EQ(colores, (std::set<TColor>{LeerColor("Azul", 0), LeerColor("Rojo", 0), LeerColor("Amarillo", 0)}));
}

// The levels carry their values left of the plot, with the axis named: every
// level in a high plot, every fifth or tenth in a low cell, never overlapping.
TEST_F(DibujoArmonograma, EscalaDeValoresALaIzquierda) {
    for (const int alto : {700, 160}) {
        SCOPED_TRACE(alto);
        lienzo.Limpiar();
        d = DispositivoDe(lienzo, 1000, alto, 96);
        e.Dibujar(d);
        const CajaTrazada caja = CajaDelTrazado(lienzo);
        std::vector<int> valores;
        for (const LlamadaLienzo& c : lienzo.Llamadas) {
            if (c.Op != "TextOut" || c.Texto.find_first_not_of("0123456789") != std::string::npos) continue;
            if (c.Args[0] >= caja.izquierda || c.Args[1] >= caja.base) continue;  // the date axis' numbers
            const int h = lienzo.AlturaFuente(c.Font);
            EXPECT_LE(c.Args[0] + (6 * h * int(c.Texto.size()) + 5) / 10, caja.izquierda);
            valores.push_back(std::stoi(c.Texto));
        }
        if (alto == 700)
            EXPECT_EQ(valores, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        else
            EXPECT_TRUE(valores == (std::vector<int>{0, 5, 10}) || valores == (std::vector<int>{0, 10})) << valores.size();
        const LlamadaLienzo* nombre = lienzo.BuscarTexto("Intensidad");
        ASSERT_NE(nombre, nullptr);
        EXPECT_EQ(nombre->Font.Escapamiento, 900);
        EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {0, 0, 1000, alto}));
    }
}

// The date axis says which month and year its days are in, also when the
// period holds no first of a month; over a few days it writes the hours (in
// universal time); no tick under the baseline reaches into a label.
TEST_F(DibujoArmonograma, EjeDeFechasConMesAnioYHoras) {
    struct Caso {
        const char* dias;
        bool horas;
    };
    for (const Caso caso : {Caso{"3", true}, Caso{"7", false}}) {
        SCOPED_TRACE(caso.dias);
        lienzo.Limpiar();
        e.Periodo(caso.dias, "24");
        e.Dibujar(d);
        for (const char* t : {"Sep", "1996", "16", "17"}) EXPECT_NE(lienzo.BuscarTexto(t), nullptr) << t;
        for (const char* t : {"6h TU", "12h", "18h"}) EXPECT_EQ(lienzo.BuscarTexto(t) != nullptr, caso.horas) << t;
        const int base = CajaDelTrazado(lienzo).base;
        int primeraFila = 1 << 30;
        for (const LlamadaLienzo* c : lienzo.Buscar("TextOut"))
            if (c->Args[1] > base) primeraFila = std::min(primeraFila, c->Args[1]);
        for (const LlamadaLienzo* c : lienzo.Buscar("LineTo"))
            if (c->Desde.y == base && c->Args[0] == c->Desde.x && c->Args[1] > base) {
                EXPECT_LE(c->Args[1], primeraFila) << "tick at x " << c->Args[0];
            }
    }
}

// A week in a narrow cell: where a number does not fit under every day, it
// stands under every second or third day, so that peaks can be dated (the
// week start alone left a single number).
TEST_F(DibujoArmonograma, SemanaEstrechaConDiasAlternos) {
    for (int ancho : {200, 240, 300}) {
        SCOPED_TRACE(ancho);
        lienzo.Limpiar();
        d = DispositivoDe(lienzo, ancho, 400, 96);
        e.Periodo("7", "24");
        e.Dibujar(d);
        const int base = CajaDelTrazado(lienzo).base;
        int dias = 0;
        for (const LlamadaLienzo* c : lienzo.Buscar("TextOut")) {
            const std::string t = c->Texto.substr(c->Texto.find_first_not_of(' '));
            if (c->Args[1] > base && t.size() == 2 && t >= "16" && t <= "23") ++dias;
        }
        EXPECT_GE(dias, 3);
    }
}

// In a narrow cell the emitters and the receivers do not run together on one line.
TEST_F(DibujoArmonograma, EmisoresYReceptoresSeparados) {
    d = DispositivoDe(lienzo, 400, 400, 96);
    e.Dibujar(d);
    const LlamadaLienzo* emisores = lienzo.BuscarTexto("T:lhvemjsunp");
    const LlamadaLienzo* receptores = lienzo.BuscarTexto("R:lhvemjsunp");
    ASSERT_NE(emisores, nullptr);
    ASSERT_NE(receptores, nullptr);
    const int h = lienzo.AlturaFuente(emisores->Font), ancho = (6 * h * 12 + 5) / 10, blanco = (6 * h + 5) / 10;
    if (emisores->Args[1] == receptores->Args[1])
        EXPECT_GE(receptores->Args[0] - (emisores->Args[0] + ancho), blanco);
    else
        EXPECT_GE(receptores->Args[1], emisores->Args[1] + h);
}

// The title line's two moments keep the letters' floor in a narrow cell (a
// half page's harmogram wrote them at 8 pixels): where they do not share a
// line, each takes its own, clear of each other, of the emitters and of the
// curves.
TEST_F(DibujoArmonograma, MomentosDelTituloSinLetraMenuda) {
    for (const int ancho : {1000, 490, 400, 330}) {
        SCOPED_TRACE(ancho);
        d = DispositivoDe(lienzo, ancho, 400, 96);
        lienzo.Limpiar();
        e.Dibujar(d);
        std::vector<const LlamadaLienzo*> momentos;
        for (const LlamadaLienzo* t : lienzo.Buscar("TextOut"))
            if (t->Texto.find(" | ") != std::string::npos) momentos.push_back(t);
        ASSERT_EQ(momentos.size(), 2u);
        for (const LlamadaLienzo* t : momentos) EXPECT_GE(lienzo.AlturaFuente(t->Font), 10) << t->Texto;
        EXPECT_NE(lienzo.BuscarTexto("T:lhvemjsunp"), nullptr);
        EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {0, 0, ancho, 400}));
        // The curves start under every text at the top.
        int pie = 0;
        for (const LlamadaLienzo* t : lienzo.Buscar("TextOut"))
            if (t->Font.Escapamiento == 0 && t->Args[1] < 100 &&
                t->Texto.find_first_not_of("0123456789") != std::string::npos)
                pie = std::max(pie, t->Args[1] + lienzo.AlturaFuente(t->Font));
        int arribaCurvas = 1 << 30;
        for (const LlamadaLienzo* c : lienzo.Buscar("LineTo"))
            if ((c->Pen.Color & 0xFFFFFF) != 0) arribaCurvas = std::min({arribaCurvas, c->Args[1], c->Desde.y});
        EXPECT_GE(arribaCurvas, pie);
    }
}

// On a page larger than 1000 pixels (its resolution above its reference)
// the legend and the title are the 1000-pixel ones grown with the page: the
// names' and the moments' letters as much larger, in as many columns. (Planned on the larger page's own
// measures, a name that took smaller letters at 1000 pixels fitted whole
// at full size: 28 pixels became 51 at 1.5 times.)
TEST(LeyendaArmonograma, EnUnaPaginaMayorEsLaDeMilAEscala) {
    AsegurarAplicacionQt();
    // A harmogram alone on its page, and one in the right half of a page of
    // two cells (the cell's letters at the grid's own resolution, its box
    // given by the margins), under a bitmap's margins and under the screen's
    // (no top margin: a legend that fills its column there ran, grown, into
    // the header's second line).
    struct Caso {
        int ancho, alto, ppp;
        int izquierda, derecha, arriba, abajo;
        double letra = 1.0;  // the page's letter factor
    };
    auto dibujar = [](const Caso& c, double k) {
        EjemploArmonograma e;
        const int ancho = int(std::lround(c.ancho * k)), alto = int(std::lround(c.alto * k));
        auto imagen = CrearLienzoImagen(ancho, alto, 96);
        auto copia = std::make_unique<LienzoGrabadorCopia>(*imagen);
        TDispositivo d = DispositivoDe(*copia, ancho, alto, int(std::lround(c.ppp * k)));
        d.ReferenciaX = d.ReferenciaY = c.ppp;
        auto escalar = [k](int v) { return int(std::lround(v * k)); };
        if (c.izquierda >= 0) {
            d.MargenIzquierdo = escalar(c.izquierda);
            d.MargenDerecho = escalar(c.derecha);
            d.MargenSuperior = escalar(c.arriba);
            d.MargenInferior = escalar(c.abajo);
        }
        e.Dibujar(d, false, c.letra);
        std::vector<std::pair<int, int>> rotulos;  // height and column of each name
        for (const char* rotulo : {" Endorfina", " Adrenalina", " Serotonina"}) {
            const LlamadaLienzo* t = copia->BuscarTexto(rotulo);
            if (!t) return std::vector<std::pair<int, int>>{};
            rotulos.push_back({copia->AlturaFuente(t->Font), t->Args[0]});
            // Written upward from its foot: it ends under the box's top.
            imagen->Font = t->Font;
            imagen->Font.Escapamiento = 0;
            EXPECT_GE(t->Args[1] - imagen->TextWidth(t->Texto), d.MargenSuperior) << rotulo << " at " << k;
        }
        // The title's two moments, after the names.
        for (const LlamadaLienzo* t : copia->Buscar("TextOut"))
            if (t->Texto.find(" | ") != std::string::npos) rotulos.push_back({copia->AlturaFuente(t->Font), 0});
        return rotulos;
    };
    for (const Caso c : {Caso{1000, 700, 96, -1, 0, 0, 0}, Caso{490, 900, 96, -1, 0, 0, 0},
                         Caso{640, 220, 96, -1, 0, 0, 0}, Caso{640, 160, 96, -1, 0, 0, 0},
                         Caso{1000, 1000, 68, 500, 42, 46, 12}, Caso{1000, 1000, 68, 500, 42, 300, 12},
                         Caso{1000, 1000, 68, 500, 22, 34, 5, 2.5}}) {
        SCOPED_TRACE(std::to_string(c.ancho) + "x" + std::to_string(c.alto) + " top " + std::to_string(c.arriba));
        const auto base = dibujar(c, 1);
        ASSERT_EQ(base.size(), 5u);
        for (const double k : {1.5, 1.2, 1.461}) {
            SCOPED_TRACE(k);
            const auto mayor = dibujar(c, k);
            ASSERT_EQ(mayor.size(), 5u);
            for (std::size_t i = 0; i < 5; ++i) {
                EXPECT_NEAR(mayor[i].first, k * base[i].first, 0.06 * k * base[i].first + 1) << i;
                // The same column as the others of the legend.
                EXPECT_EQ(mayor[i].second == mayor[0].second, base[i].second == base[0].second) << i;
            }
        }
    }
}

// The example's three lines over a year (runs beyond the scale marked), a week, three days (hours in UT), in a
// page cell 200 px high and in a square cell of 300 px.
TEST(ImagenArmonograma, EjemploDeUnAnioEnPNG) {
    AsegurarAplicacionQt();
    struct Caso {
        const char* dias;
        const char* archivo;
        int ancho, alto;
    };
    for (const Caso caso : {Caso{"365", "armonograma_anual.png", 1200, 800}, Caso{"7", "armonograma_semana.png", 1200, 800},
                            Caso{"3", "armonograma_horas.png", 1200, 800}, Caso{"7", "armonograma_celda.png", 640, 200},
                            Caso{"7", "armonograma_celda_cuadrada.png", 300, 300}}) {
        EjemploArmonograma e;
        e.Periodo(caso.dias, "24");
        auto imagen = CrearLienzoImagen(caso.ancho, caso.alto, 96);
        ASSERT_NE(imagen, nullptr);
        LienzoGrabadorCopia copia(*imagen);
        TDispositivo d = DispositivoDe(copia, caso.ancho, caso.alto, 96);
        e.Dibujar(d);
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, caso.ancho, caso.alto})) << caso.archivo;
        for (const char* rotulo : {" Endorfina", " Adrenalina", " Serotonina", "Intensidad", "Sep"})
            EXPECT_NE(copia.BuscarTexto(rotulo), nullptr) << caso.archivo << rotulo;
        ASSERT_TRUE(imagen->GuardarPNG((CarpetaConstruccion() / caso.archivo).string()));
    }
}

}  // namespace

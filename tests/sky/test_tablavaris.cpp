// The house-system variables table: sphere variables against textbook
// formulas, the column texts, the row store, sorting, paging and files.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "astronomy/esfera.h"
#include "astronomy/estrellas.h"
#include "entorno_cielo.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/tablascompartidas.h"
#include "platform/archivos.h"
#include "platform/lienzo_grabador.h"
#include "sky/letralegible.h"
#include "sky/tablavaris.h"

namespace {

using pruebas_cielo::EntornoCielo;
constexpr double Rad = std::numbers::pi / 180.0;

class TablaVaris : public EntornoCielo {
protected:
    void SetUp() override {
        EntornoCielo::SetUp();
        d.Lienzo = &lienzo;
        d.PuntosPulgadaX = d.PuntosPulgadaY = 96;
        d.ModoColor = 2;
        estrellas_ = TablaEstrellas;
        numEstrellas_ = NumeroEstrellas;
        TablaEstrellas.assign(MaxEstrellas + 1, TEstrellaFija{});
        NumeroEstrellas = 2;
        TEstrellaFija& a = TablaEstrellas[1];
        a.Nombre = "Aldebaran";
        a.Constelacion = "Tau";
        a.Designacion = "Alp";
        a.Clase = "K5";
        a.ClaseExtra = "III";
        a.Magnitud = 0.85f;
        TEstrellaFija& b = TablaEstrellas[2];  // no name: constellation and letter
        b.Constelacion = "Ori";
        b.Designacion = "Gam";
        b.Magnitud = 1.64f;
    }
    void TearDown() override {
        TablaEstrellas = estrellas_;
        NumeroEstrellas = numEstrellas_;
        EntornoCielo::TearDown();
    }
    std::vector<std::string> LineasDe(const std::string& archivo) {
        std::string s;
        LeerArchivo(carpeta_ / archivo, s);
        return DividirLineas(s);
    }
    std::vector<std::string> Filas() const {
        std::vector<std::string> r;
        for (const auto* l : lienzo.Buscar("TextOut"))
            if (l->Fondo == ModoFondo::Opaco) r.push_back(l->Texto);
        return r;
    }
    LienzoGrabador lienzo{3000, 3000, 96};
    TDispositivo d;

private:
    std::vector<TEstrellaFija> estrellas_;
    int numEstrellas_ = 0;
};

// Semi-arcs by the textbook formula SA = acos(-tan phi tan delta), and a
// point on the ecliptic culminates, rises and sets as its own degree: the
// culminating, rising and setting degrees hold to 1e-6.
TEST_F(TablaVaris, VariablesContraFormulas) {
    OblicuidadVigente = 23.44;
    for (double phi : {-50.0, 0.0, 40.4, 60.0}) {
        for (double lambda : {0.0, 33.0, 95.0, 181.0, 260.0, 333.3}) {
            for (double beta : {0.0, 4.5, -3.0}) {
                const TVariablesVaris v = VariablesVaris(lambda, beta, 123.0, 23.44, phi);
                const double sa = std::acos(-std::tan(phi * Rad) * std::tan(v.Delta * Rad)) / Rad;
                EXPECT_NEAR(v.Sad, sa, 1e-9) << phi << " " << lambda;
                EXPECT_NEAR(v.San, 180.0 - sa, 1e-9);
                EXPECT_GE(v.Casa, 1.0);
                EXPECT_LT(v.Casa, 13.0);
                EXPECT_NEAR(v.Dom, (v.Casa - 1) * 30, 1e-12);
                if (beta != 0.0) continue;
                auto dif = [](double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); };
                EXPECT_LT(dif(v.Mc, lambda), 1e-6) << phi << " " << lambda;
                EXPECT_LT(dif(v.Asc, lambda), 1e-6) << phi << " " << lambda;
                EXPECT_LT(dif(v.Dsc, lambda), 1e-6) << phi << " " << lambda;
            }
        }
    }
}

// The column texts of a star (its catalogue fields) and of a planet (its
// code repeated, and its Spanish name).
TEST_F(TablaVaris, TextosDeColumna) {
    const std::string a = CodigoDeEstrella(1), g = CodigoDeEstrella(2);
    struct Caso {
        std::string (*f)(const std::string&, int);
        std::string codigo;
        int ancho;
        std::string esperado;
    };
    const Caso casos[] = {
        {TextoNombrePunto, a, 13, "Aldebaran    "},
        {TextoNombrePunto, g, 9, "Ori Gam  "},
        {TextoNombrePunto, "l", 13, "Luna         "},
        {TextoNombrePunto, "Asc1", 6, "Asc1  "},
        {TextoConstelacionPunto, a, 4, "Tau "},
        {TextoConstelacionPunto, "l", 4, "l   "},
        {TextoBayerPunto, a, 5, "Alp  "},
        {TextoBayerPunto, "l", 5, "l    "},
        {TextoMansionPunto, "l", 3, "l  "},
        {TextoClasePunto, a, 8, "K5|III  "},
        {TextoMagnitudPunto, a, 6, "  0.85"},
        {TextoClaveMagnitud, a, 7, " 100.85"},
        {TextoMansionPunto, a, 3, "   "},  // no mansion catalogue lists it
    };
    for (const Caso& c : casos) EXPECT_EQ(c.f(c.codigo, c.ancho), c.esperado) << c.esperado;
    EXPECT_THROW(TextoNombrePunto(CodigoDeEstrella(3), 9), std::out_of_range);
}

// The form and the sort column come from the profection cycle: 12 the star
// form by longitude, -12 the house form by longitude, -13 the house form
// by declination.
TEST_F(TablaVaris, FormaYColumnaDeOrden) {
    const std::vector<TPuntoVaris> puntos = {
        {"e", 200.0, 0.0}, {"l", 10.0, -5.0}, {"h", 100.0, 1.0}, {"v", 300.0, 3.0}};
    struct Caso {
        double ciclo;
        std::string orden;
        const char* cabecera;
    };
    // Declinations: Venus -17.2, Sun -7.8, Moon -0.6, Mercury +24.1.
    const Caso casos[] = {{12, "lhev", "MC"}, {-12, "lhev", "SAN"}, {-13, "velh", "SAN"}, {0, "lhev", "Asc"}};
    for (const Caso& c : casos) {
        lienzo.Limpiar();
        DibujarTablaVaris(d, 0, 0, 3000, 1000, 80.0, 23.44, 40.0, puntos, c.ciclo, 1.0);
        const auto zil = LineasDe("varis.zil");
        ASSERT_EQ(zil.size(), 4u);
        std::string orden;
        for (const auto& l : zil) {
            for (char x : std::string("elhv")) {
                const bool casas = c.ciclo < 0;
                const std::string nombre = casas ? TextoNombrePunto(std::string(1, x), 9)
                                                 : TextoMansionPunto(std::string(1, x), 3);
                if (l.substr(0, nombre.size()) == nombre) orden += x;
            }
        }
        EXPECT_EQ(orden, c.orden) << c.ciclo;
        EXPECT_NE(lienzo.Textos().at(0).find(c.cabecera), std::string::npos) << c.ciclo;
        // Files and table agree; the text file adds the extra text.
        EXPECT_EQ(LineasDe("varis.txt").size(), 4u);
    }
}

// A star row carries its class and magnitude; its data line names it.
TEST_F(TablaVaris, FilaDeEstrella) {
    const std::vector<TPuntoVaris> puntos = {{CodigoDeEstrella(1), 69.8, -5.5}};
    DibujarTablaVaris(d, 0, 0, 3000, 500, 0.0, 23.44, 40.0, puntos, 12, 1.0);
    const auto txt = LineasDe("varis.txt");
    ASSERT_EQ(txt.size(), 1u);
    EXPECT_EQ(txt[0].substr(0, 12), "   Tau Alp  ");
    EXPECT_EQ(txt[0].substr(txt[0].size() - 15), " K5|III    0.85");
    const auto zil = LineasDe("varis.zil");
    EXPECT_NE(zil[0].find(";Aldebaran           ;K5|III  ;"), std::string::npos) << zil[0];
    EXPECT_EQ(zil[0].substr(zil[0].size() - 7), "  0.85;");
}

// 500 points: rows 1..449 hold the first points and row 450 the last.
TEST_F(TablaVaris, AlmacenDeFilasLleno) {
    std::vector<TPuntoVaris> puntos;
    for (int i = 1; i <= 500; ++i) puntos.push_back({"P" + std::to_string(i), i * 0.7, 0.0});
    DibujarTablaVaris(d, 0, 0, 3000, 600, 0.0, 23.44, 40.0, puntos, -12, 1.0);
    const auto zil = LineasDe("varis.zil");
    ASSERT_EQ(zil.size(), 450u);
    EXPECT_EQ(zil[0].substr(0, 9), "P1       ");
    EXPECT_EQ(zil[448].substr(0, 9), "P449     ");
    EXPECT_EQ(zil[449].substr(0, 9), "P500     ");
}

// Page 2 of 3 with ten lines a page (at the smallest legible letter) shows
// rows 11..20; pink and white alternate.
TEST_F(TablaVaris, Paginas) {
    std::vector<TPuntoVaris> puntos;
    for (int i = 1; i <= 25; ++i) puntos.push_back({"Q" + std::to_string(100 + i), i * 10.0, 0.0});
    const int h = lienzo.AlturaFuente([&] {
        TFuente f;
        f.FijarSize(PuntosLegibles(lienzo, 1));
        return f;
    }());
    DibujarTablaVaris(d, 0, 0, 3000, 13 * h, 0.0, 23.44, 40.0, puntos, -12, 2.0);
    const auto filas = Filas();
    ASSERT_EQ(filas.size(), 10u);
    EXPECT_EQ(filas.front().substr(0, 4), "Q111");
    EXPECT_EQ(filas.back().substr(0, 4), "Q120");
    EXPECT_NE(lienzo.BuscarTexto("2/3"), nullptr);
    const auto llamadas = lienzo.Buscar("TextOut");
    std::vector<TColor> fondos;
    for (const auto* l : llamadas)
        if (l->Fondo == ModoFondo::Opaco) fondos.push_back(l->Brush.Color);
    EXPECT_EQ(fondos[0], ColorDeFondo(ColorHsb(330, 0.1, 1.0)));  // row 11 (odd)
    EXPECT_EQ(fondos[1] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(LineasDe("varis.txt").size(), 25u);
}

// A box that holds every row at a smaller (still legible) letter shows them
// all, with no part indicator: no row is left for a part the page does not draw.
TEST_F(TablaVaris, TodasLasFilasSiCabenConLetraMenor) {
    std::vector<TPuntoVaris> puntos;
    for (int i = 1; i <= 17; ++i) puntos.push_back({"Q" + std::to_string(100 + i), i * 10.0, 0.0});
    TFuente diez;
    diez.FijarSize(static_cast<int>(EscalarAPixeles(10)));
    const int alto = 19 * lienzo.AlturaFuente(diez);  // 16 rows at the starting size
    DibujarTablaVaris(d, 0, 0, 3000, alto, 0.0, 23.44, 40.0, puntos, -12, 1.0);
    EXPECT_EQ(Filas().size(), 17u);
    EXPECT_EQ(lienzo.BuscarTexto("1/2"), nullptr);
    for (const auto* t : lienzo.Buscar("TextOut")) EXPECT_GE(lienzo.AlturaFuente(t->Font), kAlturaLetraLegible);
}

// No points: two empty files, and the header with its key only.
TEST_F(TablaVaris, SinPuntos) {
    EscribirArchivoSeguro(carpeta_ / "varis.txt", "viejo\r\n");
    DibujarTablaVaris(d, 0, 0, 3000, 500, 0.0, 23.44, 40.0, {}, 12, 1.0);
    EXPECT_TRUE(Existe("varis.zil"));
    EXPECT_EQ(Trabajo("varis.txt"), "");
    EXPECT_EQ(Trabajo("varis.zil"), "");
    EXPECT_TRUE(Filas().empty());
    EXPECT_EQ(lienzo.Textos().at(0).substr(0, 17), "Mn Con Bay  Punto");
}

// Every heading is keyed: in a wide box beside the table, in a narrow one
// under its rows, and always inside the box at the table's legible letter.
TEST_F(TablaVaris, ClaveDeLasCabeceras) {
    const std::vector<TPuntoVaris> puntos = {{"e", 200.0, 0.0}, {"l", 10.0, -5.0}, {"Y", 100.0, 1.0}};
    struct Caso {
        double ciclo;
        int ancho;
        bool alLado;
        std::vector<std::string> frases;
    };
    const Caso casos[] = {
        {12, 1600, true, {"Mn: mansi\xF3n lunar", "Con y Bay: su constelaci\xF3n y su letra", "z: longitud",
                          "MC, Asc y Dsc: grado de la ecl\xEDptica que culmina, sale y se pone con el punto",
                          "b: latitud y d: declinaci\xF3n"}},
        {12, 640, false, {"Mn: mansi\xF3n lunar", "z: longitud", "b: latitud y d: declinaci\xF3n"}},
        {-12, 1600, true, {"a: ascensi\xF3n recta", "MD y HD: distancias al meridiano y al horizonte",
                           "SAN y SAD: semiarcos nocturno y diurno", "R: semiarco del lado del punto entre 90"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ciclo);
        SCOPED_TRACE(c.ancho);
        lienzo.Limpiar();
        DibujarTablaVaris(d, 10, 20, c.ancho, 600, 0.0, 23.44, 40.0, puntos, c.ciclo, 1.0);
        const auto textos = lienzo.Buscar("TextOut");
        int derechaTabla = 0, abajoTabla = 0;
        std::string clave;
        for (const auto* t : textos) {
            const int h = lienzo.AlturaFuente(t->Font);
            const int w = (6 * h * static_cast<int>(t->Texto.size()) + 5) / 10;
            EXPECT_GE(h, kAlturaLetraLegible) << t->Texto;
            EXPECT_LE(t->Args[0] + w, 10 + c.ancho) << t->Texto;
            EXPECT_LE(t->Args[1] + h, 20 + 600) << t->Texto;
            if (t->Font.Nombre == "Courier New") {
                derechaTabla = std::max(derechaTabla, t->Args[0] + w);
                abajoTabla = std::max(abajoTabla, t->Args[1] + h);
            }
        }
        EXPECT_EQ(Filas().size(), 3u);
        for (const auto* t : textos) {
            if (t->Font.Nombre == "Courier New") continue;
            clave += t->Texto + " ";
            if (c.alLado)
                EXPECT_GT(t->Args[0], derechaTabla) << t->Texto;
            else
                EXPECT_GE(t->Args[1], abajoTabla) << t->Texto;
        }
        for (const std::string& f : c.frases) EXPECT_NE(clave.find(f), std::string::npos) << f << " in " << clave;
    }
}

// The shared obliquity comes back, also when a star outside the table stops the table.
TEST_F(TablaVaris, OblicuidadRestaurada) {
    OblicuidadVigente = 22.0;
    DibujarTablaVaris(d, 0, 0, 3000, 500, 0.0, 23.44, 40.0, std::vector<TPuntoVaris>{{"e", 10, 0}}, 12, 1.0);
    EXPECT_EQ(OblicuidadVigente, 22.0);
    const std::vector<TPuntoVaris> malos = {{CodigoDeEstrella(9), 10, 0}};
    EXPECT_THROW(DibujarTablaVaris(d, 0, 0, 3000, 500, 0.0, 23.44, 40.0, malos, 12, 1.0), std::out_of_range);
    EXPECT_EQ(OblicuidadVigente, 22.0);
}

}  // namespace

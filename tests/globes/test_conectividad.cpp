// Lattice connectivity: angle classes, the close pairs of the Platonic
// vertex sets, the page's cells, arcs and histogram, and a PNG to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "entorno_globos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/utilidades.h"
#include "globes/conectividad.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"
#include "tests/comun/textoslegibles.h"

using namespace pruebas_globos;

namespace {

class Conectividad : public EntornoGlobos {
protected:
    void SetUp() override {
        EntornoGlobos::SetUp();
        CrearListaPuntos(lista_);
        d_.Lienzo = &lienzo_;
        d_.ModoColor = 2;
        d_.PuntosPulgadaX = d_.PuntosPulgadaY = 96;
    }
    int CargarDirecciones(const std::vector<Dir>& dirs) {
        int n = 0;
        for (const Dir& d : dirs) {
            double lat = 0, lon = 0;
            LatLon(d, lat, lon);
            ++n;
            (*lista_)[n].Latitud = static_cast<float>(lat);
            (*lista_)[n].Longitud = static_cast<float>(lon);
        }
        CalcularVectoresPuntos(n, *lista_);
        return n;
    }
    // Close-pair lines of the listing, by scan vertex, and their angles.
    struct Listado {
        std::map<int, int> PorVertice;
        std::map<long, int> PorAngulo;  // angle in hundredths
        int Total = 0;
        int Escaneos = 0;
    };
    Listado Leer(const std::string& nombre) {
        Listado r;
        int vertice = 0;
        for (const std::string& l : DividirLineas(LeerTodo(nombre))) {
            if (l.rfind("Scan vertex ", 0) == 0) {
                vertice = TextoAEntero(Recortar(l.substr(12, 4)), 0);
                ++r.Escaneos;
            } else if (l.rfind("    close vertex ", 0) == 0) {
                ++r.Total;
                ++r.PorVertice[vertice];
                const double a = TextoAReal(Recortar(l.substr(l.find("angle") + 5)), -1);
                ++r.PorAngulo[std::lround(a * 100)];
            }
        }
        return r;
    }
    std::unique_ptr<TListaPuntos> lista_;
    LienzoGrabador lienzo_{800, 1000, 96};
    TDispositivo d_;
};

TEST_F(Conectividad, ClasesDeAngulo) {
    struct Caso {
        double angulo;
        int clase;
        bool cercano;
        double tono, brillo;
    };
    const Caso casos[] = {
        {0, 8, false, 0, 0.9},         {70.5, 2, true, 120, 1},    {90, 3, false, 0, 0.9},
        {111.5, 0, false, 0, 0.9},     {109.471, 1, true, 80, 1},  {41.0, 4, true, 30, 1},
        {63.435, 6, false, 0, 0.9},    {180, 9, false, 0, 0.9},    {138.19, 5, false, 0, 0.9},
        {72.528, 2, true, 120, 1},     {72.53, 0, false, 0, 0.9},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.angulo);
        const TClasificacionAngulo k = ClasificarAngulo(c.angulo);
        EXPECT_EQ(k.Clase, c.clase);
        EXPECT_EQ(k.Cercano, c.cercano);
        EXPECT_EQ(k.Tono, c.tono);
        EXPECT_EQ(k.Brillo, c.brillo);
        if (c.cercano) {
            EXPECT_GT(k.Peso, 0.95);
            EXPECT_LE(k.Peso, 1.0);
        } else {
            EXPECT_EQ(k.Peso, 0.0);
        }
    }
}

// The close pairs of the Platonic vertex sets follow from their geometry.
TEST_F(Conectividad, SolidosPlatonicos) {
    struct Caso {
        const char* nombre;
        std::vector<Dir> dirs;
        int total, porVertice;
        std::map<long, int> angulos;
    };
    const Caso casos[] = {
        {"tetra", Tetraedro(), 12, 3, {{10947, 12}}},
        {"cubo", Cubo(), 48, 6, {{7053, 24}, {10947, 24}}},
        {"octa", Octaedro(), 0, 0, {}},
        {"icosa", Icosaedro(), 0, 0, {}},
        {"dodeca", Dodecaedro(), 300, 15, {{4181, 60}, {7053, 120}, {10947, 120}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const int n = CargarDirecciones(c.dirs);
        lienzo_.Limpiar();
        AnalizarConectividad(n, *lista_, std::string(c.nombre) + ".txb", d_, 0, 0, 800, 1000);
        const Listado r = Leer(std::string(c.nombre) + ".lkn");
        EXPECT_EQ(r.Escaneos, n);
        EXPECT_EQ(r.Total, c.total);
        for (const auto& [v, k] : r.PorVertice) EXPECT_EQ(k, c.porVertice) << v;
        EXPECT_EQ(r.PorAngulo, c.angulos);
        EXPECT_EQ(lienzo_.Contar("Rectangle"), n * n + 10);  // every cell, and the key's ten swatches
        EXPECT_NE(lienzo_.BuscarTexto("Distancias platónicas"_cp), nullptr);
        EXPECT_NE(lienzo_.BuscarTexto(std::string(c.nombre) + "  n " + std::to_string(n)), nullptr);
    }
}

// Two points 70.5 degrees apart: green off-diagonal cells, an arc on the
// map, each in the other's block; the diagonal is grey; the 90-degree class
// band is drawn red in the histogram even with no pair there.
TEST_F(Conectividad, DosPuntosCercanos) {
    (*lista_)[1].Latitud = 0;
    (*lista_)[1].Longitud = 10;
    (*lista_)[2].Latitud = 0;
    (*lista_)[2].Longitud = 80.5;
    CalcularVectoresPuntos(2, *lista_);
    AnalizarConectividad(2, *lista_, "par", d_, 0, 0, 800, 1000);
    const TColor verde = ColorHsb(120, 1, 1) | MarcaColorPaleta, gris = ColorHsb(0, 0, 0.9) | MarcaColorPaleta;
    auto celdas = lienzo_.Buscar("Rectangle");
    celdas.resize(std::min<std::size_t>(celdas.size(), 4));  // the cells come before the key's swatches
    ASSERT_EQ(celdas.size(), 4u);
    EXPECT_EQ(celdas[0]->Brush.Color, gris);   // (1, 1)
    EXPECT_EQ(celdas[1]->Brush.Color, verde);  // (1, 2)
    EXPECT_EQ(celdas[2]->Brush.Color, verde);
    EXPECT_EQ(celdas[3]->Brush.Color, gris);
    // Columns from the left, rows from the bottom.
    EXPECT_EQ(celdas[1]->Args[0], celdas[0]->Args[0]);
    EXPECT_LT(celdas[1]->Args[1], celdas[0]->Args[1]);
    EXPECT_GT(celdas[2]->Args[0], celdas[0]->Args[0]);

    int arcos = 0;
    for (const LlamadaLienzo* l : lienzo_.Buscar("LineTo"))
        if (l->Pen.Color == verde) ++arcos;
    EXPECT_GE(arcos, 2 * 70);  // both orders, about one degree a step
    EXPECT_LE(arcos, 2 * 71);

    bool bandaRoja = false;
    for (const LlamadaLienzo* l : lienzo_.Buscar("FillRect"))
        if (l->Brush.Color == (ColorHsb(0, 1, 1) | MarcaColorPaleta)) bandaRoja = true;
    EXPECT_TRUE(bandaRoja);

    const std::vector<std::string> l = DividirLineas(LeerTodo("par.lkn"));
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[1], "Scan vertex    1   10.000    0.000");
    EXPECT_EQ(l[2], "    close vertex    2   80.500    0.000    angle    70.500");
    EXPECT_EQ(l[5], "    close vertex    1   10.000    0.000    angle    70.500");
}

// Arcs through a pole or across the map's edge leave no segment as wide as
// half the map (the cube's vertices are linked over both poles).
TEST_F(Conectividad, ArcosSinSaltosDeBorde) {
    const int n = CargarDirecciones(Cubo());
    AnalizarConectividad(n, *lista_, "cubo", d_, 0, 0, 800, 1000);
    const LlamadaLienzo* mapa = lienzo_.Primera("FillRect");
    ASSERT_NE(mapa, nullptr);
    const int ancho = mapa->Args[2] - mapa->Args[0];
    int arcos = 0;
    for (const LlamadaLienzo* l : lienzo_.Buscar("LineTo"))
        if (l->Desde.y >= mapa->Args[1] && l->Desde.y <= mapa->Args[3]) {
            ++arcos;
            EXPECT_LT(2 * std::abs(l->Args[0] - l->Desde.x), ancho);
        }
    EXPECT_GT(arcos, 48 * 30);
}

TEST_F(Conectividad, SinPuntos) {
    Escribir("vacio.lkn", "viejo");
    AnalizarConectividad(0, *lista_, "vacio", d_, 0, 0, 800, 1000);
    EXPECT_EQ(LeerTodo("vacio.lkn"), "");
    EXPECT_EQ(lienzo_.Contar("Rectangle"), 0);
    EXPECT_NE(lienzo_.BuscarTexto("vacio  n 0"), nullptr);
}

// The histogram shows the counts as bars: a dodecahedron's pairs fall only in
// the bins of 0, 41.8, 70.5, 109.5, 138.2 and 180 degrees (20/60/120/120/60/20
// ordered pairs), none at 63.4, 90 or 116.6; the class bands stay in a strip
// under the base line, so no band reads as a bar; the key names every class.
TEST_F(Conectividad, HistogramaDelDodecaedro) {
    const int n = CargarDirecciones(Dodecaedro());
    AnalizarConectividad(n, *lista_, "dodeca", d_, 0, 0, 800, 1000);
    const TColor grisBarra = ColorHsb(0, 0, 0.25) | MarcaColorPaleta;
    std::vector<const LlamadaLienzo*> barras;
    for (const LlamadaLienzo* f : lienzo_.Buscar("FillRect"))
        if (f->Brush.Color == grisBarra) barras.push_back(f);
    ASSERT_EQ(barras.size(), 6u);
    const int base = barras[0]->Args[3];
    const LlamadaLienzo* eje = nullptr;
    for (const LlamadaLienzo* l : lienzo_.Buscar("LineTo"))
        if (l->Desde.y == base && l->Args[1] == base && l->Args[0] - l->Desde.x > 400) eje = l;
    ASSERT_NE(eje, nullptr);
    auto grados = [&](int x) { return 180.0 * (x - eje->Desde.x) / (eje->Args[0] - eje->Desde.x); };
    const int bins[] = {0, 41, 70, 109, 138, 180};
    const int pares[] = {20, 60, 120, 120, 60, 20};
    const int alto120 = base - barras[2]->Args[1];
    for (std::size_t k = 0; k < barras.size(); ++k) {
        SCOPED_TRACE(bins[k]);
        EXPECT_EQ(barras[k]->Args[3], base);
        EXPECT_NEAR(grados((barras[k]->Args[0] + barras[k]->Args[2]) / 2.0), std::min(bins[k] + 0.5, 179.75), 0.6);
        EXPECT_LE(barras[k]->Args[2], eje->Args[0]);
        EXPECT_NEAR(base - barras[k]->Args[1], alto120 * pares[k] / 120.0, 1.0);
        EXPECT_NE(lienzo_.BuscarTexto(std::to_string(pares[k])), nullptr);
    }
    EXPECT_GT(alto120, 50);
    // Every class band lies under the base line, none rises among the bars.
    int bandas = 0;
    for (const TClaseAngulo& c : ClasesAngulo) {
        const TColor color = ColorHsb(c.Tono, c.Saturacion, &c == &ClasesAngulo[8] ? 0.8 : c.Brillo) | MarcaColorPaleta;
        for (const LlamadaLienzo* f : lienzo_.Buscar("FillRect"))
            if (f->Brush.Color == color && f->Args[3] - f->Args[1] < 20) {
                ++bandas;
                EXPECT_GT(f->Args[1], base);
            }
    }
    EXPECT_EQ(bandas, 9);
    for (const char* clase : {"  0.0°", " 41.8° par cercano", " 63.4°", " 70.5° par cercano", " 90.0°",
                              "109.5° par cercano", "116.6°", "138.2°", "180.0°", "otro ángulo"}) {
        SCOPED_TRACE(clase);
        EXPECT_NE(lienzo_.BuscarTexto(Utf8A1252(clase)), nullptr);
    }
}

// The dodecahedron's page, for a person to look at: the pair matrix with its
// class key, the close pairs' arcs on the map and the pair-angle histogram.
TEST_F(Conectividad, ImagenDelDodecaedro) {
    const int n = CargarDirecciones(Dodecaedro());
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(800, 1000, 96);
    ASSERT_NE(imagen, nullptr);
    TDispositivo bitmap;
    PrepararDispositivoMapaBits(bitmap, *imagen, 800, 1000, 96);
    LienzoGrabadorCopia copia(*imagen);
    bitmap.Lienzo = &copia;
    bitmap.ModoColor = 2;
    AnalizarConectividad(n, *lista_, "dodecaedro", bitmap, 10, 10, 780, 980);
    EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, copia.Ancho(), copia.Alto()}));
    // The histogram's axis is named with its unit under the degree labels, and
    // the bar heights are told: pairs per degree, the fullest bin (the
    // dodecahedron's 70.5 and 109.5 degree neighbours, six of each per vertex).
    const LlamadaLienzo* eje = copia.BuscarTexto("ángulo entre los dos puntos del par (°)"_cp);
    const LlamadaLienzo* ciento80 = copia.BuscarTexto("180");
    ASSERT_NE(eje, nullptr);
    ASSERT_NE(ciento80, nullptr);
    EXPECT_GT(eje->Args[1], ciento80->Args[1]);
    EXPECT_NE(copia.BuscarTexto("pares por grado, la barra más alta 120"_cp), nullptr);
    EXPECT_TRUE(imagen->GuardarPNG(
        (fs::path(CarpetaEjecutable()).parent_path().parent_path() / "conectividad_dodecaedro.png").string()));
}

}  // namespace

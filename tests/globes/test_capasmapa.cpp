/*
 * Feeds literal texts to the readers of line files, box tables, observatories and place names,
 * then checks what the map layers draw. In the drawing tests a file is written or copied into the
 * current folder first, the layer is drawn through a device whose canvas records the calls, and
 * the recorded strokes are compared. The last test draws on a real image instead, counts inked
 * pixels where land should and should not be, and saves the picture.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "chartdrawing/disenorueda.h"
#include "entorno_globos.h"
#include "foundations/dispositivo.h"
#include "globes/capasmapa.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "platform/archivos.h"
#include "foundations/utilidades.h"
#include "tests/comun/textoslegibles.h"

using namespace pruebas_globos;

namespace {

class CapasMapa : public EntornoGlobos {};

// One pixel per degree, box 0..360 x 0..180.
TMarcoMapa MarcoGrados(TDispositivo& d) {
    TMarcoMapa m;
    m.AnchoMapa = 360;
    m.AltoMapa = 180;
    m.XMin = 0;
    m.XMax = 360;
    m.YMin = 0;
    m.YMax = 180;
    // The frame keeps only the device's address, so the device must outlive the returned frame.
    m.Dispositivo = &d;
    return m;
}

std::vector<std::vector<int>> Lineas(const LienzoGrabador& g) {
    // Each stroke becomes start x, start y, end x, end y in drawing order, so two drawings can be
    // compared with a single equality.
    std::vector<std::vector<int>> r;
    for (const auto& c : g.Llamadas)
        if (c.Op == "LineTo") r.push_back({c.Desde.x, c.Desde.y, c.Args[0], c.Args[1]});
    return r;
}

}  // namespace

TEST_F(CapasMapa, ParesDeCadaTipo) {
    struct Caso {
        const char* nombre;
        char tipo;
        std::string texto;
        std::vector<TParGgr> pares;
    };
    // Expected pairs hold longitude before latitude whatever the file's order: the X line "10 20"
    // becomes 20, 10. A break shows as a missing pair: with 11 21, an empty line and 12 22,
    // nothing joins 21 to 22. The point on a line with an out-of-range box is lost too, so 2 2
    // pairs with neither neighbour in the BB case.
    const std::vector<Caso> casos = {
        {"X: latitud primero, linea vacia corta", 'X', "10 20\n11  21\n\n12 22\n13 23\n",
         {{20, 10, 21, 11}, {22, 12, 23, 13}}},
        {"W: longitud primero, END corta", 'W', "20 10\n21 11\nEND\n22 12\n23 13\n",
         {{20, 10, 21, 11}, {22, 12, 23, 13}}},
        {"Z: cabeceras y linea tras END sin unir", 'Z',
         "cab1\ncab2\n5 5\n20 10\n21 11\nEND\nsaltada 1\n6 6\n22 12\n23 13\n",
         {{20, 10, 21, 11}, {22, 12, 23, 13}}},
        {"X: longitudes negativas van a 0..360", 'X', "0 -1\n0 1\n", {{359, 0, 1, 0}}},
        {"GB fuera de rango acaba el archivo", 'X', "1 1\n2 2\n3 3 \\GB 400 0 10 10\n4 4\n", {{1, 1, 2, 2}}},
        {"BB fuera de rango salta hasta la linea vacia", 'X',
         "1 1\n2 2 \\BB 0 0 10 -95\n3 3\n\n4 4\n5 5\n", {{4, 4, 5, 5}}},
        {"caja dentro de rango no corta", 'X', "1 1\n2 2 \\GB 0 0 10 10\n", {{1, 1, 2, 2}}},
        {"punto ilegible corta la linea", 'X', "1 1\nxx\n2 2\n3 3\n", {{2, 2, 3, 3}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto r = LeerParesGgr(c.texto, c.tipo, 0.0);
        // A wrong count must stop the test here, because the loop indexes the expected pairs by
        // the result's size.
        ASSERT_EQ(r.size(), c.pares.size());
        for (std::size_t i = 0; i < r.size(); ++i) {
            EXPECT_NEAR(r[i].Lon1, c.pares[i].Lon1, 1e-9);
            EXPECT_NEAR(r[i].Lat1, c.pares[i].Lat1, 1e-9);
            EXPECT_NEAR(r[i].Lon2, c.pares[i].Lon2, 1e-9);
            EXPECT_NEAR(r[i].Lat2, c.pares[i].Lat2, 1e-9);
        }
    }
}

TEST_F(CapasMapa, TablaDeCajasCorrige360YRechazaLa366) {
    const auto t = LeerTablaCajasGgr("ZA.GGR      350 10 -5 5\nZB.GGR      -20 -10 0 1\nnota.txt    1 2 3 4\n");
    // The row for nota.txt is dropped, which leaves two boxes.
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].Nombre, "ZA.GGR");
    EXPECT_DOUBLE_EQ(t[0].LonMin, 350);  // 350 > 10: -10, then +360 both
    EXPECT_DOUBLE_EQ(t[0].LonMax, 370);
    EXPECT_DOUBLE_EQ(t[1].LonMin, 340);
    EXPECT_DOUBLE_EQ(t[1].LonMax, 350);
    // Reversed and both west: the box runs from 340 the long way round, never below 0.
    const auto w = LeerTablaCajasGgr("ZC.GGR      -20 -25 0 1\n");
    ASSERT_EQ(w.size(), 1u);
    EXPECT_DOUBLE_EQ(w[0].LonMin, 340);
    // The start -20 is above the end -25, so it drops to -380; adding 360 twice then gives 340 and
    // 695, a box 355 degrees wide.
    EXPECT_DOUBLE_EQ(w[0].LonMax, 695);
    std::string mucho;
    for (int i = 0; i < 366; ++i) mucho += "ZQ.GGR      1 2 3 4\n";
    // The rows are identical, so the limit counts rows and not distinct names.
    EXPECT_THROW(LeerTablaCajasGgr(mucho), std::runtime_error);
}

TEST_F(CapasMapa, AceptacionPorCajas) {
    TVistaMapa v;
    v.LatMin = 0;
    v.LatMax = 60;
    v.LonMin = 0;
    v.LonMax = 90;
    const auto cajas = LeerTablaCajasGgr("ZEUROPA.GGR 10 40 35 70\nZAFRICA.GGR 100 120 -40 -10\n");
    // The W file is matched to the Z row of the same name. Overlap is enough: the box reaches
    // latitude 70 although the view ends at 60.
    EXPECT_TRUE(AceptarArchivoGgr("WEUROPA.GGR", cajas, v));
    EXPECT_FALSE(AceptarArchivoGgr("WAFRICA.GGR", cajas, v));
    EXPECT_FALSE(AceptarArchivoGgr("WNINGUNO.GGR", cajas, v));  // not listed
    EXPECT_TRUE(AceptarArchivoGgr("xcostas.ggr", cajas, v));    // X always
    EXPECT_TRUE(AceptarArchivoGgr("WNINGUNO.GGR", {}, v));      // no table: all
}

TEST_F(CapasMapa, XYWDibujanLoMismoYNoSeCruzaElMeridiano0) {
    DivisionesCirculo = 12;
    Escribir("XA.GGR", "10 20\n11 21\n12 22\n\n0 359\n0 1\n");
    Escribir("WA.GGR", "20 10\n21 11\n22 12\nEND\n359 0\n1 0\n");
    std::vector<std::vector<std::vector<int>>> dibujos;
    for (const char* n : {"XA.GGR", "WA.GGR"}) {
        // A new canvas for each file keeps the strokes of the first out of the second's recording.
        LienzoGrabador g(400, 200);
        TDispositivo d;
        d.Lienzo = &g;
        TMarcoMapa m = MarcoGrados(d);
        DibujarArchivoGgr(m, (fs::current_path() / n).string());
        dibujos.push_back(Lineas(g));
    }
    EXPECT_EQ(dibujos[0].size(), 2u);  // the 359 -> 1 jump is not drawn
    EXPECT_EQ(dibujos[0], dibujos[1]);
    TDispositivo d;
    LienzoGrabador g;
    d.Lienzo = &g;
    EXPECT_THROW(DibujarArchivoGgr(MarcoGrados(d), (fs::current_path() / "NOESTA.GGR").string()),
                 std::runtime_error);
}

TEST_F(CapasMapa, ObservatoriosPorCodigoYPeriodo) {
    const std::string texto =
        "Uno LNP1900-01-01 2000-12-31 25.0 121.5\n"
        "Dos ZZZ1900-01-01 2000-12-31 10 10\n"        // code not listed
        "Tres SJG1700-01-01 1750-01-01 18 293\n"       // ends before 1800
        "corto 1 2\n"
        "gho95AAE1958-01-01 2020-01-01 9.0 38.8\n";
    const auto r = LeerObservatoriosMapa(texto);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].Codigo, "LNP");
    EXPECT_DOUBLE_EQ(r[0].Latitud, 25.0);
    EXPECT_DOUBLE_EQ(r[0].Longitud, 121.5);
    // The row begins gho95AAE and is reported under its first three letters, not under the AAE
    // that stands before the date, where the first row has its LNP.
    EXPECT_EQ(r[1].Codigo, "gho");
}

TEST_F(CapasMapa, RangoYNombreDeLugares) {
    EXPECT_EQ(RangoLugarGeo("# 2"), 2);
    EXPECT_EQ(RangoLugarGeo(""), 3);
    EXPECT_EQ(RangoLugarGeo("#capital"), 3);
    // A place of rank 3 is hidden by a limit of 2 and shown by a limit of 3, without its bracketed
    // part. A negative limit still lets it through but shortens the name.
    EXPECT_EQ(NombreLugarGeo("Madrid (ES)", 3, 2.0), "");
    EXPECT_EQ(NombreLugarGeo("Madrid (ES)", 3, 3.0), "Madrid");
    EXPECT_EQ(NombreLugarGeo("Madrid (ES)", 3, -3.0), "Mad");
}

// The shipped coasts and borders over the whole world, for a person to look at.
// The box table is found whatever the case of its name: with one, a layer it
// does not list is left out; without one, every layer is drawn.
TEST_F(CapasMapa, TablaDeCajasSinDistinguirMayusculas) {
    Escribir("WA.GGR", "20 10\n21 11\n22 12\n");
    for (const char* tabla : {"", "Zggr.bnd", "ZGGR.BND", "zggr.bnd"}) {
        SCOPED_TRACE(tabla);
        if (*tabla) Escribir(tabla, "ZB.GGR      1 2 3 4\n");
        LienzoGrabador g(400, 200);
        TDispositivo d;
        d.Lienzo = &g;
        TMarcoMapa m = MarcoGrados(d);
        DibujarCapasMapa("", "W*.GGR", "", m);
        // The table lists only ZB, so WA must leave no stroke exactly when a table was written.
        EXPECT_EQ(Lineas(g).empty(), *tabla != '\0');
        // A table left behind would be found in the next round and hide a failure to find the next
        // spelling.
        if (*tabla) fs::remove(tabla);
    }
}

TEST_F(CapasMapa, ImagenDeCostasEnviadas) {
    for (const char* n : {"XCOSTAS.GGR", "XFRONTER.GGR"})
        fs::copy_file(fs::path(CARTABEL_DATA_DIR) / "trabajo" / n, fs::current_path() / n);
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(720, 360, 96);
    ASSERT_NE(imagen, nullptr);
    TDispositivo bitmap;
    PrepararDispositivoMapaBits(bitmap, *imagen, 720, 360, 96);
    // The copy passes the drawing on to the image and also records it: the pixels are read from
    // the image, the texts from the copy.
    LienzoGrabadorCopia copia(*imagen);
    bitmap.Lienzo = &copia;
    TMarcoMapa m;
    m.AnchoMapa = 720;
    m.AltoMapa = 360;
    m.XMin = 0;
    m.XMax = 720;
    m.YMin = 0;
    m.YMax = 360;
    m.TonoBordes = 210;
    m.SaturacionBordes = 1;
    m.BrilloBordes = 0.6;
    m.Dispositivo = &bitmap;
    m.Invertido = true;  // longitude 0 at the left edge, east to the right, as on a world map
    DibujarCapasMapa("", "X*.GGR", "", m);
    // Two pixels a degree. Australia (113..153 E, 20..35 S) shows at its own
    // place; where a mirrored map would put it, over the open South Pacific
    // (207..247 E), nothing is drawn.
    auto tinta = [&](double lon1, double lon2, double lat1, double lat2) {
        // Latitude grows upwards and y downwards, so the northern limit gives the first row: 35 S
        // to 20 S is rows 220 to 250. Both ends are counted, so the eastern limit must stay below
        // 360 and the southern one above -90 to remain inside the image.
        int n = 0;
        for (int x = int(2 * lon1); x <= int(2 * lon2); ++x)
            for (int y = int(2 * (90 - lat2)); y <= int(2 * (90 - lat1)); ++y)
                if ((imagen->GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++n;
        return n;
    };
    EXPECT_GT(tinta(113, 153, -35, -20), 50);
    // Mirroring turns 113..153 into 207..247; five degrees are left off each side.
    EXPECT_EQ(tinta(212, 242, -35, -20), 0);
    EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, copia.Ancho(), copia.Alto()}));
    EXPECT_TRUE(imagen->GuardarPNG(
        (fs::path(CarpetaEjecutable()).parent_path().parent_path() / "capas_costas.png").string()));
}

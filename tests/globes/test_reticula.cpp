/*
 * Checks what the map layers draw by recording canvas calls instead of looking at pixels. The
 * fixture ties a recorder to a device and the device to a map frame; a test draws through the
 * frame, then searches the recorder for lines, dots and texts. Frames are flat, one pixel per
 * degree, with longitude growing to the left, so a column is 360 minus the longitude and a row is
 * 90 minus the latitude. What appears also depends on the globals ArmonicoActual and
 * EdadDirecciones, which tests set before drawing.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "entorno_globos.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "globes/capasmapa.h"
#include "globes/reticula.h"
#include "platform/lienzo_grabador.h"

using namespace pruebas_globos;

namespace {

class Reticula : public EntornoGlobos {
protected:
    void SetUp() override {
        EntornoGlobos::SetUp();
        dispositivo_.Lienzo = &grabador_;
        // EdadDirecciones is a global that tests change, so its value is kept here and put back in
        // TearDown, even when an assertion ends a test early.
        edad_ = EdadDirecciones;
    }
    void TearDown() override {
        EdadDirecciones = edad_;
        EntornoGlobos::TearDown();
    }
    // One pixel per degree, box 0..360 x 0..180.
    TMarcoMapa Marco() {
        TMarcoMapa m;
        m.AnchoMapa = 360;
        m.AltoMapa = 180;
        m.XMax = 360;
        m.YMax = 180;
        // The frame holds only a pointer to the fixture's device, so it must not outlive the
        // fixture.
        m.Dispositivo = &dispositivo_;
        return m;
    }
    LienzoGrabador grabador_{400, 200};
    TDispositivo dispositivo_;
    double edad_ = 0;
};

}  // namespace

TEST_F(Reticula, PasosSegunVista) {
    struct Caso {
        const char* nombre;
        bool horizonte, polo;
        double latCentro, medioArcoLat;
        double paralelos, meridianos;
    };
    // medioArcoLat is half the visible span, so 5 means 10 degrees and gives a step of 2. Without
    // a horizon the step is 30 whatever the span. A visible pole widens only the meridians, to 15,
    // while the parallels stay at 2. The smallest step is a twelfth of a degree, 5 minutes of arc.
    const Caso casos[] = {
        {"sin horizonte siempre 30", false, false, 40, 5, 30, 30},
        {"tramo de 10 grados: cada 2", true, false, 0, 5, 2, 2},
        {"tramo de 90: cada 15", true, false, 60, 45, 15, 15},
        {"latitud 60 ensancha los meridianos", true, false, 60, 10, 5, 5},
        {"polo a la vista: meridianos cada 15", true, true, 80, 5, 2, 15},
        {"tramo minimo: la entrada menor", true, false, 0, 0.2, 1.0 / 12, 1.0 / 12},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TMarcoMapa m = Marco();
        m.Horizonte = c.horizonte;
        m.LatitudCentro = c.latCentro;
        TVistaMapa v;
        v.MedioArcoLat = c.medioArcoLat;
        v.PoloVisible = c.polo;
        const TPasosReticula p = ElegirPasosReticula(m, v);
        EXPECT_DOUBLE_EQ(p.Paralelos, c.paralelos);
        EXPECT_DOUBLE_EQ(p.Meridianos, c.meridianos);
    }
}

TEST_F(Reticula, PlanoCada30YRotulosSoloConArmonicoMayorQue1_4) {
    // 1.4 is the limit itself and must still give no labels.
    for (double h : {1.4, 2.0}) {
        SCOPED_TRACE(h);
        ArmonicoActual = h;
        // The recorder is shared by both rounds; without this the second would count the lines of
        // the first.
        grabador_.Llamadas.clear();
        TMarcoMapa m = Marco();
        TVistaMapa v;
        DibujarReticula(m, v);
        std::set<int> filas, columnas;
        for (const auto* l : grabador_.Buscar("LineTo")) {
            // A segment whose start and end share a row belongs to a parallel. Latitude 60 falls
            // on row 30, and the polar circles at 89.99 round to rows 0 and 180.
            if (l->Desde.y == l->Args[1]) filas.insert(l->Args[1]);
            if (l->Desde.x == l->Args[0]) columnas.insert(l->Args[0]);
        }
        // Parallels at -60..60 and the two polar circles at +-89.99.
        EXPECT_EQ(filas, (std::set<int>{0, 30, 60, 90, 120, 150, 180}));
        for (int x : columnas) EXPECT_EQ(x % 30, 0) << x;
        const auto textos = grabador_.Textos();
        if (h <= 1.4) {
            EXPECT_TRUE(textos.empty());
        } else {
            EXPECT_FALSE(textos.empty());
            EXPECT_NE(std::find_if(textos.begin(), textos.end(),
                                   [](const std::string& t) { return t.find("30") != std::string::npos &&
                                                                     t.find('N') != std::string::npos; }),
                      textos.end());
        }
    }
}

TEST_F(Reticula, LineaFueraNoSeRotulaYElBordeSeAfina) {
    TMarcoMapa m = Marco();
    m.XMax = 100;  // the map ends at column 100
    TRastroReticula fuera;
    TrazarLineaReticula(m, {200, 0, 0}, {250, 0, 1}, 60, fuera);  // columns 160..110
    EXPECT_FALSE(fuera.Dibujada);
    EXPECT_TRUE(grabador_.Llamadas.empty());
    TVistaMapa v;
    // The track was never marked as drawn, so labelling it must add nothing to the recorder.
    RotularLineaReticula(m, v, fuera, true, 200);
    EXPECT_TRUE(grabador_.Llamadas.empty());

    TRastroReticula cruza;
    TrazarLineaReticula(m, {200, 0, 0}, {300, 0, 1}, 200, cruza);  // column 160 (off) to 60
    EXPECT_TRUE(cruza.Dibujada);
    int mayor = 0;
    for (const auto* l : grabador_.Buscar("LineTo")) mayor = std::max({mayor, l->Desde.x, l->Args[0]});
    EXPECT_GE(mayor, 99);  // halved up to the nesting limit: the line reaches the map's edge
    EXPECT_LE(mayor, 100);
    // TMax is the parameter of the last drawn point; the line ends inside the map, so it equals
    // the 1 given with the end point.
    EXPECT_DOUBLE_EQ(cruza.TMax, 1.0);
}

TEST_F(Reticula, TextoAlineadoGiraConLaLinea) {
    TMarcoMapa m = Marco();
    struct Caso {
        double lonB, latB;
        int escapamiento;
    };
    // From (180, 0): eastward is to the left on this map, north is up.
    for (const Caso& c : {Caso{190, 0, 1800}, Caso{170, 0, 0}, Caso{180, 10, 900}}) {
        grabador_.Llamadas.clear();
        EscribirTextoAlineado(m, " 10 N ", 180, 0, c.lonB, c.latB);
        const auto t = grabador_.Buscar("TextOut");
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0]->Font.Escapamiento, c.escapamiento);
        EXPECT_EQ(grabador_.Font.Escapamiento, 0);  // upright again
    }
    grabador_.Llamadas.clear();
    // Latitude 95 lies beyond the pole, so there is no direction to align with and no text is
    // written.
    EscribirTextoAlineado(m, "x", 180, 0, 180, 95);  // one end off the map
    EXPECT_TRUE(grabador_.Llamadas.empty());
}

TEST_F(Reticula, LugaresSoloEnElHorizonte) {
    Escribir("geo.dat", "40:25N 3:42W Madrid (capital) [ES/1] # 2\n41:23N 2:11E Barcelona [ES/1]\n");
    ArmonicoActual = 3;
    EdadDirecciones = 2;
    TMarcoMapa m = Marco();
    m.LatitudCentro = 40.4;
    m.LongitudCentro = -3.7;
    DibujarLugaresGeo(m);
    EXPECT_TRUE(grabador_.Llamadas.empty());  // a flat map shows no places
    m.Horizonte = true;
    DibujarLugaresGeo(m);
    // Both places get a dot; the age limits only the names. Madrid has rank 2 from "# 2", while
    // Barcelona without a mark counts as 3.
    EXPECT_EQ(grabador_.Buscar("Ellipse").size(), 2u);
    EXPECT_EQ(grabador_.Textos(), (std::vector<std::string>{"Madrid"}));  // rank 3 needs age 3
    grabador_.Llamadas.clear();
    // The size of the age selects the ranks, so both names appear; the minus sign shortens them to
    // three letters.
    EdadDirecciones = -3;
    DibujarLugaresGeo(m);
    EXPECT_EQ(grabador_.Textos(), (std::vector<std::string>{"Mad", "Bar"}));
}

// The fixed files of the layers are found whatever the case of their names.
TEST_F(Reticula, ArchivosFijosSinDistinguirMayusculas) {
    const std::pair<const char*, const char*> nombres[] = {{"GEO.DAT", "GMOSTAT.TXT"}, {"Geo.Dat", "GmoStat.TXT"}};
    for (const auto& [geo, gmo] : nombres) {
        SCOPED_TRACE(geo);
        Escribir(geo, "40:25N 3:42W Madrid (capital) [ES/1] # 2\n");
        Escribir(gmo, "Uno LNP1900-01-01 2000-12-31 40.0 357.0\n");
        ArmonicoActual = 3;
        EdadDirecciones = 3;
        TMarcoMapa m = Marco();
        m.LatitudCentro = 40.4;
        m.LongitudCentro = -3.7;
        m.Horizonte = true;
        grabador_.Llamadas.clear();
        DibujarLugaresGeo(m);
        EXPECT_EQ(grabador_.Textos(), (std::vector<std::string>{"Madrid"}));
        grabador_.Llamadas.clear();
        DibujarObservatorios(m);
        EXPECT_EQ(grabador_.Textos(), (std::vector<std::string>{"LNP"}));
        // Removed before the next spelling is written; on a case-sensitive file system the old
        // files would otherwise remain and could be the ones found.
        fs::remove(geo);
        fs::remove(gmo);
    }
}

TEST_F(Reticula, CapasConDobleBarraDibujanLaReticula) {
    // At 1 the grid has lines but no labels, so the check looks for LineTo. The two calls differ
    // only in the "//" argument, which therefore accounts for the lines.
    ArmonicoActual = 1;
    TMarcoMapa m = Marco();
    DibujarCapasMapa("", "X*.ggr", "", m);
    EXPECT_TRUE(grabador_.Llamadas.empty());
    DibujarCapasMapa("", "X*.ggr", "//", m);
    EXPECT_FALSE(grabador_.Buscar("LineTo").empty());
}

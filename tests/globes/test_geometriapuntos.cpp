// Pair links, frames and rotation, rings, term sums, the latitude scan,
// coefficient files and exports of point sets.
#include <gtest/gtest.h>

#include <cmath>

#include "entorno_globos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "globes/geometriapuntos.h"
#include "globes/marcomapa.h"
#include "platform/archivos.h"
#include "platform/lienzo_grabador.h"

using namespace pruebas_globos;

namespace {

// Stands in for the progress window and records what the scan sends to it. Ocultar clears only the
// flag, so a test can still read the title and positions after the call. Positions pile up from
// call to call, so a test that counts them must clear the vector first.
struct ProgresoVisto : TVistaProgreso {
    std::string Titulo;
    std::vector<int> Posiciones;
    bool Visible = false;
    void Mostrar(const std::string& t) override {
        Titulo = t;
        Visible = true;
    }
    void Posicion(int p) override { Posiciones.push_back(p); }
    void Ocultar() override { Visible = false; }
};

class GeometriaPuntos : public EntornoGlobos {
protected:
    // The base fixture comes up first, then the globals are saved before anything changes them.
    // Every test thus starts with no chart parameters, the recording progress view installed and a
    // drawing device that points at the fixture's own canvas.
    void SetUp() override {
        EntornoGlobos::SetUp();
        CrearListaPuntos(a_);
        CrearListaPuntos(b_);
        sub_ = Subarmonico;
        edad_ = EdadDirecciones;
        VaciarParametros();
        anteriorProgreso_ = VistaProgreso;
        VistaProgreso = &progreso_;
        d_.Lienzo = &lienzo_;
        d_.ModoColor = 2;
        d_.PuntosPulgadaX = d_.PuntosPulgadaY = 96;
    }
    void TearDown() override {
        // The global pointer must go back before the fixture dies, or it would refer to the
        // destroyed progreso_.
        VistaProgreso = anteriorProgreso_;
        Subarmonico = sub_;
        EdadDirecciones = edad_;
        VaciarParametros();
        EntornoGlobos::TearDown();
    }
    // Fills one slot, with indices from 1 and angles in degrees. Values are narrowed to float,
    // which is one reason why computed results are compared with a tolerance. Vector is not set
    // here.
    void Poner(TListaPuntos& l, int i, double lat, double lon, double peso = 1.0, const std::string& e = "") {
        l[i].Latitud = static_cast<float>(lat);
        l[i].Longitud = static_cast<float>(lon);
        l[i].Peso = static_cast<float>(peso);
        l[i].Etiqueta = e;
    }
    std::vector<std::string> Lineas(const std::string& nombre) { return DividirLineas(LeerTodo(nombre)); }
    // Great-circle distance in degrees by the spherical law of cosines, an independent yardstick
    // for the code under test. The clamp matters for equal or opposite points, where rounding can
    // push the cosine just past 1 or -1 and acos would return NaN.
    static double Angulo(double lat1, double lon1, double lat2, double lon2) {
        const double r = M_PI / 180;
        const double c = std::sin(lat1 * r) * std::sin(lat2 * r) +
                         std::cos(lat1 * r) * std::cos(lat2 * r) * std::cos((lon1 - lon2) * r);
        return std::acos(std::clamp(c, -1.0, 1.0)) / r;
    }

    std::unique_ptr<TListaPuntos> a_, b_;
    double sub_ = 1, edad_ = 0;
    ProgresoVisto progreso_;
    TVistaProgreso* anteriorProgreso_ = nullptr;
    LienzoGrabador lienzo_{1000, 1000, 96};
    TDispositivo d_;
};

// Links of pairs at the target angle: one-degree green segments; a segment
// across the map's edge is dropped; the same point twice draws nothing.
TEST_F(GeometriaPuntos, EnlacesDePares) {
    struct Caso {
        double lat1, lon1, lat2, lon2, objetivo;
        int segmentos;
    };
    // The last case takes its target from Angulo: the cosine is about -0.3214 + 0.3317 = 0.0103,
    // so the points are 89.41 degrees apart and 89 segments are expected.
    const Caso casos[] = {
        {0, 10, 0, 100, 90, 90},   // 90 degrees apart: 90 segments
        {0, 10, 0, 100, 60, 0},    // not at the target
        {0, 350, 0, 40, 50, 49},   // crosses 0/360: one segment lost
        {20, 30, 20, 30, 0, 0},    // same point
        {0, 0, 0, 180, 180, 0},    // antipodes
        {30, 10, -40, 70, Angulo(30, 10, -40, 70), int(std::nearbyint(Angulo(30, 10, -40, 70)))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.objetivo);
        // The canvas keeps its calls, so without this the lines of earlier cases would be counted
        // again.
        lienzo_.Limpiar();
        Poner(*a_, 1, c.lat1, c.lon1);
        Poner(*a_, 2, c.lat2, c.lon2);
        DibujarPuntosEsfera(d_, 2, *a_, 0, 0, 720, 360, c.objetivo, 0.5);
        const auto lineas = lienzo_.Buscar("LineTo");
        EXPECT_EQ(static_cast<int>(lineas.size()), c.segmentos);
        for (const LlamadaLienzo* l : lineas) {
            EXPECT_EQ(l->Pen.Color, ColorHsb(120, 1, 1) | MarcaColorPaleta);
            EXPECT_EQ(l->Pen.Ancho, 1);
            // The map is 720 wide, 2 pixels per degree of longitude. A one-degree step along the
            // equator moves 2 pixels, while one that jumped across the edge would span almost the
            // whole width.
            EXPECT_LT(std::abs(l->Args[0] - l->Desde.x), 180);
        }
    }
    // The first segment of the 90-degree link starts at the first point.
    lienzo_.Limpiar();
    Poner(*a_, 1, 0, 10);
    Poner(*a_, 2, 0, 100);
    DibujarPuntosEsfera(d_, 2, *a_, 5, 7, 720, 360, 90, 0.5);
    ASSERT_NE(lienzo_.Primera("MoveTo"), nullptr);
    // With the map at (5, 7), longitude 10 gives 5 + 10 * 2 = 25 and latitude 0 gives 7 + 90 * 2 =
    // 187.
    EXPECT_EQ(lienzo_.Primera("MoveTo")->Args, (std::vector<int>{25, 187}));
    // Poner never writes Vector, so this shows that drawing fills in the Cartesian form of the
    // points.
    EXPECT_NEAR((*a_)[2].Vector.y, std::sin(100 * M_PI / 180), 1e-6);
}

TEST_F(GeometriaPuntos, MarcoYGiroAUnPoloNuevo) {
    TVector3 polo, x, y, z;
    AsignarVector(polo, 0, 0, 1);
    // The pole's z component of 1 is beyond the limit 0.9, so no frame is built and the axes come
    // back as the unit axes.
    EXPECT_FALSE(MarcoLocal(polo, x, y, z, 0.9));
    EXPECT_EQ(x.x, 1.0f);
    EXPECT_EQ(z.z, 1.0f);

    Poner(*a_, 1, 0, 0, 1, "ecuador");
    Poner(*a_, 2, 90, 0, 1, "norte");
    Poner(*a_, 3, 10, 300, 1, "otro");
    // A pole within 0.0057 degree of the north pole leaves a plain copy.
    for (double lat : {90.0, 89.999, -90.0}) {
        // In this case the flag and the extra 15 degrees have no effect, so the values must match
        // exactly, not just closely. The south pole is treated the same way.
        GirarPuntos(true, 3, *a_, *b_, lat, 40, 15);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ((*b_)[i].Latitud, (*a_)[i].Latitud);
            EXPECT_EQ((*b_)[i].Longitud, (*a_)[i].Longitud);
            EXPECT_EQ((*b_)[i].Etiqueta, (*a_)[i].Etiqueta);
        }
    }
    // Centre (0, 0): that point becomes the pole, the old north pole lies on
    // the new equator at longitude 90; the flag turns by 180 + extra.
    GirarPuntos(false, 3, *a_, *b_, 0, 0, 0);
    // Only the latitude is checked, because longitude means nothing at a pole.
    EXPECT_NEAR((*b_)[1].Latitud, 90, 1e-3);
    EXPECT_NEAR((*b_)[2].Latitud, 0, 1e-4);
    EXPECT_NEAR((*b_)[2].Longitud, 90, 1e-4);
    GirarPuntos(true, 3, *a_, *b_, 0, 0, 15);
    // 90 + 180 + 15 = 285.
    EXPECT_NEAR((*b_)[2].Longitud, 285, 1e-4);
    // Distances between points survive the rotation.
    GirarPuntos(false, 3, *a_, *b_, 35, 120, 0);
    EXPECT_NEAR(Angulo((*b_)[1].Latitud, (*b_)[1].Longitud, (*b_)[3].Latitud, (*b_)[3].Longitud),
                Angulo(0, 0, 10, 300), 1e-3);
    // After the rotation the colatitude of a point is its distance from the new pole. The old
    // north pole is 55 degrees from (35, 120), so it lands at latitude 35.
    EXPECT_NEAR(90 - (*b_)[2].Latitud, Angulo(90, 0, 35, 120), 1e-3);

    double la = 0, lo = 0, r = 0;
    AsignarVector(polo, 1, 0, 0);
    ASSERT_TRUE(MarcoLocal(polo, x, y, z, 0.99));
    CoordenadasLocales(x, y, z, 0, 0, 2, la, lo, r);
    EXPECT_NEAR(la, 90, 1e-4);
    EXPECT_NEAR(r, 2, 1e-6);
}

TEST_F(GeometriaPuntos, AnillosAlrededorDeCadaPunto) {
    Poner(*a_, 1, 40, 10);
    int n = 0;
    CircularPuntos(1, *b_, *a_, n);
    // Five rings of 18 points each. The integer division (i - 1) / 18 below gives the ring: slots
    // 1 to 18 lie at 1 degree, slots 73 to 90 at 5 degrees.
    ASSERT_EQ(n, 90);
    for (int i = 1; i <= 90; ++i)
        EXPECT_NEAR(Angulo(40, 10, (*b_)[i].Latitud, (*b_)[i].Longitud), 1 + (i - 1) / 18, 1e-3) << i;

    for (int i = 1; i <= 100; ++i) Poner(*a_, i, -60 + i, 3.3 * i);
    CircularPuntos(100, *b_, *a_, n);
    // 100 points would need 9000 slots, but the count stops at 6400. Slot 6400 would in plain
    // order be the tenth point on the first ring of point 72; the checks below show that later
    // points overwrite it instead.
    EXPECT_EQ(n, 6400);
    // The last slot holds the final ring point: 5 degrees from the 100th point.
    EXPECT_NEAR(Angulo(40, 330, (*b_)[6400].Latitud, (*b_)[6400].Longitud), 5, 1e-3);
    // Sets the global axes with the 100th point as pole, so that the expected ring point can be
    // built from them.
    FijarPoloMapa(40, 330);
    double lat = 0, lon = 0, rh = 0;
    TVector3 p;
    // The point 5 degrees from the Z axis at azimuth 340, the last of 18 steps of 20 degrees that
    // start at 0. The Y axis is passed last, after the three factors.
    CombinarTresVectores(p, EjesPoloMapa.EjeMapaZ, EjesPoloMapa.EjeMapaX, std::cos(5 * M_PI / 180),
                         std::sin(5 * M_PI / 180) * std::cos(340 * M_PI / 180),
                         std::sin(5 * M_PI / 180) * std::sin(340 * M_PI / 180), EjesPoloMapa.EjeMapaY);
    CartesianasAEsfericas(lat, lon, rh, p.x, p.y, p.z);
    EXPECT_NEAR((*b_)[6400].Latitud, lat, 1e-4);
    EXPECT_NEAR((*b_)[6400].Longitud, lon, 1e-4);
}

// Sums of one term at known places against the closed forms of degree 0..2
// (argument -sin(latitude), norms 2 pi / (2n + 1) (n + m)! / (n - m)!, halved for m > 0).
TEST_F(GeometriaPuntos, SumasDeTerminoEnFormaCerrada) {
    struct P {
        double lat, lon, peso;
    };
    const P puntos[] = {{30, 40, 2}, {-50, 200, 1}, {10, 300, 0.5}, {75, 123, 1.5}};
    const double r = M_PI / 180;
    // Latitude part only; the longitude factor is applied in the loop below. The argument
    // -sin(latitude) flips the sign of (1,0) and (2,1). Degree 0 is left at 1 without a norm, so
    // its sum is the plain total weight, here 5. The last return serves (2,2): 2 pi / 5 * 24 / 2 =
    // 24 pi / 5.
    auto y = [&](int n, int m, double lat) {
        const double s = std::sin(lat * r), c = std::cos(lat * r);
        if (n == 0) return 1.0;
        if (n == 1 && m == 0) return -s / std::sqrt(2 * M_PI / 3);
        if (n == 1 && m == 1) return c / std::sqrt(2 * M_PI / 3);
        if (n == 2 && m == 0) return (3 * s * s - 1) / 2 / std::sqrt(2 * M_PI / 5);
        if (n == 2 && m == 1) return -3 * s * c / std::sqrt(6 * M_PI / 5);
        return 3 * c * c / std::sqrt(24 * M_PI / 5);
    };
    for (int i = 0; i < 4; ++i) Poner(*a_, i + 1, puntos[i].lat, puntos[i].lon, puntos[i].peso);
    for (auto [n, m] : {std::pair{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {2, 2}}) {
        SCOPED_TRACE(std::to_string(n) + "," + std::to_string(m));
        double ac = 0, as = 0;
        for (const P& p : puntos) {
            ac += p.peso * y(n, m, p.lat) * std::cos(m * p.lon * r);
            as += p.peso * y(n, m, p.lat) * std::sin(m * p.lon * r);
        }
        const TSumaTermino s = SumarTerminoLista(n, m, 4, *a_);
        EXPECT_NEAR(s.Coseno, ac, 1e-5);
        EXPECT_NEAR(s.Seno, as, 1e-5);
        EXPECT_NEAR(s.Amplitud, std::hypot(ac, as), 1e-5);
        double fase = std::atan2(as, ac) / r;
        // atan2 returns -180 to 180, while the phase under test runs from 0 to 360.
        if (fase < 0) fase += 360;
        EXPECT_NEAR(s.Fase, fase, 1e-3);
    }
    // Replaces the weights in the list, so it has to come after the sums. Point 1 gets its old
    // weight 2 times 0.5794 times cos(2 * 40), about 0.201; only the cosine part is used.
    PonderarPorTermino(2, 2, 4, *a_);
    EXPECT_NEAR((*a_)[1].Peso, 2 * y(2, 2, 30) * std::cos(80 * r), 1e-5);
}

// The equal-area grid integrates every term of degree 1 and 2 to about zero.
TEST_F(GeometriaPuntos, RejillaDeIgualArea) {
    const int n = RepartirLatitudes(false, 11, *a_);
    // The full grid has 22 bands of 44 points. The equal-area list covers the same bands with
    // fewer points, hence the upper bound of 968 for n.
    EXPECT_EQ(RepartirLatitudes(true, 11, *b_), 22 * 44);
    EXPECT_GT(n, 500);
    EXPECT_LT(n, 968);
    EXPECT_EQ((*a_)[n].Etiqueta, std::to_string(n));
    // 22 bands are 8.18 degrees high, so the first band centre is half of that above the south
    // pole, at -85.91.
    EXPECT_NEAR((*a_)[1].Latitud, -90 + 90.0 / 22, 1e-4);
    // The term (0,0) adds up the bare weights. The expected total is about 154 for more than 500
    // points, so the weights average well below 1.
    const double total = SumarTerminoLista(0, 0, n, *a_).Amplitud;
    EXPECT_NEAR(total, 11 * 22 * 2 / M_PI, 3.0);  // b times the mean of cos over 2b bands
    for (auto [g, m] : {std::pair{1, 0}, {1, 1}, {2, 0}, {2, 1}, {2, 2}})
        EXPECT_LT(SumarTerminoLista(g, m, n, *a_).Amplitud, 0.01 * total) << g << "," << m;
}

TEST_F(GeometriaPuntos, ExploracionDeLatitudes) {
    struct Caso {
        double edad;
        int filas;
    };
    // A step of 30 gives 180 / 30 + 1 = 7 rows. Zero gives the 181 rows of a one-degree step, and
    // -200 leaves a single row.
    for (const Caso& c : {Caso{0, 181}, Caso{30, 7}, Caso{-200, 1}}) {
        SCOPED_TRACE(c.edad);
        Subarmonico = 3;
        ArmonicoActual = -2;
        EdadDirecciones = c.edad;
        progreso_.Posiciones.clear();
        // The name joins Subarmonico and the harmonic without its sign, two digits each: 03 and
        // 02.
        EXPECT_EQ(AnalizarLatitudes(false, *a_, *b_), "bark0302.mpl");
        const std::vector<std::string> l = Lineas("bark0302.mpl");
        // Two header lines, one line per latitude and the closing bracket. Rows after the first
        // begin with a comma; with a single row the loop below checks nothing.
        ASSERT_EQ(static_cast<int>(l.size()), c.filas + 3);
        EXPECT_EQ(l[0], "with(linalg):");
        EXPECT_EQ(l[1], "n:=" + std::to_string(c.filas) + ": m:=4: A:=[");
        EXPECT_EQ(l[2].substr(0, 2), " [");
        for (int i = 3; i < c.filas + 2; ++i) EXPECT_EQ(l[i].substr(0, 2), ",[");
        EXPECT_EQ(l.back(), "]:");
        // Four entries "[amplitude,phase]" per row.
        EXPECT_EQ(ContarCampos("],[", l[2]), 4);
        EXPECT_EQ(progreso_.Titulo, "Analizando Latitudes");
        EXPECT_FALSE(progreso_.Visible);
        // The view is told once per row, starting from position 0.
        EXPECT_EQ(static_cast<int>(progreso_.Posiciones.size()), c.filas);
        EXPECT_EQ(progreso_.Posiciones.front(), 0);
    }
}

// Values with more than five digits are refused with an exception, and the message names the
// option at fault with its sign. The accented letters are single Windows-1252 bytes, written as
// escapes so that the encoding of the source does not matter.
TEST_F(GeometriaPuntos, ExploracionConArmonicoFueraDeRangoSeRehusaNombrandoLaOpcion) {
    const struct {
        double h, w;
        const char* mensaje;
    } casos[] = {
        {100000, 3, "barkin: \"armonico=\" vale 100000; el m\xE1ximo es 99999."},
        {-2, -250000, "barkin: \"ondaarm=\" vale -250000; el m\xEDnimo es -99999."},
    };
    for (const auto& c : casos) {
        ArmonicoActual = c.h;
        Subarmonico = c.w;
        EdadDirecciones = 30;
        try {
            AnalizarLatitudes(false, *a_, *b_);
            // Reached only if the call returns normally, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no rehusado: " << c.h << " " << c.w;
        } catch (const ErrorLimite& e) {
            EXPECT_EQ(std::string(e.what()), c.mensaje);
        }
    }
    EXPECT_FALSE(fs::exists("bark99999.mpl"));
}

TEST_F(GeometriaPuntos, ArchivosDeCoeficientes) {
    Poner(*a_, 1, 30, 40, 1, "uno");
    Poner(*a_, 2, -10, 200, 2, "dos");
    struct Caso {
        const char* opcion;
        double armonico;
        int lineas;
    };
    // The line count is the number of pairs 0 <= m <= n up to the highest degree: 6 for degree 2,
    // 10 for degree 3, 15 for degree 4. The harmonic -3.4 counts as 3 and outranks the depth 2;
    // without the option the last argument, 4, decides.
    for (const Caso& c : {Caso{"profundidad=2", 1, 6}, Caso{"profundidad=2", -3.4, 10}, Caso{"", 1, 15}}) {
        SCOPED_TRACE(c.opcion);
        // Otherwise the depth of an earlier case would still hold in the last one, which tests the
        // default.
        VaciarParametros();
        AnadirLineaParametro("+", c.opcion);
        ArmonicoActual = c.armonico;
        EscribirCoeficientesPuntos("Titulo", "texto 1", "texto 2", *a_, 2, 4);
        const std::vector<std::string> ory = Lineas("barkin.ory");
        ASSERT_EQ(static_cast<int>(ory.size()), c.lineas);
        EXPECT_EQ(ory[0].substr(0, 6), "  0  0");
        EXPECT_EQ(ory[0].size(), 6u + 9 + 7 + 13 + 13 + 9);
        // The first numeric column of term (0,0) is the sum of the weights, 1 + 2.
        EXPECT_EQ(TextoAReal(Recortar(ory[0].substr(6, 9)), 0), 3.0);
    }
    // These are the files of the last case, since each pass writes the same names. Index 5 is
    // (2,2), after (0,0), (1,0), (1,1), (2,0) and (2,1).
    const std::vector<std::string> ory = Lineas("barkin.ory");
    EXPECT_EQ(ory[5].substr(0, 6), "  2  2");
    const std::vector<std::string> dot = Lineas("barkin.dot");
    ASSERT_EQ(dot.size(), 5u);
    EXPECT_EQ(dot[0], "Titulo  n=2");
    EXPECT_EQ(dot[2], "texto 2");
    EXPECT_EQ(dot[4], "  200.000000  -10.000000 dos");
}

TEST_F(GeometriaPuntos, ListasExportadas) {
    for (int i = 1; i <= 1001; ++i) Poner(*a_, i, 40.5, 356.3);
    // A list of 1001 points is refused as a whole: the call returns false and leaves no file, not
    // a shortened one.
    EXPECT_FALSE(EscribirListaMv4("grande", 1001, *a_));
    EXPECT_FALSE(fs::exists("grande.mv4"));

    // Names with folder parts or dots write the bare stem here.
    fs::create_directories("sub.dir");
    // Both the folder and the last extension are dropped, and the dot in the folder name must not
    // cut the stem short.
    EXPECT_TRUE(EscribirListaMv4("sub.dir/datos.v1", 2, *a_));
    const std::vector<std::string> mv4 = Lineas("datos.mv4");
    EXPECT_EQ(mv4, (std::vector<std::string>{"[", ",[  356.300,   40.500,1]", ",[  356.300,   40.500,1]", "]:"}));
    EscribirListaTxg("../girdle", 2, *a_);
    // This format puts latitude before longitude, the reverse of the mv4 list above.
    EXPECT_EQ(Lineas("girdle.txg")[1], "   2;   40.500;  356.300;");
    EXPECT_TRUE(fs::is_empty("sub.dir"));
}

TEST_F(GeometriaPuntos, ExportacionIlu) {
    Poner(*a_, 1, 10, 20, 1, "ANSS.Chile-sur");
    Poner(*a_, 2, 11, 30, 1, "B");
    Poner(*b_, 1, 10, 20, 1, "x.Uno-1");
    Poner(*b_, 2, 10.5, 25, 1, "Dos");
    Poner(*b_, 3, 30, 25, 1, "Tres");
    ExportarPuntosIlu("c:/x/salida.ilu", 3, 2, 1.0, 45, 90, *a_, *b_);
    // The export shortens labels in the caller's list: it keeps what stands between the dot and
    // the hyphen. A label with neither, such as "B", stays whole.
    EXPECT_EQ((*a_)[1].Etiqueta, "Chile");
    EXPECT_EQ((*b_)[1].Etiqueta, "Uno");
    EXPECT_EQ((*b_)[3].Etiqueta, "Tres");  // beyond the rows: untouched
    const std::vector<std::string> l = Lineas("salida.ilu");
    ASSERT_EQ(l.size(), 15u);
    EXPECT_EQ(l[0], "");
    EXPECT_EQ(l[1], std::string(31, ' ') + ";   Chile     ;B         ;");
    EXPECT_EQ(l[2], std::string(31, ' ') + ";       20.00 ;    30.00 ;");
    EXPECT_EQ(l[5], "Lat 45.0  Long 90.0");
    EXPECT_EQ(l[8].substr(0, 3), " Z ");
    // For the pole (45, 90) the Z axis has y = cos 45 * sin 90 and z = sin 45, both 0.7071. The x
    // field is not compared, because cos 90 leaves only a tiny rounding residue.
    EXPECT_EQ(l[8].substr(12), "   0.7071   0.7071");
    // The export also leaves its pole in the global map axes.
    EXPECT_NEAR(EjesPoloMapa.EjeMapaZ.y, std::sqrt(0.5), 1e-6);
    // Each row starts with the label, longitude and latitude of a point from the second list,
    // followed by one figure per point of the first list.
    EXPECT_EQ(l[13], "Uno" + std::string(9 + 1 + 4, ' ') + "20.00    10.00;        0.00 ;     0.50*;");
    EXPECT_EQ(l[14], "Dos" + std::string(9 + 1 + 4, ' ') + "25.00    10.50;        0.50 ;     0.00 ;");
}

}  // namespace

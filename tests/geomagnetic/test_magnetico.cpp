#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>

#include "tests/comun/entorno.h"
#include "foundations/dispositivo.h"
#include "geomagnetic/magnetico.h"
#include "geomagnetic/wdc.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"
#include "tests/comun/textoslegibles.h"

using namespace entorno;

namespace {

// A bin file: six header lines, then 360 bins of X, Y, Z deviations with a count.
std::string Texto360(const std::function<std::array<double, 3>(int)>& bin, double total = 1440) {
    std::string t = "Archivo  prueba\r\nCuerpo  e[Placidus]\r\nLatitud     55.625\r\nLongitud    11.672\r\n\r\n";
    char b[128];
    std::snprintf(b, sizeof b, "     %12.3f%12.3f%12.3f%8.0f\r\n", 17000.0, -1000.0, 47000.0, total);
    t += b;
    for (int i = 0; i < 360; ++i) {
        const auto v = bin(i);
        std::snprintf(b, sizeof b, "%5d%12.3f%12.3f%12.3f%8.0f\r\n", i, v[0], v[1], v[2], total > 0 ? 4.0 : 0.0);
        t += b;
    }
    return t;
}

std::array<double, 3> Elipse(int i, double a, double b) {
    const double t = i * std::numbers::pi / 180;
    return {a * std::cos(t), b * std::sin(t), 0.5 * a * std::cos(2 * t)};
}

TDispositivo Pantalla(Lienzo* l) {
    TDispositivo d;
    d.Lienzo = l;
    d.EsPantalla = 1;
    d.PuntosPulgadaX = d.PuntosPulgadaY = 96;
    d.ReferenciaX = d.ReferenciaY = 96;
    DispositivoActual = d;
    return d;
}

class Magnetico : public ::testing::Test {
protected:
    void SetUp() override { FijarCarpetasWdc(); }
    void Escribir360(const std::string& nombre, const std::string& texto) { Escribir(Carpeta360 / nombre, texto); }
    std::string Lote() { return LeerTodo(carpeta_.Ruta() / "magIGRF" / "igrf_wdc.bat"); }
    void Procesar(const std::string& esp, const std::string& fecha, const std::string& cuerpo = "e") {
        TDispositivo d = Pantalla(&lienzo_);
        ProcesarMagnetico(esp, fecha, cuerpo, d, 0, 0, 1000, 1000, 2);
    }
    inline static const fs::path carpetaSalida_ = fs::current_path();  // the build folder
    CarpetaPropia carpeta_;
    LienzoGrabador lienzo_{1000, 1000};
};

}  // namespace

TEST(AnnosSolares, ListasDeMaximosYMinimos) {
    for (int a : {1893, 1958, 1990}) EXPECT_TRUE(EsAnnoMaximoSolar(a)) << a;
    for (int a : {1889, 1976, 1996}) EXPECT_TRUE(EsAnnoMinimoSolar(a)) << a;
    for (int a : {2001, 2014, 2024}) EXPECT_TRUE(EsAnnoMaximoSolar(a)) << a;
    for (int a : {2008, 2019}) EXPECT_TRUE(EsAnnoMinimoSolar(a)) << a;
    for (int a : {1895, 1991, 2003}) EXPECT_FALSE(EsAnnoMaximoSolar(a) || EsAnnoMinimoSolar(a)) << a;
}

TEST(LoteIgrf, LineasPrimeraYSiguientesYLongitudOeste) {
    EXPECT_EQ(LineaLoteIgrf(98, 3, 55.5, 11.672, ' '), "geomag igrf 1998,3,15 D K0.00  55.50   11.67  >zil.txt");
    // Two-digit years follow the program's one rule: 00-49 are 2000-2049.
    EXPECT_EQ(LineaLoteIgrf(5, 11, -12.5, 348.5, '>'), "geomag igrf 2005,11,15 D K0.00 -12.50  -11.50 >>zil.txt");
    EXPECT_EQ(LineaLoteIgrf(50, 1, 0, 0, ' ').substr(0, 19), "geomag igrf 1950,1,");
}

TEST(PatronMeses, BanderasDeSeleccion) {
    struct Caso {
        const char* esp;
        const char* patron;
        char filtro;
    } casos[] = {{"NGK", "NGK9803e.360", ' '},
                 {"NGKM", "NGK??03e.360", ' '},
                 {"NGKA", "NGK98??e.360", ' '},
                 {"NGK x", "NGK????e.360", 'X'},
                 {" NGKN", "NGK????e.360", 'N'}};
    for (const auto& c : casos) {
        char f = '?';
        EXPECT_EQ(PatronMeses(c.esp, "15/03/1998", "e", f), c.patron) << c.esp;
        EXPECT_EQ(f, c.filtro) << c.esp;
    }
}

TEST_F(Magnetico, SeleccionDeMesEnTodosLosAnnosYLote) {
    const auto plano = [](int) { return std::array<double, 3>{1, 2, 3}; };
    Escribir360("NGK9703e.360", Texto360(plano));
    Escribir360("NGK9803e.360", Texto360(plano));
    Escribir360("NGK9804e.360", Texto360(plano));
    Procesar("NGKM", "15/03/1998");
    const std::string lote = Lote();
    EXPECT_EQ(lote,
              "geomag igrf 1997,3,15 D K0.00  55.62   11.67  >zil.txt\r\n"
              "geomag igrf 1998,3,15 D K0.00  55.62   11.67 >>zil.txt\r\n"
              "edit zil.txt\r\n");
    ASSERT_FALSE(lienzo_.Textos().empty());
    // The March files of 1997 and 1998 only; the period runs from the first
    // month's start to 31 days after the last month's start.
    EXPECT_EQ(lienzo_.Textos()[0], "NGK??03e.360  1/3/1997->1/4/1998");
    EXPECT_NE(lienzo_.BuscarTexto("Cuerpo  e[Placidus]   2880 Datos"), nullptr);
    EXPECT_NE(lienzo_.BuscarTexto("Y      2.0     2.0   -1000.0"), nullptr);
}

// A file of 2003 is dated 2003, in the label, the period and the field-model
// line; the "X" filter keeps the solar-maximum year 2000 and leaves 2003 out.
TEST_F(Magnetico, ArchivosDespuesDe2000LlevanSuAnno) {
    const auto plano = [](int) { return std::array<double, 3>{1, 2, 3}; };
    Escribir360("NGK0303e.360", Texto360(plano));
    Procesar("NGK", "15/03/2003");
    EXPECT_EQ(Lote(), "geomag igrf 2003,3,15 D K0.00  55.62   11.67  >zil.txt\r\nedit zil.txt\r\n");
    ASSERT_FALSE(lienzo_.Textos().empty());
    EXPECT_EQ(lienzo_.Textos()[0], "NGK0303e.360  1/3/2003->1/4/2003");

    Escribir360("NGK0003e.360", Texto360(plano));
    lienzo_.Limpiar();
    Procesar("NGKX", "15/03/2003");
    EXPECT_EQ(Lote(), "geomag igrf 2000,3,15 D K0.00  55.62   11.67  >zil.txt\r\nedit zil.txt\r\n");
}

TEST_F(Magnetico, CodigoSinArchivosCaeEnNGK) {
    Escribir360("NGK9803e.360", Texto360([](int i) { return Elipse(i, 20, 10); }));
    Procesar("ABCA", "15/03/1998");
    EXPECT_NE(Lote().find("1998,3,15"), std::string::npos);
    EXPECT_EQ(lienzo_.Textos()[0].substr(0, 12), "NGK98??e.360");
}

// Without samples nothing is drawn but the element's word that it has no
// data; an empty bin file adds no month and no field-model line.
TEST_F(Magnetico, SinMuestrasLoDiceYSoloEscribeLaUltimaLinea) {
    Escribir360("NGK9803e.360", Texto360([](int) { return std::array<double, 3>{}; }, 0));
    for (const char* esp : {"NGK", "XYZ", "SIN????.txt", "SIN0103m.wdc"}) {
        SCOPED_TRACE(esp);
        lienzo_.Limpiar();
        Procesar(esp, "15/03/1998");
        EXPECT_EQ(Lote(), "edit zil.txt\r\n");
        EXPECT_TRUE(lienzo_.Buscar("Polyline").empty());
        ASSERT_EQ(lienzo_.Textos().size(), 2u);
        EXPECT_EQ(lienzo_.Textos()[0].rfind("Sin datos magnéticos para "_cp, 0), 0u) << lienzo_.Textos()[0];
        EXPECT_TRUE(ComprobarTextosLegibles(lienzo_, {0, 0, 1000, 1000}));
    }
}

TEST_F(Magnetico, PatronConCarpetasNoSaleDeLaCarpeta) {
    Escribir(carpeta_.Ruta() / "fuera" / "NGK9803m.wdc", "x");
    for (const char* esp : {"../fuera/NGK????m.wdc", "..\\fuera\\NGK98?3m.wdc", "/tmp/NGK?"}) {
        lienzo_.Limpiar();
        Procesar(esp, "15/03/1998");
        EXPECT_TRUE(lienzo_.Buscar("Polyline").empty()) << esp;
        EXPECT_NE(lienzo_.BuscarTexto("(ningún día completo en los archivos de la estación)"_cp), nullptr) << esp;
    }
}

TEST_F(Magnetico, NombreSinAnnoYMesNoDaLineaDeLote) {
    TAcumulado360 a;
    Escribir360("NGKabcde.360", Texto360([](int) { return std::array<double, 3>{1, 1, 1}; }));
    EXPECT_TRUE(AgregarArchivo360(a, "NGKabcde.360"));
    EXPECT_EQ(a.Lote, "");
    EXPECT_FALSE(a.Aceptado);
    EXPECT_EQ(a.Total, 1440);
    EXPECT_FALSE(AgregarArchivo360(a, "NGKfalta.360"));
}

TEST_F(Magnetico, FasoresDeUnaElipse) {
    const double a = 30, b = 12;
    Escribir360("NGK9803e.360", Texto360([&](int i) { return Elipse(i, a, b); }));
    TAcumulado360 s;
    ASSERT_TRUE(AgregarArchivo360(s, "NGK9803e.360"));
    std::array<double, 3> medias{};
    ASSERT_TRUE(PromediarAcumulado360(s, medias));
    EXPECT_NEAR(medias[0], 17000, 1e-9);
    const TFasores f = FasoresHodograma(s, 0, 1);
    for (int i = -6; i <= 6; ++i) {
        const double esperada = i == -1 ? (a + b) / 2 : i == 1 ? std::abs(a - b) / 2 : 0;
        EXPECT_NEAR(f.Amplitud[i + 6], esperada, 1e-3 * a) << "armónico " << i;
    }
}

TEST_F(Magnetico, BinsNulosSobreElCirculoMedio) {
    TAcumulado360 s;
    Escribir360("NGK9803e.360", Texto360([](int) { return std::array<double, 3>{}; }));
    ASSERT_TRUE(AgregarArchivo360(s, "NGK9803e.360"));
    std::array<double, 3> medias{};
    ASSERT_TRUE(PromediarAcumulado360(s, medias));
    EXPECT_EQ(EscalaMagnetica(s), 1.0);
    LienzoGrabador l(400, 400);
    DibujarPolarMagnetico(l, s, 0, 400, 0, 400);
    const int R = 190, r = std::lround(0.625 * R);
    const auto curvas = l.Buscar("Polyline");
    ASSERT_EQ(curvas.size(), 3u);
    for (const auto* c : curvas)
        for (std::size_t k = 0; k + 1 < c->Args.size(); k += 2)
            EXPECT_NEAR(std::hypot(c->Args[k] - 200, c->Args[k + 1] - 200), r, 1.0);
    for (const char* t : {"18h", "6h", "12h", "0h"}) EXPECT_NE(l.BuscarTexto(t), nullptr) << t;
    const auto zeros = FasoresHodograma(s, 0, 1);
    for (double v : zeros.Amplitud) EXPECT_EQ(v, 0.0);
}

// geomagnetic_magnetico: an observatory's mean daily variation by hour (dial, keyed in the text block)
// and its three hodographs with headed phasor tables.
TEST_F(Magnetico, PaginaEnImagen) {
    Escribir360("NGK9803e.360", Texto360([](int i) { return Elipse(i, 30, 12); }));
    AsegurarAplicacionQt();
    auto img = CrearLienzoImagen(900, 900, 96);
    LienzoGrabadorCopia copia(*img);
    TDispositivo d = Pantalla(&copia);
    ProcesarMagnetico("NGK", "15/03/1998", "e", d, 10, 10, 880, 880, 2);
    ASSERT_TRUE(img->GuardarPNG(RutaA1252(carpetaSalida_ / "geomagnetic_magnetico.png")));
    EXPECT_TRUE(ComprobarTextosLegibles(copia, {10, 10, 890, 890}));
    // Every line drawn after a hodograph's frame stays inside that frame: the phasors no longer cross
    // into the next panel.
    const auto& ll = copia.Llamadas;
    int marcos = 0;
    for (std::size_t i = 0; i < ll.size(); ++i) {
        if (ll[i].Op != "Rectangle") continue;
        ++marcos;
        const int x1 = ll[i].Args[0], y1 = ll[i].Args[1], x2 = ll[i].Args[2], y2 = ll[i].Args[3];
        for (std::size_t j = i + 1; j < ll.size() && ll[j].Op != "Rectangle"; ++j)
            if (ll[j].Op == "LineTo")
                for (const TPunto q : {ll[j].Desde, TPunto{ll[j].Args[0], ll[j].Args[1]}}) {
                    EXPECT_TRUE(q.x >= x1 && q.x <= x2 && q.y >= y1 && q.y <= y2)
                        << "line to (" << q.x << "," << q.y << ") outside the frame " << marcos;
                }
    }
    EXPECT_EQ(marcos, 3);
    // The two rows of panels fill the element's height: the lower frames end near its foot.
    int pie = 0;
    for (const auto* r : copia.Buscar("Rectangle")) pie = std::max(pie, r->Args[3]);
    EXPECT_GT(pie, 10 + 880 * 9 / 10);
    EXPECT_LE(pie, 890);
    // The scales in nanotesla: the daily curves' and each hodograph's.
    EXPECT_NE(copia.BuscarTexto("0 nT en el círculo gris, 30.0 nT en el borde"_cp), nullptr);
    int radios = 0;
    for (const auto& c : copia.Llamadas) radios += c.Op == "TextOut" && c.Texto == "curva 30.0";
    EXPECT_EQ(radios, 3);
}

// Each hodograph names two scales, and each is the one drawn: the curve's point at bin 0 (X = 30 nT
// across) lies at the radius times 30 over the curve's scale, and every phasor is as long as the radius
// times its amplitude over the phasors' scale. The longest phasor stays within 0.7 of the radius, short of
// the axis letters (at three quarters of it), the rim's labels and the corner tables, which would cover its end. Ellipses of several sizes: the scale asked
// for (half the curve's) holds for small phasors and grows for a large one.
TEST_F(Magnetico, EscalasDelHodogramaSonLasDibujadas) {
    // X and Y half axes of the ellipse, Z's amplitude (which sets the curve's scale with them).
    const std::array<double, 3> casos[] = {{30, 12, 15}, {30, 28, 15}, {5, 3, 30}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c[1]);
        Escribir360("NGK9803e.360", Texto360([&](int i) {
                        const double t = i * std::numbers::pi / 180;
                        return std::array<double, 3>{c[0] * std::cos(t), c[1] * std::sin(t), c[2] * std::cos(2 * t)};
                    }));
        TAcumulado360 s;
        ASSERT_TRUE(AgregarArchivo360(s, "NGK9803e.360"));
        std::array<double, 3> medias{};
        ASSERT_TRUE(PromediarAcumulado360(s, medias));
        Pantalla(&lienzo_);
        LienzoGrabador l(400, 400, 96);
        DibujarHodograma(l, s, 0, 400, 0, 400, 0, 1);
        const double R = 190, cx = 200, cy = 200;
        EXPECT_NE(l.BuscarTexto("radio, nT:"), nullptr);
        double curva = 0, fasores = 0;
        for (const std::string& t : l.Textos()) {
            std::sscanf(t.c_str(), "curva %lf", &curva);
            std::sscanf(t.c_str(), "fasores %lf", &fasores);
        }
        ASSERT_GT(curva, 0);
        ASSERT_GT(fasores, 0);
        const LlamadaLienzo* linea = l.Primera("Polyline");
        ASSERT_NE(linea, nullptr);
        EXPECT_NEAR(linea->Args[0] - cx, R * s.SumaBin[0][0] / curva, 1.0);
        const TFasores f = FasoresHodograma(s, 0, 1);
        // The phasors: the lines from the centre, in the order -6..6.
        std::vector<double> largos;
        for (const LlamadaLienzo* k : l.Buscar("LineTo"))
            if (k->Desde.x == cx && k->Desde.y == cy) largos.push_back(std::hypot(k->Args[0] - cx, k->Args[1] - cy));
        ASSERT_EQ(largos.size(), 12u);
        double mayor = 0;
        for (int i = -6, j = 0; i <= 6; ++i) {
            if (i == 0) continue;
            EXPECT_NEAR(largos[std::size_t(j++)], R * f.Amplitud[i + 6] / fasores, 1.0) << "k=" << i;
            mayor = std::max(mayor, f.Amplitud[i + 6]);
        }
        EXPECT_LE(R * mayor / fasores, 0.7 * R + 1);
        // The phasors' scale is half the curve's unless the longest would reach past 0.7 of the radius
        // (or a phasor's end would lie under a table).
        EXPECT_GE(fasores, std::max(curva / 2, mayor / 0.7) - 0.05);
        if (c[0] == 5) EXPECT_NEAR(fasores, curva / 2, 0.05);
        // No phasor ends under a table line (its text and colour sample on the frame's ground).
        const int cw = l.TextWidth("M");
        for (const LlamadaLienzo* k : l.Buscar("TextOut")) {
            int n = 0;
            double x1 = 0, x2 = 0;
            if (k->Fondo != ModoFondo::Opaco || std::sscanf(k->Texto.c_str(), "%d %lf %lf", &n, &x1, &x2) != 3) continue;
            l.Font = k->Font;
            const TRect caja{k->Args[0] - 2 * cw, k->Args[1], k->Args[0] + l.TextWidth(k->Texto),
                             k->Args[1] + l.AlturaFuente(k->Font)};
            for (const LlamadaLienzo* f : l.Buscar("LineTo"))
                if (f->Desde.x == cx && f->Desde.y == cy)
                    EXPECT_FALSE(f->Args[0] > caja.Left && f->Args[0] < caja.Right && f->Args[1] > caja.Top &&
                                 f->Args[1] < caja.Bottom)
                        << "phasor end at " << f->Args[0] << "," << f->Args[1] << " under \"" << k->Texto << "\"";
        }
    }
}

// The page in a 600-pixel cell on a black-and-white device: the dial's curves told apart by their
// dashes (X solid, Y dashed, Z dash-dot, the zero circle dotted) and keyed so in the text block; the
// scale sentence breaks into two lines rather than running under the panel beside it, nothing is cut
// or overprinted, and the hodographs' frames stay white (a grey fill turns black there).
TEST_F(Magnetico, EnCeldaPequenaYEnBlancoYNegro) {
    Escribir360("NGK9803e.360", Texto360([](int i) { return Elipse(i, 30, 12); }));
    AsegurarAplicacionQt();
    auto img = CrearLienzoImagen(640, 640, 96);
    LienzoGrabadorCopia copia(*img);
    TDispositivo d = Pantalla(&copia);
    d.ModoColor = 1;
    const TDispositivo antes = DispositivoActual;
    DispositivoActual = d;
    ProcesarMagnetico("NGK", "15/03/1998", "e", d, 20, 20, 600, 600, 2);
    DispositivoActual = antes;
    ASSERT_TRUE(img->GuardarPNG(RutaA1252(carpetaSalida_ / "geomagnetic_magnetico_celda_byn.png")));
    EXPECT_TRUE(ComprobarTextosLegibles(copia, {20, 20, 620, 620}));
    // No grey on this device: the zero circle is the dotted one.
    EXPECT_NE(copia.BuscarTexto("0 nT en el círculo punteado,"_cp), nullptr);
    EXPECT_NE(copia.BuscarTexto("30.0 nT en el borde"), nullptr);
    int marcos = 0;
    for (const auto* r : copia.Buscar("Rectangle")) {
        ++marcos;
        EXPECT_EQ(r->Brush.Color & 0xFFFFFF, 0xFFFFFFu);
    }
    EXPECT_EQ(marcos, 3);
    // Each hodograph names its four hours, each once ("0h 12h" when two points fall together), and
    // every hour label lies wholly inside the frame it stands on (the one it overlaps most), clear of
    // the edges (an edge through "18h" read "10h"), on the frame's ground so that no curve or axis
    // strikes it. A label that reaches past its frame's left or top edge is one of them too, and one
    // put wholly outside leaves its frame an hour short.
    const std::vector<const LlamadaLienzo*> frames = copia.Buscar("Rectangle");
    std::vector<std::multiset<std::string>> horasDe(frames.size());
    for (const auto* t : copia.Buscar("TextOut")) {
        if (t->Texto.empty() || t->Texto.back() != 'h' || t->Texto.find_first_of("0123456789") != 0) continue;
        copia.Font = t->Font;
        const int x1 = t->Args[0], y1 = t->Args[1], x2 = x1 + copia.TextWidth(t->Texto),
                  y2 = y1 + copia.AlturaFuente(t->Font);
        std::size_t suyo = frames.size();
        long long mayor = 0;
        for (std::size_t k = 0; k < frames.size(); ++k) {
            const auto* r = frames[k];
            const long long comun = std::max(0LL, (long long)std::min(x2, r->Args[2]) - std::max(x1, r->Args[0])) *
                                    std::max(0LL, (long long)std::min(y2, r->Args[3]) - std::max(y1, r->Args[1]));
            if (comun > mayor) mayor = comun, suyo = k;
        }
        if (suyo == frames.size()) continue;  // the dial's hours, outside the hodographs
        const auto* r = frames[suyo];
        EXPECT_EQ(t->Fondo, ModoFondo::Opaco) << t->Texto;
        EXPECT_TRUE(x1 > r->Args[0] && x2 < r->Args[2] && y1 > r->Args[1] && y2 < r->Args[3])
            << "\"" << t->Texto << "\" at " << x1 << "," << y1 << " leaves its frame";
        std::size_t desde = 0;
        for (std::size_t hasta; desde <= t->Texto.size(); desde = hasta + 1) {
            hasta = std::min(t->Texto.find(' ', desde), t->Texto.size());
            horasDe[suyo].insert(t->Texto.substr(desde, hasta - desde));
        }
    }
    for (std::size_t k = 0; k < frames.size(); ++k)
        EXPECT_EQ(horasDe[k], (std::multiset<std::string>{"0h", "6h", "12h", "18h"})) << "frame " << k;
}

namespace {

// The runs of ink of a line drawn in pieces: the LineTo pieces whose two ends lie within 1.5 px of the
// circle of radius r round (cx, cy), pieces that continue one another joined; the length of each run.
std::vector<double> RachasEnCirculo(const LienzoGrabador& l, int cx, int cy, double r) {
    std::vector<double> rachas;
    TPunto fin{-1, -1};
    const auto en = [&](TPunto p) { return std::abs(std::hypot(p.x - cx, p.y - cy) - r) <= 1.5; };
    for (const auto& c : l.Llamadas) {
        if (c.Op != "LineTo") continue;
        const TPunto a = c.Desde, b{c.Args[0], c.Args[1]};
        if (!en(a) || !en(b)) continue;
        const double largo = std::hypot(b.x - a.x, b.y - a.y);
        if (!rachas.empty() && a.x == fin.x && a.y == fin.y) rachas.back() += largo;
        else rachas.push_back(largo);
        fin = b;
    }
    return rachas;
}

// X at the rim, Y at a quarter of the radius, Z between the zero circle and the rim: each curve a circle
// of its own.
std::array<double, 3> TresCirculos(int) { return {30, -30, 15}; }

}  // namespace

// In black and white every hue is black: the three curves and the zero circle must still be told
// apart. X is one solid line, Y dashes of one length, Z long and short dashes, the zero circle fine
// dots; the sentence under the dial names the dotted circle, not a grey one.
TEST_F(Magnetico, BlancoYNegroDistingueLasCurvasPorSuTrazo) {
    TAcumulado360 s;
    Escribir360("NGK9803e.360", Texto360(TresCirculos));
    ASSERT_TRUE(AgregarArchivo360(s, "NGK9803e.360"));
    std::array<double, 3> medias{};
    ASSERT_TRUE(PromediarAcumulado360(s, medias));
    TDispositivo d = Pantalla(&lienzo_);
    d.ModoColor = 1;
    DispositivoActual = d;
    LienzoGrabador l(400, 400, 96);
    DibujarPolarMagnetico(l, s, 0, 400, 0, 400);
    DispositivoActual.ModoColor = 0;
    const double R = 190;

    const auto lineas = l.Buscar("Polyline");
    ASSERT_EQ(lineas.size(), 1u) << "only X is one unbroken line";
    for (std::size_t k = 0; k + 1 < lineas[0]->Args.size(); k += 2)
        EXPECT_NEAR(std::hypot(lineas[0]->Args[k] - 200, lineas[0]->Args[k + 1] - 200), R, 1.0);

    const auto y = RachasEnCirculo(l, 200, 200, 0.25 * R);
    ASSERT_GE(y.size(), 15u);
    EXPECT_GE(*std::min_element(y.begin() + 1, y.end() - 1), 4.0);
    EXPECT_LE(*std::max_element(y.begin(), y.end()), 12.0);

    const auto z = RachasEnCirculo(l, 200, 200, 0.8125 * R);
    ASSERT_GE(z.size(), 30u);
    const auto largas = std::count_if(z.begin(), z.end(), [](double v) { return v >= 9; });
    const auto cortas = std::count_if(z.begin(), z.end(), [](double v) { return v <= 3; });
    EXPECT_GE(largas, 20);
    EXPECT_GE(cortas, 20);

    const auto cero = RachasEnCirculo(l, 200, 200, 0.625 * R);
    ASSERT_GE(cero.size(), 100u);
    EXPECT_LE(*std::max_element(cero.begin(), cero.end()), 3.0);

    EXPECT_NE(l.BuscarTexto("0 nT en el círculo punteado, 30.0 nT en el borde"_cp), nullptr);
    EXPECT_EQ(l.BuscarTexto("0 nT en el círculo gris, 30.0 nT en el borde"_cp), nullptr);
}

// The dial's key: the heading over the extremes and each component's line led by a sample of its
// curve, in the colour of that curve on the dial. Each colour names one component.
TEST_F(Magnetico, ClaveDelDialEnElColorDeCadaCurva) {
    Escribir360("NGK9803e.360", Texto360([](int i) { return Elipse(i, 30, 12); }));
    Procesar("NGK", "15/03/1998");
    const auto lineas = lienzo_.Buscar("Polyline");
    // The three key samples (two points each, in the text block) come before the dial's three curves.
    std::vector<const LlamadaLienzo*> muestras, curvas;
    for (const auto* c : lineas) (c->Args.size() == 4 ? muestras : curvas).push_back(c);
    ASSERT_EQ(muestras.size(), 3u);
    ASSERT_GE(curvas.size(), 3u);
    std::set<TColor> colores;
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(muestras[k]->Pen.Color, curvas[k]->Pen.Color) << "XYZ"[k];
        colores.insert(curvas[k]->Pen.Color);
        // The component's line stands to the right of its sample, on its row.
        const int ym = muestras[k]->Args[1];
        bool fila = false;
        for (const auto& c : lienzo_.Llamadas)
            fila |= c.Op == "TextOut" && !c.Texto.empty() && c.Texto[0] == "XYZ"[k] && c.Args[1] < ym &&
                    ym < c.Args[1] + lienzo_.AlturaFuente(c.Font) && c.Args[0] > muestras[k]->Args[2];
        EXPECT_TRUE(fila) << "XYZ"[k];
    }
    EXPECT_EQ(colores.size(), 3u);
    bool cabecera = false;
    for (const std::string& t : lienzo_.Textos()) cabecera |= t.find("mín."_cp) != std::string::npos && t.find("media") != std::string::npos;
    EXPECT_TRUE(cabecera);
    EXPECT_NE(lienzo_.BuscarTexto("N/S: ±X  E/W: ±Y  A/B: ±Z (A abajo)"_cp), nullptr);
}

// The phasor tables of a hodograph: a heading over each, the harmonics 1..6 and -1..-6 where the panel
// has room, each line on the frame's ground after every line of the panel (so the curve and the
// phasors cannot hide a minus sign), led by a sample of its phasor's colour.
TEST_F(Magnetico, TablasDeFasoresConCabeceraYSobreLasLineas) {
    TAcumulado360 s;
    Escribir360("NGK9803e.360", Texto360([](int i) { return Elipse(i, 30, 12); }));
    ASSERT_TRUE(AgregarArchivo360(s, "NGK9803e.360"));
    std::array<double, 3> medias{};
    ASSERT_TRUE(PromediarAcumulado360(s, medias));
    Pantalla(&lienzo_);
    LienzoGrabador l(400, 400, 96);
    l.Font.Nombre = "Courier New";
    l.Font.FijarSize(9);
    DibujarHodograma(l, s, 0, 400, 0, 400, 1, 0);
    std::size_t ultimaLinea = 0;
    for (std::size_t i = 0; i < l.Llamadas.size(); ++i)
        if (l.Llamadas[i].Op == "Polyline") ultimaLinea = i;
    int cabeceras = 0;
    std::set<int> armonicos;
    for (std::size_t i = 0; i < l.Llamadas.size(); ++i) {
        const auto& c = l.Llamadas[i];
        if (c.Op != "TextOut") continue;
        cabeceras += c.Texto == "k   nT   \xB0";
        int k = 0;
        double a = 0, f = 0;
        if (std::sscanf(c.Texto.c_str(), "%d %lf %lf", &k, &a, &f) != 3) continue;
        armonicos.insert(k);
        EXPECT_GT(i, ultimaLinea) << c.Texto;
        EXPECT_EQ(c.Fondo, ModoFondo::Opaco) << c.Texto;
        // Its colour sample drawn with it, at its left.
        ASSERT_LT(i + 2, l.Llamadas.size());
        EXPECT_EQ(l.Llamadas[i + 2].Op, "LineTo") << c.Texto;
        EXPECT_LT(l.Llamadas[i + 2].Args[0], c.Args[0]) << c.Texto;
    }
    EXPECT_EQ(cabeceras, 2);
    EXPECT_EQ(armonicos, (std::set<int>{-6, -5, -4, -3, -2, -1, 1, 2, 3, 4, 5, 6}));
}

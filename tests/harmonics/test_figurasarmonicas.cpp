#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"
#include "harmonics/curvasorbe.h"
#include "harmonics/dialesarmonicos.h"
#include "harmonics/familias.h"
#include "harmonics/figurasarmonicas.h"
#include "harmonics/figurasdial.h"
#include "harmonics/graficoscurvas.h"
#include "harmonics/laminas.h"
#include "harmonics/lobulosfases.h"
#include "platform/aleatorio.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "platform/servicios.h"
#include "tests/comun/textoslegibles.h"
#include "tests/comun/entorno.h"

namespace {

namespace fs = std::filesystem;

// A 96-dpi colour page on the recording canvas, scripted services, and the
// shared values the plates read, all put back afterwards.
struct FigurasArmonicas : ::testing::Test {
    TDispositivo antes = DispositivoActual;
    TEstadoDiales estado = EstadoDiales;
    TCajaFigura caja = CajaFigura;
    double armonico = ArmonicoActual, sub = Subarmonico, edad = EdadDirecciones;
    std::string colorOndas = ColorOndas;
    int paso = PasoRotulosEspectro, pasoNumeros = PasoNumerosEspectro, desfase = DesfaseRotulos;
    ServiciosGuionados servicios;
    Servicios* previos = nullptr;
    LienzoGrabador l{1200, 1000, 96};
    TDispositivo d{};
    void SetUp() override {
        d.Lienzo = &l;
        d.PuntosPulgadaX = d.PuntosPulgadaY = 96;
        d.ReferenciaX = d.ReferenciaY = 96;
        d.ModoColor = 2;
        d.Ancho = 1200;
        d.Alto = 1000;
        d.MargenIzquierdo = d.MargenDerecho = d.MargenSuperior = d.MargenInferior = 20;
        DispositivoActual = d;
        previos = InstalarServicios(&servicios);
        FijarSemilla(12345);
    }
    void TearDown() override {
        InstalarServicios(previos);
        DispositivoActual = antes;
        EstadoDiales = estado;
        CajaFigura = caja;
        ArmonicoActual = armonico;
        Subarmonico = sub;
        EdadDirecciones = edad;
        ColorOndas = colorOndas;
        PasoRotulosEspectro = paso;
        PasoNumerosEspectro = pasoNumeros;
        DesfaseRotulos = desfase;
    }
    // Filled ring sectors are drawn as polygons of pieces of 3 degrees; count
    // the polygons whose fill is the colour.
    int Relleno(TColor c) const {
        int n = 0;
        for (const auto* p : l.Buscar("Polygon"))
            if ((p->Brush.Color & 0xFFFFFF) == (c & 0xFFFFFF)) ++n;
        return n;
    }
};

// ---- Phase dials and the wheel ------------------------------------------------------------

TEST_F(FigurasArmonicas, DialDeFasesAnilloUnoYMultiplosAnidados) {
    // Ring 1 has one sector: the step 5 colours the whole ring.
    DibujarDialFases(l, "", 1, 5, 100, 0, 500, 500, 1, 1, 1);
    const auto uno = l.Buscar("Polygon");
    ASSERT_FALSE(uno.empty());
    // A whole turn in pieces of 3 degrees.
    EXPECT_GE(uno.size(), 119u);

    // Ring 7 of 7 sectors, step 7: the four multiples all fall on division 0,
    // nested, the first outermost.
    l.Limpiar();
    DibujarDialFases(l, "", 4, 7, 700, 0, 500, 500, 1, 7, 7);
    std::vector<TColor> colores;
    std::vector<int> exteriores;
    for (const auto* p : l.Buscar("Polygon")) {
        const TColor c = p->Brush.Color & 0xFFFFFF;
        if (colores.empty() || colores.back() != c) {
            colores.push_back(c);
            int r = 0;
            for (std::size_t k = 0; k + 1 < p->Args.size(); k += 2)
                r = std::max(r, static_cast<int>(std::lround(std::hypot(p->Args[k] - 500, p->Args[k + 1] - 500))));
            exteriores.push_back(r);
        }
    }
    ASSERT_EQ(colores.size(), 4u);
    EXPECT_TRUE(std::is_sorted(exteriores.rbegin(), exteriores.rend()));
    EXPECT_GT(exteriores[0], exteriores[3]);

    // Rings from 0, a last ring of 0 or a step 0 under "m": nothing.
    l.Limpiar();
    DibujarDialFases(l, "m", 1, 0, 100, 0, 500, 500, 1, 12, 1);
    DibujarDialFases(l, "d", 1, 3, 100, 0, 500, 500, 1, 0, 1);
    DibujarDialFases(l, "d", 1, 3, 100, 0, 500, 500, 1, 12, 0);
    EXPECT_TRUE(l.Llamadas.empty());
}

TEST_F(FigurasArmonicas, FaseConEquisNumeraLosMultiplos) {
    CajaFigura = {0, 0, 800, 800};
    DibujarFiguraArmonica(d, "xfase:3");
    // Rings 4..12 of 16..48 sectors; every multiple of 3 below the ring's count is numbered.
    std::multiset<int> numeros;
    for (const auto& t : l.Textos())
        if (t != "." && !t.empty() && std::all_of(t.begin(), t.end(), ::isdigit)) numeros.insert(std::stoi(t));
    int esperados = 0;
    for (int t = 4; t <= 12; ++t) esperados += (4 * t) / 3;
    EXPECT_EQ(static_cast<int>(numeros.size()), esperados);
    for (int v : numeros) EXPECT_EQ(v % 3, 0) << v;
    EXPECT_EQ(*numeros.rbegin(), 48);

    const TFiguraFase f = LeerFiguraFase("xfase:3");
    EXPECT_TRUE(f.Equis);
    EXPECT_EQ(f.Paso, 3);
    EXPECT_EQ(f.Primero, 4);
    EXPECT_EQ(f.Ultimo, 12);
}

TEST_F(FigurasArmonicas, CamposDeLaFiguraDeFase) {
    struct Caso {
        const char* id;
        int paso, primero, ultimo, a, b, c, dd;
    };
    for (const Caso k : {Caso{"fase", 4, 4, 12, 1, 1, 1, 1}, Caso{"fase:5:1:12", 5, 1, 12, 1, 1, 1, 1},
                         Caso{"fase:x:2.5::7:2:3:0:1", 4, 4, 12, 7, 2, 3, 0},
                         Caso{"fase:1:2:3:4:5:6:7:8:9", 1, 2, 3, 4, 5, 6, 7},
                         Caso{"fase:99999999999999", 1000000, 4, 12, 1, 1, 1, 1}}) {
        const TFiguraFase f = LeerFiguraFase(k.id);
        EXPECT_EQ(f.Paso, k.paso) << k.id;
        EXPECT_EQ(f.Primero, k.primero) << k.id;
        EXPECT_EQ(f.Ultimo, k.ultimo) << k.id;
        EXPECT_EQ(f.A, k.a) << k.id;
        EXPECT_EQ(f.B, k.b) << k.id;
        EXPECT_EQ(f.C, k.c) << k.id;
        EXPECT_EQ(f.D, k.dd) << k.id;
    }
    double radio = 0;
    int hueco = 0, banda = 0;
    ASSERT_TRUE(MedidasFiguraFase(LeerFiguraFase("fase"), 400, radio, hueco, banda));
    EXPECT_DOUBLE_EQ(radio, 100);  // 400 * 0.5 * 2 / 4
    EXPECT_EQ(hueco, 50);
    EXPECT_EQ(banda, 50);
    ASSERT_TRUE(MedidasFiguraFase(LeerFiguraFase("fase:4:4:12:1:1:2:0"), 400, radio, hueco, banda));
    EXPECT_DOUBLE_EQ(radio, 95);  // d = 0: 400 * 0.475 * 2 / 4
    EXPECT_FALSE(MedidasFiguraFase(LeerFiguraFase("fase:4:4:12:1:-1"), 400, radio, hueco, banda));
    EXPECT_FALSE(MedidasFiguraFase(LeerFiguraFase("fase:4:4:12:1:1:-2:0"), 400, radio, hueco, banda));
}

TEST_F(FigurasArmonicas, RuedaDeVeinticuatroAnillos) {
    DibujarRuedaDestino(l, 24, 500, 500, 400);
    // Ring 1 is a disc filled with hue 15, reaching round(0.667 c / 23.667).
    const TColor tono15 = ColorDeFondo(ColorHsb(15, 1, 1));
    const auto primero = l.Buscar("Polygon").front();
    EXPECT_EQ(primero->Brush.Color & 0xFFFFFF, tono15 & 0xFFFFFF);
    int r = 0;
    for (std::size_t k = 0; k + 1 < primero->Args.size(); k += 2)
        r = std::max(r, static_cast<int>(std::lround(std::hypot(primero->Args[k] - 500, primero->Args[k + 1] - 500))));
    EXPECT_NEAR(r, std::lround(0.667 * 400 / 23.667) - 1, 1);
    // 1 + 2 + ... + 24 radial lines plus one per ring.
    int radiales = 0;
    for (const auto* c : l.Buscar("LineTo"))
        if (c->Pen.Ancho == 2) ++radiales;
    EXPECT_GE(radiales, 300 + 24);
}

// ---- Orb lobes ------------------------------------------------------------------------------

TEST_F(FigurasArmonicas, LobuloCentralOmitido) {
    std::vector<float> pesos(13);
    for (int j = 0; j <= 12; ++j) pesos[j] = (12.0f - j) / 12;
    auto Curvas = [&](const std::set<int>& omitidos) {
        l.Limpiar();
        DibujarLobulosOrbe(l, "V&T", "Orb=12", 900, 165, 300, 500, 600, 12, pesos, omitidos, 0.2, 15, 5);
        std::vector<int> centros;
        for (const auto* p : l.Buscar("Polyline")) centros.push_back(p->Args[2 * 12]);  // the peak, i = 0
        return centros;
    };
    // Lobe unit 100: centres at 600 + 200 o for o = -2..2.
    EXPECT_EQ(Curvas({}), (std::vector<int>{200, 400, 600, 800, 1000}));
    EXPECT_EQ(Curvas({3}), (std::vector<int>{200, 400, 800, 1000}));
    // The empty slot says why it is empty, centred where the lobe would be.
    const auto* nota = l.BuscarTexto("conjunci\xF3n");
    ASSERT_NE(nota, nullptr);
    l.Font = nota->Font;
    EXPECT_NEAR(nota->Args[0] + l.TextWidth(nota->Texto) / 2.0, 600, 2);
    EXPECT_NE(l.BuscarTexto("omitida"), nullptr);
    Curvas({});
    EXPECT_EQ(l.BuscarTexto("omitida"), nullptr);

    // The small glyphs either side of a sign boundary stand clear of each other
    // and of the boundary line (each glyph is stamped nine times, so only
    // different glyphs are compared), also where the rulers are narrow.
    l.Limpiar();
    DibujarLobulosOrbe(l, "V&T", "Orb=12", 900, 165, 300, 120, 600, 12, pesos, {}, 0.2, 15, 5);
    std::vector<const LlamadaLienzo*> glifos;
    for (const auto* t : l.Buscar("TextOut"))
        if (t->Font.Nombre == "Wingdings") glifos.push_back(t);
    ASSERT_GT(glifos.size(), 20u);
    auto Caja = [&](const LlamadaLienzo* t) {
        l.Font = t->Font;
        return TRect{t->Args[0], t->Args[1], t->Args[0] + l.TextWidth(t->Texto), t->Args[1] + l.TextHeight(t->Texto)};
    };
    for (const auto* a : glifos)
        for (const auto* b : glifos) {
            if (a->Texto == b->Texto) continue;
            const TRect p = Caja(a), q = Caja(b);
            EXPECT_FALSE(p.Left < q.Right && q.Left < p.Right && p.Top < q.Bottom && q.Top < p.Bottom)
                << a->Texto << " " << b->Texto << " at " << a->Args[0] << "," << b->Args[0];
        }
}

// ---- Families and theosophical sums ----------------------------------------------------------

TEST_F(FigurasArmonicas, SumasDeFamilias) {
    // Every harmonic a multiple of 1: the sums fall from column 1 to 12.
    const TSumasFamilias s = SumasFamilias(12, 1, 12, 1.0 / 13);
    EXPECT_EQ(s.Mejor, 1);
    for (int i = 1; i < 12; ++i) EXPECT_GT(s.Suma[i], s.Suma[i + 1]) << i;
    // Multiples of 5 only: columns 5 and 10 (and 12 - 2 = 10, ...) collect strength by residue.
    const TSumasFamilias c = SumasFamilias(12, 5, 12, 1.0 / 13);
    EXPECT_EQ(c.Mejor, 5);
    for (int i = 1; i <= 12; ++i) EXPECT_GT(c.Suma[i], 0) << i;  // 5 generates every residue mod 12
    EXPECT_DOUBLE_EQ(FuerzaGaussiana(1, 1.0 / 13), 2.5065 / 13 * std::exp(-4.934125 / 169));
    EXPECT_EQ(FuerzaGaussiana(1000, 1.0 / 13), 0.0);
    EXPECT_DOUBLE_EQ(FraccionOrbeFamilias(10), 10.0 / 360);
    EXPECT_DOUBLE_EQ(FraccionOrbeFamilias(0), 1.0 / 13);
}

// The families table reads: every drawn row and the sums row are named,
// each number stands white inside its red square or, where the square is
// narrower or light (black-and-white output), in black; a key under the
// column numbers says what cells, squares and sums are.
TEST_F(FigurasArmonicas, TablaDeFamiliasSeLee) {
    // Modes 2 and 0 draw in colour, 1 in black and white: no red there, and the key says none.
    for (int modo : {2, 0, 1}) {
        SCOPED_TRACE(modo);
        l.Limpiar();
        d.ModoColor = modo;
        DispositivoActual = d;
        DibujarFamilias(l, 12, 5, 12, "", 0, 900, 460, 20, 20);
        for (const char* t : {"0", "12", "132", "suma"}) EXPECT_NE(l.BuscarTexto(t), nullptr) << t;
        std::string todo;
        for (const std::string& t : l.Textos()) todo += t + " ";
        for (const char* t : {"Celda: el arm\xF3nico k", "y cifra: fuerza", "en % de la mayor"})
            EXPECT_NE(todo.find(t), std::string::npos) << t;
        EXPECT_EQ(todo.find("Cuadro rojo") != std::string::npos, modo != 1);
        // Each number against the square drawn just before it: a number wider than its square stands on
        // white, so that the square's sides do not strike its digits.
        const LlamadaLienzo* cuadro = nullptr;
        int estrechos = 0;
        for (const LlamadaLienzo& c : l.Llamadas) {
            if (c.Op == "Rectangle" && c.Pen.Ancho == 1) cuadro = &c;
            const std::string cifra = Recortar(c.Texto);
            if (c.Op != "TextOut" || !cuadro || cifra.empty() || cifra.find_first_not_of("0123456789") != std::string::npos)
                continue;
            l.Font = c.Font;
            // Only the square's own number, centred on it (not a row's or column's name).
            const int xc = c.Args[0] + l.TextWidth(c.Texto) / 2, yc = c.Args[1] + l.TextHeight(c.Texto) / 2;
            const bool suyo = std::abs(xc - (cuadro->Args[0] + cuadro->Args[2]) / 2) <= 1 &&
                              std::abs(yc - (cuadro->Args[1] + cuadro->Args[3]) / 2) <= 1;
            if (suyo && l.TextWidth(" " + cifra + " ") >= cuadro->Args[2] - cuadro->Args[0]) {
                // Its white backing spans the square's sides.
                ++estrechos;
                EXPECT_EQ(c.Fondo, ModoFondo::Opaco) << cifra;
                EXPECT_EQ(c.Brush.Color & 0xFFFFFF, 0xFFFFFFu) << cifra;
                EXPECT_LE(c.Args[0], cuadro->Args[0]) << cifra;
                EXPECT_GE(c.Args[0] + l.TextWidth(c.Texto), cuadro->Args[2] - 1) << cifra;
            }
            const bool blanco = (c.Font.Color & 0xFFFFFF) == 0xFFFFFF;
            if (!blanco) continue;
            EXPECT_LE(cuadro->Args[0], c.Args[0]) << c.Texto;
            EXPECT_GE(cuadro->Args[2], c.Args[0] + l.TextWidth(c.Texto)) << c.Texto;
            EXPECT_NE(cuadro->Brush.Color & 0xFFFFFF, 0xFFFFFFu) << c.Texto;  // never white on white
        }
        EXPECT_GT(estrechos, 0);
        EXPECT_TRUE(ComprobarTextosLegibles(l, {20, 20, 480, 920}, {.AlturaMinima = 9}));
    }
}

TEST_F(FigurasArmonicas, TablaDeFamilias) {
    struct Caso {
        int H;
        double edad;
        const char* orbe;
        std::set<int> conCuadro;  // cells k of the first row that hold a square
    };
    for (const Caso& c : {Caso{1, 0, "Orbe 27.692", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                          Caso{5, 0, "Orbe 27.692", {5, 10}}, Caso{1, 10, "Orbe 10.000", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}}) {
        l.Limpiar();
        DibujarFamilias(l, 12, c.H, 12, "", c.edad, 440, 440, 0, 0);
        const auto textos = l.Textos();
        ASSERT_FALSE(textos.empty());
        EXPECT_NE(textos.front().find(c.orbe), std::string::npos) << textos.front();
        EXPECT_EQ(textos.front().rfind("CZA 12  H " + std::to_string(c.H), 0), 0u) << textos.front();
        // Everything inside the box.
        for (const auto* r : l.Buscar("Rectangle")) {
            EXPECT_GE(r->Args[0], 0);
            EXPECT_LE(r->Args[2], 440);
            EXPECT_LE(r->Args[3], 440);
        }
        int rojos = 0;
        for (const auto* r : l.Buscar("Rectangle"))
            if ((r->Brush.Color & 0xFFFFFF) == (ColorDeFondo(ColorHsb(0, 1, 1)) & 0xFFFFFF)) ++rojos;
        if (c.H == 5) {
            EXPECT_EQ(rojos, 12 * 12 / 5 + 12);  // 28 cells in 12 rows, and 12 column sums
        }
        if (c.H == 1 && c.edad == 0) {
            // The sums row reads 100 in column 1.
            EXPECT_TRUE(std::any_of(textos.begin(), textos.end(), [](const std::string& t) { return Recortar(t) == "100"; }));
        }
    }
    // Rows from the harmonic colour text; nonsense takes the default; N 0 draws nothing.
    l.Limpiar();
    DibujarFamilias(l, 0, 1, 12, "", 0, 440, 440, 0, 0);
    DibujarFamilias(l, 12, 0, 12, "", 0, 440, 440, 0, 0);
    DibujarFamilias(l, 12, 1, 12, "-3", 0, 440, 440, 0, 0);
    EXPECT_TRUE(l.Llamadas.empty());
}

TEST_F(FigurasArmonicas, SumasTeosoficas) {
    struct Caso {
        int n;
        std::vector<std::string> rotulos;
    };
    for (const Caso& c : {Caso{7, {" 1+6", " 2+5", " 3+4"}}, Caso{8, {" 1+7", " 2+6", " 3+5", " 4+4"}},
                          Caso{3, {" 1+2"}}, Caso{1, {}}}) {
        l.Limpiar();
        DibujarSumasTeosoficas(l, c.n, 20, 1100, 900, 20);
        std::vector<std::string> rotulos;
        for (const auto& t : l.Textos())
            if (t.find('+') != std::string::npos) rotulos.push_back(t);
        EXPECT_EQ(rotulos, c.rotulos) << c.n;
        if (c.rotulos.empty()) continue;
        // A key names the three waves by their colours; the row labels read on a page (at least 14 px).
        for (const char* clave : {"arm\xF3nico a", "arm\xF3nico b", "arm\xF3nico n (altura 1/3)"})
            EXPECT_NE(l.BuscarTexto(clave), nullptr) << clave;
        EXPECT_GE(l.AlturaFuente(l.BuscarTexto(c.rotulos[0])->Font), 14);
        EXPECT_TRUE(ComprobarTextosLegibles(l, {20, 20, 1120, 920}));
    }
    // A huge denominator is drawn with a bounded number of rows and marks.
    l.Limpiar();
    DibujarSumasTeosoficas(l, 1000000, 20, 1100, 900, 20);
    EXPECT_EQ(l.Contar("Polyline"), 3 * MaxFilasTeosoficas);
    EXPECT_LE(l.Contar("TextOut"), MaxFilasTeosoficas * (MaxMarcasTeosoficas + 1) + 4);  // and the key's four
}

// ---- The fraction and the listing -------------------------------------------------------------

TEST_F(FigurasArmonicas, FraccionLeida) {
    struct Caso {
        const char* texto;
        int num, den;
    };
    for (const Caso c : {Caso{"2/7", 2, 7}, Caso{"27", 3, 7}, Caso{"/7", 3, 7}, Caso{"x/y", 1, 7},
                         Caso{" 5 / 12 ", 5, 12}, Caso{"1/0", 1, 0}, Caso{"123456789012/5", 3, 7},
                         Caso{"1/23456789012345", 1, 1000000}, Caso{"", 3, 7}}) {
        int n = 0, m = 0;
        LeerFraccionArmonica(c.texto, n, m);
        EXPECT_EQ(n, c.num) << c.texto;
        EXPECT_EQ(m, c.den) << c.texto;
    }
}

TEST_F(FigurasArmonicas, EspectroDeUnaFraccionPedida) {
    struct Caso {
        const char* respuesta;
        const char* titulo;
    };
    for (const Caso c : {Caso{"2/7", "2/7   Espectro"}, Caso{"27", "3/7   Espectro"}, Caso{"/9", "3/7   Espectro"}}) {
        l.Limpiar();
        servicios.RespuestasTexto.push_back(c.respuesta);
        DibujarFiguraArmonica(d, "aspect");
        const auto t = l.Textos();
        EXPECT_TRUE(std::any_of(t.begin(), t.end(), [&](const std::string& s) { return s.rfind(c.titulo, 0) == 0; }))
            << c.respuesta;
    }
    // A denominator of 0 draws no spectrum.
    l.Limpiar();
    servicios.RespuestasTexto.push_back("1/0");
    DibujarFiguraArmonica(d, "aspect");
    EXPECT_EQ(l.Contar("LineTo"), 0);
}

TEST_F(FigurasArmonicas, ListadoS97) {
    CurvasModelo m;
    PrepararCurvasModelo(m);
    const auto lineas = LineasTablaS97(m);
    ASSERT_EQ(lineas.size(), 36u);
    EXPECT_EQ(lineas[34], "....");
    EXPECT_EQ(lineas[35].substr(0, 4), " 80;");
    EXPECT_EQ(lineas[0].substr(0, 4), "  0;");
    // k = 0: the resultant of ten vectors at harmonic 0 is 10.
    EXPECT_EQ(lineas[0].substr(4, 11), "    10.000;");
    // Multiples of 5 carry the fifth-harmonic columns, the others three empty fields.
    for (int k = 0; k <= 33; ++k) {
        const std::string& s = lineas[k];
        EXPECT_EQ(std::count(s.begin(), s.end(), ';'), 8) << s;
        EXPECT_EQ(s.ends_with(";;;"), k % 5 != 0) << s;
    }
    EXPECT_EQ(lineas[1].size(), 3u + 1 + 10 + 1 + 8 + 1 + 11 + 1 + 8 + 1 + 8 + 3);
}

TEST_F(FigurasArmonicas, ListadoS97EscritoOAvisado) {
    const entorno::CarpetaPropia propia;
    const fs::path carpeta = propia.Ruta();
    DibujarFiguraArmonica(d, "S97TAB");
    std::string texto;
    EXPECT_TRUE(LeerArchivo(carpeta / "s97tab.txt", texto));
    EXPECT_EQ(DividirLineas(texto).size(), 36u);
    EXPECT_TRUE(servicios.Registro.empty());
    // A working folder that cannot take the file: the user is told, the page is kept.
    fs::create_directories(carpeta / "s97tab.txt.dir");
    fs::remove(carpeta / "s97tab.txt");
    fs::create_directories(carpeta / "s97tab.txt");
    l.Limpiar();
    EXPECT_NO_THROW(DibujarFiguraArmonica(d, "S97TAB"));
    ASSERT_EQ(servicios.Registro.size(), 1u);
    EXPECT_NE(servicios.Registro[0].find("s97tab.txt"), std::string::npos);
    EXPECT_EQ(l.Contar("Rectangle"), 0);  // and nothing drawn
}

TEST_F(FigurasArmonicas, OndaTriangularRotulaSoloImpares) {
    DibujarFiguraArmonica(d, "F11");
    const auto t = l.Textos();
    auto Hay = [&](const char* s) { return std::find(t.begin(), t.end(), s) != t.end(); };
    for (const char* impar : {"1", "3", "5", "7", "9", "11", "13", "15"}) EXPECT_TRUE(Hay(impar)) << impar;
    for (const char* par : {"2", "4", "6", "8", "10", "12", "14"}) EXPECT_FALSE(Hay(par)) << par;
    EXPECT_TRUE(Hay("Triangular Wave"));
}

// An unknown id draws nothing: no mark and no white square in the page's
// corner, where the page's header lines stand.
TEST_F(FigurasArmonicas, IdDesconocidoNoDibujaNada) {
    DibujarFiguraArmonica(d, "F12");
    EXPECT_TRUE(l.Llamadas.empty()) << l.Volcado();
}

// ---- Chart shapes, partile scale, nonagon, orb picture ------------------------------------------

TEST_F(FigurasArmonicas, MuestrasDeFiguras) {
    auto Grupos = [](const TMuestraFigura& x, double ancho) {
        std::set<int> g;
        for (double v : x) g.insert(static_cast<int>(std::floor(v / ancho)));
        return g;
    };
    for (int vez = 0; vez < 20; ++vez) {
        TMuestraFigura x{};
        GenerarFiguraAleatoria(8, x);
        EXPECT_EQ(Grupos(x, 120), (std::set<int>{0, 1, 2}));
        for (double v : x) EXPECT_LT(std::fmod(v, 120.0), 55.0);
        GenerarFiguraAleatoria(7, x);
        for (double v : x) EXPECT_LT(std::fmod(v, 180.0), 90.0);
        for (int tipo : {2, 3, 4}) {
            GenerarFiguraAleatoria(tipo, x);
            const double total = tipo == 2 ? 240 : tipo == 3 ? 180 : 120;
            EXPECT_GE(x[9] - x[0], total - 5) << tipo;
            EXPECT_LE(x[9] - x[0], total + 5) << tipo;
            for (int k = 1; k < 10; ++k) EXPECT_GE(x[k], x[k - 1]);
        }
        GenerarFiguraAleatoria(6, x);
        EXPECT_GE(x[0], 270);
        EXPECT_EQ(x[1], 0);
        EXPECT_NEAR(x[9], 180, 5);
    }
    TMuestraFigura sin{};
    sin.fill(7);
    GenerarFiguraAleatoria(5, sin);
    EXPECT_EQ(sin[3], 7);

    // A strip seven times as wide as high: one row of seven cells.
    DibujarMuestrasFiguras(l, 0, 0, 1400, 200);
    EXPECT_EQ(l.Contar("Ellipse"), 7);
    DibujarMuestrasFiguras(l, 0, 0, 3, 200);  // too narrow for seven cells: nothing more
    EXPECT_EQ(l.Contar("Ellipse"), 7);
}

TEST_F(FigurasArmonicas, EscalaPartil) {
    DibujarPartil(l, 2, 0, 0, 800, 1200);
    std::vector<std::string> numeros;
    for (const auto& t : l.Textos()) numeros.push_back(t);
    for (const char* e : {"-20", "-10", "0", "10", "20", "160", "170", "180", "190", "200", "partil"})
        EXPECT_NE(std::find(numeros.begin(), numeros.end(), e), numeros.end()) << e;
    EXPECT_EQ(std::find(numeros.begin(), numeros.end(), "-30"), numeros.end());
    // Lines from the centre (400, 800 + t/2) at 0 and 180 degrees (and 360 = 0).
    int desdeCentro = 0;
    for (const auto* c : l.Buscar("LineTo"))
        if (c->Desde.x == 400 && std::abs(c->Desde.y - 800) < 20 && c->Args[1] == c->Desde.y) ++desdeCentro;
    EXPECT_EQ(desdeCentro, 3);
    // Two lobes: the lobe line reaches furthest at 0 and 180 degrees, nearest at 90 and 270.
    const auto lobulos = l.Buscar("Polyline").back();
    ASSERT_EQ(lobulos->Args.size(), 2u * 361);
    auto Radio = [&](int grado) {
        const auto* c0 = l.Buscar("LineTo").back();  // the last line from the centre
        return std::hypot(lobulos->Args[2 * grado] - c0->Desde.x, lobulos->Args[2 * grado + 1] - c0->Desde.y);
    };
    for (int g : {0, 180}) {
        EXPECT_GT(Radio(g), Radio(90) * 1.15) << g;
        EXPECT_GT(Radio(g), Radio(270) * 1.15) << g;
    }
    EXPECT_NEAR(Radio(0), Radio(180), 1.5);
    // Harmonics outside 1..6 draw nothing.
    l.Limpiar();
    DibujarPartil(l, 0, 0, 0, 800, 1200);
    DibujarPartil(l, 7, 0, 0, 800, 1200);
    EXPECT_TRUE(l.Llamadas.empty());
}

TEST_F(FigurasArmonicas, OrbeArmonicoTresD) {
    DibujarOrbeArmonico3D(l, 0, 0, 1000, 1000);
    // Per orb 15 bars, each a white line and a coloured one.
    int blancas = 0;
    for (const auto* c : l.Buscar("LineTo"))
        if ((c->Pen.Color & 0xFFFFFF) == 0xFFFFFF && c->Pen.Ancho == DecimasMmAPixeles(18)) ++blancas;
    EXPECT_EQ(blancas, 6 * 15);
    const auto textos = l.Textos();
    EXPECT_EQ(std::count(textos.begin(), textos.end(), "15"), 1);
    EXPECT_NE(std::find(textos.begin(), textos.end(), "0.5"), textos.end());
}

TEST_F(FigurasArmonicas, Eneagono) {
    DibujarEneagono(l, 0, 0, 1000, 900);
    // Nine blue segments and three triangles of three sides.
    EXPECT_EQ(l.Contar("Polygon"), 9 + 9);
    // Twelve sign discs on the degree ring.
    EXPECT_EQ(l.Contar("Ellipse"), 12);
    const auto textos = l.Textos();
    EXPECT_NE(std::find(textos.begin(), textos.end(), "360"), textos.end());
}

// ---- One picture of every figure -------------------------------------------------------------

// Without "tmr/tamrel6.adn" the aspect-intensity figures draw the default
// model's curve and say so inside their box, as large as their own letters.
TEST_F(FigurasArmonicas, SinArchivoDeAspectosLaNotaVaDentroYSeLee) {
    const entorno::CarpetaPropia carpeta;  // an empty working folder: no aspect file
    for (const char* id : {"F9a", "F9b"}) {
        SCOPED_TRACE(id);
        l.Limpiar();
        DibujarFiguraArmonica(d, id);
        const LlamadaLienzo* nota = nullptr;
        for (const auto* t : l.Buscar("TextOut"))
            if (t->Texto == MensajeSinDefinicionAspectos()) nota = t;
        ASSERT_NE(nota, nullptr);
        EXPECT_GE(l.AlturaFuente(nota->Font), 16);  // 12 points at 96 dots per inch
        const int x = nota->Args[0], y = nota->Args[1];
        l.Font = nota->Font;
        const int w = l.TextWidth(nota->Texto);
        EXPECT_GE(x, d.MargenIzquierdo);
        EXPECT_LE(x + w, d.Ancho - d.MargenDerecho);
        EXPECT_GT(y, d.MargenSuperior);
        // Centred in the box.
        EXPECT_NEAR(x + w / 2.0, d.MargenIzquierdo + (d.Ancho - 40) / 2.0, 2);
    }
}

// A bold sign (F3's lobes) is one glyph stamped nine times a pixel apart:
// the checker sees it as the one glyph it reads as, so an overlap of two
// different texts still shows.
std::unique_ptr<LienzoGrabadorCopia> UnaEstampaPorSigno(const LienzoGrabadorCopia& g, Lienzo& real) {
    auto r = std::make_unique<LienzoGrabadorCopia>(real);
    for (std::size_t i = 0; i < g.Llamadas.size(); ++i) {
        const LlamadaLienzo& c = g.Llamadas[i];
        if (c.Op == "TextOut" && !r->Llamadas.empty()) {
            const LlamadaLienzo& antes = r->Llamadas.back();
            if (antes.Op == "TextOut" && antes.Texto == c.Texto && std::abs(antes.Args[0] - c.Args[0]) <= 2 &&
                std::abs(antes.Args[1] - c.Args[1]) <= 2)
                continue;
        }
        if (g.Medidas.count(i)) r->Medidas[r->Llamadas.size()] = g.Medidas.at(i);
        r->Llamadas.push_back(c);
    }
    return r;
}

// Plates that drew marks with no word of what they show now say it: the
// phase dials (title, rings named, what the colours and numbers are), the
// cobweb of x -> 3x mod 1 (title, axes, colour key), the chart-shape
// samples (what each column is), all inside the page.
TEST_F(FigurasArmonicas, LaminasRotuladas) {
    struct Caso {
        const char* palabra;
        const char* id;
        std::vector<std::string> textos;
        int alturaMinima = 0;  // smallest font height its texts may have
    };
    const Caso casos[] = {
        {"correlat", "fase:5:1:12",
         {"Fase de 5/t en los anillos t = 1 a 12", "anillo 12", "anillo 1",
          "Anillo t en t sectores; coloreado el sector de 5 m\xF3" "dulo t"}},
        {"correlat", "xfase:3", {"M\xFAltiplos de 3 en los anillos 4 a 12", "anillo 12", "anillo 4"}},
        {"diales", "orbiter",
         {"\xD3rbita de x(n+1) = 3 x(n) mod 1: 180 pasos", "x(n)", "x(n+1)", "0.50", "1.00",
          "Color: paso n (el tono da la vuelta cada 90 pasos)"}},
        {"correlat", "quilbet", {"Tipo 1", "Tipo 8", "dentro de 120\xB0", "tres grupos a 120\xB0"}},
        // The ring dials say what they are: the step of each dial and a key of its four colours.
        {"correlat", "Fases",
         {"Fases de los m\xFAltiplos de un paso q en los anillos t = 1 a 12", "paso q = 7", "paso q = 12", "k = 1",
          "k = 4"}},
        {"correlat", "Fate",
         {"Rueda de 24 anillos: el anillo k en k sectores iguales, desde la izquierda en sentido antihorario"}},
        // Rings thick enough for a legible number in every coloured sector and its ring's count.
        {"correlat", "fase:5:1:12:1:4:1:0", {"Fase de 5/t en los anillos t = 1 a 12", "5", "12"}, 9},
        {"correlat", "xfase:3:4:12:1:4:1:0", {"M\xFAltiplos de 3 en los anillos 4 a 12", "48", "45"}, 9},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        l.Limpiar();
        CajaFigura = {20, 20, 1160, 960};
        if (std::string(c.palabra) == "correlat")
            DibujarFiguraArmonica(d, c.id);
        else
            DibujarFiguraDial(d, c.id);
        for (const std::string& t : c.textos) EXPECT_NE(l.BuscarTexto(t), nullptr) << t;
        EXPECT_TRUE(ComprobarTextosLegibles(l, {0, 0, 1200, 1000}, {.AlturaMinima = c.alturaMinima}));
    }
}

// Figure 97 with harmonic 3 on a page whose fonts scale down (a reference
// resolution above the page's) and that has no margin: the value numbers keep
// their signs inside the page, the scale is named, and the two waves are
// told apart by colour and named with their formula in a key.
TEST_F(FigurasArmonicas, OndasCosenoConValoresYClave) {
    d.ReferenciaX = d.ReferenciaY = 300;
    d.Ancho = d.Alto = 1000;
    d.MargenIzquierdo = d.MargenDerecho = d.MargenSuperior = d.MargenInferior = 0;
    l.FijarTamano(1000, 1000);
    DispositivoActual = d;
    DibujarFiguraDial(d, "S97I1^3");
    for (const char* t : {"-1.00 ", " 1.00 ", "-0.40 ", "valor"}) {
        const auto* texto = l.BuscarTexto(t);
        ASSERT_NE(texto, nullptr) << t;
        EXPECT_GE(texto->Args[0], 0) << t;
    }
    EXPECT_NE(l.BuscarTexto("arm\xF3nico 1: cos(x - 245.37\xBA)"), nullptr);
    EXPECT_NE(l.BuscarTexto("arm\xF3nico 3: cos(3\xB7x - 16.11\xBA)"), nullptr);
    const auto ondas = l.Buscar("Polyline");
    ASSERT_EQ(ondas.size(), 2u);
    EXPECT_NE(ondas[0]->Pen.Color, ondas[1]->Pen.Color);
    EXPECT_TRUE(ComprobarTextosLegibles(l, {0, 0, 1000, 1000}, {.AlturaMinima = 9}));
}

// "trevane1": the three curves stay on their paper (the sum's crest passes
// 5.0), the paper carries its values and angles, and a key names each curve
// in its colour.
TEST_F(FigurasArmonicas, OndasSenoEnSuPapelConClave) {
    DibujarFiguraDial(d, "trevane1");
    int arribaPapel = 1000;
    for (const auto* c : l.Buscar("LineTo")) arribaPapel = std::min(arribaPapel, c->Args[1]);
    const auto curvas = l.Buscar("Polyline");
    ASSERT_EQ(curvas.size(), 3u);
    for (const auto* c : curvas)
        for (std::size_t k = 1; k < c->Args.size(); k += 2) ASSERT_GE(c->Args[k], arribaPapel);
    for (const char* t : {"-1", "0", "5", "0\xBA", "360\xBA"}) EXPECT_NE(l.BuscarTexto(t), nullptr) << t;
    for (std::size_t k = 0; k < 3; ++k) {
        const char* clave[] = {"a\xB7sen\xB2(x), a = 4.83", "sen(2x)", "su suma (trazo grueso)"};
        const auto* t = l.BuscarTexto(clave[k]);
        ASSERT_NE(t, nullptr) << clave[k];
        EXPECT_EQ(t->Font.Color, curvas[k]->Pen.Color) << clave[k];
    }
    EXPECT_TRUE(ComprobarTextosLegibles(l, {0, 0, 1200, 1000}, {.AlturaMinima = 9}));
}

// The two dials of "H4" fill a tall page instead of standing small at its top.
TEST_F(FigurasArmonicas, DosDialesLlenanLaPagina) {
    d.Alto = 1300;
    d.Ancho = 900;
    l.FijarTamano(900, 1300);
    DibujarFiguraDial(d, "H4");
    int mayor = 0, abajo = 0;
    for (const auto* e : l.Buscar("Ellipse")) {
        mayor = std::max(mayor, e->Args[2] - e->Args[0]);
        abajo = std::max(abajo, e->Args[3]);
    }
    EXPECT_GT(mayor, 450);
    EXPECT_GT(abajo, 900);
    EXPECT_TRUE(ComprobarTextosLegibles(l, {0, 0, 900, 1300}));
}

// Every plate of "correlat" and "diales" on its own page (correlat_<id>.png, diales_<id>.png), at harmonic 5 and sub-harmonic 12.
TEST_F(FigurasArmonicas, UnaImagenPorFigura) {
    AsegurarAplicacionQt();
    const fs::path carpeta = CarpetaEjecutable().parent_path().parent_path() / "figuras_armonicas";
    fs::create_directories(carpeta);
    const fs::path antes = fs::current_path();
    fs::current_path(carpeta);
    struct Caso {
        const char* palabra;  // "correlat" or "diales"
        const char* id;
        int ancho, alto;
        const char* archivo = nullptr;  // the picture's name when not made of the id
    };
    const Caso casos[] = {
        {"correlat", "F3", 1000, 1300},       {"correlat", "F4", 1000, 1300},      {"correlat", "S97II2", 1000, 1300},
        {"correlat", "F5", 1000, 1300},       {"correlat", "F7", 1000, 1000},      {"correlat", "F9a", 1000, 1000},
        {"correlat", "F9b", 1200, 800},       {"correlat", "F6", 1200, 800},       {"correlat", "F11", 1000, 800},
        // The phase dials with a small centre and a wide band (proportions 1:4:1:0), rings
        // thick enough for their numbers, room left round them for the texts; the pictures keep
        // the names of the plain ids.
        {"correlat", "Fases", 900, 1300},     {"correlat", "fase:5:1:12:1:4:1:0", 900, 900, "correlat_fase_5_1_12.png"},
        {"correlat", "xfase:3:4:12:1:4:1:0", 900, 900, "correlat_xfase_3.png"},
        {"correlat", "Fate", 900, 900},      {"correlat", "Families", 900, 900},
        {"correlat", "aspect", 1200, 800},    {"correlat", "theosoph", 1200, 900}, {"correlat", "quilbet", 1400, 800},
        {"correlat", "tridi", 1000, 1000},    {"correlat", "nonagon", 1000, 1000}, {"correlat", "suite3", 800, 1200},
        {"diales", "cuatro", 900, 1300},      {"diales", "H4", 900, 1300},         {"diales", "estrella", 900, 900},
        {"diales", "dominios", 900, 900},     {"diales", "cosmobio5", 1000, 1000}, {"diales", "cosmobio4", 1000, 1000},
        {"diales", "cosmobio3", 1000, 1000},  {"diales", "auxiliar", 900, 900},    {"diales", "S97I2b", 1000, 1000},
        {"diales", "S97I1", 1200, 900},       {"diales", "S97I1^3", 1200, 900},    {"diales", "S97I2a", 1200, 900},
        {"diales", "S97I2a^v", 1200, 900},    {"diales", "S97I2c", 1200, 900},     {"diales", "ondina", 1200, 900},
        {"diales", "orbiter", 1000, 1000},    {"diales", "bosones", 900, 900},     {"diales", "fermiones", 900, 900},
        {"diales", "cometa", 900, 600},       {"diales", "trevane1", 1200, 900},
    };
    ArmonicoActual = 5;
    Subarmonico = 12;
    for (const Caso& c : casos) {
        auto im = CrearLienzoImagen(c.ancho, c.alto, 96);
        ASSERT_NE(im, nullptr);
        LienzoGrabadorCopia copia(*im);
        TDispositivo p = d;
        p.Lienzo = &copia;
        p.Ancho = c.ancho;
        p.Alto = c.alto;
        p.MargenIzquierdo = p.MargenDerecho = p.MargenSuperior = p.MargenInferior = 30;
        CajaFigura = {30, 30, c.ancho - 60, c.alto - 60};
        servicios.RespuestasTexto.push_back("2/7");
        if (std::string(c.palabra) == "correlat")
            DibujarFiguraArmonica(p, c.id);
        else
            DibujarFiguraDial(p, c.id);
        std::string nombre = c.archivo ? c.archivo : std::string(c.palabra) + "_" + c.id + ".png";
        std::replace(nombre.begin(), nombre.end(), ':', '_');
        std::replace(nombre.begin(), nombre.end(), '^', '_');
        EXPECT_TRUE(ComprobarTextosLegibles(*UnaEstampaPorSigno(copia, *im), {0, 0, c.ancho, c.alto})) << nombre;
        // The ring plates' numbers at the smallest height a page needs.
        const std::string id = c.id;
        if (id == "fase:5:1:12" || id == "xfase:3") EXPECT_TRUE(ComprobarAlturaMinima(copia, 9)) << nombre;
        ASSERT_TRUE(im->GuardarPNG((carpeta / nombre).string())) << nombre;
        // Something beyond the header was drawn: at least a thousand pixels are not white.
        int pintados = 0;
        for (int y = 0; y < c.alto; y += 3)
            for (int x = 0; x < c.ancho; x += 3)
                if ((im->GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++pintados;
        EXPECT_GT(pintados, 100) << nombre;
    }
    fs::current_path(antes);
}

}  // namespace

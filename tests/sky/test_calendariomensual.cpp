// The month calendar: the sign-based marks of the Moon against each planet
// family, the month's cells and their places, the scale of the unit canvas,
// the next-month switch and the marks of a new Moon against the Sun.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <string>

#include "tests/comun/textoslegibles.h"
#include "entorno_visibilidad.h"
#include "foundations/colores.h"
#include "foundations/tablasnombres.h"
#include "sky/calendariomensual.h"

namespace {

using pruebas_cielo::EntornoVisibilidad;

const TFamiliaCalendario& Familia(char letra) {
    for (const TFamiliaCalendario& f : FamiliasCalendario)
        if (f.Letra == letra) return f;
    throw std::out_of_range("familia");
}

TEST(CalendarioMensual, MarcasDeLunaYPlaneta) {
    struct Caso {
        const char* que;
        char planeta;
        double luna, otro;
        MarcaCalendario esperada;
    };
    const Caso casos[] = {
        {"29 grados y 1 grado cuatro signos delante: distancia 4", 'm', 29, 121, MarcaCalendario::Ninguna},
        {"1 grado y 12 del tercer signo: 11 grados dentro de 13.18", 'm', 1, 102, MarcaCalendario::Linea},
        {"1 grado y 15 del tercer signo: 14 grados, fuera", 'm', 1, 105, MarcaCalendario::Ninguna},
        {"grados iguales en cuadratura: exacto, damero", 'm', 10, 100, MarcaCalendario::Damero},
        {"pasada la cuadratura por 6 grados", 'm', 16, 100, MarcaCalendario::Damero},
        {"pasada la cuadratura por 7 grados: fuera de 6.59", 'm', 17, 100, MarcaCalendario::Ninguna},
        {"Mercurio en conjuncion: sin marca", 'h', 10, 10, MarcaCalendario::Ninguna},
        {"Mercurio en cuadratura", 'h', 5, 95, MarcaCalendario::Damero},
        {"Venus en oposicion: sin marca", 'v', 10, 190, MarcaCalendario::Ninguna},
        {"Jupiter en oposicion: sin marca", 'j', 10, 190, MarcaCalendario::Ninguna},
        {"Venus en sextil antes de exacto", 'v', 0, 63, MarcaCalendario::Linea},
        {"Jupiter en trigono pasado", 'j', 20, 135, MarcaCalendario::Damero},
        {"Sol: la Luna llega a la conjuncion", 's', 5, 15, MarcaCalendario::Linea},
        {"Sol: conjuncion pasada por 6", 'e', 11, 5, MarcaCalendario::Damero},
        {"Saturno a traves de 0 Aries", 's', 355, 265, MarcaCalendario::Damero},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(MarcaLunaPlaneta(Familia(c.planeta), c.luna, c.otro), c.esperada);
    }
}

// The name tables of the calendar and rise/set headings.
TEST(CalendarioMensual, TablasDeNombres) {
    EXPECT_STREQ(NombresDeMeses[1], "Enero");
    EXPECT_STREQ(NombresDeMeses[9], "Septiembre");
    EXPECT_STREQ(NombresDeMeses[12], "Diciembre");
    EXPECT_STREQ(AbreviaturasMeses[3], "Mr");
    EXPECT_STREQ(AbreviaturasMeses[6], "Jn");
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(std::string(NombresCuerpos[i]).size(), 11u) << i;
    struct Caso {
        char letra;
        const char* nombre;
    };
    for (const Caso& c : {Caso{'N', "Nodo Norte "}, Caso{'e', "El Sol     "}, Caso{'l', "La Luna    "},
                          Caso{'p', "Pluton     "}, Caso{'x', ""}, Caso{'\0', ""}})
        EXPECT_EQ(NombreCuerpoDeLetra(c.letra), c.nombre) << c.letra;
    EXPECT_STREQ(NombresCuerpos[12], "Ascendente ");
}

class Calendario : public EntornoVisibilidad {
protected:
    // The cells: outlined in slot 15 with a white fill.
    std::vector<TRect> Celdas() const {
        const TColor borde = ColorDeDispositivo(ColorRanuraCalendario(15));
        std::vector<TRect> r;
        for (const auto* l : lienzo.Buscar("Rectangle"))
            if (l->Pen.Color == borde && l->Brush.Color == RGB(255, 255, 255))
                r.push_back({l->Args[0], l->Args[1], l->Args[2], l->Args[3]});
        return r;
    }
    TCarta carta;
};

TEST_F(Calendario, CeldasDelMes) {
    struct Caso {
        int ano, mes;
        std::size_t celdas;
        int columna1, fila1;  // cell of day 1
    };
    const Caso casos[] = {
        {2026, 6, 30, 0, 1},   // begins on a Monday: the first row stays empty
        {2026, 2, 28, 6, 0},   // common year, begins on a Sunday
        {2025, 12, 31, 0, 1},  // December, a Monday
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.ano) + "-" + std::to_string(c.mes));
        lienzo.Limpiar();
        FijarCarta(carta, c.ano, c.mes, 15, 12, 0, 40, -3);
        DibujarCalendarioMensual(d, carta, "", 0, 0, 640, 480);
        const std::vector<TRect> celdas = Celdas();
        ASSERT_EQ(celdas.size(), c.celdas);
        EXPECT_EQ(celdas[0], (TRect{10 + 88 * c.columna1, 19 + 73 * c.fila1, 98 + 88 * c.columna1, 81 + 73 * c.fila1}));
        for (const TRect& r : celdas) EXPECT_LE(r.Bottom, 81 + 73 * 5);
        const auto* titulo = lienzo.BuscarTexto(std::string(NombresDeMeses[c.mes]) + " de " + std::to_string(c.ano));
        EXPECT_NE(titulo, nullptr);
        // Weekday names under the columns, Monday first, and the key of the bands.
        const auto* lunes = lienzo.BuscarTexto("lunes");
        const auto* domingo = lienzo.BuscarTexto("domingo");
        ASSERT_NE(lunes, nullptr);
        ASSERT_NE(domingo, nullptr);
        EXPECT_LT(lunes->Args[0], 98);
        EXPECT_GT(domingo->Args[0], 10 + 88 * 6);
        EXPECT_NE(lienzo.BuscarTexto("Luna con:"), nullptr);
        for (const char* cuerpo : {"Sol", "Mercurio", "Venus", "Marte", "Saturno"})
            EXPECT_NE(lienzo.BuscarTexto(cuerpo), nullptr) << cuerpo;
        // The weekday names stand right under the month's last week, in
        // letters of 11 pixels at least; a six-week month has the key in its
        // empty first week, any other under the weekday names.
        int pie = 0;
        for (const TRect& r : celdas) pie = std::max(pie, r.Bottom);
        EXPECT_GE(lunes->Args[1], pie);
        EXPECT_LE(lunes->Args[1], pie + 6);
        EXPECT_GE(lunes->Font.Height, 11);
        const auto* clave = lienzo.BuscarTexto("Luna con:");
        if (pie == 81 + 73 * 5)
            EXPECT_LT(clave->Args[1], 81);
        else
            EXPECT_GT(clave->Args[1], lunes->Args[1]);
        EXPECT_NE(lienzo.BuscarTexto("lleno: antes del aspecto, damero: despu\xE9s"), nullptr);
        EXPECT_TRUE(ComprobarTextosLegibles(lienzo, {0, 0, 640, 480}));
    }
}

// Below 640 x 480 the canvas shrinks to fit the box, centred across (a
// scale held at 1 once put it past the box's left and foot); from 1280 x 960
// every length, pen and font doubles.
TEST_F(Calendario, EscalaDelLienzo) {
    struct Caso {
        int izquierda, arriba, ancho, alto;
        TRect primera;
        int pluma, alturaTitulo;
    };
    const Caso casos[] = {
        // 5/6 of a unit a pixel, 33 pixels to centre it.
        {100, 50, 600, 400, {141, 127, 215, 178}, 1, 9},
        {30, 40, 320, 240, {35, 86, 79, 117}, 1, 6},
        {25, 45, 950, 475, {193, 136, 280, 197}, 1, 11},
        // Wide and low: the height rules, centred across (it once began at x 0).
        {24, 24, 592, 304, {123, 82, 179, 122}, 1, 7},
        {0, 0, 1280, 960, {20, 184, 196, 308}, 2, 22},
        {0, 0, 1400, 980, {80, 184, 256, 308}, 2, 22},
    };
    FijarCarta(carta, 2026, 6, 10, 0, 0, 40, -3);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.ancho) + "x" + std::to_string(c.alto));
        lienzo.Limpiar();
        DibujarCalendarioMensual(d, carta, "", c.izquierda, c.arriba, c.ancho, c.alto);
        const auto* celda = lienzo.Primera("Rectangle");
        ASSERT_NE(celda, nullptr);
        EXPECT_EQ((TRect{celda->Args[0], celda->Args[1], celda->Args[2], celda->Args[3]}), c.primera);
        EXPECT_EQ(celda->Pen.Ancho, c.pluma);
        const auto* titulo = lienzo.BuscarTexto("Junio de 2026");
        ASSERT_NE(titulo, nullptr);
        EXPECT_EQ(titulo->Font.Height, c.alturaTitulo);
        EXPECT_TRUE(titulo->Font.Negrita);
        EXPECT_TRUE(ComprobarTextosLegibles(
            lienzo, {c.izquierda, c.arriba, c.izquierda + c.ancho, c.arriba + c.alto}));
    }
}

// On a page larger than 1000 pixels (its resolution above its reference) the
// calendar is that of the page of 1000 grown with it: every text in the same
// order, as much higher and farther (its unit, truncated to whole pixels, kept
// the calendar and its letters at the smaller page's size); and a band, unit
// columns a fraction of a pixel wide, is filled without white stripes.
TEST_F(Calendario, EnUnaPaginaMayor) {
    FijarCarta(carta, 2026, 6, 10, 0, 0, 40, -3);
    // The calendar's box on the example page of 1000 pixels.
    DibujarCalendarioMensual(d, carta, "", 25, 45, 950, 475);
    std::vector<LlamadaLienzo> base;
    for (const LlamadaLienzo& l : lienzo.Llamadas)
        if (l.Op == "TextOut") base.push_back(l);
    ASSERT_GT(base.size(), 40u);
    for (int ppp : {115, 144, 192}) {
        SCOPED_TRACE(ppp);
        const double k = ppp / 96.0;
        auto R = [&](int n) { return static_cast<int>(std::lround(n * k)); };
        lienzo.Limpiar();
        TDispositivo mayor = d;
        mayor.PuntosPulgadaX = mayor.PuntosPulgadaY = ppp;
        DibujarCalendarioMensual(mayor, carta, "", R(25), R(45), R(950), R(475));
        const auto textos = lienzo.Buscar("TextOut");
        ASSERT_EQ(textos.size(), base.size());
        bool enClave = false;
        for (std::size_t i = 0; i < base.size(); ++i) {
            const LlamadaLienzo& a = base[i];
            const LlamadaLienzo& b = *textos[i];
            ASSERT_EQ(b.Texto, a.Texto);
            EXPECT_NEAR(lienzo.AlturaFuente(b.Font), k * lienzo.AlturaFuente(a.Font), 1.0) << a.Texto;
            // Places to a pixel or two; a weekday name is centred by its own
            // width, whose letters round apart from the scale. The key's
            // items follow one another by the widths of the 1000-pixel page,
            // grown: measured in the larger page's letters, they drifted
            // along the line.
            enClave = enClave || a.Texto == "Luna con:";
            const double holgura = enClave ? 0 : 0.015;
            EXPECT_NEAR(b.Args[0], k * a.Args[0], k + 1 + holgura * k * a.Args[0]) << a.Texto;
            EXPECT_NEAR(b.Args[1], k * a.Args[1], k + 1 + holgura * k * a.Args[1]) << a.Texto;
        }
        // The bands' columns abut: any break between two of one band is a
        // unit at least, where the band stops.
        std::map<std::tuple<TColor, int, int>, std::vector<std::pair<int, int>>> bandas;
        for (const auto* f : lienzo.Buscar("FillRect"))
            if (f->Args[3] - f->Args[1] > 4 * k)
                bandas[{f->Brush.Color, f->Args[1], f->Args[3]}].push_back({f->Args[0], f->Args[2]});
        EXPECT_GT(bandas.size(), 5u);
        for (auto& [clave, columnas] : bandas) {
            std::sort(columnas.begin(), columnas.end());
            for (std::size_t i = 1; i < columnas.size(); ++i) {
                const int hueco = columnas[i].first - columnas[i - 1].second;
                EXPECT_TRUE(hueco <= 0 || hueco >= k) << "a stripe of " << hueco << " px at x " << columnas[i].first;
            }
        }
    }
}

TEST_F(Calendario, MesSiguiente) {
    struct Caso {
        int mes;
        const char* opcion;
        int anoEsperado, mesEsperado;
    };
    const Caso casos[] = {{12, "", 2025, 12}, {12, "mes+1", 2026, 1}, {6, "ver mes+1", 2025, 7}};
    for (const Caso& c : casos) {
        VaciarParametros();
        if (*c.opcion) Opcion(c.opcion);
        FijarCarta(carta, 2025, c.mes, 20, 12, 0, 0, 0);
        int ano = 0, mes = 0;
        MesDelCalendario(carta, ano, mes);
        EXPECT_EQ(ano, c.anoEsperado) << c.opcion;
        EXPECT_EQ(mes, c.mesEsperado) << c.opcion;
    }
}

// The new Moon of 2026-01-18 at about 19:52 UT, late in Capricorn: in that
// day's cell the Sun's band holds lines before the conjunction and the
// checker only after it (until the Moon leaves the Sun's sign).
TEST_F(Calendario, LunaNuevaContraElSol) {
    FijarCarta(carta, 2026, 1, 10, 0, 0, 40, -3);
    DibujarCalendarioMensual(d, carta, "", 0, 0, 640, 480);
    const int L = 10 + 88 * 6, T = 19 + 73 * 2, M = 50 + 73 * 2;  // Sunday 18: column 6, row 2
    const TColor sol = ColorDeDispositivo(ColorRanuraCalendario(5));
    const int conjuncion = L + 2 + static_cast<int>((19.0 + 52.0 / 60.0) / 24.0 * 85.0);
    std::set<int> lineas, damero;
    for (const auto* l : lienzo.Buscar("LineTo"))
        if (l->Pen.Color == sol && l->Desde.x >= L && l->Desde.x <= L + 88 && l->Desde.y >= T && l->Desde.y <= T + 62) {
            lineas.insert(l->Desde.x);
            EXPECT_EQ(l->Desde.y, T + 17);
            EXPECT_EQ(l->Args[1], M - 1);
        }
    for (const auto* f : lienzo.Buscar("FillRect"))
        if (f->Brush.Color == sol && f->Args[0] >= L && f->Args[0] <= L + 88 && f->Args[1] >= T && f->Args[1] <= T + 62)
            damero.insert(f->Args[0]);
    ASSERT_FALSE(lineas.empty());
    ASSERT_FALSE(damero.empty());
    EXPECT_EQ(*lineas.begin(), L + 2);  // within 13 degrees all day before
    EXPECT_NEAR(*lineas.rbegin(), conjuncion - 1, 2);
    EXPECT_NEAR(*damero.begin(), conjuncion, 2);
    // A dot every other unit of the checker: parity 0 on (x div 2 + y div 2).
    for (const auto* f : lienzo.Buscar("FillRect")) {
        if (f->Brush.Color == sol) {
            EXPECT_EQ((f->Args[0] / 2 + f->Args[1] / 2) % 2, 0);
        }
    }
}

}  // namespace

// Page values far past the range of int, where an element makes a count, a
// size or a year of them: each drawn through the page as a user types it, on
// a recording canvas. A value that wrapped into a small or negative int would
// draw cells, spots or headings off the page, pick the wrong page of a table
// or a wrong year; the elements draw with the value held to their range or
// refuse it with a message naming the option. (The sanitizer build runs these
// cases too, where a wrapping conversion is reported as it happens.)
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "entorno_programa.h"
#include "chartdrawing/disenorueda.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/registronatal.h"
#include "foundations/utilidades.h"
#include "geomagnetic/mapafase.h"
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"
#include "shell/valores.h"

using namespace prueba_programa;

namespace {

constexpr int kLado = 640;

std::string Unir(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += "  " + x + "\n";
    return s;
}

// The first call of the given operations with a point outside the page
// (widened by a page on each side, room for a drawer's clipped strokes), or
// an empty text.
std::string FueraDePagina(const LienzoGrabador& l, const std::vector<std::string>& ops) {
    for (const LlamadaLienzo& c : l.Llamadas) {
        bool vigilada = false;
        for (const std::string& op : ops) vigilada = vigilada || c.Op == op;
        if (!vigilada) continue;
        for (std::size_t i = 0; i + 1 < c.Args.size() && (c.Op != "SetPixel" || i == 0); i += 2)
            if (c.Args[i] < -kLado || c.Args[i] > 2 * kLado || c.Args[i + 1] < -kLado || c.Args[i + 1] > 2 * kLado)
                return c.Op + " at " + std::to_string(c.Args[i]) + ", " + std::to_string(c.Args[i + 1]);
    }
    return {};
}

bool Contiene(const std::vector<std::string>& mensajes, const std::string& trozo) {
    for (const std::string& m : mensajes)
        if (m.find(trozo) != std::string::npos) return true;
    return false;
}

class ValoresEnteros : public EntornoPrograma {
protected:
    void SetUp() override {
        EntornoPrograma::SetUp();
        if (HasFatalFailure()) return;
        FichaDePrueba();
        armonico_ = ArmonicoActual, subarmonico_ = Subarmonico, edad_ = EdadDirecciones;
        transitos_ = PeriodoTransitos;
    }
    void TearDown() override {
        ArmonicoActual = armonico_, Subarmonico = subarmonico_, EdadDirecciones = edad_;
        PeriodoTransitos = transitos_;
        VaciarParametros();
        EntornoPrograma::TearDown();
    }

    // Draws the page on a recording canvas; the messages it raised are returned.
    std::vector<std::string> Grabar(const std::vector<std::string>& lineas, LienzoGrabador& lienzo) {
        guionados.Registro.clear();
        VaciarParametros();
        LeerFichaDeFormulario(*RegistroActual);
        DisenoActual = lineas;
        TituloDisenoActual = "Prueba";
        DibujarPagina(lienzo, kLado, kLado);
        return guionados.Registro;
    }

private:
    double armonico_ = 1, subarmonico_ = 1, edad_ = 0;
    std::string transitos_;
};

// One page with a value past int, and what it must draw or say.
struct Caso {
    const char* nombre;
    std::vector<std::string> lineas;
    std::function<void(const LienzoGrabador&, const std::vector<std::string>&)> comprobar;
};

// A cell element that draws as usual: no message, something drawn, all of it on the page.
// The names are copied: the lambda outlives the braced list it is given.
auto DibujaEnLaPagina(std::vector<std::string> ops) {
    return [ops](const LienzoGrabador& l, const std::vector<std::string>& mensajes) {
        EXPECT_TRUE(mensajes.empty()) << Unir(mensajes);
        int trazos = 0;
        for (const std::string& op : ops) trazos += l.Contar(op);
        EXPECT_GT(trazos, 0) << "nothing drawn";
        const std::string fuera = FueraDePagina(l, ops);
        EXPECT_TRUE(fuera.empty()) << fuera;
    };
}

// The sunspot-group page of the examples, with "armonico=" scaling every spot.
std::vector<std::string> PaginaManchas(const char* armonico, const char* vista) {
    return {"tabla=1,1",   "nombre=mj", "fecha=1/3/2000", "hora=0:00", "difHGMT=0:00", "edad=31",
            armonico,      vista,       "carta=1,1,1,1,sundial"};
}

}  // namespace

TEST_F(ValoresEnteros, CadaElementoAcotaORehusaElValor) {
    const Caso casos[] = {
        // The picture's cell size, twelve times the harmonic on a bitmap: 16777224 times 128
        // points would pass int, and 1e12 itself does.
        {"kinoFur, cell size past int", {"tabla=1,1", "edad=20", "armonico=1398102", "kinoFur=1,1,1,1"},
         DibujaEnLaPagina({"FillRect", "SetPixel"})},
        {"kinoFur, harmonic 1e12", {"tabla=1,1", "edad=20", "armonico=1e12", "kinoFur=1,1,1,1"},
         DibujaEnLaPagina({"FillRect", "SetPixel"})},
        // Sunspot spots scaled by the harmonic: never larger than the disc, nor the strip.
        {"sunspot disc, harmonic 1e12", PaginaManchas("armonico=1e12", "lugar=Disco"), DibujaEnLaPagina({"Ellipse"})},
        {"sunspot strip, harmonic 1e12", PaginaManchas("armonico=1e12", "lugar=z"), DibujaEnLaPagina({"Ellipse"})},
        {"sunspot disc, harmonic -1e12", PaginaManchas("armonico=-1e12", "lugar=Disco"), DibujaEnLaPagina({"Ellipse"})},
        // The power triangle's degree and the flower's harmonic.
        {"power triangle, harmonic 1e10", {"tabla=1,1", "armonico=1e10", "ajusta=pwf^^^3D,1,1,1,1"},
         DibujaEnLaPagina({"Ellipse", "LineTo", "TextOut"})},
        {"flower, harmonic 1e10", {"tabla=1,1", "armonico=1e10", "ajusta=pwf,1,1,1,1"},
         DibujaEnLaPagina({"Ellipse", "LineTo", "TextOut"})},
        // Fractions of the circle up to the sub-harmonic: a count past 360 is refused.
        {"flower fractions, sub-harmonic 1e10", {"tabla=1,1", "ondaarm=1e10", "ajusta=pwf^texto/@,1,1,1,1"},
         [](const LienzoGrabador&, const std::vector<std::string>& m) {
             EXPECT_TRUE(Contiene(m, "\"ondaarm=\" vale 1e+10; el máximo es 360"_cp)) << Unir(m);
         }},
        // The roses start at the harmonic: one past the last rose is refused by name.
        {"harmonic roses, harmonic 1e10",
         {"tabla=1,1", "armonico=1e10", "ajusta=rivoz,SINros*.coe,1||7|10|3|2,1,1,1,1"},
         [](const LienzoGrabador&, const std::vector<std::string>& m) {
             EXPECT_TRUE(Contiene(m, "rivoz: \"armonico=\" vale 1e+10; el máximo es 360"_cp)) << Unir(m);
         }},
        {"harmonic roses, harmonic -1e10",
         {"tabla=1,1", "armonico=-1e10", "ajusta=rivoz,SINros*.coe,1||7|10|3|2,1,1,1,1"},
         [](const LienzoGrabador&, const std::vector<std::string>& m) {
             EXPECT_TRUE(Contiene(m, "rivoz: \"armonico=\" vale -1e+10; el mínimo es 0"_cp)) << Unir(m);
         }},
        // The Neptune-Pluto plot starts at the sub-harmonic's year: held to the years
        // the ephemeris is asked for, and the heading names those.
        {"Neptune and Pluto, year 1e19", {"tabla=1,1", "ondaarm=1e19", "ajusta=neptun,1,1,1,1"},
         [](const LienzoGrabador& l, const std::vector<std::string>& m) {
             EXPECT_TRUE(m.empty()) << Unir(m);
             EXPECT_NE(l.BuscarTexto("Neptuno y Plut\xF3n, 1999750-2000000: longitud y distancia a la Tierra"), nullptr);
         }},
        {"Neptune and Pluto, year -1e19", {"tabla=1,1", "ondaarm=-1e19", "ajusta=neptun,1,1,1,1"},
         [](const LienzoGrabador& l, const std::vector<std::string>& m) {
             EXPECT_TRUE(m.empty()) << Unir(m);
             EXPECT_NE(l.BuscarTexto("Neptuno y Plut\xF3n, -2000000--1999750: longitud y distancia a la Tierra"),
                       nullptr);
         }},
        // The varis table in a small cell takes pages; the sub-harmonic picks one, a page
        // past the last shows the last.
        {"varis table, page 1e19", {"tabla=4,8", "ondaarm=1e19", "zdba=1,1,1,1"},
         [](const LienzoGrabador& l, const std::vector<std::string>& m) {
             EXPECT_TRUE(m.empty()) << Unir(m);
             std::string indicador;
             for (const std::string& t : l.Textos())
                 if (t.find('/') != std::string::npos && t.find_first_not_of("0123456789/") == std::string::npos)
                     indicador = t;
             ASSERT_FALSE(indicador.empty()) << "the table takes one page";
             const auto barra = indicador.find('/');
             EXPECT_EQ(indicador.substr(0, barra), indicador.substr(barra + 1)) << "page " << indicador;
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        LienzoGrabador lienzo(kLado, kLado, 96);
        const auto mensajes = Grabar(caso.lineas, lienzo);
        caso.comprobar(lienzo, mensajes);
    }
}

// "solaris" subdivides each body's sphere by the age: 2147483648 years is the
// finest subdivision, not none.
TEST_F(ValoresEnteros, SolarisConUnaEdadMasAllaDeInt) {
    LienzoGrabador lienzo(kLado, kLado, 96);
    const auto mensajes = Grabar({"tabla=1,1", "transitos=hoy:1:1:e", "edad=2147483648", "solaris"}, lienzo);
    EXPECT_TRUE(mensajes.empty()) << Unir(mensajes);
    const std::string ptc = LeerTodo(trabajo / "surf.ptc");
    ASSERT_FALSE(ptc.empty());
    EXPECT_EQ(ptc.find(":ball"), std::string::npos) << "the bodies are balls, as at age 0";
}

// The phase map's years: a start and a span that add past int keep the last
// year at the end of the range, not wrapped before the first.
TEST_F(ValoresEnteros, AnnosDelMapaDeFases) {
    struct {
        const char* pizarra;
        int inicial, final;
    } const casos[] = {
        {"rango_temporal=25 anno_inicial=2147483647", INT_MAX, INT_MAX},
        {"rango_temporal=2147483647 anno_inicial=1990", 1990, INT_MAX},
        {"rango_temporal=-5 anno_inicial=-2147483648", INT_MIN, INT_MIN},
        {"rango_temporal=10 anno_inicial=1995", 1995, 2004},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pizarra);
        VaciarParametros();
        AnadirLineaParametro("+", c.pizarra);
        TMapaFase m;
        DecodificarNombreMapa(m, "SIN@lv");
        EXPECT_EQ(m.AnnoInicial, c.inicial);
        EXPECT_EQ(m.AnnoFinal, c.final);
    }
    // And through the page, as the example page draws it.
    LienzoGrabador lienzo(kLado, kLado, 96);
    Grabar({"tabla=1,1", "nombre=SIN", "pizarra=0", "pizarra=+,NewYears", "magnetico=1,1,1,1", "pizarra=0",
            "nombre=SIN@lv", "pizarra=+,rango_temporal=25 anno_inicial=2147483647", "magneticw=1,1,1,1", "pizarra=0"},
           lienzo);
    EXPECT_TRUE(FueraDePagina(lienzo, {"FillRect", "Rectangle", "LineTo"}).empty());
}

// "baseZ", "capa" and "genios" take the sub-harmonic or the harmonic by name as
// if its value were typed: past int it is no number, and the default stands.
TEST_F(ValoresEnteros, OrdenesQueTomanElArmonicoPorNombre) {
    struct {
        const char* orden;
        double armonico, subarmonico;
        int esperado;
    } const casos[] = {
        {"baseZ=ondaarm", 1, 1e10, 1},    {"genios=ondaarm", 1, -1e10, 1}, {"capa=armonico", 1e10, 1, 1},
        {"capa=armonico", -3e9, 1, 1},    {"baseZ=ondaarm", 1, 7, 7},      {"capa=armonico", 2.5, 1, 2},
        {"genios=ondaarm", 1, 2147483647, INT_MAX},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.orden);
        ArmonicoActual = c.armonico;
        Subarmonico = c.subarmonico;
        EXPECT_EQ(LeerValorEntero(c.orden, 1), c.esperado);
    }
    // The same as the value typed in the page.
    EXPECT_EQ(LeerValorEntero("baseZ=1e10", 1), 1);

    // Through the page: the circle's base stays a whole number within int.
    LienzoGrabador lienzo(kLado, kLado, 96);
    const auto mensajes = Grabar({"tabla=1,1", "ondaarm=1e10", "baseZ=ondaarm", "conservar"}, lienzo);
    EXPECT_TRUE(mensajes.empty()) << Unir(mensajes);
    EXPECT_EQ(DivisionesCirculo, 1);
    DivisionesCirculo = 12;
}

// Research elements on a page with a header: each draws inside the box its
// cell gives it, and none paints over the header lines ("ahora" at the
// top-left, "sujeto" at the top-right). A dial figure of "diales" takes the
// page, but below the header.
//
// The element's own calls are those the page makes after the same page
// without the element has made all of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "entorno_programa.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "foundations/textoopciones.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "shell/principal.h"
#include "shell/recalculo.h"
#include "shell/rejillapagina.h"
#include "tests/comun/textoslegibles.h"

using namespace prueba_programa;

namespace {

constexpr int kPagina = 1000;

struct Rect {
    int x1, y1, x2, y2;
};

bool Cortan(const Rect& a, const Rect& b) {
    return std::min(a.x2, b.x2) > std::max(a.x1, b.x1) && std::min(a.y2, b.y2) > std::max(a.y1, b.y1);
}

// The area a call covers with paint that hides what lies under it: filled
// shapes with a solid brush, and texts written on an opaque background.
bool AreaTapada(const LienzoGrabadorCopia& g, std::size_t i, Rect& r) {
    const LlamadaLienzo& c = g.Llamadas[i];
    if (c.Op == "TextOut") {
        if (c.Fondo != ModoFondo::Opaco || !g.Medidas.count(i)) return false;
        const auto& m = g.Medidas.at(i);
        r = {c.Args[0], c.Args[1], c.Args[0] + m.Izquierda + m.Ancho, c.Args[1] + m.Alto};
        return m.Ancho > 0;
    }
    const bool relleno = c.Op == "FillRect" || ((c.Op == "Rectangle" || c.Op == "Ellipse" || c.Op == "Pie") &&
                                                 c.Brush.Estilo == EstiloBrocha::Solida);
    if (!relleno) return false;
    r = {std::min(c.Args[0], c.Args[2]), std::min(c.Args[1], c.Args[3]), std::max(c.Args[0], c.Args[2]),
         std::max(c.Args[1], c.Args[3])};
    return true;
}

class ElementosEnSuCaja : public EntornoPrograma {
protected:
    void SetUp() override {
        EntornoPrograma::SetUp();
        if (HasFatalFailure()) return;
        FichaDePrueba();
    }

    // Draws the design on a recording copy of a picture; returns the copy.
    std::unique_ptr<LienzoGrabadorCopia> Dibujar(const std::vector<std::string>& lineas,
                                                 std::unique_ptr<LienzoImagen>& imagen) {
        imagen = CrearLienzoImagen(kPagina, kPagina, 96);
        auto copia = std::make_unique<LienzoGrabadorCopia>(*imagen);
        VaciarParametros();
        LeerFichaDeFormulario(*RegistroActual);
        DisenoActual = lineas;
        TituloDisenoActual = "Prueba";
        DibujarPagina(*copia, kPagina, kPagina);
        return copia;
    }
};

struct Caso {
    const char* orden;      // the element, last on the page
    const char* previa;     // an option line before it ("" none)
    const char* colocacion;  // "ancho,alto,fila,columna" of its box; "" = the page below the header
    const char* imagen;     // picture written into the build folder
};

// Pictures caja_*.png: the Families plate, the Gauss orb table, a directed wheel without and with letters,
// and dial figure 97, each on a page with its header.
TEST_F(ElementosEnSuCaja, CadaElementoDentroDeSuCajaYSinTaparLaCabecera) {
    const Caso casos[] = {
        {"correlat=Families,1,1,1,1", "ondaarm=12", "1,1,1,1", "caja_correlat.png"},
        {"gauss=1,1,1,2", "edad=30", "1,1,1,2", "caja_gauss.png"},
        {"direccion=1,1,2,1", "edad=30", "1,1,2,1", "caja_direccion.png"},
        // The size factors at two and a half, as a page before may leave them: the directed wheel does
        // not take them, and stays inside its box.
        {"direccion=1,1,2,1", "edad=30;fontfact=2.5,2.5,1", "1,1,2,1", "caja_direccion_letras.png"},
        {"diales=S97I1^3", "", "", "caja_diales.png"},
    };
    const std::vector<std::string> cabecera = {"tabla=2,2,,center,2:Arial:8", "ahora=8,0:0:0.45",
                                               "sujeto=8,120:1:0.75,Arial,right"};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.orden);
        std::vector<std::string> sin = cabecera;
        if (*caso.previa) sin.push_back(caso.previa);
        std::vector<std::string> con = sin;
        con.push_back(caso.orden);

        std::unique_ptr<LienzoImagen> imagenSin, imagen;
        const auto base = Dibujar(sin, imagenSin);
        const auto todo = Dibujar(con, imagen);
        ASSERT_GT(todo->Llamadas.size(), base->Llamadas.size());
        for (std::size_t i = 0; i < base->Llamadas.size(); ++i)
            ASSERT_EQ(todo->Llamadas[i].Op, base->Llamadas[i].Op) << "the page before the element changed at " << i;

        // The header texts, as the page without the element wrote them.
        std::vector<Rect> textos;
        int pieCabecera = 0;
        for (std::size_t i = 0; i < base->Llamadas.size(); ++i) {
            const LlamadaLienzo& c = base->Llamadas[i];
            if (c.Op != "TextOut" || !base->Medidas.count(i) || base->Medidas.at(i).Ancho == 0) continue;
            const auto& m = base->Medidas.at(i);
            textos.push_back({c.Args[0] + m.Izquierda, c.Args[1], c.Args[0] + m.Izquierda + m.Ancho, c.Args[1] + m.Alto});
            pieCabecera = std::max(pieCabecera, textos.back().y2);
        }
        ASSERT_GE(textos.size(), 3u);

        // The element's calls alone, with the measures of its texts.
        LienzoGrabadorCopia propias(*imagenSin);
        for (std::size_t i = base->Llamadas.size(); i < todo->Llamadas.size(); ++i) {
            if (todo->Medidas.count(i)) propias.Medidas[propias.Llamadas.size()] = todo->Medidas.at(i);
            propias.Llamadas.push_back(todo->Llamadas[i]);
        }
        for (std::size_t i = 0; i < propias.Llamadas.size(); ++i) {
            Rect r{};
            if (!AreaTapada(propias, i, r)) continue;
            for (const Rect& t : textos)
                EXPECT_FALSE(Cortan(r, t)) << propias.Llamadas[i].Op << " at (" << r.x1 << "," << r.y1 << ")-("
                                           << r.x2 << "," << r.y2 << ") covers a header text at (" << t.x1 << ","
                                           << t.y1 << ")";
        }

        TRect caja;
        if (*caso.colocacion) {
            double ancho, alto, fila, columna;
            LeerColocacion(0, caso.colocacion, ancho, alto, fila, columna);
            caja = CajaDeColocacion(ancho, alto, fila, columna);
        } else {
            caja = {0, pieCabecera, kPagina, kPagina};
        }
        EXPECT_TRUE(ComprobarTextosLegibles(propias, caja));
        EXPECT_TRUE(imagen->GuardarPNG((CarpetaConstruccion() / caso.imagen).string()));
    }
}

}  // namespace

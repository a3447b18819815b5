// Research pages whose elements ran out of their cells: the wave strip of
// "ondine" over the whole page, the bar spectra with giant numbers, the
// obliquity diagram's key and axis names over one another and past the page's
// left, the flower's title on the page's header, the ray-traced scene past
// its cell. Each page is drawn as the program draws it, on a recording copy
// of a real picture (so texts are measured as the picture measures them);
// the drawers are watched to learn every element's box and the calls it
// made, and each element's calls are checked against its own box.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "entorno_programa.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "foundations/textoopciones.h"
#include "platform/lienzo_grabador.h"
#include "shell/despachador.h"
#include "shell/disenos.h"
#include "shell/elementosinvestigacion.h"
#include "tests/comun/textoslegibles.h"

using namespace prueba_programa;

namespace {

// One element's box and the range of calls it made.
struct Tramo {
    std::string Dibujante;
    TRect Caja{};
    std::size_t Desde = 0, Hasta = 0;
};

// Watches the drawers of the named elements while alive: each call is
// recorded with its box and the canvas calls it made; the drawers are put
// back afterwards.
class Vigia {
public:
    explicit Vigia(const LienzoGrabador& lienzo) : lienzo_(lienzo) {
        for (const char* n : {"DibujarTubo", "DibujarHologramaColor", "DibujarKinoSurf"}) {
            auto& f = DibujantesElemento()[n];
            elementos_.push_back({n, f});
            f = [this, n, original = f](TElementoDibujo& e) {
                Medir(n, {e.Izquierda, e.Arriba, e.Izquierda + e.Ancho, e.Arriba + e.Alto}, [&] { original(e); });
            };
        }
        for (const char* n : {"DibujarCampoPotencia"}) {
            auto& f = GanchosInvestigacion()[n];
            ganchos_.push_back({n, f});
            f = [this, n, original = f](TPeticionInvestigacion& p) { Medir(n, p.Caja, [&] { original(p); }); };
        }
        auto& dib = DibujantesFormula();
        formula_ = dib;
        dib.DibujarEspectroArmonico = [this, original = dib.DibujarEspectroArmonico](
                                          const TOndasFormula& o, Lienzo& l, int x, int y, int ancho, int alto,
                                          int maximo, double escala) {
            Medir("DibujarEspectroArmonico", {x, y, x + ancho, y + alto},
                  [&] { original(o, l, x, y, ancho, alto, maximo, escala); });
        };
        dib.DibujarOndaArmonica = [this, original = dib.DibujarOndaArmonica](const TOndasFormula& o, Lienzo& l, int x,
                                                                            int y, int ancho, int alto,
                                                                            const std::string& opcion, double escala) {
            Medir("DibujarOndaArmonica", {x, y, x + ancho, y + alto},
                  [&] { original(o, l, x, y, ancho, alto, opcion, escala); });
        };
    }
    ~Vigia() {
        for (auto& [n, f] : elementos_) DibujantesElemento()[n] = f;
        for (auto& [n, f] : ganchos_) GanchosInvestigacion()[n] = f;
        DibujantesFormula() = formula_;
    }
    Vigia(const Vigia&) = delete;
    Vigia& operator=(const Vigia&) = delete;

    std::vector<Tramo> Tramos;

private:
    void Medir(const std::string& n, TRect caja, const std::function<void()>& dibujar) {
        Tramo t{n, caja, lienzo_.Llamadas.size(), 0};
        dibujar();
        t.Hasta = lienzo_.Llamadas.size();
        Tramos.push_back(t);
    }
    const LienzoGrabador& lienzo_;
    std::vector<std::pair<std::string, TDibujanteElemento>> elementos_;
    std::vector<std::pair<std::string, TGanchoInvestigacion>> ganchos_;
    TDibujantesFormula formula_;
};

// The calls of one element, with the picture's measures of its texts.
::testing::AssertionResult EnSuCaja(const LienzoGrabadorCopia& todo, const Tramo& t, Lienzo& otro,
                                    const Holguras& holguras = {}) {
    LienzoGrabadorCopia parte(otro);
    for (std::size_t i = t.Desde; i < t.Hasta; ++i) {
        if (auto m = todo.Medidas.find(i); m != todo.Medidas.end()) parte.Medidas[parte.Llamadas.size()] = m->second;
        parte.Llamadas.push_back(todo.Llamadas[i]);
    }
    if (parte.Llamadas.empty()) return ::testing::AssertionFailure() << t.Dibujante << " drew nothing";
    return ComprobarTextosLegibles(parte, t.Caja, holguras);
}

class CeldasInvestigacion : public EntornoPrograma {
protected:
    void SetUp() override {
        EntornoPrograma::SetUp();
        if (HasFatalFailure()) return;
        FichaDePrueba();
    }

    // Draws a research page by its title on a 1000-pixel picture through a
    // recording copy, the drawers watched; the picture goes to celdas/<png>.
    void Dibujar(const std::string& titulo, Vigia*& vigia, LienzoGrabadorCopia*& copia, const std::string& png) {
        std::string cargado;
        std::vector<std::string> lineas;
        ASSERT_TRUE(CargarDisenoScript(999999, titulo, CarpetaDatos + "investigacion.scr", 255, cargado, lineas));
        imagen_ = CrearLienzoImagen(1000, 1000, 96);
        ASSERT_NE(imagen_, nullptr);
        otra_ = CrearLienzoImagen(1000, 1000, 96);
        copia_ = std::make_unique<LienzoGrabadorCopia>(*imagen_);
        vigia_ = std::make_unique<Vigia>(*copia_);
        const auto modo = ModoColorArchivo;
        ModoColorArchivo = 2;
        VaciarParametros();
        LeerFichaDeFormulario(*RegistroActual);
        DisenoActual = lineas;
        TituloDisenoActual = cargado;
        DibujarPagina(*copia_, 1000, 1000);
        ModoColorArchivo = modo;
        fs::create_directories(CarpetaConstruccion() / "celdas");
        EXPECT_TRUE(imagen_->GuardarPNG((CarpetaConstruccion() / "celdas" / png).string()));
        vigia = vigia_.get();
        copia = copia_.get();
    }
    void TearDown() override {
        vigia_.reset();
        EntornoPrograma::TearDown();
    }
    Lienzo& Otro() { return *otra_; }

    // The header's texts: those drawn before the first element.
    std::vector<std::string> Cabecera(const LienzoGrabadorCopia& c, const Vigia& v) const {
        std::vector<std::string> t;
        const std::size_t fin = v.Tramos.empty() ? c.Llamadas.size() : v.Tramos.front().Desde;
        for (std::size_t i = 0; i < fin; ++i)
            if (c.Llamadas[i].Op == "TextOut") t.push_back(c.Llamadas[i].Texto);
        return t;
    }

private:
    std::unique_ptr<LienzoImagen> imagen_, otra_;
    std::unique_ptr<LienzoGrabadorCopia> copia_;
    std::unique_ptr<Vigia> vigia_;
};

// Picture celdas/ondas_espectros.png: page 8 "Ondas y espectros", the wave "xwt" and its bar spectrum "xe"
// above, the harmonic-sum spectrum "re" and the "ondine" strip below; each spectrum titled under its
// axis, the strip's glyphs clear of its lines and its key naming H, W, R and the phases.
// Page 8: the wave of "fourier ... xwt", the two bar spectra "xe" and "re",
// and the wave strip "ondine", each in its cell.
TEST_F(CeldasInvestigacion, OndasYEspectrosEnSusCeldas) {
    Vigia* v = nullptr;
    LienzoGrabadorCopia* c = nullptr;
    Dibujar("*Ondas y espectros", v, c, "ondas_espectros.png");
    ASSERT_NE(v, nullptr);
    std::vector<std::string> vistos;
    for (const Tramo& t : v->Tramos) {
        vistos.push_back(t.Dibujante);
        // Each stays in its box, its texts (the strip's glyphs too) clear of one another.
        EXPECT_TRUE(EnSuCaja(*c, t, Otro())) << t.Dibujante;
    }
    EXPECT_EQ(vistos, (std::vector<std::string>{"DibujarOndaArmonica", "DibujarEspectroArmonico",
                                                "DibujarEspectroArmonico", "DibujarTubo"}));
    // The wave is named too, on a line above it: every mark of the wave lies below the title.
    const LlamadaLienzo* onda = c->BuscarTexto("Onda de la lista \xab" "espectro\xbb: la suma de sus t\xe9rminos");
    ASSERT_NE(onda, nullptr);
    EXPECT_GE(c->AlturaFuente(onda->Font), 9);
    for (std::size_t i = v->Tramos[0].Desde; i < v->Tramos[0].Hasta; ++i)
        if (c->Llamadas[i].Op == "TextOut" || c->Llamadas[i].Op == "LineTo")
            EXPECT_GT(c->Llamadas[i].Args[1], onda->Args[1] + c->AlturaFuente(onda->Font) / 2) << c->Llamadas[i].Texto;

    // The two bar spectra look alike: each is named by one title of its own,
    // written right after its bars, inside its box and under its axis texts.
    const std::string titulos[] = {"Espectro de las ondas de la lista \xab" "espectro\xbb",
                                   "Espectro de las sumas arm\xf3nicas de la carta 1 (arm\xf3nicos 1-24)"};
    std::size_t espectro = 0;
    for (std::size_t k = 0; k < v->Tramos.size(); ++k) {
        const Tramo& t = v->Tramos[k];
        if (t.Dibujante != "DibujarEspectroArmonico") continue;
        ASSERT_LT(espectro, std::size(titulos));
        SCOPED_TRACE(titulos[espectro]);
        const std::size_t fin = k + 1 < v->Tramos.size() ? v->Tramos[k + 1].Desde : c->Llamadas.size();
        std::vector<std::size_t> textos;
        for (std::size_t i = t.Hasta; i < fin; ++i)
            if (c->Llamadas[i].Op == "TextOut") textos.push_back(i);
        ASSERT_EQ(textos.size(), 1u);
        const LlamadaLienzo& titulo = c->Llamadas[textos[0]];
        const auto& medida = c->Medidas.at(textos[0]);
        EXPECT_EQ(titulo.Texto, titulos[espectro]);
        EXPECT_GE(titulo.Args[0] + medida.Izquierda, t.Caja.Left);
        EXPECT_LE(titulo.Args[0] + medida.Izquierda + medida.Ancho, t.Caja.Right);
        EXPECT_LE(titulo.Args[1] + medida.Alto, t.Caja.Bottom);
        EXPECT_GE(c->AlturaFuente(titulo.Font), 9);
        for (std::size_t i = t.Desde; i < t.Hasta; ++i)
            if (c->Llamadas[i].Op == "TextOut" && c->Llamadas[i].Font.Escapamiento == 0)
                EXPECT_GE(titulo.Args[1], c->Llamadas[i].Args[1] + c->Medidas.at(i).Alto) << c->Llamadas[i].Texto;
        ++espectro;
    }
    EXPECT_EQ(espectro, std::size(titulos));
}

// Picture celdas/flor_oblicuidad.png: page 3, the harmonic flower and the power triangle: the dial
// flower, its table of angles, the obliquity diagram and the power triangle.
// Page 3: the flower tables and the obliquity diagram keep their titles,
// keys and axis names in their cells, clear of the page's header.
TEST_F(CeldasInvestigacion, FlorYOblicuidadEnSusCeldas) {
    Vigia* v = nullptr;
    LienzoGrabadorCopia* c = nullptr;
    Dibujar("*Flor arm\xf3nica y tri\xe1ngulo de potencia", v, c, "flor_oblicuidad.png");
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->Tramos.size(), 4u);
    EXPECT_FALSE(Cabecera(*c, *v).empty());
    for (std::size_t k = 0; k < 3; ++k) EXPECT_TRUE(EnSuCaja(*c, v->Tramos[k], Otro())) << k;
    // The power triangle's letters of the power figures stand closer than a line apart (their own check).
    EXPECT_TRUE(EnSuCaja(*c, v->Tramos[3], Otro(), Holguras{{"Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"}}));
}

// Picture celdas/trazador.png: page 12 "Trazador de rayos", the scene "balls.ryt" ray-traced in its cell.
// Page 12: the ray-traced scene covers its cell and no more.
TEST_F(CeldasInvestigacion, TrazadorDeRayosEnSuCelda) {
    Vigia* v = nullptr;
    LienzoGrabadorCopia* c = nullptr;
    Dibujar("*Trazador de rayos", v, c, "trazador.png");
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->Tramos.size(), 1u);
    EXPECT_TRUE(EnSuCaja(*c, v->Tramos[0], Otro()));
}

// Picture celdas/kinosurf.png: page 11 "Superficie kinoSurf", the red and white pattern of surface 8
// (24 x 24 cells) below the page's header, with a margin above it and at its sides.
// Page 11: the pattern filled the page's cell up to the header's last line;
// it now keeps a gap below the header and stays centred across the page.
TEST_F(CeldasInvestigacion, KinoSurfSeparadaDeLaCabecera) {
    Vigia* v = nullptr;
    LienzoGrabadorCopia* c = nullptr;
    Dibujar("*Superficie kinoSurf", v, c, "kinosurf.png");
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->Tramos.size(), 1u);
    const Tramo& t = v->Tramos[0];
    EXPECT_TRUE(EnSuCaja(*c, t, Otro()));
    int cabecera = 0;
    for (std::size_t i = 0; i < t.Desde; ++i)
        if (c->Llamadas[i].Op == "TextOut")
            cabecera = std::max(cabecera, c->Llamadas[i].Args[1] + c->Medidas.at(i).Alto);
    ASSERT_GT(cabecera, 0);
    EXPECT_GE(t.Caja.Top - cabecera, 12) << "header ends at " << cabecera << ", the pattern starts at " << t.Caja.Top;
    EXPECT_NEAR(t.Caja.Left + t.Caja.Right, 1000, 2);
}

}  // namespace

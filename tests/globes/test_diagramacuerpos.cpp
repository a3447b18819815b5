// The body diagram "Dori": the before/after lists of each body over the
// active harmonics, the star window, the three-body limit, a missing body,
// the double star glyphs cleared on every path, and a page to look at.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "astronomy/estrellas.h"
#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "entorno_globos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "globes/diagramacuerpos.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "tests/comun/textoslegibles.h"

using namespace pruebas_globos;

namespace {

class DiagramaCuerpos : public EntornoGlobos {
protected:
    void SetUp() override {
        EntornoGlobos::SetUp();
        dominios_ = DominiosArmonicos;
        activos_ = ArmonicosActivosDibujo;
        sub_ = Subarmonico;
        opciones_ = OpcionesCarta;
        bst_ = LimiteLatitudEstrellas;
        Subarmonico = 1;
        d_.Lienzo = &lienzo_;
        d_.Ancho = d_.Alto = 2000;
        d_.PuntosPulgadaX = d_.PuntosPulgadaY = 96;
        d_.ModoColor = 2;
    }
    void TearDown() override {
        DominiosArmonicos = dominios_;
        ArmonicosActivosDibujo = activos_;
        Subarmonico = sub_;
        OpcionesCarta = opciones_;
        LimiteLatitudEstrellas = bst_;
        EstrellasGrandes = false;
        EntornoGlobos::TearDown();
    }
    std::string dominios_, activos_;
    double sub_ = 1, bst_ = 0;
    TOpcionesCarta opciones_;
    LienzoGrabador lienzo_{2000, 2000};
    TDispositivo d_;
};

const TEntradaCuerpo* Buscar(const std::vector<TEntradaCuerpo>& l, const std::string& codigo) {
    for (const auto& e : l)
        if (e.Codigo == codigo) return &e;
    return nullptr;
}

// A canvas that fails in the middle of the drawing.
class LienzoQueFalla : public LienzoGrabador {
public:
    using LienzoGrabador::LienzoGrabador;
    void LineTo(int, int) override { throw std::runtime_error("fallo del lienzo"); }
};

}  // namespace

TEST_F(DiagramaCuerpos, ArmonicosYVentana) {
    EXPECT_EQ(ArmonicosDeLista("1-4"), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(ArmonicosDeLista("1"), (std::vector<int>{1}));
    EXPECT_EQ(VentanaCuerpos({1, 2, 3, 4}, 0), 45);
    EXPECT_EQ(VentanaCuerpos({}, 0), 180);
    EXPECT_EQ(VentanaCuerpos({7}, 40), 40);
}

TEST_F(DiagramaCuerpos, ArmonicoUnoDelanteYDetras) {
    const TTablaPuntos t = {{"e", 100, 0}, {"m", 110, 1.5}, {"v", 90, -2}};
    const TListasCuerpo c = ListasDeCuerpo('e', t, 3, {1}, 180, 1);
    EXPECT_TRUE(c.Hallado);
    EXPECT_EQ(c.L0, 100);
    const auto* marte = Buscar(c.Despues, "m");
    ASSERT_NE(marte, nullptr);
    EXPECT_DOUBLE_EQ(marte->Diferencia, 10);
    EXPECT_EQ(marte->K, 1);
    EXPECT_EQ(marte->N, 1);
    EXPECT_EQ(marte->Latitud, 1.5);  // k = n: the point's latitude
    EXPECT_EQ(Buscar(c.Antes, "m"), nullptr);
    const auto* venus = Buscar(c.Antes, "v");
    ASSERT_NE(venus, nullptr);
    EXPECT_DOUBLE_EQ(venus->Diferencia, -10);
    EXPECT_EQ(Buscar(c.Despues, "v"), nullptr);
    // Both lists start with the body and are sorted.
    EXPECT_EQ(c.Antes.back().Codigo, "e");
    EXPECT_EQ(c.Despues.front().Codigo, "e");
}

TEST_F(DiagramaCuerpos, ArmonicosUnoACuatroEligenLaMenorDistanciaEscalada) {
    const TTablaPuntos t = {{"e", 20, 0}, {"j", 115, 3}};
    const TListasCuerpo c = ListasDeCuerpo('e', t, 2, {1, 2, 3, 4}, 45, 1);
    const auto* antes = Buscar(c.Antes, "j");
    const auto* despues = Buscar(c.Despues, "j");
    ASSERT_NE(antes, nullptr);
    ASSERT_NE(despues, nullptr);
    EXPECT_NEAR(antes->Diferencia, -25, 1e-9);
    EXPECT_EQ(antes->K, 2);
    EXPECT_EQ(antes->N, 3);
    EXPECT_NEAR(despues->Diferencia, 5, 1e-9);
    EXPECT_EQ(despues->K, 3);
    EXPECT_EQ(despues->N, 4);
    EXPECT_EQ(antes->Latitud, 0);
    EXPECT_EQ(despues->Latitud, 0);
    // With a wave harmonic above 1 the plain distance decides: k = 1, n = 1 ahead at 95 loses to 5.
    const TListasCuerpo w = ListasDeCuerpo('e', t, 2, {1, 2, 3, 4}, 45, 2);
    EXPECT_NEAR(Buscar(w.Despues, "j")->Diferencia, 5, 1e-9);
    EXPECT_NEAR(Buscar(w.Antes, "j")->Diferencia, -25, 1e-9);
    // n even, k = n/2: the latitude is negated.
    const TListasCuerpo opuesto = ListasDeCuerpo('e', {{"e", 20, 0}, {"s", 201, 2}}, 2, {2}, 90, 1);
    EXPECT_EQ(Buscar(opuesto.Despues, "s")->Latitud, -2);
}

TEST_F(DiagramaCuerpos, EstrellasDentroDeLaVentana) {
    const TTablaPuntos t = {{"e", 50, 0}, {"*Ald", 80, -5}, {"*Reg", 30, 0.5}};
    struct Caso {
        std::vector<int> armonicos;
        bool listada;
    } casos[] = {{{1, 2, 3, 4, 5, 6}, true}, {{1, 7}, false}, {{1}, true}};
    for (const Caso& c : casos) {
        const double w = VentanaCuerpos(c.armonicos, 0);
        const TListasCuerpo l = ListasDeCuerpo('e', t, 3, c.armonicos, w, 1);
        EXPECT_EQ(Buscar(l.Despues, "*Ald") != nullptr, c.listada) << w;
        EXPECT_EQ(Buscar(l.Antes, "*Ald"), nullptr);
        EXPECT_NE(Buscar(l.Antes, "*Reg"), nullptr);  // 20 behind: inside every window here
        EXPECT_EQ(Buscar(l.Despues, "*Reg"), nullptr);
    }
}

TEST_F(DiagramaCuerpos, CuerpoAusenteSeMideDesdeMenosUno) {
    const TTablaPuntos t = {{"l", 9, 0}, {"m", 359, 0}};
    const TListasCuerpo c = ListasDeCuerpo('e', t, 2, {1}, 180, 1);
    EXPECT_FALSE(c.Hallado);
    EXPECT_EQ(c.L0, -1);
    EXPECT_DOUBLE_EQ(Buscar(c.Despues, "l")->Diferencia, 10);
    EXPECT_DOUBLE_EQ(Buscar(c.Despues, "m")->Diferencia, 0);
    EXPECT_EQ(c.Antes.size(), 1u);  // only the body itself
}

TEST_F(DiagramaCuerpos, ListasDeSesentaComoMucho) {
    TTablaPuntos t = {{"e", 0, 0}};
    for (int k = 0; k < 100; ++k) t.push_back({"*E" + std::to_string(k), 1.0 + k * 0.1, 0});
    const TListasCuerpo c = ListasDeCuerpo('e', t, static_cast<int>(t.size()), {1}, 180, 1);
    EXPECT_EQ(c.Despues.size(), 60u);
    for (std::size_t k = 1; k < c.Despues.size(); ++k) EXPECT_LE(c.Despues[k - 1].Diferencia, c.Despues[k].Diferencia);
}

TEST_F(DiagramaCuerpos, TresCuerposComoMuchoYEstrellasGrandesSoloMientrasDibuja) {
    DominiosArmonicos = "elhvm";
    ArmonicosActivosDibujo = "1-3";
    const TTablaPuntos t = {{"e", 10, 0}, {"l", 50, 1}, {"h", 80, 0}, {"v", 120, 0}, {"m", 300, 0}};
    const auto listas = DibujarDiagramaCuerpos("Dori", 10, 20, d_, nullptr, 5, t, 1500, 600);
    ASSERT_EQ(listas.size(), 3u);
    EXPECT_EQ(listas[2].Letra, 'h');
    EXPECT_FALSE(EstrellasGrandes);
    // Each body's column is headed on the top line (the values, k, n and the
    // bar's distance); its rows start below it, level across the columns.
    const auto textos = lienzo_.Buscar("TextOut");
    ASSERT_FALSE(textos.empty());
    EXPECT_EQ(textos[0]->Args[1], 20);
    int cabeceras = 0, primeras = 0;
    const int t1 = textos[0]->Args[1] + lienzo_.AlturaFuente(textos[0]->Font);
    int y1 = 1 << 30;
    for (const auto* c : textos) {
        if (c->Args[1] == 20 && c->Texto == "  long.  k  n") ++cabeceras;
        if (c->Args[1] == 20) {
            EXPECT_TRUE(c->Texto == "  long.  k  n" || c->Texto == "dist." || c->Texto.size() == 1) << c->Texto;
        }
        if (c->Args[1] > 20 && c->Texto.find('.') != std::string::npos) y1 = std::min(y1, c->Args[1]);
    }
    EXPECT_GE(y1, t1);
    EXPECT_LT(y1, t1 + 2 * lienzo_.AlturaFuente(textos[0]->Font));
    for (const auto* c : textos)
        if (c->Args[1] == y1 && c->Texto.find('.') != std::string::npos) ++primeras;
    EXPECT_EQ(cabeceras, 3);
    EXPECT_GE(primeras, 3);
    // The key under the lists names the columns, k, n, the row colours and the stroke's
    // scale with the window of harmonics 1-3 (60 degrees), inside the box.
    std::string clave;
    for (const auto* c : textos)
        if (c->Texto.starts_with("Una columna por cuerpo") || !clave.empty()) {
            clave += c->Texto + " ";
            EXPECT_LE(c->Args[1] + lienzo_.AlturaFuente(c->Font), 20 + 600) << c->Texto;
        }
    EXPECT_NE(clave.find("k/n de c\xEDrculo"), std::string::npos) << clave;
    EXPECT_NE(clave.find("rojo oscuro antes del cuerpo"), std::string::npos) << clave;
    EXPECT_NE(clave.find("de -60\xB0 arriba a +60\xB0 abajo"), std::string::npos) << clave;
    // It also says what a lone tick and a star row are, and names each
    // harmonic's colour in that colour's hue, dark enough to read on white.
    EXPECT_NE(clave.find("un trazo corto solo, m\xE1s all\xE1"), std::string::npos) << clave;
    EXPECT_NE(clave.find("Estrellas: por su nombre"), std::string::npos) << clave;
    std::map<std::string, TColor> colores;
    for (const auto* c : textos)
        if (c->Texto.starts_with("  n = ") || c->Texto.starts_with("  otros n")) colores[c->Texto] = c->Font.Color;
    ASSERT_EQ(colores.size(), 6u);
    const std::pair<const char*, int> casos[] = {
        {"  n = 1", 1}, {"  n = 2", 2}, {"  n = 3", 3}, {"  n = 4", 4}, {"  n = 6", 6}, {"  otros n (5, 7 ...)", 5}};
    for (const auto& [texto, n] : casos) {
        const TColor fila = n == 1 ? 0 : (n == 5 ? ColorArmonico(1, 12) : ColorArmonico(n, 12));
        EXPECT_EQ(colores[texto], ColorDeDispositivo(ColorLegibleSobre(fila))) << texto;
        EXPECT_GE(RazonDeContraste(colores[texto], 0xFFFFFF), 3.0) << texto;
    }

    LienzoQueFalla falla(2000, 2000);
    TDispositivo d = d_;
    d.Lienzo = &falla;
    EXPECT_THROW(DibujarDiagramaCuerpos("Dori", 10, 20, d, nullptr, 5, t, 1500, 600), std::runtime_error);
    EXPECT_FALSE(EstrellasGrandes);
}

TEST_F(DiagramaCuerpos, ModoEclipticoDeUnCuerpoDibujaLaRejilla) {
    DominiosArmonicos = "e";
    ArmonicosActivosDibujo = "1-12";
    OpcionesCarta.Modo = ModoEcliptica;
    LimiteLatitudEstrellas = 20;
    const TTablaPuntos t = {{"e", 10.25, 0}, {"l", 15, 4}, {"*Ald", 20, -5}};
    DibujarDiagramaCuerpos("Dori", 0, 0, d_, nullptr, 3, t, 1200, 600);
    // The window is 20 (BST beats 180/12 = 15): 41 whole degrees, each a horizontal line.
    int cian = 0;
    for (const auto* c : lienzo_.Buscar("LineTo"))
        if ((c->Pen.Color & 0xFFFFFF) == (ColorHsb(180, 1, 1) & 0xFFFFFF)) ++cian;
    EXPECT_GE(cian, 41) << lienzo_.Contar("LineTo");
    // Here every row has its mark: the key says so, and names the grid.
    std::string clave;
    for (const std::string& x : lienzo_.Textos()) clave += x + " ";
    EXPECT_EQ(clave.find("Punto solo para"), std::string::npos) << clave;
    EXPECT_NE(clave.find("un punto por fila"), std::string::npos) << clave;
    EXPECT_NE(clave.find("rejilla cian cada grado"), std::string::npos) << clave;
}

// In a page cell too small for its twelve points the diagram takes a
// smaller face: the three bodies' columns and the longest list stay in the box.
TEST_F(DiagramaCuerpos, CabeEnUnaCeldaPequena) {
    DominiosArmonicos = "elm";
    ArmonicosActivosDibujo = "1-6";
    const TTablaPuntos t = {{"e", 84, 0},    {"l", 140, 4.2}, {"h", 70, 1.1},  {"v", 40, -1.5},
                            {"m", 210, 0.8}, {"j", 123, 0.3}, {"s", 301, -2.0}, {"u", 20, -0.5},
                            {"n", 350, 1.0}, {"p", 290, 5.0}};
    LienzoGrabador grabado(700, 500);
    TDispositivo d = d_;
    d.Lienzo = &grabado;
    DibujarDiagramaCuerpos("Dori", 10, 10, d, nullptr, static_cast<int>(t.size()), t, 620, 300);
    Holguras glifos;
    for (char c = 'A'; c <= 'z'; ++c) glifos.Textos.push_back(std::string(1, c));
    glifos.Solapes = false;
    EXPECT_TRUE(ComprobarTextosLegibles(grabado, {10, 10, 630, 310}, glifos));
}

TEST_F(DiagramaCuerpos, PaginaDeMuestra) {
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(1100, 700, 96);
    ASSERT_NE(imagen, nullptr);
    TDispositivo bitmap;
    PrepararDispositivoMapaBits(bitmap, *imagen, 1100, 700, 96);
    LienzoGrabadorCopia copia(*imagen);
    bitmap.Lienzo = &copia;
    bitmap.ModoColor = 2;
    DominiosArmonicos = "elm";
    ArmonicosActivosDibujo = "1-6";
    const auto estrellas = TablaEstrellas;
    const int numero = NumeroEstrellas;
    TablaEstrellas.assign(MaxEstrellas + 1, TEstrellaFija{});
    NumeroEstrellas = 2;
    TablaEstrellas[1].Nombre = "Aldebaran";
    TablaEstrellas[2].Nombre = "Regulus";
    const TTablaPuntos t = {{"e", 84, 0},    {"l", 140, 4.2}, {"h", 70, 1.1},  {"v", 40, -1.5},
                            {"m", 210, 0.8}, {"j", 123, 0.3}, {"s", 301, -2.0}, {"u", 20, -0.5},
                            {"n", 350, 1.0}, {"p", 290, 5.0}, {CodigoDeEstrella(1), 69.8, -5.5},
                            {CodigoDeEstrella(2), 149.8, 0.5}};
    LienzoGrabador grabado(1100, 700);
    TDispositivo d = d_;
    d.Lienzo = &grabado;
    DibujarDiagramaCuerpos("Dori", 20, 40, d, nullptr, static_cast<int>(t.size()), t, 1060, 640);
    DibujarDiagramaCuerpos("Dori", 20, 40, bitmap, nullptr, static_cast<int>(t.size()), t, 1060, 640);
    TablaEstrellas = estrellas;
    NumeroEstrellas = numero;
    const auto textos = grabado.Textos();
    EXPECT_NE(std::find(textos.begin(), textos.end(), " Aldebaran      "), textos.end());
    EXPECT_NE(std::find(textos.begin(), textos.end(), " Regulus        "), textos.end());
    // Rows are as tall as their glyphs: the glyphs of neighbouring rows stay apart.
    EXPECT_TRUE(ComprobarTextosLegibles(copia, {20, 40, 1080, 680}));
    EXPECT_TRUE(imagen->GuardarPNG((fs::path(CarpetaEjecutable()).parent_path().parent_path() / "dori.png").string()));
}

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/letrapagina.h"
#include "foundations/mapaglifos.h"
#include "foundations/parametros.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "platform/lienzo_grabador.h"
#include "platform/fabricalienzos.h"
#include "tests/comun/figuras.h"

namespace {

class Dispositivo : public ::testing::Test {
protected:
    void SetUp() override {
        guardado_ = DispositivoActual;
        ColorNegro = RGB(0, 0, 64);
        GlifosEnNegro = false;
        ModoColorPantalla = 0;
        ModoColorImpresora = 2;
        ModoColorArchivo = 1;
        ParametrosPorDefecto();
    }
    void TearDown() override {
        DispositivoActual = guardado_;
        GlifosEnNegro = false;
        ColorNegro = RGB(0, 0, 64);
    }
    // A printer record at `ppp` dots per inch on a recording canvas.
    static TDispositivo Impresora(LienzoGrabador& l, int ppp, bool paisaje) {
        l.FijarResolucion(ppp, ppp);
        l.FijarTamano(paisaje ? 7016 : 4961, paisaje ? 4961 : 7016);
        TDispositivo d;
        PrepararImpresora(d, l, paisaje);
        return d;
    }
    TDispositivo guardado_;
};

TEST_F(Dispositivo, RegistroInicialNoDivideEntreCero) {
    DispositivoActual = TDispositivo{};
    EXPECT_EQ(DispositivoActual.PuntosPulgadaX, 1);
    EXPECT_EQ(DispositivoActual.ReferenciaX, 0);
    EXPECT_EQ(EscalarAPixeles(5), 5);
    EXPECT_EQ(EscalarAPixeles(0), 0);
    EXPECT_EQ(DecimasMmAPixeles(254), 1);
}

TEST_F(Dispositivo, LongitudesEnPantallaEImpresora) {
    LienzoGrabador lienzo(700, 700, 96);
    PrepararDispositivoPantalla(DispositivoActual, lienzo, 700);
    struct Caso {
        double decimas;
        int pixeles;
    };
    const Caso pantalla[] = {{1, 1}, {-1, -1}, {0, 0}, {254, 69}, {0.001, 1}, {-0.001, -1}, {100, 27}, {2540, 690}};
    for (const auto& c : pantalla) EXPECT_EQ(DecimasMmAPixeles(c.decimas), c.pixeles) << c.decimas;
    EXPECT_EQ(EscalarAPixeles(96), 69);
    EXPECT_EQ(EscalarAPixeles(0.1), 1);
    EXPECT_EQ(EscalarAPixeles(-0.1), -1);
    EXPECT_EQ(EscalarAPixeles(0), 0);
    EXPECT_EQ(PixelesLimitados(10), 3);

    LienzoGrabador papel;
    DispositivoActual = Impresora(papel, 600, false);
    EXPECT_EQ(EscalarAPixeles(96), 96);  // one reference unit is one printer pixel
    EXPECT_EQ(DecimasMmAPixeles(10), 24);
    EXPECT_EQ(PixelesLimitados(10), 20);
    EXPECT_EQ(PixelesLimitados(100), 200);  // 236 would be longer
    EXPECT_EQ(PixelesLimitados(-10), -24);
}

TEST_F(Dispositivo, ColoresSegunElModo) {
    DispositivoActual.ModoColor = 1;
    const TColor rojo = RGB(255, 0, 0), azul = RGB(0, 0, 255), blanco = RGB(255, 255, 255);
    EXPECT_FALSE(DispositivoEnColor());
    EXPECT_EQ(ColorDeDispositivo(rojo), 0u);
    EXPECT_EQ(ColorDeDispositivo(blanco), blanco);
    EXPECT_EQ(ColorDeFondo(rojo), blanco);
    EXPECT_EQ(ColorDeFondo(0), 0u);
    EXPECT_EQ(ColorDistinto(rojo, rojo), 0u);
    EXPECT_EQ(ColorDistinto(rojo, azul), blanco);
    EXPECT_EQ(ColorDistinto(blanco, blanco), blanco);
    EXPECT_EQ(ColorDeTrazo(rojo), 0u);

    for (int modo : {0, 2, 7}) {
        DispositivoActual.ModoColor = modo;
        EXPECT_TRUE(DispositivoEnColor());
        EXPECT_EQ(ColorDeDispositivo(0), 0x2400000u);
        EXPECT_EQ(ColorDeDispositivo(rojo), rojo + MarcaColorPaleta);
        EXPECT_EQ(ColorDeFondo(rojo), rojo + MarcaColorPaleta);
        EXPECT_EQ(ColorDistinto(rojo, rojo), rojo + MarcaColorPaleta);
        EXPECT_EQ(ColorDeTrazo(azul), azul + MarcaColorPaleta);
    }
    ColorNegro = RGB(10, 20, 30);
    EXPECT_EQ(ColorDeDispositivo(0), RGB(10, 20, 30) + MarcaColorPaleta);
    GlifosEnNegro = true;
    EXPECT_EQ(ColorDeTrazo(azul), 0u);
    EXPECT_EQ(ColorDeTrazo(blanco), blanco);
    EXPECT_EQ(ColorDeDispositivo(azul), azul + MarcaColorPaleta);  // only strokes turn black
}

// The margins come from the page parameters in centimetres and turn with the
// paper in landscape.
TEST_F(Dispositivo, MargenesDeImpresora) {
    struct Caso {
        bool paisaje;
        int ppp;
        int izq, der, sup, inf;
    };
    const Caso casos[] = {
        {true, 600, 236, 24, 118, 118},
        {false, 600, 118, 118, 236, 24},
        {false, 300, 59, 59, 118, 12},
    };
    for (const auto& c : casos) {
        LienzoGrabador papel;
        const TDispositivo d = Impresora(papel, c.ppp, c.paisaje);
        EXPECT_EQ(d.MargenIzquierdo, c.izq) << c.paisaje << " " << c.ppp;
        EXPECT_EQ(d.MargenDerecho, c.der) << c.paisaje << " " << c.ppp;
        EXPECT_EQ(d.MargenSuperior, c.sup) << c.paisaje << " " << c.ppp;
        EXPECT_EQ(d.MargenInferior, c.inf) << c.paisaje << " " << c.ppp;
        EXPECT_TRUE(d.EsImpresora && !d.EsPantalla && !d.EsMapaBits);
        EXPECT_EQ(d.ReferenciaX, c.ppp);
        EXPECT_EQ(d.ModoColor, 2);
        EXPECT_EQ(d.Lienzo, &papel);
    }

    // Zero margins keep the minimum of 2 pixels where the paper needs it;
    // margins that are no numbers count as 0.
    ParametrosPagina = {"a;sup=0", "b;inf=x", "c;izq=0", "d;der=0.0"};
    LienzoGrabador papel;
    TDispositivo d = Impresora(papel, 600, false);
    EXPECT_EQ(d.MargenIzquierdo, 0);
    EXPECT_EQ(d.MargenDerecho, 2);
    EXPECT_EQ(d.MargenSuperior, 0);
    EXPECT_EQ(d.MargenInferior, 2);
    d = Impresora(papel, 600, true);
    EXPECT_EQ(d.MargenIzquierdo, 2);
    EXPECT_EQ(d.MargenDerecho, 2);
    EXPECT_EQ(d.MargenSuperior, 2);
    EXPECT_EQ(d.MargenInferior, 0);
}

TEST_F(Dispositivo, ImpresoraPDFApaisada) {
    AsegurarAplicacionQt();
    const std::string ruta = (fs::current_path() / "dispositivo_apaisado.pdf").string();
    auto doc = CrearLienzoPDF(ruta, true, 600);
    ASSERT_TRUE(doc);
    TDispositivo d;
    PrepararImpresora(d, *doc);
    EXPECT_GT(d.Ancho, d.Alto);
    EXPECT_EQ(d.MargenIzquierdo, 236);
    EXPECT_EQ(d.MargenDerecho, 24);
    EXPECT_EQ(d.MargenSuperior, 118);
    EXPECT_EQ(d.MargenInferior, 118);
    EXPECT_EQ(CapacidadDispositivo(*doc, "t"), 2);
    doc->Abortar();
}

// A large screen image draws the page as the 1000-pixel picture at 96 dots per
// inch does, scaled: its texts keep their share of the page instead of
// shrinking to 69 dots per inch over a wider page.
TEST_F(Dispositivo, PantallaGrandeComoLaPaginaDeMilPixeles) {
    struct Caso {
        int lado, ppp;
    } casos[] = {{300, 69}, {700, 69}, {723, 69}, {724, 70}, {932, 89}, {1000, 96}, {2000, 192}};
    for (const Caso& c : casos) {
        LienzoGrabador l(c.lado, c.lado, 96);
        TDispositivo d;
        PrepararDispositivoPantalla(d, l, c.lado);
        EXPECT_EQ(d.PuntosPulgadaY, c.ppp) << c.lado;
        EXPECT_EQ(d.ReferenciaX, 96);
    }
}

// A layout settled by measuring letters on a larger page is settled as on
// the 1000-pixel page: a box's width taken back to it (the rounded resolution
// of a 1200-pixel page, and of a half-size cell on it, made the width 3
// pixels short and a caption broke at another word), and the page measured at
// its reference meanwhile, put back after.
TEST_F(Dispositivo, MedidasComoEnLaPaginaDeMil) {
    struct Caso {
        int lado, ppp, referencia, caja, cajaEnMil;
    } casos[] = {{1000, 96, 96, 447, 447}, {800, 77, 96, 357, 357}, {1500, 144, 96, 671, 447},
                 {1200, 115, 96, 537, 447}, {1200, 58, 48, 537, 447}, {1500, 72, 48, 672, 448}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.lado) + " px, " + std::to_string(c.ppp) + " ppp");
        TDispositivo d;
        d.Ancho = d.Alto = c.lado;
        d.PuntosPulgadaX = d.PuntosPulgadaY = c.ppp;
        d.ReferenciaX = d.ReferenciaY = c.referencia;
        DispositivoActual = d;
        const std::int64_t ocho = EscalarAPixeles(8);
        EXPECT_EQ(PixelesEnPaginaDeMil(c.caja), c.cajaEnMil);
        {
            ComoPaginaDeMil mil;
            EXPECT_EQ(FactorLetraLegible(), 1.0);
            EXPECT_EQ(EscalarAPixeles(8), c.ppp > c.referencia ? 8 : ocho);
            EXPECT_EQ(PixelesEnPaginaDeMil(c.cajaEnMil), c.cajaEnMil);
        }
        EXPECT_EQ(DispositivoActual.PuntosPulgadaY, c.ppp);
        EXPECT_EQ(EscalarAPixeles(8), ocho);
    }
}

// A drawer that sets its letters smaller by growing the horizontal reference
// (the verification table fitting its rows on the page) measures, as on the
// 1000-pixel page, the size that page takes under the same reference: its
// resolution shrinks by the page's scale and the reference stays. Put to the
// reference, 9 units gave 9 points where the 1000-pixel page sets 8.
TEST_F(Dispositivo, ComoEnLaPaginaDeMilConReferenciaCrecida) {
    struct Caso {
        int lado, ppp, referenciaX, puntos;
    } casos[] = {{1000, 96, 105, 8}, {1500, 144, 105, 8}, {1200, 115, 105, 8}, {1500, 144, 96, 9}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.lado) + " px, reference " + std::to_string(c.referenciaX));
        TDispositivo d;
        d.Ancho = d.Alto = c.lado;
        d.PuntosPulgadaX = d.PuntosPulgadaY = c.ppp;
        d.ReferenciaX = c.referenciaX;
        d.ReferenciaY = 96;
        DispositivoActual = d;
        {
            ComoPaginaDeMil mil;
            EXPECT_EQ(EscalarAPixeles(9), c.puntos);
            EXPECT_EQ(DispositivoActual.ReferenciaX, c.referenciaX);
        }
        EXPECT_EQ(DispositivoActual.PuntosPulgadaX, c.ppp);
        EXPECT_EQ(DispositivoActual.ReferenciaX, c.referenciaX);
    }
}

TEST_F(Dispositivo, RegistrosDePantallaYMapaDeBits) {
    ModoColorPantalla = 2;
    ModoColorArchivo = 1;
    LienzoGrabador l(700, 700, 96);
    TDispositivo d;
    PrepararDispositivoPantalla(d, l, 700);
    EXPECT_TRUE(d.EsPantalla && !d.EsImpresora && !d.EsMapaBits);
    EXPECT_EQ(d.PuntosPulgadaX, 69);
    EXPECT_EQ(d.ReferenciaY, 96);
    EXPECT_EQ(d.MargenIzquierdo, 4);  // round(3.5), halves to even
    EXPECT_EQ(d.MargenDerecho, 4);
    EXPECT_EQ(d.MargenInferior, 4);
    EXPECT_EQ(d.MargenSuperior, 0);
    EXPECT_EQ(d.ModoColor, 2);
    const auto* limpieza = l.Primera("FillRect");
    ASSERT_NE(limpieza, nullptr);
    EXPECT_EQ(limpieza->Brush.Color, 0xFFFFFFu);
    EXPECT_EQ(limpieza->Args, (std::vector<int>{0, 0, 700, 700}));

    PrepararDispositivoMapaBits(d, l, 2000, 1000, 300);
    EXPECT_TRUE(d.EsMapaBits && !d.EsImpresora && !d.EsPantalla);
    EXPECT_EQ(d.PuntosPulgadaX, 300);
    EXPECT_EQ(d.ReferenciaX, 96);
    EXPECT_EQ(d.MargenIzquierdo, 50);
    EXPECT_EQ(d.MargenDerecho, 50);
    EXPECT_EQ(d.MargenSuperior, 12);  // round(12.5)
    EXPECT_EQ(d.MargenInferior, 12);
    EXPECT_EQ(d.ModoColor, 1);
}

TEST_F(Dispositivo, LetrasParaUnaAlturaYGiradas) {
    LienzoGrabador l(500, 500, 96);
    DispositivoActual = TDispositivo{};
    DispositivoActual.Lienzo = &l;
    struct Caso {
        double altura;
        int puntos;
    };
    const Caso casos[] = {{0, 1}, {-5, 1}, {1.3, 1}, {1.34, 2}, {20, 15}, {20.1, 16}, {1e9, 288}};
    for (const auto& c : casos) EXPECT_EQ(TamanoDeLetraParaAltura("Times New Roman", c.altura), c.puntos) << c.altura;
    EXPECT_EQ(l.Font.Nombre, "Times New Roman");
    EXPECT_EQ(l.Font.Size, 288);
    EXPECT_EQ(l.Font.Height, 0);
    l.FijarResolucion(96, 300);
    EXPECT_EQ(TamanoDeLetraParaAltura("Arial", 20), 5);  // the canvas's vertical resolution counts

    l.Font.Negrita = true;
    CrearLetraGirada(DispositivoActual, 45.04);
    EXPECT_EQ(l.Font.Escapamiento, 450);
    EXPECT_TRUE(l.Font.Negrita);
    EXPECT_EQ(l.Font.Nombre, "Arial");
    CrearLetraGirada(DispositivoActual, -90);
    EXPECT_EQ(l.Font.Escapamiento, -900);
    TDispositivo sinLienzo;
    CrearLetraGirada(sinLienzo, 10);  // nothing to turn: nothing happens
}

TEST_F(Dispositivo, CapacidadesEInforme) {
    LienzoGrabador l(1000, 500, 96);
    l.FijarResolucion(150, 75);
    EXPECT_EQ(CapacidadDispositivo(l, ""), 75);
    EXPECT_EQ(CapacidadDispositivo(l, "y"), 75);
    EXPECT_EQ(CapacidadDispositivo(l, "z"), 75);
    EXPECT_EQ(CapacidadDispositivo(l, "x"), 150);
    EXPECT_EQ(CapacidadDispositivo(l, "Xtra"), 150);
    EXPECT_EQ(CapacidadDispositivo(l, "c"), 0);
    EXPECT_EQ(CapacidadDispositivo(l, "T"), 1);

    l.FijarResolucion(96, 96);
    DispositivoActual.ModoColor = 2;
    InformeDispositivo(10, 20, 12, l, "Courier New");
    const int h = l.AlturaFuente(l.Font);  // 16 pixels for 12 points at 96
    const int w = l.TextWidth("H");
    ASSERT_EQ(l.Contar("TextOut"), 17);  // lines 1..18 without line 6
    const auto textos = l.Textos();
    EXPECT_EQ(textos[0], "0000000111111111  CurveCAP");
    EXPECT_EQ(textos[4], "0000000000010000  TCCRANY");
    EXPECT_EQ(textos[5], "HSIZE 265");
    EXPECT_EQ(textos[6], "VSIZE 132");
    EXPECT_EQ(textos[7], "HRES  1000");
    EXPECT_EQ(textos[8], "VRES  500");
    EXPECT_EQ(textos[9], "LXRES 96");
    EXPECT_EQ(textos[14], "CLRES 24");
    EXPECT_EQ(textos[15], "CHRes 96");
    EXPECT_EQ(textos[16], "CVRes 96");
    const auto* primera = l.BuscarTexto("HSIZE 265");
    ASSERT_NE(primera, nullptr);
    EXPECT_EQ(primera->Args, (std::vector<int>{10 + w, 20 + 7 * h}));
    EXPECT_EQ(primera->Font.Nombre, "Courier New");
    EXPECT_EQ(primera->Font.Size, 12);
    EXPECT_EQ(primera->Font.Color, RGB(0, 0, 255) + MarcaColorPaleta);

    // A device of no size: the divisions are guarded.
    LienzoGrabador vacio(0, 0, 96);
    InformeDispositivo(0, 0, 8, vacio, "Arial");
    EXPECT_NE(vacio.BuscarTexto("CHRes 0"), nullptr);
}

TEST_F(Dispositivo, MapaDeGlifos) {
    struct Caso {
        std::string codigo;
        std::string glifo;
    };
    const Caso casos[] = {{"e", "Q"}, {"y", "1"}, {"NS", "}"}, {"", "1"}, {" ", " "}, {"t", "|"},
                          {"C", "\\"}, {"H", "{"}, {"M", "3"}, {"lh", "R"}, {"hl", "1"}};
    for (const auto& c : casos) EXPECT_EQ(GlifoDeSimbolo(c.codigo), c.glifo) << "[" << c.codigo << "]";
    EXPECT_EQ(GlifoDeLetra('e'), "Q");
    EXPECT_EQ(GlifoDeLetra('y'), "1");
    EXPECT_EQ(GlifoDeLetra('V'), "_");
    const std::string codigos = CodigosGlifos, glifos = CaracteresGlifos;
    ASSERT_EQ(codigos.size(), 23u);
    ASSERT_EQ(glifos.size(), 23u);
    for (std::size_t i = 0; i < codigos.size(); ++i) EXPECT_EQ(GlifoDeLetra(codigos[i]), glifos.substr(i, 1));
}

// ---- One figure on the three targets ----------------------------------------------------

// Reports every line drawn on a document canvas while passing it on.
class LienzoEspia : public LienzoReenviado {
public:
    explicit LienzoEspia(Lienzo& destino) : destino_(destino) {}
    std::vector<std::pair<TPunto, TPunto>> Lineas;
    void LineTo(int x, int y) override {
        Lineas.push_back({PenPos(), {x, y}});
        LienzoReenviado::LineTo(x, y);
    }

protected:
    Lienzo& Destino() override { return destino_; }
    const Lienzo& Destino() const override { return destino_; }

private:
    Lienzo& destino_;
};

// A small page: a frame on the margins, a 10 mm line, a 20 mm circle, text
// sized in tenths of a millimetre, turned text, glyphs and colour swatches.
// Returns where the 10 mm line starts.
TPunto DibujarFigura(const TDispositivo& d) {
    DispositivoActual = d;
    Lienzo& l = *d.Lienzo;
    l.Pen.Ancho = 1;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Color = ColorDeDispositivo(RGB(128, 128, 128));
    l.Brush.Estilo = EstiloBrocha::Clara;
    l.Rectangle(d.MargenIzquierdo, d.MargenSuperior, d.Ancho - d.MargenDerecho, d.Alto - d.MargenInferior);

    const TPunto inicio{d.MargenIzquierdo + DecimasMmAPixeles(100), d.MargenSuperior + DecimasMmAPixeles(150)};
    l.Pen.Color = ColorDeDispositivo(0);
    l.MoveTo(inicio.x, inicio.y);
    l.LineTo(inicio.x + DecimasMmAPixeles(100), inicio.y);

    const int r = DecimasMmAPixeles(100);
    const int cx = inicio.x + DecimasMmAPixeles(300), cy = inicio.y;
    l.Pen.Color = ColorDeTrazo(LeerColor("Naval", 0));
    l.Ellipse(cx - r, cy - r, cx + r, cy + r);

    l.Fondo = ModoFondo::Transparente;
    l.Font.Color = ColorDeDispositivo(LeerColor("rojo", 0));
    l.Font.Escapamiento = 0;
    TamanoDeLetraParaAltura("Arial", DecimasMmAPixeles(40));
    l.TextOut(inicio.x, inicio.y + DecimasMmAPixeles(30), "10 mm");

    TDispositivo girado = d;
    CrearLetraGirada(girado, 90);
    l.TextOut(cx + r + DecimasMmAPixeles(50), cy + r, "girado");
    l.Font.Escapamiento = 0;

    l.Font.Color = ColorDeDispositivo(0);
    TamanoDeLetraParaAltura("Astro", DecimasMmAPixeles(60));
    std::string glifos;
    for (char c : std::string("elhvmjsunpNS")) glifos += GlifoDeLetra(c);
    l.TextOut(inicio.x, inicio.y + DecimasMmAPixeles(120), glifos);

    const char* nombres[] = {"rojo", "naranja", "amarillo", "verde", "cian", "azul", "violeta", "magenta"};
    int x = inicio.x;
    const int lado = DecimasMmAPixeles(50);
    for (const char* n : nombres) {
        l.Brush.Estilo = EstiloBrocha::Solida;
        l.Brush.Color = ColorDeFondo(LeerColor(n, 0));
        l.Pen.Color = ColorDeDispositivo(0);
        l.Rectangle(x, inicio.y + DecimasMmAPixeles(220), x + lado, inicio.y + DecimasMmAPixeles(220) + lado);
        x += lado + DecimasMmAPixeles(10);
    }
    return inicio;
}

// Painted pixels of the row from x onward, up to the first white one.
int LargoPintado(Lienzo& l, TPunto desde) {
    int n = 0;
    while (desde.x + n < l.Ancho() && (l.GetPixel(desde.x + n, desde.y) & 0xFFFFFF) != 0xFFFFFF) ++n;
    return n;
}

TEST_F(Dispositivo, UnaFiguraEnPantallaMapaDeBitsEImpresora) {
    AsegurarAplicacionQt();
    ModoColorPantalla = 2;
    ModoColorArchivo = 2;

    // Screen: a square image at 69 dots per inch against a reference of 96.
    auto pantalla = CrearLienzoImagen(500, 500, 96);
    ASSERT_TRUE(pantalla);
    TDispositivo dp;
    PrepararDispositivoPantalla(dp, *pantalla, 500);
    TPunto a = DibujarFigura(dp);
    EXPECT_EQ(DecimasMmAPixeles(100), 27);
    EXPECT_EQ(LargoPintado(*pantalla, a), 27);
    EXPECT_EQ(pantalla->GetPixel(a.x, a.y) & 0xFFFFFF, ColorNegro);
    DescribirFigura("Test page on the screen device (69 dpi against 96): margin frame, 10 mm line, 20 mm circle, turned text, "
                    "planet glyphs, eight colour swatches");
    EXPECT_TRUE(pantalla->GuardarPNG((fs::current_path() / "dispositivo_pantalla.png").string()));

    // A bitmap file at 300 dots per inch.
    auto mapa = CrearLienzoImagen(1200, 1200, 300);
    ASSERT_TRUE(mapa);
    TDispositivo dm;
    PrepararDispositivoMapaBits(dm, *mapa, 1200, 1200, 300);
    a = DibujarFigura(dm);
    EXPECT_EQ(LargoPintado(*mapa, a), 118);
    DescribirFigura("The same test page on a 300 dpi bitmap: the 10 mm line is 118 pixels long");
    EXPECT_TRUE(mapa->GuardarPNG((fs::current_path() / "dispositivo_300ppp.png").string()));
    EXPECT_TRUE(mapa->GuardarBMP((fs::current_path() / "dispositivo_300ppp.bmp").string(), false));

    // The printer, as a PDF file at its own resolution.
    OpcionesImpresion opciones;
    opciones.Aceptado = true;
    opciones.AArchivoPDF = true;
    opciones.ArchivoPDF = (fs::current_path() / "dispositivo_impresora.pdf").string();
    auto doc = CrearLienzoImpresion(opciones);
    ASSERT_TRUE(doc);
    LienzoEspia espia(*doc);
    TDispositivo di;
    PrepararImpresora(di, espia, doc->Paisaje());
    const int ppp = di.PuntosPulgadaX;
    EXPECT_EQ(ppp, doc->PuntosPulgadaX());
    a = DibujarFigura(di);
    ASSERT_FALSE(espia.Lineas.empty());
    const auto& linea = espia.Lineas.front();
    EXPECT_EQ(linea.first, a);
    EXPECT_EQ(linea.second.x - linea.first.x, static_cast<int>(Round(ppp * 100.0 / 254.0)));
    EXPECT_EQ(linea.second.y, a.y);
    EXPECT_TRUE(doc->Terminar());
    EXPECT_GT(fs::file_size(opciones.ArchivoPDF), 500u);

    // Black and white: the frame and the swatches turn black, the page stays white.
    ModoColorArchivo = 1;
    auto bn = CrearLienzoImagen(600, 600, 150);
    PrepararDispositivoMapaBits(dm, *bn, 600, 600, 150);
    a = DibujarFigura(dm);
    EXPECT_EQ(LargoPintado(*bn, a), 59);
    EXPECT_EQ(bn->GetPixel(a.x, a.y) & 0xFFFFFF, 0u);
    EXPECT_EQ(bn->GetPixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);
    DescribirFigura("The same test page on a 150 dpi bitmap in black and white: lines, text and swatches black on white");
    EXPECT_TRUE(bn->GuardarPNG((fs::current_path() / "dispositivo_bn.png").string()));
}

}  // namespace

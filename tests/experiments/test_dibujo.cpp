// Line-drawing files of "dibujo": each command on the recording canvas, in a
// 700 x 700 cell at the page's corner (10 pixels a user unit, y upwards from
// pixel row 700).
#include <gtest/gtest.h>

#include <chrono>

#include "entorno_dibujo.h"
#include "tests/comun/entorno.h"
#include "experiments/dibujo.h"
#include "foundations/colores.h"

namespace {

using entorno_dibujo::Rgb;

class Dibujo : public entorno_dibujo::DibujoGrabado {
protected:
    // Runs the text in a fresh cell; the set-up itself draws nothing.
    TEstadoDibujo Ejecutar(const std::string& texto, int x0 = 0, int y0 = 0, int ancho = 700, int alto = 700) {
        TEstadoDibujo e = PrepararDibujo(d, x0, y0, ancho, alto);
        lienzo.Limpiar();
        EjecutarTextoDibujo(e, texto);
        return e;
    }
    // Every segment drawn with LineTo, as "x0,y0-x1,y1".
    std::vector<std::string> Segmentos() const {
        std::vector<std::string> s;
        for (const auto* c : lienzo.Buscar("LineTo"))
            s.push_back(std::to_string(c->Desde.x) + "," + std::to_string(c->Desde.y) + "-" +
                        std::to_string(c->Args[0]) + "," + std::to_string(c->Args[1]));
        return s;
    }
    int Dibujos() const {
        int n = 0;
        for (const auto& c : lienzo.Llamadas)
            if (c.Op != "MoveTo") ++n;
        return n;
    }
};

TEST_F(Dibujo, FicherosQueNoDibujanNada) {
    const char* casos[] = {"", "fin\r\nl=0,0;10,10;\r\n", "  FIN  ' final\r\nl=0,0;10,10;", "Fin\nT=hola",
                           "' solo un comentario\n\n   \n", "l=10,10;20,20", "z=1,2;3,4;\nr=lo que sea\n"};
    for (const char* texto : casos) {
        Ejecutar(texto);
        EXPECT_EQ(Dibujos(), 0) << "[" << texto << "]\n" << lienzo.Volcado();
    }
}

TEST_F(Dibujo, PolilineasPuntosYRegistros) {
    struct Caso {
        const char* texto;
        std::vector<std::string> segmentos;
    };
    const Caso casos[] = {
        {"l=10,10;20,20;", {"100,600-200,500"}},
        {"l=10,10;20,20;30,10", {"100,600-200,500"}},  // after the last ";" nothing
        {"l=10,10;malo;20,x;30,30;", {"100,600-300,400"}},  // invalid items skipped
        {"l=10,10;i5,0;i0,5;", {"100,600-150,600", "150,600-150,550"}},
        {"l=20,30;\nm=3;\nl=0,0;x3,y3;", {"0,700-200,400"}},
        {"l=20,30;\nm=;3 ;\nl=0,0;x3,0;", {"0,700-200,700"}},  // ";" and blanks dropped from "m"
        {"l=20,30;\nv=13;\nl=i1,1;i1,1;", {"210,390-220,380"}},  // "v 13" does nothing
        {"l=20,30;\nm=12;\nl=0,0;\nv=12;\nl=i0,0;i1,0;", {"200,400-210,400"}},
        {"l=0,0;x13,5;x0,5;5,5;", {"0,700-50,650"}},  // register 13 and 0 are no points
    };
    for (const Caso& c : casos) {
        Ejecutar(c.texto);
        EXPECT_EQ(Segmentos(), c.segmentos) << c.texto << "\n" << lienzo.Volcado();
    }
}

TEST_F(Dibujo, LeerPuntoDibRelativoYRegistros) {
    TEstadoDibujo e = PrepararDibujo(d, 0, 0, 700, 700);
    TPunto p{};
    ASSERT_TRUE(LeerPuntoDib(e, " 12.5 , 7 ", p));
    EXPECT_EQ(p, (TPunto{125, 630}));
    ASSERT_TRUE(LeerPuntoDib(e, "i-2.5,3", p));
    EXPECT_DOUBLE_EQ(e.X, 10);
    EXPECT_DOUBLE_EQ(e.Y, 10);
    e.RegX[4] = 33;
    e.RegY[2] = 44;
    ASSERT_TRUE(LeerPuntoDib(e, "x4,y2", p));
    EXPECT_EQ(p, (TPunto{330, 260}));
    for (const char* malo : {"", "12", "a,b", "y2,x4", "x,3", "3,y", "1,2,3"}) {
        EXPECT_FALSE(LeerPuntoDib(e, malo, p)) << malo;
        EXPECT_DOUBLE_EQ(e.X, 33) << malo;
    }
}

TEST_F(Dibujo, CirculosArcosYSectores) {
    // No angles: a circle of the horizontal radius, the vertical one unused.
    Ejecutar("cir=35,35,-10,-20;");
    ASSERT_EQ(lienzo.Contar("Ellipse"), 1) << lienzo.Volcado();
    EXPECT_EQ(lienzo.Primera("Ellipse")->Args, (std::vector<int>{250, 250, 450, 450}));
    // The radius to a point: "C" counts as "cir".
    Ejecutar("C=35,35,35,38;");
    EXPECT_EQ(lienzo.Primera("Ellipse")->Args, (std::vector<int>{320, 320, 380, 380}));
    // A whole turn as 120 segments through the point at angle 0.
    Ejecutar("cir=35,35,45,35,0,360;");
    ASSERT_EQ(lienzo.Contar("Polyline"), 1);
    const auto& arco = lienzo.Primera("Polyline")->Args;
    ASSERT_EQ(arco.size(), 2u * 121);
    EXPECT_EQ(arco[0], 450);
    EXPECT_EQ(arco[1], 350);
    EXPECT_EQ(arco[2 * 30], 350);  // a quarter turn counter-clockwise: straight up
    EXPECT_EQ(arco[2 * 30 + 1], 250);
    // An elliptic quarter: 30 segments, radii 100 across and 50 up.
    Ejecutar("cir=35,35,-10,-5,0,90;");
    const auto& cuarto = lienzo.Primera("Polyline")->Args;
    ASSERT_EQ(cuarto.size(), 2u * 31);
    EXPECT_EQ(cuarto.back(), 300);
    EXPECT_EQ(cuarto[cuarto.size() - 2], 350);
    // A short arc still has three segments; an unreadable seventh field or a
    // missing number draws nothing.
    Ejecutar("cir=35,35,45,35,10,11;");
    EXPECT_EQ(lienzo.Primera("Polyline")->Args.size(), 2u * 4);
    for (const char* nada : {"cir=35,35,45,35,0,90,x;", "cir=35,35,45;", "cir=35,a,45,35;", "sec=35,35,-10,-5,0;"}) {
        Ejecutar(nada);
        EXPECT_EQ(Dibujos(), 0) << nada << "\n" << lienzo.Volcado();
    }
    // A ring sector in the pen colour between the vertical and horizontal radii.
    Ejecutar("c=(0,128,0)\nsec=35,35,-10,-5,0,90;");
    ASSERT_GT(lienzo.Contar("Polygon"), 0) << lienzo.Volcado();
    for (const auto* p : lienzo.Buscar("Polygon")) {
        EXPECT_EQ(Rgb(p->Brush.Color), RGB(0, 128, 0));
        for (std::size_t k = 0; k + 1 < p->Args.size(); k += 2) {
            EXPECT_GE(p->Args[k], 349);  // first quadrant: right of and above the centre
            EXPECT_LE(p->Args[k + 1], 351);
        }
    }
}

TEST_F(Dibujo, RutasDeTortuga) {
    TEstadoDibujo e = Ejecutar("t=10,10;d 90;a 20;");
    EXPECT_EQ(Segmentos(), (std::vector<std::string>{"100,600-100,400"}));
    e = Ejecutar("s=10,10;d 90;a 20;");
    EXPECT_TRUE(Segmentos().empty());
    EXPECT_NEAR(e.X, 10, 1e-12);
    EXPECT_NEAR(e.Y, 30, 1e-12);
    // A square by a repeat, the heading carried to the next line, a register
    // set by the path and steps without a number ignored.
    e = Ejecutar("t=10,10;d 0;x 4;(@;a 10;g 90;);a 5;m 7;a;\nt=@;a 10;");
    EXPECT_EQ(Segmentos(), (std::vector<std::string>{"100,600-200,600", "200,600-200,500", "200,500-100,500",
                                                     "100,500-100,600", "100,600-150,600", "150,600-250,600"}));
    EXPECT_NEAR(e.RegX[7], 15, 1e-12);
    EXPECT_NEAR(e.Rumbo, 360, 1e-12);
    // Without any ";" there is no path; an invalid start ends it.
    for (const char* nada : {"t=10,10", "t=malo;a 10;", "s=@;a 10;"}) {
        Ejecutar(nada);
        EXPECT_TRUE(Segmentos().empty()) << nada;
    }
}

TEST_F(Dibujo, RepeticionesAnidadasSeCortan) {
    // 10^12 steps asked for in one line: the path stops at the bound, with a note.
    const auto inicio = std::chrono::steady_clock::now();
    TEstadoDibujo e = Ejecutar("s=0,0;x 10000;(@;x 10000;(@;x 10000;(@;a 1;););)\nl=1,1;2,2;");
    const auto segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    EXPECT_LT(segundos, 20.0);
    ASSERT_EQ(e.Notas.size(), 1u);
    EXPECT_NE(e.Notas[0].find("1000000"), std::string::npos);
    EXPECT_GT(e.Pasos, MaxPasosRuta);
    // The file goes on after the cut path.
    EXPECT_EQ(Segmentos(), (std::vector<std::string>{"10,690-20,680"}));
    // A drawn path with a repeat that fits draws every step.
    Ejecutar("t=0,0;d 90;x 3;(@;x 2;(@;a 1;););");
    EXPECT_EQ(lienzo.Contar("LineTo"), 6);
}

TEST_F(Dibujo, PlumaColorGuiaYTextos) {
    TEstadoDibujo e = Ejecutar("p=\nl=0,0;1,1;");
    EXPECT_DOUBLE_EQ(e.Pluma, 1);
    EXPECT_EQ(lienzo.Primera("LineTo")->Pen.Ancho, DecimasMmAPixeles(1));
    e = Ejecutar("p=8;\nc=blanco\nl=0,0;1,1;\nc=(255,0,0)\nl=0,0;1,1;\nc=nada que leer\nl=0,0;1,1;");
    const auto lineas = lienzo.Buscar("LineTo");
    ASSERT_EQ(lineas.size(), 3u);
    EXPECT_EQ(lineas[0]->Pen.Ancho, DecimasMmAPixeles(8));
    EXPECT_EQ(lineas[0]->Pen.Color, RGB(255, 255, 255));
    EXPECT_EQ(Rgb(lineas[1]->Pen.Color), RGB(255, 0, 0));
    EXPECT_EQ(Rgb(lineas[2]->Pen.Color), Rgb(ColorDeDispositivo(0)));

    // The red guide runs over the whole page height; the pen comes back.
    Ejecutar("p=5\nY=35\nl=0,0;1,1;");
    const auto guia = lienzo.Buscar("LineTo");
    ASSERT_EQ(guia.size(), 2u);
    EXPECT_EQ(guia[0]->Desde, (TPunto{350, 0}));
    EXPECT_EQ(guia[0]->Args, (std::vector<int>{350, d.Alto}));
    EXPECT_EQ(Rgb(guia[0]->Pen.Color), RGB(255, 0, 0));
    EXPECT_EQ(guia[1]->Pen.Ancho, DecimasMmAPixeles(5));
    EXPECT_EQ(Rgb(guia[1]->Pen.Color), Rgb(ColorDeDispositivo(0)));

    // Texts: size for Wd/1140 x pen x 9.3333 pixels, centred over the point,
    // or centred on it in Times after "F".
    Ejecutar("l=35,35;\nT=Hola", 0, 0, 1140, 1140);
    const LlamadaLienzo* t = lienzo.Primera("TextOut");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Texto, "Hola");
    EXPECT_EQ(t->Font.Nombre, "Arial");
    EXPECT_EQ(t->Font.Size, 21);  // 28 pixels at 96 dots per inch
    const int h = lienzo.AlturaFuente(t->Font);
    const int w = (6 * h * 4 + 5) / 10;
    EXPECT_EQ(t->Args, (std::vector<int>{570 - w / 2, 570 - h}));
    EXPECT_EQ(t->Brush.Estilo, EstiloBrocha::Clara);
    Ejecutar("F\nl=35,35;\nT=Hola", 0, 0, 1140, 1140);
    t = lienzo.Primera("TextOut");
    EXPECT_EQ(t->Font.Nombre, "Times New Roman");
    EXPECT_EQ(t->Args[1], 570 - lienzo.AlturaFuente(t->Font) / 2);
    // A pen of 0 or below: the smallest size.
    for (const char* pluma : {"p=0", "p=-4"}) {
        Ejecutar(std::string(pluma) + "\nT=x");
        ASSERT_NE(lienzo.Primera("TextOut"), nullptr);
        EXPECT_EQ(lienzo.Primera("TextOut")->Font.Size, 1) << pluma;
    }
}

TEST_F(Dibujo, RectanguloDeDibujo) {
    // A wide cell gives a centred square of the cell's height; a tall one of its width.
    TEstadoDibujo e = PrepararDibujo(d, 100, 50, 1000, 500);
    EXPECT_EQ(e.Izquierda, 350);
    EXPECT_EQ(e.Ancho, 500);
    EXPECT_EQ(e.Arriba, 50);
    EXPECT_EQ(e.Alto, 500);
    e = PrepararDibujo(d, 0, 0, 301, 700);
    EXPECT_EQ(e.Arriba, 200);
    EXPECT_EQ(e.Alto, 301);
    // "i" gives the whole cell back; "a" makes the square again.
    e = Ejecutar("i\nl=0,0;70,70;", 100, 50, 1000, 500);
    EXPECT_EQ(Segmentos(), (std::vector<std::string>{"100,550-1100,50"}));
    e = Ejecutar("i\na\nl=0,0;70,70;", 100, 50, 1000, 500);
    EXPECT_EQ(Segmentos(), (std::vector<std::string>{"350,550-850,50"}));
}

TEST_F(Dibujo, ArchivoDelDirectorioDeTrabajo) {
    entorno::CarpetaPropia carpeta;
    entorno::Escribir(carpeta.Ruta() / "Casa.DIB", "l=0,0;70,70;\r\n");
    entorno::Escribir(carpeta.Ruta() / "sub" / "otro.dib", "l=0,0;70,70;\r\n");
    InterpretarDibujo(d, "casa.dib", 0, 0, 700, 700);
    EXPECT_EQ(Segmentos(), (std::vector<std::string>{"0,700-700,0"}));
    lienzo.Limpiar();
    // A missing file, or a path that leaves the working folder, draws nothing.
    InterpretarDibujo(d, "no_esta.dib", 0, 0, 700, 700);
    InterpretarDibujo(d, "sub/otro.dib", 0, 0, 700, 700);
    EXPECT_EQ(lienzo.Contar("LineTo"), 0);
}

}  // namespace

namespace {

// The shipped default drawing: every command it uses draws, nothing is cut,
// and it is written as a PNG for a person to look at.
TEST(DibujoPorDefecto, SeDibujaYSeGuardaComoPng) {
    std::string texto;
    ASSERT_TRUE(LeerArchivo(fs::path(CARTABEL_DATA_DIR) / "trabajo" / DibujoPorDefecto, texto));
    LienzoGrabador lienzo(800, 800, 96);
    TDispositivo d;
    d.Lienzo = &lienzo;
    d.PuntosPulgadaX = d.PuntosPulgadaY = 96;
    d.Alto = 800;
    d.ModoColor = 2;
    const TDispositivo guardado = DispositivoActual;
    TEstadoDibujo e = PrepararDibujo(d, 0, 0, 800, 800);
    EjecutarTextoDibujo(e, texto);
    DispositivoActual = guardado;
    EXPECT_TRUE(e.Notas.empty());
    EXPECT_GT(lienzo.Contar("LineTo"), 30);
    EXPECT_EQ(lienzo.Contar("TextOut"), 2);
    EXPECT_EQ(lienzo.Contar("Ellipse"), 1);
    EXPECT_EQ(lienzo.Contar("Polyline"), 1);
    EXPECT_GT(lienzo.Contar("Polygon"), 100);  // the sun's disc
    for (const auto& c : lienzo.Llamadas)
        for (int v : c.Args) {
            EXPECT_GE(v, -1);
            EXPECT_LE(v, 801) << c.Op;
        }
    entorno::CarpetaPropia carpeta;
    entorno::Escribir(carpeta.Ruta() / DibujoPorDefecto, texto);
    EXPECT_GT(entorno_dibujo::GuardarPng("dibujo_m94_01.png", 700, 600,
                                         [](TDispositivo& b) { InterpretarDibujo(b, DibujoPorDefecto, 20, 20, 660, 560); },
                                         {}, {20, 20, 680, 580}),
              2000);
}

}  // namespace

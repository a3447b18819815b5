// The station page: the hour-angle curve and its titles, the section fit,
// the map's preparation, the surfaces "surf.ptc" and "surfs.ptc", the day
// spectra ("carefour.ptc", "longfour.ptc", ".fh") and whole pages.
#include <algorithm>
#include <map>
#include <random>
#include <regex>

#include "estacion_sintetica.h"
#include "paneles_fastfour.h"
#include "foundations/limites.h"
#include "geomagnetic/escritorptc.h"
#include "lectorptc.h"
#include "platform/bloquesparches.h"
#include "scenes3d/patches/parches.h"
#include "platform/fabricalienzos.h"
#include "platform/texto1252.h"
#include "tests/comun/textoslegibles.h"

namespace {

using namespace estacion_sintetica;

// One triangle of a surface file.
struct Triangulo {
    std::string Nombre;
    int R = -1, G = -1, B = -1;
    double V[3][3] = {};
};

// Reads a surface file record by record; a failure says where the layout breaks.
std::vector<Triangulo> LeerSuperficie(const std::string& texto) {
    std::vector<Triangulo> t;
    const std::vector<std::string> l = DividirLineas(texto);
    if (l.empty() || l[0] != "999999" || (l.size() - 1) % 6 != 0) {
        ADD_FAILURE() << "cabecera o registros incompletos: " << l.size();
        return t;
    }
    for (std::size_t i = 1; i < l.size(); i += 6) {
        Triangulo x;
        x.Nombre = l[i];
        int cero = -1;
        if (l[i + 1] != l[i + 2] || l[i + 1].size() != 16 ||
            std::sscanf(l[i + 1].c_str(), "%4d%4d%4d%4d", &x.R, &x.G, &x.B, &cero) != 4 || cero != 0) {
            ADD_FAILURE() << "color '" << l[i + 1] << "' en la línea " << i + 2;
            return t;
        }
        for (int v = 0; v < 3; ++v) {
            const std::string& s = l[i + 3 + std::size_t(v)];
            int usados = 0;
            if (std::sscanf(s.c_str(), "%lf %lf %lf%n", &x.V[v][0], &x.V[v][1], &x.V[v][2], &usados) != 3 ||
                usados != int(s.size()) || s.find("  ") != std::string::npos) {
                ADD_FAILURE() << "vértice '" << s << "' en la línea " << i + 4 + std::size_t(v);
                return t;
            }
        }
        t.push_back(x);
    }
    return t;
}

// A box of the spectrum files: twelve records, its centre and top.
struct Caja {
    double X = 0, Y = 0, Alto = 0;
};

std::vector<Caja> Cajas(const std::vector<lectorptc::RegistroPtc>& r) {
    std::vector<Caja> c;
    EXPECT_EQ(r.size() % 12, 0u);
    for (std::size_t i = 0; i + 12 <= r.size(); i += 12) {
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9, z1 = -1e9;
        for (std::size_t k = i; k < i + 12; ++k)
            for (const auto& v : r[k].V) {
                x0 = std::min<double>(x0, v[0]);
                x1 = std::max<double>(x1, v[0]);
                y0 = std::min<double>(y0, v[1]);
                y1 = std::max<double>(y1, v[1]);
                z1 = std::max<double>(z1, v[2]);
            }
        EXPECT_NEAR(x1 - x0, 0.7, 1e-4);
        c.push_back({(x0 + x1) / 2, (y0 + y1) / 2, z1});
    }
    return c;
}

class Pagina : public Estacion {
protected:
    // A map of n x n cells (weights 1) from f(row, column), rows and columns from 1.
    template <class F>
    void Mapa(TAnalisisEstacion& r, int c, int n, F f) {
        TAcumuladoComponente& a = *r.Acumulados[std::size_t(c)];
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                a.CeldaMapa(i, j) = f(i, j);
                a.PesoMapa(i, j) = 1;
            }
    }
    std::vector<lectorptc::RegistroPtc> Ptc(const std::string& nombre) {
        std::vector<lectorptc::RegistroPtc> r;
        EXPECT_TRUE(lectorptc::LeerPtc(LeerTodo(carpeta_.Ruta() / nombre), r)) << nombre;
        return r;
    }
};

// ---- Curve and titles ---------------------------------------------------------------------------

TEST_F(Pagina, CurvaDeFaseSeSuavizaSoloConPasadas) {
    for (int pasadas : {0, 1}) {
        TAnalisisEstacion r;
        Preparar(r);
        r.Pasadas = pasadas;
        TAcumuladoComponente& a = *r.Acumulados[3];
        for (int i = 0; i < 360; ++i) {
            a.SumasFase[std::size_t(i)] = i % 10;
            a.PesosFase[std::size_t(i)] = i == 5 ? 0 : (i == 359 ? 2 : 1);
        }
        const double rango = PrepararCurvaFase(3, r);
        const TSerie& s = *r.Serie;
        SCOPED_TRACE(pasadas);
        EXPECT_FALSE(s[5].Visible);
        EXPECT_TRUE(s[4].Visible);
        if (pasadas == 0) {
            for (int i : {0, 4, 9, 359}) EXPECT_FLOAT_EQ(s[i].Y, float(i % 10));
            EXPECT_DOUBLE_EQ(rango, 9.0);
        } else {
            EXPECT_FLOAT_EQ(s[4].Y, 3.5f);                      // bin 5 has no weight: (3 + 4) / 2
            EXPECT_FLOAT_EQ(s[0].Y, float((2 * 9 + 0 + 1) / 4.0));  // wraps to bin 359 (weight 2)
            EXPECT_FLOAT_EQ(s[0].Peso, 4.0f / 3);
        }
        EXPECT_FLOAT_EQ(s[360].X, 360.5f);
        EXPECT_FLOAT_EQ(s[360].Y, s[0].Y);
        for (int m = 1; m <= 3; ++m) {
            EXPECT_FLOAT_EQ(s[-m].X, 90.0f * m);
            EXPECT_EQ(s[-m].CodigoAngulo, CodificarAngulo(90.0 * m));
        }
    }
}

TEST_F(Pagina, TitulosDeLaCurva) {
    struct Caso {
        double anos;
        const char* codigo;
    };
    for (const Caso& c : {Caso{0, "y00"}, Caso{5, "y05"}, Caso{12.4, "y12"}}) {
        TAnalisisEstacion r;
        Preparar(r);
        r.Selector = ":(Z)";
        r.TextoCuerpo = "::l";
        r.PrefijoTitulo = "D 2.50  I 63.72  ";
        r.PrimerDia = FechaANumeroDia(1980, 1, 1, 0, 0, 0);
        r.UltimoDia = r.PrimerDia + c.anos * 365.2422;
        r.MuestrasValidas = 720;
        r.AjusteSerie1 = 2;
        r.AjusteSerie2 = 9;
        TCKern kern;
        IniciarKern(kern);
        TitulosCurvaFase(kern, 12.5, r);
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(r.CodigoLapso, c.codigo);
        EXPECT_EQ(kern.Titulo.rfind("D 2.50  I 63.72  Campo local:(Z)  force/::l", 0), 0u) << kern.Titulo;
        EXPECT_NE(kern.Titulo.find("  s=0  12.50000"), std::string::npos) << kern.Titulo;
        EXPECT_EQ(kern.Subtitulo.rfind("40.50", 0), std::string::npos);  // position comes from the run state
        EXPECT_NE(kern.Subtitulo.find("ABC Prueba  1/1/1980"), std::string::npos) << kern.Subtitulo;
        EXPECT_EQ(kern.Subtitulo.substr(kern.Subtitulo.size() - 5), "/2.00");
        EXPECT_EQ(kern.Rotulo, ":(Z)");
        EXPECT_TRUE(kern.EjeX.Angular);
        EXPECT_EQ(kern.ColumnasFourier, 2);
        EXPECT_EQ(kern.FilasFourier, 9);
    }
}

// ---- Sections -----------------------------------------------------------------------------------

TEST_F(Pagina, SeccionesTomanLaFilaDeSuLongitud) {
    Opciones({"z0Sec=50", "dzSec=100", "nzSec=3", "sigmaSec=1"});
    TAnalisisEstacion r;
    Preparar(r);
    Mapa(r, 3, 36, [](int i, int) { return 10.0 * i; });
    EXPECT_EQ(AjustarSecciones(3, 36, r), 3 * 36);
    const TSerie& s = *r.Serie;
    const double valores[3] = {60, 160, 260};  // rows 6, 16 and 26 hold longitudes 50, 150 and 250
    for (int sec = 0; sec < 3; ++sec)
        for (int j : {0, 17, 35}) {
            const TPuntoSerie& p = s[sec * 36 + j + 1];
            EXPECT_NEAR(p.Y, valores[sec], 1e-4);
            EXPECT_FLOAT_EQ(p.X, 10.0f * j);
            EXPECT_EQ(p.CodigoAngulo, CodificarAngulo(50 + 100 * sec));
        }
}

TEST_F(Pagina, SeccionesSeSuavizanPorHoraYDanLaVuelta) {
    // Only hour column 1 holds 1: the 15-degree window (one bin each side) spreads it over bins 35, 0 and 1.
    Opciones({"z0Sec=0", "dzSec=360", "nzSec=2", "sigmaSec=20"});
    TAnalisisEstacion r;
    Preparar(r);
    Mapa(r, 3, 36, [](int, int j) { return j == 1 ? 1.0 : 0.0; });
    ASSERT_EQ(AjustarSecciones(3, 36, r), 72);
    const TSerie& s = *r.Serie;
    for (int sec = 0; sec < 2; ++sec) {
        for (int j : {35, 0, 1}) EXPECT_NEAR(s[sec * 36 + j + 1].Y, 1.0 / 3, 1e-6) << j;
        EXPECT_NEAR(s[sec * 36 + 3].Y, 0.0, 1e-9);
    }
}

TEST_F(Pagina, AnchoGaussianoNuloTomaElDeOmision) {
    // A width of 0 would divide by zero: it takes the default 5, as an absent key does.
    std::vector<float> valores[2];
    int k = 0;
    for (const char* sigma : {"sigmaSec=0", "dzSec=30"}) {
        VaciarParametros();
        Opciones({sigma});
        TAnalisisEstacion r;
        Preparar(r);
        Mapa(r, 3, 36, [](int i, int j) { return 10.0 * i + j; });
        ASSERT_EQ(AjustarSecciones(3, 36, r), 12 * 36);
        for (int p = 1; p <= 12 * 36; ++p) valores[k].push_back((*r.Serie)[p].Y);
        ++k;
    }
    EXPECT_EQ(valores[0], valores[1]);
    EXPECT_TRUE(std::all_of(valores[0].begin(), valores[0].end(), [](float v) { return std::isfinite(v); }));
}

TEST_F(Pagina, MuchasSeccionesSeEspacian) {
    Opciones({"nzSec=200"});
    TAnalisisEstacion r;
    Preparar(r);
    Mapa(r, 3, 36, [](int, int) { return 1.0; });
    // 200 x 36 points would pass 4400: every second bin.
    EXPECT_EQ(AjustarSecciones(3, 36, r), 200 * 18);
    EXPECT_FLOAT_EQ((*r.Serie)[2].X, 20.0f);
}

TEST_F(Pagina, SeccionesSeDibujanEnSuCaja) {
    Opciones({"seccion", "redondo", "z0Sec=50", "dzSec=100", "nzSec=3", "sigmaSec=1"});
    TAnalisisEstacion r;
    Preparar(r);
    EXPECT_EQ(r.AltoPrincipal, 900 * 3 / 5);
    EXPECT_EQ(r.SeccionArriba, 540);
    Mapa(r, 3, 36, [](int i, int) { return 10.0 * i; });
    lienzo_.Limpiar();
    AjustarSecciones(3, 36, r);
    const auto titulos = lienzo_.Buscar("TextOut");
    const auto t = std::find_if(titulos.begin(), titulos.end(), [](const LlamadaLienzo* l) {
        return l->Texto.find("ABC   50.0 z0  100.00 dz   3 n   1.00 sigma") != std::string::npos;
    });
    ASSERT_NE(t, titulos.end()) << lienzo_.Volcado();
    EXPECT_GE((*t)->Args[1], 540);
}

// ---- Map and surfaces ---------------------------------------------------------------------------

TEST_F(Pagina, EscalasPorComponente) {
    struct Caso {
        char letra;
        double valor, altura;
    };
    for (const Caso& c : {Caso{'D', 1000, 1}, Caso{'d', 1000, 1}, Caso{'H', 1, 0.004}, Caso{'h', 1, 0.004},
                          Caso{'X', 1, 0.002}, Caso{'z', 1, 0.002}, Caso{'I', 1, 1}, Caso{'F', 1, 1}}) {
        double v = 0, h = 0;
        EscalasComponente(c.letra, v, h);
        EXPECT_EQ(v, c.valor) << c.letra;
        EXPECT_EQ(h, c.altura) << c.letra;
    }
}

TEST_F(Pagina, MapaDeMediasConVueltaYSuavizado) {
    for (const char* suavizar : {"suavizar24H=0", "suavizar24H=1", "suavizar24H=1001"}) {
        VaciarParametros();
        Opciones({suavizar});
        TAnalisisEstacion r;
        Preparar(r);
        TAcumuladoComponente& a = *r.Acumulados[3];
        // Row 2: sums 2, 0, 400, 8 over weights 1, 0, 2, 4 (means 2, 0, 200 -> 199.998, 2).
        const double sumas[4] = {2, 0, 400, 8}, pesos[4] = {1, 0, 2, 4};
        for (int j = 1; j <= 4; ++j) {
            a.CeldaMapa(2, j) = sumas[j - 1];
            a.PesoMapa(2, j) = pesos[j - 1];
        }
        PrepararMapa(3, 4, false, true, r);
        SCOPED_TRACE(suavizar);
        EXPECT_DOUBLE_EQ(r.MapaMaximo, 199.998);
        EXPECT_DOUBLE_EQ(r.MapaMinimo, 0.0);
        if (std::string(suavizar) == "suavizar24H=0") {
            EXPECT_DOUBLE_EQ(a.CeldaMapa(2, 3), 199.998);
            EXPECT_DOUBLE_EQ(a.CeldaMapa(2, 1), 2.0);
        } else if (std::string(suavizar) == "suavizar24H=1") {
            // Column 1 takes columns 4, 1, 2 (weights 4, 1, 0): (8 + 2) / 5; weight 5 / 3.
            EXPECT_DOUBLE_EQ(a.CeldaMapa(2, 1), 2.0);
            EXPECT_DOUBLE_EQ(a.CeldaMapa(2, 2), (2 + 2 * 199.998) / 3);
            EXPECT_DOUBLE_EQ(a.PesoMapa(2, 1), 5.0 / 3);
        } else {
            EXPECT_NE(a.CeldaMapa(2, 2), (2 + 2 * 199.998) / 3);  // a second application
        }
        EXPECT_EQ(a.CeldaMapa(2, 5), a.CeldaMapa(2, 1));
        EXPECT_EQ(a.CeldaMapa(5, 3), a.CeldaMapa(1, 3));
        EXPECT_EQ(a.PesoMapa(2, 5), a.PesoMapa(2, 1));
    }
}

TEST_F(Pagina, SuperficieTriangulosEtiquetasYColores) {
    Opciones({"noPerfLatit"});
    TAnalisisEstacion r;
    Preparar(r);
    Mapa(r, 3, 8, [](int i, int j) { return double(i + j); });
    PrepararMapa(3, 8, true, false, r);
    DibujarSuperficiesEstacion(3, "surf.ptc", 8, 1, 1, r);
    const auto t = LeerSuperficie(LeerTodo(carpeta_.Ruta() / "surf.ptc"));
    ASSERT_EQ(t.size(), 2u * 8 * (8 + 1));
    // Z: height scale 0.002, so x = j / (0.002 * 360 * 8 / 36) = 6.25 j.
    EXPECT_NEAR(t[18].V[0][0], 6.25, 1e-4);
    std::map<std::string, int> nombres;
    for (const Triangulo& x : t) ++nombres[x.Nombre];
    EXPECT_EQ(nombres["12"], 4 * 8);  // rows 0, 2, 4, 6 (label step 2), first triangles off the strip
    EXPECT_EQ(nombres["23"], 8 * 4);  // columns 0, 2, 4, 6
    // The edge strip of row 0 takes hue 360 - 22.5 (red with some blue).
    EXPECT_EQ(t[0].R, 255);
    EXPECT_EQ(t[0].G, 0);
    EXPECT_GT(t[0].B, 0);
    // The highest triangle is red, the lowest blue.
    auto z = [](const Triangulo& x) { return x.V[0][2] + x.V[1][2] + x.V[2][2]; };
    const auto [bajo, alto] = std::minmax_element(t.begin() + 2, t.begin() + 18, [&](const auto& a, const auto& b) {
        return z(a) < z(b);
    });
    EXPECT_EQ(bajo->B, 255);
    EXPECT_LT(bajo->R, 40);
    const Triangulo& cima = *std::max_element(t.begin(), t.end(), [&](const auto& a, const auto& b) {
        return z(a) < z(b);
    });
    EXPECT_EQ(cima.R, 255);
    EXPECT_LT(cima.B, 40);
}

TEST_F(Pagina, SuperficieReducidaYDemasiadoPequena) {
    struct Caso {
        int n, compX, compY;
        std::size_t triangulos;  // 0: the seven-line view
    };
    for (const Caso& c : {Caso{16, 2, 4, 2 * 8 * 5}, Caso{36, 1, 4, 2 * 36 * 10}, Caso{12, 1, 4, 0}, Caso{3, 1, 1, 0},
                          Caso{16, 40, 1, 0}}) {
        VaciarParametros();
        Opciones({"noPerfLatit"});
        TAnalisisEstacion r;
        Preparar(r);
        Mapa(r, 3, c.n, [](int i, int j) { return double(i * j); });
        PrepararMapa(3, c.n, true, false, r);
        DibujarSuperficiesEstacion(3, "surf.ptc", c.n, c.compY, c.compX, r);
        const std::string texto = LeerTodo(carpeta_.Ruta() / "surf.ptc");
        SCOPED_TRACE(c.n * 100 + c.compX * 10 + c.compY);
        if (c.triangulos == 0)
            EXPECT_EQ(texto, TextoSuperficieVacia);
        else
            EXPECT_EQ(LeerSuperficie(texto).size(), c.triangulos);
    }
}

TEST_F(Pagina, MarcasDeLatitudPerfecta) {
    struct Caso {
        double latitud;
        int magenta, azules;  // triangles of hue 300 and 210
    };
    // Latitude 10: the ecliptic's declination passes +10 and -10 twice each; 18 even columns, two triangles each.
    for (const Caso& c : {Caso{10, 2 * 18 * 2, 2 * 18 * 2}, Caso{30, 0, 0}}) {
        TAnalisisEstacion r;
        Preparar(r);
        r.Latitud = c.latitud;
        r.Carta.FijarFecha(FechaANumeroDia(2000, 1, 1, 0, 0, 0));
        Mapa(r, 3, 36, [](int, int) { return 5.0; });
        PrepararMapa(3, 36, true, false, r);
        DibujarSuperficiesEstacion(3, "surf.ptc", 36, 1, 1, r);
        const auto t = LeerSuperficie(LeerTodo(carpeta_.Ruta() / "surf.ptc"));
        int magenta = 0, azules = 0;
        for (std::size_t i = 2 * 36 * 37; i < t.size(); ++i) {
            magenta += t[i].R == 255 && t[i].G == 0 && t[i].B == 255;
            azules += t[i].R == 0 && t[i].B == 255;
        }
        SCOPED_TRACE(c.latitud);
        EXPECT_EQ(t.size(), 2u * 36 * 37 + std::size_t(c.magenta + c.azules));
        EXPECT_EQ(magenta, c.magenta);
        EXPECT_EQ(azules, c.azules);
    }
}

TEST_F(Pagina, NosurfEscribeLaVistaVacia) {
    struct Caso {
        std::initializer_list<const char*> opciones;
        bool vacia1, vacia2;
    };
    for (const Caso& c : {Caso{{"nosurf1"}, true, false}, Caso{{"nosurf2"}, false, true},
                          Caso{{"nosurf1", "nosurf2"}, true, true}}) {
        VaciarParametros();
        Opciones(c.opciones);
        TAnalisisEstacion r;
        Preparar(r);
        Mapa(r, 3, 8, [](int i, int) { return double(i); });
        PrepararMapa(3, 8, true, false, r);
        DibujarSuperficiesEstacion(3, "surf.ptc", 8, 1, 1, r);
        DibujarSuperficiesEstacion(3, "surfs.ptc", 8, 1, 1, r);
        EXPECT_EQ(LeerTodo(carpeta_.Ruta() / "surf.ptc") == TextoSuperficieVacia, c.vacia1);
        EXPECT_EQ(LeerTodo(carpeta_.Ruta() / "surfs.ptc") == TextoSuperficieVacia, c.vacia2);
    }
    EXPECT_EQ(DividirLineas(TextoSuperficieVacia).size(), 7u);
}

// ---- Day spectra --------------------------------------------------------------------------------

class Espectros : public Pagina {
protected:
    // 32 x 32 map whose rows all hold amplitude x cos(3 x hour angle): the 16-grid samples every second cell.
    void OndaPlana(TAnalisisEstacion& r, char componente, double amplitud, int g = 16, double fase = 0,
                   double pasoFila = 0) {
        Preparar(r, componente);
        r.Y360 = 32;
        r.GFFT = g;
        r.XFFT = 4;
        r.YFFT = 8;
        r.PrimerDia = FechaANumeroDia(1985, 1, 1, 0, 0, 0);
        r.CodigoLapso = "y05";
        const int c = IndiceComponente(componente);
        Mapa(r, c, 32, [&](int i, int j) {
            return amplitud * std::cos(2 * kPi * 3 * (j - 1) / 32.0 - fase - pasoFila * (i - 1));
        });
        PrepararMapa(c, 32, true, false, r);
    }
};

TEST_F(Espectros, OndaPlanaDaSusCajasMasAltasEnMasMenosTres) {
    TAnalisisEstacion r;
    OndaPlana(r, 'Z', 1.0);
    EXPECT_EQ(CalcularFourier2DDias(3, 16, 16, 32, r), 16);
    const auto cajas = Cajas(Ptc("carefour.ptc"));
    ASSERT_EQ(cajas.size(), 9u * 16);  // row frequencies -4..4, column frequencies -8..7
    std::vector<Caja> orden = cajas;
    std::sort(orden.begin(), orden.end(), [](const Caja& a, const Caja& b) { return a.Alto > b.Alto; });
    const double alto = (4 + 8) / 2.0;
    EXPECT_NEAR(orden[0].Alto, alto, 1e-3);
    EXPECT_NEAR(orden[1].Alto, alto, 1e-3);
    EXPECT_NEAR(orden[0].X, 0, 1e-4);
    EXPECT_NEAR(orden[1].X, 0, 1e-4);
    EXPECT_NEAR(std::fabs(orden[0].Y), 3, 1e-4);
    EXPECT_NEAR(orden[0].Y + orden[1].Y, 0, 1e-4);
    EXPECT_LT(orden[2].Alto, 1e-3 * alto);
}

TEST_F(Espectros, MedioApiladoOmiteFrecuenciasNegativas) {
    Opciones({"halfstacked", "barrado"});
    TAnalisisEstacion r;
    OndaPlana(r, 'Z', 1.0);
    CalcularFourier2DDias(3, 16, 16, 32, r);
    const auto cajas = Cajas(Ptc("carefour.ptc"));
    EXPECT_EQ(cajas.size(), 5u * 16);  // row frequencies 0..4
    for (const Caja& c : cajas) EXPECT_GE(c.X, -1e-4);
    // Row spectra as bars: one row per longitude at x = row - 2, column frequencies -8..0.
    const auto barras = Cajas(Ptc("longfour.ptc"));
    ASSERT_EQ(barras.size(), 16u * 9);
    double xMin = 1e9, xMax = -1e9;
    for (const Caja& c : barras) {
        xMin = std::min(xMin, c.X);
        xMax = std::max(xMax, c.X);
        EXPECT_LE(c.Y, 1e-4);
    }
    EXPECT_NEAR(xMin, -1, 1e-4);
    EXPECT_NEAR(xMax, 14, 1e-4);
}

TEST_F(Espectros, ListadoFhYMapaFiltrado) {
    struct Caso {
        char letra;
        double amplitud;
        int g;
        const char* primera;
    };
    for (const Caso& c : {Caso{'Z', 1.0, 16, "16 16"}, Caso{'D', 0.01, 16, "16 16"}, Caso{'Z', 1.0, 128, "128 25"}}) {
        TAnalisisEstacion r;
        OndaPlana(r, c.letra, c.amplitud, c.g);
        const int k = IndiceComponente(c.letra);
        EXPECT_EQ(CalcularFourier2DDias(k, c.g, c.g, 32, r), c.g);
        SCOPED_TRACE(std::string(1, c.letra) + std::to_string(c.g));
        const auto l = Lineas(std::string("ABC85y05.fh") + c.letra);
        ASSERT_EQ(l.size(), 1u + 3u * std::size_t(c.g));
        EXPECT_EQ(l[0], c.primera);
        // The first row listed is the last longitude; harmonics in index order, t = 3 fourth.
        const auto campos = Campos(l[1]);
        const int armonicos = c.g / 2 <= 12 ? c.g : 25;
        ASSERT_EQ(campos.size(), 1u + 2u * std::size_t(armonicos));
        EXPECT_NEAR(std::stod(campos[0]), (c.g - 0.5) / c.g * 360, 0.051);
        EXPECT_EQ(campos[1], "0");
        EXPECT_EQ(campos[7], "3");
        // Component D is scaled by 1000 before the spectrum: 0.01 degrees give 10.
        if (c.g == 16) {
            EXPECT_NEAR(std::stod(campos[8]), c.amplitud * (c.letra == 'D' ? 1000 : 1), 0.01);
        }
        EXPECT_EQ(Campos(l[2]).size(), std::size_t(armonicos));
        EXPECT_TRUE(l[3].empty());
        EXPECT_TRUE(fs::exists(carpeta_.Ruta() / (std::string(1, c.letra) + "1985y05.ABC")));
        if (c.g != 16) continue;  // 128 cells resample the 32 of the map as steps
        // The filtered map, scaled back: the Gaussian keeps exp(-(3 / yFFT)^2) of the wave
        // (yFFT limits the hour frequencies, xFFT the longitude ones).
        const double f = std::exp(-(3.0 / 8) * (3.0 / 8));
        const TAcumuladoComponente& a = *r.Acumulados[std::size_t(k)];
        for (int j : {1, 2, 5})
            EXPECT_NEAR(a.Mapa[std::size_t(3) * TAcumuladoComponente::LadoMapa + std::size_t(j)],
                        c.amplitud * f * std::cos(2 * kPi * 3 * (j - 1) / double(c.g)), 1e-4 * c.amplitud);
    }
}

TEST_F(Espectros, EspiralesYAnillosDeEscala) {
    for (bool pulso : {false, true}) {
        VaciarParametros();
        Opciones({"highflower=2"});
        TAnalisisEstacion r;
        // The phase turns along the longitude rows (a spiral of equal rows has no length); away from 0,
        // since a phase wavering about 0 and 2 pi breaks the spiral between rows.
        OndaPlana(r, 'Z', 1.0, 16, 1.0, 0.05);
        r.HighFlower = 2;
        r.PulsoNegativo = pulso;
        CalcularFourier2DDias(3, 16, 16, 32, r);
        const auto reg = Ptc("longfour.ptc");
        // Rings lie at height -1 (24 ribbons of two records each: one large, two small for highflower 2),
        // the pulse mark at 0, the spirals at their row's height. Harmonic 3 turns three times over the
        // 16 rows with radius 3^1.5 (w = H^1.5) x amplitude ~1; the other harmonics hold only rounding.
        SCOPED_TRACE(pulso);
        int anillos = 0, pulsos = 0, espiral = 0;
        double rMax = 0;
        for (const auto& x : reg) {
            const double z = x.V[0][2], radio = std::hypot(double(x.V[0][0]), double(x.V[0][1]));
            anillos += z == -1;
            pulsos += z == 0;
            if (z >= 1 && radio > 1) {
                ++espiral;
                rMax = std::max(rMax, radio);
            }
        }
        EXPECT_EQ(anillos, 2 * 24 * 3);
        EXPECT_EQ(pulsos, pulso ? 2 : 0);
        EXPECT_EQ(espiral, 2 * 3 * 16);
        EXPECT_NEAR(rMax, std::pow(3.0, 1.5), 0.05);
    }
}

TEST_F(Espectros, RejillaDe512SeDevuelveACeldasAlternas) {
    // The map holds 360 cells a side: the filtered 512 grid comes back as 256 cells.
    TAnalisisEstacion r;
    OndaPlana(r, 'Z', 1.0, 512);
    ASSERT_EQ(CalcularFourier2DDias(3, 512, 512, 32, r), 256);
    TAcumuladoComponente& a = *r.Acumulados[3];
    for (int j : {1, 100, 256}) {
        EXPECT_EQ(a.PesoMapa(256, j), 1.0);
        EXPECT_LE(std::fabs(a.CeldaMapa(256, j)), 1.0);
    }
    EXPECT_GT(a.CeldaMapa(1, 1), 0.8);  // the wave's crest stays at hour 0
    EXPECT_EQ(Lineas("ABC85y05.fhZ")[0], "512 25");
}

TEST_F(Espectros, Nofft2dEscribeVistasVacias) {
    Opciones({"nofft2d"});
    TAnalisisEstacion r;
    OndaPlana(r, 'Z', 1.0);
    EXPECT_EQ(CalcularFourier2DDias(3, 16, 16, 32, r), 32);
    EXPECT_EQ(LeerTodo(carpeta_.Ruta() / "carefour.ptc"), TextoSuperficieVacia);
    EXPECT_EQ(LeerTodo(carpeta_.Ruta() / "longfour.ptc"), TextoSuperficieVacia);
}

// Seeded grids, limits and switches: at the yFFT= that the refusal names
// both spectrum files keep within the bytes the viewer reads and read whole
// by its reader; one more is refused by name when the options are read.
TEST_F(Espectros, EnSuLimiteSeLeenEnterosYUnoMasSeRehusa) {
    std::mt19937 azar(1403);
    int probados = 0;
    for (int caso = 0; caso < 16; ++caso) {
        const int g = 16 << (azar() % 3);
        const int x = std::uniform_int_distribution<int>(0, g / 2)(azar);
        const bool barrado = azar() % 2, mitad = azar() % 2;
        const int flor = int(azar() % 2);
        const TLimiteParchesDePrueba limite(std::uniform_int_distribution<std::uintmax_t>(40000, 400000)(azar));
        const std::string rechazo = LimiteEspectrosDias(g, x, 100000, mitad, barrado, flor, false);
        SCOPED_TRACE(rechazo);
        if (rechazo.empty()) continue;
        ++probados;
        const long long maximo = std::stoll(rechazo.substr(rechazo.rfind(' ') + 1));
        auto opciones = [&](long long y) {
            VaciarParametros();
            for (const std::string& o : {"gFFT=" + std::to_string(g), "xFFT=" + std::to_string(x),
                                         "yFFT=" + std::to_string(y), "highflower=" + std::to_string(flor),
                                         std::string(barrado ? "barrado" : ""), std::string(mitad ? "halfstacked" : "")})
                if (!o.empty()) AnadirLineaParametro("+", o);
        };
        opciones(maximo);
        TAnalisisEstacion r;
        OndaPlana(r, 'Z', 1.0, g, 1.0, 0.05);
        r.XFFT = x;
        r.YFFT = int(maximo);
        r.HighFlower = flor;
        CalcularFourier2DDias(3, g, g, 32, r);
        for (const char* n : {"carefour.ptc", "longfour.ptc"}) {
            const std::string t = LeerTodo(carpeta_.Ruta() / n);
            EXPECT_LE(t.size(), LimiteArchivoParchesEscritos()) << n;
            std::size_t leidos = 0;
            TCabeceraParches cab;
            LeerParchesDeTexto(t, n, [&leidos](const TParche&) { ++leidos; }, cab);
            EXPECT_EQ(leidos, Ptc(n).size()) << n;
        }
        opciones(maximo + 1);
        TAnalisisEstacion otro;
        try {
            OndaPlana(otro, 'Z', 1.0, g);
            ADD_FAILURE() << "sin rechazo";
        } catch (const ErrorLimite& e) {
            const std::string m = e.what();
            EXPECT_EQ(m, LimiteEspectrosDias(g, x, int(maximo + 1), mitad, barrado, flor, false));
            EXPECT_EQ(m.rfind("ajusta: \"yFFT= (", 0), 0u) << m;
            EXPECT_NE(m.find("\" vale " + std::to_string(maximo + 1) + "; el m\xE1ximo es " + std::to_string(maximo) + "."),
                      std::string::npos)
                << m;
        }
    }
    EXPECT_GE(probados, 8);
}

// ---- Whole pages --------------------------------------------------------------------------------

TEST_F(Pagina, PaginaCompleta) {
    Datos(1985, 1986);
    Opciones({"seccion", "redondo", "gFFT=32", "xFFT=6", "y360=36", "LeftMark=3", "z0Sec=0", "dzSec=45", "nzSec=8",
              "sigmaSec=10"});
    Ejecutar("ABC.GHO^1/1/1985^0:00^31/12/1986^0:00^2|1^ABC Prueba", ":(Z)", "::le");
    const auto textos = lienzo_.Textos();
    auto hay = [&](const std::string& s) {
        return std::any_of(textos.begin(), textos.end(), [&](const std::string& t) { return t.find(s) != std::string::npos; });
    };
    // D 2 degrees + 300 / 600; I = atan(40500 / 20000).
    EXPECT_TRUE(hay("D 2.50  I 63.72  Campo local:(Z)  force/::le")) << lienzo_.Volcado();
    EXPECT_TRUE(hay("ABC    0.0 z0  45.00 dz   8 n  10.00 sigma"));
    const LlamadaLienzo* marca = lienzo_.BuscarTexto("ABC 40.50  10.25");
    ASSERT_NE(marca, nullptr);
    EXPECT_EQ(marca->Args[1], 900 + 2 * lienzo_.AlturaFuente(marca->Font));
    for (const char* nombre : {"surf.ptc", "surfs.ptc"})
        EXPECT_EQ(LeerSuperficie(LeerTodo(carpeta_.Ruta() / nombre)).size() % 2, 0u) << nombre;
    EXPECT_FALSE(Ptc("carefour.ptc").empty());
    EXPECT_FALSE(Ptc("longfour.ptc").empty());
    EXPECT_EQ(Lineas("ABC85y02.fhZ")[0], "32 25");

    // Pages for a person to look at, against the Sun's hour angle: curve, dial and sections; curve, dial
    // and the FastFour panels (the sections and the panels share the lower part of the element).
    AsegurarAplicacionQt();
    struct Hoja {
        std::initializer_list<const char*> opciones;
        const char* archivo;
    };
    for (const Hoja& h : {Hoja{{"seccion", "redondo", "gFFT=32", "z0Sec=0", "dzSec=45", "nzSec=8", "sigmaSec=10"},
                               "geomagnetic_paginaestacion.png"},
                          Hoja{{"FastFour", "redondo", "gFFT=32"}, "geomagnetic_paginaestacion_fastfour.png"}}) {
        VaciarParametros();
        Opciones(h.opciones);
        auto hoja = CrearLienzoImagen(1000, 1000, 96);
        ASSERT_TRUE(hoja);
        LienzoGrabadorCopia copia(*hoja);
        dispositivo_.Lienzo = &copia;
        Ejecutar("ABC.GHO^1/1/1985^0:00^31/12/1986^0:00^2|1^ABC Prueba", ":(Z)", "::e");
        EXPECT_TRUE(hoja->GuardarPNG(RutaA1252(carpetaSalida_ / h.archivo)));
        EXPECT_TRUE(ComprobarTextosLegibles(copia, {0, 0, 1000, 1000})) << h.archivo;
        // The dial's harmonic table (rows "k amplitude phase") stands left of everything the curve draws:
        // its points, ticks and y labels all start right of the table's widest row.
        const std::regex fila(R"(^\s*\d+\s+-?\d+\.\d{3}\s+\d+\.\d$)");
        int finTabla = 0, arriba = 1000, abajo = 0, filas = 0;
        for (const auto& c : copia.Llamadas) {
            if (c.Op != "TextOut" || !std::regex_match(c.Texto, fila)) continue;
            ++filas;
            lienzo_.Font = c.Font;
            finTabla = std::max(finTabla, c.Args[0] + lienzo_.TextWidth(c.Texto));
            arriba = std::min(arriba, c.Args[1]);
            abajo = std::max(abajo, c.Args[1] + lienzo_.TextHeight(c.Texto));
        }
        EXPECT_EQ(filas, 12) << h.archivo;
        for (const auto* e : copia.Buscar("Ellipse"))
            if (e->Args[3] >= arriba && e->Args[1] <= abajo) {
                EXPECT_GE(e->Args[0], finTabla) << h.archivo << ": a mark at " << e->Args[0] << "," << e->Args[1];
            }
        EXPECT_NE(copia.BuscarTexto("Z (nT)"), nullptr) << h.archivo;
        // The value scale reaches past the curve's flat top and bottom (hourly readings of 40481 and
        // 40519 nT): labels at 40480 and 40520 show that the flat stretches are data, not a cut curve.
        for (const char* t : {"40480", "40520"}) EXPECT_NE(copia.BuscarTexto(t), nullptr) << h.archivo << ": " << t;
        const LlamadaLienzo* eje = copia.BuscarTexto("ángulo (grados)"_cp);
        ASSERT_NE(eje, nullptr) << h.archivo;
        // The title's bare figures (D, I, s=, the curve's height; the place, the days) are named under
        // the angle's name, inside the box, in the key's one or two lines.
        const std::string claveTitulo = ClaveTitulosEstacion();
        std::string leida;
        for (const auto* c : copia.Buscar("TextOut")) {
            if (c->Texto.size() < 20 || claveTitulo.find(c->Texto) == std::string::npos) continue;
            leida += (leida.empty() ? "" : " ") + c->Texto;
            EXPECT_GT(c->Args[1], eje->Args[1]) << h.archivo;
            EXPECT_LE(c->Args[1] + copia.AlturaFuente(c->Font), 1000) << h.archivo;
        }
        EXPECT_EQ(leida, claveTitulo) << h.archivo;
        // Under the key of their verticals, the panels' fits stand clear of their dots and curves.
        if (const LlamadaLienzo* paneles = copia.BuscarTexto("verticales de los paneles:")) {
            for (const std::string& t : TextosDeAjusteSobreElTrazado(copia, paneles->Args[1])) ADD_FAILURE() << h.archivo << ": " << t;
        } else {
            EXPECT_EQ(std::string(h.archivo), "geomagnetic_paginaestacion.png");
        }
        // A harmonic the fixture does not hold reads as a flat 0, not as a scale of rounding residue.
        for (const std::string& t : copia.Textos()) EXPECT_EQ(t.find("e-0"), std::string::npos) << h.archivo << ": " << t;
    }
    dispositivo_.Lienzo = &lienzo_;
}

TEST_F(Pagina, SinMuestrasSoloVistasVacias) {
    Datos(1985, 1985);
    Ejecutar("ABC.GHO^1/1/1990^0:00^5/1/1990^0:00^^ABC");
    EXPECT_EQ(LeerTodo(carpeta_.Ruta() / "surf.ptc"), TextoSuperficieVacia);
    EXPECT_EQ(LeerTodo(carpeta_.Ruta() / "surfs.ptc"), TextoSuperficieVacia);
    EXPECT_FALSE(fs::exists(carpeta_.Ruta() / "carefour.ptc"));
}

}  // namespace

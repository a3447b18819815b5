// The Pluto table reader, the orbit search, the Fourier and polynomial fits
// and the "pluton" figure.
//
// Two generated tables in the reader's columns: 1900-2000 at 10-day steps
// from the program's own Pluto theory (heliocentric), and 300 years at
// 30-day steps of a Keplerian orbit with Pluto's published mean elements
// (a = 39.48211675 AU, e = 0.24882730, i = 17.14001206, node 110.30393684,
// longitude of perihelion 224.06891629, mean longitude 238.92903833 at
// 2000-01-01.5), whose period is 365.25 a^1.5 days.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "astronomy/pluton.h"
#include "entorno_ondas.h"
#include "foundations/colores.h"
#include "foundations/textofecha.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "sky/seriepluton.h"

namespace {

using pruebas_cielo::EntornoOndas;
constexpr double kPi = std::numbers::pi;
constexpr double kGrados = 180 / kPi;

const char* const Meses[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// One line of the table: " yyyy-Mon-dd 00:00 *", longitude in columns
// 48-55, latitude 57-64, distance 66-78.
std::string Linea(double dia, double lon, double lat, double r) {
    std::int32_t a, m, dd, h, mi, s;
    NumeroDiaAFecha(dia + 1e-6, a, m, dd, h, mi, s);
    std::string l(80, ' ');
    char b[40];
    std::snprintf(b, sizeof b, " %04d-%s-%02d 00:00 *", a, Meses[m - 1], dd);
    l.replace(0, std::string(b).size(), b);
    std::snprintf(b, sizeof b, "%8.4f", lon);
    l.replace(47, 8, b);
    std::snprintf(b, sizeof b, "%8.4f", lat);
    l.replace(56, 8, b);
    std::snprintf(b, sizeof b, "%13.9f", r);
    l.replace(65, 13, b);
    return l;
}

std::string LineaCartesiana(double dia, double X, double Y, double Z) {
    const double r = std::sqrt(X * X + Y * Y + Z * Z);
    double lon = std::atan2(Y, X) * kGrados;
    if (lon < 0) lon += 360;
    return Linea(dia, lon, std::asin(Z / r) * kGrados, r);
}

std::string TablaTeoria() {
    std::string t = "$$SOE\r\n";
    const double inicio = FechaANumeroDia(1900, 1, 1, 0, 0, 0), fin = FechaANumeroDia(2000, 1, 1, 0, 0, 0);
    for (double dia = inicio; dia <= fin; dia += 10) {
        double xs, ys, X, Y, Z;
        PosicionPluton(dia, xs, ys, X, Y, Z);
        t += LineaCartesiana(dia, X, Y, Z) + "\r\n";
    }
    return t + "$$EOE\r\n";
}

constexpr double SemiejeKepler = 39.48211675;
double PeriodoKepler() { return 365.25 * std::pow(SemiejeKepler, 1.5); }

std::string TablaKepler() {
    const double e = 0.24882730, i = 17.14001206 / kGrados, nodo = 110.30393684 / kGrados;
    const double peri = 224.06891629 / kGrados, L0 = 238.92903833 / kGrados;
    const double omega = peri - nodo;
    const double j2000 = FechaANumeroDia(2000, 1, 1, 12, 0, 0);
    const double n = 2 * kPi / PeriodoKepler();
    std::string t;
    const double inicio = FechaANumeroDia(1850, 1, 1, 0, 0, 0);
    for (int k = 0; k * 30.0 <= 300 * 365.25; ++k) {
        const double dia = inicio + 30.0 * k;
        const double M = L0 - peri + n * (dia - j2000);
        double E = M;
        for (int it = 0; it < 50; ++it) E -= (E - e * std::sin(E) - M) / (1 - e * std::cos(E));
        const double xp = SemiejeKepler * (std::cos(E) - e), yp = SemiejeKepler * std::sqrt(1 - e * e) * std::sin(E);
        const double co = std::cos(omega), so = std::sin(omega), cn = std::cos(nodo), sn = std::sin(nodo);
        const double ci = std::cos(i), si = std::sin(i);
        const double X = (co * cn - so * sn * ci) * xp + (-so * cn - co * sn * ci) * yp;
        const double Y = (co * sn + so * cn * ci) * xp + (-so * sn + co * cn * ci) * yp;
        const double Z = (so * si) * xp + (co * si) * yp;
        t += LineaCartesiana(dia, X, Y, Z) + "\r\n";
    }
    return t;
}

class SeriePluton : public EntornoOndas {
protected:
    void Figura() {
        lienzo.Limpiar();
        AjustarSeriePluton("", 20, 20, d, 900, 1400);
    }
    // The texts of the Courier face written in the figure.
    std::vector<std::string> Textos() const {
        std::vector<std::string> r;
        for (const auto* t : lienzo.Buscar("TextOut")) r.push_back(t->Texto);
        return r;
    }
    bool HayTextoQueEmpieza(const std::string& p) const {
        for (const auto& t : Textos())
            if (t.starts_with(p)) return true;
        return false;
    }
};

TEST(LectorPluton, LineasDeDatosYLineasIgnoradas) {
    const double dia = FechaANumeroDia(1989, 9, 5, 0, 0, 0);
    const std::string buena = Linea(dia, 224.5, 15.25, 29.658);
    std::string sinAsterisco = buena, corta = buena.substr(0, 77), sinGuion = buena, malNumero = buena,
                malaFecha = buena;
    sinAsterisco[19] = ' ';
    sinGuion[5] = '/';
    malNumero.replace(47, 8, "  abc.de");
    malaFecha.replace(6, 3, "Xyz");
    const TSeriePluton s = LeerSeriePluton(buena + "\r\n" + sinAsterisco + "\n" + corta + "\r\n" + sinGuion + "\r\n" +
                                           malNumero + "\r\n" + malaFecha + "\r\n" + buena.substr(0, 78));
    ASSERT_EQ(s.n, 2);
    EXPECT_DOUBLE_EQ(s.T[1], dia);
    EXPECT_DOUBLE_EQ(s.Lon[1], 224.5);
    EXPECT_DOUBLE_EQ(s.Lat[1], 15.25);
    EXPECT_DOUBLE_EQ(s.Dist[1], 29.658);
    EXPECT_NEAR(s.Z[1], 29.658 * std::sin(15.25 / kGrados), 1e-5);
    EXPECT_NEAR(s.X[1], 29.658 * std::cos(15.25 / kGrados) * std::cos(224.5 / kGrados), 1e-5);
    // At most 4096 samples.
    std::string largo;
    for (int k = 0; k < 4100; ++k) largo += Linea(dia + k, 10, 0, 30) + "\n";
    EXPECT_EQ(LeerSeriePluton(largo).n, MaxMuestrasPluton);
    EXPECT_EQ(LeerSeriePluton("").n, 0);
}

TEST(VerticeParabola, MinimoDeTresMuestras) {
    struct Caso {
        double t0, t1, t2, v0, v1, v2;
        bool hay;
        double t, v;
    };
    auto p = [](double t) { return (t - 3.3) * (t - 3.3) + 2; };
    const Caso casos[] = {
        {2, 3, 4, p(2), p(3), p(4), true, 3.3, 2},
        {20, 30, 40, 5, 1, 5, true, 30, 1},
        {20, 30, 40.9, 5, 1, 5, true, 30, 1},   // steps within a day of each other
        {20, 30, 41.5, 5, 1, 5, false, 0, 0},   // too different
        {20, 30, 40, 1, 2, 3, false, 0, 0},     // on a line: no vertex
        {20, 30, 40, 7, 7, 7, false, 0, 0},
    };
    for (const Caso& c : casos) {
        double u = 0, t = 0, v = 0;
        EXPECT_EQ(VerticeParabola(c.t0, c.t1, c.t2, c.v0, c.v1, c.v2, u, t, v), c.hay) << c.t2 << " " << c.v0;
        if (!c.hay) continue;
        EXPECT_NEAR(t, c.t, 1e-9);
        EXPECT_NEAR(v, c.v, 1e-9);
    }
}

// The distance minimum is annotated with the parabola's date and distance,
// Neptune's distance and Pluto's longitude there. Checked against the
// table's own minimum, found by a daily search of the same theory, and
// against the perihelion of the Keplerian orbit (M = 0).
TEST_F(SeriePluton, MinimoDeDistanciaAnotado) {
    struct Caso {
        std::string tabla;
        double dia, ua, lon;  // expected minimum
        double tolDia;
    };
    std::vector<Caso> casos;
    {
        double mejor = 1e9, dia = 0, lon = 0;
        for (double t = FechaANumeroDia(1989, 1, 1, 0, 0, 0); t < FechaANumeroDia(1991, 1, 1, 0, 0, 0); t += 0.25) {
            double xs, ys, X, Y, Z;
            PosicionPluton(t, xs, ys, X, Y, Z);
            const double r = std::sqrt(X * X + Y * Y + Z * Z);
            if (r < mejor) {
                mejor = r;
                dia = t;
                lon = std::atan2(Y, X) * kGrados;
            }
        }
        casos.push_back({TablaTeoria(), dia, mejor, lon < 0 ? lon + 360 : lon, 1.5});
    }
    {
        const double j2000 = FechaANumeroDia(2000, 1, 1, 12, 0, 0);
        const double M0 = 238.92903833 - 224.06891629;
        casos.push_back({TablaKepler(), j2000 - M0 / 360 * PeriodoKepler(), SemiejeKepler * (1 - 0.24882730),
                         224.06891629, 1.5});
    }
    for (const Caso& c : casos) {
        Escribir("pluton.txe", c.tabla);
        ArmonicoActual = 5;
        Figura();
        const std::regex fecha(Utf8A1252(R"(mín\. (\d+)-(\d+)-(\d+))"));
        // The number of a labelled line under the minimum ("Sol: 4436.7569 Mkm").
        auto valor = [](const std::string& t, const char* nombre) {
            EXPECT_EQ(t.rfind(Utf8A1252(nombre), 0), 0u) << t;
            return std::stod(t.substr(t.find(':') + 1));
        };
        const auto textos = lienzo.Buscar("TextOut");
        std::size_t k = 0;
        for (; k < textos.size(); ++k) {
            std::smatch m;
            if (!std::regex_match(textos[k]->Texto, m, fecha)) continue;
            const double dia = FechaANumeroDia(std::stoi(m[3]), std::stoi(m[2]), std::stoi(m[1]), 0, 0, 0);
            if (std::fabs(dia - c.dia) < 200) break;
        }
        ASSERT_LT(k + 3, textos.size()) << c.dia;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(textos[k]->Texto, m, fecha));
        const double dia = FechaANumeroDia(std::stoi(m[3]), std::stoi(m[2]), std::stoi(m[1]), 0, 0, 0);
        EXPECT_NEAR(dia, c.dia, c.tolDia) << textos[k]->Texto;
        // Below the date: million km, Neptune's distance (some 30 AU away), Pluto's longitude.
        EXPECT_NEAR(valor(textos[k + 1]->Texto, "Sol: "), c.ua * 149.5978707, 0.2) << textos[k]->Texto;
        EXPECT_GT(valor(textos[k + 2]->Texto, "Neptuno: "), 4000);
        EXPECT_LT(valor(textos[k + 2]->Texto, "Neptuno: "), 4700);
        EXPECT_NEAR(std::fmod(valor(textos[k + 3]->Texto, "long.: ") + 360, 360), c.lon, 1.0);
        EXPECT_NE(textos[k + 3]->Texto.find(Utf8A1252("°")), std::string::npos);
    }
}

TEST_F(SeriePluton, OrbitaDeKeplerYSerieDeFourier) {
    const TSeriePluton serie = LeerSeriePluton(TablaKepler());
    ASSERT_GT(serie.n, 3600);
    const double rango = [&] {
        double a = 1e34, b = -1e34;
        for (int i = 1; i <= serie.n; ++i) {
            a = std::min(a, serie.X[i]);
            b = std::max(b, serie.X[i]);
        }
        return b - a;
    }();
    std::vector<double> v = serie.X;
    const TFourierPluton r = AjustarSerieFourier(serie, v, 'x');
    ASSERT_TRUE(r.Orbita.Valida);
    EXPECT_NEAR(r.Orbita.Periodo, PeriodoKepler(), 30.0);
    // One orbit from the start lies within the table; the residual runs to the sample before its end.
    EXPECT_LE(serie.T[r.Orbita.Inicio] + r.Orbita.Periodo, serie.T[serie.n]);
    EXPECT_GE(serie.T[r.Orbita.Inicio] + r.Orbita.Periodo, serie.T[r.Orbita.Fin]);
    double peor = 0;
    for (int i = r.Orbita.Inicio; i <= r.Orbita.Fin; ++i) peor = std::max(peor, std::fabs(v[i]));
    EXPECT_LT(peor, 1e-3 * rango);
    // The coefficient file: the orbit's line, then the terms of amplitude 0.001 or more.
    const auto l = DividirLineas(Trabajo("plutonx.fco"));
    ASSERT_GE(l.size(), 5u);
    int s = 0;
    double t = 0, P = 0, D = 0;
    ASSERT_EQ(std::sscanf(l[0].c_str(), "%4d%12lf%12lf%12lf", &s, &t, &P, &D), 4);
    EXPECT_EQ(s, r.Orbita.Inicio);
    EXPECT_NEAR(P, r.Orbita.Periodo, 0.01);
    int terminos = 0;
    for (int k = 0; k < TerminosFourierPluton; ++k) terminos += r.Amplitud[k] >= AmplitudMinimaPluton;
    EXPECT_EQ(l.size(), 1u + terminos);
    EXPECT_NEAR(r.Amplitud[1], SemiejeKepler, 3);  // the orbit's own ellipse dominates
}

TEST_F(SeriePluton, AnalisisSegunElArmonico) {
    Escribir("pluton.txe", TablaKepler());
    struct Caso {
        double H;
        const char* archivo;     // the coefficient file written, or ""
        const char* etiquetas;   // first letters of the text lines beyond "R" and "Z"
    };
    const Caso casos[] = {
        {1, "plutonx.fco", "X"}, {2, "plutony.fco", "Y"}, {3, "plutonh.fco", "H"}, {4, "", "z"},
        {5, "", "Bb"},            {6, "", "r"},             {0, "", "Bb"},           {7, "", "Bb"},
        {-2, "", "Bb"},
    };
    for (const Caso& c : casos) {
        for (const char* f : {"plutonx.fco", "plutony.fco", "plutonh.fco"}) std::filesystem::remove(carpeta_ / f);
        ArmonicoActual = c.H;
        Figura();
        std::string primeras;
        for (const std::string& t : Textos())
            if (t.size() > 20 && t[1] == ' ' && t[0] != 'R' && t[0] != 'Z' &&
                (primeras.empty() || primeras.back() != t[0]))
                primeras += t[0];
        EXPECT_EQ(primeras, c.etiquetas) << c.H;
        for (const char* f : {"plutonx.fco", "plutony.fco", "plutonh.fco"})
            EXPECT_EQ(Existe(f), std::string(f) == c.archivo) << c.H << " " << f;
        EXPECT_TRUE(HayTextoQueEmpieza("R ")) << c.H;
        EXPECT_TRUE(HayTextoQueEmpieza("Z ")) << c.H;
    }
}

TEST_F(SeriePluton, LongitudQueCruza360SeDesenrolla) {
    std::string t;
    const double inicio = FechaANumeroDia(1990, 1, 1, 0, 0, 0);
    for (int k = 0; k < 40; ++k) t += Linea(inicio + 10 * k, std::fmod(340 + 1.5 * k, 360), 1, 30 + 0.01 * k) + "\n";
    Escribir("pluton.txe", t);
    ArmonicoActual = 5;
    Figura();
    const auto curvas = lienzo.Buscar("Polyline");
    ASSERT_GE(curvas.size(), 2u);
    const auto& z = curvas[1]->Args;  // after the distance
    ASSERT_EQ(z.size(), 80u);
    for (std::size_t k = 3; k < z.size(); k += 2) EXPECT_LT(z[k], z[k - 2]) << k / 2;  // steadily up the page
}

TEST_F(SeriePluton, AjustePolinomicoLimitadoAlSistema) {
    // A quadratic in centuries plus the periodic term: removed exactly.
    std::vector<double> T = {0}, v = {0};
    for (int i = 1; i <= 200; ++i) {
        const double dia = -20000 + 250.0 * i, x = dia / 36525;
        T.push_back(dia);
        v.push_back(3 - 2 * x + 0.5 * x * x + 0.8 * std::cos(2 * kPi * x / PeriodoAjustePluton) -
                    0.3 * std::sin(2 * kPi * x / PeriodoAjustePluton));
    }
    struct Caso {
        int pedido, usado;
    };
    for (const Caso c : {Caso{2, 2}, Caso{5, 5}, Caso{14, 14}, Caso{20, 14}, Caso{-3, 0}}) {
        std::vector<double> w = v;
        TVectorNormal coef{};
        EXPECT_EQ(QuitarAjustePolinomico(T, w, 1, 200, c.pedido, coef), c.usado) << c.pedido;
        if (c.usado < 2) continue;
        double peor = 0;
        for (int i = 1; i <= 200; ++i) peor = std::max(peor, std::fabs(w[i]));
        EXPECT_LT(peor, 1e-6) << c.pedido;
        // High degrees can take the slow periodic term themselves: only the residual is unique.
        if (c.usado > 5) continue;
        EXPECT_NEAR(static_cast<double>(coef[0]), 3, 1e-5) << c.pedido;
        EXPECT_NEAR(static_cast<double>(coef[c.usado + 1]), 0.8, 1e-5) << c.pedido;
        EXPECT_NEAR(static_cast<double>(coef[c.usado + 2]), -0.3, 1e-5) << c.pedido;
    }
    // The figure's fit line names the degree used, ahead of the coefficients,
    // which stand apart from one another.
    Escribir("pluton.txe", TablaKepler());
    ArmonicoActual = 4;
    Subarmonico = 30;
    Figura();
    bool visto = false;
    for (const std::string& t : Textos())
        if (t.starts_with("z  ajuste de grado 14 ")) {
            visto = true;
            EXPECT_TRUE(std::regex_search(t, std::regex(R"(: +-?\d+\.\d+( +-?\d+\.\d+)+)"))) << t;
            EXPECT_FALSE(std::regex_search(t, std::regex(R"(\d-\d)"))) << t;
        }
    EXPECT_TRUE(visto);
}

TEST_F(SeriePluton, SeriesPobresSinDivisionesPorCero) {
    const double dia = FechaANumeroDia(1990, 1, 1, 0, 0, 0);
    // Constant values, then a single sample, then two: drawn at mid-height, no Fourier with fewer than three.
    struct Caso {
        std::vector<std::string> lineas;
        bool nota;
    };
    const Caso casos[] = {
        {{Linea(dia, 10, 1, 30), Linea(dia + 10, 10, 1, 30), Linea(dia + 20, 10, 1, 30), Linea(dia + 30, 10, 1, 30)},
         false},
        {{Linea(dia, 10, 1, 30)}, true},
        {{Linea(dia, 10, 1, 30), Linea(dia + 10, 12, 1, 31)}, true},
        {{"sin datos"}, true},
    };
    for (const Caso& c : casos) {
        std::string t;
        for (const auto& l : c.lineas) t += l + "\n";
        Escribir("pluton.txe", t);
        ArmonicoActual = 1;
        std::filesystem::remove(carpeta_ / "plutonx.fco");
        ASSERT_NO_THROW(Figura());
        for (const auto* p : lienzo.Buscar("Polyline"))
            for (int a : p->Args) {
                EXPECT_GE(a, 0);
                EXPECT_LE(a, 2000);
            }
        bool nota = false;
        for (const std::string& s : Textos()) nota = nota || s.find("sin an") != std::string::npos;
        EXPECT_EQ(nota, c.nota) << c.lineas.size();
        EXPECT_EQ(Existe("plutonx.fco"), !c.nota) << c.lineas.size();
    }
}

// The figure reads on its own: a title, a date axis with year labels under
// the frame, one key row per curve with a stroke of the curve's colour, the
// residual's row told apart from its series', every curve inside the frame.
TEST_F(SeriePluton, FiguraConEjeDeFechasYClave) {
    Escribir("pluton.txe", TablaTeoria());
    for (double H : {1.0, 5.0}) {
        SCOPED_TRACE(H);
        ArmonicoActual = H;
        Figura();
        EXPECT_TRUE(HayTextoQueEmpieza("Serie de Plut"));
        const auto* marco = lienzo.Primera("Rectangle");
        ASSERT_NE(marco, nullptr);
        const int izquierda = marco->Args[0], arriba = marco->Args[1], derecha = marco->Args[2],
                  abajo = marco->Args[3];
        const auto* eje = lienzo.BuscarTexto(Utf8A1252("fecha (año)"));
        ASSERT_NE(eje, nullptr);
        EXPECT_GE(eje->Args[1], abajo - 1);
        for (const char* anio : {"1900", "1920", "1950", "1990"}) {
            const auto* t = lienzo.BuscarTexto(anio);
            ASSERT_NE(t, nullptr) << anio;
            EXPECT_GE(t->Args[1], abajo - 1);
        }
        EXPECT_NE(lienzo.BuscarTexto(Utf8A1252("máx.")), nullptr);
        EXPECT_NE(lienzo.BuscarTexto(Utf8A1252("mín.")), nullptr);
        const auto curvas = lienzo.Buscar("Polyline");
        ASSERT_EQ(curvas.size(), 4u);
        std::set<std::string> filas;
        for (const auto* c : curvas) {
            for (std::size_t k = 0; k + 1 < c->Args.size(); k += 2) {
                EXPECT_GE(c->Args[k], izquierda);
                EXPECT_LE(c->Args[k], derecha);
                EXPECT_GE(c->Args[k + 1], arriba);
                EXPECT_LE(c->Args[k + 1], abajo);
            }
            // The key stroke in the curve's colour, left of a row that names the curve.
            bool trazo = false;
            for (const auto* l : lienzo.Buscar("LineTo"))
                trazo = trazo || (l->Pen.Color == c->Pen.Color && l->Desde.y == l->Args[1] && l->Desde.y < arriba);
            EXPECT_TRUE(trazo);
            for (const auto* t : lienzo.Buscar("TextOut"))
                if (t->Font.Color == ColorLegibleSobre(c->Pen.Color) && t->Args[1] < arriba && t->Texto.find(Utf8A1252("mín")) != std::string::npos)
                    filas.insert(t->Texto.substr(0, t->Texto.find(':')));
        }
        EXPECT_EQ(filas.size(), 4u);  // four rows, no two alike
        if (H == 1) {
            EXPECT_TRUE(HayTextoQueEmpieza("X  coordenada x (UA)"));
            EXPECT_TRUE(HayTextoQueEmpieza("X  residuo de x sin su ciclo orbital (UA)"));
            // The residual's row is set as large as the others: its short form fits where the full one does not.
            const LlamadaLienzo *coordenada = nullptr, *residuo = nullptr;
            for (const auto* t : lienzo.Buscar("TextOut")) {
                if (t->Texto.starts_with("X  coordenada x")) coordenada = t;
                if (t->Texto.starts_with("X  residuo de x")) residuo = t;
            }
            ASSERT_TRUE(coordenada && residuo);
            EXPECT_EQ(lienzo.AlturaFuente(residuo->Font), lienzo.AlturaFuente(coordenada->Font));
            EXPECT_GE(lienzo.AlturaFuente(residuo->Font), 9);
        }
    }
}

TEST_F(SeriePluton, SinArchivoUnMensajeQueLoNombra) {
    try {
        Figura();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("pluton.txe"), std::string::npos);
    }
}

}  // namespace

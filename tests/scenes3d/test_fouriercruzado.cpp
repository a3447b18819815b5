// Planet cross spectra: the body sets and the matrices' shape, the stem by
// span, and the flat profiles of harmonic 0.
#include <cmath>
#include <sstream>

#include "foundations/calendario.h"
#include "scenes3d/models/fouriercruzado.h"
#include "entorno_escenas.h"

using namespace pruebas_escenas;

namespace {

std::vector<std::string> LineasDe(const std::string& t) {
    std::vector<std::string> v;
    std::istringstream s(t);
    std::string l;
    while (std::getline(s, l)) {
        // getline splits at the line feed alone, so the carriage return is cut here. Blank lines
        // are kept, because the tests find rows by their offset from a heading.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        v.push_back(l);
    }
    return v;
}

class Cruzado : public EntornoEscenas {};

const double Inicio = FechaANumeroDia(1995, 3, 1, 0, 0, 0);

}  // namespace

TEST_F(Cruzado, ConjuntosDeCuerposYMatrices) {
    const struct {
        // With both options given, "espejupi" wins over "espeluna".
        const char* opciones;
        std::string cuerpos;
    } casos[] = {{"", "Glhvemjs"}, {"espeluna", "Gel"}, {"espejupi", "Gej"}, {"espeluna espejupi", "Gej"}};
    for (const auto& c : casos) {
        Opciones(c.opciones);
        EXPECT_EQ(CuerposCruzados(), c.cuerpos) << c.opciones;
    }
    Opciones("espeluna");
    CalcularFourierCruzado(24, 2.0, 41.0, 0.02, Inicio);
    const auto ii = LineasDe(LeerTodo(carpeta_ / "crossii.fur"));
    ASSERT_GT(ii.size(), 3u);
    EXPECT_EQ(ii[0].substr(0, 17), "# Fecha inicial  ");
    // The literal is split because a hex escape takes every hex digit that follows, and the "a"
    // would be read as part of it.
    EXPECT_EQ(ii[2].substr(0, 17), "# Partes por d\xED" "a ");
    int matrices = 0;
    for (std::size_t i = 0; i < ii.size(); ++i) {
        if (ii[i].rfind("Matriz de Interacciones ", 0) != 0) continue;
        ++matrices;
        // Header row of three columns, then three rows of amplitudes and phases.
        EXPECT_EQ(ii[i + 2], "       G           e           l    ");
        for (int r = 0; r < 3; ++r) {
            // Each body takes three lines: amplitudes led by its letter, phases without one, and a
            // third that is not read here. For the last body, r = 2, these are lines i + 9 and i +
            // 10.
            std::istringstream a(ii[i + 3 + 3 * r]), f(ii[i + 4 + 3 * r]);
            char letra;
            double x;
            int n = 0;
            a >> letra;
            EXPECT_EQ(letra, "Gel"[r]);
            while (a >> x) ++n;
            EXPECT_EQ(n, 3);
            n = 0;
            while (f >> x) ++n;
            EXPECT_EQ(n, 3);
        }
    }
    // Harmonics 0 to 24 on either side give one matrix a pair, 625 in all. The count also fails
    // the test if no heading matched and the checks above never ran.
    EXPECT_EQ(matrices, 25 * 25);
    // 9 ordered pairs of 25 harmonics in the listing.
    const std::string banner = LeerTodo(carpeta_ / "banner.fur");
    std::size_t bloques = 0;
    for (std::size_t p = banner.find("Coeficientes de Fourier"); p != std::string::npos;
         p = banner.find("Coeficientes de Fourier", p + 1))
        ++bloques;
    EXPECT_EQ(bloques, 9u * 25);
    EXPECT_NE(LeerTodo(carpeta_ / "cross.mws").find("l03e:= 0"), std::string::npos);
}

TEST_F(Cruzado, DosAniosTomanLaRaizDross) {
    Opciones("espejupi");
    // A quarter of a sample a day keeps two years down to some 183 steps.
    CalcularFourierCruzado(0.25, 2.0, 41.0, 2.0, Inicio);
    EXPECT_FALSE(LeerTodo(carpeta_ / "dross.mws").empty());
    EXPECT_FALSE(LeerTodo(carpeta_ / "drossii.fur").empty());
    EXPECT_FALSE(LeerTodo(carpeta_ / "banner.fur").empty());
    // This holds only in a folder where no shorter span has been run, since such a run writes
    // cross.mws.
    EXPECT_FALSE(fs::exists(carpeta_ / "cross.mws"));
}

TEST_F(Cruzado, ArmonicoCeroEsLaParteDeBinsConMuestras) {
    Opciones("espeluna");
    // 0.002 years at 24 a day: 18 steps, 19 samples, so at most 19 of 192 bins.
    const struct {
        double anios, porDia, maximo;
    } casos[] = {{0.002, 24, 19.0 / 192}, {0.05, 96, 1.0}};
    for (const auto& c : casos) {
        CalcularFourierCruzado(c.porDia, 2.0, 41.0, c.anios, Inicio);
        const auto l = LineasDe(LeerTodo(carpeta_ / "banner.fur"));
        int vistos = 0;
        for (std::size_t i = 0; i < l.size(); ++i) {
            // The seven spaces are part of the match: a right-aligned 10 or 20 has only six before
            // its first digit and is passed over.
            if (l[i].find("Coeficientes de Fourier       0") == std::string::npos) continue;
            std::istringstream x(l[i + 2]);
            int k;
            double a;
            x >> k >> a;
            EXPECT_EQ(k, 0);
            // The amplitude of harmonic 0 is the share of the 192 bins that hold a sample, so
            // multiplying by 192 must give a whole number; 19 filled bins read as about 0.09896.
            const double bins = a * 192;
            EXPECT_NEAR(bins, std::round(bins), 1e-4);
            EXPECT_LE(a, c.maximo + 1e-7);
            EXPECT_GT(a, 0.0);
            // The listing marks a profile with empty bins exactly when the share is below 1.
            const bool vacio = l[i + 2 + 25 + 1] == "Puntos sin muestras";
            // One empty bin lowers the share by 1/192, about 0.0052, far more than the 1e-7
            // allowed for the written digits.
            EXPECT_EQ(vacio, a < 1 - 1e-7) << l[i];
            ++vistos;
        }
        // Three bodies make nine ordered pairs, each pair with itself included.
        EXPECT_EQ(vistos, 9);
    }
}

// Random texts through the splitters and number readers: they must never read
// or write outside their buffers (run under the address sanitizer to see it)
// and must keep their documented relations on any input.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "foundations/utilidades.h"

namespace {

// Length is drawn from 0 to largoMaximo inclusive, so empty texts turn up too. The alphabet must
// not be empty: size() - 1 would wrap round to a huge index.
std::string TextoAleatorio(std::mt19937& gen, std::string_view alfabeto, int largoMaximo) {
    std::uniform_int_distribution<int> largo(0, largoMaximo);
    std::uniform_int_distribution<std::size_t> letra(0, alfabeto.size() - 1);
    std::string t(std::size_t(largo(gen)), ' ');
    for (char& c : t) c = alfabeto[letra(gen)];
    return t;
}

// Draws ints and narrows them, because uniform_int_distribution is not defined for char types.
// Zero bytes can land in the middle of the text.
std::string BytesAleatorios(std::mt19937& gen, int largoMaximo) {
    std::uniform_int_distribution<int> largo(0, largoMaximo), byte(0, 255);
    std::string t(std::size_t(largo(gen)), ' ');
    for (char& c : t) c = static_cast<char>(byte(gen));
    return t;
}

TEST(UtilidadesRobustez, CamposDeTextosAleatorios) {
    std::mt19937 gen(20240601);
    for (int i = 0; i < 20000; ++i) {
        // No blanks, so counting (which trims) and extracting (which does not) agree.
        std::string t = TextoAleatorio(gen, "ab(),;", 80);
        int cuenta = ContarCampos(",", t);
        ASSERT_GE(cuenta, 1);
        // A text made only of separators is the extreme case: 80 commas bound 81 fields.
        ASSERT_LE(cuenta, int(t.size()) + 1);
        // One past the last field must give the default. "#" is not in the alphabet, so it can't
        // be mistaken for a real field.
        EXPECT_EQ(ExtraerCampo(",", t, "#", cuenta + 1), "#") << t;
        for (int k = 1; k <= cuenta; ++k) {
            std::string campo = ExtraerCampo(",", t, "#", k);
            if (campo != "#") {
                EXPECT_NE(t.find(campo), std::string::npos) << t << " #" << k;
            }
        }
        int p = int(t.find('('));
        if (p >= 0) {
            // For "a(b", p is 1 and the result must lie in 2 to 3: not before the bracket's
            // successor, nor past the text's length.
            int cierre = CerrarParentesis(t, p + 1);
            ASSERT_GE(cierre, p + 1);
            ASSERT_LE(cierre, int(t.size()));
        }

        TCamposTexto campos;
        int n = 0;
        std::string largo = TextoAleatorio(gen, "xy ,:", 600);
        // The width alternates between 70 and -70, yet every stored piece must stay within 36
        // characters.
        PartirTexto(largo, ",", (i % 2) ? -70 : 70, campos, n);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, MaxCamposTexto);
        for (int k = 0; k < n; ++k) EXPECT_LE(campos[std::size_t(k)].size(), 36u);
        std::string pocos[5];
        // A plain array of 5 takes the pieces here, so n must stop at 5 however many colons the
        // text holds.
        PartirTexto(largo, ":", 9, pocos, n);
        ASSERT_LE(n, 5);

        // Results are dropped from here on: these calls with raw bytes and empty separators only
        // exercise memory access.
        std::string bytes = BytesAleatorios(gen, 300);
        ContarCampos(" ", bytes);
        ExtraerCampo("(", bytes, "", 3);
        ExtraerCampo("", bytes, "", 2);
        PartirTexto(bytes, "", 3, campos, n);
        CoincidePatronEntre(bytes, TextoAleatorio(gen, "ab^!", 10), i % 3, 2);
        LimpiarTextoFecha(bytes);
        BorrarHastaSeparador(bytes, "a", 1000);
        TextoEntreMarcas(bytes.substr(0, 2), "", bytes, "");
    }
}

TEST(UtilidadesRobustez, NumerosDeTextosAleatorios) {
    std::setlocale(LC_NUMERIC, "C");  // the reference reader below follows the locale
    std::mt19937 gen(77);
    for (int i = 0; i < 50000; ++i) {
        std::string t = (i % 4 == 0) ? BytesAleatorios(gen, 300) : TextoAleatorio(gen, "0123456789.+-eE ,x", 30);
        bool ok = false;
        double v = TextoAReal(t, -123.0, ok);
        std::string recortado = Recortar(t);
        if (ok) {
            // Whatever is accepted reads as the C library reads it, to the last bit.
            char* fin = nullptr;
            double referencia = std::strtod(recortado.c_str(), &fin);
            EXPECT_EQ(v, referencia) << t;
            EXPECT_EQ(*fin, '\0') << t;
        } else {
            // A refused text must hand back the caller's default untouched.
            EXPECT_EQ(v, -123.0);
        }
        bool okEntero = false;
        int e = TextoAEntero(t, -9, okEntero);
        // The limit is half above the largest int: 2147483647.4 is accepted, 2147483648 is not.
        // Through fabs, -2147483648 is refused as well, although an int can hold it.
        EXPECT_EQ(okEntero, ok && std::fabs(v) < 2147483647.5) << t;
        if (!okEntero) {
            EXPECT_EQ(e, -9);
        }
        LeerFraccion(t, 0.0);
        LeerRangos(t);
        EsNumero(t);
        LeerRealTrasClave(t, "e", "", 0.0);
        LeerGradosConSigno(t);
        LeerAscensionRecta(t);
        LeerGradosMinutosSegundos(t);
        LeerLatitudNS(t);
        LeerLongitudSigno(t);
        NumeroDeSigno(t);
        FormatearReal(t.substr(0, 6), v);
        FormatearRealCon(t, v);
        // Random formats can contain s or n, for which printf expects a pointer, not the double
        // given here.
        FormatearRealCon("%" + TextoAleatorio(gen, "0123456789.-+ #lLhfegsdn%", 8), v);
    }
    // Reaches beyond the double range on purpose: 1e-320 is subnormal and 1e320 overflows to
    // infinity, hence the isfinite test below.
    std::uniform_real_distribution<double> exponente(-320, 320);
    for (int i = 0; i < 20000; ++i) {
        double x = std::pow(10.0, exponente(gen)) * ((i % 2) ? -1 : 1);
        std::string g = GradosATexto(x);
        if (std::isfinite(x)) {
            EXPECT_GE(g.size(), 10u) << x;
        }
        CampoCientifico(x, i % 40);
        // The last argument runs from -5 to 64, so negative values are covered too.
        CampoReal(x, i % 30, i % 70 - 5);
        RealATexto(i % 50, i % 20, x);
    }
}

}  // namespace

#include "platform/bloquesparches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Patch `p` as six numbered lines ("p3 l2" is its line 2).
std::string Parche(int p) {
    std::string s;
    for (int l = 1; l <= 6; ++l) s += "p" + std::to_string(p) + " l" + std::to_string(l) + "\r\n";
    return s;
}

std::string Parches(int n) {
    std::string s;
    for (int p = 1; p <= n; ++p) s += Parche(p);
    return s;
}

// What the writer must give: the header, and again before every patch that
// follows a full block.
std::string Esperado(int n, int porBloque, const std::string& cabecera) {
    std::string s = cabecera;
    for (int p = 1; p <= n; ++p) {
        if (p > 1 && (p - 1) % porBloque == 0) s += cabecera;
        s += Parche(p);
    }
    return s;
}

TEST(BloquesParches, CabeceraConLaCuentaYElTitulo) {
    EXPECT_EQ(TBloquesParches().Cabecera(), "999999\r\n");
    EXPECT_EQ(TBloquesParches(" Red").Cabecera(), "999999 Red\r\n");
    EXPECT_EQ(TBloquesParches("", " ").Cabecera(), " 999999\r\n");
    const TBloquesDePrueba prueba(3);
    EXPECT_EQ(TBloquesParches(" Red").Cabecera(), "3 Red\r\n");
}

// The header is repeated exactly before the first patch past each full
// block, never after the last patch, whatever pieces the text comes in:
// patch counts around the multiples of the block and random cuts, seeded.
TEST(BloquesParches, CabeceraAntesDeCadaBloqueEnTrozosCualesquiera) {
    std::mt19937 azar(20240521);
    for (int porBloque : {1, 2, 3, 7}) {
        const TBloquesDePrueba prueba(porBloque);
        for (int n : {0, 1, porBloque - 1, porBloque, porBloque + 1, 2 * porBloque, 2 * porBloque + 1, 5 * porBloque + 3}) {
            const std::string texto = Parches(n);
            for (int intento = 0; intento < 20; ++intento) {
                SCOPED_TRACE(std::to_string(porBloque) + " por bloque, " + std::to_string(n) + " parches, intento " +
                             std::to_string(intento));
                TBloquesParches b(" T");
                std::string salida = b.Cabecera();
                // Cut at random places (a piece may end inside a line or be empty).
                std::size_t i = 0;
                while (i < texto.size()) {
                    const std::size_t largo = std::uniform_int_distribution<std::size_t>(0, 40)(azar);
                    if (intento % 2 == 0)
                        b.Anadir(salida, std::string_view(texto).substr(i, largo));
                    else
                        b.Pasar(std::string_view(texto).substr(i, largo),
                                [&salida](std::string_view t) { salida.append(t); });
                    i += largo;
                }
                EXPECT_EQ(salida, Esperado(n, porBloque, b.Cabecera()));
                EXPECT_EQ(b.Lineas(), 6LL * n);
                EXPECT_EQ(b.Bytes(), (long long)salida.size());
            }
        }
    }
}

// LF line ends count as CR LF ones.
TEST(BloquesParches, FinesDeLineaSoloLF) {
    const TBloquesDePrueba prueba(1);
    TBloquesParches b;
    std::string salida = b.Cabecera();
    b.Anadir(salida, "\n1 1 1 0\n1 1 1 0\n0 0 0\n1 0 0\n0 1 0\n\n1 1 1 0\n1 1 1 0\n0 0 0\n1 0 0\n0 1 0\n");
    EXPECT_EQ(salida, "1\r\n\n1 1 1 0\n1 1 1 0\n0 0 0\n1 0 0\n0 1 0\n1\r\n\n1 1 1 0\n1 1 1 0\n0 0 0\n1 0 0\n0 1 0\n");
}

TEST(BloquesParches, LaPruebaDevuelveLaCuentaAlTerminar) {
    {
        const TBloquesDePrueba prueba(5);
        EXPECT_EQ(ParchesPorBloqueEscritos(), 5);
    }
    EXPECT_EQ(ParchesPorBloqueEscritos(), ParchesPorBloque);
    EXPECT_EQ(ParchesPorBloque, 999999);
}

// The most patches a file holds within the writers' bound, over seeded
// sizes of patch, header, block and bound: a file of that many (its header
// before every block) fits, one patch more does not.
TEST(BloquesParches, ParchesDentroDelLimite) {
    std::mt19937 azar(140);
    auto bytes = [](long long n, long long porParche, long long cabecera, long long porBloque) {
        return std::max(1LL, (n + porBloque - 1) / porBloque) * cabecera + n * porParche;
    };
    for (int caso = 0; caso < 2000; ++caso) {
        const long long porBloque = std::uniform_int_distribution<long long>(1, 20)(azar);
        const long long porParche = std::uniform_int_distribution<long long>(1, 300)(azar);
        const long long cabecera = std::uniform_int_distribution<long long>(1, 200)(azar);
        const std::uintmax_t limite = std::uniform_int_distribution<std::uintmax_t>(0, 20000)(azar);
        const TBloquesDePrueba bloques(porBloque);
        const TLimiteParchesDePrueba tope(limite);
        const long long n = ParchesDentroDelLimite(porParche, cabecera);
        SCOPED_TRACE(std::to_string(porBloque) + " " + std::to_string(porParche) + " " + std::to_string(cabecera) +
                     " " + std::to_string(limite) + " -> " + std::to_string(n));
        ASSERT_GE(n, 0);
        if (n > 0) EXPECT_LE(bytes(n, porParche, cabecera, porBloque), (long long)limite);
        EXPECT_GT(bytes(n + 1, porParche, cabecera, porBloque), (long long)limite);
    }
    EXPECT_EQ(LimiteArchivoParchesEscritos(), LimiteArchivoParches);
}

}  // namespace

// The harmonic tube "surf.ptc" that a page writes ("pizarra=+,armtube", then
// an "ondine" element) read back by the viewer's reader: every patch of
// every date comes back, also past the 999 999 patches a block header holds,
// where the writer repeats its header. A "pizarra=" whose line is no number
// is refused by name and stops the page.
#include <gtest/gtest.h>

#include "entorno_programa.h"
#include "foundations/textoopciones.h"
#include "platform/bloquesparches.h"
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"
#include "scenes3d/patches/parches.h"

using namespace prueba_programa;

namespace {

class TuboIdaYVuelta : public EntornoPaginas {
protected:
    void TearDown() override {
        VaciarParametros();
        EntornoPaginas::TearDown();
    }
    std::vector<std::string> Pagina(const std::vector<std::string>& lineas) { return MensajesDePagina(lineas); }
    // The tube of `fechas` dates after the first, written by the page.
    void Tubo(int fechas) {
        ASSERT_EQ(Pagina({"tabla=1,1", "pizarra=+,armtube", "transitos=1/1/2000:1:" + std::to_string(fechas) + ":elhj",
                          "ondine=1,1,1,1"}),
                  std::vector<std::string>{});
    }
    // The patches of "surf.ptc" as the viewer reads them, and its header lines.
    long long Leidos(long long* cabeceras = nullptr) {
        TCabeceraParches cab;
        long long n = 0;
        LeerArchivoParches("surf.ptc", [&n](const TParche&) { ++n; }, cab);
        if (cabeceras) {
            *cabeceras = 0;
            for (const std::string& l : LineasDe(trabajo / "surf.ptc"))
                *cabeceras += l == " " + std::to_string(ParchesPorBloqueEscritos());
        }
        return n;
    }
};

// Blocks of 1000 patches: 720 a date, so the header comes back within dates.
TEST_F(TuboIdaYVuelta, CadaBloqueRepiteLaCabecera) {
    const TBloquesDePrueba bloques(1000);
    for (int fechas : {1, 2, 5}) {
        SCOPED_TRACE(fechas);
        Tubo(fechas);
        long long cabeceras = 0;
        EXPECT_EQ(Leidos(&cabeceras), 720LL * fechas);
        EXPECT_EQ(cabeceras, (720LL * fechas + 999) / 1000);
    }
}

// 1389 dates pass 999 999 patches by 81: the viewer read the 81 last
// patches' first lines as headers, and refused the file.
TEST_F(TuboIdaYVuelta, PasadoElMillonDeParchesSeLeeEntero) {
    Tubo(1389);
    long long cabeceras = 0;
    EXPECT_EQ(Leidos(&cabeceras), 720LL * 1389);
    EXPECT_EQ(cabeceras, 2);
}

TEST_F(TuboIdaYVuelta, PizarraSinLineaSeRehusaPorSuNombre) {
    struct Caso {
        const char* orden;
        std::string mensaje;  // empty: the page runs
    } const casos[] = {
        {"pizarra=armtube",
         "\"pizarra=\" vale \"armtube\": antes de la coma va la l\xEDnea, un n\xFAmero entre 0 y 60 o \"+\"; para a\xF1"
         "adir \"armtube\" escriba \"pizarra=+,armtube\"."},
        {"pizarra=61,zoom=2", "\"pizarra=\" vale \"61,zoom=2\""},
        {"pizarra=-1,zoom=2", "\"pizarra=\" vale \"-1,zoom=2\""},
        {"pizarra=tres,zoom=2", "para a\xF1" "adir \"zoom=2\" escriba \"pizarra=+,zoom=2\"."},
        {"pizarra=+,armtube", ""},
        {"pizarra=2,armtube", ""},
        {"pizarra=,armtube", ""},
        {"pizarra=0", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.orden);
        const auto mensajes =
            Pagina({"tabla=1,1", c.orden, "transitos=1/1/2000:1:1:elhj", "ondine=1,1,1,1"});
        if (c.mensaje.empty()) {
            EXPECT_EQ(mensajes, std::vector<std::string>{});
        } else {
            ASSERT_EQ(mensajes.size(), 1u);
            EXPECT_NE(mensajes[0].find(c.mensaje), std::string::npos) << mensajes[0];
        }
    }
}

}  // namespace

// The harmonic balance and fan ("pesar") as a page runs them in the started
// program: a value the fan refuses, typed on the page, is named with the
// value typed and its range, and the run leaves both old files as they were
// ("surf.ptc" is not written first); an unreadable "ondaarm=" is refused by
// name and stops the page instead of running as 1.
#include <gtest/gtest.h>

#include "entorno_programa.h"
#include "foundations/estadoinicial.h"
#include "foundations/textoopciones.h"
#include "platform/lienzo_grabador.h"
#include "platform/texto1252.h"

using namespace prueba_programa;

namespace {

class ElementoPesar : public EntornoPaginas {
protected:
    void SetUp() override {
        EntornoPaginas::SetUp();
        armonico_ = ArmonicoActual, subarmonico_ = Subarmonico;
    }
    void TearDown() override {
        ArmonicoActual = armonico_, Subarmonico = subarmonico_;
        VaciarParametros();
        EntornoPaginas::TearDown();
    }
    std::vector<std::string> Pagina(const std::vector<std::string>& lineas) { return MensajesDePagina(lineas); }

private:
    double armonico_ = 1, subarmonico_ = 1;
};

const std::string BalanzaAnterior = "balanza anterior\r\n", AbanicoAnterior = "abanico anterior\r\n";

}  // namespace

TEST_F(ElementoPesar, ValorRehusadoNoTocaNingunArchivo) {
    struct Caso {
        const char* ondaarm;
        std::string mensaje;
    } const casos[] = {
        {"ondaarm=40", "pesar: \"ondaarm=\" vale 40; el máximo es 27."_cp},
        {"ondaarm=-5", "pesar: \"ondaarm=\" vale -5; ha de estar entre 0.5 y 27."},
        {"ondaarm=0.2", "pesar: \"ondaarm=\" vale 0.2; ha de estar entre 0.5 y 27."},
        // Not a number: the keyword itself refuses it and nothing after it runs.
        {"ondaarm=nan", "\"ondaarm=\" vale \"nan\", que no es un número"_cp},
        {"ondaarm= doce ", "\"ondaarm=\" vale \"doce\", que no es un número"_cp},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ondaarm);
        ASSERT_TRUE(EscribirArchivoSeguro(trabajo / "surf.ptc", BalanzaAnterior));
        ASSERT_TRUE(EscribirArchivoSeguro(trabajo / "paipai.ptc", AbanicoAnterior));
        const auto mensajes = Pagina({"tabla=1,1", "armpln=elhvmjs", "armonico=5", c.ondaarm, "pesar=1,1,1,1"});
        ASSERT_EQ(mensajes.size(), 1u);
        EXPECT_NE(mensajes[0].find(c.mensaje), std::string::npos) << mensajes[0];
        EXPECT_EQ(LeerTodo(trabajo / "surf.ptc"), BalanzaAnterior);
        EXPECT_EQ(LeerTodo(trabajo / "paipai.ptc"), AbanicoAnterior);
    }
    // A number, or nothing (1), runs: both files written, no message.
    for (const char* ondaarm : {"ondaarm=2", "ondaarm=", "ondaarm= 1.5 "}) {
        SCOPED_TRACE(ondaarm);
        ASSERT_TRUE(EscribirArchivoSeguro(trabajo / "surf.ptc", BalanzaAnterior));
        ASSERT_TRUE(EscribirArchivoSeguro(trabajo / "paipai.ptc", AbanicoAnterior));
        EXPECT_TRUE(Pagina({"tabla=1,1", "armpln=elhvmjs", "armonico=5", ondaarm, "pesar=1,1,1,1"}).empty());
        EXPECT_NE(LeerTodo(trabajo / "surf.ptc"), BalanzaAnterior);
        EXPECT_NE(LeerTodo(trabajo / "paipai.ptc"), AbanicoAnterior);
    }
}

// The rise and set tables and the cycle elements as the program wires them:
// "placa" with a value writes the weekly table of the current record's
// place, the main window's start-up hook writes "fomm.zil", and the element
// and research hooks of "estac", "Verify" and "vosk" are filled.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/instalar.h"
#include "astronomy/carta.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "platform/archivos.h"
#include "shell/despachador.h"
#include "shell/elementosinvestigacion.h"
#include "shell/ganchos.h"
#include "shell/interprete.h"
#include "sky/tablaortos.h"
#include "tests/comun/entorno.h"

namespace {

namespace fs = std::filesystem;

class OrtosInstalados : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static const bool instalado = (InstalarSubsistemas(), true);
        (void)instalado;
    }
    void SetUp() override {
        FijarValoresIniciales();
        if (!EfemeridesAuxiliar) {
            CrearCartasCompartidas();
            creadas_ = true;
        }
        registroAntes_ = RegistroActual;
        registro_.Lugares[0].Latitud = "38:21 N";
        registro_.Lugares[0].Longitud = "0:29 W";
        RegistroActual = &registro_;
    }
    void TearDown() override {
        RegistroActual = registroAntes_;
        if (creadas_) LiberarCartasCompartidas();
        FijarValoresIniciales();
    }
    entorno::CarpetaPropia propia_;
    fs::path carpeta_ = propia_.Ruta();
    TRegistroNatal registro_;

private:
    TRegistroNatal* registroAntes_ = nullptr;
    bool creadas_ = false;
};

TEST_F(OrtosInstalados, PlacaConValorYTablaDeArranque) {
    auto& m = ManejadoresOrden();
    ASSERT_TRUE(m.count("placa"));
    TContextoElemento c;
    OpcionesCarta.Modo = ModoDomal;
    m["placa"]("placa=1", c);
    std::string tabla;
    ASSERT_TRUE(LeerArchivo(carpeta_ / "vosk_e.hor", tabla));
    EXPECT_EQ(tabla.rfind(CabeceraTablaOrtos() + "\r\n2001\r\nEnero", 0), 0u);
    EXPECT_NE(tabla.find(" Ortos    1/ 1/2001;    7:2"), std::string::npos);

    ASSERT_TRUE(GanchosPrincipal().TablaHoras);
    GanchosPrincipal().TablaHoras();
    EXPECT_TRUE(fs::exists(carpeta_ / "fomm.zil"));

    EXPECT_TRUE(DibujantesElemento().at("DibujarCiclos"));
    EXPECT_TRUE(DibujantesElemento().at("DibujarVerificacion"));
    EXPECT_TRUE(GanchosInvestigacion().at("DibujarRayosSombra"));
}

}  // namespace

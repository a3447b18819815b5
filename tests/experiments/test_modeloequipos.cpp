// The harmogram model every generated team design names is shipped with the
// working-folder files: the example model, readable by the model reader.
#include <gtest/gtest.h>

#include "experiments/equipos.h"
#include "harmonics/modelo.h"
#include "platform/archivos.h"

TEST(ModeloEquipos, ElModeloDeLosDisenosSeEnviaYSeLee) {
    std::string texto;
    EXPECT_TRUE(LeerArchivo(fs::path(CARTABEL_DATA_DIR) / "trabajo" / ModeloEquipos, texto));
    TTablaModelo ejemplo;
    const std::string comentario = IniciarModeloArmonograma(ejemplo);
    const std::string esperado = TextoDeModelo(comentario, ejemplo);
    if (texto != esperado) EscribirArchivoSeguro(CarpetaEjecutable() / "Pomu02.dhq.esperado", esperado);
    EXPECT_EQ(texto, esperado);
    TTablaModelo leido;
    EXPECT_EQ(LeerTextoDeModelo(leido, texto), comentario);
    EXPECT_FALSE(LineasDelModelo(leido).empty());
}

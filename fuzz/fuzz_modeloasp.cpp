// Aspect models: typed aspect texts and the model file "aspectos.mod".
#include "chartdrawing/modeloasp.h"
#include "fuzz/comun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    TModeloAspectos modelo;
    for (const std::string& t : LineasDe(datos, largo, 8)) LeerModeloAspectos(t, modelo);
    EscribirEnTrabajo(ArchivoModeloAspectos, texto);
    LeerArchivoAspectos(modelo);
    return 0;
}

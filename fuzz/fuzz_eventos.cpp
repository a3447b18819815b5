// Event files: each line converted and read under every event class.
#include "fuzz/comun.h"
#include "nataldata/archivonatal.h"
#include "nataldata/eventos.h"

// Takes each input line through conversion, earthquake classification and reading, once per event
// class letter. No result is compared: the calls only have to return.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    for (const std::string& linea : LineasDe(datos, largo, 8)) {
        for (char clase : std::string("eFUDKAPWQ_")) {
            // A fresh copy per class keeps one conversion from affecting the next.
            std::string l = linea.substr(0, LargoLineaNatal), valor;
            bool saltar = false;
            ConvertirLineaEvento(clase, l, valor, saltar);
            if (saltar) continue;
            ClasificarTerremoto(l, valor);
            TFichaNatal a, p;
            std::string d;
            LeerLineaEvento(clase, "eventos.txt", l, a, p, d);
        }
    }
    return 0;
}

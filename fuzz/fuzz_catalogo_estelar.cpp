// The bright-star catalogue and the next-line readers over an open catalogue
// (bright stars, the star model, deep-sky objects, faint stars): every bright
// star has a place on the sky, every other object a finite position, each
// reader walks to the end of the file, and the listings close.
#include <cmath>
#include <stdexcept>

#include "fuzz/comun.h"
#include "sky/catalogoestelar.h"

namespace {
void Finita(double ra, double dec, const char* quien) {
    if (!std::isfinite(ra) || !std::isfinite(dec)) FalloFuzz(std::string(quien) + ": posición no finita");
}
void EnElCielo(double ra, double dec, const char* quien) {
    Finita(ra, dec, quien);
    if (std::fabs(dec) > 90.001) FalloFuzz(std::string(quien) + ": declinación fuera de -90..90");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    EscribirEnTrabajo("fuzz.nov", TextoDe(datos, largo));
    for (int lector = 0; lector < 4; ++lector) {
        if (!AbrirCatalogoEstelar("", "fuzz.nov")) FalloFuzz("el catálogo escrito no se abre");
        int n = 0;
        bool mas = true;
        while (mas && n++ < 4096) {
            switch (lector) {
            case 0: {
                TEstrellaYale e;
                if ((mas = LeerRegistroYale(e))) {
                    EnElCielo(e.AscensionRecta, e.Declinacion, "estrella brillante");
                    if (e.AscensionRecta < -0.001 || e.AscensionRecta > 360.001)
                        FalloFuzz("ascensión recta fuera de 0..360");
                    if (!(e.Tamano >= 0 && e.Tamano <= 1)) FalloFuzz("tamaño fuera de 0..1");
                }
                break;
            }
            case 1: {
                // The star-model line parser has its own target; here the
                // reader must only walk the catalogue to its end.
                TEstrellaFija e;
                mas = LeerEstrellaModelo(e);
                break;
            }
            case 2: {
                TObjetoCielo o;
                if ((mas = LeerObjetoCielo(o))) Finita(o.AscensionRecta, o.Declinacion, "objeto");
                break;
            }
            default: {
                TEstrellaBarras e;
                if ((mas = LeerEstrellaDebil(e))) Finita(e.AscensionRecta, e.Declinacion, "estrella débil");
                break;
            }
            }
        }
        if (mas) FalloFuzz("el lector no llega al final");
        try {
            CerrarCatalogoEstelar(lector != 0);
        } catch (const std::runtime_error&) {
            FalloFuzz("los listados no se cierran");
        }
    }
    return 0;
}

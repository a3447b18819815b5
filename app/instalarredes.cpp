// The spring nets of the three-dimensional scenes: the keyword "slast" runs
// the net with the current record's place text and the page's harmonic
// scale, H, W and age. A failure is reported by the page interpreter.
#include "app/instalar.h"

#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "scenes3d/models/redelastica.h"
#include "shell/interprete.h"

void InstalarRedesElasticas() {
    ManejadoresOrden()["slast"] = [](const std::string&, TContextoElemento&) {
        const TRegistroNatal vacio;
        const TRegistroNatal& r = RegistroActual ? *RegistroActual : vacio;
        const TValoresRed v = ValoresRedDePagina(EscalaOndas, ArmonicoActual, Subarmonico, EdadDirecciones);
        SimularRedElastica(r.Lugares[0].Lugar, v.S, v.Nivel, v.P, v.F, v.DeltaD, v.D0, v.Rho);
    };
}

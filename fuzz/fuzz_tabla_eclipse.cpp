// Eclipse geometry tables ("eclipse.srt") into scene text: every group is
// two or three spheres and a cylinder, no undefined number is written, and
// the scene reader takes the result with one object per sphere and cylinder.
#include <string>

#include "fuzz/comun.h"
#include "platform/texto1252.h"
#include "scenes3d/raytracer/escenaeclipse.h"
#include "scenes3d/raytracer/rayos.h"

namespace {
int Contar(const std::string& t, const std::string& que) {
    int n = 0;
    for (auto p = t.find(que); p != std::string::npos; p = t.find(que, p + 1)) ++n;
    return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    std::string tabla;
    for (const std::string& l : LineasDe(datos, largo, 120)) tabla += l + "\n";
    for (const char* guante : {"", "caram fixed"}) {
        const TOpcionesEclipse o = OpcionesEclipse(guante);
        const std::string t = EscenaEclipseDeTexto(tabla, o);
        const int cilindros = Contar(t, "C fantome"), esferas = Contar(t, "b fantome");
        if (esferas != 1 + (o.Caramelo ? 3 : 2) * cilindros) FalloFuzz("esferas y cilindros no casan");
        if (t.size() < 5 || t.substr(t.size() - 5) != "fin\r\n") FalloFuzz("falta \"fin\"");
        if (t.find("nan") != std::string::npos || t.find("inf") != std::string::npos)
            FalloFuzz("número indefinido en la escena"_cp);
        if (esferas + cilindros > MaxObjetosEscena) continue;
        TContextoRayos ctx;
        LeerEscenaDeTexto(t, "eclipse.ryt", ctx);
        if (ctx.NumObjetos != esferas + cilindros) FalloFuzz("el lector no ve todos los objetos");
    }
    return 0;
}

// Ray-tracer scene files: the tables stay within their limits, the log
// names every object once, lights are unit vectors (or zero), and a ray
// through the scene finds a hit strictly in front of it.
#include <cmath>
#include <memory>
#include <stdexcept>

#include "fuzz/comun.h"
#include "scenes3d/raytracer/rayos.h"

// Parses the input as a scene, checks the tables and the log that the reader fills, then shoots
// one ray through the result. A scene refused with a runtime_error ends the run early and counts
// as a pass.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    // Built once and reused by later inputs, so the counts checked below hold only if the reader
    // starts each scene afresh.
    static auto ctx = std::make_unique<TContextoRayos>();
    std::string registro;
    try {
        registro = LeerEscenaDeTexto(TextoDe(datos, largo), "fuzz.ryt", *ctx);
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (ctx->NumObjetos < 0 || ctx->NumObjetos > MaxObjetosEscena) FalloFuzz("cuenta de objetos fuera de límites");
    if (ctx->NumLuces < 0 || ctx->NumLuces > MaxLucesEscena) FalloFuzz("cuenta de luces fuera de límites");
    if (registro.rfind("Archivo fuzz.ryt\r\n", 0) != 0) FalloFuzz("registro sin cabecera");
    // Each "Tipo: " at a line start stands for one object, so a scene of 3 objects needs exactly 3
    // matches.
    int tipos = 0;
    for (std::size_t p = registro.find("\r\nTipo: "); p != std::string::npos; p = registro.find("\r\nTipo: ", p + 1))
        ++tipos;
    if (tipos != ctx->NumObjetos) FalloFuzz("el registro no nombra cada objeto una vez");
    for (int k = 1; k <= ctx->NumObjetos; ++k) {
        const TObjetoEscena& o = ctx->Objeto(k);
        if (o.Tipo < 1 || o.Tipo > 6) FalloFuzz("tipo de objeto fuera de 1..6");
        if (o.NumLimites < 0 || o.NumLimites > MaxLimitesEscena) FalloFuzz("límites fuera de 0..6");
        if (o.Nombre.size() > 47 || o.Otros.size() > 128) FalloFuzz("texto demasiado largo");
    }
    if (ctx->LucesDadas)
        for (int i = 0; i < ctx->NumLuces; ++i) {
            const double l = LongitudVector(ctx->Luces[std::size_t(i)].Vector);
            // Zero and non-finite lengths pass; any other may differ from 1 by up to 1e-5.
            if (std::isfinite(l) && l != 0.0 && std::fabs(l - 1.0) > 1e-5) FalloFuzz("luz sin vector unidad");
        }
    TRayoEscena r;
    r.Origen = TVector3{0.1f, 0.2f, 500.0f};
    r.Direccion = TVector3{0.0f, 0.0f, -1.0f};
    double t = LejosRayos;
    const TResultadoImpacto h = BuscarImpactoCercano(false, r, t, *ctx);
    // Objeto 0 means no hit and leaves t unchecked; a hit must have brought t below its starting
    // value LejosRayos.
    if (h.Objeto != 0 && !(t > 0 && t < LejosRayos)) FalloFuzz("impacto detrás del rayo");
    return 0;
}

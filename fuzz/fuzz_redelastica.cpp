// Spring-net files ("ikos.ptc" kept with "usarviejo", and "bucky.ptc"): the
// vertex numbers of every triangle name vertices of the table, every
// coordinate read lies within a net's bound, triangles
// never share a vertex with "unidos=1", the net written back from its own
// vertices merges into the very same vertex table, and a frame holds three
// patches per visible triangle that the patch reader takes back.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "fuzz/comun.h"
#include "scenes3d/models/constructoresred.h"
#include "scenes3d/models/redelastica.h"
#include "scenes3d/patches/parches.h"

namespace {

std::string Reescrita(const TRedElastica& r) {
    std::string s = "999999\r\n";
    char b[160];
    for (const auto& t : r.Tri) {
        s += "\r\n0 0 0 0\r\n0 0 0 0\r\n";
        for (int v : t.V) {
            const TVector3& p = r.Pos[v - 1];
            std::snprintf(b, sizeof b, "%.9g %.9g %.9g\r\n", p.x, p.y, p.z);
            s += b;
        }
    }
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    if (largo > 20000) return 0;
    const std::string texto = TextoDe(datos, largo);
    try {
        const auto caras = LeerCarasBucky(texto, "bucky.ptc");
        if (caras.size() > 20) FalloFuzz("más de 20 caras");
        for (const auto& cara : caras)
            for (const TVector3& p : cara)
                for (const float c : {p.x, p.y, p.z})
                    if (!(std::fabs(c) <= LimiteCoordenadaRed)) FalloFuzz("cara de bucky.ptc fuera de una red");
    } catch (const std::runtime_error&) {
    }
    TAjustesRed a;
    a.Cifra = "1";
    a.Diezmo = 1;
    TRedElastica r;
    try {
        r = CargarRed(texto, "ikos.ptc", a);
    } catch (const std::runtime_error&) {
        return 0;
    }
    for (const auto& t : r.Tri)
        for (int v : t.V)
            if (v < 1 || std::size_t(v) > r.Pos.size()) FalloFuzz("número de vértice fuera de la tabla");
    for (const TVector3& p : r.Pos)
        for (const float c : {p.x, p.y, p.z})
            if (!(std::fabs(c) <= LimiteCoordenadaRed)) FalloFuzz("coordenada fuera de una red");
    if (r.Pos.size() > 3 * r.Tri.size()) FalloFuzz("más vértices que esquinas");

    TAjustesRed solos = a;
    solos.Unidos = 1;
    const TRedElastica s = CargarRed(texto, "ikos.ptc", solos);
    // Only the corners of one triangle may still meet in one vertex.
    std::vector<int> duenos(s.Pos.size(), -1);
    for (std::size_t i = 0; i < s.Tri.size(); ++i)
        for (int v : s.Tri[i].V) {
            int& d = duenos[std::size_t(v) - 1];
            if (d >= 0 && d != int(i)) FalloFuzz("con unidos=1 los triángulos comparten vértices");
            d = int(i);
        }
    if (s.Tri.size() != r.Tri.size()) FalloFuzz("unidos=1 cambia los triángulos");

    const TRedElastica otra = CargarRed(Reescrita(r), "otra.ptc", a);
    if (otra.Tri.size() != r.Tri.size() || otra.Pos.size() != r.Pos.size() ||
        (!r.Pos.empty() && std::memcmp(otra.Pos.data(), r.Pos.data(), r.Pos.size() * sizeof(TVector3)) != 0))
        FalloFuzz("la red reescrita no se funde igual");

    TRedElastica f = r;
    f.A.Epsilon = 0;
    std::size_t visibles = 0;
    bool dentro = true;
    for (const auto& t : f.Tri) {
        visibles += !t.Oculto;
        for (int v : t.V) dentro = dentro && std::fabs(f.Pos[v - 1].x) <= 1e31 && std::fabs(f.Pos[v - 1].y) <= 1e31;
    }
    std::vector<TParche> leidos;
    TCabeceraParches cab;
    try {
        LeerParchesDeTexto("999999\r\n" + TextoFotogramaRed(f), "surf.ptc",
                           [&](const TParche& p) { leidos.push_back(p); }, cab);
    } catch (const std::exception& e) {
        FalloFuzz(std::string("el fotograma no se lee: ") + e.what());
    }
    if (leidos.size() > 3 * visibles || (dentro && leidos.size() != 3 * visibles))
        FalloFuzz("el fotograma no tiene tres parches por triángulo visible");
    return 0;
}

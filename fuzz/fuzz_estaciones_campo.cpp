// The field maps' readers: the station list, a station's daily harmonic
// listing and the table of mean harmonics, all fed the same input; then the
// table written from what was read is read back, and the interpolation runs
// at a few points by a rule taken from the input.
#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "fuzz/comun.h"
#include "geomagnetic/estacionescampo.h"
#include "geomagnetic/interpolacioncampo.h"

namespace {

bool Cerca(double a, double b, double tolerancia) { return std::fabs(a - b) <= tolerancia; }

// The largest mean vector of harmonic j: no weighted mean of them may exceed it.
double MayorMedia(const TMapaCampo& m, int j) {
    double mayor = 0;
    for (int i = 1; i <= m.Cuenta; ++i) {
        const TEstacionCampo& e = m.Estacion(i);
        if (e.Cuenta[j] > 0) mayor = std::max(mayor, std::hypot(double(e.SumaCos[j]), double(e.SumaSen[j])) / e.Cuenta[j]);
    }
    return mayor;
}

void ComprobarInterpolacion(TMapaCampo& m, const std::string& regla, double lat, double lon) {
    m.Proximidad = regla;
    TArmonicosCampo a, f, w;
    InterpolarVoronoi(m, m.Cuenta > 1 ? 1 : -1, 0, 3, 0, lat, lon, a, f, w);
    if (m.CodigosUsados.size() > 255 || m.Descripcion.size() > 64) FalloFuzz("texts past their capacity");
    if (m.Proximidad.size() > 6 || m.Proximidad.empty()) FalloFuzz("proximity text grew past 6");
    for (int j = 0; j <= 3; ++j) {
        if (!std::isfinite(a[j]) || !std::isfinite(w[j]) || a[j] < 0 || w[j] < 0) FalloFuzz("bad interpolation result");
        if (f[j] < 0 || f[j] > 360) FalloFuzz("phase outside 0..360");
        const double mayor = MayorMedia(m, j);
        if (a[j] > mayor * (1 + 1e-4) + 1e-3) FalloFuzz("interpolated amplitude beyond every station's");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    auto m = std::make_unique<TMapaCampo>();
    FijarLongitudesMes(*m);
    m->Lambda = largo > 0 ? datos[0] * 360.0 / 256 : 280;
    m->VentanaIzquierda = largo > 1 ? -(datos[1] % 40) : -10;
    m->VentanaDerecha = largo > 2 ? datos[2] % 40 : 10;

    // The station list.
    try {
        LeerTextoEstacionesCampo(*m, texto);
    } catch (const std::out_of_range&) {
        if (m->Cuenta != MaxEstacionesCampo) FalloFuzz("range error before the table was full");
    }
    for (int i = 1; i <= m->Cuenta; ++i) {
        const TEstacionCampo& e = m->Estacion(i);
        if (e.Codigo.size() > 3) FalloFuzz("code longer than 3");
        if (e.PrimerAno != 0 && (e.PrimerAno < 1899 || e.PrimerAno > 1898 + 255)) FalloFuzz("first year out of reach");
        if (e.Anos < 0 || e.Anos > 253) FalloFuzz("year count out of reach");
        if (!(std::fabs(e.Latitud) <= 90) || !(std::fabs(e.LatitudGeomagnetica) <= 90) ||
            !(e.LongitudGeomagnetica >= 0 && e.LongitudGeomagnetica <= 360))
            FalloFuzz("station outside the sphere");
    }

    // The same text as the daily listing of every station, no day counted twice.
    if (m->Cuenta > 0) {
        for (int i = 1; i <= std::min(m->Cuenta, 3); ++i) {
            TEstacionCampo& e = m->Estacion(i);
            LeerTextoArmonicosEstacion(*m, e, texto);
            for (int h = 0; h <= 12; ++h)
                if (e.Cuenta[h] != e.Cuenta[0] || e.Cuenta[h] > e.Dias) FalloFuzz("harmonic day counts disagree");
            if (!std::isfinite(e.Media) || !(e.Desviacion >= 0) || !(e.MediaSalto >= 0) || !(e.DesviacionSalto >= 0))
                FalloFuzz("bad level statistics");
        }

        // Written and read back: the same stations with days, in order, at their
        // places. Numbers wider than their columns run into the next field (as
        // the fixed layout has it): only tables whose numbers fit are compared.
        bool caben = true;
        for (int i = 1; i <= m->Cuenta; ++i) {
            const TEstacionCampo& e = m->Estacion(i);
            if (!(e.Cuenta[1] > 0)) continue;
            caben = caben && std::fabs(e.Longitud) < 9999 && e.Cuenta[1] < 99999;
            for (int h = 0; h <= 12; ++h)
                caben = caben && std::fabs(e.SumaCos[h] / e.Cuenta[1]) < (h == 0 ? 99999 : 9999) &&
                        std::fabs(e.SumaSen[h] / e.Cuenta[1]) < (h == 0 ? 99999 : 9999);
        }
        const std::string tabla = TextoTablaArmonicos(*m);
        auto otro = std::make_unique<TMapaCampo>();
        LeerTextoTablaArmonicos(*otro, tabla);
        int k = 0;
        for (int i = 1; caben && i <= m->Cuenta; ++i) {
            const TEstacionCampo& e = m->Estacion(i);
            if (!(e.Cuenta[1] > 0)) continue;
            if (++k > otro->Cuenta) FalloFuzz("table lost a station");
            const TEstacionCampo& r = otro->Estacion(k);
            if (!Cerca(r.Latitud, e.Latitud, 0.006) || !Cerca(r.Longitud, e.Longitud, 0.006) ||
                r.PrimerAno != e.PrimerAno || r.Cuenta[1] != e.Cuenta[1])
                FalloFuzz("table read back elsewhere");
            if (r.Codigo != e.Codigo) FalloFuzz("table read back another code: " + e.Codigo + "/" + r.Codigo);
        }
        if (caben && k != otro->Cuenta) FalloFuzz("table gained a station");
    }

    // The table reader on the raw input.
    auto tabla = std::make_unique<TMapaCampo>();
    try {
        LeerTextoTablaArmonicos(*tabla, texto);
    } catch (const std::out_of_range&) {
        if (tabla->Cuenta != 0) FalloFuzz("table count set before a range error");
    }

    // Interpolation over what the listing gave, by a rule of the input.
    static const char* const reglas[] = {"r", "v", "ve3d", "vb2i", "vr9q", "vs4n", "vx", "I", "Q", "i", "q", "s", "u"};
    const std::string regla = reglas[largo > 3 ? datos[3] % 13 : 0];
    m->Riemann = largo > 4 ? datos[4] % 5 : 2;
    if (m->Riemann == 0) m->Riemann = 1;
    m->Rango = largo > 5 ? 1 + datos[5] % 120 : 60;
    m->Tipo = largo % 2 ? 2 : 1;
    for (const auto& p : {std::pair{0.0, 0.0}, std::pair{89.5, 10.0}, std::pair{-45.0, 359.0}})
        ComprobarInterpolacion(*m, regla, p.first, p.second);
    return 0;
}

// The answers of the sky chart's settings sheet (line k is the answer of key
// k) and the constellation list of a framing. The values read must be
// usable: ranges positive and finite, the centre finite, texts within their
// sizes, and a cleaned list framed by commas with no empty item; a value
// outside what the chart takes is refused naming its field.
#include <cmath>

#include "foundations/limites.h"
#include "foundations/parametros.h"
#include "fuzz/comun.h"
#include "sky/cartacielo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::vector<std::string> lineas = LineasDe(datos, largo, 16);
    HojaParametros.emplace();
    for (std::size_t k = 0; k < lineas.size(); ++k)
        HojaParametros->push_back(" pregunta; " + std::to_string(k + 1) + "=" + lineas[k]);

    TValoresCarta v;
    TRespuestasCarta r;
    ResultadoHojaCarta resultado;
    try {
        resultado = LeerHojaCarta(v, r, 2.0, 640, 480);
    } catch (const ErrorLimite& e) {
        // A value the chart cannot take is refused, naming its field.
        const std::string m = e.what();
        if (m.size() < 3 || m[0] != '"') FalloFuzz("rechazo sin campo: " + m);
        HojaParametros.reset();
        return 0;
    }
    if (resultado != ResultadoHojaCarta::ObjetoNoHallado) {
        if (!(v.RangoAR > 0 && std::isfinite(v.RangoAR) && v.RangoDec > 0 && std::isfinite(v.RangoDec)))
            FalloFuzz("rango no positivo");
        if (!std::isfinite(v.CentroAR) || !std::isfinite(v.CentroDec)) FalloFuzz("centro no finito");
        if (r.Precision.size() > 24 || r.Puntos.size() > 24 || r.SeleccionCieloProfundo.size() > 19)
            FalloFuzz("texto demasiado largo");
        // The field of those values projects to pixels held within range.
        auto& e = EstadoCartaCielo;
        e.Ancho = 640;
        e.Alto = 480;
        e.RangoAR = v.RangoAR;
        e.RangoDec = v.RangoDec;
        e.AR0 = v.CentroAR - v.RangoAR / 2;
        e.D0 = v.CentroDec - v.RangoDec / 2;
        const TPunto p = ProyectarCarta(v.CentroAR, v.CentroDec);
        if (std::abs(static_cast<long long>(p.x)) > 1000000010LL || std::abs(static_cast<long long>(p.y)) > 1000000010LL)
            FalloFuzz("pixel fuera de rango");
    }
    if (resultado == ResultadoHojaCarta::Encuadrar) {
        const std::string l = LimpiarListaConstelaciones(r.ListaConstelaciones);
        if (l.size() < 5 || l.front() != ',' || l.back() != ',' || l.find(",,") != std::string::npos ||
            l.find(' ') != std::string::npos)
            FalloFuzz("lista mal limpiada: " + l);
    }
    HojaParametros.reset();
    return 0;
}

// The weather-station file reader. The first line of the input is the file's
// path (it names the station and the year); the rest is the file. Every
// stored reading must lie within the value limits, in a month block of at
// most 1600 readings, on a day of the month from 1 to 31.
#include <cmath>
#include <memory>
#include <stdexcept>

#include "foundations/textoopciones.h"
#include "fuzz/comun.h"
#include "solarterrestrial/meteo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    const std::string texto = TextoDe(datos, largo);
    const std::size_t corte = texto.find('\n');
    const std::string ruta = texto.substr(0, std::min<std::size_t>(corte, 80));
    const std::string archivo = corte == std::string::npos ? std::string() : texto.substr(corte + 1);
    VaciarParametros();
    auto e = std::make_unique<TEstadoMeteo>();
    for (char letra : std::string("tqLr?hz")) {
        AnoDeNombreArchivo(ruta, *e);
        try {
            LeerTextoMeteo(letra, ruta, archivo, *e);
        } catch (const std::out_of_range&) {
            // a year past the table: what was stored stays and is checked below
        }
        long total = 0;
        for (const TMesMeteo& m : e->Meses) {
            if (m.Cuenta < 0 || m.Cuenta > kLecturasMesMeteo) FalloFuzz("cuenta de mes fuera de 0..1600");
            total += m.Cuenta;
            for (int i = 0; i < m.Cuenta; ++i) {
                const TLecturaMeteo& l = m.Lecturas[std::size_t(i)];
                if (!(l.Valor >= -98 && l.Valor <= 1800)) FalloFuzz("valor fuera de -98..1800");
                if (l.DiaMes < 1 || l.DiaMes > 31) FalloFuzz("dia del mes fuera de 1..31");
            }
        }
        if (total > e->Leidas) FalloFuzz("mas lecturas guardadas que leidas");
        for (int mes = 1; mes <= 12; ++mes)
            for (int c = 1; c <= e->Mes(e->AnoInferior < 88 || e->AnoInferior > 100 ? 88 : e->AnoInferior, mes).Cuenta;
                 ++c) {
                double v = 0;
                const int ano = e->AnoInferior < 88 || e->AnoInferior > 100 ? 88 : e->AnoInferior;
                if (DerivadaMeteo(*e, true, ano, mes, c, v) && !std::isfinite(v)) FalloFuzz("diferencia no finita");
            }
    }
    return 0;
}

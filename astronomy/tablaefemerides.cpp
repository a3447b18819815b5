#include "astronomy/tablaefemerides.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "astronomy/busquedas.h"
#include "astronomy/carta.h"
#include "astronomy/expresionespunto.h"
#include "foundations/estadoinicial.h"
#include "foundations/limites.h"
#include "foundations/tablascompartidas.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "platform/archivos.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"

const char* const SignosEfemerides[12] = {"Ari", "Tau", "Gem", "Can", "Leo", "Vir",
                                          "Lib", "Esc", "Sag", "Cap", "Acu", "Psc"};

namespace {

constexpr std::size_t MaxPuntosEfemerides = 120;
// Half a minute of arc, so that truncating the minutes rounds them.
constexpr double MedioMinuto = 1.0 / 120.0;

std::string DosCifras(long long n) { return EnteroConCeros(n, 2); }

// "dd:mm" of a non-negative angle already rounded by half a minute.
std::string GradosMinutos(double x) {
    const long long grados = Trunc(x);
    const long long minutos = std::clamp<long long>(Trunc((x - grados) * 60.0), 0, 59);
    return DosCifras(grados) + ":" + DosCifras(minutos);
}

class AlFinal {
public:
    ~AlFinal() {
        AltaPrecision = false;
        if (progreso) OcultarProgreso();
    }
    bool progreso = false;
};

}  // namespace

std::string EscribirLineaEfemeride(std::string_view formato, double valor) {
    if (formato.empty() || !std::isfinite(valor)) return std::string();
    switch (formato[0]) {
        case 'g': {
            const long long signo = Trunc(valor / 30.0);
            return CampoEntero(signo + 1, 5) + GradosATexto(valor - 30.0 * signo);
        }
        case 'n':
            return CampoReal(valor, 12, 4);
        case 'z': {
            double x = std::fmod(valor + MedioMinuto, 360.0);
            if (x < 0.0) x += 360.0;
            if (x >= 360.0) x = 0.0;
            const int signo = std::clamp(static_cast<int>(x / 30.0), 0, 11);
            return "  " + GradosMinutos(x - 30.0 * signo) + "=" + SignosEfemerides[signo];
        }
        case 'b':
            return "  " + GradosMinutos(std::fabs(valor) + MedioMinuto) + "=" + (valor >= 0.0 ? "N" : "S");
        default:
            return std::string();
    }
}

void GenerarEfemerides(const std::string& argumento) {
    std::string puntos = ExtraerCampo(",", argumento, "B", 1);
    const std::string latitudes = ExtraerCampo(",", argumento, "a", 2);
    const std::string fecha = ExtraerCampo(",", argumento, "1/1/1900", 3);
    const std::string unidad = ExtraerCampo(",", argumento, "y", 4);
    const int lineas = TextoAEntero(ExtraerCampo(",", argumento, "50", 5), 0);
    const double paso = TextoAReal(ExtraerCampo(",", argumento, "1", 6), 1.0);
    const std::string formato = ExtraerCampo(",", argumento, "z", 7);
    const std::string salida = NombreSeguro(ExtraerCampo(",", argumento, "zilch.efe", 8));

    if (puntos.empty()) puntos = "G";
    if (puntos == "/") puntos.assign(static_cast<std::size_t>(std::max(NumPuntosSeleccion, 0)), '/');
    if (puntos.size() > MaxPuntosEfemerides) puntos.resize(MaxPuntosEfemerides);
    const bool conLatitud = latitudes == "zb";
    const std::string formatoLatitud = formato.size() >= 2 ? formato.substr(1, 1) : std::string("b");
    if (salida.empty()) throw std::runtime_error("Nombre de archivo de efemérides no válido"_cp);
    if (lineas > LimiteLineasEfemerides)
        throw ErrorLimite(MensajeLimite("efemer", "líneas (campo 5)"_cp, lineas, LimiteLineasEfemerides));
    if (!EfemeridesTransitos) throw std::logic_error("GenerarEfemerides: faltan las cartas compartidas");
    TEfemerides& carta = *EfemeridesTransitos;

    AlFinal alFinal;
    AltaPrecision = BuscarParametro("HighPrecission");
    carta.FijarFechaTextos(fecha, "0:00:01", "0:00", 0.0);
    EscritorTexto archivo(BuscarArchivo(CarpetaTrabajo(), salida));
    const int anoBase = carta.AnoDeCarta();
    MostrarProgreso("Calculando Efemérides"_cp);
    alFinal.progreso = true;

    for (int k = 1; k <= lineas; ++k) {
        AvanzarProgreso(static_cast<int>(Round(100.0L * k / lineas)));
        // A cancelled table leaves the old file as it was.
        if (ProgresoCancelado()) throw ErrorCancelado(MensajeCancelado("efemer"));
        std::int32_t a, m, d, h, mi, s;
        double zona;
        carta.ObtenerFecha(a, m, d, h, mi, s, zona);
        std::string linea = CampoEntero(a, 5) + "-" + DosCifras(m) + "-" + DosCifras(d);
        for (std::size_t i = 0; i < puntos.size(); ++i) {
            std::string codigo(1, puntos[i]);
            if (puntos[i] == '/') {
                const int n = static_cast<int>(i) + 1;
                codigo = n <= NumPuntosSeleccion && n <= MaxPuntosSeleccion ? ListaSeleccionPuntos[n] : "";
            }
            double latitud = 0.0, distancia = 0.0;
            const double longitud = Posicion(carta, codigo, latitud, distancia);
            linea += EscribirLineaEfemeride(formato, longitud);
            if (conLatitud) linea += EscribirLineaEfemeride(formatoLatitud, latitud);
        }
        archivo.EscribirLinea(linea);

        if (unidad == "y") {
            // A step far outside the calendar is held to a year the calendar can count.
            const long long ano = std::clamp<long long>(anoBase + Round(static_cast<long double>(k) * paso),
                                                        -1000000, 1000000);
            carta.FijarFechaNumeros(static_cast<int>(ano), 1, 1, 0, 0, 1, 0.0);
        }
        else if (unidad == "d")
            carta.FijarFecha(carta.Dia + paso);
    }
    if (!archivo.Cerrar()) throw std::runtime_error("No se pudo escribir el archivo " + salida);
}

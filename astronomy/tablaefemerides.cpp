#include "astronomy/tablaefemerides.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "astronomy/busquedas.h"
#include "astronomy/carta.h"
#include "astronomy/codigospunto.h"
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

// Runs `cerrar` (the last flush and commit of a large file, which can take a
// second on a loaded disk) on a thread of its own while the progress window
// keeps being asked, so that a press meanwhile is heard once the file is whole.
bool CerrarEscuchando(const std::function<bool()>& cerrar) {
    auto cierre = std::async(std::launch::async, cerrar);
    while (cierre.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) ProgresoCancelado();
    return cierre.get();
}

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

namespace {

// The code of the point at position i (0-based) of the points text.
std::string CodigoDePunto(const std::string& puntos, std::size_t i) {
    if (puntos[i] != '/') return std::string(1, puntos[i]);
    const int n = static_cast<int>(i) + 1;
    return n <= NumPuntosSeleccion && n <= MaxPuntosSeleccion ? ListaSeleccionPuntos[n] : std::string();
}

// A point that has no position would fill its column with "00:00=Ari",
// which reads as a position: such a table is refused before it is written.
void ExigirPuntosConPosicion(TEfemerides& carta, const std::string& puntos) {
    for (std::size_t i = 0; i < puntos.size(); ++i) {
        const std::string codigo = CodigoDePunto(puntos, i);
        if (codigo.find('[') != std::string::npos) continue;  // an expression always answers
        TPosicion p;
        if (!codigo.empty() && PosicionPorCodigo(carta, OpcionesCarta, codigo, p)) continue;
        // Named first: clang 14 crashes on "..."_cp literals inside a sum.
        const std::string vacia = ", vacía"_cp;
        const std::string ayuda = " del campo 1 no tiene posición; los puntos son letras de cuerpo (\"e\" el Sol, "
                                  "\"l\" la Luna, \"hvmjsunp\" los planetas) o \"/\" para la lista de puntos."_cp;
        std::string nombre = "\"" + codigo + "\"";
        if (puntos[i] == '/')
            nombre = "\"/\" (entrada " + std::to_string(i + 1) + " de la lista de puntos" +
                     (codigo.empty() ? vacia : ", " + nombre) + ")";
        throw std::runtime_error("efemer: el punto " + nombre + ayuda);
    }
}

}  // namespace

void GenerarEfemerides(const std::string& argumento) {
    std::string puntos = ExtraerCampo(",", argumento, PuntosEfemeridesPorDefecto, 1);
    const std::string latitudes = ExtraerCampo(",", argumento, "a", 2);
    const std::string fecha = ExtraerCampo(",", argumento, "1/1/1900", 3);
    const std::string unidad = ExtraerCampo(",", argumento, "y", 4);
    const std::string textoLineas = Recortar(ExtraerCampo(",", argumento, "50", 5));
    const double paso = TextoAReal(ExtraerCampo(",", argumento, "1", 6), 1.0);
    const std::string formato = ExtraerCampo(",", argumento, "z", 7);
    const std::string salida = NombreSeguro(ExtraerCampo(",", argumento, "zilch.efe", 8));

    if (puntos.empty()) puntos = "G";
    if (puntos == "/") puntos.assign(static_cast<std::size_t>(std::max(NumPuntosSeleccion, 0)), '/');
    if (puntos.size() > MaxPuntosEfemerides) puntos.resize(MaxPuntosEfemerides);
    const bool conLatitud = latitudes == "zb";
    const std::string formatoLatitud = formato.size() >= 2 ? formato.substr(1, 1) : std::string("b");
    if (salida.empty()) throw std::runtime_error("Nombre de archivo de efemérides no válido"_cp);
    // The count of lines, read as a real: one past int or below 0 is refused
    // by name, not turned into an empty table.
    bool esNumero = false;
    const double pedidas = std::nearbyint(TextoAReal(textoLineas, 0.0, esNumero));
    if (!esNumero || std::isnan(pedidas)) {
        const std::string cola = "\", que no es un número."_cp;
        throw ErrorLimite("efemer: \"líneas (campo 5)\" vale \""_cp + textoLineas + cola);
    }
    // The count is named as it was typed: all its digits, not a rounded 1e+11.
    if (pedidas > LimiteLineasEfemerides || pedidas < 0) {
        const std::string limite = pedidas < 0 ? std::string("; el mínimo es 0."_cp)
                                               : "; el máximo es "_cp + std::to_string(LimiteLineasEfemerides) + ".";
        throw ErrorLimite("efemer: \"líneas (campo 5)\" vale "_cp + textoLineas + limite);
    }
    const int lineas = static_cast<int>(pedidas);
    // What a table costs is one position per point and line.
    const long long posiciones = static_cast<long long>(std::max(lineas, 0)) * static_cast<long long>(puntos.size());
    if (posiciones > LimitePosicionesEfemerides)
        throw ErrorLimite(MensajeLimite("efemer", "líneas x puntos (campos 5 y 1)"_cp, static_cast<double>(posiciones),
                                        static_cast<double>(LimitePosicionesEfemerides)));
    if (!EfemeridesTransitos) throw std::logic_error("GenerarEfemerides: faltan las cartas compartidas");
    TEfemerides& carta = *EfemeridesTransitos;

    AlFinal alFinal;
    AltaPrecision = BuscarParametro("HighPrecission");
    carta.FijarFechaTextos(fecha, "0:00:01", "0:00", 0.0);
    if (lineas > 0) ExigirPuntosConPosicion(carta, puntos);
    std::vector<std::string> codigos;
    for (std::size_t i = 0; i < puntos.size(); ++i) codigos.push_back(CodigoDePunto(puntos, i));
    // Written line by line into a temporary that replaces the old file only
    // when the table is whole: a long table never sits in memory, and a
    // cancel or a failure leaves the old file as it was.
    EscritorArchivoSeguro archivo(BuscarArchivo(CarpetaTrabajo(), salida));
    const int anoBase = carta.AnoDeCarta();
    MostrarProgreso("Calculando Efemérides"_cp);
    alFinal.progreso = true;

    std::string linea;
    for (int k = 1; k <= lineas; ++k) {
        AvanzarProgreso(static_cast<int>(Round(100.0L * k / lineas)));
        if (ProgresoCancelado()) throw ErrorCancelado(MensajeCancelado("efemer"));
        std::int32_t a, m, d, h, mi, s;
        double zona;
        carta.ObtenerFecha(a, m, d, h, mi, s, zona);
        linea = CampoEntero(a, 5) + "-" + DosCifras(m) + "-" + DosCifras(d);
        for (const std::string& codigo : codigos) {
            double latitud = 0.0, distancia = 0.0;
            const double longitud = Posicion(carta, codigo, latitud, distancia);
            linea += EscribirLineaEfemeride(formato, longitud);
            if (conLatitud) linea += EscribirLineaEfemeride(formatoLatitud, latitud);
        }
        linea += "\r\n";
        archivo.Escribir(linea);

        if (unidad == "y") {
            // A step far outside the calendar is held to a year the calendar can count.
            const long long ano = std::clamp<long long>(anoBase + Round(static_cast<long double>(k) * paso),
                                                        -1000000, 1000000);
            carta.FijarFechaNumeros(static_cast<int>(ano), 1, 1, 0, 0, 1, 0.0);
        }
        else if (unidad == "d")
            carta.FijarFecha(carta.Dia + paso);
    }
    // The last flush and commit can take a moment: the progress window is
    // still asked meanwhile, and a press then ends the run with the table whole.
    if (!CerrarEscuchando([&archivo] { return archivo.Cerrar(); }))
        throw std::runtime_error("No se pudo escribir el archivo " + salida);
    if (ProgresoCancelado()) throw ErrorCancelado(MensajeCancelado("efemer"));
}

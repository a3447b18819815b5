// Geophysical series files: the first line names the file (its kind), the
// rest is the file. Accepted lines of the dated kinds lie in the requested
// window, a whole read keeps its origin finite and its bins inside the point
// array, and a correction file never holds more than 17 coefficients.
#include <cmath>

#include "astronomy/carta.h"
#include "fuzz/comun.h"
#include "solarterrestrial/lectorserie.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    static const bool lista = (EscribirEnTrabajo("gmostat.txt", "x ABC2001-01-01 2009-12-31 40.5 -3.7\n"), true);
    (void)lista;
    const std::string texto = TextoDe(datos, largo);
    const std::size_t fin = texto.find('\n');
    const std::string nombre = texto.substr(0, std::min<std::size_t>(fin, 40));
    const std::string cuerpo = fin == std::string::npos ? std::string() : texto.substr(fin + 1);
    static const char* const cantidades[] = {"speed", "sampl", "force", "wolff", "magne", "count/speed", "storm"};
    const std::string cantidad = cantidades[largo % 7];

    const double inicio = 36525.0, finRango = 36525.0 + 400;
    TContextoLinea c;
    c.Inicio = inicio;
    c.Fin = finRango;
    c.Cantidad = cantidad;
    c.Componente = "hXkbd"[largo % 5];
    const TTipoSerie tipo = TipoDeArchivoSerie(nombre);
    std::size_t pos = 0;
    std::string linea;
    while (SiguienteLinea(cuerpo, pos, linea)) {
        TMuestraGeofisica m;
        ReiniciarMuestra(m);
        m.Paso = tipo.Paso;
        const bool acepta = LeerLineaSerie(tipo, linea, c, m);
        if (acepta && (tipo.Clase == 'w' || tipo.Clase == 's' || tipo.Clase == 'm') &&
            !(m.Tiempo >= inicio && m.Tiempo <= finRango))
            FalloFuzz("accepted line outside the window");
    }

    static TEfemerides carta;
    static TSerie serie;
    LimpiarSerie(serie);
    EstadoSerie = TEstadoSerieGeofisica{};
    ReiniciarEstadoSerie(inicio);
    double cuenta = 0, maximo = 0;
    LeerSerieDeTexto(carta, 1, nombre, cuerpo, "T", cantidad, inicio, finRango, 2, serie, cuenta, maximo);
    if (!std::isfinite(OrigenSerie)) FalloFuzz("origin not finite");
    if (maximo > TSerie::Ultimo) FalloFuzz("bin past the point array");
    if (std::fmod(cuenta + double(EstadoSerie.RechazosOtros + EstadoSerie.RechazosVelocidad), 2.0) != 0)
        FalloFuzz("a line gave other than two samples");

    TPolinomioCorreccion p;
    LeerPolinomioDeTexto(cuerpo, p);
    if (p.Grado < 0 || p.Grado > 16) FalloFuzz("degree outside 0..16");
    return 0;
}

#include "astronomy/trazadociclos.h"

#include <cmath>
#include <stdexcept>

#include "astronomy/busquedas.h"
#include "astronomy/carga.h"
#include "astronomy/carta.h"
#include "astronomy/cuerpos.h"
#include "astronomy/esfera.h"
#include "foundations/estadoinicial.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"

namespace {

std::string LineaTraza(const std::string& par, double dia, double valor) {
    std::string zodiaco;
    LongitudATexto(zodiaco, valor);
    return "  " + par + "|" + FechaATextoAlineado(dia) + "|" + zodiaco + "|";
}

// Degrees a day the pair's value moves on average. The synodic period gives
// only the size; the sign comes from which body is faster, so that a pair
// whose value falls ("le": the Moon outruns the Sun) steps towards its target
// instead of away from it. 0 when the two points keep the same pace.
double MovimientoMedio(const std::string& par) {
    const double m = 360.0 / PeriodoDeCuerpo(par);
    if (par.size() < 2) return m;  // a single point: its own period carries the sign
    const double diferencia = 1.0 / PeriodoSidereo(par[1]) - 1.0 / PeriodoSidereo(par[0]);
    if (diferencia == 0.0) return 0.0;
    return std::copysign(std::fabs(m), diferencia);
}

}  // namespace

double TrazarCiclo(const TRegistroNatal& registro, char unidad, const std::string& texto, double cantidad,
                   bool* alcanzado) {
    if (alcanzado) *alcanzado = false;
    auto rechazar = [&](const std::string& motivo) {
        Plataforma().Mensaje("No se puede mover la carta por el ciclo: "_cp + motivo, TipoMensaje::Aviso);
        return FechaDeRegistro(registro);
    };
    // The pair; a unit letter with nothing after it names no pair at all.
    std::string par;
    const std::size_t u = texto.find(unidad);
    if (u != std::string::npos) {
        if (u + 1 >= texto.size()) return rechazar("falta el par de puntos tras la unidad");
        par = texto.substr(u + 1, 2);
    } else {
        if (texto.empty()) return rechazar("falta el par de puntos");
        par = "c" + texto.substr(1, 1);
    }
    // A lone "/" names no body: its period is asked of a pair that is not there.
    if (par == "/") return rechazar("\"/\" no es un punto");
    if (unidad != 'g' && cantidad == 0.0) return rechazar("un ciclo no se divide en 0 partes");

    TCarta carta;
    std::string error;
    if (!CargarCartaDeRegistro(registro, carta, &error)) return rechazar(error);

    const fs::path ruta = BuscarArchivo(CarpetaTrabajo(), "movechrt.trz");
    EscritorTexto traza(ruta);
    traza.EscribirLinea("Traza del ciclo " + std::string(1, unidad) + "|" + texto + "|" + CampoReal(cantidad, 12, 3));

    const double m = MovimientoMedio(par);
    double v = ValorDePuntoDe(carta, par);
    double d = carta.Dia;
    const double paso = unidad == 'g' ? cantidad : 360.0 / cantidad;
    const double objetivo = NormalizarGrados(v + paso);
    double resto = paso;
    traza.EscribirLinea(LineaTraza(par, d, v) + CampoReal(paso, 18, 9) + "| vm |" + CampoReal(m, 18, 9));

    // Without a pace there is no step that reaches the target.
    const bool movil = m != 0.0 && std::isfinite(m);
    for (int i = 0; movil && std::fabs(resto) > 1.0 / 360000.0 && i < 50; ++i) {
        const double g = 1.0 - 0.95 * i / (i + 8.0);
        const double dias = resto * g / m;
        if (!std::isfinite(dias)) break;
        carta.AvanzarDias(dias);
        d += dias;
        v = ValorDePuntoDe(carta, par);
        resto = DiferenciaAngular180(objetivo - v);
        traza.EscribirLinea(LineaTraza(par, d, v) + CampoReal(resto, 18, 9) + "|" + CampoEntero(i + 1, 3) + " |" +
                            CampoReal(g, 18, 9));
    }
    if (!traza.Cerrar()) throw std::runtime_error("No se pudo escribir movechrt.trz");
    // A moment that misses the angle is no answer: the chart stays where it was.
    if (!std::isfinite(d) || !(std::fabs(resto) <= 1.0 / 360000.0))
        return rechazar("el par " + par + " no llega al ángulo pedido (véase movechrt.trz)"_cp);
    if (alcanzado) *alcanzado = true;
    return d;
}

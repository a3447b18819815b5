// A whole page through the page interpreter: each input line is a design
// line. Questions are answered "cancel", drawers of the research subsystems
// are not installed (their keywords leave a notice), and every page must end
// without a crash, a hang or a sanitizer report. After it the device has its
// resolutions back and the page scale is 1 again: what "tabla" changed holds
// for its page only.
#include <array>
#include <memory>

#include "astronomy/carta.h"
#include "astronomy/servicioscarta.h"
#include "chartdrawing/dibujantesanillos.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "fuzz/comun.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "platform/servicios.h"
#include "shell/elementosinvestigacion.h"
#include "shell/interprete.h"
#include "shell/principal.h"
#include "shell/rejillapagina.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    PrepararEntornoFuzz();
    static ServiciosGuionados servicios;
    static std::array<std::unique_ptr<TCarta>, CartasPagina> propias;
    static const bool listo = [] {
        AsegurarAplicacionQt();
        InstalarServicios(&servicios);
        IniciarValoresCarta();
        IniciarValoresPrincipal();
        CrearCartasCompartidas();
        IniciarMemoria();
        IniciarRejillaPagina();
        InstalarOrdenesRejilla();
        InstalarOrdenesInvestigacion();
        InstalarDibujantesAnillos();
        for (auto& c : propias) c = std::make_unique<TCarta>();
        return true;
    }();
    (void)listo;
    servicios.Registro.clear();
    // Each input is a page of its own: no grid of an earlier input lingers.
    IniciarRejillaPagina();
    RegistroActual->Nombre = "Prueba";
    RegistroActual->Fecha = "15/6/1990";
    RegistroActual->Hora = "6";
    RegistroActual->DifGMT = "0:00";
    RegistroActual->Lugares[0].Latitud = "40:24 N";
    RegistroActual->Lugares[0].Longitud = "3:41 W";

    std::array<TCarta*, CartasPagina> cartas{};
    for (int k = 0; k < CartasPagina; ++k) cartas[k] = propias[k].get();
    LienzoGrabador lienzo(800, 600, 96);
    TDispositivo d;
    PrepararDispositivoMapaBits(d, lienzo, 800, 600, 96);
    d.ModoColor = 2;
    std::vector<std::string> diseno = LineasDe(datos, largo, 24);
    std::string titulo = "Fuzz";
    try {
        EjecutarDiseno(d, diseno, titulo, 255, cartas);
    } catch (const std::exception&) {
        // A page may stop on an error; what matters is that it stops.
    }
    if (d.PuntosPulgadaX != 96 || d.PuntosPulgadaY != 96 || d.ReferenciaX != 96 || d.ReferenciaY != 96)
        FalloFuzz("the page left the device's resolutions changed");
    if (EscalaPagina != 1.0) FalloFuzz("the page scale outlived its page");
    return 0;
}

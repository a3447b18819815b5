// The plate, eclipse and aperture tools of the three-dimensional scenes:
// the keyword "placa" without a value bends the annular plate of the current
// record's name and place texts, "eclipsis" turns "eclipse.srt" into a scene
// file, "holo" draws the transform of an aperture mask, and elements named
// "...WAV..." the density map of random charts seen from chart 1.
#include "app/instalar.h"

#include "astronomy/carta.h"
#include "foundations/estadoinicial.h"
#include "foundations/registronatal.h"
#include "platform/servicios.h"
#include "scenes3d/models/placa.h"
#include "scenes3d/patches/mascara.h"
#include "scenes3d/raytracer/densidadazar.h"
#include "scenes3d/raytracer/escenaeclipse.h"
#include "shell/despachador.h"
#include "shell/elementosinvestigacion.h"
#include "shell/interprete.h"
#include "shell/valores.h"

void InstalarPlacaEclipseHolo() {
    auto& m = ManejadoresOrden();
    // "placa" with a value belongs to the rise and set tables: keep whatever
    // handler is already there for that case.
    TManejadorOrden previo = m["placa"];
    m["placa"] = [previo](const std::string& orden, TContextoElemento& c) {
        if (!ValorDeOrden(orden).empty()) {
            if (previo) previo(orden, c);
            return;
        }
        const TRegistroNatal vacio;
        const TRegistroNatal& r = RegistroActual ? *RegistroActual : vacio;
        const std::string aviso =
            CalcularPlaca(r.Nombre, r.Lugares[0].Lugar, Subarmonico, ArmonicoActual, EdadDirecciones);
        if (!aviso.empty()) Plataforma().Mensaje(aviso, TipoMensaje::Aviso, mbOK);
    };
    m["eclipsis"] = [](const std::string&, TContextoElemento&) { EscribirEscenaEclipse(TextoGuante); };
    GanchosInvestigacion()["DibujarHolograma"] = [](TPeticionInvestigacion& p) {
        if (!p.Dispositivo) return;
        const std::string modo = p.Textos.empty() ? std::string("pid") : p.Textos[0];
        DibujarHolograma(*p.Dispositivo, modo, p.Caja.Left, p.Caja.Bottom - p.Caja.Top, p.Caja.Right - p.Caja.Left,
                         p.Caja.Top);
    };
    DibujantesElemento()["DibujarDensidadCartasAzar"] = [](TElementoDibujo& e) {
        if (!e.Dispositivo) return;
        const TCarta vacia;
        const TCarta& carta = !e.Cartas.empty() && e.Cartas[0] ? *e.Cartas[0] : vacia;
        DibujarDensidadCartasAzar(e.Nombre, *e.Dispositivo, carta, Subarmonico, ArmonicoActual, e.Ancho, e.Alto,
                                  e.Arriba, e.Izquierda);
    };
}

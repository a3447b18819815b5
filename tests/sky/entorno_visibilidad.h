// Shared fixture of the calendar and visibility tests: an empty working
// folder (EntornoCielo), the shared work charts, a recording canvas with its
// device made current, a chart at a given moment and place, and the shared
// values the drawers read put back after each test.
#pragma once

#include "entorno_cielo.h"

#include "astronomy/carta.h"
#include "foundations/calendario.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/tablascompartidas.h"
#include "foundations/textoopciones.h"
#include "platform/lienzo_grabador.h"

namespace pruebas_cielo {

class EntornoVisibilidad : public EntornoCielo {
protected:
    void SetUp() override {
        EntornoCielo::SetUp();
        if (!EfemeridesAuxiliar) {
            CrearCartasCompartidas();
            creadas_ = true;
        }
        dispositivoAntes_ = DispositivoActual;
        estrellas_ = TablaEstrellas;
        numEstrellas_ = NumeroEstrellas;
        d = TDispositivo{};
        d.Lienzo = &lienzo;
        d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
        d.Ancho = 2000;
        d.Alto = 2000;
        d.ModoColor = 2;
        d.EsMapaBits = 1;
        DispositivoActual = d;
    }
    void TearDown() override {
        DispositivoActual = dispositivoAntes_;
        TablaEstrellas = estrellas_;
        NumeroEstrellas = numEstrellas_;
        if (creadas_) LiberarCartasCompartidas();
        EntornoCielo::TearDown();
    }
    // A chart at a UT moment and a place (zone in hours, UT = local + zone).
    static void FijarCarta(TCarta& c, int ano, int mes, int dia, int hora, int minuto, double lat, double lon,
                           double zona = 0) {
        c.FijarLugar(zona, lat, lon);
        c.FijarFecha(FechaANumeroDia(ano, mes, dia, hora, minuto, 0));
        c.ReiniciarCache();
    }
    static void Opcion(const std::string& texto) { AnadirLineaParametro("+", texto); }

    LienzoGrabador lienzo{2000, 2000, 96};
    TDispositivo d;

private:
    bool creadas_ = false;
    TDispositivo dispositivoAntes_;
    std::vector<TEstrellaFija> estrellas_;
    int numEstrellas_ = 0;
};

}  // namespace pruebas_cielo

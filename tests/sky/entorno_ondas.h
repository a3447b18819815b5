// Shared fixture of the wave strip, card, wheel and Pluto tests: the sky
// fixture's scratch folder plus the recording canvas as a 96-dpi colour
// device, a chart of a known moment and place, and the shared values these
// drawers read, put back after each test.
#pragma once

#include <string>
#include <vector>

#include "astronomy/carta.h"
#include "astronomy/codigospunto.h"
#include "entorno_cielo.h"
#include "foundations/calendario.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "platform/lienzo_grabador.h"

namespace pruebas_cielo {

class EntornoOndas : public EntornoCielo {
protected:
    void SetUp() override {
        EntornoCielo::SetUp();
        armonico_ = ArmonicoActual;
        sub_ = Subarmonico;
        edad_ = EdadDirecciones;
        dominios_ = DominiosArmonicos;
        escala_ = EscalaOndas;
        periodo_ = PeriodoTransitos;
        dispositivo_ = DispositivoActual;
        if (!EfemeridesTransitos) CrearCartasCompartidas();
        d.Lienzo = &lienzo;
        d.PuntosPulgadaX = d.PuntosPulgadaY = d.ReferenciaX = d.ReferenciaY = 96;
        d.Ancho = d.Alto = 1600;
        d.ModoColor = 2;
        carta.FijarLugar(-1, 40.42, -3.70);
        carta.FijarFecha(FechaANumeroDia(1990, 6, 15, 10, 30, 0));
    }
    void TearDown() override {
        ArmonicoActual = armonico_;
        Subarmonico = sub_;
        EdadDirecciones = edad_;
        DominiosArmonicos = dominios_;
        EscalaOndas = escala_;
        PeriodoTransitos = periodo_;
        DispositivoActual = dispositivo_;
        EntornoCielo::TearDown();
    }

    LienzoGrabador lienzo{1600, 1600, 96};
    TDispositivo d;
    TCarta carta;

private:
    double armonico_ = 1, sub_ = 1, edad_ = 0;
    std::string dominios_, escala_, periodo_;
    TDispositivo dispositivo_;
};

}  // namespace pruebas_cielo

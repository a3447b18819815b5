// What the harmonic world map tests share: the page state a map run reads and
// changes (saved and put back around each test), harmonic 1 with the first
// five harmonics active, and a large recording device.
#pragma once

#include <string>

#include "chartdrawing/enlaces.h"
#include "chartdrawing/sumasarmonicas.h"
#include "entorno_globos.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "globes/sumasterminos.h"
#include "harmonics/legendre.h"
#include "platform/lienzo_grabador.h"
#include "signal/fourierfases.h"

namespace pruebas_globos {

class EntornoMapaGlobal : public EntornoGlobos {
protected:
    void SetUp() override {
        EntornoGlobos::SetUp();
        sub_ = Subarmonico;
        edad_ = EdadDirecciones;
        activos_ = ArmonicosActivosDibujo;
        opciones_ = OpcionesCarta;
        lista_ = ListaEquatorial;
        grises_ = IndicadorGrises;
        rotulo_ = RotuloSumas;
        ArmonicoActual = 1;
        Subarmonico = 1;
        EdadDirecciones = 0;
        ArmonicosActivosDibujo = "1-5";
        ArchivoEntradaAjusta.clear();
        ReiniciarFiltroDeTerminos();
        VaciarParametros();
        d_.Lienzo = &lienzo_;
        d_.Ancho = 4000;
        d_.Alto = 4000;
        d_.PuntosPulgadaX = d_.PuntosPulgadaY = 96;
        d_.ModoColor = 2;
    }
    void TearDown() override {
        Subarmonico = sub_;
        EdadDirecciones = edad_;
        ArmonicosActivosDibujo = activos_;
        OpcionesCarta = opciones_;
        ListaEquatorial = lista_;
        IndicadorGrises = grises_;
        RotuloSumas = rotulo_;
        ArchivoEntradaAjusta.clear();
        ReiniciarFiltroDeTerminos();
        VaciarParametros();
        ReiniciarPesosGrado();
        EntornoGlobos::TearDown();
    }
    double sub_ = 1, edad_ = 0;
    std::string activos_, rotulo_;
    TOpcionesCarta opciones_;
    TListaEquatorial lista_;
    bool grises_ = false;
    LienzoGrabador lienzo_{4000, 4000};
    TDispositivo d_;
};

}  // namespace pruebas_globos

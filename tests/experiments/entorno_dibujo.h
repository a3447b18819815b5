// A recording canvas behind a colour device at 96 dots per inch, for the
// drawers of the experiments; and a bitmap saved as PNG in the build folder
// for a person to look at.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "platform/archivos.h"
#include "platform/fabricalienzos.h"
#include "platform/lienzo_grabador.h"
#include "tests/comun/textoslegibles.h"
#include "tests/comun/entorno.h"

namespace entorno_dibujo {

class DibujoGrabado : public ::testing::Test {
protected:
    void SetUp() override {
        guardado_ = DispositivoActual;
        armonico_ = ArmonicoActual;
        onda_ = Subarmonico;
        guante_ = TextoGuante;
        d.Lienzo = &lienzo;
        d.PuntosPulgadaX = d.PuntosPulgadaY = 96;
        d.Ancho = lienzo.Ancho();
        d.Alto = lienzo.Alto();
        d.ModoColor = 2;
        DispositivoActual = d;
    }
    void TearDown() override {
        DispositivoActual = guardado_;
        ArmonicoActual = armonico_;
        Subarmonico = onda_;
        TextoGuante = guante_;
    }

    LienzoGrabador lienzo{1200, 1000, 96};
    TDispositivo d;

private:
    TDispositivo guardado_;
    double armonico_ = 1, onda_ = 1;
    std::string guante_;
};

// The colour without the palette marker.
inline TColor Rgb(TColor c) { return c & 0xFFFFFF; }

// Draws into a white bitmap and saves it as <png> beside the test programs'
// folder; returns the number of pixels that are not white. Every text and
// line must stay in the picture (or in `caja` when it is given) and no two
// texts may overlap. `ppp` sets the resolution: templates drawn in true
// millimetres are looked at as printed.
inline int GuardarPng(const std::string& png, int ancho, int alto, const std::function<void(TDispositivo&)>& dibujar,
                      const Holguras& holguras = {}, TRect caja = {}, int ppp = 96) {
    AsegurarAplicacionQt();
    auto imagen = CrearLienzoImagen(ancho, alto, ppp);
    EXPECT_NE(imagen, nullptr);
    if (!imagen) return 0;
    LienzoGrabadorCopia copia(*imagen);
    TDispositivo b;
    PrepararDispositivoMapaBits(b, *imagen, ancho, alto, ppp);
    b.Lienzo = &copia;
    b.ModoColor = 2;
    const TDispositivo guardado = DispositivoActual;
    DispositivoActual = b;
    dibujar(b);
    DispositivoActual = guardado;
    if (caja.Right <= caja.Left) caja = {0, 0, ancho, alto};
    EXPECT_TRUE(ComprobarTextosLegibles(copia, caja, holguras)) << png;
    EXPECT_TRUE(imagen->GuardarPNG((entorno::CarpetaConstruccion() / png).string()));
    int pintados = 0;
    for (int y = 0; y < alto; y += 2)
        for (int x = 0; x < ancho; x += 2)
            if ((imagen->GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++pintados;
    return pintados;
}

}  // namespace entorno_dibujo

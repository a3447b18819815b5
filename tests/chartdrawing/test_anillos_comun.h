// Fixture shared by the tests of the rings, ornaments and figure texts: a
// recording canvas as the current device, shared settings at their start
// values and the design state reset.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "chartdrawing/disenorueda.h"
#include "chartdrawing/pintorcarta.h"
#include "chartdrawing/sumasarmonicas.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/textoopciones.h"
#include "platform/lienzo_grabador.h"

class LienzoAnillos : public ::testing::Test {
protected:
    void SetUp() override {
        guardado = DispositivoActual;
        FijarValoresIniciales();
        VaciarParametros();
        LeerEstiloDibujo("5,3p,2z/1");  // a known ring and item table
        DivisionesCirculo = 12;
        CuentaEtiquetas = 12;
        BaseRecordada = 12;
        NumerarDivisiones = false;
        EscalaPintor = 1.0;
        VaciarCajas();
        AnchosFigura = CalcularAnchosLinea(96, false, 3);
        InicioBandas = 100000;
        FinBandas = 0;
        CierreBandas = false;
        for (double& p : PosicionesArmonicas) p = -1;
        Preparar(2);
    }
    void TearDown() override {
        VaciarParametros();
        DispositivoActual = guardado;
        // Files a drawing writes in the working folder: the totals listing and the ephemeris traces.
        for (const char* f : {ArchivoTotales, "auxefem.zil", "auxazim.zil"}) std::remove(f);
    }

    // The device in colour (2) or black and white (1).
    void Preparar(int modoColor) {
        dispositivo = TDispositivo{};
        dispositivo.Lienzo = &g;
        dispositivo.PuntosPulgadaX = dispositivo.PuntosPulgadaY = 96;
        dispositivo.ReferenciaX = dispositivo.ReferenciaY = 96;
        dispositivo.Ancho = dispositivo.Alto = 1000;
        dispositivo.ModoColor = modoColor;
        DispositivoActual = dispositivo;
    }

    static TColor Rgb(TColor c) { return c & 0xFFFFFF; }

    std::vector<TPunto> Puntos(const LlamadaLienzo& l) const {
        std::vector<TPunto> p;
        for (std::size_t i = 0; i + 1 < l.Args.size(); i += 2) p.push_back({l.Args[i], l.Args[i + 1]});
        return p;
    }

    // Texts drawn, in order.
    std::vector<std::string> Textos() const { return g.Textos(); }

    LienzoGrabador g{1000, 1000, 96};
    TDispositivo dispositivo;
    TDispositivo guardado;
};

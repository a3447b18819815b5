// Shared set-up of the wave-map tests: the series-source state at known
// values (put back afterwards), an element of synthetic slots on the
// recording canvas, and the map of an analysis run by hand.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "astronomy/carta.h"
#include "entorno_serie.h"
#include "foundations/estadoinicial.h"
#include "foundations/textoopciones.h"
#include "signal/elementoondas.h"
#include "signal/fuentesondas.h"
#include "signal/mapaondas.h"
#include "signal/ondasrejilla.h"

namespace entorno_ondas {

using namespace entorno_serie;

// Puts the wave-map globals at fixed values before each test, on top of the series set-up, and
// builds the inputs a map calculation needs. A test makes its samples with a function such as a
// cosine, turns them into an element of slots, and passes that element to the map helper, which
// reads the settings from it and runs the calculation. The element points at the fixture's own
// device, so it must not be used after the test ends.
class EntornoOndas : public EntornoSerie {
protected:
    void SetUp() override {
        EntornoSerie::SetUp();
        TextoGuante.clear();
        UnidadFrecuencia = 1.0;
        IntervaloMuestra = 1.0;
        FactorEscalaOndas = 1.0;
        DiasAnioOndas = 365.0;
        EjeEnTiempo = false;
        SerieSuavizada = false;
        OndasComplejas = OndasGauss = OndasVoz = false;
        ModoLimitesOndas = 1;
        DecimacionOndas = 1;
        LimiteOndas1 = LimiteOndas1Guardado = 0;
        LimiteOndas2 = LimiteOndas2Guardado = SinLimiteOndas;
        LetraEscalaOndas = '2';
        TituloSerie = "prueba";
        MarcasSerie.Cuenta = 0;
        // Copied after the base set-up has installed the recording canvas, so d_ draws on that
        // canvas while the screen flag below changes only the copy.
        d_ = DispositivoActual;
        d_.EsPantalla = 1;
    }
    void TearDown() override {
        TextoGuante.clear();
        UnidadFrecuencia = 1.0;
        OndasComplejas = OndasGauss = OndasVoz = false;
        ModoLimitesOndas = 1;
        DecimacionOndas = 1;
        LetraEscalaOndas = '2';
        LetraModoOndas = '3';
        EjeEnTiempo = false;
        MarcasSerie.Cuenta = 0;
        TituloSerie.clear();
        EntornoSerie::TearDown();
    }

    // An element of `slots` slots of n samples: main x(k), second y(k).
    TElementoOndas Elemento(int n, std::function<double(int)> x, std::function<double(int)> y = {}, int slots = 1) {
        TElementoOndas e;
        e.Dispositivo = &d_;
        e.Carta = nullptr;
        e.Izquierda = 20;
        e.Arriba = 20;
        e.Ancho = 1000;
        e.Alto = 800;
        e.N = n;
        e.T0 = 40000;
        e.T1 = 40000 + n;
        e.Registro.Lugares[0].Lugar = lugar_;
        // Each slot gets the same samples, because x and y depend on k alone.
        for (int q = 0; q < slots; ++q) {
            TSlotOndas s;
            s.Principal = std::make_unique<TSerieOndas>();
            s.Segundo = std::make_unique<TSerieOndas>();
            s.Principal->fill(0);
            s.Segundo->fill(0);
            // Samples start at index 1 and index 0 stays zero, so n must be below the array's
            // size. Rounding takes halves away from zero: 2.5 is stored as 3.
            for (int k = 1; k <= n; ++k) {
                (*s.Principal)[k] = static_cast<std::int32_t>(std::lround(x(k)));
                if (y) (*s.Segundo)[k] = static_cast<std::int32_t>(std::lround(y(k)));
            }
            e.Slots.push_back(std::move(s));
        }
        return e;
    }

    // The map of element e between the frequency limits, listing to `listado`.
    TRejillaOndas Rejilla(const TElementoOndas& e, int Wc, double fmin, double fmax, EscritorTexto* listado = nullptr) {
        TRejillaOndas r;
        r.A = LeerAjustesOndas(e.Registro, *e.Dispositivo, e.N);
        // n is the samples per slot, while N below is the number of slots.
        r.n = e.N;
        r.Wc = Wc;
        r.N = static_cast<int>(e.Slots.size());
        r.Fmin = fmin;
        r.Fmax = fmax;
        CalcularRejillaOndas(r, e, listado);
        return r;
    }

    static std::function<double(int)> Coseno(double A, double f0, double L) {
        // Captures by value, so the function outlives this call. With f0 = 4 and L = 64 the period
        // is 16 samples: k = 8 gives -A and k = 16 gives A.
        return [=](int k) { return A * std::cos(2 * std::numbers::pi * f0 * k / L); };
    }

    // Read when Elemento runs, so a test that needs another place text sets it first.
    std::string lugar_ = "Madrid";
    TDispositivo d_;
};

}  // namespace entorno_ondas

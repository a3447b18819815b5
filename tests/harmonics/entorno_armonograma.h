// The example model over a natal chart of 1996-09-16 at Madrid, for the
// harmogram tests and the benchmark.
#pragma once

#include <string>

#include "astronomy/carta.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "foundations/registronatal.h"
#include "harmonics/armonograma.h"

struct EjemploArmonograma {
    TTablaModelo tabla;
    TCarta natal, trabajo;
    TRegistroNatal registro;

    EjemploArmonograma() {
        FijarValoresIniciales();
        ParametrosPorDefecto();
        AplicarParametrosPagina();
        CrearCartasCompartidas();
        OpcionesCargadas = OpcionesCarta;
        ComentarioDelModelo = IniciarModeloArmonograma(tabla);
        natal.FijarFechaNumeros(1990, 3, 21, 10, 30, 0, -1.0);
        natal.FijarLugar(-1.0, 40.0 + 25.0 / 60.0, -(3.0 + 42.0 / 60.0));
        registro.Nombre = "Ejemplo";
        RegistroActual = &registro;
    }
    ~EjemploArmonograma() { RegistroActual = nullptr; }

    // Period of the model: the days and the samples per day.
    void Periodo(const std::string& dias, const std::string& partes) {
        FijarCeldaModelo(tabla, 1, "NDY", dias);
        FijarCeldaModelo(tabla, 1, "NDP", partes);
    }

    // `factorTexto`: the page's letter factor ("fontfact=").
    void Dibujar(TDispositivo& d, bool cuadrado = false, double factorTexto = 1.0) {
        CalcularDibujarArmonograma(cuadrado, natal, trabajo, natal.Dia, 0.0, 1.0, factorTexto, tabla, d);
    }
};

inline TDispositivo DispositivoDe(Lienzo& l, int ancho, int alto, int ppp) {
    TDispositivo d;
    d.Lienzo = &l;
    d.PuntosPulgadaX = d.PuntosPulgadaY = ppp;
    d.ReferenciaX = d.ReferenciaY = 96;
    d.Ancho = ancho;
    d.Alto = alto;
    d.MargenIzquierdo = d.MargenDerecho = d.MargenInferior = ancho / 200;
    d.ModoColor = 2;
    return d;
}

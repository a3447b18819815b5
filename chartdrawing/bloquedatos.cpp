#include "chartdrawing/bloquedatos.h"

#include <cmath>
#include <cstdio>
#include <span>

#include "astronomy/formas.h"
#include "chartdrawing/disenorueda.h"
#include "chartdrawing/sumasarmonicas.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"

namespace {

std::string Formato(const char* f, double x) {
    char b[64];
    std::snprintf(b, sizeof b, f, x);
    return b;
}

std::string Formato(const char* f, int x) {
    char b[64];
    std::snprintf(b, sizeof b, f, x);
    return b;
}

}  // namespace

std::vector<TLineaBloque> LineasBloqueDatos(const TFiguraCarta* figura) {
    std::vector<TLineaBloque> lineas;

    std::string puntos;
    for (char c : DominiosArmonicos)
        if (PuntosDibujados.find(c) != std::string::npos) puntos += c;
    if (!TextoGuante.empty()) puntos = TextoGuante + "> " + puntos;
    lineas.push_back({puntos.substr(0, 36), false});

    bool hayO = false;
    for (int i = 1; i <= NumListaDibujo; ++i)
        if (ListaDibujoRueda[i].Letra == 'O') hayO = true;
    if (hayO) {
        for (int i = 1; i <= NumListaDibujo && figura; ++i) {
            if (ListaDibujoRueda[i].Letra != 'O') continue;
            const double amplitud = figura->AmplitudO[i];
            std::string linea = Formato("%8d", figura->NumeroO[i]) + " " + (amplitud < 0 ? "-" : " ") +
                                Recortar(Formato("%8.2f", std::abs(amplitud) * CuentaSuma));
            lineas.push_back({linea.substr(0, 36), true});
        }
    } else {
        const int cuenta = ListaPosiciones.Cuenta;
        double amplitud = 0, fase = 0;
        SumaVectorialArmonica(std::span<const float>(ListaPosiciones.Longitudes.data(), cuenta),
                              std::span<const std::string>(ListaPosiciones.Codigos.data(), cuenta), Subarmonico,
                              amplitud, fase);
        const double largo = CuentaSuma * amplitud;
        lineas.push_back({Formato("%8.2f", largo * largo), false});
        lineas.push_back({Formato("%8.2f", largo), false});
    }

    TGruposFigura grupos;
    std::string guia, asa, nombre;
    ClasificarFiguraCarta(std::span<const double>(PosicionesArmonicas.data(), PosicionesArmonicas.size()),
                          CuerposPatron, grupos, guia, asa, nombre);
    lineas.push_back({nombre.substr(0, 15), false});
    return lineas;
}

void DibujarBloqueDatos(Lienzo& lienzo, int x, int y, int direccion, int& ySalida, int tamano,
                        const TFiguraCarta* figura) {
    if (ComposicionRueda.find('c') == std::string::npos) return;
    const TFuente fuente = lienzo.Font;
    lienzo.Font.FijarSize(tamano);
    for (const TLineaBloque& l : LineasBloqueDatos(figura)) {
        if (l.Fija) {
            lienzo.Font.Nombre = "Courier New";
            lienzo.Font.Negrita = true;
        } else {
            lienzo.Font.Nombre = fuente.Nombre;
            lienzo.Font.Negrita = false;
        }
        const int w = lienzo.TextWidth(l.Texto), h = lienzo.TextHeight(l.Texto);
        lienzo.TextOut(x - w, y, l.Texto);
        y += h * direccion;
    }
    lienzo.Font.Nombre = fuente.Nombre;
    lienzo.Font.Negrita = false;
    ySalida = y;
}

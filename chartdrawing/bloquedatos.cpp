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
#include "platform/texto1252.h"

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

// The words of the block's lines: which points are summed, the strongest
// harmonics with the length of their sums, the length of the chart's vector
// sum and its square, and the chart's shape pattern.
const char* const kClavePuntos = "suma de:";
const char* const kClaveArmonico = "H, módulo:"_cp;
const char* const kClaveCuadrado = "módulo²:"_cp;
const char* const kClaveModulo = "módulo:"_cp;
const char* const kClavePatron = "patrón:"_cp;

std::vector<TLineaBloque> LineasBloqueDatos(const TFiguraCarta* figura) {
    std::vector<TLineaBloque> lineas;

    std::string puntos;
    for (char c : DominiosArmonicos)
        if (PuntosDibujados.find(c) != std::string::npos) puntos += c;
    if (!TextoGuante.empty()) puntos = TextoGuante + "> " + puntos;
    lineas.push_back({puntos.substr(0, 36), false, kClavePuntos});

    bool hayO = false;
    for (int i = 1; i <= NumListaDibujo; ++i)
        if (ListaDibujoRueda[i].Letra == 'O') hayO = true;
    if (hayO) {
        for (int i = 1; i <= NumListaDibujo && figura; ++i) {
            if (ListaDibujoRueda[i].Letra != 'O') continue;
            const double amplitud = figura->AmplitudO[i];
            std::string linea = Formato("%8d", figura->NumeroO[i]) + " " + (amplitud < 0 ? "-" : " ") +
                                Recortar(Formato("%8.2f", std::abs(amplitud) * CuentaSuma));
            lineas.push_back({linea.substr(0, 36), true, kClaveArmonico});
        }
    } else {
        const int cuenta = ListaPosiciones.Cuenta;
        double amplitud = 0, fase = 0;
        SumaVectorialArmonica(std::span<const float>(ListaPosiciones.Longitudes.data(), cuenta),
                              std::span<const std::string>(ListaPosiciones.Codigos.data(), cuenta), Subarmonico,
                              amplitud, fase);
        const double largo = CuentaSuma * amplitud;
        lineas.push_back({Formato("%8.2f", largo * largo), false, kClaveCuadrado});
        lineas.push_back({Formato("%8.2f", largo), false, kClaveModulo});
    }

    TGruposFigura grupos;
    std::string guia, asa, nombre;
    ClasificarFiguraCarta(std::span<const double>(PosicionesArmonicas.data(), PosicionesArmonicas.size()),
                          CuerposPatron, grupos, guia, asa, nombre);
    lineas.push_back({nombre.substr(0, 15), false, kClavePatron});
    return lineas;
}

void DibujarBloqueDatos(Lienzo& lienzo, int x, int y, int direccion, int& ySalida, int tamano,
                        const TFiguraCarta* figura, bool apilado) {
    if (ComposicionRueda.find('c') == std::string::npos) return;
    const TFuente fuente = lienzo.Font;
    lienzo.Font.FijarSize(tamano);
    // Each word before its value; stacked, the numbers stand under their
    // word (over it, growing upward), both right-aligned, so that the block
    // keeps the narrow column of its values, clear of the labels round the
    // wheel's outer ring, while the points and the pattern keep their word
    // on their line, as wide as the column's lines above.
    const std::vector<TLineaBloque> lineas = LineasBloqueDatos(figura);
    for (std::size_t k = 0; k < lineas.size(); ++k) {
        const TLineaBloque& l = lineas[k];
        const bool enLinea = !apilado || k == 0 || k + 1 == lineas.size();
        const bool aparte = !enLinea && !l.Clave.empty();
        lienzo.Font.Nombre = fuente.Nombre;
        lienzo.Font.Negrita = false;
        if (aparte && direccion > 0) {
            lienzo.TextOut(x - lienzo.TextWidth(l.Clave), y, l.Clave);
            y += lienzo.TextHeight(l.Clave);
        }
        if (l.Fija) {
            lienzo.Font.Nombre = "Courier New";
            lienzo.Font.Negrita = true;
        }
        const int w = lienzo.TextWidth(l.Texto), h = lienzo.TextHeight(l.Texto);
        lienzo.TextOut(x - w, y, l.Texto);
        // A word on the value's line stands a blank before its first mark.
        const int marcas = lienzo.TextWidth(Recortar(l.Texto));
        y += h * direccion;
        lienzo.Font.Nombre = fuente.Nombre;
        lienzo.Font.Negrita = false;
        if (enLinea && !l.Clave.empty()) {
            const std::string clave = l.Clave + " ";
            lienzo.TextOut(x - marcas - lienzo.TextWidth(clave), y - h * direccion, clave);
        } else if (aparte && direccion < 0) {
            lienzo.TextOut(x - lienzo.TextWidth(l.Clave), y, l.Clave);
            y -= lienzo.TextHeight(l.Clave);
        }
    }
    lienzo.Font.Nombre = fuente.Nombre;
    lienzo.Font.Negrita = false;
    ySalida = y;
}

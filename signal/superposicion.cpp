/*
 * Lays one of three kinds of mark over a plot whose horizontal axis is time: numbered vertical
 * lines at found dates, a dotted cosine curve, or glyphs at harmonic longitudes. The request's
 * first character picks the branch, and one loop carries t through the span, by a fixed step or by
 * a jump past each event found. The transit chart is re-dated on each pass before positions are
 * read from it.
 */
#include "signal/superposicion.h"

#include <cmath>
#include <numbers>

#include "astronomy/carta.h"
#include "astronomy/ciclos.h"
#include "astronomy/codigospunto.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"

void DibujarSuperposicionAstral(const std::string& peticion, int izquierda, int arriba, double diaDesde,
                                double diaHasta, double paso, double armonico, int ancho, int alto, Lienzo& lienzo) {
    TEfemerides* principal = EfemeridesTransitos;
    if (!principal || peticion.empty()) return;
    const bool eventos = peticion[0] == '=';
    const bool modelo = peticion[0] == '@';
    if ((eventos && peticion.size() < 3) || (modelo && peticion.size() < 2)) return;
    // The negated comparisons here and below also turn away NaN, which a plain <= would let
    // through.
    if (!(diaHasta > diaDesde)) return;  // also keeps a zero span from dividing by zero
    if (!eventos && !(paso > 0)) return;  // the sampling would never advance

    TCarta carta;
    const std::string cara = eventos ? std::string("Arial") : FuenteSimbolosActual();
    const int tamano = TamanoDeLetraParaAltura(cara, ancho / 100.0);
    lienzo.Font.Nombre = cara;
    lienzo.Font.FijarSize(tamano);
    const int radio = DecimasMmAPixeles(ancho / 280.0);
    const TColor colorPunto = ColorHsb(120, 1, 1);
    const auto X = [&](double t) {
        return izquierda + static_cast<int>(Round(ancho * (t - diaDesde) / (diaHasta - diaDesde)));
    };
    // Rows grow downward, so the angle is taken off the bottom edge: with arriba 10 and alto 200,
    // 0 degrees lands on 210, 90 on 160 and 360 on 10.
    const auto Y = [&](double a) { return arriba + alto - static_cast<int>(Round(alto * a / 360.0)); };

    std::string consulta;
    if (eventos) {
        // A request "=sj" becomes the query "t:s/t:j=0".
        consulta = std::string("t:") + peticion[1] + "/t:" + peticion[2] + "=0";
        lienzo.Pen.Color = ColorDeDispositivo(RGB(255, 0, 0));
        lienzo.Pen.Ancho = DecimasMmAPixeles(2);
        lienzo.Pen.Estilo = EstiloPluma::Solida;
        lienzo.Font.Color = ColorDeDispositivo(RGB(255, 0, 0));
    }
    int contador = 0;
    double t = diaDesde;
    while (t <= diaHasta) {
        principal->FijarFecha(t);
        if (eventos) {
            carta.FijarFecha(t);
            bool convergio = false;
            const double v = BuscarEvento("siguiente", consulta, OpcionesCarta, carta, &convergio);
            // A failed search returns its last trial date, which may lie before t:
            // stepping on from it could loop for ever.
            if (!convergio || v < t || v > diaHasta) break;
            const int xv = X(v);
            lienzo.MoveTo(xv, arriba + 2 * lienzo.TextHeight("M"));
            lienzo.LineTo(xv, arriba + alto);
            const std::string numero = std::to_string(contador);
            lienzo.TextOut(xv - lienzo.TextWidth(numero) / 2, arriba, numero);
            // Resuming at v itself could find the same event again.
            t = v + 10.0;
        } else if (modelo) {
            double amplitud = 0, fase = 0, pesos = 0;
            // The second letter is the body that traces the curve; the letters after it form the
            // model's set, empty for a two-character request.
            principal->CalcularArmonicoConjunto(OpcionesCarta, peticion.substr(2), amplitud, fase, pesos, false,
                                                armonico);
            const double l = ValorDePunto(*principal, std::string(1, peticion[1]));
            const double w = amplitud * std::cos((armonico * l - fase) * std::numbers::pi / 180.0);
            // Maps w from -1..1 to 0..360, so w = 0 sits at mid-height and 0.5 at 270, three
            // quarters up.
            DibujarElipseLlena(lienzo, X(t), Y(180.0 * w + 180.0), radio, radio, colorPunto, colorPunto, 1);
            t += paso;
        } else {
            for (char c : peticion) {
                // With steps of ten days or less, letters other than "l" appear on even passes
                // only: at paso 5, every ten days.
                if (c != 'l' && contador % 2 != 0 && paso <= 10) continue;
                // Longitude 200 at harmonic 2 gives 400, folded to 40.
                const double a = Normalizar360(armonico * ValorDePunto(*principal, std::string(1, c)));
                int semiAncho = 0, semiAlto = 0;
                DibujarGlifos(std::string(1, c), X(t), Y(a), 90, -1, semiAncho, semiAlto, lienzo);
            }
            t += paso;
        }
        ++contador;
    }
}

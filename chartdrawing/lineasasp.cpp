#include "chartdrawing/lineasasp.h"

#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <utility>

#include "chartdrawing/trazos.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"

namespace {

// Each pair once, smaller code first. A set rather than a bounded text: a
// full text would forget pairs and draw their lines a second time.
std::set<std::pair<std::string, std::string>> paresTrazados;

std::string Corto(std::string_view codigo) { return std::string(codigo.substr(0, 4)); }

std::pair<std::string, std::string> Par(std::string_view a, std::string_view b) {
    std::string x = Corto(a), y = Corto(b);
    if (y < x) std::swap(x, y);
    return {x, y};
}

int R(double x) { return int(Round(x)); }

}  // namespace

void ReiniciarParesTrazados() { paresTrazados.clear(); }

bool ParYaTrazado(std::string_view a, std::string_view b) {
    if (Corto(a) == Corto(b)) return true;
    return paresTrazados.count(Par(a, b)) > 0;
}

void AnotarParTrazado(std::string_view a, std::string_view b) { paresTrazados.insert(Par(a, b)); }

void DibujarLineasAspecto(int cx, int cy, int radio, Lienzo& lienzo, std::span<const TPuntoFigura> segunda,
                          std::span<const TPuntoFigura> primera, bool mismaCarta, double rho,
                          const TModeloAspectos& modelo) {
    ReiniciarParesTrazados();
    const double medioMm = DecimasMmAPixeles(5);
    for (const TPuntoFigura& p : primera) {
        for (const TPuntoFigura& q : segunda) {
            if (mismaCarta && ParYaTrazado(p.Codigo, q.Codigo)) continue;
            TResultadoAspecto r;
            r.Ancho = 1;
            BuscarAspecto(Corto(p.Codigo), Corto(q.Codigo), modelo, 1.0, q.Longitud, p.Longitud, r);
            if (!r.Encontrado) continue;
            const double alfa = r.Separacion;
            // A ruler relation is not recorded, so its reverse is still drawn.
            if (alfa != ArmonicoRegente) AnotarParTrazado(p.Codigo, q.Codigo);

            // At most two pixels a tenth of a millimetre: on paper and in large
            // bitmaps the chords keep the weight they have on screen.
            lienzo.Pen.Ancho = PixelesLimitados(r.Ancho);
            lienzo.Pen.Color = ColorDeDispositivo(r.Color);
            lienzo.Pen.Estilo = EstiloPluma::Solida;
            const double t1 = (180.0 + p.Longitud - rho) * std::numbers::pi / 180.0;
            const double t2 = (180.0 + q.Longitud - rho) * std::numbers::pi / 180.0;

            // A whole number of pattern pieces along the chord.
            const double cuerda = 2.0 * radio * std::sin(alfa * std::numbers::pi / 360.0);
            const long long piezas = Round(cuerda / medioMm);
            const double unidad = piezas != 0 ? cuerda / double(piezas) : medioMm;

            TEstadoPatron estado;
            if (ModoSectas) {
                DibujarArcoCurvo(r.Estilo, estado, unidad, lienzo, cx, cy, radio, t1, radio, t2, radio,
                                 Subarmonico);
            } else {
                const int x1 = cx + R(radio * std::cos(t1)), y1 = cy - R(radio * std::sin(t1));
                const int x2 = cx + R(radio * std::cos(t2)), y2 = cy - R(radio * std::sin(t2));
                TrazarLineaConFlechas(2.0 * radio, x1, y1, x2, y2, r.Estilo, estado, unidad, lienzo);
            }
        }
    }
}

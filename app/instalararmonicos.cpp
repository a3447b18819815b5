// The harmogram panel of the main window reaches the harmogram model and
// drawing through hooks: the window's grid is copied into a model table for
// each command and the changed cells are copied back.
#include "app/instalar.h"

#include <algorithm>

#include "harmonics/armonograma.h"
#include "harmonics/figurasarmonicas.h"
#include "harmonics/figurasdial.h"
#include "harmonics/flor.h"
#include "shell/despachador.h"
#include "shell/elementosinvestigacion.h"
#include "harmonics/modelo.h"
#include "harmonics/ondaarmonica.h"
#include "shell/comandosopciones.h"
#include "shell/ganchos.h"
#include "platform/servicios.h"
#include "shell/impresion.h"

namespace {

// One table for the life of the program, so that the column pushed out of
// the grid by an insert comes back with the delete that follows.
TTablaModelo& TablaDelPanel() {
    static TTablaModelo tabla;
    return tabla;
}

TTablaModelo& DesdeRejilla(const TRejillaTextos& r) {
    TTablaModelo& t = TablaDelPanel();
    for (int c = 0; c < ColumnasModelo; ++c)
        for (int f = 0; f < FilasModelo; ++f) t.FijarCelda(c, f, r.Celda(c, f));
    return t;
}

void HaciaRejilla(const TTablaModelo& t, TRejillaTextos& r) {
    for (int c = 0; c < ColumnasModelo; ++c)
        for (int f = 0; f < FilasModelo; ++f)
            if (r.Celda(c, f) != t.Celda(c, f)) r.FijarCelda(c, f, t.Celda(c, f));
}

// Runs a command on the grid's table and shows the result, also when it fails.
template <class F>
auto SobreRejilla(TRejillaTextos& r, F&& orden) {
    TTablaModelo& t = DesdeRejilla(r);
    struct Devolver {
        TTablaModelo& t;
        TRejillaTextos& r;
        ~Devolver() { HaciaRejilla(t, r); }
    } devolver{t, r};
    return orden(t);
}

}  // namespace

void InstalarArmonogramas() {
    auto& g = GanchosPrincipal();
    g.IniciarModeloArmonograma = [](TRejillaTextos& r) {
        return SobreRejilla(r, [](TTablaModelo& t) { return IniciarModeloArmonograma(t); });
    };
    g.LeerModeloArmonograma = [](TRejillaTextos& r, const std::string& archivo) {
        // The panel's button has nobody above it to catch a read error: the
        // user is told and the grid keeps its model.
        const std::string anterior = ComentarioDelModelo;
        try {
            return SobreRejilla(r, [&](TTablaModelo& t) { return LeerModeloArmonograma(t, archivo); });
        } catch (const std::exception& e) {
            Plataforma().Mensaje(std::string("No se pudo leer el modelo: ") + e.what(), TipoMensaje::Error, mbOK);
            ComentarioDelModelo = anterior;
            return anterior;
        }
    };
    g.CalcularDibujarArmonograma = [](bool cuadrado, TCarta& natal, TCarta& trabajo, TDispositivo& d,
                                      TRejillaTextos& r, double factorTexto, double factorUnidad, double edad,
                                      double dirigido) {
        SobreRejilla(r, [&](TTablaModelo& t) {
            CalcularDibujarArmonograma(cuadrado, natal, trabajo, dirigido, edad, factorUnidad, factorTexto, t, d);
        });
    };
    auto& c = GanchosComandos();
    c.GuardarModeloArmonograma = [](const std::string& comentario, TRejillaTextos& r, const std::string& archivo) {
        GuardarModeloArmonograma(comentario, DesdeRejilla(r), archivo);
    };
    c.InsertarColumnaModelo = [](TRejillaTextos& r, int columna) {
        SobreRejilla(r, [&](TTablaModelo& t) { InsertarColumnaModelo(t, columna); });
    };
    c.SuprimirColumnaModelo = [](TRejillaTextos& r, int columna) {
        SobreRejilla(r, [&](TTablaModelo& t) { SuprimirColumnaModelo(t, columna); });
    };
    auto& s = GanchosSalida();
    s.MostrarProgresoArmonograma = [](bool mostrar) { MostrarProgresoArmonograma = mostrar; };
    s.FijarComentarioModelo = [](const std::string& comentario) { ComentarioDelModelo = comentario.substr(0, 255); };

    // The harmonic flower ("ajusta" sub-command "pwf"), asked for in the
    // research table. The handler hands over the "^" parts 4, 3 and 2 of the
    // sub-command and the record's name, and the chart count: part 2 is the
    // option word, part 3 the point list, part 4 the projection word
    // ("pwf^texto^elhvm^AR").
    GanchosInvestigacion()["DibujarCampoPotencia"] = [](TPeticionInvestigacion& p) {
        if (!p.Dispositivo || p.Textos.size() < 3) return;
        const int cartas = p.Numeros.empty() ? 1 : std::clamp(int(p.Numeros[0]), 1, 3);
        DibujarCampoPotencia(p.Textos[2], p.Textos[1], p.Textos[0], cartas, p.Cartas, *p.Dispositivo, p.Caja.Left,
                             p.Caja.Top, p.Caja.Right - p.Caja.Left, p.Caja.Bottom - p.Caja.Top);
    };

    // The wave graph and the bar spectrum of the "F=" element.
    auto& f = DibujantesFormula();
    f.DibujarOndaArmonica = [](const TOndasFormula& o, Lienzo& l, int x, int y, int ancho, int alto,
                               const std::string& opcion, double escala) {
        DibujarOndaArmonica(o.Armonicos, o.Amplitudes, o.Fases, l, x, y, ancho, alto, opcion, o.Cuenta, escala);
    };
    f.DibujarEspectroArmonico = [](const TOndasFormula& o, Lienzo& l, int x, int y, int ancho, int alto,
                                   int armonicoMaximo, double escala) {
        DibujarEspectroArmonico(o.Armonicos, o.Amplitudes, o.Fases, l, x, y, ancho, alto, armonicoMaximo, o.Cuenta,
                                escala);
    };

    // The plates of "correlat" draw in the element's box where a figure
    // uses one; the numbered figures of "diales" take the whole page.
    auto& inv = GanchosInvestigacion();
    inv["DibujarFiguraArmonica"] = [](TPeticionInvestigacion& p) {
        if (!p.Dispositivo || p.Textos.empty()) return;
        CajaFigura = {p.Caja.Left, p.Caja.Top, p.Caja.Right - p.Caja.Left, p.Caja.Bottom - p.Caja.Top};
        DibujarFiguraArmonica(*p.Dispositivo, p.Textos[0]);
    };
    inv["DibujarFiguraDial"] = [](TPeticionInvestigacion& p) {
        if (!p.Dispositivo || p.Textos.empty()) return;
        DibujarFiguraDial(*p.Dispositivo, p.Textos[0]);
    };
}

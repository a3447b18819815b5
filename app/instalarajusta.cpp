// The solar-terrestrial sub-commands of "ajusta": the dispatcher behind the
// shell's "ajusta" hook, the drawers of other libraries it reaches (the
// interpretation cards, the world map, the station analyses) and the reset of
// its per-page state.
#include "app/instalar.h"
#include "astronomy/carta.h"
#include "geomagnetic/analisisestacion.h"
#include "globes/mapaglobal.h"
#include "shell/despachador.h"
#include "shell/elementosinvestigacion.h"
#include "shell/interprete.h"
#include "shell/valores.h"
#include "foundations/utilidades.h"
#include "sky/fichasplanetas.h"
#include "solarterrestrial/ordenajusta.h"
#include "solarterrestrial/seriesgeofisicas.h"

namespace {

std::string Texto(const TPeticionInvestigacion& p, std::size_t k) {
    return k < p.Textos.size() ? p.Textos[k] : std::string();
}
double Numero(const TPeticionInvestigacion& p, std::size_t k, double defecto = 0) {
    return k < p.Numeros.size() ? p.Numeros[k] : defecto;
}

}  // namespace

void InstalarAjusta() {
    TDestinosAjusta& d = DestinosAjusta();
    d.FichasPlanetas = [](const std::string& sub, const std::string&, const std::string&, TContextoAjusta& c) {
        if (c.Carta && c.Dispositivo) DibujarFichasPlanetas(*c.Carta, sub, c.X, c.Y, c.Ancho, c.Alto, *c.Dispositivo);
    };
    d.MapaGlobal = [](const std::string&, const std::string& texto, const std::string& parametros,
                      TContextoAjusta& c) {
        if (!c.Dispositivo) return;
        TCajaMapa caja;
        caja.X = c.X;
        caja.Y = c.Y;
        caja.Ancho = c.Ancho;
        caja.Alto = c.Alto;
        // A world map drawn on the screen is what the mouse reads from now on.
        if (DibujarMapaGlobal(texto, parametros, c.Lugar, caja, c.Sidereo2, c.Sidereo1, c.Latitud, c.Longitud,
                              c.Oblicuidad, *c.Dispositivo))
            ModoLecturaRaton = "g";
    };
    d.DatosGeomagneticos = [](const std::string& sub, const std::string& texto, const std::string& parametros,
                              TContextoAjusta& c) {
        if (!c.Carta || !c.Dispositivo) return;
        AnalizarDatosGeomagneticos(sub, texto, parametros, c.Nombre, c.Lugar, c.X, c.Y, c.Ancho, c.Alto, *c.Carta,
                                   c.Oblicuidad, c.Latitud, c.Longitud, c.Sidereo1, c.Sidereo2, *c.Dispositivo,
                                   TextoComponente);
    };

    // Textos: sub-command, field 2, field 3 as a bare name, its folder, place,
    // name and field 3 as typed; Numeros: obliquity, latitude, longitude, the
    // two sidereal values and the factor.
    GanchosInvestigacion()["EjecutarAjusta"] = [](TPeticionInvestigacion& p) {
        TContextoAjusta c;
        c.Dispositivo = p.Dispositivo;
        c.Carta = p.Cartas.empty() ? nullptr : p.Cartas[0];
        c.X = p.Caja.Left;
        c.Y = p.Caja.Top;
        c.Ancho = p.Caja.Right - p.Caja.Left;
        c.Alto = p.Caja.Bottom - p.Caja.Top;
        c.Carpeta = Texto(p, 3);
        c.Lugar = Texto(p, 4);
        c.Nombre = Texto(p, 5);
        c.Oblicuidad = Numero(p, 0);
        c.Latitud = Numero(p, 1);
        c.Longitud = Numero(p, 2);
        c.Sidereo1 = Numero(p, 3);
        c.Sidereo2 = Numero(p, 4);
        c.Factor = Numero(p, 5, 1);
        // Dates, row steps and coefficients travel in field 3: the parts that
        // name files reduce them to bare names themselves.
        const std::string parametros = p.Textos.size() > 6 ? Texto(p, 6) : Texto(p, 2);
        EjecutarAjusta(Texto(p, 0), Texto(p, 1), parametros, c);
    };
    GanchosPagina().ReiniciarAjusta = [] { ReiniciarAjusta(); };
    // "LocalM=:(Z)": the local-magnetic selector whose third character picks
    // the component of the station analysis and the series tools.
    ManejadoresOrden()["LocalM"] = [](const std::string& orden, TContextoElemento&) {
        TextoComponente = CortarTexto(ValorDeOrden(orden), 12);
    };
}

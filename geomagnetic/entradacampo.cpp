// Field maps: the entry. Prepares the run (map date and the Sun, options,
// station table) and, by mode, draws the field maps of one component, the
// daily-wave map, prepares the tables of X, Y and Z, or averages the hourly
// Legendre tables.
#include <algorithm>
#include <cmath>
#include <memory>
#include <cstdio>
#include <stdexcept>

#include "astronomy/esfera.h"
#include "astronomy/expresionespunto.h"
#include "foundations/dispositivo.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "geomagnetic/interpolacioncampo.h"
#include "geomagnetic/mapacampo.h"
#include "platform/lienzo.h"
#include "platform/texto1252.h"

namespace {

// Formats v into a 64-byte buffer with a printf format that takes one double, then trims it, so
// "%7.1f" of 10 gives "10.0" without the padding.
std::string Recortado(const char* formato, double v) {
    char b[64];
    std::snprintf(b, sizeof b, formato, v);
    return Recortar(b);
}

// Does nothing when the device has no canvas; otherwise the text starts 10 units right of and
// below (x, y).
void Nota(TDispositivo& d, int x, int y, const std::string& texto) {
    if (!d.Lienzo) return;
    FijarFuenteLeyenda(*d.Lienzo);
    d.Lienzo->TextOut(x + 10, y + 10, texto);
}

}  // namespace

// Upper-cases the text and looks only at its first character: "y" gives 'Y'. The added blank gives
// an empty text a first character, and that falls to 'Z' like any other letter.
char LetraComponenteCampo(const std::string& texto) {
    const char c = (MayusculasSinAcentos(texto) + " ")[0];
    return (c == 'X' || c == 'Y' || c == 'Z') ? c : 'Z';
}

// Fixes the map's moment. Lambda must be computed before the equatorial conversion that takes it.
// OblicuidadVigente lies outside the map and keeps this date's value after the return.
void FijarFechaCampo(TMapaCampo& m, double dia) {
    m.Fecha = dia;
    TEfemerides& carta = m.CartaSol();
    carta.FijarLugar(0, 0, 0);
    carta.FijarFecha(dia);
    double latitud = 0, distancia = 1;
    m.Lambda = Posicion(carta, "e", latitud, distancia);
    OblicuidadVigente = carta.Oblicuidad();
    EclipticasAEcuatoriales(m.AscensionRecta, m.Declinacion, m.Lambda, 0);
    m.TiempoSidereo = carta.TiempoSidereo();
    // Adding whole days leaves the fraction alone: 2.75 becomes 100002.75, and minus its floor
    // 0.75, the time of day.
    const double t = dia + 100000;
    m.TextoHora = HoraATexto(t - std::floor(t)).substr(0, 12);
}

// Call after FijarFechaCampo, because the window heading prints m.Lambda. Returns the mode: 's'
// unless a switch is given, and "laonda" wins over "elcampo" since it is tested last.
char LeerOpcionesCampo(TMapaCampo& m, const std::string& proximidadNatal) {
    std::string p = Recortar(LeerParametroTexto("proximidad=", proximidadNatal)).substr(0, 6);
    if (p.empty() || std::string("rviqIQs").find(p[0]) == std::string::npos) p = "s";
    m.Proximidad = p;
    m.Riemann = LeerParametroReal("riemann=", 2);
    if (m.Riemann == 0) m.Riemann = 1;
    char modo = 's';
    if (BuscarParametro("elcampo")) modo = 'c';
    if (BuscarParametro("laonda")) modo = 'w';
    const long n = LeerParametroEntero("finura=", EnteroEnRango(9 * Subarmonico, 1, 90));
    // Holds for typed values too: finura=200 becomes 90 and finura=0 becomes 1.
    m.Finura = int(std::clamp<long>(n, 1, 90));
    m.Rango = LeerParametroReal("rango=", 60);
    // "Left=" is given as a positive number and stored negated, so the defaults make a window from
    // -10 to +10 degrees around Lambda. The heading negates it back.
    m.VentanaIzquierda = -LeerParametroReal("Left=", 10);
    m.VentanaDerecha = LeerParametroReal("Right=", 10);
    m.EncabezadoVentana = (Recortado("%7.1f", -m.VentanaIzquierda) + "  [" + Recortado("%7.1f", m.Lambda) + "]  " +
                           Recortado("%7.1f", m.VentanaDerecha))
                              .substr(0, 36);
    return modo;
}

void DibujarCampoGeomagnetico(const std::string& componente, const std::string& proximidad, int izquierda, double dia,
                              int arriba, int ancho, int alto, TDispositivo& dispositivo) {
    ConservarDispositivo vigente(dispositivo);
    if (BuscarParametro("promediar")) {
        const char c = componente.empty() ? 'Z' : componente[0];
        const char letra = (c == 'X' || c == 'Y' || c == 'Z') ? c : 'Z';
        const int omitidas = PromediarTablasLegendre(letra);
        if (omitidas > 0)
            Nota(dispositivo, izquierda, arriba,
                 "Tablas de Legendre promediadas: " + std::to_string(omitidas) +
                     " líneas omitidas (n o m mayor que 48)"_cp);
        // Averaging needs neither a map nor a date, so it ends here before any of them is
        // prepared.
        return;
    }
    auto m = std::make_unique<TMapaCampo>();
    m->Componente = componente;
    m->Izquierda = izquierda;
    m->Arriba = arriba;
    m->Ancho = ancho;
    m->Alto = alto;
    m->Dispositivo = &dispositivo;
    // Tested on the full component text, because the 's' and 'w' modes later cut Componente down
    // to one letter.
    m->Tipo = MayusculasSinAcentos(componente).find("MAG") != std::string::npos ? 2 : 1;
    const bool traza = BuscarParametro("traza");
    FijarLongitudesMes(*m);
    FijarFechaCampo(*m, dia);
    const char modo = LeerOpcionesCampo(*m, proximidad);

    if (modo == 's' || modo == 'w') {
        const char letra = LetraComponenteCampo(componente);
        m->Componente = std::string(1, letra);
        // The stations come before the harmonics: harmonic files are matched to stations by the
        // codes in this list.
        LeerEstacionesCampo(*m, "stats_y.gmo");
        m->NombreTabla = NombreTablaArmonicos(m->Lambda, letra);
        if (modo == 'w') {
            // NombreTabla is passed by reference and may come back as the name of a nearby table,
            // so the drawing that follows names the table really used.
            PrepararArmonicosComponente(*m, m->NombreTabla, letra, false);
            DibujarOndaDiaria(*m, m->Componente, m->NombreTabla, izquierda, arriba, ancho, alto);
        } else {
            PrepararArmonicosComponente(*m, m->NombreTabla, letra, true);
            DibujarCamposArmonicos(*m);
        }
        if (traza) AbrirTrazaCampo(*m, "zil.dif");
        EscribirDiferencias(*m, std::string("wdc") + letra + ".dif");
    } else {
        const std::string base = "wdc" + EnteroConCeros(std::lround(m->Lambda), 3) + ".tb";
        for (char letra : {'X', 'Y', 'Z'}) {
            m->Componente = std::string(1, letra);
            // Reading the list again clears each station's sums. Without it the Y sums would be
            // added on top of those of X, and a table read for one letter would leave its own
            // station count to the next.
            LeerEstacionesCampo(*m, "stats_y.gmo");
            // A fresh name for each letter: the call may replace it with a nearby table's, and
            // base must stay intact for the next letter.
            std::string nombre = base + letra;
            PrepararArmonicosComponente(*m, nombre, letra, false);
        }
    }
    CerrarTrazaCampo(*m);
}

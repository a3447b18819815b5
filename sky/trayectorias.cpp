#include "sky/trayectorias.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "astronomy/carta.h"
#include "astronomy/esfera.h"
#include "astronomy/expresionespunto.h"
#include "astronomy/servicioscarta.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/tablascompartidas.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "foundations/vistas.h"
#include "platform/texto1252.h"
#include "sky/cartacielo.h"

namespace {

// The position of one point code at the work chart's date: longitude,
// latitude, distance (by the list evaluator with the precision switch, but
// never for the Moon).
double PosicionDePunto(TEfemerides& carta, const std::string& codigo, bool precision, bool lista, double& latitud,
                       double& distancia) {
    latitud = 0.0;
    distancia = 1.0;
    if (lista || (precision && codigo != "l")) {
        std::string devuelto;
        double ayanamsa = 0, dia = 0;
        return EvaluarLista(carta, codigo, latitud, devuelto, ayanamsa, dia, distancia);
    }
    return Posicion(carta, codigo, latitud, distancia);
}

// The longitude of the date brought into the frame of 2000.
double LongitudDe2000(TEfemerides& carta, double s7, double longitud) {
    const double d = carta.Ayanamsa() - s7;
    return NormalizarGrados(NormalizarGrados(EstadoCartaCielo.Ayanamsa2000 + d + longitud));
}

TPunto Proyectar(double longitud, double latitud) {
    double ar = 0, dec = 0;
    OblicuidadVigente = EstadoCartaCielo.OblicuidadInicio;
    EclipticasAEcuatoriales(ar, dec, longitud, latitud);
    return ProyectarCarta(ar, dec);
}

// The listing and the progress window, closed on every way out.
class SesionTrayectorias {
public:
    SesionTrayectorias() {
        AbrirAuxEfem();
        MostrarProgreso("Calculando Efemérides"_cp);
        AvanzarProgreso(0);
    }
    ~SesionTrayectorias() {
        OcultarProgreso();
        if (!cerrada_) {
            try {
                CerrarAuxEfem();
            } catch (...) {
                // Already leaving with an error: the first one is reported.
            }
        }
    }
    void Cerrar() {
        cerrada_ = true;
        CerrarAuxEfem();
    }
    SesionTrayectorias(const SesionTrayectorias&) = delete;
    SesionTrayectorias& operator=(const SesionTrayectorias&) = delete;

private:
    bool cerrada_ = false;
};

}  // namespace

std::string PuntosDeTrayectoria(const std::string& puntos, bool& conGlifos) {
    conGlifos = puntos.find('U') == std::string::npos;
    std::string t;
    for (char c : puntos)
        if (c != 'U') t += c;
    if (t.empty()) return "G";
    if (t == "/") return std::string(static_cast<std::size_t>(std::clamp(NumPuntosSeleccion, 0, MaxPuntosSeleccion)), '/');
    return t;
}

int RadioMarcaTrayectoria(int anchoPagina) {
    if (anchoPagina >= 5000) return 14;
    if (anchoPagina >= 2500) return 7;
    return 3;
}

long long PosicionesDeTrayectorias(const std::string& textoTrayectorias) {
    double inicio = 0.0;
    const TRango rango = LeerRangoFechas(textoTrayectorias, inicio);
    if (rango.Modo == 'a') return 0;
    bool conGlifos = true;
    const long long puntos = static_cast<long long>(PuntosDeTrayectoria(rango.Resto, conGlifos).size());
    return std::max(0, rango.Cuenta) * puntos;
}

std::string RechazoTrayectorias(const std::string& textoTrayectorias) {
    const long long n = PosicionesDeTrayectorias(textoTrayectorias);
    if (n <= LimiteTrayectoriasPosiciones) return {};
    return MensajeLimite("carta del cielo", "Número de Cálculos x Puntos que se calculan (fechas x puntos)"_cp,
                         double(n), double(LimiteTrayectoriasPosiciones));
}

double TonoTrayectoria(double dia, double inicio, double fin) {
    return NormalizarGrados((dia - inicio) * 240.0 / (fin - inicio) + 240.0);
}

namespace {

// What the tracks' steps share: the canvas, the work chart, the summary
// they fill, the date range, the marks' radius and the point options, and
// three work arrays of one point's positions.
struct TTrazadoTrayectorias {
    Lienzo* L = nullptr;
    TEfemerides* Carta = nullptr;
    TResumenTrayectorias* Resumen = nullptr;
    double Inicio = 0.0, Fin = 0.0;
    int v = 3;
    bool ConPrecision = false, Geocentrico = false, ConGlifos = true;
    std::vector<double> Longitudes, Latitudes, Distancias;
};

// The first and the last mark drawn get their dates: the key of the
// colours, which run with the date from blue through red to green.
struct TMarcaFechada {
    TPunto q{};
    double dia = 0;
    TColor color = 0;
    bool hay = false;
};

// A click on the window's body stops the tracks quietly; "Cancelar" (a
// button, which takes its own click) stops them as a cancelled run.
bool PararTrayectorias() { return ProgresoPulsado || ProgresoCancelado(); }

// The range of the track text into the summary; the work chart starts at
// 1 January 2000, 0h, the day relative dates count from.
TRango LeerRangoTrayectorias(TEfemerides& carta, const std::string& textoTrayectorias, TResumenTrayectorias& resumen) {
    double inicio = 0.0;
    carta.FijarFechaNumeros(2000, 1, 1, 0, 0, 0, 0.0);
    double actual = carta.Dia;
    const TRango rango = LeerRangoFechas(textoTrayectorias, actual);
    inicio = actual;
    resumen.Inicio = inicio;
    resumen.Paso = rango.Paso > 0.0 && std::isfinite(rango.Paso) ? rango.Paso : 1.0;
    resumen.Cuenta = std::max(0, rango.Cuenta);
    resumen.Puntos = rango.Resto;
    resumen.Fin = inicio + resumen.Cuenta * resumen.Paso;
    if (!(resumen.Fin > inicio)) resumen.Fin = inicio + 1.0;
    return rango;
}

// A point's position at a date, in the frame of 2000 (made geocentric when
// asked), kept in the work arrays at k and projected onto the chart.
TPunto PosicionTrayectoria(TTrazadoTrayectorias& t, const std::string& codigo, char c, bool deLista, std::size_t k) {
    TEfemerides& carta = *t.Carta;
    const double s7 = carta.AyanamsaSerie();
    double latitud = 0, distancia = 1;
    double longitud = PosicionDePunto(carta, codigo, t.ConPrecision, deLista, latitud, distancia);
    if (t.Geocentrico && c != 't') {
        double bt = 0, rt = 0, lt = 0;
        if (c != 'l') lt = PosicionDePunto(carta, "t", t.ConPrecision, false, bt, rt);
        else rt = 0.0;
        TVector3 a, b;
        EsfericasACartesianas(a, longitud, latitud, distancia);
        EsfericasACartesianas(b, lt, bt, rt);
        double rh = 0, r = 0;
        CartesianasAEsfericasConRadio(latitud, longitud, rh, static_cast<double>(a.x) - b.x,
                                      static_cast<double>(a.y) - b.y, static_cast<double>(a.z) - b.z, r);
        distancia = r;
    }
    t.Longitudes[k] = LongitudDe2000(carta, s7, longitud);
    t.Latitudes[k] = latitud;
    t.Distancias[k] = distancia;
    return Proyectar(t.Longitudes[k], t.Latitudes[k]);
}

// The point's glyph above its mark. A glyph that would cover another text
// is left out: the marks, in their hues, still show every step.
void GlifoTrayectoria(Lienzo& l, const std::string& codigo, TPunto q) {
    const int alto = l.TextHeight("M");
    l.Font.Nombre = FuenteSimbolosActual();
    const int gy = q.y - static_cast<int>(Round(1.5 * alto));
    int ancho = 0, altoGlifo = 0;
    MedirGlifos(codigo, ancho, altoGlifo, l);
    if (LibreEnCarta({q.x - ancho, gy - altoGlifo, q.x + ancho, gy + altoGlifo}, true)) {
        int semiAncho = 0, semiAlto = 0;
        DibujarGlifos(codigo, q.x, gy, 0.0, -1, semiAncho, semiAlto, l);
    }
    l.Font.Nombre = "Arial";
}

// The dates of the first and the last mark drawn, in their hues: right of
// the mark, else left of it, else under it, wherever it covers nothing.
void FechasTrayectoria(TTrazadoTrayectorias& t, const TMarcaFechada& primera, const TMarcaFechada& ultima) {
    Lienzo& l = *t.L;
    const int v = t.v;
    for (const TMarcaFechada* m : {&primera, &ultima}) {
        if (!m->hay || (m == &ultima && ultima.dia == primera.dia)) continue;
        const std::string fecha = FechaATexto(m->dia + 1.0 / 86400);
        const int w = l.TextWidth(fecha), h = l.TextHeight(fecha);
        const int xs[] = {m->q.x + v + 2, m->q.x - v - 2 - w, m->q.x - w / 2};
        const int ys[] = {m->q.y + v, m->q.y + v, m->q.y + v + h / 2};
        TRect caja{};
        bool libre = false;
        for (int k = 0; k < 3 && !libre; ++k) {
            caja = {xs[k], ys[k], xs[k] + w, ys[k] + h};
            libre = CabeEnCarta(caja.Left, caja.Top, caja.Right, caja.Bottom) && LibreEnCarta(caja, true);
        }
        if (!libre) continue;
        const TColor antes = l.Font.Color;
        l.Font.Color = ColorDeDispositivo(ColorHsb(TonoTrayectoria(m->dia, t.Inicio, t.Fin), 1, 0.7));
        l.TextOut(caja.Left, caja.Top, fecha);
        l.Font.Color = antes;
    }
}

// One point's track, the p-th of n: a mark at every date in the hue of the
// date, its glyph above it, and the dates of its two ends. Only what lies
// on the sheet is drawn.
void TrayectoriaDePunto(TTrazadoTrayectorias& t, const std::string& codigo, char c, bool deLista, int p, int n) {
    Lienzo& l = *t.L;
    TResumenTrayectorias& resumen = *t.Resumen;
    const int v = t.v;
    TMarcaFechada primera, ultima;
    for (int i = 0; i < resumen.Cuenta && !PararTrayectorias(); ++i) {
        // The window hears its clicks while the gauge moves.
        if (i % 10 == 9) AvanzarProgreso(int(((p - 1) * 100LL + 100LL * i / resumen.Cuenta) / n));
        const double dia = t.Inicio + i * resumen.Paso;
        t.Carta->FijarFecha(dia);
        const std::size_t k = static_cast<std::size_t>(std::min(i + 1, MaxPuntosTrayectoria));
        const TPunto q = PosicionTrayectoria(t, codigo, c, deLista, k);

        const double tono = TonoTrayectoria(dia, t.Inicio, t.Fin);
        resumen.Tonos.push_back(tono);
        resumen.Longitudes.push_back(t.Longitudes[k]);
        resumen.Latitudes.push_back(t.Latitudes[k]);
        ++resumen.Marcas;
        const TColor color = ColorHsb(tono, 1, 1);
        if (!CabeEnCarta(q.x - v, q.y - v, q.x + v, q.y + v)) continue;
        DibujarElipseLlena(l, q.x, q.y, v, v, color, color, 1);
        if (!primera.hay) primera = {q, dia, color, true};
        ultima = {q, dia, color, true};
        if (t.ConGlifos) GlifoTrayectoria(l, codigo, q);
    }
    FechasTrayectoria(t, primera, ultima);
}

// Every point's track in turn; the k-th "/" stands for the k-th entry of the list.
void TrayectoriasDePuntos(TTrazadoTrayectorias& t, const std::string& textoPuntos) {
    const int n = static_cast<int>(textoPuntos.size());
    int entrada = 0;
    ProgresoPulsado = false;
    for (int p = 1; p <= n && Round(Subarmonico) >= 1 && !PararTrayectorias(); ++p) {
        AvanzarProgreso((p - 1) * 100 / n);
        const char c = textoPuntos[static_cast<std::size_t>(p - 1)];
        std::string codigo(1, c);
        const bool deLista = c == '/';
        if (deLista) {
            ++entrada;
            if (entrada > NumPuntosSeleccion || entrada > MaxPuntosSeleccion) continue;
            codigo = ListaSeleccionPuntos[static_cast<std::size_t>(entrada)];
        }
        TrayectoriaDePunto(t, codigo, c, deLista, p, n);
    }
}

// The "E" track: the Sun's rotation in 360 orange dots over one period,
// joined where two follow each other closely on the chart.
void TrayectoriaRotacion(TTrazadoTrayectorias& t, int anchoPagina) {
    Lienzo& l = *t.L;
    TEfemerides& carta = *t.Carta;
    const auto& e = EstadoCartaCielo;
    const int v = t.v;
    const TColor naranja = ColorHsb(30, 1, 1);
    const TPluma pluma = l.Pen;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Color = ColorDeDispositivo(naranja);
    l.Pen.Ancho = anchoPagina < 1441 ? 1 : 2;
    const long long limite = (static_cast<long long>(e.Ancho) + e.Alto) / 4;
    TPunto anterior{};
    for (int k = 0; k <= 360; ++k) {
        const double dia = t.Inicio + k * PeriodoRotacionSolar / 360.0;
        carta.FijarFecha(dia);
        const double s7 = carta.AyanamsaSerie();
        double latitud = 0, distancia = 1;
        const double longitud = Posicion(carta, "E", latitud, distancia);
        const std::size_t indice = static_cast<std::size_t>(std::min(k + 1, MaxPuntosTrayectoria));
        t.Longitudes[indice] = LongitudDe2000(carta, s7, longitud);
        t.Latitudes[indice] = latitud;
        t.Distancias[indice] = distancia;
        const TPunto q = Proyectar(t.Longitudes[indice], t.Latitudes[indice]);
        const int w = 2 * v / 3;
        if (CabeEnCarta(q.x - w, q.y - w, q.x + w, q.y + w))
            DibujarElipseLlena(l, q.x, q.y, w, w, naranja, naranja, 1);
        if (k > 0 && std::llabs(static_cast<long long>(q.x) - anterior.x) +
                             std::llabs(static_cast<long long>(q.y) - anterior.y) <
                         limite)
            LineaEnCarta(l, anterior, q);
        anterior = q;
        ++t.Resumen->PuntosRotacion;
    }
    l.Pen = pluma;
}

}  // namespace

TResumenTrayectorias DibujarTrayectorias(TDispositivo& dispositivo, const std::string& textoTrayectorias,
                                         const std::string& precision, const std::string& coordenadas,
                                         int /*altoPagina*/, int anchoPagina, double /*centroY*/,
                                         double /*centroX*/) {
    TResumenTrayectorias resumen;
    if (!dispositivo.Lienzo) return resumen;
    if (const std::string r = RechazoTrayectorias(textoTrayectorias); !r.empty()) throw ErrorLimite(r);
    Lienzo& l = *dispositivo.Lienzo;

    auto carta = std::make_unique<TEfemerides>();
    const TRango rango = LeerRangoTrayectorias(*carta, textoTrayectorias, resumen);
    // The alternative mode computes no positions: only the "E" track.
    const bool soloRotacion = rango.Modo == 'a';
    TTrazadoTrayectorias t;
    const std::string textoPuntos = soloRotacion ? std::string() : PuntosDeTrayectoria(resumen.Puntos, t.ConGlifos);
    const bool conRotacion = soloRotacion || textoPuntos.find('E') != std::string::npos;
    t.L = &l;
    t.Carta = carta.get();
    t.Resumen = &resumen;
    t.Inicio = resumen.Inicio;
    t.Fin = resumen.Fin;
    t.v = RadioMarcaTrayectoria(anchoPagina);
    t.ConPrecision = precision == "s";
    t.Geocentrico = coordenadas == "g";

    SesionTrayectorias sesion;
    t.Longitudes.assign(MaxPuntosTrayectoria + 1, 0.0);
    t.Latitudes.assign(MaxPuntosTrayectoria + 1, 0.0);
    t.Distancias.assign(MaxPuntosTrayectoria + 1, 0.0);
    const TFuente fuente = l.Font;
    TrayectoriasDePuntos(t, textoPuntos);
    if (ProgresoCancelado()) throw ErrorCancelado(MensajeCancelado("carta del cielo"));
    if (conRotacion) TrayectoriaRotacion(t, anchoPagina);
    l.Font = fuente;
    sesion.Cerrar();
    return resumen;
}

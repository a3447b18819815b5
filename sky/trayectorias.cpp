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

TResumenTrayectorias DibujarTrayectorias(TDispositivo& dispositivo, const std::string& textoTrayectorias,
                                         const std::string& precision, const std::string& coordenadas,
                                         int /*altoPagina*/, int anchoPagina, double /*centroY*/,
                                         double /*centroX*/) {
    TResumenTrayectorias resumen;
    if (!dispositivo.Lienzo) return resumen;
    if (const std::string r = RechazoTrayectorias(textoTrayectorias); !r.empty()) throw ErrorLimite(r);
    Lienzo& l = *dispositivo.Lienzo;
    const auto& e = EstadoCartaCielo;

    double inicio = 0.0;
    // The work chart starts at 1 January 2000, 0h, the day relative dates count from.
    auto carta = std::make_unique<TEfemerides>();
    carta->FijarFechaNumeros(2000, 1, 1, 0, 0, 0, 0.0);
    double actual = carta->Dia;
    const TRango rango = LeerRangoFechas(textoTrayectorias, actual);
    inicio = actual;
    resumen.Inicio = inicio;
    resumen.Paso = rango.Paso > 0.0 && std::isfinite(rango.Paso) ? rango.Paso : 1.0;
    resumen.Cuenta = std::max(0, rango.Cuenta);
    resumen.Puntos = rango.Resto;
    resumen.Fin = inicio + resumen.Cuenta * resumen.Paso;
    if (!(resumen.Fin > inicio)) resumen.Fin = inicio + 1.0;
    // The alternative mode computes no positions: only the "E" track.
    const bool soloRotacion = rango.Modo == 'a';
    bool conGlifos = true;
    const std::string textoPuntos = soloRotacion ? std::string() : PuntosDeTrayectoria(resumen.Puntos, conGlifos);
    const bool conRotacion = soloRotacion || textoPuntos.find('E') != std::string::npos;

    const bool conPrecision = precision == "s";
    const bool geocentrico = coordenadas == "g";
    const int v = RadioMarcaTrayectoria(anchoPagina);
    const double fin = resumen.Fin;

    SesionTrayectorias sesion;
    // Three work arrays of one point's positions.
    std::vector<double> longitudes(MaxPuntosTrayectoria + 1), latitudes(MaxPuntosTrayectoria + 1),
        distancias(MaxPuntosTrayectoria + 1);

    const TFuente fuente = l.Font;
    const int n = static_cast<int>(textoPuntos.size());
    int entrada = 0;  // the k-th "/" stands for the k-th entry of the list
    // A click on the window's body stops the tracks quietly; "Cancelar" (a
    // button, which takes its own click) stops them as a cancelled run.
    ProgresoPulsado = false;
    auto parar = [] { return ProgresoPulsado || ProgresoCancelado(); };
    for (int p = 1; p <= n && Round(Subarmonico) >= 1 && !parar(); ++p) {
        AvanzarProgreso((p - 1) * 100 / n);
        const char c = textoPuntos[static_cast<std::size_t>(p - 1)];
        std::string codigo(1, c);
        const bool deLista = c == '/';
        if (deLista) {
            ++entrada;
            if (entrada > NumPuntosSeleccion || entrada > MaxPuntosSeleccion) continue;
            codigo = ListaSeleccionPuntos[static_cast<std::size_t>(entrada)];
        }
        // The first and the last mark drawn get their dates: the key of the
        // colours, which run with the date from blue through red to green.
        struct TMarcaFechada {
            TPunto q{};
            double dia = 0;
            TColor color = 0;
            bool hay = false;
        } primera, ultima;
        for (int i = 0; i < resumen.Cuenta && !parar(); ++i) {
            // The window hears its clicks while the gauge moves.
            if (i % 10 == 9) AvanzarProgreso(int(((p - 1) * 100LL + 100LL * i / resumen.Cuenta) / n));
            const double dia = inicio + i * resumen.Paso;
            carta->FijarFecha(dia);
            const double s7 = carta->AyanamsaSerie();
            double latitud = 0, distancia = 1;
            double longitud = PosicionDePunto(*carta, codigo, conPrecision, deLista, latitud, distancia);
            if (geocentrico && c != 't') {
                double bt = 0, rt = 0, lt = 0;
                if (c != 'l') lt = PosicionDePunto(*carta, "t", conPrecision, false, bt, rt);
                else rt = 0.0;
                TVector3 a, b;
                EsfericasACartesianas(a, longitud, latitud, distancia);
                EsfericasACartesianas(b, lt, bt, rt);
                double rh = 0, r = 0;
                CartesianasAEsfericasConRadio(latitud, longitud, rh, static_cast<double>(a.x) - b.x,
                                              static_cast<double>(a.y) - b.y, static_cast<double>(a.z) - b.z, r);
                distancia = r;
            }
            const std::size_t k = static_cast<std::size_t>(std::min(i + 1, MaxPuntosTrayectoria));
            longitudes[k] = LongitudDe2000(*carta, s7, longitud);
            latitudes[k] = latitud;
            distancias[k] = distancia;
            const TPunto q = Proyectar(longitudes[k], latitudes[k]);

            const double tono = TonoTrayectoria(dia, inicio, fin);
            resumen.Tonos.push_back(tono);
            resumen.Longitudes.push_back(longitudes[k]);
            resumen.Latitudes.push_back(latitudes[k]);
            ++resumen.Marcas;
            // Only what lies on the sheet is drawn: the mark, and its glyph above it.
            const TColor color = ColorHsb(tono, 1, 1);
            if (!CabeEnCarta(q.x - v, q.y - v, q.x + v, q.y + v)) continue;
            DibujarElipseLlena(l, q.x, q.y, v, v, color, color, 1);
            if (!primera.hay) primera = {q, dia, color, true};
            ultima = {q, dia, color, true};
            if (conGlifos) {
                const int alto = l.TextHeight("M");
                l.Font.Nombre = FuenteSimbolosActual();
                const int gy = q.y - static_cast<int>(Round(1.5 * alto));
                int ancho = 0, altoGlifo = 0;
                MedirGlifos(codigo, ancho, altoGlifo, l);
                // A glyph that would cover another text is left out: the marks, in
                // their hues, still show every step.
                if (LibreEnCarta({q.x - ancho, gy - altoGlifo, q.x + ancho, gy + altoGlifo}, true)) {
                    int semiAncho = 0, semiAlto = 0;
                    DibujarGlifos(codigo, q.x, gy, 0.0, -1, semiAncho, semiAlto, l);
                }
                l.Font.Nombre = "Arial";
            }
        }
        for (const TMarcaFechada* m : {&primera, &ultima}) {
            if (!m->hay || (m == &ultima && ultima.dia == primera.dia)) continue;
            const std::string fecha = FechaATexto(m->dia + 1.0 / 86400);
            const int w = l.TextWidth(fecha), h = l.TextHeight(fecha);
            // Right of the mark, else left of it, else under it: wherever it covers nothing.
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
            l.Font.Color = ColorDeDispositivo(ColorHsb(TonoTrayectoria(m->dia, inicio, fin), 1, 0.7));
            l.TextOut(caja.Left, caja.Top, fecha);
            l.Font.Color = antes;
        }
    }

    if (ProgresoCancelado()) throw ErrorCancelado(MensajeCancelado("carta del cielo"));

    if (conRotacion) {
        const TColor naranja = ColorHsb(30, 1, 1);
        const TPluma pluma = l.Pen;
        l.Pen.Estilo = EstiloPluma::Solida;
        l.Pen.Color = ColorDeDispositivo(naranja);
        l.Pen.Ancho = anchoPagina < 1441 ? 1 : 2;
        const long long limite = (static_cast<long long>(e.Ancho) + e.Alto) / 4;
        TPunto anterior{};
        for (int k = 0; k <= 360; ++k) {
            const double dia = inicio + k * PeriodoRotacionSolar / 360.0;
            carta->FijarFecha(dia);
            const double s7 = carta->AyanamsaSerie();
            double latitud = 0, distancia = 1;
            const double longitud = Posicion(*carta, "E", latitud, distancia);
            const std::size_t indice = static_cast<std::size_t>(std::min(k + 1, MaxPuntosTrayectoria));
            longitudes[indice] = LongitudDe2000(*carta, s7, longitud);
            latitudes[indice] = latitud;
            distancias[indice] = distancia;
            const TPunto q = Proyectar(longitudes[indice], latitudes[indice]);
            const int w = 2 * v / 3;
            if (CabeEnCarta(q.x - w, q.y - w, q.x + w, q.y + w))
                DibujarElipseLlena(l, q.x, q.y, w, w, naranja, naranja, 1);
            if (k > 0 && std::llabs(static_cast<long long>(q.x) - anterior.x) +
                                 std::llabs(static_cast<long long>(q.y) - anterior.y) <
                             limite)
                LineaEnCarta(l, anterior, q);
            anterior = q;
            ++resumen.PuntosRotacion;
        }
        l.Pen = pluma;
    }
    l.Font = fuente;
    sesion.Cerrar();
    return resumen;
}

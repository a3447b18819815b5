#include "chartdrawing/efemeridesradial.h"

#include <algorithm>
#include <cmath>

#include "astronomy/carta.h"
#include "astronomy/cuerpos.h"
#include "astronomy/expresionespunto.h"
#include "astronomy/servicioscarta.h"
#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/ejesefemerides.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "chartdrawing/pintorcarta.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/tablascompartidas.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/texto1252.h"

void (*AvisoEdadEfemerides)() = nullptr;
TProgresoEfemerides ProgresoEfemerides;

namespace {

constexpr int kMaxPasos = 4094;
constexpr int kMaxCodigosRadial = 72;

int Redondo(double x) { return static_cast<int>(Round(x)); }

void Avanzar(int porcentaje) {
    if (ProgresoEfemerides.Avanzar) ProgresoEfemerides.Avanzar(porcentaje);
}

// Progress window and trace files for the length of one drawing, also when
// a calculation throws.
struct SesionEfemerides {
    SesionEfemerides() {
        AbrirAuxEfem();
        AbrirAuxAzim();
        if (ProgresoEfemerides.Mostrar) ProgresoEfemerides.Mostrar("Calculando Efemérides"_cp);
    }
    ~SesionEfemerides() {
        if (ProgresoEfemerides.Ocultar) ProgresoEfemerides.Ocultar();
        CerrarAuxEfem();
        CerrarAuxAzim();
    }
};

void FijarEdad(const TPeriodoEfemerides& p, double diaCarta, int interior, int exterior) {
    EdadDirecciones = (p.Inicio - diaCarta) / 365.2422;
    if (AvisoEdadEfemerides) AvisoEdadEfemerides();
    AmpliarBandaAspectos(interior, exterior);
}

double Radio(const TPeriodoEfemerides& p, int interior, int exterior, double t) {
    return interior + (t - p.Inicio) * (exterior - interior) / (p.Fin - p.Inicio);
}

void DiscoLleno(Lienzo& l, TPunto p, int r, TColor relleno, TColor borde, int ancho) {
    DibujarElipseLlena(l, p.x, p.y, r, r, relleno, borde, ancho);
}

}  // namespace

TPeriodoEfemerides LeerPeriodoEfemerides(const std::string& periodo, double diaCarta) {
    TPeriodoEfemerides p;
    double inicio = diaCarta;
    const TRango r = LeerRangoFechas(periodo, inicio);
    p.Inicio = std::isfinite(inicio) ? inicio : diaCarta;
    p.Paso = r.Paso;
    p.Cuenta = r.Cuenta;
    p.Modo = r.Modo;
    p.Codigos = r.Resto.empty() ? std::string("G") : r.Resto;
    p.Fin = p.Inicio + p.Cuenta * p.Paso;
    if (!(p.Fin > p.Inicio) || !std::isfinite(p.Fin)) p.Fin = p.Inicio + 1.0;
    const double span = p.Fin - p.Inicio;
    if (p.Cuenta > kMaxPasos) {
        p.Cuenta = kMaxPasos;
        p.Paso = span / kMaxPasos;
    }
    // A zero, negative or tiny step would never reach the end.
    if (!(p.Paso > 0) || span / p.Paso > kMaxPasos + 1) {
        p.Cuenta = std::clamp(p.Cuenta, 1, kMaxPasos);
        p.Paso = span / p.Cuenta;
    }
    p.Pasos = std::min(kMaxPasos + 1, static_cast<int>(std::floor(span / p.Paso + 1e-9)) + 1);
    return p;
}

bool MarcaDeCodigo(int paso, int cuentaPasos, int posicion, int largoCodigos, std::vector<bool>& marcas) {
    if (posicion < 1 || posicion > int(marcas.size())) return false;
    if (marcas[posicion - 1]) return false;
    if (static_cast<long long>(paso) * (largoCodigos + 1) / (cuentaPasos + 1) != posicion) return false;
    marcas[posicion - 1] = true;
    return true;
}

void DibujarEfemeridesRadial(int cx, int cy, int interior, double longitud, double latitud, Lienzo& l,
                             std::span<const TPuntoFigura> puntos, const std::string& periodo, double diaCarta,
                             double rotacion, int exterior) {
    const bool soloRetro = BuscarParametro("solo retro");
    int cadaRadial = LeerParametroEntero("radiales=", 1);
    if (cadaRadial < 1) cadaRadial = 1;  // no line kept every 0 or -n lines: keep them all
    const double rotular = LeerParametroReal("rotular=", 6.0);
    const bool sinMedallas = BuscarParametro("nomedallas");

    const TPeriodoEfemerides p = LeerPeriodoEfemerides(periodo, diaCarta);
    FijarEdad(p, diaCarta, interior, exterior);

    // Radial grid every 5 degrees, stronger every 30.
    const int ancho2 = DecimasMmAPixeles(2);
    for (int k = 0; k <= 72; ++k) {
        if (k % cadaRadial != 0) continue;
        const double angulo = 180.0 - rotacion + 5.0 * k;
        if (k % 6 == 0) TrazarRadio(l, cx, cy, exterior, interior, angulo, 180, 0.5, 0.5, "AA", ancho2);
        else TrazarRadio(l, cx, cy, exterior, interior, angulo, 60, 0.2, 0.7, "AA", ancho2);
    }
    for (const TPuntoFigura& q : puntos) {
        double h, s, v;
        ColorAHsb(ColorDeSimbolo("t", q.Codigo), h, s, v);
        TrazarRadio(l, cx, cy, exterior, interior, 180.0 - rotacion + q.Longitud, h, s, v, "Aa", ancho2);
    }
    DibujarCirculo(l, cx, cy, exterior, -1, ColorDeDispositivo(0), AnchosFigura.Grueso);

    // Date axis, and its labels up, down and (every second one) sideways.
    double ejeInicio = p.Inicio, ejeFin = p.Fin, ejePaso = p.Paso;
    if (ModoRango) {
        ejeInicio = diaCarta + (p.Inicio - diaCarta) * 365.2422;
        ejeFin = diaCarta + (p.Fin - diaCarta) * 365.2422;
        ejePaso = p.Paso * 365.2422;
    }
    const int etiquetas =
        DibujarGraficoEfemerides(l, true, cx, cy, interior, exterior, ejeInicio, ejeFin, ejePaso, p.Cuenta);
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(static_cast<int>(EscalarAPixeles(rotular)));
    l.Font.Color = ColorDeDispositivo(0);
    l.Font.Negrita = false;
    l.Fondo = ModoFondo::Opaco;
    l.Brush.Color = 0xFFFFFF;
    l.Brush.Estilo = EstiloBrocha::Solida;
    for (int k = 1; k <= etiquetas; ++k) {
        const TEtiquetaFecha& e = EtiquetasFecha->Etiquetas[k - 1];
        const int d = Redondo(e.Posicion);
        const int w = l.TextWidth(e.Texto), h = l.TextHeight(e.Texto);
        auto centrar = [&](int x, int y) { l.TextOut(x - w / 2, y - h / 2, e.Texto); };
        centrar(cx, cy + d);
        centrar(cx, cy - d);
        if (k % 2 == 1) {
            centrar(cx + d, cy);
            centrar(cx - d, cy);
        }
    }

    l.Font.Nombre = FuenteSimbolosActual();
    l.Font.FijarSize(static_cast<int>(EscalarAPixeles(8)));
    const int radioMedalla = Redondo(0.6133 * l.TextHeight("M"));

    SesionEfemerides sesion;
    TCarta carta;
    carta.FijarLugar(0.0, latitud, longitud);

    const int N = Redondo(Subarmonico);
    const double h = ArmonicoActual;
    const bool resultante = p.Modo == 'a';
    // "/" alone stands for the whole point-selection list: one "/" per entry,
    // each drawn as the entry with its index (at most one marker flag per code).
    std::string codigos = p.Codigos;
    if (!resultante && codigos == "/")
        codigos.assign(static_cast<std::size_t>(std::clamp(NumPuntosSeleccion, 0, kMaxCodigosRadial)), '/');
    const int largo = static_cast<int>(codigos.size());
    const int anchoTrazo = DecimasMmAPixeles(2.54);
    std::vector<double> lambdas(kMaxPasos + 2, 0.0), amplitudes(kMaxPasos + 2, 0.0);
    int pasosPrimerCodigo = 0;
    std::vector<bool> marcas(largo, false);

    for (int k = 1; k <= largo; ++k) {
        Avanzar(Redondo((k - 0.5) * 100.0 / largo));
        std::string codigo(1, codigos[k - 1]);
        if (codigo == "/") codigo = k <= NumPuntosSeleccion && k <= MaxPuntosSeleccion ? ListaSeleccionPuntos[k] : "";
        // An entry with no code has no track.
        if (codigo.empty()) continue;
        const TColor F = ColorDeSimbolo("t", codigo);
        const TColor Fd = ColorDeDispositivo(F);
        // Longitudes of this code (repetition 0 fills them).
        int pasosValidos = 0;
        for (int i = 0; i < N; ++i) {
            std::fill(marcas.begin(), marcas.end(), false);
            bool anteriorDibujado = false;
            TPunto primero{};
            for (int j = 1; j <= p.Pasos; ++j) {
                const double t = p.Inicio + (j - 1) * p.Paso;
                if (i == 0) {
                    if (resultante) {
                        if (k == 1) {
                            carta.FijarFecha(t);
                            double amplitud = 0, fase = 0, pesos = 0;
                            carta.CalcularArmonicoConjunto(OpcionesCarta, codigos, amplitud, fase, pesos, false,
                                                           h * Subarmonico);
                            lambdas[j] = NormalizarGrados(h * (h != 0 ? fase / h : fase));
                            amplitudes[j] = amplitud;
                            pasosPrimerCodigo = j;
                        } else if (j > pasosPrimerCodigo) {
                            break;
                        }
                    } else if (codigos[k - 1] == '/') {
                        // An entry of the selection list: its position as the chart gives it.
                        carta.FijarFecha(t);
                        double latitudEntrada = 0, distancia = 0;
                        const double lon = Posicion(carta, codigo, latitudEntrada, distancia);
                        if (!std::isfinite(lon)) break;
                        lambdas[j] = NormalizarGrados(h * lon);
                    } else {
                        carta.FijarFecha(t);
                        std::vector<double> longitudes, distancias;
                        std::string salida;
                        if (carta.PosicionesDeCodigos(OpcionesCarta, codigo, longitudes, distancias, salida) < 1 ||
                            longitudes.empty())
                            break;  // this code's track ends here
                        lambdas[j] = NormalizarGrados(h * longitudes[0]);
                    }
                    pasosValidos = j;
                } else if (j > pasosValidos) {
                    break;
                }
                const double a = NormalizarGrados(i * 360.0 / N + lambdas[j]);
                const TPunto P = PuntoPolar(cx, cy, 180.0 - rotacion + a, Radio(p, interior, exterior, t));
                if (j == 1) primero = PuntoPolar(cx, cy, 180.0 - rotacion + a, interior);
                if (resultante) DiscoLleno(l, P, Redondo(20 * amplitudes[j]), F, F, 1);

                l.Pen.Color = Fd;
                l.Pen.Estilo = EstiloPluma::Solida;
                if (j == 1 || !anteriorDibujado) {
                    l.MoveTo(P.x, P.y);
                    anteriorDibujado = true;
                } else if (!soloRetro || NormalizarGrados(lambdas[j] - lambdas[j - 1]) > 180.0) {
                    if (DistanciaAngular(lambdas[j], lambdas[j - 1]) > 10.0) {
                        l.Pen.Ancho = 1;
                        l.LineTo(P.x, P.y);
                        DiscoLleno(l, P, DecimasMmAPixeles(4), F, F, 1);
                    } else {
                        l.Pen.Ancho = anchoTrazo;
                        l.LineTo(P.x, P.y);
                    }
                } else {
                    anteriorDibujado = false;
                }

                if (MarcaDeCodigo(j, p.Cuenta, k, largo, marcas)) {
                    int sa = 0, sh = 0;
                    if (i == 0) {
                        if (!sinMedallas) {
                            DiscoLleno(l, primero, radioMedalla, 0xFFFFFF, 0, 2);
                            DibujarGlifos(codigo, primero.x, primero.y, -1, F, sa, sh, l);
                        }
                    } else {
                        DiscoLleno(l, P, radioMedalla, 0xFFFFFF, 0xFFFFFF, 1);
                        DibujarGlifos(codigo, P.x, P.y, -1, F, sa, sh, l);
                    }
                    l.Pen.Color = Fd;
                    l.MoveTo(P.x, P.y);
                }
            }
        }
    }
}

void DibujarEfemeridesResultante(int cx, int cy, int interior, Lienzo& l, std::span<const TPuntoFigura>,
                                 const std::string& periodo, double diaCarta, double rotacion, int exterior,
                                 double factorTexto) {
    double s = TextoAReal(EscalaOndas, 0.3333);
    if (!(s >= 0.01)) s = 0.01;
    std::vector<int> armonicos;
    for (unsigned char v : ExpandirRangos(TextoArmonicosActivos())) armonicos.push_back(v);

    TPeriodoEfemerides p = LeerPeriodoEfemerides(periodo, diaCarta);
    p.Modo = 'a';
    FijarEdad(p, diaCarta, interior, exterior);

    for (int k = 0; k <= 72; ++k) {
        const bool treinta = k % 6 == 0;
        TrazarRadio(l, cx, cy, exterior, interior, 180.0 - rotacion + 5.0 * k, treinta ? 180 : 60, 1, 1, "AA",
                    treinta ? DecimasMmAPixeles(1) : 1);
    }
    std::string codigos = p.Codigos;
    if (!codigos.empty() && (codigos[0] == '@' || codigos[0] == '!')) codigos.erase(0, 1);
    const double v = static_cast<double>(codigos.size()) * s;
    const int m = static_cast<int>(Trunc(v));
    for (int r = 1; r <= m; ++r)
        DibujarCirculo(l, cx, cy, Redondo(r / v * exterior), -1, ColorDeDispositivo(ColorHsb(0, 1, 1)),
                       AnchosFigura.Grueso);
    DibujarCirculo(l, cx, cy, exterior, -1, ColorDeDispositivo(0), AnchosFigura.Grueso);

    const int etiquetas = DibujarGraficoEfemerides(l, false, cx, cy, 1, p.Cuenta + 1, p.Inicio, p.Fin, p.Paso,
                                                   p.Cuenta);
    std::vector<double> posiciones(etiquetas + 1, 0.0);
    for (int k = 1; k <= etiquetas; ++k) posiciones[k] = EtiquetasFecha->Etiquetas[k - 1].Posicion;

    l.Font.Nombre = "Arial";
    l.Font.FijarSize(static_cast<int>(EscalarAPixeles(8 * factorTexto)));
    l.Fondo = ModoFondo::Transparente;
    const int blanco = l.TextWidth(" ");

    SesionEfemerides sesion;
    TCarta carta;
    const double h = ArmonicoActual, w = Subarmonico;
    std::vector<double> angulos(kMaxPasos + 2, 0.0), amplitudes(kMaxPasos + 2, 0.0);
    const int total = static_cast<int>(armonicos.size());
    for (int idx = total - 1; idx >= 0; --idx) {
        Avanzar(Redondo((total - idx - 0.5) * 100.0 / std::max(1, total)));
        const int n = armonicos[idx];
        const int reps = Redondo(n * w);
        if (reps < 1) continue;
        const double tono = TonoArmonico(reps, 12);
        l.Font.Color = ColorDeDispositivo(ColorHsb(tono, 1, tono > 45 && tono < 75 ? 0.75 : 1));
        l.Pen.Color = ColorDeDispositivo(reps == 1 ? ColorArmonico(1, 12) : ColorHsb(tono, 1, 1));
        l.Pen.Ancho = std::max(2, DecimasMmAPixeles(2.54));
        l.Pen.Estilo = EstiloPluma::Solida;
        const double limite = 90.0 / (n * w);
        for (int i = 0; i < reps; ++i) {
            double anterior = 0.0;
            for (int j = 1; j <= p.Pasos; ++j) {
                const double t = p.Inicio + (j - 1) * p.Paso;
                if (i == 0) {
                    carta.FijarFecha(t);
                    double amplitud = 0, fase = 0, pesos = 0;
                    const double armonico = n * h * w;
                    carta.CalcularArmonicoConjunto(OpcionesCarta, codigos, amplitud, fase, pesos, false, armonico);
                    amplitudes[j] = amplitud;
                    angulos[j] = armonico != 0 ? h * fase / armonico : 0.0;
                }
                const double a = NormalizarGrados(i * 360.0 / reps + angulos[j]);
                const TPunto P =
                    PuntoPolar(cx, cy, 180.0 - rotacion + a, interior + (exterior - interior) * amplitudes[j] / s);
                if (j > 1 && DistanciaAngular(a, anterior) <= limite) l.LineTo(P.x, P.y);
                else l.MoveTo(P.x, P.y);
                anterior = a;

                double fraccion = 0;
                const int e = BuscarGradoEntero(posiciones, etiquetas, j, fraccion);
                if (e > 0) {
                    const TEtiquetaFecha& et = EtiquetasFecha->Etiquetas[e - 1];
                    const TPluma pluma = l.Pen;
                    if (et.Tipo > 1) l.LineTo(P.x + 2 * blanco, P.y);
                    DibujarElipseLlena(l, P.x, P.y, DecimasMmAPixeles(7), DecimasMmAPixeles(7),
                                       ColorHsb(360.0 * (e - 1) / etiquetas + 30, 1, 1), l.Pen.Color, 1);
                    if (et.Tipo > 1) {
                        const std::string texto = et.Texto.substr(0, 11);
                        l.TextOut(P.x + 3 * blanco, P.y - l.TextHeight(texto) / 2, texto);
                    }
                    l.Pen = pluma;
                    l.MoveTo(P.x, P.y);
                }
            }
        }
    }
}

void DibujarOrbitaEfemerides(int cx, int cy, int interior, int exterior, double rotacion, double diaCarta,
                             const std::string& periodo, Lienzo& l) {
    const TPeriodoEfemerides p = LeerPeriodoEfemerides(periodo.empty() ? periodo : periodo.substr(1), diaCarta);
    FijarEdad(p, diaCarta, interior, exterior);
    double D = EscalaArmonicaDeCuerpo(p.Codigos.back());
    if (OpcionesCarta.Helio == 0) D += 149597870.7;
    D *= 1.15;
    DibujarCirculo(l, cx, cy, exterior, -1, ColorDeDispositivo(0), AnchosFigura.Fino);
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(static_cast<int>(EscalarAPixeles(8)));
    if (!(D > 0) || !std::isfinite(D)) return;

    SesionEfemerides sesion;
    TCarta carta;
    const int largo = static_cast<int>(p.Codigos.size());
    for (int k = 1; k <= largo; ++k) {
        Avanzar(Redondo(100.0 * (k - 0.5) / largo));
        const std::string codigo(1, p.Codigos[k - 1]);
        const TColor c = ColorDeDispositivo(ColorDeSimbolo("t", codigo));
        l.Pen.Color = c;
        l.Font.Color = c;
        l.Pen.Ancho = std::max(2, DecimasMmAPixeles(2.54));
        l.Pen.Estilo = EstiloPluma::Solida;
        for (int j = 1; j <= p.Pasos; ++j) {
            carta.FijarFecha(p.Inicio + (j - 1) * p.Paso);
            double latitud = 0, distancia = 0;
            const double L = Posicion(carta, codigo, latitud, distancia);
            const double r = exterior * distancia / D;
            const TPunto P = PuntoPolar(cx, cy, 180.0 + L - rotacion, r);
            if (j == 1) l.MoveTo(P.x, P.y);
            else l.LineTo(P.x, P.y);
        }
    }
}

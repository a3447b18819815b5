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
#include "foundations/calendario.h"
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

namespace {

// Radial grid every 5 degrees (every n-th kept), stronger every 30; a dashed
// radius in each chart point's colour at its longitude; the outer circle.
void DibujarRejillaRadial(Lienzo& l, int cx, int cy, int interior, int exterior, double rotacion, int cadaRadial,
                          std::span<const TPuntoFigura> puntos) {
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
}

bool SoloCifras(const std::string& t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// The innermost date label also says the month and year it stands for, so
// that every ring can be dated: on a scale of days "2" reads "2 Ene 2000"
// (the 1st of a month too: "Feb" or "00" read "1 Feb 2000", "1 Ene 2000");
// on a scale of months "Feb" reads "Feb 2027"; a year's last two digits read
// as the whole year.
std::string EtiquetaConFecha(const std::string& texto, double dia, double dias) {
    std::int32_t ano, mes, d, h, m, s;
    NumeroDiaAFecha(dia + 1.0 / (3.0 * 86400.0), ano, mes, d, h, m, s);
    const std::string anoTexto = std::to_string(ano);
    if (dias < 65) return std::to_string(d) + " " + AbreviaturasMesesCalendario[mes] + " " + anoTexto;
    if (SoloCifras(texto)) return texto.size() <= 2 ? anoTexto : texto;
    return texto + " " + anoTexto;
}

// The date labels of the axis, each on its circle at the vertical axis
// through the centre (above and below) and, every second one, at the
// horizontal axis (left and right). A label stands beside the axis line,
// not on it, on a white patch a little larger than the text that breaks its
// circle and the grid lines under it: the axis runs clear past every label.
// Where two circles lie closer than a label's height, the label of the
// lesser mark (a Sunday beside the 1st of a month) is left out; its circle
// stays. The labels of the band's edge circles stand just inside the band,
// and one too wide for the band is not written across it.
void RotularFechas(Lienzo& l, int cx, int cy, int interior, int exterior, double ejeInicio, double ejeFin,
                   int etiquetas, double tamano) {
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(static_cast<int>(EscalarAPixeles(tamano)));
    l.Font.Color = ColorDeDispositivo(0);
    l.Font.Negrita = false;
    l.Fondo = ModoFondo::Transparente;
    l.Brush.Color = ColorDeDispositivo(0xFFFFFF);
    l.Brush.Estilo = EstiloBrocha::Solida;
    const int margen = std::max(1, DecimasMmAPixeles(4));
    const int junto = 2 * margen + AnchosFigura.Grueso;  // from the axis line to the patch
    const double dias = ejeFin - ejeInicio;

    struct Rotulo {
        std::string texto;
        int d = 0, w = 0, h = 0, tipo = 0;
        int dv = 0;         // distance from the centre at the vertical axis
        double radio = 0;   // the circle's radius as the axis gives it
    };
    std::vector<Rotulo> rotulos;
    for (int k = 1; k <= etiquetas; ++k) {
        const TEtiquetaFecha& e = EtiquetasFecha->Etiquetas[k - 1];
        Rotulo r{e.Texto, Redondo(e.Posicion), 0, 0, e.Tipo, 0, e.Posicion};
        r.w = l.TextWidth(r.texto);
        r.h = l.TextHeight(r.texto);
        // The labels of the two edge circles stay inside the band.
        r.dv = std::max(std::min(r.d, exterior - (r.h + 1) / 2 - margen), interior + (r.h + 1) / 2 + margen);
        if (!rotulos.empty() && std::abs(r.dv - rotulos.back().dv) < (r.h + rotulos.back().h) / 2 + 2 * margen) {
            if (r.tipo > rotulos.back().tipo) rotulos.back() = r;
            continue;
        }
        rotulos.push_back(r);
    }
    if (!rotulos.empty() && exterior != interior) {
        Rotulo& r = rotulos.front();
        r.texto = EtiquetaConFecha(r.texto, ejeInicio + (r.radio - interior) * dias / (exterior - interior), dias);
        r.w = l.TextWidth(r.texto);
    }

    auto escribir = [&](int x, int y, const Rotulo& r) {
        l.FillRect({x - margen, y - margen, x + r.w + margen, y + r.h + margen});
        l.TextOut(x, y, r.texto);
    };
    int finLado = -1 << 30;  // right end of the last label at the horizontal axis, from the centre
    for (std::size_t k = 0; k < rotulos.size(); ++k) {
        const Rotulo& r = rotulos[k];
        escribir(cx + junto, cy + r.dv - r.h / 2, r);
        escribir(cx + junto, cy - r.dv - r.h / 2, r);
        const int dh = std::max(std::min(r.d, exterior - (r.w + 1) / 2 - margen), interior + (r.w + 1) / 2 + margen);
        if (k % 2 == 0 && dh + (r.w + 1) / 2 + margen <= exterior && dh - r.w / 2 - margen > finLado + margen) {
            escribir(cx + dh - (r.w + 1) / 2, cy - junto - r.h, r);
            escribir(cx - dh - r.w / 2, cy - junto - r.h, r);
            finLado = dh + (r.w + 1) / 2 + margen;
        }
    }
}

// The tracks of the codes of a radial ephemeris: longitudes computed once
// per code (repetition 0), each repetition of the sub-harmonic turned by
// 360/N, the joining rules for jumps and retrograde stretches, and the glyph
// medallions.
class TrazosEfemerides {
public:
    TrazosEfemerides(Lienzo& l, int cx, int cy, int interior, int exterior, double rotacion,
                     const TPeriodoEfemerides& p, double longitud, double latitud)
        : l_(l), cx_(cx), cy_(cy), interior_(interior), exterior_(exterior), rotacion_(rotacion), p_(p),
          N_(Redondo(Subarmonico)), h_(ArmonicoActual), resultante_(p.Modo == 'a'),
          soloRetro_(BuscarParametro("solo retro")), sinMedallas_(BuscarParametro("nomedallas")),
          anchoTrazo_(DecimasMmAPixeles(2.54)), lambdas_(kMaxPasos + 2, 0.0), amplitudes_(kMaxPasos + 2, 0.0) {
        carta_.FijarLugar(0.0, latitud, longitud);
        // "/" alone stands for the whole point-selection list: one "/" per entry,
        // each drawn as the entry with its index (at most one marker flag per code).
        codigos_ = p.Codigos;
        if (!resultante_ && codigos_ == "/")
            codigos_.assign(static_cast<std::size_t>(std::clamp(NumPuntosSeleccion, 0, kMaxCodigosRadial)), '/');
        largo_ = static_cast<int>(codigos_.size());
        marcas_.assign(largo_, false);
        l_.Font.Nombre = FuenteSimbolosActual();
        l_.Font.FijarSize(static_cast<int>(EscalarAPixeles(8)));
        radioMedalla_ = Redondo(0.6133 * l_.TextHeight("M"));
    }

    void Dibujar() {
        for (int k = 1; k <= largo_; ++k) {
            Avanzar(Redondo((k - 0.5) * 100.0 / largo_));
            std::string codigo(1, codigos_[k - 1]);
            if (codigo == "/")
                codigo = k <= NumPuntosSeleccion && k <= MaxPuntosSeleccion ? ListaSeleccionPuntos[k] : "";
            // An entry with no code has no track.
            if (!codigo.empty()) TrazarCodigo(k, codigo);
        }
    }

private:
    // Longitude of code k at step j (date t) into lambdas_; false where the
    // code gives no position, which ends its track.
    bool Longitud(int k, const std::string& codigo, int j, double t) {
        if (resultante_) {
            if (k > 1) return j <= pasosPrimerCodigo_;  // later codes reuse the first code's longitudes
            carta_.FijarFecha(t);
            double amplitud = 0, fase = 0, pesos = 0;
            carta_.CalcularArmonicoConjunto(OpcionesCarta, codigos_, amplitud, fase, pesos, false, h_ * Subarmonico);
            lambdas_[j] = NormalizarGrados(h_ * (h_ != 0 ? fase / h_ : fase));
            amplitudes_[j] = amplitud;
            pasosPrimerCodigo_ = j;
            return true;
        }
        carta_.FijarFecha(t);
        if (codigos_[k - 1] == '/') {
            // An entry of the selection list: its position as the chart gives it.
            double latitudEntrada = 0, distancia = 0;
            const double lon = Posicion(carta_, codigo, latitudEntrada, distancia);
            if (!std::isfinite(lon)) return false;
            lambdas_[j] = NormalizarGrados(h_ * lon);
            return true;
        }
        std::vector<double> longitudes, distancias;
        std::string salida;
        if (carta_.PosicionesDeCodigos(OpcionesCarta, codigo, longitudes, distancias, salida) < 1 ||
            longitudes.empty())
            return false;
        lambdas_[j] = NormalizarGrados(h_ * longitudes[0]);
        return true;
    }

    void TrazarCodigo(int k, const std::string& codigo) {
        const TColor F = ColorDeSimbolo("t", codigo);
        const TColor Fd = ColorDeDispositivo(F);
        int pasosValidos = 0;
        for (int i = 0; i < N_; ++i) {
            std::fill(marcas_.begin(), marcas_.end(), false);
            bool anteriorDibujado = false;
            TPunto primero{};
            for (int j = 1; j <= p_.Pasos; ++j) {
                const double t = p_.Inicio + (j - 1) * p_.Paso;
                if (i == 0) {
                    if (!Longitud(k, codigo, j, t)) break;
                    pasosValidos = j;
                } else if (j > pasosValidos) {
                    break;
                }
                const double a = NormalizarGrados(i * 360.0 / N_ + lambdas_[j]);
                const TPunto P = PuntoPolar(cx_, cy_, 180.0 - rotacion_ + a, Radio(p_, interior_, exterior_, t));
                if (j == 1) primero = PuntoPolar(cx_, cy_, 180.0 - rotacion_ + a, interior_);
                if (resultante_) DiscoLleno(l_, P, Redondo(20 * amplitudes_[j]), F, F, 1);
                Unir(j, P, F, Fd, anteriorDibujado);
                if (MarcaDeCodigo(j, p_.Cuenta, k, largo_, marcas_)) Medalla(i, codigo, primero, P, F, Fd);
            }
        }
    }

    // Joining: the first step, or one after a step not drawn, moves the pen;
    // under "solo retro" only retrograde steps are drawn; a jump of more
    // than 10 degrees is drawn thin and ends in a dot.
    void Unir(int j, TPunto P, TColor F, TColor Fd, bool& anteriorDibujado) {
        l_.Pen.Color = Fd;
        l_.Pen.Estilo = EstiloPluma::Solida;
        if (j == 1 || !anteriorDibujado) {
            l_.MoveTo(P.x, P.y);
            anteriorDibujado = true;
        } else if (!soloRetro_ || NormalizarGrados(lambdas_[j] - lambdas_[j - 1]) > 180.0) {
            if (DistanciaAngular(lambdas_[j], lambdas_[j - 1]) > 10.0) {
                l_.Pen.Ancho = 1;
                l_.LineTo(P.x, P.y);
                DiscoLleno(l_, P, DecimasMmAPixeles(4), F, F, 1);
            } else {
                l_.Pen.Ancho = anchoTrazo_;
                l_.LineTo(P.x, P.y);
            }
        } else {
            anteriorDibujado = false;
        }
    }

    // The code's glyph: in repetition 0 on a ringed white disc at the
    // track's start (unless "nomedallas"), in the others on a white disc at P.
    void Medalla(int i, const std::string& codigo, TPunto primero, TPunto P, TColor F, TColor Fd) {
        int sa = 0, sh = 0;
        if (i == 0) {
            if (!sinMedallas_) {
                DiscoLleno(l_, primero, radioMedalla_, 0xFFFFFF, 0, 2);
                DibujarGlifos(codigo, primero.x, primero.y, -1, F, sa, sh, l_);
            }
        } else {
            DiscoLleno(l_, P, radioMedalla_, 0xFFFFFF, 0xFFFFFF, 1);
            DibujarGlifos(codigo, P.x, P.y, -1, F, sa, sh, l_);
        }
        l_.Pen.Color = Fd;
        l_.MoveTo(P.x, P.y);
    }

    Lienzo& l_;
    const int cx_, cy_, interior_, exterior_;
    const double rotacion_;
    const TPeriodoEfemerides& p_;
    const int N_;
    const double h_;
    const bool resultante_, soloRetro_, sinMedallas_;
    const int anchoTrazo_;
    TCarta carta_;
    std::string codigos_;
    int largo_ = 0;
    int radioMedalla_ = 1;
    std::vector<double> lambdas_, amplitudes_;
    int pasosPrimerCodigo_ = 0;
    std::vector<bool> marcas_;
};

}  // namespace

void DibujarEfemeridesRadial(int cx, int cy, int interior, double longitud, double latitud, Lienzo& l,
                             std::span<const TPuntoFigura> puntos, const std::string& periodo, double diaCarta,
                             double rotacion, int exterior) {
    int cadaRadial = LeerParametroEntero("radiales=", 1);
    if (cadaRadial < 1) cadaRadial = 1;  // no line kept every 0 or -n lines: keep them all
    const double rotular = LeerParametroReal("rotular=", 9.0);

    const TPeriodoEfemerides p = LeerPeriodoEfemerides(periodo, diaCarta);
    FijarEdad(p, diaCarta, interior, exterior);
    DibujarRejillaRadial(l, cx, cy, interior, exterior, rotacion, cadaRadial, puntos);

    // Date axis (in years of the chart's age with the years switch) and its labels.
    double ejeInicio = p.Inicio, ejeFin = p.Fin, ejePaso = p.Paso;
    if (ModoRango) {
        ejeInicio = diaCarta + (p.Inicio - diaCarta) * 365.2422;
        ejeFin = diaCarta + (p.Fin - diaCarta) * 365.2422;
        ejePaso = p.Paso * 365.2422;
    }
    const int etiquetas =
        DibujarGraficoEfemerides(l, true, cx, cy, interior, exterior, ejeInicio, ejeFin, ejePaso, p.Cuenta);
    RotularFechas(l, cx, cy, interior, exterior, ejeInicio, ejeFin, etiquetas, rotular);

    SesionEfemerides sesion;
    TrazosEfemerides trazos(l, cx, cy, interior, exterior, rotacion, p, longitud, latitud);
    trazos.Dibujar();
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

#include "sky/seriepluton.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "astronomy/carta.h"
#include "astronomy/cuerpos.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/opcionescarta.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "sky/letralegible.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double KmPorUA = 149597870.7;
int R(double x) { return static_cast<int>(Round(x)); }

std::string Formato(const char* f, double x) {
    char b[96];
    std::snprintf(b, sizeof b, f, x);
    return b;
}

void Extremos(const std::vector<double>& v, int s, int e, double& minimo, double& maximo) {
    minimo = 1e34;
    maximo = -1e34;
    for (int i = s; i <= e; ++i) {
        minimo = std::min(minimo, v[i]);
        maximo = std::max(maximo, v[i]);
    }
}

// v linearly between samples k and k + 1 at time t (the value of k when
// the two times coincide).
double Interpolar(const std::vector<double>& T, const std::vector<double>& v, int k, double t) {
    const double dt = T[k + 1] - T[k];
    if (dt == 0) return v[k];
    return v[k] + (v[k + 1] - v[k]) * (t - T[k]) / dt;
}

// Neptune's distance (million km) once the time is moved six times by the
// share of Neptune's period that separates its longitude from Pluto's.
double RefinarConNeptuno(TEfemerides& e, double t, double longitudPluton) {
    const double periodo = PeriodoDeCuerpo("n");
    double distancia = 0;
    for (int k = 0; k < 6; ++k) {
        e.FijarFecha(t);
        TPosicion p;
        e.PosicionConCodigo(OpcionesCarta, "n", p);
        distancia = p.Distancia;
        double d = Normalizar360(p.Longitud - longitudPluton);
        if (d > 180) d -= 360;
        t -= periodo * d / 360;
    }
    return distancia * 1e-6;
}

// What every curve of one figure shares: the plot area (left, top, width,
// height), the text height t of the key rows and the time range.
struct TFiguraPluton {
    Lienzo& L;
    int X0, Y0, Alto, Ancho;
    double TMin, TMax;
    const TSeriePluton& Serie;
    TEfemerides& Efemerides;
    int t = 1;
    int Xp = 0, Yp = 0, Wp = 1, Hp = 1;
};

void FuenteFigura(Lienzo& l, int puntos, TColor color) {
    l.Font.Nombre = "Courier New";
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
    l.Font.FijarSize(PuntosLegibles(l, static_cast<int>(EscalarAPixeles(puntos))));
    l.Font.Color = ColorLegibleSobre(color);
    l.Fondo = ModoFondo::Transparente;
}

// The first of the texts (fullest first) that fits the width in the 9-point
// face, else in the 7-point face (left set on the canvas); with none fitting,
// the last cut at the width. The choice is made as on the 1000-pixel page:
// in a larger page's own hinted letters the title ran wider than its scale
// and took its short form at 1200 pixels.
std::string TextoQueCabe(Lienzo& l, TColor color, const std::vector<std::string>& textos, int ancho) {
    const int anchoMil = PixelesEnPaginaDeMil(ancho);
    int puntosElegidos = 0;
    const std::string* elegido = nullptr;
    {
        ComoPaginaDeMil mil;
        for (int puntos : {9, 7}) {
            FuenteFigura(l, puntos, color);
            for (const std::string& t : textos)
                if (!elegido && l.TextWidth(t) <= anchoMil) elegido = &t;
            if (elegido) {
                puntosElegidos = puntos;
                break;
            }
        }
    }
    if (elegido) {
        FuenteFigura(l, puntosElegidos, color);
        return *elegido;
    }
    FuenteFigura(l, 7, color);
    std::string t = textos.empty() ? std::string() : textos.back();
    while (!t.empty() && l.TextWidth(t) > ancho) t.pop_back();
    return t;
}

// Layout: a title row, five key rows over the plot; under it the date axis
// and room for the annotations of the distance minima. Left of the plot the
// words that say where each curve's minimum and maximum lie.
void MedirFiguraPluton(TFiguraPluton& f) {
    Lienzo& l = f.L;
    FuenteFigura(l, 9, ColorDeDispositivo(0));
    f.t = std::max(1, l.TextHeight("M"));
    const int margen = l.TextWidth("máx."_cp) + f.t / 2;
    f.Xp = f.X0 + margen;
    f.Wp = std::max(1, f.Ancho - margen);
    f.Yp = f.Y0 + 6 * f.t;
    f.Hp = std::max(1, f.Alto - 12 * f.t);
}

int XDeTiempo(const TFiguraPluton& f, double T) {
    const double dt = f.TMax - f.TMin;
    return dt > 0 ? f.Xp + R((T - f.TMin) * f.Wp / dt) : f.Xp + f.Wp / 2;
}

// Years between date ticks: about ten ticks over the span.
int PasoAnios(double anios) {
    for (int paso : {1, 2, 5, 10, 20, 25, 50, 100, 200, 500, 1000})
        if (anios / paso <= 12) return paso;
    return 1000 * std::max(1, static_cast<int>(anios / 12000) + 1);
}

// The title, the plot frame with the words of its value axis, and the date axis.
void DibujarMarcoPluton(TFiguraPluton& f) {
    Lienzo& l = f.L;
    const TColor negro = ColorDeDispositivo(0), gris = ColorDeDispositivo(ColorHsb(0, 0, 0.6));
    FuenteFigura(l, 9, negro);
    const int t = f.t;
    l.TextOut(f.X0, f.Y0,
              TextoQueCabe(l, negro,
                           {"Serie de Plutón (pluton.txe) contra el tiempo: cada curva entre su mínimo (abajo) "
                            "y su máximo (arriba), valores en la clave"_cp,
                            "Serie de Plutón contra el tiempo: cada curva de su mínimo a su máximo"_cp,
                            "Serie de Plutón: cada curva a su escala"_cp},
                           f.Ancho));
    FuenteFigura(l, 9, negro);
    l.Pen.Ancho = 1;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Color = gris;
    l.Brush.Estilo = EstiloBrocha::Clara;
    l.Rectangle(f.Xp, f.Yp, f.Xp + f.Wp + 1, f.Yp + f.Hp + 1);
    l.TextOut(f.Xp - t / 2 - l.TextWidth("máx."_cp), f.Yp, "máx."_cp);
    l.TextOut(f.Xp - t / 2 - l.TextWidth("mín."_cp), f.Yp + f.Hp - t, "mín."_cp);
    if (!(f.TMax > f.TMin)) return;
    // Ticks on 1 January of every few years, labelled under the frame.
    std::int32_t a0 = 0, a1 = 0, m = 0, d = 0, h = 0, mi = 0, se = 0;
    NumeroDiaAFecha(f.TMin, a0, m, d, h, mi, se);
    NumeroDiaAFecha(f.TMax, a1, m, d, h, mi, se);
    const int paso = PasoAnios(a1 - a0 + 1.0);
    const int base = f.Yp + f.Hp;
    l.Pen.Color = negro;
    const std::string nombre = "fecha (año)"_cp;
    const int xNombre = f.Xp + f.Wp - l.TextWidth(nombre);
    int finRotulo = std::numeric_limits<int>::min();
    for (long long anio = (a0 / paso) * paso; anio <= a1; anio += paso) {
        const double dia = FechaANumeroDia(static_cast<std::int32_t>(anio), 1, 1, 0, 0, 0);
        if (dia < f.TMin || dia > f.TMax) continue;
        const int x = XDeTiempo(f, dia);
        l.MoveTo(x, base);
        l.LineTo(x, base - t / 2);
        const std::string n = std::to_string(anio);
        const int xt = x - l.TextWidth(n) / 2;
        if (xt > finRotulo + t / 2 && xt + l.TextWidth(n) < xNombre - t && xt >= f.X0) {
            l.TextOut(xt, base + t / 4, n);
            finRotulo = xt + l.TextWidth(n);
        }
    }
    l.TextOut(xNombre, base + t / 4, nombre);
}

// One key row above the plot (row 1 lowest), after a stroke in the curve's
// colour when `trazo`. A row wider than the box takes the smaller face, and
// what still does not fit is cut at the box.
void EscribirFilaClave(TFiguraPluton& f, int fila, TColor color, const std::vector<std::string>& textos, bool trazo) {
    Lienzo& l = f.L;
    const int t = f.t;
    const int yFila = f.Yp - fila * t;
    if (trazo) {
        l.Pen.Ancho = DecimasMmAPixeles(3);
        l.Pen.Color = color;
        l.MoveTo(f.X0, yFila + t / 2);
        l.LineTo(f.X0 + 2 * t, yFila + t / 2);
    }
    const int xTexto = f.X0 + 2 * t + t / 2, libre = f.X0 + f.Ancho - xTexto;
    const std::string linea = TextoQueCabe(l, color, textos, libre);
    l.TextOut(xTexto, yFila + (t - l.TextHeight("M")) / 2, linea);
}

void DibujarSerieAjuste(TFiguraPluton& f, const std::vector<double>& v, int s, int e, double vMin, double vMax,
                        double tono, const std::string& etiqueta, int fila, const std::string& descripcion,
                        const std::string& anadido) {
    Lienzo& l = f.L;
    const TColor color = ColorDeDispositivo(ColorHsb(std::fabs(tono), 1, 1));
    l.Pen.Ancho = DecimasMmAPixeles(3);
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Color = color;
    l.Brush.Color = ColorDeFondo(RGB(255, 255, 255));
    l.Brush.Estilo = EstiloBrocha::Solida;
    FuenteFigura(l, 9, color);
    const int t = f.t;
    const int yp = f.Yp, hp = f.Hp;

    // The key row: a stroke in the curve's colour, the label, what the curve
    // is with its unit, its range and what the caller adds (the fit's coefficients).
    // The description's part after a ";" may go where the row would not fit.
    const std::string rango = ":  mín"_cp + Formato(" %.6f", vMin) + "  máx"_cp + Formato(" %.6f", vMax);
    const std::string corta = descripcion.substr(0, descripcion.find(';'));
    const std::vector<std::string> linea = {CortarTexto(etiqueta + "  " + descripcion + rango, 196) + anadido,
                                            CortarTexto(etiqueta + "  " + corta + rango, 196) + anadido};
    EscribirFilaClave(f, fila, color, linea, true);

    FuenteFigura(l, 7, color);
    // A single time or a constant series has no scale: it is drawn at the
    // middle of the width or the height.
    const double dv = vMax - vMin;
    auto yDe = [&](double x) { return dv > 0 ? yp + hp - R((x - vMin) * hp / dv) : yp + hp / 2; };
    std::vector<TPunto> curva;
    for (int i = s; i <= e; ++i) curva.push_back({XDeTiempo(f, f.Serie.T[i]), yDe(v[i])});
    if (!curva.empty()) l.Polyline(curva);

    if (tono >= 0) return;
    const auto& T = f.Serie.T;
    const auto& lon = f.Serie.Lon;
    for (int i = s + 1; i <= e - 1; ++i) {
        if (!(v[i - 1] >= v[i] && v[i] <= v[i + 1])) continue;
        double u = 0, tm = T[i], vm = v[i];
        double lonMin = lon[i];
        if (VerticeParabola(T[i - 1], T[i], T[i + 1], v[i - 1], v[i], v[i + 1], u, tm, vm)) {
            const double m = (lon[i + 1] - lon[i - 1]) / 2, lp = (lon[i + 1] + lon[i - 1] - 2 * lon[i]) / 2;
            lonMin = lon[i] + u * (lp * u + m);
        }
        std::int32_t a = 0, me = 0, di = 0, h = 0, mi = 0, se = 0;
        NumeroDiaAFecha(tm, a, me, di, h, mi, se);
        // Each line names its value: a narrow box drops the key's explanation of them.
        const std::string textos[4] = {
            "mín. "_cp + std::to_string(di) + "-" + std::to_string(me) + "-" + std::to_string(a),
            "Sol: " + Formato("%.4f", vm * KmPorUA * 1e-6) + " Mkm",
            "Neptuno: " + Formato("%.4f", RefinarConNeptuno(f.Efemerides, tm, lonMin)) + " Mkm",
            "long.: " + Formato("%.4f", lonMin) + "°"_cp,
        };
        const int px = XDeTiempo(f, T[i]), py = yDe(v[i]);
        // Under the point; a minimum on the frame's foot writes under the date labels.
        const int alto = l.TextHeight("M");
        int y = py + alto / 2;
        if (y + 4 * alto > yp + hp) y = std::max(y, yp + hp + t + t / 2);
        for (int k = 0; k < 4; ++k) l.TextOut(px - l.TextWidth(textos[k]) / 2, y + k * alto, textos[k]);
    }
}

// The fit's coefficients, each after a blank so that a long or negative one
// never runs into the one before it.
std::string TextoCoeficientes(const TVectorNormal& coef, int grado) {
    const int ultimo = grado + 2;
    std::string t = "ajuste de grado " + std::to_string(grado) + " y un término periódico:"_cp +
                    Formato(" %14.07f", static_cast<double>(coef[0]));
    t += Formato(" %14.09f", static_cast<double>(coef[1]));
    for (int k = 2; k <= ultimo; ++k)
        t += Formato(k <= grado ? " %14.09f" : " %08.03f", static_cast<double>(coef[k]));
    return t;
}

}  // namespace

TSeriePluton LeerSeriePluton(std::string_view texto) {
    TSeriePluton s;
    auto anadir = [&](double t, double lon, double lat, double r) {
        s.T.push_back(t);
        s.Lon.push_back(lon);
        s.Lat.push_back(lat);
        s.Dist.push_back(r);
        TVector3 v;
        EsfericasACartesianas(v, lon, lat, r);
        s.X.push_back(v.x);
        s.Y.push_back(v.y);
        s.Z.push_back(v.z);
    };
    anadir(0, 0, 0, 0);  // entry 0, unused
    for (const std::string& linea : DividirLineas(texto)) {
        if (s.n >= MaxMuestrasPluton) break;
        if (linea.size() < 78 || linea[5] != '-' || linea[9] != '-' || linea[19] != '*') continue;
        if (NumeroMes(linea.substr(6, 3)) == 0) continue;
        const std::string fecha = NormalizarTextoFecha(linea.substr(0, 12), "ingles,d");
        double zona = 0;
        const double t = TextosAFecha(fecha, "0:00", "0:00", std::numeric_limits<double>::quiet_NaN(), zona);
        bool ok1 = false, ok2 = false, ok3 = false;
        const double lon = TextoAReal(Recortar(linea.substr(47, 8)), 0.0, ok1);
        const double lat = TextoAReal(Recortar(linea.substr(56, 8)), 0.0, ok2);
        const double r = TextoAReal(Recortar(linea.substr(65, 13)), 0.0, ok3);
        if (std::isnan(t) || !ok1 || !ok2 || !ok3) continue;
        anadir(t, lon, lat, r);
        ++s.n;
    }
    return s;
}

bool VerticeParabola(double tPrevio, double t, double tSiguiente, double vPrevio, double v, double vSiguiente,
                     double& u, double& tVertice, double& vVertice) {
    const double paso = t - tPrevio;
    if (std::fabs(paso - (tSiguiente - t)) > 1.0) return false;
    const double m = (vSiguiente - vPrevio) / 2, l = (vSiguiente + vPrevio - 2 * v) / 2;
    if (l == 0) return false;
    u = -m / (2 * l);
    tVertice = t + paso * u;
    vVertice = v + u * (l * u + m);
    return true;
}

TOrbitaPluton BuscarPeriodoOrbita(const TSeriePluton& serie, const std::vector<double>& v) {
    TOrbitaPluton o;
    const int n = serie.n;
    // The scan reads samples i - 2: with fewer than three there is no orbit.
    if (n < 3) return o;
    std::vector<double> d(n + 1);
    for (int i = 1; i <= n; ++i) {
        const double dx = serie.X[i] - serie.X[n], dy = serie.Y[i] - serie.Y[n], dz = serie.Z[i] - serie.Z[n];
        d[i] = dx * dx + dy * dy + dz * dz;
    }
    int s = 1;
    double mejor = 998001.0;
    double anterior = 0;
    for (int i = 1; i <= n; ++i) {
        const double avance = Normalizar360(serie.Lon[i] - serie.Lon[1]);
        if (i > 1 && avance < anterior) break;
        anterior = avance;
        if (i > 2 && d[i] >= d[i - 1] && d[i - 1] < d[i - 2] && d[i - 1] < mejor) {
            mejor = d[i - 1];
            s = i - 1;
        }
    }
    double tMin = serie.T[s];
    if (s > 1 && s < n) {
        double u = 0, tv = 0, dv = 0;
        if (VerticeParabola(serie.T[s - 1], serie.T[s], serie.T[s + 1], d[s - 1], d[s], d[s + 1], u, tv, dv))
            tMin = tv;
    }
    o.Periodo = serie.T[n] - tMin;
    int e = n - 1;
    if (tMin < serie.T[s] && s > 1) {
        --s;
        --e;
    }
    o.Inicio = s;
    o.Fin = e;
    // The sample pair around one period after the start: normally e, e + 1.
    const double objetivo = serie.T[s] + o.Periodo;
    int k = std::clamp(e, 1, n - 1);
    while (k > 1 && serie.T[k] > objetivo) --k;
    while (k < n - 1 && serie.T[k + 1] < objetivo) ++k;
    o.Deriva = Interpolar(serie.T, v, k, objetivo) - v[s];
    o.Valida = o.Periodo > 0;
    return o;
}

TFourierPluton AjustarSerieFourier(const TSeriePluton& serie, std::vector<double>& v, char codigo) {
    TFourierPluton r;
    r.Orbita = BuscarPeriodoOrbita(serie, v);
    if (!r.Orbita.Valida) return r;
    const TOrbitaPluton& o = r.Orbita;
    const int n = serie.n, s = o.Inicio;
    const auto& T = serie.T;

    const std::string nombre = std::string("pluton") + codigo + ".fco";
    EscritorTexto fco(CarpetaTrabajo() / nombre);
    char cab[96];
    std::snprintf(cab, sizeof cab, "%4d%12.2f%12.2f%12.6f", s, T[s], o.Periodo, o.Deriva);
    fco.EscribirLinea(cab);

    const int M = std::max(n, 660);
    std::vector<double> w(M + 1);
    int k = s;
    for (int j = 1; j <= M; ++j) {
        const double t = T[s] + (j - 0.5) * o.Periodo / M;
        while (k > 1 && T[k] > t) --k;
        while (T[k + 1] < t && k < n - 1) ++k;
        w[j] = Interpolar(T, v, k, t);
    }
    r.Amplitud.assign(TerminosFourierPluton, 0.0);
    r.Fase.assign(TerminosFourierPluton, 0.0);
    for (int a = 0; a < TerminosFourierPluton; ++a) {
        double C = 0, S = 0;
        for (int j = 1; j <= M; ++j) {
            const double u = (j - 0.5) / M, theta = 2 * kPi * u;
            const double x = w[j] - u * o.Deriva;
            C += std::cos(a * theta) * x;
            S += std::sin(a * theta) * x;
        }
        C /= M;
        S /= M;
        r.Amplitud[a] = std::sqrt(C * C + S * S) * (a > 0 ? 2 : 1);
        r.Fase[a] = RadianesAGrados(ArcoTangenteCompleta(S, C));
        if (r.Amplitud[a] >= AmplitudMinimaPluton) {
            char l[96];
            std::snprintf(l, sizeof l, "%3d%16.8f%12.6f", a, r.Amplitud[a], r.Fase[a]);
            fco.EscribirLinea(l);
        }
    }
    if (!fco.Cerrar()) throw std::runtime_error("No se pudo escribir \"" + nombre + "\".");

    for (int i = s; i <= o.Fin; ++i) {
        const double u = (T[i] - T[s]) / o.Periodo, theta = 2 * kPi * u;
        double suma = u * o.Deriva;
        for (int a = 0; a < TerminosFourierPluton; ++a)
            if (r.Amplitud[a] >= AmplitudMinimaPluton)
                suma += r.Amplitud[a] * std::cos(a * theta - GradosARadianes(r.Fase[a]));
        v[i] -= suma;
    }
    return r;
}

int QuitarAjustePolinomico(const std::vector<double>& T, std::vector<double>& v, int s, int e, int grado,
                           TVectorNormal& coef) {
    // x^0 .. x^m and two periodic terms: m + 3 unknowns, at most the 17 the solver holds.
    const int m = std::clamp(grado, 0, kTerminosBase - 3);
    TMatrizNormal M{};
    TVectorNormal Rv{};
    LimpiarEcuacionesNormales(M, Rv);
    TerminosBase[m + 1] = {'c', 1.0, static_cast<long double>(PeriodoAjustePluton), 0.0L};
    TerminosBase[m + 2] = {'s', 1.0, static_cast<long double>(PeriodoAjustePluton), 0.0L};
    const int ultimo = m + 2;
    for (int i = s; i <= e; ++i) SumarPuntoBase(M, Rv, ultimo, T[i] / 36525.0L, v[i]);
    coef.fill(0.0L);
    ResolverEcuacionesNormales(M, Rv, ultimo, coef);
    for (int i = s; i <= e; ++i) {
        long double y = 0;
        const long double x = T[i] / 36525.0L;
        for (int k = 0; k <= ultimo; ++k) y += coef[k] * EvaluarFuncionBase(k, x);
        v[i] -= static_cast<double>(y);
    }
    return m;
}

void DibujarSeriePluton(TSeriePluton serie, int x0, int y0, TDispositivo& d, int alto, int ancho) {
    if (!d.Lienzo) return;
    ConservarDispositivo vigente(d);
    TCarta propia;
    TEfemerides& efem = EfemeridesTransitos ? *EfemeridesTransitos : propia;
    const int n = serie.n;
    double tMin = 0, tMax = 0;
    Extremos(serie.T, 1, n, tMin, tMax);
    TFiguraPluton f{*d.Lienzo, x0, y0, alto, ancho, tMin, tMax, serie, efem};
    MedirFiguraPluton(f);
    DibujarMarcoPluton(f);
    int s = 1, e = n;

    auto plot = [&](const std::vector<double>& v, double tono, const std::string& etiqueta, int fila,
                    const std::string& descripcion, const std::string& anadido = {}) {
        double a = 0, b = 0;
        Extremos(v, s, e, a, b);
        DibujarSerieAjuste(f, v, s, e, a, b, tono, etiqueta, fila, descripcion, anadido);
    };
    plot(serie.Dist, -250, "R", 3, "distancia al Sol (UA); en sus mínimos: fecha, distancias al Sol y a Neptuno (Mkm: millones de km), longitud (°)"_cp);

    double a = 0;
    for (int i = 2; i <= n; ++i) {
        if (a + serie.Lon[i] < serie.Lon[i - 1]) a += 360;
        serie.Lon[i] += a;
    }
    plot(serie.Lon, 20, "Z", 4, "longitud eclíptica, vueltas sumadas (°)"_cp);

    const long long h = Round(ArmonicoActual);
    const char codigo = h >= 1 && h <= 6 ? "xyhzbr"[h - 1] : ' ';
    const int grado = static_cast<int>(std::clamp<long long>(Round(Subarmonico), -1000, 1000));
    // The fit's residual keys row 5; its coefficients, too long to share that
    // row, take row 1 (free in every fit), the degree first so that it is never cut.
    auto ajuste = [&](std::vector<double>& v, double tono, const char* etiqueta, const std::string& descripcion) {
        TVectorNormal coef{};
        const int usado = QuitarAjustePolinomico(serie.T, v, s, e, grado, coef);
        plot(v, tono, etiqueta, 5, descripcion);
        EscribirFilaClave(f, 1, ColorDeDispositivo(ColorHsb(tono, 1, 1)),
                          {std::string(etiqueta) + "  " + TextoCoeficientes(coef, usado)}, false);
    };
    switch (codigo) {
    case 'x':
    case 'y':
    case 'h': {
        std::vector<double>& v = codigo == 'x' ? serie.X : codigo == 'y' ? serie.Y : serie.Z;
        const std::string etiqueta = codigo == 'x' ? "X" : codigo == 'y' ? "Y" : "H";
        const std::string eje(1, codigo == 'h' ? 'z' : codigo);
        plot(v, 100, etiqueta, 2, "coordenada " + eje + " (UA)");
        const TFourierPluton r = AjustarSerieFourier(serie, v, codigo);
        // The part before ";" is what a narrow box shows, at the key's full letter size.
        const std::string residuo =
            "residuo de " + eje + " sin su ciclo orbital (UA); el ciclo: la serie de Fourier de una órbita"_cp;
        if (!r.Orbita.Valida) {
            plot(v, 160, etiqueta, 1, residuo, "  sin análisis de Fourier: hacen falta tres muestras o más"_cp);
            break;
        }
        s = r.Orbita.Inicio;
        e = r.Orbita.Fin;
        plot(v, 160, etiqueta, 1, residuo);
        break;
    }
    case 'z': ajuste(serie.Lon, 20, "z", "longitud menos el ajuste (°)"_cp); break;
    case 'r': ajuste(serie.Dist, 300, "r", "distancia menos el ajuste (UA)"); break;
    default:
        plot(serie.Lat, 120, "B", 2, "latitud eclíptica (°)"_cp);
        ajuste(serie.Lat, 180, "b", "latitud menos el ajuste (°)"_cp);
        break;
    }
}

void AjustarSeriePluton(const std::string& /*texto*/, int x0, int y0, TDispositivo& d, int alto, int ancho) {
    std::string contenido;
    if (!LeerArchivo(CarpetaTrabajo() / "pluton.txe", contenido))
        throw std::runtime_error("No se puede leer el archivo \"pluton.txe\" de la carpeta de trabajo.");
    DibujarSeriePluton(LeerSeriePluton(contenido), x0, y0, d, alto, ancho);
}

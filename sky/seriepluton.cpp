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
#include "foundations/opcionescarta.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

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

// What every curve of one figure shares.
struct TFiguraPluton {
    Lienzo& L;
    int X0, Y0, Alto, Ancho;
    double TMin, TMax;
    const TSeriePluton& Serie;
    TEfemerides& Efemerides;
};

void DibujarSerieAjuste(TFiguraPluton& f, const std::vector<double>& v, int s, int e, double vMin, double vMax,
                        double tono, const std::string& etiqueta, int fila, const std::string& anadido) {
    Lienzo& l = f.L;
    const TColor color = ColorDeDispositivo(ColorHsb(std::fabs(tono), 1, 1));
    l.Pen.Ancho = DecimasMmAPixeles(3);
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Color = color;
    l.Brush.Color = ColorDeFondo(RGB(255, 255, 255));
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Font.Nombre = "Courier New";
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
    l.Font.FijarSize(static_cast<int>(EscalarAPixeles(9)));
    l.Font.Color = color;
    l.Fondo = ModoFondo::Transparente;
    const int t = l.TextHeight("M");
    const int yp = f.Y0 + 5 * t;
    const int hp = f.Alto - 9 * t;

    // The range, followed on the same line by what the caller adds (the fit's coefficients).
    const std::string linea =
        CortarTexto(etiqueta + Formato(" %12.6f", vMin) + Formato(" %12.6f", vMax), 196) + anadido;
    l.TextOut(f.X0, yp - fila * l.TextHeight(linea), linea);

    l.Font.FijarSize(static_cast<int>(EscalarAPixeles(7)));
    // A single time or a constant series has no scale: it is drawn at the
    // middle of the width or the height.
    const double dt = f.TMax - f.TMin, dv = vMax - vMin;
    auto xDe = [&](double T) { return dt > 0 ? f.X0 + R((T - f.TMin) * f.Ancho / dt) : f.X0 + f.Ancho / 2; };
    auto yDe = [&](double x) { return dv > 0 ? yp + hp - R((x - vMin) * hp / dv) : yp + hp / 2; };
    std::vector<TPunto> curva;
    for (int i = s; i <= e; ++i) curva.push_back({xDe(f.Serie.T[i]), yDe(v[i])});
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
        const std::string textos[4] = {
            std::to_string(di) + "-" + std::to_string(me) + "-" + std::to_string(a),
            Formato("%12.4f", vm * KmPorUA * 1e-6),
            Formato("%12.4f", RefinarConNeptuno(f.Efemerides, tm, lonMin)),
            Formato("%12.4f", lonMin),
        };
        const int px = xDe(T[i]), py = yDe(v[i]);
        for (int k = 0; k < 4; ++k) {
            const int alto = l.TextHeight(textos[k]);
            l.TextOut(px - l.TextWidth(textos[k]) / 2, py + (k + 1) * alto - alto / 2, textos[k]);
        }
    }
}

std::string TextoCoeficientes(const TVectorNormal& coef, int grado) {
    const int ultimo = grado + 2;
    std::string t = Formato("%14.07f", static_cast<double>(coef[0]));
    t += Formato("%14.09f", static_cast<double>(coef[1]));
    for (int k = 2; k <= ultimo; ++k)
        t += Formato(k <= grado ? "%14.09f" : "%08.03f", static_cast<double>(coef[k]));
    return t + " grado " + std::to_string(grado);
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
    int s = 1, e = n;

    auto plot = [&](const std::vector<double>& v, double tono, const std::string& etiqueta, int fila,
                    const std::string& anadido = {}) {
        double a = 0, b = 0;
        Extremos(v, s, e, a, b);
        DibujarSerieAjuste(f, v, s, e, a, b, tono, etiqueta, fila, anadido);
    };
    plot(serie.Dist, -250, "R", 3);

    double a = 0;
    for (int i = 2; i <= n; ++i) {
        if (a + serie.Lon[i] < serie.Lon[i - 1]) a += 360;
        serie.Lon[i] += a;
    }
    plot(serie.Lon, 20, "Z", 4);

    const long long h = Round(ArmonicoActual);
    const char codigo = h >= 1 && h <= 6 ? "xyhzbr"[h - 1] : ' ';
    const int grado = static_cast<int>(std::clamp<long long>(Round(Subarmonico), -1000, 1000));
    auto ajuste = [&](std::vector<double>& v, double tono, const char* etiqueta) {
        TVectorNormal coef{};
        const int usado = QuitarAjustePolinomico(serie.T, v, s, e, grado, coef);
        plot(v, tono, etiqueta, 5, TextoCoeficientes(coef, usado));
    };
    switch (codigo) {
    case 'x':
    case 'y':
    case 'h': {
        std::vector<double>& v = codigo == 'x' ? serie.X : codigo == 'y' ? serie.Y : serie.Z;
        const std::string etiqueta = codigo == 'x' ? "X" : codigo == 'y' ? "Y" : "H";
        plot(v, 100, etiqueta, 2);
        const TFourierPluton r = AjustarSerieFourier(serie, v, codigo);
        if (!r.Orbita.Valida) {
            plot(v, 160, etiqueta, 1, "  sin análisis de Fourier: hacen falta tres muestras o más"_cp);
            break;
        }
        s = r.Orbita.Inicio;
        e = r.Orbita.Fin;
        plot(v, 160, etiqueta, 1);
        break;
    }
    case 'z': ajuste(serie.Lon, 20, "z"); break;
    case 'r': ajuste(serie.Dist, 300, "r"); break;
    default:
        plot(serie.Lat, 120, "B", 2);
        ajuste(serie.Lat, 180, "b");
        break;
    }
}

void AjustarSeriePluton(const std::string& /*texto*/, int x0, int y0, TDispositivo& d, int alto, int ancho) {
    std::string contenido;
    if (!LeerArchivo(CarpetaTrabajo() / "pluton.txe", contenido))
        throw std::runtime_error("No se puede leer el archivo \"pluton.txe\" de la carpeta de trabajo.");
    DibujarSeriePluton(LeerSeriePluton(contenido), x0, y0, d, alto, ancho);
}

/*
 * Reads minute records of a magnetic component, averages them over quarter-degree bins of one
 * body's position and draws samples, curve and scales as thin triangles. CalcularFourierMagnetico
 * reads the settings, switches the global chart options for the run and passes one accumulator
 * along: the reading fills its bins, spikes, last time and largest radius, and the drawing steps
 * add to the same patch text. The smoothed means returned by the curve step feed the Fourier
 * coefficients, while the listing also shows the raw bins. Reading must come first, since the
 * later drawings take their height and extent from it.
 */
#include "scenes3d/models/fouriermagnetico.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "astronomy/carta.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "foundations/vistas.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "scenes3d/patches/generadores.h"

namespace {

constexpr double Rad = M_PI / 180.0;

// Whole number in columns [desde, desde + largo) (1-based), or the default.
int Campo(std::string_view l, int desde, int largo, int defecto, bool* ok = nullptr) {
    // The line must reach at least column `desde`, or substr throws; the caller's check for 100
    // characters guarantees it. Fields are six wide at most, so stoi cannot overflow.
    std::string s(l.substr(desde - 1, largo));
    const auto a = s.find_first_not_of(' ');
    if (ok) *ok = false;
    if (a == std::string::npos) return defecto;
    const auto b = s.find_last_not_of(' ');
    s = s.substr(a, b - a + 1);
    std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i >= s.size()) return defecto;
    // A blank or sign inside the field refuses it whole: "1 2" gives the default and leaves ok
    // false, which tells a refused field from one that really holds the default.
    for (std::size_t j = i; j < s.size(); ++j)
        if (s[j] < '0' || s[j] > '9') return defecto;
    if (ok) *ok = true;
    return std::stoi(s);
}

// Collects the patch text. Each spike is a triangle at height z, its base a quarter degree wide at
// radius r1 and its tip at r2, with the same colour on front and back.
struct TPuas {
    std::string Texto;
    void Pua(double r1, double r2, double q, double z, double valor, double sat, double tono) {
        std::array<std::uint8_t, 4> c{};
        HsbACuaternaRgb(c, tono, sat, valor);
        char b[32];
        std::snprintf(b, sizeof b, "%4d%4d%4d%4d\r\n", c[0], c[1], c[2], 0);
        // The empty line is the patch's name line; the two colour lines and three corners must
        // follow in this order.
        Texto += "\r\n";
        Texto += b;
        Texto += b;
        auto v = [&](double r, double a) {
            Texto += FormatearReal("12.4", r * std::cos(a * Rad)) + " " + FormatearReal("12.4", r * std::sin(a * Rad)) +
                     " " + FormatearReal("12.4", z) + "\r\n";
        };
        v(r1, q - 0.125);
        v(r2, q);
        v(r1, q + 0.125);
    }
};

// Quarter-degree bin: 123.6 degrees gives 494.4, so bin 494. The negated test also sends a NaN to
// bin 0, and angles of a full turn or more wrap.
int Indice(double angulo) {
    double x = std::trunc(4 * angulo);
    if (!(x >= 0)) return 0;
    while (x >= BinsMagneticos) x -= BinsMagneticos;
    return int(x);
}

// The start or end of the "fechas=" window: time and date texts.
double Momento(const std::string& hora, const std::string& fecha) {
    std::int32_t a, m, d, h, mi, s;
    // An unreadable date gives day number 0, whereas an unreadable time only falls back to
    // midnight of the date.
    if (!LeerFecha(fecha, a, m, d)) return 0;
    if (!LeerHora(hora, h, mi, s)) h = mi = s = 0;
    return FechaANumeroDia(a, m, d, h, mi, s);
}

}  // namespace

// Lowest and highest accepted reading, then the amplitude from which the listing stars a
// coefficient. For 'F' a reading of 35900 is dropped and a coefficient of 0.15 is starred.
TRangoComponente RangoDeComponente(char letra) {
    switch (letra) {
        case 'D': return {0, 1200, 0.1};
        case 'F': return {36000, 37000, 0.15};
        case 'H': return {35000, 37000, 0.1};
        case 'Z': return {7000, 8000, 0.1};
        default: return {-90000, 90000, 0.1};
    }
}

// Decodes one fixed-column record of ten consecutive minutes. A wrong length or component letter
// returns false before `l` is touched; a bad single value only clears its Valido flag.
bool LeerLineaMinutos(std::string_view linea, char componente, TLineaMinutos& l) {
    if (linea.size() != 100 || linea[18] != componente) return false;
    // The field holds thousandths of a degree counted from the pole: 40000 gives latitude 50.
    l.Latitud = 90 - Campo(linea, 1, 6, 0) / 1000.0;
    l.Longitud = Campo(linea, 7, 6, 0) / 1000.0;
    l.Anio = AnoDeDosCifras(Campo(linea, 13, 2, 91));
    l.Mes = Campo(linea, 15, 2, 1);
    l.Dia = Campo(linea, 17, 2, 1);
    l.Hora = Campo(linea, 20, 2, 0);
    l.Minuto = Campo(linea, 26, 2, 0);
    const TRangoComponente r = RangoDeComponente(componente);
    for (int k = 0; k < 10; ++k) {
        const std::string_view c = linea.substr(34 + 6 * k, 6);
        bool ok = false;
        const int v = Campo(linea, 35 + 6 * k, 6, 0, &ok);
        l.Valores[k] = v;
        // ok is needed because a refused field reads as 0, which lies within the range of 'D' and
        // of the default.
        l.Valido[k] = ok && c != " 99999" && v >= r.Bajo && v <= r.Alto;
    }
    return true;
}

// The result has at least two characters, so par[0] and par[1] can be read freely: "" gives "ee",
// "l" gives "el", "glx" gives "gl".
std::string ParDeCuerpos(const std::string& texto) {
    if (texto.empty()) return "ee";
    if (texto.size() == 1) return "e" + texto;
    return texto.substr(0, 2);
}

namespace {

// The settings of one run, read from the option text.
struct TAjustesMagneticos {
    double Inicio = 0, Fin = 0;
    double R0 = 100, R2 = 2, R3 = 2;  // circle radius, spike length, scale tick
    double Sa = 0, Sb = 1;            // value -> (value + a) * b
    char Letra = 'D';
    bool Derivada = false, Valorabs = false;
    double Softfire = 1, Softconst = 1;
    bool HaySoft = false, Crossfire = false, Peine = true;
    int Paso = 1;  // one spike in `Paso` positive samples
};

TAjustesMagneticos LeerAjustesMagneticos(double edad) {
    TAjustesMagneticos a;
    bool ok = false;
    const std::string fechas = LeerParametroTexto("fechas=", "", ok);
    std::vector<std::string> f;
    {
        // The window is written as time\date\time\date up to the first space, for example
        // 0:00\1/3/1991\12:00\5/3/1991. Missing or empty parts take their defaults one by one.
        std::string campo = fechas.substr(0, fechas.find(' '));
        PartirPorCaracter(campo, '\\', f);
    }
    auto campoF = [&](std::size_t i, const char* d) { return i < f.size() && !f[i].empty() ? f[i] : std::string(d); };
    a.Inicio = Momento(campoF(0, "0:00"), campoF(1, "1/1/1990"));
    a.Fin = Momento(campoF(2, "0:00"), campoF(3, "1/1/2090"));
    a.R0 = LeerParametroReal("r0=", 100), a.R2 = LeerParametroReal("r2=", 2), a.R3 = LeerParametroReal("r3=", 2);
    a.Sa = LeerParametroReal("a=", 0), a.Sb = LeerParametroReal("b=", 1);
    const std::string campoTexto = LeerParametroTexto("campo=", "D");
    a.Letra = campoTexto.empty() || campoTexto[0] == ' ' ? 'D' : campoTexto[0];
    a.Derivada = BuscarParametro("derivada"), a.Valorabs = BuscarParametro("valorabs");
    bool suave = false;
    a.Softfire = LeerParametroReal("softfire=", 1, suave);
    a.HaySoft = BuscarParametro("softfire=");
    a.Softconst = LeerParametroReal("softconst=", 1);
    // "softfire=" wins when both are given, so at most one synthetic signal replaces the readings.
    a.Crossfire = BuscarParametro("crossfire") && !a.HaySoft;
    // Peine keeps one sample per record. The derivative turns it off because it needs successive
    // minutes to subtract.
    a.Peine = !BuscarParametro("nopeine") && !a.Derivada;
    // With Peine off there are up to ten times more samples, so the spikes are thinned further: an
    // `edad` of 3 gives 3 with it and 15 without. The minimum of 1 keeps the modulo in LeerMinutos
    // defined.
    a.Paso = std::max(1, int(std::lrint(a.Peine ? edad : edad + 12)));
    return a;
}

// What the reading gathers: value sums and counts per bin, the sample
// spikes, the last time read and the largest radius reached.
struct TAcumuladoMagnetico {
    // The two extra slots are never filled by the reading; the smoothing uses them in its copy of
    // the counts to close the circle.
    std::vector<double> Suma = std::vector<double>(BinsMagneticos + 2, 0.0);
    std::vector<double> Cuenta = std::vector<double>(BinsMagneticos + 2, 0.0);
    TPuas Puas;
    double UltimoT = 0, RMax = 0;
};

// Reads the months 1990-1992 of the working folder: every valid minute in
// the window is binned at the second body's position, and the positive ones
// become spikes (every `Paso`-th, the hue the first body's position).
TAcumuladoMagnetico LeerMinutos(const std::string& prefijo, const std::string& par, const TAjustesMagneticos& a,
                                TEfemerides& carta) {
    TAcumuladoMagnetico r;
    r.Puas.Texto = "999999\r\n";
    long long positivos = 0;
    bool previo = false;
    double vPrev = 0, tPrev = 0, p2Prev = 0;
    auto posicion = [&](char c) {
        TPosicion p;
        carta.PosicionPorCodigo(OpcionesCarta, std::string(1, c), p);
        return p.Longitud;
    };
    for (int y = 90; y <= 92; ++y)
        for (int m = 1; m <= 12; ++m) {
            MostrarProgreso("Calculando Efemérides para el "_cp + std::to_string(y) + "-" + std::to_string(m));
            char nombre[32];
            std::snprintf(nombre, sizeof nombre, "%s%02d%02d.one", prefijo.c_str(), y, m);
            std::string contenido;
            // A month without a file is passed over, so any part of the three years may be
            // present. The previous sample survives from file to file, which lets a derivative
            // cross a month's end.
            if (!LeerArchivo(CarpetaTrabajo() / nombre, contenido)) continue;
            std::size_t i = 0;
            while (i < contenido.size()) {
                std::size_t j = contenido.find('\n', i);
                if (j == std::string::npos) j = contenido.size();
                std::string_view linea(contenido.data() + i, j - i);
                i = j + 1;
                // Without the carriage return a CRLF line has the 100 characters that
                // LeerLineaMinutos demands.
                if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
                TLineaMinutos l;
                if (!LeerLineaMinutos(linea, a.Letra, l)) continue;
                if (l.Hora == 0 && l.Minuto < 2) AvanzarProgreso(int(l.Dia * 100 / 30.43));
                const double d0 = FechaANumeroDia(l.Anio, l.Mes, l.Dia, l.Hora, 0, 0);
                // The ten samples sit at the middles of their minutes, from +0.5 to +9.5. A record
                // whose last one precedes the window is skipped before any position is computed.
                if (d0 + (l.Minuto + 9.5) / 1440 < a.Inicio) continue;
                // Leaving the file here relies on its records being in time order.
                if (d0 + (l.Minuto + 0.5) / 1440 > a.Fin) break;
                carta.FijarFecha(d0 + (l.Minuto + 0.5) / 1440);
                carta.FijarLatitud(l.Latitud);
                carta.FijarLongitud(l.Longitud);
                carta.FijarHusoHorario(0);
                for (int k = 1; k <= 10; ++k) {
                    if (!l.Valido[k - 1]) continue;
                    const double t = d0 + (l.Minuto + k - 0.5) / 1440;
                    if (t < a.Inicio || t > a.Fin) continue;
                    carta.FijarFecha(t);
                    const double p1 = posicion(par[0]), p2 = posicion(par[1]);
                    double v = l.Valores[k - 1], q = p2;
                    if (a.Derivada) {
                        // The first sample, or one more than 1/144 day (10 minutes) after the
                        // previous, only starts a new difference and adds nothing to the bins.
                        if (!previo || t - tPrev > 1.0 / 144) {
                            previo = true;
                            vPrev = l.Valores[k - 1], tPrev = t, p2Prev = p2;
                            continue;
                        }
                        // Times are in days, so a change of 1 within one minute gives 1440.
                        v = (l.Valores[k - 1] - vPrev) / (t - tPrev);
                        // Places the slope halfway between both positions, taking the earlier one
                        // as ahead: from 1 to 359 the difference is 2, half of it added to 359
                        // gives 360, normalised to 0. A position moving the other way would land
                        // on the opposite side.
                        q = Normalizar360(Normalizar360(p2Prev - p2) / 2 + p2);
                        if (a.Valorabs) v = std::fabs(v);
                    }
                    v = (v + a.Sa) * a.Sb;
                    // Both synthetic signals overwrite the reading after offset and factor, so
                    // those have no effect here; the records still decide which minutes count.
                    if (a.Crossfire) {
                        if (p1 > 5 && p1 < 355) v = 0;
                        else {
                            // Folds the angle around 0 so that the bell is symmetric: 358 becomes
                            // -2 and gets the same value as 2. Beyond 5 degrees the signal is 0.
                            const double x = p1 > 180 ? p1 - 360 : p1;
                            v = std::exp(-x * x) * 1440 / 14.187952861;
                        }
                    } else if (a.HaySoft) {
                        v = std::cos(a.Softfire * p1 * Rad) + a.Softconst;
                    }
                    const int b = Indice(q);
                    // The bins take the full value; the cap below affects only the drawing and
                    // RMax.
                    r.Suma[b] += v;
                    r.Cuenta[b] += 1;
                    double valor = 1.0, sat = a.Derivada ? 0.3333 : 1.0;
                    // With R0 = 100 a value of 180 is drawn as 150, and the darker colour marks it
                    // as cut.
                    if (v > 1.5 * a.R0) {
                        v = 1.5 * a.R0;
                        valor = 0.7;
                    }
                    if (v > 0) {
                        ++positivos;
                        // Every Paso-th positive sample is drawn, and the quotient keeps the text
                        // below 150000 sample spikes. The tip lies v outside the circle, the
                        // height is the time and the hue the first body's position.
                        if (positivos % a.Paso == 0 && positivos / a.Paso < 150000)
                            r.Puas.Pua(v + a.R0 - a.R2, v + a.R0, q, t, valor, sat, p1);
                    }
                    // Keeps the raw reading, not v, which by now may be scaled, replaced or
                    // capped.
                    vPrev = l.Valores[k - 1], tPrev = t, p2Prev = p2;
                    previo = true;
                    r.UltimoT = t;
                    r.RMax = std::max(r.RMax, std::fabs(a.R0 + v));
                    if (a.Peine) break;
                }
            }
        }
    OcultarProgreso();
    return r;
}

// Fitting and drawing of the curve: the bin means scaled to the circle
// (bins above 1.5 times the mean size do not set the scale), drawn three
// times above the last sample, each with the degree ring under it and two
// more passes of the three-bin smoothing after it. The means left are the
// twice-smoothed curve of the third pass.
std::vector<double> DibujarCurvasSuavizadas(TAcumuladoMagnetico& r, const TAjustesMagneticos& a) {
    std::vector<double> cuenta = r.Cuenta;
    std::vector<double> media(BinsMagneticos + 2, 0.0);
    for (int j = 0; j < BinsMagneticos; ++j) media[j] = cuenta[j] != 0 ? r.Suma[j] / cuenta[j] : 0.0;
    double promedio = 0;
    for (int j = 0; j < BinsMagneticos; ++j) promedio += std::fabs(media[j]);
    promedio /= BinsMagneticos;
    double escala = 0;
    // Outliers are left out of the scale: with a mean size of 10, a bin of 40 is ignored and the
    // largest one up to 15 sets it. The scale stays fixed while smoothing, so the three curves can
    // be compared.
    for (int j = 0; j < BinsMagneticos; ++j)
        if (std::fabs(media[j]) <= 1.5 * promedio) escala = std::max(escala, std::fabs(media[j]));
    // The floor avoids dividing by zero when no bin holds anything.
    if (escala <= 0.0001) escala = 0.0001;
    // Each pass replaces a mean by that of three neighbouring bins weighted by their counts: means
    // 3, 6, 9 with counts 2, 1, 1 give 21 / 4 = 5.25. Empty bins are thus filled from their
    // neighbours.
    auto suavizar = [&] {
        // The circle wraps: the neighbours past the last bin are the first two.
        media[BinsMagneticos] = media[0], cuenta[BinsMagneticos] = cuenta[0];
        media[BinsMagneticos + 1] = media[1], cuenta[BinsMagneticos + 1] = cuenta[1];
        // Results go to copies so that every bin reads its neighbours' old values.
        std::vector<double> nm = media, nc = cuenta;
        for (int j = 1; j <= BinsMagneticos; ++j) {
            const double n = cuenta[j - 1] + cuenta[j] + cuenta[j + 1];
            nm[j] = n != 0 ? (cuenta[j - 1] * media[j - 1] + cuenta[j] * media[j] + cuenta[j + 1] * media[j + 1]) / n
                           : 0.0;
            nc[j] = n;
        }
        // The loop runs over 1 to BinsMagneticos, so bin 0 is computed in the slot past the end
        // and copied back.
        nm[0] = nm[BinsMagneticos], nc[0] = nc[BinsMagneticos];
        media = nm, cuenta = nc;
    };
    for (int c = 1; c <= 3; ++c) {
        for (int e = 0; e < 360; ++e) {
            // Ticks reach out 3 * R3 every 30 degrees, R3 every 10 and nothing elsewhere: with the
            // defaults, radii 106, 102 and 100, all starting at 98.
            const double L = e % 30 == 0 ? 3 * a.R3 : e % 10 == 0 ? a.R3 : 0;
            r.Puas.Pua(a.R0 - a.R3, a.R0 + L, e, r.UltimoT, 1, e % 10 == 0 ? 1.0 : 0.5, 180);
        }
        for (int j = 0; j < BinsMagneticos; ++j) {
            // The bin that sets the scale touches the ring's inner edge, R0 - R3. Outliers stop at
            // 2.5 * R0, and a negative mean has a negative radius, so it appears on the opposite
            // side.
            const double R = std::min((a.R0 - a.R3) * media[j] / escala, 2.5 * a.R0);
            r.Puas.Pua(R - a.R3, R, j / 4.0, r.UltimoT + c, 1, 1, c * 80 - 60);
        }
        // The curves are drawn after 0, 2 and 4 passes, and the returned means have had 6.
        suavizar();
        suavizar();
    }
    return media;
}

// The radial scale along 0 and 270 degrees, and with "valorabs" the marks
// at the top of the circle.
void DibujarEscalas(TAcumuladoMagnetico& r, const TAjustesMagneticos& a) {
    // With RMax = 150 and R3 = 2 the scale runs from step -75 to 75, through the centre, one tick
    // per R3.
    const int e = int(std::lrint(r.RMax / a.R3));
    for (int k = -e; k <= e; ++k) {
        r.Puas.Pua((k - 0.5) * a.R3, (k + 0.5) * a.R3, 0, r.UltimoT, 1, 0.5, 180);
        r.Puas.Pua((k - 0.5) * a.R3, (k + 0.5) * a.R3, 270, r.UltimoT, 1, 0.5, 180);
    }
    if (a.Valorabs)
        for (int k = 75; k <= 105; ++k) {
            r.Puas.Pua(r.RMax, r.RMax + a.R3, k + 0.25, r.UltimoT, 1, 0.5, 180);
            r.Puas.Pua(r.RMax, r.RMax + a.R3, k - 0.25, r.UltimoT, 1, 0.5, 180);
        }
}

struct TCoeficientesFourier {
    std::array<double, 481> Amplitud{}, Fase{};  // fase in degrees
};

// Projects the curve on cosines and sines taken at the bin centres. Index 0 is the mean and the
// others are doubled to give true amplitudes; harmonic 480 has a period of 0.75 degrees, three
// bins.
TCoeficientesFourier CoeficientesDeCurva(const std::vector<double>& media) {
    TCoeficientesFourier f;
    for (int i = 0; i <= 480; ++i) {
        double C = 0, S = 0;
        for (int j = 0; j < BinsMagneticos; ++j) {
            const double a = (j + 0.5) * 2 * M_PI * i / BinsMagneticos;
            C += media[j] * std::cos(a);
            S += media[j] * std::sin(a);
        }
        f.Amplitud[i] = std::sqrt(C * C + S * S) / BinsMagneticos * (i > 0 ? 2 : 1);
        f.Fase[i] = ArcoTangenteCompleta(S, C) / Rad;
    }
    return f;
}

// "banner.txt": the coefficients, those from the component's mark starred,
// then the raw sum, count and mean of every bin.
std::string ListadoFourier(const TCoeficientesFourier& f, const TAcumuladoMagnetico& r, const TAjustesMagneticos& a,
                           const std::string& pares) {
    std::string etiqueta(1, a.Letra);
    // The order matters for nesting: a derivative of 'H' with absolute values is labelled
    // "abs[dH]".
    if (a.Derivada) etiqueta = "d" + etiqueta;
    if (a.Valorabs) etiqueta = "abs[" + etiqueta + "]";
    if (a.Crossfire || a.HaySoft) etiqueta += "e->";
    const TRangoComponente rango = RangoDeComponente(a.Letra);
    std::string s = "*\r\n*Coeficientes de Fourier " + etiqueta + pares + "\r\n*\r\n";
    for (int i = 0; i <= 480; ++i) {
        char b[80];
        std::snprintf(b, sizeof b, "%c%4d%12.5f%8.2f\r\n", f.Amplitud[i] >= rango.Marca ? '*' : ' ', i,
                      f.Amplitud[i], f.Fase[i]);
        s += b;
    }
    s += "\r\n";
    for (int j = 0; j < BinsMagneticos; ++j) {
        char b[80];
        // These are the unsmoothed means, whereas the coefficients above come from the smoothed
        // curve.
        const double mb = r.Cuenta[j] != 0 ? r.Suma[j] / r.Cuenta[j] : 0.0;
        std::snprintf(b, sizeof b, "%8.2f%11.1f%7.0f%11.5f\r\n", j / 4.0, r.Suma[j], r.Cuenta[j], mb);
        s += b;
    }
    return s;
}

// The first hundred coefficients as computer-algebra text, "ban....mws" in
// the "mag" folder of the fixed folder's stand-in.
void EscribirTextoAlgebra(const TCoeficientesFourier& f, const TAjustesMagneticos& a, const std::string& par,
                          const std::string& pares) {
    std::string nombre = "ban";
    if (a.HaySoft) {
        char b[16];
        std::snprintf(b, sizeof b, "%03ld", std::lrint(a.Softfire));
        nombre += b + pares;
    } else if (a.Crossfire) nombre += "XXX" + pares;
    else nombre += std::string(a.Valorabs ? "a" : "s") + (a.Derivada ? "d" : "v") + a.Letra + par;
    // The base name is held to eight characters: "softfire=12" with pair "gl" gives "ban012gl" and
    // a plain run on 'D' gives "bansvDgl". Longer pairs are cut.
    if (nombre.size() > 8) nombre.resize(8);
    std::string mws = "\r\n";
    // Stopping at 99 keeps the names at one letter and two digits, such as l07 for the second body
    // "l".
    for (int i = 0; i <= 99; ++i) {
        char b[96];
        std::snprintf(b, sizeof b, "%c%02d:=%12.9f*exp(I*Pi*%9.4f/180):\r\n", par[1], i, f.Amplitud[i], f.Fase[i]);
        mws += b;
    }
    const auto carpeta = CarpetaFija("c:\\zezuruv2") / "mag";
    std::error_code ec;
    // The error code is ignored because a folder that could not be made shows up as a failed write
    // below.
    std::filesystem::create_directories(carpeta, ec);
    const std::string seguro = NombreSeguro(nombre + ".mws");
    if (seguro.empty() || !EscribirArchivoSeguro(carpeta / seguro, mws))
        throw std::runtime_error("No se puede escribir " + nombre + ".mws en " + carpeta.string());
}

}  // namespace

void CalcularFourierMagnetico(const std::string& prefijo, const std::string& paresDados, double edad) {
    const std::string par = ParDeCuerpos(paresDados);
    // `par` holds the two codes used for the positions; `pares` keeps the given text for labels
    // and file names, completed only when it has fewer than two letters.
    std::string pares = paresDados.empty() ? par : paresDados;
    if (paresDados.size() == 1) pares = par;
    const TAjustesMagneticos ajustes = LeerAjustesMagneticos(edad);

    // Positions are domal and tropical for the run; the chart options come back after it.
    struct Restaurar {
        TOpcionesCarta o;
        ~Restaurar() { OpcionesCarta = o; }
    } restaurar{OpcionesCarta};
    OpcionesCarta.Modo = ModoDomal;
    OpcionesCarta.Sideral = 0;
    std::unique_ptr<TEfemerides> propia;
    TEfemerides* carta = EfemeridesProgresiones;
    if (!carta) {
        propia = std::make_unique<TEfemerides>();
        carta = propia.get();
    }

    // Everything below depends on this result: the drawings add to its patch text, so
    // "magnetic.ptc" is written only after both, and its raw bins stay unchanged for the listing.
    TAcumuladoMagnetico acumulado = LeerMinutos(prefijo, par, ajustes, *carta);
    const std::vector<double> media = DibujarCurvasSuavizadas(acumulado, ajustes);
    DibujarEscalas(acumulado, ajustes);
    EscribirTextoEscena("o", "magnetic.ptc", acumulado.Puas.Texto);

    const TCoeficientesFourier coeficientes = CoeficientesDeCurva(media);
    EscribirTextoEscena("o", "banner.txt", ListadoFourier(coeficientes, acumulado, ajustes, pares));
    EscribirTextoAlgebra(coeficientes, ajustes, par, pares);
}

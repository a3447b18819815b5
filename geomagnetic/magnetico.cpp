#include "geomagnetic/magnetico.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string_view>

#include "chartdrawing/trazos.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "geomagnetic/observatorios.h"
#include "geomagnetic/redondeo.h"
#include "geomagnetic/wdc.h"
#include "platform/archivos.h"
#include "platform/lienzo.h"
#include "platform/texto1252.h"
#include "signal/fourier1d.h"

namespace {

constexpr double kRad = std::numbers::pi / 180.0;

template <class... A>
std::string Formato(const char* f, A... v) {
    char b[256];
    std::snprintf(b, sizeof b, f, v...);
    return b;
}

bool DosDigitos(const std::string& s, std::size_t pos, int& valor) {
    if (s.size() < pos + 2 || !std::isdigit((unsigned char)s[pos]) || !std::isdigit((unsigned char)s[pos + 1]))
        return false;
    valor = (s[pos] - '0') * 10 + (s[pos + 1] - '0');
    return true;
}

std::string Ceros(std::string s) {
    std::replace(s.begin(), s.end(), ' ', '0');
    return s;
}

void Pluma(Lienzo& l, double tono, double sat, double brillo, double decimas) {
    l.Pen.Color = ColorDeDispositivo(ColorHsb(tono, sat, brillo));
    l.Pen.Ancho = DecimasMmAPixeles(decimas);
    l.Pen.Estilo = EstiloPluma::Solida;
}

TPunto Polar(int cx, int cy, double r, double grados) {
    return {Redondo(cx + r * std::cos(grados * kRad)), Redondo(cy - r * std::sin(grados * kRad))};
}

TPunto TresCuartos(TPunto extremo, int cx, int cy) {
    return {Redondo(0.75 * extremo.x + 0.25 * cx), Redondo(0.75 * extremo.y + 0.25 * cy)};
}

// The three components' curves are told apart by hue (0, 80, 160) on a colour
// device. Black and white draws every hue black: there X stays solid, Y is
// dashed and Z dash-dotted, and the dial's zero circle is a fine dotted line.
constexpr const char* kPatronComponente[3] = {"AA", "Db", "FbAb"};
constexpr const char* kPatronCero = "Ab";

void PlumaComponente(Lienzo& l, int k) { Pluma(l, 80.0 * k, 1, 1, 3); }

// A polyline in a dash pattern on a black-and-white device, solid on a colour one.
void TrazarCurva(Lienzo& l, const std::vector<TPunto>& p, std::string_view patron, double unidad) {
    if (DispositivoEnColor() || patron == "AA") {
        l.Polyline(p);
        return;
    }
    TEstadoPatron estado;
    estado.Indice = 1;  // the pattern runs on along the curve, not fitted to each short piece
    for (std::size_t i = 1; i < p.size(); ++i)
        TrazarLineaPatron(p[i - 1].x, p[i - 1].y, p[i].x, p[i].y, patron, estado, unidad, l);
}

double UnidadPatron() { return std::max(2, DecimasMmAPixeles(5)); }

// A short sample of component k's curve from (x1, y) to (x2, y), for the keys.
void MuestraComponente(Lienzo& l, int k, int x1, int x2, int y) {
    const TPluma pluma = l.Pen;
    PlumaComponente(l, k);
    l.Pen.Ancho = std::max(l.Pen.Ancho, 2);
    TrazarCurva(l, {{x1, y}, {x2, y}}, kPatronComponente[k], UnidadPatron());
    l.Pen = pluma;
}

// Ticks every `paso` degrees from 0.25 R (0.05 R on the axes) to R.
void Marcas(Lienzo& l, int cx, int cy, int R, int paso) {
    for (int a = 0; a < 360; a += paso) {
        const double r0 = (a % 90 == 0 ? 0.05 : 0.25) * R;
        const TPunto p0 = Polar(cx, cy, r0, a), p1 = Polar(cx, cy, R, a);
        l.MoveTo(p0.x, p0.y);
        l.LineTo(p1.x, p1.y);
    }
}

// A text on a backing of `fondo`: the ticks and curves under it do not strike it. Its outer blanks
// keep their room but get no backing, which would cover a frame's edge beside it.
void TextoSobreFondo(Lienzo& l, int x, int y, const std::string& t, TColor fondo) {
    const std::size_t i0 = t.find_first_not_of(' ');
    if (i0 == std::string::npos) return;
    const std::string visible = t.substr(i0, t.find_last_not_of(' ') - i0 + 1);
    const ModoFondo modo = l.Fondo;
    const TBrocha brocha = l.Brush;
    l.Fondo = ModoFondo::Opaco;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = fondo;
    l.TextOut(x + (i0 > 0 ? l.TextWidth(t.substr(0, i0)) : 0), y, visible);
    l.Fondo = modo;
    l.Brush = brocha;
}

// The four axis labels at the ticks' ends: right starting at the end, top and
// bottom centred a quarter of the way in, left ending at the end. Drawn after
// the lines, on the panel's own ground.
void EtiquetasEjes(Lienzo& l, int cx, int cy, int R, const std::array<std::string, 4>& etiquetas, TColor fondo) {
    const int m = l.TextHeight("M") / 2;
    const TPunto der = Polar(cx, cy, R, 0), arr = Polar(cx, cy, R, 90), izq = Polar(cx, cy, R, 180),
                 aba = Polar(cx, cy, R, 270);
    TextoSobreFondo(l, der.x, der.y - m, etiquetas[0], fondo);
    const TPunto a2 = TresCuartos(arr, cx, cy), a4 = TresCuartos(aba, cx, cy);
    TextoSobreFondo(l, a2.x - l.TextWidth(etiquetas[1]) / 2, a2.y - m, etiquetas[1], fondo);
    TextoSobreFondo(l, izq.x - l.TextWidth(etiquetas[2]), izq.y - m, etiquetas[2], fondo);
    TextoSobreFondo(l, a4.x - l.TextWidth(etiquetas[3]) / 2, a4.y - m, etiquetas[3], fondo);
}

TColor ColorFasor(int i) { return ColorDeDispositivo(ColorHsb(i > 0 ? 30.0 * (i - 1) : 150.0 - 30.0 * i, 1, 1)); }

// How many harmonics of each sign get a table line: all six where the lines
// (under their heading) stay clear of the horizontal axis labels at the
// centre, at least the first four as before.
int FilasFasores(int R, int d, int h) {
    int n = 6;
    while (n > 4 && R - Redondo(d * (n + 0.5)) < h) --n;
    return n;
}

// The scale of the phasors, in nT at the dial's radius: `s` asked for, grown where the longest of
// harmonics -H..H would reach past 0.7 of the radius, where the axis letters (at three quarters of
// it), the rim's labels and the corner tables would cover its end.
double EscalaFasores(const TFasores& f, int H, double s) {
    for (int i = -H; i <= H; ++i)
        if (i != 0) s = std::max(s, f.Amplitud[i + 6] / 0.7);
    return s;
}

// The phasor lines of harmonics -H..H (not 0), `s` nT at the radius R.
void LineasFasores(Lienzo& l, const TFasores& f, int H, double s, int R, int cx, int cy) {
    for (int i = -H; i <= H; ++i) {
        if (i == 0) continue;
        const double A = f.Amplitud[i + 6], F = f.Fase[i + 6];
        Pluma(l, i > 0 ? 30.0 * (i - 1) : 150.0 - 30.0 * i, 1, 1, 9);
        const double Fp = (F + 1.8e-05) * kRad;
        l.MoveTo(cx, cy);
        l.LineTo(cx + Redondo(std::cos(Fp) * R * A / s), cy - Redondo(std::sin(Fp) * R * A / s));
    }
}

// The phasors' tables in the panel's right corners, on its ground: above, a
// heading and harmonics 1, 2, ... down; below, harmonics -1, -2, ... up with
// the heading over them. Each line starts with a sample of its phasor's colour.
constexpr const char* kCabeceraFasores = " k   nT   \xB0";

void TablasFasores(Lienzo& l, const TFasores& f, int filas, int d, int xr, int R, int cy, TColor fondo) {
    const int h = l.TextHeight("M"), cw = l.TextWidth("M");
    const int derecha = xr - cw;
    const int muestra = 3 * cw / 2;
    auto linea = [&](int yc, const std::string& t, int i) {
        const int x = derecha - l.TextWidth(t);
        TextoSobreFondo(l, x, yc - h / 2, t, fondo);
        // Black and white draws every phasor black: a sample would key nothing there.
        if (i == 0 || !DispositivoEnColor()) return;
        const TPluma pluma = l.Pen;
        l.Pen.Color = ColorFasor(i);
        l.Pen.Ancho = std::max(2, DecimasMmAPixeles(9));
        l.Pen.Estilo = EstiloPluma::Solida;
        l.MoveTo(x - muestra - cw / 2, yc);
        l.LineTo(x - cw / 2, yc);
        l.Pen = pluma;
    };
    linea(cy - R + Redondo(d * 0.5), kCabeceraFasores, 0);
    linea(cy + R - Redondo(d * (filas + 0.5)), kCabeceraFasores, 0);
    for (int i = 1; i <= filas; ++i) {
        linea(cy - R + Redondo(d * (i + 0.5)), Formato("%2d %4.1f %3.0f", i, f.Amplitud[i + 6], f.Fase[i + 6]).substr(0, 16), i);
        linea(cy + R - Redondo(d * (i - 0.5)), Formato("%2d %4.1f %3.0f", -i, f.Amplitud[6 - i], f.Fase[6 - i]).substr(0, 16), -i);
    }
}

std::filesystem::path CarpetaLote() { return CarpetaTrabajo() / "magIGRF"; }

}  // namespace

TAcumulado360::TAcumulado360() : InicioPeriodo(FechaANumeroDia(1900, 1, 1, 0, 0, 0)) {}

bool EsAnnoMaximoSolar(int a) {
    static constexpr int t[] = {1893, 1894, 1906, 1907, 1917, 1918, 1927, 1928, 1936, 1937,
                                1946, 1947, 1957, 1958, 1968, 1969, 1979, 1980, 1989, 1990,
                                2000, 2001, 2013, 2014, 2024, 2025};
    return std::find(std::begin(t), std::end(t), a) != std::end(t);
}

bool EsAnnoMinimoSolar(int a) {
    static constexpr int t[] = {1889, 1890, 1901, 1902, 1913, 1914, 1923, 1924, 1933, 1934, 1943,
                                1944, 1953, 1954, 1964, 1965, 1976, 1977, 1986, 1987, 1995, 1996,
                                2008, 2009, 2019, 2020};
    return std::find(std::begin(t), std::end(t), a) != std::end(t);
}

std::string LineaLoteIgrf(int yy, int mm, double latitud, double longitud, char redireccion) {
    if (longitud > 180) longitud -= 360;
    return "geomag igrf " + std::to_string(AnoDeDosCifras(yy)) + "," + std::to_string(mm) + ",15 D K0.00 " +
           Formato("%6.2f%8.2f", latitud, longitud) + " " + std::string(1, redireccion) + ">zil.txt";
}

bool AgregarArchivo360(TAcumulado360& a, const std::string& nombre) {
    std::string contenido;
    if (!ExisteArchivo(Carpeta360, nombre) || !LeerArchivo(BuscarArchivo(Carpeta360, nombre), contenido)) return false;
    // A file without samples adds neither a month to the period nor a field-model line.
    if (!Texto360ConMuestras(contenido)) return false;
    int yy = 0, mm = 0;
    const bool conMes = DosDigitos(nombre, 3, yy) && DosDigitos(nombre, 5, mm);
    if (conMes) {
        const double ini = FechaANumeroDia(AnoDeDosCifras(yy), mm, 1, 0, 0, 0), fin = ini + 31;
        if (fin < a.InicioPeriodo || ini > a.FinPeriodo) return false;
        a.Aceptado = true;
        a.PrimerDia = std::min(a.PrimerDia, ini);
        a.UltimoDia = std::max(a.UltimoDia, fin);
        // A name without a year and month gives no field-model line.
        a.Lote += LineaLoteIgrf(yy, mm, a.Latitud, a.Longitud, a.Redireccion) + "\r\n";
        a.Redireccion = '>';
    }
    LeerTexto360(a, contenido);
    return true;
}

void LeerTexto360(TAcumulado360& a, std::string_view contenido) {
    // Counts outside 0 < c <= 1e9 and values that are not finite are skipped.
    const auto cuenta = [](double c) { return c > 0 && c <= 1e9; };
    const auto finitos = [](const double* v) {
        return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]) && std::abs(v[0]) < 1e12 &&
               std::abs(v[1]) < 1e12 && std::abs(v[2]) < 1e12;
    };
    const auto lineas = DividirLineas(contenido);
    for (int i = 0; i < 5 && i < int(lineas.size()); ++i) a.Cabecera[i] = lineas[i].substr(0, 60);
    if (lineas.size() > 5) {
        double m[3] = {}, n = 0;
        if (std::sscanf(lineas[5].c_str(), "%lf %lf %lf %lf", &m[0], &m[1], &m[2], &n) == 4 && cuenta(n) &&
            finitos(m)) {
            a.Total += (long long)n;
            for (int k = 0; k < 3; ++k) a.Suma[k] += n * m[k];
        }
    }
    for (int b = 0; b < 360 && 6 + b < int(lineas.size()); ++b) {
        double bin = 0, v[3] = {}, c = 0;
        if (std::sscanf(lineas[6 + b].c_str(), "%lf %lf %lf %lf %lf", &bin, &v[0], &v[1], &v[2], &c) != 5 ||
            !cuenta(c) || !finitos(v))
            continue;
        a.CuentaBin[b] += (long long)c;
        for (int k = 0; k < 3; ++k) a.SumaBin[b][k] += c * v[k];
    }
}

bool PromediarAcumulado360(TAcumulado360& a, std::array<double, 3>& medias) {
    if (a.Total <= 0) return false;
    for (int k = 0; k < 3; ++k) {
        medias[k] = a.Suma[k] / double(a.Total);
        a.Maximo[k] = -999999;
        a.Minimo[k] = 999999;
    }
    for (int b = 0; b < 360; ++b)
        for (int k = 0; k < 3; ++k) {
            if (a.CuentaBin[b] != 0) a.SumaBin[b][k] /= double(a.CuentaBin[b]);
            else a.SumaBin[b][k] = 0;
            if (a.CuentaBin[b] != 0) {
                a.Maximo[k] = std::max(a.Maximo[k], a.SumaBin[b][k]);
                a.Minimo[k] = std::min(a.Minimo[k], a.SumaBin[b][k]);
            }
        }
    for (int k = 0; k < 3; ++k)
        if (a.Maximo[k] < a.Minimo[k]) a.Maximo[k] = a.Minimo[k] = 0;
    return true;
}

std::string PatronMeses(const std::string& especificacion, const std::string& fechaTexto, const std::string& cuerpo,
                        char& filtro) {
    const std::string e = Recortar(especificacion);
    const std::string codigo = Recortar(e.substr(0, 3));
    std::string mes = "00", anno = "00";
    const double dia = TextosAFechaSimple(fechaTexto, "1:00", "0", 0);
    if (dia != 0) {
        const std::string f = FechaATextoDosCifras(dia);  // "dd/mm/yyyy"
        if (f.size() >= 10) {
            mes = Ceros(f.substr(3, 2));
            anno = Ceros(f.substr(8, 2));
        }
    }
    filtro = ' ';
    const std::string banderas = MayusculasSinAcentos(e.size() > 3 ? e.substr(3, 21) : std::string());
    if (banderas.find('M') != std::string::npos) anno = "??";
    if (banderas.find('A') != std::string::npos) mes = "??";
    if (banderas.find('X') != std::string::npos) anno = mes = "??", filtro = 'X';
    if (banderas.find('N') != std::string::npos) anno = mes = "??", filtro = 'N';
    return codigo + anno + mes + cuerpo + ".360";
}

TFasores FasoresHodograma(const TAcumulado360& a, int ca, int cb) {
    constexpr int n = 256;
    auto t = std::make_unique<TEspectro>();
    for (int k = 0; k < n; ++k) {
        const int b = k * 360 / n;
        (*t)[k] = {float(a.SumaBin[b][ca]), float(a.SumaBin[b][cb])};
    }
    TransformarFourier(*t, n, 1);
    TFasores f;
    for (int i = -6; i <= 6; ++i) {
        if (i == 0) continue;
        const TComplejo c = (*t)[i > 0 ? i : n + i];
        f.Amplitud[i + 6] = std::hypot(double(c.Re), double(c.Im)) / n;
        double F = std::atan2(double(c.Im), double(c.Re)) / kRad;
        f.Fase[i + 6] = F < 0 ? F + 360 : F;
    }
    return f;
}

double EscalaMagnetica(const TAcumulado360& a) {
    double M = 0;
    for (int k = 0; k < 3; ++k) M = std::max({M, std::abs(a.Minimo[k]), std::abs(a.Maximo[k])});
    return M == 0 ? 1.0 : M;  // all bins 0: curves on the middle circle, not a division by 0
}

void DibujarPolarMagnetico(Lienzo& l, const TAcumulado360& a, int izquierda, int ancho, int arriba, int alto) {
    const int cx = izquierda + ancho / 2, cy = arriba + alto / 2;
    const int R = Redondo(0.475 * std::min(ancho, alto));
    const TColor blanco = ColorDeFondo(RGB(255, 255, 255));
    Pluma(l, 0, 0, 0.75, 3);
    l.Brush.Estilo = EstiloBrocha::Clara;
    Marcas(l, cx, cy, R, 30);
    const int r = Redondo(0.625 * R);
    const bool color = DispositivoEnColor();
    if (color) {
        l.Ellipse(cx - r, cy - r, cx + r, cy + r);
    } else {
        std::vector<TPunto> circulo;
        for (int i = 0; i <= 360; ++i) circulo.push_back(Polar(cx, cy, r, i));
        const int ancho1 = l.Pen.Ancho;
        l.Pen.Ancho = 1;
        TrazarCurva(l, circulo, kPatronCero, 1);
        l.Pen.Ancho = ancho1;
    }
    const double M = EscalaMagnetica(a);
    for (int k = 0; k < 3; ++k) {
        PlumaComponente(l, k);
        std::vector<TPunto> p;
        for (int i = 0; i < 360; ++i) {
            const double f = (M + a.SumaBin[i][k]) * 0.75 / (2 * M) + 0.25;
            p.push_back(Polar(cx, cy, R * f, (i + 0.5) + 180));
        }
        TrazarCurva(l, p, kPatronComponente[k], UnidadPatron());
    }
    // The hour labels and the scale over the lines, on white: no spoke strikes them.
    Pluma(l, 0, 0, 0.75, 3);
    EtiquetasEjes(l, cx, cy, R, {"18h", "12h", " 6h", " 0h"}, blanco);
    // The scale: the zero circle is 0, the rim +M and a quarter of the radius -M.
    const std::string cero = color ? "0 nT en el círculo gris,"_cp : "0 nT en el círculo punteado,"_cp;
    const std::string borde = Formato("%.1f nT en el borde", M);
    const int h = l.TextHeight("M");
    if (l.TextWidth(cero + " " + borde) <= ancho) {
        TextoSobreFondo(l, izquierda, arriba + alto - h, cero + " " + borde, blanco);
    } else {
        // A narrow box: the sentence in two lines, not cut by the panel beside it.
        TextoSobreFondo(l, izquierda, arriba + alto - 2 * h, cero, blanco);
        TextoSobreFondo(l, izquierda, arriba + alto - h, borde, blanco);
    }
}

void DibujarHodograma(Lienzo& l, const TAcumulado360& a, int izquierda, int ancho, int arriba, int alto, int ca,
                      int cb) {
    const TColor fondo = ColorDeFondo(ColorHsb(0, 0, 0.95));  // white on black-and-white devices
    Pluma(l, 120, 1, 0.85, 3);
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = fondo;
    l.Rectangle(izquierda, arriba, izquierda + ancho, arriba + alto);
    l.Brush.Color = RGB(255, 255, 255);
    l.Brush.Estilo = EstiloBrocha::Clara;
    const int cx = izquierda + ancho / 2, cy = arriba + alto / 2;
    const int R = Redondo(0.475 * std::min(ancho, alto));
    const int h = l.TextHeight("M");
    Pluma(l, 0, 0, 0.75, 3);
    Marcas(l, cx, cy, R, 45);
    const double M = EscalaMagnetica(a);
    const TFasores fasores = FasoresHodograma(a, ca, cb);
    // The phasor tables stand in the frame's right corners, a heading and `filas` lines each, with
    // their colour samples at the left.
    // Their rows, their column and what stands clear of them are laid out by the letters of the
    // 1000-pixel page, grown: by the larger page's own hinted letters an hour's label went left of
    // its point at 1500 pixels, where that page leaves it at the point.
    const int hMil = AltoComoEnPaginaDeMil(l, "M");
    const int d = std::min((5 * hMil) / 4, Redondo(double(R) / 6));
    const int filas = FilasFasores(R, d, hMil);
    const int tablaIzq = izquierda + ancho - 3 * AnchoComoEnPaginaDeMil(l, "M") - AnchoComoEnPaginaDeMil(l, "-4 99.9 360");
    auto sobreTabla = [&](int y1, int x2, int y2) {
        if (x2 < tablaIzq) return false;
        const int arribaA = cy - R + d / 2 - hMil / 2, abajoA = cy - R + Redondo((filas + 0.5) * d) + hMil / 2;
        const int arribaB = cy + R - Redondo((filas + 0.5) * d) - hMil / 2, abajoB = cy + R - d / 2 + hMil / 2;
        return (y2 > arribaA && y1 < abajoA) || (y2 > arribaB && y1 < abajoB);
    };
    // A phasor whose end would lie under a table is shortened (the scale grows) until its end, and so
    // the whole line from the centre, stays left of the tables' column.
    double escalaFasores = EscalaFasores(fasores, 6, M / 2);
    if (tablaIzq - cx > 4)
        for (int vuelta = 0; vuelta < 3; ++vuelta)
            for (int i = -6; i <= 6; ++i) {
                if (i == 0) continue;
                const double A = fasores.Amplitud[i + 6], F = (fasores.Fase[i + 6] + 1.8e-05) * kRad;
                const int x = cx + Redondo(std::cos(F) * R * A / escalaFasores);
                const int y = cy - Redondo(std::sin(F) * R * A / escalaFasores);
                if (sobreTabla(y - 2, x + 2, y + 2))
                    escalaFasores = std::max(escalaFasores, R * A * std::cos(F) / (tablaIzq - cx - 4));
            }
    LineasFasores(l, fasores, 6, escalaFasores, R, cx, cy);
    Pluma(l, 40, 1, 1, 3);
    std::vector<TPunto> p;
    for (int j = 0; j < 360; ++j)
        p.push_back({cx + Redondo(R * a.SumaBin[j][ca] / M), cy - Redondo(R * a.SumaBin[j][cb] / M)});
    l.Polyline(p);
    // The texts over the lines, on the frame's ground: the title, the scales, the axis letters.
    const char* letras = "XYZ";
    TextoSobreFondo(l, izquierda + 2 * (h / 2), arriba + h / 2, std::string{letras[ca], letras[cb]}, fondo);
    // The curve and the phasors have scales of their own: each named, in nT at the radius; in short
    // lines, clear of the bottom axis letter.
    TextoSobreFondo(l, izquierda + 2 * (h / 2), arriba + alto - 7 * h / 2, "radio, nT:", fondo);
    TextoSobreFondo(l, izquierda + 2 * (h / 2), arriba + alto - 5 * h / 2, Formato("curva %.1f", M), fondo);
    TextoSobreFondo(l, izquierda + 2 * (h / 2), arriba + alto - 3 * h / 2, Formato("fasores %.1f", escalaFasores),
                    fondo);
    const std::string ejes = ca == 1 && cb == 0 ? "ENWS" : ca == 2 && cb == 0 ? "ANBS" : "EAWB";
    std::array<std::string, 4> et;
    for (int i = 0; i < 4; ++i) et[i] = std::string(" ") + ejes[i] + " ";
    EtiquetasEjes(l, cx, cy, R, et, fondo);
    static const char* marcas[4] = {"6h", "0h", "18h", "12h"};
    const int rm = DecimasMmAPixeles(6);
    // Hours whose points fall together share one label ("0h 12h"), not two printed over each other.
    // Whether they fall together is judged by the 1000-pixel page's letters, grown: by the larger
    // page's own hinted letters two hours shared a label on one page and not on the other.
    const int anchoHora = AnchoComoEnPaginaDeMil(l, "18h");
    std::array<std::string, 4> rotulos;
    for (int i = 0; i < 4; ++i) {
        int junto = i;
        for (int j = 0; j < i; ++j)
            if (!rotulos[j].empty() && std::abs(p[j * 90].x - p[i * 90].x) < anchoHora &&
                std::abs(p[j * 90].y - p[i * 90].y) < hMil)
                junto = j;
        rotulos[junto] += (rotulos[junto].empty() ? "" : " ") + std::string(marcas[i]);
    }
    // The hours' points, then the tables over them (a point under a table is hidden, not printed over
    // its digits), then the hours' labels.
    for (int i = 0; i < 4; ++i) {
        if (rotulos[i].empty()) continue;
        const TPunto q = p[i * 90];
        l.Pen.Color = 0;
        l.Pen.Ancho = 1;
        l.Brush.Estilo = EstiloBrocha::Solida;
        l.Brush.Color = RGB(255, 255, 255);
        l.Ellipse(q.x - rm, q.y - rm, q.x + rm, q.y + rm);
        l.Brush.Estilo = EstiloBrocha::Clara;
    }
    TablasFasores(l, fasores, filas, d, izquierda + ancho, R, cy, fondo);
    for (int i = 0; i < 4; ++i) {
        if (rotulos[i].empty()) continue;
        const TPunto q = p[i * 90];
        const int w = AnchoComoEnPaginaDeMil(l, rotulos[i]);
        // Moved left of its point, and left of the tables' column when the point lies over it; kept inside
        // the frame, on its ground, so that neither the frame's edge nor a line strikes its digits.
        const int y = std::clamp(q.y, arriba + 2, std::max(arriba + 2, arriba + alto - hMil - 2));
        int x = std::min(q.x, izquierda + ancho - w - 2);
        if (sobreTabla(y, x + w, y + hMil)) x = std::min(q.x - rm - w, tablaIzq - w);
        x = std::max(x, izquierda + 2);
        TextoSobreFondo(l, x, y, rotulos[i], fondo);
    }
}

namespace {

// The three roads; each returns the label and whether any file was added.
bool CaminoMeses(TAcumulado360& a, const std::string& esp, const std::string& fecha, const std::string& cuerpo,
                 std::string& etiqueta) {
    char filtro = ' ';
    std::string patron = PatronMeses(esp, fecha, cuerpo, filtro);
    a.Codigo = patron.substr(0, patron.size() - 4 - cuerpo.size() - 4);
    if (NombreSeguro(patron) != patron) return false;
    if (ListarArchivos(Carpeta360, patron).empty()) {
        a.Codigo = "NGK";
        patron = "NGK" + patron.substr(patron.size() - (4 + cuerpo.size() + 4));
    }
    BuscarObservatorio(a.Codigo, a.Latitud, a.Longitud);
    bool alguno = false;
    for (const auto& n : ListarArchivos(Carpeta360, patron)) {
        int yy = 0;
        if (filtro != ' ') {
            if (!DosDigitos(n, 3, yy)) continue;
            if (filtro == 'X' && !EsAnnoMaximoSolar(AnoDeDosCifras(yy))) continue;
            if (filtro == 'N' && !EsAnnoMinimoSolar(AnoDeDosCifras(yy))) continue;
        }
        alguno |= AgregarArchivo360(a, n);
    }
    if (alguno) etiqueta = patron;
    return alguno;
}

bool CaminoMinutos(TAcumulado360& a, const std::string& esp, const std::string& cuerpo, std::string& etiqueta) {
    const std::string e = Recortar(esp) + "       ";
    const std::string base = Ceros(e.substr(0, 7));
    std::string minutos = base + "m.wdc", bin = base + cuerpo + ".360";
    if (NombreSeguro(minutos) != minutos || !ExisteArchivo(CarpetaWdcMinutos, minutos)) {
        minutos = "BFE9811m.wdc";
        bin = "BFE9811" + cuerpo + ".360";
    }
    BuscarObservatorio(bin.substr(0, 3), a.Latitud, a.Longitud);
    if (!Archivo360ConMuestras(bin)) ConvertirArchivoWdc(false, 1, cuerpo, minutos, bin);
    if (!AgregarArchivo360(a, bin)) return false;
    etiqueta = esp;
    return true;
}

bool CaminoPatron(TAcumulado360& a, const std::string& esp, const std::string& cuerpo, std::string& etiqueta) {
    const std::string e = Recortar(esp);
    BuscarObservatorio(e.substr(0, 3), a.Latitud, a.Longitud);
    etiqueta = esp;
    // The record's name is only a bare pattern inside the road's folder.
    if (e.find_first_of("/\\:") != std::string::npos || e.find("..") != std::string::npos) return false;
    const bool txt = esp.find(".txt") != std::string::npos;
    const auto archivos = txt ? ListarArchivos(CarpetaWdcTxt, e)
                              : ListarArchivos(CarpetaWdcMinutos, e.substr(0, e.find('.')) + ".wdc");
    bool alguno = false;
    int i = 0;
    for (const auto& f : archivos) {
        ++i;
        if (txt) {
            ConvertirArchivoWdc(false, i, cuerpo, f, cuerpo + ".");
            if (f.size() < 7) continue;
            for (int m = 1; m <= 12; ++m)
                alguno |= AgregarArchivo360(a, f.substr(0, 3) + f.substr(5, 2) + Formato("%02d", m) + cuerpo + ".360");
        } else {
            std::string b = f.substr(0, f.find('.'));
            if (!b.empty()) b.pop_back();
            const std::string bin = b + cuerpo + ".360";
            ConvertirArchivoWdc(false, i, cuerpo, f, bin);
            alguno |= AgregarArchivo360(a, bin);
        }
    }
    return alguno;
}

void DibujarMagnetico(Lienzo& l, TAcumulado360& a, const std::array<double, 3>& medias, const std::string& etiqueta,
                      int x, int y, int ancho, int alto, int columnas) {
    l.Font.Nombre = "Courier New";
    l.Font.FijarSize(int(EscalarAPixeles(9 - columnas / 2)));
    l.Font.Color = 0;
    l.Fondo = ModoFondo::Transparente;
    const int h = l.TextHeight("M"), cw = l.TextWidth("M");
    std::string t = etiqueta.substr(0, 60);
    if (a.Aceptado) t += "  " + FechaATexto(a.PrimerDia) + "->" + FechaATexto(a.UltimoDia);
    l.TextOut(x, y, t.substr(0, 60));
    l.TextOut(x, y + h, a.Cabecera[2]);
    l.TextOut(x, y + 2 * h, a.Cabecera[3]);
    l.TextOut(x, y + 3 * h, Recortar(a.Cabecera[1]) + "   " + std::to_string(a.Total) + " Datos");
    // What the hodographs' axis letters stand for (Z is counted positive downwards).
    l.TextOut(x, y + 4 * h, "N/S: ±X  E/W: ±Y  A/B: ±Z (A abajo)"_cp);
    // At the right, under their heading, the extremes of each component's daily curve and its mean,
    // each line led by a sample of its curve on the dial: the dial's key.
    const int xd = x + ancho / 2 + h / 2, xt = xd + 5 * cw;
    l.TextOut(xt, y + h, " " + Formato("%9s %7s %9s", "mín."_cp, "máx."_cp, "media") + " nT");
    for (int k = 0; k < 3; ++k) {
        const int yk = y + (k + 2) * h;
        MuestraComponente(l, k, xd, xd + 4 * cw, yk + h / 2);
        l.TextOut(xt, yk, (std::string(1, "XYZ"[k]) + Formato("%9.1f %7.1f %9.1f", a.Minimo[k], a.Maximo[k], medias[k]))
                              .substr(0, 60));
    }
    // Two rows of two panels share the height under the text block.
    const int T = y + 5 * h, A = alto - 5 * h, w = ancho / 2 - h, p = A / 2 - h;
    if (w <= 0 || p <= 0) return;
    DibujarPolarMagnetico(l, a, x + h / 2, w, T + h / 2, p);
    DibujarHodograma(l, a, x + h / 2, w, T + A / 2 + h / 2, p, 1, 0);
    DibujarHodograma(l, a, x + ancho / 2 + h / 2, w, T + h / 2, p, 2, 0);
    DibujarHodograma(l, a, x + ancho / 2 + h / 2, w, T + A / 2 + h / 2, p, 1, 2);
}

void DibujarSinDatosMagneticos(Lienzo& l, const std::string& etiqueta, int x, int y, int ancho, int columnas) {
    l.Font.Nombre = "Courier New";
    l.Font.FijarSize(int(EscalarAPixeles(9 - columnas / 2)));
    l.Font.Color = 0;
    l.Fondo = ModoFondo::Transparente;
    const int h = l.TextHeight("M");
    const std::string lineas[2] = {"Sin datos magnéticos para "_cp + etiqueta.substr(0, 40),
                                   "(ningún día completo en los archivos de la estación)"_cp};
    for (int i = 0; i < 2; ++i) {
        std::string t = lineas[i];
        while (t.size() > 1 && l.TextWidth(t) > ancho) t.pop_back();
        l.TextOut(x, y + i * h, t);
    }
}

}  // namespace

void ProcesarMagnetico(const std::string& especificacion, const std::string& fechaTexto, const std::string& cuerpo,
                       TDispositivo& dispositivo, int x, int y, int ancho, int alto, int columnas) {
    if (BuscarParametro("NewYears")) {
        std::string c = Recortar(especificacion).substr(0, 3);
        c.resize(3, ' ');
        ConvertirArchivoWdc(true, 1, "e", c, "");
        return;
    }
    TAcumulado360 a;
    std::string etiqueta;
    bool hay;
    if (especificacion.find('?') != std::string::npos) hay = CaminoPatron(a, especificacion, cuerpo, etiqueta);
    else if (MayusculasSinAcentos(especificacion).find(".WDC") != std::string::npos)
        hay = CaminoMinutos(a, especificacion, cuerpo, etiqueta);
    else hay = CaminoMeses(a, especificacion, fechaTexto, cuerpo, etiqueta);
    std::array<double, 3> medias{};
    // A total of 0 samples leaves no mean to draw: the element says so, and
    // only the batch file is written.
    if (hay && PromediarAcumulado360(a, medias)) {
        if (dispositivo.Lienzo) DibujarMagnetico(*dispositivo.Lienzo, a, medias, etiqueta, x, y, ancho, alto, columnas);
    } else if (dispositivo.Lienzo) {
        DibujarSinDatosMagneticos(*dispositivo.Lienzo, etiqueta.empty() ? Recortar(especificacion) : etiqueta, x, y,
                                  ancho, columnas);
    }
    a.Lote += "edit zil.txt\r\n";
    std::filesystem::create_directories(CarpetaLote());
    if (!EscribirArchivoSeguro(CarpetaLote() / "igrf_wdc.bat", a.Lote))
        throw std::runtime_error("No se pudo escribir el archivo igrf_wdc.bat");
}

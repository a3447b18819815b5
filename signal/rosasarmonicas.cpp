#include "signal/rosasarmonicas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <utility>
#include <vector>

#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "platform/archivos.h"
#include "platform/renglones.h"
#include "platform/texto1252.h"
#include "signal/letraslegibles.h"

std::array<std::string, MaxNombres>* ListaNombres = nullptr;
int NumNombres = 0;

namespace {

// What DibujarSeriesArchivos loads for the roses it draws.
struct TEstadoRosas {
    std::vector<TArmonicosArchivo> Amplitudes, Fases;
    int Cuenta = 0;
    std::string Mascara;
    double Periodo = 365.2422;
    double Escala = 0.0;  // 0: the largest amplitude of the harmonic
    int Oliva = 1;
    int Rojo = 1;
};
TEstadoRosas Rosas;

int Redondear(double x) { return static_cast<int>(std::nearbyint(x)); }

std::string Recortado(const char* formato, double x) {
    char b[64];
    std::snprintf(b, sizeof b, formato, x);
    std::string s = b;
    const auto i = s.find_first_not_of(' ');
    return i == std::string::npos ? std::string() : s.substr(i);
}

std::string Limpio(std::string_view t) {
    const auto i = t.find_first_not_of(" \t");
    if (i == std::string_view::npos) return {};
    const auto f = t.find_last_not_of(" \t");
    return std::string(t.substr(i, f - i + 1));
}

bool Real(std::string_view t, double& v) {
    const std::string s = Limpio(t);
    if (s.empty()) return false;
    char* fin = nullptr;
    v = std::strtod(s.c_str(), &fin);
    return fin == s.c_str() + s.size() && std::isfinite(v);
}

// A rose is laid out on the 1000-pixel page the current page scales, in
// that page's lengths and letters, and drawn grown (`f`, 1 on that page or a
// smaller one): which points share a label and where each label goes are
// that page's choices. Settled in a larger page's own hinted letters and
// whole pixels, two files that shared a label there ("6,12") got one each,
// and labels took other free places than on the page they scale.
struct TMedidasRosa {
    Lienzo* L = nullptr;
    double f = 1;
    int tamano = 0;  // the letters' size on the 1000-pixel page (f > 1)
    // A place of the 1000-pixel page on the current page.
    int P(int v) const { return f > 1 ? static_cast<int>(std::lround(v * f)) : v; }
    // A text's width and height as the 1000-pixel page measures them.
    int Ancho(const std::string& t) const { return Medir([&] { return L->TextWidth(t); }); }
    int Alto(const std::string& t) const { return Medir([&] { return L->TextHeight(t); }); }
    template <class F>
    int Medir(F medir) const {
        if (f <= 1) return medir();
        const TFuente letra = L->Font;
        L->Font.FijarSize(tamano);
        const int m = medir();
        L->Font = letra;
        return m;
    }
    // The box `t` takes on the current page when written where the
    // 1000-pixel page has it in `c`: the corner grown, the text's own size.
    TRect Crecida(const TRect& c, const std::string& t) const {
        if (f <= 1) return c;
        const int x = P(c.Left), y = P(c.Top);
        return TRect{x, y, x + L->TextWidth(t), y + L->TextHeight(t)};
    }
};

// The box a text takes when its left top corner is (x, y).
TRect CajaTexto(const TMedidasRosa& m, int x, int y, const std::string& t) {
    return TRect{x, y, x + m.Ancho(t), y + m.Alto(t)};
}

bool Solapan(const TRect& a, const TRect& b) {
    return std::min(a.Right, b.Right) > std::max(a.Left, b.Left) &&
           std::min(a.Bottom, b.Bottom) > std::max(a.Top, b.Top);
}

// Ring values of a rose: whole numbers on the scale 4, else one decimal.
const char* FormatoAnillo(double escala) { return std::fabs(escala - 4) < 0.1 ? "%12.0f" : "%12.1f"; }

// The ring value i of a rose: centred on the ring, two pixels above the west
// spoke. The ring runs under it: the value is written on a white patch.
TRect CajaValorAnillo(const TMedidasRosa& m, int cx, int cy, int radio, int i, const std::string& t) {
    return CajaTexto(m, cx - Redondear(radio * i / 4.0) - m.Ancho(t) / 2, cy - m.Alto(t) - 2, t);
}

TRect Ampliada(const TRect& c, int d) { return TRect{c.Left - d, c.Top - d, c.Right + d, c.Bottom + d}; }

// Writes t centred on (x, y) when no text of `ocupadas` is there. Otherwise
// at the nearest free place within `celda`, in half-text steps around the
// point, above or below before beside (so that two numbers do not read as
// one); when the point itself is clear, a dot marks it and a short line
// leads to the text. Labels of close points thus stay readable and still
// tell where each point lies. Places and boxes are those of the 1000-pixel
// page (`m`); the label and its leader are drawn grown.
void RotuloLibre(const TMedidasRosa& m, int x, int y, const std::string& t, const TRect& celda,
                 std::vector<TRect>& ocupadas) {
    Lienzo& l = *m.L;
    const int w = m.Ancho(t), h = m.Alto(t);
    auto tapada = [&](const TRect& c) {
        return std::any_of(ocupadas.begin(), ocupadas.end(), [&](const TRect& o) { return Solapan(c, o); });
    };
    auto libre = [&](const TRect& c) {
        return c.Left >= celda.Left && c.Top >= celda.Top && c.Right <= celda.Right && c.Bottom <= celda.Bottom &&
               !tapada(c);
    };
    TRect caja = CajaTexto(m, x - w / 2, y - h / 2, t);
    if (!libre(caja)) {
        std::vector<std::pair<int, int>> pasos;
        for (int i = -4; i <= 4; ++i)
            for (int j = -4; j <= 4; ++j) pasos.push_back({i * (w + 4) / 2, j * (h + 1) / 2});
        std::stable_sort(pasos.begin(), pasos.end(), [](const auto& a, const auto& b) {
            return 4 * a.first * a.first + a.second * a.second < 4 * b.first * b.first + b.second * b.second;
        });
        // The leader from the point to a moved label must not strike another label on its way.
        auto cruza = [&](const TRect& c) {
            const int xf = std::clamp(x, c.Left, c.Right - 1), yf = std::clamp(y, c.Top, c.Bottom - 1);
            const int pasosLinea = std::max(std::abs(xf - x), std::abs(yf - y));
            for (int i = 2; i < pasosLinea; ++i) {
                const int px = x + (xf - x) * i / pasosLinea, py = y + (yf - y) * i / pasosLinea;
                if (tapada(TRect{px, py, px + 1, py + 1})) return true;
            }
            return false;
        };
        const bool guia = !tapada(TRect{x - 1, y - 1, x + 2, y + 2});
        // A place whose leader runs clear first; failing that, the nearest free place.
        bool hallada = false;
        for (int pasada = 0; pasada < 2 && !hallada; ++pasada)
            for (const auto& [dx, dy] : pasos) {
                const TRect c = CajaTexto(m, x + dx - w / 2, y + dy - h / 2, t);
                if (!libre(c) || (pasada == 0 && guia && cruza(c))) continue;
                caja = c;
                hallada = true;
                break;
            }
        if (hallada && guia) {
            const TPluma pluma = l.Pen;
            l.Pen.Color = l.Font.Color;
            l.Pen.Ancho = 1;
            l.Pen.Estilo = EstiloPluma::Solida;
            l.MoveTo(m.P(x), m.P(y));
            const int xf = std::clamp(x, caja.Left, caja.Right - 1), yf = std::clamp(y, caja.Top, caja.Bottom - 1);
            l.LineTo(m.P(xf), m.P(yf));
            for (const auto& [px, py] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                l.SetPixel(m.P(x) + px, m.P(y) + py, l.Font.Color);
            l.Pen = pluma;
            // Later labels keep off the leader as they keep off labels.
            const int n = std::max(std::abs(xf - x), std::abs(yf - y));
            for (int i = 2; i < n; i += 2) {
                const int px = x + (xf - x) * i / n, py = y + (yf - y) * i / n;
                ocupadas.push_back(TRect{px, py, px + 1, py + 1});
            }
        }
    }
    l.TextOut(m.P(caja.Left), m.P(caja.Top), t);
    // Half a digit kept free either side: two labels side by side never
    // read as one number ("7" and "9" as "79").
    const int hueco = std::max(2, m.Ancho("0") / 2);
    ocupadas.push_back(TRect{caja.Left - hueco, caja.Top, caja.Right + hueco, caja.Bottom});
}

// Where the ring values go: above the west spoke, or below it where the
// mean's dot (`evitar`) lies above; a value that would hide the dot either
// way is left out.
std::vector<std::pair<TRect, std::string>> ValoresAnillo(const TMedidasRosa& m, int cx, int cy, double escala,
                                                          int radio, const TRect* evitar) {
    std::vector<std::pair<TRect, std::string>> r;
    const char* formato = FormatoAnillo(escala);
    for (int i = 1; i <= 4; ++i) {
        const std::string t = Recortado(formato, escala * i / 4);
        TRect c = CajaValorAnillo(m, cx, cy, radio, i, t);
        if (evitar && Solapan(Ampliada(c, 1), *evitar)) {
            c = CajaTexto(m, c.Left, cy + 2, t);
            if (Solapan(Ampliada(c, 1), *evitar)) continue;
        }
        r.push_back({c, t});
    }
    return r;
}

// The ring values over a white patch each, so that neither the ring nor a
// spoke drawn before them strikes them through. Placed as on the 1000-pixel
// page (`m`), drawn grown.
void ValoresDeAnillos(const TMedidasRosa& m, int cx, int cy, double escala, int radio, Lienzo& lienzo,
                      const TRect* evitar = nullptr) {
    const TBrocha brocha = lienzo.Brush;
    const ModoFondo fondo = lienzo.Fondo;
    lienzo.Fondo = ModoFondo::Transparente;
    lienzo.Font.Color = ColorDeDispositivo(ColorHsb(240, 1, 1));
    for (const auto& [c, t] : ValoresAnillo(m, cx, cy, escala, radio, evitar)) {
        const TRect d = m.Crecida(c, t);
        lienzo.Brush.Estilo = EstiloBrocha::Solida;
        lienzo.Brush.Color = ColorDeFondo(RGB(255, 255, 255));
        lienzo.FillRect(Ampliada(d, 1));
        lienzo.TextOut(d.Left, d.Top, t);
    }
    lienzo.Brush = brocha;
    lienzo.Fondo = fondo;
}

}  // namespace

void InsertarNombreOrdenado(const std::string& nombre) {
    if (!ListaNombres) {
        ListaNombres = new std::array<std::string, MaxNombres>();
        NumNombres = 0;
    }
    const std::string n = nombre.substr(0, 12);
    auto& lista = *ListaNombres;
    int pos = 0;
    while (pos < NumNombres && !(lista[pos] > n)) ++pos;
    if (pos >= MaxNombres) return;  // full and last in order: left out
    const int ultimo = std::min(NumNombres, MaxNombres - 1);
    for (int i = ultimo; i > pos; --i) lista[i] = lista[i - 1];
    lista[pos] = n;
    NumNombres = std::min(NumNombres + 1, MaxNombres);
}

void LiberarListaNombres() {
    delete ListaNombres;
    ListaNombres = nullptr;
    NumNombres = 0;
}

void LeerArmonicosDeTexto(std::string_view texto, TArmonicosArchivo& amplitudes, TArmonicosArchivo& fases,
                          int& maximo) {
    amplitudes.fill(0.0);
    fases.fill(0.0);
    int n = 0;
    for (const std::string& linea : DividirLineas(texto)) {
        if (Limpio(linea).empty()) continue;
        ++n;
        if (n > MaxArmonicoRosa)
            throw std::runtime_error("Archivo de armónicos con más de 360 líneas"_cp);
        char* p = nullptr;
        const char* c = linea.c_str();
        std::strtol(c, &p, 10);
        bool ok = p != c;
        const char* q = p;
        const double a = std::strtod(q, &p);
        ok = ok && p != q;
        q = p;
        const double f = std::strtod(q, &p);
        ok = ok && p != q && std::isfinite(a) && std::isfinite(f);
        if (!ok)
            throw std::runtime_error("Archivo de armónicos: la línea "_cp + std::to_string(n) +
                                     " no tiene entero, amplitud y fase"_cp);
        amplitudes[n] = a;
        fases[n] = f;
    }
    maximo = std::max(maximo, n);
}

void LeerArmonicosArchivo(const std::string& archivo, TArmonicosArchivo& amplitudes, TArmonicosArchivo& fases,
                          int& maximo) {
    amplitudes.fill(0.0);
    fases.fill(0.0);
    const std::string nombre = NombreSeguro(archivo);
    if (nombre.empty()) return;
    const fs::path ruta = RutaDe1252(RutaEnCarpetaDatos(nombre));
    if (!fs::is_regular_file(ruta)) return;
    std::string texto;
    if (!LeerArchivo(ruta, texto)) throw std::runtime_error("No se puede leer " + nombre);
    LeerArmonicosDeTexto(texto, amplitudes, fases, maximo);
}

namespace {

// The rings at quarters of `radio` and the twelve spokes.
void AnillosYRadios(int cx, int cy, int radio, Lienzo& lienzo) {
    lienzo.Pen.Ancho = DecimasMmAPixeles(1);
    lienzo.Pen.Color = ColorDeDispositivo(ColorHsb(180, 1, 1));
    lienzo.Pen.Estilo = EstiloPluma::Solida;
    const TBrocha brocha = lienzo.Brush;
    lienzo.Brush.Estilo = EstiloBrocha::Clara;
    for (int i = 1; i <= 4; ++i) {
        const int r = Redondear(radio * i / 4.0);
        if (r > 0) lienzo.Ellipse(cx - r, cy - r, cx + r, cy + r);
    }
    lienzo.Brush = brocha;
    for (int g = 0; g < 360; g += 30) {
        const double a = g * std::numbers::pi / 180;
        lienzo.MoveTo(cx, cy);
        lienzo.LineTo(cx + Redondear(radio * std::cos(a)), cy - Redondear(radio * std::sin(a)));
    }
}

}  // namespace

void DibujarDianaArmonica(int cx, int cy, int /*base*/, double escala, int radio, Lienzo& lienzo) {
    AnillosYRadios(cx, cy, radio, lienzo);
    ValoresDeAnillos(TMedidasRosa{&lienzo}, cx, cy, escala, radio, lienzo);
    lienzo.Fondo = ModoFondo::Transparente;
}

namespace {

// The colour of file n's number: green, olive from the first olive file,
// red from the first red one.
TColor ColorDeArchivo(int n) {
    TColor color = RGB(0, 128, 0);
    if (n >= Rosas.Oliva) color = ColorHsb(60, 1, 0.5);
    if (n >= Rosas.Rojo) color = RGB(255, 0, 0);
    return color;
}

// The rose of harmonic k in the cell (x, y, anchoCelda, altoCelda) of the
// 1000-pixel page the current page scales (of the current page when that is
// the 1000-pixel page or a smaller one), drawn grown.
void RosaArmonica(int x, int y, int anchoCelda, int k, int altoCelda, Lienzo& lienzo) {
    if (k < 0 || k > MaxArmonicoRosa)
        throw std::out_of_range("Armónico "_cp + std::to_string(k) + " fuera de 0..360"_cp);
    lienzo.Font.Nombre = "Arial";
    lienzo.Font.FijarSize(PuntosLegibles(lienzo, static_cast<int>(EscalarAPixeles(7 * FactorSeries))));
    lienzo.Brush.Color = ColorDeFondo(RGB(255, 255, 255));
    lienzo.Brush.Estilo = EstiloBrocha::Solida;
    const int rd = DecimasMmAPixeles(9);
    TMedidasRosa m{&lienzo, EscalaSobrePaginaDeMil(), lienzo.Font.Size};
    int rdMil = rd;
    if (m.f > 1) {
        ComoPaginaDeMil mil;
        m.tamano = PuntosLegibles(lienzo, static_cast<int>(EscalarAPixeles(7 * FactorSeries)));
        rdMil = DecimasMmAPixeles(9);
    }
    const int cx = x + anchoCelda / 2;
    const int cy = y + altoCelda / 2;
    const int R = std::min(anchoCelda, altoCelda) / 2;
    const int L = Redondear(0.9 * R);
    const int cuenta = Rosas.Cuenta;
    double g = 0.0;
    for (int n = 0; n < cuenta; ++n) g = std::max(g, Rosas.Amplitudes[n][k]);
    if (g <= 0) return;
    double s = Rosas.Escala > 0 ? Rosas.Escala : g;
    if (Rosas.Mascara.rfind("eG", 0) == 0 && k <= 2) s = 8;

    // Where each file's point falls, and the mean of them all.
    struct TPuntoRosa {
        int x = 0, y = 0;
        double rho = 0;  // before it is held to the outer ring
        double a = 0;
    };
    std::vector<TPuntoRosa> puntos(static_cast<std::size_t>(cuenta));
    double sumaCos = 0, sumaSen = 0;
    for (int n = 1; n <= cuenta; ++n) {
        TPuntoRosa& p = puntos[static_cast<std::size_t>(n - 1)];
        p.rho = Rosas.Amplitudes[n - 1][k] / s;
        p.a = Rosas.Fases[n - 1][k] * std::numbers::pi / 180 + std::numbers::pi;
        sumaCos += p.rho * std::cos(p.a);
        sumaSen += p.rho * std::sin(p.a);
        const double r = std::min(p.rho, 1.0);
        p.x = cx + Redondear(L * r * std::cos(p.a));
        p.y = cy - Redondear(L * r * std::sin(p.a));
    }

    // Rings and spokes; the mean's dot; then the ring values over both.
    AnillosYRadios(m.P(cx), m.P(cy), m.P(L), lienzo);
    const int mx = cx + Redondear(L * sumaCos / cuenta);
    const int my = cy - Redondear(L * sumaSen / cuenta);
    const TColor magenta = RGB(255, 0, 255);
    lienzo.Pen.Color = ColorDeDispositivo(magenta);
    lienzo.Brush.Color = ColorDeFondo(magenta);
    lienzo.Brush.Estilo = EstiloBrocha::Solida;
    lienzo.Ellipse(m.P(mx) - rd, m.P(my) - rd, m.P(mx) + rd, m.P(my) + rd);
    lienzo.Brush.Color = ColorDeFondo(RGB(255, 255, 255));
    const TRect punto{mx - rdMil - 1, my - rdMil - 1, mx + rdMil + 1, my + rdMil + 1};
    ValoresDeAnillos(m, cx, cy, s, L, lienzo, &punto);
    lienzo.Fondo = ModoFondo::Transparente;

    // The ring values, the mean's dot and the caption at the lower right are
    // placed first; the files' labels keep clear of them and of each other.
    const int h = m.Alto("H");
    const int xd = cx + Redondear(L / 0.95);
    const std::string rotulo = "H" + std::to_string(k);
    const std::string periodo = k > 0 ? Recortado("%12.3f", Rosas.Periodo / k) : std::string();
    std::vector<TRect> ocupadas;
    for (const auto& [c, t] : ValoresAnillo(m, cx, cy, s, L, &punto)) ocupadas.push_back(Ampliada(c, 2));
    ocupadas.push_back(punto);
    ocupadas.push_back(CajaTexto(m, xd - m.Ancho(rotulo), cy + L - 2 * h, rotulo));
    if (k > 0) ocupadas.push_back(CajaTexto(m, xd - m.Ancho(periodo), cy + L - h, periodo));
    const TRect celda{x, y, x + anchoCelda, y + altoCelda};

    // Files whose points fall on the same spot share one label ("7,8"):
    // stacked numbers read as one. The label takes the first file's colour.
    std::vector<bool> hecho(static_cast<std::size_t>(cuenta), false);
    for (int n = 1; n <= cuenta; ++n) {
        if (hecho[static_cast<std::size_t>(n - 1)]) continue;
        const TPuntoRosa& p = puntos[static_cast<std::size_t>(n - 1)];
        std::string texto = std::to_string(n);
        for (int j = n + 1; j <= cuenta; ++j) {
            const TPuntoRosa& q = puntos[static_cast<std::size_t>(j - 1)];
            if (!hecho[static_cast<std::size_t>(j - 1)] && std::abs(q.x - p.x) <= 2 && std::abs(q.y - p.y) <= 2 &&
                (q.rho > 1) == (p.rho > 1)) {
                texto += "," + std::to_string(j);
                hecho[static_cast<std::size_t>(j - 1)] = true;
            }
        }
        lienzo.Font.Color = ColorDeDispositivo(ColorDeArchivo(n));
        if (p.rho > 1)
            RotuloLibre(m, cx + Redondear(1.1 * L * std::cos(p.a)), cy - Redondear(1.1 * L * std::sin(p.a)),
                        Recortado("%12.1f", Rosas.Amplitudes[n - 1][k]), celda, ocupadas);
        RotuloLibre(m, p.x, p.y, texto, celda, ocupadas);
    }

    // The caption's lines start where that page has them: grown letters run
    // on into the cell's free margin, not back over a label.
    lienzo.Font.Color = ColorDeDispositivo(RGB(0, 0, 0));
    lienzo.TextOut(m.P(xd - m.Ancho(rotulo)), m.P(cy + L - 2 * h), rotulo);
    if (k > 0) lienzo.TextOut(m.P(xd - m.Ancho(periodo)), m.P(cy + L - h), periodo);
}

}  // namespace

void DibujarRosaArmonica(int x, int y, int anchoCelda, int k, int altoCelda, Lienzo& lienzo) {
    const double f = EscalaSobrePaginaDeMil();
    auto enMil = [f](int v) { return f > 1 ? static_cast<int>(std::lround(v / f)) : v; };
    RosaArmonica(enMil(x), enMil(y), enMil(anchoCelda), k, enMil(altoCelda), lienzo);
}

namespace {

// The key on the line above the roses, from x up to xFin: each file's
// number and name in its colour (as many as fit), and the mean's dot.
// On a larger page the names that fit and where each stands are those of
// the 1000-pixel page, grown: `ancho` measures a text in that page's letters
// and grows it. Measured in the larger page's own hinted letters, one name
// fewer found room.
void ClaveDeRosas(int x, int y, int xFin, Lienzo& lienzo, const std::function<int(const std::string&)>& ancho) {
    const int h = lienzo.TextHeight("M");
    const std::string media = " media de los archivos";
    const int anchoMedia = h + ancho(media);
    lienzo.Font.Color = ColorDeDispositivo(RGB(0, 0, 0));
    std::string inicio = "archivos: ";
    lienzo.TextOut(x, y, inicio);
    x += ancho(inicio);
    for (int n = 1; n <= Rosas.Cuenta && ListaNombres; ++n) {
        const std::string t = std::to_string(n) + " " + (*ListaNombres)[static_cast<std::size_t>(n - 1)] + "  ";
        const bool ultimo = n == Rosas.Cuenta;
        if (x + ancho(t) + (ultimo ? 0 : ancho("...  ")) + anchoMedia > xFin) {
            lienzo.Font.Color = ColorDeDispositivo(RGB(0, 0, 0));
            lienzo.TextOut(x, y, "...  ");
            x += ancho("...  ");
            break;
        }
        lienzo.Font.Color = ColorDeDispositivo(ColorDeArchivo(n));
        lienzo.TextOut(x, y, t);
        x += ancho(t);
    }
    const TColor magenta = RGB(255, 0, 255);
    const TPluma pluma = lienzo.Pen;
    const TBrocha brocha = lienzo.Brush;
    lienzo.Pen.Color = ColorDeDispositivo(magenta);
    lienzo.Brush.Color = ColorDeFondo(magenta);
    lienzo.Brush.Estilo = EstiloBrocha::Solida;
    const int r = std::max(2, h / 3);
    lienzo.Ellipse(x + h / 2 - r, y + h / 2 - r, x + h / 2 + r, y + h / 2 + r);
    lienzo.Pen = pluma;
    lienzo.Brush = brocha;
    lienzo.Font.Color = ColorDeDispositivo(RGB(0, 0, 0));
    lienzo.TextOut(x + h, y, media);
}

}  // namespace

std::string LecturaDeRosas() {
    const std::string escala =
        Rosas.Escala > 0 ? "el exterior " + Recortado("%12.3f", Rosas.Escala) + " en todas"
                         : std::string("el exterior, la mayor amplitud de los archivos en ese armónico, así que cada "
                                       "rosa tiene su escala"_cp);
    return "Anillos: amplitud del armónico ("_cp + escala + "). Bajo cada Hk, su periodo P/k en días (P = "_cp +
           Recortado("%12.3f", Rosas.Periodo) + "). Cada cifra, un archivo en su amplitud y fase.";
}

void DibujarSeriesArchivos(const std::string& mascara, const std::string& parametros, int x, int y, int ancho,
                           int alto, Lienzo& lienzo) {
    LiberarListaNombres();
    ListaNombres = new std::array<std::string, MaxNombres>();
    // The list and the loaded files are released however the drawing ends.
    struct Limpieza {
        ~Limpieza() {
            LiberarListaNombres();
            Rosas = TEstadoRosas{};
        }
    } limpieza;

    const std::string patron = NombreSeguro(mascara);
    if (!patron.empty())
        for (const std::string& n : ListarArchivos(CarpetaDatos.empty() ? fs::path(".") : RutaDe1252(CarpetaDatos), patron))
            InsertarNombreOrdenado(n);

    // Fields separated by "|"; an empty, unreadable or (for the counts) zero field keeps its default.
    std::vector<std::string> campos;
    std::size_t inicio = 0;
    while (true) {
        const auto p = parametros.find('|', inicio);
        campos.push_back(parametros.substr(inicio, p == std::string::npos ? std::string::npos : p - inicio));
        if (p == std::string::npos) break;
        inicio = p + 1;
    }
    auto campo = [&](std::size_t i, double& v) { return i <= campos.size() && Real(campos[i - 1], v); };
    double v = 0;
    Rosas = TEstadoRosas{};
    Rosas.Mascara = patron;
    if (campo(1, v) && v != 0) Rosas.Periodo = v;
    if (campo(2, v) && v > 0) Rosas.Escala = v;
    if (campo(3, v)) Rosas.Oliva = static_cast<int>(std::trunc(std::clamp(v, -1e6, 1e6)));
    Rosas.Rojo = Rosas.Oliva;
    if (campo(4, v)) Rosas.Rojo = static_cast<int>(std::trunc(std::clamp(v, -1e6, 1e6)));
    int C = 3, R = 4;
    if (campo(5, v) && v >= 1) C = static_cast<int>(std::min(v, 360.0));
    if (campo(6, v) && v >= 1) R = static_cast<int>(std::min(v, 360.0));

    Rosas.Cuenta = std::min(NumNombres, MaxArchivosRosa);
    Rosas.Amplitudes.resize(static_cast<std::size_t>(Rosas.Cuenta));
    Rosas.Fases.resize(static_cast<std::size_t>(Rosas.Cuenta));
    int maximo = 0;
    for (int i = 0; i < Rosas.Cuenta; ++i)
        LeerArmonicosArchivo((*ListaNombres)[i], Rosas.Amplitudes[i], Rosas.Fases[i], maximo);

    // The roses start at the harmonic: one past the last rose the files hold is refused here, by name.
    if (ArmonicoActual < -0.5) throw ErrorLimite(MensajeMinimo("rivoz", "armonico=", ArmonicoActual, 0));
    if (ArmonicoActual > MaxArmonicoRosa + 0.5)
        throw ErrorLimite(MensajeLimite("rivoz", "armonico=", ArmonicoActual, MaxArmonicoRosa));
    const int H = EnteroEnRango(ArmonicoActual, 0, MaxArmonicoRosa);
    // What the rings and the numbers under each rose's name read, on the box's first line; the roses below it.
    lienzo.Font.Nombre = "Arial";
    lienzo.Font.FijarSize(PuntosLegibles(lienzo, static_cast<int>(EscalarAPixeles(9 * FactorSeries))));
    lienzo.Font.Color = ColorDeDispositivo(RGB(0, 0, 0));
    const std::string lectura = LecturaDeRosas();
    // Broken as in the box the 1000-pixel page's grid gives (shrunk from this
    // page's box, a pixel narrower, it broke a word early).
    int xMil = 0, yMil = 0, anchoMil = 0, altoMil = 0;
    CajaEnPaginaDeMil(x, y, ancho, alto, xMil, yMil, anchoMil, altoMil);
    std::vector<std::string> renglones = RenglonesComoEnPaginaDeMil(lienzo, lectura, ancho, anchoMil);
    for (std::size_t i = 0; i < renglones.size(); ++i)
        lienzo.TextOut(x, y + static_cast<int>(i) * lienzo.TextHeight("M"), renglones[i]);
    const int clave = static_cast<int>(renglones.size()) * lienzo.TextHeight("M") + 2;
    // The roses' grid is that of the 1000-pixel page's box, below the lines
    // as high as they stand there.
    int claveMil = clave;
    if (EscalaSobrePaginaDeMil() > 1) {
        const TFuente letra = lienzo.Font;
        {
            ComoPaginaDeMil mil;
            lienzo.Font.FijarSize(PuntosLegibles(lienzo, static_cast<int>(EscalarAPixeles(9 * FactorSeries))));
        }
        claveMil = static_cast<int>(renglones.size()) * lienzo.TextHeight("M") + 2;
        lienzo.Font = letra;
    } else {
        xMil = x;
        yMil = y;
        anchoMil = ancho;
        altoMil = alto;
    }
    yMil += claveMil;
    altoMil -= claveMil;
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c)
            RosaArmonica(xMil + Redondear(static_cast<double>(c) * anchoMil / C),
                         yMil + Redondear(static_cast<double>(r) * altoMil / R),
                         Redondear(static_cast<double>(anchoMil) / C), H + C * r + c,
                         Redondear(static_cast<double>(altoMil) / R), lienzo);
    y += clave;
    alto -= clave;

    lienzo.Font.Nombre = "Arial";
    lienzo.Font.FijarSize(PuntosLegibles(lienzo, static_cast<int>(EscalarAPixeles(9 * FactorSeries))));
    lienzo.Font.Color = ColorDeDispositivo(RGB(0, 0, 0));
    y -= clave;
    // Widths as the 1000-pixel page measures them, grown.
    const double escala = EscalaSobrePaginaDeMil();
    int tamanoMil = lienzo.Font.Size;
    if (escala > 1) {
        const TFuente letra = lienzo.Font;
        ComoPaginaDeMil mil;
        tamanoMil = PuntosLegibles(lienzo, static_cast<int>(EscalarAPixeles(9 * FactorSeries)));
        lienzo.Font = letra;
    }
    auto anchoTexto = [&](const std::string& t) {
        if (escala <= 1) return lienzo.TextWidth(t);
        const TFuente letra = lienzo.Font;
        lienzo.Font.FijarSize(tamanoMil);
        const int w = lienzo.TextWidth(t);
        lienzo.Font = letra;
        return static_cast<int>(std::lround(w * escala));
    };
    lienzo.TextOut(x + ancho - anchoTexto(patron), y - lienzo.TextHeight(patron), patron);
    ClaveDeRosas(x, y - lienzo.TextHeight(patron), x + ancho - anchoTexto(patron + "  "), lienzo, anchoTexto);
}

std::string ConvertirTextoMensual(std::string_view texto) {
    static constexpr int Dias[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::string salida;
    for (const std::string& linea : DividirLineas(texto)) {
        if (linea.size() < 4) continue;
        const std::string ano = Limpio(std::string_view(linea).substr(0, 4));
        char* fin = nullptr;
        const long year = std::strtol(ano.c_str(), &fin, 10);
        // Monthly counts start in 1749; today's tables run on past 2000.
        if (ano.empty() || fin != ano.c_str() + ano.size() || year < 1749 || year > UltimoAnoTablaMensual) continue;
        const bool bisiesto = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        for (int m = 1; m <= 12; ++m) {
            if (linea.size() <= static_cast<std::size_t>(6 * m)) break;
            const std::string campo = linea.substr(static_cast<std::size_t>(6 * m), 6);
            if (campo.find_first_not_of(' ') == std::string::npos) continue;  // blank: no value that month
            char b[32];
            std::snprintf(b, sizeof b, "%4ld%2d 1%3d", year, m, m == 2 && bisiesto ? 29 : Dias[m - 1]);
            salida += b + campo + "\r\n";
        }
    }
    return salida;
}

void ConvertirTablaMensual(const std::string& entrada, const std::string& salida) {
    const std::string nEntrada = NombreSeguro(entrada);
    const std::string nSalida = NombreSeguro(salida);
    if (nEntrada.empty()) return;
    const fs::path ruta = BuscarArchivo(CarpetaTrabajo(), nEntrada);
    if (!fs::is_regular_file(ruta)) return;
    if (nSalida.empty()) throw std::runtime_error("Falta el nombre del archivo de salida"_cp);
    std::string texto;
    if (!LeerArchivo(ruta, texto)) throw std::runtime_error("No se puede leer " + nEntrada);
    if (!EscribirArchivoSeguro(BuscarArchivo(CarpetaTrabajo(), nSalida), ConvertirTextoMensual(texto)))
        throw std::runtime_error("No se puede escribir " + nSalida);
}

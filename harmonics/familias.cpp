#include "harmonics/familias.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/letrapagina.h"
#include "foundations/utilidades.h"
#include "harmonics/ayudadibujo.h"

using namespace ayuda;

double FuerzaGaussiana(int m, double f) {
    const double x = 4.934125 * (m * f) * (m * f);
    if (x >= 100) return 0;
    return 2.5065 * f * std::exp(-x);
}

double FraccionOrbeFamilias(double edad) { return edad > 0 ? edad / 360.0 : 1.0 / 13.0; }

TSumasFamilias SumasFamilias(int N, int H, int filas, double f) {
    TSumasFamilias s;
    N = std::min(N, 24);
    if (N < 1 || H < 1 || filas < 0) return s;
    filas = std::min(filas, MaxFilasFamilias);
    for (int r = 0; r <= 4 * filas; ++r)
        for (int i = 1; i <= N; ++i) {
            const long long k = static_cast<long long>(N) * r + i;
            if (k % H != 0) continue;
            s.Suma[i] += FuerzaGaussiana(static_cast<int>(k / H), f);
            if (s.Suma[i] > s.Suma[s.Mejor]) s.Mejor = i;
        }
    return s;
}

namespace {

// What the families table shows, in lines as wide as the table.
// `color`: whether the squares are drawn red (black-and-white output outlines them in black).
// The lines break where the 1000-pixel page breaks them: in the letter and width that page has
// (`alturaMil`, `anchoMil`), not in the larger page's letter divided down, which came out a size
// off and broke the key elsewhere at 1500 pixels.
std::vector<std::string> ClaveFamilias(Lienzo& l, int N, int H, int anchoMil, double alturaMil, bool color) {
    LetraParaAltura(l, alturaMil);
    const std::string texto =
        "Celda: el arm\xF3nico k = n\xFAmero de la fila (izquierda) + n\xFAmero de la columna (abajo, 1 a " +
        std::to_string(N) + "). " + (color ? "Cuadro rojo" : "Cuadro") + " y cifra: fuerza del m\xFAltiplo k/" + std::to_string(H) +
        " con el orbe gaussiano, por mil. Fila \"suma\": la suma de cada columna, en % de la mayor.";
    return RenglonesQueCaben(l, texto, std::max(1, anchoMil));
}

// The rows asked for: the text when it is a whole number (kept within the
// table's rows), else the default.
int FilasPedidas(int filasDefecto, const std::string& filasTexto) {
    int filas = filasDefecto;
    const std::string t = Recortar(filasTexto);
    char* fin = nullptr;
    const long v = t.empty() ? 0 : std::strtol(t.c_str(), &fin, 10);
    if (!t.empty() && fin && *fin == '\0') filas = static_cast<int>(std::clamp<long>(v, -1, MaxFilasFamilias));
    return filas;
}

// The families table laid out in its box: the grid's width and height, its
// cells, the key's lines and the letter sizes, here and on the 1000-pixel
// page (where a choice made in letters is made, so that a larger page makes
// the same one).
struct TablaFamilias {
    TablaFamilias(Lienzo& lienzo, int n, int h, int filasTabla, double orbe, int izquierda, int arriba, int altoCaja)
        : l(lienzo), N(n), H(h), filas(filasTabla), f(orbe), x(izquierda), y(arriba), alto(altoCaja) {}
    Lienzo& l;
    int N, H, filas;
    double f;
    int x, y, alto;
    int u = 0, v = 0, hM = 0, y0 = 0, gh = 0;
    double alturaClave = 0, escala = 1;
    int uMil = 0;
    std::vector<std::string> clave;
    int cw = 0, ch = 0, cwMil = 0;
    // The counts are white on their red boxes; in black and white the boxes
    // become white, so the counts are black and leave the outlines whole.
    TColor tintaCuenta = DispositivoEnColor() ? 0xFFFFFF : 0;
    TColor rojo = ColorHsb(0, 1, 1);
};

void LetraCelda(TablaFamilias& t, bool negrita, TColor color) {
    LetraParaAltura(t.l, t.u / (3.0 * t.N + 3));
    t.l.Font.Negrita = negrita;
    t.l.Font.Color = ColorDeDispositivo(color);
}

void DisponerTablaFamilias(TablaFamilias& t, int ancho) {
    Lienzo& l = t.l;
    const int N = t.N;
    LetraParaAltura(l, ancho / (N * 2.5));
    l.Font.Color = ColorDeDispositivo(0);
    l.Font.Negrita = false;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = 0xFFFFFF;
    l.Pen.Estilo = EstiloPluma::Solida;
    const int u = t.u = Px(0.95 * ancho);
    t.v = Px(0.95 * t.alto);
    t.hM = l.TextHeight("M");
    t.y0 = t.y + Px(2.0 * t.hM);
    // The key under the column numbers takes its lines out of the grid's height.
    t.alturaClave = std::max(9.0, std::min(u / (3.0 * N + 3), u / 45.0));
    // The table's width on the 1000-pixel page: a choice made in letters (where the key breaks, which
    // numbers stand on white) is made there, so that a larger page makes the same one.
    t.escala = EscalaSobrePaginaDeMil();
    const int uMil = t.uMil = static_cast<int>(std::lround(u / t.escala));
    t.clave = ClaveFamilias(l, N, t.H, uMil, std::max(9.0, std::min(uMil / (3.0 * N + 3), uMil / 45.0)),
                            DispositivoEnColor());
    LetraParaAltura(l, ancho / (N * 2.5));
    t.gh = std::max(t.v / 2, t.v - Px(2.0 * t.hM) - static_cast<int>(t.clave.size()) * Px(1.2 * t.alturaClave));
    t.cw = u / (N + 1);
    t.ch = t.gh / (t.filas + 1);
    // A count's width, and the cells', as the 1000-pixel page has them.
    t.cwMil = uMil / (N + 1);
}

void EscribirRotuloFamilias(TablaFamilias& t, int conjunto) {
    const std::string rotulo = "CZA " + std::to_string(conjunto) + "  H " + std::to_string(t.H) + "  Orbe " +
                               Recortar(Formato("%8.3f", t.f * 360));
    t.l.TextOut(t.x + t.u - t.l.TextWidth(rotulo), t.y + Px(0.85 * t.hM), rotulo);
}

int AnchoCifraMil(TablaFamilias& t, const std::string& texto) {
    Lienzo& l = t.l;
    if (t.escala <= 1) return l.TextWidth(texto);
    const TFuente letra = l.Font;
    LetraParaAltura(l, t.uMil / (3.0 * t.N + 3));
    const int w = l.TextWidth(texto);
    l.Font = letra;
    return w;
}

// A number in its red square, white on red; where the square is narrower
// than the number, black, so no digit runs white onto the white cell.
void Cifra(TablaFamilias& t, int xi, int yr, double s, const std::string& texto) {
    Lienzo& l = t.l;
    const TColor antes = l.Font.Color;
    // A light square (black-and-white output fills it white) takes black digits too.
    const TColor fondo = ColorDeFondo(t.rojo);
    const bool claro = (fondo & 0xFF) + ((fondo >> 8) & 0xFF) + ((fondo >> 16) & 0xFF) > 3 * 160;
    // A square whose sides would fall on the number or beside it within a blank: the number with a
    // blank either side on white, which hides the sides there, so that they neither strike its
    // digits nor read as one.
    const std::string ancho = " " + texto + " ";
    const bool estrecho = AnchoCifraMil(t, ancho) >= Px((0.5 + s) * t.cwMil) - Px((0.5 - s) * t.cwMil);
    if (claro || estrecho) l.Font.Color = ColorDeDispositivo(0);
    const ModoFondo modo = l.Fondo;
    const TColor brocha = l.Brush.Color;
    l.Fondo = estrecho ? ModoFondo::Opaco : ModoFondo::Transparente;
    l.Brush.Color = 0xFFFFFF;
    TextoCentrado(l, xi + t.cw / 2, yr + t.ch / 2, estrecho ? ancho : texto);
    l.Fondo = modo;
    l.Brush.Color = brocha;
    l.Font.Color = antes;
}

void Cuadro(TablaFamilias& t, int xi, int yr, double s) {
    Lienzo& l = t.l;
    l.Brush.Color = ColorDeFondo(t.rojo);
    l.Pen.Color = ColorDeDispositivo(t.rojo);
    l.Pen.Ancho = 1;
    l.Rectangle(xi + Px((0.5 - s) * t.cw), yr + Px((0.5 - s) * t.ch), xi + Px((0.5 + s) * t.cw),
                yr + Px((0.5 + s) * t.ch));
}

// The drawn rows, named, with a square and a count where a multiple falls;
// the sums run on over four times the rows.
TSumasFamilias DibujarFilasFamilias(TablaFamilias& t) {
    Lienzo& l = t.l;
    const int N = t.N, H = t.H, filas = t.filas, cw = t.cw, ch = t.ch;
    double ref = 1;
    TSumasFamilias sumas;
    for (int r = 0; r <= 4 * filas; ++r) {
        const int yr = t.y0 + ch * r;
        // Every drawn row named, the first (0) included.
        if (r < filas) {
            l.Font.Color = ColorDeDispositivo(0);
            l.Brush.Color = 0xFFFFFF;
            TextoCentrado(l, t.x + Px(0.5 * cw), yr + Px(0.5 * ch), std::to_string(N * r));
            l.Font.Color = ColorDeDispositivo(t.tintaCuenta);
        }
        for (int i = 1; i <= N; ++i) {
            l.Brush.Color = 0xFFFFFF;
            l.Pen.Color = ColorDeDispositivo(0);
            l.Pen.Ancho = DecimasMmAPixeles(2);
            const int xi = t.x + i * cw;
            if (r < filas) l.Rectangle(xi, yr, xi + cw, yr + ch);
            const long long k = static_cast<long long>(N) * r + i;
            if (k % H != 0) continue;
            const int m = static_cast<int>(k / H);
            const double G = FuerzaGaussiana(m, t.f);
            sumas.Suma[i] += G;
            if (sumas.Suma[i] > sumas.Suma[sumas.Mejor]) sumas.Mejor = i;
            if (r < filas) {
                if (m == 1) ref = G;
                const double s = ref > 0 ? std::min(0.9 * G / (2 * ref), 0.45) : 0.45;
                Cuadro(t, xi, yr, s);
                if (G > 0.0005) Cifra(t, xi, yr, s, Recortar(Formato("%6d", static_cast<int>(Round(1000 * G)))));
            }
        }
    }
    return sumas;
}

// The row "suma": each column's sum in percent of the largest.
void DibujarFilaSuma(TablaFamilias& t, const TSumasFamilias& sumas) {
    Lienzo& l = t.l;
    const int cw = t.cw, ch = t.ch;
    double mejor = sumas.Suma[sumas.Mejor];
    if (mejor <= 0) mejor = 0.001;
    const int yr = t.y0 + ch * t.filas;
    l.Font.Color = ColorDeDispositivo(0);
    l.Brush.Color = 0xFFFFFF;
    TextoCentrado(l, t.x + Px(0.5 * cw), yr + Px(0.5 * ch), "suma");
    l.Font.Color = ColorDeDispositivo(0xFFFFFF);
    for (int i = 1; i <= t.N; ++i) {
        const int xi = t.x + i * cw;
        l.Brush.Color = 0xFFFFFF;
        l.Pen.Color = ColorDeDispositivo(0);
        l.Pen.Ancho = DecimasMmAPixeles(4);
        l.Rectangle(xi, yr, xi + cw, yr + ch);
        const double parte = sumas.Suma[i] / mejor;
        if (parte >= 0.005) {
            const double lado = std::min(0.9 * parte / 2, 0.45);
            Cuadro(t, xi, yr, lado);
            Cifra(t, xi, yr, lado, Recortar(Formato("%6d", static_cast<int>(Round(100 * parte)))));
        }
    }
}

// The column numbers under the table; where the key starts below them.
int EscribirColumnasFamilias(TablaFamilias& t) {
    Lienzo& l = t.l;
    const int yn = t.y0 + t.ch * (t.filas + 1);
    l.Brush.Color = 0xFFFFFF;
    LetraCelda(t, false, 0);
    for (int i = 1; i <= t.N; ++i)
        TextoCentradoX(l, t.x + i * t.cw + Px(0.5 * t.cw), yn + Px(0.05 * t.ch), std::to_string(i));
    return yn + Px(0.05 * t.ch) + l.TextHeight("0") + 2;
}

// The key under the column numbers, its lines as far as the box goes.
void EscribirClaveFamilias(TablaFamilias& t, int yClave) {
    Lienzo& l = t.l;
    LetraParaAltura(l, t.alturaClave);
    l.Font.Color = ColorDeDispositivo(0);
    for (const std::string& linea : t.clave) {
        if (yClave + l.TextHeight(linea) > t.y + t.alto) break;
        l.TextOut(t.x, yClave, linea);
        yClave += Px(1.2 * t.alturaClave);
    }
}

}  // namespace

void DibujarFamilias(Lienzo& l, int N, int H, int filasDefecto, const std::string& filasTexto, double edad, int alto,
                     int ancho, int y, int x) {
    const int conjunto = N;
    N = std::min(N, 24);
    int filas = FilasPedidas(filasDefecto, filasTexto);
    if (N < 1 || H < 1 || filas < 0 || ancho <= 0 || alto <= 0) return;
    filas = std::min(filas, MaxFilasFamilias);
    TablaFamilias t{l, N, H, filas, FraccionOrbeFamilias(edad), x, y, alto};
    DisponerTablaFamilias(t, ancho);
    EscribirRotuloFamilias(t, conjunto);
    if (!DispositivoEnColor()) l.Fondo = ModoFondo::Transparente;
    LetraCelda(t, true, t.tintaCuenta);
    const TSumasFamilias sumas = DibujarFilasFamilias(t);
    DibujarFilaSuma(t, sumas);
    EscribirClaveFamilias(t, EscribirColumnasFamilias(t));
}

void DibujarSumasTeosoficas(Lienzo& l, int n, int izquierda, int ancho, int alto, int arriba) {
    if (n < 2) return;
    const int filas = static_cast<int>(std::min<long long>(Round(n / 2.0 - 0.45), MaxFilasTeosoficas));
    if (filas < 1 || alto <= 0) return;
    // The letters grow with the rows (12 points did not read on a page), and
    // a key over the rows says which wave is which.
    const double letra = std::clamp(alto / static_cast<double>(filas) / 10.0, 14.0, 36.0);
    LetraParaAltura(l, letra);
    l.Font.Color = ColorDeDispositivo(0);
    const int hc = l.TextHeight("M");
    const int clave = alto > 12 * hc ? 2 * hc : 0;
    if (clave > 0) {
        struct Entrada {
            double tono;
            std::string texto;
        };
        const Entrada entradas[] = {{30, "arm\xF3nico a"}, {210, "arm\xF3nico b"}, {90, "arm\xF3nico n (altura 1/3)"}};
        const std::string ultimo = "denominador n = " + std::to_string(n);
        // The key's line in letters that let it fit the width.
        const auto largo = [&] {
            int w = l.TextWidth(ultimo);
            for (const Entrada& e : entradas) w += 2 * hc + hc / 3 + l.TextWidth(e.texto + "     ");
            return w;
        };
        while (largo() > ancho && l.Font.Size > 6) l.Font.FijarSize(l.Font.Size - 1);
        int x = izquierda;
        l.Fondo = ModoFondo::Transparente;
        for (const Entrada& e : entradas) {
            l.Pen.Estilo = EstiloPluma::Solida;
            l.Pen.Ancho = 5;
            l.Pen.Color = ColorDeDispositivo(ColorHsb(e.tono, 1, 1));
            Linea(l, x, arriba + hc / 2, x + 2 * hc, arriba + hc / 2);
            l.TextOut(x + 2 * hc + hc / 3, arriba, e.texto);
            x += 2 * hc + hc / 3 + l.TextWidth(e.texto + "     ");
        }
        l.TextOut(x, arriba, ultimo);
        l.Fondo = ModoFondo::Opaco;
        arriba += clave;
        alto -= clave;
    }
    const int e = alto / filas;
    LetraParaAltura(l, letra);
    const int wl = l.TextWidth(" 3+4 ");
    for (int a = 1; a <= filas; ++a) {
        const int yr = arriba + Px(static_cast<double>(alto) * a / filas);
        DibujarOndasTeosoficas(l, a, n - a, n, e / 2, yr - e / 2, ancho - wl, izquierda);
        LetraParaAltura(l, letra);
        l.Font.Color = ColorDeDispositivo(0);
        const std::string t = " " + std::to_string(a) + "+" + std::to_string(n - a);
        l.TextOut(izquierda + ancho - wl, yr - (e + l.TextHeight(t)) / 2, t);
    }
}

void DibujarOndasTeosoficas(Lienzo& l, int a, int b, int n, double A, int y, int c, int x) {
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Ancho = 3;
    l.Pen.Color = ColorDeDispositivo(0);
    if (c / (2 * Pi) < 0.9 * A) {
        A = static_cast<double>(Round(c / (1.8 * Pi)));
    } else if (c / (2 * Pi) > 0.9 * A) {
        const int c2 = Px(1.8 * Pi * A);
        x += (c - c2) / 2;
        c = c2;
    }
    Linea(l, x, y, x + c, y);
    struct Onda {
        int k;
        double tono, factor;
    };
    for (const Onda o : {Onda{a, 30, 0.9}, Onda{b, 210, 0.9}, Onda{n, 90, 0.3}}) {
        l.Pen.Ancho = 5;
        l.Pen.Color = ColorDeDispositivo(ColorHsb(o.tono, 1, 1));
        std::vector<TPunto> pts;
        for (int j = 0; j <= 360; ++j)
            pts.push_back({x + Px(c * j / 360.0), y - Px(std::cos(o.k * j * Rad) * A * o.factor)});
        l.Polyline(pts);
    }
    l.Pen.Ancho = 3;
    l.Pen.Color = ColorDeDispositivo(0);
    // The marks' numbers at a size that reads beside the waves (8 points was too small on a page).
    LetraParaAltura(l, std::clamp(A / 7.0, 12.0, 24.0));
    l.Font.Color = ColorDeDispositivo(0);
    const int marcas = std::min(n, MaxMarcasTeosoficas);
    for (int j = 0; j < marcas; ++j) {
        const int xj = x + Px(static_cast<double>(c) * j / n);
        const int ya = y - Px(0.9 * A);
        Linea(l, xj, y, xj, ya);
        const std::string t = std::to_string(j + 1);
        // Centred over its mark; the first one starts at the mark, inside the row.
        l.TextOut(std::max(x, xj - l.TextWidth(t) / 2), ya - l.TextHeight(t), t);
    }
}

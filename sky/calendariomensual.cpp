#include "sky/calendariomensual.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "astronomy/carta.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/letrapagina.h"
#include "foundations/opcionescarta.h"
#include "foundations/tablasnombres.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"

namespace {

constexpr double kVentanaLinea = 13.18;
constexpr double kVentanaDamero = 6.59;

// Cell geometry in units of the 640 x 480 canvas: rows at a pitch of 73,
// cells 62 high; the band offsets (17, 8, 2, 1) are fixed ratios of 62.
const int kPaso = 73;

int Izquierda(int col) { return 10 + 88 * col; }
int Derecha(int col) { return 98 + 88 * col; }
int Arriba(int fila) { return 19 + kPaso * fila; }
int Abajo(int fila) { return 81 + kPaso * fila; }

int Modulo(long long a, int m) { return static_cast<int>(((a % m) + m) % m); }

// The unit canvas placed into the box: f pixels a unit, whole from 1 up and
// below 1 only in a box smaller than 640 x 480, so that it always fits.
struct TLienzoUnidades {
    Lienzo& L;
    int x0, y0;
    double f;
    int X(int x) const { return x0 + static_cast<int>(Round(x * f)); }
    int Y(int y) const { return y0 + static_cast<int>(Round(y * f)); }
    // A length of n units in pixels, at least one.
    int Pixeles(double n) const { return std::max(1, static_cast<int>(Round(n * f))); }
    void Linea(int xa, int ya, int xb, int yb, TColor c) {
        L.Pen.Color = c;
        L.Pen.Ancho = Pixeles(1);
        L.Pen.Estilo = EstiloPluma::Solida;
        L.MoveTo(X(xa), Y(ya));
        L.LineTo(X(xb), Y(yb));
    }
    // The band of unit column x from y1 down to y2 (y2 left out). A unit of
    // more than one pixel fills the column's width: lines of its pen drawn a
    // fraction of a pixel apart left white stripes between them.
    void Banda(int x, int y1, int y2, TColor c) {
        if (f <= 1) {
            Linea(x, y1, x, y2, c);
            return;
        }
        L.Brush.Color = c;
        L.Brush.Estilo = EstiloBrocha::Solida;
        L.FillRect({X(x), Y(y1), std::max(X(x + 1), X(x) + 1), Y(y2)});
    }
    void Punto(int x, int y, TColor c) {
        L.Brush.Color = c;
        L.Brush.Estilo = EstiloBrocha::Solida;
        L.FillRect({X(x), Y(y), std::max(X(x + 1), X(x) + 1), std::max(Y(y + 1), Y(y) + 1)});
    }
};

// Text in "Courier New" bold of the given pixel height on a white block
// reaching half an "M" beyond the text and one text height down from `arribaBlanco`.
void TextoSobreBlanco(Lienzo& l, int x, int y, int arribaBlanco, const std::string& texto, int altura) {
    l.Font.Nombre = "Courier New";
    l.Font.FijarHeight(altura);
    l.Font.Negrita = true;
    l.Font.Escapamiento = 0;
    l.Font.Color = ColorDeDispositivo(RGB(0, 0, 0));
    const int medioM = l.TextWidth("M") / 2;
    const int ancho = l.TextWidth(texto), alto = l.TextHeight(texto);
    l.Pen.Color = RGB(255, 255, 255);
    l.Pen.Ancho = 1;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Brush.Color = RGB(255, 255, 255);
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Rectangle(x - medioM, arribaBlanco, x + ancho + medioM, arribaBlanco + alto);
    l.Fondo = ModoFondo::Transparente;
    l.TextOut(x, y, texto);
}

// Right under the month's last week, the weekday of each column (Monday
// first); then the key of the bands. Letters of at least 11 pixels (on a page
// of 1000, as much more on a larger one) unless the box shrinks the canvas
// below three quarters. The key's items flow into lines across the grid's
// width; a month of six weeks, whose first week begins late, has the key in
// the empty cells of that first week instead.
void DibujarDiasYClave(TLienzoUnidades& u, const TColor* ranura, int ultimaFila, long long posicionDia1) {
    Lienzo& l = u.L;
    const double f = u.f;
    // "\341" (octal) is a with acute accent: a hex escape would run on into the "ba" after it.
    static const char* const kDias[7] = {"lunes", "martes", "mi\xE9rcoles", "jueves", "viernes", "s\341bado",
                                         "domingo"};
    const double pagina = FactorLetraLegible();
    const int letra =
        f / pagina >= 0.75 ? std::max(u.Pixeles(9), static_cast<int>(Round(11 * pagina))) : u.Pixeles(9);
    const int yDias = Abajo(ultimaFila) + 4;
    l.Font.Nombre = "Courier New";
    l.Font.Negrita = true;
    l.Font.FijarHeight(letra);
    for (int col = 0; col < 7; ++col) {
        const int x = u.X((Izquierda(col) + Derecha(col)) / 2) - l.TextWidth(kDias[col]) / 2;
        TextoSobreBlanco(l, x, u.Y(yDias), u.Y(yDias), kDias[col], letra);
    }
    // The key's items (a swatch, or none, and a text), their widths in units.
    struct Pieza {
        int ranura;  // -1: no swatch
        std::string texto;
    };
    std::vector<Pieza> piezas{{-1, "Luna con:"}};
    for (const TFamiliaCalendario& fam : FamiliasCalendario) {
        std::string nombre = NombreCuerpoDeLetra(fam.Letra);
        nombre.erase(nombre.find_last_not_of(' ') + 1);
        if (nombre.rfind("El ", 0) == 0 || nombre.rfind("La ", 0) == 0) nombre.erase(0, 3);
        piezas.push_back({fam.RanuraLinea, nombre});
    }
    piezas.push_back({-1, "lleno: antes del aspecto, damero: despu\xE9s"});
    // The key is laid out in units as the 1000-pixel page lays it out, in
    // that page's letters and unit, and grown with the unit: measured in a
    // larger page's own hinted letters, which run narrower than the scale,
    // each name stood further left than its scaled place.
    const double fMil = pagina > 1 ? f / pagina : f;
    const int letraMil = pagina > 1 ? (fMil >= 0.75 ? std::max(std::max(1, static_cast<int>(Round(9 * fMil))), 11)
                                                    : std::max(1, static_cast<int>(Round(9 * fMil))))
                                    : letra;
    const int lado = static_cast<int>(std::ceil(letraMil * 0.7 / fMil)),
              paso = static_cast<int>(std::ceil((letraMil + 3) / fMil));
    auto ancho = [&](const Pieza& p) {
        const double anchoTexto = pagina > 1 ? AnchoEnPaginaDeMil(l, p.texto) / fMil : l.TextWidth(p.texto) / f;
        return (p.ranura >= 0 ? lado + 3 : 0) + static_cast<int>(std::ceil(anchoTexto)) + 6;
    };
    // Where the lines go: the empty first-week cells of a six-week month
    // when they hold them, else under the weekday names.
    int x0 = 10, x1 = Derecha(6), y = yDias + paso;
    // Day 1 at position p from the Monday before it: the first week's cells
    // before it are empty, the whole week when it falls in the second.
    const int libres = posicionDia1 >= 7 ? 7 : static_cast<int>(posicionDia1);
    if (ultimaFila >= 5 && libres >= 3) {
        int lineas = 1, x = 10;
        const int fin = libres == 7 ? Derecha(6) : Izquierda(libres) - 6;
        for (const Pieza& p : piezas) {
            if (x + ancho(p) > fin && x > 10) ++lineas, x = 10;
            x += ancho(p);
        }
        if (x <= fin && Arriba(0) + 4 + lineas * paso <= Abajo(0)) {
            x1 = fin;
            y = Arriba(0) + 4;
        }
    }
    int x = x0;
    for (const Pieza& p : piezas) {
        if (x + ancho(p) > x1 && x > x0) {
            x = x0;
            y += paso;
        }
        if (p.ranura >= 0) {
            l.Pen.Color = ranura[15];
            l.Pen.Ancho = 1;
            l.Brush.Color = ranura[p.ranura];
            l.Brush.Estilo = EstiloBrocha::Solida;
            l.Rectangle(u.X(x), u.Y(y + 1), u.X(x + lado), u.Y(y + 1 + lado));
            x += lado + 3;
        }
        TextoSobreBlanco(l, u.X(x), u.Y(y), u.Y(y), p.texto, letra);
        x += ancho(p) - (p.ranura >= 0 ? lado + 3 : 0);
    }
}

bool EnDistancias(const char* distancias, int n) {
    const char c = static_cast<char>(n < 10 ? '0' + n : 'a' + (n - 10));
    return std::strchr(distancias, c) != nullptr;
}

double GradoEnSigno(double lon) { return Frac(lon / 30.0) * 30.0; }
int SignoDe(double lon) { return static_cast<int>(Trunc(lon / 30.0)) + 1; }

}  // namespace

const TFamiliaCalendario FamiliasCalendario[6] = {
    // letter, distances, k, top, top at M, bottom, bottom at M, line slot, checker slot, parity
    {'h', "369", 4, 1, true, 17, false, 3, 3, 0},
    {'e', "0369", 4, 17, false, 1, true, 5, 5, 0},
    {'v', "0248a", 6, 8, false, 2, false, 7, 6, 1},
    {'j', "0248a", 6, 2, false, 8, false, 9, 8, 1},
    {'m', "0369", 4, 8, false, 2, false, 1, 1, 0},
    {'s', "0369", 4, 2, false, 8, false, 11, 11, 0},
};

double LongitudEnFecha(char letra, double dia) {
    if (!EfemeridesAuxiliar) return 0.0;
    EfemeridesAuxiliar->FijarFecha(dia);
    TPosicion p;
    return EfemeridesAuxiliar->PosicionConCodigo(OpcionesCarta, std::string(1, letra), p) ? p.Longitud : 0.0;
}

TColor ColorRanuraCalendario(int ranura) {
    struct Ranura {
        int k, a, b, c;
    };
    static constexpr Ranura ranuras[] = {{1, 0, 9, 9}, {3, 0, 4, 9},  {5, 0, 2, 9},  {6, 6, 0, 7}, {7, 9, 0, 9},
                                         {8, 7, 0, 0}, {9, 9, 0, 0},  {11, 9, 9, 9}, {15, 7, 7, 7}};
    for (const Ranura& r : ranuras)
        if (r.k == ranura) return RGB(255 - 28 * r.a, 255 - 28 * r.b, 255 - 28 * r.c);
    return RGB(255, 255, 255);
}

MarcaCalendario MarcaLunaPlaneta(const TFamiliaCalendario& f, double lunaLon, double planetaLon) {
    const int n = Modulo(SignoDe(planetaLon) + 12 - SignoDe(lunaLon), 12);
    if (!EnDistancias(f.Distancias, n)) return MarcaCalendario::Ninguna;
    const double w = Normalizar360(f.Armonico * Normalizar360(lunaLon - planetaLon));
    const bool antes = w > 180.0;  // the Moon's degree is still below the planet's
    const double ventana = antes ? kVentanaLinea : kVentanaDamero;
    if (std::fabs(GradoEnSigno(lunaLon) - GradoEnSigno(planetaLon)) >= ventana) return MarcaCalendario::Ninguna;
    return antes ? MarcaCalendario::Linea : MarcaCalendario::Damero;
}

void MesDelCalendario(const TCarta& carta, int& ano, int& mes) {
    ano = carta.AnoDeCarta();
    mes = carta.MesDeCarta();
    if (BuscarParametro("mes+1") && ++mes > 12) {
        mes = 1;
        ++ano;
    }
}

void DibujarCalendarioMensual(TDispositivo& dispositivo, const TCarta& carta, const std::string&, int izquierda,
                              int arriba, int ancho, int alto) {
    if (!dispositivo.Lienzo) return;
    Lienzo& l = *dispositivo.Lienzo;
    ConservarDispositivo vigente(dispositivo);

    int ano = 0, mes = 0;
    MesDelCalendario(carta, ano, mes);

    // Whole pixels a unit where the box holds the canvas; a smaller box shrinks
    // it, so that nothing falls past the box's left, right or foot. On a page
    // larger than 1000 pixels the unit is the one the box of a 1000-pixel page
    // gets, grown with the page: truncated there, the calendar and its letters
    // stayed at the smaller page's size inside a larger box.
    const double pagina = FactorLetraLegible();
    const double ajuste = std::min(ancho / 640.0, alto / 480.0) / pagina;
    const double f =
        pagina * (!(ajuste > 0.0) ? 1.0 : ajuste >= 1.0 ? static_cast<double>(Trunc(ajuste)) : ajuste);
    const int dx = static_cast<int>(Trunc((ancho - 640.0 * f) / 2.0));
    TLienzoUnidades u{l, izquierda + std::max(0, dx), arriba, f};
    const int s = u.Pixeles(1);
    const int factorDia = BuscarParametro("bigote") ? 10 : 9;

    TColor ranura[16];
    for (int k = 0; k < 16; ++k) ranura[k] = ColorDeDispositivo(ColorRanuraCalendario(k));

    const double d1 = FechaANumeroDia(ano, mes, 1, 0, 0, 0);
    const int w = Modulo(Round(d1 - 1), 7) + 1;
    const double origen = d1 - w;  // the Monday strictly before day 1

    int ultimaFila = 0;
    for (int d = 1; d <= 31; ++d) {
        const double dd = FechaANumeroDia(ano, mes, d, 0, 0, 0);
        std::int32_t a, m, di, h, mi, se;
        NumeroDiaAFecha(dd, a, m, di, h, mi, se);
        if (m != mes) break;  // the month is over
        const long long desde = Round(dd - origen);
        const int col = Modulo(desde, 7);
        const int fila = static_cast<int>(desde / 7);
        ultimaFila = std::max(ultimaFila, fila);
        const int L = Izquierda(col), R = Derecha(col), T = Arriba(fila), B = Abajo(fila);
        const int M = (T + B) / 2;

        l.Pen.Color = ranura[15];
        l.Pen.Ancho = s;
        l.Pen.Estilo = EstiloPluma::Solida;
        l.Brush.Color = RGB(255, 255, 255);
        l.Brush.Estilo = EstiloBrocha::Solida;
        l.Rectangle(u.X(L), u.Y(T), u.X(R), u.Y(B));

        for (int x = L + 2; x <= R - 2; ++x) {
            const double t = dd + (x - L - 2 + 0.5) / 85.0;
            const double luna = LongitudEnFecha('l', t);
            for (const TFamiliaCalendario& f : FamiliasCalendario) {
                const double planeta = LongitudEnFecha(f.Letra, t);
                const MarcaCalendario marca = MarcaLunaPlaneta(f, luna, planeta);
                if (marca == MarcaCalendario::Ninguna) continue;
                const int y1 = f.ArribaEnM ? M + f.ArribaDesdeT : T + f.ArribaDesdeT;
                const int y2 = f.AbajoEnM ? M - f.AbajoDesdeB : B - f.AbajoDesdeB;
                if (marca == MarcaCalendario::Linea) {
                    u.Banda(x, y1, y2, ranura[f.RanuraLinea]);
                } else {
                    for (int y = y1; y <= y2; ++y)
                        if (((x / 2) + (y / 2)) % 2 == f.Paridad) u.Punto(x, y, ranura[f.RanuraDamero]);
                }
            }
        }

        for (int q = 1; q <= 3; ++q) {
            const int x = static_cast<int>(Round((1.0 - q / 4.0) * L + (q / 4.0) * R));
            u.Linea(x, B - 1, x, B - 3, ranura[15]);
        }

        char numero[8];
        std::snprintf(numero, sizeof numero, "%2d", d);
        TextoSobreBlanco(l, u.X(L + 4), u.Y(T + 2), u.Y(T + 1), numero, u.Pixeles(factorDia));
    }

    char titulo[64];
    std::snprintf(titulo, sizeof titulo, "%s de %4d", NombresDeMeses[mes], ano);
    TextoSobreBlanco(l, u.X(10), u.Y(5), u.Y(5), titulo, u.Pixeles(11));
    DibujarDiasYClave(u, ranura, ultimaFila, Round(d1 - origen));
}


#include "signal/informes2d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/limites.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"
#include "platform/lienzo.h"
#include "platform/texto1252.h"

namespace {

constexpr int MaxDominantes = 512;
constexpr double AGrados = 180.0 / std::numbers::pi;

struct TEntradaDominante {
    int Fila = 0;
    int Columna = 0;
    int Plano = 0;
    double Re = 0.0;
    double Im = 0.0;
    double Potencia = 0.0;
};

// Entries 1..Capacidad; entry 0 is the sentinel above every power.
struct TListaDominantes {
    int Capacidad = 0;
    std::vector<TEntradaDominante> Entradas;
};

std::string Formato(const char* f, double x) {
    char b[64];
    std::snprintf(b, sizeof b, f, x);
    return b;
}
std::string FormatoEntero(const char* f, int x) {
    char b[32];
    std::snprintf(b, sizeof b, f, x);
    return b;
}

double Grados(double y, double x) {
    double g = ArcoTangenteCompleta(y, x) * AGrados;
    return g >= 360.0 ? g - 360.0 : g;
}

fs::path RutaTrabajo(const std::string& archivo) {
    const std::string nombre = NombreSeguro(archivo);
    if (nombre.empty()) throw std::runtime_error("Nombre de archivo vacío: \""_cp + archivo + "\"");
    return BuscarArchivo(CarpetaTrabajo(), nombre);
}

void Cerrar(EscritorTexto& t, const std::string& nombre) {
    if (!t.Cerrar()) throw std::runtime_error("No se puede escribir " + nombre);
}

void ComprobarEsquina(const TRejillaCompleja& r, int nFilas, int nColumnas) {
    if (nFilas < 0 || nColumnas < 0 || nFilas > LadoRejilla || nColumnas > LadoRejilla)
        throw std::out_of_range("Rejilla de "_cp + std::to_string(nFilas) + " x " + std::to_string(nColumnas) +
                                " fuera de 0..512");
    if (nFilas > 0 && nColumnas > 0) r(nFilas - 1, nColumnas - 1);
}

}  // namespace

int NumeroDeOnda(int indice, int n) { return indice <= n / 2 ? indice - 1 : indice - n - 1; }

void SeleccionarDominantes(TRejillaCompleja& rejilla, int nFilas, int nColumnas, int n) {
    ComprobarEsquina(rejilla, nFilas, nColumnas);
    TListaDominantes lista;
    lista.Capacidad = std::min(std::abs(n), MaxDominantes);
    lista.Entradas.assign(static_cast<std::size_t>(lista.Capacidad) + 1, TEntradaDominante{});
    auto& e = lista.Entradas;
    const int N = lista.Capacidad;
    e[0].Potencia = HUGE_VAL;
    if (N > 0)
        for (int i = 1; i <= nFilas; ++i)
            for (int j = 1; j <= nColumnas; ++j) {
                const TComplejo z = rejilla(i - 1, j - 1);
                const double p = static_cast<double>(z.Re) * z.Re + static_cast<double>(z.Im) * z.Im;
                if (p < 0.01 || p < e[N].Potencia) continue;
                int pos = N;
                while (pos >= 1 && e[pos].Potencia <= p) --pos;
                for (int k = N; k > pos + 1; --k) e[k] = e[k - 1];
                e[pos + 1] = {i, j, 0, z.Re, z.Im, p};
            }

    EscritorTexto t(RutaTrabajo("domina.zil"));
    for (int k = 1; k <= N; ++k) {
        const TEntradaDominante& d = e[k];
        const int ip = d.Fila > 0 ? NumeroDeOnda(d.Fila, nFilas) : 0;
        const int jp = d.Columna > 0 ? NumeroDeOnda(d.Columna, nColumnas) : 0;
        t.EscribirLinea(FormatoEntero("%4d", k) + "   " + FormatoEntero("%4d", ip) + FormatoEntero("%4d", jp) +
                        " w(i/j) " + Formato("%8.2f", Grados(jp, ip)) + "     Re " + Formato("%8.2f", d.Re) +
                        "     Im " + Formato("%8.2f", d.Im) + "      r " + Formato("%8.2f", std::sqrt(d.Potencia)) +
                        "      w " + Formato("%8.2f", Grados(d.Im, d.Re)) + "  inTab " +
                        FormatoEntero("%4d", d.Fila) + FormatoEntero("%4d", d.Columna));
    }
    Cerrar(t, "domina.zil");

    if (n >= 1) {
        for (int i = 0; i < nFilas; ++i)
            for (int j = 0; j < nColumnas; ++j) rejilla(i, j) = TComplejo{};
        for (int k = 1; k <= N; ++k)
            if (e[k].Fila > 0)
                rejilla(e[k].Fila - 1, e[k].Columna - 1) = {static_cast<float>(e[k].Re), static_cast<float>(e[k].Im)};
    } else {
        for (int k = 1; k <= N; ++k)
            if (e[k].Fila > 0 && !(e[k].Fila == 1 && e[k].Columna == 1))
                rejilla(e[k].Fila - 1, e[k].Columna - 1) = TComplejo{};
    }
}

namespace {

void EscribirTabla(EscritorTexto& t, const TRejillaCompleja& r, int R, int C, int A, int B,
                   const std::string& titulo) {
    t.EscribirLinea(std::to_string(A) + " " + std::to_string(B) + " " + titulo);
    std::string cab(7, ' ');
    for (int jp = -B; jp <= B; ++jp) cab += FormatoEntero("%9d", jp);
    t.EscribirLinea(cab);
    t.EscribirLinea("");
    auto punto = [&](int ip, int jp) -> const TComplejo& {
        return r(ip < 0 ? R + ip : ip, jp < 0 ? C + jp : jp);
    };
    for (int ip = -A; ip <= A; ++ip) {
        std::string amp = FormatoEntero("%4d", ip) + "   ";
        std::string fas(7, ' ');
        for (int jp = -B; jp <= B; ++jp) {
            const TComplejo& z = punto(ip, jp);
            amp += Formato("%9.2f", std::hypot(static_cast<double>(z.Re), static_cast<double>(z.Im)));
            fas += Formato("%9.2f", Grados(z.Im, z.Re));
        }
        t.EscribirLinea(amp);
        t.EscribirLinea(fas);
        t.EscribirLinea("");
    }
}

// Gaussian factor in one direction; a width of 0 keeps wave number 0 only.
double FactorGauss(int w, int k) {
    if (k == 0) return w == 0 ? 1.0 : 0.0;
    const double x = static_cast<double>(w) / k;
    return std::exp(-x * x);
}

}  // namespace

void FiltrarEspectro2D(TRejillaCompleja& rejilla, int nFilas, int nColumnas, int kFilas, int kColumnas,
                       bool gaussiano, const std::string& archivo, const std::string& titulo) {
    ComprobarEsquina(rejilla, nFilas, nColumnas);
    const int A = std::min(kFilas, nFilas / 2);
    const int B = std::min(kColumnas, nColumnas / 2);
    EscritorTexto t(RutaTrabajo(archivo));
    EscribirTabla(t, rejilla, nFilas, nColumnas, A, B, titulo);
    t.EscribirLinea("");
    t.EscribirLinea("");
    for (int i = 1; i <= nFilas; ++i) {
        const int ip = NumeroDeOnda(i, nFilas);
        for (int j = 1; j <= nColumnas; ++j) {
            const int jp = NumeroDeOnda(j, nColumnas);
            TComplejo& z = rejilla(i - 1, j - 1);
            if (gaussiano) {
                const double f = FactorGauss(ip, kFilas) * FactorGauss(jp, kColumnas);
                z.Re = static_cast<float>(z.Re * f);
                z.Im = static_cast<float>(z.Im * f);
            } else if (std::abs(jp) > kColumnas || std::abs(ip) > kFilas) {
                z = TComplejo{};
            }
        }
    }
    EscribirTabla(t, rejilla, nFilas, nColumnas, A, B, titulo);
    Cerrar(t, NombreSeguro(archivo));
}

std::string TextoSuperficieEspectro(const TRejillaCompleja& rejilla, int nFilas, int nColumnas, double escala) {
    ComprobarEsquina(rejilla, nFilas, nColumnas);
    std::string s;
    auto linea = [&s](const std::string& l) { s += l + "\r\n"; };
    linea(std::to_string(std::max(0, nFilas - 1) * 2 * std::max(0, nColumnas - 1)));
    auto h = [&](int p, int q) {
        const TComplejo& z = rejilla(p - 1, q - 1);
        return std::pow(std::hypot(static_cast<double>(z.Re), static_cast<double>(z.Im)), 0.25) * escala;
    };
    auto vertice = [&](int x, int y, double z) {
        // Five characters, zero-padded ("-0002"): the shared formatter has no zero flag.
        linea(FormatoEntero("%05d", x) + " " + FormatoEntero("%05d", y) + " " + FormatearReal("12.4", z));
    };
    auto colores = [&](double tono) {
        for (double v : {1.0, 0.8}) {
            int r, g, b;
            HsbARgb(tono, 0.5, v, r, g, b);
            linea(FormatoEntero("%4d", r) + FormatoEntero("%4d", g) + FormatoEntero("%4d", b) + "   0");
        }
    };
    for (int i = 1; i <= nFilas - 1; ++i) {
        const int a = NumeroDeOnda(i, nFilas);
        for (int j = 2; j <= nColumnas; ++j) {
            const int b = NumeroDeOnda(j - 1, nColumnas);
            const TComplejo& zf = rejilla(i, j - 2);  // point (i + 1, j - 1)
            const double tono = Grados(zf.Im, zf.Re);
            const double h1 = h(i, j - 1), h2 = h(i + 1, j - 1), h3 = h(i + 1, j), h4 = h(i, j);
            linea(b % 10 == 0 ? "12" : "");
            colores(tono);
            vertice(a, b, h1);
            vertice(a + 1, b, h2);
            vertice(a + 1, b + 1, h3);
            linea(a % 10 == 0 ? "13" : "");
            colores(tono);
            vertice(a, b, h1);
            vertice(a + 1, b + 1, h3);
            vertice(a, b + 1, h4);
        }
    }
    return s;
}

void EscribirSuperficieEspectro(const std::string& archivo, const TRejillaCompleja& rejilla, int nFilas,
                                int nColumnas, double escala) {
    const std::string texto = TextoSuperficieEspectro(rejilla, nFilas, nColumnas, escala);
    if (!EscribirArchivoSeguro(RutaTrabajo(archivo), texto))
        throw std::runtime_error("No se puede escribir " + NombreSeguro(archivo));
}

// ---- "kinoFur" ---------------------------------------------------------------------------

namespace {

// The cells are laid out on the 1000-pixel page the current page scales and
// every edge and text is put where that page has it, grown (`f`, 1 on that
// page or a smaller one). Laid out in the larger page's own whole pixels, a
// cell of one pixel there became two and the captions set after the picture
// stood far off their place.
struct TCeldasKino {
    Lienzo* L;
    int izquierda, arriba, anchoColumna, s, alto;  // alto: the rows drawn of the picture
    int cabecera = 0;                              // the captions' line above row 1
    int paso = 1;                                  // every paso-th point, in a box too small for one a pixel
    int hueco = 5;                                 // pixels between rows
    bool ejes = false;                             // the spectra carry wave-number axes (labels in the gaps)
    double f = 1;                                  // the current page over the 1000-pixel page
    // A place of the 1000-pixel page on the current page.
    int P(int v) const { return f > 1 ? static_cast<int>(std::lround(v * f)) : v; }
    // The letters' height and a text's width as the 1000-pixel page measures them.
    int Th() const { return AltoEnPaginaDeMil(*L, "M"); }
    int Tw(const std::string& t) const { return AnchoEnPaginaDeMil(*L, t); }
    // The baseline of row r (1..4).
    int Base(int r) const { return arriba + cabecera + s + r * s * alto + hueco * (r - 1); }
    int Columna(int k) const { return izquierda + k * anchoColumna; }
    // Cell (a, b) of row r (1..4) of column k.
    void Celda(int k, int r, int a, int b, TColor c) const {
        if (paso > 1) {
            if ((a - 1) % paso != 0 || (b - 1) % paso != 0) return;
            a = (a - 1) / paso + 1;
            b = (b - 1) / paso + 1;
        }
        const int x0 = Columna(k);
        const int base = Base(r);
        if (f > 1) {
            // The cell's edges grown, so that cells of a fraction of a pixel more keep the picture's size.
            const bool punto = s <= 1;
            const int xa = punto ? x0 + a : x0 + s * (a - 1), xb = punto ? xa + 1 : x0 + s * a;
            const int ya = punto ? base - b : base - s * (b + 1), yb = punto ? ya + 1 : base - s * b;
            L->Brush.Color = c;
            L->Brush.Estilo = EstiloBrocha::Solida;
            L->FillRect(TRect{P(xa), P(ya), P(xb), P(yb)});
            return;
        }
        if (s <= 1) {
            L->SetPixel(x0 + a, base - b, c);
            return;
        }
        L->Brush.Color = c;
        L->Brush.Estilo = EstiloBrocha::Solida;
        L->FillRect(TRect{x0 + s * (a - 1), base - s * (b + 1), x0 + s * a, base - s * b});
    }
};

// The colour of a spectrum cell of amplitude m = |F|^(1/8) (held to 1.52):
// a hue on a colour device; on one without colour (which would turn every
// hue black) a grey, darker for the larger, as the pictures beside keep theirs.
TColor ColorEspectroKino(double m) {
    if (DispositivoEnColor()) return ColorDeDispositivo(ColorHsb(360 - 360 * m / 1.52, 0.5, 1));
    const int v = std::clamp(static_cast<int>(std::lround(235 * (1 - m / 1.52))), 0, 255);
    return RGB(v, v, v);
}

int Componente(double v) { return std::clamp(static_cast<int>(std::trunc(v)), 0, 255); }

// Draws the picture held in the planes (row 1) and, with channels, its three
// channel images (rows 2-4), in complementary colours when `complemento`.
void DibujarImagen(const TCeldasKino& c, int columna, const std::array<TRejillaCompleja*, 3>& p, int W, int H,
                   bool canales, bool complementoImagen) {
    auto col = [](int r, int g, int b, bool comp) { return comp ? RGB(255 - r, 255 - g, 255 - b) : RGB(r, g, b); };
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            const int R = Componente((*p[0])(x, y).Re), G = Componente((*p[1])(x, y).Re),
                      B = Componente((*p[2])(x, y).Re);
            c.Celda(columna, 1, x + 1, y + 1, col(R, G, B, complementoImagen));
        }
    if (!canales) return;
    // Drawn twice, the second time in complementary colours, which stay.
    for (bool comp : {false, true})
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y) {
                const int R = Componente((*p[0])(x, y).Re), G = Componente((*p[1])(x, y).Re),
                          B = Componente((*p[2])(x, y).Re);
                c.Celda(columna, 2, x + 1, y + 1, col(R, R / 5, R / 5, comp));
                c.Celda(columna, 3, x + 1, y + 1, col(G / 5, G, G / 5, comp));
                c.Celda(columna, 4, x + 1, y + 1, col(B / 5, B / 5, B, comp));
            }
}

// The cell size and the share of points drawn so that three columns of
// four rows fit the box: the size the device asks for, smaller when the
// box is smaller (a page cell), and every paso-th point when even one
// pixel a point is too much. An unknown height (0) does not limit.
void AjustarCeldasKino(TCeldasKino& c, int W, int H, int altoCaja) {
    const int anchoUtil = std::max(1, c.anchoColumna - 4);
    // Three gaps between the rows, and with axes a fourth under the last row for its labels.
    const int altoUtil = altoCaja > 0 ? std::max(1, altoCaja - c.cabecera - (c.ejes ? 4 : 3) * c.hueco) : 0;
    auto cabe = [&](int s, int paso) {
        const int w = (W + paso - 1) / paso, h = (H + paso - 1) / paso;
        return s * w <= anchoUtil && (altoUtil == 0 || s * (4 * h + 1) <= altoUtil);
    };
    while (c.s > 1 && !cabe(c.s, 1)) --c.s;
    c.s = std::max(1, c.s);
    while (!cabe(c.s, c.paso) && c.paso < std::max(W, H)) ++c.paso;
    c.alto = (H + c.paso - 1) / c.paso;
}

// The label of wave number k of n on a spectrum axis: the transform holds
// 0..n/2 and then the negative waves, -n/2 + 1..-1.
std::string EtiquetaOnda(int k, int n) {
    if (2 * k == n) return "±"_cp + std::to_string(n / 2);
    return std::to_string(2 * k < n ? k : k - n);
}

// Whether the spectra of cells so laid out leave room for their axes: the
// labels of a quarter of the waves side by side under a panel, four beside
// it below the channel's name, and the key with the axes' name in row 1.
bool CabenEjesKino(const TCeldasKino& c, int W, int H) {
    const int th = c.Th();
    const int ancho = c.s * ((W + c.paso - 1) / c.paso), alto = c.s * c.alto;
    const int etiqueta = std::max(c.Tw(EtiquetaOnda(W / 2, W)), c.Tw(EtiquetaOnda(3 * H / 4, H)));
    return alto >= 8 * th && ancho >= 4 * (c.Tw(EtiquetaOnda(W / 2, W)) + c.Tw("  ")) &&
           ancho + 5 + etiqueta <= c.anchoColumna - 2;
}

// The wave-number axes of the spectrum in row r (column 1): ticks and
// labels at 0, a quarter, a half and three quarters of the waves, along
// the panel's foot and its right side.
void EjesEspectroKino(const TCeldasKino& c, int r, int W, int H) {
    Lienzo& l = *c.L;
    const int th = c.Th();
    const int x0 = c.Columna(1), base = c.Base(r);
    const int derecha = x0 + c.s * ((W + c.paso - 1) / c.paso), pie = base - c.s;
    l.Pen.Color = ColorDeDispositivo(RGB(0, 0, 0));
    l.Pen.Ancho = 1;
    l.Pen.Estilo = EstiloPluma::Solida;
    for (int q = 0; q < 4; ++q) {
        const int k = q * W / 4;
        const int x = x0 + static_cast<int>(std::lround(c.s * (double(k) / c.paso + 0.5)));
        l.MoveTo(c.P(x), c.P(pie));
        l.LineTo(c.P(x), c.P(pie + 3));
        const std::string t = EtiquetaOnda(k, W);
        l.TextOut(c.P(x - c.Tw(t) / 2), c.P(pie + 3), t);
        const int j = q * H / 4;
        const int y = base - static_cast<int>(std::lround(c.s * (double(j) / c.paso + 0.5)));
        l.MoveTo(c.P(derecha), c.P(y));
        l.LineTo(c.P(derecha + 3), c.P(y));
        l.TextOut(c.P(derecha + 5), c.P(y - th / 2), EtiquetaOnda(j, H));
    }
}

// Captions: what each column holds (its line above row 1), the channel of
// each lower row where there is room beside it, and in the first row of
// the middle column (which holds no picture) the key of the spectra's colours.
void LeyendasKino(const TCeldasKino& c, int W, int H, bool canales, int dominantes) {
    Lienzo& l = *c.L;
    const int th = c.Th();
    const int ancho = c.s * ((W + c.paso - 1) / c.paso);
    // The first of the texts that fits in the column from x.
    auto escribir = [&](int k, int x, int y, std::initializer_list<std::string> textos) {
        for (const std::string& t : textos)
            if (x + c.Tw(t) <= c.Columna(k) + c.anchoColumna - 2) {
                l.TextOut(c.P(x), c.P(y), t);
                return;
            }
    };
    const std::string n = std::to_string(std::abs(dominantes));
    const std::string rehecha = dominantes > 0   ? "rehecha con sus " + n + " ondas mayores"
                                : dominantes < 0 ? "rehecha sin sus " + n + " ondas mayores"
                                                 : std::string("rehecha entera");
    const std::string corta = dominantes > 0 ? "rehecha (" + n + ")" : dominantes < 0 ? "rehecha (-" + n + ")"
                                                                                    : std::string("rehecha");
    escribir(0, c.Columna(0), c.arriba, {canales ? "imagen y canales R, G, B" : "imagen", "imagen"});
    escribir(1, c.Columna(1), c.arriba, {"espectros de amplitud de R, G, B", "espectros de amplitud", "espectros"});
    escribir(2, c.Columna(2), c.arriba, {rehecha, corta});
    // The channel images stay in their complementary colours: the red one shows cyan.
    const std::string canal[3] = {"rojo", "verde", "azul"};
    for (int k = 0; k < 3; ++k) {
        if (k != 1 && !canales) continue;
        for (int r = 2; r <= 4; ++r) {
            const std::string& t = canal[r - 2];
            const int x = c.Columna(k) + ancho + 4, y = c.Base(r) - c.s * c.alto - c.s;
            if (k == 1) {
                escribir(k, x, y, {t});
                if (c.ejes) EjesEspectroKino(c, r, W, H);
            } else {
                escribir(k, x, y, {"canal " + t + ",", t});
                escribir(k, x, y + th, {"en complementario"});
            }
        }
    }
    // The key: hue from the amplitude, m = |F|^(1/8) up to 1.52.
    const int arribaClave = c.Base(1) - c.s * c.alto - c.s;
    if (arribaClave + 5 * th > c.Base(1)) return;
    const int x = c.Columna(1);
    escribir(1, x, arribaClave, {"color: |F| (amplitud)", "|F|"});
    const TBrocha brocha = l.Brush;
    int y = arribaClave + th;
    for (int i = 1; i <= 4; ++i, y += th) {
        const double m = 1.52 * i / 4;
        l.Brush.Estilo = EstiloBrocha::Solida;
        l.Brush.Color = ColorEspectroKino(m);
        l.FillRect(TRect{c.P(x), c.P(y + 1), c.P(x + 2 * c.Tw("M")), c.P(y + th - 1)});
        char t[48];
        std::snprintf(t, sizeof t, i == 4 ? "%.3g o más"_cp : "%.3g", std::pow(m, 8.0));
        escribir(1, x + 3 * c.Tw("M"), y, {std::string(t)});
    }
    l.Brush = brocha;
    if (c.ejes) {
        escribir(1, x, y + th / 2, {"ejes: ondas por imagen,"});
        escribir(1, x, y + th / 2 + th, {"en x al pie, en y a la derecha"});
    }
}

}  // namespace

void AnalizarImagenFourier(int izquierda, int arriba, int ancho, double onda, double armonico, double edad,
                           double /*dia*/, double /*latitud*/, double /*longitud*/, int alto,
                           TDispositivo& dispositivo) {
    if (!dispositivo.Lienzo) return;
    // Laid out on the 1000-pixel page this page scales, in that page's box.
    const double f = EscalaSobrePaginaDeMil();
    if (f > 1) CajaEnPaginaDeMil(izquierda, arriba, ancho, alto, izquierda, arriba, ancho, alto);
    // Pixels a picture point: more than the column never fits, and the cells shrink to fit it.
    const int s = EnteroEnRango(std::trunc(dispositivo.EsPantalla ? armonico + 0.4999 : 12 * armonico + 0.4999), 1,
                                std::max(1, ancho / 3));
    TRejillaCompleja r, g, b;
    ReservarRejillaCompleja(r);
    ReservarRejillaCompleja(g);
    ReservarRejillaCompleja(b);
    int W = 0, H = 0;
    LeerArchivoTGA(r, g, b, "eye128.tga", W, H);
    if (W <= 0 || H <= 0) return;
    const std::array<TRejillaCompleja*, 3> planos{&r, &g, &b};
    Lienzo& l = *dispositivo.Lienzo;
    const TFuente fuente = l.Font;
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(static_cast<int>(EscalarAPixeles(8)));
    l.Font.Color = ColorDeDispositivo(RGB(0, 0, 0));
    l.Fondo = ModoFondo::Transparente;
    TCeldasKino celdas{dispositivo.Lienzo, izquierda, arriba, ancho / 3, s, H};
    celdas.f = f;
    celdas.cabecera = celdas.Th() + 4;
    // The spectra get wave-number axes, their labels in wider gaps between
    // the rows, where the cells leave room for them.
    TCeldasKino conEjes = celdas;
    conEjes.ejes = true;
    conEjes.hueco = celdas.Th() + 6;
    AjustarCeldasKino(conEjes, W, H, alto);
    if (CabenEjesKino(conEjes, W, H)) celdas = conEjes;
    else AjustarCeldasKino(celdas, W, H, alto);
    const bool canales = onda > 1;
    const int dominantes = static_cast<int>(std::trunc(std::clamp(edad, -1e6, 1e6)));
    LeyendasKino(celdas, W, H, canales, dominantes);
    l.Font = fuente;

    DibujarImagen(celdas, 0, planos, W, H, canales, false);

    for (auto* p : planos)
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y) (*p)(x, y).Re = 255.0f - (*p)(x, y).Re;

    const char* superficies[3] = {"r.ptc", "g.ptc", "b.ptc"};
    for (int k = 0; k < 3; ++k) {
        TransformarFourier2D(*planos[k], W, H, 1);
        EscribirSuperficieEspectro(superficies[k], *planos[k], W, H, edad);
    }

    for (int k = 0; k < 3; ++k)
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y) {
                const TComplejo z = (*planos[k])(x, y);
                const double m = std::min(std::pow(std::hypot(static_cast<double>(z.Re), z.Im), 0.125), 1.52);
                celdas.Celda(1, k + 2, x + 1, y + 1, ColorEspectroKino(m));
            }

    for (auto* p : planos) {
        SeleccionarDominantes(*p, W, H, dominantes);
        TransformarFourier2D(*p, W, H, -1);
    }
    for (auto* p : planos)
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y) {
                if (x == 0 && y == 0) continue;
                TComplejo& z = (*p)(x, y);
                z = {static_cast<float>(std::hypot(static_cast<double>(z.Re), z.Im)), 0.0f};
            }

    DibujarImagen(celdas, 2, planos, W, H, canales, true);
    // The grids are freed as they leave scope.
}

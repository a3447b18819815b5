#include "harmonics/flor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "astronomy/carta.h"
#include "astronomy/esfera.h"
#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "harmonics/legendre.h"
#include "harmonics/potencia.h"

namespace {

constexpr double Pi = std::numbers::pi;
constexpr int MaxPuntosFlor = 60;
constexpr int MaxArmonicosRPB = 96;
constexpr int MaxPuntosSuma = 49;
// The largest denominator of the fractions of the circle ("@" takes it from the sub-harmonic).
constexpr int MaxDenominadorFlor = 360;

int Redondear(double x) { return (int)std::nearbyint(x); }

bool Tiene(std::string_view texto, std::string_view palabra) { return texto.find(palabra) != std::string_view::npos; }

std::string Formato(const char* f, double v) {
    char b[64];
    std::snprintf(b, sizeof b, f, v);
    return b;
}

// The shared obliquity, put back however the drawing ends.
class ObliquidadGuardada {
public:
    ObliquidadGuardada() : guardada_(OblicuidadVigente) {}
    ~ObliquidadGuardada() { OblicuidadVigente = guardada_; }
    ObliquidadGuardada(const ObliquidadGuardada&) = delete;
    ObliquidadGuardada& operator=(const ObliquidadGuardada&) = delete;

private:
    double guardada_;
};

// Sets the canvas font to the face and the size whose height reaches `altura`.
// On a page larger than 1000 pixels it is the size the 1000-pixel page takes,
// grown: taken up to a whole point on each page, a 14.1-point height became
// 15 points there and a 20.6-point one 21 here, and the table's glyphs stood
// 2.5 pixels short of the scale on the screen's page of 1461 pixels.
void Letra(Lienzo& l, const std::string& cara, double altura, bool negrita, TColor color) {
    const double f = EscalaSobrePaginaDeMil();
    const int puntos = TamanoDeLetraParaAltura(cara, f > 1 ? altura / f : altura);
    if (f > 1) l.Font.FijarSize(std::max(1, static_cast<int>(std::lround(puntos * f))));
    l.Font.Nombre = cara;
    l.Font.Negrita = negrita;
    l.Font.Color = color;
}

void TextoCentrado(Lienzo& l, int x, int y, const std::string& s) {
    l.TextOut(x - l.TextWidth(s) / 2, y - l.TextHeight(s) / 2, s);
}

void Linea(Lienzo& l, int x1, int y1, int x2, int y2) {
    l.MoveTo(x1, y1);
    l.LineTo(x2, y2);
}

struct TablaFlor {
    // Entry -1 (header) at index 0, entry k at index k + 1.
    std::vector<TPuntoFlor> e = std::vector<TPuntoFlor>(MaxPuntosFlor + 2);
    int t = 0;
    double sumaCos = 0, sumaSen = 0;
    TPuntoFlor& operator[](int i) { return e[i + 1]; }

    void Anadir(const TPosicion& p, const std::string& codigo, int H) {
        if (t < MaxPuntosFlor) ++t;
        TPuntoFlor& f = (*this)[t];
        f.Longitud = (float)NormalizarGrados(H * p.Longitud);
        f.Latitud = (float)p.Latitud;
        f.Codigo = codigo.substr(0, 4);
        f.FinGrupo = false;
        sumaCos += std::cos(GradosARadianes(f.Longitud));
        sumaSen += std::sin(GradosARadianes(f.Longitud));
    }
};

// What the colours of the table mean, in lines under it inside the box:
// the harmonic each colour stands for (the discs and hands of the dials, the
// numbers of "texto"), or with "RPB" the hue scale of the phases; and what
// the two numbers of the corner are.
enum class ModoClave { Dial, Texto, Fases };

// Height of the key's letters for cells of width cw: the corner's small
// letters, never below 2.5 mm. On a larger page the 2.5 mm are the 1000-pixel
// page's grown: in the larger page's own resolution, rounded to whole pixels
// there, they came out 14 pixels at 1461 where 9 grow to 13, and the key's
// numbers took a point more than the scale gives.
double AlturaClave(double cw) {
    const double f = EscalaSobrePaginaDeMil();
    if (f <= 1) return std::max(cw / 4.25, (double)DecimasMmAPixeles(25));
    ComoPaginaDeMil mil;
    return std::max(cw / 4.25, DecimasMmAPixeles(25) * f);
}
// Room of the key: a caption line, the swatches (or the hue strip with its
// numbers under it) and the corner's line.
constexpr double AlturaLineasClave = 4.0;

void ClaveDeFlor(Lienzo& l, ModoClave modo, const std::string& lista, int H, bool fracciones, int x, int y,
                 int ancho, double alturaLetra) {
    Letra(l, "Arial", alturaLetra, false, ColorDeDispositivo(0));
    l.Fondo = ModoFondo::Transparente;
    const int h = l.TextHeight("M");
    const int salto = h + h / 4;
    std::string titulo;
    if (modo == ModoClave::Fases)
        titulo = "Color: fase del punto respecto a la resultante (\xB0); disco arriba: en fase, abajo: opuesto";
    else if (modo == ModoClave::Texto)
        titulo = fracciones ? "Color: arm\xF3nico que mejor ajusta; sobre la diagonal, fracci\xF3n del c\xEDrculo"
                            : "Color: arm\xF3nico que mejor ajusta";
    else
        titulo = "Color: arm\xF3nico que mejor ajusta (agujas: 1-12; discos: " +
                 (lista.empty() ? std::string("-") : TextoArmonicosActivos()) + ", en claro, mayor = mejor)";
    // A caption wider than the box takes smaller letters, down to 2 mm, and
    // never under 9 pixels on a page of 1000, as much more on a larger page
    // (on a page of several cells 2 mm of the shrunk device is a few pixels).
    const int legible = PuntosAlturaEnPagina(l, 9);
    while (l.TextWidth(titulo) > ancho && l.Font.Size > legible && l.TextHeight("M") > DecimasMmAPixeles(20))
        l.Font.FijarSize(l.Font.Size - 1);
    l.TextOut(x, y, titulo);
    Letra(l, "Arial", alturaLetra, false, ColorDeDispositivo(0));
    y += salto;
    if (modo == ModoClave::Fases) {
        // The hue strip from 0 to 360 degrees, with its numbers every 90.
        const int largo = std::min(ancho - l.TextWidth("360"), 24 * h);
        l.Brush.Estilo = EstiloBrocha::Solida;
        for (int k = 0; k < 72; ++k) {
            const TColor c = ColorHsb(5.0 * k + 2.5, 1, 1);
            l.Brush.Color = ColorDeFondo(c);
            l.Pen = TPluma{ColorDeDispositivo(c), 1, EstiloPluma::Solida};
            l.Rectangle(x + largo * k / 72, y, x + largo * (k + 1) / 72 + 1, y + h / 2);
        }
        l.Font.Color = ColorDeDispositivo(0);
        for (int g = 0; g <= 360; g += 90) {
            const std::string t = std::to_string(g);
            l.TextOut(x + largo * g / 360 - l.TextWidth(t) / 2 + (g == 0 ? l.TextWidth(t) / 2 : 0), y + h / 2, t);
        }
        y += h / 2;
    } else {
        // A swatch of each harmonic's colour, 1 to 12, with its number. Each
        // stands where the 1000-pixel page has it, grown: stepped by a larger
        // page's own hinted widths the last numbers drifted 20 pixels right.
        const double f = std::max(1.0, EscalaSobrePaginaDeMil());
        auto crecer = [f](int v) { return static_cast<int>(std::lround(v * f)); };
        int xc = 0;  // from x, in the 1000-pixel page's pixels
        l.Font.Negrita = true;
        const int hMil = AltoEnPaginaDeMil(l, "M");
        for (int k = 1; k <= 12; ++k) {
            const TColor c = ColorArmonico(k, 12);
            const std::string t = std::to_string(k);
            l.Brush.Estilo = EstiloBrocha::Solida;
            l.Brush.Color = ColorDeFondo(c);
            l.Pen = TPluma{ColorDeDispositivo(c), 1, EstiloPluma::Solida};
            l.Rectangle(x + crecer(xc), y + h / 6, x + crecer(xc) + 2 * h / 3, y + h - h / 6);
            l.Font.Color = ColorDeDispositivo(ColorLegibleSobre(c));
            l.TextOut(x + crecer(xc + 2 * hMil / 3 + 2), y, t);
            xc += 2 * hMil / 3 + 2 + AnchoEnPaginaDeMil(l, t) + hMil / 2;
        }
        l.Font.Negrita = false;
    }
    y += salto;
    l.Font.Color = ColorDeDispositivo(0);
    std::string esquina = std::string(modo == ModoClave::Fases ? "%: longitud de la resultante. " : "") +
                          "Esquina: |suma de los puntos|\xB2 y peso de orbe de H" + std::to_string(H) +
                          " (orbe 360/13)";
    while (l.TextWidth(esquina) > ancho && l.Font.Size > 1 && l.TextHeight("M") > DecimasMmAPixeles(20))
        l.Font.FijarSize(l.Font.Size - 1);
    l.TextOut(x, y, esquina);
}

// Amplitude and phase (1-based by column) of the resultant of the sum point
// set in chart 1 at each harmonic of the list times H ("RPB").
void VectoresRPB(TCarta* carta1, const std::string& lista, int nh, int H, std::vector<double>& amplitud,
                 std::vector<double>& fase) {
    amplitud.assign(nh + 1, 0.0);
    fase.assign(nh + 1, 0.0);
    if (!carta1) return;
    double lon[MaxPuntosSuma + 1], peso[MaxPuntosSuma + 1];
    int n = 0;
    const int tokens = ContarTokensPuntos(DominiosArmonicos);
    for (int k = 1; k <= tokens && n < MaxPuntosSuma; ++k) {
        TPosicion p;
        if (carta1->PosicionConCodigo(OpcionesCarta, TokenPuntos(DominiosArmonicos, k), p)) {
            ++n;
            lon[n] = p.Longitud;
            peso[n] = 1;
        }
    }
    for (int j = 1; j <= nh; ++j)
        CalcularVectorArmonico(lon, peso, n, (unsigned char)lista[j - 1] * (double)H, amplitud[j], fase[j]);
}

// What every cell of the table needs.
struct TCeldasFlor {
    TCeldasFlor(Lienzo& lienzo, TablaFlor& t, std::string_view o, const std::string& armonicos)
        : l(lienzo), tabla(t), opciones(o), lista(armonicos) {}
    Lienzo& l;
    TablaFlor& tabla;
    std::string_view opciones;
    const std::string& lista;
    int H = 1, K = 12, tamanoCelda = 8;
    double cw = 1, ch = 1;
    bool rpb = false, texto = false, barra = false;
    std::vector<double> amplitud, fase;
    std::string simbolos;
};

// The corner (the squared resultant of all points) and the reference cell
// (the Gaussian orb weight of H); the other two dead cells stay empty.
void CeldaMuerta(TCeldasFlor& c, int i, int j, int X, int Y) {
    Lienzo& l = c.l;
    Letra(l, "Courier New", c.cw / 4.25, false, ColorDeDispositivo(0));
    l.Fondo = ModoFondo::Transparente;
    if (i == -1 && j == -1) {
        Letra(l, "Courier New", c.cw / 3.5, true, ColorDeDispositivo(0));
        TextoCentrado(l, X, Y,
                      Formato("%4.1f", c.tabla.sumaCos * c.tabla.sumaCos + c.tabla.sumaSen * c.tabla.sumaSen));
    } else if (i == 0 && j == 0) {
        TextoCentrado(l, X - Redondear(c.cw / 2), Y - Redondear(c.ch / 2), Formato("%4.2f", PesoOrbeGauss(360.0 / 13, c.H)));
    }
}

// A header cell: the point's glyph, or with "RPB" the column's harmonic.
void CeldaCabecera(TCeldasFlor& c, int i, int j, int X, int Y) {
    Lienzo& l = c.l;
    if (i == -1 && c.rpb) {
        l.Font.FijarSize(Redondear(c.tamanoCelda * 1.333));
        l.Fondo = ModoFondo::Transparente;
        TextoCentrado(l, X, Y, std::to_string((unsigned char)c.lista[j - 1]));
        l.Font.FijarSize(c.tamanoCelda);
        return;
    }
    int sa = 0, sb = 0;
    DibujarGlifos(c.tabla[i == -1 ? j : i].Codigo, X, Y, 0, -1, sa, sb, l);
}

// The angle S from point j to point i as a number or a fraction ("texto").
void CeldaTexto(TCeldasFlor& c, int i, int j, int X, int Y, double S, TColor U) {
    Lienzo& l = c.l;
    std::string numero = Formato("%3.0f", S);
    if (c.barra) numero = Recortar(numero);
    if (!c.barra || i >= j || i == 0) {
        TextoCentrado(l, X, Y, numero);
        return;
    }
    int p = 0, k = 0;
    FraccionDeCirculo(1, c.K, 360 - S, p, k);
    const std::string a = Recortar(std::to_string(p)), b = Recortar(std::to_string(k));
    const int h = l.TextHeight(a);
    l.TextOut(X - l.TextWidth(a) / 2, Y - Redondear(h * 47.1 / 40), a);
    l.TextOut(X - l.TextWidth(b) / 2, Y + Redondear(h * 10.3 / 40), b);
    const int media = std::max(l.TextWidth(a), l.TextWidth(b)) / 2;
    const TPluma pluma = l.Pen;
    l.Pen = TPluma{U, 1, EstiloPluma::Solida};
    Linea(l, X - media, Y, X + media, Y);
    l.Pen = pluma;
}

// The dial of the angle S, over a disc in the (light) colour of the
// harmonic of the list it fits best when one fits clearly best.
void CeldaDial(TCeldasFlor& c, int i, int j, int X, int Y, double S, TColor U) {
    double mejor = 0, segundo = mejor - 0.1;
    int indice = 0;
    for (int n = 1; n <= (int)c.lista.size(); ++n) {
        const double v = std::cos(GradosARadianes((unsigned char)c.lista[n - 1] * S));
        if (v > segundo) segundo = v;
        if (v > mejor) {
            indice = n;
            segundo = mejor;
            mejor = v;
        }
    }
    if (mejor - segundo > 0.01 && indice > 0 && !c.rpb && i > 0 && j > 0) {
        const int r = Redondear(0.25 * c.cw * (mejor + 1));
        const TColor color = AclararColor(ColorArmonico((unsigned char)c.lista[indice - 1], 12), 128);
        DibujarElipseLlena(c.l, X, Y, r, r, ColorDeFondo(color), ColorDeDispositivo(color), 1);
    }
    DibujarDialCelda(c.l, X, Y, U, S, c.cw, c.opciones);
}

void CeldaViva(TCeldasFlor& c, int i, int j, int X, int Y) {
    Lienzo& l = c.l;
    const int t = c.tabla.t;
    // With "RPB" a column beyond the points has no point of its own.
    const double S = NormalizarGrados(c.tabla[i].Longitud - (j <= t ? c.tabla[j].Longitud : 0.0));
    const TColor U = i * j < 1 ? ColorDeDispositivo(0) : ColorArmonico(ArmonicoDeMayorCoseno(1, 12, S), 12);
    Letra(l, "Courier New", 1.25 * c.cw / 4.25, true, ColorLegibleSobre(U));
    l.Fondo = ModoFondo::Transparente;
    if (c.texto) {
        CeldaTexto(c, i, j, X, Y, S, U);
    } else if (c.rpb && j > 0) {
        if (i == 0)
            TextoCentrado(l, X, Y, std::to_string(Redondear(100 * c.amplitud[j])) + " %");
        else
            DibujarFaseCelda(l, X, Y,
                             NormalizarGrados((unsigned char)c.lista[j - 1] * c.H * c.tabla[i].Longitud - c.fase[j]),
                             c.cw);
    } else {
        CeldaDial(c, i, j, X, Y, S, U);
    }
}

void DibujarTabla(Lienzo& l, TablaFlor& tabla, std::string_view opciones, const std::string& lista, int H,
                  TCarta* carta1, int x, int y, int lado) {
    if (Tiene(opciones, "@") && Subarmonico > MaxDenominadorFlor + 0.5)
        throw ErrorLimite(MensajeLimite("pwf", "ondaarm=", Subarmonico, MaxDenominadorFlor));
    const int t = tabla.t;
    TCeldasFlor c{l, tabla, opciones, lista};
    c.H = H;
    c.rpb = Tiene(opciones, "RPB");
    c.texto = Tiene(opciones, "texto");
    c.barra = Tiene(opciones, "/");
    const int nh = std::min((int)lista.size(), MaxArmonicosRPB);
    const int L = c.rpb ? nh : t;
    // The key's lines take the bottom of the box; the rows share the rest.
    c.cw = (double)lado / (L + 3);
    const double letraClave = AlturaClave(lado / 13.0);
    const int alturaClave = Redondear(AlturaLineasClave * letraClave) + 2;
    c.ch = (double)(lado - alturaClave) / (t + 3);
    const double cw = c.cw, ch = c.ch;
    if (c.rpb) VectoresRPB(carta1, lista, nh, H, c.amplitud, c.fase);

    std::string titulo = "H" + std::to_string(H);
    if (!TextoArmonicosActivos().empty()) titulo += " (" + TextoArmonicosActivos() + ")";
    Letra(l, "Courier New", cw / 2.5, true, ColorDeDispositivo(0));
    // The title takes the top of the box and the table moves down by its
    // height, into the spare row below the table: above the box it would sit
    // on the page's header lines.
    const int alturaTitulo = l.TextHeight(titulo);
    l.TextOut(x + Redondear((t / 2.0 + 2) * cw) - l.TextWidth(titulo) / 2, y, titulo);
    const int bajada = std::min(Redondear(ch), alturaTitulo + 2);
    y += bajada;

    l.Pen = TPluma{ColorDeDispositivo(0), (int)DecimasMmAPixeles(3), EstiloPluma::Solida};
    c.simbolos = FuenteSimbolosActual();
    Letra(l, c.simbolos, cw / 2.5, false, ColorDeDispositivo(0));
    c.tamanoCelda = l.Font.Size;
    c.K = Tiene(opciones, "@") ? EnteroEnRango(Subarmonico, 1, MaxDenominadorFlor) : 12;

    for (int i = -1; i <= t; ++i)
        for (int j = -1; j <= L; ++j) {
            const int X = x + Redondear((j + 1.5) * cw), Y = y + Redondear((i + 1.5) * ch);
            const bool muerta = (i == -1 && j == -1) || (i == 0 && j == 0) || (i == -1 && j == 0) || (i == 0 && j == -1);
            if (muerta)
                CeldaMuerta(c, i, j, X, Y);
            else if (i == -1 || j == -1)
                CeldaCabecera(c, i, j, X, Y);
            else
                CeldaViva(c, i, j, X, Y);
            if (muerta || (i != -1 && j != -1)) Letra(l, c.simbolos, cw / 2.5, false, ColorDeDispositivo(0));
        }

    l.Pen = TPluma{ColorDeDispositivo(0), (int)DecimasMmAPixeles(3), EstiloPluma::Solida};
    const int bajoTabla = y + Redondear((t + 2) * ch) + std::max(1, std::min(Redondear(ch / 4), Redondear(ch) - bajada));
    for (int i = -1; i <= t; ++i) {
        if (!tabla[i].FinGrupo) continue;
        const int k = i == -1 ? 2 : 1;
        Linea(l, x + Redondear(k * cw), y + Redondear((i + 2) * ch), x + Redondear((L + 2) * cw),
              y + Redondear((i + 2) * ch));
        // With "RPB" the columns are harmonics, not points: a point's group
        // line would stand at no column (and beyond the box when there are
        // more points than harmonics); the table's right edge closes it instead.
        const int columna = c.rpb && i > 0 ? L : i;
        Linea(l, x + Redondear((columna + 2) * cw), y + Redondear(k * ch), x + Redondear((columna + 2) * cw),
              y + Redondear((t + 2) * ch));
    }
    ClaveDeFlor(l, c.rpb ? ModoClave::Fases : c.texto ? ModoClave::Texto : ModoClave::Dial, lista, H, c.barra,
                x + Redondear(cw / 2), bajoTabla, lado - Redondear(cw / 2), letraClave);
}

}  // namespace

int ArmonicoDeMayorCoseno(int primero, int ultimo, double angulo) {
    int mejor = primero;
    double c = -2;
    for (int k = primero; k <= ultimo; ++k) {
        const double v = std::cos(GradosARadianes(k * angulo));
        if (v > c) {
            c = v;
            mejor = k;
        }
    }
    return mejor;
}

void FraccionDeCirculo(int primero, int ultimo, double angulo, int& p, int& k) {
    k = ArmonicoDeMayorCoseno(primero, ultimo, angulo);
    p = (int)std::nearbyint(angulo * k / 360);
    if (p == 0) p = k;
}

void DibujarDialCelda(Lienzo& l, int x, int y, TColor color, double angulo, double anchoCelda,
                      std::string_view opciones) {
    const double r = anchoCelda / 2.325;
    if (!Tiene(opciones, "C")) DibujarCirculo(l, x, y, Redondear(r), -1, ColorDeDispositivo(0), DecimasMmAPixeles(2));
    if (!Tiene(opciones, "A")) {
        const TPluma pluma = l.Pen;
        l.Pen = TPluma{ColorDeDispositivo(0), (int)DecimasMmAPixeles(1), EstiloPluma::Solida};
        Linea(l, x - Redondear(r), y, x - Redondear(0.667 * r), y);
        l.Pen = pluma;
    }
    const double a = GradosARadianes(angulo + 180);
    DibujarMedalla('B', color, x, y, x + Redondear(r * std::cos(a)), y - Redondear(r * std::sin(a)), Redondear(r), l);
}

void DibujarFaseCelda(Lienzo& l, int x, int y, double angulo, double anchoCelda) {
    const double g = anchoCelda / 2.325;
    const TColor c = ColorDeDispositivo(ColorHsb(angulo, 1, 1));
    const TPluma pluma = l.Pen;
    l.Pen = TPluma{c, (int)DecimasMmAPixeles(3), EstiloPluma::Solida};
    const int m = Redondear(0.75 * g);
    Linea(l, x - m, y, x + m, y);
    Linea(l, x, y - m, x, y + m);
    const double co = std::cos(GradosARadianes(angulo));
    int d = Redondear(g * std::fabs(co) / 2);
    if (co < 0) d = -d;
    DibujarElipseLlena(l, x, y - d, std::abs(d), std::abs(d), c, c, 1);
    l.Pen = pluma;
}

void DibujarDiagramaOblicuidad(Lienzo& l, int x, int y, int lado) {
    ObliquidadGuardada guarda;
    OblicuidadVigente = 23.45;
    std::array<double, 360> ra{};
    for (int k = 0; k < 360; ++k) {
        double delta = 0;
        EclipticasAEcuatoriales(ra[k], delta, k + 0.5, 0);
    }

    // Everything stays in the square: the title and the hue key over the map,
    // the degrees and the axis names left of it and under it.
    l.Font.Nombre = "Arial";
    l.Font.FijarSize((int)EscalarAPixeles(7));
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
    l.Fondo = ModoFondo::Transparente;
    const int h = l.TextHeight("M");
    const int d = DecimasMmAPixeles(10);
    const int grados = l.TextWidth("360");
    const std::string clave = "arco en A.R. menos arco en longitud (\xB0; en blanco, grados enteros):";
    std::vector<std::string> lineasClave = {clave};
    if (l.TextWidth(clave) > lado) lineasClave = {"arco en A.R. menos arco en longitud", "(\xB0; en blanco, grados enteros):"};
    const int arriba = (2 + (int)lineasClave.size()) * h + h / 2;
    const int izquierda = h + 6 + grados + d;
    const int abajo = d + 2 + 2 * h + 2;
    const int s = std::max(1, std::min(lado - izquierda - grados / 2 - 1, lado - arriba - abajo));
    const int xt = x, yt = y;
    x += izquierda;
    y += arriba;

    l.Pen = TPluma{ColorDeDispositivo(0xFF00FF), 1, EstiloPluma::Solida};
    for (int j = 0; j <= 12; ++j) {
        const int v = Redondear(s * j / 12.0);
        Linea(l, x + v, y, x + v, y + s + d);
        Linea(l, x - d, y + v, x + s, y + v);
    }
    l.Brush.Estilo = EstiloBrocha::Solida;
    for (int j = 0; j < 360; ++j)
        for (int k = 0; k < 360; ++k) {
            const double D = NormalizarGrados(ra[(j + k) % 360] - ra[j]) - k;
            const double a = std::fabs(D);
            if (!(a - std::floor(a) > 0.1 || a < 0.02)) continue;
            const TColor c = ColorHsb(30 * D + 60, 1, 1);
            l.Brush.Color = ColorDeFondo(c);
            l.Pen = TPluma{ColorDeDispositivo(c), 1, EstiloPluma::Solida};
            const int x1 = x + Redondear(s * j / 360.0), x2 = x + Redondear(s * (j + 1) / 360.0);
            const int y1 = y + s - Redondear(s * (k + 1) / 360.0), y2 = y + s - Redondear(s * k / 360.0);
            l.Rectangle(x1, y1, x2, y2);
        }
    l.Font.Color = ColorDeDispositivo(0xFF0000);
    l.TextOut(xt, yt, "Oblicuidad " + Formato("%5.2f", OblicuidadVigente));

    // The axes' degrees every 90 and their names.
    l.Font.Color = ColorDeDispositivo(0);
    for (int j = 0; j <= 4; ++j) {
        const std::string t = std::to_string(90 * j);
        const int v = Redondear(s * j / 4.0);
        l.TextOut(x + v - l.TextWidth(t) / 2, y + s + d + 2, t);
        l.TextOut(x - d - 4 - l.TextWidth(t), y + s - v - h / 2, t);
    }
    const std::string ejeX = "longitud ecl\xEDptica del primer punto (\xB0)";
    l.TextOut(x + (s - l.TextWidth(ejeX)) / 2, y + s + d + 2 + h, ejeX);
    const TFuente recta = l.Font;
    l.Font.Escapamiento = 900;
    const std::string ejeY = "arco de longitud hasta el segundo (\xB0)";
    l.TextOut(xt, y + (s + l.TextWidth(ejeY)) / 2, ejeY);
    l.Font = recta;

    // The key of the hues: its words, then a swatch and its value for each
    // whole degree from -5 to +5.
    int yc = yt + h;
    for (const std::string& linea : lineasClave) {
        l.TextOut(xt, yc, linea);
        yc += h;
    }
    // Each swatch and value stands where the 1000-pixel page has it, grown:
    // stepped by the larger page's own hinted widths, the values drifted
    // left along the line, 20 pixels by the last.
    const double f = std::max(1.0, EscalaSobrePaginaDeMil());
    auto textoClave = [](int D) { return (D > 0 ? "+" : "") + std::to_string(D); };
    std::vector<int> inicio;  // from xt, in the 1000-pixel page's pixels: each swatch, then its value
    {
        const TFuente letra = l.Font;
        {
            ComoPaginaDeMil mil;
            if (f > 1) l.Font.FijarSize((int)EscalarAPixeles(7));
            const int hMil = l.TextHeight("M");
            int xc = 0;
            for (int D = -5; D <= 5; ++D) {
                inicio.push_back(xc);
                xc += hMil + 2;
                inicio.push_back(xc);
                xc += l.TextWidth(textoClave(D)) + hMil / 2;
            }
        }
        l.Font = letra;
    }
    for (int D = -5, i = 0; D <= 5; ++D, i += 2) {
        const std::string t = textoClave(D);
        const TColor c = ColorHsb(30 * D + 60, 1, 1);
        const int xc = xt + (int)std::lround(inicio[i] * f), xv = xt + (int)std::lround(inicio[i + 1] * f);
        l.Brush.Color = ColorDeFondo(c);
        l.Brush.Estilo = EstiloBrocha::Solida;
        l.FillRect({xc, yc + 1, xc + h, yc + h - 1});
        l.TextOut(xv, yc, t);
    }
}

void DibujarCampoPotencia(std::string_view opciones, std::string_view puntos, std::string_view proyeccion,
                          int numCartas, std::span<TCarta* const> cartas, TDispositivo& dispositivo, int x, int y,
                          int ancho, int alto) {
    if (!dispositivo.Lienzo) return;
    Lienzo& l = *dispositivo.Lienzo;
    const int lado = std::min(ancho, alto);
    ObliquidadGuardada guarda;
    if (Tiene(proyeccion, "AR")) {
        DibujarDiagramaOblicuidad(l, x, y, lado);
        return;
    }
    const std::string lista = ExpandirRangos(TextoArmonicosActivos());
    int H = EnteroEnRango(ArmonicoActual);
    std::string codigos(puntos);
    const bool porPunto = !codigos.empty() && codigos[0] == '+';
    if (porPunto) codigos.erase(0, 1);

    const bool tresD = Tiene(proyeccion, "3D");
    bool latit = false, local = false, proyectar = false;
    int N = 0;
    if (tresD) {
        latit = Tiene(proyeccion, "latit");
        local = Tiene(proyeccion, "local") || latit;
        proyectar = Tiene(proyeccion, "Pr") && !latit;
        N = std::min(H, GradoMaximoLegendre);
        H = 1;
    }

    TablaFlor tabla;
    tabla[-1].FinGrupo = true;
    tabla[0] = TPuntoFlor{0, 0, "G", true};
    const int usadas = std::clamp(numCartas, 1, 3);
    std::vector<TCarta*> lista_cartas;
    for (int c = 0; c < usadas && c < (int)cartas.size(); ++c)
        if (cartas[c]) lista_cartas.push_back(cartas[c]);
    const int tokens = ContarTokensPuntos(codigos);
    auto anadir = [&](TCarta* carta, const std::string& token) {
        TPosicion p;
        if (carta->PosicionConCodigo(OpcionesCarta, token, p)) tabla.Anadir(p, token, H);
    };
    if (!porPunto) {
        for (TCarta* carta : lista_cartas) {
            for (int k = 1; k <= tokens; ++k) anadir(carta, TokenPuntos(codigos, k));
            tabla[tabla.t].FinGrupo = true;
        }
    } else {
        for (int k = 1; k <= tokens; ++k) {
            for (TCarta* carta : lista_cartas) anadir(carta, TokenPuntos(codigos, k));
            tabla[tabla.t].FinGrupo = true;
        }
    }

    double lambda0 = 0, phi0 = 0;
    TCarta* carta1 = lista_cartas.empty() ? nullptr : lista_cartas[0];
    if (carta1) {
        lambda0 = carta1->TiempoSidereoLocal();
        phi0 = carta1->Latitud;
        if (OpcionesCarta.Modo == ModoEcliptica) {
            OblicuidadVigente = carta1->Oblicuidad();
            double lam = 0, bet = 0;
            EcuatorialesAEclipticas(lam, bet, lambda0, phi0);
            lambda0 = lam;
            phi0 = bet;
        }
    }

    const double altura = (double)lado / ((N + 2) * 2.5);
    Letra(l, "Courier New", altura, true, ColorDeDispositivo(0));
    if (l.Font.Size < EscalarAPixeles(2)) l.Font.FijarSize((int)EscalarAPixeles(2));

    if (!tresD) {
        DibujarTabla(l, tabla, opciones, lista, H, carta1, x, y, lado);
        return;
    }
    // A degree below -2 would leave no cell: the grid keeps at least one.
    // The triangle takes one cell more than its terms (its powers' column).
    const double cw = (double)lado / std::max(N + 4, 1);
    TEntradaTriangulo e;
    e.Puntos.assign(tabla.e.begin() + 1, tabla.e.begin() + 2 + tabla.t);
    e.Grado = N;
    e.Latit = latit;
    e.Local = local;
    e.Proyeccion = proyectar;
    e.LongitudLocal = lambda0;
    e.LatitudLocal = phi0;
    e.Lienzo = &l;
    e.X = x + Redondear(cw);
    e.Y = y;
    e.Lado = lado;
    e.Opciones = std::string(opciones);
    if (local) {
        std::string titulo;
        if (latit) {
            std::string lat;
            LatitudATexto(lat, phi0);
            titulo = "Latitud" + lat;
        } else {
            titulo = proyectar ? "Local/Proyec" : "Local";
        }
        if (titulo.size() > 24) titulo.resize(24);
        l.Fondo = ModoFondo::Transparente;
        l.TextOut(e.X, y - Redondear(1.45 * l.TextHeight("M")), titulo);
    }
    DibujarTrianguloPotencia(e);
}

#include "chartdrawing/textosfigura.h"

#include <algorithm>
#include <cstdio>

#include "astronomy/carta.h"
#include "chartdrawing/anillospuntos.h"
#include "chartdrawing/bloquedatos.h"
#include "chartdrawing/disenorueda.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/pintorcarta.h"
#include "chartdrawing/textossobrefigura.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "foundations/utilidades.h"
#include "platform/lienzo_medidor.h"
#include "platform/texto1252.h"

namespace {

int R(double x) { return int(Round(x)); }

bool Tiene(const std::string& texto, char c) { return texto.find(c) != std::string::npos; }

std::string Formato(const char* f, double x) {
    char b[64];
    std::snprintf(b, sizeof b, f, x);
    return b;
}

std::string MomentoDeCarta(TFiguraCarta& f, int c) {
    std::string texto;
    if (f.Cartas && (*f.Cartas)[c].Efemerides) (*f.Cartas)[c].Efemerides->FechaATexto(texto);
    return texto.substr(0, 36);
}

void Derecha(Lienzo& l, int x, int y, const std::string& t) {
    if (!t.empty()) l.TextOut(x - l.TextWidth(t), y, t);
}

// The figure's own design text; the shared one when the figure carries none.
std::string DisenoDeFigura(const TFiguraCarta& f) { return f.Diseno.empty() ? DisenoRueda : f.Diseno; }

// What the numbers of the design's lunar-mansion ring are ('M', or an 'X'
// item of kind 'b' or 'c', drawn in a zodiac ring); empty without one.
std::string ClaveMansionesDelDiseno() {
    bool zodiaco = false;
    for (int r = 1; r <= NumAnillos; ++r) zodiaco = zodiaco || AnillosRueda[r].Tipo == 'z';
    if (!zodiaco) return {};
    for (int i = 1; i <= NumListaDibujo; ++i) {
        const TElementoRueda& e = ListaDibujoRueda[i];
        const char tipo = e.Letra == 'M' ? 'b' : e.Letra == 'X' && !e.Etiqueta.empty() ? e.Etiqueta[0] : ' ';
        const bool sinNumeros = NumerosMansionesOmitidos == 1 || NumerosMansionesOmitidos == -2;
        if (std::string clave = ClaveAnilloMansiones(tipo, sinNumeros); !clave.empty()) return clave;
    }
    return {};
}

TColor ColorArmonicoTexto() {
    const long long h = Round(ArmonicoActual);
    return h == 1 ? 0 : ColorLegibleSobre(ColorDeAspecto(int(h)));
}

}  // namespace

int CartaDeTextos() {
    if (NumAnillos < 1) return 1;
    return std::clamp(int(AnillosRueda[NumAnillos].Carta1), 1, 5);
}

std::string TextoFechaRegistroActual() {
    if (!RegistroActual) return {};
    return RegistroActual->Hora + " | " + RegistroActual->Fecha;
}

std::string TextoArmonico(bool redondear) {
    const auto numero = [&](double v) {
        return redondear ? std::to_string(Round(v)) : FormatearRealCon("%20.7f", v);
    };
    std::string texto;
    if (ArmonicoActual != 1) texto += "  H " + numero(ArmonicoActual);
    if (DisenoUsaSubarmonico || Subarmonico != 1) texto += "  W " + numero(Subarmonico);
    return Recortar(texto);
}

std::string TextoDisenoRueda(const std::string& diseno) {
    static const std::string palabra = "diseño de la rueda "_cp;
    return diseno.empty() ? std::string() : palabra + diseno;
}

std::string EtiquetaModoCasas() {
    std::string etiqueta;
    if (OpcionesCarta.DesplazarAR) etiqueta = "Primaria";
    if (OpcionesCarta.DesplazarAR && OpcionesCarta.ProyectarCasas) etiqueta = "Equidomal";
    if (OpcionesCarta.DesplazarDivisiones) {
        const double n = OpcionesCarta.Divisiones;
        etiqueta = "Profeccion " + std::to_string(Round(n)) + Formato(" %7.3f d/g", n * 1.0145616666666666667);
    }
    return etiqueta.substr(0, 36);
}

namespace {

// What the steps of the figure's texts share.
struct TTextos {
    TFiguraCarta& f;
    Lienzo& l;
    const std::string& comp;  // the wheel composition letters
    int Ft = 0;               // text size in points
    int W = 1;                // the chart the texts speak of
    TColor verde = 0;
    int hM = 0, Zr = 0;       // height of "M"; right edge of the right-hand column
    std::string fechaRegistro{};
    bool apilado = false;     // the data block's numbers under their words
    int anchoIzquierda = 0;   // the left-hand column's widest line (0: any), pixels
    // Which part of the right-hand column: all of it, the charts' lines
    // only, or the harmonic and the data block only, set at the figure's
    // foot (ending at yPie) where the corner above has no room for them.
    enum class Parte { Toda, Cabeza, Pie } parte = Parte::Toda;
    int yPie = 0;
};

// The same texts set on another canvas at `tamano` points.
TTextos EnLienzo(const TTextos& t, Lienzo& l, int tamano, bool apilado) {
    TTextos u{t.f, l, t.comp, tamano, t.W, t.verde, l.TextHeight("M"), t.Zr, t.fechaRegistro, apilado};
    u.anchoIzquierda = t.anchoIzquierda;
    u.parte = t.parte;
    u.yPie = t.yPie;
    return u;
}

// A line of the left-hand column, broken at its blanks into lines no wider
// than `ancho` (0: any) where it is wider. Returns the next free line.
int LineaPartida(const TTextos& t, int y, const std::string& texto) {
    Lienzo& l = t.l;
    if (t.anchoIzquierda <= 0 || l.TextWidth(texto) <= t.anchoIzquierda) {
        l.TextOut(t.f.Izquierda, y, texto);
        return y + t.hM;
    }
    std::string linea;
    std::size_t i = 0;
    while (i < texto.size()) {
        std::size_t fin = texto.find(' ', i + 1);
        if (fin == std::string::npos) fin = texto.size();
        const std::string palabra = texto.substr(i, fin - i);
        if (!linea.empty() && l.TextWidth(linea + palabra) > t.anchoIzquierda) {
            l.TextOut(t.f.Izquierda, y, linea);
            y += t.hM;
            linea = Recortar(palabra);
        } else {
            linea += linea.empty() ? Recortar(palabra) : palabra;
        }
        i = fin;
    }
    if (!linea.empty()) {
        l.TextOut(t.f.Izquierda, y, linea);
        y += t.hM;
    }
    return y;
}

// Under the design line at the left: the design and period texts, the house
// mode, and the listed points with their longitude in each chart. Returns the
// next free line.
int ColumnaIzquierda(const TTextos& t, int yIzq) {
    Lienzo& l = t.l;
    TFiguraCarta& f = t.f;
    if (Tiene(t.comp, 'z')) {
        yIzq = LineaPartida(t, yIzq, TextoDisenoRueda(DisenoDeFigura(f)));
        if (DisenoConEfemerides) {
            l.TextOut(f.Izquierda, yIzq, PeriodoTransitos);
            yIzq += t.hM;
            if (!PeriodoTransitos.empty() && PeriodoTransitos[0] == '@') {
                l.TextOut(f.Izquierda, yIzq, TextoArmonicosActivos());
                yIzq += t.hM;
            }
        }
    }
    if (const std::string mansiones = ClaveMansionesDelDiseno(); !mansiones.empty())
        yIzq = LineaPartida(t, yIzq, mansiones);
    const std::string modo = EtiquetaModoCasas();
    if (!modo.empty()) l.TextOut(f.Izquierda, yIzq, modo);
    yIzq += t.hM;

    if (!Tiene(PuntosDibujados, '/') || Tiene(t.comp, 'o') || !f.Cartas) return yIzq;
    const std::string cara = l.Font.Nombre;
    l.Font.Nombre = "Courier New";
    const std::vector<TPuntoFigura>& puntos = (*f.Cartas)[t.W].Puntos;
    const int n = std::min<int>(f.NumPuntos, int(puntos.size()));
    for (int i = 0; i < n; ++i) {
        const std::string& codigo = puntos[i].Codigo;
        if (codigo.empty() || std::string_view("/^.").find(codigo[0]) == std::string_view::npos) continue;
        const char segundo = codigo.size() > 1 ? codigo[1] : ' ';
        const bool listar =
            codigo[0] == '^' || (Tiene(t.comp, 'c') && (Tiene(t.comp, 'D') ||
                                                        std::string_view("><+-").find(segundo) == std::string_view::npos));
        if (!listar) continue;
        std::string linea = codigo.size() > 1 ? codigo.substr(1, 3) : std::string();
        linea.resize(3, ' ');
        for (int c = 1; c <= CartasNecesarias && c <= MaxCartasFigura; ++c) {
            const std::vector<TPuntoFigura>& otros = (*f.Cartas)[c].Puntos;
            linea += Formato(" %6.2f", i < int(otros.size()) ? otros[i].Longitud : 0.0);
        }
        l.TextOut(f.Izquierda, yIzq, linea);
        yIzq += l.TextHeight(linea);
    }
    l.Font.Nombre = cara;
    return yIzq;
}

// At the right: each chart's name, Ascendant and Midheaven and the house
// system. Returns the next free line.
int LineasDeCartas(const TTextos& t, int yDer) {
    Lienzo& l = t.l;
    TFiguraCarta& f = t.f;
    if (!Tiene(t.comp, 'C') && f.Cartas) {
        for (int c = 1; c <= CartasNecesarias && c <= MaxCartasFigura; ++c) {
            const TCartaFigura& carta = (*f.Cartas)[c];
            Derecha(l, t.Zr, yDer, carta.Nombre.substr(0, 36));
            yDer += t.hM;
            Derecha(l, t.Zr, yDer, "As " + LongitudZodiacalATexto(carta.Cuspides[0]));
            yDer += t.hM;
            Derecha(l, t.Zr, yDer, "MC " + LongitudZodiacalATexto(carta.Cuspides[9]));
            yDer += t.hM;
        }
        const int sistema = std::clamp<int>(SistemaCasas, 0, NumSistemasCasas - 1);
        Derecha(l, t.Zr, yDer, NombresSistemasCasas[sistema]);
        yDer += t.hM;
    }
    return yDer;
}

// Under them: the harmonic and the data block. Returns the next free line.
int ArmonicoYBloque(const TTextos& t, int yDer) {
    if (Tiene(t.comp, 'B')) return yDer;
    Lienzo& l = t.l;
    const std::string armonico = TextoArmonico(false);
    l.Font.Color = ColorDeDispositivo(ColorArmonicoTexto());
    Derecha(l, t.Zr, yDer, armonico);
    l.Font.Color = t.verde;
    yDer += l.TextHeight(t.fechaRegistro);
    DibujarBloqueDatos(l, t.Zr, yDer, 1, yDer, t.Ft, &t.f, t.apilado);
    return yDer;
}

// The right-hand column, or the part of it `t.parte` names. Returns the
// next free line under the charts' lines.
int ColumnaDerecha(const TTextos& t, int yDer) {
    switch (t.parte) {
    case TTextos::Parte::Cabeza:
        return LineasDeCartas(t, yDer);
    case TTextos::Parte::Pie: {
        // Measured first, so that the block's last line ends at the foot.
        LienzoMedidor medidor(t.l);
        TTextos medida{t.f, medidor, t.comp, t.Ft, t.W, t.verde, t.hM, t.Zr, t.fechaRegistro, t.apilado};
        const int alto = ArmonicoYBloque(medida, 0);
        ArmonicoYBloque(t, t.yPie - alto);
        return yDer;
    }
    case TTextos::Parte::Toda:
        break;
    }
    return ArmonicoYBloque(t, LineasDeCartas(t, yDer));
}

// Whether a box reaches into the circle of radius r about (cx, cy).
bool EntraEnCirculo(const TRect& c, int cx, int cy, int r) {
    const double dx = std::max({c.Left - cx, 0, cx - c.Right});
    const double dy = std::max({c.Top - cy, 0, cy - c.Bottom});
    return dx * dx + dy * dy < double(r) * r;
}

// The letter size of the right-hand column and how its data block is set
// out: the figure's size with each of the block's words on its value's line,
// else with the numbers under their words (narrower, taller); lowered while a
// line of the column would reach into the wheel's outer circle, where the
// outer ring's glyphs and degree labels stand (large "fontfact" letters
// wrote the Midheaven over a label), but not below the corner texts'
// legible height, where the block is stacked.
// The outer edge of the rings (a last blank ring left out): the outer
// planet ring's labels, the cusps' lines and the angles' arrows reach it.
int RadioExteriorRuedas(const TFiguraCarta& f) {
    const double total = AnchoTotalAnillos > 0 ? AnchoTotalAnillos : 1.0;
    return R(f.Diametro / 2.0 * (total - std::max(AnchoUltimoB, 0.0)) / total);
}

// The corner texts' smallest letters: legible, or the figure's own size when smaller.
int TamanoMinimoColumna(const TTextos& t) {
    return std::min(t.Ft, TamanoDeLetraParaAlturaEn(t.l, std::min(9.5, t.f.Diametro / 24.0)));
}

// The letter size of the left-hand column (the design line, the mansion
// ring's key, the house mode, the listed points): the figure's, lowered while
// a line of it would reach into the wheel's outer circle, where the cusps'
// lines and the angles' arrows run ("fontfact" letters ran the design line
// under the Midheaven's arrow), but not below the corner texts' legible height.
int TamanoColumnaIzquierda(const TTextos& t, int yIzq) {
    const TFiguraCarta& f = t.f;
    const int radio = RadioExteriorRuedas(f);
    if (radio <= 0) return t.Ft;
    const int minimo = TamanoMinimoColumna(t);
    LienzoMedidor medidor(t.l);
    for (int p = t.Ft;; --p) {
        medidor.Vaciar();
        medidor.Font = t.l.Font;
        medidor.Font.FijarSize(p);
        ColumnaIzquierda(EnLienzo(t, medidor, p, t.apilado), yIzq);
        const bool entra = std::any_of(medidor.Textos.begin(), medidor.Textos.end(), [&](const TRect& c) {
            return c.Right > c.Left && EntraEnCirculo(c, f.CentroX, f.CentroY, radio);
        });
        if (!entra || p <= minimo) return p;
    }
}

// The right-hand column's letter size and set-out, and whether it still
// reaches into the wheel at them.
struct TMedidaColumna {
    int tamano = 0;
    bool apilado = false;
    bool entra = false;
    std::vector<TRect> cajas;  // its texts' boxes
};

TMedidaColumna TamanoColumnaDerecha(const TTextos& t, int yDer) {
    const TFiguraCarta& f = t.f;
    const int radio = RadioExteriorRuedas(f);
    const int minimo = TamanoMinimoColumna(t);
    LienzoMedidor medidor(t.l);
    auto medir = [&](int p, bool apilado) {
        medidor.Vaciar();
        medidor.Font = t.l.Font;
        medidor.Font.FijarSize(p);
        ColumnaDerecha(EnLienzo(t, medidor, p, apilado), yDer);
        TMedidaColumna m{p, apilado, false, {}};
        for (const TRect& c : medidor.Textos)
            if (c.Right > c.Left) m.cajas.push_back(c);
        m.entra = radio > 0 && std::any_of(m.cajas.begin(), m.cajas.end(), [&](const TRect& c) {
            return EntraEnCirculo(c, f.CentroX, f.CentroY, radio);
        });
        return m;
    };
    if (radio <= 0) return medir(t.Ft, false);
    for (int p = t.Ft;; --p) {
        if (TMedidaColumna m = medir(p, false); !m.entra) return m;
        if (TMedidaColumna m = medir(p, true); !m.entra || p <= minimo) return m;
    }
}

// Draws the right-hand column (or its part) at a measured size. Returns the
// next free line.
int DibujarColumnaDerecha(const TTextos& t, int yDer, const TMedidaColumna& m) {
    Lienzo& l = t.l;
    l.Font.FijarSize(m.tamano);
    TTextos u = t;
    u.Ft = m.tamano;
    u.hM = m.tamano == t.Ft ? t.hM : l.TextHeight("M");
    u.apilado = m.apilado;
    yDer = ColumnaDerecha(u, yDer);
    l.Font.FijarSize(t.Ft);
    return yDer;
}

bool SeTocan(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// The large texts at the foot: the value line's sum, the date, and the
// harmonic with its data block when the composition asks for them big.
void TextosAlPie(const TTextos& t, int yIzq) {
    Lienzo& l = t.l;
    TFiguraCarta& f = t.f;
    const std::string& comp = t.comp;
    l.Font.FijarSize(2 * t.Ft);
    const int dX = f.Izquierda + f.Ancho - l.TextWidth("M") / 2;
    const int hM2 = l.TextHeight("M");

    if (f.LineaValor) {
        l.Font.Color = ColorDeDispositivo(ColorLegibleSobre(ColorHsb(120, 1, 0.7)));
        l.TextOut(f.Izquierda, yIzq, " " + Recortar(Formato("%12.3f", SumaCuadradosAmplitud)));
    }

    int Vb;
    if (Tiene(comp, 'F') || Tiene(comp, 'E')) {
        Vb = f.Arriba + f.Alto - hM2 * 5 / 4;
        l.Font.Color = ColorDeDispositivo(ColorLegibleSobre(ColorHsb(120, 1, 0.7)));
        const std::string fecha = Tiene(comp, 'F') ? t.fechaRegistro : MomentoDeCarta(f, t.W);
        const std::string texto = LimpiarTextoFecha(fecha).substr(0, 36);
        Derecha(l, dX, Vb, texto);
        Vb -= hM2;
    } else {
        Vb = f.Arriba + f.Alto - hM2 * 3 / 2;
    }

    l.Font.FijarSize(R(1.5 * t.Ft));
    if (Tiene(comp, 'B')) {
        if (comp.find("BBBB") != std::string::npos) l.Font.FijarSize(R(4.25 * t.Ft));
        else if (comp.find("BBB") != std::string::npos) l.Font.FijarSize(R(3.25 * t.Ft));
        else if (comp.find("BB") != std::string::npos) l.Font.FijarSize(R(2.5 * t.Ft));
        const std::string armonico = TextoArmonico(true);
        l.Font.Color = ColorDeDispositivo(ColorArmonicoTexto());
        Derecha(l, dX, Vb, armonico);
        Vb -= l.TextHeight("M");
        l.Font.Color = t.verde;
        int fin = 0;
        DibujarBloqueDatos(l, dX, Vb - R(0.105 * l.TextHeight(t.fechaRegistro)), -1, fin, R(1.25 * t.Ft), &f);
    }
}

// The right-hand column from `yDer` on, below any line of the left-hand
// column (`izquierda`, its boxes) it would meet. Returns the next free line.
int ColocarColumnaDerecha(const TTextos& t, int yDer, const std::vector<TRect>& izquierda) {
    Lienzo& l = t.l;
    const TFiguraCarta& f = t.f;
    const std::string& comp = t.comp;
    for (int lineas = 0; lineas < 40; ++lineas) {
        const TMedidaColumna m = TamanoColumnaDerecha(t, yDer);
        // Two lines on one row keep a letter's width apart, or they read as one.
        LienzoMedidor medidor(l);
        medidor.Font.FijarSize(m.tamano);
        const int hueco = medidor.TextWidth("M");
        const bool pisa = std::any_of(m.cajas.begin(), m.cajas.end(), [&](const TRect& a) {
            return std::any_of(izquierda.begin(), izquierda.end(), [&](const TRect& b) {
                return b.Right > b.Left && a.Left < b.Right + hueco && b.Left < a.Right + hueco &&
                       a.Top < b.Bottom && b.Top < a.Bottom;
            });
        });
        if (!pisa) break;
        yDer += medidor.TextHeight("M");
    }
    TMedidaColumna m = TamanoColumnaDerecha(t, yDer);
    // Where even its smallest letters reach into the wheel (a small
    // wheel in a page's cell), the harmonic and the data block go to the
    // figure's foot at the right, if they stand clear there of the wheel
    // and of every other text; the charts' lines keep the corner.
    TTextos pie = t;
    pie.parte = TTextos::Parte::Pie;
    pie.yPie = f.Arriba + f.Alto;
    const bool pieLibre = CapaTextos == 0 && !Tiene(comp, 'F') && !Tiene(comp, 'E') && !Tiene(comp, 'B');
    if (m.entra && pieLibre) {
        const TMedidaColumna mp = TamanoColumnaDerecha(pie, yDer);
        const bool choca = std::any_of(mp.cajas.begin(), mp.cajas.end(), [&](const TRect& a) {
            const auto toca = [&](const TRect& b) { return b.Right > b.Left && SeTocan(a, b); };
            return std::any_of(izquierda.begin(), izquierda.end(), toca) ||
                   std::any_of(TextosSobreFigura.begin(), TextosSobreFigura.end(), toca);
        });
        if (!mp.entra && !choca) {
            TTextos cabeza = t;
            cabeza.parte = TTextos::Parte::Cabeza;
            yDer = DibujarColumnaDerecha(cabeza, yDer, TamanoColumnaDerecha(cabeza, yDer));
            DibujarColumnaDerecha(pie, yDer, mp);
            m = {};
        }
    }
    GeometriaFigura.ColumnaEnRueda = m.tamano > 0 && m.entra;
    if (m.tamano > 0) yDer = DibujarColumnaDerecha(t, yDer, m);
    return yDer;
}

}  // namespace

void DibujarTextosFigura(TFiguraCarta& f) {
    if (!f.Lienzo) return;
    Lienzo& l = *f.Lienzo;
    TTextos t{f, l, ComposicionRueda};
    const std::string& comp = t.comp;
    t.Ft = f.TamanoTexto;
    t.W = CartaDeTextos();
    t.verde = ColorDeDispositivo(ColorLegibleSobre(ColorHsb(120, 1, 0.75)));

    l.Font.Nombre = "Arial";
    l.Font.FijarSize(t.Ft);
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
    l.Font.Color = t.verde;
    l.Fondo = ModoFondo::Opaco;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = 0xFFFFFF;

    t.hM = l.TextHeight("M");
    const int wM = l.TextWidth("M");
    const bool conTextos = DisenoUsaSubarmonico || DisenoConEfemerides || Tiene(comp, 'w') || Tiene(comp, 'f') ||
                           Tiene(comp, 'c') || Tiene(PuntosDibujados, '/');
    t.Zr = f.Izquierda + f.Ancho - wM;
    int y = f.Arriba;
    t.fechaRegistro = TextoFechaRegistroActual();

    int yIzq = CapaTextos != 0 ? SiguienteYIzquierda : y;
    int yDer = CapaTextos != 0 ? SiguienteYDerecha : y;

    if (conTextos && !Tiene(comp, 'x')) {
        // The record's name and the chart's moment, right-aligned at the top.
        if (Tiene(comp, 'w') || Tiene(comp, 'f')) {
            if (Tiene(comp, 'w')) {
                const std::string nombre = RegistroActual ? RegistroActual->Nombre : std::string();
                Derecha(l, t.Zr, y, nombre);
                y += l.TextHeight(nombre);
            }
            const std::string momento = MomentoDeCarta(f, t.W);
            Derecha(l, t.Zr, y, momento);
            y += l.TextHeight(momento);
        }
        yIzq = CapaTextos != 0 ? SiguienteYIzquierda : y;
        yDer = CapaTextos != 0 ? SiguienteYDerecha : y;
        // In a narrow figure the left-hand column's long lines (the mansion
        // ring's key) are broken short of the right-hand column; where a line
        // still reaches under it, the right-hand column starts below it.
        {
            int izquierdaDerecha = t.Zr;
            for (const TRect& r : TamanoColumnaDerecha(t, yDer).cajas) izquierdaDerecha = std::min(izquierdaDerecha, r.Left);
            t.anchoIzquierda = std::max(wM, izquierdaDerecha - f.Izquierda - 2 * wM);
        }
        std::vector<TRect> izquierda;
        {
            const int tamano = TamanoColumnaIzquierda(t, yIzq);
            LienzoMedidor medidor(l);
            medidor.Font.FijarSize(tamano);
            TTextos medida{f, medidor, comp, tamano, t.W, t.verde, medidor.TextHeight("M"), t.Zr, t.fechaRegistro};
            medida.anchoIzquierda = t.anchoIzquierda;
            ColumnaIzquierda(medida, yIzq);
            izquierda = medidor.Textos;
            l.Font.FijarSize(tamano);
            TTextos menor = t;
            menor.Ft = tamano;
            menor.hM = l.TextHeight("M");
            yIzq = ColumnaIzquierda(menor, yIzq);
            l.Font.FijarSize(t.Ft);
        }
        SiguienteYIzquierda = yIzq;
        yDer = ColocarColumnaDerecha(t, yDer, izquierda);
        SiguienteYDerecha = yDer;
    }

    l.Font.Nombre = "Arial";
    l.Font.FijarSize(t.Ft);
    l.Font.Negrita = false;
    if (!MensajeFigura.empty()) {
        l.Font.Color = ColorDeDispositivo(16711680);
        Derecha(l, t.Zr, yDer, MensajeFigura);
        yDer += R(1.15 * l.TextHeight(MensajeFigura));
        SiguienteYDerecha = yDer;
    }

    TextosAlPie(t, yIzq);
    l.Font.FijarSize(t.Ft);
    l.Font.Color = t.verde;
}

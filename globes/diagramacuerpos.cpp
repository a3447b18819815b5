#include "globes/diagramacuerpos.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "astronomy/estrellas.h"
#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/renglones.h"
#include "platform/texto1252.h"

namespace {

int Redondear(double x) {
    if (!(std::fabs(x) < 2e9)) throw std::out_of_range("Valor fuera de rango"_cp);
    return static_cast<int>(std::nearbyint(x));
}

void Agregar(std::vector<TEntradaCuerpo>& lista, TEntradaCuerpo e) {
    if (static_cast<int>(lista.size()) < MaxEntradasCuerpo) lista.push_back(std::move(e));
}

// By difference, ascending; ties keep the earlier entry first.
void Ordenar(std::vector<TEntradaCuerpo>& lista) {
    std::stable_sort(lista.begin(), lista.end(),
                     [](const TEntradaCuerpo& a, const TEntradaCuerpo& b) { return a.Diferencia < b.Diferencia; });
}

bool ArmonicoConPunto(int n) { return n == 1 || n == 2 || n == 3 || n == 4 || n == 6; }

TColor ColorDeArmonico(int n) {
    if (n == 1) return 0;
    return (n == 2 || n == 3 || n == 4 || n == 6) ? ColorArmonico(n, 12) : ColorArmonico(1, 12);
}

}  // namespace

std::vector<int> ArmonicosDeLista(const std::string& texto) {
    std::vector<int> r;
    for (unsigned char c : ExpandirRangos(texto))
        if (c >= 1) r.push_back(c);
    return r;
}

double VentanaCuerpos(const std::vector<int>& armonicos, double minimo) {
    int mayor = 1;
    for (int n : armonicos) mayor = std::max(mayor, n);
    return std::max(180.0 / mayor, minimo);
}

TListasCuerpo ListasDeCuerpo(char letra, const TTablaPuntos& tabla, int cuenta, const std::vector<int>& armonicos,
                             double w, double subarmonico) {
    TListasCuerpo r;
    r.Letra = letra;
    const int n = std::clamp(cuenta, 0, static_cast<int>(tabla.size()));
    int propio = -1;
    for (int i = 0; i < n; ++i)
        if (tabla[i].Codigo == std::string(1, letra)) propio = i;
    if (propio >= 0) {
        r.L0 = tabla[propio].Longitud;
        r.B0 = tabla[propio].Latitud;
    }
    r.Hallado = r.L0 >= 0;
    const TEntradaCuerpo cuerpo{r.L0, r.B0, 0.0, 1, 1, std::string(1, letra)};
    r.Antes.push_back(cuerpo);
    r.Despues.push_back(cuerpo);
    for (int i = 0; i < n; ++i) {
        if (r.Hallado && i == propio) continue;
        const TPuntoTabla& p = tabla[i];
        const std::string codigo = p.Codigo.substr(0, 7);
        if (!codigo.empty() && codigo[0] == '*') {
            const double d = NormalizarGrados(p.Longitud - r.L0);
            if (d >= 180.0 && std::fabs(d - 360.0) <= w) Agregar(r.Antes, {p.Longitud, p.Latitud, d - 360.0, 1, 1, codigo});
            if (d <= 180.0 && std::fabs(d) <= w) Agregar(r.Despues, {p.Longitud, p.Latitud, d, 1, 1, codigo});
            continue;
        }
        bool hayAntes = false, hayDespues = false;
        TEntradaCuerpo antes, despues;
        double mejorAntes = 0, mejorDespues = 0;
        for (int h : armonicos)
            for (int k = 1; k <= h; ++k) {
                double c = NormalizarGrados(double(k) / h * 360.0 + p.Longitud - r.L0);
                if (c > 180.0) c -= 360.0;
                double lat = 0;
                if (k == h) lat = p.Latitud;
                else if (h % 2 == 0 && k == h / 2) lat = -p.Latitud;
                const double medida = subarmonico <= 1 ? std::fabs(h * c) : std::fabs(c);
                const TEntradaCuerpo e{p.Longitud, lat, c, k, h, codigo};
                if (c < 0) {
                    if (!hayAntes || medida < mejorAntes) {
                        hayAntes = true;
                        mejorAntes = medida;
                        antes = e;
                    }
                } else if (!hayDespues || medida < mejorDespues) {
                    hayDespues = true;
                    mejorDespues = medida;
                    despues = e;
                }
            }
        if (hayAntes) Agregar(r.Antes, antes);
        if (hayDespues) Agregar(r.Despues, despues);
    }
    Ordenar(r.Antes);
    Ordenar(r.Despues);
    return r;
}

namespace {

// What the steps of the diagram share: the window, the row measures and the box.
struct TPasosDiagrama {
    double W = 0;  // half the window, in degrees
    bool UnCuerpo = false;
    int Tamano = 0;         // the rows' letter size
    int T = 0, U = 0;       // a row's height, an M's width
    // The same on the 1000-pixel page, grown and not rounded: rows and
    // columns step by them and round once each, as that page has them.
    double PasoFila = 0, PasoLetra = 0;
    int AlzaTexto = 0;      // how far a row's text sits below the row's top
    int AlzaGlifo = 0;      // how far a glyph reaches above its row's top
    TFuente LetraGlifos;
    int X = 0, Y = 0;       // the box's left edge and the rows' top
    int DerechaCaja = 0;
};

// The key under the lists: its lines, their letter's height and the key's
// height; the last line names the harmonics' colours, each in its colour.
struct TClaveDiagrama {
    std::vector<std::string> Renglones;
    std::vector<std::pair<std::string, TColor>> Colores;
    int Tamano = 0;  // the letter's size
    // The key's letter height and height on the 1000-pixel page: its lines
    // step as there, grown.
    int AltoLetraMil = 0, AltoMil = 0;
};

// The pieces of the colour line: what a colour stands for, in that colour.
std::vector<std::pair<std::string, TColor>> PiezasColores() {
    const std::string titulo = "Trazo, glifo y punto en el color de n:"_cp;
    std::vector<std::pair<std::string, TColor>> piezas = {{titulo, 0}};
    for (int n : {1, 2, 3, 4, 6}) piezas.push_back({"  n = " + std::to_string(n), ColorDeArmonico(n)});
    const std::string otros = "  otros n (5, 7 ...)"_cp;
    piezas.push_back({otros, ColorDeArmonico(5)});
    return piezas;
}

// A key under the lists says what a column, a row, its colour and its stroke
// mean, where the box keeps at least half its height for the lists. The
// lines break, and the key stays or goes, in the box the 1000-pixel page
// has (`anchoMil`, `altoMil`).
TClaveDiagrama PrepararClave(Lienzo& l, double w, bool unCuerpo, int ancho, int anchoMil, int altoMil) {
    TClaveDiagrama clave;
    char ventana[32];
    std::snprintf(ventana, sizeof ventana, "%.4g", w);
    const std::string grados = "°"_cp;
    // Each text named before the list: clang 14 crashes on a "..."_cp inside braces.
    const std::string filas =
        "Una columna por cuerpo, con su glifo en la cabecera. long.: la longitud del punto más k/n de círculo, "
        "con la que queda junto al cuerpo en el armónico n; filas en rojo oscuro antes del cuerpo, en negro "
        "después (el cuerpo, k = n = 1, cierra la lista de antes y abre la de después, con el trazo largo). "
        "Estrellas: por su nombre, a su longitud, solo a "_cp +
        std::string(ventana) + grados + " o menos del cuerpo, con su glifo en lugar del punto."_cp;
    // With one body every row has its mark, in the band at its latitude; else only some harmonics.
    const std::string puntos =
        unCuerpo ? " En la banda, un punto por fila, con la latitud a lo ancho en la misma escala; rejilla cian "
                   "cada grado."_cp
                 : " Punto solo para n = 1, 2, 3, 4 y 6."_cp;
    const std::string trazos = "dist.: cada trazo baja a la distancia de long. al cuerpo, de -"_cp +
                               std::string(ventana) + grados + " arriba a +" + ventana + grados +
                               " abajo; un trazo corto solo, más allá."_cp + puntos;
    const std::vector<std::string> parrafos = {filas, trazos};
    l.Font.Nombre = "Arial";
    l.Font.Negrita = l.Font.Cursiva = l.Font.Subrayado = false;
    l.Font.Escapamiento = 0;
    // Lines broken as on a page of 1000 pixels, in letters grown with a larger page.
    const double escala = EscalaSobrePaginaDeMil();
    const int anchoEnMil = std::max(1, anchoMil);
    l.Font.FijarSize(TamanoDeLetraParaAlturaEn(l, 9.5));
    for (const std::string& p : parrafos)
        for (const std::string& r : RenglonesQueCaben(l, p, anchoEnMil)) clave.Renglones.push_back(r);
    clave.Colores = PiezasColores();
    int anchoColores = 0;
    for (const auto& [texto, color] : clave.Colores) anchoColores += l.TextWidth(texto);
    if (anchoColores > anchoEnMil) clave.Colores.clear();
    // A point less where the grown letters' rounding would overrun the box.
    const int chica = l.Font.Size;
    clave.AltoLetraMil = l.TextHeight("M");
    clave.Tamano = TamanoDeLetraParaAlturaEn(l, 9.5 * escala);
    auto mayor = [&] {
        int m = 0, colores = 0;
        for (const std::string& r : clave.Renglones) m = std::max(m, l.TextWidth(r));
        for (const auto& [texto, color] : clave.Colores) colores += l.TextWidth(texto);
        return std::max(m, colores);
    };
    clave.Tamano = TamanoCrecidoQueCabe(l, chica, clave.Tamano, ancho, mayor);
    const int lineas = static_cast<int>(clave.Renglones.size()) + (clave.Colores.empty() ? 0 : 1);
    clave.AltoMil = lineas * (clave.AltoLetraMil + clave.AltoLetraMil / 6) + clave.AltoLetraMil / 2;
    if (2 * clave.AltoMil > altoMil) {
        clave.Renglones.clear();
        clave.Colores.clear();
        clave.AltoMil = 0;
    }
    return clave;
}

// A row is as tall as the taller of its text and its glyph, so that the
// glyphs of neighbouring rows stay apart.
int AltoFila(Lienzo& l, const std::string& letras) {
    const int texto = l.TextHeight("M");
    const std::string cara = l.Font.Nombre;
    l.Font.Nombre = FuenteSimbolosActual();
    int a = 1, h = 1;
    MedirGlifos(letras, a, h, l);
    h = std::max(h, l.TextHeight("M"));
    l.Font.Nombre = cara;
    return std::max(texto, h);
}

// Twelve points, or smaller where the box would not hold the bodies'
// columns (24 letters each) across or the longest list and the heading down.
// The size, the rows' height and the letters' width are settled in the box
// the 1000-pixel page has (`ancho`, `alto` there) and grown: settled in a
// larger page's own hinted letters the size stopped elsewhere and the rows
// drifted down, 20 pixels by the table's middle at 1500 pixels.
void AjustarLetraFilas(Lienzo& l, TPasosDiagrama& d, const std::vector<TListasCuerpo>& listas, int ancho,
                       int alto) {
    const double f = EscalaSobrePaginaDeMil();
    l.Font.Nombre = "Courier New";
    l.Font.Negrita = l.Font.Cursiva = l.Font.Subrayado = false;
    l.Font.Escapamiento = 0;
    int filasMayor = 0;
    std::string letras;
    for (const TListasCuerpo& c : listas) {
        filasMayor = std::max(filasMayor, static_cast<int>(c.Antes.size() + c.Despues.size()));
        for (const auto* lista : {&c.Antes, &c.Despues})
            for (const TEntradaCuerpo& en : *lista) letras += en.Codigo;
    }
    int tamano = 0, altoFila = 0, anchoLetra = 0, alzaTexto = 0;
    {
        ComoPaginaDeMil mil;
        tamano = static_cast<int>(EscalarAPixeles(12));
        l.Font.FijarSize(tamano);
        while (tamano > 5 && (24 * std::max<int>(1, static_cast<int>(listas.size())) * l.TextWidth("M") > ancho ||
                              (filasMayor + 1) * AltoFila(l, letras) > alto))
            l.Font.FijarSize(--tamano);
        altoFila = AltoFila(l, letras);
        anchoLetra = l.TextWidth("M");
        alzaTexto = (altoFila - l.TextHeight("M")) / 2;
    }
    if (f > 1) tamano = std::max(tamano, static_cast<int>(std::lround(tamano * f)));
    l.Font.FijarSize(tamano);
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = ColorDeFondo(0xFFFFFF);
    d.Tamano = tamano;
    d.PasoFila = altoFila * f;
    d.PasoLetra = anchoLetra * f;
    d.T = static_cast<int>(std::lround(d.PasoFila));
    d.U = static_cast<int>(std::lround(d.PasoLetra));
    d.AlzaTexto = static_cast<int>(std::lround(alzaTexto * f));
    d.LetraGlifos = l.Font;
    d.LetraGlifos.Nombre = FuenteSimbolosActual();
}

// One body's column: where it starts and how tall its scale of distances is.
struct TColumnaDiagrama {
    const TListasCuerpo* C = nullptr;
    int X1 = 0;
    int AltoEscala = 0;
};

int YDeDiferencia(const TPasosDiagrama& d, const TColumnaDiagrama& col, double dif) {
    return d.Y + Redondear((dif + d.W) * col.AltoEscala / (2.0 * d.W));
}

// The degree grid of the band: whole degrees of ecliptic longitude across,
// the same scale of latitude down.
void RejillaBanda(Lienzo& l, const TPasosDiagrama& d, const TColumnaDiagrama& col, int banda0, int centro) {
    const double w = d.W;
    l.Pen.Ancho = DecimasMmAPixeles(0.5);
    l.Pen.Color = ColorDeDispositivo(ColorHsb(180, 1, 1));
    const double fr = col.C->L0 - std::floor(col.C->L0);
    for (int g = static_cast<int>(std::trunc(-w)); g <= static_cast<int>(std::trunc(w)); ++g) {
        const int yl = YDeDiferencia(d, col, g - fr);
        l.MoveTo(banda0, yl);
        l.LineTo(d.DerechaCaja, yl);
        const int xv = centro + Redondear(col.AltoEscala * g / (2.0 * w));
        if (xv >= banda0 && xv <= d.DerechaCaja) {
            l.MoveTo(xv, d.Y);
            l.LineTo(xv, d.Y + col.AltoEscala);
        }
    }
}

// A row's text: the star's name, or the longitude with k and n.
std::string TextoFila(const TListasCuerpo& c, const TEntradaCuerpo& en, bool estrella) {
    std::string texto;
    if (estrella) {
        texto = " " + NombreEstrellaDeCodigo(en.Codigo);
        texto.resize(16, ' ');
    } else {
        char b2[48];
        std::snprintf(b2, sizeof b2, "%7.2f %2d %2d", NormalizarGrados(c.L0 + en.Diferencia), en.K, en.N);
        texto = std::string(b2) + "   ";
    }
    return texto;
}

// One row: its text and glyph, then the stroke down to its distance and its dot.
void DibujarFilaDiagrama(Lienzo& l, const TPasosDiagrama& d, const TColumnaDiagrama& col, const TEntradaCuerpo& en,
                         int lado, int fila, bool esCuerpo) {
    const TListasCuerpo& c = *col.C;
    const int t = d.T, u = d.U, x1 = col.X1;
    const double w = d.W;
    const bool estrella = !en.Codigo.empty() && en.Codigo[0] == '*';
    const std::string texto = TextoFila(c, en, estrella);
    const int yf = d.Y + static_cast<int>(std::lround(fila * d.PasoFila));
    l.Font.Nombre = "Courier New";
    l.Font.FijarSize(d.Tamano);
    l.Font.Color = ColorDeDispositivo(lado == 0 ? ColorHsb(0, 1, 0.65) : 0);
    l.TextOut(x1, yf + d.AlzaTexto, texto);
    const TColor colorN = ColorDeDispositivo(ColorDeArmonico(en.N));
    const int xg = x1 + AnchoComoEnPaginaDeMil(l, texto) - u / 2, yg = yf + t / 2;
    const TFuente guardada = l.Font;
    l.Font.Nombre = d.LetraGlifos.Nombre;
    l.Font.FijarSize(d.LetraGlifos.Size);
    int semiAncho = 0, semiAlto = 0;
    DibujarGlifos(en.Codigo, xg, yg, -1.0, colorN, semiAncho, semiAlto, l);
    l.Font = guardada;

    const int x0 = xg + Redondear(1.25 * u);
    l.Pen.Ancho = DecimasMmAPixeles(2);
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Pen.Color = colorN;
    const int banda0 = x0 + 4 * u, centro = (banda0 + d.DerechaCaja) / 2;
    if (d.UnCuerpo && fila == 0) {
        RejillaBanda(l, d, col, banda0, centro);
        l.Pen.Ancho = DecimasMmAPixeles(2);
        l.Pen.Color = colorN;
    }
    l.MoveTo(x0, yg);
    l.LineTo(x0 + u, yg);
    if (en.Diferencia < -w || en.Diferencia > w) return;
    const int yb = YDeDiferencia(d, col, en.Diferencia);
    l.LineTo(x0 + 3 * u, yb);
    l.LineTo(x0 + (esCuerpo ? 6 : 4) * u, yb);
    const int radio = ArmonicoConPunto(en.N) ? u / 2 : u / 3;
    int xm = x0 + 4 * u + u / 2;
    bool marca = ArmonicoConPunto(en.N) && !esCuerpo;
    if (d.UnCuerpo) {
        marca = true;
        xm = centro + Redondear(col.AltoEscala * en.Latitud / (2.0 * w));
        if (xm < banda0 || xm > d.DerechaCaja) marca = false;
    }
    if (!marca) return;
    if (estrella) {
        l.Font.Nombre = d.LetraGlifos.Nombre;
        l.Font.FijarSize(d.LetraGlifos.Size);
        DibujarGlifos(en.Codigo, xm, yb, -1.0, colorN, semiAncho, semiAlto, l);
        l.Font = guardada;
    } else {
        DibujarElipseLlena(l, xm, yb, radio, radio, ColorDeFondo(colorN), colorN, 1);
    }
}

// One body's column: its heading, then the points before it and after it.
void DibujarColumnaDiagrama(Lienzo& l, const TPasosDiagrama& d, const TListasCuerpo& c, int b, int cabecera) {
    TColumnaDiagrama col;
    col.C = &c;
    col.X1 = d.X + static_cast<int>(std::lround(24 * b * d.PasoLetra));
    l.Font.Color = ColorDeDispositivo(0);
    l.TextOut(col.X1, cabecera, "  long.  k  n");
    l.TextOut(col.X1 + Redondear(16.75 * d.PasoLetra), cabecera, "dist.");
    // The body the column is about: its glyph above its rows' glyphs.
    const std::string cuerpo(1, c.Letra);
    const TFuente guardada = l.Font;
    const int xg = col.X1 + AnchoComoEnPaginaDeMil(l, TextoFila(c, TEntradaCuerpo{}, false)) - d.U / 2;
    l.Font.Nombre = d.LetraGlifos.Nombre;
    l.Font.FijarSize(d.LetraGlifos.Size);
    // Centred on the heading line, but no higher than the box's top.
    const int yg = cabecera + d.AlzaGlifo + d.T / 2;
    int semiAncho = 0, semiAlto = 0;
    DibujarGlifos(cuerpo, xg, yg, -1.0, ColorDeDispositivo(0), semiAncho, semiAlto, l);
    l.Font = guardada;
    const int filas = static_cast<int>(c.Antes.size() + c.Despues.size());
    col.AltoEscala = static_cast<int>(std::lround(filas * d.PasoFila));
    int fila = 0;
    for (int lado = 0; lado < 2; ++lado) {
        const auto& lista = lado == 0 ? c.Antes : c.Despues;
        for (std::size_t e = 0; e < lista.size(); ++e, ++fila) {
            const TEntradaCuerpo& en = lista[e];
            const bool esCuerpo =
                e == (lado == 0 ? lista.size() - 1 : 0) && en.Diferencia == 0 && en.Codigo == std::string(1, c.Letra);
            DibujarFilaDiagrama(l, d, col, en, lado, fila, esCuerpo);
        }
    }
}

// The key's lines from `yMil` down the box as the 1000-pixel page has it,
// each line's top grown and rounded once.
void EscribirClave(Lienzo& l, const TClaveDiagrama& clave, int x, int y, int yMil) {
    const double f = EscalaSobrePaginaDeMil();
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(clave.Tamano);
    l.Font.Color = ColorDeDispositivo(0);
    l.Fondo = ModoFondo::Transparente;
    auto yc = [&] { return y + static_cast<int>(std::lround(yMil * f)); };
    for (const std::string& r : clave.Renglones) {
        l.TextOut(x, yc(), r);
        yMil += clave.AltoLetraMil + clave.AltoLetraMil / 6;
    }
    for (const auto& [texto, color] : clave.Colores) {
        l.Font.Color = ColorDeDispositivo(ColorLegibleSobre(color));
        l.TextOut(x, yc(), texto);
        x += l.TextWidth(texto);
    }
}

}  // namespace

std::vector<TListasCuerpo> DibujarDiagramaCuerpos(const std::string& nombre, int x, int y, TDispositivo& dispositivo,
                                                  TCarta* carta, int cuenta, const TTablaPuntos& tabla, int ancho,
                                                  int alto) {
    (void)nombre;
    (void)carta;
    // Star glyphs are doubled only while this diagram draws.
    struct Grandes {
        Grandes() { EstrellasGrandes = true; }
        ~Grandes() { EstrellasGrandes = false; }
    } grandes;
    ConservarDispositivo conservar(dispositivo);
    TPasosDiagrama d;
    const std::vector<int> armonicos = ArmonicosDeLista(TextoArmonicosActivos());
    d.UnCuerpo = DominiosArmonicos.size() == 1 && OpcionesCarta.Modo == ModoEcliptica;
    d.W = VentanaCuerpos(armonicos, d.UnCuerpo ? LimiteLatitudEstrellas : 0.0);
    std::vector<TListasCuerpo> listas;
    const int cuerpos = std::min<int>(3, static_cast<int>(DominiosArmonicos.size()));
    for (int b = 0; b < cuerpos; ++b)
        listas.push_back(ListasDeCuerpo(DominiosArmonicos[b], tabla, cuenta, armonicos, d.W, Subarmonico));

    Lienzo* l = dispositivo.Lienzo;
    if (!l) return listas;

    int xMil = 0, yMil = 0, anchoMil = 0, altoMil = 0;
    CajaEnPaginaDeMil(x, y, ancho, alto, xMil, yMil, anchoMil, altoMil);
    const TClaveDiagrama clave = PrepararClave(*l, d.W, d.UnCuerpo, ancho, anchoMil, altoMil);
    AjustarLetraFilas(*l, d, listas, anchoMil, altoMil - clave.AltoMil);
    d.X = x;
    d.DerechaCaja = x + ancho;
    // A heading line names the columns and their bodies; the rows and the bar
    // scale start below it, lower by what a body's glyph reaches above its row.
    for (const TListasCuerpo& c : listas) {
        const TFuente guardada = l->Font;
        l->Font.Nombre = d.LetraGlifos.Nombre;
        l->Font.FijarSize(d.LetraGlifos.Size);
        int anchoCelda = 1, altoCelda = 1;
        MedirGlifos(std::string(1, c.Letra), anchoCelda, altoCelda, *l);
        l->Font = guardada;
        const int arriba = static_cast<int>(std::ceil(FactoresGlifo(c.Letra).second * altoCelda)) - d.T / 2;
        d.AlzaGlifo = std::max(d.AlzaGlifo, arriba);
    }
    const int cabecera = y;
    d.Y = y + d.AlzaGlifo + d.T;
    for (int b = 0; b < static_cast<int>(listas.size()); ++b) DibujarColumnaDiagrama(*l, d, listas[b], b, cabecera);
    if (!clave.Renglones.empty() || !clave.Colores.empty())
        EscribirClave(*l, clave, x, cabecera, altoMil - clave.AltoMil + clave.AltoLetraMil / 2);
    return listas;
}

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
    const std::vector<int> armonicos = ArmonicosDeLista(TextoArmonicosActivos());
    const bool unCuerpo = DominiosArmonicos.size() == 1 && OpcionesCarta.Modo == ModoEcliptica;
    const double w = VentanaCuerpos(armonicos, unCuerpo ? LimiteLatitudEstrellas : 0.0);
    std::vector<TListasCuerpo> listas;
    const int cuerpos = std::min<int>(3, static_cast<int>(DominiosArmonicos.size()));
    for (int b = 0; b < cuerpos; ++b)
        listas.push_back(ListasDeCuerpo(DominiosArmonicos[b], tabla, cuenta, armonicos, w, Subarmonico));

    Lienzo* l = dispositivo.Lienzo;
    if (!l) return listas;

    // A key under the lists says what a row, its colour and its stroke mean,
    // where the box keeps at least half its height for the lists.
    std::vector<std::string> clave;
    int altoLetraClave = 0, altoClave = 0;
    {
        char ventana[32];
        std::snprintf(ventana, sizeof ventana, "%.4g", w);
        // Each text named before the list: clang 14 crashes on a "..."_cp inside braces.
        const std::string filas =
            "long.: la longitud del punto más k/n de círculo, con la que queda junto al cuerpo en el armónico n; "
            "filas en rojo oscuro antes del cuerpo, en negro después (el cuerpo, k = n = 1, con el trazo largo)."_cp;
        const std::string grados = "°"_cp;
        const std::string colores = "; trazo y punto en el color del armónico n (negro para n = 1), punto solo para "
                                    "n = 1, 2, 3, 4 y 6."_cp;
        const std::string banda = unCuerpo ? " En la banda, la latitud a lo ancho en la misma escala."_cp : std::string();
        const std::string trazos = "dist.: cada trazo baja a la distancia al cuerpo, de -" + std::string(ventana) +
                                   grados + " arriba a +" + ventana + grados + " abajo" + colores + banda;
        const std::vector<std::string> parrafos = {filas, trazos};
        l->Font.Nombre = "Arial";
        l->Font.Negrita = l->Font.Cursiva = l->Font.Subrayado = false;
        l->Font.Escapamiento = 0;
        l->Font.FijarSize(TamanoDeLetraParaAlturaEn(*l, 9.5));
        altoLetraClave = l->TextHeight("M");
        for (const std::string& p : parrafos)
            for (const std::string& r : RenglonesQueCaben(*l, p, std::max(1, ancho))) clave.push_back(r);
        altoClave = static_cast<int>(clave.size()) * (altoLetraClave + altoLetraClave / 6) + altoLetraClave / 2;
        if (2 * altoClave > alto) {
            clave.clear();
            altoClave = 0;
        }
    }
    const int altoCaja = alto;
    alto -= altoClave;

    l->Font.Nombre = "Courier New";
    l->Font.Negrita = l->Font.Cursiva = l->Font.Subrayado = false;
    l->Font.Escapamiento = 0;
    // Twelve points, or smaller where the box would not hold the bodies'
    // columns (24 letters each) across or the longest list and the heading down.
    // A row is as tall as the taller of its text and its glyph, so that the
    // glyphs of neighbouring rows stay apart.
    int filasMayor = 0;
    std::string letras;
    for (const TListasCuerpo& c : listas) {
        filasMayor = std::max(filasMayor, static_cast<int>(c.Antes.size() + c.Despues.size()));
        for (const auto* lista : {&c.Antes, &c.Despues})
            for (const TEntradaCuerpo& en : *lista) letras += en.Codigo;
    }
    auto altoFila = [&] {
        const int texto = l->TextHeight("M");
        const std::string cara = l->Font.Nombre;
        l->Font.Nombre = FuenteSimbolosActual();
        int a = 1, h = 1;
        MedirGlifos(letras, a, h, *l);
        h = std::max(h, l->TextHeight("M"));
        l->Font.Nombre = cara;
        return std::max(texto, h);
    };
    int tamano = static_cast<int>(EscalarAPixeles(12));
    l->Font.FijarSize(tamano);
    while (tamano > 5 && (24 * std::max<int>(1, static_cast<int>(listas.size())) * l->TextWidth("M") > ancho ||
                          (filasMayor + 1) * altoFila() > alto))
        l->Font.FijarSize(--tamano);
    l->Brush.Estilo = EstiloBrocha::Solida;
    l->Brush.Color = ColorDeFondo(0xFFFFFF);
    const int t = altoFila(), u = l->TextWidth("M");
    const int alzaTexto = (t - l->TextHeight("M")) / 2;
    TFuente letraGlifos = l->Font;
    letraGlifos.Nombre = FuenteSimbolosActual();
    const int derechaCaja = x + ancho;
    // A heading line names the columns; the rows and the bar scale start below it.
    const int cabecera = y;
    y += t;
    for (int b = 0; b < static_cast<int>(listas.size()); ++b) {
        const TListasCuerpo& c = listas[b];
        const int x1 = x + 24 * b * u;
        l->Font.Color = ColorDeDispositivo(0);
        l->TextOut(x1, cabecera, "  long.  k  n");
        l->TextOut(x1 + Redondear(16.75 * u), cabecera, "dist.");
        const int filas = static_cast<int>(c.Antes.size() + c.Despues.size());
        const int altoEscala = filas * t;
        auto yDe = [&](double dif) { return y + Redondear((dif + w) * altoEscala / (2.0 * w)); };
        int fila = 0;
        for (int lado = 0; lado < 2; ++lado) {
            const auto& lista = lado == 0 ? c.Antes : c.Despues;
            for (std::size_t e = 0; e < lista.size(); ++e, ++fila) {
                const TEntradaCuerpo& en = lista[e];
                const bool esCuerpo = e == (lado == 0 ? lista.size() - 1 : 0) && en.Diferencia == 0 &&
                                      en.Codigo == std::string(1, c.Letra);
                const bool estrella = !en.Codigo.empty() && en.Codigo[0] == '*';
                std::string texto;
                if (estrella) {
                    texto = " " + NombreEstrellaDeCodigo(en.Codigo);
                    texto.resize(16, ' ');
                } else {
                    char b2[48];
                    std::snprintf(b2, sizeof b2, "%7.2f %2d %2d", NormalizarGrados(c.L0 + en.Diferencia), en.K, en.N);
                    texto = std::string(b2) + "   ";
                }
                const int yf = y + fila * t;
                l->Font.Nombre = "Courier New";
                l->Font.FijarSize(tamano);
                l->Font.Color = ColorDeDispositivo(lado == 0 ? ColorHsb(0, 1, 0.65) : 0);
                l->TextOut(x1, yf + alzaTexto, texto);
                const TColor colorN = ColorDeDispositivo(ColorDeArmonico(en.N));
                const int xg = x1 + l->TextWidth(texto) - u / 2, yg = yf + t / 2;
                const TFuente guardada = l->Font;
                l->Font.Nombre = letraGlifos.Nombre;
                l->Font.FijarSize(letraGlifos.Size);
                int semiAncho = 0, semiAlto = 0;
                DibujarGlifos(en.Codigo, xg, yg, -1.0, colorN, semiAncho, semiAlto, *l);
                l->Font = guardada;

                const int x0 = xg + Redondear(1.25 * u);
                l->Pen.Ancho = DecimasMmAPixeles(2);
                l->Pen.Estilo = EstiloPluma::Solida;
                l->Pen.Color = colorN;
                const int banda0 = x0 + 4 * u, centro = (banda0 + derechaCaja) / 2;
                if (unCuerpo && fila == 0) {
                    // The degree grid of the band: whole degrees of ecliptic longitude across,
                    // the same scale of latitude down.
                    l->Pen.Ancho = DecimasMmAPixeles(0.5);
                    l->Pen.Color = ColorDeDispositivo(ColorHsb(180, 1, 1));
                    const double fr = c.L0 - std::floor(c.L0);
                    for (int g = static_cast<int>(std::trunc(-w)); g <= static_cast<int>(std::trunc(w)); ++g) {
                        const int yl = yDe(g - fr);
                        l->MoveTo(banda0, yl);
                        l->LineTo(derechaCaja, yl);
                        const int xv = centro + Redondear(altoEscala * g / (2.0 * w));
                        if (xv >= banda0 && xv <= derechaCaja) {
                            l->MoveTo(xv, y);
                            l->LineTo(xv, y + altoEscala);
                        }
                    }
                    l->Pen.Ancho = DecimasMmAPixeles(2);
                    l->Pen.Color = colorN;
                }
                l->MoveTo(x0, yg);
                l->LineTo(x0 + u, yg);
                if (en.Diferencia < -w || en.Diferencia > w) continue;
                const int yb = yDe(en.Diferencia);
                l->LineTo(x0 + 3 * u, yb);
                l->LineTo(x0 + (esCuerpo ? 6 : 4) * u, yb);
                const int radio = ArmonicoConPunto(en.N) ? u / 2 : u / 3;
                int xm = x0 + 4 * u + u / 2;
                bool marca = ArmonicoConPunto(en.N) && !esCuerpo;
                if (unCuerpo) {
                    marca = true;
                    xm = centro + Redondear(altoEscala * en.Latitud / (2.0 * w));
                    if (xm < banda0 || xm > derechaCaja) marca = false;
                }
                if (!marca) continue;
                if (estrella) {
                    l->Font.Nombre = letraGlifos.Nombre;
                    l->Font.FijarSize(letraGlifos.Size);
                    DibujarGlifos(en.Codigo, xm, yb, -1.0, colorN, semiAncho, semiAlto, *l);
                    l->Font = guardada;
                } else {
                    DibujarElipseLlena(*l, xm, yb, radio, radio, ColorDeFondo(colorN), colorN, 1);
                }
            }
        }
    }
    if (!clave.empty()) {
        l->Font.Nombre = "Arial";
        l->Font.FijarSize(TamanoDeLetraParaAlturaEn(*l, 9.5));
        l->Font.Color = ColorDeDispositivo(0);
        l->Fondo = ModoFondo::Transparente;
        int yc = cabecera + altoCaja - altoClave + altoLetraClave / 2;
        for (const std::string& r : clave) {
            l->TextOut(x, yc, r);
            yc += altoLetraClave + altoLetraClave / 6;
        }
    }
    return listas;
}

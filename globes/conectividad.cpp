#include "globes/conectividad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <vector>

#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

const std::array<TClaseAngulo, 9> ClasesAngulo = {{
    {109.471, 2, 80, 1, 1, "tcd"},
    {70.529, 2, 120, 1, 1, "cd"},
    {90, 2, 0, 1, 1, "o"},
    {41.81, 2, 30, 1, 1, "d"},
    {138.19, 2, 30, 0.5, 0.95, "d"},
    {63.435, 2, 190, 1, 1, "i"},
    {116.565, 2, 180, 0.5, 1, "i"},
    {0, 2, 60, 1, 1, "tcoid"},
    {180, 2, 0, 0, 0, "coid"},
}};

TClasificacionAngulo ClasificarAngulo(double grados) {
    TClasificacionAngulo r;
    for (std::size_t k = 0; k < ClasesAngulo.size(); ++k) {
        const TClaseAngulo& c = ClasesAngulo[k];
        const double d = std::fabs(grados - c.Centro);
        if (d >= c.Semiancho) continue;
        r.Clase = static_cast<int>(k) + 1;
        if (r.Clase == 1 || r.Clase == 2 || r.Clase == 4) {
            r.Peso = 1.0 - 0.05 * d / c.Semiancho;
            r.Tono = c.Tono;
            r.Saturacion = c.Saturacion;
            r.Brillo = c.Brillo;
        }
        break;
    }
    r.Cercano = r.Peso > 0.95;
    return r;
}

namespace {

int Redondear(double x) {
    if (!(std::fabs(x) < 2e9)) throw std::out_of_range("Coordenada fuera de rango");
    return static_cast<int>(std::nearbyint(x));
}

// The mirrored world map of the page: longitude grows to the left.
struct TMapaEspejo {
    double Escala = 1.0;
    int X0 = 0, Y0 = 0;
    int Ancho = 0;  // of the map itself (360 degrees), pixels
    bool Posicion(double lon, double lat, int& x, int& y) const {
        x = Redondear((360.0 - lon) * Escala) + X0;
        y = Redondear((90.0 - lat) * Escala) + Y0;
        return std::fabs(lat) <= 89.99;
    }
};

// The minor great-circle arc from a to b in steps of about one degree.
void ArcoEnMapa(Lienzo& l, const TMapaEspejo& mapa, const TVector3& a, const TVector3& b) {
    TVector3 eje;
    ProductoVectorial(a, b, eje);
    if (ProductoEscalar(eje, eje) < 1e-12) return;
    NormalizarVector(eje);
    TVector3 w;
    ProductoVectorial(eje, a, w);
    const double arco = std::atan2(ProductoEscalar(b, w), ProductoEscalar(b, a));  // 0..pi: the minor arc
    const int pasos = std::max(1, Redondear(RadianesAGrados(arco)));
    int xa = 0, ya = 0;
    bool anteriorDentro = false;
    for (int k = 0; k <= pasos; ++k) {
        const double ang = arco * k / pasos;
        TVector3 p;
        CombinarVectores(a, w, p, std::cos(ang), std::sin(ang));
        double lat = 0, lon = 0, rh = 0;
        CartesianasAEsfericas(lat, lon, rh, p.x, p.y, p.z);
        int x = 0, y = 0;
        const bool dentro = mapa.Posicion(lon, lat, x, y);
        if (k > 0 && dentro && anteriorDentro && std::abs(x - xa) < mapa.Ancho / 2.0) {
            l.MoveTo(xa, ya);
            l.LineTo(x, y);
        }
        anteriorDentro = dentro;
        xa = x;
        ya = y;
    }
}

std::string CampoPunto(const TPuntoEsfera& p) { return CampoReal(p.Longitud, 9, 3) + CampoReal(p.Latitud, 9, 3); }

// The colour a class is drawn in under the histogram (the 180-degree class,
// black in the table, is drawn grey so that its band does not read as a bar).
TColor ColorBandaClase(const TClaseAngulo& c) {
    const double brillo = (&c == &ClasesAngulo[8]) ? 0.8 : c.Brillo;
    return ColorDeDispositivo(ColorHsb(c.Tono, c.Saturacion, brillo));
}

// The classes in order of angle, as the key lists them.
std::array<const TClaseAngulo*, 9> ClasesPorAngulo() {
    std::array<const TClaseAngulo*, 9> r{};
    for (std::size_t k = 0; k < r.size(); ++k) r[k] = &ClasesAngulo[k];
    std::sort(r.begin(), r.end(), [](const TClaseAngulo* a, const TClaseAngulo* b) { return a->Centro < b->Centro; });
    return r;
}

bool ClaseCercana(const TClaseAngulo& c) { return ClasificarAngulo(c.Centro).Cercano; }

std::string TextoClave(const TClaseAngulo& c) {
    char b[32];
    std::snprintf(b, sizeof b, "%5.1f", c.Centro);
    return std::string(b) + "°"_cp + (ClaseCercana(c) ? " par cercano" : "");
}

const char* const kCabeceraClave = "Clases de ángulo"_cp;
const char* const kPieClave[] = {"cercanos: celda y arco", "todas: franja bajo el", "eje del histograma"};
constexpr int kFilasClave = 1 + 9 + 1 + 3;

// Width of the key of the class colours, swatch included.
int AnchoClaveClases(Lienzo& l, int t) {
    int ancho = l.TextWidth(std::string(kCabeceraClave));
    for (const TClaseAngulo* c : ClasesPorAngulo()) ancho = std::max(ancho, t + t / 2 + l.TextWidth(TextoClave(*c)));
    ancho = std::max(ancho, t + t / 2 + l.TextWidth("otro ángulo"_cp));
    for (const char* p : kPieClave) ancho = std::max(ancho, l.TextWidth(p));
    return ancho;
}

// The key: what each colour of the cells, arcs and histogram bands means.
// Cells and arcs take colour only for the close classes; every class marks
// its band under the histogram's axis; any other pair's cell is light grey.
void DibujarClaveClases(Lienzo& l, int x, int y, int t) {
    const TColor negro = ColorDeDispositivo(0);
    l.Font.Color = negro;
    l.TextOut(x, y, std::string(kCabeceraClave));
    auto muestra = [&](int fila, TColor color, const std::string& texto) {
        const int yf = y + fila * t;
        l.Brush.Estilo = EstiloBrocha::Solida;
        l.Brush.Color = color;
        l.Pen.Color = negro;
        l.Pen.Ancho = 1;
        l.Rectangle(x, yf + 1, x + t, yf + t - 1);
        l.TextOut(x + t + t / 2, yf, texto);
    };
    int fila = 1;
    for (const TClaseAngulo* c : ClasesPorAngulo()) muestra(fila++, ColorBandaClase(*c), TextoClave(*c));
    muestra(fila++, ColorDeDispositivo(ColorHsb(0, 0, 0.9)), "otro ángulo"_cp);
    for (const char* p : kPieClave) l.TextOut(x, y + (fila++) * t, p);
}

// The histogram of the pair angles: one bar per whole degree, its height the
// pair count (labelled where the labels stand clear of one another), the
// class bands as a strip under the base line, and the degree axis.
void DibujarHistogramaAngulos(Lienzo& l, const std::array<long long, 181>& bins, int hx0, double hAncho, int base0,
                              double hAlto, int t) {
    const int franja = std::max(2, t / 2);
    for (const TClaseAngulo& c : ClasesAngulo) {
        const TColor color = ColorBandaClase(c);
        l.Brush.Color = color;
        l.Brush.Estilo = EstiloBrocha::Solida;
        const int xa = hx0 + Redondear(hAncho * (c.Centro - c.Semiancho) / 180.0);
        const int xb = hx0 + Redondear(hAncho * (c.Centro + c.Semiancho) / 180.0);
        l.FillRect({std::max(hx0, xa), base0 + 1, std::min(hx0 + Redondear(hAncho), xb), base0 + 1 + franja});
    }
    long long mayor = 1;
    for (long long b : bins) mayor = std::max(mayor, b);
    const double altoBarras = std::max(1.0, hAlto - t);  // room above the tallest bar for its count
    l.Brush.Color = ColorDeDispositivo(ColorHsb(0, 0, 0.25));
    l.Font.Color = ColorDeDispositivo(0);
    int finRotulo = std::numeric_limits<int>::min();
    for (int b = 0; b <= 180; ++b) {
        const long long n = bins[static_cast<std::size_t>(b)];
        if (n == 0) continue;
        // Bin 180 (exactly opposite points) ends at the axis' end, not past it.
        const int xFin = hx0 + Redondear(hAncho);
        const int xb = std::min(xFin, hx0 + Redondear(hAncho * (b + 1) / 180.0));
        const int xa = std::min(hx0 + Redondear(hAncho * b / 180.0), xb - std::max(2, Redondear(hAncho / 360.0)));
        const int arriba = base0 - std::max(1, Redondear(altoBarras * static_cast<double>(n) / mayor));
        l.FillRect({xa, arriba, xb, base0});
        const std::string cifra = std::to_string(n);
        const int xt = (xa + xb) / 2 - l.TextWidth(cifra) / 2;
        if (xt > finRotulo + t / 2) {
            l.TextOut(xt, arriba - t, cifra);
            finRotulo = xt + l.TextWidth(cifra);
        }
    }
    l.Brush.Color = ColorDeFondo(RGB(255, 255, 255));
    l.Pen.Color = ColorDeDispositivo(0);
    l.Pen.Ancho = 1;
    l.MoveTo(hx0, base0);
    l.LineTo(hx0 + Redondear(hAncho), base0);
    for (int g = 0; g <= 180; g += 5) {
        const int x = hx0 + Redondear(hAncho * g / 180.0);
        const int marca = g % 10 == 0 ? t : t / 2;
        l.MoveTo(x, base0);
        l.LineTo(x, base0 + marca);
        if (g % 10 == 0) {
            const std::string n = std::to_string(g);
            l.TextOut(x - l.TextWidth(n) / 2, base0 + Redondear(1.5 * t) - t / 2, n);
        }
    }
    // What the axis counts and what the bar heights mean.
    const std::string eje = "ángulo entre los dos puntos del par (°)"_cp;
    l.TextOut(hx0 + Redondear(hAncho / 2) - l.TextWidth(eje) / 2, base0 + Redondear(2.2 * t), eje);
    const std::string alturas = "pares por grado, la barra más alta "_cp + std::to_string(mayor);
    l.TextOut(hx0, base0 - Redondear(hAlto) - Redondear(1.4 * t), alturas);
}

}  // namespace

void AnalizarConectividad(int cuenta, const TListaPuntos& lista, const std::string& base, TDispositivo& dispositivo,
                          int izquierda, int arriba, int ancho, int alto) {
    if (cuenta < 0) cuenta = 0;
    if (cuenta > MaxPuntosEsfera) ErrorIndicePuntos(cuenta);
    const std::string listado = NombreBasePuntos(base) + ".lkn";
    if (!dispositivo.Lienzo) return;
    ConservarDispositivo vigente(dispositivo);
    Lienzo& l = *dispositivo.Lienzo;

    // 1. Pens, font and titles.
    l.Pen.Ancho = 1;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Fondo = ModoFondo::Transparente;
    l.Font.Nombre = "Courier New";
    l.Font.Negrita = true;
    l.Font.FijarSize(static_cast<int>(EscalarAPixeles(9)));
    l.Font.Color = ColorDeDispositivo(ColorHsb(120, 1, 1));
    l.TextOut(izquierda, arriba, NombreBasePuntos(base) + "  n " + std::to_string(cuenta));
    const std::string titulo = "Distancias platónicas"_cp;
    l.TextOut(izquierda + ancho - l.TextWidth(titulo), arriba, titulo);

    // 2. Layout: title band, then matrix 50 %, map 30 %, histogram 20 %.
    const int t = std::max(1, l.TextHeight("M"));
    const int anchoM = l.TextWidth("M");
    const int resto = std::max(0, alto - 3 * t);
    const int altoMatriz = Redondear(resto * 0.5), altoMapa = Redondear(resto * 0.3), altoHisto = Redondear(resto * 0.2);
    const int arribaMatriz = arriba + 3 * t;
    const int arribaMapa = arribaMatriz + altoMatriz;
    const int arribaHisto = arribaMapa + altoMapa;

    // 3. Map panel.
    TMapaEspejo mapa;
    mapa.Escala = std::min(ancho / 360.0, altoMapa / 180.0);
    // Segments wider than half the map wrap round its edge or jump across a
    // pole: the map's own width, not the wider panel's, tells them apart.
    mapa.Ancho = Redondear(360.0 * mapa.Escala);
    if (ancho / 360.0 <= altoMapa / 180.0) {
        mapa.X0 = izquierda + Redondear((ancho - 360.0 * mapa.Escala) / 2.0);
        mapa.Y0 = arribaMapa;
    } else {
        mapa.X0 = izquierda;
        mapa.Y0 = arribaMapa + altoMapa - Redondear(180.0 * mapa.Escala);
    }
    l.Brush.Color = ColorDeFondo(ColorHsb(0, 0, 0.9));
    l.FillRect({mapa.X0, mapa.Y0, mapa.X0 + Redondear(360.0 * mapa.Escala), mapa.Y0 + Redondear(180.0 * mapa.Escala)});

    // 4. Matrix panel geometry; the key of the class colours stands at the
    // panel's right when the box has room for it beside the matrix.
    const int anchoClave = AnchoClaveClases(l, t);
    const bool conClave = ancho - 4 * t - anchoClave - t >= std::max(0, altoMatriz - 4 * t) / 2 &&
                          altoMatriz >= kFilasClave * t;
    const double libreAncho = std::max(0, ancho - 4 * t - (conClave ? anchoClave + t : 0));
    const double libreAlto = std::max(0, altoMatriz - 4 * t);
    const double paso = cuenta > 0 ? std::min(libreAncho, libreAlto) / cuenta : 0.0;
    const double lado = paso * cuenta;
    const double mx0 = izquierda + 4 * t + (libreAncho - lado) / 2.0;
    const double my0 = arribaMatriz + (libreAlto - lado) / 2.0;
    const double myFondo = my0 + lado;
    const int celda = std::max(2, static_cast<int>(std::trunc(paso - 3)));

    // 5. Grid lines and labels every 5 and 10 points.
    l.Pen.Color = ColorDeDispositivo(0);
    l.Pen.Ancho = DecimasMmAPixeles(1);
    l.Font.Color = ColorDeDispositivo(0);
    for (int k = 5; k <= cuenta; k += 5) {
        const int marca = k % 10 == 0 ? t : t / 2;
        const int xc = Redondear(mx0 + paso * (k - 1) + celda / 2.0);
        const int yc = Redondear(myFondo - paso * (k - 1) - celda / 2.0);
        l.MoveTo(xc, Redondear(my0));
        l.LineTo(xc, Redondear(myFondo) + marca);
        l.MoveTo(Redondear(mx0 + lado), yc);
        l.LineTo(Redondear(mx0) - marca, yc);
        const std::string n = std::to_string(k);
        l.TextOut(xc - l.TextWidth(n) / 2, Redondear(myFondo + 1.5 * t) - t / 2, n);
        l.TextOut(Redondear(mx0 - 1.5 * t) - l.TextWidth(n), yc - t / 2, n);
    }

    // 6-8. Pairs: cells, arcs of the close pairs, the listing and the bins.
    std::string texto;
    std::array<long long, 181> bins{};
    const int plumaArco = PixelesLimitados(3);
    for (int i = 1; i <= cuenta; ++i) {
        const TPuntoEsfera& p = lista[i];
        texto += "\r\nScan vertex " + CampoEntero(i, 4) + CampoPunto(p) + "\r\n";
        for (int j = 1; j <= cuenta; ++j) {
            const TPuntoEsfera& q = lista[j];
            const double angulo = ArcoCosenoGrados(ProductoEscalar(p.Vector, q.Vector));
            const TClasificacionAngulo c = ClasificarAngulo(angulo);
            const TColor color = ColorDeDispositivo(ColorHsb(c.Tono, c.Saturacion, c.Brillo));
            l.Pen.Color = color;
            l.Pen.Ancho = 1;
            l.Brush.Color = color;
            const int x = Redondear(mx0 + paso * (i - 1));
            const int y = Redondear(myFondo - paso * j);
            l.Rectangle(x, y, x + celda, y + celda);
            if (c.Cercano) {
                l.Pen.Ancho = plumaArco;
                ArcoEnMapa(l, mapa, p.Vector, q.Vector);
                texto += "    close vertex " + CampoEntero(j, 4) + CampoPunto(q) + "    angle " +
                         CampoReal(angulo, 9, 3) + "\r\n";
            }
            bins[static_cast<std::size_t>(std::clamp(static_cast<int>(std::trunc(angulo)), 0, 180))] += 1;
        }
    }
    if (!EscribirArchivoSeguro(BuscarArchivo(CarpetaTrabajo(), listado), texto))
        throw std::runtime_error("No se pudo escribir el archivo " + listado);

    if (conClave && cuenta > 0) DibujarClaveClases(l, izquierda + ancho - anchoClave, arribaMatriz, t);
    if (cuenta > 0) {
        // What the matrix' rows and columns count, under its column numbers.
        l.Font.Color = ColorDeDispositivo(0);
        const std::string ejes = "columna i, fila j: número de punto"_cp;
        l.TextOut(Redondear(mx0 + lado / 2) - l.TextWidth(ejes) / 2, Redondear(myFondo + 2.6 * t), ejes);
        // What the map shows, at its right when the panel leaves room there.
        const char* const mapa1[] = {"Mapa: arcos de los", "pares cercanos.", "Longitud 0° a la"_cp,
                                     "derecha, crece", "hacia la izquierda;", "norte arriba."};
        int anchoTexto = 0;
        for (const char* linea : mapa1) anchoTexto = std::max(anchoTexto, l.TextWidth(linea));
        const int xTexto = mapa.X0 + mapa.Ancho + t;
        if (xTexto + anchoTexto <= izquierda + ancho)
            for (std::size_t k = 0; k < std::size(mapa1); ++k)
                l.TextOut(xTexto, mapa.Y0 + static_cast<int>(k) * t, mapa1[k]);
    }

    // 9. Histogram with the class bands and the degree axis.
    const int hx0 = izquierda + 2 * anchoM;
    const double hAncho = std::max(1, ancho - 4 * anchoM);
    const int base0 = arribaHisto + altoHisto - Redondear(4.0 * t * 4.0 / 5.0);
    const double hAlto = std::max(0, altoHisto - 4 * t - t);
    DibujarHistogramaAngulos(l, bins, hx0, hAncho, base0, hAlto, t);
}

/*
 * Draws the results of a sphere point analysis on a flat longitude/latitude map, writes the
 * captions under it and derives poles from pairs of points. The functions share one
 * TAnalisisEsfera: DibujarPuntosMapa fits the map to a 2:1 shape and stores AnchoMapa and AltoMapa
 * there, and the later drawings and captions read these sizes, so they must be set first. The pair
 * routines refresh the point vectors, combine them with CombinarVectoresPar, and then count the
 * poles in Rejilla, circle them on the map or list them as text. Without a canvas the drawing
 * steps are skipped, while a text file that cannot be written throws.
 */
#include "globes/informesesfera.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "globes/marcomapa.h"
#include "platform/archivos.h"
#include "platform/renglones.h"
#include "platform/texto1252.h"

namespace {

constexpr double Rad = M_PI / 180.0;

// fmod keeps the sign of its argument, so -30 stays -30 and becomes 330 here. A tiny negative such
// as -1e-17 rounds to exactly 360 in the addition, so code that turns a longitude into an index
// still has to check the upper end.
double Reducir360(double x) {
    x = std::fmod(x, 360.0);
    if (x < 0) x += 360.0;
    return x;
}

// Null when the analysis has no device; the drawing functions test for it before they touch the
// canvas.
Lienzo* LienzoDe(const TAnalisisEsfera& a) { return a.Dispositivo ? a.Dispositivo->Lienzo : nullptr; }

// Longitude 0 falls on the left edge and 360 on the right: with Izquierda 100 and AnchoMapa 720,
// longitude 90 gives 100 + 180 = 280.
int XMapa(const TAnalisisEsfera& a, double lon) {
    return static_cast<int>(Round(a.Izquierda + a.AnchoMapa * lon / 360.0));
}
// North is up, so the latitude is counted down from 90: with Arriba 50 and AltoMapa 360, latitude
// 45 gives 50 + 90 = 140.
int YMapa(const TAnalisisEsfera& a, double lat) {
    return static_cast<int>(Round(a.Arriba + a.AltoMapa * (90.0 - lat) / 180.0));
}

// atan2 over hypot does not depend on the vector's length, so v need not be a unit vector. On the
// polar axis the longitude carries no meaning.
void LatLonDe(const TVector3& v, double& lat, double& lon) {
    const double x = v.x, y = v.y, z = v.z;
    lat = std::atan2(z, std::hypot(x, y)) / Rad;
    lon = Reducir360(std::atan2(y, x) / Rad);
}

// The components are narrowed to single precision here, which is where the rounding noise allowed
// for in CombinarVectoresPar comes from.
TVector3 Vector(double x, double y, double z) {
    TVector3 v;
    v.x = static_cast<float>(x);
    v.y = static_cast<float>(y);
    v.z = static_cast<float>(z);
    return v;
}

// The factors are widened before multiplying, so the products add no further single-precision
// rounding. For unit vectors the result is the cosine of the angle between them.
double Punto(const TVector3& a, const TVector3& b) {
    return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}

// The other end of the same axis, used to draw a pole's circle on both sides of the sphere.
TVector3 Opuesto(const TVector3& v) { return Vector(-double(v.x), -double(v.y), -double(v.z)); }

// printf with one number, blanks trimmed.
std::string Numero(const char* formato, double x) {
    // formato must hold a single floating-point conversion, since x is passed as a double;
    // snprintf cuts a result longer than 63 characters.
    char b[64];
    std::snprintf(b, sizeof b, formato, x);
    return Recortar(b);
}

// The limit counts bytes, and a shorter text passes through unchanged.
std::string Corto(std::string t, std::size_t n) {
    if (t.size() > n) t.resize(n);
    return t;
}

// Turns a failed write into an exception, so the callers have no result to check.
void EscribirTrabajo(const std::string& nombre, std::string_view contenido) {
    if (!EscribirArchivoSeguro(BuscarArchivo(CarpetaTrabajo(), nombre), contenido))
        throw std::runtime_error("No se pudo escribir el archivo " + nombre);
}

// The caption font: Courier New, 10 points on the screen, 8 elsewhere; red on white.
int FuenteLeyenda(Lienzo& l) {
    l.Font.Nombre = "Courier New";
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
    l.Font.FijarSize(static_cast<int>(EscalarAPixeles(DispositivoActual.EsPantalla ? 10 : 8)));
    l.Font.Color = ColorDeDispositivo(ColorHsb(0, 1, 1));
    l.Brush.Color = 0xFFFFFF;
    l.Brush.Estilo = EstiloBrocha::Solida;
    // The height is measured after the font is set, because it depends on it; the floor of 1 keeps
    // the captions' line step from being zero.
    return std::max(1, l.TextHeight("M"));
}

// The width is measured in the current font, so FuenteLeyenda has to run first. A text wider than
// the map starts to the left of it.
void TextoDerecha(Lienzo& l, const TAnalisisEsfera& a, int y, const std::string& t) {
    l.TextOut(a.Izquierda + a.AnchoMapa - l.TextWidth(t), y, t);
}

// The key under the captions, in black, a line a paragraph (short enough to
// read the same on a larger page), broken at blanks only in a narrow map; a
// paragraph is written only where the whole of it fits in the box.
void EscribirClaveLeyenda(Lienzo& l, const TAnalisisEsfera& a, const std::vector<std::string>& parrafos, int y) {
    // The caption colour is kept and put back at the end, because the key is written in black.
    const TColor color = l.Font.Color;
    l.Font.Color = ColorDeDispositivo(0);
    const int h = std::max(1, l.TextHeight("M"));
    for (const std::string& p : parrafos) {
        const std::vector<std::string> lineas = RenglonesQueCaben(l, p, std::max(1, a.AnchoMapa));
        // The limit is the bottom of the whole box (Alto), not of the map (AltoMapa). With y 500
        // and h 12, three lines need the box to reach 536. The first paragraph that does not fit
        // ends the key, even if a later one is shorter.
        if (y + static_cast<int>(lineas.size()) * h > a.Arriba + a.Alto) break;
        for (const std::string& t : lineas) {
            l.TextOut(a.Izquierda, y, t);
            y += h;
        }
    }
    l.Font.Color = color;
}


}  // namespace

// The first letter of par stands for zero and positive values, the second for negative ones: "NS"
// with -12.5 prints 12.50 and S. With fewer than two letters a blank takes the letter's place.
std::string TextoCoordenada(const std::string& par, double valor) {
    const char letra = par.size() < 2 ? ' ' : (valor >= 0 ? par[0] : par[1]);
    return FormatearReal("9.2", std::fabs(valor)) + " " + std::string(1, letra);
}

// Mode 1 is the cross product, the pole of the great circle through both points; mode 2 is the
// difference ub - ua; any other mode is the sum, which points midway between them. Swapping the
// points reverses the result in modes 1 and 2 but not in the sum.
TVector3 CombinarVectoresPar(const TVector3& ua, const TVector3& ub, int modo, bool& noNula) {
    double x, y, z;
    if (modo == 1) {
        x = double(ua.y) * ub.z - double(ua.z) * ub.y;
        y = double(ua.z) * ub.x - double(ua.x) * ub.z;
        z = double(ua.x) * ub.y - double(ua.y) * ub.x;
    } else if (modo == 2) {
        x = double(ub.x) - ua.x;
        y = double(ub.y) - ua.y;
        z = double(ub.z) - ua.z;
    } else {
        x = double(ua.x) + ub.x;
        y = double(ua.y) + ub.y;
        z = double(ua.z) + ub.z;
    }
    const double n = std::sqrt(x * x + y * y + z * z);
    // Single-precision inputs: coincident or antipodal points leave only rounding noise.
    noNula = n > 1e-6;
    // Leaving here avoids dividing by a length near zero. The vector returned is then not a unit
    // vector and gives no usable direction.
    if (!noNula) return Vector(x, y, z);
    return Vector(x / n, y / n, z / n);
}

// Writes two lines, the pole labelled a/b and its antipode labelled b/a, with "/c" added to both
// when c is positive. A pole at latitude 30, longitude 250 for the pair 1, 2 gives 1/2 with 30 and
// 250, then 2/1 with -30 and 70.
std::string LineasPolo(const TVector3& v, int a, int b, int c) {
    double lat = 0, lon = 0;
    LatLonDe(v, lat, lon);
    const std::string resto = c > 0 ? "/" + std::to_string(c) : "";
    auto linea = [&](int p, int q, double la, double lo) {
        return "#" + std::to_string(p) + "/" + std::to_string(q) + resto + "; " + FormatearReal("13.6", la) + "; " +
               FormatearReal("13.6", lo) + ";\r\n";
    };
    return linea(a, b, lat, lon) + linea(b, a, -lat, Reducir360(lon + 180.0));
}

void DibujarPuntosMapa(bool marco, int cuenta, const TListaPuntos& lista, double tonoNorte, double tonoSur,
                       double saturacion, double brillo, TAnalisisEsfera& a) {
    // The larger side is cut so that a degree has the same size both ways: a box of 1000 x 400
    // gives a map of 800 x 400, and one of 600 x 400 gives 600 x 300.
    int W = a.Ancho, H = a.Alto;
    if (W > 2 * H) W = 2 * H;
    else if (W < 2 * H) H = W / 2;
    // Stored before the canvas test, so the map size is known even when nothing is drawn.
    a.AnchoMapa = W;
    a.AltoMapa = H;
    Lienzo* l = LienzoDe(a);
    if (!l) return;
    if (marco) {
        l->Pen.Color = ColorDeDispositivo(8421504);
        l->Pen.Ancho = DecimasMmAPixeles(1);
        l->Pen.Estilo = EstiloPluma::Solida;
        l->Brush.Color = 0xFFFFFF;
        l->Brush.Estilo = EstiloBrocha::Solida;
        l->Rectangle(a.Izquierda, a.Arriba, a.Izquierda + W, a.Arriba + H);
    }
    // Point lists count from 1, and the cap keeps the loop inside the list's capacity.
    const int n = std::min(cuenta, MaxPuntosEsfera);
    for (int i = 1; i <= n; ++i) {
        const TPuntoEsfera& p = lista[i];
        int tamano = DecimasMmAPixeles(a.HotSpots);
        TColor color = ColorHsb(p.Norte ? tonoNorte : tonoSur, saturacion, brillo);
        // The default size and colour go in first and the layer can change them, so the device
        // colour and the radius are derived only after this call.
        ColorDeCapa(p.Capa, color, tamano);
        color = ColorDeDispositivo(color);
        const int x = XMapa(a, p.Longitud), y = YMapa(a, p.Latitud);
        const int r = std::max(1, tamano / 2);
        if (a.Extrafino) {
            const int pluma = DecimasMmAPixeles(5);
            DibujarElipseLlena(*l, x, y, r, r, 0xFFFFFF, color, pluma);
            DibujarCirculo(*l, x, y, r, -1, color, pluma);
        } else {
            DibujarElipseLlena(*l, x, y, r, r, color, color, 1);
        }
    }
}

void MarcarPuntosSobreMapa(int cuenta, const TListaPuntos& lista, double tono, TAnalisisEsfera& a) {
    Lienzo* l = LienzoDe(a);
    if (!l) return;
    // Pen and brush are saved here and restored at the end, so marking points leaves the canvas
    // settings of the caller as they were.
    const TPluma pluma = l->Pen;
    const TBrocha brocha = l->Brush;
    const TColor borde = 0;  // black; the dot drawer turns it into the device's colour
    const int n = std::min(cuenta, MaxPuntosEsfera);
    for (int i = 1; i <= n; ++i) {
        const TPuntoEsfera& p = lista[i];
        int tamano = DecimasMmAPixeles(a.HotSpots);
        TColor color = ColorHsb(tono, 1, 0.75);
        ColorDeCapa(p.Capa, color, tamano);
        // The radius never drops below 3 pixels, while DibujarPuntosMapa goes down to 1.
        const int r = std::max(3, tamano / 2);
        DibujarElipseLlena(*l, XMapa(a, p.Longitud), YMapa(a, p.Latitud), r, r, ColorDeDispositivo(color), borde, 1);
    }
    l->Pen = pluma;
    l->Brush = brocha;
}

// Dots the meridians and the equator of a coordinate system whose pole is the given place. Each
// dot is computed in local coordinates, turned into geographic ones through the frame ex, ey, ez
// and then placed on the map.
void DibujarRedPolar(double longitud, double latitud, TAnalisisEsfera& a) {
    Lienzo* l = LienzoDe(a);
    if (!l) return;
    TVector3 z;
    EsfericasACartesianas(z, longitud, latitud, 1.0);
    // The local frame; near the Z axis local coordinates are geographic ones.
    double ex[3] = {1, 0, 0}, ey[3] = {0, 1, 0}, ez[3] = {0, 0, 1};
    // The limit corresponds to about 0.0057 degree from the axis. Closer than that n would
    // approach zero and the divisions below would fail, so the identity frame set above stays.
    if (std::fabs(double(z.z)) <= 0.999999995) {
        ez[0] = z.x, ez[1] = z.y, ez[2] = z.z;
        const double n = std::hypot(ez[0], ez[1]);
        // ex is the normalised cross product of (0,0,1) and ez, so it is horizontal; ey = ez x ex
        // then completes a right-handed frame of unit vectors.
        ex[0] = -ez[1] / n, ex[1] = ez[0] / n, ex[2] = 0;
        ey[0] = ez[1] * ex[2] - ez[2] * ex[1];
        ey[1] = ez[2] * ex[0] - ez[0] * ex[2];
        ey[2] = ez[0] * ex[1] - ez[1] * ex[0];
    }
    const int r = std::max(1, DecimasMmAPixeles(2) / 2);
    // Builds the unit vector u in local coordinates and sums the frame axes weighted by its
    // components, which gives the same direction in geographic axes.
    auto punto = [&](double lonL, double latL, double tono) {
        const double c = std::cos(latL * Rad);
        const double u[3] = {c * std::cos(lonL * Rad), c * std::sin(lonL * Rad), std::sin(latL * Rad)};
        const double v[3] = {u[0] * ex[0] + u[1] * ey[0] + u[2] * ez[0], u[0] * ex[1] + u[1] * ey[1] + u[2] * ez[1],
                             u[0] * ex[2] + u[1] * ey[2] + u[2] * ez[2]};
        const double lat = std::atan2(v[2], std::hypot(v[0], v[1])) / Rad;
        const double lon = Reducir360(std::atan2(v[1], v[0]) / Rad);
        const TColor color = ColorDeDispositivo(ColorHsb(tono, 1, 1));
        DibujarElipseLlena(*l, XMapa(a, lon), YMapa(a, lat), r, r, color, color, 1);
    };
    for (int k = 0; k < 36; ++k) {
        // Local meridians 0, 90, 180 and 270 are dotted densely: 73 dots at 2.5 degrees span -90
        // to 90, as do the 19 dots at 10 degrees of the others. Meridian 0 has a hue of its own.
        const bool mayor = k % 9 == 0;
        const double tono = k == 0 ? 290 : mayor ? 210 : 180;
        const int puntos = mayor ? 73 : 19;
        const double paso = mayor ? 2.5 : 10.0;
        for (int q = 0; q < puntos; ++q) punto(10.0 * k, -90.0 + q * paso, tono);
    }
    // 144 dots at 2.5 degrees close the local equator without repeating the first one.
    for (int q = 0; q < 144; ++q) punto(2.5 * q, 0, 210);
}

// Draws the circle of points at angular distance radio from polo as a chain of short lines.
// segmentos times paso must make 360 for it to close, as with 120 and 3.
void DibujarCirculoPolo(const TVector3& polo, int segmentos, double paso, double brillo, double saturacion,
                        double tono2, double tono1, double radio, double anchoPluma, TAnalisisEsfera& a) {
    Lienzo* l = LienzoDe(a);
    if (!l) return;
    double latP = 0, lonP = 0;
    LatLonDe(polo, latP, lonP);
    // This sets the shared EjesPoloMapa, which e reads below, so the call must come before the
    // loop. The frame is still that of this pole after the function returns.
    FijarPoloMapa(latP, lonP);
    const TEjesPoloMapa& e = EjesPoloMapa;
    const int pluma = DecimasMmAPixeles(a.Extrafino ? 3 * anchoPluma : anchoPluma);
    // Each point lies c along the pole's axis and s across it; with radio 90, c vanishes and the
    // circle is a great circle.
    const double c = std::cos(radio * Rad), s = std::sin(radio * Rad);
    int xa = 0, ya = 0;
    for (int i = 0; i <= segmentos; ++i) {
        const double az = i * paso * Rad;
        const double cx = s * std::cos(az), cy = s * std::sin(az);
        const double v[3] = {cx * e.EjeMapaX.x + cy * e.EjeMapaY.x + c * e.EjeMapaZ.x,
                             cx * e.EjeMapaX.y + cy * e.EjeMapaY.y + c * e.EjeMapaZ.y,
                             cx * e.EjeMapaX.z + cy * e.EjeMapaY.z + c * e.EjeMapaZ.z};
        const double lat = std::atan2(v[2], std::hypot(v[0], v[1])) / Rad;
        const double lon = Reducir360(std::atan2(v[1], v[0]) / Rad);
        const int x = XMapa(a, lon), y = YMapa(a, lat);
        // The second half of the segments takes tono2 and the first half tono1; passing the same
        // hue twice gives a circle of one colour.
        l->Pen.Color = ColorDeDispositivo(ColorHsb(i >= segmentos / 2 ? tono2 : tono1, saturacion, brillo));
        l->Pen.Ancho = pluma;
        l->Pen.Estilo = EstiloPluma::Solida;
        // A jump of more than a fifth of the map is taken as crossing its edge and left out: on a
        // map 1000 pixels wide, going from longitude 359 to 1 moves about 994 pixels. The previous
        // point advances all the same, so the line resumes on the other side.
        if (i > 0 && std::abs(x - xa) <= a.AnchoMapa / 5 && std::abs(y - ya) <= a.AltoMapa / 5) {
            l->MoveTo(xa, ya);
            l->LineTo(x, y);
        }
        xa = x;
        ya = y;
    }
}

std::vector<std::string> ClaveLeyendaAnalisis(char modo, const TAnalisisEsfera& a) {
    const std::string filas = "n: puntos leídos; Delta Lat: alto de cada fila de polos candidatos (°);"_cp;
    // The Voronoi captions name no score, tolerance nor statistics.
    if (modo == 'Z' || modo == 'k') return {filas.substr(0, filas.size() - 1) + "."};
    const std::string letra(1, modo);
    // The same caption field holds a different quantity depending on the mode, so its explanation
    // is chosen here.
    std::string sep;
    if (modo >= '1' && modo <= '4')
        sep = "Delta Sep: sin uso en este modo";
    else if (modo == 'A' || modo == 'f')
        sep = "Delta Sep: el arco de la edad (°)"_cp;
    else
        sep = "Delta Sep: tolerancia de los pares simétricos (°; 0.01 cuando es 0)"_cp;
    // The label is put together in the same order as in DibujarLeyendaAnalisis, Q, mode letter,
    // EtiquetaModo and EtiquetaArmonico, so that it matches the caption; a change to one needs the
    // same change in the other.
    const std::string q = "Q" + letra + a.EtiquetaModo + a.EtiquetaArmonico +
                          ": la puntuación de cada polo candidato en el modo "_cp +
                          (modo == ' ' ? "por omisión (sin letra)"_cp : "\"" + letra + "\"") +
                          ", [mínima<máxima]"_cp;
    return {filas, sep + ";", q + ";",
            "DM y Sd: su media y su desviación típica en el mapa, pesadas por el coseno de la latitud."_cp};
}

void DibujarLeyendaAnalisis(char modo, int cuenta, double radioCono, double pasoLatitud, TAnalisisEsfera& a) {
    Lienzo* l = LienzoDe(a);
    if (!l) return;
    // Sets the font before anything else, because the line step and the text widths below are
    // measured with it.
    const int h = FuenteLeyenda(*l);
    const int abajo = a.Arriba + a.AltoMapa;
    const std::string n = std::to_string(cuenta);
    const std::string izquierda = Corto(modo == '0' ? "n " + n : a.Archivo + "  n " + n, 96);

    const std::string delta = "Delta Lat " + Numero("%9.2f", pasoLatitud);
    const std::string rango =
        "[" + RealATexto(9, 1, a.MinimoLeyenda) + "<" + RealATexto(9, 1, a.MaximoLeyenda) + "]";
    // The order of the tests matters: modes Z, k and 0 keep their own captions even when
    // CirculosPolo is set.
    std::string linea1;
    if (modo == 'Z') linea1 = delta + "  TESELACIÓN DE VORONOI"_cp;
    else if (modo == 'k') linea1 = delta + "  VORONOI ESPECTRAL n(" + std::to_string(Round(ArmonicoActual)) + ")";
    else if (modo == '0') linea1 = "ESQUEMA";
    else if (a.CirculosPolo)
        linea1 = "Radio del cono " + Numero("%9.2f ", radioCono) + "  Conjunto " + std::string(1, modo) + a.EtiquetaModo +
                 rango;
    else
        linea1 = delta + "  Delta Sep " + Numero("%11.4f", radioCono) + "  Q" + std::string(1, modo) +
                 a.EtiquetaModo + a.EtiquetaArmonico + rango + "  DM=" + FormatearReal("11.4", a.DM) +
                 "  Sd=" + FormatearReal("11.4", a.Sd);
    TextoDerecha(*l, a, abajo + h / 2, Corto(linea1, 96));

    std::string linea2;
    if (modo == 'Z' || modo == 'k' || a.CirculosPolo) {
        linea2 = a.TextoArco;
    } else {
        // The window's corner plus half its size is its centre, and that is the position printed.
        linea2 = "Máx. "_cp + TextoCoordenada("NS", a.VentanaLat + a.VentanaDLat / 2) + "  " +
                 TextoCoordenada("EW", a.VentanaLon + a.VentanaDLon / 2);
        if (a.PesoCoseno) linea2 += "  PUNTUACIÓN PONDERADA POR EL COSENO"_cp;
        if (a.PesoTienda) linea2 += "  PICO EN LOS PUNTOS";
    }
    TextoDerecha(*l, a, abajo + 3 * h / 2, Corto(linea2, 96));
    std::string linea3 = a.TextoInversion;
    if (!a.TextoInclinacion.empty()) linea3 += "  " + a.TextoInclinacion;
    TextoDerecha(*l, a, abajo + 5 * h / 2, Corto(linea3, 96));
    // The file and its count at the left of the first line that leaves them room beside its
    // right-aligned text, or on a line of their own under the three.
    const std::string derechas[3] = {Corto(linea1, 96), Corto(linea2, 96), Corto(linea3, 96)};
    // Row 3 stands for a line of its own under the three captions and stays chosen when none of
    // them leaves room for the file name plus two blanks.
    int fila = 3;
    for (int k = 0; k < 3; ++k)
        if (l->TextWidth(izquierda) + 2 * l->TextWidth(" ") + l->TextWidth(derechas[k]) <= a.AnchoMapa) {
            fila = k;
            break;
        }
    l->TextOut(a.Izquierda, abajo + h / 2 + fila * h, izquierda);
    // The scheme and the pole circles get no key, as their captions hold no Q score with
    // statistics to explain.
    if (modo == '0' || a.CirculosPolo) return;
    const int primera = fila == 3 ? 4 : (linea3.empty() ? 2 : 3);
    EscribirClaveLeyenda(*l, a, ClaveLeyendaAnalisis(modo, a), abajo + h / 2 + primera * h + h / 4);
}

// Writes the file name, inversion and inclination texts at the left in three rows, and the figures
// of the folding pole at the right of the first. The rows start at h/2, 3h/2 and 5h/2 below the
// map, so the key begins a quarter line below the fourth row.
void DibujarLeyendaPliegue(int cuenta, double latPolo, double lonPolo, double radioCono, double total,
                           double meridiano, double paralelo, TAnalisisEsfera& a) {
    Lienzo* l = LienzoDe(a);
    if (!l) return;
    const int h = FuenteLeyenda(*l);
    const int abajo = a.Arriba + a.AltoMapa;
    l->TextOut(a.Izquierda, abajo + h / 2, Corto(a.Archivo, 96));
    const std::string t = "Lt " + Numero("%9.2f", latPolo) + "  Ln " + Numero("%9.2f", lonPolo) + "  n " +
                          std::to_string(cuenta) + "  Delta " + Numero("%9.2f", radioCono) + "  Q " +
                          Numero("%9.1f", total) + " [" + Numero("%9.1f", meridiano) + "|" +
                          Numero("%9.1f", paralelo) + "]";
    TextoDerecha(*l, a, abajo + h / 2, Corto(t, 64));
    l->TextOut(a.Izquierda, abajo + 3 * h / 2, a.TextoInversion);
    l->TextOut(a.Izquierda, abajo + 5 * h / 2, a.TextoInclinacion);
    EscribirClaveLeyenda(*l, a, ClaveLeyendaPliegue(BuscarParametro("folding")), abajo + 7 * h / 2 + h / 4);
}

// With folding on, the key says that Q and its brackets are not counted; otherwise it explains the
// sums.
std::vector<std::string> ClaveLeyendaPliegue(bool plegado) {
    return {"Lt, Ln: latitud y longitud del polo (°); n: puntos leídos; Delta: tolerancia de los pares "
            "simétricos (°; 0.01 cuando es 0);"_cp,
            plegado ? "Q [|]: sin contar en el plegado (\"folding\")."_cp
                    : "Q: suma de los pares simétricos de los tipos elegidos; [pares en un meridiano | pares en "
                      "un paralelo]."_cp};
}

// A pair is excluded when the points share one of their first two code characters: codes AB and BC
// share B, AB and CD share none. A zero character counts as unset and matches nothing, and a first
// point whose code starts with zero excludes no pair.
bool ParExcluido(const TPuntoEsfera& a, const TPuntoEsfera& b) {
    if (a.Codigo[0] == 0) return false;
    auto en = [&](char c) { return c != 0 && (b.Codigo[0] == c || b.Codigo[1] == c); };
    return en(a.Codigo[0]) || en(a.Codigo[1]);
}

void EscribirParesExclusivos(int cuenta, TListaPuntos& lista, int modo, TAnalisisEsfera& a) {
    // Above 1000 points no file is written at all; from 301 to 1000 the file holds just a notice
    // with the count.
    if (cuenta > 1000) return;
    CalcularVectoresPuntos(cuenta, lista);
    // When the input's name contains .TXC the output takes the other extension, which keeps it
    // apart from a list that was itself read from a .txc file.
    const std::string nombre = NombreBasePuntos(a.Base) +
                               (MayusculasSinAcentos(a.Archivo).find(".TXC") != std::string::npos ? ".txd" : ".txc");
    if (cuenta > 300) {
        EscribirTrabajo(nombre, "Demasiados puntos, n=" + std::to_string(cuenta) + "\r\n");
        return;
    }
    const bool exclusivo = BuscarParametro("exclusiv");
    std::string t;
    // Both orders of a pair are visited but lines are written for i < j alone, since LineasPolo
    // already adds the antipode. At the limit of 300 points that makes up to 44850 pairs and 89700
    // lines.
    for (int i = 1; i <= cuenta; ++i)
        for (int j = 1; j <= cuenta; ++j) {
            if (i == j) continue;
            if (exclusivo && ParExcluido(lista[i], lista[j])) continue;
            bool noNula = false;
            const TVector3 v = CombinarVectoresPar(lista[i].Vector, lista[j].Vector, modo, noNula);
            if (i < j && noNula) t += LineasPolo(v, i, j);
        }
    EscribirTrabajo(nombre, t);
}

// Takes the pole of each pair of points, draws its circles if asked and adds 1 to the grid cell it
// falls in, so the grid ends up as a density map of poles. minimo and maximo continue from the
// values the caller passes in.
void ContarPolosDePares(double& minimo, double& maximo, double radio, int modo, TListaPuntos& lista, int cuenta,
                        TAnalisisEsfera& a) {
    const bool grandes = BuscarParametro("bigpoles");
    const bool exclusivo = BuscarParametro("exclusiv");
    const double tono = grandes ? 120 : 0;
    const double R = std::fabs(radio);
    // Wider circles get finer steps: a radius of 70 uses 3 degrees and 120 segments, 45 uses 5 and
    // 72, 20 uses 10 and 36.
    const double paso = R > 60 ? 3 : R > 30 ? 5 : 10;
    const int segmentos = static_cast<int>(Round(360.0 / paso));
    // No mean or deviation is computed here, so fixed values replace those of an earlier analysis.
    a.DM = 0;
    a.Sd = 1;
    a.TextoArco.clear();
    a.EtiquetaModo = modo == 1 ? "(x)" : modo == 2 ? "(-)" : "(+)";
    CalcularVectoresPuntos(cuenta, lista);
    for (int i = 1; i <= cuenta; ++i) {
        AvanzarProgreso(static_cast<int>(Round((i - 0.5) * 100.0 / cuenta)));
        for (int j = 1; j <= cuenta; ++j) {
            if (i == j) continue;
            if (exclusivo && ParExcluido(lista[i], lista[j])) continue;
            bool noNula = false;
            const TVector3 v = CombinarVectoresPar(lista[i].Vector, lista[j].Vector, modo, noNula);
            // Circles are drawn for both orders of a pair, whereas the counting below takes i < j
            // alone.
            if (a.CirculosPolo && noNula) {
                DibujarCirculoPolo(v, segmentos, paso, 1, 1, tono, tono, R, 1.5, a);
                if (!grandes) DibujarCirculoPolo(Opuesto(v), segmentos, paso, 1, 1, tono, tono, R, 1.5, a);
            }
            if (i >= j || !noNula) continue;
            double lat = 0, lon = 0;
            LatLonDe(v, lat, lon);
            // The grid covers the northern half, so a southern pole is replaced by its antipode,
            // which marks the same axis: latitude -30, longitude 250 becomes 30, 70.
            if (lat < 0) {
                lon = Reducir360(lon + 180.0);
                lat = -lat;
            }
            // With steps of 2 degrees and 45 rows, latitude 47.3 falls in row 23, while exactly 90
            // gives row 45 and is not counted.
            const int fila = static_cast<int>(std::trunc(lat / a.PasoLatitud));
            if (fila >= a.FilasPorCuadrante) continue;
            const int celdas = a.Celdas(fila);
            const int celda = static_cast<int>(std::trunc(celdas * lon / 360.0));
            // A longitude that was rounded up to 360 would give an index one past the row's last
            // cell.
            if (celda >= celdas) continue;
            // Cell numbers start at 0 but are stored from column 1, the same offset
            // EscribirMaximosLocales uses when it reads the grid.
            float& valor = (*a.Rejilla)(fila, celda + 1);
            valor += 1;
            // The minimum looks at a cell just after it was raised, so cells that receive no pole
            // do not enter it.
            minimo = std::min(minimo, double(valor));
            // Has to be tested before maximo is updated; afterwards valor could no longer exceed
            // it and the asterisk for a new highest count would never appear.
            const bool nuevo = valor > maximo;
            maximo = std::max(maximo, double(valor));
            if (cuenta <= 1000)
                a.Exploracion += RealATexto(4, 0, i) + RealATexto(4, 0, j) + RealATexto(7, 2, lat) +
                                 RealATexto(7, 2, lon) + RealATexto(4, 0, fila) + RealATexto(4, 0, celda) +
                                 RealATexto(5, 0, valor) + "p" + (nuevo ? "*" : " ") + " " + lista[i].Etiqueta + " " +
                                 lista[j].Etiqueta + "\r\n";
        }
    }
    // Makes any negative value in the rows in use positive, over all columns 0 to 721.
    for (int fila = 0; fila < a.FilasPorCuadrante; ++fila)
        for (int c = 0; c <= 721; ++c) (*a.Rejilla)(fila, c) = std::fabs((*a.Rejilla)(fila, c));
}

// Looks for triples p < i < j in which the pole of p and i agrees, within the radius, with the
// pole of i and j. It circles the poles found and lists them in a ".tx3" file, which is written
// even if nothing was found.
void BuscarTercerosPolos(double& minimo, double& maximo, int cuenta, double radio, int modo, TListaPuntos& lista,
                         TAnalisisEsfera& a) {
    a.Callado = false;
    const bool grandes = BuscarParametro("bigpoles");
    const bool sur = a.Lugar.find("southp") != std::string::npos;
    const bool tercero = a.Lugar.find("thirdp") != std::string::npos;
    // Comparing the absolute dot product with this cosine ignores which end of an axis is meant.
    // With a radius of 10 the limit is about 0.985, so points 5 or 175 degrees apart (0.996) count
    // as too close to form a pair.
    const double R = std::fabs(radio), cosR = std::cos(R * Rad);
    const double paso = 3;
    const int segmentos = 120;
    a.DM = 0;
    a.Sd = 1;
    a.TextoArco = "WARNING: This graphic is meaningless in p(-) and p(+)";
    if (modo == 1) {
        a.EtiquetaModo = "(x/3p)";
        a.TextoArco.clear();
    } else {
        a.EtiquetaModo = modo == 2 ? "(-/3p)" : "(+/3p)";
    }
    // In this mode the points themselves serve as poles: each is circled and listed once, under
    // the label p/p, and no pairs are formed.
    const bool mismo = a.ArmonicoGrande;
    if (mismo) {
        a.EtiquetaModo = "(itself)";
        a.TextoArco.clear();
    }
    CalcularVectoresPuntos(cuenta, lista);
    // Both serve as counters here, not as extremes: minimo counts the pairs p, i with a hit, and
    // maximo adds the single hits as well. A pair with two matching j gives 1 and 3, or 1 and 5
    // with "thirdp".
    minimo = 0;
    maximo = 0;
    std::string t;
    auto circulo = [&](const TVector3& v, double tono, double tonoOpuesto) {
        DibujarCirculoPolo(v, segmentos, paso, 1, 1, tono, tono, R, 1.5, a);
        if (sur && !grandes) DibujarCirculoPolo(Opuesto(v), segmentos, paso, 1, 1, tonoOpuesto, tonoOpuesto, R, 1.5, a);
    };
    for (int p = 1; p <= cuenta; ++p) {
        AvanzarProgreso(static_cast<int>(Round((p - 0.5) * 100.0 / cuenta)));
        const TVector3& up = lista[p].Vector;
        for (int i = p; i <= cuenta; ++i) {
            bool hallado = false;
            TVector3 v = up;
            if (mismo) {
                hallado = i == p;
            } else if (p <= cuenta - 2 && i > p && i <= cuenta - 1 &&
                       std::fabs(Punto(up, lista[i].Vector)) <= cosR) {
                bool noNula = false;
                v = CombinarVectoresPar(up, lista[i].Vector, modo, noNula);
                // Starting at i + 1 visits each triple once, in rising order, and the bounds on p
                // and i above leave room for a third point.
                for (int j = i + 1; j <= cuenta; ++j) {
                    if (std::fabs(Punto(lista[i].Vector, lista[j].Vector)) > cosR) continue;
                    const TVector3 w = CombinarVectoresPar(lista[i].Vector, lista[j].Vector, modo, noNula);
                    // In mode 1 agreement of the two poles means that the three points lie close
                    // to one great circle.
                    if (std::fabs(Punto(v, w)) < cosR) continue;
                    DibujarCirculoPolo(w, segmentos, paso, 1, 1, 150, 150, R, 1.5, a);
                    if (!grandes && sur) DibujarCirculoPolo(Opuesto(w), segmentos, paso, 1, 1, 330, 330, R, 1.5, a);
                    // With "thirdp" the pole of the remaining pair, p and j, is drawn too, in its
                    // own hue, and counted in maximo.
                    if (tercero) {
                        bool nn = false;
                        const TVector3 q = CombinarVectoresPar(up, lista[j].Vector, modo, nn);
                        DibujarCirculoPolo(q, segmentos, paso, 1, 1, 90, 90, R, 1.5, a);
                        if (!grandes && sur) DibujarCirculoPolo(Opuesto(q), segmentos, paso, 1, 1, 270, 270, R, 1.5, a);
                        maximo += 1;
                    }
                    // The third number in the label is p, so the line names the whole triple.
                    t += LineasPolo(w, i, j, p);
                    hallado = true;
                    maximo += 1;
                }
            }
            if (hallado) {
                minimo += 1;
                maximo += 1;
                circulo(v, 120, 300);
                t += LineasPolo(v, p, i);
            }
        }
    }
    EscribirTrabajo(NombreBasePuntos(a.Base) + ".tx3", t);
}

void EscribirMaximosLocales(TAnalisisEsfera& a) {
    const int primera = a.PrimeraFila, ultima = a.FilasPorCuadrante - 1;
    const TRejillaPuntuacion& g = *a.Rejilla;
    std::string t;
    for (int i = primera; i <= ultima; ++i) {
        const int antes = i == primera ? ultima : i - 1;
        const int despues = i == ultima ? primera : i + 1;
        const int celdas = a.Celdas(i);
        const double ancho = 360.0 / celdas;
        for (int j = 0; j < celdas; ++j) {
            // Longitude is cyclic, so the first and last cells of a row are neighbours; adding
            // celdas before the remainder keeps the index from going negative at j = 0.
            const int izq = (j + celdas - 1) % celdas, der = (j + 1) % celdas;
            const double v = g(i, j + 1);
            const double vecinos[8] = {g(antes, izq + 1), g(antes, j + 1), g(antes, der + 1), g(i, izq + 1),
                                       g(i, der + 1),     g(despues, izq + 1), g(despues, j + 1),
                                       g(despues, der + 1)};
            bool maximo = true;
            int iguales = 0;
            for (double w : vecinos) {
                // A higher neighbour rules the cell out but an equal one does not, so the cells of
                // a flat top are listed one by one, each with its number of equal neighbours.
                if (v < w) maximo = false;
                if (v == w) ++iguales;
            }
            if (!maximo) continue;
            // The position given is the cell's centre: with cells 10 degrees wide, j = 0 prints
            // longitude 5. The value and the count of equal neighbours follow longitude and
            // latitude.
            t += RealATexto(9, 3, (j + 0.5) * ancho) + RealATexto(9, 3, (i + 0.5) * a.PasoLatitud) +
                 RealATexto(11, 4, v) + RealATexto(5, 0, iguales) + "\r\n";
        }
    }
    EscribirTrabajo(NombreBasePuntos(a.Base) + ".lmx", t);
}

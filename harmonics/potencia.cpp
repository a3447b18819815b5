#include "harmonics/potencia.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <stdexcept>

#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "harmonics/ayudadibujo.h"
#include "harmonics/coeficientes.h"
#include "harmonics/flor.h"
#include "harmonics/legendre.h"
#include "platform/archivos.h"

namespace {

constexpr double Pi = std::numbers::pi;

int Redondear(double x) { return (int)std::nearbyint(x); }

std::string Formato(const char* f, double v) {
    char b[64];
    std::snprintf(b, sizeof b, f, v);
    return b;
}
std::string Formato(const char* f, int v) {
    char b[64];
    std::snprintf(b, sizeof b, f, v);
    return b;
}

// A listing of the working folder; a failed write stops the drawing.
class Listado {
public:
    explicit Listado(const char* nombre) : nombre_(nombre), e_(CarpetaTrabajo() / nombre) {}
    void Linea(const std::string& s) { e_.EscribirLinea(s); }
    void Cerrar() {
        if (!cerrado_ && !e_.Cerrar()) throw std::runtime_error("Error de entrada/salida al escribir " + nombre_);
        cerrado_ = true;
    }

private:
    std::string nombre_;
    EscritorTexto e_;
    bool cerrado_ = false;
};

// The first k words of a line as numbers; false when any is missing or no number.
bool Numeros(std::string_view linea, int k, std::vector<double>& v) {
    const auto p = Palabras(linea);
    if ((int)p.size() < k) return false;
    v.assign(k, 0.0);
    bool ok = false;
    for (int i = 0; i < k; ++i) {
        v[i] = TextoAReal(p[i], 0.0, ok);
        if (!ok) return false;
    }
    return true;
}

// Text drawn with its left edge at x, vertically centred on y.
void TextoCentradoEnY(Lienzo& l, int x, int y, const std::string& s) { l.TextOut(x, y - l.TextHeight(s) / 2, s); }

// The triangle's title and key under its column numbers: what rows, columns,
// discs, hands and the figures beside the rows are, with a ramp of the disc
// colours from weak to strong. The letter keeps at least 9 pixels; lines that
// do not fit the box's width or height are left out.
void RotularTriangulo(Lienzo& l, int izquierda, int arriba, int lado, int N, double cw, const std::string& titulo) {
    const double ch = cw;
    const int yIndices = arriba + Redondear((N + 1.5) * ch);
    const TFuente antes = l.Font;
    const int altoIndices = l.TextHeight("0");
    l.Font.Nombre = "Arial";
    l.Font.Negrita = false;
    l.Font.Color = ColorDeDispositivo(0);
    const double ppp = std::max(1, l.PuntosPulgadaY()) / 72.0;
    auto puntosPara = [ppp](double lado) { return std::max(1, (int)std::ceil(std::max(9.0, lado / 52.0) / ppp)); };
    // On a larger page the letters are the 1000-pixel page's grown: taken
    // up to a whole point on its own side they came out 11 points on the
    // screen's page of 1461 pixels where 7 grow to 10, and at 1200 pixels the
    // last line ran into the ramp after it.
    const double escala = EscalaSobrePaginaDeMil();
    const int puntosMil = puntosPara(escala > 1 ? std::floor(lado / escala) : lado);
    l.Font.FijarSize(escala > 1 ? std::max(1, (int)std::lround(puntosMil * escala)) : puntosMil);
    // A width or height in these letters as the 1000-pixel page measures
    // it, grown on a larger page: in that page's own hinted letters the ramp
    // after the last line stood 15-25 pixels left of the scaled place.
    auto medidaMil = [&](auto medir) {
        if (escala <= 1) return medir();
        const TFuente letra = l.Font;
        l.Font.FijarSize(puntosMil);
        const int m = (int)std::lround(medir() * escala);
        l.Font = letra;
        return m;
    };
    auto anchoMil = [&](const std::string& t) { return medidaMil([&] { return l.TextWidth(t); }); };
    // "m" names the column numbers, in the row numbers' column.
    TextoCentradoEnY(l, izquierda, yIndices, "m");
    const std::vector<std::string> lineas = {
        titulo, "fila n: grado; columna m: orden; a la derecha: potencia del grado n",
        "aguja: fase, en el color del orden m; el t\xE9rmino 0,0 en negro",
        "disco: magnitud del t\xE9rmino (tama\xF1o y color):"};
    const int alto = medidaMil([&] { return l.TextHeight("M"); });
    int y = yIndices + altoIndices / 2 + alto / 3;
    const int abajo = arriba + lado;
    for (std::size_t k = 0; k < lineas.size(); ++k) {
        l.Font.Negrita = k == 0;
        // Broken at blanks where it is wider than the box.
        const std::vector<std::string> trozos = ayuda::PartirEnLineas(l, lineas[k], lado);
        for (std::size_t i = 0; i + 1 < trozos.size(); ++i) {
            if (y + 2 * alto > abajo) break;
            l.TextOut(izquierda, y, trozos[i]);
            y += alto + alto / 5;
        }
        if (trozos.empty() || y + alto > abajo || l.TextWidth(trozos.back()) > lado) break;
        l.TextOut(izquierda, y, trozos.back());
        l.Font.Negrita = false;
        if (k + 1 == lineas.size()) {
            const int xFin = izquierda + anchoMil(trozos.back()) + alto / 2;
            // The ramp of disc colours, weak to strong, after the last line
            // or on a line of its own.
            int x = xFin;
            const std::string debil = "d\xE9" "bil", fuerte = "fuerte";
            const int largo = anchoMil(debil + fuerte) + 10 * alto;
            if (x + largo > izquierda + lado && y + 2 * alto + alto / 5 <= abajo && largo <= lado) {
                x = izquierda;
                y += alto + alto / 5;
            }
            if (x + largo <= izquierda + lado) {
                l.TextOut(x, y, debil);
                x += anchoMil(debil) + alto / 3;
                // Past 1 (the square root of the number of points) magenta.
                for (int i = 1; i <= 6; ++i) {
                    const double f = std::min(i / 5.0, 1.25);
                    const TColor c = ColorHsb(240 * (1 - f), 0.75 * f + 0.25, 1);
                    DibujarElipseLlena(l, x + alto / 2, y + alto / 2, alto / 2, alto / 2, ColorDeFondo(c),
                                       ColorDeDispositivo(c), 1);
                    x += alto + alto / 4;
                }
                l.TextOut(x, y, fuerte);
            }
        }
        y += alto + alto / 5;
    }
    l.Font = antes;
}

}  // namespace

std::vector<TTerminoLeido> LeerTerminosPotencia(std::string_view contenido, bool largo) {
    std::vector<TTerminoLeido> r;
    std::vector<double> v;
    for (const std::string& l : DividirLineas(contenido))
        if (Numeros(l, largo ? 7 : 6, v)) r.push_back({v[2], largo ? v[6] : v[3]});
    return r;
}

double MayorValorTerminos(std::string_view contenido) {
    double mayor = 0;
    std::vector<double> v;
    for (const std::string& l : DividirLineas(contenido))
        if (Numeros(l, 7, v) || Numeros(l, 6, v))
            if (!(v[0] == 0 && v[1] == 0)) mayor = std::max(mayor, v[2]);
    return mayor;
}

TSumaTermino SumarTerminoPuntos(std::string_view letras, std::span<const TPuntoLetra> puntos, int n, int m,
                                double desplazamiento, bool diferencia) {
    TSumaTermino r;
    for (const TPuntoLetra& p : puntos) {
        if (letras.find(p.Letra) == std::string_view::npos) continue;
        const TTerminoEsferico t = EvaluarTerminoEsferico(n, m, p.Latitud, p.Longitud + desplazamiento);
        r.C += (double)t.Coseno;
        r.S += (double)t.Seno;
        if (diferencia) {
            const TTerminoEsferico d = EvaluarTerminoEsferico(
                n, m, p.Latitud, p.Longitud + desplazamiento + 0.1 * std::cos(p.Latitud * Pi / 180));
            r.C -= (double)d.Coseno;
            r.S -= (double)d.Seno;
        }
    }
    // Only the finite difference is scaled, to bring its small values to the
    // size of the plain sums; a plain sum counts points as they are.
    if (diferencia) {
        r.C *= 1000;
        r.S *= 1000;
    }
    r.Magnitud = std::hypot(r.C, r.S);
    r.Fase = RadianesAGrados(ArcoTangenteCompleta(r.S, r.C));
    return r;
}

namespace {

// What the steps of the power triangle share: the rows and the cell, the
// scales, the file read with "leerlo", and what the passes leave behind.
struct TPasosTriangulo {
    int N = 0;  // the highest degree
    int T = 0;  // the points
    int X0 = 0, Y = 0, S = 0;
    double Cw = 0, Ch = 0;
    double Escala1 = 1, Escala2 = 1;
    bool Leerlo = false, Existe = false, Largo = false;
    std::string Archivo, Contenido;
    std::array<std::string, 3> Leyendas{};
    std::vector<TTerminoLeido> Terminos;
    std::array<double, GradoMaximoLegendre + 1> P{}, Q{};
    // Where the discs lie (to keep the powers clear of them) and each row's power.
    std::vector<TRect> Discos;
    std::vector<std::pair<int, std::string>> Potencias;
};

// One pass over the rows (p = 0 the discs, 1 the hands) and its listings.
struct TPaseTriangulo {
    TPaseTriangulo(int p, bool leerlo) : Numero(p), Pase(p == 0 ? "socorro0.zil" : "socorro1.zil") {
        if (!leerlo) Ultimo.emplace("lastpwf.zil");
    }
    int Numero = 0;
    Listado Pase;
    std::optional<Listado> Ultimo;
    std::size_t Leido = 0;  // terms of the file used so far
};

// The coefficient file of "leerlo=": its terms, the scale of its largest
// value, and the caption lines of "puntos=".
void LeerArchivoTerminos(TPasosTriangulo& d) {
    d.Archivo = Recortar(LeerParametroTexto("leerlo=", "unacarta.ory"));
    if (d.Archivo.size() > 12) d.Archivo.resize(12);
    d.Escala1 = 1;
    d.Existe = LeerArchivo(RutaDeLectura(d.Archivo), d.Contenido);
    if (d.Existe) {
        const double mayor = MayorValorTerminos(d.Contenido);
        if (mayor > 0) d.Escala1 = d.Escala2 = std::sqrt(mayor) / 2;
    }
    if (BuscarParametro("puntos=")) {
        std::string texto;
        if (LeerArchivo(RutaDeLectura(Recortar(LeerParametroTexto("puntos=", ""))), texto)) {
            const auto lineas = DividirLineas(texto);
            for (size_t k = 0; k < 3 && k < lineas.size(); ++k) d.Leyendas[k] = lineas[k].substr(0, 64);
        }
    }
    d.Largo = BuscarParametro("BSPWF") || MayusculasSinAcentos(d.Archivo).find("BARK") != std::string::npos;
    if (d.Existe) d.Terminos = LeerTerminosPotencia(d.Contenido, d.Largo);
}

// The term (n, m): its magnitude and phase, summed over the points (and
// listed) or taken from the file, added to the row's power R and the sums of
// its degree and order. False where the file has no term left for it.
bool ValorDeTermino(const TEntradaTriangulo& e, TPasosTriangulo& d, TPaseTriangulo& pase, int n, int m, double& R,
                    double& M, double& fase) {
    const int t = d.T;
    if (e.Latit) {
        M = d.Escala1;
    } else if (!d.Leerlo) {
        double C = 0, S = 0;
        for (int k = 1; k <= t; ++k) {
            const TTerminoEsferico u = EvaluarTerminoEsferico(n, m, e.Puntos[k].Latitud, e.Puntos[k].Longitud);
            C += (double)u.Coseno;
            S += (double)u.Seno;
        }
        M = std::hypot(C, S);
        fase = RadianesAGrados(ArcoTangenteCompleta(S, C));
        R += M * M;
        d.P[n] += M * M;
        d.Q[m] += M * M;
        pase.Pase.Linea(Formato("%3d", n) + Formato("%3d", m) + Formato("%11.6f", M) + Formato("%7.1f", fase) +
                        Formato("%11.6f", d.Q[m]) + Formato("%11.6f", d.P[n]) + Formato("%11.6f", R) +
                        Formato("%11.6f", std::sqrt(R)) + (m == n ? Formato("%4d", n) : ""));
        pase.Ultimo->Linea(Formato("%3d", n) + Formato("%3d", m) + Formato("%8.3f", M) + Formato("%7.2f", fase) +
                           Formato("%12.6f", C) + Formato("%12.6f", S));
    } else {
        if (pase.Leido >= d.Terminos.size()) return false;
        const TTerminoLeido& u = d.Terminos[pase.Leido++];
        R += u.Valor * u.Valor;
        d.P[n] += u.Valor * u.Valor;
        d.Q[m] += u.Valor * u.Valor;
        M = std::sqrt(std::max(u.Valor, 0.0)) / 2;
        fase = u.Fase;
    }
    return true;
}

// The cell (n, m): its disc on the first pass, its hand on the second.
void CeldaTriangulo(Lienzo& l, const TEntradaTriangulo& e, TPasosTriangulo& d, TPaseTriangulo& pase, int n, int m,
                    int yn, double& R) {
    const double cw = d.Cw, escala1 = d.Escala1, escala2 = d.Escala2;
    const int xm = d.X0 + Redondear((m + 0.5) * cw);
    double M = 0, fase = 0;
    if (!ValorDeTermino(e, d, pase, n, m, R, M, fase)) return;
    if (e.Local && !d.Leerlo) {
        const double f = (double)EvaluarLegendreNormalizado(n, m, e.LatitudLocal);
        M = e.Proyeccion ? M * f * std::cos(GradosARadianes(m * e.LongitudLocal - fase)) : M * f;
        fase = NormalizarGrados(m * e.LongitudLocal - fase);
    }
    // The hue runs from blue (weak) through red (M = scale) to
    // magenta; held there, since further on it would come round
    // to the weak terms' blues and cyans.
    const double fraccion = std::min(M / escala2, 1.25);
    const TColor disco = ColorHsb(240 * (1 - fraccion), 0.75 * fraccion + 0.25, 1);
    TColor mano = ColorArmonico(m, 12);
    if (DistanciaDeColor(mano, disco) < 128) mano = ColorDeContraste(128, mano);
    if (pase.Numero == 0) {
        l.Fondo = ModoFondo::Transparente;
        const int r = n == 0 ? Redondear(cw / 2.325) : std::abs(Redondear(0.5 * cw * M / escala1));
        if (n == 0)
            DibujarElipseLlena(l, xm, yn, r, r, ColorDeDispositivo(0), ColorDeDispositivo(0), 1);
        else
            DibujarElipseLlena(l, xm, yn, r, r, ColorDeFondo(disco), ColorDeDispositivo(disco), 1);
        d.Discos.push_back({xm - r, yn - r, xm + r, yn + r});
    } else {
        DibujarDialCelda(l, xm, yn, mano, fase, cw, e.Opciones);
    }
}

// Row n: its cells, its number left of them and under the diagonal, and
// (second pass) its power kept for later.
void FilaTriangulo(Lienzo& l, const TEntradaTriangulo& e, TPasosTriangulo& d, TPaseTriangulo& pase, int n) {
    const int x0 = d.X0, y = d.Y, N = d.N;
    const double cw = d.Cw, ch = d.Ch;
    const int yn = y + Redondear((n + 0.5) * ch);
    double R = 0;
    for (int m = 0; m <= n; ++m) CeldaTriangulo(l, e, d, pase, n, m, yn, R);
    l.Brush.Estilo = EstiloBrocha::Clara;
    l.Fondo = ModoFondo::Transparente;
    const std::string rotulo = Formato("%2d", n);
    TextoCentradoEnY(l, x0 - Redondear(cw), yn, rotulo);
    const int xd = x0 + Redondear((n + 0.5) * cw) + l.TextWidth("0") / 2;
    TextoCentradoEnY(l, xd - l.TextWidth(rotulo), y + Redondear((N + 1.5) * ch), rotulo);
    const double v = n > 0 ? 2 * Pi * R / (2 * n + 1) : R;
    // The row's power, written once both passes are drawn (a later disc
    // would cover it), at the element's letter.
    if (pase.Numero == 1) d.Potencias.push_back({n, Recortar(Formato("%12.3f", std::sqrt(v)))});
    l.Brush.Estilo = EstiloBrocha::Solida;
}

// One pass over the rows and its listings, "socorro.mwt" last. False when
// the file to read is missing: nothing is drawn.
bool PaseTriangulo(Lienzo& l, const TEntradaTriangulo& e, TPasosTriangulo& d, int p) {
    d.P.fill(0);
    d.Q.fill(0);
    TPaseTriangulo pase(p, d.Leerlo);
    if (d.Leerlo && !d.Existe) {
        pase.Pase.Cerrar();
        return false;
    }
    for (int n = 0; n <= d.N; ++n) FilaTriangulo(l, e, d, pase, n);
    if (pase.Ultimo) pase.Ultimo->Cerrar();
    pase.Pase.Cerrar();
    Listado mwt("socorro.mwt");
    for (int n = 0; n <= d.N; ++n) mwt.Linea(",[" + Formato("%3d", n) + "," + Formato("%12.9f", d.P[n]) + "]");
    mwt.Cerrar();
    return true;
}

// The powers right of the last cell of their row, clear of every disc
// beside them; one that finds no room reads on a white ground.
void EscribirPotencias(Lienzo& l, const TPasosTriangulo& d) {
    const int x0 = d.X0, y = d.Y;
    const double cw = d.Cw, ch = d.Ch;
    const int derechaCaja = x0 - Redondear(cw) + d.S;
    l.Brush.Estilo = EstiloBrocha::Clara;
    l.Fondo = ModoFondo::Transparente;
    for (const auto& [n, valor] : d.Potencias) {
        const int yn = y + Redondear((n + 0.5) * ch);
        const int alto = l.TextHeight(valor), ancho = l.TextWidth(valor);
        int xv = x0 + Redondear((n + 1.5) * cw) - l.TextWidth("M");
        for (const TRect& r : d.Discos)
            if (r.Bottom > yn - alto / 2 && r.Top < yn + alto / 2 && r.Right + 2 > xv && r.Left < xv + ancho)
                xv = r.Right + 2;
        if (xv + ancho > derechaCaja) {
            xv = derechaCaja - ancho;
            l.Brush.Estilo = EstiloBrocha::Solida;
            l.Brush.Color = ColorDeFondo(0xFFFFFF);
            l.Fondo = ModoFondo::Opaco;
        }
        TextoCentradoEnY(l, xv, yn, valor);
        l.Brush.Estilo = EstiloBrocha::Clara;
        l.Fondo = ModoFondo::Transparente;
    }
    l.Brush.Estilo = EstiloBrocha::Solida;
}

std::string TituloTriangulo(const TEntradaTriangulo& e, const TPasosTriangulo& d) {
    const int N = d.N;
    return e.Latit ? "Respuesta de los arm\xF3nicos esf\xE9ricos en la latitud de la carta, grados 0 a " + std::to_string(N)
           : d.Leerlo ? "Tri\xE1ngulo de potencia de los t\xE9rminos de " + d.Archivo
                      : "Tri\xE1ngulo de potencia de los arm\xF3nicos esf\xE9ricos, grados 0 a " + std::to_string(N);
}

// Captions: the file read, or the glyphs of the points.
void RotularPuntosOArchivo(Lienzo& l, const TEntradaTriangulo& e, const TPasosTriangulo& d) {
    const int x0 = d.X0, y = d.Y, s = d.S, t = d.T;
    const double cw = d.Cw;
    l.Font.FijarSize((int)EscalarAPixeles(12));
    l.Font.Negrita = false;
    const int w3 = l.TextWidth("MMM");
    const double h5 = 1.25 * l.TextHeight("M");
    const int derecha = x0 + s - Redondear(cw);
    if (d.Leerlo) {
        l.Font.Nombre = "Courier New";
        l.Font.Color = ColorDeDispositivo(0x008000);
        l.Brush.Estilo = EstiloBrocha::Clara;
        l.TextOut(derecha - l.TextWidth(d.Archivo), y, d.Archivo);
        for (int k = 1; k <= 3; ++k) {
            const std::string& c = d.Leyendas[k - 1];
            if (!c.empty()) l.TextOut(derecha - l.TextWidth(c), y + k * l.TextHeight(c), c);
        }
        l.Brush.Estilo = EstiloBrocha::Solida;
    } else if (!e.Latit) {
        // The glyph columns end at the box's right edge, rows a glyph cell apart.
        l.Font.Nombre = FuenteSimbolosActual();
        int ancho = 1, alto = 1;
        for (int k = 1; k <= t; ++k) {
            int a = 1, b = 1;
            MedirGlifos(e.Puntos[k].Codigo, a, b, l);
            ancho = std::max(ancho, a);
            alto = std::max(alto, b);
        }
        const int paso = std::max(w3, ancho + 2);
        const double fila1 = std::max(h5, alto + 1.0);
        for (int k = 1; k <= t; ++k) {
            const int c = (k - 1) / 12 + 1, fila = (k - 1) % 12 + 1;
            int sa = 0, sb = 0;
            DibujarGlifos(e.Puntos[k].Codigo, x0 - Redondear(cw) + s - (c - 1) * paso - ancho / 2 - 1,
                          y + Redondear((fila - 0.5) * fila1), -2 * Pi, -1, sa, sb, l);
        }
    }
}

}  // namespace

void DibujarTrianguloPotencia(const TEntradaTriangulo& e) {
    Lienzo& l = *e.Lienzo;
    TPasosTriangulo d;
    d.N = std::min(e.Grado, GradoMaximoLegendre);
    d.T = e.Cuenta();
    d.X0 = e.X;
    d.Y = e.Y;
    d.S = e.Lado;
    // One cell more than the terms take: the row powers get a column of
    // their own right of the diagonal, and the caption the room under the
    // column numbers.
    d.Cw = (double)d.S / (d.N + 4);
    d.Ch = d.Cw;

    // With no point the scale would be sqrt(0): the cells then show empty
    // discs at unit scale instead of dividing by zero.
    d.Escala1 = std::sqrt((double)std::max(d.T, 1));
    d.Escala2 = d.Escala1;
    d.Leerlo = BuscarParametro("leerlo");
    if (d.Leerlo) LeerArchivoTerminos(d);

    for (int p = 0; p <= 1; ++p)
        if (!PaseTriangulo(l, e, d, p)) break;

    EscribirPotencias(l, d);
    if (d.N >= 0 && !(d.Leerlo && !d.Existe))
        RotularTriangulo(l, d.X0 - Redondear(d.Cw), d.Y, d.S, d.N, d.Cw, TituloTriangulo(e, d));
    RotularPuntosOArchivo(l, e, d);
}

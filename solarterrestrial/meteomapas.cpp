// The phase map of the weather readings (with its Fourier table) and the
// period folding "twister".
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "astronomy/carta.h"
#include "chartdrawing/colorarmonico.h"
#include "chartdrawing/enlaces.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/letrapagina.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "foundations/vistas.h"
#include "platform/lienzo.h"
#include "platform/texto1252.h"
#include "platform/renglones.h"
#include "solarterrestrial/archivosst.h"
#include "solarterrestrial/meteo.h"
#include "solarterrestrial/meteointerno.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kN = 120;

long long T(double x) { return Trunc(x); }

// Multiplier of the printed amplitudes (a tenth-degree variable reads better x10).
double Multiplicador(char letra) {
    static constexpr double tabla[] = {1, 1, 1, 10, 10, 10, 10};
    const std::string_view letras = "Rrbthq";
    const std::size_t p = letras.find(letra);
    return tabla[p == std::string_view::npos ? 0 : p + 1];
}

// Fraction of a day number past 0h UT.
double FraccionDia(double t) {
    static const double origen = FechaANumeroDia(2000, 1, 1, 0, 0, 0);
    const double x = t - origen;
    return x - std::floor(x);
}

bool PosicionCuerpo(TEfemerides& c, char letra, TPosicion& p) {
    return c.PosicionPorCodigo(OpcionesCarta, std::string(1, letra), p);
}

}  // namespace

namespace meteo {

std::string NombreListado(TEstadoMeteo& e) { return "nubo" + std::to_string(++e.Listado) + ".zil"; }

void AreaDeDibujo(TEstadoMeteo& e, TRejillasMeteo& r) {
    // The first heading line is written one line over the area's top: the area starts that line
    // lower, so that the heading stays in the box.
    int linea = 0;
    if (e.Dispositivo && e.Dispositivo->Lienzo) {
        ConservarDispositivo vigente(*e.Dispositivo);
        Lienzo& l = *e.Dispositivo->Lienzo;
        const TFuente fuente = l.Font;
        l.Font.Nombre = "Arial";
        l.Font.FijarSize(PuntosLetra(9));
        l.Font.Negrita = false;
        linea = l.TextHeight("Mg");
        l.Font = fuente;
    }
    r.Lado = std::max(1, std::min(e.Ancho, (e.Alto - linea) * 4 / 5));
    r.CentroX = e.Izquierda + r.Lado / 2;
    r.CentroY = e.Arriba + linea + r.Lado / 2;
    r.Medio = std::max(1, static_cast<int>(Round(r.Lado / 2.3)));
}

int PuntosLetra(int puntos) { return static_cast<int>(Round(puntos * FactorLetraLegible())); }

namespace {
void Fuente(Lienzo& l, TColor color) {
    l.Brush.Estilo = EstiloBrocha::Clara;
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(PuntosLetra(9));
    l.Font.Negrita = false;
    l.Font.Color = color;
}
}  // namespace

void Titulo(Lienzo& l, TRejillasMeteo& r, int linea, const std::string& texto, TColor color) {
    Fuente(l, color);
    const int alto = l.TextHeight("Mg");
    const int x = r.CentroX - r.Lado / 2 + r.Lado - l.TextWidth(texto);
    l.TextOut(x, r.CentroY - r.Lado / 2 + (linea - 1) * alto, texto);
}

void TextoIzquierda(Lienzo& l, TRejillasMeteo& r, int linea, const std::string& texto, TColor color) {
    Fuente(l, color);
    const int alto = l.TextHeight("Mg");
    l.TextOut(r.CentroX - r.Lado / 2, r.CentroY - r.Lado / 2 + (linea - 1) * alto, texto);
}

void Celda(Lienzo& l, int x1, int y1, int x2, int y2, TColor relleno, TColor pluma) {
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = relleno;
    l.Pen.Color = pluma;
    l.Pen.Ancho = 1;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Rectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1);
}

TColor Hsb(double h, double s, double v) { return ColorDeDispositivo(ColorHsb(h, s, v)); }
int Px(double decimas) { return std::max(1, DecimasMmAPixeles(decimas)); }
double Dia0(int ano) { return FechaANumeroDia(ano + 1900, 1, 1, 0, 0, 0); }

std::string NombreSistemaActual() {
    return NombresSistemasCasas[std::size_t(std::min<int>(SistemaCasas, NumSistemasCasas - 1))];
}

std::vector<int> ArmonicosTorsion(std::string& etiqueta) {
    std::vector<int> h;
    for (unsigned char c : ExpandirRangos(TextoArmonicosActivos()))
        if (h.size() < 12) h.push_back(c);
    if (h.empty()) h.push_back(1);
    etiqueta.clear();
    const int tope = std::min(h.back(), 12);
    for (int k = 0; k <= tope; ++k)
        if (k == 0 || std::find(h.begin(), h.end(), k) != h.end())
            if (etiqueta.size() + 1 + std::to_string(k).size() <= 36) etiqueta += " " + std::to_string(k);
    return h;
}

}  // namespace meteo

using namespace meteo;

// ---- Fourier coefficients -------------------------------------------------------------------

TablaFourier2D::TablaFourier2D(const std::vector<double>& v, int n) : n_(n), v_(v), cos_(std::size_t(n)), sin_(std::size_t(n)) {
    for (int k = 0; k < n; ++k) {
        cos_[std::size_t(k)] = std::cos(2 * kPi * k / n);
        sin_[std::size_t(k)] = std::sin(2 * kPi * k / n);
    }
}

void TablaFourier2D::Coeficiente(int b, int c, double& amplitud, double& fase) const {
    const int n = n_;
    if (n <= 0) {
        amplitud = fase = 0;
        return;
    }
    const int bm = ((b % n) + n) % n, cm = ((c % n) + n) % n;
    double sc = 0, ss = 0;
    for (int d = 0; d < n; ++d) {
        int k = int((long long)cm * d % n);
        const double* fila = &v_[std::size_t(d) * std::size_t(n)];
        for (int e = 0; e < n; ++e) {
            sc += fila[e] * cos_[std::size_t(k)];
            ss += fila[e] * sin_[std::size_t(k)];
            k += bm;
            if (k >= n) k -= n;
        }
    }
    sc /= double(n) * n;
    ss /= double(n) * n;
    amplitud = std::sqrt(sc * sc + ss * ss);
    fase = Normalizar360(ArcoTangenteCompleta(ss, sc) * 180 / kPi);
}

void CoeficienteFourier2D(const std::vector<double>& v, int n, int b, int c, double& amplitud, double& fase) {
    TablaFourier2D(v, n).Coeficiente(b, c, amplitud, fase);
}

void AjustarArmonico(int k, const double* v, int n, double& amplitud, double& fase) {
    if (n <= 0) {
        amplitud = fase = 0;
        return;
    }
    double c = 0, s = 0;
    for (int i = 0; i < n; ++i) {
        const double a = k * (i + 0.5) * 2 * kPi / n;
        c += v[i] * std::cos(a);
        s += v[i] * std::sin(a);
    }
    amplitud = std::sqrt(c * c + s * s) / n * (k > 0 ? 2 : 1);
    fase = Normalizar360(ArcoTangenteCompleta(s, c) * 180 / kPi);
}

void RellenarHuecosCirculares(double* v, double* cuenta, int n) {
    for (int i = 0; i < n; ++i) {
        if (cuenta[i] > 0.5) continue;
        int abajo = i, arriba = i, sd = 0, su = 0;
        while (cuenta[abajo] <= 0.5) {
            abajo = (abajo + n - 1) % n;
            ++sd;
            if (abajo == i) return;  // every bin empty
        }
        while (cuenta[arriba] <= 0.5) {
            arriba = (arriba + 1) % n;
            ++su;
        }
        v[i] = (su * v[abajo] + sd * v[arriba]) / double(sd + su);
        cuenta[i] = (su * cuenta[abajo] + sd * cuenta[arriba]) / double(sd + su);
    }
}

int LlenarHuecosConMedia(std::vector<double>& valores, const std::vector<bool>& llenas) {
    double suma = 0;
    int conLecturas = 0;
    for (std::size_t k = 0; k < valores.size(); ++k)
        if (k < llenas.size() && llenas[k]) suma += valores[k], ++conLecturas;
    if (conLecturas == 0) return 0;
    const double media = suma / conLecturas;
    int huecos = 0;
    for (std::size_t k = 0; k < valores.size(); ++k)
        if (k >= llenas.size() || !llenas[k]) valores[k] = media, ++huecos;
    return huecos;
}

void PeriodosTorsion(double edad, double& pmin, double& pmax) {
    const double x = edad > 0 ? edad : 100.004;
    const double entero = std::floor(x);
    pmin = entero / 10;
    pmax = Round((x - entero) * 10000 * 1e6) / 1e6;  // 100.004 must give 40, not 39.99999
    if (pmax <= pmin) pmax = pmin + 5;
}

std::string TextoAmplitudMeteo(double a) { return a < 0.5 ? std::string("   .  ") : st::Fmt("%6.1f", a); }

double TonoAmplitudMeteo(double a) {
    const long long A = T(a);
    if (A == 0) return 60;
    if (A == 1) return 60 + 15 * (a - 1);
    if (A >= 2 && A <= 4) return 60 + 15.0 * A;
    if (A >= 5 && A <= 12) return 120 + 10.0 * T(a - 4);
    if (A >= 13 && A <= 72) return 180 + double(T(a - 12));
    return 240 + double(T(a - 72)) / 5;
}

// ---- Moments and values ----------------------------------------------------------------------

namespace {

// The value of reading c at a moment whose date is already in the chart;
// false when the moment is skipped.
bool ValorMomento(TEstadoMeteo& e, int ano, int mes, int c, bool torsion, double& v) {
    const char letra = e.Variable[0];
    if (!ValorModoMeteo(e, ano, mes, c, v)) return false;
    if ((letra == 'A' || letra == 'R') && EfemeridesAuxiliar) {
        const double alt = AlturaSolMeteo(*EfemeridesAuxiliar);
        if (torsion) {
            if (letra == 'A') v = alt > 0 ? alt * 900 / 90 : 0;
        } else if (letra == 'A') {
            v = alt >= 0 ? alt * DatosEstacionMeteo(e.Estacion).FactorRadiacion * 900 / 90 : 0;
        } else {
            v = alt > 1 ? v / std::sin(alt * kPi / 180) : alt >= 0 ? alt : 0;
        }
    }
    return true;
}

// Every month of the years asked for: its line in the listing (year, month, readings), then each of
// its readings with its year, month and number (1..).
template <class F>
void RecorrerLecturasMeteo(TEstadoMeteo& e, std::string& lst, F porLectura) {
    for (int ano = std::max(e.AnoInferior, kPrimerAnoMeteo); ano <= std::min(e.AnoSuperior, kPrimerAnoMeteo + kAnosMeteo - 1);
         ++ano)
        for (int mes = 1; mes <= 12; ++mes) {
            TMesMeteo& m = e.Mes(ano, mes);
            lst += st::Fmt("%4d%3d%5d\r\n", ano, mes, m.Cuenta);
            for (int c = 1; c <= m.Cuenta; ++c) porLectura(ano, mes, c, m.Lecturas[std::size_t(c - 1)]);
        }
}

void Guardar(const std::string& nombre, const std::string& texto) { st::GuardarTrabajo(nombre, texto); }

std::string TextoFechas(const TEstadoMeteo& e) {
    if (e.Primera > e.Ultima) return "->";
    return FechaATexto(e.Primera) + "->" + FechaATexto(e.Ultima);
}

struct Extremos {
    double menor = 0, mayor = 1;
};


// The unit of the values a map shows, where the file's column has a known one
// (readings as read: mode "v"); a derivative or a made-up variable has none.
std::string UnidadMapaMeteo(const std::string& var) {
    if (var.size() > 3 && var[3] != 'v') return "";
    switch (var[0]) {
        case 't': return "°C"_cp;
        case '>': return "°"_cp;
        case 'b': return "mbar";
        case 'h': return "%";
        default: return "";
    }
}

// The colour key right of a map: a bar from the smallest mean (bottom) to the
// largest (top) in the map's own colours, with the values at its ends and middle.
template <class FColor>
void ClaveColoresMapa(Lienzo& l, int x, int arriba, int abajo, double menor, double mayor, const std::string& unidad,
                      FColor color) {
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(PuntosLetra(9));
    l.Font.Negrita = false;
    l.Font.Color = Hsb(0, 0, 0);
    const int h = std::max(1, l.TextHeight("Mg"));
    const int ancho = std::max(6, h), alto = std::max(1, abajo - arriba);
    constexpr int kPasos = 48;
    for (int k = 0; k < kPasos; ++k) {
        const TColor c = color((k + 0.5) / kPasos);
        const int y1 = abajo - alto * (k + 1) / kPasos, y2 = abajo - alto * k / kPasos;
        Celda(l, x, y1, x + ancho - 1, y2 - 1, c, c);
    }
    l.Brush.Estilo = EstiloBrocha::Clara;
    const std::string sufijo = unidad.empty() ? std::string() : " " + unidad;
    const int xt = x + ancho + h / 4;
    l.TextOut(xt, arriba, st::Fmt("%.1f", mayor) + sufijo);
    l.TextOut(xt, (arriba + abajo - h) / 2, st::Fmt("%.1f", (menor + mayor) / 2) + sufijo);
    l.TextOut(xt, abajo - h, st::Fmt("%.1f", menor) + sufijo);
}

// Black Arial (9 points on a page of 1000 pixels) and a thin black pen for a
// map's scales; the line height.
int PrepararEjesMapa(Lienzo& l) {
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(PuntosLetra(9));
    l.Font.Negrita = false;
    l.Font.Color = Hsb(0, 0, 0);
    l.Brush.Estilo = EstiloBrocha::Clara;
    l.Pen.Color = Hsb(0, 0, 0);
    l.Pen.Ancho = 1;
    l.Pen.Estilo = EstiloPluma::Solida;
    return std::max(1, l.TextHeight("Mg"));
}

// The scales of the day-by-hour map: the months along the days of the year
// under the map, the hours of the day up its left side.
template <class FX, class FY>
void EjesMapaDiaHora(Lienzo& l, int izq, int abajo, FX X, FY Y) {
    const int h = PrepararEjesMapa(l), marca = std::max(2, h / 4);
    int dia = 0;
    for (int m = 0; m < 12; ++m) {
        // Column i holds the days i*365/120 on; a month starts at that fraction of the width.
        const int x = X(dia * 120.0 / 365);
        l.MoveTo(x, abajo);
        l.LineTo(x, abajo + marca);
        l.TextOut(x + 1, abajo + marca / 2, kMesesCortos[m]);
        dia += kDiasMes[m];
    }
    for (int hora = 0; hora <= 24; hora += 6) {
        const int y = Y(hora * 5.0);  // row j holds the hours j/5 on
        l.MoveTo(izq - marca, y);
        l.LineTo(izq, y);
        const std::string t = std::to_string(hora) + "h";
        l.TextOut(izq - marca - 1 - l.TextWidth(t), y - h / 2, t);
    }
    const std::string nombre = "hora";
    l.TextOut(izq - marca - 1 - l.TextWidth(nombre), (Y(60.0) + Y(90.0)) / 2 - h / 2, nombre);
}
// A map without any filled cell says why, over its middle: no reading in the period, or readings
// whose difference could not be taken (its neighbours more than two hours apart).
void NotaMapaVacio(Lienzo& l, int izquierda, int medio, int ancho, const TRejillasMeteo& r, const TEstadoMeteo& e) {
    std::vector<std::string> lineas;
    if (r.Momentos == 0) {
        lineas = {"Mapa vacío: ninguna lectura"_cp, "de " + e.Archivo + " en el periodo"};
    } else if (r.SinValor == r.Momentos) {
        lineas = {"Mapa vacío: la diferencia pide lecturas"_cp, "vecinas a menos de 2 horas;",
                  "las de " + e.Archivo + " distan más"_cp, "(el valor leído: modo \"v\")"_cp};
    } else {
        lineas = {"Mapa vacío: ninguna lectura cae en él"_cp};
    }
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(PuntosLetra(9));
    l.Font.Negrita = false;
    l.Font.Color = Hsb(0, 0, 0);
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = Hsb(0, 0, 1);
    l.Fondo = ModoFondo::Opaco;
    const int h = std::max(1, l.TextHeight("Mg"));
    int y = medio - int(lineas.size()) * h / 2;
    for (const std::string& t : lineas) {
        l.TextOut(izquierda + std::max(0, (ancho - l.TextWidth(t)) / 2), y, t);
        y += h;
    }
    l.Fondo = ModoFondo::Transparente;
    l.Brush.Estilo = EstiloBrocha::Clara;
}
// The scales of the angle map: the harmonic angle between the two bodies under the map (column i
// holds 3i to 3i + 3 degrees), the house position of the placed body up its left side (row j holds
// house 1 + j / 10), each named.
template <class FX, class FY>
void EjesMapaAngulo(Lienzo& l, int izq, int abajo, FX X, FY Y, const std::string& var, char mundano) {
    const int h = PrepararEjesMapa(l), marca = std::max(2, h / 4);
    auto nombre = [](char c) {
        std::string n = NombreDeCuerpo(std::string(1, c));
        if (n.rfind("El ", 0) == 0 || n.rfind("La ", 0) == 0) n = n.substr(3);
        return n.empty() ? "\"" + std::string(1, c) + "\"" : n;
    };
    for (int g = 0; g <= 360; g += 90) {
        const int x = X(g / 3.0);
        l.MoveTo(x, abajo);
        l.LineTo(x, abajo + marca);
        const std::string t = std::to_string(g);
        l.TextOut(x - l.TextWidth(t) / 2, abajo + marca / 2, t);
    }
    const std::string ancho = "ángulo "_cp + nombre(var[2]) + " - " + nombre(var[1]) + " x H" +
                              std::to_string(Round(ArmonicoActual)) + " (°)"_cp;
    l.TextOut((X(0) + X(121) - l.TextWidth(ancho)) / 2, abajo + marca / 2 + h, ancho);
    for (int casa = 1; casa <= 13; casa += 3) {
        const int y = Y((casa - 1) * 10.0);
        l.MoveTo(izq - marca, y);
        l.LineTo(izq, y);
        const std::string t = std::to_string(casa);
        l.TextOut(izq - marca - 1 - l.TextWidth(t), y - h / 2, t);
    }
    const std::string alto = "casa de " + nombre(mundano);
    const int escape = l.Font.Escapamiento;
    l.Font.Escapamiento = 900;
    l.TextOut(izq - marca - 1 - l.TextWidth("13") - h, (Y(0) + Y(121) + l.TextWidth(alto)) / 2, alto);
    l.Font.Escapamiento = escape;
}

// The Fourier table's letter, `puntos` on a page of 1000 pixels, and its
// pitch: the width of a column and the height of a line. On a larger page the
// pitch is that of the page of 1000 grown with the page, and the letter as
// large as the page asks but no wider nor higher than the pitch: a monospaced
// face's advances round to whole pixels, and a letter a little too wide held a
// column fewer (a little narrow, rows and columns more) than the smaller page.
// The page grows by its side's scale, not by its resolution, which is rounded
// to whole dots per inch (140/96 on a page of 1461 pixels). The pitch of the
// page of 1000 is kept too: how many rows and columns the box holds is
// settled in it.
struct TPasoTabla {
    int Columna = 1, Linea = 1;
    int ColumnaMil = 1, LineaMil = 1;
};
TPasoTabla LetraTablaFourier(Lienzo& l, int puntos) {
    l.Font.FijarSize(puntos);
    TPasoTabla paso{std::max(1, l.TextWidth("000000")), std::max(1, l.TextHeight("0"))};
    paso.ColumnaMil = paso.Columna, paso.LineaMil = paso.Linea;
    const double pagina = EscalaSobrePaginaDeMil();
    if (pagina <= 1) return paso;
    paso.Columna = static_cast<int>(Round(paso.Columna * pagina));
    paso.Linea = static_cast<int>(Round(paso.Linea * pagina));
    int px = static_cast<int>(Round(double(puntos) * std::max(1, l.PuntosPulgadaY()) / 72 * pagina));
    l.Font.FijarHeight(-px);
    while (px > 1 && (l.TextWidth("000000") > paso.Columna || l.TextHeight("0") > paso.Linea))
        l.Font.FijarHeight(-(--px));
    return paso;
}

}  // namespace

// ---- Default map ---------------------------------------------------------------------------

namespace {

// The grids of the default map and of the folding: made (with the drawing area) on the first
// call or when `zero` asks for it, emptied where they have no sums yet; true when emptied.
bool PrepararRejillasMapa(bool zero, TEstadoMeteo& e) {
    if (zero || !e.Rejillas) {
        e.Rejillas = std::make_unique<TRejillasMeteo>();
        AreaDeDibujo(e, *e.Rejillas);
    }
    TRejillasMeteo& r = *e.Rejillas;
    if (!zero && !r.Suma.empty()) return false;
    r.Suma.assign(std::size_t(r.kLado * r.kLado), 0.0);
    r.Cuenta.assign(std::size_t(r.kLado * r.kLado), 1e-16);
    return true;
}

// What the steps of the default map share: the kind of map, the map's place on the page
// (cells: the first index left to right, the second bottom to top) and its colour scale.
struct TMapaMeteo {
    bool DiaHora = false, Mismo = false;
    char Mundano = 'e';
    int Izquierda = 0, Abajo = 0, Ancho = 0;
    double Menor = 1e300, Mayor = -1e300, Mult = 1;
    int Llenas = 0;
    std::string Titulo, Fechas;
    int X(double i) const { return Izquierda + int(T(double(Ancho) * i / 121)); }
    int Y(double j) const { return Abajo - int(T(double(Ancho) * j / 121)); }
};

// The cell of the map a moment falls in (already set in the auxiliary chart): day of the year by
// hour, or harmonic angle between two bodies by house of a third; -1 off the map. False when a
// body's position cannot be had (the moment is passed over).
bool CeldaMomentoMapa(double t, double ref, const std::string& var, const TMapaMeteo& m, int& i, int& j) {
    if (m.DiaHora) {
        double dias = t - ref;
        if (dias > 365) dias -= 365;
        i = int(T(dias * 120 / 365));
        j = int(T(FraccionDia(t) * 24 * 120 / 24));
    } else if (EfemeridesAuxiliar) {
        TPosicion p2, p3, pm;
        if (!PosicionCuerpo(*EfemeridesAuxiliar, var[1], p2) || !PosicionCuerpo(*EfemeridesAuxiliar, var[2], p3) ||
            !PosicionCuerpo(*EfemeridesAuxiliar, m.Mundano, pm))
            return false;
        const double ang = Normalizar360(Normalizar360(p3.Longitud - p2.Longitud) * ArmonicoActual);
        i = int(T(ang / 3));
        const double casa = EfemeridesAuxiliar->PosicionMundana(pm.Longitud, pm.Latitud);
        j = int(T((casa - 1) * 10));
    }
    if (i < -1 || i > 120) i = -1;
    if (j < -1 || j > 120) j = -1;
    return true;
}

// Adds every reading of the years asked for, at each of its 2n + 1 moments, to the sums of its cell.
void AcumularMapa(TEstadoMeteo& e, TRejillasMeteo& r, int n, double ref, const TMapaMeteo& mapa, std::string& lst) {
    RecorrerLecturasMeteo(e, lst, [&](int ano, int mes, int c, const TLecturaMeteo& l) {
        if (l.Dia < 30000 || l.Valor < -98) return;
        e.Primera = std::min(e.Primera, l.Dia);
        e.Ultima = std::max(e.Ultima, l.Dia);
        for (int k = 0; k <= 2 * n; ++k) {
            const double t = l.Dia + k / 192.0;
            if (EfemeridesAuxiliar) EfemeridesAuxiliar->FijarFecha(t);
            int i = -1, j = -1;
            if (!CeldaMomentoMapa(t, ref, e.Variable, mapa, i, j)) continue;
            double v = 0;
            ++r.Momentos;
            if (!ValorMomento(e, ano, mes, c, false, v)) {
                ++r.SinValor;
                continue;
            }
            r.S(i, j) += v;
            r.C(i, j) += 1;
        }
    });
}

// Each filled cell's sum becomes its mean; the smallest and largest mean, and how many cells are filled.
void PromediarMapa(TRejillasMeteo& r, TMapaMeteo& m) {
    for (int i = 0; i <= 120; ++i)
        for (int j = 0; j <= 120; ++j)
            if (r.C(i, j) >= 1) {
                ++m.Llenas;
                r.S(i, j) /= r.C(i, j);
                m.Menor = std::min(m.Menor, r.S(i, j));
                m.Mayor = std::max(m.Mayor, r.S(i, j));
            }
    if (m.Menor > m.Mayor) m.Menor = m.Mayor = 0;
    if (m.Mayor <= m.Menor) m.Mayor = m.Menor + 1;  // equal means: one colour, no division by zero
}

// The titles over the map: the variable and the file, the range of the means, the harmonic and house
// system, the dates read.
void TitulosMapa(Lienzo& l, TRejillasMeteo& r, const TEstadoMeteo& e, TMapaMeteo& m) {
    const std::string& var = e.Variable;
    m.Mult = Multiplicador(var[0]);
    m.Titulo = "fc " + NombreVariableMeteo(var[0]) + "(x" + st::Fmt("%g", m.Mult) + "):" + var + "->" + e.Archivo;
    const TColor rojo = Hsb(0, 1, 1);
    Titulo(l, r, 0, m.Titulo, rojo);
    // The range and the chart's settings share a line: each says what it is, the chart's the shorter
    // way where the long one would run into the range.
    const std::string rango = "media de celda, mín. y máx.: "_cp + Recortar(st::Fmt("%7.2f %7.2f", m.Menor, m.Mayor));
    Titulo(l, r, 1, rango, rojo);
    const std::string carta = "H" + std::to_string(Round(ArmonicoActual)) + "  " + NombreSistemaActual();
    // With "selectime" the harmonic field holds the year the readings were chosen by (years since 1900).
    const bool anoElegido = m.DiaHora && BuscarParametro("selectime");
    std::string clave = carta + (anoElegido  ? "  (armónico: el año de \"selectime\", desde 1900; casas sin uso)"_cp
                                 : m.DiaHora ? "  (armónico y casas de la carta: este mapa día por hora no los usa)"_cp
                                             : "  (armónico del ángulo y casas de la carta)"_cp);
    Fuente(l, rojo);
    if (l.TextWidth(clave) + l.TextWidth(rango) + l.TextWidth("    ") > r.Lado)
        clave = carta + (anoElegido  ? "  (año de \"selectime\")"_cp
                         : m.DiaHora ? "  (sin uso en este mapa)"
                                     : "  (armónico y casas)"_cp);
    TextoIzquierda(l, r, 1, clave, rojo);
    m.Fechas = TextoFechas(e);
    Titulo(l, r, 2, m.Fechas, rojo);
}

void CeldasMapa(Lienzo& l, TRejillasMeteo& r, const TMapaMeteo& m) {
    for (int i = 0; i <= 120; ++i)
        for (int j = 0; j <= 120; ++j) {
            if (r.C(i, j) >= 1) {
                // Filled cells abut in their own colour, as the synthesised maps draw them: a white
                // outline round each would wash the map out.
                const double f = (r.S(i, j) - m.Menor) / (m.Mayor - m.Menor);
                const TColor c = Hsb((1 - f) * 240, 0.5, 1);
                Celda(l, m.X(i), m.Y(j + 1), m.X(i + 1) - 1, m.Y(j) - 1, c, c);
            } else if (i != 120 && j != 120) {
                Celda(l, m.X(i), m.Y(j + 1), m.X(i + 1) - 1, m.Y(j) - 1, Hsb(0, 0, 1),
                      m.Mismo ? Hsb(0, 0, 1) : Hsb(0, 0, 0));
            }
        }
}

// What the map's colours and, for the day-by-hour map, its columns and rows stand for. The cells
// without readings (white, outlined) have an entry of their own in the key, under the colour bar.
void ClaveYEjesMapa(Lienzo& l, TRejillasMeteo& r, const TEstadoMeteo& e, const TMapaMeteo& m) {
    const std::string& var = e.Variable;
    auto X = [&](double i) { return m.X(i); };
    auto Y = [&](double j) { return m.Y(j); };
    ClaveColoresMapa(l, X(121) + Px(10), Y(120), m.Mismo ? m.Abajo : Y(20), m.Menor, m.Mayor, UnidadMapaMeteo(var),
                     [](double f) { return Hsb((1 - f) * 240, 0.5, 1); });
    if (m.DiaHora)
        EjesMapaDiaHora(l, m.Izquierda, m.Abajo, X, Y);
    else
        EjesMapaAngulo(l, m.Izquierda, m.Abajo, X, Y, var, m.Mundano);
    if (!m.Mismo) {
        const int h = std::max(1, l.TextHeight("Mg")), x = X(121) + Px(10);
        const int y = std::max(Y(20) + h / 2, m.Abajo - h);
        Celda(l, x, y, x + h - 1, y + h - 1, Hsb(0, 0, 1), Hsb(0, 0, 0));
        l.Brush.Estilo = EstiloBrocha::Clara;
        l.TextOut(x + h + h / 4, y, "sin lecturas");
    }
    if (m.Llenas == 0) NotaMapaVacio(l, m.Izquierda, Y(60), m.Ancho, r, e);
}

// The map the Fourier table is taken over: each filled cell's mean, and in the cells without readings
// the mean of the filled ones; how many cells have readings and how many were filled in.
std::vector<double> MediasFourierMapa(TRejillasMeteo& r, int& conLecturas, int& huecos) {
    std::vector<double> medias(std::size_t(kN * kN), 0.0);
    std::vector<bool> llenas(std::size_t(kN * kN), false);
    conLecturas = 0;
    for (int d = 0; d < kN; ++d)
        for (int k = 0; k < kN; ++k)
            if (r.C(d, k) >= 1) {
                medias[std::size_t(d * kN + k)] = r.S(d, k);
                llenas[std::size_t(d * kN + k)] = true;
                ++conLecturas;
            }
    huecos = LlenarHuecosConMedia(medias, llenas);
    return medias;
}

// The Fourier table's layout under the map: its pitch, its heading's lines, the line it starts
// at, the terms written to "bifour.zil" (R rows, K columns either side) and those shown.
struct TTablaMapa {
    int AltoLinea = 1, AnchoCol = 1, Ejes = 0;
    std::vector<std::string> LineasTitulo;
    int R = 24, K = 6, Filas = 0, Columnas = 0;
    bool Corta = false;  // the short heading, and the terms in black
};

// How the table took the map's cells without readings.
std::string TextoHuecosFourier(int conLecturas, int huecos) {
    if (conLecturas == 0) return "; ninguna celda tiene lecturas";
    if (huecos == 0) return "; todas las celdas tienen lecturas";
    return st::Fmt("; las celdas sin lecturas (%d de %d) entran con la media de las llenas", huecos, kN * kN);
}

// The centre term is the map's mean, printed as it is: only the waves are multiplied. The cells without
// readings enter with the mean of those with readings, and the heading says how many.
std::string TituloTablaFourier(const TMapaMeteo& m, int conLecturas, int huecos) {
    const bool hd = m.DiaHora;
    return "Tabla de Fourier del mapa, amplitud x" + st::Fmt("%g", m.Mult) +
           " salvo el centro (q 0, i 0: la media, sin multiplicar)"
           " (\".\" menos de 0.5): fila q = ciclos a lo ancho" + (hd ? " (por año)"_cp : "") +
           ", columna i = ciclos a lo alto" + (hd ? " (por día)"_cp : "") +
           "; \"-\" tras q e i múltiplos de 5, \"=\" si q lo es de 10; color del "
           "amarillo al azul según crece la amplitud"_cp + TextoHuecosFourier(conLecturas, huecos);
}

// Below this many rows under the long heading (q = 0 .. 5), the box takes the short one.
constexpr int FilasMinimasFourier = 5;

// The heading for a small box, where the long one would leave room for a row or two: the same
// facts but the colour's and the marks', its terms being printed in black and unmarked.
std::string TituloCortoTablaFourier(const TMapaMeteo& m, int conLecturas, int huecos) {
    const bool hd = m.DiaHora;
    const std::string huecosTexto =
        conLecturas == 0 ? std::string("; ninguna celda tiene lecturas")
        : huecos == 0    ? std::string("; todas las celdas tienen lecturas")
                         : st::Fmt("; %d de %d celdas sin lecturas, con la media de las llenas", huecos, kN * kN);
    return std::string("Fourier: fila q, columna i = ciclos a lo ancho") + (hd ? " (por año)"_cp : "") +
           ", a lo alto" + (hd ? " (por día)"_cp : "") + "; amplitud x" + st::Fmt("%g", m.Mult) +
           " (\".\" menos de 0.5) salvo q 0, i 0: la media" + huecosTexto;
}

// Sets the table's letter and lays the table out: its heading's lines (the short heading where the
// long one leaves the box fewer rows than q = 0 .. 5), the terms to compute and the rows and
// columns the box holds.
TTablaMapa MedirTablaFourier(Lienzo& l, const TEstadoMeteo& e, TRejillasMeteo& r, const TMapaMeteo& m,
                             const std::string& titulo, const std::string& tituloCorto) {
    TTablaMapa t;
    // The table starts under the map's scales (the month names, or the angle's numbers and name), and two more
    // lines under its heading.
    t.Ejes = (m.DiaHora ? 1 : 2) + 2;
    l.Brush.Estilo = EstiloBrocha::Clara;
    l.Font.Nombre = "Courier New";
    l.Font.Negrita = e.Dispositivo->EsImpresora != 0;
    const TPasoTabla paso = LetraTablaFourier(l, e.Dispositivo->EsImpresora ? 7 : 9);
    t.AltoLinea = paso.Linea, t.AnchoCol = paso.Columna;
    // Rows and columns are counted in the pitch and box of the 1000-pixel page: in the larger page's
    // pitch, rounded up from the scale, the 1200-pixel page held a row fewer.
    const int altoBajoMapaMil = PixelesEnPaginaDeMil(e.Arriba + e.Alto - m.Abajo);
    // The heading: what it holds, and the number of each column (i) and row (q); in two lines
    // where one is wider than the box, the table starting a line lower.
    // The heading in as many lines as the box's width needs, broken where
    // the table's pitch breaks it (a letter narrower than its pitch on a
    // larger page would otherwise break it at other words).
    const int anchoTitulo = static_cast<int>(static_cast<long long>(e.Ancho) * l.TextWidth("000000") / t.AnchoCol);
    t.LineasTitulo = RenglonesQueCaben(l, titulo, std::max(1, anchoTitulo));
    // Rows q = 0 .. this many fit the box under a heading of so many lines.
    // The short heading also does without the blank line over it.
    auto filasBajo = [&](std::size_t lineas, bool corta) {
        const int ejes = t.Ejes + int(lineas) - 1 - (corta ? 1 : 0);
        return altoBajoMapaMil / std::max(1, paso.LineaMil) - 2 - ejes;
    };
    if (filasBajo(t.LineasTitulo.size(), false) < FilasMinimasFourier) {
        std::vector<std::string> corto = RenglonesQueCaben(l, tituloCorto, std::max(1, anchoTitulo));
        if (filasBajo(corto.size(), true) > filasBajo(t.LineasTitulo.size(), false)) {
            t.LineasTitulo = std::move(corto);
            t.Corta = true;
        }
    }
    t.Ejes += int(t.LineasTitulo.size()) - 1 - (t.Corta ? 1 : 0);
    // The terms written to "bifour.zil" (which the synthesis reads back): as many rows as the page
    // holds under the map, as many columns as fit left of its centre.
    const int ejesArchivo = (m.DiaHora ? 1 : 0) + 2;
    const int altoPagina = e.Dispositivo->Alto > 0 ? e.Dispositivo->Alto : l.Alto();
    while (t.R < 60 && m.Abajo + (t.R + 3 + ejesArchivo) * t.AltoLinea <= altoPagina) ++t.R;
    while (t.K < 60 && (t.K + 2) * t.AnchoCol <= r.CentroX) ++t.K;
    if (BuscarParametro("asaco")) t.K = 30, t.R = 60;
    if (BuscarParametro("pleas")) t.K = 6, t.R = 60;
    // Those shown: as many rows and columns as the box holds under the map and either side of its
    // centre (the row numbers take a column on the left).
    const int izquierdaCaja = e.Izquierda, derechaCaja = e.Izquierda + e.Ancho;
    t.Filas = t.R, t.Columnas = t.K;
    const int izquierdaMil = PixelesEnPaginaDeMil(r.CentroX - izquierdaCaja),
              derechaMil = PixelesEnPaginaDeMil(derechaCaja - r.CentroX), col = paso.ColumnaMil;
    while (t.Filas > 0 && (t.Filas + 2 + t.Ejes) * paso.LineaMil > altoBajoMapaMil) --t.Filas;
    while (t.Columnas > 0 &&
           ((t.Columnas + 1) * col + col / 2 > izquierdaMil || t.Columnas * col + col / 2 > derechaMil))
        --t.Columnas;
    return t;
}

// Every term of the table: written to "bifour.zil", and those the box holds printed in the colour of
// their amplitude.
void TerminosTablaFourier(Lienzo& l, TRejillasMeteo& r, const TMapaMeteo& m, const TTablaMapa& t,
                          const std::vector<double>& medias) {
    TablaFourier2D tabla(medias, kN);
    std::string bifour = m.Titulo + "\r\n" + m.Fechas + "\r\n";
    MostrarProgreso("Análisis de Fourier ..."_cp);
    for (int q = 0; q <= t.R; ++q) {
        AvanzarProgreso(q * 100 / (t.R + 1));
        for (int i = -t.K; i <= t.K; ++i) {
            double a = 0, fase = 0;
            tabla.Coeficiente(i, q, a, fase);
            bifour += st::Fmt("%5d%5d %10.4f%6.1f\r\n", q, i, a, fase);
            if (q != 0 || i != 0) a *= m.Mult;
            std::string texto = TextoAmplitudMeteo(a);
            double valor = 1;
            if (!t.Corta && i % 5 == 0 && q % 5 == 0) {
                valor = 0.65;
                texto += q % 10 == 0 ? "=" : "-";
            }
            if (q > t.Filas || std::abs(i) > t.Columnas) continue;
            // Darker than the scale's full brightness: yellow and green text on white is too pale.
            l.Font.Color = t.Corta ? Hsb(0, 0, 0) : ColorLegibleSobre(Hsb(TonoAmplitudMeteo(a), 1, 0.75 * valor));
            l.TextOut(r.CentroX + i * t.AnchoCol - t.AnchoCol / 2, m.Abajo + (q + 1 + t.Ejes) * t.AltoLinea, texto);
        }
    }
    OcultarProgreso();
    Guardar("bifour.zil", bifour);
}

// The table's heading, the column numbers (i) over it and the row numbers (q) left of it, where they fit.
void RotulosTablaFourier(Lienzo& l, const TEstadoMeteo& e, TRejillasMeteo& r, const TMapaMeteo& m,
                         const TTablaMapa& t) {
    const int izquierdaCaja = e.Izquierda;
    l.Font.Color = Hsb(0, 0, 0);
    const int yTitulo = m.Abajo + (t.Ejes - int(t.LineasTitulo.size())) * t.AltoLinea,
              yColumnas = m.Abajo + t.Ejes * t.AltoLinea;
    for (std::size_t k = 0; k < t.LineasTitulo.size(); ++k)
        l.TextOut(std::max(izquierdaCaja, r.CentroX - l.TextWidth(t.LineasTitulo[k]) / 2),
                  yTitulo + int(k) * t.AltoLinea, t.LineasTitulo[k]);
    for (int i = -t.Columnas; i <= t.Columnas; ++i)
        l.TextOut(r.CentroX + i * t.AnchoCol - t.AnchoCol / 2, yColumnas, st::Fmt("%5d ", i));
    const int xFilas = r.CentroX - (t.Columnas + 1) * t.AnchoCol - t.AnchoCol / 2;
    if (xFilas >= izquierdaCaja) {
        l.TextOut(xFilas, yColumnas, "  q\\i");
        for (int q = 0; q <= t.Filas; ++q)
            l.TextOut(xFilas, m.Abajo + (q + 1 + t.Ejes) * t.AltoLinea, st::Fmt("%5d ", q));
    }
}

// The Fourier table of the map's means under the map (the holes filled with the mean), and its terms
// in "bifour.zil".
void TablaFourierMapa(Lienzo& l, const TEstadoMeteo& e, TRejillasMeteo& r, const TMapaMeteo& m) {
    int conLecturas = 0, huecos = 0;
    const std::vector<double> medias = MediasFourierMapa(r, conLecturas, huecos);
    const TTablaMapa t = MedirTablaFourier(l, e, r, m, TituloTablaFourier(m, conLecturas, huecos),
                                           TituloCortoTablaFourier(m, conLecturas, huecos));
    TerminosTablaFourier(l, r, m, t, medias);
    RotulosTablaFourier(l, e, r, m, t);
}

}  // namespace

void DibujarMapaMeteo(bool zero, bool acum, bool show, bool nomo, TEstadoMeteo& e) {
    const std::string listado = NombreListado(e);
    std::string lst = CabeceraFlagsMeteo(zero, acum, show, nomo);
    double pico = 0;
    const int n = FijarEstacionMeteo(e.Estacion, pico);
    const double ref = Dia0(e.AnoMenor);
    if (PrepararRejillasMapa(zero, e)) e.Rejillas->Momentos = e.Rejillas->SinValor = 0;
    TRejillasMeteo& r = *e.Rejillas;
    const std::string& var = e.Variable;
    TMapaMeteo m;
    m.DiaHora = var[1] == 'H' && var[2] == 'D';
    m.Mismo = var[1] == var[2];
    m.Mundano = var.size() > 4 && var[4] == 'd' ? var[2] : 'e';
    m.Izquierda = r.CentroX - r.Medio, m.Abajo = r.CentroY + r.Medio, m.Ancho = 2 * r.Medio;
    if (acum) AcumularMapa(e, r, n, ref, m, lst);
    if (show && e.Dispositivo && e.Dispositivo->Lienzo) {
        Lienzo& l = *e.Dispositivo->Lienzo;
        ConservarDispositivo guarda(*e.Dispositivo);
        PromediarMapa(r, m);
        TitulosMapa(l, r, e, m);
        CeldasMapa(l, r, m);
        ClaveYEjesMapa(l, r, e, m);
        TablaFourierMapa(l, e, r, m);
    }
    Guardar(listado, lst);
    if (nomo) e.Rejillas.reset();
}

// ---- Period folding ------------------------------------------------------------------------

namespace {

// The trial periods of the folding: row J (0..120) folds at P(J) days.
struct TPeriodosTorsion {
    double Menor = 0, Mayor = 0;
    double operator()(int J) const { return Menor + (Mayor - Menor) * J / 120.0; }
};

// Folds every reading of the years asked for at each trial period: row J,
// phase bin b of the period.
void AcumularTorsion(TEstadoMeteo& e, TRejillasMeteo& r, const TPeriodosTorsion& P, std::string& lst) {
    RecorrerLecturasMeteo(e, lst, [&](int ano, int mes, int c, const TLecturaMeteo& l) {
        const double t = l.Dia;
        if (EfemeridesAuxiliar) EfemeridesAuxiliar->FijarFecha(t);
        e.Primera = std::min(e.Primera, t);
        e.Ultima = std::max(e.Ultima, t);
        double v = 0;
        if (!ValorMomento(e, ano, mes, c, true, v)) return;
        for (int J = 0; J <= 120; ++J) {
            const double x = t / P(J);
            const int b = std::clamp(int(T((x - std::floor(x)) * 120)), 0, 119);
            r.S(J, b) += v;
            r.C(J, b) += 1;
        }
    });
}

// Each row's sums become means; empty bins take their circular neighbours.
void PromediarFilasTorsion(TRejillasMeteo& r) {
    std::vector<double> fila(120), cuenta(120);
    for (int J = 0; J <= 120; ++J) {
        for (int b = 0; b < 120; ++b) {
            if (r.C(J, b) >= 1) r.S(J, b) /= r.C(J, b);
            fila[std::size_t(b)] = r.S(J, b);
            cuenta[std::size_t(b)] = r.C(J, b) >= 1 ? r.C(J, b) : 0;
        }
        RellenarHuecosCirculares(fila.data(), cuenta.data(), 120);
        for (int b = 0; b < 120; ++b) {
            r.S(J, b) = fila[std::size_t(b)];
            r.C(J, b) = std::max(cuenta[std::size_t(b)], 1e-16);
        }
    }
}

std::vector<double> FilaTorsion(TRejillasMeteo& r, int J) {
    std::vector<double> fila(120);
    for (int b = 0; b < 120; ++b) fila[std::size_t(b)] = r.S(J, b);
    return fila;
}

// The layout shared by the drawing steps: the map's left, width and bottom,
// and the height of a text line.
struct TMarcoTorsion {
    int Izquierda = 0, Ancho = 0, Abajo = 0, AltoLinea = 12;
};

// Amplitude of each harmonic 1..tope against the trial period, drawn as a
// curve under the map (each scaled to its own largest value) and listed with
// the period of that largest value.
void CurvasAmplitudTorsion(TRejillasMeteo& r, const TPeriodosTorsion& P, int tope, Lienzo* l, const TMarcoTorsion& m,
                           std::string& lst) {
    for (int h = 1; h <= tope; ++h) {
        std::vector<double> amp(121);
        double mayor = 0;
        int Jmayor = 0;
        for (int J = 0; J <= 120; ++J) {
            double a = 0, f = 0;
            AjustarArmonico(h, FilaTorsion(r, J).data(), 120, a, f);
            amp[std::size_t(J)] = a;
            if (a > mayor) mayor = a, Jmayor = J;
        }
        if (mayor <= 0) mayor = 1;
        if (l) {
            l->Pen.Color = ColorDeDispositivo(ColorArmonico(h, 12));
            l->Pen.Ancho = 1;
            l->Pen.Estilo = EstiloPluma::Solida;
            const int banda = m.Abajo + 2 * m.AltoLinea;
            std::vector<TPunto> pts;
            for (int J = 0; J <= 120; ++J)
                pts.push_back({m.Izquierda + m.Ancho * J / 120,
                               banda + int(Round((1 - amp[std::size_t(J)] / mayor) * r.Lado / 5))});
            l->Polyline(pts);
        }
        lst += st::Fmt("%4d%11.3f%9.3f%9.3f\r\n", h, mayor, P(Jmayor), P(Jmayor) / h);
    }
}

// Fits each row, aligns it on its first harmonic and replaces it by the
// synthesis of the harmonics asked for; returns each row's first-harmonic
// phase (the marks drawn over the map).
std::vector<double> SintetizarFilasTorsion(TRejillasMeteo& r, const TPeriodosTorsion& P, const std::vector<int>& arm,
                                           int tope, std::string& lst) {
    std::vector<double> marca(121, 0.0);
    for (int J = 0; J <= 120; ++J) {
        std::vector<double> a(std::size_t(tope + 1)), f(std::size_t(tope + 1));
        const std::vector<double> fila = FilaTorsion(r, J);
        for (int h = 0; h <= tope; ++h) {
            AjustarArmonico(h, fila.data(), 120, a[std::size_t(h)], f[std::size_t(h)]);
            lst += st::Fmt("%4d%4d%9.3f%11.3f%9.1f\r\n", J, h, P(J), a[std::size_t(h)], f[std::size_t(h)]);
        }
        int mejor = 1;
        for (int h = 2; h <= tope; ++h)
            if (a[std::size_t(h)] > a[std::size_t(mejor)]) mejor = h;
        if (tope < 1) mejor = 1;
        marca[std::size_t(J)] = tope >= 1 ? f[1] : 0;
        if (tope >= 1) {
            for (int h = 2; h <= tope; ++h) f[std::size_t(h)] = f[std::size_t(h)] - h * (f[1] + 180);
            f[1] = 180;
        }
        lst += std::string(27, ' ') + st::Fmt("%4d%11.3f\r\n", mejor, tope >= mejor ? a[std::size_t(mejor)] : 0.0);
        for (int b = 0; b < 120; ++b) {
            double s = a[0] * std::cos(-f[0] * kPi / 180);
            for (int h : arm)
                if (h >= 1 && h <= tope)
                    s += a[std::size_t(h)] * std::cos(h * (b + 0.5) * 2 * kPi / 120 - f[std::size_t(h)] * kPi / 180);
            r.S(J, b) = s;
        }
    }
    return marca;
}

// Titles, the synthesised map, the phase marks, the period axis, and what a
// reader needs to read them: both axes named, the curves' colours keyed.
void DibujarMapaTorsion(Lienzo& l, TEstadoMeteo& e, TRejillasMeteo& r, const TPeriodosTorsion& P,
                        const std::vector<double>& marca, const std::string& etiqueta, int tope, const TMarcoTorsion& m) {
    double menor = 1e300, mayor = -1e300;
    for (int J = 0; J <= 120; ++J)
        for (int b = 0; b < 120; ++b)
            if (r.C(J, b) >= 1) menor = std::min(menor, r.S(J, b)), mayor = std::max(mayor, r.S(J, b));
    if (menor > mayor) menor = mayor = 0;
    if (mayor <= menor) mayor = menor + 1;
    const TColor rojo = Hsb(0, 1, 1);
    Titulo(l, r, 0, "fc " + NombreVariableMeteo(e.Variable[0]) + ":" + e.Variable + "->" + e.Archivo, rojo);
    Titulo(l, r, 1, st::Fmt("%7.2f %7.2f", menor, mayor), rojo);
    TextoIzquierda(l, r, 1, "H" + std::to_string(Round(ArmonicoActual)) + "  " + NombreSistemaActual(), rojo);
    TextoIzquierda(l, r, 2, etiqueta, rojo);
    Titulo(l, r, 2, TextoFechas(e), rojo);
    const int izq = m.Izquierda, ancho = m.Ancho, abajo = m.Abajo, altoLinea = m.AltoLinea;
    auto X = [&](int J) { return izq + int(T(double(ancho) * J / 121)); };
    auto Y = [&](int b) { return abajo - int(T(double(ancho) * b / 120)); };
    const bool mismo = e.Variable[1] == e.Variable[2];
    for (int J = 0; J <= 120; ++J)
        for (int b = 0; b < 120; ++b) {
            if (r.C(J, b) >= 1) {
                const double x = (r.S(J, b) - menor) / (mayor - menor);
                const TColor c = Hsb((1 - x) * 240, 0.9 - 3 * x * (1 - x), 1);
                Celda(l, X(J), Y(b + 1), X(J + 1) - 1, Y(b) - 1, c, c);  // abutting, as the map above
            } else if (J != 120) {
                Celda(l, X(J), Y(b + 1), X(J + 1) - 1, Y(b) - 1, Hsb(0, 0, 1), mismo ? Hsb(0, 0, 1) : Hsb(0, 0, 0));
            }
        }
    ClaveColoresMapa(l, X(121) + Px(10), abajo - ancho, abajo, menor, mayor, UnidadMapaMeteo(e.Variable),
                     [](double x) { return Hsb((1 - x) * 240, 0.9 - 3 * x * (1 - x), 1); });
    l.Pen.Color = Hsb(0, 0, 0);
    l.Pen.Ancho = Px(2);
    for (int J = 0; J <= 120; ++J) {
        const int y = abajo - int(Round(ancho * marca[std::size_t(J)] / 360));
        l.MoveTo(X(J), y);
        l.LineTo(X(J + 1), y);
    }
    // Period axis.
    l.Pen.Ancho = 1;
    l.Brush.Estilo = EstiloBrocha::Clara;
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(PuntosLetra(9));
    l.Font.Color = Hsb(0, 0, 0);
    for (long long p = Round(P.Menor); p <= T(P.Mayor); ++p) {
        const int x = izq + int(Round((p - P.Menor) / (P.Mayor - P.Menor) * ancho));
        l.MoveTo(x, abajo);
        l.LineTo(x, abajo + altoLinea / 2);
        const std::string t = std::to_string(p);
        l.TextOut(x - l.TextWidth(t) / 2, abajo + altoLinea / 2, t);
    }
    // Axis names: the period across, right of its numbers; the phase of the fold up the left side.
    const int margen = altoLinea / 2;
    l.TextOut(izq + ancho + l.TextWidth("40") + margen, abajo + altoLinea / 2, "periodo (días)"_cp);
    const std::string arriba = "360°"_cp, medio = "fase", cero = "0°"_cp;
    l.TextOut(izq - margen - l.TextWidth(arriba), abajo - ancho, arriba);
    l.TextOut(izq - margen - l.TextWidth(medio), abajo - ancho / 2 - altoLinea / 2, medio);
    l.TextOut(izq - margen - l.TextWidth(cero), abajo - altoLinea, cero);
    // Key of the amplitude curves, under their band.
    if (tope < 1) return;
    int x = izq;
    const int y = abajo + 2 * altoLinea + r.Lado / 5 + margen;
    const std::string clave = "amplitud relativa:";
    l.TextOut(x, y, clave);
    x += l.TextWidth(clave) + margen;
    for (int h = 1; h <= tope; ++h) {
        const std::string t = "H" + std::to_string(h);
        l.Font.Color = ColorDeDispositivo(ColorLegibleSobre(ColorArmonico(h, 12)));
        l.TextOut(x, y, t);
        x += l.TextWidth(t) + margen;
    }
    l.Font.Color = Hsb(0, 0, 0);
}

// The first harmonic of each synthesised row, listed after the marks.
void ListarFasesTorsion(TRejillasMeteo& r, const TPeriodosTorsion& P, const std::vector<double>& marca,
                        std::string& lst) {
    for (int J = 0; J <= 120; ++J) lst += st::Fmt("%4d%4d%7.1f\r\n", J, 121, marca[std::size_t(J)]);
    lst += "--------------\r\n";
    std::vector<double> fila(120), cuenta(120);
    for (int J = 0; J <= 120; ++J) {
        for (int b = 0; b < 120; ++b) {
            fila[std::size_t(b)] = r.S(J, b);
            cuenta[std::size_t(b)] = r.C(J, b) >= 1 ? r.C(J, b) : 0;
        }
        RellenarHuecosCirculares(fila.data(), cuenta.data(), 120);
        double a = 0, f = 0;
        AjustarArmonico(1, fila.data(), 120, a, f);
        lst += st::Fmt("%4d%9.3f%11.3f%9.1f\r\n", J, P(J), a, f);
    }
}

}  // namespace

void DibujarTorsionMeteo(bool zero, bool acum, bool show, bool nomo, TEstadoMeteo& e) {
    const std::string listado = NombreListado(e);
    std::string lst = CabeceraFlagsMeteo(zero, acum, show, nomo);
    PrepararRejillasMapa(zero, e);
    TRejillasMeteo& r = *e.Rejillas;
    TPeriodosTorsion P;
    PeriodosTorsion(EdadDirecciones, P.Menor, P.Mayor);
    if (acum) AcumularTorsion(e, r, P, lst);
    if (show) {
        PromediarFilasTorsion(r);
        std::string etiqueta;
        const std::vector<int> arm = ArmonicosTorsion(etiqueta);
        const int tope = std::min(arm.back(), 12);
        Lienzo* l = e.Dispositivo ? e.Dispositivo->Lienzo : nullptr;
        std::unique_ptr<ConservarDispositivo> guarda;
        if (e.Dispositivo) guarda = std::make_unique<ConservarDispositivo>(*e.Dispositivo);
        TMarcoTorsion m;
        m.Izquierda = r.CentroX - r.Medio, m.Ancho = 2 * r.Medio, m.Abajo = r.CentroY + r.Medio;
        if (l) {
            l->Font.Nombre = "Arial";
            l->Font.FijarSize(PuntosLetra(9));
            m.AltoLinea = std::max(1, l->TextHeight("Mg"));
        }
        CurvasAmplitudTorsion(r, P, tope, l, m, lst);
        const std::vector<double> marca = SintetizarFilasTorsion(r, P, arm, tope, lst);
        if (l) DibujarMapaTorsion(*l, e, r, P, marca, etiqueta, tope, m);
        ListarFasesTorsion(r, P, marca, lst);
    }
    Guardar(listado, lst);
    if (nomo) e.Rejillas.reset();
}

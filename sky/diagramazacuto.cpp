#include "sky/diagramazacuto.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "astronomy/carta.h"
#include "astronomy/esfera.h"
#include "astronomy/estrellas.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "foundations/tablascompartidas.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

namespace {

class GuardaOblicuidad {
public:
    GuardaOblicuidad() : valor_(OblicuidadVigente) {}
    ~GuardaOblicuidad() { OblicuidadVigente = valor_; }
    GuardaOblicuidad(const GuardaOblicuidad&) = delete;
    GuardaOblicuidad& operator=(const GuardaOblicuidad&) = delete;

private:
    double valor_;
};

std::string Formato(const char* f, double x) {
    char b[64];
    std::snprintf(b, sizeof b, f, x);
    return b;
}

std::string Ajustar(std::string t, int ancho) {
    t.resize(static_cast<std::size_t>(std::max(0, ancho)), ' ');
    return t;
}

const TEstrellaFija* EstrellaDe(const std::string& codigo) {
    if (codigo.empty() || codigo[0] != '*') return nullptr;
    const int k = IndiceDeCodigoEstrella(codigo);
    if (k < 1 || k > NumeroEstrellas || k >= static_cast<int>(TablaEstrellas.size())) return nullptr;
    return &TablaEstrellas[static_cast<std::size_t>(k)];
}

std::string Longitud(double l) {
    std::string t;
    LongitudATexto(t, l);
    return t;
}
std::string Latitud(double b) {
    std::string t;
    LatitudATexto(t, b);
    return t;
}

void Linea(Lienzo& l, int xa, int ya, int xb, int yb) {
    l.MoveTo(xa, ya);
    l.LineTo(xb, yb);
}

void Circulo(Lienzo& l, int x, int y, int r, TColor contorno, TColor relleno) {
    DibujarElipseLlena(l, x, y, r, r, relleno, contorno, 1);
}

}  // namespace

TReferenciaZacuto LeerReferenciaZacuto(const std::string& contenido) {
    const std::vector<std::string> lineas = DividirLineas(contenido);
    TReferenciaZacuto r;
    r.Titulo = lineas.empty() ? std::string() : CortarTexto(lineas[0], 120);
    double* valores[5] = {&r.Declinacion, &r.Latitud, &r.MedioCielo, &r.Ascendente, &r.Descendente};
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        const double v = static_cast<std::size_t>(i + 1) < lineas.size() ? TextoAReal(Recortar(lineas[i + 1]), 0, ok) : 0;
        if (!ok || !std::isfinite(v))
            throw std::runtime_error("El archivo de referencia no tiene un número en la línea "_cp + std::to_string(i + 2) +
                                     ".");
        *valores[i] = v;
    }
    return r;
}

void ColoresDeEstrella(const std::string& codigo, TColor& contorno, TColor& relleno, double& magnitud) {
    contorno = RGB(128, 128, 128);
    relleno = RGB(255, 255, 255);
    magnitud = 6.0;
    const TEstrellaFija* e = EstrellaDe(codigo);
    if (!e || e->Clase.empty()) return;
    double tono = -1;
    switch (e->Clase[0]) {
    case 'O': tono = 290; break;
    case 'B': tono = 240; break;
    case 'A': tono = 180; break;
    case 'F': tono = 120; break;
    case 'G': tono = 60; break;
    case 'K': tono = 30; break;
    case 'M':
    case 'C': tono = 0; break;
    default: return;
    }
    contorno = ColorHsb(tono, 1, e->Clase[0] == 'G' ? 0.7 : 1);
    relleno = ColorHsb(tono, 0.3, 1);
    magnitud = e->Magnitud;
}

std::string DesignacionEstrella(const std::string& codigo, int ancho) {
    if (const TEstrellaFija* e = EstrellaDe(codigo))
        return Ajustar(Recortar(e->Constelacion) + " " + Recortar(e->Designacion), ancho);
    return Ajustar(codigo, ancho);
}

std::string NombreEtiquetaEstrella(const std::string& codigo, int ancho) {
    std::string n;
    if (const TEstrellaFija* e = EstrellaDe(codigo)) {
        n = Recortar(e->Nombre);
        if (n.empty()) n = Recortar(e->Constelacion) + " " + Recortar(e->Designacion);
    } else {
        n = codigo.size() == 1 ? NombreDeCuerpo(codigo) : codigo;
    }
    return Recortar(Ajustar(n, ancho));
}

double AscensionCoOrto(double alfaA, double deltaA, double delta, double phi) {
    return Normalizar360(alfaA - SemiarcoDiurno(deltaA, phi) + SemiarcoDiurno(delta, phi));
}

double AscensionCoOcaso(double alfaD, double deltaD, double delta, double phi) {
    return Normalizar360(alfaD + SemiarcoDiurno(deltaD, phi) - SemiarcoDiurno(delta, phi));
}

TVentanaZacuto VentanaZacuto(double alfaMedioCielo, double declinacion, double armonicoOnda) {
    // A wave harmonic of 0 or below would divide the window by zero or turn it over.
    const double w = armonicoOnda > 0 ? armonicoOnda : 1.0;
    const double xc = alfaMedioCielo + CicloProfecciones - 12, xh = 25 / w;
    const double yc = declinacion + EdadDirecciones, yh = 15 / w;
    TVentanaZacuto v;
    v.Paso = xh >= 6 ? 5 : 1;
    v.A = Trunc((xc - xh) / v.Paso);
    v.B = Trunc((xc + xh) / v.Paso) + 1;
    v.C = Trunc((yc - yh) / v.Paso);
    v.D = Trunc((yc + yh) / v.Paso) + 1;
    return v;
}

namespace {

// The axes' names and the key of the lines. Over the plot, left of the
// heading: the declination axis. On the row of the midheaven's value under
// the plot: left of it the key of the three kinds of line (each drawn for the
// degree and half a degree either side) and of the numbers beside the
// points; right of it the right ascension axis. A piece that would run into
// the midheaven's value is left out, the shorter wording tried first.
void DibujarClaveZacuto(Lienzo& l, int x0, int y0, int W, int H, int wM, int xMC, const std::string& textoMC,
                        int izquierda, const std::string& lineaLugar) {
    const int hM = l.TextHeight("M");
    l.Font.Color = ColorDeDispositivo(RGB(96, 96, 96));
    l.Fondo = ModoFondo::Transparente;
    l.TextOut(izquierda, y0 - 2 * hM - 2 * (hM / 3), "declinación (°)"_cp);
    const std::string anos = "números junto a los puntos: años antes (-) o después de la carta"_cp;
    if (x0 + l.TextWidth(anos) + 2 * wM <= x0 + W - l.TextWidth(lineaLugar)) l.TextOut(x0, y0 - hM - hM / 3, anos);
    const int y = y0 + H + 4 * wM;
    const int inicioMC = xMC - l.TextWidth(textoMC) / 2 - wM, finMC = xMC + l.TextWidth(textoMC) / 2 + wM;
    const std::string eje = "ascensión recta (°)"_cp;
    if (x0 + W - l.TextWidth(eje) >= finMC) l.TextOut(x0 + W - l.TextWidth(eje), y, eje);
    struct Entrada {
        TColor color;
        const char* largo;
        const char* corto;
    };
    // Each family is drawn three times, at -½°, 0 and +½°, in three hues:
    // its sample shows the three, in that order.
    const Entrada entradas[] = {{ColorHsb(240, 0.995, 1), "meridiano del MC", "MC"},
                                {ColorHsb(0, 0.995, 1), "salen con el Asc", "Asc"},
                                {ColorHsb(120, 0.995, 1), "se ponen con el Dsc", "Dsc"}};
    const TColor tonos[3][3] = {{ColorHsb(210, 0.995, 1), ColorHsb(240, 0.995, 1), ColorHsb(270, 0.995, 1)},
                                {ColorHsb(330, 0.995, 1), ColorHsb(0, 0.995, 1), ColorHsb(30, 0.995, 1)},
                                {ColorHsb(90, 0.995, 1), ColorHsb(120, 0.995, 1), ColorHsb(150, 0.995, 1)}};
    const std::string nota = "(cada trío de tonos: -½°, 0, +½°)"_cp, notaCorta = "(tonos: -½°, 0, +½°)"_cp;
    const int barra = std::max(3, 2 * wM / 3), muestra = 3 * barra;
    for (int forma = 0; forma < 3; ++forma) {
        const std::string& n = forma == 2 ? notaCorta : nota;
        int ancho = l.TextWidth(n);
        for (const Entrada& e : entradas) ancho += muestra + wM / 2 + l.TextWidth(forma == 0 ? e.largo : e.corto) + wM;
        if (x0 + ancho > inicioMC) continue;
        int x = x0;
        for (std::size_t k = 0; k < std::size(entradas); ++k) {
            const Entrada& e = entradas[k];
            l.Brush.Estilo = EstiloBrocha::Solida;
            for (int j = 0; j < 3; ++j) {
                l.Brush.Color = ColorDeDispositivo(tonos[k][j]);
                l.FillRect({x + j * barra, y + hM / 2 - 3, x + (j + 1) * barra, y + hM / 2 + 3});
            }
            x += muestra + wM / 2;
            const std::string t = forma == 0 ? e.largo : e.corto;
            l.TextOut(x, y, t);
            x += l.TextWidth(t) + wM;
        }
        l.TextOut(x, y, n);
        return;
    }
}

// The reference of the record's name: the name names the file, only a bare
// name in the working folder; no file, no reference.
TReferenciaZacuto LeerReferenciaDeArchivo(const std::string& prefijo, const std::string& archivo) {
    TReferenciaZacuto ref;
    const std::string nombre = NombreSeguro(Recortar(archivo));
    if (nombre.empty()) return ref;
    const fs::path ruta = BuscarArchivo(CarpetaTrabajo(), prefijo + nombre);
    if (fs::is_regular_file(ruta)) {
        std::string contenido;
        if (!LeerArchivo(ruta, contenido)) throw std::runtime_error("No se pudo leer " + nombre);
        ref = LeerReferenciaZacuto(contenido);
    }
    return ref;
}

// The plot's frame and scale, which every step draws in: the element's box,
// the plot (x0, y0, W, H) inside it, the letter's sizes, and the window of
// right ascension and declination with its step.
struct TPlanoZacuto {
    Lienzo* L = nullptr;
    int Izquierda = 0, Ancho = 0;
    int x0 = 0, y0 = 0, W = 1, H = 1;
    int hM = 0, wM = 0;
    TColor Gris = 0;  // the texts' colour
    TVentanaZacuto v{};
    double s = 1.0;

    int X(double a) const {
        return x0 + static_cast<int>(Round((a / s - v.A) * W / static_cast<double>(v.B - v.A)));
    }
    int Y(double de) const {
        return y0 + H - static_cast<int>(Round((de / s - v.C) * H / static_cast<double>(v.D - v.C)));
    }
    // A scale value centred on its tick, kept inside the element's width.
    void BajoTick(int x, int y, const std::string& t) const {
        const int w = L->TextWidth(t);
        L->TextOut(std::clamp(x - w / 2, Izquierda, Izquierda + Ancho - w), y, t);
    }
    void Derecha(int x, int y, const std::string& t) const { L->TextOut(x - L->TextWidth(t), y, t); }
};

// The grey face of the texts and the plot's place: room at the left for the
// declination values, right-aligned 2 M before the plot; two heading lines
// above the plot, inside the element's top.
TPlanoZacuto DisponerPlanoZacuto(Lienzo& l, int izquierda, int arriba, int ancho, int alto) {
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(static_cast<int>(EscalarAPixeles(10)));
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
    TPlanoZacuto p;
    p.Gris = ColorDeDispositivo(RGB(128, 128, 128));
    l.Font.Color = p.Gris;
    l.Fondo = ModoFondo::Transparente;
    p.L = &l;
    p.Izquierda = izquierda;
    p.Ancho = ancho;
    p.hM = l.TextHeight("M");
    p.wM = l.TextWidth("M");
    const int hM = p.hM, wM = p.wM;
    p.x0 = izquierda + 2 * wM + l.TextWidth("-000.0");
    p.W = std::max(1, ancho - (p.x0 - izquierda) - wM);
    const int cabeza = 2 * hM + 2 * (hM / 3);
    p.y0 = arriba + cabeza;
    p.H = std::max(1, alto - 4 * hM - cabeza);
    return p;
}

// The heading over the plot's right end: the chart's year, the reference's
// title and its declination, midheaven, ascendant and descendant.
void EscribirCabeceraZacuto(const TPlanoZacuto& p, TCarta& carta, const TReferenciaZacuto& ref) {
    std::string cabecera = "(" + std::to_string(carta.AnoDeCarta()) + ")    " + ref.Titulo + "    Dec " +
                           Latitud(ref.Declinacion) + "    MC " + Longitud(ref.MedioCielo) + "    Asc " +
                           Longitud(ref.Ascendente) + "    Dsc " + Longitud(ref.Descendente);
    p.Derecha(p.x0 + p.W, p.y0 - 2 * p.hM - 2 * (p.hM / 3), CortarTexto(cabecera, 190));
}

// The grid of the window's steps with their values under and left of the plot.
void DibujarRejillaZacuto(const TPlanoZacuto& p) {
    Lienzo& l = *p.L;
    const int x0 = p.x0, y0 = p.y0, W = p.W, H = p.H, wM = p.wM;
    const double s = p.s;
    l.Pen.Color = ColorDeDispositivo(RGB(192, 192, 192));
    l.Pen.Ancho = DecimasMmAPixeles(2);
    l.Pen.Estilo = EstiloPluma::Solida;
    for (long long k = p.v.A; k <= p.v.B; ++k) {
        const int x = p.X(k * s);
        Linea(l, x, y0, x, y0 + H + wM);
        p.BajoTick(x, y0 + H + 2 * wM, Recortar(Formato("%7.1f", k * s)));
    }
    for (long long k = p.v.C; k <= p.v.D; ++k) {
        const int y = p.Y(k * s);
        Linea(l, x0 - wM, y, x0 + W, y);
        const std::string t = Formato("%7.1f", k * s);
        p.Derecha(x0 - 2 * wM, y - l.TextHeight(t) / 2, t);
    }
}

// The three families of lines, each for the degree and half a degree either
// side (K = -1, 0, 1): the midheaven's meridian, with its value under the
// plot, and the circles of the declinations that rise with the ascendant
// and set with the descendant. Leaves in aM and dM the midheaven's own (0°)
// meridian, whose value is written under the plot and which the key keeps clear of.
void DibujarLineasZacuto(const TPlanoZacuto& p, const TReferenciaZacuto& ref, double phi, double& aM, double& dM) {
    Lienzo& l = *p.L;
    const int x0 = p.x0, y0 = p.y0, W = p.W, H = p.H, wM = p.wM;
    const double s = p.s;
    double aA = 0, dA = 0, aD = 0, dD = 0;
    const double armonico = ArmonicoActual > 0 ? ArmonicoActual : 1.0;
    double e = 0.1 / armonico;
    // A very high harmonic would ask for millions of circles: the step is kept
    // to at most 200000 declinations across the window.
    const double alcance = (p.v.D - p.v.C) * s;
    if (alcance / e > 200000) e = alcance / 200000;
    double aM0 = 0, dM0 = 0;
    for (int K = -1; K <= 1; ++K) {
        EclipticasAEcuatoriales(aM, dM, ref.MedioCielo + K / 2.0, 0);
        if (K == 0) aM0 = aM, dM0 = dM;
        EclipticasAEcuatoriales(aA, dA, ref.Ascendente + K / 2.0, 0);
        EclipticasAEcuatoriales(aD, dD, ref.Descendente + K / 2.0, 0);

        l.Pen.Ancho = DecimasMmAPixeles(2);
        l.Pen.Color = ColorDeDispositivo(ColorHsb(240 + 30 * K, 0.995, 1));
        const int xm = p.X(aM);
        Linea(l, xm, y0, xm, K == 0 ? y0 + H + wM : y0 + H);
        if (K == 0) p.BajoTick(xm, y0 + H + 4 * wM, Recortar(Formato("%7.1f", aM)));

        const int r = DecimasMmAPixeles(6 - 2 * std::abs(K));
        const TColor orto = ColorHsb(K == -1 ? 330 : 30 * K, 0.995, 1);
        const TColor ocaso = ColorHsb(30 * K + 120, 0.995, 1);
        const long long desde = Trunc(p.v.C * s / e) - 1, hasta = Trunc(p.v.D * s / e) + 1;
        for (long long i = desde; i <= hasta; ++i) {
            const double delta = i * e;
            const int xo = p.X(AscensionCoOrto(aA, dA, delta, phi)), y = p.Y(delta);
            if (xo >= x0 && xo <= x0 + W) Circulo(l, xo, y, r, orto, orto);
            const int xc = p.X(AscensionCoOcaso(aD, dD, delta, phi));
            if (xc >= x0 && xc <= x0 + W) Circulo(l, xc, y, r, ocaso, ocaso);
        }
    }
    aM = aM0;
    dM = dM0;
}

// One epoch of a point on the plot: its number q and its place.
struct TEpocaZacuto {
    long long q = 0;
    int x = 0, y = 0;
};

// The labels already placed and the points' boxes, which a label keeps clear of.
struct TRotulosZacuto {
    std::vector<TRect> Ocupados;
    bool Libre(const TRect& r) const {
        return std::none_of(Ocupados.begin(), Ocupados.end(), [&](const TRect& o) {
            return r.Left < o.Right && o.Left < r.Right && r.Top < o.Bottom && o.Top < r.Bottom;
        });
    }
};

// The name centred two lines over its point, clear of the numbers' row; a
// number centred over or under its point, or at a corner: the first free
// place. A number with no free place is left out (its neighbours date it);
// a name with none takes the first.
void RotularEpocaZacuto(const TPlanoZacuto& p, TRotulosZacuto& rotulos, const TEpocaZacuto& e, int r,
                        const std::string& t, bool nombre) {
    Lienzo& l = *p.L;
    const int hM = p.hM, wM = p.wM;
    const int w = l.TextWidth(t), x = e.x, y = e.y;
    std::vector<TPunto> sitios;
    if (nombre)
        sitios = {{x - w / 2, y - r - 2 * hM}, {x + r + wM, y - hM / 2}, {x - w / 2, y + r + hM}};
    else
        sitios = {{x - w / 2, y - r - hM - 2}, {x - w / 2, y + r + 2}, {x - r - w - 2, y - hM},
                  {x + r + 2, y - hM},         {x - r - w - 2, y + r}, {x + r + 2, y + r}};
    for (const TPunto& s : sitios) {
        const TRect caja{s.x, s.y, s.x + w, s.y + hM};
        if (!rotulos.Libre(caja)) continue;
        rotulos.Ocupados.push_back(caja);
        l.TextOut(s.x, s.y, t);
        return;
    }
    if (nombre) l.TextOut(sitios[0].x, sitios[0].y, t);
}

// One point at 2n + 1 epochs `anos` years apart, those inside the plot: the
// circles in the star's colours (a body's at least a third of a letter
// wide), the name by the present epoch and each other epoch's years.
void DibujarPuntoZacuto(const TPlanoZacuto& p, TRotulosZacuto& rotulos, const TPuntoVisible& punto, long long n,
                        double anos, double f) {
    Lienzo& l = *p.L;
    TColor contorno, relleno;
    double magnitud;
    ColoresDeEstrella(punto.Codigo, contorno, relleno, magnitud);
    const int r = std::max(DecimasMmAPixeles(f * (7 - magnitud) / 0.7), EstrellaDe(punto.Codigo) ? 0 : p.hM / 3);
    std::vector<TEpocaZacuto> epocas;
    for (long long q = -n; q <= n; ++q) {
        double a = 0, de = 0;
        EclipticasAEcuatoriales(a, de, punto.Longitud + q * anos / 72.0, punto.Latitud);
        const int x = p.X(a), y = p.Y(de);
        if (x < p.x0 || x > p.x0 + p.W || y < p.y0 || y > p.y0 + p.H) continue;
        epocas.push_back({q, x, y});
        rotulos.Ocupados.push_back({x - r - 1, y - r - 1, x + r + 2, y + r + 2});
    }
    l.Fondo = ModoFondo::Transparente;
    for (const TEpocaZacuto& e : epocas) Circulo(l, e.x, e.y, r, contorno, relleno);
    for (const TEpocaZacuto& e : epocas)
        if (e.q == 0)
            RotularEpocaZacuto(p, rotulos, e, r,
                               DesignacionEstrella(punto.Codigo, 4) + NombreEtiquetaEstrella(punto.Codigo, 99), true);
    for (const TEpocaZacuto& e : epocas)
        if (e.q != 0) RotularEpocaZacuto(p, rotulos, e, r, Recortar(Formato("%7.0f", e.q * anos)), false);
}

// The points, each at 2n + 1 epochs d years apart; at most 1000 epochs
// either side, so a mistyped count cannot hold the program. Labels would
// run into one another and into the neighbouring epochs' points: the name,
// then each epoch's number, takes the first free place round its point.
void DibujarPuntosZacuto(const TPlanoZacuto& p, std::span<const TPuntoVisible> puntos) {
    const long long n = std::clamp<long long>(Round(LeerRealTrasClave(TextoGuante, "n=", "", 2)), -1, 1000);
    const double anos = LeerRealTrasClave(TextoGuante, "d=", "", 100);
    const double f = TextoAReal(Recortar(EscalaOndas), 0.7);
    p.L->Font.Color = p.Gris;
    TRotulosZacuto rotulos;
    for (const TPuntoVisible& punto : puntos) DibujarPuntoZacuto(p, rotulos, punto, n, anos, f);
}

}  // namespace

void DibujarTablaZacuto(const std::string& prefijo, const std::string& archivo, TDispositivo& d, TCarta& carta,
                        int izquierda, int arriba, int ancho, int alto, const std::string& lugar,
                        std::span<const TPuntoVisible> puntos) {
    if (!d.Lienzo) return;
    Lienzo& l = *d.Lienzo;
    ConservarDispositivo vigente(d);
    GuardaOblicuidad oblicuidad;

    OblicuidadVigente = carta.Oblicuidad();
    const TReferenciaZacuto ref = LeerReferenciaDeArchivo(prefijo, archivo);
    double aM = 0, dM = 0;
    EclipticasAEcuatoriales(aM, dM, ref.MedioCielo, 0);

    TPlanoZacuto p = DisponerPlanoZacuto(l, izquierda, arriba, ancho, alto);
    EscribirCabeceraZacuto(p, carta, ref);
    p.v = VentanaZacuto(aM, ref.Declinacion, Subarmonico);
    p.s = p.v.Paso;
    DibujarRejillaZacuto(p);

    const double phi = carta.Latitud;
    const std::string lineaLugar = Recortar(lugar + "  " + Latitud(phi));
    p.Derecha(p.x0 + p.W, p.y0 - p.hM - p.hM / 3, lineaLugar);
    DibujarLineasZacuto(p, ref, phi, aM, dM);
    DibujarClaveZacuto(l, p.x0, p.y0, p.W, p.H, p.wM, p.X(aM), Recortar(Formato("%7.1f", aM)), izquierda,
                       lineaLugar);
    DibujarPuntosZacuto(p, puntos);
}

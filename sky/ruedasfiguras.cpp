#include "sky/ruedasfiguras.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

#include "astronomy/carta.h"
#include "chartdrawing/anillodivisiones.h"
#include "chartdrawing/disenorueda.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "sky/letralegible.h"

namespace {

constexpr double kPi = std::numbers::pi;
int R(double x) { return static_cast<int>(Round(x)); }

long double Reducir360(long double x) {
    long double r = std::fmod(x, 360.0L);
    if (r < 0) r += 360.0L;
    return r;
}

// theta multiplied by ten, reduced, `veces` times. Each step moves one
// binary digit of the fraction into the whole part, so within some 70 steps
// the angle is a whole number of degrees; from there the map x -> 10 x mod
// 360 runs into a cycle, which is skipped instead of walked for a huge count.
long double MultiplicarPorDiez(long double theta, long long veces) {
    while (veces > 0 && theta != std::floor(theta)) {
        theta = Reducir360(10.0L * theta);
        --veces;
    }
    if (veces <= 0) return theta;
    std::array<long long, 360> visto;
    visto.fill(-1);
    int x = static_cast<int>(theta) % 360;
    for (long long paso = 0; paso < veces; ++paso) {
        if (visto[x] >= 0) {
            const long long ciclo = paso - visto[x];
            long long resto = (veces - paso) % ciclo;
            while (resto-- > 0) x = (10 * x) % 360;
            return x;
        }
        visto[x] = paso;
        x = (10 * x) % 360;
    }
    return x;
}

TPunto Polar(int cx, int cy, double grados, double radio) {
    const double a = GradosARadianes(grados);
    return {cx + R(std::cos(a) * radio), cy - R(std::sin(a) * radio)};
}

void Linea(Lienzo& l, TPunto a, TPunto b) {
    l.MoveTo(a.x, a.y);
    l.LineTo(b.x, b.y);
}

void TextoCentrado(Lienzo& l, TPunto p, const std::string& t) {
    l.TextOut(p.x - l.TextWidth(t) / 2, p.y - l.TextHeight(t) / 2, t);
}

// The page's division base and the ring-drawing state, put back however
// the figure ends: the wheel sets them for its own ring only.
class GuardarEstadoAnillo {
public:
    GuardarEstadoAnillo()
        : divisiones_(DivisionesCirculo), drekkana_(DisenoDrekkana), dwadasamsa_(DisenoDwadasamsa),
          subarmonico_(DisenoUsaSubarmonico), efemerides_(DisenoConEfemerides), giradas_(EtiquetasGiradas),
          ornamento_(EtiquetasOrnamento), desfase_(DesfaseEtiquetas), paso_(PasoEtiquetas),
          cuenta_(CuentaEtiquetas), base_(BaseRecordada), clase_(ClaseEtiquetas), letras_(LetrasItems),
          numerar_(NumerarDivisiones) {}
    ~GuardarEstadoAnillo() {
        DivisionesCirculo = divisiones_;
        DisenoDrekkana = drekkana_;
        DisenoDwadasamsa = dwadasamsa_;
        DisenoUsaSubarmonico = subarmonico_;
        DisenoConEfemerides = efemerides_;
        EtiquetasGiradas = giradas_;
        EtiquetasOrnamento = ornamento_;
        DesfaseEtiquetas = desfase_;
        PasoEtiquetas = paso_;
        CuentaEtiquetas = cuenta_;
        BaseRecordada = base_;
        ClaseEtiquetas = clase_;
        LetrasItems = letras_;
        NumerarDivisiones = numerar_;
    }
    GuardarEstadoAnillo(const GuardarEstadoAnillo&) = delete;
    GuardarEstadoAnillo& operator=(const GuardarEstadoAnillo&) = delete;

private:
    double divisiones_;
    bool drekkana_, dwadasamsa_, subarmonico_, efemerides_, giradas_, ornamento_;
    double desfase_;
    int paso_, cuenta_, base_;
    char clase_;
    std::string letras_;
    bool numerar_;
};

}  // namespace

std::array<long double, 16> AngulosRayosPi(double H) {
    std::array<long double, 16> r{};
    long double theta = 36.0L * std::numbers::pi_v<long double>;
    const long long veces = Round(H);
    for (int i = 0; i < 16; ++i) {
        r[i] = theta;
        theta = MultiplicarPorDiez(theta, veces);
    }
    return r;
}

namespace {

// The radius of the colour wheel's degree labels in a wheel of radius R0:
// inside the rim by half a label, measured in the labels' letter.
double RadioRotulosCroma(Lienzo& l, double R0) {
    const TFuente antes = l.Font;
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(static_cast<int>(EscalarAPixeles(7)));
    const double semilado = 0.5 * std::max(l.TextWidth("360"), l.TextHeight("0"));
    l.Font = antes;
    return R0 - semilado - 1;
}

// The height of a 9.5-pixel line of Arial on this canvas (on a page of 1000
// pixels; as much larger as a larger page).
int TamanoPixelesLinea(Lienzo& l) {
    const TFuente antes = l.Font;
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(TamanoDeLetraParaAlturaEn(l, 9.5 * FactorLetraLegible()));
    const int h = l.TextHeight("M");
    l.Font = antes;
    return h;
}

// Lines of text at 9.5 pixels (at the page's scale), black, centred on x from y down; false (and
// nothing drawn) when one is wider than `ancho`.
bool LineasCentradas(Lienzo& l, const std::vector<std::string>& lineas, int x, int y, int ancho) {
    l.Font.Nombre = "Arial";
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
    l.Font.FijarSize(TamanoDeLetraParaAlturaEn(l, 9.5 * FactorLetraLegible()));
    for (const std::string& t : lineas)
        if (l.TextWidth(t) > ancho) return false;
    l.Font.Color = ColorDeDispositivo(0);
    l.Fondo = ModoFondo::Transparente;
    const int h = l.TextHeight("M");
    for (const std::string& t : lineas) {
        l.TextOut(x - l.TextWidth(t) / 2, y, t);
        y += h + h / 5;
    }
    return true;
}

}  // namespace

void DibujarRuedaPi(const std::string& /*texto*/, int x0, int y0, TDispositivo& d, int alto, int ancho) {
    if (!d.Lienzo || ancho <= 0 || alto <= 0) return;
    ConservarDispositivo vigente(d);
    Lienzo& l = *d.Lienzo;
    const int cx = x0 + ancho / 2, cy = y0 + alto / 2;
    const double Rr = std::min(ancho, alto) / 2.05;
    const double L = 0.8 * Rr;
    {
        GuardarEstadoAnillo guarda;
        DivisionesCirculo = 10;
        ReiniciarEstiloDibujo();
        ClaseEtiquetas = 'A';
        NumerarDivisiones = false;
        DibujarAnilloGlifos(cx, cy, R(0.85 * Rr), d, l, 1, 1, 144.0, R(Rr));
    }
    l.Pen.Ancho = DecimasMmAPixeles(3);
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Font.Nombre = "Arial";
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
    l.Font.FijarSize(static_cast<int>(EscalarAPixeles(8)));
    l.Brush.Color = ColorDeFondo(RGB(255, 255, 255));
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Fondo = ModoFondo::Transparente;
    const double H = ArmonicoActual;
    const auto angulos = AngulosRayosPi(H);
    for (int i = 1; i <= 16; ++i) {
        const TColor c = ColorDeDispositivo(ColorHsb((i - 1) * 45.0, 1, 1));
        l.Pen.Color = c;
        l.Font.Color = ColorLegibleSobre(c);
        const double theta = static_cast<double>(angulos[i - 1]);
        Linea(l, {cx, cy}, Polar(cx, cy, theta, L));
        const std::string etiqueta = CortarTexto(std::to_string(Round((i - 1) * H)), 2);
        TextoCentrado(l, Polar(cx, cy, theta, (17 - i) * L / 17), etiqueta);
    }
    // What the rays are, beside the wheel where the box is wider than it.
    const int margen = cx - static_cast<int>(Rr) - x0 - 8;
    if (margen > 0) {
        const std::vector<std::string> lineas = {
            "Cifras de pi: el rayo marcado n", "apunta a 36\xB7(10^n\xB7pi m\xF3" "dulo 10) grados",
            "y cae en el sector de la cifra n", "de pi (3, 1, 4, 1, 5, 9, 2, 6...);", "el sector 10 es la cifra 0."};
        LineasCentradas(l, lineas, x0 + margen / 2, cy - static_cast<int>(Rr) / 2, margen);
    }
}

void DibujarRuedaCroma(const std::string& /*texto*/, int x0, int y0, TDispositivo& d, int alto, int ancho) {
    if (!d.Lienzo || ancho <= 0 || alto <= 0) return;
    ConservarDispositivo vigente(d);
    Lienzo& l = *d.Lienzo;
    const int cx = x0 + ancho / 2, cy = y0 + alto / 2;
    const double R0 = std::min(ancho, alto) / 2.0;
    l.Pen.Ancho = 1;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Fondo = ModoFondo::Transparente;

    if (ArmonicoActual > 1) {
        const double q = R0 / 20.5;
        const double K = Subarmonico;
        for (int i = 0; i <= 40; ++i)
            for (int j = 0; j <= 25; ++j) {
                const TColor c = ColorDeDispositivo(ColorHsb(K, i / 40.0, 1 - j / 40.0));
                l.Pen.Color = c;
                l.Brush.Color = c;
                l.Rectangle(x0 + R(i * q), y0 + R(j * q), x0 + R((i + 0.95) * q), y0 + R((j + 0.95) * q));
            }
        return;
    }

    double ro = 0.95 * R0, ri = 0.95 * ro;
    l.Font.Nombre = "Arial";
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
    l.Font.FijarSize(static_cast<int>(EscalarAPixeles(7)));
    l.Font.Color = ColorDeDispositivo(0);
    // The degree labels are centred inside the rim, so that they stay in the box, and the rings
    // keep inside them, so that no ring covers a label.
    const double semilado = 0.5 * std::max(l.TextWidth("360"), l.TextHeight("0"));
    const double rotulos = RadioRotulosCroma(l, R0);
    ro = std::min(ro, rotulos - semilado - 2);
    ri = 0.95 * ro;
    double sigma = 1, v = 1;
    for (int k = 1; k <= 9; ++k) {
        for (int s = 0; s <= 180; ++s) {
            const int a = 2 * s;
            // 360 is where 0 is: one label there. The tick stops short of its label.
            if (k == 1 && a % 10 == 0 && a < 360) {
                l.Pen.Color = ColorDeDispositivo(0);
                l.Brush.Color = ColorDeFondo(RGB(255, 255, 255));
                const TPunto P = Polar(cx, cy, a + 180.0, rotulos);
                Linea(l, Polar(cx, cy, a + 180.0, rotulos / 2), Polar(cx, cy, a + 180.0, rotulos - semilado - 1));
                TextoCentrado(l, P, CortarTexto(std::to_string(a), 3));
            }
            const TColor c = ColorDeDispositivo(ColorHsb(a, sigma, v));
            l.Pen.Color = c;
            l.Brush.Color = c;
            l.Polygon({Polar(cx, cy, a + 180 - 0.9, ro), Polar(cx, cy, a + 180 + 0.9, ro),
                       Polar(cx, cy, a + 180 + 0.9, ri), Polar(cx, cy, a + 180 - 0.9, ri)});
        }
        l.Brush.Color = ColorDeFondo(RGB(255, 255, 255));
        const int dd = DecimasMmAPixeles(6);
        ro = ri - dd;
        ri = 0.95 * (ri - dd);
        if (k % 2 == 1) {
            sigma = 1 - ((k + 1) / 2) / 10.0;
            v = 1;
        } else {
            sigma = 1;
            v = 1 - (k / 2) / 10.0;
        }
    }
}

void EscribirClaveRuedaCroma(int x0, int y0, TDispositivo& d, int alto, int ancho) {
    if (!d.Lienzo || ancho <= 0 || alto <= 0 || ArmonicoActual > 1) return;
    ConservarDispositivo vigente(d);
    Lienzo& l = *d.Lienzo;
    const int cx = x0 + ancho / 2, cy = y0 + alto / 2;
    // The hole inside the ticks, which start half way to the degree labels.
    const int hueco = static_cast<int>(RadioRotulosCroma(l, std::min(ancho, alto) / 2.0) / 2) - 4;
    const std::vector<std::string> lineas = {"tono: el \xE1ngulo, en grados", "anillos, de fuera a dentro:",
                                             "1: saturaci\xF3n y brillo 1", "2, 4, 6, 8: saturaci\xF3n 0.9 a 0.6",
                                             "3, 5, 7, 9: brillo 0.9 a 0.6"};
    const int alto5 = static_cast<int>(lineas.size()) * R(1.2 * TamanoPixelesLinea(l));
    if (hueco > 0 && alto5 < hueco) {
        const int mitad = alto5 / 2;
        LineasCentradas(l, lineas, cx, cy - mitad,
                        static_cast<int>(2 * std::sqrt(std::max(0.0, double(hueco) * hueco - double(mitad) * mitad))));
    }
}

namespace {

// Distances from the Earth to scale: the rim stands for kRadioBordeKm, beyond Pluto's greatest
// distance (about 7.5e9 km at aphelion) with room for the year labels outside its track.
constexpr double kRadioBordeKm = 8.4e9;
// The distances from the Earth, in parts of Pluto's, at which a year label is tried, in turn.
constexpr double kDistancias[] = {1.05, 1.1, 0.95, 1.16, 0.9};

// The two planets' longitude and distance on the first of January of each of the 251 years,
// from the first (within the years the ephemeris is asked for; the heading names them).
struct FiguraPN {
    struct PosicionAno {
        double LongitudP, DistanciaP, LongitudN, DistanciaN;
    };
    int Inicio = 0;
    std::vector<PosicionAno> Posiciones;
    std::string Clave;
};

// The plot laid out in a box with the current letters: where the wheel
// stands, the key's letter height, and which year labels (at which of
// the distances tried) and which glyphs find room.
struct AnoPN {
    long long Y;
    TPunto Pluton, Neptuno;
    double Radio, Longitud;
    TColor ColorP, ColorN;
};
struct DisposicionPN {
    int Cabecera = 0, Cx = 0, Cy = 0, Rr = 0;
    int AltoClave = 0;  // the key's letter height where it is set smaller, else 0
    std::vector<AnoPN> Anos;
    std::vector<int> Rotulos;        // per fifth year: the distance tried that is free, or -1
    std::vector<char> Glifos;        // per year: Pluto's glyph, Neptune's glyph
};

// Texts placed so far: a year label or a glyph that would fall on one is moved or left out.
struct OcupadosPN {
    int X, Y, Ancho, Alto;
    std::vector<TRect> Cajas;
    bool Libre(const TRect& c) const {
        if (c.Left < X || c.Top < Y || c.Right > X + Ancho || c.Bottom > Y + Alto) return false;
        return std::none_of(Cajas.begin(), Cajas.end(), [&](const TRect& o) {
            return c.Left < o.Right && o.Left < c.Right && c.Top < o.Bottom && o.Top < c.Bottom;
        });
    }
};

void FuenteCabeceraPN(Lienzo& l) {
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(PuntosLegibles(l, static_cast<int>(EscalarAPixeles(7))));
}
// The tracks: a dot a year in the year's colour, the planet's glyph where it has room, and
// every fifth year of Pluto its year, just outside the track (or inside it) where that is free.
void FuenteGlifosPN(Lienzo& l) {
    l.Font.Nombre = FuenteSimbolosActual();
    l.Font.FijarSize(PuntosLegibles(l, static_cast<int>(EscalarAPixeles(3))));
}
void FuenteAnosPN(Lienzo& l) {
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(PuntosLegibles(l, static_cast<int>(EscalarAPixeles(6))));
}

TRect CajaCentrada(Lienzo& l, TPunto p, const std::string& t) {
    const int w = l.TextWidth(t), h = l.TextHeight(t);
    return TRect{p.x - w / 2, p.y - h / 2, p.x - w / 2 + w, p.y - h / 2 + h};
}

// A degree's spoke on the wheel: from the rim's tick to half way in, where its number stands.
std::pair<TPunto, TPunto> RadioGrado(const DisposicionPN& r, int a) {
    const TPunto P = Polar(r.Cx, r.Cy, a + 180.0, 0.95 * r.Rr);
    return {P, TPunto{(P.x + r.Cx) / 2, (P.y + r.Cy) / 2}};
}

FiguraPN CalcularFiguraPN() {
    FiguraPN fig;
    fig.Inicio = EnteroEnRango(Subarmonico, -2000000, 2000000 - 250);
    TCarta propia;
    TEfemerides& e = EfemeridesTransitos ? *EfemeridesTransitos : propia;
    for (int i = 0; i <= 250; ++i) {
        e.FijarFecha(FechaANumeroDia(static_cast<std::int32_t>(i + fig.Inicio), 1, 1, 0, 0, 0));
        TPosicion n, p;
        e.PosicionConCodigo(OpcionesCarta, "n", n);
        e.PosicionConCodigo(OpcionesCarta, "p", p);
        fig.Posiciones.push_back({p.Longitud, p.Distancia, n.Longitud, n.Distancia});
    }
    fig.Clave = "Neptuno: pista casi circular; Plut\xF3n: pista exc\xE9ntrica, con sus a\xF1os en rojo";
    return fig;
}

// Each year's dots on the wheel.
void ProyectarAnos(const FiguraPN& fig, DisposicionPN& r) {
    r.Anos.clear();
    for (int i = 0; i <= 250; ++i) {
        const FiguraPN::PosicionAno& q = fig.Posiciones[i];
        const double rp = r.Rr * q.DistanciaP / kRadioBordeKm;
        r.Anos.push_back({i + fig.Inicio, Polar(r.Cx, r.Cy, q.LongitudP + 180, rp),
                          Polar(r.Cx, r.Cy, q.LongitudN + 180, r.Rr * q.DistanciaN / kRadioBordeKm), rp,
                          q.LongitudP, static_cast<TColor>(ColorHsb(0.84 * i + 180, 1, 1)),
                          static_cast<TColor>(ColorHsb(i + 160.0, 1, 1))});
    }
}

// The wheel under the heading, and the key's letter height.
DisposicionPN SituarRueda(Lienzo& l, const std::string& clave, int x, int y, int an, int al, int th) {
    DisposicionPN r;
    // The three heading lines stand over the plot, clear of its rim and spokes.
    r.Cabecera = std::min(al / 4, 2 + 3 * th + 2);
    r.Cx = x + an / 2;
    r.Cy = y + r.Cabecera + (al - r.Cabecera) / 2;
    r.Rr = std::min(an, al - r.Cabecera) / 2;
    // Which track is which: the key in the heading's size, or smaller where it would pass the box.
    for (int h = th; h > kAlturaLetraLegible && l.TextWidth(clave) > an - 4; --h) {
        l.Font.FijarHeight(-(h - 1));
        r.AltoClave = h - 1;
    }
    return r;
}

// The degree numbers, half way in along their spokes.
void OcuparGrados(Lienzo& l, const DisposicionPN& r, OcupadosPN& ocupados) {
    for (int a = 0; a < 360; a += 10)
        ocupados.Cajas.push_back(CajaCentrada(l, RadioGrado(r, a).second, CortarTexto(std::to_string(a), 6)));
}

void ColocarRotulosAnos(Lienzo& l, DisposicionPN& r, OcupadosPN& ocupados) {
    FuenteAnosPN(l);
    for (std::size_t i = 0; i < r.Anos.size(); i += 5) {
        const AnoPN& a = r.Anos[i];
        const std::string t = CortarTexto(std::to_string(a.Y), 6);
        int k = -1;
        for (int j = 0; j < 5 && k < 0; ++j) {
            const TRect caja = CajaCentrada(l, Polar(r.Cx, r.Cy, a.Longitud + 180, kDistancias[j] * a.Radio), t);
            if (!ocupados.Libre(caja)) continue;
            ocupados.Cajas.push_back(caja);
            k = j;
        }
        r.Rotulos.push_back(k);
    }
}

void ColocarGlifosPistas(Lienzo& l, DisposicionPN& r, OcupadosPN& ocupados) {
    FuenteGlifosPN(l);
    for (const AnoPN& a : r.Anos)
        for (const auto& [q, codigo] : {std::pair{a.Pluton, "p"}, std::pair{a.Neptuno, "n"}}) {
            int w = 0, h = 0;
            MedirGlifos(codigo, w, h, l);
            const TRect caja{q.x - w, q.y - h, q.x + w, q.y + h};
            const bool puesto = ocupados.Libre(caja);
            if (puesto) ocupados.Cajas.push_back(caja);
            r.Glifos.push_back(puesto);
            FuenteGlifosPN(l);
        }
}

DisposicionPN DisponerPN(const FiguraPN& fig, Lienzo& l, int x, int y, int an, int al) {
    FuenteCabeceraPN(l);
    const int th = l.TextHeight("M");
    DisposicionPN r = SituarRueda(l, fig.Clave, x, y, an, al, th);
    FuenteCabeceraPN(l);
    OcupadosPN ocupados{x, y, an, al, {}};
    ocupados.Cajas.push_back({x, y, x + an, y + 2 + 3 * th});
    OcuparGrados(l, r, ocupados);
    ProyectarAnos(fig, r);
    ColocarRotulosAnos(l, r, ocupados);
    ColocarGlifosPistas(l, r, ocupados);
    return r;
}

// The page laid out in its own box; on a larger page the wheel, the
// key's height, the year labels and the glyphs kept are those of the
// 1000-pixel page, grown,
// whose letters its own hinted ones do not follow in step: measured
// here, other labels found room and other glyphs were left out.
DisposicionPN DisponerEnPaginaPN(const FiguraPN& fig, Lienzo& l, int x0, int y0, int ancho, int alto) {
    DisposicionPN D = DisponerPN(fig, l, x0, y0, ancho, alto);
    if (const double f = EscalaSobrePaginaDeMil(); f > 1) {
        // The box the 1000-pixel page's grid gives the wheel.
        int xMil = 0, yMil = 0, anchoMil = 0, altoMil = 0;
        CajaEnPaginaDeMil(x0, y0, ancho, alto, xMil, yMil, anchoMil, altoMil);
        DisposicionPN mil;
        {
            ComoPaginaDeMil comoMil;
            mil = DisponerPN(fig, l, xMil, yMil, anchoMil, altoMil);
        }
        // The wheel where the 1000-pixel page has it, grown: the page's grid
        // rounds a larger page's box apart from the scale.
        auto crecido = [f](int v) { return static_cast<int>(std::lround(v * f)); };
        D.Cx = crecido(mil.Cx);
        D.Cy = crecido(mil.Cy);
        D.Rr = crecido(mil.Rr);
        ProyectarAnos(fig, D);
        D.AltoClave = mil.AltoClave > 0 ? std::max(1, static_cast<int>(std::lround(mil.AltoClave * f))) : 0;
        D.Rotulos = mil.Rotulos;
        D.Glifos = mil.Glifos;
    }
    return D;
}

// The rim and the three heading lines: what is drawn, the scale, and the key.
void DibujarBordeYCabeceraPN(Lienzo& l, const FiguraPN& fig, const DisposicionPN& D, int x0, int y0, TColor azul) {
    FuenteCabeceraPN(l);
    l.Font.Color = azul;
    const int cx = D.Cx, cy = D.Cy, Rr = D.Rr;
    l.Pen.Color = azul;
    l.Pen.Ancho = 1;
    l.Brush.Estilo = EstiloBrocha::Clara;
    l.Ellipse(cx - Rr + 1, cy - Rr + 1, cx + Rr - 1, cy + Rr - 1);
    l.Brush.Estilo = EstiloBrocha::Solida;
    const int inicio = fig.Inicio;
    l.TextOut(x0 + 2, y0 + 2, "Neptuno y Plut\xF3n, " + std::to_string(inicio) + "-" + std::to_string(inicio + 250) +
                                  ": longitud y distancia a la Tierra");
    const int t = l.TextHeight("M");
    l.TextOut(x0 + 2, y0 + 2 + t, "borde: 8400 millones de km");
    {
        const TFuente guardada = l.Font;
        if (D.AltoClave > 0) l.Font.FijarHeight(-D.AltoClave);
        l.TextOut(x0 + 2, y0 + 2 + 2 * t, fig.Clave);
        l.Font = guardada;
    }
}

// The boxes of the year labels written, each grown by a quarter of its
// letters' height: the gap the spokes leave round them.
std::vector<TRect> CajasAnosPN(Lienzo& l, const DisposicionPN& D) {
    FuenteAnosPN(l);
    std::vector<TRect> cajas;
    for (std::size_t i = 0, k = 0; i < D.Anos.size() && k < D.Rotulos.size(); i += 5, ++k) {
        if (D.Rotulos[k] < 0) continue;
        const AnoPN& a = D.Anos[i];
        const std::string t = CortarTexto(std::to_string(a.Y), 6);
        TRect c = CajaCentrada(l, Polar(D.Cx, D.Cy, a.Longitud + 180, kDistancias[D.Rotulos[k]] * a.Radio), t);
        const int hueco = std::max(1, (c.Bottom - c.Top + 3) / 4);
        cajas.push_back({c.Left - hueco, c.Top - hueco, c.Right + hueco, c.Bottom + hueco});
    }
    return cajas;
}

// The line from a to b, left out where it passes through a box: the parts of
// it outside every box, each as its ends.
std::vector<std::pair<TPunto, TPunto>> TramosFuera(TPunto a, TPunto b, const std::vector<TRect>& cajas) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    std::vector<std::pair<double, double>> dentro;
    for (const TRect& c : cajas) {
        double t0 = 0, t1 = 1;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {double(a.x - c.Left), double(c.Right - a.x), double(a.y - c.Top), double(c.Bottom - a.y)};
        bool corta = true;
        for (int k = 0; k < 4 && corta; ++k) {
            if (p[k] == 0) {
                corta = q[k] >= 0;
                continue;
            }
            const double t = q[k] / p[k];
            if (p[k] < 0) t0 = std::max(t0, t);
            else t1 = std::min(t1, t);
            corta = t0 <= t1;
        }
        if (corta) dentro.push_back({t0, t1});
    }
    std::sort(dentro.begin(), dentro.end());
    std::vector<std::pair<TPunto, TPunto>> tramos;
    const double largo = std::hypot(dx, dy);
    auto punto = [&](double t) { return TPunto{a.x + R(dx * t), a.y + R(dy * t)}; };
    double desde = 0;
    auto tramo = [&](double hasta) {
        if ((hasta - desde) * largo >= 1) tramos.push_back({punto(desde), punto(hasta)});
    };
    for (const auto& [t0, t1] : dentro) {
        if (t0 > desde) tramo(t0);
        desde = std::max(desde, t1);
    }
    if (desde < 1) tramo(1);
    return tramos;
}

void DibujarGraduacionPN(Lienzo& l, const DisposicionPN& D, TColor azul, const std::vector<TRect>& anos) {
    for (int a = 0; a < 360; a += 5) {
        l.Pen.Color = azul;
        l.Brush.Color = ColorDeFondo(RGB(255, 255, 255));
        const auto [P, M] = RadioGrado(D, a);
        // Broken round the year labels, so that none reads struck through.
        for (const auto& [A, B] : TramosFuera(P, M, anos)) Linea(l, A, B);
        if (a % 10 == 0) TextoCentrado(l, M, CortarTexto(std::to_string(a), 6));
    }
}

void DibujarPuntosAnos(Lienzo& l, const DisposicionPN& D) {
    const int punto = std::max(1, DecimasMmAPixeles(4));
    l.Pen.Ancho = 1;
    l.Brush.Estilo = EstiloBrocha::Solida;
    for (const AnoPN& a : D.Anos)
        for (const auto& [q, c] : {std::pair{a.Pluton, a.ColorP}, std::pair{a.Neptuno, a.ColorN}}) {
            l.Pen.Color = ColorDeDispositivo(c);
            l.Brush.Color = ColorDeDispositivo(c);
            l.Ellipse(q.x - punto, q.y - punto, q.x + punto + 1, q.y + punto + 1);
        }
}

void EscribirRotulosAnos(Lienzo& l, const DisposicionPN& D, TColor rojo) {
    FuenteAnosPN(l);
    l.Pen.Color = rojo;
    l.Font.Color = rojo;
    for (std::size_t i = 0, k = 0; i < D.Anos.size() && k < D.Rotulos.size(); i += 5, ++k) {
        if (D.Rotulos[k] < 0) continue;
        const AnoPN& a = D.Anos[i];
        const TPunto Q = Polar(D.Cx, D.Cy, a.Longitud + 180, kDistancias[D.Rotulos[k]] * a.Radio);
        Linea(l, a.Pluton, Q);
        // On white, so that no spoke runs through the year.
        l.Fondo = ModoFondo::Opaco;
        l.Brush.Estilo = EstiloBrocha::Solida;
        l.Brush.Color = ColorDeFondo(RGB(255, 255, 255));
        TextoCentrado(l, Q, CortarTexto(std::to_string(a.Y), 6));
        l.Fondo = ModoFondo::Transparente;
    }
}

void DibujarGlifosPistas(Lienzo& l, const DisposicionPN& D) {
    FuenteGlifosPN(l);
    std::size_t g = 0;
    for (const AnoPN& a : D.Anos)
        for (const auto& [q, codigo, c] : {std::tuple{a.Pluton, "p", a.ColorP}, std::tuple{a.Neptuno, "n", a.ColorN}}) {
            if (g >= D.Glifos.size() || !D.Glifos[g++]) continue;
            int sx = 0, sy = 0;
            DibujarGlifos(codigo, q.x, q.y, kPi / 2, static_cast<long long>(c), sx, sy, l);
            FuenteGlifosPN(l);
        }
}

}  // namespace

void DibujarPlutonNeptuno(const std::string& /*texto*/, int x0, int y0, TDispositivo& d, int alto, int ancho) {
    if (!d.Lienzo || ancho <= 0 || alto <= 0) return;
    ConservarDispositivo vigente(d);
    Lienzo& l = *d.Lienzo;
    const TColor azul = ColorDeDispositivo(RGB(0, 0, 255));
    const TColor rojo = ColorDeDispositivo(RGB(255, 0, 0));
    l.Fondo = ModoFondo::Transparente;
    l.Pen.Estilo = EstiloPluma::Solida;
    l.Font.Nombre = "Arial";
    l.Font.Negrita = false;
    l.Font.Escapamiento = 0;
    const FiguraPN fig = CalcularFiguraPN();
    const TFuente letraInicial = l.Font;
    const DisposicionPN D = DisponerEnPaginaPN(fig, l, x0, y0, ancho, alto);
    const std::vector<TRect> anos = CajasAnosPN(l, D);
    l.Font = letraInicial;
    DibujarBordeYCabeceraPN(l, fig, D, x0, y0, azul);
    DibujarGraduacionPN(l, D, azul, anos);
    DibujarPuntosAnos(l, D);
    EscribirRotulosAnos(l, D, rojo);
    DibujarGlifosPistas(l, D);
}

#include "sky/mapaestelar.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "astronomy/carta.h"
#include "astronomy/esfera.h"
#include "astronomy/mansiones.h"
#include "astronomy/solluna.h"
#include "chartdrawing/anillospuntos.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/ornamentos.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/letrapagina.h"
#include "foundations/mapaglifos.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/lienzo_medidor.h"
#include "sky/letralegible.h"

namespace {

constexpr double kGrado = std::numbers::pi / 180.0;
constexpr TColor kBlanco = 0xFFFFFF;
constexpr TColor kNegro = 0;
// The offset of the star model's epoch that P is measured from.
constexpr double kAyanamsaModelo = 23.8767;
// The default "SBN" when the page gives one with no finite scale.
constexpr double kSemidiametroDefecto = -5.0;

bool Contiene(const std::string& texto, const char* parte) { return texto.find(parte) != std::string::npos; }

// The shared obliquity, put back however the map ends.
class GuardaOblicuidad {
public:
    GuardaOblicuidad() : valor_(OblicuidadVigente) {}
    ~GuardaOblicuidad() { OblicuidadVigente = valor_; }
    GuardaOblicuidad(const GuardaOblicuidad&) = delete;
    GuardaOblicuidad& operator=(const GuardaOblicuidad&) = delete;

private:
    double valor_;
};

int ACoordenada(double v) { return static_cast<int>(Round(std::clamp(v, -1e9, 1e9))); }

// ---- The constellation-mansion table --------------------------------------------------

TTablaMansionesConstelacion ConstruirTabla() {
    struct Fila {
        const char* codigo;
        int mansion;
        std::initializer_list<int> estrellas;
    };
    static const Fila filas[] = {
        {"TAU", 1, {1, 3, 4, 5, 8}},  {"ORI", 2, {11, 21}},       {"GEM", 3, {3, 5, 7, 14}},
        {"GEM", 4, {1, 2}},           {"CNC", 5, {5}},            {"CNC", 6, {}},
        {"LEO", 6, {5}},              {"LEO", 7, {3, 7}},         {"LEO", 8, {4, 8}},
        {"LEO", 9, {2}},              {"VIR", 10, {3, 4, 5, 7}},  {"VIR", 11, {1}},
        {"VIR", 12, {10, 12, 18}},    {"LIB", 13, {1, 18}},       {"SCO", 14, {2, 4}},
        {"SCO", 15, {1, 18, 19}},     {"SCO", 16, {11, 20}},      {"SGR", 17, {3, 4, 5, 11}},
        {"SGR", 18, {6, 18, 19, 21}}, {"CAP", 19, {1, 2, 16}},    {"AQR", 20, {5, 12}},
        {"AQR", 21, {2, 14}},         {"CAP", 21, {11}},          {"AQR", 22, {3, 6, 7}},
        {"PSC", 23, {3, 8, 9, 10, 11}}, {"PSC", 24, {5}},         {"PSC", 25, {7}},
        {"ARI", 26, {1, 2, 3}},       {"ARI", 27, {4, 5, 6}},     {"TAU", 28, {7}},
    };
    TTablaMansionesConstelacion t;
    t.Codigos = " ";
    for (const Fila& f : filas) {
        TEntradaMansionConstelacion e;
        e.Codigo = f.codigo;
        e.Mansion = f.mansion;
        for (int n : f.estrellas) e.Estrellas[static_cast<std::size_t>(n)] = true;
        t.Entradas.push_back(e);
        if (!Contiene(t.Codigos, (" " + e.Codigo + " ").c_str())) t.Codigos += e.Codigo + " ";
    }
    return t;
}

// ---- One map ----------------------------------------------------------------------------------

class Mapa {
public:
    Mapa(TDispositivo& d, TEfemerides& carta, const TProyeccionEstelar& p, double ayanamsa, double limiteLatitud)
        : d_(d), l_(*d.Lienzo), carta_(carta), p_(p), ayanamsa_(ayanamsa), limiteLatitud_(limiteLatitud) {
        con_ = SeleccionEstrellas;
        ppi_ = d.PuntosPulgadaX;
        lista_ = "ARI TAU GEM CNC LEO VIR LIB SCO SGR CAP AQR PSC ";
        const std::string base = lista_;
        if (Contiene(con_, "/zm")) lista_ = base + "ORI HYA CRT CRV AQL PEG AND EQU ";
        if (Contiene(con_, "/zmb")) lista_ = base + "ORI ";
        if (Contiene(con_, "/zmm")) lista_ = base + "ORI " + "PEG AND ";
    }

    void PrepararMansiones();
    void Banda();
    void Rejilla(double latitudLugar, double tiempoSidereo);
    void Estrella(const TEstrellaYale& e);
    void Planetas();
    void Clave();
    void Rotulos(const std::vector<TRect>& r) { rotulos_ = r; }

private:
    bool EnPagina(const TPuntoEstelar& q) const {
        return q.Finito && q.X >= 0 && q.X <= d_.Ancho && q.Y >= 0 && q.Y <= d_.Alto;
    }
    TPuntoEstelar PuntoRejilla(double ascension, double declinacion) const;
    void Trazo(const std::vector<TPuntoEstelar>& puntos);
    void ColoresDeMansion(const TEstrellaYale& e, TColor& relleno, TColor& borde) const;
    long long Estorbo(const TRect& caja, const std::vector<TRect>& glifos) const;
    int RadioLibre(const TPuntoEstelar& q, int radio) const;

    TDispositivo& d_;
    Lienzo& l_;
    TEfemerides& carta_;
    TProyeccionEstelar p_;
    double ayanamsa_;
    double limiteLatitud_;
    std::string con_;
    std::string lista_;
    double ppi_ = 96;
    // Lunar-mansion colours ("/zm"): the mansion table and the colours by whole degree.
    bool mansiones_ = false;
    std::unique_ptr<TCatalogoMansiones> catalogo_;
    std::array<TColor, 361> bordeGrado_{};
    std::array<TColor, 361> rellenoGrado_{};
    // What the planets' glyphs keep clear of: the star discs and the grid's strokes drawn.
    std::vector<TRect> discos_;
    std::vector<std::pair<TPunto, TPunto>> trazos_;
    std::vector<TRect> rotulos_;  // the wheel's labels in the ring
    bool apartados_ = false;  // a glyph was moved off its place and joined to it by a leader
    int omitidas_ = 0;        // stars left out for a label of the rings they would hide
};

void Mapa::PrepararMansiones() {
    if (!Contiene(con_, "/zm")) return;
    mansiones_ = true;
    auto bufer = std::make_unique<TBuferConjunto>();
    GenerarPuntosGenericos(*bufer, Contiene(con_, "/zmb") ? 'b' : 'c', ayanamsa_);
    const int n = std::clamp(bufer->Cuenta, 0, MaxPuntosConjunto);
    for (int i = 0; i <= n; ++i) bufer->Puntos[static_cast<std::size_t>(i)].Nombre =
        MayusculasSinAcentos(bufer->Puntos[static_cast<std::size_t>(i)].Nombre);
    catalogo_ = std::make_unique<TCatalogoMansiones>();
    NombresDeMansiones(n, bufer->Puntos.data(), *catalogo_);
    CargarMansiones(*catalogo_);

    bordeGrado_.fill(kNegro);
    rellenoGrado_.fill(kBlanco);
    if (!Contiene(con_, "/zmb") || n < 1) return;
    const TColor impar = ColorHsb(60, 0.4, 1), par = ColorHsb(180, 0.2, 1);
    for (int j = 1; j <= n; ++j) {
        // Entry n repeats the first point, closing the circle.
        long long a = Round(NormalizarGrados(bufer->Puntos[static_cast<std::size_t>(j - 1)].Longitud));
        long long b = Round(NormalizarGrados(bufer->Puntos[static_cast<std::size_t>(j)].Longitud));
        if (b < a) b += 360;
        for (long long g = a; g <= b; ++g) {
            const auto k = static_cast<std::size_t>(g > 360 ? g - 360 : g);
            rellenoGrado_[k] = j % 2 == 1 ? impar : par;
            bordeGrado_[k] = kNegro;
        }
    }
}

void Mapa::ColoresDeMansion(const TEstrellaYale& e, TColor& relleno, TColor& borde) const {
    TEstrellaFija f;
    f.Nombre = e.Nombre;
    f.Designacion = e.Designacion;
    f.Constelacion = e.Constelacion;
    int indice = 0;
    bool corchetes = false;
    double tono = 0, saturacion = 0, brillo = 0;
    if (catalogo_ && BuscarEstrella(f, *catalogo_, indice, corchetes, tono, saturacion, brillo)) {
        borde = kNegro;
        relleno = ColorHsb(tono, saturacion, brillo);
        return;
    }
    const auto g = static_cast<std::size_t>(std::clamp<long long>(Round(NormalizarGrados(e.Longitud - p_.Precesion)), 0, 360));
    borde = bordeGrado_[g];
    relleno = rellenoGrado_[g];
}

void Mapa::Banda() {
    const TPuntoEstelar a = ProyectarEstelar(p_, 0, -6), b = ProyectarEstelar(p_, 0, 6);
    if (!a.Finito || !b.Finito) return;
    const int cx = ACoordenada(p_.CentroX), cy = ACoordenada(p_.CentroY);
    // The band shares the zodiac ring with the signs and their degrees: its two edges are drawn, not a
    // filled ring that would hide them.
    const TBrocha brocha = l_.Brush;
    const TPluma pluma = l_.Pen;
    l_.Brush.Estilo = EstiloBrocha::Clara;
    l_.Pen.Estilo = EstiloPluma::Solida;
    l_.Pen.Ancho = 1;
    l_.Pen.Color = ColorDeDispositivo(DispositivoEnColor() ? ColorDeEstiloFondo("z", false) : 0);
    for (const double r : {a.Radio, b.Radio}) {
        const int ri = static_cast<int>(Round(r));
        // An edge projected past the zodiac ring would run through the planets' glyphs and labels
        // beside it: the band is drawn where its stars are, within the ring.
        if (ri < p_.RadioInterior || ri > p_.RadioExterior) continue;
        l_.Ellipse(cx - ri, cy - ri, cx + ri + 1, cy + ri + 1);
    }
    l_.Brush = brocha;
    l_.Pen = pluma;
}

// A grid point fixed to the sky of the day: through the ecliptic, moved by
// P and back, then projected (which takes P off again).
TPuntoEstelar Mapa::PuntoRejilla(double ascension, double declinacion) const {
    double lambda = 0, beta = 0, a = 0, dd = 0;
    EcuatorialesAEclipticas(lambda, beta, ascension, declinacion);
    EclipticasAEcuatoriales(a, dd, lambda + p_.Precesion, beta);
    return ProyectarEstelar(p_, a, dd);
}

// Joins consecutive points that are both visible and on the page and no
// further apart than 60 pixels (longer jumps cross the far side).
void Mapa::Trazo(const std::vector<TPuntoEstelar>& puntos) {
    for (std::size_t i = 1; i < puntos.size(); ++i) {
        const TPuntoEstelar& a = puntos[i - 1];
        const TPuntoEstelar& b = puntos[i];
        if (!a.Visible || !b.Visible || !EnPagina(a) || !EnPagina(b)) continue;
        if (std::abs(b.X - a.X) + std::abs(b.Y - a.Y) > 60) continue;
        l_.MoveTo(a.X, a.Y);
        l_.LineTo(b.X, b.Y);
        trazos_.push_back({{a.X, a.Y}, {b.X, b.Y}});
    }
}

void Mapa::Rejilla(double latitudLugar, double tiempoSidereo) {
    const TPluma pluma = l_.Pen;
    l_.Pen.Estilo = EstiloPluma::Solida;
    l_.Pen.Ancho = DecimasMmAPixeles(2);
    l_.Pen.Color = ColorDeDispositivo(ColorHsb(0, 1, 1));
    const int n = static_cast<int>(std::max(1LL, Round(std::fabs(CicloProfecciones))));
    std::vector<TPuntoEstelar> puntos;
    if (Contiene(con_, "/e")) {
        for (int c = 0; c < n; ++c) {
            puntos.clear();
            for (int k = 0; k <= 360; ++k) puntos.push_back(PuntoRejilla(c * 360.0 / n, -90.0 + 0.5 * k));
            Trazo(puntos);
        }
        puntos.clear();
        for (int k = 0; k <= 720; ++k) puntos.push_back(PuntoRejilla(0.5 * k, 0.0));
        Trazo(puntos);
    } else {
        const double cd = std::cos(latitudLugar * kGrado), sd = std::sin(latitudLugar * kGrado);
        for (int c = 0; c < n; ++c) {
            const double alfa = (tiempoSidereo + c * 360.0 / n) * kGrado;
            const double v[3] = {cd * std::cos(alfa), cd * std::sin(alfa), sd};
            // pole x v normalised; written directly so that a place at a pole
            // (where the product vanishes) still has its limit.
            const double e[3] = {-std::sin(alfa), std::cos(alfa), 0.0};
            const double f[3] = {v[1] * e[2] - v[2] * e[1], v[2] * e[0] - v[0] * e[2], v[0] * e[1] - v[1] * e[0]};
            puntos.clear();
            for (int k = 0; k <= 360; ++k) {
                const double t = (-90.0 + 0.5 * k) * kGrado;
                double x = std::cos(t) * e[0] + std::sin(t) * f[0];
                double y = std::cos(t) * e[1] + std::sin(t) * f[1];
                double z = std::cos(t) * e[2] + std::sin(t) * f[2];
                const double ra = NormalizarGrados(std::atan2(y, x) / kGrado);
                const double dec = std::asin(std::clamp(z, -1.0, 1.0)) / kGrado;
                puntos.push_back(PuntoRejilla(ra, dec));
            }
            Trazo(puntos);
        }
    }
    l_.Pen = pluma;
}

void Mapa::Estrella(const TEstrellaYale& e) {
    const TPuntoEstelar q = ProyectarEstelar(p_, e.AscensionRecta, e.Declinacion);
    const double sdi = TamanoZodiaco;
    const double brillo = std::fabs(e.Latitud) < limiteLatitud_ ? 8.0 : 7.0;
    const int h = static_cast<int>(std::max(0LL, Round((brillo - e.Magnitud) * sdi * ppi_ / 300.0)));
    if (!q.Visible || !EnPagina(q)) return;

    const TColor base = ColorHsb(240, 1, 0.25);
    // The star's discs, drawn together at the end.
    struct Disco {
        int Radio;
        TColor Relleno, Borde;
    };
    std::vector<Disco> discos;
    auto disco = [&](int radio, TColor relleno, TColor borde) { discos.push_back({radio, relleno, borde}); };
    disco(h, base, base);

    if (Contiene(con_, "/z")) {
        const std::string codigo = MayusculasSinAcentos(e.Constelacion);
        int k = 0;
        if (!codigo.empty()) {
            const std::size_t pos = lista_.find(codigo + " ");
            if (pos != std::string::npos && pos % 4 == 0) k = static_cast<int>(pos / 4) + 1;
            if (con_.find(e.Constelacion) != std::string::npos) k = 13;
        }
        if (k > 0) {
            const bool b = Contiene(con_, "/b");
            const double s = b ? 0.5 : 1.0;
            TColor relleno = ColorHsb(k % 2 == 1 ? (k - 1) * 30.0 : (k - 1) * 30.0 + 180.0, s, 1);
            TColor borde = (k == 3 || b) ? kNegro : relleno;
            double o;
            if (const std::size_t ps = con_.find("/s"); ps != std::string::npos)
                o = NumeroTrasClave(con_, static_cast<int>(ps) + 3, 1.0);
            else
                o = Contiene(con_, "/3") ? 3.0 : 2.0;
            const int g = static_cast<int>(std::max(0LL, Round(sdi * o * (7.0 - e.Magnitud) * ppi_ / 300.0)));
            if (mansiones_) ColoresDeMansion(e, relleno, borde);
            disco(g, relleno, borde);
        }
    } else {
        const int m = MansionDeEstrella(e);
        if (m > 0) {
            TColor c = m % 3 == 0 ? ColorHsb(210, 1, 1) : m % 3 == 1 ? ColorHsb(0, 1, 1) : ColorHsb(120, 1, 1);
            if (m == 28) c = ColorHsb(300, 1, 1);
            disco(static_cast<int>(Round(sdi * 11.0 * ppi_ / 300.0)), c, c);
        }
    }
    // A star whose disc would cover a label of the wheel's rings (a mansion's
    // number) is left out whole: a disc drawn smaller would tell a fainter star.
    int mayor = 0;  // the largest disc drawn for the star
    for (const Disco& d : discos) mayor = std::max(mayor, d.Radio);
    if (RadioLibre(q, mayor) < mayor) {
        ++omitidas_;
        return;
    }
    for (const Disco& d : discos) DibujarElipseLlena(l_, q.X, q.Y, d.Radio, d.Radio, d.Relleno, d.Borde, 1);
    discos_.push_back({q.X - mayor, q.Y - mayor, q.X + mayor + 1, q.Y + mayor + 1});
    l_.Brush.Color = kBlanco;
}

// The largest radius up to `radio` whose disc at q stays off the middle of
// every label of the wheel's rings (the mansions' numbers among them), the
// box of its letters less a quarter of it each way: a disc drawn there hides
// the label.
int Mapa::RadioLibre(const TPuntoEstelar& q, int radio) const {
    for (const TRect& r : rotulos_) {
        const int mx = (r.Right - r.Left) / 4, my = (r.Bottom - r.Top) / 4;
        const double dx = std::max({double(r.Left + mx - q.X), 0.0, double(q.X - (r.Right - mx))});
        const double dy = std::max({double(r.Top + my - q.Y), 0.0, double(q.Y - (r.Bottom - my))});
        radio = std::min(radio, static_cast<int>(std::floor(std::hypot(dx, dy))) - 1);
    }
    return radio;
}

long long Solape(const TRect& a, const TRect& b) {
    const long long w = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const long long h = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
    return w > 0 && h > 0 ? w * h : 0;
}

// Whether the segment a-b passes through the box (clipped against its four sides).
bool CortaCaja(TPunto a, TPunto b, const TRect& c) {
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(a.x - c.Left), double(c.Right - a.x), double(a.y - c.Top), double(c.Bottom - a.y)};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// How much a glyph's box would hide: star discs, grid strokes, and the wheel's labels and glyphs
// already placed (these weigh most: one glyph over another reads as neither).
long long Mapa::Estorbo(const TRect& caja, const std::vector<TRect>& glifos) const {
    long long e = 0;
    for (const TRect& d : discos_) e += Solape(d, caja);
    for (const TRect& r : rotulos_) e += 100 * Solape(r, caja);
    for (const auto& [a, b] : trazos_)
        if (CortaCaja(a, b, caja)) e += 50;
    for (const TRect& g : glifos) e += 100 * Solape(g, caja);
    return e;
}

// The planets: a white disc at each true place; with "P" their grey glyphs, drawn last on white so
// no star, grid stroke or line of the wheel beneath runs through them. A glyph stands on its place
// when that hides nothing of the map or the wheel's sign glyphs; otherwise it moves, within the
// ring, to the nearest free place and a short grey leader joins it to its disc.
void Mapa::Planetas() {
    if (!Contiene(Fondos, "P") && !Contiene(Fondos, "p")) return;
    const bool glifos = Contiene(Fondos, "P");
    TOpcionesCarta opciones = OpcionesCarta;
    opciones.Modo = ModoEcliptica;  // longitude and latitude, whatever the page projects
    const TFuente fuente = l_.Font;
    const ModoFondo fondo = l_.Fondo;
    const TBrocha brocha = l_.Brush;
    const TPluma pluma = l_.Pen;
    struct Planeta {
        std::string glifo;
        TPuntoEstelar q;
    };
    std::vector<Planeta> planetas;
    for (char letra : std::string("pnusjmevhl")) {
        if (DominiosArmonicos.find(letra) == std::string::npos) continue;
        TPosicion pos;
        if (!carta_.PosicionConCodigo(opciones, std::string(1, letra), pos)) continue;
        double a = 0, dd = 0;
        EclipticasAEcuatoriales(a, dd, pos.Longitud + p_.Precesion, pos.Latitud);
        const TPuntoEstelar q = ProyectarEstelar(p_, a, dd);
        if (!q.Finito) continue;
        const int r = DecimasMmAPixeles(9);
        DibujarElipseLlena(l_, q.X, q.Y, r, r, kBlanco, kBlanco, 1);
        planetas.push_back({GlifoDeSimbolo(std::string(1, letra)), q});
    }
    if (glifos) {
        l_.Font.Nombre = FuenteSimbolosActual();
        l_.Font.Negrita = true;
        l_.Font.FijarSize(static_cast<int>(EscalarAPixeles(EscalaPlanetas * 16.0)));
        l_.Font.Color = ColorDeDispositivo(ColorHsb(0, 0, 0.4));
        // The planets' own discs are kept clear too: a glyph must not hide another planet's place.
        const int rp = DecimasMmAPixeles(9);
        std::vector<TRect> puestos;
        for (const Planeta& p : planetas) puestos.push_back({p.q.X - rp, p.q.Y - rp, p.q.X + rp + 1, p.q.Y + rp + 1});
        for (std::size_t i = 0; i < planetas.size(); ++i) {
            const Planeta& p = planetas[i];
            const int w = l_.TextWidth(p.glifo), h = l_.TextHeight(p.glifo);
            // Steps along the ring (the tangent at the planet's place) and across it, nearest first.
            const double rx = p.q.X - p_.CentroX, ry = p.q.Y - p_.CentroY;
            const double n = std::max(1e-9, std::hypot(rx, ry));
            const double tx = -ry / n, ty = rx / n;
            const double paso = std::max(w, h) * 0.75 + 2;
            struct Candidato {
                double t, r;
            };
            std::vector<Candidato> candidatos;
            for (int k = -8; k <= 8; ++k)
                for (int j = -4; j <= 4; ++j) candidatos.push_back({k / 2.0, j / 4.0});
            std::stable_sort(candidatos.begin(), candidatos.end(), [](const Candidato& a, const Candidato& b) {
                return a.t * a.t + a.r * a.r < b.t * b.t + b.r * b.r;
            });
            // Its own disc is where it may stand.
            std::vector<TRect> otros = puestos;
            otros.erase(otros.begin() + static_cast<std::ptrdiff_t>(i));
            TRect mejor{};
            long long menor = -1;
            for (const Candidato& c : candidatos) {
                const int x = ACoordenada(p.q.X + paso * (c.t * tx + c.r * rx / n));
                const int y = ACoordenada(p.q.Y + paso * (c.t * ty + c.r * ry / n));
                const TRect caja{x - w / 2, y - h / 2, x - w / 2 + w, y - h / 2 + h};
                long long e = Estorbo(caja, otros);
                // A leader through a star would read as joining the glyph to it.
                const TPunto b = BordeHacia(caja, p.q.X, p.q.Y);
                for (const TRect& d : discos_)
                    if (CortaCaja({p.q.X, p.q.Y}, b, d)) e += 30;
                // Out of the ring lie the wheel's own labels: the whole box stays in it.
                for (const auto& [ex, ey] : {std::pair{caja.Left, caja.Top}, std::pair{caja.Right, caja.Top},
                                             std::pair{caja.Left, caja.Bottom}, std::pair{caja.Right, caja.Bottom}}) {
                    const double rc = std::hypot(ex - p_.CentroX, ey - p_.CentroY);
                    if (rc < p_.RadioInterior || rc > p_.RadioExterior) e += 10000;
                }
                if (menor < 0 || e < menor) {
                    menor = e;
                    mejor = caja;
                }
                if (e == 0) break;
            }
            puestos.push_back(mejor);
        }
        puestos.erase(puestos.begin(), puestos.begin() + static_cast<std::ptrdiff_t>(planetas.size()));
        // The leaders first, then every glyph on its white box: no leader crosses a glyph.
        l_.Pen.Estilo = EstiloPluma::Solida;
        l_.Pen.Ancho = 1;
        l_.Pen.Color = l_.Font.Color;
        for (std::size_t i = 0; i < planetas.size(); ++i) {
            const TPuntoEstelar& q = planetas[i].q;
            const TRect& c = puestos[i];
            if (std::abs((c.Left + c.Right) / 2 - q.X) + std::abs((c.Top + c.Bottom) / 2 - q.Y) <= 1) continue;
            const TPunto b = BordeHacia(c, q.X, q.Y);
            l_.MoveTo(q.X, q.Y);
            l_.LineTo(b.x, b.y);
            apartados_ = true;
        }
        l_.Brush.Estilo = EstiloBrocha::Solida;
        l_.Brush.Color = ColorDeFondo(kBlanco);
        l_.Fondo = ModoFondo::Transparente;
        for (std::size_t i = 0; i < planetas.size(); ++i) {
            l_.FillRect(puestos[i]);
            l_.TextOut(puestos[i].Left, puestos[i].Top, planetas[i].glifo);
        }
    }
    l_.Font = fuente;
    l_.Fondo = fondo;
    l_.Brush = brocha;
    l_.Pen = pluma;
}

// The key's lines and where it stands: in the page's lower right corner (the
// wheel's circle leaves it free, and the planet ring keeps its labels clear of
// the largest key, see CajaMayorClaveMapaEstelar). Sets `l`'s font size.
struct GeometriaClave {
    std::vector<std::string> lineas;
    bool constelaciones = false;
    int filas = 0;
    // The line height, the letter M, the key's width and a swatch column's.
    int t = 0, w = 0, ancho = 0, columna = 0;
    int x0 = 0, y = 0, alto = 0;
    TRect Caja() const { return {x0 - w / 2, y - t / 4, x0 + ancho + w / 2, y + alto + t / 4}; }
};

GeometriaClave MedirClave(const TDispositivo& d, Lienzo& l, const std::string& con, bool omitidas, bool apartados) {
    GeometriaClave g;
    l.Font = TFuente{};
    l.Font.Nombre = "Arial";
    const bool mansiones = Contiene(con, "/zm");
    const int n = static_cast<int>(std::max(1LL, Round(std::fabs(CicloProfecciones))));
    g.lineas = {"Mapa estelar del anillo del zodiaco", "discos: estrellas, mayores cuanto m\xE1s brillantes"};
    // The key says so when stars were left out, so that no one reads the map as whole.
    if (omitidas) g.lineas.push_back("(sin las que tapar\xED" "an un r\xF3tulo de los anillos)");
    g.constelaciones = Contiene(con, "/z") && !mansiones;
    if (g.constelaciones) g.lineas.push_back("color: su constelaci\xF3n zodiacal");
    else g.lineas.push_back("color: su mansi\xF3n lunar");
    std::string paso = Recortar(RealATexto(6, 1, 360.0 / n));
    if (paso.size() > 2 && paso.ends_with(".0")) paso.resize(paso.size() - 2);
    g.lineas.push_back(Contiene(con, "/e") ? "rojo: c\xEDrculos horarios cada " + paso + "\xBA y el ecuador"
                                           : "rojo: horizonte este, girado cada " + paso + "\xBA");
    if (Contiene(Fondos, "P")) g.lineas.push_back("glifos grises: los planetas");
    if (apartados) g.lineas.push_back("raya gris: lleva un glifo apartado a su planeta");
    // Under the lines, the twelve constellations' colours in rows of four.
    g.filas = g.constelaciones ? 3 : 0;
    auto medir = [&] {
        g.t = l.TextHeight("M"), g.w = l.TextWidth("M");
        g.columna = g.w + l.TextWidth(" ARI  ");
        g.ancho = 4 * g.columna;
        for (const std::string& x : g.lineas) g.ancho = std::max(g.ancho, l.TextWidth(x));
    };
    // On a larger page the key is measured as on the 1000-pixel page and
    // grown: in the larger page's own letters, rounded a size up, it took
    // more room and stood a line higher than the scaled place.
    if (const double f = EscalaSobrePaginaDeMil(); f > 1) {
        int puntos = 0;
        {
            ComoPaginaDeMil mil;
            puntos = PuntosLegibles(l, static_cast<int>(EscalarAPixeles(7)));
            l.Font.FijarSize(puntos);
            medir();
        }
        auto crecido = [f](int v) { return static_cast<int>(std::lround(v * f)); };
        g.t = crecido(g.t), g.w = crecido(g.w), g.ancho = crecido(g.ancho), g.columna = crecido(g.columna);
        l.Font.FijarSize(std::max(1, crecido(puntos)));
    } else {
        l.Font.FijarSize(PuntosLegibles(l, static_cast<int>(EscalarAPixeles(7))));
        medir();
    }
    g.alto = static_cast<int>(g.lineas.size() + g.filas) * g.t;
    g.x0 = d.Ancho - d.MargenDerecho - 4 * g.w - g.ancho;
    g.y = d.Alto - d.MargenInferior - 2 * g.t - g.alto;
    return g;
}

// What the map draws: the stars and what their size and colour mean, the red
// grid and the grey planet glyphs.
void Mapa::Clave() {
    const TFuente fuente = l_.Font;
    const ModoFondo fondo = l_.Fondo;
    const TBrocha brocha = l_.Brush;
    const GeometriaClave g = MedirClave(d_, l_, con_, omitidas_ > 0, apartados_);
    const auto& lineas = g.lineas;
    const bool constelaciones = g.constelaciones;
    const int t = g.t, w = g.w, columna = g.columna, x0 = g.x0;
    int y = g.y;
    l_.Font.Color = ColorDeDispositivo(kNegro);
    l_.Fondo = ModoFondo::Transparente;
    // On white: the end of a spoke of the wheel may reach the corner.
    l_.Brush.Estilo = EstiloBrocha::Solida;
    l_.Brush.Color = ColorDeFondo(kBlanco);
    l_.FillRect(g.Caja());
    for (const std::string& x : lineas) {
        l_.TextOut(x0, y, x);
        y += t;
    }
    static constexpr const char* codigos[12] = {"ARI", "TAU", "GEM", "CNC", "LEO", "VIR",
                                                "LIB", "SCO", "SGR", "CAP", "AQR", "PSC"};
    const double s = Contiene(con_, "/b") ? 0.5 : 1.0;
    for (int k = 1; k <= (constelaciones ? 12 : 0); ++k) {
        const int x = x0 + ((k - 1) % 4) * columna;
        const int yy = y + ((k - 1) / 4) * t;
        const TColor relleno = ColorHsb(k % 2 == 1 ? (k - 1) * 30.0 : (k - 1) * 30.0 + 180.0, s, 1);
        const TColor borde = (k == 3 || Contiene(con_, "/b")) ? kNegro : relleno;
        // A square swatch: the map's round discs are its stars.
        const int r = std::max(2, t / 3);
        l_.Brush.Estilo = EstiloBrocha::Solida;
        l_.Brush.Color = ColorDeDispositivo(borde);
        l_.FillRect({x + w / 2 - r - 1, yy + t / 2 - r - 1, x + w / 2 + r + 1, yy + t / 2 + r + 1});
        l_.Brush.Color = ColorDeDispositivo(relleno);
        l_.FillRect({x + w / 2 - r, yy + t / 2 - r, x + w / 2 + r, yy + t / 2 + r});
        l_.Fondo = ModoFondo::Transparente;
        l_.Font.Color = ColorDeDispositivo(kNegro);
        l_.TextOut(x + w, yy, std::string(" ") + codigos[k - 1]);
    }
    l_.Font = fuente;
    l_.Fondo = fondo;
    l_.Brush = brocha;
}

}  // namespace

TRect CajaMayorClaveMapaEstelar(const TDispositivo& dispositivo) {
    if (!dispositivo.Lienzo) return {};
    Lienzo& l = *dispositivo.Lienzo;
    const TFuente fuente = l.Font;
    const TRect caja = MedirClave(dispositivo, l, SeleccionEstrellas, true, true).Caja();
    l.Font = fuente;
    return caja;
}

const TTablaMansionesConstelacion& TablaMansionesConstelacion() {
    static const TTablaMansionesConstelacion tabla = ConstruirTabla();
    return tabla;
}

int MansionDeEstrella(const TEstrellaYale& e) {
    const TTablaMansionesConstelacion& t = TablaMansionesConstelacion();
    const std::string codigo = MayusculasSinAcentos(e.Constelacion);
    if (codigo.empty() || t.Codigos.find(" " + codigo + " ") == std::string::npos) return 0;
    const int n = e.NumeroEnConstelacion;
    if (n < 0 || n > 103) return 0;
    for (const TEntradaMansionConstelacion& m : t.Entradas)
        if (m.Codigo == codigo && m.Estrellas[static_cast<std::size_t>(n)]) return m.Mansion;
    return 0;
}

double NumeroTrasClave(const std::string& texto, int posicion, double defecto) {
    if (posicion < 1 || static_cast<std::size_t>(posicion) > texto.size()) return defecto;
    const std::size_t inicio = static_cast<std::size_t>(posicion) - 1;
    const std::size_t fin = texto.find_first_not_of("1234567890.+-e", inicio);
    const std::string numero = texto.substr(inicio, fin == std::string::npos ? std::string::npos : fin - inicio);
    return TextoAReal(numero, defecto);
}

TProyeccionEstelar PrepararProyeccionEstelar(double longitudReferencia, double centroX, double centroY,
                                             double radioInterior, double radioExterior, double ayanamsa) {
    TProyeccionEstelar p;
    p.CentroX = centroX;
    p.CentroY = centroY;
    p.RadioInterior = radioInterior;
    p.RadioExterior = radioExterior;
    p.Zoom = LeerParametroReal("zoom=", 1.0);
    p.NorteArriba = BuscarParametro("FlipNorth");
    bool ok = false;
    if (Recortar(LeerParametroTexto("ascendente=", "", ok)) == "CycleLen" && ok)
        longitudReferencia = CicloProfecciones;
    p.Precesion = kAyanamsaModelo - ayanamsa;
    p.Rotacion = -longitudReferencia * kGrado;
    // The circle of latitude u falls in the middle of the ring. At u = +-90
    // the scale has no finite value: the default is used instead.
    double u = SemidiametroZodiaco * kGrado;
    if (!std::isfinite(u) || std::fabs(std::cos(u)) < 1e-9) u = kSemidiametroDefecto * kGrado;
    const double m = (radioInterior + radioExterior) / 2.0;
    p.Escala = m * (1.0 - std::sin(u)) / (2.0 * std::cos(u));
    p.Ecliptica = OpcionesCarta.Modo == ModoEcliptica;
    return p;
}

TPuntoEstelar ProyectarEstelar(const TProyeccionEstelar& p, double ascension, double declinacion) {
    TPuntoEstelar q;
    EcuatorialesAEclipticas(q.Longitud, q.Latitud, ascension, declinacion);
    q.Longitud -= p.Precesion;
    const double a = p.Ecliptica ? q.Longitud : ascension;
    const double b = p.Ecliptica ? q.Latitud : declinacion;
    double phi = b * kGrado;
    if (p.NorteArriba) phi = -phi;
    // The far pole of the projection lies at infinity: no point there is drawn.
    const double denominador = 1.0 - std::sin(phi);
    if (!(denominador > 1e-12)) {
        q.Radio = HUGE_VAL;
        return q;
    }
    q.Radio = 2.0 * p.Zoom * p.Escala * std::cos(phi) / denominador;
    if (!std::isfinite(q.Radio)) return q;
    q.Finito = true;
    const double theta = a * kGrado + std::numbers::pi + p.Rotacion;
    q.X = ACoordenada(p.CentroX + q.Radio * std::cos(theta));
    q.Y = ACoordenada(p.CentroY - q.Radio * std::sin(theta));
    q.Visible = p.RadioInterior <= q.Radio && q.Radio <= p.RadioExterior;
    return q;
}

void DibujarMapaEstelar(TDispositivo& dispositivo, TEfemerides& carta, double longitudReferencia, double centroX,
                        double centroY, double radioInterior, double radioExterior, double dia, double ayanamsa,
                        double limiteLatitud, double /*limiteMagnitud*/, double /*limiteIndice*/,
                        double /*factorLetras*/, const std::vector<TRect>& rotulos) {
    // Without a zodiac ring nothing is visible, and the band and the planets
    // would all fall on the centre.
    if (!dispositivo.Lienzo || !(radioInterior <= radioExterior)) return;
    GuardaOblicuidad guarda;
    const TProyeccionEstelar p =
        PrepararProyeccionEstelar(longitudReferencia, centroX, centroY, radioInterior, radioExterior, ayanamsa);
    Mapa mapa(dispositivo, carta, p, ayanamsa, limiteLatitud);
    mapa.Rotulos(rotulos);

    OblicuidadVigente = OblicuidadEcliptica(dia + 364.5);
    mapa.PrepararMansiones();
    mapa.Banda();
    mapa.Rejilla(carta.Latitud, carta.TiempoSidereoLocal());

    // The bright-star catalogue is read through for its listings only.
    if (AbrirCatalogoEstelar("", "yalestar.nov")) {
        TEstrellaYale e;
        while (LeerRegistroYale(e)) {
        }
        CerrarCatalogoEstelar(false);
    }

    if (AbrirCatalogoEstelar("", "StarsNew.mod")) {
        OblicuidadVigente = carta.Oblicuidad();
        TEstrellaFija f;
        while (LeerEstrellaModelo(f)) {
            // The model's parser leaves the obliquity at the catalogue's 23.43929.
            TEstrellaYale e;
            e.Longitud = f.Longitud;
            e.Latitud = f.Latitud;
            EclipticasAEcuatoriales(e.AscensionRecta, e.Declinacion, e.Longitud, e.Latitud);
            e.Constelacion = f.Constelacion;
            e.Designacion = f.Designacion;
            e.Nombre = f.Nombre;
            e.Magnitud = f.Magnitud;
            e.Tamano = TamanoDeMagnitud(e.Magnitud);
            e.TieneNombre = e.Nombre.empty() ? 0 : 1;
            // Model designations are Flamsteed numbers where the star has one.
            bool ok = false;
            const int n = TextoAEntero(e.Designacion, 0, ok);
            e.NumeroEnConstelacion = ok && EsNumero(e.Designacion) ? n : 0;
            mapa.Estrella(e);
        }
        CerrarCatalogoEstelar(false);
    }
    mapa.Planetas();
    mapa.Clave();
}

#include "globes/esfera.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>

#include "astronomy/carta.h"
#include "astronomy/esfera.h"
#include "astronomy/servicioscarta.h"
#include "chartdrawing/disenorueda.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/letrapagina.h"
#include "foundations/limites.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "globes/capasmapa.h"
#include "globes/lecturamapa.h"
#include "platform/lienzo.h"
#include "platform/texto1252.h"

bool EsferaInvertida = true;

namespace {
// The size for `unidades` on the current page whose side, for the floor, is `ladoPagina` pixels.
int TamanoLegibleEnLado(double unidades, double ladoPagina) {
    // 7 units: about 9 pixels of text on a page drawn at 96 dots per inch. Whatever the resolution,
    // never under 9 pixels per 1000 of the page's side: a page drawn at few dots per inch would
    // otherwise shrink its texts against its size.
    // The canvas turns points into pixels at its own resolution (a page of several cells lowers the
    // device's, not the canvas's).
    const TDispositivo& d = DispositivoActual;
    std::int64_t lado = 0;
    if (d.Lienzo && d.Lienzo->PuntosPulgadaY() > 0) {
        const double pixeles = 9.0 * ladoPagina / 1000.0;
        lado = static_cast<std::int64_t>(std::ceil(pixeles * 72.0 / d.Lienzo->PuntosPulgadaY() - 1e-9));
    }
    return int(std::max<std::int64_t>({1, EscalarAPixeles(unidades), EscalarAPixeles(7), lado}));
}
}  // namespace

int TamanoLegibleEsfera(double unidades) {
    const TDispositivo& d = DispositivoActual;
    return TamanoLegibleEnLado(unidades, std::max(d.Ancho, d.Alto));
}

namespace {
// The same size as the 1000-pixel page this one scales has it: its resolution
// and its side. A layout settled in these letters is the one that page
// settles (the floor of the larger page rounds up to whole points apart from
// the scale: at 1200 pixels 9 points where the 1000-pixel page's 7 grow to 8).
int TamanoLegibleEsferaDeMil(double unidades) {
    const double f = EscalaSobrePaginaDeMil();
    if (f <= 1) return TamanoLegibleEsfera(unidades);
    const TDispositivo& d = DispositivoActual;
    const double lado = std::max(d.Ancho, d.Alto) / f;
    ComoPaginaDeMil mil;
    return TamanoLegibleEnLado(unidades, lado);
}
}  // namespace
bool EsferaRelativaARFC = true;

namespace {

constexpr int NivelesEsfera = 10;

bool Tiene(const std::string& s, const char* t) { return s.find(t) != std::string::npos; }

// A pixel position that an int can hold (far off values are off the box anyway).
int PixelSeguro(double v) {
    if (!(v > -1e9 && v < 1e9)) return v > 0 ? 1000000000 : -1000000000;
    return static_cast<int>(v);
}

Lienzo* LienzoDe(const TEsfera& s) { return s.Dispositivo ? s.Dispositivo->Lienzo : nullptr; }

// The horizon disc of the map frame. A large harmonic throws points beyond
// any pixel: they are simply off the globe.
void ProyectarHorizonte(const TEsfera& s, double lon, double lat, int& x, int& y, bool& fuera) {
    try {
        std::int32_t xi = 0, yi = 0;
        ProyectarPuntoMapa(s.Marco, lon, lat, xi, yi, fuera);
        x = xi;
        y = yi;
    } catch (const std::out_of_range&) {
        x = y = std::numeric_limits<int>::max() / 2;
        fuera = true;
    }
}

// Longitude in the frame (right ascension, or ecliptic longitude in the
// ecliptic view) to pixels right of the frame's left edge, before rounding.
double XEnMarco(const TEsfera& s, double l) {
    if (s.RelativoARFC) l = NormalizarGrados(l - s.ARFC);
    if (s.Invertido) l = 360.0 - l;
    return (360.0 - l) * s.Ancho / 360.0;
}

double UnidadesRotulosRejilla(const TEsfera& s) { return 10 * (s.Entrada ? s.Entrada->EscalaTexto : 0.75); }

void FuenteRotulosRejilla(const TEsfera& s, Lienzo& l) {
    l.Font = TFuente{};
    l.Font.Nombre = "Arial";
    l.Font.FijarSize(TamanoLegibleEsfera(UnidadesRotulosRejilla(s)));
}

// What the frame's coordinates are, over the map: longitude and latitude of its own kind.
std::string TituloEsfera(const TEsfera& s, bool corto) {
    if (s.Ecliptica)
        return corto ? "Cielo: longitud y latitud eclípticas (°)"_cp
                     : "Cielo de la carta: longitud eclíptica (abajo) y latitud eclíptica (a los lados), en grados"_cp;
    return corto ? "Cielo: ascensión recta (h) y declinación (°)"_cp
                 : "Cielo de la carta: ascensión recta en horas (abajo) y declinación en grados (a los lados)"_cp;
}

std::string TextoLatitudRejilla(int grados) {
    return (grados > 0 ? "+" : "") + std::to_string(grados) + "\xB0";
}

// The key under the frame: what each colour of its lines and tracks is.
// Its words, named before use (clang 14 and such literals in a braced list).
const char* const kClaveEclipticaEcuador = "eclíptica y ecuador"_cp;
const char* const kClaveEcliptica = "eclíptica"_cp;
const char* const kClaveBanda = "banda zodiacal (±15°, cada 5°)"_cp;
const char* const kClaveRejillaEcuatorial = "ascensión recta y declinación (cada 15°)"_cp;
const char* const kClaveRejillaEcliptica = "longitud y latitud eclípticas (cada 15°)"_cp;
const char* const kClaveAngulos = "horizonte y meridiano (cúspides 1, 4, 7, 10)"_cp;
const char* const kClaveCasasBajo = "cúspides 2, 3, 5, 6"_cp;
const char* const kClaveCasasSobre = "cúspides 8, 9, 11, 12"_cp;
const char* const kClaveCuerpos = "casa de cada cuerpo (color de su glifo)"_cp;
const char* const kClaveOrbitas = "órbita de cada planeta y sus dos círculos perpendiculares (color de su glifo)"_cp;
const char* const kClaveTrayectorias = "trayectoria de cada cuerpo en el periodo (color de su glifo)"_cp;
const char* const kClaveUniones = "uniones de las trayectorias"_cp;

}  // namespace

std::vector<TEntradaClaveEsfera> ClaveEsfera(const TEsfera& s) {
    std::vector<TEntradaClaveEsfera> clave;
    if (s.Horizonte) return clave;
    if (Tiene(s.Opciones, "Z")) {
        clave.push_back({0, 3, false, Tiene(s.Opciones, "Q") ? kClaveEcliptica : kClaveEclipticaEcuador});
        clave.push_back({s.ColorRejilla, 1, false, kClaveBanda});
    }
    // The frame's own grid is labelled round it; the other one is keyed.
    if (s.Ecliptica && Tiene(s.Opciones, "U")) clave.push_back({ColorHsb(180, 0, 0.7), 1, false, kClaveRejillaEcuatorial});
    if (!s.Ecliptica && Tiene(s.Opciones, "z")) clave.push_back({s.ColorRejilla, 1, false, kClaveRejillaEcliptica});
    if (Tiene(s.Opciones, "h") || Tiene(s.Opciones, "H")) {
        clave.push_back({0, 2, false, kClaveAngulos});
        clave.push_back({ColorHsb(240, 1, 1), 1, false, kClaveCasasBajo});
        clave.push_back({ColorHsb(300, 1, 1), 1, false, kClaveCasasSobre});
        clave.push_back({ColorCuerpoEsfera("e"), 2, true, kClaveCuerpos});
    }
    if (Tiene(s.Opciones, "N")) {
        std::string planetas;
        for (char letra : std::string("hvmjsun"))
            if (DominiosArmonicos.find(letra) != std::string::npos) planetas += letra;
        if (!planetas.empty())
            clave.push_back({0, 2, false, kClaveOrbitas, planetas});
    }
    if (Tiene(s.Opciones, "E")) {
        clave.push_back({0, 2, true, kClaveTrayectorias, "hvemj"});
        if (Tiene(s.Opciones, "t")) clave.push_back({ColorHsb(300, 1, 1), 1, false, kClaveUniones});
    }
    for (TEntradaClaveEsfera& e : ClavePoliedroDelRegistro(s)) clave.push_back(std::move(e));
    return clave;
}

namespace {

// The key's columns, as many as its widest entry (its sample, a gap and its
// words) allows in the frame's width, measured as on the 1000-pixel page; its
// line step and the words' indent after the sample, in the page's pixels:
// those of the 1000-pixel page (14 and 30 pixels) grown with the page's side,
// more only where the letters need it. Stepped by a larger page's own taller
// hinted letters, the key took more room and the frame stood 20 pixels off
// the scaled place.
struct TMedidaClave {
    int Columnas = 0, Paso = 0, Sangria = 0;
};
// `tamanoMil`: the labels' size on the 1000-pixel page.
TMedidaClave MedirClaveEsfera(Lienzo& l, const std::vector<TEntradaClaveEsfera>& clave, int ancho, int tamanoMil) {
    if (clave.empty()) return {};
    const int thPagina = l.TextHeight("M"), huecoPagina = std::max(2, thPagina / 4);
    const double f = std::max(1.0, EscalaSobrePaginaDeMil());
    const TFuente letra = l.Font;
    if (f > 1) l.Font.FijarSize(tamanoMil);
    const int th = l.TextHeight("M");
    int mayor = 0;
    for (const TEntradaClaveEsfera& e : clave) mayor = std::max(mayor, l.TextWidth(e.Texto));
    l.Font = letra;
    const int columna = 3 * th + mayor;  // the sample two letters long, a gap, the words, a letter's gap after
    const int n = std::min<int>(int(clave.size()), std::max(1, PixelesEnPaginaDeMil(ancho)) / std::max(1, columna));
    if (n < 1) return {};
    const TDispositivo& d = DispositivoActual;
    const double lado = std::max(1.0, std::max(d.Ancho, d.Alto) / 1000.0);
    return {n, std::max(thPagina + huecoPagina / 2, int(std::lround(14 * lado))),
            std::max(2 * thPagina + huecoPagina, int(std::lround(30 * lado)))};
}

// Room for the grid labels round the frame: the widest latitude label at each
// side, a line below, the title's line above and the key's lines under the
// labels. The box given shrinks by it before the frame is fitted; a box too
// small for the key keeps the labels alone.
void ReservarRotulosRejilla(TEsfera& s, Lienzo& l, int& x0, int& y0, int& ancho, int& alto) {
    const TFuente fuente = l.Font;
    FuenteRotulosRejilla(s, l);
    const int th = l.TextHeight("M"), hueco = std::max(2, th / 4);
    const int lado = std::max(l.TextWidth(TextoLatitudRejilla(-75)), l.TextWidth(TextoLatitudRejilla(75))) + 2 * hueco;
    const std::vector<TEntradaClaveEsfera> clave = ClaveEsfera(s);
    const TMedidaClave medida =
        MedirClaveEsfera(l, clave, ancho - 2 * lado, TamanoLegibleEsferaDeMil(UnidadesRotulosRejilla(s)));
    const int lineas = medida.Columnas > 0 ? (int(clave.size()) + medida.Columnas - 1) / medida.Columnas : 0;
    const int arriba = th + hueco;
    l.Font = fuente;
    auto cabe = [&](int abajo) { return !(ancho - 2 * lado < 4 * lado || alto - abajo - arriba < 4 * (th + hueco)); };
    int abajo = th + hueco + lineas * medida.Paso;
    if (lineas > 0 && cabe(abajo)) {
        s.ColumnasClave = medida.Columnas;
        s.LineasClave = lineas;
        s.PasoClave = medida.Paso;
        s.SangriaClave = medida.Sangria;
    } else {
        abajo = th + hueco;
        if (!cabe(abajo)) return;  // too small a box to label
    }
    s.RotulosRejilla = true;
    x0 += lado;
    ancho -= 2 * lado;
    y0 += arriba;
    alto -= abajo + arriba;
}

// Puts the chart option record back however the drawing ends.
class GuardaOpciones {
public:
    GuardaOpciones() : copia_(OpcionesCarta) {}
    ~GuardaOpciones() { OpcionesCarta = copia_; }
    GuardaOpciones(const GuardaOpciones&) = delete;
    GuardaOpciones& operator=(const GuardaOpciones&) = delete;

private:
    TOpcionesCarta copia_;
};

// Within 10 degrees of the frame's top or bottom edge a line that sweeps
// more across than up or down runs along the edge: on this projection a
// track passing near the pole (the celestial pole in the plain view, the
// ecliptic pole in the ecliptic view) lays such pieces and they read as a
// frame round the map. Such pieces are not drawn; meridians that rise to the
// pole are.
bool PorElBordeDelMarco(const TEsfera& s, int xa, int ya, int xb, int yb) {
    if (s.Horizonte) return false;
    const double banda = s.Alto * 10.0 / 180.0;
    const double arriba = s.Y0 + banda, abajo = s.Y0 + s.Alto - banda;
    const bool cerca = ya < arriba || yb < arriba || ya > abajo || yb > abajo;
    return cerca && std::abs(xa - xb) > std::abs(ya - yb);
}

}  // namespace

void AjustarCajaEsfera(bool horizonte, int& x0, int& y0, int& ancho, int& alto) {
    int w = ancho, h = alto;
    if (horizonte) {
        if (2 * alto > ancho) {
            h = ancho;
            w = 2 * ancho;
        } else {
            h = alto;
            w = 2 * alto;
        }
    } else if (2 * alto > ancho) {
        h = ancho / 2;
    } else {
        w = 2 * alto;
    }
    x0 += (ancho - w) / 2;
    y0 += (alto - h) / 2;
    ancho = w;
    alto = h;
}

TEsfera PrepararEsfera(TEntradaEsfera& e) {
    TEsfera s;
    s.Entrada = &e;
    s.Dispositivo = e.Dispositivo;
    const std::uint8_t modo = OpcionesCarta.Modo;
    s.Horizonte = modo == ModoHorizontal;
    s.Ecliptica = modo == ModoEcliptica;
    s.Opciones = e.Opciones;
    if (Tiene(s.Opciones, "X")) {
        const char quitar = s.Ecliptica ? 'z' : 'U';
        s.Opciones.erase(std::remove(s.Opciones.begin(), s.Opciones.end(), quitar), s.Opciones.end());
        s.Opciones.insert(s.Opciones.begin(), s.Ecliptica ? 'U' : 'z');
    }
    s.Invertido = Tiene(s.Opciones, "V");
    s.RelativoARFC = Tiene(s.Opciones, "L");
    EsferaInvertida = s.Invertido;
    EsferaRelativaARFC = s.RelativoARFC;
    s.Rotular = BuscarParametro("rotular");
    s.SoloTexto = BuscarParametro("solotexto");
    s.SoloHora = BuscarParametro("solohora");
    s.EstiloAntiguo = BuscarParametro("OldPlanetStyle");
    if (e.Carta) {
        s.AnguloSidereo = e.Carta->TiempoSidereoLocal();
        s.LongitudCarta = e.Carta->Longitud;
    }
    s.ARFC = LeerParametroReal("ARFC=", NormalizarGrados(s.AnguloSidereo + 180.0));
    if (e.Registro) {
        const TLugarNatal& lugar = e.Registro->Lugar(e.Registro->Copias == 1 ? 1 : 2);
        double v = 0;
        if (LeerAnguloConHemisferio(lugar.Latitud, "Nn", "sS", v)) s.LatitudCentro = v;
        if (LeerAnguloConHemisferio(lugar.Longitud, "Ee", "Ww", v)) s.LongitudCentro = v;
    }
    s.PasoTramo = s.Horizonte ? (ArmonicoActual < 1 ? 1.0 : 5.0) : 30.0;
    s.X0 = e.X0;
    s.Y0 = e.Y0;
    s.Ancho = e.Ancho;
    s.Alto = e.Alto;
    const bool conU = Tiene(s.Opciones, "U");
    s.ColorRejilla = ((Tiene(s.Opciones, "z") || Tiene(s.Opciones, "Z")) && !conU) ? ColorHsb(180, 1, 1)
                                                                                     : ColorHsb(240, 0.8, 1);
    // Either grid or the zodiac band gives the flat frame its coordinates, labelled round it.
    if (!s.Horizonte && (Tiene(s.Opciones, "U") || Tiene(s.Opciones, "z") || Tiene(s.Opciones, "Z")) && LienzoDe(s))
        ReservarRotulosRejilla(s, *LienzoDe(s), s.X0, s.Y0, s.Ancho, s.Alto);
    AjustarCajaEsfera(s.Horizonte, s.X0, s.Y0, s.Ancho, s.Alto);
    s.XMin = e.XMin;
    s.XMax = e.XMax;
    s.YMin = e.YMin;
    s.YMax = e.YMax;
    s.Edad = e.Edad;
    TMarcoMapa& m = s.Marco;
    m.AnguloSidereo = s.AnguloSidereo;
    m.LatitudCentro = s.LatitudCentro;
    m.LongitudCentro = s.LongitudCentro;
    m.LongitudCarta = s.LongitudCarta;
    m.Horizonte = s.Horizonte;
    m.Ecliptica = s.Ecliptica;
    m.Invertido = EsferaInvertida;
    m.DesplazamientoSidereo = EsferaRelativaARFC;
    m.OrigenX = s.X0;
    m.OrigenY = s.Y0;
    m.AnchoMapa = s.Ancho;
    m.AltoMapa = s.Alto;
    m.XMin = s.XMin;
    m.XMax = s.XMax;
    m.YMin = s.YMin;
    m.YMax = s.YMax;
    m.Dispositivo = s.Dispositivo;
    return s;
}

void ProyectarEnEsferaReal(const TEsfera& s, double lon, double lat, double& x, double& y, bool& fuera,
                           bool& soloCaja) {
    soloCaja = false;
    if (s.Horizonte) {
        int xi = 0, yi = 0;
        ProyectarHorizonte(s, lon, lat, xi, yi, fuera);
        x = xi;
        y = yi;
        return;
    }
    double l = lon, b = lat;
    if (s.Ecliptica) EcuatorialesAEclipticas(l, b, lon, lat);
    fuera = std::abs(b) > 89.99;
    x = XEnMarco(s, l) + s.X0;
    y = (90.0 - b) * s.Alto / 180.0 + s.Y0;
    if (x < s.XMin || x > s.XMax || y < s.YMin || y > s.YMax) {
        soloCaja = !fuera;
        fuera = true;
    }
}

void ProyectarEnEsfera(const TEsfera& s, double lon, double lat, int& x, int& y, bool& fuera) {
    if (s.Horizonte) {
        ProyectarHorizonte(s, lon, lat, x, y, fuera);
        return;
    }
    double l = lon, b = lat;
    if (s.Ecliptica) EcuatorialesAEclipticas(l, b, lon, lat);
    fuera = std::abs(b) > 89.99;
    x = PixelSeguro(std::nearbyint(XEnMarco(s, l))) + s.X0;
    y = PixelSeguro(std::nearbyint((90.0 - b) * s.Alto / 180.0)) + s.Y0;
    if (x < s.XMin || x > s.XMax || y < s.YMin || y > s.YMax) fuera = true;
}

void TrazarLineaEsfera(TEsfera& s, TColor color, double latA, double lonA, double latB, double lonB, int nivel) {
    Lienzo* l = LienzoDe(s);
    if (!l) return;
    if (nivel < NivelesEsfera) {
        const double d = std::abs(lonB - lonA) + std::abs(latB - latA);
        bool partir;
        if (s.Horizonte)
            partir = d > ArmonicoActual;
        else if (s.Ecliptica)
            partir = d > 1.0;
        else
            partir = latA != latB && (std::abs(latA) > 89 || std::abs(latB) > 89);
        if (partir) {
            const double latM = (latA + latB) / 2, lonM = (lonA + lonB) / 2;
            TrazarLineaEsfera(s, color, latA, lonA, latM, lonM, nivel + 1);
            TrazarLineaEsfera(s, color, latM, lonM, latB, lonB, nivel + 1);
            return;
        }
    }
    int xa, ya, xb, yb;
    bool fa, fb;
    l->Pen.Color = ColorDeDispositivo(color);
    ProyectarEnEsfera(s, lonA, latA, xa, ya, fa);
    ProyectarEnEsfera(s, lonB, latB, xb, yb, fb);
    if ((s.Horizonte || s.Ecliptica || latA != latB) && (fa || fb)) return;
    if (std::abs(xa - xb) > s.Ancho / 2.0) {
        if (s.Ecliptica) return;
        if (s.Horizonte && std::abs(ya - yb) > s.Alto / 2.0) return;
    }
    if (PorElBordeDelMarco(s, xa, ya, xb, yb)) return;
    l->MoveTo(xa, ya);
    l->LineTo(xb, yb);
}

TVisibilidadTramo TrazarSegmentoEcliptico(TEsfera& s, double lonA, double latA, double lonB, double latB,
                                          bool dibujar) {
    double ra, da, rb, db;
    EclipticasAEcuatoriales(ra, da, lonA, latA);
    EclipticasAEcuatoriales(rb, db, lonB, latB);
    int xa, ya, xb, yb;
    bool fa, fb;
    ProyectarEnEsfera(s, NormalizarGrados(ra), da, xa, ya, fa);
    ProyectarEnEsfera(s, NormalizarGrados(rb), db, xb, yb, fb);
    TVisibilidadTramo v{!fa, !fb};
    Lienzo* l = LienzoDe(s);
    if (!dibujar || !l || fa) return v;
    l->MoveTo(xa, ya);
    if (!fb && std::abs(xa - xb) < s.Ancho / 2.0 && !PorElBordeDelMarco(s, xa, ya, xb, yb)) l->LineTo(xb, yb);
    return v;
}

void TrazarLineaEcliptica(TEsfera& s, TColor color, int grosor, double latA, double latB, double lonA, double lonB) {
    Lienzo* l = LienzoDe(s);
    if (!l) return;
    l->Pen.Color = ColorDeDispositivo(color);
    l->Pen.Ancho = PixelesLimitados(grosor);
    const double n = std::max(std::abs(latA - latB), std::abs(lonA - lonB));
    long long piezas;
    if (s.Horizonte)
        piezas = ArmonicoActual >= 1 ? Round(2 * n / ArmonicoActual) : Round(6 * n);
    else
        piezas = Round(n / 30 * 12);
    piezas = std::clamp<long long>(piezas, 2, 100000);
    for (long long i = 0; i < piezas; ++i) {
        const double t0 = double(i) / piezas, t1 = double(i + 1) / piezas;
        TrazarSegmentoEcliptico(s, lonA + (lonB - lonA) * t0, latA + (latB - latA) * t0,
                                lonA + (lonB - lonA) * t1, latA + (latB - latA) * t1);
    }
}

void TrazarTramoEsfera(TEsfera& s, double lonA, double latA, double lonB, double latB, int nivel) {
    Lienzo* l = LienzoDe(s);
    if (!l) return;
    const bool largo = std::abs(NormalizarGrados(lonA) - NormalizarGrados(lonB)) > s.PasoTramo;
    if (largo) {
        // A piece still too long after the last halving crosses the 0/360
        // seam: drawing it would lay a line across the whole map.
        if (nivel >= NivelesEsfera) return;
        double dl = lonB - lonA;
        if (dl > 180) dl -= 360;
        if (dl < -180) dl += 360;
        const double lonM = lonA + dl / 2, latM = (latA + latB) / 2;
        TrazarTramoEsfera(s, lonA, latA, lonM, latM, nivel + 1);
        TrazarTramoEsfera(s, lonM, latM, lonA + dl, latB, nivel + 1);
        return;
    }
    int xa, ya, xb, yb;
    bool fa, fb;
    ProyectarEnEsfera(s, NormalizarGrados(lonA), latA, xa, ya, fa);
    ProyectarEnEsfera(s, NormalizarGrados(lonB), latB, xb, yb, fb);
    if (fa || fb) return;
    if (std::abs(xa - xb) > s.Ancho / 2.0) {
        if (s.Ecliptica) return;
        if (s.Horizonte && std::abs(ya - yb) > s.Alto / 2.0) return;
    }
    if (PorElBordeDelMarco(s, xa, ya, xb, yb)) return;
    l->MoveTo(xa, ya);
    l->LineTo(xb, yb);
}

std::vector<TCapaBordesEsfera> CapasBordesEsfera(double d, double v) {
    const TCapaBordesEsfera xFina{"X*.ggr", 1, 120, 0, v}, xGruesa{"X*.ggr", 2, 120, 0.3, 1},
        w{"W*.ggr", 1, 300, 0, v}, wClara{"W*.ggr", 1, 300, 0.3, 1}, z{"Z*.ggr", 1, 0, 0, v};
    if (d > 0) return {xFina};
    if (d > -5) return {xGruesa, w};
    if (d > -10) return {w};
    if (d > -15) return {wClara, z};
    if (d > -20) return {z};
    return {xGruesa, z};
}

void DibujarRejillaGeografica(TEsfera& s, const TCapaBordesEsfera& capa) {
    Lienzo* l = LienzoDe(s);
    if (!l) return;
    const int grosor = l->Pen.Ancho;
    TMarcoMapa m = s.Marco;
    m.DesplazamientoBordes = s.Entrada && s.Entrada->Carta ? s.Entrada->Carta->TiempoSidereo() * 15.0 : 0.0;
    m.Girado = false;
    m.Invertido = EsferaInvertida;
    m.DesplazamientoSidereo = EsferaRelativaARFC;
    m.TonoBordes = capa.Tono;
    m.SaturacionBordes = capa.Saturacion;
    m.BrilloBordes = capa.Brillo;
    m.GrosorBordes = capa.Grosor * DecimasMmAPixeles(2);
    m.CajasRotulos = &s.CajasRotulos;
    DibujarCapasMapa(CarpetaDatos, capa.Mascara, (s.Horizonte ? "//" : "") + s.Opciones, m);
    l->Pen.Ancho = grosor;
}

double AscensionCurvaHoraria(double k, double semiarco, double tsl) {
    k = std::clamp(k, 1.0, 12.9999);
    double t = tsl, h = 10, sa = semiarco;
    if (k < 7) {
        t = NormalizarGrados(t + 180);
        h = 4;
        sa = 180 - sa;
    }
    return sa * (k - h) / 3 + t;
}

namespace {

// Near the frame's pole (beyond 70 degrees of its latitude) a curve's pieces
// of one degree of declination sweep across the map along its top or bottom
// edge and read as a frame round the map: the hour curves stop there.
constexpr double kCasquetePolar = 70.0;

bool EnCasquetePolar(const TEsfera& s, double ra, double dec) {
    if (s.Horizonte) return false;
    double l = ra, b = dec;
    if (s.Ecliptica) EcuatorialesAEclipticas(l, b, ra, dec);
    return std::abs(b) > kCasquetePolar;
}

}  // namespace

void DibujarCurvasHorarias(TEsfera& s, TColor color, int grosor, bool puntos, double k) {
    Lienzo* l = LienzoDe(s);
    if (!l || !s.Entrada || !s.Entrada->Carta) return;
    TEfemerides& carta = *s.Entrada->Carta;
    if (s.Semiarcos.empty())
        for (int i = -89; i <= 89; ++i) s.Semiarcos.push_back(SemiarcoDiurno(i, carta.Latitud));
    l->Pen.Ancho = PixelesLimitados(grosor);
    l->Pen.Color = ColorDeDispositivo(color);
    l->Brush.Color = ColorDeDispositivo(color);
    l->Brush.Estilo = EstiloBrocha::Solida;
    const double tsl = carta.TiempoSidereoLocal();
    double lonAnt = 0;
    bool casqueteAnt = true;
    for (int i = -89; i <= 89; ++i) {
        const double lon = AscensionCurvaHoraria(k, s.Semiarcos[i + 89], tsl);
        const bool casquete = EnCasquetePolar(s, NormalizarGrados(lon), i);
        if (puntos && !casquete) {
            int x, y;
            bool fuera;
            ProyectarEnEsfera(s, NormalizarGrados(lon), i, x, y, fuera);
            if (!fuera) {
                const int r = DecimasMmAPixeles(grosor);
                const int ancho = l->Pen.Ancho;
                l->Pen.Ancho = 1;
                l->Ellipse(x - r, y - r, x + r + 1, y + r + 1);
                l->Pen.Ancho = ancho;
            }
        } else if (!puntos && i >= -88 && !casquete && !casqueteAnt) {
            TrazarTramoEsfera(s, lonAnt, i - 1, lon, i);
        }
        lonAnt = lon;
        casqueteAnt = casquete;
    }
}

namespace {

// The house entries and the horizon-view circles.
void DibujarCasasYHorizonte(TEsfera& s) {
    for (int i = 1; i <= 12; ++i)
        s.Valores.push_back({(i == 1 || i == 4 || i == 7 || i == 10) ? "c1" : "c0", double(i)});
    Lienzo* l = LienzoDe(s);
    if (!s.Horizonte || !l) return;
    const TColor gris = ColorHsb(0, 0, 0.25);
    const int cx = s.X0 + s.Ancho / 2, cy = s.Y0 + s.Alto / 2;
    if (std::abs(ArmonicoActual - 0.5) < 0.001)
        DibujarCirculoSegmentos(*l, cx, cy, gris, 1, double(Round(ArmonicoActual * s.Alto)));
    else if (std::abs(ArmonicoActual - 1) < 0.001)
        DibujarCirculoSegmentos(*l, cx, cy, gris, 1,
                                double(Round(ArmonicoActual * s.Alto / 2)));
    if (std::abs(ArmonicoActual) < 1) {
        DibujarCurvasHorarias(s, gris, 2, false, 1);
        DibujarCurvasHorarias(s, gris, 2, false, 7);
    }
}

void DibujarRejillas(TEsfera& s) {
    Lienzo* l = LienzoDe(s);
    if (!l) return;
    if (Tiene(s.Opciones, "U")) {
        const TColor c = ColorHsb(180, 0, 0.7);
        l->Pen.Ancho = 1;
        for (int i = 0; i <= 24; ++i) TrazarLineaEsfera(s, c, 89.9999, 15.0 * i, -89.9999, 15.0 * i);
        for (int j = -5; j <= 5; ++j) TrazarLineaEsfera(s, c, 15.0 * j, 0.0001, 15.0 * j, 359.9999);
    }
    if (Tiene(s.Opciones, "z")) {
        for (int i = 0; i <= 24; ++i) TrazarLineaEcliptica(s, s.ColorRejilla, 1, 89.9999, -89.9999, 15.0 * i, 15.0 * i);
        for (int j = -5; j <= 5; ++j)
            TrazarLineaEcliptica(s, s.ColorRejilla, 1, 15.0 * j, 15.0 * j, 0.0001, 359.9999);
    }
}

}  // namespace

namespace {

// The key in the lines kept for it under the frame's labels, from `y` down:
// in each column a short stretch of the line (or a row of dots in the bodies'
// colours) and its words, in the labels' letters.
void DibujarClaveEsfera(const TEsfera& s, Lienzo& l, int y) {
    const std::vector<TEntradaClaveEsfera> clave = ClaveEsfera(s);
    if (s.ColumnasClave < 1 || clave.empty()) return;
    const int th = l.TextHeight("M"), hueco = std::max(2, th / 4);
    // On a larger page the columns are the 1000-pixel page's grown, and the
    // words a point smaller while the widest runs into the next column's
    // sample (the last column's may run on into the labels' margin, as on
    // that page): the page's letters round up to whole points past the scale
    // (9 where 8.4 are the scale at 1200 pixels).
    if (EscalaSobrePaginaDeMil() > 1 && s.ColumnasClave > 1) {
        const int sitio = int(s.Ancho / s.ColumnasClave) - s.SangriaClave - hueco;
        TamanoCrecidoQueCabe(l, TamanoLegibleEsferaDeMil(UnidadesRotulosRejilla(s)), l.Font.Size, sitio, [&] {
            int mayor = 0;  // the last column's words have no sample after them
            for (std::size_t k = 0; k < clave.size(); ++k)
                if (int(k) % s.ColumnasClave < s.ColumnasClave - 1) mayor = std::max(mayor, l.TextWidth(clave[k].Texto));
            return mayor;
        });
    }
    const TPluma pluma = l.Pen;
    const TBrocha brocha = l.Brush;
    for (std::size_t k = 0; k < clave.size(); ++k) {
        const TEntradaClaveEsfera& e = clave[k];
        const int columna = int(k) % s.ColumnasClave, linea = int(k) / s.ColumnasClave;
        const int x = s.X0 + int(std::lround(double(s.Ancho) * columna / s.ColumnasClave));
        const int yl = y + linea * s.PasoClave, ym = yl + th / 2;
        const std::string cuerpos = e.Cuerpos.empty() ? std::string("elmj") : e.Cuerpos;
        if (e.Puntos) {
            // Dotted as the bodies' house curves are, the dots in the colours of a few bodies.
            const int r = std::max(1, DecimasMmAPixeles(e.Grosor));
            l.Pen.Estilo = EstiloPluma::Solida;
            l.Pen.Ancho = 1;
            l.Brush.Estilo = EstiloBrocha::Solida;
            for (std::size_t i = 0, xp = x + r; int(xp) + r <= x + s.SangriaClave - hueco; ++i, xp += 3 * r + 1) {
                const TColor c = ColorDeDispositivo(ColorCuerpoEsfera(std::string(1, cuerpos[i % cuerpos.size()])));
                l.Pen.Color = c;
                l.Brush.Color = c;
                l.Ellipse(int(xp) - r, ym - r, int(xp) + r + 1, ym + r + 1);
            }
        } else if (!e.Cuerpos.empty()) {
            // A short stroke in each body's colour, side by side.
            const int n = int(cuerpos.size()), largo = s.SangriaClave - hueco;
            l.Pen.Estilo = EstiloPluma::Solida;
            l.Pen.Ancho = PixelesLimitados(e.Grosor);
            for (int i = 0; i < n; ++i) {
                l.Pen.Color = ColorDeDispositivo(ColorCuerpoEsfera(std::string(1, cuerpos[std::size_t(i)])));
                l.MoveTo(x + largo * i / n, ym);
                l.LineTo(x + largo * (i + 1) / n, ym);
            }
        } else {
            l.Pen.Estilo = EstiloPluma::Solida;
            l.Pen.Color = ColorDeDispositivo(e.Color);
            l.Pen.Ancho = PixelesLimitados(e.Grosor);
            l.MoveTo(x, ym);
            l.LineTo(x + s.SangriaClave - hueco, ym);
        }
        l.TextOut(x + s.SangriaClave, yl, e.Texto);
    }
    l.Pen = pluma;
    l.Brush = brocha;
}

}  // namespace

void RotularRejillaEsfera(TEsfera& s) {
    Lienzo* l = LienzoDe(s);
    if (!l || !s.RotulosRejilla) return;
    const TFuente fuente = l->Font;
    const ModoFondo fondo = l->Fondo;
    FuenteRotulosRejilla(s, *l);
    l->Font.Color = ColorDeDispositivo(ColorHsb(0, 0, 0.25));
    l->Fondo = ModoFondo::Transparente;
    const int th = l->TextHeight("M"), hueco = std::max(2, th / 4);
    // As many lines as leave room for their labels: meridians every 1, 2, 3, 4,
    // 6 or 12 steps of 15 degrees, parallels every 1, 2, 3 or 5 steps (0 always).
    auto texto = [&](int i) {
        return s.Ecliptica ? std::to_string(15 * i) + "\xB0" : std::to_string(i) + "h";
    };
    int ancho = 0;
    for (int i = 0; i < 24; ++i) ancho = std::max(ancho, l->TextWidth(texto(i)));
    int cada = 1;
    for (int k : {1, 2, 3, 4, 6, 12}) {
        cada = k;
        if (s.Ancho * k / 24.0 >= ancho + 2 * hueco) break;
    }
    for (int i = 0; i < 24; i += cada) {
        const std::string t = texto(i);
        const int x = int(std::nearbyint(XEnMarco(s, 15.0 * i))) + s.X0, w = l->TextWidth(t);
        l->TextOut(x - w / 2, s.Y0 + s.Alto + hueco / 2, t);
        s.CajasRotulos.push_back({x - w / 2, s.Y0 + s.Alto + hueco / 2, x - w / 2 + w, s.Y0 + s.Alto + hueco / 2 + th});
    }
    int paso = 1;
    for (int k : {1, 2, 3, 5}) {
        paso = k;
        if (s.Alto * k / 12.0 >= th + hueco) break;
    }
    for (int j = -5; j <= 5; ++j) {
        if (j % paso != 0) continue;
        const std::string t = TextoLatitudRejilla(15 * j);
        const int y = int(std::nearbyint((90.0 - 15.0 * j) * s.Alto / 180.0)) + s.Y0 - th / 2;
        const int w = l->TextWidth(t);
        l->TextOut(s.X0 - hueco - w, y, t);
        l->TextOut(s.X0 + s.Ancho + hueco, y, t);
        // The bodies' glyphs at the frame's sides keep clear of these labels (one hid the "+" of "+15°").
        s.CajasRotulos.push_back({s.X0 - hueco - w, y, s.X0 - hueco, y + th});
        s.CajasRotulos.push_back({s.X0 + s.Ancho + hueco, y, s.X0 + s.Ancho + hueco + w, y + th});
    }
    // The title over the frame, in the line kept for it.
    for (bool corto : {false, true}) {
        const std::string t = TituloEsfera(s, corto);
        if (l->TextWidth(t) > s.Ancho) continue;
        l->Font.Color = ColorDeDispositivo(0);
        l->TextOut(s.X0 + (s.Ancho - l->TextWidth(t)) / 2, s.Y0 - th - hueco / 2, t);
        break;
    }
    DibujarClaveEsfera(s, *l, s.Y0 + s.Alto + hueco / 2 + th + hueco / 2);
    l->Font = fuente;
    l->Fondo = fondo;
}

namespace {

void DibujarGlifoSigno(TEsfera& s, int k) {
    Lienzo* l = LienzoDe(s);
    if (!l) return;
    double ra, dec;
    EclipticasAEcuatoriales(ra, dec, NormalizarGrados(30.0 * k - 15), -15);
    int x, y;
    bool fuera;
    ProyectarEnEsfera(s, NormalizarGrados(ra), dec, x, y, fuera);
    if (fuera && s.Horizonte) return;
    const TFuente fuente = l->Font;
    const TBrocha brocha = l->Brush;
    const ModoFondo fondo = l->Fondo;
    l->Font.Nombre = "Wingdings";
    l->Font.FijarSize(TamanoLegibleEsfera(8 * (s.Entrada ? s.Entrada->EscalaTexto : 0.75)));
    l->Font.Escapamiento = 0;
    const std::string glifo(1, char(93 + k));
    const int alto = l->TextHeight(glifo), ancho = l->TextWidth(glifo);
    const int r = alto * 2 / 3;
    const double sat = (k == 4 || k == 6) ? 0.4 : (k == 5 ? 1.0 : 0.2);
    DibujarElipseLlena(*l, x, y, r, r, ColorHsb(NormalizarGrados(30.0 * k - 90), sat, 1), 0, PixelesLimitados(2));
    l->Brush.Estilo = EstiloBrocha::Clara;
    l->Fondo = ModoFondo::Transparente;
    l->Font.Color = ColorDeDispositivo(0);
    l->TextOut(x - ancho / 2, y - alto / 2, glifo);
    // The disc with its rim and the glyph with a little room round it, which the points' glyphs keep
    // clear of: a point's glyph box is measured, not drawn.
    const int holgura = alto / 4, borde = r + PixelesLimitados(2);
    s.CajasSignos.push_back({std::min(x - ancho / 2, x - borde), std::min(y - alto / 2 - holgura, y - borde),
                             std::max(x - ancho / 2 + ancho, x + borde + 1),
                             std::max(y - alto / 2 + alto + holgura, y + borde + 1)});
    l->Font = fuente;
    l->Brush = brocha;
    l->Fondo = fondo;
}

void DibujarZodiaco(TEsfera& s) {
    Lienzo* l = LienzoDe(s);
    if (!l || !Tiene(s.Opciones, "Z")) return;
    const TColor negro = 0;
    l->Pen.Ancho = PixelesLimitados(3);
    if (!Tiene(s.Opciones, "Q")) TrazarLineaEsfera(s, negro, 0, 0.0001, 0, 359.9999);
    l->Pen.Ancho = PixelesLimitados(2);
    for (int i = 1; i <= 12; ++i) {
        const double a = 30.0 * (i - 1), b = 30.0 * i;
        for (int lat = -15; lat <= 15; lat += 5) {
            if (lat == 0)
                TrazarLineaEcliptica(s, negro, 3, lat, lat, a, b);
            else
                TrazarLineaEcliptica(s, s.ColorRejilla, 1, lat, lat, a, b);
        }
        for (int m = 0; m < 30; m += 5) {
            if (m == 0)
                TrazarLineaEcliptica(s, negro, 2, -15, 15, a, a);
            else
                TrazarLineaEcliptica(s, s.ColorRejilla, 1, -15, 15, a + m, a + m);
        }
    }
    const std::string& campo8 = s.Entrada ? s.Entrada->Campo8 : std::string();
    for (const TPuntoGlobo& p : s.Puntos)
        if (!p.Codigo.empty() && campo8.find(p.Codigo[0]) != std::string::npos)
            TrazarLineaEcliptica(s, ColorCuerpoEsfera(p.Codigo), 2, -45, 45, p.Longitud, p.Longitud);
}

// The sign glyphs on their discs, drawn over the curves and circles so that no track strikes them.
void DibujarSignosZodiaco(TEsfera& s) {
    if (!LienzoDe(s) || !Tiene(s.Opciones, "Z")) return;
    for (int k = 1; k <= 12; ++k) DibujarGlifoSigno(s, k);
}

bool EsPrincipal(const std::string& codigo) {
    return !codigo.empty() && DominiosArmonicos.find(codigo) != std::string::npos;
}

void CalcularTablaPuntos(TEsfera& s) {
    if (!s.Entrada || !s.Entrada->Carta) return;
    TEfemerides& carta = *s.Entrada->Carta;
    const int n = ContarPuntos();
    for (int k = 1; k <= n && int(s.Puntos.size()) < MaxPuntosGlobo; ++k) {
        const std::string codigo = PuntoEnPosicion(k);
        TPosicion p;
        if (codigo.empty() || !carta.PosicionConCodigo(OpcionesCarta, codigo, p)) continue;
        s.Puntos.push_back({codigo.substr(0, 4), p.Longitud, p.Latitud});
        if (EsPrincipal(codigo) && int(s.Valores.size()) < MaxValoresGlobo)
            s.Valores.push_back({"b" + codigo, carta.PosicionMundana(p.Longitud, p.Latitud)});
    }
}

void DibujarCurvasDeValores(TEsfera& s) {
    const bool h = Tiene(s.Opciones, "h"), H = Tiene(s.Opciones, "H");
    if (!h && !H) return;
    for (const TValorGlobo& v : s.Valores) {
        if (v.Codigo == "c0")
            DibujarCurvasHorarias(s, (v.Valor >= 1 && v.Valor < 7) ? ColorHsb(240, 1, 1) : ColorHsb(300, 1, 1), 1,
                                  false, v.Valor);
        else if (v.Codigo == "c1")
            DibujarCurvasHorarias(s, 0, 2, false, v.Valor);
        else {
            const std::string codigo = v.Codigo.substr(1);
            if (!H && !codigo.empty() && codigo[0] == '*') continue;
            DibujarCurvasHorarias(s, ColorCuerpoEsfera(codigo), 2, true, v.Valor);
        }
    }
}

}  // namespace

// The second half of the element (bodies, circles, stars, trails), in cuerposesfera.cpp.
void DibujarCirculosPlanetas(TEsfera& s);
void DibujarMarcadoresPuntos(TEsfera& s);
void DibujarGlifosPendientes(TEsfera& s);
void DibujarPoliedroDelRegistro(TEsfera& s);

void DibujarEsfera(TEntradaEsfera& e) {
    ColorHsb(0, 0, 0.8);
    e.ModoRaton.clear();
    if (BuscarParametro("waskugel")) return;
    if (!e.Dispositivo || !e.Dispositivo->Lienzo) return;
    // Trails past their bound are refused before anything is drawn or written.
    if (Tiene(e.Opciones, "E") && e.Carta)
        if (const std::string r = RechazoTrayectoriasEsfera(e.Carta->Dia); !r.empty()) throw ErrorLimite(r);
    ConservarDispositivo vigente(*e.Dispositivo);
    TEsfera s = PrepararEsfera(e);
    e.ModoRaton = s.Ecliptica ? "gz" : (s.Horizonte ? "gg" : "ge");
    if (e.Dispositivo->EsPantalla) {
        TLecturaMapa& r = LecturaMapa;
        r.CentroGloboX = s.X0 + s.Ancho / 2;
        r.CentroGloboY = s.Y0 + s.Alto / 2;
        // Until the main window has laid out its image its height is 0: take 1.
        const double alto = e.AltoImagen == 0 ? 1.0 : double(e.AltoImagen);
        r.RadioGlobo = (s.Alto / 2.0) * ArmonicoActual / alto;
        TVector3 p, norte, este, n;
        EsfericasACartesianas(p, s.LongitudCentro, s.LatitudCentro, 1.0);
        AsignarVector(norte, 0, 0, 1);
        ProductoVectorial(norte, p, este);
        NormalizarVector(este);
        ProductoVectorial(p, este, n);
        AsignarVector(r.EjeGloboX, este.x, n.x, p.x);
        AsignarVector(r.EjeGloboY, este.y, n.y, p.y);
        AsignarVector(r.EjeGloboZ, este.z, n.z, p.z);
        r.MapaX0 = s.X0;
        r.MapaYSur = s.Y0 + s.Alto;
        r.MapaLatSur = -90;
        r.MapaLonBase = s.LongitudCarta - s.AnguloSidereo;
        r.MapaGradosY = 180.0 / (std::abs(s.Alto) + 1e-14);
        r.MapaGradosX = 360.0 / (std::abs(s.Ancho) + 1e-14);
    }
    GuardaOpciones guarda;
    OpcionesCarta.Modo = ModoEcliptica;
    OpcionesCarta.Sideral = 0;
    OpcionesCarta.DesplazarAR = 0;
    OpcionesCarta.DesplazarDivisiones = 0;
    if (s.Edad <= -9999) s.Edad = EdadDesde("");
    try {
        s.Puntos.reserve(MaxPuntosGlobo);
        s.Valores.reserve(MaxValoresGlobo);
        s.Semiarcos.reserve(179);
    } catch (const std::bad_alloc&) {
        return;
    }
    Lienzo& l = *e.Dispositivo->Lienzo;
    const TFuente fuente = l.Font;
    if (Tiene(s.Opciones, "G") && !BuscarParametro("noEarth")) {
        double v = 0.75;
        if (s.Horizonte) v = std::max(0.75 - (ArmonicoActual - 1) * 0.05, 0.4);
        if (e.Dispositivo->EsMapaBits) v = 0.35;
        for (const TCapaBordesEsfera& c : CapasBordesEsfera(DivisionesCirculo, v)) DibujarRejillaGeografica(s, c);
    }
    DibujarCasasYHorizonte(s);
    CalcularTablaPuntos(s);
    DibujarRejillas(s);
    RotularRejillaEsfera(s);
    // Under the ecliptic and the equator: an edge along one would hide the line the key names.
    DibujarPoliedroDelRegistro(s);
    DibujarZodiaco(s);
    if (Tiene(s.Opciones, "*")) DibujarEstrellasEsfera(s);
    DibujarCurvasDeValores(s);
    DibujarCirculosPlanetas(s);
    DibujarSignosZodiaco(s);
    DibujarMarcadoresPuntos(s);
    if (Tiene(s.Opciones, "E")) CalcularEfemeridesEsfera(s);
    DibujarGlifosPendientes(s);
    l.Font = fuente;
}

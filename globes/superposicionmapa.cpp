/*
 * Lays points, harmonic rings, borders and labels over a computed world map, flat or as a globe,
 * and draws the polar diagrams. DibujarMapaCalculado gives the order of a run: cells first, then
 * the overlays, then coordinates and title. Text files are parsed by readers that touch no canvas,
 * and their positions reach the screen through PuntoMapaPlano on a flat map or
 * ProyectarLatLonGlobo on a globe, which gives no point for the far side. A "volteado" map also
 * depends on the shared axes EjesPoloMapa, which have to be set with FijarPoloMapa before a point
 * is turned.
 */
#include "globes/superposicionmapa.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "astronomy/esfera.h"
#include "chartdrawing/glifos.h"
#include "chartdrawing/sumasarmonicas.h"
#include "chartdrawing/trazos.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "globes/capasmapa.h"
#include "globes/marcomapa.h"
#include "globes/pinturamapa.h"
#include "globes/rejillapoliedro.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

namespace fs = std::filesystem;

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Rad = Pi / 180.0;

int Redondear(double x) {
    // The negated comparison also catches NaN, and 2e9 stays below the largest 32-bit int, so the
    // cast is always defined. In the default rounding mode halves go to the even neighbour: 2.5
    // gives 2 and 3.5 gives 4.
    if (!(std::fabs(x) < 2e9)) throw std::out_of_range("Valor fuera de rango"_cp);
    return static_cast<int>(std::nearbyint(x));
}

bool Contiene(const std::string& t, const char* p) { return t.find(p) != std::string::npos; }

Lienzo* LienzoDe(const TMapaGlobal& mapa) { return mapa.Dispositivo ? mapa.Dispositivo->Lienzo : nullptr; }

// The lines of a text, without their CR.
std::vector<std::string> Lineas(const std::string& texto) {
    // Empty lines inside the text are kept, because the point reader finds the titles by line
    // position and the border reader takes an empty line as the end of a stroke. A final newline
    // adds no extra line.
    std::vector<std::string> r;
    std::size_t i = 0;
    while (i < texto.size()) {
        std::size_t f = texto.find('\n', i);
        if (f == std::string::npos) f = texto.size();
        std::string l = texto.substr(i, f - i);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        r.push_back(std::move(l));
        i = f + 1;
    }
    return r;
}

// Two leading blank-separated reals; `resto` gets what follows them.
bool DosNumeros(const std::string& linea, double& a, double& b, std::string* resto = nullptr) {
    // "12.5 -3.2 Norte" gives 12.5, -3.2 and "Norte"; "12,5 3" fails at the comma and "10 20km" at
    // the letters. The outputs may already have changed when the result is false, so callers must
    // not use them then.
    const char* p = linea.c_str();
    char* fin = nullptr;
    a = std::strtod(p, &fin);
    if (fin == p || !std::isfinite(a)) return false;
    p = fin;
    if (*p != ' ' && *p != '\t') return false;
    b = std::strtod(p, &fin);
    if (fin == p || !std::isfinite(b)) return false;
    if (*fin != '\0' && *fin != ' ' && *fin != '\t') return false;
    if (resto) *resto = Recortar(fin);
    return true;
}

TVector3 Direccion(double latitud, double longitud, double radio) {
    TVector3 v;
    EsfericasACartesianas(v, longitud, latitud, radio);
    return v;
}

// The point turned into the map frame of a "volteado" map.
void Voltear(double& longitud, double& latitud) {
    // The new coordinates come from the projections of the unit vector on the three map axes. The
    // axes are shared state, so they must belong to this map's chart when this runs.
    const TVector3 v = Direccion(latitud, longitud, 1.0);
    const TEjesPoloMapa& e = EjesPoloMapa;
    double lat = 0, lon = 0, rh = 0, r = 0;
    CartesianasAEsfericasConRadio(lat, lon, rh, ProductoEscalar(v, e.EjeMapaX), ProductoEscalar(v, e.EjeMapaY),
                                  ProductoEscalar(v, e.EjeMapaZ), r);
    longitud = lon;
    latitud = lat;
}

}  // namespace

// ---- Readers -------------------------------------------------------------------------------------

TArchivoPuntosMapa LeerArchivoPuntosMapa(const std::string& texto) {
    TArchivoPuntosMapa r;
    const std::vector<std::string> lineas = Lineas(texto);
    if (lineas.size() > 0) r.TituloA = lineas[0].substr(0, 255);
    if (lineas.size() > 1) r.TituloB = lineas[1].substr(0, 36);
    if (lineas.size() > 2) r.TituloC = lineas[2].substr(0, 36);
    // Points start on the fourth line, longitude before latitude. A line that does not begin with
    // two numbers is passed over without ending the list.
    for (std::size_t k = 3; k < lineas.size(); ++k) {
        const std::string l = Recortar(lineas[k]);
        TPuntoArchivoMapa p;
        std::string nombre;
        if (!DosNumeros(l, p.Longitud, p.Latitud, &nombre)) continue;
        p.Nombre = nombre.substr(0, 36);
        r.Puntos.push_back(std::move(p));
    }
    return r;
}

std::vector<std::vector<TLatLon>> LeerTrazosGgrGlobo(const std::string& texto, double giro) {
    std::vector<std::vector<TLatLon>> trazos;
    std::vector<TLatLon> actual;
    auto cerrar = [&] {
        // A moved-from vector is valid but its content is unspecified, so the clear that follows
        // is what guarantees an empty stroke.
        if (!actual.empty()) trazos.push_back(std::move(actual));
        actual.clear();
    };
    for (std::string l : Lineas(texto)) {
        l = Recortar(l.substr(0, 80));
        for (std::size_t p; (p = l.find("  ")) != std::string::npos;) l.erase(p, 1);
        double lat = 0, lon = 0;
        // A line without two numbers lifts the pen: two points, an empty line and three points
        // give two strokes of 2 and 3 points. Here latitude comes first, the reverse of the point
        // files.
        if (l.empty() || !DosNumeros(l, lat, lon)) {
            cerrar();
            continue;
        }
        actual.push_back({lat, NormalizarGrados(lon + giro)});
    }
    cerrar();
    return trazos;
}

// ---- Points and rings ------------------------------------------------------------------------

TPunto PuntoMapaPlano(const TMapaGlobal& mapa, double longitud, double latitud) {
    // Longitude 0 lies on the left edge and latitude -90 on the bottom one. With centre (500, 300)
    // and a map of 720 by 360, longitude 90 and latitude 45 give x = 500 - 360 + 180 = 320 and y =
    // 300 + 180 - 270 = 210.
    return {mapa.CentroX - mapa.AnchoMapa / 2 + Redondear(NormalizarGrados(longitud) * mapa.AnchoMapa / 360.0),
            mapa.CentroY + mapa.AltoMapa / 2 - Redondear((latitud + 90.0) * mapa.AltoMapa / 180.0)};
}

// Ring k joins the points at 360 * k / n degrees from the given one, up to half a turn: n = 5
// gives rings at 72 and 144 degrees. With an even n the last ring shrinks to the antipode. Below n
// = 2 there are no rings.
std::vector<std::vector<TLatLon>> AnillosArmonicos(double latitud, double longitud, int n) {
    std::vector<std::vector<TLatLon>> anillos;
    if (n / 2 < 1) return anillos;
    const TVector3 v = Direccion(latitud, longitud, 1.0);
    // Any helper direction well away from v gives the same rings; a fixed
    // seed keeps the drawing the same from call to call.
    std::mt19937 azar(4913);
    std::uniform_real_distribution<double> lonAzar(0.0, 360.0), latAzar(-30.0, 30.0);
    TVector3 u;
    bool hallado = false;
    for (int intento = 0; intento < 20 && !hallado; ++intento) {
        u = Direccion(latAzar(azar), lonAzar(azar), 1.0);
        // A cosine under 0.5 in size puts the helper 60 to 120 degrees from v, so the cross
        // product below cannot come near zero. After 20 failed tries the result is empty.
        hallado = std::fabs(ProductoEscalar(v, u)) < 0.5;
    }
    if (!hallado) return anillos;
    TVector3 e1, e2;
    // e1 and e2 are perpendicular unit vectors across v. Each ring point is cos(rho) along v plus
    // sin(rho) along a direction turning in their plane, which keeps it at the angle rho from v.
    ProductoVectorial(v, u, e1);
    NormalizarVectorSimple(e1);
    ProductoVectorial(e1, v, e2);
    NormalizarVectorSimple(e2);
    for (int k = 1; k <= n / 2; ++k) {
        const double rho = 2.0 * Pi * k / n;
        // Even rings are the ones drawn dashed, so they get twice the points. Both counts divide
        // by 4, which lets the dash pattern close evenly.
        const int S = k % 2 == 1 ? 120 : 240;
        std::vector<TLatLon> anillo;
        anillo.reserve(S + 1);
        // The last point repeats the first one, so the ring closes without a special case.
        for (int s = 0; s <= S; ++s) {
            const double a = 2.0 * Pi * s / S;
            const double px = std::cos(rho) * v.x + std::sin(rho) * (std::cos(a) * e1.x + std::sin(a) * e2.x);
            const double py = std::cos(rho) * v.y + std::sin(rho) * (std::cos(a) * e1.y + std::sin(a) * e2.y);
            const double pz = std::cos(rho) * v.z + std::sin(rho) * (std::cos(a) * e1.z + std::sin(a) * e2.z);
            double lat = 0, lon = 0, rh = 0;
            CartesianasAEsfericas(lat, lon, rh, px, py, pz);
            anillo.push_back({lat, lon});
        }
        anillos.push_back(std::move(anillo));
    }
    return anillos;
}

void DibujarAnillosArmonicos(TMapaGlobal& mapa, bool primeraPasada, int n, double latitud, double longitud,
                             int anchoPluma, TColor color) {
    Lienzo* l = LienzoDe(mapa);
    if (!l) return;
    ConservarDispositivo conservar(*mapa.Dispositivo);
    l->Pen.Ancho = anchoPluma;
    l->Pen.Estilo = EstiloPluma::Solida;
    l->Pen.Color = ColorDeDispositivo(color);
    const auto anillos = AnillosArmonicos(latitud, longitud, n);
    for (std::size_t a = 0; a < anillos.size(); ++a) {
        const int k = static_cast<int>(a) + 1;
        TPunto anterior{};
        for (std::size_t s = 0; s < anillos[a].size(); ++s) {
            const TPunto p = PuntoMapaPlano(mapa, anillos[a][s].Longitud, anillos[a][s].Latitud);
            // On the second pass even rings draw two segments and skip two. With 240 steps of 1.5
            // degrees, a dash and a gap each cover 3 degrees of the ring's turn.
            const bool trazo = primeraPasada || k % 2 == 1 || s % 4 == 0 || s % 4 == 1;
            // A jump of a quarter of the map's width or more means that the ring left by one side
            // and came back by the other, or passed close to a pole; joining the two points would
            // draw a line across the map.
            if (s > 0 && std::abs(p.x - anterior.x) < mapa.AnchoMapa / 4.0 && trazo) {
                l->MoveTo(anterior.x, anterior.y);
                l->LineTo(p.x, p.y);
            }
            anterior = p;
        }
    }
}

std::string TextoRejillaMapa(const TMapaGlobal& mapa) {
    if (!mapa.Rejilla) return {};
    // The cut falls at the end, so a long grid name loses the face count first.
    return (mapa.Rejilla->Nombre + "  n=" + std::to_string(mapa.Rejilla->NumCaras)).substr(0, 36);
}

void RotularRejillaMapa(TMapaGlobal& mapa) {
    Lienzo* l = LienzoDe(mapa);
    if (!l || !mapa.Rejilla) return;
    l->Brush.Estilo = EstiloBrocha::Solida;
    l->Brush.Color = ColorDeFondo(0xFFFFFF);
    const int th = l->TextHeight("M");
    l->TextOut(mapa.CentroX - mapa.AnchoMapa / 2, mapa.CentroY - mapa.AltoMapa / 2 - (5 * th) / 2,
               TextoRejillaMapa(mapa));
}

// Works in two modes. With `cargar` the points replace the contents of ListaEquatorial and nothing
// is drawn, so no canvas is needed; otherwise titles, rings and discs are drawn. A file that
// cannot be read returns before the list is emptied, so the earlier list survives.
void DibujarArchivoPuntos(TMapaGlobal& mapa, bool cargar, bool anillos, const std::string& archivo, int n) {
    std::string texto;
    const std::string nombre = NombreSeguro(archivo);
    if (nombre.empty() || !LeerArchivo(CarpetaTrabajo() / RutaDe1252(nombre), texto)) return;
    const TArchivoPuntosMapa a = LeerArchivoPuntosMapa(texto);
    Lienzo* l = LienzoDe(mapa);
    if (!cargar && !l) return;
    // Fixes the shared axes for this chart before Voltear uses them in the loop.
    if (mapa.Volteado) FijarPoloMapa(mapa.LatitudCarta, mapa.LongitudCarta);
    // Optional because the loading mode may run without a device.
    std::optional<ConservarDispositivo> conservar;
    if (mapa.Dispositivo) conservar.emplace(*mapa.Dispositivo);
    if (cargar) {
        ListaEquatorial.Cuenta = 0;
    } else {
        // The titles go on white whatever colour the last cell left in the brush.
        l->Brush.Estilo = EstiloBrocha::Solida;
        l->Brush.Color = ColorDeFondo(0xFFFFFF);
        RotularRejillaMapa(mapa);
        const int th = l->TextHeight("M");
        const int derecha = mapa.CentroX + mapa.AnchoMapa / 2;
        const int arriba = mapa.CentroY - mapa.AltoMapa / 2;
        // The map's own header takes the two lines above the box at the left: the
        // file's titles stand in a column at the right, the first one on top.
        l->TextOut(derecha - l->TextWidth(a.TituloA), arriba - (7 * th) / 2, a.TituloA);
        l->TextOut(derecha - l->TextWidth(a.TituloB), arriba - (5 * th) / 2, a.TituloB);
        l->TextOut(derecha - l->TextWidth(a.TituloC), arriba - (3 * th) / 2, a.TituloC);
    }
    // A yellow disc with a dark green rim, at least 5 pixels across the
    // radius: the point must stand out from the map's pale and yellow cells.
    const int radio = std::max(DecimasMmAPixeles(7), 5);
    const TColor pluma = ColorHsb(120, 1, 0.45), relleno = ColorHsb(60, 1, 1);
    // Each point is taken by value since Voltear changes its coordinates in place.
    for (TPuntoArchivoMapa p : a.Puntos) {
        if (mapa.Volteado) Voltear(p.Longitud, p.Latitud);
        if (cargar) {
            // The test comes before the write, so a full list throws instead of being overrun. The
            // points loaded up to then stay in it.
            if (ListaEquatorial.Cuenta >= MaxListaEquatorial) throw std::out_of_range("Valor fuera de rango"_cp);
            ListaEquatorial.Ascension[ListaEquatorial.Cuenta] = p.Longitud;
            ListaEquatorial.Declinacion[ListaEquatorial.Cuenta] = p.Latitud;
            ++ListaEquatorial.Cuenta;
            continue;
        }
        TPunto s;
        if (mapa.Globo || mapa.RelievePoliedro) {
            const std::optional<TPunto> q = ProyectarLatLonGlobo(mapa, p.Latitud, p.Longitud);
            if (!q) continue;
            s = *q;
        } else {
            s = PuntoMapaPlano(mapa, p.Longitud, p.Latitud);
        }
        // The rings first, so that the point's disc stays on top of them.
        if (anillos && !mapa.Globo) {
            // The broad band goes down first and the thin line over it, so the rings stand out
            // from both dark and light cells.
            DibujarAnillosArmonicos(mapa, true, n, p.Latitud, p.Longitud, 5 * DecimasMmAPixeles(1), 0x00FFFF);
            DibujarAnillosArmonicos(mapa, false, n, p.Latitud, p.Longitud, DecimasMmAPixeles(1), 0x000000);
        }
        DibujarElipseLlena(*l, s.x, s.y, radio, radio, ColorDeFondo(relleno), ColorDeDispositivo(pluma), 2);
    }
}

// ---- Globe borders -----------------------------------------------------------------------------

std::optional<TPunto> ProyectarLatLonGlobo(TMapaGlobal& mapa, double latitud, double longitud) {
    if (mapa.RelievePoliedro && mapa.Rejilla) {
        // On a polyhedron the point lies on the plane of the face it hits, and the whole face
        // counts as visible or hidden by its side towards the view. A direction that hits no face
        // gives face 0, for which PuntoFueraDeCara is false, so nothing is projected.
        int cara = 0;
        const double distancia = BuscarCaraPoliedro(*mapa.Rejilla, longitud, latitud, cara);
        if (!PuntoFueraDeCara(*mapa.Rejilla, cara, mapa.Vista)) return std::nullopt;
        // Halving the distance matches the sphere of radius 0.5 below: a face plane at distance 1
        // along the direction lands on that sphere.
        return ProyectarEnGlobo(mapa, Direccion(latitud, longitud, distancia / 2));
    }
    const TVector3 p = Direccion(latitud, longitud, 0.5);
    // The positive product keeps the half turned towards the view; a point exactly on the rim is
    // left out.
    if (!(ProductoEscalar(p, mapa.Vista) > 0)) return std::nullopt;
    return ProyectarEnGlobo(mapa, p);
}

void TrazarSegmentoGlobo(TMapaGlobal& mapa, const TLatLon& a, const TLatLon& b) {
    Lienzo* l = LienzoDe(mapa);
    if (!l) return;
    const auto pa = ProyectarLatLonGlobo(mapa, a.Latitud, a.Longitud);
    const auto pb = ProyectarLatLonGlobo(mapa, b.Latitud, b.Longitud);
    // A segment with a hidden end is dropped whole, not clipped, so a border can stop up to one
    // segment before the rim.
    if (!pa || !pb) return;
    l->MoveTo(pa->x, pa->y);
    l->LineTo(pb->x, pb->y);
}

void TrazarArchivoGgrGlobo(TMapaGlobal& mapa, const std::string& ruta, double giro) {
    const std::string nombre = MayusculasSinAcentos(fs::path(ruta).filename().string());
    // The test looks at the file name alone, upper-cased, so a folder that contains these letters
    // does not exclude its files.
    if (!mapa.Lemb && Contiene(nombre, "XP")) return;
    std::string texto;
    if (!LeerArchivo(fs::path(ruta), texto)) return;
    for (const auto& trazo : LeerTrazosGgrGlobo(texto, giro))
        for (std::size_t k = 1; k < trazo.size(); ++k) TrazarSegmentoGlobo(mapa, trazo[k - 1], trazo[k]);
}

void TrazarBordesGlobo(TMapaGlobal& mapa, const std::string& carpeta, const std::string& mascara, TColor color,
                       int anchoPluma, double giro) {
    Lienzo* l = LienzoDe(mapa);
    if (!l) return;
    ConservarDispositivo conservar(*mapa.Dispositivo);
    l->Pen.Ancho = anchoPluma;
    l->Pen.Estilo = EstiloPluma::Solida;
    l->Pen.Color = ColorDeDispositivo(color);
    fs::path dir = carpeta.empty() ? CarpetaTrabajo() : RutaDe1252(carpeta);
    auto nombres = ListarArchivos(dir, mascara);
    // When the given folder has no match the working folder is searched, and `dir` changes with it
    // because the paths below are built from it.
    if (nombres.empty()) {
        dir = CarpetaTrabajo();
        nombres = ListarArchivos(dir, mascara);
    }
    for (const std::string& n : nombres) TrazarArchivoGgrGlobo(mapa, (dir / RutaDe1252(n)).string(), giro);
}

// ---- End of a run --------------------------------------------------------------------------

void DibujarSuperposicionesMapa(TMapaGlobal& mapa) {
    // The order sets what covers what: flat layers, the grid's label, globe borders, and the
    // file's points on top. "nogeo" suppresses only the flat layers; the globe borders depend on
    // `Globo` and `Capas`.
    Lienzo* l = LienzoDe(mapa);
    if (!l || mapa.GloboDoble) return;
    ConservarDispositivo conservar(*mapa.Dispositivo);
    if (!BuscarParametro("nogeo")) {
        const std::string opciones = BuscarParametro("nopol") ? "NP" : "";
        if (mapa.Volteado) FijarPoloMapa(mapa.LatitudCarta, mapa.LongitudCarta);
        if (!mapa.Globo && mapa.Capas) {
            TMarcoMapa m;
            m.DesplazamientoBordes = mapa.SideralGreenwich;
            m.AnguloSidereo = mapa.SideralLocal;
            m.LatitudCentro = mapa.LatitudCarta;
            m.LongitudCentro = 0;
            m.LongitudCarta = 0;
            m.Horizonte = m.Ecliptica = false;
            m.Girado = mapa.Volteado;
            m.Invertido = true;
            m.DesplazamientoSidereo = false;
            m.TonoBordes = 120;
            m.SaturacionBordes = 1.0;
            m.BrilloBordes = 0.9;
            m.GrosorBordes = DecimasMmAPixeles(2);
            // The frame's box is the one PuntoMapaPlano uses, with its left edge at CentroX -
            // AnchoMapa / 2, so both place things in the same rectangle. A change to either has to
            // be made in both.
            m.OrigenX = m.XMin = mapa.CentroX - mapa.AnchoMapa / 2;
            m.OrigenY = m.YMin = mapa.CentroY - mapa.AltoMapa / 2;
            m.AnchoMapa = mapa.AnchoMapa;
            m.AltoMapa = mapa.AltoMapa;
            m.XMax = m.XMin + mapa.AnchoMapa;
            m.YMax = m.YMin + mapa.AltoMapa;
            m.Dispositivo = mapa.Dispositivo;
            DibujarCapasMapa(CarpetaDatos, "X*.ggr", opciones, m);
        }
    }
    RotularRejillaMapa(mapa);
    if (mapa.Globo && mapa.Capas)
        TrazarBordesGlobo(mapa, CarpetaDatos, "X*.ggr", 0x008000, DecimasMmAPixeles(2), mapa.GiroGlobo);
    bool hay = false;
    const std::string puntos = LeerParametroTexto("puntos=", "", hay);
    // The rounded harmonic becomes the ring divisor: harmonic 5 draws rings at 72 and 144 degrees
    // round each point.
    if (hay) DibujarArchivoPuntos(mapa, false, mapa.Anillos, puntos, Redondear(ArmonicoActual));
}

void DibujarMapaCalculado(TMapaGlobal& mapa) {
    DibujarCeldasMapa(mapa);
    OcultarProgreso();
    DibujarResumenMapa(mapa);
    DibujarEscalaColorMapa(mapa);
    // The harmonic tables are released once cells, summary and scale are done. A new step that
    // reads them has to go above this line.
    LiberarTablasArmonicas(mapa);
    DibujarSuperposicionesMapa(mapa);
    DibujarCoordenadasMapa(mapa);
    DibujarTituloMapa(mapa);
}

// ---- Polar diagrams --------------------------------------------------------------------------

std::vector<double> MuestrearCirculoMapa(TMapaGlobal& mapa, bool reiniciar, char tipo, int cuenta, double x,
                                         TRangoMuestras& rango) {
    // Sets the shared obliquity from this map before any sample of type 'z' is converted from
    // ecliptic to equatorial coordinates.
    OblicuidadVigente = mapa.Oblicuidad;
    // Passing false keeps the range of an earlier call and widens it, so several curves can share
    // one scale.
    if (reiniciar) rango = {};
    const int W = std::max(mapa.Columnas, 1), H = std::max(mapa.Filas, 1);
    // The synthesis reads the column longitudes; the polar path computes no grid.
    if (static_cast<int>(mapa.Longitud.size()) != mapa.Columnas) {
        mapa.Longitud.assign(std::max(mapa.Columnas, 0), 0.0);
        // Puts each longitude at the middle of its column: 36 columns give 5, 15 and so on up to
        // 355. The terms are then marked as not ready, since they may rest on other longitudes.
        for (int i = 1; i <= mapa.Columnas; ++i) mapa.Longitud[i - 1] = (i - 0.5) * 360.0 / mapa.Columnas;
        mapa.TerminosListos = false;
    }
    const int fila = std::clamp(H / 2, 1, H);
    std::vector<double> muestras(std::max(cuenta, 0));
    for (int k = 0; k < cuenta; ++k) {
        // Spreads the samples over the columns, numbered from 1. With 360 samples and 36 columns,
        // k = 0 falls in column 1 and k = 359 in column 36, while the angles run from 1 to 360
        // degrees.
        const int columna = std::clamp(static_cast<int>(double(k) / cuenta * W) + 1, 1, W);
        const double angulo = double(k + 1) / cuenta * 360.0;
        double lon = angulo, lat = x;
        if (tipo == 'z') EclipticasAEcuatoriales(lon, lat, angulo, x);
        const double v = ValorDeMapa(mapa, fila, columna, lon, lat).Valor;
        muestras[k] = v;
        rango.Maximo = std::max(rango.Maximo, v);
        rango.Minimo = std::min(rango.Minimo, v);
    }
    return muestras;
}

// Types 1 and 2 draw the frame with its key, circles and spokes, then a solid curve. Type 0 adds
// only a dashed curve and so has to come after a framed call with the same centre, radius and
// range.
void DibujarDiagramaPolar(TMapaGlobal& mapa, int tipo, int cx, int cy, int radio, double tono,
                          const std::vector<double>& muestras, int n, double giro, double maximo, double minimo) {
    Lienzo* l = LienzoDe(mapa);
    if (!l) return;
    ConservarDispositivo conservar(*mapa.Dispositivo);
    l->Pen.Ancho = DecimasMmAPixeles(2);
    l->Pen.Estilo = EstiloPluma::Solida;
    l->Pen.Color = ColorDeDispositivo(0);
    const int g = Redondear(0.96 * radio);
    // Angles run counterclockwise from the right; y is subtracted because it grows downwards on
    // the canvas.
    auto punto = [&](double grados, double r) {
        return TPunto{cx + Redondear(r * std::cos(grados * Rad)), cy - Redondear(r * std::sin(grados * Rad))};
    };
    if (tipo == 1 || tipo == 2) {
        char a[40], b[40];
        std::snprintf(a, sizeof a, "%12.1f", minimo);
        std::snprintf(b, sizeof b, "%12.1f", maximo);
        const std::string rango = (Recortar(a) + "  " + Recortar(b)).substr(0, 24);
        const int th = l->TextHeight("M");
        l->TextOut(cx - g, cy + g - th, rango);
        // The key of the two scales: the radius runs from the lowest sum at the
        // centre to the highest at the inner circle; which curve is which. It
        // takes the two lower corners of the frame, above the range, and is
        // left out where the corners cannot hold it clear of the numbers 3 and 4.
        const std::string escala = "suma (centro, borde):";
        std::string curvaA, curvaB;
        if (tipo == 1) {
            char paralelo[48];
            std::snprintf(paralelo, sizeof paralelo, "continua: paralelo %.4g° %c"_cp, std::fabs(mapa.LatitudCarta),
                          mapa.LatitudCarta < 0 ? 'S' : 'N');
            curvaA = paralelo;
            curvaB = "a trazos: ecuador";
        } else {
            curvaB = "curva: eclíptica"_cp;
        }
        const int anchoDerecho = std::max(l->TextWidth(curvaA), l->TextWidth(curvaB));
        if (g >= 12 * th && l->TextWidth(escala) + anchoDerecho + th <= 2 * g) {
            l->TextOut(cx - g, cy + g - 2 * th, escala);
            if (!curvaA.empty()) l->TextOut(cx + g - l->TextWidth(curvaA), cy + g - 2 * th, curvaA);
            l->TextOut(cx + g - l->TextWidth(curvaB), cy + g - th, curvaB);
        }
        DibujarCirculo(*l, cx, cy, g, -1, ColorDeDispositivo(0), l->Pen.Ancho);
        DibujarCirculo(*l, cx, cy, Redondear(0.96 * g), -1, ColorDeDispositivo(0), l->Pen.Ancho);
        // The size and name of the font change for the numbers, so the whole font is kept here and
        // put back after the loop.
        const TFuente guardada = l->Font;
        TamanoDeLetraParaAltura("Arial", g / 10);
        l->Font.Nombre = "Arial";
        for (int k = 1; k <= 12; ++k) {
            const TPunto fin = punto(30.0 * k + 180.0, g);
            l->MoveTo(cx, cy);
            l->LineTo(fin.x, fin.y);
            // Each mark stands in the middle of its sector: 1 at 195 degrees, just below the left
            // horizontal, and 4 at 285, just past the bottom.
            const TPunto r = punto((k - 0.5) * 30.0 + 180.0, 0.8 * g);
            if (tipo == 1) {
                const std::string t = std::to_string(k);
                l->TextOut(r.x - l->TextWidth(t) / 2, r.y - l->TextHeight(t) / 2, t);
            } else {
                EstamparSimbolo(k, r.x, r.y, g / 10, ColorDeDispositivo(0), *l);
            }
        }
        l->Font = guardada;
    }
    // A nearly flat curve would divide by almost zero below; the frame already drawn stays.
    if (std::fabs(maximo - minimo) < 0.001) return;
    // When the sums take both signs, a circle marks zero. A minimum of -2 and a maximum of 6 put
    // it at a quarter of the inner radius, 0.24 * g.
    if (minimo < 0 && maximo > 0)
        DibujarCirculo(*l, cx, cy, Redondear(0.96 * g * (-minimo) / (maximo - minimo)), -1, ColorDeDispositivo(0),
                       l->Pen.Ancho);
    l->Pen.Ancho = DecimasMmAPixeles(4);
    l->Pen.Estilo = EstiloPluma::Solida;
    l->Pen.Color = ColorDeDispositivo(ColorHsb(tono, 1, 1));
    TPunto anterior{};
    for (int k = 1; k <= std::min<int>(n, static_cast<int>(muestras.size())); ++k) {
        // This comes to the sample's angle minus `giro` plus 270, so the angle equal to `giro`
        // points straight down, where sector 4 begins. With `giro` 90, angle 0 falls on the left,
        // where sector 1 begins.
        const double u = double(k) / n * 360.0 - (giro - 90.0) + 180.0;
        const TPunto p = punto(u, g * (muestras[k - 1] - minimo) * 0.96 / (maximo - minimo));
        if (k > 1 && (tipo != 0 || k % 4 == 0 || k % 4 == 3)) {
            l->MoveTo(anterior.x, anterior.y);
            l->LineTo(p.x, p.y);
        }
        anterior = p;
    }
}

void DibujarDiagramasPolares(TMapaGlobal& mapa) {
    if (!LienzoDe(mapa)) return;
    TRangoMuestras rango;
    // Both circles are sampled before either is drawn. The first call resets the range and the
    // second widens it, so the two curves share one scale and can be compared.
    const std::vector<double> paralelo = MuestrearCirculoMapa(mapa, true, 'e', 360, mapa.LatitudCarta, rango);
    const std::vector<double> ecuador = MuestrearCirculoMapa(mapa, false, 'e', 360, 0.0, rango);
    // A quarter of the width as radius, with centres the same distance left and right of the
    // middle, sets the two diagrams side by side across the map.
    const int r = mapa.AnchoMapa / 4;
    const double tono = mapa.Columnas;
    DibujarDiagramaPolar(mapa, 1, mapa.CentroX - r, mapa.CentroY, r, tono, paralelo, 360, mapa.MeridianoInferior,
                         rango.Maximo, rango.Minimo);
    DibujarDiagramaPolar(mapa, 0, mapa.CentroX - r, mapa.CentroY, r, tono, ecuador, 360, mapa.MeridianoInferior,
                         rango.Maximo, rango.Minimo);
    TRangoMuestras rangoEcl;
    const std::vector<double> ecliptica = MuestrearCirculoMapa(mapa, true, 'z', 360, 0.0, rangoEcl);
    DibujarDiagramaPolar(mapa, 2, mapa.CentroX + r, mapa.CentroY, r, tono, ecliptica, 360, 90.0, rangoEcl.Maximo,
                         rangoEcl.Minimo);
}

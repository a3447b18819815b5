/*
 * Searches a sphere for the poles around which a set of points shows the most symmetry,
 * concentration or regularity, then draws the scored map and writes the scan as text.
 * AnalizarPuntosEsfera drives a run: grid geometry and options first, then the points, their
 * inversion and tilt, and last either a short path that ends the run or the cell-by-cell scan and
 * its results. The run's settings and buffers travel in one TAnalisisEsfera, while the point lists
 * are globals. ListaGirada is scratch that many steps overwrite, so code that needs particular
 * points there must copy them in first. The grid geometry has to be fixed before anything that
 * divides by the number of rows.
 */
#include "globes/analisisesfera.h"

#include "foundations/limites.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>

#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "globes/conectividad.h"
#include "globes/geometriapuntos.h"
#include "globes/capasmapa.h"
#include "globes/informesesfera.h"
#include "globes/mapaanalisis.h"
#include "globes/marcomapa.h"
#include "foundations/dispositivo.h"
#include "globes/puntuacionpolos.h"
#include "harmonics/legendre.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

// ListaPuntos holds the points under analysis, changed in place by the inversion and the tilt.
// ListaCopia keeps them as they were between those two steps, ListaGirada is the scratch list, and
// ListaComprobacion serves only the inversion check.
std::unique_ptr<TListaPuntos> ListaPuntos, ListaCopia, ListaGirada, ListaComprobacion;

void IniciarConjuntosPuntos() {
    ListaPuntos.reset();
    ListaCopia.reset();
    ListaGirada.reset();
    ListaComprobacion.reset();
    CuentaCapas = 0;
}

// Rows -181..180 and columns 0..721 lie row after row in one block, so (0, 1) is element 181 * 722
// + 1 = 130683. The scan fills at most rows -180..179 and columns 1..720, which leaves a spare
// line of cells on each side.
float& TRejillaPuntuacion::operator()(int fila, int columna) {
    if (fila < -181 || fila > 180 || columna < 0 || columna > 721)
        throw std::out_of_range("Celda fuera de la rejilla de puntuación"_cp);
    return celdas_[std::size_t(fila + 181) * 722 + std::size_t(columna)];
}

// The cast lets the bounds check live in one place; it changes nothing, as the cell is only read
// and handed back by value.
float TRejillaPuntuacion::operator()(int fila, int columna) const {
    return const_cast<TRejillaPuntuacion&>(*this)(fila, columna);
}

// Row numbers may be negative: row -180 is element 541. The size test makes a call fail with an
// exception before the 1442 entries are allocated, or after LiberarAnalisis has emptied them.
int& TAnalisisEsfera::Celdas(int fila) {
    if (fila < -721 || fila > 720 || CeldasPorFila.size() < 1442)
        throw std::out_of_range("Fila fuera de rango: " + std::to_string(fila));
    return CeldasPorFila[std::size_t(fila + 721)];
}

float& TAnalisisEsfera::AnchoDeCelda(int fila) {
    if (fila < -721 || fila > 720 || AnchoCelda.size() < 1442)
        throw std::out_of_range("Fila fuera de rango: " + std::to_string(fila));
    return AnchoCelda[std::size_t(fila + 721)];
}

// Clearing a vector keeps its capacity, so each one is also asked to shrink. The pages of
// Transformada are released while the object still exists, then the object itself. The global
// point lists are left as they are.
void LiberarAnalisis(TAnalisisEsfera& a) {
    LeyendaCapas.reset();
    CuentaCapas = 0;
    a.CeldasPorFila.clear();
    a.CeldasPorFila.shrink_to_fit();
    a.AnchoCelda.clear();
    a.AnchoCelda.shrink_to_fit();
    if (a.Transformada) LiberarVectorPaginado(*a.Transformada);
    a.Transformada.reset();
    a.Rejilla.reset();
    a.TablaCoseno.clear();
    a.TablaCoseno.shrink_to_fit();
    a.TablaSeno.clear();
    a.TablaSeno.shrink_to_fit();
}

// Without " solo" in the place text, the default "hihevr" turns on all four flags. With it, up to
// 24 characters from the start of the text are searched instead: "hiv solo" sets FlagHi and FlagV
// and clears FlagHe and FlagR. Case counts, since a capital "H" sets both FlagHe and FlagHi.
void LeerTiposDePar(const std::string& lugar, TAnalisisEsfera& a) {
    a.TiposDePar = "hihevr";
    const std::size_t solo = lugar.find(" solo");
    if (solo != std::string::npos) a.TiposDePar = lugar.substr(0, std::min<std::size_t>(solo, 24));
    auto hay = [&](const char* t) { return a.TiposDePar.find(t) != std::string::npos; };
    const bool mayor = hay("H");
    a.FlagHe = hay("he") || mayor ? 1 : 0;
    a.FlagHi = hay("hi") || mayor ? 1 : 0;
    a.FlagV = hay("v") ? 1 : 0;
    a.FlagR = hay("r") ? 1 : 0;
}

namespace {

struct TPalabraModo {
    const char* Palabra;
    char Letra;
};
// The order of the entries matters, because the last word found wins. A text with "smetri" matches
// both "metri" and "smetr", and ends as 'k' only because that entry comes after 'K'.
constexpr TPalabraModo PalabrasModo[] = {
    {"mixto", 'm'}, {"refle", 'r'}, {"verti", 'v'}, {"Verti", 'V'}, {"horiz", 'H'}, {"yoriz", 'h'},
    {"ecuat", 'e'}, {"polar", 'p'}, {"tripol", 'P'}, {"arcos", 'C'}, {"belly", '1'}, {"zonal", '2'},
    {"secto", '3'}, {"clust", '4'}, {"vacio", '0'}, {"voron", 'Z'}, {"metri", 'K'}, {"smetr", 'k'},
};

// The letter from the table is saved in base before the last three words may replace it, so "polar
// flor" returns 'A' with base 'p'. Among those three "donoth" beats "foldin", which beats "flor".
// If no word is found both letters are a blank, which the scoring treats as the mode weighed by
// the pair flags.
char ElegirModoCon(const std::function<bool(const char*)>& hay, char& base) {
    char modo = ' ';
    for (const TPalabraModo& p : PalabrasModo)
        if (hay(p.Palabra)) modo = p.Letra;
    base = modo;
    if (hay("flor")) modo = 'A';
    if (hay("foldin")) modo = 'f';
    if (hay("donoth")) modo = 'P';
    return modo;
}

// The sign is dropped and the limit is applied in 64 bits, before the narrowing to int: -60 with
// limit 48 gives 48.
int EnteroAcotado(double x, int limite) {
    const long long r = Round(std::fabs(x));
    return static_cast<int>(std::min<long long>(r, limite));
}

void EscribirTrabajo(const std::string& nombre, std::string_view contenido) {
    if (!EscribirArchivoSeguro(BuscarArchivo(CarpetaTrabajo(), nombre), contenido))
        throw std::runtime_error("No se pudo escribir el archivo " + nombre);
}

// The point file (a bare name in the working folder), as LeerArchivoEventos reads it.
std::string LeerPuntosTrabajo(const std::string& archivo) {
    // An empty name, a folder and an unreadable file all end in the same exception. The error_code
    // form of is_regular_file keeps a failing file system from throwing an error of its own.
    const std::string nombre = NombreSeguro(archivo);
    const fs::path ruta = BuscarArchivo(CarpetaTrabajo(), nombre);
    std::string contenido;
    std::error_code ec;
    if (nombre.empty() || !fs::is_regular_file(ruta, ec) || !LeerArchivo(ruta, contenido))
        throw std::runtime_error("No se pudo leer el archivo de puntos " + archivo);
    return contenido;
}

// In these modes the scan covers both hemispheres; in the others it starts at the equator and goes
// north. LimiteBusqueda and ExplorarLatitudes both ask here, so the estimated work matches the
// rows really scanned.
bool EsModoEsferaEntera(char m) {
    return m == '1' || m == '2' || m == '3' || m == '4' || m == 'Z' || m == 'K' || m == 'k';
}

std::string Linea6(int n) { return RealATexto(6, 0, n); }

// Progress window shown for the search and hidden on every way out.
struct ProgresoBusqueda {
    ProgresoBusqueda() {
        MostrarProgreso("Explorando Latitudes");
        AvanzarProgreso(0);
    }
    ~ProgresoBusqueda() { OcultarProgreso(); }
};

}  // namespace

char ElegirModo(const std::string& opciones, char& base) {
    return ElegirModoCon([&](const char* p) { return opciones.find(p) != std::string::npos; }, base);
}

char ElegirModoParametros(char& base) {
    return ElegirModoCon([](const char* p) { return BuscarParametro(p); }, base);
}

// Turns the step into a whole number of rows per quadrant, then recomputes the step so that the
// rows fill 90 degrees exactly: a step of 7 gives 90 / 7 = 12.86, so 13 rows of 6.923 degrees.
// Only the size of the product counts, which leaves the sign of W free for PesoCoseno. The negated
// test also refuses a NaN.
void GeometriaBusqueda(double factorPaso, double subarmonico, TAnalisisEsfera& a) {
    double paso = std::fabs(subarmonico * factorPaso);
    if (!(paso > 0) || !std::isfinite(paso))
        throw std::runtime_error(
            "El paso de latitud es nulo: elija un subarmónico (W) y un valor de \"scan=\" distintos de cero"_cp);
    paso = std::min(paso, 45.0);
    const double filas = std::round(90.0 / paso);
    // The comparison is made on the double, because a tiny step gives a row count too large to
    // convert to int.
    a.FilasPorCuadrante = filas > 179 ? 180 : std::max(1, static_cast<int>(filas));
    a.PasoLatitud = 90.0 / a.FilasPorCuadrante;
}

int CeldasDeFila(double phi, int filasPorCuadrante, bool flat) {
    int celdas = flat ? 4 * filasPorCuadrante
                      : static_cast<int>(Round(4.0 * filasPorCuadrante * std::cos(phi * M_PI / 180.0) + 0.5));
    if (celdas % 2 != 0) ++celdas;
    return std::clamp(celdas, 1, 720);
}

// Adds up the same rows, with the same cell counts, as the scan will visit. One row per quadrant
// has its centre at 45 degrees and 4 cells, so the total is 4 for the half sphere and 8 for the
// whole one.
long long CeldasBusqueda(int filasPorCuadrante, bool esferaEntera, bool flat) {
    const double paso = 90.0 / filasPorCuadrante;
    long long celdas = 0;
    for (int i = esferaEntera ? -filasPorCuadrante : 0; i < filasPorCuadrante; ++i)
        celdas += CeldasDeFila((i + 0.5) * paso, filasPorCuadrante, flat);
    return celdas;
}

// Takes the work of a scan as cells times the square of the number of points, and returns an empty
// text when that fits. The modes that score no cell are exempt. The product is kept in double so
// that large counts cannot overflow, and subarmonico must not be zero here, which
// GeometriaBusqueda has already ensured.
std::string LimiteBusqueda(int cuenta, double scan, double subarmonico, const TAnalisisEsfera& a) {
    const char m = a.ModoAnalisis;
    if (m == '0' || m == 'C' || m == 'P' || m == 'p' || cuenta <= 0) return {};
    const bool entera = EsModoEsferaEntera(m);
    const double n2 = double(cuenta) * double(cuenta);
    auto trabajo = [&](int filas) { return double(CeldasBusqueda(filas, entera, a.Flat)) * n2; };
    if (trabajo(a.FilasPorCuadrante) <= double(LimiteBarkinTrabajo)) return {};
    int filas = a.FilasPorCuadrante - 1;
    while (filas >= 1 && trabajo(filas) > double(LimiteBarkinTrabajo)) --filas;
    // Rounding up to four decimals keeps the advice usable. For 35 rows and W = 1, 90 / 35.5 =
    // 2.53521 becomes 2.5353, which gives 35 rows again; 2.5352 would round to 36 and be refused
    // once more.
    if (filas >= 1) {
        // Rows = round(90 / step): a step just above 90 / (rows + 0.5) gives these rows.
        const double minimo = std::ceil(90.0 / (filas + 0.5) / std::fabs(subarmonico) * 1e4) / 1e4;
        return MensajeMinimo("barkin", "scan=", scan, minimo);
    }
    // Even a single row per quadrant is too much work, so a coarser step cannot help and the
    // message names the largest number of points that would fit.
    const double maximo = std::floor(std::sqrt(double(LimiteBarkinTrabajo) / double(CeldasBusqueda(1, entera, a.Flat))));
    return MensajeLimite("barkin", "puntos del archivo", cuenta, maximo);
}

namespace {

// The spherical term at a cell, scaled to the row's cells.
double TerminoCelda(const TAnalisisEsfera& a, double phi, double lambda, double escalaTermino) {
    return double(EvaluarTerminoEsferico(a.NLegge, a.MLegge, phi, lambda).Coseno) * escalaTermino;
}

// The symmetry counts of the points turned to the cell's pole, weighed as the mode asks.
double PuntuarPorSimetrias(char modo, int cuenta, TListaPuntos& lista, TListaPuntos& girada, int nH, double phi,
                           double lambda, double escalaTermino, std::string& linea, TAnalisisEsfera& a) {
    double puntos = 0;
    // The turned points go to the scratch list and lista stays as it was, so each cell starts from
    // the same positions and no rounding error builds up from cell to cell.
    GirarPuntos(false, cuenta, lista, girada, phi, lambda, 0.0);
    if (modo == 'H' || modo == 'h' || modo == 'v') MultiplicarLongitudes(cuenta, girada, nH, a);
    const TCuentasSimetria c = PuntuarSimetrias(cuenta, girada, a.RadioCono, a.PasoLatitud, a);
    switch (modo) {
        case 'h': puntos = c.Meridiano; break;
        case 'H': puntos = c.Meridiano + c.Opuestos; break;
        case 'v': puntos = c.Paralelo; break;
        case 'r': puntos = c.Reflejados; break;
        case 'e': puntos = c.Ecuador; break;
        // Modes without a case of their own, such as 'm', 'V' and the blank, add the counts chosen
        // by the flags from LeerTiposDePar. The Ecuador count is reported but takes no part in
        // this sum.
        default:
            puntos = a.FlagHe * c.Meridiano + a.FlagHi * c.Opuestos + a.FlagV * c.Paralelo + a.FlagR * c.Reflejados;
    }
    linea += RealATexto(9, 4, TerminoCelda(a, phi, lambda, escalaTermino)) + RealATexto(5, 0, puntos) + "m" +
             RealATexto(5, 0, c.Meridiano) + "hi" + RealATexto(5, 0, c.Opuestos) + "he" +
             RealATexto(5, 0, c.Paralelo) + "v" + RealATexto(5, 0, c.Reflejados) + "r" + RealATexto(5, 0, c.Ecuador) +
             "e";
    return puntos;
}

// The score of the cell with pole (lambda, phi) in the mode's way, its
// report appended to `linea`; nothing in the modes that score no cell.
std::optional<double> PuntuarCelda(char modo, int cuenta, TListaPuntos& lista, TListaPuntos& girada, int nH,
                                   double phi, double lambda, double escalaTermino, std::string& linea,
                                   TAnalisisEsfera& a) {
    double puntos = 0;
    switch (modo) {
        // These modes do their work after the scan, in ResultadosBusqueda, or show an empty map.
        // Without a score the caller stores 0 in the grid, adds no report line and leaves the
        // extremes alone.
        case '0':
        case 'C':
        case 'P':
        case 'p': return std::nullopt;
        case '1':
        case '2':
        case '3':
        case '4': {
            double marca = -1;
            puntos = PuntuarConcentracion(cuenta, lista, lambda, phi, a, marca);
            linea += RealATexto(9, 4, puntos) + RealATexto(9, 4, TerminoCelda(a, phi, lambda, escalaTermino)) +
                     RealATexto(5, 0, puntos) + "Q" + std::string(1, modo) + RealATexto(5, 1, marca) + "W";
            break;
        }
        case 'Z':
            puntos = PuntuarVoronoi(cuenta, lista, lambda, phi);
            linea += RealATexto(5, 0, puntos) + " voronoi";
            break;
        case 'K':
            puntos = PuntuarMetricaEspectral(cuenta, lambda, phi, a);
            linea += RealATexto(5, 0, puntos) + " s" "pectral metric";
            break;
        case 'k':
            puntos = PuntuarVoronoiEspectral(cuenta, lambda, phi, a);
            linea += RealATexto(5, 0, puntos) + " s" "pectral voronoi";
            break;
        case 'A': {
            GirarPuntos(false, cuenta, lista, girada, phi, lambda, 0.0);
            double direccion = 0, largo = 0;
            PuntuarFlor(nH, cuenta, girada, a, direccion, largo);
            // A negative harmonic makes the score the square of the length, so a length of 3
            // scores 9; the report line still shows the plain length.
            puntos = ArmonicoActual < 0 ? largo * largo : largo;
            linea += " A" + RealATexto(9, 4, largo) + RealATexto(9, 2, direccion);
            break;
        }
        case 'f':
            GirarPuntos(false, cuenta, lista, girada, phi, lambda, 0.0);
            puntos = EspectroPlegado(false, a.TamanoPliegue, nH, girada, cuenta, a.AnchoPliegue, a);
            linea += " f" + RealATexto(9, 4, puntos);
            break;
        default: puntos = PuntuarPorSimetrias(modo, cuenta, lista, girada, nH, phi, lambda, escalaTermino, linea, a);
    }
    return puntos;
}

}  // namespace

// Visits the cell centres row by row, scores each as a possible pole, and leaves the scores in
// a.Rejilla, the extremes in a.Minimo and a.Maximo and one text line per scored cell in
// a.Exploracion. The mode and the grid geometry must be set before the call. ListaGirada is
// overwritten.
void ExplorarLatitudes(int cuenta, TListaPuntos& lista, TAnalisisEsfera& a) {
    if (!a.Rejilla) a.Rejilla = std::make_unique<TRejillaPuntuacion>();
    if (a.CeldasPorFila.size() < 1442) a.CeldasPorFila.assign(1442, 0);
    if (a.AnchoCelda.size() < 1442) a.AnchoCelda.assign(1442, 0.0f);
    CrearListaPuntos(ListaGirada);
    TListaPuntos& girada = *ListaGirada;
    const char modo = a.ModoAnalisis;
    // The extremes start the wrong way round so that the first score replaces both. In a mode that
    // scores no cell they keep these values, and the results step has to set them itself where it
    // needs them.
    a.Minimo = 1e7;
    a.Maximo = -1e7;
    a.Exploracion.clear();
    a.LineaExploracion = 0;
    ProgresoBusqueda progreso;
    a.PrimeraFila = EsModoEsferaEntera(modo) ? -a.FilasPorCuadrante : 0;
    // The two spectral scorers are not given the point list; they work from what is prepared here,
    // so this must run before the first cell.
    if (modo == 'K' || modo == 'k') PrecalcularTerminosEspectrales(cuenta, lista, a);
    const int nH = EnteroAcotado(ArmonicoActual, 100000);
    const int ultima = a.FilasPorCuadrante - 1;
    const double paso = a.PasoLatitud;
    for (int i = a.PrimeraFila; i <= ultima; ++i) {
        // Centres lie half a step off the equator and the poles: with a step of 2.5 degrees row 0
        // is at 1.25 and row 35 at 88.75.
        const double phi = (i + 0.5) * paso;
        AvanzarProgreso(static_cast<int>(Round((i + 0.5 - a.PrimeraFila) * 100.0 / (ultima + 1 - a.PrimeraFila))));
        // Cancelled: nothing of the search is written.
        if (ProgresoCancelado()) throw ErrorCancelado(MensajeCancelado("barkin"));
        const int celdas = CeldasDeFila(phi, a.FilasPorCuadrante, a.Flat);
        a.Celdas(i) = celdas;
        a.AnchoDeCelda(i) = static_cast<float>(360.0 / celdas);
        const double ancho = 360.0 / celdas;
        // Offsets the varying number of cells in a row. Where cells shrink with latitude the
        // factor stays near one quarter: 36 rows, 76 cells and phi 58.75 give 0.246. It scales
        // only the term printed in the report, not the score.
        const double escalaTermino = double(a.FilasPorCuadrante) / celdas * std::cos(phi * M_PI / 180.0);
        for (int j = 0; j < celdas; ++j) {
            ++a.LineaExploracion;
            const double lambda = (j + 0.5) * ancho;
            std::string linea = Linea6(a.LineaExploracion) + RealATexto(7, 2, lambda) + RealATexto(7, 2, phi);
            const std::optional<double> puntuada =
                PuntuarCelda(modo, cuenta, lista, girada, nH, phi, lambda, escalaTermino, linea, a);
            if (!puntuada) {
                // Grid columns count from 1 while j counts from 0, here and for scored cells.
                a.Rejilla->operator()(i, j + 1) = 0;
                continue;
            }
            const double puntos = *puntuada;
            a.Rejilla->operator()(i, j + 1) = static_cast<float>(puntos);
            a.Minimo = std::min(a.Minimo, puntos);
            a.Maximo = std::max(a.Maximo, puntos);
            a.Exploracion += linea + "\r\n";
        }
    }
}

// The path taken when there is no "scan": a single analysis about one pole, with no grid. With
// "folding" it computes the folded spectrum and draws the points in a shifted, lower map;
// otherwise it draws points and polar net and counts the symmetries. The pole is the given place
// when the points were tilted to it, and latitude 90 otherwise.
void AnalizarPliegue(bool volteado, int cuenta, TListaPuntos& copia, TListaPuntos& lista, TAnalisisEsfera& a) {
    LeerTiposDePar(a.Lugar, a);
    const double latPolo = volteado ? a.LatitudLugar : 90.0;
    const double lonPolo = volteado ? a.LongitudLugar : 0.0;
    const bool plegado = BuscarParametro("folding");
    TCuentasSimetria cuentas;
    if (!plegado) {
        DibujarPuntosMapa(true, cuenta, lista, 0, 0, 1, 1, a);
        // The net is handed the longitude first, whereas the export and the legend further down
        // get the latitude first.
        DibujarRedPolar(lonPolo, latPolo, a);
    }
    if (plegado) {
        EspectroPlegado(true, 1024, EnteroAcotado(ArmonicoActual, 100000), lista, cuenta, 1.0, a);
        DibujarPuntosMapa(true, cuenta, lista, 0, 135, 1, 0.85, a);
    } else {
        // ElegirModoYArco set this flag for the whole run; it is lifted for this one count.
        a.Callado = false;
        cuentas = PuntuarSimetrias(cuenta, lista, a.RadioCono, 1.0, a);
    }
    ExportarPuntosIlu("", cuenta, 9, a.RadioCono, latPolo, lonPolo, lista, copia);
    DibujarLeyendaPliegue(cuenta, latPolo, lonPolo, a.RadioCono, cuentas.Total, cuentas.Meridiano, cuentas.Paralelo,
                          a);
}

// Must be called straight after the inversion, while ListaGirada still holds the points from
// before it. Each point takes three lines: its number, then its longitude and then its latitude in
// the three lists side by side. The lists count from 1.
void EscribirComprobacionInversion(int cuenta, TAnalisisEsfera& a) {
    (void)a;
    CrearListaPuntos(ListaComprobacion);
    GirarPuntos(false, cuenta, *ListaPuntos, *ListaComprobacion, 63.3, 266.6, 0.0);
    std::string t;
    const TListaPuntos &g = *ListaGirada, &p = *ListaPuntos, &c = *ListaComprobacion;
    for (int k = 1; k <= cuenta; ++k) {
        t += RealATexto(3, 0, k) + "\r\n";
        t += RealATexto(8, 2, g[k].Longitud) + RealATexto(8, 2, p[k].Longitud) + RealATexto(8, 2, c[k].Longitud) +
             "\r\n";
        t += RealATexto(8, 2, g[k].Latitud) + RealATexto(8, 2, p[k].Latitud) + RealATexto(8, 2, c[k].Latitud) +
             "\r\n";
    }
    EscribirTrabajo("zil.zil", t);
}

namespace {

bool TerminaEnRnd(const std::string& nombre) {
    const std::string m = MayusculasSinAcentos(nombre);
    return m.size() >= 4 && m.compare(m.size() - 4, 4, ".RND") == 0;
}

// Latitude and longitude as the captions write them.
std::string TextoLatLon(double lat, double lon) {
    return TextoCoordenada("NS", lat) + "  " + TextoCoordenada("EW", lon);
}

}  // namespace

// Works on what the scan left behind, so it must follow ExplorarLatitudes. The special pole
// searches come first because they can set the extremes that the map is then drawn with; marks,
// labels and map layers go on top of the cells afterwards.
static void ResultadosBusqueda(int cuenta, TAnalisisEsfera& a) {
    const char modo = a.ModoAnalisis;
    const int nH = EnteroAcotado(ArmonicoActual, 1000000);
    LimpiarMapa(a);
    if (modo == 'p') {
        // The scan scored no cell in this mode, so the extremes still hold their starting values
        // and are cleared before the pole count receives them.
        a.Minimo = 0;
        a.Maximo = 0;
        CopiarPuntos(*ListaGirada, *ListaPuntos, cuenta);
        ContarPolosDePares(a.Minimo, a.Maximo, a.RadioCono, nH, *ListaGirada, cuenta, a);
    }
    // The pair listing always starts from the points as loaded, whatever the
    // search left in the scratch list.
    CopiarPuntos(*ListaGirada, *ListaPuntos, cuenta);
    EscribirParesExclusivos(cuenta, *ListaGirada, nH, a);
    if (modo == 'P') {
        // The pair listing was just handed the scratch list, so it is filled again before the next
        // search uses it.
        CopiarPuntos(*ListaGirada, *ListaPuntos, cuenta);
        BuscarTercerosPolos(a.Minimo, a.Maximo, cuenta, a.RadioCono, nH, *ListaGirada, a);
    }
    if (modo == 'C') {
        a.Minimo = 0;
        a.Maximo = 0;
        CopiarPuntos(*ListaGirada, *ListaPuntos, cuenta);
        if (a.Dispositivo)
            DibujarPuntosEsfera(*a.Dispositivo, cuenta, *ListaGirada, a.Izquierda, a.Arriba, a.AnchoMapa, a.AltoMapa,
                                ArmonicoActual, std::fabs(EdadDirecciones));
        char t[96];
        // The size limit cuts the text rather than overrunning the buffer when a parameter is huge
        // and prints with very many digits.
        std::snprintf(t, sizeof t, "Arco %9.4f   Orbe %7.4f", ArmonicoActual, std::fabs(EdadDirecciones));
        a.TextoArco = t;
    }
    if (a.FlatX) EscribirMaximosLocales(a);
    a.VentanaLat = 0;
    a.VentanaDLat = 0.0001;
    a.VentanaLon = 0;
    a.VentanaDLon = 0.0001;
    DibujarMapaAnalisis(cuenta, *ListaPuntos, a.T3D, a.Tres3D, a.MapaVacio, a.PasoLatitud, a.FilasPorCuadrante,
                        a.PrimeraFila, a.Maximo, a.Minimo, a);
    // In the modes that score no cell this text is empty, and the file is written all the same. A
    // failed write throws and ends the run before the rest of the drawing.
    EscribirTrabajo(NombreBasePuntos(a.Base) + ".xpl", a.Exploracion);
    // The cone uses only the size of EdadDirecciones, so its sign is free to act as a switch: zero
    // or a negative value draws the polar net.
    if (EdadDirecciones <= 0 && !a.MapaVacio) DibujarRedPolar(0, 90, a);
    // Over the cells the places must stand out: dots large enough to see, ringed in black.
    if (!a.MapaVacio) MarcarPuntosSobreMapa(cuenta, *ListaPuntos, 240, a);
    if (!a.MapaVacio && !a.CirculosPolo && a.Dispositivo && a.Dispositivo->Lienzo)
        RotularCoordenadasAnalisis(*a.Dispositivo->Lienzo, a);
    DibujarLeyendaAnalisis(modo, cuenta, a.RadioCono, a.PasoLatitud, a);
    // Body "e" gets the map layers only over a filled map, body "T" over an empty one too. The
    // letters are case-sensitive, so "t", which is inverted like "e", gets none here.
    if (((a.LetraCuerpo == "e" && !a.MapaVacio) || a.LetraCuerpo == "T") && a.Dispositivo) {
        // The map pole is set apart from the frame, so this call and m.Girado below both depend on
        // a.Volteado and must stay in step.
        if (a.Volteado) FijarPoloMapa(a.LatitudLugar, a.LongitudLugar);
        TMarcoMapa m;
        m.Invertido = true;  // longitude 0 at the left edge
        m.OrigenX = a.Izquierda;
        m.OrigenY = a.Arriba;
        m.AnchoMapa = a.AnchoMapa;
        m.AltoMapa = a.AltoMapa;
        m.XMin = a.Izquierda;
        m.XMax = a.Izquierda + a.AnchoMapa;
        m.YMin = a.Arriba;
        m.YMax = a.Arriba + a.AltoMapa;
        m.TonoBordes = 300;
        m.SaturacionBordes = 0;
        m.BrilloBordes = 0;
        m.GrosorBordes = DecimasMmAPixeles(a.GeoPenW);
        m.Girado = a.Volteado;
        m.DesplazamientoBordes = a.Tsider;
        m.Dispositivo = a.Dispositivo;
        DibujarCapasMapa(CarpetaDatos, "X*.ggr", "NP", m);
    }
    // Repeats the point drawing made before the scan, now over the finished map.
    if (a.Extrafino) DibujarPuntosMapa(false, cuenta, *ListaPuntos, 240, 240, 1, 0.75, a);
}

// The degree and order of the Legendre curve, rounded: 0 <= "MLegge=" <= "NLegge=" <= 48.
std::string LimiteLegendreBarkin(double n, double m, bool ordenEscrito) {
    // Rounds exactly as LeerOpcionesAnalisis does when it stores the values, so what is checked is
    // what is used. In the default rounding mode ties go to the even number: 48.5 becomes 48 and
    // passes. The negated comparisons also refuse a NaN.
    const double gn = std::nearbyint(n), gm = std::nearbyint(m);
    if (!(gn >= 0)) return MensajeMinimo("barkin", "NLegge=", n, 0);
    if (gn > 48) return MensajeLimite("barkin", "NLegge=", n, 48);
    if (!(gm >= 0)) return MensajeMinimo("barkin", "MLegge=", m, 0);
    if (gm > gn) {
        // Blames the parameter that was really typed. With "NLegge=2" alone the order keeps its
        // default of 3, so the message asks for a degree from 3 to 48 instead of naming an order
        // the user never wrote.
        if (ordenEscrito) return MensajeLimite("barkin", "MLegge=", m, gn);
        // The order was not typed: the degree typed falls short of its default.
        std::string r = MensajeRango("barkin", "NLegge=", n, gm, 48);
        // Drops the last character of the message so that the explanation can follow, closed by
        // its own full stop.
        r.pop_back();
        return r + " (no menos que \"MLegge=\", que sin escribir vale " + std::to_string((long long)gm) + ").";
    }
    return {};
}

// The conditions repeat the order of choices in CaminoSinBusqueda: no "scan" means the fold, and
// "aurora" goes before "oryx". A change there must be made here too, or the limit would be tested
// for a path that does not run.
std::string LimiteGradoOryx() {
    if (!BuscarParametro("scan") || BuscarParametro("aurora") || !BuscarParametro("oryx")) return {};
    // The "oryx" coefficients go up to the degree max("profundidad=", round|H|),
    // by default 24 (12 with "autogen") or round|H| past 24.
    const double H = ArmonicoActual;
    const long long h = Round(std::fabs(H));
    const int defecto = BuscarParametro("autogen") ? 12 : (h > 24 ? EnteroAcotado(H, 100000) : 24);
    const long long profundidad = LeerParametroEntero("profundidad=", defecto);
    if (std::max(profundidad, h) <= GradoMaximoLegendre) return {};
    // Names the parameter that set the degree: "profundidad=" when it is the larger one, otherwise
    // the harmonic. A negative harmonic is too low rather than too high, so it gets the message
    // with a minimum.
    if (profundidad > h) return MensajeLimite("barkin", "profundidad=", double(profundidad), GradoMaximoLegendre);
    return H >= 0 ? MensajeLimite("barkin", "armonico=", H, GradoMaximoLegendre)
                  : MensajeMinimo("barkin", "armonico=", H, -GradoMaximoLegendre);
}

namespace {

// Lists, grid, rows, buffer, legend.
void PrepararListas(TAnalisisEsfera& a) {
    LeyendaCapas.reset();
    CrearListaPuntos(ListaPuntos);
    CrearListaPuntos(ListaCopia);
    CrearListaPuntos(ListaGirada);
    a.Rejilla = std::make_unique<TRejillaPuntuacion>();
    a.CeldasPorFila.assign(1442, 0);
    a.AnchoCelda.assign(1442, 0.0f);
    CrearLeyendaCapas(LeyendaCapas);
    CuentaCapas = 2;
}

// Point file: bare names in the working folder only.
std::string ElegirArchivoPuntos(const std::string& archivoDado, const std::string& nombreNatal) {
    std::string archivo = NombreSeguro(archivoDado);
    const std::string natal = NombreSeguro(nombreNatal);
    // The second name replaces the first only if it has a dot and exists in the working folder;
    // otherwise it is taken as no file name at all.
    if (natal.find('.') != std::string::npos && ExisteArchivo(CarpetaTrabajo(), natal)) archivo = natal;
    // A ".RND" file is generated here on each run, before it is read, so earlier contents under
    // that name are not kept.
    if (TerminaEnRnd(archivo)) EscribirPuntosAleatorios(archivo, 36);
    return archivo;
}

// The element's box, and the map in it: twice as wide as high, as large as fits.
void FijarCaja(TAnalisisEsfera& a, int izquierda, int arriba, int ancho, int alto, TDispositivo* dispositivo) {
    a.Izquierda = izquierda;
    a.Arriba = arriba;
    a.Ancho = ancho;
    a.Alto = alto;
    a.Dispositivo = dispositivo;
    // A box of 800 x 300 gives a map of 600 x 300, and one of 400 x 300 gives 400 x 200.
    a.AnchoMapa = std::min(ancho, 2 * alto);
    a.AltoMapa = ancho <= 2 * alto ? a.AnchoMapa / 2 : alto;
}

void LeerOpcionesAnalisis(TAnalisisEsfera& a, const std::string& archivo, const std::string& lugar) {
    a.HotSpots = LeerParametroEntero("HotSpots=", 6);
    a.GeoPenW = LeerParametroEntero("GeoPenW=", 2);
    a.NMAX = LeerParametroEntero("NMAX=", MaxPuntosEsfera);
    a.LetraCuerpo = BuscarLetraPlaneta(archivo);
    const std::string lugarMayus = MayusculasSinAcentos(lugar);
    a.Flat = lugarMayus.find("FLAT") != std::string::npos;
    a.FlatX = a.Flat && lugarMayus.find("/X") != std::string::npos;
    a.Tsider = LeerParametroReal("Tsider=", 0.0);
    a.LitLat = LeerParametroReal("LitLat=", 63.3);
    a.OldNode = LeerParametroReal("OldNode=", 266.6);
    // Read as reals, so that a value past int is named as typed rather than
    // taken for the default.
    bool ordenEscrito = false;
    const double n = LeerParametroReal("NLegge=", 3);
    const double m = LeerParametroReal("MLegge=", 3, ordenEscrito);
    // The check must come before the conversions below, because converting a double outside the
    // range of int is undefined.
    if (const std::string r = LimiteLegendreBarkin(n, m, ordenEscrito); !r.empty()) throw ErrorLimite(r);
    a.NLegge = int(std::nearbyint(n));
    a.MLegge = int(std::nearbyint(m));
}

// The mode, its cone or arc, and the switches of the run.
void ElegirModoYArco(TAnalisisEsfera& a, double edad, double H, double W) {
    // Starting value only: several modes below read edad or H in another way and set their own
    // radius.
    a.RadioCono = std::fabs(edad);
    a.ArmonicoGrande = Round(std::fabs(H)) > 3;
    a.ModoAnalisis = ElegirModoParametros(a.ModoBase);
    const char modo = a.ModoAnalisis;
    // This word also selects mode 'P', and a radius above zero set here keeps the default of 0.125
    // from being applied.
    if (BuscarParametro("donoth")) a.RadioCono = 0.1;
    if (modo == 'C' || modo == 'P' || modo == 'p') {
        a.CirculosPolo = BuscarParametro("polecircles");
        if (!(a.RadioCono > 0)) a.RadioCono = 0.125;
    }
    if (modo == '1' || modo == '2' || modo == '3' || modo == '4') {
        // In these modes edad and H are not an angle and a harmonic but two orders, each limited
        // to 48. No cone is left, so the radius gets a value that no real radius can have.
        OrdenConcentracionN = EnteroAcotado(edad, 48);
        OrdenConcentracionM = EnteroAcotado(H, 48);
        a.RadioCono = -99;
    }
    if (modo == 'f') {
        // Here edad packs two numbers: the whole part is the width in tenths and the first four
        // decimals are the fold size. 30.0128 gives width 3 and size 128, if MaxParesPliegue
        // allows it, and so a radius of 3 * 180 / 128 = 4.22 degrees. A size that is out of range
        // or not a power of two becomes 64, and a zero width becomes 3.
        const double fr = std::fabs(edad) - std::trunc(std::fabs(edad));
        const long long t = Round(fr * 10000);
        a.TamanoPliegue = (t >= 16 && t <= MaxParesPliegue && (t & (t - 1)) == 0) ? int(t) : 64;
        a.AnchoPliegue = std::trunc(std::min(std::fabs(edad), 1e6)) / 10.0;
        if (a.AnchoPliegue == 0) a.AnchoPliegue = 3;
        a.RadioCono = a.AnchoPliegue * 360.0 * 0.5 / a.TamanoPliegue;
    }
    if (modo == 'A') {
        // The radius is half the spacing of n equal petals: 12 gives 15 degrees, and a zero
        // harmonic takes 180 instead of dividing by zero.
        const long long n = Round(std::fabs(H));
        a.RadioCono = n == 0 ? 180.0 : 180.0 / double(n);
    }
    a.PesoCoseno = W < 0;
    a.PesoTienda = (H < 0 || BuscarParametro("suave")) && modo != 'K' && modo != 'k';
    a.MapaVacio = modo == '0';
    a.Tres3D = BuscarParametro("3D");
    a.T3D = a.Tres3D && BuscarParametro("t3D");
    a.Volteado = BuscarParametro("volteado");
    a.Callado = true;
}

// Pair kinds and the points. A pole search past its limit is refused once
// the points are counted, before any file of the run (the side file ".mv0"
// included) is written. Gives the points read.
int LeerPuntosAnalisis(TAnalisisEsfera& a, const std::string& archivo, const std::string& lugar, double W) {
    LeerTiposDePar(lugar, a);
    int cuenta = 0;
    std::string lateral;
    LeerEventosTexto(archivo, LeerPuntosTrabajo(archivo), cuenta, *ListaPuntos, a.Base, lateral);
    if (BuscarParametro("scan") && !BuscarParametro("aurora") && !BuscarParametro("oryx") &&
        !BuscarParametro("cluster")) {
        // The same limits that the caller puts on the count, so the work is judged on the points
        // the scan will use and not on all those in the file.
        const int usados = std::clamp(std::min(cuenta, a.NMAX), 0, MaxPuntosEsfera);
        const std::string limite = LimiteBusqueda(usados, LeerParametroReal("scan=", 2.5), W, a);
        if (!limite.empty()) throw ErrorLimite(limite);
    }
    EscribirTrabajo(a.Base + ".mv0", lateral);
    if (MayusculasSinAcentos(archivo).find(".TXB") != std::string::npos) {
        int anillos = 0;
        CircularPuntos(cuenta, *ListaGirada, *ListaPuntos, anillos);
        EscribirListaTxg("girdle", anillos, *ListaGirada);
    }
    return cuenta;
}

// The Earth's inversion, or "noEarth" for other bodies; ".mv4", the copy, the tilt.
void InvertirEInclinar(TAnalisisEsfera& a, int cuenta, double latitudLugar, double longitudLugar) {
    const bool tierra = a.LetraCuerpo == "e" || a.LetraCuerpo == "t";
    if (tierra && a.ModoAnalisis != '0') {
        // The inversion reads from the copy and writes into ListaPuntos, and the copy then
        // supplies the "before" column of the check file.
        CopiarPuntos(*ListaGirada, *ListaPuntos, cuenta);
        GirarPuntos(true, cuenta, *ListaGirada, *ListaPuntos, a.LitLat, 90.0, a.OldNode);
        a.TextoInversion = "(INV)  " + TextoLatLon(a.LitLat, a.OldNode);
        EscribirComprobacionInversion(cuenta, a);
    }
    if (!tierra) AnadirLineaParametro("+", "noEarth");

    // The ".mv4" file and ListaCopia are both made at this point on purpose: they hold the points
    // after the inversion and before the tilt.
    EscribirListaMv4(a.Base, cuenta, *ListaPuntos);
    CopiarPuntos(*ListaCopia, *ListaPuntos, cuenta);
    if (a.Volteado) {
        CopiarPuntos(*ListaGirada, *ListaPuntos, cuenta);
        GirarPuntos(false, cuenta, *ListaGirada, *ListaPuntos, latitudLugar, longitudLugar, 0.0);
        a.TextoInclinacion = "Tilt  " + TextoLatLon(latitudLugar, longitudLugar);
    }
}

// The paths that end the run before the pole search: the fold, "aurora",
// "oryx" and "cluster". Gives whether one of them ran.
bool CaminoSinBusqueda(TAnalisisEsfera& a, int cuenta, const std::string& archivo, double latitudLugar,
                       double longitudLugar, double H, double W, TDispositivo* dispositivo) {
    if (!BuscarParametro("scan")) {
        AnalizarPliegue(a.Volteado, cuenta, *ListaCopia, *ListaPuntos, a);
        return true;
    }
    if (BuscarParametro("aurora")) {
        AnalizarLatitudes(a.Flat, *ListaPuntos, *ListaGirada);
        return true;
    }
    if (BuscarParametro("oryx")) {
        int q = Round(std::fabs(H)) > 24 ? EnteroAcotado(H, 100000) : 24;
        if (BuscarParametro("autogen")) {
            // With "autogen" the points read from the file are replaced by generated ones,
            // weighted by a spherical term whose degree comes from W and order from H. The new
            // count stays inside this function, which is enough because the path ends here.
            q = 12;
            cuenta = RepartirLatitudes(a.Flat, 11, *ListaPuntos);
            PonderarPorTermino(EnteroAcotado(W, 48), EnteroAcotado(H, 48), cuenta, *ListaPuntos);
            CopiarPuntos(*ListaGirada, *ListaPuntos, cuenta);
            GirarPuntos(true, cuenta, *ListaGirada, *ListaPuntos, latitudLugar, 90.0, longitudLugar);
        }
        EscribirCoeficientesPuntos(archivo, a.TextoInversion, a.TextoInclinacion, *ListaPuntos, cuenta, q);
        return true;
    }
    // Runs after the last turning of ListaPuntos, and also serves the pole search that follows
    // when this function returns false.
    CalcularVectoresPuntos(cuenta, *ListaPuntos);
    if (BuscarParametro("cluster")) {
        // Without a device nothing is analysed, yet the path still counts as taken and the search
        // does not start.
        if (dispositivo)
            AnalizarConectividad(cuenta, *ListaPuntos, a.Base, *dispositivo, a.Izquierda, a.Arriba, a.Ancho, a.Alto);
        return true;
    }
    return false;
}

}  // namespace

// Entry point of a run. Bad geometry and an excessive degree are refused before the lists are
// built or a file is touched. The results stay on the device, in the working folder and in the
// global lists; the analysis object itself is local.
void AnalizarPuntosEsfera(const std::string& archivoDado, const std::string& nombreNatal, const std::string& lugar,
                          double latitudLugar, double longitudLugar, int izquierda, int arriba, int ancho, int alto,
                          TDispositivo* dispositivo) {
    TAnalisisEsfera a;
    // Lengths and colours follow the element's device while the run draws.
    std::optional<ConservarDispositivo> vigente;
    if (dispositivo) vigente.emplace(*dispositivo);
    // A zero latitude step has no rows: refused before any file is touched.
    GeometriaBusqueda(LeerParametroReal("scan=", 2.5), Subarmonico, a);
    if (const std::string r = LimiteGradoOryx(); !r.empty()) throw ErrorLimite(r);

    // Frees the buffers on each way out: the normal end, the early return and any exception, a
    // cancelled search included. It is declared after a, so it is destroyed while a still exists.
    struct Liberar {
        TAnalisisEsfera& a;
        ~Liberar() { LiberarAnalisis(a); }
    } liberar{a};

    PrepararListas(a);
    const std::string archivo = ElegirArchivoPuntos(archivoDado, nombreNatal);
    a.Archivo = archivo;
    a.TES = MayusculasSinAcentos(archivo).starts_with("TES");
    a.NombreNatal = nombreNatal;
    a.Lugar = lugar;
    a.LatitudLugar = latitudLugar;
    a.LongitudLugar = longitudLugar;
    FijarCaja(a, izquierda, arriba, ancho, alto, dispositivo);
    LeerOpcionesAnalisis(a, archivo, lugar);
    const double edad = EdadDirecciones, H = ArmonicoActual, W = Subarmonico;
    // The mode has to be known before the points are read, because the work limit tested there
    // depends on it.
    ElegirModoYArco(a, edad, H, W);
    int cuenta = LeerPuntosAnalisis(a, archivo, lugar, W);

    // NMAX and the fixed limits.
    cuenta = std::clamp(std::min(cuenta, a.NMAX), 0, MaxPuntosEsfera);
    a.LimitesFijos = LimitesPorTipo(archivo, std::string(1, a.ModoAnalisis), a.LimiteInferior, a.LimiteSuperior);

    InvertirEInclinar(a, cuenta, latitudLugar, longitudLugar);
    if (CaminoSinBusqueda(a, cuenta, archivo, latitudLugar, longitudLugar, H, W, dispositivo)) return;

    // The pole search (its limit checked above), then its results.
    a.Extrafino = BuscarParametro("extrafine");
    DibujarPuntosMapa(false, cuenta, *ListaPuntos, 240, 240, 1, 0.75, a);
    ExplorarLatitudes(cuenta, *ListaPuntos, a);
    ResultadosBusqueda(cuenta, a);
}

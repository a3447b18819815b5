/*
 * Turns text series files into heliocentric positions and daily rates, and gives chart code one
 * call that picks between those series and the chart theory. Lines are parsed into headers and
 * terms, terms are counted per header, and one summing routine walks the blocks for both the
 * shared table and a single file. The shared table loads on first use and stays in memory until it
 * is released. Term counts, the geocentric distance and light time, and the auxiliary chart are
 * globals overwritten along the way, so a caller must read them before the next evaluation.
 */
#include "astronomy/vsop87.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

#include "astronomy/busquedas.h"
#include "astronomy/carta.h"
#include "astronomy/motor.h"
#include "astronomy/planetas.h"
#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"

// The position in this list is the body index used by the semi-axes, the table index and the body
// letters, so the four must keep the same order. Headers are compared with these exact spellings.
const std::array<const char*, NumCuerposVsop> NombresCuerposVsop = {
    "MERCURY", "VENUS", "EARTH", "MARS", "JUPITER", "SATURN", "URANUS", "NEPTUNE", "SUN", "EMB"};
const std::array<double, NumCuerposVsop> SemiejesVsop = {0.3871, 0.7233, 1.0,     1.5237, 5.2026,
                                                         9.5547, 19.2181, 30.1096, 0.01,   1.0};

TTablaVsop TablaVsop;
std::int32_t TerminosUsadosVsop[3][6] = {};
bool CopiarVsopAux = false;

namespace {

constexpr double J2000 = 2451545.0;
constexpr double DiasMilenio = 365250.0;
constexpr double SegundosPorRadian = 206264.80624709635515;
constexpr long double DosPi = DosPiExtendido;

// Field of columns [desde, desde + largo) counted from 1, or empty.
std::string Columnas(const std::string& linea, std::size_t desde, std::size_t largo) {
    // Without this test, a line shorter than the field's start could make substr throw; a line
    // that ends inside the field just gives the part it has.
    if (linea.size() < desde) return std::string();
    return linea.substr(desde - 1, largo);
}

char Columna(const std::string& linea, std::size_t n) { return linea.size() >= n ? linea[n - 1] : ' '; }

// Index (0..9) of the first table name the text contains, -1 when none.
int PrimerCuerpoEn(const std::string& texto) {
    for (int k = 0; k < NumCuerposVsop; ++k)
        if (texto.find(NombresCuerposVsop[k]) != std::string::npos) return k;
    return -1;
}

// Index of the last table name (in table order) found in the text, -1 when none.
int UltimoCuerpoEn(const std::string& texto) {
    // Here a later table name wins: a text holding both EARTH and SUN gives 8, where
    // PrimerCuerpoEn gives 2.
    int ultimo = -1;
    for (int k = 0; k < NumCuerposVsop; ++k)
        if (texto.find(NombresCuerposVsop[k]) != std::string::npos) ultimo = k;
    return ultimo;
}

TLineaVsop LeerLineaVsop(const std::string& texto) {
    TLineaVsop l;
    // Only the stored copy is cut; the fields below are read from the full text. The last of them
    // ends at column 131, so the copy still holds them all.
    l.Texto = texto.substr(0, 132);
    if (texto.find("VSOP") != std::string::npos) {
        l.Cabecera = true;
        l.Version = Columna(texto, 18);
        l.Nombre = Recortar(Columnas(texto, 23, 7));
        const char v = Columna(texto, 42), a = Columna(texto, 60);
        l.Variable = (v >= '1' && v <= '3') ? v - '0' : 0;
        l.Potencia = (a >= '0' && a <= '5') ? a - '0' : -1;
    } else {
        // A field that is not a number counts 0.
        l.A = TextoAReal(Columnas(texto, 80, 18), 0.0);
        l.B = TextoAReal(Columnas(texto, 98, 14), 0.0);
        l.C = TextoAReal(Columnas(texto, 112, 20), 0.0);
    }
    return l;
}

// Term counts of every header: the lines up to the next header.
void ContarTerminos(std::vector<TLineaVsop>& lineas) {
    // Lines before the first header belong to no block and are not counted. Blank lines after a
    // header do count, as terms with amplitude 0.
    int cabecera = -1;
    for (int i = 0; i < static_cast<int>(lineas.size()); ++i) {
        if (lineas[i].Cabecera) {
            cabecera = i;
        } else if (cabecera >= 0) {
            ++lineas[cabecera].Terminos;
        }
    }
}

std::vector<TLineaVsop> LeerLineasVsop(const std::vector<std::string>& textos) {
    std::vector<TLineaVsop> lineas;
    lineas.reserve(textos.size());
    for (const std::string& t : textos) lineas.push_back(LeerLineaVsop(t));
    ContarTerminos(lineas);
    return lineas;
}

void ConstruirIndice(TTablaVsop& tabla) {
    for (TIndiceVsop& i : tabla.Indice) i = TIndiceVsop{};
    const int n = static_cast<int>(tabla.Lineas.size());
    for (int i = 0; i < n; ++i) {
        const TLineaVsop& l = tabla.Lineas[i];
        if (!l.Cabecera) continue;
        // A header naming none of the ten bodies has no place in the index;
        // its block is never evaluated.
        const int k = PrimerCuerpoEn(l.Texto);
        if (k < 0) continue;
        TIndiceVsop& ind = tabla.Indice[k];
        if (ind.PrimeraCabecera < 0) ind.PrimeraCabecera = i;
        // Each later header of the same body overwrites this, so the run stretches from the body's
        // first header to the end of its last block. Blocks of another body lying between them
        // fall inside the run, and SumarSeries then rejects it with VsopOtroCuerpo.
        ind.UltimoTermino = i + l.Terminos;
        if (l.Variable >= 1 && l.Potencia >= 0) ind.Terminos[l.Variable - 1][l.Potencia] = l.Terminos;
    }
}

// The published evaluation over lines [desde, hasta] of one body's run.
// `copia`, when given, receives every header and every summed term line.
void SumarSeries(const std::vector<TLineaVsop>& lineas, int desde, int hasta, int cuerpo,
                 std::array<double, 7>& r, int& error, double precision, double jd, EscritorTexto* copia) {
    // Counts, results and error code are set before the first return, so a refused call leaves
    // zeros and VsopSinDatos rather than the previous body's values.
    std::memset(TerminosUsadosVsop, 0, sizeof TerminosUsadosVsop);
    r.fill(0.0);
    error = VsopSinDatos;
    long double t[7];  // t[k + 1] = t^k, t[0] = t^-1 = 0
    t[0] = 0.0L;
    t[1] = 1.0L;
    // Millennia from J2000: jd 2488070 is 36525 days later, so t[2] is 0.1 and t[3] is 0.01.
    t[2] = (static_cast<long double>(jd) - J2000) / DiasMilenio;
    for (int k = 3; k <= 6; ++k) t[k] = t[2] * t[k - 1];
    // Written as a negated range so that a NaN precision is refused too.
    if (!(precision >= 0.0 && precision <= 0.01)) return;
    if (cuerpo < 0 || desde < 0 || hasta < desde) return;
    // The floor of 3 keeps q - 2 at 1 or more, so the threshold's division is sound. The 1e-50
    // keeps the logarithm finite at precision 0, where q becomes 50.
    const long double q = std::max(3.0L, -std::log10(static_cast<long double>(precision) + 1e-50L));

    // Slots 1 to 3 gather the values and 4 to 6 their rates, so variable v uses v and v + 3.
    long double suma[7] = {};
    int i = desde;
    while (i <= hasta && i < static_cast<int>(lineas.size())) {
        const TLineaVsop& h = lineas[i];
        if (!h.Cabecera) {  // a stray term line before the first header
            ++i;
            continue;
        }
        // The version is checked only on a header sitting exactly at `desde`, so callers must pass
        // the index of a header, not of a stray line before it.
        if (i == desde && h.Version != '4') {
            error = VsopOtraVersion;
            r.fill(0.0);
            return;
        }
        if (h.Nombre != NombresCuerposVsop[cuerpo]) {
            error = VsopOtroCuerpo;
            r.fill(0.0);
            return;
        }
        error = VsopBien;
        if (copia) copia->EscribirLinea(h.Texto);
        const int v = h.Variable, a = h.Potencia;
        if (v < 1 || a < 0) {  // unreadable columns: the block is skipped
            i += h.Terminos + 1;
            continue;
        }
        const long double ta = t[a + 1], ta1 = t[a];
        // With precision 1e-6 and power 0, q is 6 and the threshold is 1e-6 / 10 / 4 = 2.5e-8. At
        // precision 0 it is 0, and since no |A| is below 0 the block runs to its end.
        long double p = precision / 10.0L / (q - 2.0L) / (std::fabs(ta) + a * std::fabs(ta1) * 1e-4L + 1e-50L);
        if (v == 3) p *= SemiejesVsop[cuerpo];
        int usados = h.Terminos;
        for (int n = 1; n <= h.Terminos; ++n) {
            const TLineaVsop& l = lineas[i + n];
            // Stopping at the first small term is right only if the block is sorted by decreasing
            // amplitude; in an unsorted block, larger terms further down would be lost.
            if (std::fabs(l.A) < p) {
                usados = n - 1;
                break;
            }
            // The argument is formed in extended precision; its cosine and sine
            // in double, which keeps 1e-11 rad at the largest arguments.
            const double u = static_cast<double>(l.B + l.C * t[2]);
            const long double cu = std::cos(u), su = std::sin(u);
            suma[v] += l.A * cu * ta;
            // Derivative of A cos(B + C t) t^a by the product rule, still per millennium. For
            // power 0 the first part vanishes.
            suma[v + 3] += a * ta1 * l.A * cu - ta * l.A * l.C * su;
            if (copia) copia->EscribirLinea(l.Texto);
        }
        TerminosUsadosVsop[v - 1][a] = usados;
        // Steps by the full block length, not by the terms used, so an early stop still lands on
        // the next header.
        i += h.Terminos + 1;
    }
    if (error != VsopBien) {
        r.fill(0.0);
        return;
    }
    // Rates go from per millennium to per day.
    for (int k = 4; k <= 6; ++k) suma[k] /= DiasMilenio;
    // fmod keeps the sign, so a sum of -1 stays -1 and needs the turn added below to become about
    // 5.283. Latitude and radius are not reduced.
    suma[1] = std::fmod(suma[1], DosPi);
    if (suma[1] < 0) suma[1] += DosPi;
    for (int k = 1; k <= 6; ++k) r[k] = static_cast<double>(suma[k]);
}

int IndiceDeLetra(const std::string& letra) {
    if (letra.empty()) return -1;
    // strchr also matches the closing null, hence the test on the next line. The letter "t" finds
    // its first place, index 2 (EARTH), so the barycentre at index 9 is not reachable by letter.
    const char* p = std::strchr(LetrasCuerposVsop, letra[0]);
    return (p && letra[0] != '\0') ? static_cast<int>(p - LetrasCuerposVsop) : -1;
}

}  // namespace

bool CargarVsop() {
    if (TablaVsop.Cargada) return true;
    const fs::path ruta = BuscarArchivo(CarpetaTrabajo(), "vsop.olq");
    std::error_code ec;
    if (!fs::is_regular_file(ruta, ec)) return false;
    std::string contenido;
    if (!LeerArchivo(ruta, contenido)) return false;
    try {
        // Every line is read: a longer file is kept whole rather than cut
        // at a fixed count.
        std::vector<std::string> textos = DividirLineas(contenido);
        // The split lines already hold the text, so the raw contents are dropped before parsing to
        // lower the peak memory use.
        contenido.clear();
        contenido.shrink_to_fit();
        TablaVsop.Lineas = LeerLineasVsop(textos);
    } catch (const std::bad_alloc&) {
        // Drops whatever was partly built; Cargada stays false, so a later call tries again.
        LiberarVsop();
        return false;
    }
    ConstruirIndice(TablaVsop);
    TablaVsop.Cargada = true;
    return true;
}

void LiberarVsop() {
    TablaVsop.Lineas.clear();
    TablaVsop.Lineas.shrink_to_fit();
    for (TIndiceVsop& i : TablaVsop.Indice) i = TIndiceVsop{};
    TablaVsop.Cargada = false;
}

void EvaluarVsop(const std::string& letra, std::array<double, 7>& r, int& error, double precision, double jd) {
    std::memset(TerminosUsadosVsop, 0, sizeof TerminosUsadosVsop);
    r.fill(0.0);
    error = VsopSinDatos;
    const int cuerpo = IndiceDeLetra(letra);
    // The table is loaded before the letter is judged. A body absent from the table passes this
    // test, but its index of -1 makes SumarSeries return VsopSinDatos.
    if (!CargarVsop() || cuerpo < 0) return;
    const TIndiceVsop& ind = TablaVsop.Indice[cuerpo];
    SumarSeries(TablaVsop.Lineas, ind.PrimeraCabecera, ind.UltimoTermino, cuerpo, r, error, precision, jd, nullptr);
}

void EvaluarVsopArchivo(const std::string& archivo, std::array<double, 7>& r, int& error, double precision,
                        double jd) {
    std::memset(TerminosUsadosVsop, 0, sizeof TerminosUsadosVsop);
    r.fill(0.0);
    error = VsopSinDatos;
    const fs::path pedido = RutaDe1252(archivo);
    const fs::path carpeta = pedido.has_parent_path() ? pedido.parent_path() : fs::path(".");
    const fs::path ruta = BuscarArchivo(carpeta, RutaA1252(pedido.filename()));
    std::string contenido;
    std::error_code ec;
    if (!fs::is_regular_file(ruta, ec) || !LeerArchivo(ruta, contenido))
        throw std::runtime_error("No se pudo leer el archivo " + archivo);
    const int cuerpo = UltimoCuerpoEn(MayusculasSinAcentos(RutaA1252(pedido.filename())));
    if (cuerpo < 0) return;
    const std::vector<TLineaVsop> lineas = LeerLineasVsop(DividirLineas(contenido));
    // Summing has to start on the first header, because the version check applies only to the line
    // at the start of the range.
    int primera = -1;
    for (int i = 0; i < static_cast<int>(lineas.size()); ++i)
        if (lineas[i].Cabecera) {
            primera = i;
            break;
        }
    if (primera < 0) return;

    std::unique_ptr<EscritorTexto> copia;
    if (CopiarVsopAux && precision != 0.0)
        copia = std::make_unique<EscritorTexto>(BuscarArchivo(CarpetaTrabajo(), "vsop.aux"), BuscarParametro("VSOP"));
    // The range runs to the end of the file, so a header naming another body anywhere after the
    // first makes the evaluation fail with all zeros.
    SumarSeries(lineas, primera, static_cast<int>(lineas.size()) - 1, cuerpo, r, error, precision, jd, copia.get());
    if (copia && !copia->Cerrar()) throw std::runtime_error("No se pudo escribir vsop.aux");
}

bool PosicionVsop(char letra, double& longitud, double& latitud, std::array<double, 7>& r, double& distancia,
                  double precisionSegundos, double dia) {
    longitud = latitud = distancia = 0.0;
    r.fill(0.0);
    if (letra == '\0' || !std::strchr(LetrasCuerposVsop, letra)) return false;
    const double jd = JulianoDiaCero + dia;
    // These shared values are set before the evaluation and stay set even if it fails.
    if (letra == 'e' || letra == 't') {
        DistanciaGeocentrica = 1.0;
        TiempoLuzPlaneta = 0.005694444444444445;
    }
    // 60 arc seconds become about 2.9e-4 radians. Anything above roughly 2062 arc seconds exceeds
    // the 0.01 limit and fails with VsopSinDatos.
    const double precision = precisionSegundos / SegundosPorRadian;
    int error = VsopSinDatos;
    if (letra == 'e') {
        EvaluarVsop("t", r, error, precision, jd);
        if (error == VsopBien) {
            // The opposite direction is half a turn away: L = 5 gives 8.1416, reduced to 1.8584.
            // The rates of longitude and radius are unchanged by this, so r[4] and r[6] are left
            // alone.
            r[1] = static_cast<double>(std::fmod(r[1] + PiExtendido, DosPi));
            r[2] = -r[2];
            r[5] = -r[5];
        }
    } else {
        EvaluarVsop(std::string(1, letra), r, error, precision, jd);
    }
    longitud = NormalizarGrados(RadianesAGrados(r[1]));
    latitud = RadianesAGrados(r[2]);
    distancia = r[3] * UnidadAstronomicaKm;
    return error == VsopBien;
}

namespace {

double PosicionVsopConPrecision(double segundos, char letra, double& latitud, double& distancia, double dia) {
    // If the table gives no result, control falls through to the chart theory, which then supplies
    // the longitude, latitude and distance.
    if (letra != '\0' && std::strchr("hvetmjsun", letra) && OpcionesCarta.Helio) {
        double longitud;
        std::array<double, 7> r;
        if (PosicionVsop(letra, longitud, latitud, r, distancia, segundos, dia)) return longitud;
    }
    if (!EfemeridesAuxiliar) throw std::logic_error("PosicionVsop: faltan las cartas compartidas");
    // The date must be set before the position is asked for, and the shared chart is left on this
    // day afterwards.
    EfemeridesAuxiliar->FijarFecha(dia);
    return PosicionDeTexto(*EfemeridesAuxiliar, std::string(1, letra), latitud, distancia);
}

}  // namespace

double PosicionVsopTruncada(char letra, double& latitud, double& distancia, double dia) {
    return PosicionVsopConPrecision(60.0, letra, latitud, distancia, dia);
}

double PosicionVsopCompleta(char letra, double& latitud, double& distancia, double dia) {
    return PosicionVsopConPrecision(0.0, letra, latitud, distancia, dia);
}

double PosicionVsopSegun(bool completa, char letra, double& latitud, double& distancia, double dia) {
    return completa ? PosicionVsopCompleta(letra, latitud, distancia, dia)
                    : PosicionVsopTruncada(letra, latitud, distancia, dia);
}

// Field maps: the station table, the harmonic files, the table cache and the
// station listing.
#include "geomagnetic/estacionescampo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "astronomy/carga.h"
#include "astronomy/expresionespunto.h"
#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "foundations/vistas.h"
#include "geomagnetic/analisisestacion.h"
#include "geomagnetic/lectorcampos.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"

// Maps a harmonic number to its place in the arrays, one higher: harmonic 0 is at index 1 and
// harmonic 12 at index 13. A number outside the limits throws instead of reaching a neighbour's
// memory.
std::size_t TArmonicosCampo::Indice(int h) {
    if (h < PrimerArmonicoCampo || h > UltimoArmonicoCampo)
        throw std::out_of_range("Mapas de campo: armónico "_cp + std::to_string(h) + " fuera de rango"_cp);
    return std::size_t(h + 1);
}

TMapaCampo::TMapaCampo() { CodigosUsados.reserve(256); }
TMapaCampo::~TMapaCampo() = default;

// Stations are numbered from 1. Numbers above Cuenta are still accepted up to the table's size,
// because the readers fill the next free entry before they count it.
TEstacionCampo& TMapaCampo::Estacion(int i) {
    if (i < 1 || i > MaxEstacionesCampo)
        throw std::out_of_range("Mapas de campo: estación "_cp + std::to_string(i) + " fuera de rango (1..239)"_cp);
    return Estaciones[std::size_t(i - 1)];
}

// Casting const away is sound here because the other overload only checks the number and returns a
// reference; it changes nothing.
const TEstacionCampo& TMapaCampo::Estacion(int i) const { return const_cast<TMapaCampo*>(this)->Estacion(i); }

float TMapaCampo::Mes(int mes) const {
    if (mes < 1 || mes > 12) throw std::out_of_range("Mapas de campo: mes "_cp + std::to_string(mes) + " fuera de rango"_cp);
    return Meses[std::size_t(mes - 1)];
}

// Uses the chart in Carta when there is one, else a private chart made on first use and kept.
// LeerTextoArmonicosEstacion moves this same chart from day to day, so after reading harmonics it
// no longer stands at the map's date; take that from Fecha and Lambda.
TEfemerides& TMapaCampo::CartaSol() {
    if (Carta) return *Carta;
    if (!cartaPropia_) cartaPropia_ = std::make_unique<TCarta>();
    return *cartaPropia_;
}

namespace {

std::string Cortar(std::string s, std::size_t n) {
    if (s.size() > n) s.resize(n);
    return s;
}

// Writes into the working folder and turns a failed write into an exception, so callers need not
// test a result.
void Guardar(const std::string& nombre, const std::string& texto) {
    if (!EscribirArchivoSeguro(CarpetaTrabajo() / RutaDe1252(nombre), texto))
        throw std::runtime_error("Error de escritura en el archivo " + nombre);
}

// No magnetic value or phase comes near 1e9: a number beyond is a damaged field,
// and would overflow the single-precision sums.
bool Valor(double x) { return std::fabs(x) <= 1e9; }

// The code of a line: its first three characters without blanks around.
std::string CodigoDeLinea(std::string_view linea) { return Recortar(linea.substr(0, std::min<std::size_t>(3, linea.size()))); }

// Latitude and longitude as the table and the listing write them ("%7.2f%8.2f", at most 18 characters).
std::string LugarFijo(double latitud, double longitud) {
    // 51.48 and -0.45 give "  51.48   -0.45", 15 characters; the cut at 18 matters only when a
    // number outgrows its width.
    return Cortar(CampoReal(latitud, 7, 2) + CampoReal(longitud, 8, 2), 18);
}

}  // namespace

// ---- Trace ---------------------------------------------------------------------------------

void AbrirTrazaCampo(TMapaCampo& m, const std::string& nombre) {
    // The old trace is closed before NombreTraza changes, so a write error names the right file.
    CerrarTrazaCampo(m);
    m.NombreTraza = NombreSeguro(nombre);
    m.Traza = std::make_unique<EscritorTexto>(CarpetaTrabajo() / RutaDe1252(m.NombreTraza));
}

void CerrarTrazaCampo(TMapaCampo& m) {
    if (!m.Traza) return;
    const bool ok = m.Traza->Cerrar();
    // Released before the error is thrown, so a later call finds no trace and does not fail again.
    m.Traza.reset();
    if (!ok) throw std::runtime_error("Error de escritura en el archivo " + m.NombreTraza);
}

// ---- Month table and geometry --------------------------------------------------------------

void FijarLongitudesMes(TMapaCampo& m) {
    // Degrees of longitude, not month lengths: the reader of harmonics takes each value as the
    // Sun's place on the first of that month, January first, and adds the daily motion. The values
    // pass through 360 between March and April.
    m.Meses = {279.5f, 311.08f, 340.33f, 11.2f, 40.51f, 70.4f, 99.08f, 128.66f, 158.5f, 187.75f, 218.5f, 248.74f};
}

namespace {

using Vector3 = std::array<double, 3>;

// Takes degrees, longitude first, and returns a vector of length 1.
Vector3 Unitario(double lon, double lat) {
    const double l = lon * std::numbers::pi / 180, b = lat * std::numbers::pi / 180;
    return {std::cos(b) * std::cos(l), std::cos(b) * std::sin(l), std::sin(b)};
}
Vector3 Cruz(const Vector3& a, const Vector3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Punto(const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

// Longitud and Latitud must be set beforehand; everything else about the position is derived from
// them, so call this again whenever either changes.
void FijarGeometriaEstacion(TEstacionCampo& e) {
    EsfericasACartesianas(e.Vector, e.Longitud, e.Latitud, 1.0);
    AGeomagneticas(e.Longitud, e.Latitud, e.VectorGeomagnetico);
    // The same frame as AGeomagneticas (pole 78.5 N, 69 W; second axis the pole
    // crossed with the south pole), in double: the single-precision vector
    // would place a station only to a few millionths of a degree.
    static const auto ejes = [] {
        const Vector3 polo = Unitario(-69.0, 78.5);
        Vector3 este = Cruz(polo, Unitario(0.0, -90.0));
        // The cross product of two unit vectors is as long as the sine of their angle, here about
        // 0.2. Without this division the second axis, and the first one built from it, would be
        // too short and the angles wrong.
        const double n = std::sqrt(Punto(este, este));
        for (double& c : este) c /= n;
        return std::array<Vector3, 3>{Cruz(este, polo), este, polo};
    }();
    const Vector3 lugar = Unitario(e.Longitud, e.Latitud);
    double lat = 0, lon = 0, rh = 0;
    // The three dot products are the station's coordinates on the geomagnetic axes. A station at
    // the pole itself gives (0, 0, 1), latitude 90.
    CartesianasAEsfericas(lat, lon, rh, Punto(lugar, ejes[0]), Punto(lugar, ejes[1]), Punto(lugar, ejes[2]));
    e.LatitudGeomagnetica = lat;
    e.LongitudGeomagnetica = lon;
}

// ---- Station list --------------------------------------------------------------------------

void LeerEstacionesCampo(TMapaCampo& m, const std::string& archivo) {
    const fs::path ruta = BuscarArchivo(CarpetaTrabajo(), NombreSeguro(archivo));
    std::string texto;
    std::error_code ec;
    if (!fs::is_regular_file(ruta, ec) || !LeerArchivo(ruta, texto))
        throw std::runtime_error("Mapas de campo: no se puede leer la lista de estaciones " + archivo);
    LeerTextoEstacionesCampo(m, texto);
}

// Replaces the station list. Blank lines and lines without a usable latitude and longitude are
// skipped without an error, and Cuenta grows only once an entry is complete.
void LeerTextoEstacionesCampo(TMapaCampo& m, std::string_view texto) {
    m.Cuenta = 0;
    for (const std::string& bruta : DividirLineas(texto)) {
        const std::string_view linea(bruta);
        if (Recortar(linea).empty()) continue;
        // The numbers are read from the fourth character on, so digits in a station code are not
        // taken for a latitude.
        LectorCampos l(linea, std::min<std::size_t>(3, linea.size()));
        double latitud = 0, longitud = 0;
        if (!l.Real(latitud) || !l.Real(longitud)) continue;
        // Written as negated comparisons so that a NaN, which fails every comparison, is rejected
        // too.
        if (!(std::fabs(latitud) <= 90.0) || !(std::fabs(longitud) <= 1e6)) continue;
        TEstacionCampo& e = m.Estacion(m.Cuenta + 1);  // a 240th station is a range error
        // Clears the harmonic sums and statistics of any earlier component before the entry is
        // reused.
        e = TEstacionCampo{};
        e.Codigo = CodigoDeLinea(linea);
        e.Latitud = float(latitud);
        e.Longitud = float(longitud);
        FijarGeometriaEstacion(e);
        const std::string_view t = l.Resto().substr(0, 255);
        const std::size_t d = t.find('D');
        // The column of the first 'D' after the coordinates gives the first year: position 0 is
        // 1899, position 10 is 1909. Without a 'D' the year is 0, which the station listing treats
        // as unknown.
        e.PrimerAno = d == std::string_view::npos ? 0 : 1898 + int(d + 1);
        int anos = 0;
        // Counts the marks that are not blank, passing over the first and last characters: " DD D
        // " gives 3. Writing i + 1 < size keeps an empty text from wrapping below zero.
        for (std::size_t i = 1; i + 1 < t.size(); ++i)
            if (t[i] != ' ') ++anos;
        e.Anos = anos;
        ++m.Cuenta;
    }
}

// Finds the first station whose code begins the text, so list order decides when one code is the
// start of another. Returns false with indice 0 when none fits.
bool BuscarEstacionCampo(const TMapaCampo& m, std::string_view texto, int& indice) {
    for (int i = 1; i <= m.Cuenta; ++i) {
        const std::string& c = m.Estacion(i).Codigo;
        // An empty code must be skipped, because every text starts with the empty string.
        if (!c.empty() && texto.starts_with(c)) {
            indice = i;
            return true;
        }
    }
    indice = 0;
    return false;
}

// ---- Harmonic files ------------------------------------------------------------------------

std::filesystem::path CarpetaArmonicosCampo() {
    return CarpetaGhoEntrada.empty() ? CarpetaTrabajo() / "gho" : CarpetaGhoEntrada;
}

// Adds the files of one component to the sums already in the stations; the list must have been
// read just before so that these start at zero. A name present in both folders is read once, from
// the harmonics folder.
void LeerArmonicosComponente(TMapaCampo& m, char letra) {
    const std::string patron = "???_" + std::string(1, letra) + ".foo";
    std::vector<std::string> nombres = ListarArchivos(CarpetaArmonicosCampo(), patron);
    // The single-station analysis writes its listings in the working folder:
    // those not (yet) moved into "gho" count as well, after the ones there.
    if (CarpetaArmonicosCampo() != CarpetaTrabajo())
        for (const std::string& n : ListarArchivos(CarpetaTrabajo(), patron))
            if (std::find(nombres.begin(), nombres.end(), n) == nombres.end()) nombres.push_back(n);
    int numero = 0;
    for (const std::string& n : nombres) LeerArmonicosEstacion(m, ++numero, n);
}

void LeerArmonicosEstacion(TMapaCampo& m, int numero, const std::string& nombre) {
    int i = 0;
    // A file whose code is not in the station list is passed over without an error.
    if (!BuscarEstacionCampo(m, std::string_view(nombre).substr(0, std::min<std::size_t>(3, nombre.size())), i))
        return;
    TEstacionCampo& e = m.Estacion(i);
    e.Leida = 1;
    fs::path ruta = BuscarArchivo(CarpetaArmonicosCampo(), NombreSeguro(nombre));
    std::error_code ec;
    // The same fallback to the working folder as in the listing of names, needed for files that
    // exist only there.
    if (!fs::is_regular_file(ruta, ec)) ruta = BuscarArchivo(CarpetaTrabajo(), NombreSeguro(nombre));
    if (!fs::is_regular_file(ruta, ec)) return;
    std::string texto;
    if (!LeerArchivo(ruta, texto)) throw std::runtime_error("Error de lectura en el archivo " + nombre);
    const std::string rotulo = Recortar(CampoReal(m.Lambda, 7, 1)) + " " + std::to_string(numero) + " Leyendo " + nombre;
    MostrarProgreso(rotulo);
    AvanzarProgreso(50);
    // Its destructor hides the progress display on every way out, including an exception while the
    // text is read.
    struct Ocultar {
        ~Ocultar() { OcultarProgreso(); }
    } ocultar;
    LeerTextoArmonicosEstacion(m, e, texto, rotulo);
}

// Each line holds a date, an unused number and 13 groups of harmonic number, amplitude and phase.
// All readable lines with a valid month feed the statistics of harmonic 0; only complete lines of
// days whose solar longitude lies in the window feed the harmonic sums.
void LeerTextoArmonicosEstacion(TMapaCampo& m, TEstacionCampo& e, std::string_view texto, const std::string& rotulo) {
    // The rough test is 5 degrees wider on each side than the real window, so the error of the
    // month table does not lose days at the edges.
    const double bajo = m.VentanaIzquierda - 5, alto = m.VentanaDerecha + 5;
    double n = 0, s = 0, q = 0, sd = 0, qd = 0;
    // A negative value means there is no previous line, so the first line counts as a jump of 0.
    double previo = -1;
    for (const std::string& linea : DividirLineas(texto)) {
        LectorCampos l(linea);
        int anio = 0, mes = 0, dia = 0, armonico = 0;
        double sinUso = 0, a0 = 0, fase0 = 0;
        if (!l.Entero(anio) || !l.Entero(mes) || !l.Entero(dia) || !l.Real(sinUso)) continue;
        // The closing line of means (month -1) and any line that names no month add nothing.
        if (mes < 1 || mes > 12) continue;
        if (!l.Entero(armonico) || !l.Real(a0) || !l.Real(fase0) || !Valor(a0) || !Valor(fase0)) continue;

        const double salto = previo >= 0 ? std::fabs(a0 - previo) : 0.0;
        previo = a0;
        n += 1;
        s += a0;
        q += a0 * a0;
        sd += salto;
        qd += salto * salto;

        // An estimate that spares computing the Sun for most lines: March 11 gives 340.33 + 10 *
        // 0.98565 = 350.19. Against a Lambda of 355 the difference is -4.81, and the line goes on
        // to the exact test.
        const double aproximada = m.Mes(mes) + (dia - 1) * 360.0 / 365.2422;
        const double d1 = DiferenciaAngular180(aproximada - m.Lambda);
        if (!(d1 >= bajo && d1 <= alto)) continue;
        if (std::fmod(n, 10.0) == 0 && !rotulo.empty())
            MostrarProgreso(rotulo + " " + std::to_string(anio) + " " + std::to_string(mes) + " " + std::to_string(dia));

        // A date the calendar cannot hold is no day of the window.
        if (anio < 1 || anio > 9999 || dia < 1 || dia > 31) continue;
        TEfemerides& carta = m.CartaSol();
        // Noon of the day decides whether it belongs to the window.
        carta.FijarFecha(FechaANumeroDia(anio, mes, dia, 12, 0, 0));
        double latitud = 0, distancia = 1;
        const double d2 = DiferenciaAngular180(Posicion(carta, "e", latitud, distancia) - m.Lambda);
        if (!(d2 >= m.VentanaIzquierda && d2 <= m.VentanaDerecha)) continue;

        // Inside the window: every harmonic of the line, or none when the line is cut short.
        std::array<double, 13> a{}, f{};
        a[0] = a0;
        f[0] = fase0;
        bool completa = true;
        for (int h = 1; h <= 12 && completa; ++h)
            completa = l.Entero(armonico) && l.Real(a[std::size_t(h)]) && l.Real(f[std::size_t(h)]) &&
                       Valor(a[std::size_t(h)]) && Valor(f[std::size_t(h)]);
        if (!completa) continue;
        // Amplitude and phase are added as vectors, so that phases average properly: amplitude 10
        // at 0 and at 90 degrees sums to (10, 10), a mean of (5, 5), that is 7.07 at 45 degrees.
        for (int h = 0; h <= 12; ++h) {
            const double rad = f[std::size_t(h)] * std::numbers::pi / 180.0;
            e.SumaCos[h] += float(a[std::size_t(h)] * std::cos(rad));
            e.SumaSen[h] += float(a[std::size_t(h)] * std::sin(rad));
            // Only whole lines reach this point, so the counts of harmonics 0 to 12 rise together.
            // TextoTablaArmonicos relies on this when it divides them all by one count.
            e.Cuenta[h] += 1.0f;
        }
    }
    // Dias, the means and the deviations cover all the counted lines of the file, not just the
    // days in the window.
    e.Dias = int(std::nearbyint(n));
    double media = 0, desviacion = 0;
    MediaYDesviacion(n, s, q, media, desviacion);
    e.Media = float(media);
    e.Desviacion = float(desviacion);
    MediaYDesviacion(n, sd, qd, media, desviacion);
    e.MediaSalto = float(media);
    e.DesviacionSalto = float(desviacion);
}

// Works from running sums and divides by the count itself, not by one less. The values 2 and 4
// give count 2, sum 6 and squares 20: mean 3, deviation sqrt((20 - 18) / 2) = 1. A count of zero
// gives zeros.
void MediaYDesviacion(double cuenta, double suma, double cuadrados, double& media, double& desviacion) {
    if (std::fabs(cuenta) < 0.01) {
        media = desviacion = 0;
        return;
    }
    media = suma / cuenta;
    // For nearly equal values rounding can leave a tiny negative number here; the absolute value
    // keeps the root from being NaN.
    desviacion = std::sqrt(std::fabs((cuadrados - cuenta * media * media) / cuenta));
}

// ---- Table cache ---------------------------------------------------------------------------

std::string NombreTablaArmonicos(double lambda, char letra) {
    // Rounded to a whole degree with three digits: 280.46 and 'X' give "wdc280.tbX", the layout
    // DistanciaTabla reads back.
    return "wdc" + EnteroConCeros((long long)std::nearbyint(lambda), 3) + ".tb" + std::string(1, letra);
}

// Reuses a table within 10 degrees of Lambda, else sums the harmonic files and stores the result.
// Letter and longitude alone choose the table, not the window. The listing is written only after a
// fresh summation, because its statistics come from the harmonic files and a table does not hold
// them.
void PrepararArmonicosComponente(TMapaCampo& m, std::string& nombreTabla, char letra, bool listado) {
    if (BuscarTablaCercana(letra, nombreTabla, 10, m.Lambda)) {
        LeerTablaArmonicos(m, nombreTabla);
        return;
    }
    LeerArmonicosComponente(m, letra);
    EscribirTablaArmonicos(m, nombreTabla);
    if (listado) EscribirEstacionesZil(m, "wdc" + std::string(1, letra) + ".zil");
}

// An existing file of the exact name wins at once. Otherwise the nearest table within the
// tolerance replaces nombre: for Lambda 280, tables at 274 and 288 are 6 and 8 degrees away, and
// 274 is taken. On failure nombre is left as it was.
bool BuscarTablaCercana(char letra, std::string& nombre, double tolerancia, double lambda) {
    if (ExisteArchivo(CarpetaTrabajo(), NombreSeguro(nombre))) return true;
    double mejor = 180;
    std::string elegida;
    for (const std::string& n : ListarArchivos(CarpetaTrabajo(), "wdc*.tb" + std::string(1, letra))) {
        double d = 180;
        if (DistanciaTabla(n, tolerancia, lambda, d) && std::fabs(d) < mejor) {
            elegida = n;
            mejor = std::fabs(d);
        }
    }
    if (mejor < tolerancia && !elegida.empty()) {
        nombre = elegida;
        return true;
    }
    return false;
}

bool DistanciaTabla(const std::string& nombre, double tolerancia, double lambda, double& distancia) {
    distancia = 180;
    // The four characters after "wdc", "280." in "wdc280.tbX". Limiting the start to the name's
    // length keeps a short name from throwing.
    const std::string_view cifras = std::string_view(nombre).substr(std::min<std::size_t>(3, nombre.size()), 4);
    bool ok = false;
    const double l = TextoAReal(cifras, -1, ok);
    if (!ok || l < 0) return false;
    // The difference runs around the circle, so 355 and 3 are 8 degrees apart.
    distancia = DiferenciaAngular180(l - lambda);
    return std::fabs(distancia) < tolerancia;
}

std::string TextoTablaArmonicos(const TMapaCampo& m) {
    std::string r;
    for (int i = 1; i <= m.Cuenta; ++i) {
        const TEstacionCampo& e = m.Estacion(i);
        const double c = e.Cuenta[1];
        // Stations without a single complete day in the window are left out, which also avoids
        // dividing by zero.
        if (!(c > 0)) continue;
        // Three characters, as the list gives codes, so the numbers start where the reader looks.
        std::string codigo = Cortar(e.Codigo, 3);
        codigo.resize(3, ' ');
        r += codigo + LugarFijo(e.Latitud, e.Longitud) + CampoEntero(e.PrimerAno, 5) + CampoReal(c, 8, 1);
        for (int h = 0; h <= 12; ++h) {
            // Harmonic 0 gets a wider field with one decimal, the others two decimals.
            const int ancho = h == 0 ? 9 : 8, decimales = h == 0 ? 1 : 2;
            r += CampoReal(e.SumaCos[h] / c, ancho, decimales) + CampoReal(e.SumaSen[h] / c, ancho, decimales);
        }
        r += "\r\n";
    }
    return r;
}

void EscribirTablaArmonicos(const TMapaCampo& m, const std::string& nombre) {
    Guardar(NombreSeguro(nombre), TextoTablaArmonicos(m));
}

void LeerTablaArmonicos(TMapaCampo& m, const std::string& nombre) {
    const fs::path ruta = BuscarArchivo(CarpetaTrabajo(), NombreSeguro(nombre));
    std::string texto;
    if (!LeerArchivo(ruta, texto)) throw std::runtime_error("Error de lectura en el archivo " + nombre);
    LeerTextoTablaArmonicos(m, texto);
}

// Overwrites the station entries from the first on and replaces Cuenta, so afterwards the map
// holds the table's stations and not the whole list. Damaged lines are skipped.
void LeerTextoTablaArmonicos(TMapaCampo& m, std::string_view texto) {
    int cuenta = 0;
    for (const std::string& bruta : DividirLineas(texto)) {
        const std::string_view linea(bruta);
        if (Recortar(linea).empty()) continue;
        LectorCampos l(linea, std::min<std::size_t>(3, linea.size()));
        double latitud = 0, longitud = 0, c = 0;
        int primerAno = 0;
        // 13 harmonics with two numbers each: the cosine mean at 2h, the sine mean at 2h + 1.
        std::array<double, 26> xy{};
        bool ok = l.Real(latitud) && l.Real(longitud) && l.Entero(primerAno) && l.Real(c) && Valor(c);
        for (double& v : xy) ok = ok && l.Real(v) && Valor(v);
        if (!ok || !(std::fabs(latitud) <= 90.0) || !(std::fabs(longitud) <= 1e6)) continue;
        TEstacionCampo& e = m.Estacion(cuenta + 1);  // a 240th line is a range error
        e.Codigo = CodigoDeLinea(linea);
        e.Latitud = float(latitud);
        e.Longitud = float(longitud);
        e.PrimerAno = primerAno;
        for (int h = 0; h <= 12; ++h) {
            // The table holds means; multiplying by the count restores the sums, so later code can
            // divide by Cuenta as after a fresh summation. A mean of 3.25 over 20 days becomes 65.
            e.SumaCos[h] = float(c * xy[std::size_t(2 * h)]);
            e.SumaSen[h] = float(c * xy[std::size_t(2 * h + 1)]);
            e.Cuenta[h] = float(c);
        }
        FijarGeometriaEstacion(e);
        // Derives years from days: a default window of 20 degrees takes in about 20 days a year,
        // so 240 days count as 12.
        e.Anos = int(std::clamp(std::nearbyint(c / 20), -2e9, 2e9));
        ++cuenta;
    }
    m.Cuenta = cuenta;
}

// ---- Station listing -----------------------------------------------------------------------

std::string TextoEstacionesZil(const TMapaCampo& m) {
    auto registro = [&](const TEstacionCampo& e) {
        return "\\A>2000- 7- 1 19:55 -1.00  40.25   -3.70\\S>" + std::to_string(e.PrimerAno) + "-01-01  1:00 -1.00" +
               LugarFijo(e.Latitud, e.Longitud) + "  0.08\\N>" + m.Componente + "\\L>" + e.Codigo + "\\D>:E:";
    };
    std::string r;
    for (int i = 1; i <= m.Cuenta; ++i) {
        const TEstacionCampo& e = m.Estacion(i);
        if (!e.Leida && e.PrimerAno <= 0) r += std::to_string(e.PrimerAno) + " " + e.Codigo + "\r\n";
    }
    r += "\r\n";
    for (int i = 1; i <= m.Cuenta; ++i) {
        const TEstacionCampo& e = m.Estacion(i);
        if (!e.Leida && e.PrimerAno != 0) r += registro(e) + "pendiente\r\n";
    }
    r += "\r\n";
    for (int i = 1; i <= m.Cuenta; ++i) {
        const TEstacionCampo& e = m.Estacion(i);
        if (!e.Leida) continue;
        // The four numbers at their normal widths take 38 characters, so the cut at 50 acts only
        // on oversized values.
        const std::string cifras = Cortar(" " + CampoReal(e.Media, 9, 1) + " " + CampoReal(e.Desviacion, 9, 1) + " " +
                                              CampoReal(e.MediaSalto, 8, 2) + " " + CampoReal(e.DesviacionSalto, 8, 2),
                                          50);
        r += registro(e) + "procesado" + cifras + CampoEntero(e.Dias, 8) + "\r\n";
    }
    return r;
}

void EscribirEstacionesZil(const TMapaCampo& m, const std::string& nombre) {
    Guardar(NombreSeguro(nombre), TextoEstacionesZil(m));
}

/*
 * Reads weather-station text files into monthly tables and passes them to a drawing chosen by
 * parameters. AnalizarMeteo builds one TEstadoMeteo for the run, takes the year from each file
 * name, has the tables filled and then calls DibujarMeteo. The tables are emptied for each file,
 * so with a wildcard a drawing call follows every file to accumulate it before the next one is
 * read. ValorModoMeteo and DerivadaMeteo turn stored readings into plain values or differences,
 * and work only on tables already filled.
 */
#include "solarterrestrial/meteo.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "astronomy/carta.h"
#include "astronomy/esfera.h"
#include "chartdrawing/enlaces.h"
#include "foundations/calendario.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/texto1252.h"
#include "solarterrestrial/archivosst.h"
#include "solarterrestrial/meteointerno.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// "selectime" keeps the year and month it selected for later runs.
int AnoElegido = 99;
int MesElegido = 3;

bool ContieneTexto(std::string_view t, std::string_view s) { return t.find(s) != std::string_view::npos; }

// Columns desde..hasta (from 1); 0 when they hold no number.
bool Campo(std::string_view linea, std::size_t desde, std::size_t hasta, double& v) {
    // Both ends count: columns 13 to 17 are 17 - 13 + 1 = 5 characters.
    v = 0;
    return st::RealEnColumnas(linea, desde, hasta - desde + 1, v);
}

// A two-column whole number.
bool Entero(std::string_view linea, std::size_t desde, int& v) { return st::EnteroEnColumnas(linea, desde, 2, v); }

// The fixed seed gives the same sequence in each program run. The generator is static, so a second
// file continues the sequence and does not restart it.
std::mt19937& Azar() {
    static std::mt19937 g(12345u);
    return g;
}

}  // namespace

// Each month gets its full size once. Readers empty a month by setting Cuenta to 0, so only the
// first Cuenta entries of Lecturas are current.
TEstadoMeteo::TEstadoMeteo() : Meses(std::size_t(kAnosMeteo * 12)) {
    for (TMesMeteo& m : Meses) m.Lecturas.resize(kLecturasMesMeteo);
}
TEstadoMeteo::~TEstadoMeteo() = default;

std::string NombreVariableMeteo(char letra) {
    switch (letra) {
        case 't': return "temperatura";
        case '>': return "direccion v";
        case 'v': return "velocidad media";
        case 'b': return "milibares";
        case 'R': return "radiacion/rad. sintética"_cp;
        case 'r': return "radiacion";
        case 'l':
        case 'L': return "precipitacion";
        case 'h': return "humedad relativa";
        case 'q': return "vapor de agua";
        case 'A': return "radiación sintética"_cp;
        case '?': return "al azar";
        default: return "nosesabe";
    }
}

// Searches the whole path, folders included, and the last match in the table wins:
// "90/est1999.txt" matches "90" and then "1999", giving 99. Without a match the year is 88. Both
// limits get the same year, so LeerTextoMeteo keeps only lines of that year.
void AnoDeNombreArchivo(const std::string& ruta, TEstadoMeteo& e) {
    static constexpr std::pair<const char*, int> tabla[] = {{"88", 88},     {"89", 89},     {"90", 90},
                                                            {"1998", 98},   {"1999", 99},   {"2000", 100},
                                                            {"2001", 101}};
    int ano = 88;
    for (const auto& [texto, valor] : tabla)
        if (ContieneTexto(ruta, texto)) ano = valor;
    e.AnoInferior = e.AnoSuperior = ano;
}

// The tests are not exclusive: a later match replaces an earlier one, and 0 stands for a path with
// none of the three. The number selects both the station data and the clock correction.
int EstacionDeRuta(const std::string& ruta) {
    const std::string m = MayusculasSinAcentos(ruta);
    int i = 0;
    if (ContieneTexto(m, "AMPO")) i = 1;
    if (ContieneTexto(m, "BOTA")) i = 2;
    if (ContieneTexto(m, "SUER")) i = 3;
    return i;
}

const TEstacionMeteo& DatosEstacionMeteo(int indice) {
    static const std::array<TEstacionMeteo, 4> tabla{{
        {41.65, -0.9, -1, 3, 1.0},
        {40.81666666666667, 0.5333333333333333, 0, 1, 1.0},
        {41.03333333333333, 1.0833333333333333, 0, 1, 0.6172839506172839},
        {42.46666666666667, 0.7, 0, 1, 1.175416343507336},
    }};
    // An index outside the table uses the nearest end: -1 gives entry 0 and 7 gives entry 3.
    return tabla[std::size_t(std::clamp(indice, 0, 3))];
}

// Without an auxiliary chart the place is not set, but the peak and the number of sub-samples are
// still given.
int FijarEstacionMeteo(int indice, double& pico) {
    const TEstacionMeteo& s = DatosEstacionMeteo(indice);
    if (EfemeridesAuxiliar) {
        EfemeridesAuxiliar->FijarLatitud(s.Latitud);
        EfemeridesAuxiliar->FijarLongitud(s.Longitud);
        EfemeridesAuxiliar->FijarHusoHorario(s.Huso);
    }
    pico = 900;
    return s.Submuestras;
}

// A false result tells LeerTextoMeteo to skip the line, while true with v = 0 is stored as a real
// reading.
bool ValorLineaMeteo(char letra, std::string_view linea, double& v) {
    switch (letra) {
        case 't': return Campo(linea, 13, 17, v);
        case '>': return Campo(linea, 19, 21, v);
        case 'v': return Campo(linea, 32, 37, v);
        case 'b': return Campo(linea, 44, 48, v);
        case 'R':
        case 'r': return Campo(linea, 49, 53, v);
        case 'l': return Campo(linea, 54, 58, v);
        case 'L':
            if (!Campo(linea, 54, 58, v)) return false;
            // Negative values stay as they are, so a -99 still reaches the caller's lower limit
            // and is dropped there. A reading of 16 becomes 4.
            if (v >= 0) v = std::sqrt(v);
            return true;
        case 'h': return Campo(linea, 60, 64, v);
        case 'q': {
            double h = 0, p = 0, t = 0;
            if (!Campo(linea, 60, 64, h) || !Campo(linea, 44, 48, p) || !Campo(linea, 13, 17, t)) return false;
            // A pressure of 0 or a temperature at the pole of the formula
            // gives no ratio: the line is skipped rather than stored as inf.
            if (p == 0 || t + 243.5 == 0) return false;
            // Saturation vapour pressure from the temperature in Celsius, then scaled by humidity
            // and pressure. For t = 20, h = 50 and p = 1000 it is about 23.37, and v = 10000 * 50
            // * (0.622 * 23.37 / 1000) / 100, about 72.7.
            const double sat = 6.112 * std::exp(17.67 * t / (t + 243.5));
            v = 10000.0 * h * (0.622 * sat / p) / 100.0;
            return std::isfinite(v);
        }
        case 'A': v = 0; return true;
        // The value ignores the line's columns, but the line still needs a valid date to be
        // stored.
        case '?': v = double(std::uniform_int_distribution<int>(0, 999)(Azar())); return true;
        default:
            // A letter without columns reads nothing: its value is 0.
            v = 0;
            return true;
    }
}

namespace {

// Days subtracted from the reading's clock time; < 0 skips the line.
double CorreccionEstacion(int estacion, int anoInferior, char letra, int ano, int mes, int dia) {
    // Corrections are fractions of a day: 1.0 / 24 takes off one hour and 1.0 / 12 two.
    switch (estacion) {
        case 0:
            // For file years after 95, a reading marked 14:00 is stored as 12:00 from April to
            // September and as 13:00 in the other months.
            if (anoInferior > 95) return (mes >= 4 && mes <= 9) ? 1.0 / 12 : 1.0 / 24;
            return 0;
        case 2:
            if (ano == 98 && mes == 12 && dia >= 4 && dia <= 8) return 1.0 / 24;
            // On these two days only the temperature is dropped; other variables go on to the
            // tests below.
            if (ano == 99 && mes == 7 && (dia == 29 || dia == 30) && letra == 't') return -1;
            if (ano == 99 && mes == 1 && dia >= 2 && dia <= 4) return 1.0 / 24;
            return 0;
        case 1:
            // In year 98 the shift is two hours until 25 October, one hour from 26 October to 23
            // November, and none after that.
            if (ano == 98 && (mes < 10 || (mes == 10 && dia < 26))) return 1.0 / 12;
            if (ano == 98 && ((mes == 10 && dia >= 26) || (mes == 11 && dia < 24))) return 1.0 / 24;
            if (ano == 99 && mes == 3 && (dia == 28 || dia == 29)) return -1;
            return 0;
        default: return 0;
    }
}

}  // namespace

// Needs AnoInferior and AnoSuperior set beforehand, as AnoDeNombreArchivo does. A line passes the
// value, day, month, date and year filters before its clock is corrected and it is stored. Month
// counts restart here, while Leidas and Corregido carry on from earlier files.
void LeerTextoMeteo(char letra, const std::string& ruta, std::string_view texto, TEstadoMeteo& e) {
    const std::string rango = BuscarParametro("selecdays") ? TextoArmonicosActivos() : std::string("1-31");
    // The chosen days are held as characters whose codes are the day numbers, which is why the
    // loop looks for char(dia) in this string.
    const std::string dias = ExpandirRangos(rango);
    const bool selectime = BuscarParametro("selectime");
    if (selectime) {
        // The current harmonic and subharmonic serve here as year and month. The year counts from
        // 1900, so 99 with 3 selects March 1999.
        AnoElegido = static_cast<int>(Round(ArmonicoActual));
        MesElegido = static_cast<int>(Round(Subarmonico));
    }
    // The date is the first word after the key: both keys may share a line.
    auto fecha = [](const char* clave, const char* defecto) {
        std::string t = Recortar(LeerParametroTexto(clave, defecto));
        t = t.substr(0, t.find_first_of(" \t"));
        return TextosAFechaSimple(t, "0:00", "0", TextosAFechaSimple(defecto, "0:00", "0", 0));
    };
    const double t0 = fecha("t0=", "1/1/0000");
    const double t1 = fecha("t1=", "1/1/3000");
    for (TMesMeteo& m : e.Meses) m.Cuenta = 0;
    e.AnoMenor = 100;
    const std::string mayus = MayusculasSinAcentos(ruta);
    e.Estacion = EstacionDeRuta(ruta);
    // For paths containing "88V" these two lower-case letters skip every line, which leaves the
    // months empty.
    const bool sinLluvia = ContieneTexto(mayus, "88V") && (letra == 'l' || letra == 'r');

    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        std::size_t fin = texto.find('\n', inicio);
        if (fin == std::string_view::npos) fin = texto.size();
        // A longer line is cut at 254 characters, but inicio already points past the line break,
        // so the rest is not read as another line.
        std::string_view linea = texto.substr(inicio, std::min<std::size_t>(fin - inicio, 254));
        inicio = fin + 1;
        if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);

        double valor = 0;
        if (!ValorLineaMeteo(letra, linea, valor)) continue;
        if (valor < -98 || valor > 1800 || sinLluvia) continue;
        int dia = 0, mes = 0, ano = 0, hora = 0, minuto = 0;
        // The date takes columns 1 to 6 and the time 8 to 11: "150799 1430" is 15 July 1999 at
        // 14:30.
        if (!Entero(linea, 1, dia) || !Entero(linea, 3, mes) || !Entero(linea, 5, ano) || !Entero(linea, 8, hora) ||
            !Entero(linea, 10, minuto))
            continue;
        ano = AnoDeDosCifras(ano) - 1900;  // years since 1900 from here on
        // The range test comes first so that the cast to char cannot wrap a larger number round to
        // a chosen day.
        if (dia < 1 || dia > 255 || dias.find(char(dia)) == std::string::npos) continue;
        if (mes < 1 || mes > 12) continue;
        if (selectime && (ano != AnoElegido || mes != MesElegido)) continue;
        double t = FechaANumeroDia(ano + 1900, mes, dia, hora, minuto, 0);
        // The limits apply to the clock time as written. A reading just after t0 can therefore be
        // stored with a corrected time slightly before it.
        if (t < t0 || t > t1) continue;
        if (ano < e.AnoInferior || ano > e.AnoSuperior) continue;
        // Mes is indexed by year, so a year outside the table stops the reading with an error. The
        // test above has already skipped years that do not belong to the file.
        if (ano < kPrimerAnoMeteo || ano >= kPrimerAnoMeteo + kAnosMeteo)
            throw std::out_of_range(std::string("Año "_cp) + std::to_string(ano + 1900) + " fuera de la tabla de lecturas");
        const double c = CorreccionEstacion(e.Estacion, e.AnoInferior, letra, ano, mes, dia);
        if (c < 0) continue;
        if (c > 0) {
            t -= c;
            e.Corregido = true;
        }
        TMesMeteo& m = e.Mes(ano, mes);
        // When a month is full the count stays put and each further reading overwrites the last
        // entry, so the index never leaves the table.
        if (m.Cuenta < kLecturasMesMeteo) ++m.Cuenta;
        TLecturaMeteo& l = m.Lecturas[std::size_t(m.Cuenta - 1)];
        l.Dia = t;
        l.Valor = static_cast<float>(valor);
        l.Marca = 0;
        // Day, hour and minute keep the clock as written in the file; only l.Dia carries the
        // corrected time.
        l.DiaMes = static_cast<std::int8_t>(dia);
        l.Hora = static_cast<std::int8_t>(std::clamp(hora, -128, 127));
        l.Minuto = static_cast<std::int8_t>(std::clamp(minuto, -128, 127));
        e.AnoMenor = std::min(e.AnoMenor, ano);
        ++e.Leidas;
    }
}

void LeerArchivoMeteo(char letra, const std::string& ruta, TEstadoMeteo& e) {
    // An empty name names the working folder itself: reading it failed with a
    // stream error instead of saying which file was missing.
    if (Recortar(ruta).empty())
        throw std::runtime_error("Falta el nombre del archivo de la estación meteorológica"_cp);
    std::string texto;
    std::error_code error;
    const auto camino = st::RutaTrabajo(ruta);
    // The error code keeps is_regular_file from throwing, so a folder or a missing path ends in
    // the same message as a file that cannot be read.
    if (!std::filesystem::is_regular_file(camino, error) || !LeerArchivo(camino, texto))
        throw std::runtime_error("No se ha podido leer el archivo " + ruta);
    LeerTextoMeteo(letra, ruta, texto, e);
}

// Here c counts from 1, so entries c - 2, c - 1 and c are the reading before, the reading itself
// and the one after. The first and last readings of a month lack a neighbour and give false.
bool DerivadaMeteo(const TEstadoMeteo& e, bool segunda, int ano, int mes, int c, double& valor) {
    const TMesMeteo& m = e.Mes(ano, mes);
    if (c < 2 || c >= m.Cuenta) return false;
    const TLecturaMeteo& a = m.Lecturas[std::size_t(c - 2)];
    const TLecturaMeteo& b = m.Lecturas[std::size_t(c - 1)];
    const TLecturaMeteo& d = m.Lecturas[std::size_t(c)];
    if (a.Valor < 0 || d.Valor < 0) return false;
    const double span = d.Dia - a.Dia;
    // The neighbours must lie between about 9 seconds and just over two hours apart. This avoids
    // dividing by almost nothing and leaves out gaps in the record.
    if (span < 1e-4 || span > 0.0834) return false;
    // Hourly readings 10, 11, 14 have a span of 2/24 day: the first difference gives (14 - 10) / 2
    // * 12 = 24 and the second (10 - 22 + 14) / 2 * 12 = 12.
    valor = segunda ? (double(a.Valor) - 2.0 * b.Valor + d.Valor) / 2.0 / span
                    : (double(d.Valor) - a.Valor) / 2.0 / span;
    return true;
}

// The fourth character of Variable picks the mode, with 'v' for shorter names. '2', 'c' and 'C'
// use the second difference and the remaining ones the first; '+' keeps rises, '-' keeps falls as
// positive numbers, and 'C' and 'D' drop the sign. In mode 'v', c must be a stored reading from 1
// on, as it is not checked.
bool ValorModoMeteo(const TEstadoMeteo& e, int ano, int mes, int c, double& valor) {
    const char modo = e.Variable.size() > 3 ? e.Variable[3] : 'v';
    if (modo == 'v') {
        valor = e.Mes(ano, mes).Lecturas[std::size_t(c - 1)].Valor;
        return true;
    }
    if (!DerivadaMeteo(e, modo == '2' || modo == 'c' || modo == 'C', ano, mes, c, valor)) return false;
    switch (modo) {
        case '+': valor = std::max(valor, 0.0); break;
        case '-': valor = valor < 0 ? -valor : 0.0; break;
        case 'C':
        case 'D': valor = std::fabs(valor); break;
        default: break;
    }
    return true;
}

// The Sun's altitude from its equatorial place and the local sidereal time,
// by sin h = sin(lat) sin(dec) + cos(lat) cos(dec) cos(H): the house
// routines give a mundane angle, not an altitude.
double AlturaSolMeteo(TEfemerides& carta) {
    TPosicion p;
    // A failed look-up returns 0, which a caller cannot tell from a Sun on the horizon.
    if (!carta.PosicionPorCodigo(OpcionesCarta, "e", p)) return 0;
    double alfa = 0, delta = 0;
    EclipticasAEcuatoriales(alfa, delta, p.Longitud, p.Latitud);
    const double h = (carta.TiempoSidereoLocal() - alfa) * kPi / 180;
    const double fi = carta.Latitud * kPi / 180, de = delta * kPi / 180;
    const double s = std::sin(fi) * std::sin(de) + std::cos(fi) * std::cos(de) * std::cos(h);
    // Rounding can push s slightly past 1, where asin would give NaN, hence the clamp. Latitude
    // 40, declination 10 and hour angle 0 give 60 degrees.
    return std::asin(std::clamp(s, -1.0, 1.0)) * 180 / kPi;
}

std::string CabeceraFlagsMeteo(bool zero, bool acum, bool show, bool nomo) {
    auto f = [](bool b) { return b ? std::string("TRUE") : std::string("FALSE"); };
    return "Zero " + f(zero) + "\r\nAcum " + f(acum) + "\r\nShow " + f(show) + "\r\nNomo " + f(nomo) + "\r\n";
}

// The first parameter found decides, so "radiac" wins over "helice" and "helice" over "twister";
// the map is drawn when none is present.
void DibujarMeteo(bool zero, bool acum, bool show, bool nomo, TEstadoMeteo& e) {
    if (BuscarParametro("radiac"))
        DibujarRadiacionMeteo(zero, acum, show, nomo, e);
    else if (BuscarParametro("helice"))
        DibujarHeliceMeteo(zero, acum, show, nomo, e);
    else if (BuscarParametro("twister"))
        DibujarTorsionMeteo(zero, acum, show, nomo, e);
    else
        DibujarMapaMeteo(zero, acum, show, nomo, e);
}

void AnalizarMeteo(const std::string& variable, const std::string& archivo, TDispositivo& d, int izquierda,
                   int arriba, int ancho, int alto) {
    // Synthesis needs no station file, so it returns before a state is built or a name is looked
    // at.
    if (BuscarParametro("synthe")) {
        SintetizarBifour(d, izquierda, arriba, ancho, alto);
        return;
    }
    auto e = std::make_unique<TEstadoMeteo>();
    // Short names are padded so that later code finds its mode characters: "t" becomes "tleCe",
    // whose fourth character 'C' selects the absolute second difference. An empty name becomes
    // "leCe", which also makes Variable[0] valid, with 'l' as the letter.
    e->Variable = variable.size() < 5 ? variable + "leCe" : variable;
    e->Dispositivo = &d;
    e->Izquierda = izquierda;
    e->Arriba = arriba;
    e->Ancho = ancho;
    e->Alto = alto;
    const char letra = e->Variable[0];
    if (archivo.find('*') != std::string::npos) {
        const std::size_t barra = archivo.find_last_of("/\\");
        // The folder keeps its final slash, so "a/b*.txt" splits into "a/" and "b*.txt", and
        // carpeta + n is again a complete path.
        const std::string carpeta = barra == std::string::npos ? std::string() : archivo.substr(0, barra + 1);
        const std::string patron = barra == std::string::npos ? archivo : archivo.substr(barra + 1);
        const std::vector<std::string> nombres = ListarArchivos(st::RutaTrabajo(carpeta.empty() ? "." : carpeta),
                                                                patron);
        if (nombres.empty()) throw std::runtime_error(std::string("Ningún archivo coincide con "_cp) + archivo);
        bool primero = true;
        for (const std::string& n : nombres) {
            // The whole path: a long folder plus name must still open this file.
            const std::string ruta = carpeta + n;
            e->Archivo = ruta;
            AnoDeNombreArchivo(ruta, *e);
            LeerArchivoMeteo(letra, ruta, *e);
            // Only the first file passes Zero as true; the later ones pass Acum alone, so their
            // data add to what is there.
            DibujarMeteo(primero, true, false, false, *e);
            primero = false;
        }
        // The closing call sets only Show, after the last file has been accumulated. It is not
        // made with "radiac".
        if (!BuscarParametro("radiac")) DibujarMeteo(false, false, true, false, *e);
    } else {
        e->Archivo = archivo;
        AnoDeNombreArchivo(archivo, *e);
        LeerArchivoMeteo(letra, archivo, *e);
        // A single file goes through clearing, accumulating and showing in one call, with the four
        // flags set.
        DibujarMeteo(true, true, true, true, *e);
    }
}

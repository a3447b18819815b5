/*
 * Writes fixed-width text tables of solar-system quantities into the working folder: Sun and Moon
 * values at dated events, two bodies side by side over time, and near-whole ratios between
 * planetary periods. For events, records are read one by one from a shared stream, each is loaded
 * into a chart, and the chart is asked for positions at and around its moment. The chart engine,
 * the record stream and the equatorial conversions work through global variables, so small guard
 * objects save those values first and put them back on leaving, also when an exception passes
 * through. A guard therefore has to be declared before the first change to what it protects.
 */
#include "solarterrestrial/tablassolares.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "astronomy/carga.h"
#include "astronomy/carta.h"
#include "astronomy/cuerpos.h"
#include "astronomy/esfera.h"
#include "astronomy/expresionespunto.h"
#include "astronomy/servicioscarta.h"
#include "foundations/calendario.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "nataldata/archivonatal.h"
#include "nataldata/conversion.h"
#include "platform/aleatorio.h"
#include "solarterrestrial/archivosst.h"
#include "solarterrestrial/avisosarranque.h"
#include "solarterrestrial/sismoslod.h"

using st::Fmt;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Days in a tropical year, used to turn spans and limits between days and years in the period
// tables.
constexpr double kAnioTropico = 365.2422;

// Restores the shared obliquity of the equatorial conversions.
class GuardaOblicuidad {
public:
    GuardaOblicuidad() : valor_(OblicuidadVigente) {}
    ~GuardaOblicuidad() { OblicuidadVigente = valor_; }

private:
    double valor_;
};

// Keeps a copy of the whole option record, so a table may change whichever chart options it needs
// without listing them here.
class GuardaOpciones {
public:
    GuardaOpciones() : opciones_(OpcionesCarta) {}
    ~GuardaOpciones() { OpcionesCarta = opciones_; }

private:
    TOpcionesCarta opciones_;
};

// The stream's source name and folder, put back however the table ends.
class GuardaFuente {
public:
    GuardaFuente() : archivo_(ArchivoFuenteRegistros), carpeta_(CarpetaFuenteNatal) {}
    ~GuardaFuente() {
        // The flag is true only between a successful opening and the end of the reading loop, so
        // this closes the stream when the table is left midway. Closing comes before the source
        // name and folder are put back.
        if (abierta) CerrarFuenteRegistros();
        ArchivoFuenteRegistros = archivo_;
        CarpetaFuenteNatal = carpeta_;
    }
    bool abierta = false;

private:
    std::string archivo_, carpeta_;
};

// Angle in degrees between two equatorial directions.
double AnguloEntre(double a1, double d1, double a2, double d2) {
    const double r = kPi / 180.0;
    const double c = std::sin(d1 * r) * std::sin(d2 * r) + std::cos(d1 * r) * std::cos(d2 * r) * std::cos((a1 - a2) * r);
    // Rounding can push the cosine of two equal or opposite directions slightly past 1 or -1,
    // where acos would return NaN; the clamp keeps the result at 0 or 180 degrees.
    return std::acos(std::clamp(c, -1.0, 1.0)) / r;
}

// Sidereal time turns into degrees at 15 per hour. With a right ascension of 100 degrees and 20 h
// sidereal, 100 - 300 = -200, which comes out as 160.
double SubLongitud(double ascension, double sideralHoras) { return Normalizar180(ascension - 15.0 * sideralHoras); }

std::string NombreBase(const std::string& ruta) {
    // The colon counts as a separator too, so a drive prefix without a slash, as in "C:name.dat",
    // is also removed.
    const std::size_t p = ruta.find_last_of("/\\:");
    return p == std::string::npos ? ruta : ruta.substr(p + 1);
}

}  // namespace

// Moves the chart through three moments and brings it back, so the caller can go on reading it at
// t. The steps are in days.
TPosicionesEvento PosicionesSolLunaEvento(TEfemerides& carta, const std::string& codigo, double paso) {
    GuardaOblicuidad guarda;
    TPosicionesEvento p;
    const double t = carta.Dia;
    const double desfases[3] = {0.0, paso, -paso};
    for (int k = 0; k < 3; ++k) {
        carta.FijarFecha(t + desfases[k]);
        p.Longitud[k] = Posicion(carta, codigo, p.Latitud[k], p.Distancia[k]);
        // The equatorial arrays have only two places, for t and t + paso, so the third moment gets
        // ecliptic values alone. The conversion relies on the shared obliquity, which is why it is
        // set for the chart's current date just before.
        if (k < 2) {
            OblicuidadVigente = carta.Oblicuidad();
            EclipticasAEcuatoriales(p.Ascension[k], p.Declinacion[k], p.Longitud[k], p.Latitud[k]);
        }
    }
    // The loop ends at t - paso; the chart must be back at t before the sidereal time, the node
    // and the Lilith point are read.
    carta.FijarFecha(t);
    p.Sideral = carta.TiempoSidereo();
    p.SubLongitud = SubLongitud(p.Ascension[0], p.Sideral);
    p.SubLatitud = p.Declinacion[0];
    double lat, dist;
    p.Nodo = Posicion(carta, "N", lat, dist);
    // Adding half a turn can pass 360, so the sum is normalised: 250 + 180 = 430 becomes 70.
    p.LilithOpuesta = NormalizarGrados(Posicion(carta, "\xEE", lat, dist) + 180.0);
    return p;
}

// Works at the moment the chart already holds and does not move it, so the caller sets the date
// first.
TPosicionSubastral PosicionSubastral(TEfemerides& carta, const std::string& codigo) {
    GuardaOblicuidad guarda;
    TPosicionSubastral p;
    p.Longitud = Posicion(carta, codigo, p.Latitud, p.Distancia);
    OblicuidadVigente = carta.Oblicuidad();
    EclipticasAEcuatoriales(p.Ascension, p.Declinacion, p.Longitud, p.Latitud);
    p.SubLongitud = SubLongitud(p.Ascension, carta.TiempoSidereo());
    p.SubLatitud = p.Declinacion;
    return p;
}

// The order of the tests decides when several marks are present, and the first match wins. A
// description with " E=C", " N=M" and "DEEP" gives 50, since the " E=" letters X, S, L and C are
// tried first; one with " N=A", " E=H" and "DEEP" gives 30, not 20. Without "DEEP", the letters M
// and A count for nothing. The leading space keeps a longer key that merely ends in E or N from
// matching.
int ClaseIntensidad(const std::string& d) {
    auto hay = [&d](const char* s) { return d.find(s) != std::string::npos; };
    const bool profundo = hay("DEEP");
    if (hay(" E=X")) return 80;
    if (hay(" E=S")) return 70;
    if (hay(" E=L")) return 60;
    if (hay(" E=C")) return 50;
    if (hay(" E=.") && hay(" N=.")) return 40;
    if (hay(" N=M") && profundo) return 31;
    if (hay(" N=A") && profundo) return 30;
    if (hay(" E=M") && profundo) return 31;
    if (hay(" E=A") && profundo) return 30;
    if (hay(" E=H")) return 20;
    if (hay(" E=Z")) return 10;
    return 0;
}

std::string ValoresEstacion(const std::string& d) {
    std::string r;
    for (int k = 12; k <= 15; ++k) r += Fmt("%7.1f", LeerRealTrasClave(d, Fmt("St%d=", k), "", -1.0));
    // Four values of seven characters fill exactly 28; a wider number would lengthen the text, and
    // the cut keeps the columns after it in place.
    return CortarTexto(r, 28);
}

void TablaEventosSolLuna(const std::string& patron, const std::string& eventos, const std::string& salida,
                         const std::string& clave1, const std::string& clave2, double jitter) {
    if (!st::ExisteEnTrabajo(eventos)) return;
    GuardaFuente fuente;
    ArchivoFuenteRegistros = CortarTexto(eventos, 79);
    CarpetaFuenteNatal.clear();
    TRegistroNatal registro;
    LimpiarRegistroNatal(registro);
    RegistroAhora(true, registro);
    // This return and the one above come before the writer is created, so without a readable
    // source no table is begun.
    if (!AbrirFuenteRegistros(patron)) return;
    fuente.abierta = true;

    // The table's columns are geocentric ecliptic and equatorial quantities.
    GuardaOpciones opciones;
    OpcionesCarta.Helio = 0;
    OpcionesCarta.Sideral = 0;
    OpcionesCarta.Modo = ModoEcliptica;
    // Only the file's own name is tested, without its folder and regardless of case:
    // "data/moev1.dat" gets the station columns.
    const bool estaciones = MayusculasSinAcentos(NombreBase(eventos)).rfind("MOEV", 0) == 0;
    TCarta carta;
    EscritorTexto tabla(st::RutaTrabajo(salida));
    tabla.EscribirLinea(" " + std::to_string(EstadoFuenteRegistros().Lineas));
    TFichaNatal archivo, principal;
    std::int64_t posicion = 0;
    std::string descripcion, valor, linea;
    // Two hours, in days. Differences divided by it become rates per day.
    const double paso = 1.0 / 12.0;
    while (LeerSiguienteRegistro(archivo, principal, patron, posicion, descripcion, valor, linea)) {
        const double r = LeerRealTrasClave(descripcion, clave1, "", 0.0);
        const double k = LeerRealTrasClave(descripcion, clave2, "", 0.0);
        FichasARegistroNatal(principal, archivo, descripcion, registro);
        if (!CargarCartaDeRegistro(registro, carta)) continue;
        // The shift is made before any position is computed, so the printed date and all positions
        // belong to the moved moment. With a jitter of 10 and a random value of 0.25, the event
        // moves by (0.5 - 1) * 10 = -5 days.
        if (jitter != 0) carta.FijarFecha(carta.Dia + (2.0 * Random() - 1.0) * jitter);
        const TPosicionesEvento sol = PosicionesSolLunaEvento(carta, "e", paso);
        const TPosicionesEvento luna = PosicionesSolLunaEvento(carta, "l", paso);
        const double t = carta.Dia;
        std::int32_t an, me, di, ho, mi, se;
        NumeroDiaAFecha(t, an, me, di, ho, mi, se);
        const double enero = FechaANumeroDia(an, 1, 1, 0, 0, 0);
        // The fraction is taken over the real length of that year, 365 or 366 days. Midnight on 2
        // July 1990 is 182 days after 1 January, which gives 1990 + 182 / 365 = 1990.49863.
        const double anio = an + (t - enero) / (FechaANumeroDia(an + 1, 1, 1, 0, 0, 0) - enero);
        std::string l = Fmt("%4d%3d%3d%3d%3d%3d%11.5f%8.3f", an, me, di, ho, mi, se, anio, NormalizarGrados(sol.Sideral * 15.0));
        l += Fmt("%8.3f%9.3f", carta.Latitud, carta.Longitud);
        l += Fmt("%8.3f%8.3f%9.3f%8.3f%12.1f", sol.Ascension[0], sol.Declinacion[0], sol.SubLongitud, sol.SubLatitud,
                 sol.Distancia[0]);
        l += Fmt("%8.3f%8.3f%9.3f%8.3f%9.1f%9.4f", luna.Ascension[0], luna.Declinacion[0], luna.SubLongitud,
                 luna.SubLatitud, luna.Distancia[0], luna.Latitud[0]);
        l += Fmt("%8.3f", AnguloEntre(sol.Ascension[0], sol.Declinacion[0], luna.Ascension[0], luna.Declinacion[0]));
        l += Fmt(" %7.2f %7.1f ", r, k);
        // Forward differences from t to t + paso, as declination and distance per day. A
        // declination that grows by 0.4 degrees in the two hours gives 0.4 * 12 = 4.8.
        l += Fmt("%8.4f%9.2f%8.4f%12.2f", (luna.Declinacion[1] - luna.Declinacion[0]) / paso,
                 (luna.Distancia[1] - luna.Distancia[0]) / paso, (sol.Declinacion[1] - sol.Declinacion[0]) / paso,
                 (sol.Distancia[1] - sol.Distancia[0]) / paso);
        // The separation of the two bodies again, now at t + paso, to set against the earlier
        // column for t.
        l += Fmt("%8.3f", AnguloEntre(sol.Ascension[1], sol.Declinacion[1], luna.Ascension[1], luna.Declinacion[1]));
        l += Fmt("%14.6f", t);
        // Here the differences are centred on t, with index 1 after it and index 2 before it:
        // first the rate per day, then the change of that rate per day squared. Moon latitudes of
        // 0.8, 1.0 and 1.1 degrees in time order give 0.3 * 6 = 1.8 and (1.9 - 2.0) * 144 = -14.4.
        l += Fmt("%9.5f%9.2f%9.5f%9.2f", (luna.Latitud[1] - luna.Latitud[2]) / (2 * paso),
                 (luna.Distancia[1] - luna.Distancia[2]) / (2 * paso),
                 (luna.Latitud[1] + luna.Latitud[2] - 2 * luna.Latitud[0]) / (paso * paso),
                 (luna.Distancia[1] + luna.Distancia[2] - 2 * luna.Distancia[0]) / (paso * paso));
        // The last of these is the Moon's lead over the Sun, 0 to 360: Sun at 350 and Moon at 10
        // give 20.
        l += Fmt("%8.3f%8.3f%8.3f", sol.Longitud[0], luna.Longitud[0], NormalizarGrados(luna.Longitud[0] - sol.Longitud[0]));
        if (estaciones) l += ValoresEstacion(descripcion) + Fmt("%4d", ClaseIntensidad(descripcion));
        l += Fmt("%8.3f%8.3f", luna.Nodo, luna.LilithOpuesta);
        tabla.EscribirLinea(l);
    }
    fuente.abierta = false;  // the stream closed itself at its end
    st::CerrarOFallar(tabla, salida);
}

void CalcularTablaEventos() { TablaEventosSolLuna("-", "AlicQuak.dat", "AlicQuak.tef", "R=", "K=", 0.0); }

void EscribirTablaDosCuerpos(const std::string& salida, int anio, int mes, int dia, int hora, int minuto,
                             int segundo, char cuerpo1, char cuerpo2, double paso, int lineas) {
    GuardaOpciones opciones;
    // Only the centre is fixed here; the other chart options act as they stand on entry, whereas
    // the event table also sets Sideral and Modo.
    OpcionesCarta.Helio = 1;
    TCarta carta;
    EscritorTexto tabla(st::RutaTrabajo(salida));
    const double inicio = FechaANumeroDia(anio, mes, dia, hora, minuto, segundo);
    const std::string c1(1, cuerpo1), c2(1, cuerpo2);
    for (int i = 0; i < lineas; ++i) {
        // From the start each time, so that thousands of steps add no drift.
        carta.FijarFecha(inicio + i * paso);
        const TPosicionSubastral a = PosicionSubastral(carta, c1);
        const TPosicionSubastral b = PosicionSubastral(carta, c2);
        tabla.EscribirLinea(Fmt("%10.2f%8.3f %13.1f%8.3f %13.1f", carta.Dia, a.Longitud, a.Distancia, b.Longitud,
                                b.Distancia));
    }
    st::CerrarOFallar(tabla, salida);
}

void EscribirTapiz(const std::string& salida, int maxMultiplo, double superior, double inferior, double maxAnios) {
    static const char* const nombres[9] = {"Mercurio  ", "Venus     ", "Tierra    ", "Marte     ", "Jupiter   ",
                                           "Saturno   ", "Urano     ", "Neptuno   ", "Pluton    "};
    const std::string cuerpos = "hvtmjsunp";
    // Limits the ratios remembered for each pair. Past it lines are still written, but their
    // ratios no longer serve to recognise repeats.
    constexpr std::size_t kMaxAceptados = 600;
    EscritorTexto tabla(st::RutaTrabajo(salida));
    // Both lists share one order, so an index picks the same planet in each. With j above i, every
    // pair appears once, j being the outer body, and each block opens with a blank line.
    for (int i = 0; i < 9; ++i)
        for (int j = i + 1; j < 9; ++j) {
            tabla.EscribirLinea("");
            const double pi = PeriodoDeCuerpo(std::string(1, cuerpos[std::size_t(i)]));
            const double pj = PeriodoDeCuerpo(std::string(1, cuerpos[std::size_t(j)]));
            std::vector<std::pair<long long, long long>> aceptados;
            double batido = 0;
            for (int n = 1; n <= maxMultiplo; ++n) {
                // Turns of the inner body during n periods of the outer one, and r is the signed
                // miss from a whole number. If pj / pi is 1.6255, n = 8 gives x = 13.004, rx = 13
                // and r = 0.004.
                const double x = n * pj / pi;
                const long long rx = Round(x);
                const double r = x - double(rx);
                // The time for the miss to add up to a full turn: with r = 0.004 after 8 years, 8
                // / 0.004 = 2000 years. It is negative when the inner body falls short.
                if (r != 0) batido = n * pj / r;
                if (!((r >= inferior && r <= superior) || n == 1)) continue;
                const double lapso = n * pj;
                if (lapso > maxAnios * kAnioTropico) continue;
                // n / a = rx / b with n a multiple of a: a ratio already written.
                const bool repetido = std::any_of(aceptados.begin(), aceptados.end(), [&](const auto& ab) {
                    return ab.first > 0 && n % ab.first == 0 && n * ab.second == rx * ab.first;
                });
                if (repetido) continue;
                const double anios = batido / kAnioTropico;
                // Whole turns the inner body gains on the outer: for x = 13.004 and n = 8 it is 5,
                // so a 2000-year drift is shown as 400 years per turn gained.
                const long long vueltas = Round(x - n);
                // A pair whose periods differ by less than half never reaches a whole turn more.
                const double porVuelta = vueltas != 0 ? anios / double(vueltas) : 0.0;
                tabla.EscribirLinea(Fmt("%4d %s%9.3f %s%7.1f%10.5f%10.3f%12.2f%11.3f %11.2f %11.3f", n, nombres[j], x,
                                        nombres[i], x - n, r, r * 360.0, lapso, lapso / kAnioTropico, anios, porVuelta));
                if (aceptados.size() < kMaxAceptados) aceptados.emplace_back(n, rx);
            }
        }
    st::CerrarOFallar(tabla, salida);
}

void TablasDeArranque() {
    // The chart-option defaults are set before the start-up steps run.
    EjecutarPasoSolar(ArchivoTablaJupiterTierra, [] {
        // 18300 steps of about 5.75 days cover some 288 years, so the table runs from 1800 to
        // about 2088.
        EscribirTablaDosCuerpos(ArchivoTablaJupiterTierra, 1800, 1, 1, 0, 0, 1, 'j', 't', 5.749499166666666, 18300);
    });
    // A twelfth of a turn, 30 degrees, is the largest miss allowed on either side.
    EjecutarPasoSolar("tapestry.txt", [] { EscribirTapiz("tapestry.txt", 300, 1.0 / 12.0, -1.0 / 12.0, 4000); });
    // The miss from the nearest whole number is at most half a turn, so bounds of -1 and 1 let
    // every multiple through; only the span in years and the check for repeats still leave lines
    // out.
    EjecutarPasoSolar("tapestrz.txt", [] { EscribirTapiz("tapestrz.txt", 300, 1, -1, 4000000); });
    EjecutarPasoSolar("EOP65.zil", [] {
        EstudiarSismosLOD("qANSS6p5.txt", "qANSS6p5.dat", "eANSS6m5.txt", "EOP65.zil", 99, 6.5);
    });
}

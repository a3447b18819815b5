/*
 * Sums the samples of one geophysical series text into bins chosen by planetary angles.
 * LeerSerieGeofisica loads the file; LeerSerieDeTexto walks its lines and, for each sub-sample,
 * evaluates up to three angle fields, tests the window, turns the reading into a value and adds it
 * to the point array or to the two grids. The functions share EstadoSerie, OrigenSerie and
 * PeriodoSerieT, so ReiniciarEstadoSerie has to run before the first file of a run. The chart
 * passed in is a working object whose date and place are overwritten on the way.
 */
#include "solarterrestrial/lectorserie.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "astronomy/carta.h"
#include "astronomy/codigospunto.h"
#include "astronomy/cuerpos.h"
#include "astronomy/esfera.h"
#include "astronomy/expresionespunto.h"
#include "foundations/calendario.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "foundations/vistas.h"
#include "platform/aleatorio.h"
#include "platform/texto1252.h"
#include "signal/fourierfases.h"
#include "solarterrestrial/archivosst.h"

using st::Fmt;

TEstadoSerieGeofisica EstadoSerie;

namespace {

constexpr double UnidadAstronomicaKm = 149597870.7;
constexpr double Rad = 3.14159265358979323846 / 180.0;

// Bins count from 1: an angle of 0.0 to 0.99 goes to bin 1 and 359.9 to bin 360. A value that is
// not finite gives 0, below the first bin, and the two limits keep the conversion to int defined.
int BinDe(double x) {
    if (!std::isfinite(x)) return 0;
    const double b = std::trunc(x) + 1;
    return b > 1e9 ? 1000000000 : b < -1e9 ? -1000000000 : int(b);
}

// Leaves the chart set to time t. AnguloLocalDePunto depends on this when it asks for the sidereal
// time or the mundane position afterwards.
double LongitudEn(TEfemerides& carta, const std::string& codigo, double t, double& latitud) {
    carta.FijarFecha(t);
    double distancia;
    return Posicion(carta, codigo, latitud, distancia);
}

// Fields count from 1. In "ab||cd|10" field 2 is empty, field 4 is "10" and field 5, being absent,
// gives its default. A field that is present but empty takes the default only from the fourth on,
// because an empty second field has a meaning of its own: no grid.
std::string CampoAngulos(const std::string& texto, int n, const char* defecto) {
    std::size_t desde = 0;
    for (int i = 1; i < n; ++i) {
        desde = texto.find('|', desde);
        if (desde == std::string::npos) return defecto;
        ++desde;
    }
    const std::size_t hasta = texto.find('|', desde);
    std::string r = texto.substr(desde, hasta == std::string::npos ? std::string::npos : hasta - desde);
    r = CortarTexto(r, 36);
    if (r.empty() && n > 3) return defecto;
    return r;
}

}  // namespace

void ReiniciarEstadoSerie(double origen) {
    OrigenSerie = origen;
    EstadoSerie.OrigenFijado = EstadoSerie.OrigenMovido = false;
    // The limits start reversed so that the first accepted time replaces both of them through min
    // and max.
    EstadoSerie.Primero = 54788.0;
    EstadoSerie.Ultimo = -54788.0;
    EstadoSerie.RechazosVelocidad = EstadoSerie.RechazosOtros = 0;
    EstadoSerie.FilaMaxima = EstadoSerie.ColumnaMaxima = 0;
}

// The speed is taken in km per second: at 400 the result is -149597870.7 / (400 * 86400), about
// -4.33 days. The negated comparison sends a NaN speed to 0 as well.
double RetardoViaje(double velocidad) {
    // A speed of 0 (or a negative one) would put the sample at an infinite time.
    if (!(velocidad > 0)) return 0.0;
    return -UnidadAstronomicaKm / (velocidad * 86400.0);
}

// The first character of the field picks the reference direction and the third one the point, "S"
// when the field is shorter. The angle is multiplied by c before it is folded, so with c = 2 it
// runs through the circle twice as fast.
double AnguloLocalDePunto(TEfemerides& carta, bool conLinea, const std::string& campo, double& linea, double c,
                          double t) {
    linea = 0;
    if (conLinea) {
        double sinUso;
        // Calls itself once with conLinea off, which ends the recursion, to get the same kind of
        // angle for the code "e". The baseline is a sum of cosines of that angle: an amplitude of
        // 2, harmonic 1 and phase 30 at y0 = 90 add 2 * cos(60) = 1.
        const double y0 = AnguloLocalDePunto(carta, false, campo.substr(0, 2) + "e", sinUso, c, t);
        for (int k = 1; k <= NumCoeficientes && k <= MaxCoeficientes; ++k)
            linea += CoefA[std::size_t(k)] * std::cos((y0 * ArmonicoCoef[std::size_t(k)] - CoefB[std::size_t(k)]) * Rad);
    }
    const std::string cuerpo = campo.size() >= 3 ? campo.substr(2, 1) : std::string("S");
    double latitud;
    const double longitud = LongitudEn(carta, cuerpo, t, latitud);
    const char tipo = campo.empty() ? 'h' : campo[0];
    if (tipo == 'd' || tipo == 'r' || tipo == 's') {
        double ar, dec;
        EclipticasAEcuatoriales(ar, dec, longitud, latitud);
        const double lst = carta.TiempoSidereoLocal();
        if (tipo == 'd') return Normalizar360(c * (ar - (lst + 90)));
        const double sa = SemiarcoDiurno(dec, carta.Latitud);
        // A point with right ascension lst + sa gives 0 under 'r', and one at lst - sa gives 180
        // under 's'. With a semiarc of 90 both references become lst + 90, the same one 'd' uses.
        const double referencia = tipo == 'r' ? lst + sa : lst - sa + 180;
        return Normalizar360(c * (ar - referencia));
    }
    // Other letters, and an empty field, use the mundane position, 30 degrees to each unit from 1:
    // position 4 with c = 1 gives (4 - 1) * 30 = 90.
    return Normalizar360((carta.PosicionMundana(longitud, latitud) - 1) * c * 30);
}

// The form of the field picks the branch, and the order of the tests matters: a ':' anywhere is
// looked for before a leading '@' or 'T', and whatever remains is read as one or two point
// letters. An empty field, or an unknown letter before ':', returns the previous angle and leaves
// factor and linea untouched.
TAnguloSerie EvaluarAnguloSerie(TEfemerides& carta, const std::string& campo, double t, double& factor,
                                double& linea) {
    TAnguloSerie a{EstadoSerie.XPrevio, EstadoSerie.BinPrevio};
    const double h = ArmonicoActual;
    if (campo.empty()) return a;
    if (campo.find(':') != std::string::npos) {
        switch (campo[0]) {
            case 'M': {
                // The harmonic is not applied to this angle, so the factor reported is 1 and not
                // h.
                factor = 1.0;
                double latitud;
                const double longitud = LongitudEn(carta, campo.size() >= 3 ? campo.substr(2, 1) : "S", t, latitud);
                a.X = carta.AGeomagneticasCielo(longitud, latitud);
                a.Bin = BinDe(a.X);
                break;
            }
            case 'd':
            case 'h':
            case 'r':
            case 's':
                factor = h;
                // A '-' anywhere in the field asks for the harmonic baseline; without it linea is
                // set to 0. The fields of one sample share linea, so the last field of this kind
                // decides it.
                a.X = AnguloLocalDePunto(carta, campo.find('-') != std::string::npos, campo, linea, h, t);
                a.Bin = BinDe(a.X);
                break;
            default: return a;
        }
    } else if (campo[0] == '@') {
        const std::size_t barra = campo.find('/');
        const std::string codigos = CortarTexto(campo.substr(0, barra), 12);
        // The bin comes from the day and not from X: 12.3 days after OrigenSerie is bin 13, while
        // X carries the strength of the joint harmonic.
        a.Bin = BinDe(t - OrigenSerie);
        factor = 2.0;
        carta.FijarFecha(t);
        double amplitud = 0, fase = 0, pesos = 0;
        carta.CalcularArmonicoConjunto(OpcionesCarta, codigos, amplitud, fase, pesos, true, 2.0);
        a.X = amplitud * pesos;
        if (barra != std::string::npos && barra + 1 < campo.size()) {
            // The letter after '/' names a point to compare the phase with. Its value is doubled
            // to match the second harmonic: a phase of 80 and a point at 10 give cos(80 - 20) =
            // 0.5, half of amplitude times weight.
            const double l = ValorDePunto(carta, campo.substr(barra + 1, 1));
            a.X = std::cos((fase - Normalizar360(2 * l)) * Rad) * amplitud * pesos;
        }
    } else if (campo[0] == 'T') {
        // Counts periods since the origin: 0.51 days with a period of 1/24 is 12.24, bin 13. The
        // factor keeps the value the caller gave it.
        a.X = (t - OrigenSerie) / PeriodoSerieT;
        a.Bin = BinDe(a.X);
    } else {
        factor = h;
        double lat;
        const double l1 = LongitudEn(carta, campo.substr(0, 1), t, lat);
        // A single letter gives the longitude itself times h. With two, h = 2 and longitudes 100
        // and 350 give 200 - 700 = -500, folded to 220, bin 221.
        const double l2 = campo.size() >= 2 ? LongitudEn(carta, campo.substr(1, 1), t, lat) : 0.0;
        a.X = Normalizar360(h * l1 - h * l2);
        a.Bin = BinDe(a.X);
    }
    EstadoSerie.XPrevio = a.X;
    EstadoSerie.BinPrevio = a.Bin;
    return a;
}

// Measuring both angles from the start lets the window cross 0: from 350 to 20 the width is 30, so
// 10 (20 from the start) is inside and 340 (350 from the start) is outside.
bool DentroDeVentanaAngular(double angulo, double inicio, double fin) {
    return Normalizar360(angulo - inicio) <= Normalizar360(fin - inicio);
}

// With PuntoFuga set, v is ignored and replaced: 18 within 5 degrees of longitude 0, otherwise 0.
// Without it, a polynomial in years since Epoca is subtracted.
double CorregirValor(TEfemerides& carta, double v, double t) {
    const TPolinomioCorreccion& p = PolinomioCorreccion;
    if (!p.PuntoFuga.empty()) {
        double lat;
        const double l = LongitudEn(carta, p.PuntoFuga, t, lat);
        return (l <= 5 || l >= 355) ? 18.0 : 0.0;
    }
    const double e = (t - p.Epoca) / 365.2422;
    double s = 0;
    // Evaluates from the highest power down. Coefficients 1, 2, 3 at e = 2 give 3, then 3 * 2 + 2
    // = 8, then 8 * 2 + 1 = 17. The degree is capped to stay inside the array.
    for (int k = std::min(p.Grado, MaxCoeficientesCorreccion - 1); k >= 0; --k) s = s * e + p.C[std::size_t(k)];
    return v - s;
}

// Judges by the name alone, with columns counted from its first character, so it needs the name
// without a folder. An unknown type or unreadable year returns false, which lets the file be read.
bool ArchivoFueraDeFechas(const std::string& nombreOriginal, double inicio, double fin) {
    const std::string n = MayusculasSinAcentos(nombreOriginal);
    auto numero = [&n](std::size_t desde, std::size_t largo, int& v) {
        if (desde + largo > n.size()) return false;
        bool ok;
        v = TextoAEntero(n.substr(desde, largo), 0, ok);
        return ok;
    };
    const double segundo = 1.0 / 86400.0;
    double a, b;
    int y1, y2;
    if (n.find(".HWN") != std::string::npos) {
        // This name covers more than one year, so it is tested before the general rule, which
        // would take it as 1986 only. Subtracting a second ends the range on 30 June 1993 at
        // 23:59:59.
        if (n.find("OM198601.HWN") != std::string::npos) {
            a = FechaANumeroDia(1986, 1, 1, 0, 0, 0);
            b = FechaANumeroDia(1993, 7, 1, 0, 0, 0) - segundo;
        } else {
            if (!numero(2, 4, y1)) return false;
            a = FechaANumeroDia(y1, 1, 1, 0, 0, 0);
            b = FechaANumeroDia(y1 + 1, 1, 1, 0, 0, 0) - segundo;
        }
    } else if (n.find("GHO") != std::string::npos) {
        if (!numero(3, 2, y1)) return false;
        a = FechaANumeroDia(AnoDeDosCifras(y1), 1, 1, 0, 0, 0);
        b = FechaANumeroDia(AnoDeDosCifras(y1) + 1, 1, 1, 0, 0, 0) - segundo;
    } else if (n.find(".KPA") != std::string::npos || n.find(".DST") != std::string::npos ||
               n.find(".BZD") != std::string::npos) {
        // These names hold a first and a last year: in "ABCD8690.KPA" the digits 86 open the range
        // and 90 closes it at the end of that year.
        if (!numero(4, 2, y1) || !numero(6, 2, y2)) return false;
        a = FechaANumeroDia(AnoDeDosCifras(y1), 1, 1, 0, 0, 0);
        b = FechaANumeroDia(AnoDeDosCifras(y2) + 1, 1, 1, 0, 0, 0) - segundo;
    } else {
        return false;
    }
    return b < inicio || a > fin;
}

void BuscarEstacionEnTexto(TEfemerides& carta, const std::string& nombre, std::string_view lista) {
    carta.FijarLugar(0, 0, 0);
    carta.ReiniciarCache();
    const std::string n = MayusculasSinAcentos(nombre);
    std::size_t pos = 0;
    std::string linea;
    while (SiguienteLinea(lista, pos, linea)) {
        linea = CortarTexto(linea, 80);
        std::vector<std::string> f;
        std::size_t i = 0;
        while (i < linea.size()) {
            while (i < linea.size() && (linea[i] == ' ' || linea[i] == '\t')) ++i;
            const std::size_t j = i;
            while (i < linea.size() && linea[i] != ' ' && linea[i] != '\t') ++i;
            if (i > j) f.push_back(linea.substr(j, i - j));
        }
        if (f.empty()) continue;
        // Fields are counted from the end of the line, so a station name of several words does no
        // harm: "New Place ABC 12 40.5 -3.2" has six words, base is 2, the code is "ABC" and the
        // coordinates are words 4 and 5 from 0.
        const std::size_t base = f.size() > 4 ? f.size() - 4 : 0;
        const std::string codigo = f[base].substr(0, 3);
        if (codigo.size() < 3) continue;
        // The search starts at the second character, so a code at the very beginning of the file
        // name is not taken as the station.
        const std::size_t hallado = n.find(codigo, 1);
        if (hallado == std::string::npos) continue;
        const double latitud = base + 2 < f.size() ? TextoAReal(f[base + 2], 0.0) : 0.0;
        const double longitud = base + 3 < f.size() ? TextoAReal(f[base + 3], 0.0) : 0.0;
        carta.FijarLugar(0, latitud, longitud);
        carta.ReiniciarCache();
        EstadoSerie.RotuloEstacion = CortarTexto(Fmt("%7.2f %7.2f", latitud, longitud), 15);
        return;
    }
}

void BuscarEstacionGmostat(TEfemerides& carta, const std::string& nombre) {
    BuscarEstacionEnTexto(carta, nombre, st::LeerTrabajo("gmostat.txt"));
}

void FechasFaseCiclo(double& inicio, double& fin) {
    inicio = InicioCiclo;
    fin = FinCiclo;
}

std::string RotuloFaseCiclo() {
    double inicio = 0, fin = 0;
    FechasFaseCiclo(inicio, fin);
    return CortarTexto("  " + Recortar(Fmt("%12.2f", inicio)) + "  " + Recortar(Fmt("%12.2f", fin - inicio)), 80);
}

void LeerSerieGeofisica(TEfemerides& carta, int numero, const std::string& nombre, const std::string& angulos,
                        const std::string& cantidad, double inicio, double fin, int submuestras, TSerie& serie,
                        double& cuenta, double& binMaximo) {
    const std::string bare = fs::path(nombre).filename().string();
    std::string texto;
    // The empty text is enough here: LeerSerieDeTexto still sets the mode, period and date
    // caption, then stops at the same date test. A file outside the dates therefore need not
    // exist.
    if (ArchivoFueraDeFechas(bare, inicio, fin)) {
        LeerSerieDeTexto(carta, numero, bare, texto, angulos, cantidad, inicio, fin, submuestras, serie, cuenta,
                         binMaximo);
        return;
    }
    fs::path ruta(nombre);
    if (!ruta.has_parent_path()) ruta = st::RutaTrabajo(nombre);
    if (!LeerArchivo(ruta, texto)) throw std::runtime_error("No se ha podido leer el archivo " + nombre);
    LeerSerieDeTexto(carta, numero, bare, texto, angulos, cantidad, inicio, fin, submuestras, serie, cuenta,
                     binMaximo);
}

// Adds to serie, cuenta, binMaximo and the grids without clearing them, so successive files
// accumulate.
void LeerSerieDeTexto(TEfemerides& carta, int numero, const std::string& nombre, std::string_view texto,
                      const std::string& angulos, const std::string& cantidad, double inicio, double fin,
                      int submuestras, TSerie& serie, double& cuenta, double& binMaximo) {
    TEstadoSerieGeofisica& e = EstadoSerie;
    std::string coeficientes;
    ResolverArchivoES("in", "TAMGMODE.COE", coeficientes);
    LeerCoeficientes(coeficientes);

    const std::string campo1 = CampoAngulos(angulos, 1, ""), campo2 = CampoAngulos(angulos, 2, "");
    const std::string campo3 = CampoAngulos(angulos, 3, "");
    const double ventanaInicio = TextoAReal(CampoAngulos(angulos, 4, "0"), 0.0);
    const double ventanaFin = TextoAReal(CampoAngulos(angulos, 5, "359.9999"), 359.9999);
    e.Modo2D = !campo2.empty();
    PeriodoSerieT = 1.0;
    if (campo1.find('T') != std::string::npos) {
        const double lapso = fin - inicio;
        // The tests run in order and a later one replaces an earlier one: 5 days meets both of the
        // last two and ends with 1/360 day, four minutes. From 184 to 1400 days the period stays
        // at one day.
        if (lapso > 1400) PeriodoSerieT = 30.43685;
        if (lapso < 184) PeriodoSerieT = 1.0 / 24;
        if (lapso < 11) PeriodoSerieT = 1.0 / 360;
    }
    e.RotuloFechas = Fmt("%10.3f %10.3f", inicio, fin);
    if (ArchivoFueraDeFechas(nombre, inicio, fin)) return;

    const TTipoSerie tipo = TipoDeArchivoSerie(nombre);
    std::size_t pos = 0;
    bool rdot = false;
    SaltarHastaMarca(texto, pos, tipo.Marca, tipo.Marcas, rdot);
    BuscarEstacionGmostat(carta, nombre);
    // A series read against the cycle phase "F" names the cycle in its caption.
    e.RotuloFase.clear();
    if (angulos.find('F') != std::string::npos) e.RotuloFase = RotuloFaseCiclo();

    MostrarProgreso("Calculando Efemérides "_cp + std::to_string(numero) + " " + nombre);
    AvanzarProgreso(0);

    TContextoLinea contexto;
    contexto.Inicio = inicio;
    contexto.Fin = fin;
    contexto.Cantidad = cantidad;
    contexto.Componente = LetraComponente();
    contexto.Estirar = BuscarParametro("estirar");
    contexto.BarraEnAngulos = angulos.find('|') != std::string::npos;
    if (PolinomioCorreccion.Activo || !PolinomioCorreccion.PuntoFuga.empty())
        contexto.Corregir = [&carta](double v, double t) { return CorregirValor(carta, v, t); };

    const int m = std::max(1, submuestras);
    const bool azar = campo1.find('@') != std::string::npos;
    TMuestraGeofisica muestra;
    muestra.Paso = tipo.Paso;
    std::string linea, previa;
    long long aceptadas = 0;
    // The line holding "---" is itself still processed; the loop stops before reading the next
    // one.
    while (!muestra.Parar && previa.find("---") == std::string::npos && SiguienteLinea(texto, pos, linea)) {
        previa = linea;
        ReiniciarMuestra(muestra);
        if (tipo.Clase != 'W') muestra.Paso = tipo.Paso;
        if (!LeerLineaSerie(tipo, linea, contexto, muestra)) continue;
        const double retardo = e.Retardo && muestra.VelocidadValida ? RetardoViaje(muestra.Velocidad) : 0.0;
        if (aceptadas++ % 10 == 0) {
            // Equal start and end leave the gauge where it is.
            if (fin != inicio) {
                const double g = std::clamp((muestra.Tiempo - inicio) * 100.0 / (fin - inicio), -1e6, 1e6);
                AvanzarProgreso(int(std::lround(g)));
            }
        }
        for (int k = 0; k < m; ++k) {
            // Without '@' the sub-samples sit at the middle of equal parts: a one-hour step with m
            // = 4 gives 7.5, 22.5, 37.5 and 52.5 minutes. With '@' each falls at a random point of
            // the step.
            const double t = azar ? Random() * muestra.Paso + muestra.Tiempo + retardo
                                  : (k + 0.5) * muestra.Paso / m + muestra.Tiempo + retardo;
            double factor = 1.0, base = 0.0;
            // A sample before the origin would get a bin below 1, so the origin moves to 5 days
            // before it. With an origin of 100 and t = 95 it becomes 90 and the sample lands in
            // day bin 6.
            if (t < OrigenSerie) {
                if (e.OrigenFijado) e.OrigenMovido = true;
                e.OrigenFijado = true;
                OrigenSerie = t - 5;
            }
            const TAnguloSerie a1 = EvaluarAnguloSerie(carta, campo1, t, factor, base);
            TAnguloSerie a2;
            if (!campo2.empty()) a2 = EvaluarAnguloSerie(carta, campo2, t, factor, base);
            if (!campo3.empty()) {
                // A separate factor keeps the window angle from replacing the one stored in
                // UltimoFactor. Samples outside the window are skipped without counting as
                // rejected.
                double f3 = factor;
                const TAnguloSerie a3 = EvaluarAnguloSerie(carta, campo3, t, f3, base);
                if (!DentroDeVentanaAngular(a3.X, ventanaInicio, ventanaFin)) continue;
            }
            e.UltimoFactor = factor;
            double x = a1.X, y = -1.0;
            int bin = a1.Bin;
            // Each sub-sample works on its own copy, so changes made to it do not reach the next
            // one.
            TMuestraGeofisica s = muestra;
            const bool valida = AplicarCantidad(cantidad, tipo.Clase, contexto.Componente, s, x, bin, y);
            bool aceptada = s.Velocidad >= 0 && valida && bin >= 1 && bin <= TSerie::Ultimo;
            int fila = 0, columna = 0;
            if (aceptada && e.Modo2D) {
                // A grid cell exists only for angles: a bin past 361 (a speed) has no row.
                fila = (bin - 1) / 5 + 1;
                columna = (a2.Bin - 1) / 5 + 1;
                // The column bin is tested on its own because integer division hides a bad one:
                // bin 0 gives (0 - 1) / 5 + 1 = 1, a valid column. Grid mode also needs both grids
                // supplied by the caller.
                aceptada = e.Malla1 && e.Malla2 && a2.Bin >= 1 && fila <= 73 && columna <= 73;
            }
            if (!aceptada) {
                if (s.Velocidad < 0)
                    ++e.RechazosVelocidad;
                else
                    ++e.RechazosOtros;
                continue;
            }
            y -= base;
            e.Primero = std::min(e.Primero, t);
            e.Ultimo = std::max(e.Ultimo, t);
            if (e.Modo2D) {
                (*e.Malla1)[std::size_t(fila)][std::size_t(columna)] += float(y);
                (*e.Malla2)[std::size_t(fila)][std::size_t(columna)] += float(s.Peso);
                e.FilaMaxima = std::max(e.FilaMaxima, fila);
                e.ColumnaMaxima = std::max(e.ColumnaMaxima, columna);
            } else {
                // The sums are weighted, so a mean is Y / Peso: values 10 and 20 with weights 1
                // and 3 leave 70 and 4, a mean of 17.5.
                TPuntoSerie& p = serie[bin];
                p.X += float(s.Peso * x);
                p.Y += float(s.Peso * y);
                p.Peso += float(s.Peso);
                binMaximo = std::max(binMaximo, double(bin));
            }
            // Counts accepted sub-samples, not lines: one line can add up to m.
            cuenta += 1;
        }
    }
    OcultarProgreso();
}

// The planetary dance: settings, sample dates and quantities, the figure
// with its markers and links, and the result texts.
#include "sky/danzaplanetas.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <memory>
#include <numbers>
#include <stdexcept>

#include "astronomy/busquedas.h"
#include "astronomy/carta.h"
#include "astronomy/ciclos.h"
#include "astronomy/codigospunto.h"
#include "astronomy/cuerpos.h"
#include "astronomy/expresionespunto.h"
#include "astronomy/vsop87.h"
#include "chartdrawing/enlaces.h"
#include "chartdrawing/glifos.h"
#include "chartdrawing/trazos.h"
#include "foundations/calendario.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/limites.h"
#include "foundations/minimoscuadrados.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "foundations/tablasnombres.h"
#include "foundations/textofecha.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "foundations/vistas.h"
#include "platform/archivos.h"
#include "platform/lecturabloques.h"
#include "platform/renglones.h"
#include "platform/texto1252.h"
#include "signal/rejilla.h"
#include "signal/informes2d.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kAnio = 365.2422;
int R(double x) { return static_cast<int>(Round(x)); }
bool Signo(char c) { return c == '+' || c == '-' || c == '<' || c == '>'; }

std::string Formato(const char* f, double v) {
    char b[64];
    std::snprintf(b, sizeof b, f, v);
    return b;
}

}  // namespace

double& FactorLetras() { return EscalaLetrasHoja; }

std::string NormalizarCodigoCiclos(std::string c) {
    c = Recortar(c);
    if (c.empty()) return "eG";
    if (c.size() == 1) return Signo(c[0]) ? "/" + c + "h" : c + "G";
    if (c.size() == 2) {
        if (Signo(c[0])) return "/" + c;
        if (Signo(c[1])) return std::string("/") + c[1] + c[0];
    }
    return c;
}

std::string NormalizarEstiloDanza(std::string e) {
    if (e.empty()) e = "U";
    if (e.size() == 1) e += "b";
    if (e.size() == 2) e += "r";
    return e;
}

double FechaFinalDanza(const std::string& respuesta, double& d1) {
    const std::string t = Recortar(respuesta);
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        // "+n" days or "+an" years; a lone sign (or "+a") is one unit. Any
        // other text after the sign ("+26900a", "+2x") is refused: read as
        // one day it would draw a different span without a word.
        const bool anios = t.size() > 1 && t[1] == 'a';
        const std::string numero = Recortar(t.substr(anios ? 2 : 1));
        bool ok = numero.empty();
        const double leido = ok ? 1.0 : TextoAReal(numero, 1.0, ok);
        if (!ok || !std::isfinite(leido)) {
            const std::string forma = "\": escriba +n (días) o +an (años), p. ej. \"+a100\"."_cp;
            throw ErrorLimite("waltz: \"Ultima Fecha\" vale \"" + t + forma);
        }
        // A span of no length, or one turned backwards ("+a-5"), holds no
        // date: the dance would be empty.
        if (!(leido > 0)) {
            const std::string forma = "\": tras el signo va un número de días o años mayor que 0, p. ej. \"+a100\"."_cp;
            throw ErrorLimite("waltz: \"Ultima Fecha\" vale \"" + t + forma);
        }
        const double n = leido;
        const double u = anios ? kAnio : 1.0;
        if (t[0] == '+') return d1 + n * u;
        const double d2 = d1;
        d1 = d2 - n * u;
        return d2;
    }
    return TextosAFechaSimple(t, "0:00", "0:00", 36600.0);
}

namespace {

// The refusal of a series code that cannot be read: the code, what in it is
// wrong, and the form it takes.
[[noreturn]] void RechazarSerie(const std::string& codigo, const std::string& motivo) {
    const std::string forma = "; escriba =d/m/a+paso x cuenta, p. ej. \"=1/1/2000+7x53\"."_cp;
    throw ErrorLimite("waltz: \"Ciclos de\" vale \"" + CortarTexto(codigo, 40) + "\": " + motivo + forma);
}

}  // namespace

TSerieRegular LeerSerieRegular(const std::string& codigo) {
    std::string t = Recortar(codigo);
    if (!t.empty() && t[0] == '=') t.erase(0, 1);
    if (t.find('+') == std::string::npos) {
        const std::size_t x = t.find('x');
        t.insert(x == std::string::npos ? t.size() : x, "+1");
    }
    if (t.find('x') == std::string::npos) t += "x10";
    const std::size_t mas = t.find('+');
    const std::size_t por = t.find('x', mas);
    TSerieRegular s;
    // The date as every other date field takes it, "d/m/a" or "d-m-a", with
    // an optional time before it ("h:m:s/d/m/a"): read loosely, "1/1/2000"
    // would be the hour 1 of a date that is none.
    std::string fecha = Recortar(t.substr(0, mas)), hora;
    if (const std::size_t barra = fecha.find('/');
        barra != std::string::npos && fecha.substr(0, barra).find(':') != std::string::npos) {
        hora = fecha.substr(0, barra);
        fecha = fecha.substr(barra + 1);
    }
    std::int32_t a, m, d, h, mi, se;
    if (!LeerFechaComprobada(fecha, a, m, d) || !LeerHoraComprobada(hora, h, mi, se))
        RechazarSerie(codigo, "la fecha \"" + CortarTexto(Recortar(t.substr(0, mas)), 24) + "\" no es una fecha "
                              "válida"_cp);
    s.Inicio = FechaANumeroDia(a, m, d, h, mi, se);
    const std::string paso = Recortar(t.substr(mas + 1, por - mas - 1));
    bool ok = false;
    s.Paso = TextoAReal(paso, 1.0, ok);
    // Dates stepped back, or all on one day, would leave the dance empty.
    if (!ok || !std::isfinite(s.Paso) || !(s.Paso > 0))
        RechazarSerie(codigo, "el paso \"" + CortarTexto(paso, 24) + "\" no es un número de días mayor que 0"_cp);
    // Read as a real so that a count past any integer is refused by the
    // bound instead of falling back to the default.
    const std::string cuenta = Recortar(t.substr(por + 1));
    const double n = TextoAReal(cuenta, 10.0, ok);
    if (!ok || !std::isfinite(n) || n != std::nearbyint(n))
        RechazarSerie(codigo, "la cuenta \"" + CortarTexto(cuenta, 24) + "\" no es un número entero"_cp);
    s.Cuenta = static_cast<long long>(std::clamp(n, 2.0, 1e15));
    return s;
}

std::string RechazoSerieRegular(const TSerieRegular& s) {
    if (s.Cuenta > LimiteDanzaSerie) return MensajeLimite("waltz", "Ciclos de", double(s.Cuenta), double(LimiteDanzaSerie));
    // The last date is written as a date: it must be one of the calendar.
    const double ultima = s.Inicio + double(s.Cuenta - 1) * s.Paso;
    if (ultima < FechaANumeroDia(AnoMaximoCalendario + 1, 1, 1, 0, 0, 0)) return {};
    const double anio = std::floor(2000 + (ultima - FechaANumeroDia(2000, 1, 1, 0, 0, 0)) / 365.2425);
    return MensajeLimite("waltz", "Ciclos de (año de la última fecha)"_cp, anio, AnoMaximoCalendario);
}

long long FechasCalculadasDanza(const std::string& codigo, double d1, double d2, double dt, bool helio) {
    if (codigo.empty() || codigo[0] == '=' || codigo.find('@') != std::string::npos) return 0;
    const double span = std::max(d2 - d1, 0.0);
    const double paso = std::fabs(dt) > 0 ? std::fabs(dt) : 1.0;
    double n = std::nearbyint(span * 1.25 / paso);  // M, the loop's own bound
    if (codigo.starts_with("cG")) {
        n = std::min(n, std::ceil(span) + 1);
    } else if (!(codigo.size() >= 3 && codigo[0] == '/' && Signo(codigo[1])) && codigo.size() >= 2) {
        // Conjunctions come at the pace of the search, under the harmonic it
        // uses; a pair the search cannot move (a point with itself, two fixed
        // points, harmonic 0) gives a date every "Mínimo dt": M.
        const double ritmo = RitmoEventosDePar(codigo[0], codigo[1], helio);
        if (ritmo > 0) n = std::min(n, 3 * std::ceil(span * ritmo / 360.0) + 3);
    }
    if (!std::isfinite(n) || n > 1e18) return static_cast<long long>(1e18);
    return static_cast<long long>(std::max(n, 0.0));
}

int PesoBusquedaDanza(const std::string& codigo, bool alta) {
    if (!(codigo.size() >= 3 && codigo[0] == '/' && Signo(codigo[1]))) return 0;
    // What one search costs, in positions of a quantity, measured on each
    // body: an extreme of distance samples the distance round each guess in
    // two to four passes (one more with the complete series), a passage of
    // the latitude steps back and refines; the slow bodies' chart theory and
    // the complete series ("HyPrecc") cost far more a position than the Moon's.
    // Each weight is the CPU time of one date (the search and one quantity)
    // over 4 microseconds, less one; the extremes of Jupiter, Saturn, Uranus
    // and Neptune cost more over the hundreds of thousands of years of their
    // longest runs and weigh as those runs measured. The longest run any
    // search allows then takes 2 to 8 s here, room for a slower page or
    // machine (the benchmarks BM_DanzaBusquedaOrbitalPorFecha and
    // BM_DanzaOrbitalMayorPermitida). A weight is never below the positions
    // one date computes besides its quantities (the search's, and the body's
    // at the date found, to tell whether the theory computed it): the Moon's
    // cheap positions would otherwise let the bound pass its own count.
    static constexpr char cuerpos[] = "lhvemjsunp";
    static constexpr int pesos[2][2][10] = {
        // l    h    v    e    m    j    s    u    n    p
        {{45,  30,  29,  35,  30,  39,  59,  51,  59,  25},     // "+", "-"
         {45, 251, 255, 283, 269, 236, 363, 332, 342,  38}},   // with "HyPrecc"
        {{10,  14,  11,   3,  21,  13,  16,  15,  17,  21},     // "<", ">"
         {15,  58,  56,   6,  65, 128,  84,  83,  80,  22}},   // with "HyPrecc"
    };
    const char* c = codigo[2] != '\0' ? std::strchr(cuerpos, codigo[2]) : nullptr;
    // A letter the search does not take returns at once.
    if (c == nullptr) return 1;
    const int tipo = codigo[1] == '+' || codigo[1] == '-' ? 0 : 1;
    return pesos[tipo][alta ? 1 : 0][c - cuerpos];
}

long long RegistrosArchivoDanza(const std::string& codigo) {
    if (codigo.empty() || codigo.find('@') == std::string::npos) return 0;
    // The file the element reads: the name after the first character, as given.
    const std::string nombre = NombreSeguro(codigo.substr(1));
    if (nombre.empty() || TipoArchivoDanza(nombre) == 0) return 0;
    const fs::path ruta = BuscarArchivo(fs::current_path(), nombre);
    std::ifstream f(ruta, std::ios::binary);
    if (ruta.empty() || !f) return 0;
    // Every line is a sample, a blank one too, and so is a last line without its end.
    std::vector<char> bloque(std::size_t(1) << 20);
    long long lineas = 0;
    char ultimo = '\n';
    while (f) {
        f.read(bloque.data(), std::streamsize(bloque.size()));
        const std::streamsize n = f.gcount();
        if (n <= 0) break;
        lineas += std::count(bloque.data(), bloque.data() + n, '\n');
        ultimo = bloque[std::size_t(n) - 1];
    }
    return lineas + (ultimo != '\n');
}

std::string RechazoFechasDanza(const std::string& codigo, double d1, double d2, double dt, int cantidades,
                               bool helio) {
    if (codigo.find('@') != std::string::npos) {
        // A file of dates is bounded as the series that writes one.
        const long long registros = RegistrosArchivoDanza(codigo);
        if (registros <= LimiteDanzaSerie) return {};
        return "waltz: \"Ciclos de\" vale \"" + codigo + "\", un archivo de " + std::to_string(registros) +
               std::string(" registros; el máximo es "_cp) + std::to_string(LimiteDanzaSerie) + ".";
    }
    const double fechas = double(FechasCalculadasDanza(codigo, d1, d2, dt, helio));
    const bool conjuncion = codigo.size() >= 2 && codigo[0] != '/' && !codigo.starts_with("cG");
    const bool seMueve = conjuncion && RitmoEventosDePar(codigo[0], codigo[1], helio) > 0;
    const int peso = seMueve ? PesoConjuncionDanza : PesoBusquedaDanza(codigo, AltaPrecision);
    const double n = fechas * (std::max(cantidades, 1) + peso);
    if (n <= double(LimiteDanzaPosiciones)) return {};
    if (peso > 0) {
        // Each event is a search: the dates it may take, for these quantities.
        const double mayor = std::floor(double(LimiteDanzaPosiciones) / (std::max(cantidades, 1) + peso));
        const std::string busquedas = " (búsquedas de "_cp;
        if (seMueve)
            return MensajeLimite("waltz", "Primera Fecha, Ultima Fecha y Mínimo dt"_cp + busquedas + codigo.substr(0, 2) + ")",
                                 fechas, mayor);
        const std::string precision = AltaPrecision ? " con HyPrecc" : "";
        return MensajeLimite("waltz", "Primera Fecha y Ultima Fecha" + busquedas + codigo.substr(0, 3) + precision + ")",
                             fechas, mayor);
    }
    std::string opcion = "Primera Fecha, Ultima Fecha y Mínimo dt (fechas x cantidades)"_cp;
    if (conjuncion && RitmoEventosDePar(codigo[0], codigo[1], helio) == 0) {
        // Said, since nothing else tells why a conjunction mode takes a date every step.
        const std::string armonico = ArmonicoActual > 0 ? std::string()
                                                         : "con armonico=" + Recortar(Formato("%g", ArmonicoActual)) + " ";
        const std::string porque = " no se separa: una fecha cada Mínimo dt)"_cp;
        opcion.pop_back();
        opcion += ": " + armonico + "el par " + codigo.substr(0, 2) + porque;
    }
    return MensajeLimite("waltz", opcion, n, double(LimiteDanzaPosiciones));
}

std::string RechazoCicloSinFechasDanza(const std::string& codigo, const std::string& ultima, double d1, double d2,
                                       double dt) {
    if (codigo.empty() || codigo[0] == '=' || codigo.find('@') != std::string::npos) return {};
    const bool orbital = codigo.size() >= 2 && codigo[0] == '/' && Signo(codigo[1]);
    if (orbital) {
        // Another letter finds no event: every search would come back empty.
        const bool nodo = codigo[1] == '<' || codigo[1] == '>';
        const char letra = codigo.size() >= 3 ? codigo[2] : '\0';
        if (letra == '\0' || !std::strchr(nodo ? "lhvmjsunp" : "lhvemjsunp", letra)) {
            const std::string cuales = nodo ? "los pasos por la eclíptica (\"<\", \">\") se buscan para l, h, v, m, j, s, u, "
                                              "n y p"_cp
                                            : "el perihelio y el afelio (\"+\", \"-\") se buscan para l, h, v, e, m, j, s, "
                                              "u, n y p"_cp;
            return "waltz: \"Ciclos de\" vale \"" + CortarTexto(codigo, 40) + "\": " + cuales + ".";
        }
    }
    // The loop computes round(1.25 span / dt) dates: a span of no more than
    // 0.4 dt computes none, and a last date before the first none either.
    const double paso = std::fabs(dt) > 0 ? std::fabs(dt) : 1.0;
    const double lapso = d2 - d1;
    if (Round(lapso * 1.25 / paso) >= 1) return {};
    const std::string porque = orbital ? " (medio periodo de " + codigo.substr(2, 1) + ")"
                                       : std::string(" (0.4 x \"Mínimo dt\")"_cp);
    const std::string dias = " días"_cp;
    return "waltz: \"Ultima Fecha\" vale \"" + CortarTexto(ultima, 40) + "\", " + Recortar(Formato("%.10g", lapso)) +
           dias + " desde \"Primera Fecha\", en los que no cae ninguna fecha; el lapso ha de pasar de " +
           Recortar(Formato("%.10g", 0.4 * paso)) + dias + porque + ".";
}

namespace {

std::string LineaFechaRegular(const TSerieRegular& s, long long i) {
    std::int32_t a, m, d, h, mi, se;
    NumeroDiaAFecha(s.Inicio + double(i) * s.Paso, a, m, d, h, mi, se);
    char b[80];
    std::snprintf(b, sizeof b, "%5d%3d%3d%3d%3d%3d\r\n", a, m, d, h, mi, se);
    return b;
}

// Hides the progress window however the run ends.
struct OcultarAlSalir {
    ~OcultarAlSalir() { OcultarProgreso(); }
};

}  // namespace

std::string TextoFechasRegulares(const TSerieRegular& s) {
    std::string t;
    for (long long i = 0; i < s.Cuenta; ++i) t += LineaFechaRegular(s, i);
    return t;
}

std::string EscribirFechasRegulares(const TSerieRegular& s, EscritorArchivoSeguro& salida) {
    if (const std::string r = RechazoSerieRegular(s); !r.empty()) throw ErrorLimite(r);
    OcultarAlSalir ocultar;
    MostrarProgreso("Danza: escribiendo zil.dan ...");
    std::string texto;
    for (long long i = 0; i < s.Cuenta; ++i) {
        const std::string linea = LineaFechaRegular(s, i);
        salida.Escribir(linea);
        texto += linea;
        // A few thousand lines take well under a tenth of a second.
        if (i % 4096 == 4095) {
            AvanzarProgreso(int(100 * (i + 1) / s.Cuenta));
            if (ProgresoCancelado()) throw ErrorCancelado(MensajeCancelado("waltz"));
        }
    }
    // Flushing a million lines to the disk can take a second: meanwhile the
    // progress window is still asked, and a press stops the run once the
    // temporary is whole (the old file is still in place).
    auto cierre = std::async(std::launch::async, [&salida] { return salida.Preparar(); });
    while (cierre.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) ProgresoCancelado();
    if (!cierre.get()) throw std::runtime_error("No se pudo escribir \"zil.dan\"");
    if (ProgresoCancelado()) throw ErrorCancelado(MensajeCancelado("waltz"));
    return texto;
}

int TipoArchivoDanza(const std::string& nombre) {
    const std::string n = MayusculasSinAcentos(nombre);
    if (n == "MAXMIN.TXT") return 1;
    if (n == "AA_DAYS.TXT") return 2;
    if (n == ArchivoManchasDanza) return 3;
    if (n == "ZIL.DAN") return 4;
    return 0;
}

namespace {

// A cursor over one line: fixed skips and blank-separated numbers.
struct Lector {
    std::string_view l;
    std::size_t p = 0;
    void Saltar(std::size_t n) { p = std::min(l.size(), p + n); }
    std::string_view Columnas(std::size_t n) {
        const std::size_t a = std::min(l.size(), p);
        Saltar(n);
        return l.substr(a, p - a);
    }
    double Real() {
        while (p < l.size() && (l[p] == ' ' || l[p] == '\t')) ++p;
        // The number ends where the text stops being one, as the free-format read does.
        const std::string resto(l.substr(std::min(p, l.size()), 40));
        char* fin = nullptr;
        const double v = std::strtod(resto.c_str(), &fin);
        const bool ok = fin != resto.c_str();
        p += static_cast<std::size_t>(fin - resto.c_str());
        if (!ok || !std::isfinite(v)) throw std::runtime_error("Registro ilegible en el archivo de la danza: " +
                                                             std::string(l.substr(0, 60)));
        return v;
    }
};

int EnteroColumnas(std::string_view t, std::string_view linea) {
    bool ok = false;
    const int v = TextoAEntero(Recortar(t), 0, ok);
    if (!ok) throw std::runtime_error("Fecha ilegible en el archivo de la danza: " + std::string(linea.substr(0, 60)));
    return v;
}

}  // namespace

bool LeerMuestraDanza(int tipo, std::string_view linea, double& fecha, double& valor) {
    if (tipo < 1 || tipo > 4) return false;
    valor = -2.0;
    if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
    if (Recortar(linea).empty()) return true;
    Lector r{linea};
    switch (tipo) {
    case 1: {
        r.Saltar(8);
        const double y = r.Real();
        r.Saltar(10);
        r.Real();
        r.Saltar(10);
        r.Real();
        r.Real();
        const double v = r.Real();
        if (std::fabs(y) > 1e5) throw std::runtime_error("Año fuera de rango en el archivo de la danza"_cp);
        const int a = static_cast<int>(std::trunc(y));
        const double inicio = FechaANumeroDia(a, 1, 1, 0, 0, 0);
        const double largo = FechaANumeroDia(a + 1, 1, 1, 0, 0, 0) - inicio;
        fecha = inicio + (y - a) * largo;
        valor = v;
        return true;
    }
    case 2:
    case 3: {
        const std::string_view anio = r.Columnas(4), mes = r.Columnas(2), dia = r.Columnas(2);
        r.Saltar(tipo == 2 ? 24 : 10);
        const std::string_view v = r.Columnas(5);
        if (Recortar(anio).empty()) return true;
        fecha = FechaANumeroDia(EnteroColumnas(anio, linea), EnteroColumnas(mes, linea), EnteroColumnas(dia, linea),
                                12, 0, 0);
        valor = TextoAReal(Recortar(v), -1.0);
        return true;
    }
    default: {
        int n[6];
        for (int& k : n) {
            const double x = r.Real();
            if (std::fabs(x) > 1e6) throw std::runtime_error("Fecha fuera de rango en \"zil.dan\"");
            k = static_cast<int>(x);
        }
        fecha = FechaANumeroDia(n[0], n[1], n[2], n[3], n[4], n[5]);
        valor = 1.0;
        return true;
    }
    }
}

std::vector<TMuestraDanza> LeerArchivoDanza(int tipo, std::string_view texto,
                                            const std::function<void(double)>& avance) {
    std::vector<TMuestraDanza> v;
    if (tipo < 1 || tipo > 4) return v;
    double fecha = 0.0;
    std::size_t a = 0;
    while (a < texto.size()) {
        // A few thousand lines take a few milliseconds.
        if (avance && v.size() % 4096 == 4095) avance(double(a) / double(texto.size()));
        std::size_t b = texto.find('\n', a);
        if (b == std::string_view::npos) b = texto.size();
        double valor = -2.0;
        LeerMuestraDanza(tipo, texto.substr(a, b - a), fecha, valor);
        v.push_back({fecha, valor});
        a = b + 1;
    }
    return v;
}

double Normalizar2Pi(double x) {
    const double dosPi = 2 * kPi;
    x -= std::trunc(x / dosPi) * dosPi;
    while (x < 0) x += dosPi;
    while (x > dosPi) x -= dosPi;
    if (x > dosPi - 0.0005818) x -= dosPi;
    return x;
}

void IniciarEnlaces(TEnlacesDanza& e) {
    std::fill(e.Historia.begin(), e.Historia.end(), TEntradaEnlace{});
    e.n = 0;
    e.Pares = 0;
    e.T = 0.0;
}

namespace {

// The figure's geometry and what every sample's drawing needs.
struct TFiguraDanza {
    Lienzo* L = nullptr;
    std::string Estilo;
    int Izquierda = 0, Arriba = 0, Lado = 0, cx = 0, cy = 0;
    int Radio = 0, Radio0 = 0;
    int CajaX = 0, CajaAncho = 0;  // the element's box across, where the notes run
    double f = 1.0;  // letter factor limited to 1..1.5
    double ValorMayor = -1.0;
    int Enlace = 0;  // signed L, 0 when no links
    double Umbral = -1.0;
    std::string CodigoY;
    std::string FuenteMarcas;
    int TamanoMarcas = 8;
    bool Rectangular() const { return Estilo[0] == 'r'; }
};

// The face at the size whose height reaches `altura`, on the figure's own
// canvas; texts never go below 7 points, where a small box would make them
// unreadable.
void FijarFuente(Lienzo& l, const std::string& cara, double altura, bool negrita) {
    const int puntos = std::max(TamanoDeLetraParaAltura(cara, altura), static_cast<int>(EscalarAPixeles(7)));
    l.Font.Nombre = cara;
    l.Font.FijarSize(puntos);
    l.Font.Negrita = negrita;
    l.Font.Escapamiento = 0;
}

// What a quantity code names, for the keys and axis names: "T" the time
// through the date range; a body's letter its name; any other code itself.
std::string NombreCantidad(const std::string& codigo) {
    if (codigo == "T") return "tiempo";
    if (codigo.size() == 1) {
        std::string n = Recortar(NombreCuerpoDeLetra(codigo[0]));
        if (n.rfind("El ", 0) == 0) return "longitud del " + n.substr(3) + " (°)"_cp;
        if (n.rfind("La ", 0) == 0) return "longitud de la " + n.substr(3) + " (°)"_cp;
        if (!n.empty()) return "longitud de " + n + " (°)"_cp;
    }
    return codigo + " (°)"_cp;
}

// The value of a quantity at a fraction (0..1) of its axis: a date for "T",
// else degrees.
std::string ValorEnEje(const std::string& codigo, double fraccion, double d1, double d2) {
    if (codigo == "T") return FechaATexto(d1 + fraccion * (d2 - d1) + 1.0 / 86400);
    return std::to_string(static_cast<int>(Round(360 * fraccion))) + "°"_cp;
}

// The key of the marker colours: the hue runs over the date range for "T"
// (180 at the first date to 390 at the last), else over the quantity's
// 0..360 degrees. Three rows in the box (x, y, width): the name, the colour
// bar, and the values at its two ends.
template <class Tono>
void DibujarClaveColor(Lienzo& l, const std::string& titulo, const std::string& a, const std::string& b, Tono tono,
                       int x, int y, int ancho) {
    const int th = l.TextHeight("M");
    l.Font.Color = ColorDeDispositivo(0);
    l.TextOut(x, y, titulo);
    const TBrocha brocha = l.Brush;
    l.Brush.Estilo = EstiloBrocha::Solida;
    constexpr int piezas = 24;
    for (int k = 0; k < piezas; ++k) {
        l.Brush.Color = ColorDeDispositivo(ColorHsb(tono((k + 0.5) / piezas), 1, 1));
        l.FillRect({x + ancho * k / piezas, y + th + 1, x + ancho * (k + 1) / piezas, y + 2 * th - 1});
    }
    l.Brush = brocha;
    l.TextOut(x, y + 2 * th, a);
    l.TextOut(std::max(x + l.TextWidth(a + " "), x + ancho - l.TextWidth(b)), y + 2 * th, b);
}

void DibujarClaveColorDanza(Lienzo& l, const std::string& codigo, double d1, double d2, int x, int y, int ancho) {
    DibujarClaveColor(
        l, "Color: " + NombreCantidad(codigo), ValorEnEje(codigo, 0, d1, d2), ValorEnEje(codigo, 1, d1, d2),
        [&](double t) { return codigo == "T" ? 180 + 210 * t : 360 * t; }, x, y, ancho);
}

// The density map's key: the hue of a cell's mean value, from the lowest
// (hue 180) through the overall mean (90) to the highest (0).
void DibujarClaveDensidad(Lienzo& l, int x, int y, int ancho) {
    DibujarClaveColor(
        l, "Color: valor medio de la celda", "menor", "mayor", [](double t) { return 180 - 180 * t; }, x, y, ancho);
    const std::string media = "media";
    l.TextOut(x + ancho / 2 - l.TextWidth(media) / 2, y + 2 * l.TextHeight("M"), media);
}

// The polar figure's radial scale: each grid circle labelled with the Y
// quantity it stands for, just inside it on the upward spoke, on a white ground.
void RotularCirculosDanza(Lienzo& l, const TFiguraDanza& f, const std::string& codigo, double d1, double d2) {
    l.Font.Color = ColorDeDispositivo(0);
    const ModoFondo fondo = l.Fondo;
    const TBrocha brocha = l.Brush;
    l.Fondo = ModoFondo::Opaco;
    l.Brush.Estilo = EstiloBrocha::Solida;
    l.Brush.Color = ColorDeFondo(0xFFFFFF);
    for (int i = 0; i <= 4; ++i) {
        const int r = R(f.Radio0 + i * f.Radio / 4.0);
        l.TextOut(f.cx + 2, f.cy - r + 1, ValorEnEje(codigo, i / 4.0, d1, d2));
    }
    l.Fondo = fondo;
    l.Brush = brocha;
}

// The rectangular figure's axes: tick values every quarter (three grid cells)
// under the square and left of it, the axis names under the values, and the
// colour key at the right of the names' row.
void RotularEjesDanza(Lienzo& l, const TFiguraDanza& f, const TResultadoDanza& res, double d1, double d2) {
    l.Font.Color = ColorDeDispositivo(0);
    const int th = l.TextHeight("M"), abajo = f.Arriba + f.Lado;
    for (int i = 0; i <= 4; ++i) {
        const std::string x = ValorEnEje(res.CodigoX, i / 4.0, d1, d2);
        const int px = f.Izquierda + R(i * f.Lado / 4.0);
        l.TextOut(std::clamp(px - l.TextWidth(x) / 2, f.Izquierda, f.Izquierda + f.Lado - l.TextWidth(x)), abajo + 2, x);
        const std::string y = ValorEnEje(res.CodigoY, i / 4.0, d1, d2);
        const int py = f.Arriba + f.Lado - R(i * f.Lado / 4.0);
        l.TextOut(f.Izquierda - 3 - l.TextWidth(y), std::clamp(py - th / 2, f.Arriba, abajo - th), y);
    }
    const std::string nombres = "X: " + NombreCantidad(res.CodigoX) + "   Y: " + NombreCantidad(res.CodigoY);
    l.TextOut(f.Izquierda, abajo + 2 + th, nombres);
}

// The scales and keys of the figure in the result texts' face: the axes of
// the rectangular figure with the colour key under its right end; the
// circles' values of the polar figure (with its grid) and the colour key in
// the corner left below the circle, where no sample falls. Markers that take
// no hue of the colour quantity ("z", and none for "/" and "\") get no key.
void DibujarEscalasDanza(Lienzo& l, const TFiguraDanza& f, const TResultadoDanza& res, double d1, double d2) {
    const TFuente fuente = l.Font;
    FijarFuente(l, "Arial", f.Lado * f.f / 75.0, false);
    const int th = l.TextHeight("M");
    const char m = f.Estilo[1];
    const bool clave = m != 'z' && m != '/' && m != '\\' && !res.CodigoColor.empty();
    const int anchoClave = std::max({l.TextWidth("Color: " + NombreCantidad(res.CodigoColor)),
                                     l.TextWidth(ValorEnEje(res.CodigoColor, 0, d1, d2) + "  " +
                                                 ValorEnEje(res.CodigoColor, 1, d1, d2)),
                                     6 * th});
    if (f.Rectangular()) {
        RotularEjesDanza(l, f, res, d1, d2);
        if (clave) DibujarClaveColorDanza(l, res.CodigoColor, d1, d2, f.Izquierda + f.Lado - anchoClave,
                                          f.Arriba + f.Lado + 2 + th, anchoClave);
        const int anchoDensidad = l.TextWidth("Color: valor medio de la celda");
        if (m == '/' || m == '\\')
            DibujarClaveDensidad(l, f.Izquierda + f.Lado - anchoDensidad, f.Arriba + f.Lado + 2 + th, anchoDensidad);
    } else {
        const bool polar = f.Estilo[0] == 'U' || f.Estilo[0] == 'u';
        if (polar && f.Estilo[2] == 'r') RotularCirculosDanza(l, f, res.CodigoY, d1, d2);
        const double ro = f.Radio0 + f.Radio, alto = 3 * th + 2;
        const double libre = ro - alto > 0 ? ro - std::sqrt(ro * ro - (ro - alto) * (ro - alto)) : 0;
        if (clave && anchoClave <= libre)
            DibujarClaveColorDanza(l, res.CodigoColor, d1, d2, f.cx - R(ro), f.cy + R(ro) - R(alto), anchoClave);
    }
    l.Font = fuente;
}

// Room left of and under the rectangular figure for its axis labels.
int MargenIzquierdoDanza(Lienzo& l, const TResultadoDanza& res, double d1, double d2) {
    int ancho = 0;
    for (int i = 0; i <= 4; ++i) ancho = std::max(ancho, l.TextWidth(ValorEnEje(res.CodigoY, i / 4.0, d1, d2)));
    return ancho + 4;
}

void TextoAlineadoDerecha(Lienzo& l, int derecha, int y, const std::string& t) {
    l.TextOut(derecha - l.TextWidth(t), y, t);
}

void DibujarArcoEnlace(TFiguraDanza& g, double a0, double r0, double a1, double r1, TColor k) {
    Lienzo& l = *g.L;
    double dt = Normalizar2Pi(a1 - a0);
    if (dt > kPi) dt -= 2 * kPi;
    const int pasos = std::max(1, std::abs(R(2.5 * dt / 0.087266463)));
    const TPluma pluma = l.Pen;
    l.Pen.Ancho = DecimasMmAPixeles(3);
    l.Pen.Color = ColorDeDispositivo(k);
    for (int i = 0; i <= pasos; ++i) {
        const double th = Normalizar2Pi(a0 + i * dt / pasos);
        const double rho = r0 + i * (r1 - r0) / pasos;
        const int x = g.cx + R(rho * std::cos(th)), y = g.cy - R(rho * std::sin(th));
        if (i == 0)
            l.MoveTo(x, y);
        else
            l.LineTo(x, y);
    }
    l.Pen = pluma;
}

void EnlazarMuestra(TFiguraDanza& g, TEnlacesDanza& e, int px, int py, double a, double r, double fecha) {
    const int L = std::abs(g.Enlace);
    ++e.n;
    std::move_backward(e.Historia.begin(), e.Historia.end() - 1, e.Historia.end());
    e.Historia[0] = {px, py, static_cast<float>(a), static_cast<float>(r), fecha};
    if (e.n > 1) {
        ++e.Pares;
        e.T += fecha - e.Historia[1].Fecha;
    }
    if (e.n % L >= 1000) return;
    const TColor k = ColorHsb((e.n % L) * 360.0 / L, 1, 1);
    if (e.n <= L) return;
    const TEntradaEnlace& antes = e.Historia[L];
    if (g.Enlace > 0) {
        const bool fuera = r < antes.Radio && (g.Umbral <= 0 || std::fabs(r - antes.Radio) > g.Umbral);
        if (!fuera) DibujarArcoEnlace(g, antes.Angulo, antes.Radio, a, r, k);
    } else {
        Lienzo& l = *g.L;
        l.Pen.Color = ColorDeDispositivo(k);
        l.MoveTo(antes.x, antes.y);
        l.LineTo(g.cx + R(r * std::cos(a)), g.cy - R(r * std::sin(a)));
    }
}

void DibujarMarcaDanza(Lienzo& l, int x, int y, int radio, TColor color) {
    DibujarElipseLlena(l, x, y, radio, radio, color, color, 1);
}

void DibujarMuestra(TFiguraDanza& g, TEnlacesDanza& e, int numero, double X, double Y, double C, double valor,
                    double fecha) {
    Lienzo& l = *g.L;
    int px, py;
    double a = 0, r = 0;
    if (g.Rectangular()) {
        px = g.Izquierda + R(g.Lado * X / 360.0);
        py = g.Arriba + g.Lado - R(g.Lado * Y / 360.0);
    } else {
        r = g.Radio * Y / 360.0 + g.Radio0;
        a = X * kPi / 180.0 + kPi;
        px = g.cx + R(r * std::cos(a));
        py = g.cy - R(r * std::sin(a));
    }
    const TColor k = ColorHsb(C, 1, 1);
    const char m = g.Estilo[1];
    auto centrado = [&](const std::string& t, TColor color) {
        l.Font.Color = color;
        l.TextOut(px - l.TextWidth(t) / 2, py - l.TextHeight(t) / 2, t);
    };
    switch (m) {
    case '-':
        DibujarElipseLlena(l, px, py, DecimasMmAPixeles(4), DecimasMmAPixeles(4), k, k, 1);
        break;
    case 'b':
        DibujarMarcaDanza(l, px, py, DecimasMmAPixeles(7), ColorDeDispositivo(k));
        break;
    case 't': {
        const TColor color = ColorDeDispositivo(k);
        centrado(std::to_string(numero), color);
        if (g.Estilo.find('*') != std::string::npos) {
            // A file whose values are all 0 has no scale: no circle then.
            const double rel = g.ValorMayor != 0 ? valor / g.ValorMayor : 0.0;
            DibujarCirculo(l, px, py, R(2.0 * l.TextHeight("M") * rel), -1, color, DecimasMmAPixeles(1));
        }
        break;
    }
    case 'Z':
        centrado(std::to_string(static_cast<long long>(Round(C))), ColorDeDispositivo(k));
        break;
    case 'z': {
        const int s = static_cast<int>(std::trunc(C / 30.0));
        EstamparSimbolo(s + 1, px, py, DecimasMmAPixeles(FactorLetras() * 11),
                        ColorHsb(360 - 6 * (C - 30 * s), 1, 1), l);
        l.Font.Nombre = g.FuenteMarcas;
        l.Font.FijarSize(g.TamanoMarcas);
        break;
    }
    case '/':
    case '\\':
        break;
    default: {
        int sa = 0, sh = 0;
        DibujarGlifos(g.CodigoY, px, py, 90.0, static_cast<long long>(k), sa, sh, l);
        break;
    }
    }
    if (g.Enlace != 0) EnlazarMuestra(g, e, px, py, a, r, fecha);
}

// The grid: grey circles, spokes and sign glyphs of the polar figure, or the
// green 12 x 12 grid of the rectangular one.
void DibujarRejillaDanza(Lienzo& l, const TFiguraDanza& f, bool polar) {
    const int izquierda = f.Izquierda, arriba = f.Arriba, lado = f.Lado;
    if (polar) {
        const TColor gris = ColorHsb(120, 0, 0.75);
        for (int i = 0; i <= 4; ++i)
            DibujarCirculo(l, f.cx, f.cy, R(f.Radio0 + i * f.Radio / 4.0), -1, gris, DecimasMmAPixeles(2));
        const TPluma p = l.Pen;
        l.Pen.Ancho = DecimasMmAPixeles(2);
        l.Pen.Color = ColorDeDispositivo(gris);
        for (int i = 0; i < 12; ++i) {
            const double a = i * 30.0 * kPi / 180.0;
            l.MoveTo(f.cx + R(f.Radio0 * std::cos(a)), f.cy - R(f.Radio0 * std::sin(a)));
            l.LineTo(f.cx + R((f.Radio0 + f.Radio) * std::cos(a)), f.cy - R((f.Radio0 + f.Radio) * std::sin(a)));
        }
        l.Pen = p;
        for (int i = 0; i < 12; ++i) {
            const double a = (i + 6.5) * 30.0 * kPi / 180.0, rr = 0.875 * f.Radio + f.Radio0;
            EstamparSimbolo(i + 1, f.cx + R(rr * std::cos(a)), f.cy - R(rr * std::sin(a)), R(f.Radio / 5.0),
                            ColorHsb(i * 30.0, 0, 0.85), l);
        }
        return;
    }
    const TPluma p = l.Pen;
    l.Pen.Color = ColorDeDispositivo(ColorHsb(120, 1, 1));
    l.Pen.Ancho = DecimasMmAPixeles(1);
    for (int i = 0; i <= 12; ++i) {
        const int x = izquierda + R(i * lado / 12.0), y = arriba + R(i * lado / 12.0);
        l.MoveTo(x, arriba);
        l.LineTo(x, arriba + lado);
        l.MoveTo(izquierda, y);
        l.LineTo(izquierda + lado, y);
    }
    l.Pen = p;
}

// The element's whole box, in pixels.
struct TCajaDanza {
    int X = 0, Y = 0, Ancho = 0, Alto = 0;
};

// The figure's geometry in the element's box: the header
// rows take twice the first face's height; the square's side is the smaller
// of the width and the height left ("\\" keeps the upper half of the box for
// it); the rectangular figure leaves room left of it for the Y values and
// under it for the X values, the axis names and the colour key; "U" leaves
// the inner quarter of the radius empty; the lines of `notas` are kept free
// under it.
TFiguraDanza MedirFiguraDanza(Lienzo& l, const std::string& estilo, const TResultadoDanza& res, double d1, double d2,
                              const TCajaDanza& caja, const std::vector<std::string>& notas) {
    TFiguraDanza f;
    f.L = &l;
    f.Estilo = estilo;
    f.CodigoY = res.CodigoY;
    int izquierda = caja.X, arriba = caja.Y, ancho = caja.Ancho, alto = caja.Alto;
    const int h0 = alto;
    if (estilo[1] == '\\') alto /= 2;
    FijarFuente(l, "Arial", ancho * FactorLetras() / 44.44, false);
    const int h2 = R(2.0 * l.TextHeight("M"));
    arriba += h2;
    alto -= h2;
    // The notes' lines under the figure, broken to the box's width, in the
    // result texts' face (whose size the square's side, at most this
    // estimate, sets: no smaller face takes more lines or room).
    int altoNotas = 0;
    if (!notas.empty()) {
        FijarFuente(l, "Arial", std::max(1, std::min(ancho, alto)) * std::clamp(FactorLetras(), 1.0, 1.5) / 75.0, false);
        std::size_t lineas = 0;
        for (const std::string& t : notas) lineas += RenglonesQueCaben(l, t, ancho).size();
        altoNotas = int(lineas) * (l.TextHeight("M") + 2) + 2;
        alto -= altoNotas;
    }
    int lado = std::max(1, std::min(ancho, alto));
    if (estilo[0] == 'r') {
        FijarFuente(l, "Arial", lado * std::clamp(FactorLetras(), 1.0, 1.5) / 75.0, false);
        const int margen = MargenIzquierdoDanza(l, res, d1, d2), th = l.TextHeight("M");
        izquierda += margen;
        ancho -= margen;
        lado = std::max(1, std::min(ancho, alto - 4 * th - 4));
    }
    f.Izquierda = izquierda;
    f.Arriba = arriba;
    f.Lado = lado;
    f.cx = izquierda + lado / 2;
    f.cy = arriba + (h0 - h2 - altoNotas) / 2;
    f.CajaX = caja.X;
    f.CajaAncho = caja.Ancho;
    f.Radio = lado / 2;
    if (estilo[0] == 'U') {
        f.Radio0 = R(f.Radio * 0.25);
        f.Radio -= f.Radio0;
    }
    f.Umbral = res.CodigoY == "T" ? -1.0 : f.Radio / 3.0;
    f.f = std::clamp(FactorLetras(), 1.0, 1.5);
    return f;
}

// The two header lines over the figure: the dates, the options' prefixes with
// the cycles code and the style; the quantities on the axes and in the colour.
void DibujarCabeceraDanza(Lienzo& l, const TFiguraDanza& f, const TResultadoDanza& res, const std::string& codigo,
                          double d1, double d2, const std::string& coordCalculo,
                          const std::string& coordPresentacion) {
    TOpcionesCarta calculo = OpcionesCarta, presentacion = OpcionesCarta;
    calculo.Helio = Recortar(coordCalculo) == "h" ? OpcionesHelio.Helio : OpcionesAlternas.Helio;
    presentacion.Helio = Recortar(coordPresentacion) == "h" ? OpcionesHelio.Helio : OpcionesAlternas.Helio;
    const bool polar = f.Estilo[0] == 'U' || f.Estilo[0] == 'u';
    const std::string etiquetaY = polar ? "Radial:" : "Y:";
    const std::string etiquetaX = polar ? "Angular:" : "X:";
    FijarFuente(l, "Arial", f.Lado * f.f / 66.66, true);
    l.Font.Color = ColorDeDispositivo(255);
    const int h = l.TextHeight("M");
    const std::string linea1 = FechaATexto(d1 + 1.0 / 86400) + "  " + FechaATexto(d2 + 1.0 / 86400) + "   " +
                               PrefijoDeOpciones(calculo).substr(0, 12) + codigo + " / " +
                               PrefijoDeOpciones(presentacion).substr(0, 12) + f.Estilo;
    // An empty code (a sheet that names no quantity) says so rather than leave a blank.
    auto codigo2 = [](const std::string& c) { return c.empty() ? std::string("(ninguna)") : c; };
    const std::string linea2 = etiquetaY + codigo2(res.CodigoY) + " / " + etiquetaX + codigo2(res.CodigoX) +
                               "\t   Color:" + codigo2(res.CodigoColor);
    l.TextOut(f.Izquierda, f.Arriba - R(1.12 * h), linea1);
    l.TextOut(f.Izquierda, f.Arriba - R(2.24 * h), linea2);
}

// The result texts (periods), right-aligned at `derecha`: the box's right
// edge, so that over a square narrower than the box (the spectrum's half, a
// wide box) they stand clear of the header lines.
void EscribirTextosResultadoDanza(Lienzo& l, const TFiguraDanza& f, const TResultadoDanza& res, int derecha) {
    FijarFuente(l, "Arial", f.Lado * f.f / 75.0, false);
    l.Font.Color = ColorDeDispositivo(0xFF0000);
    const int h = l.TextHeight("M");
    const double alturas[3] = {1.12, 2.12, 3.24};
    for (std::size_t i = 0; i < res.TextosResultado.size() && i < 3; ++i)
        TextoAlineadoDerecha(l, derecha, f.Arriba - R(alturas[i] * h), res.TextosResultado[i]);
}

// The notes under the figure (under the circle, or under the rectangular
// figure's axis values, names and colour key), one a line in the result
// texts' face; with no sample at all, the first note stands in the middle of
// the empty figure instead, on a white ground.
void EscribirNotasDanza(Lienzo& l, const TFiguraDanza& f, const TResultadoDanza& res) {
    if (res.Notas.empty()) return;
    const TFuente fuente = l.Font;
    FijarFuente(l, "Arial", f.Lado * f.f / 75.0, false);
    l.Font.Color = ColorDeDispositivo(0);
    const int th = l.TextHeight("M");
    std::size_t primera = 0;
    if (res.Muestras == 0) {
        const ModoFondo fondo = l.Fondo;
        const TBrocha brocha = l.Brush;
        l.Fondo = ModoFondo::Opaco;
        l.Brush.Estilo = EstiloBrocha::Solida;
        l.Brush.Color = ColorDeFondo(0xFFFFFF);
        const std::vector<std::string> lineas = RenglonesQueCaben(l, res.Notas[0], f.Lado);
        int y = f.Arriba + f.Lado / 2 - int(lineas.size()) * th / 2;
        for (const std::string& t : lineas) {
            l.TextOut(f.Izquierda + std::max(0, (f.Lado - l.TextWidth(t)) / 2), y, t);
            y += th;
        }
        l.Fondo = fondo;
        l.Brush = brocha;
        primera = 1;
    }
    int y = f.Rectangular() ? f.Arriba + f.Lado + 4 * th + 6 : f.cy + f.Lado / 2 + 2;
    for (std::size_t i = primera; i < res.Notas.size(); ++i)
        for (const std::string& t : RenglonesQueCaben(l, res.Notas[i], f.CajaAncho)) {
            l.TextOut(f.CajaX, y, t);
            y += th + 2;
        }
    l.Font = fuente;
}

// The density map ("/"), or the spectrum in the box's lower half with its
// filtered map and "waltz.fur" ("\\").
void DibujarMapasDanza(Lienzo& l, const TFiguraDanza& f, const TResultadoDanza& res, TCeldasDanza& celdas,
                       const TLimitesDanza& lim, int g, double d1, double d2, const TCajaDanza& caja) {
    const int izquierda = caja.X, arriba = caja.Y, ancho = caja.Ancho, alto = caja.Alto;
    if (f.Estilo[1] == '/') DibujarMapaDensidad(celdas, lim.n, f.Izquierda, f.Arriba, f.Lado, l);
    if (f.Estilo[1] != '\\') return;
    TRejillaCompleja rejilla;
    ReservarRejillaCompleja(rejilla);
    TablaARejilla(celdas, lim.n, rejilla);
    TransformarFourier2D(rejilla, lim.n, lim.n, 1);
    // The lower half of the box: from the box's own top, not the top the
    // header lines moved down (from there its lowest row ran past the box's foot).
    const int mitad = alto / 2;
    DibujarEspectroDanza(rejilla, lim, izquierda, arriba + mitad, ancho, alto - mitad, l);
    const std::string titulo = " " + res.Ciclos + " " + res.CodigoX + res.CodigoY + "  " +
                               FechaATexto(d1 + 1.0 / 86400) + " -> " + FechaATexto(d2 + 1.0 / 86400);
    FiltrarEspectro2D(rejilla, lim.n, lim.n, g, g, true, "waltz.fur", titulo);
    TransformarFourier2D(rejilla, lim.n, lim.n, -1);
    RejillaATabla(rejilla, lim.n, celdas);
    DibujarMapaDensidad(celdas, lim.n, f.Izquierda, f.Arriba, f.Lado, l);
    LiberarRejillaCompleja(rejilla);
}

// The heliocentric flag an answer of settings 11 and 12 gives.
std::uint8_t HelioDeRespuesta(const std::string& respuesta) {
    return Recortar(respuesta) == "h" ? OpcionesHelio.Helio : OpcionesAlternas.Helio;
}

// Sets the heliocentric flag of the current options from a coordinate answer.
void FijarCoordenadas(const std::string& respuesta) { OpcionesCarta.Helio = HelioDeRespuesta(respuesta); }

// Puts back the chart options and frees the sheet however the element ends.
struct Restaurador {
    TOpcionesCarta Opciones = OpcionesCarta;
    ~Restaurador() {
        OpcionesCarta = Opciones;
        HojaParametros.reset();
    }
};

TCampoNumerico CampoPasoDanza() {
    static const std::string nombre = "Mínimo dt"_cp;
    return {nombre.c_str(), -36525.0, 36525.0};
}

TCampoNumerico CampoLetrasDanza() { return {"Letras (x)", 0.05, 50.0}; }

TCampoNumerico CampoEnlaceDanza() {
    return {"Enlazar cada", -double(CapacidadEnlacesDanza - 1), double(CapacidadEnlacesDanza - 1), true};
}

std::string LineaMuestra(double s, double x, double xb, double xr) {
    std::int32_t a, m, d, h, mi, se;
    NumeroDiaAFecha(s, a, m, d, h, mi, se);
    char b[160];
    std::snprintf(b, sizeof b, "%4d%3d%3d%3d%3d%3d%14.4f%9.3f%9.3f%13.1f\r\n", a, m, d, h, mi, se, s, x, xb, xr);
    return b;
}

// The run's settings as the sheet answers them, turned by the cycles code,
// the style and the link number, and the samples of an input file: what
// every later step reads.
struct TAjustesDanza {
    std::string Codigo, Estilo, EnlaceTexto, CoordCalculo, CoordPresentacion;
    std::string TextoUltima;  // "Ultima Fecha" as typed
    double D1 = 0, D2 = 0, Dt = 0;
    int g = 128;
    int L = 0;     // the link number as typed, signed
    int Span = 0;  // |L|, 0 when no links
    std::vector<TMuestraDanza> Archivo;
    bool DesdeArchivo = false;
    double ValorMayor = -1.0;
};

// What a design offered the last time its sheet was accepted, and the
// answers then. While the same design is drawn again into the same sheet,
// the sheet shows what was typed, not the design's values once more; another
// design (or the same one edited) offers its own values again.
struct TMemoriaHojaDanza {
    std::string Hoja;  // the sheet file's path
    std::array<std::string, 13> Ofrecido{}, Respuesta{};  // by key 1..12
    bool Guardada = false;
};
TMemoriaHojaDanza& MemoriaHojaDanza() {
    static TMemoriaHojaDanza m;
    return m;
}

// F2 and the sheet of settings, with what the element gives as answers (or,
// for the design last accepted, what was typed then); false when the sheet
// is cancelled.
bool PreguntarHojaDanza(const std::string& ciclos, const std::string& estilo, const std::string& primera,
                        const std::string& ultima, double pasoMinimo, bool& conArchivo) {
    const std::string antes = ExtraerCampo("|", ciclos, "", 1);
    const std::string enlaceF2 = ciclos.find('|') != std::string::npos ? ExtraerCampo("|", ciclos, "", 2) : "";
    std::string campo[5];
    for (int i = 1; i <= 4; ++i) campo[i] = antes.empty() ? "" : ExtraerCampo(":", antes, "", i);
    conArchivo = BuscarParametro("danza=");
    std::string hoja = NombreSeguro(Recortar(LeerParametroTexto("danza=", "dance.mod")));
    if (hoja.empty()) hoja = "dance.mod";
    CargarHojaParametros(hoja);
    // The whole code of the design: cut to two characters, "/+l" would
    // search Mercury's perihelia ("/+") and a series "=1-1-2000+7x53" be "=1".
    const std::string minimo = "Mínimo dt"_cp, calculo = "Coordenadas para Cálculo"_cp,
                      presentacion = "Coord. para Presentación"_cp;
    const std::array<std::pair<std::string, std::string>, 13> preguntas{{
        {},
        {"Ciclos de", campo[1]},
        {"En eje X", campo[2]},
        {"En eje Y", campo[3]},
        {"Para color", campo[4]},
        {"Enlazar cada", enlaceF2},
        {EtiquetaEstiloDanza, estilo},
        {"Primera Fecha", primera},
        {"Ultima Fecha", ultima},
        {minimo, pasoMinimo < 0 ? "" : Formato("%8.2f", pasoMinimo)},
        {"Letras (x)", Formato("%8.2f", FactorLetras())},
        {calculo, "h"},
        {presentacion, ""},
    }};
    TMemoriaHojaDanza& memoria = MemoriaHojaDanza();
    // A sheet of another working folder is another sheet.
    const std::string ruta = (fs::current_path() / hoja).string();
    // The letter factor's default is the last answer itself, not the design's.
    constexpr std::size_t kLetras = 10;
    bool mismoDiseno = memoria.Guardada && memoria.Hoja == ruta;
    for (std::size_t k = 1; k <= 12 && mismoDiseno; ++k)
        if (k != kLetras && memoria.Ofrecido[k] != preguntas[k].second) mismoDiseno = false;
    for (std::size_t k = 1; k <= 12; ++k) {
        const auto& [etiqueta, defecto] = preguntas[k];
        if (mismoDiseno && k != kLetras)
            CambiarEnListaParametros(*HojaParametros, etiqueta, std::to_string(k), memoria.Respuesta[k]);
        else
            AnadirPreguntaHoja(etiqueta, std::to_string(k), defecto);
    }
    if (!EditarHojaParametros("Ajustes de la danza de los planetas", 2)) return false;
    memoria.Hoja = ruta;
    for (std::size_t k = 1; k <= 12; ++k) {
        memoria.Ofrecido[k] = preguntas[k].second;
        memoria.Respuesta[k] = LeerRespuestaHoja(std::to_string(k));
    }
    memoria.Guardada = true;
    return true;
}

// The sheet's answers; the quantities' codes and the spectrum's size go to
// the result. The numbers pass through their ranges: a value outside is
// named before anything is computed.
TAjustesDanza LeerRespuestasDanza(TResultadoDanza& res, double pasoMinimo, bool conArchivo) {
    TAjustesDanza a;
    a.Codigo = Recortar(LeerRespuestaHoja("1"));
    std::string x = LeerRespuestaHoja("2");
    if (const std::size_t p = x.find("//"); p != std::string::npos) {
        a.g = TextoAEntero(Recortar(x.substr(p + 2)), 128);
        x.erase(p);
    }
    res.g = a.g;
    res.CodigoX = Recortar(x).substr(0, 16);
    res.CodigoY = Recortar(LeerRespuestaHoja("3")).substr(0, 16);
    res.CodigoColor = Recortar(LeerRespuestaHoja("4")).substr(0, 16);
    a.EnlaceTexto = Recortar(LeerRespuestaHoja("5")).substr(0, 79);
    a.Estilo = Recortar(LeerRespuestaHoja("6"));
    a.D1 = TextosAFechaSimple(Recortar(LeerRespuestaHoja("7")), "0:00", "0:00", 0.0);
    a.TextoUltima = Recortar(LeerRespuestaHoja("8"));
    a.D2 = FechaFinalDanza(a.TextoUltima, a.D1);
    a.Dt = LeerCampoNumerico(LeerRespuestaHoja("9"), CampoPasoDanza(), &pasoMinimo);
    if (a.Dt <= 0) a.Dt = 1.0;
    FactorLetras() = LeerCampoNumerico(LeerRespuestaHoja("10"), CampoLetrasDanza(), &FactorLetras());
    a.CoordCalculo = LeerRespuestaHoja("11");
    a.CoordPresentacion = LeerRespuestaHoja("12");
    if (!conArchivo) GuardarHojaParametros("dance.mod");
    HojaParametros.reset();
    return a;
}

// The cycles code, the style and the link number in their full forms; an
// orbital code takes its step from the body's period. Computed dates past
// their limit are refused before anything is drawn or written.
void NormalizarAjustesDanza(TAjustesDanza& a, const TResultadoDanza& res) {
    a.Codigo = NormalizarCodigoCiclos(a.Codigo);
    if (a.Codigo.size() >= 3 && a.Codigo[0] == '/' && Signo(a.Codigo[1]))
        a.Dt = 1.25 * PeriodoDeCuerpo(std::string(1, a.Codigo[2]));
    a.Estilo = NormalizarEstiloDanza(a.Estilo);
    const int sinEnlace = 0;
    a.L = LeerCampoEntero(a.EnlaceTexto, CampoEnlaceDanza(), &sinEnlace);
    a.Span = std::abs(a.L);
    if (a.Estilo[0] == 'r') a.Span = 0;
    if (a.Span >= CapacidadEnlacesDanza)
        throw ErrorLimite("Enlazar cada: el enlace no puede pasar de " +
                                 std::to_string(CapacidadEnlacesDanza - 1) + " muestras");
    if (const std::string r = RechazoCicloSinFechasDanza(a.Codigo, a.TextoUltima, a.D1, a.D2, a.Dt); !r.empty())
        throw ErrorLimite(r);
    const int cantidades = 1 + (res.CodigoY != "T") + (res.CodigoColor != "T");
    const bool helio = HelioDeRespuesta(a.CoordCalculo) != 0;
    if (const std::string r = RechazoFechasDanza(a.Codigo, a.D1, a.D2, a.Dt, cantidades, helio); !r.empty())
        throw ErrorLimite(r);
}

// The samples of an input file's text, under the progress window already
// shown: the records fill the gauge's second half.
std::vector<TMuestraDanza> LeerTextoEntradaDanza(const std::string& nombre, std::string_view texto) {
    return LeerArchivoDanza(TipoArchivoDanza(nombre), texto, [](double p) {
        AvanzarProgreso(int(50 + 50 * p));
        if (ProgresoCancelado()) throw ErrorCancelado(MensajeCancelado("waltz"));
    });
}

// The samples of an input file. A series of a million dates takes about a
// second to read: in blocks under the progress window, so "Cancelar" is
// heard meanwhile; the reading fills half the gauge, the records the other half.
std::vector<TMuestraDanza> LeerArchivoEntradaDanza(const std::string& nombre) {
    const fs::path ruta = BuscarArchivo(fs::current_path(), nombre);
    OcultarAlSalir ocultar;
    MostrarProgreso("Danza: leyendo " + nombre + " ...");
    std::string texto;
    const auto bloque = [](std::uintmax_t leidos, std::uintmax_t total) {
        if (total == 0) return;
        AvanzarProgreso(int(50.0 * double(leidos) / double(total)));
        if (ProgresoCancelado()) throw ErrorCancelado(MensajeCancelado("waltz"));
    };
    if (nombre.empty() || ruta.empty() || !LeerArchivoPorBloques(ruta, texto, bloque))
        throw std::runtime_error("No se puede leer el archivo \"" + nombre + "\"");
    return LeerTextoEntradaDanza(nombre, texto);
}

// File input ("@name"): the samples, the dates cut to the file's span and
// the largest value (the scale of the circles of "*").
void FechasDeArchivoDanza(TAjustesDanza& a) {
    a.DesdeArchivo = true;
    if (a.Archivo.empty()) return;
    double menor = a.Archivo[0].Fecha, mayor = a.Archivo[0].Fecha;
    for (const auto& m : a.Archivo) {
        menor = std::min(menor, m.Fecha);
        mayor = std::max(mayor, m.Fecha);
        a.ValorMayor = std::max(a.ValorMayor, m.Valor);
    }
    a.D1 = std::max(a.D1, menor);
    a.D2 = std::min(a.D2, mayor);
}

void EntradaArchivoDanza(TAjustesDanza& a) {
    a.Archivo = LeerArchivoEntradaDanza(NombreSeguro(a.Codigo.substr(1)));
    FechasDeArchivoDanza(a);
}

// A regular series ("=...") is the file "zil.dan", read as input. Its dates
// are sampled from what was written; the file itself is put in place only
// with "__Dance.dat", when the run ends whole (the writer returned), so that
// "Cancelar" keeps the files of the last whole run.
std::unique_ptr<EscritorArchivoSeguro> SerieRegularDanza(TAjustesDanza& a) {
    const TSerieRegular s = LeerSerieRegular(a.Codigo);
    if (const std::string r = RechazoSerieRegular(s); !r.empty()) throw ErrorLimite(r);
    a.D1 = s.Inicio;
    a.Dt = s.Paso;
    auto zil = std::make_unique<EscritorArchivoSeguro>(fs::current_path() / "zil.dan");
    const std::string texto = EscribirFechasRegulares(s, *zil);
    a.Codigo = "@zil.dan";
    a.D2 = a.D1 + double(s.Cuenta - 1) * a.Dt;
    OcultarAlSalir ocultar;
    MostrarProgreso("Danza: leyendo zil.dan ...");
    a.Archivo = LeerTextoEntradaDanza("zil.dan", texto);
    FechasDeArchivoDanza(a);
    return zil;
}

// The figure before its samples: the layout, the grid, the header and the
// scales; then the markers' face.
TFiguraDanza PrepararFiguraDanza(Lienzo& l, const TAjustesDanza& a, const TResultadoDanza& res,
                                 const TCajaDanza& caja, bool pantalla, const std::vector<std::string>& notas) {
    TFiguraDanza f = MedirFiguraDanza(l, a.Estilo, res, a.D1, a.D2, caja, notas);
    f.ValorMayor = a.ValorMayor;
    f.Enlace = a.Span == 0 ? 0 : (a.L < 0 ? -a.Span : a.Span);
    const int lado = f.Lado;
    if (a.Estilo[2] == 'r') DibujarRejillaDanza(l, f, a.Estilo[0] == 'U' || a.Estilo[0] == 'u');
    DibujarCabeceraDanza(l, f, res, a.Codigo, a.D1, a.D2, a.CoordCalculo, a.CoordPresentacion);
    DibujarEscalasDanza(l, f, res, a.D1, a.D2);
    f.FuenteMarcas = (a.Estilo[1] == 'Z' || a.Estilo[1] == 't') ? std::string("Courier New")
                                                                 : FuenteSimbolosDibujo;
    f.TamanoMarcas = TamanoDeLetraParaAltura(f.FuenteMarcas, lado * f.f / (pantalla ? 75.0 : 100.0));
    l.Font.Nombre = f.FuenteMarcas;
    l.Font.FijarSize(f.TamanoMarcas);
    l.Font.Negrita = true;
    return f;
}

// The sampling's running state: the date and the one before, the last date
// in range (for the intervals), the next file record, and the sums of the
// period statistics (the dates' straight-line fit, the intervals).
struct TMuestreoDanza {
    double D = 0, P = 0, Q = -2e36;
    double Valor = -1.0;
    std::size_t SiguienteRegistro = 0;
    bool Orbital = false;
    // Why the search's date is no sample: the theory gives the bodies no
    // position there, or a passage search found no passage.
    enum { Dentro, SinPosicion, SinFecha } Fuera = Dentro;
    std::string Consulta;
    TMatrizNormal mn{};
    TVectorNormal rn{};
    int PuntosAjuste = 0;
    double nInt = 0, SumInt = 0, Sum2Int = 0;
};

// Where a date lies in the range, 0..1.
double FraccionDanza(const TAjustesDanza& a, double dd) { return a.D2 != a.D1 ? (dd - a.D1) / (a.D2 - a.D1) : 0.0; }

// Whether an orbital search of the body takes the complete planetary
// series: with "HyPrecc", for the planets, when the series file is there.
bool SerieCompletaDanza(char letra) {
    return AltaPrecision && letra != '\0' && std::strchr("hvemjsun", letra) != nullptr && CargarVsop();
}

// Notes a code whose position the chart's theory did not give, once.
void AnotarSinPosicion(TResultadoDanza& res, const std::string& codigo) {
    auto& v = res.CodigosSinPosicion;
    if (std::find(v.begin(), v.end(), codigo) == v.end()) v.push_back(codigo);
}

// The position of a point code under the options `o`; false when the theory
// gives none there (far from the present the slow bodies' series give no
// number) or the code names no point. An empty code, or an expression
// ("[...]"), is taken as it comes.
bool PosicionCalculada(TCarta& carta, const TOpcionesCarta& o, const std::string& codigo, double& longitud,
                       double& latitud, double& distancia) {
    if (codigo.empty() || codigo.find('[') != std::string::npos) {
        const TOpcionesCarta antes = OpcionesCarta;
        OpcionesCarta = o;
        longitud = Posicion(carta, codigo, latitud, distancia);
        OpcionesCarta = antes;
        return true;
    }
    TPosicion p;
    const bool bien = PosicionPorCodigo(carta, o, codigo, p);
    longitud = bien ? p.Longitud : 0.0;
    latitud = bien ? p.Latitud : 0.0;
    distancia = bien ? p.Distancia : 1.0;
    return bien;
}

// A Y or colour code as ValorDePunto reads it ("H:" and the like choose the
// options), with whether the theory computed it.
bool ValorCalculado(TCarta& carta, const std::string& codigo, double& valor) {
    const TOpcionesCarta* o = &OpcionesCarta;
    std::string resto = codigo;
    if (codigo.size() >= 2 && codigo[1] == ':') {
        o = codigo[0] == 'H' || codigo[0] == 'h' ? &OpcionesHelio : &OpcionesAlternas;
        resto = codigo.substr(2, 32);
    }
    double lat = 0, dist = 1;
    return PosicionCalculada(carta, *o, resto, valor, lat, dist);
}

// Whether the theory its search used computes the cycle's bodies at the date
// the search found: where it gives no number the search returns a date
// nobody computed. The complete series of "HyPrecc" give one at any date.
bool CicloCalculado(const TAjustesDanza& a, TCarta& carta, const TMuestreoDanza& m, double fecha,
                    std::vector<std::string>& faltan) {
    if (a.DesdeArchivo || a.Codigo.starts_with("cG") || a.Codigo.size() < 2) return true;
    double lon = 0, lat = 0, dist = 1;
    carta.FijarFecha(fecha);
    if (m.Orbital) {
        const char letra = a.Codigo[2];
        if (SerieCompletaDanza(letra)) return true;
        const bool bien =
            PosicionCalculada(carta, letra == 'l' ? OpcionesCarta : OpcionesHelio, std::string(1, letra), lon, lat, dist);
        if (!bien) faltan.push_back(std::string(1, letra));
        return bien;
    }
    bool bien = true;
    for (const char c : {a.Codigo[0], a.Codigo[1]})
        if (!PosicionCalculada(carta, OpcionesCarta, std::string(1, c), lon, lat, dist)) {
            faltan.push_back(std::string(1, c));
            bien = false;
        }
    return bien;
}

// The next sample date: the file's next record, or the next step, extreme or
// event the cycles code asks for. False when the samples are over.
bool SiguienteFechaDanza(const TAjustesDanza& a, TCarta& carta, TMuestreoDanza& m, int numero, double M,
                         TResultadoDanza& res) {
    m.Valor = -1.0;
    m.Fuera = TMuestreoDanza::Dentro;
    if (numero >= 2) m.P = m.D;
    if (a.DesdeArchivo) {
        if (m.SiguienteRegistro >= a.Archivo.size()) return false;
        m.D = a.Archivo[m.SiguienteRegistro].Fecha;
        m.Valor = a.Archivo[m.SiguienteRegistro].Valor;
        ++m.SiguienteRegistro;
        return true;
    }
    if (numero > M) return false;
    FijarCoordenadas(a.CoordCalculo);
    if (a.Codigo.starts_with("cG") && !m.Orbital) {
        m.D += 1;
        carta.FijarFecha(m.D);
        return true;
    }
    const double desde = m.D + a.Dt;
    bool hallada = true;
    if (m.Orbital) {
        m.D = desde;
        TPosicion pos;
        // A passage of the ecliptic not bracketed is no date (the search
        // answers day 0).
        hallada = BuscarExtremo(m.D, a.Codigo, pos) || a.Codigo[1] == '+' || a.Codigo[1] == '-';
    } else {
        carta.FijarFecha(desde);
        bool convergio = false;
        m.D = BuscarEvento("siguiente", m.Consulta, OpcionesCarta, carta, &convergio);
        // A search that did not close on a meeting answers its last trial,
        // which is no meeting; a pair no method moves answers the date it
        // began from, a date every step.
        hallada = convergio || m.D == desde;
        // A meeting past the span ends the run, as the last search of any
        // run does (a pair that meets once in ages under a tiny harmonic).
        if (m.D > a.D2) return true;
    }
    // Where the theory gives the bodies no position the search returns a
    // date nobody computed; where it found none, none. The sample is left
    // out, and the run goes on from where the search began, a step on, as
    // through any stretch of the span.
    std::vector<std::string> faltan;
    if (!hallada) {
        m.D = desde;
        m.Fuera = CicloCalculado(a, carta, m, desde, faltan) ? TMuestreoDanza::SinFecha : TMuestreoDanza::SinPosicion;
    } else if (!CicloCalculado(a, carta, m, m.D, faltan)) {
        m.D = desde;
        m.Fuera = TMuestreoDanza::SinPosicion;
    }
    // Only a sample in the span is counted with its points.
    if (m.Fuera == TMuestreoDanza::SinPosicion && m.D >= a.D1 && m.D <= a.D2)
        for (const std::string& c : faltan) AnotarSinPosicion(res, c);
    return true;
}

// The points of the sample that have no position at either end of the span:
// far from the present the slow bodies' series give none, so the run may
// leave samples out, and the note that says how many needs its room under
// the figure.
std::vector<std::string> ExtremosSinPosicion(const TAjustesDanza& a, const TResultadoDanza& res, TCarta& carta) {
    std::vector<std::string> faltan;
    TMuestreoDanza m;
    m.Orbital = a.Codigo.size() >= 3 && a.Codigo[0] == '/' && Signo(a.Codigo[1]);
    const TOpcionesCarta antes = OpcionesCarta;
    for (const double fecha : {a.D1, a.D2}) {
        FijarCoordenadas(a.CoordCalculo);
        CicloCalculado(a, carta, m, fecha, faltan);
        carta.FijarFecha(fecha);
        FijarCoordenadas(a.CoordPresentacion);
        double v = 0, lat = 0, dist = 1;
        if (!PosicionCalculada(carta, OpcionesCarta, res.CodigoX, v, lat, dist)) faltan.push_back(res.CodigoX);
        for (const std::string& c : {res.CodigoY, res.CodigoColor})
            if (c != "T" && !ValorCalculado(carta, c, v)) faltan.push_back(c);
    }
    OpcionesCarta = antes;
    std::sort(faltan.begin(), faltan.end());
    faltan.erase(std::unique(faltan.begin(), faltan.end()), faltan.end());
    return faltan;
}

// Which theory the dates of an orbital search come from: "HyPrecc" takes the
// complete planetary series for the planets, the chart's theory stays for
// the Moon and Pluto (and when the series file is missing). Empty for the
// other modes, which "HyPrecc" does not change.
std::string NotaTeoriaDanza(const std::string& codigo) {
    if (!(codigo.size() >= 3 && codigo[0] == '/' && Signo(codigo[1]))) return {};
    const char letra = codigo[2];
    const std::string fechas = "Fechas de " + codigo.substr(0, 3) + ": ";
    const std::string carta = "teoría de la carta"_cp;
    const bool serie = std::strchr("hvemjsun", letra) != nullptr;
    if (!AltaPrecision) return fechas + carta + (serie ? " (con HyPrecc, serie VSOP87 completa)." : ".");
    if (!serie) return fechas + carta + " (la serie VSOP87 de HyPrecc no trae " + std::string(1, letra) + ").";
    if (!SerieCompletaDanza(letra)) return fechas + carta + " (HyPrecc sin \"vsop.olq\").";
    return fechas + "serie VSOP87 completa (HyPrecc).";
}

// The codes of `v` as "a", "a y b", "a, b y c".
std::string ListaCodigos(const std::vector<std::string>& v) {
    std::string t;
    for (std::size_t i = 0; i < v.size(); ++i) t += (i == 0 ? "" : i + 1 == v.size() ? " y " : ", ") + v[i];
    return t;
}

// The note of the samples left out where the theory gives no position.
std::string NotaSinPosicionDanza(long long fuera, long long fechas, const std::vector<std::string>& codigos) {
    return "Se dejan fuera " + std::to_string(fuera) + " de " + std::to_string(fechas) + " muestras: " +
           std::string("la teoría de la carta no da la posición de "_cp) + ListaCodigos(codigos) + " en sus fechas.";
}

// The notes after the sampling: with no sample at all, why (it comes first,
// for the middle of the figure); samples left out, how many and of which
// points.
void NotasMuestreoDanza(TResultadoDanza& res, const TAjustesDanza& a, double d1Pedida, double d2Pedida) {
    const std::string entre = " entre " + FechaATexto(d1Pedida + 1.0 / 86400) + " y " + FechaATexto(d2Pedida + 1.0 / 86400) + ".";
    const std::string sinPosicion = "la teoría de la carta no da la posición de "_cp;
    if (res.Muestras == 0) {
        std::string t = "Ninguna muestra: ";
        if (res.BusquedasSinFecha > 0 && res.SinPosicion == 0)
            t += "la búsqueda de "_cp + a.Codigo + " no halló "_cp +
                 (a.Codigo[0] == '/' ? "ningún paso"_cp : "ningún encuentro"_cp) + " en sus " +
                 std::to_string(res.BusquedasSinFecha) + " fechas.";
        else if (res.SinPosicion > 0)
            t += sinPosicion + ListaCodigos(res.CodigosSinPosicion) + " en sus " + std::to_string(res.SinPosicion) +
                 " fechas.";
        else if (a.DesdeArchivo)
            t += "ninguna fecha de \"" + a.Codigo.substr(1) + "\" cae" + entre;
        else {
            // A conjunction under another harmonic meets far less (or more) often: said.
            const bool conjuncion = a.Codigo[0] != '/' && !a.Codigo.starts_with("cG");
            const std::string armonico =
                conjuncion && ArmonicoActual != 1 ? " con armonico=" + Recortar(Formato("%g", ArmonicoActual)) : "";
            t += "ninguna fecha del ciclo " + a.Codigo + armonico + " cae" + entre;
        }
        res.Notas.insert(res.Notas.begin(), t);
        return;
    }
    const int fechas = res.Muestras + res.SinPosicion + res.BusquedasSinFecha;
    if (res.SinPosicion > 0) res.Notas.push_back(NotaSinPosicionDanza(res.SinPosicion, fechas, res.CodigosSinPosicion));
    if (res.BusquedasSinFecha > 0)
        res.Notas.push_back("Se dejan fuera " + std::to_string(res.BusquedasSinFecha) + " de " +
                            std::to_string(fechas) + " muestras: su búsqueda de "_cp + a.Codigo + " no halló "_cp +
                            (a.Codigo[0] == '/' ? "ningún paso."_cp : "ningún encuentro."_cp));
}

// One sample in range: its date into the sums; its quantities and, when the
// theory computes them, the sample drawn, written to "__Dance.dat" and
// counted in its density cell. A date the search did not compute counts in
// no sum; a sample either way is left out and counted.
void TomarMuestraDanza(Lienzo& l, TFiguraDanza& f, const TAjustesDanza& a, TResultadoDanza& res, TCarta& carta,
                       TEnlacesDanza& enlaces, TCeldasDanza& celdas, const TLimitesDanza& lim,
                       EscritorArchivoSeguro& dat, TMuestreoDanza& m, int numero) {
    if (m.Fuera == TMuestreoDanza::SinFecha) {
        ++res.BusquedasSinFecha;
        return;
    }
    const double S = m.D;
    if (m.Fuera == TMuestreoDanza::Dentro) {
        SumarPuntoPolinomio(m.mn, m.rn, 1, m.D / kAnio, numero);
        ++m.PuntosAjuste;
        if (m.Q > -1e36) {
            ++m.nInt;
            m.SumInt += m.D - m.Q;
            m.Sum2Int += (m.D - m.Q) * (m.D - m.Q);
        }
        m.Q = m.D;
    }
    if (m.P >= m.D) m.D = m.P + std::fabs(a.Dt);
    carta.FijarFecha(m.D);
    FijarCoordenadas(a.CoordPresentacion);
    bool calculada = m.Fuera == TMuestreoDanza::Dentro;
    double X = 0, xb = 0, xr = 0, Y = 0, C = 0;
    if (!PosicionCalculada(carta, OpcionesCarta, res.CodigoX, X, xb, xr)) {
        AnotarSinPosicion(res, res.CodigoX);
        calculada = false;
    }
    if (res.CodigoY == "T")
        Y = Normalizar360(FraccionDanza(a, m.D) * 360.0);
    else if (!ValorCalculado(carta, res.CodigoY, Y)) {
        AnotarSinPosicion(res, res.CodigoY);
        calculada = false;
    }
    if (res.CodigoColor == "T")
        C = Normalizar360(FraccionDanza(a, m.D) * 210.0 + 180.0);
    else if (!ValorCalculado(carta, res.CodigoColor, C)) {
        AnotarSinPosicion(res, res.CodigoColor);
        calculada = false;
    }
    if (!calculada) {
        ++res.SinPosicion;
        return;
    }
    if (a.Estilo.find('+') != std::string::npos && numero >= 2) {
        const TFuente fm = l.Font;
        l.Font.Nombre = "Courier New";
        l.Font.Color = 0;
        l.TextOut(f.Izquierda, f.Arriba + (numero - 2) * l.TextHeight("M"),
                  FechaATexto(m.D) + Formato("%12.2f", m.D) + Formato(" %12.2f", m.P - m.D) + " " + EstadoBusqueda);
        l.Font = fm;
    }
    ++res.Muestras;
    DibujarMuestra(f, enlaces, numero, X, Y, C, m.Valor, m.D);
    dat.Escribir(LineaMuestra(S, X, xb, xr));
    celdas.Anadir(lim.n, Normalizar360(X), Normalizar360(Y), m.Valor);
}

// The sampling under the progress window, whose "Cancelar" stops it.
void MuestrearDanza(Lienzo& l, TFiguraDanza& f, const TAjustesDanza& a, TResultadoDanza& res, TCarta& carta,
                    TEnlacesDanza& enlaces, TCeldasDanza& celdas, const TLimitesDanza& lim,
                    EscritorArchivoSeguro& dat, TMuestreoDanza& m) {
    m.D = a.D1;
    m.P = a.D1 - std::fabs(a.Dt);
    const double M = Round((a.D2 - a.D1) * 1.25 / std::fabs(a.Dt));
    // The dates the bound counted bound the loop too: a search gone astray
    // (far from the present the series lose their hold) may find a meeting
    // at every step, and would otherwise run on far past what was counted.
    const long long tope = a.DesdeArchivo ? 0
                                          : FechasCalculadasDanza(a.Codigo, a.D1, a.D2, a.Dt,
                                                                  HelioDeRespuesta(a.CoordCalculo) != 0);
    LimpiarEcuacionesNormales(m.mn, m.rn);
    MostrarProgreso("Danza planetaria ...");
    m.Orbital = a.Codigo.size() >= 3 && a.Codigo[0] == '/' && Signo(a.Codigo[1]);
    m.Consulta = a.Codigo.size() >= 2
                     ? "t:" + std::string(1, a.Codigo[0]) + "/t:" + std::string(1, a.Codigo[1]) + "=0"
                     : std::string();
    for (int numero = 1;; ++numero) {
        if (!a.DesdeArchivo && numero > tope) break;
        if (!SiguienteFechaDanza(a, carta, m, numero, M, res)) break;
        if (m.D >= a.D1 && m.D <= a.D2) TomarMuestraDanza(l, f, a, res, carta, enlaces, celdas, lim, dat, m, numero);
        const double hecho = a.DesdeArchivo ? double(m.SiguienteRegistro) / double(a.Archivo.size())
                                            : FraccionDanza(a, m.D);
        AvanzarProgreso(hecho > 0 ? int(std::min(hecho, 1.0) * 100) : 0);
        if (ProgresoCancelado()) throw ErrorCancelado(MensajeCancelado("waltz"));
        if (!(m.D <= a.D2)) break;
    }
    OcultarProgreso();
}

// The period of the dates' straight-line fit, and the mean interval between
// them with its deviation.
void PeriodosDanza(TResultadoDanza& res, TMuestreoDanza& m) {
    TVectorNormal coef{};
    if (m.PuntosAjuste >= 2) {
        ResolverEcuacionesNormales(m.mn, m.rn, 1, coef);
        res.Pendiente = static_cast<double>(coef[1]);
        if (!std::isfinite(res.Pendiente)) res.Pendiente = 0;
    }
    if (res.Pendiente != 0) res.PeriodoLineal = kAnio / res.Pendiente;
    if (m.nInt > 0) {
        res.IntervaloMedio = m.SumInt / m.nInt;
        res.Desviacion = std::sqrt(std::fabs(m.Sum2Int / m.nInt - res.IntervaloMedio * res.IntervaloMedio));
    }
}

// The result texts: the fitted period, the mean interval, and the links' period.
void TextosPeriodosDanza(TResultadoDanza& res, const TEnlacesDanza& enlaces, const std::string& codigo, int span) {
    const double pares = enlaces.Pares == 0 ? 1.0 : enlaces.Pares;
    res.PeriodoEnlaces = enlaces.T / pares;
    res.TextosResultado.push_back(res.Pendiente != 0 ? "Periodo (por ajuste lineal) " + codigo + "  " +
                                                           Recortar(Formato("%16.7f", res.PeriodoLineal))
                                                     : std::string());
    res.TextosResultado.push_back("Periodo Medio " + Recortar(Formato("%16.7f", res.IntervaloMedio)) + "  Sdev " +
                                  Recortar(Formato("%16.7f", res.Desviacion)));
    if (span > 0) {
        char b[96];
        std::snprintf(b, sizeof b, "Delta %4d   Periodo %12.5f %12.5f", span, res.PeriodoEnlaces,
                      res.PeriodoEnlaces * span / kAnio);
        res.TextosResultado.push_back(b);
    }
}

}  // namespace

TResultadoDanza DibujarDanzaPlanetas(const std::string& ciclos, const std::string& estilo,
                                     const std::string& primera, const std::string& ultima, double pasoMinimo,
                                     int izquierda, int arriba, int ancho, int alto, TDispositivo& d,
                                     bool pantalla) {
    TResultadoDanza res;
    // The page's last chart options, an own chart, the history, the tables.
    Restaurador restaurar;
    OpcionesCarta = OpcionesCargadas;
    auto carta = std::make_unique<TCarta>();
    auto enlaces = std::make_unique<TEnlacesDanza>();
    IniciarEnlaces(*enlaces);
    auto celdas = std::make_unique<TCeldasDanza>();
    celdas->Limpiar();

    bool conArchivo = false;
    if (!PreguntarHojaDanza(ciclos, estilo, primera, ultima, pasoMinimo, conArchivo)) return res;
    TAjustesDanza a = LeerRespuestasDanza(res, pasoMinimo, conArchivo);
    NormalizarAjustesDanza(a, res);
    std::unique_ptr<EscritorArchivoSeguro> zil;
    // The dates asked for, before a file cuts them to its own.
    double d1Pedida = a.D1, d2Pedida = a.D2;
    if (!a.Codigo.empty() && a.Codigo[0] == '=') {
        zil = SerieRegularDanza(a);
        d1Pedida = a.D1;
        d2Pedida = a.D2;
    } else if (a.Codigo.find('@') != std::string::npos) {
        EntradaArchivoDanza(a);
    }
    res.D1 = a.D1;
    res.D2 = a.D2;
    res.Dt = a.Dt;
    res.Ciclos = a.Codigo;
    res.Estilo = a.Estilo;
    res.Enlace = a.Span;

    ConservarDispositivo vigente(d);
    Lienzo& l = *d.Lienzo;
    const TFuente fuenteGuardada = l.Font;
    const TPluma plumaGuardada = l.Pen;
    const TBrocha brochaGuardada = l.Brush;
    const ModoFondo fondoGuardado = l.Fondo;
    l.Fondo = ModoFondo::Transparente;
    const TCajaDanza caja{izquierda, arriba, ancho, alto};
    // The notes known before the sampling, and room for the one of the
    // samples it may leave out (its counts at their widest).
    if (const std::string t = NotaTeoriaDanza(a.Codigo); !t.empty()) res.Notas.push_back(t);
    std::vector<std::string> notasPrevistas = res.Notas;
    if (const auto faltan = ExtremosSinPosicion(a, res, *carta); !faltan.empty()) {
        const long long mayor = a.DesdeArchivo ? (long long)a.Archivo.size()
                                               : FechasCalculadasDanza(a.Codigo, a.D1, a.D2, a.Dt,
                                                                       HelioDeRespuesta(a.CoordCalculo) != 0);
        notasPrevistas.push_back(NotaSinPosicionDanza(mayor, mayor, faltan));
    }
    TFiguraDanza f = PrepararFiguraDanza(l, a, res, caja, pantalla, notasPrevistas);
    const TLimitesDanza lim = LimitesDanza(a.Estilo[1], a.g);

    // The samples go to their file as they come; it replaces the old one
    // only when the loop ends whole.
    EscritorArchivoSeguro dat(fs::current_path() / ArchivoMuestrasDanza);
    OcultarAlSalir ocultar;
    TMuestreoDanza m;
    MuestrearDanza(l, f, a, res, *carta, *enlaces, *celdas, lim, dat, m);
    PeriodosDanza(res, m);
    // Both files whole on the disk before either is put in place.
    if (!dat.Preparar()) throw std::runtime_error("No se pudo escribir \"__Dance.dat\"");
    if (zil && !zil->Cerrar()) throw std::runtime_error("No se pudo escribir \"zil.dan\"");
    if (!dat.Cerrar()) throw std::runtime_error("No se pudo escribir \"__Dance.dat\"");
    TextosPeriodosDanza(res, *enlaces, a.Codigo, a.Span);
    if (!BuscarParametro("nodancetext")) EscribirTextosResultadoDanza(l, f, res, caja.X + caja.Ancho);
    NotasMuestreoDanza(res, a, d1Pedida, d2Pedida);

    // Density map, spectrum, "dance.fur".
    DibujarMapasDanza(l, f, res, *celdas, lim, a.g, a.D1, a.D2, caja);
    if (BuscarParametro("furwaltz")) EscribirListadoFurDanza(*celdas, lim.n);
    EscribirNotasDanza(l, f, res);

    l.Font = fuenteGuardada;
    l.Pen = plumaGuardada;
    l.Brush = brochaGuardada;
    l.Fondo = fondoGuardado;
    res.Dibujado = true;
    return res;
}

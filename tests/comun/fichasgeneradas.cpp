#include "tests/comun/fichasgeneradas.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "astronomy/carga.h"
#include "astronomy/carta.h"
#include "foundations/calendario.h"
#include "foundations/opcionescarta.h"
#include "foundations/registronatal.h"
#include "foundations/utilidades.h"
#include "platform/texto1252.h"
#include "shell/interprete.h"

namespace fichas {

const char* const CuerposRacimo = "lhvemjsunpNS\xEEyYQ";

namespace {

// The world's zones, hours east of Greenwich.
constexpr std::array<double, 38> kZonas = {-12, -11, -10, -9.5, -9,   -8, -7,   -6,    -5, -4,   -3.5, -3, -2,
                                           -1,  0,   1,   2,    3,    3.5, 4,   4.5,   5,  5.5,  5.75, 6,  6.5,
                                           7,   8,   8.75, 9,   9.5,  10, 10.5, 11,    12, 12.75, 13,  14};

// Place names, some with the letters a Spanish user types.
const char* const kLugares[] = {"Bilbao", "C\xF3rdoba", "Logro\xF1o", "C\xE1" "diz", "\xC1vila", "Tokio",
                                "Buenos Aires", "Reikiavik", "Ciudad del Cabo", "S\xE3o Paulo", "Auckland",
                                "Anchorage", "Katmand\xFA", "Ushuaia", "Honolul\xFA", "Tromso"};

// A small seeded generator of its own (SplitMix64), so that a seed gives the
// same records on any build and the program's generator is left alone.
class Azar {
public:
    explicit Azar(std::uint64_t semilla) : estado_(semilla) {}
    std::uint64_t Siguiente() {
        std::uint64_t z = (estado_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    double Real() { return double(Siguiente() >> 11) * 0x1.0p-53; }           // [0, 1)
    double Real(double a, double b) { return a + (b - a) * Real(); }         // [a, b)
    int Entero(int a, int b) { return a + int(Siguiente() % std::uint64_t(b - a + 1)); }  // [a, b]

private:
    std::uint64_t estado_;
};

double Normalizar(double g) {
    g = std::fmod(g, 360.0);
    return g < 0 ? g + 360.0 : g;
}
// a - b, in -180..180.
double Diferencia(double a, double b) {
    const double d = Normalizar(a - b);
    return d > 180 ? d - 360 : d;
}

std::string DosCifras(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Hours as "h:mm", with a sign when negative.
std::string TextoHoras(double horas) {
    const int minutos = int(std::lround(std::fabs(horas) * 60));
    return std::string(horas < 0 ? "-" : "") + std::to_string(minutos / 60) + ":" + DosCifras(minutos % 60);
}
std::string TextoCoordenada(double grados, char positivo, char negativo) {
    const int minutos = int(std::lround(std::fabs(grados) * 60));
    return std::to_string(minutos / 60) + ":" + DosCifras(minutos % 60) + " " + (grados < 0 ? negativo : positivo);
}

TRegistroNatal RegistroDe(const Ficha& f) {
    TRegistroNatal r;
    PonerFicha(f, r);
    return r;
}

// The record's chart; throws when no chart can be computed from its texts.
void CargarCarta(const Ficha& f, TCarta& carta) {
    std::string error;
    if (!CargarCartaDeRegistro(RegistroDe(f), carta, &error))
        throw std::invalid_argument(A1252Utf8(error) + ": " + f.Descripcion());
}

std::vector<double> LongitudesDe(TCarta& carta, const std::string& letras) {
    std::vector<double> l;
    for (char c : letras) {
        TPosicion p;
        l.push_back(carta.PosicionPorCodigo(OpcionesCarta, std::string(1, c), p) ? Normalizar(p.Longitud) : NAN);
    }
    return l;
}

// The most longitudes within an arc, and the longitude the fullest arc starts at.
int ArcoMasLleno(std::vector<double> l, double arco, double* inicio = nullptr) {
    std::erase_if(l, [](double x) { return !std::isfinite(x); });
    std::sort(l.begin(), l.end());
    const std::size_t n = l.size();
    int mejor = 0;
    for (std::size_t i = 0; i < n; ++i) {
        int k = 0;
        for (std::size_t j = 0; j < n; ++j)
            if (Normalizar(l[(i + j) % n] - l[i]) <= arco) ++k;
        if (k > mejor) {
            mejor = k;
            if (inicio) *inicio = l[i];
        }
    }
    return mejor;
}

// The local date and time texts of the chart's moment, to the minute.
void TextosDeMomento(const TCarta& carta, Ficha& f) {
    // Rounded to the minute first, so that 23:59:45 is the next day's 0:00.
    const double local = std::round((carta.Dia - carta.HusoHorario / 24.0) * 1440.0) / 1440.0;
    std::int32_t a, m, d, h, mi, s;
    NumeroDiaAFecha(local + 0.1 / 86400.0, a, m, d, h, mi, s);
    f.Fecha = std::to_string(d) + "/" + std::to_string(m) + "/" + std::to_string(a);
    f.Hora = std::to_string(h) + ":" + DosCifras(mi);
}

// The day number of a date, noon.
double DiaDe(int a, int m, int d) { return FechaANumeroDia(a, m, d, 12, 0, 0); }

const char* NombreClase(Clase c) {
    switch (c) {
        case Clase::Racimo: return "racimo";
        case Clase::Eje: return "eje";
        case Clase::RacimoEnEje: return "racimo en eje";
        default: return "azar";
    }
}

// Moves the chart's moment to the first moment from `desde`, at most `dias`
// on, when five bodies or more stand within 12 degrees; half-day steps (the
// Moon crosses a 12-degree arc in about a day). Answers the crowd's middle,
// or NAN when none was met.
double BuscarRacimo(TCarta& carta, double desde, double dias) {
    for (double t = 0; t <= dias; t += 0.5) {
        carta.FijarFecha(desde + t);
        double inicio = 0;
        const std::vector<double> l = LongitudesDe(carta, CuerposRacimo);
        if (ArcoMasLleno(l, 12.0, &inicio) >= 5) {
            // The middle of the crowd: the mean of the bodies in the arc.
            double suma = 0;
            int k = 0;
            for (double x : l)
                if (std::isfinite(x) && Normalizar(x - inicio) <= 12.0) suma += Normalizar(x - inicio), ++k;
            return Normalizar(inicio + suma / k);
        }
    }
    return NAN;
}

// Moves the chart's moment within half a day of it so that the longitude
// `objetivo(carta)` stands on the angle `angulo` (0 ascendant, 1 midheaven,
// 2 descendant, 3 lower midheaven), then by `desvio` minutes. False when the
// angle never reaches it that day.
template <class Objetivo>
bool PonerEnAngulo(TCarta& carta, int angulo, Objetivo objetivo, double desvio) {
    const double dia0 = carta.Dia - 0.5;
    auto distancia = [&](double dia) {
        carta.FijarFecha(dia);
        const double a = carta.Cuspide(angulo % 2 == 0 ? 1 : 10) + (angulo >= 2 ? 180.0 : 0.0);
        return Diferencia(a, objetivo(carta));
    };
    constexpr double kPaso = 10.0 / 1440.0;
    double antes = distancia(dia0);
    for (double t = kPaso; t <= 1.0 + 1e-9; t += kPaso) {
        const double ahora = distancia(dia0 + t);
        // A change of sign near the angle, not across the opposite point.
        if (antes <= 0 && ahora > 0 && ahora - antes < 90) {
            double a = dia0 + t - kPaso, b = dia0 + t;
            for (int k = 0; k < 20; ++k) {
                const double m = (a + b) / 2;
                (distancia(m) <= 0 ? a : b) = m;
            }
            carta.FijarFecha((a + b) / 2 + desvio / 1440.0);
            return true;
        }
        antes = ahora;
    }
    carta.FijarFecha(dia0 + 0.5);
    return false;
}

}  // namespace

std::string Ficha::Linea() const {
    return "nombre=" + Nombre + ";fecha=" + Fecha + ";hora=" + Hora + ";difHGMT=" + DifGMT + ";lugar=" + Lugar +
           ";latitud=" + Latitud + ";longitud=" + Longitud;
}

std::string Ficha::Descripcion() const { return A1252Utf8(Linea()) + (Origen.empty() ? "" : "  [" + A1252Utf8(Origen) + "]"); }

Clase ClaseDeFicha(int n) {
    switch (n % 8) {
        case 0: return Clase::Racimo;
        case 4: return Clase::RacimoEnEje;
        case 2: return Clase::Eje;
        default: return Clase::Azar;
    }
}

Pedido PedidoDelEntorno(std::uint64_t semillaDefecto, int cuantasDefecto) {
    Pedido p{semillaDefecto, cuantasDefecto, {}};
    auto entero = [](const char* variable, long long minimo) -> std::optional<long long> {
        const char* v = std::getenv(variable);
        if (!v || !*v) return std::nullopt;
        char* fin = nullptr;
        errno = 0;
        const long long x = std::strtoll(v, &fin, 10);
        if (errno != 0 || *fin != '\0' || x < minimo)
            throw std::invalid_argument(std::string(variable) + " vale \"" + v + "\", que no es un entero de " +
                                        std::to_string(minimo) + " o m\xC3\xA1s");
        return x;
    };
    if (const auto s = entero("CARTABEL_SEMILLA", 0)) p.Semilla = std::uint64_t(*s);
    if (const auto c = entero("CARTABEL_FICHAS", 0)) {
        if (*c > 1000000) throw std::invalid_argument("CARTABEL_FICHAS vale m\xC3\xA1s de 1000000");
        p.Cuantas = int(*c);
    }
    if (const char* a = std::getenv("CARTABEL_FICHAS_ARCHIVO"); a && *a) p.Archivo = a;
    return p;
}

std::vector<Ficha> FichasDelPedido(const Pedido& pedido) {
    std::vector<Ficha> r = GenerarFichas(pedido.Semilla, pedido.Cuantas);
    if (!pedido.Archivo.empty()) {
        std::vector<Ficha> deArchivo = LeerArchivoFichas(pedido.Archivo);
        r.insert(r.end(), deArchivo.begin(), deArchivo.end());
    }
    return r;
}

Ficha GenerarFicha(std::uint64_t semilla, int n) {
    Azar azar(semilla * 0x2545F4914F6CDD1DULL + std::uint64_t(n) * 0x9E3779B97F4A7C15ULL + 1);
    const Clase clase = ClaseDeFicha(n);
    Ficha f;
    f.Nombre = std::string(clase == Clase::Azar ? "Azar " : clase == Clase::Eje ? "Eje " : "Racimo ") +
               std::to_string(semilla) + "." + std::to_string(n);
    f.Nombre = CortarTexto(f.Nombre, LargoNombre);
    f.Origen = "semilla " + std::to_string(semilla) + ", n. " + std::to_string(n) + " (" + NombreClase(clase) + ")";
    f.Lugar = kLugares[azar.Entero(0, int(std::size(kLugares)) - 1)];

    // The zone in turn; the place about where that zone is kept (as far as
    // 25 degrees from its meridian), its latitude anywhere within 66 degrees,
    // and some at the very edge.
    const double zona = kZonas[std::size_t((semilla + std::uint64_t(n)) % kZonas.size())];
    double longitud = Normalizar(zona * 15.0 + azar.Real(-25.0, 25.0) + 180.0) - 180.0;
    double latitud = n % 16 == 3 ? (azar.Real() < 0.5 ? -1 : 1) * azar.Real(64.0, 66.0) : azar.Real(-66.0, 66.0);
    f.DifGMT = zona == 0 ? "0:00" : TextoHoras(-zona);
    f.Latitud = TextoCoordenada(latitud, 'N', 'S');
    f.Longitud = TextoCoordenada(longitud, 'E', 'W');
    latitud = std::round(latitud * 60) / 60;
    longitud = std::round(longitud * 60) / 60;

    // A moment anywhere from 1700 to 2100.
    TCarta carta;
    carta.FijarLugar(-zona, latitud, longitud);
    const double primero = DiaDe(1700, 1, 2), ultimo = DiaDe(2100, 12, 30);
    carta.FijarFecha(azar.Real(primero, ultimo) - zona / 24.0);

    double racimo = NAN;
    if (clase == Clase::Racimo || clase == Clase::RacimoEnEje) {
        // Searched forward from a moment of the span, and from others until
        // one is met (crowds of five come some times a year).
        for (int intento = 0; intento < 50 && !std::isfinite(racimo); ++intento) {
            const double desde = intento == 0 ? carta.Dia : azar.Real(primero, ultimo - 800);
            racimo = BuscarRacimo(carta, std::min(desde, ultimo - 800), 800);
        }
    }
    if (clase == Clase::Eje || clase == Clase::RacimoEnEje) {
        const int angulo = azar.Entero(0, 3);
        const double desvio = azar.Real(-6.0, 6.0);  // about a degree and a half either side
        if (std::isfinite(racimo)) {
            // The crowd's middle on an angle, the first of the four that keeps
            // the crowd (the Moon moves on meanwhile); else the crowd as it was.
            const double centro = racimo, momento = carta.Dia;
            bool puesto = false;
            for (int k = 0; k < 4 && !puesto; ++k) {
                carta.FijarFecha(momento);
                puesto = PonerEnAngulo(carta, (angulo + k) % 4, [&](TCarta&) { return centro; }, desvio) &&
                         ArcoMasLleno(LongitudesDe(carta, CuerposRacimo), 12.0) >= 5;
            }
            if (!puesto) carta.FijarFecha(momento);
        } else {
            const std::string letras = "lhvemjsunp";
            const char letra = letras[std::size_t(azar.Entero(0, int(letras.size()) - 1))];
            PonerEnAngulo(
                carta, angulo,
                [&](TCarta& c) {
                    TPosicion p;
                    return c.PosicionPorCodigo(OpcionesCarta, std::string(1, letra), p) ? p.Longitud : 0.0;
                },
                desvio);
        }
    }
    TextosDeMomento(carta, f);
    return f;
}

std::vector<Ficha> GenerarFichas(std::uint64_t semilla, int cuantas) {
    std::vector<Ficha> r;
    r.reserve(std::size_t(std::max(cuantas, 0)));
    for (int n = 0; n < cuantas; ++n) r.push_back(GenerarFicha(semilla, n));
    return r;
}

Ficha FichaDeLinea(const std::string& linea) {
    // The page language reads the line into a record of its own: the current
    // record stands for it while the line's commands run, as they run on a page.
    TRegistroNatal registro;
    registro.Fecha.clear();
    TRegistroNatal* const actual = RegistroActual;
    RegistroActual = &registro;
    try {
        TContextoElemento contexto;
        std::string resto = linea.substr(0, linea.find('\''));
        for (auto p = resto.find(';');; p = resto.find(';')) {
            EjecutarOrden(Recortar(resto.substr(0, p)), contexto);
            if (p == std::string::npos) break;
            resto.erase(0, p + 1);
        }
    } catch (...) {
        RegistroActual = actual;
        throw;
    }
    RegistroActual = actual;
    const TLugarNatal& lugar = registro.Lugar(1);
    Ficha f{registro.Nombre, registro.Fecha, registro.Hora, registro.DifGMT,
            lugar.Lugar,     lugar.Latitud,  lugar.Longitud, {}};
    if (f.Fecha.empty()) throw std::invalid_argument("la ficha no dice su fecha (\"fecha=\")");
    const std::string error = ComprobarRegistro(registro);
    if (!error.empty()) throw std::invalid_argument(A1252Utf8(error));
    return f;
}

std::vector<Ficha> LeerArchivoFichas(const std::filesystem::path& ruta) {
    std::ifstream entrada(ruta, std::ios::binary);
    if (!entrada) throw std::invalid_argument("no se puede leer el archivo de fichas " + ruta.string());
    std::vector<Ficha> r;
    std::string linea;
    for (int n = 1; std::getline(entrada, linea); ++n) {
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        // Failures print their record in UTF-8; a line copied from them reads the same.
        if (const std::string cp = Utf8A1252(linea); cp != linea && A1252Utf8(cp) == linea) linea = cp;
        const std::string limpia = Recortar(linea);
        if (limpia.empty() || limpia[0] == '\'') continue;
        try {
            r.push_back(FichaDeLinea(limpia));
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument(ruta.string() + ":" + std::to_string(n) + ": " + e.what());
        }
        r.back().Origen = ruta.filename().string() + ":" + std::to_string(n);
    }
    return r;
}

void PonerFicha(const Ficha& f, TRegistroNatal& r) {
    r.Nombre = CortarTexto(f.Nombre, LargoNombre);
    r.Fecha = CortarTexto(f.Fecha, LargoFecha);
    r.Hora = CortarTexto(f.Hora, LargoHora);
    r.DifGMT = CortarTexto(f.DifGMT, LargoDifGMT);
    TLugarNatal& lugar = r.Lugar(1);
    lugar.Lugar = CortarTexto(f.Lugar, LargoLugar);
    lugar.Latitud = CortarTexto(f.Latitud, LargoCoordenada);
    lugar.Longitud = CortarTexto(f.Longitud, LargoCoordenada);
}

std::vector<double> Longitudes(const Ficha& ficha, const std::string& letras) {
    TCarta carta;
    CargarCarta(ficha, carta);
    return LongitudesDe(carta, letras);
}

int MayorRacimo(const Ficha& ficha, double arco) { return ArcoMasLleno(Longitudes(ficha, CuerposRacimo), arco); }

void Angulos(const Ficha& ficha, double& asc, double& mc) {
    TCarta carta;
    CargarCarta(ficha, carta);
    asc = Normalizar(carta.Cuspide(1));
    mc = Normalizar(carta.Cuspide(10));
}

}  // namespace fichas

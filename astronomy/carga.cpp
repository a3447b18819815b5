#include "astronomy/carga.h"

#include <cmath>
#include <stdexcept>

#include "astronomy/esfera.h"
#include "foundations/calendario.h"
#include "foundations/sideral.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "platform/texto1252.h"

namespace {

// The parts between ":" of a text are all numbers (at least one part, none empty).
bool PartesNumericas(const std::string& texto) {
    if (texto.empty()) return false;
    std::size_t inicio = 0;
    while (true) {
        std::size_t fin = texto.find(':', inicio);
        std::string parte = texto.substr(inicio, fin == std::string::npos ? std::string::npos : fin - inicio);
        if (parte.empty() || parte == "." || !EsNumero(parte)) return false;
        if (fin == std::string::npos) return true;
        inicio = fin + 1;
    }
}

double Coordenada(const std::string& texto, const char* positivas, const char* negativas) {
    double grados = 0;
    LeerAnguloConHemisferio(texto, positivas, negativas, grados);
    return grados;
}

constexpr const char* LetrasLatitud = "NnSs";
constexpr const char* LetrasLongitud = "EeOoWw";

}  // namespace

bool TextoZonaValido(const std::string& texto) {
    std::string t;
    bool signo = false;
    for (char c : texto) {
        if (c == ' ') continue;
        if ((c == '-' || c == '+') && !signo) {
            signo = true;
            continue;
        }
        t += c;
    }
    // An empty difference is the zone of Greenwich, as the time reader takes it.
    return t.empty() || PartesNumericas(t);
}

bool TextoCoordenadaValido(const std::string& texto, const std::string& letras) {
    std::string t;
    int hemisferios = 0;
    for (char c : texto) {
        if (c == ' ') continue;
        if (letras.find(c) != std::string::npos) {
            ++hemisferios;
            continue;
        }
        if (c == '-' && t.empty()) continue;
        t += c;
    }
    return hemisferios <= 1 && PartesNumericas(t);
}

bool CargarCartaDeRegistro(const TRegistroNatal& r, TCarta& carta, std::string* error) {
    const TLugarNatal& lugar = r.Lugar(1);
    std::int32_t a, m, d, h, mi, s;
    const char* mensaje = nullptr;
    if (!LeerFecha(r.Fecha, a, m, d)) mensaje = "fecha no válida"_cp;
    else if (!LeerHora(r.Hora, h, mi, s)) mensaje = "hora no válida"_cp;
    else if (!TextoZonaValido(r.DifGMT)) mensaje = "diferencia horaria no válida"_cp;
    else if (!TextoCoordenadaValido(lugar.Latitud, LetrasLatitud)) mensaje = "latitud no válida"_cp;
    else if (!TextoCoordenadaValido(lugar.Longitud, LetrasLongitud)) mensaje = "longitud no válida"_cp;
    if (mensaje) {
        // A typing slip must not quietly become a chart for 1900 or for 0 degrees.
        if (error) *error = mensaje;
        return false;
    }
    carta.FijarFechaTextos(r.Fecha, r.Hora, r.DifGMT, 0.0);
    carta.FijarLugar(LeerHorasConSigno(r.DifGMT), Coordenada(lugar.Latitud, "Nn", "sS"),
                     Coordenada(lugar.Longitud, "Ee", "oOwW"));
    if (error) error->clear();
    return true;
}

bool CargarLugarDeRegistro(const TRegistroNatal& r, TCarta& carta) {
    if (r.LugarActivo != 1 && r.LugarActivo != 2)
        throw std::out_of_range("CargarLugarDeRegistro: bloque de lugar fuera de rango");
    const TLugarNatal& lugar = r.Lugar(r.LugarActivo);
    if (!TextoZonaValido(r.DifGMT) || !TextoCoordenadaValido(lugar.Latitud, LetrasLatitud) ||
        !TextoCoordenadaValido(lugar.Longitud, LetrasLongitud))
        return false;
    carta.FijarLugar(LeerHorasConSigno(r.DifGMT), Coordenada(lugar.Latitud, "Nn", "sS"),
                     Coordenada(lugar.Longitud, "Ee", "oOwW"));
    return true;
}

double FechaDeRegistro(const TRegistroNatal& r) {
    std::int32_t a, m, d, h, mi, s;
    if (!LeerFecha(r.Fecha, a, m, d) || !LeerHora(r.Hora, h, mi, s)) return 0.0;
    return FechaANumeroDia(a, m, d, h, mi, s) + LeerHorasConSigno(r.DifGMT) / 24.0;
}

double LatitudDeRegistro(const TRegistroNatal& r) { return Coordenada(r.Lugar(1).Latitud, "Nn", "sS"); }
double LongitudDeRegistro(const TRegistroNatal& r) { return Coordenada(r.Lugar(1).Longitud, "Ee", "oOwW"); }

double TiempoSidereoDeDia(double dia) { return TiempoSidereo(dia); }

double TiempoHastaEje(const TPosicion& p, int eje, int rondas, double sideral, double, double latitud,
                      double oblicuidad, double& sideralEvento) {
    OblicuidadVigente = ModoFicticio ? 0.0 : oblicuidad;
    double t = 0.0, g = 0.0;
    for (int ronda = 0; ronda < rondas; ++ronda) {
        double a, d;
        EclipticasAEcuatoriales(a, d, p.Longitud + t * p.VelLongitud, p.Latitud + t * p.VelLatitud);
        double sa = SemiarcoDiurno(d, latitud);
        if (eje == 2)
            g = NormalizarGrados(a - (sideral + 180.0));
        else
            g = NormalizarGrados(a - eje * sa - sideral);
        // A point exactly on the axis is there now, not a turn later.
        if (g >= 360.0) g = 0.0;
        t = g / 360.9958;
    }
    sideralEvento = NormalizarGrados(sideral + g);
    return rondas > 0 ? t : 0.0;
}

double DiaDePasoPorEje(int eje, const std::string& codigo, TEfemerides& carta) {
    TPosicion p;
    if (!carta.PosicionConCodigo(OpcionesCarta, codigo, p)) return carta.Dia + 0.5;
    double evento;
    return carta.Dia + TiempoHastaEje(p, eje, 4, carta.TiempoSidereoLocal(), carta.Dia, carta.Latitud,
                                      carta.Oblicuidad(), evento);
}

double DiaDePasoPorEjeCarta(int eje, const std::string& codigo, TEfemerides& a, TEfemerides& b) {
    TPosicion p;
    if (!a.PosicionConCodigo(OpcionesCarta, codigo, p)) return b.Dia + 0.5;
    double evento;
    return b.Dia + TiempoHastaEje(p, eje, 1, b.TiempoSidereoLocal(), b.Dia, b.Latitud, b.Oblicuidad(), evento);
}

void AGeomagneticas(double longitud, double latitud, TVector3& v) {
    TVector3 lugar, eje1, eje2, eje3;
    EsfericasACartesianas(lugar, longitud, latitud, 1.0);
    CalcularBaseDeDosDirecciones(eje1, eje2, eje3, -69.0, 78.5, 0.0, -90.0);
    AsignarVector(v, ProductoEscalar(lugar, eje3), ProductoEscalar(lugar, eje2), ProductoEscalar(lugar, eje1));
}

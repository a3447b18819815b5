// Chart queries: sidereal times, cusps, points by code, cartesian,
// geomagnetic and mundane readings of a TEfemerides.
//
// The point reader here answers body letters and house cusps in ecliptic or
// right-ascension coordinates (heliocentric and sidereal as the record says);
// the full point-code language with its other modes and compound codes
// replaces PosicionPorCodigo when it lands.
#include <cmath>
#include <cstring>

#include "astronomy/carta.h"
#include "astronomy/casas.h"
#include "astronomy/esfera.h"
#include "foundations/sideral.h"
#include "foundations/vectores.h"

namespace {

constexpr const char* LetrasCuspide = "123456789coda";
constexpr double RotacionTerrestre = 360.98565326908334;

}  // namespace

double TEfemerides::TiempoSidereo() const { return ::TiempoSidereo(Dia); }

double TEfemerides::TiempoSidereoLocal() const { return NormalizarGrados(::TiempoSidereo(Dia) * 15.0 + Longitud); }

double TEfemerides::CuspideEnModo(const TOpcionesCarta& opciones, int n) {
    n = n - 12 * (n / 12);
    if (n < 1) n += 12;
    if (n > 12) n -= 12;
    SistemaCasasVigente = SistemaCasas;
    OblicuidadVigente = Oblicuidad();
    double c = CuspideSegunSistema(n, TiempoSidereo(), Latitud, Longitud);
    if (opciones.Modo == ModoAscensionRecta) {
        double a, d;
        EclipticasAEcuatoriales(a, d, c, 0.0);
        return a;
    }
    if (opciones.Sideral) c = NormalizarGrados(c - Ayanamsa());
    return c;
}

double TEfemerides::Cuspide(int n) { return CuspideEnModo(OpcionesCarta, n); }

bool TEfemerides::PosicionPorCodigo(const TOpcionesCarta& opciones, const std::string& codigo, TPosicion& p) {
    p = TPosicion{};
    p.Distancia = 1.0;
    p.Dia = Dia;
    p.Codigo = codigo.substr(0, 7);
    if (codigo.empty()) return false;
    const char primera = codigo[0];
    if (std::strchr(LetrasCuspide, primera)) {
        int n = static_cast<int>(std::strchr(LetrasCuspide, primera) - LetrasCuspide) + 1;
        p.Longitud = CuspideEnModo(opciones, n);
        p.VelLongitud = RotacionTerrestre;
        p.Ayanamsa = Ayanamsa();
        return true;
    }
    if (codigo.size() != 1) return false;
    if (opciones.Modo != ModoEcliptica && opciones.Modo != ModoAscensionRecta) return false;
    TPosicion leida;
    if (!PosicionDeCache(primera, opciones.Helio != 0, leida)) return false;
    p.Longitud = leida.Longitud;
    p.Latitud = leida.Latitud;
    p.Distancia = leida.Distancia;
    p.VelLongitud = leida.VelLongitud;
    p.VelLatitud = leida.VelLatitud;
    p.VelDistancia = leida.VelDistancia;
    if (opciones.Modo == ModoAscensionRecta) {
        OblicuidadVigente = Oblicuidad();
        double a, d, a1, d1;
        EclipticasAEcuatoriales(a, d, leida.Longitud, leida.Latitud);
        EclipticasAEcuatoriales(a1, d1, leida.Longitud + leida.VelLongitud / 24.0,
                                leida.Latitud + leida.VelLatitud / 24.0);
        double da = NormalizarGrados(a1 - a);
        if (da > 180.0) da -= 360.0;
        p.Longitud = a;
        p.Latitud = d;
        p.VelLongitud = da * 24.0;
        p.VelLatitud = (d1 - d) * 24.0;
    } else if (opciones.Sideral) {
        p.Longitud = NormalizarGrados(p.Longitud - Ayanamsa());
    }
    p.Ayanamsa = Ayanamsa();
    return true;
}

bool TEfemerides::PosicionConCodigo(TOpcionesCarta opciones, const std::string& codigo, TPosicion& p) {
    bool bien = PosicionPorCodigo(opciones, codigo, p);
    p.Codigo = codigo.substr(0, 7);
    return bien;
}

bool TEfemerides::CartesianasDePunto(const std::string& codigo, double escala, double& x, double& y, double& z) {
    TPosicion p;
    if (!PosicionConCodigo(OpcionesCarta, codigo, p)) {
        x = 1, y = 0, z = 0;
        return false;
    }
    const double l = GradosARadianes(p.Longitud), b = GradosARadianes(p.Latitud);
    x = std::cos(b) * std::cos(l) * p.Distancia / escala;
    y = std::cos(b) * std::sin(l) * p.Distancia / escala;
    z = std::sin(b) * p.Distancia / escala;
    return true;
}

double TEfemerides::AGeomagneticasCielo(double longitud, double latitud) {
    double a, d;
    EclipticasAEcuatoriales(a, d, longitud, latitud);
    TVector3 eje1, eje2, eje3;
    CalcularBaseDeDosDirecciones(eje1, eje2, eje3, NormalizarGrados(TiempoSidereoLocal() - 69.0), 78.5, 0.0, -90.0);
    EscalarVector(eje3, -1.0);
    // Frame: third axis toward the geomagnetic pole, first toward the pole's
    // meridian at the equator.
    double lon, lat;
    CoordenadasEnBase(eje1, eje3, eje2, a, d, lon, lat);
    return lon;
}

double TEfemerides::PosicionMundana(double longitud, double latitud) {
    OblicuidadVigente = Oblicuidad();
    double a, d;
    EclipticasAEcuatoriales(a, d, longitud, latitud);
    double sd = SemiarcoDiurno(d, Latitud);
    SistemaCasasVigente = SistemaCasas;
    return PosicionEnCasas(TiempoSidereoLocal(), sd, Latitud, a, d);
}

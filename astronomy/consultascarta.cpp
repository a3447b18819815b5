// Chart queries: sidereal times, cusps, points by code, cartesian,
// geomagnetic and mundane readings of a TEfemerides.
#include <cmath>
#include <cstring>

#include "astronomy/carta.h"
#include "astronomy/casas.h"
#include "astronomy/codigospunto.h"
#include "astronomy/esfera.h"
#include "foundations/sideral.h"
#include "foundations/vectores.h"

double TEfemerides::TiempoSidereo() const { return ::TiempoSidereo(Dia); }

double TEfemerides::TiempoSidereoLocal() const { return NormalizarGrados(::TiempoSidereo(Dia) * 15.0 + Longitud); }

// The point-code language lives in codigospunto.cpp; the members forward to it
// so that every caller reads points the same way.
double TEfemerides::CuspideEnModo(const TOpcionesCarta& opciones, int n) {
    return ::CuspideEnModo(*this, opciones, n);
}

double TEfemerides::Cuspide(int n) { return ::Cuspide(*this, n); }

bool TEfemerides::PosicionPorCodigo(const TOpcionesCarta& opciones, const std::string& codigo, TPosicion& p) {
    return ::PosicionPorCodigo(*this, opciones, codigo, p);
}

bool TEfemerides::PosicionConCodigo(TOpcionesCarta opciones, const std::string& codigo, TPosicion& p) {
    return ::PosicionConCodigo(*this, opciones, codigo, p);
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

// Reference chart and independent spherical formulas shared by the point-code
// and expression tests.
#pragma once

#include <cmath>
#include <string>

#include "astronomy/carta.h"
#include "astronomy/codigospunto.h"
#include "astronomy/cuerpos.h"
#include "foundations/opcionescarta.h"
#include "foundations/parametros.h"
#include "foundations/tablascompartidas.h"

namespace referencia {

// Degrees times Rad give radians, and radians divided by Rad give degrees. As a long double it
// carries the formulas below into long double arithmetic.
inline constexpr long double Rad = 3.14159265358979323846264338327950288L / 180.0L;

// Signed difference a - b brought into -180..180.
inline double Dif(double a, double b) { return std::remainder(a - b, 360.0); }
// fmod keeps the sign of its first argument, so a negative remainder needs one more turn: 725
// gives 5, and -30 stays -30 and then becomes 330.
inline double Norm(double x) {
    double r = std::fmod(x, 360.0);
    return r < 0 ? r + 360.0 : r;
}

// Ecliptic -> equatorial and back for obliquity eps (textbook rotation about x).
inline void AEcuatorial(double l, double b, double eps, double& a, double& d) {
    const long double L = l * Rad, B = b * Rad, E = eps * Rad;
    d = static_cast<double>(std::asin(std::sin(B) * std::cos(E) + std::cos(B) * std::sin(E) * std::sin(L)) / Rad);
    // Both atan2 arguments are divided by cos B, which is positive for latitudes inside -90..90,
    // so the quadrant survives. For l = 90, b = 0 the result is a = 90, d = eps.
    a = Norm(static_cast<double>(
        std::atan2(std::sin(L) * std::cos(E) - std::tan(B) * std::sin(E), std::cos(L)) / Rad));
}
// The same rotation with the sign of eps reversed, so it undoes AEcuatorial.
inline void AEcliptica(double a, double d, double eps, double& l, double& b) {
    const long double A = a * Rad, D = d * Rad, E = eps * Rad;
    b = static_cast<double>(std::asin(std::sin(D) * std::cos(E) - std::cos(D) * std::sin(E) * std::sin(A)) / Rad);
    l = Norm(static_cast<double>(
        std::atan2(std::sin(A) * std::cos(E) + std::tan(D) * std::sin(E), std::cos(A)) / Rad));
}

// The reference chart: 1992 April 12, 0h UT (day number 33340), Madrid
// (40 deg 24' N, 3 deg 41' W), Placidus houses, default options.
struct CartaReferencia {
    static constexpr double DiaReferencia = 33340.0;
    static constexpr double LatitudMadrid = 40.4;
    // Longitudes are positive to the east, so Madrid is about -3.683.
    static constexpr double LongitudMadrid = -(3.0 + 41.0 / 60.0);

    TCarta carta;
    // Member initialisers run before the constructor body, so these copies hold the caller's
    // options before the defaults overwrite them.
    TOpcionesCarta guardadas[3] = {OpcionesCarta, OpcionesHelio, OpcionesAlternas};

    CartaReferencia() {
        FijarOpcionesPorDefecto();
        SistemaCasas = SistemaCasasVigente = 0;
        ModoFicticio = false;
        DeltaCache = 0.0;
        InicioCiclo = 0.0;
        FinCiclo = 365.2422;
        // The star entries written below live in these shared tables, so they are set up first;
        // the destructor releases them.
        IniciarTablasCompartidas();
        SeleccionEstrellas.clear();
        LimiteLatitudEstrellas = 90.0;
        LimiteMagnitudEstrellas = 20.0;
        // Two catalogued stars: index 1 and index 300 ("*" 44 1).
        TEstrellaFija a;
        a.Longitud = 100.0f;
        a.Latitud = -5.5f;
        a.Magnitud = 1.0f;
        // The longitude of a star belongs to this offset: the table test expects the chart's
        // offset + 100 - 23.85 for star 1.
        a.AyanamsaEpoca = 23.85f;
        a.Constelacion = "ORI";
        TEstrellaFija b = a;
        b.Longitud = 250.25f;
        b.Latitud = 2.0f;
        b.Magnitud = 4.5f;
        b.Constelacion = "SCO";
        TablaEstrellas[1] = a;
        // The code gives the index low byte first: 44 + 1 * 256 = 300.
        TablaEstrellas[300] = b;
        // This is the highest usable index, not the number of entries filled here.
        NumeroEstrellas = 300;
        carta.FijarFecha(DiaReferencia);
        carta.FijarLugar(0.0, LatitudMadrid, LongitudMadrid);
    }
    // Star limits, house system and cycle keep their last values; the next CartaReferencia sets
    // them again.
    ~CartaReferencia() {
        LiberarTablasCompartidas();
        OpcionesCarta = guardadas[0];
        OpcionesHelio = guardadas[1];
        OpcionesAlternas = guardadas[2];
        ModoFicticio = false;
        DeltaCache = 0.0;
    }

    // Reads the cached body directly, without the code reader or an option record, so expected
    // values do not rest on the routine under test.
    TPosicion Cuerpo(char letra, bool helio = false) {
        TPosicion p;
        carta.PosicionDeCache(letra, helio, p);
        return p;
    }
};

}  // namespace referencia

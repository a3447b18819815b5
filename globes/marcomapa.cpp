/*
 * Turns a longitude and latitude into pixels of a flat map. FijarPoloMapa stores three axes in the
 * global EjesPoloMapa, and ProyectarPuntoMapa reads them for a frame whose Girado is set, so the
 * pole has to be fixed before such a frame is used. The horizon branch also depends on
 * ArmonicoActual and on the last colour inputs, and it can change the device pen as a side effect.
 */
#include "globes/marcomapa.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "astronomy/esfera.h"
#include "foundations/colores.h"
#include "foundations/dispositivo.h"
#include "foundations/opcionescarta.h"
#include "platform/texto1252.h"

TEjesPoloMapa EjesPoloMapa;

namespace {

constexpr double Rad = static_cast<double>(PiExtendido) / 180.0;

double Grados(double radianes) { return RadianesAGrados(radianes); }

// Rounds halves to even and refuses what a 32-bit pixel cannot hold.
std::int32_t Pixel(double valor) {
    const double r = std::nearbyint(valor);
    // The negated form makes NaN throw too, since comparisons with it are false; casting it below
    // would be undefined.
    if (!(r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max()))
        throw std::out_of_range("Posición del mapa fuera de rango"_cp);
    return static_cast<std::int32_t>(r);
}

}  // namespace

void FijarPoloMapa(double latitud, double longitud) {
    TEjesPoloMapa& e = EjesPoloMapa;
    const double c = std::cos(longitud * Rad), s = std::sin(longitud * Rad);
    if (std::fabs(latitud - 90.0) < 0.0001) {
        AsignarVector(e.EjeMapaZ, 0, 0, 1);
        AsignarVector(e.EjeMapaX, c, -s, 0);
        AsignarVector(e.EjeMapaY, s, c, 0);
    } else if (std::fabs(latitud + 90.0) < 0.0001) {
        AsignarVector(e.EjeMapaZ, 0, 0, -1);
        AsignarVector(e.EjeMapaX, c, s, 0);
        AsignarVector(e.EjeMapaY, -s, c, 0);
    } else {
        // Away from the poles, X is perpendicular to both north and the new pole, and Y completes
        // the frame. Close to a pole the product with north nearly vanishes and gives no usable
        // direction, hence the fixed axes above.
        EsfericasACartesianas(e.EjeMapaZ, longitud, latitud, 1.0);
        TVector3 norte;
        AsignarVector(norte, 0, 0, 1);
        ProductoVectorial(norte, e.EjeMapaZ, e.EjeMapaX);
        NormalizarVector(e.EjeMapaX);
        ProductoVectorial(e.EjeMapaZ, e.EjeMapaX, e.EjeMapaY);
    }
}

void ProyectarPuntoMapa(const TMarcoMapa& m, double longitud, double latitud, std::int32_t& x, std::int32_t& y,
                        bool& fuera) {
    double lon = longitud, lat = latitud;
    if (m.Horizonte) {
        double altura = 0.0;
        const double azimut =
            PolarDeUnPunto(lon, lat, m.AnguloSidereo + m.LongitudCentro - m.LongitudCarta, m.LatitudCentro, altura);
        const double a = (azimut + 90.0) * Rad;
        double r = 90.0 - altura, s = 1.0;
        fuera = altura < -89.0;
        if (ArmonicoActual >= 1.0) {
            r = 180.0 * std::cos(altura * Rad);
            fuera = altura < 0.01;
            s = 0.5;
            // Lines fade towards the horizon.
            if (m.Dispositivo && m.Dispositivo->Lienzo)
                m.Dispositivo->Lienzo->Pen.Color = ColorHsbSinGuardar(
                    UltimoTono, UltimaSaturacion, (0.4 + 0.6 * std::sin(altura * Rad)) * UltimoBrillo);
        }
        // The disc is centred on longitude 180, latitude 0, the middle of the box; at altitude 90
        // the radius is 0.
        lon = 180.0 - std::cos(a) * s * ArmonicoActual * r;
        lat = std::sin(a) * s * ArmonicoActual * r;
    } else {
        if (m.Ecliptica && !m.Girado) {
            double l = 0.0, b = 0.0;
            EcuatorialesAEclipticas(l, b, lon, lat);
            lon = l;
            lat = b;
        }
        if (m.Girado) {
            const TEjesPoloMapa& e = EjesPoloMapa;
            TVector3 v;
            EsfericasACartesianas(v, lon, lat, 1.0);
            lon = Grados(ArcoTangenteCompleta(ProductoEscalar(e.EjeMapaY, v), ProductoEscalar(e.EjeMapaX, v)));
            if (lon >= 360.0) lon -= 360.0;
            const double z = ProductoEscalar(e.EjeMapaZ, v);
            // The arctangent stands in for asin(z), and fabs keeps the root real when rounding
            // takes z just past 1. An angle such as 330 is brought back to latitude -30.
            lat = Grados(ArcoTangenteCompleta(z, std::sqrt(std::fabs(1.0 - z * z))));
            if (lat > 180.0) lat -= 360.0;
        }
        fuera = std::fabs(lat) > 89.999999;
        if (m.Invertido) lon = 360.0 - lon;
    }
    // Columns fall as longitude grows: with a width of 360 and origin 0, longitude 90 gives column
    // 270.
    x = Pixel(std::nearbyint((360.0 - lon) * m.AnchoMapa / 360.0) + m.OrigenX);
    y = Pixel(std::nearbyint((90.0 - lat) * m.AltoMapa / 180.0) + m.OrigenY);
    if (x < m.XMin || x > m.XMax || y < m.YMin || y > m.YMax) fuera = true;
}

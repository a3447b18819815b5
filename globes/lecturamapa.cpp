/*
 * Turns a mouse position into two label texts and keeps the last map position, so that a click can
 * make it a record's second place. Drawing code leaves its geometry in the one LecturaMapa.
 * CoordenadasRaton reads it, by formula for a flat map or through PuntoGloboALatLon for a globe,
 * and stores latitude and longitude there. LugarDesdeMapa writes whatever was stored last, so a
 * map reading has to come first.
 */
#include "globes/lecturamapa.h"

#include <algorithm>
#include <cmath>

#include "astronomy/esfera.h"
#include "chartdrawing/pintorcarta.h"
#include "foundations/registronatal.h"
#include "foundations/textofecha.h"
#include "platform/texto1252.h"

TLecturaMapa LecturaMapa;

void IniciarLecturaMapa() { LecturaMapa = TLecturaMapa{}; }

void RegistrarMapaPlano(double x0, double arriba, double ancho, double alto, double longitudIzquierda) {
    TLecturaMapa& l = LecturaMapa;
    l.MapaX0 = x0;
    l.MapaYSur = arriba + alto;
    l.MapaLatSur = -90.0;
    l.MapaLonBase = longitudIzquierda;
    // The 1e-14 keeps a box without size from dividing by zero. A box of 720 x 360 pixels at row
    // 20 gives 0.5 degrees per pixel and MapaYSur 380, so row 200 reads as latitude 0.
    l.MapaGradosY = 180.0 / (std::abs(alto) + 1e-14);
    l.MapaGradosX = 360.0 / (std::abs(ancho) + 1e-14);
}

namespace {

double Punto(double x, double y, double z, const TVector3& v) { return x * v.x + y * v.y + z * v.z; }

}  // namespace

bool PuntoGloboALatLon(double x, double y, double cx, double cy, double escala, double& latitud, double& longitud) {
    latitud = longitud = 0.0;
    // Before the surface is laid out its size is 0: nothing is under the mouse.
    if (escala == 0.0 || !std::isfinite(escala)) return true;
    const TLecturaMapa& l = LecturaMapa;
    const double ox = (x - cx) / escala, oy = -(y - cy) / escala, oz = 0.0;
    // Line of sight d = (0, 0, -1).
    const double a = 1.0, b = -oz, c = ox * ox + oy * oy + oz * oz - l.RadioGlobo * l.RadioGlobo;
    const double d = b * b - a * c;
    if (d < 0.0) return true;
    // The smaller root is the hit nearer the viewer. With RadioGlobo 0.5, ox 0.3 and oy 0, d is
    // 0.16 and t is -0.4, so q is (0.3, 0, 0.4), on the front half.
    const double t = std::min((std::sqrt(d) - b) / a, (-b - std::sqrt(d)) / a);
    const double qx = ox, qy = oy, qz = oz - t;
    double rh = 0.0, r = 0.0;
    CartesianasAEsfericasConRadio(latitud, longitud, rh, Punto(qx, qy, qz, l.EjeGloboX),
                                  Punto(qx, qy, qz, l.EjeGloboY), Punto(qx, qy, qz, l.EjeGloboZ), r);
    if (longitud > 180.0) longitud -= 360.0;
    return false;
}

void CoordenadasRaton(const std::string& modo, int x, int y, int anchoImagen, std::string& izquierda,
                      std::string& derecha) {
    if (modo.empty()) return;
    TLecturaMapa& l = LecturaMapa;
    switch (modo[0]) {
    case 'b':
        izquierda = " X " + std::to_string(x);
        derecha = " Y " + std::to_string(y);
        return;
    case 'c': {
        const TLecturaRaton& rueda = LecturaRaton;
        const double theta = NormalizarGrados(
            RadianesAGrados(ArcoTangenteCompleta(-(y - rueda.CentroY), x - rueda.CentroX)) + 180.0 + rueda.Rotacion);
        std::string texto;
        LongitudATexto(texto, theta);
        izquierda = (" " + texto).substr(0, 81);
        derecha.clear();
        return;
    }
    case 'g': {
        if (modo == "gz") {
            izquierda = " Use Ascensión"_cp;
            derecha = " Recta";
            return;
        }
        if (modo == "gg") {
            PuntoGloboALatLon(x, y, l.CentroGloboX, l.CentroGloboY, anchoImagen, l.UltimaLatitud, l.UltimaLongitud);
        } else {
            // Positions above or below the map stop at the poles, while longitude wraps round.
            l.UltimaLatitud = std::clamp(l.MapaLatSur - (y - l.MapaYSur) * l.MapaGradosY, -90.0, 90.0);
            double lon = NormalizarGrados(l.MapaGradosX * (x - l.MapaX0) + l.MapaLonBase);
            if (lon > 180.0) lon -= 360.0;
            l.UltimaLongitud = lon;
        }
        izquierda = " " + AnguloATextoHemisferio("NS", l.UltimaLatitud);
        derecha = " " + AnguloATextoHemisferio("EW", l.UltimaLongitud);
        return;
    }
    default:
        return;
    }
}

void LugarDesdeMapa(TRegistroNatal& r) {
    TLugarNatal& segundo = r.Lugar(2);
    // Only a record without a second place gets the default time and the record's own date; an
    // existing one keeps its own and changes just its name and coordinates.
    if (r.Copias < 2) {
        r.Copias = 2;
        segundo.Numero = 0;
        segundo.Hora = "0:00";
        segundo.Fecha = CortarTexto(r.Fecha, 24);
    }
    r.LugarActivo = 2;
    segundo.Lugar = "mapa";
    segundo.Latitud = CortarTexto(AnguloATextoHemisferio("NS", LecturaMapa.UltimaLatitud), 12);
    segundo.Longitud = CortarTexto(AnguloATextoHemisferio("EW", LecturaMapa.UltimaLongitud), 12);
}

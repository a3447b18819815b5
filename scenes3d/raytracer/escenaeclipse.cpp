/*
 * Turns rows of eclipse geometry into ray-tracer scene text. EscribirEscenaEclipse loads the table
 * and saves the result; EscenaEclipseDeTexto walks the rows and has the sphere and cylinder
 * writers append to one growing string. The extremes of the last sphere of each row are gathered
 * on the way and give the closing shift that centres the scene. That "m" line must follow the
 * objects, because the scene reader moves only what it has already read.
 */
#include "scenes3d/raytracer/escenaeclipse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "foundations/estadoinicial.h"
#include "platform/archivos.h"

namespace {

// Scene units per kilometre: the Earth's radius of 6378.14 becomes about 22.32.
constexpr double Escala = 0.0035;
constexpr double RadioTierra = 6378.14;
constexpr double RadioCuerpo = 1736.64633734;

std::string Num(int ancho, int decimales, double x) {
    char b[64];
    std::snprintf(b, sizeof b, "%*.*f", ancho, decimales, x);
    // A number that fills its column keeps a blank before it, or it runs into the one before.
    const std::string r = b;
    return !r.empty() && r[0] == ' ' ? r : " " + r;
}

TVector3 V3(double x, double y, double z) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

double Modulo(const TVector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Turns v by rot degrees about the z axis, through spherical coordinates, keeping its latitude and
// length.
TVector3 Girar(const TVector3& v, double rot) {
    double lat = 0, lon = 0, rh = 0, r = 0;
    CartesianasAEsfericasConRadio(lat, lon, rh, v.x, v.y, v.z, r);
    TVector3 w;
    EsfericasACartesianas(w, lon - rot, lat, r);
    return w;
}

}  // namespace

TOpcionesEclipse OpcionesEclipse(const std::string& guante) {
    TOpcionesEclipse o;
    o.Tierra = guante.find("earth") != std::string::npos;
    o.Fija = guante.find("fixed") != std::string::npos;
    o.Caramelo = guante.find("caram") != std::string::npos;
    return o;
}

void EscribirBolaFantasma(TVector3 p, TVector3 q, TVector3& x, const std::string& clave, double saturacion,
                          double tono, double radioKm, double k, double rot, const TOpcionesEclipse& o,
                          std::string& salida) {
    if (o.Fija) {
        p = Girar(p, rot);
        q = Girar(q, rot);
    }
    const double c = Modulo(q) / k;
    x = p;
    // A zero Q, as for the Earth at the origin, has no length to aim at; the sphere then stays at
    // P.
    if (c > 1e-5) {
        double d = k;
        for (int n = 0; n < 11; ++n) {
            // x lies 1/d of the way from p to q. Too long an x gives g above 1, which raises d and
            // brings x nearer to p. With p equal to q and k = 1 the first step already matches and
            // the loop ends after one note. After 11 steps the last point is used as it is.
            x = V3((d - 1) / d * p.x + q.x / d, (d - 1) / d * p.y + q.y / d, (d - 1) / d * p.z + q.z / d);
            const double g = Modulo(x) / c;
            d *= g;
            salida += "n " + Num(12, 5, d) + Num(12, 9, g) + "\r\n";
            if (std::fabs(Modulo(x) - c) < 1e-5 * c) break;
        }
    }
    // Scaled only now, since the iteration compares lengths in unscaled units.
    x = V3(Escala * x.x, Escala * x.y, Escala * x.z);
    salida += "b fantome " + Num(12, 2, Modulo(x)) + "\r\n";
    salida += Num(10, 3, x.x) + Num(10, 3, x.y) + Num(10, 3, x.z) + Num(7, 2, Escala * radioKm) + Num(5, 0, tono) +
              Num(5, 2, saturacion) + " 1.00" + clave + "\r\n";
}

void EscribirCilindroFantasma(TVector3& p, TVector3& q, double divisor, std::string& salida) {
    p = V3(Escala * p.x, Escala * p.y, Escala * p.z);
    q = V3(Escala * q.x, Escala * q.y, Escala * q.z);
    // The length of v is also written as the cylinder's upper limit. The tracer reduces the axis
    // to length 1, so the body runs from p exactly to p + v.
    const TVector3 v = V3((q.x - p.x) / divisor, (q.y - p.y) / divisor, (q.z - p.z) / divisor);
    salida += "C fantome\r\n";
    salida += Num(10, 3, p.x) + Num(10, 3, p.y) + Num(10, 3, p.z) + " 0.5 0 0 1\r\n";
    salida += Num(10, 3, v.x) + Num(10, 3, v.y) + Num(10, 3, v.z) + " 0 " + Num(10, 3, Modulo(v)) + " 0 \r\n";
}

std::string EscenaEclipseDeTexto(const std::string& tabla, const TOpcionesEclipse& o) {
    std::string s;
    TVector3 x;
    EscribirBolaFantasma({0, 0, 0}, {0, 0, 0}, x, o.Tierra ? " h=0 a=0.33 d=0.67 earth z0=0 b0=0" : " t=0.75", 0.5,
                         240, RadioTierra, 1, 0, o, s);
    // Starting from 0 keeps the Earth at the origin inside the extremes.
    double mayor[3] = {0, 0, 0}, menor[3] = {0, 0, 0};
    std::istringstream entrada(tabla);
    std::string linea;
    for (int fila = 0; std::getline(entrada, linea); ++fila) {
        // Every line counts, including those skipped below, so the rows used are 0, 6, 12 and so
        // on.
        if (fila % 6 != 0) continue;
        std::istringstream campos(linea);
        double v[17];
        int leidos = 0;
        while (leidos < 17 && campos >> v[leidos]) ++leidos;
        // A short or unreadable row stands for no eclipse: it is skipped.
        if (leidos < 17) continue;
        const TVector3 a = V3(v[7], v[8], v[9]), b = V3(v[10], v[11], v[12]), c = V3(v[13], v[14], v[15]);
        const double rot = v[16];
        // Distances far beyond the solar system are no eclipse geometry; their
        // squares would overflow the lengths.
        bool sano = true;
        for (int k = 7; k < 17; ++k) sano = sano && std::isfinite(v[k]) && std::fabs(v[k]) < 1e12;
        if (!sano) continue;
        if (o.Caramelo) EscribirBolaFantasma(c, c, x, " t=0.9", 0.75, 0, RadioCuerpo, 1, rot, o, s);
        EscribirBolaFantasma(c, a, x, "", 0, 180, RadioCuerpo, 10, rot, o, s);
        EscribirBolaFantasma(c, b, x, "", 0.75, 60, 2 * RadioCuerpo, 1917, rot, o, s);
        // x holds the position from the call just above; another sphere written in between would
        // change what is centred.
        const double xyz[3] = {x.x, x.y, x.z};
        for (int k = 0; k < 3; ++k) mayor[k] = std::max(mayor[k], xyz[k]), menor[k] = std::min(menor[k], xyz[k]);
        // Copies, because the cylinder writer scales its arguments in place.
        TVector3 p = c, q = b;
        EscribirCilindroFantasma(p, q, 1.05 * 1917, s);
    }
    s += "m\r\n ";
    // Minus the midpoint of the extremes: 0 and 30 give a shift of -15.0.
    for (int k = 0; k < 3; ++k) s += Num(7, 1, -(mayor[k] + menor[k]) / 2 + 0.0);  // no "-0.0"
    s += "\r\nfin\r\n";
    return s;
}

bool EscribirEscenaEclipse(const std::string& guante) {
    const auto ruta = CarpetaTrabajo() / "eclipse.srt";
    std::string tabla;
    if (!std::filesystem::exists(ruta) || !LeerArchivo(ruta, tabla)) return false;
    if (!EscribirArchivoSeguro(CarpetaTrabajo() / "eclipse.ryt", EscenaEclipseDeTexto(tabla, OpcionesEclipse(guante))))
        throw std::runtime_error("eclipsis: no se pudo escribir \"eclipse.ryt\"");
    return true;
}

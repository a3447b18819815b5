/*
 * Turns a tapered tube into patch text. The rings are interpolated between the branch's two ends,
 * each side drawn becomes two triangles, and every triangle is written as a name line, two colour
 * lines and three vertex lines. The text is built whole in memory under its count line, and only
 * then appended to a file or put in its place.
 */
#include "scenes3d/patches/tubos.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "foundations/colores.h"
#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"

namespace {

// A byte has at most three digits, so width 4 keeps a blank before each number; the caller adds
// the line end, unlike LineaVertice.
std::string LineaColor(const std::array<std::uint8_t, 4>& c) {
    char b[32];
    std::snprintf(b, sizeof b, "%4d%4d%4d%4d", c[0], c[1], c[2], c[3]);
    return b;
}

std::string LineaVertice(const TVector3& v) {
    return FormatearReal("12.4", v.x) + " " + FormatearReal("12.4", v.y) + " " + FormatearReal("12.4", v.z) + "\r\n";
}

TVector3 Punto(const TVector3& c, double r, const TVector3& u) {
    return {float(c.x + r * u.x), float(c.y + r * u.y), float(c.z + r * u.z)};
}

}  // namespace

std::string TextoTuboPtc(const TRama& rama, int pasoLados, int pasoAnillos, int lados, int anillos,
                         double desfaseGrados, bool arbol) {
    const int c = std::max(lados, 3), d = std::max(anillos, 1);
    const int sl = std::max(pasoLados, 1), sa = std::max(pasoAnillos, 1);
    const int cuenta = arbol ? d * 2 * c + 1 : (d / sa) * 2 * (c / sl);
    std::string s = std::to_string(cuenta) + "\r\n";

    const bool plano = rama.Marcas.find("ND") != std::string::npos;
    const bool porAngulo = rama.Marcas.find("Ir") != std::string::npos;
    std::array<std::uint8_t, 4> c1{}, c2{};
    auto colores = [&](double tono) {
        HsbACuaternaRgb(c1, tono, rama.Saturacion, rama.Brillo);
        HsbACuaternaRgb(c2, tono, rama.Saturacion, 0.75 * rama.Brillo);
        // DibujarParche leaves a face unshaded when its colour's fourth value is above 0.
        c1[3] = c2[3] = plano ? 1 : 0;
    };
    colores(rama.Tono);
    const double fi = desfaseGrados * M_PI / 180;
    auto triangulo = [&](const std::string& nombre, const TVector3& a, const TVector3& b, const TVector3& e) {
        s += nombre + "\r\n" + LineaColor(c1) + "\r\n" + LineaColor(c2) + "\r\n" + LineaVertice(a) +
             LineaVertice(b) + LineaVertice(e);
    };
    // A stride skips rings rather than widening them: each band still spans g-1 to g, so a stride
    // of 2 leaves every other band open.
    for (int g = 1; g <= d; g += sa) {
        const double t0 = double(g - 1) / d, t1 = double(g) / d;
        // With 4 rings and radii 2 to 1, g = 2 gives t0 = 0.25 and t1 = 0.5, so r0 = 1.75 and r1 =
        // 1.5.
        const double r0 = t0 * rama.RadioFin + (1 - t0) * rama.RadioInicio;
        const double r1 = t1 * rama.RadioFin + (1 - t1) * rama.RadioInicio;
        const TVector3 k0 = Punto(rama.Origen, rama.Inicio + t0 * (rama.Fin - rama.Inicio), rama.Eje);
        const TVector3 k1 = Punto(rama.Origen, rama.Inicio + t1 * (rama.Fin - rama.Inicio), rama.Eje);
        for (int j = 1; j <= c; j += sl) {
            // The hue follows the side's starting angle: with 4 sides, j = 3 gives 180.
            if (porAngulo) colores(double(j - 1) / c * 360);
            const double a0 = 2 * M_PI * (j - 1) / c - fi, a1 = 2 * M_PI * j / c - fi;
            TVector3 u0, u1;
            CombinarVectores(rama.Traves1, rama.Traves2, u0, std::cos(a0), std::sin(a0));
            CombinarVectores(rama.Traves1, rama.Traves2, u1, std::cos(a1), std::sin(a1));
            const TVector3 p00 = Punto(k0, r0, u0), p01 = Punto(k0, r0, u1);
            const TVector3 p10 = Punto(k1, r1, u0), p11 = Punto(k1, r1, u1);
            // Both halves of the side wind the same way, so their normals agree and the viewer
            // picks the same one of the two colours for them.
            triangulo("", p00, p01, p10);
            triangulo("", p01, p11, p10);
        }
    }
    if (arbol) {
        // The label rides on a tiny triangle beyond the tube's end.
        const TVector3 m = Punto(rama.Origen, 4.0 / 3.0 * rama.Fin, rama.Eje);
        // The corners differ by 0.001, which the four decimals of LineaVertice still keep apart.
        triangulo(rama.Etiqueta, m, Punto(m, 0.001, rama.Traves1), Punto(m, 0.001, rama.Traves2));
    }
    return s;
}

void EscribirTuboPtc(const std::string& modo, const std::string& archivo, const TRama& rama, int pasoLados,
                     int pasoAnillos, int lados, int anillos, double desfaseGrados, bool arbol) {
    const std::string nombre = NombreSeguro(archivo);
    if (nombre.empty()) throw std::runtime_error("Falta el nombre del archivo de parches");
    const std::string texto = TextoTuboPtc(rama, pasoLados, pasoAnillos, lados, anillos, desfaseGrados, arbol);
    const auto ruta = CarpetaTrabajo() / nombre;
    const bool bien = modo == "a" ? AnadirAArchivo(ruta, texto) : EscribirArchivoSeguro(ruta, texto);
    if (!bien) throw std::runtime_error("No se puede escribir " + nombre + " en la carpeta de trabajo");
}

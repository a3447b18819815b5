/*
 * Sums spherical-harmonic terms over chart points and formats them as fixed-width rows, one per
 * degree and order. Both entry points reduce the table to letters and positions with PuntosLetra,
 * and Sumar applies the current point set, DominiosArmonicos. DibujarSumasDeTerminos handles one
 * chart and writes at once. CoeficientesEsfericosCarta adds chart after chart into a block owned
 * by the caller, which must be reset on the first chart and written on the last.
 */
#include "globes/sumasterminos.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <vector>

#include "foundations/estadoinicial.h"
#include "foundations/vectores.h"
#include "harmonics/legendre.h"
#include "harmonics/potencia.h"
#include "platform/archivos.h"
#include "signal/fourierfases.h"

std::string RotuloSumas;

void LimpiarRotuloSumas() { RotuloSumas.clear(); }

namespace {

std::vector<TPuntoLetra> PuntosLetra(const TTablaPuntos& tabla, int cuenta) {
    std::vector<TPuntoLetra> r;
    // The count is held to the table's size, so a negative or oversized `cuenta` reads nothing out
    // of range.
    const int n = std::clamp(cuenta, 0, static_cast<int>(tabla.size()));
    r.reserve(n);
    for (int k = 0; k < n; ++k) {
        const TPuntoTabla& p = tabla[k];
        r.push_back({p.Codigo.empty() ? ' ' : p.Codigo[0], p.Longitud, p.Latitud});
    }
    return r;
}

// The shared sum scales the speed differences by 1000 and leaves plain sums as they are.
TSumaTermino Sumar(const std::vector<TPuntoLetra>& puntos, int n, int m, double desplazamiento, bool velocidad) {
    return SumarTerminoPuntos(DominiosArmonicos, std::span<const TPuntoLetra>(puntos), n, m, desplazamiento,
                              velocidad);
}

void Escribir(const std::string& nombre, const std::string& texto) {
    if (!EscribirArchivoSeguro(CarpetaTrabajo() / nombre, texto))
        throw std::runtime_error("No se pudo escribir " + nombre);
}

}  // namespace

std::string ArchivoSumasTerminos() {
    // Reduced before it is cut, so a folder in front does not eat the name.
    const std::string nombre = NombreSeguro(ArchivoSalidaAjusta).substr(0, 12);
    return nombre.empty() ? "sumas.ory" : nombre;
}

std::string DibujarSumasDeTerminos(bool unPunto, bool velocidad, int grado, int cuenta, const TTablaPuntos& tabla,
                                   double latitud, double sidereoLocal) {
    RotuloSumas = DominiosArmonicos.substr(0, 24);
    TTablaPuntos copia = tabla;
    std::string archivo = ArchivoSumasTerminos();
    if (unPunto) {
        cuenta = 1;
        if (copia.empty()) copia.push_back({});
        // The copy keeps the caller's table untouched. Entry 0 gets a new position but keeps its
        // letter, which Sumar still matches against the point set.
        copia[0].Longitud = sidereoLocal;
        copia[0].Latitud = latitud;
        archivo = "esaqui.ory";
    }
    grado = std::clamp(grado, 0, GradoMaximoSumas);
    const std::vector<TPuntoLetra> puntos = PuntosLetra(copia, cuenta);
    std::string texto;
    char linea[96];
    // Degree 2 gives six rows: 0 0, 1 0, 1 1, 2 0, 2 1 and 2 2.
    for (int n = 0; n <= grado; ++n)
        for (int m = 0; m <= n; ++m) {
            const TSumaTermino s = Sumar(puntos, n, m, 0.0, velocidad);
            std::snprintf(linea, sizeof linea, "%3d%3d%8.3f%7.2f%12.6f%12.6f\r\n", n, m, s.Magnitud, s.Fase, s.C,
                          s.S);
            texto += linea;
        }
    Escribir(archivo, texto);
    return texto;
}

std::string CoeficientesEsfericosCarta(bool reiniciar, bool escribir, int grado, int cuenta,
                                       const TTablaPuntos& tabla, TBloqueCoeficientes& bloque, double latitud,
                                       double sidereoLocal) {
    (void)latitud;
    grado = std::clamp(grado, 0, GradoMaximoSumas);
    if (reiniciar) {
        bloque.Grado = grado;
        // Only terms up to this degree are cleared, so the degree has to stay the same for the
        // whole selection.
        for (int i = 0; i <= IndiceDeTermino(grado, grado); ++i) bloque.C[i] = bloque.S[i] = 0;
    }
    const std::vector<TPuntoLetra> puntos = PuntosLetra(tabla, cuenta);
    std::string texto;
    char linea[112];
    for (int n = 0; n <= grado; ++n)
        for (int m = 0; m <= n; ++m) {
            const TSumaTermino s = Sumar(puntos, n, m, 180.0 - sidereoLocal, false);
            const int i = IndiceDeTermino(n, m);
            bloque.C[i] += s.C;
            bloque.S[i] += s.S;
            if (!escribir) continue;
            const double c = double(bloque.C[i]), sn = double(bloque.S[i]);
            // Amplitude and phase come from the accumulated totals, not from this chart's sums:
            // totals C = 3 and S = 4 give 5 and 53.13 degrees.
            const double fase = RadianesAGrados(ArcoTangenteCompleta(sn, c));
            std::snprintf(linea, sizeof linea, "%3d%3d%12.4f%7.2f%14.6f%14.6f\r\n", n, m, std::hypot(c, sn), fase, c,
                          sn);
            texto += linea;
        }
    // The block already holds this chart when the write throws, so repeating the call would count
    // the chart twice.
    if (escribir) Escribir(ArchivoSumasTerminos(), texto);
    return texto;
}

/*
 * Looks up an observatory's position in a list, fits a straight line to points, derives two
 * circular components from a day's harmonics and creates or frees the yearly table. The lookup
 * passes from file to text search, and a failure comes back as false until BuscarObservatorio puts
 * the default position in its place. The fit and the harmonics work only on what the caller hands
 * in.
 */
#include "geomagnetic/observatorios.h"

#include <cmath>

#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "platform/archivos.h"

bool PosicionObservatorioEnTexto(std::string_view lista, const std::string& codigo, double& latitud,
                                 double& longitud) {
    const std::string clave = " " + codigo;
    for (const std::string& completa : DividirLineas(lista)) {
        std::string_view linea = completa;
        if (linea.size() > 120) linea = linea.substr(0, 120);
        std::size_t p = linea.find(clave);
        if (p == std::string_view::npos) continue;
        // The text is cut just after the blank, so the code opens field 1 whatever stands before
        // it on the line.
        std::string_view resto = linea.substr(p + 1);
        latitud = TextoAReal(ExtraerCampo(" ", resto, "0", 3), 0.0);
        longitud = TextoAReal(ExtraerCampo(" ", resto, "0", 4), 0.0);
        return true;
    }
    return false;
}

bool LeerPosicionObservatorio(const std::string& codigo, double& latitud, double& longitud) {
    const fs::path carpeta = CarpetaTrabajo();
    if (!ExisteArchivo(carpeta, ArchivoObservatorios)) return false;
    std::string contenido;
    if (!LeerArchivo(BuscarArchivo(carpeta, ArchivoObservatorios), contenido)) return false;
    return PosicionObservatorioEnTexto(contenido, codigo, latitud, longitud);
}

void BuscarObservatorio(const std::string& codigo, double& latitud, double& longitud) {
    if (!LeerPosicionObservatorio(codigo, latitud, longitud)) {
        latitud = LatitudObservatorioDefecto;
        longitud = LongitudObservatorioDefecto;
    }
}

void AjustarRecta(const double* x, const double* y, int n, double& pendiente, double& intercepto, double& r) {
    pendiente = 0;
    intercepto = 0;
    r = 0;
    if (n <= 0) return;
    if (n > MaxPuntosRecta) n = MaxPuntosRecta;
    if (x[0] != 0) pendiente = y[0] / x[0];
    if (n >= 2 && x[1] - x[0] != 0) {
        pendiente = (y[1] - y[0]) / (x[1] - x[0]);
        intercepto = y[0] - x[0] * pendiente;
    }
    if (n < 3) return;
    double sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0;
    for (int i = 0; i < n; ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        sxy += x[i] * y[i];
        syy += y[i] * y[i];
    }
    const double d = n * sxx - sx * sx;
    if (!(d > 0)) return;
    const double g = n * sxy - sx * sy;
    // For (0,1), (1,3), (2,5): d = 6 and g = 12 give slope 2 and intercept 1; e = 24 gives r = 12
    // / 12 = 1. When all y are equal, e is 0 and r stays 0.
    pendiente = g / d;
    intercepto = (sy - sx * pendiente) / n;
    const double e = n * syy - sy * sy;
    if (e > 0) r = g / std::sqrt(d * e);
}

void CalcularComponentesCirculares(TDiaArmonico& d) {
    const int X = 0, Y = 1;
    for (int c : {ComponenteU, ComponenteV}) {
        d.Coseno[c][0] = d.MediaX;
        d.Seno[c][0] = d.MediaY;
    }
    for (int k = 1; k <= 6; ++k) {
        const float cx = d.Coseno[X][k], sx = d.Seno[X][k], cy = d.Coseno[Y][k], sy = d.Seno[Y][k];
        // X and Y must be filled before this. X = cos with Y = sin gives 2 in U and 0 in V;
        // turning the other way, with Y = -sin, swaps them.
        d.Coseno[ComponenteU][k] = cx + sy;
        d.Seno[ComponenteU][k] = cy - sx;
        d.Coseno[ComponenteV][k] = cx - sy;
        d.Seno[ComponenteV][k] = cy + sx;
    }
}

std::unique_ptr<TSerieAnual> CrearSerieAnual() { return std::make_unique<TSerieAnual>(); }

void LiberarSerieAnual(std::unique_ptr<TSerieAnual>& tabla) { tabla.reset(); }

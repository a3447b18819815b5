#include "astronomy/informevsop.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "astronomy/expresionespunto.h"
#include "astronomy/motor.h"
#include "astronomy/planetas.h"
#include "astronomy/vsop87.h"
#include "foundations/calendario.h"
#include "foundations/estadoinicial.h"
#include "foundations/textofecha.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "foundations/vistas.h"
#include "platform/archivos.h"
#include "platform/servicios.h"
#include "platform/texto1252.h"

namespace {

constexpr double SegundosPorRadian = 206264.80624709636;
// The low-precision theory's geocentric distance and light time of the Sun
// seen from the Earth, as the series positions set them.
constexpr double DistanciaTierraBaja = 1.0;
constexpr double TiempoLuzTierraBaja = 0.005694444444444445;

// Difference of two longitudes in degrees, brought into -180..180 so that a
// pair on either side of 0 Aries does not count as a whole turn apart.
double DiferenciaGrados(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return d;
}

// The same for longitudes in radians, result in arc seconds.
double DiferenciaRadianesEnSegundos(double a, double b) {
    return DiferenciaGrados(RadianesAGrados(a), RadianesAGrados(b)) * 3600.0;
}

// Puts back what the report changes, on every way out.
class Restaurar {
public:
    Restaurar(TOpcionesCarta& opciones, TEfemerides& carta)
        : opciones_(opciones), guardadas_(opciones), carta_(carta), dia_(carta.Dia) {}
    ~Restaurar() {
        CopiarVsopAux = false;
        if (progreso) OcultarProgreso();
        opciones_ = guardadas_;
        carta_.FijarFecha(dia_);
    }
    bool progreso = false;

private:
    TOpcionesCarta& opciones_;
    TOpcionesCarta guardadas_;
    TEfemerides& carta_;
    double dia_;
};

void Avisar(const std::string& texto) { Plataforma().Mensaje(texto, TipoMensaje::Aviso); }

}  // namespace

std::filesystem::path ArchivoSerieCompleta(const std::string& nombre) {
    return BuscarArchivo(CarpetaFija(CarpetaSeriesCompletas), NombreSeguro(nombre + "d.dat"));
}

void CompararVsopTruncado(const std::string& nombre, int indice, TOpcionesCarta& opciones, double umbral,
                          double paso, double pasos, TEfemerides& carta) {
    if (indice < 1 || indice > NumCuerposVsop) return;
    const char letra = LetrasCuerposVsop[indice - 1];
    const std::string codigo(1, letra);

    if (std::fabs(pasos) <= 0.51) pasos = 31.0;
    if (std::fabs(paso) < 0.001) paso = 1.0;
    const bool informe = pasos > 0.0;

    const std::string nombreListado = NombreSeguro(nombre + ".zil");
    const fs::path serie = ArchivoSerieCompleta(nombre);
    if (informe) {
        std::error_code ec;
        if (nombreListado.empty() || !fs::is_regular_file(serie, ec)) {
            Avisar("No se encuentra la serie completa "_cp + RutaA1252(serie) + "; no se informa de " + nombre +
                   ".");
            return;
        }
    }
    const std::string archivo = RutaA1252(serie);

    Restaurar restaurar(opciones, carta);
    CopiarVsopAux = true;
    opciones.Helio = 1;

    const std::int32_t ano = AnoMasCercano(carta.Dia);
    const double inicio = FechaANumeroDia(ano, 1, 1, 0, 0, 0);
    const long long n = Round(std::fabs(pasos));

    std::unique_ptr<EscritorTexto> listado;
    if (informe) {
        listado = std::make_unique<EscritorTexto>(BuscarArchivo(CarpetaTrabajo(), nombreListado));
        MostrarProgreso("Calculando Efemerides " + nombre + "...");
        restaurar.progreso = true;
        AvanzarProgreso(0);
    }

    double sumaError = 0.0, minError = 9.9e30, maxError = -9.9e30;
    double maxL = 0.0, maxB = 0.0, maxR = 0.0;
    try {
        for (long long k = 0; k <= n; ++k) {
            if (informe) AvanzarProgreso(static_cast<int>(Round(100.0L * k / n)));
            const double fecha = paso >= 0.0 ? inicio + k * paso
                                             : inicio + k * std::fabs(paso) * FactoresPasoVsop[indice - 1];
            const double jd = JulianoDiaCero + fecha;

            carta.FijarFecha(fecha);
            double latitud = 0.0, distancia = 0.0;
            const double longitud = Posicion(carta, codigo, latitud, distancia);
            if (indice == 3) {
                DistanciaGeocentrica = DistanciaTierraBaja;
                TiempoLuzPlaneta = TiempoLuzTierraBaja;
            }
            if (!informe) continue;

            std::array<double, 7> completa{}, truncada{};
            int error = VsopSinDatos, errorTruncada = VsopSinDatos;
            EvaluarVsopArchivo(archivo, completa, error, 0.0, jd);
            EvaluarVsopArchivo(archivo, truncada, errorTruncada, umbral / SegundosPorRadian, jd);
            CopiarVsopAux = false;

            const double lCompleta = RadianesAGrados(completa[1]);
            const double bCompleta = RadianesAGrados(completa[2]);
            const double e = std::fabs(DiferenciaGrados(lCompleta, longitud));
            sumaError += e;
            minError = std::min(minError, e);
            maxError = std::max(maxError, e);

            // A: the program's series at the threshold.
            double lonV = 0.0, latV = 0.0, distV = 0.0;
            std::array<double, 7> rV{};
            PosicionVsop(letra, lonV, latV, rV, distV, umbral, fecha);
            listado->EscribirLinea(CampoReal(DiferenciaGrados(lCompleta, lonV) * 3600.0, 10, 6) +
                                   CampoReal((bCompleta - latV) * 3600.0, 10, 6) +
                                   CampoReal(completa[3] * UnidadAstronomicaKm - distV, 20, 2));

            // B: the chart engine against the full series.
            std::string momento;
            carta.FechaATexto(momento);
            momento += "        ";
            const double distanciaUA = distancia / UnidadAstronomicaKm;
            // A failed read leaves R at 0: no relative error can be given.
            const double relativa = completa[3] != 0.0 ? (completa[3] - distanciaUA) / completa[3] * 100.0 : 0.0;
            listado->EscribirLinea(
                CampoReal(jd, 12, 1) + "  " + CampoReal(DistanciaGeocentrica, 8, 3) +
                CampoReal(TiempoLuzPlaneta, 8, 4) + (momento.size() > 20 ? momento.substr(20, 11) : std::string()) +
                CampoReal(longitud, 9, 4) + CampoReal(lCompleta, 9, 4) +
                CampoReal(DiferenciaGrados(lCompleta, longitud) * 3600.0, 8, 1) + "\"" + CampoReal(latitud, 9, 4) +
                CampoReal(bCompleta, 9, 4) + CampoReal((bCompleta - latitud) * 3600.0, 8, 1) + "\"" +
                CampoReal(distanciaUA, 10, 5) + CampoReal(completa[3], 10, 5) +
                CampoReal(completa[3] * UnidadAstronomicaKm - distancia, 11, 1) + "Km" + CampoReal(relativa, 9, 4) +
                "%" + "   err" + CampoEntero(error, 3) + " Truncado:" +
                CampoReal(DiferenciaRadianesEnSegundos(completa[1], truncada[1]), 10, 4) + "\"" +
                CampoReal((completa[2] - truncada[2]) * SegundosPorRadian, 10, 4) + "\"" +
                CampoReal((completa[3] - truncada[3]) * UnidadAstronomicaKm, 10, 1) + "Km");

            // C: the program's series file at a tenth of the threshold.
            std::array<double, 7> programa{};
            int errorPrograma = VsopSinDatos;
            EvaluarVsop(codigo, programa, errorPrograma, umbral / 10.0 / SegundosPorRadian, jd);
            const double dL = DiferenciaRadianesEnSegundos(completa[1], programa[1]);
            const double dB = (completa[2] - programa[2]) * SegundosPorRadian;
            const double dR = (completa[3] - programa[3]) * UnidadAstronomicaKm;
            maxL = std::max(maxL, std::fabs(dL));
            maxB = std::max(maxB, std::fabs(dB));
            maxR = std::max(maxR, std::fabs(dR));
            listado->EscribirLinea(CampoReal(dL, 10, 4) + "\"" + CampoReal(dB, 10, 4) + "\"" + CampoReal(dR, 12, 1) +
                                   "Km");
        }
    } catch (const std::runtime_error& e) {
        // The series file went missing or unreadable during the run: nothing
        // of this body is kept.
        Avisar(std::string(e.what()) + "; no se informa de " + nombre + ".");
        return;
    }
    if (!informe) return;

    OcultarProgreso();
    restaurar.progreso = false;
    const double media = sumaError / static_cast<double>(n + 1);
    listado->EscribirLinea("");
    listado->EscribirLinea("Error absoluto medio " + CampoReal(media * 3600.0, 8, 2) + "   Min" +
                           CampoReal(minError * 3600.0, 8, 2) + "   Max" + CampoReal(maxError * 3600.0, 8, 2));
    listado->EscribirLinea("");
    listado->EscribirLinea("Error absoluto VSOP truncado (LBR) " + CampoReal(maxL, 8, 3) + "\"" +
                           CampoReal(maxB, 8, 3) + "\"" + CampoReal(maxR, 8, 1) + "Km");
    listado->EscribirLinea("");
    for (const auto& fila : TerminosUsadosVsop) {
        listado->EscribirLinea("");
        std::string texto;
        for (std::int32_t cuenta : fila) texto += CampoEntero(cuenta, 5);
        listado->EscribirLinea(texto);
    }
    if (!listado->Cerrar()) {
        Avisar("No se pudo escribir " + nombreListado);
        return;
    }

    std::string resumen = nombre.substr(0, std::min<std::size_t>(nombre.size(), 12));
    resumen.resize(12, ' ');
    resumen += CampoEntero(ano, 5) + CampoReal(media * 3600.0, 8, 2) + CampoReal(minError * 3600.0, 8, 2) +
               CampoReal(maxError * 3600.0, 8, 2);
    EscritorTexto errores(BuscarArchivo(CarpetaTrabajo(), "vsop.err"), true);
    errores.EscribirLinea(resumen);
    if (!errores.Cerrar()) Avisar("No se pudo escribir vsop.err");
}

#include "astronomy/informevsop.h"

#include <algorithm>
#include <array>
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

// The errors gathered over the moments of one report.
struct TErroresVsop {
    double suma = 0.0, minimo = 9.9e30, maximo = -9.9e30;  // chart engine against the full series, degrees
    double maxL = 0.0, maxB = 0.0, maxR = 0.0;               // series file against the full series
};

// The chart engine's position of the body at one moment.
struct TPosicionCarta {
    double longitud = 0.0, latitud = 0.0, distancia = 0.0;
};

// The three listing lines of one moment: A, the program's series at the
// threshold; B, the chart engine against the full series, with the full series
// cut at the threshold beside it; C, the program's series file at a tenth of
// the threshold.
void ListarMomento(EscritorTexto& listado, const std::string& archivo, char letra, double umbral, double fecha,
                   const TPosicionCarta& p, TEfemerides& carta, TErroresVsop& e) {
    const double jd = JulianoDiaCero + fecha;
    std::array<double, 7> completa{}, truncada{};
    int error = VsopSinDatos, errorTruncada = VsopSinDatos;
    EvaluarVsopArchivo(archivo, completa, error, 0.0, jd);
    EvaluarVsopArchivo(archivo, truncada, errorTruncada, umbral / SegundosPorRadian, jd);
    CopiarVsopAux = false;

    const double lCompleta = RadianesAGrados(completa[1]);
    const double bCompleta = RadianesAGrados(completa[2]);
    const double errorCarta = std::fabs(DiferenciaGrados(lCompleta, p.longitud));
    e.suma += errorCarta;
    e.minimo = std::min(e.minimo, errorCarta);
    e.maximo = std::max(e.maximo, errorCarta);

    // A: the program's series at the threshold.
    double lonV = 0.0, latV = 0.0, distV = 0.0;
    std::array<double, 7> rV{};
    PosicionVsop(letra, lonV, latV, rV, distV, umbral, fecha);
    listado.EscribirLinea(CampoReal(DiferenciaGrados(lCompleta, lonV) * 3600.0, 10, 6) +
                          CampoReal((bCompleta - latV) * 3600.0, 10, 6) +
                          CampoReal(completa[3] * UnidadAstronomicaKm - distV, 20, 2));

    // B: the chart engine against the full series.
    std::string momento;
    carta.FechaATexto(momento);
    momento += "        ";
    const double distanciaUA = p.distancia / UnidadAstronomicaKm;
    // A failed read leaves R at 0: no relative error can be given.
    const double relativa = completa[3] != 0.0 ? (completa[3] - distanciaUA) / completa[3] * 100.0 : 0.0;
    listado.EscribirLinea(
        CampoReal(jd, 12, 1) + "  " + CampoReal(DistanciaGeocentrica, 8, 3) + CampoReal(TiempoLuzPlaneta, 8, 4) +
        (momento.size() > 20 ? momento.substr(20, 11) : std::string()) + CampoReal(p.longitud, 9, 4) +
        CampoReal(lCompleta, 9, 4) + CampoReal(DiferenciaGrados(lCompleta, p.longitud) * 3600.0, 8, 1) + "\"" +
        CampoReal(p.latitud, 9, 4) + CampoReal(bCompleta, 9, 4) + CampoReal((bCompleta - p.latitud) * 3600.0, 8, 1) +
        "\"" + CampoReal(distanciaUA, 10, 5) + CampoReal(completa[3], 10, 5) +
        CampoReal(completa[3] * UnidadAstronomicaKm - p.distancia, 11, 1) + "Km" + CampoReal(relativa, 9, 4) + "%" +
        "   err" + CampoEntero(error, 3) + " Truncado:" +
        CampoReal(DiferenciaRadianesEnSegundos(completa[1], truncada[1]), 10, 4) + "\"" +
        CampoReal((completa[2] - truncada[2]) * SegundosPorRadian, 10, 4) + "\"" +
        CampoReal((completa[3] - truncada[3]) * UnidadAstronomicaKm, 10, 1) + "Km");

    // C: the program's series file at a tenth of the threshold.
    std::array<double, 7> programa{};
    int errorPrograma = VsopSinDatos;
    EvaluarVsop(std::string(1, letra), programa, errorPrograma, umbral / 10.0 / SegundosPorRadian, jd);
    const double dL = DiferenciaRadianesEnSegundos(completa[1], programa[1]);
    const double dB = (completa[2] - programa[2]) * SegundosPorRadian;
    const double dR = (completa[3] - programa[3]) * UnidadAstronomicaKm;
    e.maxL = std::max(e.maxL, std::fabs(dL));
    e.maxB = std::max(e.maxB, std::fabs(dB));
    e.maxR = std::max(e.maxR, std::fabs(dR));
    listado.EscribirLinea(CampoReal(dL, 10, 4) + "\"" + CampoReal(dB, 10, 4) + "\"" + CampoReal(dR, 12, 1) + "Km");
}

// The listing's closing lines: the errors over all moments and the terms each
// series used.
void ListarTotales(EscritorTexto& listado, const TErroresVsop& e, double media) {
    listado.EscribirLinea("");
    listado.EscribirLinea("Error absoluto medio " + CampoReal(media * 3600.0, 8, 2) + "   Min" +
                          CampoReal(e.minimo * 3600.0, 8, 2) + "   Max" + CampoReal(e.maximo * 3600.0, 8, 2));
    listado.EscribirLinea("");
    listado.EscribirLinea("Error absoluto VSOP truncado (LBR) " + CampoReal(e.maxL, 8, 3) + "\"" +
                          CampoReal(e.maxB, 8, 3) + "\"" + CampoReal(e.maxR, 8, 1) + "Km");
    listado.EscribirLinea("");
    for (const auto& fila : TerminosUsadosVsop) {
        listado.EscribirLinea("");
        std::string texto;
        for (std::int32_t cuenta : fila) texto += CampoEntero(cuenta, 5);
        listado.EscribirLinea(texto);
    }
}

// One line per report in "vsop.err": the body, the year and the chart engine's errors.
void AnotarResumen(const std::string& nombre, std::int32_t ano, const TErroresVsop& e, double media) {
    std::string resumen = nombre.substr(0, std::min<std::size_t>(nombre.size(), 12));
    resumen.resize(12, ' ');
    resumen += CampoEntero(ano, 5) + CampoReal(media * 3600.0, 8, 2) + CampoReal(e.minimo * 3600.0, 8, 2) +
               CampoReal(e.maximo * 3600.0, 8, 2);
    EscritorTexto errores(BuscarArchivo(CarpetaTrabajo(), "vsop.err"), true);
    errores.EscribirLinea(resumen);
    if (!errores.Cerrar()) Avisar("No se pudo escribir vsop.err");
}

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
        MostrarProgreso("Calculando Efemérides "_cp + nombre + "...");
        restaurar.progreso = true;
        AvanzarProgreso(0);
    }

    TErroresVsop errores;
    try {
        for (long long k = 0; k <= n; ++k) {
            if (informe) AvanzarProgreso(static_cast<int>(Round(100.0L * k / n)));
            const double fecha = paso >= 0.0 ? inicio + k * paso
                                             : inicio + k * std::fabs(paso) * FactoresPasoVsop[indice - 1];
            carta.FijarFecha(fecha);
            TPosicionCarta p;
            p.longitud = Posicion(carta, codigo, p.latitud, p.distancia);
            if (indice == 3) {
                DistanciaGeocentrica = DistanciaTierraBaja;
                TiempoLuzPlaneta = TiempoLuzTierraBaja;
            }
            if (informe) ListarMomento(*listado, archivo, letra, umbral, fecha, p, carta, errores);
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
    const double media = errores.suma / static_cast<double>(n + 1);
    ListarTotales(*listado, errores, media);
    if (!listado->Cerrar()) {
        Avisar("No se pudo escribir " + nombreListado);
        return;
    }
    AnotarResumen(nombre, ano, errores, media);
}

/*
 * Fits harmonics to values binned by degree round a circle, and separately reads coefficient files
 * into a global table. A fit runs in a fixed order: AbrirCoeficientesFourier clears the bins,
 * AcumularFase takes the values, RellenarFases closes the gaps, CalcularTerminoFourier is called
 * per harmonic and CerrarCoeficientesFourier commits the file. The output writer is held here
 * between those calls, so one coefficient file is open at a time.
 */
#include "signal/fourierfases.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>

#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/archivos.h"
#include "platform/texto1252.h"
#include "signal/lectornumeros.h"

std::int32_t NumCoeficientes = 0;
std::array<std::int32_t, MaxCoeficientes + 1> ArmonicoCoef{};
std::array<float, MaxCoeficientes + 1> CoefA{};
std::array<float, MaxCoeficientes + 1> CoefB{};
std::string ArchivoEntradaAjusta;
std::string ArchivoSalidaAjusta;

namespace {

// Null while no file is open; terms can still be calculated then, but are not written.
std::unique_ptr<EscritorTexto> archivoCoeficientes;
std::string nombreCoeficientes;

// Pooled mean of two bins, kept with the rounded-up half of their counts.
void Rellenar(TSumasFase& s, TCuentasFase& c, int a, int b, int desde, int hasta) {
    const std::int32_t total = c[a] + c[b];
    const double media = total > 0 ? (s[a] + s[b]) / total : 0.0;
    // The sum is stored as mean times count so that dividing gives the mean back. Sums 10 and 50
    // with counts 1 and 2 give mean 20, count 2 and sum 40.
    const std::int32_t cuenta = (total + 1) / 2;
    for (int j = desde; j <= hasta; ++j) {
        s[j] = media * cuenta;
        c[j] = cuenta;
    }
}

}  // namespace

void ResolverArchivoES(const std::string& selector, const std::string& porDefecto, std::string& nombre) {
    nombre = porDefecto;
    const std::string* guardado = nullptr;
    if (selector == "in") guardado = &ArchivoEntradaAjusta;
    if (selector == "ou") guardado = &ArchivoSalidaAjusta;
    if (!guardado || guardado->empty()) return;
    const std::string seguro = NombreSeguro(*guardado);
    if (!seguro.empty()) nombre = seguro;
}

void LeerCoeficientesDeTexto(const std::string& texto) {
    // Cleared before parsing, so a text without a count does not leave the previous table in
    // force.
    NumCoeficientes = 0;
    LectorNumeros lector(texto);
    long long cuenta = 0;
    if (!lector.Entero(cuenta)) throw std::runtime_error("Archivo de coeficientes sin número de términos"_cp);
    lector.SaltarLinea();
    if (cuenta > MaxCoeficientes) cuenta = MaxCoeficientes;
    for (int i = 1; i <= cuenta; ++i) {
        long long k = 0;
        double a = 0, b = 0;
        if (!lector.Entero(k) || !lector.Real(a) || !lector.Real(b))
            throw std::runtime_error("Archivo de coeficientes incompleto en la línea "_cp + std::to_string(i + 1));
        ArmonicoCoef[i] = static_cast<std::int32_t>(k);
        CoefA[i] = static_cast<float>(a);
        CoefB[i] = static_cast<float>(b);
        // Raised after a complete entry, so if the fifth line of terms fails, the four before it
        // remain valid and counted.
        NumCoeficientes = i;
        lector.SaltarLinea();
    }
}

void LeerCoeficientes(const std::string& archivo) {
    NumCoeficientes = 0;
    const fs::path ruta = BuscarArchivo(CarpetaTrabajo(), NombreSeguro(archivo));
    // A name with nothing usable in it is treated as a missing file, without an error; a file that
    // exists but cannot be read throws.
    if (NombreSeguro(archivo).empty() || !fs::is_regular_file(ruta)) return;
    std::string texto;
    if (!LeerArchivo(ruta, texto)) throw std::runtime_error("No se puede leer " + archivo);
    LeerCoeficientesDeTexto(texto);
}

void AbrirCoeficientesFourier(TSumasFase& sumas, TCuentasFase& cuentas, int n) {
    ResolverArchivoES("ou", "fourier.coe", nombreCoeficientes);
    archivoCoeficientes = std::make_unique<EscritorTexto>(BuscarArchivo(CarpetaTrabajo(), nombreCoeficientes));
    archivoCoeficientes->EscribirLinea(std::to_string(n));
    sumas.fill(0.0);
    cuentas.fill(0);
}

void AcumularFase(TSumasFase& sumas, TCuentasFase& cuentas, double angulo, double valor) {
    const double j = std::trunc(Normalizar360(angulo));
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    // An angle of 12.7 goes to bin 12.
    if (!(j >= 0 && j <= 360)) throw std::out_of_range("Ángulo de fase fuera de 0..360"_cp);
    sumas[static_cast<std::size_t>(j)] += valor;
    cuentas[static_cast<std::size_t>(j)] += 1;
}

void RellenarFases(TSumasFase& s, TCuentasFase& c) {
    // The two ends of the circle are one bin.
    const std::int32_t t = c[0] + c[360];
    const double media = t > 0 ? (s[0] + s[360]) / t : 0.0;
    const std::int32_t cuenta = (t + 1) / 2;
    s[0] = s[360] = media * cuenta;
    c[0] = c[360] = cuenta;

    int primero = -1;
    for (int j = 0; j <= 359 && primero < 0; ++j)
        if (c[j] > 0) primero = j;
    // With no data at all the bins stay empty, and the divisions below would have a zero count.
    if (primero < 0) return;
    int ultimo = primero;
    for (int j = 359; j >= primero; --j)
        if (c[j] > 0) {
            ultimo = j;
            break;
        }
    // The run that wraps through 0, filled from the pair (primero, ultimo).
    const double mediaVuelta = (s[primero] + s[ultimo]) / (c[primero] + c[ultimo]);
    // With a single filled bin, primero equals ultimo and the pair is that bin twice, so its own
    // mean and count spread round the circle.
    const std::int32_t cuentaVuelta = (c[primero] + c[ultimo] + 1) / 2;
    for (int j = 0; j < primero; ++j) {
        s[j] = mediaVuelta * cuentaVuelta;
        c[j] = cuentaVuelta;
    }
    for (int j = ultimo + 1; j <= 359; ++j) {
        s[j] = mediaVuelta * cuentaVuelta;
        c[j] = cuentaVuelta;
    }
    // Inner runs.
    int a = primero;
    // Steps from one filled bin to the next. The search for b ends at ultimo at the latest, and
    // that bin is known to be filled.
    while (a < ultimo) {
        int b = a + 1;
        while (b < ultimo && c[b] == 0) ++b;
        if (b > a + 1) Rellenar(s, c, a, b, a + 1, b - 1);
        a = b;
    }
    // Bin 0 already holds the merged data; leaving a copy here would count that degree twice in
    // the harmonic sums.
    s[360] = 0.0;
    c[360] = 0;
}

void CalcularTerminoFourier(const TSumasFase& sumas, const TCuentasFase& cuentas, double k, double& amplitud,
                            double& fase) {
    long double sc = 0, ss = 0;
    for (int j = 0; j <= 360; ++j) {
        if (cuentas[j] == 0) continue;
        const long double m = sumas[j] / cuentas[j];
        // Angle of the bin centre in radians, times k: j = 30 with k = 2 gives 61 degrees.
        const long double a = std::numbers::pi_v<long double> * k * (j + 0.5L) / 180.0L;
        sc += m * std::cos(a);
        ss += m * std::sin(a);
    }
    // Over 360 filled bins a whole harmonic of amplitude A sums to 180 A, and 2/360 brings back A.
    // For k = 0 the result is twice the size of the mean. Empty bins count as zero.
    amplitud = static_cast<double>(2.0L * std::sqrt(sc * sc + ss * ss) / 360.0L);
    fase = ArcoTangenteCompleta(static_cast<double>(ss), static_cast<double>(sc)) * 180.0 / std::numbers::pi;
    if (fase >= 360.0) fase -= 360.0;
    if (archivoCoeficientes)
        archivoCoeficientes->EscribirLinea(CampoReal(k, 4, 0) + CampoReal(amplitud, 14, 8) + CampoReal(fase, 8, 2));
}

void CerrarCoeficientesFourier() {
    if (!archivoCoeficientes) return;
    const bool ok = archivoCoeficientes->Cerrar();
    // The writer is released before the error is raised, so a failed file does not stay open for
    // later terms.
    archivoCoeficientes.reset();
    if (!ok) throw std::runtime_error("No se puede escribir " + nombreCoeficientes);
}

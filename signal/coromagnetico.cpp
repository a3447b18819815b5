/*
 * Turns a text of harmonic records into twelve seconds of mono sound. CoroMagnetico takes the
 * header from a template sound, sets new sizes and makes the samples in runs of 120, one cycle
 * each. At the start of a run AvanzarCoro reads a record into Medias, offers it to Ventana and
 * replaces Medias with the window's mean, which MuestraCoro sums into samples. AbrirCoro must come
 * first, as it fills the window, and CerrarCoro last, as it finishes the trace file.
 */
#include "signal/coromagnetico.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "foundations/estadoinicial.h"
#include "foundations/utilidades.h"
#include "platform/texto1252.h"
#include "signal/cabecerawav.h"
#include "signal/sonidoarmonico.h"

namespace {

// Sample rates above this would make a chorus of gigabytes.
constexpr std::int32_t FrecuenciaMaximaCoro = 1000000;

// A failed read means either the end of the text or something that is no number; Fallo tells them
// apart, and only the second throws.
double SiguienteReal(TCoro& c) {
    double x = 0;
    if (c.Archivo.Real(x)) return x;
    if (c.Archivo.Fallo()) throw std::runtime_error("Espectro del coro: se esperaba un número"_cp);
    return 0.0;  // past the end every number reads as 0
}
long long SiguienteEntero(TCoro& c) {
    long long n = 0;
    if (c.Archivo.Entero(n)) return n;
    if (c.Archivo.Fallo()) throw std::runtime_error("Espectro del coro: se esperaba un número entero"_cp);
    return 0;
}

std::string Grupos(const TEspectroCoro& s, int bloque) {
    std::string t;
    char buf[64];
    for (int k = 1; k <= ArmonicosCoro; ++k) {
        std::snprintf(buf, sizeof buf, "%3d %9.3f %8.3f", k, s.a[bloque][k], s.b[bloque][k]);
        t += buf;
    }
    return t;
}

}  // namespace

// The added letters make the result exactly three bytes long: a two-letter name gains an H, and an
// empty one becomes HER.
std::string BaseCoro(const std::string& nombreRegistro) { return (Recortar(nombreRegistro) + "HER").substr(0, 3); }

void LeerRegistroCoro(TCoro& c, TEspectroCoro& d) {
    // The clamp comes before the cast, so a huge number in the text still fits an int.
    c.t1 = static_cast<int>(std::clamp<long long>(SiguienteEntero(c), -99999999, 99999999));
    c.t2 = static_cast<int>(std::clamp<long long>(SiguienteEntero(c), -99999999, 99999999));
    c.t3 = static_cast<int>(std::clamp<long long>(SiguienteEntero(c), -99999999, 99999999));
    for (int k = 0; k < 8; ++k) SiguienteReal(c);
    const long long m = SiguienteEntero(c);
    // The end-of-text test stops a count m far larger than the records present; a count of 0
    // leaves d untouched.
    for (long long k = 1; k <= m; ++k) {
        if (c.Archivo.FinDeTexto()) break;
        SiguienteEntero(c);
        double v[6];
        for (double& x : v) x = SiguienteReal(c);
        // Harmonics beyond the twelfth do not fit: they are read and dropped.
        if (k > ArmonicosCoro) continue;
        // The six numbers are a, b pairs by block: v[0], v[1] go to block 1 and v[4], v[5] to
        // block 3.
        for (int bl = 1; bl <= 3; ++bl) {
            d.a[bl][k] = v[2 * (bl - 1)];
            d.b[bl][k] = v[2 * (bl - 1) + 1];
        }
    }
    c.Archivo.SaltarLinea();
}

void EmpujarVentanaCoro(TCoro& c) {
    // One out, one in: the window keeps the length set by AbrirCoro, which PromediarVentanaCoro
    // relies on when it divides by the constant VentanaCoro.
    if (!c.Ventana.empty()) c.Ventana.pop_front();
    c.Ventana.push_back(c.Medias);
}

void PromediarVentanaCoro(TCoro& c) {
    TEspectroCoro m;
    for (const TEspectroCoro& s : c.Ventana)
        for (int bl = 1; bl <= 3; ++bl)
            for (int k = 1; k <= ArmonicosCoro; ++k) {
                m.a[bl][k] += s.a[bl][k];
                m.b[bl][k] += s.b[bl][k];
            }
    for (int bl = 1; bl <= 3; ++bl)
        for (int k = 1; k <= ArmonicosCoro; ++k) {
            m.a[bl][k] /= VentanaCoro;
            m.b[bl][k] /= VentanaCoro;
        }
    c.Medias = m;
}

double AmplitudTotalCoro(int bloque, const TEspectroCoro& s) {
    double t = 0;
    // Phase plays no part: a = 3 and b = 4 add 5, whatever their signs.
    for (int k = 1; k <= ArmonicosCoro; ++k) t += std::sqrt(s.a[bloque][k] * s.a[bloque][k] + s.b[bloque][k] * s.b[bloque][k]);
    return t;
}

void AbrirCoro(TCoro& c, std::string texto) {
    c.Ventana.assign(VentanaCoro, TEspectroCoro{});
    c.Prueba = std::make_unique<EscritorTexto>(BuscarArchivo(CarpetaTrabajo(), "wavtest.zil"));
    c.Archivo = LectorNumeros(std::move(texto));
    // Entries above a record's m start at 0.
    for (TEspectroCoro& s : c.Ventana) LeerRegistroCoro(c, s);
    PromediarVentanaCoro(c);
}

void CerrarCoro(TCoro& c) {
    c.Ventana.clear();
    c.Archivo = LectorNumeros();
    if (c.Prueba) {
        // The result is kept and the writer released before the throw, so a second call finds
        // nothing left to close.
        const bool ok = c.Prueba->Cerrar();
        c.Prueba.reset();
        if (!ok) throw std::runtime_error("No se puede escribir wavtest.zil");
    }
}

void AvanzarCoro(TCoro& c, int bloque) {
    // Medias still holds the last mean, and the read overwrites only the harmonics the record has.
    // Past the end of the text m is 0, so the mean itself stays, is offered to the window again
    // and the sound goes on.
    LeerRegistroCoro(c, c.Medias);
    const double T = AmplitudTotalCoro(bloque, c.Medias);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%5d%3d%3d%3d %12.3f %12s", c.t1, c.t2, c.t3, bloque, T, "");
    if (c.Prueba) c.Prueba->EscribirLinea(buf + Grupos(c.Medias, bloque));
    // A nearly empty spectrum is kept out of the average.
    if (T > 0.01) EmpujarVentanaCoro(c);
    // Needed even when nothing was pushed, because Medias then holds the rejected record;
    // averaging the unchanged window brings the earlier mean back.
    PromediarVentanaCoro(c);
    const double T2 = AmplitudTotalCoro(bloque, c.Medias);
    std::snprintf(buf, sizeof buf, "%5d%3d%3d%3d %12s %12.3f", c.t1, c.t2, c.t3, bloque, "", T2);
    if (c.Prueba) c.Prueba->EscribirLinea(buf + Grupos(c.Medias, bloque));
}

double MuestraCoro(const TCoro& c, int bloque, double t, double escala) {
    double s = 0;
    // Only the first six harmonics sound, though all of them count in the amplitude totals. With
    // escala 1000, a lone a[1] of 0.5 gives 500 at t = 0. The clamp keeps the result within a
    // 16-bit sample.
    for (int k = 1; k <= 6; ++k)
        s += c.Medias.a[bloque][k] * std::cos(2.0 * std::numbers::pi * k * t) +
             c.Medias.b[bloque][k] * std::sin(2.0 * std::numbers::pi * k * t);
    return std::clamp(escala * s, -32000.0, 32000.0);
}

void CoroMagnetico(const TRegistroNatal& registro, const std::string& plantilla) {
    const std::string base = BaseCoro(registro.Nombre);
    // The base becomes part of a path that is read and one that is written, so separators and
    // parent steps from the record's name are refused.
    if (base.find_first_of("/\\:") != std::string::npos || base.find("..") != std::string::npos)
        throw std::runtime_error("Nombre de coro no válido: "_cp + base);
    const fs::path ruta = BuscarArchivo(CarpetaFija("c:\\36f\\"), base + ".fur");
    if (!fs::is_regular_file(ruta)) return;
    const std::string salida = base + ".WAV";
    if (NombreSonidoReservado(salida, plantilla))
        throw std::runtime_error("El sonido " + salida + " reemplazaría una muestra de voz; cambie el nombre del registro"_cp);

    auto log = AbrirRegistroOnda();
    const std::string nombrePlantilla = NombreSeguro(plantilla);
    const fs::path rutaPlantilla = BuscarArchivo(CarpetaTrabajo(), nombrePlantilla);
    std::string bytes;
    if (nombrePlantilla.empty() || !fs::is_regular_file(rutaPlantilla))
        throw std::runtime_error("No se encuentra la plantilla de sonido " + plantilla);
    if (!LeerArchivo(rutaPlantilla, bytes)) throw std::runtime_error("No se puede leer " + nombrePlantilla);
    // Cabecera has the 48-byte layout whatever the template's own chunks were, so the fixed
    // offsets 24, 4 and 44 below hold. The template's samples are not used.
    TCabeceraWav cabecera = LeerSonidoWav(bytes, nombrePlantilla).Cabecera;
    RegistrarCabeceraWav(*log, cabecera);
    const std::int32_t R = Entero32Wav(cabecera, 24);
    if (R > FrecuenciaMaximaCoro)
        throw std::runtime_error(nombrePlantilla + ": frecuencia de muestreo demasiado alta para el coro");
    // Twelve seconds at two bytes per sample. The rate limit above keeps the product within an
    // int32. At R = 44100 this is 1058400 bytes, and N below is 529200 samples.
    FijarEntero32Wav(cabecera, 44, R * 24);
    FijarEntero32Wav(cabecera, 4, R * 24 + 40);

    std::string texto;
    if (!LeerArchivo(ruta, texto)) throw std::runtime_error("No se puede leer " + base + ".fur");
    TCoro coro;
    AbrirCoro(coro, std::move(texto));

    const long long N = (static_cast<long long>(R) * 24) / 2;
    std::string out(reinterpret_cast<const char*>(cabecera.data()), LargoCabeceraWav);
    out.reserve(LargoCabeceraWav + static_cast<std::size_t>(2 * N));
    for (long long i = 1; i <= N; ++i) {
        // True at i = 1, 121, 241 and so on, so the spectrum changes once per cycle. Sample 120
        // has t = 0 and closes the cycle with the old spectrum.
        if (i % 120 == 1) AvanzarCoro(coro, 1);
        const double x = MuestraCoro(coro, 1, static_cast<double>(i % 120) / 120.0, 1000.0);
        const auto m = static_cast<std::int16_t>(Round(x));
        out += static_cast<char>(static_cast<std::uint16_t>(m) & 0xFF);
        out += static_cast<char>(static_cast<std::uint16_t>(m) >> 8);
        if (i < 500) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%6d", m);
            log->EscribirLinea(buf);
        }
    }
    // Closed before the sound is written: if the trace file fails, this throws and no WAV is left
    // behind by this run.
    CerrarCoro(coro);
    if (!EscribirArchivoSeguro(BuscarArchivo(CarpetaTrabajo(), salida), out))
        throw std::runtime_error("No se puede escribir " + salida);
    CerrarRegistroOnda(*log);
}

/*
 * Turns a chart into a sound file, borrowing header, length and sample rate from a WAV template.
 * SonidoArmonico prepares the spectrum, vowel or note tables once, then passes a shared TSintesis
 * through one synthesis method per sample. The caller sets the sample number i, the position p and
 * the envelope e; the method leaves its value in v, which is clamped, scaled and appended as 16
 * bits. The integer part of the global subharmonic picks the method and its decimals the number of
 * harmonics. GenerarSonidoArmonico is the entry point and may hand over to the magnetic chorus
 * instead.
 */
#include "signal/sonidoarmonico.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "astronomy/busquedas.h"
#include "astronomy/esfera.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "foundations/utilidades.h"
#include "foundations/vectores.h"
#include "platform/texto1252.h"
#include "signal/coromagnetico.h"
#include "signal/lectornumeros.h"

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Pi2 = 2.0 * Pi;

// Ramps e over the first and last twentieth of the sound: p = 0.01 gives 0.2. In between e is not
// written, so the caller must set it to 1 before each sample.
void Fundidos(TSintesis& s) {
    if (s.p < 0.05) s.e = 20.0 * s.p;
    if (s.p > 0.95) s.e = 20.0 * (1.0 - s.p);
}
// Phase in radians of the fundamental at sample i. It reads f0, so a method that changes f0 has to
// do so before calling this.
void Omega(TSintesis& s) { s.w = s.f0 * Pi2 * static_cast<double>(s.i) / s.R; }

std::string Minusculas(std::string t) {
    // The cast to unsigned char is required: tolower is undefined for negative values, which
    // accented characters can have.
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
}

// The names of the voice samples the wave analysis reads ("vocal_a" ..
// "noise2") and the output the dispatcher names; a sound named after a
// record must never replace one of them.
constexpr const char* NombresReservados[] = {
    "vocal_",   "vocal_a",  "vocal_e",  "vocal_i",  "vocal_o",  "vocal_u",  "vocal_t",  "mynameis",
    "myname22", "aaaaa",    "vocqarno", "voctimel", "vocsubra", "vocwenla", "vocfosti", "vocherta",
    "vocdulpe", "voca____", "voce____", "noise2",   "uuu",
};

std::string SinExtension(const std::string& nombre) {
    const std::size_t p = nombre.rfind('.');
    return p == std::string::npos ? nombre : nombre.substr(0, p);
}

}  // namespace

// The two decimals of W give the count: 3.25 asks for 25 harmonics, a W without decimals for 18.
// The clamp turns a negative fraction into 1.
int ArmonicosDeSubarmonico(double W) {
    long long n = Round(Frac(W) * 100.0);
    if (n == 0) n = 18;
    return static_cast<int>(std::clamp<long long>(n, 1, MaxArmonicosSonido));
}

// Takes the chart points enabled in DominiosArmonicos, with equal weight, and computes the vectors
// of harmonics H, 2H .. nH. Arrays are used from index 1. Phases are stored in radians because the
// synthesis feeds them straight to cos.
void EspectroArmonicoCarta(TEfemerides& carta, double H, int n, TEspectroCarta& s) {
    s = TEspectroCarta{};
    s.n = std::clamp(n, 0, MaxArmonicosSonido);
    double L[11] = {}, P[11] = {};
    int k = 0;
    for (char letra : std::string("lhvemjsunp"))
        if (DominiosArmonicos.find(letra) != std::string::npos && k < 10) {
            ++k;
            L[k] = ValorDePuntoDe(carta, std::string(1, letra));
            P[k] = 1.0;
        }
    for (int f = 1; f <= s.n; ++f) {
        double a = 0, fase = 0;
        CalcularVectorArmonico(L, P, k, f * H, a, fase);
        s.A[f] = static_cast<float>(a);
        s.Fase[f] = static_cast<float>(fase * Pi / 180.0);
        s.M[f] = static_cast<float>(f * H);
    }
    // Selection sort by falling amplitude. The three arrays are swapped together so each harmonic
    // number keeps its amplitude and phase; SintesisOctavas depends on this order to play the
    // strongest first.
    for (int q = 1; q < s.n; ++q) {
        int mejor = q;
        for (int j = q + 1; j <= s.n; ++j)
            if (s.A[j] > s.A[mejor]) mejor = j;
        std::swap(s.A[q], s.A[mejor]);
        std::swap(s.Fase[q], s.Fase[mejor]);
        std::swap(s.M[q], s.M[mejor]);
    }
    s.SA = 0;
    for (int f = 1; f <= s.n; ++f) s.SA += s.A[f];
}

void LeerEspectroFurTexto(const std::string& texto, int mayor, double menor, TEspectroVocal& v) {
    v = TEspectroVocal{};
    // Blank lines are counted too, so the number in the error message matches the line in the
    // text.
    int numero = 0;
    for (const std::string& linea : DividirLineas(texto)) {
        ++numero;
        if (Recortar(linea).empty()) continue;
        LectorNumeros l(linea);
        long long k = 0;
        double a = 0, fase = 0;
        if (!l.Entero(k) || !l.Real(a) || !l.Real(fase))
            throw std::runtime_error("Espectro de vocal: la línea "_cp + std::to_string(numero) +
                                     " no tiene armónico, amplitud y fase"_cp);
        // Entries past the blocks' size are left out.
        if (a >= menor && k <= mayor && v.Cuenta() < MaxEntradasVocal) {
            v.A.push_back(a);
            v.Fase.push_back(fase * Pi / 180.0);
            v.K.push_back(static_cast<double>(k));
        }
    }
}

// The spectrum is emptied first, so a missing file leaves no entries and the vowel is silent,
// whereas a file that exists but cannot be read throws.
void LeerEspectroFur(const std::string& nombre, int mayor, double menor, TEspectroVocal& v) {
    v = TEspectroVocal{};
    const std::string bare = NombreSeguro(nombre);
    if (bare.empty()) return;
    const fs::path ruta = BuscarArchivo(CarpetaTrabajo(), bare);
    if (!fs::is_regular_file(ruta)) return;
    std::string texto;
    if (!LeerArchivo(ruta, texto)) throw std::runtime_error("No se puede leer " + bare);
    LeerEspectroFurTexto(texto, mayor, menor, v);
}

void TablaNotasCarta(TEfemerides& carta, double H, TTablaNotas& t) {
    double q = 1.0;
    // Q holds the equal-tempered ratios 2^(k/12) from index 0, while the notes in L start at index
    // 1.
    for (int k = 0; k < 12; ++k) {
        t.Q[k] = static_cast<float>(q);
        q *= 1.059463094;
    }
    t.c = 0;
    // Notes follow the order of the letters in DominiosArmonicos, not a fixed order of points;
    // unknown letters are skipped without taking a place.
    for (char letra : DominiosArmonicos) {
        if (t.c >= 12) break;
        if (std::string_view("lhvemjsunpac").find(letra) == std::string_view::npos) continue;
        ++t.c;
        t.L[t.c] = static_cast<float>(Normalizar360(ValorDePuntoDe(carta, std::string(1, letra)) * H));
    }
}

// Each cosine is weighted by the square of its amplitude and the sum divided by the sum of
// amplitudes, so strong harmonics dominate and, for amplitudes of zero or more, the result cannot
// exceed the largest one.
void SintesisArmonica(TSintesis& s) {
    Fundidos(s);
    Omega(s);
    const TEspectroCarta& E = s.Espectro;
    double suma = 0;
    for (int k = 1; k <= E.n; ++k) suma += double(E.A[k]) * E.A[k] * std::cos(E.M[k] * s.w - E.Fase[k]);
    // No point in the set leaves no spectrum: silence.
    s.v = E.SA != 0 ? suma / E.SA : 0.0;
}

void SintesisGaussiana(TSintesis& s) {
    Fundidos(s);
    Omega(s);
    const TEspectroCarta& E = s.Espectro;
    double suma = 0, pesos = 0;
    for (int k = 1; k <= E.n; ++k) {
        // Recovers the rank f from M = f * H, as the sort has moved the harmonics away from their
        // original index. The last rank gets the weight exp(-5.76), about 0.003.
        const double rango = s.H != 0 ? E.M[k] / s.H : 0.0;
        const double x = 2.4 * rango / E.n;
        const double G = -x * x < -78.0 ? 0.0 : std::exp(-x * x);
        suma += G * E.A[k] * std::cos(E.M[k] * s.w - E.Fase[k]);
        pesos += G * E.A[k];
    }
    s.v = pesos != 0 ? suma / pesos : 0.0;
}

// Splits the sound into twelve equal sections and plays one harmonic in each, strongest first,
// lowered by octaves until its number is at most 2. Harmonic 12 goes 12, 6, 3, 1.5: three
// halvings, hence four partials.
void SintesisOctavas(TSintesis& s) {
    Omega(s);
    const TEspectroCarta& E = s.Espectro;
    if (E.n < 1) {
        s.v = 0;
        return;
    }
    // Ranks beyond the harmonics held take the last one.
    const int r = std::min({static_cast<int>(Trunc(12.0 * s.p)) + 1, 12, E.n});
    double d = E.M[std::max(r, 1)];
    int halvings = 0;
    while (d > 2.0) d /= 2.0, ++halvings;
    // Partial g has weight 1 / g^2; dividing by the sum of the weights keeps the value within
    // -1..1.
    double num = std::cos(d * s.w), den = 1.0;
    for (int g = 2; g <= halvings + 1; ++g) {
        num += std::cos(g * d * s.w) / (double(g) * g);
        den += 1.0 / (double(g) * g);
    }
    // The sine brings the level to zero at each section boundary, so the change of harmonic makes
    // no click. This replaces Fundidos, and e keeps the caller's 1.
    s.v = num / den * std::sqrt(std::fabs(std::sin(Pi * Frac(12.0 * s.p))));
}

// Sums the vowel's harmonics over a fixed fundamental of 143 Hz. Dividing w by f0 takes the pitch
// out of the phase, so the loudness wavers at 20 Hz whatever the fundamental; its depth is 0.01 *
// (H - 1), none for H = 1 and a tenth for H = 11.
void SintesisVocal(TSintesis& s) {
    s.f0 = 143.0;
    Fundidos(s);
    Omega(s);
    double suma = 0, pesos = 0;
    for (int j = 0; j < s.Vocal.Cuenta(); ++j) {
        if (s.Vocal.A[j] == 0) continue;
        suma += s.Vocal.A[j] * std::cos(s.Vocal.K[j] * s.w - s.Vocal.Fase[j]);
        pesos += s.Vocal.A[j];
    }
    // A vowel without entries sounds nothing.
    s.v = pesos != 0 ? (1.0 + 0.01 * (s.H - 1.0) * std::cos(20.0 * s.w / s.f0)) * suma / pesos : 0.0;
}

// Triangle wave in -1..1 over the phase b, where a sets the share q of the cycle spent rising:
// about 0.05 for a = 0 and 0.49 for a = 0.99. For a within 0..1, q stays between 0.05 and 0.5, so
// neither division meets a zero.
double OndaTriangular(double a, double b) {
    const double c = std::max(a, 0.016666);
    const double d = Frac(b / Pi2);
    const double q = (0.9 * c * c + 0.1) / 2.0;
    const double u = d <= q ? d / q : 1.0 - (d - q) / (1.0 - q);
    return 2.0 * (u - 0.5);
}

// Plays up to twelve notes in equal time slots. The sign of a point's multiplied longitude chooses
// the semitone and its place within the sign the shape of the main wave: 95 degrees gives sign 3,
// ratio 1.189, and shape 0.167.
void MelodiaCarta(TSintesis& s) {
    s.v = 0;
    double f0 = 261.62556522397256;
    // Transposes middle C by one semitone per unit of Edad, rounded, so 12 doubles it. The cap on
    // the loop bounds the work done for each sample when the value is extreme.
    const long long semitonos = Round(s.Edad);
    for (long long k = 0; k < std::min<long long>(std::llabs(semitonos), 10000); ++k)
        f0 = semitonos > 0 ? f0 * 1.059463094 : f0 / 1.059463094;
    s.f0 = f0;
    const double x = 12.0 * static_cast<double>(s.i) / static_cast<double>(s.N);
    const long long b = Trunc(x);
    const double a = Frac(x);
    // Slots without a note are silent. The very last sample has x = 12 and also ends here, as the
    // table holds at most twelve notes.
    if (s.Notas.c < b + 1) return;
    double L = s.Notas.L[static_cast<std::size_t>(b + 1)];
    // A longitude just under 360 can round up to 360 when stored as a float; it counts as 0.
    if (L >= 360.0) L = 0.0;
    const long long signo = std::clamp<long long>(Trunc(L / 30.0), 0, 11);
    const double Rp = s.Notas.Q[static_cast<std::size_t>(signo)];
    const double sg = Frac(L / 30.0);
    Omega(s);
    // Note envelope: rises over the first tenth of the slot and falls over the last fifth, so
    // neighbouring notes join at zero.
    const double g = a < 0.1 ? 10.0 * a : (a > 0.8 ? 5.0 * (1.0 - a) : 1.0);
    s.v = (3.0 * OndaTriangular(sg, Rp * s.w) + OndaTriangular(0.99, 2.0 * Rp * s.w) +
           2.0 * OndaTriangular(0.99, 3.0 * Rp * s.w)) *
          g / 6.0;
}

// Keeps ASCII letters, digits and underscore, at most eight. For W from 3 up to 8 the vowel
// replaces the record's name: 3 gives letra_a.WAV and 7 gives letra_u.WAV. A name with nothing
// usable returns just ".WAV", which SonidoArmonico refuses.
std::string NombreSonidoArmonico(const std::string& nombreRegistro, double W) {
    std::string base = DejarLetras(nombreRegistro, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_")
                           .substr(0, 8);
    // Character Trunc(W) of "..aeiou", counted from 1.
    if (W >= 3 && W < 8) base = std::string("letra_") + "..aeiou"[Trunc(W) - 1];
    return base + ".WAV";
}

// Compares without case or extension. The template's own name is reserved as well, since the
// result would otherwise overwrite the file it was built from.
bool NombreSonidoReservado(const std::string& archivo, const std::string& plantilla) {
    const std::string base = Minusculas(SinExtension(archivo));
    if (base == Minusculas(SinExtension(NombreSeguro(plantilla)))) return true;
    for (const char* r : NombresReservados)
        if (base == r) return true;
    return false;
}

std::unique_ptr<EscritorTexto> AbrirRegistroOnda() {
    return std::make_unique<EscritorTexto>(BuscarArchivo(CarpetaTrabajo(), "wave.zil"));
}

// Logs fields by their byte offset in TCabeceraWav; the size at offset 44 is the same one
// SonidoArmonico takes the sample count from.
void RegistrarCabeceraWav(EscritorTexto& log, const TCabeceraWav& c) {
    const auto Letras = [&](int p) { return std::string(reinterpret_cast<const char*>(c.data()) + p, 4); };
    const auto Campo = [](long long v, int ancho) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%*lld", ancho, v);
        return std::string(buf);
    };
    log.EscribirLinea(Letras(0));
    log.EscribirLinea(Campo(Entero32Wav(c, 4), 20));
    log.EscribirLinea(Letras(8));
    log.EscribirLinea(Letras(12));
    log.EscribirLinea(Campo(Entero32Wav(c, 16), 20));
    log.EscribirLinea("tipo    " + Campo(Palabra16Wav(c, 20), 12));
    log.EscribirLinea("canales " + Campo(Palabra16Wav(c, 22), 12));
    log.EscribirLinea("muestras" + Campo(Entero32Wav(c, 24), 12));
    log.EscribirLinea("buffer  " + Campo(Entero32Wav(c, 28), 12));
    log.EscribirLinea("datos   " + Campo(Palabra16Wav(c, 32), 12));
    log.EscribirLinea("bps     " + Campo(Palabra16Wav(c, 36), 12));
    log.EscribirLinea("");
    log.EscribirLinea(Letras(40));
    log.EscribirLinea(Campo(Entero32Wav(c, 44), 20));
}

// Closing is where a failed write is noticed, so the log has to end through this call for the
// error to be reported.
void CerrarRegistroOnda(EscritorTexto& log) {
    if (!log.Cerrar()) throw std::runtime_error("No se puede escribir wave.zil");
}

void SonidoArmonico(const std::string& plantilla, const TRegistroNatal& registro, TEfemerides& carta) {
    const double W = Subarmonico;
    // The name first: a refused name writes nothing at all.
    const std::string salida = NombreSonidoArmonico(registro.Nombre, W);
    if (salida == ".WAV")
        throw std::runtime_error("El nombre del registro no deja letras para nombrar el sonido"_cp);
    if (NombreSonidoReservado(salida, plantilla))
        throw std::runtime_error("El sonido " + salida + " reemplazaría una muestra de voz; cambie el nombre del registro"_cp);

    TSintesis s;
    s.H = ArmonicoActual;
    s.Edad = EdadDirecciones;
    EspectroArmonicoCarta(carta, s.H, ArmonicosDeSubarmonico(W), s.Espectro);
    s.f0 = 143.0;

    auto log = AbrirRegistroOnda();
    const std::string nombrePlantilla = NombreSeguro(plantilla);
    const fs::path rutaPlantilla = BuscarArchivo(CarpetaTrabajo(), nombrePlantilla);
    std::string bytes;
    if (nombrePlantilla.empty() || !fs::is_regular_file(rutaPlantilla))
        throw std::runtime_error("No se encuentra la plantilla de sonido " + plantilla);
    if (!LeerArchivo(rutaPlantilla, bytes)) throw std::runtime_error("No se puede leer " + nombrePlantilla);
    const TSonidoWav wav = LeerSonidoWav(bytes, nombrePlantilla);
    RegistrarCabeceraWav(*log, wav.Cabecera);

    const std::int32_t tamano = Entero32Wav(wav.Cabecera, 44);
    // The data size is in bytes and each sample takes two.
    s.N = tamano / 2;
    s.R = wav.Frecuencia;
    // The header is copied unchanged, so the output must have exactly the template's data size.
    std::string out(reinterpret_cast<const char*>(wav.Cabecera.data()), LargoCabeceraWav);
    out.reserve(LargoCabeceraWav + static_cast<std::size_t>(tamano) + 1);
    const long long voz = Trunc(W);
    if (voz == 3) LeerEspectroFur("vocal2.fur", 18, 2.5, s.Vocal);
    if (voz == 9) TablaNotasCarta(carta, s.H, s.Notas);

    for (s.i = 1; s.i <= s.N; ++s.i) {
        s.p = static_cast<double>(s.i) / static_cast<double>(s.N);
        // Reset for every sample, because the fades write e only near the ends.
        s.e = 1.0;
        switch (voz) {
        case 1: SintesisGaussiana(s); break;
        case 2: SintesisOctavas(s); break;
        case 3: case 4: case 5: case 6: case 7: SintesisVocal(s); break;
        case 9: MelodiaCarta(s); break;
        default: SintesisArmonica(s); break;
        }
        // The negated test catches NaN together with values above 1: NaN becomes silence, the rest
        // are cut to 1. Without this the conversion to 16 bits could overflow.
        if (!(s.v <= 1.0)) s.v = std::isnan(s.v) ? 0.0 : 1.0;
        if (s.v < -1.0) s.v = -1.0;
        // Full scale is 25000, below the 16-bit limit of 32767. The square root makes the fades
        // steeper near silence: e = 0.25 gives half the level.
        const auto m = static_cast<std::int16_t>(Round(25000.0 * std::sqrt(std::fabs(s.e)) * s.v));
        // WAV samples are little-endian, so the low byte goes first.
        out += static_cast<char>(static_cast<std::uint16_t>(m) & 0xFF);
        out += static_cast<char>(static_cast<std::uint16_t>(m) >> 8);
        // The log lists the first 499 samples of the template, not of the new sound.
        if (s.i < 500) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%6d", MuestraWav(bytes, wav, static_cast<std::size_t>(s.i - 1)));
            log->EscribirLinea(buf);
        }
    }
    // An odd data size gets its pad byte, so the file holds what its header says.
    if (tamano % 2 != 0) out += '\0';
    // The sound is built in memory and written in one go, so an exception during synthesis leaves
    // no partial output.
    if (!EscribirArchivoSeguro(BuscarArchivo(CarpetaTrabajo(), salida), out))
        throw std::runtime_error("No se puede escribir " + salida);
    CerrarRegistroOnda(*log);
}

void GenerarSonidoArmonico(const std::string& plantilla, const std::string& /*sonido*/,
                           const TRegistroNatal& registro, TEfemerides* carta) {
    const TRegistroNatal copia = registro;
    // Tested before the chart pointer, because the chorus works from the record and the template
    // and needs no chart.
    if (BuscarParametro("MagneticChorus")) {
        CoroMagnetico(copia, plantilla);
        return;
    }
    if (!carta) throw std::runtime_error("El sonido de la carta necesita una carta en la página"_cp);
    SonidoArmonico(plantilla, copia, *carta);
}

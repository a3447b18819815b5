/*
 * Reads and builds WAV headers. LeerSonidoWav walks the chunk list, keeps the first format chunk,
 * stops at the data chunk and then judges what it gathered; MuestraWav uses the resulting offset
 * to pick samples out of the same bytes. CabeceraWav48 fills the fixed layout through the small
 * byte writers. No state is held between calls, so the caller keeps the file's bytes and passes
 * them again for each sample.
 */
#include "signal/cabecerawav.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/texto1252.h"

namespace {

// There is no bounds check: the caller must know that p + 3 lies inside b. Each byte passes
// through unsigned char because a plain char of 0x80 or more may be negative and would fill the
// higher bytes with ones. Bytes 80 BB 00 00 give 0xBB80, which is 48000.
std::uint32_t U32(std::string_view b, std::size_t p) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[p])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[p + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[p + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[p + 3])) << 24;
}
std::uint16_t U16(std::string_view b, std::size_t p) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[p]) |
                                      static_cast<unsigned char>(b[p + 1]) << 8);
}

[[noreturn]] void Rechazar(const std::string& nombre, const std::string& motivo) {
    throw std::runtime_error(nombre + ": " + motivo);
}

void Poner(TCabeceraWav& c, int p, const char* tag) { std::memcpy(c.data() + p, tag, 4); }
void Poner16(TCabeceraWav& c, int p, std::uint16_t v) {
    c[p] = static_cast<std::uint8_t>(v & 0xFF);
    c[p + 1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

std::int32_t Entero32Wav(const TCabeceraWav& c, int p) {
    return static_cast<std::int32_t>(U32(std::string_view(reinterpret_cast<const char*>(c.data()), c.size()),
                                         static_cast<std::size_t>(p)));
}
std::uint16_t Palabra16Wav(const TCabeceraWav& c, int p) {
    return U16(std::string_view(reinterpret_cast<const char*>(c.data()), c.size()), static_cast<std::size_t>(p));
}
void FijarEntero32Wav(TCabeceraWav& c, int p, std::int32_t valor) {
    const auto v = static_cast<std::uint32_t>(valor);
    for (int k = 0; k < 4; ++k) c[p + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

TCabeceraWav CabeceraWav48(std::int32_t frecuencia, std::int32_t tamanoDatos) {
    TCabeceraWav c{};
    Poner(c, 0, "RIFF");
    // The RIFF size leaves out the first 8 bytes: 1000 bytes of samples make a 1048-byte file and
    // a field of 1040.
    FijarEntero32Wav(c, 4, tamanoDatos + 40);
    Poner(c, 8, "WAVE");
    Poner(c, 12, "fmt ");
    FijarEntero32Wav(c, 16, 20);
    Poner16(c, 20, 1);  // PCM
    Poner16(c, 22, 1);  // one channel
    FijarEntero32Wav(c, 24, frecuencia);
    FijarEntero32Wav(c, 28, frecuencia * 2);
    Poner16(c, 32, 2);
    Poner16(c, 34, 16);
    // Bytes 36..39: the four extra bytes of the 20-byte format chunk, zero.
    Poner(c, 40, "data");
    FijarEntero32Wav(c, 44, tamanoDatos);
    return c;
}

TSonidoWav LeerSonidoWav(std::string_view b, const std::string& nombre) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
        Rechazar(nombre, "no es un archivo de sonido WAV"_cp);
    bool hayFormato = false;
    std::size_t posFormato = 0, largoFormato = 0;
    std::uint16_t codigo = 0, canales = 0, bits = 0;
    std::uint32_t frecuencia = 0;
    TSonidoWav s;
    bool hayDatos = false;
    std::size_t p = 12;
    while (p + 8 <= b.size()) {
        const std::string_view tag = b.substr(p, 4);
        const std::uint32_t largo = U32(b, p + 4);
        const std::size_t cuerpo = p + 8;
        if (tag == "fmt " && !hayFormato) {
            // The fields read below reach up to cuerpo + 15, so 16 bytes must be both claimed and
            // present.
            if (largo < 16 || cuerpo + 16 > b.size()) Rechazar(nombre, "bloque de formato incompleto"_cp);
            codigo = U16(b, cuerpo);
            canales = U16(b, cuerpo + 2);
            frecuencia = U32(b, cuerpo + 4);
            bits = U16(b, cuerpo + 14);
            hayFormato = true;
            posFormato = p;
            largoFormato = largo;
        } else if (tag == "data") {
            hayDatos = true;
            s.InicioDatos = cuerpo;
            const std::size_t presentes = b.size() - cuerpo;
            // The cap is even, so it splits no sample. A chunk claiming 1000 bytes with 600
            // present gives 600.
            s.TamanoDatos = static_cast<std::int32_t>(
                std::min<std::uint64_t>({largo, presentes, static_cast<std::uint64_t>(0x7FFFFFFE)}));
            // The walk ends here, so a format chunk placed after the data counts as missing.
            break;
        }
        // Chunks are padded to an even length.
        const std::uint64_t siguiente = static_cast<std::uint64_t>(cuerpo) + largo + (largo & 1u);
        // The 64-bit sum cannot wrap for a length near 4 GB. A 5-byte chunk at 12 has its body at
        // 20 and the next tag at 26.
        if (siguiente > b.size()) break;
        p = static_cast<std::size_t>(siguiente);
    }
    if (!hayFormato) Rechazar(nombre, "falta el bloque de formato"_cp);
    if (codigo != 1 || canales != 1 || bits != 16)
        Rechazar(nombre, "el sonido debe ser PCM de 16 bits y un solo canal"_cp);
    // Half the int32 range, because the header also stores twice the rate as a signed number.
    if (frecuencia == 0 || frecuencia > 0x7FFFFFFFu / 2) Rechazar(nombre, "frecuencia de muestreo no válida"_cp);
    if (!hayDatos) Rechazar(nombre, "falta el bloque de datos"_cp);
    s.Frecuencia = static_cast<std::int32_t>(frecuencia);
    // A file already in the 48-byte layout gives its own header, byte for byte.
    if (posFormato == 12 && largoFormato == 20 && s.InicioDatos == LargoCabeceraWav &&
        static_cast<std::int64_t>(U32(b, 44)) == s.TamanoDatos) {
        // A format chunk at 12 with a 20-byte body puts the data tag at 40 and the samples at 48.
        // A size that had to be cut no longer equals the field at 44 and gets the rebuilt header.
        std::memcpy(s.Cabecera.data(), b.data(), LargoCabeceraWav);
    } else {
        s.Cabecera = CabeceraWav48(s.Frecuencia, s.TamanoDatos);
    }
    return s;
}

std::int16_t MuestraWav(std::string_view b, const TSonidoWav& s, std::size_t k) {
    const std::size_t p = s.InicioDatos + 2 * k;
    if (p + 2 > b.size()) return 0;
    return static_cast<std::int16_t>(U16(b, p));
}

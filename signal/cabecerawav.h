// 16-bit mono PCM sound files: reading a RIFF/WAVE file held in memory, and
// the 48-byte header the sound tools write (a format chunk of 20 bytes, the
// data chunk at byte 40 and its size at byte 44).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int LargoCabeceraWav = 48;
using TCabeceraWav = std::array<std::uint8_t, LargoCabeceraWav>;

// What a sound file holds. Cabecera is the file's own first 48 bytes when it
// already has the 48-byte layout, else that layout built with the file's rate
// and sample count, so a writer can copy it unchanged.
struct TSonidoWav {
    TCabeceraWav Cabecera{};
    std::int32_t Frecuencia = 0;   // samples per second
    std::int32_t TamanoDatos = 0;  // bytes of the data chunk actually present
    std::size_t InicioDatos = 0;   // byte offset of the first sample
};

// Finds the "fmt " and "data" chunks by their tags. Throws std::runtime_error
// with a Spanish message naming `nombre` when the bytes are no RIFF/WAVE file
// or the sound is not 16-bit, one-channel PCM at a positive rate. A data
// chunk that claims more bytes than the file holds is cut to what is there.
TSonidoWav LeerSonidoWav(std::string_view bytes, const std::string& nombre);

// Sample k (from 0) of the data chunk, a signed 16-bit little-endian value.
std::int16_t MuestraWav(std::string_view bytes, const TSonidoWav& s, std::size_t k);

// The 48-byte header of a 16-bit mono PCM sound at `frecuencia` samples per
// second with `tamanoDatos` bytes of samples.
TCabeceraWav CabeceraWav48(std::int32_t frecuencia, std::int32_t tamanoDatos);

// Little-endian fields of a header.
std::int32_t Entero32Wav(const TCabeceraWav& c, int desplazamiento);
std::uint16_t Palabra16Wav(const TCabeceraWav& c, int desplazamiento);
void FijarEntero32Wav(TCabeceraWav& c, int desplazamiento, std::int32_t valor);

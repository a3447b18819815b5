// Shared set-up of the series-source and sound tests: a private working
// folder with the program's start values, a load context for calling the
// source routines directly, and small WAV files written byte by byte.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "entorno_serie.h"
#include "foundations/estadoinicial.h"
#include "foundations/opcionescarta.h"
#include "foundations/textoopciones.h"
#include "platform/archivos.h"
#include "signal/fuentesondas.h"

namespace entorno_sonido {

using namespace entorno_serie;

inline void Poner32(std::string& b, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) b += static_cast<char>((v >> (8 * k)) & 0xFF);
}
inline void Poner16(std::string& b, std::uint16_t v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>(v >> 8);
}

// A WAV with a format chunk of `largoFormato` bytes (16 for the standard
// 44-byte header, 20 for the 48-byte one); `tamano` overrides the data size
// written in the header (-1: the true size).
inline std::string Wav(const std::vector<std::int16_t>& muestras, std::uint32_t frecuencia, int largoFormato = 16,
                       std::uint16_t canales = 1, std::uint16_t bits = 16, long long tamano = -1) {
    std::string datos;
    for (std::int16_t m : muestras) Poner16(datos, static_cast<std::uint16_t>(m));
    std::string b = "RIFF";
    Poner32(b, static_cast<std::uint32_t>(4 + 8 + largoFormato + 8 + datos.size()));
    b += "WAVEfmt ";
    Poner32(b, static_cast<std::uint32_t>(largoFormato));
    Poner16(b, 1);
    Poner16(b, canales);
    Poner32(b, frecuencia);
    Poner32(b, frecuencia * canales * bits / 8);
    Poner16(b, static_cast<std::uint16_t>(canales * bits / 8));
    Poner16(b, bits);
    b.append(static_cast<std::size_t>(largoFormato - 16), '\0');
    b += "data";
    Poner32(b, static_cast<std::uint32_t>(tamano >= 0 ? tamano : static_cast<long long>(datos.size())));
    return b + datos;
}

inline std::int16_t Muestra16(const std::string& b, std::size_t desplazamiento) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(b[desplazamiento]) |
                                     static_cast<unsigned char>(b[desplazamiento + 1]) << 8);
}
inline std::int32_t Leer32(const std::string& b, std::size_t p) {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[p + k])) << (8 * k);
    return static_cast<std::int32_t>(v);
}

inline void Escribir(const std::string& nombre, const std::string& bytes) {
    ASSERT_TRUE(EscribirArchivoSeguro(CarpetaTrabajo() / RutaDe1252(nombre), bytes)) << nombre;
}

class EntornoFuentes : public EntornoSerie {
protected:
    void SetUp() override {
        EntornoSerie::SetUp();
        FijarValoresIniciales();
        FijarOpcionesPorDefecto();
        ArmonicoActual = 1.0;
        Subarmonico = 1.0;
        EdadDirecciones = 0.0;
        TextoGuante.clear();
        EscalaOndas = "0.7";
        PeriodoTransitos.clear();
        principal_ = std::make_unique<TSerieOndas>();
        segundo_ = std::make_unique<TSerieOndas>();
        principal_->fill(0);
        segundo_->fill(0);
    }
    void TearDown() override {
        ContextoOndas = nullptr;
        TextoGuante.clear();
        ArmonicoActual = 1.0;
        Subarmonico = 1.0;
        EdadDirecciones = 0.0;
        OndasComplejas = false;
        FijarValoresIniciales();
        EntornoSerie::TearDown();
    }
    // A context of its own for calling the source routines directly.
    void Contexto(TEfemerides* carta = nullptr) {
        contexto_.Principal = principal_.get();
        contexto_.Segundo = segundo_.get();
        contexto_.Cuentas = std::make_unique<TSerieOndas>();
        contexto_.Cuentas->fill(0);
        contexto_.Carta = carta;
        ContextoOndas = &contexto_;
        IniciarFuenteOndas();
    }
    // The parameter table from lines.
    static void Parametros(std::initializer_list<const char*> lineas) {
        VaciarParametros();
        int l = 0;
        for (const char* t : lineas) TablaParametros[++l] = t;
    }
    std::int32_t M(int i) const { return (*principal_)[static_cast<std::size_t>(i)]; }
    std::int32_t S(int i) const { return (*segundo_)[static_cast<std::size_t>(i)]; }

    std::unique_ptr<TSerieOndas> principal_, segundo_;
    TContextoCarga contexto_;
};

}  // namespace entorno_sonido

/*
 * Splits a stream of patch lines into blocks by counting line feeds, and works out how many
 * patches fit under a byte bound. Both take the block size from a file-level variable, which a
 * scoped test object changes and puts back on destruction. A TBloquesParches copies that size when
 * built, so a later change does not reach it.
 */
#include "platform/bloquesparches.h"

#include <algorithm>
#include <cstring>

namespace {
long long parchesPorBloque = ParchesPorBloque;
std::uintmax_t limiteEscritos = LimiteArchivoParches;
}  // namespace

long long ParchesPorBloqueEscritos() { return parchesPorBloque; }

std::uintmax_t LimiteArchivoParchesEscritos() { return limiteEscritos; }

TLimiteParchesDePrueba::TLimiteParchesDePrueba(std::uintmax_t bytes) : anterior_(limiteEscritos) {
    limiteEscritos = bytes;
}

TLimiteParchesDePrueba::~TLimiteParchesDePrueba() { limiteEscritos = anterior_; }

long long ParchesDentroDelLimite(long long bytesPorParche, long long bytesCabecera) {
    const long long limite = (long long)LimiteArchivoParchesEscritos();
    const long long porBloque = ParchesPorBloqueEscritos();
    bytesPorParche = std::max(1LL, bytesPorParche);
    if (bytesCabecera > limite) return 0;
    // Whole blocks first, then the patches of the last one after its header.
    const long long bloque = bytesCabecera + porBloque * bytesPorParche;
    const long long enteros = limite / bloque;
    const long long resto = limite - enteros * bloque;
    // With limit 100, header 10, patches of 10 bytes and 3 per block, a block is 40: two fit, and
    // the 20 left hold one more, giving 7. A rest shorter than the header adds none.
    return enteros * porBloque + std::clamp((resto - bytesCabecera) / bytesPorParche, 0LL, porBloque);
}

TBloquesDePrueba::TBloquesDePrueba(long long n) : anterior_(parchesPorBloque) {
    parchesPorBloque = std::max(1LL, n);
}

TBloquesDePrueba::~TBloquesDePrueba() { parchesPorBloque = anterior_; }

TBloquesParches::TBloquesParches(std::string_view titulo, std::string_view antes)
    : lineasPorBloque_(6 * ParchesPorBloqueEscritos()) {
    cabecera_.append(antes);
    cabecera_ += std::to_string(ParchesPorBloqueEscritos());
    cabecera_.append(titulo);
    cabecera_ += "\r\n";
    bytes_ = (long long)cabecera_.size();
}

void TBloquesParches::Anadir(std::string& salida, std::string_view trozo) {
    Pasar(trozo, [&salida](std::string_view t) { salida.append(t); });
}

std::size_t TBloquesParches::HastaFinDeBloque(std::string_view trozo) {
    const char* inicio = trozo.data();
    const char* fin = inicio + trozo.size();
    const char* p = inicio;
    while (lineas_ < lineasPorBloque_ && p < fin) {
        const void* salto = std::memchr(p, '\n', std::size_t(fin - p));
        // An unfinished line goes out uncounted; it counts once a later piece brings its line
        // feed.
        if (!salto) return trozo.size();
        p = static_cast<const char*>(salto) + 1;
        ++lineas_;
        ++total_;
    }
    return std::size_t(p - inicio);
}

/*
 * Translates a body code into a symbol-font character through two parallel strings, matched by
 * position.
 */
#include "foundations/mapaglifos.h"

std::string GlifoDeSimbolo(const std::string& codigo) {
    const std::string codigos = CodigosGlifos;
    // The fallback glyph goes in front, so matches shift by one: "h" at position 2 reads
    // glifos[3], "S".
    const std::string glifos = std::string("1") + CaracteresGlifos;
    const std::size_t p = codigo.empty() ? std::string::npos : codigos.find(codigo);
    return std::string(1, p == std::string::npos ? glifos[0] : glifos[p + 1]);
}

std::string GlifoDeLetra(char letra) { return GlifoDeSimbolo(std::string(1, letra)); }

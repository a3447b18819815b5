/*
 * Every draw advances one global 32-bit seed, so equal seeds replay equal sequences.
 */
#include "platform/aleatorio.h"

#include <chrono>

std::uint32_t RandSeed = 0;

void FijarSemilla(std::uint32_t semilla) { RandSeed = semilla; }

void Randomize() {
    auto t = std::chrono::steady_clock::now().time_since_epoch().count();
    RandSeed = static_cast<std::uint32_t>(t);
}

static std::uint32_t Siguiente() {
    RandSeed = RandSeed * 0x08088405u + 1u;
    return RandSeed;
}

double Random() { return Siguiente() * (1.0 / 4294967296.0); }

int Random(int n) {
    if (n <= 0) return 0;
    // The 64-bit product's high half stays below n: a draw of 0x80000000 with n = 10 gives 5.
    return static_cast<int>((static_cast<std::uint64_t>(Siguiente()) * static_cast<std::uint32_t>(n)) >> 32);
}

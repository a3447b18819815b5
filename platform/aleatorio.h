// The program's one random generator: a 32-bit linear congruential
// rule (seed = seed * 0x08088405 + 1, 32 bits), so that results that
// depend on it can be reproduced. Tests seed it with FijarSemilla.
#pragma once

#include <cstdint>

extern std::uint32_t RandSeed;

void FijarSemilla(std::uint32_t semilla);
void Randomize();               // seeds from the clock
double Random();                // uniform in [0, 1)
int Random(int n);              // uniform integer in 0 .. n-1 (0 when n <= 0)

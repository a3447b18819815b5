// Whole pixels for the toolkit's drawings, one rule for every file: the
// nearest integer with halves to the even neighbour; NaN gives 0 and values
// far off the page are held to +-1e9, so a wild scale never overflows an int.
#pragma once

#include <algorithm>

#include "foundations/utilidades.h"

inline int Redondo(double v) { return int(std::clamp<long long>(Round(v), -1000000000LL, 1000000000LL)); }

// printf-style formatting into a text, for listings and captions.
#pragma once

#include <string>

// The formatted text, of any length (empty when the format is refused).
std::string Fmt(const char* formato, ...) __attribute__((format(printf, 1, 2)));

#pragma once
// What the fuzz targets accept. A document read costs time in proportion to
// its size, and the fuzzers must run a thousand inputs a second under the
// sanitizers: larger inputs are turned away (and scripts/test.sh asks for no
// larger ones), and texts built from pieces stop growing at a fixed size.
#include <cstddef>

inline constexpr std::size_t kMaiorEntrada = 4096;
inline constexpr std::size_t kMaiorTextoComPecas = kMaiorEntrada;

#pragma once
// Keeps the values a target read from being optimised away. The sum is taken
// unsigned: the documents' numbers are any int the input holds, and a signed
// sum of them would overflow in the harness rather than in the reader.
#include <cstdint>

template <class... Valores>
void Usar(Valores... valores) {
  volatile std::uint64_t soma = (std::uint64_t{0} + ... + static_cast<std::uint64_t>(valores));
  (void)soma;
}

/*
 * Looks for "encoding" and a later "utf-8", in either letter case, within the first 50 bytes,
 * using a lowered local copy.
 */
#include "nfe/DeclaracaoUtf8.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace nfe {

bool BytesDeclaramUtf8(std::string_view bytes) {
  constexpr std::size_t kInicio = 50;
  // A whole block lowered at once, with no branch a byte.
  std::array<unsigned char, 64> minusculas{};
  const std::size_t n = std::min(bytes.size(), kInicio);
  std::memcpy(minusculas.data(), bytes.data(), n);
  // The unsigned subtraction tests both bounds at once: '@' gives 255 and stays, 'C' gives 2 and
  // becomes 'c'.
  for (unsigned char& c : minusculas)
    c = static_cast<unsigned char>(c + (static_cast<unsigned char>(c - 'A') < 26 ? 32 : 0));
  const std::string_view inicio(reinterpret_cast<const char*>(minusculas.data()), n);
  const std::size_t encoding = inicio.find("encoding");
  const std::size_t utf8 = inicio.find("utf-8");
  return encoding != std::string_view::npos && utf8 != std::string_view::npos && utf8 > encoding;
}

}  // namespace nfe

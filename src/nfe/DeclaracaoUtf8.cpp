#include "nfe/DeclaracaoUtf8.h"

#include <algorithm>
#include <array>

namespace nfe {

bool BytesDeclaramUtf8(std::string_view bytes) {
  constexpr std::size_t kInicio = 50;
  std::array<char, kInicio> minusculas;
  const std::size_t n = std::min(bytes.size(), kInicio);
  for (std::size_t i = 0; i < n; ++i) {
    const char c = bytes[i];
    minusculas[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  }
  const std::string_view inicio(minusculas.data(), n);
  const std::size_t encoding = inicio.find("encoding");
  const std::size_t utf8 = inicio.find("utf-8");
  return encoding != std::string_view::npos && utf8 != std::string_view::npos && utf8 > encoding;
}

}  // namespace nfe

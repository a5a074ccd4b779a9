/*
 * Makes control characters visible in one pass over the bytes; both public functions share Escapar
 * and differ only in whether line feeds and tabs survive.
 */
#include "cli/Visivel.h"

#include <cstdio>

namespace cli {

namespace {

std::string Escapar(std::string_view s, bool manterLinhas) {
  std::string r;
  r.reserve(s.size());
  char codigo[8];
  for (std::size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (manterLinhas && (c == '\n' || c == '\t')) {
      r += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      std::snprintf(codigo, sizeof codigo, "\\x%02X", c);
      r += codigo;
    } else if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(s[i + 1]) <= 0x9F) {
      std::snprintf(codigo, sizeof codigo, "\\u%04X", static_cast<unsigned char>(s[++i]));
      r += codigo;
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}

}  // namespace

std::string Visivel(std::string_view utf8) {
  return Escapar(utf8, false);
}

std::string VisivelEmMensagem(std::string_view utf8) {
  return Escapar(utf8, true);
}

}  // namespace cli

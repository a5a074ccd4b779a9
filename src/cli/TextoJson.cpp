/*
 * Builds a quoted JSON literal: a round trip through Texto first replaces invalid sequences, then
 * the bytes are escaped one by one.
 */
#include "cli/TextoJson.h"

#include <cstdio>

#include "xml/Texto.h"

namespace cli {

std::string TextoJson(std::string_view utf8) {
  std::string valido = TextoToUtf8(Utf8ToTexto(utf8));
  std::string r = "\"";
  // Unsigned, so the bytes of multi-byte characters compare above 0x20 and are copied unchanged.
  for (unsigned char c : valido) {
    switch (c) {
      case '"':
        r += "\\\"";
        break;
      case '\\':
        r += "\\\\";
        break;
      case '\n':
        r += "\\n";
        break;
      case '\r':
        r += "\\r";
        break;
      case '\t':
        r += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char u[8];
          std::snprintf(u, sizeof u, "\\u%04x", c);
          r += u;
        } else {
          r += static_cast<char>(c);
        }
    }
  }
  return r + "\"";
}

}  // namespace cli

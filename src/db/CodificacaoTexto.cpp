/*
 * Decides how bytes of unknown encoding are read, and handles the single-byte form used on the
 * connection. The only test is validity as UTF-8: one bad sequence anywhere makes the whole input
 * go through Widen instead.
 */
#include "db/CodificacaoTexto.h"

#include <cstdint>

namespace db {

namespace {

// Length of the UTF-8 sequence at s[i], 0 when it is not a valid one.
std::size_t SequenciaUtf8(std::string_view s, std::size_t i) {
  auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  std::uint8_t c = b(i);
  if (c < 0x80) return 1;
  // 0x80 to 0xC1 give 0: they are continuation bytes or could only start overlong forms. 0xF5 and
  // above get 3 here and are refused on the next line.
  std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
  if (n == 0 || c >= 0xF5 || i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((b(i + k) & 0xC0) != 0x80) return 0;
  // Overlong three- and four-byte forms, surrogates, beyond U+10FFFF.
  if ((c == 0xE0 && b(i + 1) < 0xA0) || (c == 0xED && b(i + 1) > 0x9F) ||
      (c == 0xF0 && b(i + 1) < 0x90) || (c == 0xF4 && b(i + 1) > 0x8F))
    return 0;
  return n;
}

bool Utf8Valido(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = SequenciaUtf8(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

}  // namespace

Texto DecodificarBytes(std::string_view bytes) {
  return Utf8Valido(bytes) ? Utf8ToTexto(bytes) : Widen(bytes);
}

std::string CodificarLatin1(TextoView texto) {
  std::string bytes;
  bytes.reserve(texto.size());
  // Works by UTF-16 unit, so a surrogate pair becomes two '?'.
  for (char16_t c : texto) bytes.push_back(c < 0x100 ? static_cast<char>(c) : '?');
  return bytes;
}

char MaiusculaLatin1(char c) {
  auto u = static_cast<std::uint8_t>(c);
  // 0xF7 is the division sign, not a letter.
  bool minuscula = (u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7);
  return minuscula ? static_cast<char>(u - 0x20) : c;
}

}  // namespace db

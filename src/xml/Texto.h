#pragma once
// Text kinds of the loading roads: 16-bit text and 8-bit byte strings read
// through the single-byte code page (Windows-1252), plus the small text
// operations every reader uses. Positions are 1-based; 0 means "not found".
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

using Texto = std::u16string;
using TextoView = std::u16string_view;
// Bytes standing for characters of the single-byte code page.
using ByteString = std::string;

// Every byte becomes its Windows-1252 character; the five unassigned bytes
// (81, 8D, 8F, 90, 9D) become the C1 controls of the same number, so
// Narrow(Widen(b)) == b for every byte string.
Texto Widen(std::string_view bytes);
// Widen(bytes) == texto, without building the widened text.
bool WidenIgual(std::string_view bytes, TextoView texto);
// Every character becomes its Windows-1252 byte; a character the page lacks
// becomes a look-alike (a Latin letter without its diacritic) or '?'.
ByteString Narrow(TextoView texto);

// UTF-8 decoding that never fails: every invalid sequence gives U+FFFD.
Texto Utf8ToTexto(std::string_view utf8);
// Standard UTF-8 encoding; an unpaired surrogate is encoded as U+FFFD.
std::string TextoToUtf8(TextoView texto);

// 1-based position of the first occurrence of sub in s at or after `desde`, 0 when absent.
std::size_t Pos(TextoView sub, TextoView s, std::size_t desde = 1);
std::size_t Pos(std::string_view sub, std::string_view s, std::size_t desde = 1);
// std::string_view::find by the search behind Pos: 0-based, npos when absent.
std::size_t Procurar(std::string_view s, std::string_view sub, std::size_t inicio = 0);
// Substring from 1-based `inicio`, `n` characters: a start below 1 counts as 1,
// a negative count as 0, and the copy stops at the end of s.
// Inline: the tag reader takes a field's content with them, ~135 times a document.
inline TextoView Copy(TextoView s, long long inicio, long long n) {
  if (inicio < 1) inicio = 1;
  if (n < 0) n = 0;
  const auto start = static_cast<std::size_t>(inicio - 1);
  if (start >= s.size()) return {};
  return s.substr(start, static_cast<std::size_t>(n));
}
TextoView CopyFrom(TextoView s, long long inicio);
// Removes leading and trailing characters with codes up to 32.
inline TextoView Trim(TextoView s) {
  std::size_t b = 0, e = s.size();
  while (b < e && s[b] <= 32) ++b;
  while (e > b && s[e - 1] <= 32) --e;
  return s.substr(b, e - b);
}
TextoView TrimRight(TextoView s);
std::string_view Trim(std::string_view s);
// No character of the text is above U+007F. SoAsciiSimples is the plain
// loop; SoAscii looks at eight characters a step and must equal it.
bool SoAsciiSimples(TextoView s);
bool SoAscii(TextoView s);
// Changes ASCII a-z into A-Z and nothing else (lengths and positions keep).
Texto UpperAscii(TextoView s);
Texto LowerAscii(TextoView s);
// Replaces every occurrence of `de` (left to right, not rescanning inserted text).
Texto ReplaceAll(TextoView s, TextoView de, TextoView para);
std::string ReplaceAll(std::string_view s, std::string_view de, std::string_view para);
bool Contains(TextoView s, TextoView sub);

// A path as text, for every output (windows, CSV, JSON, tables, exports,
// messages), never failing and the same everywhere: on Windows its UTF-16
// name (an unpaired surrogate as U+FFFD); elsewhere its bytes read as UTF-8,
// each byte that is not part of valid UTF-8 read as Latin-1 (a "Mar\xE7o"
// copied from an old Windows machine is "Março").
Texto CaminhoParaTexto(const std::filesystem::path& caminho);
// The same text in UTF-8.
std::string CaminhoUtf8(const std::filesystem::path& caminho);
// The same with "/" between the parts on every system.
std::string CaminhoGenericoUtf8(const std::filesystem::path& caminho);
// Bytes read as UTF-8 where they are valid UTF-8 and as Latin-1 where not.
Texto Utf8OuLatin1ParaTexto(std::string_view bytes);

// Text literal helper for messages kept in UTF-8 source strings.
inline Texto T(std::string_view utf8) {
  return Utf8ToTexto(utf8);
}

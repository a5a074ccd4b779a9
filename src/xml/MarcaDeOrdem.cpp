/*
 * Matches the leading bytes against three fixed marks; the UTF-16 check and the decoder both rely
 * on that one match, so they agree on every input.
 */
#include "xml/MarcaDeOrdem.h"

TMarcaDeOrdem MarcaDeOrdem(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return TMarcaDeOrdem::utf8;
  if (bytes.starts_with("\xFF\xFE")) return TMarcaDeOrdem::utf16le;
  if (bytes.starts_with("\xFE\xFF")) return TMarcaDeOrdem::utf16be;
  return TMarcaDeOrdem::nenhuma;
}

bool ComecaPorMarcaUtf16(std::string_view bytes) {
  const TMarcaDeOrdem m = MarcaDeOrdem(bytes);
  return m == TMarcaDeOrdem::utf16le || m == TMarcaDeOrdem::utf16be;
}

Texto Utf16ParaTexto(std::string_view bytes, bool bigEndian) {
  Texto r;
  // The extra unit leaves room for the U+FFFD of an odd last byte.
  r.reserve(bytes.size() / 2 + 1);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    // Bytes 41 00 give 0x0041 in little-endian order and 0x4100 in big-endian; surrogates are
    // copied unchecked.
    r.push_back(static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a)));
  }
  if (bytes.size() % 2 != 0) r.push_back(u'\uFFFD');
  return r;
}

std::optional<Texto> DecodificarPelaMarca(std::string_view bytes) {
  switch (MarcaDeOrdem(bytes)) {
    case TMarcaDeOrdem::utf8:
      return Utf8ToTexto(bytes.substr(3));
    case TMarcaDeOrdem::utf16le:
      return Utf16ParaTexto(bytes.substr(2), false);
    case TMarcaDeOrdem::utf16be:
      return Utf16ParaTexto(bytes.substr(2), true);
    case TMarcaDeOrdem::nenhuma:
      break;
  }
  // Distinct from an empty text, which a file holding only its mark yields.
  return std::nullopt;
}

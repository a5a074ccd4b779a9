#include "cfe/CargaArquivo.h"

#include <string>

namespace {

// An odd last byte cannot be a UTF-16 unit and becomes U+FFFD.
Texto Utf16(std::string_view bytes, bool bigEndian) {
  Texto r;
  r.reserve(bytes.size() / 2 + 1);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    r.push_back(static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a)));
  }
  if (bytes.size() % 2 != 0) r.push_back(u'\uFFFD');
  return r;
}

TTextoArquivo Decodificar(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return {Narrow(Utf8ToTexto(bytes.substr(3))), true};
  if (bytes.starts_with("\xFF\xFE")) return {Narrow(Utf16(bytes.substr(2), false)), true};
  if (bytes.starts_with("\xFE\xFF")) return {Narrow(Utf16(bytes.substr(2), true)), true};
  // Windows-1252 widened and narrowed again gives the same bytes.
  return {ByteString(bytes), false};
}

// Lines end at CR LF, CR or LF; each line comes back followed by CR LF.
ByteString LinhasComCrLf(std::string_view t) {
  ByteString r;
  r.reserve(t.size() + t.size() / 32 + 2);
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r' || t[i] == '\n') {
      if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
      r.append("\r\n");
    } else {
      r.push_back(t[i]);
    }
  }
  if (!t.empty() && t.back() != '\r' && t.back() != '\n') r.append("\r\n");
  return r;
}

}  // namespace

TTextoArquivo TextoAnsiDeBytes(std::string_view bytes) {
  TTextoArquivo r = Decodificar(bytes);
  r.texto = LinhasComCrLf(r.texto);
  return r;
}

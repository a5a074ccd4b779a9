#include "cfe/CargaArquivo.h"

#include <string>

#include "xml/MarcaDeOrdem.h"

namespace {

TTextoArquivo Decodificar(std::string_view bytes) {
  if (std::optional<Texto> t = DecodificarPelaMarca(bytes)) return {Narrow(*t), true};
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

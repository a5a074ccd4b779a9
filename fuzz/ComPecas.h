#pragma once
// Bytes below the number of pieces stand for those pieces of a document, so
// that a fuzzer reaches the tags that steer a reader without a corpus.
#include <span>
#include <string>
#include <string_view>

#include "Limites.h"

// The text stops at the first piece that would take it past kMaiorTextoComPecas.
inline std::string ComPecas(std::string_view bytes, std::span<const std::string_view> pecas) {
  std::string texto;
  for (char c : bytes) {
    if (texto.size() + (static_cast<unsigned char>(c) < pecas.size()
                            ? pecas[static_cast<unsigned char>(c)].size()
                            : 1) >
        kMaiorTextoComPecas)
      break;
    const auto b = static_cast<unsigned char>(c);
    if (b < pecas.size())
      texto += pecas[b];
    else
      texto += c;
  }
  return texto;
}

#pragma once
// Bytes below the number of pieces stand for those pieces of a document, so
// that a fuzzer reaches the tags that steer a reader without a corpus.
#include <span>
#include <string>
#include <string_view>

inline std::string ComPecas(std::string_view bytes, std::span<const std::string_view> pecas) {
  std::string texto;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < pecas.size())
      texto += pecas[b];
    else
      texto += c;
  }
  return texto;
}

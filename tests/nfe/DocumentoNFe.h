#pragma once
// Small NF-e document texts for the reader tests, as the loader hands them
// to the reader (decoded, without the default namespace).
#include <string>
#include <string_view>

#include "xml/Texto.h"

namespace teste {

inline constexpr std::string_view kChave = "35240512345678000190650010000123451000123456";

// An NFe whose infNFe has the given version and holds `corpo`.
inline Texto Documento(std::string_view versao, std::string_view corpo) {
  return T("<NFe><infNFe Id=\"NFe" + std::string(kChave) + "\" versao=\"" + std::string(versao) +
           "\">" + std::string(corpo) + "</infNFe></NFe>");
}

}  // namespace teste

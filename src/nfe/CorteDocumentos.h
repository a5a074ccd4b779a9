#pragma once
// Where a single-byte text of NF-e documents is cut into documents.
#include <cstddef>
#include <string_view>
#include <vector>

namespace nfe {

struct TCorte {
  std::size_t inicio = 0;
  std::size_t tamanho = 0;
  friend bool operator==(const TCorte&, const TCorte&) = default;
};

// The documents of the text, in order: each ends at the end of the first
// nfeProc (or procNFe) wrapper of the remaining text when there is one, else
// at its first </NFe>, and the next starts at the first non-blank after it.
// Text after the last closing tag is dropped.
std::vector<TCorte> CortarDocumentosSimples(std::string_view texto);

// Fast path for CortarDocumentosSimples, which it must equal: inside a
// wrapper, any "</NFe>" before the wrapper's end shows that a document is
// there, and looking back from that end finds one at once where the simple
// cut searches the text from its start.
std::vector<TCorte> CortarDocumentos(std::string_view texto);

}  // namespace nfe

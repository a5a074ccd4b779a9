#pragma once
// Cuts the item texts (det) out of the single-byte copy of a sale document,
// one at a time. The results are those of the plain rule: the items lie
// between the first "<det nItem=" and the first "<total" of the copy; each
// item runs from the first "<det nItem=" through the first "</det>" of what
// is left, and is removed from what is left before the next one is cut. The
// cutting stops when what is left has no "<det nItem=" followed by "</det>".
//
// What is left is kept as a short leftover in front (the text that preceded
// earlier items, which never holds a whole start or end tag) plus an
// untouched tail of the copy, so every cut costs about the length of its item
// instead of the length of what is left.
#include <array>
#include <cstddef>
#include <string_view>

#include "xml/Texto.h"

class TRecorteItens {
 public:
  // `documento` must outlive the cutter.
  explicit TRecorteItens(std::string_view documento);

  // The next item text, from its "<det nItem=" through its "</det>"; false
  // when there is none (and from then on).
  bool Proximo(ByteString& item);

 private:
  // Position in what is left (leftover + tail) of the first occurrence of
  // padrao `k`, npos when there is none.
  std::size_t Primeira(std::size_t k);

  std::string_view itens_;
  ByteString frente_;
  std::size_t inicioCauda_ = 0;
  // Per pattern, the first occurrence in itens_ at or after inicioCauda_.
  std::array<std::size_t, 2> proxima_{};
};

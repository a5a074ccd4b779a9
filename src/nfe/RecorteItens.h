#pragma once
// Cuts the det elements out of the single-byte document text, one at a time.
// The results are those of removing each element from the item text and
// searching that text again from its start, but the cost is linear: the text
// left in front of the removed elements is never searched again, except
// where it meets the rest of the text.
#include <cstddef>
#include <string>
#include <string_view>

namespace nfe {

class TRecorteItens {
 public:
  // The item text: from the first "<det nItem=" up to the first "<total",
  // without its CR LF pairs. Without "<total", or with it first, it is empty.
  explicit TRecorteItens(std::string_view arquivo);

  // The next element: from the first "<det nItem=" of the item text through
  // the end of its first "</det>", then removed from the item text. A
  // "</det>" that comes first is dropped with the text before it. Empty when
  // either tag is missing.
  std::string Proximo();
  // Where the last element lies, byte for byte, in the text given to the
  // constructor; npos when it was pieced together around removed elements or
  // lost CR LF pairs on the way.
  std::size_t OrigemNoArquivo() const { return origem_; }

 private:
  // 0-based position of `busca` in the item text (prefixo_ then the text
  // from cursor_), npos when absent.
  std::size_t Encontrar(std::string_view busca) const;
  // Drops the item text before position `fim`, which lies past the prefix.
  void Descartar(std::size_t fim);

  std::string itens_;
  // What is left of itens_ starts here.
  std::size_t cursor_ = 0;
  // Text that stood in front of elements already removed. It holds no whole
  // "<det nItem=" nor "</det>", so only its end can start a match.
  std::string prefixo_;
  // Where itens_ starts in the given text, when it is that text unchanged.
  std::size_t inicioNoArquivo_ = std::string::npos;
  std::size_t origem_ = std::string::npos;
};

// The item number as written in the element: the text that starts just after
// the quote of the first "nItem=", as long as the position of the element's
// first `aspas`, cut before its first `aspas`.
std::string TextoNItem(std::string_view elemento, char aspas);

}  // namespace nfe

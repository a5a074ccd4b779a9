#pragma once
// Cuts the det elements out of the document text, one at a time.
// The results are those of removing each element from the item text and
// searching that text again from its start, but the cost is linear: the text
// left in front of the removed elements is never searched again, except
// where it meets the rest of the text.
#include <cstddef>
#include <string>
#include <string_view>

#include "xml/Texto.h"

namespace nfe {

// A text without its CR LF pairs (each "\r\n" found from the left removed),
// made only as far as the searches reach and dropped behind them, so that a
// large item window is never copied whole. A text without pairs is used as
// it is.
class TJanelaSemCrLf {
 public:
  // `pedaco`: characters of the origin made at a time.
  explicit TJanelaSemCrLf(TextoView origem, std::size_t pedaco = std::size_t{1} << 14);
  // True when the text had no pair, and positions are those of the origin.
  bool SemPares() const { return semPares_; }
  // 0-based position of `busca` at or after `de`, npos when absent.
  std::size_t Procurar(TextoView busca, std::size_t de);
  // Up to n characters from `de`, valid until the next call.
  TextoView Trecho(std::size_t de, std::size_t n);
  // Nothing before `de` will be asked for again.
  void Descartar(std::size_t de);

 private:
  // Appends the next piece of the origin without its pairs; false at its end.
  bool Estender();

  TextoView origem_;
  std::size_t pedaco_;
  bool semPares_;
  std::size_t lidos_ = 0;  // characters of the origin already appended
  Texto feito_;            // the text from position base_ on
  std::size_t base_ = 0;
};

class TRecorteItens {
 public:
  // The item text: from the first "<det nItem=" up to the first "<total",
  // without its CR LF pairs. Without "<total", or with it first, it is empty.
  // `pedaco` is the step of the item text made at a time when it has CR LF pairs.
  explicit TRecorteItens(TextoView arquivo, std::size_t pedaco = std::size_t{1} << 14);

  // The next element: from the first "<det nItem=" of the item text through
  // the end of its first "</det>", then removed from the item text. A
  // "</det>" that comes first is dropped with the text before it. Empty when
  // either tag is missing. Valid until the next call, and while the given
  // text lasts: an element that stands unchanged in it is not copied.
  TextoView Proximo();
  // Where the last element lies, byte for byte, in the text given to the
  // constructor; npos when it was pieced together around removed elements or
  // lost CR LF pairs on the way.
  std::size_t OrigemNoArquivo() const { return origem_; }

 private:
  // `janela`: the item text's window in `arquivo`.
  TRecorteItens(TextoView arquivo, TextoView janela, std::size_t pedaco);
  // 0-based position of `busca` in the item text (prefixo_ then the text
  // from cursor_), npos when absent.
  std::size_t Encontrar(TextoView busca);
  // Drops the item text before position `fim`, which lies past the prefix.
  void Descartar(std::size_t fim);

  TJanelaSemCrLf itens_;
  // What is left of itens_ starts here.
  std::size_t cursor_ = 0;
  // Text that stood in front of elements already removed. It holds no whole
  // "<det nItem=" nor "</det>", so only its end can start a match.
  Texto prefixo_;
  // Where itens_ starts in the given text, when it is that text unchanged.
  std::size_t inicioNoArquivo_ = std::string::npos;
  std::size_t origem_ = std::string::npos;
  // The last element, when it had to be pieced together or made.
  Texto elemento_;
};

// The item number as written in the element: the text that starts just after
// the quote of the first "nItem=", as long as the position of the element's
// first `aspas`, cut before its first `aspas`.
Texto TextoNItem(TextoView elemento, char16_t aspas);

}  // namespace nfe

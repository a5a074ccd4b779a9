#pragma once
// The Id of a CF-e sale or cancellation as the readers keep it.
#include <algorithm>

#include "xml/ChaveAcesso.h"
#include "xml/Texto.h"

namespace cfe {

// Upper-cased, with every "CFE" removed; but a key of 44 characters
// [0-9A-Z] starting with a digit, after a "CFe" prefix or bare, only loses
// the prefix: an alphanumeric CNPJ inside the key may hold the letters CFE.
// Numeric keys read the same either way.
inline Texto IdDoCFe(TextoView id) {
  Texto maiusculo = UpperAscii(id);
  TextoView chave = maiusculo;
  if (chave.starts_with(u"CFE")) chave.remove_prefix(3);
  bool ehChave = chave.size() == kComprimentoChave && chave[0] >= u'0' && chave[0] <= u'9' &&
                 std::all_of(chave.begin(), chave.end(), [](char16_t c) {
                   return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z');
                 });
  return ehChave ? Texto(chave) : ReplaceAll(maiusculo, u"CFE", u"");
}

}  // namespace cfe

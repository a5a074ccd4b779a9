#pragma once
// Field tables and the repeated-group loop shared by the item and closing
// group steps of the NF-e reader.
#include <span>

#include "nfe/AtalhosConversao.h"
#include "nfe/CamposLeitor.h"
#include "xml/Leitor.h"

namespace nfe {

// A decimal field of the current group into a Currency member.
template <class T>
struct CampoValor {
  TNomeTag tag;
  TTipoCampo tipo;
  Currency T::*membro;
};

// A text field (tcStr or tcEsp) of the current group into a text member.
template <class T>
struct CampoTexto {
  TNomeTag tag;
  Texto T::*membro;
  TTipoCampo tipo = tcStr;
};

template <class T, class D>
void LerValores(TLeitor& leitor, D& destino, std::span<const CampoValor<T>> campos) {
  for (const auto& c : campos) static_cast<T&>(destino).*c.membro = LerValor(leitor, c.tag, c.tipo);
}

template <class T, class D>
void LerTextos(TLeitor& leitor, D& destino, std::span<const CampoTexto<T>> campos) {
  for (const auto& c : campos) static_cast<T&>(destino).*c.membro = LerTexto(leitor, c.tag, c.tipo);
}

// A coded field read with `tipo`, printed as text (a number without leading
// zeros) and converted by its table; the flag is ignored.
template <class E>
E LerCodigoComo(TLeitor& leitor, const TNomeTag& tag, TTipoCampo tipo,
                E (*conversao)(bool&, TextoView)) {
  bool ok = false;
  return conversao(ok, TextoDoCodigo(leitor.rCampo(tipo, tag)));
}

// Empties `colecao`, then adds one item per occurrence of `tag` at `nivel`,
// in document order, each read by `ler` with its group current.
template <class Colecao, class Leitura>
void LerRepetidos(TLeitor& leitor, int nivel, const TNomeTag& tag, Colecao& colecao, Leitura ler) {
  colecao.Clear();
  for (int i = 1; !leitor.rExtrai(nivel, tag, u"", i).empty(); ++i) ler(colecao.New());
}

}  // namespace nfe

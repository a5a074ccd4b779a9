/*
 * Walks a cursor over a view of the item block instead of erasing text. The constructor narrows
 * the view and records each tag's first hit; Proximo then asks Primeira for both tags, copies the
 * item out, moves the skipped text into the leftover and sets the cursor past the end tag.
 * Positions count the leftover first and the tail after it.
 */
#include "cfe/RecorteItens.h"

#include <algorithm>

namespace {
constexpr std::size_t npos = std::string_view::npos;
constexpr std::array<std::string_view, 2> kPadroes = {"<det nItem=", "</det>"};
constexpr std::size_t kInicio = 0, kFim = 1;
}  // namespace

TRecorteItens::TRecorteItens(std::string_view documento) {
  std::size_t inicio = Procurar(documento, kPadroes[kInicio]);
  std::size_t total = Procurar(documento, "<total");
  if (inicio != npos && total != npos && inicio < total)
    itens_ = documento.substr(inicio, total - inicio);
  for (std::size_t k = 0; k < kPadroes.size(); ++k) proxima_[k] = Procurar(itens_, kPadroes[k]);
}

std::size_t TRecorteItens::Primeira(std::size_t k) {
  std::string_view padrao = kPadroes[k];
  // An occurrence that starts in the leftover must end in the tail.
  std::size_t cauda = std::min(frente_.size(), padrao.size() - 1);
  // With a leftover ending in "</d" and a tail starting with "et>", the join finds the tag that
  // begins in the leftover; hits that begin in the tail are left to proxima_.
  ByteString juncao = frente_.substr(frente_.size() - cauda);
  juncao.append(itens_.substr(inicioCauda_, padrao.size() - 1));
  std::size_t p = juncao.find(padrao);
  if (p != npos && p < cauda) return frente_.size() - cauda + p;

  if (proxima_[k] != npos && proxima_[k] < inicioCauda_)
    proxima_[k] = Procurar(itens_, padrao, inicioCauda_);
  return proxima_[k] == npos ? npos : frente_.size() + (proxima_[k] - inicioCauda_);
}

bool TRecorteItens::Proximo(ByteString& item) {
  std::size_t inicio = Primeira(kInicio);
  std::size_t fim = Primeira(kFim);
  if (inicio == npos || fim == npos || fim < inicio) return false;
  fim += kPadroes[kFim].size();

  // The end tag lies wholly in the tail, since it follows the whole start tag.
  std::size_t tamanhoFrente = frente_.size();
  item.clear();
  if (inicio < tamanhoFrente) item.append(frente_, inicio);
  std::size_t deCauda = inicio > tamanhoFrente ? inicio - tamanhoFrente : 0;
  // With a leftover of 3, inicio 5 and fim 25, this skips 2 tail bytes and copies 20.
  item.append(itens_.substr(inicioCauda_ + deCauda, fim - tamanhoFrente - deCauda));

  if (inicio <= tamanhoFrente)
    frente_.resize(inicio);
  else
    frente_.append(itens_.substr(inicioCauda_, inicio - tamanhoFrente));
  inicioCauda_ += fim - tamanhoFrente;
  return true;
}

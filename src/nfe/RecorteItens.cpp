#include "nfe/RecorteItens.h"

#include <algorithm>

#include "xml/Texto.h"

namespace nfe {
namespace {

constexpr std::string_view kInicioDet = "<det nItem=";
constexpr std::string_view kFimDet = "</det>";
constexpr std::string_view kTotal = "<total";

constexpr std::size_t npos = std::string::npos;

std::string SemCrLf(std::string_view texto) {
  std::string r;
  r.reserve(texto.size());
  std::size_t de = 0;
  for (std::size_t cr = texto.find("\r\n"); cr != npos; cr = texto.find("\r\n", de)) {
    r.append(texto, de, cr - de);
    de = cr + 2;
  }
  r.append(texto, de);
  return r;
}
}  // namespace

TRecorteItens::TRecorteItens(std::string_view arquivo) {
  const std::size_t fim = Procurar(arquivo, kTotal);
  if (fim == npos) return;
  const std::size_t inicio = Procurar(arquivo, kInicioDet);
  // A missing "<det nItem=" counts as position 0: the window then runs from
  // the start through the "<" of "<total", and removing its CR LF pairs may
  // still join a "<det" and an " nItem=".
  std::string_view trecho;
  if (inicio == npos)
    trecho = arquivo.substr(0, fim + 1);
  else if (inicio < fim)
    trecho = arquivo.substr(inicio, fim - inicio);
  else
    return;
  itens_ = SemCrLf(trecho);
  if (itens_.size() == trecho.size())
    inicioNoArquivo_ = static_cast<std::size_t>(trecho.data() - arquivo.data());
}

std::size_t TRecorteItens::Encontrar(std::string_view busca) const {
  // A match that starts in the prefix must end in the rest of the text.
  const std::size_t cauda = std::min(prefixo_.size(), busca.size() - 1);
  if (cauda > 0) {
    std::string juncao = prefixo_.substr(prefixo_.size() - cauda);
    juncao.append(std::string_view(itens_).substr(cursor_, busca.size() - 1));
    const std::size_t p = juncao.find(busca);
    if (p != npos && p < cauda) return prefixo_.size() - cauda + p;
  }
  const std::size_t p = Procurar(itens_, busca, cursor_);
  return p == npos ? npos : prefixo_.size() + (p - cursor_);
}

std::string TRecorteItens::Proximo() {
  origem_ = npos;
  std::size_t inicio = Encontrar(kInicioDet);
  std::size_t fimTag = Encontrar(kFimDet);
  // "</det>" cannot overlap "<det nItem=", so it lies wholly after it or
  // before it. Before it, it closes an element that does not match (another
  // attribute first, two blanks): that element is skipped, not the rest.
  while (inicio != npos && fimTag != npos && fimTag < inicio) {
    // The "<det nItem=" found stays the first one, now nearer the start:
    // searching it again would rescan the same text for every stray "</det>".
    const std::size_t descartado = fimTag + kFimDet.size();
    Descartar(descartado);
    inicio -= descartado;
    fimTag = Encontrar(kFimDet);
  }
  if (inicio == npos || fimTag == npos) return {};
  const std::size_t fim = fimTag + kFimDet.size();

  // The element ends in the rest of the text, though it may start in the prefix.
  const std::size_t tamanhoPrefixo = prefixo_.size();
  const std::size_t fimNoTexto = cursor_ + (fim - tamanhoPrefixo);
  std::string elemento;
  if (inicio < tamanhoPrefixo) {
    elemento = prefixo_.substr(inicio);
    elemento.append(itens_, cursor_, fimNoTexto - cursor_);
    prefixo_.resize(inicio);
  } else {
    const std::size_t inicioNoTexto = cursor_ + (inicio - tamanhoPrefixo);
    elemento = itens_.substr(inicioNoTexto, fimNoTexto - inicioNoTexto);
    if (inicioNoArquivo_ != npos) origem_ = inicioNoArquivo_ + inicioNoTexto;
    prefixo_.append(itens_, cursor_, inicioNoTexto - cursor_);
  }
  cursor_ = fimNoTexto;
  return elemento;
}

void TRecorteItens::Descartar(std::size_t fim) {
  cursor_ += fim - prefixo_.size();
  prefixo_.clear();
}

std::string TextoNItem(std::string_view elemento, char aspas) {
  const std::size_t atributo = elemento.find("nItem=");
  const std::size_t primeiraAspa = elemento.find(aspas);
  if (atributo == npos || primeiraAspa == npos) return {};
  const std::size_t inicio = atributo + 7;  // past "nItem=" and its quote
  if (inicio >= elemento.size()) return {};
  std::string_view texto = elemento.substr(inicio, primeiraAspa + 1);
  return std::string(texto.substr(0, texto.find(aspas)));
}

}  // namespace nfe

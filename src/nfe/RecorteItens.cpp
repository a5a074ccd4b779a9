#include "nfe/RecorteItens.h"

#include <algorithm>

#include "xml/Texto.h"

namespace nfe {
namespace {

constexpr TextoView kInicioDet = u"<det nItem=";
constexpr TextoView kFimDet = u"</det>";
constexpr TextoView kTotal = u"<total";

constexpr std::size_t npos = TextoView::npos;

// 0-based position of sub in s at or after `inicio`, npos when absent.
std::size_t Achar(TextoView s, TextoView sub, std::size_t inicio = 0) {
  const std::size_t p = Pos(sub, s, inicio + 1);
  return p == 0 ? npos : p - 1;
}

// The window of the item text in the given one; empty when there is none.
TextoView JanelaDosItens(TextoView arquivo) {
  const std::size_t fim = Achar(arquivo, kTotal);
  if (fim == npos) return arquivo.substr(0, 0);
  const std::size_t inicio = Achar(arquivo, kInicioDet);
  // A missing "<det nItem=" counts as position 0: the window then runs from
  // the start through the "<" of "<total", and removing its CR LF pairs may
  // still join a "<det" and an " nItem=".
  if (inicio == npos) return arquivo.substr(0, fim + 1);
  if (inicio < fim) return arquivo.substr(inicio, fim - inicio);
  return arquivo.substr(0, 0);
}

}  // namespace

TJanelaSemCrLf::TJanelaSemCrLf(TextoView origem, std::size_t pedaco)
    : origem_(origem),
      pedaco_(std::max<std::size_t>(pedaco, 1)),
      semPares_(Achar(origem, u"\r\n") == npos) {}

bool TJanelaSemCrLf::Estender() {
  if (lidos_ >= origem_.size()) return false;
  std::size_t fim = std::min(origem_.size(), lidos_ + pedaco_);
  // A CR at the end of a piece may pair with what comes after it.
  while (origem_[fim - 1] == u'\r' && fim < origem_.size()) ++fim;
  const TextoView pedaco = origem_.substr(lidos_, fim - lidos_);
  std::size_t de = 0;
  for (std::size_t cr = Achar(pedaco, u"\r\n"); cr != npos; cr = Achar(pedaco, u"\r\n", de)) {
    feito_.append(pedaco.substr(de, cr - de));
    de = cr + 2;
  }
  feito_.append(pedaco.substr(de));
  lidos_ = fim;
  return true;
}

std::size_t TJanelaSemCrLf::Procurar(TextoView busca, std::size_t de) {
  if (semPares_) return Achar(origem_, busca, de);
  // Each new piece is searched from where a match could still start.
  std::size_t desde = std::max(de, base_);
  for (;;) {
    const std::size_t p = Achar(feito_, busca, desde - base_);
    if (p != npos) return base_ + p;
    const std::size_t feitos = base_ + feito_.size();
    if (!Estender()) return npos;
    desde = std::max(desde, feitos >= busca.size() ? feitos - busca.size() + 1 : 0);
  }
}

TextoView TJanelaSemCrLf::Trecho(std::size_t de, std::size_t n) {
  if (semPares_) return origem_.substr(std::min(de, origem_.size()), n);
  while (base_ + feito_.size() < de + n && Estender()) {
  }
  const std::size_t inicio = std::min(de - std::min(de, base_), feito_.size());
  return TextoView(feito_).substr(inicio, n);
}

void TJanelaSemCrLf::Descartar(std::size_t de) {
  // Dropped in large steps, so that the text is moved only now and then.
  if (semPares_ || de < base_ + pedaco_ || de - base_ < feito_.size() / 2) return;
  const std::size_t n = std::min(de - base_, feito_.size());
  feito_.erase(0, n);
  base_ += n;
}

TRecorteItens::TRecorteItens(TextoView arquivo, std::size_t pedaco)
    : TRecorteItens(arquivo, JanelaDosItens(arquivo), pedaco) {}

TRecorteItens::TRecorteItens(TextoView arquivo, TextoView janela, std::size_t pedaco)
    : itens_(janela, pedaco) {
  if (itens_.SemPares())
    inicioNoArquivo_ = static_cast<std::size_t>(janela.data() - arquivo.data());
}

std::size_t TRecorteItens::Encontrar(TextoView busca) {
  // A match that starts in the prefix must end in the rest of the text.
  const std::size_t cauda = std::min(prefixo_.size(), busca.size() - 1);
  if (cauda > 0) {
    Texto juncao = prefixo_.substr(prefixo_.size() - cauda);
    juncao.append(itens_.Trecho(cursor_, busca.size() - 1));
    const std::size_t p = juncao.find(busca);
    if (p != npos && p < cauda) return prefixo_.size() - cauda + p;
  }
  const std::size_t p = itens_.Procurar(busca, cursor_);
  return p == npos ? npos : prefixo_.size() + (p - cursor_);
}

TextoView TRecorteItens::Proximo() {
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
  TextoView elemento;
  if (inicio < tamanhoPrefixo) {
    elemento_ = prefixo_.substr(inicio);
    elemento_.append(itens_.Trecho(cursor_, fimNoTexto - cursor_));
    elemento = elemento_;
    prefixo_.resize(inicio);
  } else {
    const std::size_t inicioNoTexto = cursor_ + (inicio - tamanhoPrefixo);
    elemento = itens_.Trecho(inicioNoTexto, fimNoTexto - inicioNoTexto);
    if (inicioNoArquivo_ != npos) {
      // A stretch of the given text itself, which nothing below changes.
      origem_ = inicioNoArquivo_ + inicioNoTexto;
    } else {
      // A stretch of the window's text, which the next steps may move.
      elemento_.assign(elemento);
      elemento = elemento_;
    }
    prefixo_.append(itens_.Trecho(cursor_, inicioNoTexto - cursor_));
  }
  cursor_ = fimNoTexto;
  itens_.Descartar(cursor_);
  return elemento;
}

void TRecorteItens::Descartar(std::size_t fim) {
  cursor_ += fim - prefixo_.size();
  prefixo_.clear();
  itens_.Descartar(cursor_);
}

Texto TextoNItem(TextoView elemento, char16_t aspas) {
  const std::size_t atributo = elemento.find(u"nItem=");
  const std::size_t primeiraAspa = elemento.find(aspas);
  if (atributo == npos || primeiraAspa == npos) return {};
  const std::size_t inicio = atributo + 7;  // past "nItem=" and its quote
  if (inicio >= elemento.size()) return {};
  const TextoView texto = elemento.substr(inicio, primeiraAspa + 1);
  return Texto(texto.substr(0, texto.find(aspas)));
}

}  // namespace nfe

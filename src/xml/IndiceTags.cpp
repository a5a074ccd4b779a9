#include "xml/IndiceTags.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::uint32_t kFnvBase = 2166136261u;
constexpr std::uint32_t kFnvPrimo = 16777619u;
constexpr std::uint32_t kMarcaFechamento = 0x9E3779B9u;
// " ", "/", ":", "<" and ">" as bits of the codes below 64.
constexpr std::uint64_t kDelimitadores =
    (1ull << ' ') | (1ull << '/') | (1ull << ':') | (1ull << '<') | (1ull << '>');

char16_t Maiuscula(char16_t c) {
  return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
}

// Folding bit 5 puts a letter and its other case in the same group; other
// characters that fold together only share a group, and every search checks
// the name itself.
std::uint32_t Misturar(std::uint32_t h, char16_t c) {
  return (h ^ (c & 0xFFDFu)) * kFnvPrimo;
}

std::uint32_t Chave(std::uint32_t hashNome, bool fechamento) {
  return fechamento ? hashNome ^ kMarcaFechamento : hashNome;
}

bool Iguais(TextoView a, TextoView b, bool ignorarCaixa) {
  if (!ignorarCaixa) return a == b;
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char16_t x, char16_t y) { return Maiuscula(x) == Maiuscula(y); });
}

}  // namespace

bool TIndiceTags::Delimitador(char16_t c) {
  return c < 64 && (kDelimitadores >> c & 1) != 0;
}

bool TIndiceTags::NomeIndexavel(TextoView nome) {
  for (char16_t c : nome)
    if (Delimitador(c)) return false;
  return !nome.empty();
}

TIndiceTags::TIndiceTags(TextoView texto) : texto_(texto) {
  struct Achada {
    Marca marca;
    std::uint32_t chave;
    std::uint32_t faixa;
  };
  std::vector<Achada> achadas;
  achadas.reserve(texto.size() / 16);
  const std::size_t n =
      std::min<std::size_t>(texto.size(), std::numeric_limits<std::uint32_t>::max() - 2);
  for (std::size_t p = texto.find(u'<'); p < n; p = texto.find(u'<', p + 1)) {
    const bool fechamento = p + 1 < n && texto[p + 1] == u'/';
    const std::size_t nome = p + 1 + (fechamento ? 1 : 0);
    std::size_t fimNome = nome;
    std::uint32_t hash = kFnvBase;
    for (; fimNome < n && !Delimitador(texto[fimNome]); ++fimNome)
      hash = Misturar(hash, texto[fimNome]);
    const char16_t seguinte = fimNome < n ? texto[fimNome] : u'\0';
    const Marca marca{static_cast<std::uint32_t>(p), static_cast<std::uint32_t>(nome),
                      static_cast<std::uint32_t>(fimNome - nome), seguinte, fechamento};
    achadas.push_back({marca, Chave(hash, fechamento), 0});
  }

  std::size_t capacidade = 16;
  while (capacidade < achadas.size() * 2) capacidade *= 2;
  faixas_.resize(capacidade);
  for (Achada& a : achadas) {
    Faixa& faixa = FaixaParaChave(a.chave);
    ++faixa.quantidade;
    a.faixa = static_cast<std::uint32_t>(&faixa - faixas_.data());
  }
  // Each group's start moves to its end, and placing the marks from the last
  // one back brings it to its start again, each group in text order.
  std::uint32_t fim = 0;
  for (Faixa& f : faixas_) f.inicio = fim += f.quantidade;
  marcas_.resize(achadas.size());
  for (auto a = achadas.rbegin(); a != achadas.rend(); ++a)
    marcas_[--faixas_[a->faixa].inicio] = a->marca;
}

TIndiceTags::Faixa& TIndiceTags::FaixaParaChave(std::uint32_t chave) {
  const std::size_t mascara = faixas_.size() - 1;
  for (std::size_t i = chave & mascara;; i = (i + 1) & mascara) {
    Faixa& f = faixas_[i];
    if (f.quantidade == 0) f.chave = chave;
    if (f.chave == chave) return f;
  }
}

const TIndiceTags::Faixa* TIndiceTags::FaixaDaChave(std::uint32_t chave) const {
  const std::size_t mascara = faixas_.size() - 1;
  for (std::size_t i = chave & mascara;; i = (i + 1) & mascara) {
    const Faixa& f = faixas_[i];
    if (f.quantidade == 0) return nullptr;
    if (f.chave == chave) return &f;
  }
}

std::size_t TIndiceTags::Buscar(TextoView nome, bool fechamento, char16_t seguinte,
                                bool ignorarCaixa, std::size_t inicio, std::size_t fim) const {
  std::uint32_t hash = kFnvBase;
  for (char16_t c : nome) hash = Misturar(hash, c);
  const Faixa* faixa = FaixaDaChave(Chave(hash, fechamento));
  if (faixa == nullptr) return npos;
  const Marca* primeira = marcas_.data() + faixa->inicio;
  const Marca* ultima = primeira + faixa->quantidade;
  const Marca* m = std::lower_bound(primeira, ultima, inicio,
                                    [](const Marca& x, std::size_t p) { return x.posicao < p; });
  const std::size_t comprimento = nome.size() + (fechamento ? 3 : 2);
  for (; m != ultima && m->posicao + comprimento <= fim; ++m) {
    if (m->seguinte != seguinte || m->fechamento != fechamento || m->tamanho != nome.size())
      continue;
    if (Iguais(texto_.substr(m->nome, m->tamanho), nome, ignorarCaixa)) return m->posicao;
  }
  return npos;
}

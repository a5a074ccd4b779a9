#include "xml/IndiceTags.h"

#include <algorithm>
#include <bit>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::uint32_t kFnvBase = 2166136261u;
constexpr std::uint32_t kFnvPrimo = 16777619u;
constexpr std::uint32_t kMarcaFechamento = 0x9E3779B9u;
// Blanks, "/", ":", "<" and ">" as bits of the codes below 64.
constexpr std::uint64_t kDelimitadores =
    TIndiceTags::kBrancos | (1ull << '/') | (1ull << ':') | (1ull << '<') | (1ull << '>');

// Building the index visits every character of every tag name and hashes
// every tag: under the fuzzers, coverage counters at each of its comparisons
// would cost more than the work itself and tell nothing about the readers.
#if defined(__clang__)
#define SEM_COBERTURA __attribute__((no_sanitize("coverage")))
#else
#define SEM_COBERTURA
#endif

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
  if (a == b) return true;
  if (!ignorarCaixa) return false;
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char16_t x, char16_t y) { return Maiuscula(x) == Maiuscula(y); });
}

// End of the tag name that starts at `inicio` of texto[0, n), and its hash.
SEM_COBERTURA std::size_t FimDoNome(TextoView texto, std::size_t inicio, std::size_t n,
                                    std::uint32_t& hash) {
  std::size_t fim = inicio;
  for (; fim < n; ++fim) {
    const char16_t c = texto[fim];
    if (c < 64 && (kDelimitadores >> c & 1) != 0) break;
    hash = (hash ^ (c & 0xFFDFu)) * kFnvPrimo;  // Misturar
  }
  return fim;
}

// Calls visitar(p) for every "<" of texto[0, n), in order, eight characters a step.
template <class Visitar>
SEM_COBERTURA void ParaCadaMenor(TextoView texto, std::size_t n, Visitar visitar) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i menor = _mm_set1_epi16(u'<');
  for (; i + 8 <= n; i += 8) {
    const __m128i bloco = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texto.data() + i));
    // Two mask bits per character.
    for (auto mascara = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(bloco, menor)));
         mascara != 0; mascara &= mascara - 1, mascara &= mascara - 1)
      visitar(i + static_cast<std::size_t>(std::countr_zero(mascara)) / 2);
  }
#endif
  for (; i < n; ++i)
    if (texto[i] == u'<') visitar(i);
}

// Fiscal documents have about one tag in twelve characters and far fewer
// names: a table this size rarely grows.
std::size_t CapacidadeInicial(std::size_t tamanhoTexto) {
  std::size_t capacidade = 64;
  while (capacidade < tamanhoTexto / 12 && capacidade < 4096) capacidade *= 2;
  return capacidade;
}

}  // namespace

bool TIndiceTags::Delimitador(char16_t c) {
  return c < 64 && (kDelimitadores >> c & 1) != 0;
}

TIndiceTags::TNome::TNome(TextoView nome) : texto(nome), indexavel(!nome.empty()), hash(kFnvBase) {
  for (char16_t c : nome) {
    indexavel = indexavel && !Delimitador(c);
    hash = Misturar(hash, c);
  }
  indexavel = indexavel && nome.size() <= kMaiorNome;
}

SEM_COBERTURA TIndiceTags::TIndiceTags(TextoView texto)
    : texto_(texto), faixas_(CapacidadeInicial(texto.size())) {
  std::vector<Marca> achadas;
  std::vector<std::uint32_t> chaves;
  // About one tag every ten characters in fiscal documents.
  achadas.reserve(texto.size() / 8);
  chaves.reserve(texto.size() / 8);
  const std::size_t n =
      std::min<std::size_t>(texto.size(), std::numeric_limits<std::uint32_t>::max() - 2);
  ParaCadaMenor(texto, n, [&](std::size_t p) SEM_COBERTURA {
    const bool fechamento = p + 1 < n && texto[p + 1] == u'/';
    const std::size_t nome = p + 1 + (fechamento ? 1 : 0);
    std::uint32_t hash = kFnvBase;
    const std::size_t fimNome = FimDoNome(texto, nome, n, hash);
    // No search can name a tag this long.
    if (fimNome - nome > kMaiorNome) return;
    const char16_t seguinte = fimNome < n ? texto[fimNome] : u'\0';
    achadas.push_back(
        {static_cast<std::uint32_t>(p), static_cast<std::uint16_t>(fimNome - nome), seguinte});
    chaves.push_back(Chave(hash, fechamento));
    ContarChave(chaves.back());
  });
  // Each group's start moves to its end, and placing the marks from the last
  // one back brings it to its start again, each group in text order.
  std::uint32_t fim = 0;
  for (Faixa& f : faixas_) f.inicio = fim += f.quantidade;
  marcas_.resize(achadas.size());
  for (std::size_t i = achadas.size(); i-- > 0;)
    marcas_[--faixas_[Encaixe(chaves[i])].inicio] = achadas[i];
}

SEM_COBERTURA void TIndiceTags::ContarChave(std::uint32_t chave) {
  std::size_t i = Encaixe(chave);
  if (faixas_[i].quantidade == 0) {
    // Keeps at least half of the table free, so that probes stay short.
    if (++chavesDistintas_ * 2 > faixas_.size()) {
      Crescer();
      i = Encaixe(chave);
    }
    faixas_[i].chave = chave;
  }
  ++faixas_[i].quantidade;
}

SEM_COBERTURA void TIndiceTags::Crescer() {
  std::vector<Faixa> antigas(faixas_.size() * 2);
  antigas.swap(faixas_);
  for (const Faixa& f : antigas)
    if (f.quantidade != 0) faixas_[Encaixe(f.chave)] = f;
}

// The slot holding `chave`, or the free slot where it would go.
SEM_COBERTURA std::size_t TIndiceTags::Encaixe(std::uint32_t chave) const {
  const std::size_t mascara = faixas_.size() - 1;
  std::size_t i = chave & mascara;
  while (faixas_[i].quantidade != 0 && faixas_[i].chave != chave) i = (i + 1) & mascara;
  return i;
}

std::size_t TIndiceTags::Buscar(const TNome& nome, bool fechamento, TSeguintes seguintes,
                                bool ignorarCaixa, std::size_t inicio, std::size_t fim) const {
  const Faixa& faixa = faixas_[Encaixe(Chave(nome.hash, fechamento))];
  if (faixa.quantidade == 0) return npos;
  const Marca* primeira = marcas_.data() + faixa.inicio;
  const Marca* ultima = primeira + faixa.quantidade;
  // Most searches cover the whole text: no need to look for their start.
  const Marca* m =
      primeira->posicao >= inicio
          ? primeira
          : std::lower_bound(primeira, ultima, inicio,
                             [](const Marca& x, std::size_t p) { return x.posicao < p; });
  const std::size_t comprimento = nome.texto.size() + (fechamento ? 3 : 2);
  for (; m != ultima && m->posicao + comprimento <= fim; ++m) {
    if (m->seguinte >= 64 || (seguintes >> m->seguinte & 1) == 0) continue;
    if (m->tamanho != nome.texto.size()) continue;
    // A closing tag's name starts one character later.
    const bool marcaFecha = texto_[m->posicao + 1] == u'/';
    if (marcaFecha != fechamento) continue;
    if (Iguais(texto_.substr(m->posicao + 1 + marcaFecha, m->tamanho), nome.texto, ignorarCaixa))
      return m->posicao;
  }
  return npos;
}

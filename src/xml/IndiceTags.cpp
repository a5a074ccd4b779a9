#include "xml/IndiceTags.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Building the index visits every character of every tag name and hashes
// every tag: under the fuzzers, coverage counters at each of its comparisons
// would cost more than the work itself and tell nothing about the readers.
#if defined(__clang__)
#define SEM_COBERTURA __attribute__((no_sanitize("coverage")))
#else
#define SEM_COBERTURA
#endif

// Placing a tag is a few instructions, done once per tag: a call would cost more.
#if defined(__GNUC__)
#define EM_LINHA __attribute__((always_inline))
#else
#define EM_LINHA
#endif

char16_t Maiuscula(char16_t c) {
  return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
}

}  // namespace

bool TIndiceTags::IguaisSimples(const char16_t* a, const char16_t* b, std::size_t n,
                                bool ignorarCaixa) {
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i] && (!ignorarCaixa || Maiuscula(a[i]) != Maiuscula(b[i]))) return false;
  return true;
}

namespace {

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

// Start and end tags of a name share a group, so a document has at most
// half as many names as tags: with a slot per tag the table, kept at most
// half full, rarely grows. Fiscal documents use a few hundred names however
// large they are, so a large one does not get a slot per tag.
std::size_t CapacidadeInicial(std::size_t marcas) {
  return std::bit_ceil(std::clamp<std::size_t>(marcas, 16, 4096));
}

}  // namespace

bool TIndiceTags::IguaisRapido(const char16_t* a, const char16_t* b, std::size_t n,
                               bool ignorarCaixa) {
  return IguaisEmLinha(a, b, n, ignorarCaixa);
}

SEM_COBERTURA std::size_t TIndiceTags::FimDoNomeSimples(TextoView texto, std::size_t inicio) {
  const std::size_t n = texto.size();
  std::size_t fim = inicio;
  while (fim < n && (texto[fim] >= 64 || (kDelimitadores >> texto[fim] & 1) == 0)) ++fim;
  return fim;
}

namespace {

// Fast path: eight characters a step, looking closer only at the codes
// below 64, where every delimiter lies. It must equal FimDoNomeSimples.
SEM_COBERTURA EM_LINHA inline std::size_t FimDoNomeRapido(TextoView texto, std::size_t inicio) {
  const std::size_t n = texto.size();
  std::size_t i = inicio;
#if defined(__SSE2__)
  const __m128i maiorQueDelimitador = _mm_set1_epi16(63);
  for (; i + 8 <= n; i += 8) {
    const __m128i bloco = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texto.data() + i));
    // Two mask bits per character whose code is at most 63.
    auto baixos = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi16(_mm_subs_epu16(bloco, maiorQueDelimitador), _mm_setzero_si128())));
    for (; baixos != 0; baixos &= baixos - 1, baixos &= baixos - 1) {
      const std::size_t p = i + static_cast<std::size_t>(std::countr_zero(baixos)) / 2;
      if ((TIndiceTags::kDelimitadores >> texto[p] & 1) != 0) return p;
    }
  }
#endif
  return TIndiceTags::FimDoNomeSimples(texto, i);
}

}  // namespace

SEM_COBERTURA std::size_t TIndiceTags::FimDoNome(TextoView texto, std::size_t inicio) {
  return FimDoNomeRapido(texto, inicio);
}

SEM_COBERTURA EM_LINHA inline std::size_t TIndiceTags::ContarChave(std::uint32_t chave) {
  std::size_t i = Encaixe(chave);
  if (faixas_[i].quantidade == 0) {
    // Keeps at least half of the table free, so that probes stay short.
    if (++chavesDistintas_ * 2 > Encaixes()) {
      Crescer();
      i = Encaixe(chave);
    }
    faixas_[i].chave = chave;
  }
  ++faixas_[i].quantidade;
  return i;
}

SEM_COBERTURA void TIndiceTags::Crescer() {
  const std::size_t n = Encaixes();
  std::unique_ptr<Faixa[]> antigas = std::exchange(faixas_, NovasFaixas(n * 2));
  mascara_ = n * 2 - 1;
  for (std::size_t i = 0; i < n; ++i)
    if (antigas[i].quantidade != 0) faixas_[Encaixe(antigas[i].chave)] = antigas[i];
}

template <class Achar>
SEM_COBERTURA void TIndiceTags::ParaCadaMarca(std::size_t n, Achar achar) const {
  const TextoView texto = texto_.substr(0, n);
  ParaCadaMenor(texto, n, [&](std::size_t p) SEM_COBERTURA EM_LINHA {
    const bool fechamento = p + 1 < n && texto[p + 1] == u'/';
    const std::size_t nome = p + 1 + (fechamento ? 1 : 0);
    const std::size_t fimNome = FimDoNomeRapido(texto, nome);
    // No search names an empty tag or one this long.
    if (fimNome == nome || fimNome - nome > kMaiorNome) return;
    const char16_t seguinte = fimNome < n ? texto[fimNome] : u'\0';
    achar(Marca{static_cast<std::uint32_t>(p),
                static_cast<std::uint16_t>((fimNome - nome) << 1 | (fechamento ? 1 : 0)), seguinte},
          TIndiceTags::HashNomeNoTexto(texto.data() + nome, fimNome - nome, n - nome));
  });
}

// Left unset: every build writes each mark once, the groups' counts adding
// up to the marks found.
std::unique_ptr<TIndiceTags::Marca[]> TIndiceTags::NovasMarcas(std::size_t n) {
  return std::unique_ptr<Marca[]>(new Marca[n]);
}

std::unique_ptr<TIndiceTags::Faixa[]> TIndiceTags::NovasFaixas(std::size_t n) {
  std::unique_ptr<Faixa[]> faixas(new Faixa[n]);
  std::memset(faixas.get(), 0, n * sizeof(Faixa));
  return faixas;
}

// The lists of the one-walk build are the thread's, kept from one document
// to the next (a run reads thousands one after another) unless they grew
// past a small document's.
TIndiceTags::Listas& TIndiceTags::ListasDaThread(std::size_t tags) {
  thread_local Listas listas;
  if (listas.capacidade < tags) {
    // The old lists go first: nothing in them is needed, and a failed
    // allocation leaves the thread with none rather than too short ones.
    listas.achadas.reset();
    listas.encaixes.reset();
    listas.capacidade = 0;
    listas.achadas.reset(new Achada[tags]);
    listas.encaixes.reset(new std::uint32_t[tags]);
    listas.capacidade = tags;
  }
  return listas;
}

SEM_COBERTURA TIndiceTags::TIndiceTags(TextoView texto, std::size_t maiorComUmaPassada)
    : texto_(texto) {
  const std::size_t n =
      std::min<std::size_t>(texto.size(), std::numeric_limits<std::uint32_t>::max() - 2);
  // About one tag every ten characters in fiscal documents.
  const std::size_t encaixes = CapacidadeInicial(n / 8);
  faixas_ = NovasFaixas(encaixes);
  mascara_ = encaixes - 1;
  if (n <= maiorComUmaPassada) {
    // The tags kept in a list as they are counted, each with its slot; then
    // each group's end is given and its tags placed from the last one back.
    // Groups take their places in the order their names came (any order
    // gives the same searches), so only the slots in use are walked.
    Listas& listas = ListasDaThread(n / 2 + 1);
    Achada* const achadas = listas.achadas.get();
    std::uint32_t* const usados = listas.encaixes.get();
    std::size_t quantas = 0, quantosUsados = 0;
    ParaCadaMarca(n, [&](const Marca& m, std::uint32_t chave) SEM_COBERTURA EM_LINHA {
      const std::size_t distintas = chavesDistintas_;
      const auto encaixe = static_cast<std::uint32_t>(ContarChave(chave));
      usados[quantosUsados] = encaixe;
      quantosUsados += chavesDistintas_ != distintas ? 1 : 0;
      achadas[quantas++] = Achada{m, chave, encaixe};
    });
    // A table that grew moved its slots.
    if (Encaixes() != encaixes) {
      for (std::size_t i = 0; i < quantas; ++i)
        achadas[i].encaixe = static_cast<std::uint32_t>(Encaixe(achadas[i].chave));
      quantosUsados = 0;
      for (std::size_t i = 0; i < Encaixes(); ++i)
        if (faixas_[i].quantidade != 0) usados[quantosUsados++] = static_cast<std::uint32_t>(i);
    }
    std::uint32_t livre = 0;
    for (std::size_t i = 0; i < quantosUsados; ++i) {
      Faixa& f = faixas_[usados[i]];
      livre += f.quantidade;
      f.inicio = livre;
    }
    marcas_ = NovasMarcas(quantas);
    for (std::size_t i = quantas; i-- > 0;)
      marcas_[--faixas_[achadas[i].encaixe].inicio] = achadas[i].marca;
    if (listas.capacidade > kMaiorListaGuardada) {
      listas.achadas.reset();
      listas.encaixes.reset();
      listas.capacidade = 0;
    }
    return;
  }
  // Counted in one walk, placed in a second: each group gets its place when
  // its first tag comes, and its tags follow in text order; then each
  // group's start is brought back from its end.
  std::vector<std::uint32_t> usadas;
  std::uint32_t livre = 0;
  std::size_t total = 0;
  ParaCadaMarca(n, [&](const Marca&, std::uint32_t chave) {
    ContarChave(chave);
    ++total;
  });
  usadas.reserve(chavesDistintas_);
  marcas_ = NovasMarcas(total);
  for (std::size_t i = 0; i < Encaixes(); ++i) faixas_[i].inicio = Faixa::kSemLugar;
  ParaCadaMarca(n, [&](const Marca& marca, std::uint32_t chave) SEM_COBERTURA EM_LINHA {
    const std::size_t encaixe = Encaixe(chave);
    Faixa& f = faixas_[encaixe];
    if (f.inicio == Faixa::kSemLugar) {
      f.inicio = livre;
      livre += f.quantidade;
      usadas.push_back(static_cast<std::uint32_t>(encaixe));
    }
    marcas_[f.inicio++] = marca;
  });
  for (std::uint32_t encaixe : usadas) faixas_[encaixe].inicio -= faixas_[encaixe].quantidade;
}

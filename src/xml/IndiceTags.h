#pragma once
// Where every "<" of one text starts a tag, so that the tag reader finds
// "<name>", "<name " (or a tab, CR or LF after the name), "<name:", "</name>"
// and "</name:" without scanning the text once per search. Built in one pass; each search then
// looks only at the tags of that name, start and end tags together.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "xml/Texto.h"

class TIndiceTags {
 public:
  static constexpr std::size_t npos = TextoView::npos;
  // Fast path for std::lower_bound over n >= 1 elements in the order of
  // posicao(element): the first whose posicao is not below `inicio`. Halving
  // without branches on the comparisons, which readers' searches make hard to
  // predict. It must equal std::lower_bound.
  template <class T, class Posicao>
  static const T* PrimeiraDesde(const T* primeiro, std::size_t n, std::size_t inicio,
                                Posicao posicao) {
    while (n > 1) {
      const std::size_t meio = n / 2;
      primeiro += posicao(primeiro[meio]) < inicio ? meio : 0;
      n -= meio;
    }
    return primeiro + (posicao(*primeiro) < inicio ? 1 : 0);
  }

  // Fast path for the same search starting from a guess, the answer of the
  // last search of the name: readers walk a document forward, so the answer
  // is most often there or a few tags on. Steps of 1, 2, 4, ... bracket it
  // from the guess, and halving finds it there. It must equal std::lower_bound.
  template <class T, class Posicao>
  static const T* PrimeiraDesdeDica(const T* primeiro, std::size_t n, std::size_t inicio,
                                    std::size_t dica, Posicao posicao) {
    if (dica >= n) dica = n - 1;
    if (posicao(primeiro[dica]) < inicio) {
      std::size_t baixo = dica + 1, passo = 1;  // everything before baixo lies before inicio
      while (baixo + passo - 1 < n && posicao(primeiro[baixo + passo - 1]) < inicio) {
        baixo += passo;
        passo *= 2;
      }
      const std::size_t alto = std::min(n, baixo + passo - 1);
      if (baixo >= alto) return primeiro + baixo;
      return PrimeiraDesde(primeiro + baixo, alto - baixo, inicio, posicao);
    }
    if (dica == 0 || posicao(primeiro[dica - 1]) < inicio) return primeiro + dica;
    return PrimeiraDesde(primeiro, dica, inicio, posicao);
  }

  // Longest name the index holds.
  static constexpr std::size_t kMaiorNome = 0x7FFF;

  // A set of delimiters, one bit per character code (all are below 64).
  using TSeguintes = std::uint64_t;
  static constexpr TSeguintes Seguinte(char16_t c) { return TSeguintes{1} << c; }
  // What ends a name as a blank does.
  static constexpr TSeguintes kBrancos = TSeguintes{1} << u' ' | TSeguintes{1} << u'\t' |
                                         TSeguintes{1} << u'\r' | TSeguintes{1} << u'\n';
  // Blanks, "/", ":", "<" and ">".
  static constexpr TSeguintes kDelimitadores = kBrancos | TSeguintes{1} << u'/' |
                                               TSeguintes{1} << u':' | TSeguintes{1} << u'<' |
                                               TSeguintes{1} << u'>';

  // Texts up to this many characters are scanned once and their tags kept
  // in a list while they are counted; longer ones are scanned twice, to
  // count and then to place the tags, so that a large document's index
  // costs no more than the index itself. Both give the same index.
  static constexpr std::size_t kMaiorComUmaPassada = std::size_t{1} << 20;

  explicit TIndiceTags(TextoView texto, std::size_t maiorComUmaPassada = kMaiorComUmaPassada);

  // From the length and the first and last four characters of a name, with
  // bit 5 of each cleared: a letter and its other case give the same number.
  // Other names that meet there only share a group of tags, and every search
  // checks the name itself.
  static constexpr std::uint32_t HashNome(const char16_t* p, std::size_t n) {
    constexpr std::uint64_t kSemCaixa = 0xFFDFFFDFFFDFFFDFull;
    const std::uint64_t inicio = Quatro(p, n) & kSemCaixa;
    const std::uint64_t fim = n > 4 ? Quatro(p + n - 4, 4) & kSemCaixa : 0;
    const std::uint64_t h = (inicio ^ (fim * 0x9E3779B97F4A7C15ull) ^ n) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<std::uint32_t>(h >> 32);
  }

  // Fast path for HashNome of a name inside a text, with `legiveis` (at
  // least n) characters readable from p: the first four characters in one
  // load, masked to the name when it is shorter. It must equal HashNome.
  static std::uint32_t HashNomeNoTexto(const char16_t* p, std::size_t n, std::size_t legiveis) {
    if (legiveis < 4) return HashNome(p, n);
    constexpr std::uint64_t kSemCaixa = 0xFFDFFFDFFFDFFFDFull;
    const std::uint64_t mascara = n >= 4 ? ~std::uint64_t{0} : (std::uint64_t{1} << (16 * n)) - 1;
    const std::uint64_t inicio = Carregados(p) & mascara & kSemCaixa;
    const std::uint64_t fim = n > 4 ? Carregados(p + n - 4) & kSemCaixa : 0;
    const std::uint64_t h = (inicio ^ (fim * 0x9E3779B97F4A7C15ull) ^ n) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<std::uint32_t>(h >> 32);
  }

  // The characters that may follow an indexed name in a search.
  static constexpr bool Delimitador(char16_t c) { return c < 64 && (kDelimitadores >> c & 1) != 0; }

  // A name prepared once for the several searches a reader makes with it; a
  // constant name is prepared when the program is compiled.
  struct TNome {
    constexpr explicit TNome(TextoView nome)
        : texto(nome),
          indexavel(Indexavel(nome)),
          hash(indexavel ? HashNome(nome.data(), nome.size()) : 0) {}
    TextoView texto;
    // Not empty, not over kMaiorNome characters, and without "<", ">", "/",
    // ":", a blank, tab, CR or LF, the characters that end a tag name here.
    bool indexavel;
    std::uint32_t hash;
  };

  // Sets of delimiters in order of preference; an empty set ends the list.
  using TPreferencias = std::array<TSeguintes, 3>;

  // 0-based position of the first "<" + nome + seguinte ("</" + nome +
  // seguinte when fechamento) lying wholly inside [inicio, fim) of the
  // indexed text, for any seguinte of the set; npos when none. ignorarCaixa
  // compares ASCII letters without case. nome must be indexable and every
  // seguinte a delimiter.
  std::size_t Buscar(const TNome& nome, bool fechamento, TSeguintes seguintes, bool ignorarCaixa,
                     std::size_t inicio, std::size_t fim) const {
    return Buscar(nome, fechamento, TPreferencias{seguintes}, ignorarCaixa, inicio, fim);
  }
  std::size_t Buscar(const TNome& nome, bool fechamento, char16_t seguinte, bool ignorarCaixa,
                     std::size_t inicio, std::size_t fim) const {
    return Buscar(nome, fechamento, Seguinte(seguinte), ignorarCaixa, inicio, fim);
  }
  // Fast path for "the first tag followed by a character of the first set;
  // when none, of the second; then of the third": one walk over the tags of
  // the name. It must equal searching the text plainly for each set in
  // order and taking the first that finds a tag.
  std::size_t Buscar(const TNome& nome, bool fechamento, const TPreferencias& preferencias,
                     bool ignorarCaixa, std::size_t inicio, std::size_t fim) const;

  struct TPar {
    std::size_t abertura = npos;
    std::size_t fechamento = npos;
  };
  // Fast path for the two searches of a field, in one walk: it must equal
  // {Buscar(nome, false, u'>', ...), Buscar(nome, true, u'>', ...)}.
  TPar BuscarPar(const TNome& nome, bool ignorarCaixa, std::size_t inicio, std::size_t fim) const;

  // The n characters at a and at b are equal, or equal but for the case of
  // ASCII letters when ignorarCaixa; IguaisRapido is the fast path the
  // searches take.
  static bool IguaisSimples(const char16_t* a, const char16_t* b, std::size_t n, bool ignorarCaixa);
  static bool IguaisRapido(const char16_t* a, const char16_t* b, std::size_t n, bool ignorarCaixa);
  // The fast path itself, inlined into the searches.
  static bool IguaisEmLinha(const char16_t* a, const char16_t* b, std::size_t n, bool ignorarCaixa);

  // Position of the first delimiter at or after `inicio`, or the size of
  // the text: the end of a tag name that starts there.
  static std::size_t FimDoNomeSimples(TextoView texto, std::size_t inicio);
  static std::size_t FimDoNome(TextoView texto, std::size_t inicio);

 private:
  // Up to four characters from p as one number, the first in the low bits.
  static constexpr std::uint64_t Quatro(const char16_t* p, std::size_t n) {
    if (n >= 4)
      return std::uint64_t{p[0]} | std::uint64_t{p[1]} << 16 | std::uint64_t{p[2]} << 32 |
             std::uint64_t{p[3]} << 48;
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t{p[i]} << (16 * i);
    return v;
  }
  static std::uint64_t Carregados(const char16_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  static constexpr bool Indexavel(TextoView nome) {
    if (nome.empty() || nome.size() > kMaiorNome) return false;
    for (char16_t c : nome)
      if (Delimitador(c)) return false;
    return true;
  }

  struct Marca {
    std::uint32_t posicao;  // of the "<"
    // Length of the name times two, plus one for an end tag: both compared at once.
    std::uint16_t tamanhoEFecha;
    char16_t seguinte;  // the delimiter after the name; 0 at the end of the text
  };
  // Without member initialisers, so that a new table is zeroed at once:
  // every field starts at 0.
  struct Faixa {
    static constexpr std::uint32_t kSemLugar = 0xFFFFFFFF;
    std::uint32_t chave;
    std::uint32_t inicio;      // of the group's marks
    std::uint32_t quantidade;  // 0: a free slot
    // Where the last search of the name ended, counted from inicio. A guess
    // only, read and written relaxed: a search is the same whatever it holds.
    mutable std::uint32_t dica;
  };

  // A tag found by the one-walk build, with its slot.
  struct Achada {
    Marca marca;
    std::uint32_t chave;
    std::uint32_t encaixe;
  };
  static constexpr std::size_t kMaiorListaGuardada = std::size_t{1} << 16;
  // The one-walk build's lists, kept by the thread: the tags found, and the
  // slots of their groups in the order their names came. Written without
  // bounds checks: kept tags start at least two characters apart, so a text
  // of n characters has at most n / 2 + 1 of them.
  struct Listas {
    std::unique_ptr<Achada[]> achadas;
    std::unique_ptr<std::uint32_t[]> encaixes;
    std::size_t capacidade = 0;
  };
  static Listas& ListasDaThread(std::size_t tags);
  static std::unique_ptr<Marca[]> NovasMarcas(std::size_t n);
  // n free slots.
  static std::unique_ptr<Faixa[]> NovasFaixas(std::size_t n);
  std::size_t Encaixes() const { return mascara_ + 1; }

  // Calls achar(marca, chave) for each tag of texto_[0, n) kept in the index, in text order.
  template <class Achar>
  void ParaCadaMarca(std::size_t n, Achar achar) const;
  // Counts a tag of the name, returning the slot of its group.
  std::size_t ContarChave(std::uint32_t chave);
  void Crescer();

  std::size_t Encaixe(std::uint32_t chave) const;
  // The marks of the name's group from the first one at or after `inicio`.
  const Marca* Primeira(const TNome& nome, std::size_t inicio, const Marca*& ultima) const;
  bool MesmoNome(const Marca& m, const TNome& nome, bool ignorarCaixa) const;

  TextoView texto_;
  // Open addressing on the hash of the upper-cased name.
  std::unique_ptr<Faixa[]> faixas_;
  std::size_t mascara_ = 0;  // the number of slots less one, a power of two less one
  std::size_t chavesDistintas_ = 0;
  // Marks grouped by that hash, each group in text order.
  std::unique_ptr<Marca[]> marcas_;
};

// The searches of a field, once per field of every document, are defined
// here to be inlined into the reader's, which spares the calls between them.
#if defined(__GNUC__)
#define TESSARIN_INDICE_EM_LINHA [[gnu::always_inline]] inline
#else
#define TESSARIN_INDICE_EM_LINHA inline
#endif

// Fast path for IguaisSimples: four characters a step as one 64-bit word,
// the last step overlapping the one before; the case of letters is looked
// at only when some character differs. Names in documents are mostly
// written as the readers write them. It must equal IguaisSimples.
TESSARIN_INDICE_EM_LINHA bool TIndiceTags::IguaisEmLinha(const char16_t* a, const char16_t* b,
                                                         std::size_t n, bool ignorarCaixa) {
  bool iguais = true;
  if (n >= 4) {
    for (std::size_t i = 0; iguais && i + 4 < n; i += 4)
      iguais = Carregados(a + i) == Carregados(b + i);
    iguais = iguais && Carregados(a + n - 4) == Carregados(b + n - 4);
  } else {
    for (std::size_t i = 0; iguais && i < n; ++i) iguais = a[i] == b[i];
  }
  return iguais || (ignorarCaixa && IguaisSimples(a, b, n, true));
}

// The slot holding `chave`, or the free slot where it would go.
TESSARIN_INDICE_EM_LINHA std::size_t TIndiceTags::Encaixe(std::uint32_t chave) const {
  std::size_t i = chave & mascara_;
  while (faixas_[i].quantidade != 0 && faixas_[i].chave != chave) i = (i + 1) & mascara_;
  return i;
}

TESSARIN_INDICE_EM_LINHA const TIndiceTags::Marca* TIndiceTags::Primeira(
    const TNome& nome, std::size_t inicio, const Marca*& ultima) const {
  const Faixa& faixa = faixas_[Encaixe(nome.hash)];
  if (faixa.quantidade == 0) return ultima = nullptr;
  const Marca* primeira = marcas_.get() + faixa.inicio;
  ultima = primeira + faixa.quantidade;
  std::atomic_ref<std::uint32_t> dica(faixa.dica);
  const Marca* achada =
      PrimeiraDesdeDica(primeira, faixa.quantidade, inicio, dica.load(std::memory_order_relaxed),
                        [](const Marca& m) { return std::size_t{m.posicao}; });
  dica.store(static_cast<std::uint32_t>(achada - primeira), std::memory_order_relaxed);
  return achada;
}

TESSARIN_INDICE_EM_LINHA bool TIndiceTags::MesmoNome(const Marca& m, const TNome& nome,
                                                     bool ignorarCaixa) const {
  // Called only for a tag whose name has the length of nome.
  const std::size_t inicioNome = m.posicao + 1 + (m.tamanhoEFecha & 1);
  return IguaisEmLinha(texto_.data() + inicioNome, nome.texto.data(), nome.texto.size(),
                       ignorarCaixa);
}

TESSARIN_INDICE_EM_LINHA std::size_t TIndiceTags::Buscar(const TNome& nome, bool fechamento,
                                                         const TPreferencias& preferencias,
                                                         bool ignorarCaixa, std::size_t inicio,
                                                         std::size_t fim) const {
  const Marca* ultima = nullptr;
  const Marca* m = Primeira(nome, inicio, ultima);
  const auto procurada = static_cast<std::uint16_t>(nome.texto.size() << 1 | (fechamento ? 1 : 0));
  const std::size_t comprimento = nome.texto.size() + (fechamento ? 3 : 2);
  // The first tag of each preference met so far.
  std::size_t achada[3] = {npos, npos, npos};
  for (; m != ultima && m->posicao + comprimento <= fim; ++m) {
    if (m->tamanhoEFecha != procurada || m->seguinte >= 64) continue;
    const TSeguintes seguinte = Seguinte(m->seguinte);
    std::size_t k = 0;
    while (k < preferencias.size() && preferencias[k] != 0 && (preferencias[k] & seguinte) == 0)
      ++k;
    if (k == preferencias.size() || preferencias[k] == 0 || achada[k] != npos) continue;
    if (!MesmoNome(*m, nome, ignorarCaixa)) continue;
    if (k == 0) return m->posicao;
    achada[k] = m->posicao;
  }
  return achada[1] != npos ? achada[1] : achada[2];
}

TESSARIN_INDICE_EM_LINHA TIndiceTags::TPar TIndiceTags::BuscarPar(const TNome& nome,
                                                                  bool ignorarCaixa,
                                                                  std::size_t inicio,
                                                                  std::size_t fim) const {
  const Marca* ultima = nullptr;
  const Marca* m = Primeira(nome, inicio, ultima);
  const auto abertura = static_cast<std::uint16_t>(nome.texto.size() << 1);
  const auto fechamento = static_cast<std::uint16_t>(abertura | 1);
  const std::size_t comprimento = nome.texto.size() + 2;  // an end tag is one longer
  TPar par;
  for (; m != ultima && m->posicao + comprimento <= fim; ++m) {
    if (m->seguinte != u'>') continue;
    if (m->tamanhoEFecha == abertura) {
      if (par.abertura != npos || !MesmoNome(*m, nome, ignorarCaixa)) continue;
      par.abertura = m->posicao;
    } else if (m->tamanhoEFecha == fechamento && m->posicao + comprimento < fim) {
      if (par.fechamento != npos || !MesmoNome(*m, nome, ignorarCaixa)) continue;
      par.fechamento = m->posicao;
    } else {
      continue;
    }
    if (par.abertura != npos && par.fechamento != npos) break;
  }
  return par;
}

#undef TESSARIN_INDICE_EM_LINHA

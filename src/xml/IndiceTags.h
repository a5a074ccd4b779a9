#pragma once
// Where every "<" of one text starts a tag, so that the tag reader finds
// "<name>", "<name " (or a tab, CR or LF after the name), "<name:", "</name>"
// and "</name:" without scanning the text once per search. Built in one pass; each search then
// looks only at the tags of that name.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "xml/Texto.h"

class TIndiceTags {
 public:
  static constexpr std::size_t npos = TextoView::npos;

  explicit TIndiceTags(TextoView texto);

  // A name prepared once for the several searches a reader makes with it.
  struct TNome {
    explicit TNome(TextoView nome);
    TextoView texto;
    // Not empty, not over 65535 characters, and without "<", ">", "/", ":",
    // a blank, tab, CR or LF, the characters that end a tag name here.
    bool indexavel;
    std::uint32_t hash;
  };

  // The characters that may follow an indexed name in a search.
  static bool Delimitador(char16_t c);
  // A set of delimiters, one bit per character code (all are below 64).
  using TSeguintes = std::uint64_t;
  static constexpr TSeguintes Seguinte(char16_t c) { return TSeguintes{1} << c; }
  // What ends a name as a blank does.
  static constexpr TSeguintes kBrancos = TSeguintes{1} << u' ' | TSeguintes{1} << u'\t' |
                                         TSeguintes{1} << u'\r' | TSeguintes{1} << u'\n';

  // 0-based position of the first "<" + nome + seguinte ("</" + nome +
  // seguinte when fechamento) lying wholly inside [inicio, fim) of the
  // indexed text, for any seguinte of the set; npos when none. ignorarCaixa
  // compares ASCII letters without case. nome must be indexable and every
  // seguinte a delimiter.
  std::size_t Buscar(const TNome& nome, bool fechamento, TSeguintes seguintes, bool ignorarCaixa,
                     std::size_t inicio, std::size_t fim) const;
  std::size_t Buscar(const TNome& nome, bool fechamento, char16_t seguinte, bool ignorarCaixa,
                     std::size_t inicio, std::size_t fim) const {
    return Buscar(nome, fechamento, Seguinte(seguinte), ignorarCaixa, inicio, fim);
  }

 private:
  static constexpr std::size_t kMaiorNome = 0xFFFF;

  struct Marca {
    std::uint32_t posicao;  // of the "<"; the name starts after it, or after "</"
    std::uint16_t tamanho;  // of the name
    char16_t seguinte;      // the delimiter after the name; 0 at the end of the text
  };
  struct Faixa {
    std::uint32_t chave = 0;
    std::uint32_t inicio = 0;
    std::uint32_t quantidade = 0;  // 0: a free slot
  };

  void ContarChave(std::uint32_t chave);
  void Crescer();
  std::size_t Encaixe(std::uint32_t chave) const;

  TextoView texto_;
  // Open addressing on the hash of the upper-cased name and the closing mark.
  std::vector<Faixa> faixas_;
  std::size_t chavesDistintas_ = 0;
  // Marks grouped by that hash, each group in text order.
  std::vector<Marca> marcas_;
};

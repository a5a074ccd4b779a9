#pragma once
// Where every "<" of one text starts a tag, so that the tag reader finds
// "<name>", "<name ", "<name:", "</name>" and "</name:" without scanning the
// text once per search. Built in one pass; each search then looks only at
// the tags of that name.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "xml/Texto.h"

class TIndiceTags {
 public:
  static constexpr std::size_t npos = TextoView::npos;

  explicit TIndiceTags(TextoView texto);

  // A name the index answers for: not empty and without "<", ">", "/", ":"
  // or a space, the characters that end a tag name here.
  static bool NomeIndexavel(TextoView nome);
  // The characters that may follow an indexed name in a search.
  static bool Delimitador(char16_t c);

  // 0-based position of the first "<" + nome + seguinte ("</" + nome +
  // seguinte when fechamento) lying wholly inside [inicio, fim) of the
  // indexed text; npos when none. ignorarCaixa compares ASCII letters without
  // case. nome must be indexable and seguinte a delimiter.
  std::size_t Buscar(TextoView nome, bool fechamento, char16_t seguinte, bool ignorarCaixa,
                     std::size_t inicio, std::size_t fim) const;

 private:
  struct Marca {
    std::uint32_t posicao;  // of the "<"
    std::uint32_t nome;     // start of the name
    std::uint32_t tamanho;  // of the name
    char16_t seguinte;      // the delimiter after the name; 0 at the end of the text
    bool fechamento;        // "</"
  };
  struct Faixa {
    std::uint32_t chave = 0;
    std::uint32_t inicio = 0;
    std::uint32_t quantidade = 0;
  };

  const Faixa* FaixaDaChave(std::uint32_t chave) const;
  Faixa& FaixaParaChave(std::uint32_t chave);

  TextoView texto_;
  // Marks grouped by the hash of their upper-cased name, each group in text order.
  std::vector<Marca> marcas_;
  // Open addressing on the hash; quantidade 0 marks a free slot.
  std::vector<Faixa> faixas_;
};

#pragma once
// Aligned text tables for the audit's "tabela" output.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Visivel.h"
#include "xml/Currency.h"

namespace cli {

using Linha = std::vector<std::string>;

// Columns of a UTF-8 text on a terminal: one per code point.
inline std::size_t Largura(const std::string& s) {
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

class Tabela {
 public:
  explicit Tabela(char separador) : separador_(separador) {}

  std::string Valor(const std::optional<Currency>& v) const {
    if (!v) return "";
    std::string s = v->ToString4();
    std::replace(s.begin(), s.end(), '.', separador_);
    return s;
  }

  // A title, then the rows aligned under their headings, or "(nenhum)".
  // Every cell is shown through Visivel: file and member names, keys and
  // messages come from outside.
  static void Escrever(std::ostream& saida, const std::string& titulo, std::vector<Linha> linhas) {
    saida << '\n' << titulo << '\n';
    if (linhas.size() < 2) {
      saida << "(nenhum)\n";
      return;
    }
    for (Linha& l : linhas)
      for (std::string& celula : l) celula = Visivel(celula);
    std::vector<std::size_t> larguras(linhas[0].size(), 0);
    for (const Linha& l : linhas)
      for (std::size_t i = 0; i < l.size(); ++i) larguras[i] = std::max(larguras[i], Largura(l[i]));
    for (const Linha& l : linhas) {
      std::string texto;
      for (std::size_t i = 0; i < l.size(); ++i)
        texto += (i ? "  " : "") + l[i] + std::string(larguras[i] - Largura(l[i]), ' ');
      while (!texto.empty() && texto.back() == ' ') texto.pop_back();
      saida << texto << '\n';
    }
  }

 private:
  char separador_;
};

}  // namespace cli

#pragma once
// A JSON object written member by member ("nome": valor), for the audit's
// JSON output.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/TextoJson.h"
#include "xml/Currency.h"

namespace cli {

class Objeto {
 public:
  Objeto& Texto(const char* nome, std::string_view v) { return Bruto(nome, TextoJson(v)); }
  Objeto& Numero(const char* nome, long long v) { return Bruto(nome, std::to_string(v)); }
  Objeto& Valor(const char* nome, Currency v) { return Texto(nome, v.ToString4()); }
  Objeto& Valor(const char* nome, const std::optional<Currency>& v) {
    return v ? Valor(nome, *v) : Bruto(nome, "null");
  }
  // cStat 0 means "none".
  Objeto& CStat(int v) { return v ? Numero("cStat", v) : Bruto("cStat", "null"); }
  Objeto& Bruto(const char* nome, const std::string& json) {
    s_ += (s_.empty() ? "{" : ", ") + TextoJson(nome) + ": " + json;
    return *this;
  }
  std::string Fim() const { return s_.empty() ? "{}" : s_ + "}"; }

 private:
  std::string s_;
};

// A top-level list, one item a line, written as it goes: a folder of
// 100 000 files must not be held twice in memory.
template <class T, class F>
void EscreverLista(std::ostream& saida, const char* nome, const std::vector<T>& itens, F item) {
  saida << ", " << TextoJson(nome) << ": [";
  for (std::size_t i = 0; i < itens.size(); ++i) saida << (i ? ",\n  " : "\n  ") << item(itens[i]);
  saida << (itens.empty() ? "]" : "\n]");
}

}  // namespace cli

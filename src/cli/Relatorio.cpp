/*
 * Converts texts, paths and row states to the UTF-8 strings that a report prints.
 */
#include "cli/Relatorio.h"

namespace cli {

std::string Utf8(TextoView texto) {
  return TextoToUtf8(texto);
}

std::string Utf8Caminho(const std::filesystem::path& caminho) {
  auto u = caminho.u8string();
  return TextoToUtf8(
      Utf8ToTexto(std::string_view(reinterpret_cast<const char*>(u.data()), u.size())));
}

std::string Situacao(const run::TLinhaXML& linha) {
  // Erro wins over whatever Consistente holds.
  return linha.Erro ? "ERRO" : Utf8(linha.Consistente);
}

}  // namespace cli

#include "cli/Relatorio.h"

namespace cli {

std::string Utf8(TextoView texto) {
  return TextoToUtf8(texto);
}

std::string Utf8Caminho(const std::filesystem::path& caminho) {
  return CaminhoUtf8(caminho);
}

std::string Situacao(const run::TLinhaXML& linha) {
  // Erro wins over whatever Consistente holds.
  return linha.Erro ? "ERRO" : Utf8(linha.Consistente);
}

}  // namespace cli

#pragma once
// What tessarin-cli prints: the rows of a run in the table's order and its
// result, rendered as an aligned table, CSV or JSON (always UTF-8).
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "run/Apuracao.h"
#include "run/TabelaXML.h"

namespace cli {

struct TRelatorio {
  std::string Tipo;                    // the --tipo value
  std::filesystem::path Pasta;         // as given
  std::vector<run::TLinhaXML> Linhas;  // posted rows, in the table's order
  run::TResultadoApuracao Resultado;
  bool Continuar = false;       // error rows may be present: the table gets "Mensagem"
  char SeparadorDecimal = ',';  // the user's, for the table and its summary texts
};

// Titles of the grid, then the summary texts.
void EscreverTabela(std::ostream& saida, const TRelatorio& relatorio);
// Header arquivo;numero;serie;chave;valor;valor_banco;ok;mensagem, a line a row.
void EscreverCsv(std::ostream& saida, const TRelatorio& relatorio);
// One object: tipo, pasta, arquivos, valor_total, linhas, erro.
void EscreverJson(std::ostream& saida, const TRelatorio& relatorio);

// Valid UTF-8 of a text or a path (invalid bytes of a name become U+FFFD).
std::string Utf8(TextoView texto);
std::string Utf8Caminho(const std::filesystem::path& caminho);
// "SIM", "NÃO" or, for an error row, "ERRO".
std::string Situacao(const run::TLinhaXML& linha);

}  // namespace cli

/*
 * Streams the run's report as one JSON object: the totals first, then the rows, then the failure
 * that stopped the run or null. Amounts are written as quoted strings from ToString4, not as JSON
 * numbers, so readers do not round them through floating point, and the user's decimal separator
 * plays no part.
 */
#include "cli/Relatorio.h"
#include "cli/TextoJson.h"

namespace cli {

namespace {

std::string Json(const std::string& s) {
  return TextoJson(s);
}

void Linha(std::ostream& saida, const run::TLinhaXML& l) {
  saida << "{\"arquivo\": " << Json(Utf8Caminho(l.Arquivo)) << ", \"numero\": " << l.NumeroNota
        << ", \"serie\": " << l.SerieNota << ", \"chave\": " << Json(Utf8(l.Chave))
        << ", \"valor\": " << Json(l.Valor.ToString4())
        << ", \"valor_banco\": " << Json(l.ValorBanco.ToString4())
        << ", \"ok\": " << Json(Situacao(l));
  // The member exists only on rows with an error, so readers must test for its presence.
  if (l.Erro) saida << ", \"mensagem\": " << Json(Utf8(*l.Erro));
  saida << '}';
}

void Erro(std::ostream& saida, const std::optional<run::TFalhaApuracao>& falha) {
  if (!falha) {
    saida << "null";
    return;
  }
  // No file when the lookup failed while preparing the run.
  saida << "{\"arquivo\": "
        << (falha->Arquivo.empty() ? std::string("null") : Json(Utf8Caminho(falha->Arquivo)))
        << ", \"mensagem\": " << Json(Utf8(falha->Mensagem)) << '}';
}

}  // namespace

void EscreverJson(std::ostream& saida, const TRelatorio& r) {
  saida << "{\"tipo\": " << Json(r.Tipo) << ", \"pasta\": " << Json(Utf8Caminho(r.Pasta))
        << ", \"arquivos\": " << r.Resultado.TotalArquivos
        << ", \"valor_total\": " << Json(r.Resultado.ValorTotal.ToString4()) << ", \"linhas\": [";
  for (std::size_t i = 0; i < r.Linhas.size(); ++i) {
    // The comma goes before each row but the first, which leaves none after the last.
    saida << (i ? ",\n  " : "\n  ");
    Linha(saida, r.Linhas[i]);
  }
  // With no rows the list closes at once as "[]".
  saida << (r.Linhas.empty() ? "]" : "\n]") << ", \"erro\": ";
  Erro(saida, r.Resultado.Falha);
  saida << "}\n";
}

}  // namespace cli

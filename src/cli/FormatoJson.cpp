#include <cstdio>

#include "cli/Relatorio.h"

namespace cli {

namespace {

// A JSON string of valid UTF-8 text.
std::string Json(const std::string& s) {
  std::string r = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        r += "\\\"";
        break;
      case '\\':
        r += "\\\\";
        break;
      case '\n':
        r += "\\n";
        break;
      case '\r':
        r += "\\r";
        break;
      case '\t':
        r += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char u[8];
          std::snprintf(u, sizeof u, "\\u%04x", c);
          r += u;
        } else {
          r += static_cast<char>(c);
        }
    }
  }
  return r + "\"";
}

void Linha(std::ostream& saida, const run::TLinhaXML& l) {
  saida << "{\"arquivo\": " << Json(Utf8Caminho(l.Arquivo)) << ", \"numero\": " << l.NumeroNota
        << ", \"serie\": " << l.SerieNota << ", \"chave\": " << Json(Utf8(l.Chave))
        << ", \"valor\": " << Json(l.Valor.ToString4())
        << ", \"valor_banco\": " << Json(l.ValorBanco.ToString4())
        << ", \"ok\": " << Json(Situacao(l));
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
    saida << (i ? ",\n  " : "\n  ");
    Linha(saida, r.Linhas[i]);
  }
  saida << (r.Linhas.empty() ? "]" : "\n]") << ", \"erro\": ";
  Erro(saida, r.Resultado.Falha);
  saida << "}\n";
}

}  // namespace cli

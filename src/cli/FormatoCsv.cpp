#include "cli/Relatorio.h"

namespace cli {

namespace {

// Quoted, with inner quotes doubled, when the field holds a separator, a quote or a line break.
std::string Campo(const std::string& s) {
  if (s.find_first_of(";\"\r\n") == std::string::npos) return s;
  std::string r = "\"";
  for (char c : s) r += c == '"' ? std::string("\"\"") : std::string(1, c);
  return r + "\"";
}

}  // namespace

void EscreverCsv(std::ostream& saida, const TRelatorio& r) {
  saida << "arquivo;numero;serie;chave;valor;valor_banco;ok;mensagem\n";
  for (const auto& l : r.Linhas) {
    saida << Campo(Utf8Caminho(l.Arquivo)) << ';' << l.NumeroNota << ';' << l.SerieNota << ';'
          << Campo(Utf8(l.Chave)) << ';' << l.Valor.ToString4() << ';' << l.ValorBanco.ToString4()
          << ';' << Situacao(l) << ';' << Campo(l.Erro ? Utf8(*l.Erro) : std::string()) << '\n';
  }
}

}  // namespace cli

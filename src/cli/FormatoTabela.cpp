/*
 * Prints the report as an aligned text grid followed by two lines of totals. All cells are turned
 * into text before anything is written, because a column's width depends on its widest cell,
 * heading included. Celulas and the heading must agree on the number of columns: five, or six with
 * r.Continuar.
 */
#include <algorithm>
#include <array>
#include <cstddef>

#include "cli/Relatorio.h"
#include "cli/Visivel.h"
#include "run/TextosApuracao.h"

namespace cli {

namespace {

// Columns of a UTF-8 text on a terminal: one per code point.
std::size_t Largura(const std::string& s) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "Número" has 7 bytes but
  // counts as 6.
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string Valor(Currency v, char separador) {
  std::string s = v.ToString4();
  std::replace(s.begin(), s.end(), '.', separador);
  return s;
}

using Linha = std::vector<std::string>;
// Número and Série are numbers, Valor an amount: right-aligned.
constexpr std::array<bool, 6> kADireita = {true, true, false, true, false, false};

Linha Celulas(const run::TLinhaXML& l, const TRelatorio& r) {
  Linha c = {std::to_string(l.NumeroNota), std::to_string(l.SerieNota), Visivel(Utf8(l.Chave)),
             Valor(l.Valor, r.SeparadorDecimal), Situacao(l)};
  // The grid has no file column: the message names the file.
  if (r.Continuar)
    c.push_back(l.Erro ? Visivel(Utf8Caminho(l.Arquivo) + ": " + Utf8(*l.Erro)) : "");
  return c;
}

void Escrever(std::ostream& saida, const Linha& linha, const std::vector<std::size_t>& larguras) {
  std::string texto;
  for (std::size_t i = 0; i < linha.size(); ++i) {
    // The widths must come from these same rows: a cell wider than larguras[i] would make the
    // unsigned subtraction wrap round to a huge length.
    std::string espaco(larguras[i] - Largura(linha[i]), ' ');
    if (i > 0) texto += "  ";
    texto += kADireita[i] ? espaco + linha[i] : linha[i] + espaco;
  }
  while (!texto.empty() && texto.back() == ' ') texto.pop_back();
  // Padding at the end of the line has been removed, so short or empty last cells leave no
  // trailing spaces.
  saida << texto << '\n';
}

}  // namespace

void EscreverTabela(std::ostream& saida, const TRelatorio& r) {
  std::vector<Linha> linhas = {{"Número", "Série", "Chave", "Valor", "OK"}};
  if (r.Continuar) linhas[0].push_back("Mensagem");
  for (const auto& l : r.Linhas) linhas.push_back(Celulas(l, r));
  std::vector<std::size_t> larguras(linhas[0].size(), 0);
  for (const auto& linha : linhas)
    for (std::size_t i = 0; i < linha.size(); ++i)
      larguras[i] = std::max(larguras[i], Largura(linha[i]));
  for (const auto& linha : linhas) Escrever(saida, linha, larguras);
  saida << '\n'
        << Utf8(run::TextoTotalArquivos(r.Resultado.TotalArquivos)) << '\n'
        << Utf8(run::TextoValorTotal(r.Resultado.ValorTotal, r.SeparadorDecimal)) << '\n';
}

}  // namespace cli

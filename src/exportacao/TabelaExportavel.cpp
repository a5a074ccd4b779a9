/*
 * Checks and summarises the table that the exports write, and formats its date and time. Resumir
 * validates first, because it then indexes cells and reads the status as a string without further
 * checks. It groups rows by status text, starting from OrdemSituacoes, and adds up the money
 * columns per status and overall.
 */
#include "exportacao/TabelaExportavel.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace exportacao {

namespace {

// The format must take exactly three int values, as the arguments are passed on unchecked.
std::string Numeros(const char* formato, int a, int b, int c) {
  char texto[32];
  std::snprintf(texto, sizeof texto, formato, a, b, c);
  return texto;
}

// Text cells must hold a string, if only an empty one, while integer and money cells may also be
// blank.
bool TipoDaCelula(const TCelula& c, TTipoColuna tipo) {
  switch (tipo) {
    case TTipoColuna::Texto:
      return std::holds_alternative<std::string>(c);
    case TTipoColuna::Inteiro:
      return std::holds_alternative<std::int64_t>(c) || std::holds_alternative<std::monostate>(c);
    case TTipoColuna::Moeda:
      return std::holds_alternative<Currency>(c) || std::holds_alternative<std::monostate>(c);
  }
  return false;
}

TResumoSituacao Vazio(std::string situacao, std::size_t colunasMoeda) {
  return {std::move(situacao), 0, std::vector<Currency>(colunasMoeda)};
}

void Somar(TResumoSituacao& r, const TLinha& linha, const std::vector<std::size_t>& moedas) {
  ++r.Quantidade;
  // r.Somas runs parallel to moedas: with money columns 5 and 7, they add to Somas[0] and
  // Somas[1]. Blank cells are skipped.
  for (std::size_t i = 0; i < moedas.size(); ++i)
    if (const auto* v = std::get_if<Currency>(&linha[moedas[i]])) r.Somas[i] += *v;
}

}  // namespace

std::string TextoDataHora(const TDataHora& d) {
  return Numeros("%02d/%02d/%04d", d.Dia, d.Mes, d.Ano) + ' ' +
         Numeros("%02d:%02d:%02d", d.Hora, d.Minuto, d.Segundo);
}

std::string TextoDataIso(const TDataHora& d) {
  return Numeros("%04d-%02d-%02d", d.Ano, d.Mes, d.Dia);
}

TDataHora AgoraLocal() {
  const std::time_t agora = std::time(nullptr);
  std::tm t{};
#ifdef _WIN32
  localtime_s(&t, &agora);
#else
  localtime_r(&agora, &t);
#endif
  // std::tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

void Validar(const TTabelaExportavel& tabela) {
  // The range is tested first; Tipo would otherwise be read past the end.
  if (tabela.ColunaSituacao >= tabela.Colunas.size() ||
      tabela.Colunas[tabela.ColunaSituacao].Tipo != TTipoColuna::Texto)
    throw EExportacao(std::string("a coluna de situação não é uma coluna de texto"));
  for (std::size_t i = 0; i < tabela.Linhas.size(); ++i) {
    const TLinha& linha = tabela.Linhas[i];
    if (linha.size() != tabela.Colunas.size())
      throw EExportacao("a linha " + std::to_string(i + 1) + " tem " +
                        std::to_string(linha.size()) + " células para " +
                        std::to_string(tabela.Colunas.size()) + " colunas");
    for (std::size_t c = 0; c < linha.size(); ++c)
      if (!TipoDaCelula(linha[c], tabela.Colunas[c].Tipo))
        throw EExportacao("a célula da linha " + std::to_string(i + 1) + ", coluna \"" +
                          tabela.Colunas[c].Titulo + "\", não é do tipo da coluna");
  }
}

TResumo Resumir(const TTabelaExportavel& tabela) {
  Validar(tabela);
  TResumo r;
  for (std::size_t c = 0; c < tabela.Colunas.size(); ++c)
    if (tabela.Colunas[c].Tipo == TTipoColuna::Moeda) r.ColunasMoeda.push_back(c);
  const std::size_t n = r.ColunasMoeda.size();
  for (const std::string& s : tabela.OrdemSituacoes) r.Situacoes.push_back(Vazio(s, n));
  r.Total = Vazio("Total", n);
  for (const TLinha& linha : tabela.Linhas) {
    const auto& situacao = std::get<std::string>(linha[tabela.ColunaSituacao]);
    auto it = std::find_if(r.Situacoes.begin(), r.Situacoes.end(),
                           [&](const TResumoSituacao& s) { return s.Situacao == situacao; });
    // A status not in OrdemSituacoes is added after those already listed. insert returns a fresh
    // iterator, needed because growing the vector can invalidate the old one.
    if (it == r.Situacoes.end()) it = r.Situacoes.insert(r.Situacoes.end(), Vazio(situacao, n));
    Somar(*it, linha, r.ColunasMoeda);
    Somar(r.Total, linha, r.ColunasMoeda);
  }
  return r;
}

}  // namespace exportacao

/*
 * Turns the rows of a run into a TTabelaExportavel and proposes a name for the exported file. Each
 * row is classified by its flags first and its amounts second, and its cells are then laid out in
 * the order of the declared columns. The functions share no state: they read their arguments and
 * return new values.
 */
#include "exportacao/TabelaApuracao.h"

#include "exportacao/GravacaoArquivo.h"
#include "exportacao/TabelaAuditoria.h"
#include "xml/Texto.h"

namespace fs = std::filesystem;

namespace exportacao {

namespace {

// Erro takes precedence, so a failed row shows "ERRO" whatever Consistente holds.
std::string Situacao(const run::TLinhaXML& l) {
  return l.Erro ? "ERRO" : TextoToUtf8(l.Consistente);
}

// "OK" is "NÃO" both for a divergence and for a key not booked: the result
// tells them apart.
TResultadoLinha Resultado(const run::TLinhaXML& l) {
  // The order matters, since comparing the amounts means something only for a booked row: an
  // unbooked one with 0 on both sides would otherwise come out as "conferida".
  if (l.Erro) return rlErro;
  if (!l.Lancada) return rlNaoLancada;
  return l.Valor == l.ValorBanco ? rlConferida : rlDivergente;
}

// Nothing booked: no booked value, no difference (summed as nothing).
TCelula SeLancada(const run::TLinhaXML& l, Currency valor) {
  if (l.Lancada) return valor;
  return std::monostate{};
}

// The folder's last name, also for a path ending in a separator.
std::string NomePasta(const fs::path& pasta) {
  // Normalising keeps a trailing separator, which leaves the last component empty; "notas/maio/"
  // therefore steps up to "notas/maio" and yields "maio".
  fs::path p = pasta.lexically_normal();
  if (!p.has_filename()) p = p.parent_path();
  return CaminhoUtf8(p.filename());
}

}  // namespace

std::string NomeTipo(run::TTipoApuracao tipo) {
  switch (tipo) {
    case run::taCFeVenda:
      return "SAT - VENDAS";
    case run::taCFeCancelamento:
      return "SAT - CANCELAMENTOS";
    default:
      return "NFC-e";
  }
}

TTabelaExportavel TabelaDaApuracao(const std::vector<run::TLinhaXML>& linhas, const fs::path& pasta,
                                   run::TTipoApuracao tipo, const TDataHora& dataHora) {
  constexpr auto Texto = TTipoColuna::Texto;  // the column kinds, short
  constexpr auto Inteiro = TTipoColuna::Inteiro;
  constexpr auto Moeda = TTipoColuna::Moeda;
  TTabelaExportavel t;
  t.Titulo = kTituloApuracao;
  t.Pasta = CaminhoUtf8(pasta);
  t.Tipo = NomeTipo(tipo);
  t.DataHora = dataHora;
  t.Colunas = {{"Arquivo", Texto, TTextoColuna::Arquivos},
               {"Número", Inteiro},
               {"Série", Inteiro},
               {"Chave", Texto},
               {"Valor", Moeda},
               {"Valor lançado", Moeda},
               {"Diferença", Moeda},
               {"OK", Texto},
               {"Conciliação", Texto}};
  // Counted from zero: 8 is "Conciliação", so it must move with the columns above.
  t.ColunaSituacao = 8;
  t.OrdemSituacoes = {TextoResultado(rlConferida), TextoResultado(rlDivergente),
                      TextoResultado(rlNaoLancada)};
  t.Linhas.reserve(linhas.size());
  // Cells are positional and must follow the columns above; a booked row of 100 against 90 gives a
  // Diferença of 10.
  for (const run::TLinhaXML& l : linhas)
    t.Linhas.push_back({CaminhoUtf8(l.Arquivo), std::int64_t{l.NumeroNota},
                        std::int64_t{l.SerieNota}, TextoToUtf8(l.Chave), l.Valor,
                        SeLancada(l, l.ValorBanco), SeLancada(l, l.Valor - l.ValorBanco),
                        Situacao(l), std::string(TextoResultado(Resultado(l)))});
  return t;
}

std::string NomeArquivoProposto(const fs::path& pasta, const TDataHora& data,
                                std::string_view extensao) {
  std::string nome = NomePasta(pasta);
  // The cast matters where char is signed: the UTF-8 bytes of accented letters would be negative,
  // pass as below 32 and become "_".
  for (char& c : nome)
    if (static_cast<unsigned char>(c) < 32 ||
        std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos)
      c = '_';
  // A root path has no last name and would leave a gap between the two hyphens.
  if (nome.empty() || nome == "." || nome == "..") nome = "pasta";
  return "conciliacao-" + nome + "-" + TextoDataIso(data) + "." + std::string(extensao);
}

}  // namespace exportacao

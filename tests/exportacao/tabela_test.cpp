// The exportable table: the summary per status, the checks, the amounts for
// people, the run's rows mapped into it, the proposed file name and the
// replacement of a file.
#include <gtest/gtest.h>

#include <optional>

#include "apoio/Exportacao.h"
#include "exportacao/FormatoValor.h"
#include "exportacao/GravacaoArquivo.h"
#include "exportacao/TabelaApuracao.h"

namespace {

using namespace exportacao;
using namespace exportacao_teste;

// Exercises the exportable table from its building to the file that replaces an old one, with
// amounts small enough to sum by hand. Some tests build a table directly and pass it to Resumir
// and Validar. Others build run rows with LinhaRun and map them through TabelaDaApuracao, and one
// of these feeds the result to Resumir, so mapping and summary are checked together. Amounts are
// raw Currency counts in units of 0.0001, which keeps the comparisons exact. The file tests each
// work in a PastaTemporaria of their own.
Currency C(std::int64_t raw) {
  return Currency::FromRaw(raw);
}

// The rows give the summary one of each case: NÃO occurs twice, SIM comes first in the order but
// after NÃO in the rows, ERRO is in the order without a row, and outra is in a row without being
// in the order. The status column sits between the two amount columns, so their indexes are not
// adjacent. The cases of the Validar test address these rows and columns by number and depend on
// this shape.
TTabelaExportavel TabelaSituacoes() {
  TTabelaExportavel t;
  t.Colunas = {{"Valor", TTipoColuna::Moeda},
               {"Situação", TTipoColuna::Texto},
               {"Banco", TTipoColuna::Moeda}};
  t.ColunaSituacao = 1;
  t.OrdemSituacoes = {"SIM", "NÃO", "ERRO"};
  t.Linhas = {{C(10), std::string("NÃO"), C(1)},
              {C(20), std::string("outra"), C(2)},
              {C(30), std::string("SIM"), C(3)},
              {C(40), std::string("NÃO"), C(4)}};
  return t;
}

TEST(Resumo, CountsAndSumsEveryAmountColumnPerStatusInTheGivenOrder) {
  const TResumo r = Resumir(TabelaSituacoes());
  // These are indexes into Colunas. Each Somas below holds one sum per index, in this same order.
  EXPECT_EQ(r.ColunasMoeda, (std::vector<std::size_t>{0, 2}));
  // Stops the test on a wrong size, because the loop below indexes Situacoes by the length of the
  // expected list.
  ASSERT_EQ(r.Situacoes.size(), 4u);
  // NÃO is in the first and the last row: 10 + 40 = 50 and 1 + 4 = 5. A status outside
  // OrdemSituacoes goes after the listed ones instead of being dropped, so the total covers all
  // four rows: 10 + 20 + 30 + 40 = 100 and 1 + 2 + 3 + 4 = 10.
  const std::vector<std::tuple<std::string, std::size_t, Currency, Currency>> esperado = {
      {"SIM", 1, C(30), C(3)},
      {"NÃO", 2, C(50), C(5)},
      {"ERRO", 0, C(0), C(0)},  // listed although no row has it
      {"outra", 1, C(20), C(2)},
  };
  for (std::size_t i = 0; i < esperado.size(); ++i) {
    const auto& [s, n, v, b] = esperado[i];
    EXPECT_EQ(r.Situacoes[i].Situacao, s);
    EXPECT_EQ(r.Situacoes[i].Quantidade, n) << s;
    EXPECT_EQ(r.Situacoes[i].Somas, (std::vector<Currency>{v, b})) << s;
  }
  EXPECT_EQ(r.Total.Situacao, "Total");
  EXPECT_EQ(r.Total.Quantidade, 4u);
  EXPECT_EQ(r.Total.Somas, (std::vector<Currency>{C(100), C(10)}));
}

TEST(Resumo, SumsAreExactToTheLastDecimal) {
  TTabelaExportavel t = TabelaSituacoes();
  t.Linhas.assign(3, {C(1), std::string("SIM"), C(3333)});  // 3 x 0.0001 and 3 x 0.3333
  const TResumo r = Resumir(t);
  // Rounding each amount to cents before adding would give 0 and 0.99 here instead of 0.0003 and
  // 0.9999.
  EXPECT_EQ(r.Situacoes[0].Somas, (std::vector<Currency>{C(3), C(9999)}));
}

TEST(Validar, RefusesTablesAFormatCouldNotWriteFaithfully) {
  // estragar damages a single thing in a valid table, so a refusal can be traced to that one
  // change; nome tells which case failed.
  struct Caso {
    const char* nome;
    std::function<void(TTabelaExportavel&)> estragar;
  };
  // The integer case shows that being a number is not enough for an amount column. Status column 3
  // is the first index past the three columns, while column 0 exists but holds amounts.
  const Caso casos[] = {
      {"short row", [](TTabelaExportavel& t) { t.Linhas[2].pop_back(); }},
      {"long row", [](TTabelaExportavel& t) { t.Linhas[0].push_back(C(1)); }},
      {"text in an amount column", [](TTabelaExportavel& t) { t.Linhas[3][0] = std::string("1"); }},
      {"integer in an amount column",
       [](TTabelaExportavel& t) { t.Linhas[3][2] = std::int64_t{1}; }},
      {"amount in a text column", [](TTabelaExportavel& t) { t.Linhas[1][1] = C(1); }},
      {"status column out of range", [](TTabelaExportavel& t) { t.ColunaSituacao = 3; }},
      {"status column not text", [](TTabelaExportavel& t) { t.ColunaSituacao = 0; }},
  };
  // The untouched table must pass, or a Validar that threw for everything would satisfy the loop
  // below.
  EXPECT_NO_THROW(Validar(TabelaSituacoes()));
  for (const Caso& c : casos) {
    TTabelaExportavel t = TabelaSituacoes();
    c.estragar(t);
    EXPECT_THROW(Validar(t), EExportacao) << c.nome;
    // Resumir has to refuse the same tables, so that calling it without Validar yields no sums
    // from a malformed table.
    EXPECT_THROW(Resumir(t), EExportacao) << c.nome;
  }
}

TEST(FormatoValor, GroupedAmountsForPeople) {
  // Two decimals are always shown, and the third and fourth only when needed: 10000 gives 1,00 but
  // 202501 gives 20,2501. The sign must survive a zero whole part, as in -0,0001. The magnitude of
  // INT64_MIN does not fit in an int64, so code that simply negated the value would overflow.
  const std::pair<std::int64_t, const char*> casos[] = {
      {0, "0,00"},
      {10000, "1,00"},
      {9990000, "999,00"},
      {10000000, "1.000,00"},
      {12345678900, "1.234.567,89"},
      {-10000000, "-1.000,00"},
      {-1, "-0,0001"},
      {202501, "20,2501"},
      {INT64_MIN, "-922.337.203.685.477,5808"},
  };
  for (const auto& [raw, texto] : casos) EXPECT_EQ(TextoDecimalAgrupado(C(raw)), texto) << raw;
  EXPECT_EQ(TextoDecimal(C(-12345678900), '.'), "-1234567.89");
}

TEST(DataHora, Texts) {
  // One-digit fields show the padding to two digits, and their different values would expose a
  // swapped day and month.
  const TDataHora d{2026, 3, 5, 7, 8, 9};
  EXPECT_EQ(TextoDataHora(d), "05/03/2026 07:08:09");
  EXPECT_EQ(TextoDataIso(d), "2026-03-05");
  const TDataHora agora = AgoraLocal();
  // The current time cannot be compared exactly, so only plausible ranges are checked; a machine
  // clock set before 2024 fails here.
  EXPECT_GE(agora.Ano, 2024);
  EXPECT_TRUE(agora.Mes >= 1 && agora.Mes <= 12);
}

// An empty banco means not booked. ValorBanco is 0 then, just as for a booked zero, so Lancada is
// the one field that separates the two.
run::TLinhaXML LinhaRun(std::int32_t numero, std::int64_t valor,
                        std::optional<std::int64_t> banco) {
  run::TLinhaXML l;
  l.NumeroNota = numero;
  l.SerieNota = 1;
  l.Chave = T("NFe3524" + std::to_string(numero));
  l.Valor = C(valor);
  l.Lancada = banco.has_value();
  l.ValorBanco = C(banco.value_or(0));
  // As the run sets it: a key not booked compares with 0.
  l.Consistente = l.Valor == l.ValorBanco ? T("SIM") : T("NÃO");
  l.Arquivo = std::to_string(numero) + ".xml";
  return l;
}

TEST(TabelaDaApuracao, MapsTheRunsRowsInTheirOrder) {
  // The amounts differ by one raw unit, 0.0001, and the row must still come out as divergente with
  // a difference of C(1).
  run::TLinhaXML a = LinhaRun(102, 202501, 202500);
  a.Arquivo = Caminho("102_diferença.xml");
  run::TLinhaXML b;
  b.NumeroNota = 7;
  b.Arquivo = "falha.xml";
  b.Consistente = T("");
  b.Erro = T("Não encontrei o atributo: Id");
  const TTabelaExportavel t =
      TabelaDaApuracao({a, b}, "/dados/Vendas", run::taCFeCancelamento, {2026, 12, 15, 13, 5, 0});
  EXPECT_EQ(t.Titulo, "Conciliação de arquivos XML");
  EXPECT_EQ(t.Pasta, "/dados/Vendas");
  EXPECT_EQ(t.Tipo, "SAT - CANCELAMENTOS");
  EXPECT_EQ(t.DataHora, (TDataHora{2026, 12, 15, 13, 5, 0}));
  std::vector<std::string> titulos;
  for (const auto& c : t.Colunas) titulos.push_back(c.Titulo);
  EXPECT_EQ(titulos, (std::vector<std::string>{"Arquivo", "Número", "Série", "Chave", "Valor",
                                               "Valor lançado", "Diferença", "OK", "Conciliação"}));
  ASSERT_EQ(t.Linhas.size(), 2u);
  EXPECT_EQ(t.Linhas[0], (TLinha{std::string("102_diferença.xml"), std::int64_t{102},
                                 std::int64_t{1}, std::string("NFe3524102"), C(202501), C(202500),
                                 C(1), std::string("NÃO"), std::string("divergente")}));
  // A row with an error gets ERRO although its Consistente is empty. Its booked value and
  // difference are empty cells, not zeros, so they cannot be read as a real comparison.
  EXPECT_EQ(t.Linhas[1],
            (TLinha{std::string("falha.xml"), std::int64_t{7}, std::int64_t{0}, std::string(), C(0),
                    std::monostate{}, std::monostate{}, std::string("ERRO"), std::string("erro")}));
  EXPECT_EQ(NomeTipo(run::taNFe), "NFC-e");
  EXPECT_EQ(NomeTipo(run::taCFeVenda), "SAT - VENDAS");
}

// The four fields after linha are the cells expected at indexes 5 to 8 of the mapped row. nome
// also becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct CasoResultado {
  const char* nome;
  run::TLinhaXML linha;
  TCelula lancado, diferenca;
  const char* ok;
  const char* conciliacao;
};

class ResultadoDaApuracao : public ::testing::TestWithParam<CasoResultado> {};

// "OK" stays as the grid shows it; the result tells a key not booked from a
// divergence, and a booked zero from nothing booked.
TEST_P(ResultadoDaApuracao, TellsNotBookedFromDivergent) {
  const CasoResultado& c = GetParam();
  // The row is copied because the table is a temporary that ends with this statement.
  const TLinha l = TabelaDaApuracao({c.linha}, "/d", run::taNFe, {}).Linhas.at(0);
  EXPECT_EQ(l[5], c.lancado);
  EXPECT_EQ(l[6], c.diferenca);
  EXPECT_EQ(std::get<std::string>(l[7]), c.ok);
  EXPECT_EQ(std::get<std::string>(l[8]), c.conciliacao);
}

// The difference is Valor minus ValorBanco: 100000 - 190000 = -90000, or -9,00. The two zero
// totals have equal amounts and the same SIM, and differ only in having been booked.
const CasoResultado kCasosResultado[] = {
    {"booked_and_equal", LinhaRun(1, 100000, 100000), C(100000), C(0), "SIM", "conferida"},
    {"booked_divergent", LinhaRun(2, 100000, 190000), C(190000), C(-90000), "NÃO", "divergente"},
    {"booked_zero_total", LinhaRun(3, 0, 0), C(0), C(0), "SIM", "conferida"},
    {"booked_zero_against_a_value", LinhaRun(4, 50000, 0), C(0), C(50000), "NÃO", "divergente"},
    {"not_booked", LinhaRun(5, 75000, std::nullopt), std::monostate{}, std::monostate{}, "NÃO",
     "não lançada"},
    {"not_booked_zero_total", LinhaRun(6, 0, std::nullopt), std::monostate{}, std::monostate{},
     "SIM", "não lançada"},
};

INSTANTIATE_TEST_SUITE_P(TabelaDaApuracao, ResultadoDaApuracao,
                         ::testing::ValuesIn(kCasosResultado),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(TabelaDaApuracao, TheSummarySumsDifferencesOnlyOverWhatWasBooked) {
  // A divergence of -9,00 and a key not booked of 7,50 do not net to -1,50.
  const TTabelaExportavel t = TabelaDaApuracao(
      {LinhaRun(1, 100000, 100000), LinhaRun(2, 100000, 190000), LinhaRun(3, 75000, std::nullopt)},
      "/d", run::taNFe, {});
  const TResumo r = Resumir(t);
  // No row failed, so the summary has no line for erro.
  ASSERT_EQ(r.Situacoes.size(), 3u);
  // The sums follow the order Valor, Valor lançado, Diferença. The row not booked adds 75000 to
  // the first and nothing to the others. In the totals, 275000 - 290000 = -15000 therefore differs
  // from the summed difference of -90000.
  const std::vector<std::tuple<std::string, std::size_t, std::vector<Currency>>> esperado = {
      {"conferida", 1, {C(100000), C(100000), C(0)}},
      {"divergente", 1, {C(100000), C(190000), C(-90000)}},
      {"não lançada", 1, {C(75000), C(0), C(0)}},
  };
  for (std::size_t i = 0; i < esperado.size(); ++i) {
    const auto& [s, n, somas] = esperado[i];
    EXPECT_EQ(r.Situacoes[i].Situacao, s);
    EXPECT_EQ(r.Situacoes[i].Quantidade, n) << s;
    EXPECT_EQ(r.Situacoes[i].Somas, somas) << s;
  }
  EXPECT_EQ(r.Total.Somas, (std::vector<Currency>{C(275000), C(290000), C(-90000)}));
}

TEST(NomeArquivoProposto, FolderNameAndRunDate) {
  const TDataHora d{2026, 1, 2, 3, 4, 5};
  // A trailing slash must not lead to an empty folder name, and the root and the empty path, which
  // have no last part, fall back to pasta. The colon and the question mark each become an
  // underscore, while spaces and accents stay.
  const std::tuple<const char*, const char*, const char*> casos[] = {
      {"/dados/Vendas Dez", "csv", "conciliacao-Vendas Dez-2026-01-02.csv"},
      {"/dados/Vendas Dez/", "xlsx", "conciliacao-Vendas Dez-2026-01-02.xlsx"},
      {"/dados/notas:fiscais?", "pdf", "conciliacao-notas_fiscais_-2026-01-02.pdf"},
      {"/dados/março", "csv", "conciliacao-março-2026-01-02.csv"},
      {"/", "csv", "conciliacao-pasta-2026-01-02.csv"},
      {"", "csv", "conciliacao-pasta-2026-01-02.csv"},
  };
  for (const auto& [pasta, ext, nome] : casos)
    EXPECT_EQ(NomeArquivoProposto(Caminho(pasta), d, ext), nome) << pasta;
}

TEST(GravarSubstituindo, AFailingWriterLeavesTheOldFileAndNoTemporary) {
  PastaTemporaria p;
  const fs::path destino = p.Caminho() / Caminho("relatório.csv");
  Escrever(destino, "antigo");
  try {
    // The writer fails after leaving half a file behind, so both the cleaning up and the untouched
    // destination are put to the test.
    GravarSubstituindo(destino, [](const fs::path& temporario) {
      Escrever(temporario, "meio arquivo");
      throw EExportacao(std::string("disco cheio"));
    });
    FAIL() << "no error";
  } catch (const EExportacao& e) {
    EXPECT_EQ(std::string(e.what()), "não foi possível gravar " + Utf8(destino) + ": disco cheio");
  }
  EXPECT_EQ(Ler(destino), "antigo");
  EXPECT_EQ(p.Nomes(), std::vector<std::string>{"relatório.csv"});
}

TEST(GravarSubstituindo, TheNewFileTakesThePlaceOfTheOld) {
  PastaTemporaria p;
  const fs::path destino = p.Caminho() / "x.pdf";
  Escrever(destino, "antigo");
  fs::path usado;
  GravarSubstituindo(destino, [&](const fs::path& temporario) {
    usado = temporario;
    // A rename can replace a file in one step only within one file system, hence the demand that
    // the temporary sit beside its destination.
    EXPECT_EQ(temporario.parent_path(), destino.parent_path());
    EXPECT_NE(temporario, destino);
    Escrever(temporario, "novo");
  });
  EXPECT_EQ(Ler(destino), "novo");
  EXPECT_FALSE(fs::exists(usado));
}

// The temporary file is created before the writer opens it, so a link or a
// file someone placed under a name they guessed is never written through.
TEST(GravarSubstituindo, TheTemporaryIsCreatedEmptyUnderANameNoOneCanGuess) {
  PastaTemporaria p;
  const fs::path destino = p.Caminho() / "x.csv";
  std::vector<std::string> sufixos;
  for (int vez = 0; vez < 2; ++vez) {
    GravarSubstituindo(destino, [&](const fs::path& temporario) {
      // symlink_status does not follow links, so a link under this name would not pass for a
      // regular file.
      const fs::file_status estado = fs::symlink_status(temporario);
      EXPECT_TRUE(fs::is_regular_file(estado)) << "not created before the writer";
      // file_size throws on a missing file; the fallback of 1 makes the comparison fail in the
      // normal way instead.
      EXPECT_EQ(fs::exists(temporario) ? fs::file_size(temporario) : 1u, 0u);
      const std::string nome = temporario.filename().string();
      // ASSERT_EQ leaves only this lambda, not the test. A wrong name then stores no suffix, and
      // the size check after the loop stops the test before sufixos[1] is read.
      ASSERT_EQ(nome.rfind("x.csv.tmp-", 0), 0u) << nome;
      sufixos.push_back(nome.substr(std::string("x.csv.tmp-").size()));
      Escrever(temporario, "novo");
    });
  }
  ASSERT_EQ(sufixos.size(), 2u);
  EXPECT_NE(sufixos[0], sufixos[1]);
  for (const std::string& sufixo : sufixos) {
    EXPECT_EQ(sufixo.size(), 32u) << sufixo << ": 128 random bits in hexadecimal";
    EXPECT_EQ(sufixo.find_first_not_of("0123456789abcdef"), std::string::npos) << sufixo;
  }
}

}  // namespace

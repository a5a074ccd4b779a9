// The run end to end: fixture documents read by the real document components,
// looked up on the Firebird test server (per file and in batch).
#include "run/Apuracao.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apoio/Fixturas.h"
#include "db/Conexao.h"
#include "db/Consultas.h"
#include "db/ErrosBanco.h"
#include "run/LeitoresComponentes.h"
#include "run/TextosApuracao.h"

namespace {

using namespace fixturas;

// One expected row: valor is the document's own total and banco the booked one. lancada tells a
// booking of zero from no booking, since banco is 0 in both.
struct Esperada {
  std::string arquivo;
  int numero, serie;
  std::string chave;
  std::int64_t valor, banco;  // x 10 000
  std::u16string ok;
  bool lancada = true;  // a booked row was found (its total may be 0)
};

// The count is asserted before any row is indexed, but a failed ASSERT leaves only this helper and
// the calling test goes on. Rows must carry no Erro, so a table with error rows has to be checked
// by the test itself.
void ConferirLinhas(const run::TTabelaXML& tabela, const std::vector<Esperada>& esperadas) {
  ASSERT_EQ(tabela.Quantidade(), esperadas.size());
  for (std::size_t i = 0; i < esperadas.size(); ++i) {
    const auto& l = tabela.Linha(i);
    const auto& e = esperadas[i];
    SCOPED_TRACE(e.arquivo);
    EXPECT_EQ(l.Arquivo, e.arquivo);
    EXPECT_EQ(l.NumeroNota, e.numero);
    EXPECT_EQ(l.SerieNota, e.serie);
    EXPECT_EQ(TextoToUtf8(l.Chave), e.chave);
    EXPECT_EQ(l.Valor.Raw(), e.valor);
    EXPECT_EQ(l.ValorBanco.Raw(), e.banco);
    EXPECT_EQ(l.Consistente, e.ok);
    EXPECT_EQ(l.Lancada, e.lancada);
    EXPECT_FALSE(l.Erro);
  }
}

// Notifications as short texts: "I3" started with 3 files, "S0" file 0 selected, "C0" done.
class Registro : public run::TObservadorApuracao {
 public:
  void Iniciada(std::size_t n) override { eventos.push_back("I" + std::to_string(n)); }
  void ArquivoSelecionado(std::size_t i) override { eventos.push_back("S" + std::to_string(i)); }
  void ArquivoConcluido(std::size_t i) override { eventos.push_back("C" + std::to_string(i)); }
  std::vector<std::string> eventos;
};

// One database of booked invoices for the whole program.
class Livros : public ::testing::Environment {
 public:
  void SetUp() override {
    // Made here and not at static initialisation: the environment object is created before main,
    // while SetUp runs just before the first test.
    base = std::make_unique<teste::BaseTemporaria>();
    base->Admin().Executar(teste::CriarTabelaNotas("NUMERIC(18,4)"));
    base->Admin().Executar(Lancamentos());
  }
  void TearDown() override { base.reset(); }
  static inline std::unique_ptr<teste::BaseTemporaria> base;
};
// The initialiser is what matters: it registers the environment before main runs the tests.
// GoogleTest owns the object from then on, so it must not be deleted here.
const auto* const kLivros = ::testing::AddGlobalTestEnvironment(new Livros);

// The run as the window builds it; the parameter chooses the batch lookup.
class Apuracao : public ::testing::TestWithParam<bool> {
 protected:
  // Reads Livros::base, so the environment must be set up first; GoogleTest constructs one fixture
  // object per test, after that. The server is a parameter so that BancoInacessivel can point the
  // same fixture elsewhere.
  explicit Apuracao(const std::string& servidor = teste::ServidorComPorta())
      : conexao_(T(servidor), T(Livros::base->Caminho())) {}
  void SetUp() override {
    try {
      conexao_.ConectarNaPartida({teste::SenhaSysdba(), ""});
    } catch (const db::EFalhaConexao&) {
      // Left unconnected, as the window is; the run's first lookup tries again.
    }
    consulta_ = db::CriarConsulta(conexao_, GetParam());
    // Built here because the lookup exists only from the line above. Members are destroyed in
    // reverse order, so apuracao_ goes before the table, the readers and the lookup it was given.
    apuracao_.emplace(tabela_, componentes_.Leitores(), *consulta_);
  }
  run::TResultadoApuracao Executar(const fs::path& pasta, run::TTipoApuracao tipo,
                                   run::TTratamentoFalha tratamento = run::tfPropagar) {
    return apuracao_->Executar(run::ListarArquivosXml(pasta), tipo, &registro_, tratamento);
  }

  db::Conexao conexao_;
  std::unique_ptr<db::ConsultaTotal> consulta_;
  run::TComponentesDocumento componentes_;
  run::TTabelaXML tabela_;
  std::optional<run::TApuracao> apuracao_;
  Registro registro_;
};

// One row per file: 105_duas_notas.xml holds two documents and shows the first only. The row of
// 102 differs by a single ten-thousandth, 202501 against 202500, and that is enough for NÃO.
const std::vector<Esperada> kNFCe = {
    // Equal numbers in processing (file name) order, whatever their series.
    {"099_mesmo_numero.xml", 101, 2, "NFe" + K101s2, 300000, 300000, u"SIM"},
    {"101_confere.xml", 101, 1, "NFe" + K101, 105000, 105000, u"SIM"},
    {"102_diferenca.xml", 102, 1, "NFe" + K102, 202501, 202500, u"NÃO"},
    {"103_sem_lancamento.xml", 103, 1, "NFe" + K103, 50000, 0, u"NÃO", false},
    // Not booked, 0 = 0: "SIM" as the grid always showed it, but nothing booked.
    {"104_total_zero.xml", 104, 1, "NFe" + K104, 0, 0, u"SIM", false},
    {"105_duas_notas.xml", 105, 1, "NFe" + K105, 123400, 123400, u"SIM"},
    // Chave cut to 50 characters; the text of the cut key is looked up.
    {"107_chave_longa.XML", 107, 1, "NFe" + K107 + "123", 77700, 77700, u"SIM"},
};

TEST_P(Apuracao, NFCeFolderRecordsEveryFileOrderedByNumber) {
  run::TResultadoApuracao r = Executar(Pasta("nfce"), run::taNFe);
  ConferirLinhas(tabela_, kNFCe);
  EXPECT_FALSE(tabela_.Inserindo());
  EXPECT_EQ(r.TotalArquivos, 7u);  // leia-me.txt is not listed
  // The documents' totals are summed, unbooked ones included: 30.00 + 10.50 + 20.2501 + 5.00 + 0 +
  // 12.34 + 7.77 = 85.8601. The text below shows two decimals of it.
  EXPECT_EQ(r.ValorTotal.Raw(), 858601);
  EXPECT_FALSE(r.Falha);
  EXPECT_EQ(run::TextoTotalArquivos(r.TotalArquivos), u"Total de Arquivos: 7");
  EXPECT_EQ(run::TextoValorTotal(r.ValorTotal, ','), u"Valor Total: R$ 85,86");
  EXPECT_EQ(registro_.eventos,
            (std::vector<std::string>{"I7", "S0", "C0", "S1", "C1", "S2", "C2", "S3", "C3", "S4",
                                      "C4", "S5", "C5", "S6", "C6"}));
}

TEST_P(Apuracao, SatSalesCompareTheirOwnKeys) {
  run::TResultadoApuracao r = Executar(Pasta("sat"), run::taCFeVenda);
  ConferirLinhas(tabela_, {{"venda_1.xml", 1001, 900004019, S1, 159000, 159000, u"SIM"},
                           {"venda_2.xml", 1002, 900004019, S2, 70000, 71000, u"NÃO"}});
  EXPECT_EQ(r.ValorTotal.Raw(), 229000);
}

// canc_1 shows key C1, while its booked 15.90 was found under S1, the sale it cancels. canc_2
// cancels S3, which is not in the books, so banco stays 0 and Lancada is false.
TEST_P(Apuracao, CancellationShowsItsOwnKeyAndComparesTheCancelledSale) {
  run::TResultadoApuracao r = Executar(Pasta("canc"), run::taCFeCancelamento);
  ConferirLinhas(tabela_, {{"canc_1.xml", 2001, 900004019, C1, 159000, 159000, u"SIM"},
                           {"canc_2.xml", 2002, 900004019, C2, 30000, 0, u"NÃO", false}});
  EXPECT_EQ(r.ValorTotal.Raw(), 189000);
}

TEST_P(Apuracao, AnotherRunRebuildsTheTable) {
  Executar(Pasta("sat"), run::taCFeVenda);
  Executar(Pasta("nfce"), run::taNFe);
  ConferirLinhas(tabela_, kNFCe);
}

TEST_P(Apuracao, EmptyListIsRefusedLeavingTheTableAsItWas) {
  Executar(Pasta("sat"), run::taCFeVenda);
  registro_.eventos.clear();
  try {
    // Calls the run directly with an empty list, since the fixture's helper always lists a folder.
    // The refusal must come before the first notification and before the table is emptied: the two
    // sales stay and no event is recorded.
    apuracao_->Executar(run::TListaArquivos{Pasta("sat"), {}}, run::taNFe, &registro_);
    ADD_FAILURE() << "no exception";
  } catch (const run::ENenhumArquivoXml& e) {
    EXPECT_STREQ(e.what(), "Não foi encontrado nenhum arquivo xml!!!");
  }
  EXPECT_EQ(tabela_.Quantidade(), 2u);
  EXPECT_TRUE(registro_.eventos.empty());
}

// A folder a.xml (a good file), b.xml (the failing one), c.xml (another good one).
struct Falha {
  std::string fixture;
  run::TTipoApuracao tipo;
  std::string mensagem;  // empty: the component's own message, not checked here
  bool linhaAnexada;     // the row was appended before the failure
};

// The first file fails with its row already appended, the others before a row exists. Both paths
// are needed because they leave the table in different states.
const Falha kFalhas[] = {
    {"nfce_falhas/sem_documento.xml", run::taNFe, "Argument out of range", true},
    {"nfce_falhas/sem_id.xml", run::taNFe, "Não encontrei o atributo: Id", false},
    // The second document cannot be read: no row for the file.
    {"nfce_falhas/segunda_sem_id.xml", run::taNFe, "Não encontrei o atributo: Id", false},
    {"sat_falhas/data_invalida.xml", run::taCFeVenda, "", false},
};

// The bad file sits between two good ones in name order, so a test can tell what was kept from
// before it and whether the run went on after it.
class PastaComFalha {
 public:
  explicit PastaComFalha(const Falha& f) {
    bool nfe = f.tipo == run::taNFe;
    pasta.Copiar(nfe ? "nfce/101_confere.xml" : "sat/venda_1.xml", "a.xml");
    pasta.Copiar(f.fixture, "b.xml");
    pasta.Copiar(nfe ? "nfce/102_diferenca.xml" : "sat/venda_2.xml", "c.xml");
    valorA = nfe ? 105000 : 159000;
    valorC = nfe ? 202501 : 70000;
  }
  PastaTemporaria pasta;
  std::int64_t valorA, valorC;
};

TEST_P(Apuracao, FailingFileStopsTheRunThere) {
  for (const Falha& f : kFalhas) {
    SCOPED_TRACE(f.fixture);
    PastaComFalha p(f);
    registro_.eventos.clear();
    try {
      Executar(p.pasta.Caminho(), f.tipo);
      ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
      if (!f.mensagem.empty()) {
        EXPECT_EQ(e.what(), f.mensagem);
      }
    }
    // Quantidade counts posted rows only: with sem_documento.xml the row of b.xml is still
    // pending, which Inserindo tells, and the count is 1 all the same. In the events no C1 follows
    // S1.
    EXPECT_EQ(tabela_.Quantidade(), 1u);
    EXPECT_EQ(tabela_.Linha(0).Arquivo, "a.xml");
    EXPECT_EQ(tabela_.Inserindo(), f.linhaAnexada);
    EXPECT_EQ(registro_.eventos, (std::vector<std::string>{"I3", "S0", "C0", "S1"}));
  }
  // The next run empties the table, the row still being inserted included.
  Executar(Pasta("nfce"), run::taNFe);
  ConferirLinhas(tabela_, kNFCe);
}

TEST_P(Apuracao, RecordedFailureKeepsThePostedRowsAndTheirSum) {
  for (const Falha& f : kFalhas) {
    SCOPED_TRACE(f.fixture);
    PastaComFalha p(f);
    run::TResultadoApuracao r = Executar(p.pasta.Caminho(), f.tipo, run::tfRegistrar);
    ASSERT_TRUE(r.Falha);
    EXPECT_EQ(r.Falha->Arquivo, "b.xml");
    if (!f.mensagem.empty()) {
      EXPECT_EQ(TextoToUtf8(r.Falha->Mensagem), f.mensagem);
    }
    EXPECT_FALSE(r.Falha->Mensagem.empty());
    EXPECT_FALSE(r.Falha->NaConsulta);
    // Counts the files listed, not those processed, whereas the sum holds only a.xml.
    EXPECT_EQ(r.TotalArquivos, 3u);
    EXPECT_EQ(r.ValorTotal.Raw(), p.valorA);
    EXPECT_EQ(tabela_.Quantidade(), 1u);
  }
}

// With tfContinuar the failure is not reported in Falha but counted in ArquivosComErro and kept in
// the file's row. For the NFC-e cases the sum is 105000 + 202501 = 307501.
TEST_P(Apuracao, ContinuingTurnsTheFailingFileIntoAnErrorRow) {
  for (const Falha& f : kFalhas) {
    SCOPED_TRACE(f.fixture);
    PastaComFalha p(f);
    run::TResultadoApuracao r = Executar(p.pasta.Caminho(), f.tipo, run::tfContinuar);
    EXPECT_FALSE(r.Falha);
    EXPECT_EQ(r.ArquivosComErro, 1u);
    EXPECT_EQ(r.ValorTotal.Raw(), p.valorA + p.valorC);  // the error row adds nothing
    EXPECT_FALSE(tabela_.Inserindo());
    ASSERT_EQ(tabela_.Quantidade(), 3u);
    const auto& erro = tabela_.Linha(0);  // number 0 sorts first
    EXPECT_EQ(erro.Arquivo, "b.xml");
    ASSERT_TRUE(erro.Erro);
    if (!f.mensagem.empty()) {
      EXPECT_EQ(TextoToUtf8(*erro.Erro), f.mensagem);
    }
    EXPECT_EQ(erro.NumeroNota, 0);
    EXPECT_EQ(erro.SerieNota, 0);
    EXPECT_TRUE(erro.Chave.empty());
    EXPECT_EQ(erro.Valor.Raw(), 0);
    EXPECT_EQ(erro.ValorBanco.Raw(), 0);
    EXPECT_EQ(tabela_.Linha(1).Arquivo, "a.xml");
    EXPECT_EQ(tabela_.Linha(2).Arquivo, "c.xml");
    EXPECT_EQ(registro_.eventos.back(), "C2");
  }
}

// A raw total is a 64-bit integer, which ends at about 9.22e18. 900000000000000.00 is 9e18 raw, so
// one file fits and adding the second would not. The failure then belongs to b.xml, and the sum
// and the table stay as a.xml left them.
TEST_P(Apuracao, SumThatWouldOverflowStopsTheRunInsteadOfWrapping) {
  std::ifstream f(Pasta("nfce/101_confere.xml"), std::ios::binary);
  std::string doc((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Replaces each 10.50 in the text. The loop ends because the new amount does not contain the one
  // searched for.
  for (std::size_t p; (p = doc.find("10.50")) != std::string::npos;)
    doc.replace(p, 5, "900000000000000.00");
  PastaTemporaria pasta;
  pasta.Escrever("a.xml", doc);
  pasta.Escrever("b.xml", doc);
  run::TResultadoApuracao r = Executar(pasta.Caminho(), run::taNFe, run::tfRegistrar);
  ASSERT_TRUE(r.Falha);
  EXPECT_EQ(r.Falha->Arquivo, "b.xml");
  EXPECT_EQ(r.ValorTotal.Raw(), 9000000000000000000);
  EXPECT_EQ(tabela_.Quantidade(), 1u);
}

INSTANTIATE_TEST_SUITE_P(PorArquivoEEmLote, Apuracao, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "EmLote" : "PorArquivo"; });

// No server listens on the port: the start-up and the first lookup cannot connect.
class BancoInacessivel : public Apuracao {
 protected:
  BancoInacessivel() : Apuracao(teste::Servidor() + "/1") {}
};

// A failed lookup is treated apart from a file that cannot be read: even tfContinuar stops at it,
// with no error row and no file counted as failed.
TEST_P(BancoInacessivel, FailedConnectionStopsTheRunInEveryMode) {
  for (auto tratamento : {run::tfPropagar, run::tfRegistrar, run::tfContinuar}) {
    SCOPED_TRACE(tratamento);
    std::optional<run::TResultadoApuracao> r;
    try {
      r = Executar(Pasta("sat"), run::taCFeVenda, tratamento);
      // Reached only if Executar returned, which tfPropagar must not do: there the exception
      // leaves the run and r stays empty.
      ASSERT_NE(tratamento, run::tfPropagar);
    } catch (const db::EFalhaReconexao& e) {
      // During a run the reason is shown: only the start-up hides it.
      EXPECT_EQ(tratamento, run::tfPropagar);
      EXPECT_TRUE(
          std::string(e.what()).starts_with("Não foi possível conectar ao banco de dados: "))
          << e.what();
      EXPECT_NE(std::string(e.what()), "Falha na conexão!!!");
    }
    if (r) {
      ASSERT_TRUE(r->Falha);
      EXPECT_TRUE(r->Falha->NaConsulta);
      // Falha carries the exception itself, so a caller can rethrow it with its own type.
      EXPECT_THROW(std::rethrow_exception(r->Falha->Excecao), db::EFalhaReconexao);
      EXPECT_EQ(r->ArquivosComErro, 0u);
    }
    EXPECT_EQ(tabela_.Quantidade(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(PorArquivoEEmLote, BancoInacessivel, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "EmLote" : "PorArquivo"; });

}  // namespace

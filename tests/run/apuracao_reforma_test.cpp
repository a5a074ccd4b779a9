// The run over NFC-e of the tax reform's years, looked up on the Firebird
// test server per file and in batch: from 2027 the document's total is its
// vNFTot, before that its vNF, whatever vNFTot says.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apoio/Fixturas.h"
#include "db/Conexao.h"
#include "db/Consultas.h"
#include "run/Apuracao.h"
#include "run/LeitoresComponentes.h"

namespace {

using namespace fixturas;

// Keys of tests/run/fixtures/reforma (see its leia-me.txt); vNF 100.00 each.
const std::string K201 = "35260611222333000181650010000002011000002016";  // 2026, vNFTot = vNF
const std::string K202 = "35270111222333000181650010000002021000002025";  // 2027, vNFTot 102.50
const std::string K203 = "35270111222333000181650010000002031000002030";  // 2027, booked by vNF
const std::string K204 = "35261211222333000181650010000002041000002040";  // 2026, vNFTot 101.00
const std::string K205 = "35270111222333000181650010000002051000002051";  // 2027 credit note

class ApuracaoReforma : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    base_.Admin().Executar(teste::CriarTabelaNotas("NUMERIC(18,4)"));
    const std::pair<std::string, std::string> notas[] = {
        {"NFe" + K201, "100.00"}, {K202, "102.50"},  // with IBS, CBS and IS
        {K203, "100.00"},                            // without them
        {K204, "100.00"},         {K205, "101.00"},
    };
    std::vector<std::string> sql;
    int seq = 0;
    for (const auto& [chave, total] : notas)
      sql.push_back(teste::InserirNota(++seq, &chave, total));
    base_.Admin().Executar(sql);
    conexao_.ConectarNaPartida({teste::SenhaSysdba(), ""});
    consulta_ = db::CriarConsulta(conexao_, GetParam());
  }

  teste::BaseTemporaria base_;
  db::Conexao conexao_{T(teste::ServidorComPorta()), T(base_.Caminho())};
  std::unique_ptr<db::ConsultaTotal> consulta_;
  run::TComponentesDocumento componentes_;
  run::TTabelaXML tabela_;
};

TEST_P(ApuracaoReforma, TheDocumentsTotalIsComparedWithTheBooks) {
  run::TApuracao apuracao(tabela_, componentes_.Leitores(), *consulta_);
  run::TResultadoApuracao r = apuracao.Executar(run::ListarArquivosXml(Pasta("reforma")),
                                                run::taNFe, nullptr, run::tfPropagar);
  ASSERT_FALSE(r.Falha) << TextoToUtf8(r.Falha->Mensagem);
  struct Esperada {
    std::string chave;
    std::string valor, banco;
    std::u16string ok;
  };
  const Esperada esperadas[] = {
      {K201, "100.0000", "100.0000", u"SIM"},
      {K202, "102.5000", "102.5000", u"SIM"},  // booked with its full total
      {K203, "102.5000", "100.0000", u"NÃO"},  // booked without the reform's taxes
      {K204, "100.0000", "100.0000", u"SIM"},  // 2026: vNF, though vNFTot says 101.00
      {K205, "101.0000", "101.0000", u"SIM"},  // a credit note as any document
  };
  ASSERT_EQ(tabela_.Quantidade(), std::size(esperadas));
  for (std::size_t i = 0; i < std::size(esperadas); ++i) {
    const auto& l = tabela_.Linha(i);
    const Esperada& e = esperadas[i];
    SCOPED_TRACE(e.chave);
    EXPECT_EQ(TextoToUtf8(l.Chave), "NFe" + e.chave);
    EXPECT_EQ(l.Valor.ToString4(), e.valor);
    EXPECT_EQ(l.ValorBanco.ToString4(), e.banco);
    EXPECT_EQ(l.Consistente, e.ok);
  }
  EXPECT_EQ(r.ValorTotal.ToString4(), "506.0000");  // the sum of the compared totals
}

INSTANTIATE_TEST_SUITE_P(PorArquivoEEmLote, ApuracaoReforma, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "EmLote" : "PorArquivo"; });

}  // namespace

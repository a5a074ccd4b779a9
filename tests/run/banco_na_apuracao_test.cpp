// What a run makes of the database failing under it: a document without a
// lookup text, a server that stops answering, a link that is lost. Looked
// up on the Firebird test server, through a relay on 127.0.0.1 when the
// network is to fail.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "../db/apoio/Retransmissor.h"
#include "apoio/Fixturas.h"
#include "db/Conexao.h"
#include "db/Consultas.h"
#include "db/ErrosBanco.h"
#include "run/Apuracao.h"
#include "run/LeitoresComponentes.h"

namespace {

using namespace fixturas;

std::string Ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Calls `acao` when the event named by `quando` happens ("I": started, "C0": file 0 done...).
class Gatilho : public run::TObservadorApuracao {
 public:
  Gatilho(std::string quando, std::function<void()> acao)
      : quando_(std::move(quando)), acao_(std::move(acao)) {}
  void Iniciada(std::size_t) override { Disparar("I"); }
  void ArquivoConcluido(std::size_t i) override { Disparar("C" + std::to_string(i)); }

 private:
  void Disparar(const std::string& evento) {
    if (evento == quando_) acao_();
  }
  std::string quando_;
  std::function<void()> acao_;
};

class BancoNaApuracao : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    base_.Admin().Executar(teste::CriarTabelaNotas("NUMERIC(18,4)"));
    base_.Admin().Executar(Lancamentos());
    rede_.Ligar();
    conexao_.ConectarNaPartida({teste::SenhaSysdba(), ""});
    consulta_ = db::CriarConsulta(conexao_, GetParam());
  }
  run::TResultadoApuracao Executar(const fs::path& pasta, run::TTipoApuracao tipo,
                                   run::TObservadorApuracao* observador = nullptr) {
    run::TApuracao apuracao(tabela_, componentes_.Leitores(), *consulta_);
    return apuracao.Executar(run::ListarArquivosXml(pasta), tipo, observador, run::tfRegistrar);
  }

  teste::BaseTemporaria base_;
  teste::Retransmissor rede_{std::stoi(teste::Porta())};
  db::Conexao conexao_{T(rede_.Servidor()), T(base_.Caminho()), std::chrono::seconds(2)};
  std::unique_ptr<db::ConsultaTotal> consulta_;
  run::TComponentesDocumento componentes_;
  run::TTabelaXML tabela_;
};

// The first booked row (NFe + K101) totals 10.50: a cancellation whose chCanc
// is empty, of that same total, was shown "SIM" against it.
TEST_P(BancoNaApuracao, DocumentoSemTextoDeConsultaEhNao) {
  PastaTemporaria canc;
  std::string c = Ler(Pasta("canc/canc_1.xml"));
  c.replace(c.find("chCanc=\"CFe"), 55, "chCanc=\"\"");
  c.replace(c.find("<vCFe>15.90"), 11, "<vCFe>10.50");
  canc.Escrever("c.xml", c);
  run::TResultadoApuracao r = Executar(canc.Caminho(), run::taCFeCancelamento);
  ASSERT_FALSE(r.Falha) << TextoToUtf8(r.Falha->Mensagem);
  ASSERT_EQ(tabela_.Quantidade(), 1u);
  EXPECT_EQ(tabela_.Linha(0).Valor.ToString4(), "10.5000");
  EXPECT_EQ(tabela_.Linha(0).ValorBanco.ToString4(), "0.0000");
  EXPECT_EQ(tabela_.Linha(0).Consistente, u"NÃO");
}

// The network freezes during the run (after the first file, or while the
// batch lookup reads the books): the run ends within the limit with a
// message that the database stopped answering, not with the file's fault.
TEST_P(BancoNaApuracao, BancoQueParaDeResponderEncerraAApuracao) {
  Gatilho congelar(GetParam() ? "I" : "C0", [&] { rede_.Congelar(); });
  auto inicio = std::chrono::steady_clock::now();
  run::TResultadoApuracao r = Executar(Pasta("nfce"), run::taNFe, &congelar);
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(8));
  ASSERT_TRUE(r.Falha);
  EXPECT_TRUE(r.Falha->NaConsulta);
  EXPECT_EQ(TextoToUtf8(r.Falha->Mensagem),
            "O banco de dados parou de responder: nenhuma resposta em 2 s.");
  EXPECT_THROW(std::rethrow_exception(r.Falha->Excecao), db::EBancoSemResposta);
  EXPECT_EQ(tabela_.Quantidade(), GetParam() ? 0u : 1u);  // file 0 stays posted
}

// The link is cut after the first file: the message says the connection
// was lost, with the client's words.
TEST_P(BancoNaApuracao, ConexaoPerdidaEncerraAApuracao) {
  Gatilho cortar("C0", [&] { rede_.Cortar(); });
  run::TResultadoApuracao r = Executar(Pasta("nfce"), run::taNFe, &cortar);
  if (GetParam()) {
    // The batch lookup read the books before the cut: the run needs no more.
    EXPECT_FALSE(r.Falha);
    return;
  }
  ASSERT_TRUE(r.Falha);
  EXPECT_TRUE(r.Falha->NaConsulta);
  EXPECT_TRUE(TextoToUtf8(r.Falha->Mensagem)
                  .starts_with("A conexão com o banco de dados foi perdida: Error "))
      << TextoToUtf8(r.Falha->Mensagem);
  EXPECT_THROW(std::rethrow_exception(r.Falha->Excecao), db::EConexaoPerdida);
}

INSTANTIATE_TEST_SUITE_P(PorArquivoEEmLote, BancoNaApuracao, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "EmLote" : "PorArquivo"; });

}  // namespace

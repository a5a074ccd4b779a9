// The embedded default: Servidor present and empty attaches to Caminho on
// this machine without a server.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "apoio/BancoTeste.h"
#include "db/Conexao.h"
#include "db/Configuracao.h"
#include "db/Consultas.h"
#include "db/ErrosBanco.h"

namespace fs = std::filesystem;

namespace {

class EmbutidoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A private folder: the server's own user cannot reach it, so only
    // embedded access can open the file.
    char modelo[] = "/tmp/tessarin-embutido-XXXXXX";
    ASSERT_NE(mkdtemp(modelo), nullptr);
    pasta_ = modelo;
    banco_ = pasta_ / "QUORVEL.FDB";
    teste::Administrador admin(banco_.string(), true, true);
    std::string a = "NFe35240112345678000190650010000000011000000019",
                b = "  35240112345678000190650010000000021000000028  ";
    admin.Executar({teste::CriarTabelaNotas("NUMERIC(15,2)")});
    admin.Executar({teste::InserirNota(1, &a, "123.45"), teste::InserirNota(2, &b, "9.99")});
  }
  void TearDown() override { fs::remove_all(pasta_); }

  fs::path pasta_, banco_;
};

TEST_F(EmbutidoTest, ServidorVazioAbreOArquivoLocal) {
  std::ofstream(pasta_ / "quorvel.ini")
      << "[Quorvel]\nServidor=\nCaminho=" << banco_.string() << "\n";
  db::Configuracao c = db::LerConfiguracao(pasta_ / "quorvel.ini", pasta_);
  ASSERT_EQ(c.Servidor, u"");
  db::Conexao conexao(c.Servidor, c.Caminho);
  conexao.ConectarNaPartida({"", ""});  // embedded access checks no password
  for (bool emLote : {false, true}) {
    auto consulta = db::CriarConsulta(conexao, emLote);
    consulta->IniciarApuracao();
    EXPECT_EQ(consulta->TotalLancado(u"35240112345678000190650010000000011000000019").ToString4(),
              "123.4500");
    EXPECT_EQ(consulta->TotalLancado(u"35240112345678000190650010000000021000000028").ToString4(),
              "9.9900");
    EXPECT_EQ(consulta->TotalLancado(u"").ToString4(), "0.0000");  // not looked up
  }
}

TEST_F(EmbutidoTest, MesmoArquivoPeloServidorNaoAbre) {
  // Proof that the test above did not go through the server.
  db::Conexao conexao(Utf8ToTexto(teste::ServidorComPorta()), banco_.u16string());
  EXPECT_THROW(conexao.ConectarNaPartida({teste::SenhaSysdba(), teste::SenhaSysdba()}),
               db::EFalhaConexao);
}

TEST_F(EmbutidoTest, ArquivoAusenteDaFalhaNaConexao) {
  db::Conexao conexao(u"", (pasta_ / "OUTRO.FDB").u16string());
  EXPECT_THROW(conexao.ConectarNaPartida({"", ""}), db::EFalhaConexao);
}

}  // namespace

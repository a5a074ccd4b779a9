// Connecting with the two passwords, reconnecting, and surviving a dropped
// connection, against the test server (directly or through a TCP relay).
#include "db/Conexao.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "apoio/BancoTeste.h"
#include "apoio/Retransmissor.h"
#include "db/ConsultaEmLote.h"
#include "db/ConsultaPorArquivo.h"
#include "db/Consultas.h"
#include "db/ErrosBanco.h"
#include "db/Plataforma.h"

namespace {

const std::u16string kChave = u"35240112345678000190650010000000021000000028";  // 20.25
const std::string kErrada = "senha-errada-1";
const std::string kErrada2 = "senha-errada-2";

db::Conexao ConexaoFixture(const std::string& servidor = teste::ServidorComPorta()) {
  return db::Conexao(Utf8ToTexto(servidor), Utf8ToTexto(teste::Fixture("numeric152")));
}

// Every text a failure showed must be free of every password.
void SemSenhas(const std::string& mensagem) {
  for (const std::string& senha : {teste::SenhaSysdba(), kErrada, kErrada2})
    EXPECT_EQ(mensagem.find(senha), std::string::npos) << mensagem;
}

TEST(ConexaoTest, PrimariaAceita) {
  auto conexao = ConexaoFixture();
  conexao.ConectarNaPartida({teste::SenhaSysdba(), kErrada});
  EXPECT_TRUE(conexao.Conectada());
}

#ifndef _WIN32
// The client library installs its own SIGINT/SIGTERM handlers on attach; the
// program must still end on Ctrl+C and kill.
TEST(ConexaoTest, AnexarMantemOsSinaisDoPrograma) {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  auto conexao = ConexaoFixture();
  conexao.ConectarNaPartida({teste::SenhaSysdba(), kErrada});
  ASSERT_TRUE(conexao.Conectada());
  struct sigaction atual;
  sigaction(SIGTERM, nullptr, &atual);
  EXPECT_EQ(atual.sa_handler, SIG_DFL);
  sigaction(SIGINT, nullptr, &atual);
  EXPECT_EQ(atual.sa_handler, SIG_DFL);
}
#endif

TEST(ConexaoTest, PrimariaRecusadaAlternativaAceitaSemMensagem) {
  auto conexao = ConexaoFixture();
  EXPECT_NO_THROW(conexao.ConectarNaPartida({kErrada, teste::SenhaSysdba()}));
  ASSERT_TRUE(conexao.Conectada());
  db::ConsultaPorArquivo consulta(conexao);
  EXPECT_EQ(consulta.TotalLancado(kChave).ToString4(), "20.2500");
}

TEST(ConexaoTest, AmbasRecusadasDaFalhaNaConexaoSemSenhas) {
  auto conexao = ConexaoFixture();
  try {
    conexao.ConectarNaPartida({kErrada, kErrada2});
    ADD_FAILURE() << "connected";
  } catch (const db::EFalhaConexao& e) {
    EXPECT_STREQ(e.what(), "Falha na conexão!!!");
    SemSenhas(e.what());
  }
  EXPECT_FALSE(conexao.Conectada());
  // The first lookup of a run attaches again with the fallback, refused too:
  // during a run the server's reason is shown, never a password.
  db::ConsultaPorArquivo consulta(conexao);
  consulta.IniciarApuracao();
  try {
    consulta.TotalLancado(kChave);
    ADD_FAILURE() << "looked up";
  } catch (const db::EFalhaReconexao& e) {
    std::string m = e.what();
    EXPECT_TRUE(m.starts_with("Não foi possível conectar ao banco de dados: ")) << m;
    EXPECT_NE(m.find("password"), std::string::npos) << m;  // the server's own words
    SemSenhas(m);
  }
}

TEST(ConexaoTest, BaseOuServidorInexistentes) {
  const std::string casos[][2] = {
      {teste::ServidorComPorta(), teste::PastaDados() + "/nao_existe.fdb"},
      {"127.0.0.1/1", teste::Fixture("numeric152")},  // nothing listens there
  };
  for (const auto& caso : casos) {
    db::Conexao conexao(Utf8ToTexto(caso[0]), Utf8ToTexto(caso[1]));
    EXPECT_THROW(conexao.ConectarNaPartida({teste::SenhaSysdba(), teste::SenhaSysdba()}),
                 db::EFalhaConexao)
        << caso[0] << ":" << caso[1];
  }
}

// Server down at start, up by the first lookup: it attaches with the
// password set last, the fallback.
TEST(ConexaoTest, ServidorForaNaPartidaEDepoisNoAr) {
  struct Caso {
    db::Senhas senhas;
    bool consulta;
  } casos[] = {
      {{kErrada, teste::SenhaSysdba()}, true},
      {{teste::SenhaSysdba(), kErrada}, false},  // the primary is not tried again
  };
  for (const auto& caso : casos) {
    for (bool emLote : {false, true}) {
      teste::Retransmissor rede(std::stoi(teste::Porta()));
      auto conexao = ConexaoFixture(rede.Servidor());
      EXPECT_THROW(conexao.ConectarNaPartida(caso.senhas), db::EFalhaConexao);
      rede.Ligar();
      auto consulta = db::CriarConsulta(conexao, emLote);
      if (caso.consulta) {
        consulta->IniciarApuracao();
        EXPECT_EQ(consulta->TotalLancado(kChave).ToString4(), "20.2500") << emLote;
      } else {
        EXPECT_THROW(
            {
              consulta->IniciarApuracao();
              consulta->TotalLancado(kChave);
            },
            db::EFalhaReconexao)
            << emLote;
      }
    }
  }
}

// A connection dropped between two runs (a server restart): the next run
// attaches again instead of failing until the program restarts.
TEST(ConexaoTest, ConexaoCaidaEntreDuasApuracoes) {
  for (bool emLote : {false, true}) {
    teste::Retransmissor rede(std::stoi(teste::Porta()));
    rede.Ligar();
    auto conexao = ConexaoFixture(rede.Servidor());
    conexao.ConectarNaPartida({teste::SenhaSysdba(), kErrada});
    auto consulta = db::CriarConsulta(conexao, emLote);
    consulta->IniciarApuracao();
    EXPECT_EQ(consulta->TotalLancado(kChave).ToString4(), "20.2500");
    rede.Cortar();
    consulta->IniciarApuracao();
    EXPECT_EQ(consulta->TotalLancado(kChave).ToString4(), "20.2500") << emLote;
    EXPECT_TRUE(conexao.Conectada());
  }
}

// Within a run a dropped connection is an error that ends it; the next run recovers.
TEST(ConexaoTest, ConexaoCaidaDuranteUmaApuracao) {
  teste::Retransmissor rede(std::stoi(teste::Porta()));
  rede.Ligar();
  auto conexao = ConexaoFixture(rede.Servidor());
  conexao.ConectarNaPartida({teste::SenhaSysdba(), kErrada});
  db::ConsultaPorArquivo consulta(conexao);
  consulta.IniciarApuracao();
  ASSERT_EQ(consulta.TotalLancado(kChave).ToString4(), "20.2500");
  rede.Cortar();
  EXPECT_THROW(consulta.TotalLancado(kChave), db::EBancoDados);
  consulta.IniciarApuracao();
  EXPECT_EQ(consulta.TotalLancado(kChave).ToString4(), "20.2500");
}

TEST(ConexaoTest, DesconectarEReconectar) {
  auto conexao = ConexaoFixture();
  conexao.ConectarNaPartida({kErrada, teste::SenhaSysdba()});
  db::ConsultaPorArquivo consulta(conexao);
  ASSERT_EQ(consulta.TotalLancado(kChave).ToString4(), "20.2500");
  conexao.Desconectar();
  conexao.Desconectar();
  EXPECT_FALSE(conexao.Conectada());
  EXPECT_EQ(consulta.TotalLancado(kChave).ToString4(), "20.2500");
}

TEST(ClienteFirebirdTest, BibliotecaInexistenteNaoCarrega) {
  EXPECT_EQ(db::plataforma::BibliotecaDinamica::Abrir("libtessarin-inexistente.so.9"), nullptr);
  auto cliente = db::plataforma::BibliotecaDinamica::Abrir(db::plataforma::NomeClienteFirebird());
  ASSERT_NE(cliente, nullptr);
  EXPECT_NE(cliente->Simbolo("fb_get_master_interface"), nullptr);
  EXPECT_EQ(cliente->Simbolo("tessarin_nada"), nullptr);
}

}  // namespace

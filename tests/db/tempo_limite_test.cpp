// Every wait on the database ends within the time limit, through a relay on
// 127.0.0.1 that freezes (no byte passes, nothing is closed), and a link
// lost during a run says so.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "apoio/BancoTeste.h"
#include "apoio/Retransmissor.h"
#include "db/Conexao.h"
#include "db/Consultas.h"
#include "db/ErrosBanco.h"

namespace {

using Relogio = std::chrono::steady_clock;
using std::chrono::seconds;

const std::u16string kChave = u"35240112345678000190650010000000021000000028";  // 20.25
constexpr seconds kLimite{2};
// The limit, the watchdog's step and a slow machine's scheduling.
constexpr auto kFolga = kLimite + seconds(3);

db::Conexao ConexaoPor(const teste::Retransmissor& rede) {
  return db::Conexao(Utf8ToTexto(rede.Servidor()), Utf8ToTexto(teste::Fixture("numeric152")),
                     kLimite);
}

double Segundos(Relogio::duration d) {
  return std::chrono::duration<double>(d).count();
}

// A listener that accepts and never answers: both start-up attempts end
// within one limit, as any failed attempt does.
TEST(TempoLimiteTest, PartidaSemRespostaTerminaNoLimite) {
  teste::Retransmissor rede(std::stoi(teste::Porta()));
  rede.Congelar();
  rede.Ligar();
  auto conexao = ConexaoPor(rede);
  auto inicio = Relogio::now();
  try {
    conexao.ConectarNaPartida({teste::SenhaSysdba(), teste::SenhaSysdba()});
    ADD_FAILURE() << "connected";
  } catch (const db::EFalhaConexao& e) {
    EXPECT_STREQ(e.what(), "Falha na conexão!!!");
  }
  EXPECT_LT(Relogio::now() - inicio, kFolga) << Segundos(Relogio::now() - inicio);
  EXPECT_FALSE(conexao.Conectada());
}

// The network freezes after a first answer: the next lookup (or the batch
// read) is cancelled at the limit and says the database stopped answering.
TEST(TempoLimiteTest, ConsultaSemRespostaEhCanceladaNoLimite) {
  for (bool emLote : {false, true}) {
    SCOPED_TRACE(emLote ? "em lote" : "por arquivo");
    teste::Retransmissor rede(std::stoi(teste::Porta()));
    rede.Ligar();
    auto conexao = ConexaoPor(rede);
    conexao.ConectarNaPartida({teste::SenhaSysdba(), ""});
    auto consulta = db::CriarConsulta(conexao, emLote);
    consulta->IniciarApuracao();
    ASSERT_EQ(consulta->TotalLancado(kChave).ToString4(), "20.2500");
    rede.Congelar();
    auto inicio = Relogio::now();
    try {
      consulta->IniciarApuracao();  // the batch lookup reads here
      consulta->TotalLancado(kChave);
      ADD_FAILURE() << "answered";
    } catch (const db::EBancoSemResposta& e) {
      EXPECT_STREQ(e.what(), "O banco de dados parou de responder: nenhuma resposta em 2 s.");
    }
    EXPECT_LT(Relogio::now() - inicio, kFolga) << Segundos(Relogio::now() - inicio);
    EXPECT_FALSE(conexao.Conectada());  // the next run attaches again
  }
}

// A connection left open on a frozen network: closing it does not hang.
TEST(TempoLimiteTest, DesconectarDeRedeCongeladaTerminaNoLimite) {
  teste::Retransmissor rede(std::stoi(teste::Porta()));
  rede.Ligar();
  auto conexao = ConexaoPor(rede);
  conexao.ConectarNaPartida({teste::SenhaSysdba(), ""});
  auto consulta = db::CriarConsulta(conexao, false);
  ASSERT_EQ(consulta->TotalLancado(kChave).ToString4(), "20.2500");  // a transaction is open
  rede.Congelar();
  auto inicio = Relogio::now();
  conexao.Desconectar();
  EXPECT_LT(Relogio::now() - inicio, kFolga) << Segundos(Relogio::now() - inicio);
  EXPECT_FALSE(conexao.Conectada());
}

// The limit does not cut a slow but answering server: a wait shorter than
// the limit, repeated for longer than the limit in all, goes through.
TEST(TempoLimiteTest, EsperasCurtasSomandoMaisQueOLimitePassam) {
  teste::Retransmissor rede(std::stoi(teste::Porta()));
  rede.Ligar();
  auto conexao = ConexaoPor(rede);
  conexao.ConectarNaPartida({teste::SenhaSysdba(), ""});
  auto consulta = db::CriarConsulta(conexao, false);
  auto inicio = Relogio::now();
  while (Relogio::now() - inicio < kLimite + seconds(1))
    ASSERT_EQ(consulta->TotalLancado(kChave).ToString4(), "20.2500");
  EXPECT_TRUE(conexao.Conectada());
}

// The link cut during a run (the batch lookup answers from memory after its
// read: only the per-file lookup meets it): the message says the connection
// was lost, with the client's words; the next run attaches again.
TEST(TempoLimiteTest, ConexaoPerdidaDizQueFoiPerdida) {
  teste::Retransmissor rede(std::stoi(teste::Porta()));
  rede.Ligar();
  auto conexao = ConexaoPor(rede);
  conexao.ConectarNaPartida({teste::SenhaSysdba(), ""});
  auto consulta = db::CriarConsulta(conexao, false);
  consulta->IniciarApuracao();
  ASSERT_EQ(consulta->TotalLancado(kChave).ToString4(), "20.2500");
  rede.Cortar();
  try {
    consulta->TotalLancado(kChave);
    ADD_FAILURE() << "answered";
  } catch (const db::EConexaoPerdida& e) {
    std::string m = e.what();
    EXPECT_TRUE(m.starts_with("A conexão com o banco de dados foi perdida: Error ")) << m;
    EXPECT_EQ(m.find(teste::SenhaSysdba()), std::string::npos);
  }
  EXPECT_FALSE(conexao.Conectada());
  consulta->IniciarApuracao();
  EXPECT_EQ(consulta->TotalLancado(kChave).ToString4(), "20.2500");
}

}  // namespace

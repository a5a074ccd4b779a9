// One time limit for a start-up followed at once by a run, through a relay
// that accepts and never answers.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "apoio/BancoTeste.h"
#include "apoio/Retransmissor.h"
#include "db/Conexao.h"
#include "db/ErrosBanco.h"

namespace {

using std::chrono::seconds;

// A listener that never answers: the start-up waits the limit once; a run
// that follows at once fails without attaching again, while the window's
// later run tries (and waits) again.
TEST(UmLimiteNaPartida, TheRunThatFollowsDoesNotWaitAgain) {
  for (auto seguimento : {db::Conexao::sgApuracaoEmSeguida, db::Conexao::sgMaisTarde}) {
    const bool emSeguida = seguimento == db::Conexao::sgApuracaoEmSeguida;
    SCOPED_TRACE(emSeguida ? "em seguida" : "mais tarde");
    teste::Retransmissor rede(std::stoi(teste::Porta()));
    rede.Congelar();
    rede.Ligar();
    db::Conexao conexao(Utf8ToTexto(rede.Servidor()), Utf8ToTexto(teste::Fixture("numeric152")),
                        seconds(1));
    EXPECT_THROW(conexao.ConectarNaPartida({teste::SenhaSysdba(), ""}, seguimento),
                 db::EFalhaConexao);
    EXPECT_EQ(rede.Aceitas(), 1u);  // the limit went before the fallback's turn
    EXPECT_THROW(conexao.GarantirConexao(), db::EBancoSemResposta);
    EXPECT_EQ(rede.Aceitas(), emSeguida ? 1u : 2u);
  }
}

// A start-up refused at once leaves the run its own attempt, and its reason.
TEST(UmLimiteNaPartida, ARefusedStartStillLetsTheRunTry) {
  db::Conexao conexao(Utf8ToTexto(teste::ServidorComPorta()),
                      Utf8ToTexto(teste::Fixture("numeric152")), seconds(30));
  EXPECT_THROW(conexao.ConectarNaPartida({"errada", "outra"}, db::Conexao::sgApuracaoEmSeguida),
               db::EFalhaConexao);
  EXPECT_THROW(conexao.GarantirConexao(), db::EFalhaReconexao);
}

}  // namespace

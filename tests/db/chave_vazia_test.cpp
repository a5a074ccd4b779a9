// An empty or short lookup text is not looked up: CONTAINING '' finds every
// non-null key, and a piece of a key the keys it belongs to, so the first
// booked row would decide for a document without a (whole) key.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "apoio/BancoTeste.h"
#include "db/Conexao.h"
#include "db/Consultas.h"

namespace {

// The first booked row would match an empty text; its total is `total`.
void ConferirTextoVazio(const std::string& total) {
  teste::BaseTemporaria base;
  const std::string primeira = "35240611222333000181650010000001011000001010";
  const std::string segunda = "35240611222333000181650010000001021000001026";
  base.Admin().Executar(teste::CriarTabelaNotas("NUMERIC(18,4)"));
  base.Admin().Executar(
      {teste::InserirNota(1, &primeira, total), teste::InserirNota(2, &segunda, "3.00")});
  for (bool emLote : {false, true}) {
    SCOPED_TRACE((emLote ? "em lote, total " : "por arquivo, total ") + total);
    db::Conexao conexao(Utf8ToTexto(teste::ServidorComPorta()), Utf8ToTexto(base.Caminho()));
    conexao.ConectarNaPartida({teste::SenhaSysdba(), ""});
    auto consulta = db::CriarConsulta(conexao, emLote);
    consulta->IniciarApuracao();
    Currency doDocumento = Currency::FromRaw(std::stoll(total) * 10000);
    EXPECT_EQ(consulta->TotalLancado(u"").ToString4(), "0.0000");
    db::Conferencia vazio = consulta->Conferir(u"", doDocumento);
    EXPECT_EQ(vazio.Lancado.ToString4(), "0.0000");
    EXPECT_FALSE(vazio.Confere);  // whatever the document's total, 0 included
    EXPECT_FALSE(consulta->Conferir(u"", Currency()).Confere);
    // A malformed Id whose digits are a prefix of the first key: not looked up.
    for (const std::u16string& curto :
         {Utf8ToTexto(primeira.substr(0, 20)), Utf8ToTexto(primeira.substr(0, 43))}) {
      db::Conferencia c = consulta->Conferir(curto, doDocumento);
      EXPECT_EQ(c.Lancado.ToString4(), "0.0000") << TextoToUtf8(curto);
      EXPECT_FALSE(c.Confere) << TextoToUtf8(curto);
    }
    // A real text still finds its row and matches.
    db::Conferencia achada = consulta->Conferir(Utf8ToTexto(segunda), Currency::FromInt(3));
    EXPECT_EQ(achada.Lancado.ToString4(), "3.0000");
    EXPECT_TRUE(achada.Confere);
    // A text found nowhere and a zero total: 0 = 0 still matches, as before.
    EXPECT_TRUE(
        consulta->Conferir(u"35240611222333000181650010000009991000009990", Currency()).Confere);
  }
}

TEST(ChaveVaziaTest, NaoEhConsultadaEDaNao) {
  ConferirTextoVazio("25");
  ConferirTextoVazio("0");  // a zero document total must not turn into "SIM"
}

}  // namespace

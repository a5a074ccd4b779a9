// What the folder audit asks of the batch lookup: whether a key is booked at
// all, and every booked key with its total, against the test server.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "apoio/BancoTeste.h"
#include "db/ConsultaEmLote.h"
#include "db/ErrosBanco.h"

namespace {

const std::string K1 = "35240611222333000181650010000001011000001010";
const std::string K2 = "35240611222333000181650010000001021000001026";
const std::string K3 = "35240611222333000181650010000001031000001031";

class LivrosLote : public ::testing::Test {
 protected:
  void SetUp() override {
    base.Admin().Executar(teste::CriarTabelaNotas("DOUBLE PRECISION"));
    const std::string nfe = "NFe" + K1, k2 = K2, k3 = K3;
    base.Admin().Executar({teste::InserirNota(1, &nfe, "10.5"), teste::InserirNota(2, nullptr, "1"),
                           teste::InserirNota(3, &k2, "NULL"),
                           teste::InserirNota(4, &k3, "1e300")});
    conexao.ConectarNaPartida({teste::SenhaSysdba(), ""});
    lote.IniciarApuracao();
  }
  teste::BaseTemporaria base;
  db::Conexao conexao{Utf8ToTexto(teste::ServidorComPorta()), Utf8ToTexto(base.Caminho())};
  db::ConsultaEmLote lote{conexao};
};

TEST_F(LivrosLote, BookedOrNotAsTheBatchLookupFindsIt) {
  EXPECT_EQ(lote.TotalSeLancado(Utf8ToTexto(K1)), Currency::FromRaw(105000));
  EXPECT_EQ(lote.TotalSeLancado(Utf8ToTexto(K2)), Currency());  // booked, null total
  EXPECT_EQ(lote.TotalSeLancado(u"35240611222333000181650010000009991000009990"), std::nullopt);
  EXPECT_THROW(lote.TotalSeLancado(Utf8ToTexto(K3)), db::EBancoDados);  // as TotalLancado
  // Empty text would be contained in every key: never looked up.
  EXPECT_EQ(lote.TotalSeLancado(u""), std::nullopt);
}

TEST_F(LivrosLote, EveryNonNullKeyInReadingOrder) {
  std::vector<std::pair<std::string, std::optional<Currency>>> vistos;
  lote.ParaCadaLancamento([&](std::string_view chave, std::optional<Currency> total) {
    vistos.emplace_back(std::string(chave), total);
  });
  ASSERT_EQ(vistos.size(), 3u);
  EXPECT_EQ(vistos[0].first, "NFE" + K1);  // folded, as the index compares keys
  EXPECT_EQ(vistos[0].second, Currency::FromRaw(105000));
  EXPECT_EQ(vistos[1].first, K2);
  EXPECT_EQ(vistos[1].second, Currency());
  EXPECT_EQ(vistos[2].first, K3);
  EXPECT_EQ(vistos[2].second, std::nullopt);  // does not fit Currency
}

}  // namespace

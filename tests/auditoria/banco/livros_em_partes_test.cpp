// The books read by the batch lookup, asked in runs on several threads as
// the audit's reconciliation asks them: the booked rows walked a run at a
// time give the rows of the whole walk, and the keys looked up in runs give
// what looking them up one after another gives, keys of every kind mixed
// (digits, letters, lower case, other characters, short, unbooked).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "auditoria/LivrosEmLote.h"
#include "auditoria/apoio/Documentos.h"
#include "db/Conexao.h"
#include "db/apoio/BancoTeste.h"

namespace {

using namespace auditoria;

const std::string kCnpjLetras = "TS7ABC0X000140";

using TLinha = std::pair<std::string, std::optional<Currency>>;

class LivrosEmPartes : public ::testing::Test {
 protected:
  void SetUp() override {
    base_.Admin().Executar(teste::CriarTabelaNotas("DOUBLE PRECISION"));
    std::vector<std::string> sql;
    int seq = 0;
    auto inserir = [&](const std::string& chave, const std::string& total) {
      sql.push_back(teste::InserirNota(++seq, &chave, total));
    };
    for (long n = 1; n <= 30; ++n) {
      inserir(docs::Chave(65, 1, n), std::to_string(n) + ".25");
      if (n % 7 == 0) inserir(docs::Chave(65, 1, 100 + n), "1e300");  // does not fit
      if (n % 5 == 0) inserir("nfe" + docs::Chave(65, 1, n, kCnpjLetras), std::to_string(n));
    }
    inserir(docs::Chave(65, 1, 40) + " cancelada", "4");
    base_.Admin().Executar(sql);
    conexao_.ConectarNaPartida({teste::SenhaSysdba(), ""});
    livros_.Preparar();
  }

  std::vector<TLinha> Linhas(std::size_t inicio, std::size_t fim) const {
    std::vector<TLinha> linhas;
    livros_.ParaCadaLancamento(inicio, fim, [&](std::string_view chave, std::optional<Currency> t) {
      linhas.emplace_back(std::string(chave), t);
    });
    return linhas;
  }

  teste::BaseTemporaria base_;
  db::Conexao conexao_{Utf8ToTexto(teste::ServidorComPorta()), Utf8ToTexto(base_.Caminho())};
  TLivrosEmLote livros_{conexao_};
};

TEST_F(LivrosEmPartes, RunsOfRowsGiveTheWholeWalk) {
  const std::vector<TLinha> todas = Linhas(0, livros_.Lancamentos());
  ASSERT_EQ(todas.size(), 30u + 4u + 6u + 1u);
  EXPECT_EQ(std::count(todas.begin(), todas.end(), TLinha(docs::Chave(65, 1, 107), std::nullopt)),
            1);  // does not fit: runs must start past such rows right
  for (std::size_t tamanho : {1, 2, 3, 7, 40}) {
    SCOPED_TRACE("runs of " + std::to_string(tamanho));
    std::vector<TLinha> juntas;
    for (std::size_t inicio = 0; inicio < livros_.Lancamentos(); inicio += tamanho) {
      std::vector<TLinha> run = Linhas(inicio, inicio + tamanho);
      juntas.insert(juntas.end(), run.begin(), run.end());
    }
    EXPECT_EQ(juntas, todas);
  }
  EXPECT_TRUE(Linhas(livros_.Lancamentos(), livros_.Lancamentos() + 5).empty());
}

TEST_F(LivrosEmPartes, KeysInRunsAnsweredAsOneAfterAnother) {
  std::vector<std::string> textos;
  for (long n = 1; n <= 35; ++n) {
    textos.push_back(docs::Chave(65, 1, n));
    textos.push_back(docs::Chave(65, 1, n, kCnpjLetras));
  }
  std::string minusculas = docs::Chave(65, 1, 10, kCnpjLetras);
  for (char& c : minusculas) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  textos.push_back(minusculas);
  textos.push_back(docs::Chave(65, 1, 40) + " cancelada");  // other characters
  textos.push_back(docs::Chave(65, 1, 40) + "-");
  textos.push_back(docs::Chave(65, 1, 3).substr(0, 30));  // short: never booked
  textos.push_back(docs::Chave(65, 1, 4) + "9");          // longer than any key's digits
  std::vector<std::string_view> chaves(textos.begin(), textos.end());

  std::vector<std::optional<Currency>> umAUm;
  for (std::string_view c : chaves) umAUm.push_back(livros_.TotalLancado(c));
  ASSERT_NE(umAUm[0], std::nullopt);
  ASSERT_NE(umAUm[2 * 9 + 1], std::nullopt);  // number 10 with letters
  for (std::size_t partes : {2, 5, 16, 200}) {
    SCOPED_TRACE(std::to_string(partes) + " runs");
    TLivrosEmLote novos{conexao_};  // no table built yet
    novos.Preparar();
    EXPECT_EQ(novos.TotaisLancados(chaves, partes), umAUm);
  }
}

}  // namespace

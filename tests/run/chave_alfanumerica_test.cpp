// The run over documents of an issuer with an alphanumeric CNPJ, looked up
// on the test server per file and in batch: the key's letters take part in
// the lookup, and a malformed short Id is not looked up.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "apoio/Fixturas.h"
#include "db/Conexao.h"
#include "db/Consultas.h"
#include "run/Apuracao.h"
#include "run/LeitoresComponentes.h"

namespace {

using namespace fixturas;

// Keys of the issuer TS7ABC0X000140 (check digits valid).
const std::string kA123 = "352607TS7ABC0X000140650010000001231123458010";
const std::string kA124 = "352607TS7ABC0X000140650010000001241123458026";
const std::string kSA = "352607TS7ABC0X000140599000040190010010070073";

std::string Ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Replaces each occurrence and resumes the search after the inserted text, so a `para` that
// contains `de` isn't matched again. `de` must not be empty: an empty one matches at every
// position and the loop would not end. A text without `de` comes back unchanged.
std::string Trocar(std::string texto, const std::string& de, const std::string& para) {
  for (std::size_t i = texto.find(de); i != std::string::npos; i = texto.find(de, i + para.size()))
    texto.replace(i, de.size(), para);
  return texto;
}

// Drops the letters and keeps the digits in order: the 44 characters of kA124 lose T, S, A, B, C
// and X and leave 38 digits.
std::string SoDigitos(const std::string& s) {
  std::string r;
  for (char c : s)
    if (c >= '0' && c <= '9') r += c;
  return r;
}

// The parameter picks the lookup: false asks per file, true in batch. The expected rows are the
// same for both.
class ChaveAlfanumericaNaApuracao : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    base_.Admin().Executar(teste::CriarTabelaNotas("NUMERIC(18,4)"));
    const std::string a123 = "nfe" + kA123, digitos124 = SoDigitos(kA124), k101 = "NFe" + K101,
                      sa = kSA;
    // Row 1 holds kA124 without its letters, row 2 the full K101, row 3 kA123 behind a lower-case
    // "nfe", row 4 the sale's key with no prefix. Rows 1 and 2 are near misses for a124.xml and
    // curto.xml.
    base_.Admin().Executar(
        {teste::InserirNota(1, &digitos124, "10.50"), teste::InserirNota(2, &k101, "10.50"),
         teste::InserirNota(3, &a123, "10.50"), teste::InserirNota(4, &sa, "15.90")});
    conexao_.ConectarNaPartida({teste::SenhaSysdba(), ""});
    consulta_ = db::CriarConsulta(conexao_, GetParam());
    // NFC-e of 10.50 under other Ids and the alphanumeric issuer's CNPJ.
    const std::string nfce =
        Trocar(Ler(Pasta("nfce/101_confere.xml")), "<CNPJ>11222333000181", "<CNPJ>TS7ABC0X000140");
    // Only the key changes from here on, so the three files share one total.
    pasta_.Escrever("a123.xml", Trocar(nfce, K101, kA123));
    pasta_.Escrever("a124.xml", Trocar(nfce, K101, kA124));
    pasta_.Escrever("curto.xml", Trocar(nfce, K101, K101.substr(0, 30)));
  }
  // Finds a row by file name, so the tests don't depend on the order the table keeps. A missing
  // file throws instead of returning another file's row.
  const run::TLinhaXML& Linha(const std::string& arquivo) const {
    for (std::size_t i = 0; i < tabela_.Quantidade(); ++i)
      if (tabela_.Linha(i).Arquivo == arquivo) return tabela_.Linha(i);
    throw std::runtime_error("sem linha " + arquivo);
  }
  // ASSERT_FALSE needs a void function and leaves only this one, so each caller checks Quantidade
  // before it reads a row.
  void Executar(const fs::path& pasta, run::TTipoApuracao tipo) {
    run::TApuracao apuracao(tabela_, componentes_.Leitores(), *consulta_);
    run::TResultadoApuracao r =
        apuracao.Executar(run::ListarArquivosXml(pasta), tipo, nullptr, run::tfRegistrar);
    ASSERT_FALSE(r.Falha) << TextoToUtf8(r.Falha->Mensagem);
  }

  // Declaration order matters: the connection is built from the base's path and the query from the
  // connection, and destruction runs the other way, query first and base last.
  teste::BaseTemporaria base_;
  db::Conexao conexao_{T(teste::ServidorComPorta()), T(base_.Caminho())};
  std::unique_ptr<db::ConsultaTotal> consulta_;
  run::TComponentesDocumento componentes_;
  run::TTabelaXML tabela_;
  PastaTemporaria pasta_;
};

// Every booking these files could be confused with also totals 10.50, so a wrong match would show
// as 10.5000 and "SIM" instead of passing unnoticed. Only the key separates the three cases.
TEST_P(ChaveAlfanumericaNaApuracao, NFCePeloTextoDaChave) {
  Executar(pasta_.Caminho(), run::taNFe);
  ASSERT_EQ(tabela_.Quantidade(), 3u);
  struct Caso {
    const char* arquivo;
    std::string chave;
    const char* banco;
    const char16_t* ok;
  } casos[] = {
      {"a123.xml", "NFe" + kA123, "10.5000", u"SIM"},               // booked in lower case
      {"a124.xml", "NFe" + kA124, "0.0000", u"NÃO"},                // only its digits booked
      {"curto.xml", "NFe" + K101.substr(0, 30), "0.0000", u"NÃO"},  // a prefix of K101's booking
  };
  for (const auto& c : casos) {
    const run::TLinhaXML& l = Linha(c.arquivo);
    // A document that isn't found still shows its own key and total; just the bank's side stays at
    // zero.
    EXPECT_EQ(TextoToUtf8(l.Chave), c.chave) << c.arquivo;
    EXPECT_EQ(l.Valor.ToString4(), "10.5000") << c.arquivo;
    EXPECT_EQ(l.ValorBanco.ToString4(), c.banco) << c.arquivo;
    EXPECT_EQ(l.Consistente, c.ok) << c.arquivo;
  }
}

TEST_P(ChaveAlfanumericaNaApuracao, CFeDoEmitenteAlfanumerico) {
  PastaTemporaria sat;
  sat.Escrever("s.xml", Trocar(Ler(Pasta("sat/venda_1.xml")), S1, kSA));
  Executar(sat.Caminho(), run::taCFeVenda);
  ASSERT_EQ(tabela_.Quantidade(), 1u);
  // The CFe row shows the bare key, unlike the NFe rows with their prefix, and row 4 is booked
  // bare as well.
  EXPECT_EQ(TextoToUtf8(tabela_.Linha(0).Chave), kSA);
  EXPECT_EQ(tabela_.Linha(0).ValorBanco.ToString4(), "15.9000");
  EXPECT_EQ(tabela_.Linha(0).Consistente, u"SIM");
}

// A cancellation is looked up by its chCanc: the alphanumeric sale's key.
TEST_P(ChaveAlfanumericaNaApuracao, CancelamentoPeloChCancAlfanumerico) {
  PastaTemporaria canc;
  // Only chCanc is changed, prefix in lower case included; the cancellation's own Id stays as it
  // was.
  canc.Escrever("c.xml",
                Trocar(Ler(Pasta("canc/canc_1.xml")), "chCanc=\"CFe" + S1, "chCanc=\"cfe" + kSA));
  Executar(canc.Caminho(), run::taCFeCancelamento);
  ASSERT_EQ(tabela_.Quantidade(), 1u);
  // The row carries the cancellation's key, while the 15.90 beside it comes from row 4, booked
  // under the sale's key.
  EXPECT_EQ(TextoToUtf8(tabela_.Linha(0).Chave), C1);
  EXPECT_EQ(tabela_.Linha(0).ValorBanco.ToString4(), "15.9000");
  EXPECT_EQ(tabela_.Linha(0).Consistente, u"SIM");
}

INSTANTIATE_TEST_SUITE_P(PorArquivoEEmLote, ChaveAlfanumericaNaApuracao, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "EmLote" : "PorArquivo"; });

}  // namespace

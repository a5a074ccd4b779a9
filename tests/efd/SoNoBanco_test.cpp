// Keys the database has without an XML, given as keys only, against the same
// keys given as documents without XML: the same table and the same findings,
// in one run or several.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ChavesEfdTeste.h"
#include "auditoria/efd/ComparacaoEfd.h"
#include "auditoria/efd/LeitorEfd.h"

namespace {

using namespace efd;

using namespace efd::teste;

std::string C100(std::uint32_t numero, char indEmit = '0', const char* cnpj = kCnpj) {
  return std::string("|C100|1|") + indEmit + "||55|00|1|" + std::to_string(numero) + "|" +
         Chave(numero, cnpj) + "|10012025||10,00|";
}

TArquivoEfd Efd() {
  std::string bytes = std::string("|0000|018|0|01012025|31012025|LOJA|") + kCnpj + "|\r\n";
  for (const auto& l : {C100(1), C100(4), C100(5), C100(6, '1', kOutroCnpj), C100(9)})
    bytes += l + "\r\n";
  bytes += "|9999|7|\r\n";
  TArquivoEfd a = LerEfdDeBytes(bytes, "jan.txt");
  EXPECT_TRUE(a.erros.empty());
  return a;
}

TDocumentoComparado Doc(std::uint32_t numero, bool noBanco, const char* valor = "10") {
  TDocumentoComparado d;
  d.chave = Chave(numero);
  d.cnpjEmitente = kCnpj;
  d.modelo = "55";
  d.serie = 1;
  d.numero = numero;
  d.emissao = EncodeDate(2025, 1, 10) + 0.5;
  d.valor = Currency::FromInt(std::stoi(valor));
  d.noBanco = noBanco;
  return d;
}

// 1: XML, EFD and database; 2, 3: XML and database; 9: XML and EFD; 4 (twice), 6 (a third
// party's record): database and EFD; 7, 8 and the empty key: database only;
// 5: EFD only. 9 has another total than its record; 10: XML only.
const std::vector<std::string> kSoNoBanco = {
    Chave(1), Chave(2), Chave(4), Chave(7), Chave(4), "", Chave(6, kOutroCnpj), Chave(8)};

std::vector<TDocumentoComparado> ComXml() {
  return {Doc(1, false), Doc(2, false), Doc(3, true), Doc(9, false, "11"), Doc(10, false)};
}

class ChavesSoNoBanco : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ChavesSoNoBanco, ContamComoDocumentosSemXml) {
  const TArquivoEfd efd = Efd();
  const std::vector<TDocumentoComparado> comXml = ComXml();
  std::vector<std::string_view> chaves(kSoNoBanco.begin(), kSoNoBanco.end());
  TResultadoEfd soChaves = CompararComEfd(comXml, {}, std::span(&efd, 1), GetParam(), chaves);

  std::vector<TDocumentoComparado> comoDocumentos = comXml;
  for (const std::string& chave : kSoNoBanco) {
    TDocumentoComparado d;
    d.chave = chave;
    d.temXml = false;
    d.noBanco = true;
    comoDocumentos.push_back(d);
  }
  TResultadoEfd documentos = CompararComEfd(comoDocumentos, {}, std::span(&efd, 1), GetParam());

  const TTabelaTresVias& t = soChaves.tabela;
  EXPECT_EQ(t.xmlBancoEfd, 1u);
  EXPECT_EQ(t.xmlBanco, 2u);
  EXPECT_EQ(t.xmlEfd, 1u);
  EXPECT_EQ(t.soXml, 1u);
  EXPECT_EQ(t.bancoEfd, 2u);
  EXPECT_EQ(t.soBanco, 3u);
  EXPECT_EQ(t.soEfd, 1u);
  const TTabelaTresVias& u = documentos.tabela;
  EXPECT_EQ(
      std::vector({t.xmlBancoEfd, t.xmlBanco, t.xmlEfd, t.soXml, t.bancoEfd, t.soBanco, t.soEfd}),
      std::vector({u.xmlBancoEfd, u.xmlBanco, u.xmlEfd, u.soXml, u.bancoEfd, u.soBanco, u.soEfd}));

  ASSERT_EQ(soChaves.documentos.size(), comXml.size());
  for (std::size_t n = 0; n < comXml.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(soChaves.documentos[n].presenca, documentos.documentos[n].presenca);
    EXPECT_EQ(soChaves.documentos[n].referencia.registro,
              documentos.documentos[n].referencia.registro);
  }
  ASSERT_EQ(soChaves.valorDivergente.size(), 1u);
  EXPECT_EQ(soChaves.valorDivergente[0].documento, 3u);
  // 2, 3 and 10: the file covering them lacks them.
  std::vector<std::size_t> ausentes, ausentesDocumentos;
  for (const auto& x : soChaves.xmlSemEscrituracao) ausentes.push_back(x.documento);
  for (const auto& x : documentos.xmlSemEscrituracao) ausentesDocumentos.push_back(x.documento);
  EXPECT_EQ(ausentes, (std::vector<std::size_t>{1, 2, 4}));
  EXPECT_EQ(ausentes, ausentesDocumentos);
  std::vector<std::size_t> semXml, semXmlDocumentos;
  for (const auto& ref : soChaves.escrituradasSemXml) semXml.push_back(ref.registro);
  for (const auto& ref : documentos.escrituradasSemXml) semXmlDocumentos.push_back(ref.registro);
  EXPECT_EQ(semXml, (std::vector<std::size_t>{1, 2}));  // 4 and 5: the database is no XML
  EXPECT_EQ(semXml, semXmlDocumentos);
}

INSTANTIATE_TEST_SUITE_P(ComparacaoEfd, ChavesSoNoBanco, ::testing::Values(1, 2, 5, 16),
                         [](const auto& info) { return std::to_string(info.param) + "_partes"; });

}  // namespace

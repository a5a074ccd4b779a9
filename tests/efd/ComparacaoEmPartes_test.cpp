// The comparison in several runs gives what it gives in one: keys booked
// twice (the first record counts), own records beside third parties' of the
// same key, records of another issuer's key, documents without a key, keys
// only in the database, and two files of different issuers.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ChavesEfdTeste.h"
#include "auditoria/efd/ComparacaoEfd.h"
#include "auditoria/efd/LeitorEfd.h"

namespace {

using namespace efd;

using namespace efd::teste;

std::string C100(std::uint32_t numero, char indEmit, const std::string& chave,
                 const char* codSit = "00", const char* valor = "10,00") {
  return std::string("|C100|1|") + indEmit + "||55|" + codSit + "|1|" + std::to_string(numero) +
         "|" + chave + "|10012025||" + valor + "|\r\n";
}

TArquivoEfd Arquivo(const char* cnpj, const std::string& registros, std::size_t linhas,
                    const char* nome) {
  std::string bytes = std::string("|0000|018|0|01012025|31012025|LOJA|") + cnpj + "|\r\n" +
                      registros + "|9999|" + std::to_string(linhas + 2) + "|\r\n";
  TArquivoEfd a = LerEfdDeBytes(bytes, nome);
  EXPECT_TRUE(a.erros.empty());
  return a;
}

// The issuer's file: 1..300 except every 10th; every 7th also booked by a
// third party before its own record, every 11th booked twice (cancelled
// the second time), every 13th followed by a record of the other issuer's key.
// The other issuer's file: third-party entries of 150..400 and its own keys.
std::vector<TArquivoEfd> Arquivos() {
  std::string proprio, outro;
  std::size_t linhasProprio = 0, linhasOutro = 0;
  for (std::uint32_t n = 1; n <= 300; ++n) {
    if (n % 10 == 0) continue;
    if (n % 7 == 0) proprio += C100(n, '1', Chave(n), "00", "9,00"), ++linhasProprio;
    proprio += C100(n, '0', Chave(n), "00", n % 4 == 0 ? "11,00" : "10,00"), ++linhasProprio;
    if (n % 11 == 0) proprio += C100(n, '0', Chave(n), "02", ""), ++linhasProprio;
    if (n % 13 == 0) proprio += C100(n, '0', Chave(n, kOutroCnpj)), ++linhasProprio;
  }
  for (std::uint32_t n = 150; n <= 400; ++n) {
    outro += C100(n, '1', Chave(n)), ++linhasOutro;
    if (n % 3 == 0) outro += C100(n, '0', Chave(n, kOutroCnpj)), ++linhasOutro;
  }
  std::vector<TArquivoEfd> v;
  v.push_back(Arquivo(kCnpj, proprio, linhasProprio, "proprio.txt"));
  v.push_back(Arquivo(kOutroCnpj, outro, linhasOutro, "outro.txt"));
  return v;
}

// 1..450 of the issuer, every 17th without a key, every 5th in the
// database, every 19th cancelled; and every 6th of the other issuer's.
std::vector<TDocumentoComparado> Documentos() {
  std::vector<TDocumentoComparado> v;
  for (std::uint32_t n = 1; n <= 450; ++n) {
    TDocumentoComparado d;
    d.chave = n % 17 == 0 ? "" : Chave(n);
    d.cnpjEmitente = kCnpj;
    d.modelo = "55";
    d.serie = 1;
    d.numero = n;
    d.emissao = EncodeDate(2025, 1, 10) + 0.5;
    d.valor = Currency::FromInt(10);
    d.situacao = n % 19 == 0 ? TSituacaoXml::Cancelada : TSituacaoXml::Autorizada;
    d.noBanco = n % 5 == 0;
    v.push_back(d);
    if (n % 6 == 0) {
      d.chave = Chave(n, kOutroCnpj);
      d.cnpjEmitente = kOutroCnpj;
      v.push_back(d);
    }
  }
  return v;
}

// Keys only in the database: some the EFD books, some not, one repeated, one empty.
std::vector<std::string> SoNoBanco() {
  std::vector<std::string> v;
  for (std::uint32_t n = 440; n <= 520; n += 3) v.push_back(Chave(n));
  for (std::uint32_t n = 150; n <= 400; n += 30) v.push_back(Chave(n, kOutroCnpj));
  for (std::uint32_t n = 153; n <= 400; n += 30) v.push_back(Chave(n, kOutroCnpj));
  v.push_back(Chave(443));
  v.push_back("");
  return v;
}

std::string Texto(const TResultadoEfd& r) {
  std::ostringstream s;
  for (const TEfdDoDocumento& d : r.documentos)
    s << static_cast<int>(d.presenca) << ' ' << d.referencia.arquivo << ':' << d.referencia.registro
      << ' ' << static_cast<int>(d.situacao) << ' '
      << (d.valor ? std::to_string(d.valor->Raw()) : "-") << ' ' << d.linha << '\n';
  s << "semXml";
  for (const TReferenciaEfd& x : r.escrituradasSemXml) s << ' ' << x.arquivo << ':' << x.registro;
  s << "\nausentes";
  for (const auto& x : r.xmlSemEscrituracao) s << ' ' << x.documento << ':' << x.arquivoEfd;
  s << "\nsituacao";
  for (const auto& x : r.situacaoDivergente)
    s << ' ' << (x.documento ? *x.documento : 9999) << ':' << (x.efd ? x.efd->registro : 9999);
  s << "\nvalor";
  for (const auto& x : r.valorDivergente) s << ' ' << x.documento << ':' << x.efd.registro;
  const TTabelaTresVias& t = r.tabela;
  s << "\ntabela " << t.xmlBancoEfd << ' ' << t.xmlBanco << ' ' << t.xmlEfd << ' ' << t.soXml << ' '
    << t.bancoEfd << ' ' << t.soBanco << ' ' << t.soEfd << '\n';
  return s.str();
}

std::size_t Posicao(const std::vector<TDocumentoComparado>& documentos, const std::string& chave) {
  for (std::size_t i = 0; i < documentos.size(); ++i)
    if (documentos[i].chave == chave) return i;
  ADD_FAILURE() << chave;
  return 0;
}

class ComparacaoEmPartes : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ComparacaoEmPartes, ComoNumaSo) {
  const std::vector<TArquivoEfd> efds = Arquivos();
  const std::vector<TDocumentoComparado> documentos = Documentos();
  const std::vector<std::string> chaves = SoNoBanco();
  const std::vector<std::string_view> soNoBanco(chaves.begin(), chaves.end());
  const std::string uma = Texto(CompararComEfd(documentos, {}, efds, 1, soNoBanco));
  // What the case is meant to hold: a first record kept over its repeat, an
  // own record over a third party's, findings of each kind.
  const TResultadoEfd r = CompararComEfd(documentos, {}, efds, 1, soNoBanco);
  const TEfdDoDocumento& onze =
      r.documentos[Posicao(documentos, Chave(11))];  // 11: booked twice, regular first
  EXPECT_EQ(onze.presenca, TPresencaEfd::Escriturado);
  EXPECT_EQ(onze.situacao, 0);
  const TEfdDoDocumento& sete =
      r.documentos[Posicao(documentos, Chave(7))];  // 7: a third party's record first
  EXPECT_EQ(sete.presenca, TPresencaEfd::Escriturado);
  EXPECT_EQ(efds[sete.referencia.arquivo].documentos[sete.referencia.registro].indEmit, '0');
  EXPECT_FALSE(r.escrituradasSemXml.empty());
  EXPECT_FALSE(r.xmlSemEscrituracao.empty());
  EXPECT_FALSE(r.situacaoDivergente.empty());
  EXPECT_FALSE(r.valorDivergente.empty());
  EXPECT_GT(r.tabela.soEfd, 0u);
  EXPECT_GT(r.tabela.bancoEfd, 0u);
  EXPECT_GT(r.tabela.soBanco, 0u);

  EXPECT_EQ(Texto(CompararComEfd(documentos, {}, efds, GetParam(), soNoBanco)), uma);
}

INSTANTIATE_TEST_SUITE_P(Partes, ComparacaoEmPartes, ::testing::Values(2, 3, 7, 16),
                         [](const auto& info) { return std::to_string(info.param) + "_partes"; });

}  // namespace

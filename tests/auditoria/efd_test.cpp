// The audit result handed to the EFD comparison: which documents take part,
// and that every position in the findings is a position of the audit's own
// documents and files (the comparison sees a filtered list).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "auditoria/EfdAuditoria.h"
#include "auditoria/efd/LeitorEfd.h"

namespace {

using namespace auditoria;

const std::string kCnpj = "11222333000181";

// Gives 44 digits, with the number filling nine places and then eight more. The month inside is
// fixed at 2406 and the last digit at 0, whatever the document; the tests date their documents
// through emissao.
std::string Chave(int numero) {
  char s[64];
  std::snprintf(s, sizeof s, "352406%s65001%09d1%08d0", kCnpj.c_str(), numero, numero);
  return s;
}

// `centavos`: the total in cents.
TDocumentoAuditado Documento(int numero, std::int64_t centavos, TSituacao situacao = stAutorizada) {
  TDocumentoAuditado d;
  d.Tipo = tqNFCe;
  d.chave = Chave(numero);
  d.cnpj_emitente = kCnpj;
  d.modelo = 65;
  d.serie = 1;
  d.numero = numero;
  d.emissao = EncodeDate(2021, 11, 10);
  // The raw unit is a ten-thousandth, so 1000 cents become 100000, which is 10.00.
  d.valor = Currency::FromRaw(centavos * 100);
  d.situacao = situacao;
  return d;
}

TArquivoAuditado Inutilizacao(int cStat, const std::string& dhRecbto) {
  TArquivoAuditado a;
  a.Tipo = tqInutilizacao;
  // Voids numbers 7 to 8 of model 65, series 1. The callers vary only the answer's code and its
  // date.
  a.Inutilizacao = TInutilizacao{kCnpj, 65, 1, 7, 8, 24, cStat, dhRecbto, 1};
  return a;
}

// An empty valor leaves all the fields after the key blank, as for the voided number booked with
// situation 05. Amounts are written with a decimal comma.
std::string C100(const std::string& situacao, int numero, const std::string& chave,
                 const std::string& valor) {
  std::string inicio = "|C100|1|0||65|" + situacao + "|1|" + std::to_string(numero) + "|" + chave;
  if (valor.empty()) return inicio + "||||||||||||||||||||\n";
  return inicio + "|10112021||" + valor + "|0|0,00|0,00|" + valor + "|9|0,00|0,00|0,00|" + valor +
         "|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|\n";
}

TEST(EfdDaAuditoria, PositionsAreTheAuditsOwn) {
  TResultadoAuditoria r;
  r.ComBanco = true;
  r.Arquivos.resize(1);                       // the documents' file
  r.Arquivos.push_back(Inutilizacao(0, ""));  // a request without answer proves nothing
  r.Arquivos.push_back(Inutilizacao(102, "2021-11-15T10:00:00-03:00"));
  TDocumentoAuditado teste = Documento(1, 100);
  // A document of environment 2 is left out of the comparison. Being first, it shifts the rest:
  // number 2 is at position 1 here but would be at 0 in the filtered list, so an untranslated
  // position fails the checks below.
  teste.ambiente = 2;
  r.Documentos = {teste,
                  Documento(2, 1000),
                  Documento(3, 500, stCancelada),
                  Documento(4, 600),
                  Documento(5, 700),
                  Documento(6, 800)};
  // Number 2 alone has a bank value, equal to its own 10.00, and so is the one document found in
  // all three sources.
  r.Documentos[1].valor_banco = Currency::FromRaw(100000);
  // Number 6 loses its date and cannot be placed in a period. It must end as SemEfd and not be
  // reported as missing.
  r.Documentos[5].emissao.reset();
  r.LancadasSemXml.push_back({Chave(9), Currency::FromRaw(90000)});
  // Number 4 is not booked, 5 is booked one cent too high, and 3 is booked as regular although
  // cancelled. The totals count lines: 8 in block C and 10 in the file, so adding a C100 means
  // changing both, and the line numbers expected below too.
  std::string efd = "|0000|015|0|01112021|30112021|LOJA|" + kCnpj +
                    "||SP|1|3550308|||A|1|\n|C001|0|\n" + C100("00", 1, Chave(1), "1,00") +
                    C100("00", 2, Chave(2), "10,00") + C100("00", 3, Chave(3), "5,00") +
                    C100("00", 5, Chave(5), "7,01") + C100("05", 7, "", "") +
                    C100("00", 9, Chave(9), "9,00") + "|C990|8|\n|9999|10|\n";

  CompararComEfd(r, {efd::LerEfdDeBytes(efd, "junho.txt")});

  ASSERT_TRUE(r.Efd.has_value());
  ASSERT_EQ(r.Efd->Arquivos.size(), 1u);
  EXPECT_TRUE(r.Efd->Arquivos[0].erros.empty());
  const efd::TResultadoEfd& x = r.Efd->Resultado;
  // Documents left out of the comparison still get an entry, so this list can be indexed by the
  // audit's positions.
  ASSERT_EQ(x.documentos.size(), r.Documentos.size());
  using P = efd::TPresencaEfd;
  const P esperadas[] = {P::SemEfd,  P::Escriturado, P::Escriturado,
                         P::Ausente, P::Escriturado, P::SemEfd};
  for (std::size_t i = 0; i < r.Documentos.size(); ++i)
    EXPECT_EQ(x.documentos[i].presenca, esperadas[i]) << i;
  EXPECT_EQ(x.documentos[1].linha, 4u);
  EXPECT_EQ(x.documentos[4].linha, 6u);

  ASSERT_EQ(x.xmlSemEscrituracao.size(), 1u);
  EXPECT_EQ(x.xmlSemEscrituracao[0].documento, 3u);
  ASSERT_EQ(x.valorDivergente.size(), 1u);
  EXPECT_EQ(x.valorDivergente[0].documento, 4u);
  ASSERT_EQ(x.situacaoDivergente.size(), 2u);
  EXPECT_EQ(x.situacaoDivergente[0].tipo, efd::TTipoDivergenciaSituacao::Documento);
  EXPECT_EQ(x.situacaoDivergente[0].documento, std::optional<std::size_t>(2));
  // 7 is booked as 05; 8, voided in November 2021 (when voidings were still
  // booked), is not.
  EXPECT_EQ(x.situacaoDivergente[1].tipo,
            efd::TTipoDivergenciaSituacao::InutilizacaoNaoEscriturada);
  // Position 2 is the answered voiding in r.Arquivos; the unanswered request before it is passed
  // over but still counts as a position.
  EXPECT_EQ(x.situacaoDivergente[1].inutilizacao, std::optional<std::size_t>(2));
  // The voided range 7 to 8 is narrowed to the part that is not booked.
  EXPECT_EQ(x.situacaoDivergente[1].numeroInicial, 8u);
  EXPECT_EQ(x.situacaoDivergente[1].numeroFinal, 8u);

  // The test document's key and the booked key have no document with XML.
  ASSERT_EQ(x.escrituradasSemXml.size(), 2u);
  // registro is a position among the documents of the EFD file, not of the audit.
  EXPECT_EQ(r.Efd->Arquivos[0].documentos[x.escrituradasSemXml[0].registro].numero, 1u);
  EXPECT_EQ(r.Efd->Arquivos[0].documentos[x.escrituradasSemXml[1].registro].numero, 9u);

  // Each key falls in exactly one cell: 1 + 2 + 2 + 1 + 1 covers the seven keys of numbers 1 to 6
  // and 9. Number 7 is booked without a key and is not counted.
  const efd::TTabelaTresVias& t = x.tabela;
  EXPECT_EQ(t.xmlBancoEfd, 1u);  // 2
  EXPECT_EQ(t.xmlEfd, 2u);       // 3, 5
  EXPECT_EQ(t.soXml, 2u);        // 4, 6
  EXPECT_EQ(t.bancoEfd, 1u);     // 9
  EXPECT_EQ(t.soEfd, 1u);        // 1: the test document is not compared
  EXPECT_EQ(t.xmlBanco + t.soBanco, 0u);
}

TEST(EfdDaAuditoria, WithoutFilesNothingIsFound) {
  TResultadoAuditoria r;
  r.Arquivos.resize(1);
  r.Documentos = {Documento(2, 1000)};
  // With no EFD to look in, the document is SemEfd rather than Ausente, so it is not a finding,
  // yet the table still counts it as XML only.
  CompararComEfd(r, {});
  ASSERT_TRUE(r.Efd.has_value());
  EXPECT_EQ(r.Efd->Resultado.documentos.at(0).presenca, efd::TPresencaEfd::SemEfd);
  EXPECT_TRUE(r.Efd->Resultado.xmlSemEscrituracao.empty());
  EXPECT_EQ(r.Efd->Resultado.tabela.soXml, 1u);
}

// An empty file of June 2026 with COD_FIN as given.
efd::TArquivoEfd Junho2026(char finalidade, const char* nome) {
  std::string bytes = std::string("|0000|020|") + finalidade + "|01062026|30062026|LOJA|" + kCnpj +
                      "||SP|1|3550308|||A|1|\n|9999|2|\n";
  return efd::LerEfdDeBytes(bytes, nome);
}

TEST(EfdDaAuditoria, ARepeatedFileIsNamedAmongTheErrors) {
  struct Caso {
    const char* nome;
    std::vector<char> finalidades;   // of a.txt, b.txt, c.txt...
    // Files keep the order they were given in, and the error lands on the earlier of two equal
    // files, naming the later one, which is used. With '1', '0', '1' the first is set aside for
    // c.txt, and the original is replaced without error.
    std::vector<std::string> erros;  // per file, empty when none
  } casos[] = {
      {"two originals",
       {'0', '0'},
       {"arquivo não considerado: \"b.txt\", dado depois, tem o mesmo CNPJ, o mesmo período e o "
        "mesmo COD_FIN (0)",
        ""}},
      {"a substitute replaces without error", {'1', '0'}, {"", ""}},
      {"two substitutes and an original",
       {'1', '0', '1'},
       {"arquivo não considerado: \"c.txt\", dado depois, tem o mesmo CNPJ, o mesmo período e o "
        "mesmo COD_FIN (1)",
        "", ""}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TResultadoAuditoria r;
    std::vector<efd::TArquivoEfd> arquivos;
    for (std::size_t i = 0; i < c.finalidades.size(); ++i)
      arquivos.push_back(
          Junho2026(c.finalidades[i], std::string(1, char('a' + i)).append(".txt").c_str()));
    CompararComEfd(r, std::move(arquivos));
    // A file that is set aside still appears in the result, so the positions match those of the
    // input.
    ASSERT_EQ(r.Efd->Arquivos.size(), c.erros.size());
    for (std::size_t i = 0; i < c.erros.size(); ++i) {
      const auto& erros = r.Efd->Arquivos[i].erros;
      if (c.erros[i].empty()) {
        EXPECT_TRUE(erros.empty()) << i;
        continue;
      }
      ASSERT_EQ(erros.size(), 1u) << i;
      EXPECT_EQ(erros[0].linha, 1u);
      EXPECT_EQ(TextoToUtf8(erros[0].causa), c.erros[i]);
    }
  }
}

// Credit and debit notes concern IBS/CBS/IS only: the EFD ICMS/IPI never
// holds them.
TEST(EfdDaAuditoria, CreditAndDebitNotesAreNotExpected) {
  TResultadoAuditoria r;
  r.Arquivos.resize(1);
  // The purpose doubles as the document number, which gives each document its own key.
  for (int finalidade : {1, 5, 6}) {
    TDocumentoAuditado d = Documento(finalidade, 1000);
    // The date lies inside the file's period, so SemEfd for purposes 5 and 6 can only come from
    // the purpose. Purpose 1 shows the contrast: the file books nothing, so it is Ausente.
    d.emissao = EncodeDate(2026, 6, 10);
    d.finalidade = finalidade;
    r.Documentos.push_back(d);
  }
  CompararComEfd(r, {Junho2026('0', "junho.txt")});
  using P = efd::TPresencaEfd;
  EXPECT_EQ(r.Efd->Resultado.documentos.at(0).presenca, P::Ausente);
  EXPECT_EQ(r.Efd->Resultado.documentos.at(1).presenca, P::SemEfd);
  EXPECT_EQ(r.Efd->Resultado.documentos.at(2).presenca, P::SemEfd);
  ASSERT_EQ(r.Efd->Resultado.xmlSemEscrituracao.size(), 1u);
  EXPECT_EQ(r.Efd->Resultado.xmlSemEscrituracao[0].documento, 0u);
}

}  // namespace

// The comparison with an EFD file mapped into the documents' "EFD" column and
// the rows of the "EFD" tab: a document booked, one missing, one of another
// value, a cancelled one booked as regular, a record without XML, a bad line.
#include <gtest/gtest.h>

#include <cstdio>

#include "auditoria/EfdAuditoria.h"
#include "auditoria/efd/LeitorEfd.h"
#include "exportacao/Csv.h"
#include "exportacao/TabelaAuditoria.h"

namespace {

using namespace exportacao;
using namespace auditoria;

const std::string kCnpj = "11222333000181";  // made up, valid check digits

// Builds 44 digits: 6 fixed, 14 of the CNPJ, 5 of model and series, 9 of the number, a 1, the
// number again in 8 and a final 0. That last digit is not computed, so these keys serve to match
// records and not to test key validation.
std::string Chave(int numero) {
  char s[64];
  std::snprintf(s, sizeof s, "352406%s65001%09d1%08d0", kCnpj.c_str(), numero, numero);
  return s;
}

// Takes centavos, so 1000 is 10,00. The key comes from the same function that C100 uses, which is
// how an XML and its record find each other.
TDocumentoAuditado Documento(std::size_t arquivo, int numero, std::int64_t centavos,
                             TSituacao situacao = stAutorizada) {
  TDocumentoAuditado d;
  d.Arquivo = arquivo;
  d.Tipo = tqNFCe;
  d.chave = Chave(numero);
  d.cnpj_emitente = kCnpj;
  d.modelo = 65;
  d.serie = 1;
  d.numero = numero;
  d.emissao = EncodeDate(2024, 6, 10);
  d.valor = Currency::FromRaw(centavos * 100);
  d.situacao = situacao;
  return d;
}

// One well-formed record, with the value as text with a decimal comma. The status code is fixed at
// 00, so document 103, cancelled in its XML, is booked here as regular.
std::string C100(int numero, const std::string& valor) {
  return "|C100|1|0||65|00|1|" + std::to_string(numero) + "|" + Chave(numero) + "|10062024||" +
         valor + "|0|0,00|0,00|" + valor + "|9|0,00|0,00|0,00|" + valor +
         "|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|\n";
}

// Audited without the books: 101 booked alike, 102 booked as 21,50, 103
// cancelled but booked as regular, 104 not booked; 109 booked without XML.
TResultadoAuditoria Resultado() {
  TResultadoAuditoria r;
  r.Pastas = {"/pasta"};
  for (const char* n : {"101.xml", "102.xml", "103.xml", "104.xml"}) {
    TArquivoAuditado a;
    a.Fonte.Caminho = std::string("/pasta/") + n;
    a.Fonte.Nome = std::string("pasta/") + n;
    a.Tipo = tqNFCe;
    r.Arquivos.push_back(a);
  }
  r.Documentos = {Documento(0, 101, 1000), Documento(1, 102, 2000),
                  Documento(2, 103, 3000, stCancelada), Documento(3, 104, 4000)};
  const std::string efd = "|0000|017|0|01062024|30062024|LOJA EXEMPLO S\xC3O JO\xC3O|" + kCnpj +
                          "||SP|1|3550308|||A|1|\n|C001|0|\n" + C100(101, "10,00") +
                          C100(102, "21,50") + C100(103, "30,00") + "|C100|1|\n" +
                          C100(109, "9,00") + "|C990|7|\n|9999|9|\n";
  // Fills r.Efd from the documents already in r, so it must come after them. The path given to the
  // reader is the one the rows show.
  CompararComEfd(r, {efd::LerEfdDeBytes(efd, "/efd/junho.txt")});
  return r;
}

std::vector<std::string> Csv(const TTabelaExportavel& t) {
  std::vector<std::string> linhas;
  for (const TLinha& l : t.Linhas) {
    std::string linha;
    for (const TCelula& c : l) linha += CampoCsv(c) + ";";
    linhas.push_back(linha);
  }
  return linhas;
}

TEST(TabelaEfd, TheDocumentsColumnSaysWhatTheEfdBooked) {
  const TResultadoAuditoria r = Resultado();
  std::vector<std::string> efd;
  for (std::size_t i = 0; i < r.Documentos.size(); ++i) efd.push_back(EfdDoDocumento(r, i));
  // The cell shows the status code found in the EFD and not a verdict: 102 with another value and
  // 103 cancelled both read 00. Only 104, which has no record, reads "ausente".
  EXPECT_EQ(efd, (std::vector<std::string>{"00", "00", "00", "ausente"}));
  const TTabelaExportavel t = TabelaDaAuditoria(r, {});
  ASSERT_EQ(t.Colunas.size(), kColunasAuditoria);
  EXPECT_EQ(t.Colunas[caEfd].Titulo, "EFD");
  EXPECT_EQ(std::get<std::string>(t.Linhas[3][caEfd]), "ausente");
}

TEST(TabelaEfd, WithoutEfdTheColumnIsEmptyAndTheExportsLeaveItOut) {
  TResultadoAuditoria r = Resultado();
  // Removes the comparison and leaves the documents as they were, so the differences below come
  // from Efd alone.
  r.Efd.reset();
  EXPECT_EQ(EfdDoDocumento(r, 0), "");
  // The rows of LinhasDaAuditoria keep the cell, empty, while the exported table drops the whole
  // column. The index caEfd therefore suits those rows in any case, but the table only when there
  // is an EFD.
  EXPECT_EQ(std::get<std::string>(LinhasDaAuditoria(r)[0].Celulas[caEfd]), "");
  const TTabelaExportavel t = TabelaDaAuditoria(r, {});
  EXPECT_EQ(t.Colunas.size(), kColunasAuditoria - 1);
  for (const TLinha& l : t.Linhas) EXPECT_EQ(l.size(), kColunasAuditoria - 1);
  EXPECT_TRUE(LinhasDaEfd(r).empty());
  EXPECT_TRUE(TabelaDaEfd(r, {}).Linhas.empty());
}

TEST(TabelaEfd, EveryGroupInOrderWithItsRows) {
  const TResultadoAuditoria r = Resultado();
  const TTabelaExportavel t = TabelaDaEfd(r, TDataHora{2026, 12, 15, 10, 0, 0});
  EXPECT_NO_THROW(Validar(t));
  EXPECT_EQ(t.Tipo, "EFD");
  EXPECT_EQ(t.Colunas[4].Titulo, "Descrição");
  // Four documents were read, 101, 102, 103 and 109, and their total is 10,00 + 21,50 + 30,00 +
  // 9,00 = 70,50; the broken line counts only as an error. The three-way rows list all seven
  // combinations, even those at zero: without the books, 3 are in XML and EFD, 1 only in XML and 1
  // only in the EFD.
  EXPECT_EQ(
      Csv(t),
      (std::vector<std::string>{
          "Arquivos EFD;/efd/junho.txt;;" + kCnpj +
              ";\"LOJA EXEMPLO SÃO JOÃO, versão 017, original, de 01/06/2024 a 30/06/2024, 4 "
              "documentos, 1 linhas com "
              "erro\";;;",
          "Erros EFD;/efd/junho.txt;6;;registro C100: o registro C100 termina antes de IND_EMIT "
          "(campo 3);;;",
          "Escrituradas sem XML;/efd/junho.txt;7;" + Chave(109) +
              ";\"modelo 65, série 1, número 109, situação 00\";;\"9,00\";",
          "XML sem escrituração;pasta/104.xml;;" + Chave(104) +
              ";\"número 104, ausente em /efd/junho.txt\";;\"40,00\";",
          "Situação divergente;/efd/junho.txt;5;" + Chave(103) +
              ";\"documento: modelo 65, série 1, número 103, XML cancelada, EFD 00\";;;",
          "Valor divergente;/efd/junho.txt;4;" + Chave(102) +
              ";\"valor do XML 20,00, na EFD 21,50\";;\"21,50\";",
          "Totais por situação na EFD;;;;\"emissão própria, situação 00\";4;\"70,50\";",
          "Três vias;;;;\"XML sim, banco sim, EFD sim\";0;;",
          "Três vias;;;;\"XML sim, banco sim, EFD não\";0;;",
          "Três vias;;;;\"XML sim, banco não, EFD sim\";3;;",
          "Três vias;;;;\"XML sim, banco não, EFD não\";1;;",
          "Três vias;;;;\"XML não, banco sim, EFD sim\";0;;",
          "Três vias;;;;\"XML não, banco sim, EFD não\";0;;",
          "Três vias;;;;\"XML não, banco não, EFD sim\";1;;",
      }));
  // The groups are the status column, in their order.
  EXPECT_EQ(t.ColunaSituacao, 0u);
  // The order covers every group, with or without rows, and is indexed by the enum.
  EXPECT_EQ(t.OrdemSituacoes.size(), kGruposEfd);
  EXPECT_EQ(t.OrdemSituacoes[geXmlSemEscrituracao], "XML sem escrituração");
}

// A CF-e booked in a C860 range shows the summary record; a file replaced by
// its substitute says so.
TEST(TabelaEfd, SummaryAndSubstitute) {
  TResultadoAuditoria r;
  TArquivoAuditado a;
  a.Fonte.Caminho = a.Fonte.Nome = "sat.xml";
  a.Tipo = tqCFe;
  r.Arquivos.push_back(a);
  TDocumentoAuditado d = Documento(0, 12, 1000);
  d.Tipo = tqCFe;
  d.modelo = 59;
  // The key holds 900004019 followed by number 000012, which fits the C860 record below: the same
  // 900004019, the same day and the range 10 to 20.
  d.chave =
      "3524061122233300018159900004019000012"
      "0010217";
  r.Documentos.push_back(d);
  // Both files share the CNPJ and the period; they differ in the purpose character, '1' for a
  // substitute and '0' for an original, and in their records.
  auto efd = [](char finalidade, const std::string& linhas) {
    return "|0000|018|" + std::string(1, finalidade) + "|01062024|30062024|LOJA|" + kCnpj +
           "||SP|1|3550308|||A|1|\n" + linhas;
  };
  // The substitute is passed first, so it must be recognised by its purpose and not by coming
  // last.
  CompararComEfd(r, {efd::LerEfdDeBytes(efd('1', "|C860|59|900004019|10062024|10|20|\n|9999|3|\n"),
                                        "/efd/substituto.txt"),
                     efd::LerEfdDeBytes(efd('0', "|9999|2|\n"), "/efd/original.txt")});
  EXPECT_EQ(EfdDoDocumento(r, 0), "C860");
  const std::vector<TLinhaEfd> linhas = LinhasDaEfd(r);
  ASSERT_GE(linhas.size(), 2u);
  // The C860 range is not counted among the documents, hence 0 here although it covers number 12.
  EXPECT_EQ(linhas[0].Descricao,
            "LOJA, versão 018, substituto, de 01/06/2024 a 30/06/2024, 0 documentos, 0 linhas com "
            "erro");
  EXPECT_EQ(linhas[1].Descricao,
            "LOJA, versão 018, original, de 01/06/2024 a 30/06/2024, 0 documentos, 0 linhas com "
            "erro, substituído por /efd/substituto.txt");
  // The replaced original has no record of the document, and that must not make it count as
  // missing.
  EXPECT_TRUE(r.Efd->Resultado.xmlSemEscrituracao.empty());
}

}  // namespace

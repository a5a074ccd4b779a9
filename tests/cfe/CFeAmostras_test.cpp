// Real documents of other projects, read at test time, and NF-e documents
// handed to the two CF-e readers.
#include <gtest/gtest.h>

#include "Caminhos.h"
#include "cfe/CFe.h"
#include "cfe/CFeCanc.h"
#include "comum/AmostrasCompartilhadas.h"

namespace {

class Amostras : public amostras::TesteComAmostras {};

// The argument is in ten-thousandths, so C(100) is 0.01 and C(23253000) is 2325.30.
Currency C(std::int64_t escalado) {
  return Currency::FromRaw(escalado);
}

// Expected values for one file; the last three members are list sizes. `ID` is written without the
// "CFe" prefix, which the reader is expected to remove.
struct AmostraVenda {
  const char* arquivo;
  const char16_t* ID;
  std::int32_t nCFe;
  std::int32_t nserieSAT;
  Currency vCFe;
  int itens;
  int pagamentos;
  int obsFisco;
};

// The key confirms the numbers of a row: after model 59, the third one holds 001445364 and 010708,
// which read as integers give 1445364 and 10708, without the leading zeros.
const AmostraVenda kVendas[] = {
    {"cfe/zucchetti-pos_package-cfe-sat-mfe__cfe-sat-0.07.xml",
     u"35210814200166000166599000238700000346339230", 34, 900023870, C(100), 1, 1, 1},
    {"cfe/zucchetti-pos_package-cfe-sat-mfe__cfe-sat-500itens.xml",
     u"35210914200166000166599000238700001454806881", 145, 900023870, C(23253000), 500, 1, 1},
    {"cfe/vinifred1003_CfeSatProcessor__CFe35241260892858000130590014453640107087870316.xml",
     u"35241260892858000130590014453640107087870316", 10708, 1445364, C(28416600), 17, 2, 1},
    {"cfe/base4sistemas_satextrato__cfe_venda.xml", u"35150808723218000186599000040190000241114257",
     24, 900004019, C(15280000), 31, 10, 1},
    {"cfe/base4sistemas_satcfe__cfe-autorizado.xml",
     u"35150708723218000186599000040190000215133408", 21, 900004019, C(20000), 1, 1, 1},
    // The input a point-of-sale program sends to the device: no Id, no total.
    {"cfe/base4sistemas_satcfe__cfe.xml", u"", 0, 0, C(0), 1, 1, 0},
    // Three documents in one file: the first one's values, its items only, and
    // (layout 0.08) the observations of all three.
    {"cfe/vinifred1003_CfeSatProcessor__CFe35241260892858000130590014453640107209784400.xml",
     u"35241260892858000130590014453640107091416527", 10709, 1445364, C(1458000), 1, 1, 3},
};

TEST_F(Amostras, SalesGiveTheValuesTheRunReads) {
  for (const AmostraVenda& a : kVendas) {
    // Made inside the loop, so that no value of one sample can pass for a value of the next.
    cfe::TCFe cfe;
    cfe.Clear();
    cfe.LoadFromFile(Amostra(a.arquivo));
    EXPECT_EQ(cfe.infCFe.ID, a.ID) << a.arquivo;
    EXPECT_EQ(cfe.ide.nCFe, a.nCFe) << a.arquivo;
    EXPECT_EQ(cfe.ide.nserieSAT, a.nserieSAT) << a.arquivo;
    EXPECT_EQ(cfe.Total.vCFe, a.vCFe) << a.arquivo;
    EXPECT_EQ(cfe.Det.Count(), a.itens) << a.arquivo;
    EXPECT_EQ(cfe.Pagto.Count(), a.pagamentos) << a.arquivo;
    EXPECT_EQ(cfe.obsFisco.Count(), a.obsFisco) << a.arquivo;
  }
}

TEST_F(Amostras, ItemsOfTheLongSaleKeepTheirNumbersInOrder) {
  cfe::TCFe cfe;
  cfe.LoadFromFile(Amostra("cfe/zucchetti-pos_package-cfe-sat-mfe__cfe-sat-500itens.xml"));
  ASSERT_EQ(cfe.Det.Count(), 500);
  // Positions start at 0 and item numbers at 1. The fatal check stops at the first item out of
  // order instead of reporting up to 500.
  for (int i = 0; i < cfe.Det.Count(); ++i) ASSERT_EQ(cfe.Det.Items(i).nItem, i + 1);
}

// The two keys are written differently on purpose: `chCanc`, the cancelled sale, keeps its "CFe"
// prefix, while `ID`, the cancellation's own key, has lost it.
struct AmostraCancelamento {
  const char* arquivo;
  const char16_t* chCanc;
  const char16_t* ID;
  std::int32_t nCFe;
  std::int32_t nserieSAT;
  Currency vCFe;
};

// The first row cancels a sale that is also in kVendas: the same key apart from the prefix, the
// same total of 1528.00, and number 25 right after the sale's 24.
const AmostraCancelamento kCancelamentos[] = {
    {"cfecanc/base4sistemas_satextrato__cfe_cancelamento.xml",
     u"CFe35150808723218000186599000040190000241114257",
     u"35150808723218000186599000040190000253347537", 25, 900004019, C(15280000)},
    {"cfecanc/zucchetti-pos_package-cfe-sat-mfe__cfe-sat-cancelado.xml",
     u"CFe35210814200166000166599000238290000391066135",
     u"35210814200166000166599000238290000408855230", 40, 900023829, C(18500)},
};

TEST_F(Amostras, CancellationsGiveTheValuesTheRunReads) {
  for (const AmostraCancelamento& a : kCancelamentos) {
    cfecanc::TCFeCanc canc;
    canc.LoadFromFile(Amostra(a.arquivo));
    EXPECT_EQ(canc.infCFe.chCanc, a.chCanc) << a.arquivo;
    EXPECT_EQ(canc.infCFe.ID, a.ID) << a.arquivo;
    EXPECT_EQ(canc.ide.nCFe, a.nCFe) << a.arquivo;
    EXPECT_EQ(canc.ide.nserieSAT, a.nserieSAT) << a.arquivo;
    EXPECT_EQ(canc.Total.vCFe, a.vCFe) << a.arquivo;
  }
}

// These load without an exception in both readers, unlike kNFe200, which is therefore kept apart.
const char* const kNFe400[] = {
    "nfe/akretion_nfelib__26180875335849000115550010000016871192213331-nfe.xml",
    "nfe/nfephp-org_sped-nfe__nfce.xml",
    "nfe/nfephp-org_sped-nfe__2017protocoled.xml",  // layout 3.10
};
const char* const kNFe200 =
    "nfe/nfephp-org_nfephp__11101284613439000180550010000004881093997017-nfe.xml";

// Loading an NF-e is not an error by itself: its data sits under infNFe, so the CF-e fields find
// nothing. Code that must tell the documents apart has to look at the empty ID or zero number,
// because no exception will warn it.
TEST_F(Amostras, NFeFrom310OnGivesEmptyValuesToBothReaders) {
  for (const char* arquivo : kNFe400) {
    cfe::TCFe cfe;
    cfe.Clear();
    cfe.LoadFromFile(Amostra(arquivo));
    EXPECT_EQ(cfe.ide.nCFe, 0) << arquivo;
    EXPECT_EQ(cfe.ide.nserieSAT, 0) << arquivo;
    EXPECT_EQ(cfe.infCFe.ID, u"") << arquivo;
    EXPECT_EQ(cfe.Total.vCFe, C(0)) << arquivo;

    cfecanc::TCFeCanc canc;
    canc.LoadFromFile(Amostra(arquivo));
    EXPECT_EQ(canc.infCFe.chCanc, u"") << arquivo;
    EXPECT_EQ(canc.infCFe.ID, u"") << arquivo;
    EXPECT_EQ(canc.ide.nCFe, 0) << arquivo;
    EXPECT_EQ(canc.ide.nserieSAT, 0) << arquivo;
    EXPECT_EQ(canc.Total.vCFe, C(0)) << arquivo;
  }
}

// Layout 2.00 has a dEmi written as year-month-day with hyphens, under the same tag name a CF-e
// uses for a date of digits only. Both readers therefore find the field and fail to convert it.
// From 3.10 on the tag is dhEmi, which is why the files above pass.
TEST_F(Amostras, NFe200RaisesOnItsHyphenatedDate) {
  cfe::TCFe cfe;
  EXPECT_THROW(cfe.LoadFromFile(Amostra(kNFe200)), EConvertError);
  // The load was given a name, yet none is kept after the failure; for the cancellation the same
  // holds for the text.
  EXPECT_EQ(cfe.NomeArquivo, u"");
  cfecanc::TCFeCanc canc;
  EXPECT_THROW(canc.LoadFromFile(Amostra(kNFe200)), EConvertError);
  EXPECT_EQ(canc.XMLOriginal(), "");
}

}  // namespace

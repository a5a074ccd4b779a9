// The tax reform's totals (ISTot, IBSCBSTot, vNFTot), the credit and debit
// notes, and which total is the document's.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "DocumentoNFe.h"
#include "comum/AmostrasCompartilhadas.h"
#include "nfe/NFe.h"
#include "nfe/NFeNotasFiscais.h"
#include "nfe/TotalDocumento.h"
#include "xml/DataHora.h"

namespace {

using nfe::TNFe;
using teste::Documento;

// Wraps the body as a layout 4.00 document and reads it into a fresh TNFe, so nothing of an
// earlier reading can show in the result. Tests about reading twice, or about another layout, call
// SetXMLString on their own object instead.
TNFe Ler(std::string_view corpo) {
  TNFe nfe;
  nfe.SetXMLString(Documento("4.00", corpo));
  return nfe;
}

// An item taxed by IBS and CBS: its own vIBS and vCBS are not the totals.
constexpr std::string_view kItem =
    "<det nItem=\"1\"><prod><cProd>1</cProd><vProd>100.00</vProd><indTot>1</indTot></prod>"
    "<imposto><IBSCBS><CST>000</CST><cClassTrib>000001</cClassTrib><gIBSCBS><vBC>100.00</vBC>"
    "<gIBSUF><pIBSUF>0.10</pIBSUF><vIBSUF>0.10</vIBSUF></gIBSUF><gIBSMun><pIBSMun>0</pIBSMun>"
    "<vIBSMun>0</vIBSMun></gIBSMun><vIBS>7.77</vIBS><gCBS><pCBS>0.90</pCBS><vCBS>8.88</vCBS>"
    "</gCBS></gIBSCBS></IBSCBS></imposto></det>";

// The reform's totals as NT 2025.002 writes them, after ICMSTot.
constexpr std::string_view kTotalReforma =
    "<total><ICMSTot><vProd>100.00</vProd><vNF>100.00</vNF></ICMSTot>"
    "<ISTot><vIS>1.50</vIS></ISTot>"
    "<IBSCBSTot><vBCIBSCBS>100.00</vBCIBSCBS>"
    "<gIBS><gIBSUF><vDif>0</vDif><vDevTrib>0</vDevTrib><vIBSUF>0.10</vIBSUF></gIBSUF>"
    "<gIBSMun><vDif>0</vDif><vDevTrib>0</vDevTrib><vIBSMun>0.05</vIBSMun></gIBSMun>"
    "<vIBS>0.15</vIBS><vCredPres>0</vCredPres><vCredPresCondSus>0</vCredPresCondSus></gIBS>"
    "<gCBS><vDif>0</vDif><vDevTrib>0</vDevTrib><vCBS>0.90</vCBS><vCredPres>0</vCredPres>"
    "<vCredPresCondSus>0</vCredPresCondSus></gCBS>"
    "<gMono><vIBSMono>3.00</vIBSMono><vCBSMono>4.00</vCBSMono></gMono></IBSCBSTot>"
    "<vNFTot>102.55</vNFTot></total>";

TEST(LeitorNFeTotalReforma, ReadsTheReformsTotalsFromTheirGroups) {
  const TNFe nfe = Ler(std::string(kItem) + std::string(kTotalReforma));
  const nfe::TTotal& t = nfe.Total;
  EXPECT_EQ(t.ICMSTot.vNF, Currency::FromInt(100));
  // The groups are optional, so each is asserted before it is dereferenced: a missing group ends
  // the test here instead of going on to undefined behaviour.
  ASSERT_TRUE(t.ISTot);
  // Raw values count ten-thousandths, so 1.50 is 15000, while FromInt takes whole units.
  EXPECT_EQ(t.ISTot->vIS, Currency::FromRaw(15000));
  ASSERT_TRUE(t.IBSCBSTot);
  EXPECT_EQ(t.IBSCBSTot->vBCIBSCBS, Currency::FromInt(100));
  ASSERT_TRUE(t.IBSCBSTot->gIBS);
  EXPECT_EQ(t.IBSCBSTot->gIBS->vIBS, Currency::FromRaw(1500));
  ASSERT_TRUE(t.IBSCBSTot->gCBS);
  EXPECT_EQ(t.IBSCBSTot->gCBS->vCBS, Currency::FromRaw(9000));
  ASSERT_TRUE(t.vNFTot);
  EXPECT_EQ(*t.vNFTot, Currency::FromRaw(1025500));
}

// Absent has to stay distinct from zero, because TotalDoDocumento falls back to vNF when vNFTot is
// missing.
TEST(LeitorNFeTotalReforma, ADocumentWithoutThemLeavesThemAbsent) {
  const TNFe nfe = Ler("<total><ICMSTot><vNF>10.50</vNF></ICMSTot></total>");
  EXPECT_EQ(nfe.Total.ICMSTot.vNF, Currency::FromRaw(105000));
  EXPECT_FALSE(nfe.Total.ISTot);
  EXPECT_FALSE(nfe.Total.IBSCBSTot);
  EXPECT_FALSE(nfe.Total.vNFTot);
}

// Presence is kept per group and per subgroup: ISTot alone does not bring IBSCBSTot, and an
// IBSCBSTot holding only gCBS leaves gIBS absent.
TEST(LeitorNFeTotalReforma, EachGroupIsPresentOnItsOwn) {
  const TNFe soIS =
      Ler("<total><ICMSTot><vNF>1</vNF></ICMSTot><ISTot><vIS>2</vIS></ISTot></total>");
  EXPECT_TRUE(soIS.Total.ISTot);
  EXPECT_FALSE(soIS.Total.IBSCBSTot);
  EXPECT_FALSE(soIS.Total.vNFTot);
  const TNFe soCBS =
      Ler("<total><ICMSTot><vNF>1</vNF></ICMSTot><IBSCBSTot><vBCIBSCBS>1</vBCIBSCBS>"
          "<gCBS><vCBS>0.01</vCBS></gCBS></IBSCBSTot></total>");
  ASSERT_TRUE(soCBS.Total.IBSCBSTot);
  EXPECT_FALSE(soCBS.Total.IBSCBSTot->gIBS);
  ASSERT_TRUE(soCBS.Total.IBSCBSTot->gCBS);
  EXPECT_EQ(soCBS.Total.IBSCBSTot->gCBS->vCBS, Currency::FromRaw(100));
  EXPECT_FALSE(soCBS.Total.vNFTot);
}

// A model read again takes the reform's groups of the new document only.
TEST(LeitorNFeTotalReforma, ReadingAgainDropsTheGroupsOfTheEarlierDocument) {
  TNFe nfe;
  nfe.SetXMLString(Documento("4.00", kTotalReforma));
  // Shows that the first reading did fill the model; without it the absence checks below would
  // also pass if nothing had ever been read.
  ASSERT_TRUE(nfe.Total.vNFTot);
  nfe.SetXMLString(Documento("4.00", "<total><ICMSTot><vNF>3</vNF></ICMSTot></total>"));
  EXPECT_FALSE(nfe.Total.ISTot);
  EXPECT_FALSE(nfe.Total.IBSCBSTot);
  EXPECT_FALSE(nfe.Total.vNFTot);
}

struct CasoFinalidade {
  const char* nome;
  const char* finNFe;
  TFinalidadeNFe finalidade;
  int codigo;
};

class LeitorNFeFinalidade : public ::testing::TestWithParam<CasoFinalidade> {};

TEST_P(LeitorNFeFinalidade, ReadsEachPurposeAsItsOwnMember) {
  const TNFe nfe = Ler("<ide><finNFe>" + std::string(GetParam().finNFe) + "</finNFe></ide>");
  EXPECT_EQ(nfe.Ide.finNFe, GetParam().finalidade);
  // Goes back from the member to a number. The listed codes return as they came, but an unlisted 7
  // was read as fnNormal and so gives 1.
  EXPECT_EQ(FinNFeCodigo(nfe.Ide.finNFe), GetParam().codigo);
}

INSTANTIATE_TEST_SUITE_P(Casos, LeitorNFeFinalidade,
                         ::testing::Values(CasoFinalidade{"Normal", "1", fnNormal, 1},
                                           CasoFinalidade{"Devolucao", "4", fnDevolucao, 4},
                                           CasoFinalidade{"NotaDeCredito", "5", fnNotaCredito, 5},
                                           CasoFinalidade{"NotaDeDebito", "6", fnNotaDebito, 6},
                                           // an unlisted code stays the first member, as before
                                           CasoFinalidade{"NaoListada", "7", fnNormal, 1}),
                         [](const auto& info) { return std::string(info.param.nome); });

struct CasoTotal {
  const char* nome;
  const char* dhEmi;  // inside ide
  std::optional<const char*> vNFTot;
  std::int64_t esperado;  // x 10 000
  // Whether vNFTot was the one chosen. The amount cannot tell when both totals are equal, as in
  // Em2026VNFTotIgual, where each is 100.00.
  bool peloVNFTot;
};

// The fixture has the name of the function under test, so the test body must write
// nfe::TotalDoDocumento; unqualified, the name would mean this class.
class TotalDoDocumento : public ::testing::TestWithParam<CasoTotal> {};

// vNF is fixed at 100.00 and only the issue date and vNFTot vary, so an expected 1000000 means vNF
// and 1120000 means vNFTot.
TEST_P(TotalDoDocumento, IsVNFTotFrom2027WhenPresentElseVNF) {
  const CasoTotal& c = GetParam();
  std::string corpo =
      "<ide>" + std::string(c.dhEmi) + "</ide><total><ICMSTot><vNF>100.00</vNF>" + "</ICMSTot>" +
      (c.vNFTot ? "<vNFTot>" + std::string(*c.vNFTot) + "</vNFTot>" : "") + "</total>";
  const TNFe nfe = Ler(corpo);
  EXPECT_EQ(nfe::TotalDoDocumento(nfe), Currency::FromRaw(c.esperado));
  EXPECT_EQ(nfe::TotalPeloVNFTot(nfe), c.peloVNFTot);
}

// The change falls exactly at the turn of the year as written in dhEmi: 2026-12-31T23:59:59-03:00
// still gives vNF, though in UTC it is already 2027, and one second later gives vNFTot. Without an
// issue date vNFTot is not used even when present.
INSTANTIATE_TEST_SUITE_P(
    Casos, TotalDoDocumento,
    ::testing::Values(
        CasoTotal{"Em2026VNFTotIgual", "<dhEmi>2026-06-10T10:00:00-03:00</dhEmi>", "100.00",
                  1000000, false},
        CasoTotal{"Em2026VNFTotDiferente", "<dhEmi>2026-06-10T10:00:00-03:00</dhEmi>", "112.00",
                  1000000, false},
        CasoTotal{"UltimoMinutoDe2026", "<dhEmi>2026-12-31T23:59:59-03:00</dhEmi>", "112.00",
                  1000000, false},
        CasoTotal{"PrimeiroInstanteDe2027", "<dhEmi>2027-01-01T00:00:00-03:00</dhEmi>", "112.00",
                  1120000, true},
        CasoTotal{"Em2027", "<dhEmi>2027-03-15T09:30:00-03:00</dhEmi>", "112.00", 1120000, true},
        CasoTotal{"Em2027SemVNFTot", "<dhEmi>2027-03-15T09:30:00-03:00</dhEmi>", std::nullopt,
                  1000000, false},
        CasoTotal{"Em2024SemVNFTot", "<dhEmi>2024-06-10T10:15:00-03:00</dhEmi>", std::nullopt,
                  1000000, false},
        CasoTotal{"SemDataDeEmissao", "", "112.00", 1000000, false}),
    [](const auto& info) { return std::string(info.param.nome); });

// Layouts 2.00 carry dEmi, a day without time.
TEST(TotalDoDocumentoLayout2, TheDayOfDEmiDecides) {
  // One object takes both documents, so the second reading must also replace the date of the
  // first. The two days lie on either side of the limit: 2027-01-01 gives vNFTot, 2, and
  // 2026-12-31 gives vNF, 1.
  TNFe nfe;
  nfe.SetXMLString(Documento("2.00",
                             "<ide><dEmi>2027-01-01</dEmi></ide><total><ICMSTot><vNF>1</vNF>"
                             "</ICMSTot><vNFTot>2</vNFTot></total>"));
  EXPECT_EQ(nfe::TotalDoDocumento(nfe), Currency::FromInt(2));
  nfe.SetXMLString(Documento("2.00",
                             "<ide><dEmi>2026-12-31</dEmi></ide><total><ICMSTot><vNF>1</vNF>"
                             "</ICMSTot><vNFTot>2</vNFTot></total>"));
  EXPECT_EQ(nfe::TotalDoDocumento(nfe), Currency::FromInt(1));
}

// Expected amounts are texts with four decimals, the form ToString4 gives, so a difference of one
// ten-thousandth already fails.
struct AmostraReforma {
  const char* nome;
  const char* arquivo;
  const char* vNF;
  const char* vIBS;
  const char* vCBS;
  const char* vNFTot;
};

class AmostrasDaReforma : public ::testing::TestWithParam<AmostraReforma> {
 protected:
  void SetUp() override { EXIGIR_AMOSTRAS(); }
};

// Real documents of 2026 with the reform's groups: compared by vNF, as any
// document of that year.
TEST_P(AmostrasDaReforma, ReadTheirReformTotalsAndKeepVNFAsTheTotal) {
  const AmostraReforma& a = GetParam();
  nfe::TComponenteNFe componente;
  ASSERT_TRUE(componente.NotasFiscais.LoadFromFile(amostras::Pasta() / "nfe" / a.arquivo));
  const nfe::TTotal& t = componente.NotasFiscais[0].NFe().Total;
  EXPECT_EQ(t.ICMSTot.vNF.ToString4(), a.vNF);
  ASSERT_TRUE(t.IBSCBSTot && t.IBSCBSTot->gIBS && t.IBSCBSTot->gCBS);
  EXPECT_EQ(t.IBSCBSTot->gIBS->vIBS.ToString4(), a.vIBS);
  EXPECT_EQ(t.IBSCBSTot->gCBS->vCBS.ToString4(), a.vCBS);
  EXPECT_FALSE(t.ISTot);
  ASSERT_TRUE(t.vNFTot);
  EXPECT_EQ(t.vNFTot->ToString4(), a.vNFTot);
  // The second sample is the telling one: its vNFTot is 103.84, which is 103.00 plus 0.08 and
  // 0.76, yet the total stays 103.00. In the first both totals are 17800.00, although its IBS and
  // CBS are not zero.
  EXPECT_EQ(nfe::TotalDoDocumento(componente.NotasFiscais[0].NFe()).ToString4(), a.vNF);
}

INSTANTIATE_TEST_SUITE_P(
    Amostras, AmostrasDaReforma,
    ::testing::Values(
        AmostraReforma{"NFeDe2026VNFTotIgual",
                       "fabyo_NFEDanfe__35260632409620000175550010000047611230599040-procNFe.xml",
                       "17800.0000", "14.0600", "126.5700", "17800.0000"},
        AmostraReforma{"NFeDe2026VNFTotDiferente", "Samuel-Oliveira_Java_NFe__IbsCbs.xml",
                       "103.0000", "0.0800", "0.7600", "103.8400"}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace

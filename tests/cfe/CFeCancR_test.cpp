// The cancellation document: loading and reader rules.
#include "cfe/CFeCancR.h"

#include <gtest/gtest.h>

#include <string>

#include "Caminhos.h"
#include "cfe/CFeCanc.h"
#include "xml/DataHora.h"

namespace {

using cfecanc::TCFeCanc;

// Ten-thousandths again: C(1168900) is 116.89.
Currency C(std::int64_t escalado) {
  return Currency::FromRaw(escalado);
}

// Every TEST_F starts from its own freshly loaded copy of cfecanc.xml. If the load fails, the
// assertion in SetUp is fatal and the test body does not run.
class Cancelamento : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(canc.LoadFromFile(Fixture("cfecanc.xml"))); }
  TCFeCanc canc;
};

// The attribute naming the cancelled sale keeps "CFe" and the document's own Id loses it, so the
// two cannot be compared without removing the prefix first.
TEST_F(Cancelamento, InfCFeKeepsChCancAsWrittenAndTheDateTimeInsideIt) {
  EXPECT_EQ(canc.infCFe.chCanc, u"CFe35230111222333000181590001234560000421234569");
  EXPECT_EQ(canc.infCFe.ID, u"35230111222333000181590001234560000437654321");
  EXPECT_EQ(canc.infCFe.versao, 0.08);
  EXPECT_EQ(canc.infCFe.dEmi(), EncodeDate(2023, 1, 16));
  // A time is a fraction of a day, so 1e-8 allows just under a millisecond. The seconds matter:
  // this one is 9:15:00 and the one in ide is 9:15:10, which shows that each field took its own
  // element.
  EXPECT_NEAR(canc.infCFe.hEmi(), EncodeTime(9, 15, 0), 1e-8);
}

// The identification agrees with the document's key, which after 59 holds 000123456, 000043,
// 765432 and 1: nserieSAT, nCFe, cNF and cDV.
TEST_F(Cancelamento, IdentificationIssuerBuyerAndTotal) {
  EXPECT_EQ(canc.ide.cUF, 35);
  EXPECT_EQ(canc.ide.cNF, 765432);
  EXPECT_EQ(canc.ide.modelo, 59);
  EXPECT_EQ(canc.ide.nserieSAT, 123456);
  EXPECT_EQ(canc.ide.nCFe, 43);
  EXPECT_EQ(canc.ide.dEmi(), EncodeDate(2023, 1, 16));
  EXPECT_NEAR(canc.ide.hEmi(), EncodeTime(9, 15, 10), 1e-8);
  EXPECT_EQ(canc.ide.cDV, 1);
  EXPECT_EQ(canc.ide.CNPJ, u"16716114000172");
  EXPECT_EQ(canc.ide.signAC, u"SGR-SAT SISTEMA DE GESTAO");
  EXPECT_EQ(canc.ide.assinaturaQRCODE, u"WFla");
  EXPECT_EQ(canc.ide.numeroCaixa, 3);
  EXPECT_EQ(canc.Emit.CNPJ, u"11222333000181");
  EXPECT_EQ(canc.Emit.xNome, u"Padaria São João Ltda");
  EXPECT_EQ(canc.Emit.xFant, u"Pão Quente");
  EXPECT_EQ(canc.Emit.IE, u"111222333444");
  EXPECT_EQ(canc.Emit.IM, u"12345");
  EXPECT_EQ(canc.Emit.EnderEmit.xLgr, u"Rua das Flores");
  EXPECT_EQ(canc.Emit.EnderEmit.xCpl, u"Sala 2");
  EXPECT_EQ(canc.Emit.EnderEmit.xMun, u"São Paulo");
  // Held as a number, so the leading zero of the eight-digit postal code is gone; printing it
  // needs padding.
  EXPECT_EQ(canc.Emit.EnderEmit.CEP, 1001000);
  EXPECT_EQ(canc.Dest.CNPJCPF, u"12345678909");
  EXPECT_EQ(canc.Total.vCFe, C(1168900));
}

TEST_F(Cancelamento, ObservationsOnlyInsideInfAdicAndSignature) {
  ASSERT_EQ(canc.InfAdic.obsFisco.Count(), 2);
  EXPECT_EQ(canc.InfAdic.obsFisco.Items(0).xCampo, u"04.04.05.04");
  EXPECT_EQ(canc.InfAdic.obsFisco.Items(1).xTexto, u"Segunda");
  // The signature's reference is "#CFe" followed by the ID, so here the prefix stays. The digest
  // and certificate are kept as their base64 text.
  EXPECT_EQ(canc.signature.URI, u"#CFe35230111222333000181590001234560000437654321");
  EXPECT_EQ(canc.signature.DigestValue, u"ZGlnZXN0");
  EXPECT_EQ(canc.signature.X509Certificate, u"Y2VydA==");
  EXPECT_EQ(canc.NomeArquivo, Fixture("cfecanc.xml").u16string());
}

// Starts from the filled fixture, so any field that survived the second load would show. The file
// name has to go as well, because the new text came from a string.
TEST_F(Cancelamento, EveryLoadStartsFromAClearedDocument) {
  canc.SetXMLString(
      "<CFeCanc><infCFe Id=\"CFe9\"><emit><CNPJ></CNPJ><CPF></CPF></emit></infCFe></CFeCanc>");
  EXPECT_EQ(canc.infCFe.ID, u"9");
  EXPECT_EQ(canc.infCFe.versao, 0) << "no versao attribute";
  EXPECT_EQ(canc.infCFe.chCanc, u"");
  EXPECT_EQ(canc.Emit.CNPJ, u"") << "an empty CNPJ and CPF empty it";
  EXPECT_EQ(canc.Emit.xNome, u"");
  EXPECT_EQ(canc.ide.nserieSAT, 0);
  EXPECT_EQ(canc.InfAdic.obsFisco.Count(), 0);
  EXPECT_EQ(canc.NomeArquivo, u"");
}

// The letter "ã" is the two bytes C3 A3 and becomes two characters here, so this name differs from
// the u"São" of the first fixture. The key and the total are ASCII and come out the same.
TEST(CancelamentoTexto, Utf8WithoutMarkKeepsTheBytesOfEachAccentedLetter) {
  TCFeCanc canc;
  canc.LoadFromFile(Fixture("cfecanc-utf8.xml"));
  EXPECT_EQ(canc.Emit.xNome, Widen("Padaria S\xc3\xa3o Jo\xc3\xa3o Ltda"));
  EXPECT_EQ(canc.infCFe.chCanc, u"CFe35230111222333000181590001234560000421234569");
  EXPECT_EQ(canc.Total.vCFe, C(1168900));
}

// A sale has no chCanc, and that empty field is what sets it apart: its ID, number and total are
// read as if it were a cancellation.
TEST(CancelamentoTexto, SaleReadAsCancellationGivesItsOwnValues) {
  TCFeCanc canc;
  canc.LoadFromFile(Fixture("cfe-0.07.xml"));
  EXPECT_EQ(canc.infCFe.chCanc, u"");
  EXPECT_EQ(canc.infCFe.ID, u"35230111222333000181590001234560000421234569");
  EXPECT_EQ(canc.ide.nCFe, 42);
  EXPECT_EQ(canc.ide.nserieSAT, 123456);
  EXPECT_EQ(canc.Total.vCFe, C(1168900));
  EXPECT_EQ(canc.InfAdic.obsFisco.Count(), 1);
}

TEST(CancelamentoTexto, ReaderErrorLeavesTheTextAndNameUnset) {
  TCFeCanc canc;
  // Loaded first so that the checks after the failure can tell cleared fields from untouched ones.
  canc.LoadFromFile(Fixture("cfecanc.xml"));
  // infCFe takes the first dEmi anywhere inside it: the one of ide.
  EXPECT_THROW(canc.SetXMLString("<CFeCanc><infCFe chCanc=\"CFe1\"><ide><nCFe>5</nCFe>"
                                 "<dEmi>2023-1-16</dEmi></ide></infCFe></CFeCanc>"),
               EConvertError);
  // Both belonged to the earlier document. They must not survive next to fields that no longer
  // match them.
  EXPECT_EQ(canc.XMLOriginal(), "");
  EXPECT_EQ(canc.NomeArquivo, u"");
  EXPECT_EQ(canc.infCFe.chCanc, u"CFe1") << "filled up to the error";
  // The text says 5 and the earlier document had 43. Zero shows that the clearing came first and
  // that the error in infCFe stopped the reader before ide.
  EXPECT_EQ(canc.ide.nCFe, 0) << "cleared, not read";
}

// SAT-signed cancellations put each attribute on a line of its own: the line
// break after the tag name ends it as a blank does.
TEST(CancelamentoTexto, AttributesOnePerLineStillGiveTheKey) {
  TCFeCanc canc;
  ASSERT_TRUE(canc.LoadFromFile(Fixture("cfecanc-atributos-por-linha.xml")));
  EXPECT_EQ(canc.infCFe.chCanc, u"CFe35230111222333000181590001234560000421234569");
  EXPECT_EQ(canc.infCFe.ID, u"35230111222333000181590001234560000437654321");
  EXPECT_EQ(canc.infCFe.versao, 0.08) << "after a tab";
  EXPECT_EQ(canc.infCFe.dEmi(), EncodeDate(2023, 1, 16));
  EXPECT_EQ(canc.ide.nCFe, 43);
  EXPECT_EQ(canc.Total.vCFe, C(1168900));
  ASSERT_EQ(canc.InfAdic.obsFisco.Count(), 1);
  EXPECT_EQ(canc.InfAdic.obsFisco.Items(0).xCampo, u"04.04.05.04");
  EXPECT_EQ(canc.InfAdic.obsFisco.Items(0).xTexto, u"Primeira");
}

// 922337203685477.5807 is the largest Currency, the top of a 64-bit integer in ten-thousandths,
// and it already counts as out of range. The field becomes 0 without an exception and reading goes
// on to the observations. The second text, slightly smaller, is kept exactly.
TEST(CancelamentoTexto, ATotalOutOfRangeReadsAsZero) {
  TCFeCanc canc;
  canc.SetXMLString(
      "<CFeCanc><infCFe chCanc=\"CFe1\"><total><vCFe>922337203685477.5807</vCFe></total>"
      "<infAdic><obsFisco xCampo=\"a\"><xTexto>lido</xTexto></obsFisco></infAdic>"
      "</infCFe></CFeCanc>");
  EXPECT_EQ(canc.Total.vCFe, C(0));
  ASSERT_EQ(canc.InfAdic.obsFisco.Count(), 1);
  EXPECT_EQ(canc.InfAdic.obsFisco.Items(0).xTexto, u"lido");
  canc.SetXMLString(
      "<CFeCanc><infCFe><total><vCFe>921999999999999.75</vCFe></total></infCFe>"
      "</CFeCanc>");
  EXPECT_EQ(canc.Total.vCFe, C(9219999999999997500));
}

// A missing file raises; it is not reported through the boolean result.
TEST(CancelamentoTexto, FileThatCannotBeOpenedRaises) {
  TCFeCanc canc;
  EXPECT_THROW(canc.LoadFromFile(Fixture("nao-existe.xml")), EFOpenError);
}

TEST(CancelamentoTexto, SetXMLStringAcceptsItsOwnXMLOriginal) {
  TCFeCanc canc;
  canc.LoadFromFile(Fixture("cfecanc.xml"));
  // A separate copy, because the next call replaces the text it is given. If the argument refers
  // to the document's own string, clearing before reading would empty the input.
  const std::string original = canc.XMLOriginal();
  canc.AsXMLString(canc.XMLOriginal());
  EXPECT_EQ(canc.XMLOriginal(), original);
  EXPECT_EQ(canc.ide.nCFe, 43);
}

// Runs the reader without the document's load methods. The cUF set beforehand must be gone
// afterwards, so LerXml itself does the clearing. The attributes are in single quotes, which must
// work like double ones.
TEST(CancelamentoTexto, ReaderAloneClearsAndReads) {
  TCFeCanc canc;
  canc.ide.cUF = 35;
  cfecanc::TCFeCancR leitor(canc);
  leitor.Leitor().SetArquivo(u"<CFeCanc><infCFe chCanc='CFe1' versao='0.07'></infCFe></CFeCanc>");
  EXPECT_TRUE(leitor.LerXml());
  EXPECT_EQ(canc.ide.cUF, 0);
  EXPECT_EQ(canc.infCFe.chCanc, u"CFe1");
  EXPECT_EQ(canc.infCFe.versao, 0.07);
}

}  // namespace

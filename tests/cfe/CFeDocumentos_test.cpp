// The two sale layouts read from files, field by field.
#include <gtest/gtest.h>

#include "Caminhos.h"
#include "cfe/CFe.h"
#include "xml/DataHora.h"

namespace {

using cfe::TCFe;

// Takes ten-thousandths, the unit of Currency's raw value: C(700) is 0.07 and C(62500) is 6.25.
// Expected amounts are thus whole numbers, free of floating-point rounding.
Currency C(std::int64_t escalado) {
  return Currency::FromRaw(escalado);
}

// Each test gets a new object and its own load of the 0.07 sale. A failed ASSERT in SetUp keeps
// the test body from running on an empty document.
class CFe007 : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(cfe.LoadFromFile(Fixture("cfe-0.07.xml"))); }
  TCFe cfe;
};

TEST_F(CFe007, InfCFeAttributes) {
  EXPECT_EQ(cfe.infCFe.ID, u"35230111222333000181590001234560000421234569");
  EXPECT_EQ(cfe.infCFe.versao, C(700));
  EXPECT_EQ(cfe.infCFe.versaoDadosEnt, C(700));
  EXPECT_EQ(cfe.infCFe.versaoSB, 10203);
}

TEST_F(CFe007, Identification) {
  const cfe::Tide& ide = cfe.ide;
  EXPECT_EQ(ide.cUF, 35);
  EXPECT_EQ(ide.cNF, 123456);
  EXPECT_EQ(ide.modelo, 59);
  EXPECT_EQ(ide.nserieSAT, 123456);
  EXPECT_EQ(ide.nCFe, 42);
  // The date is a whole number of days and compares exactly. The time is a fraction of a day, so
  // the tolerance of 1e-8 below is about 0.86 milliseconds.
  EXPECT_EQ(ide.dEmi(), EncodeDate(2023, 1, 15));
  // One stored double holds both views: the time comes back within a millisecond.
  EXPECT_NEAR(ide.hEmi(), EncodeTime(14, 30, 5), 1e-8);
  EXPECT_EQ(ide.cDV, 9);
  EXPECT_EQ(ide.tpAmb, taProducao);
  EXPECT_EQ(ide.CNPJ, u"16716114000172");
  EXPECT_EQ(ide.signAC, u"SGR-SAT SISTEMA DE GESTAO");
  EXPECT_EQ(ide.assinaturaQRCODE, u"QUJD");
  EXPECT_EQ(ide.numeroCaixa, 3);
}

TEST_F(CFe007, IssuerBuyerAndDelivery) {
  EXPECT_EQ(cfe.Emit.CNPJ, u"11222333000181");
  EXPECT_EQ(cfe.Emit.xNome, u"Padaria São João Ltda");
  EXPECT_EQ(cfe.Emit.xFant, u"Pão Quente");
  EXPECT_EQ(cfe.Emit.IE, u"111222333444");
  EXPECT_EQ(cfe.Emit.IM, u"12345");
  EXPECT_EQ(cfe.Emit.cRegTrib, RTRegimeNormal);
  EXPECT_EQ(cfe.Emit.cRegTribISSQN, RTISSEstimativa);
  EXPECT_EQ(cfe.Emit.indRatISSQN, irNao);
  const cfe::TenderEmit& e = cfe.Emit.EnderEmit;
  EXPECT_EQ(e.xLgr, u"Rua das Flores");
  EXPECT_EQ(e.nro, u"100");
  EXPECT_EQ(e.xCpl, u"Sala 2");
  EXPECT_EQ(e.xBairro, u"Centro");
  EXPECT_EQ(e.xMun, u"São Paulo");
  // A CEP has eight digits, but it is held as a number, so 01001000 loses its leading zero.
  EXPECT_EQ(e.CEP, 1001000);
  EXPECT_EQ(cfe.Dest.CNPJCPF, u"12345678909");
  EXPECT_EQ(cfe.Dest.xNome, u"José da Silva");
  EXPECT_EQ(cfe.Entrega.xLgr, u"Avenida Brasil");
  EXPECT_EQ(cfe.Entrega.nro, u"2000");
  EXPECT_EQ(cfe.Entrega.xCpl, u"Bloco B");
  EXPECT_EQ(cfe.Entrega.xBairro, u"Jardins");
  EXPECT_EQ(cfe.Entrega.xMun, u"Campinas");
  EXPECT_EQ(cfe.Entrega.UF, u"SP");
}

// The amounts fit together: 2 units at 3.125 make 6.25, and the discount of 0.25 leaves a vItem of
// 6.00. The shares vRatDesc and vRatAcr, 0.10 and 0.05, are not part of that result.
TEST_F(CFe007, ItemWithNormalIcms) {
  // Stops the test here if items are missing, since Items(0) is read next.
  ASSERT_EQ(cfe.Det.Count(), 3);
  const cfe::TDetCollectionItem& d = cfe.Det.Items(0);
  EXPECT_EQ(d.nItem, 1);
  EXPECT_EQ(d.infAdProd, u"Lote 7");
  const cfe::TProd& p = d.Prod;
  EXPECT_EQ(p.cProd, u"001");
  EXPECT_EQ(p.cEAN, u"7891234567895");
  EXPECT_EQ(p.xProd, u"Café & Leite");
  EXPECT_EQ(p.NCM, u"09012100");
  EXPECT_EQ(p.CEST, u"") << "CEST is read from layout 0.08 on";
  EXPECT_EQ(p.CFOP, u"5102");
  EXPECT_EQ(p.uCom, u"UN");
  EXPECT_EQ(p.qCom, C(20000));
  EXPECT_EQ(p.vUnCom, 3.125);
  EXPECT_EQ(p.vProd, C(62500));
  EXPECT_EQ(p.indRegra, irArredondamento);
  EXPECT_FALSE(p.EhCombustivel);
  EXPECT_EQ(p.vDesc, C(2500));
  EXPECT_EQ(p.vOutro, C(0));
  EXPECT_EQ(p.vItem, C(60000));
  EXPECT_EQ(p.vRatDesc, C(1000));
  EXPECT_EQ(p.vRatAcr, C(500));
  ASSERT_EQ(p.obsFiscoDet.Count(), 2);
  EXPECT_EQ(p.obsFiscoDet.Items(0).xCampoDet, u"Cod. CEST");
  EXPECT_EQ(p.obsFiscoDet.Items(0).xTextoDet, u"1709600");
  EXPECT_EQ(p.obsFiscoDet.Items(1).xCampoDet, u"Lei 12.741");
  const cfe::TImposto& i = d.Imposto;
  EXPECT_EQ(i.vItem12741, C(15000));
  EXPECT_EQ(i.ICMS.orig, oeNacional);
  EXPECT_EQ(i.ICMS.CST, cst00);
  EXPECT_EQ(i.ICMS.CSOSN, csosnVazio);
  // The rates use two scales. pICMS is a percentage, 18.00, and 18% of 6.00 is 1.08. pPIS is a
  // fraction, 0.0165, and 6.00 times it is 0.099, stored as 0.10; pCOFINS, 0.076, works the same
  // way and gives 0.46.
  EXPECT_EQ(i.ICMS.pICMS, C(180000));
  EXPECT_EQ(i.ICMS.vICMS, C(10800));
  EXPECT_EQ(i.PIS.CST, pis01);
  EXPECT_EQ(i.PIS.vBC, C(60000));
  EXPECT_EQ(i.PIS.pPIS, C(165));
  EXPECT_EQ(i.PIS.vPIS, C(1000));
  EXPECT_EQ(i.COFINS.CST, cof01);
  EXPECT_EQ(i.COFINS.pCOFINS, C(760));
  EXPECT_EQ(i.COFINS.vCOFINS, C(4600));
  EXPECT_EQ(i.ISSQN.indIncFisc, iiNao) << "no ISSQN group";
}

TEST_F(CFe007, FuelItemWithSimplesNacionalAndSubstitutionTaxes) {
  const cfe::TDetCollectionItem& d = cfe.Det.Items(1);
  EXPECT_EQ(d.nItem, 2);
  EXPECT_EQ(d.Prod.qCom, C(105000));
  EXPECT_EQ(d.Prod.vUnCom, 5.799);
  EXPECT_EQ(d.Prod.indRegra, irTruncamento);
  EXPECT_TRUE(d.Prod.EhCombustivel);
  EXPECT_EQ(d.Prod.obsFiscoDet.Count(), 0);
  const cfe::TImposto& i = d.Imposto;
  EXPECT_EQ(i.ICMS.orig, oeEstrangeiraAdquiridaBrasil);
  // The item with CST 00 gives this same value, so CST alone cannot tell an absent code from 00.
  // CSOSN has a separate empty value, csosnVazio, and shows which kind of group was read.
  EXPECT_EQ(i.ICMS.CST, cst00) << "no CST in ICMSSN102";
  EXPECT_EQ(i.ICMS.CSOSN, csosn500);
  EXPECT_EQ(i.PIS.CST, pis99);
  // Here the tax goes by quantity, not by value: 10.5 units at 0.10 make 1.05. The substitution
  // PIS below goes by value instead, 60.89 times 0.0165, stored as 1.00.
  EXPECT_EQ(i.PIS.qBCProd, C(105000));
  EXPECT_EQ(i.PIS.vAliqProd, C(1000));
  EXPECT_EQ(i.PIS.vPIS, C(10500));
  EXPECT_EQ(i.PISST.vBc, C(608900));
  EXPECT_EQ(i.PISST.pPis, C(165));
  EXPECT_EQ(i.PISST.vPIS, C(10000));
  EXPECT_EQ(i.COFINS.CST, cof99);
  EXPECT_EQ(i.COFINS.vBC, C(608900));
  EXPECT_EQ(i.COFINSST.qBCProd, C(105000));
  EXPECT_EQ(i.COFINSST.vAliqProd, C(2000));
  EXPECT_EQ(i.COFINSST.vCOFINS, C(21000));
}

TEST_F(CFe007, ServiceItemWithIssqn) {
  const cfe::TDetCollectionItem& d = cfe.Det.Items(2);
  EXPECT_EQ(d.nItem, 3);
  EXPECT_EQ(d.Prod.xProd, u"Instalação");
  EXPECT_EQ(d.Imposto.PIS.CST, pis04);
  EXPECT_EQ(d.Imposto.COFINS.CST, cof04);
  const cfe::TISSQN& s = d.Imposto.ISSQN;
  EXPECT_EQ(s.vDeducISSQN, C(0));
  EXPECT_EQ(s.vBC, C(500000));
  // A percentage, like pICMS: 5.00% of 50.00 is 2.50.
  EXPECT_EQ(s.vAliq, C(50000));
  EXPECT_EQ(s.vISSQN, C(25000));
  EXPECT_EQ(s.cMunFG, 3550308);
  EXPECT_EQ(s.cListServ, u"14.01");
  EXPECT_EQ(s.cServTribMun, u"1401");
  EXPECT_EQ(s.cNatOp, 1);
  EXPECT_EQ(s.indIncFisc, iiNao);
}

// The totals agree with the items: vCFe 116.89 is vProd 117.14 less vDesc 0.25, and vPIS 1.15 is
// 0.10 from the first item plus 1.05 from the second. The subtotal discount of 0.50 is not taken
// off vCFe.
TEST_F(CFe007, TotalsWithTheirThreeGroups) {
  const cfe::TTotal& t = cfe.Total;
  EXPECT_EQ(t.vCFe, C(1168900));
  EXPECT_EQ(t.vCFeLei12741, C(200000));
  EXPECT_EQ(t.ICMSTot.vICMS, C(10800));
  EXPECT_EQ(t.ICMSTot.vProd, C(1171400));
  EXPECT_EQ(t.ICMSTot.vDesc, C(2500));
  EXPECT_EQ(t.ICMSTot.vPIS, C(11500));
  EXPECT_EQ(t.ICMSTot.vCOFINS, C(50900));
  EXPECT_EQ(t.ICMSTot.vPISST, C(10000));
  EXPECT_EQ(t.ICMSTot.vCOFINSST, C(21000));
  EXPECT_EQ(t.ICMSTot.vOutro, C(0));
  EXPECT_EQ(t.ISSQNtot.vBC, C(500000));
  EXPECT_EQ(t.ISSQNtot.vISS, C(25000));
  EXPECT_EQ(t.ISSQNtot.vPIS, C(3000));
  EXPECT_EQ(t.ISSQNtot.vCOFINS, C(4000));
  EXPECT_EQ(t.DescAcrEntr.vDescSubtot, C(5000));
  EXPECT_EQ(t.DescAcrEntr.vAcresSubtot, C(0));
}

TEST_F(CFe007, PaymentMethodsAndChange) {
  ASSERT_EQ(cfe.Pagto.Count(), 3);
  EXPECT_EQ(cfe.Pagto.vTroco, C(31100));
  EXPECT_EQ(cfe.Pagto.Items(0).cMP, mpDinheiro);
  EXPECT_EQ(cfe.Pagto.Items(0).vMP, C(500000));
  EXPECT_EQ(cfe.Pagto.Items(1).cMP, mpCartaodeCredito);
  EXPECT_EQ(cfe.Pagto.Items(1).cAdmC, 999);
  EXPECT_EQ(cfe.Pagto.Items(2).cMP, mpValeAlimentacao);
  // The 999 of the payment before does not carry over; this one reads 0.
  EXPECT_EQ(cfe.Pagto.Items(2).cAdmC, 0);
}

TEST_F(CFe007, ObservationsOfInfAdicGoToBothLists) {
  EXPECT_EQ(cfe.InfAdic.infCpl, u"Obrigado pela preferência");
  // In layout 0.07 one observation inside infAdic is stored twice. The loop goes over addresses,
  // so both collections face the same checks without being copied.
  for (const cfe::TobsFiscoCollection* lista : {&cfe.InfAdic.obsFisco, &cfe.obsFisco}) {
    ASSERT_EQ(lista->Count(), 1);
    EXPECT_EQ(lista->Items(0).xCampo, u"04.04.05.04");
    EXPECT_EQ(lista->Items(0).xTexto, u"Comete crime quem sonega");
  }
}

TEST_F(CFe007, SignatureSummaryAndFileName) {
  // The reference keeps the "CFe" prefix that infCFe.ID drops.
  EXPECT_EQ(cfe.signature.URI, u"#CFe35230111222333000181590001234560000421234569");
  EXPECT_EQ(cfe.signature.DigestValue, u"ZGlnZXN0");
  EXPECT_EQ(cfe.signature.SignatureValue, u"c2lnbmF0dXJl");
  EXPECT_EQ(cfe.signature.X509Certificate, u"Y2VydA==");
  EXPECT_EQ(cfe.NomeArquivo, Fixture("cfe-0.07.xml").u16string());
  EXPECT_TRUE(cfe.XMLOriginal().starts_with("<CFe>\r\n  <infCFe"));
}

// The counterpart of the 0.07 tests: CEST now fills its own field, and an observation is accepted
// outside infAdic too. The document list holds both in document order, while the list of InfAdic
// stays empty.
TEST(CFe008, ReadsCestAndObservationsFromAnywhereIntoTheDocumentListOnly) {
  TCFe cfe;
  cfe.LoadFromFile(Fixture("cfe-0.08.xml"));
  EXPECT_EQ(cfe.infCFe.versao, C(800));
  EXPECT_EQ(cfe.Emit.xNome, u"Padaria São João Ltda") << "UTF-8 decoded";
  EXPECT_EQ(cfe.Det.Items(0).Prod.CEST, u"1709600");
  // An item without the tag reads as empty and does not take over the code of the item before it.
  EXPECT_EQ(cfe.Det.Items(1).Prod.CEST, u"");
  EXPECT_EQ(cfe.InfAdic.obsFisco.Count(), 0);
  ASSERT_EQ(cfe.obsFisco.Count(), 2);
  EXPECT_EQ(cfe.obsFisco.Items(0).xCampo, u"04.04.05.04");
  EXPECT_EQ(cfe.obsFisco.Items(1).xCampo, u"06.07.05.04");
  EXPECT_EQ(cfe.obsFisco.Items(1).xTexto, u"Fora do infAdic");
  EXPECT_EQ(cfe.Total.vCFe, C(1168900));
  EXPECT_EQ(cfe.Det.Count(), 3);
}

}  // namespace

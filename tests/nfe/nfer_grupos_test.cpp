// The groups that the reader's frame reads itself: ide with its references,
// the parties, autXML and the totals.
#include <gtest/gtest.h>

#include <string>

#include "DocumentoNFe.h"
#include "comum/NomesDeCasos.h"
#include "nfe/NFe.h"
#include "xml/DataHora.h"

namespace {

using nfe::TNFe;
using teste::Documento;

// Reads a body into a fresh model, so whatever it does not mention shows the constructor's value.
// Tests that must tell "left alone" from "set to the default" build their own TNFe and fill it
// before reading.
TNFe Ler(std::string_view versao, std::string_view corpo) {
  TNFe nfe;
  nfe.SetXMLString(Documento(versao, corpo));
  return nfe;
}

// Holds the older date tags (dEmi, dSaiEnt, hSaiEnt) with days in 2010 and the newer ones (dhEmi,
// dhSaiEnt) with days in 2024. The year that ends up in the model therefore tells which set of
// tags the reader used for a given layout.
constexpr const char* kIde =
    "<ide><cUF>35</cUF><cNF>00012345</cNF><natOp>VENDA &amp; CIA</natOp><indPag>1</indPag>"
    "<mod>65</mod><serie>001</serie><nNF>000123</nNF>"
    "<dEmi>2010-11-12</dEmi><dSaiEnt>2010-11-13</dSaiEnt><hSaiEnt>08:09:10</hSaiEnt>"
    "<dhEmi>2024-05-17T10:31:42-03:00</dhEmi><dhSaiEnt>2024-05-18T11:00:00-03:00</dhSaiEnt>"
    "<tpNF>1</tpNF><idDest>2</idDest><cMunFG>3550308</cMunFG><tpImp>4</tpImp><tpEmis>9</tpEmis>"
    "<cDV>6</cDV><tpAmb>2</tpAmb><finNFe>4</finNFe><indFinal>1</indFinal><indPres>4</indPres>"
    "<procEmi>3</procEmi><verProc>PDV 1.0</verProc><dhCont>2024-05-17T09:00:00-03:00</dhCont>"
    "<xJust>SEM REDE</xJust></ide>";

TEST(LeitorNFeIde, ReadsEveryFieldOfALayout4Document) {
  const TNFe nfe = Ler("4.00", kIde);
  const nfe::TIde& ide = nfe.Ide;
  EXPECT_EQ(ide.cUF, 35);
  EXPECT_EQ(ide.cNF, 12345);
  // The entity in the text is decoded on the way in, so the model holds a plain ampersand.
  EXPECT_EQ(ide.natOp, u"VENDA & CIA");
  EXPECT_EQ(ide.indPag, ipPrazo);
  EXPECT_EQ(ide.modelo, 65);
  EXPECT_EQ(ide.serie, 1);
  EXPECT_EQ(ide.nNF, 123);
  // The clock time is taken as written and the -03:00 offset is not applied: 10:31:42 stays
  // 10:31:42. A date-time is a count of days plus a fraction of a day, hence the sum.
  EXPECT_EQ(ide.dEmi, EncodeDate(2024, 5, 17) + EncodeTime(10, 31, 42));
  EXPECT_EQ(ide.dSaiEnt, EncodeDate(2024, 5, 18) + EncodeTime(11, 0, 0));
  // Layout 4 takes the time from dhSaiEnt, so the 08:09:10 in hSaiEnt is ignored.
  EXPECT_EQ(ide.hSaiEnt, 0);
  EXPECT_EQ(ide.tpNF, tnSaida);
  EXPECT_EQ(ide.idDest, doInterestadual);
  EXPECT_EQ(ide.cMunFG, 3550308);
  EXPECT_EQ(ide.tpImp, tiNFCe);
  EXPECT_EQ(ide.tpEmis, teOffLine);
  EXPECT_EQ(ide.cDV, 6);
  EXPECT_EQ(ide.tpAmb, taHomologacao);
  EXPECT_EQ(ide.finNFe, fnDevolucao);
  EXPECT_EQ(ide.indFinal, cfConsumidorFinal);
  EXPECT_EQ(ide.indPres, pcEntregaDomicilio);
  EXPECT_EQ(ide.procEmi, peContribuinteAplicativoFisco);
  EXPECT_EQ(ide.verProc, u"PDV 1.0");
  EXPECT_EQ(ide.dhCont, EncodeDate(2024, 5, 17) + EncodeTime(9, 0, 0));
  EXPECT_EQ(ide.xJust, u"SEM REDE");
}

TEST(LeitorNFeIde, Layout2ReadsDateAndTimeTagsAndSkipsTheLaterFields) {
  TNFe nfe;
  // The presets for idDest and indPres differ from what the text holds (2 and 4), so finding them
  // unchanged afterwards shows that layout 2 skips these tags and does not reset the fields
  // either.
  nfe.Ide.idDest = doExterior;
  nfe.Ide.indFinal = cfConsumidorFinal;
  nfe.Ide.indPres = pcOutros;
  nfe.SetXMLString(Documento("2.00", kIde));
  EXPECT_EQ(nfe.Ide.dEmi, EncodeDate(2010, 11, 12));
  EXPECT_EQ(nfe.Ide.dSaiEnt, EncodeDate(2010, 11, 13));
  EXPECT_EQ(nfe.Ide.hSaiEnt, EncodeTime(8, 9, 10));
  EXPECT_EQ(nfe.Ide.idDest, doExterior);
  EXPECT_EQ(nfe.Ide.indFinal, cfConsumidorFinal);
  EXPECT_EQ(nfe.Ide.indPres, pcOutros);
}

TEST(LeitorNFeIde, Layout3ReadsTheDateTimeTagsAndLeavesTheTimeAlone) {
  TNFe nfe;
  // Half a day, that is noon: neither the zero of a new model nor the 08:09:10 of the text, so its
  // survival rules out both a reset and a read.
  nfe.Ide.hSaiEnt = 0.5;
  nfe.SetXMLString(Documento("3.10", kIde));
  EXPECT_EQ(nfe.Ide.dEmi, EncodeDate(2024, 5, 17) + EncodeTime(10, 31, 42));
  EXPECT_EQ(nfe.Ide.hSaiEnt, 0.5);
  EXPECT_EQ(nfe.Ide.idDest, doInterestadual);
}

// An ide fragment and the numbers expected from it. In cNF, -2 is the mark for a code that is
// missing or zero.
struct CasoNumero {
  const char* ide;
  int cNF, serie, nNF;
  TIndicadorPagamento indPag;
};

class LeitorNFeNumeros : public ::testing::TestWithParam<CasoNumero> {};

// Characters other than digits are dropped before conversion, so -7 reads as 7 and 1.2 as 12. Only
// cNF gets the -2 mark; a missing serie or nNF is plain 0. For indPag, an absent tag gives
// ipNenhum, but an unknown code such as 5 gives ipVista.
TEST_P(LeitorNFeNumeros, KeepOnlyDigitsAndMarkAMissingCode) {
  const TNFe nfe = Ler("4.00", GetParam().ide);
  EXPECT_EQ(nfe.Ide.cNF, GetParam().cNF);
  EXPECT_EQ(nfe.Ide.serie, GetParam().serie);
  EXPECT_EQ(nfe.Ide.nNF, GetParam().nNF);
  EXPECT_EQ(nfe.Ide.indPag, GetParam().indPag);
}

void PrintTo(const CasoNumero& c, std::ostream* os) {
  casos::Imprimir(c.ide, os);
}

// The eleven digits of 12345678901 exceed the largest 32-bit int, 2147483647, and the result is 0,
// not a wrapped or truncated number. A cNF of eight zeros is treated like an absent one, so both
// give -2.
INSTANTIATE_TEST_SUITE_P(
    Casos, LeitorNFeNumeros,
    ::testing::Values(
        CasoNumero{"<ide><cNF>00000000</cNF><serie>001</serie><nNF>000123</nNF></ide>", -2, 1, 123,
                   ipNenhum},
        CasoNumero{"<ide><serie>0</serie><nNF>12345678901</nNF></ide>", -2, 0, 0, ipNenhum},
        CasoNumero{"<ide><cNF>-7</cNF><nNF>1.2</nNF><indPag>0</indPag></ide>", 7, 0, 12, ipVista},
        CasoNumero{"<ide><cNF>1</cNF><indPag>5</indPag></ide>", 1, 0, 0, ipVista}),
    [](const auto& info) { return casos::Nome(info.index, info.param.ide); });

// Nothing under ide is touched when the group is absent. That is why cNF stays 0 here and does not
// become -2: the mark is set only while reading an ide that exists. The reference added beforehand
// also stays, because the list is emptied only as part of reading ide.
TEST(LeitorNFeIde, AbsentIdeLeavesTheIdentificationAndReferencesAlone) {
  TNFe nfe;
  nfe.Ide.nNF = 5;
  nfe.Ide.NFref.New();
  nfe.SetXMLString(Documento("4.00", "<emit><CNPJ>1</CNPJ></emit>"));
  EXPECT_EQ(nfe.Ide.nNF, 5);
  EXPECT_EQ(nfe.Ide.cNF, 0);
  EXPECT_EQ(nfe.Ide.NFref.Count(), 1u);
}

TEST(LeitorNFeIde, ReadsEveryKindOfReference) {
  const TNFe nfe =
      Ler("4.00",
          "<ide><nNF>1</nNF>"
          "<NFref><refNFe>35240512345678000190550010000000011000000010</refNFe></NFref>"
          "<NFref><refNF><cUF>35</cUF><AAMM>2405</AAMM><CNPJ>12345678000190</CNPJ><mod>01</mod>"
          "<serie>2</serie><nNF>33</nNF></refNF></NFref>"
          "<NFref><refNFP><cUF>41</cUF><AAMM>2312</AAMM><CPF>12345678901</CPF><IE>ISENTO</IE>"
          "<serie>0</serie><nNF>77</nNF></refNFP></NFref>"
          "<NFref><refCTe>35240512345678000190570010000000011000000010</refCTe></NFref>"
          "<NFref><refECF><mod>2D</mod><nECF>003</nECF><nCOO>004567</nCOO></refECF></NFref>"
          "<tpNF>1</tpNF></ide>");
  const nfe::TNFrefCollection& refs = nfe.Ide.NFref;
  // An assertion, not an expectation, because the checks below index up to 4 and must not run on a
  // shorter list.
  ASSERT_EQ(refs.Count(), 5u);

  EXPECT_EQ(refs[0].refNFe, u"35240512345678000190550010000000011000000010");
  // Each item carries all the reference groups, so the ones its element does not use must keep
  // their empty values.
  EXPECT_EQ(refs[0].RefNF.modelo, 0);
  EXPECT_TRUE(refs[0].RefNFP.modelo.empty());

  const nfe::TRefNF& nf = refs[1].RefNF;
  EXPECT_EQ(nf.cUF, 35);
  EXPECT_EQ(nf.AAMM, u"2405");
  EXPECT_EQ(nf.CNPJ, u"12345678000190");
  EXPECT_EQ(nf.modelo, 1);
  EXPECT_EQ(nf.serie, 2);
  EXPECT_EQ(nf.nNF, 33);
  EXPECT_EQ(refs[1].RefECF.modelo, ECFModRefVazio);  // "01" is no ECF model

  const nfe::TRefNFP& nfp = refs[2].RefNFP;
  EXPECT_EQ(nfp.cUF, 41);
  // Taxpayer numbers of both kinds share one property; this reference has only a CPF, and that is
  // what lands here.
  EXPECT_EQ(nfp.CNPJCPF, u"12345678901");
  EXPECT_EQ(nfp.IE, u"ISENTO");
  EXPECT_EQ(nfp.modelo, u"0");  // no mod
  EXPECT_EQ(nfp.nNF, 77);
  EXPECT_EQ(refs[2].RefNF.nNF, 0);

  EXPECT_EQ(refs[3].refCTe, u"35240512345678000190570010000000011000000010");
  EXPECT_EQ(refs[4].RefECF.modelo, ECFModRef2D);
  EXPECT_EQ(refs[4].RefECF.nECF, u"003");
  EXPECT_EQ(refs[4].RefECF.nCOO, u"004567");
  // tpNF follows the references in the text, so this shows that reading ide goes on correctly
  // after them.
  EXPECT_EQ(nfe.Ide.tpNF, tnSaida);
}

// The list is emptied before the new references are added, so reading twice into one model does
// not pile them up.
TEST(LeitorNFeIde, ReferencesReplaceThoseOfAnEarlierReading) {
  TNFe nfe;
  nfe.Ide.NFref.New().refNFe = u"velha";
  nfe.SetXMLString(Documento("4.00", "<ide><NFref><refNFe>nova</refNFe></NFref></ide>"));
  ASSERT_EQ(nfe.Ide.NFref.Count(), 1u);
  EXPECT_EQ(nfe.Ide.NFref[0].refNFe, u"nova");
}

TEST(LeitorNFePartes, ReadsTheIssuerAndItsAddress) {
  const TNFe nfe = Ler(
      "4.00",
      "<emit><CNPJ>12345678000190</CNPJ><xNome>MERCADO BOA ESPERANÇA</xNome><xFant>BOA</xFant>"
      "<enderEmit><xLgr>RUA A</xLgr><nro>12</nro><xCpl>SALA 2</xCpl><xBairro>CENTRO</xBairro>"
      "<cMun>3550308</cMun><xMun>SÃO PAULO</xMun><UF>SP</UF><CEP>01001000</CEP><cPais>1058</cPais>"
      "<xPais>Brasil</xPais><fone>1133334444</fone></enderEmit><IE>111</IE><IEST>222</IEST>"
      "<IM>333</IM><CNAE>4711302</CNAE><CRT>1</CRT></emit>");
  const nfe::TEmit& emit = nfe.Emit;
  EXPECT_EQ(emit.CNPJCPF, u"12345678000190");
  EXPECT_EQ(emit.xNome, u"MERCADO BOA ESPERANÇA");
  EXPECT_EQ(emit.xFant, u"BOA");
  EXPECT_EQ(emit.IE, u"111");
  EXPECT_EQ(emit.IEST, u"222");
  EXPECT_EQ(emit.IM, u"333");
  EXPECT_EQ(emit.CNAE, u"4711302");
  EXPECT_EQ(emit.CRT, crtSimplesNacional);
  const nfe::TenderEmit& ender = emit.EnderEmit;
  EXPECT_EQ(ender.xLgr, u"RUA A");
  EXPECT_EQ(ender.nro, u"12");
  EXPECT_EQ(ender.xCpl, u"SALA 2");
  EXPECT_EQ(ender.xBairro, u"CENTRO");
  EXPECT_EQ(ender.cMun, 3550308);
  EXPECT_EQ(ender.xMun, u"SÃO PAULO");
  EXPECT_EQ(ender.UF, u"SP");
  // The postal code is stored as a number, so the leading zero of 01001000 is gone; code that
  // prints it must pad it back to eight digits.
  EXPECT_EQ(ender.CEP, 1001000);
  EXPECT_EQ(ender.cPais, 1058);
  EXPECT_EQ(ender.xPais, u"Brasil");
  EXPECT_EQ(ender.fone, u"1133334444");
}

// The presets 99 and X show that reading an address writes the country fields instead of leaving
// old values there. A missing cPais and an explicit 0 both become 1058, and a missing name becomes
// BRASIL. Pick-up places get no such filling and keep 0 and empty text.
TEST(LeitorNFePartes, AddressesWithoutCountryGetBrazilButPlacesDoNot) {
  TNFe nfe;
  nfe.Emit.EnderEmit.cPais = 99;
  nfe.Dest.EnderDest.xPais = u"X";
  nfe.SetXMLString(Documento(
      "4.00",
      "<emit><CPF>12345678901</CPF><enderEmit><xLgr>A</xLgr></enderEmit></emit>"
      "<dest><CNPJ></CNPJ><CPF>98765432100</CPF><enderDest><cPais>0</cPais></enderDest></dest>"
      "<retirada><CNPJ>1</CNPJ><xLgr>B</xLgr></retirada>"));
  EXPECT_EQ(nfe.Emit.CNPJCPF, u"12345678901");
  EXPECT_EQ(nfe.Emit.CRT, crtRegimeNormal);  // the empty code
  EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(nfe.Emit.EnderEmit.xPais, u"BRASIL");
  // An empty CNPJ element counts as absent, so the CPF next to it is used.
  EXPECT_EQ(nfe.Dest.CNPJCPF, u"98765432100");
  EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
  EXPECT_EQ(nfe.Dest.EnderDest.xPais, u"BRASIL");
  EXPECT_EQ(nfe.Retirada.cPais, 0);
  EXPECT_TRUE(nfe.Retirada.xPais.empty());
}

TEST(LeitorNFePartes, ReadsTheSeparateIssue) {
  const TNFe nfe =
      Ler("2.00",
          "<avulsa><CNPJ>1</CNPJ><xOrgao>SEFAZ</xOrgao><matr>9</matr><xAgente>ANA</xAgente>"
          "<fone>11</fone><UF>SP</UF><nDAR>123</nDAR><dEmi>2010-01-02</dEmi><vDAR>10,50</vDAR>"
          "<repEmi>R1</repEmi><dPag>2010-01-03</dPag></avulsa>");
  const nfe::TAvulsa& a = nfe.Avulsa;
  EXPECT_EQ(a.CNPJ, u"1");
  EXPECT_EQ(a.xOrgao, u"SEFAZ");
  EXPECT_EQ(a.matr, u"9");
  EXPECT_EQ(a.xAgente, u"ANA");
  EXPECT_EQ(a.fone, u"11");
  EXPECT_EQ(a.UF, u"SP");
  EXPECT_EQ(a.nDAR, u"123");
  EXPECT_EQ(a.dEmi, EncodeDate(2010, 1, 2));
  // Currency keeps ten-thousandths in an integer and the comma is accepted as the decimal mark:
  // 10,50 becomes 10.50 times 10000, or 105000.
  EXPECT_EQ(a.vDAR, Currency::FromRaw(105000));
  EXPECT_EQ(a.repEmi, u"R1");
  EXPECT_EQ(a.dPag, EncodeDate(2010, 1, 3));
}

// One recipient read under two layouts, with tags that the older one ignores, so any difference in
// the result comes from the version alone.
constexpr const char* kDest =
    "<dest><idEstrangeiro>X1</idEstrangeiro><xNome>JOSÉ</xNome><indIEDest>2</indIEDest>"
    "<IE>ISENTO</IE><ISUF>S1</ISUF><IM>M1</IM><email>a@b.c</email>"
    "<enderDest><xLgr>RUA B</xLgr><cMun>1</cMun><fone>9</fone></enderDest></dest>";

TEST(LeitorNFePartes, ReadsTheRecipientByVersion) {
  const TNFe novo = Ler("3.10", kDest);
  EXPECT_EQ(novo.Dest.idEstrangeiro, u"X1");
  EXPECT_EQ(novo.Dest.xNome, u"JOSÉ");
  EXPECT_EQ(novo.Dest.indIEDest, inIsento);
  EXPECT_EQ(novo.Dest.IE, u"ISENTO");
  EXPECT_EQ(novo.Dest.ISUF, u"S1");
  EXPECT_EQ(novo.Dest.IM, u"M1");
  EXPECT_EQ(novo.Dest.Email, u"a@b.c");
  EXPECT_EQ(novo.Dest.EnderDest.xLgr, u"RUA B");
  EXPECT_EQ(novo.Dest.EnderDest.fone, u"9");

  // Under 2.00 the foreign id, the registration indicator and IM are passed over even though the
  // text has them, while the e-mail is read in both layouts.
  const TNFe antigo = Ler("2.00", kDest);
  EXPECT_TRUE(antigo.Dest.idEstrangeiro.empty());
  EXPECT_EQ(antigo.Dest.indIEDest, inContribuinte);
  EXPECT_TRUE(antigo.Dest.IM.empty());
  EXPECT_EQ(antigo.Dest.Email, u"a@b.c");
}

// A document without dest is not simply skipped: indIEDest is still written, and with
// inNaoContribuinte, which is not the value a new model starts with. The name set beforehand
// stays, as does the default country.
TEST(LeitorNFePartes, WithoutRecipientOnlyTheStateRegistrationIndicatorIsSet) {
  TNFe nfe;
  nfe.Dest.xNome = u"FICA";
  nfe.SetXMLString(Documento("2.00", "<emit><CNPJ>1</CNPJ></emit>"));
  EXPECT_EQ(nfe.Dest.indIEDest, inNaoContribuinte);
  EXPECT_EQ(nfe.Dest.xNome, u"FICA");
  EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
}

TEST(LeitorNFePartes, ReadsPickUpAndDeliveryPlaces) {
  const TNFe nfe = Ler(
      "4.00",
      "<retirada><CNPJ>11</CNPJ><xNome>DEPOSITO</xNome><xLgr>R1</xLgr><nro>1</nro><xCpl>C</xCpl>"
      "<xBairro>B</xBairro><cMun>3550308</cMun><xMun>SP</xMun><UF>SP</UF><CEP>01001000</CEP>"
      "<cPais>1058</cPais><xPais>BRASIL</xPais><fone>11</fone><email>d@e.f</email><IE>9</IE>"
      "</retirada><entrega><CPF>22</CPF><xLgr>R2</xLgr></entrega>");
  const nfe::TRetirada& r = nfe.Retirada;
  EXPECT_EQ(r.CNPJCPF, u"11");
  EXPECT_EQ(r.xNome, u"DEPOSITO");
  EXPECT_EQ(r.xLgr, u"R1");
  EXPECT_EQ(r.nro, u"1");
  EXPECT_EQ(r.xCpl, u"C");
  EXPECT_EQ(r.xBairro, u"B");
  EXPECT_EQ(r.cMun, 3550308);
  EXPECT_EQ(r.xMun, u"SP");
  EXPECT_EQ(r.UF, u"SP");
  EXPECT_EQ(r.CEP, 1001000);
  EXPECT_EQ(r.cPais, 1058);
  EXPECT_EQ(r.xPais, u"BRASIL");
  EXPECT_EQ(r.fone, u"11");
  EXPECT_EQ(r.Email, u"d@e.f");
  EXPECT_EQ(r.IE, u"9");
  EXPECT_EQ(nfe.Entrega.CNPJCPF, u"22");
  EXPECT_EQ(nfe.Entrega.xLgr, u"R2");
  // The delivery place gives no country, and none is supplied, unlike in the issuer and recipient
  // addresses.
  EXPECT_EQ(nfe.Entrega.cPais, 0);
}

// Each autXML element adds one item, in document order, and either kind of number goes to the same
// property.
TEST(LeitorNFePartes, ReadsEveryAuthorisedParty) {
  const TNFe nfe = Ler("4.00",
                       "<autXML><CNPJ>12345678000190</CNPJ></autXML>"
                       "<autXML><CPF>12345678901</CPF></autXML>");
  ASSERT_EQ(nfe.autXML.Count(), 2u);
  EXPECT_EQ(nfe.autXML[0].CNPJCPF, u"12345678000190");
  EXPECT_EQ(nfe.autXML[1].CNPJCPF, u"12345678901");
}

// Every tag gets its own amount, 1.25, 2.25 and so on, so two properties swapped in the reader
// show up as wrong values. The tag list and the list of properties further down must keep the same
// order; a new total has to be added to both, and the bound of the last loop raised with them.
TEST(LeitorNFeTotal, ReadsEveryTotalInItsOwnProperty) {
  std::string corpo = "<total><ICMSTot>";
  const char* tags[] = {"vBC",          "vICMS", "vICMSDeson", "vFCPUFDest", "vICMSUFDest",
                        "vICMSUFRemet", "vFCP",  "vBCST",      "vST",        "vFCPST",
                        "vFCPSTRet",    "vProd", "vFrete",     "vSeg",       "vDesc",
                        "vII",          "vIPI",  "vIPIDevol",  "vPIS",       "vCOFINS",
                        "vOutro",       "vNF",   "vTotTrib"};
  int valor = 1;
  for (const char* tag : tags)
    corpo.append("<")
        .append(tag)
        .append(">")
        .append(std::to_string(valor++))
        .append(".25</")
        .append(tag)
        .append(">");
  corpo += "</ICMSTot></total>";
  const nfe::TICMSTot t = Ler("4.00", corpo).Total.ICMSTot;
  const Currency lidos[] = {t.vBC,          t.vICMS, t.vICMSDeson, t.vFCPUFDest, t.vICMSUFDest,
                            t.vICMSUFRemet, t.vFCP,  t.vBCST,      t.vST,        t.vFCPST,
                            t.vFCPSTRet,    t.vProd, t.vFrete,     t.vSeg,       t.vDesc,
                            t.vII,          t.vIPI,  t.vIPIDevol,  t.vPIS,       t.vCOFINS,
                            t.vOutro,       t.vNF,   t.vTotTrib};
  // The expected raw value repeats the amount built above: for i = 2 the text is 3.25, and 3 *
  // 10000 + 2500 is 32500. The tag in the message names the property at fault.
  for (int i = 0; i < 23; ++i)
    EXPECT_EQ(lidos[i], Currency::FromRaw((i + 1) * 10000 + 2500)) << tags[i];
}

// The expected amount is the raw integer in ten-thousandths, so 12345600 stands for 1234.56. It
// needs 64 bits for the cases near the limits of Currency.
struct CasoVNF {
  const char* total;
  std::int64_t vNF;
};

class LeitorNFeVNF : public ::testing::TestWithParam<CasoVNF> {};

TEST_P(LeitorNFeVNF, ReadsTheDocumentTotal) {
  TNFe nfe;
  // The preset of 99 separates two outcomes: 990000 means the field was left alone, 0 means the
  // reader wrote zero. A missing or unreadable vNF inside ICMSTot gives 0, while a document with
  // no ICMSTot under total keeps the 99.
  nfe.Total.ICMSTot.vNF = Currency::FromInt(99);
  nfe.SetXMLString(Documento("4.00", GetParam().total));
  EXPECT_EQ(nfe.Total.ICMSTot.vNF, Currency::FromRaw(GetParam().vNF));
}

void PrintTo(const CasoVNF& c, std::ostream* os) {
  casos::Imprimir(c.total, os);
}

// Either decimal mark works, surrounding blanks are ignored and the fifth decimal is rounded, so
// 12.3456789 gives 123457; two marks in one number make it unreadable. Near the limit doubles are
// 0.125 apart: 922337203685477.5807 becomes 922337203685477.625, past the largest raw value,
// 9223372036854775807, and so reads as 0. The cases ending in .75 and .5 are exact as doubles and
// survive to the last digit.
INSTANTIATE_TEST_SUITE_P(
    Casos, LeitorNFeVNF,
    ::testing::Values(CasoVNF{"<total><ICMSTot><vNF>1234.56</vNF></ICMSTot></total>", 12345600},
                      CasoVNF{"<total><ICMSTot><vNF>1234,56</vNF></ICMSTot></total>", 12345600},
                      CasoVNF{"<total><ICMSTot><vNF> 12.3456789 </vNF></ICMSTot></total>", 123457},
                      CasoVNF{"<total><ICMSTot><vNF></vNF></ICMSTot></total>", 0},
                      CasoVNF{"<total><ICMSTot><vNF>1.234,56</vNF></ICMSTot></total>", 0},
                      CasoVNF{"<total><ICMSTot><vProd>5</vProd></ICMSTot></total>", 0},
                      CasoVNF{"<total><ISSQNtot><vServ>1</vServ></ISSQNtot></total>", 990000},
                      CasoVNF{"<ICMSTot><vNF>7</vNF></ICMSTot>", 990000},
                      // every amount Currency holds; beyond its range, 0
                      CasoVNF{"<total><ICMSTot><vNF>921999999999999.75</vNF></ICMSTot></total>",
                              9219999999999997500},
                      CasoVNF{"<total><ICMSTot><vNF>-922337203685477.5</vNF></ICMSTot></total>",
                              -9223372036854775000},
                      CasoVNF{"<total><ICMSTot><vNF>922337203685477.5807</vNF></ICMSTot></total>",
                              0},
                      CasoVNF{"<total><ICMSTot><vNF>1E300</vNF></ICMSTot></total>", 0},
                      // the double nearest 0.12345 lies above it
                      CasoVNF{"<total><ICMSTot><vNF>0.12345</vNF></ICMSTot></total>", 1235}),
    [](const auto& info) { return casos::Nome(info.index, info.param.total); });

// A field out of range does not stop the document: what follows is read.
TEST(LeitorNFeTotal, AnAmountOutOfRangeReadsAsZeroAndTheReadingGoesOn) {
  const TNFe nfe = Ler("4.00",
                       "<total><ICMSTot><vProd>1e20</vProd><vNF>10.50</vNF></ICMSTot></total>"
                       "<infAdic><infCpl>lido</infCpl></infAdic>");
  EXPECT_EQ(nfe.Total.ICMSTot.vProd, Currency());
  EXPECT_EQ(nfe.Total.ICMSTot.vNF, Currency::FromRaw(105000));
  EXPECT_EQ(nfe.InfAdic.infCpl, u"lido");
}

// The amounts count up in text order, from 1 to 10 in the services group and from 1 to 7 in the
// retained taxes, so each expected value follows from the property's place in the lists below.
constexpr const char* kISSQNtot =
    "<total><ISSQNtot><vServ>1</vServ><vBC>2</vBC><vISS>3</vISS><vPIS>4</vPIS><vCOFINS>5</vCOFINS>"
    "<dCompet>2024-05-01</dCompet><vDeducao>6</vDeducao><vOutro>7</vOutro>"
    "<vDescIncond>8</vDescIncond><vDescCond>9</vDescCond><vISSRet>10</vISSRet>"
    "<cRegTrib>5</cRegTrib></ISSQNtot><retTrib><vRetPIS>1</vRetPIS><vRetCOFINS>2</vRetCOFINS>"
    "<vRetCSLL>3</vRetCSLL><vBCIRRF>4</vBCIRRF><vIRRF>5</vIRRF><vBCRetPrev>6</vBCRetPrev>"
    "<vRetPrev>7</vRetPrev></retTrib></total>";

TEST(LeitorNFeTotal, ReadsServicesTotalsByVersionAndRetainedTaxes) {
  const TNFe nfe = Ler("4.00", kISSQNtot);
  const nfe::TISSQNtot& iss = nfe.Total.ISSQNtot;
  const Currency lidos[] = {iss.vServ,    iss.vBC,    iss.vISS,        iss.vPIS,      iss.vCOFINS,
                            iss.vDeducao, iss.vOutro, iss.vDescIncond, iss.vDescCond, iss.vISSRet};
  // dCompet sits among the amounts in the text but is a date, so it is left out of the list and
  // checked on its own.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(lidos[i], Currency::FromInt(i + 1)) << i;
  EXPECT_EQ(iss.dCompet, EncodeDate(2024, 5, 1));
  EXPECT_EQ(iss.cRegTrib, RTISSMEI);
  const nfe::TretTrib& ret = nfe.Total.retTrib;
  const Currency retidos[] = {ret.vRetPIS, ret.vRetCOFINS, ret.vRetCSLL, ret.vBCIRRF,
                              ret.vIRRF,   ret.vBCRetPrev, ret.vRetPrev};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(retidos[i], Currency::FromInt(i + 1)) << i;

  // The same text under 2.00: vCOFINS is still read, but the competence date, vISSRet and cRegTrib
  // are not taken from it.
  const TNFe antigo = Ler("2.00", kISSQNtot);
  EXPECT_EQ(antigo.Total.ISSQNtot.vCOFINS, Currency::FromInt(5));
  EXPECT_EQ(antigo.Total.ISSQNtot.dCompet, 0);
  EXPECT_EQ(antigo.Total.ISSQNtot.vISSRet, Currency());
  EXPECT_EQ(antigo.Total.ISSQNtot.cRegTrib, RTISSMicroempresaMunicipal);
}

}  // namespace

// The sale reader's rules, each on a small document written in the test.
#include "cfe/CFeR.h"

#include <gtest/gtest.h>

#include <string>

#include "Caminhos.h"
#include "cfe/CFe.h"
#include "cfe/CFeCanc.h"

namespace {

using cfe::TCFe;

// Feeds small XML texts and a few fixtures to cfe::TCFe and checks the fields left in the object.
// Most texts come from Venda, with Item supplying the <det> entries. What the object held before
// matters: a document with <nserieSAT> starts from a cleared object, while one without it is
// written over the old values, so each test picks the form whose effect it wants to see. Expected
// amounts are raw Currency integers counting ten-thousandths, so 25000 stands for 2.5.
Currency C(std::int64_t escalado) {
  return Currency::FromRaw(escalado);
}

// A sale with the given infCFe attributes and content; <nserieSAT> makes the
// reader clear the document first.
std::string Venda(const std::string& atributos, const std::string& conteudo,
                  bool comSerieSAT = true) {
  std::string ide = comSerieSAT ? "<ide><nserieSAT>1</nserieSAT></ide>" : "";
  // The content lands between ide and total, so a caller that brings its own <ide> passes
  // comSerieSAT as false to avoid having two.
  return "<CFe><infCFe " + atributos + ">" + ide + conteudo +
         "<total><vCFe>1.00</vCFe></total></infCFe></CFe>";
}

// The number is written as given, between double quotes, so tests can also pass an empty or
// non-numeric one to provoke an error.
std::string Item(const std::string& nItem, const std::string& conteudo) {
  return "<det nItem=\"" + nItem + "\">" + conteudo + "</det>";
}

struct CasoId {
  const char* id;
  const char16_t* esperado;
};

TEST(CFeR, IdIsUpperCasedAndLosesEveryCFe) {
  // Case is ignored and every occurrence goes, not just a prefix: "CfE1cFe2" is treated as
  // "CFE1CFE2" and leaves "12". In "CCFEFE" the middle CFE is removed and the outer letters join
  // into a new "CFE", which stays.
  const CasoId casos[] = {
      {"CFe35230111222333000181590001234560000421234569",
       u"35230111222333000181590001234560000421234569"},
      {"cfe123", u"123"},
      {"CfE1cFe2", u"12"},
      {"12cfex", u"12X"},
      {"CCFEFE", u"CFE"},  // removal does not look again at what it joined
      {"", u""},
  };
  for (const CasoId& c : casos) {
    TCFe cfe;
    cfe.SetXMLString(Venda(std::string("Id=\"") + c.id + "\" versao=\"0.07\"", ""));
    EXPECT_EQ(cfe.infCFe.ID, c.esperado) << c.id;
  }
}

// An alphanumeric CNPJ (1CFE2345000169) may hold the letters CFE: a key of 44
// characters [0-9A-Z] starting with a digit keeps them.
TEST(CFeR, AKeyWithLettersKeepsTheCfeOfItsCnpj) {
  // What follows the leading "CFe" decides. With 44 characters starting with a digit, only the
  // prefix goes and the CFE after "3526071" stays. With 43 characters, or with a letter first, the
  // general rule applies and both are removed.
  const CasoId casos[] = {
      {"CFe3526071CFE2345000169599000040190000071234561",
       u"3526071CFE2345000169599000040190000071234561"},
      {"cfe3526071cfe2345000169599000040190000071234561",
       u"3526071CFE2345000169599000040190000071234561"},
      {"3526071CFE2345000169599000040190000071234561",  // bare
       u"3526071CFE2345000169599000040190000071234561"},
      {"CFe3526071CFE234500016959900004019000007123456",  // 43 characters: not a key
       u"3526071234500016959900004019000007123456"},
      {"CFeA526071CFE2345000169599000040190000071234561",  // a key starts with a digit
       u"A5260712345000169599000040190000071234561"},
  };
  for (const CasoId& c : casos) {
    TCFe cfe;
    cfe.SetXMLString(Venda(std::string("Id=\"") + c.id + "\" versao=\"0.07\"", ""));
    EXPECT_EQ(cfe.infCFe.ID, c.esperado) << c.id;
    // The cancellation reader must give the same ID as the sale reader for each text, so a change
    // to the rule in only one of them fails here.
    cfecanc::TCFeCanc canc;
    canc.SetXMLString("<CFeCanc><infCFe Id=\"" + std::string(c.id) + "\"></infCFe></CFeCanc>");
    EXPECT_EQ(canc.infCFe.ID, c.esperado) << c.id;
  }
}

struct CasoVersao {
  const char* nome;
  const char* atributos;
  Currency versao;
  Currency versaoDadosEnt;
  std::int32_t versaoSB;
};

// The document starts from versao 0.06, versaoDadosEnt 0.05 and versaoSB 7.
TEST(CFeR, VersionsConvertOrKeepTheCurrentValue) {
  // Comma and point both work as decimal separator, so "0,07" gives 700. Extra places are rounded:
  // 0.123456 is 1234.56 ten-thousandths, hence 1235. versaoSB takes whole numbers only: "030014"
  // loses its leading zero, while "1.5" does not convert and leaves 7.
  const CasoVersao casos[] = {
      {"todos", "versao=\"0.08\" versaoDadosEnt=\"0,07\" versaoSB=\"030014\"", C(800), C(700),
       30014},
      {"ausentes", "Id=\"x\"", C(600), C(500), 7},
      {"invalidos", "versao=\"a\" versaoDadosEnt=\"0.0.1\" versaoSB=\"1.5\"", C(600), C(500), 7},
      {"apostrofos", "versao='0.07' versaoSB='12'", C(700), C(500), 12},
      {"arredonda", "versao=\"0.123456\"", C(1235), C(500), 7},
      // beyond Currency's range, as a number that does not convert
      {"fora do intervalo", "versao=\"1e300\" versaoDadosEnt=\"922337203685477.5807\"", C(600),
       C(500), 7},
  };
  for (const CasoVersao& c : casos) {
    TCFe cfe;
    cfe.infCFe = {C(600), C(500), 7, u""};
    // Read without <nserieSAT>, since clearing the document would wipe the starting values and a
    // kept value could not be told from a lost one.
    cfe.SetXMLString(Venda(c.atributos, "", false));
    EXPECT_EQ(cfe.infCFe.versao, c.versao) << c.nome;
    EXPECT_EQ(cfe.infCFe.versaoDadosEnt, c.versaoDadosEnt) << c.nome;
    EXPECT_EQ(cfe.infCFe.versaoSB, c.versaoSB) << c.nome;
  }
}

TEST(CFeR, WithoutInfCFeTheAttributesKeepTheirValues) {
  TCFe cfe;
  cfe.infCFe = {C(700), C(700), 5, u"123"};
  // Groups are read even with no infCFe around them: nCFe becomes 8 while the attributes stay as
  // set above.
  cfe.SetXMLString("<CFe><ide><nCFe>8</nCFe></ide></CFe>");
  EXPECT_EQ(cfe.infCFe.ID, u"123");
  EXPECT_EQ(cfe.infCFe.versao, C(700));
  EXPECT_EQ(cfe.ide.nCFe, 8);

  cfe.LoadFromFile(Fixture("cfe-sem-infCFe.xml"));  // <nserieSAT> clears first
  EXPECT_EQ(cfe.infCFe.ID, u"");
  EXPECT_EQ(cfe.infCFe.versao, C(0));
  EXPECT_EQ(cfe.ide.nserieSAT, 123456);
  EXPECT_EQ(cfe.Total.vCFe, C(25000));
}

struct CasoAspas {
  const char* arquivo;
  bool converte;
};

TEST(CFeR, ItemNumberMustBeQuotedLikeVersao) {
  const CasoAspas casos[] = {{"cfe-apostrofos.xml", true},
                             {"cfe-apostrofos-nitem-aspas.xml", false}};
  for (const CasoAspas& c : casos) {
    TCFe cfe;
    if (!c.converte) {
      EXPECT_THROW(cfe.LoadFromFile(Fixture(c.arquivo)), EConvertError) << c.arquivo;
      continue;
    }
    cfe.LoadFromFile(Fixture(c.arquivo));
    ASSERT_EQ(cfe.Det.Count(), 1);
    EXPECT_EQ(cfe.Det.Items(0).nItem, 5);
    EXPECT_EQ(cfe.Det.Items(0).Prod.cProd, u"A1");
    EXPECT_EQ(cfe.infCFe.ID, u"35230111222333000181590001234560000421234569");
  }
}

// versao is in double quotes, so the item number is expected in them too; the apostrophes are not
// accepted and the conversion raises. The <det> is spelled out because Item writes double quotes.
TEST(CFeR, DoubleQuotedDocumentWithApostropheItemRaises) {
  TCFe cfe;
  EXPECT_THROW(cfe.SetXMLString(Venda("versao=\"0.07\"", "<det nItem='1'><prod/></det>")),
               EConvertError);
}

TEST(CFeR, ItemsKeepDocumentOrderAndTheirOwnNumbers) {
  TCFe cfe;
  // Numbers run backwards, 7 then 3, to show that the index follows position in the text and not
  // nItem. The line break between the items must not disturb the cut.
  cfe.SetXMLString(Venda("versao=\"0.07\"", Item("7", "<prod><cProd>a</cProd></prod>") + "\r\n" +
                                                Item("3", "<prod><cProd>b</cProd></prod>")));
  ASSERT_EQ(cfe.Det.Count(), 2);
  EXPECT_EQ(cfe.Det.Items(0).nItem, 7);
  EXPECT_EQ(cfe.Det.Items(0).Prod.cProd, u"a");
  EXPECT_EQ(cfe.Det.Items(1).nItem, 3);
  EXPECT_EQ(cfe.Det.Items(1).Prod.cProd, u"b");
}

TEST(CFeR, ItemWithoutProdSearchesObservationsInThePreviousItemsTaxGroup) {
  // The first item's imposto holds an observation, so the fall-back shows.
  TCFe cfe;
  cfe.SetXMLString(
      Venda("versao=\"0.07\"",
            Item("1",
                 "<prod><cProd>a</cProd><vProd>2.00</vProd></prod><imposto>"
                 "<obsFiscoDet xCampoDet=\"c\"><xTextoDet>t</xTextoDet></obsFiscoDet></imposto>") +
                Item("2", "<infAdProd>sem prod</infAdProd>")));
  ASSERT_EQ(cfe.Det.Count(), 2);
  const cfe::TDetCollectionItem& segundo = cfe.Det.Items(1);
  // Fields outside the product still come from the item itself, and its product fields are blank
  // rather than the first item's "a" and 2.00. Only the observation search reaches back.
  EXPECT_EQ(segundo.infAdProd, u"sem prod");
  EXPECT_EQ(segundo.Prod.cProd, u"");
  EXPECT_EQ(segundo.Prod.vProd, C(0));
  ASSERT_EQ(segundo.Prod.obsFiscoDet.Count(), 1);
  EXPECT_EQ(segundo.Prod.obsFiscoDet.Items(0).xTextoDet, u"t");
  // The first item has a <prod>, so its search stays inside that group and misses the observation
  // placed in its own imposto.
  EXPECT_EQ(cfe.Det.Items(0).Prod.obsFiscoDet.Count(), 0);
}

TEST(CFeR, ItemWhoseStartTagIsNotFoundReadsThePreviousItem) {
  // "<det nItem="2"x>" is cut as an item but its group is not found, so its
  // product comes from the previous item's group (level 1).
  TCFe cfe;
  cfe.SetXMLString(
      Venda("versao=\"0.07\"", Item("1", "<prod><cProd>a</cProd></prod>") +
                                   "<det nItem=\"2\"x><prod><cProd>b</cProd></prod></det>"));
  ASSERT_EQ(cfe.Det.Count(), 2);
  // The number comes from the cut item's own text, so it is 2 although the product below is the
  // first item's.
  EXPECT_EQ(cfe.Det.Items(1).nItem, 2);
  EXPECT_EQ(cfe.Det.Items(1).Prod.cProd, u"a");
}

struct CasoImposto {
  const char* nome;
  const char* imposto;
  TCSOSNIcms csosn;
  TindIncentivo indIncFisc;
  TOrigemMercadoria orig;
};

TEST(CFeR, TaxCodesOfAbsentOrEmptyFields) {
  // indIncFisc has two defaults: an ISSQN group without the field, or with 1, gives iiSim, while
  // an item with no ISSQN group stays at iiNao. CSOSN is matched without regard to leading zeros,
  // so "0102" gives csosn102, and a missing one gives csosnVazio.
  const CasoImposto casos[] = {
      {"ICMS sem CSOSN", "<ICMS><ICMS00><Orig>1</Orig></ICMS00></ICMS>", csosnVazio, iiNao,
       oeEstrangeiraImportacaoDireta},
      {"CSOSN com zeros", "<ICMS><ICMSSN102><CSOSN>0102</CSOSN></ICMSSN102></ICMS>", csosn102,
       iiNao, oeNacional},
      {"ISSQN sem indIncFisc", "<ISSQN><vBC>1.00</vBC></ISSQN>", csosnVazio, iiSim, oeNacional},
      {"ISSQN com 1", "<ISSQN><indIncFisc>1</indIncFisc></ISSQN>", csosnVazio, iiSim, oeNacional},
      {"sem grupos", "", csosnVazio, iiNao, oeNacional},
  };
  for (const CasoImposto& c : casos) {
    TCFe cfe;
    cfe.SetXMLString(Venda("versao=\"0.07\"",
                           Item("1", std::string("<prod/><imposto>") + c.imposto + "</imposto>")));
    ASSERT_EQ(cfe.Det.Count(), 1) << c.nome;
    const cfe::TImposto& i = cfe.Det.Items(0).Imposto;
    EXPECT_EQ(i.ICMS.CSOSN, c.csosn) << c.nome;
    EXPECT_EQ(i.ISSQN.indIncFisc, c.indIncFisc) << c.nome;
    EXPECT_EQ(i.ICMS.orig, c.orig) << c.nome;
  }
}

struct CasoObservacoes {
  const char* versao;
  int infAdic;
  int documento;
  const char* cest;
};

TEST(CFeR, VersionDecidesWhereObservationsAndCestAreRead) {
  // The content has one obsFisco inside infAdic and one outside. For 0.06 and 0.07 each list ends
  // with one; for 0.08 and 0.09 the document's list takes both and CEST is read. 0.075 falls
  // between the two conditions, so no observation and no CEST is read.
  const CasoObservacoes casos[] = {
      {"0.07", 1, 1, ""},  {"0.06", 1, 1, ""},  {"0.075", 0, 0, ""},
      {"0.08", 0, 2, "1"}, {"0.09", 0, 2, "1"}, {"", 1, 1, ""},  // no version: 0 after Clear
  };
  const std::string conteudo =
      Item("1", "<prod><CEST>1</CEST></prod>") +
      "<infAdic><obsFisco xCampo=\"a\"><xTexto>A</xTexto></obsFisco></infAdic>"
      "<obsFisco xCampo=\"b\"><xTexto>B</xTexto></obsFisco>";
  for (const CasoObservacoes& c : casos) {
    TCFe cfe;
    // An empty version is tested as a missing attribute, not as a blank one, with Id written in
    // its place.
    std::string atributos = *c.versao ? std::string("versao=\"") + c.versao + "\"" : "Id=\"1\"";
    cfe.SetXMLString(Venda(atributos, conteudo));
    EXPECT_EQ(cfe.InfAdic.obsFisco.Count(), c.infAdic) << c.versao;
    EXPECT_EQ(cfe.obsFisco.Count(), c.documento) << c.versao;
    EXPECT_EQ(cfe.Det.Items(0).Prod.CEST, Utf8ToTexto(c.cest)) << c.versao;
  }
}

TEST(CFeR, EmitKeepsWhatABlankValueWouldErase) {
  TCFe cfe;
  cfe.Emit.CNPJ = u"1", cfe.Emit.xNome = u"n", cfe.Emit.xFant = u"f", cfe.Emit.IE = u"e",
  cfe.Emit.IM = u"m";
  cfe.Emit.cRegTrib = RTRegimeNormal, cfe.Emit.cRegTribISSQN = RTISSMEI,
  cfe.Emit.indRatISSQN = irNao;
  // There is no <nserieSAT>, so the values set above survive until a field replaces them. A value
  // of spaces, an empty one and an absent tag all leave the old value; only xNome, indRatISSQN and
  // the address bring something new.
  cfe.SetXMLString(
      "<CFe><infCFe><emit><CNPJ> </CNPJ><CPF></CPF><xNome>Novo</xNome><xFant>  </xFant><IE></IE>"
      "<cRegTrib></cRegTrib><indRatISSQN>S</indRatISSQN><enderEmit><CEP>1</CEP></enderEmit>"
      "</emit></infCFe></CFe>");
  EXPECT_EQ(cfe.Emit.CNPJ, u"1");
  EXPECT_EQ(cfe.Emit.xNome, u"Novo");
  EXPECT_EQ(cfe.Emit.xFant, u"f");
  EXPECT_EQ(cfe.Emit.IE, u"e");
  EXPECT_EQ(cfe.Emit.IM, u"m");
  EXPECT_EQ(cfe.Emit.cRegTrib, RTRegimeNormal);
  EXPECT_EQ(cfe.Emit.cRegTribISSQN, RTISSMEI);
  EXPECT_EQ(cfe.Emit.indRatISSQN, irSim);
  EXPECT_EQ(cfe.Emit.EnderEmit.CEP, 1);
}

TEST(CFeR, EmitTakesTheCpfWhenTheCnpjIsBlank) {
  TCFe cfe;
  cfe.SetXMLString("<CFe><infCFe><emit><CNPJ></CNPJ><CPF>12345678909</CPF></emit></infCFe></CFe>");
  // There is no separate field for it: the CPF is stored in Emit.CNPJ.
  EXPECT_EQ(cfe.Emit.CNPJ, u"12345678909");
}

TEST(CFeR, SecondDocumentWithoutSatTagsIsWrittenOverTheFirst) {
  TCFe cfe;
  cfe.LoadFromFile(Fixture("cfe-0.07.xml"));
  cfe.SetXMLString(Venda("versao=\"0.07\"",
                         Item("9", "<prod><cProd>novo</cProd></prod>") +
                             "<pgto><MP><cMP>04</cMP><vMP>5.00</vMP></MP></pgto>",
                         false));
  // The first document left three items. The one <det> of the second adds a fourth to the
  // collection, but writing starts again at index 0, so item 9 overwrites the first and the new
  // last entry stays unfilled. Payments behave alike.
  ASSERT_EQ(cfe.Det.Count(), 4);
  EXPECT_EQ(cfe.Det.Items(0).nItem, 9);
  EXPECT_EQ(cfe.Det.Items(0).Prod.cProd, u"novo");
  EXPECT_EQ(cfe.Det.Items(0).Prod.NCM, u"") << "every field of the item is written";
  EXPECT_EQ(cfe.Det.Items(0).Prod.obsFiscoDet.Count(), 2)
      << "collections of the item are not emptied";
  EXPECT_EQ(cfe.Det.Items(0).Imposto.ICMS.pICMS, C(180000))
      << "a group the item lacks keeps its values";
  EXPECT_EQ(cfe.Det.Items(1).Prod.cProd, u"002") << "later items stay";
  EXPECT_EQ(cfe.Det.Items(3).nItem, 0) << "the appended item keeps its initial values";
  ASSERT_EQ(cfe.Pagto.Count(), 4);
  EXPECT_EQ(cfe.Pagto.Items(0).cMP, mpCartaodeDebito);
  EXPECT_EQ(cfe.Pagto.Items(3).vMP, C(0));
  // pgto is present but lacks vTroco, so the field is written as 0; ide is absent as a whole, so
  // nCFe below keeps its value.
  EXPECT_EQ(cfe.Pagto.vTroco, C(0));
  EXPECT_EQ(cfe.ide.nCFe, 42) << "ide is absent from the second document";
  EXPECT_EQ(cfe.Emit.xNome, u"Padaria São João Ltda");
}

struct CasoErro {
  const char* nome;
  // Owned by the case, because Venda returns a temporary and a pointer into it would dangle.
  std::string documento;
};

TEST(CFeR, MalformedDatesReferencesAndItemNumbersRaise) {
  // Dates must be plain digits, as in 20230115, and hours end at 23. The two date cases bring
  // their own <ide> and so turn off the one Venda adds.
  const CasoErro casos[] = {
      {"dEmi com hifens",
       Venda("", "<ide><nserieSAT>1</nserieSAT><dEmi>2023-01-15</dEmi></ide>", false)},
      {"hEmi 24h", Venda("", "<ide><nserieSAT>1</nserieSAT><hEmi>240000</hEmi></ide>", false)},
      {"referencia nao hexadecimal", Venda("", "<emit><xNome>&#xZZ;</xNome></emit>")},
      {"nItem vazio", Venda("", Item("", "<prod/>"))},
      {"nItem com letra", Venda("", Item("1a", "<prod/>"))},
  };
  for (const CasoErro& c : casos) {
    TCFe cfe;
    EXPECT_THROW(cfe.SetXMLString(c.documento), EConvertError) << c.nome;
    // The text is kept only once the reading has succeeded, so a document that raises leaves none
    // behind.
    EXPECT_EQ(cfe.XMLOriginal(), "") << c.nome;
  }
}

// An amount Currency cannot hold reads as 0, like any number that does not
// convert, and the reading goes on.
TEST(CFeR, AmountsOutOfRangeReadAsZero) {
  TCFe cfe;
  cfe.SetXMLString(
      "<CFe><infCFe versao=\"0.07\"><ide><nserieSAT>1</nserieSAT></ide>"
      "<total><vCFe>922337203685477.5807</vCFe><vCFeLei12741>921999999999999.75</vCFeLei12741>"
      "<ICMSTot><vProd>1e300</vProd><vDesc>-922337203685477.5</vDesc></ICMSTot></total>"
      "<pgto><MP><cMP>01</cMP><vMP>-1E15</vMP></MP><MP><cMP>01</cMP><vMP>2.5</vMP></MP></pgto>"
      "<infAdic><infCpl>lido</infCpl></infAdic></infCFe></CFe>");
  EXPECT_EQ(cfe.Total.vCFe, C(0));
  // Large but still in range: 921999999999999.75 times 10000 fits a signed 64-bit integer, and the
  // expected value shows no digit lost.
  EXPECT_EQ(cfe.Total.vCFeLei12741, C(9219999999999997500));
  EXPECT_EQ(cfe.Total.ICMSTot.vProd, C(0));
  // Only 808 raw units above the lowest 64-bit value, so it is kept, whereas -1E15 in the first
  // payment would need -10^19 and reads as 0.
  EXPECT_EQ(cfe.Total.ICMSTot.vDesc, C(-9223372036854775000));
  ASSERT_EQ(cfe.Pagto.Count(), 2);
  EXPECT_EQ(cfe.Pagto.Items(0).vMP, C(0));
  EXPECT_EQ(cfe.Pagto.Items(1).vMP, C(25000));
  EXPECT_EQ(cfe.InfAdic.infCpl, u"lido");
}

TEST(CFeR, ReaderAloneFillsTheDocumentFromItsText) {
  TCFe cfe;
  cfe::TCFeR leitor(cfe);
  // The text must be set before LerXml, which works on what the parser holds and writes into the
  // TCFe given to the constructor.
  leitor.Leitor().SetArquivo(Utf8ToTexto(Venda(
      "Id=\"CFe1\"", "<ide><nCFe>5</nCFe><dEmi>20230115</dEmi><hEmi>120000</hEmi></ide>", false)));
  EXPECT_TRUE(leitor.LerXml());
  EXPECT_EQ(cfe.infCFe.ID, u"1");
  EXPECT_EQ(cfe.ide.nCFe, 5);
  // A time is a fraction of a day, so 120000, noon, is 12/24.
  EXPECT_EQ(cfe.ide.hEmi(), 0.5);
  EXPECT_EQ(cfe.XMLOriginal(), "") << "only SetXMLString keeps the text";
}

}  // namespace

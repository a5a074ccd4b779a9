// The document model: initial state, defaults, version accessor, deep copies.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "comum/NomesDeCasos.h"
#include "nfe/NFe.h"
#include "xml/Texto.h"

namespace {

using nfe::TNFe;

// Reading a const model keeps these checks on the read path, so what they see is the state the
// constructor left. The country fields are already filled in for both the issuer and the recipient
// address, while every collection listed starts with no items.
TEST(ModeloNFe, NewDocumentHasItsDefaultsAndEmptyCollections) {
  const TNFe nfe;
  EXPECT_EQ(nfe.infNFe.Versao(), 2.0);
  // VersaoStr gives the whole attribute, name and quotes included, and writes the number with two
  // decimals even when it is whole.
  EXPECT_EQ(nfe.infNFe.VersaoStr(), u"versao=\"2.00\"");
  EXPECT_EQ(nfe.Emit.EnderEmit.xPais, u"BRASIL");
  EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(nfe.Dest.EnderDest.xPais, u"BRASIL");
  EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
  EXPECT_EQ(nfe.Emit.CRT, crtRegimeNormal);
  EXPECT_EQ(nfe.Dest.indIEDest, inContribuinte);
  EXPECT_EQ(nfe.Total.ICMSTot.vNF, Currency());
  EXPECT_EQ(nfe.pag.vTroco, Currency());
  EXPECT_EQ(nfe.Ide.NFref.Count(), 0u);
  EXPECT_EQ(nfe.autXML.Count(), 0u);
  EXPECT_EQ(nfe.Det.Count(), 0u);
  EXPECT_EQ(nfe.pag.Count(), 0u);
  EXPECT_EQ(nfe.Transp.Vol.Count(), 0u);
  EXPECT_EQ(nfe.Cobr.Dup.Count(), 0u);
  EXPECT_EQ(nfe.InfAdic.obsCont.Count(), 0u);
  EXPECT_EQ(nfe.cana.fordia.Count(), 0u);
  EXPECT_TRUE(nfe.signature.URI.empty());
  EXPECT_EQ(nfe.procNFe.cStat, 0);
}

TEST(ModeloNFe, NewItemsGetTheirOwnDefaults) {
  TNFe nfe;
  EXPECT_EQ(nfe.pag.New().indPag, ipNenhum);

  // The new item is bound as const on purpose: comb is an optional group, and going through a
  // non-const arrow would create it instead of reading its defaults.
  const nfe::TDetCollectionItem& det = nfe.Det.New();
  EXPECT_EQ(det.Prod.indEscala, ieNenhum);
  EXPECT_EQ(det.Imposto.ICMS.CST, cst00);
  EXPECT_EQ(det.Imposto.ICMS.CSOSN, csosnVazio);
  EXPECT_EQ(det.Imposto.ICMS.modBC, dbiMargemValorAgregado);
  EXPECT_EQ(det.Prod.DI.Count(), 0u);
  EXPECT_EQ(det.Prod.comb->encerrante.nBico, 0);

  EXPECT_EQ(nfe.Transp.Vol.New().Lacres.Count(), 0u);
  EXPECT_EQ(nfe.Ide.NFref.New().RefECF.modelo, ECFModRefVazio);
}

// One stored version, the number that must come back and its two-decimal text. The two numbers
// differ only where the stored one is unusable and the default 2 stands in for it.
struct CasoVersao {
  double armazenada;
  double lida;
  const char16_t* texto;
};

class VersaoNFe : public ::testing::TestWithParam<CasoVersao> {};

// Works on a bare TInfNFe, since the fallback and the formatting need nothing else from the
// document. The number is compared exactly, so the rounding applied to the text must not leak into
// the value: 12.3456 reads back whole although its text is 12.35.
TEST_P(VersaoNFe, ReadsBackAndFormatsTheStoredVersion) {
  nfe::TInfNFe infNFe;
  infNFe.SetVersao(GetParam().armazenada);
  EXPECT_EQ(infNFe.Versao(), GetParam().lida);
  EXPECT_EQ(infNFe.VersaoStr(), Texto(u"versao=\"") + GetParam().texto + u"\"");
}

// GoogleTest finds this overload through the namespace of its argument and uses it in failure
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const CasoVersao& c, std::ostream* os) {
  *os << c.armazenada << " as ";
  casos::Imprimir(c.texto, os);
}

// Zero, negatives and NaN read as 2, while any positive value is kept, even 0.005. NaN fails every
// ordered comparison, so a test for "greater than zero" catches it but one for "zero or less"
// would not. 0.125 is exact in binary and so a true tie: it goes up to 0.13, where rounding to
// even would give 0.12. The index goes into the case name because the text 2.00 occurs four times
// and test names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Casos, VersaoNFe,
    ::testing::Values(CasoVersao{4, 4, u"4.00"}, CasoVersao{3.1, 3.1, u"3.10"},
                      CasoVersao{2, 2, u"2.00"}, CasoVersao{0, 2, u"2.00"},
                      CasoVersao{-1, 2, u"2.00"}, CasoVersao{0.005, 0.005, u"0.01"},
                      CasoVersao{0.125, 0.125, u"0.13"}, CasoVersao{9.999, 9.999, u"10.00"},
                      CasoVersao{12.3456, 12.3456, u"12.35"},
                      CasoVersao{std::numeric_limits<double>::quiet_NaN(), 2, u"2.00"}),
    [](const auto& info) { return casos::Nome(info.index, info.param.texto); });

TEST(ModeloNFe, AssignMakesAnIndependentDeepCopy) {
  auto origem = std::make_unique<TNFe>();
  origem->infNFe.ID = u"NFe123";
  origem->Ide.nNF = 42;
  origem->Ide.NFref.New().refNFe = u"chave";
  origem->Det.New().Prod.rastro.New().nLote = u"L1";
  origem->Transp.Vol.New().Lacres.New().nLacre = u"S1";
  origem->pag.New().vPag = Currency::FromInt(10);
  // The payment collection carries a field of its own beside its items, so copying the items alone
  // would lose it.
  origem->pag.vTroco = Currency::FromInt(2);
  origem->signature.DigestValue = u"dv";

  TNFe copia;
  copia.Assign(*origem);
  EXPECT_EQ(copia.infNFe.Versao(), 2.0);
  EXPECT_EQ(copia.infNFe.VersaoStr(), u"versao=\"2.00\"");
  // Changing nested items of the copy first shows that no level of the two trees shares storage.
  copia.Det[0].Prod.rastro[0].nLote = u"L2";
  copia.Ide.NFref[0].refNFe = u"outra";
  EXPECT_EQ(origem->Det[0].Prod.rastro[0].nLote, u"L1");
  EXPECT_EQ(origem->Ide.NFref[0].refNFe, u"chave");

  // The source is destroyed before the remaining checks, so the copy has to own everything it
  // returns.
  origem.reset();
  EXPECT_EQ(copia.infNFe.ID, u"NFe123");
  EXPECT_EQ(copia.Ide.nNF, 42);
  EXPECT_EQ(copia.Transp.Vol[0].Lacres[0].nLacre, u"S1");
  EXPECT_EQ(copia.pag[0].vPag, Currency::FromInt(10));
  EXPECT_EQ(copia.pag.vTroco, Currency::FromInt(2));
  EXPECT_EQ(copia.signature.DigestValue, u"dv");
}

// Groups most items leave out take no room until written; they still read
// as default groups and copy deeply.
TEST(ModeloNFe, OptionalGroupsReadAsDefaultsUntilWrittenAndCopyDeeply) {
  TNFe nfe;
  nfe::TDetCollectionItem& item = nfe.Det.New();
  // A const view of the same item: reads through it leave absent groups absent, while the writes
  // below go through the non-const name and create them.
  const nfe::TDetCollectionItem& lido = item;
  EXPECT_EQ(lido.Prod.veicProd->chassi, u"");
  EXPECT_EQ(lido.Prod.comb->encerrante.nBico, 0);
  EXPECT_EQ(lido.Imposto.IPI->CST, ipi00);
  EXPECT_EQ(lido.Imposto.ISSQN->indIncentivo, iiSim);
  EXPECT_EQ(lido.Imposto.ICMSUFDest->vICMSUFDest, Currency());
  EXPECT_FALSE(lido.Prod.veicProd.Presente()) << "reading must not create the group";
  EXPECT_FALSE(lido.Imposto.IPI.Presente());

  // The non-const arrow creates the group at its first use; comb, which is not touched this way,
  // must stay absent.
  item.Prod.veicProd->chassi = u"9BW";
  item.Imposto.IPI->vIPI = Currency::FromInt(3);
  EXPECT_TRUE(lido.Prod.veicProd.Presente());
  EXPECT_FALSE(lido.Prod.comb.Presente());

  TNFe copia;
  copia.Assign(nfe);
  copia.Det[0].Prod.veicProd->chassi = u"outro";
  EXPECT_EQ(lido.Prod.veicProd->chassi, u"9BW");
  EXPECT_EQ(copia.Det[0].Imposto.IPI->vIPI, Currency::FromInt(3));
  EXPECT_FALSE(static_cast<const TNFe&>(copia).Det[0].Prod.comb.Presente());
  // The default seen by an absent group is not shared with a written one.
  EXPECT_EQ(static_cast<const TNFe&>(nfe).Det[0].Prod.comb->descANP, u"");
}

TEST(ModeloNFe, AssignCopiesAStoredVersion) {
  nfe::TInfNFe origem, copia;
  origem.SetVersao(3.1);
  copia.Assign(origem);
  EXPECT_EQ(copia.Versao(), 3.1);
  EXPECT_EQ(copia.VersaoStr(), u"versao=\"3.10\"");
}

TEST(ModeloNFe, WritingACollectionPropertyCopiesTheGivenItems) {
  TNFe nfe;
  nfe.autXML.New().CNPJCPF = u"antigo";
  nfe::TautXMLCollection dada;
  dada.New().CNPJCPF = u"111";
  dada.New().CNPJCPF = u"222";
  nfe.autXML = dada;
  dada[0].CNPJCPF = u"mudou";
  ASSERT_EQ(nfe.autXML.Count(), 2u);
  EXPECT_EQ(nfe.autXML[0].CNPJCPF, u"111");

  nfe::TpagCollection pagamentos;
  pagamentos.vTroco = Currency::FromInt(5);
  pagamentos.New().tPag = fpCheque;
  nfe.pag = pagamentos;
  EXPECT_EQ(nfe.pag.vTroco, Currency::FromInt(5));
  EXPECT_EQ(nfe.pag[0].tPag, fpCheque);
}

// Assign copies into the existing groups instead of replacing them, so a pointer or reference to a
// group taken earlier stays valid and sees the new values.
TEST(ModeloNFe, GroupsKeepTheirIdentityAcrossAssign) {
  TNFe nfe, outra;
  outra.Emit.xNome = u"X";
  const nfe::TEmit* emit = &nfe.Emit;
  nfe.Assign(outra);
  EXPECT_EQ(&nfe.Emit, emit);
  EXPECT_EQ(nfe.Emit.xNome, u"X");
}

struct CasoCombustivel {
  const char16_t* tpComb;
  const char16_t* descricao;
};

class CombDescricao : public ::testing::TestWithParam<CasoCombustivel> {};

// The code is matched by its number, so 2 and 02 give the same description, and 11 is not taken
// for 1. A code with no description comes back exactly as given: 19 stays 19, and empty text stays
// empty.
TEST_P(CombDescricao, DescribesKnownCodesAndEchoesTheRest) {
  nfe::TveicProd veiculo;
  veiculo.tpComb = GetParam().tpComb;
  EXPECT_EQ(veiculo.CombDescricao(), GetParam().descricao);
}

void PrintTo(const CasoCombustivel& c, std::ostream* os) {
  casos::Imprimir(c.tpComb, os);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CombDescricao,
    ::testing::Values(CasoCombustivel{u"2", u"02 - GASOLINA"},
                      CasoCombustivel{u"02", u"02 - GASOLINA"},
                      CasoCombustivel{u"1", u"01 - ALCOOL"},
                      CasoCombustivel{u"11", u"11 - VIDE/CAMPO/OBSERVACAO"},
                      CasoCombustivel{u"18", u"18 - GASOLINA/ELETRICO"},
                      CasoCombustivel{u"19", u"19"}, CasoCombustivel{u"0", u"0"},
                      CasoCombustivel{u"-2", u"-2"}, CasoCombustivel{u"XX", u"XX"},
                      CasoCombustivel{u"", u""}),
    [](const auto& info) { return casos::Nome(info.index, info.param.tpComb); });

}  // namespace

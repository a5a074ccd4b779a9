/*
 * Checks which values a new sale starts with and which of them each of the two clearing calls
 * resets. One table holds, for each member, a test for its initial value and whether ClearSessao
 * keeps it; the tests run that table on a document that is new, filled, cleared for the next sale
 * or cleared in full. Filling must change each member in the table, or the checks after a clear
 * would pass without proving anything, so one test verifies just that. A member added to the table
 * therefore needs an assignment in Preencher as well.
 */
#include <gtest/gtest.h>

#include <functional>

#include "cfe/CFe.h"

namespace {

using cfe::TCFe;

// Gives every member a value other than its initial one.
void Preencher(TCFe& d) {
  // Loading comes first, so nothing it writes can undo the assignments below.
  d.SetXMLString("<CFe/>");  // a text without SAT tags only sets XMLOriginal
  d.NomeArquivo = u"a.xml";
  d.infCFe = {Currency::FromRaw(800), Currency::FromRaw(800), 10203, u"3523"};
  d.ide.cUF = 35, d.ide.cNF = 1, d.ide.modelo = 59, d.ide.nserieSAT = 2, d.ide.nCFe = 3;
  // Date and time share one stored double, here 45000.5. Both are checked as non-zero afterwards,
  // so setting the time must leave the day in place.
  d.ide.dEmi(45000), d.ide.hEmi(0.5), d.ide.cDV = 4, d.ide.tpAmb = taProducao;
  d.ide.CNPJ = u"1", d.ide.signAC = u"s", d.ide.assinaturaQRCODE = u"q", d.ide.numeroCaixa = 5;
  // Enumerations need a value other than their initial one, which is not a blank: cRegTrib starts
  // as RTSimplesNacional and indRatISSQN as irSim.
  d.Emit.CNPJ = u"9", d.Emit.EnderEmit.CEP = 1, d.Emit.cRegTrib = RTRegimeNormal;
  d.Emit.cRegTribISSQN = RTISSMEI, d.Emit.indRatISSQN = irNao;
  d.Dest.xNome = u"d";
  d.Entrega.UF = u"SP";
  d.Det.New();
  d.Total.vCFe = Currency::FromInt(1), d.Total.ICMSTot.vProd = Currency::FromInt(1);
  d.Pagto.New();
  d.Pagto.vTroco = Currency::FromInt(1);
  d.InfAdic.infCpl = u"i";
  d.InfAdic.obsFisco.New();
  d.obsFisco.New();
  d.signature.DigestValue = u"x";
}

// inicial answers whether the member still has its starting value; mantidoPorClearSessao is true
// when a filled value must survive ClearSessao.
struct Membro {
  const char* nome;
  std::function<bool(const TCFe&)> inicial;
  bool mantidoPorClearSessao;
};

// What stays describes the layout, issuer and equipment; what goes belongs to a single sale. The
// split runs through ide: cUF, modelo and nserieSAT stay, while nCFe, the date and cDV go. infCFe
// stays whole, its ID included.
const Membro kMembros[] = {
    {"XMLOriginal", [](const TCFe& d) { return d.XMLOriginal().empty(); }, false},
    {"NomeArquivo", [](const TCFe& d) { return d.NomeArquivo.empty(); }, false},
    {"infCFe.versao", [](const TCFe& d) { return d.infCFe.versao == Currency(); }, true},
    {"infCFe.versaoDadosEnt", [](const TCFe& d) { return d.infCFe.versaoDadosEnt == Currency(); },
     true},
    {"infCFe.versaoSB", [](const TCFe& d) { return d.infCFe.versaoSB == 0; }, true},
    {"infCFe.ID", [](const TCFe& d) { return d.infCFe.ID.empty(); }, true},
    {"ide.cUF", [](const TCFe& d) { return d.ide.cUF == 0; }, true},
    {"ide.cNF", [](const TCFe& d) { return d.ide.cNF == 0; }, false},
    {"ide.modelo", [](const TCFe& d) { return d.ide.modelo == 0; }, true},
    {"ide.nserieSAT", [](const TCFe& d) { return d.ide.nserieSAT == 0; }, true},
    {"ide.nCFe", [](const TCFe& d) { return d.ide.nCFe == 0; }, false},
    {"ide.dEmi", [](const TCFe& d) { return d.ide.dEmi() == 0; }, false},
    {"ide.hEmi", [](const TCFe& d) { return d.ide.hEmi() == 0; }, false},
    {"ide.cDV", [](const TCFe& d) { return d.ide.cDV == 0; }, false},
    {"ide.tpAmb", [](const TCFe& d) { return d.ide.tpAmb == taHomologacao; }, true},
    {"ide.CNPJ", [](const TCFe& d) { return d.ide.CNPJ.empty(); }, true},
    {"ide.signAC", [](const TCFe& d) { return d.ide.signAC.empty(); }, true},
    {"ide.assinaturaQRCODE", [](const TCFe& d) { return d.ide.assinaturaQRCODE.empty(); }, false},
    {"ide.numeroCaixa", [](const TCFe& d) { return d.ide.numeroCaixa == 0; }, true},
    {"Emit.CNPJ", [](const TCFe& d) { return d.Emit.CNPJ.empty(); }, true},
    {"Emit.EnderEmit.CEP", [](const TCFe& d) { return d.Emit.EnderEmit.CEP == 0; }, true},
    {"Emit.cRegTrib", [](const TCFe& d) { return d.Emit.cRegTrib == RTSimplesNacional; }, true},
    {"Emit.cRegTribISSQN", [](const TCFe& d) { return d.Emit.cRegTribISSQN == RTISSNenhum; }, true},
    {"Emit.indRatISSQN", [](const TCFe& d) { return d.Emit.indRatISSQN == irSim; }, true},
    {"Dest", [](const TCFe& d) { return d.Dest.xNome.empty(); }, false},
    {"Entrega", [](const TCFe& d) { return d.Entrega.UF.empty(); }, false},
    {"Det", [](const TCFe& d) { return d.Det.Count() == 0; }, false},
    {"Total.vCFe", [](const TCFe& d) { return d.Total.vCFe == Currency(); }, false},
    {"Total.ICMSTot", [](const TCFe& d) { return d.Total.ICMSTot.vProd == Currency(); }, false},
    {"Pagto", [](const TCFe& d) { return d.Pagto.Count() == 0; }, false},
    {"Pagto.vTroco", [](const TCFe& d) { return d.Pagto.vTroco == Currency(); }, false},
    {"InfAdic.infCpl", [](const TCFe& d) { return d.InfAdic.infCpl.empty(); }, false},
    {"InfAdic.obsFisco", [](const TCFe& d) { return d.InfAdic.obsFisco.Count() == 0; }, false},
    {"obsFisco", [](const TCFe& d) { return d.obsFisco.Count() == 0; }, false},
    {"signature", [](const TCFe& d) { return d.signature.DigestValue.empty(); }, false},
};

TEST(CFeModelo, CreationGivesTheInitialValues) {
  TCFe d;
  for (const Membro& m : kMembros) EXPECT_TRUE(m.inicial(d)) << m.nome;
}

TEST(CFeModelo, PreencherChangesEveryMemberChecked) {
  TCFe d;
  Preencher(d);
  for (const Membro& m : kMembros) EXPECT_FALSE(m.inicial(d)) << m.nome;
}

TEST(CFeModelo, ClearSessaoResetsOnlyWhatBelongsToOneSale) {
  TCFe d;
  Preencher(d);
  d.ClearSessao();
  // Tests both directions: a kept member must differ from its initial value, and a member of one
  // sale must have returned to it. For ide.cUF both sides are false, for ide.nCFe both are true.
  for (const Membro& m : kMembros) EXPECT_EQ(m.inicial(d), !m.mantidoPorClearSessao) << m.nome;
}

TEST(CFeModelo, ClearResetsEverything) {
  TCFe d;
  Preencher(d);
  d.Clear();
  for (const Membro& m : kMembros) EXPECT_TRUE(m.inicial(d)) << m.nome;
}

// These codes matter beyond creation: the reader leaves a tax group that an item lacks untouched,
// so a new item shows them for each absent group.
TEST(CFeModelo, NewItemHasTheInitialCodesOfItsTaxes) {
  TCFe d;
  const cfe::TDetCollectionItem& item = d.Det.New();
  EXPECT_EQ(item.Prod.indRegra, irArredondamento);
  EXPECT_FALSE(item.Prod.EhCombustivel);
  EXPECT_EQ(item.Imposto.ICMS.orig, oeNacional);
  EXPECT_EQ(item.Imposto.ICMS.CST, cst00);
  EXPECT_EQ(item.Imposto.ICMS.CSOSN, csosnVazio);
  EXPECT_EQ(item.Imposto.PIS.CST, pis01);
  EXPECT_EQ(item.Imposto.COFINS.CST, cof01);
  EXPECT_EQ(item.Imposto.ISSQN.indIncFisc, iiNao);
}

}  // namespace

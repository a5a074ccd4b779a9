/*
 * Checks the conversions between the codes written in fiscal documents and the members of
 * enumerations, mostly from text to member. Tabelas lists the expected codes for each conversion,
 * wrapped by Ordinal into one common signature, and the TabelaDeCodigos tests run them through
 * Chama, which checks the value and the ok flag together. kCasos adds single cases where the
 * answer is easy to get wrong. Small tables made here then test StrToEnumerado and EnumeradoToStr
 * directly, and static assertions pin the ordinals that other code relies on.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "xml/Conversao.h"
#include "xml/ConversaoNFe.h"

namespace {

using Conversao = int (*)(bool&, TextoView);

// Each conversion returns its own enumeration type, so their addresses cannot share one array.
// Taking the function as a template argument gives each one a wrapper with the same signature,
// which fits the Conversao pointer.
template <auto F>
int Ordinal(bool& ok, TextoView s) {
  return static_cast<int>(F(ok, s));
}

struct TabelaEsperada {
  std::string nome;
  Conversao converte;
  // The first entry has a second job: its member is the answer expected for text that is not
  // listed. Moving entries therefore changes what the tests demand.
  std::vector<std::pair<Texto, int>> codigos;  // in list order
};

// Without this, GoogleTest has no readable form for the struct and may print its raw bytes when a
// case fails.
void PrintTo(const TabelaEsperada& t, std::ostream* os) {
  *os << t.nome;
}

// The CST tables of PIS and COFINS: one two-digit code per member, in member order.
std::vector<std::pair<Texto, int>> CodigosPisCofins() {
  const char16_t* codigos[] = {u"01", u"02", u"03", u"04", u"05", u"06", u"07", u"08", u"09",
                               u"49", u"50", u"51", u"52", u"53", u"54", u"55", u"56", u"60",
                               u"61", u"62", u"63", u"64", u"65", u"66", u"67", u"70", u"71",
                               u"72", u"73", u"74", u"75", u"98", u"99"};
  std::vector<std::pair<Texto, int>> r;
  // The index serves as the expected ordinal, so the list must follow the enumeration without a
  // gap: 01 is 0, 49 is 9 and 99 is 32. The bound 33 is the length of the array and has to change
  // with it.
  for (int i = 0; i < 33; ++i) r.emplace_back(codigos[i], i);
  return r;
}
// Only the last member is pinned. A member added or removed before it shifts the ordinal and stops
// the build, which is the sign to update the list above.
static_assert(pis99 == 32 && cof99 == 32);

// The expected tables, written out independently of the implementation.
std::vector<TabelaEsperada> Tabelas() {
  // A member may stand behind two codes: in CRT both the empty text and 3 give crtRegimeNormal.
  // The empty text is valid only where it is listed, as in Indpag, and is otherwise treated like
  // any unknown text.
  return {
      {"Indpag",
       Ordinal<StrToIndpag>,
       {{u"0", ipVista}, {u"1", ipPrazo}, {u"2", ipOutras}, {u"", ipNenhum}}},
      {"TpImp",
       Ordinal<StrToTpImp>,
       {{u"0", tiSemGeracao},
        {u"1", tiRetrato},
        {u"2", tiPaisagem},
        {u"3", tiSimplificado},
        {u"4", tiNFCe},
        {u"5", tiMsgEletronica}}},
      {"TpEmis",
       Ordinal<StrToTpEmis>,
       {{u"1", teNormal},
        {u"2", teContingencia},
        {u"3", teSCAN},
        {u"4", teDPEC},
        {u"5", teFSDA},
        {u"6", teSVCAN},
        {u"7", teSVCRS},
        {u"8", teSVCSP},
        {u"9", teOffLine}}},
      {"TpAmb", Ordinal<StrToTpAmb>, {{u"1", taProducao}, {u"2", taHomologacao}}},
      {"procEmi",
       Ordinal<StrToprocEmi>,
       {{u"0", peAplicativoContribuinte},
        {u"1", peAvulsaFisco},
        {u"2", peAvulsaContribuinte},
        {u"3", peContribuinteAplicativoFisco}}},
      {"Orig",
       Ordinal<StrToOrig>,
       {{u"0", oeNacional},
        {u"1", oeEstrangeiraImportacaoDireta},
        {u"2", oeEstrangeiraAdquiridaBrasil},
        {u"3", oeNacionalConteudoImportacaoSuperior40},
        {u"4", oeNacionalProcessosBasicos},
        {u"5", oeNacionalConteudoImportacaoInferiorIgual40},
        {u"6", oeEstrangeiraImportacaoDiretaSemSimilar},
        {u"7", oeEstrangeiraAdquiridaBrasilSemSimilar},
        {u"8", oeNacionalConteudoImportacaoSuperior70}}},
      {"CSOSNIcms",
       Ordinal<StrToCSOSNIcms>,
       {{u"", csosnVazio},
        {u"101", csosn101},
        {u"102", csosn102},
        {u"103", csosn103},
        {u"201", csosn201},
        {u"202", csosn202},
        {u"203", csosn203},
        {u"300", csosn300},
        {u"400", csosn400},
        {u"500", csosn500},
        {u"900", csosn900}}},
      {"CSTICMS",
       Ordinal<StrToCSTICMS>,
       {{u"00", cst00},       {u"10", cst10},         {u"20", cst20},
        {u"30", cst30},       {u"40", cst40},         {u"41", cst41},
        {u"45", cst45},       {u"50", cst50},         {u"51", cst51},
        {u"60", cst60},       {u"70", cst70},         {u"80", cst80},
        {u"81", cst81},       {u"90", cst90},         {u"91", cstICMSOutraUF},
        {u"SN", cstICMSSN},   {u"10part", cstPart10}, {u"90part", cstPart90},
        {u"41rep", cstRep41}, {u"60rep", cstRep60}}},
      {"modBC",
       Ordinal<StrTomodBC>,
       {{u"0", dbiMargemValorAgregado},
        {u"1", dbiPauta},
        {u"2", dbiPrecoTabelado},
        {u"3", dbiValorOperacao},
        {u"", dbiNenhum}}},
      {"modBCST",
       Ordinal<StrTomodBCST>,
       {{u"0", dbisPrecoTabelado},
        {u"1", dbisListaNegativa},
        {u"2", dbisListaPositiva},
        {u"3", dbisListaNeutra},
        {u"4", dbisMargemValorAgregado},
        {u"5", dbisPauta}}},
      {"motDesICMS",
       Ordinal<StrTomotDesICMS>,
       {{u"1", mdiTaxi},
        {u"2", mdiDeficienteFisico},
        {u"3", mdiProdutorAgropecuario},
        {u"4", mdiFrotistaLocadora},
        {u"5", mdiDiplomaticoConsular},
        {u"6", mdiAmazoniaLivreComercio},
        {u"7", mdiSuframa},
        {u"8", mdiVendaOrgaosPublicos},
        {u"9", mdiOutros},
        {u"10", mdiDeficienteCondutor},
        {u"11", mdiDeficienteNaoCondutor},
        {u"12", mdiOrgaoFomento},
        {u"16", mdiOlimpiadaRio2016},
        {u"90", mdiSolicitadoFisco}}},
      {"CSTIPI",
       Ordinal<StrToCSTIPI>,
       {{u"00", ipi00},
        {u"49", ipi49},
        {u"50", ipi50},
        {u"99", ipi99},
        {u"01", ipi01},
        {u"02", ipi02},
        {u"03", ipi03},
        {u"04", ipi04},
        {u"05", ipi05},
        {u"51", ipi51},
        {u"52", ipi52},
        {u"53", ipi53},
        {u"54", ipi54},
        {u"55", ipi55}}},
      {"CSTPIS", Ordinal<StrToCSTPIS>, CodigosPisCofins()},
      {"CSTCOFINS", Ordinal<StrToCSTCOFINS>, CodigosPisCofins()},
      {"indProc",
       Ordinal<StrToindProc>,
       {{u"0", ipSEFAZ},
        {u"1", ipJusticaFederal},
        {u"2", ipJusticaEstadual},
        {u"3", ipSecexRFB},
        {u"9", ipOutros}}},
      {"CRT",
       Ordinal<StrToCRT>,
       {{u"", crtRegimeNormal},
        {u"1", crtSimplesNacional},
        {u"2", crtSimplesExcessoReceita},
        {u"3", crtRegimeNormal}}},
      {"indTot", Ordinal<StrToindTot>, {{u"0", itNaoSomaTotalNFe}, {u"1", itSomaTotalNFe}}},
      {"ECFModRef",
       Ordinal<StrToECFModRef>,
       {{u"", ECFModRefVazio}, {u"2B", ECFModRef2B}, {u"2C", ECFModRef2C}, {u"2D", ECFModRef2D}}},
      {"ISSQNcSitTrib",
       Ordinal<StrToISSQNcSitTrib>,
       {{u"", ISSQNcSitTribVazio},
        {u"N", ISSQNcSitTribNORMAL},
        {u"R", ISSQNcSitTribRETIDA},
        {u"S", ISSQNcSitTribSUBSTITUTA},
        {u"I", ISSQNcSitTribISENTA}}},
      {"DestinoOperacao",
       Ordinal<StrToDestinoOperacao>,
       {{u"1", doInterna}, {u"2", doInterestadual}, {u"3", doExterior}}},
      {"ConsumidorFinal",
       Ordinal<StrToConsumidorFinal>,
       {{u"0", cfNao}, {u"1", cfConsumidorFinal}}},
      {"PresencaComprador",
       Ordinal<StrToPresencaComprador>,
       {{u"0", pcNao},
        {u"1", pcPresencial},
        {u"2", pcInternet},
        {u"3", pcTeleatendimento},
        {u"4", pcEntregaDomicilio},
        {u"5", pcPresencialForaEstabelecimento},
        {u"9", pcOutros}}},
      {"FormaPagamento",
       Ordinal<StrToFormaPagamento>,
       {{u"01", fpDinheiro},
        {u"02", fpCheque},
        {u"03", fpCartaoCredito},
        {u"04", fpCartaoDebito},
        {u"05", fpCreditoLoja},
        {u"10", fpValeAlimentacao},
        {u"11", fpValeRefeicao},
        {u"12", fpValePresente},
        {u"13", fpValeCombustivel},
        {u"14", fpDuplicataMercantil},
        {u"15", fpBoletoBancario},
        {u"90", fpSemPagamento},
        {u"99", fpOutro}}},
      {"BandeiraCartao",
       Ordinal<StrToBandeiraCartao>,
       {{u"01", bcVisa},
        {u"02", bcMasterCard},
        {u"03", bcAmericanExpress},
        {u"04", bcSorocred},
        {u"05", bcDinersClub},
        {u"06", bcElo},
        {u"07", bcHipercard},
        {u"08", bcAura},
        {u"09", bcCabal},
        {u"99", bcOutros}}},
      {"RegTrib",
       Ordinal<StrToRegTrib>,
       {{u"0", RTRegimeNormal}, {u"1", RTSimplesNacional}, {u"3", RTRegimeNormal}}},
      {"RegTribISSQN",
       Ordinal<StrToRegTribISSQN>,
       {{u"0", RTISSNenhum},
        {u"1", RTISSMicroempresaMunicipal},
        {u"2", RTISSEstimativa},
        {u"3", RTISSSociedadeProfissionais},
        {u"4", RTISSCooperativa},
        {u"5", RTISSMEI},
        {u"6", RTISSMEEPP}}},
      {"indRatISSQN", Ordinal<StrToindRatISSQN>, {{u"S", irSim}, {u"N", irNao}}},
      {"indRegra", Ordinal<StrToindRegra>, {{u"A", irArredondamento}, {u"T", irTruncamento}}},
      {"CodigoMP",
       Ordinal<StrToCodigoMP>,
       {{u"01", mpDinheiro},
        {u"02", mpCheque},
        {u"03", mpCartaodeCredito},
        {u"04", mpCartaodeDebito},
        {u"05", mpCreditoLoja},
        {u"10", mpValeAlimentacao},
        {u"11", mpValeRefeicao},
        {u"12", mpValePresente},
        {u"13", mpValeCombustivel},
        {u"99", mpOutros}}},
      {"indIEDest",
       Ordinal<StrToindIEDest>,
       {{u"1", inContribuinte}, {u"2", inIsento}, {u"9", inNaoContribuinte}}},
      {"TipoViaTransp",
       Ordinal<StrToTipoViaTransp>,
       {{u"1", tvMaritima},
        {u"2", tvFluvial},
        {u"3", tvLacustre},
        {u"4", tvAerea},
        {u"5", tvPostal},
        {u"6", tvFerroviaria},
        {u"7", tvRodoviaria},
        {u"8", tvConduto},
        {u"9", tvMeiosProprios},
        {u"10", tvEntradaSaidaFicta},
        {u"11", tvCourier},
        {u"12", tvHandcarry}}},
      {"TipoIntermedio",
       Ordinal<StrToTipoIntermedio>,
       {{u"1", tiContaPropria}, {u"2", tiContaOrdem}, {u"3", tiEncomenda}}},
      {"indISS",
       Ordinal<StrToindISS>,
       {{u"1", iiExigivel},
        {u"2", iiNaoIncidencia},
        {u"3", iiIsencao},
        {u"4", iiExportacao},
        {u"5", iiImunidade},
        {u"6", iiExigSuspDecisaoJudicial},
        {u"7", iiExigSuspProcessoAdm}}},
      {"indIncentivo", Ordinal<StrToindIncentivo>, {{u"1", iiSim}, {u"2", iiNao}}},
      {"tpIntegra",
       Ordinal<StrTotpIntegra>,
       {{u"", tiNaoInformado}, {u"1", tiPagIntegrado}, {u"2", tiPagNaoIntegrado}}},
      {"TpNF", Ordinal<StrToTpNF>, {{u"0", tnEntrada}, {u"1", tnSaida}}},
      {"FinNFe",
       Ordinal<StrToFinNFe>,
       {{u"1", fnNormal},
        {u"2", fnComplementar},
        {u"3", fnAjuste},
        {u"4", fnDevolucao},
        {u"5", fnNotaCredito},
        {u"6", fnNotaDebito}}},
      {"tpOP",
       Ordinal<StrTotpOP>,
       {{u"1", toVendaConcessionaria},
        {u"2", toFaturamentoDireto},
        {u"3", toVendaDireta},
        {u"0", toOutros}}},
      {"condVeic",
       Ordinal<StrTocondVeic>,
       {{u"1", cvAcabado}, {u"2", cvInacabado}, {u"3", cvSemiAcabado}}},
      {"tpArma", Ordinal<StrTotpArma>, {{u"0", taUsoPermitido}, {u"1", taUsoRestrito}}},
      {"IndEscala",
       Ordinal<StrToIndEscala>,
       {{u"S", ieRelevante}, {u"N", ieNaoRelevante}, {u"", ieNenhum}}},
      {"modFrete",
       Ordinal<StrTomodFrete>,
       {{u"0", mfContaEmitente},
        {u"1", mfContaDestinatario},
        {u"2", mfContaTerceiros},
        {u"3", mfProprioRemetente},
        {u"4", mfProprioDestinatario},
        {u"9", mfSemFrete}}},
  };
}

// Calls with the flag set to the opposite of what is expected, so a
// conversion that leaves the flag alone is caught.
std::pair<int, bool> Chama(Conversao converte, TextoView s, bool okEsperado) {
  // If true is expected the flag starts as false, and the other way round, so a correct flag can
  // only come from the conversion.
  bool ok = !okEsperado;
  int valor = converte(ok, s);
  return {valor, ok};
}

class TabelaDeCodigos : public testing::TestWithParam<TabelaEsperada> {};

// Raising and lowering matter only for codes with letters: 10part is also tried as 10PART, and 2B
// as 2b. For a code of digits the three variants are the same text.
TEST_P(TabelaDeCodigos, CadaCodigoDaSeuMembroEmQualquerCaixa) {
  const TabelaEsperada& t = GetParam();
  for (const auto& [codigo, membro] : t.codigos) {
    for (const Texto& variante : {codigo, UpperAscii(codigo), LowerAscii(codigo)}) {
      // The variant is added to each failure message, since one test runs through a whole table.
      SCOPED_TRACE("code '" + TextoToUtf8(variante) + "'");
      EXPECT_EQ(Chama(t.converte, variante, true), std::make_pair(membro, true));
    }
  }
}

// Compares without regard to ASCII case, as the conversions do, so that a probe the table really
// accepts is not taken for an unknown one.
bool Listado(const TabelaEsperada& t, TextoView s) {
  for (const auto& [codigo, membro] : t.codigos)
    if (UpperAscii(codigo) == UpperAscii(s)) return true;
  return false;
}

// The fallback is the first entry of the list, which need not be the member with ordinal 0: for
// indTot it is itNaoSomaTotalNFe, although itSomaTotalNFe has ordinal 0.
TEST_P(TabelaDeCodigos, TextoNaoListadoDaOPrimeiroMembroSemOk) {
  const TabelaEsperada& t = GetParam();
  // The probes are built around this code. For TpEmis it is 1, which gives a blank before the 1, a
  // blank after it, and 01.
  const Texto primeiro = t.codigos.front().first;
  // Blanks are not trimmed, partial and padded codes do not match.
  std::vector<Texto> sondas = {
      u"", u"X", u"13", u"999", u" ", u" " + primeiro, primeiro + u" ", u"0" + primeiro};
  // A cut code is tried only where something remains: 00 gives 0, while cutting a one-character
  // code to its first character would give back the listed code.
  if (primeiro.size() > 1) sondas.push_back(primeiro.substr(0, 1));
  for (const Texto& sonda : sondas) {
    // Some probes are real codes in some tables: 13 is a payment form and the empty text is listed
    // in Indpag. They are skipped here because the test above covers them.
    if (Listado(t, sonda)) continue;
    SCOPED_TRACE("text '" + TextoToUtf8(sonda) + "'");
    // Value and flag are compared as a pair, because the value alone is also what a listed code
    // gives.
    EXPECT_EQ(Chama(t.converte, sonda, false), std::make_pair(t.codigos.front().second, false));
  }
}

// GoogleTest needs unique test names made of letters, digits and underscores, so each nome in
// Tabelas has to keep to that.
INSTANTIATE_TEST_SUITE_P(Conversoes, TabelaDeCodigos, testing::ValuesIn(Tabelas()),
                         [](const auto& info) { return info.param.nome; });

struct Caso {
  const char* descricao;
  Conversao converte;
  Texto entrada;
  int esperado;
  // Chama also uses it to choose the opposite starting value of the flag.
  bool ok;
};

// The tables whose shape is not the obvious one, case by case.
const Caso kCasos[] = {
    {"empty CST is not listed", Ordinal<StrToCSTICMS>, u"", cst00, false},
    {"CST sn in lower case", Ordinal<StrToCSTICMS>, u"sn", cstICMSSN, true},
    {"CST 10PART in capitals", Ordinal<StrToCSTICMS>, u"10PART", cstPart10, true},
    {"CST with a leading blank", Ordinal<StrToCSTICMS>, u" 00", cst00, false},
    {"CST 91 is the other state", Ordinal<StrToCSTICMS>, u"91", cstICMSOutraUF, true},
    {"empty CRT is the normal regime", Ordinal<StrToCRT>, u"", crtRegimeNormal, true},
    {"CRT 3", Ordinal<StrToCRT>, u"3", crtRegimeNormal, true},
    {"CRT 4 falls to the first listed", Ordinal<StrToCRT>, u"4", crtRegimeNormal, false},
    {"TpNF 2", Ordinal<StrToTpNF>, u"2", tnEntrada, false},
    {"one-digit payment form", Ordinal<StrToFormaPagamento>, u"1", fpDinheiro, false},
    {"transport route 10", Ordinal<StrToTipoViaTransp>, u"10", tvEntradaSaidaFicta, true},
    {"transport route 13", Ordinal<StrToTipoViaTransp>, u"13", tvMaritima, false},
    {"empty scale indicator", Ordinal<StrToIndEscala>, u"", ieNenhum, true},
    {"scale indicator s", Ordinal<StrToIndEscala>, u"s", ieRelevante, true},
    {"scale indicator X", Ordinal<StrToIndEscala>, u"X", ieRelevante, false},
    {"rounding rule t", Ordinal<StrToindRegra>, u"t", irTruncamento, true},
    {"exemption reason 13", Ordinal<StrTomotDesICMS>, u"13", mdiTaxi, false},
    {"exemption reason 16", Ordinal<StrTomotDesICMS>, u"16", mdiOlimpiadaRio2016, true},
    {"CF-e regime 2", Ordinal<StrToRegTrib>, u"2", RTRegimeNormal, false},
    {"ISSQN regime unlisted", Ordinal<StrToRegTribISSQN>, u"7", RTISSNenhum, false},
    {"total indicator unlisted", Ordinal<StrToindTot>, u"", itNaoSomaTotalNFe, false},
    {"operation type 0", Ordinal<StrTotpOP>, u"0", toOutros, true},
    {"operation type unlisted", Ordinal<StrTotpOP>, u"", toVendaConcessionaria, false},
    {"IPI CST 01 after 99", Ordinal<StrToCSTIPI>, u"01", ipi01, true},
    {"empty payment indicator", Ordinal<StrToIndpag>, u"", ipNenhum, true},
    {"empty integration type", Ordinal<StrTotpIntegra>, u"", tiNaoInformado, true},
    {"non-ASCII letter is not folded", Ordinal<StrToindRatISSQN>, u"\u015B", irSim, false},
};

// Several cases differ only in the flag. CRT 3 and CRT 4 both give crtRegimeNormal, but only 3 is
// listed. The letter U+015B gives irSim just as S would, yet with ok false, because only ASCII
// letters are folded.
TEST(Conversoes, CasosQueMerecemUmSegundoOlhar) {
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.descricao);
    EXPECT_EQ(Chama(c.converte, c.entrada, c.ok), std::make_pair(c.esperado, c.ok));
  }
}

// Part of the NF-e reader swaps members by ordinal, so these positions are fixed.
static_assert(cstPart10 == 14 && cstVazio == 17 && cstRep60 == 20);
// These ordinals do not follow the numeric order of the codes: toOutros has code 0 but ordinal 3,
// and ipi01 comes after 00, 49, 50 and 99. Sorting the members by code would stop the build here.
static_assert(itSomaTotalNFe == 0 && RTISSNenhum == 6 && ipi01 == 4 && toOutros == 3);

// One table serves both directions: A and a are the same code with different values, and A and C
// are different codes with the same value 5.
constexpr CodigoEnumerado kRepetida[] = {{u"A", 5}, {u"B", 6}, {u"a", 7}, {u"C", 5}};

// A matches the first entry with 5 and the third with 7, and the answer is 7. A search that
// stopped at the first match would give 5.
TEST(StrToEnumerado, PercorreTudoEOUltimoCodigoIgualVence) {
  bool ok = false;
  EXPECT_EQ(StrToEnumerado(ok, u"A", kRepetida), 7);
  EXPECT_TRUE(ok);
}

// The 5 comes from the first entry, so a caller has to look at ok to tell it from the value of the
// listed code C.
TEST(StrToEnumerado, NaoListadoDaOPrimeiroValor) {
  bool ok = true;
  EXPECT_EQ(StrToEnumerado(ok, u"D", kRepetida), 5);
  EXPECT_FALSE(ok);
}

// With no first entry to fall back on, the answer is -1, and the table must not be read.
TEST(StrToEnumerado, TabelaVaziaNaoLeForaDaLista) {
  bool ok = true;
  EXPECT_EQ(StrToEnumerado(ok, u"A", std::span<const CodigoEnumerado>()), -1);
  EXPECT_FALSE(ok);
}

// For 5 both A and C match, and the later C wins, as in the other direction. The value 9 is in no
// entry and gives an empty text instead of an error.
TEST(EnumeradoToStr, UltimoCodigoDoValorVenceENaoListadoEVazio) {
  EXPECT_EQ(EnumeradoToStr(5, kRepetida), u"C");
  EXPECT_EQ(EnumeradoToStr(6, kRepetida), u"B");
  EXPECT_EQ(EnumeradoToStr(9, kRepetida), u"");
}

TEST(ModeloDFToStr, CodigoDoModelo) {
  EXPECT_EQ(ModeloDFToStr(moNFe), u"55");
  EXPECT_EQ(ModeloDFToStr(moNFCe), u"65");
  // The cast makes a value that is neither of the two models, and the answer is an empty text.
  EXPECT_EQ(ModeloDFToStr(static_cast<TModeloDF>(2)), u"");
}

// The codes run from 1 to 6. The cast value 6 is none of the members listed here, so it gives 0,
// which is not a code of this list.
TEST(FinNFeCodigo, NumeroDoCodigoDeCadaFinalidade) {
  const std::pair<TFinalidadeNFe, int> casos[] = {{fnNormal, 1},
                                                  {fnComplementar, 2},
                                                  {fnAjuste, 3},
                                                  {fnDevolucao, 4},
                                                  {fnNotaCredito, 5},
                                                  {fnNotaDebito, 6},
                                                  {static_cast<TFinalidadeNFe>(6), 0}};
  for (const auto& [finalidade, codigo] : casos) EXPECT_EQ(FinNFeCodigo(finalidade), codigo);
}

TEST(VersaoDFToDbl, VersaoDoLeiaute) {
  const std::pair<TVersaoDF, double> casos[] = {
      {ve200, 2.00}, {ve300, 3.00}, {ve310, 3.10}, {ve400, 4.00}, {static_cast<TVersaoDF>(4), 0}};
  // 3.10 has no exact binary form, so the comparison allows the tiny difference that
  // EXPECT_DOUBLE_EQ accepts. A value outside the four versions gives 0.
  for (const auto& [versao, esperado] : casos) EXPECT_DOUBLE_EQ(VersaoDFToDbl(versao), esperado);
}

}  // namespace

// A code listed twice (in either case) takes the later entry; an unlisted
// code takes the first entry's value with ok false.
TEST(StrToEnumerado, TheLaterOfTwoEqualCodesWins) {
  // The entry x is listed with the value -1, the same value an empty table gives. The cases expect
  // it to be treated as not found: the answer is 1, the first entry's value, with ok false. A
  // table therefore cannot use -1 for a real member.
  constexpr CodigoEnumerado tabela[] = {{u"a", 1}, {u"b", 2}, {u"A", 3}, {u"ab", 4}, {u"x", -1}};
  const struct {
    TextoView codigo;
    int valor;
    bool ok;
  } casos[] = {{u"a", 3, true},  {u"A", 3, true}, {u"b", 2, true},   {u"AB", 4, true},
               {u"c", 1, false}, {u"", 1, false}, {u"a ", 1, false}, {u"x", 1, false}};
  for (const auto& c : casos) {
    // Starts opposite to the expected flag, as in Chama, so a flag left untouched fails.
    bool ok = !c.ok;
    EXPECT_EQ(StrToEnumerado(ok, c.codigo, tabela), c.valor) << TextoToUtf8(c.codigo);
    EXPECT_EQ(ok, c.ok) << TextoToUtf8(c.codigo);
  }
  // Starts as true, so the false expected below has to be written by the call even when there is
  // no entry to compare.
  bool ok = true;
  EXPECT_EQ(StrToEnumerado(ok, u"a", std::span<const CodigoEnumerado>()), -1);
  EXPECT_FALSE(ok);
}

/*
 * Translates short text codes into enumeration values and back. Each table pairs codes with
 * values, and each StrTo function passes one table to StrToEnumerado, which reports through ok
 * whether the code was found. When it was not, the value of the table's first entry is returned,
 * so the order of a table matters: its first entry is the fallback, and among repeated codes or
 * values the last entry wins. EnumeradoToStr goes the other way, over a table its caller supplies.
 * Nothing here keeps state: the tables are constant and results depend on the arguments alone.
 */
#include "xml/Conversao.h"

#include <algorithm>

namespace {

// Only a to z move, down by 32 (u'r' 114 becomes u'R' 82); digits and accented letters come back
// as they are.
char16_t MaiusculaAscii(char16_t c) {
  return (c >= u'a' && c <= u'z') ? c - (u'a' - u'A') : c;
}

// The codes are digits and ASCII letters, so folding ASCII case is enough.
bool IguaisSemCaixa(TextoView a, TextoView b) {
  // The lengths are compared too, so "1" and "10" are unequal and nothing is read past the shorter
  // text.
  return std::ranges::equal(
      a, b, [](char16_t x, char16_t y) { return MaiusculaAscii(x) == MaiusculaAscii(y); });
}

// The empty code is last rather than first, so absent and unknown differ: "" gives ipNenhum with
// ok true, while "7" gives ipVista with ok false.
constexpr CodigoEnumerado kIndpag[] = {
    {u"0", ipVista}, {u"1", ipPrazo}, {u"2", ipOutras}, {u"", ipNenhum}};

// Codes are matched as text, not as numbers: "01" is not "1" and gives tiSemGeracao with ok false.
constexpr CodigoEnumerado kTpImp[] = {{u"0", tiSemGeracao}, {u"1", tiRetrato},
                                      {u"2", tiPaisagem},   {u"3", tiSimplificado},
                                      {u"4", tiNFCe},       {u"5", tiMsgEletronica}};

// An empty or unknown code comes back as teNormal, the first entry, so only ok tells it from a
// real "1".
constexpr CodigoEnumerado kTpEmis[] = {{u"1", teNormal}, {u"2", teContingencia}, {u"3", teSCAN},
                                       {u"4", teDPEC},   {u"5", teFSDA},         {u"6", teSVCAN},
                                       {u"7", teSVCRS},  {u"8", teSVCSP},        {u"9", teOffLine}};

// There is no neutral entry: "" and "3" both give taProducao with ok false, so a caller that
// ignores ok would take a missing code for a real "1".
constexpr CodigoEnumerado kTpAmb[] = {{u"1", taProducao}, {u"2", taHomologacao}};

constexpr CodigoEnumerado kProcEmi[] = {{u"0", peAplicativoContribuinte},
                                        {u"1", peAvulsaFisco},
                                        {u"2", peAvulsaContribuinte},
                                        {u"3", peContribuinteAplicativoFisco}};

constexpr CodigoEnumerado kOrig[] = {{u"0", oeNacional},
                                     {u"1", oeEstrangeiraImportacaoDireta},
                                     {u"2", oeEstrangeiraAdquiridaBrasil},
                                     {u"3", oeNacionalConteudoImportacaoSuperior40},
                                     {u"4", oeNacionalProcessosBasicos},
                                     {u"5", oeNacionalConteudoImportacaoInferiorIgual40},
                                     {u"6", oeEstrangeiraImportacaoDiretaSemSimilar},
                                     {u"7", oeEstrangeiraAdquiridaBrasilSemSimilar},
                                     {u"8", oeNacionalConteudoImportacaoSuperior70}};

// The empty code is the first entry, so an unknown code also gives csosnVazio; ok is true for ""
// and false for, say, "999".
constexpr CodigoEnumerado kCSOSNIcms[] = {
    {u"", csosnVazio},  {u"101", csosn101}, {u"102", csosn102}, {u"103", csosn103},
    {u"201", csosn201}, {u"202", csosn202}, {u"203", csosn203}, {u"300", csosn300},
    {u"400", csosn400}, {u"500", csosn500}, {u"900", csosn900}};

// No empty code: a missing CST is cst00 with ok = false. cstVazio has no code;
// the partition and repasse forms are set by the reader from the groups present.
constexpr CodigoEnumerado kCSTIcms[] = {
    {u"00", cst00},         {u"10", cst10},         {u"20", cst20},          {u"30", cst30},
    {u"40", cst40},         {u"41", cst41},         {u"45", cst45},          {u"50", cst50},
    {u"51", cst51},         {u"60", cst60},         {u"70", cst70},          {u"80", cst80},
    {u"81", cst81},         {u"90", cst90},         {u"91", cstICMSOutraUF}, {u"SN", cstICMSSN},
    {u"10part", cstPart10}, {u"90part", cstPart90}, {u"41rep", cstRep41},    {u"60rep", cstRep60}};

// An unknown code gives dbiMargemValorAgregado, not dbiNenhum; moving the empty entry to the front
// would change that result.
constexpr CodigoEnumerado kModBC[] = {{u"0", dbiMargemValorAgregado},
                                      {u"1", dbiPauta},
                                      {u"2", dbiPrecoTabelado},
                                      {u"3", dbiValorOperacao},
                                      {u"", dbiNenhum}};

// Unlike kModBC, this table has no empty code, so "" gives dbisPrecoTabelado with ok false. The
// digits of the two tables do not correspond: "0" is dbisPrecoTabelado here and
// dbiMargemValorAgregado there.
constexpr CodigoEnumerado kModBCST[] = {{u"0", dbisPrecoTabelado},       {u"1", dbisListaNegativa},
                                        {u"2", dbisListaPositiva},       {u"3", dbisListaNeutra},
                                        {u"4", dbisMargemValorAgregado}, {u"5", dbisPauta}};

// The codes jump from 12 to 16 and from 16 to 90; "13" gives mdiTaxi with ok false. One-digit and
// two-digit codes can share the table because a match needs equal lengths.
constexpr CodigoEnumerado kMotDesICMS[] = {{u"1", mdiTaxi},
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
                                           {u"90", mdiSolicitadoFisco}};

// The order is not numeric. No code repeats, so the order has no effect on a match; only the first
// place counts, making ipi00 the result for an unknown code.
constexpr CodigoEnumerado kCSTIPI[] = {
    {u"00", ipi00}, {u"49", ipi49}, {u"50", ipi50}, {u"99", ipi99}, {u"01", ipi01},
    {u"02", ipi02}, {u"03", ipi03}, {u"04", ipi04}, {u"05", ipi05}, {u"51", ipi51},
    {u"52", ipi52}, {u"53", ipi53}, {u"54", ipi54}, {u"55", ipi55}};

// Gaps such as 10 to 48 are unknown codes: "10" gives pis01 with ok false. The leading zero is
// part of the code, so "1" is unknown too.
constexpr CodigoEnumerado kCSTPIS[] = {
    {u"01", pis01}, {u"02", pis02}, {u"03", pis03}, {u"04", pis04}, {u"05", pis05}, {u"06", pis06},
    {u"07", pis07}, {u"08", pis08}, {u"09", pis09}, {u"49", pis49}, {u"50", pis50}, {u"51", pis51},
    {u"52", pis52}, {u"53", pis53}, {u"54", pis54}, {u"55", pis55}, {u"56", pis56}, {u"60", pis60},
    {u"61", pis61}, {u"62", pis62}, {u"63", pis63}, {u"64", pis64}, {u"65", pis65}, {u"66", pis66},
    {u"67", pis67}, {u"70", pis70}, {u"71", pis71}, {u"72", pis72}, {u"73", pis73}, {u"74", pis74},
    {u"75", pis75}, {u"98", pis98}, {u"99", pis99}};

// The codes are those of kCSTPIS, but the values belong to a separate enumeration, so each needs
// its own table.
constexpr CodigoEnumerado kCSTCOFINS[] = {
    {u"01", cof01}, {u"02", cof02}, {u"03", cof03}, {u"04", cof04}, {u"05", cof05}, {u"06", cof06},
    {u"07", cof07}, {u"08", cof08}, {u"09", cof09}, {u"49", cof49}, {u"50", cof50}, {u"51", cof51},
    {u"52", cof52}, {u"53", cof53}, {u"54", cof54}, {u"55", cof55}, {u"56", cof56}, {u"60", cof60},
    {u"61", cof61}, {u"62", cof62}, {u"63", cof63}, {u"64", cof64}, {u"65", cof65}, {u"66", cof66},
    {u"67", cof67}, {u"70", cof70}, {u"71", cof71}, {u"72", cof72}, {u"73", cof73}, {u"74", cof74},
    {u"75", cof75}, {u"98", cof98}, {u"99", cof99}};

// The codes go from 3 straight to 9, so "4" is unknown and gives ipSEFAZ, not ipOutros, with ok
// false.
constexpr CodigoEnumerado kIndProc[] = {{u"0", ipSEFAZ},
                                        {u"1", ipJusticaFederal},
                                        {u"2", ipJusticaEstadual},
                                        {u"3", ipSecexRFB},
                                        {u"9", ipOutros}};

// An empty CRT is a known code meaning the normal regime.
constexpr CodigoEnumerado kCRT[] = {{u"", crtRegimeNormal},
                                    {u"1", crtSimplesNacional},
                                    {u"2", crtSimplesExcessoReceita},
                                    {u"3", crtRegimeNormal}};

// A missing code gives itNaoSomaTotalNFe with ok false, the same value as a real "0".
constexpr CodigoEnumerado kIndTot[] = {{u"0", itNaoSomaTotalNFe}, {u"1", itSomaTotalNFe}};

// Letters match in either case, so "2b" gives ECFModRef2B. The leading empty code makes
// ECFModRefVazio the result for absent text (ok true) and for unknown text (ok false).
constexpr CodigoEnumerado kECFModRef[] = {
    {u"", ECFModRefVazio}, {u"2B", ECFModRef2B}, {u"2C", ECFModRef2C}, {u"2D", ECFModRef2D}};

constexpr CodigoEnumerado kISSQNcSitTrib[] = {{u"", ISSQNcSitTribVazio},
                                              {u"N", ISSQNcSitTribNORMAL},
                                              {u"R", ISSQNcSitTribRETIDA},
                                              {u"S", ISSQNcSitTribSUBSTITUTA},
                                              {u"I", ISSQNcSitTribISENTA}};

constexpr CodigoEnumerado kDestinoOperacao[] = {
    {u"1", doInterna}, {u"2", doInterestadual}, {u"3", doExterior}};

constexpr CodigoEnumerado kConsumidorFinal[] = {{u"0", cfNao}, {u"1", cfConsumidorFinal}};

constexpr CodigoEnumerado kPresencaComprador[] = {{u"0", pcNao},
                                                  {u"1", pcPresencial},
                                                  {u"2", pcInternet},
                                                  {u"3", pcTeleatendimento},
                                                  {u"4", pcEntregaDomicilio},
                                                  {u"5", pcPresencialForaEstabelecimento},
                                                  {u"9", pcOutros}};

// The codes have two digits; "1" without its zero is unknown and gives fpDinheiro with ok false,
// the very value "01" gives with ok true.
constexpr CodigoEnumerado kFormaPagamento[] = {{u"01", fpDinheiro},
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
                                               {u"99", fpOutro}};

// A code from 10 to 98 is unknown and gives bcVisa, not bcOutros, with ok false; bcOutros needs an
// explicit "99".
constexpr CodigoEnumerado kBandeiraCartao[] = {
    {u"01", bcVisa},       {u"02", bcMasterCard}, {u"03", bcAmericanExpress}, {u"04", bcSorocred},
    {u"05", bcDinersClub}, {u"06", bcElo},        {u"07", bcHipercard},       {u"08", bcAura},
    {u"09", bcCabal},      {u"99", bcOutros}};

// The CF-e layout has no regime 2; it falls to the normal regime.
constexpr CodigoEnumerado kRegTrib[] = {
    {u"0", RTRegimeNormal}, {u"1", RTSimplesNacional}, {u"3", RTRegimeNormal}};

constexpr CodigoEnumerado kRegTribISSQN[] = {
    {u"0", RTISSNenhum},      {u"1", RTISSMicroempresaMunicipal},
    {u"2", RTISSEstimativa},  {u"3", RTISSSociedadeProfissionais},
    {u"4", RTISSCooperativa}, {u"5", RTISSMEI},
    {u"6", RTISSMEEPP}};

// There is no empty code, so a missing answer gives irSim, not irNao, with ok false.
constexpr CodigoEnumerado kIndRatISSQN[] = {{u"S", irSim}, {u"N", irNao}};

constexpr CodigoEnumerado kIndRegra[] = {{u"A", irArredondamento}, {u"T", irTruncamento}};

// Holds the codes of kFormaPagamento except 14, 15 and 90. "90" is fpSemPagamento there but
// unknown here, giving mpDinheiro with ok false.
constexpr CodigoEnumerado kCodigoMP[] = {{u"01", mpDinheiro},        {u"02", mpCheque},
                                         {u"03", mpCartaodeCredito}, {u"04", mpCartaodeDebito},
                                         {u"05", mpCreditoLoja},     {u"10", mpValeAlimentacao},
                                         {u"11", mpValeRefeicao},    {u"12", mpValePresente},
                                         {u"13", mpValeCombustivel}, {u"99", mpOutros}};

constexpr CodigoEnumerado kIndIEDest[] = {
    {u"1", inContribuinte}, {u"2", inIsento}, {u"9", inNaoContribuinte}};

// "1" is tvMaritima and "10" is tvEntradaSaidaFicta, while "01" is unknown and falls back to
// tvMaritima with ok false.
constexpr CodigoEnumerado kTipoViaTransp[] = {{u"1", tvMaritima},      {u"2", tvFluvial},
                                              {u"3", tvLacustre},      {u"4", tvAerea},
                                              {u"5", tvPostal},        {u"6", tvFerroviaria},
                                              {u"7", tvRodoviaria},    {u"8", tvConduto},
                                              {u"9", tvMeiosProprios}, {u"10", tvEntradaSaidaFicta},
                                              {u"11", tvCourier},      {u"12", tvHandcarry}};

constexpr CodigoEnumerado kTipoIntermedio[] = {
    {u"1", tiContaPropria}, {u"2", tiContaOrdem}, {u"3", tiEncomenda}};

constexpr CodigoEnumerado kIndISS[] = {
    {u"1", iiExigivel},           {u"2", iiNaoIncidencia}, {u"3", iiIsencao},
    {u"4", iiExportacao},         {u"5", iiImunidade},     {u"6", iiExigSuspDecisaoJudicial},
    {u"7", iiExigSuspProcessoAdm}};

// The codes are 1 and 2, not 0 and 1: "0" is unknown and gives iiSim with ok false.
constexpr CodigoEnumerado kIndIncentivo[] = {{u"1", iiSim}, {u"2", iiNao}};

constexpr CodigoEnumerado kTpIntegra[] = {
    {u"", tiNaoInformado}, {u"1", tiPagIntegrado}, {u"2", tiPagNaoIntegrado}};

constexpr CodigoEnumerado kTpNF[] = {{u"0", tnEntrada}, {u"1", tnSaida}};

}  // namespace

int StrToEnumerado(bool& ok, TextoView s, std::span<const CodigoEnumerado> tabela) {
  // -1 stands for "not found", so no table entry may carry it as its value: a match on such an
  // entry would be reported as unknown.
  int resultado = -1;
  // The last match wins: the first one met from the end.
  for (auto entrada = tabela.rbegin(); entrada != tabela.rend(); ++entrada) {
    if (entrada->codigo.size() == s.size() && IguaisSemCaixa(s, entrada->codigo)) {
      resultado = entrada->valor;
      break;
    }
  }
  ok = resultado != -1;
  // The fallback: with kTpNF, "7" leaves resultado at -1, ok becomes false and the value returned
  // is that of "0", tnEntrada. An empty table has no first entry, so -1 itself is returned.
  if (!ok && !tabela.empty()) resultado = tabela.front().valor;
  return resultado;
}

Texto EnumeradoToStr(int valor, std::span<const CodigoEnumerado> tabela) {
  TextoView codigo;
  // The loop has no break, so the last entry with the value wins. Over entries such as kCRT's,
  // crtRegimeNormal first picks "" and then "3", and "3" is the result.
  for (const CodigoEnumerado& entrada : tabela)
    if (entrada.valor == valor) codigo = entrada.codigo;
  // A value that is not in the table leaves the view empty, which looks the same as a value whose
  // code is empty, such as ipNenhum in kIndpag.
  return Texto(codigo);
}

// clang-format off
TIndicadorPagamento StrToIndpag(bool& ok, TextoView s) { return StrToEnumerado<TIndicadorPagamento>(ok, s, kIndpag); }
// These functions differ only in their enumeration and table. The type in angle brackets must be
// the one whose values fill the table, or the result would name an unrelated value.
TTipoImpressao StrToTpImp(bool& ok, TextoView s) { return StrToEnumerado<TTipoImpressao>(ok, s, kTpImp); }
TTipoEmissao StrToTpEmis(bool& ok, TextoView s) { return StrToEnumerado<TTipoEmissao>(ok, s, kTpEmis); }
TTipoAmbiente StrToTpAmb(bool& ok, TextoView s) { return StrToEnumerado<TTipoAmbiente>(ok, s, kTpAmb); }
TProcessoEmissao StrToprocEmi(bool& ok, TextoView s) { return StrToEnumerado<TProcessoEmissao>(ok, s, kProcEmi); }
TOrigemMercadoria StrToOrig(bool& ok, TextoView s) { return StrToEnumerado<TOrigemMercadoria>(ok, s, kOrig); }
TCSOSNIcms StrToCSOSNIcms(bool& ok, TextoView s) { return StrToEnumerado<TCSOSNIcms>(ok, s, kCSOSNIcms); }
// The lettered codes match in either case too: "10PART" gives cstPart10 and "sn" gives cstICMSSN.
TCSTIcms StrToCSTICMS(bool& ok, TextoView s) { return StrToEnumerado<TCSTIcms>(ok, s, kCSTIcms); }
TDeterminacaoBaseIcms StrTomodBC(bool& ok, TextoView s) { return StrToEnumerado<TDeterminacaoBaseIcms>(ok, s, kModBC); }
TDeterminacaoBaseIcmsST StrTomodBCST(bool& ok, TextoView s) { return StrToEnumerado<TDeterminacaoBaseIcmsST>(ok, s, kModBCST); }
TMotivoDesoneracaoICMS StrTomotDesICMS(bool& ok, TextoView s) { return StrToEnumerado<TMotivoDesoneracaoICMS>(ok, s, kMotDesICMS); }
TCstIpi StrToCSTIPI(bool& ok, TextoView s) { return StrToEnumerado<TCstIpi>(ok, s, kCSTIPI); }
TCstPis StrToCSTPIS(bool& ok, TextoView s) { return StrToEnumerado<TCstPis>(ok, s, kCSTPIS); }
TCstCofins StrToCSTCOFINS(bool& ok, TextoView s) { return StrToEnumerado<TCstCofins>(ok, s, kCSTCOFINS); }
TIndicadorProcesso StrToindProc(bool& ok, TextoView s) { return StrToEnumerado<TIndicadorProcesso>(ok, s, kIndProc); }
// "" and "3" give crtRegimeNormal with ok true; "4" gives the same value through the fallback,
// with ok false.
TCRT StrToCRT(bool& ok, TextoView s) { return StrToEnumerado<TCRT>(ok, s, kCRT); }
TIndicadorTotal StrToindTot(bool& ok, TextoView s) { return StrToEnumerado<TIndicadorTotal>(ok, s, kIndTot); }
TECFModRef StrToECFModRef(bool& ok, TextoView s) { return StrToEnumerado<TECFModRef>(ok, s, kECFModRef); }
TISSQNcSitTrib StrToISSQNcSitTrib(bool& ok, TextoView s) { return StrToEnumerado<TISSQNcSitTrib>(ok, s, kISSQNcSitTrib); }
TDestinoOperacao StrToDestinoOperacao(bool& ok, TextoView s) { return StrToEnumerado<TDestinoOperacao>(ok, s, kDestinoOperacao); }
TConsumidorFinal StrToConsumidorFinal(bool& ok, TextoView s) { return StrToEnumerado<TConsumidorFinal>(ok, s, kConsumidorFinal); }
TPresencaComprador StrToPresencaComprador(bool& ok, TextoView s) { return StrToEnumerado<TPresencaComprador>(ok, s, kPresencaComprador); }
TFormaPagamento StrToFormaPagamento(bool& ok, TextoView s) { return StrToEnumerado<TFormaPagamento>(ok, s, kFormaPagamento); }
TBandeiraCartao StrToBandeiraCartao(bool& ok, TextoView s) { return StrToEnumerado<TBandeiraCartao>(ok, s, kBandeiraCartao); }
// Three codes end in RTRegimeNormal: "0" and "3" with ok true, and "2" with ok false.
TRegTrib StrToRegTrib(bool& ok, TextoView s) { return StrToEnumerado<TRegTrib>(ok, s, kRegTrib); }
TRegTribISSQN StrToRegTribISSQN(bool& ok, TextoView s) { return StrToEnumerado<TRegTribISSQN>(ok, s, kRegTribISSQN); }
TindRatISSQN StrToindRatISSQN(bool& ok, TextoView s) { return StrToEnumerado<TindRatISSQN>(ok, s, kIndRatISSQN); }
TindRegra StrToindRegra(bool& ok, TextoView s) { return StrToEnumerado<TindRegra>(ok, s, kIndRegra); }
TCodigoMP StrToCodigoMP(bool& ok, TextoView s) { return StrToEnumerado<TCodigoMP>(ok, s, kCodigoMP); }
TindIEDest StrToindIEDest(bool& ok, TextoView s) { return StrToEnumerado<TindIEDest>(ok, s, kIndIEDest); }
TTipoViaTransp StrToTipoViaTransp(bool& ok, TextoView s) { return StrToEnumerado<TTipoViaTransp>(ok, s, kTipoViaTransp); }
TTipoIntermedio StrToTipoIntermedio(bool& ok, TextoView s) { return StrToEnumerado<TTipoIntermedio>(ok, s, kTipoIntermedio); }
TindISS StrToindISS(bool& ok, TextoView s) { return StrToEnumerado<TindISS>(ok, s, kIndISS); }
TindIncentivo StrToindIncentivo(bool& ok, TextoView s) { return StrToEnumerado<TindIncentivo>(ok, s, kIndIncentivo); }
TtpIntegra StrTotpIntegra(bool& ok, TextoView s) { return StrToEnumerado<TtpIntegra>(ok, s, kTpIntegra); }
TTipoNFe StrToTpNF(bool& ok, TextoView s) { return StrToEnumerado<TTipoNFe>(ok, s, kTpNF); }
// clang-format on

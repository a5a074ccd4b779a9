#pragma once
// Coded fields of the fiscal layouts as enumerations, and the conversions
// from a tag's text to them. The enumerations are plain (unscoped) so members
// read as in the layouts' vocabulary (cst00, teNormal); an ordinal is the
// member's position. Member names of different enumerations never repeat
// (ipVista/ipSEFAZ, taProducao/taUsoPermitido, tiSemGeracao/tiContaPropria/
// tiNaoInformado, iiExigivel/iiSim, irSim/irArredondamento), so no enumeration
// needs a scope; the compiler would reject a repeat.
// The tables used by the NF-e layout only are in ConversaoNFe.h.
#include <span>

#include "xml/Texto.h"

enum TIndicadorPagamento : int { ipVista, ipPrazo, ipOutras, ipNenhum };
enum TTipoImpressao : int {
  tiSemGeracao,
  tiRetrato,
  tiPaisagem,
  tiSimplificado,
  tiNFCe,
  tiMsgEletronica
};
enum TTipoEmissao : int {
  teNormal,
  teContingencia,
  teSCAN,
  teDPEC,
  teFSDA,
  teSVCAN,
  teSVCRS,
  teSVCSP,
  teOffLine
};
enum TTipoAmbiente : int { taProducao, taHomologacao };
enum TProcessoEmissao : int {
  peAplicativoContribuinte,
  peAvulsaFisco,
  peAvulsaContribuinte,
  peContribuinteAplicativoFisco
};
enum TOrigemMercadoria : int {
  oeNacional,
  oeEstrangeiraImportacaoDireta,
  oeEstrangeiraAdquiridaBrasil,
  oeNacionalConteudoImportacaoSuperior40,
  oeNacionalProcessosBasicos,
  oeNacionalConteudoImportacaoInferiorIgual40,
  oeEstrangeiraImportacaoDiretaSemSimilar,
  oeEstrangeiraAdquiridaBrasilSemSimilar,
  oeNacionalConteudoImportacaoSuperior70
};
enum TCSOSNIcms : int {
  csosnVazio,
  csosn101,
  csosn102,
  csosn103,
  csosn201,
  csosn202,
  csosn203,
  csosn300,
  csosn400,
  csosn500,
  csosn900
};
enum TCSTIcms : int {
  cst00,
  cst10,
  cst20,
  cst30,
  cst40,
  cst41,
  cst45,
  cst50,
  cst51,
  cst60,
  cst70,
  cst80,
  cst81,
  cst90,
  cstPart10,
  cstPart90,
  cstRep41,
  cstVazio,
  cstICMSOutraUF,
  cstICMSSN,
  cstRep60
};
enum TDeterminacaoBaseIcms : int {
  dbiMargemValorAgregado,
  dbiPauta,
  dbiPrecoTabelado,
  dbiValorOperacao,
  dbiNenhum
};
enum TDeterminacaoBaseIcmsST : int {
  dbisPrecoTabelado,
  dbisListaNegativa,
  dbisListaPositiva,
  dbisListaNeutra,
  dbisMargemValorAgregado,
  dbisPauta
};
enum TMotivoDesoneracaoICMS : int {
  mdiTaxi,
  mdiDeficienteFisico,
  mdiProdutorAgropecuario,
  mdiFrotistaLocadora,
  mdiDiplomaticoConsular,
  mdiAmazoniaLivreComercio,
  mdiSuframa,
  mdiVendaOrgaosPublicos,
  mdiOutros,
  mdiDeficienteCondutor,
  mdiDeficienteNaoCondutor,
  mdiOrgaoFomento,
  mdiOlimpiadaRio2016,
  mdiSolicitadoFisco
};
enum TCstIpi : int {
  ipi00,
  ipi49,
  ipi50,
  ipi99,
  ipi01,
  ipi02,
  ipi03,
  ipi04,
  ipi05,
  ipi51,
  ipi52,
  ipi53,
  ipi54,
  ipi55
};
enum TCstPis : int {
  pis01,
  pis02,
  pis03,
  pis04,
  pis05,
  pis06,
  pis07,
  pis08,
  pis09,
  pis49,
  pis50,
  pis51,
  pis52,
  pis53,
  pis54,
  pis55,
  pis56,
  pis60,
  pis61,
  pis62,
  pis63,
  pis64,
  pis65,
  pis66,
  pis67,
  pis70,
  pis71,
  pis72,
  pis73,
  pis74,
  pis75,
  pis98,
  pis99
};
enum TCstCofins : int {
  cof01,
  cof02,
  cof03,
  cof04,
  cof05,
  cof06,
  cof07,
  cof08,
  cof09,
  cof49,
  cof50,
  cof51,
  cof52,
  cof53,
  cof54,
  cof55,
  cof56,
  cof60,
  cof61,
  cof62,
  cof63,
  cof64,
  cof65,
  cof66,
  cof67,
  cof70,
  cof71,
  cof72,
  cof73,
  cof74,
  cof75,
  cof98,
  cof99
};
enum TIndicadorProcesso : int {
  ipSEFAZ,
  ipJusticaFederal,
  ipJusticaEstadual,
  ipSecexRFB,
  ipOutros
};
enum TCRT : int { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal };
enum TIndicadorTotal : int { itSomaTotalNFe, itNaoSomaTotalNFe };
enum TECFModRef : int { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };
enum TISSQNcSitTrib : int {
  ISSQNcSitTribVazio,
  ISSQNcSitTribNORMAL,
  ISSQNcSitTribRETIDA,
  ISSQNcSitTribSUBSTITUTA,
  ISSQNcSitTribISENTA
};
enum TDestinoOperacao : int { doInterna, doInterestadual, doExterior };
enum TConsumidorFinal : int { cfNao, cfConsumidorFinal };
enum TPresencaComprador : int {
  pcNao,
  pcPresencial,
  pcInternet,
  pcTeleatendimento,
  pcEntregaDomicilio,
  pcPresencialForaEstabelecimento,
  pcOutros
};
enum TFormaPagamento : int {
  fpDinheiro,
  fpCheque,
  fpCartaoCredito,
  fpCartaoDebito,
  fpCreditoLoja,
  fpValeAlimentacao,
  fpValeRefeicao,
  fpValePresente,
  fpValeCombustivel,
  fpDuplicataMercantil,
  fpBoletoBancario,
  fpSemPagamento,
  fpOutro
};
enum TBandeiraCartao : int {
  bcVisa,
  bcMasterCard,
  bcAmericanExpress,
  bcSorocred,
  bcDinersClub,
  bcElo,
  bcHipercard,
  bcAura,
  bcCabal,
  bcOutros
};
enum TRegTrib : int { RTSimplesNacional, RTRegimeNormal };
enum TRegTribISSQN : int {
  RTISSMicroempresaMunicipal,
  RTISSEstimativa,
  RTISSSociedadeProfissionais,
  RTISSCooperativa,
  RTISSMEI,
  RTISSMEEPP,
  RTISSNenhum
};
enum TindRatISSQN : int { irSim, irNao };
enum TindRegra : int { irArredondamento, irTruncamento };
enum TCodigoMP : int {
  mpDinheiro,
  mpCheque,
  mpCartaodeCredito,
  mpCartaodeDebito,
  mpCreditoLoja,
  mpValeAlimentacao,
  mpValeRefeicao,
  mpValePresente,
  mpValeCombustivel,
  mpOutros
};
enum TindIEDest : int { inContribuinte, inIsento, inNaoContribuinte };
enum TTipoViaTransp : int {
  tvMaritima,
  tvFluvial,
  tvLacustre,
  tvAerea,
  tvPostal,
  tvFerroviaria,
  tvRodoviaria,
  tvConduto,
  tvMeiosProprios,
  tvEntradaSaidaFicta,
  tvCourier,
  tvHandcarry
};
enum TTipoIntermedio : int { tiContaPropria, tiContaOrdem, tiEncomenda };
enum TindISS : int {
  iiExigivel,
  iiNaoIncidencia,
  iiIsencao,
  iiExportacao,
  iiImunidade,
  iiExigSuspDecisaoJudicial,
  iiExigSuspProcessoAdm
};
enum TindIncentivo : int { iiSim, iiNao };
enum TtpIntegra : int { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };
enum TTipoNFe : int { tnEntrada, tnSaida };

// One entry of a code table: a code of the layout and the ordinal it stands for.
// A table is a list of entries; the same ordinal may appear under two codes.
struct CodigoEnumerado {
  TextoView codigo;
  int valor;
};

// Finds `s` among the codes, whole text, ignoring letter case, no trimming.
// Every entry is walked (a later match would win). When no code matches, `ok`
// becomes false and the first entry's ordinal is returned; never throws.
int StrToEnumerado(bool& ok, TextoView s, std::span<const CodigoEnumerado> tabela);
// The same lookup giving the enumeration itself.
template <typename E>
E StrToEnumerado(bool& ok, TextoView s, std::span<const CodigoEnumerado> tabela) {
  return static_cast<E>(StrToEnumerado(ok, s, tabela));
}
// The code of the last entry holding `valor`; the empty text when none does.
Texto EnumeradoToStr(int valor, std::span<const CodigoEnumerado> tabela);

// Text of a tag to its enumeration. An unlisted code gives the table's first
// member and ok = false; the readers carry on with that member.
TIndicadorPagamento StrToIndpag(bool& ok, TextoView s);
TTipoImpressao StrToTpImp(bool& ok, TextoView s);
TTipoEmissao StrToTpEmis(bool& ok, TextoView s);
TTipoAmbiente StrToTpAmb(bool& ok, TextoView s);
TProcessoEmissao StrToprocEmi(bool& ok, TextoView s);
TOrigemMercadoria StrToOrig(bool& ok, TextoView s);
TCSOSNIcms StrToCSOSNIcms(bool& ok, TextoView s);
TCSTIcms StrToCSTICMS(bool& ok, TextoView s);
TDeterminacaoBaseIcms StrTomodBC(bool& ok, TextoView s);
TDeterminacaoBaseIcmsST StrTomodBCST(bool& ok, TextoView s);
TMotivoDesoneracaoICMS StrTomotDesICMS(bool& ok, TextoView s);
TCstIpi StrToCSTIPI(bool& ok, TextoView s);
TCstPis StrToCSTPIS(bool& ok, TextoView s);
TCstCofins StrToCSTCOFINS(bool& ok, TextoView s);
TIndicadorProcesso StrToindProc(bool& ok, TextoView s);
TCRT StrToCRT(bool& ok, TextoView s);
TIndicadorTotal StrToindTot(bool& ok, TextoView s);
TECFModRef StrToECFModRef(bool& ok, TextoView s);
TISSQNcSitTrib StrToISSQNcSitTrib(bool& ok, TextoView s);
TDestinoOperacao StrToDestinoOperacao(bool& ok, TextoView s);
TConsumidorFinal StrToConsumidorFinal(bool& ok, TextoView s);
TPresencaComprador StrToPresencaComprador(bool& ok, TextoView s);
TFormaPagamento StrToFormaPagamento(bool& ok, TextoView s);
TBandeiraCartao StrToBandeiraCartao(bool& ok, TextoView s);
TRegTrib StrToRegTrib(bool& ok, TextoView s);
TRegTribISSQN StrToRegTribISSQN(bool& ok, TextoView s);
TindRatISSQN StrToindRatISSQN(bool& ok, TextoView s);
TindRegra StrToindRegra(bool& ok, TextoView s);
TCodigoMP StrToCodigoMP(bool& ok, TextoView s);
TindIEDest StrToindIEDest(bool& ok, TextoView s);
TTipoViaTransp StrToTipoViaTransp(bool& ok, TextoView s);
TTipoIntermedio StrToTipoIntermedio(bool& ok, TextoView s);
TindISS StrToindISS(bool& ok, TextoView s);
TindIncentivo StrToindIncentivo(bool& ok, TextoView s);
TtpIntegra StrTotpIntegra(bool& ok, TextoView s);
TTipoNFe StrToTpNF(bool& ok, TextoView s);

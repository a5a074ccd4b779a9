/*
 * Reads the groups that follow the totals from the tag reader into the model. A step makes a group
 * current with rExtrai and reads its own fields before going down a level, because field reads
 * apply to the current group. Runs of similar fields go through constant tables of tag and member
 * pointer, repeated groups through LerRepetidos. LerGruposFinais is the entry point and needs the
 * document version already read, since it decides how payments are found.
 */
#include "nfe/NFeRFechamento.h"

#include "nfe/NFeR.h"
#include "nfe/NFeRCampos.h"
#include "xml/Variant.h"

namespace nfe {
namespace {

constexpr CampoTexto<TTransporta> kTextosTransporta[] = {{u"xNome", &TTransporta::xNome},
                                                         {u"IE", &TTransporta::IE},
                                                         {u"xEnder", &TTransporta::xEnder},
                                                         {u"xMun", &TTransporta::xMun},
                                                         {u"UF", &TTransporta::UF}};

constexpr CampoValor<TretTransp> kValoresRetTransp[] = {
    {u"vServ", tcDe2, &TretTransp::vServ},
    {u"vBCRet", tcDe2, &TretTransp::vBCRet},
    {u"pICMSRet", tcDe2, &TretTransp::pICMSRet},
    {u"vICMSRet", tcDe2, &TretTransp::vICMSRet}};

// The pointers are to the base struct, so the same table fills veicTransp and each reboque;
// LerTextos casts the target to TVeiculoCampos first.
constexpr CampoTexto<TVeiculoCampos> kTextosVeiculo[] = {{u"placa", &TVeiculoCampos::placa},
                                                         {u"UF", &TVeiculoCampos::UF},
                                                         {u"RNTC", &TVeiculoCampos::RNTC}};

void LerVol(TLeitor& leitor, TVolCollectionItem& vol) {
  vol.qVol = LerInteiro(leitor, u"qVol");
  vol.esp = LerTexto(leitor, u"esp");
  vol.marca = LerTexto(leitor, u"marca");
  vol.nVol = LerTexto(leitor, u"nVol");
  vol.pesoL = LerValor(leitor, u"pesoL", tcDe3);
  vol.pesoB = LerValor(leitor, u"pesoB", tcDe3);
  // Comes after the volume's own fields, as extracting lacres at level 3 changes the current
  // group.
  LerRepetidos(leitor, 3, u"lacres", vol.Lacres,
               [&](TLacresCollectionItem& lacre) { lacre.nLacre = LerTexto(leitor, u"nLacre"); });
}

void LerTransp(TLeitor& leitor, TTransp& transp) {
  // Without transp everything stays as it was, including Vol and Reboque, which are emptied only
  // further down.
  if (leitor.rExtrai(1, u"transp").empty()) return;
  // modFrete, vagao and balsa belong to transp itself, so they are read before a level 2 group
  // becomes current.
  transp.modFrete = LerCodigo(leitor, u"modFrete", StrTomodFrete);
  transp.vagao = LerTexto(leitor, u"vagao");
  transp.balsa = LerTexto(leitor, u"balsa");

  if (!leitor.rExtrai(2, u"transporta").empty()) {
    transp.Transporta.CNPJCPF = leitor.rCampoCNPJCPF();
    LerTextos<TTransporta>(leitor, transp.Transporta, kTextosTransporta);
  }
  if (!leitor.rExtrai(2, u"retTransp").empty()) {
    LerValores<TretTransp>(leitor, transp.retTransp, kValoresRetTransp);
    // Read apart from the table above, which can hold only Currency members.
    transp.retTransp.CFOP = LerTexto(leitor, u"CFOP", tcEsp);
    // Strict: an empty or non-numeric cMunFG stops the reading.
    transp.retTransp.cMunFG = InteiroDeTexto(LerTexto(leitor, u"cMunFG"));
  }
  if (!leitor.rExtrai(2, u"veicTransp").empty())
    LerTextos<TVeiculoCampos>(leitor, transp.veicTransp, kTextosVeiculo);
  LerRepetidos(leitor, 2, u"reboque", transp.Reboque, [&](TreboqueCollectionItem& reboque) {
    LerTextos<TVeiculoCampos>(leitor, reboque, kTextosVeiculo);
  });
  // Numbering starts at 1 and ends at the first empty result: with two vol elements, the third
  // extraction stops the loop.
  LerRepetidos(leitor, 2, u"vol", transp.Vol,
               [&](TVolCollectionItem& vol) { LerVol(leitor, vol); });
}

// fat and dup are looked for in the whole document, not only inside cobr.
void LerCobr(TLeitor& leitor, TCobr& cobr) {
  // cobr serves only as a gate: when it is missing, fat and dup are not looked for.
  if (leitor.rExtrai(1, u"cobr").empty()) return;
  if (!leitor.rExtrai(1, u"fat").empty()) {
    cobr.Fat.nFat = LerTexto(leitor, u"nFat");
    cobr.Fat.vOrig = LerValor(leitor, u"vOrig");
    cobr.Fat.vDesc = LerValor(leitor, u"vDesc");
    cobr.Fat.vLiq = LerValor(leitor, u"vLiq");
  }
  LerRepetidos(leitor, 1, u"dup", cobr.Dup, [&](TDupCollectionItem& dup) {
    dup.nDup = LerTexto(leitor, u"nDup");
    dup.dVenc = LerData(leitor, u"dVenc", tcDat);
    dup.vDup = LerValor(leitor, u"vDup");
  });
}

void LerPagamento(TLeitor& leitor, TpagCollectionItem& pagamento) {
  pagamento.indPag = LerCodigo(leitor, u"indPag", StrToIndpag);
  pagamento.tPag = LerCodigo(leitor, u"tPag", StrToFormaPagamento);
  pagamento.vPag = LerValor(leitor, u"vPag");
  // Without card the remaining members keep the values of a new item.
  if (leitor.rExtrai(2, u"card").empty()) return;
  pagamento.tpIntegra = LerCodigo(leitor, u"tpIntegra", StrTotpIntegra);
  pagamento.CNPJ = LerTexto(leitor, u"CNPJ");
  pagamento.tBand = LerCodigo(leitor, u"tBand", StrToBandeiraCartao);
  pagamento.cAut = LerTexto(leitor, u"cAut");
}

// Below 3.00 there are no payments; below 4.00 each pag element is one
// payment, from 4.00 each detPag. The version alone decides.
void LerPag(TLeitor& leitor, TpagCollection& pag, double versao) {
  // Returns before Clear, so for version 2.00 the collection is left untouched.
  if (versao < 3.0) return;
  pag.Clear();
  TNomeTag tag = u"pag";
  // For 4.00, one pag holding two detPag gives two payments, and vTroco is read while pag is
  // current; for 3.10, two pag elements give two payments.
  if (versao >= 4.0) {
    if (!leitor.rExtrai(1, u"pag").empty()) pag.vTroco = LerValor(leitor, u"vTroco");
    tag = u"detPag";
  }
  LerRepetidos(leitor, 1, tag, pag,
               [&](TpagCollectionItem& pagamento) { LerPagamento(leitor, pagamento); });
}

}  // namespace

void TNFeR::LerGruposFinais() {
  TNFe& nfe = *nfe_;
  LerTransp(leitor_, nfe.Transp);
  LerCobr(leitor_, nfe.Cobr);
  // LerInfNFe stores this version at the start of LerXml; run before that, LerPag would choose its
  // branch from a version that is not the document's.
  LerPag(leitor_, nfe.pag, nfe.infNFe.Versao());
  LerInfAdic(leitor_, nfe.InfAdic);
  LerExporta(leitor_, nfe.exporta);
  LerCompra(leitor_, nfe.compra);
  LerCana(leitor_, nfe.cana);
  LerInfRespTec(leitor_, nfe.infRespTec);
  ::LerSignature(leitor_, nfe.signature);
  LerInfNFeSupl(leitor_, nfe.infNFeSupl);
  LerProtNFe(leitor_, nfe.procNFe);
}

}  // namespace nfe

/*
 * Fills the model's additional information, export, purchase, sugar cane, technical contact, QR
 * code and authorization protocol from the tag reader. Every reader starts with rExtrai at level
 * 1, which both tests for the element and makes it the current group, so an absent element leaves
 * the target object untouched. Flat text fields go through tables that pair a tag with a member,
 * while codes, numbers and dates are read one by one. Nested repetitions come after the direct
 * fields, because they move the current group.
 */
#include "nfe/NFeRCampos.h"
#include "nfe/NFeRFechamento.h"
#include "xml/Variant.h"

namespace nfe {
namespace {

// obsCont and obsFisco: the field name is an attribute of the element.
template <class Colecao>
void LerObservacoes(TLeitor& leitor, const TNomeTag& tag, Colecao& colecao) {
  LerRepetidos(leitor, 2, tag, colecao, [&](TObservacaoCampos& obs) {
    obs.xCampo = leitor.rAtributo(u"xCampo").AsTexto();
    obs.xTexto = LerTexto(leitor, u"xTexto");
  });
}

// The string is the tag searched for and the pointer is the member filled, so their spellings may
// differ: UFEmbarq in the document goes to UFembarq.
constexpr CampoTexto<TExporta> kTextosExporta[] = {{u"UFEmbarq", &TExporta::UFembarq},
                                                   {u"xLocEmbarq", &TExporta::xLocEmbarq},
                                                   {u"UFSaidaPais", &TExporta::UFSaidaPais},
                                                   {u"xLocExporta", &TExporta::xLocExporta},
                                                   {u"xLocDespacho", &TExporta::xLocDespacho}};

constexpr CampoTexto<TCompra> kTextosCompra[] = {
    {u"xNEmp", &TCompra::xNEmp}, {u"xPed", &TCompra::xPed}, {u"xCont", &TCompra::xCont}};

constexpr CampoTexto<TinfRespTec> kTextosInfRespTec[] = {{u"CNPJ", &TinfRespTec::CNPJ},
                                                         {u"xContato", &TinfRespTec::xContato},
                                                         {u"email", &TinfRespTec::email},
                                                         {u"fone", &TinfRespTec::fone},
                                                         {u"hashCSRT", &TinfRespTec::hashCSRT}};

// chNFe stays text because a 44-digit access key fits no built-in integer type.
constexpr CampoTexto<TProcNFe> kTextosProtNFe[] = {
    {u"verAplic", &TProcNFe::verAplic}, {u"chNFe", &TProcNFe::chNFe},
    {u"nProt", &TProcNFe::nProt},       {u"digVal", &TProcNFe::digVal},
    {u"xMotivo", &TProcNFe::xMotivo},   {u"xMsg", &TProcNFe::xMsg}};

// Works on a copy and cuts only the first occurrence; without a match the text comes back
// unchanged.
Texto SemPrimeira(TextoView texto, TextoView trecho) {
  Texto r(texto);
  const std::size_t p = r.find(trecho);
  if (p != Texto::npos) r.erase(p, trecho.size());
  return r;
}

}  // namespace

void LerInfAdic(TLeitor& leitor, TInfAdic& infAdic) {
  if (leitor.rExtrai(1, u"infAdic").empty()) return;
  infAdic.infAdFisco = LerTexto(leitor, u"infAdFisco");
  infAdic.infCpl = LerTexto(leitor, u"infCpl");
  LerObservacoes(leitor, u"obsCont", infAdic.obsCont);
  LerObservacoes(leitor, u"obsFisco", infAdic.obsFisco);
  LerRepetidos(leitor, 2, u"procRef", infAdic.procRef, [&](TprocRefCollectionItem& proc) {
    proc.nProc = LerTexto(leitor, u"nProc");
    proc.indProc = LerCodigo(leitor, u"indProc", StrToindProc);
  });
}

void LerExporta(TLeitor& leitor, TExporta& exporta) {
  if (!leitor.rExtrai(1, u"exporta").empty()) LerTextos<TExporta>(leitor, exporta, kTextosExporta);
}

void LerCompra(TLeitor& leitor, TCompra& compra) {
  if (!leitor.rExtrai(1, u"compra").empty()) LerTextos<TCompra>(leitor, compra, kTextosCompra);
}

void LerCana(TLeitor& leitor, TCana& cana) {
  if (leitor.rExtrai(1, u"cana").empty()) return;
  cana.safra = LerTexto(leitor, u"safra");
  cana.ref = LerTexto(leitor, u"ref");
  cana.qTotMes = LerDouble(leitor, u"qTotMes", tcDe10);
  cana.qTotAnt = LerDouble(leitor, u"qTotAnt", tcDe10);
  cana.qTotGer = LerDouble(leitor, u"qTotGer", tcDe10);
  cana.vFor = LerValor(leitor, u"vFor");
  cana.vTotDed = LerValor(leitor, u"vTotDed");
  cana.vLiqFor = LerValor(leitor, u"vLiqFor");
  // If a day does not convert, the exception leaves with the totals above already stored and the
  // deductions not yet read.
  LerRepetidos(leitor, 2, u"forDia", cana.fordia, [&](TForDiaCollectionItem& dia) {
    // Strict: a missing or non-numeric day stops the reading.
    dia.dia = InteiroDeTexto(leitor.rAtributo(u"dia").AsTexto());
    dia.qtde = LerValor(leitor, u"qtde", tcDe10);
  });
  LerRepetidos(leitor, 2, u"deduc", cana.deduc, [&](TDeducCollectionItem& deducao) {
    deducao.xDed = LerTexto(leitor, u"xDed");
    deducao.vDed = LerValor(leitor, u"vDed");
  });
}

void LerInfRespTec(TLeitor& leitor, TinfRespTec& infRespTec) {
  if (leitor.rExtrai(1, u"infRespTec").empty()) return;
  LerTextos<TinfRespTec>(leitor, infRespTec, kTextosInfRespTec);
  // Kept as a number and so outside the text table; leading zeros are lost, 01 becoming 1.
  infRespTec.idCSRT = LerInteiro(leitor, u"idCSRT");
}

void LerInfNFeSupl(TLeitor& leitor, TinfNFeSupl& infNFeSupl) {
  if (leitor.rExtrai(1, u"infNFeSupl").empty()) return;
  // The inner call removes the opening CDATA mark and the outer one the closing mark: a CDATA
  // section around abc first becomes abc]]> and then abc. Text without the marks passes through
  // both calls unchanged.
  infNFeSupl.qrCode = SemPrimeira(SemPrimeira(LerTexto(leitor, u"qrCode"), u"<![CDATA["), u"]]>");
  infNFeSupl.urlChave = LerTexto(leitor, u"urlChave");
}

void LerProtNFe(TLeitor& leitor, TProcNFe& procNFe) {
  if (leitor.rExtrai(1, u"protNFe").empty()) return;
  // The fields are looked up in the whole protNFe element, with no deeper group opened first.
  procNFe.tpAmb = LerCodigo(leitor, u"tpAmb", StrToTpAmb);
  LerTextos<TProcNFe>(leitor, procNFe, kTextosProtNFe);
  procNFe.dhRecbto = LerData(leitor, u"dhRecbto", tcDatHor);
  procNFe.cStat = LerInteiro(leitor, u"cStat");
  procNFe.cMsg = LerInteiro(leitor, u"cMsg");
}

}  // namespace nfe

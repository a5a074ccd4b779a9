/*
 * Builds complete XML texts for NF-e events and for CT-e, MDF-e and NFS-e documents and events,
 * each returned as a string ready to be stored in a folder. Fixed keys tie a system's document to
 * its events, while the NF-e keys carried or included come from the caller. Several texts
 * therefore hold an NF-e key, or an event type also used by NF-e, without being NF-e files.
 * EventoMDFe is the common envelope for the MDF-e events with details, and the NFS-e event
 * encloses the request that can also stand alone.
 */
#pragma once
// Small files of our own for the audit tests: NF-e events of either
// environment, and documents and events of the other fiscal systems a folder
// may hold (CT-e, MDF-e, NFS-e), written as their layouts write them.
#include <optional>
#include <string>

#include "Documentos.h"

namespace docs {

// The CT-e and MDF-e keys have the 44-character layout of an NF-e key and differ from each other
// only in the model, characters 21 and 22: 57 and 58. All three keys contain kCnpj.
inline const std::string KCTe = "35240611222333000181570010000000011000000010";
inline const std::string KMDFe = "35240611222333000181580010000000011000000010";
// This key has 50 characters, not 44, and starts with 3550308, the town code that the MDF-e texts
// also use.
inline const std::string KNFSe = "35503082211222333000181000000000000124060000000017";

// Must come first in a text, with nothing before it, so the parts meant for embedding leave it
// out.
inline std::string Declaracao() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
}

// An NF-e event registered (cStat 135): its request of environment tpAmb and
// its answer of tpAmbResposta (the same when none is given).
inline std::string EventoNFe(const std::string& chNFe, const std::string& tpEvento, int tpAmb = 1,
                             std::optional<int> tpAmbResposta = std::nullopt,
                             const std::string& detalhes = "<descEvento>x</descEvento>") {
  // Unlike ProcEvento, the status is fixed and the environments vary. With tpAmb 2 and no
  // tpAmbResposta both parts say 2; with tpAmbResposta 1 the request says 2 and the answer 1. The
  // details go into detEvento as raw XML, so they must be well formed.
  return Declaracao() +
         "<procEventoNFe versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><evento "
         "versao=\"1.00\"><infEvento Id=\"ID" +
         tpEvento + chNFe + "01\"><cOrgao>35</cOrgao><tpAmb>" + std::to_string(tpAmb) +
         "</tpAmb><CNPJ>" + kCnpj + "</CNPJ><chNFe>" + chNFe +
         "</chNFe><dhEvento>2026-06-11T10:00:00-03:00</dhEvento><tpEvento>" + tpEvento +
         "</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento "
         "versao=\"1.00\">" +
         detalhes +
         "</detEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento><tpAmb>" +
         std::to_string(tpAmbResposta.value_or(tpAmb)) +
         "</tpAmb><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento "
         "registrado</xMotivo><chNFe>" +
         chNFe + "</chNFe><tpEvento>" + tpEvento +
         "</tpEvento><nSeqEvento>1</nSeqEvento><nProt>135260000000099</nProt></infEvento>"
         "</retEvento></procEventoNFe>";
}

// A CT-e whose infNFe lists the NF-e it carries.
inline std::string CTe(const std::string& transportada) {
  // The document's own key is KCTe, in Id and chCTe. The NF-e key appears only in a chave tag
  // under infDoc, so it names cargo and not this document. The amounts, too, are freight and cargo
  // values, not a note's total.
  return Declaracao() +
         "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><CTe "
         "xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte Id=\"CTe" +
         KCTe +
         "\" versao=\"4.00\"><ide><cUF>35</cUF><cCT>00000001</cCT><CFOP>5353</CFOP><natOp>"
         "TRANSPORTE</natOp><mod>57</mod><serie>1</serie><nCT>1</nCT><dhEmi>2024-06-10T10:00:00-"
         "03:00</dhEmi><tpAmb>1</tpAmb></ide><emit><CNPJ>" +
         kCnpj +
         "</CNPJ></emit><vPrest><vTPrest>150.00</vTPrest></vPrest><infCTeNorm><infCarga><vCarga>"
         "1000.00</vCarga></infCarga><infDoc><infNFe><chave>" +
         transportada +
         "</chave></infNFe></infDoc></infCTeNorm></infCte></CTe><protCTe versao=\"4.00\"><infProt>"
         "<tpAmb>1</tpAmb><chCTe>" +
         KCTe +
         "</chCTe><nProt>135240000000002</nProt><cStat>100</cStat></infProt></protCTe>"
         "</cteProc>";
}

// An MDF-e whose unloading town lists the NF-e it carries.
inline std::string MDFe(const std::string& transportada) {
  // Here the carried key sits in a chNFe tag, the same tag name a note's protocol and events use
  // for their own key. Only its place under infMunDescarga, and the namespace of the root, show
  // that it is cargo. The document's own key is KMDFe.
  return Declaracao() +
         "<mdfeProc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><MDFe><infMDFe "
         "Id=\"MDFe" +
         KMDFe +
         "\" versao=\"3.00\"><ide><cUF>35</cUF><tpAmb>1</tpAmb><mod>58</mod><serie>1</serie>"
         "<nMDF>1</nMDF><dhEmi>2024-06-10T10:00:00-03:00</dhEmi></ide><emit><CNPJ>" +
         kCnpj +
         "</CNPJ></emit><infDoc><infMunDescarga><cMunDescarga>3550308</cMunDescarga>"
         "<xMunDescarga>SAO PAULO</xMunDescarga><infNFe><chNFe>" +
         transportada +
         "</chNFe></infNFe></infMunDescarga></infDoc><tot><qNFe>1</qNFe><vCarga>1000.00</vCarga>"
         "</tot></infMDFe></MDFe><protMDFe versao=\"3.00\"><infProt><tpAmb>1</tpAmb><chMDFe>" +
         KMDFe + "</chMDFe><cStat>100</cStat></infProt></protMDFe></mdfeProc>";
}

// An MDF-e event: Encerramento is 110112, as an NF-e's cancellation by
// substitution; Inclusão de DF-e (110115) names NF-e keys in its details.
inline std::string EventoMDFe(const std::string& tpEvento, const std::string& detalhes) {
  // The event is always about KMDFe, named in chMDFe in both request and answer, and is always
  // registered with cStat 135. Whatever detalhes holds goes into detEvento as raw XML, the one
  // place where an NF-e key can enter.
  return Declaracao() +
         "<procEventoMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" "
         "versao=\"3.00\"><eventoMDFe "
         "versao=\"3.00\"><infEvento Id=\"ID" +
         tpEvento + KMDFe + "01\"><cOrgao>35</cOrgao><tpAmb>1</tpAmb><CNPJ>" + kCnpj +
         "</CNPJ><chMDFe>" + KMDFe +
         "</chMDFe><dhEvento>2024-06-11T10:00:00-03:00</dhEvento><tpEvento>" + tpEvento +
         "</tpEvento><nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"3.00\">" + detalhes +
         "</detEvento></infEvento></eventoMDFe><retEventoMDFe versao=\"3.00\"><infEvento><tpAmb>1"
         "</tpAmb><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento "
         "registrado</xMotivo><chMDFe>" +
         KMDFe + "</chMDFe><tpEvento>" + tpEvento +
         "</tpEvento><nSeqEvento>1</nSeqEvento></infEvento></retEventoMDFe></procEventoMDFe>";
}
// Names no NF-e at all: the type 110112 is the only thing it has in common with an NF-e
// cancellation.
inline std::string EncerramentoMDFe() {
  return EventoMDFe("110112",
                    "<evEncMDFe><descEvento>Encerramento</descEvento><nProt>958240000000001</nProt>"
                    "<dtEnc>2024-06-11</dtEnc><cUF>35</cUF><cMun>3550308</cMun></evEncMDFe>");
}
// The included key is in a chNFe tag inside the details, while the event itself still belongs to
// KMDFe.
inline std::string InclusaoDFeMDFe(const std::string& incluida) {
  return EventoMDFe("110115",
                    "<evIncDFeMDFe><descEvento>Inclusao DF-e</descEvento><infDoc><cMunDescarga>"
                    "3550308</cMunDescarga><chNFe>" +
                        incluida + "</chNFe></infDoc></evIncDFeMDFe>");
}

// An answer naming no key: the file's namespace says whose it is.
inline std::string RejeicaoMDFe() {
  // With no chMDFe and no request part, neither a key nor its model can be read from the text. The
  // type 110112 does not settle it either, since NF-e events use the same number.
  return Declaracao() +
         "<retEventoMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><infEvento>"
         "<tpAmb>1</tpAmb><cOrgao>35</cOrgao><cStat>573</cStat><xMotivo>Duplicidade de evento"
         "</xMotivo><tpEvento>110112</tpEvento></infEvento></retEventoMDFe>";
}

// The type 110111 goes with a chCTe tag here, and the key has model 57. No NF-e key appears, so
// the text cancels the CT-e alone.
inline std::string CancelamentoCTe() {
  return Declaracao() +
         "<procEventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><eventoCTe "
         "versao=\"4.00\"><infEvento Id=\"ID110111" +
         KCTe + "01\"><cOrgao>35</cOrgao><tpAmb>1</tpAmb><CNPJ>" + kCnpj + "</CNPJ><chCTe>" + KCTe +
         "</chCTe><dhEvento>2024-06-11T10:00:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
         "<nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"4.00\"><evCancCTe><descEvento>"
         "Cancelamento</descEvento></evCancCTe></detEvento></infEvento></eventoCTe><retEventoCTe "
         "versao=\"4.00\"><infEvento><tpAmb>1</tpAmb><cStat>135</cStat><chCTe>" +
         KCTe + "</chCTe><tpEvento>110111</tpEvento></infEvento></retEventoCTe></procEventoCTe>";
}

// The national NFS-e's cancellation: the registered event and the request alone.
inline std::string PedidoCancelamentoNFSe() {
  // Has no declaration and no namespace, so that EventoCancelamentoNFSe can enclose it and lend it
  // the namespace of its root. The event type has no tag of its own: it shows in the element name
  // e101101 and at the end of the Id.
  return "<pedRegEvento versao=\"1.00\"><infPedReg Id=\"PRE" + KNFSe +
         "101101\"><tpAmb>1</tpAmb><verAplic>1.0</verAplic><dhEvento>2026-03-02T10:00:00-03:00"
         "</dhEvento><CNPJAutor>" +
         kCnpj + "</CNPJAutor><chNFSe>" + KNFSe +
         "</chNFSe><nPedRegEvento>1</nPedRegEvento><e101101><xDesc>Cancelamento de NFS-e</xDesc>"
         "<cMotivo>1</cMotivo><xMotivo>Erro na emissao</xMotivo></e101101></infPedReg>"
         "</pedRegEvento>";
}
inline std::string EventoCancelamentoNFSe() {
  // The root and its child are named evento and infEvento, as in an NF-e event request, so the
  // namespace is what tells them apart. The key is in a chNFSe tag only within the enclosed
  // request; the outer part has it just in the Id, between EVT and 10110101. Likewise tpAmb comes
  // from the request, while ambGer, with the value 2, is a separate field.
  return Declaracao() +
         "<evento xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.00\"><infEvento "
         "Id=\"EVT" +
         KNFSe +
         "10110101\"><verAplic>1.0</verAplic><ambGer>2</ambGer><nSeqEvento>1</nSeqEvento><dhProc>"
         "2026-03-02T10:00:05-03:00</dhProc><nDFe>1</nDFe>" +
         PedidoCancelamentoNFSe() + "</infEvento></evento>";
}
// The key stands only in the Id, after the prefix NFS, and tpAmb lies deeper, within the enclosed
// DPS. There is no protocol or cStat around the document.
inline std::string NFSe() {
  return Declaracao() +
         "<NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.00\"><infNFSe Id=\"NFS" +
         KNFSe +
         "\"><xLocEmi>Sao Paulo</xLocEmi><nNFSe>17</nNFSe><valores><vLiq>100.00</vLiq></valores>"
         "<DPS versao=\"1.00\"><infDPS "
         "Id=\"DPS1\"><tpAmb>1</tpAmb></infDPS></DPS></infNFSe></NFSe>";
}

}  // namespace docs

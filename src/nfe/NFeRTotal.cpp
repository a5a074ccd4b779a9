/*
 * Fills the model's Total from the document's total group. LerTotal extracts one level-2 group
 * after another, and the helpers read from whichever group is current, so each must run right
 * after its own extraction. A group that is not found is skipped.
 */
#include "nfe/CamposLeitor.h"
#include "nfe/NFeR.h"

namespace nfe {

void TNFeR::LerTotal() {
  TTotal& t = nfe_->Total;
  // Cleared before the early return, so that a document without total leaves no optional totals
  // from an earlier reading.
  t.ISTot.reset();
  t.IBSCBSTot.reset();
  t.vNFTot.reset();
  if (leitor_.rExtrai(1, u"total").empty()) return;
  if (!leitor_.rExtrai(2, u"ICMSTot").empty()) LerICMSTot();
  if (!leitor_.rExtrai(2, u"ISSQNtot").empty()) LerISSQNtot();
  if (!leitor_.rExtrai(2, u"retTrib").empty()) LerRetTrib();
  if (!leitor_.rExtrai(2, u"ISTot").empty()) t.ISTot.emplace().vIS = LerValor(leitor_, u"vIS");
  if (!leitor_.rExtrai(2, u"IBSCBSTot").empty()) LerIBSCBSTot();
  // A single value extracted like a group: its absence leaves the optional empty, distinct from
  // zero, which TotalPeloVNFTot tests.
  if (!leitor_.rExtrai(2, u"vNFTot").empty()) t.vNFTot = LerValor(leitor_, u"vNFTot");
}

void TNFeR::LerIBSCBSTot() {
  TIBSCBSTot& t = nfe_->Total.IBSCBSTot.emplace();
  // Read before gIBS is extracted, while IBSCBSTot is still the current group.
  t.vBCIBSCBS = LerValor(leitor_, u"vBCIBSCBS");
  // vIBS and vCBS are read inside their groups: gIBS also holds vIBSUF and
  // vIBSMun, and the totals of gMono name IBS and CBS as well.
  if (!leitor_.rExtrai(3, u"gIBS").empty()) t.gIBS.emplace().vIBS = LerValor(leitor_, u"vIBS");
  if (!leitor_.rExtrai(3, u"gCBS").empty()) t.gCBS.emplace().vCBS = LerValor(leitor_, u"vCBS");
}

// Needs ICMSTot as the current group: vBC, vPIS, vCOFINS and vOutro are also names in ISSQNtot.
void TNFeR::LerICMSTot() {
  TICMSTot& t = nfe_->Total.ICMSTot;
  t.vBC = LerValor(leitor_, u"vBC");
  t.vICMS = LerValor(leitor_, u"vICMS");
  t.vICMSDeson = LerValor(leitor_, u"vICMSDeson");
  t.vFCPUFDest = LerValor(leitor_, u"vFCPUFDest");
  t.vICMSUFDest = LerValor(leitor_, u"vICMSUFDest");
  t.vICMSUFRemet = LerValor(leitor_, u"vICMSUFRemet");
  t.vFCP = LerValor(leitor_, u"vFCP");
  t.vBCST = LerValor(leitor_, u"vBCST");
  t.vST = LerValor(leitor_, u"vST");
  t.vFCPST = LerValor(leitor_, u"vFCPST");
  t.vFCPSTRet = LerValor(leitor_, u"vFCPSTRet");
  t.vProd = LerValor(leitor_, u"vProd");
  t.vFrete = LerValor(leitor_, u"vFrete");
  t.vSeg = LerValor(leitor_, u"vSeg");
  t.vDesc = LerValor(leitor_, u"vDesc");
  t.vII = LerValor(leitor_, u"vII");
  t.vIPI = LerValor(leitor_, u"vIPI");
  t.vIPIDevol = LerValor(leitor_, u"vIPIDevol");
  t.vPIS = LerValor(leitor_, u"vPIS");
  t.vCOFINS = LerValor(leitor_, u"vCOFINS");
  t.vOutro = LerValor(leitor_, u"vOutro");
  t.vNF = LerValor(leitor_, u"vNF");
  t.vTotTrib = LerValor(leitor_, u"vTotTrib");
}

void TNFeR::LerISSQNtot() {
  TISSQNtot& t = nfe_->Total.ISSQNtot;
  t.vServ = LerValor(leitor_, u"vServ");
  t.vBC = LerValor(leitor_, u"vBC");
  t.vISS = LerValor(leitor_, u"vISS");
  t.vPIS = LerValor(leitor_, u"vPIS");
  t.vCOFINS = LerValor(leitor_, u"vCOFINS");
  // Versao() must be set by now. Layout 2.0 stops here and leaves the fields below untouched; 3.1
  // and 4.0 go on to read them.
  if (nfe_->infNFe.Versao() < 3.0) return;
  t.dCompet = LerData(leitor_, u"dCompet", tcDat);
  t.vDeducao = LerValor(leitor_, u"vDeducao");
  t.vOutro = LerValor(leitor_, u"vOutro");
  t.vDescIncond = LerValor(leitor_, u"vDescIncond");
  t.vDescCond = LerValor(leitor_, u"vDescCond");
  t.vISSRet = LerValor(leitor_, u"vISSRet");
  t.cRegTrib = LerCodigo(leitor_, u"cRegTrib", StrToRegTribISSQN);
}

// Runs only when retTrib is found; otherwise these fields keep what the model already held.
void TNFeR::LerRetTrib() {
  TretTrib& t = nfe_->Total.retTrib;
  t.vRetPIS = LerValor(leitor_, u"vRetPIS");
  t.vRetCOFINS = LerValor(leitor_, u"vRetCOFINS");
  t.vRetCSLL = LerValor(leitor_, u"vRetCSLL");
  t.vBCIRRF = LerValor(leitor_, u"vBCIRRF");
  t.vIRRF = LerValor(leitor_, u"vIRRF");
  t.vBCRetPrev = LerValor(leitor_, u"vBCRetPrev");
  t.vRetPrev = LerValor(leitor_, u"vRetPrev");
}

}  // namespace nfe

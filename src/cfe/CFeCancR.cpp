/*
 * Fills a cancellation document from its text, one group at a time. LerXml clears the document and
 * then runs one step per group; each step moves the shared tag reader to its element and copies
 * what it finds there, or returns and leaves the cleared defaults when the element is absent.
 * Field reads depend on the extraction made just before them, so the two must stay together.
 */
#include "cfe/CFeCancR.h"

#include "cfe/IdCFe.h"
#include "nfe/LeituraSignature.h"
#include "xml/Utilidades.h"

namespace cfecanc {

// Nothing is caught here: a conversion error leaves the document cleared and only partly filled.
bool TCFeCancR::LerXml() {
  CFeCanc_.Clear();
  LerInfCFe();
  LerIde();
  LerEmit();
  LerDest();
  LerTotal();
  LerInfAdic();
  ::LerSignature(Leitor_, CFeCanc_.signature);
  return true;
}

void TCFeCancR::LerInfCFe() {
  if (Leitor_.rExtrai(1, u"infCFe").empty()) return;
  TInfCFe& inf = CFeCanc_.infCFe;
  inf.ID = cfe::IdDoCFe(Leitor_.rAtributo(u"Id").AsTexto());
  inf.versao = StringToFloatDef(Leitor_.rAtributo(u"versao").AsTexto(), 0);
  inf.chCanc = Leitor_.rAtributo(u"chCanc").AsTexto();
  inf.dEmi(Leitor_.rCampo(tcDatCFe, u"dEmi").AsDateTime());
  inf.hEmi(Leitor_.rCampo(tcHorCFe, u"hEmi").AsDateTime());
}

void TCFeCancR::LerIde() {
  if (Leitor_.rExtrai(1, u"ide").empty()) return;
  Tide& ide = CFeCanc_.ide;
  ide.cUF = Int(u"cUF");
  ide.cNF = Int(u"cNF");
  ide.modelo = Int(u"mod");
  ide.nserieSAT = Int(u"nserieSAT");
  ide.nCFe = Int(u"nCFe");
  ide.dEmi(Leitor_.rCampo(tcDatCFe, u"dEmi").AsDateTime());
  ide.hEmi(Leitor_.rCampo(tcHorCFe, u"hEmi").AsDateTime());
  ide.cDV = Int(u"cDV");
  ide.CNPJ = Leitor_.rCampo(tcEsp, u"CNPJ").AsTexto();
  ide.signAC = Str(u"signAC");
  ide.assinaturaQRCODE = Str(u"assinaturaQRCODE");
  ide.numeroCaixa = Int(u"numeroCaixa");
}

void TCFeCancR::LerEmit() {
  if (Leitor_.rExtrai(1, u"emit").empty()) return;
  TEmit& emit = CFeCanc_.Emit;
  emit.CNPJ = Leitor_.rCampoCNPJCPF();
  emit.xNome = Str(u"xNome");
  emit.xFant = Str(u"xFant");
  emit.IE = Str(u"IE");
  emit.IM = Str(u"IM");

  // The issuer's own fields are taken before the reader moves inward to the address.
  if (Leitor_.rExtrai(2, u"enderEmit").empty()) return;
  TenderEmit& ender = emit.EnderEmit;
  ender.xLgr = Str(u"xLgr");
  ender.nro = Str(u"nro");
  ender.xCpl = Str(u"xCpl");
  ender.xBairro = Str(u"xBairro");
  ender.xMun = Str(u"xMun");
  ender.CEP = Int(u"CEP");
}

void TCFeCancR::LerDest() {
  if (Leitor_.rExtrai(1, u"dest").empty()) return;
  CFeCanc_.Dest.CNPJCPF = Leitor_.rCampoCNPJCPF();
}

void TCFeCancR::LerTotal() {
  if (Leitor_.rExtrai(1, u"total").empty()) return;
  CFeCanc_.Total.vCFe = Leitor_.rCampo(tcDe2, u"vCFe").AsCurrencyDeCampo();
}

void TCFeCancR::LerInfAdic() {
  if (Leitor_.rExtrai(1, u"infAdic").empty()) return;
  TobsFiscoCollection& obsFisco = CFeCanc_.InfAdic.obsFisco;
  // Occurrences count from 1 and items from 0. The list was emptied by Clear, so Items(i) is the
  // entry just added; the first missing occurrence ends the loop.
  for (int i = 0; !Leitor_.rExtrai(2, u"obsFisco", u"", i + 1).empty(); ++i) {
    obsFisco.New();
    TobsFiscoCollectionItem& obs = obsFisco.Items(i);
    obs.xCampo = Leitor_.rAtributo(u"xCampo").AsTexto();
    obs.xTexto = Str(u"xTexto");
  }
}

}  // namespace cfecanc

/*
 * Fills the identification group of the model from the ide group, then its list of referenced
 * documents from the NFref groups inside it. The layout version decides which date tags and coded
 * fields are read, so LerInfNFe has to store it first. Without an ide group nothing is touched,
 * not even the old references.
 */
#include "nfe/CamposLeitor.h"
#include "nfe/NFeR.h"
#include "xml/Utilidades.h"

namespace nfe {

void TNFeR::LerIde() {
  if (leitor_.rExtrai(1, u"ide").empty()) return;
  TIde& ide = nfe_->Ide;
  const bool de3 = nfe_->infNFe.Versao() >= 3.0;

  ide.cUF = LerInteiro(leitor_, u"cUF");
  ide.cNF = LerInteiro(leitor_, u"cNF");
  // A code read as 0 is stored as -2, so the model never holds 0 here after reading.
  if (ide.cNF == 0) ide.cNF = -2;
  ide.natOp = LerTexto(leitor_, u"natOp");
  ide.indPag = LerCodigo(leitor_, u"indPag", StrToIndpag);
  ide.modelo = LerInteiro(leitor_, u"mod");
  ide.serie = LerInteiro(leitor_, u"serie");
  ide.nNF = LerInteiro(leitor_, u"nNF");
  // Version 3.10 takes date and time together from dhEmi and dhSaiEnt and leaves hSaiEnt as it
  // was; 2.00 reads the exit time apart.
  if (de3) {
    ide.dEmi = LerData(leitor_, u"dhEmi", tcDatHor);
    ide.dSaiEnt = LerData(leitor_, u"dhSaiEnt", tcDatHor);
  } else {
    ide.dEmi = LerData(leitor_, u"dEmi", tcDat);
    ide.dSaiEnt = LerData(leitor_, u"dSaiEnt", tcDat);
    ide.hSaiEnt = LerData(leitor_, u"hSaiEnt", tcHor);
  }
  ide.tpNF = LerCodigo(leitor_, u"tpNF", StrToTpNF);
  if (de3) ide.idDest = LerCodigo(leitor_, u"idDest", StrToDestinoOperacao);
  ide.cMunFG = LerInteiro(leitor_, u"cMunFG");
  ide.tpImp = LerCodigo(leitor_, u"tpImp", StrToTpImp);
  ide.tpEmis = LerCodigo(leitor_, u"tpEmis", StrToTpEmis);
  ide.cDV = LerInteiro(leitor_, u"cDV");
  ide.tpAmb = LerCodigo(leitor_, u"tpAmb", StrToTpAmb);
  ide.finNFe = LerCodigo(leitor_, u"finNFe", StrToFinNFe);
  if (de3) {
    ide.indFinal = LerCodigo(leitor_, u"indFinal", StrToConsumidorFinal);
    ide.indPres = LerCodigo(leitor_, u"indPres", StrToPresencaComprador);
  }
  ide.procEmi = LerCodigo(leitor_, u"procEmi", StrToprocEmi);
  ide.verProc = LerTexto(leitor_, u"verProc");
  ide.dhCont = LerData(leitor_, u"dhCont", tcDatHor);
  ide.xJust = LerTexto(leitor_, u"xJust");
  // Comes last because it makes each NFref the current group, while the fields above are read from
  // ide.
  LerNFref();
}

// Called by LerIde with ide found: ide is still level 1 and the group, since
// reading fields changes neither, so finding it again would set the very
// same level and group (the tag index already built by that first search).
void TNFeR::LerNFref() {
  TNFrefCollection& referencias = nfe_->Ide.NFref;
  referencias.Clear();
  // Occurrences count from 1, and the first empty extraction ends the loop.
  for (int i = 1; !leitor_.rExtrai(2, u"NFref", u"", i).empty(); ++i) {
    TNFrefCollectionItem& ref = referencias.New();
    ref.refNFe = LerTexto(leitor_, u"refNFe", tcEsp);
    // The tag's content only tells whether the reference is there; the fields below are still
    // looked up in the whole NFref group.
    if (!Trim(LerTexto(leitor_, u"refNF", tcEsp)).empty()) {
      TRefNF& nf = ref.RefNF;
      nf.cUF = LerInteiro(leitor_, u"cUF");
      nf.AAMM = LerTexto(leitor_, u"AAMM", tcEsp);
      nf.CNPJ = LerTexto(leitor_, u"CNPJ", tcEsp);
      nf.modelo = LerInteiro(leitor_, u"mod");
      nf.serie = LerInteiro(leitor_, u"serie");
      nf.nNF = LerInteiro(leitor_, u"nNF");
    }
    if (!Trim(LerTexto(leitor_, u"refNFP", tcEsp)).empty()) {
      TRefNFP& nfp = ref.RefNFP;
      nfp.cUF = LerInteiro(leitor_, u"cUF");
      nfp.AAMM = LerTexto(leitor_, u"AAMM", tcEsp);
      nfp.CNPJCPF = leitor_.rCampoCNPJCPF();
      nfp.IE = LerTexto(leitor_, u"IE", tcEsp);
      // Read as a number and then turned into text, so "04" is kept as "4".
      nfp.modelo = leitor_.rCampo(tcInt, u"mod").AsTexto();
      nfp.serie = LerInteiro(leitor_, u"serie");
      nfp.nNF = LerInteiro(leitor_, u"nNF");
    }
    ref.refCTe = LerTexto(leitor_, u"refCTe", tcEsp);
    // No presence test here: these three fields are assigned for every reference, whatever its
    // kind.
    ref.RefECF.modelo = LerCodigo(leitor_, u"mod", StrToECFModRef);
    ref.RefECF.nECF = LerTexto(leitor_, u"nECF");
    ref.RefECF.nCOO = LerTexto(leitor_, u"nCOO");
  }
}

}  // namespace nfe

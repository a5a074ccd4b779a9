/*
 * Fills a sale document from its text through one shared tag reader. LerXml settles the quote
 * character and whether to clear, then runs the group steps in order; a step whose element is
 * absent returns without touching the model. The version read from infCFe steers later steps, so
 * the order matters. The item step loads other texts into the reader and puts the document back
 * before the totals, payments and observations are read.
 */
#include "cfe/CFeR.h"

#include "cfe/IdCFe.h"
#include "nfe/LeituraSignature.h"
#include "xml/Utilidades.h"

namespace cfe {

namespace {

const Currency kVersao007 = Currency::FromRaw(700);
const Currency kVersao008 = Currency::FromRaw(800);

// A decimal attribute as Currency; `atual` when the text does not convert
// or lies beyond Currency's range.
Currency VersaoOu(const Texto& texto, Currency atual) {
  // The present value is the fallback twice: for text that is no number, and for a number that
  // Currency cannot hold.
  return Currency::DeDouble(StringToFloatDef(texto, atual.ToDouble())).value_or(atual);
}

// Only a conversion error is absorbed: with 10 stored and a text that does not convert, 10 stays.
// Other exceptions pass through.
std::int32_t InteiroOu(const Texto& texto, std::int32_t atual) {
  try {
    return InteiroDeTexto(texto);
  } catch (const EConvertError&) {
    return atual;
  }
}

}  // namespace

bool TCFeR::LerXml() {
  const TextoView documento = Leitor_.Arquivo();
  // LerItem builds its search text for det nItem with this character, so it must be known before
  // LerItens. One versao attribute in single quotes decides for the whole document.
  Aspas_ = Contains(documento, u"versao='") ? u'\'' : u'"';
  // Without that tag the text is read over the present contents, which is how issuer data set
  // earlier can survive the reading. Clearing has to come before the first group step, or it would
  // wipe what that step stored.
  if (Contains(documento, u"<nserieSAT>")) CFe_.Clear();
  // Must precede the items and observations: the version decides whether CEST is read and which
  // step collects obsFisco.
  LerInfCFe();
  LerIde();
  LerEmit();
  LerDest();
  LerEntrega();
  LerItens();
  LerTotal();
  LerPgto();
  LerInfAdic();
  LerObsFiscoDocumento();
  ::LerSignature(Leitor_, CFe_.signature);
  return true;
}

void TCFeR::LerInfCFe() {
  if (Leitor_.rExtrai(1, u"infCFe").empty()) return;
  TInfCFe& inf = CFe_.infCFe;
  inf.ID = cfe::IdDoCFe(Leitor_.rAtributo(u"Id").AsTexto());
  inf.versao = VersaoOu(Leitor_.rAtributo(u"versao").AsTexto(), inf.versao);
  inf.versaoSB = InteiroOu(Leitor_.rAtributo(u"versaoSB").AsTexto(), inf.versaoSB);
  inf.versaoDadosEnt = VersaoOu(Leitor_.rAtributo(u"versaoDadosEnt").AsTexto(), inf.versaoDadosEnt);
}

void TCFeR::LerIde() {
  if (Leitor_.rExtrai(1, u"ide").empty()) return;
  ok_ = false;
  Tide& ide = CFe_.ide;
  ide.cUF = Int(u"cUF");
  ide.cNF = Int(u"cNF");
  ide.modelo = Int(u"mod");
  ide.nserieSAT = Int(u"nserieSAT");
  ide.nCFe = Int(u"nCFe");
  ide.dEmi(Leitor_.rCampo(tcDatCFe, u"dEmi").AsDateTime());
  ide.hEmi(Leitor_.rCampo(tcHorCFe, u"hEmi").AsDateTime());
  ide.cDV = Int(u"cDV");
  ide.tpAmb = StrToTpAmb(ok_, Str(u"tpAmb"));
  ide.CNPJ = Leitor_.rCampo(tcEsp, u"CNPJ").AsTexto();
  ide.signAC = Str(u"signAC");
  ide.assinaturaQRCODE = Str(u"assinaturaQRCODE");
  ide.numeroCaixa = Int(u"numeroCaixa");
}

void TCFeR::LerEmit() {
  if (Leitor_.rExtrai(1, u"emit").empty()) return;
  TEmit& emit = CFe_.Emit;
  // A blank value keeps what the issuer already had.
  emit.CNPJ = IfEmptyThen(Leitor_.rCampoCNPJCPF(), emit.CNPJ);
  emit.xNome = IfEmptyThen(Str(u"xNome"), emit.xNome);
  emit.xFant = IfEmptyThen(Str(u"xFant"), emit.xFant);
  emit.IE = IfEmptyThen(Str(u"IE"), emit.IE);
  emit.IM = IfEmptyThen(Str(u"IM"), emit.IM);
  // The codes are converted only when there is text, so a missing tag keeps the present regime
  // instead of converting an empty string.
  if (Texto t = Str(u"cRegTrib"); !t.empty()) emit.cRegTrib = StrToRegTrib(ok_, t);
  if (Texto t = Str(u"cRegTribISSQN"); !t.empty()) emit.cRegTribISSQN = StrToRegTribISSQN(ok_, t);
  if (Texto t = Str(u"indRatISSQN"); !t.empty()) emit.indRatISSQN = StrToindRatISSQN(ok_, t);

  if (Leitor_.rExtrai(2, u"enderEmit").empty()) return;
  TenderEmit& ender = emit.EnderEmit;
  // Unlike the issuer's fields above, these are overwritten without a blank check once enderEmit
  // is found.
  ender.xLgr = Str(u"xLgr");
  ender.nro = Str(u"nro");
  ender.xCpl = Str(u"xCpl");
  ender.xBairro = Str(u"xBairro");
  ender.xMun = Str(u"xMun");
  ender.CEP = Int(u"CEP");
}

void TCFeR::LerDest() {
  if (Leitor_.rExtrai(1, u"dest").empty()) return;
  CFe_.Dest.CNPJCPF = Leitor_.rCampoCNPJCPF();
  CFe_.Dest.xNome = Str(u"xNome");
}

void TCFeR::LerEntrega() {
  if (Leitor_.rExtrai(1, u"entrega").empty()) return;
  TEntrega& entrega = CFe_.Entrega;
  entrega.xLgr = Str(u"xLgr");
  entrega.nro = Str(u"nro");
  entrega.xCpl = Str(u"xCpl");
  entrega.xBairro = Str(u"xBairro");
  entrega.xMun = Str(u"xMun");
  entrega.UF = Str(u"UF");
}

void TCFeR::LerTotal() {
  if (Leitor_.rExtrai(1, u"total").empty()) return;
  TTotal& total = CFe_.Total;
  total.vCFe = Dec(tcDe2, u"vCFe");
  total.vCFeLei12741 = Dec(tcDe2, u"vCFeLei12741");
  // The ICMS and ISSQN totals share tag names such as vPIS and vCOFINS, so each group is extracted
  // before its fields are read. The fields of total itself are taken first, while the reader is
  // still on it.
  if (!Leitor_.rExtrai(2, u"ICMSTot").empty()) {
    TICMSTot& t = total.ICMSTot;
    t.vICMS = Dec(tcDe2, u"vICMS");
    t.vProd = Dec(tcDe2, u"vProd");
    t.vDesc = Dec(tcDe2, u"vDesc");
    t.vPIS = Dec(tcDe2, u"vPIS");
    t.vCOFINS = Dec(tcDe2, u"vCOFINS");
    t.vPISST = Dec(tcDe2, u"vPISST");
    t.vCOFINSST = Dec(tcDe2, u"vCOFINSST");
    t.vOutro = Dec(tcDe2, u"vOutro");
  }
  if (!Leitor_.rExtrai(2, u"ISSQNtot").empty()) {
    TISSQNtot& t = total.ISSQNtot;
    t.vBC = Dec(tcDe2, u"vBC");
    t.vISS = Dec(tcDe2, u"vISS");
    t.vPIS = Dec(tcDe2, u"vPIS");
    t.vCOFINS = Dec(tcDe2, u"vCOFINS");
    t.vPISST = Dec(tcDe2, u"vPISST");
    t.vCOFINSST = Dec(tcDe2, u"vCOFINSST");
  }
  if (!Leitor_.rExtrai(2, u"DescAcrEntr").empty()) {
    total.DescAcrEntr.vDescSubtot = Dec(tcDe2, u"vDescSubtot");
    total.DescAcrEntr.vAcresSubtot = Dec(tcDe2, u"vAcresSubtot");
  }
}

void TCFeR::LerPgto() {
  if (Leitor_.rExtrai(1, u"pgto").empty()) return;
  CFe_.Pagto.vTroco = Dec(tcDe2, u"vTroco");
  for (int i = 0; !Leitor_.rExtrai(2, u"MP", u"", i + 1).empty(); ++i) {
    CFe_.Pagto.New();
    TMPCollectionItem& mp = CFe_.Pagto.Items(i);
    mp.cMP = StrToCodigoMP(ok_, Str(u"cMP"));
    mp.vMP = Dec(tcDe2, u"vMP");
    mp.cAdmC = Int(u"cAdmC");
  }
}

void TCFeR::LerInfAdic() {
  if (Leitor_.rExtrai(1, u"infAdic").empty()) return;
  CFe_.InfAdic.infCpl = Str(u"infCpl");
  // The version compares as ten-thousandths: 0.07 is 700 and continues, 0.08 is 800 and stops
  // here, having read only infCpl.
  if (CFe_.infCFe.versao > kVersao007) return;
  // Up to 0.07 the observations sit in infAdic and count for both lists.
  for (int i = 0; !Leitor_.rExtrai(2, u"obsFisco", u"", i + 1).empty(); ++i) {
    CFe_.InfAdic.obsFisco.New();
    TobsFiscoCollectionItem& obs = CFe_.InfAdic.obsFisco.Items(i);
    obs.xCampo = Leitor_.rAtributo(u"xCampo").AsTexto();
    obs.xTexto = Str(u"xTexto");
    CFe_.obsFisco.New();
    // Copies the entry into the document's own list at the same index. The reference obs stays
    // usable because New was called on the other list.
    CFe_.obsFisco.Items(i) = obs;
  }
}

void TCFeR::LerObsFiscoDocumento() {
  // Complements the version test in LerInfAdic: 700 returns here, while 800 goes on, so neither
  // version gathers its observations twice.
  if (CFe_.infCFe.versao < kVersao008) return;
  // From 0.08 on they are taken from anywhere in the document.
  for (int i = 0; !Leitor_.rExtrai(1, u"obsFisco", u"", i + 1).empty(); ++i) {
    CFe_.obsFisco.New();
    TobsFiscoCollectionItem& obs = CFe_.obsFisco.Items(i);
    obs.xCampo = Leitor_.rAtributo(u"xCampo").AsTexto();
    obs.xTexto = Str(u"xTexto");
  }
}

}  // namespace cfe

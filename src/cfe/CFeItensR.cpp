// The item step of the sale reader: items are cut from a single-byte copy of
// the document and each is read as a small document of its own. Extractions
// whose result is not tested fall back on what the tag reader's levels hold.
#include <algorithm>

#include "cfe/CFeR.h"
#include "cfe/RecorteItens.h"

namespace cfe {

namespace {

const Currency kVersao008 = Currency::FromRaw(800);

// The text between the quotes of nItem, bounded by the first quote character
// of the whole item: an item quoted with the other character yields a text
// that is not a number.
TextoView TextoNumeroItem(TextoView item, char16_t aspas) {
  TextoView quote(&aspas, 1);
  auto depoisAspas = static_cast<long long>(Pos(u"nItem=", item)) + 7;
  TextoView pedaco = Copy(item, depoisAspas, static_cast<long long>(Pos(quote, item)));
  return Copy(pedaco, 1, static_cast<long long>(Pos(quote, pedaco)) - 1);
}

// U+0000..U+007F and U+00A0..U+00FF are their own Windows-1252 bytes: a text
// made only of them narrows without loss (and widens back to itself) by
// taking each character's low byte. False when another character occurs.
bool EstreitarSemPerda(TextoView texto, ByteString& bytes) {
  unsigned outros = 0;
  for (char16_t c : texto) outros |= static_cast<unsigned>(c > 0xFF) | (c - 0x80u < 0x20u);
  bytes.resize(texto.size());
  std::transform(texto.begin(), texto.end(), bytes.begin(),
                 [](char16_t c) { return static_cast<char>(c); });
  return outros == 0;
}

}  // namespace

void TCFeR::LerItens() {
  // The rest of the document is read from its single-byte round trip, which
  // is the document itself when nothing is lost on the way.
  ByteString copia;
  const auto documento = Leitor_.ArquivoCompartilhado();
  const bool semPerda = EstreitarSemPerda(Leitor_.Arquivo(), copia);
  if (!semPerda) copia = Narrow(Leitor_.Arquivo());

  TRecorteItens recorte(copia);
  ByteString item;
  for (int i = 0; recorte.Proximo(item); ++i) LerItem(item, i);
  // Taking the document back keeps its tag index.
  if (semPerda)
    Leitor_.SetArquivo(documento);
  else
    Leitor_.SetArquivo(Widen(copia));
}

void TCFeR::LerItem(const ByteString& textoItem, int i) {
  Texto item = Widen(textoItem);
  Leitor_.SetArquivo(u"Item " + item);
  Texto numero(TextoNumeroItem(item, Aspas_));
  std::int32_t nItem = InteiroDeTexto(numero);
  Leitor_.rExtrai(1, u"det nItem=" + Texto(1, Aspas_) + numero + Texto(1, Aspas_), u"det");

  CFe_.Det.New();
  TDetCollectionItem& det = CFe_.Det.Items(i);
  det.nItem = nItem;
  det.infAdProd = Str(u"infAdProd");
  Leitor_.rExtrai(2, u"prod");
  LerProd(det.Prod);
  Leitor_.rExtrai(2, u"imposto");
  LerImposto(det.Imposto);
}

void TCFeR::LerProd(TProd& p) {
  p.cProd = Str(u"cProd");
  p.cEAN = Str(u"cEAN");
  p.xProd = Str(u"xProd");
  p.NCM = Str(u"NCM");
  if (CFe_.infCFe.versao >= kVersao008) p.CEST = Str(u"CEST");
  p.CFOP = Leitor_.rCampo(tcEsp, u"CFOP").AsTexto();
  p.uCom = Str(u"uCom");
  p.qCom = Dec(tcDe4, u"qCom");
  p.vUnCom = Leitor_.rCampo(tcDe10, u"vUnCom").AsDouble();
  p.vProd = Dec(tcDe2, u"vProd");
  p.indRegra = StrToindRegra(ok_, Str(u"indRegra"));
  p.vDesc = Dec(tcDe2, u"vDesc");
  p.vOutro = Dec(tcDe2, u"vOutro");
  p.vItem = Dec(tcDe2, u"vItem");
  p.vRatDesc = Dec(tcDe2, u"vRatDesc");
  p.vRatAcr = Dec(tcDe2, u"vRatAcr");
  p.EhCombustivel = p.indRegra == irTruncamento;

  for (int j = 0; !Leitor_.rExtrai(3, u"obsFiscoDet", u"", j + 1).empty(); ++j) {
    p.obsFiscoDet.New();
    TobsFiscoDetCollectionItem& obs = p.obsFiscoDet.Items(j);
    obs.xCampoDet = Leitor_.rAtributo(u"xCampoDet").AsTexto();
    obs.xTextoDet = Str(u"xTextoDet");
  }
}

void TCFeR::LerImposto(TImposto& imposto) {
  imposto.vItem12741 = Dec(tcDe2, u"vItem12741");
  if (!Leitor_.rExtrai(3, u"ICMS").empty()) {
    TICMS& t = imposto.ICMS;
    t.orig = StrToOrig(ok_, Str(u"Orig"));
    t.CST = StrToCSTICMS(ok_, Str(u"CST"));
    // An absent CSOSN converts the text "0".
    t.CSOSN = StrToCSOSNIcms(ok_, Leitor_.rCampo(tcInt, u"CSOSN").AsTexto());
    t.pICMS = Dec(tcDe2, u"pICMS");
    t.vICMS = Dec(tcDe2, u"vICMS");
  }
  if (!Leitor_.rExtrai(3, u"PIS").empty()) {
    TPIS& t = imposto.PIS;
    t.CST = StrToCSTPIS(ok_, Str(u"CST"));
    t.vBC = Dec(tcDe2, u"vBC");
    t.pPIS = Dec(tcDe4, u"pPIS");
    t.vPIS = Dec(tcDe2, u"vPIS");
    t.qBCProd = Dec(tcDe4, u"qBCProd");
    t.vAliqProd = Dec(tcDe4, u"vAliqProd");
  }
  if (!Leitor_.rExtrai(3, u"PISST").empty()) {
    TPISST& t = imposto.PISST;
    t.vBc = Dec(tcDe2, u"vBC");
    t.pPis = Dec(tcDe4, u"pPIS");
    t.qBCProd = Dec(tcDe4, u"qBCProd");
    t.vAliqProd = Dec(tcDe4, u"vAliqProd");
    t.vPIS = Dec(tcDe2, u"vPIS");
  }
  if (!Leitor_.rExtrai(3, u"COFINS").empty()) {
    TCOFINS& t = imposto.COFINS;
    t.CST = StrToCSTCOFINS(ok_, Str(u"CST"));
    t.vBC = Dec(tcDe2, u"vBC");
    t.pCOFINS = Dec(tcDe4, u"pCOFINS");
    t.qBCProd = Dec(tcDe4, u"qBCProd");
    t.vAliqProd = Dec(tcDe4, u"vAliqProd");
    t.vCOFINS = Dec(tcDe2, u"vCOFINS");
  }
  if (!Leitor_.rExtrai(3, u"COFINSST").empty()) {
    TCOFINSST& t = imposto.COFINSST;
    t.vBC = Dec(tcDe2, u"vBC");
    t.pCOFINS = Dec(tcDe4, u"pCOFINS");
    t.qBCProd = Dec(tcDe4, u"qBCProd");
    t.vAliqProd = Dec(tcDe4, u"vAliqProd");
    t.vCOFINS = Dec(tcDe2, u"vCOFINS");
  }
  if (!Leitor_.rExtrai(3, u"ISSQN").empty()) {
    TISSQN& t = imposto.ISSQN;
    t.vDeducISSQN = Dec(tcDe2, u"vDeducISSQN");
    t.vBC = Dec(tcDe2, u"vBC");
    t.vAliq = Dec(tcDe2, u"vAliq");
    t.vISSQN = Dec(tcDe2, u"vISSQN");
    t.cMunFG = Int(u"cMunFG");
    t.cListServ = Str(u"cListServ");
    t.cServTribMun = Str(u"cServTribMun");
    t.cNatOp = Int(u"cNatOp");
    t.indIncFisc = StrToindIncentivo(ok_, Leitor_.rCampo(tcInt, u"indIncFisc").AsTexto());
  }
}

}  // namespace cfe

/*
 * Reads the groups nested in an item's prod element: classifications, import declarations, export
 * data, batches, vehicle, medicines, weapons and fuel. LerGruposProd expects prod to be level 2
 * already and opens each group as level 3, with a repeated group adding one collection item per
 * occurrence. Groups deeper still, such as adi inside DI or CIDE inside comb, use level 4, which
 * leaves the enclosing level-3 group in place. Inside each reader the direct fields come first,
 * because opening a deeper group makes that one current.
 */
#include "nfe/NFeRCampos.h"
#include "nfe/NFeRItem.h"

namespace nfe {
namespace {

// Runs with one adi element as the current group. The tag is nSeqAdic although the member is
// nSeqAdi.
void LerAdi(TLeitor& leitor, TAdiCollectionItem& adi) {
  adi.nAdicao = LerInteiro(leitor, u"nAdicao");
  adi.nSeqAdi = LerInteiro(leitor, u"nSeqAdic");
  adi.cFabricante = LerTexto(leitor, u"cFabricante");
  adi.vDescDI = LerValor(leitor, u"vDescDI");
  adi.nDraw = LerTexto(leitor, u"nDraw");
}

void LerDI(TLeitor& leitor, TDICollectionItem& di) {
  di.nDi = LerTexto(leitor, u"nDI");
  di.dDi = LerData(leitor, u"dDI", tcDat);
  di.xLocDesemb = LerTexto(leitor, u"xLocDesemb");
  di.UFDesemb = LerTexto(leitor, u"UFDesemb");
  di.dDesemb = LerData(leitor, u"dDesemb", tcDat);
  di.tpViaTransp = LerCodigoComo(leitor, u"tpViaTransp", tcInt, StrToTipoViaTransp);
  di.vAFRMM = LerValor(leitor, u"vAFRMM");
  di.tpIntermedio = LerCodigoComo(leitor, u"tpIntermedio", tcInt, StrToTipoIntermedio);
  // Uses the reader's combined CNPJ or CPF lookup instead of a search for one fixed tag.
  di.CNPJ = leitor.rCampoCNPJCPF();
  di.UFTerceiro = LerTexto(leitor, u"UFTerceiro");
  di.cExportador = LerTexto(leitor, u"cExportador");
  // Has to follow the declaration's own fields, since each adi becomes the current group. Level 4
  // keeps the DI itself at level 3, so the additions found are those of this declaration only.
  LerRepetidos(leitor, 4, u"adi", di.adi, [&](TAdiCollectionItem& adi) { LerAdi(leitor, adi); });
}

void LerDetExport(TLeitor& leitor, TdetExportCollectionItem& exportacao) {
  // Lies directly in detExport and must be read before exportInd becomes the current group.
  exportacao.nDraw = LerTexto(leitor, u"nDraw");
  // Its result is not checked: without exportInd the three read empty or zero.
  leitor.rExtrai(4, u"exportInd");
  exportacao.nRE = LerTexto(leitor, u"nRE");
  exportacao.chNFe = LerTexto(leitor, u"chNFe");
  exportacao.qExport = LerValor(leitor, u"qExport", tcDe4);
}

void LerRastro(TLeitor& leitor, TRastroCollectionItem& rastro) {
  rastro.nLote = LerTexto(leitor, u"nLote");
  // Batch quantities are read with tcDe3, here and for medicines, not with LerValor's default
  // type.
  rastro.qLote = LerValor(leitor, u"qLote", tcDe3);
  rastro.dFab = LerData(leitor, u"dFab", tcDat);
  rastro.dVal = LerData(leitor, u"dVal", tcDat);
  rastro.cAgreg = LerTexto(leitor, u"cAgreg");
}

// Batch number, quantity and dates are read again here from the med element itself; they are
// independent of the rastro collection.
void LerMed(TLeitor& leitor, TmedCollectionItem& med) {
  med.cProdANVISA = LerTexto(leitor, u"cProdANVISA");
  med.xMotivoIsencao = LerTexto(leitor, u"xMotivoIsencao");
  med.nLote = LerTexto(leitor, u"nLote");
  med.qLote = LerValor(leitor, u"qLote", tcDe3);
  med.dFab = LerData(leitor, u"dFab", tcDat);
  med.dVal = LerData(leitor, u"dVal", tcDat);
  med.vPMC = LerValor(leitor, u"vPMC");
}

void LerArma(TLeitor& leitor, TarmaCollectionItem& arma) {
  arma.tpArma = LerCodigo(leitor, u"tpArma", StrTotpArma);
  arma.nSerie = LerTexto(leitor, u"nSerie");
  arma.nCano = LerTexto(leitor, u"nCano");
  arma.descr = LerTexto(leitor, u"descr");
}

// Power, cylinder capacity and weights are kept as written.
constexpr CampoTexto<TveicProd> kTextosVeicProd[] = {
    {u"chassi", &TveicProd::chassi}, {u"cCor", &TveicProd::cCor},
    {u"xCor", &TveicProd::xCor},     {u"pot", &TveicProd::pot},
    {u"cilin", &TveicProd::Cilin},   {u"pesoL", &TveicProd::pesoL},
    {u"pesoB", &TveicProd::pesoB},   {u"nSerie", &TveicProd::nSerie},
    {u"tpComb", &TveicProd::tpComb}, {u"nMotor", &TveicProd::nMotor},
    {u"CMT", &TveicProd::CMT},       {u"dist", &TveicProd::dist},
    {u"tpPint", &TveicProd::tpPint}, {u"VIN", &TveicProd::VIN},
    {u"cMod", &TveicProd::cMod},     {u"cCorDENATRAN", &TveicProd::cCorDENATRAN}};

void LerVeicProd(TLeitor& leitor, TveicProd& veic) {
  // The tag is tpOp, the member tpOP; tag searches need the document's spelling.
  veic.tpOP = LerCodigo(leitor, u"tpOp", StrTotpOP);
  LerTextos<TveicProd>(leitor, veic, kTextosVeicProd);
  // Years and these codes become integers, unlike the measures in the table, which remain text.
  veic.anoMod = LerInteiro(leitor, u"anoMod");
  veic.anoFab = LerInteiro(leitor, u"anoFab");
  veic.tpVeic = LerInteiro(leitor, u"tpVeic");
  veic.espVeic = LerInteiro(leitor, u"espVeic");
  veic.condVeic = LerCodigo(leitor, u"condVeic", StrTocondVeic);
  veic.lota = LerInteiro(leitor, u"lota");
  veic.tpRest = LerInteiro(leitor, u"tpRest");
}

// Only amounts directly in comb; those of its inner groups have separate tables because they go to
// separate structures.
constexpr CampoValor<TComb> kValoresComb[] = {
    {u"pMixGN", tcDe4, &TComb::pMixGN}, {u"pGLP", tcDe4, &TComb::pGLP},
    {u"pGNn", tcDe4, &TComb::pGNn},     {u"pGNi", tcDe4, &TComb::pGNi},
    {u"vPart", tcDe2, &TComb::vPart},   {u"qTemp", tcDe4, &TComb::qTemp}};

constexpr CampoValor<TCIDE> kValoresCIDE[] = {{u"qBCProd", tcDe4, &TCIDE::qBCProd},
                                              {u"vAliqProd", tcDe4, &TCIDE::vAliqProd},
                                              {u"vCIDE", tcDe2, &TCIDE::vCIDE}};

// Filled from ICMSComb but stored in the member named ICMS of the fuel data, apart from the item's
// ICMS tax.
constexpr CampoValor<TICMSComb> kValoresICMSComb[] = {{u"vBCICMS", tcDe2, &TICMSComb::vBCICMS},
                                                      {u"vICMS", tcDe2, &TICMSComb::vICMS},
                                                      {u"vBCICMSST", tcDe2, &TICMSComb::vBCICMSST},
                                                      {u"vICMSST", tcDe2, &TICMSComb::vICMSST}};

constexpr CampoValor<TICMSInter> kValoresICMSInter[] = {
    {u"vBCICMSSTDest", tcDe2, &TICMSInter::vBCICMSSTDest},
    {u"vICMSSTDest", tcDe2, &TICMSInter::vICMSSTDest}};

constexpr CampoValor<TICMSCons> kValoresICMSCons[] = {
    {u"vBCICMSSTCons", tcDe2, &TICMSCons::vBCICMSSTCons},
    {u"vICMSSTCons", tcDe2, &TICMSCons::vICMSSTCons}};

// The pump, nozzle and tank numbers are integers; the two meter readings use tcDe3.
void LerEncerrante(TLeitor& leitor, Tencerrante& encerrante) {
  encerrante.nBico = LerInteiro(leitor, u"nBico");
  encerrante.nBomba = LerInteiro(leitor, u"nBomba");
  encerrante.nTanque = LerInteiro(leitor, u"nTanque");
  encerrante.vEncIni = LerValor(leitor, u"vEncIni", tcDe3);
  encerrante.vEncFin = LerValor(leitor, u"vEncFin", tcDe3);
}

void LerComb(TLeitor& leitor, TComb& comb) {
  // Everything down to the first level-4 lookup is searched in the whole comb element, so it must
  // stay above those lookups.
  comb.cProdANP = LerInteiro(leitor, u"cProdANP");
  LerValores<TComb>(leitor, comb, kValoresComb);
  comb.descANP = LerTexto(leitor, u"descANP");
  comb.CODIF = LerTexto(leitor, u"CODIF", tcEsp);
  comb.UFcons = LerTexto(leitor, u"UFCons");
  // The consuming state also when the document has no ICMSCons.
  comb.ICMSCons.UFcons = LerTexto(leitor, u"UFCons");

  // Each of the five groups is optional and searched for in comb, so their order in the document
  // does not matter. When one is absent, its structure keeps what it held.
  if (!leitor.rExtrai(4, u"CIDE").empty()) LerValores<TCIDE>(leitor, comb.CIDE, kValoresCIDE);
  if (!leitor.rExtrai(4, u"encerrante").empty()) LerEncerrante(leitor, comb.encerrante);
  if (!leitor.rExtrai(4, u"ICMSComb").empty())
    LerValores<TICMSComb>(leitor, comb.ICMS, kValoresICMSComb);
  if (!leitor.rExtrai(4, u"ICMSInter").empty())
    LerValores<TICMSInter>(leitor, comb.ICMSInter, kValoresICMSInter);
  if (!leitor.rExtrai(4, u"ICMSCons").empty()) {
    LerValores<TICMSCons>(leitor, comb.ICMSCons, kValoresICMSCons);
    // Replaces the state copied above with the one inside the group: if comb gives SP and its
    // later ICMSCons gives RJ, comb.UFcons stays SP and ICMSCons.UFcons ends as RJ.
    comb.ICMSCons.UFcons = LerTexto(leitor, u"UFCons");
  }
}

}  // namespace

void LerGruposProd(TLeitor& leitor, TProd& prod) {
  // NVE is group and field at once: the same tag is looked up again inside the element just
  // extracted.
  LerRepetidos(leitor, 3, u"NVE", prod.NVE,
               [&](TNVECollectionItem& nve) { nve.NVE = LerTexto(leitor, u"NVE"); });
  LerRepetidos(leitor, 3, u"DI", prod.DI, [&](TDICollectionItem& di) { LerDI(leitor, di); });
  LerRepetidos(leitor, 3, u"detExport", prod.detExport,
               [&](TdetExportCollectionItem& e) { LerDetExport(leitor, e); });
  LerRepetidos(leitor, 3, u"rastro", prod.rastro,
               [&](TRastroCollectionItem& r) { LerRastro(leitor, r); });
  // At most one vehicle group is read, so it is a plain lookup and not a collection; the same
  // holds for comb below.
  if (!leitor.rExtrai(3, u"veicProd").empty()) LerVeicProd(leitor, *prod.veicProd);
  LerRepetidos(leitor, 3, u"med", prod.med, [&](TmedCollectionItem& m) { LerMed(leitor, m); });
  LerRepetidos(leitor, 3, u"arma", prod.arma, [&](TarmaCollectionItem& a) { LerArma(leitor, a); });
  // Level 2 is still prod here, whatever levels 3 and 4 were left holding by the groups before.
  if (!leitor.rExtrai(3, u"comb").empty()) LerComb(leitor, *prod.comb);
}

}  // namespace nfe

#include <optional>
#include <string>

#include "nfe/NFeR.h"
#include "nfe/NFeRCampos.h"
#include "nfe/NFeRItem.h"
#include "nfe/RecorteItens.h"
#include "xml/Variant.h"

namespace nfe {

void TNFeR::LerItens(TextoView arquivo, char16_t aspas,
                     const std::shared_ptr<TLeitor::Fonte>& documento) {
  TRecorteItens recorte(arquivo);
  nfe_->Det.Clear();
  // Where the items are not kept, each is read into this one and dropped.
  std::optional<TDetCollectionItem> descartado;
  int lidos = 0;
  for (TextoView det = recorte.Proximo(); !det.empty(); det = recorte.Proximo()) {
    // The tag reader searches from the start of its text: one element at a time
    // keeps the step linear. An element that stands unchanged in the document
    // is read there, where the document's tag index serves it; the "Item "
    // before a copy holds no tag and changes no search.
    const std::size_t origem = recorte.OrigemNoArquivo();
    if (origem != TextoView::npos)
      leitor_.SetArquivo(documento, origem, det.size());
    else
      leitor_.SetArquivo(Texto(u"Item ").append(det));
    const Texto numero = TextoNItem(det, aspas);
    InteiroDeTexto(numero);  // strict: a number that does not convert stops the reading
    // Searched as written, so that a number with leading zeros ("01") still
    // finds its own element.
    Texto inicio = u"det nItem=";
    inicio.reserve(inicio.size() + numero.size() + 2);
    inicio.append(1, aspas).append(numero).append(1, aspas);
    leitor_.rExtrai(1, inicio, u"det");
    TDetCollectionItem& item = manterItens_ ? nfe_->Det.New() : descartado.emplace();
    item.Prod.nItem = ++lidos;
    LerDet(leitor_, item, nfe_->infNFe.Versao(), nfe_->Ide.tpNF);
  }
}

namespace {

constexpr CampoTexto<TProd> kTextosProd[] = {
    {u"cProd", &TProd::cProd},      {u"cEAN", &TProd::cEAN}, {u"xProd", &TProd::xProd},
    {u"NCM", &TProd::NCM},          {u"CEST", &TProd::CEST}, {u"EXTIPI", &TProd::EXTIPI},
    {u"CFOP", &TProd::CFOP, tcEsp}, {u"uCom", &TProd::uCom}, {u"cEANTrib", &TProd::cEANTrib},
    {u"uTrib", &TProd::uTrib},      {u"xPed", &TProd::xPed}, {u"nItemPed", &TProd::nItemPed},
    {u"nRECOPI", &TProd::nRECOPI},  {u"nFCI", &TProd::nFCI}};

constexpr CampoValor<TProd> kValoresProd[] = {
    {u"qCom", tcDe4, &TProd::qCom},    {u"vProd", tcDe2, &TProd::vProd},
    {u"qTrib", tcDe4, &TProd::qTrib},  {u"vFrete", tcDe2, &TProd::vFrete},
    {u"vSeg", tcDe2, &TProd::vSeg},    {u"vDesc", tcDe2, &TProd::vDesc},
    {u"vOutro", tcDe2, &TProd::vOutro}};

void LerProd(TLeitor& leitor, TProd& prod, double versao) {
  LerTextos<TProd>(leitor, prod, kTextosProd);
  LerValores<TProd>(leitor, prod, kValoresProd);
  if (versao >= 4.0) {
    prod.indEscala = LerCodigo(leitor, u"indEscala", StrToIndEscala);
    prod.CNPJFab = LerTexto(leitor, u"CNPJFab");
    prod.cBenef = LerTexto(leitor, u"cBenef");
  }
  prod.vUnCom = LerDouble(leitor, u"vUnCom", tcDe10);
  prod.vUnTrib = LerDouble(leitor, u"vUnTrib", tcDe10);
  prod.IndTot = LerCodigoComo(leitor, u"indTot", tcDe2, StrToindTot);
}

void LerImpostoDevol(TLeitor& leitor, TDetCollectionItem& item) {
  if (leitor.rExtrai(2, u"impostoDevol").empty()) return;
  item.pDevol = LerValor(leitor, u"pDevol");
  if (!leitor.rExtrai(3, u"IPI").empty()) item.vIPIDevol = LerValor(leitor, u"vIPIDevol");
}

}  // namespace

void LerDet(TLeitor& leitor, TDetCollectionItem& item, double versao, TTipoNFe tpNF) {
  item.infAdProd = LerTexto(leitor, u"infAdProd");
  // Its result is not checked: without prod the fields read empty or zero.
  leitor.rExtrai(2, u"prod");
  LerProd(leitor, item.Prod, versao);
  LerGruposProd(leitor, item.Prod);
  LerImposto(leitor, item.Imposto, tpNF);
  LerImpostoDevol(leitor, item);
}

}  // namespace nfe

#pragma once
// Reading of one item of an NF-e document. The item's det element is the tag
// reader's level-1 group and its current group.
#include "nfe/ModeloDet.h"
#include "xml/Leitor.h"

namespace nfe {

// infAdProd, prod with its groups, imposto and impostoDevol. `versao` is the
// document's layout version, `tpNF` its operation type (the IPI default).
void LerDet(TLeitor& leitor, TDetCollectionItem& item, double versao, TTipoNFe tpNF);

// The groups inside prod (level 2): NVE, DI with adi, detExport, rastro,
// veicProd, med, arma and comb, in that order.
void LerGruposProd(TLeitor& leitor, TProd& prod);

// imposto (level 2) with every tax group, read when present.
void LerImposto(TLeitor& leitor, TImposto& imposto, TTipoNFe tpNF);

}  // namespace nfe

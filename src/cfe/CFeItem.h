/*
 * Holds the data of one sale item as nested plain structs: TDetCollectionItem contains the product
 * and a TImposto, which contains one struct per tax. Nothing here validates or calculates. TCFeR
 * fills the members, and a tax group absent from the XML keeps the defaults below.
 */
#pragma once
// One item (det) of a CF-e-SAT sale document: product and item taxes.
// Default values are the initial (and cleared) ones.
#include <cstdint>

#include "cfe/Colecao.h"
#include "xml/Conversao.h"
#include "xml/Currency.h"
#include "xml/Texto.h"

namespace cfe {

struct TobsFiscoDetCollectionItem {
  Texto xCampoDet;
  Texto xTextoDet;
};
using TobsFiscoDetCollection = TColecao<TobsFiscoDetCollectionItem>;

struct TProd {
  Texto cProd;
  Texto cEAN;
  // True when the item is truncated (indRegra T), as fuel is.
  bool EhCombustivel = false;
  Texto xProd;
  Texto NCM;
  Texto CEST;
  Texto CFOP;
  Texto uCom;
  Currency qCom;
  // Kept as a double because the reader takes it with tcDe10, while Currency counts in steps of
  // 0.0001.
  double vUnCom = 0;
  Currency vProd;
  // The reader derives EhCombustivel from this once; changing one later does not update the other.
  TindRegra indRegra = irArredondamento;
  Currency vDesc;
  Currency vOutro;
  Currency vItem;
  Currency vRatDesc;
  Currency vRatAcr;
  TobsFiscoDetCollection obsFiscoDet;
};

struct TICMS {
  TOrigemMercadoria orig = oeNacional;
  TCSTIcms CST = cst00;
  TCSOSNIcms CSOSN = csosnVazio;
  Currency pICMS;
  Currency vICMS;
};

struct TPIS {
  TCstPis CST = pis01;
  Currency vBC;
  Currency pPIS;
  Currency vPIS;
  Currency qBCProd;
  Currency vAliqProd;
};

struct TPISST {
  // vBc and pPis differ from the other tax structs only in spelling; they are read from the tags
  // vBC and pPIS.
  Currency vBc;
  Currency pPis;
  Currency qBCProd;
  Currency vAliqProd;
  Currency vPIS;
};

struct TCOFINS {
  TCstCofins CST = cof01;
  Currency vBC;
  Currency pCOFINS;
  Currency vCOFINS;
  Currency vAliqProd;
  Currency qBCProd;
};

struct TCOFINSST {
  Currency vBC;
  Currency pCOFINS;
  Currency qBCProd;
  Currency vAliqProd;
  Currency vCOFINS;
};

struct TISSQN {
  Currency vDeducISSQN;
  Currency vBC;
  Currency vAliq;
  Currency vISSQN;
  std::int32_t cMunFG = 0;
  Texto cListServ;
  Texto cServTribMun;
  std::int32_t cNatOp = 0;
  TindIncentivo indIncFisc = iiNao;
};

struct TImposto {
  Currency vItem12741;
  TICMS ICMS;
  TPIS PIS;
  TPISST PISST;
  TCOFINS COFINS;
  TCOFINSST COFINSST;
  TISSQN ISSQN;
};

struct TDetCollectionItem {
  // Taken from the nItem attribute, not from the position in the collection: a first item marked 5
  // is still at index 0.
  std::int32_t nItem = 0;
  TProd Prod;
  TImposto Imposto;
  Texto infAdProd;
};
using TDetCollection = TColecao<TDetCollectionItem>;

}  // namespace cfe

#pragma once
// The items of the document (det).
#include "nfe/Atribuivel.h"
#include "nfe/Colecao.h"
#include "nfe/ModeloImposto.h"
#include "nfe/ModeloProduto.h"
#include "xml/Currency.h"
#include "xml/Texto.h"

namespace nfe {

struct TDetCollectionItem : Atribuivel<TDetCollectionItem> {
  TProd Prod;
  TImposto Imposto;
  Currency pDevol;     // from impostoDevol
  Currency vIPIDevol;  // from impostoDevol
  Texto infAdProd;
};
using TDetCollection = TColecao<TDetCollectionItem>;

}  // namespace nfe

#pragma once
// Billing (invoice and instalments) and payments.
#include "nfe/Atribuivel.h"
#include "nfe/Colecao.h"
#include "xml/Conversao.h"
#include "xml/Currency.h"
#include "xml/DataHora.h"
#include "xml/Texto.h"

namespace nfe {

struct TFat : Atribuivel<TFat> {
  Texto nFat;
  Currency vOrig;
  Currency vDesc;
  Currency vLiq;
};

struct TDupCollectionItem : Atribuivel<TDupCollectionItem> {
  Texto nDup;
  TDateTime dVenc = 0;
  Currency vDup;
};
using TDupCollection = TColecao<TDupCollectionItem>;

struct TCobr : Atribuivel<TCobr> {
  TFat Fat;
  TDupCollection Dup;
};

// One payment: a detPag group, or a repeated pag group below layout 4.00.
struct TpagCollectionItem : Atribuivel<TpagCollectionItem> {
  TIndicadorPagamento indPag = ipNenhum;
  TFormaPagamento tPag = fpDinheiro;
  Currency vPag;
  TtpIntegra tpIntegra = tiNaoInformado;
  Texto CNPJ;
  TBandeiraCartao tBand = bcVisa;
  Texto cAut;
};

// The payments, with the change given (vTroco) travelling in every copy.
class TpagCollection : public TColecao<TpagCollectionItem> {
 public:
  Currency vTroco;

  void Assign(const TpagCollection& origem) { *this = origem; }
};

}  // namespace nfe

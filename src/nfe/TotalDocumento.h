#pragma once
// The document's total: what the run compares with the books, the audit
// reports and the EFD's VL_DOC holds.
#include "nfe/NFe.h"
#include "xml/Currency.h"

namespace nfe {

// IBS, CBS and IS are charged on top of vNF from 2027-01-01; in 2026 they
// are informative and vNFTot equals vNF.
bool TributosDaReformaCobrados(TDateTime emissao);

// True when the document's total is its vNFTot: it carries one and was
// issued (dhEmi / dEmi) on 2027-01-01 or later.
bool TotalPeloVNFTot(const TNFe& nfe);

// vNFTot when TotalPeloVNFTot, else ICMSTot/vNF.
Currency TotalDoDocumento(const TNFe& nfe);

}  // namespace nfe

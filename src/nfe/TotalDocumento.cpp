/*
 * Chooses the document's total by issue date and presence: with vNFTot present, 2026-12-31 still
 * gives vNF, 2027-01-01 gives vNFTot.
 */
#include "nfe/TotalDocumento.h"

#include "xml/DataHora.h"

namespace nfe {

bool TributosDaReformaCobrados(TDateTime emissao) {
  static const TDateTime inicio = EncodeDate(2027, 1, 1);
  return emissao >= inicio;
}

bool TotalPeloVNFTot(const TNFe& nfe) {
  return nfe.Total.vNFTot && TributosDaReformaCobrados(nfe.Ide.dEmi);
}

Currency TotalDoDocumento(const TNFe& nfe) {
  return TotalPeloVNFTot(nfe) ? *nfe.Total.vNFTot : nfe.Total.ICMSTot.vNF;
}

}  // namespace nfe

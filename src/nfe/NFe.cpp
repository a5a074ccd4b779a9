/*
 * Gives a new document its default country and fills a document by running a temporary reader over
 * a copied text.
 */
#include "nfe/NFe.h"

#include <array>

#include "nfe/NFeR.h"

namespace nfe {

TNFe::TNFe() {
  Emit.EnderEmit.xPais = u"BRASIL";
  Emit.EnderEmit.cPais = 1058;
  Dest.EnderDest.xPais = u"BRASIL";
  Dest.EnderDest.cPais = 1058;
}

bool TNFe::SetXMLString(TextoView texto) {
  TNFeR leitor(*this);
  leitor.Leitor().SetArquivo(Texto(texto));
  return leitor.LerXml();
}

}  // namespace nfe

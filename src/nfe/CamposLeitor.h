#pragma once
// Reading one field of the tag reader's current group straight into the kind
// of the model property that receives it.
#include "xml/Currency.h"
#include "xml/DataHora.h"
#include "xml/Leitor.h"
#include "xml/Texto.h"

namespace nfe {

// tcStr (escapes reversed) or tcEsp (raw).
inline Texto LerTexto(TLeitor& leitor, const TNomeTag& tag, TTipoCampo tipo = tcStr) {
  return leitor.rCampo(tipo, tag).AsTexto();
}
// tcInt: the digits of the content; 0 when absent or beyond 32 bits.
inline int LerInteiro(TLeitor& leitor, const TNomeTag& tag) {
  return leitor.rCampo(tcInt, tag).AsInteger();
}
// A decimal kind into Currency (nearest ten-thousandth); 0 beyond its range.
inline Currency LerValor(TLeitor& leitor, const TNomeTag& tag, TTipoCampo tipo = tcDe2) {
  return leitor.rCampo(tipo, tag).AsCurrencyDeCampo();
}
// A decimal kind into a Double property.
inline double LerDouble(TLeitor& leitor, const TNomeTag& tag, TTipoCampo tipo) {
  return leitor.rCampo(tipo, tag).AsDouble();
}
// tcDat, tcDatHor or tcHor; a malformed value raises EConvertError.
inline TDateTime LerData(TLeitor& leitor, const TNomeTag& tag, TTipoCampo tipo) {
  return leitor.rCampo(tipo, tag).AsDateTime();
}
// A coded field read as text and converted by its table; the flag is ignored.
template <class E>
E LerCodigo(TLeitor& leitor, const TNomeTag& tag, E (*conversao)(bool&, TextoView)) {
  bool ok = false;
  return conversao(ok, LerTexto(leitor, tag));
}

}  // namespace nfe

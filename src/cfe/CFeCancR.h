#pragma once
// Reads the text of a CF-e-SAT cancellation document into a TCFeCanc. It
// always clears the document first and reads no items; conversion errors
// (malformed dEmi/hEmi, hexadecimal references) propagate.
#include "cfe/CFeCanc.h"
#include "xml/Leitor.h"

namespace cfecanc {

class TCFeCancR {
 public:
  // The document is filled, not owned.
  explicit TCFeCancR(TCFeCanc& AOwner) : CFeCanc_(AOwner) {}

  TLeitor& Leitor() { return Leitor_; }
  TCFeCanc& CFeCanc() { return CFeCanc_; }

  // Clears CFeCanc() and reads Leitor().Arquivo() into it; true when it completes.
  bool LerXml();

 private:
  void LerInfCFe();
  void LerIde();
  void LerEmit();
  void LerDest();
  void LerTotal();
  void LerInfAdic();

  Texto Str(const TNomeTag& tag) { return Leitor_.rCampo(tcStr, tag).AsTexto(); }
  std::int32_t Int(const TNomeTag& tag) { return Leitor_.rCampo(tcInt, tag).AsInteger(); }

  TLeitor Leitor_;
  TCFeCanc& CFeCanc_;
};

}  // namespace cfecanc

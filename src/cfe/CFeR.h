#pragma once
// Reads the text of a CF-e-SAT sale document into a TCFe by the tag reader's
// search rules. It validates nothing: absent groups and fields leave the
// model as it was; only conversion errors stop it (EConvertError for a
// malformed dEmi/hEmi, hexadecimal reference or item number).
#include "cfe/CFe.h"
#include "xml/Leitor.h"

namespace cfe {

class TCFeR {
 public:
  // The document is filled, not owned.
  explicit TCFeR(TCFe& AOwner) : CFe_(AOwner) {}

  TLeitor& Leitor() { return Leitor_; }
  TCFe& CFe() { return CFe_; }

  // Reads Leitor().Arquivo() into CFe(); clears the document first only when
  // the text holds "<nserieSAT>". Catches nothing; true when it completes.
  bool LerXml();

 private:
  void LerInfCFe();
  void LerIde();
  void LerEmit();
  void LerDest();
  void LerEntrega();
  void LerItens();
  void LerItem(const ByteString& textoItem, int i);
  void LerProd(TProd& Prod);
  void LerImposto(TImposto& Imposto);
  void LerTotal();
  void LerPgto();
  void LerInfAdic();
  void LerObsFiscoDocumento();

  Texto Str(const TNomeTag& tag) { return Leitor_.rCampo(tcStr, tag).AsTexto(); }
  std::int32_t Int(const TNomeTag& tag) { return Leitor_.rCampo(tcInt, tag).AsInteger(); }
  Currency Dec(TTipoCampo tipo, const TNomeTag& tag) {
    return Leitor_.rCampo(tipo, tag).AsCurrencyDeCampo();
  }

  TLeitor Leitor_;
  TCFe& CFe_;
  char16_t Aspas_ = u'"';
  // Flag of the code conversions; set, never looked at.
  bool ok_ = false;
};

}  // namespace cfe

#include "cfe/CFe.h"

#include "cfe/CFeR.h"
#include "cfe/CargaArquivo.h"
#include "xml/PreparacaoXml.h"

namespace cfe {

void TCFe::Clear() {
  infCFe = TInfCFe();
  ide = Tide();
  Emit = TEmit();
  ClearSessao();
}

void TCFe::ClearSessao() {
  XMLOriginal_.clear();
  NomeArquivo.clear();
  ide.cNF = 0;
  ide.nCFe = 0;
  ide.dEmi(0);
  ide.hEmi(0);
  ide.cDV = 0;
  ide.assinaturaQRCODE.clear();
  Dest = TDest();
  Entrega = TEntrega();
  Total = TTotal();
  InfAdic.infCpl.clear();
  InfAdic.obsFisco.Clear();
  signature.Clear();
  Det.Clear();
  Pagto.Clear();
  obsFisco.Clear();
}

bool TCFe::LoadFromFile(const std::filesystem::path& AFileName) {
  SetXMLString(CarregarTextoAnsi(AFileName));
  NomeArquivo = AFileName.u16string();
  return true;
}

void TCFe::SetXMLString(std::string_view AValue) {
  // A copy first: AValue may be a view of XMLOriginal, which the reader clears.
  ByteString valor(AValue);
  {
    TCFeR leitor(*this);
    leitor.Leitor().SetArquivo(ConverteXMLtoNativeString(Widen(valor)));
    leitor.LerXml();
  }
  XMLOriginal_ = std::move(valor);
}

}  // namespace cfe

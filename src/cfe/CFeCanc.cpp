/*
 * Clears and loads a cancellation document. A file's bytes become ANSI text, which SetXMLString
 * hands to a TCFeCancR that fills this object. NomeArquivo is set last, because the reader clears
 * the document and would empty it.
 */
#include "cfe/CFeCanc.h"

#include "cfe/CFeCancR.h"
#include "cfe/CargaArquivo.h"
#include "xml/BytesArquivo.h"

namespace cfecanc {

void TCFeCanc::Clear() {
  infCFe = TInfCFe();
  ide = Tide();
  Emit = TEmit();
  ClearSessao();
}

void TCFeCanc::ClearSessao() {
  XMLOriginal_.clear();
  NomeArquivo.clear();
  ide.cNF = 0;
  ide.nCFe = 0;
  ide.dEmi(0);
  ide.hEmi(0);
  ide.cDV = 0;
  ide.assinaturaQRCODE.clear();
  Dest = TDest();
  Total = TTotal();
  signature.Clear();
  InfAdic.obsFisco.Clear();
}

bool TCFeCanc::LoadFromFile(const std::filesystem::path& AFileName) {
  return CarregarArquivoLido(AFileName, LerBytesDoArquivo(AFileName));
}

bool TCFeCanc::CarregarArquivoLido(const std::filesystem::path& AFileName, std::string_view bytes) {
  SetXMLString(TextoAnsiDeBytes(bytes).texto);
  NomeArquivo = CaminhoParaTexto(AFileName);
  return true;
}

void TCFeCanc::SetXMLString(std::string_view AValue) {
  // A copy first: AValue may be a view of XMLOriginal, which the reader clears.
  ByteString valor(AValue);
  {
    TCFeCancR leitor(*this);
    leitor.Leitor().SetArquivo(Widen(valor));
    leitor.LerXml();
  }
  // Must follow LerXml, whose Clear empties XMLOriginal_: if the reading throws, it stays empty.
  XMLOriginal_ = std::move(valor);
}

}  // namespace cfecanc

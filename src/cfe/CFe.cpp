#include "cfe/CFe.h"

#include "cfe/CFeR.h"
#include "cfe/CargaArquivo.h"
#include "xml/BytesArquivo.h"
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
  return CarregarArquivoLido(AFileName, LerBytesDoArquivo(AFileName));
}

bool TCFe::CarregarArquivoLido(const std::filesystem::path& AFileName, std::string_view bytes) {
  CarregarTextoArquivo(TextoAnsiDeBytes(bytes));
  NomeArquivo = CaminhoParaTexto(AFileName);
  return true;
}

void TCFe::CarregarTextoArquivo(TTextoArquivo arquivo) {
  // Text decoded through its byte-order mark is not UTF-8 any more, whatever
  // its declaration says: decoding it again would turn every accented letter
  // into U+FFFD. Only the declaration goes.
  Texto preparado;
  if (arquivo.decodificadoPorBOM) {
    Texto texto = Widen(arquivo.texto);
    preparado = XmlEhUTF8(texto) ? RemoverDeclaracaoXML(std::move(texto)) : std::move(texto);
  } else {
    preparado = ConverteBytesXMLtoNativeString(arquivo.texto);
  }
  Ler(std::move(arquivo.texto), std::move(preparado));
}

void TCFe::SetXMLString(std::string_view AValue) {
  // A copy first: AValue may be a view of XMLOriginal, which the reader clears.
  ByteString valor(AValue);
  Texto preparado = ConverteBytesXMLtoNativeString(valor);
  Ler(std::move(valor), std::move(preparado));
}

void TCFe::Ler(ByteString valor, Texto preparado) {
  {
    TCFeR leitor(*this);
    leitor.Leitor().SetArquivo(std::move(preparado));
    leitor.LerXml();
  }
  XMLOriginal_ = std::move(valor);
}

}  // namespace cfe
